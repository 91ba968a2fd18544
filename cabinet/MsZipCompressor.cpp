// The deflate encoder behind MSZIP: hash chains with lazy matching and the
// dynamic, static or stored block choice of the deflate reference encoder,
// run on one 32768-byte block at a time with the previous full block as
// history.
#include "cabinet/MsZipCompressor.h"

#include <algorithm>
#include <cstring>

namespace {

// A position is an index into Window: history takes 0..32767 and the current block 32768..65535,
// so each position fits the 16-bit entries of Head and Prev. Compress puts every block at the same
// place and shifts the old positions down.
constexpr int32_t WSize = 32768;      // history and block size
constexpr uint32_t WMask = WSize - 1; // chain index
constexpr int32_t HashMask = 0x7FFF;  // 15-bit hash
constexpr int32_t HashShift = 5;      // three bytes fill the hash
constexpr int32_t MinMatch = 3;
constexpr int32_t MaxMatch = 258;
constexpr uint32_t MaxDist = WSize - 262;     // 32506: the farthest candidate
constexpr int32_t MaxChain = 4096;            // candidates per search
constexpr int32_t MaxLazy = 32;               // no new search after a match this long
constexpr uint32_t TooFar = 4096;             // a 3-byte match farther away does not pay
constexpr int32_t WindowSlack = MaxMatch + 8; // compares may read this far past the data
constexpr int32_t LitBufSize = 32768;         // symbols per deflate block, at most one less
constexpr uint32_t EstimateEvery = 4096;      // symbols between early-flush estimates

constexpr int32_t LengthCodes = 29;
constexpr int32_t Literals = 256;
constexpr int32_t LCodes = Literals + 1 + LengthCodes; // 286
constexpr int32_t DCodes = 30;
constexpr int32_t BLCodes = 19;
// The largest tree has 286 leaves and 285 inner nodes, 571 in all. Heap index 0 stays unused, so
// 573 entries are enough for BuildTree.
constexpr int32_t HeapSize = 2 * LCodes + 1;
constexpr int32_t MaxBits = 15;
constexpr int32_t MaxBLBits = 7;
constexpr int32_t EndBlock = 256;
constexpr int32_t Rep3To6 = 16;
constexpr int32_t RepZ3To10 = 17;
constexpr int32_t RepZ11To138 = 18;

constexpr uint8_t ExtraLBits[LengthCodes] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint8_t ExtraDBits[DCodes] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr uint8_t ExtraBLBits[BLCodes] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};
// The lengths least likely to be used stand last, so BuildBLTree can drop a tail of zeros from the
// header.
constexpr uint8_t BLOrder[BLCodes] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                      11, 4,  12, 3, 13, 2, 14, 1, 15};

// Huffman codes go out from their most significant bit, while SendBits emits the least significant
// bit first. Codes are therefore stored reversed: 110 of length 3 becomes 011.
constexpr uint32_t BitReverse(uint32_t Code, int32_t Len) {
  uint32_t r = 0;
  for (int32_t i = 0; i < Len; ++i) {
    r = (r << 1) | (Code & 1);
    Code >>= 1;
  }
  return r;
}

// The fixed tables of RFC 1951: length and distance codes with their bases
// and the static trees.
struct TDeflateTables {
  uint8_t LengthCode[256]{}; // match length - 3 -> length code
  uint8_t DistCode[512]{};   // distance - 1 -> distance code (two ranges)
  // The entry of the last code stays 0. That code has no extra bits, so CompressBlock does not
  // read its base.
  int32_t BaseLength[LengthCodes]{};
  int32_t BaseDist[DCodes]{};
  uint16_t StaticLCode[LCodes + 2]{};
  uint8_t StaticLLen[LCodes + 2]{};
  uint16_t StaticDCode[DCodes]{};
  uint8_t StaticDLen[DCodes]{};

  constexpr TDeflateTables() {
    int32_t length = 0;
    int32_t code = 0;
    for (code = 0; code < LengthCodes - 1; ++code) {
      BaseLength[code] = length;
      for (int32_t n = 0; n < (1 << ExtraLBits[code]); ++n) LengthCode[length++] = uint8_t(code);
    }
    // Length 258 has a code of its own rather than code 27 with extra 31.
    LengthCode[length - 1] = uint8_t(code);
    int32_t dist = 0;
    for (code = 0; code < 16; ++code) {
      BaseDist[code] = dist;
      for (int32_t n = 0; n < (1 << ExtraDBits[code]); ++n) DistCode[dist++] = uint8_t(code);
    }
    // The first 16 codes cover exactly 256 distances, so dist goes from 256 to 2 and now counts
    // steps of 128. The second half of DistCode is thus filled from index 258, the first one DCode
    // can ask for there.
    dist >>= 7;
    for (; code < DCodes; ++code) {
      BaseDist[code] = dist << 7;
      for (int32_t n = 0; n < (1 << (ExtraDBits[code] - 7)); ++n)
        DistCode[256 + dist++] = uint8_t(code);
    }
    int32_t count[MaxBits + 1]{};
    // Codes 286 and 287 are never sent but must be counted. With them there are 152 codes of 8
    // bits and the 9-bit codes start at (48 + 152) * 2 = 400; without them they would start at 396
    // and every 9-bit literal would be wrong.
    for (int32_t n = 0; n <= 287; ++n) {
      StaticLLen[n] = n <= 143 ? 8 : n <= 255 ? 9 : n <= 279 ? 7 : 8;
      ++count[StaticLLen[n]];
    }
    uint32_t next[MaxBits + 1]{};
    uint32_t c = 0;
    for (int32_t bits = 1; bits <= MaxBits; ++bits) next[bits] = c = (c + count[bits - 1]) << 1;
    for (int32_t n = 0; n <= 287; ++n)
      StaticLCode[n] = uint16_t(BitReverse(next[StaticLLen[n]]++, StaticLLen[n]));
    for (int32_t n = 0; n < DCodes; ++n) {
      StaticDLen[n] = 5;
      StaticDCode[n] = uint16_t(BitReverse(uint32_t(n), 5));
    }
  }
};

constexpr TDeflateTables Tab;

// Dist is the match distance less one. For a distance of 301, Dist is 300, 300 >> 7 is 2, and
// entry 258 gives code 16.
inline int32_t DCode(uint32_t Dist) {
  return Dist < 256 ? Tab.DistCode[Dist] : Tab.DistCode[256 + (Dist >> 7)];
}

// One Huffman tree under construction: leaves 0..Elems-1, inner nodes above.
struct TTree {
  // Sixteen bits hold the sum at the root too, since a block has at most 32767 symbols plus the
  // end code.
  uint16_t Freq[HeapSize];
  uint16_t Len[HeapSize + 1]; // one more: the guard of the run scan
  uint16_t Code[HeapSize];
  uint16_t Dad[HeapSize];
  // The highest leaf in use. Inner nodes are numbered from Elems up, so a node above MaxCode in
  // the sorted heap is not a leaf.
  int32_t MaxCode;
};

} // namespace

// Create obtains this as raw memory and fills it with zeros, with no constructor run, so every
// member must be valid as all zero bytes. Window, Head, Prev and History carry over from one
// Compress call to the next; the rest is set up again for each block.
struct TMsZipCompressor::State {
  // Block data and match finder.
  uint8_t Window[2 * WSize + WindowSlack]; // history in the first half, the block in the second
  // Newest position for each hash. 0 means empty, so position 0 can never be offered as a match.
  uint16_t Head[HashMask + 1];
  // For the position that maps to this slot, the next older position with the same hash; 0 ends
  // the chain.
  uint16_t Prev[WSize];
  uint8_t LitBuf[LitBufSize];   // literal, or match length - 3
  uint16_t DistBuf[LitBufSize]; // match distance, 0 for a literal
  bool History;

  // Deflate state.
  uint32_t StrStart, BlockStart, Lookahead;
  // Rolling hash of the last three bytes: each update shifts by 5, so after three more updates a
  // byte has left the 15 bits.
  uint32_t InsH;
  uint32_t MatchStart, PrevMatch;
  int32_t MatchLength, PrevLength;
  // True while the byte before StrStart has been passed but not yet recorded as a literal or as
  // the start of a match.
  bool MatchAvailable;
  uint32_t LastLit, Matches;
  // Sizes in bits of the symbols under the dynamic and the static trees. Corrections may take them
  // below zero for a moment; unsigned wraparound brings the sum out right again.
  uint64_t OptLen, StaticLen;
  TTree L, D, BL;
  // Entries 1..HeapLen form a min-heap by frequency. From HeapMax upward lie the nodes already
  // taken out, ending with the rarest, so a parent always comes before its children.
  int32_t Heap[HeapSize];
  int32_t HeapLen, HeapMax;
  uint8_t Depth[HeapSize];
  uint16_t BLCount[MaxBits + 1];

  // Bit output: filled from the least significant bit.
  uint64_t BitBuf;
  // Below 32 between calls, so another code of up to 16 bits always fits into BitBuf.
  int32_t BitCount;
  uint8_t* Out;
  uint8_t* OutEnd;
  uint8_t* OutStart;
  bool Overflow;

  // A full buffer drops the byte and sets Overflow. Encoding runs on to the end, and Compress
  // looks at the flag once.
  void PutByte(uint8_t B) {
    if (Out < OutEnd)
      *Out++ = B;
    else
      Overflow = true;
  }
  // Value must have no bits set at or above Length, because they would be mixed into the codes
  // that follow.
  void SendBits(uint32_t Value, int32_t Length) {
    BitBuf |= uint64_t(Value) << BitCount;
    BitCount += Length;
    if (BitCount >= 32) {
      if (OutEnd - Out >= 4) {
        uint32_t w = uint32_t(BitBuf);
        Out[0] = uint8_t(w);
        Out[1] = uint8_t(w >> 8);
        Out[2] = uint8_t(w >> 16);
        Out[3] = uint8_t(w >> 24);
        Out += 4;
      } else {
        for (int32_t i = 0; i < 4; ++i) PutByte(uint8_t(BitBuf >> (8 * i)));
      }
      BitBuf >>= 32;
      BitCount -= 32;
    }
  }
  // Flushes the bit buffer to a whole byte.
  void WindUp() {
    // Bits above BitCount are zero, so the last byte is padded with zeros; 13 pending bits give
    // two bytes. BitCount may end below zero here and is reset afterwards.
    while (BitCount > 0) {
      PutByte(uint8_t(BitBuf));
      BitBuf >>= 8;
      BitCount -= 8;
    }
    BitBuf = 0;
    BitCount = 0;
  }

  void InitBlock() {
    for (int32_t n = 0; n < LCodes; ++n) L.Freq[n] = 0;
    for (int32_t n = 0; n < DCodes; ++n) D.Freq[n] = 0;
    for (int32_t n = 0; n < BLCodes; ++n) BL.Freq[n] = 0;
    // Each block ends with one end code. Counting it here also means that the literal tree is
    // never empty and that its MaxCode is at least 256.
    L.Freq[EndBlock] = 1;
    OptLen = StaticLen = 0;
    LastLit = Matches = 0;
  }

  // ---- Tree construction of the deflate reference encoder ----

  static bool Smaller(const TTree& T, const uint8_t* Depth, int32_t N, int32_t M) {
    // On equal frequencies the shallower subtree counts as smaller, which keeps the tree from
    // growing deeper than necessary.
    return T.Freq[N] < T.Freq[M] || (T.Freq[N] == T.Freq[M] && Depth[N] <= Depth[M]);
  }

  void DownHeap(TTree& T, int32_t K) {
    // The sinking node is held in v while smaller children move up, and is written once its place
    // is found.
    int32_t v = Heap[K];
    int32_t j = K << 1;
    while (j <= HeapLen) {
      if (j < HeapLen && Smaller(T, Depth, Heap[j + 1], Heap[j])) ++j;
      if (Smaller(T, Depth, v, Heap[j])) break;
      Heap[K] = Heap[j];
      K = j;
      j <<= 1;
    }
    Heap[K] = v;
  }

  // Code lengths from the tree, limited to MaxLength by moving leaves down.
  void GenBitLen(TTree& T, int32_t MaxLength, const uint8_t* Extra, int32_t Base,
                 const uint8_t* SLen) {
    for (int32_t bits = 0; bits <= MaxBits; ++bits) BLCount[bits] = 0;
    T.Len[Heap[HeapMax]] = 0; // the root
    int32_t overflow = 0;
    int32_t h;
    // Parents come before children in this order, so the length of Dad is final when a node reads
    // it. A node whose parent was already cut to MaxLength is cut as well and counted in overflow.
    for (h = HeapMax + 1; h < HeapSize; ++h) {
      int32_t n = Heap[h];
      int32_t bits = T.Len[T.Dad[n]] + 1;
      if (bits > MaxLength) bits = MaxLength, ++overflow;
      T.Len[n] = uint16_t(bits);
      if (n > T.MaxCode) continue; // not a leaf
      ++BLCount[bits];
      int32_t xbits = n >= Base ? Extra[n - Base] : 0;
      uint64_t f = T.Freq[n];
      OptLen += f * uint64_t(bits + xbits);
      if (SLen) StaticLen += f * uint64_t(SLen[n] + xbits);
    }
    if (overflow == 0) return;
    // Each round takes a leaf from the deepest level above MaxLength that has one and hangs it one
    // level lower, with a leaf from the bottom as its sibling. This frees room for one code of
    // MaxLength and settles two overflowed nodes.
    do {
      int32_t bits = MaxLength - 1;
      while (BLCount[bits] == 0) --bits;
      --BLCount[bits];
      BLCount[bits + 1] += 2;
      --BLCount[MaxLength];
      overflow -= 2;
    } while (overflow > 0);
    // The counts are right now, but the leaves still have their old lengths. Walking back from the
    // end of Heap gives the longest codes to the rarest leaves, and OptLen follows each change.
    for (int32_t bits = MaxLength; bits != 0; --bits) {
      int32_t n = BLCount[bits];
      while (n != 0) {
        int32_t m = Heap[--h];
        if (m > T.MaxCode) continue;
        if (T.Len[m] != bits) {
          OptLen += uint64_t(int64_t(bits - T.Len[m]) * T.Freq[m]);
          T.Len[m] = uint16_t(bits);
        }
        --n;
      }
    }
  }

  void GenCodes(TTree& T) {
    // Uses the BLCount that GenBitLen has just left for the same tree, so nothing may build
    // another tree in between.
    uint32_t next[MaxBits + 1];
    uint32_t code = 0;
    for (int32_t bits = 1; bits <= MaxBits; ++bits)
      next[bits] = code = (code + BLCount[bits - 1]) << 1;
    for (int32_t n = 0; n <= T.MaxCode; ++n) {
      int32_t len = T.Len[n];
      if (len == 0) continue;
      T.Code[n] = uint16_t(BitReverse(next[len]++, len));
    }
  }

  void BuildTree(TTree& T, int32_t Elems, int32_t MaxLength, const uint8_t* Extra, int32_t Base,
                 const uint8_t* SLen) {
    HeapLen = 0;
    HeapMax = HeapSize;
    int32_t maxCode = -1;
    for (int32_t n = 0; n < Elems; ++n) {
      if (T.Freq[n] != 0) {
        Heap[++HeapLen] = maxCode = n;
        Depth[n] = 0;
      } else {
        T.Len[n] = 0;
      }
    }
    // Two codes at least, so that every decoder sees a complete code.
    while (HeapLen < 2) {
      // A forced code is not sent by CompressBlock, so its cost is taken off in advance. With
      // exactly two codes each is one bit long, hence the single bit from OptLen. Codes 0 to 2
      // have no extra bits in any of the three alphabets.
      int32_t node = Heap[++HeapLen] = maxCode < 2 ? ++maxCode : 0;
      T.Freq[node] = 1;
      Depth[node] = 0;
      --OptLen;
      if (SLen) StaticLen -= SLen[node];
    }
    T.MaxCode = maxCode;
    for (int32_t n = HeapLen / 2; n >= 1; --n) DownHeap(T, n);
    int32_t node = Elems;
    // The two rarest nodes, n and m, move to the sorted end of Heap, and their new parent takes
    // the top place and sinks. This goes on until the root is left.
    do {
      int32_t n = Heap[1];
      Heap[1] = Heap[HeapLen--];
      DownHeap(T, 1);
      int32_t m = Heap[1];
      Heap[--HeapMax] = n;
      Heap[--HeapMax] = m;
      T.Freq[node] = uint16_t(T.Freq[n] + T.Freq[m]);
      Depth[node] = uint8_t(std::max(Depth[n], Depth[m]) + 1);
      T.Dad[n] = T.Dad[m] = uint16_t(node);
      Heap[1] = node++;
      DownHeap(T, 1);
    } while (HeapLen >= 2);
    Heap[--HeapMax] = Heap[1];
    GenBitLen(T, MaxLength, Extra, Base, SLen);
    GenCodes(T);
  }

  // Cuts the code lengths of T into the runs they are sent in: Run(Len,
  // Count, PrevLen, MinCount) for each run of Count equal lengths, where a
  // run shorter than MinCount goes out length by length.
  template <class F> static void ForEachLengthRun(const TTree& T, F Run) {
    int32_t prevlen = -1;
    // A repeat code covers 3 to 6 copies of a length that has been sent once, so a new nonzero run
    // may hold 1 + 6 = 7. Eight lengths of 8 become a run of 7 and a run of 1: the length, a
    // repeat of 6, and the length again.
    int32_t nextlen = T.Len[0];
    int32_t count = 0;
    int32_t maxCount = 7, minCount = 4;
    if (nextlen == 0) maxCount = 138, minCount = 3;
    for (int32_t n = 0; n <= T.MaxCode; ++n) {
      int32_t curlen = nextlen;
      nextlen = T.Len[n + 1];
      if (++count < maxCount && curlen == nextlen) continue;
      Run(curlen, count, prevlen, minCount);
      count = 0;
      prevlen = curlen;
      if (nextlen == 0)
        maxCount = 138, minCount = 3;
      else if (curlen == nextlen)
        maxCount = 6, minCount = 3;
      else
        maxCount = 7, minCount = 4;
    }
  }

  // Counts the run codes that will send the lengths of T.
  void ScanTree(TTree& T) {
    // No real length equals this value, so the last run always ends at MaxCode. It stays in place
    // for SendTree, which therefore has to run after ScanTree.
    T.Len[T.MaxCode + 1] = 0xFFFF; // guard
    ForEachLengthRun(T, [&](int32_t curlen, int32_t count, int32_t prevlen, int32_t minCount) {
      if (count < minCount) {
        BL.Freq[curlen] = uint16_t(BL.Freq[curlen] + count);
      } else if (curlen != 0) {
        if (curlen != prevlen) ++BL.Freq[curlen];
        ++BL.Freq[Rep3To6];
      } else if (count <= 10) {
        ++BL.Freq[RepZ3To10];
      } else {
        ++BL.Freq[RepZ11To138];
      }
    });
  }

  void SendCode(int32_t C, const TTree& T) { SendBits(T.Code[C], T.Len[C]); }

  void SendTree(const TTree& T) {
    ForEachLengthRun(T, [&](int32_t curlen, int32_t count, int32_t prevlen, int32_t minCount) {
      // These branches must match those of ScanTree one for one, since a code sent here without
      // being counted there could have no bit length.
      if (count < minCount) {
        do SendCode(curlen, BL);
        while (--count != 0);
      } else if (curlen != 0) {
        if (curlen != prevlen) {
          SendCode(curlen, BL);
          --count;
        }
        SendCode(Rep3To6, BL);
        SendBits(uint32_t(count - 3), 2);
      } else if (count <= 10) {
        SendCode(RepZ3To10, BL);
        SendBits(uint32_t(count - 3), 3);
      } else {
        SendCode(RepZ11To138, BL);
        SendBits(uint32_t(count - 11), 7);
      }
    });
  }

  int32_t BuildBLTree() {
    ScanTree(L);
    ScanTree(D);
    BuildTree(BL, BLCodes, MaxBLBits, ExtraBLBits, 0, nullptr);
    int32_t maxIndex;
    // At least four lengths are sent, as the header stores their number less 4.
    for (maxIndex = BLCodes - 1; maxIndex >= 3; --maxIndex)
      if (BL.Len[BLOrder[maxIndex]] != 0) break;
    // The header costs 3 bits for each length sent plus 14 bits for the three counts; with
    // maxIndex 17 that is 3 * 18 + 14 = 68 bits.
    OptLen += uint64_t(3 * (maxIndex + 1) + 5 + 5 + 4);
    return maxIndex;
  }

  void SendAllTrees(int32_t LCount, int32_t DCount, int32_t BLCount_) {
    SendBits(uint32_t(LCount - 257), 5);
    SendBits(uint32_t(DCount - 1), 5);
    SendBits(uint32_t(BLCount_ - 4), 4);
    for (int32_t rank = 0; rank < BLCount_; ++rank) SendBits(BL.Len[BLOrder[rank]], 3);
    SendTree(L);
    SendTree(D);
  }

  // The two callables choose the static or the dynamic codes, and the walk over the recorded
  // symbols is the same for both. A match of length 20 at distance 301 has lc 17: code 12 goes out
  // as symbol 269 with extra value 1, then distance code 16 with 300 - 256 = 44 in 7 bits.
  template <class LC, class DC> void CompressBlock(LC LitCode, DC DistCode) {
    for (uint32_t i = 0; i < LastLit; ++i) {
      uint32_t dist = DistBuf[i];
      int32_t lc = LitBuf[i];
      if (dist == 0) {
        LitCode(lc);
        continue;
      }
      int32_t code = Tab.LengthCode[lc];
      LitCode(code + Literals + 1);
      int32_t extra = ExtraLBits[code];
      if (extra) SendBits(uint32_t(lc - Tab.BaseLength[code]), extra);
      --dist;
      code = DCode(dist);
      DistCode(code);
      extra = ExtraDBits[code];
      if (extra) SendBits(dist - uint32_t(Tab.BaseDist[code]), extra);
    }
    LitCode(EndBlock);
  }

  void StoredBlock(const uint8_t* Buf, uint32_t Len, bool Last) {
    SendBits(0u + (Last ? 1 : 0), 3);
    // The length fields and the data of a stored block start on a byte boundary. Emptying the bit
    // buffer first also allows the direct copy to Out.
    WindUp();
    PutByte(uint8_t(Len));
    PutByte(uint8_t(Len >> 8));
    PutByte(uint8_t(~Len));
    PutByte(uint8_t(~Len >> 8));
    if (OutEnd - Out >= int64_t(Len)) {
      std::memcpy(Out, Buf, Len);
      Out += Len;
    } else {
      Out = OutEnd;
      Overflow = true;
    }
  }

  void FlushBlock(bool Last) {
    const uint8_t* buf = Window + BlockStart;
    uint32_t storedLen = StrStart - BlockStart;
    // The trees are built even if the block ends up stored, because their sizes decide the choice.
    // BuildBLTree has to come last: it reads the lengths of L and D and adds the header cost to
    // OptLen.
    BuildTree(L, LCodes, MaxBits, ExtraLBits, Literals + 1, Tab.StaticLLen);
    BuildTree(D, DCodes, MaxBits, ExtraDBits, 0, Tab.StaticDLen);
    int32_t maxBLIndex = BuildBLTree();
    // Adds the 3 header bits and rounds up to bytes: 100 bits give 110 >> 3 = 13.
    uint64_t optLenB = (OptLen + 3 + 7) >> 3;
    uint64_t staticLenB = (StaticLen + 3 + 7) >> 3;
    if (staticLenB <= optLenB) optLenB = staticLenB;
    // The 4 bytes are the length and its complement. Stored wins a tie, and static wins a tie
    // against dynamic.
    if (uint64_t(storedLen) + 4 <= optLenB) {
      StoredBlock(buf, storedLen, Last);
    } else if (staticLenB == optLenB) {
      SendBits((1u << 1) + (Last ? 1 : 0), 3);
      CompressBlock([this](int32_t C) { SendBits(Tab.StaticLCode[C], Tab.StaticLLen[C]); },
                    [this](int32_t C) { SendBits(Tab.StaticDCode[C], 5); });
    } else {
      SendBits((2u << 1) + (Last ? 1 : 0), 3);
      SendAllTrees(L.MaxCode + 1, D.MaxCode + 1, maxBLIndex + 1);
      CompressBlock([this](int32_t C) { SendCode(C, L); }, [this](int32_t C) { SendCode(C, D); });
    }
    InitBlock();
    if (Last) WindUp();
    BlockStart = StrStart;
  }

  // ---- Symbol recording ----

  bool ShouldFlush() {
    if ((LastLit % EstimateEvery) == 0) {
      // Cut the block early when it compresses well already: a new block
      // gets trees fitted to what follows.
      uint64_t outLength = uint64_t(LastLit) * 8;
      uint64_t inLength = StrStart - BlockStart;
      // A rough size that needs no trees: 8 bits for every symbol, and 5 bits plus the extra bits
      // for every distance.
      for (int32_t d = 0; d < DCodes; ++d) outLength += uint64_t(D.Freq[d]) * (5u + ExtraDBits[d]);
      outLength >>= 3;
      if (Matches < LastLit / 2 && outLength < inLength / 2) return true;
    }
    // Both Tally methods store first and ask afterwards, so flushing at this count keeps the next
    // index inside LitBuf and DistBuf.
    return LastLit == LitBufSize - 1;
  }
  bool TallyLit(uint8_t C) {
    DistBuf[LastLit] = 0;
    LitBuf[LastLit++] = C;
    ++L.Freq[C];
    return ShouldFlush();
  }
  bool TallyMatch(uint32_t Dist, int32_t LenMinus3) {
    DistBuf[LastLit] = uint16_t(Dist);
    LitBuf[LastLit++] = uint8_t(LenMinus3);
    ++Matches;
    ++L.Freq[Tab.LengthCode[LenMinus3] + Literals + 1];
    ++D.Freq[DCode(Dist - 1)];
    return ShouldFlush();
  }

  // ---- Matching ----

  void UpdateHash(uint8_t C) { InsH = ((InsH << HashShift) ^ C) & HashMask; }
  // InsH must already cover the bytes at Pos and Pos + 1, so positions have to be inserted one
  // after another without gaps. Returns the newest earlier position with the same hash, or 0.
  uint32_t InsertString(uint32_t Pos) {
    UpdateHash(Window[Pos + MinMatch - 1]);
    uint32_t head = Head[InsH];
    Prev[Pos & WMask] = uint16_t(head);
    Head[InsH] = uint16_t(Pos);
    return head;
  }

  static uint32_t MatchLen(const uint8_t* A, const uint8_t* B, uint32_t Max) {
    uint32_t n = 0;
    while (n + 8 <= Max) {
      uint64_t x, y;
      std::memcpy(&x, A + n, 8);
      std::memcpy(&y, B + n, 8);
      uint64_t d = x ^ y;
      // The lowest set bit marks the first differing byte: with 16 trailing zeros two bytes agree.
      // This relies on little-endian loads.
      if (d) return n + uint32_t(__builtin_ctzll(d) >> 3);
      n += 8;
    }
    while (n < Max && A[n] == B[n]) ++n;
    return n;
  }

  // Longest match at StrStart along the chain from Cur; the first of equal
  // lengths wins. Only matches longer than the previous one count.
  static uint16_t Load16(const uint8_t* P) {
    uint16_t v;
    std::memcpy(&v, P, 2);
    return v;
  }

  int32_t LongestMatch(uint32_t Cur) {
    int32_t chain = MaxChain;
    const uint8_t* scan = Window + StrStart;
    // Starting from the previous length makes a candidate beat the match already held. It is at
    // least 2, so the load at bestLen - 1 stays within the string.
    int32_t bestLen = PrevLength;
    uint32_t nice = std::min<uint32_t>(MaxMatch, Lookahead);
    // MaxDist is smaller than the window, so the Prev slots followed below have not yet been
    // reused by newer positions.
    uint32_t limit = StrStart > MaxDist ? StrStart - MaxDist : 0;
    // A candidate can only win when it matches the first two bytes and the
    // two bytes that end a longer match than the best so far.
    const uint16_t scanStart = Load16(scan);
    uint16_t scanEnd = Load16(scan + bestLen - 1);
    do {
      const uint8_t* match = Window + Cur;
      // continue goes to the loop condition, which steps to the next candidate. With bestLen 5 the
      // check covers bytes 4 and 5, and byte 5 must agree for a length of 6.
      if (Load16(match + bestLen - 1) != scanEnd || Load16(match) != scanStart) continue;
      int32_t len = int32_t(MatchLen(scan, match, nice));
      if (len > bestLen) {
        MatchStart = Cur;
        bestLen = len;
        if (uint32_t(len) >= nice) break;
        scanEnd = Load16(scan + bestLen - 1);
      }
    } while ((Cur = Prev[Cur & WMask]) > limit && --chain != 0);
    // bestLen may still be the length carried over from the position before, which can be one more
    // than the bytes left.
    return std::min<int32_t>(bestLen, int32_t(Lookahead));
  }

  void Deflate() {
    for (;;) {
      // A match is held back for one position: it is recorded only if the search at the next byte
      // finds nothing longer. Otherwise its first byte becomes a literal and the longer match is
      // held instead.
      if (Lookahead == 0) break;
      uint32_t hashHead = 0;
      if (Lookahead >= uint32_t(MinMatch)) hashHead = InsertString(StrStart);
      PrevLength = MatchLength;
      PrevMatch = MatchStart;
      MatchLength = MinMatch - 1;
      if (hashHead != 0 && PrevLength < MaxLazy && StrStart - hashHead <= MaxDist &&
          StrStart < 0xFFFD) {
        MatchLength = LongestMatch(hashHead);
        if (MatchLength == MinMatch && StrStart - MatchStart > TooFar) MatchLength = MinMatch - 1;
      }
      if (PrevLength >= MinMatch && MatchLength <= PrevLength) {
        // The last position that still has three bytes of the block to hash.
        uint32_t maxInsert = StrStart + Lookahead - MinMatch;
        bool flush = TallyMatch(StrStart - 1 - PrevMatch, PrevLength - MinMatch);
        // The match began at StrStart - 1. For length 5, Lookahead falls by 4, the loop steps over
        // three positions, and the final increment lands on the first byte after the match.
        Lookahead -= uint32_t(PrevLength - 1);
        PrevLength -= 2;
        do {
          if (++StrStart <= maxInsert) InsertString(StrStart);
        } while (--PrevLength != 0);
        MatchAvailable = false;
        MatchLength = MinMatch - 1;
        ++StrStart;
        // Flushes only after StrStart has passed the match, because FlushBlock takes the stored
        // data and the next BlockStart from it.
        if (flush) FlushBlock(false);
      } else if (MatchAvailable) {
        if (TallyLit(Window[StrStart - 1])) FlushBlock(false);
        ++StrStart;
        --Lookahead;
      } else {
        MatchAvailable = true;
        ++StrStart;
        --Lookahead;
      }
    }
    if (MatchAvailable) {
      // The result can be ignored, as the final flush follows at once.
      TallyLit(Window[StrStart - 1]);
      MatchAvailable = false;
    }
    // Runs for empty input too: a static block with just the end code needs 10 bits, so the whole
    // result is "CK" and two bytes.
    FlushBlock(true);
  }
};

int32_t TMsZipCompressor::Create(int32_t& InputSize, const TCabAlloc& Memory, int32_t& OutputSize,
                                 TMsZipCompressor** Handle) {
  if (InputSize <= 0 || InputSize > MaxInput) InputSize = MaxInput;
  OutputSize = InputSize + OutputReserve;
  // A null Handle makes this a size query: both sizes are set and nothing is allocated.
  if (!Handle) return CabCodecOk;
  *Handle = nullptr;
  auto* state = static_cast<State*>(Memory.Alloc(uint32_t(sizeof(State))));
  if (!state) return CabCodecNoMemory;
  TMsZipCompressor* c = nullptr;
  // The state is not yet owned by an object here, so a failure has to release it by hand.
  try {
    c = CabNew<TMsZipCompressor>(Memory, Memory);
  } catch (...) {
    Memory.Free(state);
    throw;
  }
  if (!c) {
    Memory.Free(state);
    return CabCodecNoMemory;
  }
  std::memset(static_cast<void*>(state), 0, sizeof(State));
  c->S_ = state;
  c->MaxInput_ = InputSize;
  c->Signature_ = SignatureValue;
  *Handle = c;
  return CabCodecOk;
}

TMsZipCompressor::~TMsZipCompressor() {
  if (S_) Memory_.Free(S_);
  S_ = nullptr;
  Signature_ = 0;
}

int32_t TMsZipCompressor::Reset() {
  if (Signature_ != SignatureValue) return CabCodecBadCall;
  // Clearing the flag is enough, since Compress empties Head itself when there is no history.
  S_->History = false;
  return CabCodecOk;
}

int32_t TMsZipCompressor::Compress(const uint8_t* Input, int32_t InputSize, uint8_t* Output,
                                   int32_t OutputSize, int32_t& ResultSize) {
  ResultSize = 0;
  // The output is measured against MaxInput_, not InputSize: a compressor created for 1000 bytes
  // wants 1012 even for a 10-byte block.
  if (Signature_ != SignatureValue || InputSize < 0 || InputSize > MaxInput_ ||
      OutputSize < MaxInput_ + OutputReserve)
    return CabCodecBadCall;
  State& s = *S_;
  const uint32_t n = uint32_t(InputSize);
  const bool hadHistory = s.History;
  if (hadHistory) {
    if (n) std::memcpy(s.Window + WSize, Input, n);
    // Positions move down by one window: the previous block becomes the
    // history; links into the dropped window become empty.
    for (auto& h : s.Head) h = h >= WSize ? uint16_t(h - WSize) : 0;
    // Position 40000 becomes 7232, while 20000 and also 32768 itself become 0, which ends a chain.
    for (auto& p : s.Prev) p = p >= WSize ? uint16_t(p - WSize) : 0;
  } else {
    if (n) {
      // The copy in the first half serves as history for the next call if this block is full.
      std::memcpy(s.Window, Input, n);
      std::memcpy(s.Window + WSize, s.Window, n);
    }
    // Prev may keep old links: chains start from Head, and InsertString writes a slot before it
    // can be reached.
    std::memset(s.Head, 0, sizeof(s.Head));
  }
  // Hashing and comparing may read past the data, and must find zeros there rather than the
  // remains of an earlier block.
  std::memset(s.Window + WSize + n, 0, WindowSlack + (WSize - n));

  s.InitBlock();
  s.StrStart = WSize;
  s.BlockStart = WSize;
  s.Lookahead = n;
  s.MatchLength = s.PrevLength = MinMatch - 1;
  s.MatchStart = s.PrevMatch = 0;
  s.MatchAvailable = false;
  // Primes the hash with the first two bytes; InsertString adds the third.
  s.InsH = s.Window[WSize];
  s.UpdateHash(s.Window[WSize + 1]);

  s.BitBuf = 0;
  s.BitCount = 0;
  s.OutStart = s.Out = Output;
  s.OutEnd = Output + OutputSize;
  s.Overflow = false;
  s.SendBits('C', 8);
  s.SendBits('K', 8);

  s.Deflate();

  ResultSize = int32_t(s.Out - s.OutStart);
  // Without history the block was already copied to the first half on entry, so only the other
  // case needs it here.
  if (hadHistory && n == uint32_t(WSize)) std::memcpy(s.Window, s.Window + WSize, WSize);
  s.History = n == uint32_t(WSize);
  if (s.Overflow) {
    ResultSize = 0;
    return CabCodecDamaged;
  }
  return CabCodecOk;
}
