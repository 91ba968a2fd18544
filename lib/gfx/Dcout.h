// Drawing helpers on device contexts: fills, gradients, frames of any
// thickness, 3-D bevels, dashed lines, region and clip helpers, the blitter
// (opaque or through a monochrome mask; straight, stretched or tiled), unit
// conversions and the screen facts read at start-up.
//
// Colours are COLORREFs (negative: a system colour; clNone: no colour).
// Edge bits: 1 left, 2 top, 4 right, 8 bottom. Frame and bevel routines take
// the rectangle by reference and return the area inside what they drew.
// Every GDI object made for a call is deleted, and everything selected is
// deselected, before the routine returns.
#pragma once

#include <cstdint>

#include "gfx/WinTypes.h"

// ---- Blit tiling (portable) ----
// Masked blits, and opaque blits of device-dependent bitmaps outside the NT
// family, are cut into tiles of at most 12288 source pixels.

struct TBlitTilePlan {
  int32_t Columns = 1, Rows = 1;      // tiles across and down
  int32_t TileCols = 0, TileRows = 0; // source size of a full tile (0: no tiling)
  bool Draw = true;                   // false: the destination tile would be empty
};

// Tiles for a blit of SrcW x SrcH source pixels onto DestH destination
// rows; Tiled says whether the source needs tiling at all.
TBlitTilePlan PlanBlitTiles(int32_t SrcW, int32_t SrcH, int32_t DestH, bool Tiled);
// Bounds of tile I of Count over a span of Size starting at Start:
// Start + MulDiv(I, Size, Count) .. Start + MulDiv(I + 1, Size, Count).
void BlitTileSpan(int32_t Start, int32_t Size, int32_t I, int32_t Count, int32_t& Lo, int32_t& Hi);
// MulDiv of the system: A x B / C rounded half away from zero; -1 for C = 0
// or a result outside 32 bits.
int32_t MulDivRound(int32_t A, int32_t B, int32_t C);

#ifdef _WIN32

struct TBmpFrame;
struct TMemBitmap;

// ---- Screen facts (set once by InitDcout) ----

extern int32_t VScrollBarWidth;  // SM_CXVSCROLL
extern int32_t HScrollBarHeight; // SM_CYHSCROLL
extern int32_t ScreenWidth;      // SM_CXSCREEN
extern RECT ScreenRect;          // (0, 0, SM_CXSCREEN, SM_CYSCREEN)
extern int32_t ScreenPixelsX;    // LOGPIXELSX of the screen
extern int32_t ScreenPixelsY;    // LOGPIXELSY of the screen
extern bool ScreenIsPaletted;
extern int32_t DwmCompositionEnabled; // what DwmIsCompositionEnabled reported; 0 without DWM

// Start-up: binds the composition functions of "DWMAPI.dll" and reads the
// screen facts. Shutdown: switches composition on again when it was on.
void InitDcout();
void DoneDcout();

// ---- State and DC helpers ----

HGDIOBJ SelectIfDC(HDC DC, HGDIOBJ Object);
void SetDwmComposition(uint32_t Mode);
int32_t ExcludeClipRectR(HDC DC, const RECT& Rect);
int32_t IntersectClipRectR(HDC DC, const RECT& Rect);

// ---- Regions ----

HRGN NewEmptyRegion();
void ResetRegion(HRGN& Region);
HRGN CopyRegion(HRGN Region);
int32_t CombineRegionRect(HRGN& Region, const RECT& Rect, int32_t Mode);
int32_t AddRectToRegion(HRGN& Region, const RECT& Rect);
int32_t SubtractRectFromRegion(HRGN& Region, const RECT& Rect);
int32_t IntersectRegionRect(HRGN& Region, const RECT& Rect);
int32_t SetRegionRect(HRGN& Region, const RECT& Rect);
bool RegionTouchesRect(HRGN Region, const RECT& Rect);

// ---- Lines ----

void DrawLine(HDC DC, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
void DrawLineColor(HDC DC, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t Colour);
void DrawParallelLines(HDC DC, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Count,
                       uint32_t Colour);
void XorParallelLines(HDC DC, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Count,
                      uint32_t Colour);
void FillRectLines(HDC DC, const RECT& Rect, uint32_t Colour);
void XorFillRectLines(HDC DC, const RECT& Rect, uint32_t Colour);
void DrawPatternLine(HDC DC, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t OnLength,
                     int32_t OffLength, uint32_t Colour, int32_t Rop2);
void DrawDottedFrame(HDC DC, const RECT& Rect, int32_t OnLength, int32_t OffLength, uint32_t Colour,
                     uint32_t Edges, int32_t Rop2);

// ---- Frames and bevels ----

struct TFrame3DLayer {
  int32_t Width;
  uint32_t LightColour, ShadeColour;
  uint32_t Flags;
};
struct TFrame3DLayers {
  int32_t Count;
  const TFrame3DLayer* Items;
};

// Flags: edge bits and the corner modes 0x20, 0x40, 0x80 of BuildFrameRingLines.
void FrameRectPens(HDC DC, RECT& Rect, int32_t ThickTB, int32_t ThickLR, HPEN PenTB, HPEN PenLR,
                   uint32_t Flags);
void FrameRectColor(HDC DC, RECT& Rect, int32_t ThickTB, int32_t ThickLR, uint32_t Colour,
                    uint32_t Flags);
void FrameRectColors(HDC DC, RECT& Rect, int32_t ThickTB, int32_t ThickLR, uint32_t ColourTB,
                     uint32_t ColourLR, uint32_t Flags);
// Flags: 0x100..0x800 leave out a segment (left, top, right, bottom), 0x1000
// splits along the other diagonal (0x2000 keeps the bits' meaning), 0x4000
// moves only the drawn edges inward.
void Frame3DPens(HDC DC, RECT& Rect, int32_t Width, HPEN LightPen, HPEN ShadePen, uint32_t Flags);
void Frame3DColor(HDC DC, RECT& Rect, int32_t Width, uint32_t LightColour, uint32_t ShadeColour,
                  uint32_t Flags);
void Frame3DLayers(HDC DC, RECT& Rect, const TFrame3DLayers& Layers);

// ---- Fills ----

struct TGradientStop {
  int32_t Percent; // 0 to 100 along the rectangle; others: the far edge
  uint32_t Colour; // clNone: half-way between its neighbours
};

void FillRectColor(HDC DC, const RECT& Rect, uint32_t Colour);
void FillRectBrush(HDC DC, const RECT& Rect, HBRUSH Brush);
void FillRectCurrentBrush(HDC DC, const RECT& Rect);
// Steps < 0: bands of Len div |Steps| pixels (at least MaxBand).
void GradientFill(HDC DC, const RECT& Rect, uint32_t Colour1, uint32_t Colour2, int32_t Steps,
                  int32_t MaxBand, bool Horizontal);
void GradientFillStops(HDC DC, const RECT& Rect, uint32_t StartColour, uint32_t EndColour,
                       int32_t StopCount, const TGradientStop* Stops, int32_t Steps,
                       int32_t MaxBand, bool Horizontal);

// ---- Blits ----
// The mask (1 = transparent) is ANDed on first, then the colour (black
// where transparent) ORed; without mask the colour is copied.

void BlitCore(HDC SrcDC, HDC MaskDC, HDC DestDC, int32_t SrcX, int32_t SrcY, int32_t DestX,
              int32_t DestY, int32_t Width, int32_t Height);
void StretchBlitCore(HDC SrcDC, HDC MaskDC, HDC DestDC, int32_t SrcX, int32_t SrcY, int32_t DestX,
                     int32_t DestY, int32_t SrcW, int32_t SrcH, int32_t DestW, int32_t DestH,
                     int32_t StretchMode);
// Repeats the tile (0, 0, TileWidth, TileHeight) over Area within Clip; the
// tile's point (OffsetX, OffsetY) lies at Area's top-left corner.
void TileBlitCore(HDC SrcDC, HDC MaskDC, HDC DestDC, const RECT* Clip, const RECT* Area,
                  int32_t OffsetX, int32_t OffsetY, int32_t TileWidth, int32_t TileHeight);
void BlitClipped(HDC SrcDC, HDC MaskDC, HDC DestDC, const RECT* Clip, const RECT* DestRect,
                 RECT* OutRect, int32_t SrcX, int32_t SrcY);
void BlitDCClipped(HDC SrcDC, HDC DestDC, const RECT* Clip, const RECT* DestRect, RECT* OutRect);
void BlitMemBitmap(HDC DestDC, const TBmpFrame& Frame, int32_t SrcX, int32_t SrcY, int32_t DestX,
                   int32_t DestY, int32_t Width, int32_t Height);
void DrawBmpFrameClipped(HDC DestDC, const TBmpFrame& Frame, const RECT* Clip, const RECT* DestRect,
                         int32_t SrcX, int32_t SrcY);
void StretchMemBitmap(HDC DestDC, const TBmpFrame& Frame, int32_t SrcX, int32_t SrcY, int32_t SrcW,
                      int32_t SrcH, int32_t DestX, int32_t DestY, int32_t DestW, int32_t DestH,
                      int32_t StretchMode);
void StretchMemBitmapToRect(HDC DestDC, const TBmpFrame& Frame, const RECT* Rect,
                            int32_t StretchMode);
void BitBltCopy(HDC DestDC, const TMemBitmap& Bitmap, int32_t SrcX, int32_t SrcY, int32_t DestX,
                int32_t DestY, int32_t Width, int32_t Height);
void TileMemBitmap(HDC DestDC, const TMemBitmap& Bitmap, const RECT* Clip, const RECT* Area,
                   int32_t OffsetX, int32_t OffsetY, int32_t TileWidth, int32_t TileHeight);

// ---- Unit conversions (rounded to the nearest integer, halves to even) ----

int32_t UnitsToPixels(int32_t Value, bool Horizontal, float UnitsPerInch);
int32_t PixelsToUnits(int32_t Value, bool Horizontal, float UnitsPerInch);
int32_t MmToPixels(int32_t Value, bool Horizontal);
int32_t TwipsToPixels(int32_t Value, bool Horizontal);
int32_t PixelsToTwips(int32_t Value, bool Horizontal);

#endif
