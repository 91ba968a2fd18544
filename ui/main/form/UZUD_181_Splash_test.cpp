// The splash at start-up (its least time, the close message, no picture)
// and as About box (stays, ignores the close message, holds the main form
// disabled only while it is the one that disabled it).
#include <gtest/gtest.h>

#include <vector>

#include "project/utils/UZUD_181_Const.h"
#include "text/Memory.h"
#include "ui/main/form/UZUD_181_Splash.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// A 308 x 238 picture as a BMP file: a blue gradient with the program's
// name, the way the packaged splash looks.
std::vector<uint8_t> SplashPicture() {
  const int32_t W = 308, H = 238;
  BITMAPINFO Info = {};
  Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  Info.bmiHeader.biWidth = W;
  Info.bmiHeader.biHeight = H;
  Info.bmiHeader.biPlanes = 1;
  Info.bmiHeader.biBitCount = 24;
  void* Bits = nullptr;
  HBITMAP Bmp = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
  HDC DC = CreateCompatibleDC(nullptr);
  HGDIOBJ Old = SelectObject(DC, Bmp);
  for (int32_t Y = 0; Y < H; ++Y) {
    HBRUSH B = CreateSolidBrush(RGB(20, 60 + Y / 3, 140 + Y / 3));
    RECT R = {0, Y, W, Y + 1};
    FillRect(DC, &R, B);
    DeleteObject(B);
  }
  HFONT F = CreateFontA(-28, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY,
                        0, "Tahoma");
  HGDIOBJ OldFont = SelectObject(DC, F);
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, RGB(255, 255, 255));
  RECT T = {0, 40, W, 90};
  DrawTextA(DC, "Pakrana", -1, &T, DT_CENTER | DT_SINGLELINE);
  SelectObject(DC, OldFont);
  DeleteObject(F);
  GdiFlush();
  SelectObject(DC, Old);
  DeleteDC(DC);
  const int32_t Stride = (W * 3 + 3) & ~3;
  const int32_t Offset = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  std::vector<uint8_t> File(Offset + Stride * H);
  BITMAPFILEHEADER Head = {};
  Head.bfType = 0x4D42;
  Head.bfSize = static_cast<DWORD>(File.size());
  Head.bfOffBits = Offset;
  memcpy(File.data(), &Head, sizeof Head);
  memcpy(File.data() + sizeof Head, &Info.bmiHeader, sizeof(BITMAPINFOHEADER));
  memcpy(File.data() + Offset, Bits, Stride * H);
  DeleteObject(Bmp);
  return File;
}

// The picture source of the test: the picture above, or none.
void UsePicture(bool Present) {
  SplashPictureSource = [Present](TMemBufInfo& Block) {
    if (!Present) return false;
    static const std::vector<uint8_t> P = SplashPicture();
    SetBufSize(Block, static_cast<int32_t>(P.size()));
    memcpy(Block.Data, P.data(), P.size());
    return true;
  };
}

class Splash : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    if (!SplashCloseMessage) SplashCloseMessage = RegisterWindowMessageA("RYT_SPLASHCLOSE");
    Main = new TForm(Application);
    Main->SetCaption("Main");
    Main->SetBounds(50, 50, 400, 300);
    Main->Show();
    Pump();
  }
  void TearDown() override {
    if (TFormSplash* S = CurrentSplash()) FreeComponent(S);
    FreeComponent(Main);
    ResetSplashPictureSource();
  }
  bool Alive(HWND W) { return IsWindow(W) != FALSE; }
  TForm* Main = nullptr;
};

TEST_F(Splash, StartupStaysItsLeastTimeAndUntilTold) {
  TWatchdog Dog(20000);
  UsePicture(true);
  // Told at once: still up before its least time, gone soon after it.
  const DWORD Start = GetTickCount();
  TFormSplash* S = ShowStartupSplash();
  HWND W = S->Handle();
  EXPECT_EQ(SplashWindow, W);
  EXPECT_TRUE(IsWindowVisible(W));
  EXPECT_EQ(S->ClientWidth(), 308);
  EXPECT_EQ(S->ClientHeight(), 238);
  EXPECT_TRUE(GetWindowLongA(W, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_FALSE(GetWindowLongA(W, GWL_STYLE) & WS_CAPTION);
  EXPECT_FALSE(S->BtnOk->Visible());
  EXPECT_TRUE(IsWindowEnabled(Main->Handle())) << "the start-up splash leaves forms alone";
  PostSplashClose();
  PumpFor(2500);
  EXPECT_TRUE(Alive(W)) << "a fast start keeps the splash its 3000 ms";
  EXPECT_TRUE(S->CloseMessageReceived());
  EXPECT_TRUE(WaitFor([&] { return !Alive(W); }, 2000));
  EXPECT_GE(GetTickCount() - Start, SplashMinimumTime);
  EXPECT_EQ(SplashWindow, nullptr);
  EXPECT_EQ(CurrentSplash(), nullptr);

  // A slow project: not told yet, so it stays past its least time.
  S = ShowStartupSplash();
  W = S->Handle();
  PumpFor(3400);
  EXPECT_TRUE(Alive(W)) << "the splash waits for the project";
  PostSplashClose();
  EXPECT_TRUE(WaitFor([&] { return !Alive(W); }, 1000));
}

TEST_F(Splash, WithoutPictureInvisibleAndStartupGoesOn) {
  TWatchdog Dog(10000);
  UsePicture(false);
  TFormSplash* S = ShowStartupSplash();
  HWND W = S->Handle();
  EXPECT_FALSE(IsWindowVisible(W));
  PostSplashClose();
  EXPECT_TRUE(WaitFor([&] { return !Alive(W); }, 4500)) << "its timer still ends it";

  // An About box without picture neither shows nor disables anything.
  S = ShowAboutBox(Main);
  EXPECT_FALSE(IsWindowVisible(S->Handle()));
  EXPECT_TRUE(IsWindowEnabled(Main->Handle()));
}

TEST_F(Splash, AboutStaysIgnoresCloseMessageAndHoldsMainForm) {
  TWatchdog Dog(15000);
  UsePicture(true);
  TFormSplash* A = ShowAboutBox(Main);
  HWND W = A->Handle();
  EXPECT_TRUE(IsWindowVisible(W));
  EXPECT_TRUE(A->BtnOk->Visible());
  EXPECT_EQ(A->BtnOk->Left(), A->ClientWidth() - 90);
  EXPECT_EQ(A->BtnOk->Top(), A->ClientHeight() - 103);
  EXPECT_FALSE(IsWindowEnabled(Main->Handle()));
  // The button is on top of the picture, where the mouse finds it.
  POINT Centre = {A->BtnOk->Left() + A->BtnOk->Width() / 2, A->BtnOk->Top() + 5};
  EXPECT_EQ(ChildWindowFromPointEx(A->PnlMain->Handle(), Centre, CWP_SKIPINVISIBLE),
            A->BtnOk->Handle());
  Screenshot(A, "zud_about");
  PostSplashClose();
  PumpFor(3500);
  EXPECT_TRUE(Alive(W)) << "the About box does not close by itself";
  EXPECT_FALSE(A->CloseMessageReceived());
  Click(A->BtnOk);
  EXPECT_TRUE(WaitFor([&] { return !Alive(W); }, 2000));
  EXPECT_TRUE(IsWindowEnabled(Main->Handle()));
}

TEST_F(Splash, StartupSplashEndingLeavesTheAboutBoxsDisabledForm) {
  TWatchdog Dog(15000);
  UsePicture(true);
  TFormSplash* Start = ShowStartupSplash();
  HWND SW = Start->Handle();
  Screenshot(Start, "zud_splash");
  TFormSplash* About = ShowAboutBox(Main);
  HWND AW = About->Handle();
  EXPECT_EQ(Start->Mode(), smStartup) << "each window keeps its own mode";
  EXPECT_FALSE(IsWindowEnabled(Main->Handle()));
  PostMessageA(SW, SplashCloseMessage, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return !Alive(SW); }, 4500));
  EXPECT_FALSE(IsWindowEnabled(Main->Handle())) << "the About box still holds it";
  EXPECT_TRUE(Alive(AW));
  FreeComponent(About);
  EXPECT_TRUE(IsWindowEnabled(Main->Handle())) << "freed, the box gives it back";
}

} // namespace
