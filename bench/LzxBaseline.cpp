// The earlier LZX compressor under names of its own: its source and headers
// are taken from git into the build tree (their includes of each other made
// local), and every name they share with the current code is renamed here.
#define TLzxCompressor TLzxCompressorBaseline
#define TLzxDecompressor TLzxDecompressorBaseline
#define lzx lzx_baseline
#include ZUD_LZX_BASELINE_SOURCE
#undef lzx
#undef TLzxDecompressor

#include "bench/LzxBaseline.h"

TCabCompressor* CreateBaselineLzx(uint32_t WindowSize, const TCabAlloc& Memory,
                                  TCabFrameSink Sink, void* SinkContext, int32_t& OutputSize) {
  int32_t in = 0;
  TLzxCompressor* c = nullptr;
  if (TLzxCompressor::Create(in, WindowSize, TLzxCompressor::SecondPartitionSize, Memory,
                             OutputSize, Sink, SinkContext, &c) != CabCodecOk)
    return nullptr;
  return c;
}
