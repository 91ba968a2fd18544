/*
 * Translates between registry codes or stored bytes and text, without calling the operating
 * system. Two constant tables pair names with root codes and value types; lookups by name ignore
 * ASCII case, and a miss gives 0 or empty text. RegSplitRoot uses the root lookup to take a
 * leading root name off a path. RegTextToData and RegDataToText convert values in opposite
 * directions, and both mask the type first, so a word with flag bits can be passed as it is.
 */
#include "sys/RegUtCore.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "sys/SysUtCore.h"

namespace {

// The length test lets one index serve both views and keeps a mere prefix from matching. Only a to
// z are folded, whatever the locale.
bool SameText(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i) {
    char a = A[i], b = B[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

struct TRootName {
  const char* Name;
  uint32_t Code;
};
constexpr TRootName RootNames[] = {
    {"HKEY_CLASSES_ROOT", 0x80000000u},     {"HKEY_CURRENT_USER", 0x80000001u},
    {"HKEY_LOCAL_MACHINE", 0x80000002u},    {"HKEY_USERS", 0x80000003u},
    {"HKEY_PERFORMANCE_DATA", 0x80000004u}, {"HKEY_CURRENT_CONFIG", 0x80000005u},
    {"HKEY_DYN_DATA", 0x80000006u},
};

// Type may hold a flag bit beside the type number: TEXTEXPN carries 0x40000002, so a search for
// plain 2 passes it and finds TEXTEXP.
struct TTypeName {
  const char* Name;
  uint32_t Type;
};
// Order matters: RegTypeName gives the first name that carries a type.
constexpr TTypeName TypeNames[] = {
    {"TEXTEXPN", RegFlagNoExpand | RegTypeExpandSz},
    {"TEXTEXP", RegTypeExpandSz},
    {"TEXTAY", RegTypeMultiSz},
    {"TEXT", RegTypeSz},
    {"T", RegTypeSz},
    {"BINARY", RegTypeBinary},
    {"B", RegTypeBinary},
    {"INTEGER", RegTypeDword},
    {"I", RegTypeDword},
    {"BOOL", RegTypeDword},
};

bool IsTextType(uint32_t T) {
  return T == RegTypeSz || T == RegTypeExpandSz || T == RegTypeMultiSz;
}

int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

} // namespace

uint32_t RegRootCodeByName(std::string_view Name) {
  for (const auto& r : RootNames)
    if (SameText(Name, r.Name)) return r.Code;
  return 0;
}

std::string_view RegRootCodeName(uint32_t Code) {
  for (const auto& r : RootNames)
    if (r.Code == Code) return r.Name;
  return {};
}

uint32_t RegTypeByName(const Str& Name) {
  for (const auto& t : TypeNames)
    if (SameText(Name.View(), t.Name)) return t.Type;
  return 0;
}

void RegTypeName(uint32_t Type, Str& Result) {
  for (const auto& t : TypeNames) {
    // The whole word is compared, so a type that still has the create bit, such as 0x80000001,
    // finds no name.
    if (t.Type == Type) {
      Result = Str(t.Name);
      return;
    }
  }
  Result = Str();
}

bool RegTypesCompatible(uint32_t A, uint32_t B) {
  return A == B || (IsTextType(A) && IsTextType(B));
}

uint32_t RegSplitRoot(uint32_t RootCode, Str& KeyPath) {
  if (RootCode != 0) return RootCode;
  const std::string_view p = KeyPath.View();
  const size_t sep = p.find_first_of("\\/");
  // Without a separator sep is npos and substr takes the whole path, which is how a root name
  // alone is recognised.
  const uint32_t code = RegRootCodeByName(p.substr(0, sep));
  if (code == 0) return 0;
  // p looks into KeyPath's own text, so the remainder must be built before the assignment replaces
  // it.
  KeyPath = sep == std::string_view::npos ? Str() : Str(p.substr(sep + 1));
  return code;
}

void RegTextToData(uint32_t Type, const Str& Text, Str& Data, uint32_t& Size) {
  switch (Type & RegTypeMask) {
  case RegTypeSz:
  case RegTypeExpandSz:
  case RegTypeMultiSz:
    // The text and its terminator (Str keeps a zero behind every text; the
    // caller supplies one for the empty text).
    Data = Text;
    // Size counts the terminator although Data's own length does not: "abc" gives 4.
    Size = Text.Empty() ? 0 : static_cast<uint32_t>(Text.Length()) + 1;
    break;
  case RegTypeBinary: {
    std::vector<char> bytes;
    // The first digit of a pair waits here, -1 meaning none. It survives skipped characters, so "1
    // x2" gives the byte 0x12, while a last digit without a partner is never stored.
    int high = -1;
    for (char c : Text.View()) {
      const int d = HexDigit(c);
      if (d < 0) continue;
      if (high < 0) {
        high = d;
      } else {
        bytes.push_back(static_cast<char>(high * 16 + d));
        high = -1;
      }
    }
    Data = Str(bytes.data(), static_cast<int32_t>(bytes.size()));
    Size = static_cast<uint32_t>(bytes.size());
    break;
  }
  case RegTypeDword: {
    const int32_t v = StrToIntDefEx(Text, 0);
    Data = Str(&v, 4);
    Size = 4;
    break;
  }
  default: Data = Str(); Size = 0;
  }
}

bool RegDataToText(uint32_t Type, const void* Data, uint32_t Size, Str& Text) {
  const auto* p = static_cast<const unsigned char*>(Data);
  // A null pointer counts as no bytes: text and binary become empty, an integer becomes 0.
  if (!p) Size = 0;
  switch (Type & RegTypeMask) {
  case RegTypeSz:
  case RegTypeExpandSz:
  case RegTypeMultiSz:
    // Stored texts normally end with their terminator; one that does not
    // keeps its last character.
    if (Size > 0 && p[Size - 1] == 0) --Size;
    // One zero at most is removed, so the five bytes "a\0b\0\0" keep the zero that ends the last
    // item.
    Text = Str(p, static_cast<int32_t>(Size));
    return true;
  case RegTypeBinary: {
    static const char digits[] = "0123456789ABCDEF";
    std::vector<char> s(static_cast<size_t>(Size) * 2);
    for (uint32_t i = 0; i < Size; ++i) {
      s[2 * i] = digits[p[i] >> 4];
      s[2 * i + 1] = digits[p[i] & 15];
    }
    Text = Str(s.data(), static_cast<int32_t>(s.size()));
    return true;
  }
  case RegTypeDword: {
    // Starting from zero lets short data fill the low bytes: 2A 00 reads as 42.
    uint32_t v = 0;
    if (Size > 0) std::memcpy(&v, p, Size < 4 ? Size : 4);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", static_cast<int32_t>(v));
    Text = Str(buf);
    return true;
  }
  default: return false;
  }
}
