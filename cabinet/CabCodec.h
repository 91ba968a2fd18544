// The one interface between the cabinet engine and its codecs. The writer
// and the reader know a codec only through it; the folder's compression type
// picks the codec (CabCreateCompressor / CabCreateDecompressor).
//
// A compressor takes one input block of at most 32768 bytes per Compress
// call. A block codec (stored, MSZIP) returns the data-block payload of that
// block in Output. A streaming codec (LZX) keeps the folder as one stream and
// hands each finished frame (one data block) to the frame sink, possibly
// later; its Compress result is the size estimate the writer uses for its
// limits, and FlushOutput hands out what is still pending at the end of a
// folder. Reset starts a new folder.
//
// A decompressor takes one data-block payload per Decompress call and writes
// the block's bytes to the start of Output. The reader hands the same 32768-
// byte output buffer to every block of a folder, so a codec may keep its
// history there (MSZIP does) or in its own window (LZX, Quantum). Reset
// starts a new folder.
//
// Every codec allocates through the caller's memory routines (TCabAlloc) and
// keeps a copy of them to free what it allocated; codec objects themselves
// are made with CabNew and released with CabDelete.
#pragma once

#include <cstdint>
#include <new>
#include <utility>

// The engine caller's memory routines.
struct TCabAlloc {
  void* (*Alloc)(uint32_t Size); // null when memory is exhausted (or raises)
  void (*Free)(void* Block);
};

template <class T, class... A> T* CabNew(const TCabAlloc& Memory, A&&... Args) {
  void* p = Memory.Alloc(static_cast<uint32_t>(sizeof(T)));
  if (!p) return nullptr;
  return new (p) T(std::forward<A>(Args)...);
}

template <class T> void CabDelete(const TCabAlloc& Memory, T* Object) {
  if (!Object) return;
  Object->~T();
  Memory.Free(Object);
}

// Results of every codec operation.
enum : int32_t {
  CabCodecOk = 0,
  CabCodecNoMemory = 1,    // create: memory exhausted
  CabCodecBadCall = 2,     // wrong handle, input above the maximum, output buffer too small
  CabCodecBadSize = 3,     // decompress: input or asked output larger than the codec allows
  CabCodecDamaged = 4,     // compress: output overflow; decompress: damaged data
  CabCodecBadConfig = 5,   // create: window size or other configuration out of range
  CabCodecUnsupported = 6, // create: no codec for this compression method in this build
  CabCodecAborted = 7,     // the frame sink asked to stop
};

// Receives one finished frame of a streaming compressor: its bytes, its
// compressed size and the uncompressed bytes it stands for. A result other
// than 0 makes the compressor stop with CabCodecAborted.
using TCabFrameSink = int32_t (*)(void* Context, const uint8_t* Frame, int32_t CompressedSize,
                                  int32_t UncompressedSize);

class TCabCompressor {
public:
  virtual ~TCabCompressor() = default;
  // Input: at most the input size taken at creation. Output: at least the
  // output size asked at creation. ResultSize: the payload size (block
  // codecs) or the size estimate (streaming codecs).
  virtual int32_t Compress(const uint8_t* Input, int32_t InputSize, uint8_t* Output,
                           int32_t OutputSize, int32_t& ResultSize) = 0;
  // Streaming codecs: encode everything pending and hand out the last frame.
  virtual int32_t FlushOutput() { return CabCodecOk; }
  // Forget all history; the next block starts a new folder.
  virtual int32_t Reset() = 0;
};

class TCabDecompressor {
public:
  virtual ~TCabDecompressor() = default;
  // OutputSize on entry: the budget (MSZIP) or the block's uncompressed size
  // (stored, LZX, Quantum); on return: the bytes produced.
  virtual int32_t Decompress(const uint8_t* Input, int32_t InputSize, uint8_t* Output,
                             int32_t& OutputSize) = 0;
  virtual int32_t Reset() = 0;
};

struct TCabCompressorSetup {
  uint16_t Type;      // folder compression type: method in bits 0-3, window bits in 8-12
  int32_t InputSize;  // in: largest input block, 0 for 32768; out: as the codec took it
  int32_t OutputSize; // out: output buffer size that Compress needs
  bool Streaming;     // out: frames go to the sink, Output is not written
  TCabAlloc Memory;
  TCabFrameSink Sink; // streaming codecs only
  void* SinkContext;
};

struct TCabDecompressorSetup {
  uint16_t Type;          // folder compression type
  int32_t BlockSize;      // in: largest uncompressed block, 0 for 32768; out: as taken
  int32_t CompressedSize; // out: largest payload the caller must be able to hold
  int32_t ProcessorKind;  // passed through to Quantum
  TCabAlloc Memory;
};

// Makes the compressor of Setup.Type and fills the out fields; CabCodecOk,
// CabCodecNoMemory, CabCodecBadConfig or CabCodecUnsupported.
int32_t CabCreateCompressor(TCabCompressorSetup& Setup, TCabCompressor** Handle);
// With a null Handle only the sizes are reported.
int32_t CabCreateDecompressor(TCabDecompressorSetup& Setup, TCabDecompressor** Handle);
