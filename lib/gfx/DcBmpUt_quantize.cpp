// Dithering of 24-bit pixels to a palette of up to 256 colours (portable
// core of the renderer's dither step).
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "gfx/DcBmpUt_bitmap.h"

namespace {

constexpr uint16_t EmptyCell = 0xFFFF;

// Nearest-colour lookup over 32768 cells of 5 bits per channel.
class TColourLookup {
public:
  TColourLookup(const RGBQUAD* Table, int32_t Count) : Table_(Table), Count_(Count) {
    Cells_.assign(32768, EmptyCell);
    // Walking down, the highest index fills a cell first; black entries
    // always take cell 0, so the lowest black index ends there.
    for (int32_t I = Count - 1; I >= 0; --I) {
      const RGBQUAD& E = Table[I];
      if (E.rgbRed == 0 && E.rgbGreen == 0 && E.rgbBlue == 0) {
        Cells_[0] = static_cast<uint16_t>(I);
        continue;
      }
      uint16_t& C = Cells_[Cell(E.rgbRed, E.rgbGreen, E.rgbBlue)];
      if (C == EmptyCell) C = static_cast<uint16_t>(I);
    }
  }

  int32_t Find(int R, int G, int B) {
    uint16_t& C = Cells_[Cell(R, G, B)];
    if (C != EmptyCell) return C;
    int32_t Best = 0;
    int BestDist = 1 << 30;
    for (int32_t I = 0; I < Count_; ++I) {
      const RGBQUAD& E = Table_[I];
      const int D = std::abs(E.rgbRed - R) + std::abs(E.rgbGreen - G) + std::abs(E.rgbBlue - B);
      if (D <= BestDist) Best = I, BestDist = D; // ties keep the highest index
    }
    C = static_cast<uint16_t>(Best);
    return Best;
  }

private:
  static size_t Cell(int R, int G, int B) {
    return static_cast<size_t>((R >> 3) | ((G >> 3) << 5) | ((B >> 3) << 10));
  }
  const RGBQUAD* Table_;
  int32_t Count_;
  std::vector<uint16_t> Cells_;
};

} // namespace

bool QuantizeToTable(int32_t Width, int32_t Height, const RGBQUAD* Table, int32_t Count,
                     uint8_t* Out, const uint8_t* Src) {
  if (Width <= 0 || Height <= 0 || !Table || Count <= 0 || Count > 256 || !Out || !Src)
    return false;
  const int32_t SrcRow = DibRowBytes(Width, 24), OutRow = DibRowBytes(Width, 8);
  if (SrcRow < 0 || OutRow < 0 || DibImageSize(Width, Height, 24) < 0) return false;
  TColourLookup Lookup(Table, Count);
  // Errors carried to the row below, per channel, with one spare column on
  // either side; Below collects the current row's contributions.
  const size_t Cols = static_cast<size_t>(Width) + 2;
  std::vector<int32_t> Above(Cols * 3, 0), Below(Cols * 3, 0);
  for (int32_t Y = 0; Y < Height; ++Y) {
    const uint8_t* S = Src + static_cast<int64_t>(Y) * SrcRow;
    uint8_t* O = Out + static_cast<int64_t>(Y) * OutRow;
    const bool Forward = (Y & 1) == 0;
    const int32_t Step = Forward ? 1 : -1;
    std::fill(Below.begin(), Below.end(), 0);
    int32_t Carry[3] = {0, 0, 0};
    for (int32_t N = 0; N < Width; ++N) {
      const int32_t X = Forward ? N : Width - 1 - N;
      const size_t Col = static_cast<size_t>(X) + 1;
      int V[3];
      for (int C = 0; C < 3; ++C) {
        const int32_t Sum = Above[Col * 3 + C] + Carry[C] + 8;
        V[C] = std::clamp(S[3 * X + C] + Sum / 16, 0, 255);
      }
      // Pixels are blue, green, red.
      const int32_t Index = Lookup.Find(V[2], V[1], V[0]);
      O[X] = static_cast<uint8_t>(Index);
      const RGBQUAD& E = Table[Index];
      const int P[3] = {E.rgbBlue, E.rgbGreen, E.rgbRed};
      for (int C = 0; C < 3; ++C) {
        const int32_t Err = V[C] - P[C];
        Carry[C] = 7 * Err;
        Below[(Col - Step) * 3 + C] += 3 * Err; // behind
        Below[Col * 3 + C] += 5 * Err;          // beneath
        Below[(Col + Step) * 3 + C] += Err;     // ahead
      }
    }
    std::swap(Above, Below);
  }
  return true;
}
