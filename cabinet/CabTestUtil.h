// Helpers shared by the cabinet tests: sample data, scratch folders, whole
// files and outside commands.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace cabtest {

using Bytes = std::vector<uint8_t>;

inline Bytes RandomBytes(size_t N, uint32_t Seed) {
  std::mt19937 rng(Seed);
  Bytes b(N);
  for (auto& c : b) c = uint8_t(rng());
  return b;
}

// Text-like data: words from a small vocabulary, compressible but not trivially.
inline Bytes TextBytes(size_t N, uint32_t Seed) {
  static const char* words[] = {"cabinet ", "folder ",  "the ",   "data ",  "block ",
                                "setup ",   "install ", "file\n", "name, ", "of ",
                                "window ",  "size ",    "=",      "0x1F ",  "KERO "};
  std::mt19937 rng(Seed);
  Bytes b;
  b.reserve(N + 16);
  while (b.size() < N) {
    const char* w = words[rng() % (sizeof(words) / sizeof(words[0]))];
    while (*w && b.size() < N) b.push_back(uint8_t(*w++));
  }
  return b;
}

// A mix of the kinds: text, zeros, random and repeated structure.
inline Bytes MixedBytes(size_t N, uint32_t Seed) {
  Bytes b;
  b.reserve(N);
  std::mt19937 rng(Seed);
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

// Prefix and number (concatenating to std::to_string trips a GCC 12 warning).
inline std::string Numbered(const char* Prefix, size_t N) {
  char buf[64];
  std::snprintf(buf, sizeof(buf), "%s%zu", Prefix, N);
  return buf;
}

// A fresh folder under the system temporary folder, removed with the object.
class TempDir {
public:
  explicit TempDir(const std::string& Tag) {
    std::random_device rd;
    Path_ = std::filesystem::temp_directory_path() /
            ("zudcab-" + Tag + "-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(Path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(Path_, ec);
  }
  const std::filesystem::path& Path() const { return Path_; }
  std::string operator/(const std::string& Name) const { return (Path_ / Name).string(); }

private:
  std::filesystem::path Path_;
};

#ifndef _WIN32
// Runs a shell command; its exit code and everything it printed.
struct RunResult {
  int Code;
  std::string Output;
};
inline RunResult RunCommand(const std::string& Command) {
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
  for (char c : S) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}
#endif

} // namespace cabtest
