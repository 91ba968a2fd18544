// Test helper: the font faces that fontconfig's fc-query found in the test
// font files (written into the build tree by testdata/font_faces.cmake).
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct ExpectedFace {
  std::string File; // as the host names it
  int Index = 0;
  std::string Family, Style, FullName;
  int PixelSize = 0; // raster faces; 0 for scalable ones
};

inline std::string FontTestDataPath(const char* Name) {
  return std::string(ZUD_BINARY_DIR) + "/lib/fonts/" + Name;
}

// Empty when the file is missing; comment lines ("#") are left out, so an
// expectation that could not be made gives no faces.
inline std::vector<ExpectedFace> ReadExpectedFaces() {
  std::vector<ExpectedFace> faces;
  std::ifstream in(FontTestDataPath("font_faces_expected.txt"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream ss(line);
    std::string part;
    while (std::getline(ss, part, '\t')) f.push_back(part);
    if (f.size() < 5) continue;
    ExpectedFace e;
    e.File = f[0];
    e.Index = std::stoi(f[1]);
    e.Family = f[2];
    e.Style = f[3];
    e.FullName = f[4];
    e.PixelSize = f.size() > 5 && !f[5].empty() ? std::stoi(f[5]) : 0;
    faces.push_back(e);
  }
  return faces;
}

inline bool EndsWith(const std::string& S, const std::string& Tail) {
  return S.size() >= Tail.size() && S.compare(S.size() - Tail.size(), Tail.size(), Tail) == 0;
}

inline std::vector<char> ReadBytes(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
