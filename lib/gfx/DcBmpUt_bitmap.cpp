// Memory bitmaps, frames and the preset-driven bitmap renderer.
#include "gfx/DcBmpUt_bitmap.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "gfx/GraphUt.h"
#include "gfx/GrphObjs.h"
#include "text/Memory.h"

namespace {

// Render state bits.
enum : uint32_t {
  // The values double as conditions in a step's key, and RunPhase tells them apart by position: a
  // bit in 0xFF00 bars the step once it is set in the state, and of the bits from 16 up at least
  // one must be set for the step to run. A new bit has to go into the range that fits its use.
  stSkipCreate = 0x100,
  stSkipCopy = 0x200,
  stConverted = 0x400,
  stDither = 0x40000,
  stTransparent = 0x80000,
  stMaskedDither = 0x100000,
  stFailed = 0x40000000,
  stRestart = 0x80000000,
};
// Ownership bits.
enum : uint32_t {
  ownTopDown = 0x1,
  ownCallerPalette = 0x10000,  // the source palette belongs to the caller
  ownBorrowedChosen = 0x20000, // the chosen palette is borrowed
};

// Largest pixel block the renderer makes for an expanded or converted
// source (as the GIF reader: 16384 x 16384 at 8 bits).
constexpr int32_t MaxRenderBytes = 0x10000000;

} // namespace

// The working state of one render. Steps change it in turn, and its pointers may refer to the
// caller's data, to the owned blocks or to a Temp bitmap, so a step that replaces a block must
// move the pointers with it. The destructor sorts out what is deleted.
struct TRenderContext {
  uint32_t State = 0, Options = 0, Owned = 0;
  HDC RefDC = nullptr;
  int32_t Width = 0, Height = 0, ScreenBits = 0, SourceBits = 0, TargetBits = 0;
  uint32_t TransparentSpec = clNone, ResultTransparent = clNone;
  TBmpPreset Preset = nullptr;
  // CallerPalette keeps its value when SourcePalette is exchanged for a copy, so the destructor
  // can still recognise the caller's handle.
  HPALETTE SourcePalette = nullptr, CallerPalette = nullptr;
  HBITMAP Loaded = nullptr;
  TMemBitmap* Target = nullptr;
  TMemBitmap* Mask = nullptr;
  HPALETTE Chosen = nullptr;
  const uint8_t* SrcBits = nullptr;
  int32_t SrcSize = -1; // -1: what the header describes
  const BITMAPINFO* SrcHeader = nullptr;
  const BITMAPINFO* TargetHeader = nullptr;
  HINSTANCE Instance = nullptr;
  const char* ResName = nullptr;
  // Slot 0 takes a 24-bit copy of the picture, slot 1 the mask as a DIB section.
  TMemBitmap Temp[3];
  // Owned blocks: target header, source header, source bits.
  std::vector<uint8_t> TargetHeaderBlock, SourceHeaderBlock, SourceBitsBlock;

  ~TRenderContext();
  void Fail() { State |= stFailed; }
  bool TopDown() const { return Owned & ownTopDown; }
};

namespace {

// The result points into Block, so assigning to Block again ends its life. The full table takes
// 1024 bytes after the header and lets later steps fill in a palette of up to 256 colours.
BITMAPINFO* NewHeaderBlock(std::vector<uint8_t>& Block, int32_t Width, int32_t Height,
                           int32_t BitCount) {
  // Room for a full colour table or three bit-field masks.
  Block.assign(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
  BITMAPINFO* H = reinterpret_cast<BITMAPINFO*>(Block.data());
  InitBitmapInfoHeader(H->bmiHeader, Width, Height, BitCount);
  SetDefaultDibResolution(H->bmiHeader);
  return H;
}

int32_t DepthOf(const BITMAP& B) {
  return B.bmBitsPixel * B.bmPlanes;
}

// Selects a new bitmap into the target's DC and reads its facts.
void Adopt(TRenderContext& C, HBITMAP Bitmap, void* Bits) {
  TMemBitmap& T = *C.Target;
  HGDIOBJ Old = SelectObject(T.DC, Bitmap);
  // Remembers the DC's own bitmap, the first one displaced, since that has to be selected again
  // before the DC is deleted.
  if (!T.OldBitmap) T.OldBitmap = static_cast<HBITMAP>(Old);
  T.Bitmap = Bitmap;
  GetObjectA(Bitmap, sizeof T.Info, &T.Info);
  T.ByteSize = std::max(BitmapByteSize(T.Info), 0);
  // A DIB section has bits that can be addressed; a device-dependent bitmap gives null in bmBits,
  // so T.Bits also tells the two apart.
  T.Bits = Bits ? Bits : T.Info.bmBits;
  C.TargetBits = DepthOf(T.Info);
}

// The number of colour-table entries a DIB header carries.
int32_t TableEntries(const BITMAPINFOHEADER& H) {
  if (H.biBitCount > 8) return 0;
  const int32_t Full = ColorTableEntries(H.biBitCount);
  return H.biClrUsed > 0 ? std::min<int32_t>(static_cast<int32_t>(H.biClrUsed), Full) : Full;
}

// ---- Steps ----

void StepSourceHeader(TRenderContext& C) {
  if (!C.SrcHeader || !C.SrcBits) return C.Fail();
  const BITMAPINFOHEADER& H = C.SrcHeader->bmiHeader;
  // The lowest LONG has no positive counterpart, so it is refused before the height is negated
  // below.
  if (H.biWidth <= 0 || H.biHeight == std::numeric_limits<LONG>::min()) return C.Fail();
  C.Width = H.biWidth;
  C.Height = H.biHeight < 0 ? -H.biHeight : H.biHeight;
  // Cleared as well as set, because the step runs again after a conversion, when the source is a
  // bottom-up copy.
  if (H.biHeight < 0)
    C.Owned |= ownTopDown;
  else
    C.Owned &= ~ownTopDown;
  C.SourceBits = H.biBitCount;
  if (C.TargetBits == 0) C.TargetBits = C.SourceBits;
}

void StepDepthScreenUnlessMono(TRenderContext& C) {
  // A monochrome request is kept; a depth of 8, 24 or 0 gives way to the screen's, matching what
  // StepCreateCompatible will make.
  if (C.TargetBits != 1) C.TargetBits = C.ScreenBits;
}

void StepDepthScreen(TRenderContext& C) {
  C.TargetBits = C.ScreenBits;
}

void StepDepthRefDC(TRenderContext& C) {
  if (C.TargetBits != 0) return;
  if (!C.RefDC) {
    C.TargetBits = C.ScreenBits;
    return;
  }
  BITMAP B{};
  HGDIOBJ Selected = GetCurrentObject(C.RefDC, OBJ_BITMAP);
  // A DC with its default 1 x 1 monochrome bitmap reports its device depth.
  if (Selected && GetObjectA(Selected, sizeof B, &B) && !(B.bmWidth == 1 && B.bmHeight == 1))
    C.TargetBits = DepthOf(B);
  else
    C.TargetBits = GetDeviceCaps(C.RefDC, BITSPIXEL) * GetDeviceCaps(C.RefDC, PLANES);
}

void StepTargetHeader(TRenderContext& C) {
  // A side of 0 or less becomes 1, as no bitmap can be created without pixels.
  C.TargetHeader = NewHeaderBlock(C.TargetHeaderBlock, std::max(C.Width, 1), std::max(C.Height, 1),
                                  C.TargetBits);
}

void StepPaletteTable(TRenderContext& C) {
  C.Chosen = C.SourcePalette;
  if (!C.Chosen) {
    C.Chosen = DefaultPaletteForBitCount(C.TargetBits);
    C.Owned |= ownBorrowedChosen;
  }
  // The cast is allowed because StepTargetHeader, which runs before this step in the preset, has
  // put the header in the context's own block.
  FillColorTableFromPalette(const_cast<BITMAPINFO*>(C.TargetHeader)->bmiHeader, C.Chosen);
}

// A palette passed by the caller is used as it is; without one, a palette is made from the header
// and belongs to the context.
void StepSourcePalette(TRenderContext& C) {
  if (!(C.Owned & ownCallerPalette) || !C.SourcePalette) {
    if (C.SourcePalette && !(C.Owned & ownCallerPalette)) DeleteGdiObject(C.SourcePalette);
    C.SourcePalette = PaletteFromDibHeader(&C.SrcHeader->bmiHeader);
    C.Owned &= ~ownCallerPalette;
  }
  // With equal depths the source header serves the target too. Otherwise the target gets a header
  // of its own, with a colour table filled from the chosen palette at 8 bits or less.
  if (C.TargetBits != C.SourceBits) {
    BITMAPINFO* T = NewHeaderBlock(C.TargetHeaderBlock, C.Width, C.Height, C.TargetBits);
    C.TargetHeader = T;
    C.Chosen = C.SourcePalette;
    if (!C.Chosen) {
      C.Chosen = DefaultPaletteForBitCount(C.TargetBits);
      C.Owned |= ownBorrowedChosen;
    }
    if (C.TargetBits <= 8) FillColorTableFromPalette(T->bmiHeader, C.Chosen);
  } else {
    C.TargetHeader = C.SrcHeader;
    C.Chosen = C.SourcePalette;
  }
}

void StepCreateCompatible(TRenderContext& C) {
  const int32_t W = std::max(C.Width, 1), H = std::max(C.Height, 1);
  HBITMAP B;
  if (C.TargetBits == 1) {
    B = CreateBitmap(W, H, 1, 1, nullptr);
  } else {
    // The screen's DC is used rather than the target's: a fresh memory DC holds a 1 x 1 monochrome
    // bitmap, and a bitmap compatible with it would be monochrome too.
    HDC Screen = GetDC(nullptr);
    B = CreateCompatibleBitmap(Screen, W, H);
    ReleaseDC(nullptr, Screen);
  }
  if (!B) return C.Fail();
  Adopt(C, B, nullptr);
}

void StepCreateDibSection(TRenderContext& C) {
  const BITMAPINFO* H = C.TargetHeader ? C.TargetHeader : C.SrcHeader;
  if (!H) return C.Fail();
  void* Bits = nullptr;
  HBITMAP B = CreateDIBSection(C.Target->DC, H, DIB_RGB_COLORS, &Bits, nullptr, 0);
  if (!B || !Bits) {
    if (B) DeleteGdiObject(B);
    return C.Fail();
  }
  Adopt(C, B, Bits);
}

void StepCopyPixels(TRenderContext& C) {
  if (!C.SrcBits || !C.SrcHeader || !C.Target->Bitmap) return C.Fail();
  SetDIBitsToDevice(C.Target->DC, 0, 0, static_cast<DWORD>(C.Width), static_cast<DWORD>(C.Height),
                    0, 0, 0, static_cast<UINT>(C.Height), C.SrcBits, C.SrcHeader, DIB_RGB_COLORS);
  // GDI may hold calls back in a batch; after the flush the pixels of a DIB section can be read
  // directly.
  GdiFlush();
}

// A 16- or 32-bit source becomes a 24-bit one (bottom-up) and the pass
// starts again with it.
void StepConvertDeep(TRenderContext& C) {
  if (C.SourceBits != 16 && C.SourceBits != 32) return;
  TMemBitmap& T = C.Temp[0];
  FreeMemBitmap(T);
  // Renders into the temporary with the DIB section preset and no transparent colour, so the
  // nested run reaches neither a mask nor another conversion.
  RenderDibSized(C.SrcBits, C.SrcHeader, C.SrcSize, 24, rndNotMemoryDib, clNone, nullptr, T,
                 nullptr, BmpPresets[3]);
  if (!T.Bits) return C.Fail();
  BITMAPINFO* H = NewHeaderBlock(C.SourceHeaderBlock, C.Width, C.Height, 24);
  C.SrcHeader = C.TargetHeader = H;
  // The pixels stay in Temp[0], which lasts as long as the context.
  C.SrcBits = static_cast<const uint8_t*>(T.Bits);
  C.SrcSize = static_cast<int32_t>(H->bmiHeader.biSizeImage);
  // stConverted bars this step in the second pass, so the restart happens once.
  C.State |= stRestart | stConverted;
}

void StepMarkDither(TRenderContext& C) {
  if (C.TargetBits == 8 && C.SourceBits > 8) C.State |= stDither;
}

void StepDither(TRenderContext& C) {
  if (C.SourceBits != 24 || !C.TargetHeader) return C.Fail();
  const int32_t Size = DibImageSize(C.Width, C.Height, 8);
  if (Size <= 0 || Size > MaxRenderBytes) return C.Fail();
  // Written to a fresh block, as SrcBits may point into SourceBitsBlock after the mask step and
  // has to stay readable until the swap.
  std::vector<uint8_t> Out(static_cast<size_t>(Size));
  if (!QuantizeToPalette(C.Width, C.Height, C.Chosen, Out.data(), C.SrcBits)) return C.Fail();
  if (C.TopDown()) { // the target header is bottom-up
    const size_t Row = static_cast<size_t>(DibRowBytes(C.Width, 8));
    // Swaps rows pairwise from both ends: with 5 rows, 0 goes with 4 and 1 with 3, and row 2
    // stays.
    for (int32_t Y = 0; Y < C.Height / 2; ++Y)
      std::swap_ranges(Out.begin() + Y * Row, Out.begin() + (Y + 1) * Row,
                       Out.begin() + (C.Height - 1 - Y) * Row);
    C.Owned &= ~ownTopDown;
  }
  C.SourceBitsBlock.swap(Out);
  C.SrcBits = C.SourceBitsBlock.data();
  C.SrcSize = Size;
  // The indexes refer to the target's colour table, so from here the target header describes the
  // source as well.
  C.SrcHeader = C.TargetHeader;
  C.SourceBits = 8;
}

// Makes the source header a private copy with a full-size colour table.
BITMAPINFO* OwnSourceHeader(TRenderContext& C) {
  // A block made before by this function, by the conversion or by the RLE expansion already has
  // room for a full table.
  if (C.SrcHeader == reinterpret_cast<const BITMAPINFO*>(C.SourceHeaderBlock.data()) &&
      C.SourceHeaderBlock.size() >= sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD))
    return reinterpret_cast<BITMAPINFO*>(C.SourceHeaderBlock.data());
  const int32_t Size = std::max(DibHeaderSizeOf(C.SrcHeader->bmiHeader),
                                static_cast<int32_t>(sizeof(BITMAPINFOHEADER)));
  std::vector<uint8_t> Block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
  std::memcpy(Block.data(), C.SrcHeader, std::min<size_t>(Size, Block.size()));
  // Noted before SrcHeader moves: two pointers to one header have to stay together.
  const bool WasTarget = C.TargetHeader == C.SrcHeader;
  C.SourceHeaderBlock.swap(Block);
  C.SrcHeader = reinterpret_cast<const BITMAPINFO*>(C.SourceHeaderBlock.data());
  if (WasTarget) C.TargetHeader = C.SrcHeader;
  return reinterpret_cast<BITMAPINFO*>(C.SourceHeaderBlock.data());
}

// Works on a private copy of the source: pixels equal to the key are set in the mask and turned
// black in the copy, which StepDither or StepCopyPixels reads next. This is why the step stands
// before both in the presets.
void StepMaskFromSource(TRenderContext& C) {
  if (!C.Mask) return;
  CreateMonoBitmap(C.Width, C.Height, *C.Mask);
  TMemBitmap& TempMask = C.Temp[1];
  FreeMemBitmap(TempMask);
  // BuildMaskFromKey needs addressable bits, which the device bitmap in C.Mask lacks, so the mask
  // is built in a DIB section and copied at the end.
  CreateMonoDibSection(C.Width, C.Height, TempMask);
  if (!C.Mask->Bitmap || !TempMask.Bits) return C.Fail();
  const int32_t Bytes = DibImageSize(C.Width, C.Height, C.SourceBits);
  // A known size has to cover the whole picture, as the copy reads that many bytes; with -1 the
  // header is the sole measure.
  if (Bytes <= 0 || Bytes > MaxRenderBytes || (C.SrcSize >= 0 && C.SrcSize < Bytes))
    return C.Fail();
  // The key pixels are overwritten below, and the caller's bits are const.
  std::vector<uint8_t> Copy(C.SrcBits, C.SrcBits + Bytes);
  C.SourceBitsBlock.swap(Copy);
  C.SrcBits = C.SourceBitsBlock.data();
  C.SrcSize = Bytes;
  if (C.State & stDither) C.State |= stMaskedDither;
  if (C.Owned & ownCallerPalette) { // the caller's palette stays untouched
    C.SourcePalette = C.SourcePalette ? CopyPalette(C.SourcePalette) : nullptr;
    C.Owned &= ~ownCallerPalette;
  }
  uint8_t* Src = C.SourceBitsBlock.data();
  uint32_t Replace = 0, Key = clNone;
  if (C.SourceBits <= 8) {
    BITMAPINFO* H = OwnSourceHeader(C);
    RGBQUAD* Table = H->bmiColors;
    if (!C.SourcePalette)
      C.SourcePalette = PaletteFromColorTable(Table, TableEntries(H->bmiHeader), 1);
    if (!C.SourcePalette) return C.Fail();
    // The key is resolved on the source's own colours, before black is added.
    Key = ResolveKeyColour(C.TransparentSpec, Src, C.Width, C.TopDown(), C.SourcePalette,
                           C.SourceBits, C.Height);
    const int32_t Count = PaletteEntryCount(C.SourcePalette);
    const int32_t Room = ColorTableEntries(C.SourceBits);
    if (Key != clNone && static_cast<int32_t>(Key) < Count)
      C.ResultTransparent =
          GetPaletteEntryValue(C.SourcePalette, static_cast<int32_t>(Key)) & 0xFFFFFF;
    int32_t Black = -1;
    for (int32_t I = 0; I < Count && Black < 0; ++I)
      if ((GetPaletteEntryValue(C.SourcePalette, I) & 0xFFFFFF) == 0) Black = I;
    const PALETTEENTRY Zero = {0, 0, 0, 0};
    // Three outcomes: an existing black entry is used; else black is appended while the depth has
    // room, so 10 entries get an eleventh at index 10; else the key's entry is overwritten. In the
    // last case Replace equals the key and the pixels keep their index.
    if (Black < 0 && Count < Room && ResizePalette(C.SourcePalette, static_cast<UINT>(Count + 1))) {
      SetPaletteEntries(C.SourcePalette, static_cast<UINT>(Count), 1, &Zero);
      Black = Count;
    } else if (Black < 0 && Key != clNone && static_cast<int32_t>(Key) < Count) {
      // A full palette: the key's own entry turns black, so that no opaque
      // pixel changes its colour.
      SetPaletteEntries(C.SourcePalette, Key, 1, &Zero);
      Black = static_cast<int32_t>(Key);
    }
    Replace = Black < 0 ? 0 : static_cast<uint32_t>(Black);
    // The colour table follows the palette.
    const int32_t Entries = std::min(PaletteEntryCount(C.SourcePalette), Room);
    std::vector<PALETTEENTRY> Pe(static_cast<size_t>(std::max(Entries, 1)));
    GetPaletteEntries(C.SourcePalette, 0, static_cast<UINT>(Entries), Pe.data());
    for (int32_t I = 0; I < Entries; ++I) Table[I] = {Pe[I].peBlue, Pe[I].peGreen, Pe[I].peRed, 0};
    H->bmiHeader.biClrUsed = static_cast<DWORD>(Entries);
  } else {
    // Deep pixels hold their colour directly. Black is 0, so Replace stays 0 and no palette
    // changes. The key has the DIB's byte order and is swapped to give a COLORREF.
    Key = ResolveKeyColour(C.TransparentSpec, Src, C.Width, C.TopDown(), C.SourcePalette,
                           C.SourceBits, C.Height);
    if (Key != clNone) C.ResultTransparent = SwapRedBlue(Key);
  }
  GdiFlush();
  if (Key != clNone)
    BuildMaskFromKey(Src, TempMask.Bits, C.Width, C.Height, C.SourceBits, Key, Replace,
                     C.TopDown());
  BitBlt(C.Mask->DC, 0, 0, C.Width, C.Height, TempMask.DC, 0, 0, SRCCOPY);
  C.Mask->TransparentColour = C.ResultTransparent;
}

// Serves bitmaps loaded from a resource, which bring no source bits. A 24-bit copy gives readable
// pixels whatever the depth of the target; the mask is taken from it, and the copy with its
// blackened pixels is drawn back over the target.
void StepMaskFromBitmap(TRenderContext& C) {
  if (!C.Mask || !C.Target->Bitmap) return;
  TMemBitmap& T = *C.Target;
  const int32_t W = T.Info.bmWidth, H = T.Info.bmHeight;
  CreateMonoBitmap(W, H, *C.Mask);
  FreeMemBitmap(C.Temp[1]);
  CreateMonoDibSection(W, H, C.Temp[1]);
  FreeMemBitmap(C.Temp[0]);
  CopyMemBitmap24(T, C.Temp[0]);
  if (!C.Mask->Bitmap || !C.Temp[1].Bits || !C.Temp[0].Bits) return C.Fail();
  GdiFlush();
  const uint32_t Key =
      ResolveKeyColour(C.TransparentSpec, C.Temp[0].Bits, W, false, C.Chosen, 24, H);
  if (Key != clNone) {
    C.ResultTransparent = SwapRedBlue(Key);
    BuildMaskFromKey(C.Temp[0].Bits, C.Temp[1].Bits, W, H, 24, Key, 0, false);
  }
  BitBlt(C.Mask->DC, 0, 0, W, H, C.Temp[1].DC, 0, 0, SRCCOPY);
  BitBlt(T.DC, 0, 0, W, H, C.Temp[0].DC, 0, 0, SRCCOPY);
  C.Mask->TransparentColour = C.ResultTransparent;
}

// After dithering, transparent pixels are made black again: the mask's
// set bits take the background colour (black), its clear bits the text
// colour (white), ANDed onto the bitmap.
void StepReblacken(TRenderContext& C) {
  if (!C.Mask || !C.Mask->DC || !C.Target->Bitmap) return;
  HDC DC = C.Target->DC;
  // White ANDed with a pixel leaves it, black clears it. The DC stays in use after the render, so
  // its former colours are put back.
  const COLORREF Text = SetTextColor(DC, RGB(255, 255, 255));
  const COLORREF Back = SetBkColor(DC, RGB(0, 0, 0));
  BitBlt(DC, 0, 0, C.Width, C.Height, C.Mask->DC, 0, 0, SRCAND);
  SetTextColor(DC, Text);
  SetBkColor(DC, Back);
}

void StepResourceOption(TRenderContext& C) {
  C.Options |= rndResourceAsDib;
}

void StepLoadResource(TRenderContext& C) {
  // Until StepAdoptLoaded takes it over, the handle belongs to the context, whose destructor
  // deletes it if the run stops in between. LR_CREATEDIBSECTION keeps the colour table that
  // StepResourcePaletteOwn reads.
  C.Loaded = static_cast<HBITMAP>(
      LoadImageA(C.Instance, C.ResName, IMAGE_BITMAP, 0, 0,
                 (C.Options & rndResourceAsDib) ? LR_CREATEDIBSECTION : LR_DEFAULTCOLOR));
  if (!C.Loaded) C.Fail();
}

void StepAdoptLoaded(TRenderContext& C) {
  if (!C.Loaded) return C.Fail();
  HBITMAP B = C.Loaded;
  C.Loaded = nullptr; // the target owns it now
  Adopt(C, B, nullptr);
  C.Width = C.Target->Info.bmWidth;
  C.Height = C.Target->Info.bmHeight;
  C.SourceBits = C.TargetBits;
}

void StepResourcePaletteCaller(TRenderContext& C) {
  C.Chosen = C.SourcePalette;
  if (!C.Chosen) {
    C.Chosen = static_cast<HPALETTE>(GetCurrentObject(C.Target->DC, OBJ_PAL));
    C.Owned |= ownBorrowedChosen;
  }
}

void StepResourcePaletteOwn(TRenderContext& C) {
  HPALETTE P = nullptr;
  if (PaletteFromDibColorTable(C.Target->DC, P)) C.Chosen = P;
}

// Phase 1 settles headers and palette and makes the bitmap; phase 2 draws, after Render has
// selected the palette into the DC. An empty step, with key 0, ends a list.
constexpr uint32_t P1 = 1, P2 = 2;
constexpr uint32_t NeedTransparent = stTransparent, NeedDither = stDither;

const TRenderStep Preset0[] = {{P1, StepDepthScreenUnlessMono}, {P1, StepCreateCompatible}, {}};
const TRenderStep Preset1[] = {{P1, StepDepthRefDC},
                               {P1, StepTargetHeader},
                               {P1, StepPaletteTable},
                               {P1 | stSkipCreate, StepCreateDibSection},
                               {}};
const TRenderStep Preset2[] = {
    {P1, StepSourceHeader},     {P1, StepDepthScreenUnlessMono},   {P1, StepSourcePalette},
    {P1, StepCreateCompatible}, {P2 | stSkipCopy, StepCopyPixels}, {}};
const TRenderStep Preset3[] = {{P1, StepSourceHeader},
                               {P1, StepSourcePalette},
                               {P1 | stSkipCreate, StepCreateDibSection},
                               {P2 | stSkipCopy, StepCopyPixels},
                               {}};
// The conversion runs when there is a colour to mask. It comes before the palette and the bitmap
// because it starts the list again: a bitmap made earlier would be made twice.
const TRenderStep Preset4[] = {{P1, StepSourceHeader},
                               {P1, StepDepthScreen},
                               {P1 | stConverted | NeedTransparent, StepConvertDeep},
                               {P1, StepSourcePalette},
                               {P1, StepCreateCompatible},
                               {P2 | NeedTransparent, StepMaskFromSource},
                               {P2 | stSkipCopy, StepCopyPixels},
                               {}};
// The mask comes before dithering, as the key has to be matched on the original colours.
// StepReblacken comes last, since it corrects pixels that are already drawn and that dithering may
// have tinted.
const TRenderStep Preset5[] = {{P1, StepSourceHeader},
                               {P1, StepDepthScreen},
                               {P1, StepMarkDither},
                               {P1 | stConverted | NeedTransparent | NeedDither, StepConvertDeep},
                               {P1, StepSourcePalette},
                               {P1, StepCreateCompatible},
                               {P2 | NeedTransparent, StepMaskFromSource},
                               {P2 | NeedDither, StepDither},
                               {P2 | stSkipCopy, StepCopyPixels},
                               {P2 | stMaskedDither, StepReblacken},
                               {}};
// As the list before, but the depth is the caller's or the source's instead of the screen's, and
// the result is a DIB section with addressable bits.
const TRenderStep Preset6[] = {{P1, StepSourceHeader},
                               {P1, StepMarkDither},
                               {P1 | stConverted | NeedTransparent | NeedDither, StepConvertDeep},
                               {P1, StepSourcePalette},
                               {P1 | stSkipCreate, StepCreateDibSection},
                               {P2 | NeedTransparent, StepMaskFromSource},
                               {P2 | NeedDither, StepDither},
                               {P2 | stSkipCopy, StepCopyPixels},
                               {P2 | stMaskedDither, StepReblacken},
                               {}};
const TRenderStep Preset7[] = {
    {P1, StepLoadResource}, {P1, StepAdoptLoaded}, {P1, StepResourcePaletteCaller}, {}};
const TRenderStep Preset8[] = {{P1, StepResourceOption},
                               {P1, StepLoadResource},
                               {P1, StepAdoptLoaded},
                               {P1, StepResourcePaletteOwn},
                               {}};
const TRenderStep Preset9[] = {{P1, StepLoadResource},
                               {P1, StepAdoptLoaded},
                               {P1, StepResourcePaletteCaller},
                               {P2 | NeedTransparent, StepMaskFromBitmap},
                               {}};
const TRenderStep Preset10[] = {{P1, StepResourceOption},
                                {P1, StepLoadResource},
                                {P1, StepAdoptLoaded},
                                {P1, StepResourcePaletteOwn},
                                {P2 | NeedTransparent, StepMaskFromBitmap},
                                {}};

// Compares addresses, as a preset is known by its list. For these four the source arguments are a
// module and a resource name, not a DIB.
bool IsResourcePreset(TBmpPreset P) {
  return P == Preset7 || P == Preset8 || P == Preset9 || P == Preset10;
}

void RunPhase(TRenderContext& C, uint32_t Phase) {
  for (size_t I = 0;;) {
    if (C.State & stFailed) return;
    // A step has asked for another pass with a new source. The step that does so belongs to phase
    // 1, so drawing is not repeated.
    if (C.State & stRestart) {
      C.State &= ~stRestart;
      I = 0;
    }
    const TRenderStep& S = C.Preset[I];
    if (!S.Key) return;
    // Take the key 0xC0401, made of phase 1, stConverted, stTransparent and stDither: the step
    // runs in phase 1 if a transparent colour or dithering is wanted and no conversion has been
    // made.
    const uint32_t Need = S.Key & 0xFFFF0000u;
    if ((S.Key & 0xFF) == Phase && !(S.Key & 0xFF00 & C.State) && (!Need || (Need & C.State)))
      S.Proc(C);
    ++I;
  }
}

// Expands run-length-encoded source bits into a private block.
bool ExpandRleSource(TRenderContext& C) {
  const BITMAPINFOHEADER& H = C.SrcHeader->bmiHeader;
  if (H.biCompression != BI_RLE8 && H.biCompression != BI_RLE4) return true;
  // Run-length encoding goes with 8 or 4 bits and with bottom-up rows, so a negative height is
  // refused too.
  if ((H.biCompression == BI_RLE8 && H.biBitCount != 8) ||
      (H.biCompression == BI_RLE4 && H.biBitCount != 4) || H.biWidth <= 0 || H.biHeight <= 0)
    return false;
  const int32_t Size = DibImageSize(H.biWidth, H.biHeight, H.biBitCount);
  if (Size <= 0 || Size > MaxRenderBytes) return false;
  // The smaller of the known limits counts: 5000 bytes passed and 4200 in the header give 4200.
  // With neither known, the decoder gets 0.
  int32_t SrcSize = C.SrcSize >= 0 ? C.SrcSize : static_cast<int32_t>(H.biSizeImage);
  if (H.biSizeImage > 0) SrcSize = std::min<int32_t>(SrcSize, static_cast<int32_t>(H.biSizeImage));
  std::vector<uint8_t> Bits(static_cast<size_t>(Size), 0);
  if (!DecodeRleDib(C.SrcBits, SrcSize, Bits.data(), Size, H.biWidth, H.biCompression, H.biBitCount,
                    H.biHeight))
    return false;
  std::vector<uint8_t> Header(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
  std::memcpy(Header.data(), C.SrcHeader,
              std::min<size_t>(Header.size(), static_cast<size_t>(DibHeaderSizeOf(H))));
  BITMAPINFOHEADER* NH = reinterpret_cast<BITMAPINFOHEADER*>(Header.data());
  NH->biCompression = BI_RGB;
  NH->biSizeImage = static_cast<DWORD>(Size);
  C.SourceHeaderBlock.swap(Header);
  C.SourceBitsBlock.swap(Bits);
  C.SrcHeader = reinterpret_cast<const BITMAPINFO*>(C.SourceHeaderBlock.data());
  C.SrcBits = C.SourceBitsBlock.data();
  C.SrcSize = Size;
  return true;
}

void Render(TRenderContext& C) {
  TMemBitmap& T = *C.Target;
  T = TMemBitmap();
  // Recorded so that CreateMemBitmapLike and ResizeMemBitmap can build a bitmap of the same kind
  // later.
  T.Steps = C.Preset;
  C.ScreenBits = ScreenBitCount();
  if (C.TransparentSpec != clNone) C.State |= stTransparent;
  if (!C.Preset) return;
  if (C.SrcHeader && !IsResourcePreset(C.Preset) && !(C.Options & rndNotMemoryDib) &&
      !ExpandRleSource(C))
    return;
  if ((C.Options & rndUseGivenDC) && C.RefDC)
    T.DC = C.RefDC;
  else
    T.DC = NewMemDC(C.RefDC);
  if (!T.DC) return;
  // Equal handles mean that the bitmap has no palette of its own; IsOwnPalette rests on this.
  T.OldPalette = T.Palette = static_cast<HPALETTE>(GetCurrentObject(T.DC, OBJ_PAL));
  RunPhase(C, 1);
  // A failed run can leave a DC or a bitmap in the target, which the caller has to free.
  if (C.State & stFailed) return;
  // Done between the phases, so that the pixels are drawn through the right palette. The bitmap
  // gets a copy, and the context may delete Chosen.
  SetMemBitmapPalette(T, C.Chosen);
  RunPhase(C, 2);
}

void InitContext(TRenderContext& C, TMemBitmap& Bitmap, TMemBitmap* Mask, TBmpPreset Preset,
                 HPALETTE Palette, uint32_t Options, uint32_t TransparentColour, int32_t BitCount) {
  C.Target = &Bitmap;
  C.Mask = Mask;
  C.Preset = Preset;
  C.Options = Options;
  C.TransparentSpec = TransparentColour;
  C.TargetBits = std::max(BitCount, 0);
  C.SourcePalette = C.CallerPalette = Palette;
  if (Palette) C.Owned |= ownCallerPalette;
}

bool IsOwnPalette(const TMemBitmap& B) {
  return B.Palette && B.Palette != B.OldPalette;
}

void FreeMemBitmapOpt(TMemBitmap& B, bool DeletePalette) {
  if (B.DC) {
    // GDI does not properly delete a bitmap or palette while it is selected, so the DC gets its
    // first objects back before the deletions.
    if (B.OldPalette) SelectPalette(B.DC, B.OldPalette, TRUE);
    if (B.OldBitmap) SelectObject(B.DC, B.OldBitmap);
  }
  if (B.Bitmap) DeleteGdiObject(B.Bitmap);
  if (B.DC) DeleteMemDC(B.DC);
  // When the palette is kept, the reset below still drops its handle from the struct; a caller who
  // wants it has to save it before.
  if (DeletePalette && IsOwnPalette(B)) DeleteGdiObject(B.Palette);
  B = TMemBitmap();
}

} // namespace

// Hands the transparent colour to the target and deletes what the context owns. Temp is freed here
// and not earlier because SrcBits may point into it.
TRenderContext::~TRenderContext() {
  // Runs also when an exception passes: nothing of the run stays behind.
  if (Target) Target->TransparentColour = ResultTransparent;
  // A palette can be held by several fields at once. Chosen is deleted when it is neither the
  // source's nor the caller's nor borrowed, which leaves one made by StepResourcePaletteOwn; the
  // source palette is deleted when it was made from the header or is a copy.
  const bool CallerSource = Owned & ownCallerPalette;
  if (Chosen && Chosen != SourcePalette && Chosen != CallerPalette && !(Owned & ownBorrowedChosen))
    DeleteGdiObject(Chosen);
  if (SourcePalette && !CallerSource && SourcePalette != CallerPalette)
    DeleteGdiObject(SourcePalette);
  for (TMemBitmap& B : Temp) FreeMemBitmap(B);
  if (Loaded) DeleteGdiObject(Loaded);
}

const TBmpPreset BmpPresets[11] = {Preset0, Preset1, Preset2, Preset3, Preset4, Preset5,
                                   Preset6, Preset7, Preset8, Preset9, Preset10};

int32_t BmpPresetNumber(TBmpPreset Preset) {
  for (int32_t I = 0; I < 11; ++I)
    if (BmpPresets[I] == Preset) return I;
  return -1;
}

int32_t ScreenBitCount() {
  HDC Screen = GetDC(nullptr);
  const int32_t Bits = GetDeviceCaps(Screen, BITSPIXEL) * GetDeviceCaps(Screen, PLANES);
  ReleaseDC(nullptr, Screen);
  return Bits;
}

bool QuantizeToPalette(int32_t Width, int32_t Height, HPALETTE Palette, uint8_t* Out,
                       const uint8_t* Src) {
  PALETTEENTRY Entries[256];
  const int32_t Count = Palette ? ReadPaletteColours(Palette, 256, Entries) : 0;
  if (Count <= 0) return false;
  RGBQUAD Table[256];
  for (int32_t I = 0; I < Count; ++I)
    Table[I] = {Entries[I].peBlue, Entries[I].peGreen, Entries[I].peRed, 0};
  return QuantizeToTable(Width, Height, Table, Count, Out, Src);
}

// ---- Creation ----

void CreateMemBitmap(HDC DC, int32_t Width, int32_t Height, int32_t BitCount, HPALETTE Palette,
                     uint32_t Options, TMemBitmap& Bitmap, TBmpPreset Preset) {
  TRenderContext C;
  InitContext(C, Bitmap, nullptr, Preset, Palette, Options, clNone, BitCount);
  C.RefDC = DC;
  C.Width = Width;
  C.Height = Height;
  Render(C);
}

void CreateScreenBitmap(int32_t Width, int32_t Height, TMemBitmap& Bitmap) {
  CreateMemBitmap(nullptr, Width, Height, 0, nullptr, 0, Bitmap, BmpPresets[0]);
}

void CreateMonoBitmap(int32_t Width, int32_t Height, TMemBitmap& Bitmap) {
  CreateMemBitmap(nullptr, Width, Height, 1, nullptr, 0, Bitmap, BmpPresets[0]);
}

void CreateMonoDibSection(int32_t Width, int32_t Height, TMemBitmap& Bitmap) {
  CreateMemBitmap(nullptr, Width, Height, 1, nullptr, 0, Bitmap, BmpPresets[1]);
}

void CreateFrameBitmaps(int32_t Width, int32_t Height, TBmpFrame& Frame) {
  CreateScreenBitmap(Width, Height, Frame.Colour);
  CreateMonoBitmap(Width, Height, Frame.Mask);
}

void CreateMemBitmapLike(const TMemBitmap& Source, int32_t BitCount, TMemBitmap& Bitmap,
                         TBmpPreset Preset) {
  // A picture loaded from a resource names a preset that loads resources;
  // a copy of it is a plain DIB section of the same size.
  TBmpPreset Steps = Preset ? Preset : Source.Steps;
  if (!Steps || IsResourcePreset(Steps)) Steps = BmpPresets[1];
  CreateMemBitmap(Source.DC, Source.Info.bmWidth, Source.Info.bmHeight,
                  BitCount <= 0 ? DepthOf(Source.Info) : BitCount,
                  IsOwnPalette(Source) ? Source.Palette : nullptr, 0, Bitmap, Steps);
}

void CopyMemBitmap(const TMemBitmap& Source, int32_t BitCount, TMemBitmap& Bitmap,
                   TBmpPreset Preset) {
  CreateMemBitmapLike(Source, BitCount, Bitmap, Preset);
  if (!Bitmap.DC || !Source.DC) return;
  if (Bitmap.Palette) SelectPaletteRealize(Bitmap.DC, Bitmap.Palette, false);
  BitBlt(Bitmap.DC, 0, 0, Source.Info.bmWidth, Source.Info.bmHeight, Source.DC, 0, 0, SRCCOPY);
  GdiFlush();
}

void CopyMemBitmap24(const TMemBitmap& Source, TMemBitmap& Bitmap) {
  // Preset 1 yields a DIB section, so the copy's bits can be read whatever the source was.
  CopyMemBitmap(Source, 24, Bitmap, BmpPresets[1]);
}

void RenderDibSized(const void* Source, const BITMAPINFO* Header, int32_t SourceSize,
                    int32_t BitCount, uint32_t Options, uint32_t TransparentColour,
                    HPALETTE Palette, TMemBitmap& Bitmap, TMemBitmap* Mask, TBmpPreset Preset) {
  // Returns before Render, so Bitmap is left as it was, not reset.
  if (!Source || !Header) return;
  TRenderContext C;
  InitContext(C, Bitmap, Mask, Preset, Palette, Options, TransparentColour, BitCount);
  if (IsResourcePreset(Preset)) {
    // The two pointers carry the module handle and the resource name, which can also be a number
    // in pointer form.
    C.Instance = static_cast<HINSTANCE>(const_cast<void*>(Source));
    C.ResName = reinterpret_cast<const char*>(Header);
  } else {
    C.SrcBits = static_cast<const uint8_t*>(Source);
    C.SrcHeader = Header;
    C.SrcSize = SourceSize;
  }
  Render(C);
}

void RenderDib(const void* Source, const void* Header, int32_t BitCount, uint32_t Options,
               uint32_t TransparentColour, HPALETTE Palette, TMemBitmap& Bitmap, TMemBitmap* Mask,
               TBmpPreset Preset) {
  RenderDibSized(Source, static_cast<const BITMAPINFO*>(Header), -1, BitCount, Options,
                 TransparentColour, Palette, Bitmap, Mask, Preset);
}

bool ResizeMemBitmap(HDC DC, int32_t Width, int32_t Height, int32_t BitCount, uint32_t Options,
                     TMemBitmap& Bitmap, TBmpPreset Preset) {
  const bool Exists = Bitmap.DC && Bitmap.Bitmap;
  // Creation raises sides below 1 to 1, so the same is done here; otherwise a width of 0 would not
  // match the bitmap it had made. False here means that the bitmap is kept.
  if (Exists && Bitmap.Info.bmWidth == std::max(Width, 1) &&
      Bitmap.Info.bmHeight == std::max(Height, 1))
    return false;
  TMemBitmap New;
  if (Exists)
    CreateMemBitmap(DC ? DC : Bitmap.DC, Width, Height, BitCount ? BitCount : DepthOf(Bitmap.Info),
                    IsOwnPalette(Bitmap) ? Bitmap.Palette : nullptr, Options, New,
                    Preset ? Preset : Bitmap.Steps);
  else
    CreateMemBitmap(DC, Width, Height, BitCount, nullptr, Options, New, Preset);
  // Keeps the top left part that both share: from 100 x 50 to 80 x 60 that is 80 x 50.
  if (Exists && New.DC)
    BitBlt(New.DC, 0, 0, std::min<int32_t>(Width, Bitmap.Info.bmWidth),
           std::min<int32_t>(Height, Bitmap.Info.bmHeight), Bitmap.DC, 0, 0, SRCCOPY);
  // After the swap New holds the old bitmap, and freeing it leaves the new one whole, which has
  // its own copy of the palette.
  std::swap(New, Bitmap);
  FreeMemBitmap(New);
  return Bitmap.DC != nullptr;
}

// ---- Freeing ----

void FreeMemBitmap(TMemBitmap& Bitmap) {
  FreeMemBitmapOpt(Bitmap, true);
}

void FreeMemBitmapKeepPalette(TMemBitmap& Bitmap) {
  FreeMemBitmapOpt(Bitmap, false);
}

void FreeBmpFrameSources(TBmpFrame& Frame) {
  const uint32_t F = Frame.SourceFlags;
  if (F & srcOwnsHeader) MemFree(const_cast<BITMAPINFOHEADER*>(Frame.Header));
  if (F & srcOwnsBits) MemFree(const_cast<void*>(Frame.Bits));
  if (F & srcOwnsMaskHeader) MemFree(const_cast<BITMAPINFOHEADER*>(Frame.MaskHeader));
  if (F & srcOwnsMaskBits) MemFree(const_cast<void*>(Frame.MaskBits));
  Frame.SourceFlags &= ~srcOwnership;
  // One owned block is enough to clear the pointers and sizes together, borrowed ones included. If
  // nothing was owned, the frame keeps its borrowed sources.
  if (F & srcOwnership) {
    Frame.Header = Frame.MaskHeader = nullptr;
    Frame.Bits = Frame.MaskBits = nullptr;
    Frame.HeaderSize = Frame.BitsSize = Frame.MaskHeaderSize = Frame.MaskBitsSize = 0;
    Frame.RenderProc = nullptr;
  }
}

void FreeBmpFrame(TBmpFrame& Frame) {
  FreeMemBitmap(Frame.Colour);
  FreeMemBitmap(Frame.Mask);
  FreeBmpFrameSources(Frame);
  Frame.Name = Str();
}

void FreeBmpFrameKeepPalette(TBmpFrame& Frame) {
  FreeMemBitmapKeepPalette(Frame.Colour);
  FreeMemBitmap(Frame.Mask);
  FreeBmpFrameSources(Frame);
  Frame.Name = Str();
}

// ---- Drawing and access ----

void DrawMemBitmap(HDC DC, const TMemBitmap& Bitmap) {
  if (!DC || !Bitmap.DC) return;
  BitBlt(DC, 0, 0, Bitmap.Info.bmWidth, Bitmap.Info.bmHeight, Bitmap.DC, 0, 0, SRCCOPY);
}

void BlitDCs(HDC DestDC, HDC SrcDC, int32_t Width, int32_t Height, uint32_t Rop) {
  if (!DestDC || !SrcDC) return;
  BitBlt(DestDC, 0, 0, Width, Height, SrcDC, 0, 0, Rop);
}

void AndBlitDCs(HDC DestDC, HDC SrcDC, int32_t Width, int32_t Height) {
  BlitDCs(DestDC, SrcDC, Width, Height, SRCAND);
}

HDC BeginOffscreenPaint(HDC DC, int32_t X, int32_t Y, bool CopyScreen, TOffscreenPaint& Paint,
                        int32_t Width, int32_t Height) {
  Paint = TOffscreenPaint();
  Paint.X = X, Paint.Y = Y, Paint.Width = Width, Paint.Height = Height;
  if (!DC) return nullptr;
  CreateScreenBitmap(Width, Height, Paint.Bitmap);
  if (!Paint.Bitmap.Bitmap) {
    FreeMemBitmap(Paint.Bitmap);
    return nullptr;
  }
  SetMemBitmapPalette(Paint.Bitmap, static_cast<HPALETTE>(GetCurrentObject(DC, OBJ_PAL)));
  // Moves the origin so that drawing uses the window's own coordinates: with X 50 and Y 20, the
  // point 50,20 lands on pixel 0,0. The blits below and in EndOffscreenPaint count on it.
  SetWindowOrgEx(Paint.Bitmap.DC, X, Y, nullptr);
  if (CopyScreen) BitBlt(Paint.Bitmap.DC, X, Y, Width, Height, DC, X, Y, SRCCOPY);
  return Paint.Bitmap.DC;
}

// Takes the same DC as BeginOffscreenPaint; with null, or after a failed start, nothing is drawn
// and the bitmap is freed all the same.
void EndOffscreenPaint(HDC DC, TOffscreenPaint& Paint) {
  if (DC && Paint.Bitmap.DC)
    BitBlt(DC, Paint.X, Paint.Y, Paint.Width, Paint.Height, Paint.Bitmap.DC, Paint.X, Paint.Y,
           SRCCOPY);
  FreeMemBitmap(Paint.Bitmap);
}

void SetMemBitmapPalette(TMemBitmap& Bitmap, HPALETTE Palette) {
  const HPALETTE Own = IsOwnPalette(Bitmap) ? Bitmap.Palette : nullptr;
  // Copied before the old palette is deleted, so the bitmap's own palette may be passed in. The
  // caller keeps its handle.
  const HPALETTE Copy = Palette ? CopyPalette(Palette) : nullptr;
  if (Bitmap.DC) {
    // Selects the copy (or the DC's first palette) before the old own
    // palette is deleted, so that no deleted palette stays selected.
    if (Copy)
      SelectPaletteRealize(Bitmap.DC, Copy, false);
    else if (Bitmap.OldPalette)
      SelectPalette(Bitmap.DC, Bitmap.OldPalette, TRUE);
  }
  if (Own) DeleteGdiObject(Own);
  Bitmap.Palette = Copy;
}

void MemBitmapRect(const TMemBitmap& Bitmap, RECT& Rect) {
  SetRectSize(Bitmap.Info.bmWidth, Bitmap.Info.bmHeight, Rect);
}

void GetFrameSize(const TBmpFrame& Frame, int32_t& Width, int32_t& Height) {
  if (Frame.Colour.Bitmap) {
    Width = Frame.Colour.Info.bmWidth;
    Height = Frame.Colour.Info.bmHeight;
  } else if (Frame.SizeProc) {
    const uint32_t S = Frame.SizeProc(Frame);
    // The callback packs the width in the low and the height in the high 16 bits: 0x00200040 is 64
    // wide and 32 high.
    Width = static_cast<int32_t>(S & 0xFFFF);
    Height = static_cast<int32_t>(S >> 16);
  } else {
    Width = Height = 0;
  }
}

void GetFrameRectAt0(const TBmpFrame& Frame, RECT& Rect) {
  int32_t W, H;
  GetFrameSize(Frame, W, H);
  SetRectSize(W, H, Rect);
}

void GetBmpFrameRect(const TBmpFrame& Frame, RECT& Rect) {
  int32_t W, H;
  GetFrameSize(Frame, W, H);
  SetRectBounds(Frame.X, Frame.Y, W, H, Rect);
}

// ---- Resources ----

bool LoadResourceBitmap(HINSTANCE Instance, const char* Name, TMemBitmap& Bitmap,
                        TBmpPreset Preset) {
  // The mask presets would need a mask bitmap: only 7 and 8 serve here.
  if (Preset != BmpPresets[7] && Preset != BmpPresets[8]) {
    Bitmap = TMemBitmap();
    return false;
  }
  RenderDib(Instance, Name, 0, 0, clNone, nullptr, Bitmap, nullptr, Preset);
  return Bitmap.Bitmap != nullptr;
}

void LoadResourceFrame(HINSTANCE Instance, const char* Name, uint32_t TransparentColour,
                       TBmpFrame& Frame) {
  // Preset 9 builds the mask when TransparentColour is not clNone; otherwise Frame.Mask is left as
  // it was.
  RenderDib(Instance, Name, 0, 0, TransparentColour, nullptr, Frame.Colour, &Frame.Mask,
            BmpPresets[9]);
}

void LoadResourceFrameOwnPalette(HINSTANCE Instance, const char* Name, uint32_t TransparentColour,
                                 TBmpFrame& Frame) {
  RenderDib(Instance, Name, 0, 0, TransparentColour, nullptr, Frame.Colour, &Frame.Mask,
            BmpPresets[10]);
}
