// Retvue.exe started under Wine: typed text and the way the window closes
// against the exit code, read with GetExitCodeProcess inside Wine (the
// Linux side sees only its low 8 bits).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/Dcout.h"
#include "retvue/URetvue.h"
#include "uninstaller/wnd/WndFwTestUtil.h"

namespace {

// Pid must be set before FindMain runs, because it filters by it; the handles stay null until a
// callback fills them.
struct Found {
  DWORD Pid;
  HWND Main, Edit, Button;
};

// Keeps the first window of each class and returns TRUE throughout, so one enumeration finds both
// controls in either order.
BOOL CALLBACK FindChild(HWND W, LPARAM P) {
  auto& f = *reinterpret_cast<Found*>(P);
  char cls[32] = {};
  GetClassNameA(W, cls, sizeof cls);
  if (!lstrcmpiA(cls, "EDIT") && !f.Edit) f.Edit = W;
  if (!lstrcmpiA(cls, "BUTTON") && !f.Button) f.Button = W;
  return TRUE;
}

// Many copies of the program run at once, so the class name alone would match a window of another
// run; the process id tells them apart. FALSE ends the enumeration at the first match.
BOOL CALLBACK FindMain(HWND W, LPARAM P) {
  auto& f = *reinterpret_cast<Found*>(P);
  DWORD pid = 0;
  GetWindowThreadProcessId(W, &pid);
  char cls[32] = {};
  GetClassNameA(W, cls, sizeof cls);
  if (pid == f.Pid && IsWindowVisible(W) && !lstrcmpA(cls, "WNDMAIN")) {
    f.Main = W;
    return FALSE;
  }
  return TRUE;
}

enum class Ending { Ok, CloseBox, EnterOnOk, EnterInEdit };

struct RetvueRun {
  const char* Text;
  bool Typed; // WM_CHAR per character, else WM_SETTEXT
  Ending End;
  DWORD Expected;
  PROCESS_INFORMATION Process{};
  Found Windows{};
};

bool Start(RetvueRun& R) {
  std::string exe = RETVUE_EXE;
  for (char& c : exe)
    if (c == '/') c = '\\';
  STARTUPINFOA si{};
  si.cb = sizeof si;
  std::string line = "\"" + exe + "\"";
  if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &R.Process))
    return false;
  R.Windows.Pid = R.Process.dwProcessId;
  return true;
}

// Polls up to 500 times with 10 ms pauses, about five seconds. The children are looked up just
// once: RunRetvueWindow shows the main window last, so once it is visible its controls exist.
bool FindWindows(RetvueRun& R) {
  for (int i = 0; i < 500 && !R.Windows.Main; ++i) {
    EnumWindows(FindMain, reinterpret_cast<LPARAM>(&R.Windows));
    if (!R.Windows.Main) Sleep(10);
  }
  if (!R.Windows.Main) return false;
  EnumChildWindows(R.Windows.Main, FindChild, reinterpret_cast<LPARAM>(&R.Windows));
  return R.Windows.Edit && R.Windows.Button;
}

// SendMessageA returns after the window has handled the message, so the whole text is in the field
// before End starts the closing.
void Type(RetvueRun& R) {
  if (!R.Typed) {
    SendMessageA(R.Windows.Edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(R.Text));
    return;
  }
  for (const char* p = R.Text; *p; ++p)
    SendMessageA(R.Windows.Edit, WM_CHAR, static_cast<uint8_t>(*p), 1);
}

// The messages are posted, so the test doesn't wait inside a call for a window that is about to go
// away.
void End(RetvueRun& R) {
  const Found& w = R.Windows;
  switch (R.End) {
  case Ending::Ok: PostMessageA(w.Button, BM_CLICK, 0, 0); break;
  case Ending::CloseBox: PostMessageA(w.Main, WM_SYSCOMMAND, SC_CLOSE, 0); break;
  case Ending::EnterOnOk: PostMessageA(w.Button, WM_KEYDOWN, VK_RETURN, 1); break;
  case Ending::EnterInEdit:
    PostMessageA(w.Edit, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageA(w.Edit, WM_CHAR, '\r', 1);
    PostMessageA(w.Edit, WM_KEYUP, VK_RETURN, 0xC0000001);
    break;
  }
}

TEST(Retvue, ExitCodeIsTheTypedNumber) {
  // Sixteen Wine processes start at once: a slow CI machine gets more time.
  wndtest::Watchdog dog(30000);
  // Expected is unsigned, as GetExitCodeProcess reports it: -7 becomes 2^32 - 7 = 0xFFFFFFF9, and
  // the -1 of a typed TRUE becomes 0xFFFFFFFF.
  std::vector<RetvueRun> runs = {
      {"42", true, Ending::Ok, 42},
      {" -7 ", false, Ending::Ok, 0xFFFFFFF9},
      {"abc", true, Ending::Ok, 0},
      {"12x", true, Ending::Ok, 0},
      {"", false, Ending::Ok, 0},
      {"true", true, Ending::Ok, 0xFFFFFFFF},
      {"TRUE", false, Ending::Ok, 0xFFFFFFFF},
      {"tRuE", false, Ending::Ok, 0xFFFFFFFF},
      {"false", false, Ending::Ok, 0},
      {"+8", true, Ending::Ok, 8},
      {"2147483647", false, Ending::Ok, 0x7FFFFFFF},
      {"-2147483648", false, Ending::Ok, 0x80000000},
      // Beyond the 32-bit range the conversion gives its default.
      {"2147483648", false, Ending::Ok, 0},
      {"5", true, Ending::CloseBox, 5},
      {"9", true, Ending::EnterOnOk, 9},
      {"3", true, Ending::EnterInEdit, 3},
  };
  // All processes start at once; each is then driven in turn.
  for (RetvueRun& r : runs) ASSERT_TRUE(Start(r)) << r.Text;
  for (RetvueRun& r : runs) {
    ASSERT_TRUE(FindWindows(r)) << "no window for \"" << r.Text << "\"";
    Type(r);
    End(r);
  }
  for (RetvueRun& r : runs) {
    // Running into the 300 ms limit is the expected result here. The window is then closed by its
    // system command, so the common wait below can end and the typed 3 is still checked.
    if (r.End == Ending::EnterInEdit) {
      EXPECT_EQ(WaitForSingleObject(r.Process.hProcess, 300), static_cast<DWORD>(WAIT_TIMEOUT))
          << "Enter in the edit field leaves the window open";
      PostMessageA(r.Windows.Main, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    ASSERT_EQ(WaitForSingleObject(r.Process.hProcess, 10000), static_cast<DWORD>(WAIT_OBJECT_0))
        << r.Text;
    DWORD code = 0;
    GetExitCodeProcess(r.Process.hProcess, &code);
    EXPECT_EQ(code, r.Expected) << "\"" << r.Text << "\"";
    CloseHandle(r.Process.hProcess);
    CloseHandle(r.Process.hThread);
  }
}

// Builds the window inside the test process, where its objects can be reached directly. RetvueMain
// can't be used for this, since it ends the calling process.
TEST(Retvue, WindowScreenshot) {
  wndtest::Watchdog dog;
  UseSystemCodePage();
  InitFontUt();
  InitDcout();
  InitWndut(1);
  HWND main = RunRetvueWindow();
  ASSERT_NE(main, nullptr);
  TWnd_Main_Test* window = dynamic_cast<TWnd_Main_Test*>(GetWindowObject(main));
  ASSERT_NE(window, nullptr);
  window->Edit->SetText(Str("42"));
  wndtest::PumpFor(50);
  RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_TRUE(wndtest::SaveScreenshot(main, "retvue"));
  // The window's layout: label on top, the edit field below it, Ok 2
  // pixels below the edit field's frame.
  RECT edit, button;
  GetWindowRect(window->Edit->Outermost()->Handle, &edit);
  // FindWindowExA looks at direct children only, so the search starts from the parent that the
  // button shares with the edit field's outermost window.
  HWND ok = FindWindowExA(GetParent(window->Edit->Outermost()->Handle), nullptr, "BUTTON", nullptr);
  ASSERT_NE(ok, nullptr);
  GetWindowRect(ok, &button);
  EXPECT_EQ(button.top, edit.bottom + 2);
  EXPECT_EQ(edit.right - edit.left, 100);
  EXPECT_EQ(button.right - button.left, 100);
  window->NoQuitOnDestroy = true;
  wndtest::DestroyThreadWindows();
  DoneWndut();
}

// Calls the conversion without a window. Signs may repeat, so the two in "--5" cancel to 5, while
// a blank between digits, a sign before a word or an exponent makes the text no number and gives
// 0.
TEST(Retvue, TypedTextConversion) {
  struct Case {
    const char* Text;
    int32_t Code;
  } cases[] = {{" 42 ", 42}, {"--5", 5}, {"5 5", 0}, {"truex", 0}, {"-true", 0}, {"1e3", 0}};
  for (const Case& c : cases) EXPECT_EQ(TypedTextToCode(Str(c.Text)), c.Code) << c.Text;
}

} // namespace
