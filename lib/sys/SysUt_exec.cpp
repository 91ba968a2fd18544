// Starting programs, waiting for them (and for the program they hand over
// to), the launcher thread and the folder watcher.
#include "sys/SysUt.h"

#include <tlhelp32.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const char* OrNull(const Str& S) {
  return S.Empty() ? nullptr : S.c_str();
}

// Process snapshot walk; false when the snapshot functions are missing or
// the snapshot cannot be taken.
template <class F> bool ForEachProcess(F Visit) {
  if (!FnCreateToolhelp32Snapshot || !FnProcess32First || !FnProcess32Next) return false;
  HANDLE snap = FnCreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE || !snap) return false;
  PROCESSENTRY32 e{};
  e.dwSize = sizeof e;
  for (BOOL ok = FnProcess32First(snap, &e); ok; ok = FnProcess32Next(snap, &e))
    Visit(static_cast<uint32_t>(e.th32ProcessID), static_cast<uint32_t>(e.th32ParentProcessID));
  CloseHandle(snap);
  return true;
}

// Record mode: every running process with parent 0.
void RecordProcesses(std::vector<TProcessEntry>& List) {
  List.clear();
  ForEachProcess([&](uint32_t Id, uint32_t) { List.push_back({Id, 0}); });
}

// Find mode: recorded processes that still run leave the list, newcomers
// join it with their parents; then the chain of children decides.
int64_t FindDescendantProcess(std::vector<TProcessEntry>& List, uint32_t StartedId) {
  std::vector<uint32_t> recorded;
  recorded.reserve(List.size());
  for (const auto& e : List) recorded.push_back(e.ProcessId);
  std::sort(recorded.begin(), recorded.end());
  std::vector<uint32_t> stillRunning;
  std::vector<TProcessEntry> newcomers;
  const bool ok = ForEachProcess([&](uint32_t Id, uint32_t Parent) {
    if (std::binary_search(recorded.begin(), recorded.end(), Id))
      stillRunning.push_back(Id);
    else
      newcomers.push_back({Id, Parent});
  });
  if (!ok) return -1;
  std::sort(stillRunning.begin(), stillRunning.end());
  std::erase_if(List, [&](const TProcessEntry& e) {
    return std::binary_search(stillRunning.begin(), stillRunning.end(), e.ProcessId);
  });
  List.insert(List.end(), newcomers.begin(), newcomers.end());
  return WalkDescendants(List.data(), static_cast<int32_t>(List.size()), GetCurrentProcessId(),
                         StartedId);
}

// The first second after the start, in which the program may hand over to
// another; the idle routine keeps the caller's messages flowing meanwhile.
void WaitHandOver(TIdleProc Idle, intptr_t IdleData) {
  if (!Idle) {
    Sleep(1000);
    return;
  }
  const DWORD start = GetTickCount();
  for (;;) {
    Idle(IdleData);
    const DWORD spent = GetTickCount() - start;
    if (spent >= 1000) break;
    Sleep(std::min<DWORD>(10, 1000 - spent));
  }
}

// A program's file may stay locked for a moment after its process ended.
void DeleteProgramFile(const Str& File) {
  for (int i = 0; i < 40; ++i) {
    if (DeleteFileA(File.c_str())) return;
    const DWORD e = GetLastError();
    if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) return;
    Sleep(50);
  }
}

} // namespace

// ---- Starting ----

bool ShellExecuteFile(const Str& File, const Str& Params, const Str& Folder,
                      SHELLEXECUTEINFOA& Info, uint32_t Mask, const char* Verb) {
  std::memset(&Info, 0, sizeof Info);
  Info.cbSize = sizeof Info;
  Info.fMask = Mask | SEE_MASK_FLAG_NO_UI | SEE_MASK_FLAG_DDEWAIT;
  Info.lpVerb = Verb;
  Info.lpFile = File.c_str();
  Info.lpParameters = OrNull(Params);
  Info.lpDirectory = OrNull(Folder);
  Info.nShow = SW_SHOWNORMAL;
  return ShellExecuteExA(&Info) != FALSE;
}

HANDLE ShellStartProcess(const Str& File, const Str& Params, const Str& Folder) {
  SHELLEXECUTEINFOA info;
  if (!ShellExecuteFile(File, Params, Folder, info, SEE_MASK_NOCLOSEPROCESS, "open"))
    return nullptr;
  return info.hProcess;
}

HANDLE StartProcess(const Str& File, const Str& Params, uint32_t& ProcessId) {
  ProcessId = 0;
  Str cmd;
  if (File.View().find(' ') != std::string_view::npos)
    cmd = Str("\"") + File + "\"";
  else
    cmd = File;
  if (!Params.Empty()) cmd = cmd + " " + Params;
  std::vector<char> line(cmd.c_str(), cmd.c_str() + cmd.Length() + 1);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                      nullptr, &si, &pi))
    return nullptr;
  CloseHandle(pi.hThread);
  ProcessId = pi.dwProcessId;
  return pi.hProcess;
}

// ---- Waiting ----

uint32_t ExecuteProgram(const Str& File, const Str& Params, const Str& Folder, TIdleProc Idle,
                        intptr_t IdleData, uint32_t Timeout, uint32_t Flags) {
  std::vector<TProcessEntry> list;
  RecordProcesses(list);

  uint32_t startedId = 0;
  HANDLE started;
  if (Flags & ExecShell) {
    started = ShellStartProcess(File, Params, Folder);
    if (started && FnGetProcessId) startedId = FnGetProcessId(started);
  } else {
    started = StartProcess(File, Params, startedId);
  }
  if (!started) return ExecNotStarted;

  HANDLE waited = started;
  HANDLE descendant = nullptr;
  if (Flags & ExecWait) {
    WaitHandOver(Idle, IdleData);
    const int64_t id = FindDescendantProcess(list, startedId);
    if (id > 0 && static_cast<uint32_t>(id) != startedId) {
      descendant =
          OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, static_cast<DWORD>(id));
      // A descendant we may not open is not waited for: the started program
      // is, so the exit code read below is a real one, not "still active".
      if (descendant) waited = descendant;
    }
    for (;;) {
      const DWORD r = WaitForSingleObject(waited, Timeout);
      if (r != WAIT_TIMEOUT) break;
      if (Idle && !Idle(IdleData)) break;
    }
    if (Flags & ExecDelete) DeleteProgramFile(File);
  }

  DWORD code = 0;
  if (!GetExitCodeProcess(waited, &code)) code = ExecNotStarted;
  if (descendant) CloseHandle(descendant);
  CloseHandle(started);
  return code;
}

uint32_t ShellOpen(const Str& File, const Str& Params, const Str& Folder) {
  return ExecuteProgram(File, Params, Folder, nullptr, 0, 0, ExecShell);
}

uint32_t ExecuteAndWait(const Str& File, const Str& Params, const Str& Folder, uint32_t Flags) {
  return ExecuteProgram(File, Params, Folder, nullptr, 0, INFINITE, Flags | ExecWait);
}

// ---- Launcher thread ----

namespace {

DWORD WINAPI LauncherThread(void* Param) {
  std::unique_ptr<TThreadExecInfo> info(static_cast<TThreadExecInfo*>(Param));
  const uint32_t code = ExecuteAndWait(info->File, info->Params, info->Folder, info->Flags);
  if (info->Callback) info->Callback(info->UserData);
  return code;
}

} // namespace

uint32_t ExecuteInThread(const Str& File, const Str& Params, const Str& Folder, uint32_t Flags,
                         TExecCallback Callback, intptr_t UserData) {
  // The thread owns its copy of the request from the start, so the caller's
  // texts may go at once and several starts need no handshake.
  auto info = std::make_unique<TThreadExecInfo>(
      TThreadExecInfo{File, Params, Folder, Flags, Callback, UserData});
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, LauncherThread, info.get(), 0, &id);
  if (!thread) return 0;
  info.release();
  CloseHandle(thread);
  return id;
}

// ---- Folder watcher ----

namespace {

struct TWatchState {
  HANDLE Change;
  HANDLE StopEvent; // the thread's own duplicate
  TWatchTick Tick;
  TWatchCallback Callback;
  intptr_t UserData;
  uint32_t Delay;
  DWORD FirstChangeTick; // 0 = no change pending
  int32_t Pending;
};

// True: go on watching.
bool DelayCheck(TWatchState& S) {
  if (S.Pending == 0) return true;
  DWORD now = GetTickCount();
  if (now == 0) now = 1; // 0 means "no change pending"
  if (S.FirstChangeTick == 0) {
    S.FirstChangeTick = now;
    return true;
  }
  if (now - S.FirstChangeTick < S.Delay) return true;
  S.FirstChangeTick = 0;
  S.Pending = 0;
  return S.Callback(S.UserData);
}

DWORD WINAPI WatchThread(void* Param) {
  std::unique_ptr<TWatchState> s(static_cast<TWatchState*>(Param));
  HANDLE handles[2] = {s->Change, s->StopEvent};
  for (bool go = true; go;) {
    const DWORD r = WaitForMultipleObjects(2, handles, FALSE, 100);
    if (s->Tick) s->Tick(r);
    if (r == WAIT_OBJECT_0) {
      ++s->Pending;
      go = DelayCheck(*s) && FindNextChangeNotification(s->Change);
    } else if (r == WAIT_TIMEOUT) {
      go = DelayCheck(*s);
    } else {
      go = false; // stop event, or a failed wait
    }
  }
  FindCloseChangeNotification(s->Change);
  CloseHandle(s->StopEvent);
  return 0;
}

} // namespace

void StartFolderWatch(const Str& Folder, bool Subtree, uint32_t Filter, TFolderWatch& Watch,
                      TWatchTick Tick, TWatchCallback Callback, intptr_t UserData, uint32_t Delay) {
  Watch = TFolderWatch{};
  if (!Callback) return;
  Watch.Change = FindFirstChangeNotificationA(Folder.c_str(), Subtree, Filter);
  if (Watch.Change == INVALID_HANDLE_VALUE) return;

  HANDLE stop = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE threadStop = nullptr;
  if (!stop || !DuplicateHandle(GetCurrentProcess(), stop, GetCurrentProcess(), &threadStop, 0,
                                FALSE, DUPLICATE_SAME_ACCESS)) {
    if (stop) CloseHandle(stop);
    FindCloseChangeNotification(Watch.Change);
    Watch.Change = INVALID_HANDLE_VALUE;
    return;
  }
  auto state = std::make_unique<TWatchState>(TWatchState{
      Watch.Change, threadStop, Tick, Callback, UserData, Delay < 100 ? 100 : Delay, 0, 0});
  HANDLE thread = CreateThread(nullptr, 0, WatchThread, state.get(), 0, nullptr);
  if (!thread) {
    CloseHandle(threadStop);
    CloseHandle(stop);
    FindCloseChangeNotification(Watch.Change);
    Watch.Change = INVALID_HANDLE_VALUE;
    return;
  }
  state.release();
  Watch.StopEvent = stop;
  Watch.Thread = thread;
}

void StopFolderWatch(TFolderWatch& Watch) {
  if (!Watch.Thread) return;
  SetEvent(Watch.StopEvent);
  // The thread holds its own copy of the event and the change handle and
  // closes them itself, so nothing it may still wait on is closed here.
  CloseHandle(Watch.StopEvent);
  CloseHandle(Watch.Thread);
  Watch = TFolderWatch{};
}
