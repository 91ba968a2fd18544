// LZX decompressor: expands the frames of one folder's stream, one call per
// frame. Everything read from the frame is checked: lengths, offsets and
// trees against their buffers, so that a damaged frame gives LDI_DAMAGED.
#include "cabinet/Lzx.h"
#include "cabinet/LzxTables.h"

#include <cstring>
#include <new>

namespace {

using namespace lzx;

constexpr uint32_t kMainBits = 12;
constexpr uint32_t kLengthBits = 10;
constexpr uint32_t kAlignedBits = 7;
constexpr uint32_t kPretreeBits = 8;

// Decoding table of one canonical Huffman code: a first-level table indexed
// by the next tableBits bits, longer codes continued in binary links.
template <uint32_t NSyms, uint32_t TableBits> struct DecodeTable {
  uint16_t table[1u << TableBits];
  uint16_t links[2 * NSyms];
  uint8_t lens[NSyms + 1]; // one spare: the pretree reads runs past its last element
  bool empty = true;

  // Builds the table from lens[0..n). False when the lengths do not form a
  // complete code; all lengths 0 give an empty table (any use is damage).
  bool Build(uint32_t n) {
    CanonicalCodes cc(lens, n);
    uint32_t kraft = 0;
    for (uint32_t l = 1; l <= 16; l++) kraft += cc.Count[l] << (16 - l);
    Clear();
    empty = kraft == 0;
    if (empty) return true;
    if (kraft != 65536) return false;
    uint32_t nodes = 0;
    for (uint32_t s = 0; s < n; s++) {
      uint32_t l = lens[s];
      if (l == 0) continue;
      uint32_t c = cc.Next[l]++;
      if (l <= TableBits) {
        uint32_t first = c << (TableBits - l);
        uint32_t fill = 1u << (TableBits - l);
        for (uint32_t i = 0; i < fill; i++) table[first + i] = static_cast<uint16_t>(s);
        continue;
      }
      uint16_t* slot = &table[c >> (l - TableBits)];
      for (int bit = static_cast<int>(l - TableBits) - 1; bit >= 0; bit--) {
        if (*slot == 0xFFFF) {
          // A fresh link node; the first-level entry or link is still unset.
          if (nodes >= NSyms) return false;
          links[2 * nodes] = links[2 * nodes + 1] = 0xFFFF;
          *slot = static_cast<uint16_t>(NSyms + nodes);
          nodes++;
        }
        slot = &links[2 * (*slot - NSyms) + ((c >> bit) & 1)];
      }
      *slot = static_cast<uint16_t>(s);
    }
    return true;
  }

  void Clear() {
    for (uint32_t i = 0; i < (1u << TableBits); i++) table[i] = 0xFFFF;
  }
};

struct BitReader {
  const uint8_t* in = nullptr;
  uint32_t size = 0;
  uint32_t pos = 0;   // next byte to load (may run past size: zeros are loaded)
  uint32_t start = 0; // where the bit stream began; 16-bit alignment counts from here
  uint64_t buf = 0;
  uint32_t bits = 0;

  void Start(const uint8_t* input, uint32_t inputSize, uint32_t at) {
    in = input;
    size = inputSize;
    pos = at;
    start = at;
    buf = 0;
    bits = 0;
  }
  // Keeps at least 48 bits loaded.
  inline void Fill() {
    while (bits <= 48) {
      uint32_t w;
      if (pos + 1 < size) {
        w = in[pos] | (in[pos + 1] << 8);
      } else {
        w = pos < size ? in[pos] : 0;
      }
      pos += 2;
      buf |= static_cast<uint64_t>(w) << (48 - bits);
      bits += 16;
    }
  }
  inline uint32_t Peek(uint32_t n) const { return static_cast<uint32_t>(buf >> (64 - n)); }
  inline void Skip(uint32_t n) {
    buf <<= n;
    bits -= n;
  }
  inline uint32_t Read(uint32_t n) {
    if (n == 0) return 0;
    if (bits < n) Fill();
    uint32_t v = Peek(n);
    Skip(n);
    return v;
  }
  // Bits consumed from the start of the input.
  uint64_t Consumed() const { return static_cast<uint64_t>(pos) * 8 - bits; }
};

} // namespace

struct TLzxDecompressor::Decoder {
  uint32_t blockSize;
  uint32_t windowSize;
  uint32_t windowMask;
  uint32_t slots;
  uint32_t mainElements;

  uint8_t* window; // windowSize bytes, plus slack for the copy routine
  uint32_t windowPos;
  uint64_t totalOut; // bytes decoded since the stream start

  uint32_t R0, R1, R2;

  DecodeTable<kMaxMainElements, kMainBits> main;
  DecodeTable<kLengthElements, kLengthBits> length;
  DecodeTable<kAlignedElements, kAlignedBits> aligned;
  DecodeTable<kPretreeElements, kPretreeBits> pretree;

  uint32_t blockType;      // 0 before the first block
  uint32_t blockRemaining; // uncompressed bytes left in the block
  uint32_t blockLength;
  bool headerDue; // a block header comes next

  int32_t translationSize;
  bool streamHeaderDue;
  uint32_t e8Position;
  uint32_t frames;

  BitReader in;

  void Reset() {
    std::memset(main.lens, 0, sizeof(main.lens));
    std::memset(length.lens, 0, sizeof(length.lens));
    main.Clear();
    length.Clear();
    aligned.Clear();
    pretree.Clear();
    main.empty = length.empty = aligned.empty = true;
    R0 = R1 = R2 = 1;
    blockType = 0;
    blockRemaining = 0;
    blockLength = 0;
    headerDue = true;
    translationSize = 0;
    streamHeaderDue = true;
    windowPos = 0;
    totalOut = 0;
    e8Position = 0;
    frames = 0;
  }

  template <uint32_t N, uint32_t B> inline bool DecodeSymbol(DecodeTable<N, B>& t, uint32_t& sym) {
    if (in.bits < 16) in.Fill();
    uint32_t v = t.table[in.Peek(B)];
    if (v >= N) {
      // A link, or an unset entry (empty tree).
      uint32_t bit = B;
      do {
        if (v == 0xFFFF || bit >= 16) return false;
        v = t.links[2 * (v - N) + ((in.buf >> (63 - bit)) & 1)];
        bit++;
      } while (v >= N);
    }
    in.Skip(t.lens[v]);
    sym = v;
    return true;
  }

  // Reads lens[first..last) of a tree as deltas through a fresh pretree.
  bool ReadLengths(uint8_t* lens, uint32_t first, uint32_t last) {
    for (uint32_t i = 0; i < kPretreeElements; i++)
      pretree.lens[i] = static_cast<uint8_t>(in.Read(4));
    if (!pretree.Build(kPretreeElements) || pretree.empty) return false;
    uint32_t x = first;
    while (x < last) {
      uint32_t z;
      if (!DecodeSymbol(pretree, z)) return false;
      if (z == 17) {
        uint32_t run = 4 + in.Read(4);
        while (run-- && x < last) lens[x++] = 0;
      } else if (z == 18) {
        uint32_t run = 20 + in.Read(5);
        while (run-- && x < last) lens[x++] = 0;
      } else if (z == 19) {
        uint32_t run = 4 + in.Read(1);
        if (!DecodeSymbol(pretree, z) || z > 16) return false;
        uint32_t v = (lens[x] + 17 - z) % 17;
        while (run-- && x < last) lens[x++] = static_cast<uint8_t>(v);
      } else {
        lens[x] = static_cast<uint8_t>((lens[x] + 17 - z) % 17);
        x++;
      }
    }
    return true;
  }

  bool ReadBlockHeader(const uint8_t* input, uint32_t inputSize) {
    if (blockType == kUncompressed) {
      // The raw bytes ended; an odd count is followed by one filler byte, and
      // the bit stream starts afresh behind it.
      uint32_t at = uncompressedPos + (blockLength & 1);
      if (at > inputSize) return false;
      in.Start(input, inputSize, at);
    }
    blockType = in.Read(3);
    uint32_t hi = in.Read(8);
    uint32_t mid = in.Read(8);
    uint32_t lo = in.Read(8);
    blockLength = blockRemaining = (hi << 16) | (mid << 8) | lo;
    switch (blockType) {
    case kAligned:
      for (uint32_t i = 0; i < kAlignedElements; i++)
        aligned.lens[i] = static_cast<uint8_t>(in.Read(3));
      if (!aligned.Build(kAlignedElements)) return false;
      [[fallthrough]];
    case kVerbatim:
      if (!ReadLengths(main.lens, 0, kNumChars)) return false;
      if (!ReadLengths(main.lens, kNumChars, mainElements)) return false;
      if (!main.Build(mainElements)) return false;
      if (!ReadLengths(length.lens, 0, kLengthElements)) return false;
      if (!length.Build(kLengthElements)) return false;
      break;
    case kUncompressed: {
      // Move to the next 16-bit boundary of the bit stream: 1 to 16 bits of
      // padding. The stream may have begun at an odd byte, behind the filler
      // of an earlier uncompressed block.
      uint64_t consumed = in.Consumed() - static_cast<uint64_t>(in.start) * 8;
      consumed += 16 - (consumed & 15);
      uint64_t at = in.start + consumed / 8;
      if (at + 12 > inputSize) return false;
      const uint8_t* r = input + at;
      R0 = r[0] | (r[1] << 8) | (r[2] << 16) | (static_cast<uint32_t>(r[3]) << 24);
      R1 = r[4] | (r[5] << 8) | (r[6] << 16) | (static_cast<uint32_t>(r[7]) << 24);
      R2 = r[8] | (r[9] << 8) | (r[10] << 16) | (static_cast<uint32_t>(r[11]) << 24);
      uncompressedPos = static_cast<uint32_t>(at + 12);
      break;
    }
    default: return false;
    }
    headerDue = false;
    return true;
  }

  // Copies a match inside the window; the caller has checked that it stays
  // inside the frame and that the offset reaches only decoded data.
  inline void CopyMatch(uint32_t offset, uint32_t len) {
    uint8_t* dst = window + windowPos;
    uint32_t src = (windowPos - offset) & windowMask;
    if (src + len <= windowSize && offset >= 8) {
      const uint8_t* s = window + src;
      uint32_t i = 0;
      for (; i + 8 <= len; i += 8) std::memcpy(dst + i, s + i, 8);
      for (; i < len; i++) dst[i] = s[i];
    } else if (src + len <= windowSize) {
      const uint8_t* s = window + src;
      for (uint32_t i = 0; i < len; i++) dst[i] = s[i];
    } else {
      for (uint32_t i = 0; i < len; i++) dst[i] = window[(src + i) & windowMask];
    }
    windowPos += len;
  }

  // Decodes `run` bytes of a verbatim or aligned block into the window.
  bool DecodeRun(uint32_t run, bool isAligned) {
    uint32_t end = windowPos + run;
    while (windowPos < end) {
      if (in.bits < 48) in.Fill();
      uint32_t sym;
      if (!DecodeSymbol(main, sym)) return false;
      if (sym < kNumChars) {
        window[windowPos++] = static_cast<uint8_t>(sym);
        continue;
      }
      sym -= kNumChars;
      uint32_t len = sym & kPrimaryLengths;
      if (len == kPrimaryLengths) {
        uint32_t footer;
        if (!DecodeSymbol(length, footer)) return false;
        len += footer;
      }
      len += kMinMatch;
      uint32_t slot = sym >> 3;
      uint32_t offset;
      if (slot == 0) {
        offset = R0;
      } else if (slot == 1) {
        offset = R1;
        R1 = R0;
        R0 = offset;
      } else if (slot == 2) {
        offset = R2;
        R2 = R0;
        R0 = offset;
      } else {
        uint32_t extra = kSlots.extra[slot];
        offset = kSlots.base[slot] - 2;
        if (in.bits < 32) in.Fill();
        if (isAligned && extra >= 3) {
          offset += in.Read(extra - 3) << 3;
          uint32_t a;
          if (!DecodeSymbol(aligned, a)) return false;
          offset += a;
        } else {
          offset += in.Read(extra);
        }
        R2 = R1;
        R1 = R0;
        R0 = offset;
      }
      if (len > end - windowPos) return false; // would cross the frame or block end
      uint64_t reach = totalOut + (windowPos - frameStart);
      if (offset == 0 || offset >= windowSize || offset > reach) return false;
      CopyMatch(offset, len);
    }
    return true;
  }

  uint32_t frameStart = 0;
  uint32_t uncompressedPos = 0; // next raw byte of an uncompressed block

  int32_t Frame(const uint8_t* input, uint32_t inputSize, uint8_t* output, uint32_t n) {
    if (windowPos + n > windowSize) return CabCodecDamaged;
    frameStart = windowPos;
    bool raw = blockType == kUncompressed && !headerDue;
    uncompressedPos = 0;
    if (!raw) in.Start(input, inputSize, 0);
    if (streamHeaderDue) {
      if (in.Read(1)) {
        uint32_t hi = in.Read(16);
        uint32_t lo = in.Read(16);
        translationSize = static_cast<int32_t>((hi << 16) | lo);
      }
      streamHeaderDue = false;
    }
    uint32_t owed = n;
    while (owed > 0) {
      if (headerDue || blockRemaining == 0) {
        headerDue = true;
        if (!ReadBlockHeader(input, inputSize)) return CabCodecDamaged;
        if (blockRemaining == 0) {
          headerDue = true;
          continue;
        }
      }
      uint32_t run = blockRemaining < owed ? blockRemaining : owed;
      if (blockType == kUncompressed) {
        if (uncompressedPos > inputSize || run > inputSize - uncompressedPos)
          return CabCodecDamaged;
        std::memcpy(window + windowPos, input + uncompressedPos, run);
        windowPos += run;
        uncompressedPos += run;
      } else if (!DecodeRun(run, blockType == kAligned)) {
        return CabCodecDamaged;
      }
      blockRemaining -= run;
      owed -= run;
      if (blockRemaining == 0) headerDue = true;
    }
    // The bit reader may load a little past the frame, not more.
    if (blockType != kUncompressed && in.Consumed() > (static_cast<uint64_t>(inputSize) + 4) * 8)
      return CabCodecDamaged;

    std::memcpy(output, window + frameStart, n);
    if (translationSize != 0 && frames < kE8MaxFrames) UndoE8(output, n);
    if (translationSize != 0) e8Position += n;
    frames++;
    totalOut += n;
    if (windowPos == windowSize) windowPos = 0;
    return CabCodecOk;
  }

  void UndoE8(uint8_t* data, uint32_t n) {
    const int32_t size = translationSize;
    MapE8Operands(data, n, e8Position, [size](int64_t position, int32_t v, int32_t& result) {
      const int32_t c = static_cast<int32_t>(position);
      if (v >= 0 && v < size) {
        result = v - c;
      } else if (v < 0 && v >= -c) {
        result = v + size;
      } else {
        return false;
      }
      return true;
    });
  }
};

int32_t TLzxDecompressor::Create(int32_t& BlockSize, uint32_t WindowSize, const TCabAlloc& Memory,
                                 int32_t& CompressedSize, TLzxDecompressor** Handle) {
  if (BlockSize <= 0 || BlockSize > MaxBlock) BlockSize = MaxBlock;
  CompressedSize = BlockSize + InputReserve;
  if (Handle) *Handle = nullptr;
  if (WindowBits(WindowSize) == 0) return CabCodecBadConfig;
  if (!Handle) return CabCodecOk;
  TLzxDecompressor* d = CabNew<TLzxDecompressor>(Memory, Memory);
  if (!d) return CabCodecNoMemory;
  void* mem = Memory.Alloc(static_cast<uint32_t>(sizeof(Decoder)));
  if (!mem) {
    CabDelete(Memory, d);
    return CabCodecNoMemory;
  }
  std::memset(mem, 0, sizeof(Decoder));
  Decoder* s = new (mem) Decoder();
  d->D_ = s;
  // The copy routine never writes past the frame, but keep a little slack.
  s->window = static_cast<uint8_t*>(Memory.Alloc(WindowSize + 16));
  if (!s->window) {
    CabDelete(Memory, d);
    return CabCodecNoMemory;
  }
  // The window is not cleared (up to 2 MB, touched page by page): a match
  // reaches only bytes decoded since the reset and a frame is handed out
  // only once all of it is decoded, so no byte is read before it is written.
  s->blockSize = static_cast<uint32_t>(BlockSize);
  s->windowSize = WindowSize;
  s->windowMask = WindowSize - 1;
  s->slots = SlotCount(WindowSize);
  s->mainElements = kNumChars + 8 * s->slots;
  s->Reset();
  d->Signature_ = SignatureValue;
  *Handle = d;
  return CabCodecOk;
}

TLzxDecompressor::~TLzxDecompressor() {
  if (D_) {
    if (D_->window) Memory_.Free(D_->window);
    D_->~Decoder();
    Memory_.Free(D_);
    D_ = nullptr;
  }
  Signature_ = 0;
}

int32_t TLzxDecompressor::Decompress(const uint8_t* Input, int32_t InputSize, uint8_t* Output,
                                     int32_t& OutputSize) {
  if (Signature_ != SignatureValue) return CabCodecBadCall;
  Decoder* d = D_;
  int32_t n = OutputSize;
  OutputSize = 0;
  if (n < 0 || static_cast<uint32_t>(n) > d->blockSize) return CabCodecBadSize;
  if (n == 0) return CabCodecOk;
  if (!Input || !Output || InputSize < 0) return CabCodecDamaged;
  int32_t r = d->Frame(Input, static_cast<uint32_t>(InputSize), Output, static_cast<uint32_t>(n));
  if (r != CabCodecOk) {
    // A damaged frame leaves the stream unusable until the next reset.
    d->headerDue = true;
    d->blockType = 0;
    return r;
  }
  OutputSize = n;
  return CabCodecOk;
}

int32_t TLzxDecompressor::Reset() {
  if (Signature_ != SignatureValue) return CabCodecBadCall;
  D_->Reset();
  return CabCodecOk;
}
