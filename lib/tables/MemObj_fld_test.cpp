// Field tables: schema, cells, typed comparison, field searches and what
// cells own.
#include "tables/MemObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <string>

#include "tables/MemObj_testutil.h"

using namespace memobj_test;

namespace {

// Name (string), Ix (integer), Flag (boolean).
struct TTable : TMFldStream {
  TTable() {
    AddField(Str("Name"), ftString);
    AddField(Str("Ix"), ftInteger);
    AddField(Str("Flag"), ftBoolean);
  }
  int32_t Add(const char* name, int32_t ix) {
    int32_t row = AppendRecord(nullptr);
    SetString(0, row, Str(name));
    SetInteger(1, row, ix);
    return row;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> v;
    for (int32_t r = 0; r < RowCount(); ++r) v.emplace_back(GetString(0, r).View());
    return v;
  }
};

} // namespace

TEST(FldStream, SchemaNamesAndLayout) {
  TTable t;
  t.Add("a", 1);
  // A field added to a table with records gives every record an empty cell.
  EXPECT_EQ(t.InsertField(1, Str("@FLD@FileIn"), nullptr, 0, ftString), 1);
  EXPECT_EQ(t.GetString(1, 0), Str());
  EXPECT_EQ(t.GetString(0, 0), Str("a"));
  EXPECT_EQ(t.GetInteger(2, 0), 1);
  EXPECT_EQ(t.FieldIndexByName(Str("@fld@filein")), 1);
  EXPECT_EQ(t.FieldIndexByName(Str("")), -1);
  EXPECT_EQ(t.AddField(Str("NAME"), ftInteger), -1); // differs only in letter case
  EXPECT_EQ(t.AddFieldDef(nullptr, nullptr), -1);
  EXPECT_EQ(t.FieldCount(), 4);
  EXPECT_EQ(t.FieldType(2), ftInteger);
  EXPECT_EQ(t.FieldType(9), -1);
  EXPECT_EQ(t.FieldName(9), Str());

  // Cells lie in field order, each aligned for its kind, inside the record.
  TMFldStream l;
  l.AddField(Str("b"), ftBytes, nullptr, 3);
  l.AddField(Str("s"), ftString);
  l.AddField(Str("i"), ftInteger);
  l.AddField(Str("x"), ftExtended);
  l.AddField(Str("buf"), ftBuffer);
  l.AddField(Str("h"), ftRunTime);
  int32_t end = 0;
  for (int32_t i = 0; i < l.FieldCount(); ++i) {
    const TFixField* d = l.FieldDef(i);
    EXPECT_GE(d->Offset, end) << i;
    if (d->Type == ftString || d->Type == ftBuffer || d->Type == ftRunTime) {
      EXPECT_EQ(d->Offset % int32_t(alignof(void*)), 0) << i;
    }
    end = d->Offset + d->Size;
  }
  EXPECT_EQ(l.FieldDef(1)->Size, int32_t(sizeof(Str)));
  EXPECT_EQ(l.FieldDef(3)->Size, 10);
  EXPECT_EQ(l.FieldDef(4)->Size, int32_t(sizeof(TMemBufInfo)));
  l.AddRecords(2, nullptr);
  EXPECT_GE(l.RecordSize(0), end);
  EXPECT_EQ(l.RecordSize(0) % int32_t(alignof(void*)), 0);
}

TEST(FldStream, FieldExtraBytes) {
  TMFldStream t;
  t.SetFieldExtraSize(4);
  uint8_t extra[4] = {1, 2, 3, 4};
  t.AddField(Str("a"), ftInteger, extra);
  t.AddField(Str("b"), ftInteger);
  EXPECT_EQ(std::memcmp(t.FieldExtra(0), extra, 4), 0);
  EXPECT_EQ(t.FieldExtraByName(Str("B"))[0], 0);
  // Growing puts the new zero bytes in front; shrinking cuts the front.
  t.SetFieldExtraSize(6);
  const uint8_t grown[6] = {0, 0, 1, 2, 3, 4};
  EXPECT_EQ(std::memcmp(t.FieldExtra(0), grown, 6), 0);
  t.SetFieldExtraSize(3);
  const uint8_t shrunk[3] = {2, 3, 4};
  EXPECT_EQ(std::memcmp(t.FieldExtra(0), shrunk, 3), 0);
  uint8_t set[3] = {7, 8, 9}, got[3] = {};
  EXPECT_TRUE(t.SetFieldExtra(1, set));
  EXPECT_TRUE(t.GetFieldExtra(1, got));
  EXPECT_EQ(std::memcmp(got, set, 3), 0);
  EXPECT_FALSE(t.SetFieldExtra(2, set));
  t.SetFieldExtraSize(0);
  EXPECT_EQ(t.FieldExtra(0), nullptr);
}

TEST(FldStream, TypedCellAccess) {
  TTable t;
  t.Add("x", 5);
  std::vector<TCall> log;
  TRecorder rec{&log, "r"};
  t.AddListener(rec.Method());
  // Wrong types fail and send nothing.
  EXPECT_FALSE(t.SetString(1, 0, Str("no")));
  EXPECT_FALSE(t.SetInteger(0, 0, 3));
  EXPECT_FALSE(t.SetInteger(1, 1, 3));
  EXPECT_EQ(t.GetInteger(0, 0), 0);
  EXPECT_EQ(t.GetString(1, 0), Str());
  EXPECT_TRUE(log.empty());

  EXPECT_TRUE(t.SetBoolean(2, 0, true));
  int32_t raw = 0;
  EXPECT_TRUE(t.GetCell(2, 0, &raw, -1));
  EXPECT_EQ(raw, -1);
  raw = 1;
  EXPECT_TRUE(t.SetCell(2, 0, &raw, ftBoolean));
  EXPECT_TRUE(t.GetBoolean(2, 0)); // any non-zero value reads true
  EXPECT_FALSE(t.GetBoolean(1, 0));
  EXPECT_TRUE(t.AddToInteger(1, 0, -7));
  EXPECT_EQ(t.GetIntegerByName(Str("ix"), 0), -2);
  EXPECT_FALSE(t.AddToInteger(0, 0, 1));
  EXPECT_TRUE(t.SetStringByName(Str("NAME"), 0, Str("y")));
  EXPECT_EQ(t.GetStringByName(Str("name"), 0), Str("y"));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].Flags, uint32_t(scModified));
  EXPECT_EQ(log[0].Field, 2);
  EXPECT_EQ(log[0].Row, 0);

  TCellInfo info;
  ASSERT_TRUE(t.GetCellInfoByNameAt(Str("Ix"), 0, info));
  EXPECT_EQ(info.Field.Type, ftInteger);
  EXPECT_EQ(info.Cell, t.CellAddress(1, 0));
  EXPECT_FALSE(t.GetCellInfo(1, 1, info));
  EXPECT_EQ(t.CellAddressOfType(1, 0, ftString), nullptr);
  EXPECT_FALSE(t.IsValidCell(3, 0));

  // Buffer cells: stores copy the bytes, fetches give the caller a copy.
  TMFldStream b;
  b.AddField(Str("Data"), ftBuffer);
  b.AppendRecord(nullptr);
  EXPECT_TRUE(b.SetBufferCell(0, 0, 5, "hello"));
  TMemBufInfo* cell = b.BufferCell(0, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->Size, 5);
  EXPECT_EQ(std::memcmp(cell->Data, "hello", 5), 0);
  TBuf out;
  EXPECT_TRUE(b.GetCell(0, 0, &out.b, ftBuffer));
  EXPECT_EQ(out.bytes(), Txt("hello"));
  EXPECT_NE(out.b.Data, cell->Data);
  TBuf in(Txt("abc"));
  EXPECT_TRUE(b.SetCell(0, 0, &in.b, -1));
  EXPECT_EQ(b.BufferCell(0, 0)->Size, 3);
  EXPECT_TRUE(b.SetCell(0, 0, b.BufferCell(0, 0), ftBuffer)); // from itself
  EXPECT_EQ(std::memcmp(b.BufferCell(0, 0)->Data, "abc", 3), 0);
  EXPECT_FALSE(b.SetBufferCell(0, 0, -1, "x"));
}

// Every text and buffer a table holds is released with its record, its
// field or the table; copies made from a caller's record own their share.
TEST(FldStream, CellsOwnWhatTheyHold) {
  Str text("shared text");
  text.Unique();
  const int32_t base = text.RefCount();
  {
    TTable t;
    for (int i = 0; i < 3; ++i) t.SetString(0, t.AppendRecord(nullptr), text);
    EXPECT_EQ(text.RefCount(), base + 3);
    EXPECT_TRUE(t.DeleteRow(1));
    EXPECT_EQ(text.RefCount(), base + 2);
    // A record copied from another record takes its own references.
    t.AppendRecord(t.RowAddress(0));
    t.AddRecords(2, t.RowAddress(0));
    EXPECT_EQ(text.RefCount(), base + 5);
    {
      TTable other;
      other.InsertRecordAt(0, t.RowAddress(0));
      EXPECT_EQ(text.RefCount(), base + 6);
    }
    EXPECT_EQ(text.RefCount(), base + 5);
    // Writing a whole record over another: the old text is released, the
    // new one referenced.
    Str second("second");
    t.SetString(0, 0, second);
    EXPECT_EQ(text.RefCount(), base + 4);
    t.WriteRecordData(1, t.RowAddress(0));
    EXPECT_EQ(second.RefCount(), 3);
    EXPECT_EQ(text.RefCount(), base + 3);
    // Half a string cell is never written.
    uint8_t junk[3] = {0xAA, 0xBB, 0xCC};
    t.WriteRecordBytes(2, 1, junk, 3);
    EXPECT_EQ(t.GetString(0, 2), text);
    // Deleting the field releases the texts of all records.
    EXPECT_TRUE(t.DeleteField(0));
    EXPECT_EQ(text.RefCount(), base);
    EXPECT_EQ(second.RefCount(), 1);
    EXPECT_EQ(t.GetInteger(0, 0), 0);
  }
  {
    TTable t;
    t.SetString(0, t.AppendRecord(nullptr), text);
    t.SetString(0, t.AppendRecord(nullptr), text);
    // A listener refuses every deletion; clearing still releases the cells.
    std::vector<TCall> log;
    TRecorder veto{&log, "v", true};
    t.AddListener(veto.Method());
    t.Clear();
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(text.RefCount(), base);
  }
  {
    // Buffers: copied records get their own blocks (the leak and double-free
    // checks of the sanitizer builds watch this).
    TMFldStream b;
    b.AddField(Str("Data"), ftBuffer);
    b.SetBufferCell(0, b.AppendRecord(nullptr), 4, "abcd");
    b.AppendRecord(b.RowAddress(0));
    EXPECT_NE(b.BufferCell(0, 0)->Data, b.BufferCell(0, 1)->Data);
    b.WriteRecordData(0, b.RowAddress(1));
    EXPECT_NE(b.BufferCell(0, 0)->Data, b.BufferCell(0, 1)->Data);
    EXPECT_TRUE(b.DeleteRow(0));
    EXPECT_EQ(std::memcmp(b.BufferCell(0, 0)->Data, "abcd", 4), 0);
  }
}

TEST(FldStream, FieldSearches) {
  TTable t;
  const char* names[] = {"ABC", "x", "abc", "abcd", "Abc"};
  for (int i = 0; i < 5; ++i) t.Add(names[i], 1 << i | (i == 3 ? 4 : 0));
  // Texts compare in either case unless asked.
  EXPECT_EQ(t.FindString(0, Str("abc")), 0);
  EXPECT_EQ(t.FindString(0, Str("abc"), sfCaseSensitive), 2);
  EXPECT_EQ(t.FindString(0, Str("abc"), fsBackwards), 4);
  EXPECT_EQ(t.FindString(0, Str("ab")), -1);
  EXPECT_EQ(t.FindString(1, Str("abc")), -1); // not a text field
  // Bit tests: 0x1000000 finds the first cell sharing a bit with the key,
  // 0x2000000 the first sharing none. Ix: 1, 2, 4, 12, 16.
  EXPECT_EQ(t.FindInteger(1, 4, fsBitsShared), 2);
  EXPECT_EQ(t.FindInteger(1, 4, fsBitsDisjoint), 0);
  EXPECT_EQ(t.FindInteger(1, 12), 3);
  EXPECT_EQ(t.FindInteger(1, 3), -1);
  // One locator returns every match once, then none.
  TSearchLocator loc;
  std::vector<int32_t> hits;
  for (int32_t row; t.FindStringFrom(0, row, &loc, Str("aBc"));) hits.push_back(row);
  EXPECT_EQ(hits, (std::vector<int32_t>{0, 2, 4}));
  int32_t row = 7;
  EXPECT_FALSE(t.FindStringFrom(0, row, &loc, Str("abc")));
  EXPECT_EQ(row, -1);
  EXPECT_FALSE(t.MatchCell(0, 2, nullptr, ftString, 0)); // no key: the empty text
  Str key("ABC");
  EXPECT_TRUE(t.MatchCell(0, 4, &key, ftString, 0));
  EXPECT_FALSE(t.MatchCell(0, 1, &key, ftString, 0));
  EXPECT_FALSE(t.Find(9, row, nullptr, &key, -1, 0));
  EXPECT_EQ(row, -1);
  // A field's own comparison routine decides.
  TFixField f;
  f.Name = Str("Odd");
  f.Type = ftInteger;
  f.CompareCells = [](const void* a, const void* b, int32_t, uint32_t, int32_t) -> int32_t {
    int32_t x, y;
    std::memcpy(&x, a, 4);
    std::memcpy(&y, b, 4);
    return (x & 1) == (y & 1) ? 0 : 1;
  };
  int32_t o = t.AddFieldDef(&f, nullptr);
  for (int32_t r = 0; r < 5; ++r) t.SetInteger(o, r, r + 10);
  EXPECT_EQ(t.FindInteger(o, 1), 1);
}

TEST(FldStream, SortFieldsAndStaleDefinitions) {
  TTable t;
  const char* names[] = {"b", "C", "a", "B", "c"};
  for (int i = 0; i < 5; ++i) t.Add(names[i], 5 - i);
  t.SetSortFieldByName(Str("Name"));
  t.SetSorted(true);
  EXPECT_EQ(t.Names(), (std::vector<std::string>{"a", "b", "B", "C", "c"}));
  t.SetSortFlags(sfCaseSensitive);
  EXPECT_EQ(t.Names(), (std::vector<std::string>{"B", "C", "a", "b", "c"}));
  t.SetSortField(1);
  t.SetSortFlags(sfDescending);
  EXPECT_EQ(t.Names(), (std::vector<std::string>{"b", "C", "a", "B", "c"}));
  // A changed key re-places only through record writes.
  t.SetInteger(1, 4, 100);
  EXPECT_EQ(t.GetInteger(1, 0), 5);
  EXPECT_EQ(t.Names(), (std::vector<std::string>{"b", "C", "a", "B", "c"}));
  // Re-placing probes the rows as they stand, out of order as they are.
  int32_t v = 0;
  EXPECT_EQ(t.WriteRecordBytes(0, t.FieldDef(1)->Offset, &v, 4), 4);
  EXPECT_EQ(t.Names(), (std::vector<std::string>{"C", "a", "B", "c", "b"}));

  // The sort field's entry follows the schema: after a field in front of it
  // goes, sorting reads the right bytes (a stale copy would read a text
  // cell as an integer or the other way round).
  t.SetSortField(1);
  t.SaveOrder();
  t.DeleteField(0); // the sort field is an index: now the boolean behind Ix
  EXPECT_EQ(t.SortFieldDef().Type, ftBoolean);
  EXPECT_EQ(t.SortFieldDef().Offset, 4);
  t.DeleteField(1); // the sort field index names no field: whole records
  EXPECT_EQ(t.GetSortFlags() & 0xFFF, 0u);
  t.Sort();
  EXPECT_EQ(t.RowCount(), 5);
  t.RestoreOrder();
  EXPECT_EQ(t.SortField(), 1);
  t.SetSortField(7); // invalid: the entry stays
  EXPECT_EQ(t.SortField(), 7);
}

// The typed comparison, one row per rule.
TEST(FldStream, CompareTypedKeysRules) {
  auto i32 = [](int32_t v) { return v; };
  int32_t a = 5, b = 9, c = -3;
  Str sa("abc"), sb("ABD"), se;
  uint8_t st1[16] = {}, st2[16] = {};
  st1[0] = 0xE8, st1[1] = 0x07; // 2024
  st2[0] = 0xE8, st2[1] = 0x07;
  st1[4] = 9; // day of week differs only...
  st2[4] = 1;
  st2[6] = 2; // ...then the day decides
  uint32_t ft1[2] = {0xFFFFFFFF, 1}, ft2[2] = {0, 2};
  float fa = 1.5f, fb = NAN;
  double da = -2.0, db = 3.0;
  int64_t la = -(int64_t(1) << 40), lb = 1;
  uint8_t xa[10] = {}, xb[10] = {};
  long double one = 1.0L, two = -2.0L;
  std::memcpy(xa, &one, 10);
  std::memcpy(xb, &two, 10);
  TMemBufInfo ba, bb;
  ba.Data = reinterpret_cast<uint8_t*>(const_cast<char*>("aa"));
  ba.Size = 2;
  bb.Data = reinterpret_cast<uint8_t*>(const_cast<char*>("AAA"));
  bb.Size = 3;
  struct TCase {
    const char* What;
    const void *A, *B;
    int32_t SizeA, SizeB;
    uint32_t Flags;
    int32_t Want;
  };
  const TCase cases[] = {
      {"integers", &a, &b, 4, 4, ftInteger, -1},
      {"negative integers", &c, &a, 4, 4, ftBoolean, -1},
      {"bit test shared", &a, &c, 4, 4, uint32_t(ftInteger) | fsBitsShared, 0},
      {"bit test disjoint", &a, &b, 4, 4, uint32_t(ftInteger) | fsBitsDisjoint, 1},
      {"texts in either case", &sa, &sb, int32_t(sizeof(Str)), int32_t(sizeof(Str)), ftString, -1},
      {"texts case-sensitive", &sa, &sb, int32_t(sizeof(Str)), int32_t(sizeof(Str)),
       uint32_t(ftString) | sfCaseSensitive, 1},
      {"empty text is smallest", &se, &sa, int32_t(sizeof(Str)), int32_t(sizeof(Str)), ftString,
       -1},
      {"two empty texts", &se, &se, int32_t(sizeof(Str)), int32_t(sizeof(Str)), ftString, 0},
      {"raw bytes: the shorter first", "ab", "ABc", 2, 3, ftBytes, -1},
      {"raw bytes: empty key by length", "", "", 0, 0, ftBytes, 0},
      {"raw bytes ignore case under the text flag", "abc", "ABC", 3, 3,
       uint32_t(ftBytes) | sfCaseSensitive, 0},
      {"buffers ignore case under the text flag", &ba, &bb, int32_t(sizeof(TMemBufInfo)),
       int32_t(sizeof(TMemBufInfo)), uint32_t(ftBuffer) | sfCaseSensitive, -1},
      {"buffers by content", &ba, &bb, int32_t(sizeof(TMemBufInfo)), int32_t(sizeof(TMemBufInfo)),
       ftBuffer, -1},
      {"system time: not the weekday", st1, st2, 16, 16, ftSystemTime, -1},
      {"file time unsigned", ft1, ft2, 8, 8, ftFileTime, -1},
      {"float NaN last", &fa, &fb, 4, 4, ftSingle, -1},
      {"double", &da, &db, 8, 8, ftDouble, -1},
      {"extended", xb, xa, 10, 10, ftExtended, -1},
      {"int64", &la, &lb, 8, 8, ftInt64, -1},
      {"caller type: all equal", &a, &b, 4, 4, 356, 0},
      {"32-bit value type: all equal", &a, &b, 4, 4, ftDword, 0},
  };
  for (const TCase& k : cases) {
    EXPECT_EQ(CompareTypedKeys(k.A, k.B, k.SizeA, k.Flags, k.SizeB), k.Want) << k.What;
    if (!(k.Flags & (fsBitsShared | fsBitsDisjoint)) && k.Want != 0) {
      EXPECT_EQ(CompareTypedKeys(k.B, k.A, k.SizeB, k.Flags, k.SizeA), -k.Want) << k.What;
    }
  }
  EXPECT_EQ(i32(CompareNone(&a, &b, 4, 0, 4)), 0);
  // Short or missing keys read what they have.
  uint8_t two8[2] = {1, 0};
  EXPECT_EQ(CompareTypedKeys(two8, &a, 2, ftInteger, 4), -1);
  EXPECT_EQ(CompareTypedKeys(nullptr, &sa, 0, ftString, int32_t(sizeof(Str))), -1);
}

TEST(FldStream, RenameFieldAndComparator) {
  TTable t;
  t.Add("b", 1);
  t.Add("a", 2);
  EXPECT_TRUE(t.RenameField(0, Str("@FLD@Name")));
  EXPECT_EQ(t.FieldIndexByName(Str("@FLD@Name")), 0);
  EXPECT_EQ(t.GetString(0, 1), Str("a"));       // the cells stay
  EXPECT_FALSE(t.RenameField(0, Str("ix")));     // another field's name
  EXPECT_FALSE(t.RenameField(0, Str()));
  EXPECT_FALSE(t.RenameField(7, Str("x")));
  EXPECT_TRUE(t.RenameField(1, Str("IX")));      // its own name in other letters
  // A comparator set on the sort field orders the next sort.
  t.SetSortField(1);
  t.SetSorted(true);
  EXPECT_EQ(t.Names(), (std::vector<std::string>{"b", "a"}));
  EXPECT_TRUE(t.SetFieldComparator(1, [](const void* a, const void* b, int32_t, uint32_t,
                                         int32_t) -> int32_t {
    return *static_cast<const int32_t*>(b) - *static_cast<const int32_t*>(a);
  }));
  t.Sort();
  EXPECT_EQ(t.Names(), (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(t.SetFieldComparator(9, nullptr));
}

// Removing a list of rows at once leaves the same table as removing them one
// by one, in any order of the list, sorted or not, with rows moved around.
TEST(FldStream, DeleteRowListMatchesRowByRow) {
  std::mt19937 rng(11);
  for (int round = 0; round < 40; ++round) {
    const bool sorted = round % 3 == 0;
    TTable bulk, single;
    const int n = 1 + int(rng() % 300);
    for (TTable* t : {&bulk, &single}) {
      if (sorted) {
        t->SetSortField(1);
        t->SetSorted(true);
      }
    }
    for (int i = 0; i < n; ++i) {
      const int32_t ix = int32_t(rng() % 50);
      const std::string name = "n" + std::to_string(i);
      bulk.Add(name.c_str(), ix);
      single.Add(name.c_str(), ix);
    }
    if (!sorted)
      for (int m = 0; m < 20; ++m) {
        const int32_t a = int32_t(rng() % n), b = int32_t(rng() % n);
        bulk.MoveRow(a, b);
        single.MoveRow(a, b);
      }
    std::vector<int32_t> rows;
    const int k = int(rng() % (n + 1));
    for (int i = 0; i < k; ++i) rows.push_back(int32_t(rng() % (n + 2)) - 1); // some invalid
    std::set<int32_t> valid;
    for (int32_t r : rows)
      if (r >= 0 && r < n) valid.insert(r);
    for (auto it = valid.rbegin(); it != valid.rend(); ++it) ASSERT_TRUE(single.DeleteRow(*it));

    EXPECT_EQ(bulk.DeleteRowList(rows), int32_t(valid.size())) << round;
    ASSERT_EQ(bulk.Names(), single.Names()) << round;
    ASSERT_EQ(bulk.RecordCount(), single.RecordCount());
    for (int32_t r = 0; r < bulk.RowCount(); ++r)
      ASSERT_EQ(bulk.GetInteger(1, r), single.GetInteger(1, r));
    // Still a working table: a sorted one places new rows by its key.
    bulk.Add("new", 25);
    single.Add("new", 25);
    EXPECT_EQ(bulk.Names(), single.Names());
  }
}

// Each row is still asked; refused rows stay; texts of the removed records
// are released; listeners hear of the removal once.
TEST(FldStream, DeleteRowListAsksEachRowAndNotifiesOnce) {
  Str text("kept alive");
  text.Unique();
  const int32_t base = text.RefCount();
  TTable t;
  for (int i = 0; i < 6; ++i) t.SetString(0, t.Add("", i), text);
  EXPECT_EQ(text.RefCount(), base + 6);

  struct TVetoOdd {
    std::vector<int32_t> Asked;
    std::vector<TCall> Told;
    void Handle(TMMemStream* s, uint32_t Flags, int32_t Field, int32_t Row, intptr_t Extra) {
      if (Flags & scDeleteQuery) {
        Asked.push_back(Row);
        auto* t = static_cast<TMFldStream*>(s);
        if (t->GetInteger(1, Row) % 2) *reinterpret_cast<bool*>(Extra) = false;
        return;
      }
      Told.push_back({"", Flags, Field, Row, Extra});
    }
  } veto;
  t.AddListener(StreamMethod<&TVetoOdd::Handle>(&veto));

  EXPECT_EQ(t.DeleteRowList({5, 0, 3, 2, 2, 9, -1}), 2); // 0 and 2 go; 3 and 5 refused
  EXPECT_EQ(veto.Asked, (std::vector<int32_t>{0, 2, 3, 5}));
  ASSERT_EQ(veto.Told.size(), 1u);
  EXPECT_EQ(veto.Told[0], (TCall{"", scDeleted, -1, -1, 2}));
  std::vector<int32_t> ix;
  for (int32_t r = 0; r < t.RowCount(); ++r) ix.push_back(t.GetInteger(1, r));
  EXPECT_EQ(ix, (std::vector<int32_t>{1, 3, 4, 5}));
  EXPECT_EQ(text.RefCount(), base + 4);

  // One row: the same delivery a single deletion gives.
  veto.Told.clear();
  EXPECT_EQ(t.DeleteRowList({2}), 1);
  ASSERT_EQ(veto.Told.size(), 1u);
  EXPECT_EQ(veto.Told[0], (TCall{"", scDeleted, -1, 2, 1}));
  EXPECT_EQ(t.DeleteRowList({}), 0);

  // A handler that removes a row itself while asked: nothing more goes.
  struct TMeddler {
    bool Done = false;
    void Handle(TMMemStream* s, uint32_t Flags, int32_t, int32_t, intptr_t) {
      if (!(Flags & scDeleteQuery) || Done) return;
      Done = true;
      s->DeleteRow(2);
    }
  } meddler;
  t.ClearListeners();
  t.AddListener(StreamMethod<&TMeddler::Handle>(&meddler));
  EXPECT_EQ(t.DeleteRowList({0, 1}), 0);
  EXPECT_EQ(t.RowCount(), 2);
  t.ClearListeners();
  EXPECT_EQ(t.DeleteRowList({0, 1}), 2);
  EXPECT_EQ(text.RefCount(), base);

  // Line tables remove their lines one by one.
  TMLineStream lines;
  for (const char* s : {"a", "bb", "ccc", "dddd"}) lines.AddLineBytes(int32_t(std::strlen(s)), s);
  EXPECT_EQ(lines.DeleteRowList({3, 1, 1}), 2);
  ASSERT_EQ(lines.RowCount(), 2);
  EXPECT_EQ(lines.LineLength(lines.RecordOfRow(1)), 3);
}
