/*
 * Paints a one-pixel outline with a solid, hatched or empty inside. The setters store a value and
 * invalidate only when it differs; Paint later reads the fields, takes its bounds from ShapeRect
 * and makes its pen and brush anew each time.
 */
#include "ui/vcl/Shape.h"

#include <algorithm>

TShape::TShape(TComponent* AOwner) : TControl(AOwner) {
  SetBounds(0, 0, 65, 65);
}

void TShape::SetShape(TShapeType Value) {
  if (FShape == Value) return;
  FShape = Value;
  Invalidate();
}

void TShape::SetBrush(TColor Color, TShapeFill Fill) {
  if (FBrushColor == Color && FBrushFill == Fill) return;
  FBrushColor = Color;
  FBrushFill = Fill;
  Invalidate();
}

void TShape::SetPenColor(TColor Value) {
  if (FPenColor == Value) return;
  FPenColor = Value;
  Invalidate();
}

RECT TShape::ShapeRect() {
  RECT R = ClientRect();
  if (FShape == stSquare) {
    const LONG S = std::min(R.right - R.left, R.bottom - R.top);
    // Left and top move first, since right and bottom are measured from them. A 65 by 41 area
    // gives S = 41 and a square from x 12 to 53.
    R.left += (R.right - R.left - S) / 2;
    R.top += (R.bottom - R.top - S) / 2;
    R.right = R.left + S;
    R.bottom = R.top + S;
  }
  return R;
}

void TShape::Paint() {
  HDC DC = Canvas().Handle;
  if (!DC) return;
  const RECT R = ShapeRect();
  if (R.right <= R.left || R.bottom <= R.top) return;
  const int Saved = SaveDC(DC);
  HPEN Pen = CreatePen(PS_SOLID, 1, ColorToRGB(FPenColor));
  HBRUSH Brush = nullptr;
  if (FBrushFill == sfSolid)
    Brush = CreateSolidBrush(ColorToRGB(FBrushColor));
  else if (FBrushFill == sfBDiagonal)
    Brush = CreateHatchBrush(HS_BDIAGONAL, ColorToRGB(FBrushColor));
  SelectObject(DC, Pen);
  // A null Brush means no fill; the stock brush stands in for it and is not deleted below.
  SelectObject(DC, Brush ? Brush : GetStockObject(NULL_BRUSH));
  // Hatch lines leave the gaps to what lies behind.
  SetBkMode(DC, TRANSPARENT);
  switch (FShape) {
  case stEllipse: Ellipse(DC, R.left, R.top, R.right, R.bottom); break;
  case stRoundRect: {
    // RoundRect takes the corner ellipse's full width and height: a 65 by 65 shape gets 16, a
    // radius of 8.
    const int C = std::min(R.right - R.left, R.bottom - R.top) / 4;
    RoundRect(DC, R.left, R.top, R.right, R.bottom, C, C);
    break;
  }
  default: Rectangle(DC, R.left, R.top, R.right, R.bottom); break;
  }
  RestoreDC(DC, Saved); // deselects pen and brush before they go
  DeleteObject(Pen);
  if (Brush) DeleteObject(Brush);
}
