// Fuzz target: the GIF reader with a sink that checks and reads every frame.
#include <stddef.h>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/DcBmpUt.h"
#include "gfx/GifUt.h"

namespace {

class TCheckSink : public TGifFrameSink {
public:
  void SetImageFlags(uint32_t) override {}
  void SetLoopCount(int32_t) override {}
  void SetBackColour(uint32_t) override {}
  int32_t AddFrame(int32_t Index, const TGifFrame& F) override {
    BITMAPINFOHEADER H;
    std::memcpy(&H, F.Header, sizeof H);
    if (DibHeaderSizeOf(H) != F.HeaderSize || DibImageSizeOf(H) != F.BitsSize) __builtin_trap();
    // Both ends and one byte per MiB between: enough for the sanitizer to see
    // a block smaller than it claims, without touching every page of a large
    // frame.
    uint32_t Sum = 0;
    for (int32_t I = 0; I < F.BitsSize; I += I < 4096 || F.BitsSize - I < 4096 ? 1 : (1 << 20))
      Sum += F.Bits[I];
    Checksum += Sum;
    return Index < 0 ? Count++ : Index;
  }
  int32_t Count = 0;
  uint32_t Checksum = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size > (1 << 20)) return 0;
  std::vector<uint8_t> In(Data, Data + Size);
  TCheckSink Sink;
  const int32_t R = ReadGifImage(In.data(), static_cast<int32_t>(Size), 0, -1, &Sink);
  if (R != -1 && (R >> 16) != Sink.Count) __builtin_trap();
  return 0;
}
