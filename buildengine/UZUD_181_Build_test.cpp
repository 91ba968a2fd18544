/*
 * Exercises the build engine from its small text helpers up to whole setup files. The first tests
 * call the record, location, size and group-mask functions directly. The later ones write a
 * project into a folder of their own, run it mostly through BuildOutput with a host that answers
 * the questions, then read the output back and let CheckPackage judge it. Build and checks meet in
 * globals such as BuildSystem, BuildHost and PrjInfoText, so BuildSystem must point at a living
 * system before a build starts, and hooks or settings a test changes count for the builds after
 * it.
 */
#include "buildengine/UZUD_181_Build.h"

#include <gtest/gtest.h>

#include "text/TestFolders.h"

#include <filesystem>
#include <map>
#include <new>
#include <fstream>

#include "buildengine/UZUD_181_BuildSystem.h"
#include "buildengine/testsupport/BuildFixtures.h"
#include "buildengine/testsupport/BuildHeadless.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "runtime/RuntimeCore.h"
#include "tables/MemObj.h"
#include "tables/UTail.h"
#include "text/Strut.h"

namespace fs = std::filesystem;

namespace {

// Copies the bytes out of the view, so the result may outlive a temporary Str, as in V(r.Text()),
// and gtest can compare and print it.
std::string V(const Str& S) {
  return std::string(S.View());
}

// Fields of a record are separated by CR LF, so a raw line break inside a value would begin a
// false field. A lone LF becomes 0x10; CR LF and a lone CR both become one 0x1A, so "a\r\nb"
// shrinks from four bytes to three.
TEST(ScriptRecords, ValuesNeverSplitTheirRecord) {
  const struct {
    const char* In;
    // The expected literals are split before the "b" because a hex escape takes all hex digits
    // that follow: written in one piece, \x1Ab would be a single escape.
    const char* Out;
  } cases[] = {{"a\r\nb", "a\x1A" "b"}, {"a\nb", "a\x10" "b"}, {"a\rb", "a\x1A" "b"},
               {"plain", "plain"}};
  for (const auto& c : cases) {
    TRecordText r;
    r.Field("Args", Str(c.In));
    EXPECT_EQ(V(r.Text()), std::string("Args=\"") + c.Out + "\"") << c.In;
  }
  TRecordText r;
  r.Field("Tag", Str("T"));
  // An empty value writes no field: the expected text goes straight from Tag to InstMode, with no
  // Empty="" between them.
  r.Field("Empty", Str());
  // FieldHex writes a $ and eight digits, while FieldInt writes plain decimal; both are quoted
  // like texts.
  r.FieldHex("InstMode", 0x80000003u);
  r.FieldInt("3264", 3);
  EXPECT_EQ(V(r.Text()), "Tag=\"T\"\r\nInstMode=\"$80000003\"\r\n3264=\"3\"");
}

// A list is built up with AppendRecord, stored under a section name and read back unchanged. With
// nothing to store, the section header must still be written, but without a List key behind it.
TEST(ScriptRecords, ListsJoinRecordsAndAnEmptyListKeepsItsHeader) {
  Str script, list;
  AppendRecord(list, Str("A=\"1\"\r\nB=\"2\""));
  AppendRecord(list, Str("A=\"3\""));
  WriteScriptList(script, Str("FILES"), list);
  WriteScriptList(script, Str("LINKS"), Str());
  EXPECT_EQ(ReadScriptList(script, Str("FILES")), list);
  EXPECT_NE(V(script).find("[LINKS]"), std::string::npos);
  EXPECT_EQ(V(script).find("[LINKS]\r\nList"), std::string::npos);
  std::vector<TScriptRecord> recs;
  // FILES now holds three records. Just the appended one has a Pack id, and it is the single one
  // that ReadContentRecords returns, which also shows that the append did not run into the record
  // before it.
  AppendRecordToScriptList(script, Str("FILES"), Str("Pack id=\"#1#\"\r\nName=\"x\""));
  ReadContentRecords(script, recs);
  ASSERT_EQ(recs.size(), 1u); // the appended record stands alone
  EXPECT_EQ(V(recs[0].Name), "x");
}

// A location is its kind as a $ number followed by its parts, with 0x03 in front of each. The
// empty parts of the null item leave no trailing separators.
TEST(ScriptRecords, LocationsAndSizes) {
  Str t;
  MakeLocationText(lkNullItem, Str("«x»"), Str(), Str(), t);
  EXPECT_EQ(V(t), "\x03$00000004\x03«x»");
  MakeLocationText(lkCabinet, Str("#00001#"), Str("cab.001"), Str("e"), t);
  // Split after \x03 because the c of "cab" and the "e" are hex digits and would be drawn into the
  // escape.
  EXPECT_EQ(V(t), "\x03$00000001\x03#00001#\x03" "cab.001\x03" "e");
  TSizesTable s;
  // Two entries give 32 bytes, 16 for each. Entry 1 starts at offset 16: the low group mask, the
  // high mask, a zero word and the size, all little-endian, so 0x01020304 is stored as 04 03 02 01
  // and 0x100 as 00 01 00 00.
  s.Reset(2);
  s.SetGroups(1, 0x01020304, 5);
  s.SetSize(1, 0x100);
  const std::string b = V(s.Bytes());
  ASSERT_EQ(b.size(), 32u);
  // The length of 16 is passed because the text holds zero bytes, at the first of which the
  // constructor would otherwise stop.
  EXPECT_EQ(b.substr(16), std::string("\x04\x03\x02\x01\x05\0\0\0\0\0\0\0\0\x01\0\0", 16));
}

// The mask has one bit for a boolean column, in two 32-bit halves. Columns 0 and 31 give
// 0x80000001 in the low half, 32 and 63 the same in the high half. Columns 64 and 69 have no bit
// left and must not wrap around onto lower ones, yet the list of names still contains them.
TEST(ItemGroups, MaskCoversSixtyFourColumns) {
  TMFldStream s;
  s.AddField(Str("BASE"), ftBoolean);
  for (int i = 1; i < 70; ++i) s.AddField(Str("G") + Str(std::to_string(i)), ftBoolean);
  s.AddField(Str("@FLD@Tag"), ftString);
  int32_t row = s.PositionOfRecord(s.AddRecord(nullptr));
  for (int i : {0, 31, 32, 63, 64, 69}) s.SetBoolean(i, row, true);
  uint32_t lo = 0, hi = 0;
  GetItemGroupMask(s, row, lo, hi);
  EXPECT_EQ(lo, 0x80000001u);
  EXPECT_EQ(hi, 0x80000001u);
  Str groups;
  GetItemGroups(s, row, groups);
  EXPECT_EQ(V(groups), "BASE;G31;G32;G63;G64;G69");
}

// ---- Builds of the fixture ----

class FixtureBuild : public ::testing::Test {
protected:
  // Folder of the running test, holding its sources, its project and its output.
  fs::path Dir;
  std::unique_ptr<TBuildFixture> F;
  // Owns the system that the global BuildSystem merely points to, so replacing it means setting
  // the global again.
  std::unique_ptr<TFileBuildSystem> Sys;
  THeadlessBuild Host;
  Str Out;

  // The folder is emptied before the fixture writes into it, so an output of an earlier run cannot
  // satisfy a check that setup.exe exists, or fail one that it does not. The system is built on
  // the fixture's folders and therefore comes after it.
  void SetUp() override {
    Dir = fs::path(ZUD_BINARY_DIR) / "buildengine" / "fixture" / ShortTestFolderName();
    fs::remove_all(Dir);
    F = std::make_unique<TBuildFixture>(Str(Dir.string()));
    F->WriteDataFile("MZ main program image", "MZ uninstaller image");
    Sys = std::make_unique<TFileBuildSystem>(F->Folder, F->InitFolder);
    BuildSystem = Sys.get();
    Host.StandardAnswers();
    Out = Str((Dir / "setup.exe").string());
  }
  void TearDown() override {
    // The global is cleared while Sys is still alive; the members are destroyed after TearDown,
    // and the pointer would dangle from then on.
    BuildSystem = nullptr;
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Host.Unlisted.empty()) << Host.Unlisted.front();
  }
  // The output's script and the runtime's verdict on it.
  int32_t Judge(Str& Script, Str& Report) {
    // Returns the result of CheckPackage, where the callers take 0 as accepted, and hands out the
    // [SETUPINFO] script and the report for closer checks. The output is read from disk again, so
    // it is the finished file that is judged and not what the build still has in memory.
    Str bytes;
    EXPECT_EQ(Sys->ReadFile(Out, bytes), rrOk);
    // The packed blocks follow the program image; this is the offset where they begin. An offset
    // of 0 or less would mean that no packed data was recognised.
    int32_t at = TailDataOffset(bytes.c_str(), bytes.Length());
    EXPECT_GT(at, 0);
    // A view into bytes without a copy: bytes must stay alive and unchanged until CheckPackage has
    // returned.
    TMemBufInfo list{reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.c_str())) + at,
                     bytes.Length() - at, bytes.Length() - at};
    TailGetString(list, Str("[SETUPINFO]"), 0, Script);
    TCheckInput in;
    in.List = list.Data;
    in.ListSize = list.Size;
    in.PackageFolder = Str(Dir.string());
    TCheckIo io;
    io.Separator = '/';
    // Files are read through the same system as in the build, so the checker gets the results a
    // test has set for chosen files too.
    io.ReadFile = [this](const Str& P, Str& B) { return Sys->ReadFile(P, B) == rrOk; };
    return CheckPackage(in, io, Report);
  }
  // Names come back in the order in which ListBlocks finds the blocks, and the order checks and
  // the golden text rely on that.
  std::vector<std::string> BlockNames() {
    Str bytes;
    Sys->ReadFile(Out, bytes);
    std::vector<TBlockEntry> blocks;
    int32_t at = TailDataOffset(bytes.c_str(), bytes.Length());
    ListBlocks(reinterpret_cast<const uint8_t*>(bytes.c_str()) + at, bytes.Length() - at, blocks);
    std::vector<std::string> names;
    for (const auto& b : blocks) names.push_back(V(b.Name));
    return names;
  }
};

// Follows the rich project through one build: what is stored, which records refer to it, the order
// of the blocks, and what the host was asked and told.
TEST_F(FixtureBuild, UncompressedSingleFileIsVerifiedByTheRuntime) {
  F->MakeRich();
  ASSERT_TRUE(BuildOutput(Out, Str(), 0x1));
  Str script, report;
  EXPECT_EQ(Judge(script, report), 0) << report.c_str();
  // The duplicate source is stored once, the 64-bit row written twice, the
  // missing source a null item, the row without group left out.
  std::vector<std::string> names = BlockNames();
  std::vector<std::string> want = {"FILE_A", "#00001#", "#00002#", "TOOL", "#UNINSTALLER#"};
  (void)want;
  int fileA = 0;
  // Adding the comparison counts the matches. The block may be there once only, although two
  // records name it as their pack, as checked below.
  for (const auto& n : names) fileA += n == "FILE_A";
  EXPECT_EQ(fileA, 1);
  std::vector<TScriptRecord> recs;
  ReadContentRecords(script, recs);
  int aRecords = 0, cRecords = 0, nulls = 0;
  for (const auto& r : recs) {
    if (V(r.PackId) == "FILE_A") ++aRecords;
    // c.bin is the 64-bit row: one source with two records in the script.
    if (V(r.Name).find("c.bin") != std::string::npos) ++cRecords;
  }
  EXPECT_EQ(aRecords, 2);
  EXPECT_EQ(cRecords, 2);
  EXPECT_NE(V(report).find("FILE NULL"), std::string::npos) << report.c_str();
  (void)nulls;
  EXPECT_EQ(V(script).find("nogroup.txt"), std::string::npos);
  // 0x1E followed by 64 is the mark of a 64-bit target. The literal is split because 6 and 4 are
  // hex digits.
  EXPECT_NE(V(script).find("\x1E" "64"), std::string::npos);
  // The order of the blocks: contents, sizes, init blocks, system texts,
  // script last.
  ASSERT_GE(names.size(), 8u);
  EXPECT_EQ(names.back(), "[SETUPINFO]");
  // A name that is absent gets names.size(), which is less than no other position. Since the six
  // names before the script each stand on the left of a comparison below, a missing block fails
  // the test and does not slip through.
  auto pos = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  EXPECT_LT(pos("FILE_A"), pos("#FILESZS#"));
  EXPECT_LT(pos("#FILESZS#"), pos("#FILETMPSZS#"));
  EXPECT_LT(pos("#FILETMPSZS#"), pos("#INSTPLANE#"));
  EXPECT_LT(pos("#INSTPLANE#"), pos("#VCM#"));
  EXPECT_LT(pos("#VCM#"), pos("#FLD#"));
  EXPECT_LT(pos("#FLD#"), pos("[SETUPINFO]"));
  // Missing source: asked, answered Ok, logged as skipped.
  EXPECT_EQ(Host.Asked[bqMissingSource], 1);
  bool skipped = false;
  for (const auto& l : Host.LogLines) skipped |= l.find("Error: Skipped") != std::string::npos;
  EXPECT_TRUE(skipped);
  // PATH gives an INI and a registry record; WINDIR a warning only.
  EXPECT_TRUE(Host.HasMessage("Special System Changes Error|The environment variable:|n'windir'"));
  EXPECT_NE(V(script).find("Key=\"SET PATH\""), std::string::npos);
  EXPECT_EQ(V(script).find("SET windir"), std::string::npos);
  // Raw values with line breaks stay inside their record.
  EXPECT_NE(V(script).find("/quiet\x1A/x"), std::string::npos);
}

// Guards against a build that sorts or edits the rows in place: the output names are noted in row
// order and compared one by one afterwards, as is the project text.
TEST_F(FixtureBuild, ABuildLeavesTheRowsAndTheirOrderAsTheyWere) {
  F->MakeRich();
  TMFldStream& s = *F->Files.Stream;
  std::vector<std::string> before;
  for (int32_t r = 0; r < s.RowCount(); ++r) before.push_back(V(s.GetStringByName(Str("@FLD@FileOut"), r)));
  Str info = PrjInfoText;
  int modified = 0;
  // Counts just the calls that set the flag, since adding false changes nothing. The hook refers
  // to a local variable, so the host is reset right after the build.
  ProjectHost.SetModified = [&modified](bool On) { modified += On; };
  ASSERT_TRUE(BuildOutput(Out, Str(), 0x1));
  ResetProjectHost();
  EXPECT_EQ(modified, 0);
  for (int32_t r = 0; r < s.RowCount(); ++r)
    EXPECT_EQ(V(s.GetStringByName(Str("@FLD@FileOut"), r)), before[size_t(r)]);
  EXPECT_EQ(PrjInfoText, info); // texts discarded, nothing kept
}

// One test for three ways in which block names can clash: with a name the engine uses itself,
// between two rows, and with a generated number.
TEST_F(FixtureBuild, NamesOfContentsNeverCollide) {
  Str a = F->WriteSource("a.txt", "A"), b = F->WriteSource("b.txt", "B");
  // #FILESZS# is the name of the block with the size table, so a content under that tag would make
  // the name ambiguous. The build must refuse it and name the tag.
  F->AddRow(F->Files, {{"BASE", "1"}, {"@FLD@Tag", "#FILESZS#"}, {"@FLD@FileIn", V(a)},
                       {"@FLD@FileOut", "a.txt"}, {"@FLD@FileDir", "«@APPFOLDER»"}});
  EXPECT_FALSE(BuildOutput(Out, Str(), 0x1));
  EXPECT_TRUE(Host.HasMessage("#FILESZS#")) << Host.Messages.size();
  // Two contents under one tag: an error naming both.
  F->Files.Stream->SetStringByName(Str("@FLD@Tag"), 0, Str("SAME"));
  F->AddRow(F->Files, {{"BASE", "1"}, {"@FLD@Tag", "SAME"}, {"@FLD@FileIn", V(b)},
                       {"@FLD@FileOut", "b.txt"}, {"@FLD@FileDir", "«@APPFOLDER»"}});
  // Without clearing, the message of the first build, whose row has the same source a.txt, could
  // satisfy the check on the second.
  Host.Messages.clear();
  EXPECT_FALSE(BuildOutput(Out, Str(), 0x1));
  EXPECT_TRUE(Host.HasMessage(V(a)) && Host.HasMessage(V(b)));
  // A tag that looks like a generated name pushes the generated ones on.
  F->Files.Stream->SetStringByName(Str("@FLD@Tag"), 1, Str("#00001#"));
  // Row 0 loses its tag and so needs a generated name, while row 1 already holds #00001#. The
  // generator has to go past that number, or both contents would be stored under one name.
  F->Files.Stream->SetStringByName(Str("@FLD@Tag"), 0, Str());
  ASSERT_TRUE(BuildOutput(Out, Str(), 0x1));
  Str script, report;
  EXPECT_EQ(Judge(script, report), 0) << report.c_str();
}

// The source gets 2^31 + 10 = 2147483658 bytes, just over the largest signed 32-bit value of
// 2147483647. The build must refuse it by name and leave no output.
TEST_F(FixtureBuild, ASourceOfTwoGigabytesIsAnErrorNamingIt) {
  fs::path big = Dir / "src" / "big.bin";
  { std::ofstream(big, std::ios::binary); }
  // Sparse on the disks we know, but the Windows runtime refuses to grow a
  // file past the volume's free space: on a nearly full disk only the case
  // of a given size (FaultyBuild) runs.
  std::error_code ec;
  fs::resize_file(big, (uint64_t(1) << 31) + 10, ec);
  if (ec) GTEST_SKIP() << "no room for a sparse 2 GB file: " << ec.message();
  F->AddRow(F->Files, {{"BASE", "1"}, {"@FLD@FileIn", big.string()}, {"@FLD@FileOut", "big.bin"},
                       {"@FLD@FileDir", "«@APPFOLDER»"}});
  EXPECT_FALSE(BuildOutput(Out, Str(), 0x1));
  EXPECT_TRUE(Host.HasMessage("big.bin|nis 2 GB or larger"));
  EXPECT_FALSE(fs::exists(Dir / "setup.exe"));
  // Removes the huge file at once, so it does not stay in the build folder. Passing ec keeps a
  // failed removal from throwing.
  fs::remove(big, ec);
}

// The host cancels after the first item. By then the build is under way, so the missing output
// shows that nothing reaches the target path before the end.
TEST_F(FixtureBuild, CancelAtAnItemStopsTheBuildAndWritesNothing) {
  F->MakeRich();
  Host.CancelAfterItems = 1;
  EXPECT_FALSE(BuildOutput(Out, Str(), 0x1));
  EXPECT_FALSE(fs::exists(Dir / "setup.exe"));
  ASSERT_FALSE(Host.LogLines.empty());
  EXPECT_EQ(Host.LogLines.back(), "Building cancelled!");
}

// A per-machine setup with HKEY_CURRENT_USER keys leads to a question. Two rows raise it here, the
// second with the 3264 value as well, yet it may be put only once.
TEST_F(FixtureBuild, QuestionsAreAskedOncePerBuild) {
  F->MakeRich();
  WriteInfoGlobalInt("PerMachine", 1);
  F->AddRow(F->Registry, {{"BASE", "1"}, {"@FLD@RegKey", "HKEY_CURRENT_USER\\Software\\A"},
                          {"@FLD@IMINT", "3"}});
  F->AddRow(F->Registry, {{"BASE", "1"}, {"@FLD@RegKey", "HKEY_CURRENT_USER\\Software\\B"},
                          {"@FLD@IMINT", "3"}, {"@FLD@3264", "3"}});
  ASSERT_TRUE(BuildOutput(Out, Str(), 0x1));
  EXPECT_EQ(Host.Asked[bqPerUserRegistry], 1);
  Host.Answers[bqPerUserRegistry] = false;
  // The counter starts afresh, so the 1 below proves that the second build asks again and does not
  // reuse the answer of the first. This time the answer is no, and it ends the build.
  Host.Asked.clear();
  EXPECT_FALSE(BuildOutput(Out, Str(), 0x1));
  EXPECT_EQ(Host.Asked[bqPerUserRegistry], 1);
  WriteInfoGlobalInt("PerMachine", 0);
}

// No build runs here: the two writers fill a text directly, and its keys are compared. PLAIN is
// written as its bare value, whereas the others become expressions between « and » that are
// resolved later.
TEST_F(FixtureBuild, FieldAndUserVariablesAreWrittenAsReferences) {
  F->MakeRich();
  Str text;
  WriteAllFieldVariables(text, false);
  WriteUserVariablePools(text);
  Str folder = ReadIniKey(text, Str("FOLDERVARIABLES"), Str("@APPFOLDER"));
  // Only the beginning is compared, because the rest of the expression is not what this check is
  // about.
  EXPECT_TRUE(V(folder).starts_with(Ansi("«.=?@.'<>\x0E«.\\c.\"\".«@COMMONFILES»»\x0E"))) << V(folder);
  EXPECT_EQ(V(ReadIniKey(text, Str("VARIABLES"), Str("PLAIN"))), "value");
  EXPECT_EQ(V(ReadIniKey(text, Str("VARIABLES"), Str("DEST"))), Ansi("«.:=D.\"\".value»"));
  EXPECT_TRUE(V(ReadIniKey(text, Str("VARIABLES"), Str("COND"))).starts_with(Ansi("«.=?@.\x0E" "a b\x0E")));
  EXPECT_NE(V(ReadIniKey(text, Str("VARIABLES"), Str("REG64"))).find("HKEY_LOCAL_MACHINE\\S\x1E" "64"),
            std::string::npos);
  // Kept per language: the reference with its destination, evaluated in
  // the language texts themselves.
  EXPECT_EQ(V(ReadIniKey(text, Str("VARIABLES"), Str("EXPRLNG"))),
            Ansi("«.:=LNG.^USERVARSEXP^DATA\x14") + "0001" + Ansi("»"));
  std::string req = V(ReadIniKey(text, Str("VARIABLES"), Str("FILEREQ")));
  EXPECT_NE(req.find("DLG_FILECORRUPTEDREQUIRED"), std::string::npos) << req;
  // The closing bracket matters: without it the search would also hit DLG_FILECORRUPTEDREQUIRED,
  // which the line before demands.
  EXPECT_EQ(req.find("[DLG_FILECORRUPTED]"), std::string::npos) << req;
}

} // namespace

namespace {

// Both rows claim 5 bytes, but the file holds the 12 of "twelve bytes". The size table and the
// records have to follow the bytes really stored, or the runtime would judge the content by a
// wrong length.
TEST_F(FixtureBuild, AChangedSourceWritesTheBytesStoredAndANote) {
  Str a = F->WriteSource("grown.txt", "twelve bytes");
  F->AddRow(F->Files, {{"BASE", "1"}, {"@FLD@Tag", "GROWN"}, {"@FLD@FileIn", V(a)},
                       {"@FLD@FileOut", "grown.txt"}, {"@FLD@FileDir", "«@APPFOLDER»"},
                       {"@FLD@FileSizeS", "5"}, {"@FLD@FileSize", "5"}});
  // A second row for the same source, without a tag: the corrected size must reach the duplicate
  // as well as the row that stored the content.
  F->AddRow(F->Files, {{"BASE", "1"}, {"@FLD@FileIn", V(a)}, {"@FLD@FileOut", "again.txt"},
                       {"@FLD@FileDir", "«@APPFOLDER»"}, {"@FLD@FileSizeS", "5"},
                       {"@FLD@FileSize", "5"}});
  ASSERT_TRUE(BuildOutput(Out, Str(), 0x1));
  Str script, report;
  EXPECT_EQ(Judge(script, report), 0) << report.c_str();
  EXPECT_EQ(V(report).find("size=5"), std::string::npos) << report.c_str();
  // Group mask 00000001 is the first column, BASE. The size is the 12 bytes read, not the 5 from
  // the row.
  EXPECT_NE(V(report).find("SIZES #FILESZS# 1 groups=00000001,00000000 size=12"), std::string::npos)
      << report.c_str();
  bool noted = false;
  for (const auto& l : Host.LogLines) noted |= l.find("has changed since the list was refreshed") != std::string::npos;
  EXPECT_TRUE(noted);
}

} // namespace

namespace {

// Makes the smallest header that passes for a 64-bit Windows image. The word at 0x3C points to
// 0x40, where the PE signature stands. After its 4 bytes and the 20 of the file header comes the
// optional header, whose magic 0x20B, stored as 0B 02, means PE32+. The remaining bytes stay zero.
std::string Pe64Bytes() {
  std::string b(0x200, '\0');
  b[0] = 'M', b[1] = 'Z', b[0x3C] = 0x40;
  // The length is given because the signature ends in two zero bytes that a plain C string would
  // drop.
  b.replace(0x40, 4, std::string("PE\0\0", 4));
  b[0x40 + 24] = 0x0B, b[0x40 + 25] = 0x02;
  return b;
}

// Ties executions to a file and checks what happens to a self-registering 64-bit DLL. The contents
// of server.dll matter here: its header is what shows that it is 64-bit.
TEST_F(FixtureBuild, ExecutionsOfAFileAndA64BitServer) {
  Str server = F->WriteSource("server.dll", Pe64Bytes());
  Str tool = F->WriteSource("tool.exe", "tool program");
  F->AddRow(F->Files, {{"BASE", "1"}, {"@FLD@Tag", "SRV"}, {"@FLD@FileIn", V(server)},
                       {"@FLD@FileOut", "server.dll"}, {"@FLD@FileDir", "«@APPFOLDER»"},
                       {"@FLD@IMINT", "0x4003"}, {"@FLD@FileExecId", "7"}});
  F->AddRow(F->Executions, {{"BASE", "1"}, {"@FLD@FileIdRef", "0"}, {"@FLD@ExecSource", V(tool)},
                            {"@FLD@ExecTimeI", "0x2040"}, {"@FLD@ExecArgs", "/a\r\n/b"}});
  // The execution finds its file by this number, the 7 that the row of server.dll carries in the
  // same field.
  F->Executions.Stream->SetIntegerByName(Str("@FLD@FileExecId"), 0, 7);
  F->AddRow(F->Executions, {{"BASE", "1"}, {"@FLD@ExecPath", "notepad.exe"}, {"@FLD@ExecTimeI", "0x100"}});
  Host.UninstallSupport = true;
  ASSERT_TRUE(BuildOutput(Out, Str(), 0x1));
  Str script, report;
  EXPECT_EQ(Judge(script, report), 0) << report.c_str();
  std::string s = V(script);
  // The server's record lost the in-process bit; the 64-bit regsvr32 does it.
  EXPECT_NE(s.find("InstMode=\"$40000003\"\r\n\"Name=\"" + Ansi("«@APPFOLDER\x1E" "32»") + "\\server.dll"), std::string::npos) << s;
  // The sections take their names from the tag SRV. The first holds what runs for the
  // installation, with regsvr32 /s; the second holds the counterpart for removal, with /s /u,
  // which unregisters the server.
  Str ia = ReadScriptList(script, Str("EXECUTE_IA_SRV")), ub = ReadScriptList(script, Str("EXECUTE_UB_SRV"));
  EXPECT_NE(V(ia).find("Name=\"tool.exe\""), std::string::npos) << V(ia);
  EXPECT_NE(V(ia).find("regsvr32.exe\"\r\nArgs=\"/s \""), std::string::npos) << V(ia);
  EXPECT_NE(V(ub).find("Command=\"tool.exe\""), std::string::npos) << V(ub);
  EXPECT_NE(V(ub).find("Args=\"/s /u \""), std::string::npos) << V(ub);
  // The line break in the arguments was turned into 0x1A, as in all record values, so the
  // execution stays one record.
  EXPECT_NE(V(ia).find("/a\x1A/b"), std::string::npos);
  EXPECT_EQ(V(ia).find("InstMode=\"$00000000\""), std::string::npos); // written again
  // The program of the execution is stored and verified; the uninstaller-only
  // execution goes to no section.
  EXPECT_NE(V(report).find("FILE OK"), std::string::npos);
  EXPECT_EQ(s.find("notepad.exe"), std::string::npos);
}

// The extension is given as "..fix." and must come out as .fix, without the surplus dots. The
// class name is built from it and the program's file name, taken out of a quoted command with
// blanks around it: File.Type.fix.my app.exe.
TEST_F(FixtureBuild, FileTypeRecordsAndSystemVariables) {
  F->AddRow(F->SpecialChanges, {{"BASE", "1"}, {"@FLD@TypeI", "2"}, {"@FLD@SysChgS1", "..fix."},
                                {"@FLD@SysChgS2", " \"«@APPFOLDER»\\my app.exe\" \"%1\" "},
                                {"@FLD@SysChgS10", "edit.exe %1"}, {"@FLD@SysChgS13", ""}});
  for (const char* name : {"LOGONSERVER", "LogonSever", "PATHEXT"})
    F->AddRow(F->SpecialChanges, {{"BASE", "1"}, {"@FLD@TypeI", "1"}, {"@FLD@SysChgS1", name},
                                  {"@FLD@SysChgS2", ".COM;.EXE"}});
  ASSERT_TRUE(BuildOutput(Out, Str(), 0x1));
  Str script, report;
  // Called for the script alone; the verdict is not part of this test.
  Judge(script, report);
  std::string reg = V(ReadScriptList(script, Str("REGISTRY")));
  EXPECT_NE(reg.find("Key=\"HKEY_CLASSES_ROOT\\.fix"), std::string::npos) << reg;
  EXPECT_NE(reg.find("Data=\"File.Type.fix.my app.exe\""), std::string::npos) << reg;
  EXPECT_NE(reg.find("File.Type.fix.my app.exe\\Shell\\Verb2"), std::string::npos) << reg;
  // SysChgS13 is empty, so its verb is not written, while the filled SysChgS10 gives Verb2.
  EXPECT_EQ(reg.find("Verb3"), std::string::npos);
  EXPECT_EQ(reg.find("Name=\"PATHEXT\""), std::string::npos); // nothing left after the defaults
  EXPECT_TRUE(Host.HasMessage("'LOGONSERVER'"));
  EXPECT_TRUE(Host.HasMessage("'LogonSever'"));
}

// Although the row names cabinet 3, the content is stored as a block under its own tag. The
// checker finds all 12 bytes of "in a cabinet" there.
TEST_F(FixtureBuild, AnItemOfAnOutputCabinetGoesIntoTheStreamWithoutSessions) {
  Str a = F->WriteSource("cab.txt", "in a cabinet");
  F->AddRow(F->Files, {{"BASE", "1"}, {"@FLD@Tag", "INCAB"}, {"@FLD@FileIn", V(a)},
                       {"@FLD@FileOut", "cab.txt"}, {"@FLD@FileDir", "«@APPFOLDER»"},
                       {"@FLD@CabinetId", "3"}});
  ASSERT_TRUE(BuildOutput(Out, Str(), 0x1));
  Str script, report;
  EXPECT_EQ(Judge(script, report), 0) << report.c_str();
  EXPECT_NE(V(report).find("pack=INCAB size=12 found=12"), std::string::npos) << report.c_str();
}

// Separates what happens once per build from what happens in every pass: answers are remembered,
// but the default dialog texts have to be filled in again each time.
TEST_F(FixtureBuild, OneQuestionPerBuildHoldsForBothPasses) {
  F->MakeRich();
  int dialogAsks = 0;
  // Reports the dialog texts as missing, which raises the question and makes the build call the
  // copying hook below.
  BuildHost.HasDialogTexts = [](const Str&) { return false; };
  BuildHost.CopyDefaultDialogTexts = [&dialogAsks](Str& Text) {
    ++dialogAsks;
    WriteIniKey(Text, Str("DLG_ERROR"), Str("Text"), Str("default"));
  };
  WriteInfoGlobalInt("PerMachine", 1);
  F->AddRow(F->Registry, {{"BASE", "1"}, {"@FLD@RegKey", "HKEY_CURRENT_USER\\Software\\A"}});
  Host.Answers[bqMissingDefaultTexts] = true; // Keep
  ASSERT_TRUE(BuildOutput(Out, Str(), 0x1));
  // A measuring pass and a final pass of the same build ask nothing more.
  ASSERT_TRUE(BuildMainStream(0x301, nullptr));
  ASSERT_TRUE(BuildMainStream(0x1, nullptr));
  // The dialog texts and the uninstaller's (the model's own check), each
  // once.
  EXPECT_EQ(Host.Asked[bqMissingDefaultTexts], 2);
  EXPECT_EQ(Host.Asked[bqPerUserRegistry], 1);
  // One pass inside BuildOutput and the two direct calls of BuildMainStream make three.
  EXPECT_EQ(dialogAsks, 3); // the texts are completed in every pass
  EXPECT_NE(V(PrjInfoText).find("default"), std::string::npos); // kept
  WriteInfoGlobalInt("PerMachine", 0);
}

TEST_F(FixtureBuild, LanguagesAndShortcutOptions) {
  // Links and quick launch are switched on, the desktop option is not, though it has captions in
  // two languages. The literal is split before DSKTP because D is a hex digit.
  PrjInfoText += "[PAGE_LNKO]\r\n\xA7LINKSON=1\r\n\xA7QUICKON=1\r\nCPTN\x14\xA7" "DSKTP=Desktop\r\n"
                 "CPTN\x14\xA7" "DSKTP^DE=Arbeitsplatz\r\n";
  // With a single language there is nothing to choose: the section stays in the script with an
  // empty list.
  BuildHost.ProjectLanguages = [] { return std::vector<Str>{Str("ENGLISH")}; };
  ASSERT_TRUE(BuildOutput(Out, Str(), 0x1));
  Str script, report;
  Judge(script, report);
  std::string s = V(script);
  EXPECT_NE(s.find("[DLG_TXTLNG]"), std::string::npos); // switched off, no list
  EXPECT_EQ(ReadScriptList(script, Str("DLG_TXTLNG")), Str());
  // The first option is stored under List and the next under List2, without a gap for the desktop
  // option that is off.
  EXPECT_EQ(V(ReadIniKey(script, Str("PAGE_LNKO"), Str("List"))), "Name=\"\xA7LINKS\"");
  EXPECT_NE(V(ReadIniKey(script, Str("PAGE_LNKO"), Str("List2"))).find("\xA7QUICK"), std::string::npos);
  EXPECT_EQ(s.find("Arbeitsplatz"), std::string::npos); // caption of an absent option removed
  EXPECT_EQ(V(ReadIniKey(script, Str("PAGE_SHRT"), Str("CndInt"))), Ansi("«\xA7LINKS»"));
  BuildHost.ProjectLanguages = [] { return std::vector<Str>{Str("ENGLISH"), Str("GERMAN")}; };
  ASSERT_TRUE(BuildOutput(Out, Str(), 0x1));
  Judge(script, report);
  // Records of a list are joined by CR LF and a quote, which is why a quote stands before the
  // second Name.
  EXPECT_EQ(V(ReadScriptList(script, Str("DLG_TXTLNG"))), "Name=\"ENGLISH\"\r\n\"Name=\"GERMAN\"");
  // A default language without a name (its row has no code and the project
  // names no default language) stays in the list, first, under "Default".
  BuildHost.ProjectLanguages = [] { return std::vector<Str>{Str(), Str("GERMAN")}; };
  // Makes sure of the precondition: with a default language set in the project, the nameless one
  // could be given a name and the case would not be tested.
  ASSERT_TRUE(GetProjectSetting(Str("DefaultLanguage")).Empty());
  ASSERT_TRUE(BuildOutput(Out, Str(), 0x1));
  Judge(script, report);
  EXPECT_EQ(V(ReadScriptList(script, Str("DLG_TXTLNG"))), "Name=\"\"\r\n\"Name=\"GERMAN\"");
  EXPECT_EQ(V(ReadIniKey(script, Str("DLG_TXTLNG"), MakeCaptionKey(Str()))), "Default");
}

// Calls the path check alone, without a build. An empty path is refused outright and a new file is
// accepted. For an existing one the host's answer decides, and the Cd flag changes the wording to
// include the related files.
TEST_F(FixtureBuild, OutputPathQuestions) {
  const struct {
    bool Exists, Answer, Cd;
    const char* Path;
    bool Ok;
    const char* Message;
  } cases[] = {
      {false, false, false, "", false, "You must enter the output file name!"},
      {false, false, false, "new.exe", true, nullptr},
      {true, true, false, "old.exe", true, "The existing file:|n"},
      {true, false, false, "old.exe", false, "will be overwritten."},
      {true, true, true, "old.exe", true, "and the other related files will be overwritten."},
  };
  for (const auto& c : cases) {
    Host.Messages.clear();
    // The empty name stays empty; joined with Dir it would be a folder path and the first case
    // would test something else.
    Str path = c.Path[0] ? Str((Dir / c.Path).string()) : Str();
    if (c.Exists) std::ofstream(Dir / c.Path) << "x";
    Host.Answers[bqOverwriteOutput] = c.Answer;
    EXPECT_EQ(CheckOutputPath(path, nullptr, c.Cd), c.Ok) << c.Path;
    if (c.Message) {
      EXPECT_TRUE(Host.HasMessage(c.Message)) << c.Message;
    }
  }
}

} // namespace

namespace {

// The rich fixture's script and block order against the golden text that
// was reviewed line by line (testdata/rich.golden; ZUD_UPDATE_GOLDEN=1
// rewrites it).
TEST_F(FixtureBuild, RichFixtureScriptEqualsItsGolden) {
  // Compares the complete script, so a change anywhere in the output shows up here even if no
  // other test looks at that spot.
  F->MakeRich();
  F->BindLanguages();
  Host.UninstallSupport = true;
  ASSERT_TRUE(BuildOutput(Out, Str(), 0x1));
  Str script, report;
  EXPECT_EQ(Judge(script, report), 0) << report.c_str();
  std::string text = "blocks:";
  // A leading byte of 1 in a block name is written out as the four characters \x01, so the golden
  // file stays readable.
  for (const std::string& n : BlockNames()) text += " " + (n[0] == 1 ? "\\x01" + n.substr(1) : n);
  text += "\r\n" + V(script);
  // The fixture's own folder differs from run to run and system to system.
  for (std::string dir : {(Dir / "src").string(), Dir.string()}) {
    // The src folder is replaced before the folder it lies in. The other way round its full path
    // would no longer be found, and on Windows the backslash before src would remain.
    std::string mark = dir == Dir.string() ? "<FIXTURE>" : "<FIXTURE>/src";
    for (size_t at; (at = text.find(dir)) != std::string::npos;) text.replace(at, dir.size(), mark);
  }
  // Brings the separator behind the mark to a slash on all systems. 14 is the length of the text
  // searched for: 9 for the mark, 4 for /src and 1 for the backslash.
  for (size_t at; (at = text.find("<FIXTURE>/src\\")) != std::string::npos;) text.replace(at, 14, "<FIXTURE>/src/");
  fs::path golden = fs::path(ZUD_SOURCE_DIR) / "buildengine" / "testdata" / "rich.golden";
  // The temporary stream is closed at the end of this statement, so the read below gets the
  // complete new text and an updating run compares equal.
  if (std::getenv("ZUD_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << text;
  // Read and written in binary, as the script's CR LF must not be translated. If the file cannot
  // be opened, the wanted text is empty and the comparison fails.
  std::ifstream in(golden, std::ios::binary);
  std::string want((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, want);
}

} // namespace

namespace {

// The server needs uninstall support, and that in turn needs a product name. The cases refuse the
// first, then allow it but give no name, then grant both; only the last builds.
TEST_F(FixtureBuild, UninstallSupportAndProductNameQuestions) {
  Str a = F->WriteSource("server.ocx", "in-process server");
  F->AddRow(F->Files, {{"BASE", "1"}, {"@FLD@FileIn", V(a)}, {"@FLD@FileOut", "server.ocx"},
                       {"@FLD@FileDir", "«@APPFOLDER»"}, {"@FLD@IMINT", "0x4003"}});
  // Drops the fixture's settings, so no product name is present and the build has to ask for one.
  PrjInfoText = Str("[GLOBAL]\r\n");
  const struct {
    bool Enable, Name;
    bool Built;
    const char* Message;
  } cases[] = {{false, true, false, "Error!|Building cancelled!"},
               {true, false, false, "Error!|The building process can't continue!"},
               {true, true, true, "product-name"}};
  for (const auto& c : cases) {
    Host.Messages.clear();
    Host.Asked.clear();
    // Switched off again for each case, because an accepted question turns it on and the next case
    // would then not be asked.
    Host.UninstallSupport = false;
    Host.Answers[bqEnableUninstall] = c.Enable;
    Host.ProductName = c.Name ? Str("Fixture Product") : Str();
    EXPECT_EQ(BuildOutput(Out, Str(), 0x1), c.Built) << c.Message;
    EXPECT_EQ(Host.Asked[bqEnableUninstall], 1);
    EXPECT_TRUE(Host.HasMessage(c.Message)) << c.Message;
  }
  // The accepted answers must have been stored: support is on in the host, and the name entered
  // stands in the project text.
  EXPECT_TRUE(Host.UninstallSupport);
  EXPECT_EQ(V(ReadIniKey(PrjInfoText, Str("GLOBAL"), Str("Product"))), "Fixture Product");
  Str script, report;
  EXPECT_EQ(Judge(script, report), 0) << report.c_str();
  EXPECT_NE(V(report).find("pack=#UNINSTALLER#"), std::string::npos);
}

// None of these rows has a group column set. Files has two of them and Registry one, which gives
// two questions, one for each list.
TEST_F(FixtureBuild, ItemsWithoutGroupAreCheckedOncePerListAndCancelStops) {
  Str a = F->WriteSource("a.txt", "A");
  for (const char* name : {"one.txt", "two.txt"})
    F->AddRow(F->Files, {{"@FLD@FileIn", V(a)}, {"@FLD@FileOut", name},
                         {"@FLD@FileDir", "«@APPFOLDER»"}, {"@FLD@IMINT", "3"}});
  F->AddRow(F->Registry, {{"@FLD@RegKey", "HKEY_LOCAL_MACHINE\\Software\\X"}, {"@FLD@IMINT", "3"}});
  ASSERT_TRUE(BuildOutput(Out, Str(), 0x1)); // Skip all: one question per list
  EXPECT_EQ(Host.Asked[bqItemsWithoutGroup], 2);
  Host.Asked.clear();
  Host.Answers[bqItemsWithoutGroup] = false; // Cancel
  EXPECT_FALSE(BuildOutput(Out, Str(), 0x1));
  // Cancelling at the first list ends the build, so the question for the second list is not
  // reached.
  EXPECT_EQ(Host.Asked[bqItemsWithoutGroup], 1);
}

// First a normal build with a debug word set, which must pack the debug library and write the word
// as $00010000, then a measuring pass on its own.
TEST_F(FixtureBuild, MeasuringPassAndDebugLibrary) {
  F->MakeRich();
  BuildHost.GetDebugWord = [] { return 0x10000; };
  BuildHost.ReadDebugLibrary = [](Str& Bytes) { Bytes = Str("MZ debug window"); };
  ASSERT_TRUE(BuildOutput(Out, Str(), 0x1));
  std::vector<std::string> names = BlockNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "#DEBUGDLL#"), names.end());
  Str script, report;
  Judge(script, report);
  EXPECT_EQ(V(ReadIniKey(script, Str("GLOBAL"), Str("DebugWord"))), "$00010000");
  // A measuring pass of the same build: no files map, its own log line.
  ShowProgressWindow(pwmBuilding);
  // Emptied so that the log lines checked below can come from the measuring pass only.
  ProgressLogText = Str();
  ASSERT_TRUE(BuildMainStream(0x301, nullptr));
  // SetupScript holds the script of the latest pass, here the measuring one, which leaves the
  // files map out.
  EXPECT_EQ(V(ReadIniKeyRaw(SetupScript, Str("FILES_MAP"), Str())), "");
  EXPECT_NE(V(ProgressLogText).find("Preparing first pass"), std::string::npos);
  EXPECT_EQ(V(ProgressLogText).find("Initializing streams"), std::string::npos);
  CloseProgressWindow(true);
}

} // namespace

namespace {

// These commands take their target from the stored settings and not from a parameter. A relative
// path makes the command return false without a message.
TEST_F(FixtureBuild, SingleFileAndExeAddCommandsWriteTheirPaths) {
  F->MakeRich();
  SetCompression(0x8000);
  SetFileOut(Str("relative\\setup.exe")); // not absolute: nothing happens
  EXPECT_FALSE(BuildSingleFile());
  EXPECT_TRUE(Host.Messages.empty());
#ifdef _WIN32 // the output path must be a Windows path
  // ZUD_BINARY_DIR is a path of the build machine: made absolute here.
  Str exeAdd(fs::absolute(Dir / "exeadd.exe").string());
  SetFileOut(Str(fs::absolute(Dir / "setup.exe").string()));
  BuildHost.ExeAddPath = [&exeAdd] { return exeAdd; };
  ASSERT_TRUE(BuildSingleFile());
  EXPECT_TRUE(fs::exists(Dir / "setup.exe"));
  EXPECT_TRUE(fs::exists(Dir / "exeadd.exe")); // the same stream a second time
  // Equal sizes back up that both files were written from the same stream.
  EXPECT_EQ(fs::file_size(Dir / "setup.exe"), fs::file_size(Dir / "exeadd.exe"));
  // Removed so that the next check proves that BuildExeAddTestFile made the file itself.
  fs::remove(Dir / "exeadd.exe");
  ASSERT_TRUE(BuildExeAddTestFile());
  EXPECT_TRUE(fs::exists(Dir / "exeadd.exe"));
#endif
  // Compression and output path are global settings, so they are set back for the tests that
  // follow.
  SetCompression(0);
  SetFileOut(Str());
}

// Two ways for writing to fail: the target folder is missing, or the temporary file cannot be
// created. The build has to report failure, and in the second case it must leave the old output
// untouched.
TEST_F(FixtureBuild, AFailedWriteFailsTheBuildAndKeepsTheTarget) {
  F->MakeRich();
  // The output's folder does not exist: nothing can be written there.
  Str bad((Dir / "no such folder" / "setup.exe").string());
  EXPECT_FALSE(BuildOutput(bad, Str(), 0x1));
  bool error = false;
  // rfind with position 0 tests for a beginning: it looks at the start of the line only.
  for (const auto& l : Host.LogLines) error |= l.rfind("Error: The output file could not be written", 0) == 0;
  EXPECT_TRUE(error);
  EXPECT_TRUE(Host.HasMessage("No output file created!"));
  // An existing output stays whole when the new one cannot replace it.
  std::ofstream(Dir / "setup.exe") << "previous";
  // The output is first written under this name beside the target. A folder of the same name
  // blocks that step before setup.exe is touched.
  fs::create_directory(Dir / "setup.exe.~tmp"); // the temporary file cannot be made
  EXPECT_FALSE(BuildOutput(Out, Str(), 0x1));
  std::ifstream in(Dir / "setup.exe");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "previous");
}

} // namespace

namespace {

// The real files, but for chosen files a size, a read result or a lack of
// memory that the test gives.
class TFaultySystem : public TFileBuildSystem {
public:
  using TFileBuildSystem::TFileBuildSystem;
  // The maps are keyed by the bare file name, so files of one name in different folders share an
  // entry. Files without an entry behave as they really are.
  std::map<std::string, int64_t> Sizes;       // by file name
  std::map<std::string, TReadResult> Results; // by file name
  std::map<std::string, int> Reads;           // by file name
  // Compared with the name as the build passes it, without cutting off a folder.
  std::string NoMemoryAt;                     // an Init file
  bool LibraryError = false;                  // the library's error, else the allocator's

  // Changes the reported size only; the file on disk stays small, so limits near 2 GB can be
  // tested on any disk.
  int64_t FileSize(const Str& Path) override {
    auto it = Sizes.find(Name(Path));
    return it != Sizes.end() ? it->second : TFileBuildSystem::FileSize(Path);
  }
  TReadResult ReadFile(const Str& Path, Str& Bytes) override {
    // Counted before the result is looked up, so failed reads count too and a 0 means that the
    // build did not even try.
    ++Reads[Name(Path)];
    auto it = Results.find(Name(Path));
    if (it == Results.end()) return TFileBuildSystem::ReadFile(Path, Bytes);
    // A faked result also empties the buffer, so no bytes of an earlier read can pass for this
    // file's content.
    Bytes = Str();
    return it->second;
  }
  bool ReadInitFile(const Str& File, Str& Text) override {
    if (V(File) == NoMemoryAt) {
      // Two different exceptions for the same lack of memory; the build has to end in the same way
      // for both.
      if (LibraryError) throw EmmOutOfMemory("Not enough memory (Req:1).");
      throw std::bad_alloc();
    }
    return TFileBuildSystem::ReadInitFile(File, Text);
  }

private:
  static std::string Name(const Str& Path) {
    return fs::path(V(Path)).filename().string();
  }
};

class FaultyBuild : public FixtureBuild {
protected:
  // Typed access to the object that Sys owns, so it is not deleted here.
  TFaultySystem* Faulty = nullptr;
  void SetUp() override {
    FixtureBuild::SetUp();
    Faulty = new TFaultySystem(F->Folder, F->InitFolder);
    // This destroys the system made by the base class, to which the global still points, so the
    // next line must follow before anything uses it.
    Sys.reset(Faulty);
    BuildSystem = Faulty;
  }
};

// A source may be small enough by itself, here 2147483582 bytes, and still push the stream over 2
// GB together with what is already in it. The sum has to be checked from the reported size before
// the file is read.
TEST_F(FaultyBuild, AStreamPassingTwoGigabytesIsAnErrorNamingTheFileUnread) {
  Str a = F->WriteSource("a.txt", "alpha");
  Str huge = F->WriteSource("huge.bin", "small on this disk");
  // Under the limit of one source, but not beside the main program.
  Faulty->Sizes["huge.bin"] = INT32_MAX - 65;
  for (const Str& src : {a, huge})
    F->AddRow(F->Files, {{"BASE", "1"}, {"@FLD@FileIn", V(src)}, {"@FLD@FileOut", "x"},
                         {"@FLD@FileDir", "«@APPFOLDER»"}});
  EXPECT_FALSE(BuildOutput(Out, Str(), 0x1));
  EXPECT_TRUE(Host.HasMessage("The setup stream would pass 2 GB with: " + V(huge)));
  EXPECT_EQ(Faulty->Reads["huge.bin"], 0); // refused before reading it
  // a.txt comes first and was read in the normal way, so the build stopped at the huge file and
  // not earlier.
  EXPECT_EQ(Faulty->Reads["a.txt"], 1);
  EXPECT_FALSE(fs::exists(Dir / "setup.exe"));
}

// The same limit as in the test with the sparse file, but with a faked size and read result, so it
// needs no free disk space.
TEST_F(FaultyBuild, ASourceTooLargeToReadIsAnErrorNamingIt) {
  Str big = F->WriteSource("big.bin", "small on this disk");
  Faulty->Sizes["big.bin"] = (int64_t(1) << 31) + 10;
  Faulty->Results["big.bin"] = rrTooLarge;
  F->AddRow(F->Files, {{"BASE", "1"}, {"@FLD@FileIn", V(big)}, {"@FLD@FileOut", "big.bin"},
                       {"@FLD@FileDir", "«@APPFOLDER»"}});
  EXPECT_FALSE(BuildOutput(Out, Str(), 0x1));
  EXPECT_TRUE(Host.HasMessage("big.bin|nis 2 GB or larger"));
  EXPECT_FALSE(fs::exists(Dir / "setup.exe"));
}

// Memory can run out as a result of reading a source, as an exception of the library or as one of
// the allocator. All three must give the same message, leave no output and still close the log.
TEST_F(FaultyBuild, OutOfMemoryEndsTheBuildWithItsMessage) {
  F->MakeRich();
  const struct {
    const char* Case;
    bool SourceRead, Library;
  } cases[] = {{"a source cannot be held", true, false},
               {"the library's buffers", false, true},
               {"the allocator", false, false}};
  for (const auto& c : cases) {
    // Both settings are cleared, or the fault of the case before would strike again in this one.
    Faulty->Results.clear();
    Faulty->NoMemoryAt.clear();
    if (c.SourceRead) Faulty->Results["c.bin"] = rrNoMemory;
    else Faulty->NoMemoryAt = "InstPlane.ifn"; // late in the pass
    Faulty->LibraryError = c.Library;
    Host.Messages.clear();
    Host.LogLines.clear();
    EXPECT_FALSE(BuildOutput(Out, Str(), 0x1)) << c.Case;
    EXPECT_TRUE(Host.HasMessage(
        "Error!|The system has not enough memory|nfor completing the building process."))
        << c.Case;
    EXPECT_FALSE(fs::exists(Dir / "setup.exe")) << c.Case;
    ASSERT_FALSE(Host.LogLines.empty());
    EXPECT_EQ(Host.LogLines.back().rfind("Finished at", 0), 0u) << c.Case; // the log is closed
  }
}

// The project has a German Text and a general Text2, but no general Text. The build moves the
// texts to Text# and puts a selection between Text# and Text2 under Text.
TEST_F(FixtureBuild, StartConditionAndUpdateDialogTexts) {
  PrjInfoText += "[DLG_PRGNOTFOUND_ABORT]\r\nText^GERMAN=Nicht da\r\nText2=Not there\r\n\r\n";
  ASSERT_TRUE(BuildOutput(Out, Str(), 0x1));
  Str script, report;
  EXPECT_EQ(Judge(script, report), 0) << report.c_str();
  std::string s = V(script);
  // No OS list: no start condition.
  EXPECT_EQ(s.find("OSVersions"), std::string::npos);
  // The German text moves with the others: none is left to hide the
  // selection in German.
  const Str sec("DLG_PRGNOTFOUND_ABORT");
  EXPECT_EQ(ReadIniLangKey(script, sec, Str("Text"), Str("GERMAN")), Str());
  EXPECT_EQ(V(ReadIniLangKey(script, sec, Str("Text#"), Str("GERMAN"))), "Nicht da");
  EXPECT_EQ(V(ReadIniLangKey(script, sec, Str("Text#"), Str())), "Not there"); // Text2 filled it
  // The expression refers to both keys by section and name, so the text is chosen when the
  // expression is resolved.
  EXPECT_EQ(V(ReadIniKey(script, sec, Str("Text"))),
            Ansi("«.=?.'<>;«^DLG_PRGNOTFOUND_ABORT^Text#»;«^DLG_PRGNOTFOUND_ABORT^Text2»»"));
  // A dialog the project has no text for stays absent.
  EXPECT_EQ(s.find("DLG_PRGFOUND_ABORT"), std::string::npos);
}

} // namespace

namespace {

// Of two extension rows only the one with a usable address may reach the setup. The introduction
// dialog depends on the extensions being required, and the variables for fetching go into the
// #VCM# block, not the script.
TEST_F(FixtureBuild, RemoteSourcesAndTheExtensionsDialog) {
  SetExtensionsMode(0xC); // extensions, required
  F->AddRow(F->ExtensionCabs, {{"Name", "Main"}, {"@FLD@URL", "http://example.invalid/main.cab"},
                               {"@FLD@Version", "1.2"}, {"@FLD@SkipOnErr", "1"},
                               {"@FLD@Strings", "[DLG_URLERROR]\r\nText=failed"}});
  F->AddRow(F->ExtensionCabs, {{"Name", "Extra"}, {"@FLD@URL", "not an address"}});
  PrjInfoText += Str(Ansi("[DLG_EXTINTRO_REQ]\r\nText=Fetching «@INSTITEMSOURCE»\r\n\r\n"
                      "[DLG_EXTINTRO]\r\nText=optional\r\n\r\n[DLG_BADEXT]\r\nText=bad\r\n\r\n"));
  ASSERT_TRUE(BuildOutput(Out, Str(), 0x1));
  Str script, report;
  EXPECT_EQ(Judge(script, report), 0) << report.c_str();
  // The row without an address is named and left out.
  EXPECT_TRUE(Host.HasMessage("Building error|The remote extension: |nnot an address |nconsists of an invalid URL."));
  EXPECT_EQ(ReadIniInt(script, Str("GLOBAL"), Str("InstallWord"), 0) & 0x4, 0x4);
  EXPECT_EQ(V(ReadIniKey(script, Str("GLOBAL"), Str("ExtReqVer"))), "1.2");
  // The required introduction is the one shown; its placeholder's
  // variables travel with the others.
  std::string intro = V(ReadIniKey(script, Str("DLG_EXTINTRO_X"), Str("Text")));
  // The placeholder was replaced by a generated one; its name is taken from the text below and
  // looked up among the stored variables.
  EXPECT_EQ(intro.find(Ansi("«@INSTITEMSOURCE»")), std::string::npos) << intro;
  EXPECT_EQ(V(script).find("[DLG_EXTINTRO]"), std::string::npos);
  EXPECT_EQ(V(script).find("[DLG_EXTINTRO_REQ]"), std::string::npos);
  EXPECT_NE(V(script).find("[DLG_BADEXT]"), std::string::npos);
  // Judge gives out the script only, so the output is opened again here to reach #VCM#, which has
  // to be decompressed.
  Str bytes, vcm;
  Sys->ReadFile(Out, bytes);
  int32_t at = TailDataOffset(bytes.c_str(), bytes.Length());
  TMemBufInfo list{reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.c_str())) + at,
                   bytes.Length() - at, bytes.Length() - at};
  ASSERT_TRUE(TailGetDecompressedString(list, Str("#VCM#"), 0, vcm));
  // Cuts out the name between the first « and the » after it. The + 1 steps over the «, a single
  // byte in this encoding.
  std::string placeholder = intro.substr(intro.find(Ansi("«")) + 1);
  placeholder = placeholder.substr(0, placeholder.find(Ansi("»")));
  EXPECT_FALSE(ReadIniKey(vcm, Str("VARIABLES"), Str(placeholder)).Empty()) << placeholder;
  std::string src = V(ReadIniKey(vcm, Str("VARIABLES"), Str("@@REMOTESRC")));
  EXPECT_EQ(src.rfind(Ansi("«.URL.RQ.Name:http://example.invalid/main.cab"), 0), 0u) << src;
  EXPECT_NE(src.find("[DLG_URLERRORREQUIRED]"), std::string::npos) << src;
  EXPECT_EQ(V(ReadIniKey(vcm, Str("VARIABLES"), Str("@@REMOTESRCMEM"))),
            Ansi("«.CAB.Name:MEM\x05Source:«@@REMOTESRC»»"));
  EXPECT_TRUE(ReadIniKey(vcm, Str("VARIABLES"), Str("@@REMOTESRCEX")).Empty());
}

} // namespace

namespace {

// The captions of the license choices exist in a general and a German form. When a choice is moved
// or dropped, both forms must go with it, or a German setup would still show the old text.
TEST_F(FixtureBuild, LicenseCaptionsInEveryLanguage) {
  const Str sec("PAGE_CPYR");
  const Str accepted(Str("CPTN\x14") + "@@LICENSEACCEPTED"), yes("CPTN\x14LicenseY"),
      no("CPTN\x14LicenseN");
  // Each mode starts from this copy; otherwise the second round would carry two PAGE_CPYR
  // sections.
  const Str base = PrjInfoText;
  for (int mode : {2, 0}) {
    PrjInfoText = base + "[PAGE_CPYR]\r\nLicenseMode=" + Str(std::to_string(mode)) +
                  "\r\nCPTN\x14LicenseY=I agree\r\nCPTN\x14LicenseY^GERMAN=Ja\r\n"
                  "CPTN\x14LicenseN=No\r\nCPTN\x14LicenseN^GERMAN=Nein\r\n\r\n";
    ASSERT_TRUE(BuildOutput(Out, Str(), 0x1)) << mode;
    Str script, report;
    Judge(script, report);
    // No caption of a choice that is gone is left in any language.
    EXPECT_EQ(ReadIniLangKey(script, sec, no, Str("GERMAN")), Str()) << mode;
    // In mode 2 the text of LicenseY moves to the accepted caption in both languages. In mode 0 no
    // choice remains, so its German caption is gone too and the condition of BtnNext becomes the
    // constant 1.
    if (mode == 2) {
      EXPECT_EQ(V(ReadIniLangKey(script, sec, accepted, Str("GERMAN"))), "Ja");
      EXPECT_EQ(V(ReadIniLangKey(script, sec, accepted, Str())), "I agree");
    } else {
      EXPECT_EQ(ReadIniLangKey(script, sec, yes, Str("GERMAN")), Str());
      EXPECT_EQ(V(ReadIniKey(script, sec, Str("CNDE\x14" "BtnNext"))), "1");
    }
  }
}

} // namespace
