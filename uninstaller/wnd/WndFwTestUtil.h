// Helpers of the window framework's tests: a watchdog that fails a hung
// test, timed actions inside the framework's own loops, key messages with
// their LParam bits, rectangles in parent coordinates and screenshots.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "fonts/FontUt.h"
#include "gfx/DcBmpUt_bitmap.h"
#include "gfx/DcBmpUt_image.h"
#include "gfx/Dcout.h"
#include "sys/FilesUt.h"
#include "uninstaller/wnd/WndFw.h"

namespace wndtest {

// The units a window test needs, started once for the test program and
// ended after it: AddGlobalTestEnvironment(new WndEnvironment).
class WndEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    UseSystemCodePage();
    InitFontUt();
    InitDcout();
    InitWndut(0);
  }
  void TearDown() override { DoneWndut(); }
};

// Ends the process when a test runs longer than the limit: a window test
// fails instead of hanging.
class Watchdog {
public:
  explicit Watchdog(DWORD LimitMs = 10000) : Limit(LimitMs) {
    Done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    Name = info ? std::string(info->test_suite_name()) + "." + info->name() : "?";
    Thread = CreateThread(nullptr, 0, Run, this, 0, nullptr);
  }
  ~Watchdog() {
    SetEvent(Done);
    WaitForSingleObject(Thread, INFINITE);
    CloseHandle(Thread);
    CloseHandle(Done);
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

private:
  static DWORD WINAPI Run(void* P) {
    auto* self = static_cast<Watchdog*>(P);
    if (WaitForSingleObject(self->Done, self->Limit) == WAIT_TIMEOUT) {
      std::fprintf(stderr, "watchdog: %s hung for %lu ms\n", self->Name.c_str(),
                   static_cast<unsigned long>(self->Limit));
      std::fflush(stderr);
      ExitProcess(3);
    }
    return 0;
  }
  DWORD Limit;
  HANDLE Done = nullptr;
  HANDLE Thread = nullptr;
  std::string Name;
};

// Actions run by thread timers, that is from inside whatever message loop
// of the framework runs at that moment.
inline std::map<UINT_PTR, std::function<void()>>& Actions() {
  static std::map<UINT_PTR, std::function<void()>> actions;
  return actions;
}

inline void CALLBACK ActionTimer(HWND, UINT, UINT_PTR Id, DWORD) {
  KillTimer(nullptr, Id);
  auto it = Actions().find(Id);
  if (it == Actions().end()) return;
  std::function<void()> f = std::move(it->second);
  Actions().erase(it);
  f();
}

inline void RunLater(UINT Ms, std::function<void()> F) {
  const UINT_PTR id = SetTimer(nullptr, 0, Ms, ActionTimer);
  Actions()[id] = std::move(F);
}

inline void CancelActions() {
  for (auto& a : Actions()) KillTimer(nullptr, a.first);
  Actions().clear();
}

// Pumps with the framework's loop for a while.
inline void PumpFor(UINT Ms) {
  static uint8_t running;
  running = 1;
  RunLater(Ms, [] { running = 0; });
  PumpMessagesWhile(running);
}

// Pumps until Condition holds or the time is up; true when it held.
inline bool PumpUntil(const std::function<bool()>& Condition, UINT MaxMs = 3000) {
  const DWORD start = GetTickCount();
  while (!Condition()) {
    if (GetTickCount() - start > MaxMs) return false;
    PumpFor(10);
  }
  return true;
}

// A WM_QUIT left in the queue would end the next test's loop.
inline void DrainQuit() {
  MSG m;
  while (PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

// Key messages: bit 29 Alt held, bit 30 previous state, bit 31 released.
inline LPARAM KeyLParam(bool Down, bool Alt) {
  LPARAM l = 1;
  if (Alt) l |= 0x20000000;
  if (!Down) l |= static_cast<LPARAM>(0xC0000000u);
  return l;
}

inline void PostKey(HWND Window, UINT Vk, bool Down, bool Alt) {
  const UINT msg = Alt || Vk == VK_MENU ? (Down ? WM_SYSKEYDOWN : WM_SYSKEYUP)
                                        : (Down ? WM_KEYDOWN : WM_KEYUP);
  PostMessageA(Window, msg, Vk, KeyLParam(Down, Alt));
}

inline RECT RectInParent(HWND Window) {
  RECT r;
  GetWindowRect(Window, &r);
  MapWindowPoints(nullptr, GetParent(Window), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

inline std::string RectText(const RECT& R) {
  char b[64];
  std::snprintf(b, sizeof b, "(%ld,%ld,%ld,%ld)", static_cast<long>(R.left),
                static_cast<long>(R.top), static_cast<long>(R.right), static_cast<long>(R.bottom));
  return b;
}

// Saves what a window shows (its window DC copied after it painted) as a
// BMP file under the build tree's screens folder.
// FromScreen: copied from the screen (a window of another process).
inline bool SaveScreenshot(HWND Window, const char* Name, bool FromScreen = false) {
  UpdateWindow(Window);
  RECT r;
  GetWindowRect(Window, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return false;
  TMemBitmap bmp{};
  CreateScreenBitmap(w, h, bmp);
  if (!bmp.DC) return false;
  HWND source = FromScreen ? nullptr : Window;
  HDC dc = FromScreen ? GetDC(nullptr) : GetWindowDC(Window);
  BitBlt(bmp.DC, 0, 0, w, h, dc, FromScreen ? r.left : 0, FromScreen ? r.top : 0, SRCCOPY);
  ReleaseDC(source, dc);
  // 24 bits: a 32-bit file would carry an empty alpha channel that
  // viewers show as transparent.
  Str bytes;
  const uint8_t* bits = nullptr;
  const int32_t size = MemBitmapToBmpFile(bytes, bits, 24, bmp, 0);
  FreeMemBitmap(bmp);
  const std::string folder = std::string(ZUD_BINARY_DIR) + "/screens";
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string path = folder + "/" + Name + ".bmp";
  return size > 0 && WriteStrToFile(Str(path.c_str()), bytes, fmReadWriteCreate) == 0;
}

inline BOOL CALLBACK CollectWindow(HWND W, LPARAM P) {
  reinterpret_cast<std::vector<HWND>*>(P)->push_back(W);
  return TRUE;
}

// Destroys every framework window of the thread that a test left behind.
inline void DestroyThreadWindows() {
  std::vector<HWND> windows;
  EnumThreadWindows(GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&windows));
  for (HWND w : windows) {
    if (!IsWindow(w)) continue;
    TWnd* object = GetWindowObject(w);
    if (!object) continue;
    object->NoQuitOnDestroy = true;
    object->QuitOnDestroy = false;
    if (auto* main = dynamic_cast<TWnd_Main*>(object)) main->EndModal();
    object->Destroy();
  }
  FreeDeferredObjects();
  DrainQuit();
}

// A shown top-level window to hold the test's windows; it does not end the
// message loop when destroyed.
inline TWnd_Main* NewHost(int W = 400, int H = 300, const char* Caption = "host") {
  auto* host = new TWnd_Main();
  host->NoQuitOnDestroy = true;
  host->Create(Str(Caption), nullptr);
  host->SetBounds(RECT{20, 20, 20 + W, 20 + H});
  host->Show(true);
  return host;
}

// A plain child window of a size, placed by an alignment word.
template <class T = TWnd_Child>
T* NewChild(TWnd* Parent, int W, int H, uint32_t Align = 0, const char* Caption = "") {
  auto* c = new T();
  c->Create(Str(Caption), Parent->Handle);
  c->SetSize(W, H);
  if (Align) c->SetAlign(Align);
  return c;
}

} // namespace wndtest
