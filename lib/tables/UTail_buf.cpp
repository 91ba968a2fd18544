// Named-block container: adding, replacing, deleting and reading blocks of a
// container held in a growable byte buffer.
#include <cstring>
#include <functional>
#include <vector>

#include "tables/UTail.h"
#include "tables/zlib_com.h"
#include "text/Memory.h"

namespace {

// Stores v low byte first whatever the host's byte order. It works one byte at a time, so p needs
// no alignment; names and data of odd length leave the length words at odd positions.
void WriteU32(uint8_t* p, uint32_t v) noexcept {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Position of the list's start inside Buf (behind the marker with option 1),
// or -1.
int64_t ListOffset(const TMemBufInfo& Buf, uint32_t Flags) {
  // TailFindBlock reports offsets counted from the list's start, so the edits below add this base
  // to get a position in Buf. Five leading bytes, three of padding and eight of magic give a base
  // of 16.
  if (!(Flags & tfBehindMarker)) return 0;
  return TailDataOffset(Buf.Data, Buf.Size);
}

void CopyToBuf(const void* Data, int32_t Length, TMemBufInfo& Out) {
  // Emptied first, so a zero length leaves no earlier contents behind. Data must not point into
  // Out, whose bytes are given up here.
  SetBufSize(Out, 0);
  if (Length <= 0) return;
  InsertBytes(Length, 1, -1, Data, Out);
}

// Inflates the data of a block into Out; empty when absent or damaged.
bool Inflate(const TTailBlockInfo& Info, TMemBufInfo& Out) {
  void* block = nullptr;
  int32_t produced = 0;
  // Size 0 with a null block asks for a block supplied by the inflater. On failure Out is left as
  // it was, so the caller has to empty it beforehand.
  bool ok = DecompressWithProgress(Info.DataAddress, Info.DataLength, 0, block, produced);
  if (ok) CopyToBuf(block, produced, Out);
  FreeZBlock(block);
  return ok;
}

// Data handed in may lie inside the container itself (a block copied to
// another name): growing the buffer would move it away under the copy, so
// such bytes are taken aside first.
const void* TakeAside(const TMemBufInfo& Buf, const void* Data, int32_t Length,
                      std::vector<uint8_t>& Copy) {
  const uint8_t* p = static_cast<const uint8_t*>(Data);
  if (!p || Length <= 0 || !Buf.Data) return Data;
  // std::less orders pointers into unrelated objects too, which a plain < does not promise. Data
  // that starts outside the buffer is returned uncopied; otherwise the result lives in Copy, which
  // must outlast its use.
  if (std::less<>()(p, Buf.Data) || !std::less<>()(p, Buf.Data + Buf.Size)) return Data;
  Copy.assign(p, p + Length);
  return Copy.data();
}

} // namespace

uint8_t* TailFindMarkerIn(const TMemBufInfo& Buf) noexcept {
  return TailFindMarker(Buf.Data, Buf.Size);
}

int32_t TailDataOffsetOf(const TMemBufInfo& Buf) noexcept {
  return TailDataOffset(Buf.Data, Buf.Size);
}

// Null means that the marker was only just appended and nothing follows it; TailAddBlock relies on
// this to know that there is no terminator to drop. The padding is computed from Buf.Size, so the
// marker must be appended at exactly that size.
uint8_t* TailEnsureMarker(TMemBufInfo& Buf) {
  if (uint8_t* list = TailFindMarkerIn(Buf)) return list;
  uint8_t marker[12];
  int32_t n = TailMakeMarker(marker, Buf.Size);
  InsertBytes(n, 1, -1, marker, Buf);
  return nullptr;
}

bool TailFindBlockIn(const TMemBufInfo& Buf, const Str& Name, uint32_t Flags,
                     TTailBlockInfo& Info) noexcept {
  return TailFindBlock(Buf.Data, Buf.Size, Name, Info, Flags);
}

// A name already present wins: its data address is returned and nothing is written, so overwriting
// needs TailSetBlock. An empty name is refused because a name length of zero is what ends the
// list.
uint8_t* TailAddBlock(TMemBufInfo& Buf, const Str& Name, const void* Data, int32_t DataLength,
                      int32_t Extra, uint32_t Flags) {
  if (Name.Empty() || DataLength < 0 || Extra < 0) return nullptr;
  TTailBlockInfo info;
  if (TailFindBlockIn(Buf, Name, Flags, info)) return info.DataAddress;
  int64_t n = Name.Length();
  int64_t d = int64_t(DataLength) + Extra;
  // For "AB" with three bytes and Extra 2 this is 4 + 2 + 4 + 5 + 4 = 19, the last four being the
  // new terminator. DataLength plus Extra may exceed 32 bits, hence the wider type.
  int64_t total = 4 + n + 4 + d + 4;
  std::vector<uint8_t> aside;
  // Has to come before the marker or the gap is added, while Data still points at the bytes meant.
  Data = TakeAside(Buf, Data, DataLength, aside);
  // A terminator is dropped before the new block: the list's zero word, or
  // nothing right behind a freshly appended marker.
  bool dropLast = true;
  if (Flags & tfBehindMarker) {
    // A marker found with fewer than four bytes behind it has no zero word either; dropping four
    // bytes there would cut into the marker's second magic.
    if (!TailEnsureMarker(Buf))
      dropLast = false;
    else
      dropLast = Buf.Size - TailDataOffsetOf(Buf) >= 4;
  }
  // Without option 1 the last four bytes are taken for the terminator unseen, so the buffer must
  // be empty or end with a complete list.
  if (dropLast && Buf.Size >= 4) SetBufSize(Buf, Buf.Size - 4);
  int32_t at = Buf.Size;
  CheckedBufSize(int64_t(at) + total);
  InsertGap(static_cast<int32_t>(total), 1, -1, Buf);
  // The address is formed only after the gap is in, because growing may move the buffer; "at"
  // stays valid as a position.
  uint8_t* p = Buf.Data + at;
  WriteU32(p, static_cast<uint32_t>(n));
  std::memcpy(p + 4, Name.Ptr(), static_cast<size_t>(n));
  WriteU32(p + 4 + n, static_cast<uint32_t>(d));
  uint8_t* data = p + 8 + n;
  if (Data && DataLength > 0) std::memcpy(data, Data, static_cast<size_t>(DataLength));
  // The gap is zero-filled: Extra bytes and the terminator are in place.
  return data;
}

// Null does not always mean that nothing was found: it also comes back after a deletion and for
// DataLength 0, where the block stays with only its Extra bytes.
uint8_t* TailReplaceBlock(TMemBufInfo& Buf, const Str& Name, uint32_t Flags, int32_t DataLength,
                          int32_t Extra, const void* Data) {
  TTailBlockInfo info;
  if (!TailFindBlockIn(Buf, Name, Flags, info)) return nullptr;
  int64_t base = ListOffset(Buf, Flags);
  int32_t blockPos = static_cast<int32_t>(base + info.BlockOffset);
  if (DataLength < 0) {
    DeleteBytes(info.BlockLength, 1, blockPos, Buf);
    return nullptr;
  }
  if (Extra < 0) Extra = 0;
  std::vector<uint8_t> aside;
  Data = TakeAside(Buf, Data, DataLength, aside);
  // Kept as a position, not a pointer, since resizing may move the buffer.
  int32_t dataPos = static_cast<int32_t>(base + info.DataOffset);
  int64_t d = int64_t(DataLength) + Extra;
  CheckedBufSize(int64_t(Buf.Size) + d - info.DataLength);
  // Bytes are cut or added at the end of the data, so the blocks behind shift as a whole.
  // Replacing six bytes by one deletes five at dataPos + 1. Extra bytes inside the old length keep
  // their old contents.
  if (d < info.DataLength) {
    DeleteBytes(info.DataLength - static_cast<int32_t>(d), 1, dataPos + static_cast<int32_t>(d),
                Buf);
  } else if (d > info.DataLength) {
    InsertGap(static_cast<int32_t>(d) - info.DataLength, 1, dataPos + info.DataLength, Buf);
  }
  // The length word sits directly in front of the data and must match the new size, or the walk to
  // the next block goes astray.
  WriteU32(Buf.Data + dataPos - 4, static_cast<uint32_t>(d));
  if (Data && DataLength > 0)
    std::memmove(Buf.Data + dataPos, Data, static_cast<size_t>(DataLength));
  return DataLength == 0 ? nullptr : Buf.Data + dataPos;
}

bool TailDeleteBlock(TMemBufInfo& Buf, const Str& Name, uint32_t Flags) {
  TTailBlockInfo info;
  if (!TailFindBlockIn(Buf, Name, Flags, info)) return false;
  // BlockLength spans both length words, the name and the data, so the list closes up and keeps
  // its terminator. For "info" holding "260" that is 4 + 4 + 4 + 3 = 15 bytes.
  DeleteBytes(info.BlockLength, 1, static_cast<int32_t>(ListOffset(Buf, Flags) + info.BlockOffset),
              Buf);
  return true;
}

// A negative DataLength deletes an existing block and is refused for a missing one; the result is
// null both times.
uint8_t* TailSetBlock(TMemBufInfo& Buf, const Str& Name, const void* Data, int32_t DataLength,
                      int32_t Extra, uint32_t Flags) {
  TTailBlockInfo info;
  if (TailFindBlockIn(Buf, Name, Flags, info))
    return TailReplaceBlock(Buf, Name, Flags, DataLength, Extra, Data);
  return TailAddBlock(Buf, Name, Data, DataLength, Extra, Flags);
}

uint8_t* TailAddBuffer(TMemBufInfo& Buf, const Str& Name, const TMemBufInfo& Source,
                       uint32_t Flags) {
  return TailAddBlock(Buf, Name, Source.Data, Source.Size, 0, Flags);
}

uint8_t* TailAddString(TMemBufInfo& Buf, const Str& Name, const Str& Text, uint32_t Flags) {
  return TailAddBlock(Buf, Name, Text.Ptr(), Text.Length(), (Flags & tfWithZero) ? 1 : 0, Flags);
}

uint8_t* TailSetString(TMemBufInfo& Buf, const Str& Name, const Str& Text, uint32_t Flags) {
  uint8_t* r =
      TailSetBlock(Buf, Name, Text.Ptr(), Text.Length(), (Flags & tfWithZero) ? 1 : 0, Flags);
  // A shrunk block keeps the old bytes behind the new text, so the
  // terminator that option 4 stores is written explicitly.
  TTailBlockInfo info;
  // Looked up afresh, since r is null for an empty text. "ab" set over "a long value" leaves the
  // bytes a, b, l until the l is zeroed here.
  if ((Flags & tfWithZero) && TailFindBlockIn(Buf, Name, Flags, info) &&
      info.DataLength > Text.Length())
    info.DataAddress[Text.Length()] = 0;
  return r;
}

// Stores four raw bytes, 0x01020304 as 4, 3, 2, 1. TailGetInteger parses text, so it is not the
// reader for such a block.
uint8_t* TailAddInteger(TMemBufInfo& Buf, const Str& Name, int32_t Value, uint32_t Flags) {
  uint8_t v[4];
  WriteU32(v, static_cast<uint32_t>(Value));
  return TailAddBlock(Buf, Name, v, 4, 0, Flags);
}

uint8_t* TailAddCompressed(TMemBufInfo& Buf, const Str& Name, const void* Data, int32_t Length,
                           uint32_t Flags) {
  TTailBlockInfo info;
  if (Name.Empty() || Length < 0) return nullptr;
  // Tested before compressing, so an existing name costs no work.
  if (TailFindBlockIn(Buf, Name, Flags, info)) return info.DataAddress;
  void* packed = nullptr;
  int32_t packedLen = 0;
  if (!CompressWithProgress(Data, Length, packed, packedLen)) return nullptr;
  uint8_t* r = nullptr;
  // TailAddBlock may throw while packed is held by a plain pointer, so it is freed on both ways
  // out.
  try {
    r = TailAddBlock(Buf, Name, packed, packedLen, 0, Flags);
  } catch (...) {
    FreeZBlock(packed);
    throw;
  }
  FreeZBlock(packed);
  return r;
}

uint8_t* TailAddCompressedBuffer(TMemBufInfo& Buf, const Str& Name, const TMemBufInfo& Source,
                                 uint32_t Flags) {
  return TailAddCompressed(Buf, Name, Source.Data, Source.Size, Flags);
}

uint8_t* TailAddCompressedString(TMemBufInfo& Buf, const Str& Name, const Str& Text,
                                 uint32_t Flags) {
  return TailAddCompressed(Buf, Name, Text.Ptr(), Text.Length(), Flags);
}

// Out is emptied before the search, so Data must not lie in it. The result tells an absent block
// from an empty one; both leave Out empty.
bool TailGetBlockData(const void* Data, int32_t Size, const Str& Name, TMemBufInfo& Out,
                      uint32_t Flags) {
  TTailBlockInfo info;
  SetBufSize(Out, 0);
  if (!TailFindBlock(Data, Size, Name, info, Flags)) return false;
  CopyToBuf(info.DataAddress, info.DataLength, Out);
  return true;
}

bool TailGetBlock(const TMemBufInfo& Buf, const Str& Name, TMemBufInfo& Out, uint32_t Flags) {
  return TailGetBlockData(Buf.Data, Buf.Size, Name, Out, Flags);
}

bool TailGetString(const TMemBufInfo& Buf, const Str& Name, uint32_t Flags, Str& Text) {
  TTailBlockInfo info;
  ClearStr(Text);
  if (!TailFindBlockIn(Buf, Name, Flags, info)) return false;
  Text = Str(info.DataAddress, info.DataLength);
  return true;
}

// The lookup uses flags 0: exact case, and a list at the buffer's start. Text that does not parse
// to its last character gives Default.
int32_t TailGetInteger(const TMemBufInfo& Buf, const Str& Name, int32_t Default) {
  Str s;
  if (!TailGetString(Buf, Name, 0, s) || s.Empty()) return Default;
  // Decimal (or "$" hexadecimal) text; the smallest 32-bit integer too.
  const char* p = s.c_str();
  int32_t n = s.Length(), i = 0;
  while (i < n && p[i] == ' ') ++i;
  bool neg = false, sign = false;
  if (i < n && (p[i] == '-' || p[i] == '+')) {
    sign = true;
    neg = p[i++] == '-';
  }
  if (i >= n) return Default;
  int64_t v = 0;
  // At most eight digits, taken as a 32-bit pattern, so "$FFFFFFFF" is -1. With a sign in front
  // the "$" falls through to the decimal loop and gives Default.
  if (p[i] == '$' && !sign) {
    if (++i >= n || n - i > 8) return Default;
    for (; i < n; ++i) {
      char c = p[i];
      int dgt = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
      if (dgt < 0) return Default;
      v = v * 16 + dgt;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(v));
  }
  int32_t digits = 0;
  for (; i < n; ++i, ++digits) {
    // Testing v before multiplying keeps it far from the 64-bit limit however many digits follow.
    if (p[i] < '0' || p[i] > '9' || v > 2147483648LL) return Default;
    v = v * 10 + (p[i] - '0');
  }
  if (digits == 0) return Default;
  if (neg) v = -v;
  // The sign is applied first, so "-2147483648" passes while "2147483648" gives Default.
  if (v < INT32_MIN || v > INT32_MAX) return Default;
  return static_cast<int32_t>(v);
}

bool TailGetDecompressedRaw(const void* Data, int32_t Size, const Str& Name, uint32_t Flags,
                            TMemBufInfo& Out) {
  TTailBlockInfo info;
  SetBufSize(Out, 0);
  if (!TailFindBlock(Data, Size, Name, info, Flags)) return false;
  return Inflate(info, Out);
}

bool TailGetDecompressed(const TMemBufInfo& Buf, const Str& Name, uint32_t Flags,
                         TMemBufInfo& Out) {
  return TailGetDecompressedRaw(Buf.Data, Buf.Size, Name, Flags, Out);
}

bool TailGetDecompressedString(const TMemBufInfo& Buf, const Str& Name, uint32_t Flags, Str& Text) {
  ClearStr(Text);
  TTailBlockInfo info;
  if (!TailFindBlockIn(Buf, Name, Flags, info)) return false;
  void* block = nullptr;
  int32_t produced = 0;
  bool ok = DecompressWithProgress(info.DataAddress, info.DataLength, 0, block, produced);
  if (ok) Text = Str(block, produced);
  FreeZBlock(block);
  return ok;
}
