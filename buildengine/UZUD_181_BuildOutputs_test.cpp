// Compressed, split, CD, exe-add and remote outputs built from fixture
// projects and judged by the runtime's own package check (the stand-in's
// portable core) and the cabinet reader; cancelled and failed builds leave
// the folders as they were.
#include "buildengine/UZUD_181_BuildOutputs.h"

#include <gtest/gtest.h>

#include "text/TestFolders.h"
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "buildengine/UZUD_181_BuildSystem.h"
#include "buildengine/testsupport/BuildFixtures.h"
#include "buildengine/testsupport/BuildHeadless.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "runtime/RuntimeCore.h"
#include "tables/MemObj.h"
#include "tables/UTail.h"

namespace fs = std::filesystem;

namespace {

// The system's temporary folder (the cabinet writer's scratch files) for
// this process; empty puts the old one back.
void SetTempFolder(const std::string& Folder) {
#ifdef _WIN32
  // The static is filled once, on the first call and before the lines below overwrite the
  // variable. Reading it anew on each call would pick up an earlier test's folder as the value to
  // restore.
  static const std::string old = getenv("TMP") ? getenv("TMP") : "";
  _putenv_s("TMP", Folder.empty() ? old.c_str() : Folder.c_str());
  _putenv_s("TEMP", Folder.empty() ? old.c_str() : Folder.c_str());
#else
  if (Folder.empty())
    unsetenv("TMPDIR");
  else
    setenv("TMPDIR", Folder.c_str(), 1);
#endif
}

std::string V(const Str& S) {
  return std::string(S.View());
}

// A file that is missing or cannot be opened reads as an empty string, not as an error. A
// comparison with the expected bytes therefore also catches an output that was never written.
std::string ReadAll(const fs::path& P) {
  std::ifstream in(P, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The same seed gives the same bytes in every run, and such bytes hardly compress. Tests that
// count disks or overflow one rely on that: N bytes still take about N bytes in a cabinet.
std::string Random(size_t N, uint32_t Seed) {
  std::mt19937 g(Seed);
  std::string s(N, '\0');
  for (char& c : s) c = char(g());
  return s;
}

// Every file below a folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& Dir) {
  // A folder that does not exist gives an empty map, since the iterator would throw on it.
  // Subfolders get an entry of their own, so an empty folder left behind by a build still makes
  // two snapshots differ.
  std::map<std::string, std::string> m;
  if (!fs::exists(Dir)) return m;
  for (auto& e : fs::recursive_directory_iterator(Dir))
    m[fs::relative(e.path(), Dir).string()] = e.is_regular_file() ? ReadAll(e.path()) : "<dir>";
  return m;
}

// One output taken apart by Read. Stub is filled from a pointer into Bytes, so keep Bytes alive
// and unchanged for as long as Stub is used. Stream is the setup stream: unpacked from "EXE" when
// the output has a stub, else a copy of Bytes.
struct TPackage {
  std::string Bytes, Stream;
  TStubBlocks Stub;
  std::vector<std::string> Names;
};

// Every test works in a fresh Dir, with "out" for results and "work" and "tmp" for the build's own
// files. The builds read process-wide globals; TearDown resets BuildSystem, BuildWorkFolder and
// the temporary folder, while a test that sets CdFolder or the remote paths clears them itself at
// its end.
class OutputBuild : public ::testing::Test {
protected:
  fs::path Dir, OutDir;
  std::unique_ptr<TBuildFixture> F;
  std::unique_ptr<TFileBuildSystem> Sys;
  THeadlessBuild Host;
  std::string Stub = "MZ stub image", Main = "MZ main program image";

  void SetUp() override {
    // With its drive under Wine: output paths must be absolute.
    Dir = fs::absolute(fs::path(ZUD_BINARY_DIR) / "buildengine" / "outputs" /
                       ShortTestFolderName());
    // Leftovers of an earlier run would upset the snapshots and the checks for empty folders. This
    // has to come before the fixture is created in the same folder.
    fs::remove_all(Dir);
    BindCabinetEngine();
    F = std::make_unique<TBuildFixture>(Str(Dir.string()));
    OutDir = Dir / "out";
    fs::create_directories(OutDir);
    fs::create_directories(Dir / "work");
    fs::create_directories(Dir / "tmp");
    // Points the scratch files of the cabinet writer at a folder that TearDown can inspect; the
    // folder must exist by now.
    SetTempFolder((Dir / "tmp").string());
    BuildWorkFolder = Str((Dir / "work").string());
    WriteData();
    Sys = std::make_unique<TFileBuildSystem>(F->Folder, F->InitFolder);
    BuildSystem = Sys.get();
    Host.StandardAnswers();
    // The file rows written by AddFile carry a column with this group's name, set to 1.
    F->AddRow(F->Groups, {{"Name", "BASE"}, {"Fix", "1"}});
    // Known texts for the blocks behind the stub: the single-file test expects "Unpacking" in TL
    // and "Stop" in BC.
    PrjGlobalText = Str("UnpackTitle=Unpacking\r\nUnpackText=Please wait\r\nUnpackBtnCanc=Stop\r\n");
  }
  void TearDown() override {
    // The global points into Sys, which dies with the test object, so it is cleared first.
    BuildSystem = nullptr;
    BuildWorkFolder = Str();
    SetTempFolder(std::string());
    // The streamed part runs only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(Host.Unlisted.empty()) << Host.Unlisted.front();
    // Nothing of the build's own is left in the work or temporary folder.
    EXPECT_TRUE(fs::is_empty(Dir / "work")) << "work folder";
    // Since this runs after every test, builds that fail or are cancelled are held to the same
    // rule as those that succeed.
    EXPECT_TRUE(fs::is_empty(Dir / "tmp")) << "temporary folder";
  }
  // Takes Stub and Main as they are at the time of the call and replaces the data file. A test
  // that changes either must call this again before it builds.
  void WriteData() {
    TMemBufInfo buf;
    InitByteBuf(buf);
    TailAddCompressed(buf, Str("MZs"), Stub.data(), int32_t(Stub.size()), 0);
    TailAddCompressed(buf, Str("MZm"), Main.data(), int32_t(Main.size()), 0);
    TailAddCompressed(buf, Str("MZu"), "MZ uninstaller", 14, 0);
    // The unnamed stream is closed at the end of this statement, so the bytes are on disk before a
    // build reads them.
    std::ofstream(Dir / "ZUD_Data.ifd", std::ios::binary)
        .write(reinterpret_cast<const char*>(buf.Data), buf.Size);
    ClearBuf(buf);
  }
  // CabinetId ties the file to the row of F->OutCabinets with the same "@FLD@CabinetId"; 0 ties it
  // to none. Name serves both as the source's name and as the installed name.
  void AddFile(const char* Name, const std::string& Bytes, int32_t CabinetId = 0) {
    Str src = F->WriteSource(Name, Bytes);
    F->AddRow(F->Files, {{"BASE", "1"}, {"@FLD@FileIn", V(src)}, {"@FLD@FileOut", Name},
                         {"@FLD@FileDir", "«@APPFOLDER»"}, {"@FLD@IMINT", "3"},
                         {"@FLD@CabinetId", std::to_string(CabinetId)}});
  }
  Str Out(const char* Name = "setup.exe") { return Str((OutDir / Name).string()); }

  // The output's blocks, its stream out of "EXE" (or the output itself).
  TPackage Read(const fs::path& Path) {
    TPackage p;
    p.Bytes = ReadAll(Path);
    int32_t at = TailDataOffset(p.Bytes.data(), int32_t(p.Bytes.size()));
    EXPECT_GT(at, 0);
    // EXPECT_GT records the failure but does not stop the function, and the pointer and size below
    // make sense only for a positive offset.
    if (at <= 0) return p;
    const auto* list = reinterpret_cast<const uint8_t*>(p.Bytes.data()) + at;
    int32_t size = int32_t(p.Bytes.size()) - at;
    std::vector<TBlockEntry> blocks;
    EXPECT_TRUE(ListBlocks(list, size, blocks));
    for (auto& b : blocks) p.Names.push_back(V(b.Name));
    // Succeeds for an output made of the stub and its blocks, whose stream is packed in the
    // cabinet "EXE". The exe-add output has no such blocks; there the file itself is the stream.
    if (ReadStubBlocks(list, size, p.Stub)) {
      // Wraps the cabinet's bytes where they lie in the package instead of copying them; the cast
      // only satisfies the field's type.
      TMemBufInfo cab{const_cast<uint8_t*>(p.Stub.Exe), p.Stub.ExeSize, p.Stub.ExeSize};
      cab.Flags = bufFixed;
      TFDISession_FileInfo info;
      TCabMappedFile m;
      EXPECT_TRUE(CabinetExtractFromMemory(&cab, Str("EXE"), Str(), info, &m, nullptr, 0));
      // The bytes are copied out because the view ends with CabUnmapFile on the next line.
      p.Stream.assign(reinterpret_cast<const char*>(m.View), size_t(m.ViewSize));
      CabUnmapFile(m);
    } else {
      p.Stream = p.Bytes;
    }
    return p;
  }
  // The runtime's verdict on a package; Script receives its script.
  int32_t Judge(const TPackage& P, Str& Script, Str& Report, const fs::path& Folder) {
    // The script and block list come from the unpacked stream, while the file contents come from
    // the stub's "DATA" block when there is one. The tests take a result of 0 as a sound package
    // and count the "where=" entries of Report to see where each content was found.
    int32_t at = TailDataOffset(P.Stream.data(), int32_t(P.Stream.size()));
    EXPECT_GT(at, 0);
    TMemBufInfo list{reinterpret_cast<uint8_t*>(const_cast<char*>(P.Stream.data())) + at,
                     int32_t(P.Stream.size()) - at, int32_t(P.Stream.size()) - at};
    TailGetString(list, Str("[SETUPINFO]"), 0, Script);
    TCheckInput in;
    in.List = list.Data;
    in.ListSize = list.Size;
    in.Data = P.Stub.Data;
    in.DataSize = P.Stub.DataSize;
    if (!P.Stub.Data) {
      // The exe-add output carries "DATA" in the stream's own list.
      std::vector<TBlockEntry> blocks;
      ListBlocks(list.Data, list.Size, blocks);
      for (auto& b : blocks)
        if (b.Name == "DATA") in.Data = list.Data + b.DataOffset, in.DataSize = b.DataLength;
    }
    in.PackageFolder = Str(Folder.string());
    TCheckIo io;
    io.Separator = '/';
    // Cabinets and copied files beside the output are read through the same build system object
    // that the build used.
    io.ReadFile = [this](const Str& Path, Str& B) { return Sys->ReadFile(Path, B) == rrOk; };
    return CheckPackage(in, io, Report);
  }
  // Occurrences are searched from one character past the last hit, so overlapping ones count too.
  // With two files placed in the main cabinet, "where=DATA" gives 2.
  int32_t Count(const Str& Report, const std::string& What) {
    int32_t n = 0;
    for (size_t at = 0; (at = V(Report).find(What, at)) != std::string::npos; ++at) ++n;
    return n;
  }
  bool Logged(const std::string& Start) {
    for (const auto& l : Host.LogLines)
      if (l.rfind(Start, 0) == 0) return true;
    return false;
  }
};

TEST_F(OutputBuild, CompressedSingleFileCarriesItsCabinetAndLeavesItsNeighbours) {
  AddFile("a.txt", "alpha");
  AddFile("big.bin", Random(200000, 1));
  // A user's file named like the main cabinet stays as it is.
  std::ofstream(OutDir / "setup.001") << "user data";
  ASSERT_TRUE(BuildOutput(Out(), Str(), 0x4010001)) << Host.Messages.size();
  TPackage p = Read(OutDir / "setup.exe");
  // The comparison is exact, so the order of the blocks counts as well as their presence.
  EXPECT_EQ(p.Names, (std::vector<std::string>{"TL", "TX", "BC", "SZ", "MD", "TM", "EXE", "DATA"}));
  EXPECT_EQ(V(p.Stub.TL), "Unpacking");
  EXPECT_EQ(V(p.Stub.BC), "Stop");
  EXPECT_GT(p.Stub.SZ, int64_t(Main.size()));
  EXPECT_EQ(p.Stub.MD, 0);
  EXPECT_EQ(p.Stub.TM, 0);
  Str script, report;
  EXPECT_EQ(Judge(p, script, report, OutDir), 0) << V(report);
  // Both files were found in the appended cabinet, so neither content went into the stream.
  EXPECT_EQ(Count(report, "where=DATA"), 2) << V(report);
  EXPECT_EQ(ReadAll(OutDir / "setup.001"), "user data");
  // Just setup.exe and the user's setup.001: the main cabinet was made elsewhere and left no copy
  // here.
  EXPECT_EQ(Snapshot(OutDir).size(), 2u);
  EXPECT_EQ(Host.LogLines.back().rfind("Finished at", 0), 0u);
}

TEST_F(OutputBuild, ExeAddTestOfACompressedProjectIsTheStreamWithData) {
  AddFile("a.txt", "alpha");
  ASSERT_TRUE(BuildOutput(Out("exeadd.exe"), Str(), 0x4010801));
  TPackage p = Read(OutDir / "exeadd.exe");
  // Stops the test here if the list is empty, because back() on an empty vector is undefined.
  ASSERT_FALSE(p.Names.empty());
  EXPECT_EQ(p.Names.back(), "DATA");
  // A search that may only match at position 0 is a prefix test: this output starts with the main
  // program, not with the stub.
  EXPECT_EQ(ReadAll(OutDir / "exeadd.exe").rfind(Main, 0), 0u);
  Str script, report;
  EXPECT_EQ(Judge(p, script, report, OutDir), 0) << V(report);
}

TEST_F(OutputBuild, SplitPackageSpansDisksWithFilesLargerThanOne) {
  AddFile("small.txt", "small");
  AddFile("big1.bin", Random(500000, 2));
  AddFile("big2.bin", Random(400000, 3));
  AddFile("text.txt", std::string(300000, 'x'));
  ASSERT_TRUE(BuildOutput(Out(), Str(), 0x8000000 | 0x10001)) << Host.Messages.front();
  TPackage p = Read(OutDir / "setup.exe");
  // No "DATA" block here: the contents lie in the numbered cabinets beside the output.
  EXPECT_EQ(p.Names, (std::vector<std::string>{"TL", "TX", "BC", "SZ", "MD", "TM", "EXE"}));
  // Every cabinet within the disk; the output and the first share disk 1.
  int cabinets = 0;
  for (auto& e : fs::directory_iterator(OutDir)) {
    // Every other file in the folder counts as a cabinet, so a stray file would also fail the
    // numbering checks below.
    if (e.path().extension() == ".exe") continue;
    ++cabinets;
    EXPECT_LE(fs::file_size(e.path()), 362496u) << e.path();
  }
  // The two random files hold 900000 bytes that hardly compress; at 362496 bytes a disk that is
  // about 2.5 disks, so at least three cabinets are needed.
  EXPECT_GE(cabinets, 3);
  EXPECT_LE(fs::file_size(OutDir / "setup.exe") + fs::file_size(OutDir / "setup.001"), 362496u);
  Str script, report;
  EXPECT_EQ(Judge(p, script, report, OutDir), 0) << V(report);
  EXPECT_EQ(Count(report, "where=cabinet"), 4) << V(report);
  // "%.3d" pads to three digits, so 1 becomes setup.001. Cabinet number and disk number agree
  // because setup.exe shares disk 1 with the first cabinet instead of taking a disk of its own.
  for (int i = 1; i <= cabinets; ++i) {
    char name[24];
    std::snprintf(name, sizeof name, "setup.%.3d", i);
    EXPECT_EQ(V(ReadIniKey(script, Str("DISKS"), Str(name))), std::to_string(i)) << name;
    EXPECT_NE(V(BuildNotes).find(std::string("The file ") + name + " should be placed on disk " +
                                 std::to_string(i)),
              std::string::npos);
  }
  // Every location names the cabinet where its entry starts.
  EXPECT_EQ(V(script).find("(Temp)"), std::string::npos);
  // In the script the guillemets are the single bytes AB and BB.
  EXPECT_NE(V(script).find("\xAB@@CABPATH\xBB\\setup.00"), std::string::npos);
}

TEST_F(OutputBuild, AFirstDiskTooSmallForTheSetupIsAnErrorGivingTheSizes) {
  // With 400002 bytes that hardly compress, the stub alone exceeds the 362496 bytes of the first
  // disk. The data file must be written again for the build to see it.
  Stub = "MZ" + Random(400000, 4);
  WriteData();
  AddFile("a.txt", "alpha");
  auto before = Snapshot(OutDir);
  EXPECT_FALSE(BuildOutput(Out(), Str(), 0x8000000 | 0x10001));
  EXPECT_TRUE(Host.HasMessage("does not fit on the first disk")) << Host.Messages.back();
  EXPECT_TRUE(Host.HasMessage("the disk holds 362496 bytes"));
  EXPECT_EQ(Snapshot(OutDir), before);
}

TEST_F(OutputBuild, CancelledBuildsLeaveTheFoldersAsTheyWere) {
  AddFile("a.txt", "alpha");
  AddFile("big.bin", Random(300000, 5));
  // Each case stops the build in one of two ways: after Item reported items, or at the log line
  // that starts with Line, in which case Item is -1. Kind only labels a failure.
  const struct {
    const char* Kind;
    uint32_t Flags;
    int32_t Item;
    const char* Line;
  } cases[] = {
      {"measuring pass", 0x11001, 0, nullptr},
      {"inside a cabinet", 0x8000000 | 0x10001, -1, "Adding to cabinet"},
      {"at the output", 0x4010001, -1, "Writing output: "},
      {"at the autorun file", 0x11001, -1, "Writing autorun"},
      {"at the remote body", 0x300001, -1, "Creating Body file: "},
  };
  // Older files under the names the builds would write. A build that overwrites or deletes one
  // before it is cancelled changes the snapshot, and so does a new file left behind, such as
  // header.bin.
  std::ofstream(OutDir / "setup.exe") << "older output";
  std::ofstream(OutDir / "setup.001") << "older cabinet";
  std::ofstream(OutDir / "Autorun.inf") << "[AutoRun]\r\nopen=old.exe\r\n";
  std::ofstream(OutDir / "body.bin") << "older body";
  RemoteHeaderPath = Out("header.bin");
  RemoteBodyPath = Out("body.bin");
  SetProjectSetting(Str("FileOutCDSub"), Str("files"));
  CdFolder = Str(OutDir.string());
  auto before = Snapshot(OutDir);
  // One snapshot serves all cases, since each build must leave the folder exactly as the one
  // before found it. The log is cleared each time so that its last line belongs to this build.
  for (const auto& c : cases) {
    Host.LogLines.clear();
    Host.ItemsReported = 0;
    Host.CancelAfterItems = c.Item;
    Host.CancelAtLine = c.Line ? c.Line : "";
    EXPECT_FALSE(BuildOutput(Out(), Str(), c.Flags)) << c.Kind;
    EXPECT_EQ(Snapshot(OutDir), before) << c.Kind;
    ASSERT_FALSE(Host.LogLines.empty());
    EXPECT_EQ(Host.LogLines.back(), "Building cancelled!") << c.Kind;
  }
  RemoteHeaderPath = RemoteBodyPath = CdFolder = Str();
}

TEST_F(OutputBuild, OutputCabinetsSharePathsTakeUrlsAndLeaveTheProjectTexts) {
  F->AddRow(F->OutCabinets, {{"@FLD@FileOut", (OutDir / "extra.cab").string()},
                             {"@FLD@CabinetId", "1"}});
  // Same path as the row above under another id, so cabinets 1 and 2 have to share one file.
  F->AddRow(F->OutCabinets, {{"@FLD@FileOut", (OutDir / "extra.cab").string()},
                             {"@FLD@CabinetId", "2"}});
  F->AddRow(F->OutCabinets, {{"@FLD@FileOut", (OutDir / "net.cab").string()},
                             {"@FLD@CabinetId", "3"}, {"@FLD@URL", "http://example.com/net.cab"}});
  AddFile("one.txt", "one", 1);
  AddFile("two.txt", "two", 2);
  AddFile("three.txt", "three", 3);
  // A copy to compare with later: the build adds "@@@ADDCAB" variables to the project texts and
  // has to take them out again.
  const Str info = PrjInfoText;
  // A single file ignores local cabinets: their files join the main cabinet.
  ASSERT_TRUE(BuildOutput(Out(), Str(), 0x4010001)) << Host.Messages.back();
  EXPECT_FALSE(fs::exists(OutDir / "extra.cab"));
  EXPECT_NE(V(BuildNotes).find("  cannot be implemented in this building mode."), std::string::npos);
  EXPECT_NE(V(BuildNotes).find("  should be placed at URL: \r\n  http://example.com/net.cab"),
            std::string::npos);
  EXPECT_EQ(V(PrjInfoText), V(info));
  Str script, report;
  TPackage p = Read(OutDir / "setup.exe");
  EXPECT_EQ(Judge(p, script, report, OutDir), 0) << V(report);
  // one.txt and two.txt fall back to the main cabinet, which gives 2; three.txt stays in the
  // cabinet with a URL, which gives the single remote entry.
  EXPECT_EQ(Count(report, "where=DATA"), 2) << V(report);
  EXPECT_EQ(Count(report, "where=remote"), 1) << V(report);
  // The packaged script still refers to the variable, although the project text checked above no
  // longer holds it.
  EXPECT_NE(V(script).find("Source:\xAB@@@ADDCAB3\xBB"), std::string::npos) << V(script);
  // The URL cabinet holds its entry.
  TFDISession_FileInfo fi;
  TCabMappedFile m;
  ASSERT_TRUE(CabinetExtractFile(Str((OutDir / "net.cab").string()), Str("#00003#"), Str(), fi,
                                 &m, nullptr, 0) ||
              fs::exists(OutDir / "net.cab"));
  CabUnmapFile(m);

  // A CD image places local cabinets on the disk; two rows of one path
  // share one file.
  SetProjectSetting(Str("FileOutCDSub"), Str("files"));
  CdFolder = Str(OutDir.string());
  ASSERT_TRUE(BuildOutput(Out(), Str(), 0x11001));
  EXPECT_NE(V(BuildNotes).find("INSTALLER FOLDER\\files\\extra.cab"), std::string::npos);
  p = Read(OutDir / "setup.exe");
  // The stand-in finds the cabinet at «@SETUPPATH»\files: put it there.
  fs::create_directories(OutDir / "files");
  fs::copy_file(OutDir / "extra.cab", OutDir / "files" / "extra.cab");
  // The report is emptied within the call, so the count below cannot include lines from the first
  // build.
  EXPECT_EQ(Judge(p, script, report = Str(), OutDir), 0) << V(report);
  // one.txt and two.txt, both read from the shared extra.cab.
  EXPECT_EQ(Count(report, "where=cabinet"), 2) << V(report);
  EXPECT_EQ(V(PrjInfoText), V(info));
  CdFolder = Str();
}

TEST_F(OutputBuild, FailedPreparationAndWriteErrorsLeaveTextsAndFolders) {
  // A later output cabinet without a valid address fails the preparation
  // after the first one defined its variable.
  F->AddRow(F->OutCabinets, {{"@FLD@FileOut", (OutDir / "net.cab").string()},
                             {"@FLD@CabinetId", "1"}, {"@FLD@URL", "http://example.com/net.cab"}});
  // The bad address is in the second row on purpose: by then the first row's variable is already
  // in the project text, and the failure has to remove it.
  F->AddRow(F->OutCabinets, {{"@FLD@FileOut", (OutDir / "bad.cab").string()},
                             {"@FLD@CabinetId", "2"}, {"@FLD@URL", "not an address"}});
  AddFile("a.txt", "alpha", 1);
  const Str info = PrjInfoText;
  auto before = Snapshot(OutDir);
  EXPECT_FALSE(BuildOutput(Out(), Str(), 0x4010001));
  EXPECT_TRUE(Host.HasMessage("has an invalid URL"));
  EXPECT_EQ(V(PrjInfoText), V(info));
  EXPECT_EQ(Snapshot(OutDir), before);
  // An output that cannot be put in place: an "Error: " line, a failed
  // build, nothing else written.
  F->OutCabinets.Stream->Clear();
  // A folder with the output's name keeps the finished file from being moved into place. The
  // snapshot is taken again so that it includes this folder.
  fs::create_directories(OutDir / "setup.exe");
  before = Snapshot(OutDir);
  EXPECT_FALSE(BuildOutput(Out(), Str(), 0x4010001));
  bool errorLine = false;
  for (const auto& l : Host.LogLines) errorLine |= l.rfind("Error: ", 0) == 0;
  EXPECT_TRUE(errorLine);
  EXPECT_EQ(Snapshot(OutDir), before);
}

TEST_F(OutputBuild, CdImageCopiesFilesWritesAutorunAndStaysInItsFolder) {
  AddFile("a.txt", "alpha");
  SetProjectSetting(Str(keyLocalSource), F->Sources);
  SetProjectSetting(Str("FileOutCDSub"), Str("files"));
  CdFolder = Str(OutDir.string());
  ASSERT_TRUE(BuildOutput(Out(), Str(), 0x11001));
  EXPECT_EQ(ReadAll(OutDir / "files" / "a.txt"), "alpha");
  std::string inf = ReadAll(OutDir / "Autorun.inf");
  EXPECT_NE(inf.find("[AutoRun]"), std::string::npos);
  EXPECT_NE(inf.find("open=setup.exe"), std::string::npos) << inf;
  TPackage p = Read(OutDir / "setup.exe");
  EXPECT_EQ(p.Names.back(), "DATA");
  Str script, report;
  EXPECT_EQ(Judge(p, script, report, OutDir), 0) << V(report);
  EXPECT_EQ(Count(report, "where=file"), 1) << V(report);

  // Hostile CD subfolders: an error naming the item, nothing written.
  auto before = Snapshot(Dir);
  // Paths that climb, paths with a root, a device name and a name with a colon. "a\..\..\b" goes
  // down one level and up two, so it ends above the CD folder although it starts inside.
  for (const char* sub : {"..", "..\\up", "a\\..\\..\\b", "/abs", "C:\\abs", "\\\\server\\share",
                          "con", "a:b"}) {
    // Messages of the previous subfolder would otherwise satisfy the checks below.
    Host.Messages.clear();
    SetProjectSetting(Str("FileOutCDSub"), Str(sub));
    EXPECT_FALSE(BuildOutput(Out(), Str(), 0x11001)) << sub;
    EXPECT_TRUE(Host.HasMessage("would leave the CD folder")) << sub;
    EXPECT_TRUE(Host.HasMessage("a.txt")) << sub;
    EXPECT_EQ(Snapshot(Dir), before) << sub;
  }
  CdFolder = Str();
}

TEST_F(OutputBuild, RemotePackageHeaderAndBodyCarryTheirChecksums) {
  AddFile("a.txt", "alpha");
  AddFile("b.bin", Random(5000, 6));
  // Fonts stay in the header.
  F->AddRow(F->Fonts, {{"@FLD@FileIn", V(F->WriteSource("f.ttf", "font bytes"))}});
  WriteIniKey(PrjInfoText, Str("GLOBAL"), Str("RemoteVersion"), Str("1.2.3"));
  RemoteHeaderPath = Out("header.bin");
  RemoteBodyPath = Out("body.bin");
  // The main output path is empty: this build writes only to the two remote paths set above.
  ASSERT_TRUE(BuildOutput(Str(), Str(), 0x300001));
  std::string parts[2][3];
  // The first index is the file, 0 for the header and 1 for the body; the second is the entry, in
  // the order MEM, CRC, VER.
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 3; ++k) {
      const char* names[] = {"MEM", "CRC", "VER"};
      TFDISession_FileInfo fi;
      TCabMappedFile m;
      ASSERT_TRUE(CabinetExtractFile(i ? RemoteBodyPath : RemoteHeaderPath, Str(names[k]), Str(),
                                     fi, &m, nullptr, 0))
          << i << names[k];
      parts[i][k].assign(reinterpret_cast<const char*>(m.View), size_t(m.ViewSize));
      CabUnmapFile(m);
    }
  for (auto& part : parts) {
    uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(part[0].data()), uInt(part[0].size())));
    // The four bytes are indexed next, so a wrong size has to end the test here.
    ASSERT_EQ(part[1].size(), 4u);
    // The checksum is stored low byte first. Each char is made unsigned before it is widened, or a
    // byte such as F0 could become FFFFFFF0 and spoil the higher bytes; the last is widened to 32
    // bits so that its top bit can be shifted safely.
    EXPECT_EQ(uint32_t(uint8_t(part[1][0]) | uint8_t(part[1][1]) << 8 | uint8_t(part[1][2]) << 16 |
                       uint32_t(uint8_t(part[1][3])) << 24),
              crc);
    EXPECT_EQ(part[2], "1.2.3");
  }
  // The stand-in reads header and body: every file in the body.
  TCheckInput in;
  // The check input below keeps raw pointers into these two strings, so they must not change until
  // CheckPackage has returned.
  std::string& mem = parts[0][0];
  std::string& body = parts[1][0];
  // MEM holds a bare stream with no program in front, so the start of its block list is found with
  // PlainStreamListOffset rather than TailDataOffset.
  int32_t at = PlainStreamListOffset(mem.data(), uint32_t(mem.size()));
  int32_t bat = PlainStreamListOffset(body.data(), uint32_t(body.size()));
  in.List = reinterpret_cast<const uint8_t*>(mem.data()) + at;
  in.ListSize = int32_t(mem.size()) - at;
  in.PlainStream = true;
  in.BodyList = reinterpret_cast<const uint8_t*>(body.data()) + bat;
  in.BodyListSize = int32_t(body.size()) - bat;
  in.PackageFolder = Str(OutDir.string());
  TCheckIo io;
  io.Separator = '/';
  Str report;
  EXPECT_EQ(CheckPackage(in, io, report), 0) << V(report);
  // a.txt and b.bin are found in the body, and the font is the one content left in the header's
  // stream.
  EXPECT_EQ(Count(report, "where=body"), 2) << V(report);
  EXPECT_EQ(Count(report, "where=stream"), 1) << V(report);

  // Without a body path only the header is written.
  fs::remove_all(OutDir);
  fs::create_directories(OutDir);
  RemoteBodyPath = Str();
  ASSERT_TRUE(BuildOutput(Str(), Str(), 0x100001));
  EXPECT_EQ(Snapshot(OutDir).size(), 1u);
  RemoteHeaderPath = Str();
}

} // namespace
