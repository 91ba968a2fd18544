// Mapped files, the file pack, DllRegisterServer and folder search under Wine.
#include "sys/FilesUt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sys/FilesUt_testutil.h"
#include "text/TextTestUtil.h"

namespace {

class FilesUtMap : public FilesTempDirTest {
protected:
  // The result of ReadFileToStr is not checked, so a failed read shows up as a text mismatch in
  // the calling test.
  std::string Read(const Str& f) {
    Str t;
    ReadFileToStr(f, fmReadShared, t);
    return S(t);
  }
  FILETIME MakeTime(WORD year) {
    // The fields are year, month, day of week, day, hour, minute, second, millisecond.
    // SystemTimeToFileTime ignores the day of week, so 0 does for any year.
    SYSTEMTIME st = {year, 6, 0, 15, 12, 30, 0, 0};
    FILETIME t;
    SystemTimeToFileTime(&st, &t);
    return t;
  }
};

// The file handle is compared with INVALID_HANDLE_VALUE and the mapping with null, because
// CreateFile and CreateFileMapping report failure by different values.
bool NoHandles(const TMappedFileInfo& m) {
  return m.File == INVALID_HANDLE_VALUE && !m.Mapping && !m.View && m.ViewSize == 0;
}

TEST_F(FilesUtMap, MapReadWriteAndFailures) {
  Str f = Path("m.bin");
  ASSERT_EQ(WriteStrToFile(f, "mapped bytes", fmReadWriteCreate), 0);
  TMappedFileInfo m;
  ASSERT_TRUE(MapFileForRead(f, m));
  EXPECT_EQ(m.FileSize, 12u);
  EXPECT_EQ(m.ViewSize, 12u);
  EXPECT_EQ(m.ImageFields[1], 1u);
  // The view holds the file's bytes without a closing zero, so the length 12 has to be given.
  EXPECT_EQ(std::string(static_cast<char*>(m.View), 12), "mapped bytes");
  UnmapFile(m);
  // UnmapFile also resets the record, which lets the same m serve for the next mapping.
  EXPECT_TRUE(NoHandles(m));

  ASSERT_TRUE(MapFileForReadWrite(f, m));
  // A change in the view reaches the file itself; its length stays at 12.
  static_cast<char*>(m.View)[0] = 'M';
  UnmapFile(m);
  EXPECT_EQ(Read(f), "Mapped bytes");

  // An empty file and a missing one do not map, and nothing stays open.
  Str empty = Path("empty.bin");
  // Windows cannot create a mapping over a file of length 0, so this call fails after the file has
  // been opened.
  ASSERT_EQ(WriteStrToFile(empty, "", fmReadWriteCreate), 0);
  EXPECT_FALSE(MapFileForRead(empty, m));
  EXPECT_TRUE(NoHandles(m));
  EXPECT_TRUE(DeleteFileForced(empty)); // no handle left holding it
  EXPECT_FALSE(MapFileForRead(Path("missing.bin"), m));
  EXPECT_TRUE(NoHandles(m));
}

TEST_F(FilesUtMap, AppendThroughMapping) {
  Str f = Path("a.bin");
  ASSERT_EQ(WriteStrToFile(f, "12345", fmReadWriteCreate), 0);
  // The existing 5 bytes stay and 10 follow, 15 in all.
  ASSERT_TRUE(AppendToFileMapped(f, "abcdefghij", 10));
  EXPECT_EQ(Read(f), "12345abcdefghij");
  Str g = Path("new.bin");
  // A target that does not exist is created, while an append of 0 bytes is refused below.
  ASSERT_TRUE(AppendToFileMapped(g, "xyz", 3));
  EXPECT_EQ(Read(g), "xyz");
  EXPECT_FALSE(AppendToFileMapped(g, "xyz", 0));
}

// The filter is given the name stored in the pack, not the target path; true lets the record
// through.
bool RefuseFirst(const Str& name, void*) {
  return S(name) != "a.txt";
}

TEST_F(FilesUtMap, PackRestoresContentTimesAndAttributes) {
  ASSERT_TRUE(CreateFolder(Path("in")));
  Str a = Path("in\\a.txt"), b = Path("in\\b.bin"), pack = Path("files.pak");
  ASSERT_EQ(WriteStrToFile(a, "alpha", fmReadWriteCreate), 0);
  // The explicit length keeps the zero byte inside the content, so the test also covers binary
  // data.
  ASSERT_EQ(WriteStrToFile(b, Str("b\0e\xff", 4), fmReadWriteCreate), 0);
  // Two different years make a mix-up of the two stamps visible.
  FILETIME ta = MakeTime(2003), tb = MakeTime(2011);
  ASSERT_TRUE(SetFileTimeByName(a, ta, 0));
  ASSERT_TRUE(SetFileTimeByName(b, tb, 0));
  // This comes after the content and time are set, because a read-only file cannot be opened for
  // writing.
  ASSERT_TRUE(SetFileAttr(b, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(AddFileToPack(a, pack, fmReadShared, "a.txt"));
  // The stored name is independent of the source path: b lies in 'in' but is packed below 'sub'.
  ASSERT_TRUE(AddFileToPack(b, pack, fmReadShared, "sub\\b.bin"));
  EXPECT_FALSE(AddFileToPack(Path("missing"), pack, fmReadShared, "m"));
  // Each record has 24 fixed bytes, then name with its zero byte and content: 24+6+5 = 35 and
  // 24+10+4 = 38, together 73. The refused file has added nothing.
  EXPECT_EQ(GetFileSize32(pack), 2u * 24 + 6 + 5 + 10 + 4);

  // The target of a.txt exists read-only: it is replaced all the same.
  ASSERT_TRUE(CreateFolder(Path("out")));
  Str outA = Path("out\\a.txt"), outB = Path("out\\sub\\b.bin");
  ASSERT_EQ(WriteStrToFile(outA, "old", fmReadWriteCreate), 0);
  ASSERT_TRUE(SetFileAttr(outA, FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(ExtractPack(pack, Path("out"), nullptr, nullptr), 2);
  EXPECT_EQ(Read(outA), "alpha");
  // Nothing here creates out\sub, so extraction has to make the folder itself.
  EXPECT_EQ(Read(outB), std::string("b\0e\xff", 4));
  FILETIME t;
  ASSERT_TRUE(GetFileTimeByName(outA, t, 0));
  EXPECT_EQ(CompareFileTime(&t, &ta), 0);
  ASSERT_TRUE(GetFileTimeByName(outB, t, 0));
  EXPECT_EQ(CompareFileTime(&t, &tb), 0);
  // The mask leaves out other attributes, such as archive, that the file system may set.
  EXPECT_EQ(GetFileAttr(outB) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(Entries("out"), (std::vector<std::string>{"a.txt", "sub"}));

  // A filter that refuses the first path: only the second is written.
  EXPECT_EQ(ExtractPack(pack, Path("filtered"), RefuseFirst, nullptr), 1);
  EXPECT_EQ(Entries("filtered"), (std::vector<std::string>{"sub"}));

  // A cut pack restores what is whole.
  Str cut = Path("cut.pak");
  Str bytes;
  ReadFileToStr(pack, fmReadShared, bytes);
  // Of 73 bytes 70 remain. The first record takes 35, and the 35 left are too few for the second,
  // which states a length of 38.
  ASSERT_EQ(WriteFileData(cut, bytes.Ptr(), 0, bytes.Length() - 3, fmReadWriteCreate), 0);
  EXPECT_EQ(ExtractPack(cut, Path("cutout"), nullptr, nullptr), 1);
}

TEST_F(FilesUtMap, PackRefusesNamesOutsideItsFolder) {
  // The names climb with '..', start at a root, a drive or a share, name a device or a stream, or
  // end in a separator. IsSafeRelativeName returns false for each of them.
  const char* hostile[] = {"..\\evil1.txt",
                           "sub\\..\\..\\evil2.txt",
                           "\\evil3.txt",
                           "C:\\evil4.txt",
                           "C:evil5.txt",
                           "\\\\srv\\sh\\evil6.txt",
                           "CON",
                           "aux.txt",
                           "ok.txt:stream",
                           "nul\\x.txt",
                           "..",
                           "sub\\"};
  Str pack;
  uint8_t stamp[FileStampSize] = {};
  // The attributes are a little-endian number at offset 8 of the stamp, so its low byte is enough
  // for this flag.
  stamp[8] = FILE_ATTRIBUTE_ARCHIVE;
  for (const char* name : hostile) {
    Str rec;
    // MakePackRecord accepts these names, so the refusal tested here has to come from ExtractPack.
    ASSERT_TRUE(MakePackRecord(name, "bad", 3, stamp, rec));
    pack += rec;
  }
  // The good record stands last: it is reached only if a refused name is skipped and does not end
  // the walk.
  Str good;
  ASSERT_TRUE(MakePackRecord("fine.txt", "good", 4, stamp, good));
  pack += good;
  Str file = Path("hostile.pak");
  ASSERT_EQ(WriteStrToFile(file, pack, fmReadWriteCreate), 0);
  ASSERT_TRUE(CreateFolder(Path("target")));
  EXPECT_EQ(ExtractPack(file, Path("target"), nullptr, nullptr), 1);
  EXPECT_EQ(Entries("target"), (std::vector<std::string>{"fine.txt"}));
  // The parent folder is listed too, since the names with '..' would have landed there.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"hostile.pak", "target"}));
}

TEST_F(FilesUtMap, PackKeepsATargetItCannotReplace) {
  Str src = Path("src.txt"), pack = Path("p.pak");
  ASSERT_EQ(WriteStrToFile(src, "new", fmReadWriteCreate), 0);
  ASSERT_TRUE(AddFileToPack(src, pack, fmReadShared, "held.txt"));
  ASSERT_TRUE(CreateFolder(Path("t")));
  Str held = Path("t\\held.txt");
  ASSERT_EQ(WriteStrToFile(held, "old", fmReadWriteCreate), 0);
  // The handle shares reading only, so while it is open the file can be neither overwritten,
  // renamed nor deleted.
  HANDLE h =
      CreateFileA(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ExtractPack(pack, Path("t"), nullptr, nullptr), 0);
  CloseHandle(h);
  EXPECT_EQ(Read(held), "old");
  EXPECT_EQ(Entries("t"), (std::vector<std::string>{"held.txt"})); // no temporary left
}

TEST_F(FilesUtMap, DllRegisterServerExport) {
  // One process cannot run code of both architectures, so the answer must not depend on loading
  // the DLL for execution.
  EXPECT_TRUE(HasDllRegisterServer(FixtureDll("x86_64")));
  EXPECT_TRUE(HasDllRegisterServer(FixtureDll("i686")));
  // The bytes alone are not enough: the name must be exported.
  Str text = Path("text.dll");
  ASSERT_EQ(WriteStrToFile(text, "MZ DllRegisterServer", fmReadWriteCreate), 0);
  EXPECT_FALSE(HasDllRegisterServer(text));
  // The test program is a real image that carries the name in its string literals, but it does not
  // export it.
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  EXPECT_FALSE(HasDllRegisterServer(self));
  EXPECT_FALSE(HasDllRegisterServer(Path("missing.dll")));
}

// The three callbacks share this record through the user pointer: Seen and Events are their
// output, while StopAt, EndListingAt and SkipFolder tell them, by path relative to Base, where to
// interfere.
struct ScanLog {
  std::string Base;
  std::vector<std::string> Seen, Events;
  std::string StopAt, EndListingAt, SkipFolder;
};

std::string Rel(const ScanLog& l, const Str& full) {
  std::string f = S(full);
  // A path outside Base is returned in full, so it stands out in a failed comparison.
  return f.compare(0, l.Base.size(), l.Base) == 0 ? f.substr(l.Base.size()) : f;
}
int32_t OnMatch(const Str& full, uint32_t, void* user, int32_t level) {
  auto* l = static_cast<ScanLog*>(user);
  std::string r = Rel(*l, full);
  // The match is logged before the return value is chosen, so the file that stops a search is
  // itself in Seen. An entry looks like 'sub\c.txt@1'.
  l->Seen.push_back(r + "@" + std::to_string(level));
  if (r == l->StopAt) return 0;
  if (r == l->EndListingAt) return -1;
  return 1;
}
int32_t OnEntry(const Str& full, uint32_t, void* user, int32_t level) {
  auto* l = static_cast<ScanLog*>(user);
  l->Events.push_back(Rel(*l, full) + "@" + std::to_string(level));
  return 1;
}
int32_t OnFolder(const Str& full, uint32_t, void* user, int32_t) {
  auto* l = static_cast<ScanLog*>(user);
  // With -1 the folder is not entered, so what lies deeper is lost as well.
  return Rel(*l, full) == l->SkipFolder ? -1 : 1;
}

// Folders list in the order the file system keeps, so the walks are
// compared as sets, and their order only where the flags decide it.
TEST_F(FilesUtMap, ScanFilesWalksFoldersByFlagsAndDepth) {
  for (const char* d : {"top", "top\\sub", "top\\sub\\deep", "top\\sys", "top\\zz"})
    ASSERT_TRUE(CreateFolder(Path(d)));
  for (const char* f : {"top\\a.txt", "top\\b.log", "top\\sub\\c.txt", "top\\sub\\c2.txt",
                        "top\\sub\\deep\\d.txt", "top\\sys\\e.txt", "top\\zz\\f.txt"})
    ASSERT_EQ(WriteStrToFile(Path(f), "x", fmReadWriteCreate), 0);
  ASSERT_TRUE(SetFileAttr(Path("top\\sys"), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY));
  const uint32_t files = 0x8000 | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL;
  Str txt = Path("top\\*.txt"), all = Path("top\\*");

  ScanLog last;
  // The log is passed by value, so each run starts from the caller's settings with its own lists.
  // The sorted copy is returned, and 'last' keeps the call order for the checks further down.
  auto run = [&](const Str& mask, uint32_t flags, int32_t depth, ScanLog log,
                 bool expectDone = true) {
    log.Base = S(Path("top")) + "\\";
    EXPECT_EQ(ScanFiles(mask, flags, depth, OnMatch, OnEntry, OnFolder, &log), expectDone);
    last = log;
    std::vector<std::string> seen = log.Seen;
    std::sort(seen.begin(), seen.end());
    return seen;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(run(txt, files, 0, {}), V{"a.txt@0"});
  // Depth 0 sets no limit, as the match at level 2 shows. The system folder is left out until
  // ScanSystemFolders is given.
  EXPECT_EQ(run(txt, files | ScanSubfolders, 0, {}),
            (V{"a.txt@0", "sub\\c.txt@1", "sub\\c2.txt@1", "sub\\deep\\d.txt@2", "zz\\f.txt@1"}));
  EXPECT_EQ(run(txt, files | ScanSubfolders | ScanSystemFolders, 0, {}),
            (V{"a.txt@0", "sub\\c.txt@1", "sub\\c2.txt@1", "sub\\deep\\d.txt@2", "sys\\e.txt@1",
               "zz\\f.txt@1"}));
  // A depth of 2 covers levels 0 and 1, so sub\deep is not searched.
  EXPECT_EQ(run(txt, files | ScanSubfolders, 2, {}),
            (V{"a.txt@0", "sub\\c.txt@1", "sub\\c2.txt@1", "zz\\f.txt@1"}));
  ScanLog skip;
  skip.SkipFolder = "sub";
  EXPECT_EQ(run(txt, files | ScanSubfolders, 0, skip), (V{"a.txt@0", "zz\\f.txt@1"}));

  // -1 in a subfolder ends that folder (and what lies below it); the search
  // goes on in the parent. 0 ends the whole search.
  ScanLog endSub;
  endSub.EndListingAt = "sub\\c.txt";
  V seen = run(txt, files | ScanSubfolders, 0, endSub);
  EXPECT_NE(std::find(seen.begin(), seen.end(), "zz\\f.txt@1"), seen.end());
  EXPECT_EQ(std::find(seen.begin(), seen.end(), "sub\\deep\\d.txt@2"), seen.end());
  EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                          [](const std::string& e) { return e.rfind("sub\\", 0) == 0; }),
            1);
  ScanLog stop;
  stop.StopAt = "a.txt";
  // The folder 'top' has one .txt file and its subfolders come later, so the result does not
  // depend on the listing order.
  EXPECT_EQ(run(txt, files | ScanSubfolders, 0, stop, false), V{"a.txt@0"});

  // Without 0x20000000 the subfolders follow all entries of their folder;
  // with it a folder is walked where the listing meets it.
  run(all, files | ScanSubfolders, 0, {});
  // Levels here have one digit, so the last character of an event is its level.
  auto firstDeeper = std::find_if(last.Events.begin(), last.Events.end(),
                                  [](const std::string& e) { return e.back() != '0'; });
  EXPECT_TRUE(std::all_of(firstDeeper, last.Events.end(),
                          [](const std::string& e) { return e.back() != '0'; }));
  EXPECT_EQ(run(all, files | ScanSubfolders | ScanDescendAtOnce, 0, {}),
            (V{"a.txt@0", "b.log@0", "sub\\c.txt@1", "sub\\c2.txt@1", "sub\\deep\\d.txt@2",
               "zz\\f.txt@1"}));
  auto sub = std::find(last.Events.begin(), last.Events.end(), "sub@0");
  // Both iterators are checked first, because sub[1] is read below.
  ASSERT_NE(sub, last.Events.end());
  ASSERT_NE(sub + 1, last.Events.end());
  EXPECT_EQ(sub[1].back(), '1') << sub[1];

  // Folders match a folder mask; '.' and '..' never do.
  EXPECT_EQ(run(all, FILE_ATTRIBUTE_DIRECTORY, 0, {}), (V{"sub@0", "sys@0", "zz@0"}));
  EXPECT_FALSE(ScanFiles(txt, files, 0, nullptr, nullptr, nullptr, nullptr));
}

} // namespace
