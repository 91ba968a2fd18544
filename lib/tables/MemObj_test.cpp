// Record tables: the row order structure, records, order operations,
// sorting and searching, and the change listeners.
#include "tables/MemObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>

#include "tables/MemObj_testutil.h"

using namespace memobj_test;

namespace {

// A table of int32 records compared as integers.
struct TIntTable : TMFixStream {
  TIntTable() {
    SetRecordSize(4);
    SetComparator(CompareTypedKeys);
  }
  int32_t Add(int32_t v) { return AddRecord(&v); }
  int32_t At(int32_t row) const {
    int32_t v = 0;
    ReadRecordBytes(row, 0, &v, 4);
    return v;
  }
  std::vector<int32_t> Values() const {
    std::vector<int32_t> v;
    for (int32_t r = 0; r < RowCount(); ++r) v.push_back(At(r));
    return v;
  }
};

} // namespace

// The leaf structure behind the row order against a plain vector, through
// enough operations to split leaves and drop emptied ones.
TEST(RowIndex, MatchesPlainVectorThroughRandomEdits) {
  std::mt19937 rng(7);
  TRowIndex ix;
  std::vector<uint32_t> ref;
  auto pick = [&](size_t n) { return int32_t(rng() % (n ? n : 1)); };
  size_t peak = 0;
  for (int step = 0; step < 30000; ++step) {
    int op = int(rng() % 100);
    if (op < 45 || ref.size() < 10) {
      int32_t at = pick(ref.size() + 1);
      uint32_t v = rng();
      ix.Insert(at, v);
      ref.insert(ref.begin() + at, v);
    } else if (op < 80) {
      int32_t at = pick(ref.size());
      ix.Remove(at);
      ref.erase(ref.begin() + at);
    } else if (op < 88) {
      int32_t a = pick(ref.size()), b = pick(ref.size());
      ix.Move(a, b);
      uint32_t v = ref[size_t(a)];
      ref.erase(ref.begin() + a);
      ref.insert(ref.begin() + b, v);
    } else if (op < 94) {
      int32_t a = pick(ref.size()), b = pick(ref.size());
      ix.Exchange(a, b);
      std::swap(ref[size_t(a)], ref[size_t(b)]);
    } else if (op < 96) {
      int32_t at = pick(ref.size() + 1), n = 1 + pick(100);
      ix.InsertRun(at, 1000, n);
      for (int32_t i = 0; i < n; ++i) ref.insert(ref.begin() + at + i, 1000u + uint32_t(i));
    } else if (op < 99) {
      uint32_t from = rng();
      ix.Shift(from, 3);
      for (uint32_t& v : ref)
        if (v >= from) v += 3;
    } else {
      int32_t at = pick(ref.size());
      EXPECT_EQ(ix.Find(ref[size_t(at)]),
                int32_t(std::find(ref.begin(), ref.end(), ref[size_t(at)]) - ref.begin()));
    }
    ASSERT_EQ(ix.Count(), int32_t(ref.size()));
    peak = std::max(peak, ref.size());
    if (step % 1000 == 0) {
      for (size_t i = 0; i < ref.size(); ++i) ASSERT_EQ(ix.Get(int32_t(i)), ref[i]) << step;
      std::vector<uint32_t> copy;
      ix.CopyTo(copy);
      ASSERT_EQ(copy, ref);
    } else if (!ref.empty()) {
      int32_t at = pick(ref.size());
      ASSERT_EQ(ix.Get(at), ref[size_t(at)]);
    }
  }
  EXPECT_GT(peak, 4096u); // several leaves, split many times
  // Appending past a leaf, then removing from the back and from the front,
  // empties the last leaves and the first ones one by one.
  for (uint32_t v = 0; v < 5000; ++v) {
    ix.Insert(ix.Count(), v);
    ref.push_back(v);
  }
  for (int i = 0; i < 7000 && !ref.empty(); ++i) {
    ix.Remove(ix.Count() - 1);
    ref.pop_back();
    if (!ref.empty()) {
      int32_t at = pick(ref.size());
      ASSERT_EQ(ix.Get(at), ref[size_t(at)]);
    }
  }
  std::vector<uint32_t> copy;
  ix.CopyTo(copy);
  ASSERT_EQ(copy, ref);
  while (ix.Count() > 0) ix.Remove(0);
  ix.Insert(0, 5);
  EXPECT_EQ(ix.Get(0), 5u);
}

TEST(MemStream, PhysicalInsertRenumbersTheOrder) {
  TIntTable t;
  for (int v : {10, 20, 30}) t.Add(v);
  ASSERT_TRUE(t.MoveRow(0, 2)); // rows show 1, 2, 0
  EXPECT_EQ(Order(t), (std::vector<int32_t>{1, 2, 0}));
  // A record inserted before record 1 shifts the numbers 1 and 2 and is
  // shown at the row of its own number in an unsorted table.
  int32_t v = 15;
  EXPECT_EQ(t.InsertRecord(1, &v), 1);
  EXPECT_EQ(Order(t), (std::vector<int32_t>{2, 1, 3, 0}));
  EXPECT_EQ(t.Values(), (std::vector<int32_t>{20, 15, 30, 10}));
  EXPECT_EQ(t.PositionOfRecord(0), 3);
  EXPECT_EQ(t.PositionOfRecord(4), -1);
  EXPECT_EQ(t.RecordOfRow(9), 9); // invalid rows come back unchanged
  // InsertRecordAt appends physically and shows the record at the row.
  v = 99;
  EXPECT_EQ(t.InsertRecordAt(0, &v), 0);
  EXPECT_EQ(t.RecordOfRow(0), 4);
  EXPECT_EQ(t.InsertRecordAt(-5, nullptr), 5);
  EXPECT_EQ(t.At(5), 0);
  // Several copies of one record.
  v = 7;
  EXPECT_EQ(t.AddRecords(3, &v), 6);
  EXPECT_EQ(t.RecordCount(), 9);
  EXPECT_EQ(t.At(8), 7);
  EXPECT_EQ(t.AddRecords(0, &v), -1);

  TRecordLocation where;
  ASSERT_TRUE(t.LocateOffset(4 * 4 + 2, where)); // byte 2 of record 4, shown at row 0
  EXPECT_EQ(where.Row, 0);
  EXPECT_EQ(where.Start, 16);
  EXPECT_EQ(where.Size, 4);
  EXPECT_EQ(where.Offset, 2);
  EXPECT_FALSE(t.LocateOffset(9 * 4, where));
  EXPECT_EQ(where.Row, -1);
  EXPECT_EQ(where.Start, -1);
}

TEST(MemStream, DeleteRowsAndRecordsWithoutBytes) {
  TIntTable t;
  for (int v : {1, 2, 3, 4, 5}) t.Add(v);
  t.MoveRow(4, 0); // 5 1 2 3 4
  EXPECT_TRUE(t.DeleteRow(0));
  EXPECT_EQ(t.Values(), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(t.DeleteRows(1, 2), 2); // removes rows 2 then 1
  EXPECT_EQ(t.Values(), (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(Order(t), (std::vector<int32_t>{0, 1}));
  EXPECT_FALSE(t.DeleteRow(2));
  EXPECT_EQ(t.DeleteRows(1, 5), 1);

  // A plain table has records of size 0 until its size is set: they are
  // only counted.
  TMMemStream z;
  z.AddRecords(3, nullptr);
  EXPECT_EQ(z.RecordCount(), 3);
  EXPECT_EQ(z.RowCount(), 3);
  EXPECT_EQ(z.RecordAddress(0), nullptr);
  EXPECT_TRUE(z.DeleteRow(1));
  EXPECT_EQ(Order(z), (std::vector<int32_t>{0, 1}));
}

TEST(MemStream, RowOrderOperations) {
  struct TCase {
    const char* What;
    bool Sorted;
    bool Move;
    int32_t A, B;
    std::vector<int32_t> Want;
    bool Done;
  };
  const TCase cases[] = {
      {"move 0 to 2", false, true, 0, 2, {20, 30, 10}, true},
      {"move 2 to 0", false, true, 2, 0, {30, 10, 20}, true},
      {"exchange 0 and 2", false, false, 0, 2, {30, 20, 10}, true},
      {"move to a bad row", false, true, 0, 3, {10, 20, 30}, false},
      {"exchange a bad row", false, false, -1, 1, {10, 20, 30}, false},
      {"move on a sorted table", true, true, 0, 2, {10, 20, 30}, false},
      {"exchange on a sorted table", true, false, 0, 2, {10, 20, 30}, false},
  };
  for (const TCase& c : cases) {
    TIntTable t;
    for (int v : {10, 20, 30}) t.Add(v);
    t.SetSorted(c.Sorted);
    std::vector<TCall> log;
    TRecorder rec{&log, "r"};
    t.AddListener(rec.Method());
    bool done = c.Move ? t.MoveRow(c.A, c.B) : t.ExchangeRows(c.A, c.B);
    EXPECT_EQ(done, c.Done) << c.What;
    EXPECT_EQ(t.Values(), c.Want) << c.What;
    std::vector<TCall> want;
    if (c.Done) want.push_back({"r", c.Move ? scMoved : scExchanged, -1, c.A, c.B});
    EXPECT_EQ(log, want) << c.What;
  }
}

// The layout stamp moves with every change of which rows stand where, and
// only then: a caller holding row numbers may trust them while it holds.
TEST(MemStream, LayoutStampFollowsRowChangesOnly) {
  struct TCase {
    const char* What;
    bool Moves;
    void (*Change)(TIntTable&);
  };
  const TCase cases[] = {
      {"add", true, [](TIntTable& t) { t.Add(5); }},
      {"delete", true, [](TIntTable& t) { t.DeleteRow(1); }},
      {"delete a list", true,
       [](TIntTable& t) {
         t.DeleteRowList({0, 2});
       }},
      {"move", true, [](TIntTable& t) { t.MoveRow(0, 2); }},
      {"exchange", true, [](TIntTable& t) { t.ExchangeRows(0, 2); }},
      {"sort", true, [](TIntTable& t) { t.SetSorted(true); }},
      {"clear", true, [](TIntTable& t) { t.Clear(); }},
      {"write a record", false,
       [](TIntTable& t) {
         const int32_t v = 99;
         t.WriteRecordBytes(1, 0, &v, 4);
       }},
      {"a move refused", false, [](TIntTable& t) { t.MoveRow(0, 7); }},
  };
  for (const TCase& c : cases) {
    TIntTable t;
    for (int v : {30, 10, 20}) t.Add(v);
    const uint64_t before = t.LayoutStamp();
    c.Change(t);
    EXPECT_EQ(t.LayoutStamp() != before, c.Moves) << c.What;
  }
  // A table made later never shows an earlier table's stamp.
  uint64_t first;
  {
    TIntTable a;
    first = a.LayoutStamp();
  }
  TIntTable b;
  EXPECT_NE(b.LayoutStamp(), first);
}

TEST(MemStream, SaveAndRestoreOrder) {
  TIntTable t;
  for (int v : {3, 1, 2}) t.Add(v);
  t.SaveOrder();
  t.SetSorted(true);
  EXPECT_EQ(t.Values(), (std::vector<int32_t>{1, 2, 3}));
  t.RestoreOrder();
  EXPECT_EQ(t.Values(), (std::vector<int32_t>{3, 1, 2}));
  EXPECT_FALSE(t.Sorted());

  // After an insertion the saved order no longer fits: the current order
  // stays, and a later restore after a matching change still works.
  t.SetSorted(true);
  t.SaveOrder();
  t.SetSorted(false);
  t.Add(0);
  t.MoveRow(3, 0);
  t.RestoreOrder();
  EXPECT_EQ(t.Values(), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_TRUE(t.Sorted());
  t.ResetOrder();
  EXPECT_EQ(t.Values(), (std::vector<int32_t>{3, 1, 2, 0}));
  EXPECT_TRUE(t.Sorted()); // a reset leaves the flag alone
}

TEST(MemStream, SortedInsertGoesBehindEqualKeys) {
  TIntTable t;
  t.SetSorted(true);
  struct TStep {
    int32_t Value, Row;
  };
  // Each insert lands at the first row whose key sorts after it.
  const TStep steps[] = {{5, 0}, {3, 0}, {5, 2}, {9, 3}, {5, 3}, {0, 0}, {9, 6}, {4, 2}};
  for (const TStep& s : steps) EXPECT_EQ(t.Add(s.Value), s.Row) << s.Value;
  EXPECT_EQ(t.Values(), (std::vector<int32_t>{0, 3, 4, 5, 5, 5, 9, 9}));
  // The three 5s keep their insertion (physical) order.
  EXPECT_EQ(t.RecordOfRow(3), 0);
  EXPECT_EQ(t.RecordOfRow(4), 2);
  EXPECT_EQ(t.RecordOfRow(5), 4);

  // Against a plain model with many keys, including every row position.
  TIntTable big;
  big.SetSorted(true);
  std::vector<std::pair<int32_t, int32_t>> model; // value, record
  std::mt19937 rng(3);
  for (int32_t i = 0; i < 5000; ++i) {
    int32_t v = int32_t(rng() % 700);
    int32_t row = big.Add(v);
    auto at = std::upper_bound(model.begin(), model.end(), std::make_pair(v, INT32_MAX));
    ASSERT_EQ(row, int32_t(at - model.begin()));
    model.insert(at, {v, i});
  }
  for (size_t r = 0; r < model.size(); ++r) ASSERT_EQ(big.RecordOfRow(int32_t(r)), model[r].second);
}

TEST(MemStream, SortIsStableAndFollowsTheFlags) {
  TIntTable t;
  for (int v : {2, 1, 2, 3, 1}) t.Add(v);
  int before = 0, after = 0;
  t.OnBeforeSort = [&](TMMemStream*) { ++before; };
  t.OnAfterSort = [&](TMMemStream* s) {
    ++after;
    EXPECT_EQ(s, &t);
  };
  t.SetSortFlags(sfToggleAfterSort);
  t.SetSorted(true);
  EXPECT_EQ(t.Values(), (std::vector<int32_t>{1, 1, 2, 2, 3}));
  EXPECT_EQ(Order(t), (std::vector<int32_t>{1, 4, 0, 2, 3}));
  EXPECT_EQ(t.SortFlags(), sfToggleAfterSort | sfDescending);
  t.Sort(); // the toggle made this one descending; equal keys keep physical order
  EXPECT_EQ(t.Values(), (std::vector<int32_t>{3, 2, 2, 1, 1}));
  EXPECT_EQ(Order(t), (std::vector<int32_t>{3, 0, 2, 1, 4}));
  EXPECT_EQ(t.SortFlags(), uint32_t(sfToggleAfterSort));
  EXPECT_EQ(before, 2);
  EXPECT_EQ(after, 2);
  // An inserted record follows the direction of the last sort flags.
  t.SetSortFlags(sfDescending);
  EXPECT_EQ(t.Values(), (std::vector<int32_t>{3, 2, 2, 1, 1}));
  EXPECT_EQ(t.Add(2), 3);

  // CompareNone (the plain table's comparator) leaves physical order.
  TIntTable plain;
  plain.SetComparator(CompareNone);
  for (int v : {3, 1, 2}) plain.Add(v);
  plain.MoveRow(0, 2);
  plain.Sort();
  EXPECT_EQ(plain.Values(), (std::vector<int32_t>{3, 1, 2}));
  // Without a comparator nothing is reordered.
  plain.MoveRow(0, 2);
  plain.SetComparator(nullptr);
  plain.Sort();
  EXPECT_EQ(plain.Values(), (std::vector<int32_t>{1, 2, 3}));
}

// Plain integer keys are compared inline; a comparator that merely wraps
// CompareTypedKeys takes the general way. Both must agree everywhere.
TEST(MemStream, InlineIntegerKeysAgreeWithTheComparator) {
  static TCompareProc wrapped = [](const void* a, const void* b, int32_t sa, uint32_t f,
                                   int32_t sb) { return CompareTypedKeys(a, b, sa, f, sb); };
  for (uint32_t flags : {0u, uint32_t(sfDescending)}) {
    TIntTable fast, slow;
    slow.SetComparator(wrapped);
    fast.SetSortFlags(flags);
    slow.SetSortFlags(flags);
    std::mt19937 rng(11);
    for (int i = 0; i < 3000; ++i) {
      int32_t v = int32_t(rng() % 50) - 25;
      fast.Add(v);
      slow.Add(v);
    }
    fast.SetSorted(true);
    slow.SetSorted(true);
    ASSERT_EQ(Order(fast), Order(slow));
    for (int i = 0; i < 300; ++i) {
      int32_t v = int32_t(rng() % 60) - 30;
      ASSERT_EQ(fast.Add(v), slow.Add(v));
    }
    int32_t key = 7;
    TSearchLocator a, b;
    for (int i = 0; i < 5; ++i)
      ASSERT_EQ(fast.LinearSearch(&a, &key, 4, ftInteger, CompareTypedKeys),
                slow.LinearSearch(&b, &key, 4, ftInteger, wrapped));
  }
}

// A comparator that answers at random is no order at all: sorting with it
// must still end, stay inside the table (sanitizers watch) and keep every
// record once. SetRowOrder takes permutations only.
TEST(MemStream, SortSurvivesAnInconsistentComparator) {
  static std::mt19937 rng(5);
  static TCompareProc coin = [](const void*, const void*, int32_t, uint32_t, int32_t) {
    return int32_t(rng() % 3) - 1;
  };
  for (int32_t n : {2, 17, 1000, 5000}) {
    TIntTable t;
    t.SetComparator(coin);
    for (int32_t i = 0; i < n; ++i) t.Add(i);
    t.Sort();
    std::vector<int32_t> v = t.Values();
    std::sort(v.begin(), v.end());
    for (int32_t i = 0; i < n; ++i) ASSERT_EQ(v[size_t(i)], i);
  }
  TIntTable t;
  for (int32_t v : {10, 20, 30}) t.Add(v);
  const uint32_t good[] = {2, 0, 1}, twice[] = {0, 0, 1}, outside[] = {0, 1, 3};
  EXPECT_FALSE(t.SetRowOrder(twice, 3));
  EXPECT_FALSE(t.SetRowOrder(outside, 3));
  EXPECT_FALSE(t.SetRowOrder(good, 2));
  EXPECT_EQ(t.Values(), (std::vector<int32_t>{10, 20, 30}));
  EXPECT_TRUE(t.SetRowOrder(good, 3));
  EXPECT_EQ(t.Values(), (std::vector<int32_t>{30, 10, 20}));
}

TEST(MemStream, WriteRecordBytesReplacesOnlyInSortedTables) {
  TIntTable t;
  for (int v : {10, 20, 30, 40}) t.Add(v);
  t.MoveRow(0, 3); // 20 30 40 10: unsorted, manual order
  int32_t v = 35;
  EXPECT_EQ(t.WriteRecordBytes(0, 0, &v, 4), 0); // stays where it was
  EXPECT_EQ(t.Values(), (std::vector<int32_t>{35, 30, 40, 10}));
  t.SetSorted(true);
  EXPECT_EQ(t.Values(), (std::vector<int32_t>{10, 30, 35, 40}));
  std::vector<TCall> log;
  TRecorder rec{&log, "r"};
  t.AddListener(rec.Method());
  v = 50;
  EXPECT_EQ(t.WriteRecordBytes(0, 0, &v, 4), 3);
  EXPECT_EQ(t.Values(), (std::vector<int32_t>{30, 35, 40, 50}));
  EXPECT_EQ(log, (std::vector<TCall>{{"r", scModified, -1, 0, 0}}));
  EXPECT_EQ(t.WriteRecordBytes(4, 0, &v, 4), -1);
  // Writes are cut to the record; WriteRecord neither re-sorts nor notifies.
  uint8_t bytes[8] = {1, 0, 0, 0, 9, 9, 9, 9};
  EXPECT_EQ(t.WriteRecordData(3, bytes), 0);
  t.WriteRecord(0, &v);
  EXPECT_EQ(t.At(0), 50);
  EXPECT_EQ(t.RecordCount(), 4);
  EXPECT_EQ(log.size(), 2u);
}

TEST(MemStream, LinearSearchWithLocatorAndOrderedStop) {
  TIntTable t;
  for (int v : {1, 3, 3, 5, 3, 7}) t.Add(v);
  int32_t key = 3;
  auto find = [&](TSearchLocator* loc, uint32_t flags) {
    return t.LinearSearch(loc, &key, 4, flags, CompareTypedKeys);
  };
  EXPECT_EQ(find(nullptr, 0), 1);
  EXPECT_EQ(find(nullptr, fsBackwards), 4);
  // One locator walks every match once, then reports none.
  TSearchLocator loc;
  std::vector<int32_t> hits;
  for (int32_t r; (r = find(&loc, 0)) >= 0;) hits.push_back(r);
  EXPECT_EQ(hits, (std::vector<int32_t>{1, 2, 4}));
  EXPECT_EQ(find(&loc, 0), -1);
  loc = {-1, -1}; // from the last row backwards
  hits.clear();
  for (int32_t r; (r = find(&loc, fsBackwards)) >= 0;) hits.push_back(r);
  EXPECT_EQ(hits, (std::vector<int32_t>{4, 2, 1}));
  EXPECT_EQ(loc.Row, 0);
  loc = {2, 2}; // rows 2 and 3 only
  EXPECT_EQ(find(&loc, 0), 2);
  EXPECT_EQ(find(&loc, 0), -1);
  loc = {0, 0};
  EXPECT_EQ(find(&loc, 0), -1);

  // Ordered rows: the scan stops where the key would have had to be.
  TIntTable s;
  for (int v : {1, 2, 4, 4, 6}) s.Add(v);
  s.OrderedSearch = true;
  int32_t compares = 0;
  static int32_t* counter;
  counter = &compares;
  TCompareProc counting = [](const void* a, const void* b, int32_t sa, uint32_t f, int32_t sb) {
    ++*counter;
    return CompareTypedKeys(a, b, sa, f, sb);
  };
  key = 3;
  EXPECT_EQ(s.LinearSearch(nullptr, &key, 4, 0, counting), -1);
  EXPECT_EQ(compares, 3); // 1, 2, then 4 ends it
  compares = 0;
  EXPECT_EQ(s.LinearSearch(nullptr, &key, 4, fsBackwards, counting), -1);
  EXPECT_EQ(compares, 4); // 6, 4, 4 sort after 3: go on; 2 ends it
  key = 4;
  compares = 0;
  EXPECT_EQ(s.LinearSearch(nullptr, &key, 4, fsBackwards, counting), 3);
  EXPECT_EQ(compares, 2);
  s.SetSortFlags(sfDescending); // exactly descending: the other stop
  EXPECT_EQ(s.SortDirection(), 1);
  s.OrderedSearch = false;
  EXPECT_EQ(s.SortDirection(), 0);
}

// ---- Listeners ----

TEST(MemStreamListeners, DispatchCases) {
  // Each case runs its steps on a table of three records with the
  // listeners a, b, c (b vetoes delete queries) and checks the whole log.
  struct TCase {
    const char* What;
    std::function<void(TIntTable&)> Steps;
    std::vector<TCall> Want;
  };
  const uint32_t M = scMerged;
  const TCase cases[] = {
      {"every change reaches the listeners in list order",
       [](TIntTable& t) { t.InsertRecordAt(1, nullptr); },
       {{"a", scInserted, -1, 1, 1}, {"b", scInserted, -1, 1, 1}, {"c", scInserted, -1, 1, 1}}},
      {"a veto keeps the row: later listeners see the query, nobody sees a delete",
       [](TIntTable& t) { EXPECT_FALSE(t.DeleteRow(0)); },
       {{"a", scDeleteQuery, -1, 0, 0},
        {"b", scDeleteQuery, -1, 0, 0},
        {"c", scDeleteQuery, -1, 0, 0}}},
      {"locked listeners get one merged call; rows differed, extras agreed",
       [](TIntTable& t) {
         t.SetUpdating(true);
         t.InsertRecordAt(1, nullptr);
         t.InsertRecordAt(2, nullptr);
         t.SetUpdating(false);
       },
       {{"a", scInserted | M, -1, -1, 1},
        {"b", scInserted | M, -1, -1, 1},
        {"c", scInserted | M, -1, -1, 1}}},
      {"a locked listener cannot refuse a deletion",
       [](TIntTable& t) {
         t.SetListenerLock(1, true);
         EXPECT_TRUE(t.DeleteRow(2));
         t.SetListenerLock(1, false);
       },
       {{"a", scDeleteQuery, -1, 2, 0},
        {"c", scDeleteQuery, -1, 2, 0},
        {"a", scDeleted, -1, 2, 1},
        {"c", scDeleted, -1, 2, 1},
        {"b", scDeleteQuery | scDeleted | M, -1, 2, -1}}},
      {"silent changes are never delivered",
       [](TIntTable& t) {
         t.SetUpdatingSilent(true);
         t.InsertRecordAt(0, nullptr);
         t.MoveRow(0, 1);
         t.SetUpdatingSilent(false);
       },
       {}},
      {"changes before a silent lock still come at its end",
       [](TIntTable& t) {
         t.SetUpdating(true);
         t.MoveRow(0, 2);
         t.SetUpdatingSilent(true);
         t.MoveRow(0, 1);
         t.SetUpdatingSilent(false);
         t.SetUpdating(false);
       },
       {{"a", scMoved | M, -1, 0, 2}, {"b", scMoved | M, -1, 0, 2}, {"c", scMoved | M, -1, 0, 2}}},
      {"nested locks deliver at the last unlock only",
       [](TIntTable& t) {
         t.SetUpdating(true);
         t.SetUpdating(true);
         t.ExchangeRows(0, 1);
         t.SetUpdating(false);
         t.SetUpdating(false);
         t.SetUpdating(false); // one unlock too many changes nothing
       },
       {{"a", scExchanged | M, -1, 0, 1},
        {"b", scExchanged | M, -1, 0, 1},
        {"c", scExchanged | M, -1, 0, 1}}},
      {"a flush without pending changes calls nobody", [](TIntTable& t) { t.Notify(0); }, {}},
      {"one locked listener: the others are called at once",
       [](TIntTable& t) {
         t.SetListenerLock(0, true);
         t.ResetOrder();
         t.Clear();
         t.SetListenerLock(0, false);
       },
       {{"b", scReordered, -1, -1, -1},
        {"c", scReordered, -1, -1, -1},
        {"b", scCleared, -1, -1, -1},
        {"c", scCleared, -1, -1, -1},
        {"a", scReordered | scCleared | M, -1, -1, -1}}},
  };
  for (const TCase& c : cases) {
    TIntTable t;
    for (int v : {1, 2, 3}) t.Add(v);
    std::vector<TCall> log;
    TRecorder a{&log, "a"}, b{&log, "b", true}, cc{&log, "c"};
    t.AddListener(a.Method());
    t.AddListener(b.Method());
    t.AddListener(cc.Method());
    c.Steps(t);
    // Delete queries carry a stack address; compare them as 0.
    for (TCall& call : log)
      if ((call.Flags & scDeleteQuery) && !(call.Flags & scMerged)) call.Extra = 0;
    EXPECT_EQ(log, c.Want) << c.What;
  }
}

TEST(MemStreamListeners, RegistrationAndDispatchEdges) {
  TIntTable t;
  std::vector<TCall> log;
  TRecorder a{&log, "a"}, b{&log, "b"}, late{&log, "late"};
  EXPECT_TRUE(t.AddListener(a.Method()));
  EXPECT_FALSE(t.AddListener(a.Method())); // same code and object
  EXPECT_TRUE(t.InsertListener(0, b.Method()));
  EXPECT_EQ(t.ListenerCount(), 2);
  EXPECT_EQ(t.Listener(0)->Method, b.Method());
  // An entry without code keeps its place and is skipped.
  EXPECT_TRUE(t.SetListener(0, TStreamMethod()));
  EXPECT_FALSE(t.SetListener(5, b.Method()));
  t.Notify(scReplaced);
  EXPECT_EQ(log, (std::vector<TCall>{{"a", scReplaced, -1, -1, -1}}));

  // A handler that adds a listener: the new one is first called next time.
  struct TAdder {
    TMMemStream* Table;
    TStreamMethod Add;
    void Handle(TMMemStream*, uint32_t, int32_t, int32_t, intptr_t) { Table->AddListener(Add); }
  } adder{&t, late.Method()};
  t.SetListener(0, StreamMethod<&TAdder::Handle>(&adder));
  log.clear();
  t.Notify(scCleared);
  EXPECT_EQ(log.size(), 1u);
  log.clear();
  t.Notify(scCleared);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].Who, "late");
  t.ClearListeners();
  EXPECT_EQ(t.ListenerCount(), 0);
}

TEST(MemStreamListeners, MergedDeliveryCarriesNoAddress) {
  // A cell store hands the address of the caller's value; by the time the
  // merged call comes, that value may be gone.
  TMFldStream t;
  t.AddField(Str("Name"), ftString);
  t.AddRecord(nullptr);
  std::vector<TCall> log;
  TRecorder a{&log, "a"};
  t.AddListener(a.Method());
  t.SetUpdating(true);
  {
    Str text("x");
    t.SetString(0, 0, text);
  }
  t.SetUpdating(false);
  EXPECT_EQ(log, (std::vector<TCall>{{"a", scModified | scMerged, 0, 0, -1}}));
  // A live listener gets the address while the value exists.
  log.clear();
  Str text("y");
  t.SetString(0, 0, text);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].Extra, reinterpret_cast<intptr_t>(&text));
}

TEST(MemStreamListeners, AssignDeliversOneMergedCall) {
  TIntTable src, dst;
  for (int v : {4, 5}) src.Add(v);
  src.SetSorted(true);
  dst.Add(1);
  std::vector<TCall> log;
  TRecorder a{&log, "a"};
  dst.AddListener(a.Method());
  dst.Assign(&src, false);
  EXPECT_EQ(dst.Values(), (std::vector<int32_t>{4, 5}));
  EXPECT_TRUE(dst.Sorted());
  EXPECT_EQ(log, (std::vector<TCall>{{"a", scCleared | scReplaced | scMerged, -1, -1, -1}}));
  // From an empty source: empty, one merged call again.
  TIntTable empty;
  log.clear();
  dst.Assign(&empty, false);
  EXPECT_EQ(dst.RecordCount(), 0);
  EXPECT_EQ(log.size(), 1u);
  // Listeners copied with the content, nothing for the table itself.
  TIntTable third;
  third.Assign(&dst, true);
  EXPECT_EQ(third.ListenerCount(), 1);
  log.clear();
  dst.Assign(&dst, false);
  dst.Assign(nullptr, false);
  EXPECT_TRUE(log.empty());
}

// Record identities follow their records through every row change against
// a model that knows which record stands where (each record's value is its
// own mark); a record inserted later never takes an identity seen before.
TEST(MemStream, RecordIdsFollowTheirRecords) {
  std::mt19937 rng(11);
  TIntTable t;
  for (int32_t v = 0; v < 40; ++v) t.Add(v);
  ASSERT_TRUE(t.TrackRecordIds());
  std::map<int32_t, uint64_t> idOf; // record mark -> identity
  std::set<uint64_t> seen;
  int32_t next = 1000;
  auto check = [&](const std::string& after) {
    ASSERT_TRUE(t.RecordIdsTracked()) << after;
    std::set<uint64_t> now;
    for (int32_t r = 0; r < t.RowCount(); ++r) {
      const uint64_t id = t.RecordIdOfRow(r);
      ASSERT_NE(id, 0u) << after;
      auto [it, fresh] = idOf.emplace(t.At(r), id);
      if (fresh) {
        EXPECT_TRUE(seen.insert(id).second) << after << ": an identity came back";
      } else {
        EXPECT_EQ(it->second, id) << after << ": record " << t.At(r);
      }
      now.insert(id);
    }
    EXPECT_EQ(int32_t(now.size()), t.RowCount()) << after;
  };
  check("start");
  for (int step = 0; step < 600; ++step) {
    const int32_t n = t.RowCount();
    auto pick = [&] { return n ? int32_t(rng() % uint32_t(n)) : 0; };
    std::string what;
    switch (rng() % 8) {
    case 0:
      what = "add";
      t.Add(next++);
      break;
    case 1: {
      what = "insert a record in the middle";
      const int32_t v = next++;
      t.InsertRecord(pick(), &v);
      break;
    }
    case 2: {
      what = "insert at a row";
      const int32_t v = next++;
      t.InsertRecordAt(pick(), &v);
      break;
    }
    case 3:
      what = "delete";
      t.DeleteRow(pick());
      break;
    case 4:
      what = "delete a list";
      t.DeleteRowList({pick(), pick(), pick()});
      break;
    case 5:
      what = "move";
      t.MoveRow(pick(), pick());
      break;
    case 6:
      what = "exchange";
      t.ExchangeRows(pick(), pick());
      break;
    default:
      what = "sort";
      t.SetSorted(true);
      t.SetSorted(false);
      break;
    }
    check(what + " at step " + std::to_string(step));
    if (HasFailure()) return;
  }
  // A write leaves the record its identity.
  const uint64_t id = t.RecordIdOfRow(0);
  const int32_t v = -5;
  t.WriteRecordBytes(0, 0, &v, 4);
  EXPECT_EQ(t.RecordIdOfRow(0), id);
  EXPECT_EQ(t.RecordIdOfRow(t.RowCount()), 0u) << "no row there";
}

// Records replaced as a whole take no identity of the old ones: the
// keeping ends (and starts again when asked, with new identities).
TEST(MemStream, RecordIdsEndWhenTheRecordsAreReplaced) {
  struct TCase {
    const char* What;
    void (*Replace)(TIntTable&);
    bool Kept;
  };
  const TCase cases[] = {
      {"load",
       [](TIntTable& t) {
         TBuf saved;
         t.SaveToBuffer(saved.b);
         int32_t pos = 0;
         t.LoadFromBuffer(saved.b.Data, saved.b.Size, pos);
       },
       false},
      {"assignment",
       [](TIntTable& t) {
         TIntTable other;
         for (int v : {1, 2, 3}) other.Add(v);
         t.Assign(&other, false);
       },
       false},
      {"another record size", [](TIntTable& t) { t.SetRecordSize(2); }, false},
      {"refresh", [](TIntTable& t) { t.Refresh(); }, true},
      {"clear", [](TIntTable& t) { t.Clear(); }, true},
  };
  for (const TCase& c : cases) {
    TIntTable t;
    for (int v : {30, 10, 20}) t.Add(v);
    ASSERT_TRUE(t.TrackRecordIds());
    const uint64_t first = t.RecordIdOfRow(0);
    c.Replace(t);
    EXPECT_EQ(t.RecordIdsTracked(), c.Kept) << c.What;
    if (!c.Kept) {
      EXPECT_EQ(t.RecordIdOfRow(0), 0u) << c.What;
      ASSERT_TRUE(t.TrackRecordIds()) << c.What;
      for (int32_t r = 0; r < t.RowCount(); ++r) EXPECT_NE(t.RecordIdOfRow(r), first) << c.What;
    } else if (t.RowCount() > 0) {
      EXPECT_EQ(t.RecordIdOfRow(0), first) << c.What;
    }
  }
  TMLineStream lines;
  lines.AddLine(Str("a"));
  EXPECT_FALSE(lines.TrackRecordIds()) << "lines keep none";
  EXPECT_EQ(lines.RecordIdOfRow(0), 0u);
}
