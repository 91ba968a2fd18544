// Rectangle geometry and colour arithmetic; no operating-system calls here
// (the system-colour and clipping helpers live in GraphUt_win.cpp).
#include "gfx/GraphUt.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "text/Misc.h"

namespace {

// Converting an out-of-range double to int32_t is undefined, so both ends are tested before the
// cast. The first test is written in negated form so that NaN, which fails every comparison, also
// takes the minimum.
int32_t ClampToInt32(double V) {
  if (!(V > -2147483648.0)) return std::numeric_limits<int32_t>::min();
  if (V >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(V);
}

// Returns the sign of To - From without subtracting, so distant values cannot overflow; equal
// values give 0.
int32_t StepToward(int32_t From, int32_t To) {
  return To > From ? 1 : (To < From ? -1 : 0);
}

} // namespace

// ---- Rectangle and point basics ----

void SetRectCoords(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, RECT& Rect) {
  Rect.left = Left;
  Rect.top = Top;
  Rect.right = Right;
  Rect.bottom = Bottom;
}

// Right and bottom are exclusive edges: X 10 with Width 5 covers columns 10 to 14 and stores right
// = 15.
void SetRectBounds(int32_t X, int32_t Y, int32_t Width, int32_t Height, RECT& Rect) {
  SetRectCoords(X, Y, X + Width, Y + Height, Rect);
}

void SetRectSize(int32_t Width, int32_t Height, RECT& Rect) {
  SetRectCoords(0, 0, Width, Height, Rect);
}

void RectToOrigin(const RECT& Rect, RECT& Dest) {
  SetRectSize(RectWidth(Rect), RectHeight(Rect), Dest);
}

void ClearRect(RECT& Rect) {
  SetRectCoords(0, 0, 0, 0, Rect);
}

void CopyRectTo(const RECT& Src, RECT& Dest) {
  Dest = Src;
}

// True for the all-zero rectangle only. An empty one elsewhere, such as 5,5,5,5, gives false; use
// IsRectValid to test for area.
bool IsRectZero(const RECT& Rect) {
  return Rect.left == 0 && Rect.top == 0 && Rect.right == 0 && Rect.bottom == 0;
}

bool IsRectValid(const RECT& Rect) {
  return Rect.left < Rect.right && Rect.top < Rect.bottom;
}

int32_t RectWidth(const RECT& Rect) {
  return Rect.right - Rect.left;
}
int32_t RectHeight(const RECT& Rect) {
  return Rect.bottom - Rect.top;
}

bool SameRect(const RECT& A, const RECT& B) {
  return A.left == B.left && A.top == B.top && A.right == B.right && A.bottom == B.bottom;
}

bool IsPointInRect(int32_t X, int32_t Y, const RECT& Rect) {
  return Rect.left <= X && X < Rect.right && Rect.top <= Y && Y < Rect.bottom;
}

bool RectInsideRect(const RECT& Inner, const RECT& Outer) {
  return Inner.left >= Outer.left && Inner.top >= Outer.top && Inner.right <= Outer.right &&
         Inner.bottom <= Outer.bottom;
}

// Rectangles that only share an edge do not overlap: 0..10 and 10..20 intersect in a span of width
// 0, which IsRectValid rejects.
bool RectsOverlap(const RECT& A, const RECT& B) {
  RECT R;
  IntersectRects(A, B, R);
  return IsRectValid(R);
}

void SetPoint(int32_t X, int32_t Y, POINT& Point) {
  Point.x = X;
  Point.y = Y;
}

void AddPoints(const POINT& A, const POINT& B, POINT& Sum) {
  Sum.x = A.x + B.x;
  Sum.y = A.y + B.y;
}

void OffsetRectBy(const RECT& Src, int32_t DX, int32_t DY, RECT& Dest) {
  SetRectCoords(Src.left + DX, Src.top + DY, Src.right + DX, Src.bottom + DY, Dest);
}

void OffsetRectByPoint(const RECT& Src, const POINT& Offset, RECT& Dest) {
  OffsetRectBy(Src, Offset.x, Offset.y, Dest);
}

// Edges is a bit set: 1 left, 2 top, 4 right, 8 bottom. Positive distances move the chosen edges
// outwards and negative ones inwards; nothing stops opposite edges from crossing.
void InflateRectEdgesXY(RECT& Rect, int32_t DX, int32_t DY, uint32_t Edges) {
  if (Edges & 1) Rect.left -= DX;
  if (Edges & 2) Rect.top -= DY;
  if (Edges & 4) Rect.right += DX;
  if (Edges & 8) Rect.bottom += DY;
}

void InflateRectEdges(RECT& Rect, int32_t D, uint32_t Edges) {
  InflateRectEdgesXY(Rect, D, D, Edges);
}

// Grows the rectangle away from a fixed corner, in the same directions PlaceRectAtXY uses: 1 to
// the left and down, 2 left and up, 4 right and up, other values right and down. Anchor 8 moves
// all four edges, so the width grows by twice DX.
void ExpandRect(const RECT& Src, int32_t DX, int32_t DY, uint32_t Anchor, RECT& Dest) {
  Dest = Src;
  switch (Anchor) {
  case 8: InflateRectEdgesXY(Dest, DX, DY, 15); break;
  case 1: InflateRectEdgesXY(Dest, DX, DY, 1 | 8); break;
  case 2: InflateRectEdgesXY(Dest, DX, DY, 1 | 2); break;
  case 4: InflateRectEdgesXY(Dest, DX, DY, 2 | 4); break;
  default: InflateRectEdgesXY(Dest, DX, DY, 4 | 8); break;
  }
}

// The result is built in a local, so Dest may be A or B. Disjoint inputs give the all-zero
// rectangle, while touching ones keep their position with zero width or height: 0,0,10,10 and
// 10,0,20,10 give 10,0,10,10.
void IntersectRects(const RECT& A, const RECT& B, RECT& Dest) {
  RECT R;
  SetRectCoords(std::max(A.left, B.left), std::max(A.top, B.top), std::min(A.right, B.right),
                std::min(A.bottom, B.bottom), R);
  if (R.left > R.right || R.top > R.bottom) ClearRect(R);
  Dest = R;
}

// A null pointer places no limit, so the other rectangle is returned whole; two nulls give the
// all-zero rectangle.
void IntersectRectsOpt(const RECT* A, const RECT* B, RECT& Dest) {
  RECT R;
  ClearRect(R);
  if (A && B)
    IntersectRects(*A, *B, R);
  else if (A)
    R = *A;
  else if (B)
    R = *B;
  Dest = R;
}

// Empty inputs are not skipped: joining 0,0,0,0 with 5,5,9,9 gives 0,0,9,9. Callers collecting a
// bounding box have to start from a real rectangle.
void UnionRects(const RECT& A, const RECT& B, RECT& Dest) {
  RECT R;
  SetRectCoords(std::min(A.left, B.left), std::min(A.top, B.top), std::max(A.right, B.right),
                std::max(A.bottom, B.bottom), R);
  if (R.left > R.right || R.top > R.bottom) ClearRect(R);
  Dest = R;
}

// ---- Placement and fitting ----

void PlaceRectAtXY(int32_t X, int32_t Y, int32_t Width, int32_t Height, uint32_t Anchor,
                   RECT& Dest) {
  Width = std::max(Width, 0);
  Height = std::max(Height, 0);
  // X is the right edge for anchor bits 1 or 2 and the left edge otherwise; below, Y is the bottom
  // edge for bits 2 or 4. Bit 2 therefore puts the point at the bottom right corner.
  if (Anchor & 0x03) {
    Dest.left = X - Width;
    Dest.right = X;
  } else {
    Dest.left = X;
    Dest.right = X + Width;
  }
  if (Anchor & 0x06) {
    Dest.top = Y - Height;
    Dest.bottom = Y;
  } else {
    Dest.top = Y;
    Dest.bottom = Y + Height;
  }
}

void PlaceRectAtPoint(const RECT& Rect, int32_t X, int32_t Y, uint32_t Anchor, RECT& Dest) {
  PlaceRectAtXY(X, Y, RectWidth(Rect), RectHeight(Rect), Anchor, Dest);
}

void PlaceSizeInRect(const RECT& Frame, int32_t Width, int32_t Height, uint32_t Anchor,
                     RECT& Dest) {
  int32_t Left = Frame.left, Top = Frame.top;
  if (Anchor & 0x03) Left = Frame.right - Width;
  if (Anchor & 0x06) Top = Frame.bottom - Height;
  // With bit 8 the remaining gap is halved. Width 40 in 0..100 starts at 30; an axis already moved
  // to the far side has no gap left and does not move. A size larger than the frame has a negative
  // gap and sticks out on both sides.
  if (Anchor & 0x08) {
    // Only an axis still at the near edge is centred; the far side stays pinned.
    Left += (Frame.right - Left - Width) >> 1;
    Top += (Frame.bottom - Top - Height) >> 1;
  }
  SetRectCoords(Left, Top, Left + Width, Top + Height, Dest);
}

// The ratios are source over frame, so 2.0 means the source is twice too large. Requiring both
// rectangles to have area keeps the divisors here, and the reciprocals taken in FitRectInRect,
// from being zero.
bool ComputeFitRatios(const RECT& Src, const RECT& Frame, double& RatioX, double& RatioY) {
  if (!IsRectValid(Src) || !IsRectValid(Frame)) {
    RatioX = RatioY = 0.0;
    return false;
  }
  RatioX = static_cast<double>(RectWidth(Src)) / RectWidth(Frame);
  RatioY = static_cast<double>(RectHeight(Src)) / RectHeight(Frame);
  return true;
}

// Scales the size only; Anchor decides which corner or centre of the original Rect stays in place.
// A width of 5 at 0.5 becomes 2, and 7 becomes 4.
void ScaleRect(const RECT& Rect, uint32_t Anchor, RECT& Dest, double ScaleX, double ScaleY) {
  // nearbyint rounds ties to even in the default rounding mode.
  int32_t W = ClampToInt32(std::nearbyint(RectWidth(Rect) * ScaleX));
  int32_t H = ClampToInt32(std::nearbyint(RectHeight(Rect) * ScaleY));
  PlaceSizeInRect(Rect, W, H, Anchor, Dest);
}

// On success RatioX and RatioY return the scale factors applied, not the source-to-frame ratios;
// on failure both are 0 and Dest is cleared. The result stays anchored to Src, so moving it into
// Frame is a separate step, as in FitAndAlignRect.
void FitRectInRect(const RECT& Src, const RECT& Frame, double& RatioX, double& RatioY,
                   uint32_t FitFlags, RECT& Dest) {
  if (!ComputeFitRatios(Src, Frame, RatioX, RatioY)) {
    ClearRect(Dest);
    return;
  }
  // Bit 0x20 keeps the proportions by using the larger ratio for both axes: 200 x 100 in 100 x 100
  // has ratios 2 and 1, so both scale by 0.5 to give 100 x 50. Otherwise 0x40 and 0x80 fit width
  // and height separately, and an axis without its bit keeps its size.
  if (FitFlags & 0x20) {
    RatioX = RatioY = RatioX > RatioY ? RatioX : RatioY;
  } else {
    if (!(FitFlags & 0x40)) RatioX = 1.0;
    if (!(FitFlags & 0x80)) RatioY = 1.0;
  }
  RatioX = 1.0 / RatioX;
  RatioY = 1.0 / RatioY;
  ScaleRect(Src, FitFlags & 0x0F, Dest, RatioX, RatioY);
}

void AlignRectInRect(const RECT& SizeRect, const RECT& Frame, int32_t MarginX, int32_t MarginY,
                     uint16_t Mode, RECT& Dest) {
  int32_t L, R, T, B;
  // The low byte of Mode governs the horizontal axis and the high byte the vertical one. The
  // AlignSpan calls inside the conditions also fill in the coordinates, so they must run whatever
  // the H and V bits are.
  const uint16_t H = Mode & 0xFF, V = Mode >> 8;
  // A centred span gets no offset from the span placement; the margin still applies.
  if (AlignSpan(RectWidth(SizeRect), MarginX, Frame.left, Frame.right, L, R, H) != 1 && (H & 2))
    L += MarginX, R += MarginX;
  if (AlignSpan(RectHeight(SizeRect), MarginY, Frame.top, Frame.bottom, T, B, V) != 1 && (V & 2))
    T += MarginY, B += MarginY;
  SetRectCoords(L, T, R, B, Dest);
}

void AlignRectAtPoint(const RECT& SizeRect, const RECT& Frame, const POINT& Point, int32_t MarginX,
                      int32_t MarginY, uint16_t Mode, RECT& Dest) {
  int32_t L, R, T, B;
  // The point is passed as both ends of the anchor span, making this the zero-length case of
  // AlignRectInRectEx.
  PlaceSpan(RectWidth(SizeRect), MarginX, Point.x, Point.x, Frame.left, Frame.right, L, R,
            Mode & 0xFF);
  PlaceSpan(RectHeight(SizeRect), MarginY, Point.y, Point.y, Frame.top, Frame.bottom, T, B,
            Mode >> 8);
  SetRectCoords(L, T, R, B, Dest);
}

void AlignRectInRectEx(const RECT& SizeRect, const RECT& Anchor, const RECT& Window,
                       int32_t MarginX, int32_t MarginY, uint16_t Mode, RECT& Dest) {
  int32_t L, R, T, B;
  PlaceSpan(RectWidth(SizeRect), MarginX, Anchor.left, Anchor.right, Window.left, Window.right, L,
            R, Mode & 0xFF);
  PlaceSpan(RectHeight(SizeRect), MarginY, Anchor.top, Anchor.bottom, Window.top, Window.bottom, T,
            B, Mode >> 8);
  SetRectCoords(L, T, R, B, Dest);
}

void FitAndAlignRect(const RECT& Src, const RECT& Frame, int32_t MarginX, int32_t MarginY,
                     double& RatioX, double& RatioY, uint32_t FitFlags, uint16_t AlignMode,
                     RECT& Dest) {
  FitRectInRect(Src, Frame, RatioX, RatioY, FitFlags, Dest);
  // Dest is both input and output here, which works because AlignRectInRect reads the size before
  // it writes the result. A failed fit, or a side rounded down to 0, skips the alignment.
  if (IsRectValid(Dest)) AlignRectInRect(Dest, Frame, MarginX, MarginY, AlignMode, Dest);
}

// ---- Frames, bevels and hit tests ----

void BuildBevelLines(const RECT& Rect, POINT* LightPoints, POINT* ShadePoints, uint32_t Flags) {
  // Each output array needs room for 3 points, or 4 when Flags has bit 2; a null array is skipped.
  // Bit 1 moves right and bottom in by one, from exclusive edges to the last pixels inside.
  const int32_t L = Rect.left, T = Rect.top;
  const int32_t R = Rect.right - ((Flags & 1) ? 1 : 0);
  const int32_t B = Rect.bottom - ((Flags & 1) ? 1 : 0);
  POINT Light[3], Shade[3];
  // Bit 4 puts the light line on the top and right sides instead of the left and top; the shade
  // line takes the other two.
  if (Flags & 4) {
    Light[0] = {L, T}, Light[1] = {R, T}, Light[2] = {R, B};
    Shade[0] = {R, B}, Shade[1] = {L, B}, Shade[2] = {L, T};
  } else {
    Light[0] = {L, B}, Light[1] = {L, T}, Light[2] = {R, T};
    Shade[0] = {R, T}, Shade[1] = {R, B}, Shade[2] = {L, B};
  }
  POINT LightOut[4], ShadeOut[4];
  int N = 3;
  if (Flags & 2) {
    N = 4;
    // Turns a 3-point path into two separate segments. The corner is stored twice, so lengthening
    // the first segment leaves the start of the second alone: 0,9 to 0,0 then ends at 0,-1. A
    // zero-length segment has no direction and is not extended.
    auto Split = [](const POINT* P, POINT* Out, bool ExtendFirst, bool ExtendSecond) {
      Out[0] = P[0], Out[1] = P[1], Out[2] = P[1], Out[3] = P[2];
      // A line leaves out its last pixel; lengthen chosen ends by one.
      if (ExtendFirst) {
        Out[1].x += StepToward(Out[0].x, Out[1].x);
        Out[1].y += StepToward(Out[0].y, Out[1].y);
      }
      if (ExtendSecond) {
        Out[3].x += StepToward(Out[2].x, Out[3].x);
        Out[3].y += StepToward(Out[2].y, Out[3].y);
      }
    };
    Split(Light, LightOut, Flags & 0x20, Flags & 0x40);
    Split(Shade, ShadeOut, Flags & 0x80, Flags & 0x10);
  } else {
    std::copy(Light, Light + 3, LightOut);
    std::copy(Shade, Shade + 3, ShadeOut);
  }
  // The swap comes last, so the extension bits above belong to the sides of the rectangle and not
  // to the output array they end up in.
  const POINT* ToLight = (Flags & 8) ? ShadeOut : LightOut;
  const POINT* ToShade = (Flags & 8) ? LightOut : ShadeOut;
  if (LightPoints) std::copy(ToLight, ToLight + N, LightPoints);
  if (ShadePoints) std::copy(ToShade, ToShade + N, ShadePoints);
}

// Fills 8 points, two per side in the order left, top, right, bottom, for the one-pixel line lying
// Ring pixels inside the edge. All four pairs are written even for sides whose flag is off; the
// caller has to leave those out when drawing.
void BuildFrameRingLines(const RECT& Rect, POINT* Points, int32_t ThickTB, int32_t ThickLR,
                         int32_t Ring, uint32_t Flags) {
  if (!Points) return;
  const int32_t L = Rect.left, T = Rect.top;
  const int32_t R = Rect.right - ((Flags & 0x10) ? 1 : 0);
  const int32_t B = Rect.bottom - ((Flags & 0x10) ? 1 : 0);
  const int32_t l = L + Ring, t = T + Ring, r = R - Ring, b = B - Ring;
  const bool DrawL = Flags & 1, DrawT = Flags & 2, DrawR = Flags & 4, DrawB = Flags & 8;
  POINT* P = Points;
  if (Flags & 0x60) {
    // Segments span the whole outer side; with 0x20 the sides own the
    // corners, with 0x40 the top and bottom do.
    P[0] = {l, B}, P[1] = {l, T - 1};
    P[2] = {L, t}, P[3] = {R + 1, t};
    P[4] = {r, T}, P[5] = {r, B + 1};
    P[6] = {R, b}, P[7] = {L - 1, b};
    // The trim uses the full thickness, not Ring, so each ring stops at the same place. With L =
    // 0, R = 9 and ThickLR = 3 the top runs from 3 to an end point of 7, covering 3 to 6 between
    // the two sides.
    if (Flags & 0x20) {
      if (DrawL) P[2].x += ThickLR, P[7].x += ThickLR;
      if (DrawR) P[3].x -= ThickLR, P[6].x -= ThickLR;
    }
    if (Flags & 0x40) {
      if (DrawB) P[0].y -= ThickTB, P[5].y -= ThickTB;
      if (DrawT) P[1].y += ThickTB, P[4].y += ThickTB;
    }
    return;
  }
  P[0] = {l, b}, P[1] = {l, t}; // left edge, upwards
  P[2] = {l, t}, P[3] = {r, t}; // top edge, to the right
  P[4] = {r, t}, P[5] = {r, b}; // right edge, downwards
  P[6] = {r, b}, P[7] = {l, b}; // bottom edge, to the left
  // Normally each segment's undrawn last pixel is the next one's first, so corners are painted
  // once. If the next side is off, the end moves one further to cover its own corner, or with 0x80
  // right out to the outer edge: for T = 0 and Ring = 2 the left line ends at 1 or at -1.
  const bool Outer = Flags & 0x80;
  // End of each segment: the edge it runs into is not drawn.
  if (!DrawT) P[1].y = Outer ? T - 1 : P[1].y - 1;
  if (!DrawR) P[3].x = Outer ? R + 1 : P[3].x + 1;
  if (!DrawB) P[5].y = Outer ? B + 1 : P[5].y + 1;
  if (!DrawL) P[7].x = Outer ? L - 1 : P[7].x - 1;
  // Start points are drawn already, so they only need moving when the line has to reach the outer
  // edge.
  if (Outer) {
    // Start of each segment: the edge it leaves is not drawn.
    if (!DrawB) P[0].y = B;
    if (!DrawL) P[2].x = L;
    if (!DrawT) P[4].y = T;
    if (!DrawR) P[6].x = R;
  }
}

// Returns the side bits 1 left, 2 top, 4 right, 8 bottom, two of them for a corner, or 0 outside
// the band and in the interior. A positive Width lays the band inside Rect, a negative one
// outside.
uint32_t HitTestFrame(const POINT& Point, const RECT& Rect, int32_t Width, int32_t CornerSize,
                      uint32_t Flags) {
  RECT Outer = Rect, Inner = Rect;
  const int32_t AW = Width < 0 ? -Width : Width;
  // Bit 1 centres the band on the edge, and an odd pixel goes inside: 5 is split into 2 outside
  // and 3 inside for either sign.
  if (Flags & 1) {
    if (Width > 0) {
      InflateRectEdges(Outer, Width / 2, 15);
      InflateRectEdges(Inner, -(Width - Width / 2), 15);
    } else if (Width < 0) {
      const int32_t In = (AW + 1) / 2;
      InflateRectEdges(Inner, -In, 15);
      InflateRectEdges(Outer, AW - In, 15);
    }
  } else if (Width > 0) {
    InflateRectEdges(Inner, -Width, 15);
  } else if (Width < 0) {
    InflateRectEdges(Outer, AW, 15);
  }
  const int32_t X = Point.x, Y = Point.y;
  // Both limits of the band are inclusive, unlike in IsPointInRect, so a Width of 0 still hits
  // points exactly on the edge.
  if (X < Outer.left || Y < Outer.top || X > Outer.right || Y > Outer.bottom) return 0;
  uint32_t H = 0, V = 0;
  if (X <= Inner.left)
    H = 1;
  else if (X >= Inner.right)
    H = 4;
  if (Y <= Inner.top)
    V = 2;
  else if (Y >= Inner.bottom)
    V = 8;
  if (!H && !V) return 0;
  if (H && V) return H | V;
  if (Flags & 2) {
    // Grip mode: only a short stretch around the middle of the side counts.
    if (H) {
      // The stretch is as long as the band is wide: a side from 0 to 100 with Width 8 answers from
      // 46 to 54. Corners have already returned above.
      const int32_t Lo = (Rect.top + Rect.bottom) / 2 - AW / 2;
      return (Y >= Lo && Y <= Lo + AW) ? H : 0;
    }
    const int32_t Lo = (Rect.left + Rect.right) / 2 - AW / 2;
    return (X >= Lo && X <= Lo + AW) ? V : 0;
  }
  // Lengthens the corners along the sides. For Rect 0..100, Width 4 and CornerSize 10, Inner
  // shrinks from 4..96 to 14..86, so the point 2,12 on the left side now returns 3, left and top.
  if (CornerSize > 0) {
    InflateRectEdges(Inner, -CornerSize, 15);
    if (H) {
      if (Y <= Inner.top)
        V = 2;
      else if (Y >= Inner.bottom)
        V = 8;
    } else {
      if (X <= Inner.left)
        H = 1;
      else if (X >= Inner.right)
        H = 4;
    }
  }
  return H | V;
}

// ---- Colours ----

uint32_t SwapRedBlue(uint32_t Colour) {
  // The top byte is dropped: 0x11223344 becomes 0x00443322.
  return ((Colour & 0xFF) << 16) | (Colour & 0xFF00) | ((Colour >> 16) & 0xFF);
}

// Moves A towards B by N / D. The top byte comes from A, except that N >= D returns B unchanged,
// top byte included. The 64-bit arithmetic keeps the product from overflowing for large N.
uint32_t BlendColors(uint32_t A, uint32_t B, int32_t N, int32_t D) {
  if (D <= 0) return A;
  if (N >= D) return B;
  uint32_t Result = A & 0xFF000000u;
  for (int Shift = 0; Shift < 24; Shift += 8) {
    const int64_t CA = (A >> Shift) & 0xFF, CB = (B >> Shift) & 0xFF;
    const int64_t C = CA + (CB - CA) * N / D; // truncated toward zero
    Result |= static_cast<uint32_t>(C & 0xFF) << Shift;
  }
  return Result;
}

// Argument order matters: the top byte is A's, and truncation favours A, so 10 and 13 give 11 but
// 13 and 10 give 12.
uint32_t BlendColorsHalf(uint32_t A, uint32_t B) {
  return BlendColors(A, B, 50, 100);
}

// The top byte of Ink is taken off all three channels, then each channel's own byte, stopping at
// 0. Level is the full-scale value, with 0 standing for 255. At Level 100, a top byte of 20 and a
// channel of 30 leave 50, which scales to 128.
uint32_t InkToRgb(uint32_t Ink, uint8_t Level) {
  const int32_t Lv = Level ? Level : 255;
  const int32_t K = static_cast<int32_t>(Ink >> 24);
  if (Lv < K) return 0;
  const int32_t M = Lv - K;
  uint32_t Result = 0;
  for (int Shift = 0; Shift < 24; Shift += 8) {
    int32_t C = std::max(M - static_cast<int32_t>((Ink >> Shift) & 0xFF), 0);
    if (Lv != 255) C = (C * 255 * 2 + Lv) / (Lv * 2); // x 255 / Level, half up
    Result |= static_cast<uint32_t>(std::min(C, 255)) << Shift;
  }
  return Result;
}
