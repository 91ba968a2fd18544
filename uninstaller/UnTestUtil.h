// Test helpers of the uninstaller's test program.
#pragma once

#include <cstdio>
#include <ostream>

#include "text/strings.h"

// Strings in failure messages, control bytes escaped.
inline void PrintTo(const Str& S, std::ostream* Os) {
  *Os << '"';
  for (char c : S.View()) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u >= 127 || c == '"') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", u);
      *Os << buf;
    } else {
      *Os << c;
    }
  }
  *Os << '"';
}
