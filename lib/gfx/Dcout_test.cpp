// Drawing helpers, read back pixel by pixel with GetDIBits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/DcBmpUt_bitmap.h"
#include "gfx/DcBmpUt_testutil.h"
#include "gfx/Dcout.h"
#include "gfx/GraphUt.h"

using namespace bmptest;

namespace {

// Colours are COLORREF values with red in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
// The pixels read back are compared with them directly.
constexpr uint32_t White = 0xFFFFFF, Red = 0x0000FF, Blue = 0xFF0000, Green = 0x008000;

// A 32-bit DIB section to draw on, white to start with.
struct TCanvas {
  // Owned by the canvas: made in the constructor and freed in the destructor. Hand a canvas on by
  // reference, as the Row lambda further down does.
  TMemBitmap B;
  int W, H;
  TCanvas(int Width, int Height, uint32_t Fill = White) : W(Width), H(Height) {
    CreateMemBitmap(nullptr, W, H, 32, nullptr, 0, B, BmpPresets[1]);
    const RECT R = {0, 0, W, H};
    // Filling the whole area first gives each pixel a known value, so a test can also tell where
    // nothing was drawn.
    FillRectColor(B.DC, R, Fill);
  }
  ~TCanvas() { FreeMemBitmap(B); }
  HDC DC() const { return B.DC; }
  std::vector<uint32_t> Pixels() const { return ReadDCPixels(B.DC); }
  // Pixels run row by row from the top, so (X, Y) sits at Y * W + X. Each call reads the whole
  // bitmap back, which is why loops over many pixels take one copy from Pixels() instead.
  uint32_t At(int X, int Y) const { return Pixels()[static_cast<size_t>(Y) * W + X]; }
  // One character per pixel: '.' white, '#' the first colour, 'o' the second, '?' others.
  std::string Map(uint32_t First, uint32_t Second = 0x1000000) const {
    // White is tested first, then First, then Second. The default for Second has a bit above the
    // 24 colour bits, so no plain colour matches it and 'o' does not appear unless a second colour
    // is given.
    std::string S;
    const std::vector<uint32_t> P = Pixels();
    for (int Y = 0; Y < H; ++Y) {
      for (int X = 0; X < W; ++X) {
        const uint32_t C = P[static_cast<size_t>(Y) * W + X];
        S += C == White ? '.' : C == First ? '#' : C == Second ? 'o' : '?';
      }
      // The line break makes each row W + 1 characters long. Tests that index into the map of a
      // 10-pixel-wide canvas therefore step by 11.
      S += '\n';
    }
    return S;
  }
};

// Joins the rows in the format Map returns, a line break after each one, so an expected picture
// can be compared as one string.
std::string Lines(std::initializer_list<const char*> Rows) {
  std::string S;
  for (const char* R : Rows) S += std::string(R) + "\n";
  return S;
}

// Right and bottom are exclusive, as in GDI: {1, 1, 9, 7} covers columns 1 to 8 and rows 1 to 6.
bool SameRect(const RECT& R, int L, int T, int Ri, int B) {
  return R.left == L && R.top == T && R.right == Ri && R.bottom == B;
}

class Dcout : public ::testing::Test {
protected:
  // Runs InitDcout once, before the first test of the suite, so the tests can call the helpers
  // without a setup of their own.
  static void SetUpTestSuite() { InitDcout(); }
};

} // namespace

TEST_F(Dcout, FrameRectEdgesAndTheRectangleInside) {
  {
    TCanvas C(10, 8);
    RECT R = {1, 1, 9, 7};
    // Flag 1 paints the left side only. Left goes 1 + 3 = 4 and right 9 - 3 = 6, although nothing
    // is painted on the right. Ring K covers rows 1 + K to 6 - K, which gives the slanted ends in
    // the map.
    FrameRectColor(C.DC(), R, 3, 3, Red, 1);
    EXPECT_TRUE(SameRect(R, 4, 1, 6, 7)) << "all four edges move without a corner mode";
    // Each ring's edge runs between the ring's own corners (mitred).
    EXPECT_EQ(C.Map(Red), Lines({"..........", ".#........", ".##.......", ".###......",
                                 ".###......", ".##.......", ".#........", ".........."}));
  }
  {
    TCanvas C(10, 8);
    RECT R = {1, 1, 9, 7};
    // Same call with the corner mode 0x20 added to the left-side flag: right now stays at 9.
    FrameRectColor(C.DC(), R, 3, 3, Red, 0x21);
    EXPECT_TRUE(SameRect(R, 4, 1, 9, 7)) << "with a corner mode only the left edge moves";
  }
  // Zero thickness must neither paint nor move the rectangle, with and without the corner mode.
  // The second call gives a thickness of 2 to top and bottom, but its flags name only the left and
  // right sides, whose thickness is 0.
  for (uint32_t Flags : {0u, 0x20u}) {
    TCanvas C(10, 8);
    RECT R = {1, 1, 9, 7};
    FrameRectColor(C.DC(), R, 0, 0, Red, 15 | Flags);
    FrameRectColor(C.DC(), R, 2, 0, Red, 1 | 4 | Flags); // top and bottom thickness unused
    EXPECT_TRUE(SameRect(R, 1, 1, 9, 7));
    EXPECT_EQ(C.Map(Red).find('#'), std::string::npos);
  }
  {
    TCanvas C(10, 8);
    RECT R = {1, 1, 9, 7};
    // The first thickness and colour belong to top and bottom, the second to the sides. So left
    // and right move by 2 (1 to 3, 9 to 7) and top and bottom by 1 (1 to 2, 7 to 6).
    FrameRectColors(C.DC(), R, 1, 2, Blue, Red, 15 | 0x20);
    EXPECT_TRUE(SameRect(R, 3, 2, 7, 6));
    // The side edges own the corners with 0x20.
    EXPECT_EQ(C.Map(Red, Blue), Lines({"..........", ".##oooo##.", ".##....##.", ".##....##.",
                                       ".##....##.", ".##....##.", ".##oooo##.", ".........."}));
  }
  {
    RECT R = {0, 0, 10, 10}; // no DC: only the rectangle moves
    // A null DC makes the call a pure layout step. The sides move in by 2 and top and bottom by 1,
    // the same arithmetic as when painting.
    FrameRectColor(nullptr, R, 1, 2, Red, 15);
    EXPECT_TRUE(SameRect(R, 2, 1, 8, 9));
  }
}

TEST_F(Dcout, BevelsOfSeveralRings) {
  {
    TCanvas C(10, 8);
    RECT R = {1, 1, 9, 7};
    Frame3DColor(C.DC(), R, 2, Red, Blue, 0);
    // Two rings take 2 pixels from each side: 1 + 2 = 3 at left and top, 9 - 2 = 7 and 7 - 2 = 5
    // at right and bottom.
    EXPECT_TRUE(SameRect(R, 3, 3, 7, 5));
    const std::string M = C.Map(Red, Blue);
    // Looks up a character in the map: 10 pixels and a line break make 11 per row.
    auto At = [&](int X, int Y) { return M[static_cast<size_t>(Y) * 11 + X]; };
    for (int K = 0; K < 2; ++K) { // ring K: light left and top, shade right and bottom
      EXPECT_EQ(At(1 + K, 4), '#');
      EXPECT_EQ(At(4, 1 + K), '#');
      EXPECT_EQ(At(8 - K, 4), 'o');
      EXPECT_EQ(At(4, 6 - K), 'o');
    }
    // Bottom-left and top-right are where a light and a shade edge meet, so these two checks pin
    // down which colour wins each corner.
    EXPECT_EQ(At(1, 6), '#') << "the light edge starts at the bottom-left corner";
    EXPECT_EQ(At(8, 1), 'o') << "the shade edge starts at the top-right corner";
    EXPECT_EQ(At(4, 3), '.');
  }
  {
    TCanvas C(10, 8);
    RECT R = {1, 1, 9, 7};
    // With these flags the left side is not drawn. Left stays at 1 while the other three sides
    // still move by the two rings.
    Frame3DColor(C.DC(), R, 2, Red, Blue, 0x4000 | 0x100);
    EXPECT_TRUE(SameRect(R, 1, 3, 7, 5)) << "the undrawn left side does not move";
    const std::string M = C.Map(Red, Blue);
    // Rows 3 and 4 lie between the two top rings and the two bottom rings. Column 1 must be white
    // there, since only a left edge would paint it.
    for (int Y = 3; Y <= 4; ++Y) EXPECT_EQ(M[static_cast<size_t>(Y) * 11 + 1], '.') << Y;
    // Top and bottom of both rings start at the unmoved left side; the
    // bottom reaches its corner pixel.
    for (int Y : {1, 2}) EXPECT_EQ(M[static_cast<size_t>(Y) * 11 + 1], '#') << Y;
    for (int Y : {5, 6}) EXPECT_EQ(M[static_cast<size_t>(Y) * 11 + 1], 'o') << Y;
  }
  // A light colour equal to the shade, or clNone, must give the same picture: each side in the
  // shade colour, with no gap at the corners.
  for (uint32_t Light : {static_cast<uint32_t>(Blue), clNone}) {
    TCanvas C(10, 8);
    RECT R = {1, 1, 9, 7};
    Frame3DColor(C.DC(), R, 1, Light, Blue, 0);
    const std::string M = C.Map(Red, Blue);
    EXPECT_EQ(M, Lines({"..........", ".oooooooo.", ".o......o.", ".o......o.", ".o......o.",
                        ".o......o.", ".oooooooo.", ".........."}))
        << "one colour draws the whole bevel";
  }
  {
    TCanvas C(10, 8);
    RECT R = {1, 1, 9, 7};
    // Layers are drawn from the outside in, each starting from the rectangle the one before it
    // left. The first ring is column 1 and the second column 2, and the rectangle shrinks by both
    // widths.
    const TFrame3DLayer Items[] = {{1, Red, Red, 0}, {1, Blue, Blue, 0}};
    Frame3DLayers(C.DC(), R, TFrame3DLayers{2, Items});
    EXPECT_TRUE(SameRect(R, 3, 3, 7, 5));
    EXPECT_EQ(C.At(1, 3), Red);
    EXPECT_EQ(C.At(2, 3), Blue);
  }
}

TEST_F(Dcout, ParallelDashedAndDottedLines) {
  {
    TCanvas C(12, 8);
    // The end point is exclusive, so x runs from 0 to 9. The further lines are added below the
    // first: a count of 3 starting at y = 3 fills rows 3, 4 and 5.
    DrawParallelLines(C.DC(), 0, 3, 10, 3, 3, Red);
    DrawParallelLines(C.DC(), 5, 5, 5, 5, 3, Red); // a point: nothing
    EXPECT_EQ(C.Map(Red), Lines({"............", "............", "............", "##########..",
                                 "##########..", "##########..", "............", "............"}));
  }
  {
    TCanvas C(14, 3);
    // Four pixels on, two off: 0 to 3 and 6 to 9 are drawn, and the second gap ends exactly at the
    // line's end, 12.
    DrawPatternLine(C.DC(), 0, 1, 12, 1, 4, 2, Red, 0);
    EXPECT_EQ(C.Map(Red), Lines({"..............", "####..####....", ".............."}));
  }
  {
    TCanvas C(8, 4);
    // A raster mode other than the default is selected first, so the check after the two calls
    // shows that the helper puts back the caller's mode and not just the default one.
    const int OldRop = SetROP2(C.DC(), R2_MASKPEN);
    XorParallelLines(C.DC(), 0, 1, 8, 1, 2, Red);
    // Xor with white flips the pen's bits: 0xFFFFFF ^ 0x0000FF = 0xFFFF00.
    EXPECT_EQ(C.At(3, 1), White ^ Red);
    XorParallelLines(C.DC(), 0, 1, 8, 1, 2, Red);
    EXPECT_EQ(C.Map(Red).find_first_not_of(".\n"), std::string::npos) << "xor twice restores";
    EXPECT_EQ(GetROP2(C.DC()), R2_MASKPEN);
    SetROP2(C.DC(), OldRop);
  }
  {
    TCanvas C(8, 5);
    const RECT R = {0, 0, 8, 5};
    // One pixel on, one off. In the top row, 0, 2, 4 and 6 belong to the top edge, while 7 is the
    // first pixel of the right edge; hence the two neighbouring marks at the corner. The bottom
    // edge runs leftwards from 7, so it hits 7, 5, 3 and 1.
    DrawDottedFrame(C.DC(), R, 1, 1, Red, 15, 0);
    // Each edge starts its pattern afresh, clockwise from the top-left corner.
    EXPECT_EQ(C.Map(Red), Lines({"#.#.#.##", "........", "#......#", "........", "##.#.#.#"}));
  }
  {
    TCanvas C(6, 4);
    const RECT R = {1, 1, 5, 3};
    FillRectLines(C.DC(), R, Blue);
    EXPECT_EQ(C.Map(Blue), Lines({"......", ".####.", ".####.", "......"}));
  }
}

TEST_F(Dcout, GradientBands) {
  // Folds a row into pairs of colour and length. Neighbouring bands of equal colour merge, so the
  // number of runs equals the number of bands only while each band differs from the next.
  auto Runs = [](const std::vector<uint32_t>& Row) {
    std::vector<std::pair<uint32_t, int>> R;
    for (uint32_t C : Row)
      if (!R.empty() && R.back().first == C)
        ++R.back().second;
      else
        R.push_back({C, 1});
    return R;
  };
  auto Row = [](const TCanvas& C, int Y) {
    const std::vector<uint32_t> P = C.Pixels();
    return std::vector<uint32_t>(P.begin() + Y * C.W, P.begin() + (Y + 1) * C.W);
  };
  {
    TCanvas C(10, 2);
    GradientFill(C.DC(), RECT{0, 0, 10, 2}, 0x000000, 0x0000FF, 20, 0, true);
    const auto R = Runs(Row(C, 0));
    ASSERT_EQ(R.size(), 10u) << "20 steps over 10 pixels: 10 bands of one pixel";
    EXPECT_EQ(R.front().first, 0x000000u);
    // Band 5 is the blend at 5 of 10, yet the last band is the exact end colour rather than the
    // blend at 9 of 10.
    EXPECT_EQ(R[5].first, BlendColors(0, 0xFF, 5, 10));
    EXPECT_EQ(R.back().first, 0x0000FFu);
  }
  // Two ways to get one solid fill in the start colour: zero steps between different colours, and
  // nine steps between equal ones.
  for (auto [A, B, Steps] : {std::tuple{0x0000FFu, 0xFF0000u, 0}, {0x00FF00u, 0x00FF00u, 9}}) {
    TCanvas C(10, 2);
    GradientFill(C.DC(), RECT{0, 0, 10, 2}, A, B, Steps, 0, true);
    EXPECT_EQ(Runs(Row(C, 1)), (std::vector<std::pair<uint32_t, int>>{{A, 10}}));
  }
  {
    TCanvas C(100, 1);
    // A negative step count is a band width in pixels: -4 over 100 pixels gives 25 bands of 4.
    GradientFill(C.DC(), RECT{0, 0, 100, 1}, 0x000000, 0xC8C8C8, -4, 0, true);
    const auto R = Runs(Row(C, 0));
    ASSERT_EQ(R.size(), 25u);
    for (const auto& Band : R) EXPECT_EQ(Band.second, 4);
    EXPECT_EQ(R.back().first, 0xC8C8C8u);
  }
  {
    TCanvas C(1, 30); // vertical, bands of at most 5 pixels
    // Two steps alone would make bands of 15 pixels. The limit of 5 overrides that and yields 30 /
    // 5 = 6 bands. The canvas is one pixel wide, so its pixel list is the column itself.
    GradientFill(C.DC(), RECT{0, 0, 1, 30}, 0x000000, 0x0000F0, 2, 5, false);
    const auto R = Runs(C.Pixels());
    EXPECT_EQ(R.size(), 6u);
    EXPECT_EQ(R.back().first, 0x0000F0u);
  }
  {
    TCanvas A(40, 1), B(40, 1);
    GradientFill(A.DC(), RECT{0, 0, 40, 1}, 0x101010, 0xF0F0F0, 8, 0, true);
    GradientFillStops(B.DC(), RECT{0, 0, 40, 1}, 0x101010, 0xF0F0F0, 0, nullptr, 8, 0, true);
    EXPECT_EQ(A.Pixels(), B.Pixels()) << "no stops: one gradient from start to end";
  }
  {
    TCanvas C(40, 1);
    // The stop at 50 percent splits the 40 pixels after x = 19. Having no colour, it takes the
    // half blend of its neighbours, black and the red stop, not of black and blue. The stop at 150
    // is held at the edge, which leaves no pixels for a run to blue.
    const TGradientStop Stops[] = {{50, clNone}, {150, Red}};
    GradientFillStops(C.DC(), RECT{0, 0, 40, 1}, 0x000000, Blue, 2, Stops, 4, 0, true);
    const std::vector<uint32_t> P = C.Pixels();
    EXPECT_EQ(P[0], 0x000000u);
    EXPECT_EQ(P[19], BlendColorsHalf(0, Red)) << "a stop without colour takes the middle";
    EXPECT_EQ(P[39], Red) << "a stop past 100 percent sits at the far edge";
  }
}

TEST_F(Dcout, BlitterMaskedStretchedAndTiled) {
  // A 100 x 300 frame: every pixel its own colour, clear where (x + y) % 3 == 0.
  const int W = 100, H = 300;
  // Every channel is at least 1 and fits a byte, so an opaque pixel is never the black used under
  // clear ones. Red is odd, 2 * X + 1.
  auto Colour = [](int X, int Y) { return Rgb(X * 2 + 1, Y % 250 + 1, (X * Y) % 200 + 1); };
  auto Clear = [](int X, int Y) { return (X + Y) % 3 == 0; };
  TBmpFrame F;
  CreateFrameBitmaps(W, H, F);
  {
    std::vector<uint32_t> Pixels;
    std::vector<uint32_t> MaskBits;
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W; ++X) {
        // Clear pixels are black in the colour bitmap and 1 in the mask. And-ing the mask keeps
        // the destination there, and or-ing black then changes nothing. Opaque pixels have mask 0,
        // which blacks out the destination before their colour is or-ed in.
        Pixels.push_back(Clear(X, Y) ? 0 : Colour(X, Y));
        MaskBits.push_back(Clear(X, Y) ? 1 : 0);
      }
    TDib D = MakeDib(W, H, 24, {}, Pixels), M = MakeDib(W, H, 1, {0, White}, MaskBits);
    SetDIBitsToDevice(F.Colour.DC, 0, 0, W, H, 0, 0, 0, H, D.Bits(),
                      reinterpret_cast<BITMAPINFO*>(D.Header()), DIB_RGB_COLORS);
    SetDIBitsToDevice(F.Mask.DC, 0, 0, W, H, 0, 0, 0, H, M.Bits(),
                      reinterpret_cast<BITMAPINFO*>(M.Header()), DIB_RGB_COLORS);
  }
  // The red byte 0x80 is even while Colour's red is odd, so no picture pixel can be mistaken for
  // background.
  const uint32_t Grey = 0x808080;
  {
    TCanvas C(W + 10, H + 10, Grey);
    // GDI expands a monochrome source through the destination's text and background colours, so a
    // masked blit has to change them. Two unusual values show whether they come back.
    SetTextColor(C.DC(), 0x123456);
    SetBkColor(C.DC(), 0x654321);
    // The canvas is 10 larger each way and the picture sits at (5, 5), which leaves a 5-pixel
    // border that exposes drawing outside the area.
    BlitMemBitmap(C.DC(), F, 0, 0, 5, 5, W, H);
    EXPECT_EQ(GetTextColor(C.DC()), 0x123456u) << "a masked blit restores the colours";
    EXPECT_EQ(GetBkColor(C.DC()), 0x654321u);
    const std::vector<uint32_t> P = C.Pixels();
    int Bad = 0;
    for (int Y = 0; Y < C.H; ++Y)
      for (int X = 0; X < C.W; ++X) {
        const int SX = X - 5, SY = Y - 5;
        const bool In = SX >= 0 && SY >= 0 && SX < W && SY < H;
        const uint32_t Want = !In || Clear(SX, SY) ? Grey : Colour(SX, SY);
        // Mismatches are counted and checked once, since a check per pixel could print thousands
        // of failures.
        Bad += P[static_cast<size_t>(Y) * C.W + X] != Want;
      }
    EXPECT_EQ(Bad, 0) << "masked blit in strips";
  }
  {
    TCanvas C(20, 20, Grey); // opaque: the colour bitmap as it is
    SetTextColor(C.DC(), 0x123456);
    BlitCore(F.Colour.DC, nullptr, C.DC(), 2, 1, 0, 0, 20, 20);
    EXPECT_EQ(GetTextColor(C.DC()), 0x123456u);
    // The source starts at (2, 1), so canvas pixel (4, 4) shows source pixel (6, 5). Without a
    // mask a clear pixel would arrive as plain black.
    EXPECT_EQ(C.At(4, 4), Clear(6, 5) ? 0u : Colour(6, 5));
  }
  {
    // Halved: the masked source is cut into 64-row tiles, each stretched
    // through a small bitmap. It must match one plain GDI stretch of mask
    // and colour over the whole area.
    const int SW = 100, SH = 300, DW = 50, DH = 150;
    TCanvas C(DW, DH, Grey), Ref(DW, DH, Grey);
    StretchMemBitmap(C.DC(), F, 0, 0, SW, SH, 0, 0, DW, DH, COLORONCOLOR);
    // BLACKONWHITE is the mode a new DC starts with, and the canvas never changed it.
    EXPECT_EQ(GetStretchBltMode(C.DC()), BLACKONWHITE) << "the stretch mode is restored";
    SetStretchBltMode(Ref.DC(), COLORONCOLOR);
    // Black text and a white background turn the mask's 0 and 1 bits into all-zero and all-one
    // values, which SRCAND below needs.
    SetTextColor(Ref.DC(), 0);
    SetBkColor(Ref.DC(), White);
    StretchBlt(Ref.DC(), 0, 0, DW, DH, F.Mask.DC, 0, 0, SW, SH, SRCAND);
    StretchBlt(Ref.DC(), 0, 0, DW, DH, F.Colour.DC, 0, 0, SW, SH, SRCPAINT);
    const std::vector<uint32_t> P = C.Pixels(), R = Ref.Pixels();
    int Bad = 0, Shown = 0;
    for (size_t I = 0; I < P.size(); ++I) Bad += P[I] != R[I], Shown += P[I] != Grey;
    EXPECT_EQ(Bad, 0) << "stretched masked blit";
    // About two thirds of the 7500 pixels are opaque. Requiring more than 2500 stops the
    // comparison from passing when both canvases are still plain grey.
    EXPECT_GT(Shown, DW * DH / 3) << "the picture was drawn";
  }
  {
    TCanvas C(20, 20, Grey); // doubled
    StretchMemBitmap(C.DC(), F, 0, 0, 10, 10, 0, 0, 20, 20, COLORONCOLOR);
    int Bad = 0;
    const std::vector<uint32_t> P = C.Pixels();
    for (int Y = 0; Y < 20; ++Y)
      for (int X = 0; X < 20; ++X)
        Bad += P[static_cast<size_t>(Y) * 20 + X] !=
               (Clear(X / 2, Y / 2) ? Grey : Colour(X / 2, Y / 2));
    EXPECT_EQ(Bad, 0);
  }
  {
    // Clipped: only the part inside the clip is drawn, and reported.
    TCanvas C(30, 30, Grey);
    // The overlap is 10 to 20 across and 10 to 25 down. Clipping must not shift the picture:
    // source (0, 0) still belongs at (5, 5), so canvas (11, 12) shows source (6, 7).
    const RECT Clip = {10, 10, 20, 40}, Dest = {5, 5, 25, 25};
    RECT Out;
    BlitClipped(F.Colour.DC, F.Mask.DC, C.DC(), &Clip, &Dest, &Out, 0, 0);
    EXPECT_TRUE(SameRect(Out, 10, 10, 20, 25));
    EXPECT_EQ(C.At(9, 12), Grey);
    EXPECT_EQ(C.At(11, 12), Clear(6, 7) ? Grey : Colour(6, 7));
    EXPECT_EQ(C.At(11, 26), Grey);
  }
  FreeBmpFrame(F);
}

TEST_F(Dcout, TilesRepeatFromTheAreasCorner) {
  TMemBitmap Tile;
  CreateMemBitmap(nullptr, 16, 16, 32, nullptr, 0, Tile, BmpPresets[1]);
  // Each pixel's red and green encode its own position in the tile, so a wrong phase shows up in
  // either direction.
  for (int Y = 0; Y < 16; ++Y)
    for (int X = 0; X < 16; ++X) SetPixel(Tile.DC, X, Y, Rgb(X * 16, Y * 16, 77));
  const struct { int OX, OY; } Offsets[] = {{0, 0}, {-16, -16}, {3, 5}, {-3, 21}};
  for (const auto& O : Offsets) {
    TCanvas C(60, 40, White);
    const RECT Area = {4, 6, 54, 36};
    TileMemBitmap(C.DC(), Tile, nullptr, &Area, O.OX, O.OY, 16, 16);
    const std::vector<uint32_t> P = C.Pixels();
    int Bad = 0;
    for (int Y = 0; Y < C.H; ++Y)
      for (int X = 0; X < C.W; ++X) {
        const bool In = X >= 4 && X < 54 && Y >= 6 && Y < 36;
        // C++ keeps the sign in %, hence the second step: for -3, (-3 % 16 + 16) % 16 = 13. With
        // offset {-3, 21} the area's corner therefore shows tile pixel (13, 5).
        const int TX = ((X - 4 + O.OX) % 16 + 16) % 16, TY = ((Y - 6 + O.OY) % 16 + 16) % 16;
        Bad += P[static_cast<size_t>(Y) * C.W + X] != (In ? Rgb(TX * 16, TY * 16, 77) : White);
      }
    EXPECT_EQ(Bad, 0) << O.OX << "," << O.OY;
  }
  {
    TCanvas C(60, 40, White); // the clip cuts the pattern, whose phase stays
    const RECT Area = {4, 6, 54, 36}, Clip = {20, 10, 30, 20};
    TileMemBitmap(C.DC(), Tile, &Clip, &Area, 0, 0, 16, 16);
    EXPECT_EQ(C.At(19, 15), White);
    // The phase counts from the area's corner (4, 6), not from the clip. Canvas (20, 10) is 16 and
    // 4 away, giving tile pixel (0, 4); (29, 19) is 25 and 13 away, giving (9, 13).
    EXPECT_EQ(C.At(20, 10), Rgb(0, 4 * 16, 77));
    EXPECT_EQ(C.At(29, 19), Rgb(9 * 16, 13 * 16, 77));
  }
  FreeMemBitmap(Tile);
}

TEST_F(Dcout, RegionsAndUnitConversions) {
  HRGN R = nullptr;
  // Called with a null handle, the helper creates the region and stores it in R. The test owns it
  // from then on and deletes it at the end.
  EXPECT_EQ(AddRectToRegion(R, RECT{0, 0, 10, 10}), SIMPLEREGION);
  ASSERT_NE(R, nullptr);
  EXPECT_EQ(AddRectToRegion(R, RECT{20, 0, 30, 10}), COMPLEXREGION);
  EXPECT_TRUE(RegionTouchesRect(R, RECT{5, 5, 6, 6}));
  // The rectangle lies in the gap between the two parts but inside their common bounding box, so a
  // test against the box alone would fail here.
  EXPECT_FALSE(RegionTouchesRect(R, RECT{12, 0, 18, 10}));
  EXPECT_EQ(SubtractRectFromRegion(R, RECT{0, 0, 10, 10}), SIMPLEREGION);
  EXPECT_FALSE(RegionTouchesRect(R, RECT{5, 5, 6, 6}));
  EXPECT_EQ(SetRegionRect(R, RECT{1, 1, 2, 2}), SIMPLEREGION);
  EXPECT_EQ(IntersectRegionRect(R, RECT{5, 5, 6, 6}), NULLREGION);
  ResetRegion(R);
  RECT Box;
  // NULLREGION means a valid but empty region. A deleted or invalid handle would give ERROR
  // instead.
  EXPECT_EQ(GetRgnBox(R, &Box), NULLREGION);
  HRGN Copy = CopyRegion(R);
  EXPECT_NE(Copy, R);
  DeleteObject(Copy);
  DeleteObject(R);

  EXPECT_EQ(TwipsToPixels(1440, true), ScreenPixelsX);
  // 254 mm are ten inches, hence ten times the pixels per inch. The flag selects the horizontal
  // (true) or vertical resolution.
  EXPECT_EQ(MmToPixels(254, false), 10 * ScreenPixelsY);
  EXPECT_EQ(PixelsToTwips(ScreenPixelsX, true), 1440);
  const int32_t Res = ScreenPixelsX;
  // At 2 * Res units per inch a unit is half a pixel: 1 unit is 0.5 and rounds to 0, while 3 units
  // are 1.5 and round to 2.
  EXPECT_EQ(UnitsToPixels(1, true, static_cast<float>(2 * Res)), 0) << "halves to even";
  EXPECT_EQ(UnitsToPixels(3, true, static_cast<float>(2 * Res)), 2);
  // Results beyond 32 bits stay at the range's ends rather than flip sign.
  EXPECT_EQ(MmToPixels(INT32_MAX, true), INT32_MAX);
  EXPECT_EQ(MmToPixels(INT32_MIN, true), INT32_MIN);
  EXPECT_EQ(PixelsToTwips(INT32_MAX, false), INT32_MAX);
}

TEST_F(Dcout, EveryObjectMadeForACallIsDeleted) {
  TCanvas C(40, 40);
  TBmpFrame F;
  CreateFrameBitmaps(300, 60, F);
  // Taken after the canvas and the frame exist, so their own objects count equally before and
  // after.
  const int32_t Before = GdiObjectCount();
  ASSERT_GT(Before, 0) << "the object count is readable";
  const HGDIOBJ Pen = GetCurrentObject(C.DC(), OBJ_PEN);
  for (int K = 0; K < 3; ++K) {
    // Set anew in each round, because the two frame helpers below shrink it.
    RECT R = {2, 2, 30, 30};
    FrameRectColors(C.DC(), R, 2, 1, Red, Blue, 15);
    Frame3DColor(C.DC(), R, 2, Red, Blue, 0);
    DrawParallelLines(C.DC(), 0, 0, 30, 0, 2, Red);
    DrawPatternLine(C.DC(), 0, 5, 30, 5, 2, 2, Red, R2_XORPEN);
    GradientFill(C.DC(), RECT{0, 0, 40, 40}, 0, Red, 7, 0, false);
    StretchMemBitmap(C.DC(), F, 0, 0, 300, 60, 0, 0, 40, 8, HALFTONE);
    HRGN Rg = nullptr;
    AddRectToRegion(Rg, RECT{0, 0, 4, 4});
    RegionTouchesRect(Rg, RECT{1, 1, 2, 2});
    // The region was made for this test, so it must go before the count is compared.
    DeleteObject(Rg);
  }
  EXPECT_EQ(GdiObjectCount(), Before);
  EXPECT_EQ(GetCurrentObject(C.DC(), OBJ_PEN), Pen) << "the DC's pen is selected again";
  FreeBmpFrame(F);
}
