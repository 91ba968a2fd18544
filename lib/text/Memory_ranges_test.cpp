// Range sets.
#include "text/Memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

namespace {

using R = std::tuple<int32_t, int32_t, uint32_t>; // First, Last, Value1

// Checks the range set functions, mostly with tables of a starting set, one call and the ranges
// expected afterwards. Make builds each start through AddRangeEx, itself under test, and Ranges
// flattens a set into tuples so that whole sets compare at once. Value2 is not in those tuples, so
// it is read separately where it matters. Further cases cover shared strings, a set used as both
// source and target, overflow, damaged strings and a visitor that edits the set.
std::vector<R> Ranges(const TRangeSet& s) {
  std::vector<R> v;
  for (int32_t i = 0; i < RangeSetCount(s); ++i) {
    const TRangeItem* r = GetRangeItem(s, i);
    v.emplace_back(r->First, r->Last, r->Value1);
  }
  return v;
}

TRangeSet Make(int32_t extent, std::vector<R> ranges) {
  TRangeSet s;
  NewRangeSet(s);
  ReserveRangeSet(s, extent);
  for (auto& [f, l, v] : ranges) AddRangeEx(s, f, l, v, 0);
  return s;
}

constexpr uint32_t Apart = rangeKeepApart;

} // namespace

// Which values survive depends on which range starts first: 4..6 with value 1 gives way to a
// covering 2..8, but 0..3 keeps its value when 2..9 is added.
TEST(RangeSet, AddMergesTouchingAndKeepsWhatExists) {
  struct Case {
    const char* what;
    std::vector<R> start;
    R add;
    std::vector<R> want;
  } cases[] = {
      {"touching after", {{3, 3, 0}, {4, 4, 0}}, {5, 5, 0}, {{3, 5, 0}}},
      {"touching before", {{4, 6, 1}}, {2, 3, 2}, {{2, 6, 2}}},
      {"kept apart", {{0, 2, 0}}, {3, 5, Apart}, {{0, 2, 0}, {3, 5, Apart}}},
      {"kept apart, neighbour flagged", {{0, 2, Apart}}, {3, 5, 0}, {{0, 2, Apart}, {3, 5, 0}}},
      {"covering: the first range's values", {{4, 6, 1}}, {2, 8, 2}, {{2, 8, 2}}},
      {"overlapping several", {{0, 3, 1}, {8, 9, 3}}, {2, 9, 2}, {{0, 9, 1}}},
      {"filling a gap", {{0, 3, 1}, {5, 9, 3}}, {4, 4, 2}, {{0, 9, 1}}},
      {"inside an existing range", {{0, 9, 1}}, {2, 3, 2}, {{0, 9, 1}}},
      {"apart replaces what it covers",
       {{0, 9, 1}},
       {3, 5, Apart | 7},
       {{0, 2, 1}, {3, 5, Apart | 7}, {6, 9, 1}}},
      {"cut to the extent", {}, {7, 30, 0}, {{7, 9, 0}}},
      {"starting at the extent", {{1, 1, 0}}, {10, 12, 0}, {{1, 1, 0}}},
      {"negative first", {}, {-4, 1, 0}, {{0, 1, 0}}},
      {"gap stays", {{0, 1, 0}}, {3, 4, 0}, {{0, 1, 0}, {3, 4, 0}}},
  };
  for (auto& c : cases) {
    TRangeSet s = Make(10, c.start);
    auto [f, l, v] = c.add;
    AddRangeEx(s, f, l, v, 0);
    EXPECT_EQ(Ranges(s), c.want) << c.what;
    EXPECT_EQ(RangeSetExtent(s), 10) << c.what;
  }
  TRangeSet none;
  AddRange(none, 0, 3); // no set: no extent, nothing to add
  EXPECT_EQ(RangeSetCount(none), 0);
}

// The spans include ends outside 0..9, which are cut, and 10..12, which misses the extent and
// changes nothing.
TEST(RangeSet, RemoveSplitsAndShortens) {
  struct Case {
    std::vector<R> start;
    int32_t first, last;
    std::vector<R> want;
  } cases[] = {
      {{{0, 9, 5}}, 4, 5, {{0, 3, 5}, {6, 9, 5}}},
      {{{0, 9, 5}}, 0, 3, {{4, 9, 5}}},
      {{{0, 9, 5}}, 8, 20, {{0, 7, 5}}},
      {{{0, 9, 5}}, -5, 100, {}},
      {{{0, 9, 5}}, 10, 12, {{0, 9, 5}}},
      {{{0, 2, 1}, {4, 6, 2}, {8, 9, 3}}, 1, 8, {{0, 0, 1}, {9, 9, 3}}},
      {{{0, 2, 1}, {4, 6, 2}, {8, 9, 3}}, 3, 3, {{0, 2, 1}, {4, 6, 2}, {8, 9, 3}}},
      {{{0, 2, 1}, {4, 6, 2}, {8, 9, 3}}, 4, 6, {{0, 2, 1}, {8, 9, 3}}},
  };
  for (auto& c : cases) {
    TRangeSet s = Make(10, c.start);
    RemoveRangeSpan(s, c.first, c.last);
    EXPECT_EQ(Ranges(s), c.want) << c.first << ".." << c.last;
  }
  // The split halves keep both values.
  TRangeSet s = Make(10, {});
  // Make stores 0 in Value2, so a range with a nonzero one is added directly; item 1 is the new
  // upper half 6..9.
  AddRangeEx(s, 0, 9, 5, 6);
  RemoveRangeSpan(s, 4, 5);
  EXPECT_EQ(GetRangeItem(s, 1)->Value2, 6u);
}

// Index 5 lies in the gap, so both indexes name the range after it. 9 lies behind the last range
// and yields only LastIndex 1, while 10 and -1 are outside the extent and yield -1 twice.
TEST(RangeSet, FindRange) {
  TRangeSet s = Make(10, {{2, 3, 0}, {7, 8, 0}});
  struct {
    int32_t index;
    bool inside;
    int32_t rangeIndex, lastIndex;
  } cases[] = {{2, true, 0, 0},   {3, true, 0, 0},     {5, false, 1, 1},   {0, false, 0, 0},
               {9, false, -1, 1}, {10, false, -1, -1}, {-1, false, -1, -1}};
  for (auto& c : cases) {
    TRangeFind w;
    FindRange(s, c.index, w);
    EXPECT_EQ(w.Range != nullptr, c.inside) << c.index;
    EXPECT_EQ(w.RangeIndex, c.rangeIndex) << c.index;
    EXPECT_EQ(w.LastIndex, c.lastIndex) << c.index;
    if (w.Range) {
      EXPECT_EQ(w.Range, GetRangeItem(s, w.RangeIndex));
    }
  }
}

// In the case with delta -2 at 5, 6..6 collapses to 5..5 and 8..9 moves to 6..7. These two touch
// but stay separate because one carries the flag.
TEST(RangeSet, OpenSpanMovesAndCuts) {
  struct Case {
    int32_t extent;
    std::vector<R> start;
    int32_t pos, delta, wantExtent;
    std::vector<R> want;
  } cases[] = {
      {10, {{0, 9, 0}}, -1, -2, 8, {{0, 7, 0}}},
      {10, {{2, 5, 0}}, 3, 2, 12, {{2, 7, 0}}}, // a range across the position grows
      {10, {{2, 5, 0}}, 0, 2, 12, {{4, 7, 0}}},
      {10, {{2, 5, 0}}, 6, 2, 12, {{2, 5, 0}}},
      {10, {{0, 1, 0}, {6, 6, Apart}, {8, 9, 0}}, 5, -2, 8, {{0, 1, 0}, {5, 5, Apart}, {6, 7, 0}}},
      {10, {{0, 9, 0}}, 2, -20, 0, {}},
      {10, {{2, 3, 0}}, 99, 5, 15, {{2, 3, 0}}}, // past the extent: the end
  };
  for (auto& c : cases) {
    TRangeSet s = Make(c.extent, c.start);
    OpenRangeSpan(s, c.pos, c.delta);
    EXPECT_EQ(RangeSetExtent(s), c.wantExtent) << c.pos << " " << c.delta;
    EXPECT_EQ(Ranges(s), c.want) << c.pos << " " << c.delta;
  }
  TRangeSet none;
  OpenRangeSpan(none, 0, 5);
  EXPECT_TRUE(none.Empty());
  TRangeSet s = Make(10, {});
  ExtendRangeSet(s, 5);
  EXPECT_EQ(RangeSetExtent(s), 15);
  // Brings the extent to exactly INT32_MAX, the largest that fits, so one more index must raise.
  ExtendRangeSet(s, INT32_MAX - 15);
  EXPECT_THROW(ExtendRangeSet(s, 1), EIntOverflow);
  EXPECT_THROW(OpenRangeSpan(s, 0, 1), EIntOverflow);
}

TEST(RangeSet, SetOperations) {
  TRangeSet a = Make(10, {{0, 4, 1}}), b = Make(10, {{3, 7, 2}}), r;
  // The shared 3..4 drops out of both sides.
  RangeSetSymmetricDifference(a, b, r);
  EXPECT_EQ(Ranges(r), (std::vector<R>{{0, 2, 1}, {5, 7, 2}}));
  EXPECT_EQ(Ranges(a), (std::vector<R>{{0, 4, 1}})); // built on copies

  TRangeSet c = Make(20, {{15, 19, 3}});
  // With the smaller extent of 10, 15..19 would be cut away.
  RangeSetSymmetricDifference(a, c, r); // over the larger extent
  EXPECT_EQ(Ranges(r), (std::vector<R>{{0, 4, 1}, {15, 19, 3}}));

  TRangeSet d = a;
  AddRangeSet(d, b);
  EXPECT_EQ(Ranges(d), (std::vector<R>{{0, 7, 1}}));
  SubtractRangeSet(d, b);
  EXPECT_EQ(Ranges(d), (std::vector<R>{{0, 2, 1}}));
  AddRangeSet(d, d); // a set with itself
  EXPECT_EQ(Ranges(d), (std::vector<R>{{0, 2, 1}}));
  // Works because the source is held by an extra reference while the target is edited.
  SubtractRangeSet(d, d);
  EXPECT_EQ(RangeSetCount(d), 0);
  EXPECT_EQ(Ranges(a), (std::vector<R>{{0, 4, 1}})); // a never changed: values share, edits copy
}

TEST(RangeSet, InsertAndCopySpans) {
  TRangeSet src = Make(4, {{1, 2, 9}});
  TRangeSet s = Make(10, {{0, 9, 0}});
  // Removes 3..4, moves 5..9 up by 4 - 2 to 7..11, then places 1..2 at 4..5. Indexes 3 and 6 stay
  // free because src has gaps there.
  InsertRangeSpan(s, 3, 2, src);
  EXPECT_EQ(RangeSetExtent(s), 12);
  EXPECT_EQ(Ranges(s), (std::vector<R>{{0, 2, 0}, {4, 5, 9}, {7, 11, 0}}));

  TRangeSet empty = Make(2, {});
  s = Make(10, {{0, 9, 0}});
  // The range first stretches to 0..11, then 5..6 is taken out of it.
  InsertRangeSpan(s, 5, 0, empty); // the new indexes are not selected
  EXPECT_EQ(Ranges(s), (std::vector<R>{{0, 4, 0}, {7, 11, 0}}));

  s = Make(10, {{0, 9, 0}});
  InsertRangeSpan(s, 8, 50, Make(0, {})); // span clipped to the extent: cuts 8..9
  EXPECT_EQ(RangeSetExtent(s), 8);
  EXPECT_EQ(Ranges(s), (std::vector<R>{{0, 7, 0}}));

  TRangeSet from = Make(10, {{1, 3, 4}, {6, 8, 5}}), to;
  // Start 2 with Count 5 covers 2..6: 1..3 is trimmed to 2..3 and lands at 0..1, 6..8 is trimmed
  // to 6..6 and lands at 4..4.
  CopyRangeSpan(from, 2, 5, to);
  EXPECT_EQ(RangeSetExtent(to), 5);
  EXPECT_EQ(Ranges(to), (std::vector<R>{{0, 1, 4}, {4, 4, 5}}));
  CopyRangeSpan(from, 0, 10, from); // into itself
  EXPECT_EQ(Ranges(from), (std::vector<R>{{1, 3, 4}, {6, 8, 5}}));
}

TEST(RangeSet, TextSegments) {
  Str text("abcdef"), part;
  TRangeSet s;
  InitRangeSetForStr(text, s, 3, 4);
  EXPECT_EQ(RangeSetExtent(s), 6);
  const TRangeItem* r = nullptr;
  EXPECT_TRUE(GetRangeText(text, s, 0, &r, part));
  EXPECT_EQ(part.Ptr(), text.Ptr()); // the whole text is shared, not copied
  EXPECT_EQ(r->Value1, 3u);
  EXPECT_EQ(r->Value2, 4u);
  RemoveRangeSpan(s, 3, 5);
  EXPECT_TRUE(GetRangeText(text, s, 0, nullptr, part));
  EXPECT_EQ(part, "abc");
  // Only one range is left, so index 1 must reset both r and part, which still hold earlier
  // results.
  EXPECT_FALSE(GetRangeText(text, s, 1, &r, part));
  EXPECT_EQ(r, nullptr);
  EXPECT_TRUE(part.Empty());
}

TEST(RangeSet, ValuesAndDamagedStrings) {
  TRangeSet a = Make(10, {{1, 2, 0}}), b = a;
  AddRange(b, 5, 6);
  EXPECT_EQ(RangeSetCount(a), 1);
  EXPECT_EQ(RangeSetCount(b), 2);
  CopyRangeSet(a, b);
  EXPECT_EQ(b.Ptr(), a.Ptr());
  FreeRangeSet(b);
  EXPECT_TRUE(b.Empty());

  // A header that claims more ranges than the string holds.
  TRangeSetHeader h{1000, 0, 50, 0};
  // Holds the header and no items, so the usable count is 0 whatever the header says, and adding
  // starts from that count.
  TRangeSet bad(&h, sizeof h);
  EXPECT_EQ(RangeSetCount(bad), 0);
  EXPECT_EQ(GetRangeItem(bad, 0), nullptr);
  AddRange(bad, 3, 4);
  EXPECT_EQ(Ranges(bad), (std::vector<R>{{3, 4, 0}}));
  // Three bytes cannot hold the 16-byte header, so this reads as no set.
  TRangeSet shortStr("abc");
  EXPECT_EQ(RangeSetCount(shortStr), 0);
}

namespace {

// Removing the range shifts the next one into its place, so rangeVisitAgain keeps the index. r
// points into the edited string and is not used after the removal.
uint32_t DropOnesFindTwo(TRangeSet& s, TRangeItem* r, void* data) {
  ++*static_cast<int*>(data);
  if (r->Value1 == 1) {
    RemoveRangeSpan(s, r->First, r->Last);
    return rangeVisitAgain;
  }
  if (r->Value1 == 2) return rangeVisitFound;
  if (r->Value1 == 9) return rangeVisitStop;
  return rangeVisitNext;
}

} // namespace

TEST(RangeSet, ForEachRange) {
  TRangeSet s = Make(20, {{0, 0, 1}, {2, 2, 0}, {4, 4, 1}, {6, 6, 2}, {8, 8, 9}});
  int visits = 0, found = -5;
  // Index 0 is visited twice, dropping 0..0 and passing 2..2, then index 1 twice, dropping 4..4
  // and finding 6..6. That makes 4 visits and a find at index 1 of the shortened set.
  TRangeItem* r = ForEachRange(s, 0, DropOnesFindTwo, &visits, &found);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->First, 6);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(visits, 4);
  EXPECT_EQ(Ranges(s), (std::vector<R>{{2, 2, 0}, {6, 6, 2}, {8, 8, 9}}));
  EXPECT_EQ(ForEachRange(s, 2, DropOnesFindTwo, &visits, &found), nullptr); // stops at 9
  EXPECT_EQ(found, -1);
}
