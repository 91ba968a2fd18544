// GIF reader (versions 87a and 89a): parses the block stream, decodes each
// image into a bottom-up DIB (8 bits per pixel, 1 bit for two-colour tables)
// and hands the frames to a TGifFrameSink, behind which the multi-frame
// image object of the bitmap layer adds and renders them.
#pragma once

#include <cstdint>

#include "gfx/WinTypes.h"

// Image flags the reader sets through the sink.
constexpr uint32_t GifImageFlagSource = 0x1000000;          // the picture came from a GIF
constexpr uint32_t GifImageFlagBackTransparent = 0x2000000; // background index is transparent
// Reader option: stop after the first image.
constexpr uint32_t GifOptionFirstOnly = 0x8000000;

// One decoded frame. The blocks stay valid only during AddFrame: a sink that
// keeps them copies them.
struct TGifFrame {
  const BITMAPINFOHEADER* Header; // 40-byte header followed by the colour table
  int32_t HeaderSize;             // header and colour table
  const uint8_t* Bits;            // bottom-up rows, DibRowBytes apart
  int32_t BitsSize;
  int32_t Left, Top;          // position on the logical screen
  int32_t Delay;              // display time in milliseconds
  int32_t Disposal;           // disposal method 0..7
  uint32_t TransparentColour; // 0x40000000 + palette index, or clNone
  uint32_t BackColour;        // always clNone for a GIF frame
};

class TGifFrameSink {
public:
  virtual ~TGifFrameSink() = default;
  virtual void SetImageFlags(uint32_t Flags) = 0;   // or-ed into the image's flags
  virtual void SetLoopCount(int32_t LoopCount) = 0; // 0 = forever
  virtual void SetBackColour(uint32_t Colour) = 0;  // COLORREF or clNone
  // Inserts the frame at Index (-1 appends); returns its real index, or -1
  // when it could not be added.
  virtual int32_t AddFrame(int32_t Index, const TGifFrame& Frame) = 0;
  // Called once at the end, also when the data ran out early.
  virtual void FinishLoad() {}
};

// Result: -1 when nothing was read (no data, no sink, bad signature, no
// frame built); otherwise the first frame's index in the low 16 bits and the
// number of frames in the high 16 bits.
int32_t ReadGifImage(const void* Data, int32_t Size, uint32_t Options, int32_t StartIndex,
                     TGifFrameSink* Image);

// Lays decoded rows (SourceSize bytes, in the order the data stores them)
// out in a bottom-up DIB of Width x Height; interlaced data comes in the
// passes (8, 0), (8, 4), (4, 2), (2, 1). At 1 bit per pixel the source is
// one continuous bit stream. Rows the source does not reach stay as they are.
void CopyGifRows(const uint8_t* Source, int64_t SourceSize, uint8_t* Pixels, int32_t Height,
                 bool Interlaced, int32_t BitsPerPixel, int32_t Width);

// Helpers of the reader.
bool CheckGifHeader(const void* Data, int32_t Size);
bool IsNetscapeBlock(const uint8_t* Data, int32_t Left);
