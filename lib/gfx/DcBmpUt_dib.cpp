// DIB header arithmetic, the pixel cursor, key colours, transparency masks,
// RLE expansion and region data: portable parts of the bitmap unit.
#include "gfx/DcBmpUt.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "gfx/GraphUt.h"

namespace {

// Works out DIB sizes in 64-bit arithmetic and narrows them only when they fit, so -1 from a size
// function marks a bad or oversized value. Pixel access rests on two row helpers that know the bit
// layout and on RowAddress, which maps a picture row to memory for either row order. The cursor
// caches that row and checks bounds on each read and write. For transparency, ResolveKeyColour
// produces a key, BuildMaskFromKey compares it with raw pixel values and fills a bottom-up 1-bit
// mask, and MaskToRegionData reads that mask in the same row order.
constexpr int64_t MaxInt32 = std::numeric_limits<int32_t>::max();

int64_t RowBytes64(int64_t Width, int64_t BitCount) {
  // Rounds up to whole 32-bit words: 33 pixels of 4 bits are 132 bits, so (132 + 31) / 32 = 5
  // words, or 20 bytes.
  return ((Width * BitCount + 31) / 32) * 4;
}

// Does no bounds checking, so callers must keep X inside the row. Deeper pixels are assembled byte
// by byte, lowest byte first, which avoids any alignment demand on Row.
uint32_t ReadRowPixel(const uint8_t* Row, int32_t X, int32_t BitCount) {
  switch (BitCount) {
  // The leftmost pixel is the highest bit: X = 10 reads byte 1 and shifts it right by 5.
  case 1: return (Row[X >> 3] >> (7 - (X & 7))) & 1;
  case 2: return (Row[X >> 2] >> (6 - 2 * (X & 3))) & 3;
  case 4: return (Row[X >> 1] >> ((X & 1) ? 0 : 4)) & 15;
  case 8: return Row[X];
  case 16: return Row[2 * X] | (Row[2 * X + 1] << 8);
  case 24: {
    const uint8_t* P = Row + 3 * static_cast<size_t>(X);
    return P[0] | (P[1] << 8) | (static_cast<uint32_t>(P[2]) << 16);
  }
  case 32: {
    const uint8_t* P = Row + 4 * static_cast<size_t>(X);
    return P[0] | (P[1] << 8) | (static_cast<uint32_t>(P[2]) << 16) |
           (static_cast<uint32_t>(P[3]) << 24);
  }
  default: return 0;
  }
}

// Stores only the low BitCount bits of V. Below 8 bits the byte is read, masked and written back
// so that the neighbouring pixels survive.
void WriteRowPixel(uint8_t* Row, int32_t X, int32_t BitCount, uint32_t V) {
  switch (BitCount) {
  case 1: {
    const uint8_t M = static_cast<uint8_t>(0x80 >> (X & 7));
    Row[X >> 3] = static_cast<uint8_t>((V & 1) ? (Row[X >> 3] | M) : (Row[X >> 3] & ~M));
    break;
  }
  case 2: {
    const int S = 6 - 2 * (X & 3);
    Row[X >> 2] = static_cast<uint8_t>((Row[X >> 2] & ~(3 << S)) | ((V & 3) << S));
    break;
  }
  case 4: {
    const int S = (X & 1) ? 0 : 4;
    Row[X >> 1] = static_cast<uint8_t>((Row[X >> 1] & ~(15 << S)) | ((V & 15) << S));
    break;
  }
  case 8: Row[X] = static_cast<uint8_t>(V); break;
  case 16:
    Row[2 * X] = static_cast<uint8_t>(V);
    Row[2 * X + 1] = static_cast<uint8_t>(V >> 8);
    break;
  case 24: {
    uint8_t* P = Row + 3 * static_cast<size_t>(X);
    P[0] = static_cast<uint8_t>(V), P[1] = static_cast<uint8_t>(V >> 8);
    P[2] = static_cast<uint8_t>(V >> 16);
    break;
  }
  case 32: {
    uint8_t* P = Row + 4 * static_cast<size_t>(X);
    P[0] = static_cast<uint8_t>(V), P[1] = static_cast<uint8_t>(V >> 8);
    P[2] = static_cast<uint8_t>(V >> 16), P[3] = static_cast<uint8_t>(V >> 24);
    break;
  }
  default: break;
  }
}

// Also accepts 2 bits per pixel, which IsValidBitCount rejects.
bool IsCursorBitCount(int32_t BitCount) {
  return BitCount == 1 || BitCount == 2 || BitCount == 4 || BitCount == 8 || BitCount == 16 ||
         BitCount == 24 || BitCount == 32;
}

uint8_t* RowAddress(uint8_t* Bits, int32_t Y, int32_t Height, int32_t RowBytes, bool TopDown) {
  // In a bottom-up image of 3 rows, picture row 0 is memory row 2. The 64-bit row number keeps the
  // byte offset from overflowing.
  const int64_t MemRow = TopDown ? Y : static_cast<int64_t>(Height) - 1 - Y;
  return Bits + MemRow * RowBytes;
}

} // namespace

// ---- DIB headers ----

bool IsValidBitCount(int32_t BitCount) {
  return BitCount == 1 || BitCount == 4 || BitCount == 8 || BitCount == 16 || BitCount == 24 ||
         BitCount == 32;
}

int32_t ColorTableEntries(int32_t BitCount) {
  return (BitCount >= 1 && BitCount <= 8) ? (1 << BitCount) : 0;
}

int32_t DibHeaderSize(int32_t BitCount, uint32_t Compression, uint32_t ClrUsed) {
  int64_t Size = 40;
  if (BitCount == 0) return 40;
  if (BitCount > 8) {
    // Bit fields add three 4-byte masks to the 40-byte header; ClrUsed is not counted in this
    // branch.
    if (Compression == BI_BITFIELDS)
      Size = 52;
    else if (Compression == BI_RGB)
      Size = 40 + 4 * static_cast<int64_t>(ClrUsed);
  } else {
    // An explicit ClrUsed wins over the full table: at 8 bits, 0 gives 40 + 4 * 256 = 1064 and 16
    // gives 104.
    Size = 40 + 4 * (ClrUsed > 0 ? static_cast<int64_t>(ClrUsed) : ColorTableEntries(BitCount));
  }
  return Size > MaxInt32 ? -1 : static_cast<int32_t>(Size);
}

int32_t DibHeaderSizeOf(const BITMAPINFOHEADER& Header) {
  return DibHeaderSize(Header.biBitCount, Header.biCompression, Header.biClrUsed);
}

int32_t DibRowBytes(int32_t Width, int32_t BitCount) {
  if (Width < 0 || BitCount < 0) return -1;
  const int64_t Row = RowBytes64(Width, BitCount);
  return Row > MaxInt32 ? -1 : static_cast<int32_t>(Row);
}

int32_t DibImageSize(int32_t Width, int32_t Height, int32_t BitCount) {
  const int32_t Row = DibRowBytes(Width, BitCount);
  if (Row < 0) return -1;
  // A negative height means top-down rows. It is widened before negation because the lowest 32-bit
  // value has no positive counterpart.
  const int64_t Rows = Height < 0 ? -static_cast<int64_t>(Height) : Height;
  const int64_t Size = Row * Rows;
  return Size > MaxInt32 ? -1 : static_cast<int32_t>(Size);
}

int32_t DibImageSizeOf(const BITMAPINFOHEADER& Header) {
  // A stored size takes precedence and is not compared with the dimensions; for compressed data
  // the dimensions could not give it.
  if (Header.biSizeImage != 0)
    return Header.biSizeImage > MaxInt32 ? -1 : static_cast<int32_t>(Header.biSizeImage);
  return DibImageSize(Header.biWidth, Header.biHeight, Header.biBitCount);
}

bool UpdateDibImageSize(BITMAPINFOHEADER& Header) {
  const int32_t Size = DibImageSize(Header.biWidth, Header.biHeight, Header.biBitCount);
  // On failure 0 is stored, so a later DibImageSizeOf computes from the dimensions again and also
  // reports -1.
  Header.biSizeImage = Size < 0 ? 0 : static_cast<DWORD>(Size);
  return Size >= 0;
}

int32_t PackedDibSize(const BITMAPINFOHEADER& Header) {
  const int32_t H = DibHeaderSizeOf(Header), I = DibImageSizeOf(Header);
  if (H < 0 || I < 0 || static_cast<int64_t>(H) + I > MaxInt32) return -1;
  return H + I;
}

void InitBitmapInfoHeader(BITMAPINFOHEADER& Header, int32_t Width, int32_t Height,
                          int32_t BitCount) {
  std::memset(&Header, 0, sizeof Header);
  Header.biSize = sizeof(BITMAPINFOHEADER);
  Header.biWidth = Width;
  Header.biHeight = Height;
  Header.biPlanes = 1;
  Header.biBitCount = static_cast<WORD>(BitCount);
  // Must follow the assignments above, since it reads width, height and bit count. An oversized
  // image is not reported here; it only leaves biSizeImage at 0.
  UpdateDibImageSize(Header);
}

void SetDefaultDibResolution(BITMAPINFOHEADER& Header) {
  Header.biXPelsPerMeter = 75;
  Header.biYPelsPerMeter = 75;
}

int32_t BitmapByteSize(const BITMAP& Bitmap) {
  const int64_t Size =
      static_cast<int64_t>(Bitmap.bmHeight) * Bitmap.bmPlanes * Bitmap.bmWidthBytes;
  return (Size < 0 || Size > MaxInt32) ? -1 : static_cast<int32_t>(Size);
}

// Table must have room for two entries: index 0 becomes black and index 1 white.
void SetBlackWhiteTable(RGBQUAD* Table) {
  if (!Table) return;
  Table[0] = {0, 0, 0, 0};
  Table[1] = {255, 255, 255, 0};
}

// ---- Pixel cursor ----

void InitPixelCursor(TPixelCursor& Cursor, void* Bits, int32_t Width, int32_t Height,
                     int32_t BitCount, bool TopDown) {
  // Starts from default values because the early return below leaves Bits, Row and the position
  // unset.
  Cursor = TPixelCursor();
  // A negative height overrides the TopDown argument. The lowest 32-bit value cannot be negated
  // and becomes an image of no rows.
  if (Height < 0) {
    TopDown = true;
    Height = Height == std::numeric_limits<int32_t>::min() ? 0 : -Height;
  }
  Cursor.Width = std::max(Width, 0);
  Cursor.Height = Height;
  Cursor.BitCount = BitCount;
  Cursor.TopDown = TopDown;
  Cursor.RowBytes = DibRowBytes(Cursor.Width, BitCount);
  Cursor.ImageSize = DibImageSize(Cursor.Width, Height, BitCount);
  // The size fields are filled in even when the input is refused, so callers test Bits, not the
  // sizes, to learn whether the cursor is usable.
  if (!Bits || !IsCursorBitCount(BitCount) || Cursor.RowBytes < 0 || Cursor.ImageSize < 0) return;
  Cursor.Bits = static_cast<uint8_t*>(Bits);
  Cursor.Y = -1; // forces the row to be computed
  PixelCursorMoveTo(Cursor, 0, 0);
}

void PixelCursorMoveTo(TPixelCursor& Cursor, int32_t X, int32_t Y) {
  // The row address is recomputed only when Y changes, which makes steps along a row cheap. Code
  // that alters Bits, Height or RowBytes directly and stays on the same Y would keep using the old
  // row. Positions outside the bitmap are allowed: Row is then null until a later move returns to
  // a valid row.
  if (Y != Cursor.Y) {
    Cursor.Row = (Cursor.Bits && Y >= 0 && Y < Cursor.Height)
                     ? RowAddress(Cursor.Bits, Y, Cursor.Height, Cursor.RowBytes, Cursor.TopDown)
                     : nullptr;
  }
  Cursor.X = X;
  Cursor.Y = Y;
}

void PixelCursorMoveBy(TPixelCursor& Cursor, int32_t DX, int32_t DY) {
  PixelCursorMoveTo(Cursor, Cursor.X + DX, Cursor.Y + DY);
}

uint32_t PixelCursorRead(const TPixelCursor& Cursor) {
  // The 0 returned outside the bitmap looks the same as a stored pixel of 0.
  if (!Cursor.Row || Cursor.X < 0 || Cursor.X >= Cursor.Width) return 0;
  return ReadRowPixel(Cursor.Row, Cursor.X, Cursor.BitCount);
}

bool PixelCursorWrite(TPixelCursor& Cursor, uint32_t Value) {
  if (!Cursor.Row || Cursor.X < 0 || Cursor.X >= Cursor.Width) return false;
  WriteRowPixel(Cursor.Row, Cursor.X, Cursor.BitCount, Value);
  return true;
}

// Height comes before Width here, the reverse of InitPixelCursor. The const_cast is only needed to
// fill the cursor, which is then used for reading alone.
uint32_t ReadPixelAt(const void* Bits, int32_t X, int32_t Y, bool TopDown, int32_t BitCount,
                     int32_t Height, int32_t Width) {
  TPixelCursor C;
  InitPixelCursor(C, const_cast<void*>(Bits), Width, Height, BitCount, TopDown);
  PixelCursorMoveTo(C, X, Y);
  return PixelCursorRead(C);
}

void ForEachPixel(void* Bits, int32_t Width, int32_t Height, void* Data, TPixelCallback Callback,
                  const RECT* ClipRect, bool TopDown, int32_t BitCount) {
  // A negative height is refused here, so top-down images need a positive Height together with
  // TopDown.
  if (!Bits || Width <= 0 || Height <= 0 || !Callback) return;
  TPixelCursor C;
  InitPixelCursor(C, Bits, Width, Height, BitCount, TopDown);
  if (!C.Bits) return;
  RECT Area = {0, 0, Width, Height};
  if (ClipRect) IntersectRects(Area, *ClipRect, Area);
  for (int32_t Y = Area.top; Y < Area.bottom; ++Y)
    for (int32_t X = Area.left; X < Area.right; ++X) {
      // The position is set from the loop counters each time, so a callback that moves the cursor
      // does not disturb the walk. Returning false ends the whole walk, not just the row.
      PixelCursorMoveTo(C, X, Y);
      if (!Callback(C, Data)) return;
    }
}

// ---- Transparent colours: a colour, a palette index or a pixel position ----

uint32_t MakePixelRef(int32_t X, int32_t Y) {
  // Bit 31 marks a position and takes the place of Y's top bit: (3, 2) becomes 0x80020003.
  return (static_cast<uint32_t>(Y) << 16) | (static_cast<uint32_t>(X) & 0xFFFF) | 0x80000000u;
}

// Coordinates survive from -16384 to 16383. For example, -3 is stored as 0xFFFD; masking gives
// 0x7FFD, the XOR gives 0x3FFD, and subtracting 0x4000 yields -3 again.
void SplitPixelRef(uint32_t Ref, int32_t& X, int32_t& Y) {
  // 15-bit fields, sign-extended.
  X = static_cast<int32_t>((Ref & 0x7FFF) ^ 0x4000) - 0x4000;
  Y = static_cast<int32_t>(((Ref >> 16) & 0x7FFF) ^ 0x4000) - 0x4000;
}

int32_t NearestColorIndex(const RGBQUAD* Table, int32_t Count, uint32_t Colour) {
  if (!Table || Count <= 0) return -1;
  // Colour carries red in its lowest byte, while RGBQUAD stores blue first, so channels are
  // matched by name.
  const int R = Colour & 0xFF, G = (Colour >> 8) & 0xFF, B = (Colour >> 16) & 0xFF;
  int32_t Best = 0;
  int BestDist = std::numeric_limits<int>::max();
  for (int32_t I = 0; I < Count; ++I) {
    const int DR = Table[I].rgbRed - R, DG = Table[I].rgbGreen - G, DB = Table[I].rgbBlue - B;
    const int Dist = DR * DR + DG * DG + DB * DB;
    // The strict comparison keeps the lowest index on a tie. Red 0xE0 is 16 * 16 = 256 away from
    // an entry of red 0xF0 but 50176 from black, so the former wins.
    if (Dist < BestDist) Best = I, BestDist = Dist;
  }
  return Best;
}

uint32_t ResolveKeyColour(uint32_t Spec, const void* Bits, int32_t Width, bool TopDown,
                          const RGBQUAD* Palette, int32_t PaletteCount, int32_t BitCount,
                          int32_t Height) {
  if (Spec == clNone) return clNone;
  // The position flag is tested before the index flag because bit 30 can be set as part of a
  // position's Y.
  if (Spec & 0x80000000u) {
    int32_t X, Y;
    SplitPixelRef(Spec, X, Y);
    const int32_t H = Height < 0 ? -Height : Height;
    if (!Bits || X < 0 || X >= Width || Y < 0 || Y >= H) return clNone;
    return ReadPixelAt(Bits, X, Y, TopDown, BitCount, Height, Width);
  }
  if (Spec & 0x40000000u) {
    const uint32_t Index = Spec & 0x3FFFFFFFu;
    // Palette pixels hold the index itself, so it is returned without consulting Palette or
    // PaletteCount.
    if (BitCount <= 8) return Index;
    if (!Palette || Index >= static_cast<uint32_t>(std::max(PaletteCount, 0))) return clNone;
    // The entry in DIB byte order, as the pixels store it.
    const RGBQUAD& E = Palette[Index];
    return E.rgbBlue | (E.rgbGreen << 8) | (static_cast<uint32_t>(E.rgbRed) << 16);
  }
  // At 24 bits, 0x00102030 becomes 0x00302010, matching pixels that store blue in the lowest byte.
  if (BitCount > 8) return SwapRedBlue(Spec);
  const int32_t Index = NearestColorIndex(Palette, PaletteCount, Spec);
  return Index < 0 ? clNone : static_cast<uint32_t>(Index);
}

void BuildMaskFromKey(void* SrcBits, void* MaskBits, int32_t Width, int32_t Height,
                      int32_t BitCount, uint32_t Key, uint32_t ReplaceValue, bool TopDown) {
  const int32_t MaskSize = DibImageSize(Width, Height, 1);
  if (!MaskBits || MaskSize < 0 || Width <= 0 || Height <= 0) return;
  // Cleared before the source is examined, so an unusable source still leaves an empty mask.
  std::memset(MaskBits, 0, static_cast<size_t>(MaskSize));
  TPixelCursor Src;
  InitPixelCursor(Src, SrcBits, Width, Height, BitCount, TopDown);
  if (!Src.Bits) return;
  const int32_t MaskRow = DibRowBytes(Width, 1);
  for (int32_t Y = 0; Y < Src.Height; ++Y) {
    uint8_t* Row = RowAddress(Src.Bits, Y, Src.Height, Src.RowBytes, Src.TopDown);
    // The mask is bottom-up whatever the source order, as MaskToRegionData expects.
    uint8_t* Mask = RowAddress(static_cast<uint8_t*>(MaskBits), Y, Src.Height, MaskRow, false);
    for (int32_t X = 0; X < Width; ++X)
      if (ReadRowPixel(Row, X, BitCount) == Key) {
        // The source is changed in place, so a second pass with the same key finds nothing unless
        // ReplaceValue equals Key.
        WriteRowPixel(Row, X, BitCount, ReplaceValue);
        Mask[X >> 3] |= static_cast<uint8_t>(0x80 >> (X & 7));
      }
  }
}

// ---- Run-length-encoded DIBs ----

bool DecodeRleDib(const void* Src, int32_t SrcSize, void* Dest, int32_t DestSize, int32_t Width,
                  uint32_t Compression, int32_t BitCount, int32_t Height) {
  if (Compression != BI_RLE8 && Compression != BI_RLE4) return false;
  if (!Src || !Dest || SrcSize < 0 || Width <= 0 || !IsCursorBitCount(BitCount)) return false;
  const int32_t Lines =
      Height < 0 ? (Height == std::numeric_limits<int32_t>::min() ? 0 : -Height) : Height;
  const int32_t Row = DibRowBytes(Width, BitCount);
  const int32_t Need = DibImageSize(Width, Lines, BitCount);
  // With Dest holding Need bytes, keeping Line below Lines and X below Width is enough to keep
  // every write inside it.
  if (Row < 0 || Need < 0 || DestSize < Need) return false;
  const uint8_t* S = static_cast<const uint8_t*>(Src);
  uint8_t* D = static_cast<uint8_t*>(Dest);
  const bool Rle8 = Compression == BI_RLE8;
  int32_t Pos = 0, X = 0, Line = 0;
  // Lines are counted in memory order: the first decoded line is row 0.
  auto Put = [&](uint32_t V) {
    // Checks only X; Line is covered by the loop condition, as no opcode writes pixels after
    // changing Line.
    if (X < Width) WriteRowPixel(D + static_cast<int64_t>(Line) * Row, X, BitCount, V);
    ++X;
  };
  // Each opcode takes two bytes, so a single leftover byte is ignored.
  while (Line < Lines && SrcSize - Pos >= 2) {
    const uint8_t Count = S[Pos], Value = S[Pos + 1];
    Pos += 2;
    if (Count > 0) {
      const int32_t N = std::min<int32_t>(Count, std::max(Width - X, 0));
      // RLE4 runs alternate the two nibbles, high one first: 6, 0x12 gives 1 2 1 2 1 2.
      for (int32_t I = 0; I < N; ++I) Put(Rle8 ? Value : ((I & 1) ? Value & 15 : Value >> 4));
      X = std::min(X + (Count - N), Width); // clipped pixels only move the cursor
      continue;
    }
    if (Value == 0) { // end of line
      X = 0;
      ++Line;
    } else if (Value == 1) { // end of bitmap
      break;
    } else if (Value == 2) { // delta
      if (SrcSize - Pos < 2) break;
      // Skipped pixels keep whatever Dest held, since the buffer is never cleared here. Line may
      // jump past the last row, which ends the loop before another write.
      X = std::min(X + S[Pos], Width);
      Line += S[Pos + 1];
      Pos += 2;
    } else { // absolute run
      // Five RLE4 pixels occupy (5 + 1) / 2 = 3 bytes.
      const int32_t Bytes = Rle8 ? Value : (Value + 1) / 2;
      const int32_t Have = std::min(Bytes, SrcSize - Pos);
      // Stopping at the right edge does not shorten the input: Pos still advances over the full
      // run below, keeping the next opcode aligned.
      for (int32_t I = 0; I < Value && X < Width; ++I) {
        const int32_t B = Rle8 ? I : I / 2;
        if (B >= Have) break;
        Put(Rle8 ? S[Pos + B] : ((I & 1) ? S[Pos + B] & 15 : S[Pos + B] >> 4));
      }
      if (Have < Bytes) break;
      // A run of 3 bytes advances Pos by 4.
      Pos += Bytes + (Bytes & 1); // runs are padded to 16 bits
    }
  }
  // Truncated data also ends here with true and a partly filled image; false is reserved for
  // refused arguments.
  return true;
}

// ---- Regions ----

int32_t MaskToRegionData(const void* MaskBits, int32_t Width, int32_t Height,
                         std::vector<uint8_t>& Block, bool Invert) {
  // An empty Block marks failure, whereas a valid mask with no rectangles also returns 0 but
  // leaves a 32-byte header.
  Block.clear();
  const int32_t Row = DibRowBytes(Width, 1);
  if (!MaskBits || Row < 0 || Height < 0 || DibImageSize(Width, Height, 1) < 0) return 0;
  const uint8_t* Bits = static_cast<const uint8_t*>(MaskBits);
  const uint8_t Flip = Invert ? 0xFF : 0x00;
  // Walks the runs of clear bits of picture row R (0 = top) and hands each to Emit.
  auto Runs = [&](int32_t R, auto&& Emit) {
    const uint8_t* P = Bits + static_cast<int64_t>(Height - 1 - R) * Row;
    int32_t Start = -1;
    for (int32_t X = 0; X < Width;) {
      const uint8_t B = P[X >> 3] ^ Flip;
      // Handles eight equal pixels at once. Requiring eight remaining pixels keeps the row's
      // padding bits out of the result; a partial last byte goes through the bit test.
      if ((X & 7) == 0 && Width - X >= 8 && (B == 0x00 || B == 0xFF)) {
        if (B == 0x00) {
          if (Start < 0) Start = X;
        } else if (Start >= 0) {
          Emit(Start, X);
          Start = -1;
        }
        X += 8;
        continue;
      }
      if (B & (0x80 >> (X & 7))) {
        if (Start >= 0) Emit(Start, X), Start = -1;
      } else if (Start < 0) {
        Start = X;
      }
      ++X;
    }
    // A run touching the right edge has no set bit to close it. With 10 pixels and bits 2 to 4
    // set, the runs are [0, 2) and [5, 10).
    if (Start >= 0) Emit(Start, Width);
  };
  int64_t Count = 0;
  // A first pass only counts, so Block can be allocated once at its exact size; the second pass
  // must meet the same runs.
  for (int32_t R = 0; R < Height; ++R) Runs(R, [&](int32_t, int32_t) { ++Count; });
  const int64_t Bytes = static_cast<int64_t>(sizeof(RGNDATAHEADER)) + Count * 16;
  if (Bytes > MaxInt32) return 0;
  Block.assign(static_cast<size_t>(Bytes), 0);
  RGNDATAHEADER Hdr{};
  Hdr.dwSize = sizeof(RGNDATAHEADER);
  Hdr.iType = RDH_RECTANGLES;
  Hdr.nCount = static_cast<DWORD>(Count);
  Hdr.nRgnSize = static_cast<DWORD>(Count * 16);
  // The bound is the full mask area, not the tightest box around the rectangles.
  Hdr.rcBound = {0, 0, Width, Height};
  std::memcpy(Block.data(), &Hdr, sizeof Hdr);
  uint8_t* Out = Block.data() + sizeof Hdr;
  for (int32_t R = 0; R < Height; ++R)
    Runs(R, [&](int32_t X0, int32_t X1) {
      // Right and bottom are exclusive. Each rectangle is one row high, and equal runs in adjacent
      // rows are not merged.
      const RECT Rc = {X0, R, X1, R + 1};
      std::memcpy(Out, &Rc, sizeof Rc);
      Out += sizeof Rc;
    });
  return static_cast<int32_t>(Count);
}
