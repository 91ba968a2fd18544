#include "cabinet/Lzx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "cabinet/LzxTables.h"
#include "cabinet/LzxTestSupport.h"

using namespace cabtest;

namespace {

constexpr uint16_t LzxType(int Bits) {
  return uint16_t(0x0003 | (Bits << 8));
}

// An x86-64 executable from the cross toolchain, or none.
Bytes ExecutableSample() {
  for (const char* p : {"/usr/x86_64-w64-mingw32/lib/zlib1.dll",
                        "/usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll"}) {
    if (std::filesystem::exists(p)) return ReadAll(p);
  }
  return {};
}

// Bytes that look like x86 code: many E8 calls with small relative targets.
Bytes CallHeavy(size_t N, uint32_t Seed) {
  Bytes b = TextBytes(N, Seed);
  for (size_t i = 0; i + 5 <= N; i += 13) {
    b[i] = 0xE8;
    int32_t rel = int32_t((i * 2654435761u) % 4000) - 2000;
    std::memcpy(&b[i + 1], &rel, 4);
  }
  return b;
}

// The corpus every window size must carry: kinds of data and the sizes
// around frame boundaries.
std::vector<CabFile> Corpus() {
  std::vector<CabFile> c;
  c.push_back({"zeros.bin", Bytes(100000, 0)});
  c.push_back({"random.bin", RandomBytes(70000, 1)});
  c.push_back({"text.txt", TextBytes(150000, 2)});
  c.push_back({"calls.bin", CallHeavy(90000, 3)});
  c.push_back({"mixed.bin", MixedBytes(120000, 4)});
  Bytes exe = ExecutableSample();
  if (!exe.empty()) c.push_back({"sample.dll", exe});
  for (size_t n : {size_t(1), size_t(32768), size_t(32769), size_t(65536), size_t(65537)})
    c.push_back({"size" + std::to_string(n) + ".bin", TextBytes(n, uint32_t(n))});
  return c;
}

} // namespace

// Our stream must pass every outside reader and come back identical, and our
// own decompressor must restore it, at every window size.
TEST(LzxCabinet, OutsideToolsAndOurDecoderRestoreTheCorpusAtEveryWindowSize) {
  std::vector<CabFile> files = Corpus();
  Bytes stream = Concat(files);
  TempDir dir("lzx");
  for (int bits = 15; bits <= 21; bits++) {
    SCOPED_TRACE(testing::Message() << "window bits " << bits);
    Frames frames = LzxPack(stream, bits);
    ASSERT_FALSE(frames.empty());
    Bytes back;
    ASSERT_TRUE(LzxUnpack(frames, bits, back));
    ASSERT_TRUE(back == stream);

#ifndef _WIN32
    std::string cab = dir / ("w" + std::to_string(bits) + ".cab");
    EXPECT_EQ(OutsideReadersRestore(cab, BuildCabinet(LzxType(bits), files, frames),
                                    dir / ("x" + std::to_string(bits)), files),
              "");
    auto t = RunCommand("cabextract -t " + Quote(cab));
    EXPECT_EQ(t.Code, 0) << t.Output;
    auto b = RunCommand("bsdtar -tf " + Quote(cab));
    EXPECT_EQ(b.Code, 0) << b.Output;
#endif
  }
}

// Data repeating with a period just under the window: the positions held back
// at every chunk end are inserted after the window slid, next to candidates
// that have just left the buffer. They must be passed over, not read.
TEST(LzxStream, RepeatsJustUnderTheWindowAcrossWindowSlides) {
  for (int bits : {15, 16}) {
    Bytes unit = RandomBytes((1u << bits) - 10, uint32_t(bits));
    Bytes data;
    while (data.size() < 300000) data.insert(data.end(), unit.begin(), unit.end());
    Frames f = LzxPack(data, bits);
    Bytes back;
    ASSERT_TRUE(LzxUnpack(f, bits, back)) << bits;
    EXPECT_TRUE(back == data) << bits;
    size_t packed = 0;
    for (const Frame& fr : f) packed += fr.Data.size();
    EXPECT_LT(packed, data.size() / 4) << "the repeats were not found at window bits " << bits;
  }
}

// A long incompressible stream is written as uncompressed blocks of any
// parity. After an odd one, its filler byte puts the next block's bit stream
// at an odd offset of its frame, and the next uncompressed header aligns to
// 16 bits counted from there. Uncompressed blocks that follow each other
// are written as one block running over many frames, also where the window
// is much shorter than the run: a few bytes of headers in all.
TEST(LzxStream, IncompressibleDataAreOneUncompressedBlockAcrossFrames) {
  Bytes data = RandomBytes(400001, 77);
  TempDir dir("lzxstored");
  for (int bits : {15, 21}) {
    SCOPED_TRACE(testing::Message() << "window bits " << bits);
    Frames f = LzxPack(data, bits);
    Bytes back;
    ASSERT_TRUE(LzxUnpack(f, bits, back));
    EXPECT_TRUE(back == data);
    size_t packed = 0;
    for (const Frame& x : f) packed += x.Data.size();
    EXPECT_LE(packed, data.size() + 24);
#ifndef _WIN32
    const std::vector<CabFile> files = {{"random.bin", data}};
    EXPECT_EQ(OutsideReadersRestore(dir / ("s" + std::to_string(bits) + ".cab"),
                                    BuildCabinet(LzxType(bits), files, f),
                                    dir / ("x" + std::to_string(bits)), files),
              "");
#endif
  }
}

// The writer ends folders by the frames it has received plus the
// compressor's estimate: while an uncompressed run holds its frames back,
// the estimate must count them.
TEST(LzxStream, EstimateCountsFramesHeldBackByAnUncompressedRun) {
  Frames frames;
  int32_t in = 0, out = 0;
  TLzxCompressor* c = nullptr;
  ASSERT_EQ(TLzxCompressor::Create(in, 1u << 21, TLzxCompressor::SecondPartitionSize, kMemory, out,
                                   CollectFrame, &frames, &c),
            CabCodecOk);
  Bytes data = RandomBytes(40 * 32768, 78);
  Bytes buf(static_cast<size_t>(out));
  for (size_t at = 0; at < data.size(); at += 32768) {
    int32_t estimate = 0;
    ASSERT_EQ(c->Compress(data.data() + at, 32768, buf.data(), out, estimate), CabCodecOk);
    size_t handed = 0;
    for (const Frame& x : frames) handed += x.Data.size();
    EXPECT_GE(handed + size_t(estimate), at + 32768 - 32768 / 8) << at;
  }
  CabDelete(kMemory, c);
}

// Random bytes, then short words from a small vocabulary: the pending
// symbols fill with matches behind a literal stretch, the forced block ends
// at the split between the two and frees almost no match room, and the next
// parse adds hundreds of matches at once.
TEST(LzxStream, ParseAfterAForcedBlockThatFreedFewMatchesFits) {
  std::mt19937 rng(5);
  Bytes data(8000);
  for (uint8_t& b : data) b = uint8_t(rng());
  std::vector<Bytes> words(32, Bytes(5));
  for (Bytes& w : words)
    for (uint8_t& b : w) b = uint8_t(rng());
  while (data.size() < 380000) {
    const Bytes& w = words[rng() % words.size()];
    data.insert(data.end(), w.begin(), w.end());
  }
  for (int bits : {16, 21}) {
    Frames f = LzxPack(data, bits);
    Bytes back;
    ASSERT_TRUE(LzxUnpack(f, bits, back)) << bits;
    EXPECT_TRUE(back == data) << bits;
  }
}

namespace {

// Compressed bytes of the frames that lie wholly inside [From, To).
size_t PackedWithin(const Frames& F, size_t From, size_t To) {
  size_t n = 0;
  for (size_t i = 0; i < F.size(); i++)
    if (i * 32768 >= From && (i + 1) * 32768 <= To) n += F[i].Data.size();
  return n;
}

} // namespace

// Random data, then a long stretch of varied data, then the random data
// again at the farthest distance a match may have. The copy must be coded
// as matches, although the first copy was passed through as data that do
// not compress.
TEST(LzxStream, CopyJustInsideTheWindowAfterALongVariedStreamIsFound) {
  const int bits = 21;
  const size_t W = size_t(1) << bits, block = 4 * 32768;
  const size_t distance = W - 5; // matches reach less than W - 4 bytes back
  Bytes head = RandomBytes(block, 21);
  Bytes data = head;
  Bytes varied = MixedBytes(distance - block, 22);
  data.insert(data.end(), varied.begin(), varied.end());
  data.insert(data.end(), head.begin(), head.end());
  Frames f = LzxPack(data, bits);
  Bytes back;
  ASSERT_TRUE(LzxUnpack(f, bits, back));
  ASSERT_TRUE(back == data);
  size_t copy = PackedWithin(f, distance, distance + block);
  EXPECT_LT(copy, 3 * 200u) << "the copy was not found";
#ifndef _WIN32
  TempDir dir("lzxfar");
  std::string cab = dir / "far.cab";
  WriteAll(cab, BuildCabinet(LzxType(bits), {{"far.bin", data}}, f));
  auto t = RunCommand("cabextract -t " + Quote(cab));
  EXPECT_EQ(t.Code, 0) << t.Output;
#endif
}

// Data that do not compress are passed through quickly; what follows them
// must compress as well as it does on its own.
TEST(LzxStream, DataAfterAnIncompressibleStretchCompressAsWellAsAlone) {
  struct Case {
    const char* what;
    Bytes tail;
  } cases[] = {{"zeros", Bytes(98304, 0)},
               {"text", TextBytes(98304, 31)},
               {"calls", CallHeavy(98304, 32)}};
  Bytes random = RandomBytes(6 * 32768, 30);
  for (const Case& c : cases) {
    Bytes data = random;
    data.insert(data.end(), c.tail.begin(), c.tail.end());
    Frames f = LzxPack(data, 17);
    Bytes back;
    ASSERT_TRUE(LzxUnpack(f, 17, back)) << c.what;
    ASSERT_TRUE(back == data) << c.what;
    Frames alone = LzxPack(c.tail, 17);
    size_t after = PackedWithin(f, random.size(), data.size());
    size_t own = PackedWithin(alone, 0, c.tail.size());
    EXPECT_LE(after, own + own / 20 + 64) << c.what;
    EXPECT_LE(PackedWithin(f, 0, random.size()), random.size() + random.size() / 100) << c.what;
  }
}

TEST(LzxStream, FramesCoverExactly32768BytesEachButTheLast) {
  struct Case {
    size_t size;
    std::vector<int32_t> frames;
  } cases[] = {{70000, {32768, 32768, 4464}}, {32768, {32768}}, {32769, {32768, 1}}, {5, {5}}};
  for (const Case& c : cases) {
    Frames f = LzxPack(Bytes(c.size, 0), 21);
    std::vector<int32_t> sizes;
    for (const Frame& x : f) sizes.push_back(x.Uncompressed);
    EXPECT_EQ(sizes, c.frames) << c.size;
  }
}

// After Reset the next chunk starts a new stream: the same data give the same
// frames again, and they decode on a decoder that was reset in between.
TEST(LzxStream, ResetStartsAFreshStreamOnBothSides) {
  Bytes data = MixedBytes(80000, 11);
  Frames frames;
  int32_t in = 0, out = 0;
  TLzxCompressor* c = nullptr;
  ASSERT_EQ(TLzxCompressor::Create(in, 1u << 16, TLzxCompressor::SecondPartitionSize, kMemory, out,
                                   CollectFrame, &frames, &c),
            CabCodecOk);
  ASSERT_EQ(FeedStream(c, data, TLzxCompressor::TranslationSize), CabCodecOk);
  Frames first = frames;
  frames.clear();
  ASSERT_EQ(c->Reset(), CabCodecOk);
  ASSERT_EQ(FeedStream(c, data, TLzxCompressor::TranslationSize), CabCodecOk);
  CabDelete(kMemory, c);
  ASSERT_EQ(frames.size(), first.size());
  for (size_t i = 0; i < frames.size(); i++) EXPECT_TRUE(frames[i].Data == first[i].Data) << i;

  int32_t block = 0, compressed = 0;
  TLzxDecompressor* d = nullptr;
  ASSERT_EQ(TLzxDecompressor::Create(block, 1u << 16, kMemory, compressed, &d), CabCodecOk);
  for (int round = 0; round < 2; round++) {
    Bytes back;
    ASSERT_TRUE(UnpackFrames(d, frames, back)) << round;
    EXPECT_TRUE(back == data) << round;
    d->Reset();
  }
  CabDelete(kMemory, d);
}

// Without a translation size the stream header says so and E8 bytes pass as
// they are; outside readers agree.
TEST(LzxStream, NoTranslationLeavesCallBytesAlone) {
  Bytes data(40000);
  for (size_t i = 0; i < data.size(); i++) data[i] = (i % 7 == 0) ? 0xE8 : uint8_t(i * 13);
  Frames f = LzxPack(data, 17, 0);
  ASSERT_FALSE(f.empty());
  EXPECT_EQ(f[0].Data[1] & 0x80, 0); // first bit of the first 16-bit word
  Bytes back;
  ASSERT_TRUE(LzxUnpack(f, 17, back));
  EXPECT_TRUE(back == data);
#ifndef _WIN32
  TempDir dir("lzx0");
  const std::vector<CabFile> files = {{"calls.bin", data}};
  EXPECT_EQ(
      OutsideReadersRestore(dir / "t0.cab", BuildCabinet(LzxType(17), files, f), dir / "x", files),
      "");
#endif
}

TEST(LzxStream, MisuseAndARefusingSinkAreReported) {
  int32_t in = 0, out = 0;
  TLzxCompressor* c = nullptr;
  for (uint32_t w : {1u << 14, 1u << 22, (1u << 16) + 1})
    EXPECT_EQ(TLzxCompressor::Create(in, w, 0, kMemory, out, CollectFrame, nullptr, &c),
              CabCodecBadConfig)
        << w;
  EXPECT_EQ(TLzxCompressor::Create(in, 1u << 21, 0, kMemory, out, CollectFrame, nullptr, nullptr),
            CabCodecOk);
  EXPECT_EQ(in, 32768);
  EXPECT_EQ(out, 32768 + 6144);

  // Data after the short last chunk of a stream would not line up with frames.
  Frames frames;
  ASSERT_EQ(TLzxCompressor::Create(in, 1u << 15, 0, kMemory, out, CollectFrame, &frames, &c),
            CabCodecOk);
  Bytes data = TextBytes(32768, 5);
  Bytes buf(static_cast<size_t>(out));
  int32_t estimate = 0;
  EXPECT_EQ(c->Compress(data.data(), 1000, buf.data(), out, estimate), CabCodecOk);
  EXPECT_GT(estimate, 0);
  EXPECT_EQ(c->Compress(data.data(), 32768, buf.data(), out, estimate), CabCodecBadCall);
  EXPECT_EQ(c->Compress(data.data(), 32768, buf.data(), out - 1, estimate), CabCodecBadCall);
  EXPECT_EQ(c->Reset(), CabCodecOk);
  EXPECT_EQ(c->Compress(data.data(), 32768, buf.data(), out, estimate), CabCodecOk);
  CabDelete(kMemory, c);

  // A sink that refuses stops the stream until it is reset.
  auto refuse = [](void*, const uint8_t*, int32_t, int32_t) -> int32_t { return 1; };
  ASSERT_EQ(TLzxCompressor::Create(in, 1u << 15, 0, kMemory, out, refuse, nullptr, &c), CabCodecOk);
  Bytes random = RandomBytes(32768 * 3, 6);
  int32_t r = CabCodecOk;
  for (int i = 0; i < 3 && r == CabCodecOk; i++)
    r = c->Compress(random.data() + 32768 * i, 32768, buf.data(), out, estimate);
  if (r == CabCodecOk) r = c->FlushOutput();
  EXPECT_EQ(r, CabCodecAborted);
  EXPECT_EQ(c->FlushOutput(), CabCodecAborted);
  EXPECT_EQ(c->Reset(), CabCodecOk);
  EXPECT_EQ(c->Compress(random.data(), 100, buf.data(), out, estimate), CabCodecOk);
  CabDelete(kMemory, c);
}

namespace {

// Writes LZX bits: most significant first, in little-endian 16-bit words.
struct BitWriter {
  Bytes out;
  uint32_t acc = 0, n = 0;
  void Put(uint32_t v, uint32_t bits) {
    for (uint32_t i = bits; i-- > 0;) {
      acc = (acc << 1) | ((v >> i) & 1);
      if (++n == 16) {
        out.push_back(uint8_t(acc));
        out.push_back(uint8_t(acc >> 8));
        acc = n = 0;
      }
    }
  }
  Bytes Done() {
    while (n) Put(0, 1);
    return out;
  }
};

// Sends tree lengths through a pretree in which symbols 0-11 have 4-bit and
// 12-19 have 5-bit codes (or, with a broken pretree, 4 bits for all).
void PutLengths(BitWriter& w, const std::vector<uint8_t>& lens, bool brokenPretree = false) {
  uint32_t code[20], len[20];
  for (uint32_t s = 0; s < 20; s++) len[s] = brokenPretree || s < 12 ? 4 : 5;
  for (uint32_t s = 0; s < 12; s++) code[s] = s;
  for (uint32_t s = 12; s < 20; s++) code[s] = 24 + (s - 12);
  for (uint32_t s = 0; s < 20; s++) w.Put(len[s], 4);
  for (uint8_t l : lens) {
    uint32_t sym = (17 - l) % 17; // delta against a previous length of 0
    w.Put(code[sym], len[sym]);
  }
}

// A frame holding one verbatim block (window 2^15, 30 slots) whose main tree
// has two codes of one bit: literal 'A' (0) and a 2-byte match at distance 1
// (1). Symbols: a string of '0'/'1' characters.
Bytes HandMadeFrame(const std::string& Symbols, uint32_t BlockType = 1,
                    bool BrokenPretree = false) {
  BitWriter w;
  w.Put(0, 1); // no translation
  w.Put(BlockType, 3);
  uint32_t length = 0;
  for (char s : Symbols) length += s == '0' ? 1 : 2;
  w.Put(length, 24);
  std::vector<uint8_t> main(256 + 8 * 30, 0), lengths(249, 0);
  main['A'] = 1;
  main[256 + 8 * 3 + 0] = 1; // slot 3 (distance 1), length header 0 (2 bytes)
  PutLengths(w, std::vector<uint8_t>(main.begin(), main.begin() + 256), BrokenPretree);
  PutLengths(w, std::vector<uint8_t>(main.begin() + 256, main.end()));
  PutLengths(w, lengths);
  for (char s : Symbols) w.Put(s == '0' ? 0 : 1, 1);
  return w.Done();
}

int32_t DecodeOne(const Bytes& Frame, int32_t Size, Bytes* Out = nullptr) {
  int32_t block = 0, compressed = 0;
  TLzxDecompressor* d = nullptr;
  EXPECT_EQ(TLzxDecompressor::Create(block, 1u << 15, kMemory, compressed, &d), CabCodecOk);
  Bytes buf(32768);
  int32_t n = Size;
  int32_t r = d->Decompress(Frame.data(), int32_t(Frame.size()), buf.data(), n);
  if (Out) Out->assign(buf.begin(), buf.begin() + n);
  CabDelete(kMemory, d);
  return r;
}

} // namespace

TEST(LzxDecoder, HandMadeFramesDecodeOrAreDamage) {
  Bytes out;
  ASSERT_EQ(DecodeOne(HandMadeFrame("0101"), 6, &out), CabCodecOk);
  EXPECT_EQ(std::string(out.begin(), out.end()), "AAAAAA");

  const Bytes good = HandMadeFrame("0101");
  struct Case {
    const char* what;
    Bytes frame;
    int32_t size;
  } cases[] = {
      {"match before the stream start", HandMadeFrame("10"), 3},
      {"block type 0", HandMadeFrame("0101", 0), 6},
      {"block type 5", HandMadeFrame("0101", 5), 6},
      {"oversubscribed pretree", HandMadeFrame("0101", 1, true), 6},
      {"frame cut inside the trees", Bytes(good.begin(), good.begin() + 40), 6},
      {"more output than the block holds", HandMadeFrame("0101"), 7},
      {"match past the frame end", HandMadeFrame("0101"), 5},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeOne(c.frame, c.size), CabCodecDamaged) << c.what;
  EXPECT_EQ(DecodeOne(HandMadeFrame("0101"), 32769), CabCodecBadSize);
}

// Damaged copies of real frames: every result is success or damage, and
// memory checkers see no stray access.
TEST(LzxDecoder, MutatedFramesNeverReadOrWriteOutOfBounds) {
  Bytes data = MixedBytes(100000, 21);
  Frames good = LzxPack(data, 16);
  std::mt19937 rng(5);
  Bytes buf(32768);
  int32_t block = 0, compressed = 0;
  TLzxDecompressor* d = nullptr;
  ASSERT_EQ(TLzxDecompressor::Create(block, 1u << 16, kMemory, compressed, &d), CabCodecOk);
  for (int round = 0; round < 200; round++) {
    d->Reset();
    for (const Frame& f : good) {
      Bytes m = f.Data;
      if (rng() % 2 && !m.empty()) m[rng() % m.size()] ^= uint8_t(1 << (rng() % 8));
      if (rng() % 8 == 0) m.resize(rng() % (m.size() + 1));
      Bytes exact(m); // an allocation of the exact size
      int32_t n = f.Uncompressed;
      int32_t r = d->Decompress(exact.data(), int32_t(exact.size()), buf.data(), n);
      ASSERT_TRUE(r == CabCodecOk || r == CabCodecDamaged) << r;
      if (r != CabCodecOk) break;
    }
  }
  CabDelete(kMemory, d);
}

// Tiny streams: one byte (a main tree with one used element, which still
// gets two codes) and data without matches of 9 bytes or more (an empty
// length tree). Outside readers must accept both.
TEST(LzxCabinet, SingleSymbolAndEmptyLengthTreesAreAccepted) {
  Bytes shortMatches; // "abc" and a new byte: matches of 3 bytes only
  for (int k = 0; k < 80; k++) shortMatches.insert(shortMatches.end(), {'a', 'b', 'c', uint8_t(k)});
  std::vector<Bytes> streams = {Bytes{'x'}, shortMatches};
  TempDir dir("lzxtiny");
  for (size_t i = 0; i < streams.size(); i++) {
    Frames f = LzxPack(streams[i], 15);
    Bytes back;
    ASSERT_TRUE(LzxUnpack(f, 15, back)) << i;
    EXPECT_TRUE(back == streams[i]) << i;
#ifndef _WIN32
    const std::vector<CabFile> files = {{"f.bin", streams[i]}};
    EXPECT_EQ(OutsideReadersRestore(dir / ("t" + std::to_string(i) + ".cab"),
                                    BuildCabinet(LzxType(15), files, f),
                                    dir / ("x" + std::to_string(i)), files),
              "")
        << i;
#endif
  }
}
