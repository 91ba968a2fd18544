// The container appended behind a real Windows program: our own test
// program's image, copied.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tables/UTail.h"
#include "text/Memory.h"

namespace {
// A file that cannot be opened gives an empty vector, not an error, so callers have to check the
// size.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}
} // namespace

TEST(UTailWin, ContainerBehindOwnProgramImage) {
  char self[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(nullptr, self, MAX_PATH), 0u);
  std::vector<uint8_t> exe = ReadAll(self);
  ASSERT_GT(exe.size(), 4096u);
  ASSERT_EQ(exe[0], 'M');
  // Our own image holds no marker: the magic is never stored as data.
  EXPECT_EQ(TailDataOffset(exe.data(), static_cast<int32_t>(exe.size())), -1);

  TMemBufInfo buf;
  InitByteBufGrow(buf, 65536);
  InsertBytes(static_cast<int32_t>(exe.size()), 1, -1, exe.data(), buf);
  TailAddString(buf, Str("SPLASH"), Str("image"), tfBehindMarker);
  TailAddCompressedString(buf, Str("TEXTS"), Str("zipped texts zipped texts"), tfBehindMarker);
  char tmp[MAX_PATH];
  GetTempPathA(MAX_PATH, tmp);
  std::string copy = std::string(tmp) + "~utail_self_copy.exe";
  {
    // The inner scope closes the stream, which flushes it; otherwise the read below could miss
    // buffered bytes and the delete could fail on an open file.
    std::ofstream f(copy, std::ios::binary);
    f.write(reinterpret_cast<const char*>(buf.Data), buf.Size);
  }
  ClearBuf(buf);
  std::vector<uint8_t> back = ReadAll(copy);
  // Deleted before the checks, so a failed expectation leaves no copy behind; back already holds
  // the bytes.
  DeleteFileA(copy.c_str());
  int32_t off = TailDataOffset(back.data(), static_cast<int32_t>(back.size()));
  EXPECT_GT(off, static_cast<int32_t>(exe.size()));
  // The offset must be a multiple of 4 whatever the image size: behind 5001 bytes, 5004 would pass
  // and 5002 fail.
  EXPECT_EQ(off % 4, 0);
  TMemBufInfo b2;
  InitByteBuf(b2);
  InsertBytes(static_cast<int32_t>(back.size()), 1, -1, back.data(), b2);
  Str s;
  // Stored as SPLASH, so this lookup in lower case relies on tfIgnoreCase.
  EXPECT_TRUE(TailGetString(b2, Str("splash"), tfBehindMarker | tfIgnoreCase, s));
  EXPECT_EQ(s, "image");
  EXPECT_TRUE(TailGetDecompressedString(b2, Str("TEXTS"), tfBehindMarker, s));
  EXPECT_EQ(s, "zipped texts zipped texts");
  ClearBuf(b2);
}
