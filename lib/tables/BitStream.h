// Bit-field streams: a cursor over packed elements of 1 to 25 bits in a
// byte area (or appending to a growable byte buffer), reading or writing
// the element under the cursor and moving by whole elements.
//
// The default bit order takes the least significant bit first. Widths with
// an order of their own get routines through a width table; the
// most-significant-first routines below serve any width (device-independent
// bitmaps store 1- and 4-bit pixels that way).
//
// Reads and writes never leave the stream's area: an element that does not
// lie wholly inside it (in buffer mode: a read past the buffer's size) reads
// as 0 and is not written.
#pragma once

#include <cstdint>

#include "text/Memory.h"

struct TBitStream;

using TBitCursorProc = uint8_t* (*)(const TBitStream& Stream);
// Buffer mode: makes the buffer's size reach the byte at ByteOffset.
using TBitGrowProc = void (*)(TBitStream& Stream, intptr_t ByteOffset);
using TBitReadProc = uint32_t (*)(const TBitStream& Stream, const uint8_t* Address,
                                  int32_t BitOffset);
using TBitWriteProc = void (*)(TBitStream& Stream, uint8_t* Address, int32_t BitOffset,
                               uint32_t Mask, uint32_t Value);
// Moves the cursor (Cursor and BitOffset) by Elements elements.
using TBitAdvanceProc = void (*)(TBitStream& Stream, int32_t Elements);

// Width table entry; a table ends with a key of 0. The low 16 bits of the
// key are the width; bitWriteEntry marks a write routine, bitAdvanceEntry an
// advance routine, neither a read routine.
enum : uint32_t { bitWriteEntry = 0x10000, bitAdvanceEntry = 0x20000 };
struct TBitWidthEntry {
  uint32_t Key;
  union {
    TBitReadProc Read;
    TBitWriteProc Write;
    TBitAdvanceProc Advance;
  };
};
constexpr TBitWidthEntry BitReadEntry(uint32_t Width, TBitReadProc P) {
  TBitWidthEntry e{};
  e.Key = Width;
  e.Read = P;
  return e;
}
constexpr TBitWidthEntry BitWriteEntry(uint32_t Width, TBitWriteProc P) {
  TBitWidthEntry e{};
  e.Key = Width | bitWriteEntry;
  e.Write = P;
  return e;
}
constexpr TBitWidthEntry BitAdvanceEntry(uint32_t Width, TBitAdvanceProc P) {
  TBitWidthEntry e{};
  e.Key = Width | bitAdvanceEntry;
  e.Advance = P;
  return e;
}

struct TBitStream {
  uintptr_t Cursor;    // address of the byte holding the element's first bit; buffer mode: offset
  TMemBufInfo* Buffer; // buffer mode: the byte buffer written into
  int32_t BytesDone;   // bytes the cursor has moved
  int32_t ItemsDone;   // elements the cursor has moved
  int32_t BytesLeft;   // bytes remaining from the cursor's byte
  int32_t ItemsLeft;   // elements remaining
  uint32_t Mask;       // (1 shl Width) - 1
  int32_t Width;       // bits per element, 1 to 25
  int32_t BitOffset;   // bit position of the element inside its first byte (0-7)
  TBitCursorProc GetCursor;
  TBitGrowProc Grow;
  TBitReadProc ReadElement;
  TBitWriteProc WriteElement;
  TBitAdvanceProc AdvanceCursor;
  const TBitWidthEntry* WidthTable;
};

// With ByteCount > 0 the stream holds ByteCount x 8 div Width elements,
// otherwise ItemCount elements in ItemCount x Width bits rounded up to
// bytes. A width outside 1..25 raises EmmError ("Bad Parameter!").
void InitBitStream(TBitStream& Stream, void* Data, int32_t ByteCount, int32_t ItemCount,
                   int32_t Width, const TBitWidthEntry* WidthTable);
void SetBitWidth(TBitStream& Stream, int32_t Width);
// Switches to buffer mode (the cursor becomes an offset into the buffer's
// data, writes grow the buffer) or back (null).
void SetBitStreamBuffer(TBitStream& Stream, TMemBufInfo* Buffer);
void CopyBitStream(const TBitStream& Source, TBitStream& Dest);
uint32_t ReadBitItem(const TBitStream& Stream);
void WriteBitItem(TBitStream& Stream, uint32_t Value);
void SkipBits(TBitStream& Stream, int32_t Count);
inline void NextItem(TBitStream& Stream) {
  SkipBits(Stream, 1);
}

// The default routines (least significant bit first).
uint32_t BitReadLsbFirst(const TBitStream& Stream, const uint8_t* Address, int32_t BitOffset);
void BitWriteLsbFirst(TBitStream& Stream, uint8_t* Address, int32_t BitOffset, uint32_t Mask,
                      uint32_t Value);
void BitAdvance(TBitStream& Stream, int32_t Elements);
// Most significant bit first: BitOffset counts from the top bit of the byte.
uint32_t BitReadMsbFirst(const TBitStream& Stream, const uint8_t* Address, int32_t BitOffset);
void BitWriteMsbFirst(TBitStream& Stream, uint8_t* Address, int32_t BitOffset, uint32_t Mask,
                      uint32_t Value);
// Most-significant-first read and write routines for every width.
extern const TBitWidthEntry* const MsbFirstWidthTable;

// For write routines: the address of byte Index of the element, brought
// inside the buffer first in buffer mode (where Address is null).
uint8_t* BitStreamWriteByte(TBitStream& Stream, uint8_t* Address, int32_t Index);
