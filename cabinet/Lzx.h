// LZX codec of the cabinet library (window sizes 2^15 to 2^21).
//
// The compressor keeps a folder as one stream: it takes the folder's data in
// chunks of 32768 bytes (the last one may be shorter) and hands every frame,
// the compressed bits of exactly 32768 uncompressed bytes padded to 16 bits,
// to the frame sink, usually later than the chunk that completed it. Each
// frame becomes one data block. FlushOutput writes what is pending and hands
// out the last, shorter frame; Reset starts a new stream.
//
// The decompressor expands one frame per Decompress call, keeping the window
// between calls so that matches reach back into earlier frames of the folder.
#pragma once

#include <cstdint>

#include "cabinet/CabCodec.h"

class TLzxCompressor final : public TCabCompressor {
public:
  static constexpr uint32_t SignatureValue = 0x4349434C; // "LCIC"
  static constexpr int32_t FrameSize = 32768;
  static constexpr int32_t OutputReserve = 6144;
  // The x86 call translation size the cabinet writer uses.
  static constexpr int32_t TranslationSize = 12000000;
  static constexpr uint32_t SecondPartitionSize = 0x10000;

  // InputSize: 0 or above 32768 becomes 32768; OutputSize := InputSize + 6144.
  // WindowSize 2^15 .. 2^21, else 5; SecondPartition: how far the input runs
  // ahead of the window before it slides (a multiple of 32768). With a null
  // Handle only the sizes are reported. 0 success, 1 out of memory.
  static int32_t Create(int32_t& InputSize, uint32_t WindowSize, uint32_t SecondPartition,
                        const TCabAlloc& Memory, int32_t& OutputSize, TCabFrameSink Sink,
                        void* SinkContext, TLzxCompressor** Handle);

  // Takes the next chunk with the writer's translation size. ResultSize: the
  // estimated compressed size of the symbols not yet written out. 0 success;
  // 2 wrong handle, input above the maximum, output below maximum + 6144, or
  // data after the stream's last (short) chunk; 4 a frame overflowed the
  // frame buffer; 7 the sink refused a frame. After 4 or 7 only Reset helps.
  int32_t Compress(const uint8_t* Input, int32_t InputSize, uint8_t* Output, int32_t OutputSize,
                   int32_t& ResultSize) override;
  // The same with a given translation size (0: none); the first call of a
  // stream fixes it for the whole stream.
  int32_t CompressChunk(const uint8_t* Input, int32_t InputSize, uint8_t* Output,
                        int32_t OutputSize, int32_t Translation, int32_t& ResultSize);
  int32_t FlushOutput() override;
  int32_t Reset() override;
  ~TLzxCompressor() override;

  struct Encoder;
  explicit TLzxCompressor(const TCabAlloc& Memory) : Memory_(Memory) {}

private:
  uint32_t Signature_ = 0;
  TCabAlloc Memory_;
  Encoder* E_ = nullptr;
};

class TLzxDecompressor final : public TCabDecompressor {
public:
  static constexpr uint32_t SignatureValue = 0x4349444C; // "LDIC"
  static constexpr int32_t MaxBlock = 32768;
  static constexpr int32_t InputReserve = 6144;

  // BlockSize: 0 or above 32768 becomes 32768; CompressedSize := BlockSize +
  // 6144. WindowSize 2^15 .. 2^21, else 5. With a null Handle only the sizes
  // are reported. 0 success, 1 out of memory.
  static int32_t Create(int32_t& BlockSize, uint32_t WindowSize, const TCabAlloc& Memory,
                        int32_t& CompressedSize, TLzxDecompressor** Handle);

  // Expands one frame. OutputSize: on entry the frame's uncompressed size, on
  // return the bytes produced. 0 success; 2 wrong handle; 3 more output asked
  // than the block size; 4 damaged frame.
  int32_t Decompress(const uint8_t* Input, int32_t InputSize, uint8_t* Output,
                     int32_t& OutputSize) override;
  int32_t Reset() override;
  ~TLzxDecompressor() override;

  struct Decoder;
  explicit TLzxDecompressor(const TCabAlloc& Memory) : Memory_(Memory) {}

private:
  uint32_t Signature_ = 0;
  TCabAlloc Memory_;
  Decoder* D_ = nullptr;
};
