// The saved form of record, field and line tables: exact bytes, round
// trips of every cell type, and damaged input.
#include "tables/MemObj.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "tables/MemObj_testutil.h"

using namespace memobj_test;

namespace {

Bytes Entry(uint32_t type, uint32_t offset, uint32_t size, uint32_t nameLine) {
  return Cat({U32(type), U32(offset), U32(size), Zeros(24), U32(nameLine)});
}

// Fields Name (text) and Ix (integer), records (x, 1) and (empty, 2).
Bytes NameIxImage() {
  return Cat({U32(8), U32(2), U32(2), U32(1), U32(3), U32(2), // records
              U32(0), U32(1), U32(0),                         // order, not sorted
              U32(40), U32(2), Entry(2, 0, 4, 1), Entry(0, 4, 4, 4),
              // string table: "", Name, x, "", Ix
              U32(7), U32(5), Txt("NamexIx"), U32(0), U32(1), U32(2), U32(3), U32(4), U32(0),
              U32(0), U32(4), U32(5), U32(5), U32(0)});
}

void MakeNameIx(TMFldStream& t) {
  t.AddField(Str("Name"), ftString);
  t.AddField(Str("Ix"), ftInteger);
  int32_t r = t.AppendRecord(nullptr);
  t.SetString(0, r, Str("x"));
  t.SetInteger(1, r, 1);
  r = t.AppendRecord(nullptr);
  t.SetInteger(1, r, 2);
}

bool Load(TMMemStream& t, const Bytes& image, int32_t& pos) {
  TBuf b(image);
  return t.LoadFromBuffer(b.b, pos);
}

} // namespace

TEST(SavedTables, ByteExactForms) {
  TMFldStream t;
  MakeNameIx(t);
  EXPECT_EQ(Saved(t), NameIxImage());

  TMFldStream empty;
  Bytes e = Saved(empty);
  EXPECT_EQ(e.size(), 40u);
  EXPECT_EQ(e, Cat({U32(0), U32(0), U32(0), U32(40), U32(0), U32(1 - 1), U32(1), U32(0), U32(0),
                    U32(0)}));

  TMFixStream r;
  r.SetRecordSize(2);
  r.AddRecord("ab");
  r.AddRecord("cd");
  r.MoveRow(0, 1);
  EXPECT_EQ(Saved(r), Cat({U32(2), U32(2), Txt("abcd"), U32(1), U32(0), U32(0)}));

  TMLineStream l;
  for (const char* s : {"a", "", "bc"}) l.AddLineText(Str(s));
  EXPECT_EQ(Saved(l), Cat({U32(3), U32(3), Txt("abc"), U32(0), U32(1), U32(2), U32(0), U32(1),
                           U32(1), U32(0)}));

  // Equal texts are not shared; a buffer's bytes get a line even when empty;
  // run-time cells save 0.
  TMFldStream k;
  k.AddField(Str("A"), ftString);
  k.AddField(Str("B"), ftBuffer);
  k.AddField(Str("H"), ftRunTime);
  int32_t row = k.AppendRecord(nullptr);
  k.SetString(0, row, Str("q"));
  intptr_t handle = intptr_t(0x12345678);
  k.SetCell(2, row, &handle, ftRunTime);
  row = k.AppendRecord(nullptr);
  k.SetString(0, row, Str("q"));
  Bytes got = Saved(k);
  Bytes recs(got.begin() + 8, got.begin() + 8 + 2 * 40);
  // Lines: "", A, q, q, B, (empty), (empty), H.
  EXPECT_EQ(recs, Cat({U32(2), U32(5), Zeros(28), U32(0), // A: line 2; B: line 5; H: 0
                       U32(3), U32(6), Zeros(28), U32(0)}));
}

TEST(SavedTables, EveryFieldTypeRoundTrips) {
  struct TType {
    int32_t Type, Size;
  };
  const TType types[] = {{ftInteger, 0},    {ftBoolean, 0},  {ftString, 0}, {ftBytes, 5},
                         {ftSystemTime, 0}, {ftFileTime, 0}, {ftSingle, 0}, {ftDouble, 0},
                         {ftExtended, 0},   {ftInt64, 0},    {ftBuffer, 0}, {ftRunTime, 0},
                         {ftDword, 0},      {356, 7}};
  for (bool sorted : {false, true}) {
    TMFldStream t;
    t.SetFieldExtraSize(3);
    int32_t f = 0;
    for (const TType& ty : types) {
      uint8_t extra[3] = {uint8_t(f), 0xEE, uint8_t(ty.Type)};
      char name[16];
      std::snprintf(name, sizeof name, "F%d", int(f));
      ASSERT_EQ(t.AddField(Str(name), ty.Type, extra, ty.Size), f);
      ++f;
    }
    // Cells with distinct bytes per record; texts and buffers of distinct
    // lengths, one of them empty.
    for (int32_t rec = 0; rec < 4; ++rec) {
      int32_t row = t.AppendRecord(nullptr);
      for (int32_t i = 0; i < t.FieldCount(); ++i) {
        const TFixField* d = t.FieldDef(i);
        uint8_t* cell = t.CellAddress(i, row);
        if (d->Type == ftString) {
          t.SetString(i, row, Str(std::string(size_t(rec), char('a' + rec))));
        } else if (d->Type == ftBuffer) {
          std::string data(size_t(3 - rec), char('0' + rec));
          t.SetBufferCell(i, row, int32_t(data.size()), data.data());
          t.BufferCell(i, row)->GrowBy = 16;
        } else if (d->Type == ftRunTime) {
          intptr_t h = 1000 + rec;
          t.SetCell(i, row, &h, -1);
        } else {
          for (int32_t b = 0; b < d->Size; ++b) cell[b] = uint8_t(rec * 31 + i * 7 + b);
        }
      }
    }
    t.MoveRow(3, 0);
    if (sorted) {
      t.SetSortField(0);
      t.SetSorted(true); // by the integer cell
    }
    const std::vector<int32_t> order = Order(t);
    const Bytes image = Saved(t);

    TMFldStream u;
    int32_t pos = 0;
    ASSERT_TRUE(Load(u, image, pos)) << sorted;
    EXPECT_EQ(pos, int32_t(image.size()));
    EXPECT_EQ(Order(u), order);
    EXPECT_EQ(u.Sorted(), sorted);
    EXPECT_EQ(u.ExtraSize(), 3);
    ASSERT_EQ(u.FieldCount(), t.FieldCount());
    for (int32_t i = 0; i < t.FieldCount(); ++i) {
      const TFixField* a = t.FieldDef(i);
      const TFixField* b = u.FieldDef(i);
      EXPECT_EQ(b->Type, a->Type);
      EXPECT_EQ(b->Size, a->Size);
      EXPECT_EQ(b->Offset, a->Offset);
      EXPECT_EQ(b->Name, a->Name);
      EXPECT_EQ(std::memcmp(u.FieldExtra(i), t.FieldExtra(i), 3), 0);
      for (int32_t row = 0; row < t.RowCount(); ++row) {
        SCOPED_TRACE(testing::Message() << "field " << i << " row " << row);
        if (a->Type == ftString) {
          EXPECT_EQ(u.GetString(i, row), t.GetString(i, row));
        } else if (a->Type == ftBuffer) {
          const TMemBufInfo *x = t.BufferCell(i, row), *y = u.BufferCell(i, row);
          ASSERT_EQ(y->Size, x->Size);
          if (x->Size) {
            EXPECT_EQ(std::memcmp(y->Data, x->Data, size_t(x->Size)), 0);
          }
          EXPECT_EQ(y->GrowBy, 16);
          EXPECT_EQ(y->ItemSize, x->ItemSize);
          EXPECT_EQ(y->Flags, x->Flags);
          EXPECT_EQ(y->Count, x->Count);
        } else if (a->Type == ftRunTime) {
          intptr_t h = -1;
          u.GetCell(i, row, &h, -1);
          EXPECT_EQ(h, 0); // not kept
        } else {
          EXPECT_EQ(std::memcmp(u.CellAddress(i, row), t.CellAddress(i, row), size_t(a->Size)), 0);
        }
      }
    }
    // Saving what was loaded gives the same bytes.
    EXPECT_EQ(Saved(u), image);
    // Assignment and cloning go the same way.
    auto c = CloneFldStream(t, false);
    EXPECT_EQ(Saved(*c), image);
    auto s = CloneFldStreamSchema(t);
    EXPECT_EQ(s->FieldCount(), t.FieldCount());
    EXPECT_EQ(s->RecordCount(), 0);
    EXPECT_EQ(s->RecordSize(0), 0);
    EXPECT_EQ(s->AppendRecord(nullptr), 0);
    EXPECT_EQ(s->RecordSize(0), t.RecordSize(0));
  }
}

TEST(SavedTables, LoadAndSaveHandlers) {
  // The owner keeps a text per field in the string table and a comparison
  // routine it installs again after loading.
  TMFldStream t;
  t.SetFieldExtraSize(4);
  TFixField f;
  f.Name = Str("Key");
  f.Type = 268;
  f.Size = 4;
  f.CompareCells = CompareNone;
  t.AddFieldDef(&f, nullptr);
  EXPECT_EQ(t.FieldDef(0)->CompareCells, CompareNone);
  t.OnSaveField = [](const TFixField& d, void* extra, TMLineStream& strings) {
    int32_t line = strings.AddLineText(d.Name + "-note");
    uint32_t v = uint32_t(line);
    std::memcpy(extra, &v, 4);
  };
  const Bytes image = Saved(t);

  TMFldStream plain;
  int32_t pos = 0;
  ASSERT_TRUE(Load(plain, image, pos));
  EXPECT_EQ(plain.FieldDef(0)->CompareCells, nullptr); // no routine survives a save

  TMFldStream u;
  std::string note;
  u.OnLoadField = [&](TFixField& d, void* extra, const TMLineStream& strings) {
    uint32_t line;
    std::memcpy(&line, extra, 4);
    note.assign(reinterpret_cast<const char*>(strings.LineText(int32_t(line))),
                size_t(strings.LineLength(int32_t(line))));
    d.CompareCells = CompareNone;
    d.Size = 999; // the layout is not the handler's
  };
  pos = 0;
  ASSERT_TRUE(Load(u, image, pos));
  EXPECT_EQ(note, "Key-note");
  EXPECT_EQ(u.FieldDef(0)->CompareCells, CompareNone);
  EXPECT_EQ(u.FieldDef(0)->Size, 4);
}

TEST(SavedTables, TablesOneAfterAnother) {
  TMLineStream l;
  l.AddLineText(Str("line"));
  TMFldStream f;
  MakeNameIx(f);
  TMFixStream r;
  r.SetRecordSize(3);
  r.AddRecord("xyz");
  TBuf all;
  SaveTableToBuffer(l, all.b);
  SaveTableToBuffer(f, all.b);
  SaveTableToBuffer(r, all.b);

  TMLineStream l2;
  TMFldStream f2;
  TMFixStream r2;
  int32_t pos = 0;
  std::vector<TCall> log;
  TRecorder rec{&log, "r"};
  f2.AddListener(rec.Method());
  EXPECT_EQ(l2.LoadFromBufferCount(all.b, pos), 24);
  int32_t n = f2.LoadFromBufferCount(all.b, pos);
  EXPECT_EQ(n, int32_t(NameIxImage().size()));
  EXPECT_EQ(log.size(), 1u); // one merged call for the whole load
  EXPECT_TRUE(r2.LoadFromBuffer(all.b, pos));
  EXPECT_EQ(pos, all.b.Size);
  EXPECT_EQ(Saved(l2), Saved(l));
  EXPECT_EQ(Saved(f2), Saved(f));
  EXPECT_EQ(Saved(r2), Saved(r));
  EXPECT_EQ(r2.RecordSize(0), 3);
  // Nothing is left to read.
  EXPECT_EQ(r2.LoadFromBufferCount(all.b, pos), -1);
  EXPECT_EQ(pos, all.b.Size);
}

// Damaged saved tables fail cleanly: false, an empty table, the position
// unchanged.
TEST(SavedTables, DamagedInputIsRefused) {
  const Bytes good = NameIxImage();
  // Byte offsets in the image.
  const size_t kN = 4, kRec1Text = 16, kOrder = 24, kE = 36, kF = 40, kEntry0 = 44, kEntry1 = 84,
               kT = 124, kL = 128, kText = 132, kLineOrder = 139, kStarts = 159;
  struct TCase {
    const char* What;
    size_t At;
    uint32_t Value;
  };
  const TCase cases[] = {
      {"record count beyond the bytes", kN, 0x7FFFFFFF},
      {"record count above 2^31", kN, 0x80000000},
      {"record size beyond the bytes", 0, 0x10000},
      {"record size not the schema's", 0, 4},
      {"order entry repeated", kOrder + 4, 0},
      {"order entry out of range", kOrder + 4, 2},
      {"text cell line beyond the table", 8, 5},
      {"text cell line huge", kRec1Text, 0xFFFFFFFF},
      {"name line beyond the table", kEntry1 + 36, 9},
      {"entry size below 40", kE, 39},
      {"field count beyond the bytes", kF, 1000},
      {"cell offset off its place", kEntry1 + 4, 5},
      {"integer cell of 8 bytes", kEntry1 + 8, 8},
      {"text cell of 8 bytes", kEntry0 + 8, 8},
      {"text size beyond the bytes", kT, 100},
      {"line count beyond the bytes", kL, 6},
      {"line order not a permutation", kLineOrder + 8, 1},
      {"line starts not ascending", kStarts + 12, 3},
      {"first line not at 0", kStarts, 1},
      {"line start past the text", kStarts + 16, 8},
  };
  static_assert(kText == 132);
  for (const TCase& c : cases) {
    Bytes bad = good;
    std::memcpy(bad.data() + c.At, U32(c.Value).data(), 4);
    TMFldStream t;
    t.AddField(Str("Old"), ftString);
    t.SetString(0, t.AppendRecord(nullptr), Str("old"));
    int32_t pos = 0;
    EXPECT_FALSE(Load(t, bad, pos)) << c.What;
    EXPECT_EQ(pos, 0) << c.What;
    EXPECT_EQ(t.RecordCount(), 0) << c.What;
    EXPECT_EQ(t.FieldCount(), 0) << c.What;
  }
  // Every truncation of a good image fails, of each table kind.
  TMLineStream lines;
  for (const char* s : {"ab", "", "c"}) lines.AddLineText(Str(s));
  TMFixStream recs;
  recs.SetRecordSize(4);
  recs.AddRecords(3, "abcd");
  struct TKind {
    std::function<std::unique_ptr<TMMemStream>()> Make;
    Bytes Image;
  };
  const TKind kinds[] = {
      {[] { return std::make_unique<TMFldStream>(); }, good},
      {[] { return std::make_unique<TMLineStream>(); }, Saved(lines)},
      {[] { return std::make_unique<TMFixStream>(); }, Saved(recs)},
  };
  for (const TKind& k : kinds) {
    for (size_t n = 0; n < k.Image.size(); ++n) {
      auto t = k.Make();
      int32_t pos = 0;
      EXPECT_FALSE(Load(*t, Bytes(k.Image.begin(), k.Image.begin() + std::ptrdiff_t(n)), pos)) << n;
      EXPECT_EQ(t->RecordCount(), 0);
    }
    auto t = k.Make();
    int32_t pos = 0;
    EXPECT_TRUE(Load(*t, k.Image, pos));
    // Positions outside the bytes read nothing.
    pos = -1;
    EXPECT_FALSE(Load(*t, k.Image, pos));
    pos = int32_t(k.Image.size()) + 1;
    EXPECT_FALSE(Load(*t, k.Image, pos));
  }
  // Record tables: a size product beyond 2^31 and text in a table without
  // lines.
  TMFixStream r;
  int32_t pos = 0;
  EXPECT_FALSE(Load(r, Cat({U32(0x10000), U32(0x10000), Zeros(64)}), pos));
  TMLineStream l;
  EXPECT_FALSE(Load(l, Cat({U32(2), U32(0), Txt("ab"), U32(0)}), pos));
  EXPECT_TRUE(Load(l, Cat({U32(0), U32(0), U32(1)}), pos));
  EXPECT_TRUE(l.Sorted());
}

// Another writer may let several texts name one line, also a field's name
// line: every such text reads that line, and all share one string, so a
// table naming one long line many times loads in the memory of one line.
TEST(SavedTables, TextsSharingALineReadIt) {
  const size_t kRec0Text = 8, kRec1Text = 16;
  Bytes image = NameIxImage();
  std::memcpy(image.data() + kRec0Text, U32(1).data(), 4); // the name line "Name"
  std::memcpy(image.data() + kRec1Text, U32(2).data(), 4); // x's line, a second time
  TMFldStream t;
  int32_t pos = 0;
  ASSERT_TRUE(Load(t, image, pos));
  EXPECT_EQ(t.FieldName(0), Str("Name"));
  EXPECT_EQ(t.GetString(0, 0), Str("Name"));
  EXPECT_EQ(t.GetString(0, 1), Str("x"));
  // A change of one cell leaves the other alone.
  t.SetString(0, 0, Str("changed"));
  EXPECT_EQ(t.FieldName(0), Str("Name"));
  // Saved again, each text has its own line, as this writer makes them.
  TMFldStream like;
  MakeNameIx(like);
  like.SetString(0, 0, Str("changed"));
  like.SetString(0, 1, Str("x"));
  EXPECT_EQ(Saved(t), Saved(like));

  // 100,000 cells naming one line of a megabyte.
  const int32_t n = 100000, len = 1 << 20;
  Bytes order;
  for (int32_t i = 0; i < n; ++i) {
    Bytes v = U32(uint32_t(i));
    order.insert(order.end(), v.begin(), v.end());
  }
  Bytes cells;
  for (int32_t i = 0; i < n; ++i) cells.insert(cells.end(), {2, 0, 0, 0});
  Bytes big =
      Cat({U32(4), U32(uint32_t(n)), cells, order, U32(0), U32(40), U32(1), Entry(2, 0, 4, 1),
           // string table: "", T, the long line
           U32(uint32_t(1 + len)), U32(3), Txt("T"), Bytes(size_t(len), 'L'), U32(0), U32(1),
           U32(2), U32(0), U32(0), U32(1), U32(0)});
  TMFldStream b;
  pos = 0;
  ASSERT_TRUE(Load(b, big, pos));
  EXPECT_EQ(b.RowCount(), n);
  EXPECT_EQ(b.GetString(0, n - 1).Length(), len);
  EXPECT_EQ(b.GetString(0, 0).Ptr(), b.GetString(0, n - 1).Ptr());
}

TEST(SavedTables, BufferCellsFromOutside) {
  // A buffer cell of a step no buffer uses is loaded with step 0 into a
  // block of exactly its bytes; its item size must divide them; line 0
  // gives an empty buffer.
  TMFldStream t;
  t.AddField(Str("B"), ftBuffer);
  t.SetBufferCell(0, t.AppendRecord(nullptr), 4, "wxyz");
  Bytes image = Saved(t);
  const size_t kCell = 8, kGrow = kCell + 12, kItem = kCell + 20, kFlags = kCell + 24;
  {
    Bytes big = image;
    std::memcpy(big.data() + kGrow, U32(0x40000000).data(), 4);
    std::memcpy(big.data() + kFlags, U32(bufFixed | 0x100).data(), 4);
    TMFldStream u;
    int32_t pos = 0;
    ASSERT_TRUE(Load(u, big, pos));
    TMemBufInfo* b = u.BufferCell(0, 0);
    EXPECT_EQ(b->Size, 4);
    EXPECT_EQ(b->Capacity, 4);
    EXPECT_EQ(b->Flags, 0x100u);
    EXPECT_EQ(std::memcmp(b->Data, "wxyz", 4), 0);
    EXPECT_EQ(b->GrowBy, 0);
    TBuf grown(Txt("0123456789"));
    u.SetCell(0, 0, &grown.b, ftBuffer);
    EXPECT_EQ(u.BufferCell(0, 0)->Capacity, 10);
    // Saved again without the step and the fixed bit.
    TMFldStream back;
    pos = 0;
    ASSERT_TRUE(Load(back, big, pos));
    std::memcpy(big.data() + kGrow, U32(0).data(), 4);
    std::memcpy(big.data() + kFlags, U32(0x100).data(), 4);
    EXPECT_EQ(Saved(back), big);
  }
  {
    Bytes odd = image;
    std::memcpy(odd.data() + kItem, U32(3).data(), 4);
    TMFldStream u;
    int32_t pos = 0;
    EXPECT_FALSE(Load(u, odd, pos));
    std::memcpy(odd.data() + kItem, U32(2).data(), 4);
    EXPECT_TRUE(Load(u, odd, pos));
    EXPECT_EQ(u.BufferCell(0, 0)->Count, 2);
  }
  {
    // Buffers own their bytes: two naming one line would copy more than the
    // string table holds.
    TMFldStream two;
    two.AddField(Str("B"), ftBuffer);
    two.SetBufferCell(0, two.AppendRecord(nullptr), 4, "wxyz");
    two.SetBufferCell(0, two.AppendRecord(nullptr), 1, "a");
    Bytes both = Saved(two);
    const size_t kCell1 = 8 + 32;
    TMFldStream u;
    int32_t pos = 0;
    ASSERT_TRUE(Load(u, both, pos));
    std::memcpy(both.data() + kCell1, U32(2).data(), 4); // the first cell's line
    pos = 0;
    EXPECT_FALSE(Load(u, both, pos));
  }
  {
    Bytes zero = image;
    std::memcpy(zero.data() + kCell, U32(0).data(), 4);
    std::memcpy(zero.data() + kCell + 4, U32(999).data(), 4); // a size with no bytes behind it
    TMFldStream u;
    int32_t pos = 0;
    ASSERT_TRUE(Load(u, zero, pos));
    TMemBufInfo* b = u.BufferCell(0, 0);
    EXPECT_EQ(b->Data, nullptr);
    EXPECT_EQ(b->Size, 0);
    EXPECT_EQ(b->Count, 0);
  }
}
