#include "ui/main/help/UZUD_181_LeftHelpPane.h"

#include <gtest/gtest.h>
#include <richedit.h>

#include <functional>
#include <string>

#include "cabinet/CabUt.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "sys/FilesUt.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_GridObjs.h"
#include "ui/main/help/UZUD_181_HeaderHelpFind.h"
#include "ui/main/help/UZUD_181_HeaderHelpWindow.h"
#include "ui/main/help/UZUD_181_HelpCommands.h"
#include "ui/main/help/UZUD_181_HelpPanels.h"
#include "ui/main/help/UZUD_181_HelpStores.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/vcl/TreeNT.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

void SetHelpHeights(bool Smallest, int32_t Value) {
  WritePrefInt(Str("Grids"), Str(Smallest ? "HlpPanelsMinH" : "HlpPanelsMaxH"), Value);
}

// The main window with the help the build packed beside the builder.
class LeftHelpPaneTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    F = OpenMainForm();
    BindCabinetEngine();
    LoadHelpStores(HelpFolder());
    RefreshHelpTabsAndTrees();
  }
  void TearDown() override {
    SetBufSize(ProjectHelpBuffer, 0);
    CloseMainForm(F);
    HelpStores = THelpStores{};
  }
  static Str HelpFolder() {
    char Full[MAX_PATH] = {};
    GetFullPathNameA(ZUD_BINARY_DIR "/bin", MAX_PATH, Full, nullptr);
    return Str(Full);
  }
  static std::string TabText(TTabControl* T) {
    std::string S;
    for (int32_t I = 0; I < T->Tabs().Count(); ++I)
      S += std::string(T->Tabs()[I].View()) + (I == T->TabIndex() ? "*;" : ";");
    return S;
  }
  // A project's help as the project file brings it.
  static void SetProjectHelp(const std::string& Tabs, const std::string& Tree) {
    THelpStore P;
    if (!Tabs.empty()) P.Write(HelpTabsKey, Tabs);
    if (!Tree.empty()) {
      P.Write(HelpTreeKey("Mine"), Tree);
      P.Write("P_Setup", "{\\rtf1 How this project installs.\\par}");
      P.Write(HelpTitleKey("P_Setup"), "Project setup");
    }
    const std::string Bytes = P.Empty() ? std::string() : P.Save();
    SetBufSize(ProjectHelpBuffer, static_cast<int32_t>(Bytes.size()));
    if (!Bytes.empty()) memcpy(ProjectHelpBuffer.Data, Bytes.data(), Bytes.size());
  }
  TFormMain* F = nullptr;
};

TEST_F(LeftHelpPaneTest, TreesShowTheirTopicsAndTheSourceTabsFollowTheProjectHelp) {
  TWatchdog Dog(120000);
  TLeftHelpPane& P = LeftHelpPane;
  ASSERT_NE(P.SourceTabs, nullptr);
  ASSERT_NE(P.BuilderMemo, nullptr);
  // The builder's tabs of mask 1 over its tree; no project help: one source.
  EXPECT_EQ(TabText(P.SourceTabs), "ZUD*;");
  EXPECT_EQ(TabText(F->BuilderHelpTabs), "General*;Pages;");
  EXPECT_TRUE(F->BuilderHelpTabs->Visible());
  EXPECT_FALSE(F->ProjectHelpTabs->Visible());
  TTreeNT* T = F->TreeHelpProc;
  ASSERT_EQ(T->Parent(), P.TreePages->Page(0));
  ASSERT_GT(T->Items()->Count(), 1);
  // A topic chosen in the tree shows over it and is remembered for its tab.
  TTreeNTNode* Pages = T->Items()->GetFirstNode()->Item(0);
  ASSERT_NE(Pages, nullptr);
  T->SetSelected(Pages);
  Pump();
  EXPECT_EQ(P.BuilderMemo->CurrentKey, "C_Pages");
  EXPECT_FALSE(P.BuilderMemo->Title.empty());
  EXPECT_EQ(RememberedHelpTab(25, "General"), "C_Pages");
  // Links of the pane's chapter lead through its tree: steps stop at the
  // ends, a topic of another tab chooses that tab first.
  P.BuilderMemo->FollowLink("*-5");
  EXPECT_EQ(T->Selected(), T->Items()->GetFirstNode());
  EXPECT_EQ(P.BuilderMemo->CurrentKey, "C_Introduction");
  P.BuilderMemo->FollowLink("*1");
  EXPECT_EQ(T->Selected(), Pages);
  P.BuilderMemo->FollowLink("*pages*FOLDERSFILES");
  EXPECT_EQ(TabText(F->BuilderHelpTabs), "General;Pages*;");
  ASSERT_NE(T->Selected(), nullptr);
  EXPECT_EQ(T->Selected()->Text(), Str("Folders and files"));
  EXPECT_EQ(P.BuilderMemo->CurrentKey, "FOLDERSFILES");
  P.BuilderMemo->FollowLink("*General*C_Pages");
  EXPECT_EQ(P.BuilderMemo->CurrentKey, "C_Pages");
  Pages = T->Selected();
  // Another tab and back: the remembered topic is chosen again.
  F->BuilderHelpTabs->SetTabIndex(1);
  F->BuilderHelpTabChange(F->BuilderHelpTabs);
  F->BuilderHelpTabs->SetTabIndex(0);
  F->BuilderHelpTabChange(F->BuilderHelpTabs);
  ASSERT_NE(T->Selected(), nullptr);
  EXPECT_EQ(T->Selected()->Text(), Pages->Text());

  // A project read with help of its own: the "Project" source appears and
  // is shown in both notebooks.
  SetProjectHelp("Mine", "1;0;1;Setup;P_Setup\r\n");
  F->AfterProjectLoaded();
  Pump();
  EXPECT_EQ(TabText(P.SourceTabs), "ZUD;Project*;");
  EXPECT_EQ(P.TreePages->ActivePage(), Str("Project"));
  EXPECT_EQ(P.HelpPages->ActivePage(), Str("Project"));
  EXPECT_EQ(TabText(F->ProjectHelpTabs), "Mine*;");
  ASSERT_EQ(F->Tree_HelpProc_Project->Items()->Count(), 1);
  F->Tree_HelpProc_Project->SetSelected(F->Tree_HelpProc_Project->Items()->GetFirstNode());
  Pump();
  EXPECT_EQ(P.ProjectMemo->CurrentKey, "P_Setup");
  EXPECT_EQ(P.ProjectMemo->Title, "Project setup");
  // The user switches the source by its tab.
  P.SourceTabs->SetFocus();
  Click(P.SourceTabs, P.SourceTabs->TabRect(0).left + 4, 4);
  Pump();
  EXPECT_EQ(P.TreePages->ActivePage(), Str("ZUD"));
  EXPECT_EQ(P.HelpPages->ActivePage(), Str("ZUD"));
  F->PnlLeftHelp->SetVisible(true);
  Pump();
  Screenshot(F, "help_left_pane");
  // The chapter's height over the trees is kept with the panel sizes.
  auto* Over = dynamic_cast<TControl*>(F->FindComponent(Str("Pnl_LeftHelp_Help")));
  ASSERT_NE(Over, nullptr);
  Over->SetHeight(180);
  Pump();
  EXPECT_EQ(GetPanelSizeSetting(42, 0), 180);
  Over->SetHeight(250);
  Pump();
  EXPECT_EQ(GetPanelSizeSetting(42, 0), 250);

  // A project without help (New reads none): back to the builder's source,
  // the project memo blank.
  SetProjectHelp("", "");
  F->AfterProjectLoaded();
  Pump();
  EXPECT_EQ(TabText(P.SourceTabs), "ZUD*;");
  EXPECT_EQ(F->Tree_HelpProc_Project->Items()->Count(), 0);
  EXPECT_EQ(P.ProjectMemo->CurrentKey, "");
  EXPECT_EQ(P.ProjectMemo->Text()->Text(), Str());
  // "Create Project Tab" forces both sources and shows the project's.
  CreateProjectHelpTab();
  EXPECT_EQ(TabText(P.SourceTabs), "ZUD;Project*;");
  EXPECT_EQ(P.HelpPages->ActivePage(), Str("Project"));
  CreateProjectHelpTab();
  EXPECT_EQ(TabText(P.SourceTabs), "ZUD;Project*;");
}

// The settings grids' help rows are help panels: shown in the page panels
// mode at its height, hidden otherwise; their size buttons resize every
// help panel and rebuild the grid on a later turn, the cell staying alive.
TEST_F(LeftHelpPaneTest, SettingsGridHelpRowsFollowTheModeAndTheirSizeButtons) {
  TWatchdog Dog(120000);
  auto HelpCellOf = [](TDrawGrid* In) -> THlpHeader_Memo* {
    for (int32_t I = 0; In && I < In->ControlCount(); ++I)
      if (auto* M = dynamic_cast<THlpHeader_Memo*>(In->Controls(I)))
        if (M->Visible()) return M;
    return nullptr;
  };
  // The first page's grid made its help cell at start-up, before the help
  // was bound; it reads the builder's help all the same once the page
  // panels mode builds its grid again.
  SetHelpHeights(true, 100);
  SetHelpHeights(false, 200);
  SetShowHlpPanelsSetting(1);
  ApplyChangedPreferences();
  Pump();
  THlpHeader_Memo* First = HelpCellOf(F->Grid_BasicsLng);
  ASSERT_NE(First, nullptr);
  EXPECT_EQ(First->CurrentKey, "PRODUCTINFO");
  EXPECT_EQ(First->ChapterName, "Productinfo");
  EXPECT_GT(First->Text()->Text().Length(), 0);
  SetShowHlpPanelsSetting(0);
  ApplyChangedPreferences();
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Main;Installer options")));
  Pump();
  TDrawGrid* G = F->Grid_Basics;
  auto HelpCell = [&] { return HelpCellOf(G); };
  EXPECT_EQ(HelpCell(), nullptr) << "no help rows without the page panels";
  const int32_t RowsWithout = G->RowCount();
  F->MIHelp_headers_Page->Click();
  Pump();
  EXPECT_EQ(G->RowCount(), RowsWithout + 1);
  THlpHeader_Memo* M = HelpCell();
  ASSERT_NE(M, nullptr);
  EXPECT_EQ(M->CurrentKey, "INSTPROFILE");
  EXPECT_EQ(M->ChapterName, "Instprofile");
  EXPECT_GT(M->Text()->Text().Length(), 0);
  EXPECT_EQ(G->RowHeights(0), ScaleByScreenFactor(100));
  // The strip's larger-height button, clicked by the mouse.
  TWeak<THlpHeader_Memo> Alive(M);
  const RECT R = M->StripButtonRect(THelpButton::Max);
  ASSERT_GT(R.bottom, R.top);
  Click(M->Strip(), (R.left + R.right) / 2, (R.top + R.bottom) / 2);
  EXPECT_TRUE(Alive.Get()) << "the cell outlives its own click";
  WaitFor([&] { return G->RowHeights(0) == ScaleByScreenFactor(200); });
  EXPECT_EQ(G->RowHeights(0), ScaleByScreenFactor(200));
  EXPECT_EQ(HelpCell(), M) << "rebuilt around the same cell";
  for (THlpHeader_Memo* Page : PageHelpMemos) EXPECT_EQ(Page->Height(), 200);
  // Smallest first over largest when the limits cross.
  SetHelpHeights(true, 300);
  SetShowHlpPanelsSetting(0);
  ApplyChangedPreferences();
  SetShowHlpPanelsSetting(1);
  ApplyChangedPreferences();
  Pump();
  EXPECT_EQ(G->RowHeights(0), ScaleByScreenFactor(200));
  for (THlpHeader_Memo* Page : PageHelpMemos) EXPECT_EQ(Page->Height(), 200);
  // A chapter changed in the store shows when the grid is built again.
  HelpStores.Builder.Write("INSTPROFILE", "{\\rtf1 Changed words.\\par}");
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;Files;Files")));
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Main;Installer options")));
  Pump();
  ASSERT_NE(HelpCell(), nullptr);
  EXPECT_NE(HelpCell()->Text()->Text().View().find("Changed words."), std::string_view::npos);
  SetHelpHeights(true, 86);
  SetHelpHeights(false, 344);
  SetShowHlpPanelsSetting(0);
  ApplyChangedPreferences();
}

// A link in a settings grid's help cell that shows another page of the
// grid: the new table lets the cell go, after the click, never under it.
TEST_F(LeftHelpPaneTest, AGridHelpLinkToAnotherPageLetsItsCellGoOnlyAfterTheClick) {
  TWatchdog Dog(120000);
  SetShowHlpPanelsSetting(1);
  ApplyChangedPreferences();
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Main;Uninstaller options")));
  const int32_t Other = F->CurrentNodeNavigationId();
  ASSERT_GT(Other, 0);
  HelpStores.Builder.Write("INSTPROFILE", "{\\rtf1 See the libraries\\v  \\'a7" +
                                              std::to_string(Other) + " \\v0  now.\\par}");
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Main;Installer options")));
  Pump();
  THlpHeader_Memo* Cell = nullptr;
  for (int32_t I = 0; I < F->Grid_Basics->ControlCount(); ++I)
    if (auto* M = dynamic_cast<THlpHeader_Memo*>(F->Grid_Basics->Controls(I)))
      if (M->Visible() && M->CurrentKey == "INSTPROFILE") Cell = M;
  ASSERT_NE(Cell, nullptr);
  TWeak<THlpHeader_Memo> Alive(Cell);
  const HWND H = Cell->Text()->Handle();
  FINDTEXTA Find{{0, -1}, "libraries"};
  const auto Char = static_cast<int32_t>(SendMessageA(H, EM_FINDTEXT, FR_DOWN, LPARAM(&Find)));
  ASSERT_GE(Char, 0);
  EXPECT_EQ(Cell->LinkAtChar(Char), std::to_string(Other));
  POINTL P{};
  SendMessageA(H, EM_POSFROMCHAR, WPARAM(&P), Char);
  Click(Cell->Text(), P.x + 2, P.y + 4);
  EXPECT_EQ(F->CurrentNodeNavigationId(), Other);
  Pump();
  WaitFor([&] { return !Alive.Get(); });
  EXPECT_FALSE(Alive.Get()) << "freed once the click was over";
  SetShowHlpPanelsSetting(0);
  ApplyChangedPreferences();
}

// F1 on the main window is the form's help event: handled (the system does
// not pass it on) and nothing opens.
TEST_F(LeftHelpPaneTest, HelpRequestsOnTheMainWindowAreHandledQuietly) {
  TWatchdog Dog(60000);
  Pump();
  TWinControl* Target = F->TreeMainMenu;
  ASSERT_NE(Target, nullptr);
  Target->HelpContext = 103;
  HELPINFO Info{};
  Info.cbSize = sizeof Info;
  Info.iContextType = HELPINFO_WINDOW;
  Info.hItemHandle = Target->Handle();
  const LRESULT Handled = SendMessageA(F->Handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&Info));
  EXPECT_EQ(Handled, TRUE);
  Target->SetFocus();
  Pump();
  Key(VK_F1, 0, Target);
  Pump();
  EXPECT_EQ(Form_HelpFind, nullptr);
  EXPECT_EQ(FormHelpFloat2, nullptr);
  EXPECT_EQ(FormHelpFloat, nullptr);
  EXPECT_TRUE(F->FormHelp(0));
}

TEST_F(LeftHelpPaneTest, EditedProjectHelpIsSavedAndKeptWithinWhatAProjectFileHolds) {
  TWatchdog Dog(120000);
  // Help authoring, as its preference gives it; the project's help as a
  // read project brings it.
  F->ApplyProgrammerMode(0x4100);
  SetProjectHelp("Mine", "1;0;1;Setup;P_Setup\r\n");
  ProjectHelpReplaced();
  THlpHeader_Memo* M = LeftHelpPane.ProjectMemo;
  ASSERT_NE(M, nullptr);
  M->ShowTopic("P_Setup");
  Pump();
  ASSERT_NE(M->Text()->PopupMenu(), nullptr);
  // A command of the text's popup menu, chosen as a right click offers it.
  // Then: what the command is expected to ask, after the menu.
  auto Choose = [&](const char* Caption, TScriptService& Service,
                    const std::function<void()>& Then = {}) {
    Service.ExpectPopup([Caption](TPopupMenu& Menu) {
      TMenuItem* I = MenuItemOf(Menu.Items(), Caption);
      EXPECT_NE(I, nullptr) << Caption;
      return I ? static_cast<int32_t>(I->Command()) : 0;
    });
    if (Then) Then();
    SendMessageA(M->Text()->Handle(), WM_CONTEXTMENU, WPARAM(M->Text()->Handle()),
                 MAKELPARAM(0xFFFF, 0xFFFF));
    Pump();
  };
  auto Type = [&](const std::string& Text) {
    SendMessageA(M->Text()->Handle(), EM_SETSEL, 0, -1);
    SendMessageA(M->Text()->Handle(), EM_REPLACESEL, TRUE, LPARAM(Text.c_str()));
  };
  {
    TScriptService Service;
    Choose("Edit mode", Service);
    ASSERT_FALSE(M->Text()->ReadOnly());
    Type("Edited by the author.");
    Choose("Save Compressed", Service);
  }
  EXPECT_TRUE(F->ProjectModified);
  // File > Save writes the help as it was edited.
  char Full[MAX_PATH] = {};
  GetFullPathNameA(ZUD_BINARY_DIR "/ui/main/help_edit.zud", MAX_PATH, Full, nullptr);
  const std::string Path = Full;
  F->SetProjectPath(Str(Path.c_str()));
  F->Save1->Click();
  EXPECT_FALSE(F->ProjectModified);
  auto SavedChapter = [&] {
    TMemBufInfo File, Help;
    InitByteBuf(File);
    InitByteBuf(Help);
    std::string Chapter;
    if (ReadFileToBuf(Str(Path.c_str()), File, fmReadShared) &&
        GetContainerEntry(File.Data, File.Size, Str("PRJHELP"), true, Help)) {
      THelpStore Saved;
      if (Saved.Load(std::string_view(reinterpret_cast<const char*>(Help.Data),
                                      size_t(Help.Size))) == THelpStoreResult::Ok)
        Chapter = Saved.Read("P_Setup");
    }
    ClearBuf(File);
    ClearBuf(Help);
    return Chapter;
  };
  EXPECT_NE(SavedChapter().find("Edited by the author."), std::string::npos);

  // A chapter that would take the project's help past what a project file
  // holds (here a lowered bound) is not stored, the user is told, and the
  // text stays in the editor.
  const int32_t Saved = ProjectInflateLimit;
  ProjectInflateLimit = int32_t(HelpStores.Project.SavedSize()) + 200;
  const std::string Stored = HelpStores.Project.Read("P_Setup");
  {
    TScriptService Service;
    Type(std::string(2000, 'x'));
    auto Refused = [&] {
      Service.ExpectMessageDialog("Project help", [](const Str& Text, const std::vector<Str>&) {
        EXPECT_EQ(Text.View().rfind("The chapter was not stored: the project help would take ", 0),
                  0u)
            << Text.View();
        return int32_t(mrOk);
      });
    };
    Choose("Save Compressed", Service, Refused);
    Choose("Edit mode", Service, Refused);
  }
  ProjectInflateLimit = Saved;
  EXPECT_EQ(HelpStores.Project.Read("P_Setup"), Stored);
  EXPECT_FALSE(M->Text()->ReadOnly()) << "still in edit mode";
  EXPECT_FALSE(F->ProjectModified);
  DeleteFileA(Path.c_str());
}

} // namespace
