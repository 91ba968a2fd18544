/*
 * Creates rows in the shortcut, registry, execution and INI lists and moves the user between rows
 * that share an id. A dialog item starts as one record in EditTable, is edited in a modal dialog,
 * gets its missing folder, key or file, and is then copied into its list inside a bulk update; the
 * shortcuts for selected files and for the uninstaller are written straight into the list. Row
 * positions can shift while tables change, so the creating code holds record numbers and looks the
 * position up again at each use. Questions, warnings and page changes go through NewItemsHost, and
 * an empty hook falls back to the built-in function. The form's part at the end supplies the menu
 * and tool bar rows, connects the clicks and refuses creation while another item command runs.
 */
#include "ui/main/items/UZUD_181_NewItems.h"

#include <windows.h>

#include <cctype>
#include <string>

#include "project/items/UZUD_181_GridFields.h"
#include "project/items/UZUD_181_GridFields_impl.h"
#include "project/items/UZUD_181_GridFields_order.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_FolderRefs.h"
#include "ui/main/items/UZUD_181_ItemChanges.h"
#include "ui/main/items/UZUD_181_ItemImports.h"
#include "ui/main/project/UZUD_181_PageChange.h"
#include "ui/panels/UZUD_181_ItemDialogs.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_Ini.h"
#include "ui/panels/UZUD_181_Properties_Link.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/StdCtrls.h"

// Shared by all the wrappers below, which test their hook at each call, so a hook can be set or
// cleared at any moment between two calls.
TNewItemsHost NewItemsHost;

// Assigning a fresh object drops every hook at once, those set by BindNewItemsServices included;
// the wrappers then call the built-in functions directly.
void ResetNewItemsHost() {
  NewItemsHost = TNewItemsHost{};
}

namespace {

// FileLinkId holds the id a file shares with its shortcuts, FileExecId the id it shares with its
// executions. The searches below take 0 or less as "not bound".
ZSTR_CONST(kFileLinkId, "@FLD@FileLinkId")
ZSTR_CONST(kFileExecId, "@FLD@FileExecId")
ZSTR_CONST(kLinkLinked, "@FLD@LinkLinked")
ZSTR_CONST(kFullOutPath, "@FLD@FullOutPath")
ZSTR_CONST(k3264, "@FLD@3264")

TWeak<TFormMain> NewItemsForm;

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which a plain char can hold for bytes above 127. Both sides of a comparison
// must be folded.
std::string Folded(std::string_view S) {
  std::string R(S);
  for (char& C : R) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return R;
}

// Returns false for a kind without a dialog, which the caller can't tell from Cancel. Destination
// is 11 when Flags has 0x800 and -1 otherwise, and it goes only into the link and registry sets,
// the two kinds for which CreateNewItem raises that flag.
bool NewItemDialog(int32_t Kind, const Str& Caption, uint32_t Flags) {
  // The kind's properties panel, floating and modal, with the sets the
  // embedded panels show; asked for the folder or key, it shows its
  // destination tree too.
  const int32_t Destination = (Flags & 0x800) ? 11 : -1;
  switch (Kind) {
  case ilLinks:
    return ShowNewLinkDialog(
        nullptr, &EditTable, 0, Caption, Flags,
        TPropertySet{0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 24, 27, 28, 38, 39, Destination});
  case ilRegs:
    return ShowNewRegistryValueDialog(nullptr, &EditTable, 0, Caption, Flags,
                                      TPropertySet{0, 1, 2, 3, 4, 5, 14, 17, 19, 20, Destination});
  case ilExecutions:
    return ShowNewExecutionDialog(
        nullptr, &EditTable, 0, Caption, Flags,
        TPropertySet{1, 2, 3, 4, 7, 9, 12, 13, 14, 22, 24, 29, 30, 41, 56});
  case ilIniEntries:
    return ShowNewIniEntryDialog(nullptr, &EditTable, 0, Caption, Flags,
                                 TPropertySet{0, 1, 2, 3, 4, 5, 7, 14, 17, 20, 32, 40});
  default: return false;
  }
}

// The answer alone is returned; what the user typed is left in EditTable's record, where
// CreateNewItem picks it up.
bool AskNewItem(int32_t Kind, const Str& Caption, uint32_t Flags) {
  if (NewItemsHost.AskNewItem) return NewItemsHost.AskNewItem(Kind, Caption, Flags);
  return NewItemDialog(Kind, Caption, Flags);
}

// False means that no item is made. The package itself isn't returned: CreateNewItem reads it from
// ControlServices.CurrentPackageChoice right after this call, so a replacement hook has to leave
// its choice there.
bool ConfirmPackage() {
  if (NewItemsHost.ConfirmTargetPackage) return NewItemsHost.ConfirmTargetPackage();
  return ConfirmTargetPackage();
}

// Path carries the answer back. CreateNewItem tests it for being empty as well as testing the
// result when it asks for a folder or key.
bool AskFolder(Str& Path, TMainStream_Info* List, TMainStream_Info* Folders, const Str& Popup,
               const Str& Message, const Str& Caption) {
  if (NewItemsHost.AskFolder)
    return NewItemsHost.AskFolder(Path, List, Folders, Popup, Message, Caption);
  return AskFolderPath(Path, List, Folders, Popup, Message, Caption);
}

void Warn(const Str& Caption, const Str& Text) {
  if (NewItemsHost.Warn)
    NewItemsHost.Warn(Caption, Text);
  else
    MsgWarning(Caption, Text);
}

// The folder a list shows when it is filtered to one (empty: none).
Str ShownFolder(const TMainStream_Info& List) {
  // View 0 is the one the list's grid shows. CreateNewItem takes an empty result as "destination
  // unknown" and raises 0x800, so that the dialog offers the destination tree.
  return List.Views[0].Filter.FolderFilterOn ? ListCurrentFolder(List, 0) : Str();
}

// The listed file whose output path is Path (letter case aside); -1 none.
int32_t FileRowOfOutput(const Str& Path) {
  // An empty path must not reach the loop: it would match the first file whose own output path is
  // empty, and a new shortcut without a target would be bound to that file.
  if (!Info_Files.Stream || Path.Empty()) return -1;
  TMFldStream& F = *Info_Files.Stream;
  const int32_t f = F.FieldIndexByName(kFullOutPath());
  if (f < 0) return -1;
  const std::string Want = Folded(Path.View());
  // The first match wins when several files share an output path.
  for (int32_t R = 0; R < F.RowCount(); ++R)
    if (Folded(F.GetString(f, R).View()) == Want) return R;
  return -1;
}

// The file row's id in Slot (drawn when it has none), the dependent list's
// counter of the slot raised to it so that both tables agree.
int32_t FileIdFor(TMainStream_Info& Dependent, int32_t Slot, int32_t FileRow) {
  // Drawing the id can change the files table, so callers look the file's position up again
  // afterwards. The slots used here are 1 for shortcuts, stored in FileLinkId, and 4 for
  // executions, stored in FileExecId.
  const int32_t Id = EnsureRowId(Info_Files, Slot, FileRow);
  if (Id > 0) RaiseTableIdCounter(Dependent, Slot, Id);
  return Id;
}

// Row of Stream (physical position) followed across a change that may
// reorder the table.
struct TRowMark {
  // The mark refers to the stream and must not outlive it. Row() searches anew at each call, so
  // write M.Row() in every access and don't keep its result: a row marked at position 2 and then
  // sorted to the top answers 0 from then on.
  TMFldStream& S;
  int32_t Rec;
  TRowMark(TMFldStream& Stream, int32_t Row) : S(Stream), Rec(Stream.RecordOfRow(Row)) {}
  int32_t Row() const { return S.PositionOfRecord(Rec); }
};

// The key of a registry row expanded through the project's variables, for
// the duplicate search.
Str ExpandedKey(const Str& Definitions, const Str& Key) {
  // Works on a copy, so the key stored in the table keeps its variables.
  Str R = Key;
  // EngineContextText is global and is put back after the expansion, so a search through many rows
  // leaves it as it was found.
  const Str Saved = EngineContextText;
  ExpandVariablesInContext(Definitions, R);
  EngineContextText = Saved;
  return R;
}

// The listed registry value with Key and Name, both sides expanded, letter
// case aside as the registry compares them; Except aside; -1 none.
int32_t FindListedRegistryValue(const Str& Key, const Str& Name, int32_t Except) {
  // Info_Regs.Stream must exist; there is no test for it here.
  TMFldStream& T = *Info_Regs.Stream;
  const int32_t fk = T.FieldIndexByName(Str("@FLD@RegKey"));
  const int32_t fn = T.FieldIndexByName(Str("@FLD@RegValName"));
  if (fk < 0 || fn < 0) return -1;
  TRegKeyContext Context;
  // Built once for the whole search, because the same definitions serve the wanted key and each
  // listed one.
  BuildRegistryKeyContext(Context);
  const std::string K = Folded(ExpandedKey(Context.Definitions, Key).View());
  const std::string N = Folded(Name.View());
  for (int32_t R = 0; R < T.RowCount(); ++R) {
    // The name is compared first and without expansion, so the costlier key expansion runs just
    // for rows of the same name. With 100 values of which 3 carry the name, at most 3 listed keys
    // are expanded.
    if (R == Except || Folded(T.GetString(fn, R).View()) != N) continue;
    if (Folded(ExpandedKey(Context.Definitions, T.GetString(fk, R)).View()) == K) return R;
  }
  return -1;
}

// The execution time a new execution starts with: the list's filter time
// (the two "all" nodes stand for their first time), else 1; FileId: the
// file the filter stands on.
// Set while the execution-times tree's own command runs: the node's time
// counts with the list's filter off too.
bool TimeOfTreeNode = false;

// FileId receives the filter's second value, which CreateNewItem compares with the files'
// FileExecId. With the filter on, FolderValue 64 and SecondValue 9 give time 64 and file id 9.
// With the filter off and TimeOfTreeNode false the result is time 1 and file id 0.
int32_t NewExecutionTime(int32_t& FileId) {
  FileId = 0;
  const TFilterInfo& F = Info_Executions.Views[0].Filter;
  if ((!F.FolderFilterOn && !TimeOfTreeNode) || F.FolderValue <= 0) return 1;
  FileId = F.SecondValue;
  // The two collective values 255 and 65280 become 1 and 512. Neither result shares a bit with
  // 0x6060, so an execution created under them is not a linked one and needs no file.
  if (F.FolderValue == 255) return 1;
  if (F.FolderValue == 65280) return 512;
  return F.FolderValue;
}

// The time is kept in three places that have to agree: the number, its text and the install order
// cell. Change it through this function and not by setting one column.
void SetExecTime(TMainStream_Info& Table, int32_t Row, int32_t Time) {
  TMFldStream& T = *Table.Stream;
  T.SetIntegerByName(Str("@FLD@ExecTimeI"), Row, Time);
  T.SetStringByName(Str("@FLD@ExecTimeS"), Row, ExecTimeToText(Time));
  // GetCellInfo takes a record number and not a row position, hence the conversion.
  // SetInstallOrder is handed the cell's memory itself, so a field with a Size under 16 is left
  // untouched.
  const int32_t ix = T.FieldIndexByName(Str("@FLD@InstIx"));
  TCellInfo Cell;
  if (ix >= 0 && T.GetCellInfo(ix, T.RecordOfRow(Row), Cell) && Cell.Cell && Cell.Field.Size >= 16)
    SetInstallOrder(Cell.Cell, Time);
}

// The default serves the INI entries; CreateNewItem has turned other kinds away before it asks for
// a caption.
const char* NewItemCaption(int32_t Kind) {
  switch (Kind) {
  case ilLinks: return "New link";
  case ilRegs: return "New registry value";
  case ilExecutions: return "Insert new command";
  default: return "Insert new 'Ini file' entry";
  }
}

// Makes Row of list Kind the grid's current row (through the view), or the
// view's selection when the list has no grid.
void SelectListRow(TMainStream_Info& T, int32_t Row) {
  // A row that no longer exists is ignored and the present selection stays.
  if (!T.Stream || !T.Stream->IsValidRow(Row)) return;
  if (!T.Grid) {
    SelectTableRows(T, Row, Row, 0);
    return;
  }
  // Under a filter the grid's rows are view rows. Data row 3 shown as the second line has view row
  // 1, and with one header row it stands in grid row 2.
  const int32_t V = IsViewFilterActive(T, 0) ? DataRowToViewRow(T, 0, Row) : Row;
  if (V < 0) {
    SelectTableRows(T, Row, Row, 0); // filtered out: the view still knows it
    return;
  }
  // The grid is changed first and the view is then updated from it, because CurrentRow and the
  // selection scans read the view. The current column is kept, so the list doesn't scroll sideways
  // on this account.
  SelectGridRows(*T.Grid, V + T.HeaderRows, 1);
  T.Grid->SetCurrentCell(T.Grid->Col(), V + T.HeaderRows);
  UpdateViewFromGrid(T, 0);
}

// 0 stands for "no page"; ShowRowOnPage then leaves the page as it is.
int32_t NavigationIdOfKind(int32_t Kind) {
  switch (Kind) {
  case ilFiles: return 1;
  case ilTempFiles: return 2;
  case ilLinks: return 3;
  case ilRegs: return 4;
  case ilExecutions: return 5;
  case ilIniEntries: return 6;
  default: return 0;
  }
}

// Tables are recognised by address, so the reference has to be the global list table and not a
// copy. The result is -1 for a table outside the six lists.
int32_t KindOfTable(const TMainStream_Info& T) {
  for (int32_t K : {ilFiles, ilTempFiles, ilLinks, ilRegs, ilIniEntries, ilExecutions})
    if (ItemListTable(K) == &T) return K;
  return -1;
}

// The list's page, then the row.
void ShowRowOnPage(int32_t Kind, int32_t Row) {
  TMainStream_Info* T = ItemListTable(Kind);
  if (!T) return;
  // The page change is optional: without a bound form or a navigation id the row is selected all
  // the same.
  if (TFormMain* F = NewItemsForm.Get())
    if (const int32_t Id = NavigationIdOfKind(Kind)) F->NavigateToNavigationId(Id);
  SelectListRow(*T, Row);
}

void ShowListRow(TMainStream_Info& T, int32_t Row) {
  const int32_t Kind = KindOfTable(T);
  // The hook gets the list kind in place of the table and takes over completely; neither the page
  // nor the selection is touched here then.
  if (NewItemsHost.ShowRow) {
    NewItemsHost.ShowRow(Kind, Row);
    return;
  }
  ShowRowOnPage(Kind, Row);
}

// The view is refreshed from the grid first, since it may still hold an earlier row. The result is
// a data row, or -1 when there is no valid current one.
int32_t CurrentRow(TMainStream_Info& T) {
  if (!T.Stream) return -1;
  if (T.Grid) UpdateViewFromGrid(T, 0);
  const int32_t R = T.Views[0].DataRow;
  return T.Stream->IsValidRow(R) ? R : -1;
}

// A missing table, column or current row gives 0, the same as an unbound row, so callers need the
// single test for an id above 0.
int32_t CurrentId(TMainStream_Info* T, const Str& Column) {
  if (!T || !T->Stream) return 0;
  const int32_t f = T->Stream->FieldIndexByName(Column);
  const int32_t R = CurrentRow(*T);
  return f < 0 || R < 0 ? 0 : T->Stream->GetInteger(f, R);
}

// The choice between several bound rows: a list under the two-line
// message (executions with their "Command" and "Linked" columns); Enter or
// a double click takes the selected line, Esc cancels. The index, -1 none.
int32_t ChooseLinkedRowDialog(const std::vector<Str>& Lines, bool Executions) {
  // Returns an index into Lines and not a table row. Without an Application object or without
  // lines no dialog is opened.
  if (!Application || Lines.empty()) return -1;
  auto* D = new TForm(Application);
  // Frees the form on every way out. The list belongs to the form, so its ItemIndex has to be read
  // before this function returns.
  struct TFree {
    TForm* F;
    ~TFree() { FreeComponent(F); }
  } Free{D};
  D->SetCaption(Str("Go to linked item"));
  D->SetBorderStyle(bsDialog);
  D->SetBorderIcons(biSystemMenu);
  D->Position = poMainFormCenter;
  // With KeyPreview the form sees keys before the focused control does, which lets its OnKeyDown
  // handle Enter and Esc while the list has the focus.
  D->KeyPreview = true;
  D->Font().SetName(Str("Tahoma"));
  D->Font().SetHeight(-11);
  // The message ends at 8 + 28 = 36, so the list starts at 40. For executions the heading label
  // takes 38 to 52 and the list starts at 56.
  const int32_t W = 460, ListTop = Executions ? 56 : 40, ListH = 160;
  auto* Message = new TLabel(D);
  Message->SetParent(D);
  Message->SetAutoSize(false);
  Message->WordWrap = true;
  Message->SetCaption(
      Str("There are more items linked to the current one.\r\nSelect the preferred item."));
  Message->SetBounds(8, 8, W - 16, 28);
  if (Executions) {
    auto* Heads = new TLabel(D);
    Heads->SetParent(D);
    Heads->SetCaption(Str("Command  |  Linked"));
    Heads->SetBounds(8, 38, W - 16, 14);
  }
  auto* List = new TListBox(D);
  List->Name = Str("LBLinkedItems");
  List->SetParent(D);
  List->SetBounds(8, ListTop, W - 16, ListH);
  List->TabStop = true;
  for (const Str& L : Lines) List->Items().Add(L);
  // The first line is selected from the start, so Enter right after opening gives a valid answer.
  List->SetItemIndex(0);
  List->OnDblClick = [D, List](TObject*) {
    if (List->ItemIndex() >= 0) D->SetModalResult(mrOk);
  };
  auto* Ok = new TButton(D);
  Ok->SetParent(D);
  Ok->SetCaption(Str("&Ok"));
  Ok->ModalResult = mrOk;
  Ok->SetDefault(true);
  Ok->TabStop = true;
  auto* Cancel = new TButton(D);
  Cancel->SetParent(D);
  Cancel->SetCaption(Str("&Cancel"));
  Cancel->ModalResult = mrCancel;
  Cancel->Cancel = true;
  Cancel->TabStop = true;
  // The 41 pixels below the list hold 8 of space, 25 of button and 8 of margin. With W = 460, Ok
  // spans 294 to 369 and Cancel 377 to 452, which leaves 8 at the right edge too.
  D->SetClientSize(W, ListTop + ListH + 41);
  Ok->SetBounds(W - 166, ListTop + ListH + 8, 75, 25);
  Cancel->SetBounds(W - 83, ListTop + ListH + 8, 75, 25);
  D->OnKeyDown = [D](TObject*, WORD& Key, TShiftState) {
    if (Key == VK_RETURN)
      D->SetModalResult(mrOk);
    else if (Key == VK_ESCAPE)
      D->SetModalResult(mrCancel);
    else
      return;
    // Setting Key to 0 consumes it, so the focused control doesn't act on the same key press;
    // other keys have returned above and pass on unchanged.
    Key = 0;
  };
  D->SetActiveControl(List);
  // Closing the window by its system button counts as Cancel, as does any other result than mrOk.
  if (D->ShowModal() != mrOk) return -1;
  const int32_t I = List->ItemIndex();
  return I >= 0 && I < static_cast<int32_t>(Lines.size()) ? I : -1;
}

// The rows of Target holding Id in IdColumn, Excluded aside, offered and
// gone to.
int32_t GoToRowsWithId(TMainStream_Info& Target, const Str& IdColumn, int32_t Id,
                       int32_t Excluded) {
  // Unbound rows all hold 0 in the id column. Without the test for an id above 0 they would match
  // one another and be offered as linked items.
  if (!Target.Stream || Id <= 0) return -1;
  TMFldStream& T = *Target.Stream;
  const int32_t f = T.FieldIndexByName(IdColumn);
  if (f < 0) return -1;
  std::vector<int32_t> Rows;
  // Excluded is a data row of Target, for searches that start in the same list; -1 leaves nothing
  // out.
  for (int32_t R = 0; R < T.RowCount(); ++R)
    if (R != Excluded && T.GetInteger(f, R) == Id) Rows.push_back(R);
  if (Rows.empty()) return -1;
  int32_t Row = Rows.front();
  // A single match is shown at once and the question comes only from two on. With ids 5, 0, 6, 6 a
  // search for 5 goes straight to row 0, while a search for 6 offers rows 2 and 3.
  if (Rows.size() > 1) {
    std::vector<Str> Lines;
    const bool IsExecs = &Target == &Info_Executions;
    // Each row must add exactly one line, since the picked index is used for Rows as well as for
    // Lines. A row skipped here would shift the choice to a wrong item.
    for (int32_t R : Rows) {
      if (IsExecs) {
        // The command and the file it runs beside.
        Lines.push_back(T.GetStringByName(Str("@FLD@ExecPath"), R) + "  |  " +
                        T.GetStringByName(kLinkLinked(), R));
        continue;
      }
      Str Kind, Path;
      DescribeItemRow(Target, R, Kind, Path);
      Lines.push_back(Kind.Empty() ? Path : Kind + ": " + Path);
    }
    const bool Execs = &Target == &Info_Executions;
    const int32_t Pick = NewItemsHost.ChooseLinkedRow ? NewItemsHost.ChooseLinkedRow(Lines, Execs)
                                                      : ChooseLinkedRowDialog(Lines, Execs);
    // Checked again for the hook's sake, whose answer may lie outside the list; such an answer
    // counts as Cancel.
    if (Pick < 0 || Pick >= static_cast<int32_t>(Rows.size())) return -1;
    Row = Rows[static_cast<size_t>(Pick)];
  }
  ShowListRow(Target, Row);
  return Row;
}

// The texts the edit record stored under its own ids (a value's data, a
// caption) go with the record when no item is made of it.
void DiscardEditRecordTexts() {
  // Must run while EditTable still holds its record, because the ids that lead to the texts are
  // read from row 0.
  if (!EditTable.Stream || EditTable.Stream->RowCount() == 0) return;
  for (int32_t Slot = 0; Slot < IdSlotCount; ++Slot) {
    const TLinkId_Info& S = EditTable.IdSlots[Slot];
    // Slots without an id column or with an empty text section have nothing to delete, and neither
    // has a slot whose id was never drawn.
    if (S.IdField.Empty() || !S.Section || S.Section->Empty()) continue;
    if (EditTable.Stream->GetIntegerByName(S.IdField, 0) <= 0) continue;
    MarkTableId(EditTable, Slot, 0);
    DeleteMarkedIdTexts(EditTable, Slot);
  }
  // The marks served only to pick the texts to delete and are cleared so that they don't carry
  // over to the next use of the table.
  ClearTableIdMarks(EditTable);
}

// A value needs a key, and the keys come from the project's registry keys
// only: without any there is nothing to choose.
bool HasRegistryKeys(TMainStream_Info& List) {
  // A list without a folder table counts as having no keys, just like an empty folder table.
  TMainStream_Info* Keys = GetFolderTableOf(&List);
  return Keys && Keys->Stream && Keys->Stream->RowCount() > 0;
}

// Appends or inserts the edit record into List before At and copies its
// cells; the new row, -1 when nothing was inserted.
int32_t InsertEditRecord(TMainStream_Info& List, int32_t At) {
  // A position at or past the end becomes -1, which appends. In a list of 5 rows, At = 4 inserts
  // before the last row, while 5 and -1 both append.
  if (At >= List.Stream->RowCount()) At = -1;
  return InsertEditRows(List, At < 0 ? -1 : At);
}

} // namespace

// Converts the grid's current row into the data row to insert before. With one header row, grid
// row 3 is view row 2, and a filter maps that on to its data row. On the header, in an empty list
// or without a grid the result is -1, which the callers turn into appending.
int32_t InsertionDataRow(TMainStream_Info& Table) {
  if (!Table.Stream || !Table.Grid) return -1;
  const int32_t V = Table.Grid->Row() - Table.HeaderRows;
  if (V < 0) return -1;
  const int32_t R = IsViewFilterActive(Table, 0) ? ViewRowToDataRow(Table, 0, V) : V;
  return Table.Stream->IsValidRow(R) ? R : -1;
}

// At is the data row to insert before, and a negative value appends. The result is the item's
// final row, or -1 when the user cancelled, a needed file or key was missing or the insertion
// failed. For a registry value that is listed already, it is the row of the overwritten value and
// At has no effect.
int32_t CreateNewItem(int32_t Kind, int32_t At) {
  TMainStream_Info* ListPtr = ItemListTable(Kind);
  if (!ListPtr || !ListPtr->Stream ||
      (Kind != ilLinks && Kind != ilRegs && Kind != ilExecutions && Kind != ilIniEntries))
    return -1;
  TMainStream_Info& List = *ListPtr;

  // Executions of times that run beside a file need a listed file first.
  int32_t FilterFileId = 0, Time = 1;
  if (Kind == ilExecutions) {
    Time = NewExecutionTime(FilterFileId);
    // 0x6060 covers the times 0x20, 0x40, 0x2000 and 0x4000. Time 64 is 0x40 and meets the mask,
    // so it needs a file; 512 is 0x200 and doesn't. Past this test the files stream is known to
    // exist for these times, and the later linked branches rely on that.
    if ((Time & 0x6060) && (!Info_Files.Stream || Info_Files.Stream->RowCount() == 0)) {
      Warn(Str("Error creating linked execution"),
           Str("The currently selected execution time|ncan contain just linked executions.|n|n"
               "At this moment there are no available files to link to."));
      return -1;
    }
  }

  // A list filtered to one key needs no choice, so the test applies only when no key is shown.
  if (Kind == ilRegs && ShownFolder(List).Empty() && !HasRegistryKeys(List)) {
    Warn(Str("New registry value"),
         Str("The project has no registry keys to add a value to.|n"
             "Add a key on the page Folders > Registry first."));
    return -1;
  }

  // The record made (or overwritten), inside the list's bulk update; the
  // grid goes to it once the update has ended.
  bool RefreshTree = false;
  // The lambda gives all early returns one cleanup path through the local objects' destructors. It
  // returns a record number and not a position, since closing the update scope may still reorder
  // the list.
  const int32_t Made = [&]() -> int32_t {
    int32_t Row = -1;
    bool Linked = false;
    // Declared first and therefore destroyed last: the record's texts and the edit table are dealt
    // with before the list's update closes. Keep the order of these three objects.
    TUpdateScope Scope(List);
    BeginEditTable(List);
    // Ended before ids are drawn for the list: the end hands the edit
    // table's id counters back to the list.
    struct TEditEnd {
      // Makes the end happen once: after End(true) on success, the destructor's End(false) does
      // nothing.
      bool Done = false;
      void End(bool Ok) {
        if (!Done) EndEditTable(Ok);
        Done = true;
      }
      ~TEditEnd() { End(false); }
    } EditEnd;
    // After the edit's end: a return without an item drops the record's
    // texts while the edit table still holds the record.
    struct TTextsOfRecord {
      // Turns true as soon as a list row has taken over the record, new or overwritten. From then
      // on the texts belong to that row and deleting them would empty it.
      bool Kept = false;
      ~TTextsOfRecord() {
        if (!Kept) DiscardEditRecordTexts();
      }
    } Texts;
    TMFldStream& e = *EditTable.Stream;
    // The edit table's one record, addressed as er up to the dialog and as row 0 after it.
    const int32_t er = e.AddRecord(nullptr);
    // A normal item, the link in a normal window, unless the dialog says
    // otherwise.
    e.SetIntegerByName(Str("@FLD@IMINT"), er, 3);
    if (Kind == ilLinks) {
      e.SetIntegerByName(Str("@FLD@ShowModeInt"), er, 1);
      e.SetStringByName(Str("@FLD@ShowMode"), er, Str("Normal"));
    }
    uint32_t Flags = 0;
    Str Folder;
    switch (Kind) {
    case ilLinks:
      Folder = ShownFolder(List);
      if (Folder.Empty())
        Flags |= 0x800;
      else
        e.SetStringByName(Str("@FLD@FileDir"), er, Folder);
      break;
    case ilRegs:
      Folder = ShownFolder(List);
      if (Folder.Empty())
        Flags |= 0x800;
      else
        e.SetStringByName(Str("@FLD@RegKey"), er, Folder);
      break;
    // Shown in the dialog with the time of the filter; the same time is written once more after
    // the insertion.
    case ilExecutions:
      e.SetIntegerByName(Str("@FLD@ExecTimeI"), er, Time);
      e.SetStringByName(Str("@FLD@ExecTimeS"), er, ExecTimeToText(Time));
      break;
    // The INI entry's slot 3 id is drawn before the dialog opens, so the record already has it
    // while it is being edited. If the item is dropped, DiscardEditRecordTexts finds the texts
    // through it.
    case ilIniEntries: EnsureRowId(EditTable, 3, er); break;
    default: break;
    }
    SelectTableRows(EditTable, er, er, 0); // what the dialog shows
    if (!AskNewItem(Kind, Str(NewItemCaption(Kind)), Flags)) return -1;
    // The record may be gone although the dialog was confirmed; all reads of row 0 below depend on
    // this test.
    if (e.RowCount() == 0) return -1;

    // A shortcut or value needs its folder or key: one the dialog left
    // empty is asked for (Cancel makes no item).
    if (Kind == ilLinks || Kind == ilRegs) {
      const Str Field(Kind == ilLinks ? "@FLD@FileDir" : "@FLD@RegKey");
      // Folder is empty here when the list wasn't filtered. It stays empty if the dialog supplied
      // the destination, which later tells the insertion to leave the copied cell alone.
      if (Folder.Empty() && e.GetStringByName(Field, 0).Empty()) {
        if (!AskFolder(Folder, &List, GetFolderTableOf(&List),
                       Str(Kind == ilLinks ? "PUFolders" : "PURegKeys"),
                       Str(Kind == ilLinks ? "Select the shortcut destination folder"
                                           : "Select the registry key"),
                       Str()) ||
            Folder.Empty())
          return -1;
        // Stored in the record as well as in Folder, because the search for an existing registry
        // value reads the key from the record.
        e.SetStringByName(Field, 0, Folder);
      }
    }

    // The file a linked execution runs beside.
    int32_t FileRow = -1;
    if (Kind == ilExecutions && (Time & 0x6060)) {
      Linked = true;
      // Under a file's node in the time filter the file is known by its execution id and no
      // question is asked. Otherwise the user picks an output path, which is then looked up among
      // the listed files.
      if (FilterFileId > 0) {
        const int32_t f = Info_Files.Stream->FieldIndexByName(kFileExecId());
        for (int32_t R = 0; f >= 0 && R < Info_Files.Stream->RowCount() && FileRow < 0; ++R)
          if (Info_Files.Stream->GetInteger(f, R) == FilterFileId) FileRow = R;
      } else {
        Str Path;
        if (!AskFolder(Path, &Info_Files, GetFolderTableOf(&Info_Files), Str(),
                       Str("Select the file to link to"), Str("Select file")))
          return -1;
        FileRow = FileRowOfOutput(Path);
      }
      // Reached when the filter's id no longer belongs to a file or the picked path is no listed
      // output. Nothing has been inserted yet, so the list stays unchanged.
      if (FileRow < 0) {
        Warn(Str("Error creating linked execution"),
             Str("The selection doesn't correnspond to a valid file."));
        return -1;
      }
    }
    // A linked execution takes its package bits from its file further down, so the user isn't
    // asked for them.
    if (!Linked && !ConfirmPackage()) return -1;
    const int32_t Package = ControlServices.CurrentPackageChoice;

    TMFldStream& L = *List.Stream;
    if (Kind == ilRegs) {
      // A value listed already under this key and name is overwritten.
      const Str Key = e.GetStringByName(Str("@FLD@RegKey"), 0);
      // -1 leaves no row out, as the new value isn't in the list yet.
      const int32_t Existing =
          FindListedRegistryValue(Key, e.GetStringByName(Str("@FLD@RegValName"), 0), -1);
      if (Existing >= 0) {
        Warn(Str("Error!"), Str("The specified register entry is already present!|n"));
        // The value keeps its place in the list and just its contents change. The mark follows the
        // row while the copy and the package bits are written.
        TRowMark M(L, Existing);
        CopyMatchingFields(e, L, 0, M.Row());
        L.SetIntegerByName(k3264(), M.Row(), Package);
        Texts.Kept = true;
        EditEnd.End(true);
        return L.RecordOfRow(M.Row());
      }
    }

    // The record has to be copied while the edit is still open. A failed insertion returns with
    // Kept still false, so the record's texts are removed.
    Row = InsertEditRecord(List, At);
    if (Row < 0) return -1;
    // Both steps come before the switch below, where EnsureRowId and FileIdFor draw ids for the
    // list.
    Texts.Kept = true;
    EditEnd.End(true);
    TRowMark M(L, Row);
    L.SetIntegerByName(k3264(), M.Row(), Package);
    // 0 counts as unset and gets the same 3 the record started with.
    if (L.GetIntegerByName(Str("@FLD@IMINT"), M.Row()) == 0)
      L.SetIntegerByName(Str("@FLD@IMINT"), M.Row(), 3);
    switch (Kind) {
    case ilLinks: {
      // Holds the filtered folder or the one asked for afterwards, and then replaces the copied
      // cell. If the dialog chose the destination itself, Folder is empty and the dialog's choice
      // stays.
      if (!Folder.Empty()) L.SetStringByName(Str("@FLD@FileDir"), M.Row(), Folder);
      // What the dialog chose stays; what it left unset gets the defaults.
      if (L.GetIntegerByName(Str("@FLD@ShowModeInt"), M.Row()) == 0) {
        L.SetIntegerByName(Str("@FLD@ShowModeInt"), M.Row(), 1);
        L.SetStringByName(Str("@FLD@ShowMode"), M.Row(), Str("Normal"));
      }
      EnsureRowId(List, 2, M.Row());
      // A shortcut to a listed file is bound to it.
      const int32_t File = FileRowOfOutput(L.GetStringByName(kLinkLinked(), M.Row()));
      if (File >= 0) {
        TMFldStream& F = *Info_Files.Stream;
        // FileIdFor may write a new id into the files table, so the file is followed by its own
        // mark as well.
        const TRowMark FM(F, File);
        const int32_t Id = FileIdFor(List, 1, FM.Row());
        Str Groups;
        GetGroupColumns(&F, FM.Row(), Groups);
        const int32_t Bits = F.GetIntegerByName(k3264(), FM.Row());
        L.SetIntegerByName(kFileLinkId(), M.Row(), Id);
        SetGroupColumns(&L, M.Row(), Groups);
        // The file's groups and package bits replace those of the dialog and of the package
        // question: a bound shortcut has the same ones as its file.
        L.SetIntegerByName(k3264(), M.Row(), Bits);
      }
      break;
    }
    case ilRegs:
      if (!Folder.Empty()) L.SetStringByName(Str("@FLD@RegKey"), M.Row(), Folder);
      break;
    case ilExecutions:
      // Overwrites the time the record brought along and also fills the install order cell, which
      // the edit record's two time columns above don't cover.
      SetExecTime(List, M.Row(), Time);
      if (Linked) {
        TMFldStream& F = *Info_Files.Stream;
        const TRowMark FM(F, FileRow);
        EnsureRowId(List, 2, M.Row());
        const Str Out = F.GetStringByName(kFullOutPath(), FM.Row());
        const int32_t Id = FileIdFor(List, 4, FM.Row());
        Str Groups;
        GetGroupColumns(&F, FM.Row(), Groups);
        const int32_t Bits = F.GetIntegerByName(k3264(), FM.Row());
        L.SetStringByName(kLinkLinked(), M.Row(), Out);
        L.SetIntegerByName(kFileExecId(), M.Row(), Id);
        SetGroupColumns(&L, M.Row(), Groups);
        // Replaces the package written before the switch, which for a linked execution was never
        // confirmed by the user.
        L.SetIntegerByName(k3264(), M.Row(), Bits);
      }
      break;
    default: break;
    }
    // Only a file picked by path asks for a refresh of the times tree; with FilterFileId above 0
    // the tree's filter already stood on that file.
    RefreshTree = Linked && FilterFileId <= 0;
    return L.RecordOfRow(M.Row());
  }();
  if (Made < 0) return -1;
  if (RefreshTree && ItemChangeHost.RefreshExecutionTimesTree)
    ItemChangeHost.RefreshExecutionTimesTree();
  // The update has ended by now, so the position is final. The row is selected without a change of
  // page.
  const int32_t Row = List.Stream->PositionOfRecord(Made);
  SelectListRow(List, Row);
  return Row;
}

// The destructor resets the flag on every way out. Left on, it would make later executions take
// the tree node's time even with the list's filter off.
int32_t CreateExecutionAtTreeTime() {
  struct TFlag {
    TFlag() { TimeOfTreeNode = true; }
    ~TFlag() { TimeOfTreeNode = false; }
  } Flag;
  return CreateNewItem(ilExecutions, -1);
}

// Builds the row without a properties dialog; only the folder is asked for. The question comes
// before the update begins, so Cancel leaves the list as it was.
int32_t CreateUninstallerShortcut(int32_t At) {
  TMainStream_Info& Links = Info_Links;
  if (!Links.Stream) return -1;
  Str Folder;
  if (!AskFolder(Folder, &Links, GetFolderTableOf(&Links), Str("PUFolders"),
                 Str("Select the shortcut destination folder"), Str()))
    return -1;
  TMFldStream& L = *Links.Stream;
  int32_t Row = -1;
  {
    TUpdateScope Scope(Links);
    // Any position outside the list appends.
    Row = InsertRecordAtRow(L, At < 0 || At >= L.RowCount() ? -1 : At, nullptr);
    if (Row < 0) return -1;
    const TRowMark M(L, Row);
    // The delimiters are read at run time, so they have to be put around each name here. With [
    // and ] as delimiters the caption would be "Uninstall [@PRODUCT]".
    const Str Open = VarOpenDelimiter, Close = VarCloseDelimiter;
    EnsureRowId(Links, 2, M.Row());
    L.SetStringByName(Str("@FLD@Caption"), M.Row(), "Uninstall " + Open + "@PRODUCT" + Close);
    L.SetStringByName(kLinkLinked(), M.Row(), Open + "@W" + Close + "\\zud_un10.exe");
    L.SetStringByName(Str("@FLD@ExecArgs"), M.Row(),
                      "/C=UC /N=\"" + Open + "@UNINSTKEY" + Close + "\" /PN=\"" + Open +
                          "@PRODUCTCAPTION" + Close + "\"");
    L.SetStringByName(Str("@FLD@FileDir"), M.Row(), Folder);
    L.SetIntegerByName(Str("@FLD@IMINT"), M.Row(), 3);
    L.SetIntegerByName(Str("@FLD@ShowModeInt"), M.Row(), 1);
    L.SetStringByName(Str("@FLD@ShowMode"), M.Row(), Str("Normal"));
    // 3 combines the package bits 1 and 2, so the shortcut belongs to both packages and no package
    // question is needed.
    L.SetIntegerByName(k3264(), M.Row(), 3);
    Row = M.Row();
  }
  ShowListRow(Links, Row);
  return Row;
}

// Makes one shortcut for each selected file, all in one folder asked for once, and returns the row
// of the first. Three selected files give three appended rows. The result is -1 on Cancel, without
// a selection or when no row could be added.
int32_t CreateShortcutsForSelectedFiles() {
  TMainStream_Info& Files = Info_Files;
  TMainStream_Info& Links = Info_Links;
  if (!Files.Stream || !Links.Stream) return -1;
  // The scan below reads the view's selection, which has to match what the user sees in the grid.
  if (Files.Grid) UpdateViewFromGrid(Files, 0);
  Str Folder;
  if (!AskFolder(Folder, &Links, GetFolderTableOf(&Links), Str("PUFolders"),
                 Str("Select the shortcut destination folder"), Str()))
    return -1;
  // The selection first: binding a file may notify the files list, whose
  // handlers may rebuild its view.
  std::vector<int32_t> Recs;
  ScanSelectedRows(
      Files, 0,
      [&Recs](TMFldStream* S, TGridSelScanInfo&, int32_t Row) {
        // Record numbers are collected because they still name the same files after the table has
        // been reordered.
        if (S->IsValidRow(Row)) Recs.push_back(S->RecordOfRow(Row));
        return true;
      },
      0, 1, nullptr, 0, 0, Str(), Str(), Str(), Str(), Str());
  if (Recs.empty()) return -1;
  TMFldStream& F = *Files.Stream;
  TMFldStream& L = *Links.Stream;
  int32_t FirstRec = -1;
  {
    // Both tables change in the loop: the links get rows and the files may get ids. The files'
    // update is closed first, as scopes end in reverse order.
    TUpdateScope LinksScope(Links);
    TUpdateScope FilesScope(Files);
    for (const int32_t Rec : Recs) {
      // The position is looked up anew in each round, since the round before may have moved the
      // file; a record without a valid row is passed over.
      const int32_t FileRow = F.PositionOfRecord(Rec);
      if (!F.IsValidRow(FileRow)) continue;
      const int32_t Id = FileIdFor(Links, 1, FileRow);
      // The mark is made after the id is drawn, from the record and not from FileRow, which may be
      // out of date by then.
      const TRowMark FM(F, F.PositionOfRecord(Rec));
      const int32_t Row = L.AppendRecord(nullptr);
      // A failed append skips this file only; the others still get their shortcuts.
      if (Row < 0) continue;
      const TRowMark M(L, Row);
      if (FirstRec < 0) FirstRec = L.RecordOfRow(Row);
      EnsureRowId(Links, 2, M.Row());
      L.SetStringByName(Str("@FLD@Caption"), M.Row(),
                        F.GetStringByName(Str("@FLD@FileOut"), FM.Row()));
      L.SetStringByName(Str("@FLD@FileDir"), M.Row(), Folder);
      L.SetIntegerByName(kFileLinkId(), M.Row(), Id);
      L.SetIntegerByName(Str("@FLD@IMINT"), M.Row(), 3);
      L.SetIntegerByName(Str("@FLD@ShowModeInt"), M.Row(), 1);
      L.SetStringByName(Str("@FLD@ShowMode"), M.Row(), Str("Normal"));
      // Taken from the file, so no package question is asked here.
      L.SetIntegerByName(k3264(), M.Row(), F.GetIntegerByName(k3264(), FM.Row()));
      // The file's output and groups pushed to its links.
      Str Groups;
      GetGroupColumns(&F, FM.Row(), Groups);
      L.SetStringByName(kLinkLinked(), M.Row(), F.GetStringByName(kFullOutPath(), FM.Row()));
      SetGroupColumns(&L, M.Row(), Groups);
    }
  }
  // Looked up after both updates have closed, when the order is final.
  return FirstRec < 0 ? -1 : L.PositionOfRecord(FirstRec);
}

// Accepts a null table; the result is 0 then and also when the current row isn't bound.
int32_t GetCurrentLinkId(TMainStream_Info* Table) {
  return CurrentId(Table, kFileLinkId());
}

int32_t GetCurrentExecId(TMainStream_Info* Table) {
  return CurrentId(Table, kFileExecId());
}

// True only for a selection of exactly one row whose id occurs again in the same table. With ids
// 5, 0, 6, 6, selecting row 2 gives true through row 3, while row 0 gives false because its id
// stands alone.
bool HasOtherRowWithSameId(TMainStream_Info& Table, const Str& Column) {
  if (!Table.Stream) return false;
  if (Table.Grid) UpdateViewFromGrid(Table, 0);
  // One range may still span several rows, so its first and last row are compared as well.
  if (RangeSetCount(Table.Views[0].SelDataRows.Ranges) != 1) return false;
  const TRangeItem* Only = GetRangeItem(Table.Views[0].SelDataRows.Ranges, 0);
  if (!Only || Only->First != Only->Last) return false;
  TMFldStream& T = *Table.Stream;
  const int32_t f = T.FieldIndexByName(Column);
  const int32_t Row = static_cast<int32_t>(Only->First);
  if (f < 0 || !T.IsValidRow(Row)) return false;
  const int32_t Id = T.GetInteger(f, Row);
  // Without this test an unbound row would find the other unbound rows, which hold 0 too.
  if (Id <= 0) return false;
  for (int32_t R = 0; R < T.RowCount(); ++R)
    if (R != Row && T.GetInteger(f, R) == Id) return true;
  return false;
}

int32_t GoToLinkedItem(TMainStream_Info& Target, TMainStream_Info* Source, const Str& IdColumn,
                       int32_t ExcludedRow, int32_t TargetRow) {
  // A known row is shown directly; Source and IdColumn aren't used then, and Source may be null.
  // With a negative TargetRow the id comes from the current row of Source, and several matches
  // lead to the choice dialog.
  if (TargetRow >= 0) {
    if (!Target.Stream || !Target.Stream->IsValidRow(TargetRow)) return -1;
    ShowListRow(Target, TargetRow);
    return TargetRow;
  }
  return GoToRowsWithId(Target, IdColumn, CurrentId(Source, IdColumn), ExcludedRow);
}

// ---- The main form's side ----

namespace {

// Fills the bind field of rows that need no further setup.
void NoBind(TFormMain&, TComponent*) {}

} // namespace

// Adds descriptions of the menu, tool bars and buttons to Rows; no component is created here. Each
// parent listed here stands before the rows that name it.
void AddNewItemRows(std::vector<TMainComponentRow>& Rows) {
  using F = TFormMain;
  // Makes a second call harmless: if the menu is already described, neither it nor the tool bars
  // are added again.
  for (const TMainComponentRow& R : Rows)
    if (std::string_view(R.Name) == "MM_NewItems") return;
  const TMainComponentRow Items[] = {
      {"MM_NewItems", mkMenuItem, "MainMenu1", alNone, 0, 0, 0, 0, "It&ems", nullptr, true, true,
       NoBind},
      {"MM_NewLink", mkMenuItem, "MM_NewItems", alNone, 0, 0, 0, 0, "New &link...",
       &F::MILinksAddLinkClick, true, true, NoBind},
      {"MM_NewRegistryValue", mkMenuItem, "MM_NewItems", alNone, 0, 0, 0, 0,
       "New &registry value...", &F::MIRegAddRegistryValueClick, true, true, NoBind},
      {"MM_NewIniEntry", mkMenuItem, "MM_NewItems", alNone, 0, 0, 0, 0, "New &INI file entry...",
       &F::MIInisAddEntryClick, true, true, NoBind},
      {"MM_NewExecution", mkMenuItem, "MM_NewItems", alNone, 0, 0, 0, 0, "New e&xecution...",
       &F::MIExecAddprogramexecutionClick, true, true, NoBind},
      {"MM_NewShortcuts", mkMenuItem, "MM_NewItems", alNone, 0, 0, 0, 0,
       "&Shortcuts for the selected files...", &F::MIFilesCreateshortcutClick, true, true, NoBind},
  };
  // The menu goes in front of Tools1, or to the end when there is no such row.
  size_t At = Rows.size();
  for (size_t I = 0; I < Rows.size(); ++I)
    if (std::string_view(Rows[I].Name) == "Tools1") {
      At = I;
      break;
    }
  Rows.insert(Rows.begin() + static_cast<ptrdiff_t>(At), std::begin(Items), std::end(Items));
  // The item pages' tool bars (above the trees and grids).
  const struct {
    const char* Bar;
    const char* Page;
  } Bars[] = {{"ToolBar_Links", "Items_LINKS"},
              {"ToolBar_Regs", "Items_REG"},
              {"ToolBar_Execs", "Items_EXEC"},
              {"ToolBar_Inis", "Items_INI"}};
  for (const auto& B : Bars)
    Rows.push_back(
        {B.Bar, mkToolBar, B.Page, alTop, 0, 0, 770, 26, "", nullptr, true, true, NoBind});
  const struct {
    const char* Name;
    const char* Bar;
    const char* Hint;
    void (TFormMain::*Handler)(TObject*);
    int32_t Image;
  } Buttons[] = {
      {"TBLinksAdd", "ToolBar_Links", "Add link", &F::MILinksAddLinkClick, 25},
      {"TB_LinkedGoTo", "ToolBar_Links", "Go to linked file", &F::MILinksGotolinkedfileClick, 26},
      {"TB_RelatedLinks", "ToolBar_Links", "Go to related links", &F::TB_RelatedLinksClick, 27},
      {"TBRegNewValue", "ToolBar_Regs", "Add registry value", &F::MIRegAddRegistryValueClick, 28},
      {"TBExecNewValue", "ToolBar_Execs", "Add execution", &F::MIExecAddprogramexecutionClick, 29},
      {"TB_ExecLinkedGoTo", "ToolBar_Execs", "Go to linked file", &F::TB_ExecLinkedGoToClick, 30},
      {"TB_ExecRelatedLinks", "ToolBar_Execs", "Go to other linked executions",
       &F::TB_ExecRelatedLinksClick, 31},
      {"TBInisAdd", "ToolBar_Inis", "Add ini file entry", &F::MIInisAddEntryClick, 32},
  };
  // One running left edge for each tool bar, so buttons of different bars may be mixed in the
  // table. The links bar's three buttons come to 0, 23 and 46. A new bar needs its own entry here,
  // as the last branch takes every name not tested before it.
  int32_t Left[4] = {};
  for (const auto& B : Buttons) {
    int32_t& X = Left[std::string_view(B.Bar) == "ToolBar_Links"   ? 0
                      : std::string_view(B.Bar) == "ToolBar_Regs"  ? 1
                      : std::string_view(B.Bar) == "ToolBar_Execs" ? 2
                                                                   : 3];
    Rows.push_back({B.Name, mkToolButton, B.Bar, alNone, X, 0, 23, 22, B.Hint, B.Handler, true,
                    true, NoBind, B.Image});
    X += 23;
  }
}

// Replaces hooks set earlier by the built-in functions. ConfirmTargetPackage isn't set, so a hook
// already there stays in force and an empty one falls back as before.
void BindNewItemsServices() {
  NewItemsHost.AskNewItem = NewItemDialog;
  NewItemsHost.AskFolder = AskFolderPath;
  NewItemsHost.ChooseLinkedRow = ChooseLinkedRowDialog;
  NewItemsHost.Warn = [](const Str& Caption, const Str& Text) { MsgWarning(Caption, Text); };
  NewItemsHost.ShowRow = ShowRowOnPage;
}

// Connects the form to the functions above. NewItemsForm has to be set for ShowRowOnPage to change
// pages.
void TFormMain::BindNewItems() {
  NewItemsForm = this;
  // The lists' popups: the add and insert commands of each kind.
  const struct {
    const char* Popup;
    const char* Name;
    const char* Caption;
    void (TFormMain::*Handler)(TObject*);
  } Commands[] = {
      {"PULinksGrid", "MILinksAddLink", "Add link", &TFormMain::MILinksAddLinkClick},
      {"PULinksGrid", "MILinksInsertlink", "Insert link", &TFormMain::MILinksInsertlinkClick},
      {"PURegsGrid", "MIRegAddRegistryValue", "Add registry value",
       &TFormMain::MIRegAddRegistryValueClick},
      {"PURegsGrid", "MIRegInsertregistryvalue", "Insert registry value",
       &TFormMain::MIRegInsertregistryvalueClick},
      {"PUExecsGrid", "MIExecAddprogramexecution", "Add execution",
       &TFormMain::MIExecAddprogramexecutionClick},
      {"PUExecsGrid", "MIExecInsertprogramexecution", "Insert execution",
       &TFormMain::MIExecInsertprogramexecutionClick},
      {"PUExecsGrid", "MIExecUninstallerexecution", "Uninstaller execution",
       &TFormMain::MIExecUninstallerexecutionClick},
      {"PUInisGrid", "MIInisAddEntry", "Add ini file entry", &TFormMain::MIInisAddEntryClick},
      {"PUInisGrid", "MIInisInsertEntry", "Insert ini file entry",
       &TFormMain::MIInisInsertEntryClick},
      {"PU_Files", "MIFilesShortcuts", "Create shortcut", &TFormMain::MIFilesCreateshortcutClick},
      {"PU_Files", "MIFilesViewshortcut", "Go to shortcut", &TFormMain::MIFilesViewshortcutClick},
  };
  for (const auto& C : Commands) {
    // Copied into a local so that the closure owns the pointer; the table it comes from is gone
    // when the menu item is clicked.
    const auto Handler = C.Handler;
    const TNotifyEvent Run = [this, Handler](TObject* S) { (this->*Handler)(S); };
    // An item the form already has keeps its place and caption and just gets the handler. A
    // missing one is added to its popup, and without the popup the command is left out.
    if (auto* Item = dynamic_cast<TMenuItem*>(FindComponent(Str(C.Name)))) {
      Item->OnClick = Run;
      continue;
    }
    auto* PU = dynamic_cast<TPopupMenu*>(FindComponent(Str(C.Popup)));
    if (!PU) continue;
    PU->Items()->Add(NewItem(this, Str(C.Caption), 0, Run, Str(C.Name)));
  }
  // The execution-times tree's "Create execution": a new execution at the
  // chosen time (its popup made here when the tree has none).
  if (!FindComponent(Str("MIExecTimes_Createexecution"))) {
    auto* PU = dynamic_cast<TPopupMenu*>(FindComponent(Str("PUExecTimes")));
    if (!PU) {
      PU = new TPopupMenu(this);
      PU->Name = Str("PUExecTimes");
      // A tree that already has another popup menu keeps it; the new one is attached only to a
      // tree without any.
      if (TreeTimesFoldersGridExecs && !TreeTimesFoldersGridExecs->PopupMenu())
        TreeTimesFoldersGridExecs->SetPopupMenu(PU);
    }
    PU->Items()->Add(NewItem(
        this, Str("Create execution"), 0,
        [this](TObject*) {
          // The refusal is tested here because CreateExecutionAtTreeTime doesn't do it itself.
          if (!RefuseDuringItemCommand()) CreateExecutionAtTreeTime();
        },
        Str("MIExecTimes_Createexecution")));
  }
  if (auto* Item = dynamic_cast<TMenuItem*>(FindComponent(Str("MILinksLinktouninstaller"))))
    Item->OnClick = [this](TObject* S) { MILinksLinktouninstallerClick(S); };
  // The go-to commands of the bound items offer the choice between several.
  ItemChangeHost.GoToBoundRows = [](int32_t Kind, int32_t Slot, int32_t Id, int32_t ExceptRow) {
    TMainStream_Info* T = ItemListTable(Kind);
    if (!T || !T->Stream) return;
    // The hook's callers name an id slot, while GoToRowsWithId wants a column, so the slot is
    // translated into the column's name; a slot without a column does nothing.
    const int32_t f = gridfields::SlotFieldIndex(*T, Slot);
    if (f < 0) return;
    GoToRowsWithId(*T, T->Stream->FieldName(f), Id, ExceptRow);
  };
}

// Common path of the add and insert commands. The refusal comes first, before any dialog can open.
// Add passes -1 and appends; Insert passes the current data row and also appends when there is
// none.
void TFormMain::NewItemCommand(int32_t Kind, bool Insert) {
  if (RefuseDuringItemCommand()) return;
  TMainStream_Info* T = ItemListTable(Kind);
  if (!T || !T->Stream) return;
  CreateNewItem(Kind, Insert ? InsertionDataRow(*T) : -1);
}

void TFormMain::MILinksAddLinkClick(TObject*) {
  NewItemCommand(ilLinks, false);
}
void TFormMain::MILinksInsertlinkClick(TObject*) {
  NewItemCommand(ilLinks, true);
}
void TFormMain::MIRegAddRegistryValueClick(TObject*) {
  NewItemCommand(ilRegs, false);
}
void TFormMain::MIRegInsertregistryvalueClick(TObject*) {
  NewItemCommand(ilRegs, true);
}
void TFormMain::MIExecAddprogramexecutionClick(TObject*) {
  NewItemCommand(ilExecutions, false);
}
void TFormMain::MIExecInsertprogramexecutionClick(TObject*) {
  NewItemCommand(ilExecutions, true);
}
void TFormMain::MIInisAddEntryClick(TObject*) {
  NewItemCommand(ilIniEntries, false);
}
void TFormMain::MIInisInsertEntryClick(TObject*) {
  NewItemCommand(ilIniEntries, true);
}
void TFormMain::MIExecUninstallerexecutionClick(TObject*) {
  // What an uninstaller execution should create is not settled yet.
}

// The shortcut goes before the current row of the links list, or to its end when no row is
// current.
void TFormMain::MILinksLinktouninstallerClick(TObject*) {
  if (RefuseDuringItemCommand() || !Info_Links.Stream) return;
  CreateUninstallerShortcut(InsertionDataRow(Info_Links));
}

void TFormMain::MIFilesCreateshortcutClick(TObject*) {
  if (RefuseDuringItemCommand()) return;
  const int32_t Row = CreateShortcutsForSelectedFiles();
  // The row is known, so it is passed as TargetRow and no id is looked up; the null source is
  // allowed for that reason.
  if (Row >= 0) GoToLinkedItem(Info_Links, nullptr, kFileLinkId(), -1, Row);
}

// Only moves the selection and changes no item, so it isn't refused during a running command. The
// source is another list, hence no row is excluded.
void TFormMain::MIFilesViewshortcutClick(TObject*) {
  GoToLinkedItem(Info_Links, &Info_Files, kFileLinkId(), -1, -1);
}
