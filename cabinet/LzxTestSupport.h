// Helpers of the LZX and Quantum tests: packing a stream into frames with our
// compressor, expanding frames with a decompressor, and a minimal writer of
// single-folder cabinets so that outside tools can judge the frames.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cabinet/Lzx.h"

namespace lzxtest {

using Bytes = std::vector<uint8_t>;

// ---- sample data, files and outside commands ----

inline Bytes RandomBytes(size_t N, uint32_t Seed) {
  std::mt19937 rng(Seed);
  Bytes b(N);
  for (auto& c : b) c = uint8_t(rng());
  return b;
}

// Words from a small vocabulary: compressible, not trivially.
inline Bytes TextBytes(size_t N, uint32_t Seed) {
  static const char* words[] = {"folder ", "the ",   "data ",   "block ", "setup ", "install ",
                                "file\n",  "name, ", "window ", "size ",  "=",      "0x1F "};
  std::mt19937 rng(Seed);
  Bytes b;
  while (b.size() < N) {
    const char* w = words[rng() % (sizeof(words) / sizeof(words[0]))];
    while (*w && b.size() < N) b.push_back(uint8_t(*w++));
  }
  return b;
}

// Stretches of text, zeros, random bytes and regular structure.
inline Bytes MixedBytes(size_t N, uint32_t Seed) {
  std::mt19937 rng(Seed);
  Bytes b;
  while (b.size() < N) {
    size_t n = std::min<size_t>(N - b.size(), 1000 + rng() % 20000);
    Bytes part;
    switch (rng() % 4) {
    case 0: part = TextBytes(n, rng()); break;
    case 1: part.assign(n, 0); break;
    case 2: part = RandomBytes(n, rng()); break;
    default:
      for (size_t i = 0; i < n; ++i) part.push_back(uint8_t((i * 7) ^ (i >> 5)));
      break;
    }
    b.insert(b.end(), part.begin(), part.end());
  }
  return b;
}

inline Bytes ReadAll(const std::filesystem::path& P) {
  std::ifstream f(P, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::filesystem::path& P, const Bytes& B) {
  std::ofstream f(P, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(B.data()), std::streamsize(B.size()));
}

// A fresh folder under the temporary folder, removed with the object.
class TempDir {
public:
  explicit TempDir(const std::string& Tag) {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("zudlzx-" + Tag + "-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string operator/(const std::string& Name) const { return (path_ / Name).string(); }

private:
  std::filesystem::path path_;
};

#ifndef _WIN32
struct RunResult {
  int Code;
  std::string Output;
};
// Runs a shell command: its exit code and everything it printed.
inline RunResult Run(const std::string& Command) {
  RunResult r{-1, {}};
  FILE* p = popen((Command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), p)) > 0) r.Output.append(buf, n);
  int st = pclose(p);
  r.Code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}
inline std::string Quote(const std::string& S) {
  std::string q = "'";
  for (char c : S) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}
#endif

inline void* TestAlloc(uint32_t Size) {
  return std::malloc(Size ? Size : 1);
}
inline void TestFree(void* Block) {
  std::free(Block);
}
inline const TCabAlloc kMemory{TestAlloc, TestFree};

struct Frame {
  Bytes Data;
  int32_t Uncompressed;
};
using Frames = std::vector<Frame>;

inline int32_t CollectFrame(void* Context, const uint8_t* Data, int32_t Size,
                            int32_t Uncompressed) {
  static_cast<Frames*>(Context)->push_back({Bytes(Data, Data + Size), Uncompressed});
  return 0;
}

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
  Out.clear();
  int32_t block = 0, compressed = 0;
  TLzxDecompressor* d = nullptr;
  if (TLzxDecompressor::Create(block, 1u << WindowBits, kMemory, compressed, &d) != CabCodecOk)
    return false;
  bool ok = true;
  Bytes buf(TLzxDecompressor::MaxBlock);
  for (const Frame& f : F) {
    int32_t n = f.Uncompressed;
    if (d->Decompress(f.Data.data(), int32_t(f.Data.size()), buf.data(), n) != CabCodecOk ||
        n != f.Uncompressed) {
      ok = false;
      break;
    }
    Out.insert(Out.end(), buf.begin(), buf.begin() + n);
  }
  CabDelete(kMemory, d);
  return ok;
}

struct CabFile {
  std::string Name;
  Bytes Data;
};

inline void Put16(uint8_t* P, uint32_t V) {
  P[0] = uint8_t(V);
  P[1] = uint8_t(V >> 8);
}
inline void Put32(uint8_t* P, uint32_t V) {
  Put16(P, V);
  Put16(P + 2, V >> 16);
}

// The published cabinet checksum: little-endian 32-bit words XORed into the
// seed, then the 1 to 3 remaining bytes as one more word, first byte highest.
inline uint32_t CabChecksum(const uint8_t* P, size_t N, uint32_t Seed) {
  uint32_t sum = Seed;
  size_t i = 0;
  for (; i + 4 <= N; i += 4)
    sum ^= P[i] | (P[i + 1] << 8) | (P[i + 2] << 16) | (uint32_t(P[i + 3]) << 24);
  uint32_t last = 0;
  for (; i < N; i++) last = (last << 8) | P[i];
  return sum ^ last;
}

// One cabinet, one folder of compression Type whose stream is the files'
// data in order, stored as the given data blocks (with checksums).
inline Bytes BuildCabinet(uint16_t Type, const std::vector<CabFile>& Files, const Frames& Blocks) {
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
    Put32(h, CabChecksum(h + 4, 4, CabChecksum(b.Data.data(), b.Data.size(), 0)));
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

} // namespace lzxtest
