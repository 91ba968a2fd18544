// Names in font file bytes: the FONTDIR resource and module description of
// NE/PE font resource files, and the name table of TrueType/OpenType files.
// Font files come from outside: every offset and length is checked against
// the bytes given before it is followed.
#include <cstring>
#include <vector>

#include "fonts/FontUt.h"
#include "sys/DumpUt.h"

namespace {

uint16_t U16LE(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32LE(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t U16BE(const uint8_t* p) {
  return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
uint32_t U32BE(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// True when [Pos, Pos + Len) lies inside Size bytes.
bool Fits(uint64_t Pos, uint64_t Len, uint64_t Size) {
  return Pos <= Size && Len <= Size - Pos;
}

// A zero-terminated text starting at Pos; false when no terminator lies
// inside the bytes. Next receives the position behind the terminator.
bool ZText(const uint8_t* Data, uint64_t Size, uint64_t Pos, Str& Text, uint64_t& Next) {
  if (Pos >= Size) return false;
  const void* end = std::memchr(Data + Pos, 0, Size - Pos);
  if (!end) return false;
  uint64_t len = static_cast<const uint8_t*>(end) - (Data + Pos);
  Text = Str(Data + Pos, static_cast<int32_t>(len));
  Next = Pos + len + 1;
  return true;
}

bool IsBlankOrControl(uint8_t C) {
  return C <= 32;
}

void TrimBlanksAndControls(Str& S) {
  std::string_view v = S.View();
  size_t a = 0, b = v.size();
  while (a < b && IsBlankOrControl(static_cast<uint8_t>(v[a]))) ++a;
  while (b > a && IsBlankOrControl(static_cast<uint8_t>(v[b - 1]))) --b;
  if (a != 0 || b != v.size()) S = Str(v.substr(a, b - a));
}

// The module description of an NE image: the first entry of the
// non-resident name table (a length byte and the text).
void ReadNeDescription(const uint8_t* Data, uint32_t Size, const TImageHeaders& H, Str& Text) {
  Text = Str();
  uint64_t ne = static_cast<uint64_t>(H.Header - Data);
  if (!Fits(ne, 0x40, Size)) return;
  uint64_t pos = U32LE(Data + ne + 0x2C);
  if (pos == 0 || !Fits(pos, 1, Size)) return;
  uint64_t len = Data[pos];
  if (len == 0 || !Fits(pos + 1, len, Size)) return;
  std::string_view v(reinterpret_cast<const char*>(Data + pos + 1), len);
  size_t colon = v.find(':');
  if (colon != std::string_view::npos) v.remove_prefix(colon + 1);
  Text = Str(v);
  TrimBlanksAndControls(Text);
}

// Offset of font Index of a TrueType/OpenType file or collection; false when
// there is none.
bool SfntFontOffset(const uint8_t* Data, uint32_t Size, int32_t Index, uint64_t& Offset) {
  if (Index < 0 || Index >= SfntFontCount(Data, Size)) return false;
  if (U32BE(Data) == 0x74746366) { // "ttcf"
    Offset = U32BE(Data + 12 + 4 * uint64_t(Index));
  } else {
    Offset = 0;
  }
  return Fits(Offset, 12, Size);
}

bool IsSfntVersion(uint32_t Tag) {
  return Tag == 0x00010000 || Tag == 0x74727565 /* true */ || Tag == 0x4F54544F /* OTTO */;
}

// Macintosh Roman names: ASCII as it is, the rest as "?".
void MacRomanToAnsi(const uint8_t* P, uint32_t Len, Str& Name) {
  Str s;
  SetStrZeroed(static_cast<int32_t>(Len), s);
  char* out = s.Unique();
  for (uint32_t i = 0; i < Len; ++i) out[i] = P[i] < 0x80 ? static_cast<char>(P[i]) : '?';
  Name = s;
}

void Utf16BeToAnsi(const uint8_t* P, uint32_t Len, Str& Name) {
  std::vector<char16_t> w(Len / 2);
  for (size_t i = 0; i < w.size(); ++i) w[i] = static_cast<char16_t>(U16BE(P + 2 * i));
  if (w.empty()) {
    Name = Str();
    return;
  }
  WideToAnsiStr(w.data(), static_cast<int32_t>(w.size()), Name);
}

} // namespace

int32_t FontDataKind(const void* Data, uint32_t Size) {
  const uint8_t* d = static_cast<const uint8_t*>(Data);
  if (!d || Size < 4) return FontDataUnknown;
  if (d[0] == 'M' && d[1] == 'Z') {
    TImageHeaders h;
    return OpenImageHeaders(Data, Size, h) == ImageOk ? FontDataResource : FontDataUnknown;
  }
  return SfntFontCount(Data, Size) > 0 ? FontDataSfnt : FontDataUnknown;
}

bool ReadFontDirNames(const void* Data, uint32_t Size, Str& FaceName, Str& Description) {
  FaceName = Str();
  Description = Str();
  TImageHeaders h;
  if (!Data || OpenImageHeaders(Data, Size, h) != ImageOk) return false;
  const uint8_t* base = static_cast<const uint8_t*>(Data);
  if (h.Kind == ImageNE) ReadNeDescription(base, Size, h, Description);

  TResourceToFind find;
  find.Type.Id = 7; // RT_FONTDIR
  TResourceInfo info;
  if (FindPEResource(Data, Size, find, info) != ImageOk || !find.Found || !info.Data) return false;
  // A count, then the first entry: its ordinal, the 113 bytes of the font
  // header, the device name and the face name.
  const uint8_t* dir = info.Data;
  uint64_t size = info.DataSize;
  if (size < 4 + 113 || U16LE(dir) == 0) return false;
  Str device;
  uint64_t next;
  if (!ZText(dir, size, 4 + 113, device, next) || !ZText(dir, size, next, FaceName, next)) {
    FaceName = Str();
    return false;
  }
  return !FaceName.Empty();
}

int32_t SfntFontCount(const void* Data, uint32_t Size) {
  const uint8_t* d = static_cast<const uint8_t*>(Data);
  if (!d || Size < 12) return 0;
  uint32_t tag = U32BE(d);
  if (tag == 0x74746366) { // "ttcf": version, count, offsets
    uint64_t n = U32BE(d + 8);
    uint64_t room = (Size - 12) / 4;
    if (n > room) n = room;
    return static_cast<int32_t>(n);
  }
  return IsSfntVersion(tag) ? 1 : 0;
}

bool ReadSfntName(const void* Data, uint32_t Size, int32_t Index, uint16_t NameId, Str& Name) {
  Name = Str();
  const uint8_t* d = static_cast<const uint8_t*>(Data);
  uint64_t font;
  if (!d || !SfntFontOffset(d, Size, Index, font) || !IsSfntVersion(U32BE(d + font))) return false;
  uint32_t tables = U16BE(d + font + 4);
  uint64_t table = 0, tableLen = 0;
  bool found = false;
  for (uint32_t i = 0; i < tables; ++i) {
    uint64_t rec = font + 12 + 16 * uint64_t(i);
    if (!Fits(rec, 16, Size)) return false;
    if (U32BE(d + rec) == 0x6E616D65) { // "name"
      table = U32BE(d + rec + 8);
      tableLen = U32BE(d + rec + 12);
      found = true;
      break;
    }
  }
  if (!found || !Fits(table, tableLen, Size) || tableLen < 6) return false;
  const uint8_t* t = d + table;
  uint32_t count = U16BE(t + 2);
  uint64_t strings = U16BE(t + 4);
  int best = 0;
  uint64_t bestPos = 0, bestLen = 0;
  uint16_t bestPlatform = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t rec = 6 + 12 * uint64_t(i);
    if (!Fits(rec, 12, tableLen)) break;
    const uint8_t* r = t + rec;
    uint16_t platform = U16BE(r), encoding = U16BE(r + 2), language = U16BE(r + 4);
    if (U16BE(r + 6) != NameId) continue;
    uint64_t len = U16BE(r + 8), pos = strings + U16BE(r + 10);
    if (!Fits(pos, len, tableLen) || len == 0) continue;
    int score = 0;
    if (platform == 3 && (encoding == 0 || encoding == 1 || encoding == 10))
      score = language == 0x409 ? 4 : 3;
    else if (platform == 0)
      score = 2;
    else if (platform == 1 && encoding == 0 && language == 0)
      score = 1;
    if (score > best) {
      best = score;
      bestPos = pos;
      bestLen = len;
      bestPlatform = platform;
    }
  }
  if (best == 0) return false;
  if (bestPlatform == 1)
    MacRomanToAnsi(t + bestPos, static_cast<uint32_t>(bestLen), Name);
  else
    Utf16BeToAnsi(t + bestPos, static_cast<uint32_t>(bestLen), Name);
  return !Name.Empty();
}
