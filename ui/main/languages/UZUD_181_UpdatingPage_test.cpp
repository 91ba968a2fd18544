// The updating versions' and support libraries' lists on the real main
// form: their panels in the settings pages, the commands through buttons
// and menu items, the command state, the rows that follow the actions and
// the package-kind field, with scripted dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "tables/MemObj.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/languages/UZUD_181_UpdatingVersions.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/Grids.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

// Drives the real main form through its buttons, menu items, grids and combo box, then compares
// the tables, command states and page rows that result. The fixture opens the form and replaces
// the dialogs in UpdatingHost with lambdas that take their answers from queues such as Products
// and Paths, so a test fills a queue, clicks and checks. A dialog that finds its queue empty fails
// the test, and so does an answer still queued at the end. UpdatingHost is global while the
// lambdas belong to one fixture, so it is reset on both sides of a test.
std::string S(const Str& T) {
  return std::string(T.View());
}

// One scripted answer of the product dialog. The action is given as its text, as the dialog would
// return it; StoreVersion derives the number from that text.
struct TProduct {
  std::string Name, Action; // empty Action: Cancel
};

class UpdatingPageTest : public ::testing::Test {
public:
  UpdatingPageTest() : Dog(120000) {}

protected:
  void SetUp() override {
    InitTests();
    F = OpenMainForm();
    // Must come before the binding and the lambdas below: it assigns a whole new host, which also
    // empties ShowPackageKind, and a later reset would put the real dialogs back.
    ResetUpdatingHost();
    // The form's binding set the page's refresh; the dialogs are scripted.
    BindUpdatingPage(*F);
    UpdatingHost.AskProduct = [this](Str& Name, Str& Action, int32_t, const Str&, bool) {
      ++ProductDialogs;
      EXPECT_FALSE(Products.empty()) << "unexpected product dialog";
      // EXPECT does not leave the lambda, and front() on an empty vector is undefined. Answering
      // Cancel also ends the asking loop in SetPackageKind.
      if (Products.empty()) return false;
      const TProduct P = Products.front();
      Products.erase(Products.begin());
      // The entry is already off the queue here, so a Cancel uses up one answer just as an OK
      // does, and Name and Action stay as the caller passed them.
      if (P.Action.empty()) return false;
      Name = Str(P.Name);
      Action = Str(P.Action);
      return true;
    };
    UpdatingHost.AskFixAction = [this](const Str& Product, const Str&, const Str&) {
      Fixes.push_back(S(Product));
      // Neither 24 (Edit) nor 11 (Delete), so ScanVersionsForKind takes it as Cancel and applies
      // nothing. Fixes keeps the product names in the order they were asked about.
      return 21;
    };
    UpdatingHost.AskLibraryPath = [this](Str& Path, bool) {
      EXPECT_FALSE(Paths.empty()) << "unexpected path dialog";
      if (Paths.empty()) return false;
      Path = Str(Paths.front());
      Paths.erase(Paths.begin());
      return true;
    };
    // Errors and warnings share one list, so a test that compares Errors also notices a warning it
    // did not expect.
    UpdatingHost.Error = [this](const Str&, const Str& T) { Errors.push_back(S(T)); };
    UpdatingHost.Warning = [this](const Str&, const Str& T) { Errors.push_back(S(T)); };
    UpdatingHost.AskYesNo = [](const Str&, const Str&) { return true; };
  }
  void TearDown() override {
    // An answer left over means that a dialog the test counted on was not opened.
    EXPECT_TRUE(Products.empty());
    EXPECT_TRUE(Paths.empty());
    // The lambdas hold this fixture's pointer, so they have to leave the global host before the
    // fixture is destroyed.
    ResetUpdatingHost();
    CloseMainForm(F);
  }

  // Null when the form has no component of that name or when it is of another class, because the
  // lookup ends in a dynamic_cast.
  template <class T> T* Named(const char* Name) {
    return dynamic_cast<T*>(F->FindComponent(Str(Name)));
  }
  // "add edit remove up down" as 0/1 per button, and the same per menu
  // item.
  std::string State(const char* const (&Buttons)[5], const char* const (&Items)[5]) {
    std::string Out;
    for (const char* B : Buttons) {
      auto* T = Named<TToolButton>(B);
      // A missing component gives '?' rather than a crash, so the compared string shows by its
      // position which name was not found.
      Out += T ? (T->Enabled() ? '1' : '0') : '?';
    }
    Out += '/';
    for (const char* M : Items) {
      auto* I = Named<TMenuItem>(M);
      Out += I ? (I->Enabled() ? '1' : '0') : '?';
    }
    return Out;
  }
  std::string VersionState() {
    static const char* const B[5] = {"TBExVersionAdd", "TBExVersionEdit", "TBExVersionRemove",
                                     "TBExVersionUp", "TBExVersionDown"};
    static const char* const M[5] = {"MIAddUV", "MIEditUV", "MIRemoveUV", "MIMoveupUV",
                                     "MIMovedownUV"};
    return State(B, M);
  }
  // Joins the names in table order, each ended by a semicolon, so one comparison covers content,
  // order and row count: two rows give "Suite;Viewer;".
  std::string Names(TMainStream_Info& T) {
    std::string Out;
    for (int32_t R = 0; R < T.Stream->RowCount(); ++R)
      Out += S(T.Stream->GetStringByName(Str("Name"), R)) + ";";
    return Out;
  }
  // Whether the updating page's row of that caption is hidden.
  bool RowHidden(const char* Caption) {
    TGrid_Info* I = GridInfoOf(F->Grid_BasicsLng);
    if (!I || !I->Model) return false;
    for (int32_t K = 0; K < I->Model->GroupCount; ++K) {
      const TObjsRowGroup* G = I->Model->Groups[K];
      // The caption has to match exactly, including the "|n" break and the trailing space. The
      // first match in group order decides.
      for (int32_t R = 0; G && G->Rows && R < G->RowCount; ++R)
        if (G->Rows[R].Caption.View() == Caption) return (G->Rows[R].Flags & orHidden) != 0;
    }
    ADD_FAILURE() << "no row " << Caption;
    return false;
  }
  // The package-kind field among the grid's cell controls.
  static TComboBox* KindFieldIn(TWinControl* Parent) {
    // Searches depth first. A child that is not a TWinControl becomes null in the cast below, and
    // the Parent test then ends that branch.
    for (int32_t I = 0; Parent && I < Parent->ControlCount(); ++I) {
      TControl* C = Parent->Controls(I);
      // The combo box is recognised by its content, three items of which the first is the
      // stand-alone package, so the search does not depend on a component name.
      if (auto* B = dynamic_cast<TComboBox*>(C))
        if (B->Items().Count() == 3 && B->Items().Get(0) == Str("Stand-alone package")) return B;
      if (TComboBox* B = KindFieldIn(dynamic_cast<TWinControl*>(C))) return B;
    }
    return nullptr;
  }
  TComboBox* KindField() { return KindFieldIn(F->Grid_BasicsLng); }

  TWatchdog Dog;
  TFormMain* F = nullptr;
  std::vector<TProduct> Products;
  std::vector<std::string> Paths, Errors, Fixes;
  int32_t ProductDialogs = 0;
};

TEST_F(UpdatingPageTest, TheUpdatingPageRunsItsCommandsFromButtonsAndMenu) {
  // Fatal on failure, since the checks that follow look at controls as this page lays them out.
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Main;Installer options;Updating modes")));
  Pump();
  auto* Panel = Named<TControl>("Pnl_GridExVersions");
  ASSERT_NE(Panel, nullptr);
  EXPECT_EQ(Panel->Parent(), F->Grid_BasicsLng);
  EXPECT_TRUE(Panel->Visible());
  EXPECT_GT(Panel->Width(), F->Grid_BasicsLng->ClientWidth() / 2);
  EXPECT_GT(Panel->Height(), 50);
  auto* Grid = Named<TDrawGrid>("Grid_ExVersions");
  ASSERT_NE(Grid, nullptr);
  // An empty list: only Add; the rows for removal and constraints hidden.
  EXPECT_EQ(VersionState(), "10000/10000");
  EXPECT_TRUE(RowHidden("Removable |ncomponents "));
  EXPECT_TRUE(RowHidden("Constrained |ncomponents "));

  // Only the first action belongs to the updating group; "Notify" conflicts with no kind tested
  // here, which is why Suite alone is asked about further down.
  Products = {{"Suite", "Uninstall and reinstall"}, {"Viewer", "Notify"}};
  Named<TToolButton>("TBExVersionAdd")->Click();
  // With a single row Edit and Remove come on, while both moves stay off because there is no place
  // to move to.
  EXPECT_EQ(VersionState(), "11100/11100");
  EXPECT_FALSE(RowHidden("Removable |ncomponents "));
  EXPECT_FALSE(RowHidden("Constrained |ncomponents "));
  Named<TMenuItem>("MIAddUV")->Click();
  EXPECT_EQ(Names(Info_ExVersions), "Suite;Viewer;");
  // One fixed header row plus two data rows. The data row is therefore the grid row less
  // FixedRows.
  EXPECT_EQ(Grid->RowCount(), 3);
  EXPECT_EQ(Grid->Row() - Grid->FixedRows(), 1);
  // The added row became the current one. As the last of two it can move up but not down.
  EXPECT_EQ(VersionState(), "11110/11110");
  Named<TMenuItem>("MIMoveupUV")->Click();
  EXPECT_EQ(Names(Info_ExVersions), "Viewer;Suite;");
  // The selection follows the moved product: Viewer went from data row 1 to 0, so now only the
  // move down is possible.
  EXPECT_EQ(Grid->Row() - Grid->FixedRows(), 0);
  EXPECT_EQ(VersionState(), "11101/11101");

  // The package-kind field: "Add-on package" conflicts with the updating
  // row; Cancel leaves rows and field as they were.
  GetPackageKind();
  TComboBox* Kind = KindField();
  ASSERT_NE(Kind, nullptr);
  RefreshGridRows(F->Grid_BasicsLng);
  // The field's items stand in the order of TPackageKind, so an item index can be compared with a
  // pk value directly.
  EXPECT_EQ(Kind->ItemIndex(), pkUpdating);
  Kind->SetItemIndex(pkAddOn);
  // The handler is called here by hand, standing in for a user's choice in the field.
  if (Kind->OnChange) Kind->OnChange(Kind);
  Pump();
  // Suite's updating action conflicts with an add-on package, so it is asked about once. The
  // scripted Cancel ends the scan before any change is stored.
  EXPECT_EQ(Fixes, std::vector<std::string>{"Suite"});
  EXPECT_EQ(Names(Info_ExVersions), "Viewer;Suite;");
  EXPECT_EQ(CurrentPackageKind(), pkUpdating);
  // The add-on choice made above has to be undone in the field itself, which is the work of
  // ShowPackageKind after the Cancel.
  EXPECT_EQ(Kind->ItemIndex(), pkUpdating);

  // Remove the updating row: the two rows go again.
  Grid->SetRow(2);
  // Grid row 2 is data row 1, where Suite has stood since the move. The confirmation is answered
  // with yes by the scripted AskYesNo.
  Named<TToolButton>("TBExVersionRemove")->Click();
  EXPECT_EQ(Names(Info_ExVersions), "Viewer;");
  // Viewer's action has neither of the bits 0x20 and 0x40 that UpdatingRowsFor wants for this row.
  EXPECT_TRUE(RowHidden("Removable |ncomponents "));
  EXPECT_TRUE(Screenshot(F, "updating_page"));
}

TEST_F(UpdatingPageTest, TheSupportLibrariesListRefusesADuplicate) {
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Main;Installer options;Support libraries")));
  Pump();
  auto* Panel = Named<TControl>("Pnl_GridSupportDLL");
  ASSERT_NE(Panel, nullptr);
  EXPECT_EQ(Panel->Parent(), F->Grid_Basics);
  EXPECT_GT(Panel->Width(), F->Grid_Basics->ClientWidth() / 2);
  EXPECT_GT(Panel->Height(), 50);
  EXPECT_TRUE(Panel->Visible());
  static const char* const B[5] = {"TBSupportDLLAdd", "TBSupportDLLEdit", "TBSupportDLLRemove",
                                   "TBSupportDLLUp", "TBSupportDLLDown"};
  static const char* const M[5] = {"MISupportDLL_Add", "MISupportDLL_Edit", "MISupportDLL_Remove",
                                   "MISupportDLL_Moveup", "MISupportDLL_Movedown"};
  EXPECT_EQ(State(B, M), "10000/10000");
  // Reads the state of the control behind the first cell of the second row in the second group. A
  // missing control is reported as a failure and counts as disabled.
  auto EntryEnabled = [&] {
    TGrid_Info* I = GridInfoOf(F->Grid_Basics);
    const TObjsRowGroup* G = I && I->Model ? I->Model->Groups[1] : nullptr;
    TControl* C = G ? LiveGridControl(G->Rows[1].Cells[0].Control) : nullptr;
    EXPECT_NE(C, nullptr);
    return C && C->Enabled();
  };
  // With no library listed the linked entry is disabled; it is checked again once the list has
  // rows.
  EXPECT_FALSE(EntryEnabled());
  // The second path differs from the first only in letter case and slash direction, so it names
  // the same file and has to be refused.
  Paths = {"C:\\Checks\\a.dll", "c:/checks/A.DLL", "C:\\Checks\\b.dll"};
  for (int I = 0; I < 3; ++I) Named<TToolButton>("TBSupportDLLAdd")->Click();
  EXPECT_EQ(Names(Info_SupportDLL), "C:\\Checks\\a.dll;C:\\Checks\\b.dll;");
  EXPECT_EQ(Errors, std::vector<std::string>{"The specified DLL is already listed."});
  // The refused path took no row, so b.dll is data row 1, and as the last of two it can only move
  // up.
  EXPECT_EQ(CurrentSupportDLLRow(), 1);
  EXPECT_EQ(State(B, M), "11110/11110");
  EXPECT_TRUE(EntryEnabled());
  EXPECT_TRUE(Screenshot(F, "support_libraries_page"));
  Named<TMenuItem>("MISupportDLL_Remove")->Click();
  EXPECT_EQ(Names(Info_SupportDLL), "C:\\Checks\\a.dll;");
  // One library is left, so both moves are off again.
  EXPECT_EQ(State(B, M), "11100/11100");
}

TEST_F(UpdatingPageTest, AProjectReadShowsItsVersionsAndTheirKind) {
  WritePrefBool(Str("Files"), Str("AutoRefresh"), false);
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Main;Installer options;Updating modes")));
  Pump();
  // The rows are written straight into the table, without the commands and their checks, so text
  // and number must be set as a matching pair.
  TMFldStream& V = *Info_ExVersions.Stream;
  for (const char* Name : {"Suite", "Tools"}) {
    const int32_t R = V.AppendRecord(nullptr);
    V.SetStringByName(Str("Name"), R, Str(Name));
    V.SetStringByName(Str("Mode"), R, Str("Overwrite"));
    // 4 is one of the bits of uaUpdating (0x26), so these rows make the package an updating one.
    V.SetIntegerByName(Str("ModeI"), R, 4);
  }
  const std::string Path = std::string(ZUD_BINARY_DIR) + "/bin/updating_read.zud";
  ASSERT_TRUE(SaveProject(Str(Path.c_str()), 0));
  // The table is emptied and the kind worked out anew, so the updating kind expected after loading
  // can only come from the file.
  V.DeleteRows(0, V.RowCount());
  GetPackageKind();
  ASSERT_EQ(CurrentPackageKind(), pkStandAlone);
  ASSERT_TRUE(F->LoadProjectFile(Str(Path.c_str())));
  Pump();
  EXPECT_EQ(Names(Info_ExVersions), "Suite;Tools;");
  EXPECT_EQ(CurrentPackageKind(), pkUpdating);
  EXPECT_EQ(Named<TDrawGrid>("Grid_ExVersions")->RowCount(), 3);
  // Only add, edit and remove are compared, since the two moves depend on which row is current
  // after the read.
  EXPECT_EQ(VersionState().substr(0, 3), "111");
  // The page shown again after the read.
  F->NavigateToPath(Str("Global;Main;Installer options;Updating modes"));
  Pump();
  EXPECT_FALSE(RowHidden("Constrained |ncomponents "));
  TComboBox* Kind = KindField();
  ASSERT_NE(Kind, nullptr);
  EXPECT_EQ(Kind->ItemIndex(), pkUpdating);
  DeleteFileA(Path.c_str());
}

TEST_F(UpdatingPageTest, NewSpecialChangesTakeTheShownTypeAndCancelChangesNothing) {
  TMFldStream& T = *Info_SpecialSystemChanges.Stream;
  // The panel's answers: the typed first value, or Cancel (empty).
  std::vector<std::string> Typed;
  std::vector<int32_t> Types;
  // Stands in for the properties panel. It expects an edit table of exactly one row, notes the
  // type preset there and writes the typed value into that row.
  SpecialChangesHost.AskChange = [&](TMainStream_Info& Edit, const Str& Caption) {
    EXPECT_EQ(S(Caption), "Insert special system change");
    EXPECT_EQ(Edit.Stream->RowCount(), 1);
    Types.push_back(Edit.Stream->GetIntegerByName(Str("@FLD@TypeI"), 0));
    EXPECT_FALSE(Typed.empty());
    if (Typed.empty()) return false;
    const std::string V = Typed.front();
    Typed.erase(Typed.begin());
    // Returning before the value is written is the Cancel case; the list must then stay unchanged.
    if (V.empty()) return false;
    Edit.Stream->SetStringByName(Str("@FLD@SysChgS1"), 0, Str(V));
    return true;
  };
  SpecialChangesHost.ConfirmPackage = [] { return true; };
  SpecialChangesHost.AskOkCancel = [](const Str&, const Str&) { return true; };
  // One string for the whole list, each row as display name, bar, type text and semicolon, so
  // order and content are compared together.
  auto Display = [&] {
    std::string Out;
    for (int32_t R = 0; R < T.RowCount(); ++R)
      Out += S(T.GetStringByName(Str("@FLD@DisplayName"), R)) + "|" +
             S(T.GetStringByName(Str("@FLD@TypeS"), R)) + ";";
    return Out;
  };
  // Walks the tree's nodes and selects the one with this text, which sets the type a new change
  // gets. The ASSERT inside leaves only this lambda, not the test.
  auto ShowType = [&](const char* Text) {
    TTreeNT* Tree = F->TreeFoldersGridSpecialSystemChanges;
    for (TTreeNTNode* N = Tree->Items()->GetFirstNode(); N; N = N->GetNext())
      if (N->Text().View() == Text) Tree->SetSelected(N);
    Pump();
    ASSERT_EQ(S(Tree->Selected()->Text()), Text);
  };
  EXPECT_FALSE(Named<TMenuItem>("MISpecialSystemChangesClear")->Enabled());
  // The list shows the file types: a file type association.
  ShowType("File types");
  // Two answers for two adds: the first is accepted, and the empty one cancels the second.
  Typed = {".abc", ""};
  Named<TMenuItem>("MISpecialSystemChangesAdd")->Click();
  EXPECT_EQ(Display(), "File type associations for '.abc'|File types;");
  EXPECT_TRUE(Named<TMenuItem>("MISpecialSystemChangesClear")->Enabled());
  // Cancelled: nothing added.
  Named<TToolButton>("TBSpecialSystemChangesAdd")->Click();
  EXPECT_EQ(T.RowCount(), 1);
  // The environment variables shown: one inserted before the first row.
  ShowType("Environment variables");
  Typed = {"PATH"};
  // At is 0, so the new change takes row 0, which is also the result, and the file type
  // association moves down to row 1.
  EXPECT_EQ(NewSpecialSystemChange(1, 0), 0);
  EXPECT_EQ(Display(), "'PATH' environment variable|Environment variables;"
                       "File type associations for '.abc'|File types;");
  Typed = {"TEMP"};
  Named<TMenuItem>("MISpecialSystemChangesAdd")->Click();
  // The menu command appends, so with two rows present the new change is at row 2.
  EXPECT_EQ(S(T.GetStringByName(Str("@FLD@DisplayName"), 2)), "'TEMP' environment variable");
  // One entry for each time the panel was asked, the cancelled one included: twice with the file
  // types shown, then twice with the environment variables.
  EXPECT_EQ(Types, (std::vector<int32_t>{2, 2, 1, 1}));
  EXPECT_NE(GetRowId(Info_SpecialSystemChanges, 2, 0), GetRowId(Info_SpecialSystemChanges, 2, 1));
  // The package of selected rows is offered only when both are built.
  auto* Popup = Named<TPopupMenu>("PU_SpecialSystemChangesPopup");
  auto* Pack = Named<TMenuItem>("MISpecialSysChgs_3264");
  // The loop below calls OnPopup directly, so the handler has to be present.
  ASSERT_TRUE(Popup && Pack && Popup->OnPopup);
  Named<TMenuItem>("MISpecialSystemChangesSelectAll")->Click();
  for (const int32_t Mode : {1, 3}) {
    WriteInfoGlobalInt("3264Mode", Mode);
    Popup->OnPopup(Popup);
    // Of the two modes tried, only 3 enables the item. The handler runs again after each change
    // because the state is worked out when the popup opens.
    EXPECT_EQ(Pack->Enabled(), Mode == 3);
  }
  Named<TMenuItem>("MISpecialSysChgs_3264_64")->Click();
  // All rows were selected before, so the command must reach each of them and not just the current
  // one.
  for (int32_t R = 0; R < T.RowCount(); ++R) EXPECT_EQ(T.GetIntegerByName(Str("@FLD@3264"), R), 2);
  WriteInfoGlobalInt("3264Mode", 1);
  // Select all, remove the selection (the list is not filtered); then
  // Clear removes what a new add listed.
  Named<TMenuItem>("MISpecialSystemChangesSelectAll")->Click();
  Named<TMenuItem>("MISpecialSystemChangesRemoveSelected")->Click();
  EXPECT_EQ(T.RowCount(), 0);
  Typed = {"LIB"};
  Named<TMenuItem>("MISpecialSystemChangesAdd")->Click();
  ASSERT_EQ(T.RowCount(), 1);
  Named<TMenuItem>("MISpecialSystemChangesClear")->Click();
  EXPECT_EQ(T.RowCount(), 0);
  EXPECT_FALSE(Named<TMenuItem>("MISpecialSystemChangesSelectAll")->Enabled());
  // The scripted AskChange holds references to this test's local variables, so the global host
  // must drop it before they go out of scope.
  ResetSpecialChangesHost();
}

} // namespace
