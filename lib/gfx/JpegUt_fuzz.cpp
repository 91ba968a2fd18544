// Fuzz target: the JPEG decoder on arbitrary data.
#include <stddef.h>
#include <cstdint>
#include <vector>

#include "gfx/JpegUt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size > (1 << 20)) return 0;
  const int32_t N = static_cast<int32_t>(Size);
  // Copy into an exact-size block so that any read past the data is caught.
  std::vector<uint8_t> In(Data, Data + Size);
  const int32_t Need = DecodeJpegToDib(In.data(), N, nullptr, JpegWithFileHeader);
  // Pictures above 4 MiB only cost time here; the size check itself ran.
  if (Need <= 0 || Need > (4 << 20)) return 0;
  std::vector<uint8_t> Out(static_cast<size_t>(Need));
  const int32_t Got = DecodeJpegToDib(In.data(), N, Out.data(), JpegWithFileHeader);
  if (Got != 0 && Got != Need) __builtin_trap();
  return 0;
}
