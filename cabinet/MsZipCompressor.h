// MSZIP compressor: every block of up to 32768 bytes becomes "CK" and a
// complete deflate stream (RFC 1951) that ends on a byte boundary. A block
// that follows a full 32768-byte block uses it as history, so its matches may
// reach back into it; after a shorter block or Reset the frame stands alone.
#pragma once

#include <cstdint>

#include "cabinet/CabCodec.h"

class TMsZipCompressor final : public TCabCompressor {
public:
  static constexpr uint32_t SignatureValue = 0x4349434D; // "MCIC"
  static constexpr int32_t MaxInput = 32768;
  static constexpr int32_t OutputReserve = 12; // "CK" and two stored-block headers

  // InputSize: 0 or above 32768 becomes 32768; OutputSize := InputSize + 12.
  // 0 success, 1 out of memory.
  static int32_t Create(int32_t& InputSize, const TCabAlloc& Memory, int32_t& OutputSize,
                        TMsZipCompressor** Handle);

  // 0 success; 2 for a wrong handle, an input above the maximum or an output
  // buffer below maximum + 12 (the output is left untouched); 4 when the
  // output overflowed.
  int32_t Compress(const uint8_t* Input, int32_t InputSize, uint8_t* Output, int32_t OutputSize,
                   int32_t& ResultSize) override;
  int32_t Reset() override;
  ~TMsZipCompressor() override;

  struct State;
  explicit TMsZipCompressor(const TCabAlloc& Memory) : Memory_(Memory) {}

private:
  uint32_t Signature_ = 0;
  TCabAlloc Memory_;
  int32_t MaxInput_ = MaxInput;
  State* S_ = nullptr;
};
