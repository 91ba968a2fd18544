// Outside help stores and chapter texts: the reader never reads past the
// bytes it got, a store it accepts writes back byte for byte, and the link
// scanner and the marker expansion stay inside the text.
#include <cstdint>
#include <string>

#include "ui/controls/UZUD_181_HelpStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view Bytes(reinterpret_cast<const char*>(data), size);
  THelpStore St;
  THelpStoreLimits L;
  L.MaxBlocks = 4096;
  if (St.Load(Bytes, L) == THelpStoreResult::Ok && size > 0 && St.Save() != Bytes) __builtin_trap();
  std::string Out;
  SearchHelpWords(St, "a b", true, Out);
  ListHelpChapters(St, Out);
  for (size_t I = 0; I < size && I < 512; ++I) {
    const THelpLinkSpan S = ScanHelpLink(Bytes, static_cast<int32_t>(I));
    if (S.Found() && (S.Position <= static_cast<int32_t>(I) || S.Length <= 0 ||
                      static_cast<size_t>(S.Position) + static_cast<size_t>(S.Length) > size))
      __builtin_trap();
  }
  const std::string E = ExpandPictureMarkers(Bytes, [](const std::string&) { return "P"; });
  if (E.size() > size) __builtin_trap();
  CollapsePressTheSentence(Bytes);
  ParseHelpLinkTarget(Bytes);
  return 0;
}
