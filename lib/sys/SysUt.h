// System services of the Windows builds: system folders and texts, the
// late-bound kernel32 functions and the WOW64 file-system redirection switch,
// program starting and waiting with the threaded launcher, the folder
// watcher, a re-entrant mutex lock. The portable part (versions, CRC-32,
// registry key options) is in SysUtCore.h and comes with this header.
#pragma once

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <atomic>
#include <cstdint>

#include "sys/SysUtCore.h"
#include "text/strings.h"

// ---- Unit start-up ----

// Binds the optional kernel32 functions by name and sets up the redirection
// records. Counted: only the first call does the work, only the matching
// last DoneSysUt undoes it (reverting every redirection still switched off).
void InitSysUt();
void DoneSysUt();

// kernel32 functions newer than the oldest supported Windows; null when the
// running system lacks them.
using TCreateToolhelp32Snapshot = HANDLE(WINAPI*)(DWORD Flags, DWORD ProcessId);
using TProcess32First = BOOL(WINAPI*)(HANDLE Snapshot, void* Entry);
using TProcess32Next = BOOL(WINAPI*)(HANDLE Snapshot, void* Entry);
using TWow64DisableWow64FsRedirection = BOOL(WINAPI*)(void** OldValue);
using TWow64RevertWow64FsRedirection = BOOL(WINAPI*)(void* OldValue);
using TIsWow64Process = BOOL(WINAPI*)(HANDLE Process, BOOL* Wow64);
using TGetProcessId = DWORD(WINAPI*)(HANDLE Process);

extern TCreateToolhelp32Snapshot FnCreateToolhelp32Snapshot;
extern TProcess32First FnProcess32First;
extern TProcess32Next FnProcess32Next;
extern TWow64DisableWow64FsRedirection FnWow64DisableWow64FsRedirection;
extern TWow64RevertWow64FsRedirection FnWow64RevertWow64FsRedirection;
extern TIsWow64Process FnIsWow64Process;
extern TGetProcessId FnGetProcessId; // tells the launcher which process the shell started
// True when all three redirection functions were found.
extern bool FsRedirectionAvailable;

// ---- WOW64 file-system redirection ----

// True when this process is a 32-bit process on 64-bit Windows.
bool IsWow64();

// Switch the calling thread's file-system redirection off and back. A pair
// matches by the caller's stack frame (the default argument is evaluated in
// the caller), so a Disable/Revert pair written in one routine pairs up also
// when routines it calls do the same, and nested pairs in one routine unwind
// innermost first. Where redirection does not exist both do nothing.
void DisableFsRedirection(const void* ScopeKey = __builtin_frame_address(0));
void RevertFsRedirection(const void* ScopeKey = __builtin_frame_address(0));

// The same as a scope: redirection is off for the guard's lifetime, also
// when the scope is left early or by an exception.
class TFsRedirectionOff {
public:
  TFsRedirectionOff() { DisableFsRedirection(this); }
  ~TFsRedirectionOff() { RevertFsRedirection(this); }
  TFsRedirectionOff(const TFsRedirectionOff&) = delete;
  TFsRedirectionOff& operator=(const TFsRedirectionOff&) = delete;
};

// ---- System texts (empty on failure) ----

void GetWindowsFolder(Str& Result);
void GetSystemFolder(Str& Result);
// Ends with a separator.
void GetTempFolder(Str& Result);
// GetTempFileName: with Unique 0 the file is created empty.
void CreateTempFileIn(const Str& Folder, const Str& Prefix, uint32_t Unique, Str& Result);
void CreateTempFileName(const Str& Prefix, Str& Result);
void GetModulePath(HMODULE Module, Str& Result);
void ExpandEnvText(const Str& Text, Str& Result);
void GetEnvVariable(const Str& Name, Str& Result);
void GetShortPath(const Str& Path, Str& Result);
void GetLoginUserName(Str& Result);
void GetLocaleText(LCTYPE Item, Str& Result);
void DateToText(const SYSTEMTIME& Time, bool LongForm, Str& Result);
void TimeToText(const SYSTEMTIME& Time, Str& Result);
void GetFontFaceName(HDC DC, Str& Result);
void PathFromItemIdList(LPCITEMIDLIST Item, Str& Result);
// Returns FindExecutable's instance value (above 32 means found).
intptr_t FindExecutableFor(const Str& File, const Str& Folder, Str& Result);

// The path shortened with an ellipsis to fit Rect's width in the DC's font;
// nothing is painted. The callers pass DT_PATH_ELLIPSIS.
struct TPathEllipseInfo {
  Str Path;
  int32_t Length;
  RECT Rect;
  HDC DC;
  int32_t SavedState;
  uint32_t Format;
};
void EllipsizePath(const Str& Path, const RECT& Rect, HDC DC, uint32_t Format, Str& Result);

// ---- Operating system ----

void GetOSVersionInfo(OSVERSIONINFOA& Info);
bool IsWindowsNT();
bool IsWin98OrNT();

// ---- Starting programs ----

// ExecuteProgram flags.
constexpr uint32_t ExecShell = 1;  // start through the shell
constexpr uint32_t ExecWait = 2;   // wait for the end (and for a program it started)
constexpr uint32_t ExecDelete = 4; // delete the file after the wait
// Result of ExecuteProgram when no program could be started.
constexpr uint32_t ExecNotStarted = 0xFFFFFFFFu;

using TIdleProc = bool (*)(intptr_t IdleData);

// Fills Info (size, file, parameters, folder, verb, Mask plus no-UI and
// DDE-wait, SW_SHOWNORMAL) and calls ShellExecuteEx. The texts must outlive
// any later use of Info.
bool ShellExecuteFile(const Str& File, const Str& Params, const Str& Folder,
                      SHELLEXECUTEINFOA& Info, uint32_t Mask, const char* Verb);
// Opens File with the shell; returns its process handle (the caller closes
// it) or 0 when no process was started.
HANDLE ShellStartProcess(const Str& File, const Str& Params, const Str& Folder);
// CreateProcess of "File" Params; returns the process handle (the caller
// closes it) or 0, and the process id.
HANDLE StartProcess(const Str& File, const Str& Params, uint32_t& ProcessId);

// Starts File (through the shell with ExecShell) and with ExecWait waits for
// it, or for the newest program it started within the first second, up to
// Timeout ms at a time (Idle, when given, decides after each time-out whether
// to go on waiting). Returns the exit code of the program waited for, or
// ExecNotStarted.
uint32_t ExecuteProgram(const Str& File, const Str& Params, const Str& Folder, TIdleProc Idle,
                        intptr_t IdleData, uint32_t Timeout, uint32_t Flags);
// Shell start, no wait.
uint32_t ShellOpen(const Str& File, const Str& Params, const Str& Folder);
// ExecuteProgram with ExecWait, no time limit, no idle routine.
uint32_t ExecuteAndWait(const Str& File, const Str& Params, const Str& Folder, uint32_t Flags);

// The request of one launcher thread; the thread keeps its own copy.
using TExecCallback = void (*)(intptr_t UserData);
struct TThreadExecInfo {
  Str File;
  Str Params;
  Str Folder;
  uint32_t Flags;
  TExecCallback Callback; // may be null
  intptr_t UserData;
};

// Runs ExecuteAndWait on a new thread, then Callback(UserData) on that
// thread; the thread's exit code is the program's. Returns at once with the
// thread's id (0 when no thread could be made); the thread handle is not
// kept, no caller waits on it.
uint32_t ExecuteInThread(const Str& File, const Str& Params, const Str& Folder, uint32_t Flags,
                         TExecCallback Callback, intptr_t UserData);

// ---- Folder watcher ----

// Callback: true keeps watching. Tick (optional) sees every wait result.
using TWatchCallback = bool (*)(intptr_t UserData);
using TWatchTick = void (*)(uint32_t WaitResult);

// All zero: nothing is watched. The watch thread owns the change handle and
// its own copy of the stop event; the record's stop event and thread handle
// belong to the record and StopFolderWatch closes them.
struct TFolderWatch {
  HANDLE Change;
  HANDLE StopEvent;
  HANDLE Thread;
};

// Watches Folder (FindFirstChangeNotification with Subtree and Filter) on a
// new thread that calls Callback(UserData) once changes have been quiet for
// Delay ms (at least 100). Without a callback, or when the folder cannot be
// watched, no thread is started.
void StartFolderWatch(const Str& Folder, bool Subtree, uint32_t Filter, TFolderWatch& Watch,
                      TWatchTick Tick, TWatchCallback Callback, intptr_t UserData, uint32_t Delay);
// Tells the thread to end (at its next wake-up, within 100 ms) and clears
// the record. Does not wait, so it may be called from the callback.
void StopFolderWatch(TFolderWatch& Watch);

// ---- Re-entrant mutex ----

struct TMutexLock {
  HANDLE Mutex;
  std::atomic<uint32_t> Owner; // thread id, 0 = none
  int32_t Count;               // changed only by the owner
};

void InitMutexLock(TMutexLock& Lock);
void FreeMutexLock(TMutexLock& Lock);
// True when the calling thread holds the lock afterwards; a time-out
// records nothing.
bool LockMutexTimeout(TMutexLock& Lock, uint32_t Milliseconds);
bool LockMutex(TMutexLock& Lock);
void UnlockMutex(TMutexLock& Lock);
