// Constants and tables shared by the LZX compressor and decompressor.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace lzx {

constexpr uint32_t kMinMatch = 2;
constexpr uint32_t kMaxMatch = 257;
constexpr uint32_t kNumChars = 256;
constexpr uint32_t kPrimaryLengths = 7;
constexpr uint32_t kLengthElements = 249;
constexpr uint32_t kAlignedElements = 8;
constexpr uint32_t kPretreeElements = 20;
constexpr uint32_t kMaxSlots = 50;
constexpr uint32_t kMaxMainElements = kNumChars + 8 * kMaxSlots;
constexpr uint32_t kFrameSize = 32768;
// No x86 call translation is done in the last bytes of a frame: an E8 byte
// must lie before them, with its four operand bytes.
constexpr uint32_t kE8Tail = 10;
constexpr uint32_t kE8MaxFrames = 32768;

enum BlockType : uint32_t { kVerbatim = 1, kAligned = 2, kUncompressed = 3 };

struct SlotTables {
  std::array<uint8_t, kMaxSlots> extra{};
  std::array<uint32_t, kMaxSlots + 1> base{};
};

constexpr SlotTables MakeSlotTables() {
  SlotTables t;
  uint32_t b = 0;
  for (uint32_t s = 0; s < kMaxSlots; s++) {
    uint32_t e = s < 4 ? 0 : (s - 2) / 2;
    if (e > 17) e = 17;
    t.extra[s] = static_cast<uint8_t>(e);
    t.base[s] = b;
    b += 1u << e;
  }
  t.base[kMaxSlots] = b;
  return t;
}

inline constexpr SlotTables kSlots = MakeSlotTables();

// Position slots needed to cover a window of the given size: 30 for 2^15
// rising to 50 for 2^21.
constexpr uint32_t SlotCount(uint32_t windowSize) {
  uint32_t n = 4;
  while (n < kMaxSlots && kSlots.base[n] < windowSize) n++;
  return n;
}

// Window bits of a supported window size, or 0.
constexpr uint32_t WindowBits(uint32_t windowSize) {
  for (uint32_t b = 15; b <= 21; b++)
    if (windowSize == (1u << b)) return b;
  return 0;
}

// Position slot of an offset in LZX form (distance + 2, or 0..2 for the
// repeated offsets).
inline uint32_t SlotOf(uint32_t o) {
  if (o < 4) return o;
  if (o < (1u << 18)) {
    uint32_t hi = 31 - static_cast<uint32_t>(__builtin_clz(o));
    return 2 * hi + ((o >> (hi - 1)) & 1);
  }
  return 36 + ((o - (1u << 18)) >> 17);
}

// Canonical Huffman codes of code lengths up to 16 bits: how many elements
// have each length (Count[0] stays 0) and the first code of each length.
struct CanonicalCodes {
  uint32_t Count[17] = {};
  uint32_t Next[17] = {};

  CanonicalCodes(const uint8_t* lens, uint32_t n) {
    for (uint32_t i = 0; i < n; i++) Count[lens[i]]++;
    Count[0] = 0;
    uint32_t code = 0;
    for (uint32_t l = 1; l <= 16; l++) {
      Next[l] = code;
      code = (code + Count[l]) << 1;
    }
  }
};

// The x86 call translation's walk over one frame's data[0, n): every E8
// byte before the last kE8Tail bytes and its 32-bit little-endian operand.
// map(position, operand, result) gets the E8 byte's position in the stream
// (start + its offset) and returns true with the operand to store instead.
// The walk goes on behind the operand either way.
template <class F> inline void MapE8Operands(uint8_t* data, uint32_t n, uint32_t start, F map) {
  if (n <= kE8Tail) return;
  uint32_t limit = n - kE8Tail;
  for (uint32_t i = 0; i < limit; i++) {
    const void* hit = std::memchr(data + i, 0xE8, limit - i);
    if (!hit) break;
    i = static_cast<uint32_t>(static_cast<const uint8_t*>(hit) - data);
    uint8_t* p = data + i + 1;
    const int32_t operand = static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                                 (static_cast<uint32_t>(p[3]) << 24));
    int32_t result;
    if (map(static_cast<int64_t>(start) + i, operand, result)) {
      uint32_t u = static_cast<uint32_t>(result);
      p[0] = static_cast<uint8_t>(u);
      p[1] = static_cast<uint8_t>(u >> 8);
      p[2] = static_cast<uint8_t>(u >> 16);
      p[3] = static_cast<uint8_t>(u >> 24);
    }
    i += 4;
  }
}

} // namespace lzx
