// Our cabinets judged by outside tools, and theirs read by us. The tools are
// Linux programs: on a Windows build these tests skip themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "cabinet/CabTestCab.h"

using namespace cabtest;
namespace fs = std::filesystem;

#ifndef _WIN32

namespace {

struct CabSet {
  std::vector<std::string> Cabinets;
  std::map<std::string, Bytes> Files;
};

// Files of every kind, written with one compression; limit 0 gives one cabinet.
CabSet MakeSet(const TempDir& Dir, int32_t Compression, int32_t Limit) {
  CabSet set;
  set.Files = {{"readme.txt", TextBytes(120000, 1)},
               {"tool.exe", MixedBytes(260000, 2)},
               {"empty.dat", {}},
               {"noise.bin", RandomBytes(70000, 3)},
               {"zeros.bin", Bytes(100000, 0)},
               {std::string(251, 'x') + ".txt", TextBytes(2000, 4)}};
  fs::create_directories(Dir.Path() / "src");
  TestWriter w(Dir / (Limit ? "Disk" : "single.cab"), Limit, Limit ? 0x60000003 : 0);
  for (auto& [name, data] : set.Files) {
    std::string src = (Dir.Path() / "src" / name).string();
    WriteAll(src, data);
    EXPECT_EQ(CabinetAddFile(w.S, Str(src), Str(name), 0, Compression, 21), 1) << name;
  }
  w.Finish();
  set.Cabinets = w.Completed;
  for (auto& c : set.Cabinets) {
    if (Limit) {
      EXPECT_LE(fs::file_size(c), uintmax_t(Limit)) << c;
    }
  }
  return set;
}

} // namespace

TEST(CabTools, OurCabinetsPassTheOutsideTools) {
  struct Case {
    int32_t Compression;
    int32_t Limit;
  } cases[] = {{0, 0}, {1, 0}, {3, 0}, {0, 65536}, {1, 65536}, {3, 65536}};
  for (auto& k : cases) {
    SCOPED_TRACE("compression " + std::to_string(k.Compression) + " limit " +
                 std::to_string(k.Limit));
    TempDir dir("tools");
    CabSet set = MakeSet(dir, k.Compression, k.Limit);
    ASSERT_FALSE(set.Cabinets.empty());
    if (k.Limit) {
      ASSERT_GE(set.Cabinets.size(), 3u);
    }
    const std::string first = Quote(set.Cabinets[0]);

    // Every cabinet of a set, each of which cabextract joins to the
    // cabinets before and after it by the names in the headers.
    RunResult r;
    for (auto& cab : set.Cabinets) {
      r = RunCommand("/usr/bin/cabextract -t " + Quote(cab));
      EXPECT_EQ(r.Code, 0) << cab << "\n" << r.Output;
      EXPECT_NE(r.Output.find("All done, no errors"), std::string::npos) << cab << "\n" << r.Output;
    }

    fs::create_directories(dir.Path() / "x");
    r = RunCommand("/usr/bin/cabextract -q -d " + Quote(dir / "x") + " " + first);
    EXPECT_EQ(r.Code, 0) << r.Output;
    for (auto& [name, data] : set.Files) EXPECT_EQ(ReadAll(dir.Path() / "x" / name), data) << name;

    r = RunCommand("/usr/bin/7zz t -tcab " + first);
    EXPECT_EQ(r.Code, 0) << r.Output;
    EXPECT_NE(r.Output.find("Everything is Ok"), std::string::npos) << r.Output;

    // gcab and libarchive read one cabinet at a time and refuse sets:
    // gcab the entries of a folder that spans cabinets, libarchive every
    // cabinet of a set (and, before that, one with more than one entry
    // continued into the next cabinet). That must be their only complaint.
    for (auto& cab : set.Cabinets) {
      r = RunCommand("/usr/bin/gcab -t " + Quote(cab));
      if (r.Code != 0 || k.Limit == 0) {
        EXPECT_EQ(r.Code == 0, k.Limit == 0) << cab << "\n" << r.Output;
        if (r.Code) {
          EXPECT_NE(r.Output.find("Invalid folder index"), std::string::npos) << r.Output;
        }
      }
      r = RunCommand("/usr/bin/bsdtar -tf " + Quote(cab));
      if (r.Code != 0 || k.Limit == 0) {
        EXPECT_EQ(r.Code == 0, k.Limit == 0) << cab << "\n" << r.Output;
        const bool refusesSets =
            r.Output.find("Multivolume cabinet file is unsupported") != std::string::npos ||
            r.Output.find("Invalid CAB header") != std::string::npos;
        EXPECT_TRUE(r.Code == 0 || refusesSets) << r.Output;
      }
    }
    if (!k.Limit) {
      r = RunCommand("/usr/bin/gcab -t " + first);
      for (auto& [name, data] : set.Files)
        EXPECT_NE(r.Output.find(name), std::string::npos) << name;
      // Both extract the single cabinet to the same bytes.
      fs::create_directories(dir.Path() / "g");
      r = RunCommand("cd " + Quote(dir / "g") + " && /usr/bin/gcab -x " + first);
      EXPECT_EQ(r.Code, 0) << r.Output;
      for (auto& [name, data] : set.Files)
        EXPECT_EQ(ReadAll(dir.Path() / "g" / name), data) << name;
      r = RunCommand("/usr/bin/bsdtar -xf " + first + " -C " + Quote(dir / "g") + " && echo ok");
      EXPECT_EQ(r.Code, 0) << r.Output;
      for (auto& [name, data] : set.Files)
        EXPECT_EQ(ReadAll(dir.Path() / "g" / name), data) << name;
    }
  }
}

TEST(CabTools, WeReadCabinetsOfGcab) {
  for (const char* options : {"-c", "-c -z"}) {
    SCOPED_TRACE(options);
    TempDir dir("gcab");
    std::map<std::string, Bytes> files = {{"a.txt", TextBytes(150000, 5)},
                                          {"b.bin", MixedBytes(200000, 6)},
                                          {"c.bin", RandomBytes(40000, 7)},
                                          {"d.dat", {}}};
    std::string names;
    for (auto& [name, data] : files) {
      WriteAll(dir.Path() / name, data);
      names += " " + name;
    }
    RunResult r = RunCommand("cd " + Quote(dir.Path().string()) + " && /usr/bin/gcab " + options +
                             " out.cab" + names);
    ASSERT_EQ(r.Code, 0) << r.Output;
    for (auto& [name, data] : files) {
      Bytes out;
      ASSERT_TRUE(ExtractEntry(dir / "out.cab", name, out)) << name;
      EXPECT_EQ(out, data) << name;
    }
  }
}

#else

TEST(CabTools, OurCabinetsPassTheOutsideTools) {
  GTEST_SKIP() << "the tools are Linux programs";
}
TEST(CabTools, WeReadCabinetsOfGcab) {
  GTEST_SKIP() << "gcab is a Linux program";
}

#endif
