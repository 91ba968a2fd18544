#include "sys/SysUt.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

class SysUtTest : public testing::Test {
protected:
  void SetUp() override { InitSysUt(); }
  void TearDown() override { DoneSysUt(); }
};

bool FileExists(const Str& Path) {
  return GetFileAttributesA(Path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The launcher tests' helper program lies beside the test program.
Str ChildProgram() {
  Str self;
  GetModulePath(nullptr, self);
  std::string s(self.View());
  s.erase(s.find_last_of('\\') + 1);
  return Str(s + "SysUt_child.exe");
}

// A copy of the helper that the launcher may delete; in a folder with a
// blank, so the command line must quote it.
Str ChildCopy(const char* Name) {
  Str temp;
  GetTempFolder(temp);
  char unique[32];
  std::snprintf(unique, sizeof unique, "sysut launch %lu", GetCurrentProcessId());
  Str dir = temp + unique;
  CreateDirectoryA(dir.c_str(), nullptr);
  Str copy = dir + "\\" + Name;
  EXPECT_TRUE(CopyFileA(ChildProgram().c_str(), copy.c_str(), FALSE)) << copy.c_str();
  return copy;
}

} // namespace

// ---- System texts ----

TEST_F(SysUtTest, SystemTexts) {
  Str s;
  GetTempFolder(s);
  ASSERT_FALSE(s.Empty());
  EXPECT_EQ(s[s.Length() - 1], '\\');
  GetWindowsFolder(s);
  EXPECT_FALSE(s.Empty());
  GetSystemFolder(s);
  EXPECT_FALSE(s.Empty());
  GetModulePath(nullptr, s);
  EXPECT_TRUE(s.View().ends_with("sys_test.exe")) << s.c_str();

  Str temp, expanded;
  GetEnvVariable(Str("TEMP"), temp);
  ExpandEnvText(Str("<%TEMP%>"), expanded);
  EXPECT_EQ(expanded, Str("<") + temp + ">");
  GetEnvVariable(Str("SYSUT_NO_SUCH_VARIABLE"), s);
  EXPECT_TRUE(s.Empty());

  Str name;
  CreateTempFileName(Str("zq"), name);
  ASSERT_FALSE(name.Empty());
  HANDLE h = CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileSize(h, nullptr), 0u);
  CloseHandle(h);
  DeleteFileA(name.c_str());
}

TEST_F(SysUtTest, LongTextsAreNotCut) {
  // Longer than the 2048-byte first buffer: the whole text comes back.
  const std::string big(3000, 'q');
  ASSERT_TRUE(SetEnvironmentVariableA("SYSUT_LONG", big.c_str()));
  Str s;
  GetEnvVariable(Str("SYSUT_LONG"), s);
  EXPECT_EQ(s.Length(), 3000);
  ExpandEnvText(Str("[%SYSUT_LONG%]"), s);
  EXPECT_EQ(s.View(), "[" + big + "]");
  SetEnvironmentVariableA("SYSUT_LONG", nullptr);
}

TEST_F(SysUtTest, LocaleTexts) {
  SYSTEMTIME t{};
  t.wYear = 2009;
  t.wMonth = 3;
  t.wDay = 5;
  t.wHour = 7;
  t.wMinute = 8;
  t.wSecond = 9;
  Str shortDate, longDate, time;
  DateToText(t, false, shortDate);
  DateToText(t, true, longDate);
  TimeToText(t, time);
  EXPECT_NE(shortDate.View().find("2009"), std::string_view::npos) << shortDate.c_str();
  EXPECT_GT(longDate.Length(), shortDate.Length());
  EXPECT_NE(time.View().find("08"), std::string_view::npos) << time.c_str();
  SYSTEMTIME bad{}; // month 0: the locale routines refuse it
  DateToText(bad, false, shortDate);
  EXPECT_TRUE(shortDate.Empty());
  Str sep;
  GetLocaleText(LOCALE_SDECIMAL, sep);
  EXPECT_FALSE(sep.Empty());
}

TEST_F(SysUtTest, EllipsizePathFitsTheWidth) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_TRUE(dc);
  const Str path("C:\\Program Files\\Some Vendor\\A Rather Long Folder Name\\setup.exe");
  RECT r{0, 0, 120, 20};
  Str out;
  EllipsizePath(path, r, dc, DT_PATH_ELLIPSIS | DT_SINGLELINE, out);
  EXPECT_LT(out.Length(), path.Length());
  EXPECT_NE(out.View().find("..."), std::string_view::npos) << out.c_str();
  EXPECT_TRUE(out.View().ends_with("setup.exe")) << out.c_str();
  RECT wide{0, 0, 5000, 20};
  EllipsizePath(path, wide, dc, DT_PATH_ELLIPSIS | DT_SINGLELINE, out);
  EXPECT_EQ(out, path);
  EllipsizePath(Str(), r, dc, DT_PATH_ELLIPSIS, out);
  EXPECT_TRUE(out.Empty());
  DeleteDC(dc);
}

TEST_F(SysUtTest, OSVersion) {
  EXPECT_TRUE(IsWindowsNT());
  EXPECT_TRUE(IsWin98OrNT());
  // A 64-bit process is never under WOW64, and its redirection switch is a
  // no-op that records nothing.
  EXPECT_FALSE(IsWow64());
}

// ---- Redirection pairing ----

namespace {
// A stand-in for the WOW64 switch: the state is a counter of "off" levels
// and the saved value is the state before the call.
thread_local intptr_t FakeState = 0;
BOOL WINAPI FakeDisable(void** Old) {
  *Old = reinterpret_cast<void*>(FakeState);
  FakeState = 100 + FakeState;
  return TRUE;
}
BOOL WINAPI FakeRevert(void* Old) {
  FakeState = reinterpret_cast<intptr_t>(Old);
  return TRUE;
}

class FakeRedirection : public SysUtTest {
protected:
  void SetUp() override {
    SysUtTest::SetUp();
    saved_ = {FnWow64DisableWow64FsRedirection, FnWow64RevertWow64FsRedirection,
              FsRedirectionAvailable};
    FnWow64DisableWow64FsRedirection = FakeDisable;
    FnWow64RevertWow64FsRedirection = FakeRevert;
    FsRedirectionAvailable = true;
    FakeState = 0;
  }
  void TearDown() override {
    FnWow64DisableWow64FsRedirection = saved_.Disable;
    FnWow64RevertWow64FsRedirection = saved_.Revert;
    FsRedirectionAvailable = saved_.Available;
    SysUtTest::TearDown();
  }
  struct {
    TWow64DisableWow64FsRedirection Disable;
    TWow64RevertWow64FsRedirection Revert;
    bool Available;
  } saved_{};
};

__attribute__((noinline)) void InnerFileRoutine(bool forgetRevert) {
  DisableFsRedirection();
  EXPECT_EQ(FakeState, 200);
  if (!forgetRevert) RevertFsRedirection();
}

__attribute__((noinline)) void OuterFileRoutine(bool innerForgets) {
  DisableFsRedirection();
  EXPECT_EQ(FakeState, 100);
  InnerFileRoutine(innerForgets);
  RevertFsRedirection();
}
} // namespace

TEST_F(FakeRedirection, PairsByCaller) {
  // Nested routines each restore their own state.
  OuterFileRoutine(false);
  EXPECT_EQ(FakeState, 0);
  // An inner routine that forgets its revert does not make the outer one
  // restore the wrong state.
  OuterFileRoutine(true);
  EXPECT_EQ(FakeState, 0);
  DoneSysUt(); // shutdown reverts the record the inner routine left behind
  EXPECT_EQ(FakeState, 100);
  FakeState = 0;
  InitSysUt();
  FnWow64DisableWow64FsRedirection = FakeDisable;
  FnWow64RevertWow64FsRedirection = FakeRevert;
  FsRedirectionAvailable = true;

  // Nested pairs within one routine unwind innermost first.
  DisableFsRedirection();
  DisableFsRedirection();
  EXPECT_EQ(FakeState, 200);
  RevertFsRedirection();
  EXPECT_EQ(FakeState, 100);
  RevertFsRedirection();
  EXPECT_EQ(FakeState, 0);
  // A revert without a disable changes nothing.
  FakeState = 5;
  RevertFsRedirection();
  EXPECT_EQ(FakeState, 5);
  FakeState = 0;

  {
    TFsRedirectionOff off;
    EXPECT_EQ(FakeState, 100);
  }
  EXPECT_EQ(FakeState, 0);
}

TEST_F(FakeRedirection, ThreadsKeepTheirOwnRecords) {
  // Two threads switch with the same key, interleaved: each revert must
  // take its own thread's record (the fake state is per thread).
  static int sharedKey;
  std::atomic<int> step{0};
  intptr_t endA = -1, endB = -1;
  std::thread a([&] {
    FakeState = 1;
    DisableFsRedirection(&sharedKey);
    step = 1;
    while (step != 2) Sleep(1);
    RevertFsRedirection(&sharedKey);
    endA = FakeState;
    step = 3;
  });
  std::thread b([&] {
    FakeState = 2;
    while (step != 1) Sleep(1);
    DisableFsRedirection(&sharedKey);
    step = 2;
    while (step != 3) Sleep(1);
    RevertFsRedirection(&sharedKey);
    endB = FakeState;
  });
  a.join();
  b.join();
  EXPECT_EQ(endA, 1);
  EXPECT_EQ(endB, 2);
}

// ---- Mutex lock ----

TEST_F(SysUtTest, MutexIsReentrantAndTimesOutWithoutOwnership) {
  TMutexLock lock{};
  InitMutexLock(lock);
  ASSERT_TRUE(lock.Mutex);
  EXPECT_TRUE(LockMutex(lock));
  EXPECT_TRUE(LockMutexTimeout(lock, 0));
  EXPECT_EQ(lock.Count, 2);

  std::atomic<int> phase{0};
  bool gotWhileHeld = true, gotAfter = false, ownerAfterTimeout = true;
  std::thread other([&] {
    gotWhileHeld = LockMutexTimeout(lock, 50);
    ownerAfterTimeout = lock.Owner.load() == GetCurrentThreadId();
    UnlockMutex(lock); // not the holder: must change nothing
    phase = 1;
    while (phase != 2) Sleep(1);
    gotAfter = LockMutexTimeout(lock, 2000);
    UnlockMutex(lock);
  });
  while (phase != 1) Sleep(1);
  EXPECT_FALSE(gotWhileHeld);
  EXPECT_FALSE(ownerAfterTimeout);
  EXPECT_EQ(lock.Count, 2);
  EXPECT_EQ(lock.Owner.load(), GetCurrentThreadId());
  UnlockMutex(lock);
  EXPECT_EQ(lock.Owner.load(), GetCurrentThreadId()); // still held once
  UnlockMutex(lock);
  EXPECT_EQ(lock.Owner.load(), 0u);
  phase = 2;
  other.join();
  EXPECT_TRUE(gotAfter);
  EXPECT_EQ(lock.Owner.load(), 0u);
  FreeMutexLock(lock);
  EXPECT_FALSE(LockMutex(lock)); // no handle: nothing happens
}

// ---- Launcher ----

TEST_F(SysUtTest, ExecuteReturnsExitCodes) {
  const Str child = ChildProgram();
  ASSERT_TRUE(FileExists(child)) << child.c_str();
  EXPECT_EQ(ExecuteAndWait(child, Str("exit 5"), Str(), 0), 5u);
  EXPECT_EQ(ExecuteAndWait(child, Str("exit 0"), Str(), ExecShell), 0u);
  EXPECT_EQ(ExecuteAndWait(child, Str("exit 9"), Str(), ExecShell), 9u);
  EXPECT_EQ(ExecuteAndWait(Str("C:\\no such folder\\none.exe"), Str(), Str(), 0), ExecNotStarted);
}

TEST_F(SysUtTest, ExecuteWaitsForTheProgramItHandsOverTo) {
  // The started copy starts a second program (itself, sleeping 1.5 s) and
  // ends at once with 7: the launcher must wait for the second one, return
  // its exit code and only then delete the file.
  const Str copy = ChildCopy("handover.exe");
  const DWORD t0 = GetTickCount();
  const uint32_t code = ExecuteAndWait(copy, Str("spawn 1500 42"), Str(), ExecDelete);
  const DWORD spent = GetTickCount() - t0;
  EXPECT_EQ(code, 42u);
  EXPECT_GE(spent, 1400u);
  EXPECT_FALSE(FileExists(copy));
}

namespace {
// Handles this process holds, from the system's handle table (the count
// that GetProcessHandleCount gives is not kept by Wine).
int OwnHandleCount() {
  struct TEntry {
    ULONG OwnerPid;
    BYTE ObjectType;
    BYTE Flags;
    USHORT Value;
    void* Object;
    ULONG Access;
  };
  using TQuery = LONG(WINAPI*)(int, void*, ULONG, ULONG*);
  auto query = reinterpret_cast<TQuery>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) return -1;
  std::vector<char> buf(1 << 20);
  for (;;) {
    ULONG ret = 0;
    const LONG status = query(16, buf.data(), static_cast<ULONG>(buf.size()), &ret);
    if (status == static_cast<LONG>(0xC0000004) && buf.size() < (1u << 28)) {
      buf.resize(buf.size() * 2);
      continue;
    }
    if (status != 0) return -1;
    break;
  }
  const ULONG count = *reinterpret_cast<const ULONG*>(buf.data());
  const auto* e = reinterpret_cast<const TEntry*>(buf.data() + sizeof(void*));
  int n = 0;
  for (ULONG i = 0; i < count; ++i)
    if (e[i].OwnerPid == GetCurrentProcessId()) ++n;
  return n;
}
} // namespace

TEST_F(SysUtTest, LaunchesLeaveNoHandlesBehind) {
  // Every handle the launcher opens (the process, its thread, the
  // descendant, the snapshots) is closed again: after a first launch has
  // loaded what it needs, further launches do not grow the handle count.
  const Str child = ChildProgram();
  ExecuteAndWait(child, Str("spawn 100 1"), Str(), 0);
  ExecuteAndWait(child, Str("exit 1"), Str(), ExecShell);
  const int before = OwnHandleCount();
  ASSERT_GT(before, 0);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(ExecuteAndWait(child, Str("spawn 1200 4"), Str(), 0), 4u);
    EXPECT_EQ(ExecuteAndWait(child, Str("exit 2"), Str(), ExecShell), 2u);
  }
  EXPECT_LE(OwnHandleCount(), before);
}

TEST_F(SysUtTest, UnopenableDescendantGivesTheStartedProgramsExitCode) {
  // The second program refuses to be opened: the launcher waits for the
  // started one instead and returns its real exit code (not "still
  // active"), then deletes the file.
  const Str copy = ChildCopy("locked.exe");
  const uint32_t code = ExecuteAndWait(copy, Str("spawnlocked 1200 42 1500"), Str(), ExecDelete);
  EXPECT_EQ(code, 7u);
  EXPECT_FALSE(FileExists(copy));
}

namespace {
int IdleCalls = 0;
bool StopAfterThree(intptr_t Data) {
  ++IdleCalls;
  return IdleCalls < *reinterpret_cast<int*>(Data);
}
} // namespace

TEST_F(SysUtTest, IdleRoutineEndsTheWait) {
  // The idle routine runs during the first second and after every time-out;
  // its "stop" ends the wait while the program still runs.
  int limit = 1000000;
  IdleCalls = 0;
  const Str child = ChildProgram();
  uint32_t code = ExecuteProgram(child, Str("sleep 1200 3"), Str(), StopAfterThree,
                                 reinterpret_cast<intptr_t>(&limit), 50, ExecWait);
  EXPECT_EQ(code, 3u);
  EXPECT_GT(IdleCalls, 10);
  limit = 0;
  IdleCalls = 0;
  const DWORD t0 = GetTickCount();
  code = ExecuteProgram(child, Str("sleep 4000 3"), Str(), StopAfterThree,
                        reinterpret_cast<intptr_t>(&limit), 50, ExecWait);
  EXPECT_EQ(code, static_cast<uint32_t>(STILL_ACTIVE));
  EXPECT_LT(GetTickCount() - t0, 3500u);
}

namespace {
struct TLaunchResult {
  HANDLE Done;
  std::atomic<bool> FileGoneAtCallback;
  Str File;
  std::atomic<DWORD> CallbackThread;
};
void LaunchFinished(intptr_t UserData) {
  auto* r = reinterpret_cast<TLaunchResult*>(UserData);
  r->FileGoneAtCallback = GetFileAttributesA(r->File.c_str()) == INVALID_FILE_ATTRIBUTES;
  r->CallbackThread = GetCurrentThreadId();
  SetEvent(r->Done);
}
} // namespace

TEST_F(SysUtTest, ThreadedLauncherCallsBackAfterDeleting) {
  TLaunchResult r{};
  r.Done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  r.File = ChildCopy("threaded.exe");
  const DWORD t0 = GetTickCount();
  const uint32_t thread = ExecuteInThread(r.File, Str("spawn 1500 3"), Str(), ExecDelete,
                                          LaunchFinished, reinterpret_cast<intptr_t>(&r));
  ASSERT_NE(thread, 0u);
  EXPECT_LT(GetTickCount() - t0, 500u); // returns at once
  ASSERT_EQ(WaitForSingleObject(r.Done, 15000), WAIT_OBJECT_0);
  EXPECT_GE(GetTickCount() - t0, 1400u); // after the second program ended
  EXPECT_TRUE(r.FileGoneAtCallback);
  EXPECT_EQ(r.CallbackThread.load(), thread);
  EXPECT_NE(r.CallbackThread.load(), GetCurrentThreadId());
  // Let the worker finish before the record goes.
  HANDLE h = OpenThread(SYNCHRONIZE, FALSE, thread);
  if (h) {
    WaitForSingleObject(h, 5000);
    CloseHandle(h);
  }
  CloseHandle(r.Done);
}

// ---- Folder watcher ----

namespace {
struct TWatchProbe {
  std::atomic<int> Calls;
  HANDLE Called;
};
bool WatchCalled(intptr_t UserData) {
  auto* p = reinterpret_cast<TWatchProbe*>(UserData);
  ++p->Calls;
  SetEvent(p->Called);
  return true;
}
void WriteFileText(const Str& Path, const char* Text) {
  HANDLE h = CreateFileA(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n;
  WriteFile(h, Text, static_cast<DWORD>(std::strlen(Text)), &n, nullptr);
  CloseHandle(h);
}
} // namespace

TEST_F(SysUtTest, FolderWatchCallsBackOnceForABurst) {
  Str temp;
  GetTempFolder(temp);
  char unique[32];
  std::snprintf(unique, sizeof unique, "sysut watch %lu", GetCurrentProcessId());
  const Str dir = temp + unique;
  CreateDirectoryA(dir.c_str(), nullptr);
  TWatchProbe probe{};
  probe.Called = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  TFolderWatch w{};
  StartFolderWatch(dir, false, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE, w,
                   nullptr, WatchCalled, reinterpret_cast<intptr_t>(&probe), 300);
  ASSERT_TRUE(w.Thread);
  ASSERT_NE(w.Change, INVALID_HANDLE_VALUE);
  Sleep(100);
  for (int i = 0; i < 20; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "\\f%d.txt", i);
    WriteFileText(dir + name, "x");
  }
  ASSERT_EQ(WaitForSingleObject(probe.Called, 5000), WAIT_OBJECT_0);
  Sleep(600);
  // The burst was merged: one call (two at most, when the burst straddled a
  // delay period), not one per file.
  EXPECT_GE(probe.Calls.load(), 1);
  EXPECT_LE(probe.Calls.load(), 2);

  StopFolderWatch(w);
  EXPECT_FALSE(w.Thread);
  EXPECT_FALSE(w.StopEvent);
  Sleep(200);
  const int before = probe.Calls.load();
  WriteFileText(dir + "\\after.txt", "y");
  Sleep(800);
  EXPECT_EQ(probe.Calls.load(), before);
  StopFolderWatch(w); // a second stop does nothing

  for (int i = 0; i < 20; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "\\f%d.txt", i);
    DeleteFileA((dir + name).c_str());
  }
  DeleteFileA((dir + "\\after.txt").c_str());
  RemoveDirectoryA(dir.c_str());
  CloseHandle(probe.Called);
}

TEST_F(SysUtTest, FolderWatchOfMissingFolderStartsNothing) {
  TFolderWatch w{};
  TWatchProbe probe{};
  StartFolderWatch(Str("C:\\no such folder here"), false, FILE_NOTIFY_CHANGE_FILE_NAME, w, nullptr,
                   WatchCalled, reinterpret_cast<intptr_t>(&probe), 100);
  EXPECT_EQ(w.Change, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(w.Thread);
  StopFolderWatch(w);
  // Without a callback nothing is watched at all.
  Str temp;
  GetTempFolder(temp);
  StartFolderWatch(temp, false, FILE_NOTIFY_CHANGE_FILE_NAME, w, nullptr, nullptr, 0, 100);
  EXPECT_FALSE(w.Change);
  EXPECT_FALSE(w.Thread);
}
