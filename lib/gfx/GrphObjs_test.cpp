#include "gfx/GrphObjs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/DcBmpUt.h"
#include "gfx/DcBmpUt_bitmap.h"
#include "gfx/GraphUt.h"

namespace {

// A region block of Count one-pixel rectangles on separate rows.
std::vector<uint8_t> RowBlock(DWORD Count) {
  std::vector<uint8_t> B(sizeof(RGNDATAHEADER) + 16 * static_cast<size_t>(Count));
  RGNDATAHEADER H = {
      sizeof(RGNDATAHEADER), RDH_RECTANGLES, Count, 16 * Count, {0, 0, 1, LONG(Count)}};
  std::memcpy(B.data(), &H, sizeof H);
  for (DWORD I = 0; I < Count; ++I) {
    const RECT R = {0, LONG(I), 1, LONG(I) + 1};
    std::memcpy(B.data() + sizeof H + 16 * I, &R, 16);
  }
  return B;
}

int RegionRects(HRGN Rgn) {
  const DWORD Size = GetRegionData(Rgn, 0, nullptr);
  std::vector<uint8_t> D(Size);
  GetRegionData(Rgn, Size, reinterpret_cast<RGNDATA*>(D.data()));
  return static_cast<int>(reinterpret_cast<RGNDATA*>(D.data())->rdh.nCount);
}

} // namespace

TEST(GrphObjs, CreationAndDeletion) {
  EXPECT_EQ(NewSolidPen(clNone), nullptr);
  HPEN Pen = NewSolidPen(0x0000FF);
  EXPECT_NE(Pen, nullptr);
  DeleteGdiObjectVar(Pen);
  EXPECT_EQ(Pen, nullptr);
  DeleteGdiObject(nullptr);
  DeleteMemDC(nullptr);
  HBRUSH Brush = NewSolidBrush(static_cast<uint32_t>(-0x100 | COLOR_WINDOW)); // a system colour
  EXPECT_NE(Brush, nullptr);
  DeleteGdiObject(Brush);
  EXPECT_EQ(ResolveSysColor(-0x100 | COLOR_WINDOW), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(ResolveSysColor(0x123456), 0x123456u);
}

TEST(GrphObjs, RegionFromDataInChunks) {
  // 4094 rectangles go in one call, 4095 in two chunks; the region is the same shape.
  for (DWORD Count : {DWORD(1), DWORD(4094), DWORD(4095), DWORD(9000)}) {
    std::vector<uint8_t> B = RowBlock(Count);
    EXPECT_EQ(RegionDataSize(reinterpret_cast<RGNDATA*>(B.data())), int32_t(32 + 16 * Count));
    HRGN Rgn = RegionFromData(reinterpret_cast<RGNDATA*>(B.data()));
    ASSERT_NE(Rgn, nullptr) << Count;
    RECT Box;
    GetRgnBox(Rgn, &Box);
    EXPECT_EQ(Box.bottom, LONG(Count)) << Count;
    EXPECT_EQ(RegionRects(Rgn), 1) << Count; // stacked rows merge into one rectangle
    DeleteGdiObject(Rgn);
  }
}

TEST(GrphObjs, PalettesAndKeyColours) {
  const RGBQUAD Table[3] = {{0, 0, 0, 0}, {0xFF, 0x80, 0x10, 0}, {0x00, 0x00, 0xF0, 0}};
  HPALETTE Pal = PaletteFromColorTable(Table, 3, 1);
  ASSERT_NE(Pal, nullptr);
  EXPECT_EQ(PaletteEntryCount(Pal), 3);
  EXPECT_EQ(GetPaletteEntryValue(Pal, 1), 0x00FF8010u); // red in the low byte
  EXPECT_EQ(GetPaletteEntryValue(Pal, 7), clNone);
  // The nearest entry of a COLORREF for an 8-bit bitmap; an index as it is.
  const uint8_t Px = 0;
  EXPECT_EQ(ResolveKeyColour(0x0000E0, &Px, 1, false, Pal, 8, 1), 2u);
  EXPECT_EQ(ResolveKeyColour(0x40000001, &Px, 1, false, Pal, 8, 1), 1u);
  EXPECT_EQ(ResolveKeyColour(0x0000E0, &Px, 1, false, HPALETTE(nullptr), 8, 1), clNone);
  PALETTEENTRY E[4];
  EXPECT_EQ(ReadPaletteColours(Pal, 0, nullptr), 3);
  EXPECT_EQ(ReadPaletteColours(Pal, 2, E), 2);
  HBRUSH Brush = CreateSolidBrush(0);
  EXPECT_EQ(ReadPaletteColours(Brush, 0, nullptr), 0); // neither a palette nor a DC
  DeleteGdiObject(Brush);
  HPALETTE Copy = CopyPalette(Pal);
  EXPECT_EQ(PaletteEntryCount(Copy), 3);
  DeleteGdiObject(Copy);
  DeleteGdiObject(Pal);

  std::vector<uint8_t> Dib(sizeof(BITMAPINFOHEADER) + 2 * 4);
  BITMAPINFOHEADER* H = reinterpret_cast<BITMAPINFOHEADER*>(Dib.data());
  InitBitmapInfoHeader(*H, 8, 8, 1);
  EXPECT_EQ(PaletteFromDibHeader(H), nullptr);
  FillColorTableFromPalette(*H, nullptr); // 1 bit without a two-entry palette: black and white
  EXPECT_EQ(reinterpret_cast<RGBQUAD*>(H + 1)[1].rgbGreen, 255);
  EXPECT_NE(DefaultPaletteForBitCount(4), nullptr);
  EXPECT_EQ(DefaultPaletteForBitCount(24), nullptr);
}

TEST(GrphObjs, BitmapToRegionCoversTheOtherColours) {
  HDC Screen = GetDC(nullptr);
  HBITMAP Bmp = CreateCompatibleBitmap(Screen, 8, 4);
  HDC DC = NewMemDC(Screen);
  ReleaseDC(nullptr, Screen);
  HGDIOBJ Old = SelectObject(DC, Bmp);
  RECT All = {0, 0, 8, 4}, Square = {2, 1, 4, 3};
  HBRUSH White = NewSolidBrush(0xFFFFFF), Red = NewSolidBrush(0x0000FF);
  FillRect(DC, &All, White);
  FillRect(DC, &Square, Red);
  SelectObject(DC, Old);
  DeleteMemDC(DC);
  DeleteGdiObject(White);
  DeleteGdiObject(Red);

  uint32_t Key = MakePixelRef(0, 0); // the white of the corner
  std::vector<uint8_t> Block;
  HRGN Rgn = BitmapToRegion(Bmp, Key, Block, false);
  ASSERT_NE(Rgn, nullptr);
  EXPECT_EQ(Key, 0xFFFFFFu); // the resolved colour goes back to the caller
  RECT Box;
  GetRgnBox(Rgn, &Box);
  EXPECT_TRUE(EqualRect(&Box, &Square));
  DeleteGdiObject(Rgn);
  Key = 0xFFFFFF;
  Rgn = BitmapToRegion(Bmp, Key, Block, true); // inverted: the white pixels
  ASSERT_NE(Rgn, nullptr);
  EXPECT_TRUE(PtInRegion(Rgn, 0, 0));
  EXPECT_FALSE(PtInRegion(Rgn, 2, 1));
  DeleteGdiObject(Rgn);
  // A key that is not grey: the bitmap's pixels store blue first.
  Key = 0x0000FF;
  Rgn = BitmapToRegion(Bmp, Key, Block, true);
  ASSERT_NE(Rgn, nullptr);
  GetRgnBox(Rgn, &Box);
  EXPECT_TRUE(EqualRect(&Box, &Square));
  DeleteGdiObject(Rgn);
  DeleteGdiObject(Bmp);
}

TEST(GrphObjs, FramePixelHonoursTheMask) {
  HDC Screen = GetDC(nullptr);
  TBmpFrame F;
  F.Colour.DC = NewMemDC(Screen);
  F.Colour.Bitmap = CreateCompatibleBitmap(Screen, 4, 1);
  ReleaseDC(nullptr, Screen);
  F.Mask.DC = NewMemDC(nullptr);
  F.Mask.Bitmap = CreateBitmap(4, 1, 1, 1, nullptr);
  HGDIOBJ OldC = SelectObject(F.Colour.DC, F.Colour.Bitmap);
  HGDIOBJ OldM = SelectObject(F.Mask.DC, F.Mask.Bitmap);
  for (int X = 0; X < 4; ++X) {
    SetPixel(F.Colour.DC, X, 0, 0x123456);
    SetPixel(F.Mask.DC, X, 0, X == 1 ? 0xFFFFFF : 0);
  }
  // Without a transparent colour the mask is not consulted.
  EXPECT_EQ(FramePixel(F, 1, 0), 0x123456u);
  EXPECT_EQ(FramePixel(F, 9, 0), clNone);
  F.Colour.TransparentColour = 0x00FF00;
  EXPECT_EQ(FramePixel(F, 0, 0), 0x123456u);
  EXPECT_EQ(FramePixel(F, 1, 0), 0x00FF00u); // masked: the transparent colour
  EXPECT_EQ(FramePixel(F, 9, 0), clNone);    // the mask cannot be read there
  SelectObject(F.Mask.DC, OldM);
  SelectObject(F.Colour.DC, OldC);
  DeleteMemDC(F.Mask.DC);
  DeleteMemDC(F.Colour.DC);
  DeleteGdiObject(F.Mask.Bitmap);
  DeleteGdiObject(F.Colour.Bitmap);
}
