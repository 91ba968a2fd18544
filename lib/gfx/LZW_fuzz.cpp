// Fuzz target: the LZW decoder; the first two bytes choose the code sizes,
// the output bit depth and the element limit.
#include <stddef.h>
#include <cstdint>
#include <vector>

#include "gfx/LZW.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 2 || Size > (1 << 20)) return 0;
  const int Root = 1 + Data[0] % 12;
  const int MaxWidth = (Data[0] >> 4) ? 12 : 0; // 0 must be refused
  const int OutBits = (Data[1] & 1) ? 1 : (Data[1] & 2 ? 0 : 8);
  const int64_t Limit = 1 + ((Data[1] >> 2) * 997);
  std::vector<uint8_t> In(Data + 2, Data + Size);
  std::vector<uint8_t> Out;
  const int32_t N = LzwDecode(In.data(), static_cast<int32_t>(In.size()), Out, Root + 1, OutBits,
                              Root, MaxWidth, Limit);
  const int64_t Bits = OutBits ? OutBits : Root;
  // The size must match and never pass the element limit.
  if (N >= 0 && (static_cast<std::size_t>(N) != Out.size() || N > (Limit * Bits + 7) / 8))
    __builtin_trap();
  return 0;
}
