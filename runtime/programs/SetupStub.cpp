// The setup stub ("MZs" of the data file): finds the blocks appended to
// itself, unpacks the main setup program from "EXE" into a temporary file,
// runs it with /SRC="<own path>" and its own command line, and ends with
// its exit code. It installs nothing and shows no window.
#include <windows.h>

#include "cabinet/CabUt.h"
#include "runtime/RuntimeProgram.h"
#include "sys/DumpUt.h"
#include "sys/SysUt.h"

namespace {

Str Hex8(uint32_t v) {
  char b[9];
  wsprintfA(b, "%08X", v);
  return Str(b);
}

Str Dec(int64_t v) {
  char b[24];
  wsprintfA(b, "%I64d", v);
  return Str(b);
}

Str Text(const Str& t) {
  Str r;
  ReportText(t, r);
  return r;
}

// Deletes the unpacked program; its image may stay locked for a moment
// after the process has ended.
void DeleteUnpacked(const Str& Path) {
  for (int i = 0; i < 100; ++i) {
    if (DeleteFileForced(Path) || GetFileAttr(Path) == INVALID_FILE_ATTRIBUTES) return;
    Sleep(20);
  }
  MoveFileExA(Path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

int32_t RunStub() {
  Str own, params, report, line;
  std::vector<TSwitch> switches;
  GetOwnCommandLine(own, params, switches);
  Str target;
  GetReportTarget(switches, target);
  auto fail = [&](const char* why) {
    AppendReportLine(report, Str("STUB error ") + why);
    WriteReport(target, report, false);
    return RuntimeExitUnreadable;
  };

  TMappedFileInfo map;
  if (!MapFileForRead(own, map)) return fail("cannot-read-own-file");
  TMappedFileScope scope(map);
  const auto* base = static_cast<const uint8_t*>(map.View);
  const uint32_t size = map.FileSize;

  uint32_t stored = 0, sum = 0;
  if (!ReadImageChecksum(base, size, stored) || !ComputeImageChecksum(base, size, sum))
    return fail("no-image");
  if (stored != sum) {
    AppendReportLine(report, "STUB checksum MISMATCH stored=" + Hex8(stored) +
                                 " computed=" + Hex8(sum));
    WriteReport(target, report, false);
    return RuntimeExitUnreadable;
  }
  AppendReportLine(report, "STUB checksum OK " + Hex8(sum));

  int32_t at = OwnBlockListOffset(base, size);
  if (at < 0) return fail("no-block-list");
  TStubBlocks stub;
  bool ok = ReadStubBlocks(base + at, int32_t(size - uint32_t(at)), stub);
  for (const TBlockEntry& b : stub.Blocks)
    AppendReportLine(report, "STUB block " + Text(b.Name) + " " + Dec(b.DataLength));
  if (!stub.Intact) return fail("block-list-damaged");
  if (!ok) return fail("EXE-missing");
  const char* names[3] = {"TL", "TX", "BC"};
  const Str* texts[3] = {&stub.TL, &stub.TX, &stub.BC};
  for (int k = 0; k < 3; ++k)
    if (stub.HasTexts[k]) AppendReportLine(report, Str("STUB ") + names[k] + "=" + Text(*texts[k]));

  // The main setup program goes to a new "~" file of the temporary folder.
  Str temp, unpacked;
  GetTempFolder(temp);
  CreateTempFileIn(temp, Str("~"), 0, unpacked);
  if (unpacked.Empty()) return fail("no-temporary-file");
  TMemBufInfo image;
  image.Data = const_cast<uint8_t*>(stub.Exe);
  image.Size = image.Capacity = stub.ExeSize;
  image.Flags = bufFixed;
  TFDISession_FileInfo info;
  TCabMappedFile m;
  if (!CabinetExtractFromMemory(&image, Str("EXE"), unpacked, info, &m, nullptr, 0)) {
    DeleteUnpacked(unpacked);
    return fail("EXE-unreadable");
  }
  const int32_t extracted = m.ViewSize;
  CabUnmapFile(m);
  AppendReportLine(report, "STUB SZ=" + (stub.SZ < 0 ? Str("-") : Dec(stub.SZ)) +
                               " extracted=" + Dec(extracted));
  AppendReportLine(report, "STUB MD=" + (stub.MD < 0 ? Str("-") : Dec(stub.MD)) +
                               " TM=" + (stub.TM < 0 ? Str("-") : Dec(stub.TM)));
  WriteReport(target, report, false);

  // Run it and wait; the file goes whatever way the program ends.
  Str quotedOwn, command;
  QuotePath(own, 1, quotedOwn);
  QuotePath(unpacked, 1, command);
  command += " /SRC=" + quotedOwn;
  if (!params.Empty()) command += " " + params;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  Str cmd = command;
  if (!CreateProcessA(unpacked.c_str(), cmd.Unique(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &si, &pi)) {
    DeleteUnpacked(unpacked);
    WriteReport(target, Str("STUB error cannot-start-main\r\n"), true);
    return RuntimeExitUnreadable;
  }
  CloseHandle(pi.hThread);
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = DWORD(RuntimeExitUnreadable);
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  DeleteUnpacked(unpacked);
  WriteReport(target, "STUB exit " + Dec(int64_t(code)) + "\r\n", true);
  return int32_t(code);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  StartRuntimeProgram();
  int32_t code = RunStub();
  EndRuntimeProgram();
  return code;
}
