// Conversions: numbers from text, hexadecimal text, rich-text and wide-text
// tests, UTF-16 to the ANSI code page, fixed character buffers.
#include <cstring>
#include <vector>

#include "text/strings.h"
#include "text/strings_impl.h"

using namespace strimpl;

namespace {

using uchar = unsigned char;

// Returns -1 for anything that is not a hex digit, the terminating zero included; callers use the
// sign to stop or to skip.
int HexValue(uchar c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Windows-1252 for 0x80..0x9F; the five codes the code page leaves undefined
// map to the control characters of the same value, as on Windows.
const char16_t Cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char Cp1252FromUnicode(char16_t u) {
  // Below 0x80 and from 0xA0 to 0xFF both encodings share the same values. The rest is looked up
  // by position: 0x20AC is entry 0 and gives 0x80, 0x201C is entry 19 and gives 0x93.
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
  for (int i = 0; i < 32; ++i)
    if (Cp1252High[i] == u) return static_cast<char>(0x80 + i);
  return '?';
}

int32_t DefaultWideToAnsi(const char16_t* W, int32_t Count, char* Out, int32_t OutSize) {
  // A null Out asks for the size only. Each unit yields exactly one byte, so the count itself is
  // the answer.
  if (!Out) return Count;
  int32_t n = Count < OutSize ? Count : OutSize;
  for (int32_t i = 0; i < n; ++i) Out[i] = Cp1252FromUnicode(W[i]);
  return n;
}

bool DefaultIsLeadByte(uint8_t) {
  return false;
}

const TCodePageHooks DefaultHooks = {
    .WideToAnsi = DefaultWideToAnsi,
    .IsLeadByte = DefaultIsLeadByte,
};
// Never null, so the conversions call through it without a check. The pointer is kept, not the
// table's contents, so a table passed to SetCodePageHooks must live as long as it is installed.
const TCodePageHooks* Hooks = &DefaultHooks;

// Converts n UTF-16 units (no zero among them) through the code-page hook.
void UnitsToAnsi(const char16_t* W, int32_t n, Str& S) {
  if (n <= 0) {
    S.Attach(nullptr);
    return;
  }
  // The hook is called twice, first to measure and then to convert. The result is built in out and
  // moved at the end, so W may point into the text of S.
  int32_t need = Hooks->WideToAnsi(W, n, nullptr, 0);
  Str out;
  if (need > 0) {
    SetLengthRaw(out, need);
    int32_t got = Hooks->WideToAnsi(W, n, const_cast<char*>(out.Ptr()), need);
    // Whatever the hook returns is clamped to 0..need, so the length can never exceed the space
    // set aside.
    SetLengthRaw(out, got < 0 ? 0 : got < need ? got : need);
  }
  S = std::move(out);
}

// Little-endian UTF-16 from raw bytes, at most maxUnits units, ending at a
// zero unit: never reads beyond the bytes given.
void WideBytesToAnsi(const uchar* b, int32_t maxUnits, Str& S) {
  std::vector<char16_t> w;
  for (int32_t i = 0; i < maxUnits; ++i) {
    // Putting the unit together from two bytes works at any address and on any byte order of the
    // machine; 0x41 0x00 gives 'A'.
    char16_t u = static_cast<char16_t>(b[2 * i] | (b[2 * i + 1] << 8));
    if (!u) break;
    w.push_back(u);
  }
  UnitsToAnsi(w.data(), static_cast<int32_t>(w.size()), S);
}

} // namespace

void SetCodePageHooks(const TCodePageHooks* H) noexcept {
  Hooks = H ? H : &DefaultHooks;
}
const TCodePageHooks& CodePageHooks() noexcept {
  return *Hooks;
}

// On success Code is 0. Otherwise it holds a position counted from 1 and the result is the value
// gathered so far, without its sign: "12x" gives 12 with Code 3.
int32_t TextToInt(const char* Text, int32_t& Code) {
  if (!Text) {
    Code = 1;
    return 0;
  }
  const uchar* p = reinterpret_cast<const uchar*>(Text);
  int32_t i = 0;
  while (p[i] == ' ') ++i;
  bool neg = false, sign = false;
  if (p[i] == '-' || p[i] == '+') {
    neg = p[i] == '-';
    sign = true;
    ++i;
  }
  uint32_t v = 0;
  auto fail = [&](int32_t at) {
    Code = at;
    return static_cast<int32_t>(v);
  };
  // Hexadecimal is accepted only without a sign; after '-' or '+' a '$' fails as a non-digit.
  if (!sign && p[i] == '$') {
    ++i;
    if (!p[i]) return fail(i + 2);
    for (; p[i]; ++i) {
      int d = HexValue(p[i]);
      // A value above 0xFFFFFFF has no room for another digit. Eight digits fit, and "$FFFFFFFF"
      // comes back as -1.
      if (d < 0 || v > 0xFFFFFFFu) return fail(i + 1);
      v = v * 16 + static_cast<uint32_t>(d);
    }
    Code = 0;
    return static_cast<int32_t>(v);
  }
  if (p[i] < '0' || p[i] > '9') return fail(i + 1);
  for (; p[i]; ++i) {
    // Checked before multiplying: 214748364 * 10 + 9 still fits in 32 unsigned bits, so the final
    // range test sees the true value.
    if (p[i] < '0' || p[i] > '9' || v > 214748364u) return fail(i + 1);
    v = v * 10 + (p[i] - '0');
  }
  if (v > 2147483647u) return fail(i + 1);
  Code = 0;
  return neg ? -static_cast<int32_t>(v) : static_cast<int32_t>(v);
}

THexChars ByteToHexChars(uint8_t B, int32_t LetterOffset) noexcept {
  // The offset bridges the gap between '9' and the letters: with 7, the digit 10 becomes 48 + 10 +
  // 7 = 65, 'A'; with 39 it becomes 97, 'a'.
  auto digit = [&](int v) { return static_cast<char>('0' + v + (v > 9 ? LetterOffset : 0)); };
  return {digit(B >> 4), digit(B & 15)};
}

THexChars ByteToHexUpper(uint8_t B) noexcept {
  return ByteToHexChars(B, 7);
}

// Dest needs room for 2 * Count characters and gets no terminating zero. The result counts source
// bytes, not characters written.
int32_t BinToHex(char* Dest, const void* Src, int32_t Count) noexcept {
  if (!Dest || !Src || Count < 1) return 0;
  const uchar* s = static_cast<const uchar*>(Src);
  for (int32_t i = 0; i < Count; ++i) {
    THexChars h = ByteToHexUpper(s[i]);
    Dest[2 * i] = h.High;
    Dest[2 * i + 1] = h.Low;
  }
  return Count;
}

void BufToHexStr(const void* Buf, int32_t Count, Str& S) {
  Str out; // Buf may lie inside S
  if (Buf && Count > 0) {
    // The doubling is done in 64 bits, so a large Count cannot overflow before the length is
    // checked.
    SetLengthRaw(out, CheckedLen64(int64_t(Count) * 2));
    BinToHex(const_cast<char*>(out.Ptr()), Buf, Count);
  }
  S = std::move(out);
}

void BinStrToHexStr(Str& S, int32_t Count) {
  int32_t len = S.Length();
  // A Count outside 1..length means the whole text.
  if (Count < 1 || Count > len) Count = len;
  Str src(S);
  BufToHexStr(src.Ptr(), Count, S);
}

// Limit selects the mode: negative only counts and needs no buffer, 0 writes without a bound,
// positive writes at most that many bytes.
int32_t HexToBin(const char* Text, void* Buf, int32_t Len, int32_t Limit) noexcept {
  if (!Text || (Limit >= 0 && !Buf)) return 0;
  uchar* out = static_cast<uchar*>(Buf);
  int32_t bytes = 0;
  int hi = -1;
  for (int32_t i = 0; i < Len && Text[i]; ++i) {
    int d = HexValue(static_cast<uchar>(Text[i]));
    // Other characters are skipped even inside a pair, so "4 1" still gives 0x41. A digit left
    // over at the end is dropped.
    if (d < 0) continue;
    if (hi < 0) {
      hi = d;
      continue;
    }
    // Limit + 1 tells the caller that more data followed: "41 42 43" with a limit of 2 writes two
    // bytes and returns 3.
    if (Limit > 0 && bytes >= Limit) return Limit + 1;
    if (Limit >= 0) out[bytes] = static_cast<uchar>(hi << 4 | d);
    ++bytes;
    hi = -1;
  }
  return bytes;
}

int32_t HexStrToBin(const Str& S, void* Buf, int32_t Limit) noexcept {
  return HexToBin(S.Ptr(), Buf, S.Length(), Limit);
}

void HexStrToBinStr(Str& S, int32_t Count) {
  // A counting pass first, so the buffer can be sized exactly; S must stay unchanged until the
  // second pass has read it.
  int32_t n = HexStrToBin(S, nullptr, -1);
  if (Count >= 1 && Count < n) n = Count;
  Str out;
  if (n > 0) {
    SetLengthRaw(out, n);
    HexStrToBin(S, const_cast<char*>(out.Ptr()), n);
  }
  S = std::move(out);
}

bool IsRtfText(const Str& S) noexcept {
  // At least one character must follow the six compared, and the length test keeps memcmp inside
  // the text.
  return S.Length() >= 7 && std::memcmp(S.Ptr(), "{\\rtf1", 6) == 0;
}

void WideToAnsiStr(const char16_t* W, int32_t Count, Str& S) {
  int32_t n = 0;
  if (W)
    while ((Count < 0 || n < Count) && W[n]) ++n;
  UnitsToAnsi(W, n, S);
}

void WideZToAnsiStr(const char16_t* W, Str& S) {
  WideToAnsiStr(W, -1, S);
}

// Judges by the first bytes alone: a byte order mark or a zero in the first unit. UTF-16 text
// without a mark whose first unit has two nonzero bytes is therefore taken for ANSI.
bool IsUnicodeText(const void* P, int32_t Size) noexcept {
  if (!P || Size <= 0 || (Size & 1)) return false;
  const uchar* b = static_cast<const uchar*>(P);
  if (Size % 4 == 0) {
    if (b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) return true;
    if (b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) return true;
    if (b[0] == 0 && b[1] == 0 && b[2] == 0) return true;
    if (b[1] == 0 && b[2] == 0 && b[3] == 0) return true;
  }
  if ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF)) return true;
  return b[0] == 0 || b[1] == 0;
}

bool IsUnicodeStr(const Str& S) noexcept {
  return IsUnicodeText(S.Ptr(), S.Length());
}

void StrToAnsiText(const Str& Data, Str& S) {
  Str data(Data); // S may be Data
  if (IsUnicodeStr(data))
    WideBytesToAnsi(reinterpret_cast<const uchar*>(data.Ptr()), data.Length() / 2, S);
  else
    S = std::move(data);
}

void BufToAnsiText(const void* P, int32_t Size, Str& S) {
  if (IsUnicodeText(P, Size))
    WideBytesToAnsi(static_cast<const uchar*>(P), Size / 2, S);
  else
    SetStrFromBufZ(static_cast<const char*>(P), Size, S);
}

// Scans from the start because a trail byte can have the value of a lead byte; looking at the last
// byte alone could not tell them apart.
bool EndsInLeadByte(const Str& S) noexcept {
  const uchar* s = reinterpret_cast<const uchar*>(S.Ptr());
  int32_t len = S.Length();
  for (int32_t i = 0; i < len; ++i) {
    if (Hooks->IsLeadByte(s[i])) {
      if (i == len - 1) return true;
      ++i; // the trail byte
    }
  }
  return false;
}

void StrToFixedBuf(const Str& S, char* Buf, int32_t BufSize) noexcept {
  if (!Buf || BufSize < 1) return;
  // One byte is held back for the zero: "abcdef" in a buffer of 4 becomes "abc" and a zero. The
  // rest of a longer buffer is cleared.
  int32_t n = S.Length() < BufSize - 1 ? S.Length() : BufSize - 1;
  if (n) std::memcpy(Buf, S.Ptr(), static_cast<size_t>(n));
  std::memset(Buf + n, 0, static_cast<size_t>(BufSize - n));
}

void ZeroPadBuf(void* Buf, int32_t Size) noexcept {
  if (!Buf || Size < 1) return;
  char* b = static_cast<char*>(Buf);
  const void* z = std::memchr(b, 0, static_cast<size_t>(Size));
  // Without a zero the buffer is full of text and stays as it is; otherwise everything behind the
  // first zero is cleared.
  if (!z) return;
  char* e = static_cast<char*>(const_cast<void*>(z));
  std::memset(e, 0, static_cast<size_t>(b + Size - e));
}
