// A filled outline: the colour swatches of the builder's fields.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/vcl/Controls.h"

enum TShapeType : uint8_t { stRectangle, stSquare, stRoundRect, stEllipse };
// Solid fill, no fill, or diagonal hatch lines in the brush colour over
// what lies behind.
enum TShapeFill : uint8_t { sfSolid, sfClear, sfBDiagonal };

class TShape : public TControl {
public:
  explicit TShape(TComponent* AOwner);
  TShapeType Shape() const { return FShape; }
  void SetShape(TShapeType Value);
  TColor BrushColor() const { return FBrushColor; }
  TShapeFill BrushFill() const { return FBrushFill; }
  void SetBrush(TColor Color, TShapeFill Fill);
  TColor PenColor() const { return FPenColor; }
  void SetPenColor(TColor Value);
  // The outline's rectangle in client coordinates (a square centred in
  // the client area for stSquare).
  RECT ShapeRect();

protected:
  void Paint() override;

private:
  TShapeType FShape = stRectangle;
  TColor FBrushColor = clWhite;
  TShapeFill FBrushFill = sfSolid;
  TColor FPenColor = clBlack;
};
