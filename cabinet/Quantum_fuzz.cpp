// Fuzz target of the Quantum decompressor. Byte 0 picks the window bits
// (10 to 21); the rest is a series of blocks, each [u16 compressed size]
// [u16 uncompressed size][data], fed to one decompressor; every block lies in
// a buffer of its own exact size.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cabinet/Quantum.h"

namespace {

void* Alloc(uint32_t Size) {
  return std::malloc(Size ? Size : 1);
}
void Free(void* Block) {
  std::free(Block);
}
const TCabAlloc kMemory{Alloc, Free};

} // namespace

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
  std::vector<uint8_t> out(32768);
  size_t pos = 1;
  while (pos + 4 <= Size) {
    size_t clen = Data[pos] | (Data[pos + 1] << 8);
    int32_t ulen = int32_t((Data[pos + 2] | (Data[pos + 3] << 8)) % 32769);
    pos += 4;
    if (clen > Size - pos) clen = Size - pos;
    uint8_t* frame = static_cast<uint8_t*>(std::malloc(clen ? clen : 1));
    std::memcpy(frame, Data + pos, clen);
    int32_t n = ulen;
    int32_t r = d->Decompress(frame, int32_t(clen), out.data(), n);
    std::free(frame);
    pos += clen;
    if (r == CabCodecOk && n != ulen) std::abort();
    if (r != CabCodecOk && r != CabCodecDamaged) std::abort();
  }
  return 0;
}
