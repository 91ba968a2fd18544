// Creation and deletion of the GDI objects the drawing code needs. Every
// creation returns the handle or null; every deletion does nothing for null.
#pragma once

#include <windows.h>

#include <cstdint>

HBRUSH NewSolidBrush(uint32_t Colour);
// 1 pixel wide; clNone gives null (no pen).
HPEN NewSolidPen(uint32_t Colour);
HDC NewMemDC(HDC DC);
HPALETTE NewPalette(const LOGPALETTE* Palette);
int32_t RegionDataSize(const RGNDATA* Block);
HRGN NewRegionFromData(const RGNDATA* Block);
HRGN NewRectRegion(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
// A region of a block of any size: above 4094 rectangles it is built chunk by chunk.
HRGN RegionFromData(const RGNDATA* Block);
void DeleteGdiObject(HGDIOBJ Object);
void DeleteMemDC(HDC DC);
template <class THandle> void DeleteGdiObjectVar(THandle& Object) {
  DeleteGdiObject(Object);
  Object = nullptr;
}
