/*
 * Tests the row model against hand-made definitions and against the definitions the grid builder
 * supplies. TModel owns the records of a definition, TCopy clones one and frees it again, and
 * Trace turns a walk into a string whose order can be compared. TCopyCheck follows a definition
 * and its copy side by side and then checks the layout of the block, while the snapshot helpers
 * compare a definition's bytes before and after use. The first tests cover the walk and the
 * look-ups, the later ones cloning, text references, limits and carried state, and the last one
 * runs all of it over the builder's definitions.
 */
#include "ui/controls/UZUD_181_RowModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "text/TextTestUtil.h"

namespace {

// ======================================================================
// Hand-made definitions
// ======================================================================

struct TRowSpec {
  // Also the prefix of the cell names: row "A" gets cells named "A.0", "A.1" and so on.
  const char* Caption;
  int32_t Flags = 0;
  int32_t TabKey = 0;
  // One bound cell by default, so an ordinary shown row leaves exactly one "a" and one "c" in a
  // trace.
  int32_t Cells = 1;
};

// A definition built in the test: owns its records; texts are counted
// (not constants), so that references can be followed.
class TModel {
public:
  TModel() = default;
  // Table and its records point at one another, so a copied model would point into the records of
  // the model it came from.
  TModel(const TModel&) = delete;

  // Public so that a test can set OnlyGroup, add an empty slot or break a count after the groups
  // have been added.
  TObjsRows Table;

  // Adds a group in the next free slot of Table. The reference returned stays valid while further
  // groups are added, because a deque does not move its elements when it grows at the end.
  TObjsRowGroup& Group(int32_t Flags, const char* Caption, std::initializer_list<TRowSpec> Rows,
                       std::initializer_list<TRowSpec> Alt = {}) {
    TObjsRowGroup& g = Groups_.emplace_back();
    g.Flags = Flags;
    g.Caption = Str(Caption);
    g.Rows = MakeRows(Rows);
    g.RowCount = static_cast<int32_t>(Rows.size());
    g.AltRows = MakeRows(Alt);
    g.AltRowCount = static_cast<int32_t>(Alt.size());
    Table.Groups[Table.GroupCount++] = &g;
    return g;
  }

  TObjsRow* MakeRows(std::initializer_list<TRowSpec> Specs) {
    // No specs means a nil row pointer, not an empty array; this is what makes a group count as
    // one without rows.
    if (Specs.size() == 0) return nullptr;
    // The vector gets its final size here and is never resized, so the pointer returned below
    // holds as long as the model lives.
    std::vector<TObjsRow>& v = Rows_.emplace_back(Specs.size());
    int32_t i = 0;
    for (const TRowSpec& s : Specs) {
      TObjsRow& r = v[i++];
      r.Caption = Str(s.Caption);
      r.Flags = s.Flags;
      r.TabKey = s.TabKey;
      // The starting height that the state test later expects of a row nobody resized.
      r.Height = 16;
      r.CellCount = s.Cells;
      r.Cells = MakeCells(s.Cells, s.Caption);
    }
    return v.data();
  }

  // Count rows of Cells bound cells each.
  TObjsRow* MakeRows(int32_t Count, int32_t Cells) {
    std::vector<TObjsRow>& v = Rows_.emplace_back(Count);
    for (TObjsRow& r : v) {
      r.Caption = Str("r");
      r.Height = 16;
      r.CellCount = Cells;
      r.Cells = MakeCells(Cells, "r");
    }
    return v.data();
  }

  TInObj* MakeCells(int32_t Count, const char* Row) {
    // A row without cells gets nil Cells, the form TCopyCheck compares with the copy.
    if (Count <= 0) return nullptr;
    std::vector<TInObj>& v = Cells_.emplace_back(Count);
    for (int32_t c = 0; c < Count; ++c) {
      v[c].ControlClass = TGridControlKind::TGrid_Edit;
      v[c].Name = Str((std::string(Row) + "." + std::to_string(c)).c_str());
      v[c].Caption = Str("cell");
      // Each cell has a binding of its own, kept in a deque so that its address stays the same
      // while more cells are made.
      v[c].Binding = &Bindings_.emplace_back();
      // A non-nil lock, so that the copy check can tell a shared pointer from one that was
      // dropped.
      v[c].Binding->StoreLock = &GridChangeLock;
    }
    return v.data();
  }

private:
  // Deques rather than vectors hold the records: the table, groups, rows and cells keep plain
  // pointers to them, and a growing vector would move them.
  std::deque<TObjsRowGroup> Groups_;
  std::deque<std::vector<TObjsRow>> Rows_;
  std::deque<std::vector<TInObj>> Cells_;
  std::deque<TCellKeyBinding> Bindings_;
};

// A live copy that frees itself.
struct TCopy {
  TObjsRows* Model = nullptr;
  int32_t Bytes = 0;
  // When cloning raises, the destructor does not run; that loses nothing, since a definition
  // beyond the limits allocates nothing.
  explicit TCopy(const TObjsRows* Def) { Bytes = CloneRowModel(Def, Model); }
  // The block has this one owner, so a TCopy is handed on by reference and never by value.
  ~TCopy() { FreeRowModel(Model); }
  TObjsRows* operator->() const { return Model; }
};

// The walk as a trace: "G<k>" a group, "f<i>" a row before the tab filter,
// "a" a cell that passed the filter, "<caption>@<grid row>" a shown row,
// "c" a cell of a shown row.
void Add(void* U, const std::string& T) {
  // Puts one space between entries and none in front, so the expected strings can be compared as
  // they stand.
  auto& s = *static_cast<std::string*>(U);
  s += s.empty() ? T : " " + T;
}
std::string Trace(TObjsRows* Model, uint32_t Options = 0) {
  std::string t;
  // The visitor for all cells comes before the one for shown cells, and the visitor that sees rows
  // before the tab filter comes last although it runs first for each row. Add returns nothing, so
  // the comma operator supplies the true that keeps the walk going.
  WalkRowModel(
      Model,
      [](TObjsRowGroup*, int32_t K, void* U, uint32_t) {
        return Add(U, "G" + std::to_string(K)), true;
      },
      [](TObjsRow* R, int32_t Row, int32_t, void* U) {
        return Add(U, S(R->Caption) + "@" + std::to_string(Row)), true;
      },
      Options, &t, [](TInObj*, int32_t, void* U) { return Add(U, "a"), true; },
      [](TInObj*, int32_t, void* U) { return Add(U, "c"), true; },
      [](TObjsRow*, int32_t, int32_t I, void* U) { return Add(U, "f" + std::to_string(I)), true; });
  return t;
}

} // namespace

// ======================================================================
// The walk
// ======================================================================

TEST(RowModelWalk, DisplayOrderEdgeCases) {
  // Build fills an empty model, which is then cloned and walked with Options; Name only labels a
  // failure.
  struct Case {
    const char* Name;
    std::function<void(TModel&)> Build;
    uint32_t Options;
    const char* Expected;
  } cases[] = {
      {"a linked group without rows shows the one-row default",
       [](TModel& m) { m.Group(ogLinked, "L", {}); }, 0, "G0 f0 ...@0"},
      {"a collapsed group without alternative rows shows the default",
       [](TModel& m) {
         m.Group(ogCollapsible, "C", {{"A"}, {"B"}});
       },
       0, "G0 f0 ...@0"},
      {"expanded, it shows its main rows",
       [](TModel& m) {
         m.Group(ogCollapsible | ogExpanded, "C", {{"A"}, {"B"}});
       },
       0, "G0 f0 a A@0 c f1 a B@1 c"},
      {"collapsed with alternative rows, those",
       [](TModel& m) {
         m.Group(ogCollapsible, "C", {{"A"}, {"B"}}, {{"Z"}});
       },
       0, "G0 f0 a Z@0 c"},
      {"OnlyGroup 2: the second group and the always-shown ones, in order",
       [](TModel& m) {
         m.Group(0, "X", {{"x"}});
         m.Group(ogAlwaysShown, "H", {{"h"}});
         m.Group(0, "Y", {{"y"}});
         m.Group(0, "Z", {{"z"}});
         // OnlyGroup counts from 1, so 3 selects index 2, the group Y. H at index 1 comes along
         // through ogAlwaysShown, and the grid rows still run 0, 1 over the two groups visited.
         m.Table.OnlyGroup = 3;
       },
       0, "G1 f0 a h@0 c G2 f0 a y@1 c"},
      {"option 0x1 visits every group whatever OnlyGroup says",
       [](TModel& m) {
         m.Group(0, "X", {{"x"}});
         m.Group(0, "Y", {{"y"}});
         // Without the option this would leave Y alone; with it both groups are walked and y
         // becomes grid row 1.
         m.Table.OnlyGroup = 2;
       },
       rwAllGroups, "G0 f0 a x@0 c G1 f0 a y@1 c"},
      {"tab keys 0 5 5 0 7, tab 1: rows 1 and 2",
       [](TModel& m) {
         // Neighbouring rows with the same non-zero key share a tab, so tab 1 is r1 and r2. The
         // other rows leave only their "f" entry, as the filter turns them away before any cell is
         // visited.
         m.Group(ogTabbed, "T",
                 {{"r0", 0, 0}, {"r1", 0, 5}, {"r2", 0, 5}, {"r3", 0, 0}, {"r4", 0, 7}})
             .TabIndex = 1;
       },
       0, "G0 f0 f1 a r1@0 c f2 a r2@1 c f3 f4"},
      {"TabLimit 3: key-0 rows from 3 on are shown under every tab",
       [](TModel& m) {
         auto& g =
             m.Group(ogTabbed, "T", {{"r0", 0, 0}, {"r1", 0, 5}, {"r2", 0, 5}, {"r3"}, {"r4"}});
         // Only rows 0 to 2 are divided among tabs. Tab 0 shows r0, and the common rows r3 and r4
         // follow as grid rows 1 and 2.
         g.TabLimit = 3;
         g.TabIndex = 0;
       },
       0, "G0 f0 a r0@0 c f1 f2 f3 a r3@1 c f4 a r4@2 c"},
      {"option 0x4 lets every row of a tabbed group pass",
       [](TModel& m) {
         m.Group(ogTabbed, "T", {{"r0", 0, 0}, {"r1", 0, 5}}).TabIndex = 1;
       },
       rwIgnoreTabs, "G0 f0 a r0@0 c f1 a r1@1 c"},
      {"a hidden row: its cells pass, but no grid row and no shown visits",
       [](TModel& m) {
         // B leaves "f1 a" but neither a caption nor a "c", and C takes grid row 1, because a
         // hidden row uses up no number.
         m.Group(0, "H", {{"A"}, {"B", orHidden}, {"C"}});
       },
       0, "G0 f0 a A@0 c f1 a f2 a C@1 c"},
      {"a hidden row outside the selected tab gets no cell visit",
       [](TModel& m) {
         // Two neighbouring rows with key 0 do not share a tab: each forms its own, so tab 1 is r1
         // alone. The filter drops r0 first, which is why "f0" has no "a" after it.
         m.Group(ogTabbed, "T", {{"r0", orHidden, 0}, {"r1", 0, 0}}).TabIndex = 1;
       },
       0, "G0 f0 f1 a r1@0 c"},
      {"empty group slots are skipped, grid rows run on across groups",
       [](TModel& m) {
         m.Group(0, "X", {{"x"}});
         // The empty slot keeps its index, so the next group is reported as G2, not G1.
         m.Table.Groups[m.Table.GroupCount++] = nullptr;
         m.Group(0, "Y", {{"y"}, {"y2"}});
       },
       0, "G0 f0 a x@0 c G2 f0 a y@1 c f1 a y2@2 c"},
  };
  for (const Case& c : cases) {
    TModel m;
    c.Build(m);
    // Declared after the model so that it is freed first: the copy points at the definition and
    // shares its texts.
    TCopy copy(&m.Table);
    EXPECT_EQ(Trace(copy.Model, c.Options), c.Expected) << c.Name;
  }
  // A nil model reaches no visitor at all, so the trace stays empty.
  EXPECT_EQ(Trace(nullptr), "");
}

TEST(RowModelWalk, TabFieldsPerSelectedTab) {
  // Keys 0 5 5 0 7 form tabs 0 {0}, 1 {1, 2}, 2 {3}, 3 {4}.
  struct Case {
    // The last case selects tab 9, which does not exist: no row belongs to it and the first and
    // last rows are -1, yet ShownRowCount is still 1.
    int32_t TabIndex, TabRowCount, ShownRowCount, First, Last;
  } cases[] = {
      {0, 1, 1, 0, 0}, {1, 2, 2, 1, 2}, {2, 1, 1, 3, 3}, {3, 1, 1, 4, 4}, {9, 0, 1, -1, -1}};
  for (const Case& c : cases) {
    TModel m;
    TObjsRowGroup& g = m.Group(
        ogTabbed, "T", {{"r0", 0, 0}, {"r1", 0, 5}, {"r2", 0, 5}, {"r3", 0, 0}, {"r4", 0, 7}});
    g.TabIndex = c.TabIndex;
    // No visitors are needed, since the walk fills the tab fields by itself. It runs on the
    // definition here, so the fields can be read straight from g.
    WalkRowModel(&m.Table, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(g.TabRowCount, c.TabRowCount) << c.TabIndex;
    EXPECT_EQ(g.ShownRowCount, c.ShownRowCount) << c.TabIndex;
    EXPECT_EQ(g.TabFirstRow, c.First) << c.TabIndex;
    EXPECT_EQ(g.TabLastRow, c.Last) << c.TabIndex;
    // Tab number, place within the tab and whether the row continues the tab of the row before it.
    // Rows 1 and 2 share key 5, so they get places 0 and 1, and only row 2 is continued. The
    // values are the same whichever tab is selected.
    const int32_t number[] = {0, 1, 1, 2, 3}, position[] = {0, 0, 1, 0, 0},
                  continued[] = {0, 0, 1, 0, 0};
    for (int32_t i = 0; i < 5; ++i) {
      EXPECT_EQ(g.Rows[i].TabNumber, number[i]) << i;
      EXPECT_EQ(g.Rows[i].TabPosition, position[i]) << i;
      EXPECT_EQ(g.Rows[i].TabContinued, continued[i]) << i;
    }
  }
  // Common rows and untabbed rows are outside every tab.
  TModel m;
  TObjsRowGroup& tabbed = m.Group(ogTabbed, "T", {{"r0"}, {"r1"}, {"r2"}});
  // Only row 0 can belong to a tab now. It gives the one tab row, and the two common rows bring
  // the shown count to 3.
  tabbed.TabLimit = 1;
  // The hidden row still counts towards ShownRowCount, so this number can be greater than the
  // number of grid rows the group takes up.
  TObjsRowGroup& plain = m.Group(0, "P", {{"p0"}, {"p1", orHidden}});
  WalkRowModel(&m.Table, nullptr, nullptr, 0, nullptr);
  EXPECT_EQ(tabbed.ShownRowCount, 3);
  EXPECT_EQ(tabbed.TabRowCount, 1);
  EXPECT_EQ(tabbed.Rows[2].TabPosition, -1);
  EXPECT_EQ(plain.ShownRowCount, 2);
  EXPECT_EQ(plain.Rows[1].TabPosition, -1);
}

TEST(RowModelWalk, FalseStopsAtOnceAndOneGroupWalks) {
  TModel m;
  m.Group(0, "X", {{"x0"}, {"x1"}, {"x2"}});
  m.Group(0, "Y", {{"y0"}});
  struct TCount {
    int32_t Groups = 0, Rows = 0, Cells = 0;
  } n;
  auto group = [](TObjsRowGroup*, int32_t, void* U, uint32_t) {
    ++static_cast<TCount*>(U)->Groups;
    return true;
  };
  // Accepts grid row 0 and refuses grid row 1, so the walk ends inside the first group with x2 and
  // the whole of Y unvisited.
  auto stopAtRow1 = [](TObjsRow*, int32_t Row, int32_t, void* U) {
    ++static_cast<TCount*>(U)->Rows;
    return Row < 1;
  };
  auto cell = [](TInObj*, int32_t, void* U) {
    ++static_cast<TCount*>(U)->Cells;
    return true;
  };
  EXPECT_FALSE(WalkRowModel(&m.Table, group, stopAtRow1, 0, &n, nullptr, cell));
  EXPECT_EQ(n.Groups, 1);
  EXPECT_EQ(n.Rows, 2);
  EXPECT_EQ(n.Cells, 1); // the stopping row's cells are not visited

  n = {};
  // A group visitor that refuses stops the walk before any row of that group is reached.
  EXPECT_FALSE(WalkRowModel(
      &m.Table, [](TObjsRowGroup*, int32_t, void*, uint32_t) { return false; }, stopAtRow1, 0, &n));
  EXPECT_EQ(n.Rows, 0);

  // One group on its own: index 0, option 0x2 passed on.
  struct TSeen {
    int32_t Index = -1;
    uint32_t Options = 0;
    int32_t Rows = 0;
  } seen;
  // The overload for a single group must report index 0 and add its own option to those of the
  // caller.
  EXPECT_TRUE(WalkRowModel(
      m.Table.Groups[0],
      [](TObjsRowGroup*, int32_t K, void* U, uint32_t O) {
        static_cast<TSeen*>(U)->Index = K;
        static_cast<TSeen*>(U)->Options = O;
        return true;
      },
      [](TObjsRow*, int32_t, int32_t, void* U) { return ++static_cast<TSeen*>(U)->Rows, true; },
      rwIgnoreTabs, &seen));
  EXPECT_EQ(seen.Index, 0);
  // The visitor sees 0x2 and 0x4 together: the caller's rwIgnoreTabs is kept, not replaced.
  EXPECT_EQ(seen.Options, rwSingleGroup | rwIgnoreTabs);
  EXPECT_EQ(seen.Rows, 3);
}

// Visitors may write into the default row they are handed (the engine sets
// State and HeightRef); the next walk hands out the declared row again.
TEST(RowModelWalk, DefaultRowStaysAsDeclared) {
  const TObjsRow& d = OneRowDefault();
  EXPECT_EQ(S(d.Caption), "...");
  EXPECT_EQ(d.Flags, 0);
  EXPECT_EQ(d.CaptionFormat, 0x100);
  EXPECT_EQ(d.Height, 16);
  EXPECT_EQ(d.Color, 0xDEFFFF);
  EXPECT_EQ(d.CellCount, 0);
  EXPECT_EQ(d.Cells, nullptr);

  TModel m;
  m.Group(ogLinked, "L", {});
  TCopy copy(&m.Table);
  // The expectations run before the writes, so on the second pass they would meet height 99 and
  // orHidden if the row had been reused.
  auto scribble = [](TObjsRow* R, int32_t, int32_t, void*) {
    EXPECT_EQ(R->Height, 16);
    EXPECT_EQ(R->Flags, 0);
    R->Height = 99;
    R->Flags = orHidden;
    R->HeightRef = &R->Height;
    return true;
  };
  // One pass would prove nothing about reuse; the second shows that the writes of the first did
  // not last.
  for (int pass = 0; pass < 2; ++pass) WalkRowModel(copy.Model, nullptr, scribble, 0, nullptr);
  // The constant itself must be untouched too, including HeightRef, which the visitor pointed at
  // its own working row.
  EXPECT_EQ(d.Height, 16);
  EXPECT_EQ(d.Flags, 0);
  EXPECT_EQ(d.HeightRef, nullptr);
}

// ======================================================================
// Find routines, captions, hidden rows
// ======================================================================

TEST(RowModelFind, GroupsByCaptionSourceAndLink) {
  // The captions differ in outer spaces and one is empty, because the two look-ups by caption
  // differ in just these points.
  TModel m;
  m.Group(0, "  Product ", {{"p"}});
  m.Group(0, "Text font", {{"t"}});
  m.Group(0, "", {{"u"}});
  TObjsRowGroup& back = m.Group(ogReturnLink | ogLinked, "Buttons", {{"b"}});
  TObjsRows other;
  back.Linked = &other;

  // "product" is found only by the trimming look-up, as group 0 is spelt with outer spaces. An
  // empty text matches the empty caption at index 2 in the index look-up, but the trimming one
  // takes it as no search at all and gives nil.
  struct Case {
    const char* Text;
    int32_t Index;   // FindGroupIndexByCaption: whole caption, any case
    int32_t Trimmed; // FindGroupByCaption: trimmed, any case; -1 nil
  } cases[] = {
      {"text FONT", 1, 1}, {"  TEXT FONT  ", -1, 1}, {"product", -1, 0}, {"  Product ", 0, 0},
      {"", 2, -1},         {"Missing", -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindGroupIndexByCaption(&m.Table, Str(c.Text)), c.Index) << c.Text;
    EXPECT_EQ(FindGroupByCaption(&m.Table, Str(c.Text)),
              c.Trimmed < 0 ? nullptr : m.Table.Groups[c.Trimmed])
        << c.Text;
  }
  EXPECT_EQ(FindLinkedTable(&m.Table), &other);

  // Only the groups a walk visits count.
  m.Table.OnlyGroup = 2;
  // Only index 1 is visited now, so a caption that matches in another group no longer counts.
  EXPECT_EQ(FindGroupByCaption(&m.Table, Str("product")), nullptr);
  // The result is still the group's index in the table, not its position among the visited groups.
  EXPECT_EQ(FindGroupIndexByCaption(&m.Table, Str("Text font")), 1);
  EXPECT_EQ(FindLinkedTable(&m.Table), nullptr);
  // An always-shown group is part of the walk again despite OnlyGroup, and so its link is found.
  back.Flags |= ogAlwaysShown;
  EXPECT_EQ(FindLinkedTable(&m.Table), &other);

  EXPECT_EQ(FindGroupByCaption(nullptr, Str("x")), nullptr);
  EXPECT_EQ(FindGroupIndexByCaption(nullptr, Str("x")), -1);
  EXPECT_EQ(FindLinkedTable(nullptr), nullptr);

  // The copy takes over OnlyGroup 2, yet all four groups are found below: the look-up by source
  // does not depend on which groups a walk visits.
  TCopy copy(&m.Table);
  for (int32_t k = 0; k < 4; ++k)
    EXPECT_EQ(FindGroupBySource(copy.Model, m.Table.Groups[k]), copy->Groups[k]) << k;
  // A group of the copy is not a definition group, so it matches no SourceGroup.
  EXPECT_EQ(FindGroupBySource(copy.Model, copy->Groups[0]), nullptr);
  EXPECT_EQ(FindGroupBySource(copy.Model, nullptr), nullptr);
  EXPECT_EQ(FindGroupBySource(nullptr, m.Table.Groups[0]), nullptr);
}

TEST(RowModelFind, GridRowCaptions) {
  TModel m;
  // The hidden a1 has no grid row, so a0 and a2 are grid rows 0 and 1. The collapsed B gives "..."
  // as row 2, and tab 1 of C gives c1 as row 3, the last one.
  m.Group(0, "A", {{"a0"}, {"a1", orHidden}, {"a2"}});
  m.Group(ogCollapsible, "B", {{"b0"}});
  m.Group(ogTabbed, "C", {{"c0", 0, 1}, {"c1", 0, 2}}).TabIndex = 1;
  TCopy copy(&m.Table);
  struct Case {
    int32_t Row;
    const char* Group;
    const char* Caption;
  } cases[] = {{-1, "", ""},   {0, "A", "a0"}, {1, "A", "a2"},   {2, "B", "..."},
               {3, "C", "c1"}, {4, "C", "c1"}, {1000, "C", "c1"}};
  for (const Case& c : cases) {
    // Filled beforehand to show that both results are written in each case, also when the answer
    // is empty.
    Str group("stale"), row("stale");
    GetGridRowCaptions(copy.Model, c.Row, group, row);
    EXPECT_EQ(S(group), c.Group) << c.Row;
    EXPECT_EQ(S(row), c.Caption) << c.Row;
  }
  Str group("stale"), row("stale");
  GetGridRowCaptions(nullptr, 0, group, row);
  EXPECT_TRUE(group.Empty() && row.Empty());
}

TEST(RowModelFind, SetObjsRowHidden) {
  TObjsRow rows[2];
  // A second flag shows that only orHidden changes and the other bits survive.
  rows[1].Flags = orResizable;
  // The steps build on one another: each starts from the flags the one before it left, so their
  // order matters. Repeating a step must report no change.
  struct Step {
    int32_t Index;
    bool Hidden;
    bool Changed;
    int32_t Flags;
  } steps[] = {{1, true, true, orResizable | orHidden},
               {1, true, false, orResizable | orHidden},
               {1, false, true, orResizable},
               {1, false, false, orResizable}};
  for (const Step& s : steps) {
    EXPECT_EQ(SetObjsRowHidden(rows, s.Index, s.Hidden), s.Changed);
    EXPECT_EQ(rows[1].Flags, s.Flags);
  }
  EXPECT_EQ(rows[0].Flags, 0);
  EXPECT_FALSE(SetObjsRowHidden(nullptr, 0, true));
  // The limit is the fixed range 0..15, not the length of the array, which the routine cannot
  // know; here the array has just two rows.
  EXPECT_THROW(SetObjsRowHidden(rows, 16, true), ERangeError);
  EXPECT_THROW(SetObjsRowHidden(rows, -1, true), ERangeError);
}

// ======================================================================
// Copies
// ======================================================================

namespace {

// Checks a copy against what it was cloned from: every record of the copy
// lies in its block, no two overlap, and the block is the records' size
// (alignment aside). Pointers leave the block only for the definition
// (Source, SourceGroup, SourceRows), for what the source shares (texts,
// Linked, TextRef, OnTabSelected, the bindings' locks, names, target and
// converters); run-time controls are nil; HeightRef, a binding's Cell and a
// binding named by another binding stay inside.
class TCopyCheck {
public:
  // Src may be a definition or itself a live copy, which is why the source pointers are compared
  // in two ways. An ASSERT leaves only the helper it stands in, so the remaining checks of Run
  // still take place.
  void Run(const TObjsRows& Src, const TObjsRows* Copy, int32_t Bytes) {
    // The bounds must be set before the first Record call, which tests against them.
    Lo_ = reinterpret_cast<const char*>(Copy);
    Hi_ = Lo_ + Bytes;
    ASSERT_NE(Copy, nullptr);
    const TObjsRows& c = *Copy;
    Record(Copy, sizeof(TObjsRows));
    // A copy of a copy names the original definition as its source, not the copy in between.
    EXPECT_EQ(c.Source, Src.Source ? Src.Source : &Src);
    EXPECT_EQ(c.Text.Ptr(), Src.Text.Ptr());
    EXPECT_EQ(c.GroupCount, Src.GroupCount);
    EXPECT_EQ(c.OnlyGroup, Src.OnlyGroup);
    for (int32_t k = 0; k < Src.GroupCount; ++k) {
      ASSERT_EQ(c.Groups[k] == nullptr, Src.Groups[k] == nullptr) << k;
      if (Src.Groups[k]) Group(*Src.Groups[k], *c.Groups[k]);
    }
    // Slots past the count must be nil as well, so that nothing of the source is left in them.
    for (int32_t k = Src.GroupCount; k < GridMaxGroups; ++k) EXPECT_EQ(c.Groups[k], nullptr);
    // Done after all groups, because a binding may name one in a later cell, whose copy is not in
    // the map until that cell has been seen.
    for (auto& [src, copy] : Bindings_) Links(*src, *copy);
    // No overlaps, nothing outside, no more room than alignment needs.
    std::sort(Records_.begin(), Records_.end());
    // After sorting by address it is enough to compare neighbours for overlap. The sum of the
    // sizes then bounds the block: at least that much, and at most one alignment unit more for
    // each record.
    size_t sum = 0;
    for (size_t i = 0; i < Records_.size(); ++i) {
      sum += Records_[i].second;
      if (i > 0) {
        EXPECT_LE(Records_[i - 1].first + Records_[i - 1].second, Records_[i].first);
      }
    }
    EXPECT_GE(static_cast<size_t>(Bytes), sum);
    EXPECT_LE(static_cast<size_t>(Bytes), sum + Records_.size() * alignof(std::max_align_t));
  }

private:
  bool Inside(const void* P, size_t N) const {
    const char* p = static_cast<const char*>(P);
    // The end is exclusive, so a record may finish exactly at Hi_.
    return p >= Lo_ && p + N <= Hi_;
  }
  void Record(const void* P, size_t N) {
    EXPECT_TRUE(Inside(P, N));
    Records_.emplace_back(static_cast<const char*>(P), N);
  }

  void Group(const TObjsRowGroup& S, const TObjsRowGroup& C) {
    Record(&C, sizeof C);
    EXPECT_EQ(C.SourceGroup, S.SourceGroup ? S.SourceGroup : &S);
    // For a live copy S.Rows would be the rows of that copy, so its SourceRows is expected
    // instead; both roads lead to the definition's rows.
    EXPECT_EQ(C.SourceRows, S.SourceGroup ? S.SourceRows : S.Rows);
    // Comparing the text pointers, not the characters, proves that the copy shares the text rather
    // than duplicating it.
    EXPECT_EQ(C.Caption.Ptr(), S.Caption.Ptr());
    EXPECT_EQ(C.SelCaption.Ptr(), S.SelCaption.Ptr());
    EXPECT_EQ(C.BackCaption.Ptr(), S.BackCaption.Ptr());
    EXPECT_EQ(C.Linked, S.Linked);
    EXPECT_EQ(C.OnTabSelected, S.OnTabSelected);
    EXPECT_EQ(C.ExpandButton, nullptr);
    EXPECT_EQ(C.SwitchButton, nullptr);
    EXPECT_EQ(C.TabControl, nullptr);
    EXPECT_EQ(C.Flags, S.Flags);
    EXPECT_EQ(C.TabIndex, S.TabIndex);
    Rows(S.Rows, S.RowCount, C.Rows, C.RowCount);
    Rows(S.AltRows, S.AltRowCount, C.AltRows, C.AltRowCount);
  }

  void Rows(const TObjsRow* S, int32_t SCount, const TObjsRow* C, int32_t CCount) {
    ASSERT_EQ(CCount, SCount);
    ASSERT_EQ(C == nullptr, S == nullptr);
    if (!S) return;
    // The rows of a group form one record, and the cells of each row another, so both arrays must
    // be contiguous.
    Record(C, sizeof(TObjsRow) * CCount);
    for (int32_t r = 0; r < CCount; ++r) {
      EXPECT_EQ(C[r].Caption.Ptr(), S[r].Caption.Ptr());
      EXPECT_EQ(C[r].Height, S[r].Height);
      // HeightRef selects one of the row's own two heights, so it has to follow the row into the
      // copy or be nil.
      EXPECT_TRUE(C[r].HeightRef == nullptr || C[r].HeightRef == &C[r].Height ||
                  C[r].HeightRef == &C[r].AltHeight);
      ASSERT_EQ(C[r].CellCount, S[r].CellCount);
      ASSERT_EQ(C[r].Cells == nullptr, S[r].Cells == nullptr);
      if (!S[r].Cells) continue;
      Record(C[r].Cells, sizeof(TInObj) * C[r].CellCount);
      for (int32_t i = 0; i < C[r].CellCount; ++i) Cell(S[r].Cells[i], C[r].Cells[i]);
    }
  }

  void Cell(const TInObj& S, const TInObj& C) {
    EXPECT_EQ(C.ControlClass, S.ControlClass);
    EXPECT_EQ(C.Name.Ptr(), S.Name.Ptr());
    EXPECT_EQ(C.Caption.Ptr(), S.Caption.Ptr());
    EXPECT_EQ(C.TextRef, S.TextRef);
    EXPECT_EQ(C.OnInit, S.OnInit);
    EXPECT_EQ(C.PopupMenu, S.PopupMenu);
    EXPECT_EQ(C.LinkBits, S.LinkBits);
    EXPECT_EQ(C.Control, nullptr);
    // Ids, state bits and controls start afresh even when the source has them set.
    EXPECT_EQ(C.CellId, 0);
    EXPECT_EQ(C.State, 0);
    ASSERT_EQ(C.Binding == nullptr, S.Binding == nullptr);
    // A cell without a binding is allowed, as long as the copy has none either.
    if (!S.Binding) return;
    const TCellKeyBinding& b = *C.Binding;
    Record(&b, sizeof b);
    EXPECT_NE(&b, S.Binding);
    // The link back must lead to the copied cell; otherwise the binding would work on the cell it
    // was copied from.
    EXPECT_EQ(b.Cell, &C);
    EXPECT_EQ(b.LanguageTabs, nullptr);
    EXPECT_EQ(b.Companion, nullptr);
    EXPECT_EQ(b.OnLoad, S.Binding->OnLoad);
    EXPECT_EQ(b.OnStore, S.Binding->OnStore);
    EXPECT_EQ(b.TextToValue, S.Binding->TextToValue);
    EXPECT_EQ(b.ValueToText, S.Binding->ValueToText);
    EXPECT_EQ(b.LoadLock, S.Binding->LoadLock);
    EXPECT_EQ(b.StoreLock, S.Binding->StoreLock);
    EXPECT_EQ(b.FallbackSubKeyRef, S.Binding->FallbackSubKeyRef);
    EXPECT_EQ(b.SectionRef, S.Binding->SectionRef);
    EXPECT_EQ(b.Target, S.Binding->Target);
    EXPECT_EQ(b.Default, S.Binding->Default);
    EXPECT_EQ(b.LinkedCell, S.Binding->LinkedCell);
    // Remembered so that Links can translate a reference from one binding to another.
    Bindings_[S.Binding] = &b;
  }

  // A key or sub-key naming a binding of the source names its copy.
  void Links(const TCellKeyBinding& S, const TCellKeyBinding& C) {
    // A key reference names either a text variable or another binding. Both are read through Var
    // here, and the address tells them apart: if it is in the map it is a binding and must have
    // become its copy, otherwise it must be unchanged.
    for (auto [s, c] :
         {std::pair{S.KeyRef.Var, C.KeyRef.Var}, {S.SubKeyRef.Var, C.SubKeyRef.Var}}) {
      auto it = Bindings_.find(reinterpret_cast<const TCellKeyBinding*>(s));
      if (it != Bindings_.end())
        EXPECT_EQ(reinterpret_cast<const void*>(c), it->second);
      else
        EXPECT_EQ(c, s);
    }
  }

  const char* Lo_ = nullptr;
  const char* Hi_ = nullptr;
  std::vector<std::pair<const char*, size_t>> Records_;
  std::map<const TCellKeyBinding*, const TCellKeyBinding*> Bindings_;
};

// A fresh checker for each call, since the records and bindings collected belong to one pair of
// models.
void CheckCopy(const TObjsRows& Src, const TObjsRows* Copy, int32_t Bytes) {
  TCopyCheck().Run(Src, Copy, Bytes);
}

// The bytes of every record a definition reaches (shared records once).
using TSnapshot = std::map<const void*, std::string>;
// Keeps the raw bytes by address. Pointers inside a record are thus compared as values, and what
// they lead to only where it is recorded itself. A record reached twice keeps its first entry,
// because emplace does not overwrite.
void Snap(TSnapshot& Out, const void* P, size_t N) {
  if (P) Out.emplace(P, std::string(static_cast<const char*>(P), N));
}
void SnapDefinition(TSnapshot& Out, const TObjsRows& D) {
  Snap(Out, &D, sizeof D);
  for (int32_t k = 0; k < D.GroupCount; ++k) {
    const TObjsRowGroup* g = D.Groups[k];
    if (!g) continue;
    Snap(Out, g, sizeof *g);
    for (const auto& [rows, count] :
         {std::pair{g->Rows, g->RowCount}, {g->AltRows, g->AltRowCount}}) {
      if (!rows) continue;
      Snap(Out, rows, sizeof(TObjsRow) * count);
      for (int32_t r = 0; r < count; ++r) {
        if (!rows[r].Cells) continue;
        Snap(Out, rows[r].Cells, sizeof(TInObj) * rows[r].CellCount);
        // Cells without a binding need no test here, as Snap skips nil.
        for (int32_t c = 0; c < rows[r].CellCount; ++c)
          Snap(Out, rows[r].Cells[c].Binding, sizeof(TCellKeyBinding));
      }
    }
  }
}

} // namespace

// A definition used live (as the main window's grids once were) carries
// controls, ids, pending states and heights; its copy carries none of its
// controls and points only into itself and at what the definition shares.
TEST(RowModelClone, SharesNoRunTimeState) {
  TModel m;
  Str key("Width"), section("GLOBAL");
  TObjsRowGroup& g = m.Group(ogCollapsible | ogTabbed, "Size", {{"Size", 0, 0, 3}}, {{"Alt"}});
  // Any non-nil address will do as a control, because the model treats controls as opaque; the
  // copy must come out with nil.
  g.ExpandButton = &g;
  g.SwitchButton = &g;
  g.TabControl = &g;
  g.OnTabSelected = [](void*, int32_t) {};
  g.SelCaption = Str("Selected");
  g.BackCaption = Str("Back");
  TObjsRows linked;
  g.Linked = &linked;
  TInObj* cells = g.Rows[0].Cells;
  // The window-size button names the Width and Height bindings of its row.
  cells[0].Binding->KeyRef = TGridKeyRef(cells[1].Binding);
  cells[0].Binding->SubKeyRef = TGridKeyRef(cells[2].Binding);
  // An ordinary key variable outside the definition: this pointer has to stay as it is.
  cells[1].Binding->KeyRef = &key;
  cells[1].Binding->SectionRef = &section;
  cells[1].TextRef = &SelectedPageSection;
  // Every cell gets the traces of live use, each of which must be reset in the copy or, for the
  // link back to the cell, redirected.
  for (int32_t c = 0; c < 3; ++c) {
    cells[c].Control = &cells[c];
    cells[c].CellId = 7 + c;
    cells[c].State = 0x10000;
    cells[c].Binding->Cell = &cells[c];
    cells[c].Binding->LanguageTabs = &g;
    cells[c].Binding->Companion = &g;
  }
  // One row uses AltHeight and the other Height, so that both ways of redirecting HeightRef occur.
  g.Rows[0].HeightRef = &g.Rows[0].AltHeight;
  g.AltRows[0].HeightRef = &g.AltRows[0].Height;

  TCopy copy(&m.Table);
  CheckCopy(m.Table, copy.Model, copy.Bytes);
  const TInObj* c = copy->Groups[0]->Rows[0].Cells;
  EXPECT_EQ(c[0].Binding->KeyRef.Binding, c[1].Binding);
  EXPECT_EQ(c[0].Binding->SubKeyRef.Binding, c[2].Binding);
  EXPECT_EQ(copy->Groups[0]->Rows[0].HeightRef, &copy->Groups[0]->Rows[0].AltHeight);

  // A copy of the live copy is another copy of the definition.
  copy->Groups[0]->ExpandButton = &linked;
  // Dirties the first copy so that the second clone has run-time controls to drop.
  copy->Groups[0]->Rows[0].Cells[0].Control = &linked;
  TCopy again(copy.Model);
  CheckCopy(*copy.Model, again.Model, again.Bytes);
  // Source, SourceGroup and SourceRows all reach past the first copy, so the second does not
  // depend on it for its origin.
  EXPECT_EQ(again->Source, &m.Table);
  EXPECT_EQ(again->Groups[0]->SourceGroup, &g);
  EXPECT_EQ(again->Groups[0]->SourceRows, g.Rows);
}

// Every text of a copy is a reference of its own, released by FreeRowModel
// (those of the alternative rows and the run-time captions too).
TEST(RowModelClone, TextsReferencedAndReleased) {
  TModel m;
  m.Table.Text = Str("table");
  TObjsRowGroup& g = m.Group(ogCollapsible, "Group", {{"Main"}}, {{"Alt"}});
  g.SelCaption = Str("Sel");
  g.BackCaption = Str("Back");
  // Pointers to the definition's own text variables; each count read through them is that of the
  // text shared with the copies.
  const Str* texts[] = {&m.Table.Text,
                        &g.Caption,
                        &g.SelCaption,
                        &g.BackCaption,
                        &g.Rows[0].Caption,
                        &g.AltRows[0].Caption,
                        &g.Rows[0].Cells[0].Name,
                        &g.Rows[0].Cells[0].Caption,
                        &g.AltRows[0].Cells[0].Name};
  // Each text starts with the definition as its only holder. Two copies raise every count to 3,
  // and freeing them one by one brings it to 2 and then back to 1.
  for (const Str* t : texts) ASSERT_EQ(t->RefCount(), 1) << S(*t);
  TObjsRows* a = nullptr;
  TObjsRows* b = nullptr;
  CloneRowModel(&m.Table, a);
  CloneRowModel(&m.Table, b);
  for (const Str* t : texts) EXPECT_EQ(t->RefCount(), 3) << S(*t);
  FreeRowModel(a);
  EXPECT_EQ(a, nullptr);
  for (const Str* t : texts) EXPECT_EQ(t->RefCount(), 2) << S(*t);
  // A run-time caption set on the copy goes with it.
  b->Groups[0]->BackCaption = Str("set at run time");
  // The assignment has already given up this copy's reference to "Back", so that count is 1 before
  // the call and the others are 2. Freeing must release the new caption and not the old one again.
  FreeRowModel(b);
  for (const Str* t : texts) EXPECT_EQ(t->RefCount(), 1) << S(*t);

  // A definition is not a copy: freeing it does nothing.
  TObjsRows* def = &m.Table;
  FreeRowModel(def);
  EXPECT_EQ(def, &m.Table);
  EXPECT_EQ(m.Table.Groups[0], &g);

  // Starts non-nil to show that cloning nothing also clears the result.
  TObjsRows* none = &m.Table;
  EXPECT_EQ(CloneRowModel(nullptr, none), 0);
  EXPECT_EQ(none, nullptr);
}

// The copy is sized to its definition: the largest model within the limits
// (13 groups of 16 main and 16 alternative rows of 16 bound cells, far more
// than 64 KB) copies whole; beyond any limit nothing is copied.
TEST(RowModelClone, SizedToTheDefinitionWithinTheLimits) {
  // Adds groups with equal main and alternative rows. The counts are set by hand because this form
  // of MakeRows returns only the array. The groups are expanded, so a walk shows the main rows.
  auto fill = [](TModel& m, int32_t Groups, int32_t Rows, int32_t Cells) {
    for (int32_t k = 0; k < Groups; ++k) {
      TObjsRowGroup& g = m.Group(ogCollapsible | ogExpanded, "G", {});
      g.Rows = m.MakeRows(Rows, Cells);
      g.AltRows = m.MakeRows(Rows, Cells);
      g.RowCount = g.AltRowCount = Rows;
    }
  };
  TModel small;
  small.Group(0, "G", {{"r"}});
  TCopy tiny(&small.Table);
  // A model of one group, row and cell must stay small, which rules out a block of fixed size for
  // the largest model.
  EXPECT_LT(tiny.Bytes, 2048);

  TModel big;
  fill(big, GridMaxGroups, GridMaxRows, GridMaxCells);
  TCopy copy(&big.Table);
  EXPECT_GT(copy.Bytes, 65535);
  CheckCopy(big.Table, copy.Model, copy.Bytes);
  int32_t shownCells = 0;
  WalkRowModel(copy.Model, nullptr, nullptr, 0, &shownCells, nullptr,
               [](TInObj*, int32_t, void* U) { return ++*static_cast<int32_t*>(U), true; });
  // 13 groups of 16 rows of 16 cells make 3328 shown cells. The alternative rows add none, as
  // every group is expanded.
  EXPECT_EQ(shownCells, GridMaxGroups * GridMaxRows * GridMaxCells);

  struct Case {
    const char* Name;
    // Each change is made to a valid model of two groups with three rows of two cells, so the
    // indices used above exist and only the one value breaks a limit.
    std::function<void(TObjsRows&)> Break;
    // False where a walk does not look: the alternative rows of an expanded group, and the column
    // slots, which only cloning checks.
    bool WalkFails; // the walk meets the fault too
  } cases[] = {
      {"14 groups", [](TObjsRows& t) { t.GroupCount = 14; }, true},
      {"a negative group count", [](TObjsRows& t) { t.GroupCount = -1; }, true},
      {"17 rows", [](TObjsRows& t) { t.Groups[1]->RowCount = 17; }, true},
      {"17 alternative rows", [](TObjsRows& t) { t.Groups[1]->AltRowCount = 17; }, false},
      {"17 cells", [](TObjsRows& t) { t.Groups[1]->Rows[2].CellCount = 17; }, true},
      {"column slot 4", [](TObjsRows& t) { t.Groups[1]->Rows[2].Cells[0].Column = 4; }, false},
      {"column slot -1", [](TObjsRows& t) { t.Groups[1]->AltRows[0].Cells[1].Column = -1; }, false},
  };
  for (const Case& c : cases) {
    TModel m;
    fill(m, 2, 3, 2);
    c.Break(m.Table);
    // Non-nil at first, so the test also shows that a failed clone leaves nil and not the old
    // pointer.
    TObjsRows* out = &m.Table;
    EXPECT_THROW(CloneRowModel(&m.Table, out), ERangeError) << c.Name;
    EXPECT_EQ(out, nullptr) << c.Name;
    if (c.WalkFails) {
      EXPECT_THROW(Trace(&m.Table), ERangeError) << c.Name;
    }
  }
}

// A new copy of the same definition takes the state the user left in the
// previous one: expanded and single-group flags, the selected tab and the
// heights of main and alternative rows. A copy of another definition that
// shares a group record takes that group's state only.
TEST(RowModelClone, StateCarriedToTheNextCopy) {
  TModel m;
  m.Group(ogCollapsible, "C", {{"m0"}, {"m1"}}, {{"a0"}});
  m.Group(ogTabbed, "T", {{"t0", 0, 1}, {"t1", 0, 2}, {"t2", 0, 3}});
  TModel other;
  // The same group record sits in slot 1 of one definition and slot 0 of the other, so matching by
  // position would fail.
  other.Table.Groups[other.Table.GroupCount++] = m.Table.Groups[1];
  other.Group(0, "O", {{"o0"}});
  TSnapshot before;
  SnapDefinition(before, m.Table);
  SnapDefinition(before, other.Table);

  TCopy prev(&m.Table);
  TObjsRowGroup& c = *prev->Groups[0];
  // The state is set on the previous copy only; the snapshot taken before it must still match the
  // definitions at the end.
  c.Flags |= ogExpanded | ogSelectedSingle;
  c.Rows[1].Height = 40;
  c.Rows[1].AltHeight = 50;
  c.AltRows[0].Height = 33;
  prev->Groups[1]->TabIndex = 2;
  prev->Groups[1]->Rows[2].Height = 70;

  TCopy next(&m.Table);
  // A separate step after cloning: the new copy starts out with the values of the definition,
  // collapsed and with height 16.
  CopyRowModelState(prev.Model, next.Model);
  EXPECT_EQ(next->Groups[0]->Flags, ogCollapsible | ogExpanded | ogSelectedSingle);
  // This row was not resized in the previous copy and so keeps 16.
  EXPECT_EQ(next->Groups[0]->Rows[0].Height, 16);
  EXPECT_EQ(next->Groups[0]->Rows[1].Height, 40);
  EXPECT_EQ(next->Groups[0]->Rows[1].AltHeight, 50);
  EXPECT_EQ(next->Groups[0]->AltRows[0].Height, 33);
  EXPECT_EQ(next->Groups[1]->TabIndex, 2);
  EXPECT_EQ(next->Groups[1]->Rows[2].Height, 70);
  // The carried flags and tab take effect at once: C shows both main rows instead of a0, and tab 2
  // leaves only t2, which becomes grid row 2.
  EXPECT_EQ(Trace(next.Model), "G0 f0 a m0@0 c f1 a m1@1 c G1 f0 f1 f2 a t2@2 c");

  TCopy third(&other.Table);
  CopyRowModelState(prev.Model, third.Model);
  // The shared group is found through its SourceGroup, although it was at index 1 in the previous
  // copy and is at index 0 here.
  EXPECT_EQ(third->Groups[0]->TabIndex, 2);
  EXPECT_EQ(third->Groups[1]->Flags, 0);
  // A nil model on either side is accepted and changes nothing.
  CopyRowModelState(nullptr, third.Model);
  CopyRowModelState(prev.Model, nullptr);

  TSnapshot after;
  SnapDefinition(after, m.Table);
  SnapDefinition(after, other.Table);
  EXPECT_TRUE(before == after);
}

// ======================================================================
// The builder's definitions
// ======================================================================

namespace {

// Records what walks visit: every row and cell must be the copy's own (or
// the one-row default), and the shown rows are counted.
struct TVisitCheck {
  const char* Lo = nullptr;
  const char* Hi = nullptr;
  int32_t Shown = 0;
  // Counts visits, not distinct cells: OnCell serves both cell visitors, so a shown cell is
  // counted twice.
  int32_t Cells = 0;
  std::set<const TObjsRow*> ShownRows;
  bool Mine(const void* P) const {
    auto p = static_cast<const char*>(P);
    return p >= Lo && p < Hi;
  }
  static bool OnRow(TObjsRow* R, int32_t Row, int32_t, void* U) {
    auto* v = static_cast<TVisitCheck*>(U);
    // Shown is the number of rows seen so far and thus the next grid row expected; a gap or a
    // repeat would show here.
    EXPECT_EQ(Row, v->Shown);
    EXPECT_TRUE(v->Mine(R) || S(R->Caption) == "...");
    ++v->Shown;
    v->ShownRows.insert(R);
    return true;
  }
  static bool OnCell(TInObj* C, int32_t, void* U) {
    auto* v = static_cast<TVisitCheck*>(U);
    EXPECT_TRUE(v->Mine(C));
    EXPECT_TRUE(!C->Binding || v->Mine(C->Binding));
    ++v->Cells;
    return true;
  }
};

TVisitCheck Walk(const TCopy& Copy, uint32_t Options = 0) {
  TVisitCheck v;
  v.Lo = reinterpret_cast<const char*>(Copy.Model);
  v.Hi = v.Lo + Copy.Bytes;
  WalkRowModel(Copy.Model, nullptr, TVisitCheck::OnRow, Options, &v, TVisitCheck::OnCell,
               TVisitCheck::OnCell);
  return v;
}

class RowModelDefinitions : public ::testing::Test {
protected:
  // The builder's definitions exist only between these two calls, so each test needs the pair
  // around it.
  void SetUp() override { InitGridsGlobal(); }
  void TearDown() override { FinalizeGridsGlobal(); }
};

} // namespace

// Each of the builder's definitions is cloned, walked in every state a user
// can reach (collapsed and expanded, every tab, each group alone, all
// groups) and freed; afterwards no byte of any definition has changed (a
// leak shows under the sanitizers).
TEST_F(RowModelDefinitions, EachClonedWalkedAndFreedDefinitionsUnchanged) {
  TObjsRows* all[256];
  const int32_t n = GetAllGridDefinitions(all, 256);
  // An exact count, to be changed together with the set of definitions.
  ASSERT_EQ(n, 111);
  TSnapshot before;
  for (int32_t i = 0; i < n; ++i) SnapDefinition(before, *all[i]);
  Snap(before, &OneRowDefault(), sizeof(TObjsRow));

  for (int32_t i = 0; i < n; ++i) {
    SCOPED_TRACE("definition " + std::to_string(i));
    TCopy copy(all[i]);
    CheckCopy(*all[i], copy.Model, copy.Bytes);
    TObjsRows& m = *copy.Model;
    // First as cloned, with the groups still in the state the definition gives them.
    Walk(copy);
    // Every group expanded; every tab of every tabbed group, whose rows
    // together are all the group's rows.
    int32_t maxTabs = 1;
    for (int32_t k = 0; k < m.GroupCount; ++k)
      if (m.Groups[k]) {
        if (m.Groups[k]->Flags & ogCollapsible) m.Groups[k]->Flags |= ogExpanded;
        // A group cannot have more tabs than rows, so the largest row count is enough passes for
        // every group.
        if (m.Groups[k]->Flags & ogTabbed) maxTabs = std::max(maxTabs, m.Groups[k]->RowCount);
      }
    std::set<const TObjsRow*> seen;
    for (int32_t t = 0; t < maxTabs; ++t) {
      // All groups get the same tab number. One with fewer tabs may show no tab rows in that pass,
      // which is fine because the rows are gathered over all passes.
      for (int32_t k = 0; k < m.GroupCount; ++k)
        if (m.Groups[k]) m.Groups[k]->TabIndex = t;
      const TVisitCheck v = Walk(copy);
      // The grid engine draws at most 64 rows.
      EXPECT_LE(v.Shown, 64);
      seen.insert(v.ShownRows.begin(), v.ShownRows.end());
    }
    for (int32_t k = 0; k < m.GroupCount; ++k)
      for (int32_t r = 0; m.Groups[k] && r < m.Groups[k]->RowCount; ++r)
        if (!(m.Groups[k]->Rows[r].Flags & orHidden)) {
          // Together the passes must have shown each main row that is not hidden; a row no tab
          // leads to would fail here.
          EXPECT_TRUE(seen.count(&m.Groups[k]->Rows[r])) << k << " " << r;
        }
    // Each group alone, then every group at once.
    for (int32_t k = 1; k <= m.GroupCount; ++k) {
      // Counts from 1, hence the loop from 1 to GroupCount inclusive.
      m.OnlyGroup = k;
      Walk(copy);
    }
    // Reset for the look-ups below: the one by caption respects OnlyGroup and would otherwise see
    // little more than the last group.
    m.OnlyGroup = 0;
    const TVisitCheck everything = Walk(copy, rwAllGroups | rwIgnoreTabs);
    // The look-ups read a copy as they read its definition.
    for (int32_t k = 0; k < m.GroupCount; ++k) {
      if (!all[i]->Groups[k]) continue;
      const TObjsRowGroup* g = FindGroupBySource(&m, all[i]->Groups[k]);
      ASSERT_NE(g, nullptr) << k;
      EXPECT_EQ(g->SourceGroup, all[i]->Groups[k]);
      // Compared with the definition's answer and not with k, since an earlier group may have the
      // same caption and be found first.
      EXPECT_EQ(FindGroupIndexByCaption(&m, g->Caption),
                FindGroupIndexByCaption(all[i], g->Caption));
    }
    EXPECT_EQ(FindLinkedTable(&m), nullptr);
    EXPECT_GT(everything.Shown, 0);
  }

  TSnapshot after;
  for (int32_t i = 0; i < n; ++i) SnapDefinition(after, *all[i]);
  Snap(after, &OneRowDefault(), sizeof(TObjsRow));
  // Equal sizes rule out records that appeared later. An address missing from the second snapshot
  // yields an empty string in the loop below and so fails there.
  ASSERT_EQ(before.size(), after.size());
  for (const auto& [p, bytes] : before) EXPECT_TRUE(after[p] == bytes) << "record at " << p;
}
