// Quantum decompressor: adaptive arithmetic decoding of a selector, literals
// in four models of 64 byte values, and matches whose positions and lengths
// come in slots with extra bits read straight from the bit stream.
#include "cabinet/Quantum.h"

#include <cstring>
#include <new>

namespace {

constexpr uint32_t kMaxPositionSlots = 42;
constexpr uint32_t kLengthSlots = 27;
constexpr uint32_t kSelectors = 7;
constexpr uint32_t kMaxEntries = 64; // the literal models
constexpr uint32_t kRebuildTotal = 3800;
// Bits the arithmetic decoder may shift in past the end of a block's data
// before the block counts as cut short: its look-ahead of 16 bits.
constexpr uint32_t kLookAheadBits = 16;

struct PositionTables {
  uint32_t base[kMaxPositionSlots];
  uint8_t extra[kMaxPositionSlots];
  uint32_t lengthBase[kLengthSlots];
  uint8_t lengthExtra[kLengthSlots];
};

constexpr PositionTables MakeTables() {
  PositionTables t{};
  uint32_t b = 0;
  for (uint32_t i = 0; i < kMaxPositionSlots; i++) {
    t.base[i] = b;
    t.extra[i] = static_cast<uint8_t>((i < 2 ? 0 : i - 2) >> 1);
    b += 1u << t.extra[i];
  }
  b = 0;
  for (uint32_t i = 0; i < kLengthSlots - 1; i++) {
    t.lengthBase[i] = b;
    t.lengthExtra[i] = static_cast<uint8_t>((i < 2 ? 0 : i - 2) >> 2);
    b += 1u << t.lengthExtra[i];
  }
  t.lengthBase[kLengthSlots - 1] = 254;
  t.lengthExtra[kLengthSlots - 1] = 0;
  return t;
}

constexpr PositionTables kTables = MakeTables();

// An adaptive frequency model: entries sorted by frequency, entry 0 holding
// the total; entry `entries` is a sentinel with cumulative frequency 0.
struct Model {
  uint32_t entries;
  uint32_t countdown;
  uint16_t cum[kMaxEntries + 1];
  uint8_t sym[kMaxEntries + 1];

  void Init(uint32_t n) {
    entries = n;
    countdown = 4;
    for (uint32_t i = 0; i <= n; i++) {
      sym[i] = static_cast<uint8_t>(i);
      cum[i] = static_cast<uint16_t>(n - i);
    }
  }

  void Update(uint32_t i) {
    for (uint32_t k = 0; k <= i; k++) cum[k] = static_cast<uint16_t>(cum[k] + 8);
    if (cum[0] <= kRebuildTotal) return;
    if (--countdown) {
      // Halve, keeping every entry above the next.
      for (uint32_t k = entries; k-- > 0;) {
        cum[k] >>= 1;
        if (cum[k] <= cum[k + 1]) cum[k] = static_cast<uint16_t>(cum[k + 1] + 1);
      }
      return;
    }
    countdown = 50;
    for (uint32_t k = 0; k < entries; k++) {
      cum[k] = static_cast<uint16_t>(((cum[k] - cum[k + 1]) + 1) >> 1);
    }
    // Selection sort by exchange, highest first: an entry moves in front only
    // when its frequency is strictly higher. Its (in)stability is part of the
    // format.
    for (uint32_t a = 0; a + 1 < entries; a++) {
      for (uint32_t b = a + 1; b < entries; b++) {
        if (cum[a] < cum[b]) {
          uint16_t c = cum[a];
          cum[a] = cum[b];
          cum[b] = c;
          uint8_t s = sym[a];
          sym[a] = sym[b];
          sym[b] = s;
        }
      }
    }
    for (uint32_t k = entries; k-- > 0;) cum[k] = static_cast<uint16_t>(cum[k] + cum[k + 1]);
  }
};

} // namespace

struct TQuantumDecompressor::State {
  uint32_t blockSize;
  uint32_t windowBits;
  uint32_t windowSize;
  uint8_t* window;
  uint32_t windowPos;
  uint64_t total;

  Model selector, literal[4], pos3, pos4, pos5, length;

  // Arithmetic decoder and bit reader.
  uint32_t high, low, code;
  const uint8_t* in;
  uint32_t inSize;
  uint32_t inPos;
  uint64_t bitBuf;
  uint32_t bitCount;
  uint32_t overrunBits;

  void ResetModels() {
    selector.Init(kSelectors);
    for (Model& m : literal) m.Init(64);
    uint32_t slots = 2 * windowBits;
    pos3.Init(slots < 24 ? slots : 24);
    pos4.Init(slots < 36 ? slots : 36);
    pos5.Init(slots);
    length.Init(kLengthSlots);
  }

  void Reset() {
    windowPos = 0;
    total = 0;
    std::memset(window, 0, windowSize);
    ResetModels();
  }

  // Reads n bits (n <= 24), most significant first; past the input they are 0.
  uint32_t Bits(uint32_t n) {
    if (n == 0) return 0;
    while (bitCount < n) {
      uint32_t b = 0;
      if (inPos < inSize) {
        b = in[inPos++];
      } else {
        overrunBits += 8;
      }
      bitBuf = (bitBuf << 8) | b;
      bitCount += 8;
    }
    bitCount -= n;
    return static_cast<uint32_t>(bitBuf >> bitCount) & ((1u << n) - 1);
  }

  bool Exhausted() const {
    // Bytes loaded past the input that were consumed beyond the look-ahead.
    return overrunBits > bitCount + kLookAheadBits;
  }

  uint32_t Decode(Model& m) {
    uint32_t range = ((high - low) & 0xFFFF) + 1;
    uint32_t total = m.cum[0];
    // code lies within [low, high] in a sound stream; a damaged one may put
    // it anywhere, which only picks some entry.
    int64_t above = static_cast<int64_t>(code) - static_cast<int64_t>(low) + 1;
    uint32_t value = above <= 0 ? 0 : static_cast<uint32_t>(((above * total - 1) / range) & 0xFFFF);
    uint32_t i = 1;
    while (i < m.entries && m.cum[i] > value) i++;
    i--;
    uint32_t s = m.sym[i];
    uint32_t r = (high - low) + 1;
    high = (low + (m.cum[i] * r) / total - 1) & 0xFFFF;
    low = (low + (m.cum[i + 1] * r) / total) & 0xFFFF;
    m.Update(i);
    for (;;) {
      if ((low & 0x8000) != (high & 0x8000)) {
        if ((low & 0x4000) && !(high & 0x4000)) {
          // Underflow: the interval straddles the middle closely.
          code ^= 0x4000;
          low &= 0x3FFF;
          high |= 0x4000;
        } else {
          break;
        }
      }
      low = (low << 1) & 0xFFFF;
      high = ((high << 1) | 1) & 0xFFFF;
      code = ((code << 1) | Bits(1)) & 0xFFFF;
    }
    return s;
  }

  int32_t Block(const uint8_t* input, uint32_t inputSize, uint8_t* output, uint32_t n) {
    in = input;
    inSize = inputSize;
    inPos = 0;
    bitBuf = 0;
    bitCount = 0;
    overrunBits = 0;
    code = Bits(16);
    high = 0xFFFF;
    low = 0;
    const uint32_t mask = windowSize - 1;
    uint32_t done = 0;
    while (done < n && !Exhausted()) {
      uint32_t sel = Decode(selector);
      if (sel < 4) {
        uint8_t b = static_cast<uint8_t>(Decode(literal[sel]) + 64 * sel);
        window[windowPos] = b;
        windowPos = (windowPos + 1) & mask;
        output[done++] = b;
        continue;
      }
      uint32_t len, slot;
      if (sel == 4) {
        slot = Decode(pos3);
        len = 3;
      } else if (sel == 5) {
        slot = Decode(pos4);
        len = 4;
      } else {
        uint32_t l = Decode(length);
        len = kTables.lengthBase[l] + Bits(kTables.lengthExtra[l]) + 5;
        slot = Decode(pos5);
      }
      uint32_t offset = kTables.base[slot] + Bits(kTables.extra[slot]) + 1;
      if (len > n - done) return CabCodecDamaged; // a match may not run past the block
      uint32_t src = (windowPos - offset) & mask;
      for (uint32_t k = 0; k < len; k++) {
        uint8_t b = window[src];
        src = (src + 1) & mask;
        window[windowPos] = b;
        windowPos = (windowPos + 1) & mask;
        output[done++] = b;
      }
    }
    total += done;
    if (done < n || Exhausted()) return CabCodecDamaged;
    return CabCodecOk;
  }
};

int32_t TQuantumDecompressor::Create(int32_t& BlockSize, int32_t WindowBits, int32_t ProcessorKind,
                                     const TCabAlloc& Memory, int32_t& CompressedSize,
                                     TQuantumDecompressor** Handle) {
  (void)ProcessorKind;
  if (Handle) *Handle = nullptr;
  if (WindowBits < 10 || WindowBits > 21) return CabCodecBadConfig;
  if (BlockSize <= 0 || BlockSize > MaxBlock) BlockSize = MaxBlock;
  CompressedSize = BlockSize + InputReserve;
  if (!Handle) return CabCodecOk;
  TQuantumDecompressor* d = CabNew<TQuantumDecompressor>(Memory, Memory);
  if (!d) return CabCodecNoMemory;
  void* mem = Memory.Alloc(static_cast<uint32_t>(sizeof(State)));
  if (!mem) {
    CabDelete(Memory, d);
    return CabCodecNoMemory;
  }
  std::memset(mem, 0, sizeof(State));
  State* s = new (mem) State();
  d->S_ = s;
  s->windowBits = static_cast<uint32_t>(WindowBits);
  s->windowSize = 1u << WindowBits;
  s->window = static_cast<uint8_t*>(Memory.Alloc(s->windowSize));
  if (!s->window) {
    CabDelete(Memory, d);
    return CabCodecNoMemory;
  }
  s->blockSize = static_cast<uint32_t>(BlockSize);
  s->Reset();
  d->Signature_ = SignatureValue;
  *Handle = d;
  return CabCodecOk;
}

TQuantumDecompressor::~TQuantumDecompressor() {
  if (S_) {
    if (S_->window) Memory_.Free(S_->window);
    S_->~State();
    Memory_.Free(S_);
    S_ = nullptr;
  }
  Signature_ = 0;
}

int32_t TQuantumDecompressor::Decompress(const uint8_t* Input, int32_t InputSize, uint8_t* Output,
                                         int32_t& OutputSize) {
  if (Signature_ != SignatureValue) return CabCodecBadCall;
  int32_t n = OutputSize;
  OutputSize = 0;
  if (n < 0 || static_cast<uint32_t>(n) > S_->blockSize) return CabCodecBadSize;
  if (n == 0) return CabCodecOk;
  if (!Output || InputSize < 0 || (InputSize > 0 && !Input)) return CabCodecDamaged;
  int32_t r = S_->Block(Input, static_cast<uint32_t>(InputSize), Output, static_cast<uint32_t>(n));
  if (r == CabCodecOk) OutputSize = n;
  return r;
}

int32_t TQuantumDecompressor::Reset() {
  if (Signature_ != SignatureValue) return CabCodecBadCall;
  S_->Reset();
  return CabCodecOk;
}
