/*
 * Wraps the creation and deletion of brushes, pens, memory DCs, palettes and regions. Both colour
 * calls pass their value through ResolveSysColor, so system colours work as well as plain ones.
 * RegionFromData hands a small block straight to NewRegionFromData and joins a larger one from
 * chunks. The caller owns each returned handle and frees it with DeleteGdiObject, or with
 * DeleteMemDC for a memory DC.
 */
#include "gfx/GrphObjs.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/GraphUt.h"
#include "gfx/WinTypes.h"

namespace {

// Rectangles per region call; larger blocks are combined chunk by chunk.
constexpr DWORD RegionChunk = 4094;

} // namespace

HBRUSH NewSolidBrush(uint32_t Colour) {
  return CreateSolidBrush(ResolveSysColor(static_cast<int32_t>(Colour)));
}

HPEN NewSolidPen(uint32_t Colour) {
  if (Colour == clNone) return nullptr;
  return CreatePen(PS_SOLID, 1, ResolveSysColor(static_cast<int32_t>(Colour)));
}

HDC NewMemDC(HDC DC) {
  return CreateCompatibleDC(DC);
}

HPALETTE NewPalette(const LOGPALETTE* Palette) {
  return Palette ? CreatePalette(Palette) : nullptr;
}

int32_t RegionDataSize(const RGNDATA* Block) {
  return Block ? static_cast<int32_t>(sizeof(RGNDATAHEADER) + 16 * Block->rdh.nCount) : 0;
}

HRGN NewRegionFromData(const RGNDATA* Block) {
  if (!Block) return nullptr;
  return ExtCreateRegion(nullptr, static_cast<DWORD>(RegionDataSize(Block)), Block);
}

HRGN NewRectRegion(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  return CreateRectRgn(Left, Top, Right, Bottom);
}

HRGN RegionFromData(const RGNDATA* Block) {
  if (!Block) return nullptr;
  const DWORD Count = Block->rdh.nCount;
  if (Count <= RegionChunk) return NewRegionFromData(Block);
  // Starts from an empty region, so that OR-ing the chunks in one after another gives their union.
  HRGN Result = CreateRectRgn(0, 0, 0, 0);
  if (!Result) return nullptr;
  std::vector<uint8_t> Work(sizeof(RGNDATAHEADER) + 16 * RegionChunk);
  RGNDATA* Chunk = reinterpret_cast<RGNDATA*>(Work.data());
  Chunk->rdh = Block->rdh;
  const uint8_t* Rects = reinterpret_cast<const uint8_t*>(Block->Buffer);
  for (DWORD Done = 0; Done < Count;) {
    // The last chunk takes what is left: 9000 rectangles go as 4094, 4094 and 812.
    const DWORD N = std::min(RegionChunk, Count - Done);
    Chunk->rdh.nCount = N;
    Chunk->rdh.nRgnSize = 16 * N;
    std::memcpy(Chunk->Buffer, Rects + 16 * static_cast<size_t>(Done), 16 * static_cast<size_t>(N));
    HRGN Part = NewRegionFromData(Chunk);
    if (Part) {
      CombineRgn(Result, Result, Part, RGN_OR);
      DeleteObject(Part);
    }
    Done += N;
  }
  return Result;
}

void DeleteGdiObject(HGDIOBJ Object) {
  if (Object) DeleteObject(Object);
}

void DeleteMemDC(HDC DC) {
  if (DC) DeleteDC(DC);
}
