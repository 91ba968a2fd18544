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

#include "cabinet/Lzx.h"

namespace {

void* Alloc(uint32_t Size) {
  return std::malloc(Size ? Size : 1);
}
void Free(void* Block) {
  std::free(Block);
}
const TCabAlloc kMemory{Alloc, Free};

struct Frame {
  std::vector<uint8_t> data;
  int32_t size;
};

int32_t Collect(void* Context, const uint8_t* Data, int32_t Size, int32_t Uncompressed) {
  static_cast<std::vector<Frame>*>(Context)->push_back({{Data, Data + Size}, Uncompressed});
  return 0;
}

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
  TLzxDecompressor* d = Decoder(Window);
  std::vector<uint8_t> out(32768);
  size_t pos = 0;
  while (pos + 4 <= Size) {
    size_t clen = In[pos] | (In[pos + 1] << 8);
    int32_t ulen = int32_t((In[pos + 2] | (In[pos + 3] << 8)) % 32769);
    pos += 4;
    if (clen > Size - pos) clen = Size - pos;
    uint8_t* frame = static_cast<uint8_t*>(std::malloc(clen ? clen : 1));
    std::memcpy(frame, In + pos, clen);
    int32_t n = ulen;
    int32_t r = d->Decompress(frame, int32_t(clen), out.data(), n);
    std::free(frame);
    pos += clen;
    if (r == CabCodecOk && n != ulen) std::abort();
    if (r != CabCodecOk && r != CabCodecDamaged) std::abort();
    if (r != CabCodecOk) d->Reset();
  }
}

void RoundTrip(const uint8_t* In, size_t Size, uint32_t Window) {
  static std::vector<Frame> frames;
  static TLzxCompressor* compressors[22] = {};
  uint32_t bits = 31 - uint32_t(__builtin_clz(Window));
  int32_t inSize = 0, outSize = 0;
  if (!compressors[bits] &&
      TLzxCompressor::Create(inSize, Window, TLzxCompressor::SecondPartitionSize, kMemory, outSize,
                             Collect, &frames, &compressors[bits]) != CabCodecOk)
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

  TLzxDecompressor* d = Decoder(Window);
  const size_t compressed = TLzxDecompressor::MaxBlock + TLzxDecompressor::InputReserve;
  std::vector<uint8_t> back;
  std::vector<uint8_t> buf(32768);
  for (const Frame& f : frames) {
    if (f.data.size() > compressed) std::abort();
    int32_t n = f.size;
    if (d->Decompress(f.data.data(), int32_t(f.data.size()), buf.data(), n) != CabCodecOk)
      std::abort();
    back.insert(back.end(), buf.begin(), buf.begin() + n);
  }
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
