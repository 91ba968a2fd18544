#include "cabinet/CabFormat.h"

namespace cabfmt {

uint32_t Checksum(const void* Data, size_t Size, uint32_t Seed) {
  const auto* p = static_cast<const uint8_t*>(Data);
  // XOR is associative, so eight bytes at a time fold to the same sum as
  // four: the two halves are the two little-endian words.
  uint64_t wide = 0;
  size_t n = Size / 8;
  for (size_t i = 0; i < n; ++i) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    wide ^= w;
    p += 8;
  }
  uint32_t sum = Seed;
  if (n) {
    // Back to bytes, so that the fold reads little-endian words on any host.
    uint8_t b[8];
    std::memcpy(b, &wide, 8);
    sum ^= Get32(b) ^ Get32(b + 4);
  }
  size_t rest = Size % 8;
  if (rest >= 4) {
    sum ^= Get32(p);
    p += 4;
    rest -= 4;
  }
  uint32_t last = 0;
  switch (rest) {
  case 3: last = (static_cast<uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2]; break;
  case 2: last = (static_cast<uint32_t>(p[0]) << 8) | p[1]; break;
  case 1: last = p[0]; break;
  default: break;
  }
  return sum ^ last;
}

} // namespace cabfmt
