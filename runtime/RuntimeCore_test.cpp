// The stand-ins' portable core: the own block list behind an image, the
// stub's blocks, switches, paths that must stay in the package folder, and
// the package check over hand-made packages (stream blocks, the "DATA"
// cabinet, cabinets and copied files beside the package).
#include "runtime/RuntimeCore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

#include "runtime/RuntimeTestUtil.h"
#include "tables/zlib_com.h"

using namespace rttest;

namespace {

// The DLL is read from the build folder, so its length depends on the build. The tests that use it
// take the overlay and marker positions from image.size() instead of fixed numbers.
Bytes FixtureImage() {
  return cabtest::ReadAll(fs::path(ZUD_BINARY_DIR) / "lib" / "sys" / "dumput_x86_64.dll");
}

// The result counts from the start of the file, not from the overlay, so it can be compared
// between packages built on images of equal length. It is -1 when no list is found.
int32_t ListOffset(const Bytes& B) {
  return OwnBlockListOffset(B.data(), uint32_t(B.size()));
}

// A negative At gives the single name "no list" and leaves *Intact as it was, so a caller must
// look at the names in that case. For a damaged list the names read before the damage are
// returned.
std::vector<std::string> BlockNames(const Bytes& B, int32_t At, bool* Intact = nullptr) {
  std::vector<TBlockEntry> blocks;
  if (At < 0) return {"no list"};
  bool ok = ListBlocks(B.data() + At, int32_t(B.size()) - At, blocks);
  if (Intact) *Intact = ok;
  std::vector<std::string> names;
  for (const auto& b : blocks) names.emplace_back(b.Name.View());
  return names;
}

// The overlay position alone must decide where the list begins. The test plants two decoys, one
// inside the image and one inside a payload, and expects the same offset as for the undisturbed
// package.
TEST(RuntimeOwnList, FoundAtTheOverlayOnly) {
  const Bytes image = FixtureImage();
  ASSERT_GT(image.size(), 1024u);
  const int64_t overlay = ImageOverlayStart(image.data(), uint32_t(image.size()));
  // The fixture keeps its symbol table: the overlay lies behind it.
  ASSERT_EQ(overlay, int64_t(image.size()));

  Container plain(image);
  plain.AddText("TL", "Title", true).Add("EXE", Bytes(100, 7));
  const Bytes pkg = plain.Get();
  const int32_t at = ListOffset(pkg);
  // The marker begins with padding that brings the file offset to a multiple of 4, so the list
  // behind it is aligned whatever the length of the image.
  EXPECT_EQ(at % 4, 0);
  EXPECT_EQ(BlockNames(pkg, at), (std::vector<std::string>{"TL", "EXE"}));

  // A payload that holds a marker and a list of its own: a scan from the
  // start of the file would stop at the first one, inside the image.
  Container fake;
  fake.Add("EXE", Bytes(16, 1));
  Bytes planted = image;
  const Bytes fakeList = fake.Get();
  // Division comes before the mask, so this is half the size rounded down to a multiple of 4: 5006
  // gives 2503, then 2500. The planted marker was made for offset 0, and its 12-byte form fits
  // again at a multiple of 4.
  const size_t where = image.size() / 2 & ~size_t(3);
  std::copy(fakeList.begin(), fakeList.end(), planted.begin() + long(where));
  // This proves that the decoy works: a scan from the start does stop at the planted marker, whose
  // 12 bytes end where the planted list begins. Without it the checks below could pass with a
  // decoy nobody would find.
  ASSERT_EQ(TailDataOffset(planted.data(), int32_t(planted.size())), int32_t(where + 12));
  Container real(planted);
  // The planted list is also stored as the payload of "DATA", so a second marker stands behind the
  // true one. A search from the end of the file would meet that one first.
  real.Add("DATA", fakeList).Add("EXE", Bytes(50, 3));
  const Bytes hostile = real.Get();
  // Planting overwrote bytes in place and kept the length of the image, so the overlay and the
  // list behind it stay where they were in the first package.
  EXPECT_EQ(ListOffset(hostile), at);
  EXPECT_EQ(BlockNames(hostile, ListOffset(hostile)), (std::vector<std::string>{"DATA", "EXE"}));
}

// Each case must give -1 and not some later or earlier list, since the lookup compares the marker
// at one place and does not search on.
TEST(RuntimeOwnList, RefusedWhereNoMarkerStartsAtTheOverlay) {
  const Bytes image = FixtureImage();
  Container c(image);
  c.Add("EXE", Bytes(10, 1));
  const Bytes pkg = c.Get();
  struct Case {
    const char* What;
    Bytes Data;
  };
  Bytes shifted = image;
  shifted.push_back(0); // the marker now follows one stray byte
  {
    Container s(shifted);
    s.Add("EXE", Bytes(10, 1));
    shifted = s.Get();
  }
  Bytes badPad = pkg;
  // The padding runs to the next multiple of 4 and is 1 to 4 bytes long; this index is its last
  // byte. For a size of 4098 it takes 2 bytes and the index is 4099; for 4096 it takes 4 bytes and
  // the index is again 4099.
  badPad[image.size() + (4 - image.size() % 4) - 1] = 9;
  // The cases fail at different steps. With the image alone, or with 6 bytes behind it, the marker
  // would pass the end of the bytes. The cut at 2048 leaves section data outside the bytes, so no
  // overlay is found at all. The pad byte fails in the comparison itself.
  std::vector<Case> cases = {
      {"image alone", image},
      {"cut inside the sections", Bytes(pkg.begin(), pkg.begin() + 2048)},
      {"cut inside the marker", Bytes(pkg.begin(), pkg.begin() + long(image.size()) + 6)},
      {"marker one byte late", shifted},
      {"pad byte wrong", badPad},
      {"not an image", Bytes(4096, 'M')},
  };
  for (const Case& c : cases) EXPECT_EQ(ListOffset(c.Data), -1) << c.What;
}

TEST(RuntimeOwnList, DamagedListsEndTheWalk) {
  Container c;
  c.Add("A", Bytes(10, 1)).Add("B", Bytes(20, 2));
  const Bytes list = c.Get();
  const int32_t at = PlainStreamListOffset(list.data(), uint32_t(list.size()));
  // A container without an image starts with its marker at offset 0, where the marker is 12 bytes
  // long. Other tests here rely on that number when they skip the marker by hand.
  EXPECT_EQ(at, 12);
  bool intact = false;
  EXPECT_EQ(BlockNames(list, at, &intact), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(intact);
  // Cut before the terminator, inside B, and a length running past the end.
  for (size_t cut : {list.size() - 1, list.size() - 10}) {
    // The cut by 1 leaves three of the four bytes of the closing zero word, so the walk runs out
    // of bytes without having seen the end. The cut by 10 removes that word and 6 of B's 20 data
    // bytes, so B's length points past the end.
    Bytes t(list.begin(), list.begin() + long(cut));
    BlockNames(t, at, &intact);
    EXPECT_FALSE(intact) << cut;
  }
  Bytes huge = list;
  // The length follows the 4-byte name length and the 1-byte name. Setting its lowest and highest
  // bytes turns 10 into 0x7F0000FF, still positive as int32_t, so the walk must refuse it by
  // comparing with the list size. It does so before A is stored, hence the empty result.
  huge[at + 4 + 1] = 0xFF; // A's data length
  huge[at + 4 + 4] = 0x7F;
  EXPECT_EQ(BlockNames(huge, at, &intact), std::vector<std::string>{});
  EXPECT_FALSE(intact);
  // A list without marker starts at 0.
  Bytes bare(list.begin() + at, list.end());
  EXPECT_EQ(PlainStreamListOffset(bare.data(), uint32_t(bare.size())), 0);
}

// The blocks cover both ways a text can end and both ways an integer can be judged: by its
// presence and by its length of exactly 4 bytes.
TEST(RuntimeStubBlocks, TextsIntegersAndRequiredExe) {
  Container c;
  c.AddText("TL", "Unpacking", true)
      .AddText("TX", "Please wait", false) // no terminator: ends with the block
      .AddText("BC", "Cancel", true)
      .AddInt("SZ", 123456)
      .Add("MD", Bytes(3, 0)) // not 4 bytes: absent
      .AddInt("TM", 0)
      .Add("EXE", Bytes(40, 9))
      .Add("DATA", Bytes(8, 1));
  Bytes b = c.Get();
  TStubBlocks s;
  ASSERT_TRUE(ReadStubBlocks(b.data() + 12, int32_t(b.size()) - 12, s));
  EXPECT_EQ(s.TL, "Unpacking");
  EXPECT_EQ(s.TX, "Please wait");
  EXPECT_EQ(s.BC, "Cancel");
  EXPECT_EQ(s.SZ, 123456);
  // A block of the wrong length leaves the initial -1, while "TM" holds a real 0. A caller must
  // therefore test for -1, not for zero, to learn whether a value was given.
  EXPECT_EQ(s.MD, -1);
  EXPECT_EQ(s.TM, 0);
  EXPECT_EQ(s.ExeSize, 40);
  EXPECT_EQ(s.DataSize, 8);

  Container noExe;
  noExe.AddText("TL", "x", true).Add("DATA", Bytes(8, 1));
  b = noExe.Get();
  // The same struct is passed again on purpose: ReadStubBlocks resets it first, so Exe must be
  // null afterwards and not still point into the earlier bytes. The result is false although the
  // list is intact, because "EXE" is required.
  EXPECT_FALSE(ReadStubBlocks(b.data() + 12, int32_t(b.size()) - 12, s));
  EXPECT_TRUE(s.Intact);
  EXPECT_EQ(s.Exe, nullptr);
}

// Quotes may open in the middle of a word, as behind "/SRC=", and keep the blank in the folder
// name from splitting it. The two blanks after "/STATE=1" must not produce an empty word, so five
// entries remain.
TEST(RuntimeSwitches, QuotedValuesAndWords) {
  std::vector<TSwitch> s;
  ParseSwitches(Str("/SRC=\"C:\\Some Folder\\setup.exe\" /STATE=1  /lng=\"English\" word /X"), s);
  ASSERT_EQ(s.size(), 5u);
  Str v;
  EXPECT_TRUE(FindSwitch(s, "SRC", v));
  EXPECT_EQ(v, "C:\\Some Folder\\setup.exe");
  EXPECT_TRUE(FindSwitch(s, "LNG", v));
  EXPECT_EQ(v, "English");
  EXPECT_TRUE(FindSwitch(s, "STATE", v));
  EXPECT_EQ(v, "1");
  // "/X" has no "=", so the switch is found with an empty value. The return value, not the text,
  // tells it from an absent switch.
  EXPECT_TRUE(FindSwitch(s, "x", v));
  EXPECT_TRUE(v.Empty());
  EXPECT_FALSE(FindSwitch(s, "REPORT", v));
  // A word without a leading "/" keeps its place in the order and has an empty name, which
  // FindSwitch passes over.
  EXPECT_EQ(s[3].Value, "word");
}

// The rules of Windows file names must hold here although the separator passed in is "/", because
// the references come from scripts written for Windows.
TEST(RuntimePaths, StayInsideThePackageFolder) {
  struct Case {
    const char* Reference;
    const char* Expected; // null: refused
  };
  // Climbing is judged along the way: "sub\..\x.cab" comes back to the folder and is accepted,
  // while one more ".." leaves it. "sub\.." is refused because it ends at the folder and names no
  // file. "nul.cab" still names a device on Windows despite its extension, "x.cab:stream" names a
  // stream of another file, and Windows drops the trailing dot of "x.cab.".
  const Case cases[] = {
      {"setup.001", "F/setup.001"},
      {"Disk1\\data.cab", "F/Disk1/data.cab"},
      {"sub/./x.cab", "F/sub/x.cab"},
      {"sub\\..\\x.cab", "F/x.cab"},
      {"..\\x.cab", nullptr},
      {"sub\\..\\..\\x.cab", nullptr},
      {"\\\\server\\share\\x.cab", nullptr},
      {"\\x.cab", nullptr},
      {"/etc/passwd", nullptr},
      {"C:\\x.cab", nullptr},
      {"C:x.cab", nullptr},
      {"x.cab:stream", nullptr},
      {"CON", nullptr},
      {"nul.cab", nullptr},
      {"x.cab.", nullptr},
      {"", nullptr},
      {"sub\\..", nullptr},
  };
  for (const Case& c : cases) {
    Str out;
    bool ok = ResolveInsideFolder(Str("F"), Str(c.Reference), '/', out);
    EXPECT_EQ(ok, c.Expected != nullptr) << c.Reference;
    if (c.Expected) {
      EXPECT_EQ(out, c.Expected) << c.Reference;
    }
  }
}

TEST(RuntimeScript, LocationsAndRecords) {
  struct Case {
    std::string Text;
    bool Valid;
    int32_t Kind;
    const char* First;
    const char* Reference;
  };
  // The last three cases each break one part of the form: seven digits where eight are due, a "G"
  // among the hex digits, and no leading 0x03. Kind 7 shows that 0x05 does not divide fields, so
  // both of its parts stay together in First.
  const Case cases[] = {
      {"", true, 0, "", ""},
      {Location(1, "#00001#", "\xAB@@CABPATH\xBB\\s.002"), true, 1, "#00001#",
       "\xAB@@CABPATH\xBB\\s.002"},
      {Location(2, "#00002#"), true, 2, "#00002#", ""},
      {Location(3, "C:\\src\\a.txt"), true, 3, "C:\\src\\a.txt", ""},
      {Location(7, "Source:x\x05Name:y"), true, 7, "Source:x\x05Name:y", ""},
      {"\x03$0000001", false, 0, "", ""},
      {"\x03$0000000G\x03x", false, 0, "", ""},
      {"$00000001\x03x", false, 0, "", ""},
  };
  for (const Case& c : cases) {
    TLocation l;
    ParseLocation(Str(c.Text), l);
    EXPECT_EQ(l.Valid, c.Valid) << c.Text;
    // For an invalid location the other fields carry no promise, so they are not compared.
    if (!c.Valid) continue;
    EXPECT_EQ(l.Kind, c.Kind) << c.Text;
    EXPECT_EQ(l.First, c.First) << c.Text;
    EXPECT_EQ(l.Reference, c.Reference) << c.Text;
  }

  // Fields behind 0x04 and behind CR LF; records without a pack id and
  // sections without content are passed over.
  Script s;
  // "LINKS" has a pack id but is no content section, and the record "folder" is in a content
  // section but has no pack id. Both must be missing from the result. "EXECUTE_IA_#00001#" is
  // taken for its prefix.
  s.Record("FILES", {{"Name", "a.txt"}, {"Size", "3"}, {"Pack id", "#00001#"}})
      .Record("FILES", {{"Name", "folder"}})
      .Record("FILES", {{"Name", "b.txt"}, {"Pack id", "#00002#"}}, "\r\n")
      .Record("LINKS", {{"Name", "x"}, {"Pack id", "#00009#"}})
      .Record("EXECUTE_IA_#00001#", {{"Name", "run.exe"}, {"Pack id", "#00003#"}})
      .Record("SUPPORTDLL", {{"Name", "_ZUDLIB0.DLL"}, {"Pack id", "#SETUPDLL0#"}});
  std::vector<TScriptRecord> r;
  ReadContentRecords(Str(s.Text()), r);
  std::vector<std::string> got;
  for (const auto& x : r)
    got.push_back(std::string(x.Section.View()) + ":" + std::string(x.PackId.View()) + ":" +
                  std::string(x.Name.View()) + ":" + std::string(x.Size.View()));
  // The parts are section, pack id, name and size. A record without a size ends in a bare colon,
  // which shows that the field stays empty and does not take over the size of the record before.
  EXPECT_EQ(got, (std::vector<std::string>{"FILES:#00001#:a.txt:3", "FILES:#00002#:b.txt:",
                                           "EXECUTE_IA_#00001#:#00003#:run.exe:",
                                           "SUPPORTDLL:#SETUPDLL0#:_ZUDLIB0.DLL:"}));
}

// ---- The package check ----

TCheckIo HostIo() {
  TCheckIo io;
  io.Separator = '/';
  io.ReadFile = [](const Str& Path, Str& Bytes) {
    std::error_code ec;
    // The overload with an error code keeps a missing file from throwing, and a directory is
    // refused as well. Both are reported to the check as a plain false.
    if (!fs::is_regular_file(std::string(Path.View()), ec)) return false;
    Bytes = ToStr(cabtest::ReadAll(std::string(Path.View())));
    return true;
  };
  io.OpenFile = [](const Str& Path, TCabSource& Source) {
    std::error_code ec;
    if (!fs::is_regular_file(std::string(Path.View()), ec)) return false;
    auto bytes = std::make_shared<Bytes>(cabtest::ReadAll(std::string(Path.View())));
    TCabSource m = MemoryCabSource(bytes->data(), int64_t(bytes->size()));
    Source.Size = m.Size;
    // The inner source was given a bare pointer, so the lambda also captures the shared bytes.
    // They live as long as any copy of Read does, which is what TCheckIo asks of OpenFile.
    Source.Read = [bytes, read = m.Read](int64_t Offset, void* Buffer, int32_t Count) {
      return read(Offset, Buffer, Count);
    };
    return true;
  };
  return io;
}

struct Checked {
  int32_t Code;
  std::string Report;
};

// Feeds the check as a runtime program would: the marker is skipped first, and the list size
// shrinks by the same amount. TCheckInput holds pointers into the arguments, which is enough
// because the check ends before this function returns.
Checked Check(const Bytes& Stream, bool Plain, const Bytes& Data, const std::string& Folder,
              const Bytes& Body = {}) {
  TCheckInput in;
  int32_t at = PlainStreamListOffset(Stream.data(), uint32_t(Stream.size()));
  in.List = Stream.data() + at;
  in.ListSize = int32_t(Stream.size()) - at;
  in.PlainStream = Plain;
  if (!Body.empty()) {
    int32_t b = PlainStreamListOffset(Body.data(), uint32_t(Body.size()));
    in.BodyList = Body.data() + b;
    in.BodyListSize = int32_t(Body.size()) - b;
  }
  // Empty bytes stand for an absent cabinet: the pointer stays null, and a record that needs
  // "DATA" must then be reported and not looked up.
  if (!Data.empty()) {
    in.Data = Data.data();
    in.DataSize = int32_t(Data.size());
  }
  in.PackageFolder = Str(Folder);
  in.HasState = true;
  in.State = "1";
  Str report;
  int32_t code = CheckPackage(in, HostIo(), report);
  return {code, std::string(report.View())};
}

// One package uses the stream, the "DATA" cabinet, a cabinet in a subfolder, copied files, a null
// file and a remote one, so the summary can be checked against a known count.
TEST(RuntimeCheck, EveryKindOfLocation) {
  WorkDir dir("check-kinds");
  const Bytes inStream = cabtest::TextBytes(5000, 1), inData = cabtest::MixedBytes(70000, 2),
              inCab = cabtest::RandomBytes(3000, 3), copied = cabtest::TextBytes(900, 4),
              source = cabtest::TextBytes(1200, 5), dll = cabtest::RandomBytes(600, 6);
  WriteCabinet(dir / "data.cab", {{"#00002#", inData}});
  fs::create_directories(dir.Path() / "Disk1");
  WriteCabinet(dir / "Disk1/extra.cab", {{"#00003#", inCab}});
  fs::create_directories(dir.Path() / "files");
  cabtest::WriteAll(dir.Path() / "files/copy.txt", copied);
  cabtest::WriteAll(dir.Path() / "source.txt", source);

  Script s;
  auto file = [&](const std::string& pack, const Bytes& b, const std::string& name) {
    s.Record("FILES", {{"Name", name}, {"Size", std::to_string(b.size())}, {"Pack id", pack}});
  };
  file("#00001#", inStream, "stream.txt");
  file("#00002#", inData, "data.bin");
  file("#00003#", inCab, "cab.bin");
  file("#00004#", copied, "copy.txt");
  file("#00005#", source, "source.txt");
  s.Record("FILES", {{"Name", "null.txt"}, {"Pack id", "#00006#"}})
      .Record("FILES", {{"Name", "web.txt"}, {"Pack id", "#00007#"}})
      .Record("FILES", {{"Name", "again.txt"}, {"Pack id", "#00001#"}})
      .Record("SUPPORTDLL", {{"Name", "_ZUDLIB0.DLL"}, {"Pack id", "#SETUPDLL0#"}})
      .Map("#00002#", Location(2, "#00002#"))
      .Map("#00003#", Location(1, "#00003#", "\xAB@SETUPPATH\xBB\\Disk1\\extra.cab"))
      .Map("#00004#", Location(3, "\xAB@SETUPPATH\xBB\\files\\copy.txt"))
      .Map("#00005#", Location(3, dir / "source.txt"))
      .Map("#00006#", Location(4, "\xAB"
                                  "C:\\gone.txt\xBB"))
      .Map("#00007#", Location(7, "Source:\xAB@@@ADDCAB1\xBB\x05Name:#00007#"))
      .Set("DISKS", "setup.001", "Disk 1");
  Container stream;
  stream.Add("#00001#", inStream, true)
      .Add("#SETUPDLL0#", dll, true)
      .Add("#FILESZS#", Bytes{1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0x88, 0x13, 0, 0})
      .AddText("[SETUPINFO]", s.Text(), false);
  Checked c = Check(stream.Get(), false, cabtest::ReadAll(dir / "data.cab"), dir.Path().string());
  EXPECT_EQ(c.Code, RuntimeExitOk) << c.Report;
  struct Want {
    const char* Pack;
    const char* Status;
    const Bytes* Content;
    const char* Where;
  };
  const Want want[] = {
      {"#00001#", "OK", &inStream, "stream"}, {"#00002#", "OK", &inData, "DATA"},
      {"#00003#", "OK", &inCab, "cabinet"},   {"#00004#", "OK", &copied, "file"},
      {"#00005#", "OK", &source, "file"},     {"#SETUPDLL0#", "OK", &dll, "stream"},
      {"#00006#", "NULL", nullptr, "null"},   {"#00007#", "REMOTE", nullptr, "remote"}};
  for (const Want& w : want) {
    std::string l = FileLine(c.Report, w.Pack);
    // The compared length is "FILE " with 5 characters, the status and one blank, so 8 for "OK".
    // The blank at the end keeps a longer status with the same beginning from passing.
    EXPECT_EQ(l.compare(0, 5 + std::strlen(w.Status) + 1, "FILE " + std::string(w.Status) + " "), 0)
        << l;
    EXPECT_NE(l.find(std::string("where=") + w.Where), std::string::npos) << l;
    // Null and remote records have no bytes in the package, so there is no checksum or size to
    // compare for them.
    if (w.Content) {
      EXPECT_NE(l.find(CrcText(*w.Content)), std::string::npos) << l;
      EXPECT_NE(l.find("found=" + std::to_string(w.Content->size())), std::string::npos) << l;
    }
  }
  // The table above names eight packs, but "#00001#" serves both "stream.txt" and "again.txt". The
  // report has a line per record, not per pack, which makes nine.
  EXPECT_EQ(Lines(c.Report, "FILE ").size(), 9u);
  EXPECT_EQ(Lines(c.Report, "SIZES #FILESZS# 0 groups=00000001,00000002 size=5000").size(), 1u)
      << c.Report;
  EXPECT_EQ(Lines(c.Report, "DISK setup.001=Disk 1").size(), 1u) << c.Report;
  EXPECT_EQ(Lines(c.Report, "STATE 1").size(), 1u);
  // Seven records are OK: five files with a size, the second use of "#00001#" and the support DLL.
  // The null and the remote record are counted apart and leave the exit code at 0.
  EXPECT_EQ(Lines(c.Report, "SUMMARY records=9 ok=7 mismatch=0 null=1 remote=1 exit=0").size(), 1u)
      << c.Report;
}

// The files outside "pkg" hold the same content and entry name as the good cabinet. Following a
// path out of the folder would therefore give a match, and the test would notice it.
TEST(RuntimeCheck, MismatchesAndHostileReferences) {
  WorkDir dir("check-bad");
  fs::create_directories(dir.Path() / "pkg");
  const Bytes content = cabtest::TextBytes(800, 7);
  WriteCabinet(dir / "outside.cab", {{"#00001#", content}});
  WriteCabinet(dir / "pkg/in.cab", {{"#00001#", content}});
  cabtest::WriteAll(dir.Path() / "secret.txt", content);
  struct Case {
    const char* What;
    std::string Location;
    std::string Size;
    const char* Why;
  };
  const std::string cab = "\xAB@@CABPATH\xBB\\";
  const Case cases[] = {
      {"in.cab, right size", Location(1, "#00001#", cab + "in.cab"), "800", nullptr},
      {"wrong size", Location(1, "#00001#", cab + "in.cab"), "801", "size-differs"},
      {"missing cabinet", Location(1, "#00001#", cab + "missing.cab"), "800", "entry-missing"},
      {"entry not in it", Location(1, "#00009#", cab + "in.cab"), "800", "entry-missing"},
      {"climbs out", Location(1, "#00001#", cab + "..\\outside.cab"), "800", "path-leaves-package"},
      {"UNC", Location(1, "#00001#", "\\\\server\\share\\in.cab"), "800", "path-leaves-package"},
      {"rooted", Location(1, "#00001#", dir / "outside.cab"), "800", "path-leaves-package"},
      {"copy climbs out", Location(3, "\xAB@SETUPPATH\xBB\\..\\secret.txt"), "800",
       "path-leaves-package"},
      {"missing block", "", "800", "block-missing"},
      {"DATA absent", Location(2, "#00001#"), "800", "no-DATA-block"},
      {"unknown kind", Location(5, "#00001#"), "800", "unknown-kind"},
      {"bad location", "\x03$1\x03x", "800", "bad-location"},
  };
  for (const Case& k : cases) {
    Script s;
    s.Record("FILES", {{"Name", "x.txt"}, {"Size", k.Size}, {"Pack id", "#00001#"}});
    // Without a map entry the pack is looked up among the blocks of the stream. That stream holds
    // nothing but the script here, so the empty location leads to "block-missing".
    if (!k.Location.empty()) s.Map("#00001#", k.Location);
    Container stream;
    stream.AddText("[SETUPINFO]", s.Text(), false);
    Checked c = Check(stream.Get(), false, {}, (dir.Path() / "pkg").string());
    std::string l = FileLine(c.Report, "#00001#");
    if (!k.Why) {
      EXPECT_EQ(c.Code, RuntimeExitOk) << k.What << "\n" << c.Report;
      EXPECT_EQ(l.compare(0, 8, "FILE OK "), 0) << k.What << ": " << l;
      continue;
    }
    EXPECT_EQ(c.Code, RuntimeExitMismatch) << k.What << "\n" << c.Report;
    EXPECT_EQ(l.compare(0, 14, "FILE MISMATCH "), 0) << k.What << ": " << l;
    // The blanks around the reason make the comparison exact, so a reason that merely begins with
    // the same letters does not count.
    EXPECT_NE(l.find(std::string(" why=") + k.Why + " "), std::string::npos) << k.What << ": " << l;
  }
}

// A cabinet keeps no checksum of a whole file: what it proves is that the
// records of a folder follow each other from its start and end within its
// data. A record that breaks this is named; damaged data are told apart
// from a missing entry.
TEST(RuntimeCheck, CabinetRecordsAgainstTheirFolders) {
  WorkDir dir("check-records");
  // The sizes place the records at 0, 40000 and 90000, and the folder ends at 120000. MSZIP blocks
  // hold 32768 bytes each, so the fourth and last begins at 98304, inside the third record. Damage
  // to that block must leave the first two records OK.
  const Bytes a = cabtest::TextBytes(40000, 21), b = cabtest::MixedBytes(50000, 22),
              c = cabtest::TextBytes(30000, 23);
  WriteCabinet(dir / "data.cab", {{"#00001#", a}, {"#00002#", b}, {"#00003#", c}});
  const Bytes good = cabtest::ReadAll(dir / "data.cab");
  const cabtest::ParsedCab parsed = cabtest::ParseCab(good);
  ASSERT_TRUE(parsed.Ok);
  ASSERT_EQ(parsed.Folders.size(), 1u);
  const cabtest::ParsedCab::Block last = parsed.Folders[0].Blocks.back();
  auto put32 = [](Bytes& B, size_t At, uint32_t V) { cabfmt::Put32(&B[At], V); };
  // Positions are taken from the undamaged cabinet. The changes overwrite bytes in place, so the
  // positions hold for every altered copy too.
  auto record = [&](size_t I) { return CabRecordAt(good, I); };

  Script s;
  const std::pair<const char*, const Bytes*> packs[] = {
      {"#00001#", &a}, {"#00002#", &b}, {"#00003#", &c}};
  for (const auto& [pack, bytes] : packs)
    s.Record("FILES", {{"Name", pack}, {"Size", std::to_string(bytes->size())}, {"Pack id", pack}})
        .Map(pack, Location(2, pack));
  Container stream;
  stream.AddText("[SETUPINFO]", s.Text(), false);
  const Bytes streamBytes = stream.Get();

  struct Case {
    const char* What;
    std::function<void(Bytes&)> Change;
    const char* Why[3]; // per pack, null for OK
  };
  // In a file record the size comes first, the offset in the folder at byte 4 and the folder
  // number at byte 8. A size of 30001 ends the third record at 120001, one byte past the data.
  // Folder 5 does not exist, since the cabinet has a single folder.
  const Case cases[] = {
      {"intact", [](Bytes&) {}, {nullptr, nullptr, nullptr}},
      // Other bytes of the folder, of the right size: the CRC would differ
      // from the source's, the size alone does not tell.
      {"first record moved into the second's bytes",
       [&](Bytes& B) { put32(B, record(0) + 4, 40000); },
       {"entry-misplaced", nullptr, nullptr}},
      {"two records swapped",
       [&](Bytes& B) {
         // The second record belongs at 40000 and the third at 40000 + 50000 = 90000. After the
         // exchange neither stands behind the record before it, while the first is untouched and
         // stays OK.
         put32(B, record(1) + 4, 90000);
         put32(B, record(2) + 4, 40000);
       },
       {nullptr, "entry-misplaced", "entry-misplaced"}},
      {"last record runs past the folder's data",
       [&](Bytes& B) { put32(B, record(2), 30001); },
       {nullptr, nullptr, "entry-misplaced"}},
      {"record names no folder",
       [&](Bytes& B) { cabfmt::Put16(&B[record(2) + 8], 5); },
       {nullptr, nullptr, "entry-misplaced"}},
      {"a byte of the last block, checksum kept",
       [&](Bytes& B) { B[last.At + 20] ^= 0x10; },
       {nullptr, nullptr, "checksum-differs"}},
      {"the last block's frame broken, no checksum",
       [&](Bytes& B) {
         // A stored checksum of zero means that the block carries none. The damage then gets past
         // the checksum and must be caught when the block is unpacked, which gives a different
         // reason than in the case before.
         put32(B, last.At, 0);
         B[last.At + 8] ^= 0xFF; // its "CK"
       },
       {nullptr, nullptr, "data-damaged"}},
  };
  for (const Case& k : cases) {
    Bytes data = good;
    k.Change(data);
    Checked r = Check(streamBytes, false, data, dir.Path().string());
    bool any = false;
    for (int i = 0; i < 3; ++i) {
      const std::string l = FileLine(r.Report, packs[i].first);
      if (!k.Why[i]) {
        EXPECT_EQ(l.rfind("FILE OK ", 0), 0u) << k.What << ": " << l;
        // An OK line must also carry the checksum of the source bytes, which shows that the right
        // part of the folder was unpacked and not just the right number of bytes.
        EXPECT_NE(l.find(CrcText(*packs[i].second)), std::string::npos) << k.What << ": " << l;
        continue;
      }
      any = true;
      EXPECT_EQ(l.rfind("FILE MISMATCH ", 0), 0u) << k.What << ": " << l;
      EXPECT_NE(l.find(std::string(" why=") + k.Why[i] + " "), std::string::npos)
          << k.What << ": " << l;
    }
    EXPECT_EQ(r.Code, any ? RuntimeExitMismatch : RuntimeExitOk) << k.What << "\n" << r.Report;
  }
}

// A record whose data run on into the next cabinets of a set is checked
// against the folder's data in all of them, found by the names in the
// headers.
TEST(RuntimeCheck, RecordsRunningOnIntoASet) {
  WorkDir dir("check-set");
  fs::create_directories(dir.Path() / "pkg");
  // Random bytes do not shrink: with 50000-byte cabinets "#00002#" begins
  // in the first and ends in the third.
  const Bytes a = cabtest::RandomBytes(30000, 24), b = cabtest::RandomBytes(80000, 25);
  std::vector<std::string> cabinets;
  {
    cabtest::TestWriter w(dir / "pkg/set", 50000);
    int n = 0;
    for (const Bytes* x : {&a, &b}) {
      const std::string src = dir / ("src" + std::to_string(++n));
      cabtest::WriteAll(src, *x);
      ASSERT_EQ(w.Add(src, "#0000" + std::to_string(n) + "#", CabCompressMsZip), 1);
    }
    w.Finish();
    cabinets = w.Completed;
  }
  // The two files make 110000 bytes that do not compress, which fills two cabinets of 50000 and
  // part of a third. The cases below depend on this split, so the test stops here if it is
  // different.
  ASSERT_EQ(cabinets.size(), 3u);
  Script s;
  // No size is given, so a wrong length can be noticed only from the cabinets themselves. Both
  // locations name the first cabinet; the others must be found from the headers.
  for (const char* pack : {"#00001#", "#00002#"})
    s.Record("FILES", {{"Name", pack}, {"Pack id", pack}})
        .Map(pack, Location(1, pack, "\xAB@@CABPATH\xBB\\set.001"));
  Container stream;
  stream.AddText("[SETUPINFO]", s.Text(), false);
  // "#00001#" lies whole in the first cabinet and must be read correctly in every case, whatever
  // happens to the later ones. WhyB is the reason expected for "#00002#", null when it should be
  // OK.
  auto check = [&](const char* What, const char* WhyB) {
    Checked r = Check(stream.Get(), false, {}, (dir.Path() / "pkg").string());
    EXPECT_NE(FileLine(r.Report, "#00001#").find(CrcText(a)), std::string::npos) << What << "\n"
                                                                                 << r.Report;
    const std::string l = FileLine(r.Report, "#00002#");
    if (!WhyB) {
      EXPECT_EQ(r.Code, RuntimeExitOk) << What << "\n" << r.Report;
      EXPECT_NE(l.find(CrcText(b)), std::string::npos) << What << ": " << l;
    } else {
      EXPECT_EQ(r.Code, RuntimeExitMismatch) << What << "\n" << r.Report;
      EXPECT_NE(l.find(std::string(" why=") + WhyB + " "), std::string::npos) << What << ": " << l;
    }
  };
  check("whole set", nullptr);
  // Kept in memory because the file is overwritten and then removed below; the last case needs the
  // set complete again.
  const Bytes third = cabtest::ReadAll(cabinets[2]);
  // Another cabinet under the third one's name: not the next of the set.
  cabtest::WriteAll(cabinets[2], cabtest::ReadAll(cabinets[1]));
  check("second cabinet twice", "next-cabinet-missing");
  fs::remove(cabinets[2]);
  check("third cabinet missing", "next-cabinet-missing");
  // The first cabinet's record of "#00002#" made longer than the set holds.
  cabtest::WriteAll(cabinets[2], third);
  Bytes first = cabtest::ReadAll(cabinets[0]);
  // The record begins at 30000, so the new size of 120000 would end it at 150000, while the set
  // holds 110000 bytes. With the third cabinet missing, the answer would be about that cabinet and
  // not about the length.
  cabfmt::Put32(&first[CabRecordAt(first, 1)], 80000 + 40000);
  cabtest::WriteAll(cabinets[0], first);
  check("record longer than the set", "entry-misplaced");
}

TEST(RuntimeCheck, RemoteStreamPlainBlocksAndBody) {
  WorkDir dir("check-remote");
  const Bytes font = cabtest::TextBytes(300, 8), file = cabtest::MixedBytes(9000, 9),
              dll = cabtest::RandomBytes(200, 10);
  Script s;
  s.Record("EMBEDDED_FONTS", {{"Name", "f.ttf"}, {"Pack id", "#00001#"}})
      .Record("FILES", {{"Name", "big.bin"}, {"Size", "9000"}, {"Pack id", "#00002#"}})
      .Record("SUPPORTDLL", {{"Name", "_ZUDLIB0.DLL"}, {"Pack id", "#SETUPDLL0#"}})
      .Set("GLOBAL", "VarO", "<<")
      .Set("GLOBAL", "VarC", ">>");
  Container header, body;
  // The font lies in the plain stream as it is, but the support DLL is compressed even there. The
  // check must tell the two apart to get both checksums right.
  header.Add("#00001#", font).Add("#SETUPDLL0#", dll, true).AddText("[SETUPINFO]", s.Text(), false);
  body.Add("#00002#", file);
  Checked c = Check(header.Get(), true, {}, dir.Path().string(), body.Get());
  EXPECT_EQ(c.Code, RuntimeExitOk) << c.Report;
  EXPECT_NE(FileLine(c.Report, "#00001#").find(CrcText(font)), std::string::npos) << c.Report;
  EXPECT_NE(FileLine(c.Report, "#00002#").find("where=body"), std::string::npos) << c.Report;
  EXPECT_NE(FileLine(c.Report, "#00002#").find(CrcText(file)), std::string::npos) << c.Report;
  EXPECT_NE(FileLine(c.Report, "#SETUPDLL0#").find(CrcText(dll)), std::string::npos) << c.Report;
  // Without the body the file is missing.
  c = Check(header.Get(), true, {}, dir.Path().string());
  EXPECT_EQ(c.Code, RuntimeExitMismatch);
  EXPECT_NE(FileLine(c.Report, "#00002#").find("why=block-missing"), std::string::npos);

  // Other delimiters name the package folder.
  fs::create_directories(dir.Path() / "cd");
  cabtest::WriteAll(dir.Path() / "cd/a.txt", font);
  Script d;
  // The script sets its own delimiters, and the location uses them in place of the bytes 0xAB and
  // 0xBB. An exit code of 0 shows that the settings are applied before the path is resolved.
  d.Record("FILES", {{"Name", "a.txt"}, {"Pack id", "#00001#"}})
      .Map("#00001#", Location(3, "<<@SETUPPATH>>\\cd\\a.txt"))
      .Set("GLOBAL", "VarO", "<<")
      .Set("GLOBAL", "VarC", ">>");
  Container stream;
  stream.AddText("[SETUPINFO]", d.Text(), false);
  c = Check(stream.Get(), false, {}, dir.Path().string());
  EXPECT_EQ(c.Code, RuntimeExitOk) << c.Report;
}

TEST(RuntimeCheck, UnreadableScriptOrContent) {
  Container noScript;
  noScript.Add("#00001#", Bytes(10, 1), true);
  // Without a script there are no records to judge, so the result is the exit code for unreadable
  // input and not a mismatch.
  EXPECT_EQ(Check(noScript.Get(), false, {}, ".").Code, RuntimeExitUnreadable);

  // A compressed block that is no zlib stream, and one that inflates beyond
  // the limit: mismatches, never a crash or an unchecked allocation.
  Script s;
  s.Record("FILES", {{"Name", "a"}, {"Pack id", "#00001#"}})
      .Record("FILES", {{"Name", "b"}, {"Pack id", "#00002#"}});
  Container stream;
  // 0x78 is a usual first byte of a zlib stream, but a zlib header must be a multiple of 31 when
  // read as one 16-bit number, and 0x7878 = 30840 is not. The block is added without compression,
  // so these bytes reach the check unchanged.
  stream.Add("#00001#", Bytes(64, 0x78))
      .Add("#00002#", Bytes(3 * 1024 * 1024, 0), true)
      .AddText("[SETUPINFO]", s.Text(), false);
  // InflateLimit is shared by the whole process. It is put back right after the call and before
  // the expectations, so the tests that follow run with the usual limit. The 3 MiB of zeros pass
  // the 1 MiB set here, while the short script stays below it.
  const int32_t saved = InflateLimit;
  InflateLimit = 1024 * 1024;
  Checked c = Check(stream.Get(), false, {}, ".");
  InflateLimit = saved;
  // The script itself could be read, so failing blocks count as mismatches of their records. Both
  // records get their own line, which shows that the first failure does not end the check.
  EXPECT_EQ(c.Code, RuntimeExitMismatch);
  EXPECT_NE(FileLine(c.Report, "#00001#").find("why=inflate-failed"), std::string::npos)
      << c.Report;
  EXPECT_NE(FileLine(c.Report, "#00002#").find("why=inflate-failed"), std::string::npos)
      << c.Report;
}

} // namespace
