#include "gfx/DcBmpUt.h"

#include <gtest/gtest.h>

#include <cstring>

#include "gfx/GfxTestUtil.h"

using namespace gfxtest;

namespace {

const char* Convert = "/usr/bin/convert";

struct TBmp {
  BITMAPINFOHEADER H;
  std::vector<RGBQUAD> Table;
  std::vector<uint8_t> Bits; // as stored (RLE data for compressed files)
};

bool ParseBmp(const std::vector<uint8_t>& F, TBmp& B) {
  if (F.size() < 54 || F[0] != 'B' || F[1] != 'M') return false;
  uint32_t Off;
  std::memcpy(&Off, &F[10], 4);
  std::memcpy(&B.H, &F[14], 40);
  const int32_t Colours = (DibHeaderSizeOf(B.H) - 40) / 4;
  B.Table.resize(static_cast<size_t>(Colours));
  if (Colours > 0) std::memcpy(B.Table.data(), &F[54], 4 * static_cast<size_t>(Colours));
  B.Bits.assign(F.begin() + Off, F.end());
  return true;
}

// Expands RLE data and checks every pixel against ImageMagick's reading of
// the same file.
void ExpectRleMatchesOutsideDecoder(const std::string& Path) {
  TBmp B;
  ASSERT_TRUE(ParseBmp(ReadAll(Path), B));
  const int32_t W = B.H.biWidth, H = B.H.biHeight;
  const int32_t Need = DibImageSize(W, H, B.H.biBitCount);
  std::vector<uint8_t> Dib(static_cast<size_t>(Need));
  ASSERT_TRUE(DecodeRleDib(B.Bits.data(), static_cast<int32_t>(B.Bits.size()), Dib.data(), Need, W,
                           B.H.biCompression, B.H.biBitCount, H));
  const std::string Raw = Path + ".rgb";
  ASSERT_TRUE(Run(std::string(Convert) + " " + Path + " -depth 8 rgb:" + Raw));
  const std::vector<uint8_t> Ref = ReadAll(Raw);
  ASSERT_EQ(Ref.size(), static_cast<size_t>(W) * H * 3);
  int Bad = 0;
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      const RGBQUAD& Q = B.Table.at(ReadPixelAt(Dib.data(), X, Y, false, B.H.biBitCount, H, W));
      const uint8_t* R = &Ref[(static_cast<size_t>(Y) * W + X) * 3];
      Bad += Q.rgbRed != R[0] || Q.rgbGreen != R[1] || Q.rgbBlue != R[2];
    }
  EXPECT_EQ(Bad, 0);
}

std::vector<uint8_t> BmpFile(int32_t W, int32_t H, int Bits, uint32_t Compression,
                             const std::vector<uint8_t>& Data) {
  BITMAPINFOHEADER Bih;
  InitBitmapInfoHeader(Bih, W, H, Bits);
  Bih.biCompression = Compression;
  Bih.biSizeImage = static_cast<DWORD>(Data.size());
  const int32_t Colours = ColorTableEntries(Bits);
  std::vector<uint8_t> F(54 + 4 * static_cast<size_t>(Colours));
  F[0] = 'B', F[1] = 'M';
  const uint32_t Off = static_cast<uint32_t>(F.size()),
                 Size = Off + static_cast<uint32_t>(Data.size());
  std::memcpy(&F[2], &Size, 4);
  std::memcpy(&F[10], &Off, 4);
  std::memcpy(&F[14], &Bih, 40);
  for (int I = 0; I < Colours; ++I) { // distinct colours per index
    F[54 + 4 * I] = static_cast<uint8_t>(I * 16);
    F[54 + 4 * I + 1] = static_cast<uint8_t>(255 - I * 16);
    F[54 + 4 * I + 2] = static_cast<uint8_t>(I * 7);
  }
  F.insert(F.end(), Data.begin(), Data.end());
  return F;
}

} // namespace

TEST(DcBmpUt, HeaderArithmetic) {
  EXPECT_EQ(DibRowBytes(1, 1), 4);
  EXPECT_EQ(DibRowBytes(3, 24), 12);
  EXPECT_EQ(DibRowBytes(33, 4), 20);
  EXPECT_EQ(DibHeaderSize(8, BI_RGB, 0), 1064);
  EXPECT_EQ(DibHeaderSize(8, BI_RGB, 16), 104);
  EXPECT_EQ(DibHeaderSize(24, BI_BITFIELDS, 0), 52);
  EXPECT_EQ(DibHeaderSize(24, BI_RGB, 0), 40);
  EXPECT_EQ(DibHeaderSize(0, BI_RGB, 7), 40);
  // Sizes that do not fit 32 bits are a failure, not a wrapped value.
  EXPECT_EQ(DibHeaderSize(8, BI_RGB, 0xFFFFFFFFu), -1);
  EXPECT_EQ(DibImageSize(65535, 65535, 1), 8192 * 65535);
  EXPECT_EQ(DibImageSize(65535, 65535, 32), -1);
  EXPECT_EQ(DibImageSize(65535, -65535, 24), -1);
  EXPECT_EQ(DibImageSize(-1, 5, 8), -1);
  BITMAPINFOHEADER H;
  InitBitmapInfoHeader(H, 65535, 65535, 32);
  EXPECT_EQ(H.biSizeImage, 0u);
  EXPECT_FALSE(UpdateDibImageSize(H));
  EXPECT_EQ(PackedDibSize(H), -1);
  InitBitmapInfoHeader(H, 10, -3, 8);
  EXPECT_EQ(H.biSizeImage, 36u);
  EXPECT_EQ(PackedDibSize(H), 1064 + 36);
  H.biSizeImage = 0x80000000u; // a stored size beyond 2 GiB
  EXPECT_EQ(DibImageSizeOf(H), -1);
}

TEST(DcBmpUt, PixelCursorAndKeyColour) {
  // 5 x 3 at 4 bits, bottom-up: picture row 0 is the last row in memory.
  std::vector<uint8_t> Bits(static_cast<size_t>(DibImageSize(5, 3, 4)), 0);
  TPixelCursor C;
  InitPixelCursor(C, Bits.data(), 5, 3, 4, false);
  PixelCursorMoveTo(C, 4, 0);
  EXPECT_TRUE(PixelCursorWrite(C, 0xB));
  EXPECT_EQ(Bits[2 * 4 + 2], 0xB0);
  PixelCursorMoveBy(C, -3, 2);
  EXPECT_TRUE(PixelCursorWrite(C, 0x7));
  EXPECT_EQ(Bits[0], 0x07);
  // Outside the bitmap nothing is written or read.
  for (auto [X, Y] : {std::pair{5, 0}, {-1, 1}, {0, 3}, {0, -1}}) {
    PixelCursorMoveTo(C, X, Y);
    EXPECT_FALSE(PixelCursorWrite(C, 0xF));
    EXPECT_EQ(PixelCursorRead(C), 0u);
  }
  EXPECT_EQ(ReadPixelAt(Bits.data(), 4, 0, false, 4, 3, 5), 0xBu);
  EXPECT_EQ(ReadPixelAt(Bits.data(), 4, 2, true, 4, 3, 5), 0xBu); // same memory row, read top-down

  // Key colours: 24-bit pixels hold blue, green, red.
  const uint8_t Px24[4] = {0x30, 0x20, 0x10, 0};
  const RGBQUAD Table[3] = {{0, 0, 0, 0}, {0xFF, 0, 0, 0}, {0, 0, 0xF0, 0}};
  struct Case {
    uint32_t Spec;
    int Bits;
    const RGBQUAD* Pal;
    uint32_t Want;
  } Cases[] = {
      {0x00102030, 24, nullptr, 0x00302010}, // COLORREF to DIB order
      {0x000000E0, 8, Table, 2},             // nearest palette entry (red)
      {0x000000E0, 8, nullptr, clNone},      // no palette to look in
      {0x40000001, 8, nullptr, 1},           // index itself
      {0x40000002, 24, Table, 0x00F00000},   // entry, in DIB order
      {0x40000009, 24, Table, clNone},       // beyond the table
      {MakePixelRef(0, 0), 24, nullptr, 0x102030},
      {MakePixelRef(1, 0), 24, nullptr, clNone}, // outside the 1 x 1 bitmap
      {MakePixelRef(0, -1), 24, nullptr, clNone},
      {clNone, 24, nullptr, clNone},
  };
  for (const Case& K : Cases)
    EXPECT_EQ(ResolveKeyColour(K.Spec, Px24, 1, false, K.Pal, 3, K.Bits, 1), K.Want)
        << std::hex << K.Spec;
  int32_t X, Y;
  SplitPixelRef(MakePixelRef(-3, 1200), X, Y);
  EXPECT_EQ(X, -3);
  EXPECT_EQ(Y, 1200);
}

TEST(DcBmpUt, MaskFromKeyAndRegionData) {
  // 10 x 2 at 8 bits: key 7 at columns 2..4 of the top row and column 9 of both.
  std::vector<uint8_t> Px(static_cast<size_t>(DibImageSize(10, 2, 8)), 1);
  auto At = [&](int X, int Y) -> uint8_t& { return Px[static_cast<size_t>(1 - Y) * 12 + X]; };
  At(2, 0) = At(3, 0) = At(4, 0) = At(9, 0) = At(9, 1) = 7;
  std::vector<uint8_t> Mask(static_cast<size_t>(DibImageSize(10, 2, 1)), 0xCC);
  BuildMaskFromKey(Px.data(), Mask.data(), 10, 2, 8, 7, 0, false);
  EXPECT_EQ(At(3, 0), 0); // key pixels carry the replacement value
  EXPECT_EQ(At(1, 0), 1);
  std::vector<uint8_t> Block;
  ASSERT_EQ(MaskToRegionData(Mask.data(), 10, 2, Block, false), 3);
  RGNDATAHEADER Hdr;
  std::memcpy(&Hdr, Block.data(), sizeof Hdr);
  EXPECT_EQ(Hdr.dwSize, 32u);
  EXPECT_EQ(Hdr.iType, 1u);
  EXPECT_EQ(Hdr.nCount, 3u);
  EXPECT_EQ(Hdr.nRgnSize, 48u);
  EXPECT_EQ(Hdr.rcBound.right, 10);
  RECT R[3];
  std::memcpy(R, Block.data() + 32, sizeof R);
  const RECT Want[3] = {{0, 0, 2, 1}, {5, 0, 9, 1}, {0, 1, 9, 2}};
  for (int I = 0; I < 3; ++I)
    EXPECT_TRUE(R[I].left == Want[I].left && R[I].top == Want[I].top &&
                R[I].right == Want[I].right && R[I].bottom == Want[I].bottom)
        << I;
  // Inverted: the key pixels.
  EXPECT_EQ(MaskToRegionData(Mask.data(), 10, 2, Block, true), 3);

  // No match leaves the mask clear; a clear mask is one rectangle per row.
  BuildMaskFromKey(Px.data(), Mask.data(), 10, 2, 8, 99, 0, false);
  EXPECT_EQ(Mask, std::vector<uint8_t>(Mask.size(), 0));
  EXPECT_EQ(MaskToRegionData(Mask.data(), 10, 2, Block, false), 2);
  EXPECT_EQ(MaskToRegionData(Mask.data(), 10, 2, Block, true), 0);
  EXPECT_EQ(Block.size(), 32u);

  // More rectangles than a block of 2 GiB holds: a failure result.
  const int32_t W = 65528, H = 4200;
  std::vector<uint8_t> Stripes(static_cast<size_t>(DibImageSize(W, H, 1)), 0xAA);
  EXPECT_EQ(MaskToRegionData(Stripes.data(), W, H, Block, false), 0);
  EXPECT_TRUE(Block.empty());
}

TEST(DcBmpUt, RleMatchesOutsideDecoder) {
  if (!HaveTool(Convert)) GTEST_SKIP() << "ImageMagick not installed";
  // RLE8 as ImageMagick writes it.
  const std::string Rle8 = Scratch("rle8.bmp");
  ASSERT_TRUE(gfxtest::Run(std::string(Convert) +
                           " -size 61x23 gradient:red-blue -fill white -draw "
                           "'rectangle 10,5 20,9' -colors 16 -type Palette -compress RLE BMP3:" +
                           Rle8));
  TBmp B;
  ASSERT_TRUE(ParseBmp(ReadAll(Rle8), B));
  ASSERT_EQ(B.H.biCompression, BI_RLE8);
  ExpectRleMatchesOutsideDecoder(Rle8);

  // RLE4 by hand (ImageMagick reads it but does not write it): encoded runs of
  // alternating nibbles, an absolute run of odd length with its pad byte, a
  // delta, end of line and end of bitmap.
  const std::vector<uint8_t> Data = {
      6, 0x12, 3, 0x33, 0, 0,                   // line 0: 1 2 1 2 1 2 3 3 3
      0, 5, 0x45, 0x67, 0x80, 0, 2, 0xAB, 0, 0, // line 1: 4 5 6 7 8 A B
      0, 2, 3, 1, 4, 0xCD,                      // delta (3, 1); line 3 from x 3: C D C D
                                                // C D
      9, 0xEF, 0, 1};                           // line 3 from x 7: E F E F E F E F E, end of bitmap
  const std::string Rle4 = Scratch("rle4.bmp");
  WriteAll(Rle4, BmpFile(16, 4, 4, BI_RLE4, Data));
  ExpectRleMatchesOutsideDecoder(Rle4);
}

TEST(DcBmpUt, RleNeverWritesOutside) {
  // Each case runs on an exact-size buffer (ASan) and checks the clipping.
  struct Case {
    const char* Name;
    uint32_t Compression;
    std::vector<uint8_t> Data;
  } Cases[] = {
      {"run past the row", BI_RLE8, {255, 9, 0, 0, 255, 8}},
      {"absolute run past the row", BI_RLE8, {0,  20, 1,  2,  3,  4,  5,  6,  7,  8,  9,
                                              10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
      {"delta past the image", BI_RLE8, {0, 2, 250, 250, 5, 7, 0, 2, 0, 200, 3, 3}},
      {"lines past the height", BI_RLE4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0x11}},
      {"absolute run cut by the end", BI_RLE4, {0, 30, 0x12, 0x34}},
      {"delta cut by the end", BI_RLE8, {0, 2, 1}},
      {"odd byte at the end", BI_RLE8, {3, 4, 5}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const int Bits = C.Compression == BI_RLE8 ? 8 : 4;
    const int32_t Need = DibImageSize(5, 3, Bits);
    std::vector<uint8_t> Dest(static_cast<size_t>(Need), 0);
    std::vector<uint8_t> Src(C.Data);
    EXPECT_TRUE(DecodeRleDib(Src.data(), static_cast<int32_t>(Src.size()), Dest.data(), Need, 5,
                             C.Compression, Bits, 3));
    // Pad bytes of every row stay untouched.
    const int32_t Row = DibRowBytes(5, Bits);
    for (int Y = 0; Y < 3; ++Y)
      for (int32_t I = (5 * Bits + 7) / 8; I < Row; ++I) EXPECT_EQ(Dest[Y * Row + I], 0) << Y;
  }
  std::vector<uint8_t> Dest(static_cast<size_t>(DibImageSize(5, 3, 8)));
  const uint8_t Rle[] = {2, 9};
  // A destination smaller than the bitmap and other compressions are refused.
  EXPECT_FALSE(DecodeRleDib(Rle, 2, Dest.data(), 10, 5, BI_RLE8, 8, 3));
  EXPECT_FALSE(
      DecodeRleDib(Rle, 2, Dest.data(), static_cast<int32_t>(Dest.size()), 5, BI_RGB, 8, 3));
  // Three absolute pixels take three bytes and a pad byte.
  const uint8_t Abs[] = {0, 3, 1, 2, 3, 0, 1, 4, 0, 1};
  ASSERT_TRUE(DecodeRleDib(Abs, sizeof Abs, Dest.data(), static_cast<int32_t>(Dest.size()), 5,
                           BI_RLE8, 8, 3));
  EXPECT_EQ(Dest[3], 4); // the run after the pad byte continues the line
}
