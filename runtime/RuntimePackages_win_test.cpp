// The stand-ins run under Wine on packages assembled by hand from the
// rules of the output assembly (stub, blocks, "EXE" and "DATA" cabinets,
// split sets, CD layout, uncompressed stream, remote header and body),
// with the container and the cabinet writer and no build engine. Each run
// gets its own temporary folder, which must be empty afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include "runtime/DataFileLayout.h"
#include "runtime/RuntimeTestUtil.h"
#include "sys/DumpUt.h"

using namespace rttest;

namespace {

fs::path BinaryDir() {
  return fs::path(ZUD_BINARY_DIR);
}

// The images as the data file holds them, each compared once with the
// program it was packed from.
struct Images {
  Bytes Stub, Main, Uninstaller;
};

const Images& DataImages() {
  static Images images = [] {
    Images im;
    Bytes file = cabtest::ReadAll(BinaryDir() / "bin" / DataFileName);
    EXPECT_FALSE(file.empty());
    auto get = [&](const char* name, const fs::path& program, Bytes& out) {
      TMemBufInfo b;
      InitByteBuf(b);
      EXPECT_TRUE(ReadDataFileBlock(file.data(), int32_t(file.size()), Str(name), b)) << name;
      out.assign(b.Data, b.Data + b.Size);
      ClearBuf(b);
      EXPECT_EQ(out, cabtest::ReadAll(program)) << name;
    };
    get(DataBlockStub, BinaryDir() / "runtime" / "ZudSetupStub.exe", im.Stub);
    get(DataBlockMain, BinaryDir() / "runtime" / "ZudSetupMain.exe", im.Main);
    get(DataBlockUninstaller, ZUD_UNINSTALLER_IMAGE, im.Uninstaller);
    TMemBufInfo none;
    InitByteBuf(none);
    EXPECT_FALSE(ReadDataFileBlock(file.data(), int32_t(file.size()), Str("__.7"), none));
    ClearBuf(none);
    return im;
  }();
  return images;
}

void StoreChecksum(Bytes& Image) {
  ASSERT_TRUE(StoreImageChecksum(Image.data(), uint32_t(Image.size())));
}

Bytes CabinetBytes(const WorkDir& Dir, const std::string& Name,
                   const std::vector<std::pair<std::string, Bytes>>& Entries) {
  WriteCabinet(Dir / Name, Entries, CabCompressLzx);
  Bytes b = cabtest::ReadAll(Dir / Name);
  fs::remove(Dir / Name);
  return b;
}

// A run of a stand-in: exit code and report.
struct RunResult {
  DWORD Code = 0xFFFFFFFF;
  std::string Report;
  std::vector<std::string> LeftInTemp;
};

// How a run is told where to report.
enum class ReportBy { Switch, Environment, Nothing };

// Runs Program with Parameters; TMP and TEMP point to a fresh folder of its
// own, the report goes to a file beside it.
RunResult RunProgram(const WorkDir& Dir, const std::string& Program, const std::string& Parameters,
                     ReportBy How = ReportBy::Switch) {
  RunResult r;
  const fs::path temp = Dir.Path() / "tmp";
  std::error_code ec;
  fs::remove_all(temp, ec);
  fs::create_directories(temp);
  const std::string report = Dir / "report.txt";
  fs::remove(report, ec);

  std::string env;
  for (const char* e = GetEnvironmentStringsA(); *e; e += std::strlen(e) + 1) {
    std::string v = e;
    auto named = [&](const char* n) { return _strnicmp(v.c_str(), n, std::strlen(n)) == 0; };
    if (named("TMP=") || named("TEMP=") || named("ZUD_RUNTIME_REPORT=")) continue;
    env += v + '\0';
  }
  env += "TMP=" + temp.string() + '\0' + "TEMP=" + temp.string() + '\0';
  std::string line = "\"" + Program + "\" " + Parameters;
  if (How == ReportBy::Environment)
    env += "ZUD_RUNTIME_REPORT=" + report + '\0';
  else if (How == ReportBy::Switch)
    line += " /REPORT=\"" + report + "\"";
  env += '\0';

  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::vector<char> cmd(line.begin(), line.end());
  cmd.push_back(0);
  if (!CreateProcessA(Program.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, env.data(), nullptr,
                      &si, &pi)) {
    ADD_FAILURE() << "cannot start " << Program;
    return r;
  }
  CloseHandle(pi.hThread);
  if (WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0) {
    ADD_FAILURE() << "no end within a minute: " << line;
    TerminateProcess(pi.hProcess, 99);
    WaitForSingleObject(pi.hProcess, 5000);
  }
  GetExitCodeProcess(pi.hProcess, &r.Code);
  CloseHandle(pi.hProcess);
  Bytes rep = cabtest::ReadAll(report);
  r.Report.assign(rep.begin(), rep.end());
  for (const auto& e : fs::directory_iterator(temp)) r.LeftInTemp.push_back(e.path().string());
  return r;
}

std::string Hex(uint32_t V) {
  char t[16];
  std::snprintf(t, sizeof t, "%08X", V);
  return t;
}

// Expects a FILE OK line with the content's CRC for every pack id.
void ExpectAllOk(const RunResult& R, const std::vector<std::pair<std::string, Bytes>>& Files) {
  for (const auto& [pack, content] : Files) {
    std::string l = FileLine(R.Report, pack);
    EXPECT_EQ(l.compare(0, 8, "FILE OK "), 0) << pack << "\n" << R.Report;
    EXPECT_NE(l.find(CrcText(content)), std::string::npos) << l;
    EXPECT_NE(l.find("found=" + std::to_string(content.size()) + " "), std::string::npos) << l;
  }
  EXPECT_EQ(Lines(R.Report, "FILE ").size(), Files.size()) << R.Report;
}

// ---- Packages ----

// The main setup stream: the main program, its content blocks (compressed),
// "#FILESZS#" and the script.
Bytes MainStream(const std::vector<std::pair<std::string, Bytes>>& Blocks, const Script& S,
                 const Bytes& Image = DataImages().Main) {
  Container c(Image);
  for (const auto& [name, data] : Blocks) c.Add(name, data, true);
  c.Add("#FILESZS#", Bytes(16, 0));
  c.AddText("[SETUPINFO]", S.Text(), false);
  return c.Get();
}

struct StubParts {
  bool WithExe = true;
  int64_t SZ = -1; // the stream's size unless given
  Bytes Data;      // the main cabinet, none for a split package
  Bytes StubImage = DataImages().Stub;
};

// Stub, "TL" ... "TM", "EXE" (the stream as one-entry cabinet) and "DATA",
// with the image checksum stored as the build stores it.
Bytes SingleFile(const WorkDir& Dir, const Bytes& Stream, const StubParts& P) {
  Container c(P.StubImage);
  c.AddText("TL", "Unpacking setup", true)
      .AddText("TX", "Please wait...", true)
      .AddText("BC", "Cancel", true)
      .AddInt("SZ", uint32_t(P.SZ >= 0 ? P.SZ : int64_t(Stream.size())))
      .AddInt("MD", 0)
      .AddInt("TM", 0);
  if (P.WithExe) c.Add("EXE", CabinetBytes(Dir, "exe.cab", {{"EXE", Stream}}));
  if (!P.Data.empty()) c.Add("DATA", P.Data);
  Bytes out = c.Get();
  StoreChecksum(out);
  return out;
}

std::string Write(const WorkDir& Dir, const std::string& Name, const Bytes& B) {
  fs::create_directories(fs::path(Dir / Name).parent_path());
  cabtest::WriteAll(Dir / Name, B);
  return Dir / Name;
}

const std::string CabPath = "\xAB@@CABPATH\xBB\\";
const std::string SetupPath = "\xAB@SETUPPATH\xBB\\";

// ---- Good packages ----

TEST(RuntimePackages, SingleFileVerifiesEveryFile) {
  WorkDir dir("single");
  const Bytes inStream = cabtest::TextBytes(20000, 1), big = cabtest::MixedBytes(400000, 2),
              small = cabtest::RandomBytes(3000, 3);
  Script s;
  s.Record("FILES", {{"Name", "readme.txt"}, {"Size", "20000"}, {"Pack id", "#00001#"}})
      .Record("FILES", {{"Name", "app.exe"}, {"Size", "400000"}, {"Pack id", "#00002#"}})
      .Record("FILES_TEMP", {{"Name", "tmp.bin"}, {"Size", "3000"}, {"Pack id", "#00003#"}})
      .Record("FILES", {{"Name", "zud_un10.exe"}, {"Pack id", "#UNINSTALLER#"}})
      .Map("#00002#", Location(2, "#00002#"))
      .Map("#00003#", Location(2, "#00003#"));
  const Bytes stream =
      MainStream({{"#00001#", inStream}, {"#UNINSTALLER#", DataImages().Uninstaller}}, s);
  StubParts p;
  p.Data = CabinetBytes(dir, "data.cab", {{"#00002#", big}, {"#00003#", small}});
  const std::string setup = Write(dir, "pkg/setup.exe", SingleFile(dir, stream, p));

  RunResult r = RunProgram(dir, setup, "/STATE=0 /LNG=English");
  EXPECT_EQ(r.Code, 0u) << r.Report;
  EXPECT_TRUE(r.LeftInTemp.empty()) << r.LeftInTemp.front();
  uint32_t sum = 0;
  Bytes pkg = cabtest::ReadAll(setup);
  ASSERT_TRUE(ComputeImageChecksum(pkg.data(), uint32_t(pkg.size()), sum));
  EXPECT_EQ(Lines(r.Report, "STUB checksum OK " + Hex(sum)).size(), 1u) << r.Report;
  std::vector<std::string> blocks;
  for (const std::string& l : Lines(r.Report, "STUB block "))
    blocks.push_back(l.substr(11, l.find(' ', 11) - 11));
  EXPECT_EQ(blocks, (std::vector<std::string>{"TL", "TX", "BC", "SZ", "MD", "TM", "EXE", "DATA"}));
  EXPECT_EQ(Lines(r.Report, "STUB TL=Unpacking setup").size(), 1u);
  EXPECT_EQ(Lines(r.Report, "STUB BC=Cancel").size(), 1u);
  EXPECT_EQ(Lines(r.Report, "STUB SZ=" + std::to_string(stream.size()) +
                                " extracted=" + std::to_string(stream.size()))
                .size(),
            1u)
      << r.Report;
  ExpectAllOk(r, {{"#00001#", inStream},
                  {"#00002#", big},
                  {"#00003#", small},
                  {"#UNINSTALLER#", DataImages().Uninstaller}});
  EXPECT_EQ(Lines(r.Report, "STATE 0").size(), 1u);
  EXPECT_EQ(Lines(r.Report, "LNG English").size(), 1u);
  // The stub's lines come first, its exit line last.
  EXPECT_EQ(r.Report.rfind("STUB ", 0), 0u);
  EXPECT_EQ(Lines(r.Report, "STUB exit 0").size(), 1u);
  EXPECT_NE(r.Report.find("SUMMARY records=4 ok=4 mismatch=0"), std::string::npos);

  // The fixed command line of a test run: the report named by the
  // environment; without any report the same result, silently.
  r = RunProgram(dir, setup, "/STATE=1 /LNG=German", ReportBy::Environment);
  EXPECT_EQ(r.Code, 0u);
  EXPECT_EQ(Lines(r.Report, "LNG German").size(), 1u) << r.Report;
  r = RunProgram(dir, setup, "", ReportBy::Nothing);
  EXPECT_EQ(r.Code, 0u);
  EXPECT_TRUE(r.Report.empty());
  EXPECT_TRUE(r.LeftInTemp.empty());
}

TEST(RuntimePackages, SplitSetWithAFileAcrossCabinets) {
  WorkDir dir("split");
  // Random bytes do not shrink: a 300 KB limit gives three cabinets, the
  // middle file continued from the first into the second.
  const Bytes a = cabtest::RandomBytes(150000, 4), b = cabtest::RandomBytes(300000, 5),
              c = cabtest::RandomBytes(200000, 6);
  std::vector<std::string> cabinets;
  {
    fs::create_directories(dir.Path() / "pkg");
    cabtest::TestWriter w(dir / "pkg/setup", 300000);
    int n = 0;
    for (const Bytes* x : {&a, &b, &c}) {
      std::string src = dir / ("src" + std::to_string(++n));
      cabtest::WriteAll(src, *x);
      ASSERT_EQ(w.Add(src, "#0000" + std::to_string(n) + "#", CabCompressMsZip), 1);
    }
    w.Finish();
    for (const std::string& p : w.Completed) cabinets.push_back(fs::path(p).filename().string());
  }
  ASSERT_EQ(cabinets.size(), 3u);
  // Where each entry starts: the entries of a cabinet, first or continued.
  auto holder = [&](const std::string& pack) {
    for (const std::string& cab : cabinets)
      for (const auto& f : cabtest::ParseCab(cabtest::ReadAll(dir / ("pkg/" + cab))).Files)
        if (f.Name == pack && f.Folder != 0xFFFD && f.Folder != 0xFFFF) return cab;
    return std::string();
  };
  Script s;
  int n = 0;
  for (const Bytes* x : {&a, &b, &c}) {
    std::string pack = "#0000" + std::to_string(++n) + "#";
    s.Record("FILES", {{"Name", "f" + std::to_string(n)},
                       {"Size", std::to_string(x->size())},
                       {"Pack id", pack}})
        .Map(pack, Location(1, pack, CabPath + holder(pack)));
  }
  for (size_t i = 0; i < cabinets.size(); ++i)
    s.Set("DISKS", cabinets[i], "Disk " + std::to_string(i + 1));
  const std::string setup =
      Write(dir, "pkg/setup.exe", SingleFile(dir, MainStream({}, s), StubParts()));
  RunResult r = RunProgram(dir, setup, "");
  EXPECT_EQ(r.Code, 0u) << r.Report;
  EXPECT_TRUE(r.LeftInTemp.empty());
  ExpectAllOk(r, {{"#00001#", a}, {"#00002#", b}, {"#00003#", c}});
  EXPECT_EQ(Lines(r.Report, "DISK ").size(), 3u) << r.Report;
  EXPECT_EQ(Lines(r.Report, "STUB block DATA").size(), 0u);
}

TEST(RuntimePackages, CdLayoutUncompressedAndRemote) {
  WorkDir dir("layouts");
  const Bytes copied = cabtest::TextBytes(5000, 7), inCab = cabtest::MixedBytes(60000, 8),
              inData = cabtest::TextBytes(30000, 9), source = cabtest::RandomBytes(777, 10);

  // CD image: a copy in the CD folder, an output cabinet beside the setup.
  Write(dir, "cd/INSTALLER FOLDER/files/a.txt", copied);
  WriteCabinet(dir / "cd/INSTALLER FOLDER/extra.cab", {{"#00002#", inCab}}, CabCompressLzx);
  Script cd;
  cd.Record("FILES", {{"Name", "a.txt"}, {"Size", "5000"}, {"Pack id", "#00001#"}})
      .Record("FILES", {{"Name", "b.bin"}, {"Size", "60000"}, {"Pack id", "#00002#"}})
      .Record("FILES", {{"Name", "c.txt"}, {"Size", "30000"}, {"Pack id", "#00003#"}})
      .Map("#00001#", Location(3, SetupPath + "INSTALLER FOLDER\\files\\a.txt"))
      .Map("#00002#", Location(1, "#00002#", SetupPath + "INSTALLER FOLDER\\extra.cab"))
      .Map("#00003#", Location(2, "#00003#"));
  StubParts p;
  p.Data = CabinetBytes(dir, "data.cab", {{"#00003#", inData}});
  RunResult r =
      RunProgram(dir, Write(dir, "cd/setup.exe", SingleFile(dir, MainStream({}, cd), p)), "");
  EXPECT_EQ(r.Code, 0u) << r.Report;
  ExpectAllOk(r, {{"#00001#", copied}, {"#00002#", inCab}, {"#00003#", inData}});

  // Uncompressed single file and test installer: the stream itself, with
  // its own checksum; a test build names its source as written.
  const std::string src = Write(dir, "sources/app.dat", source);
  Script un;
  un.Record("FILES", {{"Name", "x.txt"}, {"Size", "5000"}, {"Pack id", "#00001#"}})
      .Record("FILES", {{"Name", "app.dat"}, {"Size", "777"}, {"Pack id", "#00002#"}})
      .Map("#00002#", Location(3, src));
  Bytes stream = MainStream({{"#00001#", copied}}, un);
  StoreChecksum(stream);
  const std::string inst = Write(dir, "test/INSTTEST.EXE", stream);
  r = RunProgram(dir, inst, "/STATE=1 /LNG=English");
  EXPECT_EQ(r.Code, 0u) << r.Report;
  EXPECT_EQ(Lines(r.Report, "MAIN checksum OK").size(), 1u) << r.Report;
  ExpectAllOk(r, {{"#00001#", copied}, {"#00002#", source}});
  // A byte of the blocks behind the program, never of its code: a byte in
  // the image may sit in code the program runs before it checks the sum.
  const size_t image = DataImages().Main.size();
  ASSERT_GT(stream.size(), image + 64);
  stream[image + (stream.size() - image) / 2] ^= 0x20;
  r = RunProgram(dir, Write(dir, "test/INSTTEST.EXE", stream), "");
  EXPECT_EQ(r.Code, 2u) << r.Report;
  EXPECT_EQ(Lines(r.Report, "MAIN checksum MISMATCH").size(), 1u) << r.Report;

  // Remote extensions: header and body, each a cabinet of "MEM", "CRC",
  // "VER"; the header's blocks are plain, some files sit in the body.
  Script rs;
  rs.Record("EMBEDDED_FONTS", {{"Name", "f.ttf"}, {"Size", "777"}, {"Pack id", "#00001#"}})
      .Record("FILES", {{"Name", "c.txt"}, {"Size", "30000"}, {"Pack id", "#00002#"}})
      .Record("FILES", {{"Name", "web.bin"}, {"Pack id", "#00003#"}})
      .Map("#00003#", Location(7, "Source:\xAB@@REMOTESRCEX\xBB\x05Name:#00003#"));
  Container header, body;
  header.Add("#00001#", source).AddText("[SETUPINFO]", rs.Text(), false);
  body.Add("#00002#", inData);
  auto remote = [&](const char* name, const Bytes& mem) {
    Bytes crc(4);
    uint32_t v = Crc(mem);
    for (int i = 0; i < 4; ++i) crc[i] = uint8_t(v >> (8 * i));
    WriteCabinet(dir / name, {{"MEM", mem}, {"CRC", crc}, {"VER", Bytes{'1', '.', '0'}}});
    return dir / name;
  };
  const std::string h = remote("web/setup.hdr", header.Get()),
                    b = remote("web/setup.bdy", body.Get());
  const std::string mainExe = (BinaryDir() / "runtime" / "ZudSetupMain.exe").string();
  r = RunProgram(dir, mainExe, "/STREAM=\"" + h + "\" /BODY=\"" + b + "\"");
  EXPECT_EQ(r.Code, 0u) << r.Report;
  EXPECT_EQ(FileLine(r.Report, "#00003#").rfind("FILE REMOTE ", 0), 0u) << r.Report;
  EXPECT_NE(FileLine(r.Report, "#00001#").find(CrcText(source)), std::string::npos) << r.Report;
  EXPECT_NE(FileLine(r.Report, "#00002#").find("where=body "), std::string::npos) << r.Report;
  EXPECT_NE(FileLine(r.Report, "#00002#").find(CrcText(inData)), std::string::npos) << r.Report;
  EXPECT_EQ(Lines(r.Report, "SUMMARY records=3 ok=2 mismatch=0 null=0 remote=1 exit=0").size(), 1u)
      << r.Report;
}

// ---- Damaged packages ----

TEST(RuntimePackages, DamagedPackagesAreRefused) {
  WorkDir dir("damaged");
  const Bytes content = cabtest::TextBytes(40000, 11);
  WriteCabinet(dir / "outside.cab", {{"#00001#", content}});
  fs::create_directories(dir.Path() / "pkg");
  WriteCabinet(dir / "pkg/in.cab", {{"#00001#", content}});
  const Bytes data = CabinetBytes(dir, "data.cab", {{"#00001#", content}});
  auto package = [&](const std::string& location, const std::string& size, const Bytes& Data = {}) {
    Script s;
    s.Record("FILES", {{"Name", "x.txt"}, {"Size", size}, {"Pack id", "#00001#"}})
        .Map("#00001#", location);
    StubParts p;
    p.Data = Data.empty() ? data : Data;
    return SingleFile(dir, MainStream({}, s), p);
  };
  const Bytes good = package(Location(2, "#00001#"), "40000");
  // "DATA" changed before the package is put together, so that the image
  // checksum vouches for the changed bytes: the first record moved onto
  // the bytes of the second (same size, other content), and a byte of a
  // data block whose checksum is kept.
  Bytes moved = CabinetBytes(dir, "two.cab",
                             {{"#00001#", content}, {"#00002#", cabtest::MixedBytes(40000, 13)}});
  cabfmt::Put32(&moved[CabRecordAt(moved, 0) + 4], 40000);
  Bytes damagedData = data;
  const cabtest::ParsedCab parsed = cabtest::ParseCab(data);
  ASSERT_FALSE(parsed.Folders.empty() || parsed.Folders[0].Blocks.empty());
  damagedData[parsed.Folders[0].Blocks[0].At + 20] ^= 0x10;

  Bytes flipped = good;
  flipped[flipped.size() - 100] ^= 1; // inside "DATA"
  Bytes noExe;
  {
    StubParts p;
    p.WithExe = false;
    p.Data = data;
    noExe = SingleFile(dir, MainStream({}, Script()), p);
  }
  Bytes lyingSize;
  {
    Script s;
    s.Record("FILES", {{"Name", "x.txt"}, {"Size", "40000"}, {"Pack id", "#00001#"}})
        .Map("#00001#", Location(2, "#00001#"));
    StubParts p;
    p.Data = data;
    p.SZ = 0xFFFFFFFFu;
    lyingSize = SingleFile(dir, MainStream({}, s), p);
  }
  // A stream block whose deflate data break off behind a sound zlib header:
  // the inflater fails inside the zlib wrapper, which throws and catches.
  Bytes badBlock;
  {
    Script s;
    s.Record("FILES", {{"Name", "x.txt"}, {"Size", "40000"}, {"Pack id", "#00001#"}});
    Container c(DataImages().Main);
    c.Add("#00001#", Bytes{0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x01});
    c.Add("#FILESZS#", Bytes(16, 0));
    c.AddText("[SETUPINFO]", s.Text(), false);
    StubParts p;
    p.Data = data;
    badBlock = SingleFile(dir, c.Get(), p);
  }
  Bytes truncated(good.begin(), good.end() - 50);
  StoreChecksum(truncated);
  Bytes crash;
  {
    Container c(DataImages().Stub);
    c.Add("EXE", CabinetBytes(dir, "crash.cab",
                              {{"EXE", cabtest::ReadAll(BinaryDir() / "runtime" /
                                                        "runtime_crash_child.exe")}}));
    crash = c.Get();
    StoreChecksum(crash);
  }

  struct Case {
    const char* What;
    Bytes Package;
    DWORD Code;
    const char* Line;
  };
  const Case cases[] = {
      {"intact", good, 0, "FILE OK "},
      {"one byte of DATA changed", flipped, 2, "STUB checksum MISMATCH"},
      {"EXE missing", noExe, 2, "STUB error EXE-missing"},
      {"SZ claims 4 GB", lyingSize, 0, "STUB SZ=4294967295 extracted="},
      {"list truncated", truncated, 2, "STUB error block-list-damaged"},
      {"first record moved, checksum stored again", package(Location(2, "#00001#"), "40000", moved),
       1,
       "FILE MISMATCH pack=#00001# size=40000 found=0 crc=00000000 where=DATA "
       "why=entry-misplaced"},
      {"data block damaged, checksum stored again",
       package(Location(2, "#00001#"), "40000", damagedData), 1,
       "FILE MISMATCH pack=#00001# size=40000 found=0 crc=00000000 where=DATA "
       "why=checksum-differs"},
      {"missing cabinet", package(Location(1, "#00001#", CabPath + "missing.cab"), "40000"), 1,
       "FILE MISMATCH pack=#00001# size=40000 found=0 crc=00000000 where=cabinet "
       "why=entry-missing"},
      {"damaged stream block", badBlock, 1,
       "FILE MISMATCH pack=#00001# size=40000 found=0 crc=00000000 where=stream "
       "why=inflate-failed"},
      {"wrong Size", package(Location(2, "#00001#"), "40001"), 1,
       "FILE MISMATCH pack=#00001# size=40001 found=40000"},
      {"hostile cabinet reference",
       package(Location(1, "#00001#", CabPath + "..\\outside.cab"), "40000"), 1,
       "FILE MISMATCH pack=#00001# size=40000 found=0 crc=00000000 where=cabinet "
       "why=path-leaves-package"},
      {"in.cab beside it", package(Location(1, "#00001#", CabPath + "in.cab"), "40000"), 0,
       "FILE OK "},
  };
  for (const Case& c : cases) {
    RunResult r = RunProgram(dir, Write(dir, "pkg/setup.exe", c.Package), "");
    EXPECT_EQ(r.Code, c.Code) << c.What << "\n" << r.Report;
    EXPECT_EQ(Lines(r.Report, c.Line).size(), 1u) << c.What << "\n" << r.Report;
    EXPECT_TRUE(r.LeftInTemp.empty()) << c.What << ": " << r.LeftInTemp.front();
    if (c.Code == 1) {
      EXPECT_EQ(Lines(r.Report, "STUB exit 1").size(), 1u) << c.What;
    }
  }

  // A main program that crashes: the stub ends with its code and leaves
  // nothing behind.
  RunResult r = RunProgram(dir, Write(dir, "pkg/setup.exe", crash), "");
  EXPECT_NE(r.Code, 0u);
  EXPECT_NE(r.Code, 0xFFFFFFFFu);
  EXPECT_TRUE(r.LeftInTemp.empty()) << r.LeftInTemp.front();
  EXPECT_EQ(Lines(r.Report, "STUB exit ").size(), 1u) << r.Report;
}

// ---- Resources ----

// The icon and the manifest the build patches, found by the foundation's
// resource reader; a stub patched per user by hand still starts.
TEST(RuntimePackages, PatchableResourcesAndPerUserStub) {
  auto find = [](const Bytes& image, int32_t type, TResourceInfo& info) {
    TResourceToFind f;
    f.Type.Id = type;
    f.Name.Id = 1;
    FindPEResource(image.data(), uint32_t(image.size()), f, info);
    return f.Found != 0 && info.Data;
  };
  auto check = [&](const Bytes& image, const char* what) {
    TResourceInfo icon, manifest, group;
    ASSERT_TRUE(find(image, 3, icon)) << what;
    EXPECT_EQ(icon.DataSize, 744u) << what;
    EXPECT_TRUE(find(image, 14, group)) << what;
    ASSERT_TRUE(find(image, 24, manifest)) << what;
    std::string text(reinterpret_cast<const char*>(manifest.Data), manifest.DataSize);
    EXPECT_NE(text.find("level=\"requireAdministrator\""), std::string::npos) << what;
  };
  check(DataImages().Stub, "MZs");
  check(DataImages().Main, "MZm");
  const fs::path win32 = fs::path(ZUD_SOURCE_DIR) / "out" / "win32" / "bin" / DataFileName;
  if (fs::exists(win32)) {
    // The shipped 32-bit images cannot run here; their resources are read.
    Bytes file = cabtest::ReadAll(win32);
    for (const char* name : {DataBlockStub, DataBlockMain}) {
      TMemBufInfo b;
      InitByteBuf(b);
      ASSERT_TRUE(ReadDataFileBlock(file.data(), int32_t(file.size()), Str(name), b));
      Bytes image(b.Data, b.Data + b.Size);
      ClearBuf(b);
      TImageHeaders h;
      ASSERT_EQ(OpenImageHeaders(image.data(), uint32_t(image.size()), h), ImageOk);
      EXPECT_FALSE(IsPE64Image(h)) << name;
      check(image, name);
    }
  }

  // The per-user patch as the build makes it: highestAvailable, four
  // blanks behind the text, the resource's length unchanged.
  Bytes stub = DataImages().Stub;
  TResourceInfo m;
  ASSERT_TRUE(find(stub, 24, m));
  std::string text(reinterpret_cast<const char*>(m.Data), m.DataSize);
  const std::string from = "\"requireAdministrator\"", to = "\"highestAvailable\"";
  text.replace(text.find(from), from.size(), to);
  text += "    ";
  ASSERT_EQ(text.size(), m.DataSize);
  std::copy(text.begin(), text.end(), stub.begin() + long(m.DataPos));

  WorkDir dir("peruser");
  const Bytes content = cabtest::TextBytes(1000, 12);
  Script s;
  s.Record("FILES", {{"Name", "a.txt"}, {"Size", "1000"}, {"Pack id", "#00001#"}});
  StubParts p;
  p.StubImage = stub;
  RunResult r = RunProgram(
      dir, Write(dir, "setup.exe", SingleFile(dir, MainStream({{"#00001#", content}}, s), p)), "");
  EXPECT_EQ(r.Code, 0u) << r.Report;
  ExpectAllOk(r, {{"#00001#", content}});
}

} // namespace
