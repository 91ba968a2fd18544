// The library heap, memory blocks, moves, fills and the memory errors.
#include "text/Memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <vector>

#include "text/Misc.h"

const char* const SmmBadSize = "Bad size!";
const char* const SmmBadParameter = "Bad Parameter!";
const char* const SmmOutOfMemory = "Not enough memory (Req:%d).";
const char* const SmmOutOfSpace = "Not enough space (Req:%d; All:%d).";

namespace {

// Replaces each %d by the next number in full 64-bit width, which printf's %d could not carry. A
// %d without a number left stays as text, and surplus numbers are dropped.
std::string FormatNumbers(const char* Format, std::initializer_list<int64_t> Numbers) {
  std::string s;
  auto it = Numbers.begin();
  for (const char* p = Format; *p; ++p) {
    if (p[0] == '%' && p[1] == 'd' && it != Numbers.end()) {
      s += std::to_string(*it++);
      ++p;
    } else {
      s += *p;
    }
  }
  return s;
}

} // namespace

void EmmRaiseError(const char* Message) {
  throw EmmError(Message);
}

void EmmRaiseOutOfMemory(const char* Format, int64_t Requested) {
  throw EmmOutOfMemory(FormatNumbers(Format, {Requested}));
}

void EmmRaiseOutOfSpace(const char* Format, int64_t Requested, int64_t Available) {
  throw EmmOutOfSpace(FormatNumbers(Format, {Requested, Available}));
}

// Available only goes into the error message; the test itself is against the 32-bit range.
int32_t CheckedBufSize(int64_t Size, int64_t Available) {
  if (Size < 0 || Size > INT32_MAX) EmmRaiseOutOfSpace(SmmOutOfSpace, Size, Available);
  return static_cast<int32_t>(Size);
}

// ---- The C-allocator heap ----
//
// Blocks are plain malloc blocks so that MemFree accepts blocks of the
// run-time's allocator too. Zero-filling of grown parts relies on the
// invariant that every byte of a block past the size asked for (the slack
// the allocator adds) is zero.

namespace {

// The allocator's real block size, which may be larger than the size asked for.
size_t UsableSize(const void* p) {
#if defined(_WIN32)
  return _msize(const_cast<void*>(p));
#else
  return malloc_usable_size(const_cast<void*>(p));
#endif
}

void* CAlloc(size_t n) {
  // calloc(0) may return null, which callers would take for a failed allocation.
  if (n == 0) n = 1;
  void* p = std::calloc(1, n);
  if (p) {
    size_t u = UsableSize(p);
    // calloc clears only the n bytes asked for; the slack is cleared here to establish the
    // invariant above.
    if (u > n) std::memset(static_cast<uint8_t*>(p) + n, 0, u - n);
  }
  return p;
}

void* CRealloc(void* p, size_t n) {
  if (n == 0) n = 1; // realloc(p, 0) may free the block
  // Must be read before realloc, after which p may no longer be valid.
  size_t old = UsableSize(p);
  void* q = std::realloc(p, n);
  // A failed realloc leaves the old block intact, so the caller still owns p.
  if (!q) return nullptr;
  size_t u = UsableSize(q);
  // Shrinking leaves old bytes behind the new size; growing adds fresh ones.
  size_t from = n < old ? n : old;
  // A block asked for at 50 bytes with 56 usable and grown to 100 is cleared from 56 on, since 50
  // to 55 are zero already; shrunk to 20 instead, it is cleared from 20 on.
  if (u > from) std::memset(static_cast<uint8_t*>(q) + from, 0, u - from);
  return q;
}

void CFree(void* p) {
  std::free(p);
}
size_t CSize(const void* p) {
  return UsableSize(p);
}

// Without an Owns function MemFree hands every block straight to CFree.
const TMemHeap CHeap = {CAlloc, CRealloc, CFree, CSize, nullptr};

std::atomic<const TMemHeap*> Heap{&CHeap};
std::atomic<bool> HeapUsed{false};

const TMemHeap& H() {
  return *Heap.load(std::memory_order_acquire);
}

} // namespace

// Blocks already handed out must go back to the heap they came from, hence the refusal once
// HeapUsed is set. Only the pointer is kept, so the record must outlive its use as the heap.
bool SetMemHeap(const TMemHeap* NewHeap) {
  if (HeapUsed.load()) return false;
  Heap.store(NewHeap ? NewHeap : &CHeap, std::memory_order_release);
  return true;
}

const TMemHeap& GetMemHeap() {
  return H();
}

void* MemAlloc(int32_t Size) {
  if (Size < 0) return nullptr;
  // Set before the attempt, so even a failed allocation fixes the choice of heap.
  HeapUsed.store(true, std::memory_order_relaxed);
  return H().Alloc(static_cast<size_t>(Size));
}

// Unlike realloc, a null Block does not allocate; ResizeMemBlock chooses between the two calls
// itself.
void* MemRealloc(void* Block, int32_t Size) {
  if (!Block || Size < 0) return nullptr;
  return H().Realloc(Block, static_cast<size_t>(Size));
}

void MemFree(void* Block) {
  if (!Block) return;
  const TMemHeap& h = H();
  if (h.Owns && !h.Owns(Block))
    std::free(Block);
  else
    h.Free(Block);
}

// Reports what the heap says the block holds; with the C heap this includes the slack, so it can
// exceed the size requested.
int32_t MemSize(const void* Block) {
  if (!Block) return 0;
  size_t n = H().Size(Block);
  return n > size_t(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(n);
}

// ---- Blocks ----

void FreeMemNil(void*& Block) {
  if (Block) {
    MemFree(Block);
    Block = nullptr;
  }
}

void* ResizeMemBlock(void*& Block, int32_t Size) {
  // A size of 0 or less neither frees nor shrinks: the block stays as it is.
  if (Size <= 0) return Block;
  void* p = Block ? MemRealloc(Block, Size) : MemAlloc(Size);
  // Raised before Block is assigned, so the caller's variable still holds the old block.
  if (!p) EmmRaiseOutOfMemory(SmmOutOfMemory, Size);
  Block = p;
  return p;
}

void* NewMemBlock(void*& Block, int32_t Size) {
  // The old pointer is dropped, not freed; a caller that still owns a block there must release it
  // first.
  Block = nullptr;
  return ResizeMemBlock(Block, Size);
}

void* ResizeMemBlockCopy(void*& Block, int32_t Size, const void* Source) {
  // A source inside the block itself would be left behind when the block
  // moves: copy it aside first. Only the bytes up to the block's end are
  // the source's; growing past them fills zeros.
  std::vector<uint8_t> aside;
  auto* s = static_cast<const uint8_t*>(Source);
  auto* b = static_cast<const uint8_t*>(Block);
  if (s && b && Size > 0 && s >= b && s < b + MemSize(Block)) {
    // With 16 usable bytes, a source at offset 12 and Size 10, only 4 bytes are copied aside and
    // the other 6 stay zero.
    const int64_t have = std::min<int64_t>(Size, b + MemSize(Block) - s);
    aside.assign(size_t(Size), 0);
    std::memcpy(aside.data(), s, size_t(have));
    Source = aside.data();
  }
  ResizeMemBlock(Block, Size);
  // A null Source makes this a plain resize, because MoveMem then does nothing.
  MoveMem(Source, Block, Size);
  return Block;
}

void* NewMemBlockCopy(void*& Block, int32_t Size, const void* Source) {
  Block = nullptr;
  return ResizeMemBlockCopy(Block, Size, Source);
}

void* AllocBlock(int32_t Size) {
  void* p = nullptr;
  // At least one byte is requested, so the result is never null: a refusal raises EmmOutOfMemory
  // instead.
  if (Size <= 0) Size = 1;
  return NewMemBlock(p, Size);
}

void FreeBlock(void* Block) {
  MemFree(Block);
}

// ---- Addresses and elements ----

uint16_t GetWordAt(const void* Array, int32_t Index) {
  uint16_t v;
  // Copying the bytes allows an unaligned Array, and widening Index first keeps the doubling out
  // of 32-bit arithmetic on 64-bit platforms.
  std::memcpy(&v, static_cast<const uint8_t*>(Array) + intptr_t(Index) * 2, 2);
  return v;
}

int32_t GetIntAt(const void* Array, int32_t Index) {
  int32_t v;
  std::memcpy(&v, static_cast<const uint8_t*>(Array) + intptr_t(Index) * 4, 4);
  return v;
}

void SetIntAt(void* Array, int32_t Index, int32_t Value) {
  std::memcpy(static_cast<uint8_t*>(Array) + intptr_t(Index) * 4, &Value, 4);
}

// Rounds in units of whole alignment steps: 5 items of 24 bits are 120 bits, which at Alignment 4
// take 4 steps of 32 bits, so 16 bytes.
int32_t RowBytes(int32_t Width, int32_t BitsPerItem, int32_t Alignment) {
  if (Alignment <= 0) return 0;
  int32_t bits = CheckedMul(Width, BitsPerItem);
  return CheckedMul(MulDivRoundAway(bits, 1, CheckedMul(8, Alignment)), Alignment);
}

int32_t RoundUpTo(int32_t Value, int32_t Multiple) {
  // Negated and rounded in 64 bits, where neither the lowest int32_t nor the added Multiple can
  // overflow. For example, -13 with Multiple 8 gives 13, then 16.
  int64_t v = Value < 0 ? -int64_t(Value) : Value;
  if (Multiple > 1) v = (v + Multiple - 1) / Multiple * Multiple;
  return CheckedInt32(v);
}

// ---- Copies and moves ----

namespace {

// base + Index x ItemSize + Offset, guarded against wrapping.
inline intptr_t ItemOffset(int32_t Index, int32_t ItemSize, int32_t Offset) {
  // Index 3, ItemSize 8 and Offset 2 give 26; with ItemSize 1 they give 5. The product stays
  // within 2^62 in magnitude, so the range check below can only trip where addresses are narrower
  // than 64 bits.
  int64_t off = (ItemSize > 1 ? int64_t(Index) * ItemSize : Index) + int64_t(Offset);
  if (off < INTPTR_MIN || off > INTPTR_MAX) throw EIntOverflow();
  return static_cast<intptr_t>(off);
}

// The copy routines below all end here, so the null and count tests and the tolerance for overlap
// (memmove) are kept in one place.
inline void Move(const void* src, intptr_t srcOff, void* dst, intptr_t dstOff, int32_t n) {
  if (n <= 0 || !src || !dst) return;
  std::memmove(static_cast<uint8_t*>(dst) + dstOff, static_cast<const uint8_t*>(src) + srcOff,
               static_cast<size_t>(n));
}

} // namespace

void CopyMem(const void* Source, int32_t Count, void* Dest) {
  Move(Source, 0, Dest, 0, Count);
}
void CopyMemFrom(const void* Source, int32_t SourceOffset, int32_t Count, void* Dest) {
  Move(Source, SourceOffset, Dest, 0, Count);
}
void CopyItemOut(const void* Source, int32_t Index, int32_t ItemSize, int32_t Count, void* Dest) {
  // ItemOffset runs before the tests in Move, so an offset out of range raises even when Count is
  // 0.
  Move(Source, ItemOffset(Index, ItemSize, 0), Dest, 0, Count);
}
void CopyItemOutAt(const void* Source, int32_t Index, int32_t ItemSize, int32_t Offset,
                   int32_t Count, void* Dest) {
  Move(Source, ItemOffset(Index, ItemSize, Offset), Dest, 0, Count);
}
void CopyMemTo(void* Dest, int32_t Count, const void* Source) {
  Move(Source, 0, Dest, 0, Count);
}
void CopyMemInto(void* Dest, int32_t DestOffset, int32_t Count, const void* Source) {
  Move(Source, 0, Dest, DestOffset, Count);
}
void CopyItemIn(void* Dest, int32_t Index, int32_t ItemSize, int32_t Count, const void* Source) {
  Move(Source, 0, Dest, ItemOffset(Index, ItemSize, 0), Count);
}
void CopyItemInAt(void* Dest, int32_t Index, int32_t ItemSize, int32_t Offset, int32_t Count,
                  const void* Source) {
  Move(Source, 0, Dest, ItemOffset(Index, ItemSize, Offset), Count);
}
void MoveMem(const void* Source, void* Dest, int32_t Count) {
  Move(Source, 0, Dest, 0, Count);
}
void MoveMemAt(const void* Source, void* Dest, int32_t SourceOffset, int32_t DestOffset,
               int32_t Count) {
  Move(Source, SourceOffset, Dest, DestOffset, Count);
}
void MoveItems(const void* Source, void* Dest, int32_t SourceIndex, int32_t SourceItemSize,
               int32_t SourceOffset, int32_t DestIndex, int32_t DestItemSize, int32_t DestOffset,
               int32_t Count) {
  // Each side has its own item size, but Count is in bytes: item 2 of 8 bytes starts at 16, item 5
  // of 4 bytes at 20.
  Move(Source, ItemOffset(SourceIndex, SourceItemSize, SourceOffset), Dest,
       ItemOffset(DestIndex, DestItemSize, DestOffset), Count);
}

// ---- Fills ----

void FillPattern(void* Dest, int32_t Size, const void* Pattern, int32_t PatternLength) {
  if (Size <= 0 || !Dest || !Pattern || PatternLength < 1) return;
  auto* d = static_cast<uint8_t*>(Dest);
  if (PatternLength == 1) {
    std::memset(d, *static_cast<const uint8_t*>(Pattern), static_cast<size_t>(Size));
    return;
  }
  // One copy of the pattern, then doubling copies of what is already filled.
  int32_t done = PatternLength < Size ? PatternLength : Size;
  // memmove, because the pattern may lie inside the area being filled.
  std::memmove(d, Pattern, static_cast<size_t>(done));
  // A 3-byte pattern over 10 bytes grows from 3 to 6, then takes the last 4. Before each copy the
  // filled part is a whole number of patterns, so the phase holds, and n never exceeds done, so
  // memcpy sees no overlap.
  while (done < Size) {
    int32_t n = done < Size - done ? done : Size - done;
    std::memcpy(d + done, d, static_cast<size_t>(n));
    done += n;
  }
}

void FillMemAt(void* Dest, int32_t Offset, int32_t Count, uint8_t Byte) {
  // A negative Count would otherwise turn into a huge size_t.
  if (Count <= 0 || !Dest) return;
  std::memset(static_cast<uint8_t*>(Dest) + Offset, Byte, static_cast<size_t>(Count));
}

void FillMemDword(void* Dest, int32_t Offset, int32_t Count, uint32_t Pattern) {
  if (Count <= 0 || !Dest) return;
  FillDwords(Dest, Offset, Count, Pattern);
  // For Count 10 FillDwords writes 8 bytes, and this call fills the 2 bytes at Offset + 8.
  FillMemAt(Dest, Offset + (Count & ~3), Count & 3, static_cast<uint8_t>(Pattern));
}

void ZeroMemAt(void* Dest, int32_t Offset, int32_t Count) {
  FillMemAt(Dest, Offset, Count, 0);
}
void ZeroMem(void* Dest, int32_t Count) {
  FillMemAt(Dest, 0, Count, 0);
}
void FillMemFFAt(void* Dest, int32_t Offset, int32_t Count) {
  FillMemAt(Dest, Offset, Count, 0xFF);
}
void FillMemFF(void* Dest, int32_t Count) {
  FillMemAt(Dest, 0, Count, 0xFF);
}

void FillDwords(void* Dest, int32_t Offset, int32_t Count, uint32_t Value) {
  if (Count <= 0 || !Dest) return;
  uint8_t* d = static_cast<uint8_t*>(Dest) + Offset;
  // Stops before a partial word; memcpy lets Offset be unaligned.
  for (int32_t i = 0; i + 4 <= Count; i += 4) std::memcpy(d + i, &Value, 4);
}

// Resets the fields only; Data is not released, so its owner must free it first.
void ClearBufInfo(TMemBufInfo& Buffer) {
  Buffer = TMemBufInfo{};
}

// ---- Counted integer arrays ----

void SetIntArrayLength(int32_t*& Array, int32_t Count) {
  if (Count < 0) Count = 0;
  // Two header words plus the items, so 3 items take 20 bytes. Counted in 64 bits so that a Count
  // of 536870910 or more raises EmmOutOfSpace instead of wrapping.
  int32_t bytes = CheckedBufSize(8 + int64_t(Count) * 4);
  // Items that still fit keep their values and added ones start at zero, as the heap clears grown
  // parts.
  ResizeMemBlock(Array, bytes);
  // Written after the resize, which may have moved the block and leaves the old count in it.
  Array[0] = Count;
  Array[1] = 0;
}

void FreeIntArray(int32_t*& Array) {
  FreeMemNil(Array);
}
