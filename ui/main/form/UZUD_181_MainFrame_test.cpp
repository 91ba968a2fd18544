// The main window's frame in the builder as it starts: the pages'
// splitters and the sizes they keep, the "Procedures" title, the list
// commands and the history buttons, the shared fonts and pictures, the
// environment character set on grids and trees, the build icons of the
// output pages, the remote extensions' list, the window messages and the
// item lists' row cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fonts/FontUt.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Const.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_PathFields.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_MainFrame.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/main/help/UZUD_181_HeaderHelpFind.h"
#include "ui/main/items/UZUD_181_AdditionalCabs.h"
#include "ui/main/items/UZUD_181_ItemDrags.h"
#include "ui/main/navigation/UZUD_181_NavDraw.h"
#include "ui/main/navigation/UZUD_181_Navigation.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/project/UZUD_181_PageChange.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/main/variables/UZUD_181_VarTables.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

template <class T> T* Named(TFormMain* F, const char* Name) {
  return dynamic_cast<T*>(F->FindComponent(Str(Name)));
}

// The properties splitter that sizes Host.
TSplitter_PropsHor* PropsSplitterOf(TControl* Host) {
  TWinControl* Page = Host ? Host->Parent() : nullptr;
  for (int32_t I = 0; Page && I < Page->ControlCount(); ++I)
    if (auto* S = dynamic_cast<TSplitter_PropsHor*>(Page->Controls(I)))
      if (S->Attached.Get() == Host) return S;
  return nullptr;
}

// The main tree shows the page of Path.
std::string ShownPath(TFormMain* F) {
  return std::string(F->CurrentNodePath().View());
}

class MainFrameTest : public MainFormTest::TMainWindowTest {
public:
  MainFrameTest() : TMainWindowTest(60000) {}
};

} // namespace

// Beside the files page's trees a strip names them, each title level with
// its tree: "Setup Types & Groups" in green by the group tree, "Target
// Computer" in black by the folder tree.
TEST_F(MainFrameTest, TheFilesTreesHaveTheirCaptionsBesideThem) {
  Open();
  F->TBGridFilesClick(nullptr);
  Pump();
  auto* Strip = Named<TPanel>(F, "Pnl_CaptionTrees_Files");
  ASSERT_NE(Strip, nullptr);
  ASSERT_TRUE(Strip->Showing());
  RECT S, Groups, Folders;
  GetWindowRect(Strip->Handle(), &S);
  GetWindowRect(F->Tree_GroupsFiles->Handle(), &Groups);
  GetWindowRect(F->TreeFilesFoldersGridFiles->Handle(), &Folders);
  EXPECT_LE(S.right, Groups.left) << "left of the trees";
  EXPECT_LE(S.top, Groups.top);
  EXPECT_GE(S.bottom, Folders.bottom);
  // The strip as it paints itself, its pixels by their rows on the screen.
  const int32_t W = S.right - S.left, H = S.bottom - S.top;
  TBitmap B(W, H);
  HDC DC = B.DC();
  SendMessageA(Strip->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(DC), PRF_CLIENT);
  // The rows (in screen y) of the green and of the dark ink.
  int32_t GreenTop = INT32_MAX, GreenBottom = -1, DarkTop = INT32_MAX, Green = 0, Dark = 0;
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W - 1; ++X) { // the last column is the strip's line
      const COLORREF C = GetPixel(DC, X, Y);
      const int R = GetRValue(C), G = GetGValue(C), Bl = GetBValue(C);
      if (G > R + 40 && G > Bl + 40) {
        ++Green;
        GreenTop = std::min<int32_t>(GreenTop, S.top + Y);
        GreenBottom = std::max<int32_t>(GreenBottom, S.top + Y);
      } else if (R < 100 && G < 100 && Bl < 100) {
        ++Dark;
        DarkTop = std::min<int32_t>(DarkTop, S.top + Y);
      }
    }
  EXPECT_GT(Green, 20) << "the group tree's title";
  EXPECT_GT(Dark, 20) << "the folder tree's title";
  EXPECT_GE(GreenTop, Groups.top) << "level with the group tree";
  EXPECT_GE(DarkTop, Folders.top) << "level with the folder tree";
  EXPECT_LT(GreenBottom, DarkTop) << "the titles one after the other";
  EXPECT_TRUE(Screenshot(F, "main_frame_files_tree_captions"));
}

// The files page's properties panel is sized by the splitter above it and
// keeps its size; the group tree by the splitter under it. A size stored
// before comes back at the next start.
TEST_F(MainFrameTest, SplittersSizeThePanelsAndTheSizesComeBack) {
  Open([] { SetPanelSizeSetting(12, 177); }); // the links' properties panel
  F->TBGridFilesClick(nullptr);
  Pump();
  EXPECT_EQ(ShownPath(F), "Global;Files;Files");
  auto* Host = Named<TPanel>(F, "Pnl_Properties_File");
  ASSERT_NE(Host, nullptr);
  TSplitter_PropsHor* S = PropsSplitterOf(Host);
  ASSERT_NE(S, nullptr);
  EXPECT_EQ(S->Caption(), "File properties");
  EXPECT_EQ(S->Height(), 18);
  EXPECT_EQ(S->Parent(), Host->Parent());
  EXPECT_EQ(S->Top() + S->Height(), Host->Top()) << "just above the panel it sizes";
  EXPECT_EQ(Host->Height(), 150) << "nothing stored: the default";
  // Dragged 60 pixels up at its grip: the panel grows, its size is kept.
  const RECT G = S->GripRect();
  const int32_t X = (G.left + G.right) / 2, Y = (G.top + G.bottom) / 2;
  Drag(S, X, Y, X, Y - 60);
  EXPECT_EQ(Host->Height(), 210);
  EXPECT_EQ(GetPanelSizeSetting(3, 0) & 0x7FFFFFFF, 210);
  // The group tree above the folder tree, by the splitter under it.
  auto* Groups = Named<TPanel>(F, "Pnl_TreeGroupsFiles");
  ASSERT_NE(Groups, nullptr);
  auto* Top = dynamic_cast<TSplitter_PropsHor_Top*>(
      Groups->Parent()->FindComponent(Str("SplitterGroups_Pnl_TreesFiles")));
  ASSERT_NE(Top, nullptr);
  EXPECT_EQ(Top->Top(), Groups->Top() + Groups->Height());
  const int32_t Was = Groups->Height();
  const RECT TG = Top->GripRect();
  Drag(Top, (TG.left + TG.right) / 2, 1, (TG.left + TG.right) / 2, 41);
  EXPECT_EQ(Groups->Height(), Was + 40);
  EXPECT_EQ(GetPanelSizeSetting(5, 0) & 0x7FFFFFFF, Was + 40);
  EXPECT_TRUE(Screenshot(F, "main_frame_files_splitters"));
  // The links' size stored before the start came back.
  EXPECT_EQ(Named<TPanel>(F, "Pnl_Properties_Link")->Height(), 177);
  // Every page with a properties panel has its splitter and caption.
  for (const char* Name : {"Pnl_Properties_VARS_General", "Pnl_Properties_Folder_Regs_Main",
                           "Pnl_Properties_SpecialSystemChanges", "Pnl_TypesGroups"}) {
    SCOPED_TRACE(Name);
    TSplitter_PropsHor* Sp = PropsSplitterOf(Named<TPanel>(F, Name));
    ASSERT_NE(Sp, nullptr);
    EXPECT_FALSE(Sp->Caption().Empty());
  }
  // A bottom panel never grows over the grid when the window shrinks.
  TWinControl* Page = Host->Parent();
  Host->SetHeight(Page->Height() - 20);
  F->SetBounds(F->Left(), F->Top(), F->Width(), F->Height() - 100);
  Pump();
  EXPECT_LE(Host->Height(), Page->Height() - 80);
}

// The "Procedures" title: its search square opens the navigator with a
// hand cursor and a hint, its close square closes the panel and keeps
// that in the preference; the preference shows it again.
TEST_F(MainFrameTest, ProceduresTitleSearchesAndCloses) {
  Open([] { SetShowPrcPanelsSetting(true); });
  TPanel* P = F->PnlProceduresTitle;
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->Parent(), F->PnlLeftHelp);
  EXPECT_EQ(P->Caption(), "Procedures");
  EXPECT_EQ(P->Height(), 20);
  EXPECT_EQ(P->Top(), 0) << "at the top of the procedures panel";
  EXPECT_TRUE(F->PnlLeftHelp->Visible());
  EXPECT_TRUE(Screenshot(F, "main_frame_procedures_title"));
  Hover(P, 8, 8);
  EXPECT_EQ(P->Hint, "Search and summary");
  EXPECT_EQ(P->Cursor, crHandPoint);
  Hover(P, 40, 8);
  EXPECT_EQ(P->Hint, "");
  EXPECT_EQ(P->Cursor, crDefault);
  // The search square opens the navigator on its search page.
  Click(P, 8, 8);
  ASSERT_NE(Form_HelpFind, nullptr);
  EXPECT_TRUE(IsWindowVisible(Form_HelpFind->WindowHandle()));
  Form_HelpFind->Close();
  Pump();
  // The close square.
  Click(P, P->Width() - 4, 8);
  EXPECT_FALSE(F->PnlLeftHelp->Visible());
  EXPECT_FALSE(GetShowPrcPanelsSetting());
  // The preference (the preferences window's check box) shows it again.
  SetShowPrcPanelsSetting(true);
  Pump();
  EXPECT_TRUE(F->PnlLeftHelp->Visible());
}

// The list commands open their pages by their shortcuts; the history's
// tool buttons follow the visited pages.
TEST_F(MainFrameTest, ListShortcutsAndHistoryButtons) {
  Open();
  const struct {
    WORD Key;
    const char* Path;
  } Cases[] = {
      {'F', "Global;Files;Files"},
      {'T', "Global;Files;Temporary files"},
      {'L', "Global;System changes;Links"},
      {'R', "Global;System changes;Registry entries"},
      {'E', "Global;Executions;Executions"},
      {'I', "Global;System changes;Ini files entries"},
      {'V', "Global;Variables;General use"},
  };
  SetForegroundWindow(F->WindowHandle());
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Path);
    Key(C.Key, ssCtrl | ssShift, F->TreeMainMenu);
    EXPECT_EQ(ShownPath(F), C.Path);
  }
  ASSERT_NE(F->TBPagePrev, nullptr);
  ASSERT_NE(F->TBPageNext, nullptr);
  EXPECT_EQ(F->TBPagePrev->Parent(), F->ToolBarMain);
  EXPECT_TRUE(F->TBPagePrev->Enabled());
  EXPECT_FALSE(F->TBPageNext->Enabled());
  F->TBPagePrev->Click();
  Pump();
  EXPECT_EQ(ShownPath(F), "Global;System changes;Ini files entries");
  EXPECT_TRUE(F->TBPageNext->Enabled());
  F->TBPageNext->Click();
  Pump();
  EXPECT_EQ(ShownPath(F), "Global;Variables;General use");
  EXPECT_FALSE(F->TBPageNext->Enabled());
}

// The main tool bar shows its buttons left to right in the order of the
// commands (project, exchange, build, tests, help, history), also when
// put in order again; the bar draws them (no button has a window).
TEST_F(MainFrameTest, TheMainToolBarKeepsItsButtonsInCommandOrder) {
  Open();
  const std::vector<TToolButton*> Order = {
      F->ToolButton1,    F->TBOpen,          F->TBSave,      F->TBExportText,
      F->TBImportText,   F->TB_ImportExportGroups, F->TBBuild, F->TBTest,
      F->TBTestCompleteSkipInstall, F->TBTestComplete, F->TBTestUninstaller,
      F->TBAddDebug,     F->TBHelpHeader,    F->TB_ShowHelpProcedures,
      F->TBPagePrev,     F->TBPageNext};
  const auto Check = [&] {
    std::vector<TToolButton*> Shown;
    for (TToolButton* B : Order)
      if (B && B->Parent() == F->ToolBarMain && B->Visible()) Shown.push_back(B);
    ASSERT_GE(Shown.size(), 10u);
    for (size_t I = 1; I < Shown.size(); ++I) {
      SCOPED_TRACE(Shown[I]->Name.c_str());
      EXPECT_EQ(Shown[I]->Left(), Shown[I - 1]->Left() + Shown[I - 1]->Width());
    }
    // The test language's box follows the last button.
    ASSERT_TRUE(F->PnlCBTestLng);
    EXPECT_GT(F->PnlCBTestLng->Left(), Shown.back()->Left());
  };
  Check();
  F->ArrangeMainToolBar();
  Check();
  for (TToolButton* B : Order)
    if (B) EXPECT_EQ(B->WindowHandle(), nullptr) << B->Name.c_str();
}

// The shared fonts as described, plain on a palette display; the
// program's pictures are there for the form to take.
TEST_F(MainFrameTest, SharedFontsAndPictures) {
  for (int32_t I = 0; I < SharedFontCount; ++I) {
    SCOPED_TRACE(I);
    const LOGFONTA Normal = SharedFontLog(I, false), Palette = SharedFontLog(I, true);
    EXPECT_EQ(Normal.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(Normal.lfQuality, I < 5 || I > 7 ? ANTIALIASED_QUALITY : DEFAULT_QUALITY);
    EXPECT_EQ(Palette.lfQuality, I < 5 ? DEFAULT_QUALITY : Normal.lfQuality);
  }
  const LOGFONTA Heading = SharedFontLog(3, false);
  EXPECT_STREQ(Heading.lfFaceName, "Arial");
  EXPECT_EQ(Heading.lfHeight, -16);
  EXPECT_EQ(Heading.lfWeight, 700);
  EXPECT_TRUE(Heading.lfItalic && Heading.lfUnderline);
  Open();
  EXPECT_EQ(F->SharedFonts[2], ControlServices.LblFontTabSelected);
  EXPECT_EQ(F->SharedFonts[0], ControlServices.StandardTextFont);
  for (const char* Name :
       {"HELPICON", "TOCABINETBMP", "BMP_PE64", "BMP_3264", "BMP_GRID", "TAB_GREEN",
        "TXT_DEFAULT", "BMP_IMGLIST_ALL", "BMP_HELPICONS", "BTNSWITCHEXPAND_G", "TREEARROWS",
        "BTN_7521_YELLOW", "BTN_7521_RED", "BTN_7521_BLU", "BTN_7521_GREEN"})
    EXPECT_TRUE(FindResourceA(GetModuleHandleA(nullptr), Name, MAKEINTRESOURCEA(2))) << Name;
  ASSERT_NE(FrameBuildIcons(*F), nullptr);
  EXPECT_GE(FrameBuildIcons(*F)->Count(), 5);
  EXPECT_EQ(FrameHelpIcons(*F)->Count(), 2);
  EXPECT_NE(FrameRowMoveCursor(*F), nullptr);
  // The start-up's theme images: the background tile the painters use,
  // the others keyed on their top-left pixel.
  ASSERT_NE(ControlServices.BackgroundTile, nullptr);
  EXPECT_EQ(ControlServices.BackgroundTile->Info.bmWidth, 64);
  for (size_t I = 0; I < std::size(ThemeImageNames); ++I) {
    SCOPED_TRACE(ThemeImageNames[I]);
    const TBmpFrame* T = FrameThemeImage(*F, I);
    ASSERT_NE(T, nullptr);
    const int32_t W = T->Colour.Info.bmWidth, H = T->Colour.Info.bmHeight;
    EXPECT_GE(W, 8);
    ASSERT_NE(T->Mask.DC, nullptr);
    EXPECT_NE(GetPixel(T->Mask.DC, 0, 0), 0u) << "the top-left pixel's colour is transparent";
    int32_t Opaque = 0;
    for (int32_t Y = 0; Y < H; ++Y)
      for (int32_t X = 0; X < W; ++X) Opaque += GetPixel(T->Mask.DC, X, Y) == 0;
    EXPECT_GT(Opaque, W * H / 5);
    EXPECT_LT(Opaque, W * H);
  }
  // The embedded panels' buttons have their faces.
  EXPECT_NE(ControlServices.ButtonBitmapRed, nullptr);
  EXPECT_NE(ControlServices.ButtonBitmapYellow, nullptr);
}

namespace {

// Draws a tree node into a memory bitmap; the log of what was drawn and
// the bitmap's DC (freed by the caller with DeleteDC).
struct TDrawnNode {
  TNavDrawLog Log;
  HDC DC = nullptr;
  HBITMAP Bitmap = nullptr, Old = nullptr;
  ~TDrawnNode() {
    if (DC) {
      SelectObject(DC, Old);
      DeleteObject(Bitmap);
      DeleteDC(DC);
    }
  }
};

void DrawNode(TTreeNT* Tree, TTreeNTNode* Node, TDrawnNode& Out) {
  HDC Screen = GetDC(nullptr);
  Out.DC = CreateCompatibleDC(Screen);
  Out.Bitmap = CreateCompatibleBitmap(Screen, 300, 16);
  ReleaseDC(nullptr, Screen);
  Out.Old = static_cast<HBITMAP>(SelectObject(Out.DC, Out.Bitmap));
  bool Handled = false;
  DrawNavigationNode(Tree, Node, Out.DC, Handled, 0, RECT{0, 0, 300, 16}, &Out.Log);
}

} // namespace

// The output pages' nodes show their build icons; a group's node its
// group-mode icon by the group's mode.
TEST_F(MainFrameTest, OutputFilesTreeDrawsItsBuildIcons) {
  Open();
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Output files;Package type [Full];Splitted installer")));
  Pump();
  TTreeNTNode* Node = F->TreeMainMenu->Selected();
  ASSERT_NE(Node, nullptr);
  EXPECT_EQ(Node->Text(), "Splitted installer");
  TDrawnNode D;
  DrawNode(F->TreeMainMenu, Node, D);
  const TNavDrawnGlyph* Icon = nullptr;
  for (const TNavDrawnGlyph& G : D.Log.Glyphs)
    if (G.Kind == 'i') Icon = &G;
  ASSERT_NE(Icon, nullptr);
  // The icon (3: a split package) is drawn there: not the tree's colour.
  const COLORREF Back = ColorToRGB(F->TreeMainMenu->Color());
  int32_t Inked = 0;
  for (int32_t X = Icon->Rect.left; X < Icon->Rect.right; ++X)
    for (int32_t Y = 0; Y < 16; ++Y) Inked += GetPixel(D.DC, X, Y) != Back;
  EXPECT_GT(Inked, 20);
  F->TreeMainMenu->FullExpand();
  Pump();
  EXPECT_TRUE(Screenshot(F, "main_frame_output_files_icons"));
  // The group-mode mark follows bit 1 of the group's mode.
  Info_Groups.Stream->SetIntegerByName(Str("@FLD@Mode"), 0, 1);
  EXPECT_TRUE(NavDrawServices.GroupModeOn(0));
  Info_Groups.Stream->SetIntegerByName(Str("@FLD@Mode"), 0, 2);
  EXPECT_FALSE(NavDrawServices.GroupModeOn(0));
  EXPECT_FALSE(NavDrawServices.GroupModeOn(99));
}

// The environment character set (Cyrillic here) reaches the item lists'
// texts, the grids and the trees at start-up, the properties panels as
// their pages show, and again when the project read asks for its set.
TEST_F(MainFrameTest, EnvironmentCharsetReachesGridsTreesAndPanels) {
  Open([] {
    SetEnvironmentCharset(RUSSIAN_CHARSET);
    SetEnvironmentFont(Str("Tahoma"));
  });
  EXPECT_EQ(GridFontText->Charset, RUSSIAN_CHARSET);
  EXPECT_EQ(F->Grid_Files->Font().Charset(), RUSSIAN_CHARSET);
  EXPECT_EQ(F->Grid_Basics->Font().Charset(), RUSSIAN_CHARSET);
  EXPECT_EQ(F->TreeFilesFoldersGridFiles->Font().Charset(), RUSSIAN_CHARSET);
  EXPECT_EQ(F->Tree_GroupsFiles->Font().Charset(), RUSSIAN_CHARSET);
  F->TBGridFilesClick(nullptr);
  TPropertiesPanel* P = PanelForPage(100);
  ASSERT_NE(P, nullptr) << "made as its page shows";
  EXPECT_EQ(P->Font().Charset(), RUSSIAN_CHARSET);
  // Cyrillic names in the list and in the folder tree.
  TMainStream_Info& T = Info_Files;
  const char* const Names[] = {"\xCF\xF0\xE8\xEC\xE5\xF0.txt", "\xC4\xE0\xED\xED\xFB\xE5.dat"};
  for (const char* N : Names)
    MainFormTest::AddTableRow(T, {{"@FLD@FileIn", N}, {"@FLD@FileOut", N}});
  RefreshItemTable(T);
  F->TBGridFilesClick(nullptr);
  Pump();
  EXPECT_TRUE(Screenshot(F, "main_frame_cyrillic_files"));
  // Back to Western through the command that sets it: everything follows.
  SetEnvironmentCharset(ANSI_CHARSET);
  ProjectRoadHost.ApplyEnvironmentFont();
  EXPECT_EQ(GridFontText->Charset, ANSI_CHARSET);
  EXPECT_EQ(F->Grid_Files->Font().Charset(), ANSI_CHARSET);
  EXPECT_EQ(F->TreeFilesFoldersGridFiles->Font().Charset(), ANSI_CHARSET);
  EXPECT_EQ(P->Font().Charset(), ANSI_CHARSET);
}

namespace {

// The character set of the font the window Control draws with.
int32_t NativeCharset(TWinControl* Control) {
  HFONT H = reinterpret_cast<HFONT>(SendMessageA(Control->Handle(), WM_GETFONT, 0, 0));
  LOGFONTA L{};
  return H && GetObjectA(H, sizeof L, &L) ? L.lfCharSet : -1;
}

// The shown edit of Root whose text is Text.
TCustomEdit* EditShowing(TControl* Root, const char* Text) {
  if (!Root || !Root->Visible()) return nullptr;
  if (auto* E = dynamic_cast<TCustomEdit*>(Root); E && E->Caption() == Text) return E;
  if (auto* W = dynamic_cast<TWinControl*>(Root))
    for (int32_t I = 0; I < W->ControlCount(); ++I)
      if (TCustomEdit* E = EditShowing(W->Controls(I), Text)) return E;
  return nullptr;
}

} // namespace

// Every properties panel shows a Cyrillic name in the environment's
// character set: made on its page's first show, made again on a later
// show (as on a system outside the NT family), and after a later change
// of the set.
TEST_F(MainFrameTest, PropertiesPanelsShowTheEnvironmentCharsetWheneverMade) {
  Open([] {
    SetEnvironmentCharset(RUSSIAN_CHARSET);
    SetEnvironmentFont(Str("Tahoma"));
  });
  const char* const Name = "\xCF\xF0\xE8\xEC\xE5\xF0.txt";
  MainFormTest::AddTableRow(Info_Files, {{"@FLD@FileIn", Name}, {"@FLD@FileOut", Name}});
  MainFormTest::AddTableRow(Info_Links, {{"@FLD@LinkLinked", Name}, {"@FLD@ExecArgs", Name}});
  MainFormTest::AddTableRow(Info_Regs, {{"@FLD@RegValName", Name}, {"@FLD@RegKey", Name}});
  const struct {
    int32_t Page;
    TMainStream_Info* Table;
    void (TFormMain::*Show)(TObject*);
    const char* Screen;
  } Cases[] = {
      {100, &Info_Files, &TFormMain::TBGridFilesClick, "main_frame_cyrillic_file_panel"},
      {102, &Info_Links, &TFormMain::TBGridLinksClick, "main_frame_cyrillic_link_panel"},
      {103, &Info_Regs, &TFormMain::TBGridRegsClick, "main_frame_cyrillic_registry_panel"},
  };
  auto Judge = [&](const auto& C, int32_t Charset) {
    TPropertiesPanel* P = PanelForPage(C.Page);
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(P->ValueGrid->Font().Charset(), Charset);
    TCustomEdit* E = EditShowing(P, Name);
    ASSERT_NE(E, nullptr) << "the panel shows the row's name";
    EXPECT_EQ(E->Font().Charset(), Charset);
    EXPECT_EQ(NativeCharset(E), Charset);
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Page);
    RefreshItemTable(*C.Table);
    (F->*C.Show)(nullptr);
    Pump();
    Judge(C, RUSSIAN_CHARSET);
    EXPECT_TRUE(Screenshot(F, C.Screen));
  }
  // A system outside the NT family makes each page's panel when the page
  // shows, long after the start-up applied the set.
  PanelsLazyMode = true;
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Page);
    TWeak<TPropertiesPanel> Before = PanelForPage(C.Page);
    F->MI_GOTOVar_GEneralClick(nullptr);
    Pump();
    EXPECT_FALSE(Before) << "freed on the page change";
    (F->*C.Show)(nullptr);
    Pump();
    Judge(C, RUSSIAN_CHARSET);
  }
  // A later change of the set reaches the panel on show.
  SetEnvironmentCharset(GREEK_CHARSET);
  ProjectRoadHost.ApplyEnvironmentFont();
  Pump();
  Judge(Cases[2], GREEK_CHARSET);
}

// The frame's window messages: the largest size is the screen's, a moved
// window takes the screen again, a palette is realised, menu items are
// neither measured nor drawn by the form.
TEST_F(MainFrameTest, WindowMessagesOfTheFrame) {
  Open();
  MINMAXINFO Info{};
  SendMessageA(F->WindowHandle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Info));
  EXPECT_EQ(Info.ptMaxSize.x, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(Info.ptMaxSize.y, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(Info.ptMaxPosition.x, 0);
  PlacementScreenRect = RECT{0, 0, 1, 1};
  F->SetBounds(F->Left() + 1, F->Top(), F->Width(), F->Height());
  Pump();
  EXPECT_EQ(PlacementScreenRect.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(SendMessageA(F->WindowHandle(), WM_QUERYNEWPALETTE, 0, 0), 1);
  DRAWITEMSTRUCT Draw{};
  Draw.CtlType = ODT_MENU;
  EXPECT_EQ(SendMessageA(F->WindowHandle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&Draw)), 1);
  MEASUREITEMSTRUCT Measure{};
  Measure.CtlType = ODT_MENU;
  Measure.itemHeight = 77;
  SendMessageA(F->WindowHandle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&Measure));
  EXPECT_EQ(Measure.itemHeight, 77u) << "nothing measured";
}

// Over the first column of an item list's data rows the cursor is the
// row-move cursor; over other columns and without rows it is not. The
// lists' windows are made when their pages first show, not at start-up.
TEST_F(MainFrameTest, RowMoveCursorOverTheItemsFirstColumn) {
  Open();
  for (TDrawGrid* G : {F->Grid_Files, F->Grid_TempFiles, F->Grid_Links, F->Grid_Regs})
    EXPECT_FALSE(G->HandleAllocated()) << G->Name.c_str();
  MainFormTest::AddTableRow(Info_Files, {{"@FLD@FileIn", "a.txt"}, {"@FLD@FileOut", "a.txt"}});
  RefreshItemTable(Info_Files);
  F->TBGridFilesClick(nullptr);
  Pump();
  TDrawGrid* G = F->Grid_Files;
  const HCURSOR RowMove = FrameRowMoveCursor(*F);
  ASSERT_NE(RowMove, nullptr);
  auto CursorAt = [&](int32_t Col, int32_t Row) {
    const RECT R = G->CellRect(Col, Row);
    POINT P{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
    ClientToScreen(G->Handle(), &P);
    SetCursorPos(P.x, P.y);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    SendMessageA(G->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(G->Handle()),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
  };
  EXPECT_EQ(CursorAt(0, 1), RowMove);
  EXPECT_NE(CursorAt(1, 1), RowMove);
  EXPECT_NE(CursorAt(0, 0), RowMove) << "not on the header";
}

// The remote parts' page shows the remote extensions' list (its header
// and body parts) in its row of the basics grid.
TEST_F(MainFrameTest, RemotePartsPageShowsTheExtensionsList) {
  Open();
  ControlServices.ApplyExtensionsMode(4);
  Pump();
  ASSERT_TRUE(F->NavigateToPath(
      Str("Global;Output files;Package type [Full + remote];Remote parts output")));
  Pump();
  ASSERT_NE(F->Pnl_ExtensionCab, nullptr);
  ASSERT_NE(F->Grid_ExtensionCabs, nullptr);
  EXPECT_EQ(F->Pnl_ExtensionCab->Parent(), static_cast<TWinControl*>(F->Grid_Basics));
  EXPECT_TRUE(F->Pnl_ExtensionCab->Visible());
  EXPECT_EQ(GetDrawGridTable(F->Grid_ExtensionCabs), &Info_ExtensionCabs);
  // A new project's two parts.
  ASSERT_EQ(GetViewRowCount(Info_ExtensionCabs, 0), 2);
  EXPECT_EQ(F->Grid_ExtensionCabs->RowCount(), 3);
  EXPECT_EQ(Info_ExtensionCabs.Stream->GetStringByName(Str("Name"), 0), "Extension Header");
  // The properties' status bar (its language tabs' font indicator) is
  // under the list with the properties, in sight.
  auto* Bar = dynamic_cast<TWinControl*>(F->FindComponent(Str("Pnl_SB_EXtensionCab")));
  ASSERT_NE(Bar, nullptr);
  EXPECT_EQ(Bar->Parent(), static_cast<TWinControl*>(F->Pnl_ExtensionCab));
  EXPECT_TRUE(Bar->HandleAllocated() && IsWindowVisible(Bar->WindowHandle()));
  EXPECT_TRUE(Screenshot(F, "main_frame_remote_parts_list"));
  // Another page and back: the list is placed again.
  F->TBGridFilesClick(nullptr);
  Pump();
  ASSERT_TRUE(F->NavigateToPath(
      Str("Global;Output files;Package type [Full + remote];Remote parts output")));
  Pump();
  EXPECT_EQ(F->Pnl_ExtensionCab->Parent(), static_cast<TWinControl*>(F->Grid_Basics));
}

// The additional cabinets' page: a cabinet the user adds with the page's
// Add button stands in the page's list, a click on it shows its properties
// (the click lost the list's selection, so nothing showed), and the
// properties area under the list keeps its height (it was squeezed to
// nothing when the list was first shown in its row).
TEST_F(MainFrameTest, AnAddedCabinetShowsInTheListAndAClickShowsItsProperties) {
  Open();
  ControlServices.ApplyExtensionsMode(4);
  Pump();
  ASSERT_TRUE(
      F->NavigateToPath(Str("Global;Output files;Package type [Full + remote];Additional cabinets")));
  Pump();
  ASSERT_TRUE(F->Pnl_GridAdditionalCabs && F->Grid_AdditionalCabs && F->TB_AddAdditionalCab);
  EXPECT_TRUE(F->Pnl_GridAdditionalCabs->Visible());
  // What the user types into the new cabinet's dialog.
  const auto Ask = AdditionalCabsHost.AskCabinet;
  AdditionalCabsHost.AskCabinet = [](Str& Name, Str& Url, const Str&) {
    Name = Str("Extras");
    Url = Str("http://downloads.example.com/extras.cab");
    return true;
  };
  const int32_t Before = Info_AdditionalCabs.Stream->RecordCount();
  Click(F->TB_AddAdditionalCab);
  Pump();
  AdditionalCabsHost.AskCabinet = Ask;
  ASSERT_EQ(Info_AdditionalCabs.Stream->RecordCount(), Before + 1);
  EXPECT_EQ(F->Grid_AdditionalCabs->RowCount(), Before + 2) << "header and the cabinets";
  // The user clicks the new cabinet's row: its properties show.
  const RECT Cell = F->Grid_AdditionalCabs->CellRect(1, Before + 1);
  Click(F->Grid_AdditionalCabs, Cell.left + 10, (Cell.top + Cell.bottom) / 2);
  Pump();
  TPropertiesPanel* P = PanelForPage(PageAdditionalCab);
  ASSERT_NE(P, nullptr);
  EXPECT_TRUE(P->Visible()) << "the cabinet's properties are shown";
  TWinControl* Host = ControlServices.MainFormPanel("Pnl_Properties_AdditionalCab");
  ASSERT_NE(Host, nullptr);
  EXPECT_TRUE(Host->Visible()) << "the cabinets' properties area is shown";
  EXPECT_GT(Host->Height(), 40);
  RECT List{}, Panel{};
  GetWindowRect(F->Grid_AdditionalCabs->Handle(), &List);
  GetWindowRect(Host->Handle(), &Panel);
  EXPECT_GE(Panel.top, List.bottom - 1) << "below the list";
  EXPECT_TRUE(Screenshot(F, "main_frame_additional_cabinets"));
}

// At the builder's size as it starts, the remote parts' page shows its
// rows as high as their controls need: the access row holds its two
// address fields whole and no more, and the parts' list below it stands
// whole in the grid's client area with its header and both parts.
TEST_F(MainFrameTest, RemotePartsRowsHoldTheirControlsAndTheListIsInSight) {
  Open();
  ControlServices.ApplyExtensionsMode(4);
  Pump();
  ASSERT_TRUE(F->NavigateToPath(
      Str("Global;Output files;Package type [Full + remote];Remote parts output")));
  Pump();
  TDrawGrid* G = F->Grid_Basics;
  TGrid_Info* I = GridInfoOf(G);
  ASSERT_TRUE(I && I->Model && I->Model->GroupCount >= 3);
  // The grid row whose band holds C's top (-1 when none).
  auto RowOf = [&](TControl* C) {
    for (int32_t R = G->TopRow(); R < G->RowCount(); ++R) {
      const RECT Cell = G->CellRect(3, R);
      if (C->Top() >= Cell.top && C->Top() < Cell.bottom) return R;
    }
    return -1;
  };
  const TObjsRowGroup* Access = I->Model->Groups[1];
  ASSERT_GE(Access->RowCount, 4);
  const TObjsRow& AccessRow = Access->Rows[3];
  ASSERT_EQ(AccessRow.CellCount, 2);
  TControl* First = LiveGridControl(AccessRow.Cells[0].Control);
  TControl* Second = LiveGridControl(AccessRow.Cells[1].Control);
  ASSERT_TRUE(First && Second);
  const int32_t Row = RowOf(First);
  ASSERT_GE(Row, 0);
  EXPECT_EQ(RowOf(Second), Row) << "both address fields in the access row";
  const RECT Band = G->CellRect(3, Row);
  EXPECT_GE(Second->Top(), First->Top() + First->Height()) << "stacked, not overlapping";
  EXPECT_EQ(Second->Left(), First->Left()) << "the second field under the first";
  EXPECT_GT(Second->Width(), 0);
  EXPECT_LE(Second->Left() + Second->Width(), G->ClientWidth());
  EXPECT_LE(Second->Top() + Second->Height(), Band.bottom) << "the second field whole";
  const int32_t Needed = Second->Top() + Second->Height() - Band.top;
  EXPECT_LE(Band.bottom - Band.top, Needed + ScaleByScreenFactor(8))
      << "the access row is no higher than its fields";
  // The parts' list: whole, in sight, below the access row.
  ASSERT_NE(F->Pnl_ExtensionCab, nullptr);
  TControl* Panel = F->Pnl_ExtensionCab;
  ASSERT_TRUE(Panel->Visible());
  EXPECT_GT(RowOf(Panel), Row);
  EXPECT_GE(Panel->Top(), 0);
  EXPECT_LE(Panel->Top() + Panel->Height(), G->ClientHeight()) << "the list is above the fold";
  const RECT PanelRow = G->CellRect(3, RowOf(Panel));
  EXPECT_LE(Panel->Top() + Panel->Height(), PanelRow.bottom) << "the list inside its row";
  int32_t ListRows = 0;
  for (int32_t R = 0; R < F->Grid_ExtensionCabs->RowCount(); ++R)
    ListRows += F->Grid_ExtensionCabs->RowHeights(R) + F->Grid_ExtensionCabs->GridLineWidth();
  EXPECT_GE(F->Grid_ExtensionCabs->ClientHeight(), ListRows) << "header and both parts shown";
  for (int32_t R = 0; R < 3; ++R)
    EXPECT_GE(F->Grid_ExtensionCabs->RowHeights(R), ItemGridRowHeight(Info_ExtensionCabs))
        << "row " << R << " as high as its text";
  EXPECT_TRUE(Screenshot(F, "main_frame_remote_parts_rows"));
  // A smaller window: the list shrinks with the page and stays whole.
  F->SetBounds(F->Left(), F->Top(), F->Width(), F->Height() - 120);
  Pump();
  EXPECT_LE(Panel->Top() + Panel->Height(), G->ClientHeight()) << "after the window shrank";
  ASSERT_GE(RowOf(Panel), 0);
  EXPECT_LE(Panel->Top() + Panel->Height(), G->CellRect(3, RowOf(Panel)).bottom);
}

// While a settings grid loads or stores a cell the page procedure of a
// newly shown page waits; it runs once the grid is done.
TEST_F(MainFrameTest, APageProcedureWaitsForTheBusyGrid) {
  Open();
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Output files;Package type [Full];Single file installer")));
  Pump();
  TGrid_Info* I = GridInfoOf(F->Grid_Basics);
  ASSERT_TRUE(I && I->Model);
  const TObjsRows* Single = I->Model->Source;
  {
    TLockRaise Busy(&GridChangeLock);
    ASSERT_TRUE(F->NavigateToPath(Str("Global;Output files;Package type [Full];CD Image output")));
    EXPECT_EQ(GridInfoOf(F->Grid_Basics)->Model->Source, Single) << "held back";
    EXPECT_TRUE(NavigationState.RememberedPending);
  }
  EXPECT_TRUE(WaitFor([&] { return GridInfoOf(F->Grid_Basics)->Model->Source != Single; }));
  EXPECT_EQ(GridInfoOf(F->Grid_Basics)->Model->Source, BasicsGridRows[20]);
  EXPECT_FALSE(NavigationState.RememberedPending);
}

// A project read, and New, show every record of the lists again: the
// group and folder filters a user left on go back to "all"; New also
// gives the help pane the builder's help alone.
TEST_F(MainFrameTest, OpenAndNewShowEveryRecordAgain) {
  Open();
  const std::string Path = std::string(ZUD_BINARY_DIR) + "\\ui\\main\\frame_filters.zud";
  ASSERT_TRUE(SaveProject(Str(Path.c_str()), 0));
  auto Filter = [&](const char* Item) {
    auto* M = dynamic_cast<TMenuItem*>(F->FindComponent(Str(Item)));
    ASSERT_NE(M, nullptr) << Item;
    M->Click();
  };
  auto FiltersOn = [&] {
    Filter("PUGroups_Files_ListNotAssigned");
    Filter("PUGroups_Links_ListNotAssigned");
    F->SetFolderFilterOn(ilFiles, true);
    ASSERT_TRUE(Info_Files.Views[0].Filter.GroupFilterOn);
    ASSERT_TRUE(F->FolderFilterOn(ilFiles));
  };
  auto AllShown = [&](const char* When) {
    SCOPED_TRACE(When);
    EXPECT_EQ(F->GroupFilters[gfFiles].Display, "ALL");
    EXPECT_EQ(F->GroupFilters[gfLinks].Display, "ALL");
    EXPECT_FALSE(Info_Files.Views[0].Filter.GroupFilterOn);
    EXPECT_FALSE(Info_Links.Views[0].Filter.GroupFilterOn);
    EXPECT_FALSE(F->FolderFilterOn(ilFiles));
    auto* All = dynamic_cast<TMenuItem*>(F->FindComponent(Str("PUGroups_Files_ListAll")));
    ASSERT_NE(All, nullptr);
    EXPECT_TRUE(All->Checked());
  };
  FiltersOn();
  ASSERT_TRUE(F->OpenProjectFile(Str(Path.c_str())));
  AllShown("after Open");
  FiltersOn();
  ASSERT_TRUE(F->NewProjectCommand());
  AllShown("after New");
  DeleteFileA(Path.c_str());
}

// "Create Exe Add Test file" builds a package at the builder's setting
// ExeAddPath; without the setting it says why nothing is built.
TEST_F(MainFrameTest, ExeAddTestFileIsBuiltWhereTheSettingSays) {
  Open([] { WritePrefInt(Str("Info"), Str("PRGMODE"), 0x4100); });
  ASSERT_NE(F->MIPRGMODE_CreateExeAddTestfile, nullptr);
  EXPECT_TRUE(F->MIPRGMODE_CreateExeAddTestfile->Visible());
  {
    TScriptService Service;
    Service.ExpectMessageDialog("Build process error",
                                [](const Str& Text, const std::vector<Str>&) {
                                  EXPECT_NE(std::string(Text.View()).find("ExeAddPath"),
                                            std::string::npos);
                                  return 1;
                                });
    F->MIPRGMODE_CreateExeAddTestfile->Click();
  }
  std::string Out = std::string(ZUD_BINARY_DIR) + "\\ui\\main\\exe_add_test.exe";
  for (char& C : Out)
    if (C == '/') C = '\\';
  DeleteFileA(Out.c_str());
  WritePrefString(Str(), Str("ExeAddPath"), Str(Out.c_str()));
  MainFormTest::TPressProgressOk Ok;
  F->MIPRGMODE_CreateExeAddTestfile->Click();
  Pump();
  HANDLE H = CreateFileA(Out.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  ASSERT_NE(H, INVALID_HANDLE_VALUE) << "built";
  char Head[2] = {};
  DWORD Got = 0;
  ReadFile(H, Head, 2, &Got, nullptr);
  CloseHandle(H);
  EXPECT_EQ(std::string(Head, Got), "MZ") << "a program";
  DeleteFileA(Out.c_str());
}

// "Add languages" of the Run menu opens the languages dialog; the
// Page help menu checks the mode the preference holds from the start.
TEST_F(MainFrameTest, AddLanguagesAndThePageHelpChecks) {
  Open([] { SetShowHlpPanelsSetting(2); });
  EXPECT_TRUE(F->MIHelp_headers_Float->Checked());
  EXPECT_FALSE(F->MIHelp_headers_Page->Checked());
  EXPECT_FALSE(F->MIHelp_headers_None->Checked());
  ASSERT_NE(F->MI_Addlanguages, nullptr);
  EXPECT_EQ(F->MI_Addlanguages->Caption(), "Add languages");
  bool Shown = false;
  TIdleScript Script({[&] {
    for (int32_t I = 0; I < Screen->FormCount(); ++I) {
      TForm* Fm = Screen->Forms(I);
      if (Fm->Visible() && Fm->Caption() == "Languages list") {
        Shown = true;
        Fm->SetModalResult(mrCancel);
        return true;
      }
    }
    return false;
  }});
  F->MI_Addlanguages->Click();
  Pump();
  EXPECT_TRUE(Shown);
}

namespace {

// The buttons of the grid fields' tool bars under a control.
void CollectEditorBarButtons(TWinControl* W, std::vector<TToolButton*>& Buttons) {
  for (int32_t I = 0; I < W->ControlCount(); ++I) {
    TControl* C = W->Controls(I);
    if (auto* Bar = dynamic_cast<TToolBar_Bar*>(C);
        Bar && Bar->Images == ControlServices.EditorBarEnabledList)
      for (int32_t B = 0; B < Bar->ButtonCount(); ++B)
        if (Bar->Buttons(B)->Style() != tbsSeparator) Buttons.push_back(Bar->Buttons(B));
    if (auto* WC = dynamic_cast<TWinControl*>(C)) CollectEditorBarButtons(WC, Buttons);
  }
}

} // namespace

// The grid fields' tool bars (here an output path's Browse, Make project
// relative, Make absolute and Build) show a picture on every button, in
// both editor-bar lists.
TEST_F(MainFrameTest, PathFieldButtonsShowTheirPictures) {
  Open();
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Output files;Package type [Full];Splitted installer")));
  Pump();
  TImageList* On = ControlServices.EditorBarEnabledList;
  TImageList* Off = ControlServices.EditorBarDisabledList;
  ASSERT_TRUE(On && Off);
  EXPECT_EQ(On->Count(), Off->Count());
  std::vector<TToolButton*> Buttons;
  CollectEditorBarButtons(F, Buttons);
  std::set<int32_t> Indexes;
  for (TToolButton* B : Buttons) Indexes.insert(B->ImageIndex);
  for (int32_t I : {0, 15, 16, 17}) EXPECT_TRUE(Indexes.count(I)) << "the output path shows " << I;
  // Every picture the grid fields' bars use: 0-5 load, save, font and the
  // alignments, 6 and 7 word wrap on and off, 8-11 the styles and reset,
  // 12-14 the image buttons, 15-18 the path and import buttons.
  for (int32_t I = 0; I <= 18; ++I) Indexes.insert(I);
  for (int32_t I : Indexes) {
    SCOPED_TRACE(I);
    ASSERT_LT(I, On->Count());
    EXPECT_GT(MainFormTest::InkOf(*On, I, true).Count, 12); // the italic I has 20 pixels
    EXPECT_GT(MainFormTest::InkOf(*Off, I, true).Count, 12);
  }
  // The edit under the bar shows a path whole, inside its field.
  TGrid_EditPathProjectRelative* Field = nullptr;
  for (TToolButton* B : Buttons)
    if (!Field) Field = dynamic_cast<TGrid_EditPathProjectRelative*>(B->Parent()->Parent()->Parent());
  ASSERT_NE(Field, nullptr);
  Field->SetPath(Str("C:\\Output\\setup.exe"));
  Pump();
  EXPECT_LE(Field->Edit->Top() + Field->Edit->Height(), Field->ClientHeight());
  EXPECT_TRUE(Screenshot(F, "main_frame_output_path_field"));
}
