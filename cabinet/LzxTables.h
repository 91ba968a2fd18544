// Constants and tables shared by the LZX compressor and decompressor.
#pragma once

#include <array>
#include <cstdint>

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

} // namespace lzx
