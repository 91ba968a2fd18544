// The library's memory unit: the private heap, memory blocks, moves and
// fills, the memory errors, growable item buffers, the guarded entry list,
// counted integer arrays, byte-range comparison and search, and range sets.
//
// The heap is portable: by default it is the C allocator (every block is a
// plain malloc block, so blocks of the run-time's allocator are accepted by
// MemFree as well). Platform code may install another heap through
// SetMemHeap before the first allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "text/Exceptions.h"
#include "text/strings.h"

// ---- Memory errors ----

class EmmError : public Exception {
public:
  using Exception::Exception;
};
// An allocation or reallocation that returned nothing.
class EmmOutOfMemory : public EmmError {
public:
  using EmmError::EmmError;
};
// A fixed buffer asked to grow beyond its area, or a size beyond 32 bits.
class EmmOutOfSpace : public EmmError {
public:
  using EmmError::EmmError;
};

// The unit's message texts.
extern const char* const SmmBadSize;      // "Bad size!"
extern const char* const SmmBadParameter; // "Bad Parameter!"
extern const char* const SmmOutOfMemory;  // "Not enough memory (Req:%d)."
extern const char* const SmmOutOfSpace;   // "Not enough space (Req:%d; All:%d)."

[[noreturn]] void EmmRaiseError(const char* Message);
// Each %d of the format takes the next number.
[[noreturn]] void EmmRaiseOutOfMemory(const char* Format, int64_t Requested);
[[noreturn]] void EmmRaiseOutOfSpace(const char* Format, int64_t Requested, int64_t Available);

// Narrows a byte size computed in 64 bits; sizes past the 32-bit range raise
// EmmOutOfSpace (Requested = Size, Available = Available).
int32_t CheckedBufSize(int64_t Size, int64_t Available = INT32_MAX);

// ---- The library heap ----

// A heap behind the library's allocation routines. Alloc and Realloc return
// zero-filled memory (Realloc: the grown part) or null; Size reports a
// block's size; Owns (optional) tells whether a block came from this heap,
// MemFree hands foreign blocks to the C allocator.
struct TMemHeap {
  void* (*Alloc)(size_t Size);
  void* (*Realloc)(void* Block, size_t Size);
  void (*Free)(void* Block);
  size_t (*Size)(const void* Block);
  bool (*Owns)(const void* Block);
};

// Installs Heap (null: the C allocator). Only possible before the first
// block was allocated; false afterwards.
bool SetMemHeap(const TMemHeap* Heap);
const TMemHeap& GetMemHeap();

// Sizes are signed 32-bit byte counts; a negative size gives null.
void* MemAlloc(int32_t Size);
void* MemRealloc(void* Block, int32_t Size);
void MemFree(void* Block);
int32_t MemSize(const void* Block);

// ---- Memory blocks held in a pointer variable ----

void FreeMemNil(void*& Block);
void* ResizeMemBlock(void*& Block, int32_t Size);
void* NewMemBlock(void*& Block, int32_t Size);
void* ResizeMemBlockCopy(void*& Block, int32_t Size, const void* Source);
void* NewMemBlockCopy(void*& Block, int32_t Size, const void* Source);

// Typed forms of the above for any pointer variable.
template <class T> void FreeMemNil(T*& Block) {
  void* p = const_cast<void*>(static_cast<const void*>(Block));
  FreeMemNil(p);
  Block = nullptr;
}
template <class T> T* ResizeMemBlock(T*& Block, int32_t Size) {
  void* p = Block;
  ResizeMemBlock(p, Size);
  return Block = static_cast<T*>(p);
}
template <class T> T* NewMemBlock(T*& Block, int32_t Size) {
  void* p = nullptr;
  NewMemBlock(p, Size);
  return Block = static_cast<T*>(p);
}
template <class T> T* ResizeMemBlockCopy(T*& Block, int32_t Size, const void* Source) {
  void* p = Block;
  ResizeMemBlockCopy(p, Size, Source);
  return Block = static_cast<T*>(p);
}
template <class T> T* NewMemBlockCopy(T*& Block, int32_t Size, const void* Source) {
  void* p = nullptr;
  NewMemBlockCopy(p, Size, Source);
  return Block = static_cast<T*>(p);
}

// A new zero-filled block (EmmOutOfMemory when refused) and its release.
void* AllocBlock(int32_t Size);
void FreeBlock(void* Block);

// ---- Addresses and elements ----

inline void* OffsetPtr(void* Address, intptr_t Offset) {
  return static_cast<uint8_t*>(Address) + Offset;
}
inline const void* OffsetPtr(const void* Address, intptr_t Offset) {
  return static_cast<const uint8_t*>(Address) + Offset;
}
uint16_t GetWordAt(const void* Array, int32_t Index);
int32_t GetIntAt(const void* Array, int32_t Index);
void SetIntAt(void* Array, int32_t Index, int32_t Value);
// Bytes of a row of Width items of BitsPerItem bits, rounded up to a
// multiple of Alignment bytes (0 gives 0).
int32_t RowBytes(int32_t Width, int32_t BitsPerItem, int32_t Alignment);
// |Value| rounded up to a multiple of Multiple (<= 1: |Value|).
int32_t RoundUpTo(int32_t Value, int32_t Multiple);

// ---- Copies and moves ----
// Counts <= 0 and null addresses do nothing. Item addresses are base +
// Index x ItemSize + Offset; an ItemSize of 1 or less makes Index a byte
// offset. All forms are safe for overlapping ranges.

void CopyMem(const void* Source, int32_t Count, void* Dest);
void CopyMemFrom(const void* Source, int32_t SourceOffset, int32_t Count, void* Dest);
void CopyItemOut(const void* Source, int32_t Index, int32_t ItemSize, int32_t Count, void* Dest);
void CopyItemOutAt(const void* Source, int32_t Index, int32_t ItemSize, int32_t Offset,
                   int32_t Count, void* Dest);
void CopyMemTo(void* Dest, int32_t Count, const void* Source);
void CopyMemInto(void* Dest, int32_t DestOffset, int32_t Count, const void* Source);
void CopyItemIn(void* Dest, int32_t Index, int32_t ItemSize, int32_t Count, const void* Source);
void CopyItemInAt(void* Dest, int32_t Index, int32_t ItemSize, int32_t Offset, int32_t Count,
                  const void* Source);
void MoveMem(const void* Source, void* Dest, int32_t Count);
void MoveMemAt(const void* Source, void* Dest, int32_t SourceOffset, int32_t DestOffset,
               int32_t Count);
void MoveItems(const void* Source, void* Dest, int32_t SourceIndex, int32_t SourceItemSize,
               int32_t SourceOffset, int32_t DestIndex, int32_t DestItemSize, int32_t DestOffset,
               int32_t Count);

// ---- Fills ----

void FillPattern(void* Dest, int32_t Size, const void* Pattern, int32_t PatternLength);
void FillMemAt(void* Dest, int32_t Offset, int32_t Count, uint8_t Byte);
// Whole 32-bit words with Pattern, the last Count mod 4 bytes with its low byte.
void FillMemDword(void* Dest, int32_t Offset, int32_t Count, uint32_t Pattern);
void ZeroMemAt(void* Dest, int32_t Offset, int32_t Count);
void ZeroMem(void* Dest, int32_t Count);
void FillMemFFAt(void* Dest, int32_t Offset, int32_t Count);
void FillMemFF(void* Dest, int32_t Count);
// Count div 4 words of Value; the remaining bytes are left alone.
void FillDwords(void* Dest, int32_t Offset, int32_t Count, uint32_t Value);

// ---- Growable item buffers ----

struct TMemBufInfo;
// Replaces the heap call when the capacity changes: must leave Data pointing
// at NewCapacity bytes, or release it for 0.
using TBufResizeProc = void (*)(TMemBufInfo& Buffer, int32_t NewCapacity, uint32_t Flags);

enum : uint32_t {
  bufFixed = 0x1,   // a fixed buffer over a caller's area, never reallocated
  bufLibrary = 0x8, // the flags the library's own byte buffers carry
};

// A block of items of one size. Invariants: Count = Size div ItemSize; for a
// growable buffer Capacity = Size rounded up to a multiple of GrowBy.
struct TMemBufInfo {
  uint8_t* Data = nullptr; // first item; null while nothing is allocated
  int32_t Size = 0;        // bytes in use
  int32_t Capacity = 0;    // bytes allocated (fixed buffer: the area's size)
  int32_t GrowBy = 0;      // allocation step in bytes; 0 or 1 allocates exactly
  int32_t Count = 0;       // items
  int32_t ItemSize = 0;    // bytes per item
  uint32_t Flags = 0;      // bufFixed; other bits are handed to OnResize
  TBufResizeProc OnResize = nullptr;
};

void ClearBufInfo(TMemBufInfo& Buffer);

void InitBufInfo(uint32_t Flags, int32_t ItemSize, int32_t Count, int32_t GrowBy, int32_t Capacity,
                 void* Data, TMemBufInfo& Buffer);
void InitItemBuf(TMemBufInfo& Buffer, int32_t GrowItems, int32_t ItemSize, uint32_t Flags,
                 TBufResizeProc OnResize = nullptr);
void InitByteBufGrow(TMemBufInfo& Buffer, int32_t GrowBy);
void InitByteBuf(TMemBufInfo& Buffer);
void SetBufSize(TMemBufInfo& Buffer, int32_t NewSize);
void ClearBuf(TMemBufInfo& Buffer);
// Dest (whose own growable block is released first) becomes a copy of Source.
void CopyBufInfo(const TMemBufInfo& Source, TMemBufInfo& Dest);
void ResizeBufItems(TMemBufInfo& Buffer, int32_t Offset, int32_t Delta);

// Byte-level editing. Index is an item index turned into a byte position by
// ItemSize (1 or less: Index is the byte position).
int32_t InsertGap(int32_t Bytes, int32_t ItemSize, int32_t Index, TMemBufInfo& Buffer);
int32_t InsertBytes(int32_t Bytes, int32_t ItemSize, int32_t Index, const void* Source,
                    TMemBufInfo& Buffer);
int32_t InsertPatternBytes(int32_t PatternLength, int32_t Bytes, int32_t ItemSize, int32_t Index,
                           const void* Pattern, TMemBufInfo& Buffer);
void DeleteBytes(int32_t Bytes, int32_t ItemSize, int32_t Index, TMemBufInfo& Buffer);
void ReplaceBytes(int32_t NewLength, int32_t OldLength, int32_t ItemSize, int32_t Index,
                  const void* Source, TMemBufInfo& Buffer);

// Item-level operations; index errors return -1, false, 0 or null.
bool IsBufIndexValid(const TMemBufInfo& Buffer, int32_t Index);
uint8_t* BufItemAddress(const TMemBufInfo& Buffer, int32_t Index);
int32_t InsertBufItem(TMemBufInfo& Buffer, int32_t Index, const void* Source);
int32_t AppendBufItem(TMemBufInfo& Buffer, const void* Source);
int32_t InsertBufInt(TMemBufInfo& Buffer, int32_t Index, int32_t Value);
int32_t AppendBufInt(TMemBufInfo& Buffer, int32_t Value);
int32_t InsertBufItemsZeroed(TMemBufInfo& Buffer, int32_t Index, int32_t Count);
int32_t InsertBufItemsFilled(TMemBufInfo& Buffer, int32_t Index, int32_t Count, const void* Item);
int32_t AppendBufItemsFilled(TMemBufInfo& Buffer, int32_t Count, const void* Item);
int32_t CheckBufRange(const TMemBufInfo& Buffer, int32_t Index, int32_t Count);
bool DeleteBufItems(TMemBufInfo& Buffer, int32_t Index, int32_t Count);
bool DeleteBufItem(TMemBufInfo& Buffer, int32_t Index);
bool GetBufItem(const TMemBufInfo& Buffer, int32_t Index, void* Dest);
bool SetBufItem(TMemBufInfo& Buffer, int32_t Index, const void* Source);
int32_t ReadBufItemBytes(const TMemBufInfo& Buffer, int32_t Index, int32_t Offset, void* Dest,
                         int32_t Count);
int32_t WriteBufItemBytes(TMemBufInfo& Buffer, int32_t Index, int32_t Offset, const void* Source,
                          int32_t Count);
bool MoveBufItem(TMemBufInfo& Buffer, int32_t From, int32_t To);
bool ExchangeBufItems(TMemBufInfo& Buffer, int32_t A, int32_t B);

// ---- Guarded entry list ----

// Owner and UserData are pointer-sized: owners store handles and addresses.
struct TLockedEntry {
  intptr_t Owner;
  void* Block;
  int32_t Locks; // 0 when added; the entry leaves the list when a release drops it below 0
  intptr_t UserData;
};
using TLockedReleaseProc = void (*)(TLockedEntry* Entry);
using TLockedMatchProc = bool (*)(const TLockedEntry* Entry, intptr_t Value);

// Every routine that reads or changes the entries holds the lock. The lock
// is re-entrant, so an owner may hold it (LockList) around calls of the
// list's routines, and OnRelease may call them too.
struct TLockedList {
  TMemBufInfo Entries;
  int32_t Limit = 0; // maximum number of entries, 0 for none
  TLockedReleaseProc OnRelease = nullptr;
  std::recursive_mutex Lock;
};

// OnRelease null: the default, which frees Block (FreeMemNil).
void InitLockedList(TLockedList& List, TLockedReleaseProc OnRelease, int32_t Limit);
// Frees the entry storage; the entries' blocks are not released.
void DoneLockedList(TLockedList& List);
void* AddLockedEntry(TLockedList& List, void* Block, intptr_t Owner, intptr_t UserData = 0);
int32_t LockedEntryCount(TLockedList& List);
int32_t FindLockedByBlock(TLockedList& List, const void* Block);
int32_t FindLockedByOwner(TLockedList& List, intptr_t Owner);
int32_t FindLockedEntryWith(TLockedList& List, TLockedMatchProc Matcher, intptr_t Value);
int32_t ReleaseLockedEntry(TLockedList& List, int32_t Index);
int32_t ReleaseLockedByBlock(TLockedList& List, const void* Block);
int32_t ReleaseLockedByOwner(TLockedList& List, intptr_t Owner);
void ReleaseAllLockedEntries(TLockedList& List);
void LockList(TLockedList& List);
void UnlockList(TLockedList& List);

// ---- Counted integer arrays ----
// One block: a 32-bit count, a zero word, then Count 32-bit items
// (Array[2 + i]).

void SetIntArrayLength(int32_t*& Array, int32_t Count);
void FreeIntArray(int32_t*& Array);

// ---- Byte-range comparison, search and bulk replace ----
// Texts are byte ranges (address and length); positions are 0-based. Case
// tables hold signed deltas per byte (c + delta[c] is the other case);
// ClassTable class bits per byte. Null selects the library's table.

enum : uint32_t {
  cmpCaseSensitive = 0x01,
  cmpWords = 0x02,      // compare word by word; bits 8-15 are the word scanner's mode
  cmpEmptyEqual = 0x04, // two empty ranges count as equal
  srchCaseSensitive = 0x01,
  srchBackwards = 0x02,
  srchNoOverlap = 0x20, // continue behind each occurrence
};

// Relation: 0 nothing compared, 1 equal, 2 the first sorts before, 3 after.
// Positions are counted from each range's base.
struct TCompareResult {
  int32_t Relation;
  int32_t PosA, PosB;
  int32_t WordPosB, WordLenB, WordPosA, WordLenA;
};

struct TMatchInfo {
  int32_t MatchPos, MatchLen, WordStart, WordLen; // all -1 when nothing was found
};

struct TSearchState {
  uint32_t Flags;
  int32_t PatternLen;
  int32_t Remaining; // positions still to scan; negative: to the end
  int32_t ScanPos;   // where the scan resumes
  int32_t TextLen;
  const uint8_t* Pattern;
  const uint8_t* Text;
  int32_t MatchPos, MatchLen, WordStart, WordLen;
  const int8_t* CaseTable;
};

// Returns true to go on, false to stop. WordStart and WordLen are 0 and -1.
using TMatchCallback = bool (*)(void* Data, int32_t Remaining, int32_t ScanPos, int32_t WordLen,
                                int32_t WordStart, int32_t MatchLen, int32_t MatchPos);
using TReplaceProgress = void (*)(void* UserData, int32_t Position);
// 6 replace, 8 replace this and all further ones, 3 stop, others skip.
using TReplaceConfirm = int32_t (*)(void* UserData, int32_t WordLen, int32_t WordStart,
                                    int32_t MatchLen, int32_t MatchPos);

void CompareRanges(const void* A, int32_t LenA, int32_t StartA, const void* B, int32_t LenB,
                   int32_t StartB, int32_t MaxLen, uint32_t Flags, const int8_t* CaseTable,
                   TCompareResult& Result);
void SearchBytes(const void* Text, int32_t TextLen, int32_t Start, int32_t Count,
                 const void* Pattern, int32_t PatternLen, uint32_t Flags, const int8_t* CaseTable,
                 TMatchCallback Callback, void* Data);
// Appends each occurrence's position to Positions (items of 1, 2 or 4
// bytes; other sizes give 0); returns the number of occurrences. A position
// that does not fit the item raises EIntOverflow and leaves Positions as it was.
int32_t CollectMatches(const void* Text, const void* Pattern, int32_t TextLen, int32_t Start,
                       int32_t Count, int32_t PatternLen, uint32_t Flags, const int8_t* CaseTable,
                       TMemBufInfo& Positions);
// A null State uses a state record of the calling thread.
void FindFirstMatch(TMatchInfo& Out, const int8_t* CaseTable, TSearchState* State, uint32_t Flags,
                    int32_t PatternLen, int32_t Count, int32_t Start, int32_t TextLen,
                    const void* Pattern, const void* Text);
void FindNextMatch(TSearchState* State, TMatchInfo& Out);
void FindTextMatch(const void* Text, const Str& Pattern, int32_t TextLen, int32_t Start,
                   int32_t Count, uint32_t Flags, TSearchState* State, const int8_t* CaseTable,
                   TMatchInfo& Out);
// Replaces the occurrences of OldText in the byte buffer, left to right
// (right to left with srchBackwards); replaced text is never searched
// again. Returns the number of replacements.
int32_t ReplaceAllMatches(void* UserData, TReplaceProgress OnProgress, TReplaceConfirm OnConfirm,
                          uint32_t Flags, int32_t NewLen, int32_t OldLen, int32_t Count,
                          int32_t Start, const void* NewText, const void* OldText,
                          TMemBufInfo& Buffer);

struct TWordInfo {
  int32_t Start; // offset from the base; -1 when there is no word
  int32_t Length;
  bool LineBreak; // a carriage-return word
};
// Mode & 7: 0 the first word, 1 the word after the one at Position, 2 the
// last word before End, 3 the word before the one at Position, 4 the word at
// Position (or the nearest one). Higher bits filter the character classes.
TWordInfo ScanWord(const void* Base, const void* End, int32_t Position, uint32_t Mode,
                   const uint8_t* ClassTable);
bool FindWordAt(const void* Text, int32_t Length, int32_t Position, uint32_t Mode, TWordInfo& Word);

struct TLineInfo {
  int32_t Start;  // -1 when there is no such line
  int32_t Length; // without the CR LF
  int32_t Number; // 0-based, with mode bit 0x80; else -1
};
// Mode & 15: 0 the line at Position, 1 the one before, 2 the one after, 3
// Lines lines further, 4 the first, 5 the last. Lines end at CR LF pairs.
void LocateLine(TLineInfo& Line, uint32_t Mode, int32_t Lines, int32_t Position, int32_t Length,
                const void* Text);

// ---- Range sets ----
// A sorted set of disjoint index ranges over an index space of Extent
// indexes, each range with two values, held in a reference-counted byte
// string (empty: no set): a 16-byte header, then 16 bytes per range. Range
// sets are values: assignment shares, every change first makes the string
// unique. Ranges that touch are merged into the first (which keeps its
// values) unless Value1 of either has rangeKeepApart set.

using TRangeSet = Str;

struct TRangeSetHeader {
  uint32_t RangeCount;
  int32_t Reserved1; // stays 0
  int32_t Extent;    // indexes 0 .. Extent - 1
  int32_t Reserved2; // stays 0
};

struct TRangeItem {
  int32_t First, Last; // inclusive
  uint32_t Value1, Value2;
};

// In Value1: the range is never merged with its neighbours, and adding it
// replaces what it covers.
constexpr uint32_t rangeKeepApart = 0x80000000u;

struct TRangeFind {
  const TRangeItem* Range; // the range holding the index, or null
  int32_t RangeIndex;      // its index, or that of the first range after it; -1 when none
  const TRangeItem* Last;  // where the search stopped (the final range when none follows)
  int32_t LastIndex;
};

// Visitor answers of ForEachRange.
enum : uint32_t {
  rangeVisitFound = 0,
  rangeVisitNext = 0x10000,
  rangeVisitAgain = 0x20000, // the visitor removed the range: look at the same index again
  rangeVisitStop = 0x80000000u,
};
using TRangeVisitProc = uint32_t (*)(TRangeSet& Set, TRangeItem* Range, void* Data);

void NewRangeSet(TRangeSet& Set);
void FreeRangeSet(TRangeSet& Set);
void AssignRangeSet(TRangeSet& Dest, const TRangeSet& Source);
void CopyRangeSet(const TRangeSet& Source, TRangeSet& Dest);
int32_t RangeSetCount(const TRangeSet& Set);
int32_t RangeSetExtent(const TRangeSet& Set);
const TRangeItem* GetRangeItem(const TRangeSet& Set, int32_t N);
void ReserveRangeSet(TRangeSet& Set, int32_t Size);
void ExtendRangeSet(TRangeSet& Set, int32_t Count);
// Changes the extent by Delta at Position (negative: the end).
void OpenRangeSpan(TRangeSet& Set, int32_t Position, int32_t Delta);
// False when no span remains inside the extent.
bool ClampRangeSpan(const TRangeSet& Set, int32_t& First, int32_t& Last);
void FindRange(const TRangeSet& Set, int32_t Index, TRangeFind& Where);
void AddRangeEx(TRangeSet& Set, int32_t First, int32_t Last, uint32_t Value1, uint32_t Value2);
void AddRange(TRangeSet& Set, int32_t First, int32_t Last);
void RemoveRangeSpan(TRangeSet& Set, int32_t First, int32_t Last);
void AddRangeSet(TRangeSet& Dest, const TRangeSet& Source);
void SubtractRangeSet(TRangeSet& Dest, const TRangeSet& Source);
// The indexes in exactly one of A and B, over the larger of both extents.
void RangeSetSymmetricDifference(const TRangeSet& A, const TRangeSet& B, TRangeSet& Result);
void InsertRangeSpan(TRangeSet& Set, int32_t Position, int32_t Count, const TRangeSet& Source);
void CopyRangeSpan(const TRangeSet& Set, int32_t Start, int32_t Count, TRangeSet& Dest);
void InitRangeSetForStr(const Str& Text, TRangeSet& Set, uint32_t Value1, uint32_t Value2);
bool GetRangeText(const Str& Text, const TRangeSet& Set, int32_t N, const TRangeItem** Range,
                  Str& Part);
// Calls Visit for the ranges from StartIndex on; returns the range the
// visitor found (and its index in FoundIndex), or null.
TRangeItem* ForEachRange(TRangeSet& Set, int32_t StartIndex, TRangeVisitProc Visit, void* Data,
                         int32_t* FoundIndex = nullptr);
