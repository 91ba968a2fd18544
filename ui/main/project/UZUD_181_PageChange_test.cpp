// On the real main form: an item grid's selection reaches its table's view
// and its list, the properties panels keep their sizes, the embedded fonts
// list's commands, the help procedure trees and the main tool bar.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Const.h"
#include "sys/RegUt.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_HelpStore.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_RowCallbacks.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/main/help/UZUD_181_LeftHelpPane.h"
#include "ui/main/navigation/UZUD_181_Navigation.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_BuildCommands.h"
#include "ui/main/project/UZUD_181_EmbeddedFonts.h"
#include "ui/main/project/UZUD_181_PageChange.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

class PageChangeTest : public ::testing::Test {
public:
  PageChangeTest() : Dog(120000) {}

protected:
  void SetUp() override {
    InitTests();
    F = OpenMainForm([] {
      ResetItemListHost();
      ResetEmbeddedFontsHost();
      ResetHelpProceduresHost();
    });
  }
  void TearDown() override {
    CloseMainForm(F);
    ResetItemListHost();
    ResetEmbeddedFontsHost();
    ResetHelpProceduresHost();
  }
  // An item grid of the form showing Table, as the item lists make theirs.
  TItemGrid* ItemGrid(TMainStream_Info& Table) {
    auto* G = new TItemGrid(F);
    G->SetParent(F);
    G->SetBounds(300, 100, 400, 300);
    BindItemGrid(G, Table);
    return G;
  }
  // Rows with these source paths in field @FLD@FileIn.
  void AddRows(TMainStream_Info& Table, std::initializer_list<const char*> Names) {
    BeginTableUpdate(Table);
    for (const char* N : Names) {
      const int32_t R = Table.Stream->AddRecord(nullptr);
      Table.Stream->SetStringByName("@FLD@FileIn", R, Str(N));
    }
    EndTableUpdate(Table);
  }
  TWatchdog Dog;
  TFormMain* F = nullptr;
};

TEST_F(PageChangeTest, AGridsSelectionReachesItsViewAndThenItsList) {
  std::vector<int32_t> Refreshed;
  ItemListHost.RefreshList = [&](int32_t K) { Refreshed.push_back(K); };
  // Every list forwards to its own refresh routine, from its own table.
  std::set<TMainStream_Info*> Tables;
  for (int32_t K = 0; K < ilItemListCount; ++K) {
    TMainStream_Info* T = ItemListTable(K);
    ASSERT_NE(T, nullptr) << K;
    EXPECT_TRUE(Tables.insert(T).second) << "two lists, one table: " << K;
    ASSERT_TRUE(T->OnRowChanged) << K;
    Refreshed.clear();
    T->OnRowChanged(T);
    EXPECT_EQ(Refreshed, std::vector<int32_t>{K});
  }
  EXPECT_EQ(ItemListTable(ilItemListCount), nullptr);

  TItemGrid* G = ItemGrid(Info_Files);
  AddRows(Info_Files, {"a.exe", "b.dll", "c.txt"});
  ASSERT_EQ(G->RowCount(), 4);
  Refreshed.clear();
  // The user's click on the third row: view 0 takes it, the list follows.
  G->FocusCell(1, 3);
  G->OnClick(G);
  EXPECT_EQ(Info_Files.Views[0].DataRow, 2);
  EXPECT_EQ(Refreshed, std::vector<int32_t>{ilFiles});
  // While the views set the grid's selection, the view follows but the
  // list is not refreshed for the echo.
  ++Info_Files.SelectLock;
  G->FocusCell(1, 1);
  G->OnSelectionChange(G);
  --Info_Files.SelectLock;
  EXPECT_EQ(Info_Files.Views[0].DataRow, 0);
  EXPECT_EQ(Refreshed.size(), 1u);
  // A grid without a table reports nothing.
  auto* Plain = new TDrawGrid(F);
  F->ItemGridSelectionChanged(Plain, RECT{});
  EXPECT_EQ(Refreshed.size(), 1u);
  FreeComponent(Plain);
  FreeComponent(G);
}

TEST_F(PageChangeTest, AnItemGridIsNeverTakenForAPropertyGrid) {
  // The open cell edits of the property grids are stored before a save: an
  // item grid's Tag names its table, not a property grid's state.
  TItemGrid* G = ItemGrid(Info_TempFiles);
  AddRows(Info_TempFiles, {"x"});
  EXPECT_NO_THROW(F->StorePendingCellEdits());
  // The embedded fonts list the form made itself is such a grid, too.
  auto* Fonts = dynamic_cast<TDrawGrid*>(F->FindComponent(Str("Grid_EmbeddedFonts")));
  ASSERT_NE(Fonts, nullptr);
  EXPECT_EQ(GetDrawGridTable(Fonts), &Info_EmbeddedFonts);
  FreeComponent(G);
}

TEST_F(PageChangeTest, PropertiesPanelsKeepTheirHeightsUnderTheirSlots) {
  ASSERT_TRUE(F->StartupDone);
  const struct {
    const char* Name;
    int32_t Slot;
  } Cases[] = {{"Pnl_Properties_File", 3},
               {"Pnl_Properties_Folder_Files", 4},
               {"Pnl_Properties_TempFiles", 8},
               {"Pnl_Properties_Folder_TempFiles", 9},
               {"Pnl_Properties_Link", 12},
               {"Pnl_Properties_Folder_Links", 13},
               {"Pnl_Properties_Regs", 16},
               {"Pnl_Properties_Folder_Regs", 17},
               {"Pnl_Properties_IniEntry", 24},
               {"Pnl_Properties_Execution", 25},
               {"Pnl_Properties_Folder_Files_Main", 21},
               {"Pnl_Properties_Folder_FilesTemp_Main", 45},
               {"Pnl_Properties_Folder_Links_Main", 22},
               {"Pnl_Properties_Folder_Regs_Main", 23},
               {"Pnl_Properties_VARS_General", 26},
               {"Pnl_Properties_VARS_Conditional", 27},
               {"Pnl_Properties_VARS_Expression", 28},
               {"Pnl_Properties_VARS_Files", 29},
               {"Pnl_Properties_VARS_IniEntries", 30},
               {"Pnl_Properties_VARS_Registry", 31},
               {"Pnl_Properties_VARS_URL", 32},
               {"Pnl_Properties_VARS_Resources", 33},
               {"Pnl_Properties_VARS_CABVAR", 35},
               {"Pnl_Properties_ExtensionCab", 36},
               {"Pnl_Properties_AdditionalCab", 37},
               {"Pnl_Properties_SpecialSystemChanges", 38},
               {"Pnl_TypesGroups", 6}};
  int32_t Height = 140;
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto* P = dynamic_cast<TPanel*>(F->FindComponent(Str(C.Name)));
    if (!P) {
      // The panels come with their pages; here a stand-in of that name.
      P = new TPanel(F);
      P->Name = C.Name;
      P->SetParent(F);
      P->SetBounds(0, 0, 200, 100);
      ASSERT_TRUE(F->BindItemPanelSize(P));
    }
    P->SetHeight(++Height);
    // Bit 31 marks a panel that is hidden (the remote extensions' panel
    // until a part is chosen).
    const auto Stored = static_cast<uint32_t>(GetPanelSizeSetting(C.Slot, -1));
    EXPECT_EQ(Stored & 0x7FFFFFFFu, static_cast<uint32_t>(Height));
    EXPECT_EQ((Stored & 0x80000000u) != 0, !P->Visible());
  }
  auto* Other = new TPanel(F);
  Other->Name = "Pnl_Elsewhere";
  EXPECT_FALSE(F->BindItemPanelSize(Other));
  EXPECT_FALSE(F->BindItemPanelSize(nullptr));

  // A properties splitter put in later still lets the size be kept, after
  // it has limited the bottom panel.
  auto* P = dynamic_cast<TPanel*>(F->FindComponent(Str("Pnl_Properties_Link")));
  ASSERT_NE(P, nullptr);
  P->SetHeight(600);
  auto* Top = new TPanel(F);
  Top->SetParent(P);
  Top->SetAlign(alTop);
  Top->SetHeight(100);
  auto* Bottom = new TPanel(F);
  Bottom->SetParent(P);
  Bottom->SetAlign(alBottom);
  Bottom->SetHeight(300);
  CreatePropsTopSplitter(P, Top, Bottom, nullptr);
  P->SetHeight(350);
  EXPECT_EQ(Bottom->Height(), 270);
  EXPECT_EQ(GetPanelSizeSetting(12, -1), 350);
  // Before the start-up's end nothing is kept.
  F->StartupDone = false;
  P->SetHeight(500);
  F->StartupDone = true;
  EXPECT_EQ(GetPanelSizeSetting(12, -1), 350);
}

class EmbeddedFontsTest : public PageChangeTest {
protected:
  void SetUp() override {
    PageChangeTest::SetUp();
    // The form binds the file lists' routines at start-up; these tests
    // put their own stand-ins in.
    ResetEmbeddedFontsHost();
    F->UpdateEmbeddedFontCommands();
    Grid = dynamic_cast<TItemGrid*>(F->FindComponent(Str("Grid_EmbeddedFonts")));
    ASSERT_NE(Grid, nullptr);
  }
  // The add routine of the file lists, as a stand-in: the row gets the
  // path; the file named Cancel ends the import.
  void FakeAddRoutine(std::vector<Str>& Seen) {
    EmbeddedFontsHost.AddFileRecord = [&Seen](TMainStream_Info& T, const Str& Path, int32_t& Row) {
      EXPECT_EQ(EditTable.EditSource, &T) << "the shared edit table is prepared";
      Seen.push_back(Path);
      if (Path.View().find("cancel") != std::string_view::npos) return 21;
      Row = T.Stream->AddRecord(nullptr);
      T.Stream->SetStringByName("@FLD@FileIn", Row, Path);
      return 0;
    };
  }
  Str FontFolder() {
    Str Folder;
    GetSavedFolderSetting(Str(dirImpFonts), Folder);
    return Folder;
  }
  TItemGrid* Grid = nullptr;
};

TEST_F(EmbeddedFontsTest, AddedFontsComeInOrderUntilCancelledAndTheFolderIsKept) {
  const std::string Dir = std::string(ZUD_BINARY_DIR) + "\\ui\\main\\fonts_test";
  CreateDirectoryA(Dir.c_str(), nullptr);
  // Without the file records' routine the command is off and does nothing.
  EXPECT_FALSE(F->TB_AddEmbeddedFont->Enabled());
  EXPECT_FALSE(F->TB_RemoveEmbeddedFont->Enabled());
  F->TB_AddEmbeddedFont->OnClick(F->TB_AddEmbeddedFont);

  std::vector<Str> Seen;
  FakeAddRoutine(Seen);
  F->UpdateEmbeddedFontCommands();
  EXPECT_TRUE(F->TB_AddEmbeddedFont->Enabled());
  EXPECT_TRUE(F->MI_Addfontfile->Enabled());
  {
    TScriptService Service;
    Service.ExpectOpen([&](TOpenDialog& D) {
      // No folder yet: "C:\", stored at once.
      EXPECT_EQ(D.InitialDir, "C:\\");
      EXPECT_EQ(FontFolder(), "C:\\");
      EXPECT_EQ(D.Filter, EmbeddedFontsFilter);
      EXPECT_TRUE(D.Options & ofAllowMultiSelect);
      D.Files.Clear();
      for (const char* N : {"a.ttf", "b.otf", "cancel.fon", "d.fot"})
        D.Files.Add(Str((Dir + "\\" + N).c_str()));
      return true;
    });
    F->TB_AddEmbeddedFont->OnClick(F->TB_AddEmbeddedFont);
  }
  ASSERT_EQ(Seen.size(), 3u) << "the cancelled file ends the import";
  EXPECT_EQ(Seen[0], (Dir + "\\a.ttf").c_str());
  EXPECT_EQ(Seen[1], (Dir + "\\b.otf").c_str());
  ASSERT_EQ(Info_EmbeddedFonts.Stream->RowCount(), 2);
  EXPECT_EQ(EditTable.Stream, nullptr) << "the edit table is ended";
  EXPECT_EQ(Grid->Row(), 2) << "the last font added is selected";
  const std::string Folder(FontFolder().View());
  EXPECT_EQ(Folder.rfind(Dir, 0), 0u) << Folder;
  EXPECT_TRUE(F->TB_RemoveEmbeddedFont->Enabled());

  // The next time: from that folder; a refused path mode adds nothing, a
  // running scan opens no dialog at all.
  Seen.clear();
  EmbeddedFontsHost.AskPathMode = [](const Str&) { return false; };
  {
    TScriptService Service;
    Service.ExpectOpen([&](TOpenDialog& D) {
      EXPECT_EQ(std::string(D.InitialDir.View()).rfind(Dir, 0), 0u);
      D.Files.Clear();
      D.Files.Add(Str("E:\\more\\e.ttf"));
      return true;
    });
    F->MI_Addfontfile->OnClick(F->MI_Addfontfile);
  }
  EXPECT_TRUE(Seen.empty());
  EXPECT_EQ(Info_EmbeddedFonts.Stream->RowCount(), 2);
  EmbeddedFontsHost.CheckNoScanRunning = [] { return false; };
  {
    TScriptService Service; // any dialog would fail here
    F->TB_AddEmbeddedFont->OnClick(F->TB_AddEmbeddedFont);
  }
  // A cancelled dialog leaves the folder as it was.
  EmbeddedFontsHost.CheckNoScanRunning = nullptr;
  const Str Before = FontFolder();
  {
    TScriptService Service;
    Service.ExpectOpen([](TOpenDialog&) { return false; });
    F->TB_AddEmbeddedFont->OnClick(F->TB_AddEmbeddedFont);
  }
  EXPECT_EQ(FontFolder(), Before);
}

TEST_F(EmbeddedFontsTest, RemovingAFontAsksFirstAndTakesTheCurrentRow) {
  // The list's change turns the command on.
  ASSERT_FALSE(F->TB_RemoveEmbeddedFont->Enabled());
  AddRows(Info_EmbeddedFonts, {"a.ttf", "b.ttf", "c.ttf"});
  ASSERT_TRUE(F->TB_RemoveEmbeddedFont->Enabled());
  EXPECT_TRUE(F->MI_Removefontfile->Enabled());
  Grid->FocusCell(1, 2);
  const struct {
    int32_t Answer;
    int32_t Rows;
  } Cases[] = {{IDNO, 3}, {IDYES, 2}};
  for (const auto& C : Cases) {
    TScriptService Service;
    Service.ExpectMessageDialog("Warning", [&](const Str& Text, const std::vector<Str>&) {
      EXPECT_NE(Text.View().find("This will remove the selected font file."), std::string::npos);
      return C.Answer;
    });
    F->TB_RemoveEmbeddedFont->OnClick(F->TB_RemoveEmbeddedFont);
    EXPECT_EQ(Info_EmbeddedFonts.Stream->RowCount(), C.Rows);
  }
  const int32_t In = Info_EmbeddedFonts.Stream->FieldIndexByName(Str("@FLD@FileIn"));
  EXPECT_EQ(Info_EmbeddedFonts.Stream->GetString(In, 0), "a.ttf");
  EXPECT_EQ(Info_EmbeddedFonts.Stream->GetString(In, 1), "c.ttf");
  // The last ones through the menu; an empty list asks nothing.
  for (int32_t I = 0; I < 2; ++I) {
    TScriptService Service;
    Service.ExpectMessageDialog("Warning",
                                [](const Str&, const std::vector<Str>&) { return IDYES; });
    F->MI_Removefontfile->OnClick(F->MI_Removefontfile);
  }
  EXPECT_EQ(Info_EmbeddedFonts.Stream->RowCount(), 0);
  EXPECT_FALSE(F->TB_RemoveEmbeddedFont->Enabled());
  TScriptService Service;
  F->TB_RemoveEmbeddedFont->OnClick(F->TB_RemoveEmbeddedFont);
}

TEST_F(PageChangeTest, AHelpProcedureShowsItsTopicAndTheTabRemembersIt) {
  struct TShown {
    bool Project;
    std::string Topic;
  };
  std::vector<TShown> Shown;
  std::vector<std::string> Written;
  Str Tab;
  HelpProceduresHost.ShowTopic = [&](bool P, const Str& T) {
    Shown.push_back({P, std::string(T.View())});
  };
  HelpProceduresHost.CurrentTab = [&](bool) { return Tab; };
  HelpProceduresHost.WriteHelpState = [&](const Str& S, const Str& K, const Str& T) {
    Written.push_back(std::string(S.View()) + "/" + std::string(K.View()) + "=" +
                      std::string(T.View()));
  };
  // The project's help tree shows the topics of the project's help.
  {
    THelpStore Help;
    Help.Write(HelpTabsKey, "Mine");
    Help.Write(HelpTreeKey("Mine"), "1;0;1;Setup;P_Setup\r\n");
    const std::string Bytes = Help.Save();
    SetBufSize(ProjectHelpBuffer, static_cast<int32_t>(Bytes.size()));
    memcpy(ProjectHelpBuffer.Data, Bytes.data(), Bytes.size());
    ProjectHelpReplaced();
    SetBufSize(ProjectHelpBuffer, 0);
  }
  for (TTreeNT* Tree : {F->TreeHelpProc, F->Tree_HelpProc_Project}) {
    const bool Project = Tree == F->Tree_HelpProc_Project;
    SCOPED_TRACE(Project);
    Shown.clear();
    Written.clear();
    TTreeNTNode* Node = Tree->Items()->GetFirstNode();
    ASSERT_NE(Node, nullptr);
    const TNodeRow NR = NodeRow(Node);
    ASSERT_GE(NR.Row, 0);
    const std::string Topic(NR.Table->GetString(tcTitle, NR.Row).View());
    // No tab: shown, nothing remembered.
    Tab = Str();
    F->TreeProcHelp_Change(Tree, nullptr);
    EXPECT_TRUE(Shown.empty()) << "a change without a node shows nothing";
    Project ? F->Tree_HelpProc_Project_Change(Tree, Node) : F->TreeProcHelp_Change(Tree, Node);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Project, Project);
    EXPECT_EQ(Shown[0].Topic, Topic);
    EXPECT_TRUE(Written.empty());
    // With a tab: the topic kept under the tab's text, per tree.
    Tab = "Setup";
    Tree->SetSelected(nullptr);
    Tree->SetSelected(Node);
    ASSERT_EQ(Shown.size(), 2u) << "the tree's own change reaches the handler";
    ASSERT_EQ(Written.size(), 1u);
    EXPECT_EQ(Written[0], std::string(Project ? "26" : "25") + "/Setup=" + Topic);
  }
}

TEST_F(PageChangeTest, TheMainToolBarHasItsCommandsInOrderWithTheirPictures) {
  TToolButton* const Order[] = {
      F->ToolButton1,    F->TBOpen,           F->TBSave,
      F->TBExportText,   F->TBImportText,     F->TB_ImportExportGroups,
      F->TBBuild,        F->TBTest,           F->TBTestCompleteSkipInstall,
      F->TBTestComplete, F->TBTestUninstaller};
  int32_t X = -1;
  for (TToolButton* B : Order) {
    ASSERT_NE(B, nullptr);
    SCOPED_TRACE(B->Name.View());
    EXPECT_GT(B->Left(), X) << "left to right in the commands' order";
    X = B->Left();
    EXPECT_EQ(B->Parent(), F->ToolBarMain);
  }
  EXPECT_GE(F->PnlCBTestLng->Left(), F->TBTestUninstaller->Left() + F->TBTestUninstaller->Width())
      << "the test language follows the buttons";
  // The test buttons follow their menu items, which follow the test runs.
  EXPECT_EQ(F->TBTest->Enabled(), F->MITestlayout->Enabled());
  EXPECT_EQ(F->TBTestComplete->Enabled(), F->MITestinstallation->Enabled());
  EXPECT_EQ(F->TBTestCompleteSkipInstall->Enabled(), F->Layouttestwithfiles1->Enabled());
  // The uninstaller layout test is bound at start-up: its button is on.
  EXPECT_TRUE(F->TBTestUninstaller->Enabled());
  // New through its button: a modified project asks first.
  F->SetModified(true);
  {
    TScriptService Service;
    Service.ExpectMessageDialog("Confirm",
                                [](const Str&, const std::vector<Str>&) { return IDCANCEL; });
    F->ToolButton1->OnClick(F->ToolButton1);
  }
  EXPECT_TRUE(F->ProjectModified);
  // The groups button drops down the four group commands.
  {
    TScriptService Service;
    std::vector<std::string> Captions;
    Service.ExpectPopup([&](TPopupMenu& M) {
      for (int32_t I = 0; I < M.Items()->Count(); ++I)
        Captions.push_back(std::string(M.Items()->Items(I)->Caption().View()));
      return 0;
    });
    F->TB_ImportExportGroups->OnClick(F->TB_ImportExportGroups);
    EXPECT_EQ(Captions,
              (std::vector<std::string>{"Import groups structure", "Export groups structure",
                                        "Typical Full Custom", "Minimal Full Custom"}));
  }
  F->SetModified(false);
}

} // namespace
