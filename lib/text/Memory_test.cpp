// Heap, blocks, moves, fills and the memory errors.
#include "text/Memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// An empty range passes: with n = 0 the loop reads nothing and the result is true.
bool AllZero(const void* p, size_t n) {
  auto* b = static_cast<const uint8_t*>(p);
  for (size_t i = 0; i < n; ++i)
    if (b[i]) return false;
  return true;
}

} // namespace

TEST(MemoryHeap, BlocksAreZeroFilledAlsoInTheirGrownPart) {
  auto* p = static_cast<uint8_t*>(MemAlloc(100));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(AllZero(p, 100));
  // The size reported for a block may exceed the 100 bytes asked for, so just the lower bound is
  // checked.
  EXPECT_GE(MemSize(p), 100);
  // Filling the block with a non-zero byte makes stale contents visible once the block has shrunk
  // and grown again.
  std::memset(p, 0xAB, 100);
  // Shrink then grow again: the bytes given up must not come back.
  p = static_cast<uint8_t*>(MemRealloc(p, 10));
  ASSERT_NE(p, nullptr);
  p = static_cast<uint8_t*>(MemRealloc(p, 5000));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(p[i], 0xAB);
  // Of the 5000 bytes, 10 survived the shrink. The other 4990 must be zero, both bytes 10 to 99,
  // which once held 0xAB, and those beyond the first size.
  EXPECT_TRUE(AllZero(p + 10, 4990));
  MemFree(p);
}

TEST(MemoryHeap, NilAndForeignBlocks) {
  EXPECT_EQ(MemRealloc(nullptr, 10), nullptr); // does not allocate
  // A negative size gives null, while size 0 below gives a real block that has to be freed like
  // any other.
  EXPECT_EQ(MemAlloc(-1), nullptr);
  EXPECT_EQ(MemSize(nullptr), 0);
  MemFree(nullptr);
  // A block of the run-time's allocator is released there (ASan checks).
  MemFree(std::malloc(32));
  void* p = MemAlloc(0);
  EXPECT_NE(p, nullptr);
  MemFree(p);
  // The heap is fixed once blocks exist.
  EXPECT_FALSE(SetMemHeap(nullptr));
}

TEST(MemoryBlocks, ResizeNewCopyAndFree) {
  void* b = nullptr;
  EXPECT_EQ(ResizeMemBlock(b, 0), nullptr); // size 0: nothing happens
  ResizeMemBlock(b, 16);                    // a nil variable allocates
  ASSERT_NE(b, nullptr);
  void* same = b;
  // A negative size leaves both the block and the variable as they were, and the unchanged pointer
  // comes back.
  EXPECT_EQ(ResizeMemBlock(b, -5), same);
  std::memcpy(b, "0123456789abcdef", 16);
  // Copy from inside the block itself, shifted: overlap-safe.
  ResizeMemBlockCopy(b, 8, static_cast<char*>(b) + 4);
  // The source starts 4 bytes in and 8 bytes are taken, so characters 4 to 11 move to the front of
  // the block.
  EXPECT_EQ(std::memcmp(b, "456789ab", 8), 0);
  // Growing from a source inside the block: only the block's own bytes
  // are copied (nothing is read behind it), the rest reads as zeros.
  ResizeMemBlockCopy(b, 32, static_cast<char*>(b) + 4);
  // The block held 8 bytes, so a source at offset 4 has 4 of them left, "89ab"; the other 28 of
  // the 32 bytes are zero.
  EXPECT_EQ(std::memcmp(b, "89ab\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 32), 0);
  char* c = nullptr;
  NewMemBlockCopy(c, 3, "xyz");
  // The copy has exactly 3 bytes and no terminator, so it is compared by length and not as a C
  // string.
  EXPECT_EQ(std::memcmp(c, "xyz", 3), 0);
  FreeMemNil(c);
  EXPECT_EQ(c, nullptr);
  FreeMemNil(b);
  EXPECT_EQ(b, nullptr);
  FreeMemNil(b); // nil: nothing
}

TEST(MemoryErrors, ClassesAndMessages) {
  EXPECT_THROW(EmmRaiseError(SmmBadSize), EmmError);
  try {
    EmmRaiseOutOfSpace(SmmOutOfSpace, 12, 8);
  } catch (const EmmError& e) { // descendants are caught as EmmError
    // Catching by reference keeps the thrown object's own type, which is what lets this cast
    // succeed; a catch by value would slice it to EmmError.
    EXPECT_NE(dynamic_cast<const EmmOutOfSpace*>(&e), nullptr);
    EXPECT_EQ(std::string(e.what()), "Not enough space (Req:12; All:8).");
  }
  try {
    // The cast has to come before the addition: INT32_MAX + 1 in 32 bits would overflow before the
    // call was made.
    CheckedBufSize(int64_t(INT32_MAX) + 1, 4);
    // Reached only when nothing was thrown; without it a missing exception would pass unnoticed.
    ADD_FAILURE();
  } catch (const EmmOutOfSpace& e) {
    EXPECT_EQ(std::string(e.what()), "Not enough space (Req:2147483648; All:4).");
  }
  const Exception* base = nullptr;
  EmmOutOfMemory oom("x");
  base = &oom;
  // The text has to be reachable through a pointer to the base class, as a general handler would
  // read it.
  EXPECT_STREQ(base->what(), "x");
}

TEST(MemoryHelpers, RowBytesRoundUpAndElements) {
  struct {
    int32_t w, bits, align, want;
  } rows[] = {{10, 1, 4, 4}, {10, 24, 4, 32}, {3, 8, 1, 3}, {0, 8, 4, 0}, {10, 24, 0, 0}};
  // Width times bits is rounded up to whole bytes and then to the alignment: 10 x 24 bits are 30
  // bytes, which become 32 at alignment 4. An alignment of 0 gives 0.
  for (auto& r : rows) EXPECT_EQ(RowBytes(r.w, r.bits, r.align), r.want) << r.w << "x" << r.bits;
  EXPECT_THROW(RowBytes(INT32_MAX, 24, 4), EIntOverflow);

  // 400 is no power of two, so rounding with a bit mask would fail here.
  EXPECT_EQ(RoundUpTo(3, 400), 400);
  // A negative value is rounded by its magnitude: 5 goes up to 8.
  EXPECT_EQ(RoundUpTo(-5, 4), 8);
  EXPECT_EQ(RoundUpTo(7, 1), 7);
  EXPECT_EQ(RoundUpTo(0, 16), 0);
  // The next multiple of 16 is 2147483648, one more than 32 bits can hold.
  EXPECT_THROW(RoundUpTo(INT32_MAX - 2, 16), EIntOverflow);

  uint8_t a[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The index counts elements, not bytes: word 1 is bytes 2 and 3, read low byte first, and
  // integer 1 is bytes 4 to 7.
  EXPECT_EQ(GetWordAt(a, 1), 0x0403);
  EXPECT_EQ(GetIntAt(a, 1), 0x08070605);
  SetIntAt(a, 0, -1);
  EXPECT_EQ(GetIntAt(a, 0), -1);
  EXPECT_EQ(OffsetPtr(a, 3), a + 3);
}

TEST(MemoryMoves, OverlappingShiftsEqualACopyThroughATemporary) {
  // Each shift is shorter than the 20 bytes moved, so source and target overlap. Both directions
  // are needed, since a plain loop from one end spoils the source in one of them.
  for (int shift : {1, -1, 5, -5}) {
    char buf[40], want[40];
    for (int i = 0; i < 40; ++i) buf[i] = static_cast<char>('a' + i % 26);
    std::memcpy(want, buf, 40);
    char tmp[20];
    std::memcpy(tmp, buf + 8, 20);
    std::memcpy(want + 8 + shift, tmp, 20);
    MoveMem(buf + 8, buf + 8 + shift, 20);
    EXPECT_EQ(std::memcmp(buf, want, 40), 0) << "shift " << shift;
  }
}

TEST(MemoryMoves, ItemAddressedFormsAndNothingCases) {
  const char src[] = "AAAABBBBCCCCDDDD";
  char d[16];
  std::memset(d, '.', 16);
  CopyItemOut(src, 2, 4, 4, d); // item 2 = CCCC
  EXPECT_EQ(std::string(d, 4), "CCCC");
  // Item 1 of size 4 starts at byte 4, and offset 2 within it gives byte 6; the 3 bytes run on
  // into the next item.
  CopyItemOutAt(src, 1, 4, 2, 3, d); // BBC
  EXPECT_EQ(std::string(d, 3), "BBC");
  CopyItemIn(d, 3, 4, 4, "wxyz");
  EXPECT_EQ(std::string(d + 12, 4), "wxyz");
  // Index 3 plus offset 5 gives byte 8.
  CopyItemInAt(d, 3, 0, 5, 2, "12"); // item size <= 1: index is a byte offset
  EXPECT_EQ(std::string(d + 8, 2), "12");
  CopyMemFrom(src, 12, 2, d);
  EXPECT_EQ(std::string(d, 2), "DD");
  CopyMemInto(d, 4, 2, "qq");
  EXPECT_EQ(std::string(d + 4, 2), "qq");
  MoveMemAt(src, d, 4, 6, 2);
  EXPECT_EQ(std::string(d + 6, 2), "BB");
  MoveItems(src, d, 3, 4, 1, 0, 4, 2, 2); // DD to item 0 + 2
  EXPECT_EQ(std::string(d + 2, 2), "DD");
  char before[16];
  std::memcpy(before, d, 16);
  // A zero count, a null source, a negative count and a null target each have to leave the buffer
  // untouched.
  CopyMem(src, 0, d);
  CopyMem(nullptr, 4, d);
  CopyMemTo(d, -3, src);
  MoveMem(src, nullptr, 4);
  EXPECT_EQ(std::memcmp(before, d, 16), 0);
}

TEST(MemoryFills, PatternDwordsAndBytes) {
  char d[12];
  std::memset(d, '.', sizeof d);
  FillPattern(d, 7, "abc", 3);
  // Seven bytes take the pattern twice and its first character once more; the eighth keeps its
  // dot.
  EXPECT_EQ(std::string(d, 8), "abcabca.");
  FillPattern(d, 4, "z", 1);
  EXPECT_EQ(std::string(d, 5), "zzzzb");
  FillPattern(d, 5, "q", 0); // nothing
  EXPECT_EQ(d[0], 'z');

  uint8_t b[11];
  std::memset(b, 0xEE, sizeof b);
  // Seven bytes from offset 1 hold one whole dword, low byte first. The 3 left over each get the
  // low byte 0x11 and do not continue the pattern.
  FillMemDword(b, 1, 7, 0x44332211);
  const uint8_t want[11] = {0xEE, 0x11, 0x22, 0x33, 0x44, 0x11, 0x11, 0x11, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(std::memcmp(b, want, 11), 0);
  std::memset(b, 0xEE, sizeof b);
  FillDwords(b, 0, 7, 0x01020304); // one word; the 3 remaining bytes stay
  const uint8_t want2[8] = {4, 3, 2, 1, 0xEE, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(std::memcmp(b, want2, 8), 0);
  ZeroMemAt(b, 2, 2);
  FillMemFFAt(b, 4, 1);
  FillMemAt(b, 5, 1, 7);
  const uint8_t want3[6] = {4, 3, 0, 0, 0xFF, 7};
  EXPECT_EQ(std::memcmp(b, want3, 6), 0);
  ZeroMem(b, 11);
  EXPECT_TRUE(AllZero(b, 11));
  FillMemFF(b, 2);
  EXPECT_EQ(b[1], 0xFF);
  EXPECT_EQ(b[2], 0);
}

TEST(MemoryIntArray, LengthCountAndZeroedGrowth) {
  int32_t* a = nullptr;
  SetIntArrayLength(a, 3);
  // Two header numbers come before the elements: a[0] is the length and a[1] starts at 0, so three
  // elements are a[2] to a[4].
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a[0], 3);
  EXPECT_EQ(a[1], 0);
  a[2] = a[3] = a[4] = 9;
  SetIntArrayLength(a, 1);
  SetIntArrayLength(a, 3);
  EXPECT_EQ(a[2], 9);
  EXPECT_EQ(a[3], 0); // given up and grown again: zero
  EXPECT_EQ(a[4], 0);
  // About 2^30 elements of 4 bytes exceed a 32-bit byte count. The failed call must leave the
  // array usable, with its old length.
  EXPECT_THROW(SetIntArrayLength(a, INT32_MAX / 2), EmmOutOfSpace);
  EXPECT_EQ(a[0], 3);
  FreeIntArray(a);
  EXPECT_EQ(a, nullptr);
}
