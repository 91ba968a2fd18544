// Helpers of the codec tests, fuzz targets and benchmarks: plain heap
// routines for the codecs, frames collected from a streaming compressor,
// and frames fed to a decompressor.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cabinet/CabCodec.h"

namespace cabtest {

// New blocks hold no zeros, as blocks of a real heap may not: a codec that
// read memory it never wrote would give other bytes than it should.
inline void* TestAlloc(uint32_t Size) {
  void* Block = std::malloc(Size ? Size : 1);
  if (Block) std::memset(Block, 0xA5, Size ? Size : 1);
  return Block;
}
inline void TestFree(void* Block) {
  std::free(Block);
}
inline const TCabAlloc kMemory{TestAlloc, TestFree};

struct Frame {
  std::vector<uint8_t> Data;
  int32_t Uncompressed;
};
using Frames = std::vector<Frame>;

// A frame sink collecting into the Frames at Context.
inline int32_t CollectFrame(void* Context, const uint8_t* Data, int32_t Size,
                            int32_t Uncompressed) {
  static_cast<Frames*>(Context)->push_back({std::vector<uint8_t>(Data, Data + Size), Uncompressed});
  return 0;
}

// Expands F in order with D into Out; false when a frame fails or gives
// other than its uncompressed size.
inline bool UnpackFrames(TCabDecompressor* D, const Frames& F, std::vector<uint8_t>& Out) {
  Out.clear();
  std::vector<uint8_t> buf(32768);
  for (const Frame& f : F) {
    int32_t n = f.Uncompressed;
    if (D->Decompress(f.Data.data(), int32_t(f.Data.size()), buf.data(), n) != CabCodecOk ||
        n != f.Uncompressed)
      return false;
    Out.insert(Out.end(), buf.begin(), buf.begin() + n);
  }
  return true;
}

// Fuzz input as frames for D: each [u16 compressed size][u16 uncompressed
// size][data], every frame in a buffer of its own exact size so that a read
// beyond it is seen. Any result but success or damage, or success with
// other than the asked size, aborts. ResetAfterDamage: a damaged frame
// starts a new stream.
inline void FeedFuzzFrames(TCabDecompressor* D, const uint8_t* In, size_t Size,
                           bool ResetAfterDamage) {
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
    int32_t r = D->Decompress(frame, int32_t(clen), out.data(), n);
    std::free(frame);
    pos += clen;
    if (r == CabCodecOk && n != ulen) std::abort();
    if (r != CabCodecOk && r != CabCodecDamaged) std::abort();
    if (r != CabCodecOk && ResetAfterDamage) D->Reset();
  }
}

} // namespace cabtest
