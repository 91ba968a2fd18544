// The main window's own painting as the builder starts it: the splitters
// of the left side (tree, procedures, help panel) and the main background
// that follows the tree splitter, the main tool bars on that background,
// the charset caption under the language tabs, the one font dialog of the
// font fields, the grids' fonts over a start and stop, and the bar of the
// wait box a refresh over the whole window shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "sys/SysUt.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_FontField.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/controls/UZUD_181_Utils_painters.h"
#include "ui/controls/UZUD_181_WaitBox.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// What Control paints of its client area (background and face), as the
// window system asks it to paint into a bitmap.
std::unique_ptr<TBitmap> Painted(TControl* C) {
  auto B = std::make_unique<TBitmap>(std::max(1, C->Width()), std::max(1, C->Height()));
  RECT R{0, 0, B->Width(), B->Height()};
  FillRect(B->DC(), &R, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SendMessageA(C->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(B->DC()),
               PRF_CLIENT | PRF_ERASEBKGND);
  return B;
}

COLORREF Px(TBitmap& B, int32_t X, int32_t Y) {
  return GetPixel(B.DC(), X, Y) & 0xFFFFFF;
}

template <class T> T* Named(TFormMain* F, const char* Name) {
  return dynamic_cast<T*>(F->FindComponent(Str(Name)));
}

class MainPaintersTest : public MainFormTest::TMainWindowTest {
public:
  MainPaintersTest() : TMainWindowTest(90000) {}
};

} // namespace

// The splitter under the outlook bar is the builder's own: the main
// splitter marks where it is, the main background's gradient ends at it,
// and both follow when the user drags it.
TEST_F(MainPaintersTest, TheTreeSplitterLeadsTheMainBackground) {
  Open();
  auto* S = dynamic_cast<TSplitter_GlobalHor*>(F->SplitterTree);
  ASSERT_NE(S, nullptr);
  EXPECT_EQ(S->Parent(), F->PnlLeft);
  EXPECT_EQ(S->Height(), 5);
  EXPECT_EQ(S->Top(), F->OutlookMenu->Top() + F->OutlookMenu->Height()) << "under the bar";
  // Where the background's grey line and the main splitter's mark stand,
  // in the form's and the main splitter's coordinates.
  auto Check = [&](const char* When) {
    SCOPED_TRACE(When);
    const int32_t Y = S->Top() + F->PnlLeft->Top();
    TBitmap Back(F->ClientWidth(), F->ClientHeight());
    PaintMainBackground(Back.DC(), RECT{0, 0, Back.Width(), Back.Height()}, F);
    EXPECT_EQ(Px(Back, F->PnlLeft->Left() + 20, Y), 0x808080u) << "the line at the splitter";
    EXPECT_EQ(Px(Back, F->PnlLeft->Left() + 20, Y + 3), 0xFFFFFFu) << "white below it";
    auto Mark = Painted(F->MainSplit);
    EXPECT_EQ(Px(*Mark, 1, S->Top() + F->PnlLeft->Top() - F->MainSplit->Top()), 0u)
        << "the main splitter's mark";
  };
  Check("at the start");
  const int32_t Was = F->OutlookMenu->Height();
  Drag(S, 40, 2, 40, 42);
  EXPECT_EQ(F->OutlookMenu->Height(), Was + 40);
  Check("dragged 40 pixels down");
  EXPECT_TRUE(Screenshot(F, "main_painters_tree_splitter"));
}

// The procedures panel's splitters: the one over the procedures trees and
// the one beside the whole panel, which paints its bands by the panel's
// parts (white down to the trees' end, help yellow below).
TEST_F(MainPaintersTest, TheProceduresPanelHasItsOwnSplitters) {
  Open([] { SetShowPrcPanelsSetting(true); });
  ASSERT_TRUE(F->PnlLeftHelp->Visible());
  EXPECT_NE(dynamic_cast<TSplitter_HelpProcedures*>(
                F->PnlLeftHelp->FindComponent(Str("SplitterOverProcHelp"))),
            nullptr);
  auto* Side = Named<TSplitter_MainLeft>(F, "SplitterLeftHelp");
  ASSERT_NE(Side, nullptr);
  EXPECT_EQ(Side->Width(), 3);
  EXPECT_EQ(Side->Left(), F->PnlLeftHelp->Left() + F->PnlLeftHelp->Width());
  auto* Help = Named<TControl>(F, "Pnl_LeftHelp_Help");
  auto* Trees = Named<TControl>(F, "PnlTreeHelpProc");
  ASSERT_TRUE(Help && Trees);
  const int32_t Y1 = Help->Height() + Trees->Height();
  ASSERT_LT(Y1 + 4, Side->Height());
  auto P = Painted(Side);
  EXPECT_EQ(Px(*P, 0, Y1 - 4), 0xFFFFFFu);
  EXPECT_EQ(Px(*P, 0, Y1 + 3), 0xE8FFFFu);
  EXPECT_TRUE(Screenshot(F, "main_painters_procedures_splitters"));
}

// The main tool bar and the page title's navigation bar stand on the main
// background in the colour the user chose for it, their buttons too.
TEST_F(MainPaintersTest, TheMainToolBarsShowTheMainBackground) {
  Open([] { WritePrefInt(Str("Info"), Str("ShortcutBarBG"), 0x4080C0); });
  for (TToolBar* Bar : {F->ToolBarMain, F->ToolBar_Navigation}) {
    SCOPED_TRACE(Bar->Name.c_str());
    ASSERT_TRUE(Bar->Visible());
    auto P = Painted(Bar);
    EXPECT_EQ(Px(*P, Bar->Width() - 2, Bar->Height() / 2), 0x4080C0u);
    TToolButton* B = Bar->ButtonCount() ? Bar->Buttons(0) : nullptr;
    if (B) {
      EXPECT_EQ(Px(*P, B->Left(), B->Top()), 0x4080C0u) << "a button's corner";
    }
  }
  EXPECT_TRUE(Screenshot(F, "main_painters_tool_bars"));
}

// Under the pages' language tabs the font indicator stands on a band in
// the bar colour; a cell without a charset to show reads "No charset to
// display" there rather than a bare "#".
TEST_F(MainPaintersTest, TheCharsetCaptionUnderTheLanguageTabs) {
  Open();
  ASSERT_TRUE(F->NavigateToPath(Str("Forms;Installer form;Pages;XX1. Introduction")));
  Pump();
  TPanel* P = F->Pnl_SB_Pages;
  ASSERT_NE(P, nullptr);
  ASSERT_TRUE(P->Showing());
  const COLORREF Bar = ColorToRGB(ControlServices.BarColor) & 0xFFFFFF;
  // The widest column the caption's band and text reach.
  auto Reach = [&] {
    auto B = Painted(P);
    EXPECT_EQ(Px(*B, 2, 0), 0u) << "the black line along the top";
    EXPECT_EQ(Px(*B, P->Width() - 3, P->Height() / 2), Bar) << "the bar colour";
    int32_t Right = -1;
    for (int32_t X = 0; X < B->Width(); ++X)
      for (int32_t Y = 1; Y < B->Height() - 1; ++Y)
        if (Px(*B, X, Y) != Bar) Right = X;
    return Right;
  };
  P->SetCaption(Str("#"));
  const int32_t NoCharset = Reach();
  EXPECT_TRUE(Screenshot(F, "main_painters_no_charset"));
  P->SetCaption(Str("R"));
  const int32_t OneLetter = Reach();
  EXPECT_GT(NoCharset, OneLetter + 60) << "the words, not the mark";
}

// Every font field opens the main window's one font dialog.
TEST_F(MainPaintersTest, FontFieldsOpenTheMainWindowsFontDialog) {
  Open();
  ASSERT_NE(F->FontDialog, nullptr);
  // The first font field the page made, wherever its grid placed it.
  std::function<TGrid_FontCtrl*(TWinControl*)> Shown = [&](TWinControl* W) -> TGrid_FontCtrl* {
    for (int32_t I = 0; W && I < W->ControlCount(); ++I) {
      TControl* C = W->Controls(I);
      if (auto* Font = dynamic_cast<TGrid_FontCtrl*>(C)) return Font;
      if (auto* Inner = dynamic_cast<TWinControl*>(C))
        if (TGrid_FontCtrl* Found = Shown(Inner)) return Found;
    }
    return nullptr;
  };
  TGrid_FontCtrl* Field = nullptr;
  for (const char* Path :
       {"Forms;Installer form;Global fonts", "Forms;Installer form;General and default"}) {
    if (!F->NavigateToPath(Str(Path))) continue;
    Pump();
    if ((Field = Shown(F))) break;
  }
  ASSERT_NE(Field, nullptr) << "a page with a font field";
  ASSERT_NE(Field->SetButton, nullptr);
  TFontDialog* Seen = nullptr;
  {
    TScriptService S;
    S.ExpectFont([&](TFontDialog& D) {
      Seen = &D;
      return false;
    });
    Field->SetButton->Click();
  }
  EXPECT_EQ(Seen, F->FontDialog);
}

// The grids' five fonts come with the builder's start and go with its end.
TEST_F(MainPaintersTest, TheGridFontsLiveAsLongAsTheBuilder) {
  Open();
  ASSERT_NE(GridFontText, nullptr);
  EXPECT_NE(GridFontSmallVertical, nullptr);
  MainFormTest::CloseMainForm(F);
  EXPECT_EQ(GridFontText, nullptr);
  EXPECT_EQ(GridFontHeader, nullptr);
  Open();
  EXPECT_NE(GridFontText, nullptr) << "the next start makes them again";
}

// A refresh of the files while their list is not on show runs under the
// wait box over the whole window: its bar moves with the rows (the
// question about a missing file at row 60 of 120 sees it half way).
TEST_F(MainPaintersTest, TheRefreshWaitBoxMovesItsBar) {
  Open();
  const std::string Dir = MainFormTest::TestSubfolder("mainpainters_test", "files");
  const std::string Here = Dir + "\\here.txt";
  if (FILE* Out = std::fopen(Here.c_str(), "wb")) {
    std::fputs("present", Out);
    std::fclose(Out);
  }
  TMFldStream& T = *Info_Files.Stream;
  BeginTableUpdate(Info_Files);
  for (int32_t I = 0; I < 120; ++I) {
    const int32_t R = T.AddRecord(nullptr);
    T.SetStringByName(Str("@FLD@FileIn"), R,
                      Str(I == 60 ? (Dir + "\\gone.txt").c_str() : Here.c_str()));
  }
  EndTableUpdate(Info_Files);
  auto* Grid = dynamic_cast<TDrawGrid*>(Info_Files.Grid);
  ASSERT_TRUE(!Grid || !Grid->Showing()) << "the files page is not on show";
  int32_t Max = -1, Position = -1;
  bool Shot = false;
  // What the project reader calls once a project is read.
  ASSERT_TRUE(static_cast<bool>(ImportExportHost.RefreshFileLists));
  {
    TScriptService S;
    S.ExpectMessageDialog("Warning", [](const Str&, const std::vector<Str>&) { return IDYES; });
    S.ExpectMessageDialog("Invalid file reference", [&](const Str&, const std::vector<Str>&) {
      if (TForm_WaitProcess* W = WaitBoxCurrent()) {
        Max = W->ProgressBar->Max();
        Position = W->ProgressBar->Position();
        Shot = Screenshot(W, "main_painters_wait_box_half_way");
      }
      return 13; // keep the row
    });
    ImportExportHost.RefreshFileLists(true, false);
  }
  EXPECT_EQ(Max, 119);
  EXPECT_EQ(Position, 60);
  EXPECT_TRUE(Shot);
  EXPECT_EQ(WaitBoxCurrent(), nullptr);
  EXPECT_EQ(T.RowCount(), 120);
}
