// Bounded inflation of outside data. A stream is measured before it is
// inflated: its codes are read without writing a byte, so that one that
// would pass the bound is refused after reading at most a 258th of the
// bound in length codes, however large it claims to be, and one within the
// bound is inflated into a block of its exact size.
#include <cstring>
#include <memory>

#include "tables/zlib_com.h"
#include "tables/zlib_com_impl.h"

namespace {

// Bits are taken from the low end, as deflate packs them.
struct TBits {
  const uint8_t* P;
  const uint8_t* End;
  uint64_t Buf = 0;
  int32_t Count = 0;

  void Fill() {
    while (Count <= 56 && P < End) {
      Buf |= uint64_t(*P++) << Count;
      Count += 8;
    }
  }
  // False when the input ends first.
  bool Take(int32_t N, uint32_t& V) {
    if (Count < N) {
      Fill();
      if (Count < N) return false;
    }
    V = uint32_t(Buf & ((uint64_t(1) << N) - 1));
    Buf >>= N;
    Count -= N;
    return true;
  }
};

constexpr int32_t FastBits = 10;

// A canonical Huffman code given by its code lengths. Codes of up to
// FastBits bits are found by one look-up of the next bits; longer ones bit
// by bit.
struct THuffman {
  uint16_t Fast[1 << FastBits]; // length << 9 | symbol; 0: none this short
  int16_t Count[16];
  int16_t Symbol[320];

  // False for lengths no code can have (more codes of a length than fit).
  bool Build(const uint8_t* Lengths, int32_t N) {
    std::memset(Count, 0, sizeof Count);
    std::memset(Fast, 0, sizeof Fast);
    for (int32_t i = 0; i < N; ++i) ++Count[Lengths[i]];
    Count[0] = 0;
    int32_t left = 1;
    for (int32_t len = 1; len < 16; ++len) {
      left <<= 1;
      left -= Count[len];
      if (left < 0) return false;
    }
    int16_t offset[16];
    offset[1] = 0;
    for (int32_t len = 1; len < 15; ++len) offset[len + 1] = int16_t(offset[len] + Count[len]);
    for (int32_t i = 0; i < N; ++i)
      if (Lengths[i]) Symbol[offset[Lengths[i]]++] = int16_t(i);
    // The short codes into the look-up table, their bits reversed as they
    // arrive.
    uint32_t code = 0;
    int32_t index = 0;
    for (int32_t len = 1; len <= FastBits; ++len) {
      for (int32_t k = 0; k < Count[len]; ++k, ++code, ++index) {
        uint32_t rev = 0;
        for (int32_t b = 0; b < len; ++b) rev |= ((code >> b) & 1) << (len - 1 - b);
        for (uint32_t at = rev; at < (1u << FastBits); at += 1u << len)
          Fast[at] = uint16_t(len << 9 | Symbol[index]);
      }
      code <<= 1;
    }
    return true;
  }

  // The next symbol; -1 for a code the table lacks or input that ends.
  int32_t Decode(TBits& B) const {
    if (B.Count < 15) B.Fill();
    const uint16_t f = Fast[B.Buf & ((1u << FastBits) - 1)];
    const int32_t len = f >> 9;
    if (len != 0) {
      if (len > B.Count) return -1;
      B.Buf >>= len;
      B.Count -= len;
      return f & 0x1FF;
    }
    int32_t code = 0, first = 0, index = 0;
    for (int32_t l = 1; l < 16; ++l) {
      if (B.Count == 0) return -1;
      code |= int32_t(B.Buf & 1);
      B.Buf >>= 1;
      --B.Count;
      const int32_t count = Count[l];
      if (code - first < count) return Symbol[index + (code - first)];
      index += count;
      first += count;
      first <<= 1;
      code <<= 1;
    }
    return -1;
  }
};

const uint16_t LengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint8_t LengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const uint16_t DistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                   33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const uint8_t DistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                   6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

struct TMeasure {
  TBits B;
  int64_t Total = 0;
  int64_t Stop;
  THuffman Lit, Dist;

  // 1 the block ended, 0 the count passed Stop, -1 unreadable.
  int32_t Codes() {
    for (;;) {
      int32_t s = Lit.Decode(B);
      if (s < 0) return -1;
      if (s < 256) {
        ++Total;
      } else if (s == 256) {
        return 1;
      } else {
        s -= 257;
        if (s >= 29) return -1;
        uint32_t extra = 0;
        if (!B.Take(LengthExtra[s], extra)) return -1;
        const int64_t length = LengthBase[s] + extra;
        const int32_t d = Dist.Decode(B);
        if (d < 0 || d >= 30) return -1;
        if (!B.Take(DistanceExtra[d], extra)) return -1;
        if (int64_t(DistanceBase[d]) + extra > Total) return -1; // before the start
        Total += length;
      }
      if (Total > Stop) return 0;
    }
  }

  int32_t Stored() {
    // To the byte boundary; the bytes already taken in come first.
    B.Buf >>= B.Count & 7;
    B.Count &= ~7;
    uint32_t len = 0, nlen = 0;
    if (!B.Take(16, len) || !B.Take(16, nlen) || len != (~nlen & 0xFFFF)) return -1;
    int64_t skip = len;
    while (skip > 0 && B.Count >= 8) {
      B.Buf >>= 8;
      B.Count -= 8;
      --skip;
    }
    if (B.End - B.P < skip) return -1;
    B.P += skip;
    Total += len;
    return Total > Stop ? 0 : 1;
  }

  int32_t Fixed() {
    static const struct TFixed {
      THuffman Lit, Dist;
      TFixed() {
        uint8_t l[288];
        for (int32_t i = 0; i < 288; ++i) l[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
        Lit.Build(l, 288);
        for (int32_t i = 0; i < 30; ++i) l[i] = 5;
        Dist.Build(l, 30);
      }
    } fixed;
    Lit = fixed.Lit;
    Dist = fixed.Dist;
    return Codes();
  }

  int32_t Dynamic() {
    static const uint8_t order[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                      11, 4,  12, 3, 13, 2, 14, 1, 15};
    uint32_t hlit = 0, hdist = 0, hclen = 0;
    if (!B.Take(5, hlit) || !B.Take(5, hdist) || !B.Take(4, hclen)) return -1;
    hlit += 257;
    hdist += 1;
    hclen += 4;
    if (hlit > 286 || hdist > 30) return -1;
    uint8_t lengths[320] = {};
    for (uint32_t i = 0; i < hclen; ++i) {
      uint32_t v = 0;
      if (!B.Take(3, v)) return -1;
      lengths[order[i]] = uint8_t(v);
    }
    THuffman& cl = Lit; // the code-length code, until the real one is read
    if (!cl.Build(lengths, 19)) return -1;
    std::memset(lengths, 0, sizeof lengths);
    uint32_t n = 0;
    while (n < hlit + hdist) {
      const int32_t s = cl.Decode(B);
      if (s < 0) return -1;
      if (s < 16) {
        lengths[n++] = uint8_t(s);
        continue;
      }
      uint8_t value = 0;
      uint32_t repeat = 0;
      if (s == 16) {
        if (n == 0 || !B.Take(2, repeat)) return -1;
        value = lengths[n - 1];
        repeat += 3;
      } else if (s == 17) {
        if (!B.Take(3, repeat)) return -1;
        repeat += 3;
      } else {
        if (!B.Take(7, repeat)) return -1;
        repeat += 11;
      }
      if (n + repeat > hlit + hdist) return -1;
      while (repeat--) lengths[n++] = value;
    }
    if (!Lit.Build(lengths, int32_t(hlit)) || !Dist.Build(lengths + hlit, int32_t(hdist)))
      return -1;
    return Codes();
  }
};

} // namespace

TInflatedSize MeasureInflatedSize(const void* Data, int32_t Length, int64_t Stop, int64_t& Size) {
  Size = 0;
  if (!Data || Length < 2) return isUnknown;
  const auto* p = static_cast<const uint8_t*>(Data);
  // The zlib header: deflate, a window of at most 32 KB, no preset
  // dictionary, and its check.
  if ((p[0] & 0x0F) != 8 || (p[0] >> 4) > 7 || (p[1] & 0x20) || (p[0] * 256 + p[1]) % 31 != 0)
    return isUnknown;
  auto m = std::make_unique<TMeasure>();
  m->B.P = p + 2;
  m->B.End = p + Length;
  m->Stop = Stop;
  for (;;) {
    uint32_t last = 0, type = 0;
    if (!m->B.Take(1, last) || !m->B.Take(2, type)) return isUnknown;
    const int32_t r = type == 0   ? m->Stored()
                      : type == 1 ? m->Fixed()
                      : type == 2 ? m->Dynamic()
                                  : -1;
    if (r < 0) return isUnknown;
    if (r == 0) {
      Size = m->Total;
      return isOver;
    }
    if (last) break;
  }
  Size = m->Total;
  return isExact;
}

bool InflateBounded(const void* Data, int32_t Length, int32_t Limit, TInflateWatch Watch,
                    void* User, void*& Output, int32_t& OutputLength) {
  Output = nullptr;
  OutputLength = 0;
  const int64_t limit = Limit < InflateLimit ? Limit : InflateLimit;
  int64_t size = 0;
  const TInflatedSize measured = MeasureInflatedSize(Data, Length, limit, size);
  if (measured == isOver) return false;
  return InflateInto(Data, Length, 0, limit, measured == isExact ? size : -1, Watch, User, Output,
                     OutputLength);
}
