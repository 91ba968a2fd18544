// Loading pictures into images (bitmap files of every depth, packed DIBs,
// icons, cursors, JPEG, GIF) and writing bitmap-file and icon data back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/DcBmpUt_bitmap.h"
#include "gfx/DcBmpUt_image.h"
#include "gfx/DcBmpUt_testutil.h"

using namespace bmptest;

namespace {

// In masks, white marks a transparent pixel and 0 an opaque one.
constexpr uint32_t White = 0xFFFFFF;

int32_t Size(const std::vector<uint8_t>& D) {
  return static_cast<int32_t>(D.size());
}

// Gives the colour a pixel should have after a trip through 16-bit storage: each channel loses its
// low bits and is widened again. Red and blue keep 5 bits, green 5 or 6.
uint32_t Expand(uint32_t C, int GreenBits) {
  auto E = [](uint32_t V, int Bits) {
    const uint32_t Q = V >> (8 - Bits);
    // The top bits are repeated in the freed low bits, so 0 stays 0 and 255 stays 255. With 5
    // bits, 0x80 gives Q = 16, then 128 | 4 = 132.
    return (Q << (8 - Bits)) | (Q >> (2 * Bits - 8));
  };
  return Rgb(E(C & 255, 5), E((C >> 8) & 255, GreenBits), E((C >> 16) & 255, 5));
}

// An image that frees itself.
struct TImage {
  TBmpImage* I = CreateBmpImage(nullptr, nullptr);
  ~TImage() { FreeBmpImage(I); }
  // Returns the range of the frames added, or -1 if the data is refused. D is only borrowed for
  // the call.
  int32_t Load(const std::vector<uint8_t>& D, uint32_t Options = 0, uint32_t Transparent = clNone,
               int32_t Preset = 4) {
    return LoadBmpImageFromMemory(D.data(), Size(D), Options, 0, Transparent, 0, I, -1,
                                  BmpPresets[Preset]);
  }
  // The frame pointer is used unchecked, so N must name a loaded frame; the tests assert the range
  // that Load returns first.
  TBmpFrame& F(int32_t N) { return *BmpImageFrame(I, N); }
};

// Pixels of a frame (rendered for the reading when it renders on demand).
std::vector<uint32_t> ColourOf(TBmpFrame& F) {
  // True only if the bitmaps were made for this call; only then are they released again, after the
  // pixels have been copied out. A frame with lasting bitmaps keeps them.
  const bool R = RenderFrameOnDemand(F);
  std::vector<uint32_t> P = ReadDCPixels(F.Colour.DC);
  if (R) ReleaseRenderedFrame(F);
  return P;
}
std::vector<uint32_t> MaskOf(TBmpFrame& F) {
  const bool R = RenderFrameOnDemand(F);
  // A frame without a mask gives an empty vector, which callers can tell from an all-opaque mask
  // by its size.
  std::vector<uint32_t> P = F.Mask.DC ? ReadDCPixels(F.Mask.DC) : std::vector<uint32_t>();
  if (R) ReleaseRenderedFrame(F);
  return P;
}

// Counts the pixels whose channel difference from Want exceeds Tolerance; 0 demands an exact
// match.
int CountBad(const std::vector<uint32_t>& P, int W, int H, uint32_t (*Want)(int, int),
             int Tolerance = 0) {
  // A failed or wrongly sized read counts as all pixels bad, and the loop below never indexes past
  // the vector.
  if (P.size() != static_cast<size_t>(W * H)) return W * H;
  int Bad = 0;
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X)
      Bad += ChannelDiff(P[static_cast<size_t>(Y) * W + X], Want(X, Y)) > Tolerance;
  return Bad;
}

uint32_t Pat16As555(int X, int Y) {
  return Expand(Pat16(X, Y), 5);
}
uint32_t Pat16As565(int X, int Y) {
  return Expand(Pat16(X, Y), 6);
}

} // namespace

TEST(ImageLoading, BitmapFilesOfEveryDepth) {
  // The two 16-bit files differ in green: one keeps 5 bits, the other 6, so each needs its own
  // rounded pattern.
  const struct {
    const char* File;
    uint32_t (*Pattern)(int, int);
  } Files[] = {{"img_b1.bmp", Pat2},          {"img_b4.bmp", Pat16},  {"img_b8.bmp", Pat64},
               {"img_r8.bmp", Pat64},         {"img_r4.bmp", Pat16},  {"img_b16.bmp", Pat16As555},
               {"img_b16bf.bmp", Pat16As565}, {"img_b24.bmp", Pat16}, {"img_b32.bmp", Pat16}};
  // Each file is loaded twice, once with its bitmap made at once and once rendered on demand, and
  // must show the same pixels both ways.
  for (const auto& T : Files)
    for (uint32_t Options : {0u, static_cast<uint32_t>(ldOnDemandAll)}) {
      TImage Img;
      std::vector<uint8_t> Data = Fixture(T.File);
      ASSERT_EQ(Img.Load(Data, Options), MakeFrameRange(0, 1)) << T.File;
      // Frames that render on demand keep their own copy of the data.
      Data.assign(Data.size(), 0xCD);
      EXPECT_EQ(BmpImageFrameCount(Img.I), 1);
      EXPECT_EQ(BmpImageWidth(Img.I), 13);
      EXPECT_EQ(BmpImageHeight(Img.I), 7);
      TBmpFrame& F = Img.F(0);
      EXPECT_EQ(F.Colour.Bitmap == nullptr, Options != 0) << T.File;
      if (Options) {
        // The caller's buffer was overwritten above, so the frame must own both header and bits to
        // render correctly now.
        EXPECT_EQ(F.SourceFlags & srcOwnership, srcOwnsHeader | srcOwnsBits);
      }
      EXPECT_EQ(CountBad(ColourOf(F), 13, 7, T.Pattern), 0) << T.File << " " << Options;
    }
}

TEST(ImageLoading, PackedDibsAndDamagedBitmapFiles) {
  const std::vector<uint8_t> File = Fixture("img_b4.bmp");
  {
    TImage Img; // the same picture without its file header
    // A bitmap file header takes 14 bytes; what follows starts with the info header, which makes
    // it a packed DIB.
    const std::vector<uint8_t> Dib(File.begin() + 14, File.end());
    EXPECT_EQ(DetectImageType(Dib.data(), Size(Dib)), imgPlainDib);
    ASSERT_EQ(Img.Load(Dib), MakeFrameRange(0, 1));
    EXPECT_EQ(CountBad(ColourOf(Img.F(0)), 13, 7, Pat16), 0);
  }
  // Overwrites four bytes at a byte offset. Copying avoids an unaligned store, since header fields
  // such as the one at 10 don't lie on a multiple of four.
  auto Put32 = [](std::vector<uint8_t>& D, size_t At, uint32_t V) { std::memcpy(&D[At], &V, 4); };
  std::vector<uint8_t> PastEnd = File;
  Put32(PastEnd, 10, static_cast<uint32_t>(File.size()) + 1); // bits behind the data
  std::vector<uint8_t> Short(File.begin(), File.end() - 9);   // bits cut short
  // Offset 2 holds the file size. It is brought in line with the shortened data, so that the
  // missing pixel bytes are what gets the file refused.
  Put32(Short, 2, static_cast<uint32_t>(Short.size()));
  std::vector<uint8_t> InHeader = File;
  Put32(InHeader, 10, 20); // bits inside the info header
  std::vector<uint8_t> Colours = File;
  // The info header starts at 14 and its count of used colours lies 32 bytes in; 4 bits can index
  // only 16.
  Put32(Colours, 14 + 32, 200000); // more colours than 4 bits hold
  const struct {
    const char* Name;
    std::vector<uint8_t> Data;
  } Bad[] = {{"bit offset past the data", PastEnd},
             {"bits cut short", Short},
             {"bit offset inside the header", InHeader},
             {"too many colours", Colours},
             {"newer info header", Fixture("img_b16v5.bmp")},
             {"no picture", std::vector<uint8_t>(100, 7)}};
  // Each refused input gets a fresh image, which must stay without frames: a failed load leaves
  // nothing half added.
  for (const auto& B : Bad) {
    TImage Img;
    EXPECT_EQ(Img.Load(B.Data), -1) << B.Name;
    EXPECT_EQ(BmpImageFrameCount(Img.I), 0) << B.Name;
  }
  // A full-size RLE picture whose runs end early still loads.
  std::vector<uint8_t> Rle = Fixture("img_r8.bmp");
  Rle.resize(Rle.size() - 40);
  Put32(Rle, 2, static_cast<uint32_t>(Rle.size()));
  // The image size field lies 20 bytes into the info header. The pixel data starts at 1078 = 14 +
  // 40 + 256 * 4, after both headers and a full colour table, so the rest of the file is its size.
  Put32(Rle, 14 + 20, static_cast<uint32_t>(Rle.size()) - 1078);
  TImage Img;
  EXPECT_EQ(Img.Load(Rle), MakeFrameRange(0, 1));
  // Good data without an image to receive it also gives -1.
  EXPECT_EQ(
      LoadBmpImageFromMemory(File.data(), Size(File), 0, 0, clNone, 0, nullptr, -1, BmpPresets[4]),
      -1);
}

TEST(ImageLoading, FramesStraightFromBitmapFileData) {
  std::vector<uint8_t> File = Fixture("img_b4.bmp");
  TBmpFrame F;
  // On success the result is the number of bytes the picture takes in the data, here the whole
  // file; on failure it is 0. Passing Pal(3) as key colour also makes the frame build a mask.
  EXPECT_EQ(LoadFrameFromDIB(File.data(), Size(File), 0, 0, Pal(3), nullptr, F, BmpPresets[4]),
            Size(File))
      << "the file size field";
  ASSERT_NE(F.Mask.Bitmap, nullptr);
  // Pixels of the key colour are blackened in the colour bitmap; the others keep their colour.
  EXPECT_EQ(CountBad(ColourOf(F), 13, 7,
                     [](int X, int Y) { return Pat16(X, Y) == Pal(3) ? 0u : Pat16(X, Y); }),
            0);
  // F is used for a second load, so its bitmaps are freed first; the null check after that load
  // then speaks for the failed load alone.
  FreeBmpFrame(F);
  const uint32_t Past = static_cast<uint32_t>(File.size()) + 4;
  std::memcpy(&File[10], &Past, 4);
  EXPECT_EQ(LoadFrameFromDIB(File.data(), Size(File), 0, 0, clNone, nullptr, F, BmpPresets[4]), 0);
  EXPECT_EQ(F.Colour.Bitmap, nullptr);
}

TEST(ImageLoading, IconsCursorsAndTheirMasks) {
  const std::vector<uint8_t> Ico = Fixture("img_multi.ico");
  TImage Img;
  ASSERT_EQ(Img.Load(Ico), MakeFrameRange(0, 4));
  const int Sizes[] = {16, 32, 48, 256};
  for (int K = 0; K < 4; ++K) {
    TBmpFrame& F = Img.F(K);
    const int N = Sizes[K];
    EXPECT_EQ(F.Colour.Info.bmWidth, N);
    EXPECT_EQ(F.Colour.Info.bmHeight, N);
    EXPECT_EQ(F.Delay, -1);
    EXPECT_EQ(F.Disposal, 2);
    const std::vector<uint32_t> C = ColourOf(F), M = MaskOf(F);
    // Stops here if the mask is missing or has another size, because the loop below indexes it
    // directly.
    ASSERT_EQ(M.size(), static_cast<size_t>(N * N)) << N;
    int BadColour = 0, BadMask = 0;
    for (int Y = 0; Y < N; ++Y)
      for (int X = 0; X < N; ++X) {
        const size_t I = static_cast<size_t>(Y) * N + X;
        BadMask += (M[I] == White) != IconClear(X, Y);
        // Colours are compared only where the icon is opaque; under transparent pixels the mask
        // alone decides.
        if (!IconClear(X, Y)) BadColour += C[I] != IconColour(N, X, Y);
      }
    EXPECT_EQ(BadColour, 0) << N;
    EXPECT_EQ(BadMask, 0) << N;
  }
  EXPECT_EQ(BmpImageWidth(Img.I), 256) << "the bounds take the largest image";

  // A window of the images, inserted in front.
  EXPECT_EQ(LoadIconImages(Ico.data(), Size(Ico), 1, 2, BmpPresets[4], 0, Img.I, 0, 0),
            MakeFrameRange(0, 2));
  EXPECT_EQ(BmpImageFrameCount(Img.I), 6);
  EXPECT_EQ(Img.F(0).Colour.Info.bmWidth, 32);
  EXPECT_EQ(Img.F(1).Colour.Info.bmWidth, 48);

  TImage Cur;
  ASSERT_EQ(Cur.Load(Fixture("img_arrow.cur")), MakeFrameRange(0, 1));
  EXPECT_EQ(Cur.F(0).Colour.Info.bmWidth, 32);
  EXPECT_EQ(
      CountBad(MaskOf(Cur.F(0)), 32, 32, [](int X, int Y) { return IconClear(X, Y) ? White : 0u; }),
      0);

  TBmpFrame F;
  ASSERT_TRUE(LoadImageFileFrame(Ico.data(), Size(Ico), ldOnDemandAll, 0, BmpPresets[4], F));
  EXPECT_EQ(F.Colour.Bitmap, nullptr) << "renders on demand from its own copy";
  int32_t W, H;
  GetFrameSize(F, W, H);
  EXPECT_EQ(W, 16);
  EXPECT_EQ(H, 16);
  // Pixels come row by row from the top, so index 1 is X = 1, Y = 0.
  EXPECT_EQ(ColourOf(F)[1], IconColour(16, 1, 0));
  // This frame belongs to no TImage, so the test has to free it.
  FreeBmpFrame(F);
}

TEST(ImageLoading, JpegAndGif) {
  {
    TImage Img;
    ASSERT_EQ(Img.Load(Fixture("img_blocks.jpg")), MakeFrameRange(0, 1));
    EXPECT_EQ(BmpImageWidth(Img.I), 32);
    EXPECT_EQ(BmpImageHeight(Img.I), 24);
    // The picture is made of 8 by 8 blocks, four to a row: pixel (17, 9) lies in block 2 + 4 * 1 =
    // 6 and should show Pal(6). JPEG loses detail, hence the tolerance of 6 per channel.
    EXPECT_EQ(CountBad(
                  ColourOf(Img.F(0)), 32, 24,
                  [](int X, int Y) { return Pal((X / 8 + 4 * (Y / 8)) % 16); }, 6),
              0);
  }
  {
    TImage Img;
    ASSERT_EQ(Img.Load(Fixture("img_anim.gif"), ldOnDemandLater), MakeFrameRange(0, 3));
    TBmpImage* I = Img.I;
    EXPECT_EQ(I->LoopCount, 1) << "the file's NETSCAPE2.0 count";
    EXPECT_TRUE(I->Flags & bmiGifSource);
    EXPECT_EQ(BmpImageWidth(I), 20);
    EXPECT_EQ(BmpImageHeight(I), 12);
    const int Delays[] = {30, 40, 50}, Disposals[] = {1, 3, 2};
    for (int K = 0; K < 3; ++K) {
      EXPECT_EQ(Img.F(K).Delay, Delays[K]);
      EXPECT_EQ(Img.F(K).Disposal, Disposals[K]);
      // With ldOnDemandLater the first frame has its bitmap at once and the later two have none
      // until they are rendered.
      EXPECT_EQ(Img.F(K).Colour.Bitmap == nullptr, K > 0) << "on demand after the first";
    }
    TBmpFrame& F1 = Img.F(1);
    EXPECT_EQ(F1.X, 4);
    EXPECT_EQ(F1.Y, 2);
    // The top two bits tell what kind of key this is; 01 means the lower bits hold an index and
    // not a colour.
    EXPECT_EQ(F1.TransparentColour & 0xC0000000u, 0x40000000u) << "a palette index";
    // Frame 1 is a checkerboard: pixels with an odd X + Y are transparent, so white in the mask
    // and black in the colour bitmap.
    EXPECT_EQ(CountBad(MaskOf(F1), 8, 6, [](int X, int Y) { return (X + Y) % 2 ? White : 0u; }), 0);
    EXPECT_EQ(CountBad(ColourOf(F1), 8, 6,
                       [](int X, int Y) { return (X + Y) % 2 ? 0u : AnimColour(1, X, Y); }),
              0);
    EXPECT_EQ(
        CountBad(ColourOf(Img.F(2)), 20, 12, [](int X, int Y) { return AnimColour(2, X, Y); }), 0);
    EXPECT_TRUE(I->Flags & bmiNeedsBackground) << "frames dispose of themselves";
  }
  TImage Forever;
  ASSERT_EQ(Forever.Load(Fixture("img_forever.gif")), MakeFrameRange(0, 2));
  EXPECT_EQ(Forever.I->LoopCount, 0);
}

TEST(WriteImage, BitmapFilesReadBackWithTheirPixels) {
  // A 4-bit source has at most 16 colours, so even the smallest depth tried below can hold it
  // without loss.
  TImage Src;
  ASSERT_GE(Src.Load(Fixture("img_b4.bmp")), 0);
  // Refers to the bitmap inside Src, which must outlive it.
  const TMemBitmap& B = Src.F(0).Colour;
  const std::vector<uint32_t> Want = ReadDCPixels(B.DC);
  for (int Bits : {32, 24, 8, 4}) {
    for (uint32_t Compression : {0u, 1u, 2u}) {
      Str Data;
      const uint8_t* Pixels = nullptr;
      const int32_t N = MemBitmapToBmpFile(Data, Pixels, Bits, B, Compression);
      ASSERT_GT(N, 0) << Bits << " " << Compression;
      ASSERT_EQ(N, Data.Length());
      const BITMAPINFOHEADER* H = BmpFileInfo(Data.Ptr(), N);
      ASSERT_NE(H, nullptr);
      EXPECT_EQ(H->biBitCount, Bits);
      // The compression asked for need not suit the depth; BmpFileCompression tells which one the
      // file should really carry.
      EXPECT_EQ(H->biCompression, BmpFileCompression(Bits, Compression));
      // Pixels points into Data's own buffer, at the place the file header gives for the bits, so
      // it is good only while Data stays unchanged.
      EXPECT_EQ(Pixels, BmpFileBits(Data.Ptr(), N));
      TImage Back;
      ASSERT_EQ(LoadBmpImageFromMemory(Data.Ptr(), N, 0, 0, clNone, 0, Back.I, -1, BmpPresets[4]),
                MakeFrameRange(0, 1));
      EXPECT_EQ(ReadDCPixels(Back.F(0).Colour.DC), Want) << Bits << " " << Compression;
    }
  }
  // A bitmap that was never created yields 0 bytes.
  TMemBitmap Empty;
  Str Data;
  const uint8_t* Pixels;
  EXPECT_EQ(MemBitmapToBmpFile(Data, Pixels, 24, Empty, 0), 0);
}

TEST(WriteImage, IconDataReadsBackWithItsMask) {
  TImage Src;
  // The key colour Pal(3) makes the load build a mask, which the icon data needs for its
  // transparent pixels.
  ASSERT_GE(Src.Load(Fixture("img_b4.bmp"), 0, Pal(3)), 0);
  TBmpFrame& F = Src.F(0);
  ASSERT_NE(F.Mask.Bitmap, nullptr);
  const std::vector<uint32_t> Colour = ReadDCPixels(F.Colour.DC), Mask = ReadDCPixels(F.Mask.DC);
  for (int Bits : {8, 4}) {
    for (uint32_t Options :
         {0u, static_cast<uint32_t>(icoOptNoDir), static_cast<uint32_t>(icoOptBare)}) {
      Str Icon;
      const int32_t N = FrameToBitmapData(Icon, Bits, Options, F);
      ASSERT_GT(N, 0) << Bits;
      TBmpFrame Back;
      // The same loader has to recognise all three forms, with and without the leading directory.
      ASSERT_TRUE(LoadImageFileFrame(Icon.Ptr(), N, 0, 0, BmpPresets[4], Back)) << Options;
      EXPECT_EQ(ReadDCPixels(Back.Colour.DC), Colour) << Bits << " " << Options;
      EXPECT_EQ(ReadDCPixels(Back.Mask.DC), Mask) << Bits << " " << Options;
      FreeBmpFrame(Back);
    }
  }
  // 1 bit: black and white; the mask survives.
  Str Icon;
  ASSERT_GT(FrameToBitmapData(Icon, 1, 0, F), 0);
  TImage Back;
  ASSERT_GE(
      LoadBmpImageFromMemory(Icon.Ptr(), Icon.Length(), 0, 0, clNone, 0, Back.I, -1, BmpPresets[4]),
      0);
  // Only the mask is compared, as one bit per pixel can't hold the source's colours.
  EXPECT_EQ(ReadDCPixels(Back.F(0).Mask.DC), Mask);
  // A deep frame has no icon form at its own depth.
  TImage Deep;
  ASSERT_GE(Deep.Load(Fixture("img_b24.bmp"), 0, clNone, 3), 0);
  // A depth of 0 asks for the frame's own; the result 0 says that no icon data was made.
  EXPECT_EQ(FrameToBitmapData(Icon, 0, 0, Deep.F(0)), 0);
}
