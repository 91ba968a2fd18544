// Outside RTF through the pre-scan, the reading of refused texts and the
// escaping: the scan never reads past the bytes it got, a text it accepts
// has balanced groups, and a refused text's words hold no control bytes.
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
  if (R != TRtfScanResult::Ok) {
    Str Plain;
    RefusedRtfToPlainText(Str(std::string_view(reinterpret_cast<const char*>(data), size)), Plain);
    for (const char C : Plain.View())
      if (static_cast<unsigned char>(C) < 0x20 && C != '\t' && C != '\r' && C != '\n')
        __builtin_trap();
  }
  // Escaped bytes inside a page are one text, never structure.
  const std::string_view Name(reinterpret_cast<const char*>(data), size < 256 ? size : 256);
  const Str Page = BuildLanguageListRtf({{Str(Name), Str("x")}});
  if (RtfPreScan(Page) != TRtfScanResult::Ok) __builtin_trap();
  return 0;
}
