// Quantum decompressor of the cabinet library (window bits 10 to 21). Quantum
// is an adaptive arithmetic-coding method: the frequency models and the
// window carry over from one data block to the next within a folder, the
// arithmetic decoder restarts at every block. The system writes no Quantum
// data; this reads cabinets made elsewhere.
#pragma once

#include <cstdint>

#include "cabinet/CabCodec.h"

class TQuantumDecompressor final : public TCabDecompressor {
public:
  static constexpr uint32_t SignatureValue = 0x43494451; // "QDIC"
  static constexpr int32_t MaxBlock = 32768;
  static constexpr int32_t InputReserve = 10240;

  // BlockSize: 0 or above 32768 becomes 32768; CompressedSize := BlockSize +
  // 10240. 5 when WindowBits is outside 10 to 21. With a null Handle only the
  // sizes are reported. 0 success, 1 out of memory.
  static int32_t Create(int32_t& BlockSize, int32_t WindowBits, int32_t ProcessorKind,
                        const TCabAlloc& Memory, int32_t& CompressedSize,
                        TQuantumDecompressor** Handle);

  // Expands one data block. OutputSize: on entry the block's uncompressed
  // size, on return the bytes produced. 0 success; 2 wrong handle; 3 more
  // output asked than the block size; 4 damaged data (input exhausted, or a
  // match longer than the bytes still owed).
  int32_t Decompress(const uint8_t* Input, int32_t InputSize, uint8_t* Output,
                     int32_t& OutputSize) override;
  int32_t Reset() override;
  ~TQuantumDecompressor() override;

  struct State;
  explicit TQuantumDecompressor(const TCabAlloc& Memory) : Memory_(Memory) {}

private:
  uint32_t Signature_ = 0;
  TCabAlloc Memory_;
  State* S_ = nullptr;
};
