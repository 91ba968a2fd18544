// Named-block container: marker search, block walk and lookup on plain
// (address, size) ranges. These read mapped files and outside buffers in
// place, so each step is bounds-checked in 64-bit arithmetic first.
#include "tables/UTail.h"

#include <cstring>

namespace {

uint32_t ReadU32(const uint8_t* p) noexcept {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint8_t SwapAsciiCase(uint8_t c) noexcept {
  if (c >= 'A' && c <= 'Z') return uint8_t(c + 32);
  if (c >= 'a' && c <= 'z') return uint8_t(c - 32);
  return c;
}

bool SameName(const uint8_t* a, const uint8_t* b, int32_t n, bool ignoreCase) noexcept {
  if (!ignoreCase) return std::memcmp(a, b, static_cast<size_t>(n)) == 0;
  for (int32_t i = 0; i < n; ++i)
    if (a[i] != b[i] && SwapAsciiCase(b[i]) != a[i]) return false;
  return true;
}

} // namespace

uint32_t TailMagic() noexcept {
  // Composed at run time, so that no copy of the magic lies in our own
  // program image, where a scan of the image would take it for a marker.
  static volatile uint8_t base = 'A';
  uint32_t b = base;
  return (b + ('K' - 'A')) | (b + ('E' - 'A')) << 8 | (b + ('R' - 'A')) << 16 |
         (b + ('O' - 'A')) << 24;
}

int32_t TailMakeMarker(void* Dest, int32_t Size) noexcept {
  int32_t pad = 4 - static_cast<int32_t>(static_cast<uint32_t>(Size) % 4);
  uint8_t* d = static_cast<uint8_t*>(Dest);
  std::memset(d, 0, static_cast<size_t>(pad - 1));
  d[pad - 1] = static_cast<uint8_t>(pad);
  uint32_t m = TailMagic();
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < 4; ++i) d[pad + 4 * k + i] = static_cast<uint8_t>(m >> (8 * i));
  return pad + 8;
}

uint8_t* TailFindMarker(const void* Data, int32_t Size) noexcept {
  if (!Data || Size < 12) return nullptr; // smallest marker: pad 4 + magic
  const uint8_t* p = static_cast<const uint8_t*>(Data);
  uint32_t m = TailMagic();
  // Words at multiples of 4; the first cannot be a marker (no pad byte in
  // front), and both magic words must lie wholly inside the range.
  for (int64_t i = 4; i + 8 <= Size; i += 4) {
    if (ReadU32(p + i) != m || ReadU32(p + i + 4) != m) continue;
    uint8_t pad = p[i - 1];
    if (pad >= 1 && pad <= 4) return const_cast<uint8_t*>(p + i + 8);
  }
  return nullptr;
}

int32_t TailDataOffset(const void* Data, int32_t Size) noexcept {
  uint8_t* list = TailFindMarker(Data, Size);
  return list ? static_cast<int32_t>(list - static_cast<const uint8_t*>(Data)) : -1;
}

void InitTailBlockInfo(TTailBlockInfo& Info) noexcept {
  Info = {-1, -1, nullptr, -1, -1, nullptr};
}

bool TailFindBlockRaw(const void* ListStart, const void* Name, int32_t NameLength, int32_t Size,
                      uint32_t Flags, TTailBlockInfo& Info) noexcept {
  InitTailBlockInfo(Info);
  if (!ListStart || !Name || NameLength <= 0 || Size <= 0) return false;
  const uint8_t* base = static_cast<const uint8_t*>(ListStart);
  const uint8_t* name = static_cast<const uint8_t*>(Name);
  bool ignoreCase = (Flags & tfIgnoreCase) != 0;
  // One walk checks the whole chain and remembers the first match; a chain
  // that does not end in its terminator inside Size finds nothing.
  int64_t pos = 0, hit = -1;
  for (;;) {
    if (pos + 4 > Size) return false;
    int32_t n = static_cast<int32_t>(ReadU32(base + pos));
    if (n == 0) break;
    if (n < 0) return false;
    int64_t dpos = pos + 4 + n;
    if (dpos + 4 > Size) return false;
    int32_t d = static_cast<int32_t>(ReadU32(base + dpos));
    if (d < 0) return false;
    int64_t next = dpos + 4 + d;
    if (next >= Size) return false;
    if (hit < 0 && n == NameLength && SameName(base + pos + 4, name, n, ignoreCase)) hit = pos;
    pos = next;
  }
  if (hit < 0) return false;
  int32_t n = static_cast<int32_t>(ReadU32(base + hit));
  int32_t d = static_cast<int32_t>(ReadU32(base + hit + 4 + n));
  uint8_t* b = const_cast<uint8_t*>(base);
  Info.BlockOffset = static_cast<int32_t>(hit);
  Info.BlockAddress = b + hit;
  Info.BlockLength = n + d + 8;
  Info.DataOffset = static_cast<int32_t>(hit + 8 + n);
  Info.DataAddress = b + Info.DataOffset;
  Info.DataLength = d;
  return true;
}

bool TailFindBlock(const void* Data, int32_t Size, const Str& Name, TTailBlockInfo& Info,
                   uint32_t Flags) noexcept {
  InitTailBlockInfo(Info);
  const uint8_t* list = static_cast<const uint8_t*>(Data);
  int64_t avail = Size;
  if (Flags & tfBehindMarker) {
    list = TailFindMarker(Data, Size);
    if (!list) return false;
    avail = Size - (list - static_cast<const uint8_t*>(Data));
  }
  return TailFindBlockRaw(list, Name.Ptr(), Name.Length(), static_cast<int32_t>(avail), Flags,
                          Info);
}

void TailEnumBlocks(const void* ListStart, int32_t Size, TTailEnumCallback Callback, void* User) {
  if (!ListStart || !Callback || Size <= 0) return;
  const uint8_t* base = static_cast<const uint8_t*>(ListStart);
  uint8_t* b = const_cast<uint8_t*>(base);
  int64_t pos = 0;
  while (pos + 4 <= Size) {
    int32_t n = static_cast<int32_t>(ReadU32(base + pos));
    if (n <= 0) return;
    int64_t dpos = pos + 4 + n;
    if (dpos + 4 > Size) return;
    int32_t d = static_cast<int32_t>(ReadU32(base + dpos));
    if (d < 0 || dpos + 4 + d > Size) return;
    TTailBlockRecord rec;
    rec.Name = Str(base + pos + 4, n);
    rec.Info.BlockOffset = static_cast<int32_t>(pos);
    rec.Info.BlockAddress = b + pos;
    rec.Info.BlockLength = n + d + 8;
    rec.Info.DataOffset = static_cast<int32_t>(dpos + 4);
    rec.Info.DataAddress = b + dpos + 4;
    rec.Info.DataLength = d;
    if (!Callback(rec, User)) return;
    pos = dpos + 4 + d;
  }
}
