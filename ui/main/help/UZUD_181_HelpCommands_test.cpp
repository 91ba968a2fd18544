#include "ui/main/help/UZUD_181_HelpCommands.h"

#include "cabinet/CabUt.h"

#include <gtest/gtest.h>

#include "ui/main/help/UZUD_181_HeaderHelpFind.h"
#include "ui/main/help/UZUD_181_HeaderHelpWindow.h"
#include "ui/main/help/UZUD_181_HelpPanels.h"
#include "ui/main/help/UZUD_181_HelpStores.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_WaitBox.h"
#include "ui/main/form/UZUD_181_Startup.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/panels/UZUD_181_ItemDialog.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

class HelpCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    F = OpenMainForm();
    // The help the build packed beside the builder.
    BindCabinetEngine();
    char Full[MAX_PATH] = {};
    GetFullPathNameA(ZUD_BINARY_DIR "/bin", MAX_PATH, Full, nullptr);
    LoadHelpStores(Str(Full));
  }
  void TearDown() override {
    CloseMainForm(F);
    HelpStores = THelpStores{};
  }
  TFormMain* F = nullptr;
};

TEST_F(HelpCommandsTest, PageHelpModesFromTheMenuAndTheToolbarToggle) {
  TWatchdog Dog(120000);
  ASSERT_NE(F->MIHelp_headers_Float, nullptr);
  F->MIHelp_headers_Float->Click();
  Pump();
  EXPECT_EQ(GetShowHlpPanelsSetting(), 2);
  ASSERT_NE(FormHelpFloat, nullptr);
  // "None" closes the window without turning the mode back to pages.
  F->MIHelp_headers_None->Click();
  Pump();
  EXPECT_EQ(FormHelpFloat, nullptr);
  EXPECT_EQ(GetShowHlpPanelsSetting(), 0);
  // The toggle returns to the mode "None" left, and back.
  F->TBHelpHeaderClick(nullptr);
  EXPECT_EQ(GetShowHlpPanelsSetting(), 2);
  EXPECT_NE(FormHelpFloat, nullptr);
  F->TBHelpHeaderClick(nullptr);
  EXPECT_EQ(GetShowHlpPanelsSetting(), 0);
  F->MIHelp_headers_Page->Click();
  Pump();
  EXPECT_EQ(GetShowHlpPanelsSetting(), 1);
  EXPECT_EQ(FormHelpFloat, nullptr);
}

TEST_F(HelpCommandsTest, ContentsAndIntroductionShowThePackedHelp) {
  TWatchdog Dog(120000);
  ASSERT_FALSE(HelpStores.Builder.Read("C_Introduction").empty());
  F->MIHelpContents->Click();
  Pump();
  ASSERT_NE(Form_HelpFind, nullptr);
  EXPECT_STREQ(Form_HelpFind->PageName(), "Arguments");
  EXPECT_GT(Form_HelpFind->Tree_Arguments->Items()->Count(), 0);
  EXPECT_GT(Form_HelpFind->LB_Chapters->Items().Count(), 21);
  F->Introduction2->Click();
  Pump();
  ASSERT_NE(FormHelpFloat2, nullptr);
  EXPECT_EQ(FormHelpFloat2->Memo->Title, "Welcome");
  EXPECT_EQ(FormHelpFloat2->Memo->NextLink, "C_Pages");
  // The introduction's link leads on inside its window.
  FormHelpFloat2->Memo->FollowLink("C_Pages");
  EXPECT_EQ(FormHelpFloat2->Memo->CurrentKey, "C_Pages");
  Pump();
  Screenshot(FormHelpFloat2, "help_window_packed");
  // The packed tabs: mask 1 (the builder's help tree) and the tab memory.
  TTabControl Tabs(nullptr);
  FillHelpTabs(HelpStores.Builder, &Tabs, 1);
  ASSERT_EQ(Tabs.Tabs().Count(), 2);
  EXPECT_EQ(Tabs.Tabs()[1], Str("Pages"));
  RememberHelpTab(27, "Pages", "VARCAB");
  EXPECT_EQ(RememberedHelpTab(27, "Pages"), "VARCAB");
  EXPECT_EQ(RememberedHelpTab(26, "Pages"), "");
}

// Help > Search paths shows the project's search-path list in its dialog
// and gives the list back to its page afterwards.
TEST_F(HelpCommandsTest, SearchPathsShowsTheSearchPathListInItsDialog) {
  TWatchdog Dog(120000);
  ASSERT_NE(F->Searchpaths1, nullptr);
  EXPECT_EQ(F->Searchpaths1->Parent(), F->Help1);
  TWinControl* Home = F->Pnl_InputPaths->Parent();
  ASSERT_NE(Home, nullptr);
  std::string Message;
  bool Inside = false;
  TIdleScript Script({[&] {
    TFormNewEditItem* D = ItemDialogAt(0);
    if (!D || !D->Visible()) return false;
    Message = std::string(D->MessageText.View());
    Inside = F->Pnl_InputPaths->Parent() == D->GridNewEditItem && F->Pnl_InputPaths->Visible();
    Screenshot(D, "search-paths-dialog");
    D->BtnOk->Click();
    return true;
  }});
  F->Searchpaths1->Click();
  Pump();
  EXPECT_NE(Message.find("the full path of partially defined paths."), std::string::npos)
      << Message;
  EXPECT_TRUE(Inside) << "the dialog shows the search-path list";
  EXPECT_EQ(F->Pnl_InputPaths->Parent(), Home);
}

TEST_F(HelpCommandsTest, PagePanelsShowTheirTopicAndMirrorIntoTheFloatingWindow) {
  TWatchdog Dog(120000);
  ASSERT_EQ(PageHelpMemos.size(), 21u);
  for (THlpHeader_Memo* M : PageHelpMemos) EXPECT_FALSE(M->Visible()); // mode 0 at first
  F->MIHelp_headers_Page->Click();
  Pump();
  for (THlpHeader_Memo* M : PageHelpMemos) EXPECT_TRUE(M->Visible());
  SharedHelpHistory = THelpHistory{};
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;Files;Files")));
  Pump();
  THlpHeader_Memo* Page = HelpMemoHost.PageMemo ? HelpMemoHost.PageMemo() : nullptr;
  ASSERT_NE(Page, nullptr);
  EXPECT_EQ(Page->CurrentKey, "ITEMS_FILES");
  EXPECT_EQ(Page->Title, "Files to install");
  ASSERT_FALSE(SharedHelpHistory.Entries.empty());
  EXPECT_EQ(SharedHelpHistory.Entries.back(), "ITEMS_FILES\x0F");
  Pump();
  Screenshot(F, "help_page_panel");
  // Floating: the page panels hide, the window shows the page's chapter,
  // and the next page's chapter follows into it.
  F->MIHelp_headers_Float->Click();
  Pump();
  ASSERT_NE(FormHelpFloat, nullptr);
  EXPECT_FALSE(Page->Visible());
  EXPECT_EQ(FormHelpFloat->Memo->CurrentKey, "ITEMS_FILES");
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;System changes;Links")));
  Pump();
  EXPECT_EQ(FormHelpFloat->Memo->CurrentKey, "ITEMS_LINKS");
  Screenshot(FormHelpFloat, "help_window_floating");
  F->MIHelp_headers_None->Click();
  Pump();
}

// The caption a grid gives its help cells: a memo following the shared
// history shows the history's current topic, except while a grid swapping
// its table holds the history's lock; a memo with its own history and the
// help header image take what they are given.
TEST_F(HelpCommandsTest, CellTopicsAndTheSharedHistorysLock) {
  TWatchdog Dog(120000);
  ASSERT_TRUE(ControlServices.GridHelpHistoryLock) << "the builder binds the history's lock";
  F->MIHelp_headers_Page->Click();
  Pump();
  SharedHelpHistory = THelpHistory{};
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;Files;Files")));
  Pump();
  THlpHeader_Memo* Page = HelpMemoHost.PageMemo ? HelpMemoHost.PageMemo() : nullptr;
  ASSERT_NE(Page, nullptr);
  ASSERT_TRUE(Page->FollowsSharedHistory());
  ASSERT_EQ(Page->CurrentKey, "ITEMS_FILES");
  const size_t Entries = SharedHelpHistory.Entries.size();
  struct TCase {
    const char* What;
    int32_t Locks;
    const char* Given;
    const char* Shown;
  };
  for (const TCase& C :
       {TCase{"unlocked: the history's topic", 0, "ITEMS_LINKS", "ITEMS_FILES"},
        TCase{"locked: the cell's topic", 1, "ITEMS_LINKS", "ITEMS_LINKS"},
        TCase{"locked twice, lowered once: still the cell's", 2, "ITEMS_REGS", "ITEMS_REGS"},
        TCase{"unlocked again: the history's", 0, "ITEMS_INIS", "ITEMS_FILES"}}) {
    for (int32_t I = 0; I < C.Locks; ++I) ControlServices.GridHelpHistoryLock(true);
    if (C.Locks == 2) ControlServices.GridHelpHistoryLock(false);
    SetControlCaption(Page, Str(C.Given));
    EXPECT_EQ(Page->CurrentKey, C.Shown) << C.What;
    while (SharedHelpHistory.LockCount > 0) ControlServices.GridHelpHistoryLock(false);
  }
  EXPECT_EQ(SharedHelpHistory.Entries.size(), Entries) << "a cell's topic never enters the history";
  // A cell memo keeps a history of its own and starts it with the topic.
  auto* Cell = static_cast<THlpHeader_Memo*>(CreateHelpGridCell(F));
  Cell->SetParent(F);
  ASSERT_FALSE(Cell->FollowsSharedHistory());
  SetControlCaption(Cell, Str("ITEMS_LINKS"));
  EXPECT_EQ(Cell->CurrentKey, "ITEMS_LINKS");
  EXPECT_EQ(Cell->History().Entries.size(), 1u);
  // The image takes a picture's name; an empty text leaves it.
  SetControlCaption(Cell->Image(), Str("Logo"));
  EXPECT_EQ(Cell->Image()->ImageName(), "Logo");
  SetControlCaption(Cell->Image(), Str());
  EXPECT_EQ(Cell->Image()->ImageName(), "Logo");
  delete Cell;
  F->MIHelp_headers_None->Click();
  Pump();
}

// The page the notebook shows.
std::string ShownPage(TFormMain* F) {
  return std::string(F->NBPages->ActivePage().View());
}

TEST_F(HelpCommandsTest, GoToItemsShowTheirListsAndTheAliasesSwitchTheHelpModes) {
  TWatchdog Dog(120000);
  const struct {
    const char* Caption;
    const char* Page;
  } GoTo[] = {
      {"List of files", "Items_FILES"},
      {"List of temporary files", "Items_FILESTEMP"},
      {"List of links", "Items_LINKS"},
      {"List of registry entries", "Items_REG"},
      {"List of executions", "Items_EXEC"},
      {"List of Inis", "Items_INI"},
      {"Ini files", "Items_INI"},
      {"Special system changes", "SpecialSystemChanges"},
      {"General use variables", "VARS_General"},
      {"Conditional variables (multiple mode)", "VARS_Conditional"},
      {"Conditional variables (single mode)", "VARS_Conditional"},
      {"Expression variables", "VARS_Expression"},
      {"Files reading variables", "VARS_Files"},
      {"Ini files reading variables", "VARS_IniEntries"},
      {"Registry reading variables", "VARS_Registry"},
      {"URL reading variables", "VARS_URL"},
      {"CAB extracted files reading variables", "VARS_CABVAR"},
      {"File resource reading variables", "VARS_Resources"},
  };
  for (const auto& G : GoTo) {
    SCOPED_TRACE(G.Caption);
    ASSERT_TRUE(F->NavigateToPath(Str("Global;Main")));
    TMenuItem* I = MenuItemOf(F->View1, G.Caption);
    ASSERT_NE(I, nullptr);
    I->Click();
    Pump();
    EXPECT_EQ(ShownPage(F), G.Page);
  }
  // The lists' keys reach their pages from anywhere.
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Main")));
  F->TreeMainMenu->SetFocus();
  Key('R', TShiftState(ssCtrl | ssShift));
  EXPECT_EQ(ShownPage(F), "Items_REG");
  // The help-mode aliases and their check marks; Ctrl+H is the pages' key.
  const struct {
    TMenuItem* TFormMain::*Item;
    int32_t Mode;
  } Modes[] = {{&TFormMain::FloatingHelpHeader1, 2},
               {&TFormMain::NoHelpHeaders1, 0},
               {&TFormMain::MIHelp_headers, 1},
               {&TFormMain::MIHelp_Noheaders, 0},
               {&TFormMain::MIHelp_Floatheaders, 2},
               {&TFormMain::HelpHeader1, 1}};
  for (const auto& M : Modes) {
    ASSERT_NE(F->*M.Item, nullptr);
    (F->*M.Item)->Click();
    Pump();
    EXPECT_EQ(GetShowHlpPanelsSetting(), M.Mode) << (F->*M.Item)->Caption().c_str();
    EXPECT_EQ(F->MIHelp_headers->Checked(), M.Mode == 1);
    EXPECT_EQ(F->MIHelp_Noheaders->Checked(), M.Mode == 0);
    EXPECT_EQ(F->MIHelp_Floatheaders->Checked(), M.Mode == 2);
  }
  F->NoHelpHeaders1->Click();
  F->TreeMainMenu->SetFocus();
  Key('H', ssCtrl);
  EXPECT_EQ(GetShowHlpPanelsSetting(), 1);
  // The tool bar's button toggles with the mode it remembers.
  F->NoHelpHeaders1->Click();
  Pump();
  F->TBHelpHeader->Click();
  Pump();
  EXPECT_EQ(GetShowHlpPanelsSetting(), 1);
  F->TBHelpHeader->Click();
  Pump();
  EXPECT_EQ(GetShowHlpPanelsSetting(), 0);
  EXPECT_EQ(F->TBHelpHeader->Parent(), F->ToolBarMain);
  EXPECT_GT(F->TBHelpHeader->Left(), F->TBTestUninstaller->Left()) << "after the test buttons";
  // "MainMenu" gives the keyboard to the shortcut bar.
  F->TreeMainMenu->SetFocus();
  F->MainMenu2->Click();
  EXPECT_EQ(GetFocus(), F->OutlookMenu->Handle());
}

TEST_F(HelpCommandsTest, TheProceduresPanelFollowsItsTogglesAtOnce) {
  TWatchdog Dog(120000);
  ASSERT_FALSE(F->PnlLeftHelp->Visible());
  ASSERT_NE(F->TB_ShowHelpProcedures, nullptr);
  EXPECT_FALSE(F->TB_ShowHelpProcedures->Down());
  const int32_t PagesLeft = F->PnlPages->Left();
  F->MIHelp_ProceduresPanel->Click();
  Pump();
  EXPECT_TRUE(GetShowPrcPanelsSetting());
  EXPECT_TRUE(F->PnlLeftHelp->Visible());
  EXPECT_TRUE(F->TB_ShowHelpProcedures->Down());
  EXPECT_TRUE(F->MIHelp_ProceduresPanel->Checked());
  ASSERT_NE(F->SplitterLeftHelp, nullptr);
  EXPECT_GT(F->PnlPages->Left(), PagesLeft) << "the pages make room";
  Screenshot(F, "procedures_panel_shown");
  // The button, pressed up again, hides it; Ctrl+P shows it again.
  Click(F->TB_ShowHelpProcedures, 5, 5);
  Pump();
  EXPECT_FALSE(GetShowPrcPanelsSetting());
  EXPECT_FALSE(F->PnlLeftHelp->Visible());
  EXPECT_EQ(F->SplitterLeftHelp, nullptr);
  EXPECT_EQ(F->PnlPages->Left(), PagesLeft);
  F->TreeMainMenu->SetFocus();
  Key('P', ssCtrl);
  EXPECT_TRUE(F->PnlLeftHelp->Visible());
  EXPECT_TRUE(F->TB_ShowHelpProcedures->Down());
  F->ProcHelp1->Click();
  EXPECT_FALSE(F->PnlLeftHelp->Visible());
}

TEST_F(HelpCommandsTest, TreePopupKeysAndTheWaitBoxKeys) {
  TWatchdog Dog(120000);
  // The main tree's popup expands and collapses the tree it was opened on.
  TTreeNT* T = F->TreeMainMenu;
  ASSERT_EQ(T->PopupMenu(), F->PUTreeMain);
  auto Expanded = [T] {
    int32_t N = 0;
    for (TTreeNTNode* Node = T->Items()->GetFirstNode(); Node; Node = Node->GetNext())
      N += Node->Expanded() && Node->GetFirstChild() ? 1 : 0;
    return N;
  };
  {
    TScriptService S;
    S.ExpectPopupChoice("Collapse all");
    RightClick(T, 20, 20);
  }
  EXPECT_EQ(Expanded(), 0);
  {
    TScriptService S;
    S.ExpectPopupChoice("Expand all");
    RightClick(T, 20, 20);
  }
  // The tree keeps one branch open: the popup's branch is unfolded.
  EXPECT_GT(Expanded(), 0);
  // Esc on the main window presses the open wait box's Cancel.
  int32_t Status = 0;
  {
    TWaitBoxScope Box(Status);
    WaitBoxStartOverMain(F->Handle(), Box, false);
    ASSERT_NE(WaitBoxCurrent(), nullptr);
    F->TreeMainMenu->SetFocus();
    Key(VK_ESCAPE, 0, F->TreeMainMenu);
    EXPECT_EQ(Status, 21) << "cancelled";
  }
}

// The builder as OpenMainForm starts it, keeping the settings already
// written.
TFormMain* StartKeepingSettings() {
  WritePrefBool(Str("Info"), Str("ShowIntro"), false);
  TBuilderStart Start;
  Start.DataFolder = Str(ZUD_BINARY_DIR "/bin");
  TFormMain* F = StartBuilder(Start);
  Pump();
  return F;
}

TEST_F(HelpCommandsTest, TheLeftPanelsKeepTheirSizesAndEveryStoredSizeComesBack) {
  TWatchdog Dog(120000);
  F->PnlLeft->SetWidth(300);
  F->OutlookMenu->SetHeight(210);
  F->MIHelp_ProceduresPanel->Click();
  Pump();
  F->PnlLeftHelp->SetWidth(150);
  Pump();
  EXPECT_EQ(GetPanelSizeSetting(1, 0), 300);
  EXPECT_EQ(GetPanelSizeSetting(0, 0), 210);
  EXPECT_EQ(GetPanelSizeSetting(41, 0), 150);
  // Panels stored by their own handlers, and one written meanwhile.
  SetPanelSizeSetting(2, 260);                       // Pnl_TreesFiles
  SetPanelSizeSetting(27, 180);                      // Pnl_Properties_VARS_Conditional
  StopBuilder();
  F = StartKeepingSettings();
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(F->PnlLeft->Width(), 300);
  EXPECT_EQ(F->OutlookMenu->Height(), 210);
  EXPECT_EQ(F->PnlLeftHelp->Width(), 150);
  EXPECT_TRUE(F->PnlLeftHelp->Visible()) << "the procedures panel setting decides";
  auto Panel = [this](const char* Name) { return dynamic_cast<TControl*>(F->FindComponent(Str(Name))); };
  ASSERT_NE(Panel("Pnl_TreesFiles"), nullptr);
  EXPECT_EQ(Panel("Pnl_TreesFiles")->Width(), 260);
  EXPECT_EQ(Panel("Pnl_Properties_VARS_Conditional")->Height(), 180);
  Screenshot(F, "panel_sizes_restored");
}

} // namespace
