// Image loading into multi-frame images (bitmap files, packed DIBs, icons
// and cursors, JPEG, GIF) and writing of bitmap-file and icon data.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "gfx/DcBmpUt_image.h"
#include "gfx/GifUt.h"
#include "gfx/GraphUt.h"
#include "gfx/GrphObjs.h"
#include "gfx/JpegUt.h"
#include "text/Memory.h"

namespace {

// Turns image data in memory into frames of a multi-frame image, and bitmaps back into file data.
// The type is detected from the content, a loader for that type adds frames to the list, and each
// frame gets its header and bits through SetFrameSource, where they are validated. There a frame
// is either rendered at once from the caller's memory or given private copies and rendered when
// drawn. A frame whose source is refused is removed again, and loaders answer with a range of
// frame indices or -1. Writing reads the pixels of a bitmap through its DC, chooses a colour table
// for low depths and assembles header, table and bits.
constexpr int32_t InfoSize = static_cast<int32_t>(sizeof(BITMAPINFOHEADER));
// Largest pixel block a frame is rendered from (as the renderer).
constexpr int32_t MaxBitsBytes = 0x10000000;

// Reads a little-endian value byte by byte, so P needs no alignment. The top byte is cast before
// the shift, because a value of 128 or more shifted by 24 would not fit a signed int.
uint32_t Dword(const uint8_t* P) {
  return P[0] | (P[1] << 8) | (P[2] << 16) | (static_cast<uint32_t>(P[3]) << 24);
}

// True when Header (HeaderSize bytes readable) describes a DIB whose bits
// (BitsSize bytes) hold everything a renderer will read.
bool DibFits(const BITMAPINFOHEADER* Header, int32_t HeaderSize, int32_t BitsSize) {
  if (!Header || HeaderSize < InfoSize) return false;
  const BITMAPINFOHEADER& H = *Header;
  // Just the 40-byte header is accepted, no shorter or longer variant. The smallest LONG is
  // refused as a height because it has no positive counterpart: negating it for a top-down image
  // would overflow.
  if (H.biSize != static_cast<DWORD>(InfoSize) || H.biWidth <= 0 || H.biHeight == 0 ||
      H.biHeight == std::numeric_limits<LONG>::min() || H.biPlanes != 1 ||
      !IsValidBitCount(H.biBitCount))
    return false;
  switch (H.biCompression) {
  case BI_RGB: break;
  case BI_RLE8:
    // Run-length data exists for one depth per method and for bottom-up images only, so a negative
    // height is refused too.
    if (H.biBitCount != 8 || H.biHeight < 0) return false;
    break;
  case BI_RLE4:
    if (H.biBitCount != 4 || H.biHeight < 0) return false;
    break;
  case BI_BITFIELDS:
    if (H.biBitCount != 16 && H.biBitCount != 32) return false;
    break;
  default: return false;
  }
  // A larger colour count would stretch the table beyond what the depth can index, for example
  // more than 256 entries at 8 bits.
  if (H.biBitCount <= 8 && H.biClrUsed > static_cast<DWORD>(ColorTableEntries(H.biBitCount)))
    return false;
  // The size includes the colour table, so 8 bits with a full table need 40 + 256 * 4 = 1064
  // bytes. The fixed header fields were checked above, before the size is derived from them.
  const int32_t Need = DibHeaderSizeOf(H);
  if (Need < 0 || Need > HeaderSize) return false;
  const int32_t Pixels = DibImageSize(H.biWidth, H.biHeight, H.biBitCount);
  if (Pixels < 0 || Pixels > MaxBitsBytes) return false;
  // The length of a run-length stream cannot be worked out from the dimensions, so it just has to
  // be non-empty.
  if (H.biCompression == BI_RLE8 || H.biCompression == BI_RLE4) return BitsSize > 0;
  // Rows are padded to 4 bytes: 13 x 7 pixels at 24 bits take 40 bytes a row, 280 in all. More is
  // accepted, less is not.
  return BitsSize >= Pixels;
}

// Makes colour bitmap and mask in one pass, the mask from the transparent colour. It works from
// the stored source fields, so it can run at load time or later, at drawing time.
bool RenderOneBitmap(TBmpFrame& F) {
  RenderDibSized(F.Bits, reinterpret_cast<const BITMAPINFO*>(F.Header), F.BitsSize,
                 F.SourceBitCount, 0, F.SourceTransparent, F.SourcePalette, F.Colour, &F.Mask,
                 F.Steps);
  return F.Colour.Bitmap != nullptr;
}

// The mask has its own DIB here, so both calls get clNone and no colour is treated as transparent.
// The mask is always read as 1 bit, whatever depth the caller asked for the colours.
bool RenderTwoBitmaps(TBmpFrame& F) {
  RenderDibSized(F.Bits, reinterpret_cast<const BITMAPINFO*>(F.Header), F.BitsSize,
                 F.SourceBitCount, 0, clNone, F.SourcePalette, F.Colour, nullptr, F.Steps);
  RenderDibSized(F.MaskBits, reinterpret_cast<const BITMAPINFO*>(F.MaskHeader), F.MaskBitsSize, 1,
                 0, clNone, nullptr, F.Mask, nullptr, BmpPresets[2]);
  return F.Colour.Bitmap != nullptr;
}

// Width goes into the low 16 bits, height without its sign into the high 16. A top-down image of
// 13 x -7 gives 0x0007000D. The size comes from the header, so it is known before the frame is
// rendered.
uint32_t HeaderFrameSize(const TBmpFrame& F) {
  if (!F.Header) return 0;
  const int32_t W = F.Header->biWidth, H = F.Header->biHeight;
  return (static_cast<uint32_t>(W) & 0xFFFF) |
         ((static_cast<uint32_t>(H < 0 ? -H : H) & 0xFFFF) << 16);
}

// The image's frames filled by the GIF reader.
class TGifImageSink : public TGifFrameSink {
public:
  // Holds the image without owning it; both the sink and the image must last until the reader has
  // finished.
  TGifImageSink(TBmpImage* Image, uint32_t Options, int32_t BitCount, TBmpPreset Preset)
      : Image_(Image), Options_(Options), BitCount_(BitCount), Preset_(Preset) {}
  // Adds bits and clears none, so flags the image already has survive loading another file into
  // it.
  void SetImageFlags(uint32_t Flags) override { Image_->Flags |= Flags; }
  void SetLoopCount(int32_t LoopCount) override { Image_->LoopCount = LoopCount; }
  void SetBackColour(uint32_t Colour) override { Image_->BackColour = Colour; }
  int32_t AddFrame(int32_t Index, const TGifFrame& G) override {
    // AddBmpImageFrame replaces At with the place the frame really got. That value, not the
    // requested index, has to be used for the source, for a deletion and as the result.
    int32_t At = Index;
    TBmpFrame* F = AddBmpImageFrame(Image_, At);
    if (!F) return -1;
    if (!SetFrameSource(*F, G.Header, G.Bits, srcHeaderAndBits, G.BitsSize, At, Options_, Preset_,
                        G.TransparentColour, BitCount_, nullptr, nullptr)) {
      // The empty frame is taken out again, so that a refused source leaves the list as it was.
      DeleteBmpImageFrame(Image_, At);
      return -1;
    }
    F->X = G.Left;
    F->Y = G.Top;
    F->Delay = G.Delay;
    F->Disposal = G.Disposal;
    F->BackColour = G.BackColour;
    return At;
  }
  // Runs once after the last frame, since the bounds depend on the positions of all frames.
  void FinishLoad() override { RecalcBmpImageBounds(Image_); }

private:
  TBmpImage* Image_;
  uint32_t Options_;
  int32_t BitCount_;
  TBmpPreset Preset_;
};

struct TIconLoad {
  TBmpImage* Image;
  // Index is the next insert position, or negative to append. First stays -1 until a frame has
  // loaded, and Count counts the frames that were kept.
  int32_t Index, First, Count;
  uint32_t Options;
  TBmpPreset Preset;
  int32_t BitCount;
};

bool AddIconFrame(const TIconImageInfo& Info, void* User) {
  TIconLoad& L = *static_cast<TIconLoad*>(User);
  int32_t At = L.Index;
  TBmpFrame* F = AddBmpImageFrame(L.Image, At);
  // False ends the enumeration: if the list cannot take one more frame, there is no use in trying
  // the next image.
  if (!F) return false;
  F->Disposal = 2;
  // Marks a frame without a delay; playback stops at such a frame, so an icon's images do not run
  // as an animation.
  F->Delay = -1;
  if (!SetFrameSource(*F, Info.ColourHeader, Info.ColourBits, srcColourAndMask, Info.ColourBitsSize,
                      At, L.Options, L.Preset, clNone, L.BitCount, Info.MaskBits, Info.MaskHeader,
                      Info.MaskBitsSize)) {
    DeleteBmpImageFrame(L.Image, At);
    return true; // the next image may still load
  }
  if (L.First < 0) L.First = At;
  ++L.Count;
  // Moves on only when inserting. With Index 2 two images land at 2 and 3, giving First 2 and
  // Count 2. When appending, Index stays negative and the next frame goes to the end as well.
  if (L.Index >= 0) L.Index = At + 1;
  return true;
}

} // namespace

// ---- Frame sources ----

bool SetFrameSource(TBmpFrame& Frame, const void* Source, const void* Bits, uint32_t Kind,
                    int32_t Size, int32_t Index, uint32_t Options, TBmpPreset Preset,
                    uint32_t TransparentColour, int32_t BitCount, const void* MaskBits,
                    const BITMAPINFOHEADER* MaskHeader, int32_t MaskBitsSize) {
  // Must run before SourceFlags is cleared, because the flags say which of the old blocks belong
  // to the frame.
  FreeBmpFrameSources(Frame);
  Frame.SourceFlags = 0;
  Frame.Header = Frame.MaskHeader = nullptr;
  Frame.Bits = Frame.MaskBits = nullptr;
  Frame.HeaderSize = Frame.BitsSize = Frame.MaskHeaderSize = Frame.MaskBitsSize = 0;
  Frame.SourcePalette = nullptr;
  // The defaults suit a source with a single DIB. The colour-and-mask case below replaces the
  // render procedure.
  Frame.RenderProc = RenderOneBitmap;
  Frame.SizeProc = HeaderFrameSize;
  Frame.TransparentColour = Frame.SourceTransparent = TransparentColour;
  Frame.SourceBitCount = BitCount;
  Frame.Steps = Preset;
  const uint8_t* S = static_cast<const uint8_t*>(Source);
  // Checked after the reset, so that even a refused frame holds no pointers from an earlier
  // source.
  if (!S || Size < 0) return false;
  const BITMAPINFOHEADER* Header = nullptr;
  const uint8_t* B = nullptr;
  // HeaderRoom is the number of bytes that may be read from the header on. DibFits compares it
  // with what the header says it needs.
  int32_t BitsSize = 0, HeaderRoom = 0;
  switch (Kind) {
  case srcColourAndMask: {
    if (!MaskHeader || !MaskBits || !Bits) return false;
    Frame.RenderProc = RenderTwoBitmaps;
    const int32_t MH = DibHeaderSizeOf(*MaskHeader);
    // A mask size of 0 or less means that the caller does not know it; the size then follows from
    // the mask's header.
    const int32_t MB = MaskBitsSize > 0 ? MaskBitsSize : DibImageSizeOf(*MaskHeader);
    if (MaskHeader->biBitCount != 1 || !DibFits(MaskHeader, MH, MB)) return false;
    Frame.MaskHeader = MaskHeader;
    Frame.MaskHeaderSize = MH;
    Frame.MaskBits = MaskBits;
    Frame.MaskBitsSize = MB;
    Header = reinterpret_cast<const BITMAPINFOHEADER*>(S);
    // No total size comes with a separate header, so its own statement is used as the room. The
    // caller has to guarantee that header and colour table are readable to that length.
    HeaderRoom = DibHeaderSizeOf(*Header);
    B = static_cast<const uint8_t*>(Bits);
    BitsSize = Size;
    break;
  }
  case srcBmpFile: {
    if (!IsBmpFileData(S, Size)) return false;
    // A bit offset beyond the data is a failure, never a negative size.
    const uint32_t Offset = Dword(S + 10);
    // The bits cannot start before byte 14 + 40 = 54, the end of both headers. The comparison is
    // unsigned, so an offset of 0xFFFFFFFF counts as too large and not as -1.
    if (Offset < 14 + static_cast<uint32_t>(InfoSize) || Offset > static_cast<uint32_t>(Size))
      return false;
    Header = reinterpret_cast<const BITMAPINFOHEADER*>(S + 14);
    // Everything behind the 14-byte file header counts as room, so a colour table that claims to
    // reach past the end of the data is refused.
    HeaderRoom = Size - 14;
    B = S + Offset;
    BitsSize = Size - static_cast<int32_t>(Offset);
    break;
  }
  case srcPackedDib: {
    // The fixed header has to be present in full before its fields are read for the size of the
    // table.
    if (Size < InfoSize) return false;
    Header = reinterpret_cast<const BITMAPINFOHEADER*>(S);
    const int32_t HS = DibHeaderSizeOf(*Header);
    if (HS < 0 || HS > Size) return false;
    HeaderRoom = HS;
    // A packed DIB has no offset field: the bits follow directly after the header and its table.
    B = S + HS;
    BitsSize = Size - HS;
    break;
  }
  case srcHeaderAndBits: {
    if (!Bits) return false;
    Header = reinterpret_cast<const BITMAPINFOHEADER*>(S);
    HeaderRoom = DibHeaderSizeOf(*Header);
    B = static_cast<const uint8_t*>(Bits);
    BitsSize = Size;
    break;
  }
  default: return false;
  }
  // One check for the four kinds. The frame's header and bits are set only after it, so the
  // renderer gets no source that failed it.
  if (!DibFits(Header, HeaderRoom, BitsSize)) return false;
  Frame.Header = Header;
  // Takes the size the header needs, not the room available. For a bitmap file the room also spans
  // the pixels, which would otherwise be copied twice.
  Frame.HeaderSize = DibHeaderSizeOf(*Header);
  Frame.Bits = B;
  Frame.BitsSize = BitsSize > 0 ? BitsSize : DibImageSizeOf(*Header);
  uint32_t Own = 0;
  // Index must be the frame's real place in the list: with ldOnDemandLater, frame 0 is rendered at
  // once and the others wait.
  if ((Options & ldOnDemandAll) || ((Options & ldOnDemandLater) && Index > 0)) {
    // Private copies: the frame is rendered when it is drawn. A copy the
    // heap refuses fails the whole frame, the copies made so far freed.
    bool Copied = true;
    // After one failed allocation the remaining calls do nothing and return the source pointer. No
    // ownership flag is set for such a pointer, so the caller's memory is not freed by mistake.
    auto Copy = [&](const void* Source, int32_t Size, uint32_t Flag) -> const void* {
      void* Block = Copied ? MemAlloc(Size) : nullptr;
      if (!Block) {
        Copied = false;
        return Source;
      }
      std::memcpy(Block, Source, static_cast<size_t>(Size));
      Own |= Flag;
      return Block;
    };
    Frame.Header =
        static_cast<const BITMAPINFOHEADER*>(Copy(Frame.Header, Frame.HeaderSize, srcOwnsHeader));
    if (Frame.BitsSize > 0) Frame.Bits = Copy(Frame.Bits, Frame.BitsSize, srcOwnsBits);
    if (Frame.MaskHeader)
      Frame.MaskHeader = static_cast<const BITMAPINFOHEADER*>(
          Copy(Frame.MaskHeader, Frame.MaskHeaderSize, srcOwnsMaskHeader));
    if (Frame.MaskBits && Frame.MaskBitsSize > 0)
      Frame.MaskBits = Copy(Frame.MaskBits, Frame.MaskBitsSize, srcOwnsMaskBits);
    if (!Copied) {
      // The flags go in first, since FreeBmpFrameSources needs them to find the copies already
      // made. The pointers are cleared afterwards because some may still point into the caller's
      // data.
      Frame.SourceFlags = Kind | Own;
      FreeBmpFrameSources(Frame);
      Frame.Header = Frame.MaskHeader = nullptr;
      Frame.Bits = Frame.MaskBits = nullptr;
      Frame.SourceFlags = 0;
      return false;
    }
    Frame.SourceFlags = Kind | Own;
    // Nothing has been rendered yet, so success here means that the source is valid and copied. A
    // rendering failure can only show when the frame is drawn.
    return true;
  }
  // Without ownership flags the pointers merely borrow the caller's data, so the rendering has to
  // happen now, while that data is still there.
  Frame.SourceFlags = Kind;
  return Frame.RenderProc(Frame);
}

// ---- Loaders ----

int32_t LoadDibImage(const void* Data, int32_t Size, uint32_t Options, TBmpPreset Preset,
                     int32_t Index, TBmpImage* Image, int32_t BitCount,
                     uint32_t TransparentColour) {
  // Index is a by-value parameter that AddBmpImageFrame updates in place, so from then on it names
  // the frame's real position.
  if (!IsBmpImage(Image) || !Data) return -1;
  const uint32_t Kind = (Options & ldBareDib) ? srcPackedDib : srcBmpFile;
  TBmpFrame* F = AddBmpImageFrame(Image, Index);
  if (!F) return -1;
  // The bare-DIB bit has done its work in choosing Kind and is not passed on.
  if (!SetFrameSource(*F, Data, nullptr, Kind, Size, Index, Options & ~ldBareDib, Preset,
                      TransparentColour, BitCount, nullptr, nullptr)) {
    DeleteBmpImageFrame(Image, Index);
    return -1;
  }
  return MakeFrameRange(Index, 1);
}

int32_t LoadJpegImage(const void* Data, int32_t Size, uint32_t Options, TBmpPreset Preset,
                      int32_t Index, TBmpImage* Image, uint32_t TransparentColour,
                      int32_t BitCount) {
  if (!IsBmpImage(Image) || !Data) return -1;
  // The first call, without a buffer, just asks for the size. The second decodes and must report
  // the same size, or the block would be partly filled.
  const int32_t DibSize = DecodeJpegToDib(Data, Size, nullptr, 0);
  if (DibSize <= 0) return -1;
  std::vector<uint8_t> Dib(static_cast<size_t>(DibSize));
  if (DecodeJpegToDib(Data, Size, Dib.data(), 0) != DibSize) return -1;
  // The frame is added after decoding has succeeded, so damaged data does not touch the frame
  // list.
  TBmpFrame* F = AddBmpImageFrame(Image, Index);
  if (!F) return -1;
  // The block goes when this returns: frames that render on demand copy it.
  if (!SetFrameSource(*F, Dib.data(), nullptr, srcPackedDib, DibSize, Index, Options, Preset,
                      TransparentColour, BitCount, nullptr, nullptr)) {
    DeleteBmpImageFrame(Image, Index);
    return -1;
  }
  return MakeFrameRange(Index, 1);
}

int32_t LoadIconImages(const void* Data, int32_t Size, int32_t Start, int32_t Count,
                       TBmpPreset Preset, int32_t Index, TBmpImage* Image, int32_t BitCount,
                       uint32_t Options) {
  if (!IsBmpImage(Image) || !Data) return -1;
  // The enumeration works through this record: AddIconFrame advances it for each image and skips
  // those that fail. First and Count then describe the run of frames that were added.
  TIconLoad L{Image, Index, -1, 0, Options & ~ldBareDib, Preset, BitCount};
  EnumIconImages(Data, Size, Start, Count, &L, AddIconFrame);
  // A partly readable icon file still succeeds with the images that loaded; -1 means that none
  // did.
  return L.Count > 0 ? MakeFrameRange(L.First, L.Count) : -1;
}

int32_t LoadGifImage(const void* Data, int32_t Size, uint32_t Options, int32_t BitCount,
                     TBmpImage* Image, int32_t Index, TBmpPreset Preset) {
  if (!Data || !IsBmpImage(Image) || !IsGifData(Data, Size)) return -1;
  // The sink lives on the stack, so the reader can use it only during the call below. Frames, loop
  // count and background colour reach the image through it.
  TGifImageSink Sink(Image, Options, BitCount, Preset);
  // The bit is masked out so that a caller's options cannot cut the animation down to its first
  // frame.
  return ReadGifImage(Data, Size, Options & ~GifOptionFirstOnly, Index, &Sink);
}

int32_t LoadBmpImageFromMemory(const void* Data, int32_t Size, uint32_t Options, int32_t BitCount,
                               uint32_t TransparentColour, int32_t Spare, TBmpImage* Image,
                               int32_t Index, TBmpPreset Preset) {
  (void)Spare;
  if (!Data || !IsBmpImage(Image)) return -1;
  int32_t Result = -1;
  // The content decides the loader, so callers need not know the format and a misleading file name
  // does no harm.
  switch (DetectImageType(Data, Size)) {
  case imgBmpFile:
    Result = LoadDibImage(Data, Size, Options, Preset, Index, Image, BitCount, TransparentColour);
    break;
  case imgPlainDib:
    Result = LoadDibImage(Data, Size, Options | ldBareDib, Preset, Index, Image, BitCount,
                          TransparentColour);
    break;
  case imgJpeg:
    Result = LoadJpegImage(Data, Size, Options, Preset, Index, Image, TransparentColour, BitCount);
    break;
  case imgGif: Result = LoadGifImage(Data, Size, Options, BitCount, Image, Index, Preset); break;
  case imgIcon:
  case imgCursor:
    Result = LoadIconImages(Data, Size, 0, -1, Preset, Index, Image, BitCount, Options);
    break;
  case imgIconDib:
    Result = LoadIconImages(Data, Size, 0, -1, Preset, Index, Image, BitCount, Options | ldBareDib);
    break;
  // Leaves before the bounds are recalculated, as no loader has run and the image is unchanged.
  default: return -1;
  }
  // The DIB, JPEG and icon loaders do not update the bounds themselves. Code that calls one of
  // them directly has to do this afterwards.
  RecalcBmpImageBounds(Image);
  return Result;
}

bool LoadImageFileFrame(const void* Data, int32_t Size, uint32_t Options, int32_t BitCount,
                        TBmpPreset Preset, TBmpFrame& Frame) {
  // A temporary image lets a single frame go through the same icon loader as whole files.
  TBmpImage* Temp = CreateBmpImage(nullptr, nullptr);
  if (!Temp) return false;
  bool Took = false;
  if (LoadIconImages(Data, Size, 0, 1, Preset, -1, Temp, BitCount, Options) >= 0)
    Took = TakeBmpImageFrame(Temp, 0, Frame);
  // A taken frame has left the image together with its bitmaps, so freeing the image does not
  // destroy what the caller received.
  FreeBmpImage(Temp);
  return Took;
}

int32_t LoadBitmapFromBmpFile(const void* Data, int32_t Size, uint32_t Options, int32_t BitCount,
                              uint32_t TransparentColour, HPALETTE Palette, TMemBitmap& Bitmap,
                              TMemBitmap* Mask, TBmpPreset Preset) {
  // Renders straight into the caller's bitmaps without a frame, and so repeats the offset and DIB
  // checks that SetFrameSource makes for files.
  if (!IsBmpFileData(Data, Size)) return 0;
  const uint8_t* S = static_cast<const uint8_t*>(Data);
  const uint32_t Offset = Dword(S + 10);
  if (Offset < 14 + static_cast<uint32_t>(InfoSize) || Offset > static_cast<uint32_t>(Size))
    return 0;
  const BITMAPINFOHEADER* H = reinterpret_cast<const BITMAPINFOHEADER*>(S + 14);
  const int32_t BitsSize = Size - static_cast<int32_t>(Offset);
  if (!DibFits(H, Size - 14, BitsSize)) return 0;
  RenderDibSized(S + Offset, reinterpret_cast<const BITMAPINFO*>(H), BitsSize, BitCount, Options,
                 TransparentColour, Palette, Bitmap, Mask, Preset);
  // The result is the size field of the file header, at byte 2, not the Size passed in. Zero means
  // failure.
  return Bitmap.Bitmap ? static_cast<int32_t>(Dword(S + 2)) : 0;
}

// Fills the frame's colour bitmap and mask only. The source fields stay as they were, so the frame
// cannot be rendered again from this data.
int32_t LoadFrameFromDIB(const void* Data, int32_t Size, uint32_t Options, int32_t BitCount,
                         uint32_t TransparentColour, HPALETTE Palette, TBmpFrame& Frame,
                         TBmpPreset Preset) {
  return LoadBitmapFromBmpFile(Data, Size, Options, BitCount, TransparentColour, Palette,
                               Frame.Colour, &Frame.Mask, Preset);
}

// ---- Writing ----

namespace {

// The colour table a bitmap is written with at 1 to 8 bits: its own
// palette (or the one selected in its DC), else the library's default for
// the depth, else black and white.
std::vector<RGBQUAD> WriteTable(const TMemBitmap& Bitmap, int32_t BitCount) {
  const int32_t Room = ColorTableEntries(BitCount);
  HPALETTE P = Bitmap.Palette;
  // A bitmap without a palette of its own may still have one selected in its DC.
  if (!P && Bitmap.DC) P = static_cast<HPALETTE>(GetCurrentObject(Bitmap.DC, OBJ_PAL));
  // The stock palette is what a DC holds when nobody selected one, so it says nothing about the
  // bitmap. At 1 bit a palette is of use only if it has exactly two colours.
  if (P == static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)) ||
      (BitCount == 1 && P && PaletteEntryCount(P) != 2))
    P = nullptr;
  if (!P) P = DefaultPaletteForBitCount(BitCount);
  PALETTEENTRY E[256];
  // Clamped to the entries the depth can index, 2, 16 or 256, which also keeps the reads within E.
  const int32_t N = P ? std::min(ReadPaletteColours(P, Room, E), Room) : 0;
  std::vector<RGBQUAD> T;
  // Palette entries are stored red first and DIB tables blue first, so the fields are swapped one
  // by one.
  for (int32_t I = 0; I < N; ++I) T.push_back({E[I].peBlue, E[I].peGreen, E[I].peRed, 0});
  if (T.empty()) T = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  return T;
}

// Reads the bitmap's pixels at BitCount (bottom-up rows) into Pixels and
// its colour table into Info. Below 9 bits a device-dependent bitmap is read
// at 32 bits and each colour mapped to its table entry, so that the table
// is the bitmap's palette rather than whatever the system would synthesize.
bool ReadBitmapPixels(const TMemBitmap& Bitmap, int32_t BitCount, BITMAPINFO* Info,
                      std::vector<uint8_t>& Pixels) {
  const int32_t W = Bitmap.Info.bmWidth, H = std::abs(Bitmap.Info.bmHeight);
  const int32_t Depth = Bitmap.Info.bmBitsPixel * Bitmap.Info.bmPlanes;
  const int32_t Size = DibImageSize(W, H, BitCount);
  if (Size <= 0 || Size > MaxBitsBytes) return false;
  // The bitmap leaves its DC while its bits are read, as GetDIBits asks.
  HGDIOBJ Selected = SelectObject(Bitmap.DC, Bitmap.OldBitmap);
  bool Ok;
  // Above 8 bits there is no table to match, and at equal depth the system can deliver indices and
  // table directly.
  if (BitCount > 8 || Depth == BitCount) {
    InitBitmapInfoHeader(Info->bmiHeader, W, H, BitCount);
    Pixels.assign(static_cast<size_t>(Size), 0);
    // GetDIBits returns the number of rows it copied, so anything but H means an incomplete
    // picture.
    Ok = GetDIBits(Bitmap.DC, Bitmap.Bitmap, 0, static_cast<UINT>(H), Pixels.data(), Info,
                   DIB_RGB_COLORS) == H;
  } else {
    // A plain 32-bit DIB has no colour table, so the bare structure is large enough here.
    BITMAPINFO Full = {};
    InitBitmapInfoHeader(Full.bmiHeader, W, H, 32);
    std::vector<uint32_t> Colours(static_cast<size_t>(W) * H);
    Ok = GetDIBits(Bitmap.DC, Bitmap.Bitmap, 0, static_cast<UINT>(H), Colours.data(), &Full,
                   DIB_RGB_COLORS) == H;
    const std::vector<RGBQUAD> Table = WriteTable(Bitmap, BitCount);
    InitBitmapInfoHeader(Info->bmiHeader, W, H, BitCount);
    // Info must have room for the whole table behind its header; the caller provides 256 entries.
    std::copy(Table.begin(), Table.end(), Info->bmiColors);
    Pixels.assign(static_cast<size_t>(Size), 0);
    TPixelCursor Out;
    InitPixelCursor(Out, Pixels.data(), W, H, BitCount, true);
    // Avoids a table search for each pixel, as neighbouring pixels often repeat colours. The list
    // is kept to 64 entries, and the oldest goes first when it is full.
    std::vector<std::pair<uint32_t, uint8_t>> Cache; // last colours seen and their entries
    for (int32_t Y = 0; Y < H && Ok; ++Y)
      for (int32_t X = 0; X < W; ++X) {
        const uint32_t P = Colours[static_cast<size_t>(Y) * W + X] & 0xFFFFFF;
        uint8_t Index = 0;
        auto Hit = std::find_if(Cache.begin(), Cache.end(), [&](auto& C) { return C.first == P; });
        if (Hit != Cache.end()) {
          Index = Hit->second;
        } else {
          // The 32-bit pixel has blue in its low byte, while the search takes red there. Pure red
          // is read as 0xFF0000 and passed on as 0x0000FF.
          Index = static_cast<uint8_t>(
              NearestColorIndex(Table.data(), static_cast<int32_t>(Table.size()), SwapRedBlue(P)));
          if (Cache.size() >= 64) Cache.erase(Cache.begin());
          Cache.push_back({P, Index});
        }
        PixelCursorMoveTo(Out, X, Y);
        PixelCursorWrite(Out, Index);
      }
  }
  SelectObject(Bitmap.DC, Selected);
  return Ok;
}

} // namespace

int32_t MemBitmapToBmpFile(Str& Buffer, const uint8_t*& Bits, int32_t BitCount,
                           const TMemBitmap& Bitmap, uint32_t Compression) {
  // Both results are cleared first, so that each failing return leaves an empty buffer and no
  // pointer.
  Buffer = Str();
  Bits = nullptr;
  if (!Bitmap.DC || !Bitmap.Bitmap || Bitmap.Info.bmWidth <= 0 || Bitmap.Info.bmHeight == 0)
    return 0;
  // Zero asks for the bitmap's own depth, bits per pixel times planes.
  if (BitCount == 0) BitCount = Bitmap.Info.bmBitsPixel * Bitmap.Info.bmPlanes;
  if (!IsValidBitCount(BitCount)) return 0;
  Compression = BmpFileCompression(BitCount, Compression);
  // Sized for the largest table, so that any depth up to 8 bits can store its colours behind the
  // header.
  std::vector<uint8_t> Header(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
  BITMAPINFO* Info = reinterpret_cast<BITMAPINFO*>(Header.data());
  std::vector<uint8_t> Pixels;
  if (!ReadBitmapPixels(Bitmap, BitCount, Info, Pixels)) return 0;
  BITMAPINFOHEADER& H = Info->bmiHeader;
  if (Compression != BI_RGB) {
    // Run-length encoded here: not every system's GetDIBits writes RLE.
    std::vector<uint8_t> Rle;
    if (!EncodeRleDib(Pixels.data(), H.biWidth, H.biHeight, BitCount, Rle)) return 0;
    Pixels.swap(Rle);
  }
  H.biCompression = Compression;
  // Set after the encoding, as run-length data differs in length from the raw rows.
  H.biSizeImage = static_cast<DWORD>(Pixels.size());
  // Zero stands for a full table at this depth, which matches the header size computed below with
  // a count of 0.
  H.biClrUsed = H.biClrImportant = 0;
  SetDefaultDibResolution(H);
  const int32_t HeaderSize = DibHeaderSize(BitCount, Compression, 0);
  const int32_t Total =
      MakeBmpFileData(Buffer, &H, HeaderSize, Pixels.data(), static_cast<int32_t>(Pixels.size()));
  // Points into Buffer, so it holds only as long as the buffer is neither changed nor freed. At 4
  // bits the table has 16 entries and the bits begin at 14 + 40 + 64 = 118.
  if (Total > 0) Bits = reinterpret_cast<const uint8_t*>(Buffer.Ptr()) + 14 + HeaderSize;
  return Total;
}

int32_t FrameToBitmapData(Str& Buffer, int32_t BitCount, uint32_t Options, const TBmpFrame& Frame) {
  Buffer = Str();
  const TMemBitmap& C = Frame.Colour;
  if (!C.DC || !C.Bitmap) return 0;
  // The depth is resolved before it is checked, so a 32-bit frame passed with BitCount 0 is
  // refused, while an 8-bit one is written.
  if (BitCount == 0) BitCount = C.Info.bmBitsPixel * C.Info.bmPlanes;
  if (BitCount != 1 && BitCount != 4 && BitCount != 8) return 0;
  Str Colour, Mask;
  const uint8_t* Bits;
  // Colour and mask are each written as a complete bitmap file and joined at the end. Bits is
  // required by the call but not used here.
  if (!MemBitmapToBmpFile(Colour, Bits, BitCount, C, 0)) return 0;
  if (Frame.Mask.Bitmap) {
    if (!MemBitmapToBmpFile(Mask, Bits, 1, Frame.Mask, 0)) return 0;
  } else {
    // A frame without mask is opaque: an all-clear mask.
    struct {
      BITMAPINFOHEADER H;
      RGBQUAD T[2];
    } Head;
    InitBitmapInfoHeader(Head.H, C.Info.bmWidth, C.Info.bmHeight, 1);
    SetBlackWhiteTable(Head.T);
    // At least one byte, so that Data() has an element to point to even if the image size is 0.
    std::vector<uint8_t> Zero(static_cast<size_t>(std::max(Head.H.biSizeImage, DWORD(1))), 0);
    if (!MakeBmpFileData(Mask, &Head.H, sizeof Head, Zero.data(),
                         static_cast<int32_t>(Head.H.biSizeImage)))
      return 0;
  }
  return BmpFilesToIconData(Buffer, Colour, Mask, Options);
}
