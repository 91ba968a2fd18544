// Limits of the writer: cabinet sizes, disks, and the format's 16- and 32-bit
// fields.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "cabinet/CabTestCab.h"

using namespace cabtest;
namespace fs = std::filesystem;

namespace {

// The first cabinet of the set that holds the entry.
bool ExtractFromSet(const std::vector<std::string>& Set, const std::string& Entry, Bytes& Out) {
  for (auto& cab : Set)
    if (ExtractEntry(cab, Entry, Out)) return true;
  return false;
}

} // namespace

TEST(CabWriterLimits, SmallLimitsKeepEveryCabinetWithin) {
  for (int32_t limit : {1200, 3000, 10000, 33000, 70000}) {
    SCOPED_TRACE(limit);
    TempDir dir("small");
    std::vector<Bytes> data;
    TestWriter w(dir / "S", limit);
    for (size_t i = 0; i < 8; ++i) {
      data.push_back(i % 3 == 0 ? RandomBytes(9000 + 7000 * i, uint32_t(i))
                                : MixedBytes(5000 + 11000 * i, uint32_t(i)));
      WriteAll(dir / Numbered("f", i), data.back());
      ASSERT_EQ(w.Add(dir / Numbered("f", i), Numbered("entry", i), int32_t(i % 2)), 1)
          << w.S.Error.Code;
    }
    w.Finish();
    ASSERT_GE(w.Completed.size(), 2u);
    for (size_t k = 0; k < w.Completed.size(); ++k) {
      uintmax_t size = fs::file_size(w.Completed[k]);
      EXPECT_LE(size, uintmax_t(limit)) << w.Completed[k];
      // A split fills its cabinet, but for the room kept for the names of
      // a next cabinet: no cabinet gets only the crumbs of a disk.
      if (k + 1 < w.Completed.size()) {
        EXPECT_GT(size + 600, uintmax_t(limit)) << w.Completed[k];
      }
    }
    for (size_t i = 0; i < data.size(); ++i) {
      Bytes out;
      ASSERT_TRUE(ExtractFromSet(w.Completed, Numbered("entry", i), out)) << i;
      EXPECT_EQ(out, data[i]) << i;
    }
  }
}

TEST(CabWriterLimits, LimitBelowTheFixedPartsIsRefused) {
  TempDir dir("tiny");
  WriteAll(dir / "f", TextBytes(3000, 1));
  TestWriter w(dir / "T", 60);
  EXPECT_EQ(w.Add(dir / "f", std::string(200, 'n')), 0);
  EXPECT_EQ(w.S.Error.Code, FciErrFormatLimit);
  EXPECT_TRUE(w.Completed.empty()) << "no cabinet beyond its limit was written";
}

TEST(CabWriterLimits, AskedNextCabinetSharesTheDisk) {
  // A cabinet closed on request leaves room on its disk; the next cabinet
  // gets that room, the one after it a fresh disk.
  TempDir dir("ask");
  WriteAll(dir / "a", RandomBytes(20000, 1));
  WriteAll(dir / "b", RandomBytes(150000, 2));
  TestWriter w(dir / "D", 100000);
  ASSERT_EQ(w.Add(dir / "a", "a", 0), 1);
  ASSERT_EQ(
      CabEngine.FciFlushCabinet(w.S.Handle, true, w.S.Routines.NextCabinet, w.S.Routines.Status),
      1);
  ASSERT_EQ(w.Completed.size(), 1u);
  const uintmax_t first = fs::file_size(w.Completed[0]);
  ASSERT_EQ(w.Add(dir / "b", "b", 0), 1);
  w.Finish();
  ASSERT_EQ(w.Completed.size(), 3u);
  EXPECT_LE(first + fs::file_size(w.Completed[1]), 100000u);
  EXPECT_GT(first + fs::file_size(w.Completed[1]), 99000u);
  EXPECT_LE(fs::file_size(w.Completed[2]), 100000u);
  Bytes out;
  ASSERT_TRUE(ExtractFromSet(w.Completed, "b", out));
  EXPECT_EQ(out, RandomBytes(150000, 2));
}

TEST(CabWriterLimits, IncompressibleBlocksStayWithin32KPlus12) {
  TempDir dir("incomp");
  Bytes data = RandomBytes(200000, 5);
  WriteAll(dir / "r", data);
  TestWriter w(dir / "r.cab", 0, 0);
  ASSERT_EQ(w.Add(dir / "r", "r", 1), 1);
  w.Finish();
  ParsedCab c = ParseCab(ReadAll(dir / "r.cab"));
  ASSERT_TRUE(c.Ok);
  ASSERT_EQ(c.Folders.size(), 1u);
  for (auto& b : c.Folders[0].Blocks) EXPECT_LE(b.Cb, 32768 + 12);
  Bytes out;
  ASSERT_TRUE(ExtractEntry(dir / "r.cab", "r", out));
  EXPECT_EQ(out, data);
}

namespace {

// Routines that pretend: a source of endless zeros, files that swallow.
TCabHandle FakeOpen(const char*, int32_t, int32_t, int32_t*, void*) {
  return 1;
}
int32_t FakeRead(TCabHandle H, void* Buf, int32_t N, int32_t*, void*) {
  if (H != 2) return 0;
  std::memset(Buf, 0, size_t(N));
  return N;
}
int32_t FakeWrite(TCabHandle, const void*, int32_t N, int32_t*, void*) {
  return N;
}
int32_t FakeClose(TCabHandle, int32_t*, void*) {
  return 0;
}
int32_t FakeSeek(TCabHandle, int32_t, int32_t, int32_t*, void*) {
  return 0;
}
int32_t FakeDelete(const char*, int32_t*, void*) {
  return 0;
}
bool FakeTemp(char* Buf, int32_t, void*) {
  std::strcpy(Buf, "temp");
  return true;
}
TCabHandle EndlessSource(const char*, uint16_t* D, uint16_t* T, uint16_t* A, int32_t*, void*) {
  *D = *T = *A = 0;
  return 2;
}

} // namespace

TEST(CabWriterLimits, SizesOf2GBAreRefusedNotWrapped) {
  TCabError err{};
  TCabParams p{};
  p.FolderThreshold = 0x7FFFFFFF;
  p.SizeLimit = 0x7FFFFFFF;
  TFciHandle h = FciCreate(
      &err, nullptr, [](uint32_t n) { return std::malloc(n); }, [](void* b) { std::free(b); },
      FakeOpen, FakeRead, FakeWrite, FakeClose, FakeSeek, FakeDelete, FakeTemp, &p, nullptr);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(FciAddFile(h, "endless", "big.bin", false, nullptr, nullptr, EndlessSource, 0), 0);
  EXPECT_EQ(err.Code, FciErrFormatLimit);
  EXPECT_EQ(err.Flag, 1);
  FciDestroy(h);
}

TEST(CabWriterLimits, ReserveAreasAndExplicitFolders) {
  // The session layer never asks for reserves; the writer still lays them
  // out so that the reader and cabextract find everything.
  TempDir dir("reserve");
  Bytes a = TextBytes(50000, 1), b = MixedBytes(40000, 2);
  WriteAll(dir / "a", a);
  WriteAll(dir / "b", b);
  TestWriter w(dir / "r.cab", 0, 0);
  ASSERT_EQ(CabEngine.FciDestroy(w.S.Handle), 1);
  w.S.Params.HeaderReserve = 20;
  w.S.Params.FolderReserve = 4;
  w.S.Params.DataReserve = 8;
  const TCabWriterRoutines& r = w.S.Routines;
  w.S.Handle = FciCreate(&w.S.Error, r.FilePlaced, r.Alloc, r.Free, r.Open, r.Read, r.Write,
                         r.Close, r.Seek, r.Delete, r.TempName, &w.S.Params, &w.S);
  ASSERT_NE(w.S.Handle, nullptr);
  ASSERT_EQ(w.Add(dir / "a", "a.txt"), 1);
  ASSERT_EQ(FciFlushFolder(w.S.Handle, r.NextCabinet, r.Status), 1);
  ASSERT_EQ(w.Add(dir / "b", "b.bin"), 1);
  w.Finish();
  Bytes cab = ReadAll(dir / "r.cab");
  ASSERT_GT(cab.size(), 40u);
  EXPECT_EQ(cabfmt::Get16(&cab[cabfmt::CFHEADER_flags]) & cabfmt::cfhdrRESERVE_PRESENT, 4);
  EXPECT_EQ(cabfmt::Get16(&cab[cabfmt::CFHEADER_cbCFHeader]), 20);
  EXPECT_EQ(cab[cabfmt::CFHEADER_cbCFFolder], 4);
  EXPECT_EQ(cab[cabfmt::CFHEADER_cbCFData], 8);
  EXPECT_EQ(cabfmt::Get16(&cab[cabfmt::CFHEADER_cFolders]), 2) << "the explicit folder flush";
  Bytes out;
  ASSERT_TRUE(ExtractEntry(dir / "r.cab", "a.txt", out));
  EXPECT_EQ(out, a);
  ASSERT_TRUE(ExtractEntry(dir / "r.cab", "b.bin", out));
  EXPECT_EQ(out, b);
#ifndef _WIN32
  RunResult t = RunCommand("/usr/bin/cabextract -t " + Quote(dir / "r.cab"));
  EXPECT_EQ(t.Code, 0) << t.Output;
#endif
}

TEST(CabWriterLimits, ClosedCabinetsKeepLimitAndEndInACutBlock) {
  // 1: a folder flushed while its cabinet stays open leaves 3 bytes; the
  //    names of the next cabinet, written when the cabinet closes later,
  //    must still fit.
  // 2: the first block fills the cabinet but for 5 bytes, too few for any
  //    of the next block; the set must still end the cabinet in a cut block.
  struct Case {
    const char* Name;
    int32_t Limit;
    std::vector<std::pair<int32_t, int32_t>> Files; // size, compression
  } cases[] = {
      {"names after an open flush", 36 + 8 + 18 + 8 + 2000 + 3, {{2000, 0}, {3000, 1}}},
      {"no byte for the next block", 36 + 8 + 8 + 18 + 8 + 32768 + 5, {{40000, 0}}},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.Name);
    TempDir dir("close");
    TestWriter w(dir / "S", k.Limit);
    std::vector<Bytes> data;
    for (size_t i = 0; i < k.Files.size(); ++i) {
      data.push_back(RandomBytes(size_t(k.Files[i].first), uint32_t(i)));
      WriteAll(dir / Numbered("f", i), data.back());
      ASSERT_EQ(w.Add(dir / Numbered("f", i), "f", k.Files[i].second), 1) << w.S.Error.Code;
    }
    w.Finish();
    ASSERT_GE(w.Completed.size(), 2u);
    for (size_t c = 0; c < w.Completed.size(); ++c) {
      Bytes b = ReadAll(w.Completed[c]);
      EXPECT_LE(b.size(), size_t(k.Limit)) << w.Completed[c];
      ParsedCab p = ParseCab(b);
      ASSERT_TRUE(p.Ok);
      if (c + 1 < w.Completed.size()) {
        ASSERT_FALSE(p.Folders.empty());
        EXPECT_EQ(p.Folders.back().Blocks.back().Uncomp, 0) << w.Completed[c];
      }
    }
#ifndef _WIN32
    RunResult t = RunCommand("/usr/bin/cabextract -t " + Quote(w.Completed[0]));
    EXPECT_EQ(t.Code, 0) << t.Output;
#endif
  }
}
