// Test and benchmark support, never shipped: assembles a compressed
// single-file package by hand, the way the build lays it out, from the
// runtime images of a data file and a list of files, each an entry of the
// "DATA" cabinet (LZX, window 21, as the build writes it).
//
//   runtime_make_package <ZUD_Data.ifd> <setup.exe> <data.cab> <file>...
//
// data.cab is kept beside for the outside judge (cabextract -t).
#include <cstdio>

#include "runtime/DataFileLayout.h"
#include "runtime/RuntimeTestUtil.h"
#include "sys/DumpUt.h"

using namespace rttest;

namespace {

bool Image(const Bytes& File, const char* Name, Bytes& Out) {
  TMemBufInfo b;
  InitByteBuf(b);
  bool ok = ReadDataFileBlock(File.data(), int32_t(File.size()), Str(Name), b);
  Out.assign(b.Data, b.Data + b.Size);
  ClearBuf(b);
  return ok;
}

// A one-entry-per-file cabinet written with the build's compression.
bool WriteLzxCabinet(const std::string& Path, const std::vector<std::string>& Files,
                     const std::vector<std::string>& Entries) {
  TFCISession s;
  Str out(Path);
  if (CabinetOpenOutput(s, out, 0x7FFFFFFF, nullptr, nullptr, 0) == 0) return false;
  bool ok = true;
  for (size_t i = 0; ok && i < Files.size(); ++i)
    ok = CabinetAddFile(s, Str(Files[i]), Str(Entries[i]), 0, CabCompressLzx, 21) != 0;
  ok = ok && CabinetFlushSession(s) != 0;
  CabinetCloseSession(s);
  return ok;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: runtime_make_package <data file> <setup.exe> <data.cab> <file>...\n");
    return 2;
  }
  BindCabinetEngine();
  Bytes file = cabtest::ReadAll(argv[1]), stub, main;
  if (!Image(file, DataBlockStub, stub) || !Image(file, DataBlockMain, main)) {
    std::fprintf(stderr, "no runtime images in %s\n", argv[1]);
    return 1;
  }
  Script s;
  std::vector<std::string> files, entries;
  for (int i = 4; i < argc; ++i) {
    char pack[16];
    std::snprintf(pack, sizeof pack, "#%.5d#", i - 3);
    files.push_back(argv[i]);
    entries.push_back(pack);
    s.Record("FILES", {{"Name", fs::path(argv[i]).filename().string()},
                       {"Size", std::to_string(fs::file_size(argv[i]))},
                       {"Pack id", pack}})
        .Map(pack, Location(2, pack));
  }
  const std::string exeCab = std::string(argv[3]) + ".exe.cab";
  Container stream(main);
  stream.AddText("[SETUPINFO]", s.Text(), false);
  TMemBufInfo b;
  InitByteBuf(b);
  const Bytes st = stream.Get();
  SetBufSize(b, int32_t(st.size()));
  std::memcpy(b.Data, st.data(), st.size());
  Str exePath(exeCab);
  const bool packed = CabinetCompressString(exePath, Str("EXE"), b) &&
                      WriteLzxCabinet(argv[3], files, entries);
  ClearBuf(b);
  if (!packed) {
    std::fprintf(stderr, "cannot write the cabinets\n");
    return 1;
  }
  Container pkg(stub);
  pkg.AddText("TL", "Unpacking", true)
      .AddText("TX", "Please wait", true)
      .AddText("BC", "Cancel", true)
      .AddInt("SZ", uint32_t(st.size()))
      .AddInt("MD", 0)
      .AddInt("TM", 0)
      .Add("EXE", cabtest::ReadAll(exeCab))
      .Add("DATA", cabtest::ReadAll(argv[3]));
  fs::remove(exeCab);
  Bytes out = pkg.Get();
  if (!StoreImageChecksum(out.data(), uint32_t(out.size()))) return 1;
  cabtest::WriteAll(argv[2], out);
  return 0;
}
