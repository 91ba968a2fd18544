// Internals shared by the source files of the string unit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/Exceptions.h"
#include "text/strings.h"

namespace strimpl {

size_t BlockBytes(int32_t len) noexcept;
char* AllocBlock(int32_t len);
char* ResizeUnique(char* p, int32_t len);
// Resizes S (made unique) without zeroing what growing adds; for engine
// code that overwrites the new bytes at once.
void SetLengthRaw(Str& s, int32_t len);

inline int32_t CheckedLen64(int64_t n) {
  if (n < 0 || n > INT32_MAX - 64) throw EIntOverflow();
  return static_cast<int32_t>(n);
}
inline int32_t CheckedLen(int32_t a, int32_t b) { return CheckedLen64(int64_t(a) + b); }

} // namespace strimpl
