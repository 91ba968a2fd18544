/*
 * Tests the rename log through its public calls: edits go in with BeginChange followed by
 * SetNewName, and the resulting rows are compared as plain structs. The cases cover merging
 * several edits into one row, lookup by first or current name within a type, and the loss of
 * Current when its row goes.
 */
#include "project/utils/UZUD_181_Utils_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds what the tests compare of a log row; Mode is left out and checked separately through
// ModeAt.
struct Row {
  int32_t Type;
  std::string From, To;
  friend bool operator==(const Row&, const Row&) = default;
};

std::vector<Row> Rows(const TChangesDone& log) {
  std::vector<Row> out;
  for (int32_t r = 0; r < log.Count(); ++r)
    out.push_back({log.TypeAt(r), std::string(log.FromAt(r).View()), std::string(log.ToAt(r).View())});
  return out;
}

// Makes one complete edit: an empty from stands for a new object, an empty to for a deletion.
void Rename(TChangesDone& log, int32_t type, const char* from, const char* to) {
  log.BeginChange(type, 0, Str(from));
  log.SetNewName(Str(to));
}

} // namespace

TEST(ChangesDone, KeepsOneNetRowPerObject) {
  struct Case {
    const char* Name;
    std::vector<std::pair<const char*, const char*>> Edits; // (from, to) on type 1
    std::vector<Row> Expected;
  };
  // In the second case B is found by its To, and "a" then equals the From "A" in either letter
  // case, so the row is deleted. The new object has an empty From, so deleting it matches that too
  // and leaves no row.
  const Case cases[] = {
      {"chained renames keep the first name", {{"A", "B"}, {"B", "C"}}, {{1, "A", "C"}}},
      {"back to the first name in other case", {{"A", "B"}, {"B", "a"}}, {}},
      {"deleted after a rename", {{"A", "B"}, {"B", ""}}, {{1, "A", ""}}},
      {"a new object named, then deleted", {{"", "N"}, {"N", ""}}, {}},
      {"two objects", {{"A", "B"}, {"X", "Y"}}, {{1, "A", "B"}, {1, "X", "Y"}}},
  };
  for (const auto& c : cases) {
    TChangesDone log;
    for (auto [from, to] : c.Edits) Rename(log, 1, from, to);
    EXPECT_EQ(Rows(log), c.Expected) << c.Name;
  }
}

TEST(ChangesDone, FindEntryByFirstOrCurrentNameWithinItsType) {
  TChangesDone log;
  Rename(log, 1, "A", "B");
  // The type 1 row already has B as its To, but the lookup stays within type 2 and so adds a
  // second row.
  Rename(log, 2, "B", "Z");
  EXPECT_EQ(log.FindEntry(1, Str("a")), 0);
  EXPECT_EQ(log.FindEntry(1, Str("b")), 0); // by To: no type-1 row has From B
  EXPECT_EQ(log.FindEntry(2, Str("B")), 1); // From wins within type 2
  EXPECT_EQ(log.FindEntry(2, Str("A")), -1);
  EXPECT_EQ(log.FindEntry(3, Str("B")), -1);

  log.BeginChange(2, 0, Str("Z"));
  EXPECT_EQ(log.Current, 1);
  EXPECT_EQ(log.IsNew, 0);
  // Q is unknown in type 1, so a third row is added, and it takes the mode 7 given here.
  log.BeginChange(1, 7, Str("Q"));
  EXPECT_EQ(log.Current, 2);
  EXPECT_EQ(log.IsNew, 1);
  EXPECT_EQ(log.ModeAt(2), 7);
}

// Going back to the first name removes the row. Without a new BeginChange a
// further SetNewName must not rename the object whose row moved into the
// freed place.
TEST(ChangesDone, CurrentIsGoneWithItsRow) {
  TChangesDone log;
  Rename(log, 1, "A", "B");
  Rename(log, 1, "X", "Y");
  // B is the To of row 0; once that row is deleted, the X row moves from 1 to 0, where a stale
  // Current would hit it.
  log.BeginChange(1, 0, Str("B"));
  EXPECT_EQ(log.Current, 0);
  log.SetNewName(Str("A"));
  EXPECT_EQ(log.Current, -1);
  log.SetNewName(Str("Oops"));
  EXPECT_EQ(Rows(log), (std::vector<Row>{{1, "X", "Y"}}));

  // Clear must reset Current as well, so that the following SetNewName finds no entry to write to.
  log.BeginChange(1, 0, Str("Y"));
  log.Clear();
  EXPECT_EQ(log.Current, -1);
  log.SetNewName(Str("Oops"));
  EXPECT_EQ(log.Count(), 0);
}
