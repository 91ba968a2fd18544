// The registry-export reader on outside texts: it never reads beyond the
// text, and what it gives is whole entry lines or nothing.
#include <cstdint>
#include <string_view>

#include "project/utils/UZUD_181_Utils_strings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 256 * 1024) return 0;
  Str text(data, static_cast<int32_t>(size));
  Str entries;
  RegFileToEntries(text, entries);
  std::string_view out = entries.View();
  // Every entry starts with "Key=" and ends with 0x04 CR LF; no field holds
  // a line feed, so each one closes an entry.
  size_t start = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] != '\n') continue;
    if (i < 2 || out[i - 1] != '\r' || out[i - 2] != '\x04') __builtin_trap();
    if (out.substr(start, 4) != "Key=") __builtin_trap();
    if (out.substr(start, i - start).find("\x04Type=") == std::string_view::npos) __builtin_trap();
    start = i + 1;
  }
  if (start != out.size()) __builtin_trap();
  return 0;
}
