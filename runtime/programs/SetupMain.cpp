// The main setup program ("MZm" of the data file): checks every file of
// its package against the setup script and reports. Its stream is its own
// file (this image, tail marker, blocks) or, with /STREAM=, the "MEM" entry
// of a remote header. It installs nothing and shows no window.
#include <windows.h>

#include "cabinet/CabUt.h"
#include "runtime/RuntimeProgram.h"
#include "sys/DumpUt.h"
#include "sys/SysUt.h"
#include "tables/UTail.h"

namespace {

Str Hex8(uint32_t v) {
  char b[9];
  wsprintfA(b, "%08X", v);
  return Str(b);
}

Str Text(const Str& t) {
  Str r;
  ReportText(t, r);
  return r;
}

// The "MEM" entry of a remote-package file whose "CRC" entry vouches for it.
bool ReadRemoteStream(const Str& Path, TCabMappedFile& Mem, Str& Why) {
  TFDISession_FileInfo info;
  if (!CabinetExtractFile(Path, Str("MEM"), Str(), info, &Mem, nullptr, 0)) {
    Why = "MEM-unreadable";
    return false;
  }
  TCabMappedFile crc;
  bool ok = CabinetExtractFile(Path, Str("CRC"), Str(), info, &crc, nullptr, 0) &&
            crc.ViewSize == 4;
  uint32_t stored = ok ? uint32_t(crc.View[0] | crc.View[1] << 8 | crc.View[2] << 16 |
                                  uint32_t(crc.View[3]) << 24)
                       : 0;
  CabUnmapFile(crc);
  if (!ok || stored != Crc32Skip(Mem.View, Mem.ViewSize, nullptr, 0)) {
    Why = ok ? "MEM-crc-differs" : "CRC-unreadable";
    CabUnmapFile(Mem);
    return false;
  }
  return true;
}

int32_t RunMain() {
  Str own, params, target, report;
  std::vector<TSwitch> switches;
  GetOwnCommandLine(own, params, switches);
  GetReportTarget(switches, target);
  Str src, stream, body;
  const bool hasSrc = FindSwitch(switches, "SRC", src) && !src.Empty();
  const bool hasStream = FindSwitch(switches, "STREAM", stream) && !stream.Empty();
  const bool hasBody = FindSwitch(switches, "BODY", body) && !body.Empty();
  TCheckInput in;
  in.HasState = FindSwitch(switches, "STATE", in.State);
  in.HasLng = FindSwitch(switches, "LNG", in.Lng);
  // Behind a stub the report already holds the stub's lines.
  auto finish = [&](int32_t code) {
    WriteReport(target, report, hasSrc);
    return code;
  };
  auto fail = [&](const Str& why) {
    AppendReportLine(report, "MAIN error " + why);
    return finish(RuntimeExitUnreadable);
  };

  TMappedFileInfo self, package;
  TMappedFileScope selfScope(self), packageScope(package);
  TCabMappedFile mem, bodyMem;
  struct TRelease {
    TCabMappedFile &A, &B;
    ~TRelease() {
      CabUnmapFile(A);
      CabUnmapFile(B);
    }
  } release{mem, bodyMem};
  Str why;

  if (hasStream) {
    AppendReportLine(report, "MAIN stream " + Text(stream));
    if (!ReadRemoteStream(stream, mem, why)) return fail(why);
    int32_t at = PlainStreamListOffset(mem.View, uint32_t(mem.ViewSize));
    in.List = mem.View + at;
    in.ListSize = mem.ViewSize - at;
    in.PlainStream = true;
    if (hasBody) {
      AppendReportLine(report, "MAIN body " + Text(body));
      if (!ReadRemoteStream(body, bodyMem, why)) return fail("body-" + why);
      at = PlainStreamListOffset(bodyMem.View, uint32_t(bodyMem.ViewSize));
      in.BodyList = bodyMem.View + at;
      in.BodyListSize = bodyMem.ViewSize - at;
    }
  } else {
    AppendReportLine(report, Str("MAIN stream own"));
    if (!MapFileForRead(own, self)) return fail("cannot-read-own-file");
    const auto* base = static_cast<const uint8_t*>(self.View);
    // Unpacked by a stub, the stream has no checksum of its own; as the
    // output itself (uncompressed package, test installer) it has one.
    if (!hasSrc) {
      uint32_t stored = 0, sum = 0;
      if (!ReadImageChecksum(base, self.FileSize, stored) ||
          !ComputeImageChecksum(base, self.FileSize, sum))
        return fail("no-image");
      if (stored != sum) {
        AppendReportLine(report, "MAIN checksum MISMATCH stored=" + Hex8(stored) +
                                     " computed=" + Hex8(sum));
        return finish(RuntimeExitUnreadable);
      }
      AppendReportLine(report, "MAIN checksum OK " + Hex8(sum));
    }
    int32_t at = OwnBlockListOffset(base, self.FileSize);
    if (at < 0) return fail("no-block-list");
    in.List = base + at;
    in.ListSize = int32_t(self.FileSize - uint32_t(at));
    std::vector<TBlockEntry> blocks;
    if (!ListBlocks(in.List, in.ListSize, blocks)) return fail("block-list-damaged");
  }

  // The package: the stub's file, else this one; "DATA" is its main
  // cabinet, its folder holds further cabinets and copied files.
  Str packagePath = hasSrc ? src : hasStream ? stream : own;
  GetFolderPart(packagePath, in.PackageFolder);
  const uint8_t* list = nullptr;
  int32_t listSize = 0;
  if (hasSrc) {
    if (!MapFileForRead(src, package)) return fail("cannot-read-package");
    const auto* base = static_cast<const uint8_t*>(package.View);
    int32_t at = OwnBlockListOffset(base, package.FileSize);
    if (at < 0) return fail("package-without-block-list");
    list = base + at;
    listSize = int32_t(package.FileSize - uint32_t(at));
  } else if (!hasStream) {
    list = in.List;
    listSize = in.ListSize;
  }
  TTailBlockInfo data;
  if (list && TailFindBlockRaw(list, "DATA", 4, listSize, 0, data)) {
    in.Data = data.DataAddress;
    in.DataSize = data.DataLength;
  }
  return finish(CheckPackage(in, WindowsCheckIo(), report));
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  StartRuntimeProgram();
  int32_t code = RunMain();
  EndRuntimeProgram();
  return code;
}
