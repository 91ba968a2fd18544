/*
 * Checks the MSZIP compressor and decompressor against each other, against zlib and against
 * hand-made bit streams. Codec pairs one of each and keeps a single output buffer, so blocks have
 * to be decoded in the order they were compressed: the bytes one block leaves there are the
 * history of the next. ZInflate and ZDeflate take that history as an explicit dictionary instead,
 * which shows whether a frame depends on an earlier block. BitWriter builds streams bit by bit for
 * cases an encoder would not readily produce, such as wrapped matches and invalid headers.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "cabinet/CabTestUtil.h"
#include "cabinet/MsZipCompressor.h"
#include "cabinet/MsZipDecompressor.h"

using cabtest::Bytes;

namespace {

const TCabAlloc Heap = {[](uint32_t n) { return std::malloc(n); }, [](void* p) { std::free(p); }};

struct Codec {
  TMsZipCompressor* C = nullptr;
  TMsZipDecompressor* D = nullptr;
  Bytes Window = Bytes(32768); // the reader's output buffer, kept across blocks
  Codec() {
    // A block size of 0 selects the default of 32768, so both sides report 32768 + 12 = 32780.
    int32_t in = 0, out = 0, bs = 0, cs = 0;
    EXPECT_EQ(TMsZipCompressor::Create(in, Heap, out, &C), 0);
    EXPECT_EQ(out, 32780);
    EXPECT_EQ(TMsZipDecompressor::Create(bs, Heap, cs, &D), 0);
    EXPECT_EQ(cs, 32780);
  }
  ~Codec() {
    CabDelete(Heap, C);
    CabDelete(Heap, D);
  }
  Bytes Compress(const uint8_t* P, size_t N) {
    Bytes out(32780);
    int32_t size = -1;
    EXPECT_EQ(C->Compress(P, int32_t(N), out.data(), int32_t(out.size()), size), 0);
    out.resize(size_t(size));
    return out;
  }
  // Each block is written from the start of Window over the one before it, so the result is copied
  // out before the next call. size goes in as the budget and comes back as the bytes produced.
  Bytes Decompress(const Bytes& Frame) {
    int32_t size = 32768;
    EXPECT_EQ(D->Decompress(Frame.data(), int32_t(Frame.size()), Window.data(), size), 0);
    return Bytes(Window.begin(), Window.begin() + size);
  }
};

// zlib's raw inflate of one frame, with the previous block as its dictionary.
Bytes ZInflate(const Bytes& Frame, const Bytes* Dictionary) {
  EXPECT_GE(Frame.size(), 2u);
  EXPECT_EQ(Frame[0], 'C');
  EXPECT_EQ(Frame[1], 'K');
  z_stream z{};
  // Negative window bits select raw deflate with a 32 KB window: a frame has no zlib header or
  // checksum behind "CK".
  EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
  if (Dictionary) inflateSetDictionary(&z, Dictionary->data(), uInt(Dictionary->size()));
  // More room than a block needs, so a frame that expands somewhat too far shows up as a mismatch
  // with the expected bytes.
  Bytes out(40000);
  z.next_in = const_cast<Bytef*>(Frame.data() + 2);
  z.avail_in = uInt(Frame.size() - 2);
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  int r = inflate(&z, Z_FINISH);
  EXPECT_EQ(r, Z_STREAM_END);
  EXPECT_EQ(z.avail_in, 0u) << "frame has bytes behind its deflate stream";
  out.resize(z.total_out);
  inflateEnd(&z);
  return out;
}

// zlib's level-9 raw deflate of one block, as another encoder of the format.
Bytes ZDeflate(const uint8_t* P, size_t N, const Bytes* Dictionary) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
  if (Dictionary) deflateSetDictionary(&z, Dictionary->data(), uInt(Dictionary->size()));
  // deflateBound gives zlib enough room to finish in a single call; the 2 bytes are for the
  // signature.
  Bytes out(2 + deflateBound(&z, uLong(N)));
  out[0] = 'C';
  out[1] = 'K';
  z.next_in = const_cast<Bytef*>(P);
  z.avail_in = uInt(N);
  z.next_out = out.data() + 2;
  z.avail_out = uInt(out.size() - 2);
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(2 + z.total_out);
  deflateEnd(&z);
  return out;
}

// LSB-first bit writer for hand-made deflate streams.
struct BitWriter {
  Bytes Out = Bytes(2, 'C');
  BitWriter() { Out[1] = 'K'; }
  uint32_t Acc = 0;
  int N = 0;
  // The first bit written lands in bit 0 of the byte. Put(1, 1) then Put(1, 2) writes the bits 1,
  // 1, 0, so the byte starts as 3.
  void Put(uint32_t V, int Bits) {
    for (int i = 0; i < Bits; ++i) {
      Acc |= ((V >> i) & 1) << N;
      if (++N == 8) Out.push_back(uint8_t(Acc)), Acc = 0, N = 0;
    }
  }
  // Huffman codes go most significant bit first.
  void Code(uint32_t C, int Bits) {
    for (int i = Bits - 1; i >= 0; --i) Put((C >> i) & 1, 1);
  }
  // Fixed-code literal or length symbol.
  void Fixed(int Sym) {
    // The ranges follow deflate's fixed code: 'a' (97) becomes 0x91 in 8 bits, 264 becomes 8 in 7
    // bits, and the end symbol 256 is seven zero bits.
    if (Sym < 144)
      Code(0x30 + Sym, 8);
    else if (Sym < 256)
      Code(0x190 + Sym - 144, 9);
    else if (Sym < 280)
      Code(Sym - 256, 7);
    else
      Code(0xC0 + Sym - 280, 8);
  }
  // Pads the last partial byte with zero bits. N is not cleared, so calling this twice would
  // append that byte again.
  Bytes Done() {
    if (N) Out.push_back(uint8_t(Acc));
    return Out;
  }
};

} // namespace

TEST(MsZip, FramesDecodeWithZlibAndOurInflateAcrossHistory) {
  struct Case {
    const char* Name;
    Bytes Data;
  } cases[] = {
      {"text", cabtest::TextBytes(200000, 1)},     {"mixed", cabtest::MixedBytes(300000, 2)},
      {"random", cabtest::RandomBytes(100000, 3)}, {"zeros", Bytes(100000, 0)},
      {"short", cabtest::TextBytes(1000, 4)},      {"one byte", Bytes(1, 'x')},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Codec k;
    Bytes prev;
    for (size_t at = 0; at < c.Data.size(); at += 32768) {
      size_t n = std::min<size_t>(32768, c.Data.size() - at);
      Bytes frame = k.Compress(c.Data.data() + at, n);
      // The reader refuses input longer than its block size + 12, so even random data may not grow
      // by more than that.
      EXPECT_LE(frame.size(), n + 12);
      Bytes expect(c.Data.begin() + long(at), c.Data.begin() + long(at + n));
      EXPECT_EQ(ZInflate(frame, prev.empty() ? nullptr : &prev), expect);
      EXPECT_EQ(k.Decompress(frame), expect);
      // History is offered only after a full block, the same rule the compressor follows.
      prev = n == 32768 ? expect : Bytes();
    }
  }
}

TEST(MsZip, HistoryOnlyAfterAFullBlock) {
  // The second block repeats the first one 300 bytes later, within the
  // farthest distance a match may reach (32506).
  Codec k;
  Bytes block = cabtest::RandomBytes(32768, 7);
  // Byte i of this block equals byte i + 300 of the previous one, a distance of 32768 - 300 =
  // 32468, just inside the limit.
  Bytes next(block.begin() + 300, block.end());
  Bytes tail = cabtest::RandomBytes(300, 8);
  next.insert(next.end(), tail.begin(), tail.end());
  Bytes first = k.Compress(block.data(), block.size());
  Bytes second = k.Compress(next.data(), next.size());
  EXPECT_GT(first.size(), 32768u);
  // The 32468 repeated bytes fit in about 126 matches of up to 258 bytes; the 300 random tail
  // bytes make up much of the rest.
  EXPECT_LT(second.size(), 1000u) << "a repeated full block is matched against its history";
  EXPECT_EQ(ZInflate(second, &block), next);
  EXPECT_EQ(k.Decompress(first), block);
  // Works only after first has been decoded, since its matches read block out of Window.
  EXPECT_EQ(k.Decompress(second), next);

  // After a short block, and after Reset, a frame stands alone.
  Bytes small(block.begin(), block.begin() + 1000);
  k.Compress(small.data(), small.size());
  // The same 1000 random bytes again: a match against the previous copy would make this frame
  // tiny, so a size above 1000 shows that no history was used.
  Bytes alone = k.Compress(small.data(), small.size());
  EXPECT_GT(alone.size(), 1000u);
  EXPECT_EQ(ZInflate(alone, nullptr), small);
  k.Compress(block.data(), block.size());
  EXPECT_EQ(k.C->Reset(), 0);
  Bytes fresh = k.Compress(block.data(), block.size());
  // With no dictionary, zlib reports an error if the frame reaches back before its own start.
  EXPECT_EQ(ZInflate(fresh, nullptr), block);
}

TEST(MsZip, IncompressibleBlockIsTwoStoredBlocks) {
  // Random bytes in which no three bytes repeat: every symbol is a literal.
  Bytes block;
  // One flag for each possible 24-bit triple. Deflate matches are at least three bytes long, so a
  // block without a repeated triple offers none.
  std::vector<bool> seen(1 << 24);
  std::mt19937 rng(9);
  while (block.size() < 32768) {
    uint8_t c = uint8_t(rng());
    size_t n = block.size();
    if (n >= 2) {
      uint32_t key = (uint32_t(block[n - 2]) << 16) | (block[n - 1] << 8) | c;
      // The byte is dropped and another drawn; block is unchanged, so the next try has the same
      // two predecessors.
      if (seen[key]) continue;
      seen[key] = true;
    }
    block.push_back(c);
  }
  Codec k;
  Bytes frame = k.Compress(block.data(), block.size());
  // "CK", a stored block of the 32767 bytes the symbol buffer holds (header
  // byte, LEN, NLEN), then the last byte in a final block of its own.
  ASSERT_LE(frame.size(), 32780u);
  // Also guards the read at index 2 + 5 + 32767 = 32774 below.
  ASSERT_GT(frame.size(), 2u + 5 + 32767);
  // The low three bits are the final flag and the block type: 0 means not final, stored.
  EXPECT_EQ(frame[2] & 7, 0);
  EXPECT_EQ(frame[3] | (frame[4] << 8), 32767);
  EXPECT_EQ(frame[5] | (frame[6] << 8), 0xFFFF ^ 32767);
  // Stored data end on a byte boundary, so the next header starts at bit 0 of this byte.
  EXPECT_EQ(frame[2 + 5 + 32767] & 1, 1) << "final block";
  EXPECT_EQ(k.Decompress(frame), block);
  EXPECT_EQ(ZInflate(frame, nullptr), block);
}

TEST(MsZip, CompressorRefusesBadCalls) {
  Codec k;
  Bytes in(100, 'a'), out(32779, 0xEE);
  int32_t size = 5;
  EXPECT_EQ(k.C->Compress(in.data(), 100, out.data(), 32779, size), 2) << "output below 32780";
  EXPECT_EQ(out[0], 0xEE);
  // in holds just 100 bytes, so the refusal has to come before the input is read.
  EXPECT_EQ(k.C->Compress(in.data(), 32769, out.data(), 32779, size), 2);
  Bytes big(32780);
  EXPECT_EQ(k.C->Compress(in.data(), 100, big.data(), 32780, size), 0);
}

TEST(MsZip, DecodesZlibFramesWithHistory) {
  Codec k;
  Bytes data = cabtest::MixedBytes(200000, 11);
  Bytes prev;
  for (size_t at = 0; at < data.size(); at += 32768) {
    size_t n = std::min<size_t>(32768, data.size() - at);
    Bytes frame = ZDeflate(data.data() + at, n, prev.empty() ? nullptr : &prev);
    Bytes expect(data.begin() + long(at), data.begin() + long(at + n));
    // Window still holds the previous block, the same bytes zlib was given as its dictionary.
    EXPECT_EQ(k.Decompress(frame), expect);
    prev = expect;
  }
}

TEST(MsZip, MatchWrapsToTheEndOfTheBuffer) {
  // The previous full block left bytes 0..32767 in the buffer; a 10-byte
  // match at distance 10 written at position 3 reads 32761..32767, then 0..2.
  Codec k;
  // Fills the buffer directly instead of decoding a first block, so the expected wrapped bytes can
  // be computed below.
  for (int i = 0; i < 32768; ++i) k.Window[size_t(i)] = uint8_t(i * 13);
  BitWriter w;
  w.Put(1, 1); // last
  w.Put(1, 2); // fixed codes
  w.Fixed('a');
  w.Fixed('b');
  w.Fixed('c');
  w.Fixed(264); // length 10
  w.Code(6, 5); // distance code 6: 9..12, one extra bit
  w.Put(1, 1);  // distance 10
  w.Fixed(256);
  // The source starts at 3 - 10 = -7, which wraps to 32761. Seven bytes reach the end of the
  // buffer, and the last three are the 'a', 'b', 'c' this block has just written.
  Bytes out = k.Decompress(w.Done());
  Bytes expect = {'a', 'b', 'c'};
  for (int i = 0; i < 7; ++i) expect.push_back(uint8_t((32761 + i) * 13));
  expect.push_back('a');
  expect.push_back('b');
  expect.push_back('c');
  EXPECT_EQ(out, expect);
}

TEST(MsZip, StoredEmptyBlockAndShortBlock) {
  Codec k;
  BitWriter w;
  w.Put(0, 1);
  w.Put(0, 2);
  // The header took 3 bits; 5 more complete the byte, because LEN (0) and NLEN (0xFFFF) start on a
  // byte boundary.
  w.Put(0, 5); // to the byte boundary
  w.Put(0, 16);
  w.Put(0xFFFF, 16);
  w.Put(1, 1);
  w.Put(1, 2);
  w.Fixed('z');
  w.Fixed(256);
  EXPECT_EQ(k.Decompress(w.Done()), Bytes{'z'});
}

TEST(MsZip, DamagedFramesAreRefused) {
  Bytes good;
  {
    Codec k;
    Bytes text = cabtest::TextBytes(20000, 3);
    good = k.Compress(text.data(), text.size());
  }
  // Builds a final stored block whose length fields and actual byte count are chosen separately,
  // so they can contradict each other.
  auto stored = [](uint16_t Len, uint16_t NLen, size_t Have) {
    Bytes b(7 + Have, 'x');
    const uint8_t head[7] = {
        'C', 'K', 1, uint8_t(Len), uint8_t(Len >> 8), uint8_t(NLen), uint8_t(NLen >> 8)};
    std::copy(head, head + 7, b.begin());
    return b;
  };
  BitWriter over; // dynamic header whose code-length code is over-subscribed
  over.Put(1, 1);
  over.Put(2, 2);
  over.Put(0, 5);
  over.Put(0, 5);
  over.Put(0, 4);
  // Four codes of length 1 are declared where only two can exist: 4 * 1/2 = 2, above the limit of
  // 1.
  for (int i = 0; i < 4; ++i) over.Put(1, 3);
  BitWriter far; // match before the start, no history to wrap into
  far.Put(1, 1);
  far.Put(1, 2);
  // Length 3 at distance 1, before anything has been written. It is kept out of the table below
  // because a decoder for 32768-byte blocks could wrap to the end of its buffer.
  far.Fixed(257);
  far.Code(0, 5);
  far.Fixed(256);
  struct Case {
    const char* Name;
    Bytes Frame;
    int32_t Budget;
  } cases[] = {
      {"no signature", Bytes{'C', 'J', 3, 0}, 32768},
      {"empty", Bytes{}, 32768},
      {"stored length check", stored(5, 5, 5), 32768},
      {"stored runs past input", stored(50, 0xFFFF ^ 50, 10), 32768},
      {"block type 3", Bytes{'C', 'K', 7, 0, 0}, 32768},
      {"over-subscribed code", over.Done(), 32768},
      {"truncated", Bytes(good.begin(), good.begin() + long(good.size() / 2)), 32768},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new codec for each case, so a failed decode cannot affect the next one.
    Codec k;
    int32_t size = c.Budget;
    EXPECT_EQ(k.D->Decompress(c.Frame.data(), int32_t(c.Frame.size()), k.Window.data(), size), 4);
  }
  // A decoder sized for smaller blocks has no history to wrap into.
  int32_t bs = 1000, cs = 0;
  TMsZipDecompressor* d = nullptr;
  ASSERT_EQ(TMsZipDecompressor::Create(bs, Heap, cs, &d), 0);
  Bytes frame = far.Done(), out(1000);
  int32_t size = 1000;
  EXPECT_EQ(d->Decompress(frame.data(), int32_t(frame.size()), out.data(), size), 4);
  // 1013 is one above the limit of 1012 and far more than frame holds, so the size check has to
  // come before the input is read.
  EXPECT_EQ(d->Decompress(frame.data(), 1013, out.data(), size), 3) << "input above 1000 + 12";
  CabDelete(Heap, d);
}

TEST(MsZip, BudgetEndsTheBlockEarly) {
  Codec k;
  Bytes text = cabtest::TextBytes(30000, 5);
  Bytes frame = k.Compress(text.data(), text.size());
  int32_t size = 1234;
  // The frame holds 30000 bytes, but reaching the budget counts as success: the first 1234 are
  // delivered and the rest is left undecoded.
  ASSERT_EQ(k.D->Decompress(frame.data(), int32_t(frame.size()), k.Window.data(), size), 0);
  EXPECT_EQ(size, 1234);
  EXPECT_TRUE(std::equal(text.begin(), text.begin() + 1234, k.Window.begin()));
}
