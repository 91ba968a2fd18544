// Fuzz target: the readers of names in font file bytes (font resource files
// with a FONTDIR resource, TrueType/OpenType files and collections).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fonts/FontUt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size > (1 << 20)) return 0;
  // An exact copy, so that reading past the end is seen.
  std::vector<uint8_t> bytes(Data, Data + Size);
  const uint32_t n = static_cast<uint32_t>(Size);
  Str face, description;
  FontDataKind(bytes.data(), n);
  if (ReadFontDirNames(bytes.data(), n, face, description) && face.Empty()) __builtin_trap();
  int32_t fonts = SfntFontCount(bytes.data(), n);
  if (fonts < 0 || (fonts > 0 && uint64_t(fonts) * 4 > Size)) __builtin_trap();
  for (int32_t i = 0; i < fonts && i < 4; ++i)
    for (uint16_t id : {1, 2, 4})
      if (ReadSfntName(bytes.data(), n, i, id, face) && face.Empty()) __builtin_trap();
  return 0;
}
