// Bit-field streams.
#include "tables/BitStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

const TBitWidthEntry* Order(bool msb) {
  return msb ? MsbFirstWidthTable : nullptr;
}

std::vector<uint32_t> ReadAll(std::vector<uint8_t>& bytes, int32_t width, bool msb, int32_t n) {
  TBitStream s;
  InitBitStream(s, bytes.data(), int32_t(bytes.size()), 0, width, Order(msb));
  std::vector<uint32_t> v;
  for (int32_t i = 0; i < n; ++i, NextItem(s)) v.push_back(ReadBitItem(s));
  return v;
}

// Values that use every bit of the width somewhere.
std::vector<uint32_t> Values(int32_t width, int32_t n) {
  std::vector<uint32_t> v;
  uint32_t x = 0x9E3779B9u ^ uint32_t(width);
  for (int32_t i = 0; i < n; ++i) {
    x = x * 1664525u + 1013904223u;
    v.push_back((i == 0 ? 0xFFFFFFFFu : x >> 3) & ((1u << width) - 1));
  }
  return v;
}

} // namespace

TEST(BitStream, FixedBytesInBothOrders) {
  std::vector<uint32_t> values = {1, 2, 3, 31, 0, 17};
  struct {
    bool msb;
    std::vector<uint8_t> bytes; // worked out by hand
  } orders[] = {{false, {0x41, 0x8C, 0x0F, 0x22}}, {true, {0x08, 0x87, 0xF0, 0x44}}};
  for (auto& o : orders) {
    std::vector<uint8_t> area(4, 0);
    TBitStream s;
    InitBitStream(s, area.data(), 0, 6, 5, Order(o.msb));
    EXPECT_EQ(s.BytesLeft, 4); // 30 bits
    for (uint32_t v : values) {
      WriteBitItem(s, v);
      NextItem(s);
    }
    EXPECT_EQ(area, o.bytes) << (o.msb ? "msb" : "lsb");
    EXPECT_EQ(ReadAll(o.bytes, 5, o.msb, 6), values);
  }
  std::vector<uint8_t> b = {0xAB, 0xCD, 0xEF};
  EXPECT_EQ(ReadAll(b, 12, false, 2), (std::vector<uint32_t>{0xDAB, 0xEFC}));
  EXPECT_EQ(ReadAll(b, 12, true, 2), (std::vector<uint32_t>{0xABC, 0xDEF}));
  std::vector<uint8_t> one = {0x80}, nib = {0x12};
  EXPECT_EQ(ReadAll(one, 1, true, 2), (std::vector<uint32_t>{1, 0}));
  EXPECT_EQ(ReadAll(one, 1, false, 8), (std::vector<uint32_t>{0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(ReadAll(nib, 4, true, 2), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(ReadAll(nib, 4, false, 2), (std::vector<uint32_t>{2, 1}));
}

TEST(BitStream, EveryWidthRoundTripsInBothOrders) {
  constexpr int32_t N = 37;
  for (bool msb : {false, true})
    for (int32_t w = 1; w <= 25; ++w) {
      std::vector<uint32_t> values = Values(w, N);
      size_t bytes = size_t((N * w + 7) / 8);
      // Guard bytes around the area show that nothing is written outside it.
      std::vector<uint8_t> area(bytes + 2, 0xA5);
      std::memset(area.data() + 1, 0, bytes);
      TBitStream s;
      InitBitStream(s, area.data() + 1, 0, N, w, Order(msb));
      EXPECT_EQ(s.ItemsLeft, N);
      for (uint32_t v : values) {
        WriteBitItem(s, v | ~((1u << w) - 1)); // bits beyond the width are not written
        NextItem(s);
      }
      EXPECT_EQ(s.ItemsDone, N);
      EXPECT_EQ(s.ItemsLeft, 0);
      EXPECT_EQ(area.front(), 0xA5);
      EXPECT_EQ(area.back(), 0xA5);
      std::vector<uint8_t> inner(area.begin() + 1, area.end() - 1);
      EXPECT_EQ(ReadAll(inner, w, msb, N), values) << "width " << w << (msb ? " msb" : " lsb");

      // Appending to a buffer gives the same bytes.
      TMemBufInfo buf;
      InitByteBufGrow(buf, 16);
      TBitStream b;
      InitBitStream(b, nullptr, 0, 0, w, Order(msb));
      SetBitStreamBuffer(b, &buf);
      for (uint32_t v : values) {
        WriteBitItem(b, v);
        NextItem(b);
      }
      ASSERT_EQ(size_t(buf.Size), bytes) << "width " << w;
      EXPECT_EQ(std::memcmp(buf.Data, inner.data(), bytes), 0) << "width " << w;
      ClearBuf(buf);
    }
}

TEST(BitStream, CountsWritesAndMoves) {
  TBitStream s;
  uint8_t ten[10] = {};
  InitBitStream(s, ten, 10, 0, 3, nullptr);
  EXPECT_EQ(s.ItemsLeft, 26);
  EXPECT_EQ(s.BytesLeft, 10);
  InitBitStream(s, ten, 0, 7, 3, nullptr);
  EXPECT_EQ(s.BytesLeft, 3);
  EXPECT_EQ(s.Mask, 7u);

  // Writing 5 at bit offset 6 changes bits 6-7 and the next byte's bit 0 only.
  uint8_t two[2] = {0xFF, 0x00};
  InitBitStream(s, two, 2, 0, 3, nullptr);
  SkipBits(s, 2);
  EXPECT_EQ(s.BitOffset, 6);
  EXPECT_EQ(s.BytesDone, 0);
  WriteBitItem(s, 5);
  EXPECT_EQ(two[0], 0x7F);
  EXPECT_EQ(two[1], 0x01);
  EXPECT_EQ(ReadBitItem(s), 5u); // the cursor did not move

  SkipBits(s, 3); // bit 15
  EXPECT_EQ(s.BytesDone, 1);
  EXPECT_EQ(s.BytesLeft, 1);
  EXPECT_EQ(s.BitOffset, 7);
  SkipBits(s, -5); // back to the start
  EXPECT_EQ(s.BitOffset, 0);
  EXPECT_EQ(s.BytesDone, 0);
  EXPECT_EQ(s.ItemsDone, 0);
  EXPECT_EQ(s.ItemsLeft, 5);

  TBitStream c;
  CopyBitStream(s, c);
  NextItem(c);
  EXPECT_EQ(s.ItemsDone, 0);
  EXPECT_EQ(c.ItemsDone, 1);

  EXPECT_THROW(InitBitStream(s, ten, 10, 0, 26, nullptr), EmmError);
  EXPECT_THROW(InitBitStream(s, ten, 10, 0, 0, nullptr), EmmError);
  EXPECT_THROW(SetBitWidth(s, 32), EmmError);
  SetBitWidth(s, 25);
  uintptr_t at = s.Cursor;
  EXPECT_THROW(SkipBits(s, INT32_MAX), EIntOverflow); // 6.7e9 bytes: never wraps
  EXPECT_EQ(s.Cursor, at);
  EXPECT_EQ(s.ItemsDone, 0);
}

TEST(BitStream, ElementsOutsideTheAreaAreNeitherReadNorWritten) {
  uint8_t area[4] = {0xFF, 0xFF, 0xFF, 0xEE};
  TBitStream s;
  InitBitStream(s, area, 3, 0, 7, nullptr); // 24 bits: 3 whole elements
  SkipBits(s, 3);                           // bits 21..27 run past byte 2
  EXPECT_EQ(ReadBitItem(s), 0u);
  WriteBitItem(s, 0);
  EXPECT_EQ(area[2], 0xFF);
  EXPECT_EQ(area[3], 0xEE);
  SkipBits(s, -4); // before the start
  EXPECT_EQ(ReadBitItem(s), 0u);
  WriteBitItem(s, 0);
  SkipBits(s, 1);
  EXPECT_EQ(ReadBitItem(s), 0x7Fu);

  // Buffer mode reads stop at the buffer's size.
  TMemBufInfo buf;
  InitByteBuf(buf);
  TBitStream b;
  InitBitStream(b, nullptr, 0, 0, 9, nullptr);
  SetBitStreamBuffer(b, &buf);
  EXPECT_EQ(ReadBitItem(b), 0u);
  WriteBitItem(b, 0x1FF);
  EXPECT_EQ(buf.Size, 2);
  EXPECT_EQ(ReadBitItem(b), 0x1FFu);
  NextItem(b);
  EXPECT_EQ(ReadBitItem(b), 0u);
  ClearBuf(buf);
}

TEST(BitStream, BufferModeWithGrowingCodeWidths) {
  // Codes of 9 bits, then 10 bits, as a variable-width coder writes them.
  TMemBufInfo buf;
  InitByteBufGrow(buf, 64);
  TBitStream s;
  InitBitStream(s, nullptr, 0, 0, 9, nullptr);
  SetBitStreamBuffer(s, &buf);
  std::vector<uint32_t> codes = {0x100, 0x41, 0x1FF, 0x3FF, 0x200, 0x3};
  for (size_t i = 0; i < codes.size(); ++i) {
    if (i == 3) SetBitWidth(s, 10);
    WriteBitItem(s, codes[i]);
    NextItem(s);
  }
  EXPECT_EQ(buf.Size, (3 * 9 + 3 * 10 + 7) / 8);
  // Back to an address over the written bytes: read them again.
  SetBitStreamBuffer(s, nullptr);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(s.Cursor), buf.Data + 7);
  TBitStream r;
  InitBitStream(r, buf.Data, buf.Size, 0, 9, nullptr);
  std::vector<uint32_t> got;
  for (size_t i = 0; i < codes.size(); ++i, NextItem(r)) {
    if (i == 3) SetBitWidth(r, 10);
    got.push_back(ReadBitItem(r));
  }
  EXPECT_EQ(got, codes);
  // Writing in the middle of a buffer leaves its size alone.
  InitBitStream(s, buf.Data, 0, 0, 4, nullptr);
  SetBitStreamBuffer(s, &buf);
  EXPECT_EQ(s.Cursor, 0u);
  WriteBitItem(s, 0xA);
  EXPECT_EQ(buf.Size, 8);
  EXPECT_EQ(buf.Data[0] & 0x0F, 0xA);
  ClearBuf(buf);
}

namespace {

// A width routine of a table: reads every 8-bit element inverted.
uint32_t ReadInverted(const TBitStream& s, const uint8_t* a, int32_t o) {
  return ~BitReadLsbFirst(s, a, o) & s.Mask;
}
void AdvanceTwice(TBitStream& s, int32_t n) {
  BitAdvance(s, 2 * n);
}

constexpr TBitWidthEntry Custom[] = {BitReadEntry(8, ReadInverted),
                                     BitAdvanceEntry(8, AdvanceTwice), TBitWidthEntry{}};

} // namespace

TEST(BitStream, WidthTableRoutinesApplyToTheirWidthOnly) {
  uint8_t bytes[4] = {0x0F, 0x11, 0xF0, 0x22};
  TBitStream s;
  InitBitStream(s, bytes, 4, 0, 8, Custom);
  EXPECT_EQ(ReadBitItem(s), 0xF0u);
  NextItem(s); // the table's advance: two elements
  EXPECT_EQ(ReadBitItem(s), 0x0Fu);
  EXPECT_EQ(s.BytesDone, 2);
  SetBitWidth(s, 4); // no entry for 4: the defaults
  EXPECT_EQ(ReadBitItem(s), 0x0u);
  NextItem(s);
  EXPECT_EQ(ReadBitItem(s), 0xFu);
  EXPECT_EQ(s.BytesDone, 2);
}
