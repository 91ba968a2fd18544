// Text output on a real device context (Windows). Expected sizes come from
// the font's own measurements, not from fixed pixel numbers: the system may
// substitute another font for the one asked for.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fonts/DCTxtOut.h"
#include "fonts/FontUt.h"
#include "gfx/Dcout.h"

namespace {

class TextOutput : public ::testing::Test {
protected:
  static constexpr int W = 400, H = 300;
  HDC DC = nullptr;
  HBITMAP Bitmap = nullptr;
  HGDIOBJ OldBitmap = nullptr, OldFont = nullptr;
  std::unique_ptr<TTxt_Font> Font;
  TEXTMETRICA Tm{};
  uint32_t* Pixels = nullptr;

  void SetUp() override {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = W;
    bi.bmiHeader.biHeight = -H;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    DC = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    Bitmap = CreateDIBSection(DC, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    Pixels = static_cast<uint32_t*>(bits);
    OldBitmap = SelectObject(DC, Bitmap);
    UseFont(0, DEFAULT_CHARSET);
    Clear();
  }
  void TearDown() override {
    SelectObject(DC, OldFont);
    SelectObject(DC, OldBitmap);
    DeleteObject(Bitmap);
    DeleteDC(DC);
  }
  void UseFont(int32_t Angle, uint8_t Charset) {
    LOGFONTA lf = DefaultLogFont;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    lf.lfHeight = -16;
    lf.lfEscapement = lf.lfOrientation = Angle;
    lf.lfCharSet = Charset;
    auto f = std::make_unique<TTxt_Font>(lf);
    HGDIOBJ old = SelectObject(DC, f->Handle);
    if (!OldFont) OldFont = old;
    Font = std::move(f);
    GetTextMetricsA(DC, &Tm);
  }
  void Clear() {
    for (int i = 0; i < W * H; ++i) Pixels[i] = 0xFFFFFF;
  }
  // Pixels that are no longer white, inside or outside a rectangle.
  int Inked(const RECT& R, bool Inside) {
    GdiFlush();
    int n = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        bool in = x >= R.left && x < R.right && y >= R.top && y < R.bottom;
        if (in == Inside && (Pixels[y * W + x] & 0xFFFFFF) != 0xFFFFFF) ++n;
      }
    return n;
  }
  // The width a line of Text takes: its advances and what the last glyph
  // reaches beyond its own.
  int32_t Width(const std::string& Text) {
    SIZE s{};
    GetTextExtentPoint32A(DC, Text.c_str(), static_cast<int>(Text.size()), &s);
    ABC abc{};
    uint8_t last = static_cast<uint8_t>(Text.back());
    if (GetCharABCWidthsA(DC, last, last, &abc) && abc.abcC < 0) s.cx -= abc.abcC;
    return s.cx;
  }
  TTextOutInfo Measure(const std::string& Text, uint32_t Flags, const RECT& R, int32_t Pitch = 0) {
    TTextOutInfo info;
    int32_t total = DrawTextInRectLen(DC, Flags, &info, R, Pitch, 0,
                                      static_cast<int32_t>(Text.size()), Text.c_str());
    EXPECT_EQ(total, info.TotalHeight);
    return info;
  }
};

// Each case: a text, flags and a rectangle width chosen from the measured
// widths, and the lines, widest line and block place that must come out.
TEST_F(TextOutput, WrappingTabsAlignmentAndHeight) {
  const int32_t h = Tm.tmHeight;
  const int32_t alpha = Width("Alpha"), beta = Width("Beta"), both = Width("Alpha Beta");
  const int32_t tabbed = 48 + Width("B");
  ASSERT_LT(Width("A"), 48);
  const int32_t narrow = alpha + 1; // "Alpha" fits, "Alpha B" does not
  ASSERT_LT(narrow, Width("Alpha B"));
  struct Case {
    const char* Name;
    std::string Text;
    uint32_t Flags;
    int32_t RectWidth;
    int32_t Lines, Widest;
    RECT Bounds; // relative to the rectangle (10, 20, 10 + width, 220)
  } cases[] = {
      {"wraps",
       "Alpha Beta",
       0,
       narrow,
       2,
       std::max(alpha, beta),
       {0, 0, std::max(alpha, beta), 2 * h}},
      {"no wrap", "Alpha Beta", dtNoWrap, narrow, 1, both, {0, 0, both, h}},
      {"line break",
       "Alpha\r\nBeta",
       0,
       300,
       2,
       std::max(alpha, beta),
       {0, 0, std::max(alpha, beta), 2 * h}},
      {"tab stop", "A\tB", 0, 300, 1, tabbed, {0, 0, tabbed, h}},
      {"right", "Alpha", dtRight, 300, 1, alpha, {300 - alpha, 0, 300, h}},
      {"centre",
       "Alpha",
       dtCenter,
       300,
       1,
       alpha,
       {(300 - alpha) / 2, 0, (300 - alpha) / 2 + alpha, h}},
      {"bottom", "Alpha", dtBottom, 300, 1, alpha, {0, 200 - h, alpha, 200}},
      {"middle", "Alpha", dtVCenter, 300, 1, alpha, {0, (200 - h) / 2, alpha, (200 - h) / 2 + h}},
      {"prefix", "&Alpha", dtPrefix, 300, 1, alpha, {0, 0, alpha, h}},
      {"blank tail", "Alpha\r\n", dtNoBlankTail, 300, 1, alpha, {0, 0, alpha, h}},
      {"counted tail", "Alpha\r\n", 0, 300, 2, alpha, {0, 0, alpha, 2 * h}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RECT r{10, 20, 10 + c.RectWidth, 220};
    TTextOutInfo info = Measure(c.Text, c.Flags, r);
    EXPECT_EQ(info.LineCount, c.Lines);
    EXPECT_EQ(info.MaxWidth, c.Widest);
    EXPECT_EQ(info.FontHeight, h);
    EXPECT_EQ(info.TotalHeight, c.Lines * h);
    EXPECT_EQ(info.Direction, 1u);
    EXPECT_EQ(info.Bounds.left, r.left + c.Bounds.left);
    EXPECT_EQ(info.Bounds.top, r.top + c.Bounds.top);
    EXPECT_EQ(info.Bounds.right, r.left + c.Bounds.right);
    EXPECT_EQ(info.Bounds.bottom, r.top + c.Bounds.bottom);
  }
}

TEST_F(TextOutput, LinePitch) {
  const int32_t h = Tm.tmHeight;
  RECT r{0, 0, 300, 300};
  const std::string three = "a\rb\rc";
  EXPECT_EQ(Measure(three, 0, r, -70).TotalHeight, 2 * MulDiv(h, 70, 100) + h);
  EXPECT_EQ(Measure(three, 0, r, -100).TotalHeight, 3 * h);
  EXPECT_EQ(Measure(three, 0, r, 4).TotalHeight, 2 * (h + 4) + h);
  EXPECT_EQ(Measure("", 0, r).TotalHeight, 0);
  EXPECT_EQ(Measure("", 0, r).LineCount, 0);
}

TEST_F(TextOutput, MeasuringDrawsNothingDrawingStaysInItsLines) {
  RECT r{20, 30, 300, 200};
  TTextOutInfo info = Measure("Alpha Beta\r\nGamma", 0, r);
  EXPECT_EQ(Inked(RECT{0, 0, W, H}, true), 0);
  SetTextColor(DC, RGB(0, 0, 0));
  DrawTextInRect(DC, dtDraw | dtNoLineFill, &info, r, 0, 0, Str("Alpha Beta\r\nGamma"));
  EXPECT_GT(Inked(info.Bounds, true), 0);
  EXPECT_EQ(Inked(info.Bounds, false), 0);

  // Line boxes are filled with the current brush unless asked not to.
  Clear();
  HGDIOBJ oldBrush = SelectObject(DC, GetStockObject(GRAY_BRUSH));
  DrawTextInRect(DC, dtDraw, &info, r, 0, 0, Str("Alpha"));
  GdiFlush();
  EXPECT_NE(Pixels[(info.Bounds.bottom - 1) * W + info.Bounds.right - 1] & 0xFFFFFF, 0xFFFFFFu);
  SelectObject(DC, oldBrush);
}

// Clipping keeps the ink in the rectangle and leaves the device context's
// clip region as it found it.
TEST_F(TextOutput, ClipsAndRestoresTheClipRegion) {
  RECT r{50, 50, 90, 60}; // far too small for the text
  SetTextColor(DC, RGB(0, 0, 0));
  DrawTextInRect(DC, dtDraw | dtNoLineFill | dtClip, nullptr, r, 0, 0,
                 Str("Alpha Beta Gamma Delta"));
  EXPECT_GT(Inked(r, true), 0);
  EXPECT_EQ(Inked(r, false), 0);
  HRGN probe = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(DC, probe), 0); // none before, none after

  IntersectClipRect(DC, 0, 0, 200, 200);
  DrawTextInRect(DC, dtDraw | dtClip, nullptr, r, 0, 0, Str("Alpha"));
  ASSERT_EQ(GetClipRgn(DC, probe), 1);
  RECT box;
  GetRgnBox(probe, &box);
  EXPECT_EQ(box.right, 200);
  EXPECT_EQ(box.bottom, 200);
  SelectClipRgn(DC, nullptr);
  DeleteObject(probe);
}

TEST_F(TextOutput, LongWords) {
  const int32_t word = Width("Abcdefghij");
  RECT r{0, 0, word / 2, 300};
  TTextOutInfo sticks = Measure("Abcdefghij", 0, r);
  EXPECT_EQ(sticks.LineCount, 1);
  EXPECT_EQ(sticks.MaxWidth, word);
  TTextOutInfo broken = Measure("Abcdefghij", dtBreakWords, r);
  EXPECT_GT(broken.LineCount, 1);
  EXPECT_LE(broken.MaxWidth, word / 2);
  TTextOutInfo widened = Measure("Abcdefghij Ab", dtWidenToWord, r);
  EXPECT_EQ(widened.LineCount, 2);
  EXPECT_EQ(widened.MaxWidth, word);
}

// Rotated fonts: the block is measured along the text direction.
TEST_F(TextOutput, RotatedText) {
  const int32_t alpha = Width("Alpha");
  RECT r{100, 50, 200, 250};
  const struct {
    int32_t Angle;
    uint32_t Direction;
  } cases[] = {{900, 2}, {1800, 4}, {2700, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Angle);
    UseFont(c.Angle, DEFAULT_CHARSET);
    const int32_t h = Tm.tmHeight;
    TTextOutInfo info = Measure("Alpha", 0, r);
    EXPECT_EQ(info.Direction, c.Direction);
    EXPECT_EQ(info.LineCount, 1);
    bool upright = c.Angle == 1800;
    EXPECT_EQ(info.Bounds.right - info.Bounds.left, upright ? alpha : h);
    EXPECT_EQ(info.Bounds.bottom - info.Bounds.top, upright ? h : alpha);
    // Where the text begins: bottom left upwards, bottom right upside
    // down, top right downwards.
    if (c.Angle == 900) {
      EXPECT_EQ(info.Bounds.left, r.left);
      EXPECT_EQ(info.Bounds.bottom, r.bottom);
    } else if (c.Angle == 1800) {
      EXPECT_EQ(info.Bounds.right, r.right);
      EXPECT_EQ(info.Bounds.bottom, r.bottom);
    } else {
      EXPECT_EQ(info.Bounds.right, r.right);
      EXPECT_EQ(info.Bounds.top, r.top);
    }
    // The wrap width is the rectangle's extent along the text.
    TTextOutInfo wide = Measure("Alpha Alpha", 0, RECT{0, 0, 2 * alpha, 2 * alpha + 100});
    EXPECT_EQ(wide.LineCount, upright ? 2 : 1);
    SetTextColor(DC, RGB(0, 0, 0));
    Clear();
    DrawTextInRect(DC, dtDraw | dtNoLineFill, &info, r, 0, 0, Str("Alpha"));
    EXPECT_GT(Inked(info.Bounds, true), 0);
    EXPECT_EQ(Inked(info.Bounds, false), 0);
  }
}

// A right-to-left font goes to the right edge with dtBidiAlign; another
// font loses dtRight there.
TEST_F(TextOutput, RightToLeftFonts) {
  RECT r{0, 0, 300, 100};
  UseFont(0, HEBREW_CHARSET);
  ASSERT_EQ(Tm.tmCharSet, HEBREW_CHARSET);
  TTextOutInfo rtl = Measure("Alpha", dtBidiAlign, r);
  EXPECT_EQ(rtl.Bounds.right, r.right);
  UseFont(0, ANSI_CHARSET);
  TTextOutInfo ltr = Measure("Alpha", dtBidiAlign | dtRight, r);
  EXPECT_EQ(ltr.Bounds.left, r.left);
}

TEST_F(TextOutput, FitsPathsToAWidth) {
  Str path("C:\\Program Files\\Some Vendor\\Some Product\\Data\\file.txt");
  SIZE full;
  GetTextExtent(path, DC, full);
  ASSERT_GT(full.cx, 0);
  SIZE tail;
  GetTextExtent(Str("C:\\...\\file.txt"), DC, tail);
  const int32_t max = tail.cx + (full.cx - tail.cx) / 3;
  Str fitted = path;
  FitTextToWidth(fitted, max, 0, DC);
  SIZE now;
  GetTextExtent(fitted, DC, now);
  EXPECT_LE(now.cx, max);
  EXPECT_NE(fitted.View().find("..."), std::string_view::npos);
  EXPECT_TRUE(fitted.View().ends_with("file.txt"));
  Str same = path;
  FitTextToWidth(same, full.cx, 0, DC);
  EXPECT_EQ(same, path);
}

TEST_F(TextOutput, TextRectsForShadows) {
  const RECT r{10, 20, 110, 70};
  const struct {
    int32_t Colour, DX, DY;
    RECT Main, Shadow;
  } cases[] = {
      {0x1FFFFFFF, 3, 3, {10, 20, 110, 70}, {0, 0, 0, 0}},
      {0x808080, 3, 2, {10, 20, 107, 68}, {13, 22, 110, 70}},
      {0x808080, -3, -2, {13, 22, 110, 70}, {10, 20, 107, 68}},
  };
  for (const auto& c : cases) {
    TTextParams p;
    p.ShadowColor = c.Colour;
    p.ShadowX = c.DX;
    p.ShadowY = c.DY;
    SetTextRects(r, p);
    EXPECT_TRUE(EqualRect(&p.LayoutRect, &r));
    EXPECT_TRUE(EqualRect(&p.MainRect, &c.Main)) << c.DX;
    EXPECT_TRUE(EqualRect(&p.ShadowRect, &c.Shadow)) << c.DX;
  }
}

TEST_F(TextOutput, ShadowedText) {
  const int32_t h = Tm.tmHeight, alpha = Width("Alpha");
  TTextParams p;
  p.TextColor = RGB(0, 0, 0);
  p.ShadowColor = RGB(255, 0, 0);
  p.ShadowX = 3;
  p.ShadowY = 3;
  p.Format = 0;
  SetTextRects(RECT{0, 0, 200, 100}, p);
  // Drawn in another place than laid out: both copies move along.
  RECT at{50, 60, 250, 160}, drawn;
  DrawTextWithEffects(DC, Str("Alpha"), at, p, dtDraw | dtNoLineFill, drawn);
  EXPECT_EQ(drawn.left, 50);
  EXPECT_EQ(drawn.top, 60);
  EXPECT_EQ(drawn.right, 53 + alpha);
  EXPECT_EQ(drawn.bottom, 63 + h);
  GdiFlush();
  int red = 0, black = 0;
  for (int i = 0; i < W * H; ++i) {
    red += (Pixels[i] & 0xFFFFFF) == 0xFF0000; // 0x00RRGGBB in the DIB
    black += (Pixels[i] & 0xFFFFFF) == 0;
  }
  EXPECT_GT(red, 0);
  EXPECT_GT(black, 0);
  EXPECT_EQ(Inked(drawn, false), 0);
}

TEST_F(TextOutput, BackgroundFills) {
  TTextFill fill;
  EXPECT_TRUE(SetSolidFill(fill, RGB(255, 0, 0)));
  EXPECT_FALSE(SetSolidFill(fill, RGB(255, 0, 0))); // unchanged
  const RECT area{10, 20, 60, 50};
  FillWithFill(DC, area, RECT{0, 0, W, H}, fill);
  GdiFlush();
  EXPECT_EQ(Pixels[30 * W + 30] & 0xFFFFFF, 0xFF0000u); // 0x00RRGGBB in the DIB
  EXPECT_EQ(Inked(area, false), 0);

  // A gradient spans the extent, but only the area gets painted: its
  // columns equal those of the same gradient drawn over the whole extent.
  Clear();
  fill.Colours[0] = RGB(0, 0, 0);
  fill.Colours[1] = RGB(0, 0, 255);
  fill.Horizontal = true;
  const RECT extent{0, 0, 200, H}, strip{120, 0, 160, H};
  FillWithFill(DC, strip, extent, fill);
  GdiFlush();
  EXPECT_EQ(Inked(strip, false), 0);
  std::vector<uint32_t> got(Pixels + 100 * W + 120, Pixels + 100 * W + 160);
  Clear();
  GradientFill(DC, extent, fill.Colours[0], fill.Colours[1], fill.Steps, fill.MaxBand, true);
  GdiFlush();
  EXPECT_EQ(got, std::vector<uint32_t>(Pixels + 100 * W + 120, Pixels + 100 * W + 160));
  EXPECT_NE(got.front(), got.back()); // a gradient, not one colour
  // The clip set for the gradient is gone again.
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(DC, rgn), 0);
  DeleteObject(rgn);

  Clear();
  SetSolidFill(fill, clNone);
  FillWithFill(DC, area, extent, fill);
  EXPECT_EQ(Inked(RECT{0, 0, W, H}, true), 0);
}

} // namespace
