// MSZIP decompressor: "CK" and a deflate stream per data block. The history
// is the caller's 32768-byte output buffer: a match that reaches back before
// the start of the block reads the previous block's bytes, which still lie
// in the same buffer behind the write position. The caller hands the same
// buffer to every block of a folder.
#pragma once

#include <cstdint>

#include "cabinet/CabCodec.h"

class TMsZipDecompressor final : public TCabDecompressor {
public:
  static constexpr uint32_t SignatureValue = 0x4349444D; // "MDIC"
  static constexpr int32_t MaxBlock = 32768;
  static constexpr int32_t InputReserve = 12;

  // BlockSize: 0 or above 32768 becomes 32768; CompressedSize := BlockSize +
  // 12. With a null Handle only the sizes are reported. 0 or 1 (no memory).
  static int32_t Create(int32_t& BlockSize, const TCabAlloc& Memory, int32_t& CompressedSize,
                        TMsZipDecompressor** Handle);

  // 0 success; 2 wrong handle; 3 input larger than block size + 12; 4 a
  // damaged block. OutputSize: the budget on entry (cut to the block size),
  // the bytes produced on return.
  int32_t Decompress(const uint8_t* Input, int32_t InputSize, uint8_t* Output,
                     int32_t& OutputSize) override;
  int32_t Reset() override;
  ~TMsZipDecompressor() override;

  struct Tables;
  explicit TMsZipDecompressor(const TCabAlloc& Memory) : Memory_(Memory) {}

private:
  uint32_t Signature_ = 0;
  TCabAlloc Memory_;
  int32_t BlockSize_ = MaxBlock;
  Tables* T_ = nullptr;
};
