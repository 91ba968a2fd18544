// Item tables: filters, row maps and the three selection lists.
#include <gtest/gtest.h>

#include <string>

#include "project/items/UZUD_181_GridFields_TestUtil.h"

using namespace gridfields_test;

namespace {

using TRows = std::vector<int32_t>;
using TSpans = std::vector<std::pair<int32_t, int32_t>>;

// The data rows view 0 shows, in order.
TRows Shown(const TMainStream_Info& T) {
  TRows v;
  for (int32_t r = 0; r < GetViewRowCount(T, 0); ++r) v.push_back(ViewRowToDataRow(T, 0, r));
  return v;
}

} // namespace

TEST(ItemTableViews, FolderFilterByText) {
  TFilesFixture fx;
  fx.Files.Views[0].Filter.FolderField = Str("@FLD@FileDir");
  fx.Add("a", "App"), fx.Add("b", "Doc"), fx.Add("c", "app"), fx.Add("d", "App\\Sub");
  fx.Files.Views[0].Filter.FolderText = Str("APP");
  fx.Grid.Widths[3] = 84;
  const int modified = fx.Log.Modified;
  SetViewListFilter(fx.Files, 0, true);
  EXPECT_EQ(Shown(fx.Files), (TRows{0, 2}));
  EXPECT_EQ(DataRowToViewRow(fx.Files, 0, 2), 1);
  EXPECT_FALSE(IsDataRowVisible(fx.Files, 0, 1));
  EXPECT_EQ(fx.Grid.Rows, 3);
  EXPECT_TRUE(ViewFilterOn(&fx.Files, 0));
  EXPECT_FALSE(ViewFilterOn(nullptr, 0));
  // The folder column is hidden while every row shown has the same folder.
  EXPECT_EQ(fx.Grid.Widths[3], -1);
  EXPECT_TRUE(FieldAttributes(fx.Files, fx.F("@FLD@FileDir")).ColumnFlags & cafHidden);
  // No match: no rows, and the grid still shows one empty data row.
  fx.Files.Views[0].Filter.FolderText = Str("None");
  RebuildViewFilter(fx.Files, 0);
  fx.T().Notify(scViewChanged);
  EXPECT_FALSE(TableHasRows(fx.Files));
  EXPECT_EQ(fx.Grid.Rows, 2);
  SetViewListFilter(fx.Files, 0, false);
  EXPECT_EQ(Shown(fx.Files), (TRows{0, 1, 2, 3}));
  EXPECT_TRUE(TableHasRows(fx.Files));
  EXPECT_EQ(fx.Grid.Widths[3], 84);
  EXPECT_EQ(fx.Log.Modified, modified); // filters change no data
  EmptyItemTable(fx.Files); // the count of the last rebuild is not asked
  EXPECT_FALSE(TableHasRows(fx.Files));
}

TEST(ItemTableViews, FolderFilterByIntegerWithSecondField) {
  TFilesFixture fx;
  TFilterInfo& f = fx.Files.Views[0].Filter;
  f.FolderField = Str("@FLD@IMINT");
  f.SecondField = Str("@FLD@FileExecId");
  f.HideField = Str("@FLD@FileSizeS");
  f.SecondValue = 7;
  // {IMINT, exec id} per row.
  const std::pair<int32_t, int32_t> rows[] = {{4, 7}, {4, 8}, {6, 7}, {1, 7}, {4, 7}};
  for (auto [bits, id] : rows) {
    int32_t r = fx.Add("x");
    fx.T().SetInteger(fx.F("@FLD@IMINT"), r, bits);
    fx.T().SetInteger(fx.F("@FLD@FileExecId"), r, id);
  }
  struct TCase {
    uint32_t SearchFlags;
    int32_t Value;
    TRows Shown;
  };
  const TCase cases[] = {
      {1, 4, {0, 4}},    // equal value, same second field
      {2, 4, {0, 2, 4}}, // a bit in common
      {1 | 4, 6, {3}},   // no bit in common
  };
  for (const TCase& c : cases) {
    f.FolderSearchFlags = c.SearchFlags;
    f.FolderValue = c.Value;
    SetViewListFilter(fx.Files, 0, true);
    RebuildViewFilter(fx.Files, 0);
    EXPECT_EQ(Shown(fx.Files), c.Shown) << c.SearchFlags;
  }
  // Bit 2 without bits 0 and 1 searches the text of the folder field.
  f.FolderSearchFlags = 4;
  f.FolderText = Str("4");
  RebuildViewFilter(fx.Files, 0);
  EXPECT_EQ(Shown(fx.Files), TRows{});
  EXPECT_EQ(fx.Grid.Widths[4], -1); // the hide field, not the folder field
}

TEST(ItemTableViews, BitnessMaskRule) {
  struct TCase {
    int32_t Mask;
    TRows Shown; // of rows whose @FLD@3264 is 0, 1, 2, 3
  };
  const TCase cases[] = {
      {1, {0, 1, 3}}, // bit 1 clear: rows for both bitnesses (0) pass
      {2, {2, 3}},
      {3, {1, 2, 3}},
  };
  for (const TCase& c : cases) {
    TFilesFixture fx;
    for (int32_t v = 0; v < 4; ++v) fx.T().SetInteger(fx.F("@FLD@3264"), fx.Add("x"), v);
    EXPECT_TRUE(SetViewMaskFilter(fx.Files, 0, c.Mask, true));
    EXPECT_EQ(Shown(fx.Files), c.Shown) << c.Mask;
    EXPECT_FALSE(SetViewMaskFilter(fx.Files, 0, c.Mask, true)); // nothing changed, nothing sent
    EXPECT_TRUE(SetViewMaskFilter(fx.Files, 0, 99, false));
    EXPECT_EQ(Shown(fx.Files), (TRows{0, 1, 2, 3}));
  }
  // Switching the package bitness reports whether the current row changed.
  TFilesFixture fx;
  for (int32_t v : {1, 2, 1}) fx.T().SetInteger(fx.F("@FLD@3264"), fx.Add("x"), v);
  fx.Files.Views[0].GridRow = 1;
  EXPECT_TRUE(FilterTableView(fx.Files, 0, 1, true)); // row 1 now shows data row 2
  EXPECT_EQ(fx.Files.Views[0].DataRow, 2);
  EXPECT_FALSE(FilterTableView(fx.Files, 0, 1, true));
}

TEST(ItemTableViews, GroupFilter) {
  TFilesFixture fx;
  const char* groups[] = {"BASE", "Extras", "", "BASE;Extras"};
  for (const char* g : groups) ProjectHost.SetItemGroups(&fx.T(), fx.Add("x"), Str(g));
  struct TCase {
    const char* Filter;
    TRows Shown;
  };
  const TCase cases[] = {
      {"BASE", {0, 3}},
      {"extras", {1, 3}},
      {"Other;Extras", {1, 3}},
      {"", {2}}, // an empty filter passes only rows without groups
  };
  for (const TCase& c : cases) {
    SetViewGroupFilter(fx.Files, 0, Str(c.Filter), true);
    EXPECT_EQ(Shown(fx.Files), c.Shown) << c.Filter;
  }
  EXPECT_FALSE(SetViewGroupFilter(fx.Files, 0, Str(), true));
  EXPECT_TRUE(SetViewGroupFilter(fx.Files, 0, Str(), false));
  // A changed membership marks the filter dirty; the next rebuild shows it.
  SetViewGroupFilter(fx.Files, 0, Str("Extras"), true);
  ProjectHost.SetItemGroups(&fx.T(), 2, Str("Extras"));
  UpdateViewFieldFlag(fx.Files, 0, scModified, 1);
  EXPECT_TRUE(fx.Files.Views[0].Filter.FilterDirty);
  RebuildViewIfNeeded(fx.Files, 0, scModified);
  EXPECT_EQ(Shown(fx.Files), (TRows{1, 2, 3}));
}

TEST(ItemTableViews, MapsAfterInsertsAndDeletes) {
  TFilesFixture fx;
  fx.Files.Views[0].Filter.FolderField = Str("@FLD@FileDir");
  fx.Files.Views[0].Filter.FolderText = Str("A");
  fx.Add("a", "A"), fx.Add("b", "B");
  SetViewListFilter(fx.Files, 0, true);
  // Rows added since the last rebuild are not in the maps: -1, never a
  // read past them.
  int32_t r = fx.Add("c", "A");
  EXPECT_EQ(DataRowToViewRow(fx.Files, 0, r), -1);
  EXPECT_EQ(ViewRowToDataRow(fx.Files, 0, 1), -1);
  EXPECT_EQ(ViewRowToDataRow(fx.Files, 0, -1), -1);
  RebuildViewIfNeeded(fx.Files, 0, scInserted);
  EXPECT_EQ(DataRowToViewRow(fx.Files, 0, r), 1);
  // Deleted rows: the old maps stay in bounds until the rebuild.
  fx.T().DeleteRow(0);
  fx.T().DeleteRow(0);
  EXPECT_EQ(DataRowToViewRow(fx.Files, 0, 1), -1);
  RebuildViewIfNeeded(fx.Files, 0, scDeleted);
  EXPECT_EQ(Shown(fx.Files), TRows{0});
  // Marking the filter dirty takes a change of the folder field itself.
  UpdateViewFieldFlag(fx.Files, 0, scModified, fx.F("@FLD@FileOut"));
  EXPECT_FALSE(fx.Files.Views[0].Filter.FilterDirty);
  UpdateViewFieldFlag(fx.Files, 0, scModified, fx.F("@FLD@FileDir"));
  EXPECT_TRUE(fx.Files.Views[0].Filter.FilterDirty);
  // Selecting data rows directly ignores the filter.
  fx.Add("d", "B"), fx.Add("e", "B"), fx.Add("f", "B");
  SelectTableRows(fx.Files, 2, 3, 0);
  EXPECT_EQ(Ranges(fx.Files.Views[0].SelDataRows.Ranges), (TSpans{{2, 3}}));
  EXPECT_EQ(fx.Files.Views[0].DataRow, 2);
  EXPECT_EQ(ViewRowToDataRow(fx.Files, 0, 3), -1); // past the maps: still safe
}

TEST(ItemTableViews, SelectionListsFromTheGrid) {
  TFilesFixture fx;
  for (const char* n : {"e", "d", "c", "b", "a"}) fx.Add(n, n[0] == 'c' ? "X" : "A");
  // Sorted by name, rows show the records 4 3 2 1 0; the filter hides "c".
  fx.T().SetSortField(fx.F("@FLD@FileOut"));
  fx.T().SetSorted(true);
  ASSERT_EQ(fx.Out(0), "a");
  fx.Files.Views[0].Filter.FolderField = Str("@FLD@FileDir");
  fx.Files.Views[0].Filter.FolderText = Str("A");
  SetViewListFilter(fx.Files, 0, true);
  ASSERT_EQ(Shown(fx.Files), (TRows{0, 1, 3, 4}));
  fx.Grid.Select(2, 4); // view rows 1..3
  fx.Grid.CurRow = 3;
  UpdateViewFromGrid(fx.Files, 0);
  const TMainStream_Info_Selection& v = fx.Files.Views[0];
  EXPECT_EQ(v.GridRow, 2);
  EXPECT_EQ(v.DataRow, 3);
  EXPECT_EQ(v.Record, 1);
  EXPECT_EQ(Ranges(v.SelGridRows.Ranges), (TSpans{{1, 3}}));
  EXPECT_EQ(Ranges(v.SelDataRows.Ranges), (TSpans{{1, 1}, {3, 4}}));
  EXPECT_EQ(v.SelDataRows.RowCount, 3);
  EXPECT_EQ(v.SelDataRows.First, 1);
  EXPECT_EQ(v.SelDataRows.Last, 4);
  EXPECT_EQ(Ranges(v.SelRecords.Ranges), (TSpans{{0, 1}, {3, 3}}));
  EXPECT_TRUE(RowInViewSelection(v.SelDataRows, 3));
  EXPECT_FALSE(IsRowSelected(v.SelDataRows, 2));

  // After a re-sort the grid selection follows the same records.
  fx.T().SetSortFlags(sfDescending); // rows now show e d c b a: records 0..4
  RebuildViewFilter(fx.Files, 0);    // shown: e d b a = data rows 0 1 3 4
  fx.Grid.Select(1, 1);
  fx.Files.Views[0].ReselectPending = true;
  fx.T().Notify(scReordered);
  EXPECT_FALSE(fx.Files.Views[0].ReselectPending);
  EXPECT_EQ(Ranges(fx.Grid.Selected), (TSpans{{1, 3}})); // e, d and b
  EXPECT_EQ(fx.Grid.CurRow, 2);                          // d
  EXPECT_EQ(fx.Files.SelectLock, 0);

  // An empty table selects nothing.
  TFilesFixture empty;
  UpdateViewFromGrid(empty.Files, 0);
  EXPECT_EQ(empty.Files.Views[0].SelGridRows.RowCount, 0);
  EXPECT_EQ(empty.Files.Views[0].SelGridRows.First, -1);
  SelectAllViewRows(empty.Files, 0);
  EXPECT_EQ(RangeSetCount(empty.Files.Views[0].SelDataRows.Ranges), 0);
}

TEST(ItemTableViews, ScanSelectedRows) {
  TFilesFixture fx;
  for (int i = 0; i < 6; ++i) fx.Add("x");
  TMainStream_Info_Selection& v = fx.Files.Views[0];
  // Grid rows 0..1, data rows 1, 2, 4.
  SelectTableRows(fx.Files, 0, 1, 0);
  NewRangeSet(v.SelDataRows.Ranges);
  ReserveRangeSet(v.SelDataRows.Ranges, 6);
  AddRange(v.SelDataRows.Ranges, 1, 2);
  AddRange(v.SelDataRows.Ranges, 4, 4);

  TLog log;
  TLogListener l0{&log, 0}, l2{&log, 2};
  SetListener0(fx.Files, StreamMethod<&TLogListener::Changed>(&l0));
  AddTableListener(fx.Files, StreamMethod<&TLogListener::Changed>(&l2));
  struct TCase {
    int32_t Mode;
    int32_t StopAfter;
    TRows Seen;
  };
  const TCase cases[] = {
      {0, 9, {0, 1}}, {1, 9, {1, 2, 4}}, {-1, 9, {4, 2, 1}}, {-2, 9, {1, 0}}, {1, 2, {1, 2}},
  };
  int marker = 0;
  for (const TCase& c : cases) {
    TRows seen;
    log.Calls.clear();
    ScanSelectedRows(
        fx.Files, 0,
        [&](TMFldStream* T, TGridSelScanInfo& Info, int32_t Row) {
          EXPECT_EQ(T, fx.Files.Stream.get());
          EXPECT_EQ(Info.FieldIndex, 2);
          EXPECT_EQ(Info.Text1, Str("t1"));
          EXPECT_EQ(Info.Value2, 22);
          EXPECT_EQ(Info.Data, &marker);
          // Stores made by the callback reach listener 0 at once and the
          // others once, at the end of the scan.
          T->SetInteger(6, Row, 1);
          seen.push_back(Row);
          return int32_t(seen.size()) < c.StopAfter;
        },
        scModified, c.Mode, &marker, 11, 22, Str("t1"), Str(), Str(), Str(), Str("@FLD@FileOut"));
    EXPECT_EQ(seen, c.Seen) << c.Mode;
    ASSERT_EQ(log.Calls.size(), seen.size() + 2) << c.Mode;
    EXPECT_EQ(log.Calls.front(), (TCall{0, scModified, -1}));
    EXPECT_EQ(log.Calls.back().Listener, 2);
    EXPECT_EQ(log.Calls.back().Flags, scMerged | scModified);
  }
  // The status sum of the selected sizes goes through the same scan.
  for (int32_t r = 0; r < 6; ++r) fx.T().SetInteger(fx.F("@FLD@FileSize"), r, 10 << r);
  EXPECT_EQ(SumSelectedFileSizes(fx.Files), 20 + 40 + 160);
}

TEST(ItemTableViews, FlaggedRowsAndSelectionTests) {
  TFilesFixture fx;
  const int32_t imint[] = {0, 0x100, 0x300, 0, 0x200};
  const int32_t state[] = {1, 2, 4, 0, 1};
  for (int i = 0; i < 5; ++i) {
    int32_t r = fx.Add(i == 3 ? "dup" : "x");
    fx.T().SetInteger(fx.F("@FLD@IMINT"), r, imint[i]);
    fx.T().SetInteger(fx.F("@FLD@State"), r, state[i]);
  }
  fx.Files.Views[0].Filter.FolderField = Str("@FLD@FileDir");
  // View: rows 1, 2, 4 (by the mask filter on 3264 values).
  for (int32_t r : {0, 3}) fx.T().SetInteger(fx.F("@FLD@3264"), r, 2);
  for (int32_t r : {1, 2, 4}) fx.T().SetInteger(fx.F("@FLD@3264"), r, 1);
  SetViewMaskFilter(fx.Files, 0, 1, true);
  ASSERT_EQ(Shown(fx.Files), (TRows{1, 2, 4}));

  struct TCase {
    uint32_t Flags;
    int32_t Mask, Last, First;
    int32_t Result;
  };
  const TCase cases[] = {
      {0, 0x200, -1, 0, 2},
      {0, 0x200, 1, 0, -1},
      {ffrAllMatch, 0x300, 2, 1, 2},
      {ffrAllMatch, 0x300, -1, 1, -1},             // row 3 lacks the bits
      {ffrAllMatch | ffrVisibleOnly, 0x300, -1, 1, 4},
      {ffrViewRows, 0x200, -1, 2, 4},              // view row 2 is data row 4
      {ffrViewRows | ffrResultAsViewRow, 0x200, -1, 0, 1},
      {ffrViewRows, 0x200, 7, 0, -1},              // past the view
      {0, 0x400, -1, 0, -1},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FindFlaggedRow(fx.Files, 0, Str("@FLD@IMINT"), c.Flags, c.Mask, c.Last, c.First),
              c.Result)
        << std::hex << c.Flags << " " << c.Mask << " " << std::dec << c.First;
  EXPECT_EQ(FindFlaggedRow(fx.Files, 0, Str("@FLD@None"), 0, -1, -1, 0), -1);
  EXPECT_EQ(FindFlaggedRowFrom(fx.Files, 0, 2, Str("@FLD@IMINT"), 0x100, 1), 2);
  EXPECT_EQ(FindFlaggedRowFrom(fx.Files, 0, 3, Str("@FLD@IMINT"), 0x100, 1), -1);
  EXPECT_EQ(FindFlaggedRowAll(fx.Files, 0, 0x200, Str("@FLD@IMINT")), 2);
  EXPECT_EQ(FindFileByIMINT(fx.Files, 3, -1, 0x200), 4);
  EXPECT_EQ(OrFieldExceptRow(fx.T(), Str("@FLD@IMINT"), 2), 0x300);
  EXPECT_EQ(OrFieldExceptRow(fx.T(), Str("@FLD@State"), 2), 3);

  // Selection tests look at the selected data rows only.
  struct TSel {
    int32_t First, Last;
    bool I256, I512, S6, S1, NotAll7;
    int32_t Flagged;
  };
  const TSel sels[] = {
      {0, 0, false, false, false, true, false, -1},
      {1, 1, true, false, true, false, false, 1},
      {3, 4, false, true, false, true, true, 4},
      {2, 2, true, true, true, false, false, 2},
  };
  for (const TSel& s : sels) {
    SetViewRows(fx.Files, 0, s.First, s.Last);
    EXPECT_EQ(SelectionHasIMINT256(fx.Files, 0), s.I256) << s.First;
    EXPECT_EQ(SelectionHasIMINT512(fx.Files, 0), s.I512) << s.First;
    EXPECT_EQ(SelectionHasState6(fx.Files, 0), s.S6) << s.First;
    EXPECT_EQ(SelectionHasState(fx.Files, 0, 1u), s.S1) << s.First;
    EXPECT_EQ(SelectionNotAllState7(fx.Files, 0), s.NotAll7) << s.First;
    EXPECT_EQ(SelectionHasState(fx.Files, 0, 6u), s.S6) << s.First;
    EXPECT_EQ(FindFlaggedSelectedRow(fx.Files, 0, Str("@FLD@IMINT"), 0, 0x300), s.Flagged);
  }

  // The masked search over the whole table, answered for the selection.
  SetViewRows(fx.Files, 0, 3, 4);
  EXPECT_TRUE(SelectionHasFieldBits(fx.Files, 0, Str("@FLD@IMINT"), fsBitsShared, 0x200));
  EXPECT_FALSE(SelectionHasFieldBits(fx.Files, 0, Str("@FLD@IMINT"), fsBitsShared, 0x100));
  EXPECT_TRUE(SelectionHasFieldBits(fx.Files, 0, Str("@FLD@IMINT"), 0, 0));      // row 3
  EXPECT_FALSE(SelectionHasFieldBits(fx.Files, 0, Str("@FLD@IMINT"), 0, 0x100)); // row 1 only
  EXPECT_TRUE(SelectionHasFieldBits(fx.Files, 0, Str("@FLD@IMINT"), fsBitsDisjoint, 0x100));

  // Values used by rows outside the selection.
  EXPECT_TRUE(ValueUsedOutsideSelection(fx.Files, 0, Str("@FLD@FileOut"), Str("X")));
  EXPECT_FALSE(ValueUsedOutsideSelection(fx.Files, 0, Str("@FLD@FileOut"), Str("DUP")));
  EXPECT_FALSE(ValueUsedOutsideSelection(fx.Files, 0, Str("@FLD@FileOut"), Str()));
  SetViewRows(fx.Files, 0, 0, 0);
  EXPECT_TRUE(ValueUsedOutsideSelection(fx.Files, 0, Str("@FLD@FileOut"), Str("dup")));
}

TEST(ItemTableViews, GridSelectionHelpers) {
  TFilesFixture fx;
  for (int i = 0; i < 4; ++i) fx.Add("x");
  EXPECT_EQ(fx.Grid.Rows, 5);
  SelectGridRows(fx.Grid, 2, 2);
  EXPECT_EQ(Ranges(fx.Grid.Selected), (TSpans{{2, 3}}));
  SelectAllGridRows(fx.Grid);
  EXPECT_EQ(Ranges(fx.Grid.Selected), (TSpans{{1, 4}}));
  EXPECT_EQ(fx.Grid.Clicks, 2);
  fx.Grid.CurRow = 4;
  UpdateGridView(fx.Grid);
  EXPECT_EQ(fx.Files.Views[0].SelRecords.RowCount, 4);
  EXPECT_EQ(fx.Files.Views[0].Record, 3);
  SelectAllViewRows(fx.Files, 0);
  EXPECT_EQ(fx.Files.Views[0].GridRow, 0);
  EXPECT_EQ(Ranges(fx.Files.Views[0].SelRecords.Ranges), (TSpans{{0, 3}}));
}
