// Fuzz target of the Quantum decompressor. Byte 0 picks the window bits
// (10 to 21); the rest is a series of blocks, each [u16 compressed size]
// [u16 uncompressed size][data], fed to one decompressor; every block lies in
// a buffer of its own exact size.
#include <cstdint>
#include <cstdlib>

#include "cabinet/CabCodecTestUtil.h"
#include "cabinet/Quantum.h"

using cabtest::kMemory;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  int bits = 10 + Data[0] % 12;
  // Decoders live across inputs, made once per window size and reset per input.
  static TQuantumDecompressor* decoders[22] = {};
  if (!decoders[bits]) {
    int32_t block = 0, compressed = 0;
    if (TQuantumDecompressor::Create(block, bits, 0, kMemory, compressed, &decoders[bits]) !=
        CabCodecOk)
      std::abort();
  }
  TQuantumDecompressor* d = decoders[bits];
  d->Reset();
  cabtest::FeedFuzzFrames(d, Data + 1, Size - 1, false);
  return 0;
}
