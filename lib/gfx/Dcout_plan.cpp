// Tiling arithmetic of the blitter (portable).
#include <algorithm>
#include <cstdlib>

#include "gfx/Dcout.h"

namespace {

// Source pixels per tile: rows = 12287 div width + 1.
constexpr int32_t TilePixels = 12287;
constexpr int32_t MinTileRows = 64;

int32_t DivUp(int32_t A, int32_t B) {
  return B > 0 ? (A + B - 1) / B : 0;
}

} // namespace

int32_t MulDivRound(int32_t A, int32_t B, int32_t C) {
  if (C == 0) return -1;
  const int64_t P = static_cast<int64_t>(A) * B;
  // Adding half of |C| before the truncating division rounds halves up in magnitude, and the sign
  // goes back on afterwards: 5 x 1 / 2 gives (5 + 1) / 2 = 3, and -5 gives -3.
  const int64_t Q = (std::llabs(P) + std::llabs(static_cast<int64_t>(C)) / 2) /
                    std::llabs(static_cast<int64_t>(C));
  const int64_t R = ((P < 0) != (C < 0)) ? -Q : Q;
  return (R > INT32_MAX || R < INT32_MIN) ? -1 : static_cast<int32_t>(R);
}

TBlitTilePlan PlanBlitTiles(int32_t SrcW, int32_t SrcH, int32_t DestH, bool Tiled) {
  TBlitTilePlan Plan;
  if (!Tiled || SrcW <= 0 || SrcH <= 0) return Plan;
  int32_t TileRows = std::min(TilePixels / SrcW + 1, SrcH);
  int32_t TileCols = SrcW;
  if (TileRows == SrcH) return Plan;
  const int32_t DestTile = MulDivRound(TileRows, DestH, SrcH);
  if (DestTile <= 0) {
    Plan.Draw = false;
    return Plan;
  }
  // Strips this flat are swapped for blocks of 64 rows by at most 12287 / 64 + 1 = 192 columns. A
  // 1000 x 500 source drawn at 500 rows starts with 13-row strips and ends as 6 x 8 tiles.
  if (DestTile < MinTileRows) {
    TileRows = MinTileRows;
    TileCols = std::min(TilePixels / MinTileRows + 1, SrcW);
  }
  if (TileCols <= 0) {
    Plan.Draw = false;
    return Plan;
  }
  Plan.TileCols = TileCols;
  Plan.TileRows = TileRows;
  Plan.Columns = DivUp(SrcW, TileCols);
  Plan.Rows = DivUp(SrcH, TileRows);
  return Plan;
}

void BlitTileSpan(int32_t Start, int32_t Size, int32_t I, int32_t Count, int32_t& Lo, int32_t& Hi) {
  if (Count <= 1) {
    Lo = Start;
    Hi = Start + Size;
    return;
  }
  Lo = Start + MulDivRound(I, Size, Count);
  Hi = Start + MulDivRound(I + 1, Size, Count);
}
