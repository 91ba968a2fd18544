// The settings grids' picture cells and the cursor panel under Wine: what
// the icon preview makes of good and damaged picture bytes and how it
// draws them, the icon cell's ownership of its icon, and the panel that
// lets its owner pick the cursor where the last hit test found the mouse.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/DcBmpUt_bitmap.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_GridObjs.h"
#include "ui/controls/UZUD_181_GridTestUtil.h"
#include "ui/controls/UZUD_181_UtilsTestUtil.h"
#include "ui/vcl/VclTest.h"

using namespace DrawTest;
using namespace VclTest;

namespace {

// A 24-bit bottom-up BMP file of W x H in one colour.
std::string BmpFile(int32_t W, int32_t H, COLORREF C) {
  const int32_t Row = (W * 3 + 3) & ~3;
  BITMAPFILEHEADER F{};
  BITMAPINFOHEADER I{};
  I.biSize = sizeof I;
  I.biWidth = W;
  I.biHeight = H;
  I.biPlanes = 1;
  I.biBitCount = 24;
  I.biSizeImage = DWORD(Row * H);
  F.bfType = 0x4D42;
  F.bfOffBits = sizeof F + sizeof I;
  F.bfSize = F.bfOffBits + I.biSizeImage;
  std::string B(F.bfSize, '\0');
  std::memcpy(&B[0], &F, sizeof F);
  std::memcpy(&B[sizeof F], &I, sizeof I);
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) {
      char* P = &B[F.bfOffBits + size_t(Y * Row + X * 3)];
      P[0] = char(GetBValue(C));
      P[1] = char(GetGValue(C));
      P[2] = char(GetRValue(C));
    }
  return B;
}

// The image of one icon entry as the icon table keeps it: a 32-bit DIB of
// twice the height (colour, then an all-opaque mask).
std::string IconDib(int32_t N, COLORREF C) {
  const int32_t MaskStride = ((N + 31) / 32) * 4;
  std::string B(40 + size_t(N) * N * 4 + size_t(MaskStride) * N, '\0');
  BITMAPINFOHEADER I{};
  I.biSize = sizeof I;
  I.biWidth = N;
  I.biHeight = 2 * N;
  I.biPlanes = 1;
  I.biBitCount = 32;
  std::memcpy(&B[0], &I, sizeof I);
  for (int32_t P = 0; P < N * N; ++P) {
    char* Px = &B[40 + size_t(P) * 4];
    Px[0] = char(GetBValue(C));
    Px[1] = char(GetGValue(C));
    Px[2] = char(GetRValue(C));
    Px[3] = '\xFF';
  }
  return B;
}

HICON SolidIcon(COLORREF C) {
  HDC Screen = GetDC(nullptr);
  HBITMAP Colour = CreateCompatibleBitmap(Screen, 32, 32);
  HDC Mem = CreateCompatibleDC(Screen);
  HGDIOBJ Old = SelectObject(Mem, Colour);
  RECT R{0, 0, 32, 32};
  HBRUSH B = CreateSolidBrush(C);
  FillRect(Mem, &R, B);
  DeleteObject(B);
  SelectObject(Mem, Old);
  DeleteDC(Mem);
  ReleaseDC(nullptr, Screen);
  std::vector<uint8_t> MaskBits(32 * 4, 0); // all opaque
  HBITMAP Mask = CreateBitmap(32, 32, 1, 1, MaskBits.data());
  ICONINFO Info{TRUE, 0, 0, Mask, Colour};
  HICON Icon = CreateIconIndirect(&Info);
  DeleteObject(Mask);
  DeleteObject(Colour);
  return Icon;
}

bool IconAlive(HICON Icon) {
  ICONINFO Info{};
  if (!GetIconInfo(Icon, &Info)) return false;
  DeleteObject(Info.hbmMask);
  DeleteObject(Info.hbmColor);
  return true;
}

class GridObjsTest : public GridTest::TFieldFormTest {
protected:
  void SetUp() override { OpenForm(300, 200); }
  TWatchdog Dog{20000};
};

TEST_F(GridObjsTest, IconPreviewTakesGoodPicturesAndRefusesDamagedOnes) {
  const std::string Small = BmpFile(16, 16, RGB(255, 0, 0));
  std::string Forged = Small;
  reinterpret_cast<BITMAPINFOHEADER*>(&Forged[sizeof(BITMAPFILEHEADER)])->biWidth = 0x7FFFFFF;
  std::string Truncated = BmpFile(48, 48, RGB(0, 0, 255)).substr(0, 200);
  struct TCase {
    const char* What;
    std::string Bytes;
    int32_t Width; // 0: no picture
  } Cases[] = {
      {"small", Small, 16},
      {"icon image", IconDib(32, RGB(0, 128, 0)), 32},
      {"icon image cut short", IconDib(32, RGB(0, 128, 0)).substr(0, 300), 0},
      {"large", BmpFile(48, 40, RGB(0, 0, 255)), 48},
      {"empty", "", 0},
      {"not a picture", std::string(300, 'x'), 0},
      {"forged width", Forged, 0},
      {"truncated", Truncated, 0},
  };
  auto* Cell = new TGrid_IconPreview(Form);
  Cell->SetParent(Form);
  // Hidden until the grid places it.
  EXPECT_FALSE(Cell->Visible());
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    // Each case follows a good picture: a refused one must not keep it.
    ASSERT_TRUE(SetIconPreviewImage(Cell, Small.data(), int32_t(Small.size())));
    EXPECT_EQ(SetIconPreviewImage(Cell, C.Bytes.data(), int32_t(C.Bytes.size())), C.Width > 0);
    if (C.Width > 0) {
      ASSERT_NE(Cell->Frame(), nullptr);
      EXPECT_EQ(Cell->Frame()->Colour.Info.bmWidth, C.Width);
    } else {
      EXPECT_EQ(Cell->Frame(), nullptr);
    }
  }
  EXPECT_FALSE(SetIconPreviewImage(nullptr, Small.data(), int32_t(Small.size())));
}

TEST_F(GridObjsTest, IconPreviewDrawsSmallPicturesAtSizeAndStretchesLargeOnes) {
  auto* Cell = new TGrid_IconPreview(Form);
  Cell->SetParent(Form);
  Cell->SetColor(static_cast<TColor>(0xFFFFFF));
  const RECT R{0, 0, 100, 32};
  const COLORREF Grey = 0x808080, Maroon = 0x000080, Red = RGB(255, 0, 0), Blue = RGB(0, 0, 255);

  const std::string Small = BmpFile(16, 16, Red);
  ASSERT_TRUE(SetIconPreviewImage(Cell, Small.data(), int32_t(Small.size())));
  auto B = Canvas(100, 32);
  Cell->PaintTo(B->DC(), R);
  EXPECT_EQ(CountColour(*B, Red, R), 16 * 16);
  EXPECT_EQ(Px(*B, 0, 0), Grey);
  EXPECT_EQ(Px(*B, 17, 17), Grey);
  EXPECT_EQ(CountColour(*B, Maroon, R), 0);
  EXPECT_EQ(Px(*B, 60, 16), COLORREF(0xFFFFFF));

  const std::string Large = BmpFile(48, 48, Blue);
  ASSERT_TRUE(SetIconPreviewImage(Cell, Large.data(), int32_t(Large.size())));
  B = Canvas(100, 32);
  Cell->PaintTo(B->DC(), R);
  // Stretched over the whole cell inside a maroon frame.
  EXPECT_EQ(CountColour(*B, Blue, RECT{1, 1, 99, 31}), 98 * 30);
  EXPECT_EQ(CountColour(*B, Maroon, R), 2 * 100 + 2 * 30);
  EXPECT_EQ(CountColour(*B, Red, R), 0);

  // Without a picture: the placeholder only, nothing of the old picture.
  ASSERT_FALSE(SetIconPreviewImage(Cell, "junk", 4));
  B = Canvas(100, 32);
  Cell->PaintTo(B->DC(), R);
  EXPECT_EQ(CountColour(*B, Blue, R), 0);
  EXPECT_EQ(CountColour(*B, Maroon, R), 0);
  EXPECT_GT(CountNot(*B, 0xFFFFFF, R), 0);
}

TEST_F(GridObjsTest, GridEngineMakesTheIconPreviewCell) {
  RegisterHelpGridCells();
  TControl* C = CreateGridControl(TGridControlKind::TGrid_IconPreview, Form);
  EXPECT_NE(dynamic_cast<TGrid_IconPreview*>(C), nullptr);
  EXPECT_FALSE(IsGridStandIn(C, nullptr));
}

TEST_F(GridObjsTest, IconCellOwnsItsIconAndDrawsItCentred) {
  HICON A = SolidIcon(RGB(0, 255, 0)), B = SolidIcon(RGB(255, 0, 0));
  ASSERT_TRUE(A && B);
  auto* Cell = new TGrid_Icon(Form);
  Cell->SetParent(Form);
  EXPECT_FALSE(Cell->Visible());
  Cell->SetIcon(A);
  Cell->SetIcon(A); // the same icon again is kept, not destroyed
  EXPECT_TRUE(IconAlive(A));

  const RECT R{0, 0, 100, 40};
  auto Bmp = Canvas(100, 40, 0xFFFFFF);
  Cell->PaintTo(Bmp->DC(), R);
  EXPECT_EQ(CountColour(*Bmp, RGB(0, 255, 0), RECT{34, 4, 66, 36}), 32 * 32);
  EXPECT_EQ(CountColour(*Bmp, 0x808080, R), 0);
  Cell->Framed = true;
  Cell->PaintTo(Bmp->DC(), R);
  EXPECT_EQ(CountColour(*Bmp, 0x808080, R), 4 * 33);

  Cell->SetIcon(B);
  EXPECT_FALSE(IconAlive(A));
  EXPECT_TRUE(IconAlive(B));
  FreeComponent(Cell);
  EXPECT_FALSE(IconAlive(B));
}

TEST_F(GridObjsTest, CursorPanelAsksItsOwnerWhereTheLastHitTestWas) {
  auto* P = new TPanelSub(Form);
  P->SetParent(Form);
  P->SetBounds(20, 30, 120, 60);
  P->Show();
  Pump();
  HWND H = P->Handle();
  ASSERT_TRUE(H);
  struct TCall {
    TObject* Owner;
    TPanelSub* Panel;
    int32_t X, Y;
  };
  std::vector<TCall> Calls;
  bool Answer = true;
  P->CursorOwner = Form;
  P->OnCursor = [&](TObject* O, TPanelSub* S, int32_t X, int32_t Y) {
    Calls.push_back({O, S, X, Y});
    if (Answer) SetCursor(CursorHandle(crHandPoint));
    return Answer;
  };
  const POINT Screen = P->ClientToScreen(POINT{7, 11});
  SendMessageA(H, WM_NCHITTEST, 0, MAKELPARAM(Screen.x, Screen.y));
  EXPECT_EQ(P->LastHit.x, 7);
  EXPECT_EQ(P->LastHit.y, 11);

  EXPECT_TRUE(SendMessageA(H, WM_SETCURSOR, WPARAM(H), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_EQ(Calls[0].Owner, Form);
  EXPECT_EQ(Calls[0].Panel, P);
  EXPECT_EQ(Calls[0].X, 7);
  EXPECT_EQ(Calls[0].Y, 11);
  EXPECT_EQ(GetCursor(), CursorHandle(crHandPoint));

  // Refused: the default cursor, not the hand left from before.
  Answer = false;
  SendMessageA(H, WM_SETCURSOR, WPARAM(H), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(Calls.size(), 2u);
  EXPECT_EQ(GetCursor(), CursorHandle(crArrow));

  // Not over the client area (a border): the callback is not asked.
  SendMessageA(H, WM_SETCURSOR, WPARAM(H), MAKELPARAM(HTBORDER, WM_MOUSEMOVE));
  EXPECT_EQ(Calls.size(), 2u);
}

} // namespace
