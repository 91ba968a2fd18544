// Test runner of the end-to-end scenarios, run inside Wine: starts a
// program, answers its message boxes by button caption, waits with a time
// limit and reports the full 32-bit exit code (the shell sees only the low
// eight bits).
//   runner [--timeout ms] [--click caption]... [--hold file] [--step step]...
//          -- program [args]
// Prints "exit=<code>" ("exit=timeout" after the limit, the program then
// ended); a click on a caption is done once per box. The held file may lie
// beyond MAX_PATH.
//   runner --short path
// Prints "short=<the path's short form>" as GetShortPathNameA gives it.
//
// Steps drive the program's wizard window (the top-level window holding a
// child named "BottomPanel") through messages, one after the other, each
// waiting up to 15 s for its target; each prints "step=<step> ok|FAIL":
//   click:<caption>   BM_CLICK to the visible, enabled button
//   box:<caption>     BM_CLICK to that button of a message box
//   sel:<index>       LB_SETSEL of that item of the visible list box
//   text:<text>       waits until a child window shows the text
//   visible:<caption>, hidden:<caption>   a button is (not) shown
//   shot:<file>       the window as a 24-bit BMP file
//   close             WM_CLOSE to the window
//   sleep:<ms>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct TFind {
  DWORD Pid;
  const std::vector<std::string>* Captions;
  HWND Button;
};

std::string Plain(const char* Text) {
  std::string r;
  for (const char* p = Text; *p; ++p)
    if (*p != '&') r += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  return r;
}

BOOL CALLBACK FindButton(HWND Child, LPARAM Param) {
  TFind* f = reinterpret_cast<TFind*>(Param);
  char cls[64] = {}, text[256] = {};
  GetClassNameA(Child, cls, sizeof cls);
  if (_stricmp(cls, "Button") != 0 || !IsWindowVisible(Child)) return TRUE;
  GetWindowTextA(Child, text, sizeof text);
  for (const std::string& c : *f->Captions)
    if (Plain(text) == Plain(c.c_str())) {
      f->Button = Child;
      return FALSE;
    }
  return TRUE;
}

BOOL CALLBACK FindTop(HWND Top, LPARAM Param) {
  TFind* f = reinterpret_cast<TFind*>(Param);
  DWORD pid = 0;
  GetWindowThreadProcessId(Top, &pid);
  if (pid != f->Pid || !IsWindowVisible(Top)) return TRUE;
  EnumChildWindows(Top, FindButton, Param);
  return f->Button ? FALSE : TRUE;
}

std::string Quote(const std::string& A) {
  if (!A.empty() && A.find_first_of(" \t\"") == std::string::npos) return A;
  std::string r = "\"";
  for (char c : A) {
    if (c == '"') r += '\\';
    r += c;
  }
  return r + "\"";
}

// ---- The probe ----

struct TWindows {
  DWORD Pid;
  HWND Main;
  HWND Box;
};

BOOL CALLBACK HasBottomPanel(HWND Child, LPARAM Param) {
  char text[32] = {};
  GetWindowTextA(Child, text, sizeof text);
  if (!std::strcmp(text, "BottomPanel")) {
    *reinterpret_cast<bool*>(Param) = true;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK FindWindows(HWND Top, LPARAM Param) {
  TWindows* w = reinterpret_cast<TWindows*>(Param);
  DWORD pid = 0;
  GetWindowThreadProcessId(Top, &pid);
  if (pid != w->Pid || !IsWindowVisible(Top)) return TRUE;
  bool wizard = false;
  EnumChildWindows(Top, HasBottomPanel, reinterpret_cast<LPARAM>(&wizard));
  if (wizard)
    w->Main = Top;
  else if (IsWindowEnabled(Top))
    w->Box = Top;
  return TRUE;
}

struct TChildFind {
  std::string Text;
  const char* Class; // null: any class
  bool VisibleOnly;
  HWND Found;
};

BOOL CALLBACK FindChild(HWND Child, LPARAM Param) {
  TChildFind* f = reinterpret_cast<TChildFind*>(Param);
  char cls[64] = {}, text[512] = {};
  GetClassNameA(Child, cls, sizeof cls);
  if (f->Class && _stricmp(cls, f->Class) != 0) return TRUE;
  if (f->VisibleOnly && !IsWindowVisible(Child)) return TRUE;
  GetWindowTextA(Child, text, sizeof text);
  bool match = f->Class && !_stricmp(f->Class, "Button") ? Plain(text) == Plain(f->Text.c_str())
                                                         : f->Text == text;
  if (!f->Text.empty() && !match) return TRUE;
  f->Found = Child;
  return FALSE;
}

HWND Child(HWND Parent, const std::string& Text, const char* Class, bool VisibleOnly) {
  if (!Parent) return nullptr;
  TChildFind f{Text, Class, VisibleOnly, nullptr};
  EnumChildWindows(Parent, FindChild, reinterpret_cast<LPARAM>(&f));
  return f.Found;
}

bool SaveWindowShot(HWND Window, const std::string& Path) {
  RECT r;
  GetWindowRect(Window, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return false;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(dc, bmp);
  BitBlt(dc, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  SelectObject(dc, old);
  BITMAPINFOHEADER bi{};
  bi.biSize = sizeof bi;
  bi.biWidth = w;
  bi.biHeight = h;
  bi.biPlanes = 1;
  bi.biBitCount = 24;
  const DWORD row = (static_cast<DWORD>(w) * 3 + 3) & ~3u;
  std::vector<char> bits(row * static_cast<DWORD>(h));
  GetDIBits(dc, bmp, 0, static_cast<UINT>(h), bits.data(), reinterpret_cast<BITMAPINFO*>(&bi),
            DIB_RGB_COLORS);
  DeleteObject(bmp);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof fh + sizeof bi;
  fh.bfSize = fh.bfOffBits + static_cast<DWORD>(bits.size());
  FILE* f = std::fopen(Path.c_str(), "wb");
  if (!f) return false;
  std::fwrite(&fh, sizeof fh, 1, f);
  std::fwrite(&bi, sizeof bi, 1, f);
  std::fwrite(bits.data(), 1, bits.size(), f);
  return std::fclose(f) == 0;
}

// One try of a step: 1 done, 0 not yet, -1 failed.
int TryStep(const std::string& Step, DWORD Pid) {
  const size_t colon = Step.find(':');
  const std::string kind = Step.substr(0, colon);
  const std::string arg = colon == std::string::npos ? std::string() : Step.substr(colon + 1);
  TWindows w{Pid, nullptr, nullptr};
  EnumWindows(FindWindows, reinterpret_cast<LPARAM>(&w));
  if (kind == "sleep") {
    Sleep(static_cast<DWORD>(std::atoi(arg.c_str())));
    return 1;
  }
  if (kind == "box") {
    HWND b = Child(w.Box, arg, "Button", true);
    if (!b) return 0;
    PostMessageA(b, BM_CLICK, 0, 0);
    Sleep(200);
    return 1;
  }
  if (!w.Main) return 0;
  if (kind == "click") {
    HWND b = Child(w.Main, arg, "Button", true);
    if (!b || !IsWindowEnabled(w.Main) || !IsWindowEnabled(b)) return 0;
    PostMessageA(b, BM_CLICK, 0, 0);
    Sleep(100);
    return 1;
  }
  if (kind == "sel") {
    HWND list = Child(w.Main, std::string(), "ListBox", true);
    if (!list) return 0;
    SendMessageA(list, LB_SETSEL, TRUE, std::atoi(arg.c_str()));
    return 1;
  }
  if (kind == "text") return Child(w.Main, arg, nullptr, true) ? 1 : 0;
  if (kind == "visible") return Child(w.Main, arg, "Button", true) ? 1 : -1;
  if (kind == "hidden") return Child(w.Main, arg, "Button", true) ? -1 : 1;
  if (kind == "shot") {
    RedrawWindow(w.Main, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Sleep(300);
    return SaveWindowShot(w.Main, arg) ? 1 : -1;
  }
  if (kind == "close") {
    PostMessageA(w.Main, WM_CLOSE, 0, 0);
    return 1;
  }
  return -1;
}

} // namespace

// A file opened without sharing delete, by its "\\?\" form when it is long.
HANDLE Hold(const std::string& Path) {
  std::string full =
      Path.size() >= MAX_PATH && Path.compare(0, 4, "\\\\?\\") != 0 ? "\\\\?\\" + Path : Path;
  int n = MultiByteToWideChar(CP_ACP, 0, full.c_str(), -1, nullptr, 0);
  std::vector<wchar_t> wide(static_cast<size_t>(n > 0 ? n : 1));
  MultiByteToWideChar(CP_ACP, 0, full.c_str(), -1, wide.data(), n);
  return CreateFileW(wide.data(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                     nullptr);
}

int main(int argc, char** argv) {
  if (argc == 3 && !std::strcmp(argv[1], "--short")) {
    char buf[MAX_PATH] = {};
    DWORD n = GetShortPathNameA(argv[2], buf, MAX_PATH);
    std::printf("short=%s\n", n > 0 && n < MAX_PATH ? buf : "");
    return n > 0 && n < MAX_PATH ? 0 : 1;
  }
  DWORD timeout = 30000;
  std::vector<std::string> captions, steps;
  std::string hold;
  int i = 1;
  for (; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--timeout") && i + 1 < argc)
      timeout = static_cast<DWORD>(std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--click") && i + 1 < argc)
      captions.push_back(argv[++i]);
    else if (!std::strcmp(argv[i], "--hold") && i + 1 < argc)
      hold = argv[++i];
    else if (!std::strcmp(argv[i], "--step") && i + 1 < argc)
      steps.push_back(argv[++i]);
    else if (!std::strcmp(argv[i], "--")) {
      ++i;
      break;
    }
  }
  if (i >= argc) return 120;
  std::string line;
  for (int k = i; k < argc; ++k) line += (k > i ? " " : "") + Quote(argv[k]);
  HANDLE held = INVALID_HANDLE_VALUE;
  if (!hold.empty()) held = Hold(hold);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::vector<char> cmd(line.begin(), line.end());
  cmd.push_back(0);
  if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    std::printf("exit=notstarted\n");
    return 121;
  }
  DWORD start = GetTickCount();
  bool timedOut = false;
  size_t step = 0;
  DWORD stepStart = start;
  for (;;) {
    if (WaitForSingleObject(pi.hProcess, 50) == WAIT_OBJECT_0) break;
    while (step < steps.size()) {
      const int r = TryStep(steps[step], pi.dwProcessId);
      if (r == 0 && GetTickCount() - stepStart < 15000) break;
      std::printf("step=%s %s\n", steps[step].c_str(), r == 1 ? "ok" : "FAIL");
      std::fflush(stdout);
      ++step;
      stepStart = GetTickCount();
    }
    if (!captions.empty()) {
      TFind f{pi.dwProcessId, &captions, nullptr};
      EnumWindows(FindTop, reinterpret_cast<LPARAM>(&f));
      if (f.Button) {
        char text[256] = {};
        GetWindowTextA(f.Button, text, sizeof text);
        std::printf("clicked=%s\n", Plain(text).c_str());
        PostMessageA(f.Button, BM_CLICK, 0, 0);
        Sleep(200); // the box goes away before the next look
      }
    }
    if (GetTickCount() - start > timeout) {
      timedOut = true;
      TerminateProcess(pi.hProcess, 255);
      WaitForSingleObject(pi.hProcess, 5000);
      break;
    }
  }
  for (; step < steps.size(); ++step)
    std::printf("step=%s FAIL (not reached)\n", steps[step].c_str());
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  if (timedOut)
    std::printf("exit=timeout\n");
  else
    std::printf("exit=%ld\n", static_cast<long>(static_cast<int32_t>(code)));
  std::fflush(stdout);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return timedOut ? 122 : static_cast<int>(code & 0xFF);
}
