// Picture data in memory: detection, icon data, the PNG decoder, bitmap
// file and icon writing (judged by ImageMagick and icoutils on the host),
// dithering, animation timing and the blitter's tiling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/DcBmpUt_bitmap.h"
#include "gfx/DcBmpUt_image.h"
#include "gfx/DcBmpUt_testutil.h"
#include "gfx/Dcout.h"

using namespace bmptest;

namespace {

// Fixed paths of the outside programs that judge the results. Tests that need one skip themselves
// when it is not installed.
const char* const Convert = "/usr/bin/convert";
const char* const Icotool = "/usr/bin/icotool";

int32_t Size(const std::vector<uint8_t>& D) {
  return static_cast<int32_t>(D.size());
}

// Builds a header with chosen compression and image size, followed by zero bytes. Detection
// decides on the header alone, so the pixels need no content; the filler only makes the data
// longer than a header.
std::vector<uint8_t> HeaderBytes(int32_t W, int32_t H, int32_t Bits, uint32_t Compression,
                                 uint32_t SizeImage) {
  BITMAPINFOHEADER Hd;
  InitBitmapInfoHeader(Hd, W, H, Bits);
  Hd.biCompression = Compression;
  Hd.biSizeImage = SizeImage;
  std::vector<uint8_t> D(sizeof Hd + 1024 + 4096, 0);
  std::memcpy(D.data(), &Hd, sizeof Hd);
  return D;
}

// The colour of pixel (X, Y) of an icon image (top row 0) and its mask bit.
uint32_t IconPixel(const TIconImageInfo& I, int32_t X, int32_t Y, bool& Clear) {
  const BITMAPINFOHEADER& H = *I.ColourHeader;
  // ReadPixelAt is given the stored row, so the top row, Y = 0, is the last one in memory:
  // H.biHeight - 1.
  const int32_t Row = H.biHeight - 1 - Y; // bottom-up
  Clear = ReadPixelAt(I.MaskBits, X, Row, true, 1, H.biHeight, H.biWidth) != 0;
  const uint32_t V = ReadPixelAt(I.ColourBits, X, Row, true, H.biBitCount, H.biHeight, H.biWidth);
  if (H.biBitCount <= 8) {
    // The colour table directly follows the header, in the same block that EnumIconImages passes
    // to its callback.
    const RGBQUAD* T = reinterpret_cast<const RGBQUAD*>(I.ColourHeader + 1);
    return Rgb(T[V].rgbRed, T[V].rgbGreen, T[V].rgbBlue);
  }
  // At 24 and 32 bits blue is the lowest byte and red the third.
  return Rgb((V >> 16) & 255, (V >> 8) & 255, V & 255);
}

} // namespace

TEST(ImageDetect, KindsOfDataAndTheirEdges) {
  std::vector<uint8_t> Gif6 = {'G', 'I', 'F', '8', '9', 'a'};
  std::vector<uint8_t> Gif7 = Gif6;
  Gif7.push_back(0);
  // The sizes the cases are built from: C is 16 * 16 = 256 bytes, and M is 8 mask rows of 4 bytes,
  // 32. As an icon DIB the same header describes a 16 x 8 picture, so C / 2 + M is 160.
  const int32_t C = DibImageSize(16, 16, 8), M = DibImageSize(16, 8, 1);
  std::vector<uint8_t> OffsetPastEnd = Fixture("img_b24.bmp");
  // Sets the low half of the pixel offset at byte 10 to 0x7FFF, which puts it at 32767 or more.
  OffsetPastEnd[10] = 0xFF, OffsetPastEnd[11] = 0x7F;
  const struct {
    const char* Name;
    std::vector<uint8_t> Data;
    int32_t Kind;
  } Cases[] = {
      {"six GIF signature bytes", Gif6, imgUnknown},
      {"GIF signature and one more byte", Gif7, imgGif},
      {"bitmap file", Fixture("img_b24.bmp"), imgBmpFile},
      {"bitmap file with a 124-byte info header", Fixture("img_b16v5.bmp"), imgUnknown},
      {"bitmap file whose bits lie past its end", OffsetPastEnd, imgUnknown},
      {"icon", Fixture("img_multi.ico"), imgIcon},
      {"cursor", Fixture("img_arrow.cur"), imgCursor},
      {"JPEG", Fixture("img_blocks.jpg"), imgJpeg},
      {"packed DIB", HeaderBytes(16, 16, 8, 0, C), imgPlainDib},
      {"packed DIB, image size 0", HeaderBytes(16, 16, 8, 0, 0), imgPlainDib},
      {"packed DIB, half the size", HeaderBytes(16, 16, 8, 0, C / 2), imgIconDib},
      {"icon DIB, colour and mask", HeaderBytes(16, 16, 8, 0, C / 2 + M), imgIconDib},
      {"bit fields with image size 0", HeaderBytes(16, 16, 32, 3, 0), imgUnknown},
      {"unknown compression", HeaderBytes(16, 16, 8, 4, C), imgUnknown},
      {"text", std::vector<uint8_t>(60, 'x'), imgUnknown},
  };
  for (const auto& T : Cases)
    EXPECT_EQ(DetectImageType(T.Data.data(), Size(T.Data)), T.Kind) << T.Name;
  EXPECT_EQ(DetectImageType(nullptr, 100), imgUnknown);
  // A header cut short is never read past the data.
  std::vector<uint8_t> Short = HeaderBytes(16, 16, 8, 0, C);
  // One byte less than the 40 of the header, so neither DIB test may accept the data.
  EXPECT_EQ(DetectImageType(Short.data(), 39), imgUnknown);
}

TEST(ImageDetect, CheckDibHeaderRules) {
  // The defaults describe a valid header, so each case below spoils one thing and shows that this
  // alone changes the answer.
  auto Check = [](int32_t W, int32_t H, int32_t Bits, uint32_t Comp, uint32_t Img,
                  uint32_t Size = 40, uint16_t Planes = 1) {
    BITMAPINFOHEADER Hd;
    InitBitmapInfoHeader(Hd, W, H, Bits);
    Hd.biCompression = Comp;
    Hd.biSizeImage = Img;
    Hd.biSize = Size;
    Hd.biPlanes = Planes;
    return CheckDibHeader(Hd);
  };
  // Seven pixels of 24 bits take 21 bytes, padded to 24, so ten rows make 240. Half of that, 120,
  // reads as an icon DIB. 241 is refused, as it is none of 240, 120 and 120 + 20 for the mask.
  const int32_t C = DibImageSize(7, 10, 24);
  EXPECT_EQ(Check(7, 10, 24, 0, C), 1);
  EXPECT_EQ(Check(7, -10, 24, 0, C), 1) << "top-down";
  EXPECT_EQ(Check(7, 10, 24, 0, 0), 1);
  // Bit fields are accepted only with the exact image size; 0 would not do here.
  EXPECT_EQ(Check(7, 10, 32, 3, DibImageSize(7, 10, 32)), 1);
  EXPECT_EQ(Check(7, 10, 8, 1, 123), 1) << "RLE sizes are not computed";
  EXPECT_EQ(Check(7, 10, 24, 0, C / 2), 2);
  EXPECT_EQ(Check(7, 10, 24, 0, C + 1), 0);
  EXPECT_EQ(Check(0, 10, 24, 0, C), 0);
  EXPECT_EQ(Check(7, 10, 3, 0, 0), 0);
  EXPECT_EQ(Check(7, 10, 24, 0, C, 108), 0);
  EXPECT_EQ(Check(7, 10, 24, 0, C, 40, 2), 0);
  EXPECT_EQ(Check(7, 10, 24, 5, C), 0);
  // The image size overflows, which must give 0 although the size field itself is 0.
  EXPECT_EQ(Check(0x7FFFFFFF, 0x7FFFFFFF, 32, 0, 0), 0) << "size overflow";
}

TEST(IconData, FixtureImagesMatchThePatternsTheyWereMadeFrom) {
  const std::vector<uint8_t> Ico = Fixture("img_multi.ico");
  ASSERT_TRUE(IsIconDirData(Ico.data(), Size(Ico)));
  EXPECT_EQ(IconImageCount(Ico.data(), Size(Ico), IconDataKind(Ico.data(), Size(Ico))), 4);
  EXPECT_EQ(IconDataSize(Ico.data(), Size(Ico)), Size(Ico)) << "the last image ends the data";
  // What the callback notes for one image. Wrong pixels are counted rather than reported one by
  // one, so a broken image gives one failure and not thousands.
  struct TSeen {
    int32_t Index, Width, Height, Bits;
    bool Png;
    int32_t BadColour = 0, BadMask = 0;
  };
  std::vector<TSeen> Seen;
  // The callback captures nothing; its results travel through the User pointer. That is why the
  // vector's address is passed and cast back inside.
  EXPECT_EQ(EnumIconImages(Ico.data(), Size(Ico), 0, -1, &Seen,
                           [](const TIconImageInfo& I, void* U) {
                             auto& S = *static_cast<std::vector<TSeen>*>(U);
                             const int32_t W = I.ColourHeader->biWidth;
                             const int32_t H = I.ColourHeader->biHeight;
                             TSeen T{I.Index, W, H, I.ColourHeader->biBitCount, I.Png};
                             for (int32_t Y = 0; Y < H; ++Y)
                               for (int32_t X = 0; X < W; ++X) {
                                 bool Clear;
                                 const uint32_t P = IconPixel(I, X, Y, Clear);
                                 // The mask is compared at each pixel, but the colour only where
                                 // the picture is opaque. Under a transparent pixel the colour
                                 // means nothing, and for PNG images it is replaced by black.
                                 if (Clear != IconClear(X, Y)) ++T.BadMask;
                                 if (!Clear && P != IconColour(W, X, Y)) ++T.BadColour;
                               }
                             S.push_back(T);
                             return true;
                           }),
            4);
  // In the order of the directory. A PNG image is handed out as 32-bit pixels, hence the last 32.
  const int32_t Sizes[] = {16, 32, 48, 256}, Bits[] = {4, 8, 32, 32};
  ASSERT_EQ(Seen.size(), 4u);
  for (int K = 0; K < 4; ++K) {
    EXPECT_EQ(Seen[K].Width, Sizes[K]);
    EXPECT_EQ(Seen[K].Height, Sizes[K]);
    EXPECT_EQ(Seen[K].Bits, Bits[K]);
    EXPECT_EQ(Seen[K].Png, K == 3) << "the 256-pixel image is a PNG stream";
    EXPECT_EQ(Seen[K].BadColour, 0) << Sizes[K];
    EXPECT_EQ(Seen[K].BadMask, 0) << Sizes[K];
  }
  // A window of the images.
  int32_t Count = 0;
  // Start 1 and Count 2 must give exactly the images 1 and 2. Info.Index is the place in the
  // directory, not a count from Start.
  EnumIconImages(Ico.data(), Size(Ico), 1, 2, &Count, [](const TIconImageInfo& I, void* U) {
    EXPECT_TRUE(I.Index == 1 || I.Index == 2);
    ++*static_cast<int32_t*>(U);
    return true;
  });
  EXPECT_EQ(Count, 2);
}

TEST(IconData, OffsetsAndSizesAreCheckedAgainstTheData) {
  const std::vector<uint8_t> Ico = Fixture("img_multi.ico");
  // Lists the widths of the images that still come through, so a case shows at once which one was
  // dropped and that the others survive.
  auto Images = [](const std::vector<uint8_t>& D) {
    std::vector<int32_t> Out;
    EnumIconImages(D.data(), Size(D), 0, -1, &Out, [](const TIconImageInfo& I, void* U) {
      static_cast<std::vector<int32_t>*>(U)->push_back(I.ColourHeader->biWidth);
      return true;
    });
    return Out;
  };
  auto Put32 = [](std::vector<uint8_t>& D, size_t At, uint32_t V) { std::memcpy(&D[At], &V, 4); };
  {
    std::vector<uint8_t> D = Ico; // entry 2's image offset past the end
    // The second entry starts at 6 + 16 and holds its offset 12 bytes in, at 34. Only the 32-pixel
    // image may go missing.
    Put32(D, 6 + 16 + 12, static_cast<uint32_t>(D.size()) + 100);
    EXPECT_EQ(Images(D), (std::vector<int32_t>{16, 48, 256}));
  }
  {
    std::vector<uint8_t> D = Ico; // entry 1's size reaches past the end
    // The size field lies 8 bytes into the first entry. IsIconDirData adds up all sizes and so
    // rejects the whole data, while the enumeration drops only the image concerned.
    Put32(D, 6 + 8, 0xFFFFFF00u);
    EXPECT_FALSE(IsIconDirData(D.data(), Size(D)));
    EXPECT_EQ(Images(D), (std::vector<int32_t>{32, 48, 256}));
  }
  {
    std::vector<uint8_t> D = Ico; // entry 3 points into the directory
    // Four entries end at 6 + 4 * 16 = 70, so offset 10 would take directory bytes for an image.
    Put32(D, 6 + 3 * 16 + 12, 10);
    EXPECT_EQ(Images(D), (std::vector<int32_t>{16, 32, 48}));
  }
  {
    std::vector<uint8_t> D = Ico; // a directory claiming more entries than the data holds
    // Claims 0x7FFF = 32767 entries. The count is cut to the entries the data has room for, and an
    // image must also lie behind the claimed end of the directory, 6 + 32767 * 16 = 524278.
    D[4] = 0xFF, D[5] = 0x7F;
    EXPECT_FALSE(IsIconDirData(D.data(), Size(D)));
    EXPECT_LE(Images(D).size(), 4u);
  }
  // Every prefix of the data is read without touching bytes past it.
  for (size_t N = 0; N < Ico.size(); N += 97) {
    // A separate copy of just N bytes, so that a memory checker can notice a read past the cut.
    // The first round uses no bytes at all; the step of 97 keeps the number of rounds down.
    std::vector<uint8_t> D(Ico.begin(), Ico.begin() + static_cast<std::ptrdiff_t>(N));
    EXPECT_LE(Images(D).size(), 4u);
  }
  // Width bytes of 0 (256) and 128 and more name real images.
  {
    std::vector<uint8_t> D = Ico;
    // Changes the width byte of the third entry. The enumeration takes width and height from the
    // image's own header, so all four images must still come out.
    D[6 + 2 * 16] = 200;
    EXPECT_EQ(Images(D).size(), 4u);
  }
}

TEST(IconData, SingleImageFormsAndPointers) {
  const std::vector<uint8_t> Ico = Fixture("img_multi.ico");
  int32_t Bytes = 0;
  const uint8_t* Img = IconImageData(Ico.data(), Size(Ico), icoDir, 1, Bytes);
  ASSERT_NE(Img, nullptr);
  // The bare DIB and the entry-plus-DIB forms of the 32 x 32 image.
  std::vector<uint8_t> Bare(Img, Img + Bytes);
  // Bytes 22 to 37 are the second entry. Its offset field still holds the place in the full file,
  // which does no harm, since the entry form expects its DIB right behind the 16 bytes.
  std::vector<uint8_t> Entry(Ico.begin() + 6 + 16, Ico.begin() + 6 + 32);
  Entry.insert(Entry.end(), Bare.begin(), Bare.end());
  EXPECT_EQ(IconDataKind(Bare.data(), Size(Bare)), icoDib);
  EXPECT_EQ(IconDataKind(Entry.data(), Size(Entry)), icoEntry);
  EXPECT_EQ(IconDibStart(icoEntry), 16);
  EXPECT_EQ(DetectImageType(Bare.data(), Size(Bare)), imgIconDib);
  // Both forms must lead to the same single image, with the doubled height of the DIB brought back
  // to 32.
  for (const auto* D : {&Bare, &Entry}) {
    int32_t N = 0;
    EnumIconImages(D->data(), Size(*D), 0, -1, &N, [](const TIconImageInfo& I, void* U) {
      EXPECT_EQ(I.ColourHeader->biWidth, 32);
      EXPECT_EQ(I.ColourHeader->biHeight, 32);
      ++*static_cast<int32_t*>(U);
      return true;
    });
    EXPECT_EQ(N, 1);
  }
  const BITMAPINFOHEADER* Dib = IconImageDib(Bare.data(), Size(Bare), icoDib, 0);
  const uint8_t *Colour, *Mask;
  ASSERT_TRUE(IconImagePointers(Dib, Size(Bare), Colour, Mask));
  // Header and full table take 40 + 1024 = 1064 bytes. The colour rows of 32 bytes need no
  // padding, so the mask follows 1024 bytes later.
  EXPECT_EQ(Colour, Bare.data() + 40 + 256 * 4);
  EXPECT_EQ(Mask, Colour + 32 * 32);
  EXPECT_FALSE(IconImagePointers(Dib, Size(Bare) - 1, Colour, Mask)) << "mask cut short";
}

TEST(Png, DecodesWhatImageMagickWrites) {
  if (!gfxtest::HaveTool(Convert)) GTEST_SKIP() << "ImageMagick is not installed";
  // A colour picture with alpha and a grey one with alpha, written in each
  // colour type and depth of the format.
  const int W = 23, H = 11;
  // Builds a PAM file: a text header, then the raw samples row by row. Width and height are
  // written out in the header text, so 23 and 11 must be changed there whenever W and H change.
  auto Pam = [&](const char* Tuple, int Depth, auto Pixel) {
    std::string Head = "P7\nWIDTH 23\nHEIGHT 11\nDEPTH " + std::to_string(Depth) +
                       "\nMAXVAL 255\nTUPLTYPE " + Tuple + "\nENDHDR\n";
    std::vector<uint8_t> D(Head.begin(), Head.end());
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W; ++X) Pixel(D, X, Y);
    return D;
  };
  // Columns 0, 7, 14 and 21 are transparent, the ones after them have alpha 128, and the rest are
  // opaque, so the alpha of a row takes three values.
  auto Alpha = [](int X) { return static_cast<uint8_t>(X % 7 == 0 ? 0 : X % 7 == 1 ? 128 : 255); };
  const std::string Colour = gfxtest::Scratch("png_rgba.pam"),
                    Grey = gfxtest::Scratch("png_ga.pam");
  gfxtest::WriteAll(Colour, Pam("RGB_ALPHA", 4, [&](std::vector<uint8_t>& D, int X, int Y) {
                      // PAM wants red first, so the low byte of the pattern's value goes out as
                      // red, then green and blue.
                      const uint32_t C = Pat16(X, Y);
                      D.insert(D.end(), {static_cast<uint8_t>(C), static_cast<uint8_t>(C >> 8),
                                         static_cast<uint8_t>(C >> 16), Alpha(X)});
                    }));
  gfxtest::WriteAll(Grey, Pam("GRAYSCALE_ALPHA", 2, [&](std::vector<uint8_t>& D, int X, int Y) {
                      D.insert(D.end(), {static_cast<uint8_t>((X * 37 + Y * 11) % 256), Alpha(X)});
                    }));
  const struct {
    const char* Name;
    const std::string& Source;
    const char* Options;
  } Kinds[] = {
      {"rgba8", Colour, "PNG32:"},
      {"rgb8", Colour, "-alpha off PNG24:"},
      {"palette", Colour, "-alpha off PNG8:"},
      {"palette with alpha", Colour, "PNG8:"},
      {"rgba16", Colour, "PNG64:"},
      {"rgb16", Colour, "-alpha off PNG48:"},
      {"interlaced rgba", Colour, "-interlace PNG PNG32:"},
      {"interlaced palette", Colour, "-alpha off -interlace PNG PNG8:"},
      {"grey alpha", Grey, "-define png:color-type=4 PNG:"},
      {"grey16", Grey, "-alpha off -define png:color-type=0 -define png:bit-depth=16 PNG:"},
      {"grey8", Grey, "-alpha off -define png:color-type=0 -define png:bit-depth=8 PNG:"},
      {"grey4", Grey, "-alpha off -define png:color-type=0 -define png:bit-depth=4 PNG:"},
      {"grey2", Grey, "-alpha off -define png:color-type=0 -define png:bit-depth=2 PNG:"},
      {"grey1", Grey, "-alpha off -define png:color-type=0 -define png:bit-depth=1 PNG:"},
      {"interlaced grey2", Grey,
       "-alpha off -interlace PNG -define png:color-type=0 -define png:bit-depth=2 PNG:"},
  };
  for (const auto& K : Kinds) {
    const std::string Png = gfxtest::Scratch("k.png"), Raw = gfxtest::Scratch("k.rgba");
    // The options end in a format prefix such as PNG32:, so the file name must follow without a
    // space.
    ASSERT_TRUE(gfxtest::Run(std::string(Convert) + " " + K.Source + " " + K.Options + Png))
        << K.Name;
    // The expected pixels are read back from the PNG, not taken from the source. What is lost in
    // going to a palette or to fewer bits is then the same on both sides and does not count as an
    // error.
    ASSERT_TRUE(gfxtest::Run(std::string(Convert) + " " + Png + " -depth 8 rgba:" + Raw)) << K.Name;
    const std::vector<uint8_t> Data = gfxtest::ReadAll(Png), Want = gfxtest::ReadAll(Raw);
    TPngPicture P;
    ASSERT_TRUE(DecodePng(Data.data(), Size(Data), P)) << K.Name;
    ASSERT_EQ(P.Width, W);
    ASSERT_EQ(P.Height, H);
    ASSERT_EQ(Want.size(), static_cast<size_t>(W * H * 4)) << K.Name;
    int Bad = 0;
    for (size_t I = 0; I < Want.size() / 4; ++I) {
      const uint8_t* G = &P.Bgra[4 * I];
      const uint8_t* E = &Want[4 * I];
      // Colours under full transparency are not defined by every writer.
      if (E[3] == 0 && G[3] == 0) continue;
      // The decoder stores blue first and the raw file red first, so bytes 0 and 2 change places.
      if (G[2] != E[0] || G[1] != E[1] || G[0] != E[2] || G[3] != E[3]) ++Bad;
    }
    EXPECT_EQ(Bad, 0) << K.Name;
  }
}

TEST(Png, DamagedDataIsRefused) {
  // A minimal 1 x 1 grey picture built by hand.
  auto Chunk = [](std::vector<uint8_t>& D, const char* Type, std::vector<uint8_t> Body) {
    const uint32_t N = static_cast<uint32_t>(Body.size());
    for (int S = 24; S >= 0; S -= 8) D.push_back(static_cast<uint8_t>(N >> S));
    D.insert(D.end(), Type, Type + 4);
    D.insert(D.end(), Body.begin(), Body.end());
    for (int I = 0; I < 4; ++I) D.push_back(0); // CRCs are not checked
  };
  // Takes the colour type before the depth, while the header chunk stores the depth first. Type 3
  // gets a palette with a single colour, so any index above 0 lies outside it.
  auto Picture = [&](uint32_t W, uint32_t H, uint8_t Type, uint8_t Depth,
                     std::vector<uint8_t> Idat) {
    std::vector<uint8_t> D = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> Ihdr;
    for (uint32_t V : {W, H})
      for (int S = 24; S >= 0; S -= 8) Ihdr.push_back(static_cast<uint8_t>(V >> S));
    Ihdr.insert(Ihdr.end(), {Depth, Type, 0, 0, 0});
    Chunk(D, "IHDR", Ihdr);
    if (Type == 3) Chunk(D, "PLTE", {10, 20, 30});
    Chunk(D, "IDAT", Idat);
    Chunk(D, "IEND", {});
    return D;
  };
  // zlib streams of the filtered rows (stored blocks).
  auto Stored = [](std::vector<uint8_t> Raw) {
    const uint16_t N = static_cast<uint16_t>(Raw.size());
    std::vector<uint8_t> Z = {0x78,
                              0x01,
                              0x01,
                              static_cast<uint8_t>(N),
                              static_cast<uint8_t>(N >> 8),
                              static_cast<uint8_t>(~N),
                              static_cast<uint8_t>(~N >> 8)};
    Z.resize(7 + Raw.size());
    std::copy(Raw.begin(), Raw.end(), Z.begin() + 7);
    uint32_t A = 1, B = 0;
    // The running sums of Adler-32; B must be updated after A. For the bytes 0 and 77, A goes 1,
    // 78 and B goes 1, 79, so the checksum is 0x004F004E.
    for (uint8_t C : Raw) A = (A + C) % 65521, B = (B + A) % 65521;
    const uint32_t Adler = (B << 16) | A;
    for (int S = 24; S >= 0; S -= 8) Z.push_back(static_cast<uint8_t>(Adler >> S));
    return Z;
  };
  TPngPicture P;
  // Each row starts with its filter byte, here 0 for none, and one grey sample follows.
  std::vector<uint8_t> Good = Picture(1, 1, 0, 8, Stored({0, 77}));
  ASSERT_TRUE(DecodePng(Good.data(), Size(Good), P));
  EXPECT_EQ(P.Bgra, (std::vector<uint8_t>{77, 77, 77, 255}));
  // A palette index past the palette is opaque black.
  std::vector<uint8_t> Pal = Picture(2, 1, 3, 8, Stored({0, 0, 5}));
  ASSERT_TRUE(DecodePng(Pal.data(), Size(Pal), P));
  EXPECT_EQ(P.Bgra, (std::vector<uint8_t>{30, 20, 10, 255, 0, 0, 0, 255}));
  // Each picture breaks one rule. A height of 2 needs 4 bytes of rows and gets 2, for example, and
  // 8000 x 8000 pixels of 8 bytes would need 512,000,000 bytes.
  const struct {
    const char* Name;
    std::vector<uint8_t> Data;
  } Bad[] = {
      {"unknown filter", Picture(1, 1, 0, 8, Stored({9, 77}))},
      {"rows missing", Picture(1, 2, 0, 8, Stored({0, 77}))},
      {"bad depth for colour type", Picture(1, 1, 2, 4, Stored({0, 77}))},
      {"zero width", Picture(0, 1, 0, 8, Stored({0, 77}))},
      // Huge sides with a few bytes of data: refused before any allocation.
      {"8000 x 8000 RGBA16 from 20 bytes", Picture(8000, 8000, 6, 16, Stored({0, 77}))},
      {"larger than the decoder takes", Picture(20000, 1, 0, 8, Stored({0, 77}))},
      {"signature only", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}},
  };
  for (const auto& B : Bad) EXPECT_FALSE(DecodePng(B.Data.data(), Size(B.Data), P)) << B.Name;
  // Cut anywhere before the end of the image data: refused, nothing read past the cut.
  const size_t IdatEnd = Good.size() - 12;
  for (size_t N = 0; N < IdatEnd; ++N) {
    const std::vector<uint8_t> Cut(Good.begin(), Good.begin() + static_cast<std::ptrdiff_t>(N));
    EXPECT_FALSE(DecodePng(Cut.data(), static_cast<int32_t>(N), P)) << N;
  }
}

TEST(BmpFileWriting, ImageMagickReadsTheWrittenPixels) {
  if (!gfxtest::HaveTool(Convert)) GTEST_SKIP() << "ImageMagick is not installed";
  // At a width of 13 every depth but 32 bits has padding at the end of a row: 2 bytes grow to 4 at
  // 1 bit, 7 to 8 at 4 bits, 13 to 16 at 8 bits and 39 to 40 at 24 bits. Wrong row lengths would
  // shift the picture.
  const int W = 13, H = 7;
  std::vector<uint32_t> Table16, Idx16, Idx2, Colours;
  for (int I = 0; I < 16; ++I) Table16.push_back(Pal(I));
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      // These indices must select the colours of Pat16, because the check below expects that
      // pattern at 4 and 8 bits.
      Idx16.push_back((X * 3 + Y * 5) % 16);
      Idx2.push_back(Pat2(X, Y) ? 1 : 0);
      Colours.push_back(Pat64(X, Y));
    }
  const struct {
    int Bits;
    TDib Dib;
  } Cases[] = {
      {1, MakeDib(W, H, 1, {Pal(0), Pal(1)}, Idx2)}, {4, MakeDib(W, H, 4, Table16, Idx16)},
      {8, MakeDib(W, H, 8, Table16, Idx16)},         {24, MakeDib(W, H, 24, {}, Colours)},
      {32, MakeDib(W, H, 32, {}, Colours)},
  };
  // ImageMagick reads the file and gives the pattern's pixels.
  auto CheckWith = [&](const Str& File, int32_t N, int Bits) {
    ASSERT_EQ(N, File.Length());
    EXPECT_EQ(DetectImageType(File.Ptr(), N), imgBmpFile);
    const std::string Path = gfxtest::Scratch("w.bmp"), Raw = gfxtest::Scratch("w.rgb");
    gfxtest::WriteAll(Path, std::vector<uint8_t>(File.Ptr(), File.Ptr() + N));
    ASSERT_TRUE(gfxtest::Run(std::string(Convert) + " " + Path + " -depth 8 rgb:" + Raw));
    const std::vector<uint8_t> Got = gfxtest::ReadAll(Raw);
    ASSERT_EQ(Got.size(), static_cast<size_t>(W * H * 3)) << Bits;
    int Bad = 0;
    for (int I = 0; I < W * H; ++I) {
      const int X = I % W, Y = I / W;
      // The 1-bit image was made from Pat2, the palette images from Pat16 and the others from
      // Pat64, so the expected colour depends on the depth.
      const uint32_t Want = Bits == 1 ? Pat2(X, Y) : Bits <= 8 ? Pat16(X, Y) : Pat64(X, Y);
      if (Rgb(Got[3 * I], Got[3 * I + 1], Got[3 * I + 2]) != Want) ++Bad;
    }
    EXPECT_EQ(Bad, 0) << Bits << " bits";
  };
  for (const auto& C : Cases) {
    TDib D = C.Dib;
    Str File;
    const int32_t N = MakeBmpFileData(File, D.Header(), D.HeaderSize, D.Bits(),
                                      static_cast<int32_t>(D.Header()->biSizeImage));
    CheckWith(File, N, C.Bits);
    if (C.Bits != 4 && C.Bits != 8) continue;
    // The same pixels run-length encoded.
    std::vector<uint8_t> Rle;
    ASSERT_TRUE(EncodeRleDib(D.Bits(), W, H, C.Bits, Rle));
    // The encoded file needs its own header: the method must match the bit count, and the image
    // size is now the length of the encoded data. The palette behind the header is carried over
    // unchanged.
    BITMAPINFOHEADER RH = *D.Header();
    RH.biCompression = C.Bits == 8 ? BI_RLE8 : BI_RLE4;
    RH.biSizeImage = static_cast<DWORD>(Rle.size());
    std::vector<uint8_t> Head(D.Data.begin(), D.Data.begin() + D.HeaderSize);
    std::memcpy(Head.data(), &RH, sizeof RH);
    Str RleFile;
    const int32_t RN = MakeBmpFileData(RleFile, reinterpret_cast<BITMAPINFOHEADER*>(Head.data()),
                                       D.HeaderSize, Rle.data(), Size(Rle));
    CheckWith(RleFile, RN, C.Bits);
  }
}

TEST(BmpFileWriting, RunLengthEncodingOfEveryRowShape) {
  // Runs, lone pixels, pairs and absolute stretches of every length, odd widths.
  for (int Bits : {8, 4})
    for (int W : {1, 2, 3, 5, 17, 300}) {
      const int H = 3;
      std::vector<uint32_t> Idx;
      for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
          Idx.push_back(
              static_cast<uint32_t>(((X / (1 + Y)) * 7 + (X % 5 == 0)) % (Bits == 8 ? 256 : 16)));
      std::vector<uint32_t> Table(Bits == 8 ? 256 : 16, 0);
      TDib D = MakeDib(W, H, Bits, Table, Idx);
      // The target is filled with 0xEE rather than 0, so that pixels the decoder leaves out are
      // likely to show as differences.
      std::vector<uint8_t> Rle, Back(D.Header()->biSizeImage, 0xEE);
      ASSERT_TRUE(EncodeRleDib(D.Bits(), W, H, Bits, Rle));
      ASSERT_TRUE(DecodeRleDib(Rle.data(), Size(Rle), Back.data(), Size(Back), W,
                               Bits == 8 ? BI_RLE8 : BI_RLE4, Bits, H));
      int Bad = 0;
      for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
          Bad += ReadPixelAt(Back.data(), X, Y, true, Bits, H, W) !=
                 ReadPixelAt(D.Bits(), X, Y, true, Bits, H, W);
      EXPECT_EQ(Bad, 0) << Bits << " bits, width " << W;
    }
  std::vector<uint8_t> Out;
  uint8_t Px[4] = {};
  // Only 8 and 4 bits have a run-length form, so 24 bits must be refused.
  EXPECT_FALSE(EncodeRleDib(Px, 1, 1, 24, Out));
}

TEST(IconWriting, IcotoolAndImageMagickReadTheWrittenIcon) {
  if (!gfxtest::HaveTool(Convert) || !gfxtest::HaveTool(Icotool))
    GTEST_SKIP() << "ImageMagick or icoutils is not installed";
  const int W = 24, H = 20;
  // The width of 24 fills three bytes of a mask row, which is padded to four, and it differs from
  // the height so that a mix-up of the two would show.
  std::vector<uint32_t> Table, Idx, Mask;
  for (int I = 0; I < 16; ++I) Table.push_back(Pal(I));
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      Mask.push_back(IconClear(X, Y) ? 1 : 0);
      // Opaque pixels must agree with IconColour(W, X, Y), which is why the width is part of the
      // sum. Clear pixels get index 0 and are told apart by the mask alone.
      Idx.push_back(IconClear(X, Y) ? 0 : (X * 3 + Y * 5 + W) % 16);
    }
  for (int Bits : {4, 8}) {
    TDib C = MakeDib(W, H, Bits, Table, Idx), M = MakeDib(W, H, 1, {Pal(0), Pal(1)}, Mask);
    Str CF, MF, Icon;
    MakeBmpFileData(CF, C.Header(), C.HeaderSize, C.Bits(),
                    static_cast<int32_t>(C.Header()->biSizeImage));
    MakeBmpFileData(MF, M.Header(), M.HeaderSize, M.Bits(),
                    static_cast<int32_t>(M.Header()->biSizeImage));
    // With 4 bits the result is 446 bytes: 22 for directory and entry, 104 for header and palette,
    // 240 for colour and 80 for the mask.
    const int32_t N = BmpFilesToIconData(Icon, CF, MF, 0);
    ASSERT_GT(N, 0);
    EXPECT_EQ(DetectImageType(Icon.Ptr(), N), imgIcon);
    const std::string Path = gfxtest::Scratch("w.ico"), Out = gfxtest::Scratch("w.png");
    const std::string Raw = gfxtest::Scratch("w.rgba");
    gfxtest::WriteAll(Path, std::vector<uint8_t>(Icon.Ptr(), Icon.Ptr() + N));
    ASSERT_TRUE(gfxtest::Run(std::string(Icotool) + " -x -o " + Out + " " + Path)) << Bits;
    // Two independent readers judge the same icon, so a mistake that one of them tolerates can
    // still be caught by the other.
    for (const std::string& From : {Out, Path}) { // icotool's extraction and ImageMagick
      ASSERT_TRUE(gfxtest::Run(std::string(Convert) + " '" + From + "' -depth 8 rgba:" + Raw));
      const std::vector<uint8_t> Got = gfxtest::ReadAll(Raw);
      ASSERT_EQ(Got.size(), static_cast<size_t>(W * H * 4)) << From;
      int Bad = 0;
      for (int I = 0; I < W * H; ++I) {
        const int X = I % W, Y = I / W;
        // A mask bit of 1 must come back as alpha 0. Colours are compared only for opaque pixels.
        const bool Clear = Got[4 * I + 3] == 0;
        if (Clear != IconClear(X, Y) ||
            (!Clear && Rgb(Got[4 * I], Got[4 * I + 1], Got[4 * I + 2]) != IconColour(W, X, Y)))
          ++Bad;
      }
      EXPECT_EQ(Bad, 0) << Bits << " bits, read from " << From;
    }
    // The single-entry and bare forms hold the same image behind a shorter lead.
    Str One, Bare;
    // Without the directory the data is 6 bytes shorter, and without the entry another 16.
    EXPECT_EQ(BmpFilesToIconData(One, CF, MF, icoOptNoDir), N - 6);
    EXPECT_EQ(BmpFilesToIconData(Bare, CF, MF, icoOptBare), N - 22);
    // The tails must match byte for byte. For the first form that includes the offset field of the
    // entry, which stays at 22 in both.
    EXPECT_EQ(std::memcmp(One.Ptr(), Icon.Ptr() + 6, static_cast<size_t>(N - 6)), 0);
    EXPECT_EQ(std::memcmp(Bare.Ptr(), Icon.Ptr() + 22, static_cast<size_t>(N - 22)), 0);
    EXPECT_EQ(IconDataKind(Bare.Ptr(), Bare.Length()), icoDib);
  }
  // A 24-bit colour image is no icon image this writer makes.
  TDib C24 = MakeDib(4, 4, 24, {}, std::vector<uint32_t>(16, 0));
  TDib M = MakeDib(4, 4, 1, {Pal(0), Pal(1)}, std::vector<uint32_t>(16, 0));
  Str CF, MF, Icon;
  // Four pixels of 24 bits fill 12 bytes, so four rows are 48; the mask has four rows of 4 bytes,
  // 16. Both files are well-formed, so it is the bit depth that makes the result 0.
  MakeBmpFileData(CF, C24.Header(), C24.HeaderSize, C24.Bits(), 48);
  MakeBmpFileData(MF, M.Header(), M.HeaderSize, M.Bits(), 16);
  EXPECT_EQ(BmpFilesToIconData(Icon, CF, MF, 0), 0);
}

TEST(Quantize, LookupAndErrorDiffusion) {
  // Exact colours map to their entries: duplicates to the highest index,
  // black to the lowest black index.
  const RGBQUAD T[] = {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 0, 0, 0}, {0, 0, 255, 0}, {255, 0, 0, 0}};
  // Also blue first. Four pixels of three bytes make a row of 12, which needs no padding, just as
  // the four index bytes in Out need none.
  const uint8_t Src[12] = {0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 0}; // black, red, blue, black
  uint8_t Out[4];
  ASSERT_TRUE(QuantizeToTable(4, 1, T, 5, Out, Src));
  EXPECT_EQ(Out[0], 0);
  EXPECT_EQ(Out[1], 3);
  EXPECT_EQ(Out[2], 4);
  EXPECT_EQ(Out[3], 0);
  // Mid grey on black and white comes out half white, spread over the area.
  const RGBQUAD BW[] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  const int W = 32, H = 32;
  std::vector<uint8_t> Grey(static_cast<size_t>(DibImageSize(W, H, 24)), 128);
  std::vector<uint8_t> Idx(static_cast<size_t>(DibImageSize(W, H, 8)));
  ASSERT_TRUE(QuantizeToTable(W, H, BW, 2, Idx.data(), Grey.data()));
  int White = 0, RowsWithBoth = 0;
  for (int Y = 0; Y < H; ++Y) {
    int RowWhite = 0;
    // Index 1 is white, so adding up the indices counts the white pixels. Rows of 32 bytes have no
    // padding, so Y * W + X finds the pixel.
    for (int X = 0; X < W; ++X) RowWhite += Idx[static_cast<size_t>(Y) * W + X];
    White += RowWhite;
    RowsWithBoth += RowWhite > 0 && RowWhite < W;
  }
  // Grey 128 should turn about half of the 1024 pixels white: 512, give or take 51.
  EXPECT_NEAR(White, W * H / 2, W * H / 20);
  // Both colours must appear in each row; a picture split into a black and a white half would pass
  // the count above but fail here.
  EXPECT_EQ(RowsWithBoth, H);
  EXPECT_FALSE(QuantizeToTable(0, 1, BW, 2, Idx.data(), Grey.data()));
  EXPECT_FALSE(QuantizeToTable(1, 1, BW, 0, Idx.data(), Grey.data()));
}

TEST(AnimationTiming, WaitTimes) {
  // The cases cover dividing, multiplying, the lower limit of 5 on either side of the speed step,
  // and a larger MinDelay. The last one multiplies the largest delay by 9 and must be held at
  // 0x7FFFFFFF instead of wrapping around.
  const struct {
    int32_t Delay, Speed, MinDelay;
    bool Signal;
    uint32_t Want;
  } Cases[] = {
      {100, 0, 0, false, 100},
      {100, 2, 0, false, 50},
      {100, -2, 0, false, 200},
      {0, 0, 0, false, 5},
      {3, 0, 0, false, 5},
      {2, -2, 0, false, 10},
      {100, 0, 150, false, 150},
      {40, 4, 0, false, 10},
      {-1, 0, 0, false, BmpWaitForever},
      {100, 0, 0, true, BmpWaitForever},
      {0x7FFFFFFF, -9, 0, false, 0x7FFFFFFF},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(BmpFrameWaitTime(C.Delay, C.Speed, C.MinDelay, C.Signal), C.Want)
        << C.Delay << " " << C.Speed << " " << C.MinDelay;
}

TEST(BlitTiles, PlansAndSpans) {
  // A masked blit of 100 x 300: strips of 123 rows, so 3 strips of 100.
  TBlitTilePlan P = PlanBlitTiles(100, 300, 300, true);
  EXPECT_EQ(P.TileRows, 123);
  EXPECT_EQ(P.Columns, 1);
  EXPECT_EQ(P.Rows, 3);
  int32_t Lo, Hi;
  for (int R = 0; R < 3; ++R) {
    // The upper end is exclusive: the first span runs from 10 to 110 and the next begins at 110,
    // so no row is drawn twice or left out.
    BlitTileSpan(10, 300, R, P.Rows, Lo, Hi);
    EXPECT_EQ(Lo, 10 + 100 * R);
    EXPECT_EQ(Hi, 110 + 100 * R);
  }
  // No tiling needed, or the whole source in one tile.
  P = PlanBlitTiles(100, 300, 300, false);
  EXPECT_EQ(P.Columns * P.Rows, 1);
  P = PlanBlitTiles(100, 100, 100, true);
  EXPECT_EQ(P.Columns * P.Rows, 1);
  // Shrunk to under 64 destination rows per tile: 64 rows of at most 192 columns.
  P = PlanBlitTiles(1000, 600, 60, true);
  EXPECT_EQ(P.TileRows, 64);
  EXPECT_EQ(P.TileCols, 192);
  EXPECT_EQ(P.Columns, 6);
  EXPECT_EQ(P.Rows, 10);
  EXPECT_TRUE(P.Draw);
  // A destination tile of no pixels draws nothing.
  EXPECT_FALSE(PlanBlitTiles(1000, 6000, 1, true).Draw);
  // 15 / 2 = 7.5 becomes 8 and -7.5 becomes -8, so halves round away from zero. A divisor of 0
  // gives -1 instead of a division error.
  EXPECT_EQ(MulDivRound(5, 3, 2), 8);
  EXPECT_EQ(MulDivRound(-5, 3, 2), -8);
  EXPECT_EQ(MulDivRound(1, 1, 0), -1);
}
