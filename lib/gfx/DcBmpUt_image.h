// Bitmap unit: picture data in memory (type detection, icon and cursor data,
// PNG images inside icons, bitmap-file and icon data written out) and, on
// Windows, the multi-frame image object with its animation worker and the
// loaders that fill it.
//
// Every reader takes the size of the data it is given and checks each
// offset, count and length against it.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/DcBmpUt.h"
#include "text/strings.h"

// ---- Image type detection ----

enum : int32_t {
  imgUnknown = 0,
  imgGif = 1,
  imgBmpFile = 2,
  imgIcon = 4,
  imgCursor = 8,
  imgPlainDib = 16,
  imgIconDib = 32,
  imgJpeg = 256,
};

// 0 invalid, 1 a plain DIB, 2 an icon-form DIB (height = colour + mask).
int32_t CheckDibHeader(const BITMAPINFOHEADER& Header);
bool IsGifData(const void* Data, int32_t Size);
bool IsBmpFileData(const void* Data, int32_t Size);
bool IsPlainDibData(const void* Data, int32_t Size);
bool IsIconDibData(const void* Data, int32_t Size);
bool IsIconDirData(const void* Data, int32_t Size);
bool IsCursorDirData(const void* Data, int32_t Size);
bool IsJpegData(const void* Data, int32_t Size);
bool IsPngData(const void* Data, int32_t Size);
// One of the img... kinds, tested in the order GIF, bitmap file, icon,
// cursor, JPEG, plain DIB, icon-form DIB.
int32_t DetectImageType(const void* Data, int32_t Size);
// The info header and the pixels of bitmap file data; null when the data
// is not bitmap file data or the bit offset lies outside it.
const BITMAPINFOHEADER* BmpFileInfo(const void* Data, int32_t Size);
const uint8_t* BmpFileBits(const void* Data, int32_t Size);

// ---- Icon and cursor data ----

// Forms of icon data, told apart by its first 32-bit word.
enum : int32_t {
  icoNone = 0,   // fewer than 4 bytes
  icoDir = 1,    // icon directory (word 0, type 1)
  icoCurDir = 2, // cursor directory (type 2)
  icoDib = 40,   // a bare DIB
  icoEntry = 16, // one 16-byte directory entry followed by its image
};

// Directory entry in the data.
#pragma pack(push, 1)
struct TIconDirEntry {
  uint8_t Width, Height, ColourCount, Reserved;
  uint16_t Planes, BitCount; // hot spot X, Y for cursors
  uint32_t BytesInRes;
  uint32_t ImageOffset;
};
#pragma pack(pop)
static_assert(sizeof(TIconDirEntry) == 16);

int32_t IconDataKind(const void* Data, int32_t Size);
// Number of images (1 for the single forms); 0 when the directory does not fit.
int32_t IconImageCount(const void* Data, int32_t Size, int32_t Kind);
// Image N's bytes (a DIB or a PNG stream) and their count; null when the
// entry's offset and size do not lie wholly inside the data.
const uint8_t* IconImageData(const void* Data, int32_t Size, int32_t Kind, int32_t Index,
                             int32_t& ImageSize);
// Image N's DIB; null for a PNG image or one that does not fit.
const BITMAPINFOHEADER* IconImageDib(const void* Data, int32_t Size, int32_t Kind, int32_t Index);
// Where the image of single-image data begins (0 or 16), -1 for directories.
int32_t IconDibStart(int32_t Kind);
// The colour (XOR) bits and the AND mask inside an icon image DIB of
// DibSize bytes; false when either does not fit.
bool IconImagePointers(const BITMAPINFOHEADER* Dib, int32_t DibSize, const uint8_t*& ColourBits,
                       const uint8_t*& MaskBits);
// Bytes from the start of the data to the end of its last image that lies
// inside it; 0 for no icon data.
int32_t IconDataSize(const void* Data, int32_t Size);

// Options of the icon writers.
enum : uint32_t {
  icoOptNoDir = 0x100000, // single entry in front, no 6-byte directory
  icoOptBare = 0x200000,  // bare icon image DIB
};

// Writes the 6-byte directory (unless icoOptNoDir) and the 16-byte entry in
// front of the icon image DIB at offset 22 (16); nothing with icoOptBare.
// False when the data is too short for what it describes.
bool WriteIconHeader(void* Data, int32_t Size, uint32_t Options);

// One image of icon data handed to EnumIconImages' callback. The headers are
// copies (colour: height halved, image size of the colour bits, default
// resolution; mask: 1 bit, black and white); the bits lie inside the data,
// or for a PNG image in a decoded 32-bit picture.
struct TIconImageInfo {
  int32_t Index;
  const BITMAPINFOHEADER* Dib; // the image's DIB in the data, null for PNG
  bool Png;
  const BITMAPINFOHEADER* ColourHeader;
  int32_t ColourHeaderSize;
  const uint8_t* ColourBits;
  int32_t ColourBitsSize;
  const BITMAPINFOHEADER* MaskHeader;
  int32_t MaskHeaderSize;
  const uint8_t* MaskBits;
  int32_t MaskBitsSize;
};
using TIconImageProc = bool (*)(const TIconImageInfo& Image, void* User);

// Calls Callback for each image Start .. Start + Count - 1 (Count -1: to the
// end) that is valid, until it returns false; images that do not fit the
// data are passed over. Returns the number of images handed over.
int32_t EnumIconImages(const void* Data, int32_t Size, int32_t Start, int32_t Count, void* User,
                       TIconImageProc Callback);

// ---- PNG (images inside icons) ----

struct TPngPicture {
  int32_t Width = 0, Height = 0;
  std::vector<uint8_t> Bgra; // top-down rows, 4 bytes per pixel: blue, green, red, alpha
};
// Every colour type and depth of the format, interlaced or not. False for
// data that is not PNG, damaged or larger than the decoder takes
// (16384 pixels a side, 64 M pixels).
bool DecodePng(const void* Data, int32_t Size, TPngPicture& Out);

// ---- Bitmap file data ----

// The compression kept for a bit count: RLE8 only at 8 bits and RLE4 only at
// 4 bits (each turns into the other for the other depth), else none.
uint32_t BmpFileCompression(int32_t BitCount, uint32_t Compression);
// Run-length encodes bottom-up rows (DibRowBytes apart) of 8-bit (RLE8) or
// 4-bit (RLE4) indices, ending with the end-of-bitmap mark. False for other
// bit counts or bad sizes.
bool EncodeRleDib(const void* Bits, int32_t Width, int32_t Height, int32_t BitCount,
                  std::vector<uint8_t>& Out);
// Buffer := bitmap file data of a DIB: the 14-byte file header, the header
// with its colour table (HeaderSize bytes) and BitsSize bytes of bits.
// Returns the file size, 0 for bad arguments.
int32_t MakeBmpFileData(Str& Buffer, const BITMAPINFOHEADER* Header, int32_t HeaderSize,
                        const void* Bits, int32_t BitsSize);
// Buffer := icon data from the bitmap file data of the colour image (1, 4
// or 8 bits) and of its 1-bit mask of the same size, as an icon file, a
// single entry (icoOptNoDir) or a bare DIB (icoOptBare). Returns its size,
// 0 when the two do not fit together.
int32_t BmpFilesToIconData(Str& Buffer, const Str& ColourFile, const Str& MaskFile,
                           uint32_t Options);

// ---- Animation timing ----

constexpr uint32_t BmpWaitForever = 0xFFFFFFFF;
// How long an animation step waits: forever for Delay -1 or WaitForSignal;
// otherwise at least 5 ms, divided by a positive Speed or multiplied by the
// absolute value of a negative one, then at least max(MinDelay, 5).
uint32_t BmpFrameWaitTime(int32_t Delay, int32_t Speed, int32_t MinDelay, bool WaitForSignal);

#ifdef _WIN32

#include <atomic>

#include "gfx/DcBmpUt_bitmap.h"
#include "sys/SysUt.h"

// ---- Multi-frame images ----

struct TBmpImage;
using TBmpImageNotify = void (*)(TBmpImage* Image, void* User);
// Code 1 show a frame, 2 frame done, 4 end; 0x10 with the frame index in the
// high word: compose that frame at once. False stops the animation.
using TBmpAnimationProc = bool (*)(uint32_t Code, TBmpImage* Image, void* User);
// Called on the worker thread when a composed frame is ready: it must only
// ask the owner's window to repaint (BmpImageRepaintProc does that).
using TBmpDrawProc = bool (*)(TBmpImage* Image, void* User);
using TBmpAfterDrawProc = void (*)(TBmpImage* Image, HDC DisplayDC, void* User);
using TBmpFrameProc = bool (*)(TBmpImage* Image, TBmpFrame* Frame, int32_t Index, void* Data);

// Image flags (the low word is the mode).
enum : uint32_t {
  bmiModeTransparent = 0x1,    // force a transparent composition
  bmiModeGifTransparent = 0x2, // GIF pictures compose transparently
  bmiNeedsMask = 0x10000,
  bmiNeedsBackground = 0x20000,
  bmiTransparent = 0x40000,
  bmiRestoresPrevious = 0x80000,
  bmiFrameWithoutDelay = 0x100000,
  bmiAnimating = 0x200000,
  bmiGifSource = 0x1000000,
  bmiGifBackTransparent = 0x2000000,
};

constexpr uint32_t BmpImageSignature = 0x535F4954; // "TI_S"

struct TBmpImage {
  uint32_t Signature = 0;
  int32_t FrameCount = 0;
  uint32_t BackColour = clNone;
  std::vector<TBmpFrame> Frames;
  std::atomic<int32_t> CurrentIndex{0}, NextIndex{0};
  TBmpFrame* CurrentFrame = nullptr;
  int32_t LoopCount = 0;
  std::atomic<bool> WaitForSignal{false}, Hold{false};
  bool Tile = false;
  HANDLE Thread = nullptr, StepEvent = nullptr;
  DWORD ThreadId = 0;
  RECT Bounds = {}, FrameBounds = {}, Area = {}, Placement = {};
  int32_t X = 0, Y = 0, Width = 0, Height = 0;
  uint32_t Flags = 0;
  TBmpAnimationProc AnimationProc = nullptr;
  void* AnimationUser = nullptr;
  int32_t MinDelay = 0, Speed = 0;
  bool Loop = false;
  std::atomic<bool> Stopping{false};
  std::atomic<bool> FreeOnExit{false}; // freed from its own worker: the worker destroys it
  TBmpDrawProc DrawProc = nullptr;
  void* DrawUser = nullptr;
  TBmpFrame Composed;
  TMemBitmap Background, Display;
  TBmpFrame Saved;
  RECT SavedRect = {};
  HRGN BackgroundDirty = nullptr, ImageDirty = nullptr;
  int32_t LastDrawnIndex = -1;
  RECT LastDrawnRect = {};
  HANDLE FrameReady = nullptr;
  std::atomic<bool> HasComposed{false};
  std::atomic<bool> AreaDirty{false}; // set by the worker: the whole area needs recomposing
  TBmpImageNotify OnChange = nullptr;
  void* ChangeUser = nullptr;
  TBmpAfterDrawProc OnAfterDraw = nullptr;
  void* AfterDrawUser = nullptr;
  TMutexLock CallbackLock{}, FrameLock{}, StepLock{}, DrawLock{};
};

TBmpImage* CreateBmpImage(TBmpImageNotify OnChange, void* ChangeUser);
// Stops and joins the worker (if any), then destroys the image; the
// worker's thread handle is closed. Called from the worker's own callback,
// the worker destroys the image when it leaves. Not to be called from
// OnChange or OnAfterDraw, which run while the image's locks are held.
void FreeBmpImage(TBmpImage* Image);
void StopBmpImage(TBmpImage* Image);
void DestroyBmpImage(TBmpImage* Image);
// True for a live image of this unit.
bool IsBmpImage(const TBmpImage* Image);

TBmpFrame* BmpImageFrame(TBmpImage* Image, int32_t N);
bool GetBmpImageFrameInfo(TBmpImage* Image, int32_t N, TBmpFrame& Frame);
int32_t BmpImageFrameCount(TBmpImage* Image);
uint32_t BmpImageBackColour(TBmpImage* Image);
int32_t BmpImageWidth(TBmpImage* Image);
int32_t BmpImageHeight(TBmpImage* Image);
void GetBmpImageRect(TBmpImage* Image, RECT& Rect);
int64_t BmpImageByteSize(TBmpImage* Image);
bool IsBmpImageIdle(TBmpImage* Image);

int32_t InsertBmpImageFrames(TBmpImage* Image, int32_t Index, int32_t Count);
TBmpFrame* AddBmpImageFrame(TBmpImage* Image, int32_t& Index);
bool DeleteBmpImageFrame(TBmpImage* Image, int32_t N);
bool TakeBmpImageFrame(TBmpImage* Image, int32_t N, TBmpFrame& Frame);
bool TakeFirstBmpImageFrame(TBmpImage* Image, TBmpFrame& Frame);
void ForEachBmpImageFrame(TBmpImage* Image, TBmpFrameProc Proc, void* Data);

void SetBmpImageMode(TBmpImage* Image, uint32_t Mode);
void RecalcBmpImageBounds(TBmpImage* Image);
void UpdateBmpImagePlacement(TBmpImage* Image);
void ImageToLocalRect(TBmpImage* Image, const RECT& Rect, RECT& Dest);
void CaptureBmpImageBackground(TBmpImage* Image, HDC SourceDC, const RECT& Rect);

HANDLE AnimateBmpImage(TBmpImage* Image, TBmpDrawProc DrawProc, void* DrawUser, uint32_t Mode,
                       bool WaitForSignal);
HANDLE StartBmpImageThread(TBmpImage* Image, TBmpAnimationProc AnimationProc, void* AnimationUser,
                           bool Loop, bool WaitForSignal);
// The animation callback AnimateBmpImage installs.
bool BmpImageFrameStep(uint32_t Code, TBmpImage* Image, void* User);

// A DrawProc for AnimateBmpImage: DrawUser is the owner's window, which is
// posted BmpImageRepaintMessage() with the image in lParam; the window's
// thread then repaints (and calls DrawBmpImage). Posting to a window that
// is gone does nothing. A request may arrive after the image was freed:
// the window checks lParam with IsBmpImage before using it.
bool BmpImageRepaintProc(TBmpImage* Image, void* DrawUser);
UINT BmpImageRepaintMessage();

// Draws the image at its placement. False when nothing was drawn (no frame
// yet, or the frame was not ready within 100 ms: the next paint draws).
bool DrawBmpImage(TBmpImage* Image, HDC DC, const RECT* ClipRect, bool OnlyDirty);

struct TFrameDrawResult {
  TBmpFrame* Frame;
  RECT Rect;
};
using TBmpFrameSelectedProc = void (*)(TBmpImage* Image, TBmpFrame* Frame);
bool DrawBmpFrameOnto(TBmpImage* Image, int32_t N, HDC DC, TBmpFrameSelectedProc Proc,
                      TFrameDrawResult* Result, int32_t Y, int32_t X, const RECT* ClipRect);
bool DrawBmpImageFrame(TBmpImage* Image, int32_t N, HDC DC, const RECT* ClipRect, int32_t X,
                       int32_t Y);
void DrawMemBitmapAt(const TMemBitmap& Bitmap, HDC DC, const RECT* ClipRect, int32_t X, int32_t Y);
void DrawFrameMaskedAt(const TBmpFrame& Frame, HDC DC, const RECT* ClipRect, int32_t X, int32_t Y);
bool RenderFrameOnDemand(TBmpFrame& Frame);
void ReleaseRenderedFrame(TBmpFrame& Frame);

// Number of live images (for leak checks).
int32_t BmpImageCount();

// ---- The image object under the names the uninstaller's windows use ----

int32_t GetBmpImageFrameCount(TBmpImage* Image); // BmpImageFrameCount
// The frame the worker is showing; -1 without a worker or between runs.
int32_t GetBmpImageCurrentFrame(TBmpImage* Image);
// Placement: where the image was last placed in its window (cleared first).
void GetBmpImageDrawnRect(TBmpImage* Image, RECT& Rect);
// FrameBounds: the union of the frame rectangles (cleared first).
void GetBmpImageFramesRect(TBmpImage* Image, RECT& Rect);
TBmpFrame* InsertBmpImageFrame(TBmpImage* Image, int32_t& Index); // AddBmpImageFrame
void FinishBmpImageLoad(TBmpImage* Image);                        // RecalcBmpImageBounds
void UpdateBmpImageLayout(TBmpImage* Image);                      // UpdateBmpImagePlacement
// X, Y, Width and Height from Rect (a width or height of 0: the image's own);
// the placement is recomputed when any of them changed.
void SetBmpImageDisplayRect(TBmpImage* Image, const RECT& Rect);
// AnimateBmpImage; StepByHand makes every step wait for a signal.
HANDLE StartBmpImageAnimation(TBmpImage* Image, TBmpDrawProc Callback, void* UserValue,
                              uint32_t Mode, bool StepByHand);

// ---- Loading ----

// Load options.
enum : uint32_t {
  ldOnDemandAll = 0x1000000,   // every frame copies its source and renders when drawn
  ldOnDemandLater = 0x2000000, // the same for every frame but the first
  ldBareDib = 0x200000,        // the data is a bare DIB / icon image without directory
};

// (Count shl 16) + First, -1 when nothing was loaded.
inline int32_t MakeFrameRange(int32_t First, int32_t Count) {
  return (Count << 16) + (First & 0xFFFF);
}

int32_t LoadBmpImageFromMemory(const void* Data, int32_t Size, uint32_t Options, int32_t BitCount,
                               uint32_t TransparentColour, int32_t Spare, TBmpImage* Image,
                               int32_t Index, TBmpPreset Preset);
int32_t LoadDibImage(const void* Data, int32_t Size, uint32_t Options, TBmpPreset Preset,
                     int32_t Index, TBmpImage* Image, int32_t BitCount, uint32_t TransparentColour);
int32_t LoadJpegImage(const void* Data, int32_t Size, uint32_t Options, TBmpPreset Preset,
                      int32_t Index, TBmpImage* Image, uint32_t TransparentColour,
                      int32_t BitCount);
int32_t LoadIconImages(const void* Data, int32_t Size, int32_t Start, int32_t Count,
                       TBmpPreset Preset, int32_t Index, TBmpImage* Image, int32_t BitCount,
                       uint32_t Options);
int32_t LoadGifImage(const void* Data, int32_t Size, uint32_t Options, int32_t BitCount,
                     TBmpImage* Image, int32_t Index, TBmpPreset Preset);
// Binds Frame to its source data (see the source kinds) and renders it now,
// or, with the on-demand options, keeps private copies to render when drawn.
// False when the data does not hold what its header describes.
bool SetFrameSource(TBmpFrame& Frame, const void* Source, const void* Bits, uint32_t Kind,
                    int32_t Size, int32_t Index, uint32_t Options, TBmpPreset Preset,
                    uint32_t TransparentColour, int32_t BitCount, const void* MaskBits,
                    const BITMAPINFOHEADER* MaskHeader, int32_t MaskBitsSize = 0);
bool LoadImageFileFrame(const void* Data, int32_t Size, uint32_t Options, int32_t BitCount,
                        TBmpPreset Preset, TBmpFrame& Frame);
int32_t LoadFrameFromDIB(const void* Data, int32_t Size, uint32_t Options, int32_t BitCount,
                         uint32_t TransparentColour, HPALETTE Palette, TBmpFrame& Frame,
                         TBmpPreset Preset);
// The file size field of the data when it is bitmap file data that was
// rendered, else 0.
int32_t LoadBitmapFromBmpFile(const void* Data, int32_t Size, uint32_t Options, int32_t BitCount,
                              uint32_t TransparentColour, HPALETTE Palette, TMemBitmap& Bitmap,
                              TMemBitmap* Mask, TBmpPreset Preset);

// ---- Writing ----

// Buffer := bitmap file data of the bitmap's pixels at BitCount (0: its
// own) with Compression (1 RLE8, 2 RLE4, as BmpFileCompression allows);
// Bits points at the pixels inside Buffer. Returns the file size, 0 when the
// bitmap has no DC or no size.
int32_t MemBitmapToBmpFile(Str& Buffer, const uint8_t*& Bits, int32_t BitCount,
                           const TMemBitmap& Bitmap, uint32_t Compression);
// Buffer := icon data of the frame at BitCount 1, 4 or 8 (0: the colour
// bitmap's depth); a frame without mask is opaque. Returns the size, 0 for
// other bit counts.
int32_t FrameToBitmapData(Str& Buffer, int32_t BitCount, uint32_t Options, const TBmpFrame& Frame);

// The same routines under the names the uninstaller's windows use.
inline bool BuildFrameFromDib(TBmpFrame& Frame, const void* Header, const void* Pixels,
                              uint32_t Mode, int32_t TotalSize, int32_t FrameIndex,
                              uint32_t Options, TBmpPreset Preset, uint32_t TransparentColour,
                              int32_t BitCount, const void* MaskBits = nullptr,
                              const BITMAPINFOHEADER* MaskHeader = nullptr) {
  return SetFrameSource(Frame, Header, Pixels, Mode, TotalSize, FrameIndex, Options, Preset,
                        TransparentColour, BitCount, MaskBits, MaskHeader);
}
// MemBitmapToBmpFile at the bitmap's own depth, uncompressed; Size receives
// the file size too.
inline int32_t MemBitmapToFileImage(Str& Buffer, int32_t& Size, const TMemBitmap& Bitmap) {
  const uint8_t* Bits = nullptr;
  Size = MemBitmapToBmpFile(Buffer, Bits, 0, Bitmap, 0);
  return Size;
}

#endif
