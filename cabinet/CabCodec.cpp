#include "cabinet/CabCodec.h"

#include <cstring>

#include "cabinet/CabFormat.h"
#include "cabinet/Lzx.h"
#include "cabinet/MsZipCompressor.h"
#include "cabinet/MsZipDecompressor.h"
#include "cabinet/Quantum.h"

namespace {

constexpr int32_t BlockSize = cabfmt::MaxBlockSize;

// 2 to the power of the type's window bits (LZX).
uint32_t WindowSize(uint16_t Type) {
  return 1u << cabfmt::CompressionWindowBits(Type);
}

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
  case cabfmt::tcompTYPE_LZX: {
    // One stream per folder; frames reach the writer through the sink.
    TLzxCompressor* c = nullptr;
    int32_t r = TLzxCompressor::Create(
        Setup.InputSize, WindowSize(Setup.Type), TLzxCompressor::SecondPartitionSize, Setup.Memory,
        Setup.OutputSize, Setup.Sink, Setup.SinkContext, Handle ? &c : nullptr);
    Setup.Streaming = true;
    if (Handle) *Handle = c;
    return r;
  }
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
  case cabfmt::tcompTYPE_QUANTUM: {
    TQuantumDecompressor* d = nullptr;
    int32_t r = TQuantumDecompressor::Create(
        Setup.BlockSize, cabfmt::CompressionWindowBits(Setup.Type), Setup.ProcessorKind,
        Setup.Memory, Setup.CompressedSize, Handle ? &d : nullptr);
    if (Handle) *Handle = d;
    return r;
  }
  case cabfmt::tcompTYPE_LZX: {
    TLzxDecompressor* d = nullptr;
    int32_t r = TLzxDecompressor::Create(Setup.BlockSize, WindowSize(Setup.Type), Setup.Memory,
                                         Setup.CompressedSize, Handle ? &d : nullptr);
    if (Handle) *Handle = d;
    return r;
  }
  default: return CabCodecUnsupported;
  }
}
