// PNG decoder for the images that icons carry (the 256-pixel images of
// newer icons are stored as PNG streams). Every colour type and bit depth
// of the format, Adam7 interlacing, palette and tRNS transparency. Portable.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <zlib.h>

#include "gfx/DcBmpUt_image.h"

namespace {

// Turns a PNG stream held in memory into rows of BGRA bytes, top row first. ReadChunks checks the
// header and gathers palette, transparency and compressed data in members, which the later steps
// rely on. Run then works out the exact size of the filtered rows, has Inflate fill a buffer of
// that size, undoes the row filters in place and lets PutPixel convert one pixel at a time. A
// failure at any step makes DecodePng return false with an emptied picture.
constexpr uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr int32_t MaxSide = 16384;
// Both limits matter: 16384 x 16384 passes the side check but is four times too many pixels, while
// 16384 x 4096 just fits. At 4 bytes a pixel the output stays within 256 MiB.
constexpr int64_t MaxPixels = 64 * 1024 * 1024;
// Deflate cannot expand data by more than about 1032:1; a picture whose
// filtered rows need more than this per compressed byte cannot be complete,
// and is refused before anything is allocated for it.
constexpr int64_t MaxInflateRatio = 1100;

// The first byte is widened to unsigned before the shift because a value of 0x80 or more would
// otherwise reach the sign bit of an int.
uint32_t Be32(const uint8_t* P) {
  return (static_cast<uint32_t>(P[0]) << 24) | (P[1] << 16) | (P[2] << 8) | P[3];
}

struct TPass {
  int32_t X0, Y0, DX, DY;
};
// Listed in the order the passes follow each other in the stream; together they cover each pixel
// exactly once.
constexpr TPass Adam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
constexpr TPass Whole = {0, 0, 1, 1};

// Counts the columns or rows a pass has, rounding up. With Start 4 and Step 8, a size of 5 gives
// (5 - 4 + 7) / 8 = 1, and a size of 4 gives 0, an empty pass.
int32_t PassSpan(int32_t Size, int32_t Start, int32_t Step) {
  return Size > Start ? (Size - Start + Step - 1) / Step : 0;
}

// Picks the neighbour (left, above, upper left) nearest to A + B - C. Ties must go to A, then B,
// as encoders assume the same order. For 10, 20, 15 the estimate is 15, so C wins.
uint8_t Paeth(int A, int B, int C) {
  const int P = A + B - C;
  const int PA = std::abs(P - A), PB = std::abs(P - B), PC = std::abs(P - C);
  if (PA <= PB && PA <= PC) return static_cast<uint8_t>(A);
  return static_cast<uint8_t>(PB <= PC ? B : C);
}

// Undoes the filter of one row in place; Prior is the previous row of the
// pass (zeros for the first). False for an unknown filter type.
bool Unfilter(uint8_t Type, uint8_t* Row, const uint8_t* Prior, size_t Bytes, size_t Bpp) {
  switch (Type) {
  case 0: return true;
  case 1:
    // Runs left to right since each byte needs its already restored left neighbour; the first Bpp
    // bytes have none and stay as they are. Sums wrap modulo 256.
    for (size_t I = Bpp; I < Bytes; ++I) Row[I] = static_cast<uint8_t>(Row[I] + Row[I - Bpp]);
    return true;
  case 2:
    for (size_t I = 0; I < Bytes; ++I) Row[I] = static_cast<uint8_t>(Row[I] + Prior[I]);
    return true;
  case 3:
    for (size_t I = 0; I < Bytes; ++I) {
      const int Left = I >= Bpp ? Row[I - Bpp] : 0;
      // The sum is formed in int, so 255 and 254 average to 254 rather than wrapping first.
      Row[I] = static_cast<uint8_t>(Row[I] + ((Left + Prior[I]) >> 1));
    }
    return true;
  case 4:
    for (size_t I = 0; I < Bytes; ++I) {
      const int Left = I >= Bpp ? Row[I - Bpp] : 0;
      const int UpLeft = I >= Bpp ? Prior[I - Bpp] : 0;
      Row[I] = static_cast<uint8_t>(Row[I] + Paeth(Left, Prior[I], UpLeft));
    }
    return true;
  default: return false;
  }
}

// Good for one picture: Compressed_ and the key are added to but not reset, so DecodePng builds a
// new decoder for each call.
class TPngDecoder {
public:
  bool Run(const uint8_t* Data, int32_t Size, TPngPicture& Out);

private:
  bool ReadChunks(const uint8_t* Data, int32_t Size);
  bool Inflate(std::vector<uint8_t>& Raw, size_t Need);
  uint32_t Sample(const uint8_t* Row, int32_t X, int32_t Channel) const;
  void PutPixel(const uint8_t* Row, int32_t X, uint8_t* Dest) const;

  int32_t Width_ = 0, Height_ = 0, Depth_ = 0, ColourType_ = 0, Channels_ = 0;
  bool Interlaced_ = false;
  RGBQUAD Palette_[256] = {};
  // Has no initial value here; ReadChunks sets it to opaque before reading any chunk.
  uint8_t PaletteAlpha_[256];
  int32_t PaletteCount_ = 0;
  bool HasKey_ = false;
  // Kept at the stream's own sample depth, for comparison before scaling to 8 bits.
  uint32_t Key_[3] = {0, 0, 0};
  std::vector<uint8_t> Compressed_;
};

bool TPngDecoder::ReadChunks(const uint8_t* Data, int32_t Size) {
  std::fill(std::begin(PaletteAlpha_), std::end(PaletteAlpha_), 255);
  int64_t Pos = 8;
  bool HaveHeader = false, HaveEnd = false;
  // A chunk takes at least 12 bytes: length, type and CRC around its data. Running out of chunks
  // without IEND is not an error in itself.
  while (!HaveEnd && Size - Pos >= 12) {
    const uint32_t Length = Be32(Data + Pos);
    const uint8_t* Type = Data + Pos + 4;
    // Must come before the data is touched: it proves that C + Length plus the CRC lies inside the
    // buffer.
    if (Length > static_cast<uint64_t>(Size - Pos - 12)) return false;
    const uint8_t* C = Data + Pos + 8;
    Pos += 12 + static_cast<int64_t>(Length);
    // IHDR has to be first, since the other chunks are read according to its colour type. A second
    // IHDR ends up at the critical-chunk test below and is refused.
    if (!HaveHeader) {
      if (std::memcmp(Type, "IHDR", 4) != 0 || Length < 13) return false;
      HaveHeader = true;
      const uint32_t W = Be32(C), H = Be32(C + 4);
      Depth_ = C[8];
      ColourType_ = C[9];
      if (W == 0 || H == 0 || W > MaxSide || H > MaxSide ||
          static_cast<int64_t>(W) * H > MaxPixels || C[10] != 0 || C[11] != 0 || C[12] > 1)
        return false;
      Width_ = static_cast<int32_t>(W), Height_ = static_cast<int32_t>(H);
      Interlaced_ = C[12] == 1;
      const int D = Depth_;
      switch (ColourType_) {
      case 0: Channels_ = 1; break;
      case 2: Channels_ = 3; break;
      case 3: Channels_ = 1; break;
      case 4: Channels_ = 2; break;
      case 6: Channels_ = 4; break;
      default: return false;
      }
      const bool Ok = ColourType_ == 0   ? (D == 1 || D == 2 || D == 4 || D == 8 || D == 16)
                      : ColourType_ == 3 ? (D == 1 || D == 2 || D == 4 || D == 8)
                                         : (D == 8 || D == 16);
      if (!Ok) return false;
      continue;
    }
    if (std::memcmp(Type, "PLTE", 4) == 0) {
      if (Length % 3 != 0 || Length / 3 > 256) return false;
      PaletteCount_ = static_cast<int32_t>(Length / 3);
      for (int32_t I = 0; I < PaletteCount_; ++I)
        Palette_[I] = {C[3 * I + 2], C[3 * I + 1], C[3 * I], 0};
    } else if (std::memcmp(Type, "tRNS", 4) == 0) {
      if (ColourType_ == 3) {
        // Palette entries beyond the end of a short tRNS keep their alpha of 255.
        for (uint32_t I = 0; I < std::min<uint32_t>(Length, 256); ++I) PaletteAlpha_[I] = C[I];
      } else if (ColourType_ == 0 && Length >= 2) {
        HasKey_ = true;
        Key_[0] = (C[0] << 8) | C[1];
      } else if (ColourType_ == 2 && Length >= 6) {
        HasKey_ = true;
        for (int I = 0; I < 3; ++I) Key_[I] = (C[2 * I] << 8) | C[2 * I + 1];
      }
    } else if (std::memcmp(Type, "IDAT", 4) == 0) {
      // The IDAT chunks are pieces of one zlib stream and may be cut anywhere, so they are joined
      // before inflating.
      Compressed_.insert(Compressed_.end(), C, C + Length);
    } else if (std::memcmp(Type, "IEND", 4) == 0) {
      HaveEnd = true;
    } else if (!(Type[0] & 0x20)) {
      return false; // an unknown critical chunk
    }
  }
  if (!HaveHeader || Compressed_.empty()) return false;
  return ColourType_ != 3 || PaletteCount_ > 0;
}

// Succeeds only if the stream yields all Need bytes; output beyond that is left unread.
bool TPngDecoder::Inflate(std::vector<uint8_t>& Raw, size_t Need) {
  z_stream Z{};
  if (inflateInit(&Z) != Z_OK) return false;
  Raw.assign(Need, 0);
  Z.next_in = Compressed_.data();
  Z.avail_in = static_cast<uInt>(Compressed_.size());
  Z.next_out = Raw.data();
  Z.avail_out = static_cast<uInt>(Need);
  // The loop cannot spin on truncated data: once zlib can make no more progress it returns
  // Z_BUF_ERROR, which ends it.
  int Rc = Z_OK;
  while (Z.avail_out > 0 && Rc == Z_OK) Rc = inflate(&Z, Z_NO_FLUSH);
  const bool Full = Z.avail_out == 0 && (Rc == Z_OK || Rc == Z_STREAM_END);
  inflateEnd(&Z);
  return Full;
}

// Samples under 8 bits are packed from the high bit down. At depth 2 with one channel, X = 5
// starts at bit 10: byte 1, shift 8 - 2 - 2 = 4, mask 3.
uint32_t TPngDecoder::Sample(const uint8_t* Row, int32_t X, int32_t Channel) const {
  const int64_t Index = static_cast<int64_t>(X) * Channels_ + Channel;
  switch (Depth_) {
  case 16: return (Row[2 * Index] << 8) | Row[2 * Index + 1];
  case 8: return Row[Index];
  default: {
    const int64_t Bit = Index * Depth_;
    const int Shift = 8 - Depth_ - static_cast<int>(Bit & 7);
    return (Row[Bit >> 3] >> Shift) & ((1u << Depth_) - 1);
  }
  }
}

void TPngDecoder::PutPixel(const uint8_t* Row, int32_t X, uint8_t* D) const {
  // Samples are scaled to 8 bits, rounded to the nearest level.
  auto To8 = [&](uint32_t V) -> uint8_t {
    if (Depth_ == 16) return static_cast<uint8_t>((V * 255 + 32767) / 65535);
    if (Depth_ == 8) return static_cast<uint8_t>(V);
    // Exact, because 1, 3 and 15 all divide 255: at depth 2 a value of 2 gives 170.
    return static_cast<uint8_t>(V * 255 / ((1u << Depth_) - 1));
  };
  switch (ColourType_) {
  case 0: {
    const uint32_t G = Sample(Row, X, 0);
    D[0] = D[1] = D[2] = To8(G);
    // Compares the unscaled sample, as different 16-bit values can share one 8-bit level: 0 and 1
    // both scale to 0.
    D[3] = (HasKey_ && G == Key_[0]) ? 0 : 255;
    break;
  }
  case 2: {
    const uint32_t R = Sample(Row, X, 0), G = Sample(Row, X, 1), B = Sample(Row, X, 2);
    D[0] = To8(B), D[1] = To8(G), D[2] = To8(R);
    D[3] = (HasKey_ && R == Key_[0] && G == Key_[1] && B == Key_[2]) ? 0 : 255;
    break;
  }
  case 3: {
    const uint32_t I = Sample(Row, X, 0);
    if (I < static_cast<uint32_t>(PaletteCount_)) {
      D[0] = Palette_[I].rgbBlue, D[1] = Palette_[I].rgbGreen, D[2] = Palette_[I].rgbRed;
      D[3] = PaletteAlpha_[I];
    } else { // an index past the palette: opaque black
      D[0] = D[1] = D[2] = 0, D[3] = 255;
    }
    break;
  }
  case 4: {
    const uint8_t G = To8(Sample(Row, X, 0));
    D[0] = D[1] = D[2] = G;
    D[3] = To8(Sample(Row, X, 1));
    break;
  }
  default: { // 6
    D[2] = To8(Sample(Row, X, 0)), D[1] = To8(Sample(Row, X, 1));
    D[0] = To8(Sample(Row, X, 2)), D[3] = To8(Sample(Row, X, 3));
    break;
  }
  }
}

bool TPngDecoder::Run(const uint8_t* Data, int32_t Size, TPngPicture& Out) {
  if (!ReadChunks(Data, Size)) return false;
  const int32_t BitsPerPixel = Depth_ * Channels_;
  // Filters work on whole bytes, so pixels smaller than a byte use the previous byte as their left
  // neighbour.
  const size_t Bpp = static_cast<size_t>(std::max(1, BitsPerPixel / 8));
  const TPass* Passes = Interlaced_ ? Adam7 : &Whole;
  const int PassCount = Interlaced_ ? 7 : 1;
  int64_t Need = 0;
  for (int P = 0; P < PassCount; ++P) {
    const int64_t W = PassSpan(Width_, Passes[P].X0, Passes[P].DX);
    const int64_t H = PassSpan(Height_, Passes[P].Y0, Passes[P].DY);
    // Each row has a filter byte in front of its padded samples: 5 x 5 RGB needs 5 * (1 + 15) =
    // 80. Empty passes add nothing, matching the skip in the decoding loop, so Pos stays within
    // Raw.
    if (W > 0 && H > 0) Need += H * (1 + (W * BitsPerPixel + 7) / 8);
  }
  if (Need <= 0 || Need > static_cast<int64_t>(Compressed_.size()) * MaxInflateRatio + 1024 ||
      Need > std::numeric_limits<uInt>::max())
    return false;
  std::vector<uint8_t> Raw;
  if (!Inflate(Raw, static_cast<size_t>(Need))) return false;

  Out.Width = Width_;
  Out.Height = Height_;
  Out.Bgra.assign(static_cast<size_t>(Width_) * Height_ * 4, 0);
  size_t Pos = 0;
  std::vector<uint8_t> Prior;
  for (int P = 0; P < PassCount; ++P) {
    const TPass& S = Passes[P];
    const int32_t W = PassSpan(Width_, S.X0, S.DX), H = PassSpan(Height_, S.Y0, S.DY);
    if (W == 0 || H == 0) continue;
    const size_t RowBytes = static_cast<size_t>((static_cast<int64_t>(W) * BitsPerPixel + 7) / 8);
    // The first row of each pass is filtered against zeros, not against the last row of the pass
    // before.
    Prior.assign(RowBytes, 0);
    for (int32_t Y = 0; Y < H; ++Y) {
      const uint8_t Filter = Raw[Pos];
      uint8_t* Row = &Raw[Pos + 1];
      Pos += 1 + RowBytes;
      if (!Unfilter(Filter, Row, Prior.data(), RowBytes, Bpp)) return false;
      const int32_t PY = S.Y0 + Y * S.DY;
      for (int32_t X = 0; X < W; ++X) {
        const int32_t PX = S.X0 + X * S.DX;
        PutPixel(Row, X, &Out.Bgra[(static_cast<size_t>(PY) * Width_ + PX) * 4]);
      }
      // Copied after unfiltering, because the next row's filter refers to restored bytes.
      std::memcpy(Prior.data(), Row, RowBytes);
    }
  }
  return true;
}

} // namespace

bool IsPngData(const void* Data, int32_t Size) {
  return Data && Size >= 8 && std::memcmp(Data, PngSignature, 8) == 0;
}

bool DecodePng(const void* Data, int32_t Size, TPngPicture& Out) {
  Out = TPngPicture();
  if (!IsPngData(Data, Size)) return false;
  TPngDecoder Decoder;
  if (Decoder.Run(static_cast<const uint8_t*>(Data), Size, Out)) return true;
  // Run may already have filled part of the picture before meeting a bad filter byte.
  Out = TPngPicture();
  return false;
}
