// The viewer's form over a folder made from the image fixtures, and the
// program itself closed during a pause.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/DcBmpUt_image.h"
#include "sys/FilesUt.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/VclTest.h"
#include "viewer/UPixsift_new.h"

using namespace VclTest;

namespace {

const std::string Fixtures = std::string(ZUD_SOURCE_DIR) + "/lib/gfx/testdata/";

std::vector<char> ReadAll(const std::string& Path) {
  std::ifstream F(Path, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(F)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& Path, const std::vector<char>& Data) {
  std::ofstream F(Path, std::ios::binary | std::ios::trunc);
  F.write(Data.data(), static_cast<std::streamsize>(Data.size()));
}

void Copy(const char* Fixture, const std::string& Target) {
  WriteAll(Target, ReadAll(Fixtures + Fixture));
}

// A fresh folder below the test's working folder.
std::string MakeFolder(const char* Name) {
  char Cwd[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, Cwd);
  const std::string Dir = std::string(Cwd) + "\\" + Name;
  std::string Cmd = Dir;
  // Remove what an earlier run left: files, then the subfolder.
  WIN32_FIND_DATAA D;
  for (const std::string& Sub : {Dir + "\\sub", Dir}) {
    HANDLE H = FindFirstFileA((Sub + "\\*").c_str(), &D);
    if (H != INVALID_HANDLE_VALUE) {
      do {
        if (!(D.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((Sub + "\\" + D.cFileName).c_str());
      } while (FindNextFileA(H, &D));
      FindClose(H);
    }
  }
  RemoveDirectoryA((Dir + "\\sub").c_str());
  CreateDirectoryA(Dir.c_str(), nullptr);
  return Dir;
}

// A 24-bit bitmap file of the given size.
std::vector<char> BigBitmap(int32_t W, int32_t H) {
  const int32_t Row = (W * 3 + 3) & ~3;
  std::vector<char> D(54 + static_cast<size_t>(Row) * H, 0);
  auto Put32 = [&](size_t At, uint32_t V) {
    for (int I = 0; I < 4; ++I) D[At + I] = static_cast<char>(V >> (8 * I));
  };
  D[0] = 'B';
  D[1] = 'M';
  Put32(2, static_cast<uint32_t>(D.size()));
  Put32(10, 54);
  Put32(14, 40);
  Put32(18, static_cast<uint32_t>(W));
  Put32(22, static_cast<uint32_t>(H));
  D[26] = 1;
  D[28] = 24;
  for (size_t I = 54; I < D.size(); I += 7) D[I] = static_cast<char>(0x80);
  return D;
}

struct TFind {
  DWORD Pid;
  HWND Window;
};

BOOL CALLBACK FindViewerWindow(HWND W, LPARAM L) {
  auto* F = reinterpret_cast<TFind*>(L);
  DWORD P = 0;
  GetWindowThreadProcessId(W, &P);
  char T[64] = {};
  GetWindowTextA(W, T, sizeof T);
  if (P == F->Pid && IsWindowVisible(W) && std::string(T) == "FormImageEdit") {
    F->Window = W;
    return FALSE;
  }
  return TRUE;
}

class ViewerTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    Form = new TFormImageEdit(Application);
    Form->FActivated = true; // the test's own command line names no folder
    Form->Show();
    Pump();
    Form->High1->Click(); // speed "High": half a second per picture
  }
  void TearDown() override {
    FreeComponent(Form);
    Pump();
  }
  TWatchdog Dog;
  TFormImageEdit* Form = nullptr;
};

} // namespace

TEST_F(ViewerTest, ShowsEveryPictureOnceAndSkipsOtherFiles) {
  const std::string Dir = MakeFolder("pictures");
  Copy("img_b8.bmp", Dir + "\\b8.bmp");
  Copy("img_anim.gif", Dir + "\\anim.gif");
  Copy("img_multi.ico", Dir + "\\multi.ico");
  Copy("img_arrow.cur", Dir + "\\arrow.cur");
  Copy("img_blocks.jpg", Dir + "\\blocks.jpg");
  Copy("img_b24.bmp", Dir + "\\UPPER.BMP");
  std::vector<char> Cut = ReadAll(Fixtures + "img_b24.bmp");
  Cut.resize(Cut.size() / 3);
  WriteAll(Dir + "\\cut.jpeg", Cut); // truncated: shown as an empty picture
  WriteAll(Dir + "\\picture.png", ReadAll(Fixtures + "img_b8.bmp")); // skipped by extension
  WriteAll(Dir + "\\noextension", ReadAll(Fixtures + "img_b8.bmp"));  // skipped
  CreateDirectoryA((Dir + "\\sub").c_str(), nullptr);
  Copy("img_b4.bmp", Dir + "\\sub\\inner.bmp");

  Form->MILoopscan->Click(); // one pass
  ASSERT_FALSE(Form->MILoopscan->Checked());
  Form->MIScansubfolders->Click(); // subfolders off first
  Form->ScanFolder(Str(Dir.c_str()));
  EXPECT_EQ(Form->FShownCount, 7);
  EXPECT_TRUE(Form->MISetFolder->Enabled());
  EXPECT_TRUE(Form->MIScansubfolders->Enabled());
  // The scan is over: the next one runs.
  Form->ScanFolder(Str(Dir.c_str()));
  EXPECT_EQ(Form->FShownCount, 7);
}

TEST_F(ViewerTest, SubfolderSwitch) {
  const std::string Dir = MakeFolder("withsub");
  Copy("img_b8.bmp", Dir + "\\top.bmp");
  CreateDirectoryA((Dir + "\\sub").c_str(), nullptr);
  Copy("img_b4.bmp", Dir + "\\sub\\inner.bmp");
  Form->MILoopscan->Click();
  Form->ScanFolder(Str(Dir.c_str()));
  EXPECT_EQ(Form->FShownCount, 2);
  Form->MIScansubfoldersClick(nullptr);
  Form->ScanFolder(Str(Dir.c_str()));
  EXPECT_EQ(Form->FShownCount, 1);
}

TEST_F(ViewerTest, OnePictureWithLoopScanIsShownOnceAndALargeOneIsFitted) {
  const std::string Dir = MakeFolder("onebig");
  WriteAll(Dir + "\\big.bmp", BigBitmap(1600, 1200));
  ASSERT_TRUE(Form->MILoopscan->Checked());
  Form->ScanFolder(Str(Dir.c_str()));
  EXPECT_EQ(Form->FShownCount, 1);
  // Fitted below the 20-pixel name strip, 4 pixels in, aspect kept.
  const RECT P = Form->PnlBack->ClientRect();
  const RECT& R = Form->FPictureRect;
  EXPECT_GE(R.left, 4);
  EXPECT_GE(R.top, 24);
  EXPECT_LE(R.right, P.right - 4);
  EXPECT_LE(R.bottom, P.bottom - 4);
  const double Aspect = double(R.right - R.left) / double(R.bottom - R.top);
  EXPECT_NEAR(Aspect, 4.0 / 3.0, 0.02);
  EXPECT_TRUE(Form->FileName().View().find("big.bmp") != std::string_view::npos);
  EXPECT_TRUE(Screenshot(Form, "viewer"));
}

TEST_F(ViewerTest, StopDuringAnAnimationEndsTheWait) {
  const std::string Dir = MakeFolder("forever");
  Copy("img_forever.gif", Dir + "\\a.gif");
  Copy("img_forever.gif", Dir + "\\b.gif");
  Form->MILoopscan->Click();
  // The scan's own loops handle timer messages: the stop comes from one.
  // Stepped by hand, the animation never finishes its first pass: only
  // the stop can end the wait.
  Form->FTimedAnimation = false;
  TTimer Stopper(nullptr);
  Stopper.SetInterval(20);
  bool WasEnabled = false;
  Stopper.OnTimer = [&](TObject*) {
    if (Form->FShownCount < 1) return;
    WasEnabled = Form->MIStop->Enabled();
    Form->MIStop->Click();
    Stopper.SetEnabled(false);
  };
  const auto T0 = std::chrono::steady_clock::now();
  Form->FSpeed = 1;
  Form->ScanFolder(Str(Dir.c_str()));
  const auto Spent = std::chrono::steady_clock::now() - T0;
  EXPECT_TRUE(WasEnabled) << "Stop is enabled while a picture with frames is shown";
  EXPECT_EQ(Form->FShownCount, 1) << "the search ends after the stopped picture";
  EXPECT_LT(Spent, std::chrono::seconds(3));
}

TEST_F(ViewerTest, FramesWaitedForAndASmallPictureCentredAtNaturalSize) {
  const std::string Dir = MakeFolder("single");
  Copy("img_multi.ico", Dir + "\\multi.ico");
  Copy("img_anim.gif", Dir + "\\anim.gif");
  Copy("img_b8.bmp", Dir + "\\small.bmp");
  // An icon's images carry no display time: one frame to wait for. A GIF
  // is waited for to its last frame.
  Form->OpenPictureFile(Str((Dir + "\\multi.ico").c_str()));
  EXPECT_GT(BmpImageFrameCount(Form->FImage), 1);
  EXPECT_EQ(Form->FFrameCount, 1);
  Form->OpenPictureFile(Str((Dir + "\\anim.gif").c_str()));
  EXPECT_GT(Form->FFrameCount, 1);
  EXPECT_EQ(Form->FFrameCount, BmpImageFrameCount(Form->FImage));
  // A picture smaller than the area below the name strip keeps its size
  // and sits in the middle of that area.
  Form->OpenPictureFile(Str((Dir + "\\small.bmp").c_str()));
  const RECT& R = Form->FPictureRect;
  EXPECT_EQ(R.right - R.left, 13);
  EXPECT_EQ(R.bottom - R.top, 7);
  RECT A = Form->PnlBack->ClientRect();
  A.top += 20;
  InflateRect(&A, -4, -4);
  EXPECT_NEAR((R.left + R.right) / 2.0, (A.left + A.right) / 2.0, 1.0);
  EXPECT_NEAR((R.top + R.bottom) / 2.0, (A.top + A.bottom) / 2.0, 1.0);
}

TEST(ViewerProgram, WmCloseDuringAPauseEndsTheProgram) {
  TWatchdog Dog;
  const std::string Dir = MakeFolder("program");
  Copy("img_b8.bmp", Dir + "\\only.bmp");
  const std::string Exe = std::string(ZUD_BINARY_DIR) + "/bin/Pixsift_New.exe";
  std::string Cmd = "\"" + Exe + "\" \"" + Dir + "\"";
  STARTUPINFOA SI{};
  SI.cb = sizeof SI;
  PROCESS_INFORMATION PI{};
  ASSERT_TRUE(CreateProcessA(nullptr, Cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &SI, &PI));
  // Its window, once the picture is up (the pause is two seconds).
  TFind Find{PI.dwProcessId, nullptr};
  for (int I = 0; I < 200 && !Find.Window; ++I) {
    EnumWindows(FindViewerWindow, reinterpret_cast<LPARAM>(&Find));
    Sleep(20);
  }
  ASSERT_NE(Find.Window, nullptr);
  Sleep(400);
  const auto T0 = std::chrono::steady_clock::now();
  PostMessageA(Find.Window, WM_CLOSE, 0, 0);
  for (int I = 0; I < 50 && IsWindowVisible(Find.Window); ++I) Sleep(10);
  EXPECT_FALSE(IsWindowVisible(Find.Window)) << "the window closes at once";
  const DWORD Wait = WaitForSingleObject(PI.hProcess, 3000);
  const auto Spent = std::chrono::steady_clock::now() - T0;
  EXPECT_EQ(Wait, WAIT_OBJECT_0);
  if (Wait != WAIT_OBJECT_0) TerminateProcess(PI.hProcess, 1);
  DWORD Code = 99;
  GetExitCodeProcess(PI.hProcess, &Code);
  EXPECT_EQ(Code, 0u);
  EXPECT_LT(Spent, std::chrono::milliseconds(2000 + 1000));
  CloseHandle(PI.hThread);
  CloseHandle(PI.hProcess);
}
