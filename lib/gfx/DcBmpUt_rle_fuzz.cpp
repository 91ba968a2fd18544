// Fuzz target: RLE8/RLE4 expansion; the first five bytes give the size and
// the compression, the rest is the run-length data.
#include <stddef.h>
#include <cstdint>
#include <vector>

#include "gfx/DcBmpUt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 5 || Size > (1 << 20)) return 0;
  const int32_t W = 1 + (Data[0] | (Data[1] << 8)) % 600;
  const int32_t H = 1 + (Data[2] | (Data[3] << 8)) % 600;
  const bool Rle8 = Data[4] & 1;
  const int32_t Bits = Rle8 ? 8 : 4;
  const int32_t Need = DibImageSize(W, H, Bits);
  if (Need <= 0) return 0;
  std::vector<uint8_t> Src(Data + 5, Data + Size);
  std::vector<uint8_t> Dest(static_cast<size_t>(Need));
  DecodeRleDib(Src.data(), static_cast<int32_t>(Src.size()), Dest.data(), Need, W,
               Rle8 ? BI_RLE8 : BI_RLE4, Bits, H);
  return 0;
}
