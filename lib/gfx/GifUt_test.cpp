#include "gfx/GifUt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "gfx/DcBmpUt.h"
#include "gfx/GfxTestUtil.h"
#include "gfx/LZW.h"

using namespace gfxtest;

namespace {

const char* Convert = "/usr/bin/convert";
const char* Identify = "/usr/bin/identify";

struct TFrameCopy {
  std::vector<uint8_t> Header, Bits;
  TGifFrame Info;
  int32_t Index;
  BITMAPINFOHEADER Bih() const {
    BITMAPINFOHEADER H;
    std::memcpy(&H, Header.data(), sizeof H);
    return H;
  }
  // Palette index at picture position X, Y (0 = top row).
  uint32_t IndexAt(int X, int Y) const {
    const BITMAPINFOHEADER H = Bih();
    return ReadPixelAt(Bits.data(), X, Y, false, H.biBitCount, H.biHeight, H.biWidth);
  }
  RGBQUAD ColourAt(int X, int Y) const {
    RGBQUAD Q;
    std::memcpy(&Q, Header.data() + 40 + 4 * IndexAt(X, Y), 4);
    return Q;
  }
};

// Records what the reader hands over; inserts like a frame list would.
class TRecordSink : public TGifFrameSink {
public:
  void SetImageFlags(uint32_t F) override { Flags |= F; }
  void SetLoopCount(int32_t L) override { Loop = L; }
  void SetBackColour(uint32_t C) override { Back = C; }
  int32_t AddFrame(int32_t Index, const TGifFrame& F) override {
    TFrameCopy C;
    C.Header.assign(reinterpret_cast<const uint8_t*>(F.Header),
                    reinterpret_cast<const uint8_t*>(F.Header) + F.HeaderSize);
    C.Bits.assign(F.Bits, F.Bits + F.BitsSize);
    C.Info = F;
    C.Index = Index < 0 ? Existing + static_cast<int32_t>(Frames.size()) : Index;
    Frames.push_back(C);
    return C.Index;
  }
  void FinishLoad() override { ++Finished; }
  uint32_t Flags = 0, Back = 0;
  int32_t Loop = -5, Existing = 0, Finished = 0;
  std::vector<TFrameCopy> Frames;
};

int32_t Read(const std::vector<uint8_t>& Gif, TRecordSink& Sink, uint32_t Options = 0,
             int32_t Start = -1) {
  std::vector<uint8_t> Exact(Gif);
  Exact.shrink_to_fit();
  return ReadGifImage(Exact.data(), static_cast<int32_t>(Exact.size()), Options, Start, &Sink);
}

// Builds a GIF with ImageMagick; returns its bytes.
std::vector<uint8_t> MakeGif(const std::string& Name, const std::string& Args) {
  const std::string Out = Scratch(Name + ".gif");
  // Args may end in an output format prefix such as "GIF87:".
  const std::string Sep = !Args.empty() && Args.back() == ':' ? "" : " ";
  if (!Run(std::string(Convert) + " " + Args + Sep + Out)) return {};
  return ReadAll(Out);
}

// Every frame's pixels against ImageMagick's reading of the same frame:
// equal colours where it is opaque, our transparent index where it is not.
void ExpectFramesMatchOutsideDecoder(const std::string& Name, const TRecordSink& Sink) {
  const std::string Gif = Scratch(Name + ".gif");
  for (size_t I = 0; I < Sink.Frames.size(); ++I) {
    SCOPED_TRACE("frame " + std::to_string(I));
    const TFrameCopy& F = Sink.Frames[I];
    const BITMAPINFOHEADER H = F.Bih();
    const std::string Raw = Scratch(Name + "_" + std::to_string(I) + ".rgba");
    ASSERT_TRUE(
        Run(std::string(Convert) + " '" + Gif + "[" + std::to_string(I) + "]' rgba:" + Raw));
    const std::vector<uint8_t> Ref = ReadAll(Raw);
    ASSERT_EQ(Ref.size(), static_cast<size_t>(H.biWidth) * H.biHeight * 4);
    int Bad = 0;
    for (int Y = 0; Y < H.biHeight; ++Y)
      for (int X = 0; X < H.biWidth; ++X) {
        const uint8_t* R = &Ref[(static_cast<size_t>(Y) * H.biWidth + X) * 4];
        if (R[3] == 0) {
          Bad += F.Info.TransparentColour != 0x40000000u + F.IndexAt(X, Y);
          continue;
        }
        const RGBQUAD Q = F.ColourAt(X, Y);
        Bad += Q.rgbRed != R[0] || Q.rgbGreen != R[1] || Q.rgbBlue != R[2];
      }
    EXPECT_EQ(Bad, 0);
  }
}

// Frame geometry, delay and disposal as ImageMagick reports them.
std::vector<std::string> IdentifyLines(const std::string& Name) {
  const std::string Txt = Scratch(Name + ".txt");
  Run(std::string(Identify) + " -format '%w %h %X %Y %T %D\\n' " + Scratch(Name + ".gif") + " > " +
      Txt);
  std::vector<uint8_t> D = ReadAll(Txt);
  std::istringstream In(std::string(D.begin(), D.end()));
  std::vector<std::string> Lines;
  for (std::string L; std::getline(In, L);) Lines.push_back(L);
  return Lines;
}

std::string DescribeFrame(const TFrameCopy& F) {
  static const char* Dispose[] = {"Undefined", "None", "Background", "Previous"};
  const BITMAPINFOHEADER H = F.Bih();
  return std::to_string(H.biWidth) + " " + std::to_string(H.biHeight) + " +" +
         std::to_string(F.Info.Left) + " +" + std::to_string(F.Info.Top) + " " +
         std::to_string(F.Info.Delay / 10) + " " + Dispose[F.Info.Disposal & 3];
}

} // namespace

TEST(GifUt, FramesMatchOutsideDecoder) {
  if (!HaveTool(Convert) || !HaveTool(Identify)) GTEST_SKIP() << "ImageMagick not installed";
  struct Case {
    const char* Name;
    const char* Args;
    int Frames, Bits, Loop;
    bool Interlaced;
  } Cases[] = {
      {"still87", "-size 37x23 gradient:red-blue -colors 200 GIF87:", 1, 8, 1, false},
      {"interlaced", "-size 31x29 plasma:fractal -seed 4 -colors 64 -interlace GIF", 1, 8, 1, true},
      {"twocolour", "-size 45x13 pattern:checkerboard -monochrome", 1, 1, 1, false},
      {"twocolourlaced", "-size 19x11 pattern:gray25 -monochrome -interlace GIF", 1, 1, 1, true},
      // Noise fills the 4096-entry table, so codes run at full width without new entries.
      {"noise", "-size 300x200 xc: +noise Random -colors 256", 1, 8, 1, false},
      {"anim",
       "-loop 3 -delay 7 -dispose Background -size 40x30 xc:yellow -dispose Previous "
       "-page +5+6 -size 10x8 xc:blue -dispose None -page +0+0 -size 12x4 xc:none "
       "-fill red -draw 'point 2,2' -delay 0 -size 3x3 xc:green",
       4, 0, 2, false}, // the file stores repetitions: 2 for "-loop 3"
      {"forever", "-loop 0 -size 6x5 xc:red -size 6x5 xc:none", 2, 0, 0, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::vector<uint8_t> Gif = MakeGif(C.Name, C.Args);
    ASSERT_FALSE(Gif.empty());
    TRecordSink Sink;
    const int32_t R = Read(Gif, Sink);
    ASSERT_EQ(R, C.Frames << 16);
    EXPECT_EQ(Sink.Flags & GifImageFlagSource, GifImageFlagSource);
    EXPECT_EQ(Sink.Loop, C.Loop);
    EXPECT_EQ(Sink.Finished, 1);
    ASSERT_EQ(static_cast<int>(Sink.Frames.size()), C.Frames);
    if (C.Bits) {
      EXPECT_EQ(Sink.Frames[0].Bih().biBitCount, C.Bits);
    }
    const std::vector<std::string> Lines = IdentifyLines(C.Name);
    ASSERT_EQ(Lines.size(), Sink.Frames.size());
    for (size_t I = 0; I < Lines.size(); ++I) EXPECT_EQ(DescribeFrame(Sink.Frames[I]), Lines[I]);
    ExpectFramesMatchOutsideDecoder(C.Name, Sink);
  }
}

namespace {

// Hand-made GIF pieces for the cases no encoder writes.
struct TGifBuilder {
  std::vector<uint8_t> D;
  explicit TGifBuilder(const char* Sig = "GIF89a", int GlobalCode = 1, int Back = 0) {
    D.assign(Sig, Sig + 6);
    Add16(4), Add16(2);
    D.push_back(static_cast<uint8_t>(GlobalCode >= 0 ? 0x80 | GlobalCode : 0));
    D.push_back(static_cast<uint8_t>(Back));
    D.push_back(0);
    for (int I = 0; GlobalCode >= 0 && I < (2 << GlobalCode); ++I)
      D.insert(D.end(), {static_cast<uint8_t>(I * 60), 0x10, 0x20});
  }
  void Add16(int V) {
    D.push_back(static_cast<uint8_t>(V)), D.push_back(static_cast<uint8_t>(V >> 8));
  }
  TGifBuilder& Control(int Packed, int Delay, int Transparent, int Size = 4) {
    D.insert(D.end(), {0x21, 0xF9, static_cast<uint8_t>(Size), static_cast<uint8_t>(Packed)});
    Add16(Delay);
    D.push_back(static_cast<uint8_t>(Transparent));
    D.push_back(0);
    return *this;
  }
  // A 4 x 2 image whose pixels are all literal index 1 (min code size 2).
  TGifBuilder& Image(int MinCode = 2, int Packed = 0, int Left = 0) {
    D.push_back(0x2C);
    Add16(Left), Add16(0), Add16(4), Add16(2);
    D.push_back(static_cast<uint8_t>(Packed));
    for (int I = 0; (Packed & 0x80) && I < (2 << (Packed & 7)); ++I) D.insert(D.end(), {9, 9, 9});
    D.push_back(static_cast<uint8_t>(MinCode));
    // Eight pixels of index 1: clear, 1, then the codes being defined (6 = "11",
    // 7 = "111"), after which codes are 4 bits wide: 6 again and the end code.
    const std::pair<int, int> Codes[] = {{4, 3}, {1, 3}, {6, 3}, {7, 3}, {6, 4}, {5, 4}};
    std::vector<uint8_t> Data;
    uint32_t Acc = 0;
    int N = 0;
    for (auto [C, W] : Codes) {
      Acc |= static_cast<uint32_t>(C) << N;
      N += W;
      while (N >= 8) Data.push_back(static_cast<uint8_t>(Acc)), Acc >>= 8, N -= 8;
    }
    if (N) Data.push_back(static_cast<uint8_t>(Acc));
    D.push_back(static_cast<uint8_t>(Data.size()));
    D.insert(D.end(), Data.begin(), Data.end());
    D.push_back(0);
    return *this;
  }
  TGifBuilder& Raw(std::initializer_list<uint8_t> B) {
    D.insert(D.end(), B);
    return *this;
  }
  TGifBuilder& Trailer() { return Raw({0x3B}); }
};

} // namespace

TEST(GifUt, SignatureAndResultWord) {
  TRecordSink Sink;
  const std::vector<uint8_t> Good = TGifBuilder().Image().Trailer().D;
  for (const char* Sig : {"GIF87a", "GIF89a"}) {
    TRecordSink S;
    EXPECT_EQ(Read(TGifBuilder(Sig).Image().Image().Trailer().D, S), 2 << 16) << Sig;
  }
  for (const char* Sig : {"GIF88a", "gif89a", "GIF89b"}) {
    TRecordSink S;
    EXPECT_EQ(Read(TGifBuilder(Sig).Image().Trailer().D, S), -1) << Sig;
    EXPECT_EQ(S.Flags, 0u); // nothing set before the signature passed
    EXPECT_EQ(S.Loop, -5);
  }
  EXPECT_EQ(ReadGifImage(Good.data(), 6, 0, -1, &Sink), -1);
  EXPECT_EQ(ReadGifImage(nullptr, 100, 0, -1, &Sink), -1);
  EXPECT_EQ(ReadGifImage(Good.data(), static_cast<int32_t>(Good.size()), 0, -1, nullptr), -1);

  // Inserting at 2 into an image that has 5 frames.
  TRecordSink At;
  At.Existing = 5;
  EXPECT_EQ(Read(TGifBuilder().Image().Image().Image().Trailer().D, At, 0, 2), (3 << 16) | 2);
  EXPECT_EQ(At.Frames[1].Index, 3);
  // Only the first image with 0x8000000.
  TRecordSink One;
  EXPECT_EQ(Read(TGifBuilder().Image().Image().Trailer().D, One, GifOptionFirstOnly), 1 << 16);
}

TEST(GifUt, ControlBlocksAndTransparency) {
  struct Case {
    const char* Name;
    std::vector<uint8_t> Gif;
    int32_t Delay, Disposal;
    uint32_t Transparent, BackFlag;
  } Cases[] = {
      {"no control block", TGifBuilder().Image().Trailer().D, 0, 0, clNone, 0},
      {"delay 7, disposal 2", TGifBuilder().Control(2 << 2, 7, 0).Image().Trailer().D, 70, 2,
       clNone, 0},
      {"transparent 3", TGifBuilder().Control(1, 0, 3).Image().Trailer().D, 0, 0, 0x40000003, 0},
      {"transparent background", TGifBuilder("GIF89a", 1, 2).Control(1, 0, 2).Image().Trailer().D,
       0, 0, 0x40000002, GifImageFlagBackTransparent},
      {"background but local table",
       TGifBuilder("GIF89a", 1, 2).Control(1, 0, 2).Image(2, 0x81).Trailer().D, 0, 0, 0x40000002,
       0},
      // A two-colour frame cannot hold index 5: nothing is transparent.
      {"index beyond 1-bit frame", TGifBuilder("GIF89a", 0).Control(1, 0, 5).Image().Trailer().D, 0,
       0, clNone, 0},
      // A control block stating 2 bytes: its fields are not read past it.
      {"short control block", TGifBuilder().Raw({0x21, 0xF9, 2, 0x09, 0x05, 0}).Image().Trailer().D,
       0, 0, clNone, 0},
      // Comment and plain-text blocks change nothing.
      {"comment and text",
       TGifBuilder()
           .Control(1, 3, 1)
           .Raw({0x21, 0xFE, 3, 'a', 'b', 'c', 0, 0x21, 0x01, 2, 1, 1, 1, 0x2C, 0})
           .Image()
           .Trailer()
           .D,
       30, 0, 0x40000001, 0},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TRecordSink S;
    ASSERT_EQ(Read(C.Gif, S), 1 << 16);
    EXPECT_EQ(S.Frames[0].Info.Delay, C.Delay);
    EXPECT_EQ(S.Frames[0].Info.Disposal, C.Disposal);
    EXPECT_EQ(S.Frames[0].Info.TransparentColour, C.Transparent);
    EXPECT_EQ(S.Frames[0].Info.BackColour, clNone);
    EXPECT_EQ(S.Flags & GifImageFlagBackTransparent, C.BackFlag);
    EXPECT_EQ(S.Frames[0].IndexAt(3, 1), 1u);
  }
}

TEST(GifUt, DamagedAndUnusualData) {
  // Cut off anywhere: never a read past the data, frames before the cut stay.
  const std::vector<uint8_t> Two = TGifBuilder()
                                       .Raw({0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E',
                                             '2', '.', '0', 3, 1, 9, 0, 0})
                                       .Control(1, 2, 0)
                                       .Image()
                                       .Image(2, 0, 1)
                                       .Trailer()
                                       .D;
  for (size_t N = 7; N < Two.size(); ++N) {
    TRecordSink S;
    const int32_t R = Read(std::vector<uint8_t>(Two.begin(), Two.begin() + N), S);
    EXPECT_TRUE(R == -1 || (R >> 16) <= 2) << N;
    EXPECT_EQ(S.Finished, 1);
  }
  TRecordSink Full;
  ASSERT_EQ(Read(Two, Full), 2 << 16);
  EXPECT_EQ(Full.Loop, 9);

  // A cut loop-count block: the two bytes are not there.
  TRecordSink Cut;
  Read(TGifBuilder()
           .Raw({0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 2, 1})
           .D,
       Cut);
  EXPECT_EQ(Cut.Loop, 1);

  // Minimum code sizes outside 2..8: the frame is built, all index 0.
  for (int Code : {0, 1, 9, 12}) {
    TRecordSink S;
    ASSERT_EQ(Read(TGifBuilder().Image(Code).Trailer().D, S), 1 << 16) << Code;
    EXPECT_EQ(S.Frames[0].IndexAt(0, 0), 0u);
  }

  // No colour table at all: an 8-bit grey ramp the size the screen announces.
  std::vector<uint8_t> Bare = TGifBuilder("GIF89a", -1).Image().Trailer().D;
  Bare[10] = 0x01; // no global table, size code 1: four entries
  TRecordSink Grey;
  ASSERT_EQ(Read(Bare, Grey), 1 << 16);
  EXPECT_EQ(Grey.Back, clNone);
  EXPECT_EQ(Grey.Frames[0].Bih().biBitCount, 8);
  const RGBQUAD Q = Grey.Frames[0].ColourAt(0, 0);
  EXPECT_EQ(Q.rgbRed, 85);
  EXPECT_EQ(Q.rgbGreen, 85);

  // A frame of width 0 is passed over, the next one still read.
  std::vector<uint8_t> Empty = TGifBuilder().Image().Image().Trailer().D;
  const size_t Desc = 13 + 12; // header, screen, table of 4
  Empty[Desc + 5] = Empty[Desc + 6] = 0;
  TRecordSink Skip;
  EXPECT_EQ(Read(Empty, Skip), 1 << 16);

  // A frame too large to build (65535 x 65535) is passed over.
  std::vector<uint8_t> Big = TGifBuilder().Image().Image().Trailer().D;
  for (int I = 5; I <= 8; ++I) Big[Desc + I] = 0xFF;
  TRecordSink Over;
  EXPECT_EQ(Read(Big, Over), 1 << 16);
}

TEST(GifUt, CopyGifRowsOrder) {
  // Source rows of an interlaced 1 x 5 picture arrive as picture rows 0, 4, 2, 1, 3.
  const uint8_t Src[5] = {10, 14, 12, 11, 13};
  uint8_t Dib[5 * 4] = {};
  CopyGifRows(Src, 5, Dib, 5, true, 8, 1);
  for (int R = 0; R < 5; ++R) EXPECT_EQ(Dib[(4 - R) * 4], 10 + R) << R; // bottom-up
  // Rows the source does not reach stay as they were.
  uint8_t Short[5 * 4];
  std::memset(Short, 0xFF, sizeof Short);
  CopyGifRows(Src, 3, Short, 5, false, 8, 1);
  EXPECT_EQ(Short[4 * 4], 10);
  EXPECT_EQ(Short[2 * 4], 12);
  EXPECT_EQ(Short[1 * 4], 0xFF);
  // 1 bit per pixel: a continuous stream, each row restarting at bit 7.
  const uint8_t Bits[2] = {0xB6, 0xC0}; // rows of 5: 10110 11011
  uint8_t Mono[2 * 4];
  std::memset(Mono, 0xFF, sizeof Mono);
  CopyGifRows(Bits, 2, Mono, 2, false, 1, 5);
  EXPECT_EQ(Mono[4] & 0xF8, 0xB0); // picture row 0
  EXPECT_EQ(Mono[0] & 0xF8, 0xD8); // picture row 1
  CopyGifRows(nullptr, 2, Mono, 3, false, 1, 5);
}

TEST(LZW, DecodesAndRefusesDamage) {
  std::vector<uint8_t> Out;
  // Root 2: clear 4, end 5, 3-bit codes LSB first.
  // Codes of the given widths, least significant bit first.
  auto Pack = [](std::initializer_list<std::pair<int, int>> Codes) {
    std::vector<uint8_t> B;
    uint32_t Acc = 0;
    int N = 0;
    for (auto [C, Width] : Codes) {
      Acc |= static_cast<uint32_t>(C) << N;
      N += Width;
      while (N >= 8) B.push_back(static_cast<uint8_t>(Acc)), Acc >>= 8, N -= 8;
    }
    if (N) B.push_back(static_cast<uint8_t>(Acc));
    return B;
  };
  // Root 2: clear 4, end 5, 3-bit codes until code 7 is defined.
  std::vector<uint8_t> In = Pack({{4, 3}, {5, 3}});
  EXPECT_EQ(LzwDecode(In.data(), int32_t(In.size()), Out, 3, 8, 2, 12, 100), 0);
  // Literal, then the code being defined (6): three equal elements.
  In = Pack({{4, 3}, {1, 3}, {6, 3}, {5, 3}});
  ASSERT_EQ(LzwDecode(In.data(), int32_t(In.size()), Out, 3, 8, 2, 12, 100), 3);
  EXPECT_EQ(Out, std::vector<uint8_t>({1, 1, 1}));
  // A code beyond the next free one stops the decoding; what came before stays.
  In = Pack({{4, 3}, {1, 3}, {7, 3}, {1, 3}, {5, 3}});
  EXPECT_EQ(LzwDecode(In.data(), int32_t(In.size()), Out, 3, 8, 2, 12, 100), 1);
  // Output past the frame is refused.
  In = Pack({{4, 3}, {1, 3}, {6, 3}, {7, 3}, {7, 4}, {5, 4}});
  EXPECT_EQ(LzwDecode(In.data(), int32_t(In.size()), Out, 3, 8, 2, 12, 4), 4);
  // One bit per element: the size is the element count over 8, rounded up.
  // 1 0 1, then 6 = "10", 8 = "11", 9 = "101" at 4 bits: ten elements.
  In = Pack({{4, 3}, {1, 3}, {0, 3}, {1, 3}, {6, 4}, {8, 4}, {9, 4}, {5, 4}});
  ASSERT_EQ(LzwDecode(In.data(), int32_t(In.size()), Out, 3, 1, 2, 12, 100), 2);
  EXPECT_EQ(Out[0], 0xB7);
  EXPECT_EQ(Out[1], 0x40);
  // Without an end code the decoding stops when the bits are used up.
  In = Pack({{8, 4}, {3, 4}}); // root 3: 4-bit codes fill the byte exactly
  EXPECT_EQ(LzwDecode(In.data(), int32_t(In.size()), Out, 4, 8, 3, 12, 100), 1);
  // At the largest width the table stops growing and the width stays: root 2
  // with at most 3-bit codes defines 6 and 7 only, and 7 still expands.
  In = Pack({{4, 3}, {1, 3}, {1, 3}, {1, 3}, {1, 3}, {7, 3}, {5, 3}});
  EXPECT_EQ(LzwDecode(In.data(), int32_t(In.size()), Out, 3, 8, 2, 3, 100), 6);
  // MaxWidth 0 sets no limit: after code 7 is defined the codes are 4 bits wide.
  In = Pack({{4, 3}, {1, 3}, {1, 3}, {1, 3}, {1, 4}, {5, 4}});
  EXPECT_EQ(LzwDecode(In.data(), int32_t(In.size()), Out, 3, 8, 2, 0, 100), 4);
  EXPECT_EQ(LzwDecode(In.data(), int32_t(In.size()), Out, 3, 8, 2, 3, 100),
            7); // read as 3-bit codes
  // Parameters that cannot work.
  EXPECT_EQ(LzwDecode(In.data(), int32_t(In.size()), Out, 3, 8, 2, 17, 100), -1);
  EXPECT_EQ(LzwDecode(In.data(), int32_t(In.size()), Out, 2, 8, 2, 12, 100), -1);
  EXPECT_EQ(LzwDecode(In.data(), int32_t(In.size()), Out, 3, 8, 0, 12, 100), -1);
}
