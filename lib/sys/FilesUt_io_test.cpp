// File access, times, folders, volumes and version information under Wine.
#include "sys/FilesUt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sys/FilesUt_testutil.h"
#include "sys/SysUt.h"
#include "sys/TimeUt.h"
#include "text/Memory.h"
#include "text/TextTestUtil.h"

namespace {

// Works on real files below the folder of FilesTempDirTest, with names built by Path(). gtest
// makes a new fixture object for each test, so a test sets up the files and folders it needs
// itself.
class FilesUtIo : public FilesTempDirTest {};

TEST_F(FilesUtIo, OpenByModeCreatesAndReportsErrors) {
  Str f = Path("new.txt");
  // fmReadShared does not create the file. The failed open leaves its error for GetLastFileError,
  // and the successful open below sets it back to 0.
  EXPECT_EQ(OpenFileByMode(f, fmReadShared), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastFileError(), static_cast<uint32_t>(ERROR_FILE_NOT_FOUND));
  HANDLE h = OpenFileByMode(f, fmReadWriteCreate);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastFileError(), 0u);
  CloseHandle(h);
  // Create-new fails on an existing file; the attribute bits reach a new one.
  EXPECT_EQ(OpenFileByMode(f, fmWrite | fmCreateNew), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastFileError(), static_cast<uint32_t>(ERROR_FILE_EXISTS));
  Str ro = Path("ro.txt");
  h = OpenFileByMode(ro, fmWrite | fmCreateNew | 0x100 | 0x80);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  // The mask leaves out other bits, such as archive, that the file system may set on a new file.
  EXPECT_EQ(GetFileAttr(ro) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  Str letters;
  FileAttrLetters(GetFileAttr(ro), letters);
  // The two letters must stand side by side with R first; letters for other attributes may come
  // before or after them.
  EXPECT_NE(S(letters).find("RH"), std::string::npos);
}

TEST_F(FilesUtIo, WholeFilesAndTruncation) {
  Str f = Path("w.txt");
  ASSERT_EQ(WriteStrToFile(f, "a longer first text", fmReadWriteCreate), 0);
  // fmOpenAlways keeps the existing bytes, so the write itself has to cut the file after the new
  // text. Without that the result would be "shortger first text", 19 bytes long instead of 5.
  ASSERT_EQ(WriteStrToFile(f, "short", fmWriteShared | fmOpenAlways), 0);
  Str text;
  ReadFileToStr(f, fmReadShared, text);
  EXPECT_EQ(S(text), "short");
  EXPECT_EQ(GetFileSize32(f), 5u);
  // The missing parent folder is not created on the way; the write reports -1 instead of 0.
  EXPECT_EQ(WriteStrToFile(Path("nofolder\\x.txt"), "x", fmReadWriteCreate), -1);
  // text still holds "short" from the read above, so the empty result shows that a failed read
  // clears the target string.
  ReadFileToStr(Path("missing.txt"), fmReadShared, text);
  EXPECT_TRUE(text.Empty());

  void* data = nullptr;
  int32_t size = 0;
  ASSERT_TRUE(ReadWholeFile(f, data, size, fmReadShared));
  ASSERT_EQ(size, 5);
  EXPECT_EQ(std::string(static_cast<char*>(data), 5), "short");
  // The stamp goes behind the data.
  ASSERT_TRUE(AppendFileStamp(data, size, f));
  // Both data and size go in by reference, and size now counts the stamp as well as the 5 bytes of
  // the file.
  EXPECT_EQ(size, 5 + FileStampSize);
  uint32_t attrs;
  // The attributes lie 8 bytes into the stamp, here at offset 5 + 8 = 13. That is not aligned for
  // a uint32_t, hence the memcpy.
  std::memcpy(&attrs, static_cast<uint8_t*>(data) + 5 + 8, 4);
  EXPECT_EQ(attrs, GetFileAttr(f));
  MemFree(data);
  // data still holds the address just freed. A failed read has to reset pointer and size, or a
  // caller that frees on the way out would free the old block twice.
  EXPECT_FALSE(ReadWholeFile(Path("missing.txt"), data, size, fmReadShared));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0);

  TMemBufInfo buf;
  InitByteBuf(buf);
  ASSERT_TRUE(ReadFileToBuf(f, buf, fmReadShared));
  EXPECT_EQ(buf.Size, 5);
  EXPECT_EQ(buf.Count, 5);
  Str g = Path("g.bin");
  ASSERT_EQ(WriteBufToFile(g, buf, fmReadWriteCreate), 0);
  ReadFileToStr(g, fmReadShared, text);
  EXPECT_EQ(S(text), "short");
  ClearBuf(buf);
}

TEST_F(FilesUtIo, RangesAndShortReads) {
  Str f = Path("r.bin");
  ASSERT_EQ(WriteStrToFile(f, "0123456789", fmReadWriteCreate), 0);
  HANDLE h = OpenFileByMode(f, fmReadWrite);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  Str t;
  // The numbers are offset and count. Four bytes from offset 3 leave the position at 7, which is
  // where the next read goes on.
  EXPECT_EQ(ReadFileRange(h, 3, 4, SeekFromStart, t), 4);
  EXPECT_EQ(S(t), "3456");
  EXPECT_EQ(ReadFileRange(h, 0, 2, 0, t), 2); // on from the current position
  EXPECT_EQ(S(t), "78");
  // A count of -1 reads up to the end: from offset 4 of 10 bytes that makes 6.
  EXPECT_EQ(ReadFileRange(h, 4, -1, SeekFromStart, t), 6);
  EXPECT_EQ(S(t), "456789");
  // From the end the offset is negative: -3 starts at 10 - 3 = 7.
  EXPECT_EQ(ReadFileRange(h, -3, -1, SeekFromEnd, t), 3);
  EXPECT_EQ(S(t), "789");
  // A short read keeps the length asked for, zeros behind the bytes that
  // are there, and says how many there were.
  EXPECT_EQ(ReadFileRange(h, 6, 8, SeekFromStart, t), 4);
  // The length 8 has to be given, because a std::string built from the bare literal would stop at
  // the first zero.
  EXPECT_EQ(S(t), std::string("6789\0\0\0\0", 8));
  EXPECT_EQ(GetLastFileError(), static_cast<uint32_t>(ERROR_HANDLE_EOF));
  // Starting behind the end is a short read of 0 bytes, not a failure: the string still gets its 5
  // zeros. The result -1 is kept for a read that cannot be done, as with the invalid handle below.
  EXPECT_EQ(ReadFileRange(h, 20, 5, SeekFromStart, t), 0);
  EXPECT_EQ(S(t), std::string(5, '\0'));
  EXPECT_EQ(ReadFileRange(INVALID_HANDLE_VALUE, 0, 5, SeekFromStart, t), -1);

  char buf[8] = "-------";
  // The second number is an index into the buffer: the two bytes at file offset 2 land at buf[3]
  // and buf[4], and the rest of buf stays untouched.
  EXPECT_EQ(ReadFileAt(h, 2, 3, 2, SeekFromStart, buf), 2);
  EXPECT_EQ(std::string(buf), "---23--");
  // One byte back from the end overwrites the 9, so the file keeps its length of 10.
  EXPECT_EQ(WriteFileAt(h, -1, 0, 1, SeekFromEnd, "X"), 1);
  // Here the index skips the '-' of the source, so "ab" replaces the "01" at the start of the
  // file.
  EXPECT_EQ(WriteFileAt(h, 0, 1, 2, SeekFromStart, "-ab"), 2);
  CloseHandle(h);
  ReadFileToStr(f, fmReadShared, t);
  EXPECT_EQ(S(t), "ab2345678X");
}

TEST_F(FilesUtIo, DeleteForced) {
  Str f = Path("ro.txt");
  ASSERT_EQ(WriteStrToFile(f, "x", fmReadWriteCreate), 0);
  // Windows refuses to delete a read-only file, so the call below has to deal with the attribute
  // first.
  ASSERT_TRUE(SetFileAttr(f, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  EXPECT_TRUE(DeleteFileForced(f));
  EXPECT_EQ(GetFileAttr(f), INVALID_FILE_ATTRIBUTES);
  // A file that is already gone counts as a failure, and so does an empty name.
  EXPECT_FALSE(DeleteFileForced(f));
  EXPECT_FALSE(DeleteFileForced(Str()));
  Str d = Path("folder");
  ASSERT_TRUE(CreateFolder(d));
  EXPECT_FALSE(DeleteFileForced(d));
  EXPECT_NE(GetFileAttr(d) & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

TEST_F(FilesUtIo, CopyOverReplacesOnlyWhenTheCopyIsComplete) {
  Str src = Path("src.txt"), dst = Path("dst.txt");
  ASSERT_EQ(WriteStrToFile(src, "new content", fmReadWriteCreate), 0);
  ASSERT_EQ(WriteStrToFile(dst, "old", fmReadWriteCreate), 0);
  // A plain CopyFile is denied when the existing destination is read-only or hidden.
  ASSERT_TRUE(SetFileAttr(dst, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(CopyFileOver(src, dst));
  Str t;
  ReadFileToStr(dst, fmReadShared, t);
  EXPECT_EQ(S(t), "new content");
  // The source is not read-only, and the old destination's bit must not pass to the new file. The
  // next write to dst also needs it gone.
  EXPECT_EQ(GetFileAttr(dst) & FILE_ATTRIBUTE_READONLY, 0u);

  // A source that cannot be read: the old file stays as it was.
  ASSERT_EQ(WriteStrToFile(dst, "keep me", fmReadWriteCreate), 0);
  ASSERT_TRUE(SetFileAttr(dst, FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(CopyFileOver(Path("missing.txt"), dst));
  ReadFileToStr(dst, fmReadShared, t);
  EXPECT_EQ(S(t), "keep me");
  EXPECT_EQ(GetFileAttr(dst) & FILE_ATTRIBUTE_READONLY,
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));

  // A destination that cannot be replaced (held open without delete
  // sharing): false, the old content stays.
  SetFileAttr(dst, FILE_ATTRIBUTE_NORMAL);
  HANDLE hold =
      CreateFileA(dst.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(hold, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(CopyFileOver(src, dst));
  CloseHandle(hold);
  ReadFileToStr(dst, fmReadShared, t);
  EXPECT_EQ(S(t), "keep me");

  // A copy onto itself keeps the file.
  EXPECT_TRUE(CopyFileOver(src, src));
  ReadFileToStr(src, fmReadShared, t);
  EXPECT_EQ(S(t), "new content");
  // No temporary file is left behind by any of it.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"dst.txt", "src.txt"}));
}

TEST_F(FilesUtIo, TimesRoundTripAndKeepTime) {
  Str f = Path("t.txt"), g = Path("u.txt");
  ASSERT_EQ(WriteStrToFile(f, "t", fmReadWriteCreate), 0);
  // The third field is the day of the week, which SystemTimeToFileTime ignores; this is 3 February
  // 2001, 04:05:06.
  SYSTEMTIME st = {2001, 2, 0, 3, 4, 5, 6, 0};
  FILETIME when;
  ASSERT_TRUE(SystemTimeToFileTime(&st, &when));
  // The same options are used for setting and reading, so any conversion to local time must cancel
  // out. This shows that the two directions are inverse to each other; the loop after it checks
  // the converted values themselves.
  for (uint32_t options : {0u, 1u, 0x80000000u, 0x80000001u}) {
    ASSERT_TRUE(SetFileTimeByName(f, when, options)) << options;
    FILETIME back;
    ASSERT_TRUE(GetFileTimeByName(f, back, options));
    EXPECT_EQ(CompareFileTime(&back, &when), 0) << options;
  }
  // Option 1 with bit 31 is the local time of the file's own date, as the
  // system converts it: in winter and in summer (run under a TZ with
  // daylight saving to see the difference).
  for (WORD month : {2, 7}) {
    SYSTEMTIME utcSt = {2015, month, 0, 10, 12, 0, 0, 0};
    FILETIME utc;
    ASSERT_TRUE(SystemTimeToFileTime(&utcSt, &utc));
    // The time is set through the system itself, so the expected value does not depend on
    // SetFileTimeByName. The two null pointers leave creation and access time alone, and the
    // handle shares nothing, so it is closed before the file is read again.
    HANDLE h = CreateFileA(f.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &utc));
    CloseHandle(h);
    SYSTEMTIME local, mine;
    // A null zone means the system's current one, with the daylight rule applied to the date in
    // utcSt rather than to today.
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &utcSt, &local));
    ASSERT_TRUE(GetFileSysTime(f, mine, 0x80000001u));
    EXPECT_EQ(CompareSystemTime(mine, local), 0) << month;
    // Without bit 31 the current daylight state counts, as the system's
    // own conversion of file times does.
    FILETIME currentLocal;
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &currentLocal));
    FILETIME mineFt;
    ASSERT_TRUE(GetFileTimeByName(f, mineFt, 1));
    EXPECT_EQ(CompareFileTime(&mineFt, &currentLocal), 0) << month;
  }

  // f still carries the time from the last pass of the loop, noon on 10 July 2015, so a freshly
  // written g could not match it by chance.
  ASSERT_TRUE(CopyFileKeepTime(f, g));
  FILETIME a, b;
  GetFileTimeByName(f, a, 0);
  GetFileTimeByName(g, b, 0);
  EXPECT_EQ(CompareFileTime(&a, &b), 0);

  Str text, date;
  SYSTEMTIME mine;
  // Form 4 is the date alone. Form 0 starts with the same date and a space, and rfind with
  // position 0 accepts a match only at the very start.
  GetFileTimeText(f, 4, text);
  GetFileSysTime(f, mine, 0);
  SystemDateText(mine, date);
  EXPECT_EQ(S(text), S(date));
  GetFileTimeText(f, 0, text);
  EXPECT_EQ(S(text).rfind(S(date) + " ", 0), 0u);
  GetFileTimeText(Path("missing"), 0, text);
  EXPECT_TRUE(text.Empty());

  FILETIME parsed;
  // The text is taken as year, month, day: 01/02 has to give day 2. FileTimeToSystemTime shifts no
  // time zone, so the fields come back as they were parsed.
  ASSERT_TRUE(TextToFileTime("2024/01/02 10:20:30", parsed));
  FileTimeToSystemTime(&parsed, &st);
  EXPECT_EQ(st.wYear, 2024);
  EXPECT_EQ(st.wDay, 2);
  EXPECT_EQ(st.wSecond, 30);
}

TEST_F(FilesUtIo, StampRestoresTimeAndAttributes) {
  Str f = Path("s.txt"), g = Path("s2.txt");
  ASSERT_EQ(WriteStrToFile(f, "s", fmReadWriteCreate), 0);
  ASSERT_EQ(WriteStrToFile(g, "s", fmReadWriteCreate), 0);
  SYSTEMTIME st = {1999, 12, 0, 31, 23, 59, 58, 0};
  FILETIME when;
  SystemTimeToFileTime(&st, &when);
  ASSERT_TRUE(SetFileTimeByName(f, when, 0));
  // The attributes come after the time, because a read-only file cannot be opened for general
  // writing.
  ASSERT_TRUE(SetFileAttr(f, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
  uint8_t stamp[FileStampSize];
  ASSERT_TRUE(GetFileStamp(f, stamp));
  // The stamp taken from f goes onto g, which until now had its own time and attributes, so both
  // checks below depend on the restore.
  ASSERT_TRUE(RestoreFileStamp(g, stamp));
  FILETIME back;
  GetFileTimeByName(g, back, 0);
  EXPECT_EQ(CompareFileTime(&back, &when), 0);
  EXPECT_EQ(GetFileAttr(g) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE),
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
}

// Reaches the callbacks through their untyped user pointer. Calls keeps the order of the calls
// with their paths, and RefuseBefore names the folder at which Before says no.
struct FolderLog {
  std::vector<std::string> Calls;
  std::string RefuseBefore;
};
// The call is logged before the answer is worked out, so a refused folder appears in the log too.
bool Before(const Str& f, void* u) {
  auto* l = static_cast<FolderLog*>(u);
  l->Calls.push_back("before " + S(f));
  return S(f) != l->RefuseBefore;
}
// After and Existed always return true, so Before is the only one of the three that can break off
// the creation.
bool After(const Str& f, void* u) {
  static_cast<FolderLog*>(u)->Calls.push_back("after " + S(f));
  return true;
}
bool Existed(const Str& f, void* u) {
  static_cast<FolderLog*>(u)->Calls.push_back("existed " + S(f));
  return true;
}

TEST_F(FilesUtIo, ForceFoldersCallsBackPerLevel) {
  std::string x = S(Path("x")), y = x + "\\y", z = y + "\\z";
  ASSERT_TRUE(CreateFolder(x.c_str()));
  FolderLog log;
  ASSERT_TRUE(ForceFolders(z.c_str(), Before, After, Existed, &log));
  // The folders above x exist as well and may add "existed" calls of their own, depending on where
  // the temporary folder lies. Only the last five calls are fixed, and this check keeps end() - 5
  // inside the vector.
  ASSERT_GE(log.Calls.size(), 5u);
  std::vector<std::string> tail(log.Calls.end() - 5, log.Calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"existed " + x, "before " + y, "after " + y,
                                            "before " + z, "after " + z}));
  EXPECT_TRUE(PathExistsWithAttr(z.c_str(), FILE_ATTRIBUTE_DIRECTORY));

  FolderLog refuse;
  std::string w = x + "\\w", w2 = w + "\\v";
  refuse.RefuseBefore = w;
  EXPECT_FALSE(ForceFolders(w2.c_str(), Before, After, Existed, &refuse));
  // The refused level must not be created, although the call was asked for a folder below it.
  EXPECT_EQ(GetFileAttr(w.c_str()), INVALID_FILE_ATTRIBUTES);
  // A relative path is refused, and so is a rooted one with '..' in it. The last call has neither
  // and creates two missing levels at once.
  EXPECT_FALSE(ForceFoldersSimple("rel\\folder"));
  EXPECT_FALSE(ForceFoldersSimple((x + "\\..\\escape\\q").c_str()));
  EXPECT_TRUE(ForceFoldersSimple((x + "\\p\\q").c_str()));
}

TEST_F(FilesUtIo, NamesAsStoredAndLookups) {
  ASSERT_EQ(WriteStrToFile(Path("MixedCase.TXT"), "m", fmReadWriteCreate), 0);
  ASSERT_TRUE(CreateFolder(Path("SubDir")));
  ASSERT_EQ(WriteStrToFile(Path("SubDir\\Inner.Dat"), "i", fmReadWriteCreate), 0);
  Str name, path;
  // GetTrueName gives just the last part in its stored spelling, while GetTruePath corrects the
  // folders on the way as well.
  GetTrueName(Path("mixedcase.txt"), name);
  EXPECT_EQ(S(name), "MixedCase.TXT");
  GetTruePath(Path("subdir\\inner.dat"), path);
  EXPECT_EQ(S(path), S(Path("SubDir\\Inner.Dat")));
  GetTruePath(Path("subdir\\missing.dat"), path);
  // path held the previous result, so a missing file has to clear it.
  EXPECT_TRUE(path.Empty());
  // One matching bit is enough: FILE_ATTRIBUTE_NORMAL is valid only on its own, so no file could
  // carry the whole mask. The name may hold wildcards.
  EXPECT_TRUE(
      PathExistsWithAttr(Path("*.txt"), FILE_ATTRIBUTE_ARCHIVE | 0x8000 | FILE_ATTRIBUTE_NORMAL));
  EXPECT_FALSE(PathExistsWithAttr(Path("*.txt"), FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_TRUE(PathExistsWithAttr(Path("SubDir"), FILE_ATTRIBUTE_DIRECTORY));
  Str shortPath;
  GetShortPathOf(Path("MixedCase.TXT"), shortPath);
  // What the short form looks like depends on the volume, so it only has to be there.
  EXPECT_FALSE(shortPath.Empty());

  Str program, params;
  GetCommandLineParts(program, params);
  std::string p = S(program);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char above 127 can have.
  for (auto& c : p) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  EXPECT_NE(p.find("sys_test"), std::string::npos) << p;
}

TEST_F(FilesUtIo, VolumesAndVersions) {
  TVolumeInfo vol;
  // No "x" exists in this test; the volume is found from the path alone.
  ASSERT_TRUE(GetVolumeInfo(Path("x"), vol));
  EXPECT_FALSE(vol.FileSystemName.Empty());
  int32_t kind = GetFileSystemKind(Path("x"));
  // The file system under the temporary folder depends on the machine, so 0 is accepted beside the
  // named kinds.
  EXPECT_TRUE(kind == 0 || kind == fsNTFS || kind == fsFAT || kind == fsFAT32) << kind;
  uint64_t total = 0, free = 0;
  ASSERT_TRUE(GetDiskSpace(Dir(), total, free));
  EXPECT_GT(total, 0u);
  EXPECT_LE(free, total);
  ASSERT_EQ(WriteStrToFile(Path("shown.txt"), "s", fmReadWriteCreate), 0);
  Str shown;
  GetShellDisplayName(Path("shown.txt"), shown);
  // The shell may hide the extension, so only the start of the name is compared.
  EXPECT_EQ(S(shown).rfind("shown", 0), 0u) << S(shown);

  Str dll = FixtureDll("x86_64");
  TFileVersionRec rec;
  ASSERT_TRUE(ReadFileVersionRec(dll, rec));
  EXPECT_EQ(rec.Flags, 1u | 2u | 4u | 0x10u);
  EXPECT_EQ(rec.Fixed.dwFileVersionMS, 0x00010002u);
  EXPECT_EQ(rec.Fixed.dwFileVersionLS, 0x00030004u);
  EXPECT_EQ(rec.Translation, 0x04B00409u);
  VS_FIXEDFILEINFO fixed = {};
  // The path "\\" asks for the fixed block. It is looked up in rec.VersionData, so this has to
  // happen before the record is freed.
  EXPECT_TRUE(QueryVersionValue(rec.VersionData, "\\", &fixed, sizeof fixed));
  EXPECT_EQ(fixed.dwProductVersionLS, 0x00000005u);
  FreeFileVersionRec(rec);
  Str text;
  GetFileVersionText(dll, text);
  EXPECT_EQ(S(text), "1.2.3.4");
  // The version is read as data, so a DLL built for another processor type than the running test
  // works just as well.
  GetFileVersionText(FixtureDll("i686"), text);
  EXPECT_EQ(S(text), "1.2.3.4");
  EXPECT_TRUE(HasVersionInfo(dll));
  EXPECT_FALSE(HasVersionInfo(Path("shown.txt")));
  EXPECT_FALSE(HasVersionInfo(Str()));
  // rec was used and freed above; the failed read has to leave its Flags at 0.
  EXPECT_FALSE(ReadFileVersionRec(Path("missing.dll"), rec));
  EXPECT_EQ(rec.Flags, 0u);
}

} // namespace
