// Name/id tables, the text comparison front end and the small helpers the
// other Strut files share.
#include <cstring>

#include "text/CharTbls.h"
#include "text/Strut_impl.h"

namespace strut {

bool IsNameChar(uint8_t c) noexcept {
  return ClassTable[c] & 0x01;
}

// Replaces DelLen bytes at Pos with InsLen bytes from Ins; Pos and DelLen must lie within S, as
// neither is checked. With S "abcdef", Pos 2, DelLen 1 and Ins "XY", tail is 3, newLen is 7 and
// "def" moves from offset 3 to 4, giving "abXYdef".
void Splice(Str& S, int32_t Pos, int32_t DelLen, const char* Ins, int32_t InsLen) {
  int32_t len = S.Length();
  Str keep;
  if (InsLen > 0 && S.Ptr() && Ins >= S.Ptr() && Ins < S.Ptr() + len) {
    keep = Str(Ins, InsLen); // the inserted text lies inside S itself
    Ins = keep.Ptr();
  }
  int32_t tail = len - Pos - DelLen;
  int32_t newLen = CheckedAdd(len - DelLen, InsLen);
  // Growing makes room before the tail moves right; shrinking moves the tail left before the
  // length is cut, since cutting first would lose its last bytes. Equal lengths need no move.
  if (InsLen > DelLen) {
    SetStrLength(S, newLen);
    char* p = S.Unique();
    std::memmove(p + Pos + InsLen, p + Pos + DelLen, static_cast<size_t>(tail));
  } else if (InsLen < DelLen) {
    char* p = S.Unique();
    std::memmove(p + Pos + InsLen, p + Pos + DelLen, static_cast<size_t>(tail));
    SetStrLength(S, newLen);
  }
  if (InsLen > 0) std::memcpy(S.Unique() + Pos, Ins, static_cast<size_t>(InsLen));
}

// Accepts leading spaces, then either an optionally signed decimal number or '$' with hex digits.
// Other bytes, trailing spaces included, make it fail, and Value is then 0.
bool ParseInt(const char* P, int32_t Len, int32_t& Value) noexcept {
  Value = 0;
  if (!P) return false;
  int32_t i = 0;
  while (i < Len && P[i] == ' ') ++i;
  bool neg = false, sign = false;
  if (i < Len && (P[i] == '-' || P[i] == '+')) {
    neg = P[i] == '-';
    sign = true;
    ++i;
  }
  if (i >= Len) return false;
  if (P[i] == '$') {
    // A sign in front of '$' is refused, and at least one digit must follow it.
    if (sign || ++i >= Len) return false;
    uint32_t v = 0;
    for (; i < Len; ++i) {
      uint8_t c = static_cast<uint8_t>(P[i]), d;
      if (c >= '0' && c <= '9')
        d = c - '0';
      else if (c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
      else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
      else
        return false;
      // Tested before the shift, so the top four bits are still free. Eight significant digits
      // fit, and "$FFFFFFFF" becomes -1 in the cast below.
      if (v > 0x0FFFFFFF) return false;
      v = v << 4 | d;
    }
    Value = static_cast<int32_t>(v);
    return true;
  }
  int64_t v = 0;
  int32_t digits = 0;
  for (; i < Len; ++i, ++digits) {
    uint8_t c = static_cast<uint8_t>(P[i]);
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // Lets 2147483648 through because "-2147483648" is valid; the range test after the sign is
    // applied refuses the positive form. Stopping here also keeps v far from 64-bit overflow on
    // long digit runs.
    if (v > int64_t(INT32_MAX) + 1) return false;
  }
  if (digits == 0) return false;
  if (neg) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  Value = static_cast<int32_t>(v);
  return true;
}

// Appends the start of each match to Out without clearing it. Matches don't overlap: "aa" in
// "aaaa" gives 0 and 2.
void CollectOccurrences(const char* Text, int32_t Len, const char* Pat, int32_t PatLen,
                        bool IgnoreCase, std::vector<int32_t>& Out) {
  if (!Text || !Pat || Len <= 0 || PatLen <= 0 || PatLen > Len) return;
  const uint8_t* t = reinterpret_cast<const uint8_t*>(Text);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(Pat);
  uint8_t first = p[0];
  // Stays equal to first when case matters or the byte is no letter; that equality selects the
  // memchr path below.
  uint8_t other = first;
  if (IgnoreCase) {
    if (first >= 'A' && first <= 'Z')
      other = first + 32;
    else if (first >= 'a' && first <= 'z')
      other = first - 32;
  }
  int32_t last = Len - PatLen;
  int32_t i = 0;
  while (i <= last) {
    if (first == other) {
      // Searches just the offsets where a whole pattern still fits, so t[i + k] stays inside the
      // text.
      const void* hit = std::memchr(t + i, first, static_cast<size_t>(last - i + 1));
      if (!hit) return;
      i = static_cast<int32_t>(static_cast<const uint8_t*>(hit) - t);
    } else if (t[i] != first && t[i] != other) {
      ++i;
      continue;
    }
    bool ok = true;
    for (int32_t k = 1; k < PatLen; ++k) {
      uint8_t a = t[i + k], b = p[k];
      if (a != b && (!IgnoreCase || LowerAscii(a) != LowerAscii(b))) {
        ok = false;
        break;
      }
    }
    if (ok) {
      Out.push_back(i);
      i += PatLen;
    } else {
      ++i;
    }
  }
}

} // namespace strut

using namespace strut;

namespace {

constexpr TStrTableEntry BoolEntries[] = {{"FALSE", 0}, {"TRUE", -1}};
constexpr auto BoolTableData = MakeStrTable<StrTableBytes(BoolEntries)>(BoolEntries);

// One entry of any layout.
struct TEntry {
  // Not zero-terminated in the packed layout, so Length must be used with it.
  const uint8_t* Name;
  int32_t Length;
  int32_t Id;
  // Start of the entry's record in the table, which FindInStrTable returns for flag 0x02.
  const void* Address;
};

// Walks the table in its layout; false at the end.
struct TTableWalk {
  const uint8_t* p;
  // Flag bits 0x60 of the caller. 0x40 is tested first and wins over 0x20; with neither set the
  // table is packed bytes.
  uint32_t layout;
  bool Next(TEntry& e) {
    if (layout & 0x40) {
      auto* r = reinterpret_cast<const TStrRefEntry*>(p);
      if (r->Name.Empty()) return false;
      e = {reinterpret_cast<const uint8_t*>(r->Name.Ptr()), r->Name.Length(), r->Id, r};
      p += sizeof(TStrRefEntry);
      return true;
    }
    if (layout & 0x20) {
      auto* r = reinterpret_cast<const TStrVarEntry*>(p);
      if (!r->Name) return false;
      e = {reinterpret_cast<const uint8_t*>(r->Name->c_str()), r->Name->Length(), r->Id, r};
      p += sizeof(TStrVarEntry);
      return true;
    }
    // A packed entry is a length byte, the name and a four-byte id, low byte first; a zero length
    // ends the table. "TRUE" with id -1 takes 04, the four letters and four FF bytes, which is n +
    // 5 = 9. Reading the id bytewise avoids any alignment demand.
    int32_t n = p[0];
    if (n == 0) return false;
    const uint8_t* id = p + 1 + n;
    e = {p + 1, n,
         static_cast<int32_t>(uint32_t(id[0]) | uint32_t(id[1]) << 8 | uint32_t(id[2]) << 16 |
                              uint32_t(id[3]) << 24),
         p};
    p += n + 5;
    return true;
  }
};

// Compares Len entry bytes with the text; a text byte 0 (the terminator)
// never matches, so the compare stops inside a zero-terminated text.
bool MatchAt(const uint8_t* t, const uint8_t* n, int32_t len, bool ignoreCase) {
  for (int32_t i = 0; i < len; ++i) {
    uint8_t a = t[i], b = n[i];
    if (a == 0) return false;
    if (a != b && (!ignoreCase || LowerAscii(a) != LowerAscii(b))) return false;
  }
  return true;
}

} // namespace

const uint8_t* const BoolStrTable = BoolTableData.Data;

// Returns the id, or with 0x02 the record address, of the first matching entry, else Default.
// Table order therefore matters when TextLength is negative: an entry that begins another one
// hides it if it comes first, unless 0x08 demands a name boundary.
intptr_t FindInStrTable(const char* Text, const void* Table, int32_t TextLength,
                        int32_t MaxEntryLength, intptr_t Default, uint32_t Flags) {
  if (!Text || !*Text || !Table || TextLength == 0) return Default;
  const uint8_t* t = reinterpret_cast<const uint8_t*>(Text);
  bool ignoreCase = Flags & 0x01, back = Flags & 0x04;
  TTableWalk w{static_cast<const uint8_t*>(Table), Flags & 0x60};
  TEntry e;
  if ((Flags & 0x10) && !back) {
    // The first entry is a prefix the text must carry.
    if (!w.Next(e) || !MatchAt(t, e.Name, e.Length, ignoreCase)) return Default;
    t += e.Length;
    if (TextLength > 0) {
      // The caller's length covers the prefix as well, so it is taken off before entries are
      // compared. A text that holds nothing but the prefix yields Default.
      TextLength -= e.Length;
      if (TextLength <= 0) return Default;
    }
    if (!*t) return Default;
  }
  while (w.Next(e)) {
    int32_t n = e.Length;
    if (MaxEntryLength > 0 && n > MaxEntryLength) continue;
    // A negative TextLength turns this test off, and an entry then matches any text that begins
    // with it.
    if (TextLength >= 0 && n != TextLength) continue;
    // Backwards, Text points at the last byte of the candidate, so the bytes in front of it must
    // be readable.
    const uint8_t* start = back ? t - (n - 1) : t;
    if (!MatchAt(start, e.Name, n, ignoreCase)) continue;
    if ((Flags & 0x08) && IsNameChar(back ? t[1] : t[n])) continue;
    return (Flags & 0x02) ? reinterpret_cast<intptr_t>(e.Address) : e.Id;
  }
  return Default;
}

// Needs the whole Name to match. Clearing 0x06 rules out addresses and backward search, so the
// result is an id that fits 32 bits.
int32_t LookupStrId(const Str& Name, const void* Table, int32_t Default, uint32_t Flags) {
  if (Name.Empty()) return Default;
  return static_cast<int32_t>(
      FindInStrTable(Name.c_str(), Table, Name.Length(), 0, Default, Flags & ~0x06u));
}

// The length -1 lets an entry match the beginning of Name: an entry "TRUE" is found for "TRUE1",
// which LookupStrId would not accept.
int32_t LookupStrIdPrefix(const Str& Name, const void* Table, int32_t Default, uint32_t Flags) {
  if (Name.Empty()) return Default;
  return static_cast<int32_t>(FindInStrTable(Name.c_str(), Table, -1, 0, Default, Flags & ~0x06u));
}

// Returns the length of the first name with this id. On a miss or a null table, Name is empty and
// the result is 0.
int32_t GetTableStrById(int32_t Id, Str& Name, const void* Table, uint32_t Flags) {
  ClearStr(Name);
  if (!Table) return 0;
  TTableWalk w{static_cast<const uint8_t*>(Table), Flags & 0x60};
  TEntry e;
  while (w.Next(e))
    if (e.Id == Id) {
      Name = Str(e.Name, e.Length);
      return e.Length;
    }
  return 0;
}

void GetIdName(int32_t Id, const void* Table, Str& Name) {
  GetTableStrById(Id, Name, Table, 0);
}

bool CompareBufsEx(const void* Buf1, const void* Buf2, int32_t Len1, int32_t Len2, int32_t Start1,
                   uint32_t Flags, const void* /*CompareInfo*/, TCompareResult& Outcome) {
  const uint8_t* a = static_cast<const uint8_t*>(Buf1);
  const uint8_t* b = static_cast<const uint8_t*>(Buf2);
  if (Len1 < 0) Len1 = 0;
  if (Len2 < 0) Len2 = 0;
  // Trimming comes first, so Start1 and the lengths used below refer to the trimmed texts.
  if (Flags & 0x08) {
    while (Len1 > 0 && IsWhite(a[0])) ++a, --Len1;
    while (Len1 > 0 && IsWhite(a[Len1 - 1])) --Len1;
    while (Len2 > 0 && IsWhite(b[0])) ++b, --Len2;
    while (Len2 > 0 && IsWhite(b[Len2 - 1])) --Len2;
  }
  if (Flags & 0x10) {
    // Places the compare at the end of the first text: "report.txt" against ".txt" starts at 10 -
    // 4 = 6.
    if (Flags & 0x20) Start1 = Len1 - Len2;
    // Clips the first text to the second one's length, so "abcdef" against "abc" compares three
    // bytes and text behind them doesn't count.
    if (Start1 >= 0 && Len1 - Start1 > Len2) Len1 = Start1 + Len2;
  } else if (Flags & 0x20) {
    // Without 0x10, Start1 counts from the end: 0 means the last byte.
    Start1 = Len1 - Start1 - 1;
  }
  // The engine's own bits: case, word mode, empty equal and the word
  // scanner's mode in bits 8-15.
  CompareRanges(a, Len1, Start1, b, Len2, 0, -1, Flags & ~0x38u, nullptr, Outcome);
  return Outcome.Relation == 1;
}

bool CompareStrEx(const Str& S1, const Str& S2, int32_t Start, uint32_t Flags,
                  TCompareResult& Outcome) {
  return CompareBufsEx(S1.c_str(), S2.c_str(), S1.Length(), S2.Length(), Start, Flags, nullptr,
                       Outcome);
}

bool CompareBufs(const void* Buf1, const void* Buf2, int32_t Len1, int32_t Len2, uint32_t Flags) {
  // Two empty buffers are equal whatever the flags say, without a call to the engine.
  if (Len1 <= 0 && Len2 <= 0) return true;
  TCompareResult o;
  return CompareBufsEx(Buf1 ? Buf1 : "", Buf2 ? Buf2 : "", Len1, Len2, 0, Flags, nullptr, o);
}

bool SameStrEx(const Str& S1, const Str& S2, uint32_t Flags) {
  return CompareBufs(S1.c_str(), S2.c_str(), S1.Length(), S2.Length(), Flags);
}
bool SameStr(const Str& S1, const Str& S2) {
  return SameStrEx(S1, S2, 0);
}
bool SameZStrEx(const char* Text1, const char* Text2, uint32_t Flags) {
  return CompareBufs(Text1, Text2, PCharLength(Text1), PCharLength(Text2), Flags);
}
bool StartsWithStr(const Str& S, const Str& Prefix) {
  return SameStrEx(S, Prefix, 0x10);
}
bool StartsWithStrTrim(const Str& S, const Str& Prefix) {
  // 0x18 trims both texts before clipping, so "  abc" starts with " ab ".
  return SameStrEx(S, Prefix, 0x18);
}
bool EndsWithStr(const Str& S, const Str& Suffix) {
  return SameStrEx(S, Suffix, 0x30);
}
