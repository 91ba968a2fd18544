// Item tables: views, selections and filters.
#include <algorithm>

#include "project/utils/ProjectHost.h"
#include "project/items/UZUD_181_GridFields.h"
#include "project/items/UZUD_181_GridFields_impl.h"
#include "text/Misc.h"

using namespace gridfields;

namespace {


// Keeps up to three views of a table, each with a filter and a selection held as grid rows, data
// rows and records. RebuildViewFilter fills two opposite maps between view rows and data rows, and
// the row conversions read them. UpdateViewFromGrid takes the selection from the grid, and
// RestoreGridSelection puts it back by record, so it can follow rows that have moved. Changed
// filter settings rebuild the maps before listeners are told; changed field values mark the filter
// dirty until RebuildViewIfNeeded runs. The remaining functions search rows or test the selection.
TMainStream_Info_Selection* ViewOf(TMainStream_Info& Table, int32_t View) {
  return View >= 0 && View < 3 ? &Table.Views[View] : nullptr;
}
// An index outside 0 to 2 gives null, which a caller must test before using the view.
const TMainStream_Info_Selection* ViewOf(const TMainStream_Info& Table, int32_t View) {
  return View >= 0 && View < 3 ? &Table.Views[View] : nullptr;
}

bool FilterOn(const TFilterInfo& F) {
  return F.FolderFilterOn || F.MaskFilterOn || F.GroupFilterOn;
}

int32_t RowCountOf(const TMainStream_Info& Table) {
  return Table.Stream ? Table.Stream->RowCount() : 0;
}

// A row list holding one range (none when Last < First).
void SetSingleRange(TViewRowList& List, int32_t First, int32_t Last, int32_t Extent) {
  List = TViewRowList();
  NewRangeSet(List.Ranges);
  // The reserved extent covers Last even when the caller's row count is smaller.
  ReserveRangeSet(List.Ranges, std::max(Extent, Last + 1));
  // A range that is empty or starts below 0 leaves the list freshly reset, with nothing selected.
  if (First < 0 || Last < First) return;
  AddRange(List.Ranges, First, Last);
  List.RangeCount = 1;
  // Both ends count: rows 3 to 5 are 3 rows.
  List.RowCount = Last - First + 1;
  List.First = First;
  List.Last = Last;
}

// A row list of the given rows (sorted here; duplicates count once).
void SetRowsList(TViewRowList& List, std::vector<int32_t>& Rows, int32_t Extent) {
  List = TViewRowList();
  NewRangeSet(List.Ranges);
  ReserveRangeSet(List.Ranges, Extent);
  // Sorts the caller's vector in place. Rows 7, 3, 4, 3, 5 become 3, 4, 5, 7 and are stored as the
  // ranges 3-5 and 7-7, with RowCount 4, RangeCount 2, First 3 and Last 7.
  std::sort(Rows.begin(), Rows.end());
  Rows.erase(std::unique(Rows.begin(), Rows.end()), Rows.end());
  size_t i = 0;
  while (i < Rows.size()) {
    size_t j = i;
    while (j + 1 < Rows.size() && Rows[j + 1] == Rows[j] + 1) ++j;
    AddRange(List.Ranges, Rows[i], Rows[j]); // in order: each lands behind the last
    i = j + 1;
  }
  List.RowCount = int32_t(Rows.size());
  List.RangeCount = RangeSetCount(List.Ranges);
  if (List.RangeCount > 0) {
    List.First = GetRangeItem(List.Ranges, 0)->First;
    List.Last = GetRangeItem(List.Ranges, List.RangeCount - 1)->Last;
  }
}

// The row of each record of a table.
std::vector<int32_t> RowsOfRecords(const TMFldStream& T) {
  // A record that no row shows keeps -1.
  std::vector<int32_t> pos(size_t(T.RecordCount()), -1);
  for (int32_t r = 0; r < T.RowCount(); ++r) {
    int32_t rec = T.RecordOfRow(r);
    if (rec >= 0 && rec < int32_t(pos.size())) pos[size_t(rec)] = r;
  }
  return pos;
}

// Walks the ranges of a list, each row in turn; false from Visit stops.
template <class F> bool ForEachListedRow(const TViewRowList& List, F Visit) {
  const TRangeSet set = List.Ranges;
  for (int32_t i = 0; i < RangeSetCount(set); ++i) {
    const TRangeItem* r = GetRangeItem(set, i);
    // The 64-bit counter can step past the largest 32-bit row, so the loop ends even when Last is
    // that row.
    for (int64_t row = r->First; row <= r->Last; ++row)
      if (!Visit(int32_t(row))) return false;
  }
  return true;
}

bool AnySelectedRowWith(const TMainStream_Info& Table, int32_t View, const Str& FieldName,
                        uint32_t Bits) {
  const TMainStream_Info_Selection* v = ViewOf(Table, View);
  int32_t f = FieldIndex(Table, FieldName);
  if (!v || f < 0) return false;
  const TMFldStream& t = *Table.Stream;
  // The visitor returns false on a match, which stops the walk early; a walk that was cut short
  // therefore means a row was found, hence the negation.
  return !ForEachListedRow(v->SelDataRows, [&](int32_t Row) {
    // The selection may be older than the table's present rows, so a row is checked before its
    // field is read.
    return !(t.IsValidRow(Row) && (uint32_t(t.GetInteger(f, Row)) & Bits));
  });
}

void Announce(TMainStream_Info& Table) {
  if (Table.Stream) Table.Stream->Notify(scViewChanged);
}

} // namespace

bool IsViewFilterActive(const TMainStream_Info& Table, int32_t View) {
  const TMainStream_Info_Selection* v = ViewOf(Table, View);
  // A filter that is on but whose maps are not built yet counts as inactive, so that no one reads
  // maps that are missing.
  return v && FilterOn(v->Filter) && v->Filter.MapsBuilt;
}

int32_t ViewRowToDataRow(const TMainStream_Info& Table, int32_t View, int32_t Row) {
  // Without an active filter, view rows and data rows are the same, and Row is passed on without a
  // range check.
  if (!IsViewFilterActive(Table, View)) return Row;
  const TFilterInfo& f = Table.Views[View].Filter;
  // The map can be longer than the filtered count, and what lies behind the count is stale, so
  // both limits are tested.
  if (Row < 0 || Row >= f.FilteredCount || Row >= int32_t(f.ViewToData.size())) return -1;
  return f.ViewToData[size_t(Row)];
}

int32_t DataRowToViewRow(const TMainStream_Info& Table, int32_t View, int32_t Row) {
  if (!IsViewFilterActive(Table, View)) return Row;
  const TFilterInfo& f = Table.Views[View].Filter;
  // The map is sized at the last rebuild: a row added since is not shown.
  if (Row < 0 || Row >= RowCountOf(Table) || Row >= int32_t(f.DataToView.size())) return -1;
  // Holds -1 for a row the filter hides.
  return f.DataToView[size_t(Row)];
}

bool IsDataRowVisible(const TMainStream_Info& Table, int32_t View, int32_t Row) {
  return DataRowToViewRow(Table, View, Row) >= 0;
}

int32_t GetViewRowCount(const TMainStream_Info& Table, int32_t View) {
  if (IsViewFilterActive(Table, View)) return Table.Views[View].Filter.FilteredCount;
  return RowCountOf(Table);
}

bool TableHasRows(const TMainStream_Info& Table) {
  const TFilterInfo& f = Table.Views[0].Filter;
  // A count left from an earlier filter says nothing about an emptied table.
  if (!FilterOn(f)) return RowCountOf(Table) > 0;
  return f.FilteredCount >= 1;
}

// Uses the same numbers for grid rows, data rows and records, without any mapping, so it fits a
// table whose three orders agree. A negative To means the last row; From is stored as given.
void SetViewRows(TMainStream_Info& Table, int32_t View, int32_t From, int32_t To) {
  TMainStream_Info_Selection* v = ViewOf(Table, View);
  if (!v) return;
  const int32_t n = RowCountOf(Table);
  if (To < 0) To = n - 1;
  v->GridRow = v->DataRow = v->Record = From;
  SetSingleRange(v->SelGridRows, From, To, n);
  SetSingleRange(v->SelDataRows, From, To, n);
  SetSingleRange(v->SelRecords, From, To, n);
}

void SelectAllViewRows(TMainStream_Info& Table, int32_t View) {
  SetViewRows(Table, View, 0, -1);
}

void UpdateViewFromGrid(TMainStream_Info& Table, int32_t View) {
  TMainStream_Info_Selection* v = ViewOf(Table, View);
  if (!v || !Table.Grid || !Table.Stream) return;
  const TMFldStream& t = *Table.Stream;
  const int32_t n = t.RowCount();
  // The grid counts its header rows: with one header row, grid row 1 is view row 0.
  v->GridRow = Table.Grid->Row() - Table.HeaderRows;
  v->DataRow = ViewRowToDataRow(Table, View, v->GridRow);
  v->Record = t.RecordOfRow(v->DataRow);
  std::vector<int32_t> none;
  // The lists are emptied first, so the early return below leaves no old selection behind.
  SetRowsList(v->SelGridRows, none, n);
  SetRowsList(v->SelDataRows, none, n);
  SetRowsList(v->SelRecords, none, n);
  const bool on = FilterOn(v->Filter);
  // UpdateGridSelection keeps one row under the headers even when the view is empty; a selection
  // on that blank row must not count.
  if (!((!on && n > 0) || (on && v->Filter.FilteredCount >= 1))) return;

  TRangeSet grid;
  Table.Grid->GetSelectedRows(grid);
  std::vector<int32_t> gridRows, dataRows, records;
  for (int32_t i = 0; i < RangeSetCount(grid); ++i) {
    const TRangeItem* r = GetRangeItem(grid, i);
    for (int64_t g = r->First; g <= r->Last; ++g) {
      int32_t row = int32_t(g) - Table.HeaderRows;
      if (row < 0) continue;
      gridRows.push_back(row);
      int32_t d = ViewRowToDataRow(Table, View, row);
      // A grid row without a data row stays in SelGridRows but enters neither of the other two
      // lists.
      if (d < 0 || d >= n) continue;
      dataRows.push_back(d);
      records.push_back(t.RecordOfRow(d));
    }
  }
  SetRowsList(v->SelGridRows, gridRows, std::max(n, gridRows.empty() ? 0 : gridRows.back() + 1));
  SetRowsList(v->SelDataRows, dataRows, n);
  SetRowsList(v->SelRecords, records, n);
}

void UpdateGridView(TGridPort& Grid) {
  if (Grid.Table) UpdateViewFromGrid(*Grid.Table, 0);
}

void SelectTableRows(TMainStream_Info& Table, int32_t From, int32_t To, int32_t View) {
  TMainStream_Info_Selection* v = ViewOf(Table, View);
  if (!v || !Table.Stream) return;
  const TMFldStream& t = *Table.Stream;
  const int32_t n = t.RowCount();
  // Set before the test for an empty table, so the count drops to 0 there as well.
  v->Filter.FilteredCount = n;
  if (n == 0) return;
  // To is settled first because it limits From: in a table of 5 rows, From 9 and To -1 become To 4
  // and From 4.
  if (To < 0 || To >= n) To = n - 1;
  From = std::clamp(From, 0, To);
  v->GridRow = v->DataRow = From;
  v->Record = t.RecordOfRow(From);
  SetSingleRange(v->SelGridRows, From, To, n);
  SetSingleRange(v->SelDataRows, From, To, n);
  // Neighbouring rows need not be neighbouring records, so records are looked up one by one: rows
  // 0 to 2 on records 4, 1, 2 give the ranges 1-2 and 4-4.
  std::vector<int32_t> records;
  for (int32_t r = From; r <= To; ++r) records.push_back(t.RecordOfRow(r));
  SetRowsList(v->SelRecords, records, n);
}

void RestoreGridSelection(TMainStream_Info& Table, int32_t View) {
  TMainStream_Info_Selection* v = ViewOf(Table, View);
  if (!v || !Table.Grid || !Table.Stream) return;
  TGridPort& g = *Table.Grid;
  const int32_t h = Table.HeaderRows;
  // Held while the grid is being changed. It is a counter, so a nested call does not release the
  // lock of the outer one.
  ++Table.SelectLock;
  struct TLockScope {
    int32_t& Lock;
    // Releases the lock however the function is left.
    ~TLockScope() { --Lock; }
  } lockScope{Table.SelectLock};
  // Built once, so that each selected record is found by index instead of by a search through all
  // rows.
  const std::vector<int32_t> rowOf = RowsOfRecords(*Table.Stream);
  // Goes from record to data row to view row; -1 means that the record is gone, has no row or is
  // filtered out.
  auto viewRowOfRecord = [&](int32_t Rec) {
    if (Rec < 0 || Rec >= int32_t(rowOf.size())) return -1;
    return DataRowToViewRow(Table, View, rowOf[size_t(Rec)]);
  };
  int32_t current = viewRowOfRecord(v->Record);
  // The current cell is moved before the selected rows are set, so SetSelectedRows has the last
  // word on the selection.
  if (current >= 0) g.SetCurrentCell(g.Col(), current + h);
  std::vector<int32_t> rows;
  ForEachListedRow(v->SelRecords, [&](int32_t Rec) {
    int32_t vr = viewRowOfRecord(Rec);
    // Records that are no longer shown drop out of the selection; if none is left, the grid gets
    // an empty one.
    if (vr >= 0) rows.push_back(vr + h);
    return true;
  });
  TViewRowList list;
  SetRowsList(list, rows, std::max(g.RowCount(), rows.empty() ? 0 : rows.back() + 1));
  g.SetSelectedRows(list.Ranges);
}

void UpdateGridSelection(TMMemStream* RecordTable, uint32_t Flags) {
  TGridPort* g = RecordTable ? static_cast<TGridPort*>(RecordTable->BoundGrid) : nullptr;
  if (!g || !g->Table) return;
  TMainStream_Info& t = *g->Table;
  TMainStream_Info_Selection& v = t.Views[0];
  const int32_t h = t.HeaderRows;
  const bool count = (Flags & (0x1002E)) != 0;
  // Leaves at least one row under the headers: one header row and no data still give 2 grid rows.
  if (count) g->SetRowCount(std::max(h + GetViewRowCount(t, 0), h + 1));
  // A changed view drops a pending reselection instead of carrying it out.
  if (Flags & scViewChanged) {
    v.ReselectPending = false;
  } else if (v.ReselectPending) {
    RestoreGridSelection(t, 0);
    v.ReselectPending = false;
  }
  // Repaints from the first data row on, after the row count and selection are settled.
  if (count) g->InvalidateRows(h, -1);
}

void ScanSelectedRows(TMainStream_Info& Table, int32_t View, const TGridSelScanProc& Callback,
                      uint32_t NotifyFlags, int32_t Mode, void* Data, int32_t Value1,
                      int32_t Value2, const Str& Text1, const Str& Text2, const Str& Text3,
                      const Str& Text4, const Str& FieldName) {
  TMainStream_Info_Selection* v = ViewOf(Table, View);
  if (!v || !Table.Stream || !Callback) return;
  // Filled by position, with texts and values in the reverse of the parameter order, so a change
  // to the struct's members must be matched here.
  TGridSelScanInfo info{FieldIndex(Table, FieldName), Text4, Text3, Text2, Text1, Value2, Value1,
                        Data};
  // Opened before the notice and kept for the whole scan; the early returns below close it too.
  TUpdateScope scope(Table);
  if (NotifyFlags) Table.Stream->Notify(NotifyFlags);
  // Bit 0 of Mode picks the rows and its sign the direction: 0 walks grid rows forward, 1 data
  // rows forward, -1 data rows backward and -2 grid rows backward.
  const TRangeSet set = (Mode & 1) ? v->SelDataRows.Ranges : v->SelGridRows.Ranges;
  const int32_t n = RangeSetCount(set);
  TMFldStream* t = Table.Stream.get();
  if (Mode >= 0) {
    for (int32_t i = 0; i < n; ++i) {
      const TRangeItem* r = GetRangeItem(set, i);
      for (int64_t row = r->First; row <= r->Last; ++row)
        if (!Callback(t, info, int32_t(row))) return;
    }
  } else {
    // Going from the last row to the first, a callback that removes its own row does not shift the
    // rows still to come.
    for (int32_t i = n - 1; i >= 0; --i) {
      const TRangeItem* r = GetRangeItem(set, i);
      for (int64_t row = r->Last; row >= r->First; --row)
        if (!Callback(t, info, int32_t(row))) return;
    }
  }
}

void SelectGridRows(TGridPort& Grid, int32_t First, int32_t Count) {
  TRangeSet set;
  NewRangeSet(set);
  ReserveRangeSet(set, Grid.RowCount());
  // A Count of 0 or less sets an empty selection.
  if (Count > 0) AddRange(set, First, First + Count - 1);
  Grid.SetSelectedRows(set);
  // Comes after the new selection is set, so whatever handles the click finds it in place.
  Grid.Click();
}

void SelectAllGridRows(TGridPort& Grid) {
  int32_t h = Grid.Table ? Grid.Table->HeaderRows : 0;
  // Header rows are left out: 10 grid rows with one header give First 1 and Count 9, which is rows
  // 1 to 9.
  SelectGridRows(Grid, h, Grid.RowCount() - h);
}

bool IsRowSelected(const TViewRowList& Rows, int32_t Row) {
  TRangeFind where;
  FindRange(Rows.Ranges, Row, where);
  return where.Range != nullptr;
}

void SetViewListFilter(TMainStream_Info& Table, int32_t View, bool On) {
  TMainStream_Info_Selection* v = ViewOf(Table, View);
  if (!v) return;
  TFilterInfo& f = v->Filter;
  const bool changed = f.FolderFilterOn != On;
  f.FolderFilterOn = On;
  // The grid shows view 0: its column of the filtered field says nothing
  // while every row shown has the same value there.
  if (View == 0) {
    // HideField names the column to hide; when it is empty, the filtered field's own column is
    // hidden. This runs even if the filter state did not change.
    const Str& hide = f.HideField.Empty() ? f.FolderField : f.HideField;
    if (!hide.Empty()) ShowTableColumn(Table, hide, !On);
  }
  if (!changed) return;
  // The maps are rebuilt before the notice, so listeners that convert rows already get the new
  // ones.
  RebuildViewFilter(Table, View);
  Announce(Table);
}

bool SetViewMaskFilter(TMainStream_Info& Table, int32_t View, int32_t Mask, bool On) {
  TMainStream_Info_Selection* v = ViewOf(Table, View);
  if (!v) return false;
  TFilterInfo& f = v->Filter;
  // A different mask matters only while the filter is on; with it off the mask is stored but
  // nothing is rebuilt.
  const bool changed = f.MaskFilterOn != On || (On && f.Mask != Mask);
  f.MaskFilterOn = On;
  f.Mask = Mask;
  if (!changed) return false;
  RebuildViewFilter(Table, View);
  Announce(Table);
  return true;
}

bool SetViewGroupFilter(TMainStream_Info& Table, int32_t View, const Str& Groups, bool On) {
  TMainStream_Info_Selection* v = ViewOf(Table, View);
  if (!v) return false;
  TFilterInfo& f = v->Filter;
  // Groups are compared as one name string, so the same groups listed in another order count as a
  // change and cause a rebuild.
  const bool changed = f.GroupFilterOn != On || (On && !SameName(f.GroupFilter, Groups));
  f.GroupFilterOn = On;
  f.GroupFilter = Groups;
  if (!changed) return false;
  RebuildViewFilter(Table, View);
  Announce(Table);
  return true;
}

bool IsViewListFiltered(const TMainStream_Info* Table, int32_t View) {
  const TMainStream_Info_Selection* v = Table ? ViewOf(*Table, View) : nullptr;
  return v && v->Filter.FolderFilterOn;
}

bool FilterTableView(TMainStream_Info& Table, int32_t View, int32_t Mode, bool Filter) {
  TMainStream_Info_Selection* v = ViewOf(Table, View);
  if (!v) return false;
  // Must be read while the old maps are in place. If the filter then keeps data rows 2 and 4 of a
  // plain list, grid row 1 moves from data row 1 to 4 and the result is true.
  const int32_t before = ViewRowToDataRow(Table, View, v->GridRow);
  if (!SetViewMaskFilter(Table, View, Mode, Filter)) return false;
  v->DataRow = ViewRowToDataRow(Table, View, v->GridRow);
  v->Record = Table.Stream ? Table.Stream->RecordOfRow(v->DataRow) : -1;
  return v->DataRow != before;
}

void RebuildViewFilter(TMainStream_Info& Table, int32_t View) {
  TMainStream_Info_Selection* v = ViewOf(Table, View);
  if (!v) return;
  TFilterInfo& f = v->Filter;
  f.FilteredCount = 0;
  f.MaskFieldIndex = FieldIndex(Table, k3264());
  // Both flags are set before the early returns, so a table without a stream also counts as
  // rebuilt, with empty maps.
  f.FilterDirty = false;
  f.MapsBuilt = true;
  const int32_t n = Table.Stream ? Table.Stream->RowCount() : 0;
  // Entries of ViewToData past FilteredCount are never read: only a grown
  // map needs filling.
  f.ViewToData.resize(size_t(n));
  // Rows count as hidden until take gives them a place.
  f.DataToView.assign(size_t(n), -1);
  if (!Table.Stream) return;
  TMFldStream& t = *Table.Stream;
  f.FolderFieldIndex = FieldIndex(Table, f.FolderField);
  f.SecondFieldIndex = FieldIndex(Table, f.SecondField);

  std::vector<Str> wanted, groups;
  if (f.GroupFilterOn) SplitNames(f.GroupFilter, wanted);
  Str rowGroups;
  auto passes = [&](int32_t r) {
    if (f.MaskFilterOn) {
      int32_t bits = f.MaskFieldIndex >= 0 ? t.GetInteger(f.MaskFieldIndex, r) : 0;
      // Passes a row that shares a bit with the mask, or one with no bits when the mask lacks 2.
      // Mask 1 takes the values 0, 1 and 3; mask 2 takes 2 and 3 but not 0.
      if (!((bits & f.Mask) != 0 || (!(f.Mask & 2) && bits == 0))) return false;
    }
    if (f.GroupFilterOn) {
      rowGroups = Str();
      if (ProjectHost.GetItemGroups) ProjectHost.GetItemGroups(&t, r, rowGroups);
      SplitNames(rowGroups, groups);
      // An empty filter matches just the rows without groups, and a row without groups matches
      // just an empty filter.
      if (wanted.empty() || groups.empty()) return wanted.empty() && groups.empty();
      bool common = false;
      // One shared group is enough.
      for (const Str& g : groups)
        if (HasName(wanted, g)) {
          common = true;
          break;
        }
      if (!common) return false;
    }
    return true;
  };
  auto take = [&](int32_t r) {
    if (!passes(r)) return;
    // Writes both directions together: taking row 2 and then row 4 gives ViewToData 2, 4 and sets
    // DataToView[2] to 0 and DataToView[4] to 1.
    f.ViewToData[size_t(f.FilteredCount)] = r;
    f.DataToView[size_t(r)] = f.FilteredCount++;
  };

  if (!f.FolderFilterOn) {
    for (int32_t r = 0; r < n; ++r) take(r);
    return;
  }
  const int32_t ff = f.FolderFieldIndex;
  if (ff < 0) return; // a folder filter on no field shows nothing
  TSearchLocator loc;
  int32_t row = -1;
  // Without bits 1 and 2 in the flags the field is compared as text, whatever bit 4 says;
  // otherwise it is searched as a number.
  if (!(f.FolderSearchFlags & 3)) {
    while (t.FindStringFrom(ff, row, &loc, f.FolderText)) take(row);
    return;
  }
  uint32_t opts = 0;
  // Bit 2 wins over bit 4. Flags of 1 alone search without options, and flags of 5 search with
  // fsBitsDisjoint.
  if (f.FolderSearchFlags & 2)
    opts = fsBitsShared;
  else if (f.FolderSearchFlags & 4)
    opts = fsBitsDisjoint;
  const bool second = !f.SecondField.Empty();
  while (t.FindIntegerFrom(ff, row, &loc, f.FolderValue, opts)) {
    if (second &&
        (f.SecondFieldIndex < 0 || t.GetInteger(f.SecondFieldIndex, row) != f.SecondValue))
      continue;
    take(row);
  }
}

void RebuildViewIfNeeded(TMainStream_Info& Table, int32_t View, uint32_t Flags) {
  TMainStream_Info_Selection* v = ViewOf(Table, View);
  // Runs for certain change flags, or for any flags once a field change has marked the filter
  // dirty.
  if (!v || !((Flags & 0x101EE) || v->Filter.FilterDirty)) return;
  if (FilterOn(v->Filter)) {
    RebuildViewFilter(Table, View);
  } else {
    // Without a filter the maps are not read: spare building them.
    v->Filter.ViewToData.clear();
    v->Filter.DataToView.clear();
    // Makes the row conversions treat view rows and data rows as equal from here on.
    v->Filter.MapsBuilt = false;
    v->Filter.FilterDirty = false;
  }
}

void UpdateViewFieldFlag(TMainStream_Info& Table, int32_t View, uint32_t Flags,
                         int32_t FieldIndex) {
  TMainStream_Info_Selection* v = ViewOf(Table, View);
  if (!v || !(Flags & scModified)) return;
  TFilterInfo& f = v->Filter;
  // One mark is enough, since the next rebuild reads all the fields again.
  if (f.FilterDirty) return;
  // The parameter hides the function of the same name, hence the qualified call. The test for 0 or
  // more keeps an unknown field, -1, from matching a filter field the table lacks.
  if (FieldIndex >= 0 && FieldIndex == gridfields::FieldIndex(Table, f.FolderField)) {
    f.FilterDirty = true;
    return;
  }
  // A row whose bitness or groups changed may now fail (or pass) those
  // filters as well.
  if (f.MaskFilterOn && FieldIndex >= 0 && FieldIndex == gridfields::FieldIndex(Table, k3264()))
    f.FilterDirty = true;
  if (f.GroupFilterOn && Table.Stream) {
    int32_t first = -1;
    int32_t n = GroupColumnCount(*Table.Stream, &first);
    // With no group columns n is 0 and the range is empty, so not even a FieldIndex of -1 matches.
    if (FieldIndex >= first && FieldIndex < first + n) f.FilterDirty = true;
  }
}

void ShowTableColumn(TMainStream_Info& Table, const Str& FieldName, bool Visible) {
  int32_t fi = FieldIndex(Table, FieldName);
  if (fi < 0) return;
  ColumnAttributes a = FieldAttributes(Table, fi);
  // The flag is stored only when the stream's extra data has room for the whole structure; the
  // grid column is set either way.
  if (Table.Stream->ExtraSize() >= int32_t(sizeof a)) {
    a.ColumnFlags = Visible ? (a.ColumnFlags & ~cafHidden) : (a.ColumnFlags | cafHidden);
    Table.Stream->SetFieldExtra(fi, &a);
  }
  if (!Table.Grid || !Table.ColumnOrder) return;
  for (int32_t c = 0; c < Table.ColumnOrder->RowCount(); ++c) {
    Str line;
    Table.ColumnOrder->GetLine(c, line);
    // Line c of the column order is grid column c + FirstDataCol. Width -1 hides the column, and
    // the width from its attributes brings it back.
    if (SameName(line, FieldName)) Table.Grid->SetColWidth(c + Table.FirstDataCol, Visible ? a.Width : -1);
  }
}

int32_t FindFlaggedRow(const TMainStream_Info& Table, int32_t View, const Str& FieldName,
                       uint32_t Flags, int32_t Mask, int32_t Last, int32_t First) {
  const int32_t f = FieldIndex(Table, FieldName);
  if (f < 0 || !ViewOf(Table, View)) return -1;
  const TMFldStream& t = *Table.Stream;
  if (Flags & ffrViewRows) {
    // Both bounds are turned into data rows, and a bound that is not shown ends the search with
    // -1. A negative Last is left alone, as it means up to the end.
    First = ViewRowToDataRow(Table, View, First);
    if (First < 0) return -1;
    if (Last >= 0 && (Last = ViewRowToDataRow(Table, View, Last)) < 0) return -1;
  }
  if (Last < 0 || Last >= t.RowCount()) Last = t.RowCount() - 1;
  First = std::max(First, 0);
  int32_t result = -1;
  for (int32_t r = First; r <= Last; ++r) {
    // Hidden rows are passed over and do not spoil an all-match search.
    if ((Flags & ffrVisibleOnly) && !IsDataRowVisible(Table, View, r)) continue;
    const bool match = (t.GetInteger(f, r) & Mask) != 0;
    if (Flags & ffrAllMatch) {
      // In this mode one row without the bits fails the whole search; otherwise the last row
      // tested is the result. For values 1, 1, 0 and mask 1, rows 0 to 1 give 1 and rows 0 to 2
      // give -1.
      if (!match) return -1;
      result = r;
    } else if (match) {
      result = r;
      break;
    }
  }
  if (result >= 0 && (Flags & ffrResultAsViewRow)) result = DataRowToViewRow(Table, View, result);
  return result;
}

int32_t FindFlaggedSelectedRow(const TMainStream_Info& Table, int32_t View, const Str& FieldName,
                               uint32_t Flags, int32_t Mask) {
  const TMainStream_Info_Selection* v = ViewOf(Table, View);
  // Without this test a negative First would be raised to 0 and the search would start at the top
  // of the table.
  if (!v || v->SelDataRows.First < 0) return -1;
  return FindFlaggedRow(Table, View, FieldName, Flags, Mask, v->SelDataRows.Last,
                        v->SelDataRows.First);
}

int32_t FindFlaggedRowFrom(const TMainStream_Info& Table, int32_t View, int32_t First,
                           const Str& FieldName, int32_t Mask, int32_t Count) {
  // Has to be caught here: with First 0 the last row would come out as -1, which means the whole
  // table.
  if (Count == 0) return -1;
  // Added in 64 bits so the sum cannot overflow before it is checked; First 3 and Count 4 end at
  // row 6.
  int32_t last = Count < 0 ? -1 : CheckedInt32(int64_t(First) + Count - 1);
  return FindFlaggedRow(Table, View, FieldName, 0, Mask, last, First);
}

int32_t FindFlaggedRowAll(const TMainStream_Info& Table, int32_t View, int32_t Mask,
                          const Str& FieldName) {
  return FindFlaggedRowFrom(Table, View, 0, FieldName, Mask, -1);
}

int32_t FindFileByIMINT(const TMainStream_Info& Files, int32_t First, int32_t Count, int32_t Mask) {
  return FindFlaggedRowFrom(Files, 0, First, kIMINT(), Mask, Count);
}

int32_t OrFieldExceptRow(const TMFldStream& RecordTable, const Str& FieldName, int32_t Row) {
  const int32_t f = RecordTable.FieldIndexByName(FieldName);
  if (f < 0) return 0;
  int32_t bits = 0;
  for (int32_t r = 0; r < RecordTable.RowCount(); ++r)
    if (r != Row) bits |= RecordTable.GetInteger(f, r);
  return bits;
}

bool SelectionHasIMINT256(const TMainStream_Info& Table, int32_t View) {
  return AnySelectedRowWith(Table, View, kIMINT(), 0x100);
}

bool SelectionHasIMINT512(const TMainStream_Info& Table, int32_t View) {
  return AnySelectedRowWith(Table, View, kIMINT(), 0x200);
}

bool SelectionHasState6(const TMainStream_Info& Table, int32_t View) {
  return AnySelectedRowWith(Table, View, kState(), 6);
}

bool SelectionHasState(const TMainStream_Info& Table, int32_t View, uint32_t Mask) {
  return AnySelectedRowWith(Table, View, kState(), Mask);
}

bool SelectionNotAllState7(const TMainStream_Info& Table, int32_t View) {
  const TMainStream_Info_Selection* v = ViewOf(Table, View);
  int32_t f = FieldIndex(Table, kState());
  // An unknown view or a missing state field counts as not all.
  if (!v || f < 0) return true;
  const TMFldStream& t = *Table.Stream;
  // One selected row that is invalid or has none of the low three bits makes the result true:
  // state 8 does, state 1 does not. An empty selection gives false.
  return !ForEachListedRow(v->SelDataRows, [&](int32_t Row) {
    return t.IsValidRow(Row) && (t.GetInteger(f, Row) & 7) != 0;
  });
}

bool SelectionHasFieldBits(const TMainStream_Info& Table, int32_t View, const Str& FieldName,
                           uint32_t Mask, int32_t Value) {
  const TMainStream_Info_Selection* v = ViewOf(Table, View);
  const int32_t f = FieldIndex(Table, FieldName);
  if (!v || f < 0) return false;
  TSearchLocator loc;
  int32_t row = -1;
  // Searches the table for the value and asks whether a hit is selected. Of Mask, only the two
  // option bits reach the search.
  while (Table.Stream->FindIntegerFrom(f, row, &loc, Value, Mask & (fsBitsShared | fsBitsDisjoint)))
    if (IsRowSelected(v->SelDataRows, row)) return true;
  return false;
}

bool ValueUsedOutsideSelection(const TMainStream_Info& Table, int32_t View, const Str& FieldName,
                               const Str& Value) {
  const TMainStream_Info_Selection* v = ViewOf(Table, View);
  const int32_t f = FieldIndex(Table, FieldName);
  // An empty value counts as unused, without a search.
  if (!v || f < 0 || Value.Empty()) return false;
  TSearchLocator loc;
  int32_t row = -1;
  // The search yields data rows, so hits are compared with SelDataRows and not with the grid rows.
  while (Table.Stream->FindStringFrom(f, row, &loc, Value))
    if (!IsRowSelected(v->SelDataRows, row)) return true;
  return false;
}
