// Names read from font file bytes, judged by fontconfig (fc-query) on the
// same files, and the readers' behaviour on damaged bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "fonts/FontTestData.h"
#include "fonts/FontUt.h"
#include "fonts/FontUtEx.h"

namespace {

uint32_t Size32(const std::vector<char>& B) {
  return static_cast<uint32_t>(B.size());
}

// The first face fc-query reported for each file.
std::map<std::string, ExpectedFace> FirstFaces() {
  std::map<std::string, ExpectedFace> m;
  for (const ExpectedFace& e : ReadExpectedFaces())
    if (e.Index == 0) m.emplace(e.File, e);
  return m;
}

std::string FixturePath() {
  return FontTestDataPath("zudraster.fon");
}

TEST(FontFileNames, AgreeWithFontconfig) {
  auto faces = FirstFaces();
  // The raster fixture and two TrueType files; fails when the expectation
  // could not be made.
  ASSERT_EQ(faces.size(), 3u) << "no fc-query expectation in the build tree";
  for (const auto& [file, e] : faces) {
    SCOPED_TRACE(file);
    std::vector<char> bytes = ReadBytes(file);
    ASSERT_FALSE(bytes.empty());
    Str face, description;
    if (EndsWith(file, ".fon")) {
      EXPECT_EQ(FontDataKind(bytes.data(), Size32(bytes)), FontDataResource);
      EXPECT_TRUE(ReadFontDirNames(bytes.data(), Size32(bytes), face, description));
      EXPECT_EQ(face, e.Family.c_str());
      EXPECT_EQ(description, "Zud Raster 8, 10"); // the module description behind its ":"
    } else {
      EXPECT_EQ(FontDataKind(bytes.data(), Size32(bytes)), FontDataSfnt);
      EXPECT_EQ(SfntFontCount(bytes.data(), Size32(bytes)), 1);
      Str style, full;
      EXPECT_TRUE(ReadSfntName(bytes.data(), Size32(bytes), 0, 1, face));
      EXPECT_TRUE(ReadSfntName(bytes.data(), Size32(bytes), 0, 2, style));
      EXPECT_TRUE(ReadSfntName(bytes.data(), Size32(bytes), 0, 4, full));
      EXPECT_EQ(face, e.Family.c_str());
      EXPECT_EQ(style, e.Style.c_str());
      EXPECT_EQ(full, e.FullName.c_str());
      EXPECT_FALSE(ReadFontDirNames(bytes.data(), Size32(bytes), face, description));
    }
  }
}

// Every prefix of a font file either gives the whole answer or none: the
// readers never read past the bytes they are given (ASan watches).
TEST(FontFileNames, TruncatedFilesNeverReadPastTheirBytes) {
  std::vector<char> fon = ReadBytes(FixturePath());
  ASSERT_FALSE(fon.empty());
  Str fullFace, fullDesc;
  ASSERT_TRUE(ReadFontDirNames(fon.data(), Size32(fon), fullFace, fullDesc));
  for (uint32_t n = 0; n < fon.size(); ++n) {
    std::vector<char> cut(fon.begin(), fon.begin() + n); // exact size, so ASan sees overruns
    Str face, desc;
    if (ReadFontDirNames(cut.data(), n, face, desc)) {
      EXPECT_EQ(face, fullFace) << n;
    }
  }

  auto faces = FirstFaces();
  std::string ttf;
  for (const auto& [file, e] : faces)
    if (EndsWith(file, ".ttf")) ttf = file;
  ASSERT_FALSE(ttf.empty());
  std::vector<char> bytes = ReadBytes(ttf);
  Str full;
  ASSERT_TRUE(ReadSfntName(bytes.data(), Size32(bytes), 0, 1, full));
  // The name table lies near the end of the file: cut at many places up to it.
  for (uint32_t n = 0; n < bytes.size(); n += (n < 4096 ? 1 : 509)) {
    std::vector<char> cut(bytes.begin(), bytes.begin() + n);
    Str name;
    if (ReadSfntName(cut.data(), n, 0, 1, name)) {
      EXPECT_EQ(name, full) << n;
    }
  }
}

// A collection of two fonts made from one TrueType file (table offsets
// moved behind the collection header); a count beyond the bytes is capped.
TEST(FontFileNames, CollectionsAndHostileCounts) {
  std::string ttf;
  for (const auto& [file, e] : FirstFaces())
    if (EndsWith(file, ".ttf")) ttf = file;
  ASSERT_FALSE(ttf.empty());
  std::vector<char> font = ReadBytes(ttf);
  Str family;
  ASSERT_TRUE(ReadSfntName(font.data(), Size32(font), 0, 1, family));

  const uint32_t head = 20; // "ttcf", version, count 2, two offsets
  std::vector<uint8_t> ttc = {'t', 't', 'c', 'f', 0, 1,    0, 0, 0, 0,
                              0,   2,   0,   0,   0, head, 0, 0, 0, head};
  ttc.insert(ttc.end(), font.begin(), font.end());
  uint32_t tables = uint32_t(ttc.at(head + 4)) << 8 | ttc.at(head + 5);
  for (uint32_t i = 0; i < tables; ++i) {
    // Each table offset moves behind the collection header.
    uint8_t* p = &ttc.at(head + 12 + 16 * i + 8);
    uint32_t v = (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]) + head;
    for (int k = 0; k < 4; ++k) p[k] = uint8_t(v >> (24 - 8 * k));
  }
  uint32_t size = static_cast<uint32_t>(ttc.size());
  EXPECT_EQ(FontDataKind(ttc.data(), size), FontDataSfnt);
  EXPECT_EQ(SfntFontCount(ttc.data(), size), 2);
  Str name;
  EXPECT_TRUE(ReadSfntName(ttc.data(), size, 1, 1, name));
  EXPECT_EQ(name, family);
  EXPECT_FALSE(ReadSfntName(ttc.data(), size, 2, 1, name));
  EXPECT_TRUE(name.Empty());

  // A header claiming 2^32 - 1 fonts: only as many offsets as the bytes hold.
  std::vector<uint8_t> hostile = {'t',  't',  'c',  'f',  0, 1, 0, 0,
                                  0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
  EXPECT_EQ(SfntFontCount(hostile.data(), static_cast<uint32_t>(hostile.size())), 1);
  EXPECT_FALSE(ReadSfntName(hostile.data(), static_cast<uint32_t>(hostile.size()), 0, 1, name));
  EXPECT_EQ(FontDataKind("not a font", 10), FontDataUnknown);
}

TEST(CharsetNames, TableBothWays) {
  const struct {
    const char* Name;
    int Value;
  } table[] = {{"ANSI", 0},       {"DEFAULT", 1},      {"SYMBOL", 2},    {"MAC", 77},
               {"SHIFTJIS", 128}, {"HANGEUL", 129},    {"GB2312", 134},  {"CHINESEBIG5", 136},
               {"JOHAB", 130},    {"GREEK", 161},      {"TURKISH", 162}, {"VIETNAMESE", 163},
               {"HEBREW", 177},   {"ARABIC", 178},     {"BALTIC", 186},  {"RUSSIAN", 204},
               {"THAI", 222},     {"EASTEUROPE", 238}, {"OEM", 255}};
  for (const auto& t : table) {
    Str name;
    CharsetName(t.Value, name);
    EXPECT_EQ(name, t.Name);
    EXPECT_EQ(CharsetByName(Str(t.Name)), t.Value);
  }
  EXPECT_EQ(CharsetByName(Str("russian")), 204);
  EXPECT_EQ(CharsetByName(Str("Klingon")), 0);
  Str name("x");
  CharsetName(99, name);
  EXPECT_TRUE(name.Empty());
  CharsetName(-1, name);
  EXPECT_TRUE(name.Empty());
}

} // namespace
