/*
 * Tests the cabinet writer and reader end to end on files in temporary folders. Typically a
 * TestWriter packs generated data, ParseCab examines the raw bytes of the finished cabinet, and
 * ExtractEntry or a Cabinet call reads the entries back for comparison with the source. Finish
 * must come before the cabinet is read. Further cases cover sets of several cabinets, cabinet
 * names, refused or damaged input, and removal of the placeholder. The data generators take a
 * seed, and the sizes are chosen around block, folder and cabinet limits.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>

#include "cabinet/CabTestCab.h"

using namespace cabtest;
namespace fs = std::filesystem;

namespace {

// Compression 0 stores the data and 1 is MSZIP, the same values that ParseCab reports as the
// folder type.
struct Sample {
  std::string Name;
  Bytes Data;
  int32_t Compression;
};

// The order matters to the round trip test: it reads samples[0] as readme.txt and expects the one
// stored file in second place to split the folders. The long name has 251 + 4 = 255 characters.
std::vector<Sample> Samples() {
  return {
      {"readme.txt", TextBytes(100000, 1), 1},
      {"random.bin", RandomBytes(50000, 2), 0},
      {"empty.dat", {}, 1},
      {std::string(251, 'n') + ".txt", TextBytes(3000, 3), 1},
      {"mixed.bin", MixedBytes(150000, 4), 1},
  };
}

} // namespace

TEST(CabSession, FilesRoundTripThroughOneCabinet) {
  TempDir dir("rt");
  auto samples = Samples();
  TestWriter w(dir / "out.cab", 0, 0);
  for (auto& s : samples) {
    // The index comes from the element's address, so the loop variable has to stay a reference.
    const std::string src = dir / Numbered("src", size_t(&s - samples.data()));
    WriteAll(src, s.Data);
    // The last argument is true for readme.txt alone; it comes back as attribute bit 0x40 further
    // down.
    ASSERT_EQ(w.Add(src, s.Name, s.Compression, s.Name == "readme.txt"), 1)
        << s.Name << " error " << w.S.Error.Code;
  }
  TMemBufInfo mem;
  InitByteBuf(mem);
  Bytes memData = TextBytes(5000, 9);
  SetBufSize(mem, int32_t(memData.size()));
  std::memcpy(mem.Data, memData.data(), memData.size());
  ASSERT_EQ(CabinetAddMemory(w.S, mem, Str("memory.txt"), 0, 1, 0), 1);
  // The buffer is cleared before Finish, so the session must not depend on it once the add has
  // returned.
  ClearBuf(mem);
  w.Finish();
  ASSERT_EQ(w.Completed, std::vector<std::string>{dir / "out.cab"});

  ParsedCab c = ParseCab(ReadAll(dir / "out.cab"));
  ASSERT_TRUE(c.Ok);
  EXPECT_EQ(c.SetId, 7);
  EXPECT_EQ(c.Flags, 0);
  ASSERT_EQ(c.Files.size(), samples.size() + 1);
  // Stored and MSZIP files sit in folders of their own type.
  ASSERT_EQ(c.Folders.size(), 3u);
  // The compression values run 1, 0, 1, 1, 1, and 1 again for memory.txt. A new folder starts only
  // where the value changes, which makes three.
  EXPECT_EQ(c.Folders[0].Type, 1);
  EXPECT_EQ(c.Folders[1].Type, 0);
  EXPECT_EQ(c.Folders[2].Type, 1);
  for (auto& f : c.Folders)
    for (auto& b : f.Blocks) {
      // A checksum of 0 stands for a block without one, so each block here must carry a real
      // value.
      EXPECT_NE(b.Csum, 0u);
      // 32768 bytes is the most that one block of a cabinet may unpack to.
      EXPECT_LE(b.Uncomp, 32768);
    }

  for (auto& s : samples) {
    Bytes out;
    TFDISession_FileInfo info;
    // Names match regardless of case.
    std::string asked = s.Name;
    for (auto& ch : asked) ch = char(std::toupper(ch));
    ASSERT_TRUE(ExtractEntry(dir / "out.cab", asked, out, &info)) << s.Name;
    EXPECT_EQ(out, s.Data) << s.Name;
    EXPECT_EQ(info.Name, Str(s.Name));
    EXPECT_EQ((info.Attributes & 0x40) != 0, s.Name == "readme.txt") << "run-after-extraction bit";
    EXPECT_NE(info.LastWriteTime, 0u);
  }
  Bytes out;
  ASSERT_TRUE(ExtractEntry(dir / "out.cab", "memory.txt", out));
  EXPECT_EQ(out, memData);

  TMemBufInfo text;
  InitByteBuf(text);
  ASSERT_TRUE(CabinetExtractToString(Str(dir / "out.cab"), Str("readme.txt"), text));
  EXPECT_EQ(Bytes(text.Data, text.Data + text.Size), samples[0].Data);
  ClearBuf(text);
}

TEST(CabSession, MemoryImageHandlesKeepTheirOwnPositions) {
  // The reader walks the file entries with one handle and reads data with
  // another; on a memory image both must keep their own positions.
  TempDir dir("mem");
  TestWriter w(dir / "m.cab", 0, 0);
  std::vector<Bytes> data;
  for (int i = 0; i < 4; ++i) {
    // The sizes run from 40000 to 43000, so mixing up two entries would already show in the
    // length.
    data.push_back(MixedBytes(40000 + 1000 * size_t(i), uint32_t(20 + i)));
    WriteAll(dir.Path() / (Numbered("f", size_t(i))), data.back());
    // i % 2 switches between stored and MSZIP, which puts each entry in a folder of its own.
    ASSERT_EQ(w.Add(dir / (Numbered("f", size_t(i))), Numbered("f", size_t(i)), i % 2), 1);
  }
  w.Finish();
  Bytes image = ReadAll(dir / "m.cab");
  TMemBufInfo desc;
  // The descriptor only points into image, so image must outlive the loop and desc must not be
  // given to ClearBuf.
  desc.Data = image.data();
  desc.Size = int32_t(image.size());
  // The last entry comes first, so the first call has to walk past three others. The names are
  // asked for in upper case, though they were stored in lower case.
  for (int i = 3; i >= 0; --i) {
    TFDISession_FileInfo info;
    TCabMappedFile m;
    ASSERT_TRUE(CabinetExtractFromMemory(&desc, Str(Numbered("F", size_t(i))), Str(), info, &m,
                                         nullptr, 0));
    EXPECT_EQ(Bytes(m.View, m.View + m.ViewSize), data[size_t(i)]);
    // Each pass has its own m, so its bytes are freed before the pass ends.
    CabUnmapFile(m);
  }
}

TEST(CabSession, ExtractionRefusalsAndDestinationFile) {
  TempDir dir("refuse");
  Bytes first = TextBytes(20000, 5), second = TextBytes(1000, 6);
  WriteAll(dir.Path() / "a", first);
  WriteAll(dir.Path() / "b", second);
  {
    TestWriter w(dir / "x.cab", 0, 0);
    ASSERT_EQ(w.Add(dir / "a", "dup.txt"), 1);
    // The two names differ only in case, which makes them equal to a lookup; both adds are still
    // accepted.
    ASSERT_EQ(w.Add(dir / "b", "DUP.TXT"), 1);
    w.Finish();
  }
  Bytes out;
  EXPECT_FALSE(ExtractEntry(dir / "x.cab", "", out)) << "empty entry name";
  EXPECT_FALSE(ExtractEntry(dir / "x.cab", "missing.txt", out));
  EXPECT_FALSE(ExtractEntry(dir / "nothere.cab", "dup.txt", out));
  ASSERT_TRUE(ExtractEntry(dir / "x.cab", "dup.txt", out));
  EXPECT_EQ(out, first) << "the first of two equal names";

  // A destination file is replaced whole: a longer old file leaves nothing behind.
  std::string dest = dir / "dest.txt";
  // The old file has 100000 bytes against 20000 new ones, so overwriting without truncation would
  // leave a tail.
  WriteAll(dest, RandomBytes(100000, 1));
  TFDISession_FileInfo info;
  ASSERT_TRUE(
      CabinetExtractFile(Str(dir / "x.cab"), Str("dup.txt"), Str(dest), info, nullptr, nullptr, 0));
  EXPECT_EQ(ReadAll(dest), first);

  // A damaged block of the wanted entry is a failure, not a success.
  Bytes cab = ReadAll(dir / "x.cab");
  ParsedCab c = ParseCab(cab);
  ASSERT_TRUE(c.Ok);
  // 8 steps over the block's header and 20 goes into its packed data. XOR with a value other than
  // 0 is sure to change the byte, so the stored checksum no longer fits.
  cab[c.Folders[0].Blocks[0].At + 8 + 20] ^= 0x55;
  WriteAll(dir.Path() / "bad.cab", cab);
  EXPECT_FALSE(ExtractEntry(dir / "bad.cab", "dup.txt", out));
  EXPECT_FALSE(CabinetExtractFile(Str(dir / "bad.cab"), Str("dup.txt"), Str(dest), info, nullptr,
                                  nullptr, 0));
  EXPECT_EQ(ReadAll(dest), first) << "a failed extraction leaves the destination alone";
}

// Two files of 40000 bytes bring the first folder to 80000, past the threshold of 50000, so the
// third file opens folder 1 at offset 0. The limit is checked after a file, not before it, so no
// file is split between folders.
TEST(CabWriter, FoldersByTypeAndThreshold) {
  TempDir dir("fold");
  for (int i = 0; i < 3; ++i)
    WriteAll(dir.Path() / (Numbered("r", size_t(i))), RandomBytes(40000, uint32_t(i)));
  // Threshold 50000: the folder closes after the file that crosses it.
  TestWriter w(dir / "t.cab", 0, 0, 50000);
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(w.Add(dir / (Numbered("r", size_t(i))), Numbered("r", size_t(i)), 0), 1);
  // The two refused adds must leave the session usable: Finish still works, and the cabinet lists
  // just the three good files.
  EXPECT_EQ(w.Add(dir / "r0", "q2", 2), 0) << "Quantum is never written";
  EXPECT_EQ(w.S.Error.Code, FciErrBadCompression);
  EXPECT_EQ(w.Add(dir / "missing", "m", 0), 0);
  EXPECT_EQ(w.S.Error.Code, FciErrOpenSource);
  w.Finish();
  ParsedCab c = ParseCab(ReadAll(dir / "t.cab"));
  ASSERT_TRUE(c.Ok);
  ASSERT_EQ(c.Folders.size(), 2u);
  ASSERT_EQ(c.Files.size(), 3u);
  EXPECT_EQ(c.Files[0].Folder, 0);
  EXPECT_EQ(c.Files[1].Folder, 0);
  EXPECT_EQ(c.Files[2].Folder, 1);
  EXPECT_EQ(c.Files[2].Offset, 0u);
}

// 36 bytes is the fixed part of a cabinet header, so nothing may follow it when no file was added.
TEST(CabWriter, EmptyWriterWritesBareHeader) {
  TempDir dir("empty");
  TestWriter w(dir / "e.cab", 0, 0);
  w.Finish();
  Bytes b = ReadAll(dir / "e.cab");
  ASSERT_EQ(b.size(), 36u);
  ParsedCab c = ParseCab(b);
  EXPECT_TRUE(c.Ok);
  EXPECT_EQ(c.Index, 0);
  EXPECT_TRUE(c.Folders.empty());
  EXPECT_TRUE(c.Files.empty());
}

TEST(CabWriter, ProgressCallbackStopsTheWriter) {
  TempDir dir("abort");
  WriteAll(dir.Path() / "big", TextBytes(200000, 3));
  TestWriter w(dir / "a.cab", 0, 0);
  // Two progress calls are let through and the third one stops the writer, hence the count of 3
  // below.
  w.AbortAfter = 2;
  EXPECT_EQ(w.Add(dir / "big", "big"), 0);
  EXPECT_EQ(w.S.Error.Code, FciErrUserAbort);
  EXPECT_EQ(w.S.Error.Flag, 1);
  EXPECT_EQ(w.ProgressCalls, 3);
  // -1 is the answer for a session that was open and is now closed. An aborted session still has
  // to be closed this way.
  EXPECT_EQ(CabinetCloseSession(w.S), -1);
  EXPECT_EQ(CabinetCloseSession(w.S), 0) << "a closed session closes no second time";
}

// Packs five files into cabinets of at most 65536 bytes, once stored and once with MSZIP, then
// checks how the cabinets are chained and that each file comes back whole.
TEST(CabSpanning, EveryCabinetKeepsItsLimitAndEveryFileComesBack) {
  for (int32_t compression : {0, 1}) {
    SCOPED_TRACE(compression);
    TempDir dir("span");
    // The random 120000 bytes hardly shrink, so even the MSZIP run needs several cabinets. The
    // empty entry stands between two large ones, where an error in the offsets would show.
    std::vector<Bytes> data = {MixedBytes(300000, 1),
                               TextBytes(5000, 2),
                               RandomBytes(120000, 3),
                               {},
                               MixedBytes(90000, 4)};
    TestWriter w(dir / "Setup", 65536);
    for (size_t i = 0; i < data.size(); ++i) {
      WriteAll(dir.Path() / (Numbered("s", i)), data[i]);
      ASSERT_EQ(w.Add(dir / (Numbered("s", i)), Numbered("file", i), compression), 1);
    }
    w.Finish();
    ASSERT_GE(w.Completed.size(), 3u);
    bool cut = false, continued = false;
    for (size_t k = 0; k < w.Completed.size(); ++k) {
      char want[16];
      // File names count from 1 while k and the header's index count from 0, so cabinet 0 is
      // Setup.001.
      std::snprintf(want, sizeof(want), "Setup.%03d", int(k + 1));
      EXPECT_EQ(fs::path(w.Completed[k]).filename().string(), want);
      Bytes b = ReadAll(w.Completed[k]);
      EXPECT_LE(b.size(), 65536u) << w.Completed[k];
      ParsedCab c = ParseCab(b);
      ASSERT_TRUE(c.Ok) << w.Completed[k];
      EXPECT_EQ(c.Index, k);
      // Bit 1 says that a cabinet comes before this one and bit 2 that one follows, so the first
      // lacks bit 1 and the last lacks bit 2.
      EXPECT_EQ((c.Flags & 1) != 0, k > 0);
      EXPECT_EQ((c.Flags & 2) != 0, k + 1 < w.Completed.size());
      if (k > 0) {
        // Disk names also count from 1, so the cabinet at k = 2 names disk "2" as the one before
        // it.
        EXPECT_EQ(c.PrevDisk, std::to_string(k));
      }
      if (k + 1 < w.Completed.size()) {
        EXPECT_EQ(c.NextCab, fs::path(w.Completed[k + 1]).filename().string());
      }
      // A last block with an unpacked size of 0 is the first part of a block that goes on in the
      // next cabinet.
      for (auto& f : c.Folders)
        if (!f.Blocks.empty() && f.Blocks.back().Uncomp == 0) cut = true;
      // Folder numbers from 0xFFFD up are no indexes; they mark a file that continues from the
      // previous cabinet, into the next one, or both.
      for (auto& f : c.Files)
        if (f.Folder >= 0xFFFD) continued = true;
    }
    EXPECT_TRUE(cut) << "a block was cut at a cabinet's end";
    EXPECT_TRUE(continued);
    // An entry is read from the cabinet where it begins, as the build
    // looks for it: the first cabinet of the set that has it.
    for (size_t i = 0; i < data.size(); ++i) {
      Bytes out;
      bool found = false;
      for (auto& cab : w.Completed)
        if ((found = ExtractEntry(cab, Numbered("file", i), out))) break;
      ASSERT_TRUE(found) << i;
      EXPECT_EQ(out, data[i]) << i;
    }
  }
}

TEST(CabSpanning, NextCabinetCallbackMayFixOrGiveUp) {
  TempDir dir("next");
  Bytes data = RandomBytes(100000, 8);
  WriteAll(dir.Path() / "r", data);
  // 100000 stored bytes at 40000 per cabinet need at least three, so the entry surely runs through
  // the second one.
  TestWriter w(dir / "Part", 40000);
  ASSERT_EQ(w.Add(dir / "r", "r.bin", 0), 1);
  w.Finish();
  ASSERT_GE(w.Completed.size(), 3u);
  std::string second = w.Completed[1], hidden = second + ".away";
  // With the second cabinet moved away, the extraction starts well and gets stuck at the first
  // change of cabinet.
  fs::rename(second, hidden);

  struct Ctx {
    std::string From, To;
    int Calls = 0;
    int32_t Answer;
  };
  // The lambda captures nothing, so that it can serve as a plain function pointer; its state
  // travels through the intptr_t argument.
  auto cb = [](TFDISession&, const char*, const char*, const char*, intptr_t U) -> int32_t {
    auto& c = *reinterpret_cast<Ctx*>(U);
    ++c.Calls;
    // The answer 0 asks the reader to try again, so the file has to be back in place before the
    // callback returns.
    if (c.Answer == 0) fs::rename(c.From, c.To);
    return c.Answer;
  };
  TFDISession_FileInfo info;
  TCabMappedFile m;
  // Giving up with any value ends the extraction (and does not loop).
  Ctx giveUp{hidden, second, 0, 1};
  // This case has to run first: it leaves the cabinet hidden, whereas the next one moves it back
  // for good.
  EXPECT_FALSE(CabinetExtractFile(Str(w.Completed[0]), Str("r.bin"), Str(), info, &m, cb,
                                  reinterpret_cast<intptr_t>(&giveUp)));
  EXPECT_EQ(giveUp.Calls, 1);
  Ctx fix{hidden, second, 0, 0};
  ASSERT_TRUE(CabinetExtractFile(Str(w.Completed[0]), Str("r.bin"), Str(), info, &m, cb,
                                 reinterpret_cast<intptr_t>(&fix)));
  // One call is enough: once the file is back, the retry and all later cabinets open without
  // asking.
  EXPECT_EQ(fix.Calls, 1);
  EXPECT_EQ(Bytes(m.View, m.View + m.ViewSize), data);
  CabUnmapFile(m);
}

TEST(CabSession, CabinetNamesByFlags) {
  struct Case {
    const char* Path;
    uint32_t Flags;
    // Each row belongs to one cabinet index; the folder is the same in all rows of a case.
    std::vector<std::vector<std::string>> Want; // name, folder, disk per index 0, 1, 2
  } cases[] = {
      {"C:\\Out\\Data.cab",
       0,
       {{"Data.cab", "C:\\Out\\", "1"},
        {"Data_01.cab", "C:\\Out\\", "2"},
        {"Data_02.cab", "C:\\Out\\", "3"}}},
      {"C:\\Out\\Setup",
       0x60000003,
       {{"Setup.001", "C:\\Out\\", "1"},
        {"Setup.002", "C:\\Out\\", "2"},
        {"Setup.003", "C:\\Out\\", "3"}}},
      {"C:\\Out\\Disk.cab",
       0x10010000 | 0x80000000,
       {{"DiskA.cab", "C:\\Out\\", "1"},
        {"DiskB.cab", "C:\\Out\\", "2"},
        {"DiskC.cab", "C:\\Out\\", "3"}}},
      {"C:\\Out\\Disk.cab",
       0x30010000,
       {{"DiskA", "C:\\Out\\", "0"}, {"DiskB", "C:\\Out\\", "1"}, {"DiskC", "C:\\Out\\", "2"}}},
  };
  BindCabinetEngine();
  for (auto& c : cases) {
    SCOPED_TRACE(c.Path);
    TestWriter w(c.Path, 0, c.Flags);
    // Opening the session rewrites the path: "C:\Out\Setup" comes back as "C:\Out\Setup.001".
    EXPECT_EQ(w.Path, Str(std::string("C:\\Out\\") + c.Want[0][0]))
        << "the path comes back as the first cabinet's";
    Str current;
    CabinetCurrentFileName(w.S, current);
    EXPECT_EQ(current, Str(c.Want[0][0]));
    // True for Data.cab, whose first cabinet keeps the given name, and false for Disk.cab, whose
    // first cabinet is DiskA.cab or DiskA.
    EXPECT_EQ(CabinetAtOutputPath(w.S), std::string(c.Path).ends_with(c.Want[0][0]))
        << "only a first cabinet named as the output path is at it";
    for (int32_t i = 1; i < 3; ++i) {
      // Works on a copy, so the session's own parameters stay at the first cabinet.
      TCabParams p = w.S.Params;
      p.CabinetIndex = i;
      CabinetFormatNames(w.S, p);
      EXPECT_EQ(std::string(p.CabinetName), c.Want[size_t(i)][0]);
      EXPECT_EQ(std::string(p.DiskName), c.Want[size_t(i)][2]);
    }
    // This also covers the folder, which the loop above does not compare, and allows no name
    // beyond the three expected.
    EXPECT_EQ(w.Names, c.Want);
  }
}

TEST(CabPlaceholder, StripLeavesTheOtherFilesIntact) {
  struct Case {
    int32_t Size;
    // Blocks hold 32768 bytes: 65536 fills two, 40000 fills one and leaves 7232 bytes in a block
    // shared with the next file, and 100 fills none.
    int32_t BlocksGone; // whole blocks of the placeholder that vanish
  } cases[] = {{65536, 2}, {40000, 1}, {100, 0}};
  for (auto& k : cases) {
    SCOPED_TRACE(k.Size);
    TempDir dir("ph");
    Bytes a = TextBytes(30000, 1), b = RandomBytes(20000, 2);
    WriteAll(dir.Path() / "a", a);
    WriteAll(dir.Path() / "b", b);
    TestWriter w(dir / "p.cab", 0, 0);
    // The reservation has to come before the first add, because the placeholder must be the first
    // file of the first folder.
    CabinetReservePlaceholder(w.S, k.Size);
    ASSERT_EQ(w.Add(dir / "b", "b.bin", 0), 1); // stored, in the placeholder's folder
    ASSERT_EQ(w.Add(dir / "a", "a.txt", 1), 1);
    w.Finish();
    Bytes before = ReadAll(dir / "p.cab");
    ParsedCab c0 = ParseCab(before);
    ASSERT_TRUE(c0.Ok);
    ASSERT_EQ(c0.Files[0].Name, "~");
    CabinetRemovePlaceholder(Str(dir / "p.cab"));
    Bytes after = ReadAll(dir / "p.cab");
    ParsedCab c1 = ParseCab(after);
    ASSERT_TRUE(c1.Ok);
    // The cabinet loses the placeholder's data, an 8-byte header for each vanished block, and the
    // file entry of 16 bytes plus "~" and its closing zero, 18 in all. For 40000 that is 40000 + 8
    // + 18 = 40026.
    EXPECT_EQ(before.size() - after.size(), size_t(k.Size) + size_t(k.BlocksGone) * 8 + 18);
    ASSERT_EQ(c1.Files.size(), 2u);
    EXPECT_EQ(c1.Files[0].Name, "b.bin");
    // The file behind the placeholder moves up to the start of the folder, so its offset has to be
    // lowered by the placeholder's size.
    EXPECT_EQ(c1.Files[0].Offset, 0u);
    Bytes out;
    ASSERT_TRUE(ExtractEntry(dir / "p.cab", "b.bin", out));
    EXPECT_EQ(out, b);
    // a.txt lies in the MSZIP folder behind the shortened one, so it is found only if that
    // folder's data offset was moved as well.
    ASSERT_TRUE(ExtractEntry(dir / "p.cab", "a.txt", out));
    EXPECT_EQ(out, a);
    EXPECT_FALSE(ExtractEntry(dir / "p.cab", "~", out));
#ifndef _WIN32
    // Offsets, counts and the shortened block (checksum 0) pass an outside reader.
    RunResult t = RunCommand("/usr/bin/cabextract -t " + Quote(dir / "p.cab"));
    EXPECT_EQ(t.Code, 0) << t.Output;
    EXPECT_NE(t.Output.find("All done, no errors"), std::string::npos) << t.Output;
#endif
    // A second strip finds no stored placeholder of the old kind at the
    // start of a compressed folder and leaves the file alone.
    TMemBufInfo junk;
    InitByteBuf(junk);
    SetBufSize(junk, 10);
    std::memcpy(junk.Data, "NOTACAB!!!", 10);
    // Ten bytes without a cabinet header must come through with their size unchanged.
    CabinetStripFirstFile(junk);
    EXPECT_EQ(junk.Size, 10);
    ClearBuf(junk);
  }
}

TEST(CabSession, CompressionRunsMakeFoldersOfTheirType) {
  TempDir dir("types");
  struct Run {
    Bytes Data;
    int32_t Compression, WindowBits;
    uint16_t Type; // the folder's type: the window bits count for LZX only
  } runs[] = {{TextBytes(40000, 1), 1, 21, 1},
              {MixedBytes(90000, 2), 3, 21, 0x1503},
              {TextBytes(5000, 3), 1, 21, 1},
              {MixedBytes(50000, 4), 3, 15, 0x0F03}};
  // All four runs go into one session, so the folder type has to follow the arguments of each add
  // and not those of the first.
  TestWriter w(dir / "t.cab", 0, 0);
  for (size_t i = 0; i < std::size(runs); ++i) {
    WriteAll(dir / Numbered("s", i), runs[i].Data);
    ASSERT_EQ(CabinetAddFile(w.S, Str(dir / Numbered("s", i)), Str(Numbered("e", i)), 0,
                             runs[i].Compression, runs[i].WindowBits),
              1)
        << w.S.Error.Code;
  }
  w.Finish();
  ParsedCab c = ParseCab(ReadAll(dir / "t.cab"));
  ASSERT_TRUE(c.Ok);
  // No two neighbours have the same type, so each run gets its own folder and folder i holds entry
  // i.
  ASSERT_EQ(c.Folders.size(), std::size(runs));
  for (size_t i = 0; i < std::size(runs); ++i) {
    // For LZX the window bits fill the high byte: 21 is 0x15, which gives 0x1503, and 15 gives
    // 0x0F03. The MSZIP runs also pass 21, but their type stays 1.
    EXPECT_EQ(c.Folders[i].Type, runs[i].Type) << i;
    Bytes out;
    ASSERT_TRUE(ExtractEntry(dir / "t.cab", Numbered("e", i), out)) << i;
    EXPECT_EQ(out, runs[i].Data);
  }
}

// Packs a buffer as the only entry of a cabinet, reads it back by a name in another case, and
// checks that a refused call changes nothing on disk.
TEST(CabSession, OneEntryCabinetOfAString) {
  TempDir dir("string");
  Bytes text = TextBytes(70000, 4);
  TMemBufInfo buf;
  InitByteBuf(buf);
  SetBufSize(buf, int32_t(text.size()));
  std::memcpy(buf.Data, text.data(), text.size());
  Str path(dir / "HLPHTM.ifn");
  ASSERT_TRUE(CabinetCompressString(path, Str("HLPHTM"), buf));
  // The session may rewrite an output path to the first cabinet's name; here the path has to stay
  // as given, extension included.
  EXPECT_EQ(path, Str(dir / "HLPHTM.ifn"));
  TMemBufInfo back;
  InitByteBuf(back);
  ASSERT_TRUE(CabinetExtractToString(path, Str("hlphtm"), back));
  EXPECT_EQ(Bytes(back.Data, back.Data + back.Size), text);
  ParsedCab c = ParseCab(ReadAll(dir / "HLPHTM.ifn"));
  ASSERT_EQ(c.Folders.size(), 1u);
  EXPECT_EQ(c.Folders[0].Type, 0x1503);

  // A cabinet that cannot be made leaves the file that was there.
  Bytes before = ReadAll(dir / "HLPHTM.ifn");
  // The name of 300 characters is what makes this call fail; the same buffer was packed without
  // trouble above.
  EXPECT_FALSE(CabinetCompressString(path, Str(std::string(300, 'n')), buf));
  EXPECT_EQ(ReadAll(dir / "HLPHTM.ifn"), before);
  size_t files = 0;
  // Each regular file adds 1, and the cabinet itself is the one expected.
  for (auto& e : fs::directory_iterator(dir.Path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1u) << "no temporary file is left behind";
  ClearBuf(buf);
  ClearBuf(back);
}

TEST(CabSession, PortableRoutineSetsWorkEverywhere) {
  // On Windows the disk sets are Win32; the C-file sets must work there too.
  BindCabinetEngine();
  TempDir dir("portable");
  Bytes a = TextBytes(60000, 7), b = RandomBytes(9000, 8);
  WriteAll(dir / "a", a);
  WriteAll(dir / "b", b);
  TFCISession s;
  // The folder "sub" does not exist yet; it appears when the portable set opens the cabinet with
  // the create flag.
  Str path((dir.Path() / "sub" / "p.cab").string());
  // Opening answers -1 on success, as closing does, while adding and flushing answer 1.
  ASSERT_EQ(CabinetOpenSession(s, path, Str(), 0, 9000000, 0, 1, 0, nullptr, nullptr, nullptr,
                               CabinetPortableWriterRoutines()),
            -1);
  ASSERT_EQ(CabinetAddFile(s, Str(dir / "a"), Str("a"), 0, 1, 0), 1);
  // The 1 after the name asks for attribute bit 0x40, which is why only "b" is expected to have it
  // below.
  ASSERT_EQ(CabinetAddFile(s, Str(dir / "b"), Str("b"), 1, 0, 0), 1);
  // The flush writes out the cabinet and has to come before the close.
  ASSERT_EQ(CabinetFlushSession(s), 1);
  ASSERT_EQ(CabinetCloseSession(s), -1);
  EXPECT_TRUE(fs::exists(dir.Path() / "sub" / "p.cab")) << "missing folders are made";
  for (auto& [name, data] : std::map<std::string, Bytes>{{"a", a}, {"b", b}}) {
    TFDISession_FileInfo info;
    TCabMappedFile m;
    // The same routine set reads the cabinet from the C file and collects the entry in m, since no
    // destination name is given.
    ASSERT_TRUE(CabinetExtract(path.c_str(), Str(name), Str(), info, &m,
                               CabinetPortableReaderRoutines(), nullptr, 0))
        << name;
    EXPECT_EQ(Bytes(m.View, m.View + m.ViewSize), data);
    EXPECT_EQ(info.Attributes & 0x40, name == "b" ? 0x40u : 0u);
    CabUnmapFile(m);
  }
}
