// Item tables: rows and fields through the grid, grid columns, status texts
// and path order.
#include <gtest/gtest.h>

#include <string>

#include "project/items/UZUD_181_GridFields_TestUtil.h"
#include "text/Strut.h"

using namespace gridfields_test;

TEST(ItemTableAccess, RowPositionFlags) {
  struct TCase {
    int Rows;
    int32_t Current; // data row
    uint32_t Flags;
  };
  const TCase cases[] = {
      {0, 0, 0}, {1, 0, 1}, {3, 1, 1 + 8 + 2 + 4}, {3, 0, 1 + 8 + 4}, {3, 2, 1 + 8 + 2},
      {2, -1, 1 + 8 + 0}, // before the first: neither "not first" nor "inside"
  };
  for (const TCase& c : cases) {
    TFilesFixture fx;
    for (int i = 0; i < c.Rows; ++i) fx.Add("x");
    fx.Grid.CurRow = c.Current + 1;
    EXPECT_EQ(GetGridRowPositionFlags(&fx.Grid), c.Flags) << c.Rows << " " << c.Current;
  }
  EXPECT_EQ(GetGridRowPositionFlags(nullptr), 0u);
}

TEST(ItemTableAccess, RowsThroughTheGrid) {
  TFilesFixture fx;
  for (const char* n : {"a", "b", "c"}) {
    int32_t g = AppendGridRow(&fx.Grid);
    SetGridField(&fx.Grid, Str("@FLD@FileOut"), g, Str(n));
  }
  EXPECT_EQ(GetGridRowCount(&fx.Grid), 3);
  EXPECT_EQ(GetGridRecordTable(&fx.Grid), fx.Files.Stream.get());
  fx.Grid.CurRow = 2;
  Str text;
  GetGridCurrentField(&fx.Grid, Str("@FLD@FileOut"), text);
  EXPECT_EQ(text, Str("b"));
  GetTableFieldAtGridRow(fx.Files, Str("@FLD@FileOut"), 3, text);
  EXPECT_EQ(text, Str("c"));
  SetCurrentField(fx.Files, Str("@FLD@FileDir"), Str("App"));
  GetTableField(fx.Files, Str("@FLD@FileDir"), 1, text);
  EXPECT_EQ(text, Str("App"));
  SetGridFieldInt(&fx.Grid, Str("@FLD@FileSize"), 2, 77);
  EXPECT_EQ(GetCurrentFieldInt(fx.Files, Str("@FLD@FileSize")), 77);
  EXPECT_EQ(GetGridCurrentRow(&fx.Grid), 1);
  EXPECT_EQ(GetGridCurrentDataRow(&fx.Grid), 1);
  EXPECT_EQ(FindGridRowByField(&fx.Grid, Str("@FLD@FileOut"), Str("C")), 2);
  EXPECT_EQ(FindTableRow(fx.Files, 99, Str("c")), -1);

  // Moving the current row down, then back.
  EXPECT_TRUE(MoveGridCurrentRow(&fx.Grid, 1));
  EXPECT_EQ(fx.Out(2), "b");
  EXPECT_EQ(fx.Grid.CurRow, 3);
  EXPECT_FALSE(MoveGridCurrentRow(&fx.Grid, 1)); // past the last row
  EXPECT_TRUE(MoveTableRow(fx.Files, 3, 2));
  EXPECT_EQ(fx.Out(1), "b");

  // Deleting the last of three leaves row 1 current; the first row stays 0.
  EXPECT_EQ(DeleteTableRow(fx.Files, 2, true), 1);
  EXPECT_EQ(fx.Grid.CurRow, 2);
  fx.Grid.CurRow = 1;
  EXPECT_EQ(DeleteGridCurrentRow(&fx.Grid), 0);
  EXPECT_EQ(DeleteCurrentRow(fx.Files), 0);
  EXPECT_EQ(fx.T().RowCount(), 0);
  EXPECT_EQ(DeleteCurrentRow(fx.Files), -1);

  SelectGridRow(fx.Grid, 0);
  EXPECT_EQ(fx.Grid.Clicks, 1);
  SelectTableRow(fx.Files, -1); // nothing for a negative row
  EXPECT_EQ(fx.Grid.Clicks, 1);
}

TEST(ItemTableAccess, GridColumns) {
  TFilesFixture fx;
  fx.Grid.Cols = 5; // fixed column and the four columns of the list
  std::vector<std::pair<std::string, std::string>> warnings;
  ProjectHost.MsgWarning = [&](const Str& T, const Str& M) {
    warnings.emplace_back(T.View(), M.View());
  };
  SetupGridColumns(fx.Files);
  EXPECT_EQ(fx.Grid.Widths[1], 12);
  EXPECT_EQ(fx.Grid.Widths[2], 250);
  EXPECT_EQ(fx.Grid.Widths[3], -1); // hidden by its column flags
  EXPECT_EQ(fx.Grid.Widths[4], 80);
  EXPECT_TRUE(warnings.empty());

  fx.Grid.Widths[2] = 300;
  fx.Grid.Widths[3] = 40;
  StoreGridColumnWidths(fx.Files);
  EXPECT_EQ(FieldAttributes(fx.Files, fx.F("@FLD@FileOut")).Width, 300);
  EXPECT_EQ(FieldAttributes(fx.Files, fx.F("@FLD@FileDir")).Width, 84); // hidden: left alone

  // An empty column line stops the set-up with a warning.
  fx.Grid.Cols = 7;
  fx.Grid.Widths[5] = fx.Grid.Widths[6] = 1;
  SetupGridColumns(fx.Files);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].first, "Error");
  EXPECT_EQ(warnings[0].second, "Error loading column n.5");
  EXPECT_EQ(fx.Grid.Widths[6], 1);

  fx.Files.DataCols = 4;
  fx.Files.ExtraFixedCols = 2;
  SetGridColumnCount(fx.Grid, 3);
  EXPECT_EQ(fx.Grid.Fixed, 3 + 1 + 2);
  EXPECT_EQ(fx.Grid.Cols, 6 + 4);

  EXPECT_EQ(ColumnAttributesOf(fx.Files, 2).Width, 300);
  EXPECT_EQ(ColumnAttributesOf(fx.Files, 0).Width, ColumnAttributesDefault.Width);
  InvalidateFieldColumn(fx.Files, Str("@FLD@FileSizeS"));
  EXPECT_EQ(fx.Grid.InvalidatedCols, std::vector<int32_t>{5});
}

TEST(ItemTableAccess, CopyingCells) {
  TFilesFixture a, b;
  int32_t ra = a.Add("name", "dir", 5);
  int32_t rb = b.Add("");
  a.T().SetBoolean(1, ra, true);
  EXPECT_TRUE(CopyFieldCell(b.T(), a.T(), Str("@FLD@FileOut"), rb, ra));
  EXPECT_EQ(b.Out(rb), "name");
  EXPECT_FALSE(CopyFieldCell(b.T(), a.T(), Str("@FLD@Missing"), rb, ra));
  EXPECT_FALSE(CopyFieldCell(b.T(), a.T(), Str("@FLD@FileOut"), 5, ra));

  // Only fields of the same type are copied.
  TMainStream_Info links;
  CreateItemTable(links, kLinksDef, nullptr, citNoModifiedMark);
  int32_t rl = links.Stream->AppendRecord(nullptr);
  links.Stream->SetStringByName(Str("@FLD@Caption"), rl, Str("cap"));
  links.Stream->SetIntegerByName(Str("@FLD@FileLinkId"), rl, 9);
  links.Stream->SetBooleanByName(Str("Extras"), rl, true);
  CopyMatchingFields(*links.Stream, b.T(), rl, rb);
  EXPECT_EQ(b.T().GetIntegerByName(Str("@FLD@FileLinkId"), rb), 9);
  EXPECT_TRUE(b.T().GetBooleanByName(Str("Extras"), rb));
  EXPECT_EQ(b.Out(rb), "name"); // no such field there
  FreeItemTable(links);
}

TEST(ItemTableAccess, StatusTexts) {
  TFilesFixture fx;
  TStatusBarItemsInfo info;
  info.Table = &fx.Files;
  info.WithSize = true;
  info.CountFormat = Str("Total: %d [%s]");
  info.ShownFormat = Str("Listed: %d [%s] %%");
  info.SelFormat = Str();
  info.SelText = Str("kept");
  // Sizes above 2 GB count as unsigned; totals beyond 32 bits stay exact.
  fx.Add("a", "A", int32_t(3000000000u));
  fx.Add("b", "B", int32_t(3000000000u));
  fx.Add("c", "A", 1024);
  fx.Files.Views[0].Filter.FolderField = Str("@FLD@FileDir");
  fx.Files.Views[0].Filter.FolderText = Str("A");
  SetViewListFilter(fx.Files, 0, true);
  SetViewRows(fx.Files, 0, 1, 2);

  UpdateStatusCountText(info);
  UpdateStatusShownText(info);
  UpdateStatusSelectedText(info);
  EXPECT_EQ(info.Count, 3);
  EXPECT_DOUBLE_EQ(info.CountSize, 6000001024.0);
  EXPECT_EQ(info.ShownCount, 2);
  EXPECT_DOUBLE_EQ(info.ShownSize, 3000001024.0);
  EXPECT_EQ(info.SelCount, 2);
  EXPECT_DOUBLE_EQ(info.SelSize, 3000001024.0);
  Str size;
  FormatByteSize(size, 6000001024ull);
  EXPECT_EQ(info.CountText, Str("Total: 3 [") + size + Str("]"));
  EXPECT_TRUE(std::string(info.ShownText.View()).ends_with("] %"));
  EXPECT_EQ(info.SelText, Str("kept")); // an empty format keeps the text

  // Without sizes only the count; without table nothing at all.
  info.WithSize = false;
  info.CountFormat = Str("%d %s %x");
  UpdateStatusCountText(info);
  EXPECT_EQ(info.CountText, Str("3  %x"));
  TStatusBarItemsInfo none;
  none.CountFormat = Str("%d");
  UpdateStatusCountText(none);
  EXPECT_TRUE(none.CountText.Empty());

  EXPECT_EQ(SumFileSizes(fx.Files, 0, -1, true), 3000001024.0);
  EXPECT_EQ(SumFileSizes(fx.Files, 1, 1, false), 3000000000.0);
  TFilesFixture empty;
  EXPECT_EQ(SumFileSizes(empty.Files, 0, -1, false), 0.0);
  TMainStream_Info links;
  CreateItemTable(links, kLinksDef, nullptr, 0);
  links.Stream->AppendRecord(nullptr);
  EXPECT_EQ(SumFileSizes(links, 0, -1, false), 0.0); // no size field
  FreeItemTable(links);
}

TEST(ItemTableAccess, PathOrderOfFolderFields) {
  TFilesFixture fx;
  for (const char* d : {"a-b", "A\\b", "a\\A", "A"}) fx.Add("x", d);
  SetPathComparers({&fx.Files, nullptr});
  fx.T().SetSortField(fx.F("@FLD@FileDir"));
  fx.T().SetSortFlags(0);
  fx.T().SetSorted(true);
  std::vector<std::string> dirs;
  for (int32_t r = 0; r < 4; ++r) dirs.emplace_back(fx.T().GetString(fx.F("@FLD@FileDir"), r).View());
  // Element by element: a folder before its subfolders, before "a-b".
  EXPECT_EQ(dirs, (std::vector<std::string>{"A", "a\\A", "A\\b", "a-b"}));
  // A table loaded again keeps the path order.
  TMemBufInfo saved;
  InitByteBuf(saved);
  fx.T().SaveToBuffer(saved);
  fx.T().Clear();
  int32_t pos = 0;
  ASSERT_TRUE(fx.T().LoadFromBuffer(saved, pos));
  ClearBuf(saved);
  fx.T().SetSortField(fx.F("@FLD@FileDir"));
  fx.T().SetSortFlags(0);
  fx.T().SetSorted(true);
  dirs.clear();
  for (int32_t r = 0; r < 4; ++r) dirs.emplace_back(fx.T().GetString(fx.F("@FLD@FileDir"), r).View());
  EXPECT_EQ(dirs, (std::vector<std::string>{"A", "a\\A", "A\\b", "a-b"}));
  // The folder filter then finds paths by the same rule.
  fx.Files.Views[0].Filter.FolderField = Str("@FLD@FileDir");
  fx.Files.Views[0].Filter.FolderText = Str("a/b\\");
  SetViewListFilter(fx.Files, 0, true);
  EXPECT_EQ(GetViewRowCount(fx.Files, 0), 1);
}

TEST(ItemTableAccess, BulkHelpers) {
  TFilesFixture fx;
  fx.Add("a");
  fx.Add("b");
  EmptyItemTable(fx.Files);
  EXPECT_EQ(fx.T().RowCount(), 0);
  EXPECT_EQ(fx.Grid.Rows, 2);

  fx.Add("a");
  fx.Add("b");
  fx.Files.Views[0].Filter.FolderField = Str("@FLD@FileOut");
  fx.Files.Views[0].Filter.FolderText = Str("b");
  fx.Files.Views[0].Filter.FolderFilterOn = true; // set without a rebuild
  const int modified = fx.Log.Modified;
  RefreshAllItemViews();
  EXPECT_EQ(GetViewRowCount(fx.Files, 0), 1);
  EXPECT_EQ(fx.Grid.Rows, 2);
  EXPECT_EQ(fx.Log.Modified, modified);
  RefreshAllItemTables();
  EXPECT_EQ(fx.Log.Modified, modified + 1);

  // The grid follows the table's current row; on it, the owner hears of it.
  int rowChanged = 0;
  fx.Files.OnRowChanged = [&](TMainStream_Info* T) {
    EXPECT_EQ(T, &fx.Files);
    ++rowChanged;
  };
  fx.Files.Views[0].DataRow = 1;
  fx.Grid.CurRow = 5;
  SyncTableCurrentRow(fx.Files);
  EXPECT_EQ(fx.Grid.CurRow, 1); // data row 1 is view row 0 under the filter
  EXPECT_EQ(rowChanged, 0);
  SyncTableCurrentRow(fx.Files);
  EXPECT_EQ(rowChanged, 1);

  auto scratch = NewScratchLineList();
  scratch->AddLine(Str("x"));
  EXPECT_EQ(scratch->LineCount(), 1);
}
