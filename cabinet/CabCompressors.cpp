// The compressor side of the codec choice.
#include <cstring>

#include "cabinet/CabCodecCreate.h"
#include "cabinet/Lzx.h"
#include "cabinet/MsZipCompressor.h"

using namespace cabcodec;

namespace {

// Type 0: the data are the bytes themselves.
class TStoredCompressor final : public TCabCompressor {
public:
  explicit TStoredCompressor(int32_t Max) : Max_(Max) {}
  int32_t Compress(const uint8_t* Input, int32_t InputSize, uint8_t* Output, int32_t OutputSize,
                   int32_t& ResultSize) override {
    ResultSize = 0;
    // The buffer is measured against Max_, not against this block: with Max_ at 32768, even a
    // 10-byte input is refused when OutputSize is 100.
    if (InputSize < 0 || InputSize > Max_ || OutputSize < Max_) return CabCodecBadCall;
    if (InputSize) std::memcpy(Output, Input, size_t(InputSize));
    ResultSize = InputSize;
    return CabCodecOk;
  }
  int32_t Reset() override { return CabCodecOk; }

private:
  int32_t Max_;
};

} // namespace

int32_t CabCreateCompressor(TCabCompressorSetup& Setup, TCabCompressor** Handle) {
  if (Handle) *Handle = nullptr;
  // Set before the switch so that a Setup reused after an LZX folder does not keep its true value.
  Setup.Streaming = false;
  switch (cabfmt::CompressionMethod(Setup.Type)) {
  case cabfmt::tcompTYPE_NONE:
    // Both sizes come back equal: an InputSize of 0 or 40000 makes InputSize and OutputSize 32768.
    return CreateStored<TStoredCompressor>(Setup.InputSize, Setup.OutputSize, Setup.Memory, Handle);
  case cabfmt::tcompTYPE_MSZIP:
    return CreateCodec<TMsZipCompressor>(Handle, Setup.InputSize, Setup.Memory, Setup.OutputSize);
  case cabfmt::tcompTYPE_LZX:
    // One stream per folder; frames reach the writer through the sink.
    Setup.Streaming = true;
    // The sink and its context go to this codec alone; the other two return their payload through
    // Output.
    return CreateCodec<TLzxCompressor>(Handle, Setup.InputSize, WindowSize(Setup.Type),
                                       TLzxCompressor::SecondPartitionSize, Setup.Memory,
                                       Setup.OutputSize, Setup.Sink, Setup.SinkContext);
  // Quantum ends here too: type 2 can be read but not written.
  default: return CabCodecUnsupported;
  }
}
