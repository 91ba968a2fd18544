// Bitmap unit: memory bitmaps (a bitmap selected into its own memory DC),
// frames (colour and mask bitmaps with position, timing and source data) and
// the renderer that makes every memory bitmap from one of eleven presets.
//
// Presets (BmpPresets[n]):
//   0 bitmap compatible with the screen, or monochrome
//   1 DIB section of the asked depth
//   2 screen bitmap filled from DIB data
//   3 DIB section filled from DIB data
//   4 screen bitmap from DIB data with a mask from a transparent colour
//   5 as 4, dithered to the palette on 8-bit screens
//   6 DIB section with mask, dithered to 8 bits when asked
//   7 bitmap resource mapped to the display
//   8 bitmap resource as a DIB section with its own palette
//   9 as 7 with a mask from a transparent colour
//  10 as 8 with a mask from a transparent colour
#pragma once

#include <cstdint>

#include "gfx/DcBmpUt.h"
#include "text/strings.h"

// Floyd-Steinberg error diffusion of 24-bit pixels (blue, green, red; rows
// of DibRowBytes, in memory order) to 8-bit indices into Table (Count
// entries, 1..256). Out receives rows of DibRowBytes(Width, 8). False for
// bad arguments.
bool QuantizeToTable(int32_t Width, int32_t Height, const RGBQUAD* Table, int32_t Count,
                     uint8_t* Out, const uint8_t* Src);

#ifdef _WIN32

struct TMemBitmap;
struct TRenderContext;

// One step of a preset: Key byte 0 is the phase (1 or 2), byte 1 lists
// state bits that make the step skip, bits 16..31 (when not zero) state
// bits of which one must be set. A zero key ends the preset.
struct TRenderStep {
  uint32_t Key;
  void (*Proc)(TRenderContext& Context);
};
using TBmpPreset = const TRenderStep*;

extern const TBmpPreset BmpPresets[11];
// The number of a preset, -1 for null or a foreign table.
int32_t BmpPresetNumber(TBmpPreset Preset);

// Renderer options.
enum : uint32_t {
  rndNotMemoryDib = 0x40000000, // the source is no DIB data in memory: no RLE expansion
  rndResourceAsDib = 0x10000,   // load resources as DIB sections
  rndUseGivenDC = 0x8000,       // the reference DC becomes the bitmap's DC (and is deleted with it)
};

struct TMemBitmap {
  HDC DC = {};              // null: the bitmap does not exist
  HPALETTE Palette = {};    // own palette (a copy), deleted with the bitmap
  HPALETTE OldPalette = {}; // the DC's palette when it was made
  HBITMAP Bitmap = {};
  HBITMAP OldBitmap = {};
  int32_t ByteSize = {};               // height x planes x bytes per row
  uint32_t TransparentColour = clNone; // the colour the mask was built for, clNone when none
  void* Bits = {};                     // pixels of a DIB section, null for device-dependent bitmaps
  BITMAP Info = {};
  TBmpPreset Steps = {}; // the preset it was rendered with
};

struct TBmpFrame;
// Renders the frame's bitmaps from its source data; true when a colour bitmap resulted.
using TFrameRenderProc = bool (*)(TBmpFrame& Frame);
// Width in the low, height in the high 16 bits, from the source data.
using TFrameSizeProc = uint32_t (*)(const TBmpFrame& Frame);

// Source kinds and ownership bits of TBmpFrame::SourceFlags.
enum : uint32_t {
  srcHeaderAndBits = 1,
  srcBmpFile = 2,
  srcPackedDib = 4,
  srcColourAndMask = 8,
  srcOwnsHeader = 0x80000000,
  srcOwnsBits = 0x40000000,
  srcOwnsMaskHeader = 0x20000000,
  srcOwnsMaskBits = 0x10000000,
  srcOwnership = 0xF0000000,
};

struct TBmpFrame {
  TMemBitmap Colour = {};
  TMemBitmap Mask = {};                // monochrome, 1 = transparent; empty when opaque
  uint32_t TransparentColour = clNone; // the colour, index or pixel the mask is built from
  uint32_t BackColour = clNone;        // used on disposal; clNone: the image's
  int32_t Delay = {};                  // ms; -1: the animation stops here
  int32_t Disposal = {};               // 0/1 leave, 2 background, 3 previous picture
  int32_t X = 0, Y = 0;
  uint32_t SourceFlags = {};
  int32_t SourceBitCount = {};
  uint32_t SourceTransparent = {};
  HPALETTE SourcePalette = {};
  const BITMAPINFOHEADER* Header = {};
  int32_t HeaderSize = {};
  const void* Bits = {};
  int32_t BitsSize = {};
  const BITMAPINFOHEADER* MaskHeader = {};
  int32_t MaskHeaderSize = {};
  const void* MaskBits = {};
  int32_t MaskBitsSize = {};
  TFrameRenderProc RenderProc = {};
  TBmpPreset Steps = {};
  TFrameSizeProc SizeProc = {};
  bool Rendered = {};
  Str Name;
};

// Off-screen painting: a screen bitmap and the area it stands for.
struct TOffscreenPaint {
  TMemBitmap Bitmap;
  int32_t X, Y, Width, Height;
};

// ---- Creation ----

// Renders a new bitmap into Bitmap (cleared first: free an old one before).
// DC is the reference (null: the screen); BitCount 0 lets the preset choose.
void CreateMemBitmap(HDC DC, int32_t Width, int32_t Height, int32_t BitCount, HPALETTE Palette,
                     uint32_t Options, TMemBitmap& Bitmap, TBmpPreset Preset);
void CreateScreenBitmap(int32_t Width, int32_t Height, TMemBitmap& Bitmap);
void CreateMonoBitmap(int32_t Width, int32_t Height, TMemBitmap& Bitmap);
void CreateMonoDibSection(int32_t Width, int32_t Height, TMemBitmap& Bitmap);
void CreateFrameBitmaps(int32_t Width, int32_t Height, TBmpFrame& Frame);
// Source's size and palette, Source's DC as reference; BitCount <= 0 takes
// Source's depth, a null Preset Source's preset.
void CreateMemBitmapLike(const TMemBitmap& Source, int32_t BitCount, TMemBitmap& Bitmap,
                         TBmpPreset Preset);
void CopyMemBitmap(const TMemBitmap& Source, int32_t BitCount, TMemBitmap& Bitmap,
                   TBmpPreset Preset);
void CopyMemBitmap24(const TMemBitmap& Source, TMemBitmap& Bitmap);

// Renders DIB data (Source = bits, Header = BITMAPINFO) or, for presets 7
// to 10, a bitmap resource (Source = module instance, Header = resource
// name) into Bitmap and, for presets with a mask step, Mask (may be null).
// The caller guarantees that the bits hold what the header describes.
void RenderDib(const void* Source, const void* Header, int32_t BitCount, uint32_t Options,
               uint32_t TransparentColour, HPALETTE Palette, TMemBitmap& Bitmap, TMemBitmap* Mask,
               TBmpPreset Preset);
// As RenderDib for DIB data whose bits are SourceSize bytes long (bounds
// the expansion of run-length-encoded bits).
void RenderDibSized(const void* Source, const BITMAPINFO* Header, int32_t SourceSize,
                    int32_t BitCount, uint32_t Options, uint32_t TransparentColour,
                    HPALETTE Palette, TMemBitmap& Bitmap, TMemBitmap* Mask, TBmpPreset Preset);

// False (and nothing done) when Bitmap exists with that size; otherwise a
// new bitmap with the old content at its top-left corner replaces it; true
// when the new one has a DC.
bool ResizeMemBitmap(HDC DC, int32_t Width, int32_t Height, int32_t BitCount, uint32_t Options,
                     TMemBitmap& Bitmap, TBmpPreset Preset);

// ---- Freeing ----

void FreeMemBitmap(TMemBitmap& Bitmap);
void FreeMemBitmapKeepPalette(TMemBitmap& Bitmap);
// Frees both bitmaps, the name and the source blocks the frame owns.
void FreeBmpFrame(TBmpFrame& Frame);
void FreeBmpFrameKeepPalette(TBmpFrame& Frame);
// Releases the source blocks the frame owns (by its ownership bits).
void FreeBmpFrameSources(TBmpFrame& Frame);

// ---- Drawing and access ----

void DrawMemBitmap(HDC DC, const TMemBitmap& Bitmap);
void BlitDCs(HDC DestDC, HDC SrcDC, int32_t Width, int32_t Height, uint32_t Rop);
void AndBlitDCs(HDC DestDC, HDC SrcDC, int32_t Width, int32_t Height);
HDC BeginOffscreenPaint(HDC DC, int32_t X, int32_t Y, bool CopyScreen, TOffscreenPaint& Paint,
                        int32_t Width, int32_t Height);
void EndOffscreenPaint(HDC DC, TOffscreenPaint& Paint);
void SetMemBitmapPalette(TMemBitmap& Bitmap, HPALETTE Palette);
void MemBitmapRect(const TMemBitmap& Bitmap, RECT& Rect);
void GetFrameSize(const TBmpFrame& Frame, int32_t& Width, int32_t& Height);
void GetFrameRectAt0(const TBmpFrame& Frame, RECT& Rect);
void GetBmpFrameRect(const TBmpFrame& Frame, RECT& Rect);

// ---- Resources ----

// Presets 7 and 8 only (7, mapped to the display, when none is named); true
// when a bitmap resulted.
bool LoadResourceBitmap(HINSTANCE Instance, const char* Name, TMemBitmap& Bitmap,
                        TBmpPreset Preset = BmpPresets[7]);
void LoadResourceFrame(HINSTANCE Instance, const char* Name, uint32_t TransparentColour,
                       TBmpFrame& Frame);
void LoadResourceFrameOwnPalette(HINSTANCE Instance, const char* Name, uint32_t TransparentColour,
                                 TBmpFrame& Frame);

// ---- Dithering ----

// QuantizeToTable with the entries of Palette; Out as there.
bool QuantizeToPalette(int32_t Width, int32_t Height, HPALETTE Palette, uint8_t* Out,
                       const uint8_t* Src);

// The screen's bits per pixel (planes included).
int32_t ScreenBitCount();

#endif
