// Helpers shared by the graphics tests: scratch files and outside tools.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#else
#include <process.h>
#endif

namespace gfxtest {

// One scratch folder per test run, removed when the program ends.
inline std::filesystem::path ScratchDir() {
  struct TDir {
    std::filesystem::path Path;
    TDir() {
      Path = std::filesystem::temp_directory_path() /
             ("zud_gfx_test_" + std::to_string(static_cast<long>(getpid())));
      std::filesystem::create_directories(Path);
    }
    ~TDir() {
      std::error_code Ec;
      std::filesystem::remove_all(Path, Ec);
    }
  };
  static const TDir Dir;
  return Dir.Path;
}

inline std::string Scratch(const std::string& Name) {
  return (ScratchDir() / Name).string();
}

inline std::vector<uint8_t> ReadAll(const std::string& Path) {
  std::ifstream F(Path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(F), {});
}

inline void WriteAll(const std::string& Path, const std::vector<uint8_t>& Data) {
  std::ofstream F(Path, std::ios::binary);
  F.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
}

// Runs a shell command; true when it exited with 0 (or with Allow).
// Outside tools are Linux programs: the Windows test build never runs them.
#ifndef _WIN32
inline bool Run(const std::string& Cmd, int Allow = 0) {
  const int Rc = std::system((Cmd + " 2>/dev/null").c_str());
  return Rc != -1 && WIFEXITED(Rc) && (WEXITSTATUS(Rc) == 0 || WEXITSTATUS(Rc) == Allow);
}
inline bool HaveTool(const char* Path) {
  return std::filesystem::exists(Path);
}
#else
inline bool Run(const std::string&, int = 0) {
  return false;
}
inline bool HaveTool(const char*) {
  return false;
}
#endif

// A binary PNM (P5 grey or P6 colour) read into RGB triples.
struct TPnm {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Rgb;
};

inline bool ReadPnm(const std::string& Path, TPnm& Out) {
  std::vector<uint8_t> D = ReadAll(Path);
  size_t P = 0;
  auto Token = [&]() {
    std::string T;
    while (P < D.size()) {
      if (D[P] == '#') {
        while (P < D.size() && D[P] != '\n') ++P;
      } else if (isspace(D[P])) {
        ++P;
      } else {
        break;
      }
    }
    while (P < D.size() && !isspace(D[P])) T += static_cast<char>(D[P++]);
    return T;
  };
  const std::string Magic = Token();
  if (Magic != "P5" && Magic != "P6") return false;
  Out.Width = std::stoi(Token());
  Out.Height = std::stoi(Token());
  const int Max = std::stoi(Token());
  ++P;
  if (Max != 255) return false;
  const size_t N = static_cast<size_t>(Out.Width) * Out.Height;
  const size_t Ch = Magic == "P6" ? 3 : 1;
  if (D.size() - P < N * Ch) return false;
  Out.Rgb.resize(N * 3);
  for (size_t I = 0; I < N; ++I)
    for (size_t C = 0; C < 3; ++C) Out.Rgb[3 * I + C] = D[P + I * Ch + (Ch == 3 ? C : 0)];
  return true;
}

inline void WritePpm(const std::string& Path, int W, int H, const std::vector<uint8_t>& Rgb) {
  std::string Head = "P6\n" + std::to_string(W) + " " + std::to_string(H) + "\n255\n";
  std::vector<uint8_t> D(Head.begin(), Head.end());
  D.insert(D.end(), Rgb.begin(), Rgb.end());
  WriteAll(Path, D);
}

// A picture with smooth gradients, hard edges and some noise, so that
// every coefficient band and the chroma planes carry information.
inline std::vector<uint8_t> TestPicture(int W, int H, uint32_t Seed = 1) {
  std::vector<uint8_t> Rgb(static_cast<size_t>(W) * H * 3);
  uint32_t S = Seed;
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      S = S * 1103515245u + 12345u;
      const int Noise = static_cast<int>((S >> 16) & 31) - 16;
      uint8_t* P = &Rgb[(static_cast<size_t>(Y) * W + X) * 3];
      const bool Box = (X / 13 + Y / 11) % 3 == 0;
      P[0] = static_cast<uint8_t>(std::clamp(X * 255 / std::max(W - 1, 1) + Noise, 0, 255));
      P[1] = static_cast<uint8_t>(std::clamp(Y * 255 / std::max(H - 1, 1) - Noise, 0, 255));
      P[2] = static_cast<uint8_t>(Box ? 230 : 20 + (X ^ Y) % 64);
    }
  return Rgb;
}

} // namespace gfxtest
