// Fuzz target: a packed DIB from outside. Its header sizes are computed and,
// when the data holds what they claim, its pixels are walked with the pixel
// cursor, a key-colour mask is built and turned into region data.
#include <stddef.h>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/DcBmpUt.h"

namespace {

bool Count(TPixelCursor& C, void* Data) {
  *static_cast<uint32_t*>(Data) += PixelCursorRead(C);
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < sizeof(BITMAPINFOHEADER) || Size > (1 << 20)) return 0;
  std::vector<uint8_t> In(Data, Data + Size);
  BITMAPINFOHEADER H;
  std::memcpy(&H, In.data(), sizeof H);
  const int32_t HeaderSize = DibHeaderSizeOf(H);
  const int32_t ImageSize = DibImageSizeOf(H);
  const int32_t Packed = PackedDibSize(H);
  if (HeaderSize < 0 || ImageSize < 0 || Packed < 0) return 0;
  const int32_t Real = DibImageSize(H.biWidth, H.biHeight, H.biBitCount);
  if (Real <= 0 || H.biWidth <= 0 || !IsValidBitCount(H.biBitCount)) return 0;
  if (static_cast<int64_t>(HeaderSize) + Real > static_cast<int64_t>(Size)) return 0;
  uint8_t* Bits = In.data() + HeaderSize;
  const int32_t Height = H.biHeight < 0 ? -H.biHeight : H.biHeight;
  uint32_t Sum = 0;
  ForEachPixel(Bits, H.biWidth, H.biHeight, &Sum, Count, nullptr, H.biHeight < 0, H.biBitCount);
  const int32_t Colours = H.biBitCount <= 8 ? (HeaderSize - 40) / 4 : 0;
  const uint32_t Key = ResolveKeyColour(MakePixelRef(0, 0), Bits, H.biWidth, H.biHeight < 0,
                                        reinterpret_cast<const RGBQUAD*>(In.data() + 40), Colours,
                                        H.biBitCount, H.biHeight);
  std::vector<uint8_t> Mask(static_cast<size_t>(DibImageSize(H.biWidth, Height, 1)));
  BuildMaskFromKey(Bits, Mask.data(), H.biWidth, Height, H.biBitCount, Key, 0, H.biHeight < 0);
  std::vector<uint8_t> Block;
  const int32_t Rects = MaskToRegionData(Mask.data(), H.biWidth, Height, Block, Sum & 1);
  if (Block.size() != 32u + 16u * static_cast<size_t>(Rects)) __builtin_trap();
  return 0;
}
