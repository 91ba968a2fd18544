// The image reader over mapped files, and icons out of images and icon
// files, under Wine.
#include "sys/DumpUt.h"

#include <gtest/gtest.h>

#include <string>

#include "sys/FilesUt.h"
#include "sys/FilesUt_testutil.h"
#include "text/TextTestUtil.h"

namespace {

class DumpUtFile : public FilesTempDirTest {
protected:
  // The DIB header width and height of icon image bytes.
  static std::pair<int32_t, int32_t> DibSize(const void* data) {
    BITMAPINFOHEADER h;
    std::memcpy(&h, data, sizeof h);
    return {h.biWidth, h.biHeight};
  }
};

TEST_F(DumpUtFile, Pe64FlagResourcesAndTexts) {
  EXPECT_TRUE(IsPE64File(FixtureDll("x86_64")));
  EXPECT_FALSE(IsPE64File(FixtureDll("i686")));
  EXPECT_FALSE(IsPE64File(Path("missing.dll")));
  Str text = Path("text.txt");
  ASSERT_EQ(WriteStrToFile(text, "not an image", fmReadWriteCreate), 0);
  EXPECT_FALSE(IsPE64File(text));

  for (const char* arch : {"x86_64", "i686"}) {
    Str s;
    ReadPEResourceText(FixtureDll(arch), Str(), Str(), 6 | 0x80000000u, 17, 0, 0, s);
    EXPECT_EQ(S(s), "seventeen") << arch;
    TMemBufInfo buf;
    InitByteBuf(buf);
    ASSERT_TRUE(ReadResourceBytes(FixtureDll(arch), Str(), Str(), 10, 5, 7, 0, buf));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf.Data), buf.Size),
              std::string("deutsch\0", 8));
    TResourceToFind f;
    f.Type.Name = "ZUDTYPE";
    ASSERT_TRUE(ReadResourceFromFile(FixtureDll(arch), f, buf)); // appends
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf.Data), buf.Size),
              std::string("deutsch\0named\0", 14));
    ClearBuf(buf);
  }
  Str s;
  ReadPEResourceText(text, Str(), Str(), 6 | 0x80000000u, 17, 0, 0, s);
  EXPECT_TRUE(s.Empty());
}

TEST_F(DumpUtFile, IconsFromImagesAndIconFiles) {
  Str dll = FixtureDll("x86_64");
  int32_t size = 0;
  void* data = nullptr;
  // Group 1 holds 16 and 32 pixel images: 32 by 32 is asked for.
  ASSERT_TRUE(ExtractIconFromFile(dll, 0, 0x2020, size, data));
  EXPECT_EQ(DibSize(data), std::make_pair(32, 64));
  HICON icon = CreateIconFromResourceEx(static_cast<PBYTE>(data), static_cast<DWORD>(size), TRUE,
                                        0x00030000, 32, 32, 0);
  EXPECT_NE(icon, nullptr);
  if (icon) DestroyIcon(icon);
  MemFree(data);
  ASSERT_TRUE(ExtractIconFromFile(dll, 0, 0x1010, size, data));
  EXPECT_EQ(DibSize(data), std::make_pair(16, 32));
  MemFree(data);
  // The second group by position, and by its id (a negative index).
  Str second, byId;
  ExtractIconBytes(dll, 1, second);
  ExtractIconBytes(dll, -2, byId);
  ASSERT_FALSE(second.Empty());
  EXPECT_EQ(second, byId);
  EXPECT_EQ(static_cast<uint8_t>(second[40 + 64]), 0x33); // its colour bits
  Str none;
  ExtractIconBytes(dll, 2, none);
  EXPECT_TRUE(none.Empty());
  EXPECT_FALSE(ExtractIconFromFile(dll, 0, 0x1002020, size, data)); // no cursors in there

  // An icon file: its entry by index.
  Str ico = FixtureFile("fixture_a.ico"), raw;
  ReadFileToStr(ico, fmReadShared, raw);
  ASSERT_TRUE(ExtractIconFromFile(ico, 1, 0x2020, size, data));
  uint32_t bytes, offset;
  std::memcpy(&bytes, raw.Ptr() + 6 + 16 + 8, 4);
  std::memcpy(&offset, raw.Ptr() + 6 + 16 + 12, 4);
  ASSERT_EQ(static_cast<uint32_t>(size), bytes);
  EXPECT_EQ(std::string(static_cast<char*>(data), size), std::string(raw.Ptr() + offset, bytes));
  MemFree(data);
  EXPECT_FALSE(ExtractIconFromFile(ico, 2, 0x2020, size, data));
}

TEST_F(DumpUtFile, DamagedIconDataEndsCleanly) {
  Str raw;
  ReadFileToStr(FixtureFile("fixture_a.ico"), fmReadShared, raw);
  // An entry whose bytes reach past the end of the file.
  std::string bad(raw.Ptr(), raw.Length());
  uint32_t huge = 0x7FFFFFF0;
  std::memcpy(&bad[6 + 8], &huge, 4);
  int32_t size = 0;
  void* data = nullptr;
  EXPECT_FALSE(
      ExtractIconResource(bad.data(), static_cast<uint32_t>(bad.size()), 0, 0x2020, size, data));
  EXPECT_EQ(data, nullptr);
  // An image whose icon group claims many more entries than it holds.
  Str dll;
  ReadFileToStr(FixtureDll("x86_64"), fmReadShared, dll);
  TResourceToFind g;
  g.Type.Id = 14;
  TResourceInfo gi;
  ASSERT_EQ(FindPEResource(dll.Ptr(), static_cast<uint32_t>(dll.Length()), g, gi), ImageOk);
  ASSERT_TRUE(g.Found);
  std::string img(dll.Ptr(), dll.Length());
  img[gi.DataPos + 4] = '\xff';
  img[gi.DataPos + 5] = '\x7f';
  if (ExtractIconResource(img.data(), static_cast<uint32_t>(img.size()), 0, 0x2020, size, data))
    MemFree(data);
  for (size_t cut = 0; cut < img.size(); cut += 997)
    if (ExtractIconResource(img.data(), static_cast<uint32_t>(cut), 0, 0x2020, size, data))
      MemFree(data);
}

} // namespace
