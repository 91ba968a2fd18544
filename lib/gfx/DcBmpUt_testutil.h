// Helpers of the bitmap, image and drawing tests: the picture fixtures and
// the patterns they were made from (testdata/make_image_fixtures.sh), DIB
// building, and on Windows pixel read-back and GDI object counts.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/DcBmpUt.h"
#include "gfx/GfxTestUtil.h"

#ifdef _WIN32
#include <winternl.h>
#endif

namespace bmptest {

// ---- Fixtures and their patterns (COLORREF values, 0x00BBGGRR) ----

inline std::vector<uint8_t> Fixture(const std::string& Name) {
  return gfxtest::ReadAll(std::string(ZUD_SOURCE_DIR) + "/lib/gfx/testdata/" + Name);
}

inline uint32_t Rgb(int R, int G, int B) {
  return static_cast<uint32_t>(R) | (static_cast<uint32_t>(G) << 8) |
         (static_cast<uint32_t>(B) << 16);
}

inline uint32_t Pal(int I) {
  static const uint8_t P[16][3] = {
      {0, 0, 0},     {255, 255, 255}, {255, 0, 0},     {0, 128, 0},    {0, 0, 255},  {255, 255, 0},
      {0, 255, 255}, {255, 0, 255},   {128, 128, 128}, {128, 0, 0},    {0, 64, 128}, {64, 128, 0},
      {128, 0, 128}, {255, 128, 0},   {0, 128, 255},   {192, 192, 192}};
  return Rgb(P[I][0], P[I][1], P[I][2]);
}

inline uint32_t Pat16(int X, int Y) {
  return Pal((X * 3 + Y * 5) % 16);
}
inline uint32_t Pat2(int X, int Y) {
  return (X + 2 * Y) % 3 ? Pal(1) : Pal(0);
}
inline uint32_t Pat64(int X, int Y) {
  return Rgb(X * 19 % 256, Y * 37 % 256, (X * Y * 11 + 40) % 256);
}
// Icon image of size N: colour and whether the pixel is transparent.
inline uint32_t IconColour(int N, int X, int Y) {
  return Pal((X * 3 + Y * 5 + N) % 16);
}
inline bool IconClear(int X, int Y) {
  return (X + Y) % 5 == 0;
}
// Animation frame K (0 and 2: 20 x 12; 1: 8 x 6 at (4, 2), clear where (x + y) is odd).
inline uint32_t AnimColour(int K, int X, int Y) {
  return Pal((K * 4 + X / 4 + Y / 4) % 16);
}

inline int ChannelDiff(uint32_t A, uint32_t B) {
  int D = 0;
  for (int S = 0; S < 24; S += 8)
    D = std::max(D, std::abs(static_cast<int>((A >> S) & 255) - static_cast<int>((B >> S) & 255)));
  return D;
}

// ---- DIBs built in memory ----

// A packed DIB: header, colour table (COLORREFs) and the pixels given as
// values per pixel (indices or COLORREFs), top row first.
struct TDib {
  std::vector<uint8_t> Data; // header, table, bits
  BITMAPINFOHEADER* Header() { return reinterpret_cast<BITMAPINFOHEADER*>(Data.data()); }
  uint8_t* Bits() { return Data.data() + HeaderSize; }
  int32_t HeaderSize = 0;
};

inline TDib MakeDib(int32_t W, int32_t H, int32_t BitCount, const std::vector<uint32_t>& Table,
                    const std::vector<uint32_t>& Pixels) {
  TDib D;
  BITMAPINFOHEADER Hd;
  InitBitmapInfoHeader(Hd, W, H, BitCount);
  Hd.biClrUsed = static_cast<DWORD>(Table.size());
  D.HeaderSize = 40 + 4 * static_cast<int32_t>(Table.size());
  D.Data.assign(static_cast<size_t>(D.HeaderSize) + Hd.biSizeImage, 0);
  std::memcpy(D.Data.data(), &Hd, sizeof Hd);
  for (size_t I = 0; I < Table.size(); ++I) {
    const uint32_t C = Table[I];
    const RGBQUAD Q = {static_cast<uint8_t>(C >> 16), static_cast<uint8_t>(C >> 8),
                       static_cast<uint8_t>(C), 0};
    std::memcpy(D.Data.data() + 40 + 4 * I, &Q, 4);
  }
  TPixelCursor Cur;
  InitPixelCursor(Cur, D.Bits(), W, H, BitCount, false);
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) {
      PixelCursorMoveTo(Cur, X, Y);
      uint32_t V = Pixels[static_cast<size_t>(Y) * W + X];
      if (BitCount > 8) V = ((V & 255) << 16) | (V & 0xFF00) | ((V >> 16) & 255); // DIB order
      PixelCursorWrite(Cur, V);
    }
  return D;
}

#ifdef _WIN32

// The pixels of a bitmap as COLORREFs, top row first (GetDIBits at 32 bits).
inline std::vector<uint32_t> ReadPixels(HBITMAP Bitmap) {
  BITMAP Bm{};
  if (!Bitmap || !GetObjectA(Bitmap, sizeof Bm, &Bm)) return {};
  struct {
    BITMAPINFOHEADER H;
    RGBQUAD T[256];
  } Info{};
  Info.H.biSize = 40;
  Info.H.biWidth = Bm.bmWidth;
  Info.H.biHeight = -Bm.bmHeight;
  Info.H.biPlanes = 1;
  Info.H.biBitCount = 32;
  std::vector<uint32_t> Out(static_cast<size_t>(Bm.bmWidth) * Bm.bmHeight);
  HDC DC = GetDC(nullptr);
  const int Lines = GetDIBits(DC, Bitmap, 0, static_cast<UINT>(Bm.bmHeight), Out.data(),
                              reinterpret_cast<BITMAPINFO*>(&Info), DIB_RGB_COLORS);
  ReleaseDC(nullptr, DC);
  if (Lines != Bm.bmHeight) return {};
  for (uint32_t& P : Out) P = ((P & 255) << 16) | (P & 0xFF00) | ((P >> 16) & 255);
  return Out;
}

// The bitmap selected into a memory DC (it is deselected while read).
inline std::vector<uint32_t> ReadDCPixels(HDC DC) {
  HBITMAP Tmp = CreateBitmap(1, 1, 1, 1, nullptr);
  HBITMAP B = static_cast<HBITMAP>(SelectObject(DC, Tmp));
  std::vector<uint32_t> P = ReadPixels(B);
  SelectObject(DC, B);
  DeleteObject(Tmp);
  return P;
}

// The window system keeps a cache of screen DCs (GetDC(nullptr)) that grows
// when two threads hold one at the same moment and does not shrink. Taking a
// few at once first lets a worker draw beside this thread without growing
// the cache while objects are counted.
inline void FillScreenDCCache() {
  HDC DCs[4];
  for (HDC& DC : DCs) DC = GetDC(nullptr);
  for (HDC DC : DCs) ReleaseDC(nullptr, DC);
}

// Live GDI objects of this process. Wine's GetGuiResources is a stub that
// answers 0; there the shared GDI handle table (PEB) is counted instead.
inline int32_t GdiObjectCount() {
  const DWORD N = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (N) return static_cast<int32_t>(N);
  struct TEntry {
    uint64_t Object;
    uint16_t Pid, Count, Unique;
    uint8_t Type, Flags;
    uint64_t User;
  };
  using TQuery = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  const auto Query = reinterpret_cast<TQuery>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
  PROCESS_BASIC_INFORMATION Info{};
  if (!Query || Query(GetCurrentProcess(), 0, &Info, sizeof Info, nullptr) != 0) return 0;
  const uint8_t* Peb = reinterpret_cast<const uint8_t*>(Info.PebBaseAddress);
  const TEntry* Table = *reinterpret_cast<TEntry* const*>(Peb + (sizeof(void*) == 8 ? 0xF8 : 0x94));
  if (!Table) return 0;
  int32_t Count = 0;
  for (int I = 0; I < 65536; ++I)
    if (Table[I].Type && Table[I].Object) ++Count;
  return Count;
}

#endif

} // namespace bmptest
