// Small helpers shared by the stand-ins' portable files.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/strings.h"

namespace runtimecore {

using sv = std::string_view;

inline uint32_t U16(const uint8_t* p) {
  return uint32_t(p[0] | p[1] << 8);
}
inline uint32_t U32(const uint8_t* p) {
  return U16(p) | U16(p + 2) << 16;
}

inline Str S(sv v) {
  return Str(v);
}

// Equal but for the case of ASCII letters.
inline bool SameAscii(sv a, sv b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 32);
    if (y >= 'a' && y <= 'z') y = char(y - 32);
    if (x != y) return false;
  }
  return true;
}

inline bool StartsAscii(sv text, sv prefix) {
  return text.size() >= prefix.size() && SameAscii(text.substr(0, prefix.size()), prefix);
}

} // namespace runtimecore
