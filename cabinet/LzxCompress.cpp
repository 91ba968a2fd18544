// LZX compressor: binary-tree match finder, cost-driven bounded optimal
// parse, block splitting and the frame writer. A folder is one stream; every
// 32768 uncompressed bytes become one frame handed to the output routine.
#include "cabinet/Lzx.h"
#include "cabinet/LzxTables.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {

using namespace lzx;

constexpr uint32_t kOutBufSize = TLzxCompressor::FrameSize + TLzxCompressor::OutputReserve;
constexpr uint32_t kWindowSlack = 4353;
// Match finder: a binary tree per hash of a position's first four bytes,
// with about one root for every two positions of the window (2^16 to 2^20
// roots): small trees keep the walks short. Two- and three-byte matches come
// from the newest position with the same two bytes and the newest with the
// same hash of three.
constexpr uint32_t kMinRootBits = 16, kMaxRootBits = 20;
constexpr uint32_t kHead2Size = 65536;
constexpr uint32_t kHead3Bits = 16;
constexpr uint32_t kMaxSyms = 65536;
constexpr uint32_t kMaxMatches = 32768;
// A match this long is taken without weighing alternatives, and ends a tree walk.
// (50 up to a window of 64 KB, where matches are short and each one weighed
// counts, 36 above).
constexpr uint32_t kLongMatchSmall = 50, kLongMatchLarge = 36;
constexpr uint32_t kParseWindow = 3836;
#ifndef LZX_WALK
#define LZX_WALK 32
#endif
// Candidates visited per tree walk at most: binary-tree walks of repetitive
// data can otherwise grow without bound.
constexpr uint32_t kMaxWalk = LZX_WALK;
// Data that do not compress: after a stretch of bytes parsed as literals
// only, the parser searches (and fills the trees) only at anchor positions,
// chosen by content so that a later copy of the data meets the same anchors,
// and at least every kDryStride bytes. The first match it takes ends the dry
// run. Two-byte matches do not end a dry run: random data have them. The
// stretch is kDryRun bytes at the smallest window and kDryRunStep more for
// every doubling: a larger window holds more places where a short match may
// still be found, and the matches lost cost more there.
constexpr uint32_t kDryRun = 256;
constexpr uint32_t kDryRunStep = 192;
constexpr uint32_t kDryAnchorBits = 4; // one position in 16
constexpr uint32_t kDryStride = 64;
// Positions passed over are remembered by their first four bytes in a small
// table, so that a short repeat close behind (a file header) is still seen.
constexpr uint32_t kDryHashBits = 16;
constexpr uint32_t kFirstRefresh = 10000;
constexpr uint32_t kRefreshStep = 4096;
// Pending-buffer limits: room checks, the restart trigger and the forced block.
constexpr uint32_t kSymRoom = 65527, kMatchRoom = 32759;
constexpr uint32_t kRestartSyms = 0xFE00, kRestartMatches = 0x7E00;
constexpr uint32_t kForceSyms = 65528, kForceMatches = 32760;
constexpr uint32_t kStretch = 1024;
constexpr uint32_t kLiteralStep = 0xFFFFFFFF;
constexpr uint32_t kMaxBlockLength = 0xFFFFFF;
// Positions are rebased before they can run out of 32 bits.
constexpr uint32_t kRebaseAt = 0x80000000u;
// Side buffer of a run of uncompressed blocks, for windows below its size.
constexpr uint32_t kSideSize = 1u << 20;

struct ParseNode {
  int32_t cost;
  uint32_t len; // step that reached this node: 1 literal, else match length
  uint32_t off; // offset of that step in LZX form (0..2 repeated offsets)
  uint32_t r[3];
};

// Code lengths of a Huffman code over freq[0..n), limited to maxLen bits.
// A code with one used element gets a second, so that it is complete.
void BuildLengths(const uint32_t* freq, uint32_t n, uint32_t maxLen, uint8_t* lens) {
  struct Leaf {
    uint32_t f, s;
  };
  // Leaves by count, then element: sorted as single keys.
  uint64_t keys[kMaxMainElements];
  uint32_t m = 0;
  for (uint32_t i = 0; i < n; i++) {
    lens[i] = 0;
    if (freq[i]) keys[m++] = uint64_t(freq[i]) << 16 | i;
  }
  if (m == 0) return;
  if (m == 1) keys[m++] = uint64_t(1) << 16 | ((keys[0] & 0xFFFF) == 0 ? 1u : 0u);
  std::sort(keys, keys + m);
  Leaf leaves[kMaxMainElements];
  for (uint32_t i = 0; i < m; i++)
    leaves[i] = {static_cast<uint32_t>(keys[i] >> 16), static_cast<uint32_t>(keys[i] & 0xFFFF)};
  // Two-queue Huffman construction: leaves in order, internal nodes as made.
  uint32_t weight[kMaxMainElements];
  uint32_t parent[2 * kMaxMainElements];
  uint32_t li = 0, ni = 0;
  for (uint32_t k = 0; k + 1 < m; k++) {
    uint32_t sum = 0;
    for (int c = 0; c < 2; c++) {
      if (li < m && (ni >= k || leaves[li].f <= weight[ni])) {
        sum += leaves[li].f;
        parent[li++] = m + k;
      } else {
        sum += weight[ni];
        parent[m + ni++] = m + k;
      }
    }
    weight[k] = sum;
  }
  uint32_t depth[2 * kMaxMainElements];
  uint32_t root = m + m - 2;
  depth[root] = 0;
  for (uint32_t k = root; k-- > m;) depth[k] = depth[parent[k]] + 1;
  uint32_t count[33] = {};
  for (uint32_t i = 0; i < m; i++) {
    uint32_t d = depth[parent[i]] + 1;
    count[d > maxLen ? maxLen : d]++;
  }
  auto kraft = [&] {
    uint32_t sum = 0;
    for (uint32_t l = 1; l <= maxLen; l++) sum += count[l] << (maxLen - l);
    return sum;
  };
  while (kraft() > (1u << maxLen)) {
    count[maxLen]--;
    uint32_t j = maxLen - 1;
    while (count[j] == 0) j--;
    count[j]--;
    count[j + 1] += 2;
  }
  // Longest codes to the rarest elements.
  uint32_t li2 = 0;
  for (uint32_t l = maxLen; l >= 1; l--)
    for (uint32_t c = 0; c < count[l]; c++) lens[leaves[li2++].s] = static_cast<uint8_t>(l);
}

void MakeCodes(const uint8_t* lens, uint32_t n, uint16_t* codes) {
  CanonicalCodes cc(lens, n);
  for (uint32_t i = 0; i < n; i++)
    codes[i] = lens[i] ? static_cast<uint16_t>(cc.Next[lens[i]]++) : 0;
}

// The top `bits` bits of a multiplicative hash of v.
inline uint32_t HashBits(uint32_t v, uint32_t bits) {
  return (v * 0x9E3779B1u) >> (32 - bits);
}

inline uint32_t BitLength(uint32_t c) {
  return c ? 32 - static_cast<uint32_t>(__builtin_clz(c)) : 0;
}

} // namespace

struct TLzxCompressor::Encoder {
  uint32_t maxInput;
  TCabFrameSink sink;
  void* sinkContext;

  uint32_t W, wmask, P, slots, mainElements;

  // Window buffer: win[i] holds stream position bufBase + i.
  uint8_t* win;
  uint32_t winSize;
  uint32_t bufBase;
  uint32_t streamStart; // position of the stream's first byte (frames count from it)
  uint32_t refFloor;    // no match reaches before this position
  uint32_t dataEnd;     // position after the last byte taken in
  uint32_t parsePos;    // first position not yet covered by a symbol
  uint32_t oldestPos;   // oldest position still in the buffer
  uint32_t blockStart;  // position of the next block's first byte
  // Uncompressed blocks that follow each other are written as one: the run
  // stays open, not yet written, until a coded block, the end of the stream
  // or the 24-bit length limit closes it. Its bytes, and those of the block
  // still pending, stay in the window buffer; with a window smaller than
  // the side buffer, those that the window slides past move there first. A
  // run whose bytes no longer fit is closed, and a pending block whose first
  // bytes are gone can only be coded.
  bool storedOpen;
  uint32_t storedStart, storedLen;
  uint8_t* side; // positions [sidePos, sidePos + sideLen) at side[sideOff..], or null
  uint32_t sidePos, sideLen, sideOff;
  uint32_t insertLimit; // positions below it have longMatch bytes of look-ahead
  uint32_t insertedTo;  // positions below it are in the trees (or passed over)

  // Match finder: tree roots by hash, then the newest position per two-byte
  // prefix (head2) and per hash of three bytes (head3), in one block of
  // rootEntries; children per position.
  uint32_t rootBits, rootEntries;
  uint32_t longMatch; // a match this long is taken as it is and ends a walk
  uint32_t* roots;
  uint32_t* head2;
  uint32_t* head3;
  uint32_t* son; // left and right child of position p at 2 * (p mod W) and the next
  uint32_t matchOff[kMaxMatch + 1]; // offset (LZX form) per length at the last search

  // Pending symbols.
  uint8_t* sym;     // literal byte or match length - 2
  uint8_t* isMatch; // per symbol
  uint32_t* offs;   // per match, LZX form
  uint16_t* elem;   // main-tree element per symbol
  uint32_t numSyms, numMatches;
  uint32_t parserR[3], writerR[3];
  uint32_t dry;         // bytes parsed as literals since the last match
  uint32_t dryRun;      // the dry run's threshold of this window size
  uint32_t sinceSearch; // positions passed over since the last search
  struct DryEntry {
    uint32_t key, pos;
  };
  DryEntry* dryTable; // by the first four bytes of a position in a dry run

  uint32_t mainFreq[kMaxMainElements], lenFreq[kLengthElements], alignFreq[kAlignedElements];
  uint8_t mainLen[kMaxMainElements], lenLen[kLengthElements], alignLen[kAlignedElements];
  uint8_t prevMain[kMaxMainElements], prevLen[kLengthElements];
  uint16_t mainCode[kMaxMainElements], lenCode[kLengthElements], alignCode[kAlignedElements];
  uint8_t mainCost[kMaxMainElements], lenCost[kLengthElements];
  uint32_t countedSyms; // pending symbols already in the counts

  // Output: the frame being built.
  uint8_t* out;
  uint32_t outPos;
  uint64_t bitAcc;
  uint32_t bitCount; // bits waiting in bitAcc, below 16 between calls
  uint32_t frameUncompressed;
  int32_t error;

  int32_t translationSize;
  bool headerWritten;
  uint32_t e8Position;
  uint32_t chunks;

  uint32_t refreshPoint;
  uint32_t splitCount;
  bool recount;
  bool restartAllowed;
  bool ended; // a short chunk or a flush ended the stream; only reset goes on

  ParseNode* nodes;
  uint32_t* pathLen;
  uint32_t* pathOff;

  const uint8_t* At(uint32_t pos) const { return win + (pos - bufBase); }

  // ---- streams --------------------------------------------------------------

  void Reset() {
    std::memset(roots, 0, rootEntries * sizeof(uint32_t));
    bufBase = 0;
    streamStart = refFloor = dataEnd = parsePos = blockStart = insertedTo = W;
    insertLimit = W;
    oldestPos = 0;
    numSyms = numMatches = 0;
    storedOpen = false;
    storedStart = storedLen = 0;
    sidePos = sideLen = sideOff = 0;
    dry = sinceSearch = 0;
    std::memset(dryTable, 0, sizeof(DryEntry) << kDryHashBits);
    for (int i = 0; i < 3; i++) parserR[i] = writerR[i] = 1;
    std::memset(mainFreq, 0, sizeof(mainFreq));
    std::memset(lenFreq, 0, sizeof(lenFreq));
    std::memset(prevMain, 0, sizeof(prevMain));
    std::memset(prevLen, 0, sizeof(prevLen));
    for (uint32_t i = 0; i < kMaxMainElements; i++) mainCost[i] = i < kNumChars ? 8 : 9;
    for (uint32_t i = 0; i < kLengthElements; i++) lenCost[i] = 6;
    countedSyms = 0;
    outPos = 0;
    bitAcc = 0;
    bitCount = 0;
    frameUncompressed = 0;
    error = CabCodecOk;
    translationSize = 0;
    headerWritten = false;
    e8Position = 0;
    chunks = 0;
    refreshPoint = kFirstRefresh;
    splitCount = 0;
    recount = true;
    restartAllowed = true;
    ended = false;
  }

  // ---- bit output -----------------------------------------------------------

  void PutWord(uint32_t w) {
    if (outPos + 2 > kOutBufSize) {
      error = CabCodecDamaged;
      return;
    }
    out[outPos] = static_cast<uint8_t>(w);
    out[outPos + 1] = static_cast<uint8_t>(w >> 8);
    outPos += 2;
  }
  inline void PutBits(uint32_t v, uint32_t n) {
    bitAcc = (bitAcc << n) | v;
    bitCount += n;
    while (bitCount >= 16) {
      bitCount -= 16;
      PutWord(static_cast<uint32_t>(bitAcc >> bitCount) & 0xFFFF);
    }
  }
  void PutByte(uint8_t b) {
    if (outPos + 1 > kOutBufSize) {
      error = CabCodecDamaged;
      return;
    }
    out[outPos++] = b;
  }
  void AlignBits() {
    if (bitCount) PutBits(0, 16 - bitCount);
  }
  // Hands out the frame built so far.
  void FinishFrame(uint32_t uncompressed) {
    AlignBits();
    if (error == CabCodecOk && sink(sinkContext, out, static_cast<int32_t>(outPos),
                                    static_cast<int32_t>(uncompressed)) != 0)
      error = CabCodecAborted;
    outPos = 0;
    frameUncompressed = 0;
  }
  // Counts uncompressed bytes written; a full frame is handed out.
  inline void Covered(uint32_t n) {
    frameUncompressed += n;
    if (frameUncompressed == kFrameSize) FinishFrame(kFrameSize);
  }

  // ---- x86 call translation -------------------------------------------------

  void TranslateE8(uint8_t* data, uint32_t n) {
    const int64_t size = translationSize;
    MapE8Operands(data, n, e8Position, [size](int64_t c, int64_t d, int32_t& v) {
      if (c + d >= 0 && c + d < size) {
        v = static_cast<int32_t>(c + d);
      } else if (c + d >= size && d < size) {
        v = static_cast<int32_t>(d - size);
      } else {
        return false;
      }
      return true;
    });
  }

  // ---- match finder ---------------------------------------------------------

  static inline uint32_t Extend(const uint8_t* a, const uint8_t* b, uint32_t len, uint32_t limit) {
    while (len + 8 <= limit) {
      uint64_t x, y;
      std::memcpy(&x, a + len, 8);
      std::memcpy(&y, b + len, 8);
      if (x != y) return len + static_cast<uint32_t>(__builtin_ctzll(x ^ y) >> 3);
      len += 8;
    }
    while (len < limit && a[len] == b[len]) len++;
    return len;
  }

  // The oldest position a match may start at: positions held back at a
  // chunk end are inserted after the window slid, when their oldest
  // candidates may already have left the buffer.
  uint32_t Floor() const { return refFloor > bufBase ? refFloor : bufBase; }
  // Whether a match at p may refer to position cur: less than W - 4 bytes
  // back and still in the buffer.
  bool InReach(uint32_t p, uint32_t cur, uint32_t floor) const {
    return p - cur < W - 4 && cur >= floor;
  }

  // Looks at the newest positions with p's first two and three bytes, then
  // walks the tree of p's four-byte hash. With Insert, p becomes the newest
  // position and the root, the old tree split below it (p then has at least
  // longMatch bytes of look-ahead). Fills matchOff[2..] for lengths up to
  // `cut` when Record is set; returns the longest length found (uncut).
  // The encoder's fields are read into locals first: the stores into the
  // tree could otherwise alias them and force a reload on every step.
  template <bool Insert, bool Record> uint32_t Walk(uint32_t p, uint32_t cmpLimit, uint32_t cut) {
    const uint8_t* const w = win;
    const uint32_t base = bufBase;
    uint32_t* const tree = son;
    const uint32_t mask = wmask;
    const uint32_t reach = W - 4;
    const uint32_t floor = Floor();
    const uint32_t longest = longMatch;
    uint32_t* const offsets = matchOff;
    const uint8_t* cp = w + (p - base);
    uint32_t best = 1;
    const uint32_t head = cmpLimit < 4 ? cmpLimit : 4;
    uint32_t v = 0;
    std::memcpy(&v, cp, head);
    uint32_t* const h2 = head2 + (v & 0xFFFF);
    uint32_t* const h3 = head3 + Hash3(v);
    if (Record) {
      // The newest candidates are the nearest: the cheapest short matches.
      // Longer matches are the tree's.
      for (uint32_t c : {*h2, *h3}) {
        if (p - c >= reach || c < floor) continue;
        uint32_t len = Extend(cp, w + (c - base), 0, head);
        if (len > best) NoteLonger(offsets, best, len, cut, p - c + 2);
      }
    }
    if (Insert) *h2 = *h3 = p;
    if (cmpLimit < 4) return best;
    const uint32_t h = RootOf(v);
    uint32_t cur = roots[h];
    if (Insert) roots[h] = p;
    uint32_t* pl = &tree[2 * (p & mask)];
    uint32_t* pr = pl + 1;
    // A tree holds the positions of one hash: no common prefix is known.
    uint32_t lenL = 0, lenR = 0;
    for (uint32_t depth = kMaxWalk;; depth--) {
      // Less than W - 4 bytes back and still in the buffer.
      if (p - cur >= reach || cur < floor || depth == 0) {
        if (Insert) *pl = *pr = 0;
        break;
      }
      const uint8_t* cc = w + (cur - base);
      uint32_t* node = &tree[2 * (cur & mask)];
      // The node's links are needed next: fetch them while the bytes compare.
      __builtin_prefetch(node);
      uint32_t len = Extend(cp, cc, lenL < lenR ? lenL : lenR, cmpLimit);
      if (len > best) {
        if (Record)
          NoteLonger(offsets, best, len, cut, p - cur + 2);
        else
          best = len;
      }
      if (len >= longest || len >= cmpLimit) {
        if (Insert) {
          *pl = node[0];
          *pr = node[1];
        }
        break;
      }
      if (cc[len] < cp[len]) {
        if (Insert) {
          *pl = cur;
          pl = node + 1;
        }
        cur = node[1];
        lenL = len;
      } else {
        if (Insert) {
          *pr = cur;
          pr = node;
        }
        cur = node[0];
        lenR = len;
      }
    }
    return best;
  }

  uint32_t RootOf(uint32_t v) const { return HashBits(v, rootBits); }
  static uint32_t Hash3(uint32_t v) { return HashBits(v & 0xFFFFFF, kHead3Bits); }

  // A candidate of length len at offset o (LZX form) found longer than best:
  // it is the offset of the lengths above best up to cut.
  static inline void NoteLonger(uint32_t* offsets, uint32_t& best, uint32_t len, uint32_t cut,
                                uint32_t o) {
    uint32_t top = len < cut ? len : cut;
    for (uint32_t k = best + 1; k <= top; k++) offsets[k] = o;
    best = len;
  }

  // Longest match length a symbol at p may have.
  uint32_t CutAt(uint32_t p) const {
    uint32_t o = (p - streamStart) & (kFrameSize - 1);
    uint32_t cut = kFrameSize - 1 - o;
    if (cut > kMaxMatch) cut = kMaxMatch;
    if (cut > dataEnd - p) cut = dataEnd - p;
    return cut;
  }

  // Finds the matches at p (with the repeated offsets r); returns the longest
  // usable length, matchOff[2..it] holding the offset per length.
  uint32_t FindMatches(uint32_t p, const uint32_t* r, uint32_t extra = 0) {
    uint32_t avail = dataEnd - p;
    if (avail < 2) return 0;
    bool insert = p < insertLimit;
    if (insert) insertedTo = p + 1;
    uint32_t cut = CutAt(p);
    uint32_t cmpLimit = avail < kMaxMatch ? avail : kMaxMatch;
    uint32_t best =
        insert ? Walk<true, true>(p, cmpLimit, cut) : Walk<false, true>(p, cmpLimit, cut);
    if (extra) {
      // A candidate that the trees may not hold.
      uint32_t len = Extend(At(p), At(extra), 0, cmpLimit);
      if (len > best) NoteLonger(matchOff, best, len, cut, p - extra + 2);
    }
    uint32_t L = best < cut ? best : cut;
    if (cut < 2) return 0;
    // Repeated offsets, each compared as far as it goes: a repeated offset
    // can match further than the tree walk found.
    const uint8_t* cp = At(p);
    uint32_t reach = 1;
    for (uint32_t i = 0; i < 3; i++) {
      uint32_t d = r[i];
      if (d == 0 || d > p - refFloor) continue;
      uint32_t m = Extend(cp, cp - d, 0, cut);
      if (m >= L && m >= 2) {
        for (uint32_t k = 2; k <= m; k++) matchOff[k] = i;
        reach = L = m;
      } else if (m > reach) {
        for (uint32_t k = reach + 1 > 2 ? reach + 1 : 2; k <= m; k++) matchOff[k] = i;
        reach = m;
      }
      if (i == 0 && m > longMatch) break;
    }
    return L >= 2 ? L : 0;
  }

  // Puts p into its tree without recording matches (it is covered by a match).
  void Visit(uint32_t p, bool insert) {
    if (p >= insertLimit) return; // too little look-ahead: inserted at the next call
    if (insert) Walk<true, false>(p, longMatch, 0);
    insertedTo = p + 1;
  }

  void InsertCovered(uint32_t p, uint32_t len, uint32_t distance) {
    if (distance == 1 && len > 16) {
      Visit(p + 1, true);
      for (uint32_t q = p + 2; q < p + len; q++) Visit(q, false);
      return;
    }
    for (uint32_t q = p + 1; q < p + len; q++) Visit(q, true);
  }

  // ---- costs and trees ------------------------------------------------------

  static uint32_t MatchElement(uint32_t len, uint32_t off) {
    uint32_t lh = len - kMinMatch < kPrimaryLengths ? len - kMinMatch : kPrimaryLengths;
    return kNumChars + 8 * SlotOf(off) + lh;
  }

  void Count(uint32_t from, uint32_t to, uint32_t* mf, uint32_t* lf) const {
    for (uint32_t i = from; i < to; i++) {
      mf[elem[i]]++;
      if (isMatch[i] && sym[i] >= kPrimaryLengths) lf[sym[i] - kPrimaryLengths]++;
    }
  }

  void SetCosts(const uint8_t* ml, const uint8_t* ll) {
    for (uint32_t i = 0; i < mainElements; i++)
      mainCost[i] = ml[i] ? ml[i] : (i < kNumChars ? 11 : 12);
    for (uint32_t s = 34; s < slots; s++) mainCost[kNumChars + 8 * s] = 100;
    for (uint32_t i = 0; i < kLengthElements; i++) lenCost[i] = ll[i] ? ll[i] : 8;
  }

  void RefreshCosts() {
    if (recount) {
      std::memset(mainFreq, 0, sizeof(mainFreq));
      std::memset(lenFreq, 0, sizeof(lenFreq));
      countedSyms = 0;
      recount = false;
    }
    Count(countedSyms, numSyms, mainFreq, lenFreq);
    countedSyms = numSyms;
    uint8_t ml[kMaxMainElements], ll[kLengthElements];
    BuildLengths(mainFreq, mainElements, 16, ml);
    BuildLengths(lenFreq, kLengthElements, 16, ll);
    SetCosts(ml, ll);
  }

  // Estimated coded size in bytes of the counted symbols under the given lengths.
  uint32_t EstimateBytes(const uint32_t* mf, const uint32_t* lf, const uint8_t* ml,
                         const uint8_t* ll) const {
    uint64_t bits = 1200;
    for (uint32_t i = 0; i < kNumChars; i++) bits += static_cast<uint64_t>(mf[i]) * ml[i];
    for (uint32_t i = kNumChars; i < mainElements; i++)
      bits += static_cast<uint64_t>(mf[i]) * (ml[i] + kSlots.extra[(i - kNumChars) >> 3]);
    for (uint32_t i = 0; i < kLengthElements; i++) bits += static_cast<uint64_t>(lf[i]) * ll[i];
    uint64_t bytes = (bits + 7) / 8;
    return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes);
  }

  uint32_t Estimate() {
    uint8_t ml[kMaxMainElements], ll[kLengthElements];
    BuildLengths(mainFreq, mainElements, 16, ml);
    BuildLengths(lenFreq, kLengthElements, 16, ll);
    uint32_t e = EstimateBytes(mainFreq, lenFreq, ml, ll);
    SetCosts(ml, ll);
    return e;
  }

  // ---- block splitting ------------------------------------------------------

  // The difference of two stretches of 1024 symbols: the sum, over the
  // main-tree elements, of |b(c1)^2 - b(c2)^2|, b(c) being the number of
  // significant bits of the element's count c in each. The candidate points
  // are tested on stretches that start at multiples of 1024, whose counts are
  // taken once per search (with the list of elements each holds); the fine
  // search slides two neighbouring stretches along in steps of 64 symbols,
  // keeping the sum up to date element by element.
  static constexpr uint32_t kMaxStretches = kMaxSyms / kStretch;
  uint16_t (*stretchCount)[kMaxMainElements]; // per stretch k of [k * 1024, (k + 1) * 1024)
  uint16_t (*stretchList)[kStretch];          // the elements each stretch holds
  uint16_t stretchListSize[kMaxStretches];
  uint32_t stretchesCounted;
  uint16_t slideCount[2][kMaxMainElements];

  static int32_t BitsSquared(uint32_t c) {
    int32_t b = static_cast<int32_t>(BitLength(c));
    return b * b;
  }

  void CountStretch(uint32_t k) {
    uint16_t* c = stretchCount[k];
    uint16_t* list = stretchList[k];
    uint32_t m = 0;
    for (uint32_t i = k * kStretch; i < (k + 1) * kStretch; i++) {
      uint32_t e = elem[i];
      list[m] = static_cast<uint16_t>(e);
      m += c[e]++ == 0;
    }
    stretchListSize[k] = static_cast<uint16_t>(m);
  }

  // Difference of the stretches [1024 j, +1024) and [1024 k, +1024).
  int32_t StretchDifference(uint32_t j, uint32_t k) {
    while (stretchesCounted <= std::max(j, k)) CountStretch(stretchesCounted++);
    const uint16_t *cj = stretchCount[j], *ck = stretchCount[k];
    int32_t sum = 0;
    for (uint32_t i = 0; i < stretchListSize[j]; i++) {
      uint32_t e = stretchList[j][i];
      sum += std::abs(BitsSquared(cj[e]) - BitsSquared(ck[e]));
    }
    for (uint32_t i = 0; i < stretchListSize[k]; i++) {
      uint32_t e = stretchList[k][i];
      if (cj[e] == 0) sum += BitsSquared(ck[e]);
    }
    return sum;
  }

  // The largest difference of [t - 1024, t) and [t, t + 1024) for t from
  // `from` below `to` in steps of 64 (the first largest wins).
  uint32_t BestSplitNear(uint32_t from, uint32_t to, int32_t& bestDiff) {
    uint16_t* a = slideCount[0];
    uint16_t* b = slideCount[1];
    int32_t sum = 0;
    auto term = [&](uint32_t e) { return std::abs(BitsSquared(a[e]) - BitsSquared(b[e])); };
    auto move = [&](uint32_t e, int da, int db) {
      sum -= term(e);
      a[e] = static_cast<uint16_t>(a[e] + da);
      b[e] = static_cast<uint16_t>(b[e] + db);
      sum += term(e);
    };
    for (uint32_t i = from - kStretch; i < from; i++) move(elem[i], 1, 0);
    for (uint32_t i = from; i < from + kStretch; i++) move(elem[i], 0, 1);
    bestDiff = -1;
    uint32_t bestT = 0;
    for (uint32_t t = from;; t += 64) {
      if (sum > bestDiff) {
        bestDiff = sum;
        bestT = t;
      }
      if (t + 64 >= to) break;
      for (uint32_t i = t - kStretch; i < t - kStretch + 64; i++) move(elem[i], -1, 0);
      for (uint32_t i = t; i < t + 64; i++) move(elem[i], 1, -1);
      for (uint32_t i = t + kStretch; i < t + kStretch + 64; i++) move(elem[i], 0, 1);
    }
    for (uint32_t i = from - kStretch; i < to + kStretch; i++) a[elem[i]] = b[elem[i]] = 0;
    return bestT;
  }

  // Where the block over symbols [0, n) should end.
  uint32_t SplitPoint(uint32_t n, bool countSplit) {
    if (n < 6144 || splitCount >= 4) return n;
    stretchesCounted = 0;
    uint32_t result = n;
    for (uint32_t q = 3 * kStretch; q - kStretch + 4096 < n; q += kStretch) {
      uint32_t k = q / kStretch;
      if (StretchDifference(k - 1, k) <= 1400) continue;
      if (StretchDifference(k - 2, k + 1) <= 1400) continue;
      if (StretchDifference(k - 3, k + 2) <= 1400) continue;
      int32_t bestDiff;
      uint32_t bestT = BestSplitNear(q - 512, q + 1536, bestDiff);
      if (bestDiff >= 1700 && bestT >= 4096) {
        if (countSplit) splitCount++;
        result = bestT;
        break;
      }
    }
    for (uint32_t k = 0; k < stretchesCounted; k++)
      for (uint32_t i = 0; i < stretchListSize[k]; i++) stretchCount[k][stretchList[k][i]] = 0;
    return result;
  }

  // ---- block writer ---------------------------------------------------------

  static void UpdateR(uint32_t* r, uint32_t off) {
    if (off == 0) return;
    if (off == 1) {
      std::swap(r[0], r[1]);
    } else if (off == 2) {
      std::swap(r[0], r[2]);
    } else {
      r[2] = r[1];
      r[1] = r[0];
      r[0] = off - 2;
    }
  }

  // A group of code lengths sent through the pretree against the previous
  // lengths: the pretree symbols with their extra bits, and the pretree.
  struct PretreeGroup {
    uint8_t sym[2 * kMaxMainElements];
    uint8_t extra[2 * kMaxMainElements];
    uint8_t extraBits[2 * kMaxMainElements];
    uint32_t count = 0;
    uint8_t len[kPretreeElements];
    uint16_t code[kPretreeElements];
    uint32_t bits = 0; // the group's size in the stream

    PretreeGroup(const uint8_t* lens, const uint8_t* prev, uint32_t first, uint32_t last) {
      uint32_t freq[kPretreeElements] = {};
      auto add = [&](uint32_t s, uint32_t x, uint32_t nbits) {
        sym[count] = static_cast<uint8_t>(s);
        extra[count] = static_cast<uint8_t>(x);
        extraBits[count++] = static_cast<uint8_t>(nbits);
        freq[s]++;
        bits += nbits;
      };
      for (uint32_t i = first; i < last;) {
        uint32_t r = 0;
        while (i + 1 + r < last && lens[i + 1 + r] == lens[i]) r++;
        uint32_t delta = (prev[i] + 17 - lens[i]) % 17;
        if (r < 4) {
          add(delta, 0, 0);
          i++;
        } else if (lens[i] == 0) {
          uint32_t c = r < 51 ? r : 51;
          if (c < 20) {
            add(17, c - 4, 4);
          } else {
            add(18, c - 20, 5);
          }
          i += c;
        } else {
          uint32_t c = r < 5 ? r : 5;
          add(19, c - 4, 1);
          add(delta, 0, 0);
          i += c;
        }
      }
      BuildLengths(freq, kPretreeElements, 15, len);
      bits += 4 * kPretreeElements;
      for (uint32_t i = 0; i < kPretreeElements; i++) bits += freq[i] * len[i];
    }
  };

  void WriteLengths(const uint8_t* lens, uint8_t* prev, uint32_t first, uint32_t last) {
    PretreeGroup g(lens, prev, first, last);
    MakeCodes(g.len, kPretreeElements, g.code);
    for (uint32_t i = 0; i < kPretreeElements; i++) PutBits(g.len[i], 4);
    for (uint32_t i = 0; i < g.count; i++) {
      PutBits(g.code[g.sym[i]], g.len[g.sym[i]]);
      if (g.extraBits[i]) PutBits(g.extra[i], g.extraBits[i]);
    }
    for (uint32_t i = first; i < last; i++) prev[i] = lens[i];
  }

  // Size in bits of the block just counted (mainFreq, lenFreq, alignFreq),
  // coded as the given type with the lengths built for it.
  uint64_t CodedBits(uint32_t type) const {
    uint64_t bits = 3 + 24;
    bits += PretreeGroup(mainLen, prevMain, 0, kNumChars).bits;
    bits += PretreeGroup(mainLen, prevMain, kNumChars, mainElements).bits;
    bits += PretreeGroup(lenLen, prevLen, 0, kLengthElements).bits;
    for (uint32_t i = 0; i < kNumChars; i++) bits += uint64_t(mainFreq[i]) * mainLen[i];
    for (uint32_t i = kNumChars; i < mainElements; i++) {
      uint32_t extra = kSlots.extra[(i - kNumChars) >> 3];
      if (type == kAligned && extra >= 3) extra -= 3; // the low three go through the aligned tree
      bits += uint64_t(mainFreq[i]) * (mainLen[i] + extra);
    }
    for (uint32_t i = 0; i < kLengthElements; i++) bits += uint64_t(lenFreq[i]) * lenLen[i];
    if (type == kAligned) {
      bits += 3 * kAlignedElements;
      for (uint32_t i = 0; i < kAlignedElements; i++) bits += uint64_t(alignFreq[i]) * alignLen[i];
    }
    return bits;
  }

  // Writes the open run of uncompressed blocks as one block.
  void CloseStored() {
    if (!storedOpen) return;
    storedOpen = false;
    uint32_t length = storedLen;
    PutBits(kUncompressed, 3);
    PutBits(length >> 16, 8);
    PutBits((length >> 8) & 0xFF, 8);
    PutBits(length & 0xFF, 8);
    PutBits(0, 16 - bitCount); // 1 to 16 bits to the next 16-bit boundary
    for (uint32_t k = 0; k < 3; k++)
      for (uint32_t b = 0; b < 4; b++) PutByte(static_cast<uint8_t>(writerR[k] >> (8 * b)));
    uint32_t done = 0;
    while (done < length && error == CabCodecOk) {
      uint32_t run = std::min(length - done, kFrameSize - frameUncompressed);
      if (done < sideLen) run = std::min(run, sideLen - done);
      if (outPos + run > kOutBufSize) {
        error = CabCodecDamaged;
        break;
      }
      std::memcpy(out + outPos, Stored(storedStart + done, run), run);
      outPos += run;
      done += run;
      Covered(run);
    }
    if (length & 1) PutByte(0);
  }

  // The n bytes from position pos, which lie either in the side buffer or
  // in the window buffer.
  const uint8_t* Stored(uint32_t pos, uint32_t& n) const {
    if (sideLen && pos - sidePos < sideLen) {
      n = std::min(n, sidePos + sideLen - pos);
      return side + sideOff + (pos - sidePos);
    }
    return At(pos);
  }

  // Whether the bytes from position pos on are all still at hand.
  bool AtHand(uint32_t pos) const {
    return pos >= bufBase || (sideLen && pos >= sidePos && sidePos + sideLen >= bufBase);
  }

  // Before the window buffer drops the positions below `keep`: the bytes of
  // the open run and of the pending block among them move to the side
  // buffer; when they do not fit, the run is closed (its bytes still at
  // hand) and the pending block loses its way to be stored.
  void KeepStored(uint32_t keep) {
    if (!side) {
      if (storedOpen && storedStart < keep) CloseStored();
      return;
    }
    for (;;) {
      uint32_t need = storedOpen ? storedStart : blockStart;
      if (need >= keep || !AtHand(need)) return;
      if (keep - need <= kSideSize) {
        if (!sideLen || need < sidePos || need > sidePos + sideLen) {
          sidePos = need; // nothing of use in the side buffer
          sideLen = sideOff = 0;
        } else {
          sideOff += need - sidePos; // drop what is no longer needed
          sideLen -= need - sidePos;
          sidePos = need;
        }
        if (sideOff + (keep - sidePos) > kSideSize) {
          std::memmove(side, side + sideOff, sideLen);
          sideOff = 0;
        }
        uint32_t from = sidePos + sideLen;
        std::memcpy(side + sideOff + sideLen, At(from), keep - from);
        sideLen = keep - sidePos;
        return;
      }
      if (!storedOpen) return;
      CloseStored();
    }
  }

  // Writes one block from the front of the pending symbols.
  void WriteBlock() {
    uint32_t n = SplitPoint(numSyms, true);
    std::memset(mainFreq, 0, sizeof(mainFreq));
    std::memset(lenFreq, 0, sizeof(lenFreq));
    std::memset(alignFreq, 0, sizeof(alignFreq));
    uint32_t length = 0, matches = 0;
    for (uint32_t i = 0; i < n; i++) {
      uint32_t l = isMatch[i] ? sym[i] + kMinMatch : 1;
      if (length + l > kMaxBlockLength) {
        n = i;
        break;
      }
      length += l;
      if (isMatch[i]) {
        uint32_t o = offs[matches];
        if (o > 15) alignFreq[o & 7]++;
        matches++;
      }
      mainFreq[elem[i]]++;
      if (isMatch[i] && sym[i] >= kPrimaryLengths) lenFreq[sym[i] - kPrimaryLengths]++;
    }
    uint32_t alignSum = 0, alignMax = 0;
    for (uint32_t i = 0; i < kAlignedElements; i++) {
      alignSum += alignFreq[i];
      alignMax = std::max(alignMax, alignFreq[i]);
    }
    uint32_t type = (matches >= 100 && alignMax > alignSum / 5) ? kAligned : kVerbatim;
    BuildLengths(mainFreq, mainElements, 16, mainLen);
    BuildLengths(lenFreq, kLengthElements, 16, lenLen);
    if (type == kAligned) BuildLengths(alignFreq, kAlignedElements, 7, alignLen);
    // Stored when that is no larger than the coded block: a block that joins
    // an open run of uncompressed blocks costs its bytes alone; a new one its
    // header, the filler to 16 bits, the repeated offsets and an odd byte.
    if (AtHand(blockStart)) {
      bool join = storedOpen && storedLen + length <= kMaxBlockLength;
      uint64_t stored = 8ull * length + (join ? 0 : 27 + 16 + 96 + 8);
      if (stored <= CodedBits(type)) type = kUncompressed;
    }

    uint32_t r[3] = {writerR[0], writerR[1], writerR[2]};
    uint32_t mi = 0;
    for (uint32_t i = 0; i < n; i++)
      if (isMatch[i]) UpdateR(r, offs[mi++]);

    if (type == kUncompressed) {
      if (storedOpen && storedLen + length > kMaxBlockLength) CloseStored();
      if (!storedOpen) {
        storedOpen = true;
        storedStart = blockStart;
        storedLen = 0;
      }
      storedLen += length;
    } else {
      CloseStored();
      PutBits(type, 3);
      PutBits(length >> 16, 8);
      PutBits((length >> 8) & 0xFF, 8);
      PutBits(length & 0xFF, 8);
      if (type == kAligned) {
        MakeCodes(alignLen, kAlignedElements, alignCode);
        for (uint32_t i = 0; i < kAlignedElements; i++) PutBits(alignLen[i], 3);
      }
      WriteLengths(mainLen, prevMain, 0, kNumChars);
      WriteLengths(mainLen, prevMain, kNumChars, mainElements);
      WriteLengths(lenLen, prevLen, 0, kLengthElements);
      MakeCodes(mainLen, mainElements, mainCode);
      MakeCodes(lenLen, kLengthElements, lenCode);
      WriteSymbols(n, type == kAligned);
    }
    for (int k = 0; k < 3; k++) writerR[k] = r[k];

    // Keep what is left for the next block.
    uint32_t restSyms = numSyms - n, restMatches = numMatches - matches;
    std::memmove(sym, sym + n, restSyms);
    std::memmove(isMatch, isMatch + n, restSyms);
    std::memmove(elem, elem + n, restSyms * sizeof(uint16_t));
    std::memmove(offs, offs + matches, restMatches * sizeof(uint32_t));
    numSyms = restSyms;
    numMatches = restMatches;
    countedSyms = 0;
    // Splits are counted per frame: a block that reaches the next frame
    // (written now or, stored, later) starts the count again.
    if ((blockStart - streamStart) / kFrameSize != (blockStart + length - streamStart) / kFrameSize)
      splitCount = 0;
    blockStart += length;
    SetCosts(mainLen, lenLen);
  }

  void WriteSymbols(uint32_t n, bool aligned) {
    uint32_t mi = 0;
    for (uint32_t i = 0; i < n; i++) {
      if (!isMatch[i]) {
        uint32_t b = sym[i];
        PutBits(mainCode[b], mainLen[b]);
        Covered(1);
        continue;
      }
      uint32_t o = offs[mi++];
      uint32_t s = SlotOf(o);
      uint32_t lh = sym[i] < kPrimaryLengths ? sym[i] : kPrimaryLengths;
      uint32_t e = kNumChars + 8 * s + lh;
      PutBits(mainCode[e], mainLen[e]);
      if (lh == kPrimaryLengths) {
        uint32_t f = sym[i] - kPrimaryLengths;
        PutBits(lenCode[f], lenLen[f]);
      }
      if (s >= 3) {
        uint32_t extra = kSlots.extra[s];
        uint32_t v = o - kSlots.base[s];
        if (aligned && extra >= 3) {
          if (extra > 3) PutBits(v >> 3, extra - 3);
          PutBits(alignCode[v & 7], alignLen[v & 7]);
        } else if (extra) {
          PutBits(v, extra);
        }
      }
      Covered(sym[i] + kMinMatch);
    }
  }

  void ForcedBlock() {
    WriteBlock();
    recount = true;
    refreshPoint = numSyms >= kRefreshStep ? numSyms + kRefreshStep : kRefreshStep;
    restartAllowed = false;
  }

  // ---- restart --------------------------------------------------------------

  // Throws away the trial parse of the stream's start, keeping its statistics
  // as costs, and parses again from the stream start.
  bool Restart() {
    if (!restartAllowed) return false;
    restartAllowed = false;
    if (oldestPos > streamStart) return false;
    uint32_t split = SplitPoint(numSyms, false);
    std::memset(mainFreq, 0, sizeof(mainFreq));
    std::memset(lenFreq, 0, sizeof(lenFreq));
    Count(0, split, mainFreq, lenFreq);
    uint8_t ml[kMaxMainElements], ll[kLengthElements];
    BuildLengths(mainFreq, mainElements, 16, ml);
    BuildLengths(lenFreq, kLengthElements, 16, ll);
    SetCosts(ml, ll);
    std::memset(roots, 0, rootEntries * sizeof(uint32_t));
    for (int i = 0; i < 3; i++) parserR[i] = 1;
    numSyms = numMatches = 0;
    countedSyms = 0;
    dry = sinceSearch = 0;
    recount = true;
    refreshPoint = split;
    parsePos = insertedTo = streamStart;
    return true;
  }

  // ---- parser ---------------------------------------------------------------

  void AppendLiteral(uint32_t p) {
    sym[numSyms] = *At(p);
    elem[numSyms] = *At(p);
    isMatch[numSyms++] = 0;
    dry++;
  }
  void AppendMatch(uint32_t len, uint32_t off) {
    if (len > 2) dry = 0;
    sym[numSyms] = static_cast<uint8_t>(len - kMinMatch);
    elem[numSyms] = static_cast<uint16_t>(MatchElement(len, off));
    isMatch[numSyms++] = 1;
    offs[numMatches++] = off;
  }

  // Steps 5 and 6 after symbols were appended.
  void AfterAppend() {
    if (numSyms >= refreshPoint) {
      RefreshCosts();
      refreshPoint += kRefreshStep;
    }
    if (restartAllowed && (numSyms >= kRestartSyms || numMatches >= kRestartMatches)) {
      if (!Restart()) ForcedBlock();
      return;
    }
    if (numSyms >= kForceSyms || numMatches >= kForceMatches) ForcedBlock();
  }

  uint32_t Distance(uint32_t off, const uint32_t* r) const { return off < 3 ? r[off] : off - 2; }

  void TakeLongMatch(uint32_t p, uint32_t len, uint32_t off) {
    uint32_t d = Distance(off, parserR);
    AppendMatch(len, off);
    InsertCovered(p, len, d);
    UpdateR(parserR, off);
    parsePos = p + len;
  }

  inline void Relax(uint32_t from, uint32_t to, int32_t cost, uint32_t len, uint32_t off) {
    ParseNode& t = nodes[to];
    if (cost >= t.cost) return;
    const ParseNode& f = nodes[from];
    t.cost = cost;
    t.len = len;
    t.off = off;
    t.r[0] = f.r[0];
    t.r[1] = f.r[1];
    t.r[2] = f.r[2];
    if (off != kLiteralStep) UpdateR(t.r, off);
  }

  void OptimalParse(uint32_t p0, uint32_t L) {
    nodes[0].cost = 0;
    nodes[0].len = 0;
    for (int i = 0; i < 3; i++) nodes[0].r[i] = parserR[i];
    uint32_t filled = 0;
    auto touch = [&](uint32_t j) {
      while (filled < j) nodes[++filled].cost = INT32_MAX;
    };
    uint32_t q = 0, farthest = 0;
    uint32_t tailLen = 0, tailOff = 0;
    for (;;) {
      if (q > 0) {
        L = FindMatches(p0 + q, nodes[q].r);
        if (L >= 2 && (L > longMatch || q + L >= kParseWindow + 1)) {
          tailLen = L;
          tailOff = matchOff[L];
          break;
        }
      }
      int32_t base = nodes[q].cost;
      touch(q + (L > 1 ? L : 1));
      Relax(q, q + 1, base + mainCost[*At(p0 + q)], 1, kLiteralStep);
      if (L >= 2) {
        for (uint32_t k = 2; k <= L;) {
          uint32_t o = matchOff[k];
          uint32_t s = o < 3 ? o : SlotOf(o);
          int32_t c0 = base + kSlots.extra[s];
          const uint8_t* mc = mainCost + kNumChars + 8 * s;
          // Lengths sharing this offset.
          uint32_t k2 = k;
          while (k2 < L && matchOff[k2 + 1] == o) k2++;
          for (; k <= k2; k++) {
            int32_t c = k <= 8 ? c0 + mc[k - 2] : c0 + mc[7] + lenCost[k - 9];
            Relax(q, q + k, c, k, o);
          }
        }
        if (L > 2 || matchOff[2] < 2048) farthest = std::max(farthest, q + L);
      }
      q++;
      if (q >= farthest) break;
    }
    // Walk the cheapest path back from q.
    uint32_t np = 0;
    for (uint32_t i = q; i > 0; i -= nodes[i].len) {
      pathLen[np] = nodes[i].len;
      pathOff[np++] = nodes[i].off;
    }
    uint32_t addSyms = np + (tailLen ? 1 : 0);
    uint32_t addMatches = tailLen ? 1 : 0;
    for (uint32_t i = 0; i < np; i++) addMatches += pathOff[i] != kLiteralStep;
    // A forced block may end at a split that frees symbols but hardly any
    // matches: write blocks until the path fits.
    while (numSyms + addSyms > kSymRoom || numMatches + addMatches > kMatchRoom) {
      ForcedBlock();
      if (error) return;
    }
    uint32_t pos = p0;
    for (uint32_t i = np; i-- > 0;) {
      if (pathOff[i] == kLiteralStep) {
        AppendLiteral(pos);
      } else {
        AppendMatch(pathLen[i], pathOff[i]);
      }
      pos += pathLen[i];
    }
    for (int i = 0; i < 3; i++) parserR[i] = nodes[q].r[i];
    parsePos = pos;
    if (tailLen) TakeLongMatch(pos, tailLen, tailOff);
    AfterAppend();
  }

  static uint32_t DryHash(uint32_t v) { return HashBits(v, kDryHashBits); }
  static bool DryAnchor(uint32_t h) { return h >> (kDryHashBits - kDryAnchorBits) == 0; }
  static constexpr uint32_t kDryAhead = 8;

  // In a dry run: passes over positions from the parse position as literals
  // without a search, up to the next position to search (an anchor, one with
  // an earlier equal position in the table, kDryStride positions since the
  // last search, or too near the end of the data) or until the pending
  // symbols need attention (cost refresh, restart, forced block). False when
  // the parse position is to be searched now, with extra: an earlier
  // position with the same first four bytes, or 0.
  bool PassOverRun(uint32_t& extra) {
    extra = 0;
    const uint32_t start = parsePos;
    if (dry < dryRun || dataEnd - start < 4) return false;
    uint32_t room = std::min(refreshPoint, kForceSyms);
    if (restartAllowed) room = std::min(room, kRestartSyms);
    room = room > numSyms ? room - numSyms : 1;
    const uint32_t end = std::min(dataEnd - 3, start + room);
    const uint32_t floor = Floor();
    bool search = false;
    uint32_t p = start;
    for (; p < end; p++) {
      uint32_t v;
      std::memcpy(&v, At(p), 4);
      uint32_t h = DryHash(v);
      if (dataEnd - p >= kDryAhead + 4) {
        // The tables are too large for the nearest cache: fetch what a few
        // positions on will need.
        uint32_t ahead;
        std::memcpy(&ahead, At(p + kDryAhead), 4);
        uint32_t ha = DryHash(ahead);
        __builtin_prefetch(&dryTable[ha]);
        if (DryAnchor(ha)) __builtin_prefetch(&roots[RootOf(ahead)]);
      }
      DryEntry& e = dryTable[h];
      if (e.key == v && e.pos < p && InReach(p, e.pos, floor)) extra = e.pos;
      e.key = v;
      e.pos = p;
      if (extra || DryAnchor(h) || ++sinceSearch >= kDryStride) {
        sinceSearch = 0;
        search = true;
        break;
      }
    }
    uint32_t k = p - start;
    if (k == 0) return false;
    for (uint32_t i = 0; i < k; i++) {
      uint8_t b = At(start)[i];
      sym[numSyms + i] = b;
      elem[numSyms + i] = b;
      isMatch[numSyms + i] = 0;
    }
    numSyms += k;
    dry += k;
    if (insertedTo == start && start < insertLimit) insertedTo = std::min(p, insertLimit);
    parsePos = p;
    if (search) return false;
    AfterAppend();
    return true;
  }

  void Parse() {
    while (parsePos < dataEnd && error == CabCodecOk) {
      uint32_t extra;
      if (PassOverRun(extra)) continue;
      uint32_t p = parsePos;
      uint32_t L = FindMatches(p, parserR, extra);
      if (L < 2) {
        AppendLiteral(p);
        parsePos = p + 1;
        AfterAppend();
      } else if (L >= longMatch) {
        TakeLongMatch(p, L, matchOff[L]);
        AfterAppend();
      } else {
        OptimalParse(p, L);
      }
    }
  }

  // ---- window ---------------------------------------------------------------

  void Slide() {
    uint32_t keep = parsePos - W;
    std::memmove(win, At(keep), dataEnd - keep);
    bufBase = keep;
    oldestPos = keep;
    if (bufBase >= kRebaseAt) Rebase();
  }

  // Moves every position down by a multiple of W (children stay in their
  // slots) so that positions stay far from 2^32.
  void Rebase() {
    uint32_t delta = (bufBase - W) & ~wmask;
    auto fix = [&](uint32_t& x) { x = x >= bufBase ? x - delta : 0; };
    for (uint32_t i = 0; i < rootEntries; i++) fix(roots[i]);
    for (uint32_t i = 0; i < 2 * W; i++) fix(son[i]);
    std::memset(dryTable, 0, sizeof(DryEntry) << kDryHashBits);
    refFloor = std::max(refFloor, bufBase) - delta;
    streamStart -= delta; // only differences to it matter
    bufBase -= delta;
    oldestPos -= delta;
    dataEnd -= delta;
    parsePos -= delta;
    blockStart -= delta;
    storedStart -= delta;
    sidePos -= delta;
    insertLimit -= delta;
    insertedTo -= delta;
  }

  // ---- entry points ---------------------------------------------------------

  int32_t Compress(const uint8_t* input, uint32_t n, int32_t translation, int32_t& estimate) {
    if (!headerWritten) {
      translationSize = translation;
      if (translationSize != 0) {
        PutBits(1, 1);
        PutBits(static_cast<uint32_t>(translationSize) >> 16, 16);
        PutBits(static_cast<uint32_t>(translationSize) & 0xFFFF, 16);
      } else {
        PutBits(0, 1);
      }
      headerWritten = true;
    }
    if (n > 0) {
      uint8_t* dst = win + (dataEnd - bufBase);
      std::memcpy(dst, input, n);
      if (chunks < kE8MaxFrames && translationSize != 0) TranslateE8(dst, n);
      e8Position += n;
      chunks++;
      dataEnd += n;
      insertLimit = dataEnd - (longMatch - 1);
      // Positions held back at the end of the last chunk now have look-ahead.
      while (insertedTo < parsePos && insertedTo < insertLimit) {
        uint32_t p = insertedTo;
        Walk<true, false>(p, longMatch, 0);
        insertedTo = p + 1;
      }
      Parse();
      if (n < kFrameSize) {
        ended = true;
        if (Restart()) Parse();
      }
      if (parsePos - bufBase >= W + P) {
        if (Restart()) Parse();
        KeepStored(parsePos - W);
        Slide();
      }
    }
    if (error != CabCodecOk) {
      estimate = 0;
      return error;
    }
    // The open run of uncompressed blocks is output still to come.
    uint64_t e = uint64_t(Estimate()) + (storedOpen ? storedLen + 16 : 0);
    estimate = static_cast<int32_t>(std::min<uint64_t>(e, INT32_MAX));
    return CabCodecOk;
  }

  int32_t Flush() {
    while (numSyms > 0 && error == CabCodecOk) WriteBlock();
    CloseStored();
    if (frameUncompressed > 0) FinishFrame(frameUncompressed);
    ended = true;
    return error;
  }
};

int32_t TLzxCompressor::Create(int32_t& InputSize, uint32_t WindowSize, uint32_t SecondPartition,
                               const TCabAlloc& Memory, int32_t& OutputSize, TCabFrameSink Sink,
                               void* SinkContext, TLzxCompressor** Handle) {
  if (InputSize <= 0 || InputSize > FrameSize) InputSize = FrameSize;
  OutputSize = InputSize + OutputReserve;
  if (Handle) *Handle = nullptr;
  if (WindowBits(WindowSize) == 0) return CabCodecBadConfig;
  if (!Handle) return CabCodecOk;
  if (!Sink) return CabCodecBadCall;
  uint32_t P = SecondPartition / kFrameSize * kFrameSize;
  if (P < kFrameSize) P = kFrameSize;
  if (P > (1u << 24)) P = 1u << 24;

  TLzxCompressor* c = CabNew<TLzxCompressor>(Memory, Memory);
  if (!c) return CabCodecNoMemory;
  void* mem = Memory.Alloc(static_cast<uint32_t>(sizeof(Encoder)));
  if (!mem) {
    CabDelete(Memory, c);
    return CabCodecNoMemory;
  }
  std::memset(mem, 0, sizeof(Encoder));
  Encoder* e = new (mem) Encoder();
  c->E_ = e;
  e->maxInput = static_cast<uint32_t>(InputSize);
  e->sink = Sink;
  e->sinkContext = SinkContext;
  e->W = WindowSize;
  e->wmask = WindowSize - 1;
  e->P = P;
  e->slots = SlotCount(WindowSize);
  e->mainElements = kNumChars + 8 * e->slots;
  e->rootBits = std::clamp<uint32_t>(WindowBits(WindowSize) - 1, kMinRootBits, kMaxRootBits);
  e->longMatch = WindowSize <= 65536 ? kLongMatchSmall : kLongMatchLarge;
  e->rootEntries = (1u << e->rootBits) + kHead2Size + (1u << kHead3Bits);
  e->dryRun = kDryRun + kDryRunStep * (WindowBits(WindowSize) - 15);
  e->winSize = WindowSize + P + kWindowSlack;
  const uint32_t nodeCount = kParseWindow + kMaxMatch + 8;
  auto get = [&](uint32_t size) { return Memory.Alloc(size); };
  e->win = static_cast<uint8_t*>(get(e->winSize));
  e->roots = static_cast<uint32_t*>(get(e->rootEntries * sizeof(uint32_t)));
  if (e->roots) {
    e->head2 = e->roots + (1u << e->rootBits);
    e->head3 = e->head2 + kHead2Size;
  }
  e->son = static_cast<uint32_t*>(get(2 * WindowSize * sizeof(uint32_t)));
  e->sym = static_cast<uint8_t*>(get(kMaxSyms));
  e->isMatch = static_cast<uint8_t*>(get(kMaxSyms));
  e->offs = static_cast<uint32_t*>(get(kMaxMatches * sizeof(uint32_t)));
  e->elem = static_cast<uint16_t*>(get(kMaxSyms * sizeof(uint16_t)));
  e->out = static_cast<uint8_t*>(get(kOutBufSize));
  e->nodes = static_cast<ParseNode*>(get(nodeCount * sizeof(ParseNode)));
  e->pathLen = static_cast<uint32_t*>(get(nodeCount * sizeof(uint32_t)));
  e->pathOff = static_cast<uint32_t*>(get(nodeCount * sizeof(uint32_t)));
  e->dryTable = static_cast<Encoder::DryEntry*>(get(sizeof(Encoder::DryEntry) << kDryHashBits));
  if (WindowSize < kSideSize) {
    e->side = static_cast<uint8_t*>(get(kSideSize));
    if (!e->side) {
      CabDelete(Memory, c);
      return CabCodecNoMemory;
    }
  }
  e->stretchCount = static_cast<uint16_t(*)[kMaxMainElements]>(
      get(Encoder::kMaxStretches * kMaxMainElements * sizeof(uint16_t)));
  e->stretchList =
      static_cast<uint16_t(*)[kStretch]>(get(Encoder::kMaxStretches * kStretch * sizeof(uint16_t)));
  if (!e->win || !e->roots || !e->son || !e->sym || !e->isMatch || !e->offs || !e->elem ||
      !e->out || !e->nodes || !e->pathLen || !e->pathOff || !e->dryTable || !e->stretchCount ||
      !e->stretchList) {
    CabDelete(Memory, c);
    return CabCodecNoMemory;
  }
  std::memset(e->win, 0, e->winSize);
  std::memset(e->son, 0, 2 * WindowSize * sizeof(uint32_t));
  std::memset(e->stretchCount, 0, Encoder::kMaxStretches * kMaxMainElements * sizeof(uint16_t));
  e->Reset();
  c->Signature_ = SignatureValue;
  *Handle = c;
  return CabCodecOk;
}

TLzxCompressor::~TLzxCompressor() {
  if (E_) {
    void* blocks[] = {E_->win,     E_->roots,    E_->son,          E_->sym,         E_->isMatch,
                      E_->offs,    E_->elem,     E_->out,          E_->nodes,       E_->pathLen,
                      E_->pathOff, E_->dryTable, E_->stretchCount, E_->stretchList, E_->side};
    for (void* b : blocks)
      if (b) Memory_.Free(b);
    E_->~Encoder();
    Memory_.Free(E_);
    E_ = nullptr;
  }
  Signature_ = 0;
}

int32_t TLzxCompressor::Compress(const uint8_t* Input, int32_t InputSize, uint8_t* Output,
                                 int32_t OutputSize, int32_t& ResultSize) {
  return CompressChunk(Input, InputSize, Output, OutputSize, TranslationSize, ResultSize);
}

int32_t TLzxCompressor::CompressChunk(const uint8_t* Input, int32_t InputSize, uint8_t* Output,
                                      int32_t OutputSize, int32_t Translation,
                                      int32_t& ResultSize) {
  ResultSize = 0;
  if (Signature_ != SignatureValue) return CabCodecBadCall;
  Encoder* e = E_;
  int64_t need = static_cast<int64_t>(e->maxInput) + OutputReserve;
  if (InputSize < 0 || static_cast<uint32_t>(InputSize) > e->maxInput || !Output ||
      OutputSize < need || (InputSize > 0 && !Input))
    return CabCodecBadCall;
  if (e->error != CabCodecOk) return e->error;
  // After a short chunk or a flush the frames no longer line up with new
  // chunks: such a stream must be reset first.
  if (e->ended && InputSize > 0) return CabCodecBadCall;
  return e->Compress(Input, static_cast<uint32_t>(InputSize), Translation, ResultSize);
}

int32_t TLzxCompressor::FlushOutput() {
  if (Signature_ != SignatureValue) return CabCodecBadCall;
  if (E_->error != CabCodecOk) return E_->error;
  return E_->Flush();
}

int32_t TLzxCompressor::Reset() {
  if (Signature_ != SignatureValue) return CabCodecBadCall;
  E_->Reset();
  return CabCodecOk;
}
