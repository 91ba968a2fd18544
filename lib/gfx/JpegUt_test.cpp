/*
 * Checks the decoder against the cjpeg and djpeg command-line tools and against hand-patched
 * headers. Test pictures are compressed by cjpeg, decoded both here and by djpeg, and the two
 * results compared pixel by pixel. The layout and refusal tests need no djpeg: they overwrite
 * single bytes of a cjpeg file at fixed offsets and look at the returned header or at the zero
 * size. Data passes between the tools and the tests through scratch files named after the case,
 * and a test is skipped when a tool it needs is missing.
 */
#include "gfx/JpegUt.h"

#include <gtest/gtest.h>

#include <cstring>

#include "gfx/DcBmpUt.h"
#include "gfx/GfxTestUtil.h"

using namespace gfxtest;

namespace {

const char* Cjpeg = "/usr/bin/cjpeg";
const char* Djpeg = "/usr/bin/djpeg";

// Follows the two-call protocol: a null Out asks for the size, then the same arguments decode into
// a buffer of that size. An empty result means either call failed or the two sizes disagreed.
std::vector<uint8_t> Decode(const std::vector<uint8_t>& Jpeg, uint32_t Flags = 0) {
  const int32_t Size =
      DecodeJpegToDib(Jpeg.data(), static_cast<int32_t>(Jpeg.size()), nullptr, Flags);
  if (Size <= 0) return {};
  // The 0xEE fill makes bytes the decoder leaves unwritten visible, such as row padding that must
  // be 0.
  std::vector<uint8_t> Out(static_cast<size_t>(Size), 0xEE);
  if (DecodeJpegToDib(Jpeg.data(), static_cast<int32_t>(Jpeg.size()), Out.data(), Flags) != Size)
    return {};
  return Out;
}

// Largest difference of any channel between our DIB and djpeg's picture.
int MaxDiff(const std::vector<uint8_t>& Dib, const TPnm& Ref) {
  BITMAPINFOHEADER H;
  std::memcpy(&H, Dib.data(), sizeof H);
  EXPECT_EQ(H.biWidth, Ref.Width);
  EXPECT_EQ(H.biHeight, Ref.Height);
  EXPECT_EQ(H.biBitCount, 24);
  // 256 is above any possible difference of two bytes, so a size mismatch fails every limit, and
  // the loops never index with the wrong dimensions.
  if (H.biWidth != Ref.Width || H.biHeight != Ref.Height) return 256;
  const int Row = DibRowBytes(H.biWidth, 24);
  int Max = 0;
  for (int Y = 0; Y < Ref.Height; ++Y) {
    // The DIB is stored bottom-up: with 2 rows, picture row 0 is at 40 + 1 * Row and row 1
    // directly after the 40-byte header.
    const uint8_t* D = Dib.data() + 40 + static_cast<size_t>(Ref.Height - 1 - Y) * Row;
    for (int X = 0; X < Ref.Width; ++X) {
      const uint8_t* R = &Ref.Rgb[(static_cast<size_t>(Y) * Ref.Width + X) * 3];
      // Channel order is reversed between the two: blue is first in the DIB and last in the
      // reference, hence 2 against 0.
      Max = std::max({Max, std::abs(D[3 * X + 2] - R[0]), std::abs(D[3 * X + 1] - R[1]),
                      std::abs(D[3 * X] - R[2])});
    }
  }
  return Max;
}

std::vector<uint8_t> MakeJpeg(const std::string& Name, int W, int H, const std::string& Opts) {
  const std::string Ppm = Scratch(Name + ".ppm"), Jpg = Scratch(Name + ".jpg");
  WritePpm(Ppm, W, H, TestPicture(W, H));
  if (!Run(std::string(Cjpeg) + " " + Opts + " -outfile " + Jpg + " " + Ppm)) return {};
  return ReadAll(Jpg);
}

// Decodes with djpeg; Allow 2 accepts its "warnings" exit for damaged files.
bool Reference(const std::vector<uint8_t>& Jpeg, const std::string& Name, TPnm& Ref) {
  const std::string Jpg = Scratch(Name + "_in.jpg"), Out = Scratch(Name + "_ref.pnm");
  WriteAll(Jpg, Jpeg);
  return Run(std::string(Djpeg) + " -dct int -nosmooth -pnm -outfile " + Out + " " + Jpg, 2) &&
         ReadPnm(Out, Ref);
}

} // namespace

// Our pixels must match the reference decoder's integer IDCT and replicating
// upsampling; the table covers the sampling layouts and both processes.
TEST(JpegUt, DecodesLikeReferenceDecoder) {
  if (!HaveTool(Cjpeg) || !HaveTool(Djpeg)) GTEST_SKIP() << "cjpeg/djpeg not installed";
  // Most sizes are deliberately no multiple of the coding block, so edge blocks are cropped: 227
  // is 14 * 16 + 3 and 149 is 9 * 16 + 5 with 16 x 16 units.
  struct Case {
    const char* Name;
    int W, H;
    const char* Opts;
  } Cases[] = {
      {"base420", 227, 149, "-quality 85"},
      {"base444", 100, 67, "-quality 90 -sample 1x1"},
      {"base422", 61, 40, "-sample 2x1"},
      {"base440", 45, 50, "-sample 1x2"},
      {"grey", 93, 71, "-grayscale -quality 70"},
      {"progressive", 227, 149, "-progressive -quality 80"},
      {"progressive444", 77, 51, "-progressive -sample 1x1"},
      {"progressivegrey", 64, 40, "-progressive -grayscale"},
      {"restart", 130, 90, "-restart 2B -quality 75"},
      {"restartprog", 130, 90, "-restart 1 -progressive"},
      {"optimized", 99, 33, "-optimize -quality 95"},
      {"rgb", 40, 24, "-rgb -sample 1x1"},
      {"tiny", 1, 1, ""},
      {"narrow", 1, 37, ""},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::vector<uint8_t> Jpeg = MakeJpeg(C.Name, C.W, C.H, C.Opts);
    ASSERT_FALSE(Jpeg.empty());
    TPnm Ref;
    ASSERT_TRUE(Reference(Jpeg, C.Name, Ref));
    const std::vector<uint8_t> Dib = Decode(Jpeg);
    ASSERT_FALSE(Dib.empty());
    EXPECT_LE(MaxDiff(Dib, Ref), 1);
  }
}

// A cut file still gives a full picture, the same one the reference decoder
// makes of it, and nothing is read past the data (ASan watches).
TEST(JpegUt, TruncatedDataDecodesLikeReference) {
  if (!HaveTool(Cjpeg) || !HaveTool(Djpeg)) GTEST_SKIP() << "cjpeg/djpeg not installed";
  const std::vector<uint8_t> Full = MakeJpeg("trunc", 160, 120, "-quality 80");
  ASSERT_FALSE(Full.empty());
  for (double Keep : {0.35, 0.6, 0.97}) {
    SCOPED_TRACE(Keep);
    std::vector<uint8_t> Cut(Full.begin(), Full.begin() + static_cast<long>(Full.size() * Keep));
    Cut.shrink_to_fit(); // exact-size heap block, so ASan sees any over-read
    TPnm Ref;
    ASSERT_TRUE(Reference(Cut, "trunc", Ref));
    const std::vector<uint8_t> Dib = Decode(Cut);
    ASSERT_FALSE(Dib.empty());
    EXPECT_LE(MaxDiff(Dib, Ref), 1);
  }
}

TEST(JpegUt, OutputLayoutAndDensity) {
  if (!HaveTool(Cjpeg)) GTEST_SKIP() << "cjpeg not installed";
  std::vector<uint8_t> Jpeg = MakeJpeg("layout", 1, 2, "");
  ASSERT_GE(Jpeg.size(), 20u);
  // The fixed offsets below hold only when the JFIF segment comes directly after the start marker:
  // unit at 13, horizontal density at 14 and 15, vertical at 16 and 17, high byte first.
  ASSERT_EQ(std::memcmp(&Jpeg[6], "JFIF", 4), 0);
  // Density unit 1 (dots per inch), 72 x 72.
  Jpeg[13] = 1, Jpeg[14] = 0, Jpeg[15] = 72, Jpeg[16] = 0, Jpeg[17] = 72;
  const std::vector<uint8_t> Plain = Decode(Jpeg);
  ASSERT_EQ(Plain.size(), 40u + 8u); // width 1: 3 bytes of colour and one pad byte per row
  BITMAPINFOHEADER H;
  std::memcpy(&H, Plain.data(), sizeof H);
  EXPECT_EQ(H.biSize, 40u);
  EXPECT_EQ(H.biPlanes, 1);
  EXPECT_EQ(H.biSizeImage, 8u);
  // The expected value is 72 * 39, with a whole 39 inches per metre; exact conversion would give
  // about 2835.
  EXPECT_EQ(H.biXPelsPerMeter, 2808);
  EXPECT_EQ(H.biYPelsPerMeter, 2808);
  EXPECT_EQ(Plain[40 + 3], 0); // pad byte

  // Unit 2 is dots per centimetre, so 28 becomes 28 * 100 = 2800 per metre. The high bytes are
  // still 0 from above.
  Jpeg[13] = 2, Jpeg[15] = 28, Jpeg[17] = 28;
  const std::vector<uint8_t> WithFile = Decode(Jpeg, JpegWithFileHeader);
  ASSERT_EQ(WithFile.size(), Plain.size() + 14);
  EXPECT_EQ(WithFile[0], 'B');
  EXPECT_EQ(WithFile[1], 'M');
  uint32_t Off;
  std::memcpy(&Off, &WithFile[10], 4);
  // The pixels start after both headers: 14 + 40 = 54.
  EXPECT_EQ(Off, 54u);
  std::memcpy(&H, &WithFile[14], sizeof H);
  EXPECT_EQ(H.biXPelsPerMeter, 2800);
  // Density and the file header must not affect the pixels, so both rows with their padding equal
  // the first decode.
  EXPECT_EQ(std::memcmp(&WithFile[54], &Plain[40], 8), 0);
}

// Pictures that cannot be decoded give 0, whatever part of them is wrong.
TEST(JpegUt, RefusesWhatItCannotDecode) {
  if (!HaveTool(Cjpeg)) GTEST_SKIP() << "cjpeg not installed";
  const std::vector<uint8_t> Good = MakeJpeg("refuse", 32, 32, "");
  ASSERT_FALSE(Good.empty());
  // Returns the offset of the 0xFF byte. The scan starts at 2, behind the start marker, so 0 is
  // free to mean not found.
  auto FindMarker = [](const std::vector<uint8_t>& J, uint8_t M) {
    for (size_t I = 2; I + 1 < J.size(); ++I)
      if (J[I] == 0xFF && J[I + 1] == M) return I;
    return size_t(0);
  };
  const size_t Sof = FindMarker(Good, 0xC0);
  ASSERT_NE(Sof, 0u);

  std::vector<std::pair<const char*, std::vector<uint8_t>>> Bad;
  Bad.push_back({"not jpeg", {'G', 'I', 'F', '8', '9', 'a', 0, 0}});
  Bad.push_back({"three bytes", {0xFF, 0xD8, 0xFF}});
  // Keeps the frame header up to its precision byte at Sof + 4, so height and width are cut off.
  Bad.push_back({"header only", std::vector<uint8_t>(Good.begin(), Good.begin() + Sof + 5)});
  auto Huge = Good; // 65535 x 65535 at 24 bits does not fit a DIB
  // Height is at Sof + 5 and width at Sof + 7, two bytes each. A row would take 196608 bytes, and
  // 65535 of them come to about 12.9 GB.
  Huge[Sof + 5] = Huge[Sof + 6] = Huge[Sof + 7] = Huge[Sof + 8] = 0xFF;
  Bad.push_back({"huge", Huge});
  auto Zero = Good;
  Zero[Sof + 7] = Zero[Sof + 8] = 0;
  Bad.push_back({"zero width", Zero});
  auto Twelve = Good;
  Twelve[Sof + 4] = 12;
  Bad.push_back({"12-bit", Twelve});
  auto Lossless = Good;
  // Only the marker changes; the segment stays well formed, so the refusal has to come from the
  // coding process it names.
  Lossless[Sof + 1] = 0xC3;
  Bad.push_back({"lossless", Lossless});
  auto Arith = Good;
  Arith[Sof + 1] = 0xC9;
  Bad.push_back({"arithmetic", Arith});
  auto Fract = Good; // luminance 3x1 beside chrominance 2x1
  // The high four bits are the horizontal factor and the low four the vertical one. 3 against 2
  // leaves no whole number of times to repeat a chrominance sample.
  Fract[Sof + 11] = 0x31;
  Fract[Sof + 14] = 0x21;
  Bad.push_back({"sampling 3 and 2", Fract});
  for (auto& [Name, Data] : Bad) {
    SCOPED_TRACE(Name);
    Data.shrink_to_fit();
    // Out is null, so each refusal must already happen in the size query, before a caller
    // allocates anything.
    EXPECT_EQ(DecodeJpegToDib(Data.data(), static_cast<int32_t>(Data.size()), nullptr, 0), 0);
  }
  // A null Data is refused even when Size claims there are bytes.
  EXPECT_EQ(DecodeJpegToDib(nullptr, 100, nullptr, 0), 0);
}
