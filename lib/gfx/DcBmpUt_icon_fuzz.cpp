// Fuzz target: picture data from outside as the image loader meets it: its
// kind is detected, and icon, cursor and icon-DIB data are walked image by
// image with every colour and mask byte read.
#include <stddef.h>
#include <cstdint>
#include <vector>

#include "gfx/DcBmpUt_image.h"

namespace {

bool ReadImage(const TIconImageInfo& I, void* User) {
  uint32_t& Sum = *static_cast<uint32_t*>(User);
  for (int32_t K = 0; K < I.ColourBitsSize; ++K) Sum += I.ColourBits[K];
  for (int32_t K = 0; K < I.MaskBitsSize; ++K) Sum += I.MaskBits[K];
  for (int32_t K = 0; K < I.ColourHeaderSize; ++K)
    Sum += reinterpret_cast<const uint8_t*>(I.ColourHeader)[K];
  // The bits cover what the headers describe.
  if (DibImageSize(I.ColourHeader->biWidth, I.ColourHeader->biHeight, I.ColourHeader->biBitCount) >
          I.ColourBitsSize ||
      DibImageSize(I.MaskHeader->biWidth, I.MaskHeader->biHeight, 1) > I.MaskBitsSize)
    __builtin_trap();
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size > (1 << 20)) return 0;
  // A private copy, so that a read past the data is caught.
  const std::vector<uint8_t> In(Data, Data + Size);
  const int32_t N = static_cast<int32_t>(Size);
  uint32_t Sum = static_cast<uint32_t>(DetectImageType(In.data(), N));
  Sum += static_cast<uint32_t>(IconDataSize(In.data(), N));
  if (const BITMAPINFOHEADER* H = BmpFileInfo(In.data(), N)) Sum += H->biWidth;
  if (const uint8_t* B = BmpFileBits(In.data(), N)) Sum += B == In.data() + Size ? 0 : *B;
  EnumIconImages(In.data(), N, 0, -1, &Sum, ReadImage);
  static volatile uint32_t Sink;
  Sink = Sum;
  return 0;
}
