// GIF block parser and frame builder. Every read is checked against the
// bytes left: a block cut off by the end of the data ends the reading and
// keeps the frames built so far.
#include "gfx/GifUt.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "gfx/DcBmpUt.h"
#include "gfx/LZW.h"

namespace {

// Largest frame bitmap the reader builds (16384 x 16384 at 8 bits); a frame
// claiming more is passed over instead of allocating for it.
constexpr int32_t GifMaxFrameBytes = 0x10000000;
// Frames per picture, so that the count fits the result's high word.
constexpr int32_t GifMaxFrames = 0x7FFF;

// For buffers from calloc, which must go back through free and not delete.
struct TFreeDeleter {
  void operator()(uint8_t* P) const { std::free(P); }
};

// Walks the block stream once and hands frames to the sink. Run reads the screen header and then
// dispatches on each block's introducer byte. ReadExtension stores control values that the next
// ReadOneImage applies and clears. Neither the data nor the sink is owned, so both must outlive
// the reader. Because Run consumes the cursor, an object serves for one reading.
class TGifReader {
public:
  TGifReader(const uint8_t* Data, int32_t Size, uint32_t Options, int32_t Index,
             TGifFrameSink* Sink)
      : P_(Data), Left_(Size), Options_(Options), Index_(Index), Sink_(Sink) {}

  int32_t Run();

private:
  // Hands out N bytes and moves on, or fails without setting Out. Setting Left_ to 0 on failure
  // also ends each loop that runs while bytes are left, so callers need no separate error state.
  bool Take(int32_t N, const uint8_t*& Out) {
    if (Left_ < N) {
      Left_ = 0; // a part cut off by the end of the data ends the reading
      return false;
    }
    Out = P_;
    P_ += N;
    Left_ -= N;
    return true;
  }
  // GIF stores 16-bit values low byte first: 0x2C, 0x01 is 300.
  static uint16_t U16(const uint8_t* B) { return static_cast<uint16_t>(B[0] | (B[1] << 8)); }
  // A graphic control block applies to a single image, so these are reset after each one.
  void ClearControl() { Disposal_ = HasTransparency_ = Delay_ = TransparentIndex_ = 0; }
  bool ReadGifColorTable(int32_t SizeCode, std::vector<RGBQUAD>& Table);
  bool SkipGifSubBlocks();
  void ReadExtension();
  bool ReadOneImage(); // false: stop reading

  // P_ is the next unread byte and Left_ the number of bytes from there to the end. Every step
  // must change both by the same amount, or the bounds checks lose their meaning.
  const uint8_t* P_;
  int32_t Left_;
  uint32_t Options_;
  int32_t Index_;
  TGifFrameSink* Sink_;

  int32_t Disposal_ = 0, HasTransparency_ = 0, Delay_ = 0, TransparentIndex_ = 0;
  // Tells SkipGifSubBlocks to look for a loop count. It is cleared at the start of each extension,
  // so it cannot carry over to another one.
  bool Netscape_ = false;
  std::vector<RGBQUAD> Global_;
  // GlobalBits_ stays 0 when there is no global colour table, or when it was cut off. ReadOneImage
  // takes that as the sign to fall back to a grey ramp.
  int32_t GlobalBits_ = 0, BackIndex_ = 0, ScreenSizeCode_ = 0;
  int32_t First_ = -1, Count_ = 0;
  // Kept as members so that their memory is reused from frame to frame.
  std::vector<uint8_t> Compressed_, Decoded_, Header_;
};

bool TGifReader::ReadGifColorTable(int32_t SizeCode, std::vector<RGBQUAD>& Table) {
  // The size code is 0 to 7, giving 2 to 256 colours; code 7 needs 768 bytes. Table is left as it
  // was when the data is too short.
  const int32_t Count = 2 << SizeCode;
  const uint8_t* B;
  if (!Take(3 * Count, B)) return false;
  Table.resize(static_cast<size_t>(Count));
  // The file stores red, green, blue, while RGBQUAD begins with blue.
  for (int32_t I = 0; I < Count; ++I) Table[I] = {B[3 * I + 2], B[3 * I + 1], B[3 * I], 0};
  return true;
}

// Passes over length-prefixed blocks up to the zero-length one. True means that terminator was
// found, false that the data ended first.
bool TGifReader::SkipGifSubBlocks() {
  while (Left_ > 0) {
    int32_t Size = *P_++;
    --Left_;
    if (Size == 0) return true;
    if (Netscape_) {
      if (Left_ == 0) return false;
      const uint8_t Id = *P_++;
      --Left_;
      --Size;
      // A loop block holds an id of 1 and a two-byte count. The id is already taken off Size here;
      // the count is only peeked at, and the skip below passes over it with the rest.
      if ((Id & 7) == 1 && Size >= 2 && Left_ >= 2) Sink_->SetLoopCount(U16(P_));
    }
    // Equality counts as the end too: a block that fills the remaining bytes exactly leaves no
    // room for a terminator.
    if (Size >= Left_) {
      P_ += Left_;
      Left_ = 0;
      return false;
    }
    P_ += Size;
    Left_ -= Size;
  }
  return false;
}

void TGifReader::ReadExtension() {
  Netscape_ = false;
  const uint8_t* B;
  if (!Take(1, B)) return;
  const uint8_t Label = *B;
  // A comment has no fixed-size block after its label; its sub-blocks start at once.
  if (Label == 0xFE) { // comment
    SkipGifSubBlocks();
    return;
  }
  if (!Take(1, B)) return;
  const int32_t S = *B;
  // The fields are read in place, and Take(S) below then moves past them. A packed byte of 0x05
  // gives disposal 1 with transparency on.
  if (Label == 0xF9 && S >= 4 && Left_ >= 4) {
    const uint8_t Packed = P_[0];
    Disposal_ = (Packed >> 2) & 7;
    HasTransparency_ = Packed & 1;
    Delay_ = U16(P_ + 1);
    TransparentIndex_ = P_[3];
  } else if (Label == 0xFF) {
    Netscape_ = IsNetscapeBlock(P_, Left_);
  }
  if (!Take(S, B)) return;
  if (Label == 0xF9) {
    if (Left_ > 0) ++P_, --Left_; // the block terminator
  } else {
    // Application and plain-text blocks, and any unknown extension, carry
    // sub-blocks; passing them over keeps their bytes from being read as
    // block introducers.
    SkipGifSubBlocks();
  }
}

// Reads descriptor, colour table and compressed data, then decodes and delivers one frame.
// Compressed data cut short still yields a frame from what arrived. A frame that is unusable or
// refused by the sink does not stop the reading.
bool TGifReader::ReadOneImage() {
  const uint8_t* D;
  if (!Take(9, D)) return false;
  const int32_t X = U16(D), Y = U16(D + 2), W = U16(D + 4), H = U16(D + 6);
  const uint8_t Packed = D[8];
  const bool Interlaced = Packed & 0x40;

  std::vector<RGBQUAD> Local;
  const std::vector<RGBQUAD>* Palette = &Global_;
  int32_t Bits = GlobalBits_;
  const bool HasLocal = Packed & 0x80;
  if (HasLocal) {
    if (!ReadGifColorTable(Packed & 7, Local)) return false;
    Palette = &Local;
    Bits = (Packed & 7) + 1;
  } else if (Bits == 0) {
    // No colour table at all: a grey ramp of the size the logical screen
    // announces, so that every index has a defined colour.
    const int32_t Count = 2 << ScreenSizeCode_;
    Local.resize(static_cast<size_t>(Count));
    for (int32_t I = 0; I < Count; ++I) {
      // Count is at least 2, so the division is defined. Four entries give 0, 85, 170 and 255.
      const uint8_t G = static_cast<uint8_t>(I * 255 / (Count - 1));
      Local[I] = {G, G, G, 0};
    }
    Palette = &Local;
    Bits = ScreenSizeCode_ + 1;
  }
  // Frames are built at 1 or 8 bits only, so a table of 8 colours (3 bits) also gets one byte per
  // pixel.
  if (Bits > 1) Bits = 8;

  const int32_t Entries = ColorTableEntries(Bits);
  const int32_t HeaderSize = static_cast<int32_t>(sizeof(BITMAPINFOHEADER)) + 4 * Entries;
  Header_.assign(static_cast<size_t>(HeaderSize), 0);
  BITMAPINFOHEADER Bih;
  InitBitmapInfoHeader(Bih, W, H, Bits);
  std::memcpy(Header_.data(), &Bih, sizeof Bih);
  // Entries past the palette stay black, so a stray index is still defined.
  std::memcpy(Header_.data() + sizeof Bih, Palette->data(),
              4 * std::min<size_t>(Palette->size(), static_cast<size_t>(Entries)));
  const int32_t ImageSize = DibImageSize(W, H, Bits);

  if (Left_ == 0) return false;
  const int32_t MinCodeSize = *P_++;
  --Left_;
  Compressed_.clear();
  while (Left_ > 0) {
    // The length is capped to the bytes after the length byte: a length of 255 with 100 bytes left
    // takes 100.
    const int32_t Size = std::min<int32_t>(*P_++, --Left_);
    if (Size == 0) break;
    Compressed_.insert(Compressed_.end(), P_, P_ + Size);
    P_ += Size;
    Left_ -= Size;
  }

  // Checked only after the compressed data was consumed, so that passing over a frame still leaves
  // the cursor at the next block.
  const bool Usable = W > 0 && H > 0 && ImageSize > 0 && ImageSize <= GifMaxFrameBytes;
  if (Usable) {
    std::unique_ptr<uint8_t, TFreeDeleter> Pixels(
        static_cast<uint8_t*>(std::calloc(static_cast<size_t>(ImageSize), 1)));
    if (Pixels) {
      Decoded_.clear();
      // Code sizes outside 2..8 are not valid GIF data: the frame stays index 0.
      if (MinCodeSize >= 2 && MinCodeSize <= 8)
        LzwDecode(Compressed_.data(), static_cast<int32_t>(Compressed_.size()), Decoded_,
                  MinCodeSize + 1, Bits, MinCodeSize, 12, static_cast<int64_t>(W) * H);
      CopyGifRows(Decoded_.data(), static_cast<int64_t>(Decoded_.size()), Pixels.get(), H,
                  Interlaced, Bits, W);

      uint32_t Transparent = clNone;
      // An index the frame's bit depth cannot hold marks nothing.
      if (HasTransparency_ && TransparentIndex_ < (1 << Bits)) {
        // Index 5 becomes 0x40000005. The background index refers to the global table, so it is
        // compared only when the frame has no table of its own.
        Transparent = 0x40000000u + static_cast<uint32_t>(TransparentIndex_);
        if (!HasLocal && TransparentIndex_ == BackIndex_)
          Sink_->SetImageFlags(GifImageFlagBackTransparent);
      }
      TGifFrame F;
      F.Header = reinterpret_cast<const BITMAPINFOHEADER*>(Header_.data());
      F.HeaderSize = HeaderSize;
      F.Bits = Pixels.get();
      F.BitsSize = ImageSize;
      F.Left = X;
      F.Top = Y;
      // The file counts in hundredths of a second: 10 becomes 100 ms.
      F.Delay = Delay_ * 10;
      F.Disposal = Disposal_;
      F.TransparentColour = Transparent;
      F.BackColour = clNone;
      const int32_t Real = Sink_->AddFrame(Index_, F);
      if (Real >= 0) {
        if (First_ < 0) First_ = Real;
        ++Count_;
        // With a fixed start index the next frame goes right behind this one. A negative index is
        // left alone, so each frame is appended.
        if (Index_ >= 0) Index_ = Real + 1;
      }
    }
  }
  ClearControl();
  // Stopping at 0x7FFF frames keeps Count_ << 16 within a positive int32_t.
  return Count_ < GifMaxFrames;
}

// Expects a buffer that passed CheckGifHeader, as it steps over the 6 signature bytes unchecked.
// The loop count starts at 1 and changes only if a loop block is found. FinishLoad is reached on
// every path, also after a cut-off header.
int32_t TGifReader::Run() {
  P_ += 6;
  Left_ -= 6;
  Sink_->SetImageFlags(GifImageFlagSource);
  Sink_->SetLoopCount(1);
  ClearControl();
  const uint8_t* D;
  uint32_t Back = clNone;
  if (Take(7, D)) {
    BackIndex_ = D[5];
    ScreenSizeCode_ = D[4] & 7;
    if (D[4] & 0x80) {
      if (ReadGifColorTable(ScreenSizeCode_, Global_)) {
        GlobalBits_ = ScreenSizeCode_ + 1;
        if (BackIndex_ < static_cast<int32_t>(Global_.size())) {
          const RGBQUAD& E = Global_[BackIndex_];
          Back = E.rgbRed | (E.rgbGreen << 8) | (static_cast<uint32_t>(E.rgbBlue) << 16);
        }
      }
    }
  }
  Sink_->SetBackColour(Back);
  // An introducer other than trailer, image or extension is passed over byte by byte until a known
  // one turns up.
  while (Left_ > 0) {
    const uint8_t Introducer = *P_++;
    --Left_;
    if (Introducer == 0x3B) break;
    if (Introducer == 0x2C) {
      if (!ReadOneImage() || (Options_ & GifOptionFirstOnly)) break;
    } else if (Introducer == 0x21) {
      ReadExtension();
    }
  }
  Sink_->FinishLoad();
  if (Count_ == 0) return -1;
  // Three frames with the first at index 2 give 0x00030002.
  return (Count_ << 16) | (First_ & 0xFFFF);
}

} // namespace

bool CheckGifHeader(const void* Data, int32_t Size) {
  if (!Data || Size < 7) return false;
  const char* S = static_cast<const char*>(Data);
  return std::memcmp(S, "GIF87a", 6) == 0 || std::memcmp(S, "GIF89a", 6) == 0;
}

bool IsNetscapeBlock(const uint8_t* Data, int32_t Left) {
  return Data && Left >= 11 && std::memcmp(Data, "NETSCAPE2.0", 11) == 0;
}

int32_t ReadGifImage(const void* Data, int32_t Size, uint32_t Options, int32_t StartIndex,
                     TGifFrameSink* Image) {
  if (!Image || !Data || !CheckGifHeader(Data, Size)) return -1;
  TGifReader Reader(static_cast<const uint8_t*>(Data), Size, Options, StartIndex, Image);
  return Reader.Run();
}

void CopyGifRows(const uint8_t* Source, int64_t SourceSize, uint8_t* Pixels, int32_t Height,
                 bool Interlaced, int32_t BitsPerPixel, int32_t Width) {
  if (!Source || !Pixels || Height <= 0 || Width <= 0 || SourceSize <= 0) return;
  if (BitsPerPixel != 1 && BitsPerPixel != 8) return;
  const int64_t Stride = DibRowBytes(Width, BitsPerPixel);
  if (Stride < 0) return;
  // Step and first row of each pass. For 10 rows the data holds 0, 8, then 4, then 2, 6, then 1,
  // 3, 5, 7, 9.
  static const int32_t Passes[4][2] = {{8, 0}, {8, 4}, {4, 2}, {2, 1}};
  const int32_t PassCount = Interlaced ? 4 : 1;
  int64_t K = 0; // source row
  for (int32_t Pass = 0; Pass < PassCount; ++Pass) {
    const int32_t Step = Interlaced ? Passes[Pass][0] : 1;
    const int32_t First = Interlaced ? Passes[Pass][1] : 0;
    for (int32_t R = First; R < Height; R += Step, ++K) {
      // The DIB is bottom-up, so picture row 0 is the last one in memory.
      uint8_t* Dst = Pixels + (Height - 1 - R) * Stride;
      if (BitsPerPixel == 8) {
        const int64_t Off = K * Width;
        if (Off >= SourceSize) return;
        std::memcpy(Dst, Source + Off,
                    static_cast<size_t>(std::min<int64_t>(Width, SourceSize - Off)));
        continue;
      }
      const int64_t BitOff = K * Width;
      if ((BitOff >> 3) >= SourceSize) return;
      for (int32_t X = 0; X < Width; ++X) {
        // Rows are not padded to bytes in the source. At width 10, row 1 starts at bit 10, which
        // is byte 1, bit 5 counted from the low end.
        const int64_t B = BitOff + X;
        if ((B >> 3) >= SourceSize) return;
        const uint8_t M = static_cast<uint8_t>(0x80 >> (X & 7));
        if ((Source[B >> 3] >> (7 - (B & 7))) & 1)
          Dst[X >> 3] |= M;
        else
          Dst[X >> 3] &= static_cast<uint8_t>(~M);
      }
    }
  }
}
