#include "cabinet/CabCodec.h"

#include <cstring>

#include "cabinet/CabFormat.h"
#include "cabinet/MsZipCompressor.h"
#include "cabinet/MsZipDecompressor.h"

namespace {

constexpr int32_t BlockSize = cabfmt::MaxBlockSize;

// Type 0: the data are the bytes themselves.
class TStoredCompressor final : public TCabCompressor {
public:
  explicit TStoredCompressor(int32_t Max) : Max_(Max) {}
  int32_t Compress(const uint8_t* Input, int32_t InputSize, uint8_t* Output, int32_t OutputSize,
                   int32_t& ResultSize) override {
    ResultSize = 0;
    if (InputSize < 0 || InputSize > Max_ || OutputSize < Max_) return CabCodecBadCall;
    if (InputSize) std::memcpy(Output, Input, size_t(InputSize));
    ResultSize = InputSize;
    return CabCodecOk;
  }
  int32_t Reset() override { return CabCodecOk; }

private:
  int32_t Max_;
};

class TStoredDecompressor final : public TCabDecompressor {
public:
  explicit TStoredDecompressor(int32_t Max) : Max_(Max) {}
  int32_t Decompress(const uint8_t* Input, int32_t InputSize, uint8_t* Output,
                     int32_t& OutputSize) override {
    OutputSize = 0;
    if (InputSize < 0 || InputSize > Max_) return CabCodecBadSize;
    if (InputSize) std::memcpy(Output, Input, size_t(InputSize));
    OutputSize = InputSize;
    return CabCodecOk;
  }
  int32_t Reset() override { return CabCodecOk; }

private:
  int32_t Max_;
};

} // namespace

int32_t CabCreateCompressor(TCabCompressorSetup& Setup, TCabCompressor** Handle) {
  if (Handle) *Handle = nullptr;
  Setup.Streaming = false;
  switch (cabfmt::CompressionMethod(Setup.Type)) {
  case cabfmt::tcompTYPE_NONE: {
    if (Setup.InputSize <= 0 || Setup.InputSize > BlockSize) Setup.InputSize = BlockSize;
    Setup.OutputSize = Setup.InputSize;
    if (!Handle) return CabCodecOk;
    *Handle = CabNew<TStoredCompressor>(Setup.Memory, Setup.InputSize);
    return *Handle ? CabCodecOk : CabCodecNoMemory;
  }
  case cabfmt::tcompTYPE_MSZIP: {
    TMsZipCompressor* c = nullptr;
    int32_t r = TMsZipCompressor::Create(Setup.InputSize, Setup.Memory, Setup.OutputSize,
                                         Handle ? &c : nullptr);
    if (Handle) *Handle = c;
    return r;
  }
  // LZX (window bits 15 to 21, frames through Setup.Sink, Streaming = true)
  // plugs in here.
  default: return CabCodecUnsupported;
  }
}

int32_t CabCreateDecompressor(TCabDecompressorSetup& Setup, TCabDecompressor** Handle) {
  if (Handle) *Handle = nullptr;
  switch (cabfmt::CompressionMethod(Setup.Type)) {
  case cabfmt::tcompTYPE_NONE: {
    if (Setup.BlockSize <= 0 || Setup.BlockSize > BlockSize) Setup.BlockSize = BlockSize;
    Setup.CompressedSize = Setup.BlockSize;
    if (!Handle) return CabCodecOk;
    *Handle = CabNew<TStoredDecompressor>(Setup.Memory, Setup.BlockSize);
    return *Handle ? CabCodecOk : CabCodecNoMemory;
  }
  case cabfmt::tcompTYPE_MSZIP: {
    TMsZipDecompressor* d = nullptr;
    int32_t r = TMsZipDecompressor::Create(Setup.BlockSize, Setup.Memory, Setup.CompressedSize,
                                           Handle ? &d : nullptr);
    if (Handle) *Handle = d;
    return r;
  }
  // Quantum (window bits 10 to 21) and LZX (15 to 21) plug in here.
  default: return CabCodecUnsupported;
  }
}
