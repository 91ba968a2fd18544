// Fuzz target: a PNG stream from outside (the images inside icons). The
// decoded picture must be as large as its sides say, and every pixel is read.
#include <stddef.h>
#include <cstdint>

#include "gfx/DcBmpUt_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size > (1 << 20)) return 0;
  TPngPicture P;
  if (!DecodePng(Data, static_cast<int32_t>(Size), P)) return 0;
  if (P.Bgra.size() != static_cast<size_t>(P.Width) * P.Height * 4) __builtin_trap();
  uint32_t Sum = 0;
  for (uint8_t B : P.Bgra) Sum += B;
  static volatile uint32_t Sink;
  Sink = Sum;
  return 0;
}
