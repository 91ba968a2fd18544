// Internals shared by the source files of the string unit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/CharTbls.h"
#include "text/Exceptions.h"
#include "text/strings.h"

namespace strimpl {

char* AllocBlock(int32_t len);
char* ResizeUnique(char* p, int32_t len);
// Resizes S (made unique) without zeroing what growing adds; for engine
// code that overwrites the new bytes at once.
void SetLengthRaw(Str& s, int32_t len);
// Writable characters of S (unique); null when S is empty.
inline char* Mut(Str& s) {
  return s.Unique();
}

inline int32_t CheckedLen64(int64_t n) {
  if (n < 0 || n > INT32_MAX - 64) throw EIntOverflow();
  return static_cast<int32_t>(n);
}
inline int32_t CheckedLen(int32_t a, int32_t b) {
  return CheckedLen64(int64_t(a) + b);
}

// Option bits of the engine.
constexpr uint32_t soBack = 0x1;
constexpr uint32_t soCase = 0x2;
constexpr uint32_t soNot = 0x4;
constexpr uint32_t soFit = 0x8;
constexpr uint32_t soKeepCase = 0x10;
constexpr uint32_t soFromEnd = 0x20;
constexpr uint32_t soNest = 0x8000;
constexpr uint32_t soWrap = 0x10000;
constexpr uint32_t soBlanks = 0x20000;
constexpr uint32_t soLatin1 = 0x80000;

// A normalised window: Start is the first position scanned, the scan runs
// towards higher positions, or with Back towards 0.
struct Window {
  int32_t Start = 0;
  int32_t Count = 0;
  bool Back = false;
  int32_t Lo() const noexcept { return Back ? Start - Count + 1 : Start; }
  int32_t Hi() const noexcept { return Back ? Start + 1 : Start + Count; } // exclusive
};

// Default placement: a start outside the text is placed by the options or
// gives -3. Returns 0 or -3.
int32_t NormWindow(int32_t len, int32_t start, int32_t count, uint32_t opts, Window& w) noexcept;
// Append placement (targets of insertion): a start outside goes to the end.
Window AppendWindow(int32_t len, int32_t start, int32_t count) noexcept;

inline const int8_t* CaseTbl(uint32_t opts) noexcept {
  return (opts & soLatin1) ? CaseTableLatin1 : CaseTable;
}

// Replaces [pos, pos + del) of the unique-or-shared S by n bytes from src
// (src must not point into S). Handles growth, shrinking and the empty result.
void Splice(Str& s, int32_t pos, int32_t del, const char* src, int32_t n);

// 256 flags of set membership.
struct CharSet {
  bool In[256] = {};
};

} // namespace strimpl
