// Font objects and the search over the installed fonts (Windows).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "fonts/FontUt.h"

namespace {

class FontObjects : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitFontUt(); }
};

LOGFONTA FaceFont(const char* Face, int32_t Height) {
  LOGFONTA lf = DefaultLogFont;
  std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
  std::strcpy(lf.lfFaceName, Face);
  lf.lfHeight = Height;
  return lf;
}

// What the system made of a handle.
LOGFONTA HandleFont(HFONT F) {
  LOGFONTA lf{};
  EXPECT_EQ(GetObjectA(F, sizeof lf, &lf), int(sizeof lf));
  return lf;
}

TEST_F(FontObjects, ChangesNotifyUnlessLocked) {
  TTxt_Font f(FaceFont("DejaVu Sans", -11));
  int calls = 0;
  f.OnChange = [&](TTxt_Font& Font) {
    EXPECT_EQ(&Font, &f);
    ++calls;
  };
  f.SetSize(10);
  EXPECT_EQ(calls, 1);
  f.SetSize(10);                                      // no change, no event
  f.SetName(Str("dejavu sans"));                      // the same face in other letters
  f.SetName(Str("An overly long face name of 32 c")); // 32 characters: ignored
  f.SetStyle(0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Str(f.LogFont.lfFaceName), "DejaVu Sans");

  f.UpdateLock = 1;
  f.SetStyle(fsBold | fsItalic);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(f.ChangedWhileLocked, 1);
  EXPECT_EQ(HandleFont(f.Handle).lfWeight, FW_BOLD); // the handle follows all the same
  f.UpdateLock = 0;
  f.Changed(); // the owner delivers the pending change
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(f.ChangedWhileLocked, 0);

  // The colour fires the event but keeps the handle.
  HFONT before = f.Handle;
  f.SetColor(0x0000FF);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(f.Handle, before);
  f.SetColor(0x0000FF);
  EXPECT_EQ(calls, 3);
}

TEST_F(FontObjects, PointsAndHeightsRoundTripAtEveryResolution) {
  for (int32_t dpi : {72, 96, 120, 144, 192, 300, 600}) {
    for (int32_t points = 1; points <= 200; ++points) {
      int32_t h = PointsToHeight(points, dpi);
      ASSERT_EQ(HeightToPoints(h, dpi), points) << dpi << " " << points;
    }
  }
  TTxt_Font f(FaceFont("DejaVu Sans", -11));
  f.Resolution = 96;
  f.SetSize(10);
  EXPECT_EQ(f.LogFont.lfHeight, -13);
  EXPECT_EQ(f.Size, 10);
  EXPECT_EQ(HandleFont(f.Handle).lfHeight, -13);
  f.Resolution = 120;
  f.SetSizeForce(10);
  EXPECT_EQ(f.LogFont.lfHeight, -17);
  EXPECT_EQ(f.Size, 10);
  // A logical font whose height is not a whole number of points reads as
  // the nearest size.
  f.Resolution = 96;
  f.AssignLogFont(FaceFont("DejaVu Sans", -11));
  EXPECT_EQ(f.Size, 8);
}

TEST_F(FontObjects, CharsetIsChosenAndRestoredByName) {
  TTxt_Font f(FaceFont("DejaVu Sans", -16));
  EXPECT_EQ(f.Charset, DEFAULT_CHARSET);
  f.SetCharset(RUSSIAN_CHARSET);
  EXPECT_EQ(f.Charset, RUSSIAN_CHARSET);
  EXPECT_EQ(HandleFont(f.Handle).lfCharSet, RUSSIAN_CHARSET);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, f.Handle);
  EXPECT_EQ(GetDCCharset(dc), RUSSIAN_CHARSET);
  SelectObject(dc, old);
  DeleteDC(dc);

  // A logical font of another set; a new name brings the chosen set back.
  f.AssignLogFont(FaceFont("DejaVu Sans", -16));
  EXPECT_EQ(f.LogFont.lfCharSet, DEFAULT_CHARSET);
  f.SetName(Str("DejaVu Sans Mono"));
  EXPECT_EQ(f.LogFont.lfCharSet, RUSSIAN_CHARSET);
  Str name;
  f.GetName(name);
  EXPECT_EQ(name, "DejaVu Sans Mono");
}

TEST_F(FontObjects, StylesAndDirections) {
  TTxt_Font f(FaceFont("DejaVu Sans", -16));
  f.SetStyle(fsBold | fsUnderline);
  EXPECT_EQ(f.LogFont.lfWeight, FW_BOLD);
  EXPECT_EQ(f.GetFontStyle(), fsBold | fsUnderline);
  LOGFONTA heavy = f.LogFont;
  heavy.lfWeight = 800;
  EXPECT_EQ(GetLogFontStyle(heavy) & fsBold, fsBold);
  f.SetStyle(fsItalic | fsStrikeOut);
  EXPECT_EQ(f.LogFont.lfWeight, FW_NORMAL);
  EXPECT_EQ(HandleFont(f.Handle).lfItalic, 1);

  const struct {
    uint32_t Bits;
    int32_t Angle;
  } directions[] = {{1, 0}, {2, 900}, {4, 1800}, {8, 2700}, {6, 900}, {0, 0}};
  for (const auto& d : directions) {
    f.SetTextDirection(d.Bits);
    EXPECT_EQ(f.LogFont.lfEscapement, d.Angle) << d.Bits;
    EXPECT_EQ(f.LogFont.lfOrientation, d.Angle) << d.Bits;
  }
}

TEST_F(FontObjects, CreatedFromHandles) {
  HFONT source = CreateFontIndirectA(&DefaultLogFont);
  LOGFONTA lf = FaceFont("DejaVu Sans Mono", -20);
  HFONT mono = CreateFontIndirectA(&lf);
  auto f = TTxt_Font::CreateFromHandle(mono);
  EXPECT_TRUE(SameLogFont(f->LogFont, lf));
  EXPECT_NE(f->Handle, mono); // its own handle
  EXPECT_EQ(f->Size, 15);

  // Not a font: the default logical font.
  auto g = TTxt_Font::CreateFromHandle(static_cast<HFONT>(GetStockObject(WHITE_BRUSH)));
  ASSERT_NE(g->Handle, nullptr);
  EXPECT_TRUE(SameLogFont(g->LogFont, HandleFont(g->Handle)));
  EXPECT_EQ(Str(g->LogFont.lfFaceName), "MS Sans Serif");

  // AssignHandle fires the change; a handle without a logical font leaves
  // the object as it was.
  int calls = 0;
  g->OnChange = [&](TTxt_Font&) { ++calls; };
  g->AssignHandle(nullptr);
  EXPECT_EQ(calls, 0);
  g->AssignHandle(mono);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Str(g->LogFont.lfFaceName), "DejaVu Sans Mono");
  DeleteObject(source);
  DeleteObject(mono);
}

// Sizes scale with the system font's height against the neutral 16.
TEST_F(FontObjects, ScaleToFont) {
  const int32_t saved = FontUtDialogBaseUnits;
  const struct {
    int32_t Units, Value, Scaled;
  } cases[] = {{MAKELONG(8, 16), 74, 74},
               {MAKELONG(8, 20), 74, 93},
               {MAKELONG(6, 13), 22, 18},
               {MAKELONG(8, 20), -10, -13}};
  for (const auto& c : cases) {
    FontUtDialogBaseUnits = c.Units;
    int32_t v = c.Value;
    ScaleToFont(v);
    EXPECT_EQ(v, c.Scaled) << c.Value;
  }
  FontUtDialogBaseUnits = saved;
}

class FontSearch : public ::testing::Test {};

TEST_F(FontSearch, FaceTypeAndStyleFilters) {
  struct Case {
    const char* Face;
    uint32_t Flags;
    bool Found;
  } cases[] = {
      {"DejaVu Sans", 0, true},
      {"dejavu sans", ffTrueType, true},
      {"No Such Face Anywhere", 0, false},
      {"DejaVu*", ffFaceIsMask, true},
      {"Dej?Vu Sans M*", ffFaceIsMask, true},
      {"DejaVu*", 0, false}, // not a mask without the flag
      {"DejaVu Sans", ffRaster, false},
      {"DejaVu Sans", ffBoldWeight | ffItalic, true},
      {"DejaVu Sans", ffUnderlined, false}, // installed fonts are not underlined
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Face);
    TFontFilter f;
    f.FaceName = Str(c.Face);
    f.Flags = c.Flags;
    EXPECT_EQ(FindFonts(f), c.Found) << c.Flags;
  }
}

TEST_F(FontSearch, CollectsEveryMatchingFont) {
  TFontFilter f;
  f.FaceName = Str("DejaVu*");
  f.Flags = ffFaceIsMask | ffBoldWeight | ffCollect;
  ASSERT_TRUE(FindFonts(f));
  ASSERT_EQ(f.Result.Count, f.MatchCount);
  ASSERT_GT(f.Result.Count, 1);
  for (int32_t i = 0; i < f.Result.Count; ++i) {
    ENUMLOGFONTEXA e;
    ASSERT_TRUE(GetBufItem(f.Result, i, &e));
    EXPECT_EQ(std::strncmp(e.elfLogFont.lfFaceName, "DejaVu", 6), 0);
    EXPECT_GE(e.elfLogFont.lfWeight, FW_BOLD);
  }
}

// The caller's item size decides how much of each record is kept; the
// search never reads behind a record for a larger one.
TEST_F(FontSearch, ResultItemSizeOfTheCaller) {
  for (int32_t size : {int32_t(sizeof(LOGFONTA)), int32_t(sizeof(ENUMLOGFONTEXA)) + 64}) {
    TFontFilter f;
    f.FaceName = Str("DejaVu Sans");
    f.Flags = ffCollect;
    InitItemBuf(f.Result, 8, size, 0);
    ASSERT_TRUE(FindFonts(f));
    ASSERT_EQ(f.Result.Count, f.MatchCount);
    const uint8_t* item = BufItemAddress(f.Result, 0);
    EXPECT_EQ(std::strcmp(reinterpret_cast<const LOGFONTA*>(item)->lfFaceName, "DejaVu Sans"), 0);
    for (int32_t i = int32_t(sizeof(ENUMLOGFONTEXA)); i < size; ++i) EXPECT_EQ(item[i], 0) << i;
  }
}

// With each character set once, the search is true only when the face
// exists in every listed set.
TEST_F(FontSearch, EachListedCharsetOnce) {
  // The sets the face has, as the system enumerates them.
  TFontFilter all;
  all.FaceName = Str("DejaVu Sans");
  all.Flags = ffCollect;
  ASSERT_TRUE(FindFonts(all));
  std::vector<uint8_t> sets;
  for (int32_t i = 0; i < all.Result.Count; ++i) {
    ENUMLOGFONTEXA e;
    GetBufItem(all.Result, i, &e);
    sets.push_back(e.elfLogFont.lfCharSet);
  }
  auto has = [&](uint8_t s) { return std::find(sets.begin(), sets.end(), s) != sets.end(); };
  ASSERT_TRUE(has(ANSI_CHARSET));
  uint8_t missing = 0;
  for (uint8_t s : {THAI_CHARSET, SHIFTJIS_CHARSET, HANGEUL_CHARSET, GB2312_CHARSET})
    if (!has(s)) missing = s;
  ASSERT_NE(missing, 0) << "the face has every set tried";
  uint8_t second = has(RUSSIAN_CHARSET) ? RUSSIAN_CHARSET : GREEK_CHARSET;
  ASSERT_TRUE(has(second));

  const struct {
    uint8_t A, B;
    bool Found;
  } cases[] = {{ANSI_CHARSET, second, true}, {ANSI_CHARSET, missing, false}};
  for (const auto& c : cases) {
    TFontFilter f;
    f.FaceName = Str("DejaVu Sans");
    f.Flags = ffEachCharsetOnce;
    f.CharsetCount = 2;
    f.Charsets[0] = c.A;
    f.Charsets[1] = c.B;
    EXPECT_EQ(FindFonts(f), c.Found) << int(c.B);
    EXPECT_EQ(f.CharsetUsed[0], 1);
  }
}

} // namespace
