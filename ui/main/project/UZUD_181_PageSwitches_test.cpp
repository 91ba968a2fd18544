// The installer page switches on the real main form: the page nodes'
// checks and the project's page list follow each other, the two pages every
// installer shows stay on, and the settings grids show on their pages.
#include <gtest/gtest.h>

#include <string>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/RegUt.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_RowCallbacks.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/main/navigation/UZUD_181_Navigation.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/project/UZUD_181_PageSwitches.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/vcl/VclTest.h"
#include "ui/controls/Outlook.h"
#include "ui/controls/UZUD_181_ConditionTree.h"
#include "ui/controls/UZUD_181_Galleries.h"
#include "ui/controls/UZUD_181_HeaderLists.h"
#include "ui/controls/UZUD_181_ImageFields.h"
#include "ui/controls/UZUD_181_ListBoxes.h"
#include "ui/controls/UZUD_181_PathFields.h"
#include "ui/controls/UZUD_181_RichEditField.h"
#include "ui/panels/UZUD_181_PanelTreeDialogs.h"
#include "ui/vcl/TreeNT.h"
#include <typeinfo>
#include <vector>

using namespace VclTest;
using namespace MainFormTest;

namespace {

// CreateDirectoryA makes the last level alone, so ui\main must already stand under the binary
// directory; a folder left by an earlier run is no error, as SetUp ignores the result.
const std::string Dir = std::string(ZUD_BINARY_DIR) + "\\ui\\main\\pages_test";

// The order matters: SetPages pairs the keys with its On values by index, so {true, false, false,
// true, false} means PAGE_INTR and PAGE_FLDR on. On must hold at least five values.
const char* const Keys[] = {"PAGE_INTR", "PAGE_READ", "PAGE_CUST", "PAGE_FLDR", "PAGE_INST"};

class PageSwitchTest : public ::testing::Test {
public:
  // As a member of the fixture the watchdog lives from before SetUp opens the form until after
  // TearDown has closed it.
  PageSwitchTest() : Dog(120000) {}

protected:
  void SetUp() override {
    InitTests();
    CreateDirectoryA(Dir.c_str(), nullptr);
    F = OpenMainForm();
  }
  void TearDown() override {
    CloseMainForm(F);
    ResetImportExportHost();
    // The commands a test supplies capture its locals by reference, so none may stay set for the
    // next test.
    ResetSearchPathCommands();
  }
  // The pages table holds Keys, each switched as On says; the page list
  // names the pages switched on.
  void SetPages(const std::vector<bool>& On) {
    TMFldStream& T = *Info_Pages.Stream;
    Str List;
    for (size_t I = 0; I < std::size(Keys); ++I) {
      // The lookup gives a negative row when the key is missing. A row is then added once and
      // found again by later calls, so SetPages can run several times in a test without doubling
      // rows.
      int32_t R = FindRowByFieldName(T, Str("Name"), Str(Keys[I]));
      if (R < 0) {
        R = T.AddRecord(nullptr);
        T.SetStringByName("Name", R, Str(Keys[I]));
      }
      T.SetBoolean(T.FieldIndexByName(Str("OnOff")), R, On[I]);
      // The separator goes before a key and is left out while the list is empty: pages 0 and 3
      // give "PAGE_INTR;PAGE_FLDR", and no page at all gives an empty text.
      if (On[I]) List += Str(List.Empty() ? "" : ";") + Str(Keys[I]);
    }
    // The table and the list are two stores of the same switches and are written one after the
    // other here. A test that needs the tree's ticks to match calls SyncPageChecks afterwards.
    WriteInfoTextNeutral(Str("GLOBAL"), Str("Pages"), List);
  }
  bool PageOn(const char* Key) {
    TMFldStream& T = *Info_Pages.Stream;
    const int32_t R = FindRowByFieldName(T, Str("Name"), Str(Key));
    // A page without a row counts as off; the test of R comes first so that row -1 is never read.
    return R >= 0 && T.GetBoolean(T.FieldIndexByName(Str("OnOff")), R);
  }
  bool Listed(const char* Key) {
    // Semicolons at both ends let the first and last keys match like the others:
    // "PAGE_INTR;PAGE_FLDR" becomes ";PAGE_INTR;PAGE_FLDR;", in which ";PAGE_FLDR;" is found. A
    // longer key that merely contains the one asked for does not match.
    const std::string L = ";" + std::string(ReadInfoGlobalText(Str("Pages")).View()) + ";";
    return L.find(std::string(";") + Key + ";") != std::string::npos;
  }
  // The page node of Key in the installer form tree is ticked.
  bool Ticked(const char* Key) {
    // A null table skips the loop and ends in the failure below, the same as a key no node
    // carries. A tick is the absence of the nmUnchecked bit, not a bit of its own.
    TMFldStream* T = GetTreeTable(TTreeRef(1));
    for (int32_t R = 0; T && R < T->RowCount(); ++R)
      if (T->GetString(tcExtra, R) == Key) return !(T->GetInteger(tcNodeMode, R) & nmUnchecked);
    // ASSERT macros return without a value and so cannot stand in a bool function. ADD_FAILURE
    // records the missing node, so the false returned cannot let an EXPECT_FALSE on the tick pass
    // unnoticed.
    ADD_FAILURE() << "no node for " << Key;
    return false;
  }
  TWatchdog Dog;
  TFormMain* F = nullptr;
};

TEST_F(PageSwitchTest, AProjectReadWithoutTheComponentsPageStillShowsItOn) {
  ASSERT_NE(Info_Pages.Stream, nullptr);
  // PAGE_CUST and PAGE_INST are off both in the table and in the list when the project is saved,
  // which is the state the load has to correct.
  SetPages({true, false, false, true, false});
  const std::string Path = Dir + "\\nocust.zud";
  ASSERT_TRUE(SaveProject(Str(Path.c_str()), 0));
  // Everything is switched on between saving and loading, so the read-me page found unticked later
  // can come only from the file and not from what was left in memory.
  SetPages({true, true, true, true, true});
  ASSERT_TRUE(F->LoadProjectFile(Str(Path.c_str())));
  // The list must still lack the key; this shows that the tick checked below was forced on and did
  // not come from the list.
  ASSERT_FALSE(Listed("PAGE_CUST")) << "the page list is as the project has it";
  // The two pages every installer shows are on in the table and ticked.
  EXPECT_TRUE(PageOn("PAGE_CUST"));
  EXPECT_TRUE(PageOn("PAGE_INST"));
  EXPECT_TRUE(Ticked("PAGE_CUST"));
  EXPECT_TRUE(Ticked("PAGE_INST"));
  // The others follow the project.
  EXPECT_TRUE(Ticked("PAGE_INTR"));
  EXPECT_FALSE(Ticked("PAGE_READ"));
  EXPECT_TRUE(Ticked("PAGE_FLDR"));
  // New: the default pages, checks following them again.
  SetPages({false, false, false, false, false});
  F->SetModified(false);
  ASSERT_TRUE(F->NewProjectCommand());
  EXPECT_TRUE(Ticked("PAGE_CUST"));
  // The read-me page's default is not fixed here: the tick is compared with the table, whichever
  // way the new project sets it.
  EXPECT_EQ(Ticked("PAGE_READ"), PageOn("PAGE_READ"));
}

TEST_F(PageSwitchTest, ClicksOnPageNodesSwitchTheirPagesButNotTheFixedOnes) {
  // The three cases start from different states: the read-me page on, the target folder off and
  // the components page on. One click should give off, on and still on.
  SetPages({true, true, true, false, true});
  F->SyncPageChecks();
  // The flag is cleared by hand so that finding it true after the loop proves the click on the
  // target folder page set it.
  FolderPageOn = false;
  F->SetModified(false);
  struct {
    const char* Path;
    const char* Key;
    bool OnAfterClick;
  } const Cases[] = {
      {"Forms;Installer form;Pages;XX2. Read me", "PAGE_READ", false},
      {"Forms;Installer form;Pages;XX11. Target folder", "PAGE_FLDR", true},
      {"Forms;Installer form;Pages;XX6. Components selection", "PAGE_CUST", true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Key);
    ASSERT_TRUE(F->NavigateToPath(Str(C.Path)));
    F->TreeMainMenu->SetFocus();
    // The space key works on the node NavigateToPath has just selected and stands for a click on
    // its check box.
    Key(VK_SPACE, 0, F->TreeMainMenu);
    // The tree node, the pages table and the project's page list are three separate stores; a
    // switch that misses one of them fails here.
    EXPECT_EQ(Ticked(C.Key), C.OnAfterClick);
    EXPECT_EQ(PageOn(C.Key), C.OnAfterClick);
    EXPECT_EQ(Listed(C.Key), C.OnAfterClick);
  }
  EXPECT_TRUE(FolderPageOn) << "the target folder page was switched on";
  EXPECT_TRUE(F->ProjectModified);
  // A second click takes the read-me page back; the fixed page stays on
  // however often it is clicked, and a later synchronisation agrees.
  ASSERT_TRUE(F->NavigateToPath(Str("Forms;Installer form;Pages;XX2. Read me")));
  Key(VK_SPACE, 0, F->TreeMainMenu);
  EXPECT_TRUE(Ticked("PAGE_READ"));
  EXPECT_TRUE(Listed("PAGE_READ"));
  ASSERT_TRUE(F->NavigateToPath(Str("Forms;Installer form;Pages;XX6. Components selection")));
  Key(VK_SPACE, 0, F->TreeMainMenu);
  // With the click in the loop this is the third on this page. A plain toggle would go from on to
  // off, on and off again, so the page being on afterwards shows that it is held and not toggled.
  Key(VK_SPACE, 0, F->TreeMainMenu);
  F->SyncPageChecks();
  EXPECT_TRUE(Ticked("PAGE_CUST"));
  EXPECT_TRUE(PageOn("PAGE_CUST"));
  EXPECT_TRUE(Listed("PAGE_CUST"));
  // A node without a page key is not toggled by the filter.
  TMFldStream* T = GetTreeTable(TTreeRef(1));
  for (int32_t R = 0; R < T->RowCount(); ++R) {
    if (T->GetString(tcExtra, R).Empty()) {
      // The filter is called directly for the row, without a tree and without selecting the node;
      // false is its answer for a node that must not be toggled.
      EXPECT_FALSE(NavigationHost.MainTreeClickFilter(nullptr, T, R)) << R;
    }
  }
}

TEST_F(PageSwitchTest, ThePageListTextSetsTheChecksAndTheFolderFlag) {
  SetPages({true, true, true, true, true});
  int32_t Refreshed = 0;
  // The counter replaces the refresh of the pages grid's rows; one new text must cause exactly one
  // refresh.
  NavigationHost.RefreshInstallerPagesRows = [&] { ++Refreshed; };
  F->SetModified(false);
  F->SetInstallerPagesText(Str("PAGE_INTR;PAGE_FLDR"));
  // The text is kept as given, without PAGE_CUST added, although that page's node stays ticked
  // below. List and ticks may therefore differ for the fixed pages.
  EXPECT_EQ(ReadInfoGlobalText(Str("Pages")), "PAGE_INTR;PAGE_FLDR");
  EXPECT_TRUE(FolderPageOn);
  EXPECT_TRUE(F->ProjectModified);
  EXPECT_EQ(Refreshed, 1);
  EXPECT_TRUE(Ticked("PAGE_CUST"));
  F->SetInstallerPagesText(Str("PAGE_INTR"));
  // The flag follows the text in both directions: it was true for the list with PAGE_FLDR and
  // falls as soon as the key is gone.
  EXPECT_FALSE(FolderPageOn);
}

TEST_F(PageSwitchTest, TheSettingsGridsShowOnTheirPages) {
  struct {
    TDrawGrid* Grid;
    const char* Page;
  } const Grids[] = {{F->Grid_Basics, "Basics"},
                     {F->Grid_BasicsLng, "Basics Lng"},
                     {F->Grid_Pages, "WizardPages"}};
  for (const auto& G : Grids) {
    SCOPED_TRACE(G.Page);
    ASSERT_NE(G.Grid, nullptr);
    ASSERT_NE(G.Grid->Parent(), nullptr);
    // On its page, the language grids inside their language tabs.
    TWinControl* Host = G.Grid->Parent();
    // A grid inside a language tab has the tab control as its parent, so the page is one level
    // further up; for the others the parent is the page itself.
    if (dynamic_cast<TTabControl*>(Host)) Host = Host->Parent();
    EXPECT_EQ(F->NBPages->Page(F->NBPages->Pages().IndexOf(G.Page)), Host);
    ASSERT_NE(GridInfoOf(G.Grid), nullptr);
    EXPECT_GT(G.Grid->RowCount(), 1) << "the rows of its model";
    // No cell is ever selected.
    bool Can = true;
    // Can starts true, so the handler itself has to refuse the cell; a handler that did nothing
    // would fail the next check.
    G.Grid->OnSelectCell(G.Grid, 3, 1, Can);
    EXPECT_FALSE(Can);
  }
  EXPECT_TRUE(F->BasicsGridsBuilt);
  // The grid's window is visible only while its notebook page is the active one, so the page has
  // to be opened before the checks that follow.
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Main;Installer options")));
  EXPECT_EQ(F->NBPages->ActivePage(), "Basics");
  EXPECT_TRUE(IsWindowVisible(F->Grid_Basics->Handle()));
  // Its cells' own controls show inside it, none scrolled aside.
  TDrawGrid* G = F->Grid_Basics;
  EXPECT_EQ(G->LeftCol(), 0);
  int32_t Controls = 0;
  for (int32_t I = 0; I < G->ControlCount(); ++I) {
    TControl* C = G->Controls(I);
    if (!C->Visible() || IsGridStandIn(C)) continue;
    ++Controls;
    // One pixel beyond the client area is allowed: in a grid 500 wide a control may end at 501,
    // not at 502.
    EXPECT_LE(C->Left() + C->Width(), G->ClientWidth() + 1) << std::string(C->Name.View());
  }
  EXPECT_GT(Controls, 2);
  EXPECT_TRUE(Screenshot(F, "zud_basics"));
}

TEST_F(PageSwitchTest, SearchPathButtonsFollowTheSelectedRow) {
  TMFldStream& Paths = *Info_Paths.Stream;
  // Edit, remove, up, down (the menu items the same) per path count and
  // selected data row.
  struct {
    int32_t Count, Row;
    bool Edit, Up, Down;
  } const Cases[] = {
      {0, -1, false, false, false}, {0, 0, false, false, false}, {1, 0, true, false, false},
      {3, 0, true, false, true},    {3, 1, true, true, true},    {3, 2, true, true, false},
      {3, -1, false, false, true},
  };
  // The cases fit these bounds: edit and remove need a row of the table, up needs Row > 0 and down
  // needs Row < Count - 1. With three paths and nothing selected down is on, as -1 < 2; with no
  // path it is off, as -1 < -1 fails.
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Count) + "/" + std::to_string(C.Row));
    Paths.Clear();
    for (int32_t I = 0; I < C.Count; ++I) Paths.AddRecord(nullptr);
    // The row is handed over directly, so these cases do not depend on what the grid has selected.
    F->UpdatePathButtons(C.Row);
    EXPECT_EQ(F->TBInputPaths_Edit->Enabled(), C.Edit);
    EXPECT_EQ(F->TBInputPaths_Remove->Enabled(), C.Edit);
    EXPECT_EQ(F->TBPathsUp->Enabled(), C.Up);
    EXPECT_EQ(F->TBPathsDown->Enabled(), C.Down);
    EXPECT_EQ(F->MIInputPaths_Edit->Enabled(), C.Edit);
    EXPECT_EQ(F->MIInputPaths_Remove->Enabled(), C.Edit);
    EXPECT_EQ(F->MIInputPaths_Moveup->Enabled(), C.Up);
    EXPECT_EQ(F->MIInputPaths_Movedown->Enabled(), C.Down);
  }
  // Selecting grid row r is data row r - 1: one path in grid row 1 can
  // move neither way.
  Paths.Clear();
  Paths.AddRecord(nullptr);
  bool Can = true;
  F->Grid_Paths->OnSelectCell(F->Grid_Paths, 0, 1, Can);
  EXPECT_TRUE(F->TBInputPaths_Edit->Enabled());
  EXPECT_FALSE(F->TBPathsUp->Enabled());
  EXPECT_FALSE(F->TBPathsDown->Enabled());
  // The commands run, then the buttons follow the table: an added second
  // path below the selected first one can be reached by down.
  std::vector<std::string> Ran;
  // This command really adds a row because the buttons are worked out from the table's row count
  // after it has run; the others just note that they were called.
  SearchPathCommands.Add = [&] {
    Ran.push_back("add");
    Paths.AddRecord(nullptr);
  };
  SearchPathCommands.Edit = [&] { Ran.push_back("edit"); };
  SearchPathCommands.Move = [&](int32_t D) { Ran.push_back(D < 0 ? "up" : "down"); };
  // Three grid rows are the heading row and two paths. The selection must stand on grid row 1
  // before the click, as that is data row 0: after the add there are two paths, 0 < 1 turns down
  // on, and up stays off.
  F->Grid_Paths->SetRowCount(3);
  F->Grid_Paths->FocusCell(0, 1);
  F->TBInputPaths_Add->OnClick(F->TBInputPaths_Add);
  EXPECT_TRUE(F->TBPathsDown->Enabled());
  EXPECT_FALSE(F->TBPathsUp->Enabled());
  // Toolbar buttons and menu items are mixed on purpose, since both must lead to the same
  // commands. Move gets a negative step from the up button and a positive one from the down item.
  F->MIInputPaths_Edit->OnClick(F->MIInputPaths_Edit);
  F->MIInputPaths_Movedown->OnClick(F->MIInputPaths_Movedown);
  F->TBPathsUp->OnClick(F->TBPathsUp);
  EXPECT_EQ(Ran, (std::vector<std::string>{"add", "edit", "down", "up"}));
  // No command supplied: the click does nothing and breaks nothing.
  ResetSearchPathCommands();
  // Remove was never supplied, even before the reset. The table keeps its two paths, the one added
  // above and the one from the Add command.
  F->TBInputPaths_Remove->OnClick(F->TBInputPaths_Remove);
  EXPECT_EQ(Paths.RowCount(), 2);
}

TEST_F(PageSwitchTest, ItemPanelsKeepTheirSizesAndShareThemWhenLocked) {
  // Sizes are kept only after the start-up has ended, so nothing below would hold without this.
  ASSERT_TRUE(F->StartupDone);
  // FindComponent searches the components the form owns by their Name; TControl is enough here,
  // since the test reads and sets nothing but sizes.
  auto Panel = [&](const char* Name) {
    auto* P = dynamic_cast<TControl*>(F->FindComponent(Str(Name)));
    EXPECT_NE(P, nullptr) << Name;
    return P;
  };
  // Slot is the number under which the panel's size is kept. The trees are checked by width and
  // the group panels by height.
  const struct {
    const char* Name;
    int32_t Slot;
  } Trees[] = {{"Pnl_TreesFiles", 2},
               {"Pnl_TreesTempFiles", 7},
               {"Pnl_TreesLinks", 11},
               {"Pnl_TreesRegs", 15},
               {"Pnl_TreesInis", 19},
               {"Pnl_TreesExecs", 20},
               {"Pnl_TreesSpecialSystemChangesFolders", 39}},
    Groups[] = {{"Pnl_TreeGroupsFiles", 5},
                {"Pnl_TreeGroupsTempFiles", 10},
                {"Pnl_TreeGroupsLinks", 14},
                {"Pnl_TreeGroupsRegs", 18},
                {"Pnl_TreeGroupsExecs", 34}};
  const int32_t LinksGroups = Panel("Pnl_TreeGroupsLinks")->Height();
  WritePrefBool(Str("Grids"), Str("LockItemsPanelsW"), true);
  // The sizes are bound again after each write of the preference in this test, so that the new
  // state of the lock takes effect.
  F->BindPanelSizes();
  Panel("Pnl_TreesFiles")->SetWidth(237);
  for (const auto& T : Trees) {
    EXPECT_EQ(Panel(T.Name)->Width(), 237) << T.Name;
    // The -1 handed in is no possible width, so a slot without a kept size cannot pass for the
    // expected one.
    EXPECT_EQ(GetPanelSizeSetting(T.Slot, -1), 237) << T.Slot;
  }
  EXPECT_EQ(Panel("Pnl_TreeGroupsLinks")->Height(), LinksGroups) << "the heights are another lock";
  // One height set on a single group panel must reach the other group panels and their slots, as
  // the width did with the trees.
  Panel("Pnl_TreeGroupsRegs")->SetHeight(150);
  for (const auto& G : Groups) {
    EXPECT_EQ(Panel(G.Name)->Height(), 150) << G.Name;
    EXPECT_EQ(GetPanelSizeSetting(G.Slot, -1), 150) << G.Slot;
  }
  // This panel has no entry in the table above, so just its height is checked and no slot.
  EXPECT_EQ(Panel("Pnl_TreeGroupsSpecialSystemChanges")->Height(), 150);
  // Unlocked: a panel keeps its own size alone.
  WritePrefBool(Str("Grids"), Str("LockItemsPanelsW"), false);
  F->BindPanelSizes();
  // With the lock off 190 goes to slot 11 alone; the files panel and its slot 2 keep the 237 they
  // got while the lock was on.
  Panel("Pnl_TreesLinks")->SetWidth(190);
  EXPECT_EQ(GetPanelSizeSetting(11, -1), 190);
  EXPECT_EQ(GetPanelSizeSetting(2, -1), 237);
  EXPECT_EQ(Panel("Pnl_TreesFiles")->Width(), 237);
  // Before the start-up's end nothing is kept.
  F->StartupDone = false;
  // The width is changed while the flag is down, so slot 15 must still hold the shared 237 and not
  // 170. The flag is raised again at once so that the rest of the test and the form's closing find
  // it as before.
  Panel("Pnl_TreesRegs")->SetWidth(170);
  F->StartupDone = true;
  EXPECT_EQ(GetPanelSizeSetting(15, -1), 237);
}

TEST_F(PageSwitchTest, ABottomPanelNeverGrowsOverItsPropertiesPanel) {
  // The expected heights fit a limit of the host's height less 80, never below zero: 350 leaves
  // 270, which cuts 300; 400 leaves 320, so 300 stays; 60 would leave -20 and gives 0.
  struct {
    int32_t Child, Host, Expected;
  } const Cases[] = {{300, 350, 270}, {300, 400, 300}, {100, 60, 0}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Host);
    auto* Host = new TPanel(F);
    Host->SetParent(F);
    // The host starts 600 high, room for two children of 300, so that the children are not
    // squeezed before the host is made smaller.
    Host->SetBounds(0, 0, 200, 600);
    auto* Bottom = new TPanel(F);
    Bottom->SetParent(Host);
    Bottom->SetAlign(alBottom);
    Bottom->SetHeight(C.Child);
    auto* Top = new TPanel(F);
    Top->SetParent(Host);
    Top->SetAlign(alTop);
    Top->SetHeight(C.Child);
    int32_t Before = 0;
    Host->SetHeight(C.Host);
    // The handler is called directly with a callback of the test's own, which must have run
    // exactly once per call.
    F->PropertiesPanelResize(Host, [&](TObject*) { ++Before; });
    EXPECT_EQ(Bottom->Height(), C.Expected);
    EXPECT_EQ(Top->Height(), C.Child) << "only bottom panels are limited";
    EXPECT_EQ(Before, 1);
    // The case's panels go before the next case builds its own; Bottom and Top are children of the
    // host.
    FreeComponent(Host);
  }
}

TEST_F(PageSwitchTest, ExecutionsDropOnlyOnTimesOfTheirKind) {
  // Masks of the execution-time nodes: "Before item installation" 0x20,
  // "After install" 0x4, "Installer end" 0x8, the "Installer" group 0xFF.
  const int32_t AfterInstall = 0x4;
  // In these cases 0x20, 0x40 and 0x2000 are item times and 0x4 and 0x8 the other kind. A single
  // time of the wrong kind refuses the whole selection: {0x4, 0x20} fails on 0x8 although 0x4
  // alone is taken there.
  struct {
    int32_t Mask, FGR;
    bool FromGrid;
    std::vector<int32_t> Times;
    bool Accept;
  } const Cases[] = {
      {0x20, 0, true, {AfterInstall}, false}, // an installer time onto an item time
      {0x8, 0, true, {AfterInstall}, true},
      {0xFF, 0, true, {AfterInstall}, false}, // the group node
      {0xFF00, 0, true, {}, false},
      {0, 0, true, {}, false},
      {0x8, 0, true, {AfterInstall, 0x20}, false}, // one item time in the selection
      {0x20, 0, true, {0x40, 0x2000}, true},
      {0x8, 0, false, {AfterInstall}, false}, // not from an item grid
      {0x8, 1, true, {AfterInstall}, false},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(AcceptExecutionDrop(C.Mask, C.FGR, C.FromGrid, C.Times), C.Accept)
        << std::hex << C.Mask << " " << C.Times.size();
  // Below the last node of the tree every drop is taken.
  bool Accept = false;
  // An item time is dragged, so the answer below comes from the place of the drop and not from a
  // matching node.
  ItemDragHost.DraggedExecutionTimes = [] { return std::vector<int32_t>{0x20}; };
  // A height of 30000 lies far below the tree's last node, so the point hits none. The source is a
  // draw grid, as the rule for drops asks.
  F->TreeTimesFoldersGridExecs->OnDragOver(F->TreeTimesFoldersGridExecs, F->Grid_Paths, 5, 30000,
                                           Accept);
  EXPECT_TRUE(Accept);
  Accept = false;
  // The files tree is asked without any source, and Accept is set back to false before, so the
  // handler itself must have set it.
  F->TreeFilesFoldersGridFiles->OnDragOver(F->TreeFilesFoldersGridFiles, nullptr, 5, 5, Accept);
  EXPECT_TRUE(Accept);
  ResetItemDragHost();
}

TEST_F(PageSwitchTest, APageChangeShowsTheFileItemPanelsAndPendingFolderTrees) {
  std::vector<int32_t> Panels;
  int32_t Trees = 0;
  PageChangeHost.ShowItemPropertiesPanel = [&](int32_t P) { Panels.push_back(P); };
  PageChangeHost.UpdatePendingFolderTrees = [&] { ++Trees; };
  for (int32_t Page : {100, 5, 101, 102}) {
    // The page number is set by hand and the handler called directly, so no page has to be opened;
    // 5 and 102 stand for pages without an item properties panel.
    NavigationState.CurrentPageNumber = Page;
    F->NBPages->OnPageChanged(F->NBPages);
  }
  EXPECT_EQ(Panels, (std::vector<int32_t>{100, 101}));
  // The folder trees are asked for on each of the four changes, whether or not the page has an
  // item panel.
  EXPECT_EQ(Trees, 4);
  ResetPageChangeHost();
  // The made-up page number 102 must not stay behind, as this state is global and outlives the
  // test.
  NavigationState = TNavigationState();
}

TEST_F(PageSwitchTest, ADeletedVersionTakesItsTextsAndTheListsRefreshTheirPages) {
  int32_t Versions = 0, Libraries = 0;
  std::vector<int32_t> Options;
  SettingsListHost.RefreshVersionsPage = [&] { ++Versions; };
  SettingsListHost.RefreshSupportLibrariesPage = [&] { ++Libraries; };
  SettingsListHost.RefreshOptionsPage = [&](int32_t I) { Options.push_back(I); };
  ASSERT_TRUE(IsIdSlotActive(Info_ExVersions, 2));
  TMFldStream& V = *Info_ExVersions.Stream;
  // Keep is added first, so its row lies before Gone and keeps its index when Gone is deleted.
  const int32_t Keep = V.AddRecord(nullptr), Gone = V.AddRecord(nullptr);
  SetRowLinkedText(Info_ExVersions, 2, Keep, Str("Kept caption"), Str());
  SetRowLinkedText(Info_ExVersions, 2, Gone, Str("Gone caption"), Str());
  // The whole project text is searched, so the captions must be texts that occur nowhere else in
  // it.
  auto Has = [](const char* T) {
    return std::string(PrjInfoText.View()).find(T) != std::string::npos;
  };
  // The caption must be seen here first; otherwise its absence after the deletion would prove
  // nothing.
  ASSERT_TRUE(Has("Gone caption"));
  // Adding the rows may already have refreshed the page, so the count starts again just before the
  // deletion.
  Versions = 0;
  // The id is marked while the row still exists, as its index means nothing after DeleteRow. The
  // deletion must then drop the linked text and leave no mark behind.
  MarkTableId(Info_ExVersions, 2, Gone);
  V.DeleteRow(Gone);
  EXPECT_FALSE(Has("Gone caption"));
  EXPECT_TRUE(Has("Kept caption"));
  EXPECT_FALSE(HasMarkedIds(Info_ExVersions, 2));
  // At least one refresh is asked for, not an exact number, so a listener may refresh more than
  // once for a change.
  EXPECT_GE(Versions, 1);
  Info_SupportDLL.Stream->AddRecord(nullptr);
  EXPECT_GE(Libraries, 1);
  Info_Opt2.Stream->AddRecord(nullptr);
  ASSERT_FALSE(Options.empty());
  // The last call counts: a row added to Info_Opt2 must refresh options page 2.
  EXPECT_EQ(Options.back(), 2);
  ResetSettingsListHost();
}

// The pixels the screen shows of a window's area.
std::vector<uint32_t> ScreenPixels(HWND Window) {
  RECT R;
  GetWindowRect(Window, &R);
  const int W = R.right - R.left, H = R.bottom - R.top;
  std::vector<uint32_t> Px(static_cast<size_t>(W) * static_cast<size_t>(H));
  // The device context is the screen's and not the window's, so the copy holds what is really
  // shown there, stale pixels and covering windows included.
  HDC Screen = GetDC(nullptr);
  HDC Mem = CreateCompatibleDC(Screen);
  HBITMAP B = CreateCompatibleBitmap(Screen, W, H);
  HGDIOBJ Old = SelectObject(Mem, B);
  BitBlt(Mem, 0, 0, W, H, Screen, R.left, R.top, SRCCOPY);
  // GetDIBits needs a bitmap that is not selected into a device context, so the old one is put
  // back before the pixels are read.
  SelectObject(Mem, Old);
  BITMAPINFO Bi{};
  Bi.bmiHeader.biSize = sizeof Bi.bmiHeader;
  Bi.bmiHeader.biWidth = W;
  // The negative height asks for rows from the top down, so Px[0] is the upper left pixel and
  // pixel (X, Y) is Px[Y * W + X].
  Bi.bmiHeader.biHeight = -H;
  Bi.bmiHeader.biPlanes = 1;
  // With 32 bits a pixel fills one uint32_t as 0x00RRGGBB and rows need no padding. The top byte
  // carries no colour, so code that looks for a certain colour masks it off.
  Bi.bmiHeader.biBitCount = 32;
  GetDIBits(Mem, B, 0, static_cast<UINT>(H), Px.data(), &Bi, DIB_RGB_COLORS);
  DeleteObject(B);
  DeleteDC(Mem);
  ReleaseDC(nullptr, Screen);
  return Px;
}

// Registers the settings rows' own controls, as the program does.
void RegisterRowControls() {
  // Tests hand this function to OpenMainForm instead of calling it, so the classes are registered
  // as part of opening the form.
  RegisterFieldClasses();
  RegisterHeaderListClasses();
  RegisterListBoxClasses();
  RegisterImageFieldClasses();
  RegisterRichEditClasses();
  RegisterPanelTreeDialogClasses();
  RegisterConditionTreeClasses();
  RegisterGalleryClasses();
}

// The sample project written beside the tests and read by the builder.
void OpenSampleProject(TFormMain* F) {
  std::string Project = std::string("Z:") + ZUD_BINARY_DIR + "\\ui\\main\\pages_sample\\Sample.zud";
  // Both paths are quoted because the first word of the command line names the program to run, and
  // a space in either path would otherwise split it.
  std::string Writer = std::string("\"Z:") + ZUD_SAMPLE_WRITER + "\" \"" + Project + "\"";
  // Both strings are changed in place through their pointers, and this must come before
  // CreateProcessA and OpenProject use them.
  for (std::string* T : {&Project, &Writer})
    for (char& C : *T)
      if (C == '/') C = '\\';
  STARTUPINFOA Si{};
  Si.cb = sizeof Si;
  PROCESS_INFORMATION Pi{};
  // The ASSERT macros leave this function alone and not the test that called it, which is also why
  // it has to return void.
  ASSERT_TRUE(CreateProcessA(nullptr, Writer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &Si, &Pi));
  // The writer gets at most 60 seconds; the project can be opened only once its files are
  // complete.
  WaitForSingleObject(Pi.hProcess, 60000);
  CloseHandle(Pi.hThread);
  CloseHandle(Pi.hProcess);
  WritePrefBool(Str("Files"), Str("AutoRefresh"), false);
  F->OpenProject(Str(Project.c_str()));
  ASSERT_EQ(F->ProjectPath, Str(Project.c_str()));
}

// A page shown after another leaves nothing of that page on the screen:
// what the grid's area shows once the page stands is what a full redraw
// of the window draws there, pixel by pixel.
TEST(SettingsPages, APageSwitchLeavesNothingOfThePageBefore) {
  // These tests do not use the fixture, so each sets up its own watchdog and opens and closes the
  // form itself.
  TWatchdog Dog(300000);
  InitTests();
  TFormMain* F = OpenMainForm(RegisterRowControls);
  OpenSampleProject(F);
  const std::pair<const char*, const char*> Switches[] = {
      {"Global;Main;Installer options;Languages mapping", "Global;Main;Uninstaller options"},
      {"Forms;Installer form;Pages;XX5. Setup types",
       "Forms;Installer form;Pages;XX6. Components selection"},
      {"Global;Output files;Package type [Full]",
       "Global;Output files;Package type [Full];Single file installer"},
      {"Forms;Uninstaller dialogs;Uninstallation start",
       "Forms;Uninstaller dialogs;Removal error (file)"}};
  for (const auto& [From, To] : Switches) {
    SCOPED_TRACE(std::string(From) + " -> " + To);
    ASSERT_TRUE(F->NavigateToPath(Str(From)));
    // Messages are handled for a while so that the first page is really painted; without its
    // pixels on the screen nothing of it could be left over.
    PumpFor(200);
    ASSERT_TRUE(F->NavigateToPath(Str(To)));
    PumpFor(200);
    TDrawGrid* G = nullptr;
    // The three grids share the work between the pages; the showing one is taken, and G stays null
    // when the page has none.
    for (TDrawGrid* Grid : {F->Grid_Basics, F->Grid_BasicsLng, F->Grid_Pages})
      if (Grid && Grid->Showing()) G = Grid;
    ASSERT_NE(G, nullptr);
    // This picture must be taken before the redraw below, which would wipe out the very leftovers
    // the test looks for.
    const std::vector<uint32_t> Shown = ScreenPixels(G->Handle());
    RedrawWindow(F->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME | RDW_UPDATENOW);
    PumpFor(200);
    const std::vector<uint32_t> Redrawn = ScreenPixels(G->Handle());
    size_t Differ = 0;
    // Each comparison adds 0 or 1, so Differ is the number of pixels that changed through the
    // redraw.
    for (size_t I = 0; I < Shown.size() && I < Redrawn.size(); ++I) Differ += Shown[I] != Redrawn[I];
    EXPECT_EQ(Differ, 0u) << "pixels left from the page before";
  }
  CloseMainForm(F);
}

// The first showing rich-text field among Parent's controls.
TGrid_RichEdit* ShowingRichEdit(TWinControl* Parent) {
  // The search goes depth first in the order of the controls. A rich-text field that does not show
  // is not returned but is still searched like any other window control, and null means that none
  // shows.
  for (int32_t I = 0; I < Parent->ControlCount(); ++I) {
    TControl* C = Parent->Controls(I);
    if (auto* R = dynamic_cast<TGrid_RichEdit*>(C); R && R->Showing()) return R;
    if (auto* W = dynamic_cast<TWinControl*>(C))
      if (TGrid_RichEdit* R = ShowingRichEdit(W)) return R;
  }
  return nullptr;
}

// The read-me text's ruler on the builder's page draws its markers from the
// main window's strip: each marker shows as a word processor's ruler shows
// it, at its place, and the strip's key colour shows nowhere.
// Below the last row of a settings page the main window's background shows
// through, its tile continuing the pattern of the whole window; not the
// grid's plain colour.
TEST(SettingsPages, TheMainBackgroundShowsBelowTheLastRow) {
  TWatchdog Dog(300000);
  InitTests();
  TFormMain* F = OpenMainForm(RegisterRowControls);
  const TMemBitmap* Tile = ControlServices.BackgroundTile;
  ASSERT_TRUE(Tile && Tile->DC) << "the main window publishes its background";
  const int32_t TW = Tile->Info.bmWidth, TH = Tile->Info.bmHeight;
  // Both sizes are divisors in the tile sums below, so neither may be zero.
  ASSERT_GT(TW, 0);
  ASSERT_GT(TH, 0);
  // The start page is the product's; shown again after another page.
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Main;Installer options")));
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Main;Product informations")));
  PumpFor(200);
  TDrawGrid* G = nullptr;
  for (TDrawGrid* Grid : {F->Grid_Basics, F->Grid_BasicsLng, F->Grid_Pages})
    if (Grid && Grid->Showing()) G = Grid;
  ASSERT_NE(G, nullptr);
  const RECT Last = G->CellRect(1, G->RowCount() - 1);
  // The strip compared below starts 4 pixels under the last row and is one tile high, so it must
  // fit into the grid's client area.
  ASSERT_LT(Last.bottom + 4 + TH, G->ClientHeight()) << "the page's rows leave room below";
  RedrawWindow(F->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpFor(100);
  const std::vector<uint32_t> Px = ScreenPixels(G->Handle());
  RECT Wr;
  // ScreenPixels counts from the window's outer corner, the cells from the client corner. With a
  // border of 2 pixels, client column 0 is column 2 of the picture.
  GetWindowRect(G->Handle(), &Wr);
  POINT Grid0{0, 0}, Form0{0, 0};
  ClientToScreen(G->Handle(), &Grid0);
  ClientToScreen(F->Handle(), &Form0);
  const uint32_t Plain = static_cast<uint32_t>(ColorToRGB(G->Color()));
  int32_t Seen = 0, AsTile = 0, AsPlain = 0;
  // One tile height covers the whole pattern from top to bottom. The left half of the grid is
  // enough.
  for (int32_t Y = Last.bottom + 4; Y < Last.bottom + 4 + TH; ++Y)
    for (int32_t X = 0; X < G->ClientWidth() / 2; ++X) {
      const uint32_t Shown = Px[static_cast<size_t>(Grid0.y - Wr.top + Y) * (Wr.right - Wr.left) +
                                static_cast<size_t>(Grid0.x - Wr.left + X)] & 0xFFFFFF;
      // The tile's pixel where the window's pattern puts it.
      const int32_t TX = ((Grid0.x - Form0.x + X) % TW + TW) % TW;
      // The remainder of a negative number is negative in C++, so the height is added and the
      // remainder taken again: with a tile 64 high, -3 gives -3, then 61, and stays 61.
      const int32_t TY = ((Grid0.y - Form0.y + Y) % TH + TH) % TH;
      const COLORREF T = GetPixel(Tile->DC, TX, TY);
      // GetPixel gives red in the lowest byte, the picture has it in the third, so the bytes are
      // put in the picture's order: pure red 0x0000FF becomes 0xFF0000.
      const uint32_t Want = (GetRValue(T) << 16) | (GetGValue(T) << 8) | GetBValue(T);
      const uint32_t PlainRgb = (GetRValue(Plain) << 16) | (GetGValue(Plain) << 8) | GetBValue(Plain);
      ++Seen;
      AsTile += Shown == Want;
      AsPlain += Shown == PlainRgb;
    }
  // Nine tenths are enough, so a few pixels drawn over the background do not fail the test.
  EXPECT_GT(AsTile, Seen * 9 / 10) << AsPlain << " of " << Seen << " in the grid's colour";
  EXPECT_LT(AsPlain, Seen / 2);
  CloseMainForm(F);
}

TEST(SettingsPages, TheReadMeRulerDrawsItsMarkersFromTheMainWindowsStrip) {
  TWatchdog Dog(300000);
  InitTests();
  TFormMain* F = OpenMainForm(RegisterRowControls);
  OpenSampleProject(F);
  const TMemBitmap* Strip = ControlServices.RulerGlyphStrip;
  ASSERT_NE(Strip, nullptr) << "the main window publishes the ruler's markers";
  EXPECT_EQ(Strip->Info.bmWidth, 30);
  EXPECT_EQ(Strip->Info.bmHeight, 7);
  ASSERT_TRUE(F->NavigateToPath(Str("Forms;Installer form;Pages;XX2. Read me")));
  PumpFor(200);
  TGrid_RichEdit* Field = ShowingRichEdit(F);
  ASSERT_NE(Field, nullptr) << "the read-me page shows its text";
  TRulersPanel* Ruler = Field->Ruler;
  // A tab stop where the user double-clicks the ruler's upper half, the
  // wrapped text's right indent where he double-clicks its lower half (it
  // starts at the ruler's right edge, where its marker is cut).
  ASSERT_TRUE(Field->GetWordWrap());
  // Height 3 lies in the ruler's upper half and height 12 in the lower, so the same gesture sets a
  // tab stop first and the right indent second.
  DoubleClick(Ruler, 150, 3);
  ASSERT_EQ(Ruler->TabCount, 1);
  DoubleClick(Ruler, 400, 12);
  // The indent is stored in the ruler's own measure; turned back into a pixel column it must give
  // exactly the place clicked.
  ASSERT_EQ(Ruler->ToRulerX(Ruler->RightIndent), 400);
  RedrawWindow(Ruler->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  PumpFor(100);

  POINT Origin{0, 0};
  ClientToScreen(Ruler->Handle(), &Origin);
  RECT Wr;
  GetWindowRect(Ruler->Handle(), &Wr);
  const std::vector<uint32_t> Px = ScreenPixels(Ruler->Handle());
  const int32_t W = Wr.right - Wr.left, H = Wr.bottom - Wr.top;
  // Window corner and client corner may differ by a border; these offsets turn the ruler's client
  // coordinates into places in the picture.
  const int32_t Dx = Origin.x - Wr.left, Dy = Origin.y - Wr.top;
  // A place outside the picture gives -1, which no colour equals because the result is wider than
  // 32 bits. A marker that is cut off therefore counts as wrong instead of reading beyond the
  // buffer.
  auto At = [&](int32_t X, int32_t Y) -> int64_t {
    X += Dx;
    Y += Dy;
    if (X < 0 || Y < 0 || X >= W || Y >= H) return -1;
    return Px[static_cast<size_t>(Y) * W + X] & 0xFFFFFF;
  };
  // g grey edge or default tab, s silver face, k black tab stop; the
  // ruler's own pixels around them are not judged.
  const char* Up[] = {"..g..", ".gsg.", ".gsg.", "gsssg", "gsssg", "ggggg"};
  // This is the Up mask turned upside down: the first-line marker hangs from the top edge with its
  // point down.
  const char* Down[] = {"ggggg", "gsssg", "gsssg", ".gsg.", ".gsg.", "..g.."};
  const char* Tab[] = {".....", "kk...", "kk...", "kk...", "kkkkk", "kkkkk"};
  const char* DefaultTab[] = {".....", "g....", "g....", "g....", "g....", "ggggg"};
  // With Why set the check goes on and lists each wrong pixel as column and row; with null it
  // gives up at the first one, which suits the scan over the whole ruler.
  auto Shows = [&](const char* const* Mask, int32_t X, int32_t Y, std::string* Why) {
    for (int32_t R = 0; R < 6; ++R)
      for (int32_t C = 0; C < 5; ++C) {
        const char M = Mask[R][C];
        if (M == '.') continue;
        // Grey, silver and black have equal bytes, so the order of red and blue makes no
        // difference here.
        const int64_t Want = M == 'g' ? 0x808080 : M == 's' ? 0xC0C0C0 : 0;
        if (At(X + C, Y + R) != Want) {
          if (Why)
            *Why += " (" + std::to_string(C) + "," + std::to_string(R) + ")";
          else
            return false;
        }
      }
    // With a null Why this line is reached only when the whole mask matched.
    return !Why || Why->empty();
  };
  struct TMarker {
    const char* Name;
    const char* const* Mask;
    int32_t X, Y;
  };
  // The masks are 6 rows high: the two lower markers cover rows 8 to 13, the first-line indent and
  // the tab stop rows 0 to 5.
  const TMarker Markers[] = {{"left indent", Up, Ruler->ToRulerX(Ruler->LeftIndent), 8},
                             {"first-line indent", Down, Ruler->ToRulerX(Ruler->FirstIndent), 0},
                             {"tab stop", Tab, Ruler->ToRulerX(Ruler->Tabs[0]), 0},
                             {"right indent", Up, Ruler->ToRulerX(Ruler->RightIndent), 8}};
  for (const TMarker& M : Markers) {
    std::string Why;
    EXPECT_TRUE(Shows(M.Mask, M.X, M.Y, &Why)) << M.Name << " at " << M.X << ": wrong" << Why;
  }
  // The places of the default tabs are not known beforehand, so the mask is tried at each column,
  // and every match counts.
  int32_t DefaultTabs = 0;
  for (int32_t X = 0; X < Ruler->ClientWidth(); ++X)
    DefaultTabs += Shows(DefaultTab, X, 9, nullptr);
  EXPECT_GT(DefaultTabs, 0) << "grey default tabs right of the markers";
  int32_t Key = 0;
  // Full red and blue without green read the same in either byte order, so the colour is compared
  // as it stands.
  for (int32_t Y = 0; Y < Ruler->ClientHeight(); ++Y)
    for (int32_t X = 0; X < Ruler->ClientWidth(); ++X) Key += At(X, Y) == 0xFF00FF;
  EXPECT_EQ(Key, 0) << "the strip's key colour shows on the ruler";
  EXPECT_TRUE(Screenshot(F, "readme_ruler"));
  CloseMainForm(F);
}

// Every page of the navigation trees, on the sample project at the
// builder's default size: each control of a settings row stands within its
// row, so that no row cuts its control or lets it reach into the rows
// around; the pages named in the reports leave screenshots.
TEST(SettingsPages, EveryRowHoldsItsControlsWhole) {
  TWatchdog Dog(600000);
  InitTests();
  TFormMain* F = OpenMainForm(RegisterRowControls);
  OpenSampleProject(F);
  const std::pair<const char*, const char*> Shots[] = {
      {"Global;Main;Uninstaller options", "page_uninstaller_options"},
      {"Global;Output files;Package type [Full]", "page_package_type"},
      {"Global;Output files;Package type [Full];Single file installer", "page_single_file"},
      {"Global;Installer form;Pages;XX6. Components selection", "page_components_selection"},
      {"Global;Uninstaller dialogs;Uninstallation start", "page_uninstaller_dialog"}};
  // The count guards against an empty pass: if no grid or control were found, none of the checks
  // in the loops would run and the test would seem to succeed.
  int32_t Checked = 0;
  for (const TOutlookTableTab& Tab : MainOutlookTable())
    for (const TOutlookTableItem& Item : Tab.Items) {
      // The tree's nodes are walked after each choice of an Outlook item, with the messages
      // handled in between, so that the tree belongs to that item.
      F->OutlookMenu->SelectItemByCaption(Str(Item.Caption));
      Pump();
      // GetNext goes through the tree with its children, not just along one level, so nested pages
      // are visited as well.
      for (TTreeNTNode* N = F->TreeMainMenu->Items()->GetFirstNode(); N; N = N->GetNext()) {
        F->TreeMainMenu->SetSelected(N);
        Pump();
        const std::string Page(F->CurrentNodePath().View());
        SCOPED_TRACE(Page);
        for (TDrawGrid* G : {F->Grid_Basics, F->Grid_BasicsLng, F->Grid_Pages}) {
          TGrid_Info* I = G ? GridInfoOf(G) : nullptr;
          if (!I || !G->Showing()) continue;
          int32_t Top = 0;
          // Top is the client height at which row R starts, counted from the first row scrolled
          // into view. The walk ends at the grid's lower edge, as rows below it are not on the
          // screen.
          for (int32_t R = G->TopRow(); R < G->RowCount() && Top < G->ClientHeight(); ++R) {
            const int32_t H = G->RowHeights(R);
            const TGridRowDrawInfo& D = I->RowInfo[R];
            for (int32_t K = 0; D.Cells && K < D.CellCount; ++K) {
              TControl* C = LiveGridControl(D.Cells[K].Control);
              // Top and Height are compared in the grid's client coordinates, which hold only for
              // its direct children; a control inside another one is passed over.
              if (!C || !C->Visible() || C->Parent() != G) continue;
              EXPECT_GE(C->Top(), Top) << "row " << R << ": " << typeid(*C).name();
              EXPECT_LE(C->Top() + C->Height(), Top + H)
                  << "row " << R << ": " << typeid(*C).name() << " at " << C->Top() << " height "
                  << C->Height() << " in a row at " << Top << " of " << H << ", layout "
                  << D.Cells[K].Layout;
              ++Checked;
            }
            // The extra pixel is the line between two rows: heights of 20 and 30 give starts at 0,
            // 21 and 52.
            Top += H + 1;
          }
        }
        for (const auto& [Path, Name] : Shots) {
          // The whole path must be equal, so the screenshot is taken on the named page itself and
          // not on the pages beneath it.
          if (Page == Path) {
            EXPECT_TRUE(Screenshot(F, Name));
          }
        }
      }
    }
  EXPECT_GT(Checked, 300) << "the pages' controls were seen";
  CloseMainForm(F);
}

} // namespace
