// Item tables: rows and fields through the grid, grid columns, status
// counts and bulk helpers.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "project/utils/HostCalls.h"
#include "project/utils/ProjectHost.h"
#include "project/items/UZUD_181_GridFields.h"
#include "project/items/UZUD_181_GridFields_impl.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "sys/FilesUt.h"
#include "text/Misc.h"
#include "text/Strut.h"

using namespace gridfields;

namespace {


// Lets callers work on an item table's records through either the table or the grid that shows it.
// Grid entry points look up the bound table, and row numbers lose or gain HeaderRows on the way
// between grid and record stream. Column layout, field access, row edits and status totals all
// start from the table's stream, and generally do nothing or give a neutral result such as -1, 0
// or empty text when there is none. The status and current-row helpers also depend on view 0,
// which decides which records are shown and in what order.
TMFldStream* StreamOf(const TMainStream_Info& Table) {
  return Table.Stream.get();
}

// Row -1 when there is no grid.
int32_t CurrentRowOf(const TMainStream_Info& Table) {
  // A cursor standing on a header row also gives a negative result: grid row 0 with one header row
  // is -1.
  return Table.Grid ? Table.Grid->Row() - Table.HeaderRows : -1;
}

// Name is left empty when the table has no column order or when Col lies outside it, for instance
// left of FirstDataCol. Callers then detect the problem through the field lookup that follows.
void ColumnField(const TMainStream_Info& Table, int32_t Col, Str& Name) {
  Name = Str();
  int32_t line = Col - Table.FirstDataCol;
  if (Table.ColumnOrder && Table.ColumnOrder->IsValidRow(line)) Table.ColumnOrder->GetLine(line, Name);
}

// The status formats take the count (%d) and the size text (%s); nothing
// else of a format is interpreted.
void FormatStatusText(const Str& Format, int32_t Count, const Str& Size, Str& Text) {
  std::string_view f = Format.View();
  Text = Str();
  for (size_t i = 0; i < f.size(); ++i) {
    // A lone % at the very end of the format has no letter after it and is copied as it stands.
    if (f[i] != '%' || i + 1 >= f.size()) {
      Text += f[i];
      continue;
    }
    // The index moves past the letter here, so the pair is consumed as one. With count 12 and size
    // "3 KB", "%d files, %s" becomes "12 files, 3 KB".
    char c = f[++i];
    if (c == 'd') {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%d", int(Count));
      Text += buf;
    } else if (c == 's') {
      Text += Size;
    } else if (c == '%') {
      Text += '%';
    } else {
      // An unknown pair is kept whole, so "%x" appears as "%x" and no argument is ever read for
      // it.
      Text += '%';
      Text += c;
    }
  }
}

void StatusText(const Str& Format, int32_t Count, bool WithSize, double Size, Str& Text) {
  // An empty format leaves Text exactly as it was; it does not clear it.
  if (Format.Empty()) return;
  Str size;
  // A negative total is raised to 0 before the conversion to unsigned, where it would otherwise
  // turn into a huge size. Without WithSize, a %s in the format expands to nothing.
  if (WithSize) FormatByteSize(size, uint64_t(std::llround(std::max(Size, 0.0))));
  FormatStatusText(Format, Count, size, Text);
}

} // namespace

// ---- Binding and grid shape ----

TMainStream_Info* GetGridTable(const TGridPort* Grid) {
  return Grid ? Grid->Table : nullptr;
}

TMFldStream* GetGridRecordTable(const TGridPort* Grid) {
  TMainStream_Info* t = GetGridTable(Grid);
  return t ? StreamOf(*t) : nullptr;
}

int32_t GetGridRowCount(const TGridPort* Grid) {
  TMFldStream* t = GetGridRecordTable(Grid);
  return t ? t->RowCount() : 0;
}

// Applies stored widths to the grid by going from grid column to field name to field attributes.
// The field extra data must be large enough to hold a ColumnAttributes, otherwise the widths are
// left alone.
void SetupGridColumns(TMainStream_Info& Table) {
  TMFldStream* t = StreamOf(Table);
  if (!t || t->ExtraSize() < int32_t(sizeof(ColumnAttributes)) || !Table.Grid) return;
  TGridPort& g = *Table.Grid;
  for (int32_t col = Table.FirstDataCol; col < g.ColCount(); ++col) {
    Str name;
    ColumnField(Table, col, name);
    int32_t f = FieldIndex(Table, name);
    if (f < 0) {
      char buf[48];
      std::snprintf(buf, sizeof buf, "Error loading column n.%d", int(col));
      // The first column without a matching field ends the setup: columns before it already have
      // their widths, later ones keep what they had.
      if (ProjectHost.MsgWarning) HostNotify(ProjectHost.MsgWarning, Str("Error"), Str(buf));
      return;
    }
    ColumnAttributes a = FieldAttributes(Table, f);
    // A hidden column stays in the grid and is given width -1, which StoreGridColumnWidths must
    // not save.
    g.SetColWidth(col, (a.ColumnFlags & cafHidden) ? -1 : a.Width);
  }
}

// The reverse of SetupGridColumns: reads the widths back from the grid into the field attributes.
// A column without a field is skipped here without a warning and the rest are still stored.
void StoreGridColumnWidths(TMainStream_Info& Table) {
  TMFldStream* t = StreamOf(Table);
  if (!t || t->ExtraSize() < int32_t(sizeof(ColumnAttributes)) || !Table.Grid) return;
  TGridPort& g = *Table.Grid;
  for (int32_t col = Table.FirstDataCol; col < g.ColCount(); ++col) {
    Str name;
    ColumnField(Table, col, name);
    int32_t f = FieldIndex(Table, name);
    if (f < 0) continue;
    ColumnAttributes a = FieldAttributes(Table, f);
    // The grid holds -1 for a hidden column, so storing it would lose the real width needed when
    // the column is shown again.
    if (a.ColumnFlags & cafHidden) continue;
    a.Width = g.ColWidth(col);
    t->SetFieldExtra(f, &a);
  }
}

// N is added to the table's own leading columns to form the fixed part, and the data columns
// follow it. With N 2, FirstDataCol 1, ExtraFixedCols 0 and DataCols 3, the grid gets 3 fixed
// columns out of 6. The total is set first, so the fixed count is applied to a grid that already
// has its new width.
void SetGridColumnCount(TGridPort& Grid, int32_t N) {
  TMainStream_Info* t = Grid.Table;
  if (!t) return;
  int32_t fixed = CheckedAdd(CheckedAdd(N, t->FirstDataCol), t->ExtraFixedCols);
  Grid.SetColCount(CheckedAdd(fixed, t->DataCols));
  Grid.SetFixedCols(fixed);
}

void InvalidateTableGrid(const TMainStream_Info& Table) {
  if (Table.Grid) Table.Grid->InvalidateAll();
}

void InvalidateTableCell(const TMainStream_Info& Table, int32_t Col, int32_t Row) {
  if (Table.Grid) Table.Grid->InvalidateCell(Col, Row);
}

void InvalidateTableColumn(const TMainStream_Info& Table, int32_t Col) {
  if (Table.Grid) Table.Grid->InvalidateCol(Col);
}

void InvalidateTableRows(const TMainStream_Info& Table, int32_t From, int32_t To) {
  if (Table.Grid) Table.Grid->InvalidateRows(From, To);
}

void InvalidateDataRows(const TMainStream_Info& Table) {
  InvalidateTableRows(Table, Table.HeaderRows, -1);
}

// ---- Current row ----

int32_t GetGridCurrentRow(const TGridPort* Grid) {
  // The result is a row of the view, headers taken off. GetGridCurrentDataRow maps the same number
  // on to the record behind it.
  TMainStream_Info* t = GetGridTable(Grid);
  return t ? CurrentRowOf(*t) : -1;
}

int32_t GetTableCurrentRow(const TMainStream_Info& Table) {
  return CurrentRowOf(Table);
}

int32_t GetGridCurrentDataRow(const TGridPort* Grid) {
  TMainStream_Info* t = GetGridTable(Grid);
  return t ? ViewRowToDataRow(*t, 0, CurrentRowOf(*t)) : -1;
}

// Row is counted without header rows. The current column is kept, and Click runs after the move so
// that its handlers find the new row current.
void SelectTableRow(TMainStream_Info& Table, int32_t Row) {
  if (Row < 0 || !Table.Grid) return;
  Table.Grid->SetCurrentCell(Table.Grid->Col(), CheckedAdd(Row, Table.HeaderRows));
  Table.Grid->Click();
}

// Row excludes the header rows here, unlike in GoToGridRow: with one header row, Row 4 lands on
// grid row 5.
void SelectGridRow(TGridPort& Grid, int32_t Row) {
  if (Grid.Table) SelectTableRow(*Grid.Table, Row);
}

// Row is a raw grid row, headers included, and no Click follows the move.
void GoToGridRow(TGridPort& Grid, int32_t Row) {
  Grid.SetCurrentCell(Grid.Col(), Row);
}

// ---- Fields ----

void GetTableField(const TMainStream_Info& Table, const Str& FieldName, int32_t Row, Str& Text) {
  TMFldStream* t = StreamOf(Table);
  Text = t ? t->GetStringByName(FieldName, Row) : Str();
}

void GetTableFieldAtGridRow(const TMainStream_Info& Table, const Str& FieldName, int32_t GridRow,
                            Str& Text) {
  GetTableField(Table, FieldName, GridRow - Table.HeaderRows, Text);
}

void GetCurrentField(const TMainStream_Info& Table, const Str& FieldName, Str& Text) {
  GetTableField(Table, FieldName, CurrentRowOf(Table), Text);
}

void GetGridCurrentField(const TGridPort* Grid, const Str& FieldName, Str& Text) {
  TMainStream_Info* t = GetGridTable(Grid);
  if (t)
    GetCurrentField(*t, FieldName, Text);
  else
    Text = Str();
}

void SetTableField(TMainStream_Info& Table, const Str& FieldName, int32_t Row, const Str& Text) {
  if (TMFldStream* t = StreamOf(Table)) t->SetStringByName(FieldName, Row, Text);
}

void SetTableFieldAtGridRow(TMainStream_Info& Table, const Str& FieldName, int32_t GridRow,
                            const Str& Text) {
  SetTableField(Table, FieldName, GridRow - Table.HeaderRows, Text);
}

void SetCurrentField(TMainStream_Info& Table, const Str& FieldName, const Str& Text) {
  SetTableField(Table, FieldName, CurrentRowOf(Table), Text);
}

void SetGridField(TGridPort* Grid, const Str& FieldName, int32_t GridRow, const Str& Text) {
  if (TMainStream_Info* t = GetGridTable(Grid)) SetTableFieldAtGridRow(*t, FieldName, GridRow, Text);
}

int32_t GetCurrentFieldInt(const TMainStream_Info& Table, const Str& FieldName) {
  TMFldStream* t = StreamOf(Table);
  return t ? t->GetIntegerByName(FieldName, CurrentRowOf(Table)) : 0;
}

void SetGridFieldInt(TGridPort* Grid, const Str& FieldName, int32_t GridRow, int32_t Value) {
  TMainStream_Info* t = GetGridTable(Grid);
  if (t && t->Stream) t->Stream->SetIntegerByName(FieldName, GridRow - t->HeaderRows, Value);
}

int32_t FindTableRow(TMainStream_Info& Table, int32_t FieldIndex, const Str& Text) {
  TMFldStream* t = StreamOf(Table);
  // The field index is checked first, so an unknown field gives the same -1 as a text that is not
  // found.
  return t && t->FieldDef(FieldIndex) ? t->FindString(FieldIndex, Text) : -1;
}

// The result is a table row, without the header rows added, so it cannot be passed to GoToGridRow
// as it is.
int32_t FindGridRowByField(TGridPort* Grid, const Str& FieldName, const Str& Text) {
  TMainStream_Info* t = GetGridTable(Grid);
  return t ? FindTableRow(*t, FieldIndex(*t, FieldName), Text) : -1;
}

// ---- Rows ----

int32_t AppendTableRow(TMainStream_Info& Table) {
  TMFldStream* t = StreamOf(Table);
  return t ? t->AppendRecord(nullptr) : -1;
}

int32_t AppendGridRow(TGridPort* Grid) {
  TMainStream_Info* t = GetGridTable(Grid);
  if (!t) return -1;
  int32_t row = AppendTableRow(*t);
  // The failure value is passed on before the header offset is added; otherwise -1 with one header
  // row would come out as grid row 0.
  return row < 0 ? -1 : row + t->HeaderRows;
}

// Returns the row that should be current afterwards, or -1 when nothing was deleted. Follow also
// moves the grid cursor there.
int32_t DeleteTableRow(TMainStream_Info& Table, int32_t Row, bool Follow) {
  TMFldStream* t = StreamOf(Table);
  if (!t || !t->DeleteRow(Row)) return -1;
  // The row count is read after the deletion. Deleting row 4 of 5 leaves 4 rows and gives row 3;
  // deleting the only row gives 0, so a result of 0 does not prove that a row remains.
  const int32_t current = std::max(std::min(Row, t->RowCount() - 1), 0);
  if (Follow && Table.Grid) GoToGridRow(*Table.Grid, current + Table.HeaderRows);
  return current;
}

int32_t DeleteCurrentRow(TMainStream_Info& Table) {
  return DeleteTableRow(Table, CurrentRowOf(Table), true);
}

int32_t DeleteGridCurrentRow(TGridPort* Grid) {
  TMainStream_Info* t = GetGridTable(Grid);
  return t ? DeleteCurrentRow(*t) : -1;
}

bool MoveTableRow(TMainStream_Info& Table, int32_t FromGridRow, int32_t ToGridRow) {
  TMFldStream* t = StreamOf(Table);
  const int32_t h = Table.HeaderRows;
  // Both arguments are grid rows and must fall on records once the headers are taken off, so a row
  // cannot be moved into the header.
  if (!t || !t->IsValidRow(FromGridRow - h) || !t->IsValidRow(ToGridRow - h)) return false;
  if (!t->MoveRow(FromGridRow - h, ToGridRow - h)) return false;
  // The cursor follows the moved row, and only once the move has succeeded.
  if (Table.Grid) GoToGridRow(*Table.Grid, ToGridRow);
  return true;
}

bool MoveGridCurrentRow(TGridPort* Grid, int32_t Delta) {
  TMainStream_Info* t = GetGridTable(Grid);
  if (!t) return false;
  int32_t from = Grid->Row();
  return MoveTableRow(*t, from, int32_t(std::clamp<int64_t>(int64_t(from) + Delta, INT32_MIN,
                                                            INT32_MAX)));
}

// Bit 1 means the table has rows, 8 that it has at least two, 2 that a row lies before the current
// one and 4 that one lies after it. With three rows, the first gives 13, the middle 15 and the
// last 11. An empty table gives 0.
uint32_t GetGridRowPositionFlags(const TGridPort* Grid) {
  TMainStream_Info* t = GetGridTable(Grid);
  const int32_t n = GetGridRowCount(Grid);
  if (!t || n == 0) return 0;
  const int32_t r = CurrentRowOf(*t);
  uint32_t flags = 1;
  if (n >= 2) flags |= 8;
  if (r > 0) flags |= 2;
  if (r >= 0 && r < n - 1) flags |= 4;
  return flags;
}

// Copies one cell between two tables that may number their fields differently, so the field is
// looked up by name in each. Both fields must have the same type and both rows must exist, or the
// target is left untouched.
bool CopyFieldCell(TMFldStream& Target, const TMFldStream& Source, const Str& FieldName,
                   int32_t TargetRow, int32_t SourceRow) {
  const int32_t sf = Source.FieldIndexByName(FieldName);
  const int32_t tf = Target.FieldIndexByName(FieldName);
  const TFixField* sd = Source.FieldDef(sf);
  const TFixField* td = Target.FieldDef(tf);
  if (!sd || !td || sd->Type != td->Type || !Source.IsValidRow(SourceRow) ||
      !Target.IsValidRow(TargetRow))
    return false;
  switch (sd->Type) {
  case ftString:
    return Target.SetString(tf, TargetRow, Source.GetString(sf, SourceRow));
  case ftBuffer: {
    const TMemBufInfo* b = Source.BufferCell(sf, SourceRow);
    // A source cell without a buffer is written as size 0, so old target content is not mistaken
    // for a copy.
    return Target.SetBufferCell(tf, TargetRow, b ? b->Size : 0, b ? b->Data : nullptr);
  }
  default: {
    if (sd->Size != td->Size || sd->Size <= 0) return false;
    // The size is rounded up to whole 8-byte words, which also keeps the scratch cell aligned: 4
    // bytes take one word, 12 take two.
    std::vector<uint64_t> cell((size_t(sd->Size) + 7) / 8);
    // The target is written only if the read succeeded.
    return Source.GetCell(sf, SourceRow, cell.data(), sd->Type) &&
           Target.SetCell(tf, TargetRow, cell.data(), td->Type);
  }
  }
}

// Target fields that have no counterpart of the same name and type keep their values, since a
// failed cell copy is ignored.
void CopyMatchingFields(const TMFldStream& Source, TMFldStream& Target, int32_t SourceRow,
                        int32_t TargetRow) {
  for (int32_t i = 0; i < Target.FieldCount(); ++i)
    CopyFieldCell(Target, Source, Target.FieldName(i), TargetRow, SourceRow);
}

// ---- Bulk helpers ----

void EmptyItemTable(TMainStream_Info& Table) {
  if (TMFldStream* t = StreamOf(Table)) t->Clear();
}

void RefreshItemTable(TMainStream_Info& Table) {
  TMFldStream* t = StreamOf(Table);
  if (!t) return;
  t->Refresh();
  t->Notify(scReplaced);
}

void RefreshAllItemTables() {
  // The loop walks its own list of pointers, so a listener that creates a table does not disturb
  // it. The listed tables themselves must stay alive until the loop ends.
  const std::vector<TMainStream_Info*> tables = CreatedItemTables();
  for (TMainStream_Info* t : tables) RefreshItemTable(*t);
}

void RefreshAllItemViews() {
  const std::vector<TMainStream_Info*> tables = CreatedItemTables();
  for (TMainStream_Info* t : tables) {
    if (!t->Stream) continue;
    // The view is brought up to date before the notification, so that listeners read the new row
    // mapping.
    RebuildViewIfNeeded(*t, 0, scViewChanged);
    t->Stream->Notify(scViewChanged);
  }
}

// Puts the grid cursor back on the record that view 0 remembers, for use after its position in the
// view may have changed. A record the view does not show leaves the cursor where it is.
void SyncTableCurrentRow(TMainStream_Info& Table) {
  if (!Table.Grid) return;
  const int32_t view = DataRowToViewRow(Table, 0, Table.Views[0].DataRow);
  if (view < 0) return;
  const int32_t row = view + Table.HeaderRows;
  if (Table.Grid->Row() == row) {
    // The cursor is already on this row, so no move is made to announce it; the handler is called
    // directly because the record at that position may be a different one.
    if (Table.OnRowChanged) Table.OnRowChanged(&Table);
  } else {
    GoToGridRow(*Table.Grid, row);
  }
}

std::unique_ptr<TMLineStream> NewScratchLineList() {
  auto list = std::make_unique<TMLineStream>();
  list->SetGrowBytes(1024);
  return list;
}

// ---- Status bar ----

double SumFileSizes(const TMainStream_Info& Table, int32_t FromRow, int32_t ToRow,
                    bool VisibleOnly) {
  const int32_t f = FieldIndex(Table, kFileSize());
  if (f < 0) return 0;
  const TMFldStream& t = *Table.Stream;
  // A negative or too large ToRow means the last row. In an empty table this makes ToRow -1 and
  // the loop does not run.
  if (ToRow < 0 || ToRow >= t.RowCount()) ToRow = t.RowCount() - 1;
  double sum = 0;
  for (int32_t r = std::max(FromRow, 0); r <= ToRow; ++r) {
    if (VisibleOnly && !IsDataRowVisible(Table, 0, r)) continue;
    sum += double(uint32_t(t.GetInteger(f, r))); // sizes are unsigned
  }
  return sum;
}

double SumSelectedFileSizes(TMainStream_Info& Table) {
  const int32_t f = FieldIndex(Table, kFileSize());
  if (f < 0) return 0;
  double sum = 0;
  ScanSelectedRows(
      Table, 0,
      [&sum, f](TMFldStream* t, TGridSelScanInfo&, int32_t Row) {
        // A selected row that the stream no longer has adds nothing to the sum.
        if (t->IsValidRow(Row)) sum += double(uint32_t(t->GetInteger(f, Row)));
        return true;
      },
      0, 1, nullptr, 0, 0, Str(), Str(), Str(), Str(), Str());
  return sum;
}

// The total counts every record regardless of the view, while the shown and selected variants take
// their counts from view 0. Without WithSize the stored size is not recalculated.
void UpdateStatusCountText(TStatusBarItemsInfo& Info) {
  if (!Info.Table || !Info.Table->Stream) return;
  Info.Count = Info.Table->Stream->RowCount();
  if (Info.WithSize) Info.CountSize = SumFileSizes(*Info.Table, 0, -1, false);
  StatusText(Info.CountFormat, Info.Count, Info.WithSize, Info.CountSize, Info.CountText);
}

void UpdateStatusShownText(TStatusBarItemsInfo& Info) {
  if (!Info.Table || !Info.Table->Stream) return;
  Info.ShownCount = GetViewRowCount(*Info.Table, 0);
  if (Info.WithSize) Info.ShownSize = SumFileSizes(*Info.Table, 0, -1, true);
  StatusText(Info.ShownFormat, Info.ShownCount, Info.WithSize, Info.ShownSize, Info.ShownText);
}

void UpdateStatusSelectedText(TStatusBarItemsInfo& Info) {
  if (!Info.Table || !Info.Table->Stream) return;
  // The count comes straight from the selection kept in view 0, while the size needs a scan of the
  // selected rows.
  Info.SelCount = Info.Table->Views[0].SelDataRows.RowCount;
  if (Info.WithSize) Info.SelSize = SumSelectedFileSizes(*Info.Table);
  StatusText(Info.SelFormat, Info.SelCount, Info.WithSize, Info.SelSize, Info.SelText);
}

namespace {

bool IsPathOrderedField(const Str& Name) {
  return Name == kFileDir() || Name == kRegKey();
}

// No routine survives a save: after a load the item cells get theirs again
// and the folder fields their path order.
void LoadFieldInPathOrder(TFixField& Field, void*, const TMLineStream&) {
  // The path order is assigned after the general routines, so it is the one that remains for
  // folder fields whatever those routines set.
  SetItemCellRoutines(Field);
  if (IsPathOrderedField(Field.Name)) Field.CompareCells = ComparePathCells;
}

} // namespace

// Works in two parts: the comparer is set on the fields that exist now, and the load hook sets it
// again whenever fields are loaded. A table without a stream gets neither, so this must run after
// the tables are created.
void SetPathComparers(std::initializer_list<TMainStream_Info*> Tables) {
  for (TMainStream_Info* t : Tables) {
    if (!t || !t->Stream) continue;
    for (const Str& name : {kFileDir(), kRegKey()}) {
      int32_t f = t->Stream->FieldIndexByName(name);
      if (f >= 0) t->Stream->SetFieldComparator(f, ComparePathCells);
    }
    t->Stream->OnLoadField = LoadFieldInPathOrder;
  }
}

void SetPathComparers() {
  SetPathComparers({&Info_Files, &Info_TempFiles, &Info_Links, &Info_Regs});
}
