// Helpers shared by the tests of the project and exchange files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tables/zlib_com.h"

// Data compressed as a compressed entry of a container holds it.
inline std::string Deflate(const std::string& Data) {
  void* out = nullptr;
  int32_t len = 0;
  EXPECT_TRUE(CompressWithProgress(Data.data(), int32_t(Data.size()), out, len));
  std::string r(static_cast<const char*>(out), size_t(len));
  FreeZBlock(out);
  return r;
}
