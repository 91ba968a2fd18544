// Install order, duplicate blocks, group and folder indexes, schema
// adjustment, the edit table, snapshots and field maps on the real
// definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "gfx/DcBmpUt_image.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_TestUtil.h"
#include "project/utils/UZUD_181_Utils.h"

namespace {

// Builds small tables from the real column definitions, runs one operation on them and compares
// cells, row order, return values and notifications with expected values. Single tables are made
// with CreateItemTable and released with FreeItemTable, while tests of the project's own lists
// hold a fixture object that creates the global Info_ tables and frees them at the end of its
// scope. Random input is judged by properties that hold for any input, or against a slow reference
// walk. Globals such as PrjInfoText, FolderTreeLockCount and DescribeRowImage outlive a test, so
// one that changes them must put them back.
TInstallOrderCell Cell(uint32_t W0, uint32_t W1, uint32_t W2, uint32_t W3) {
  return TInstallOrderCell{{W0, W1, W2, W3}};
}
// A cell is compared as raw memory, so both lengths are the 16 bytes of its four 32-bit words.
int32_t Cmp(const TInstallOrderCell& A, const TInstallOrderCell& B) {
  return InstallOrderCompare(&A, &B, 16, ftInstallOrder, 16);
}

TEST(InstallOrder, ComparatorRules) {
  struct {
    TInstallOrderCell A, B;
    int32_t Expect;
  } cases[] = {
      // The explicit order decides whatever the other words hold.
      {Cell(1, 0, 0, 0), Cell(2, 1, 1, 1), -1},
      {Cell(0x70000002, 0, 0, 0), Cell(1, 9, 9, 9), 1},
      // Then the group index: a positive one before none; ascending.
      {Cell(5, 2, 0, 0), Cell(5, 0, 0, 0), -1},
      {Cell(5, 3, 0, 0), Cell(5, 2, 0, 0), 1},
      {Cell(5, 0, 0, 0), Cell(5, uint32_t(-4), 0, 0), 0},
      // Then the folder index; with bit 31 in both W0 the folder index first.
      {Cell(5, 1, 3, 0), Cell(5, 1, 2, 0), 1},
      {Cell(0x80000005, 1, 2, 0), Cell(0x80000005, 2, 1, 0), 1},
      // W3 bit 31 alone: first, or with bit 30 last.
      {Cell(5, 9, 9, 0x80000001), Cell(5, 1, 1, 0), -1},
      {Cell(5, 1, 1, 0xC0000001), Cell(5, 9, 9, 0), 1},
      // Flags count only with a number in W3.
      {Cell(5, 1, 1, 0x80000000), Cell(5, 2, 2, 0), -1},
      // W3: a zero number after a number; bit 30 last; both: reversed.
      {Cell(5, 1, 1, 0), Cell(5, 1, 1, 7), 1},
      {Cell(5, 1, 1, 0x40000001), Cell(5, 1, 1, 9), 1},
      {Cell(5, 1, 1, 0x40000001), Cell(5, 1, 1, 0x40000009), 1},
  };
  // Each pair is compared both ways: swapping the cells must negate the result, and a tie must
  // stay 0. A new rule therefore needs just one row in the table above.
  for (const auto& c : cases) {
    EXPECT_EQ(Cmp(c.A, c.B), c.Expect) << c.A.W[0] << " " << c.B.W[0];
    EXPECT_EQ(Cmp(c.B, c.A), -c.Expect);
  }
  TInstallOrderCell x = Cell(7, 1, 2, 3);
  // The accessors take the address of the cell, so a plain local variable serves here in place of
  // a table row.
  EXPECT_EQ(GetInstallOrder(&x), 7); // the explicit order lives in W0
  SetInstallOrder(&x, 9);
  EXPECT_EQ(x.W[0], 9u);
  // No cell counts as no explicit order, so callers may pass the null address of an absent cell.
  EXPECT_EQ(GetInstallOrder(nullptr), 0);
}

// Random cells with every mix of flag bits: the comparator is no strict
// order for all of them, yet the table's sort ends, stays in bounds (the
// sanitizers watch) and keeps every row.
TEST(InstallOrder, SortingRandomCellsEnds) {
  TMainStream_Info t;
  CreateItemTable(t, ColumnDef_Files, nullptr, citNoModifiedMark);
  TMFldStream& s = *t.Stream;
  const int32_t ix = s.FieldIndexByName(Str("@FLD@InstIx"));
  const int32_t size = s.FieldIndexByName(Str("@FLD@FileSize"));
  std::mt19937 rng(3);
  const uint32_t flags[] = {0, 0x40000000, 0x80000000, 0xC0000000};
  // The numbers are kept tiny on purpose: W0 and W3 hold 0 to 2 below the flags, W1 and W2 hold -2
  // to 2. Over 4000 rows this gives many ties and many flag conflicts. The compiler chooses the
  // order in which the rng() arguments are evaluated, so nothing below may rely on particular
  // cells.
  for (int32_t r = 0; r < 4000; ++r) {
    int32_t row = s.AppendRecord(nullptr);
    TInstallOrderCell c = Cell(flags[rng() % 4] | (rng() % 3), int32_t(rng() % 5) - 2,
                               int32_t(rng() % 5) - 2, flags[rng() % 4] | (rng() % 3));
    // Copied straight into the row's memory, which sets all four words at once with their flag
    // bits as they are.
    std::memcpy(s.CellAddress(ix, row), &c, 16);
    // The size column carries the row's original number as a tag, which travels with the row when
    // it is sorted.
    s.SetInteger(size, row, r);
  }
  // The sort field has to be set first: ResortTable sorts at once only when the table sorts by the
  // install order, and otherwise just marks it.
  s.SetSortField(ix);
  ResortTable(t);
  // The order itself is not checked, because the comparator gives no strict order for these cells.
  // Once the tags are sorted, position r must hold r, so a lost or doubled row shows up as a gap
  // or a repeat.
  std::vector<int32_t> seen;
  for (int32_t r = 0; r < s.RowCount(); ++r) seen.push_back(s.GetInteger(size, r));
  std::sort(seen.begin(), seen.end());
  for (int32_t r = 0; r < 4000; ++r) ASSERT_EQ(seen[size_t(r)], r);
  FreeItemTable(t);
}

// ---- Duplicate blocks ----

struct TBlocks {
  TMainStream_Info T;
  // Field indexes looked up once. They stay valid as long as a test adds or removes no field of T.
  int32_t Id, Name;
  TBlocks() {
    CreateItemTable(T, ColumnDef_Files, nullptr, citNoModifiedMark);
    Id = T.Stream->FieldIndexByName(Str("@FLD@FileFileId"));
    Name = T.Stream->FieldIndexByName(Str("@FLD@FileOut"));
  }
  ~TBlocks() { FreeItemTable(T); }
  void Add(const char* N, int32_t I) {
    int32_t r = T.Stream->AppendRecord(nullptr);
    T.Stream->SetString(Name, r, Str(N));
    T.Stream->SetInteger(Id, r, I);
  }
  // Joins the names in row order. With one-letter names the result reads as the row order, as in
  // "ACBDE".
  std::string Names() {
    std::string s;
    for (int32_t r = 0; r < T.Stream->RowCount(); ++r) s += T.Stream->GetString(Name, r).View();
    return s;
  }
};

TEST(DuplicateBlocks, RegroupExamples) {
  {
    TBlocks b;
    // A opens block 5 and pulls C up behind it; the rows passed over then follow in their old
    // order, which gives A, C, B, D, E.
    b.Add("A", 5), b.Add("B", 0), b.Add("C", 5), b.Add("D", 0), b.Add("E", 8);
    EXPECT_TRUE(RegroupDuplicateBlocks(b.T, 0));
    EXPECT_EQ(b.Names(), "ACBDE");
    EXPECT_EQ(b.T.Stream->GetInteger(b.Id, 4), 0); // a block of one row loses its id
    EXPECT_EQ(b.T.Stream->GetInteger(b.Id, 0), 5);
    // The result reports moved rows only, so a second call on grouped rows returns false.
    EXPECT_FALSE(RegroupDuplicateBlocks(b.T, 0)); // already grouped
  }
  {
    // C was dragged out of its block behind X: the block follows C.
    TBlocks b;
    b.Add("A", 5), b.Add("X", 0), b.Add("C", 5);
    // The two marks go together: the row that was dragged and the id of the block it was dragged
    // from. A is held back until C has been placed, so the order becomes X, C, A.
    b.T.MovedRow = 2;
    b.T.MovedBlockId = 5;
    EXPECT_TRUE(RegroupDuplicateBlocks(b.T, 0));
    EXPECT_EQ(b.Names(), "XCA");
    // The call uses the marks up. If they stayed set, a later regrouping would hold rows back for
    // a drag that is long over.
    EXPECT_EQ(b.T.MovedRow, -1);
    EXPECT_EQ(b.T.MovedBlockId, -1);
  }
  {
    // A dragged row that no longer has the block's id holds nothing back.
    TBlocks b;
    // C now has id 0, so no row is left that could release A. Holding A back for it would drop A
    // from the result.
    b.Add("A", 5), b.Add("X", 0), b.Add("C", 0);
    b.T.MovedRow = 2;
    b.T.MovedBlockId = 5;
    RegroupDuplicateBlocks(b.T, 0);
    EXPECT_EQ(b.Names(), "AXC");
  }
}

// The walk as written: scan, and restart at the first row skipped while a
// block was open. Used to check the one-pass grouping on random ids.
std::vector<int32_t> ReferenceRegroup(const std::vector<int32_t>& Ids, int32_t MovedRow,
                                      int32_t MovedId) {
  const int32_t n = int32_t(Ids.size());
  std::vector<char> taken(size_t(n), 0);
  std::vector<int32_t> out, held;
  int32_t start = 0;
  // Each pass starts at a row not yet placed while no block is open, so that row is at least
  // placed or held. This is what makes the loop end.
  while (true) {
    bool open = false;
    int32_t openId = 0, resume = -1;
    for (int32_t r = start; r < n; ++r) {
      if (taken[size_t(r)]) continue;
      int32_t id = Ids[size_t(r)];
      if (id == 0) {
        // A row without an id keeps its place between blocks, but inside an open block it has to
        // wait for the next pass.
        if (!open) {
          taken[size_t(r)] = 1;
          out.push_back(r);
        } else if (resume < 0) {
          // Only the first skipped row is remembered; the next pass starts there and finds the
          // later ones by itself.
          resume = r;
        }
      } else if (!open) {
        // A row of the dragged block that comes before the dragged row may not open the block. It
        // counts as taken, so later passes leave it alone.
        if (id == MovedId && r != MovedRow) {
          taken[size_t(r)] = 1;
          held.push_back(r);
          continue;
        }
        open = true;
        openId = id;
        taken[size_t(r)] = 1;
        out.push_back(r);
        // The dragged row is already out, so the held rows land right behind it in their old
        // order. Members further down are added as the scan reaches them.
        if (id == MovedId)
          for (int32_t h : held) out.push_back(h);
      } else if (id == openId) {
        taken[size_t(r)] = 1;
        out.push_back(r);
      } else if (resume < 0) {
        resume = r;
      }
    }
    // No row was skipped, so every row has been placed.
    if (resume < 0) break;
    start = resume;
  }
  return out;
}

TEST(DuplicateBlocks, RandomIdsEndInAPermutation) {
  std::mt19937 rng(17);
  for (int round = 0; round < 300; ++round) {
    TBlocks b;
    // 1 to 40 rows with ids 0 to 6: about a third belong to no block and the others share six ids,
    // so blocks are usually scattered.
    const int32_t n = 1 + int32_t(rng() % 40);
    std::vector<int32_t> ids;
    for (int32_t r = 0; r < n; ++r) {
      ids.push_back(rng() % 3 == 0 ? 0 : 1 + int32_t(rng() % 6));
      // Each row gets its own printable character, from '!' for row 0 to 'H' for row 39, so a
      // character identifies its row after the move.
      b.Add(std::string(1, char('!' + r)).c_str(), ids.back());
    }
    int32_t moved = -1, movedId = -1;
    // Odd rounds simulate a drag, but only of a row with an id. The reference walk needs a moved
    // row that belongs to the moved block.
    if (round % 2) {
      moved = int32_t(rng() % uint32_t(n));
      if (ids[size_t(moved)] != 0)
        movedId = ids[size_t(moved)];
      else
        moved = -1;
    }
    b.T.MovedRow = moved;
    b.T.MovedBlockId = movedId;
    // Taken before the call, because the reference returns old row numbers and before[r] is the
    // name of old row r.
    const std::string before = b.Names();
    RegroupDuplicateBlocks(b.T, 0);
    std::string expect;
    for (int32_t r : ReferenceRegroup(ids, moved, movedId)) expect += before[size_t(r)];
    ASSERT_EQ(b.Names(), expect) << "round " << round;
    // Compares the characters without regard to order, which shows independently of the reference
    // that no row was lost or doubled.
    std::string sorted = b.Names(), all = before;
    std::sort(sorted.begin(), sorted.end());
    std::sort(all.begin(), all.end());
    ASSERT_EQ(sorted, all);
  }
}

TEST(DuplicateBlocks, BlockOfAGridRow) {
  gridfields_test::TFakeGrid grid;
  TBlocks b;
  b.T.Grid = &grid;
  grid.Table = &b.T;
  // One header row shifts the grid by one: data rows 1 to 3, the block with id 4, are grid rows 2
  // to 4.
  b.T.HeaderRows = 1;
  b.Add("A", 0), b.Add("B", 4), b.Add("C", 4), b.Add("D", 4), b.Add("E", 0);
  TBlockInfo info;
  ASSERT_TRUE(GetInstallBlock(&grid, 2, 3, 0, info)); // grid row 3 is data row 2
  EXPECT_EQ(info.Id, 4);
  EXPECT_EQ(info.FirstDataRow, 1);
  EXPECT_EQ(info.LastDataRow, 3);
  EXPECT_EQ(info.FirstGridRow, 2);
  // Position counts from the block's first grid row: 3 - 2 = 1.
  EXPECT_EQ(info.Position, 1);
  EXPECT_EQ(info.RowCount, 3);
  EXPECT_FALSE(GetInstallBlock(&grid, 2, 1, 0, info)); // row A has no id
  // Grid and table point at each other. Both links are cut before b frees the table at the end of
  // the scope.
  grid.Table = nullptr;
  b.T.Grid = nullptr;
}

// ---- Groups and folders ----

struct TProject {
  // The fixture works on the global project tables, so two of them must not be alive at once. The
  // host is reset on both sides, so that nothing set by an earlier test reaches this one or stays
  // behind.
  TProject() {
    ResetProjectHost();
    CreateProjectItemTables(nullptr);
  }
  ~TProject() {
    FreeProjectItemTables();
    ResetProjectHost();
  }
  // Returns the new row. Mode 1 makes the group hidden; the column width test relies on this.
  int32_t AddGroup(const char* Name, int32_t InstIx, int32_t Mode = 0) {
    TMFldStream& g = *Info_Groups.Stream;
    int32_t r = g.AppendRecord(nullptr);
    g.SetStringByName(Str("Name"), r, Str(Name));
    g.SetIntegerByName(Str("@FLD@InstIx"), r, InstIx);
    g.SetIntegerByName(Str("@FLD@Mode"), r, Mode);
    return r;
  }
  // A group column behind BASE, as the main window inserts it.
  static void AddGroupColumn(TMainStream_Info& T, const char* Name, int32_t After) {
    // After is the index the new column gets: 1 puts it right behind BASE. It borrows the
    // attributes of the definition's first field, so that it looks like the BASE column.
    TFixField f;
    f.Type = ftBoolean;
    f.Name = Str(Name);
    ColumnAttributes a = T.Definition->Attributes[0];
    T.Stream->InsertFieldDef(After, &f, &a);
  }
};

// Looks the order column up by name on each call, because inserted group columns shift the field
// indexes behind them.
int32_t Word(TMainStream_Info& T, int32_t Row, int32_t W) {
  return GetInstallOrderWord(T.Stream->CellAddressByName(Str("@FLD@InstIx"), Row), W);
}

TEST(GroupIndexes, SmallestIndexOfTheRowsGroups) {
  TProject p;
  p.AddGroup("BASE", 0);
  p.AddGroup("Docs", 3);
  int32_t extras = p.AddGroup("Extras", 2);
  // The columns stand in the order of the group rows: BASE 0, Docs 1, Extras 2.
  TProject::AddGroupColumn(Info_Files, "Docs", 1);
  TProject::AddGroupColumn(Info_Files, "Extras", 2);
  TMFldStream& f = *Info_Files.Stream;
  int32_t r = f.AppendRecord(nullptr);
  // The row is in all three groups, with the indexes 0, 3 and 2. As 0 means no index, the smallest
  // that counts is 2.
  for (const char* g : {"BASE", "Docs", "Extras"}) f.SetBooleanByName(Str(g), r, true);
  EXPECT_TRUE(RecomputeGroupInstallIndex(Info_Files, r));
  EXPECT_EQ(Word(Info_Files, r, 1), 2); // BASE's index 0 is ignored
  f.SetBooleanByName(Str("Extras"), r, false);
  // Field 2 is the Extras column. With it unticked, 3 from Docs is all that remains. Field 5 below
  // lies past the three group columns and must be ignored.
  EXPECT_TRUE(GroupMembershipChanged(Info_Files, r, 2));
  EXPECT_EQ(Word(Info_Files, r, 1), 3);
  EXPECT_FALSE(GroupMembershipChanged(Info_Files, r, 5)); // not a group column
  // A group's index changes: its rows follow.
  f.SetBooleanByName(Str("Extras"), r, true);
  // The groups table has to hold the new index before the call, as the rows are worked out again
  // from it: Docs 3 and Extras 1 give 1.
  Info_Groups.Stream->SetIntegerByName(Str("@FLD@InstIx"), extras, 1);
  ApplyGroupInstallIndex(extras);
  EXPECT_EQ(Word(Info_Files, r, 1), 1);
}

TEST(GroupIndexes, FolderIndexesFollowTheFolders) {
  TProject p;
  TMFldStream& folders = *Info_FilesFolders.Stream;
  int32_t fr = folders.AppendRecord(nullptr);
  folders.SetStringByName(Str("Name"), fr, Str("APP"));
  folders.SetIntegerByName(Str("@FLD@InstIx"), fr, 4);
  TMFldStream& f = *Info_Files.Stream;
  Str key;
  // An item names its folder as a variable, so the key is the folder's name in the variable
  // delimiters and not the bare name.
  WrapInVariableDelimiters(Str("APP"), key);
  int32_t a = f.AppendRecord(nullptr), b = f.AppendRecord(nullptr);
  f.SetStringByName(Str("@FLD@FileDir"), a, key);
  f.SetStringByName(Str("@FLD@FileDir"), b, Str("C:\\Other"));
  // One row changed: a refers to APP, while b holds a plain path that matches no folder and keeps
  // 0.
  EXPECT_EQ(FolderInstallIndexChanged(Info_FilesFolders, fr), 1);
  EXPECT_EQ(Word(Info_Files, a, 2), 4);
  EXPECT_EQ(Word(Info_Files, b, 2), 0);
  // The cell is set without telling the items, so row a still holds 4 until the lookup fetches 6.
  folders.SetIntegerByName(Str("@FLD@InstIx"), fr, 6);
  EXPECT_TRUE(LookupFolderInstallIndex(Info_Files, Info_FilesFolders, Str("@FLD@FileDir"), a));
  EXPECT_EQ(Word(Info_Files, a, 2), 6);
}

// The zones of a files folder are a range set over the file rows. The
// folder definition has no zones field, so the call must leave such a table
// alone; a table that has one gets the room on every row, kept ranges
// included.
TEST(GroupIndexes, FolderZonesGetRoomForTheFiles) {
  TProject p;
  TMFldStream& folders = *Info_FilesFolders.Stream;
  // This row exists before the zones field does, so its zones cell is empty later on. It covers
  // the case without a range set.
  const int32_t plain = folders.AppendRecord(nullptr);
  for (int i = 0; i < 5; ++i) Info_Files.Stream->AppendRecord(nullptr);
  const int32_t fields = folders.FieldCount();
  ReserveFolderZones();
  // No field may be added by the call itself; a table without zones must keep its columns.
  EXPECT_EQ(folders.FieldCount(), fields);
  const int32_t z = folders.AddField(Str("@FLD@Zones"), ftString);
  ASSERT_GE(z, 0);
  const int32_t kept = folders.AppendRecord(nullptr);
  TRangeSet ranges;
  NewRangeSet(ranges);
  // Room for three rows, fewer than the five file rows, so the call has to enlarge a set that is
  // already in use.
  ReserveRangeSet(ranges, 3);
  AddRange(ranges, 1, 2);
  // A range set is kept as the string value of the cell.
  folders.SetString(z, kept, ranges);
  ReserveFolderZones();
  // Both rows must end with room for the five file rows: the one that started empty and the one
  // that had room for three.
  for (int32_t r : {plain, kept}) EXPECT_EQ(RangeSetExtent(folders.GetString(z, r)), 5) << r;
  EXPECT_EQ(gridfields_test::Ranges(folders.GetString(z, kept)), (std::vector<std::pair<int32_t, int32_t>>{{1, 2}}));
}

// The cases sit at the steps of the width: 8 visible groups still get 16 and 9 get 14, 20 still
// get 12 and 21 get 10. Hidden groups do not count, as 14 visible and 1 hidden still give 14.
TEST(GroupIndexes, GroupColumnWidthsByVisibleGroups) {
  struct {
    int32_t Visible, Hidden, Width;
  } cases[] = {{8, 3, 16}, {9, 0, 14}, {14, 1, 14}, {20, 0, 12}, {21, 2, 10}};
  for (const auto& c : cases) {
    TProject p;
    p.AddGroup("BASE", 0);
    // Starts at 1 because BASE is already one of the visible groups. For 8 visible and 3 hidden,
    // G1 to G7 are visible and G8 to G10 hidden.
    for (int32_t i = 1; i < c.Visible + c.Hidden; ++i) {
      std::string n = "G" + std::to_string(i);
      p.AddGroup(n.c_str(), 0, i >= c.Visible ? 1 : 0);
      TProject::AddGroupColumn(Info_Regs, n.c_str(), i);
    }
    EXPECT_EQ(LayoutGroupColumns(), c.Width);
    ColumnAttributes base = FieldAttributes(Info_Regs, 0);
    EXPECT_EQ(base.Width, c.Width);
    // Hidden groups are added last, so the visible ones fill columns 0 to Visible - 1 and the
    // first hidden one is at index Visible.
    const int32_t lastVisible = c.Visible - 1;
    ColumnAttributes last = FieldAttributes(Info_Regs, lastVisible);
    EXPECT_TRUE(last.ColumnFlags & 0x00800000u); // the last visible column
    if (c.Hidden) {
      EXPECT_TRUE(FieldAttributes(Info_Regs, c.Visible).ColumnFlags & cafHidden);
    }
    // The header flags depend on the width: the 16-wide columns take one value, the narrower ones
    // the other.
    EXPECT_EQ(last.HeaderTextFlags, c.Width >= 16 ? 0x80000800u : 0x80000400u);
  }
}

TEST(GroupIndexes, GroupsAndTypesOfOlderProjects) {
  TProject p;
  // PrjInfoText is global, so the test works on an empty text and puts the old one back at the
  // end.
  Str keep = PrjInfoText;
  PrjInfoText = Str();
  // The fixed groups are one list under the key made from "Fix". Tools is in that list but not
  // among the converted lines, and it must not create a row.
  WriteIniKey(PrjInfoText, Str("FILES_GROUPS"), MakeGroupsKey(Str("Fix")), Str("Core;Tools"));
  WriteIniKey(PrjInfoText, Str("FILES_GROUPS"), MakeExtraSizeKey(Str("Core")), Str("12 MB"));
  WriteIniKey(PrjInfoText, Str("FILES_GROUPS"), MakeGroupsKey(Str("Full")), Str("Core;Docs"));
  // The byte 2 separates the items of a line: name, an empty item, description.
  ConvertGroupsFromText(Info_Groups, Str("Core\x02\x02"
                                         "Main files\r\nDocs\x02\x02"
                                         "Manuals"));
  TMFldStream& g = *Info_Groups.Stream;
  ASSERT_EQ(g.RowCount(), 2);
  EXPECT_EQ(g.GetStringByName(Str("Desc"), 1), Str("Manuals"));
  // Fix is true for Core because the list names it, and false for Docs.
  EXPECT_TRUE(g.GetBooleanByName(Str("Fix"), 0));
  EXPECT_FALSE(g.GetBooleanByName(Str("Fix"), 1));
  EXPECT_EQ(g.GetStringByName(Str("ESize"), 0), Str("12 MB"));
  // The literal is split because a hex escape takes in all hex digits that follow: without the
  // split the E of "Everything" would become part of the escape. The same holds for the other
  // split texts below.
  ConvertTypesFromText(Info_Types, Str("Full\x02\x02"
                                       "Everything"));
  EXPECT_EQ(Info_Types.Stream->GetStringByName(Str("BGroups"), 0), Str("Core;Docs"));
  // The moved values left the installer texts.
  EXPECT_TRUE(ReadIniKey(PrjInfoText, Str("FILES_GROUPS"), MakeExtraSizeKey(Str("Core"))).Empty());
  EXPECT_TRUE(ReadIniKey(PrjInfoText, Str("FILES_GROUPS"), MakeGroupsKey(Str("Full"))).Empty());
  // The group is stored as "Docs", so the lookup ignores case.
  EXPECT_TRUE(IsGroupName(Str("docs")));
  Str names, fix;
  CollectGroupNames(names);
  CollectGroupFixFlags(fix);
  EXPECT_EQ(names, Str("Core;Docs"));
  // A fixed group is written as -1, the others as 0.
  EXPECT_EQ(fix, Str("Core=-1;Docs=0"));
  PrjInfoText = keep;
}

// Flags 4 keeps the old path whatever it is, 2 only when it is not empty, 1 only when it is empty.
// That is why flags 1 with "X:\\a" leaves the old value empty while flags 2 copies it.
TEST(FileRows, FullOutputPathAndItsOldValue) {
  struct {
    uint32_t Flags;
    const char* Before;
    const char* Old;
  } cases[] = {{0, "X:\\a", ""}, {1, "", ""}, {1, "X:\\a", ""},     {2, "X:\\a", "X:\\a"},
               {2, "", ""},      {4, "", ""}, {4, "X:\\a", "X:\\a"}};
  for (const auto& c : cases) {
    TMainStream_Info t;
    CreateItemTable(t, ColumnDef_Files, nullptr, citNoModifiedMark);
    TMFldStream& s = *t.Stream;
    int32_t r = s.AppendRecord(nullptr);
    s.SetStringByName(Str("@FLD@FullOutPath"), r, Str(c.Before));
    // Cleared first, so that an expected empty text shows that no earlier path was stored.
    s.SetStringByName(Str("@FLD@FullOutPathOld"), r, Str());
    s.SetStringByName(Str("@FLD@FileDir"), r, Str("C:\\App"));
    s.SetStringByName(Str("@FLD@FileOut"), r, Str("run.exe"));
    UpdateFullOutPath(s, r, c.Flags);
    EXPECT_EQ(s.GetStringByName(Str("@FLD@FullOutPath"), r), Str("C:\\App\\run.exe"));
    EXPECT_EQ(s.GetStringByName(Str("@FLD@FullOutPathOld"), r), Str(c.Old)) << c.Flags;
    s.SetIntegerByName(Str("@FLD@FileAttr"), r, 0x21);
    EXPECT_EQ(GetFileAttributes(&s, r), 0x21);
    FreeItemTable(t);
  }
  // Without a table the attributes are 0, and the row is not looked at.
  EXPECT_EQ(GetFileAttributes(nullptr, 0), 0);
}

TEST(FolderTree, MarksOfUsedFolders) {
  TMainStream_Info t;
  CreateItemTable(t, ColumnDef_Files, nullptr, citNoModifiedMark);
  // The view's filter names the item field that holds the folder; its values are matched with the
  // tree's text keys.
  t.Views[0].Filter.FolderField = Str("@FLD@FileDir");
  TMFldStream tree;
  // The marks code addresses the tree's columns by fixed numbers, so all columns up to tcTextKey
  // must exist, even those the test leaves empty.
  for (int32_t c = 0; c <= tcTextKey; ++c)
    tree.AddField(Str(("c" + std::to_string(c)).c_str()), c == tcTextKey    ? ftString
                                                          : c == tcChildren ? ftBuffer
                                                                            : ftInteger);
  for (const char* k : {"ROOT", "a", "B", "c"})
    tree.SetString(tcTextKey, tree.AppendRecord(nullptr), Str(k));
  int32_t kids[] = {1, 2, 3, 0}; // a loop back to the root counts once
  // The child rows are stored as raw 32-bit numbers: four of them make 16 bytes, and the child
  // count must agree.
  tree.SetBufferCell(tcChildren, 0, 16, kids);
  tree.SetInteger(tcChildCount, 0, 4);
  std::vector<int32_t> repainted;
  // The keys are text here, so the binding needs no lookup for integer folder values. Without
  // CurrentRows the given row table is used throughout.
  TFolderTreeBinding bind{&tree, [&](int32_t R) { repainted.push_back(R); }, nullptr, nullptr};
  t.FolderTree = &bind;
  // The letter case differs from the tree's keys on purpose, and A appears twice: it must still
  // mark and repaint its node once.
  for (const char* d : {"A", "b", "A"})
    t.Stream->SetStringByName(Str("@FLD@FileDir"), t.Stream->AppendRecord(nullptr), Str(d));
  RefreshFolderTreeMarks(t, 0);
  EXPECT_EQ(repainted, (std::vector<int32_t>{1, 2}));
  // The root itself is used by no item, so it counts 0 alone. With its children it counts 2, for a
  // and B.
  EXPECT_EQ(CountTreeMarks(tree, 0, false), 0);
  EXPECT_EQ(CountTreeMarks(tree, 0, true), 2);
  repainted.clear();
  FolderTreeLockCount = 1; // locked: nothing changes
  t.Stream->SetStringByName(Str("@FLD@FileDir"), 0, Str("c"));
  RefreshFolderTreeMarks(t, 0);
  EXPECT_TRUE(repainted.empty());
  FolderTreeLockCount = 0;
  RefreshFolderTreeMarks(t, 0);
  // The first item moved from A to c, but the third still uses A. Node a keeps its mark, and c is
  // the one node that changes.
  EXPECT_EQ(repainted, (std::vector<int32_t>{3}));
  // The binding is a local, so the table must let go of it before it is freed.
  t.FolderTree = nullptr;
  FreeItemTable(t);
}

// ---- Schema adjustment ----

TEST(TableSchema, StoredTableBroughtToItsDefinition) {
  // A stored registry table: an old field, no @FLD@Alias, a group column,
  // a width the user set, and column lists as saved.
  TMainStream_Info t;
  CreateItemTable(t, ColumnDef_Regs, nullptr, citNoModifiedMark);
  TMFldStream& s = *t.Stream;
  TProject::AddGroupColumn(t, "Docs", 1);
  // The sort keys and captions have one line per field, so a column inserted by hand needs its
  // line in both.
  t.SortKeys->InsertLine(1, Str("Docs"));
  t.Captions->InsertLine(1, Str("Docs"));
  int32_t alias = s.FieldIndexByName(Str("@FLD@Alias"));
  s.DeleteField(alias);
  s.AddField(Str("@FLD@Obsolete"), ftString, nullptr);
  ColumnAttributes wide = FieldAttributes(t, s.FieldIndexByName(Str("@FLD@RegKey")));
  wide.Width = 333;
  // A colour that differs from the definition: adjusting must keep the user's width but bring the
  // colour back.
  wide.DataColour = 0x123456;
  s.SetFieldExtra(s.FieldIndexByName(Str("@FLD@RegKey")), &wide);
  int32_t row = s.AppendRecord(nullptr);
  s.SetStringByName(Str("@FLD@RegKey"), row, Str("HKLM\\Soft"));
  std::vector<std::string> inserted, deleted;
  t.OnFieldInserted = [&](const Str& N, int32_t, TMainStream_Info*) {
    inserted.push_back(std::string(N.View()));
  };
  t.OnFieldDeleted = [&](const Str& N, int32_t, TMainStream_Info*) {
    deleted.push_back(std::string(N.View()));
  };

  // The result counts the deleted fields: 1 here for the obsolete one. In the next test, where
  // fields are only added, it is 0.
  EXPECT_EQ(SyncTableSchema(t, true, nullptr), 1);
  EXPECT_EQ(inserted, (std::vector<std::string>{"@FLD@Alias"}));
  EXPECT_EQ(deleted, (std::vector<std::string>{"@FLD@Obsolete"}));
  // The group column stays behind BASE; the inserted field is at its place.
  EXPECT_EQ(s.FieldName(1), Str("Docs"));
  // The field returns to its place in the definition, moved up by one because Docs stands behind
  // BASE.
  EXPECT_EQ(s.FieldName(12), Str("@FLD@Alias"));
  EXPECT_EQ(s.FieldCount(), ColumnDef_Regs.FieldCount + 1);
  EXPECT_EQ(s.GetStringByName(Str("@FLD@RegKey"), row), Str("HKLM\\Soft"));
  // Shown field: the width kept, the other words from the definition.
  ColumnAttributes a = FieldAttributes(t, s.FieldIndexByName(Str("@FLD@RegKey")));
  EXPECT_EQ(a.Width, 333);
  EXPECT_EQ(a.DataColour, 0xFAFFF5u);
  // A check column gets width 16 whatever was stored.
  ColumnAttributes check = FieldAttributes(t, 0);
  EXPECT_EQ(check.Width, 16);
  EXPECT_EQ(t.SortKeys->LineCount(), ColumnDef_Regs.ColumnLineCount + 1);
  FreeItemTable(t);
}

TEST(TableSchema, MissingFieldsAndStoredNames) {
  // A files folder table saved without its last fields, without extra
  // bytes; the stored names add a group-like column.
  TMainStream_Info t;
  CreateItemTable(t, ColumnDef_Links, nullptr, citNoModifiedMark);
  TMFldStream& s = *t.Stream;
  // Drops the stored attributes of all fields, as in a table saved without them. Adjusting must
  // bring back the 40 bytes per field.
  s.SetFieldExtraSize(0);
  s.DeleteField(s.FieldIndexByName(Str("@FLD@ShowMode")));
  t.ColumnOrder->DeleteLine(t.ColumnOrder->FindLine(Str("@FLD@ShowMode")));
  t.SortKeys->DeleteLine(13);
  t.Captions->DeleteLine(13);
  TMFldStream names;
  names.AddField(Str("Name"), ftString);
  names.SetString(0, names.AppendRecord(nullptr), Str("Extras"));
  EXPECT_EQ(SyncTableSchema(t, true, &names), 0);
  const int32_t mode = s.FieldIndexByName(Str("@FLD@ShowMode"));
  EXPECT_EQ(mode, 14); // BASE, Extras, then the definition's order
  EXPECT_EQ(s.FieldType(mode), ftString);
  EXPECT_EQ(s.ExtraSize(), 40);
  ColumnAttributes a = FieldAttributes(t, mode);
  EXPECT_EQ(a.Width, 80); // no stored record: the definition's
  Str line;
  t.ColumnOrder->GetLine(13, line);
  EXPECT_EQ(line, Str("@FLD@ShowMode"));
  t.Captions->GetLine(mode, line);
  EXPECT_EQ(line, Str("Show mode"));
  const int32_t extras = s.FieldIndexByName(Str("Extras"));
  EXPECT_EQ(extras, 1);
  EXPECT_EQ(FieldAttributes(t, extras).Width, 12); // a stored name looks like BASE
  // The column of a group that is gone leaves when the names are given,
  // and stays when they are not.
  TFixField gone;
  gone.Type = ftBoolean;
  gone.Name = Str("Gone");
  s.InsertFieldDef(2, &gone, nullptr);
  // Without a name table there is nothing to tell a removed group from a valid one, so the unknown
  // column is kept.
  EXPECT_EQ(SyncTableSchema(t, true, nullptr), 0);
  EXPECT_EQ(s.FieldIndexByName(Str("Gone")), 2);
  EXPECT_EQ(SyncTableSchema(t, true, &names), 1);
  EXPECT_LT(s.FieldIndexByName(Str("Gone")), 0);
  EXPECT_EQ(s.FieldIndexByName(Str("Extras")), 1);
  FreeItemTable(t);
}

// ---- Edit table and snapshots ----

TEST(EditTable, RowsCopiedCellByCellOwnTheirCells) {
  TMainStream_Info src;
  CreateItemTable(src, ColumnDef_Images, nullptr, citNoModifiedMark);
  // Ids are handed out per slot; slot 3 gets a field name here, so that its counter can be
  // followed through the edit.
  src.IdSlots[3].IdField = Str("INDEX");
  TMFldStream& s = *src.Stream;
  const int32_t name = s.FieldIndexByName(Str("REFNAME"));
  const int32_t info = s.FieldIndexByName(Str("MINFO"));
  const int32_t dib = s.FieldIndexByName(Str("DIB"));
  for (int i = 0; i < 2; ++i) {
    int32_t r = s.AppendRecord(nullptr);
    s.SetString(name, r, Str(("image" + std::to_string(i)).c_str()));
    s.SetBufferCell(info, r, 6, "pixels");
    // Each row holds a shared object whose value is the row number, which later shows whose object
    // a copied row carries.
    SetRowObject(s, dib, r, std::make_shared<int>(i));
  }
  BeginEditTable(src);
  ASSERT_TRUE(EditTable.Stream);
  EXPECT_EQ(EditTable.EditSource, &src);
  for (int32_t r = 0; r < 2; ++r) EditTable.Stream->AppendRecord(s.RowAddress(r));
  EditTable.Stream->SetString(name, 1, Str("edited"));
  NewTableId(EditTable, 3); // an id handed out while editing
  NewTableId(EditTable, 3);
  // The edited rows go in front of row 1, giving image0, its copy, "edited" and image1. The result
  // is the first inserted row.
  EXPECT_EQ(InsertEditRows(src, 1), 1);
  EXPECT_TRUE(CopyFromEditTable(src, Str("REFNAME"), 0));
  EndEditTable(true);
  EXPECT_FALSE(EditTable.Stream);
  // Two ids were handed out in the edit table, and the source must continue from 2. Otherwise a
  // later row could get an id already in use.
  EXPECT_EQ(src.IdSlots[3].NextId, 2); // the ids stay taken
  ASSERT_EQ(s.RowCount(), 4);
  EXPECT_EQ(s.GetString(name, 0), Str("image0"));
  EXPECT_EQ(s.GetString(name, 2), Str("edited"));
  for (int32_t r = 0; r < 4; ++r) {
    const TMemBufInfo* b = s.BufferCell(info, r);
    ASSERT_EQ(b->Size, 6);
    EXPECT_EQ(std::memcmp(b->Data, "pixels", 6), 0);
    ASSERT_TRUE(GetRowObject(s, dib, r));
  }
  // Row 1 is the copy of image0, so it carries the object with value 0.
  EXPECT_EQ(*std::static_pointer_cast<int>(GetRowObject(s, dib, 1)), 0);
  // Deleting the originals leaves the copies whole (sanitizers watch).
  s.DeleteRow(0);
  // After the first deletion image1 has moved up to row 2, so this removes the second original and
  // leaves the two copies.
  s.DeleteRow(2);
  EXPECT_EQ(s.GetString(name, 1), Str("edited"));
  EXPECT_TRUE(GetRowObject(s, dib, 1));
  FreeItemTable(src);
  // With the edit table closed there is nothing to insert, which gives -1.
  EXPECT_EQ(InsertEditRows(src, 0), -1);
}

TEST(EditTable, SnapshotRestoredOnCancelOnly) {
  TProject p;
  TMFldStream& f = *Info_Files.Stream;
  const int32_t out = f.FieldIndexByName(Str("@FLD@FileOut"));
  for (const char* n : {"a", "b"}) f.SetString(out, f.AppendRecord(nullptr), Str(n));
  Info_FilesFolders.Stream->AppendRecord(nullptr);
  gridfields_test::TLog log;
  gridfields_test::TLogListener listener{&log, 7};
  AddTableListener(Info_Files, StreamMethod<&gridfields_test::TLogListener::Changed>(&listener));
  // 1 stands for an accepted edit, which keeps the changes, and 21 for a cancel, which undoes
  // them.
  for (int32_t result : {1, 21}) {
    TTableSnapshot snap;
    SnapshotTable(Info_Files, snap);
    // The snapshot takes in the folder table that belongs to the items, so a cancel brings back
    // both together.
    EXPECT_EQ(snap.Folder, &Info_FilesFolders);
    f.DeleteRow(0);
    Info_FilesFolders.Stream->AppendRecord(nullptr);
    // The edits above already notified the listener. Cleared here, the log holds just what the
    // restore sends.
    log.Calls.clear();
    RestoreTableSnapshot(Info_Files, snap, result);
    // The snapshot gives up its records with either result, so it cannot be applied twice.
    EXPECT_FALSE(snap.Records);
    if (result == 21) {
      ASSERT_EQ(Info_Files.Stream->RowCount(), 2);
      EXPECT_EQ(Info_Files.Stream->GetString(out, 1), Str("b"));
      EXPECT_EQ(Info_FilesFolders.Stream->RowCount(), 2);
      // The restored table tells its listeners, the owner's among them.
      EXPECT_FALSE(log.Calls.empty());
    } else {
      EXPECT_EQ(Info_Files.Stream->RowCount(), 1);
      // Put the row back for the next round.
      Info_Files.Stream->SetString(out, Info_Files.Stream->InsertRecordAt(0, nullptr), Str("a"));
      Info_FilesFolders.Stream->DeleteRow(2);
    }
  }
}

// ---- Field maps and item texts ----

TEST(FieldMaps, ItemTextsBetweenRowsAndLines) {
  TMainStream_Info langs;
  CreateItemTable(langs, ColumnDef_Langs, nullptr, citNoModifiedMark);
  TMFldStream& l = *langs.Stream;
  int32_t r = l.AppendRecord(nullptr);
  l.SetStringByName(Str("Desc"), r, Str("D"));
  l.SetStringByName(Str("Code"), r, Str("C"));
  Str text;
  // The 2 is the last index of the map, so three items are written. The map's empty entry in the
  // middle leaves an empty item.
  RowToItemText(l, MapDescEmptyCode, 2, text, r);
  EXPECT_EQ(text, Str("D\x02\x02"
                      "C"));
  // "#IX#" stands for the row number and not for a field: it is written as 0 for the first row,
  // and the 9 read back below is ignored.
  const TMapFld withRow[] = {{"#IX#"}, {"@FLD@LNGCharsetNum"}, {"Code"}};
  l.SetIntegerByName(Str("@FLD@LNGCharsetNum"), r, -7);
  RowToItemText(l, withRow, 2, text, r);
  EXPECT_EQ(text, Str("0\x02-7\x02"
                      "C"));
  ItemTextToRow(l, withRow, 2,
                Str("9\x02x\x02"
                    "E"),
                r);
  EXPECT_EQ(l.GetIntegerByName(Str("@FLD@LNGCharsetNum"), r), 0); // not a number
  EXPECT_EQ(l.GetStringByName(Str("Code"), r), Str("E"));

  TMainStream_Info paths;
  CreateItemTable(paths, ColumnDef_Folders, nullptr, citNoModifiedMark);
  TMFldStream& p = *paths.Stream;
  // Each line gives name, value and description. The second line lacks the description, and the
  // line break at the end adds no row.
  FillTableFromLinesNVD(p, Str("APP\x02"
                               "C:\\App\x02"
                               "main\r\nDATA\x02"
                               "D:\\\r\n"));
  ASSERT_EQ(p.RowCount(), 2);
  EXPECT_EQ(p.GetStringByName(Str("Value"), 1), Str("D:\\"));
  Str values[3] = {Str("APP"), Str("x"), Str("y")};
  EXPECT_EQ(AppendNameValueDesc(p, values, 3), -1); // already present
  values[0] = Str();
  EXPECT_EQ(AppendNameValueDesc(p, values, 3), -1); // empty first value
  values[0] = Str("NEW");
  EXPECT_EQ(AppendNameValueDesc(p, values, 3), 2);
  Str lines;
  // The filter refuses row 1, so DATA is left out and the lines come from rows 0 and 2.
  FillStringsFromTable(
      p, lines, MapNameValue, 0, [](const TMFldStream&, int32_t R) { return R != 1; }, 1);
  EXPECT_EQ(lines, Str("APP\x02"
                       "C:\\App\r\nNEW\x02x"));
  Str found;
  LookupField(p, Str("Name"), Str("Desc"), found, Str("APP"));
  EXPECT_EQ(found, Str("main"));
  TMFldStream copy;
  for (const char* n : {"Name", "Value", "Desc"}) copy.AddField(Str(n), ftString);
  AppendTableRows(p, copy);
  // The second call finds each name already in the target and adds nothing, so the count stays at
  // 3.
  AppendTableRows(p, copy); // the names are there already
  EXPECT_EQ(copy.RowCount(), 3);
  FreeItemTable(paths);
  FreeItemTable(langs);
}

// The named maps put each item of a text into its own field, at the row
// asked for; items the text lacks leave their fields empty.
TEST(FieldMaps, RowsFromItemTextsByNamedMaps) {
  TMFldStream t;
  for (const char* n : {"Name", "Value", "Desc", "Mode", "Code"}) t.AddField(Str(n), ftString);
  // Rows are appended and inserted in turn, so the returned numbers show where each one went: B,
  // then A before B, then C at the end, then X at 1, giving A, X, B, C.
  EXPECT_EQ(AppendRowWithText(t, Str("B\x02vb\x02" "db")), 0);
  EXPECT_EQ(InsertRowWithText(t, 0, Str("A\x02va")), 0);
  EXPECT_EQ(AppendRowFromText(t, MapNameValue, 1, Str("C\x02vc\x02" "not mapped")), 2);
  EXPECT_EQ(InsertRowFromText(t, MapNameValue, 1, Str("X\x02vx"), 1), 1);
  Str text, all;
  for (int32_t r = 0; r < t.RowCount(); ++r) {
    RowToItemText(t, MapNameValueDesc, 2, text, r);
    all += text + "|";
  }
  EXPECT_EQ(all, Str("A\x02va\x02|X\x02vx\x02|B\x02vb\x02" "db|C\x02vc\x02|"));
  RowToNameValue(t, 2, text);
  EXPECT_EQ(text, Str("B\x02vb"));
  t.SetString(t.FieldIndexByName(Str("Code")), 2, Str("1033"));
  LangRowToText(t, 2, text);
  EXPECT_EQ(text, Str("db\x02" "1033"));

  // Filling replaces the four rows already there. The second item of a line belongs to no field in
  // this map, so the x is dropped.
  FillTableFromLinesNM(t, Str("N1\x02x\x02M1\r\nN2"));
  ASSERT_EQ(t.RowCount(), 2);
  EXPECT_EQ(t.GetStringByName(Str("Mode"), 0), Str("M1"));
  EXPECT_TRUE(t.GetStringByName(Str("Value"), 0).Empty()); // the map's gap
  EXPECT_EQ(t.GetStringByName(Str("Name"), 1), Str("N2"));
  EXPECT_TRUE(HasFieldName(Str("Mode"), t));
  EXPECT_FALSE(HasFieldName(Str("mode"), t)); // the exact name only
}

TEST(FieldMaps, KindsStateAndLines) {
  EXPECT_EQ(GetItemTableKind(&Info_Regs), 4);
  EXPECT_EQ(GetItemTableKind(&Info_Types), 0);
  EXPECT_EQ(GetFolderTableOf(&Info_Links), &Info_LinksFolders);
  EXPECT_EQ(IsSpecialFileTable(&Info_RegsFolders), 0x8000u);
  EXPECT_EQ(IsSpecialFileTable(&Info_Files), 0u);
  Str path;
  GetItemTablePath(&Info_Executions, path);
  EXPECT_EQ(path, Str("Items to install;Executions;Executions"));
  EXPECT_EQ(GetItemTableNavNumber(&Info_IniEntries), -1);
  TMapFld map[3];
  EXPECT_EQ(GetItemTableFieldMap(&Info_Regs, map), 3);
  EXPECT_STREQ(map[2].Source, "@FLD@RegValName");
  EXPECT_EQ(GetItemTableFieldMap(&Info_IniEntries, map), 0);
  TMainStream_Info edit;
  // An edit table stands for the table it was opened from; a table without a source stands for
  // itself.
  edit.EditSource = &Info_Files;
  EXPECT_EQ(GetEditSourceTable(&edit), &Info_Files);
  EXPECT_EQ(GetEditSourceTable(&Info_Links), &Info_Links);

  TMainStream_Info t;
  CreateItemTable(t, ColumnDef_Files, nullptr, citNoModifiedMark);
  int32_t r = t.Stream->AppendRecord(nullptr);
  t.Stream->SetIntegerByName(Str("@FLD@State"), r, 0x1234);
  // Only the low byte of the flags counts: 0x1FF acts as 0xFF, and the upper part 0x1200 of the
  // state is kept.
  EXPECT_EQ(SetRowStateFlags(*t.Stream, r, 0x1FF), 0x12FF);
  FreeItemTable(t);

  Str lines("one\r\nTwo");
  EXPECT_EQ(FindLine(Str("two"), lines), 1);
  // The line is found without regard to case, so nothing is added and the text stays as it is.
  EXPECT_FALSE(AddLineIfMissing(Str("ONE"), Str("x"), 0, lines));
  // The number is the position of the new line: 1 puts it between the two lines.
  EXPECT_TRUE(AddLineIfMissing(Str("three"), Str("three"), 1, lines));
  EXPECT_EQ(lines, Str("one\r\nthree\r\nTwo"));
  EXPECT_TRUE(RemoveLine(Str("THREE"), lines));
  EXPECT_EQ(lines, Str("one\r\nTwo"));
}

TEST(FieldMaps, ProjectLanguages) {
  TProject p;
  TMFldStream& langs = *Info_ProjectLangs.Stream;
  for (const char* code : {"1033", "1040"}) {
    const int32_t r = langs.AppendRecord(nullptr);
    langs.SetStringByName(Str("Code"), r, Str(code));
    langs.SetStringByName(Str("Desc"), r, Str("lang ") + Str(code));
  }
  EXPECT_TRUE(IsProjectLanguage(Str("1040")));
  EXPECT_FALSE(IsProjectLanguage(Str("1031")));
  EXPECT_FALSE(IsProjectLanguage(Str()));
  // Filled beforehand, so the call for row 2, past the last row, has to clear the text and not
  // merely leave it.
  Str code("stale");
  GetLanguageCodeAt(1, code);
  EXPECT_EQ(code, Str("1040"));
  GetLanguageCodeAt(2, code);
  EXPECT_TRUE(code.Empty());
  EXPECT_EQ(FindRowByFieldName(langs, Str("Desc"), Str("lang 1040")), 1);
  // The whole value must match; a beginning such as "lang" is not enough.
  EXPECT_EQ(FindRowByFieldName(langs, Str("Desc"), Str("lang")), -1);
}

TEST(FieldMaps, PagesAndImageInfo) {
  TProject p;
  Str keep = PrjInfoText;
  PrjInfoText = Str();
  TMFldStream& pages = *Info_Pages.Stream;
  int32_t r = pages.AppendRecord(nullptr);
  pages.SetStringByName(Str("Name"), r, Str("PAGE_FLDR"));
  SetInfoGlobalText(Str("Pages"), Str("PAGE_INTR;PAGE_INST"));
  // Switching a page must keep three places in step: the page list in the installer text, the
  // FolderPageOn flag and the OnOff cell of the page's row.
  SetPageOnOff(Str("PAGE_FLDR"), true);
  EXPECT_EQ(ReadInfoGlobalText(Str("Pages")), Str("PAGE_INTR;PAGE_INST;PAGE_FLDR"));
  EXPECT_TRUE(FolderPageOn);
  EXPECT_TRUE(pages.GetBooleanByName(Str("OnOff"), r));
  SetPageOnOff(Str("page_fldr"), false);
  EXPECT_EQ(ReadInfoGlobalText(Str("Pages")), Str("PAGE_INTR;PAGE_INST"));
  EXPECT_FALSE(FolderPageOn);
  PrjInfoText = keep;

  TMFldStream& img = *Info_Images.Stream;
  int32_t i = img.AppendRecord(nullptr);
  // The start of a GIF file: the signature, then width and height of 1 as 16-bit numbers with the
  // low byte first. That is enough to detect the type.
  const uint8_t gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
  img.SetBufferCell(img.FieldIndexByName(Str("MINFO")), i, int32_t(sizeof gif), gif);
  img.SetIntegerByName(Str("MASKCOLOR"), i, 0x1FFFFFFF);
  // The hook below only tests that an object is there, so a plain number can take the place of a
  // real image.
  SetRowObject(img, img.FieldIndexByName(Str("DIB")), i, std::make_shared<int>(5));
  int32_t kind = -1;
  DescribeRowImage = [&](const TRowObject& O, int32_t Mask, int32_t K, Str& Text) {
    kind = K;
    Text = Str(O && Mask == 0x1FFFFFFF ? "described" : "wrong");
  };
  RefreshImageInfo(Info_Images, i);
  // The hook refers to the local variable kind, so it must be cleared before the test ends.
  DescribeRowImage = nullptr;
  EXPECT_EQ(img.GetStringByName(Str("IMGINFO"), i), Str("described"));
  // The type handed to the hook must be the one detected from the bytes in MINFO.
  EXPECT_EQ(kind, DetectImageType(gif, int32_t(sizeof gif)));
}

} // namespace
