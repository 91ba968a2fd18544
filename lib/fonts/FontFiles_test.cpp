// Names and faces of font files (Windows), judged by what fontconfig's
// fc-query read from the same files on the host.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "fonts/FontTestData.h"
#include "fonts/FontUt.h"
#include "fonts/FontUtEx.h"
#include "sys/SysUt.h"

namespace {

// The host's path as this system names it (Wine maps drive Z: to the root).
Str WinPath(const std::string& HostPath) {
  std::string p = "Z:" + HostPath;
  for (char& c : p)
    if (c == '/') c = '\\';
  return Str(p.c_str());
}

// Expected faces by file.
std::map<std::string, std::vector<ExpectedFace>> ExpectedByFile() {
  std::map<std::string, std::vector<ExpectedFace>> m;
  for (const ExpectedFace& e : ReadExpectedFaces()) m[e.File].push_back(e);
  return m;
}

bool FaceInstalled(const char* Face) {
  TFontFilter f;
  f.FaceName = Str(Face);
  return FindFonts(f);
}

int32_t InstalledFontCount(const char* Face) {
  TFontFilter f;
  f.FaceName = Str(Face);
  f.Flags = ffCollect;
  FindFonts(f);
  return f.MatchCount;
}

// The names of the files in the temporary folder that begin with Prefix.
std::set<std::string> TempFiles(const char* Prefix) {
  Str folder;
  GetTempFolder(folder);
  std::set<std::string> names;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((folder + Prefix + "*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  do names.insert(fd.cFileName);
  while (FindNextFileA(h, &fd));
  FindClose(h);
  return names;
}

TEST(FontFiles, NamesAgreeWithFontconfig) {
  auto files = ExpectedByFile();
  ASSERT_EQ(files.size(), 3u) << "no fc-query expectation in the build tree";
  for (const auto& [file, faces] : files) {
    SCOPED_TRACE(file);
    Str face, description;
    ReadFontNames(WinPath(file), face, description);
    EXPECT_EQ(face, faces[0].Family.c_str());
    if (EndsWith(file, ".fon"))
      EXPECT_EQ(description, "Zud Raster 8, 10");
    else
      EXPECT_EQ(description, face);
  }
}

TEST(FontFiles, FacesAgreeWithFontconfig) {
  auto files = ExpectedByFile();
  ASSERT_EQ(files.size(), 3u) << "no fc-query expectation in the build tree";
  for (const auto& [file, expected] : files) {
    SCOPED_TRACE(file);
    TFontFileInfo info;
    ASSERT_TRUE(ReadFontFileFaces(WinPath(file), info));
    ASSERT_GT(FontFileFaceCount(info), 0);
    const ExpectedFace& e = expected[0];
    std::set<int32_t> heights;
    for (int32_t i = 0; i < FontFileFaceCount(info); ++i) {
      const ENUMLOGFONTEXA* lf = FontFileFaceLogFont(info, i);
      ASSERT_NE(lf, nullptr);
      EXPECT_EQ(Str(lf->elfLogFont.lfFaceName), e.Family.c_str());
      if (e.PixelSize > 0) {
        // Raster faces: one per size, no outline metrics.
        EXPECT_EQ(info.Faces[i].Type & TRUETYPE_FONTTYPE, 0u);
        EXPECT_EQ(FontFileFaceOutline(info, i), nullptr);
        heights.insert(info.Faces[i].Metric.ntmTm.tmHeight);
        continue;
      }
      EXPECT_NE(info.Faces[i].Type & TRUETYPE_FONTTYPE, 0u);
      ASSERT_NE(FontFileFaceOutline(info, i), nullptr);
      Str family, style, full;
      FontFileFaceText(info, 0, i, family);
      FontFileFaceText(info, 2, i, style);
      FontFileFaceFullName(info, i, full);
      EXPECT_EQ(family, e.Family.c_str());
      EXPECT_EQ(style, e.Style.c_str());
      EXPECT_EQ(full, e.FullName.c_str());
      EXPECT_EQ(Str(reinterpret_cast<const char*>(lf->elfFullName)), e.FullName.c_str());
    }
    if (e.PixelSize > 0) {
      std::set<int32_t> sizes;
      for (const ExpectedFace& x : expected) sizes.insert(x.PixelSize);
      EXPECT_EQ(heights, sizes);
    }
    Str text;
    FontFileFaceText(info, 4, 0, text); // no such text
    EXPECT_TRUE(text.Empty());
    EXPECT_EQ(FontFileFaceLogFont(info, FontFileFaceCount(info)), nullptr);
    FreeFontFileInfo(info);
    EXPECT_EQ(FontFileFaceCount(info), 0);
  }
}

// Reading the faces adds the file for this process only and for the time of
// the call: afterwards the fixture's face is unknown again, and the
// machine's own fonts are all still there.
TEST(FontFiles, ReadingFacesChangesNoInstalledFonts) {
  auto files = ExpectedByFile();
  ASSERT_EQ(files.size(), 3u) << "no fc-query expectation in the build tree";
  const int32_t sans = InstalledFontCount("DejaVu Sans");
  ASSERT_GT(sans, 0);
  ASSERT_FALSE(FaceInstalled("ZudRaster"));
  for (const auto& [file, expected] : files) {
    TFontFileInfo info;
    EXPECT_TRUE(ReadFontFileFaces(WinPath(file), info)) << file;
  }
  EXPECT_FALSE(FaceInstalled("ZudRaster"));
  EXPECT_EQ(InstalledFontCount("DejaVu Sans"), sans);
}

// Files that are no fonts give no names and no faces, and the scalable-font
// resource file made on the way is gone afterwards, whatever happened.
TEST(FontFiles, NoFontsAndNoTemporaryFilesLeft) {
  auto files = ExpectedByFile();
  ASSERT_FALSE(files.empty()) << "no fc-query expectation in the build tree";
  std::string ttf;
  for (const auto& [file, e] : files)
    if (EndsWith(file, ".ttf")) ttf = file;
  const std::set<std::string> before = TempFiles("~fn");

  Str face("x"), description("y");
  Str notAFont = WinPath(FontTestDataPath("font_faces_expected.txt"));
  ReadFontNames(notAFont, face, description);
  EXPECT_TRUE(face.Empty());
  EXPECT_TRUE(description.Empty());
  TFontFileInfo info;
  EXPECT_FALSE(ReadFontFileFaces(notAFont, info));
  EXPECT_EQ(FontFileFaceCount(info), 0);
  EXPECT_FALSE(ReadFontFileFaces(Str("Z:\\no\\such\\font.ttf"), info));

  // The system's resource-file route itself, on a real TrueType file.
  ReadFontNamesViaResourceFile(WinPath(ttf), face, description);
  ReadFontNamesViaResourceFile(notAFont, face, description);
  EXPECT_TRUE(face.Empty());
  EXPECT_EQ(TempFiles("~fn"), before);
}

} // namespace
