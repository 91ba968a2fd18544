// Drawing helpers on device contexts.
#include "gfx/Dcout.h"

#include <algorithm>
#include <cmath>

#include "gfx/DcBmpUt_bitmap.h"
#include "gfx/GraphUt.h"
#include "gfx/GrphObjs.h"
#include "sys/SysUt.h"

// Draws lines, frames, bevels, gradients and bitmaps on GDI device contexts, and combines regions
// and converts units. InitDcout fills the screen values below; the unit conversions read the
// resolution and work with 96 until then. Colour-based line and frame calls make a pen, draw with
// it, restore the DC and delete the pen, while gradients are built from solid bars. Masked, tiled,
// clipped and stretched blits mostly end in one engine, which puts the DC settings it changes back
// afterwards.
int32_t VScrollBarWidth = 0;
int32_t HScrollBarHeight = 0;
int32_t ScreenWidth = 0;
RECT ScreenRect = {};
int32_t ScreenPixelsX = 96;
int32_t ScreenPixelsY = 96;
bool ScreenIsPaletted = false;
// Holds 1 or 0 as found by InitDcout; it is not refreshed here when composition changes later.
int32_t DwmCompositionEnabled = 0;

namespace {

using TDwmIsCompositionEnabled = HRESULT(WINAPI*)(BOOL*);
using TDwmEnableComposition = HRESULT(WINAPI*)(UINT);
TDwmEnableComposition DwmEnableCompositionProc = nullptr;

// A two-point segment: drawn inverted, then inverted again, so that the
// pixels end in the pen's colour whatever the DC's mix mode.
void DrawSegment(HDC DC, const POINT& A, const POINT& B) {
  const POINT P[2] = {A, B};
  // The first pass overwrites the pixels with the inverted pen colour, so what lay beneath no
  // longer matters; the second inverts that back. A channel of 0x30 becomes 0xCF, then 0x30 again.
  const int Old = SetROP2(DC, R2_NOTCOPYPEN);
  Polyline(DC, P, 2);
  SetROP2(DC, R2_NOT);
  Polyline(DC, P, 2);
  SetROP2(DC, Old);
}

void Bar(HDC DC, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, uint32_t Colour) {
  const RECT R = {Left, Top, Right, Bottom};
  FillRectColor(DC, R, Colour);
}

uint32_t Rgb(uint32_t Colour) {
  return ResolveSysColor(static_cast<int32_t>(Colour));
}

// True when the bitmap selected into DC has addressable bits (a DIB section).
bool HasDibSection(HDC DC) {
  if (!DC) return false;
  HGDIOBJ B = GetCurrentObject(DC, OBJ_BITMAP);
  BITMAP Bm{};
  return B && GetObjectA(B, sizeof Bm, &Bm) && Bm.bmBits != nullptr;
}

// The engine behind BlitCore and StretchBlitCore.
void BlitEngine(HDC SrcDC, HDC MaskDC, HDC DestDC, int32_t SrcX, int32_t SrcY, int32_t SrcW,
                int32_t SrcH, int32_t DestX, int32_t DestY, int32_t DestW, int32_t DestH,
                bool Stretch, int32_t StretchMode) {
  // Either source may be missing: a mask alone only blackens the target where its bits are clear,
  // and a colour source alone is copied as it is.
  if (!DestDC || (!SrcDC && !MaskDC)) return;
  COLORREF OldText = 0, OldBack = 0;
  // With a mask the colours are ORed into the area the mask has blackened. The source must
  // therefore be black wherever the mask is set, or it would tint pixels meant to stay.
  const DWORD ColourRop = MaskDC ? SRCPAINT : SRCCOPY;
  if (MaskDC) {
    // GDI expands a monochrome source using the target's text colour for 0 bits and its background
    // colour for 1 bits. Black and white make the AND clear the 0 pixels and keep the 1 pixels.
    OldText = SetTextColor(DestDC, RGB(0, 0, 0));
    OldBack = SetBkColor(DestDC, RGB(255, 255, 255));
  }
  int OldStretch = 0;
  POINT OldOrigin{};
  if (Stretch) {
    OldStretch = SetStretchBltMode(DestDC, StretchMode);
    // HALFTONE stretching needs the brush origin set after the mode is chosen; the old origin is
    // saved for the end.
    SetBrushOrgEx(DestDC, 0, 0, &OldOrigin);
  }
  // With no mask, SrcDC is known to be set by the check at the top. A mask asks for tiles in every
  // case; a plain copy does so only off Windows NT and without a DIB section.
  const bool Tiled = MaskDC || !(HasDibSection(SrcDC) || IsWindowsNT());
  const TBlitTilePlan Plan = PlanBlitTiles(SrcW, SrcH, DestH, Tiled);
  if (Plan.Draw) {
    TBmpFrame Temp;
    HPALETTE TempPalette = nullptr;
    const bool UseTemp = Stretch && Plan.TileRows > 0;
    if (UseTemp) {
      CreateFrameBitmaps(Plan.TileCols + 2, Plan.TileRows + 2, Temp);
      if (SrcDC && Temp.Colour.DC)
        TempPalette = SelectPaletteOnly(Temp.Colour.DC,
                                        static_cast<HPALETTE>(GetCurrentObject(SrcDC, OBJ_PAL)));
    }
    for (int32_t C = Plan.Columns - 1; C >= 0; --C)
      for (int32_t R = Plan.Rows - 1; R >= 0; --R) {
        int32_t SX0, SX1, SY0, SY1, DX0, DX1, DY0, DY1;
        // Source and target are split with the same tile number and tile count, so that tile C, R
        // of one lands on tile C, R of the other even when their sizes differ.
        BlitTileSpan(SrcX, SrcW, C, Plan.Columns, SX0, SX1);
        BlitTileSpan(SrcY, SrcH, R, Plan.Rows, SY0, SY1);
        BlitTileSpan(DestX, DestW, C, Plan.Columns, DX0, DX1);
        BlitTileSpan(DestY, DestH, R, Plan.Rows, DY0, DY1);
        // Without stretching the tile is copied directly. With a temporary frame it is first
        // copied unscaled to the frame's corner and stretched from there; if that frame's DC is
        // missing, the pass draws nothing. Otherwise it is stretched straight from the source.
        auto Pass = [&](HDC From, HDC TempDC, DWORD Rop) {
          if (!Stretch) {
            BitBlt(DestDC, DX0, DY0, DX1 - DX0, DY1 - DY0, From, SX0, SY0, Rop);
          } else if (UseTemp && TempDC) {
            BitBlt(TempDC, 0, 0, SX1 - SX0, SY1 - SY0, From, SX0, SY0, SRCCOPY);
            StretchBlt(DestDC, DX0, DY0, DX1 - DX0, DY1 - DY0, TempDC, 0, 0, SX1 - SX0, SY1 - SY0,
                       Rop);
          } else if (!UseTemp) {
            StretchBlt(DestDC, DX0, DY0, DX1 - DX0, DY1 - DY0, From, SX0, SY0, SX1 - SX0, SY1 - SY0,
                       Rop);
          }
        };
        // The mask must go first: ANDing after the colours were painted would erase them again.
        // Both passes finish on one tile before the next begins.
        if (MaskDC) Pass(MaskDC, Temp.Mask.DC, SRCAND);
        if (SrcDC) Pass(SrcDC, Temp.Colour.DC, ColourRop);
      }
    if (UseTemp) {
      // The borrowed palette belongs to SrcDC, so it is taken out of the temporary DC before that
      // frame is freed.
      if (TempPalette) SelectPalette(Temp.Colour.DC, TempPalette, TRUE);
      FreeBmpFrame(Temp);
    }
  }
  if (MaskDC) {
    SetTextColor(DestDC, OldText);
    SetBkColor(DestDC, OldBack);
  }
  if (Stretch) {
    SetStretchBltMode(DestDC, OldStretch);
    SetBrushOrgEx(DestDC, OldOrigin.x, OldOrigin.y, nullptr);
  }
}

// Carried through LineDDA as its user value. LastX and LastY hold the point where the current dash
// or gap began.
struct TPatternState {
  HDC DC;
  int32_t OnLength, OffLength;
  bool On, Started;
  int32_t LastX, LastY;
};

// Called by LineDDA for each point of the line except the last. A run ends once either axis has
// moved by its length: with lengths 3 and 2 from x = 0, points 0 to 2 are drawn, 3 and 4 skipped,
// and 5 starts the next dash. A length of 0 acts like 1.
void CALLBACK PatternPoint(int X, int Y, LPARAM Data) {
  TPatternState& S = *reinterpret_cast<TPatternState*>(Data);
  if (S.Started) {
    const int32_t Limit = S.On ? S.OnLength : S.OffLength;
    if (std::abs(X - S.LastX) >= Limit || std::abs(Y - S.LastY) >= Limit) {
      S.On = !S.On;
      S.LastX = X, S.LastY = Y;
    }
  } else {
    S.LastX = X, S.LastY = Y;
  }
  if (S.On) {
    MoveToEx(S.DC, X, Y, nullptr);
    // LineTo leaves out its end point, so this diagonal step marks the one pixel X, Y, using the
    // selected pen and the DC's mix mode.
    LineTo(S.DC, X + 1, Y + 1);
  }
  S.Started = true;
}

} // namespace

// ---- Start-up and state ----

void InitDcout() {
  // The library stays loaded, because DwmEnableCompositionProc points into it and is used until
  // DoneDcout.
  if (HMODULE Dwm = LoadLibraryA("DWMAPI.dll")) {
    auto Query = reinterpret_cast<TDwmIsCompositionEnabled>(
        reinterpret_cast<void*>(GetProcAddress(Dwm, "DwmIsCompositionEnabled")));
    DwmEnableCompositionProc = reinterpret_cast<TDwmEnableComposition>(
        reinterpret_cast<void*>(GetProcAddress(Dwm, "DwmEnableComposition")));
    BOOL On = FALSE;
    DwmCompositionEnabled = (Query && SUCCEEDED(Query(&On)) && On) ? 1 : 0;
  }
  VScrollBarWidth = GetSystemMetrics(SM_CXVSCROLL);
  HScrollBarHeight = GetSystemMetrics(SM_CYHSCROLL);
  ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
  SetRectCoords(0, 0, ScreenWidth, GetSystemMetrics(SM_CYSCREEN), ScreenRect);
  HDC Screen = GetDC(nullptr);
  ScreenPixelsX = GetDeviceCaps(Screen, LOGPIXELSX);
  ScreenPixelsY = GetDeviceCaps(Screen, LOGPIXELSY);
  ScreenIsPaletted = (GetDeviceCaps(Screen, RASTERCAPS) & RC_PALETTE) != 0;
  ReleaseDC(nullptr, Screen);
}

void DoneDcout() {
  SetDwmComposition(1); // DWM_EC_ENABLECOMPOSITION
}

HGDIOBJ SelectIfDC(HDC DC, HGDIOBJ Object) {
  return DC ? SelectObject(DC, Object) : nullptr;
}

// Does nothing unless the function was found and composition was on at InitDcout, so DoneDcout
// leaves a system alone that started without it.
void SetDwmComposition(uint32_t Mode) {
  if (DwmEnableCompositionProc && DwmCompositionEnabled) DwmEnableCompositionProc(Mode);
}

// The 0 returned without a DC equals ERROR, the result GDI itself gives on failure.
int32_t ExcludeClipRectR(HDC DC, const RECT& Rect) {
  return DC ? ExcludeClipRect(DC, Rect.left, Rect.top, Rect.right, Rect.bottom) : 0;
}

int32_t IntersectClipRectR(HDC DC, const RECT& Rect) {
  return DC ? IntersectClipRect(DC, Rect.left, Rect.top, Rect.right, Rect.bottom) : 0;
}

// ---- Regions ----

HRGN NewEmptyRegion() {
  return NewRectRegion(0, 0, 0, 0);
}

// The old handle is deleted, so other copies of it become invalid; callers must go on with the new
// value in Region.
void ResetRegion(HRGN& Region) {
  DeleteGdiObject(Region);
  Region = NewEmptyRegion();
}

// The caller owns the returned region. A null Region gives null, not an empty region.
HRGN CopyRegion(HRGN Region) {
  if (!Region) return nullptr;
  HRGN Copy = NewEmptyRegion();
  if (Copy && CombineRgn(Copy, Region, nullptr, RGN_COPY) == ERROR) DeleteGdiObjectVar(Copy);
  return Copy;
}

// Region is passed by reference because its handle may be created or deleted here. If the
// rectangle region cannot be made, the existing Region is deleted as well and ERROR returned.
int32_t CombineRegionRect(HRGN& Region, const RECT& Rect, int32_t Mode) {
  HRGN New = NewRectRegion(Rect.left, Rect.top, Rect.right, Rect.bottom);
  if (!New) {
    DeleteGdiObjectVar(Region);
    return ERROR;
  }
  // A null Region takes over the new handle, which is why it is not deleted on this path. Mode
  // plays no part, so subtracting from or intersecting with null also yields the rectangle.
  if (!Region) {
    Region = New;
    return SIMPLEREGION;
  }
  // RGN_COPY copies the first source, so the new rectangle has to stand there; the general form
  // would copy Region onto itself.
  const int32_t Result = Mode == RGN_COPY ? CombineRgn(Region, New, nullptr, RGN_COPY)
                                          : CombineRgn(Region, Region, New, Mode);
  DeleteGdiObject(New);
  return Result;
}

int32_t AddRectToRegion(HRGN& Region, const RECT& Rect) {
  return CombineRegionRect(Region, Rect, RGN_OR);
}

int32_t SubtractRectFromRegion(HRGN& Region, const RECT& Rect) {
  return CombineRegionRect(Region, Rect, RGN_DIFF);
}

int32_t IntersectRegionRect(HRGN& Region, const RECT& Rect) {
  return CombineRegionRect(Region, Rect, RGN_AND);
}

int32_t SetRegionRect(HRGN& Region, const RECT& Rect) {
  return CombineRegionRect(Region, Rect, RGN_COPY);
}

// Intersects a copy, leaving the caller's region unchanged. An empty result or an error counts as
// not touching.
bool RegionTouchesRect(HRGN Region, const RECT& Rect) {
  HRGN Copy = CopyRegion(Region);
  if (!Copy) return false;
  const int32_t Kind = IntersectRegionRect(Copy, Rect);
  DeleteGdiObject(Copy);
  return Kind == SIMPLEREGION || Kind == COMPLEXREGION;
}

// ---- Lines ----

void DrawLine(HDC DC, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  if (!DC) return;
  MoveToEx(DC, X1, Y1, nullptr);
  // LineTo stops before its end point: from (0, 0) to (5, 0) it draws columns 0 to 4. The DC's
  // current position is left at the end point.
  LineTo(DC, X2, Y2);
}

void DrawLineColor(HDC DC, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t Colour) {
  HPEN Pen = DC ? NewSolidPen(Colour) : nullptr;
  if (!Pen) return;
  HGDIOBJ Old = SelectObject(DC, Pen);
  DrawLine(DC, X1, Y1, X2, Y2);
  // The pen must be out of the DC before it is deleted, since GDI does not delete a selected pen.
  SelectObject(DC, Old);
  DeleteGdiObject(Pen);
}

void DrawParallelLines(HDC DC, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Count,
                       uint32_t Colour) {
  HPEN Pen = DC ? NewSolidPen(Colour) : nullptr;
  if (!Pen) return;
  HGDIOBJ Old = SelectObject(DC, Pen);
  if (!(X1 == X2 && Y1 == Y2))
    for (int32_t I = 0; I < Count; ++I) {
      DrawLine(DC, X1, Y1, X2, Y2);
      // Horizontal lines are repeated downwards, all others to the right: a Count of 3 on a line
      // at y = 0 fills rows 0, 1 and 2.
      if (Y1 == Y2)
        ++Y1, ++Y2;
      else
        ++X1, ++X2;
    }
  SelectObject(DC, Old);
  DeleteGdiObject(Pen);
}

void XorParallelLines(HDC DC, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Count,
                      uint32_t Colour) {
  if (!DC) return;
  // Drawing the same lines a second time in XOR mode brings back the pixels beneath.
  const int Old = SetROP2(DC, R2_XORPEN);
  DrawParallelLines(DC, X1, Y1, X2, Y2, Count, Colour);
  if (Old) SetROP2(DC, Old);
}

void FillRectLines(HDC DC, const RECT& Rect, uint32_t Colour) {
  HPEN Pen = DC ? NewSolidPen(Colour) : nullptr;
  if (!Pen) return;
  HGDIOBJ Old = SelectObject(DC, Pen);
  // Rows are drawn with the pen because pen lines obey the mix mode, on which XorFillRectLines
  // depends; FillRect would ignore it. The right column is left out, as in FillRect.
  for (int32_t Y = Rect.top; Y < Rect.bottom; ++Y) DrawLine(DC, Rect.left, Y, Rect.right, Y);
  SelectObject(DC, Old);
  DeleteGdiObject(Pen);
}

void XorFillRectLines(HDC DC, const RECT& Rect, uint32_t Colour) {
  if (!DC) return;
  const int Old = SetROP2(DC, R2_XORPEN);
  FillRectLines(DC, Rect, Colour);
  if (Old) SetROP2(DC, Old);
}

// A Rop2 of 0 keeps the DC's mix mode. LineDDA finishes before it returns, so the state can live
// on the stack. The line starts with a dash, and its end point is not drawn.
void DrawPatternLine(HDC DC, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t OnLength,
                     int32_t OffLength, uint32_t Colour, int32_t Rop2) {
  HPEN Pen = DC ? NewSolidPen(Colour) : nullptr;
  if (!Pen) return;
  HGDIOBJ Old = SelectObject(DC, Pen);
  const int OldRop = Rop2 ? SetROP2(DC, Rop2) : 0;
  TPatternState S{DC, OnLength, OffLength, true, false, 0, 0};
  LineDDA(X1, Y1, X2, Y2, PatternPoint, reinterpret_cast<LPARAM>(&S));
  if (Rop2 && OldRop) SetROP2(DC, OldRop);
  SelectObject(DC, Old);
  DeleteGdiObject(Pen);
}

// Edge bits are 1 left, 2 top, 4 right and 8 bottom. The edges run clockwise and each leaves its
// end point to the next. In a rectangle 0 to 10 with all edges, the top covers 0 to 8 and the
// right edge starts at 9; without the right edge, the top reaches 9.
void DrawDottedFrame(HDC DC, const RECT& Rect, int32_t OnLength, int32_t OffLength, uint32_t Colour,
                     uint32_t Edges, int32_t Rop2) {
  const int32_t R = (Edges & 4) ? Rect.right - 1 : Rect.right;
  const int32_t B = (Edges & 8) ? Rect.bottom - 1 : Rect.bottom;
  const int32_t L = Rect.left, T = Rect.top;
  if (Edges & 2) DrawPatternLine(DC, L, T, R, T, OnLength, OffLength, Colour, Rop2);
  if (Edges & 4) DrawPatternLine(DC, R, T, R, B, OnLength, OffLength, Colour, Rop2);
  if (Edges & 8) DrawPatternLine(DC, R, B, L, B, OnLength, OffLength, Colour, Rop2);
  if (Edges & 1) DrawPatternLine(DC, L, B, L, T, OnLength, OffLength, Colour, Rop2);
}

// ---- Frames and bevels ----

void FrameRectPens(HDC DC, RECT& Rect, int32_t ThickTB, int32_t ThickLR, HPEN PenTB, HPEN PenLR,
                   uint32_t Flags) {
  // Bits 0xA are top and bottom, 0x5 left and right. A pair with neither edge asked for, or with a
  // negative thickness, counts as 0 and does not shrink Rect either.
  if (!(Flags & 0xA) || ThickTB < 0) ThickTB = 0;
  if (!(Flags & 0x5) || ThickLR < 0) ThickLR = 0;
  if (ThickTB == 0 && ThickLR == 0) return;
  if (DC) {
    HPEN Current = static_cast<HPEN>(GetCurrentObject(DC, OBJ_PEN));
    if (!PenTB) PenTB = Current;
    if (!PenLR) PenLR = Current;
    HPEN Selected = Current;
    auto Use = [&](HPEN Pen) {
      if (Selected != Pen) SelectObject(DC, Pen), Selected = Pen;
    };
    // Runs to the larger thickness while each pair stops at its own: with 3 for top and bottom and
    // 1 for the sides, rings 1 and 2 have no side lines.
    for (int32_t K = 0; K < ThickTB || K < ThickLR; ++K) {
      POINT P[8];
      BuildFrameRingLines(Rect, P, ThickTB, ThickLR, K, Flags | 0x10);
      if ((Flags & 0x5) && K < ThickLR) {
        Use(PenLR);
        if (Flags & 1) DrawSegment(DC, P[0], P[1]);
        if (Flags & 4) DrawSegment(DC, P[4], P[5]);
      }
      if ((Flags & 0xA) && K < ThickTB) {
        Use(PenTB);
        if (Flags & 2) DrawSegment(DC, P[2], P[3]);
        if (Flags & 8) DrawSegment(DC, P[6], P[7]);
      }
    }
    // Restores the DC's own pen so that the callers can delete theirs straight afterwards.
    Use(Current);
  }
  // Without any of the 0xE0 bits Rect shrinks on all four edges, drawn or not; with one of them,
  // just on the edges in the low four bits. This happens without a DC too, so the call can serve
  // for layout alone.
  const uint32_t Edges = (Flags & 0xE0) ? (Flags & 0xF) : 0xF;
  InflateRectEdgesXY(Rect, -ThickLR, -ThickTB, Edges);
}

void FrameRectColor(HDC DC, RECT& Rect, int32_t ThickTB, int32_t ThickLR, uint32_t Colour,
                    uint32_t Flags) {
  HPEN Pen = DC ? NewSolidPen(Colour) : nullptr; // no colour: the DC's pen
  FrameRectPens(DC, Rect, ThickTB, ThickLR, Pen, Pen, Flags);
  DeleteGdiObject(Pen);
}

void FrameRectColors(HDC DC, RECT& Rect, int32_t ThickTB, int32_t ThickLR, uint32_t ColourTB,
                     uint32_t ColourLR, uint32_t Flags) {
  HPEN TB = DC ? NewSolidPen(ColourTB) : nullptr;
  HPEN LR = DC ? NewSolidPen(ColourLR) : nullptr;
  FrameRectPens(DC, Rect, ThickTB, ThickLR, TB, LR, Flags);
  DeleteGdiObject(TB);
  DeleteGdiObject(LR);
}

void Frame3DPens(HDC DC, RECT& Rect, int32_t Width, HPEN LightPen, HPEN ShadePen, uint32_t Flags) {
  Flags &= 0xFFFF;
  // A set bit here leaves a segment out; with none set the whole bevel is drawn.
  uint32_t Segments = (Flags >> 8) & 0xF; // light 1, light 2, shade 1, shade 2
  uint32_t Line = 3;
  uint32_t Undrawn; // in edge bits
  if (Flags & 0x1000) {
    Line |= 4;
    // Segments are then top, right, bottom, left; 0x2000 keeps the bits
    // meaning left, top, right, bottom.
    if (Flags & 0x2000) Segments = ((Segments >> 1) | (Segments << 3)) & 0xF;
    // Turns segment order into edge bits (1 left, 2 top, 4 right, 8 bottom) by rotating one place:
    // a skipped left segment, bit 8, becomes 1.
    Undrawn = ((Segments << 1) | (Segments >> 3)) & 0xF;
  } else {
    Undrawn = Segments;
  }
  Line |= Segments << 4;
  // With 0x4000 a skipped edge stays where it is and the others move inwards; otherwise all four
  // move.
  const uint32_t Moving = (Flags & 0x4000) ? (~Undrawn & 0xF) : 0xF;
  // Reduces the pens to three cases: two different pens, one pen for everything with ShadePen
  // null, or both null, which draws with the DC's current pen.
  if (!LightPen) LightPen = ShadePen;
  if (LightPen == ShadePen) ShadePen = nullptr;
  if (Width <= 0) return;
  HGDIOBJ Old = nullptr;
  if (DC && LightPen) Old = SelectObject(DC, LightPen);
  for (int32_t K = 0; K < Width; ++K) {
    if (DC) {
      POINT Light[4], Shade[4];
      BuildBevelLines(Rect, Light, Shade, Line);
      if (!(Segments & 1)) DrawSegment(DC, Light[0], Light[1]);
      if (!(Segments & 2)) DrawSegment(DC, Light[2], Light[3]);
      if (ShadePen) SelectObject(DC, ShadePen);
      if (!(Segments & 4)) DrawSegment(DC, Shade[0], Shade[1]);
      if (!(Segments & 8)) DrawSegment(DC, Shade[2], Shade[3]);
      // Puts the light pen back, as the next ring begins with its light segments.
      if (ShadePen && LightPen) SelectObject(DC, LightPen);
    }
    // Each ring is built from the Rect left by the one before, so this step places the next ring
    // inside it. It also runs without a DC.
    InflateRectEdges(Rect, -1, Moving);
  }
  if (Old) SelectObject(DC, Old);
}

void Frame3DColor(HDC DC, RECT& Rect, int32_t Width, uint32_t LightColour, uint32_t ShadeColour,
                  uint32_t Flags) {
  HPEN Light = DC ? NewSolidPen(LightColour) : nullptr;
  // Equal colours share one handle, which tells Frame3DPens to use a single pen and means the
  // handle must be deleted just once.
  HPEN Shade = (DC && ShadeColour != LightColour) ? NewSolidPen(ShadeColour) : Light;
  Frame3DPens(DC, Rect, Width, Light, Shade, Flags);
  if (Shade != Light) DeleteGdiObject(Shade);
  DeleteGdiObject(Light);
}

// Layers go from the outside in: each one leaves Rect shrunk for the next, and the caller gets
// back what remains inside.
void Frame3DLayers(HDC DC, RECT& Rect, const TFrame3DLayers& Layers) {
  if (!Layers.Items) return;
  for (int32_t I = 0; I < Layers.Count; ++I) {
    const TFrame3DLayer& L = Layers.Items[I];
    Frame3DColor(DC, Rect, L.Width, L.LightColour, L.ShadeColour, L.Flags);
  }
}

// ---- Fills ----

void FillRectColor(HDC DC, const RECT& Rect, uint32_t Colour) {
  if (!DC || Colour == clNone) return;
  HBRUSH Brush = NewSolidBrush(Colour);
  if (!Brush) return;
  FillRect(DC, &Rect, Brush);
  DeleteGdiObject(Brush);
}

void FillRectBrush(HDC DC, const RECT& Rect, HBRUSH Brush) {
  if (DC && Brush) FillRect(DC, &Rect, Brush);
}

void FillRectCurrentBrush(HDC DC, const RECT& Rect) {
  if (DC) FillRect(DC, &Rect, static_cast<HBRUSH>(GetCurrentObject(DC, OBJ_BRUSH)));
}

// Fills Rect with solid bands running from Colour1 to Colour2. A first colour of clNone draws
// nothing; a second one of clNone gives a plain fill, as do equal colours or a Steps of 0.
void GradientFill(HDC DC, const RECT& Rect, uint32_t Colour1, uint32_t Colour2, int32_t Steps,
                  int32_t MaxBand, bool Horizontal) {
  if (Colour1 == clNone) return;
  if (Colour2 == clNone) Colour2 = Colour1;
  Colour1 = Rgb(Colour1), Colour2 = Rgb(Colour2);
  if (Colour1 == Colour2 || Steps == 0) {
    FillRectColor(DC, Rect, Colour1);
    return;
  }
  const int32_t Near = Horizontal ? Rect.left : Rect.top;
  const int32_t Far = Horizontal ? Rect.right : Rect.bottom;
  const int32_t Len = Far - Near;
  if (Len < 0) return;
  if (Steps < 0) {
    // A negative Steps is a band size, and MaxBand then serves as the least number of bands:
    // length 100 with Steps -4 and MaxBand 10 gives max(25, 10) = 25. MaxBand is cleared so that
    // the limit below does not apply as well.
    Steps = std::max(Len / -Steps, MaxBand);
    MaxBand = 0;
  }
  Steps = std::max(Steps, 1);
  // Bands thinner than a pixel would be empty, so there are at most as many bands as pixels. The
  // next line raises the count when bands are too wide: length 100, Steps 4 and MaxBand 10 become
  // 10 bands.
  if (Len > 0 && Len < Steps) Steps = Len;
  if (MaxBand > 0 && Len / Steps > MaxBand) Steps = Len / MaxBand;
  auto Band = [&](int32_t From, int32_t To, uint32_t Colour) {
    if (Horizontal)
      Bar(DC, From, Rect.top, To, Rect.bottom, Colour);
    else
      Bar(DC, Rect.left, From, Rect.right, To, Colour);
  };
  int32_t Start = Near;
  for (int32_t K = 0; K <= Steps - 2; ++K) {
    // Each end is computed from Near, so rounding does not add up: length 10 in 3 steps ends at 3,
    // 6 and 10. The product is 64-bit because it may exceed 32 bits.
    const int32_t End = Near + static_cast<int32_t>(static_cast<int64_t>(Len) * (K + 1) / Steps);
    Band(Start, End, BlendColors(Colour1, Colour2, K, Steps));
    Start = End;
  }
  // The last band reaches exactly to Far in the pure second colour. With a single step it is the
  // whole rectangle.
  Band(Start, Far, Colour2);
}

void GradientFillStops(HDC DC, const RECT& Rect, uint32_t StartColour, uint32_t EndColour,
                       int32_t StopCount, const TGradientStop* Stops, int32_t Steps,
                       int32_t MaxBand, bool Horizontal) {
  if (StartColour == clNone) return;
  if (EndColour == clNone) EndColour = StartColour;
  const int32_t Near = Horizontal ? Rect.left : Rect.top;
  const int32_t Far = Horizontal ? Rect.right : Rect.bottom;
  const int32_t Len = Far - Near;
  auto Segment = [&](int32_t From, int32_t To, uint32_t A, uint32_t B) {
    // Stops are used in array order without sorting; one placed at or before its predecessor draws
    // no segment.
    if (To <= From) return;
    RECT R = Rect;
    if (Horizontal)
      R.left = From, R.right = To;
    else
      R.top = From, R.bottom = To;
    // Steps and MaxBand apply to each segment separately, so more stops mean more bands in total.
    GradientFill(DC, R, A, B, Steps, MaxBand, Horizontal);
  };
  uint32_t Previous = StartColour;
  int32_t Start = Near;
  const int32_t N = Stops ? StopCount : 0;
  for (int32_t I = 0; I < N; ++I) {
    const TGradientStop& S = Stops[I];
    // A percentage outside 0 to 100 places the stop at the far end; 25 on a length of 200 lies 50
    // pixels from the near one.
    const int32_t At =
        (S.Percent >= 0 && S.Percent <= 100)
            ? Near + static_cast<int32_t>(static_cast<int64_t>(Len) * S.Percent / 100)
            : Far;
    uint32_t Colour = S.Colour;
    // A stop without a colour takes the blend of the previous colour and the next stop that has
    // one, or the end colour if none follows. Previous may itself be such a blend.
    if (Colour == clNone) {
      uint32_t Next = EndColour;
      for (int32_t J = I + 1; J < N; ++J)
        if (Stops[J].Colour != clNone) {
          Next = Stops[J].Colour;
          break;
        }
      Colour = BlendColorsHalf(Rgb(Previous), Rgb(Next));
    }
    Segment(Start, At, Previous, Colour);
    Start = At;
    Previous = Colour;
  }
  Segment(Start, Far, Previous, EndColour);
}

// ---- Blits ----

void BlitCore(HDC SrcDC, HDC MaskDC, HDC DestDC, int32_t SrcX, int32_t SrcY, int32_t DestX,
              int32_t DestY, int32_t Width, int32_t Height) {
  BlitEngine(SrcDC, MaskDC, DestDC, SrcX, SrcY, Width, Height, DestX, DestY, Width, Height, false,
             0);
}

void StretchBlitCore(HDC SrcDC, HDC MaskDC, HDC DestDC, int32_t SrcX, int32_t SrcY, int32_t DestX,
                     int32_t DestY, int32_t SrcW, int32_t SrcH, int32_t DestW, int32_t DestH,
                     int32_t StretchMode) {
  // The order of arguments differs: this function takes both positions before the sizes, whereas
  // the engine wants the full source rectangle and then the full target.
  BlitEngine(SrcDC, MaskDC, DestDC, SrcX, SrcY, SrcW, SrcH, DestX, DestY, DestW, DestH, true,
             StretchMode);
}

void TileBlitCore(HDC SrcDC, HDC MaskDC, HDC DestDC, const RECT* Clip, const RECT* Area,
                  int32_t OffsetX, int32_t OffsetY, int32_t TileWidth, int32_t TileHeight) {
  if (!Area || TileWidth <= 0 || TileHeight <= 0) return;
  RECT R;
  IntersectRectsOpt(Clip, Area, R);
  if (!IsRectValid(R)) return;
  // The remainder of a negative number is negative in C++, so the tile size is added and the
  // remainder taken again: -3 with tiles of 10 becomes 7.
  OffsetX = ((OffsetX % TileWidth) + TileWidth) % TileWidth;
  OffsetY = ((OffsetY % TileHeight) + TileHeight) % TileHeight;
  // The phase is measured from Area, not from the clipped rectangle, so the pattern stays in place
  // when Clip changes. With Area at 0, clipping at 25, offset 7 and tiles of 10, drawing starts at
  // column 32 % 10 = 2 of the tile.
  const int32_t PX =
      static_cast<int32_t>((static_cast<int64_t>(R.left) - Area->left + OffsetX) % TileWidth);
  const int32_t PY =
      static_cast<int32_t>((static_cast<int64_t>(R.top) - Area->top + OffsetY) % TileHeight);
  // Only the first row and column of tiles may start partway into a tile; TY and TX are 0 from
  // then on, and the last ones are cut at the edge of R.
  for (int32_t Y = R.top, TY = PY; Y < R.bottom; TY = 0) {
    const int32_t H = std::min<int32_t>(TileHeight - TY, R.bottom - Y);
    for (int32_t X = R.left, TX = PX; X < R.right; TX = 0) {
      const int32_t W = std::min<int32_t>(TileWidth - TX, R.right - X);
      BlitCore(SrcDC, MaskDC, DestDC, TX, TY, X, Y, W, H);
      X += W;
    }
    Y += H;
  }
}

void BlitClipped(HDC SrcDC, HDC MaskDC, HDC DestDC, const RECT* Clip, const RECT* DestRect,
                 RECT* OutRect, int32_t SrcX, int32_t SrcY) {
  if (!DestRect) return;
  RECT R;
  IntersectRects(Clip ? *Clip : *DestRect, *DestRect, R);
  // Written before the size test, so the caller receives the intersection even when nothing is
  // drawn.
  if (OutRect) *OutRect = R;
  // The source start moves by as much as clipping removed at the left and top: a target at 10
  // clipped to 14 reads from SrcX + 4.
  if (RectWidth(R) >= 1 && RectHeight(R) >= 1)
    BlitCore(SrcDC, MaskDC, DestDC, SrcX + R.left - DestRect->left, SrcY + R.top - DestRect->top,
             R.left, R.top, RectWidth(R), RectHeight(R));
}

void BlitDCClipped(HDC SrcDC, HDC DestDC, const RECT* Clip, const RECT* DestRect, RECT* OutRect) {
  BlitClipped(SrcDC, nullptr, DestDC, Clip, DestRect, OutRect, 0, 0);
}

void BlitMemBitmap(HDC DestDC, const TBmpFrame& Frame, int32_t SrcX, int32_t SrcY, int32_t DestX,
                   int32_t DestY, int32_t Width, int32_t Height) {
  // The mask DC is passed on just when the frame holds a mask bitmap; otherwise the engine makes a
  // plain copy.
  BlitCore(Frame.Colour.DC, Frame.Mask.Bitmap ? Frame.Mask.DC : nullptr, DestDC, SrcX, SrcY, DestX,
           DestY, Width, Height);
}

void DrawBmpFrameClipped(HDC DestDC, const TBmpFrame& Frame, const RECT* Clip, const RECT* DestRect,
                         int32_t SrcX, int32_t SrcY) {
  RECT Whole;
  if (!DestRect) {
    GetFrameRectAt0(Frame, Whole);
    DestRect = &Whole;
  }
  BlitClipped(Frame.Colour.DC, Frame.Mask.Bitmap ? Frame.Mask.DC : nullptr, DestDC, Clip, DestRect,
              nullptr, SrcX, SrcY);
}

void StretchMemBitmap(HDC DestDC, const TBmpFrame& Frame, int32_t SrcX, int32_t SrcY, int32_t SrcW,
                      int32_t SrcH, int32_t DestX, int32_t DestY, int32_t DestW, int32_t DestH,
                      int32_t StretchMode) {
  StretchBlitCore(Frame.Colour.DC, Frame.Mask.Bitmap ? Frame.Mask.DC : nullptr, DestDC, SrcX, SrcY,
                  DestX, DestY, SrcW, SrcH, DestW, DestH, StretchMode);
}

void StretchMemBitmapToRect(HDC DestDC, const TBmpFrame& Frame, const RECT* Rect,
                            int32_t StretchMode) {
  if (!Rect) return;
  int32_t W, H;
  GetFrameSize(Frame, W, H);
  StretchMemBitmap(DestDC, Frame, 0, 0, W, H, Rect->left, Rect->top, RectWidth(*Rect),
                   RectHeight(*Rect), StretchMode);
}

void BitBltCopy(HDC DestDC, const TMemBitmap& Bitmap, int32_t SrcX, int32_t SrcY, int32_t DestX,
                int32_t DestY, int32_t Width, int32_t Height) {
  if (DestDC && Bitmap.DC)
    BitBlt(DestDC, DestX, DestY, Width, Height, Bitmap.DC, SrcX, SrcY, SRCCOPY);
}

void TileMemBitmap(HDC DestDC, const TMemBitmap& Bitmap, const RECT* Clip, const RECT* Area,
                   int32_t OffsetX, int32_t OffsetY, int32_t TileWidth, int32_t TileHeight) {
  TileBlitCore(Bitmap.DC, nullptr, DestDC, Clip, Area, OffsetX, OffsetY, TileWidth, TileHeight);
}

// ---- Unit conversions ----

// Rounded half to even; results beyond the 32-bit range are held at its
// ends instead of wrapping to the other sign.
static int32_t RoundUnits(double R) {
  // NaN would pass both range tests below and reach the cast, whose result is then undefined.
  if (std::isnan(R)) return 0;
  R = std::nearbyint(R);
  if (R >= 2147483647.0) return INT32_MAX;
  if (R <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(R);
}

int32_t UnitsToPixels(int32_t Value, bool Horizontal, float UnitsPerInch) {
  const float Res = static_cast<float>(Horizontal ? ScreenPixelsX : ScreenPixelsY);
  if (UnitsPerInch == 0) return 0;
  // At 96 pixels per inch, 1440 twips give 1440 * 96 / 1440 = 96 pixels. Value goes through float,
  // so beyond 2^24 its lowest bits may be lost.
  return RoundUnits(static_cast<double>(static_cast<float>(Value)) * Res / UnitsPerInch);
}

int32_t PixelsToUnits(int32_t Value, bool Horizontal, float UnitsPerInch) {
  const float Res = static_cast<float>(Horizontal ? ScreenPixelsX : ScreenPixelsY);
  // A resolution of 0 gives 0 instead of a division by zero.
  if (Res == 0) return 0;
  return RoundUnits(static_cast<double>(static_cast<float>(Value)) * UnitsPerInch / Res);
}

int32_t MmToPixels(int32_t Value, bool Horizontal) {
  return UnitsToPixels(Value, Horizontal, 25.4f);
}

int32_t TwipsToPixels(int32_t Value, bool Horizontal) {
  return UnitsToPixels(Value, Horizontal, 1440.0f);
}

int32_t PixelsToTwips(int32_t Value, bool Horizontal) {
  return PixelsToUnits(Value, Horizontal, 1440.0f);
}
