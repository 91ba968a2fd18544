// The decompressor side of the codec choice; the compressors are chosen in
// CabCompressors.cpp.
#include <cstring>

#include "cabinet/CabCodecCreate.h"
#include "cabinet/Lzx.h"
#include "cabinet/MsZipDecompressor.h"
#include "cabinet/Quantum.h"

using namespace cabcodec;

namespace {

// Turns a folder's compression type into a decompressor. CabCreateDecompressor takes the method
// from the low bits of Setup.Type and hands Setup's size fields to the matching codec by
// reference. Stored folders are served by the class here, which copies each payload unchanged and
// keeps no history between blocks.
class TStoredDecompressor final : public TCabDecompressor {
public:
  explicit TStoredDecompressor(int32_t Max) : Max_(Max) {}
  int32_t Decompress(const uint8_t* Input, int32_t InputSize, uint8_t* Output,
                     int32_t& OutputSize) override {
    // The size asked for on entry is dropped unread: a 100-byte payload reports 100 whatever the
    // caller expected, so comparing the two is the caller's task.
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
    // LZX takes its window in bytes, Quantum in bits: type 0x1503 has 21 window bits, so 2097152
    // is passed here.
    return CreateCodec<TLzxDecompressor>(Handle, Setup.BlockSize, WindowSize(Setup.Type),
                                         Setup.Memory, Setup.CompressedSize);
  default: return CabCodecUnsupported;
  }
}
