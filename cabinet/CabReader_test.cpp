// The reader on damaged cabinets: every fault gives its error code, none a
// crash, and nothing is read or opened outside the cabinet set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>

#include "cabinet/CabTestCab.h"

using namespace cabtest;
using namespace cabfmt;

namespace {

// Cabinets by name, read through handles with their own positions.
std::map<std::string, Bytes> Disk;
// Names in the order they were asked for, including those that are not on Disk, so a test can
// prove that a path was not even tried.
std::vector<std::string> Opened;

struct Handle {
  // Points into Disk, so the cabinet must stay there unchanged until the handle is closed.
  const Bytes* B;
  int64_t Pos;
};

// The reader opens a cabinet twice, and each call gets a Handle of its own, so the two positions
// move independently.
TCabHandle Open(const char* Name, int32_t, int32_t) {
  Opened.push_back(Name);
  auto it = Disk.find(Name);
  if (it == Disk.end()) return -1;
  return reinterpret_cast<TCabHandle>(new Handle{&it->second, 0});
}
int32_t Read(TCabHandle H, void* Buf, int32_t N) {
  auto* h = reinterpret_cast<Handle*>(H);
  // Cut to what is left, so at the end of the cabinet the result is 0, which the reader takes as a
  // failed read.
  int64_t n = std::min<int64_t>(N, int64_t(h->B->size()) - h->Pos);
  if (n < 0) n = 0;
  std::memcpy(Buf, h->B->data() + h->Pos, size_t(n));
  h->Pos += n;
  return int32_t(n);
}
// What each extracted file received, by its name.
std::map<std::string, Bytes> Written;
// Set by the copy notification. Write gets just a handle, and that is 1 for every file, so the
// name has to be passed on this way.
std::string Current;
int32_t Write(TCabHandle, const void* Buf, int32_t N) {
  auto* b = static_cast<const uint8_t*>(Buf);
  Written[Current].insert(Written[Current].end(), b, b + N);
  return N;
}
int32_t Close(TCabHandle H) {
  delete reinterpret_cast<Handle*>(H);
  return 0;
}
int32_t Seek(TCabHandle H, int32_t D, int32_t O) {
  auto* h = reinterpret_cast<Handle*>(H);
  int64_t p = O == 0 ? D : O == 2 ? int64_t(h->B->size()) + D : h->Pos + D;
  if (p < 0) return -1;
  h->Pos = p;
  return int32_t(p);
}

// Serves as the context of the walk: Notify counts files and collects retries in it, and
// ReadCabinet adds the result and the error afterwards.
struct Outcome {
  bool Ok;
  int32_t Error;
  int32_t Type;
  int32_t Files = 0;            // completed
  std::vector<int32_t> Retries; // fdie of next-cabinet notifications
};

TCabHandle Notify(int32_t Kind, TFdiNotification* N) {
  auto& o = *static_cast<Outcome*>(N->pv);
  if (Kind == FdiNotifyCopyFile) {
    Current = N->psz1;
    Written[Current].clear();
    return 1; // any non-zero handle
  }
  if (Kind == FdiNotifyCloseFile) return ++o.Files, 1;
  if (Kind == FdiNotifyNextCabinet) {
    o.Retries.push_back(N->fdie);
    // The first request, with fdie 0, lets the reader try the cabinet. Once an attempt has failed,
    // -1 ends the walk, which would otherwise ask again and again. A refused cabinet therefore
    // leaves two entries: 0 and its error.
    return N->fdie ? -1 : 0;
  }
  return 0;
}

// Walks the whole cabinet, extracting every file.
Outcome ReadCabinet(const std::string& Name) {
  // The reader keeps a pointer to this record, so it has to outlive the handle.
  TCabError err{};
  TFdiHandle h = FdiCreate([](uint32_t n) { return std::malloc(n); }, [](void* p) { std::free(p); },
                           Open, Read, Write, Close, Seek, 1, &err);
  Outcome o{false, 0, 0, 0, {}};
  o.Ok = FdiCopy(h, Name.c_str(), "", 0, Notify, nullptr, &o);
  o.Error = err.Code;
  o.Type = err.Type;
  EXPECT_EQ(FdiDestroy(h), 1);
  return o;
}

// One cabinet: an MSZIP folder with two files, a stored folder with one.
Bytes GoodCabinet() {
  // The sizes matter to the cases below. Files a and b make a stream of 100000 bytes, which is
  // four blocks of at most 32768, and a alone reaches into the third. File c fits in a single
  // block.
  TempDir dir("good");
  WriteAll(dir.Path() / "a", TextBytes(70000, 1));
  WriteAll(dir.Path() / "b", MixedBytes(30000, 2));
  WriteAll(dir.Path() / "c", RandomBytes(5000, 3));
  TestWriter w(dir / "g.cab", 0, 0);
  EXPECT_EQ(w.Add(dir / "a", "a.txt", 1), 1);
  EXPECT_EQ(w.Add(dir / "b", "b.bin", 1), 1);
  EXPECT_EQ(w.Add(dir / "c", "c.bin", 0), 1);
  w.Finish();
  return ReadAll(dir / "g.cab");
}

// The first cabinet of a set (names of the next cabinet only) with another
// next-cabinet name, every offset behind it moved along.
Bytes WithNextName(const Bytes& B, const std::string& Name) {
  // With no reserve fields and no previous cabinet, the next cabinet's name starts right behind
  // the 36-byte header; oldEnd is the position after its terminator.
  const size_t oldEnd = CFHEADER_size + std::strlen(reinterpret_cast<const char*>(&B[36])) + 1;
  // Negative for a shorter name: replacing "Set.002" by ".." gives 3 - 8 = -5, and "C:Set.002"
  // gives 10 - 8 = 2. The sums below are therefore done in signed numbers.
  const int32_t delta = int32_t(Name.size() + 1) - int32_t(oldEnd - CFHEADER_size);
  Bytes r(size_t(int64_t(B.size()) + delta));
  std::memcpy(r.data(), B.data(), CFHEADER_size);
  std::memcpy(r.data() + CFHEADER_size, Name.c_str(), Name.size() + 1);
  std::memcpy(r.data() + CFHEADER_size + Name.size() + 1, B.data() + oldEnd, B.size() - oldEnd);
  const size_t folders =
      CFHEADER_size + Name.size() + 1 +
      std::strlen(reinterpret_cast<const char*>(&r[CFHEADER_size + Name.size() + 1])) + 1;
  Put32(&r[CFHEADER_cbCabinet], uint32_t(int32_t(Get32(&r[CFHEADER_cbCabinet])) + delta));
  Put32(&r[CFHEADER_coffFiles], uint32_t(int32_t(Get32(&r[CFHEADER_coffFiles])) + delta));
  // The first four bytes of each 8-byte folder entry are the offset of its data, which moved along
  // with everything behind the name.
  for (uint16_t i = 0; i < Get16(&r[CFHEADER_cFolders]); ++i)
    Put32(&r[folders + 8 * i], uint32_t(int32_t(Get32(&r[folders + 8 * i])) + delta));
  return r;
}

// Without it a changed block would fail at its checksum, with FdiErrCorruptCabinet, and the case
// would not reach the check it is meant for.
void Fix(Bytes& B, const ParsedCab::Block& Blk) {
  // A block whose checksum matches its (changed) data.
  Put32(&B[Blk.At], BlockChecksum(&B[Blk.At], 8, &B[Blk.At + 8], Get16(&B[Blk.At + 4])));
}

} // namespace

// Each case damages a fresh copy of one good cabinet at a single point. The offsets come from
// ParseCab, so the cases do not depend on how well the data compress.
TEST(CabReader, DamagedCabinetsGiveTheirErrors) {
  const Bytes good = GoodCabinet();
  const ParsedCab c = ParseCab(good);
  ASSERT_TRUE(c.Ok);
  ASSERT_EQ(c.Folders.size(), 2u);
  const auto& b0 = c.Folders[0].Blocks[0];
  const auto& s0 = c.Folders[1].Blocks[0];
  // Two folder entries of 8 bytes lie directly before the file entries, hence the 16. Within an
  // entry of the first folder, +4 is the block count and +6 the compression type; within the first
  // file's, +4 is the offset and +8 the folder index.
  const uint32_t folder0 = c.CoffFiles - 16, file0 = c.CoffFiles;

  struct Case {
    const char* Name;
    std::function<void(Bytes&)> Damage;
    int32_t Error;
  } cases[] = {
      {"short header", [](Bytes& B) { B.resize(20); }, FdiErrNotACabinet},
      {"no signature", [](Bytes& B) { B[0] = 'X'; }, FdiErrNotACabinet},
      {"version 1.4", [](Bytes& B) { B[CFHEADER_versionMinor] = 4; }, FdiErrUnknownVersion},
      {"truncated in the data", [&](Bytes& B) { B.resize(b0.At + 100); }, FdiErrCorruptCabinet},
      {"truncated in the entries", [&](Bytes& B) { B.resize(c.CoffFiles + 10); },
       FdiErrCorruptCabinet},
      {"bad checksum", [&](Bytes& B) { B[b0.At + 40] ^= 1; }, FdiErrCorruptCabinet},
      {"folder count beyond the file", [](Bytes& B) { Put16(&B[CFHEADER_cFolders], 0xFFFF); },
       FdiErrCorruptCabinet},
      {"file count beyond the file", [](Bytes& B) { Put16(&B[CFHEADER_cFiles], 5000); },
       FdiErrCorruptCabinet},
      {"first-file offset beyond the file",
       [](Bytes& B) { Put32(&B[CFHEADER_coffFiles], 0x7FFFFFF0); }, FdiErrCorruptCabinet},
      {"data offset beyond the file", [&](Bytes& B) { Put32(&B[folder0], 0x10000000); },
       FdiErrCorruptCabinet},
      {"fewer blocks than the files need", [&](Bytes& B) { Put16(&B[folder0 + 4], 2); },
       FdiErrCorruptCabinet},
      {"no blocks", [&](Bytes& B) { Put16(&B[folder0 + 4], 0); }, FdiErrCorruptCabinet},
      {"folder index beyond the folders", [&](Bytes& B) { Put16(&B[file0 + 8], 7); },
       FdiErrCorruptCabinet},
      {"file offset beyond the folder", [&](Bytes& B) { Put32(&B[file0 + 4], 0x70000000); },
       FdiErrCorruptCabinet},
      {"file of 2 GB", [&](Bytes& B) { Put32(&B[file0], 0x80000000u); }, FdiErrCorruptCabinet},
      {"file running past 4 GB", [&](Bytes& B) { Put32(&B[file0 + 4], 0xFFFFFF00u); },
       FdiErrCorruptCabinet},
      {"name without terminator",
       [&](Bytes& B) {
         // The name follows the 16 fixed bytes of the entry. 300 letters are more than the 256
         // bytes in which the reader looks for a terminator; the cabinet is lengthened if needed,
         // so that the end of the file is not what stops it.
         const size_t at = file0 + 16;
         if (B.size() < at + 300) B.resize(at + 300);
         std::fill(B.begin() + long(at), B.begin() + long(at) + 300, uint8_t('n'));
       },
       FdiErrCorruptCabinet},
      {"unknown compression", [&](Bytes& B) { Put16(&B[folder0 + 6], 7); }, FdiErrBadCompression},
      {"stored block larger than a block",
       [&](Bytes& B) {
         // No Fix here: ReadBlock refuses the size, or the read that comes up short, ahead of the
         // checksum test.
         Put16(&B[s0.At + 4], 40000);
         Put16(&B[s0.At + 6], 40000);
       },
       FdiErrCorruptCabinet},
      {"uncompressed size above 32768",
       [&](Bytes& B) {
         // The checksum covers the size fields too, so it is renewed; the block then passes
         // ReadBlock and is stopped by the size limit in NextBlock.
         Put16(&B[b0.At + 6], 40000);
         Fix(B, b0);
       },
       FdiErrCorruptCabinet},
      {"MSZIP block without its signature",
       [&](Bytes& B) {
         // The first data byte belongs to the signature that the decompressor looks for. With the
         // checksum renewed, the fault is found there and gives the decompression error.
         B[b0.At + 8] = 'X';
         Fix(B, b0);
       },
       FdiErrMdiFail},
      {"block of the wrong size",
       [&](Bytes& B) {
         // The block still decodes to 32768 bytes. As the reader offers MSZIP its whole output
         // buffer, the count that comes back differs from 1000.
         Put16(&B[b0.At + 6], 1000);
         Fix(B, b0);
       },
       FdiErrMdiFail},
      {"stored block of the wrong size",
       [&](Bytes& B) {
         // 5000 stored bytes now claim to be 4999. For stored data both sizes must agree, which
         // the decompressor finds out after the checksum has passed.
         Put16(&B[s0.At + 6], Get16(&B[s0.At + 6]) - 1);
         Fix(B, s0);
       },
       FdiErrMdiFail},
      {"cut block in a lone cabinet",
       [&](Bytes& B) {
         // Size 0 says that the block goes on in the next cabinet, yet three more blocks follow it
         // in this folder, so the reader refuses it before looking for a next cabinet.
         Put16(&B[b0.At + 6], 0);
         Fix(B, b0);
       },
       FdiErrCorruptCabinet},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.Name);
    Bytes b = good;
    k.Damage(b);
    Disk = {{"d.cab", b}};
    Outcome o = ReadCabinet("d.cab");
    EXPECT_FALSE(o.Ok);
    EXPECT_EQ(o.Error, k.Error);
    if (k.Error == FdiErrUnknownVersion) {
      EXPECT_EQ(o.Type, 0x0104) << "the version is the error type";
    }
  }
  // The undamaged cabinet comes last, as proof that the errors above stem from the damage.
  Disk = {{"d.cab", good}};
  Outcome o = ReadCabinet("d.cab");
  EXPECT_TRUE(o.Ok) << o.Error;
  EXPECT_EQ(o.Files, 3);
}

// The names are tried with each path form on Disk, holding a valid second cabinet. If the reader
// did open one, the walk would succeed and the test would fail.
TEST(CabReader, NextCabinetNamesStayInTheFolder) {
  // A set whose first cabinet names its successor with a path: the reader
  // refuses to open it, whatever the file system holds there.
  TempDir dir("evil");
  WriteAll(dir.Path() / "r", RandomBytes(60000, 4));
  // 60000 stored bytes do not fit into one cabinet of 40000, so the file has to run on into a
  // second one.
  TestWriter w(dir / "Set", 40000);
  ASSERT_EQ(w.Add(dir / "r", "r.bin", 0), 1);
  w.Finish();
  ASSERT_EQ(w.Completed.size(), 2u);
  Bytes first = ReadAll(w.Completed[0]), second = ReadAll(w.Completed[1]);
  ParsedCab c = ParseCab(first);
  ASSERT_EQ(c.NextCab, "Set.002");
  // The unchanged name still works after the rewrite.
  Disk = {{"Set.001", WithNextName(first, "Set.002")}, {"Set.002", second}};
  EXPECT_TRUE(ReadCabinet("Set.001").Ok);
  for (const char* evil : {"../Set.002", "a\\Set.002", "C:Set.002", "..", "/tmp/Set.002"}) {
    SCOPED_TRACE(evil);
    Disk = {{"Set.001", WithNextName(first, evil)}, {"Set.002", second}, {evil, second}};
    Opened.clear();
    Outcome o = ReadCabinet("Set.001");
    EXPECT_FALSE(o.Ok);
    EXPECT_EQ(o.Retries, (std::vector<int32_t>{0, FdiErrCabinetNotFound}));
    // The two entries are the two handles on the first cabinet. Nothing else was asked for, so the
    // name was refused before any open.
    EXPECT_EQ(Opened, (std::vector<std::string>{"Set.001", "Set.001"}));
  }
  Disk = {{"Set.001", first}, {"Set.002", second}};
  Outcome o = ReadCabinet("Set.001");
  EXPECT_TRUE(o.Ok) << o.Error;
  EXPECT_EQ(o.Files, 1);
}

// The first cabinet is intact and each damage sits in the second one's header. The error must come
// back through fdie of the repeated request, since the final error code is that of the abort.
TEST(CabReader, WrongNextCabinetIsRefused) {
  TempDir dir("wrong");
  WriteAll(dir.Path() / "r", RandomBytes(60000, 4));
  TestWriter w(dir / "Set", 40000);
  ASSERT_EQ(w.Add(dir / "r", "r.bin", 0), 1);
  w.Finish();
  Bytes first = ReadAll(w.Completed[0]), second = ReadAll(w.Completed[1]);
  struct Case {
    const char* Name;
    std::function<void(Bytes&)> Damage;
    int32_t Error;
  } cases[] = {
      {"other set id", [](Bytes& B) { Put16(&B[CFHEADER_setID], 99); }, FdiErrWrongCabinet},
      {"other number", [](Bytes& B) { Put16(&B[CFHEADER_iCabinet], 5); }, FdiErrWrongCabinet},
      {"other reserve sizes",
       [](Bytes& B) {
         // Reserve fields present: header 0, folder 4, data 0.
         Put16(&B[CFHEADER_flags], Get16(&B[CFHEADER_flags]) | cfhdrRESERVE_PRESENT);
         // Gives folder entries of 12 bytes where the first cabinet has 8. The offsets behind the
         // inserted bytes need no correction, because the reader compares the reserve sizes before
         // it uses them.
         uint8_t r[4] = {0, 0, 4, 0};
         B.insert(B.begin() + CFHEADER_size, r, r + 4);
       },
       FdiErrReserveMismatch},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.Name);
    Bytes b = second;
    k.Damage(b);
    Disk = {{"Set.001", first}, {"Set.002", b}};
    Outcome o = ReadCabinet("Set.001");
    EXPECT_FALSE(o.Ok);
    // The first request carries no error, the second the reason for the refusal; Notify then ends
    // the walk.
    EXPECT_EQ(o.Retries, (std::vector<int32_t>{0, k.Error}));
  }
}

// File b starts at 70000 and ends in the block at 98304. The a entry then asks for offset 0, which
// lies behind the reader, so the folder is started again with the decompressor reset. The contents
// are compared because stale history could still produce the right number of bytes.
TEST(CabReader, AnEarlierFileRestartsItsFolder) {
  // The first two entries swapped: the walk reads b.bin, then goes back to
  // the start of the folder for a.txt.
  TempDir dir("restart");
  Bytes a = TextBytes(70000, 1), b = MixedBytes(30000, 2);
  WriteAll(dir / "a", a);
  WriteAll(dir / "b", b);
  TestWriter w(dir / "g.cab", 0, 0);
  ASSERT_EQ(w.Add(dir / "a", "a.txt", 1), 1);
  ASSERT_EQ(w.Add(dir / "b", "b.bin", 1), 1);
  w.Finish();
  Bytes cab = ReadAll(dir / "g.cab");
  const uint32_t files = Get32(&cab[CFHEADER_coffFiles]);
  // The equal length makes the swap possible in place: both entries take 16 + 6 = 22 bytes,
  // terminator included.
  const size_t entry = CFFILE_size + 6; // both names have five characters
  std::swap_ranges(cab.begin() + files, cab.begin() + files + long(entry),
                   cab.begin() + files + long(entry));
  Disk = {{"s.cab", cab}};
  Written.clear();
  Outcome o = ReadCabinet("s.cab");
  EXPECT_TRUE(o.Ok) << o.Error;
  EXPECT_EQ(Written["a.txt"], a);
  EXPECT_EQ(Written["b.bin"], b);
}

// The header query works on a handle the test opened itself, and the test closes it again. The
// later parts confirm that a wrong version and a file shorter than the header each give their own
// error.
TEST(CabReader, IsCabinetReportsTheHeader) {
  Bytes good = GoodCabinet();
  Disk = {{"g.cab", good}};
  TCabError err{};
  TFdiHandle h = FdiCreate([](uint32_t n) { return std::malloc(n); }, [](void* p) { std::free(p); },
                           Open, Read, Write, Close, Seek, 1, &err);
  TFdiCabinetInfo info{};
  TCabHandle f = Open("g.cab", 0, 0);
  EXPECT_TRUE(FdiIsCabinet(h, f, &info));
  Close(f);
  EXPECT_EQ(info.CabinetSize, good.size());
  EXPECT_EQ(info.FolderCount, 2);
  EXPECT_EQ(info.FileCount, 3);
  EXPECT_EQ(info.SetId, 7);
  EXPECT_EQ(info.HasNext, 0u);
  Bytes v14 = good;
  v14[CFHEADER_versionMinor] = 4;
  Disk["v.cab"] = v14;
  f = Open("v.cab", 0, 0);
  EXPECT_FALSE(FdiIsCabinet(h, f, &info));
  Close(f);
  EXPECT_EQ(err.Code, FdiErrUnknownVersion);
  // Ten bytes cannot fill the 36-byte header, so the read fails before the signature is compared.
  Disk["n.cab"] = Bytes(10, 'M');
  f = Open("n.cab", 0, 0);
  EXPECT_FALSE(FdiIsCabinet(h, f, &info));
  Close(f);
  EXPECT_EQ(err.Code, FdiErrNotACabinet);
  FdiDestroy(h);
}

TEST(CabReader, WalkOfASetFollowsOnlyTheLastEntryOfItsCabinet) {
  // The first cabinet ends in a cut block, whose bytes count only in the
  // second: a and b both run on into it. c begins in the second cabinet and
  // d runs on into the third.
  TempDir dir("walk");
  // The map keeps the names in order, so the files are added as a, b, c, d. With blocks of 32768
  // bytes the second one spans 32768 to 65536 and holds the end of a, at 60000, and the beginning
  // of b. Two such blocks and the headers exceed the cabinet size of 65536, so that block is cut.
  std::map<std::string, Bytes> data = {{"a", RandomBytes(60000, 1)},
                                       {"b", RandomBytes(20000, 2)},
                                       {"c", RandomBytes(3000, 3)},
                                       {"d", RandomBytes(60000, 4)}};
  TestWriter w(dir / "Set", 65536);
  for (auto& [name, bytes] : data) {
    WriteAll(dir.Path() / name, bytes);
    ASSERT_EQ(w.Add(dir / name, name, 0), 1);
  }
  w.Finish();
  ASSERT_EQ(w.Completed.size(), 3u);
  Disk.clear();
  // Stored under the bare file name, since the walk runs with an empty folder and asks for the
  // name found in the header.
  for (size_t i = 0; i < 3; ++i)
    Disk[std::filesystem::path(w.Completed[i]).filename().string()] = ReadAll(w.Completed[i]);

  struct Walk {
    std::string Skip;                  // names answered 0 at their copy notification
    std::vector<std::string> Copied;   // completed files, in order
    std::vector<std::string> Partial;  // files continued from an earlier cabinet
    std::vector<std::string> Cabinets; // cabinet-opened notifications: next cabinet names
  };
  // Has no case for the next-cabinet request, so the default answer 0 tells the reader to go ahead
  // and open it.
  auto notify = [](int32_t Kind, TFdiNotification* N) -> TCabHandle {
    auto& k = *static_cast<Walk*>(N->pv);
    switch (Kind) {
    case FdiNotifyCabinetInfo: k.Cabinets.push_back(N->psz1); return 0;
    case FdiNotifyPartialFile: k.Partial.push_back(N->psz1); return 0;
    case FdiNotifyCopyFile:
      // The names are single letters, so a search in the string is enough: "ab" skips both a and
      // b.
      if (k.Skip.find(N->psz1) != std::string::npos) return 0;
      Current = N->psz1;
      Written[Current].clear();
      return 1;
    case FdiNotifyCloseFile: k.Copied.push_back(N->psz1); return 1;
    default: return 0;
    }
  };
  struct Case {
    const char* Start;
    const char* Skip;
    std::vector<std::string> Copied, Partial;
    // Cabinet-info notifications to expect, the starting cabinet included. The last case counts 2
    // because d, starting in Set.002, leads on to Set.003.
    size_t CabinetsOpened;
  } cases[] = {
      {"Set.001", "", {"a", "b"}, {}, 2}, // stops at c, the first to begin in Set.002
      {"Set.001", "a", {"b"}, {}, 2},     // a's continuation is passed over too
      {"Set.001", "b", {"a"}, {}, 2},     // b is offered again in Set.002, then c ends it
      {"Set.001", "ab", {}, {}, 1},       // nothing needs the second cabinet
      {"Set.002", "", {"c", "d"}, {"a", "b"}, 2},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(std::string(k.Start) + " skipping " + k.Skip);
    Written.clear();
    TCabError err{};
    // A new reader for each case, so no decompressor or reserve sizes carry over from the one
    // before.
    TFdiHandle h =
        FdiCreate([](uint32_t n) { return std::malloc(n); }, [](void* p) { std::free(p); }, Open,
                  Read, Write, Close, Seek, 1, &err);
    Walk walk{k.Skip, {}, {}, {}};
    EXPECT_TRUE(FdiCopy(h, k.Start, "", 0, notify, nullptr, &walk)) << err.Code;
    FdiDestroy(h);
    EXPECT_EQ(walk.Copied, k.Copied);
    EXPECT_EQ(walk.Partial, k.Partial);
    EXPECT_EQ(walk.Cabinets.size(), k.CabinetsOpened);
    // Comparing the bytes also catches a wrong number of passed entries or a wrongly joined block,
    // which the lists of names alone might not show.
    for (auto& name : walk.Copied) EXPECT_EQ(Written[name], data[name]) << name;
  }
}
