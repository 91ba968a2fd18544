// Test runner of the end-to-end scenarios, run inside Wine: starts a
// program, answers its message boxes by button caption, waits with a time
// limit and reports the full 32-bit exit code (the shell sees only the low
// eight bits).
//   runner [--timeout ms] [--click caption]... [--hold file] -- program [args]
// Prints "exit=<code>" ("exit=timeout" after the limit, the program then
// ended); a click on a caption is done once per box.
#include <windows.h>

#include <cstdio>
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

} // namespace

int main(int argc, char** argv) {
  DWORD timeout = 30000;
  std::vector<std::string> captions;
  std::string hold;
  int i = 1;
  for (; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--timeout") && i + 1 < argc)
      timeout = static_cast<DWORD>(std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--click") && i + 1 < argc)
      captions.push_back(argv[++i]);
    else if (!std::strcmp(argv[i], "--hold") && i + 1 < argc)
      hold = argv[++i];
    else if (!std::strcmp(argv[i], "--")) {
      ++i;
      break;
    }
  }
  if (i >= argc) return 120;
  std::string line;
  for (int k = i; k < argc; ++k) line += (k > i ? " " : "") + Quote(argv[k]);
  HANDLE held = INVALID_HANDLE_VALUE;
  if (!hold.empty())
    held = CreateFileA(hold.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                       nullptr);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::vector<char> cmd(line.begin(), line.end());
  cmd.push_back(0);
  if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    std::printf("exit=notstarted\n");
    return 121;
  }
  DWORD start = GetTickCount();
  bool timedOut = false;
  for (;;) {
    if (WaitForSingleObject(pi.hProcess, 50) == WAIT_OBJECT_0) break;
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
