// Rectangle geometry, placement, fitting and colour helpers.
//
// Rectangles are Windows RECTs; Right and Bottom are exclusive wherever a
// point is tested. Anchor codes: 0 top-left, 1 top-right, 2 bottom-right,
// 4 bottom-left, 8 centre (bit tests: 0x03 right side, 0x06 bottom side).
// Edge bits: 1 left, 2 top, 4 right, 8 bottom.
#pragma once

#include <cstdint>

#include "gfx/WinTypes.h"

// ---- Rectangle and point basics ----

void SetRectCoords(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, RECT& Rect);
void SetRectBounds(int32_t X, int32_t Y, int32_t Width, int32_t Height, RECT& Rect);
void SetRectSize(int32_t Width, int32_t Height, RECT& Rect);
void RectToOrigin(const RECT& Rect, RECT& Dest);
void ClearRect(RECT& Rect);
void CopyRectTo(const RECT& Src, RECT& Dest);
bool IsRectZero(const RECT& Rect);
bool IsRectValid(const RECT& Rect);
int32_t RectWidth(const RECT& Rect);
int32_t RectHeight(const RECT& Rect);
bool SameRect(const RECT& A, const RECT& B);
bool IsPointInRect(int32_t X, int32_t Y, const RECT& Rect);
bool RectInsideRect(const RECT& Inner, const RECT& Outer);
bool RectsOverlap(const RECT& A, const RECT& B);
void SetPoint(int32_t X, int32_t Y, POINT& Point);
void AddPoints(const POINT& A, const POINT& B, POINT& Sum);
void OffsetRectBy(const RECT& Src, int32_t DX, int32_t DY, RECT& Dest);
void OffsetRectByPoint(const RECT& Src, const POINT& Offset, RECT& Dest);
void InflateRectEdges(RECT& Rect, int32_t D, uint32_t Edges);
void InflateRectEdgesXY(RECT& Rect, int32_t DX, int32_t DY, uint32_t Edges);
void ExpandRect(const RECT& Src, int32_t DX, int32_t DY, uint32_t Anchor, RECT& Dest);
void IntersectRects(const RECT& A, const RECT& B, RECT& Dest);
void IntersectRectsOpt(const RECT* A, const RECT* B, RECT& Dest);
void UnionRects(const RECT& A, const RECT& B, RECT& Dest);

// Names under which other units call the two routines above.
inline void RectFromPoints(const RECT& A, const RECT& B, RECT& Dest) {
  IntersectRects(A, B, Dest);
}
inline void NormalizeRect(const RECT& A, const RECT& B, RECT& Dest) {
  UnionRects(A, B, Dest);
}

// ---- Placement and fitting ----

void PlaceRectAtXY(int32_t X, int32_t Y, int32_t Width, int32_t Height, uint32_t Anchor,
                   RECT& Dest);
void PlaceRectAtPoint(const RECT& Rect, int32_t X, int32_t Y, uint32_t Anchor, RECT& Dest);
void PlaceSizeInRect(const RECT& Frame, int32_t Width, int32_t Height, uint32_t Anchor, RECT& Dest);
bool ComputeFitRatios(const RECT& Src, const RECT& Frame, double& RatioX, double& RatioY);
void ScaleRect(const RECT& Rect, uint32_t Anchor, RECT& Dest, double ScaleX, double ScaleY);
void FitRectInRect(const RECT& Src, const RECT& Frame, double& RatioX, double& RatioY,
                   uint32_t FitFlags, RECT& Dest);
// Align modes: low byte horizontal, high byte vertical span mode (AlignSpan).
void AlignRectInRect(const RECT& SizeRect, const RECT& Frame, int32_t MarginX, int32_t MarginY,
                     uint16_t Mode, RECT& Dest);
void AlignRectAtPoint(const RECT& SizeRect, const RECT& Frame, const POINT& Point, int32_t MarginX,
                      int32_t MarginY, uint16_t Mode, RECT& Dest);
void AlignRectInRectEx(const RECT& SizeRect, const RECT& Anchor, const RECT& Window,
                       int32_t MarginX, int32_t MarginY, uint16_t Mode, RECT& Dest);
void FitAndAlignRect(const RECT& Src, const RECT& Frame, int32_t MarginX, int32_t MarginY,
                     double& RatioX, double& RatioY, uint32_t FitFlags, uint16_t AlignMode,
                     RECT& Dest);

// ---- Frames, bevels and hit tests ----

// Either list may be null; each receives 3 points, or 4 with flag 2.
void BuildBevelLines(const RECT& Rect, POINT* LightPoints, POINT* ShadePoints, uint32_t Flags);
// Points receives 8 points: the left, top, right and bottom segments.
void BuildFrameRingLines(const RECT& Rect, POINT* Points, int32_t ThickTB, int32_t ThickLR,
                         int32_t Ring, uint32_t Flags);
uint32_t HitTestFrame(const POINT& Point, const RECT& Rect, int32_t Width, int32_t CornerSize,
                      uint32_t Flags);

// ---- Colours ----

uint32_t SwapRedBlue(uint32_t Colour);
uint32_t BlendColors(uint32_t A, uint32_t B, int32_t N, int32_t D);
uint32_t BlendColorsHalf(uint32_t A, uint32_t B);
uint32_t InkToRgb(uint32_t Ink, uint8_t Level);

#ifdef _WIN32
// Windows only: system colours and device-context clipping.
uint32_t ResolveSysColor(int32_t Colour);
void ExcludeRectFromClip(HDC DC, const RECT& Rect);
#endif
