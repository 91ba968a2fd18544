// Palettes, key colours of bitmaps on device contexts and regions of
// bitmaps: the Windows parts of the bitmap unit.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/DcBmpUt.h"
#include "gfx/DcBmpUt_bitmap.h"
#include "gfx/GraphUt.h"
#include "gfx/GrphObjs.h"

namespace {

// One palette shared by all callers, made on first use and kept until DoneDcBmpPalettes.
HPALETTE HalftonePalette = nullptr;

// Swaps red and blue into the order of DIB colour tables and drops the entry's flags.
RGBQUAD ToRgbQuad(const PALETTEENTRY& E) {
  return RGBQUAD{E.peBlue, E.peGreen, E.peRed, 0};
}

} // namespace

void InitDcBmpPalettes() {
  // A second call keeps the existing handle, which would otherwise leak.
  if (HalftonePalette) return;
  HDC Screen = GetDC(nullptr);
  HalftonePalette = CreateHalftonePalette(Screen);
  ReleaseDC(nullptr, Screen);
}

void DoneDcBmpPalettes() {
  DeleteGdiObjectVar(HalftonePalette);
}

// The handle stays owned by this unit, so callers must not delete it.
HPALETTE GetHalftonePalette() {
  if (!HalftonePalette) InitDcBmpPalettes();
  return HalftonePalette;
}

// Gives a stock or shared palette, neither of which the caller may delete; other depths give null.
HPALETTE DefaultPaletteForBitCount(int32_t BitCount) {
  if (BitCount == 4) return static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  if (BitCount == 8) return GetHalftonePalette();
  return nullptr;
}

// Writes the colours right behind the header, where the caller must have room for 2, 16 or 256
// entries by depth. At 1 bit the palette counts only if it has exactly two colours; otherwise the
// table becomes black and white.
void FillColorTableFromPalette(BITMAPINFOHEADER& Header, HPALETTE Palette) {
  RGBQUAD* Table = reinterpret_cast<RGBQUAD*>(&Header + 1);
  const int32_t Bits = Header.biBitCount;
  const int32_t Count = Palette ? PaletteEntryCount(Palette) : 0;
  if (Bits == 4 || Bits == 8 || (Bits == 1 && Count == 2)) {
    PALETTEENTRY E[256];
    // A 256-colour palette fills only 16 entries at 4 bits. A shorter palette leaves the rest of
    // the table as it was.
    const int32_t N = std::min(Count, 1 << Bits);
    const int32_t Got = N > 0 ? static_cast<int32_t>(GetPaletteEntries(Palette, 0, N, E)) : 0;
    for (int32_t I = 0; I < Got; ++I) Table[I] = ToRgbQuad(E[I]);
  } else if (Bits == 1) {
    SetBlackWhiteTable(Table);
  }
}

// Returns the entries to fill in, reusing Block if its count already fits. A count of 0 or less
// means 256. On failure the result is null and Block is still the caller's to free.
PALETTEENTRY* AllocLogPalette(LOGPALETTE*& Block, int32_t Count) {
  if (Count <= 0) Count = 256;
  // The count is stored in a 16-bit field.
  if (Count > 0xFFFF) return nullptr;
  if (!Block || Block->palNumEntries != Count) {
    // Growing through a separate pointer keeps the old block reachable if realloc fails.
    void* P = std::realloc(Block, sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * Count);
    if (!P) return nullptr;
    Block = static_cast<LOGPALETTE*>(P);
    Block->palNumEntries = static_cast<WORD>(Count);
  }
  // CreatePalette expects this version number.
  Block->palVersion = 0x300;
  return Block->palPalEntry;
}

void FreeLogPalette(LOGPALETTE*& Block) {
  std::free(Block);
  Block = nullptr;
}

int32_t PaletteEntryCount(HPALETTE Palette) {
  WORD N = 0;
  // For a palette, GetObject delivers just a 16-bit entry count.
  if (!Palette || !GetObject(Palette, sizeof N, &N)) return 0;
  return N;
}

// Reads from a palette, the palette selected in a memory DC, or the system palette of another DC.
// Without Entries it only counts. A MaxCount of 0 or less sets no limit, so Entries must then hold
// them all.
int32_t ReadPaletteColours(HGDIOBJ Object, int32_t MaxCount, PALETTEENTRY* Entries) {
  if (!Object) return 0;
  int32_t Count = 0;
  HPALETTE Palette = nullptr;
  switch (GetObjectType(Object)) {
  case OBJ_PAL: Palette = static_cast<HPALETTE>(Object); break;
  case OBJ_MEMDC:
    Palette = static_cast<HPALETTE>(GetCurrentObject(static_cast<HDC>(Object), OBJ_PAL));
    break;
  case OBJ_DC: {
    HDC DC = static_cast<HDC>(Object);
    Count = GetDeviceCaps(DC, SIZEPALETTE);
    if (MaxCount > 0) Count = std::min(Count, MaxCount);
    if (Entries && Count > 0)
      Count = static_cast<int32_t>(GetSystemPaletteEntries(DC, 0, Count, Entries));
    return std::max(Count, 0);
  }
  default: return 0;
  }
  Count = PaletteEntryCount(Palette);
  if (MaxCount > 0) Count = std::min(Count, MaxCount);
  if (Entries && Count > 0)
    Count = static_cast<int32_t>(GetPaletteEntries(Palette, 0, Count, Entries));
  return Count;
}

// Packs red into the lowest byte, then green, blue and the flags; clNone stands for a missing
// entry.
uint32_t GetPaletteEntryValue(HPALETTE Palette, int32_t Index) {
  PALETTEENTRY E;
  if (!Palette || Index < 0 || GetPaletteEntries(Palette, Index, 1, &E) != 1) return clNone;
  return E.peRed | (E.peGreen << 8) | (static_cast<uint32_t>(E.peBlue) << 16) |
         (static_cast<uint32_t>(E.peFlags) << 24);
}

// Layout bit 2 means three bytes per colour, red first, and wins over bit 1, which means four
// bytes, blue first. With neither, the entries are taken as PALETTEENTRY, flags included. The
// caller owns the result.
HPALETTE PaletteFromColorTable(const void* Entries, int32_t Count, uint32_t Layout) {
  if (!Entries || Count <= 0 || Count > 0xFFFF) return nullptr;
  LOGPALETTE* Block = nullptr;
  PALETTEENTRY* E = AllocLogPalette(Block, Count);
  if (!E) return nullptr;
  const uint8_t* P = static_cast<const uint8_t*>(Entries);
  for (int32_t I = 0; I < Count; ++I) {
    if (Layout & 2) {
      E[I] = PALETTEENTRY{P[3 * I], P[3 * I + 1], P[3 * I + 2], 0};
    } else if (Layout & 1) {
      // Bytes 10, 20, 30, 0 become red 30, green 20, blue 10.
      E[I] = PALETTEENTRY{P[4 * I + 2], P[4 * I + 1], P[4 * I], 0};
    } else {
      std::memcpy(&E[I], P + 4 * I, 4);
    }
  }
  HPALETTE Result = CreatePalette(Block);
  // CreatePalette has made its own copy, so the block can go at once.
  FreeLogPalette(Block);
  return Result;
}

HPALETTE PaletteFromLogPalette(const LOGPALETTE* Palette) {
  return NewPalette(Palette);
}

HPALETTE PaletteFromDibHeader(const BITMAPINFOHEADER* Header) {
  if (!Header || Header->biBitCount == 1) return nullptr;
  // A used count of 0 stands for the full table of the depth; larger counts are cut to 256. The
  // table is read right behind the header, so it must lie there in full.
  const int32_t Count = Header->biClrUsed
                            ? static_cast<int32_t>(std::min<DWORD>(Header->biClrUsed, 256))
                            : ColorTableEntries(Header->biBitCount);
  return PaletteFromColorTable(Header + 1, Count, 1);
}

bool PaletteFromDibColorTable(HDC DC, HPALETTE& Palette) {
  // The old palette goes first, so Palette must be null or a handle the caller owns, and is
  // replaced even if the DC yields no colours.
  DeleteGdiObjectVar(Palette);
  RGBQUAD Table[256];
  const UINT N = DC ? GetDIBColorTable(DC, 0, 256, Table) : 0;
  if (N > 0) Palette = PaletteFromColorTable(Table, static_cast<int32_t>(N), 1);
  return Palette != nullptr;
}

HPALETTE CopyPalette(HGDIOBJ Object) {
  PALETTEENTRY E[256];
  const int32_t N = ReadPaletteColours(Object, 256, E);
  return N > 0 ? PaletteFromColorTable(E, N, 0) : nullptr;
}

// Returns the palette selected before, for the caller to put back; null if there was none to
// select.
HPALETTE SelectPaletteRealize(HDC DC, HPALETTE Palette, bool Background) {
  if (!Palette) return nullptr;
  HPALETTE Old = SelectPalette(DC, Palette, Background);
  RealizePalette(DC);
  return Old;
}

// Since null is ignored, the result of either select function can be passed here to restore the
// DC.
HPALETTE SelectPaletteOnly(HDC DC, HPALETTE Palette) {
  return Palette ? SelectPalette(DC, Palette, TRUE) : nullptr;
}

void RealizeWindowPalette(HWND Window, HPALETTE Palette, bool Background, bool UpdateColours) {
  if (!Palette) return;
  HDC DC = GetDC(Window);
  if (!DC) return;
  HPALETTE Old = SelectPalette(DC, Palette, Background);
  RealizePalette(DC);
  if (UpdateColours) UpdateColors(DC);
  // Puts the old palette back before the DC is released, so that Palette isn't left selected
  // there.
  SelectPalette(DC, Old, TRUE);
  ReleaseDC(Window, DC);
}

// Turns the palette into a blue-first colour table for the overload that works on tables; without
// entries it passes null.
uint32_t ResolveKeyColour(uint32_t Spec, const void* Bits, int32_t Width, bool TopDown,
                          HPALETTE Palette, int32_t BitCount, int32_t Height) {
  PALETTEENTRY E[256];
  RGBQUAD Table[256];
  const int32_t N = Palette ? ReadPaletteColours(Palette, 256, E) : 0;
  for (int32_t I = 0; I < N; ++I) Table[I] = ToRgbQuad(E[I]);
  return ResolveKeyColour(Spec, Bits, Width, TopDown, N ? Table : nullptr, N, BitCount, Height);
}

uint32_t MemBitmapKeyColour(HDC DC, uint32_t Spec) {
  // Only a Spec with the top bit set refers to a pixel; other values pass through unchanged.
  if (!(Spec & 0x80000000u)) return Spec;
  int32_t X, Y;
  SplitPixelRef(Spec, X, Y);
  const COLORREF C = DC ? GetPixel(DC, X, Y) : CLR_INVALID;
  return C == CLR_INVALID ? clNone : C;
}

uint32_t FramePixel(const TBmpFrame& Frame, int32_t X, int32_t Y) {
  const uint32_t Transparent = Frame.Colour.TransparentColour;
  if (Transparent != clNone) {
    // With a key colour set, the mask decides first: nonzero means transparent and gives the key
    // colour, an unreadable mask gives clNone.
    const COLORREF M = Frame.Mask.DC ? GetPixel(Frame.Mask.DC, X, Y) : CLR_INVALID;
    if (M == CLR_INVALID) return clNone;
    if (M != 0) return Transparent;
  }
  const COLORREF C = Frame.Colour.DC ? GetPixel(Frame.Colour.DC, X, Y) : CLR_INVALID;
  return C == CLR_INVALID ? Transparent : C;
}

// Returns the count from MaskToRegionData and fills Block, which stays empty if the work stops
// early. KeySpec goes in as a colour or pixel reference and comes back resolved.
int32_t BitmapToRegionData(HBITMAP Bitmap, uint32_t& KeySpec, std::vector<uint8_t>& Block,
                           bool Invert) {
  Block.clear();
  BITMAP Bm;
  if (!Bitmap || !GetObject(Bitmap, sizeof Bm, &Bm) || Bm.bmWidth <= 0 || Bm.bmHeight <= 0)
    return 0;
  const int32_t W = Bm.bmWidth, H = Bm.bmHeight;
  BITMAPINFO Bi = {};
  // Copying to 24 bits gives one known pixel layout whatever the depth of the source.
  InitBitmapInfoHeader(Bi.bmiHeader, W, H, 24);
  if (Bi.bmiHeader.biSizeImage == 0) return 0;
  void* Bits = nullptr;
  HBITMAP Copy = CreateDIBSection(nullptr, &Bi, DIB_RGB_COLORS, &Bits, nullptr, 0);
  HDC Src = NewMemDC(nullptr), Dst = NewMemDC(nullptr);
  int32_t Count = 0;
  if (Copy && Src && Dst) {
    HGDIOBJ OldSrc = SelectObject(Src, Bitmap), OldDst = SelectObject(Dst, Copy);
    BitBlt(Dst, 0, 0, W, H, Src, 0, 0, SRCCOPY);
    // GDI may batch drawing; the copy must be finished before its bits are read directly.
    GdiFlush();
    // Has to run while the copy is still selected, as a pixel reference is read through Dst.
    KeySpec = MemBitmapKeyColour(Dst, KeySpec);
    SelectObject(Src, OldSrc);
    SelectObject(Dst, OldDst);
    std::vector<uint8_t> Mask(static_cast<size_t>(std::max(DibImageSize(W, H, 1), 0)));
    if (!Mask.empty()) {
      // The copy stores blue, green, red: the key colour in that order.
      const uint32_t Key = KeySpec == clNone ? clNone : SwapRedBlue(KeySpec);
      BuildMaskFromKey(Bits, Mask.data(), W, H, 24, Key, 0, false);
      Count = MaskToRegionData(Mask.data(), W, H, Block, Invert);
    }
  }
  DeleteMemDC(Src);
  DeleteMemDC(Dst);
  // Bits belongs to this bitmap, so it can only go once the mask is built.
  DeleteGdiObject(Copy);
  return Count;
}

// The caller owns the region, which is null if no data was made. Block keeps the region data for
// further use.
HRGN BitmapToRegion(HBITMAP Bitmap, uint32_t& KeySpec, std::vector<uint8_t>& Block, bool Invert) {
  BitmapToRegionData(Bitmap, KeySpec, Block, Invert);
  return Block.empty() ? nullptr : RegionFromData(reinterpret_cast<const RGNDATA*>(Block.data()));
}
