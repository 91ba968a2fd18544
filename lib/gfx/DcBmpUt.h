// Bitmap unit: DIB headers, pixel access, key colours, transparency masks,
// run-length-encoded DIBs and region data (portable), and palettes (Windows).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/WinTypes.h"

// ---- DIB headers ----
// Sizes are int32 byte counts; a size that does not fit (sides up to 65535
// at 32 bits do not) is reported as -1 instead of wrapping.

bool IsValidBitCount(int32_t BitCount);
int32_t ColorTableEntries(int32_t BitCount);
int32_t DibHeaderSize(int32_t BitCount, uint32_t Compression, uint32_t ClrUsed);
int32_t DibHeaderSizeOf(const BITMAPINFOHEADER& Header);
int32_t DibRowBytes(int32_t Width, int32_t BitCount);
int32_t DibImageSize(int32_t Width, int32_t Height, int32_t BitCount);
int32_t DibImageSizeOf(const BITMAPINFOHEADER& Header);
// False (and biSizeImage 0) when the size does not fit.
bool UpdateDibImageSize(BITMAPINFOHEADER& Header);
int32_t PackedDibSize(const BITMAPINFOHEADER& Header);
void InitBitmapInfoHeader(BITMAPINFOHEADER& Header, int32_t Width, int32_t Height,
                          int32_t BitCount);
void SetDefaultDibResolution(BITMAPINFOHEADER& Header);
int32_t BitmapByteSize(const BITMAP& Bitmap);
void SetBlackWhiteTable(RGBQUAD* Table);

// ---- Pixel cursor ----
// Reads and writes single pixels of DIB bits of any bit count (1, 2, 4, 8,
// 16, 24, 32). Positions outside Width x Height are never read or written:
// reads give 0 and writes do nothing.

struct TPixelCursor {
  uint8_t* Bits = nullptr; // start of the bits, null when the layout is unusable
  uint8_t* Row = nullptr;  // current row, null when Y lies outside
  int32_t X = 0, Y = 0;
  int32_t RowBytes = 0;
  int32_t Width = 0, Height = 0;
  int32_t ImageSize = 0;
  int32_t BitCount = 0;
  bool TopDown = false;
};

// Height may be negative for top-down bits; TopDown is then implied.
void InitPixelCursor(TPixelCursor& Cursor, void* Bits, int32_t Width, int32_t Height,
                     int32_t BitCount, bool TopDown);
void PixelCursorMoveTo(TPixelCursor& Cursor, int32_t X, int32_t Y);
void PixelCursorMoveBy(TPixelCursor& Cursor, int32_t DX, int32_t DY);
uint32_t PixelCursorRead(const TPixelCursor& Cursor);
// True when the pixel lay inside the bitmap and was written.
bool PixelCursorWrite(TPixelCursor& Cursor, uint32_t Value);
uint32_t ReadPixelAt(const void* Bits, int32_t X, int32_t Y, bool TopDown, int32_t BitCount,
                     int32_t Height, int32_t Width);

typedef bool (*TPixelCallback)(TPixelCursor& Cursor, void* Data);
void ForEachPixel(void* Bits, int32_t Width, int32_t Height, void* Data, TPixelCallback Callback,
                  const RECT* ClipRect, bool TopDown, int32_t BitCount);

// ---- Transparent colours: a colour, a palette index or a pixel position ----
// Below 0x40000000 a COLORREF; bit 30 a palette index; bit 31 alone a pixel
// position (MakePixelRef); clNone for none.

uint32_t MakePixelRef(int32_t X, int32_t Y);
void SplitPixelRef(uint32_t Ref, int32_t& X, int32_t& Y);

// The pixel value a mask compares with, or clNone. The palette is the DIB's
// colour table (Count entries; null for none); Windows callers with a
// palette object use the overload below.
uint32_t ResolveKeyColour(uint32_t Spec, const void* Bits, int32_t Width, bool TopDown,
                          const RGBQUAD* Palette, int32_t PaletteCount, int32_t BitCount,
                          int32_t Height);
// Index of the table entry nearest to an RGB colour (COLORREF), first of equals.
int32_t NearestColorIndex(const RGBQUAD* Table, int32_t Count, uint32_t Colour);

// Mask 1 = transparent: every source pixel equal to Key becomes ReplaceValue
// and its mask bit is set. The mask is a bottom-up 1-bit DIB of Width x Height.
void BuildMaskFromKey(void* SrcBits, void* MaskBits, int32_t Width, int32_t Height,
                      int32_t BitCount, uint32_t Key, uint32_t ReplaceValue, bool TopDown);

// ---- Run-length-encoded DIBs ----
// Expands BI_RLE8 (Compression 1) or BI_RLE4 (2) data into Dest, a bottom-up
// DIB of Width x Height at BitCount (DestSize bytes). Runs, deltas and lines
// that reach outside the bitmap are clipped, data that ends early stops the
// expansion; nothing is ever read or written outside the two buffers. False
// for other compressions or a Dest too small for the bitmap.
bool DecodeRleDib(const void* Src, int32_t SrcSize, void* Dest, int32_t DestSize, int32_t Width,
                  uint32_t Compression, int32_t BitCount, int32_t Height);

// ---- Regions ----
// Block receives an RGNDATA block (header and rectangles) of the runs of clear
// mask bits (set bits with Invert), the picture's top row as row 0. Returns
// the rectangle count; 0 and an empty Block when the block would not fit.
int32_t MaskToRegionData(const void* MaskBits, int32_t Width, int32_t Height,
                         std::vector<uint8_t>& Block, bool Invert);

#ifdef _WIN32
// ---- Palettes and bitmap objects (Windows) ----

HPALETTE GetHalftonePalette();
HPALETTE DefaultPaletteForBitCount(int32_t BitCount);
void InitDcBmpPalettes();
void DoneDcBmpPalettes();
void FillColorTableFromPalette(BITMAPINFOHEADER& Header, HPALETTE Palette);
PALETTEENTRY* AllocLogPalette(LOGPALETTE*& Block, int32_t Count);
void FreeLogPalette(LOGPALETTE*& Block);
int32_t ReadPaletteColours(HGDIOBJ Object, int32_t MaxCount, PALETTEENTRY* Entries);
int32_t PaletteEntryCount(HPALETTE Palette);
uint32_t GetPaletteEntryValue(HPALETTE Palette, int32_t Index);
HPALETTE PaletteFromColorTable(const void* Entries, int32_t Count, uint32_t Layout);
HPALETTE PaletteFromLogPalette(const LOGPALETTE* Palette);
HPALETTE PaletteFromDibHeader(const BITMAPINFOHEADER* Header);
bool PaletteFromDibColorTable(HDC DC, HPALETTE& Palette);
HPALETTE CopyPalette(HGDIOBJ Object);
HPALETTE SelectPaletteRealize(HDC DC, HPALETTE Palette, bool Background);
HPALETTE SelectPaletteOnly(HDC DC, HPALETTE Palette);
void RealizeWindowPalette(HWND Window, HPALETTE Palette, bool Background, bool UpdateColours);

uint32_t ResolveKeyColour(uint32_t Spec, const void* Bits, int32_t Width, bool TopDown,
                          HPALETTE Palette, int32_t BitCount, int32_t Height);
uint32_t MemBitmapKeyColour(HDC DC, uint32_t Spec);
struct TBmpFrame;
// The colour a rendered frame shows at X, Y: its transparent colour where the
// mask marks the pixel transparent (clNone when the mask cannot be read),
// else the colour bitmap's pixel (the transparent colour when unreadable).
uint32_t FramePixel(const TBmpFrame& Frame, int32_t X, int32_t Y);
int32_t BitmapToRegionData(HBITMAP Bitmap, uint32_t& KeySpec, std::vector<uint8_t>& Block,
                           bool Invert);
HRGN BitmapToRegion(HBITMAP Bitmap, uint32_t& KeySpec, std::vector<uint8_t>& Block, bool Invert);
#endif
