// The splash at start-up (its least time, the close message, no picture)
// and as About box (stays, ignores the close message, holds the main form
// disabled only while it is the one that disabled it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/utils/UZUD_181_Const.h"
#include "text/Memory.h"
#include "ui/main/form/UZUD_181_Splash.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// The picture the builder carries: block ",.t" of its program file, read
// from the file as the builder reads it from its own image.
std::vector<uint8_t> SplashPicture(const char* Program = ZUD_BUILDER) {
  std::vector<uint8_t> Out;
  HANDLE F =
      CreateFileA(Program, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (F == INVALID_HANDLE_VALUE) return Out;
  std::vector<uint8_t> File(GetFileSize(F, nullptr));
  DWORD Got = 0;
  const bool Read = ReadFile(F, File.data(), static_cast<DWORD>(File.size()), &Got, nullptr);
  CloseHandle(F);
  TMemBufInfo Block;
  InitByteBuf(Block);
  if (Read && ReadTailBlockFrom(File.data(), static_cast<int32_t>(Got), Str(",.t"), Block))
    Out.assign(Block.Data, Block.Data + Block.Size);
  ClearBuf(Block);
  return Out;
}

// The picture source of the test: the picture above, or none.
void UsePicture(bool Present) {
  SplashPictureSource = [Present](TMemBufInfo& Block) {
    if (!Present) return false;
    static const std::vector<uint8_t> P = SplashPicture();
    if (P.empty()) return false;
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

// The real builder: its program file carries a JPEG picture, and started,
// it shows it in a top-most borderless window of the picture's size.
struct TSplashFind {
  DWORD Pid;
  HWND Found;
};

BOOL CALLBACK FindSplashWindow(HWND H, LPARAM L) {
  auto* F = reinterpret_cast<TSplashFind*>(L);
  DWORD P = 0;
  GetWindowThreadProcessId(H, &P);
  if (P != F->Pid || !IsWindowVisible(H)) return TRUE;
  if (!(GetWindowLongA(H, GWL_EXSTYLE) & WS_EX_TOPMOST) ||
      (GetWindowLongA(H, GWL_STYLE) & WS_CAPTION))
    return TRUE;
  F->Found = H;
  return FALSE;
}

BOOL CALLBACK FindMainWindow(HWND H, LPARAM L) {
  auto* F = reinterpret_cast<TSplashFind*>(L);
  DWORD P = 0;
  GetWindowThreadProcessId(H, &P);
  if (P != F->Pid || !IsWindowVisible(H)) return TRUE;
  char Text[64] = {};
  GetWindowTextA(H, Text, sizeof Text);
  if (std::string(Text).rfind("Pakrana", 0) != 0) return TRUE;
  F->Found = H;
  return FALSE;
}

// The window as the screen shows it, saved under out/<preset>/screens/.
void ScreenshotWindow(HWND H, const char* Name) {
  CreateDirectoryA(ScreenFolder().c_str(), nullptr);
  RECT R;
  GetWindowRect(H, &R);
  TBitmap B(R.right - R.left, R.bottom - R.top);
  HDC Screen = GetDC(nullptr);
  BitBlt(B.DC(), 0, 0, B.Width(), B.Height(), Screen, R.left, R.top, SRCCOPY);
  ReleaseDC(nullptr, Screen);
  B.SaveToFile(Str((ScreenFolder() + "/" + Name + ".bmp").c_str()));
}

TEST(SplashOfTheBuilder, ShowsThePictureItCarries) {
  TWatchdog Dog(60000);
  InitTests();
  const std::vector<uint8_t> Jpeg = SplashPicture();
  ASSERT_GT(Jpeg.size(), 4u) << "the build appends the picture";
  EXPECT_TRUE(Jpeg[0] == 0xFF && Jpeg[1] == 0xD8) << "a JPEG picture";
  TBmpImage* P = CreateBmpImage(nullptr, nullptr);
  LoadBmpImageFromMemory(Jpeg.data(), static_cast<int32_t>(Jpeg.size()), 0, 0, clNone, 0, P, -1,
                         BmpPresets[4]);
  const int32_t W = BmpImageWidth(P), H = BmpImageHeight(P);
  FreeBmpImage(P);
  ASSERT_GT(W, 0);
  // The 32-bit builder carries the same picture.
  const std::string W64 = ZUD_BUILDER;
  const std::string W32 = W64.substr(0, W64.find_last_of("/\\")) + "/../../win32/bin/Zud_181.exe";
  EXPECT_EQ(SplashPicture(W32.c_str()), Jpeg) << W32;

  std::string Cmd = std::string("\"") + ZUD_BUILDER + "\"";
  STARTUPINFOA Si{};
  Si.cb = sizeof Si;
  PROCESS_INFORMATION Pi{};
  ASSERT_TRUE(
      CreateProcessA(nullptr, Cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Si, &Pi));
  // Ended whatever the test finds, so that no builder outlives it.
  struct TEnd {
    PROCESS_INFORMATION& P;
    ~TEnd() {
      if (WaitForSingleObject(P.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(P.hProcess, 1);
      CloseHandle(P.hProcess);
      CloseHandle(P.hThread);
    }
  } End{Pi};
  TSplashFind Splash{Pi.dwProcessId, nullptr};
  for (int I = 0; I < 300 && !Splash.Found; ++I) {
    EnumWindows(FindSplashWindow, reinterpret_cast<LPARAM>(&Splash));
    if (!Splash.Found) PumpFor(50);
  }
  ASSERT_NE(Splash.Found, nullptr) << "a visible top-most window without caption";
  RECT C;
  GetClientRect(Splash.Found, &C);
  EXPECT_EQ(C.right, W);
  EXPECT_EQ(C.bottom, H);
  // The builder goes on to its main window; closed, it ends.
  TSplashFind Main{Pi.dwProcessId, nullptr};
  for (int I = 0; I < 300 && !Main.Found; ++I) {
    EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&Main));
    if (!Main.Found) PumpFor(100);
  }
  EXPECT_NE(Main.Found, nullptr);
  DWORD_PTR Answer = 0;
  if (Main.Found) SendMessageTimeoutA(Main.Found, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &Answer);
  // Ready, with the splash still up its least time, above the main form:
  // the screen shows the picture, its top row the picture's deep blue.
  EXPECT_TRUE(IsWindowVisible(Splash.Found));
  // The builder paints when its queue runs dry, which a loaded machine
  // delays: give it a few seconds to show the picture.
  RECT R;
  GetWindowRect(Splash.Found, &R);
  COLORREF Top = 0;
  for (int I = 0; I < 50; ++I) {
    PumpFor(100);
    HDC Screen = GetDC(nullptr);
    Top = GetPixel(Screen, R.left + 4, R.top + 2);
    ReleaseDC(nullptr, Screen);
    if (GetRValue(Top) < 60 && GetBValue(Top) > GetRValue(Top) + 30) break;
  }
  ScreenshotWindow(Splash.Found, "zud_splash");
  EXPECT_LT(GetRValue(Top), 60);
  EXPECT_GT(GetBValue(Top), GetRValue(Top) + 30);
  if (Main.Found) PostMessageA(Main.Found, WM_CLOSE, 0, 0);
  bool Ended = false;
  for (int I = 0; I < 300 && !Ended; ++I) {
    Ended = WaitForSingleObject(Pi.hProcess, 0) == WAIT_OBJECT_0;
    if (!Ended) PumpFor(100);
  }
  EXPECT_TRUE(Ended);
}

// A top-level window of the process titled Title, visible; null when none.
struct TTitledFind {
  DWORD Pid;
  const char* Title;
  HWND Found;
};

BOOL CALLBACK FindTitledWindow(HWND H, LPARAM L) {
  auto* F = reinterpret_cast<TTitledFind*>(L);
  DWORD P = 0;
  GetWindowThreadProcessId(H, &P);
  if (P != F->Pid || !IsWindowVisible(H)) return TRUE;
  char Text[128] = {};
  GetWindowTextA(H, Text, sizeof Text);
  if (std::string(Text) != F->Title) return TRUE;
  F->Found = H;
  return FALSE;
}

HWND TitledWindow(DWORD Pid, const char* Title) {
  TTitledFind F{Pid, Title, nullptr};
  EnumWindows(FindTitledWindow, reinterpret_cast<LPARAM>(&F));
  return F.Found;
}

BOOL CALLBACK FindOkButton(HWND H, LPARAM L) {
  char Text[32] = {};
  GetWindowTextA(H, Text, sizeof Text);
  const std::string T = Text;
  if ((T == "Ok" || T == "&Ok") && IsWindowVisible(H) && IsWindowEnabled(H)) {
    *reinterpret_cast<HWND*>(L) = H;
    return FALSE;
  }
  return TRUE;
}

HWND OkButtonOf(HWND Window) {
  HWND B = nullptr;
  if (Window) EnumChildWindows(Window, FindOkButton, reinterpret_cast<LPARAM>(&B));
  return B;
}

// The builder started on a project as the user starts it: the "Loading
// project file..." window waits in its finished state for its Ok (the
// start-up and its splash wait with it), a clean read too, unless the
// preference "Auto close open window" is on: then a clean read closes it
// by itself and the splash goes after its least time, with nothing
// pressed. A project the reader refuses shows its error first.
TEST(SplashOfTheBuilder, AProjectReadAtStartWaitsForOkUnlessTheWindowClosesItself) {
  TWatchdog Dog(180000);
  InitTests();
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KERO\\ZUD");
  std::string Dir = std::string("Z:") + ZUD_BINARY_DIR + "\\ui\\main\\start_load";
  for (char& C : Dir)
    if (C == '/') C = '\\';
  CreateDirectoryA(Dir.c_str(), nullptr);
  const std::string Good = Dir + "\\Sample.zud", Bad = Dir + "\\Damaged.zud";
  {
    std::string Writer = std::string("\"Z:") + ZUD_SAMPLE_WRITER + "\" \"" + Good + "\"";
    for (char& C : Writer)
      if (C == '/') C = '\\';
    STARTUPINFOA Si{};
    Si.cb = sizeof Si;
    PROCESS_INFORMATION Pi{};
    ASSERT_TRUE(CreateProcessA(nullptr, Writer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &Si, &Pi));
    WaitForSingleObject(Pi.hProcess, 60000);
    CloseHandle(Pi.hThread);
    CloseHandle(Pi.hProcess);
    // The damaged copy: its second half gone.
    HANDLE In = CreateFileA(Good.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            0, nullptr);
    ASSERT_NE(In, INVALID_HANDLE_VALUE) << "the sample is written";
    std::vector<char> Bytes(GetFileSize(In, nullptr) / 2);
    DWORD Got = 0;
    ReadFile(In, Bytes.data(), static_cast<DWORD>(Bytes.size()), &Got, nullptr);
    CloseHandle(In);
    HANDLE Out = CreateFileA(Bad.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    WriteFile(Out, Bytes.data(), Got, &Got, nullptr);
    CloseHandle(Out);
  }
  enum TCase { cWaits, cAutoClose, cRefused };
  for (const TCase Case : {cWaits, cAutoClose, cRefused}) {
    const bool Clean = Case != cRefused;
    SCOPED_TRACE(Case == cWaits       ? "a clean read"
                 : Case == cAutoClose ? "a clean read, the window closing itself"
                                      : "a refused read");
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KERO\\ZUD");
    // The preference as the preferences window stores it.
    if (Case == cAutoClose) WritePrefBool(Str("Info"), Str("AutoCloseOpenPrjWnd"), true);
    std::string Cmd = std::string("\"") + ZUD_BUILDER + "\" \"" + (Clean ? Good : Bad) + "\"";
    STARTUPINFOA Si{};
    Si.cb = sizeof Si;
    PROCESS_INFORMATION Pi{};
    ASSERT_TRUE(CreateProcessA(nullptr, Cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &Si, &Pi));
    struct TEnd {
      PROCESS_INFORMATION& P;
      ~TEnd() {
        if (WaitForSingleObject(P.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(P.hProcess, 1);
        CloseHandle(P.hProcess);
        CloseHandle(P.hThread);
      }
    } End{Pi};
    const DWORD Pid = Pi.dwProcessId;
    auto SplashUp = [&] {
      TSplashFind S{Pid, nullptr};
      EnumWindows(FindSplashWindow, reinterpret_cast<LPARAM>(&S));
      return S.Found != nullptr;
    };
    TSplashFind Main{Pid, nullptr};
    for (int I = 0; I < 300 && !Main.Found; ++I) {
      EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&Main));
      if (!Main.Found) PumpFor(100);
    }
    ASSERT_NE(Main.Found, nullptr);
    if (!Clean) {
      // The reader's message comes first; answered, the window stays.
      HWND Box = nullptr;
      for (int I = 0; I < 300 && !Box; ++I) {
        Box = TitledWindow(Pid, "Error!");
        if (!Box) PumpFor(100);
      }
      ASSERT_NE(Box, nullptr) << "the reader's message";
      ASSERT_NE(OkButtonOf(Box), nullptr);
      PostMessageA(OkButtonOf(Box), BM_CLICK, 0, 0);
    }
    if (Case != cAutoClose) {
      HWND Load = nullptr;
      for (int I = 0; I < 100 && !OkButtonOf(Load); ++I) {
        Load = TitledWindow(Pid, "Loading project file...");
        PumpFor(100);
      }
      ASSERT_NE(OkButtonOf(Load), nullptr) << "the window waits with its Ok";
      PumpFor(4000);
      EXPECT_TRUE(IsWindowVisible(Load)) << "it waits for the user";
      EXPECT_TRUE(SplashUp()) << "the start-up waits with it";
      PostMessageA(OkButtonOf(Load), BM_CLICK, 0, 0);
    }
    // Gone after the Ok (or by itself), the splash after its least time.
    bool Done = false;
    for (int I = 0; I < 200 && !Done; ++I) {
      Done = !TitledWindow(Pid, "Loading project file...") && !SplashUp();
      if (!Done) PumpFor(100);
    }
    EXPECT_TRUE(Done) << "no load window and no splash left";
    char Caption[128] = {};
    GetWindowTextA(Main.Found, Caption, sizeof Caption);
    if (Clean) {
      EXPECT_EQ(std::string(Caption), "Pakrana  - Sample.zud");
    }
    EXPECT_TRUE(IsWindowEnabled(Main.Found));
    PostMessageA(Main.Found, WM_CLOSE, 0, 0);
    bool Ended = false;
    for (int I = 0; I < 300 && !Ended; ++I) {
      Ended = WaitForSingleObject(Pi.hProcess, 0) == WAIT_OBJECT_0;
      if (!Ended) PumpFor(100);
    }
    EXPECT_TRUE(Ended);
  }
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KERO\\ZUD");
}

// Wine draws every window's caption buttons as glyphs of its "Marlett"
// font; without it they show as the letters "0 1 r". The scripts put it
// (and "Tahoma", the dialogs' font) into the prefix the programs run in.
int CALLBACK FontFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM L) {
  *reinterpret_cast<bool*>(L) = true;
  return 0;
}

TEST(ScreenLook, CaptionButtonAndDialogFontsAreThere) {
  HDC DC = GetDC(nullptr);
  for (const char* Face : {"Marlett", "Tahoma"}) {
    LOGFONTA Want = {};
    Want.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(Want.lfFaceName, Face, LF_FACESIZE);
    bool Found = false;
    EnumFontFamiliesExA(DC, &Want, FontFound, reinterpret_cast<LPARAM>(&Found), 0);
    EXPECT_TRUE(Found) << Face;
  }
  ReleaseDC(nullptr, DC);
}

} // namespace
