// Growable item buffers and the guarded entry list.
#include "text/Memory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Text(const TMemBufInfo& b) {
  // The explicit length keeps zero bytes in the string, which the gap tests compare against.
  return b.Size ? std::string(reinterpret_cast<const char*>(b.Data), size_t(b.Size)) : "";
}

std::vector<int32_t> Ints(const TMemBufInfo& b) {
  std::vector<int32_t> v(size_t(b.Count));
  // Copies Size bytes into Count ints, so it is meant for buffers with 4-byte items only.
  if (b.Count) std::memcpy(v.data(), b.Data, size_t(b.Size));
  return v;
}

// An int buffer holding 0..n-1.
TMemBufInfo IntBuf(int32_t n, int32_t growItems = 100) {
  TMemBufInfo b;
  // The default step of 100 items is 400 bytes. The buffer is returned by value with its block, so
  // the caller has to release it with ClearBuf.
  InitItemBuf(b, growItems, 4, 0);
  for (int32_t i = 0; i < n; ++i) AppendBufInt(b, i);
  return b;
}

// Checks the rules that hold between calls: Count follows from Size, a buffer that isn't fixed has
// its size rounded up to the step as capacity, and Data is null exactly when the capacity is 0. A
// fixed buffer skips the rounding rule, as its capacity is that of the caller's area.
void ExpectInvariants(const TMemBufInfo& b) {
  EXPECT_EQ(b.Count, b.ItemSize ? b.Size / b.ItemSize : b.Count);
  if (!(b.Flags & bufFixed)) {
    EXPECT_EQ(b.Capacity, RoundUpTo(b.Size, b.GrowBy));
  }
  EXPECT_EQ(b.Data == nullptr, b.Capacity == 0);
}

} // namespace

TEST(MemBuf, CapacityFollowsSizeUpAndDown) {
  TMemBufInfo b = IntBuf(3);
  EXPECT_EQ(b.Capacity, 400);
  struct {
    // With a step of 400 bytes, 101 items need 404 and get 800, 250 need 1000 and get 1200, and 99
    // need 396 and fall back to 400. Each row starts from the state the previous one left, so
    // growth and shrinking are both covered.
    int32_t count, capacity;
  } steps[] = {{100, 400}, {101, 800}, {250, 1200}, {99, 400}, {1, 400}, {0, 0}};
  for (auto& s : steps) {
    SetBufSize(b, s.count * 4);
    EXPECT_EQ(b.Count, s.count);
    EXPECT_EQ(b.Capacity, s.capacity) << s.count;
    ExpectInvariants(b);
  }
  EXPECT_EQ(b.Data, nullptr); // empty: the block is freed

  // A GrowBy of 0 acts as a step of one byte, so 7 bytes get a capacity of exactly 7.
  TMemBufInfo e; // exact allocation
  InitByteBuf(e);
  SetBufSize(e, 7);
  EXPECT_EQ(e.Capacity, 7);
  EXPECT_EQ(e.Flags, uint32_t(bufLibrary));
  ClearBuf(e);
  EXPECT_EQ(e.Capacity, 0);
}

TEST(MemBuf, DeletingAllItemsFreesTheBlock) {
  TMemBufInfo b = IntBuf(3);
  EXPECT_TRUE(DeleteBufItems(b, 0, 3));
  EXPECT_EQ(b.Count, 0);
  EXPECT_EQ(b.Data, nullptr);
  EXPECT_EQ(b.Capacity, 0);
}

TEST(MemBuf, SizeZeroFreesEvenWhenTheStepOutgrewTheCapacity) {
  TMemBufInfo b;
  InitByteBuf(b);
  SetBufSize(b, 4);
  ASSERT_NE(b.Data, nullptr);
  b.GrowBy = 1024; // a caller changing the step after the block exists
  // Capacity 4 minus step 1024 is negative, so size 0 would pass as lying in the last step. Only
  // the separate test for a size above 0 in SetBufSize gets the block freed.
  SetBufSize(b, 0);
  EXPECT_EQ(b.Data, nullptr);
  EXPECT_EQ(b.Capacity, 0);
}

TEST(MemBuf, SizeErrorsLeaveTheBufferAsItWas) {
  TMemBufInfo b = IntBuf(3);
  // 6 bytes aren't a whole number of 4-byte items.
  EXPECT_THROW(SetBufSize(b, 6), EmmError);
  try {
    SetBufSize(b, 6);
  } catch (const EmmError& e) {
    EXPECT_STREQ(e.what(), "Bad size!");
  }
  SetBufSize(b, -4); // negative counts as 0: always fine
  EXPECT_EQ(b.Count, 0);

  // A fixed buffer over a caller's area never reallocates.
  int32_t area[4] = {7, 8, 0, 0};
  TMemBufInfo f;
  // Flags is 0 here; passing an area alone makes the buffer fixed. Two of the four ints count as
  // used, so 8 of the 16 bytes remain for the next two appends.
  InitBufInfo(0, 4, 2, 0, sizeof area, area, f);
  EXPECT_EQ(f.Flags, uint32_t(bufFixed));
  EXPECT_EQ(f.Size, 8);
  AppendBufInt(f, 9);
  AppendBufInt(f, 10);
  EXPECT_EQ(Ints(f), (std::vector<int32_t>{7, 8, 9, 10}));
  try {
    // The fifth int needs 16 + 4 = 20 bytes, the figure expected in the message.
    AppendBufInt(f, 11);
    ADD_FAILURE();
  } catch (const EmmOutOfSpace& e) {
    EXPECT_STREQ(e.what(), "Not enough space (Req:20; All:16).");
  }
  EXPECT_EQ(f.Count, 4);
  EXPECT_EQ(f.Data, reinterpret_cast<uint8_t*>(area));
  ExpectInvariants(f);
  // Taking over more items than the area holds is refused at once.
  TMemBufInfo g;
  // Five items of 4 bytes need 20 bytes and the area has 16.
  EXPECT_THROW(InitBufInfo(bufFixed, 4, 5, 0, sizeof area, area, g), EmmOutOfSpace);
  // A fixed buffer without an area has no room.
  InitBufInfo(bufFixed, 4, 0, 0, 64, nullptr, g);
  // The 64 passed as capacity is ignored because there is no area to go with it.
  EXPECT_EQ(g.Capacity, 0);
  EXPECT_THROW(AppendBufInt(g, 1), EmmOutOfSpace);

  EXPECT_THROW(InitItemBuf(g, 4, 4, bufFixed), EmmError);
}

TEST(MemBuf, SizesBeyond32BitsRaiseInsteadOfWrapping) {
  TMemBufInfo b;
  InitItemBuf(b, 1, 4, 0);
  // INT32_MAX / 2 items of 4 bytes come to 4294967292, past the 32-bit range. The error comes
  // before any allocation, so there is no block to clear.
  EXPECT_THROW(InsertBufItemsZeroed(b, 0, INT32_MAX / 2), EmmOutOfSpace);
  EXPECT_THROW(InitItemBuf(b, INT32_MAX, 8, 0), EmmOutOfSpace);
  TMemBufInfo c = IntBuf(2);
  // Two different limits are hit. Here the new item size 4 + INT32_MAX itself overflows. In the
  // next call the item size 1073741827 still fits, but two such items need 2147483654 bytes, which
  // is more than INT32_MAX.
  EXPECT_THROW(ResizeBufItems(c, 0, INT32_MAX), EIntOverflow);
  EXPECT_THROW(ResizeBufItems(c, 0, INT32_MAX / 2), EmmOutOfSpace);
  // ItemSize and content are unchanged, because ResizeBufItems tests a probe copy before it alters
  // the buffer.
  EXPECT_EQ(c.ItemSize, 4);
  EXPECT_EQ(Ints(c), (std::vector<int32_t>{0, 1}));
  ClearBuf(c);
}

TEST(MemBuf, ItemInsertAndDeleteAtEndsAndMiddle) {
  struct Case {
    const char* what;
    int32_t index; // insert (value 99) or delete position
    bool insert;
    int32_t wantIndex; // index used, or 1/0 for delete success
    // The cases show that a negative index means different things: an insertion appends, while a
    // deletion takes the last item. An index past the end appends on insertion but is refused on
    // deletion.
    std::vector<int32_t> want;
  } cases[] = {
      {"insert front", 0, true, 0, {99, 0, 1, 2}},
      {"insert middle", 1, true, 1, {0, 99, 1, 2}},
      {"insert before last", 2, true, 2, {0, 1, 99, 2}},
      {"insert past end appends", 99, true, 3, {0, 1, 2, 99}},
      {"insert at count appends", 3, true, 3, {0, 1, 2, 99}},
      {"insert negative appends", -7, true, 3, {0, 1, 2, 99}},
      {"delete front", 0, false, 1, {1, 2}},
      {"delete middle", 1, false, 1, {0, 2}},
      {"delete -1 is the last", -1, false, 1, {0, 1}},
      {"delete past end", 3, false, 0, {0, 1, 2}},
  };
  for (auto& c : cases) {
    // Each case gets a fresh buffer of 0, 1, 2, so the rows don't depend on one another.
    TMemBufInfo b = IntBuf(3);
    if (c.insert)
      EXPECT_EQ(InsertBufInt(b, c.index, 99), c.wantIndex) << c.what;
    else
      EXPECT_EQ(DeleteBufItem(b, c.index), c.wantIndex == 1) << c.what;
    EXPECT_EQ(Ints(b), c.want) << c.what;
    ExpectInvariants(b);
    ClearBuf(b);
  }
}

TEST(MemBuf, RangesOfItems) {
  TMemBufInfo b = IntBuf(5);
  struct {
    // {-1, 2} picks the last two of five and so starts at 3. {3, 3} would end at 6 and {5, 1}
    // starts behind the last item; both give -1.
    int32_t index, count, want;
  } ranges[] = {{0, 5, 0}, {1, 3, 1}, {-1, 2, 3}, {3, 3, -1}, {0, 0, -1}, {0, 6, -1}, {5, 1, -1}};
  for (auto& r : ranges) EXPECT_EQ(CheckBufRange(b, r.index, r.count), r.want);
  EXPECT_FALSE(DeleteBufItems(b, 3, 5)); // leaves the items alone
  EXPECT_EQ(b.Count, 5);
  EXPECT_TRUE(DeleteBufItems(b, -1, 2));
  EXPECT_EQ(Ints(b), (std::vector<int32_t>{0, 1, 2}));

  int32_t seven = 7;
  // Starting from 0, 1, 2, this gives 0, 7, 7, 1, 2. The append then lands at index 5, and the
  // zeroed item at the front shifts everything up by one.
  EXPECT_EQ(InsertBufItemsFilled(b, 1, 2, &seven), 1);
  EXPECT_EQ(AppendBufItemsFilled(b, 1, &seven), 5);
  EXPECT_EQ(InsertBufItemsZeroed(b, 0, 1), 0);
  EXPECT_EQ(InsertBufItemsZeroed(b, 0, 0), -1);
  EXPECT_EQ(Ints(b), (std::vector<int32_t>{0, 0, 7, 7, 1, 2, 7}));
  ExpectInvariants(b);
  ClearBuf(b);
}

TEST(MemBuf, MoveExchangeGetSet) {
  struct {
    int32_t from, to;
    const char* want;
    bool ok;
  } moves[] = {{0, 2, "bca", true},
               {2, 0, "cab", true},
               {1, 1, "abc", true},
               {0, 3, "abc", false},
               {-1, 0, "abc", false}};
  for (auto& m : moves) {
    TMemBufInfo b;
    InitItemBuf(b, 4, 1, 0);
    InsertBytes(3, 1, 0, "abc", b);
    EXPECT_EQ(MoveBufItem(b, m.from, m.to), m.ok);
    EXPECT_EQ(Text(b), m.want) << m.from << "->" << m.to;
    ClearBuf(b);
  }
  TMemBufInfo b = IntBuf(3);
  // Exchanging, unlike moving, leaves the middle item in place.
  EXPECT_TRUE(ExchangeBufItems(b, 0, 2));
  EXPECT_FALSE(ExchangeBufItems(b, 0, 3));
  EXPECT_EQ(Ints(b), (std::vector<int32_t>{2, 1, 0}));
  int32_t v = -1;
  EXPECT_TRUE(GetBufItem(b, 1, &v));
  EXPECT_EQ(v, 1);
  EXPECT_FALSE(GetBufItem(b, 3, &v));
  v = 42;
  EXPECT_TRUE(SetBufItem(b, 2, &v));
  EXPECT_FALSE(SetBufItem(b, -1, &v));
  EXPECT_EQ(Ints(b), (std::vector<int32_t>{2, 1, 42}));
  EXPECT_EQ(BufItemAddress(b, 3), nullptr);
  ClearBuf(b);
}

TEST(MemBuf, PartialItemBytes) {
  TMemBufInfo b;
  InitItemBuf(b, 2, 40, 0);
  InsertBufItemsZeroed(b, 0, 2);
  char out[10] = {};
  // Offset 36 of a 40-byte item leaves 4 bytes, so "!!" is dropped rather than written past the
  // item.
  EXPECT_EQ(WriteBufItemBytes(b, 1, 36, "wxyz!!", 6), 4); // cut to the item's end
  EXPECT_EQ(ReadBufItemBytes(b, 1, 36, out, 10), 4);
  EXPECT_EQ(std::string(out, 4), "wxyz");
  EXPECT_EQ(ReadBufItemBytes(b, 1, 40, out, 1), 0);
  EXPECT_EQ(ReadBufItemBytes(b, 2, 0, out, 1), 0);
  // Item 1 starts at byte 40. The byte just before the written range must still be zero.
  EXPECT_EQ(b.Data[40 + 35], 0);
  EXPECT_EQ(b.Data[40 + 36], 'w');
  ClearBuf(b);
}

TEST(MemBuf, ByteLevelGapsDeletesAndReplaces) {
  TMemBufInfo b;
  InitByteBufGrow(b, 16);
  InsertBytes(6, 1, 0, "abcdef", b);
  // Gap in the middle, at the end, and replacing everything.
  EXPECT_EQ(InsertGap(2, 1, 3, b), 3);
  EXPECT_EQ(Text(b), std::string("abc\0\0def", 8));
  EXPECT_EQ(InsertGap(1, 1, 8, b), 8);
  EXPECT_EQ(Text(b), std::string("abc\0\0def\0", 9));
  // Zero bytes are refused with -1 at a normal index, whereas index -2 accepts them and empties
  // the buffer, as the calls below show.
  EXPECT_EQ(InsertGap(0, 1, 0, b), -1);
  EXPECT_EQ(InsertGap(8, 1, -2, b), 0);
  EXPECT_EQ(Text(b), std::string(8, '\0'));
  EXPECT_EQ(InsertGap(0, 1, -2, b), 0);
  EXPECT_EQ(b.Size, 0);

  InsertBytes(6, 1, 0, "abcdef", b);
  // Five bytes of the pattern "xy" give "xyxyx": the last repeat is cut short.
  InsertPatternBytes(2, 5, 1, 1, "xy", b);
  EXPECT_EQ(Text(b), "axyxyxbcdef");
  DeleteBytes(3, 1, 1, b);
  EXPECT_EQ(Text(b), "ayxbcdef");
  DeleteBytes(100, 1, 6, b); // cut to the size
  EXPECT_EQ(Text(b), "ayxbcd");
  DeleteBytes(1, 1, 6, b); // past the end: nothing
  EXPECT_EQ(Text(b), "ayxbcd");

  // The rows build on each other, starting from "ayxbcd". In the third, the old length 99 is cut
  // to the 2 bytes left in "axbcd", so "cd" becomes "zz". Position 5 then equals the size and
  // appends, while position 8 lies beyond the 7 bytes and changes nothing.
  struct {
    int32_t newLen, oldLen, index;
    const char* src;
    const char* want;
  } reps[] = {
      {3, 1, 1, "123", "a123xbcd"}, // grows
      {0, 3, 1, "", "axbcd"},       // shrinks
      {2, 99, 3, "zz", "axbzz"},    // old length cut at the end
      {2, 0, 5, "!!", "axbzz!!"},   // at the end: appends
      {2, 0, 8, "??", "axbzz!!"},   // past the end: nothing
  };
  for (auto& r : reps) {
    ReplaceBytes(r.newLen, r.oldLen, 1, r.index, r.src, b);
    EXPECT_EQ(Text(b), r.want);
    ExpectInvariants(b);
  }
  // A source inside the buffer itself survives the buffer's move.
  for (int i = 0; i < 6; ++i) InsertBytes(b.Size, 1, 0, b.Data, b);
  // Each of the six rounds inserts the whole content in front of itself, so 7 bytes double to 448.
  EXPECT_EQ(b.Size, 7 * 64);
  EXPECT_EQ(Text(b).substr(0, 14), "axbzz!!axbzz!!");
  ClearBuf(b);
}

TEST(MemBuf, ByteEditsOnItemBuffersCheckBeforeMoving) {
  TMemBufInfo b = IntBuf(3);
  // The buffer holds 12 bytes. These calls would leave 10, 9 and 15, none of them a multiple of 4,
  // and each must fail before a byte has moved; the comparison below confirms it.
  EXPECT_THROW(DeleteBytes(2, 1, 0, b), EmmError);
  EXPECT_THROW(ReplaceBytes(1, 4, 1, 0, "x", b), EmmError);
  EXPECT_THROW(InsertGap(3, 1, 0, b), EmmError);
  EXPECT_EQ(Ints(b), (std::vector<int32_t>{0, 1, 2}));
  ClearBuf(b);
}

TEST(MemBuf, ResizeItemsInsertsAndRemovesBytesInEveryItem) {
  TMemBufInfo b;
  InitItemBuf(b, 4, 12, 0);
  for (int i = 0; i < 3; ++i) {
    uint8_t item[12];
    // Every byte is non-zero and differs from the others, so a byte in the wrong place shows up,
    // and zeros can only come from the inserted gap.
    for (int k = 0; k < 12; ++k) item[k] = uint8_t(i * 16 + k + 1);
    AppendBufItem(b, item);
  }
  ResizeBufItems(b, 8, 4);
  EXPECT_EQ(b.ItemSize, 16);
  EXPECT_EQ(b.Count, 3);
  for (int i = 0; i < 3; ++i) {
    const uint8_t* p = b.Data + i * 16;
    for (int k = 0; k < 8; ++k) EXPECT_EQ(p[k], i * 16 + k + 1);
    for (int k = 8; k < 12; ++k) EXPECT_EQ(p[k], 0);
    // The last four bytes of the old item now sit 4 places higher, hence k - 4.
    for (int k = 12; k < 16; ++k) EXPECT_EQ(p[k], i * 16 + k - 4 + 1);
  }
  ResizeBufItems(b, 2, -6); // drops bytes 2..7 of every item
  EXPECT_EQ(b.ItemSize, 10);
  for (int i = 0; i < 3; ++i) {
    const uint8_t* p = b.Data + i * 10;
    EXPECT_EQ(p[0], i * 16 + 1);
    EXPECT_EQ(p[1], i * 16 + 2);
    // Old byte 8, the first of the zero gap, has moved to 2. Old bytes 12 and 15 are now at 6 and
    // 9, and they in turn were bytes 8 and 11 of the original 12-byte item.
    EXPECT_EQ(p[2], 0);
    EXPECT_EQ(p[6], i * 16 + 9);
    EXPECT_EQ(p[9], i * 16 + 12);
  }
  ExpectInvariants(b);
  // Removing 5 bytes at offset 8 would end at 13 in an item of 10.
  EXPECT_THROW(ResizeBufItems(b, 8, -5), EmmError); // past the item's end
  ClearBuf(b);
}

TEST(MemBuf, CopyIsIndependentAndReleasesTheOldContent) {
  TMemBufInfo a = IntBuf(5, 2), c = IntBuf(10);
  CopyBufInfo(a, c); // c's old block must not leak (LeakSanitizer)
  EXPECT_EQ(Ints(c), Ints(a));
  EXPECT_EQ(c.GrowBy, a.GrowBy);
  EXPECT_NE(c.Data, a.Data);
  // Writes c's count, 5, into its first item; that item of a must remain 0, which shows the blocks
  // are separate.
  SetBufItem(c, 0, &c.Count);
  EXPECT_EQ(Ints(a)[0], 0);
  ExpectInvariants(c);
  ClearBuf(a);
  ClearBuf(c);
}

TEST(MemBuf, IntItemsOfEverySize) {
  for (int32_t size : {1, 2, 4, 3}) {
    TMemBufInfo b;
    InitItemBuf(b, 8, size, 0);
    int32_t r = AppendBufInt(b, 0x12345678);
    if (size == 3) {
      EXPECT_EQ(r, -1);
      // The refused append allocated nothing, so there is no block to release.
      continue;
    }
    EXPECT_EQ(r, 0);
    uint32_t v = 0;
    std::memcpy(&v, b.Data, size_t(size));
    // The mask keeps the low bytes that fit the item: 0x78 for size 1 and 0x5678 for size 2. Size
    // 4 has its own mask, since shifting a 32-bit value by 32 is undefined.
    EXPECT_EQ(v, 0x12345678u & (size == 4 ? 0xFFFFFFFFu : (1u << (8 * size)) - 1));
    ClearBuf(b);
  }
}

namespace {

std::vector<int32_t> HookCalls;
// Stands in for the heap calls of SetBufSize. It must update b.Data itself, while SetBufSize
// records the capacity afterwards. The flags have to arrive just as InitItemBuf received them.
void Hook(TMemBufInfo& b, int32_t capacity, uint32_t flags) {
  EXPECT_EQ(flags, 0x48u);
  HookCalls.push_back(capacity);
  if (capacity == 0) {
    std::free(b.Data);
    b.Data = nullptr;
  } else {
    b.Data = static_cast<uint8_t*>(std::realloc(b.Data, size_t(capacity)));
  }
}

} // namespace

TEST(MemBuf, ResizeHookReplacesTheHeap) {
  TMemBufInfo b;
  InitItemBuf(b, 4, 2, 0x48, Hook);
  HookCalls.clear();
  InsertBytes(6, 1, 0, "abcdef", b); // 3 items: one step of 8 bytes
  InsertBytes(4, 1, 0, "wxyz", b);   // 10 bytes: two steps
  EXPECT_EQ(Text(b), "wxyzabcdef");
  // Removing 3 of the 5 two-byte items leaves 4 bytes, so the capacity drops from 16 to 8.
  // ClearBuf then asks for 0, which completes the expected list of calls.
  DeleteBufItems(b, 0, 3);
  ClearBuf(b);
  EXPECT_EQ(HookCalls, (std::vector<int32_t>{8, 16, 8, 0}));
  EXPECT_EQ(b.Data, nullptr);
}

// ---- Guarded entry list ----

namespace {

std::vector<intptr_t> Released;
// Notes the owner and frees nothing, as the blocks in the test point into a local array.
void Record(TLockedEntry* e) {
  Released.push_back(e->Owner);
}

} // namespace

TEST(LockedList, AddFindReleaseAndLimit) {
  TLockedList l;
  Released.clear();
  InitLockedList(l, Record, 3);
  int x[100] = {};
  for (intptr_t owner = 1; owner <= 3; ++owner) AddLockedEntry(l, x + owner, owner, owner * 10);
  EXPECT_EQ(FindLockedByOwner(l, 2), 1);
  EXPECT_EQ(FindLockedByBlock(l, x + 3), 2);
  EXPECT_EQ(FindLockedByOwner(l, 9), -1);
  EXPECT_EQ(FindLockedEntryWith(
                l, [](const TLockedEntry* e, intptr_t v) { return e->UserData == v; }, 20),
            1);
  // Without a matcher the search reports no match.
  EXPECT_EQ(FindLockedEntryWith(l, nullptr, 20), -1);
  // At the limit, adding first releases entry 0.
  AddLockedEntry(l, nullptr, 4);
  EXPECT_EQ(Released, (std::vector<intptr_t>{1}));
  EXPECT_EQ(LockedEntryCount(l), 3);
  // A locked entry stays until its lock count drops below zero.
  reinterpret_cast<TLockedEntry*>(l.Entries.Data)[0].Locks = 1;
  EXPECT_EQ(ReleaseLockedByOwner(l, 2), 0);
  EXPECT_EQ(ReleaseLockedByOwner(l, 2), 1);
  // An index out of range and a block that isn't listed both return 0 and leave the list
  // unchanged.
  EXPECT_EQ(ReleaseLockedEntry(l, 7), 0);
  EXPECT_EQ(ReleaseLockedByBlock(l, x + 99), 0);
  ReleaseAllLockedEntries(l);
  // Owners 3 and 4 were left in that order. Releasing from the end gives 4 before 3.
  EXPECT_EQ(Released, (std::vector<intptr_t>{1, 2, 4, 3}));
  EXPECT_EQ(LockedEntryCount(l), 0);
  DoneLockedList(l);
}

TEST(LockedList, DefaultReleaseFreesTheBlock) {
  TLockedList l;
  InitLockedList(l, nullptr, 0);
  void* block = AllocBlock(64);
  EXPECT_EQ(AddLockedEntry(l, block, 0), block);
  EXPECT_EQ(ReleaseLockedByBlock(l, block), 1); // LeakSanitizer sees a leak otherwise
  EXPECT_EQ(LockedEntryCount(l), 0);
  // Pointer-sized owners survive in a 64-bit build.
  intptr_t big = static_cast<intptr_t>(~uintptr_t(0) / 3);
  AddLockedEntry(l, nullptr, big, big);
  EXPECT_EQ(FindLockedByOwner(l, big), 0);
  // An owner holding the lock may call the list's routines (re-entrant).
  LockList(l);
  EXPECT_EQ(ReleaseLockedByOwner(l, big), 1);
  UnlockList(l);
  DoneLockedList(l);
}

TEST(LockedList, AddsSearchesAndReleasesFromTwoThreads) {
  TLockedList l;
  InitLockedList(l, nullptr, 0);
  constexpr int N = 2000;
  std::atomic<int> released{0};
  // Owners are added in rising order from 1, the order in which the other thread waits for them.
  std::thread adder([&] {
    for (int i = 0; i < N; ++i) AddLockedEntry(l, AllocBlock(8), i + 1);
  });
  std::thread releaser([&] {
    int next = 1;
    while (next <= N) {
      // Only this thread releases and the list has no limit, so an entry that was found can't
      // vanish before the release. If the owner isn't there yet, the thread yields and tries the
      // same number again, so none is skipped.
      if (FindLockedByOwner(l, next) >= 0 && ReleaseLockedByOwner(l, next) == 1) {
        ++released;
        ++next;
      } else {
        std::this_thread::yield();
      }
    }
  });
  adder.join();
  releaser.join();
  // This runs after both joins, when no other thread uses the list any more. Each added entry must
  // have been released exactly once.
  EXPECT_EQ(released.load(), N);
  EXPECT_EQ(LockedEntryCount(l), 0);
  DoneLockedList(l);
}
