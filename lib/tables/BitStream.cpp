// Bit-field streams.
#include "tables/BitStream.h"

#include <array>

#include "text/Misc.h"

namespace {

// At the largest bit offset, 7, an element of 25 bits ends at bit 32, so it never touches more
// than four bytes.
constexpr int32_t MaxWidth = 25;

// Bytes an element at bit offset O of width W touches.
inline int32_t BytesFor(int32_t O, int32_t W) {
  // Rounds up to whole bytes: 9 bits at offset 5 give (5 + 9 + 7) / 8 = 2.
  return (O + W + 7) / 8;
}

uint8_t* DirectCursor(const TBitStream& s) {
  return reinterpret_cast<uint8_t*>(s.Cursor);
}

// With a buffer the cursor is a byte offset, not an address, so it stays valid when growing moves
// the data.
uint8_t* BufferCursor(const TBitStream& s) {
  return s.Buffer->Data + s.Cursor;
}

void NoGrow(TBitStream&, intptr_t) {}

void GrowBuffer(TBitStream& s, intptr_t ByteOffset) {
  if (ByteOffset >= s.Buffer->Size)
    SetBufSize(*s.Buffer, CheckedBufSize(int64_t(ByteOffset) + 1, s.Buffer->Capacity));
}

// Starts from the low-bit-first defaults and lets matching table entries replace them one by one.
// The low 16 bits of a key are the width, higher bits tell the kind of routine, and key 0 ends the
// table. It must run again whenever the width changes.
void BindRoutines(TBitStream& s) {
  s.ReadElement = BitReadLsbFirst;
  s.WriteElement = BitWriteLsbFirst;
  s.AdvanceCursor = BitAdvance;
  if (s.WidthTable)
    for (const TBitWidthEntry* e = s.WidthTable; e->Key != 0; ++e) {
      if (int32_t(e->Key & 0xFFFF) != s.Width) continue;
      if (e->Key & bitWriteEntry)
        s.WriteElement = e->Write;
      else if (e->Key & bitAdvanceEntry)
        s.AdvanceCursor = e->Advance;
      else
        s.ReadElement = e->Read;
    }
}

// Whether the element under the cursor lies inside the stream's area.
bool ElementInside(const TBitStream& s, bool writing) {
  int64_t bits = int64_t(s.BitOffset) + s.Width;
  if (s.Buffer) {
    intptr_t off = static_cast<intptr_t>(s.Cursor);
    if (off < 0) return false;
    // Writes have no upper limit because the buffer grows under them. A read must end within Size:
    // with 2 bytes, 4 bits at byte 1, offset 4 just fit, 5 do not.
    return writing || int64_t(off) * 8 + bits <= int64_t(s.Buffer->Size) * 8;
  }
  // BytesLeft counts from the cursor's byte, hence the bit offset is part of bits. A negative
  // BytesDone means the cursor was moved to before the start.
  return s.Cursor != 0 && s.BytesDone >= 0 && bits <= int64_t(s.BytesLeft) * 8;
}

} // namespace

// With a buffer, Address is ignored and the pointer is taken after growing, since growing may move
// the data. Writers therefore ask anew for each byte.
uint8_t* BitStreamWriteByte(TBitStream& Stream, uint8_t* Address, int32_t Index) {
  if (!Stream.Buffer) return Address + Index;
  intptr_t off = static_cast<intptr_t>(Stream.Cursor) + Index;
  Stream.Grow(Stream, off);
  return Stream.Buffer->Data + off;
}

// Bytes B4 01 at offset 4, width 5: v is 0x01B4, shifted right by 4 it is 0x1B, and the mask
// leaves 27.
uint32_t BitReadLsbFirst(const TBitStream& Stream, const uint8_t* Address, int32_t BitOffset) {
  uint64_t v = 0;
  int32_t n = BytesFor(BitOffset, Stream.Width);
  for (int32_t i = 0; i < n; ++i) v |= uint64_t(Address[i]) << (8 * i);
  return uint32_t(v >> BitOffset) & Stream.Mask;
}

void BitWriteLsbFirst(TBitStream& Stream, uint8_t* Address, int32_t BitOffset, uint32_t Mask,
                      uint32_t Value) {
  uint64_t m = uint64_t(Mask) << BitOffset, v = (uint64_t(Value) << BitOffset) & m;
  // Runs until no mask bits are left above byte i; bits outside the mask keep their old value.
  for (int32_t i = 0; m >> (8 * i); ++i) {
    uint8_t mb = uint8_t(m >> (8 * i)), vb = uint8_t(v >> (8 * i));
    uint8_t* p = BitStreamWriteByte(Stream, Address, i);
    *p = uint8_t((*p & ~mb) | vb);
  }
}

// The first byte is the highest here. Bytes B4 01 at offset 4, width 5: v is 0xB401, the shift is
// 16 - 4 - 5 = 7, and the mask leaves 8.
uint32_t BitReadMsbFirst(const TBitStream& Stream, const uint8_t* Address, int32_t BitOffset) {
  uint64_t v = 0;
  int32_t n = BytesFor(BitOffset, Stream.Width);
  for (int32_t i = 0; i < n; ++i) v = (v << 8) | Address[i];
  return uint32_t(v >> (8 * n - BitOffset - Stream.Width)) & Stream.Mask;
}

void BitWriteMsbFirst(TBitStream& Stream, uint8_t* Address, int32_t BitOffset, uint32_t Mask,
                      uint32_t Value) {
  int32_t n = BytesFor(BitOffset, Stream.Width);
  int32_t shift = 8 * n - BitOffset - Stream.Width;
  uint64_t m = uint64_t(Mask) << shift, v = (uint64_t(Value) << shift) & m;
  for (int32_t i = 0; i < n; ++i) {
    int32_t at = 8 * (n - 1 - i);
    uint8_t mb = uint8_t(m >> at), vb = uint8_t(v >> at);
    // A byte without mask bits is neither touched nor allowed to grow the buffer.
    if (!mb) continue;
    uint8_t* p = BitStreamWriteByte(Stream, Address, i);
    *p = uint8_t((*p & ~mb) | vb);
  }
}

// Works backwards as well, because the shift rounds down: from offset 2, one element of width 5
// back gives -3 bits, that is one byte back and offset 5.
void BitAdvance(TBitStream& Stream, int32_t Elements) {
  int64_t bits = Stream.BitOffset + int64_t(Elements) * Stream.Width;
  Stream.Cursor += static_cast<uintptr_t>(static_cast<intptr_t>(bits >> 3));
  Stream.BitOffset = int32_t(bits & 7);
}

namespace {

// Width w has its read entry at 2 * (w - 1) and its write entry right after it; the zero key in
// the last place ends the table.
constexpr std::array<TBitWidthEntry, 2 * MaxWidth + 1> MakeMsbTable() {
  std::array<TBitWidthEntry, 2 * MaxWidth + 1> t{};
  for (uint32_t w = 1; w <= MaxWidth; ++w) {
    t[2 * (w - 1)] = BitReadEntry(w, BitReadMsbFirst);
    t[2 * (w - 1) + 1] = BitWriteEntry(w, BitWriteMsbFirst);
  }
  t[2 * MaxWidth] = TBitWidthEntry{};
  return t;
}

constexpr auto MsbTable = MakeMsbTable();

} // namespace

const TBitWidthEntry* const MsbFirstWidthTable = MsbTable.data();

void InitBitStream(TBitStream& Stream, void* Data, int32_t ByteCount, int32_t ItemCount,
                   int32_t Width, const TBitWidthEntry* WidthTable) {
  if (Width < 1 || Width > MaxWidth) EmmRaiseError(SmmBadParameter);
  TBitStream s{};
  s.Cursor = reinterpret_cast<uintptr_t>(Data);
  // A positive ByteCount wins over ItemCount. 10 bytes at width 3 hold 26 whole items; without a
  // byte count, 5 items of width 3 need 2 bytes.
  if (ByteCount > 0) {
    s.BytesLeft = ByteCount;
    s.ItemsLeft = int32_t(int64_t(ByteCount) * 8 / Width);
  } else {
    s.ItemsLeft = ItemCount > 0 ? ItemCount : 0;
    s.BytesLeft = CheckedBufSize((int64_t(s.ItemsLeft) * Width + 7) / 8);
  }
  s.Width = Width;
  s.Mask = (uint32_t(1) << Width) - 1;
  s.GetCursor = DirectCursor;
  s.Grow = NoGrow;
  s.WidthTable = WidthTable;
  BindRoutines(s);
  // The whole record is replaced, so nothing of an earlier use remains, an attached buffer
  // included.
  Stream = s;
}

// The position and the counters stay as they are; only the width, the mask and the routines
// change.
void SetBitWidth(TBitStream& Stream, int32_t Width) {
  if (Width < 1 || Width > MaxWidth) EmmRaiseError(SmmBadParameter);
  Stream.Width = Width;
  Stream.Mask = (uint32_t(1) << Width) - 1;
  BindRoutines(Stream);
}

void SetBitStreamBuffer(TBitStream& Stream, TMemBufInfo* Buffer) {
  if (Buffer == Stream.Buffer) return;
  if (Stream.Buffer) { // back to an address
    // The offset must become an address while Buffer is still set. Changing from one buffer to
    // another also passes through this address.
    Stream.Cursor = reinterpret_cast<uintptr_t>(BufferCursor(Stream));
    Stream.Buffer = nullptr;
  }
  if (Buffer) {
    // An address inside the buffer's data becomes its offset; anything else
    // (a stream set up without data) starts at the buffer's beginning.
    uintptr_t base = reinterpret_cast<uintptr_t>(Buffer->Data);
    // The end itself is accepted, so a stream standing just behind the data can go on by
    // appending.
    Stream.Cursor = Buffer->Data && Stream.Cursor >= base && Stream.Cursor <= base + Buffer->Size
                        ? Stream.Cursor - base
                        : 0;
    Stream.Buffer = Buffer;
    Stream.GetCursor = BufferCursor;
    Stream.Grow = GrowBuffer;
  } else {
    Stream.GetCursor = DirectCursor;
    Stream.Grow = NoGrow;
  }
}

void CopyBitStream(const TBitStream& Source, TBitStream& Dest) {
  // Both streams then share the same data or buffer; only the position and counters are separate.
  Dest = Source;
}

// Outside the area the result is 0, which a caller cannot tell from a stored 0. Neither reading
// nor writing moves the cursor; that is left to SkipBits.
uint32_t ReadBitItem(const TBitStream& Stream) {
  if (!ElementInside(Stream, false)) return 0;
  return Stream.ReadElement(Stream, Stream.GetCursor(Stream), Stream.BitOffset);
}

void WriteBitItem(TBitStream& Stream, uint32_t Value) {
  if (!ElementInside(Stream, true)) return;
  // In buffer mode each byte's address is found during the write, so none is passed.
  uint8_t* at = Stream.Buffer ? nullptr : Stream.GetCursor(Stream);
  Stream.WriteElement(Stream, at, Stream.BitOffset, Stream.Mask, Value & Stream.Mask);
}

void SkipBits(TBitStream& Stream, int32_t Count) {
  // The move must fit the counters (and a 32-bit address) before it is made.
  CheckedInt32((Stream.BitOffset + int64_t(Count) * Stream.Width) >> 3);
  // The advance routine may come from the width table, so the bytes moved are measured from the
  // cursor, not computed. Five items of width 3 from offset 0 move one byte and leave offset 7. A
  // negative Count moves back and reverses the counters.
  intptr_t before = static_cast<intptr_t>(Stream.Cursor);
  Stream.AdvanceCursor(Stream, Count);
  int32_t moved = CheckedInt32(int64_t(static_cast<intptr_t>(Stream.Cursor) - before));
  Stream.ItemsDone = CheckedAdd(Stream.ItemsDone, Count);
  Stream.ItemsLeft = CheckedSub(Stream.ItemsLeft, Count);
  Stream.BytesDone = CheckedAdd(Stream.BytesDone, moved);
  Stream.BytesLeft = CheckedSub(Stream.BytesLeft, moved);
}
