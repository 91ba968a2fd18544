// The properties panels in the real main window: made in their host panels
// by the start-up, shown for the files list's selection, applied into the
// table, and kept with their pending edits across page changes.
#include <gtest/gtest.h>

#include <string>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Const.h"
#include "sys/RegUt.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_HeaderLists.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_RowCallbacks.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/main/navigation/UZUD_181_Navigation.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_BuildCommands.h"
#include "ui/main/project/UZUD_181_EmbeddedFonts.h"
#include "ui/main/project/UZUD_181_PageChange.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_File.h"
#include "ui/panels/UZUD_181_Properties_Item.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

std::string S(const Str& V) {
  return std::string(V.View());
}

// A file kind reduced to its output name (property 7) and groups (14).
class TOutKind : public TPropertiesPanel_ITEM {
public:
  explicit TOutKind(TComponent* AOwner) : TPropertiesPanel_ITEM(AOwner) {}
  TEdit* OutEdit = nullptr;
  void CreateControls() override {
    TPropertiesPanel_ITEM::CreateControls();
    OutEdit = new TEdit(this);
    OutEdit->SetParent(MainPagePanel);
    OutEdit->SetBounds(4, 4, 200, 20);
    OutEdit->BringToFront();
    OutEdit->OnChange = [this](TObject*) {
      if (LoadLock) return;
      ClearMixedMark(OutEdit);
      MarkChanged(7);
    };
  }
  void PrepareSelection() override { ShowMainTab({7}); }
  void LoadValues() override {
    LoadEdit(OutEdit, Str("@FLD@FileOut"));
    LoadGroups();
  }
  void StoreValues() override {
    if (WantStore({7})) EndStoreChecked(StoreString(Str("@FLD@FileOut"), OutEdit->Text()));
    StoreGroups();
  }
};

class PanelHostsTest : public ::testing::Test {
public:
  PanelHostsTest() : Dog(120000) {}

protected:
  void SetUp() override {
    InitTests();
    F = OpenMainForm(
        [] {
          ResetItemListHost();
          ResetEmbeddedFontsHost();
          ResetHelpProceduresHost();
          ResetPanelFactory();
          // The file kind comes with its own unit; this one stands in for it.
          RegisterPanelKind(100, CreatePanelOf<TOutKind>);
        },
        [] {
          for (const char* Group : {"BASE", "Docs"})
            Info_Groups.Stream->SetStringByName(
                Str("Name"), Info_Groups.Stream->AppendRecord(nullptr), Str(Group));
        });
  }
  void TearDown() override {
    if (F) FreeComponent(F);
    F = nullptr;
    Pump();
    ResetPanelFactory();
    CloseMainForm(F);
    ResetItemListHost();
    ResetEmbeddedFontsHost();
    ResetHelpProceduresHost();
  }
  TWinControl* Named(const char* Name) {
    return dynamic_cast<TWinControl*>(F->FindComponent(Str(Name)));
  }
  // The files grid on the files page, as the files list makes it, with
  // rows of these output names.
  TItemGrid* FilesGrid(std::initializer_list<const char*> Outs) {
    auto* G = new TItemGrid(F);
    G->SetParent(Named("Items_FILES"));
    G->SetAlign(alClient);
    BindItemGrid(G, Info_Files);
    BeginTableUpdate(Info_Files);
    for (const char* O : Outs) {
      const int32_t R = Info_Files.Stream->AddRecord(nullptr);
      Info_Files.Stream->SetStringByName("@FLD@FileIn", R, Str(O));
      Info_Files.Stream->SetStringByName("@FLD@FileOut", R, Str(O));
    }
    EndTableUpdate(Info_Files);
    return G;
  }
  // The user selects data rows From..To in the grid.
  void SelectRows(TItemGrid* G, int32_t From, int32_t To) {
    SelectTableRows(Info_Files, From, To, 0);
    RestoreGridSelection(Info_Files, 0);
    G->OnSelectionChange(G);
    Pump();
  }
  std::string Out(int32_t Row) {
    return S(Info_Files.Stream->GetStringByName("@FLD@FileOut", Row));
  }
  // What the navigation does on the way to a page.
  void GoToPage(int32_t Number, const char* Name) {
    NavigationState.CurrentPageNumber = Number;
    if (NavigationHost.GetPropertiesPanelForPage) NavigationHost.GetPropertiesPanelForPage(Number);
    F->NBPages->SetActivePage(Str(Name));
    Pump();
  }
  TOutKind* FilePanel() { return dynamic_cast<TOutKind*>(PanelForPage(100)); }

  TWatchdog Dog;
  TFormMain* F = nullptr;
};

} // namespace

// A page's kind is made in its host panel when the page first shows,
// hidden until a selection shows it, and stays; kinds not built leave
// their slots empty; the panels reach the main window's panels and groups
// through the services record, which forgets the form with it.
TEST_F(PanelHostsTest, StartupMakesTheBuiltKindsInTheirHosts) {
  EXPECT_FALSE(PanelsLazyMode) << "Wine reports an NT-family system";
  EXPECT_EQ(FilePanel(), nullptr) << "made with its page";
  EXPECT_EQ(PanelForPage(101), nullptr);
  F->TBGridFilesClick(nullptr);
  F->TBGridFilesTempClick(nullptr);
  Pump();
  TOutKind* P = FilePanel();
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->Parent(), Named("Pnl_Properties_File"));
  EXPECT_EQ(P->Align(), alClient);
  EXPECT_FALSE(P->Visible());
  // The temporary-file kind is the builder's own, in its host too.
  ASSERT_NE(dynamic_cast<TPropertiesPanel_FILETEMP*>(PanelForPage(101)), nullptr);
  EXPECT_EQ(PanelForPage(101)->Parent(), Named("Pnl_Properties_TempFiles"));
  // The two output-cabinet kinds are made on every system, in their hosts.
  ASSERT_NE(PanelForPage(PageExtensionCab), nullptr);
  EXPECT_EQ(PanelForPage(PageExtensionCab)->Parent(), Named("Pnl_Properties_ExtensionCab"));
  ASSERT_NE(PanelForPage(PageAdditionalCab), nullptr);
  EXPECT_EQ(PanelForPage(PageAdditionalCab)->Parent(), Named("Pnl_Properties_AdditionalCab"));
  // Every host and header panel the factory asks for is on the form.
  for (const char* Name :
       {"Pnl_Properties_File", "Pnl_Properties_TempFiles", "Pnl_Properties_Link",
        "Pnl_Properties_Regs", "Pnl_Properties_Execution", "Pnl_Properties_IniEntry",
        "Pnl_Properties_Folder_Files_Main", "Pnl_SB_FoldersFiles", "Pnl_TypesGroups",
        "Pnl_Properties_VARS_Files", "Pnl_SB_VARS_FILES", "Pnl_Properties_SpecialSystemChanges",
        "Pnl_Properties_ExtensionCab", "Pnl_SB_EXtensionCab", "Pnl_Properties_AdditionalCab",
        "Pnl_SB_AdditionalCab"}) {
    ASSERT_TRUE(ControlServices.MainFormPanel) << Name;
    EXPECT_EQ(ControlServices.MainFormPanel(Name), Named(Name)) << Name;
    EXPECT_NE(Named(Name), nullptr) << Name;
  }
  // The creation hook listed the project's groups.
  ASSERT_GT(Info_Groups.Stream->RowCount(), 0);
  EXPECT_EQ(P->GroupsList->ListBox->Items().Count(), Info_Groups.Stream->RowCount());
  EXPECT_EQ(ControlServices.FloatingFormOwner(), F);
  // A page panel inside a kind keeps its height under its name's slot.
  auto* Part = new TPanel(P);
  Part->Name = "Pnl_Properties_Folder_Files";
  Part->SetParent(P);
  Part->SetHeight(123);
  ASSERT_TRUE(ControlServices.SavePanelSize);
  ControlServices.SavePanelSize(Part);
  EXPECT_EQ(GetPanelSizeSetting(4, -1), 123);

  FreeComponent(F);
  F = nullptr;
  Pump();
  EXPECT_EQ(PanelForPage(100), nullptr) << "freed with its host";
  EXPECT_FALSE(ControlServices.MainFormPanel) << "nothing reaches the freed form";
  EXPECT_FALSE(ControlServices.FloatingFormOwner);
}

// A click on a row of the files page shows the file panel with that row's
// values; with two rows selected, Apply writes both and repaints the grid.
TEST_F(PanelHostsTest, ASelectedFileRowShowsItsPanelAndApplyWritesTheTable) {
  GoToPage(100, "Items_FILES");
  TItemGrid* G = FilesGrid({"a.exe", "b.dll", "c.txt"});
  TOutKind* P = FilePanel();
  ASSERT_NE(P, nullptr);
  G->FocusCell(1, 2);
  G->OnClick(G);
  Pump();
  EXPECT_TRUE(P->Visible());
  EXPECT_EQ(S(P->OutEdit->Text()), "b.dll");
  EXPECT_EQ(P->Table, &Info_Files);

  SelectRows(G, 0, 1);
  EXPECT_EQ(S(P->OutEdit->Text()), "a.exe") << "the current row of the two";
  ASSERT_TRUE(P->BtnApply->Visible()) << "two rows wait for Apply";
  P->OutEdit->SetText(Str("same.bin"));
  Pump();
  EXPECT_TRUE(P->HasPendingChanges());
  EXPECT_EQ(Out(0), "a.exe") << "nothing stored before Apply";
  P->BtnApply->Click();
  Pump();
  EXPECT_EQ(Out(0), "same.bin");
  EXPECT_EQ(Out(1), "same.bin");
  EXPECT_EQ(Out(2), "c.txt") << "a row outside the selection";
  EXPECT_FALSE(P->HasPendingChanges());
}

// Edits not applied survive a visit to another page and back, in lazy
// mode (the panel is kept) and not (the return does not show it afresh);
// without pending edits a lazy page change frees the panel.
TEST_F(PanelHostsTest, PageChangeKeepsPendingEdits) {
  for (bool Lazy : {true, false}) {
    SCOPED_TRACE(Lazy ? "lazy" : "not lazy");
    Info_Files.Stream->Clear();
    GoToPage(100, "Items_FILES");
    TItemGrid* G = FilesGrid({"a.exe", "b.dll"});
    PanelsLazyMode = Lazy;
    SelectRows(G, 0, 1);
    TOutKind* P = FilePanel();
    ASSERT_NE(P, nullptr);
    P->OutEdit->SetText(Str("kept.bin"));
    Pump();
    ASSERT_TRUE(P->HasPendingChanges());

    GoToPage(300, "VARS_General");
    GoToPage(100, "Items_FILES");
    ASSERT_EQ(FilePanel(), P) << "the same panel";
    EXPECT_EQ(S(P->OutEdit->Text()), "kept.bin");
    EXPECT_TRUE(P->Changed.Contains(7));
    P->BtnApply->Click();
    Pump();
    EXPECT_EQ(Out(0), "kept.bin");
    EXPECT_EQ(Out(1), "kept.bin");

    // Nothing pending: a lazy page change lets the panel go, and the
    // return makes it anew for the selection.
    GoToPage(300, "VARS_General");
    if (Lazy) {
      EXPECT_EQ(FilePanel(), nullptr);
      GoToPage(100, "Items_FILES");
      ASSERT_NE(FilePanel(), nullptr);
      EXPECT_EQ(S(FilePanel()->OutEdit->Text()), "kept.bin");
    } else {
      EXPECT_EQ(FilePanel(), P);
    }
    FreeComponent(G);
    Pump();
  }
}

// One row: a change is stored as it is made, unless the user's preference
// asks for Apply every time.
TEST_F(PanelHostsTest, OneRowFollowsTheAlwaysUseApplyPreference) {
  GoToPage(100, "Items_FILES");
  TItemGrid* G = FilesGrid({"a.exe", "b.dll"});
  for (bool Always : {false, true}) {
    SCOPED_TRACE(Always ? "always Apply" : "at once");
    WritePrefBool(Str("Grids"), Str("AlwaysUseApply"), Always);
    SelectRows(G, 1, 1);
    TOutKind* P = FilePanel();
    ASSERT_NE(P, nullptr);
    P->OutEdit->SetText(Str(Always ? "later.bin" : "now.bin"));
    Pump();
    EXPECT_EQ(P->ButtonBar->Visible(), Always);
    // The first pass stored at once; the second waits for Apply.
    EXPECT_EQ(Out(1), "now.bin");
    if (Always) {
      EXPECT_TRUE(P->HasPendingChanges());
      P->BtnApply->Click();
      Pump();
      EXPECT_EQ(Out(1), "later.bin");
    }
  }
  EXPECT_EQ(Out(0), "a.exe");
}
