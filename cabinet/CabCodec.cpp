#include "cabinet/CabCodec.h"

#include <cstring>
#include <utility>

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

// A stored block has one size on both sides: Size (0 or above 32768 gives
// 32768) is taken for the block and for OtherSize. With a null Handle only
// the sizes are reported.
template <class Stored, class Base>
int32_t CreateStored(int32_t& Size, int32_t& OtherSize, const TCabAlloc& Memory, Base** Handle) {
  if (Size <= 0 || Size > BlockSize) Size = BlockSize;
  OtherSize = Size;
  if (!Handle) return CabCodecOk;
  *Handle = CabNew<Stored>(Memory, Size);
  return *Handle ? CabCodecOk : CabCodecNoMemory;
}

// Calls Codec::Create with Args and a handle of its own type, or none when
// the caller only asks for the sizes.
template <class Codec, class Base, class... A> int32_t CreateCodec(Base** Handle, A&&... Args) {
  Codec* c = nullptr;
  int32_t r = Codec::Create(std::forward<A>(Args)..., Handle ? &c : nullptr);
  if (Handle) *Handle = c;
  return r;
}

} // namespace

int32_t CabCreateCompressor(TCabCompressorSetup& Setup, TCabCompressor** Handle) {
  if (Handle) *Handle = nullptr;
  Setup.Streaming = false;
  switch (cabfmt::CompressionMethod(Setup.Type)) {
  case cabfmt::tcompTYPE_NONE:
    return CreateStored<TStoredCompressor>(Setup.InputSize, Setup.OutputSize, Setup.Memory, Handle);
  case cabfmt::tcompTYPE_MSZIP:
    return CreateCodec<TMsZipCompressor>(Handle, Setup.InputSize, Setup.Memory, Setup.OutputSize);
  case cabfmt::tcompTYPE_LZX:
    // One stream per folder; frames reach the writer through the sink.
    Setup.Streaming = true;
    return CreateCodec<TLzxCompressor>(Handle, Setup.InputSize, WindowSize(Setup.Type),
                                       TLzxCompressor::SecondPartitionSize, Setup.Memory,
                                       Setup.OutputSize, Setup.Sink, Setup.SinkContext);
  default: return CabCodecUnsupported;
  }
}

int32_t CabCreateDecompressor(TCabDecompressorSetup& Setup, TCabDecompressor** Handle) {
  if (Handle) *Handle = nullptr;
  switch (cabfmt::CompressionMethod(Setup.Type)) {
  case cabfmt::tcompTYPE_NONE:
    return CreateStored<TStoredDecompressor>(Setup.BlockSize, Setup.CompressedSize, Setup.Memory,
                                             Handle);
  case cabfmt::tcompTYPE_MSZIP:
    return CreateCodec<TMsZipDecompressor>(Handle, Setup.BlockSize, Setup.Memory,
                                           Setup.CompressedSize);
  case cabfmt::tcompTYPE_QUANTUM:
    return CreateCodec<TQuantumDecompressor>(
        Handle, Setup.BlockSize, cabfmt::CompressionWindowBits(Setup.Type), Setup.ProcessorKind,
        Setup.Memory, Setup.CompressedSize);
  case cabfmt::tcompTYPE_LZX:
    return CreateCodec<TLzxDecompressor>(Handle, Setup.BlockSize, WindowSize(Setup.Type),
                                         Setup.Memory, Setup.CompressedSize);
  default: return CabCodecUnsupported;
  }
}
