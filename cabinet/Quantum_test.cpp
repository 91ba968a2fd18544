#include "cabinet/Quantum.h"

#include <gtest/gtest.h>

#include <cstring>

#include "cabinet/LzxTestSupport.h"

using namespace cabtest;

namespace {

// ---- A small Quantum encoder, for tests only --------------------------------
// Nothing in the system writes Quantum; this encoder exists so that our
// decoder and the outside readers can be compared on the same streams.

struct QModel {
  uint32_t entries = 0, countdown = 4;
  uint16_t cum[65] = {};
  uint8_t sym[65] = {};

  void Init(uint32_t n) {
    entries = n;
    countdown = 4;
    for (uint32_t i = 0; i <= n; i++) {
      sym[i] = uint8_t(i);
      cum[i] = uint16_t(n - i);
    }
  }
  uint32_t IndexOf(uint32_t s) const {
    for (uint32_t i = 0; i < entries; i++)
      if (sym[i] == s) return i;
    return entries;
  }
  void Update(uint32_t i) {
    for (uint32_t k = 0; k <= i; k++) cum[k] += 8;
    if (cum[0] <= 3800) return;
    if (--countdown) {
      for (int k = int(entries) - 1; k >= 0; k--) {
        cum[k] >>= 1;
        if (cum[k] <= cum[k + 1]) cum[k] = uint16_t(cum[k + 1] + 1);
      }
      return;
    }
    countdown = 50;
    for (uint32_t k = 0; k < entries; k++) cum[k] = uint16_t((cum[k] - cum[k + 1] + 1) >> 1);
    for (uint32_t a = 0; a + 1 < entries; a++)
      for (uint32_t b = a + 1; b < entries; b++)
        if (cum[a] < cum[b]) {
          std::swap(cum[a], cum[b]);
          std::swap(sym[a], sym[b]);
        }
    for (int k = int(entries) - 1; k >= 0; k--) cum[k] = uint16_t(cum[k] + cum[k + 1]);
  }
};

uint32_t PosBase(uint32_t s) {
  uint32_t b = 0;
  for (uint32_t i = 0; i < s; i++) b += 1u << ((i < 2 ? 0 : i - 2) >> 1);
  return b;
}
uint32_t PosExtra(uint32_t s) {
  return (s < 2 ? 0 : s - 2) >> 1;
}
uint32_t LenBase(uint32_t s) {
  if (s == 26) return 254;
  uint32_t b = 0;
  for (uint32_t i = 0; i < s; i++) b += 1u << ((i < 2 ? 0 : i - 2) >> 2);
  return b;
}
uint32_t LenExtra(uint32_t s) {
  return s == 26 ? 0 : (s < 2 ? 0 : s - 2) >> 2;
}

class QuantumEncoder {
public:
  explicit QuantumEncoder(int WindowBits) : bits_(WindowBits), window_(1u << WindowBits) {
    uint32_t slots = 2 * uint32_t(WindowBits);
    selector_.Init(7);
    for (QModel& m : literal_) m.Init(64);
    pos3_.Init(std::min(slots, 24u));
    pos4_.Init(std::min(slots, 36u));
    pos5_.Init(slots);
    length_.Init(27);
  }

  // One data block per 32768 bytes of Data (greedy matching).
  Frames Encode(const Bytes& Data) {
    Frames frames;
    for (size_t start = 0; start < Data.size(); start += 32768) {
      size_t end = std::min(Data.size(), start + 32768);
      StartBlock();
      size_t p = start;
      while (p < end) {
        uint32_t len = 0, off = 0;
        FindMatch(Data, p, end, len, off);
        uint32_t sel = 0;
        if (len >= 5)
          sel = 6;
        else if (len == 4 && off - 1 < std::min<uint32_t>(262144, window_))
          sel = 5;
        else if (len == 3 && off - 1 < std::min<uint32_t>(4096, window_))
          sel = 4;
        if (sel == 0) {
          uint8_t b = Data[p];
          Put(selector_, b >> 6);
          Put(literal_[b >> 6], b & 63);
          p++;
          continue;
        }
        Put(selector_, sel);
        if (sel == 6) {
          uint32_t l = 26;
          while (LenBase(l) > len - 5) l--;
          Put(length_, l);
          Raw(len - 5 - LenBase(l), LenExtra(l));
        }
        uint32_t slot = 0;
        while (PosBase(slot + 1) <= off - 1) slot++;
        Put(sel == 4 ? pos3_ : sel == 5 ? pos4_ : pos5_, slot);
        Raw(off - 1 - PosBase(slot), PosExtra(slot));
        p += len;
      }
      frames.push_back({FinishBlock(), int32_t(end - start)});
    }
    return frames;
  }

private:
  void FindMatch(const Bytes& d, size_t p, size_t end, uint32_t& len, uint32_t& off) {
    len = 0;
    size_t maxLen = std::min<size_t>(259, end - p);
    if (maxLen < 3) return;
    size_t lowest = p > window_ ? p - window_ : 0;
    for (size_t c = p; c-- > lowest && p - c <= 4096 + 64;) {
      size_t l = 0;
      while (l < maxLen && d[c + l] == d[p + l]) l++;
      if (l > len) {
        len = uint32_t(l);
        off = uint32_t(p - c);
      }
    }
    // One far candidate too, so that long offsets are exercised.
    if (p >= window_ / 2 && window_ / 2 > 4096 + 64) {
      size_t c = p - window_ / 2;
      size_t l = 0;
      while (l < maxLen && d[c + l] == d[p + l]) l++;
      if (l > len + 2) {
        len = uint32_t(l);
        off = uint32_t(p - c);
      }
    }
    if (len < 3) len = 0;
  }

  void StartBlock() {
    low_ = 0;
    high_ = 0xFFFF;
    pending_ = 0;
    shifts_ = 0;
    code_.clear();
    raw_.clear();
  }
  void Emit(int Bit) {
    code_.push_back(uint8_t(Bit));
    for (; pending_; pending_--) code_.push_back(uint8_t(!Bit));
  }
  void Put(QModel& m, uint32_t s) {
    uint32_t i = m.IndexOf(s);
    uint32_t r = high_ - low_ + 1, total = m.cum[0];
    uint32_t h = low_ + m.cum[i] * r / total - 1;
    uint32_t l = low_ + m.cum[i + 1] * r / total;
    high_ = h & 0xFFFF;
    low_ = l & 0xFFFF;
    m.Update(i);
    for (;;) {
      if (((low_ ^ high_) & 0x8000) == 0) {
        Emit(int(high_ >> 15));
      } else if ((low_ & 0x4000) && !(high_ & 0x4000)) {
        pending_++;
        low_ &= 0x3FFF;
        high_ |= 0x4000;
      } else {
        break;
      }
      low_ = (low_ << 1) & 0xFFFF;
      high_ = ((high_ << 1) | 1) & 0xFFFF;
      shifts_++;
    }
  }
  void Raw(uint32_t v, uint32_t n) {
    if (n) raw_.push_back({shifts_, v, n});
  }
  // Ends the block's code so that the decoder's 16-bit window lands inside
  // the last interval, then lays out the code bits and the raw bits in the
  // order the decoder reads them: the first 16 code bits, then one code bit
  // per renormalising shift with the raw bits read between them.
  Bytes FinishBlock() {
    pending_++;
    Emit(low_ < 0x4000 ? 0 : 1);
    for (int i = 0; i < 14; i++) code_.push_back(0);
    std::vector<uint8_t> bitsOut(code_.begin(), code_.begin() + 16);
    size_t ri = 0;
    for (uint32_t j = 1; j <= shifts_; j++) {
      for (; ri < raw_.size() && raw_[ri].after == j - 1; ri++) AddRaw(bitsOut, raw_[ri]);
      bitsOut.push_back(code_[15 + j]);
    }
    for (; ri < raw_.size(); ri++) AddRaw(bitsOut, raw_[ri]);
    // Blocks end with two zero bits, and the data end in the byte that holds
    // them (7-Zip checks both).
    bitsOut.push_back(0);
    bitsOut.push_back(0);
    Bytes out((bitsOut.size() + 7) / 8);
    for (size_t i = 0; i < bitsOut.size(); i++)
      if (bitsOut[i]) out[i / 8] |= uint8_t(0x80 >> (i % 8));
    return out;
  }
  struct RawBits {
    uint32_t after, value, n;
  };
  static void AddRaw(std::vector<uint8_t>& b, const RawBits& r) {
    for (uint32_t k = r.n; k-- > 0;) b.push_back(uint8_t((r.value >> k) & 1));
  }

  int bits_;
  uint32_t window_;
  QModel selector_, literal_[4], pos3_, pos4_, pos5_, length_;
  uint32_t low_ = 0, high_ = 0xFFFF, pending_ = 0, shifts_ = 0;
  std::vector<uint8_t> code_;
  std::vector<RawBits> raw_;
};

constexpr uint16_t QuantumType(int Bits) {
  return uint16_t(0x0002 | 0x0040 | (Bits << 8));
}

TQuantumDecompressor* MakeDecoder(int Bits) {
  int32_t block = 0, compressed = 0;
  TQuantumDecompressor* d = nullptr;
  EXPECT_EQ(TQuantumDecompressor::Create(block, Bits, 0, kMemory, compressed, &d), CabCodecOk);
  return d;
}

bool QuantumUnpack(const Frames& F, int Bits, Bytes& Out) {
  TQuantumDecompressor* d = MakeDecoder(Bits);
  if (!d) return false;
  bool ok = UnpackFrames(d, F, Out);
  CabDelete(kMemory, d);
  return ok;
}

std::vector<CabFile> QuantumCorpus() {
  Bytes text = TextBytes(60000, 7);
  Bytes repeat = text; // far repeats reach back across blocks
  repeat.resize(30000);
  return {{"text.txt", text},
          {"mixed.bin", MixedBytes(50000, 8)},
          {"again.txt", repeat},
          {"tail.bin", RandomBytes(777, 9)}};
}

} // namespace

// The same streams through our decoder and the outside readers, at a window
// smaller than a block (whose position models are cut to the window), a
// middle one and the largest.
TEST(QuantumDecoder, MatchesOutsideReadersOnEncodedCabinets) {
  std::vector<CabFile> files = QuantumCorpus();
  Bytes stream = Concat(files);
  TempDir dir("qtm");
  for (int bits : {10, 15, 21}) {
    SCOPED_TRACE(testing::Message() << "window bits " << bits);
    Frames frames = QuantumEncoder(bits).Encode(stream);
    Bytes back;
    ASSERT_TRUE(QuantumUnpack(frames, bits, back));
    ASSERT_TRUE(back == stream);
#ifndef _WIN32
    EXPECT_EQ(OutsideReadersRestore(dir / ("q" + std::to_string(bits) + ".cab"),
                                    BuildCabinet(QuantumType(bits), files, frames),
                                    dir / ("x" + std::to_string(bits)), files),
              "");
#endif
  }
}

TEST(QuantumDecoder, WindowBitsOutsideTenToTwentyOneAreRefused) {
  for (int bits : {9, 22}) {
    int32_t block = 0, compressed = 0;
    TQuantumDecompressor* d = nullptr;
    EXPECT_EQ(TQuantumDecompressor::Create(block, bits, 0, kMemory, compressed, &d),
              CabCodecBadConfig);
    EXPECT_EQ(d, nullptr);
  }
  int32_t block = 0, compressed = 0;
  EXPECT_EQ(TQuantumDecompressor::Create(block, 10, 0, kMemory, compressed, nullptr), CabCodecOk);
  EXPECT_EQ(block, 32768);
  EXPECT_EQ(compressed, 32768 + 10240);
}

// A block that ends inside a match, and a block whose data are cut short, are
// damaged; the decoder must say so rather than invent bytes.
TEST(QuantumDecoder, MatchPastTheBlockAndMissingDataAreDamage) {
  Bytes data(200, 'x');
  Frames frames = QuantumEncoder(15).Encode(data);
  ASSERT_EQ(frames.size(), 1u);
  Bytes out(32768);

  TQuantumDecompressor* d = MakeDecoder(15);
  int32_t n = 150; // the stream's long match runs to byte 200
  EXPECT_EQ(d->Decompress(frames[0].Data.data(), int32_t(frames[0].Data.size()), out.data(), n),
            CabCodecDamaged);
  CabDelete(kMemory, d);

  Bytes text = TextBytes(5000, 3);
  Frames tf = QuantumEncoder(15).Encode(text);
  d = MakeDecoder(15);
  n = 5000;
  EXPECT_EQ(d->Decompress(tf[0].Data.data(), int32_t(tf[0].Data.size() / 2), out.data(), n),
            CabCodecDamaged);
  CabDelete(kMemory, d);
}
