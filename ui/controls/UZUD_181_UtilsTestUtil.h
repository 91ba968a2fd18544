// Helpers of the drawing tests: synthetic picture strips with one colour
// per slice, bitmaps to paint into, pixel counts, and a snapshot of a
// device context's state to see that a painter put it back.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "gfx/DcBmpUt_bitmap.h"
#include "gfx/Dcout.h"
#include "ui/vcl/Graphics.h"

namespace DrawTest {

// A frame of W x H whose pixels Colour gives (24-bit, no mask); with Key a
// mask marks the pixels of that colour transparent.
inline void MakeStrip(TBmpFrame& Frame, int32_t W, int32_t H,
                      const std::function<COLORREF(int32_t X, int32_t Y)>& Colour,
                      COLORREF Key = CLR_INVALID) {
  FreeBmpFrame(Frame);
  CreateMemBitmap(nullptr, W, H, 24, nullptr, 0, Frame.Colour, BmpPresets[1]);
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) SetPixel(Frame.Colour.DC, X, Y, Colour(X, Y));
  if (Key == CLR_INVALID) return;
  CreateMonoBitmap(W, H, Frame.Mask);
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) {
      const bool Clear = GetPixel(Frame.Colour.DC, X, Y) == Key;
      SetPixel(Frame.Mask.DC, X, Y, Clear ? 0xFFFFFF : 0x000000);
      if (Clear) SetPixel(Frame.Colour.DC, X, Y, 0);
    }
  Frame.Colour.TransparentColour = Key;
}

inline void MakePlain(TMemBitmap& Bitmap, int32_t W, int32_t H,
                      const std::function<COLORREF(int32_t X, int32_t Y)>& Colour) {
  FreeMemBitmap(Bitmap);
  CreateMemBitmap(nullptr, W, H, 24, nullptr, 0, Bitmap, BmpPresets[1]);
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) SetPixel(Bitmap.DC, X, Y, Colour(X, Y));
}

// A 24-bit bitmap filled with Fill.
inline std::unique_ptr<TBitmap> Canvas(int32_t W, int32_t H, COLORREF Fill = 0xFF00FF) {
  auto B = std::make_unique<TBitmap>(W, H);
  RECT R{0, 0, W, H};
  HBRUSH Br = CreateSolidBrush(Fill);
  FillRect(B->DC(), &R, Br);
  DeleteObject(Br);
  return B;
}

inline COLORREF Px(TBitmap& B, int32_t X, int32_t Y) {
  return GetPixel(B.DC(), X, Y);
}

inline int32_t Count(TBitmap& B, const std::function<bool(COLORREF)>& Match, RECT Area) {
  int32_t N = 0;
  for (int32_t Y = Area.top; Y < Area.bottom; ++Y)
    for (int32_t X = Area.left; X < Area.right; ++X)
      if (Match(GetPixel(B.DC(), X, Y))) ++N;
  return N;
}

inline int32_t CountColour(TBitmap& B, COLORREF C, RECT Area) {
  return Count(
      B, [C](COLORREF P) { return P == C; }, Area);
}

inline int32_t CountNot(TBitmap& B, COLORREF C, RECT Area) {
  return Count(
      B, [C](COLORREF P) { return P != C; }, Area);
}

// What a painter may change in a device context and must put back.
struct TDcSnapshot {
  HGDIOBJ Font, Brush, Pen, Palette, Bitmap;
  COLORREF Text, Back;
  int BackMode, Rop2;
  POINT WindowOrg, ViewportOrg;
  int HasClip;
  RECT ClipBox;
  explicit TDcSnapshot(HDC DC) {
    Font = GetCurrentObject(DC, OBJ_FONT);
    Brush = GetCurrentObject(DC, OBJ_BRUSH);
    Pen = GetCurrentObject(DC, OBJ_PEN);
    Palette = GetCurrentObject(DC, OBJ_PAL);
    Bitmap = GetCurrentObject(DC, OBJ_BITMAP);
    Text = GetTextColor(DC);
    Back = GetBkColor(DC);
    BackMode = GetBkMode(DC);
    Rop2 = GetROP2(DC);
    GetWindowOrgEx(DC, &WindowOrg);
    GetViewportOrgEx(DC, &ViewportOrg);
    HRGN R = CreateRectRgn(0, 0, 0, 0);
    HasClip = GetClipRgn(DC, R);
    DeleteObject(R);
    GetClipBox(DC, &ClipBox);
  }
  std::string Diff(const TDcSnapshot& O) const {
    std::string D;
    if (Font != O.Font) D += " font";
    if (Brush != O.Brush) D += " brush";
    if (Pen != O.Pen) D += " pen";
    if (Palette != O.Palette) D += " palette";
    if (Bitmap != O.Bitmap) D += " bitmap";
    if (Text != O.Text) D += " text colour";
    if (Back != O.Back) D += " back colour";
    if (BackMode != O.BackMode) D += " back mode";
    if (Rop2 != O.Rop2) D += " rop2";
    if (WindowOrg.x != O.WindowOrg.x || WindowOrg.y != O.WindowOrg.y) D += " window origin";
    if (ViewportOrg.x != O.ViewportOrg.x || ViewportOrg.y != O.ViewportOrg.y)
      D += " viewport origin";
    if (HasClip != O.HasClip || !EqualRect(&ClipBox, &O.ClipBox)) D += " clip";
    return D;
  }
};

} // namespace DrawTest
