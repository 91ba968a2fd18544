/*
 * Checks the tree tables from the bottom up: parsing definition text, name and path lookups,
 * carrying node states over, linking parents and children, and finally the loaded slots. The early
 * tests build small private tables, either from text or from row specs, and need no global state.
 * Tests on the slot fixture share the global slots and the host callbacks, which are reset around
 * each test. A reload can replace the table in a slot, so those tests fetch it again after each
 * mode change or reload.
 */
#include "UZUD_181_TreeTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

namespace {

// Runs the parser on a fresh table, so no rows or marks from an earlier text can affect a result.
// The caller owns the table.
std::unique_ptr<TMFldStream> Parsed(const std::string& Text) {
  auto t = CreateTreeDefinitionTable();
  ParseTreeDefinition(*t, Str(std::string_view(Text)));
  return t;
}

// A table of (caption, NodeId, NodeRef, NodeMode) rows.
struct TRowSpec {
  const char* Caption;
  int32_t Id, Ref, Mode;
};
// Sets only four columns and leaves the rest as AddRecord made them. Row numbers follow the order
// of the list, and the expected vectors below depend on that.
std::unique_ptr<TMFldStream> Rows(std::initializer_list<TRowSpec> Specs) {
  auto t = CreateTreeDefinitionTable();
  for (const TRowSpec& s : Specs) {
    int32_t r = t->AddRecord(nullptr);
    t->SetString(tcTreeS, r, Str(s.Caption));
    t->SetInteger(tcNodeId, r, s.Id);
    t->SetInteger(tcNodeRef, r, s.Ref);
    t->SetInteger(tcNodeMode, r, s.Mode);
  }
  return t;
}

// Collects the mode of each row in row order, so one comparison shows both the rows that changed
// and those that had to stay.
std::vector<int32_t> Modes(const TMFldStream& T) {
  std::vector<int32_t> m;
  for (int32_t r = 0; r < T.RowCount(); ++r) m.push_back(T.GetInteger(tcNodeMode, r));
  return m;
}

// Tests here put callbacks into the shared host, some of which capture local variables by
// reference. The reset in TearDown keeps them from being called by a later test, and the reset in
// SetUp comes before loading so that the trees load with default callbacks.
class TreeSlots : public ::testing::Test {
protected:
  void SetUp() override {
    ResetTreeTablesHost();
    LoadTreeDefinitions();
  }
  void TearDown() override {
    FreeTreeDefinitions();
    ResetTreeTablesHost();
  }
};

} // namespace

TEST(TreeDefinitionParser, RecordsAndFields) {
  EXPECT_EQ(Parsed("")->RowCount(), 0);
  EXPECT_EQ(Parsed("A")->RowCount(), 1);
  EXPECT_EQ(Parsed("A\x02")->RowCount(), 1); // a trailing separator makes no row

  // The literal is split because a hex escape takes in all hex digits that follow, and B is one.
  // Between two separators lies an empty record, which does make a row, unlike the end of text
  // after a trailing separator.
  auto t = Parsed("A\x02\x02"
                  "B");
  ASSERT_EQ(t->RowCount(), 3);
  EXPECT_EQ(t->GetString(tcTreeS, 0), "A");
  EXPECT_EQ(t->GetString(tcTreeS, 1), "");
  EXPECT_EQ(t->GetString(tcTreeS, 2), "B");
  for (int32_t c = 0; c < TreeColumnCount; ++c)
    if (TreeColumnType(c) == ftInteger) {
      EXPECT_EQ(t->GetInteger(c, 1), 0) << TreeColumnName(c);
    }

  t = Parsed("A;;");
  EXPECT_EQ(t->GetString(tcTreeS, 0), "A");
  EXPECT_EQ(t->GetString(tcTreeSAlt, 0), "");
  EXPECT_EQ(t->GetInteger(tcType, 0), 0);

  // Every column in its place; the buffer column and fields past the last
  // column take nothing.
  std::string rec;
  // Each field gets a value made from its own column number, such as "s0" or 105 for column 5, so
  // a shift by one column cannot pass unnoticed. The loop runs three fields beyond the last column
  // on purpose.
  for (int32_t c = 0; c < TreeColumnCount + 3; ++c) {
    if (c) rec += ';';
    rec += TreeColumnType(c) == ftString ? "s" + std::to_string(c) : std::to_string(c + 100);
  }
  t = Parsed(rec);
  ASSERT_EQ(t->RowCount(), 1);
  for (int32_t c = 0; c < TreeColumnCount; ++c) {
    if (TreeColumnType(c) == ftString) {
      EXPECT_EQ(t->GetString(c, 0), Str(std::string_view("s" + std::to_string(c))));
    } else if (TreeColumnType(c) == ftInteger) {
      EXPECT_EQ(t->GetInteger(c, 0), c + 100) << TreeColumnName(c);
    }
  }
  // Both a missing cell and one of size zero count as empty here.
  const TMemBufInfo* b = t->BufferCell(tcChildsAy, 0);
  EXPECT_TRUE(!b || b->Size == 0);
}

TEST(TreeDefinitionParser, Numbers) {
  // Blanks are accepted only in front, followed by an optional minus and an optional $ for
  // hexadecimal. Anything left over, such as "2 " or "1x", makes the whole number 0. Decimals must
  // fit a signed 32 bit value, while hexadecimal may fill all 32 bits and wraps, so $FFFFFFFF is
  // -1 but $100000000 is 0.
  const struct {
    const char* Text;
    int32_t Value;
  } cases[] = {
      {" 2", 2},
      {"$0001000A", 65546},
      {"-1", -1},
      {"01", 1},
      {"X", 0},
      {"", 0},
      {"$800000", 0x800000},
      {"$FFFFFFFF", -1},
      {"$100000000", 0},
      {"2147483647", 2147483647},
      {"2147483648", 0},
      {"-2147483648", INT32_MIN},
      {"2 ", 0},
      {"$", 0},
      {"-", 0},
      {"1x", 0},
      {"$0g", 0},
      {"  -$10", -16},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadTreeNumber(c.Text, int32_t(strlen(c.Text))), c.Value) << c.Text;
    // The same text is also read as the third field of a record, to show that the parser applies
    // the same number rules and does not trim or change the field first.
    auto t = Parsed(std::string("A;;") + c.Text);
    EXPECT_EQ(t->GetInteger(tcType, 0), c.Value) << c.Text;
  }
}

TEST(TreeNames, SlotsAndCase) {
  EXPECT_EQ(TreeNameToSlot(Str("INSTALLER BACKCLOTH"), -1), 7);
  EXPECT_EQ(TreeNameToSlot(Str("installer dialogs"), -1), 11);
  EXPECT_EQ(TreeNameToSlot(Str("Main"), -1), 0);
  // The second argument is what an unknown name returns, so a caller can choose a value that is no
  // slot.
  EXPECT_EQ(TreeNameToSlot(Str("Nothing"), 42), 42);
  EXPECT_EQ(SlotToTreeName(17), "Executions");
  EXPECT_EQ(SlotToTreeName(5), "");
  // Slots without a name are passed over, since an empty name cannot lead back to one particular
  // slot.
  for (int32_t s = 0; s < TreeSlotCount; ++s)
    if (!SlotToTreeName(s).Empty()) {
      EXPECT_EQ(TreeNameToSlot(SlotToTreeName(s), -1), s);
    }
}

TEST(NavigationIds, TableAndLookups) {
  const auto& ids = NavigationIdTable();
  EXPECT_EQ(ids.size(), 134u);
  std::set<int32_t> seen;
  for (const auto& e : ids) {
    // insert reports false for an id already seen, so this proves the ids unique. The two lookups
    // after it would otherwise disagree for the second of two equal ids.
    EXPECT_TRUE(seen.insert(e.Id).second) << e.Id;
    EXPECT_EQ(NavigationIdOfPath(Str(e.Path)), e.Id);
    EXPECT_EQ(PathOfNavigationId(e.Id), e.Path);
  }
  EXPECT_EQ(NavigationIdOfPath(Str("global;MAIN;product informations")), 100);
  // An unknown path gives 0 and an unknown id gives an empty path, so neither lookup needs a
  // separate success flag.
  EXPECT_EQ(NavigationIdOfPath(Str("Global;Main;Nothing")), 0);
  EXPECT_EQ(PathOfNavigationId(23), "");
}

TEST(MergeNodeStates, KeysAndModes) {
  // Key case-blind, all bits replaced, unmarked rows skipped.
  auto old = Rows({{"Files", 1, 0, nmExpanded | nmCurrent}, {"Links", 2, 0, 0}, {"Regs", 3, 0, 8}});
  auto neu = Rows({{"REGS", 7, 0, 1}, {"links", 8, 0, 1}, {"files", 9, 0, 4}});
  // Regs carries its 8 to REGS, Links has mode 0 and is skipped, so links keeps its 1, and Files
  // replaces the 4 instead of being combined with it. The order of the rows plays no part.
  MergeNodeStates(*old, *neu, tcTreeS, -1, -1, false);
  EXPECT_EQ(Modes(*neu), (std::vector<int32_t>{8, 1, nmExpanded | nmCurrent}));
  // With unmarked rows included a 0 is carried too.
  neu = Rows({{"REGS", 7, 0, 1}, {"links", 8, 0, 1}, {"files", 9, 0, 4}});
  MergeNodeStates(*old, *neu, tcTreeS, -1, -1, true);
  EXPECT_EQ(Modes(*neu), (std::vector<int32_t>{8, 0, nmExpanded | nmCurrent}));
  // Duplicate keys: the first row of New takes the state.
  neu = Rows({{"x", 1, 0, 0}, {"Files", 2, 0, 0}, {"Files", 3, 0, 0}});
  // The expected 3 is nmExpanded and nmCurrent together, taken from the old Files row. The second
  // Files row stays at 0 because a state is given to one row only.
  MergeNodeStates(*old, *neu, tcTreeS, -1, -1, false);
  EXPECT_EQ(Modes(*neu), (std::vector<int32_t>{0, 3, 0}));
  // A second key must match as well.
  auto old2 = Rows({{"A", 1, 0, 5}, {"A", 2, 0, 9}});
  // The ids are in the opposite order to the old table. Matching by caption alone would give 5 and
  // 9; with NodeId as second key the row with id 2 gets 9.
  auto neu2 = Rows({{"a", 2, 0, 0}, {"a", 1, 0, 0}});
  MergeNodeStates(*old2, *neu2, tcTreeS, tcNodeId, -1, false);
  EXPECT_EQ(Modes(*neu2), (std::vector<int32_t>{9, 5}));
  // No key column: nothing.
  neu2 = Rows({{"A", 1, 0, 0}});
  MergeNodeStates(*old2, *neu2, 99, -1, -1, false);
  EXPECT_EQ(Modes(*neu2), (std::vector<int32_t>{0}));
}

TEST(MergeNodeStates, RemovedCurrentMovesToParentAndAltKey) {
  // The current node went: its parent becomes current (its own bits kept).
  auto old = Rows({{"Top", 10, 0, 1}, {"Gone", 11, 10, nmCurrent}, {"Stay", 12, 10, 0}});
  auto neu = Rows({{"Top", 10, 0, 0}, {"Stay", 12, 10, 0}});
  // Top first gets its own old mode 1. Gone has no match, so its current mark moves along NodeRef
  // 10 to Top, giving 1 | nmCurrent.
  MergeNodeStates(*old, *neu, tcTreeS, -1, -1, false);
  EXPECT_EQ(Modes(*neu), (std::vector<int32_t>{1 | nmCurrent, 0}));

  // Same row count, no match: nothing, unless an alternative key matches.
  auto o = Rows({{"Old name", 5, 0, 8}, {"B", 6, 0, 0}});
  auto n1 = Rows({{"New name", 5, 0, 0}, {"B", 6, 0, 0}});
  MergeNodeStates(*o, *n1, tcTreeS, -1, -1, false);
  EXPECT_EQ(Modes(*n1), (std::vector<int32_t>{0, 0}));
  // The caption "Old name" finds nothing, but NodeId 5 does, so the 8 arrives on the renamed row.
  // This stands for a rename, which leaves the row count unchanged.
  MergeNodeStates(*o, *n1, tcTreeS, -1, tcNodeId, false);
  EXPECT_EQ(Modes(*n1), (std::vector<int32_t>{8, 0}));
  // Rows added: the alternative key is not used.
  auto n2 = Rows({{"New name", 5, 0, 0}, {"B", 6, 0, 0}, {"C", 7, 0, 0}});
  MergeNodeStates(*o, *n2, tcTreeS, -1, tcNodeId, false);
  EXPECT_EQ(Modes(*n2), (std::vector<int32_t>{0, 0, 0}));
}

TEST(TreeLinks, ParentsLaterSelfCycleAndRecordParents) {
  // Rows naming later parents, a row naming itself, a two-row cycle, a
  // parent id missing, a doubled id (children go to the first).
  auto t = Rows({{"child", 2, 1, 0},
                 {"self", 3, 3, 0},
                 {"cyc a", 4, 5, 0},
                 {"cyc b", 5, 4, 0},
                 {"orphan", 6, 99, 0},
                 {"parent", 1, 0, 0},
                 {"dup", 1, 0, 0},
                 {"under 1", 7, 1, 0}});
  TTreeLinks L = BuildTreeLinks(*t, false);
  // Rows 5 and 6 both have id 1, and rows 0 and 7 go under row 5, the first of them. In the cycle
  // of rows 2 and 3, row 2 is cut loose to the top level and row 3 stays below it.
  EXPECT_EQ(L.Parent, (std::vector<int32_t>{5, -1, -1, 2, -1, -1, -1, 5}));
  // Parents come before their children: row 5 is pulled ahead of row 0, which needs it, and the
  // remaining rows follow in table order.
  EXPECT_EQ(L.Order, (std::vector<int32_t>{5, 0, 1, 2, 3, 4, 6, 7}));
  EXPECT_EQ(L.Top, (std::vector<int32_t>{5, 1, 2, 4, 6}));
  // The links are also written into the table: the child count, and a buffer with the child row
  // numbers. Two children at four bytes each make the 8 bytes checked below, holding rows 0 and 7.
  EXPECT_EQ(t->GetInteger(tcChildsCount, 5), 2);
  const TMemBufInfo* b = t->BufferCell(tcChildsAy, 5);
  ASSERT_TRUE(b && b->Size == 8);
  EXPECT_EQ(reinterpret_cast<const int32_t*>(b->Data)[0], 0);
  EXPECT_EQ(reinterpret_cast<const int32_t*>(b->Data)[1], 7);

  // A three-row cycle entered from a row hanging below it: the row met
  // again goes to the top level.
  auto c = Rows({{"below", 1, 2, 0}, {"x", 2, 3, 0}, {"y", 3, 4, 0}, {"z", 4, 2, 0}});
  L = ComputeTreeLinks(*c, false);
  // Going up from row 0 passes rows 1, 2 and 3 and then meets row 1 again. Row 1 therefore loses
  // its parent, and the others keep theirs, including row 0, which was never part of the cycle.
  EXPECT_EQ(L.Parent, (std::vector<int32_t>{1, -1, 3, 1}));
  // Checks the rule instead of one fixed order: a parent's position in Order must be lower than
  // that of its child, so a single pass can create parents first.
  for (size_t i = 0; i < L.Order.size(); ++i)
    if (L.Parent[size_t(L.Order[i])] >= 0) {
      EXPECT_LT(std::find(L.Order.begin(), L.Order.end(), L.Parent[size_t(L.Order[i])]) -
                    L.Order.begin(),
                int64_t(i));
    }

  // Record-number parents.
  auto r = Rows({{"a", 0, 0, 0}, {"b", 0, 0, 0}, {"c", 0, 0, 0}});
  r->SetInteger(tcNodeRefRealIx, 0, 2);
  r->SetInteger(tcNodeRefRealIx, 1, 1); // itself
  r->SetInteger(tcNodeRefRealIx, 2, -1);
  L = ComputeTreeLinks(*r, true);
  EXPECT_EQ(L.Parent, (std::vector<int32_t>{2, -1, -1}));
}

TEST(TreeLinks, DeepChainUsesNoStack) {
  // 100,000 rows, each under the next one: one chain from the first row up.
  const int32_t n = 100000;
  auto t = CreateTreeDefinitionTable();
  t->AddRecords(n, nullptr);
  // Row r has id r + 1 and refers to id r + 2, the next row. The last row refers to 0, which no
  // row has, and so ends the chain. A method calling itself once per level would go 100,000 calls
  // deep.
  for (int32_t r = 0; r < n; ++r) {
    t->SetInteger(tcNodeId, r, r + 1);
    t->SetInteger(tcNodeRef, r, r + 1 < n ? r + 2 : 0);
  }
  TTreeLinks L = BuildTreeLinks(*t, false);
  EXPECT_EQ(L.Top, (std::vector<int32_t>{n - 1}));
  EXPECT_EQ(L.Order.front(), n - 1);
  EXPECT_EQ(L.Order.back(), 0);
  // Closed into a cycle: the first row goes to the top level.
  t->SetInteger(tcNodeRef, n - 1, 1);
  L = ComputeTreeLinks(*t, false);
  EXPECT_EQ(L.Top, (std::vector<int32_t>{0}));
  EXPECT_EQ(L.Parent[size_t(n - 1)], 0);
}

TEST(TreeLinks, NodeRowIndex) {
  auto t = Rows({{"a", 1, 0, 0}, {"b", 2, 0, 0}, {"c", 3, 0, 0}});
  t->SetInteger(tcNodeHandle, 0, 70);
  t->SetInteger(tcNodeHandle, 1, 71);
  t->SetInteger(tcNodeHandle, 2, 70); // a stale copy: the first row counts
  TNodeRowIndex ix;
  ix.Build(*t);
  EXPECT_EQ(ix.Row(70), 0);
  EXPECT_EQ(ix.Row(71), 1);
  // A handle that no row carries gives -1, and so does 0.
  EXPECT_EQ(ix.Row(72), -1);
  EXPECT_EQ(ix.Row(0), -1);
}

TEST(TreeLines, HelpTreeFromLines) {
  auto schema = CreateTreeDefinitionTable();
  // The fields of a line are id, parent id, mode, caption and a name that goes to both the folder
  // and the title column. The blank line makes no row, and the last line needs no line end.
  auto t = TreeTableFromLines(*schema,
                              Str("10;0;1;Intro;T_INTRO\r\n\r\n11;10;0;Step;T_STEP\r\n12;10;0;Last;"
                                  "T_STEP"),
                              Str("T_STEP"));
  ASSERT_EQ(t->RowCount(), 3);
  EXPECT_EQ(t->GetString(tcTreeS, 1), "Step");
  EXPECT_EQ(t->GetString(tcFolderZUD, 1), "T_STEP");
  EXPECT_EQ(t->GetString(tcTitle, 0), "T_INTRO");
  // No field of the line holds this type; it is set for the rows while they are built.
  EXPECT_EQ(t->GetInteger(tcType, 2), 0x200);
  // Rows 1 and 2 both carry the wanted name T_STEP, but only the first becomes current. Row 0
  // keeps the 1 from its own line.
  EXPECT_EQ(Modes(*t), (std::vector<int32_t>{1, nmCurrent, 0}));
  EXPECT_EQ(t->GetInteger(tcNodeRef, 2), 10);
}

TEST_F(TreeSlots, LoadedSlots) {
  for (int32_t s : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 25, 26, 27}) {
    ASSERT_NE(GetTreeTable(s), nullptr) << s;
    EXPECT_GT(GetTreeTable(s)->RowCount(), 0) << s;
  }
  // These slots hold a table without rows, unlike the slots in the next list, which hold no table
  // at all. Callers must tell null from empty.
  for (int32_t s = 29; s < TreeSlotCount; ++s) {
    ASSERT_NE(GetTreeTable(s), nullptr) << s;
    EXPECT_EQ(GetTreeTable(s)->RowCount(), 0);
  }
  for (int32_t s : {5, 18, 19, 20, 21, 22, 23, 24, 28}) EXPECT_EQ(GetTreeTable(s), nullptr) << s;
  EXPECT_EQ(GetTreeTable(-1), nullptr);
  EXPECT_EQ(GetTreeTable(52), nullptr);
  // The markers wait for the first ApplyExtensionsMode.
  EXPECT_EQ(GetTreeTable(11)->GetString(tcTreeS, 1), "###DLGEXTSPreliminary questions");
  ASSERT_NE(NavigationHistory(), nullptr);
  EXPECT_EQ(NavigationHistoryPosition, -1);

  // A table variable held elsewhere.
  TMFldStream* var = nullptr;
  auto own = CreateTreeDefinitionTable();
  // The reference stands for the variable itself, so setting through it changes var. The table
  // still belongs to own, and var is only a borrowed pointer to it.
  SetTreeTable(TTreeRef(var), own.get());
  EXPECT_EQ(var, own.get());
  EXPECT_EQ(GetTreeTable(TTreeRef(var)), own.get());
}

TEST_F(TreeSlots, PathsFindRows) {
  // The three results have no starting values, so they are read only after a lookup that returned
  // true.
  int32_t slot, row;
  bool grid;
  EXPECT_TRUE(FindRowByPath(Str("Global;Main"), slot, row, grid));
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(row, 0);
  // The first two parts choose the tree and the rest are captions going down from there. Case is
  // ignored, and the empty part between the two semicolons is passed over.
  EXPECT_TRUE(
      FindRowByPath(Str("global;MAIN;installer options;;Start conditions"), slot, row, grid));
  EXPECT_EQ(GetTreeTable(0)->GetString(tcTreeS, row), "Start conditions");
  EXPECT_FALSE(grid);
  // A closing # is not a caption: it sets the grid flag, and the row stays that of the caption
  // before it.
  EXPECT_TRUE(FindRowByPath(Str("Global;Main;Installer options;#"), slot, row, grid));
  EXPECT_TRUE(grid);
  EXPECT_EQ(GetTreeTable(0)->GetString(tcTreeS, row), "Installer options");
  // A caption must sit under the right parent.
  EXPECT_FALSE(FindRowByPath(Str("Global;Main;Start conditions"), slot, row, grid));
  EXPECT_FALSE(FindRowByPath(Str("Global;Nothing;Product informations"), slot, row, grid));
  EXPECT_FALSE(FindRowByPath(Str("Global"), slot, row, grid));
  // Installer form pages: paths use the caption, not the alternative text.
  EXPECT_TRUE(FindRowByPath(Str("Forms;Installer form;Pages;XX1. Introduction"), slot, row, grid));
  EXPECT_EQ(GetTreeTable(1)->GetString(tcTreeSAlt, row), "1. Introduction");
  EXPECT_FALSE(FindRowByPath(Str("Forms;Installer form;Pages;1. Introduction"), slot, row, grid));
}

TEST_F(TreeSlots, ExtensionsModes) {
  std::vector<std::pair<std::string, bool>> menus;
  TreeTablesHost.SetMenuItemVisible = [&](const char* m, bool v) { menus.emplace_back(m, v); };
  std::vector<int32_t> reloaded;
  TreeTablesHost.TreeReloaded = [&](int32_t s) { reloaded.push_back(s); };
  // Fetches the table on each call, because applying a mode can put another table into the slot.
  auto captions = [](int32_t slot) {
    std::vector<std::string> c;
    const TMFldStream* t = GetTreeTable(slot);
    for (int32_t r = 0; r < t->RowCount(); ++r) c.emplace_back(t->GetString(tcTreeS, r).View());
    return c;
  };
  auto noMarkers = [&] {
    for (const std::string& c : captions(11)) EXPECT_EQ(c.find("###"), std::string::npos) << c;
  };
  // A missing caption gives the number of rows, not -1, so absence is tested against the size of
  // the caption list.
  auto indexOf = [&](const std::string& c) {
    auto v = captions(11);
    return int32_t(std::find(v.begin(), v.end(), c) - v.begin());
  };

  ApplyExtensionsMode(0);
  noMarkers();
  EXPECT_EQ(indexOf("Remote extensions"), int32_t(captions(11).size()));
  EXPECT_EQ(indexOf("Preliminary questions"), 1);
  EXPECT_EQ(indexOf("Invalid Windows' version"), indexOf("Administrator profile required") + 1);
  EXPECT_EQ(captions(9)[0], "Package type [Full]");
  // The order of the reports is checked as well as the set of slots.
  EXPECT_EQ(reloaded, (std::vector<int32_t>{11, 9, 15, 16, 17}));
  EXPECT_EQ(menus, (std::vector<std::pair<std::string, bool>>{{"MI_BuildOutputSingle", true},
                                                              {"MI_BuildOutputSplitted", true},
                                                              {"MI_BuildOutputCDImage", true},
                                                              {"MI_BuildOutputExtension", false}}));

  // The user's expanded and current marks survive the reload.
  TMFldStream* d = GetTreeTable(11);
  // The row number is good for this moment only. Mode 4 adds rows above, so after the change the
  // row is looked up by caption again.
  int32_t upd = indexOf("Update alerts");
  d->SetInteger(tcNodeMode, upd, nmExpanded | nmCurrent);

  menus.clear();
  TreeTablesHost.IDEPlus64 = [] { return true; };
  ApplyExtensionsMode(4);
  noMarkers();
  // The three added rows take places 1 to 3 and push "Preliminary questions" from 1 to 4.
  EXPECT_EQ(indexOf("Remote extensions"), 1);
  EXPECT_EQ(indexOf("Corrupted files"), 2);
  EXPECT_EQ(indexOf("Invalid version"), 3);
  EXPECT_EQ(indexOf("Preliminary questions"), 4);
  int32_t r64 = indexOf("64 bit Operating system required");
  EXPECT_EQ(r64 + 1, indexOf("Invalid Windows' version"));
  EXPECT_EQ(GetTreeTable(11)->GetInteger(tcNodeRef, r64), 23);
  EXPECT_EQ(GetTreeTable(11)->GetInteger(tcNodeMode, indexOf("Update alerts")),
            nmExpanded | nmCurrent);
  EXPECT_EQ(captions(9)[0], "Package type [Full + remote]");
  EXPECT_EQ(menus.back(), (std::pair<std::string, bool>{"MI_BuildOutputExtension", true}));

  menus.clear();
  // 0xC is bits 4 and 8 together, which turns the package into loader plus remote. The list of
  // menu calls was cleared just before, so entries 1 and 2 are the splitted and CD image items of
  // this call.
  ApplyExtensionsMode(0xC);
  EXPECT_EQ(captions(9)[0], "Package type [Loader + remote]");
  EXPECT_EQ(menus[1], (std::pair<std::string, bool>{"MI_BuildOutputSplitted", false}));
  EXPECT_EQ(menus[2], (std::pair<std::string, bool>{"MI_BuildOutputCDImage", false}));
  ApplyExtensionsMode(0x11);
  EXPECT_EQ(captions(9)[0], "Package type [Remote]");
  ApplyExtensionsMode(0x8); // bit 8 alone keeps the full package
  EXPECT_EQ(captions(9)[0], "Package type [Full]");

  TreeTablesHost.ProjectExtensionsMode = [] { return 4; };
  // The mode comes from the host callback this time, not from an argument; 4 puts the remote row
  // at place 1.
  RefreshExtensionsModeTrees();
  EXPECT_EQ(indexOf("Remote extensions"), 1);
}

TEST_F(TreeSlots, EveryNavigationIdButOneResolves) {
  // Ids are gathered over all eight combinations of the 64 bit flag and the mode, since some rows
  // exist in only some of them. An id needs to resolve once.
  std::set<int32_t> resolved;
  for (bool plus64 : {false, true}) {
    TreeTablesHost.IDEPlus64 = [plus64] { return plus64; };
    for (int32_t mode : {0, 4, 0xC, 0x11}) {
      ApplyExtensionsMode(mode);
      for (const auto& e : NavigationIdTable()) {
        int32_t slot, row;
        bool grid;
        if (FindRowByPath(Str(e.Path), slot, row, grid)) resolved.insert(e.Id);
      }
    }
  }
  for (const auto& e : NavigationIdTable()) {
    // The path of this id finds no row in any of the eight combinations. Expecting exactly that
    // makes a change in either direction show up.
    if (e.Id == 151)
      EXPECT_FALSE(resolved.count(e.Id)) << e.Path;
    else
      EXPECT_TRUE(resolved.count(e.Id)) << e.Id << " " << e.Path;
  }
}

TEST_F(TreeSlots, ReloadKeepsStatesAndFreesOld) {
  // This pointer must not be used after the reload below, which puts a new table into the slot.
  TMFldStream* before = GetTreeTable(0);
  before->SetInteger(tcNodeMode, 1, 0);         // "Installer options" collapsed
  before->SetInteger(tcNodeMode, 6, nmCurrent); // "Uninstaller options" current
  std::string text(BuiltinTreeText(0).View());
  // The built-in text ends with a record separator, so the added text becomes a row of its own,
  // the eighth, and does not run on into the last record.
  text += "Extra row;;0;0;Basics";
  ReloadTreeFromText(0, Str(std::string_view(text)));
  TMFldStream* after = GetTreeTable(0);
  ASSERT_EQ(after->RowCount(), 8);
  // Unmarked rows carry nothing: the collapsed node takes its text's mode.
  EXPECT_EQ(after->GetInteger(tcNodeMode, 1), nmExpanded);
  EXPECT_EQ(after->GetInteger(tcNodeMode, 6), nmCurrent);
  EXPECT_EQ(after->GetString(tcTreeS, 7), "Extra row");
}
