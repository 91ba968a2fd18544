// Fuzz target of the LZX codec.
// Byte 0 picks the mode and window size. Decoding (bit 7 clear): the rest is
// a series of frames, each [u16 compressed size][u16 uncompressed size][data],
// fed to one decompressor; every frame lies in a buffer of its own exact size.
// Round trip (bit 7 set): the rest is compressed with our compressor, which
// must never fail, and decompressed again, which must restore it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cabinet/CabCodecTestUtil.h"
#include "cabinet/Lzx.h"

namespace {

using namespace cabtest;

// Codecs live across inputs (made once per window size, reset per input):
// making a 2 MB window for every input would starve the fuzzer.
TLzxDecompressor* Decoder(uint32_t Window) {
  static TLzxDecompressor* decoders[22] = {};
  uint32_t bits = 31 - uint32_t(__builtin_clz(Window));
  if (!decoders[bits]) {
    int32_t block = 0, compressed = 0;
    if (TLzxDecompressor::Create(block, Window, kMemory, compressed, &decoders[bits]) != CabCodecOk)
      std::abort();
  }
  decoders[bits]->Reset();
  return decoders[bits];
}

void Decode(const uint8_t* In, size_t Size, uint32_t Window) {
  FeedFuzzFrames(Decoder(Window), In, Size, true);
}

void RoundTrip(const uint8_t* In, size_t Size, uint32_t Window) {
  static Frames frames;
  static TLzxCompressor* compressors[22] = {};
  uint32_t bits = 31 - uint32_t(__builtin_clz(Window));
  int32_t inSize = 0, outSize = 0;
  if (!compressors[bits] &&
      TLzxCompressor::Create(inSize, Window, TLzxCompressor::SecondPartitionSize, kMemory, outSize,
                             CollectFrame, &frames, &compressors[bits]) != CabCodecOk)
    std::abort();
  TLzxCompressor* c = compressors[bits];
  c->Reset();
  frames.clear();
  outSize = TLzxCompressor::FrameSize + TLzxCompressor::OutputReserve;
  std::vector<uint8_t> out(static_cast<size_t>(outSize));
  for (size_t at = 0; at < Size; at += 32768) {
    int32_t n = int32_t(Size - at < 32768 ? Size - at : 32768), estimate = 0;
    if (c->Compress(In + at, n, out.data(), outSize, estimate) != CabCodecOk) std::abort();
  }
  if (c->FlushOutput() != CabCodecOk) std::abort();

  const size_t compressed = TLzxDecompressor::MaxBlock + TLzxDecompressor::InputReserve;
  for (const Frame& f : frames)
    if (f.Data.size() > compressed) std::abort();
  std::vector<uint8_t> back;
  if (!UnpackFrames(Decoder(Window), frames, back)) std::abort();
  if (back.size() != Size || (Size && std::memcmp(back.data(), In, Size) != 0)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  uint8_t mode = Data[0];
  if (mode & 0x80) {
    RoundTrip(Data + 1, Size - 1, 1u << (15 + (mode & 1)));
  } else {
    Decode(Data + 1, Size - 1, 1u << (15 + (mode % 7)));
  }
  return 0;
}
