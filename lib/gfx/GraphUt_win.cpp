// The Windows-only helpers of the rectangle and colour unit.
#include "gfx/GraphUt.h"

uint32_t ResolveSysColor(int32_t Colour) {
  return Colour < 0 ? GetSysColor(Colour & 0xFF) : static_cast<uint32_t>(Colour);
}

void ExcludeRectFromClip(HDC DC, const RECT& Rect) {
  ExcludeClipRect(DC, Rect.left, Rect.top, Rect.right, Rect.bottom);
}
