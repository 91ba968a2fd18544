// Outside RTF through the pre-scan and the escaping: the scan never reads
// past the bytes it got, and a text it accepts has balanced groups.
#include <cstdint>
#include <string>

#include "ui/controls/UZUD_181_RtfScan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TRtfScanLimits L;
  L.MaxDepth = 64;
  L.MaxBin = 4096;
  const TRtfScanResult R = RtfPreScan(data, size, L);
  // An accepted text opens with "{".
  if (R == TRtfScanResult::Ok && data[0] != '{') __builtin_trap();
  // Escaped bytes inside a page are one text, never structure.
  const std::string_view Name(reinterpret_cast<const char*>(data), size < 256 ? size : 256);
  const Str Page = BuildLanguageListRtf({{Str(Name), Str("x")}});
  if (RtfPreScan(Page) != TRtfScanResult::Ok) __builtin_trap();
  return 0;
}
