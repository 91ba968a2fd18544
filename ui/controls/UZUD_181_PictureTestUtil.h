// Helpers of the picture-field tests: the picture fixtures of the graphics
// library's test data and byte buffers filled from and read back as text.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "text/Memory.h"
#include "text/strings.h"

namespace PictureTest {

inline std::string S(const Str& V) {
  return std::string(V.View());
}

inline std::string ReadFixture(const std::string& Path) {
  std::ifstream F(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(F), {});
}

#ifdef ZUD_GFX_TESTDATA
// A picture of the graphics library's test data by file name.
inline std::string Picture(const char* Name) {
  return ReadFixture(std::string(ZUD_GFX_TESTDATA) + "/" + Name);
}
#endif

inline void Fill(TMemBufInfo& B, const std::string& Bytes) {
  SetBufSize(B, int32_t(Bytes.size()));
  if (!Bytes.empty()) std::memcpy(B.Data, Bytes.data(), Bytes.size());
}

inline std::string Bytes(const TMemBufInfo& B) {
  return B.Data ? std::string(reinterpret_cast<const char*>(B.Data), size_t(B.Size)) : "";
}

} // namespace PictureTest
