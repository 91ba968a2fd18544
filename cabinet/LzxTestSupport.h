// Helpers of the LZX and Quantum tests: packing a stream into frames with our
// compressor, expanding frames with a decompressor, and a minimal writer of
// single-folder cabinets so that outside tools can judge the frames.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cabinet/CabCodecTestUtil.h"
#include "cabinet/CabFormat.h"
#include "cabinet/CabTestUtil.h"
#include "cabinet/Lzx.h"

namespace cabtest {

// Feeds Data to the compressor in chunks of 32768 bytes and flushes.
inline int32_t FeedStream(TLzxCompressor* C, const Bytes& Data, int32_t Translation) {
  Bytes out(TLzxCompressor::FrameSize + TLzxCompressor::OutputReserve);
  for (size_t at = 0; at < Data.size(); at += TLzxCompressor::FrameSize) {
    int32_t n = int32_t(std::min<size_t>(TLzxCompressor::FrameSize, Data.size() - at));
    int32_t estimate = 0;
    int32_t r = C->CompressChunk(Data.data() + at, n, out.data(), int32_t(out.size()), Translation,
                                 estimate);
    if (r != CabCodecOk) return r;
  }
  return C->FlushOutput();
}

// The frames of one LZX stream of Data.
inline Frames LzxPack(const Bytes& Data, int WindowBits,
                      int32_t Translation = TLzxCompressor::TranslationSize) {
  Frames frames;
  int32_t in = 0, outSize = 0;
  TLzxCompressor* c = nullptr;
  if (TLzxCompressor::Create(in, 1u << WindowBits, TLzxCompressor::SecondPartitionSize, kMemory,
                             outSize, CollectFrame, &frames, &c) != CabCodecOk)
    return {};
  if (FeedStream(c, Data, Translation) != CabCodecOk) frames.clear();
  CabDelete(kMemory, c);
  return frames;
}

// Expands frames with our decompressor; false on any failure.
inline bool LzxUnpack(const Frames& F, int WindowBits, Bytes& Out) {
  int32_t block = 0, compressed = 0;
  TLzxDecompressor* d = nullptr;
  if (TLzxDecompressor::Create(block, 1u << WindowBits, kMemory, compressed, &d) != CabCodecOk)
    return false;
  bool ok = UnpackFrames(d, F, Out);
  CabDelete(kMemory, d);
  return ok;
}

struct CabFile {
  std::string Name;
  Bytes Data;
};

// One cabinet, one folder of compression Type whose stream is the files'
// data in order, stored as the given data blocks (with checksums).
inline Bytes BuildCabinet(uint16_t Type, const std::vector<CabFile>& Files, const Frames& Blocks) {
  using cabfmt::Put16;
  using cabfmt::Put32;
  size_t filesSize = 0;
  for (const CabFile& f : Files) filesSize += 16 + f.Name.size() + 1;
  uint32_t coffFiles = 36 + 8;
  uint32_t coffData = coffFiles + uint32_t(filesSize);
  Bytes cab(coffData);
  std::memcpy(cab.data(), "MSCF", 4);
  cab[24] = 3; // version 1.3
  cab[25] = 1;
  Put32(&cab[16], coffFiles);
  Put16(&cab[26], 1); // folders
  Put16(&cab[28], uint32_t(Files.size()));
  Put16(&cab[32], 0x1234);   // set id
  Put32(&cab[36], coffData); // the folder: first data block, block count, type
  Put16(&cab[40], uint32_t(Blocks.size()));
  Put16(&cab[42], Type);
  size_t at = coffFiles;
  uint32_t offset = 0;
  for (const CabFile& f : Files) {
    uint8_t* e = &cab[at];
    Put32(e, uint32_t(f.Data.size()));
    Put32(e + 4, offset);
    Put16(e + 8, 0);                          // folder 0
    Put16(e + 10, (45 << 9) | (6 << 5) | 15); // 2025-06-15
    Put16(e + 12, (12 << 11) | (30 << 5));    // 12:30
    Put16(e + 14, 0x20);                      // archive
    std::memcpy(e + 16, f.Name.c_str(), f.Name.size() + 1);
    at += 16 + f.Name.size() + 1;
    offset += uint32_t(f.Data.size());
  }
  for (const Frame& b : Blocks) {
    uint8_t h[8] = {};
    Put16(h + 4, uint32_t(b.Data.size()));
    Put16(h + 6, uint32_t(b.Uncompressed));
    Put32(h, cabfmt::BlockChecksum(h, 8, b.Data.data(), int32_t(b.Data.size())));
    cab.insert(cab.end(), h, h + 8);
    cab.insert(cab.end(), b.Data.begin(), b.Data.end());
  }
  Put32(&cab[8], uint32_t(cab.size()));
  return cab;
}

inline Bytes Concat(const std::vector<CabFile>& Files) {
  Bytes all;
  for (const CabFile& f : Files) all.insert(all.end(), f.Data.begin(), f.Data.end());
  return all;
}

#ifndef _WIN32
// Writes Image as Cab for the outside readers to judge: cabextract must
// restore every one of Files into OutDir and 7-Zip must test it clean.
// Empty when they do, else what went wrong.
inline std::string OutsideReadersRestore(const std::string& Cab, const Bytes& Image,
                                         const std::string& OutDir,
                                         const std::vector<CabFile>& Files) {
  WriteAll(Cab, Image);
  RunResult x = RunCommand("cabextract -q -d " + Quote(OutDir) + " " + Quote(Cab));
  if (x.Code != 0) return "cabextract failed: " + x.Output;
  std::string problems;
  for (const CabFile& f : Files)
    if (ReadAll(OutDir + "/" + f.Name) != f.Data) problems += "cabextract changed " + f.Name + "\n";
  RunResult z = RunCommand("7zz t " + Quote(Cab));
  if (z.Code != 0) problems += "7zz failed: " + z.Output;
  return problems;
}
#endif

} // namespace cabtest
