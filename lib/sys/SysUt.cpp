#include "sys/SysUt.h"

#include <cstring>
#include <vector>

// ---- Late-bound functions ----

TCreateToolhelp32Snapshot FnCreateToolhelp32Snapshot = nullptr;
TProcess32First FnProcess32First = nullptr;
TProcess32Next FnProcess32Next = nullptr;
TWow64DisableWow64FsRedirection FnWow64DisableWow64FsRedirection = nullptr;
TWow64RevertWow64FsRedirection FnWow64RevertWow64FsRedirection = nullptr;
TIsWow64Process FnIsWow64Process = nullptr;
TGetProcessId FnGetProcessId = nullptr;
bool FsRedirectionAvailable = false;

namespace {

int SysUtInitCount = 0;

// One switched-off redirection: the state to restore, and who switched it.
struct TRedirectionRecord {
  void* OldValue;
  const void* ScopeKey;
  DWORD ThreadId;
};

// The redirection records of all threads. Threads switch redirection from
// file routines at any time, so every access holds the section.
CRITICAL_SECTION RedirectionLock;
std::vector<TRedirectionRecord>* RedirectionRecords = nullptr;

template <class T> void Bind(HMODULE Module, const char* Name, T& Fn) {
  Fn =
      Module ? reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(Module, Name))) : nullptr;
}

} // namespace

void InitSysUt() {
  if (SysUtInitCount++ > 0) return;
  InitializeCriticalSection(&RedirectionLock);
  RedirectionRecords = new std::vector<TRedirectionRecord>();
  // kernel32 stays loaded for the life of the process, so the addresses stay
  // valid after the extra reference is dropped.
  HMODULE k = LoadLibraryA("kernel32.dll");
  Bind(k, "CreateToolhelp32Snapshot", FnCreateToolhelp32Snapshot);
  Bind(k, "Process32First", FnProcess32First);
  Bind(k, "Process32Next", FnProcess32Next);
  Bind(k, "Wow64DisableWow64FsRedirection", FnWow64DisableWow64FsRedirection);
  Bind(k, "Wow64RevertWow64FsRedirection", FnWow64RevertWow64FsRedirection);
  Bind(k, "IsWow64Process", FnIsWow64Process);
  Bind(k, "GetProcessId", FnGetProcessId);
  if (k) FreeLibrary(k);
  FsRedirectionAvailable =
      FnWow64DisableWow64FsRedirection && FnWow64RevertWow64FsRedirection && FnIsWow64Process;
}

void DoneSysUt() {
  if (SysUtInitCount <= 0 || --SysUtInitCount > 0) return;
  EnterCriticalSection(&RedirectionLock);
  // Newest first, so every thread ends in the state it had at the start.
  while (!RedirectionRecords->empty()) {
    if (FnWow64RevertWow64FsRedirection)
      FnWow64RevertWow64FsRedirection(RedirectionRecords->back().OldValue);
    RedirectionRecords->pop_back();
  }
  FsRedirectionAvailable = false;
  LeaveCriticalSection(&RedirectionLock);
  delete RedirectionRecords;
  RedirectionRecords = nullptr;
  DeleteCriticalSection(&RedirectionLock);
}

// ---- Redirection ----

bool IsWow64() {
  if (!FsRedirectionAvailable) return false;
  BOOL wow = FALSE;
  if (!FnIsWow64Process(GetCurrentProcess(), &wow)) return false;
  return wow != FALSE;
}

void DisableFsRedirection(const void* ScopeKey) {
  if (!FsRedirectionAvailable) return;
  void* old = nullptr;
  // A process outside WOW64 has no redirection and the call fails: nothing
  // to restore, so nothing is recorded.
  if (!FnWow64DisableWow64FsRedirection(&old)) return;
  EnterCriticalSection(&RedirectionLock);
  RedirectionRecords->push_back({old, ScopeKey, GetCurrentThreadId()});
  LeaveCriticalSection(&RedirectionLock);
}

void RevertFsRedirection(const void* ScopeKey) {
  if (!FsRedirectionAvailable) return;
  const DWORD thread = GetCurrentThreadId();
  EnterCriticalSection(&RedirectionLock);
  auto& list = *RedirectionRecords;
  // The newest record of this caller: nested pairs in one routine share the
  // key and unwind innermost first.
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i].ScopeKey == ScopeKey && list[i].ThreadId == thread) {
      FnWow64RevertWow64FsRedirection(list[i].OldValue);
      list.erase(list.begin() + static_cast<ptrdiff_t>(i));
      break;
    }
  }
  LeaveCriticalSection(&RedirectionLock);
}

// ---- System texts ----

namespace {

// Runs Call(buffer, size) on a zeroed buffer of 2048 bytes and takes the
// zero-terminated text when it returned non-zero. A call that reports a
// larger need gets a larger buffer, so long texts (expanded environment
// strings, deep paths) are never cut or lost.
template <class F> void SysText(Str& Result, F Call) {
  DWORD size = 2048;
  for (;;) {
    std::vector<char> buf(size + 1, 0);
    const DWORD n = Call(buf.data(), size);
    if (n == 0) break;
    if (n < size) {
      Result = Str(buf.data());
      return;
    }
    if (size >= 0x100000) break;
    size = n + 1 > size * 2 ? n + 1 : size * 2;
  }
  Result = Str();
}

const char* OrNull(const Str& S) {
  return S.Empty() ? nullptr : S.c_str();
}

} // namespace

void GetWindowsFolder(Str& Result) {
  SysText(Result, [](char* b, DWORD n) { return GetWindowsDirectoryA(b, n); });
}

void GetSystemFolder(Str& Result) {
  SysText(Result, [](char* b, DWORD n) { return GetSystemDirectoryA(b, n); });
}

void GetTempFolder(Str& Result) {
  SysText(Result, [](char* b, DWORD n) { return GetTempPathA(n, b); });
}

void CreateTempFileIn(const Str& Folder, const Str& Prefix, uint32_t Unique, Str& Result) {
  // GetTempFileName writes up to MAX_PATH characters and reports no size.
  char buf[2048] = {};
  if (GetTempFileNameA(Folder.c_str(), Prefix.c_str(), Unique, buf) != 0)
    Result = Str(buf);
  else
    Result = Str();
}

void CreateTempFileName(const Str& Prefix, Str& Result) {
  Str folder;
  GetTempFolder(folder);
  CreateTempFileIn(folder, Prefix, 0, Result);
}

void GetModulePath(HMODULE Module, Str& Result) {
  SysText(Result, [Module](char* b, DWORD n) { return GetModuleFileNameA(Module, b, n); });
}

void ExpandEnvText(const Str& Text, Str& Result) {
  if (Text.Empty()) {
    Result = Str();
    return;
  }
  // Counts include the terminator; a too small buffer gives the size needed.
  SysText(Result, [&Text](char* b, DWORD n) -> DWORD {
    const DWORD r = ExpandEnvironmentStringsA(Text.c_str(), b, n);
    return r > n ? r : (r > 0 ? r - 1 : 0);
  });
}

void GetEnvVariable(const Str& Name, Str& Result) {
  SysText(Result,
          [&Name](char* b, DWORD n) { return GetEnvironmentVariableA(Name.c_str(), b, n); });
}

void GetShortPath(const Str& Path, Str& Result) {
  SysText(Result, [&Path](char* b, DWORD n) { return GetShortPathNameA(Path.c_str(), b, n); });
}

void GetLoginUserName(Str& Result) {
  SysText(Result, [](char* b, DWORD n) -> DWORD {
    DWORD size = n;
    if (GetUserNameA(b, &size)) return static_cast<DWORD>(std::strlen(b));
    return GetLastError() == ERROR_INSUFFICIENT_BUFFER ? size + 1 : 0;
  });
}

void GetLocaleText(LCTYPE Item, Str& Result) {
  SysText(Result, [Item](char* b, DWORD n) -> DWORD {
    const int r = GetLocaleInfoA(LOCALE_USER_DEFAULT, Item, b, static_cast<int>(n));
    return r > 0 ? static_cast<DWORD>(r - 1) : 0u;
  });
}

void DateToText(const SYSTEMTIME& Time, bool LongForm, Str& Result) {
  SysText(Result, [&Time, LongForm](char* b, DWORD n) -> DWORD {
    const int r = GetDateFormatA(LOCALE_USER_DEFAULT, LongForm ? DATE_LONGDATE : DATE_SHORTDATE,
                                 &Time, nullptr, b, static_cast<int>(n));
    return r > 0 ? static_cast<DWORD>(r - 1) : 0u;
  });
}

void TimeToText(const SYSTEMTIME& Time, Str& Result) {
  SysText(Result, [&Time](char* b, DWORD n) -> DWORD {
    const int r = GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &Time, nullptr, b, static_cast<int>(n));
    return r > 0 ? static_cast<DWORD>(r - 1) : 0u;
  });
}

void GetFontFaceName(HDC DC, Str& Result) {
  SysText(Result, [DC](char* b, DWORD n) -> DWORD {
    const int r = GetTextFaceA(DC, static_cast<int>(n), b);
    return r > 0 ? static_cast<DWORD>(std::strlen(b)) : 0u;
  });
}

void PathFromItemIdList(LPCITEMIDLIST Item, Str& Result) {
  char buf[2048] = {};
  if (Item && SHGetPathFromIDListA(Item, buf))
    Result = Str(buf);
  else
    Result = Str();
}

intptr_t FindExecutableFor(const Str& File, const Str& Folder, Str& Result) {
  char buf[2048] = {};
  const auto r = reinterpret_cast<intptr_t>(FindExecutableA(File.c_str(), OrNull(Folder), buf));
  Result = r > 32 ? Str(buf) : Str();
  return r;
}

void EllipsizePath(const Str& Path, const RECT& Rect, HDC DC, uint32_t Format, Str& Result) {
  if (Path.Empty()) {
    Result = Str();
    return;
  }
  TPathEllipseInfo info{};
  info.Length = Path.Length() < 2048 ? Path.Length() : 2048;
  info.Rect = Rect;
  info.DC = DC;
  info.Format = Format | DT_MODIFYSTRING;
  // DT_MODIFYSTRING may write up to four characters more than it was given.
  char buf[2048 + 8] = {};
  std::memcpy(buf, Path.c_str(), static_cast<size_t>(info.Length));
  info.SavedState = SaveDC(DC);
  // Clip everything away: only the modified text is wanted.
  ExcludeClipRect(DC, Rect.left, Rect.top, Rect.right, Rect.bottom);
  DrawTextExA(DC, buf, info.Length, &info.Rect, info.Format, nullptr);
  RestoreDC(DC, info.SavedState);
  Result = Str(buf);
}

// ---- Operating system ----

void GetOSVersionInfo(OSVERSIONINFOA& Info) {
  std::memset(&Info, 0, sizeof Info);
  Info.dwOSVersionInfoSize = sizeof Info;
  GetVersionExA(&Info);
}

bool IsWindowsNT() {
  OSVERSIONINFOA v;
  GetOSVersionInfo(v);
  return v.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

bool IsWin98OrNT() {
  OSVERSIONINFOA v;
  GetOSVersionInfo(v);
  return v.dwPlatformId == VER_PLATFORM_WIN32_NT ||
         (v.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && (v.dwBuildNumber & 0xFFFF) > 1000);
}

// ---- Re-entrant mutex ----

void InitMutexLock(TMutexLock& Lock) {
  Lock.Mutex = CreateMutexA(nullptr, FALSE, nullptr);
  Lock.Owner = 0;
  Lock.Count = 0;
}

void FreeMutexLock(TMutexLock& Lock) {
  if (Lock.Mutex) CloseHandle(Lock.Mutex);
  Lock.Mutex = nullptr;
  Lock.Owner = 0;
  Lock.Count = 0;
}

bool LockMutexTimeout(TMutexLock& Lock, uint32_t Milliseconds) {
  if (!Lock.Mutex) return false;
  const DWORD self = GetCurrentThreadId();
  if (Lock.Owner.load() == self) {
    ++Lock.Count;
    return true;
  }
  const DWORD r = WaitForSingleObject(Lock.Mutex, Milliseconds);
  // An abandoned mutex is ours all the same; a time-out is not, and must
  // not be recorded as ownership.
  if (r != WAIT_OBJECT_0 && r != WAIT_ABANDONED) return false;
  Lock.Owner.store(self);
  Lock.Count = 1;
  return true;
}

bool LockMutex(TMutexLock& Lock) {
  return LockMutexTimeout(Lock, INFINITE);
}

void UnlockMutex(TMutexLock& Lock) {
  if (!Lock.Mutex) return;
  // Only the holder may count down: another thread's unlock would corrupt
  // the count of a lock it does not have.
  if (Lock.Owner.load() != GetCurrentThreadId()) return;
  if (--Lock.Count <= 0) {
    Lock.Count = 0;
    Lock.Owner.store(0);
    ReleaseMutex(Lock.Mutex);
  }
}
