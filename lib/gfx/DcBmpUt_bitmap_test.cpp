// Memory bitmaps, frames and the renderer's presets, read back with GetDIBits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/DcBmpUt_bitmap.h"
#include "gfx/DcBmpUt_image.h"
#include "gfx/DcBmpUt_testutil.h"
#include "gfx/Dcout.h"

using namespace bmptest;

namespace {

// Renders bitmaps through the presets, reads the pixels back from their DCs and compares them with
// colours worked out without the renderer. Expected pixels come from pattern functions for the
// bitmap files, or from lists of colours packed into a DIB in memory. LoadSource supplies header,
// bits and size for a file, and the tests run these through several presets with and without a
// transparent colour. Creating or rendering clears the TMemBitmap it is given, so a test must free
// one bitmap before it reuses the variable for the next.
constexpr uint32_t White = 0xFFFFFF;

// 16-bit pixels come back with their 5 (or 6) bits repeated into the low bits.
uint32_t Expand(uint32_t C, int GreenBits) {
  // Keeps the top Bits bits and fills the low bits with the highest of them, so 0 stays 0 and 255
  // stays 255. For V = 0x80, five bits give Q = 16 and 128 | 4 = 132; six bits give Q = 32 and 128
  // | 2 = 130.
  auto E = [](uint32_t V, int Bits) {
    const uint32_t Q = V >> (8 - Bits);
    return (Q << (8 - Bits)) | (Q >> (2 * Bits - 8));
  };
  return Rgb(E(C & 255, 5), E((C >> 8) & 255, GreenBits), E((C >> 16) & 255, 5));
}
uint32_t Pat16As555(int X, int Y) {
  return Expand(Pat16(X, Y), 5);
}
uint32_t Pat16As565(int X, int Y) {
  return Expand(Pat16(X, Y), 6);
}

// Bitmap file fixtures and the pattern each was made from, as rendered.
struct TSource {
  const char* File;
  uint32_t (*Pattern)(int, int);
  int KeyX, KeyY; // a pixel whose colour is made transparent
  // Goes through Pattern, so for the 16-bit files the key is already the expanded colour that the
  // rendered pixels hold, not the colour before rounding.
  uint32_t Key() const { return Pattern(KeyX, KeyY); }
};

const TSource Sources[] = {
    {"img_b1.bmp", Pat2, 1, 0},          {"img_b4.bmp", Pat16, 1, 0},
    {"img_b8.bmp", Pat64, 2, 3},         {"img_r8.bmp", Pat64, 5, 1},
    {"img_r4.bmp", Pat16, 1, 0},         {"img_b16.bmp", Pat16As555, 1, 0},
    {"img_b16bf.bmp", Pat16As565, 1, 0}, {"img_b24.bmp", Pat16, 1, 0},
    {"img_b32.bmp", Pat16, 1, 0},
};

// Header and Bits point into Data's buffer, so a TLoaded must outlive every use of them. Moving
// one keeps the pointers good because the vector's buffer moves along; a copy's pointers would
// still refer to the source's buffer.
struct TLoaded {
  std::vector<uint8_t> Data;
  const BITMAPINFO* Header;
  const uint8_t* Bits;
  int32_t BitsSize;
};

TLoaded LoadSource(const char* File) {
  TLoaded L{Fixture(File), nullptr, nullptr, 0};
  const int32_t N = static_cast<int32_t>(L.Data.size());
  L.Header = reinterpret_cast<const BITMAPINFO*>(BmpFileInfo(L.Data.data(), N));
  L.Bits = BmpFileBits(L.Data.data(), N);
  // The size runs from the first pixel byte to the end of the file, which is the bound
  // RenderDibSized needs for run-length-encoded bits. It stays 0 when no bits were found.
  if (L.Bits) L.BitsSize = N - static_cast<int32_t>(L.Bits - L.Data.data());
  return L;
}

// Index of a colour in a DIB's colour table, -1 when absent.
int32_t TableIndex(const BITMAPINFO* H, uint32_t Colour) {
  const int32_t N =
      H->bmiHeader.biClrUsed ? H->bmiHeader.biClrUsed : ColorTableEntries(H->bmiHeader.biBitCount);
  for (int32_t I = 0; I < N; ++I) {
    const RGBQUAD& Q = H->bmiColors[I];
    if (Rgb(Q.rgbRed, Q.rgbGreen, Q.rgbBlue) == Colour) return I;
  }
  return -1;
}

} // namespace

TEST(MemBitmap, CreationResizeAndPalettes) {
  TMemBitmap B;
  // A size of zero must still give a usable bitmap: both sides are raised to 1.
  CreateScreenBitmap(0, 0, B);
  EXPECT_EQ(B.Info.bmWidth, 1);
  EXPECT_EQ(B.Info.bmHeight, 1);
  EXPECT_EQ(B.Info.bmBitsPixel, ScreenBitCount());
  EXPECT_EQ(B.Steps, BmpPresets[0]);
  FreeMemBitmap(B);
  EXPECT_EQ(B.DC, nullptr);

  CreateMonoBitmap(5, 3, B);
  EXPECT_EQ(B.Info.bmBitsPixel, 1);
  EXPECT_EQ(B.Bits, nullptr);
  FreeMemBitmap(B);
  CreateMonoDibSection(5, 3, B);
  EXPECT_EQ(B.Info.bmBitsPixel, 1);
  EXPECT_NE(B.Bits, nullptr);
  FreeMemBitmap(B);

  // An 8-bit DIB section gets its own copy of the palette, selected in its DC.
  CreateMemBitmap(nullptr, 4, 4, 8, GetHalftonePalette(), 0, B, BmpPresets[1]);
  EXPECT_EQ(B.Info.bmBitsPixel, 8);
  ASSERT_NE(B.Palette, nullptr);
  EXPECT_NE(B.Palette, GetHalftonePalette());
  EXPECT_EQ(GetCurrentObject(B.DC, OBJ_PAL), B.Palette);
  const HPALETTE Own = B.Palette;
  // Replacing the palette must select the new one into the DC and delete the bitmap's own old
  // copy. Own keeps the old handle so that its deletion can be seen: GetObjectType gives 0 for a
  // handle that is no longer valid.
  SetMemBitmapPalette(B, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
  EXPECT_EQ(GetObjectType(Own), 0u) << "the replaced own palette is deleted";
  EXPECT_EQ(GetCurrentObject(B.DC, OBJ_PAL), B.Palette);
  FreeMemBitmap(B);
  EXPECT_NE(GetObjectType(GetHalftonePalette()), 0u) << "the caller's palette stays";

  // Resizing: same size does nothing; a new size keeps the old content.
  CreateScreenBitmap(10, 10, B);
  FillRectColor(B.DC, RECT{0, 0, 10, 10}, 0x0000FF);
  const HBITMAP First = B.Bitmap;
  // Size and depth arguments of 0 and a null preset are accepted here; B must keep the very same
  // bitmap handle, not just the same size.
  EXPECT_FALSE(ResizeMemBitmap(nullptr, 10, 10, 0, 0, B, nullptr));
  EXPECT_EQ(B.Bitmap, First);
  EXPECT_TRUE(ResizeMemBitmap(nullptr, 20, 5, 0, 0, B, nullptr));
  EXPECT_EQ(B.Info.bmWidth, 20);
  EXPECT_EQ(B.Info.bmHeight, 5);
  EXPECT_EQ(GetObjectType(First), 0u);
  // Going from 10x10 to 20x5 leaves a 10x5 area in common. Index 4 * 20 + 9 is column 9 of row 4,
  // the bottom right corner of that area, so a copy that is too small shows up here.
  EXPECT_EQ(ReadDCPixels(B.DC)[4 * 20 + 9], 0x0000FFu);
  FreeMemBitmap(B);
}

TEST(Renderer, FixturesThroughEveryDibPreset) {
  for (const TSource& S : Sources) {
    const TLoaded L = LoadSource(S.File);
    ASSERT_NE(L.Header, nullptr) << S.File;
    const int W = L.Header->bmiHeader.biWidth, H = L.Header->bmiHeader.biHeight;
    // Presets 0 and 1 take no DIB data and 7 to 10 take resources, which leaves these five.
    for (int P : {2, 3, 4, 5, 6}) {
      TMemBitmap B, M;
      // Preset 6 is asked for 32 bits because 8 would dither and change the colours. The others
      // get 0 and choose their own depth.
      RenderDibSized(L.Bits, L.Header, L.BitsSize, P == 6 ? 32 : 0, 0, clNone, nullptr, B, &M,
                     BmpPresets[P]);
      ASSERT_NE(B.Bitmap, nullptr) << S.File << " preset " << P;
      EXPECT_EQ(M.Bitmap, nullptr) << "no transparent colour, no mask";
      EXPECT_EQ(B.Bits != nullptr, P == 3 || P == 6) << "DIB sections from presets 3 and 6";
      const std::vector<uint32_t> Px = ReadDCPixels(B.DC);
      ASSERT_EQ(Px.size(), static_cast<size_t>(W * H));
      int Bad = 0;
      for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) Bad += Px[static_cast<size_t>(Y) * W + X] != S.Pattern(X, Y);
      // Mismatches are counted first and checked once, so a broken preset gives one failure per
      // file instead of one per pixel.
      EXPECT_EQ(Bad, 0) << S.File << " preset " << P;
      FreeMemBitmap(B);
    }
  }
}

TEST(Renderer, MasksFromEveryKindOfTransparentColour) {
  for (const TSource& S : Sources) {
    const TLoaded L = LoadSource(S.File);
    const int W = L.Header->bmiHeader.biWidth, H = L.Header->bmiHeader.biHeight;
    // The same transparent colour is named in up to three ways: by value, by the position of a
    // pixel that has it, and by table index. All must give the same mask and the same resolved
    // TransparentColour.
    std::vector<std::pair<std::string, uint32_t>> Specs = {{"colour", S.Key()},
                                                           {"pixel", MakePixelRef(S.KeyX, S.KeyY)}};
    // An index needs a colour table, so deeper sources skip it. It is passed as 0x40000000 plus
    // the index, and the key must be in the table: a result of -1 would wrap the sum to
    // 0x3FFFFFFF.
    if (L.Header->bmiHeader.biBitCount <= 8)
      Specs.push_back(
          {"index", 0x40000000u + static_cast<uint32_t>(TableIndex(L.Header, S.Key()))});
    for (const auto& [Kind, Spec] : Specs)
      for (int P : {4, 5, 6}) {
        TMemBitmap B, M;
        RenderDibSized(L.Bits, L.Header, L.BitsSize, P == 6 ? 24 : 0, 0, Spec, nullptr, B, &M,
                       BmpPresets[P]);
        const std::string What = std::string(S.File) + " " + Kind + " preset " + std::to_string(P);
        ASSERT_NE(B.Bitmap, nullptr) << What;
        ASSERT_NE(M.Bitmap, nullptr) << What;
        EXPECT_EQ(M.Info.bmBitsPixel, 1);
        EXPECT_EQ(B.TransparentColour, S.Key()) << What;
        const std::vector<uint32_t> Px = ReadDCPixels(B.DC), Mask = ReadDCPixels(M.DC);
        int BadColour = 0, BadMask = 0, Clear = 0;
        for (int Y = 0; Y < H; ++Y)
          for (int X = 0; X < W; ++X) {
            const size_t I = static_cast<size_t>(Y) * W + X;
            // Every pixel with the key's colour counts as transparent, not just the one at KeyX,
            // KeyY.
            const bool Transparent = S.Pattern(X, Y) == S.Key();
            Clear += Transparent;
            BadMask += (Mask[I] == White) != Transparent;
            // Transparent pixels must be black in the colour bitmap as well as white in the mask;
            // black adds nothing when the picture is OR-ed over a background.
            BadColour += Px[I] != (Transparent ? 0u : S.Pattern(X, Y));
          }
        // Without at least one transparent pixel the mask checks would pass on an opaque picture
        // and prove nothing.
        EXPECT_GT(Clear, 0) << What;
        EXPECT_EQ(BadMask, 0) << What;
        EXPECT_EQ(BadColour, 0) << What;
        FreeMemBitmap(B);
        FreeMemBitmap(M);
      }
  }
}

TEST(Renderer, PalettesOfTheCallerStayUntouched) {
  const TLoaded L = LoadSource("img_b4.bmp");
  HPALETTE Caller = PaletteFromDibHeader(&L.Header->bmiHeader);
  ASSERT_NE(Caller, nullptr);
  PALETTEENTRY Before[16], After[16];
  GetPaletteEntries(Caller, 0, 16, Before);
  TMemBitmap B, M;
  // Asking for a mask makes the renderer blacken a colour, which is where a change to the palette
  // passed in could happen. The handle must stay valid and its 16 entries the same byte for byte,
  // flags included.
  RenderDibSized(L.Bits, L.Header, L.BitsSize, 0, 0, Pal(3), Caller, B, &M, BmpPresets[4]);
  ASSERT_NE(M.Bitmap, nullptr);
  EXPECT_EQ(GetObjectType(Caller), static_cast<DWORD>(OBJ_PAL));
  EXPECT_EQ(GetPaletteEntries(Caller, 0, 16, After), 16u);
  EXPECT_EQ(std::memcmp(Before, After, sizeof Before), 0);
  FreeMemBitmap(B);
  FreeMemBitmap(M);
  DeleteObject(Caller);
}

TEST(Renderer, FullPaletteWithoutBlackKeepsItsOpaqueColours) {
  // Two colours, neither black, at 1 bit: no room for a black entry. The
  // transparent colour's own entry turns black, the opaque red stays red.
  std::vector<uint32_t> Idx;
  // Every third pixel uses entry 0, white. With a width of 6 that is columns 0 and 3 of each row,
  // so all rows are alike.
  for (int I = 0; I < 24; ++I) Idx.push_back(I % 3 == 0 ? 0 : 1);
  TDib D = MakeDib(6, 4, 1, {White, 0x0000FF}, Idx);
  // White by value, table index 0 and pixel (0, 0) all name the same entry, so one set of
  // expectations serves the three.
  for (uint32_t Spec : {static_cast<uint32_t>(White), 0x40000000u, MakePixelRef(0, 0)}) {
    TMemBitmap B, M;
    RenderDib(D.Bits(), D.Header(), 0, 0, Spec, nullptr, B, &M, BmpPresets[4]);
    ASSERT_NE(M.Bitmap, nullptr);
    EXPECT_EQ(B.TransparentColour, White);
    const std::vector<uint32_t> Px = ReadDCPixels(B.DC), Mask = ReadDCPixels(M.DC);
    for (int I = 0; I < 24; ++I) {
      EXPECT_EQ(Px[I], I % 3 == 0 ? 0u : 0x0000FFu) << I;
      EXPECT_EQ(Mask[I] == White, I % 3 == 0) << I;
    }
    FreeMemBitmap(B);
    FreeMemBitmap(M);
  }
}

TEST(Renderer, DitheringTo8Bits) {
  // Colours of the halftone palette pass through the dither unchanged.
  PALETTEENTRY E[256];
  const int32_t N = ReadPaletteColours(GetHalftonePalette(), 256, E);
  ASSERT_GE(N, 200);
  const int W = 16, H = 8;
  std::vector<uint32_t> Exact, Smooth;
  for (int I = 0; I < W * H; ++I) {
    // Steps of 7 put unlike palette entries next to each other, so error wrongly carried to a
    // neighbour would be likely to show. An exact match leaves no error to spread, which is why
    // the result must equal the input.
    const PALETTEENTRY& P = E[(I * 7) % N];
    Exact.push_back(Rgb(P.peRed, P.peGreen, P.peBlue));
    Smooth.push_back(Rgb(I * 2, 100, 255 - I));
  }
  TDib D = MakeDib(W, H, 24, {}, Exact);
  TMemBitmap B, M;
  RenderDib(D.Bits(), D.Header(), 8, 0, clNone, nullptr, B, &M, BmpPresets[6]);
  ASSERT_NE(B.Bitmap, nullptr);
  EXPECT_EQ(B.Info.bmBitsPixel, 8);
  EXPECT_EQ(ReadDCPixels(B.DC), Exact);
  FreeMemBitmap(B);

  // A smooth picture comes out in palette colours, close on average.
  D = MakeDib(W, H, 24, {}, Smooth);
  RenderDib(D.Bits(), D.Header(), 8, 0, clNone, nullptr, B, &M, BmpPresets[6]);
  const std::vector<uint32_t> Out = ReadDCPixels(B.DC);
  int64_t SumIn = 0, SumOut = 0;
  for (int I = 0; I < W * H; ++I) {
    bool InPalette = false;
    for (int32_t K = 0; K < N && !InPalette; ++K)
      InPalette = Out[I] == Rgb(E[K].peRed, E[K].peGreen, E[K].peBlue);
    EXPECT_TRUE(InPalette) << I;
    // Green is a constant 100 and is left out; red and blue are summed. Error diffusion moves
    // rounding errors to neighbours instead of dropping them, so the totals should agree: the
    // input adds up to 40768, and 5 percent allows about 2038 either way.
    SumIn += (Smooth[I] & 255) + ((Smooth[I] >> 16) & 255);
    SumOut += (Out[I] & 255) + ((Out[I] >> 16) & 255);
  }
  EXPECT_NEAR(static_cast<double>(SumOut) / SumIn, 1.0, 0.05);
  FreeMemBitmap(B);

  // Dithered with a mask: transparent pixels are black again afterwards.
  std::vector<uint32_t> Keyed = Smooth;
  // Smooth has green at 100 throughout, so pure green occurs at these pixels and nowhere else, and
  // the mask must match I % 5 exactly.
  for (int I = 0; I < W * H; I += 5) Keyed[I] = 0x00FF00;
  D = MakeDib(W, H, 24, {}, Keyed);
  RenderDib(D.Bits(), D.Header(), 8, 0, 0x00FF00, nullptr, B, &M, BmpPresets[6]);
  ASSERT_NE(M.Bitmap, nullptr);
  const std::vector<uint32_t> Px = ReadDCPixels(B.DC), Mask = ReadDCPixels(M.DC);
  for (int I = 0; I < W * H; ++I) {
    EXPECT_EQ(Mask[I] == White, I % 5 == 0) << I;
    if (I % 5 == 0) {
      EXPECT_EQ(Px[I], 0u) << I;
    }
  }
  FreeMemBitmap(B);
  FreeMemBitmap(M);

  // Preset 5 dithers only for an 8-bit screen.
  if (ScreenBitCount() > 8) {
    D = MakeDib(W, H, 24, {}, Smooth);
    RenderDib(D.Bits(), D.Header(), 0, 0, clNone, nullptr, B, &M, BmpPresets[5]);
    EXPECT_EQ(ReadDCPixels(B.DC), Smooth);
    FreeMemBitmap(B);
  }
}

TEST(Renderer, TopDownSourcesAndBadInput) {
  std::vector<uint32_t> Px;
  for (int I = 0; I < 12; ++I) Px.push_back(Pal(I % 16));
  TDib D = MakeDib(4, 3, 24, {}, Px);
  // The same pixels, rows stored top row first.
  TDib T = D;
  // A negative height marks a DIB as top-down. T is a separate copy, so D keeps its bottom-up rows
  // for the loop below.
  T.Header()->biHeight = -3;
  const int32_t Row = DibRowBytes(4, 24);
  // Reverses the row order: a row is 12 bytes (4 pixels of 3 bytes, already a multiple of 4), and
  // row 0 of T is taken from row 2 of D.
  for (int Y = 0; Y < 3; ++Y)
    std::memcpy(T.Bits() + Y * Row, D.Bits() + (2 - Y) * Row, static_cast<size_t>(Row));
  for (int P : {2, 4, 6}) {
    TMemBitmap B, M;
    RenderDib(T.Bits(), T.Header(), 0, 0, Pal(2), nullptr, B, &M, BmpPresets[P]);
    std::vector<uint32_t> Want = Px;
    for (uint32_t& C : Want)
      if (P != 2 && C == Pal(2)) C = 0;
    EXPECT_EQ(ReadDCPixels(B.DC), Want) << P;
    if (P != 2) {
      EXPECT_EQ(ReadDCPixels(M.DC)[2], White);
    }
    FreeMemBitmap(B);
    // M is empty after preset 2, so FreeMemBitmap has to accept a bitmap that does not exist.
    FreeMemBitmap(M);
  }
  // Nothing for a null source; no bitmap for a bad header.
  TMemBitmap B;
  RenderDib(nullptr, D.Header(), 0, 0, clNone, nullptr, B, nullptr, BmpPresets[2]);
  EXPECT_EQ(B.DC, nullptr);
  D.Header()->biWidth = 0;
  RenderDib(D.Bits(), D.Header(), 0, 0, clNone, nullptr, B, nullptr, BmpPresets[2]);
  EXPECT_EQ(B.Bitmap, nullptr);
  // The check above covers the bitmap handle and not the DC, so B is still freed in case a DC was
  // made.
  FreeMemBitmap(B);
}

TEST(Renderer, BitmapResources) {
  HMODULE Lib = LoadLibraryA("comctl32.dll");
  ASSERT_NE(Lib, nullptr);
  // The pointer itself carries the number 120, not an address, so Name may be passed to resource
  // functions but not read as a string.
  const char* Name = MAKEINTRESOURCEA(120); // the standard toolbar images
  TMemBitmap Ref, Dib;
  ASSERT_TRUE(LoadResourceBitmap(Lib, Name, Ref));
  EXPECT_GT(Ref.Info.bmWidth, 0);
  ASSERT_TRUE(LoadResourceBitmap(Lib, Name, Dib, BmpPresets[8]));
  EXPECT_NE(Dib.Bits, nullptr);
  EXPECT_EQ(ReadDCPixels(Dib.DC), ReadDCPixels(Ref.DC));
  TMemBitmap Other;
  EXPECT_FALSE(LoadResourceBitmap(Lib, Name, Other, BmpPresets[9])) << "mask presets need a mask";
  for (bool Own : {false, true}) {
    TBmpFrame F;
    if (Own)
      LoadResourceFrameOwnPalette(Lib, Name, MakePixelRef(0, 0), F);
    else
      LoadResourceFrame(Lib, Name, MakePixelRef(0, 0), F);
    ASSERT_NE(F.Mask.Bitmap, nullptr);
    const std::vector<uint32_t> R = ReadDCPixels(Ref.DC), C = ReadDCPixels(F.Colour.DC),
                                M = ReadDCPixels(F.Mask.DC);
    ASSERT_EQ(C.size(), R.size());
    int Bad = 0, Clear = 0;
    for (size_t I = 0; I < R.size(); ++I) {
      // The frames are loaded with pixel (0, 0) as the transparent one, so its colour in the
      // unmasked Ref decides which pixels must be clear. Ref therefore has to live until both
      // frames are checked.
      const bool T = R[I] == R[0];
      Clear += T;
      Bad += (M[I] == White) != T || C[I] != (T ? 0 : R[I]);
    }
    EXPECT_GT(Clear, 0);
    EXPECT_EQ(Bad, 0) << Own;
    EXPECT_EQ(F.Colour.TransparentColour, R[0]);
    FreeBmpFrame(F);
  }
  FreeMemBitmap(Ref);
  FreeMemBitmap(Dib);
  FreeLibrary(Lib);
}

TEST(MemBitmap, OffscreenPaintUsesTheTargetsCoordinates) {
  TMemBitmap Target;
  CreateMemBitmap(nullptr, 30, 20, 32, nullptr, 0, Target, BmpPresets[1]);
  FillRectColor(Target.DC, RECT{0, 0, 30, 20}, 0x00FF00);
  TOffscreenPaint P;
  EXPECT_EQ(BeginOffscreenPaint(nullptr, 0, 0, false, P, 5, 5), nullptr);
  // The area covers x 10 to 17 and y 5 to 10 of the target. Passing true fills the off-screen
  // bitmap with what the target shows there.
  HDC DC = BeginOffscreenPaint(Target.DC, 10, 5, true, P, 8, 6);
  ASSERT_NE(DC, nullptr);
  // Right and bottom edges are exclusive, so this paints x 12 to 13 and y 7 to 8. Without the
  // shifted origin it would miss the bitmap, which is 8 wide.
  FillRectColor(DC, RECT{12, 7, 14, 9}, 0x0000FF); // target coordinates
  EndOffscreenPaint(Target.DC, P);
  EXPECT_EQ(P.Bitmap.DC, nullptr);
  const std::vector<uint32_t> Px = ReadDCPixels(Target.DC);
  EXPECT_EQ(Px[7 * 30 + 12], 0x0000FFu);
  // (11, 6) lies inside the area but was not painted, so it keeps its green only if the copy was
  // made; (2, 2) lies outside and must not be touched.
  EXPECT_EQ(Px[6 * 30 + 11], 0x00FF00u) << "the copied screen content comes back";
  EXPECT_EQ(Px[2 * 30 + 2], 0x00FF00u);
  FreeMemBitmap(Target);
}

TEST(MemBitmap, RenderingLeavesNoGdiObjects) {
  const int32_t Before = GdiObjectCount();
  // A counter that gave 0 both times would let the final comparison pass without measuring
  // anything.
  ASSERT_GT(Before, 0);
  for (const TSource& S : Sources) {
    const TLoaded L = LoadSource(S.File);
    for (int P = 2; P <= 6; ++P) {
      TBmpFrame F;
      RenderDibSized(L.Bits, L.Header, L.BitsSize, P == 6 ? 8 : 0, 0, S.Key(), nullptr, F.Colour,
                     &F.Mask, BmpPresets[P]);
      TMemBitmap Copy;
      CopyMemBitmap24(F.Colour, Copy);
      // Resizing replaces the bitmap, so the old DC, bitmap and palette must be released inside
      // the call; the test frees just the new one.
      ResizeMemBitmap(nullptr, 30, 30, 0, 0, Copy, nullptr);
      FreeMemBitmap(Copy);
      // SourceFlags is 0 here, so the frame owns no source blocks and L keeps its data for the
      // next preset.
      FreeBmpFrame(F);
    }
  }
  EXPECT_EQ(GdiObjectCount(), Before);
}
