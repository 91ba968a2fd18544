// The special system changes' list on the main form: its grid and popup,
// new changes (appended or inserted) through the changes' properties panel,
// and the list's common commands.
#include <windows.h>

#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/HostCalls.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_FolderRefs.h"
#include "ui/main/items/UZUD_181_ItemLists.h"
#include "ui/main/languages/UZUD_181_UpdatingVersions.h"
#include "ui/main/variables/UZUD_181_VarTables.h"
#include "ui/panels/UZUD_181_ItemDialogs.h"
#include "ui/panels/UZUD_181_Properties_SysChgs.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Menus.h"

// Builds the special system changes' grid, popup and add button on their page of the main form and
// runs the commands behind them. BindSpecialChangesPage has to run first, because the other
// functions reach the controls by name through the form it stores. A menu item or the add button
// calls Command, which changes the table and then fits the grid and the enabled state to the
// result. A new change is edited in the scratch EditTable and enters the list only once its
// dialogs are accepted. The dialogs go through SpecialChangesHost, which ResetSpecialChangesHost
// fills.
TSpecialChangesHost SpecialChangesHost;

namespace {

// Null until BindSpecialChangesPage stores a form, so each user checks Get() before touching it.
TWeak<TFormMain> GForm;

// Gives null both for a missing component and for one of another class, so callers test the
// result. The names passed in must stay equal to those given to the controls in
// BindSpecialChangesPage.
template <class T> T* Named(const char* Name) {
  TFormMain* F = GForm.Get();
  return F && Name ? dynamic_cast<T*>(F->FindComponent(Str(Name))) : nullptr;
}

// The texts of the rows live in the project texts under the ids of slot 2.
constexpr int32_t kTextSlot = 2;
// The properties the changes' panel edits for a new change.
const TPropertySet kChangeProperties{1,  3,  10, 14, 65, 66, 67, 68, 69, 70, 71, 72,
                                     73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84};
// These need rows to act on and are disabled for an empty table. Add and Insert are left out,
// since they must work on an empty list too.
const char* const kCommonItems[3] = {"MISpecialSystemChangesRemoveSelected",
                                     "MISpecialSystemChangesClear",
                                     "MISpecialSystemChangesSelectAll"};

TMFldStream* Changes() {
  return Info_SpecialSystemChanges.Stream.get();
}

bool AskChange(TMainStream_Info& Edit, const Str& Caption) {
  return HostAnswer(SpecialChangesHost.AskChange, false, Edit, Caption);
}

bool ConfirmPackage() {
  return HostAnswer(SpecialChangesHost.ConfirmPackage, false);
}

// The type the list is filtered to (the folder its tree shows), else file
// types.
int32_t ShownType() {
  const Str Folder = ListCurrentFolder(Info_SpecialSystemChanges, 0);
  return Folder.Empty() ? 2 : SpecialChangeTypeOf(Folder);
}

// The data row under the grid's current row; -1 without one.
int32_t CurrentChangeRow() {
  TMFldStream* T = Changes();
  auto* G = Named<TDrawGrid>("Grid_SpecialSystemChanges");
  // Grid rows count the fixed header rows, view rows don't. With one header row, grid row 3 is
  // view row 2, which under a filter may be data row 5.
  if (!T || !G || T->RowCount() == 0) return -1;
  // The grid shows the list's view (filtered to a type).
  const int32_t Row = ViewRowToDataRow(Info_SpecialSystemChanges, 0, G->Row() - G->FixedRows());
  return Row >= 0 && Row < T->RowCount() ? Row : -1;
}

// Finds the node by its text, so the tree's captions must equal SpecialChangeTypeText. The first
// match is selected; without a match the selection stays as it is.
void SelectTypeNode(int32_t Type) {
  TFormMain* F = GForm.Get();
  TTreeNT* Tree = F ? F->TreeFoldersGridSpecialSystemChanges : nullptr;
  if (!Tree) return;
  const Str Text = SpecialChangeTypeText(Type);
  for (TTreeNTNode* N = Tree->Items()->GetFirstNode(); N; N = N->GetNext())
    if (N->Text() == Text) {
      Tree->SetSelected(N);
      return;
    }
}

// Current is a data row to move to, or -1 to leave the grid's current row alone.
void ShowChangeRows(int32_t Current) {
  auto* G = Named<TDrawGrid>("Grid_SpecialSystemChanges");
  TMFldStream* T = Changes();
  if (!G || !T) return;
  const int32_t Shown = GetViewRowCount(Info_SpecialSystemChanges, 0);
  // At least one row stays under the header: with one fixed row and nothing shown the count is 1 +
  // 1 = 2, a single blank line.
  G->SetRowCount(G->FixedRows() + std::max(Shown, 1));
  const int32_t ViewRow =
      Current >= 0 ? DataRowToViewRow(Info_SpecialSystemChanges, 0, Current) : -1;
  // A row that the filter hides has no place in the view, so the current row is then not moved.
  if (ViewRow >= 0 && ViewRow < Shown) G->SetRow(G->FixedRows() + ViewRow);
  G->Invalidate();
}

bool AskWarning(const char* Text) {
  return HostAnswer(SpecialChangesHost.AskOkCancel, false, Str("Warning"), Str(Text));
}

// The list's common commands: remove the selected rows, remove the listed
// rows, select every row.
void RemoveSelectedChanges() {
  TMainStream_Info& T = Info_SpecialSystemChanges;
  TFormMain* F = GForm.Get();
  if (!T.Stream || (F && F->RefuseDuringItemCommand())) return;
  // The rows are collected before the question, so an empty selection ends the command without a
  // prompt.
  const std::vector<int32_t> Rows = SelectedDataRows(T);
  if (Rows.empty()) return;
  if (!AskWarning("This will remove all the selected items.|nDo you want to continue with it ?"))
    return;
  ClearTableIdMarks(T);
  BeginTableUpdate(T);
  T.Stream->DeleteRowList(Rows);
  EndTableUpdate(T);
  MarkProjectModified();
}

void ClearChanges() {
  TMainStream_Info& T = Info_SpecialSystemChanges;
  TFormMain* F = GForm.Get();
  if (!T.Stream || T.Stream->RowCount() == 0 || (F && F->RefuseDuringItemCommand())) return;
  if (!AskWarning("This will remove all the listed items.|nDo you want to continue with it ?"))
    return;
  BeginTableUpdate(T);
  DeleteListedRows(T, 0, true, -1);
  EndTableUpdate(T);
  MarkProjectModified();
}

// Bits is 1 for the 32-bit package, 2 for the 64-bit one and 3 (1 + 2) for both. The menu items
// call this directly rather than through Command, so ShowChangeRows doesn't follow.
void AssignPackage(int32_t Bits) {
  TMainStream_Info& T = Info_SpecialSystemChanges;
  TFormMain* F = GForm.Get();
  if (!T.Stream || (F && F->RefuseDuringItemCommand())) return;
  const std::vector<int32_t> Rows = SelectedDataRows(T);
  if (Rows.empty()) return;
  BeginTableUpdate(T);
  for (int32_t R : Rows) T.Stream->SetIntegerByName(Str("@FLD@3264"), R, Bits);
  EndTableUpdate(T);
  MarkProjectModified();
}

// Which is the Command number from the popup's item table in BindSpecialChangesPage; the two must
// be changed together. The grid is refreshed after each command, even one the user cancelled.
void Command(int32_t Which) {
  TFormMain* F = GForm.Get();
  if (!F || !Changes()) return;
  int32_t Current = -1;
  switch (Which) {
  case 0:
  case 1: {
    // Add passes -1 and so appends. Insert passes the current data row, which is also -1 when the
    // list is empty, so it then appends as well.
    const int32_t At = Which == 1 ? CurrentChangeRow() : -1;
    const int32_t Row = NewSpecialSystemChange(ShownType(), At);
    if (Row < 0) break;
    // The type is read back from the stored row because the panel may have changed it. The node is
    // selected before ShowChangeRows, which can move to the new row only if the view lists it.
    SelectTypeNode(Changes()->GetIntegerByName(Str("@FLD@TypeI"), Row));
    Current = Row;
    break;
  }
  case 2: RemoveSelectedChanges(); break;
  case 3: ClearChanges(); break;
  case 4:
    if (Info_SpecialSystemChanges.Grid) SelectAllGridRows(*Info_SpecialSystemChanges.Grid);
    UpdateViewFromGrid(Info_SpecialSystemChanges, 0);
    break;
  default: break;
  }
  ShowChangeRows(Current);
  EnableSpecialChangeCommands(Changes()->RowCount() > 0);
}

} // namespace

// Assigning a fresh host first drops any hooks set earlier, so replacements must be installed
// after this call.
void ResetSpecialChangesHost() {
  SpecialChangesHost = TSpecialChangesHost{};
  SpecialChangesHost.AskChange = [](TMainStream_Info& Edit, const Str& Caption) {
    return ShowNewSpecialChangeDialog(nullptr, &Edit, 0, Caption, 0, kChangeProperties);
  };
  SpecialChangesHost.ConfirmPackage = ConfirmTargetPackage;
  SpecialChangesHost.AskOkCancel = [](const Str& Caption, const Str& Text) {
    return MsgWarnOkCancel(Caption, Text);
  };
}

// Returns the data row of the new change, or -1 when there is no table, a dialog is refused or the
// insertion fails. At is the data row to insert at, -1 to append.
int32_t NewSpecialSystemChange(int32_t Type, int32_t At) {
  TMFldStream* T = Changes();
  if (!T) return -1;
  if (Type != 1) Type = 2;
  BeginEditTable(Info_SpecialSystemChanges);
  const int32_t E = EditTable.Stream->AppendRecord(nullptr);
  EditTable.Stream->SetIntegerByName(Str("@FLD@TypeI"), E, Type);
  EditTable.Stream->SetStringByName(Str("@FLD@TypeS"), E, SpecialChangeTypeText(Type));
  // The row gets its id before the panel opens, because the texts entered there are kept under
  // that id.
  EnsureRowId(EditTable, kTextSlot, E);
  int32_t Row = -1;
  // The package is asked about only after the panel was accepted. Refusing either one leaves Row
  // at -1 and the list untouched.
  if (AskChange(EditTable, Str("Insert special system change")) && ConfirmPackage()) {
    // A position outside the table becomes -1: with 3 rows, At 0 to 2 is kept and 3 turns into -1.
    Row = InsertEditRows(Info_SpecialSystemChanges, At >= 0 && At < T->RowCount() ? At : -1);
    if (Row >= 0) {
      // The panel may have changed the type.
      const int32_t Kind = T->GetIntegerByName(Str("@FLD@TypeI"), Row) == 1 ? 1 : 2;
      T->SetIntegerByName(Str("@FLD@3264"), Row, ControlServices.CurrentPackageChoice);
      T->SetStringByName(Str("@FLD@TypeS"), Row, SpecialChangeTypeText(Kind));
      // The display name is built from the final type and the row's first text field, so it has to
      // come after the panel's values are in the list.
      T->SetStringByName(
          Str("@FLD@DisplayName"), Row,
          SpecialChangeDisplayName(Kind, T->GetStringByName(Str("@FLD@SysChgS1"), Row)));
      MarkProjectModified();
    }
  }
  // Closes the BeginEditTable above on success and on cancel alike; a new early return between the
  // two would skip it.
  EndEditTable(false);
  return Row;
}

void RefreshSpecialChangesList() {
  ShowChangeRows(-1);
  EnableSpecialChangeCommands(Changes() && Changes()->RowCount() > 0);
}

void EnableSpecialChangeCommands(bool On) {
  for (const char* N : kCommonItems)
    if (auto* M = Named<TMenuItem>(N)) M->SetEnabled(On);
}

void BindSpecialChangesPage(TFormMain& Form) {
  GForm = &Form;
  // An existing grid means the page was already built, so a second call only stores the form
  // again.
  if (Form.FindComponent(Str("Grid_SpecialSystemChanges")) || !Form.NBPages) return;
  TWinControl* Page = nullptr;
  for (int32_t P = 0; P < Form.NBPages->PageCount(); ++P)
    if (Form.NBPages->Pages().Get(P) == Str("SpecialSystemChanges")) Page = Form.NBPages->Page(P);
  TMainStream_Info& T = Info_SpecialSystemChanges;
  // Checked before any control is created, so a call that stops here leaves nothing half built and
  // can be repeated later.
  if (!Page || !T.Stream || !T.Definition) return;
  auto* Popup = new TPopupMenu(&Form);
  Popup->Name = "PU_SpecialSystemChangesPopup";
  const struct {
    const char* Name;
    const char* Caption;
    int32_t Command;
  } Items[] = {
      {"MISpecialSystemChangesAdd", "Add special system change", 0},
      {"MISpecialSystemChangesInsert", "Insert special system change", 1},
      {"", "-", -1},
      {"MISpecialSystemChangesRemoveSelected", "Remove selected", 2},
      {"MISpecialSystemChangesClear", "Clear", 3},
      {"MISpecialSystemChangesSelectAll", "Select all", 4},
  };
  for (const auto& I : Items) {
    // Copied so that each handler keeps its own number after the loop ends; -1 marks the
    // separator, which gets no handler.
    const int32_t C = I.Command;
    Popup->Items()->Add(
        NewItem(&Form, Str(I.Caption), 0,
                C < 0 ? TNotifyEvent() : TNotifyEvent([C](TObject*) { Command(C); }), Str(I.Name)));
  }
  // The package of the selected rows, offered when both are built.
  auto* Pack =
      NewItem(&Form, Str("32/64-bit package"), 0, TNotifyEvent(), Str("MISpecialSysChgs_3264"));
  const struct {
    const char* Name;
    const char* Caption;
    int32_t Bits;
  } Packages[] = {{"MISpecialSysChgs_3264_32", "Assign to 32bit package", 1},
                  {"MISpecialSysChgs_3264_64", "Assign to 64bit package", 2},
                  {"MISpecialSysChgs_3264_3264", "Assign to both 32bit and 64bit packages", 3}};
  for (const auto& P : Packages) {
    const int32_t Bits = P.Bits;
    Pack->Add(NewItem(
        &Form, Str(P.Caption), 0, [Bits](TObject*) { AssignPackage(Bits); }, Str(P.Name)));
  }
  Popup->Items()->Add(Pack);
  // Worked out at each opening, since the selection and the package setting can change in between.
  Popup->OnPopup = [](TObject*) {
    if (auto* M = Named<TMenuItem>("MISpecialSysChgs_3264"))
      M->SetEnabled(IsDual3264Package() && !SelectedDataRows(Info_SpecialSystemChanges).empty());
  };
  // The add button joins the page's tool bar.
  if (Form.ToolBar_32_64_SpecialSysChgs) {
    auto* B = new TToolButton(&Form);
    B->Name = "TBSpecialSystemChangesAdd";
    B->Hint = "Add special system change";
    B->ShowHint = true;
    B->ImageIndex = 12;
    B->OnClick = [](TObject*) { Command(0); };
    B->SetParent(Form.ToolBar_32_64_SpecialSysChgs);
  }
  auto* G = new TItemGrid(&Form);
  G->Name = "Grid_SpecialSystemChanges";
  G->SetParent(Page);
  G->SetAlign(alClient);
  G->SetDefaultRowHeight(18);
  // A table that already has a grid keeps its binding and column setup.
  if (!T.Grid) {
    G->BindTable(&T);
    T.HeaderRows = 1;
    T.FirstDataCol = 1;
    T.DataCols = 0;
    for (int32_t Line = 0; T.ColumnOrder && Line < T.ColumnOrder->LineCount(); ++Line) {
      Str Name;
      T.ColumnOrder->GetLine(Line, Name);
      // Counting stops at the first name that is no field: if the third line is unknown, DataCols
      // is 2 even when later lines are valid.
      if (T.Stream->FieldIndexByName(Name) < 0) break;
      ++T.DataCols;
    }
    SetGridColumnCount(*G, 0);
    SetupItemGridMetrics(T);
    SetGridOwnerHandler(G);
  }
  G->SetPopupMenu(Popup);
  ShowChangeRows(-1);
  EnableSpecialChangeCommands(T.Stream->RowCount() > 0);
}
