// Inflate for MSZIP blocks. Huffman codes decode through a first-level table
// (10 bits for literals and lengths, 8 for distances); longer codes fall back
// to a canonical bit-by-bit decode. Bits come from a 64-bit buffer filled
// from the least significant bit; reading past the input is noticed and
// reported as damage.
#include "cabinet/MsZipDecompressor.h"

#include <cstring>

namespace {

constexpr int32_t MaxCodeBits = 15;
constexpr int32_t LRoot = 10;
constexpr int32_t DRoot = 8;
constexpr int32_t CLRoot = 7;
// Wraps an index into the 32768-byte output buffer, which serves as a ring for matches into the
// previous block.
constexpr uint32_t HistoryMask = 0x7FFF;

constexpr uint16_t LBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t LExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t DBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t DExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr uint8_t CLOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// One Huffman code: a first-level table of (symbol << 4 | length), 0 where
// the code is longer than the root or unused, and the canonical counts and
// symbols for the long codes.
template <int32_t Root, int32_t MaxSymbols> struct THuffman {
  // Indexed by the next Root bits of input. A length is at least 1, so a valid entry is never 0.
  uint16_t Fast[1 << Root];
  uint16_t Count[MaxCodeBits + 1];
  uint16_t Symbol[MaxSymbols];

  // false for an over-subscribed set, or an incomplete one of more than one code.
  bool Build(const uint8_t* Lengths, int32_t N) {
    for (auto& c : Count) c = 0;
    for (int32_t i = 0; i < N; ++i) ++Count[Lengths[i]];
    std::memset(Fast, 0, sizeof(Fast));
    int32_t used = N - Count[0];
    Count[0] = 0;
    // Every count is zero, so Decode finds no match at any length and returns -1.
    if (used == 0) return true; // no codes: any use is damage
    int32_t left = 1;
    for (int32_t len = 1; len <= MaxCodeBits; ++len) {
      // left is the number of codes still free at this length. Lengths 1, 2, 2 give 2 - 1 = 1,
      // then 2 - 2 = 0: complete. A negative value means more codes than bits can tell apart.
      left <<= 1;
      left -= Count[len];
      if (left < 0) return false;
    }
    // A single code may stay incomplete, as a block can use just one distance. The unused bit
    // pattern makes Decode return -1.
    if (left > 0 && used != 1) return false;
    uint16_t offs[MaxCodeBits + 2];
    offs[1] = 0;
    for (int32_t len = 1; len <= MaxCodeBits; ++len)
      offs[len + 1] = uint16_t(offs[len] + Count[len]);
    // Sorts the symbols by length, then by value, the order in which canonical codes are handed
    // out.
    for (int32_t sym = 0; sym < N; ++sym)
      if (Lengths[sym]) Symbol[offs[Lengths[sym]]++] = uint16_t(sym);
    // Canonical codes in (length, symbol) order, bit-reversed into the table.
    uint32_t code = 0;
    int32_t k = 0;
    for (int32_t len = 1; len <= Root; ++len) {
      for (int32_t i = 0; i < Count[len]; ++i, ++k) {
        uint32_t rev = 0;
        for (int32_t b = 0; b < len; ++b) rev |= ((code >> b) & 1) << (len - 1 - b);
        uint16_t entry = uint16_t((Symbol[k] << 4) | len);
        // The bits above the code belong to whatever follows, so each index with these low bits
        // gets the entry: a 3-bit code fills 128 of 1024 places.
        for (uint32_t j = rev; j < (1u << Root); j += 1u << len) Fast[j] = entry;
        ++code;
      }
      code <<= 1;
    }
    return true;
  }
};

using TLitTable = THuffman<LRoot, 288>;
using TDistTable = THuffman<DRoot, 32>;
using TCLTable = THuffman<CLRoot, 19>;

struct TFixedTables {
  TLitTable L;
  TDistTable D;
  TFixedTables() {
    uint8_t lens[288];
    for (int32_t n = 0; n < 288; ++n) lens[n] = n <= 143 ? 8 : n <= 255 ? 9 : n <= 279 ? 7 : 8;
    L.Build(lens, 288);
    // All 32 distance codes, so that the code is complete; 30 and 31 are
    // refused when they occur.
    for (int32_t n = 0; n < 32; ++n) lens[n] = 5;
    D.Build(lens, 32);
  }
};

const TFixedTables& FixedTables() {
  // Built on the first call and shared by all decompressors, which only read it.
  static const TFixedTables t;
  return t;
}

} // namespace

// Raw memory from Create with no constructor run. Dynamic rebuilds all three tables for each block
// before Codes reads them.
struct TMsZipDecompressor::Tables {
  TLitTable L;
  TDistTable D;
  TCLTable CL;
};

namespace {

struct TInflate {
  const uint8_t* In;
  const uint8_t* End;
  uint64_t Bits = 0;
  int32_t Count = 0; // bits in the buffer
  int32_t Pad = 0;   // of them, zero bits appended past the end of the input
  uint8_t* Out;
  uint32_t Pos = 0;
  uint32_t Limit; // the budget
  bool Wrap;      // matches may reach into the previous block's bytes

  void Refill() {
    if (End - In >= 8) {
      uint64_t w = 0;
      for (int32_t i = 7; i >= 0; --i) w = (w << 8) | In[i];
      Bits |= w << Count;
      // Moves past the whole bytes that fit. With Count 13 that is 6 bytes, and 13 | 56 = 61 = 13
      // + 48. Bits of the next byte may already lie above Count; the next refill puts the same
      // values there again.
      In += (63 - Count) >> 3;
      Count |= 56;
    } else {
      while (Count <= 56) {
        if (In < End)
          Bits |= uint64_t(*In++) << Count;
        else
          Pad += 8;
        Count += 8;
      }
    }
  }
  // Padding lies behind the real bits, so having fewer bits left than were padded means that
  // padding was consumed. With 3 real and 56 padded bits, reading 4 leaves 55 < 56.
  bool Overrun() const { return Count < Pad; }
  // N may be 0, which gives 0. The caller has to make sure that enough bits are buffered.
  uint32_t Get(int32_t N) {
    uint32_t v = uint32_t(Bits & ((uint64_t(1) << N) - 1));
    Bits >>= N;
    Count -= N;
    return v;
  }

  template <int32_t Root, int32_t MaxSymbols> int32_t Decode(const THuffman<Root, MaxSymbols>& H) {
    uint16_t e = H.Fast[Bits & ((1u << Root) - 1)];
    if (e) {
      int32_t n = e & 15;
      Bits >>= n;
      Count -= n;
      return e >> 4;
    }
    // The table lookup consumed nothing, so this starts again at the first bit. first is the
    // lowest code of the current length and index its place in Symbol. With lengths 1, 2, 2 the
    // bits 1, 1 miss at length 1, then code 3 with first 2 and index 1 gives Symbol[2].
    int32_t code = 0, first = 0, index = 0;
    for (int32_t len = 1; len <= MaxCodeBits; ++len) {
      code |= int32_t(Get(1));
      int32_t count = H.Count[len];
      if (code - count < first) return H.Symbol[index + (code - first)];
      index += count;
      first += count;
      first <<= 1;
      code <<= 1;
    }
    return -1;
  }

  // Copies Len bytes from Dist back; false when the source lies before
  // everything the buffer holds.
  bool Copy(uint32_t Dist, uint32_t Len) {
    uint8_t* d = Out + Pos;
    // The caller has already cut Len to the room left. An overlapping source must be copied byte
    // by byte, so that it repeats: distance 2 and length 5 turn "ab" into "ababa".
    if (Dist <= Pos) {
      const uint8_t* s = d - Dist;
      if (Dist >= Len)
        std::memcpy(d, s, Len);
      else if (Dist == 1)
        std::memset(d, *s, Len);
      else
        for (uint32_t i = 0; i < Len; ++i) d[i] = s[i];
    } else {
      if (!Wrap) return false;
      // Bytes beyond Pos are still those of the previous block, so the caller must pass the same
      // buffer again with its contents intact. At Pos 10 a distance of 100 reads index 32678.
      for (uint32_t i = 0; i < Len; ++i) d[i] = Out[(Pos + i - Dist) & HistoryMask];
    }
    Pos += Len;
    return true;
  }

  enum { Done = 0, BudgetUsed = 1, Damaged = 2 };

  int32_t Codes(const TLitTable& L, const TDistTable& D) {
    for (;;) {
      // A literal or length code with its extra bits and a distance code with its own take at most
      // 15 + 5 + 15 + 13 = 48 bits, so one refill per round is enough.
      if (Count < 48) Refill();
      if (Overrun()) return Damaged;
      int32_t sym = Decode(L);
      if (sym < 256) {
        if (sym < 0) return Damaged;
        // The budget is tested only once a further symbol needs room, so an end code right after
        // the last byte still gives Done.
        if (Pos >= Limit) return BudgetUsed;
        Out[Pos++] = uint8_t(sym);
        continue;
      }
      if (sym == 256) return Overrun() ? Damaged : Done;
      sym -= 257;
      // Symbols 286 and 287 exist in the fixed code but have no length.
      if (sym >= 29) return Damaged;
      uint32_t len = LBase[sym] + Get(LExtra[sym]);
      int32_t dsym = Decode(D);
      if (dsym < 0 || dsym >= 30) return Damaged;
      uint32_t dist = DBase[dsym] + Get(DExtra[dsym]);
      if (Overrun()) return Damaged;
      if (Pos >= Limit) return BudgetUsed;
      // A match that crosses the budget is written as far as it fits, and decoding then stops
      // without an error.
      bool cut = len > Limit - Pos;
      if (cut) len = Limit - Pos;
      if (!Copy(dist, len)) return Damaged;
      if (cut) return BudgetUsed;
    }
  }

  int32_t Stored() {
    // The buffer ends on a byte boundary of the input, so Count & 7 is what remains of the current
    // byte.
    Get(Count & 7); // to a byte boundary
    if (Count < 32) Refill();
    uint32_t len = Get(16);
    uint32_t nlen = Get(16);
    if (Overrun() || (len ^ 0xFFFF) != nlen) return Damaged;
    // Hand the whole bytes still buffered back to the input.
    In -= (Count - Pad) >> 3;
    // In now points at the first data byte. Bits must be cleared completely, as a refill may have
    // left bits above Count that would spoil the next one.
    Bits = 0;
    Count = Pad = 0;
    if (uint32_t(End - In) < len) return Damaged;
    uint32_t room = Limit - Pos;
    uint32_t n = len < room ? len : room;
    std::memcpy(Out + Pos, In, n);
    Pos += n;
    In += len;
    return n < len ? BudgetUsed : Done;
  }

  int32_t Dynamic(TMsZipDecompressor::Tables& T) {
    if (Count < 32) Refill();
    int32_t nlen = int32_t(Get(5)) + 257;
    int32_t ndist = int32_t(Get(5)) + 1;
    int32_t ncode = int32_t(Get(4)) + 4;
    if (nlen > 286 || ndist > 30) return Damaged;
    // Both sets of lengths are sent as one sequence, so a repeat may run from the literal lengths
    // into the distance lengths.
    uint8_t lens[286 + 30];
    uint8_t cl[19] = {};
    for (int32_t i = 0; i < ncode; ++i) {
      if (Count < 3) Refill();
      cl[CLOrder[i]] = uint8_t(Get(3));
    }
    if (Overrun() || !T.CL.Build(cl, 19)) return Damaged;
    int32_t index = 0;
    while (index < nlen + ndist) {
      if (Count < 32) Refill();
      if (Overrun()) return Damaged;
      int32_t sym = Decode(T.CL);
      if (sym < 0) return Damaged;
      if (sym < 16) {
        lens[index++] = uint8_t(sym);
        continue;
      }
      uint8_t len = 0;
      int32_t rep;
      if (sym == 16) {
        // Symbol 16 repeats the length before it, and at the start there is none.
        if (index == 0) return Damaged;
        len = lens[index - 1];
        rep = 3 + int32_t(Get(2));
      } else if (sym == 17) {
        rep = 3 + int32_t(Get(3));
      } else {
        rep = 11 + int32_t(Get(7));
      }
      // Keeps a run from writing past the announced lengths and so past the end of lens.
      if (index + rep > nlen + ndist) return Damaged;
      while (rep--) lens[index++] = len;
    }
    if (Overrun() || lens[256] == 0) return Damaged; // no end-of-block code
    if (!T.L.Build(lens, nlen) || !T.D.Build(lens + nlen, ndist)) return Damaged;
    return Codes(T.L, T.D);
  }
};

} // namespace

int32_t TMsZipDecompressor::Create(int32_t& BlockSize, const TCabAlloc& Memory,
                                   int32_t& CompressedSize, TMsZipDecompressor** Handle) {
  if (BlockSize <= 0 || BlockSize > MaxBlock) BlockSize = MaxBlock;
  CompressedSize = BlockSize + InputReserve;
  if (!Handle) return CabCodecOk;
  *Handle = nullptr;
  // Builds the shared tables now rather than during the first Decompress.
  FixedTables();
  auto* tables = static_cast<Tables*>(Memory.Alloc(uint32_t(sizeof(Tables))));
  if (!tables) return CabCodecNoMemory;
  TMsZipDecompressor* d = nullptr;
  try {
    d = CabNew<TMsZipDecompressor>(Memory, Memory);
  } catch (...) {
    Memory.Free(tables);
    throw;
  }
  if (!d) {
    Memory.Free(tables);
    return CabCodecNoMemory;
  }
  d->T_ = tables;
  d->BlockSize_ = BlockSize;
  d->Signature_ = SignatureValue;
  *Handle = d;
  return CabCodecOk;
}

TMsZipDecompressor::~TMsZipDecompressor() {
  if (T_) Memory_.Free(T_);
  T_ = nullptr;
  Signature_ = 0;
}

int32_t TMsZipDecompressor::Reset() {
  // There is no history to drop here: it lives in the caller's output buffer.
  return Signature_ == SignatureValue ? CabCodecOk : CabCodecBadCall;
}

int32_t TMsZipDecompressor::Decompress(const uint8_t* Input, int32_t InputSize, uint8_t* Output,
                                       int32_t& OutputSize) {
  // OutputSize comes in as the budget and goes out as the number of bytes written. It is zeroed
  // first, so every error return reports 0.
  int32_t budget = OutputSize;
  OutputSize = 0;
  if (Signature_ != SignatureValue) return CabCodecBadCall;
  if (InputSize < 0 || InputSize > BlockSize_ + InputReserve) return CabCodecBadSize;
  if (budget > BlockSize_) budget = BlockSize_;
  if (budget < 0) budget = 0;
  if (InputSize < 2 || Input[0] != 'C' || Input[1] != 'K') return CabCodecDamaged;

  TInflate z;
  z.In = Input + 2;
  z.End = Input + InputSize;
  z.Out = Output;
  z.Limit = uint32_t(budget);
  // The ring index assumes a 32768-byte buffer, so a decompressor for smaller blocks refuses
  // matches that reach before the output.
  z.Wrap = BlockSize_ == MaxBlock;
  const TFixedTables& fixed = FixedTables();
  bool last = false;
  // A budget of 0 succeeds without decoding anything, once the signature, size and "CK" checks
  // have passed.
  while (!last && z.Pos < z.Limit) {
    if (z.Count < 3) z.Refill();
    last = z.Get(1) != 0;
    int32_t r;
    switch (z.Get(2)) {
    case 0: r = z.Stored(); break;
    case 1: r = z.Codes(fixed.L, fixed.D); break;
    case 2: r = z.Dynamic(*T_); break;
    default: r = TInflate::Damaged; break;
    }
    // The second test catches a block header that was itself read from padding.
    if (r == TInflate::Damaged || z.Overrun()) return CabCodecDamaged;
    // Filling the budget counts as success, and the rest of the input is not examined.
    if (r == TInflate::BudgetUsed) break;
  }
  OutputSize = int32_t(z.Pos);
  return CabCodecOk;
}
