// Internals shared by the source files of the Strut unit.
#pragma once

#include <cstdint>
#include <cstring>

#include "text/Exceptions.h"
#include "text/Strut.h"

namespace strut {

inline bool IsBlank(uint8_t c) noexcept {
  return c <= ' ';
}
inline bool IsWhite(uint8_t c) noexcept {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
inline uint8_t LowerAscii(uint8_t c) noexcept {
  return (c >= 'A' && c <= 'Z') ? uint8_t(c + 32) : c;
}

// Bit 0 of the shared character classes: characters that continue a name.
bool IsNameChar(uint8_t c) noexcept;

inline const char* Bytes(const Str& s) noexcept {
  return s.c_str();
}

// Replaces DelLen bytes at Pos of S by InsLen bytes of Ins (which may lie
// inside S). Positions are trusted: callers pass ranges inside S.
void Splice(Str& S, int32_t Pos, int32_t DelLen, const char* Ins, int32_t InsLen);

// The decimal ("$" hexadecimal) integer parser: leading spaces, one sign,
// digits, nothing behind. False when the text is no 32-bit integer.
bool ParseInt(const char* P, int32_t Len, int32_t& Value) noexcept;

// Every occurrence of Pat in Text, left to right without overlaps.
void CollectOccurrences(const char* Text, int32_t Len, const char* Pat, int32_t PatLen,
                        bool IgnoreCase, std::vector<int32_t>& Out);

// Splits List into (start, length) pairs.
void SplitTokenList(const Str& List, uint32_t Flags, const TTknInfo& Info,
                    std::vector<int32_t>& Items);

// Wildcard match of the whole text against a mask of '*' and '?'.
bool MatchesMaskText(const Str& S, const Str& Mask, bool IgnoreCase);

inline int32_t CheckedAdd(int32_t a, int32_t b) {
  int64_t r = int64_t(a) + b;
  if (r > INT32_MAX - 64 || r < INT32_MIN) throw EIntOverflow();
  return static_cast<int32_t>(r);
}

} // namespace strut
