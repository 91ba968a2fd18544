// Windows services of the stand-in programs.
#include "runtime/RuntimeProgram.h"

#include <windows.h>

#include "cabinet/CabUt.h"
#include "sys/SysUt.h"

// Wraps process start-up, the command line, report output and file reading for the programs that
// share it. Both WinMain functions call StartRuntimeProgram before their work and
// EndRuntimeProgram after it. The switches that GetOwnCommandLine parses feed GetReportTarget,
// whose result tells WriteReport where to write, while WindowsCheckIo supplies the callbacks that
// CheckPackage reads files through.
void StartRuntimeProgram() {
  // A crashing child must end, not wait on an error box nobody sees.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  UseSystemCodePage();
  InitSysUt();
  BindCabinetReader();
}

void EndRuntimeProgram() {
  DoneSysUt();
}

void GetOwnCommandLine(Str& Path, Str& Parameters, std::vector<TSwitch>& Switches) {
  GetModulePath(nullptr, Path);
  Str program;
  SplitCommandLine(Str(GetCommandLineA()), program, Parameters);
  ParseSwitches(Parameters, Switches);
}

void GetReportTarget(const std::vector<TSwitch>& Switches, Str& Target) {
  if (!FindSwitch(Switches, "REPORT", Target)) GetEnvVariable(Str("ZUD_RUNTIME_REPORT"), Target);
}

void WriteReport(const Str& Target, const Str& Text, bool Append) {
  if (Target.Empty()) return;
  if (!Append) {
    WriteStrToFile(Target, Text, fmReadWriteCreate);
    return;
  }
  HANDLE h = OpenFileByMode(Target, fmReadWriteCreate);
  if (h == INVALID_HANDLE_VALUE) return;
  // Offset 0 counted from the end puts the text behind the lines already there, such as the
  // stub's.
  WriteFileAt(h, 0, 0, Text.Length(), SeekFromEnd, Text.c_str());
  CloseHandle(h);
}

TCheckIo WindowsCheckIo() {
  TCheckIo io;
  io.Separator = '\\';
  io.ReadFile = [](const Str& Path, Str& Bytes) {
    uint32_t attr = GetFileAttr(Path);
    if (attr == INVALID_FILE_ATTRIBUTES || (attr & FILE_ATTRIBUTE_DIRECTORY)) return false;
    HANDLE h = OpenFileByMode(Path, fmReadShared);
    if (h == INVALID_HANDLE_VALUE) return false;
    int32_t n = ReadFileRange(h, 0, -1, SeekFromStart, Bytes);
    CloseHandle(h);
    return n >= 0 && n == Bytes.Length();
  };
  io.OpenFile = [](const Str& Path, TCabSource& Source) {
    uint32_t attr = GetFileAttr(Path);
    if (attr == INVALID_FILE_ATTRIBUTES || (attr & FILE_ATTRIBUTE_DIRECTORY)) return false;
    HANDLE h = OpenFileByMode(Path, fmReadShared);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h, &size)) {
      // No shared_ptr owns the handle yet, so this exit must close it itself.
      CloseHandle(h);
      return false;
    }
    // Closed with the last copy of the source.
    std::shared_ptr<void> file(h, [](void* p) { CloseHandle(p); });
    Source.Size = size.QuadPart;
    // Capturing the pointer by value keeps the handle open after OpenFile returns. Only a full
    // read succeeds: 60 bytes for a Count of 100 gives false, and a negative Count is refused
    // before reading.
    Source.Read = [file](int64_t Offset, void* Buffer, int32_t Count) {
      return Count >= 0 && ReadFileAt(file.get(), Offset, 0, Count, SeekFromStart, Buffer) == Count;
    };
    return true;
  };
  return io;
}
