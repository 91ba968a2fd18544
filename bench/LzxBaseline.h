// The LZX compressor as it was at an earlier commit, built into the LZX speed
// benchmark (from git, by bench/CMakeLists.txt) so that today's and the
// current compressor are measured side by side in one run.
#pragma once

#include <cstdint>

#include "cabinet/CabCodec.h"

// As TLzxCompressor::Create with the writer's second partition size; null on
// failure. Release with CabDelete(Memory, ...).
TCabCompressor* CreateBaselineLzx(uint32_t WindowSize, const TCabAlloc& Memory,
                                  TCabFrameSink Sink, void* SinkContext, int32_t& OutputSize);
