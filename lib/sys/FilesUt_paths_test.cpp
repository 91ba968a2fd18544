// Path syntax, quoting and pack records: pure text, run on every preset.
#include "sys/FilesUt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "text/TextTestUtil.h"

namespace {

// Checks path text functions, quoting and command line helpers, and the pack record format. Most
// tests loop over a table of cases, compare results as text through S and name the input on
// failure, so one wrong case doesn't hide the next. The pack test works as a chain: Record builds
// the bytes of a record, WalkPackRecords reads them and calls Collect, and Collect copies each
// record into a Seen for comparison.
struct PathCase {
  const char* Path;
  uint32_t Options;
  const char* Expected;
};

TEST(FilesUtPaths, NormalizePathValidatesAndAppliesOptions) {
  const PathCase cases[] = {
      {"C:\\dir\\sub\\", 2, "C:\\dir\\sub"},
      {"C:\\", 2, "C:\\"},
      {"\\\\srv\\sh\\", 2, "\\\\srv\\sh\\"},
      {"file.txt", 4, "file.txt\\"},
      {"C:\\dir\\f.txt", PathFolderOnly, "C:\\dir\\"},
      {"C:\\dir\\", PathFolderOnly, "C:\\"},
      {"\\dir\\f", PathNoLeadingSep, "dir\\f"},
      {"dir\\f", PathLeadingSep, "\\dir\\f"},
      {"C:", 0, "C:"},
      {"C:", PathDriveIsRoot, "C:\\"},
      {"C:x\\y", 0, "C:x\\y"},
      {"a/b\\c", 0, "a/b\\c"},       // separators stay as written
      {"C:\\a\\..", 0, "C:\\a\\.."}, // dots allowed as the last element
      {"\\\\srv\\sh\\x", 0, "\\\\srv\\sh\\x"},
      // Invalid paths give nothing unless validation is off.
      {"a\\b\\..\\c", 0, ""},
      {".\\a", 0, ""},
      {"a\\\\b", 0, ""},
      {" C:\\x", 0, ""},
      {"C:\\a<b", 0, ""},
      {"C:\\a:stream", 0, ""},
      {"C:\\a\x01", 0, ""},
      {"\\\\.\\x\\y", 0, ""},
      {"a\\b\\..\\c", PathNoValidate, "a\\b\\..\\c"},
      {".\\a", PathNoValidate, ".\\a"},
      {"a\\\\b", PathNoValidate, "a\\\\b"},
      // The key table: '\' only, no roots, no invalid characters.
      {"a/b", PathKeyTable, "a/b"},
      {"Key:1\\x", PathKeyTable, "Key:1\\x"},
      {"\\x", PathKeyTable, ""},
      {"a/b", PathKeyTable | PathTrailingSep, "a/b\\"},
  };
  for (const auto& c : cases) {
    Str r;
    NormalizePath(c.Path, c.Options, r);
    EXPECT_EQ(S(r), c.Expected) << c.Path << " options " << c.Options;
  }
}

TEST(FilesUtPaths, ParsePathLevelsCountsLevelsAndRoots) {
  struct Case {
    const char* Path;
    int32_t Level;
    uint32_t Options;
    // A level out of range resolves to -1 with an empty Head, but Count and Root stay filled. An
    // invalid path gives Count 0, level -1 and both texts empty.
    int32_t Count, ResolvedLevel;
    const char *Head, *Root;
  };
  const Case cases[] = {
      {"C:\\dir\\sub\\f.txt", 1, 0, 3, 1, "C:\\dir\\", "C:"},
      {"C:\\dir\\sub\\f.txt", -1, 0, 3, 2, "C:\\dir\\sub\\", "C:"},
      {"C:\\dir\\sub\\f.txt", 0, 0, 3, 0, "C:\\", "C:"},
      {"C:\\dir\\sub\\f.txt", 3, 0, 3, 3, "C:\\dir\\sub\\f.txt", "C:"},
      {"C:\\dir\\sub\\f.txt", 4, 0, 3, -1, "", "C:"},
      {"C:\\dir\\sub\\f.txt", -4, 0, 3, -1, "", "C:"},
      {"C:\\dir\\sub\\", PathWhole, 0, 2, 2, "C:\\dir\\sub\\", "C:"},
      {"\\\\srv\\sh\\a\\b", 1, PathDriveIsRoot, 2, 1, "\\\\srv\\sh\\a\\", "\\\\srv\\sh\\"},
      {"\\\\srv\\sh", PathWhole, 0, 0, 0, "\\\\srv\\sh", "\\\\srv\\sh"},
      {"rel\\x", 1, 0, 2, 1, "rel\\", ""},
      {"\\rooted\\x", 0, 0, 2, 0, "\\", ""},
      {"C:\\a\\\\b", 1, 0, 0, -1, "", ""},
  };
  for (const auto& c : cases) {
    TUpperFolderRec rec;
    ParsePathLevels(c.Path, c.Level, c.Options, rec);
    EXPECT_EQ(rec.Count, c.Count) << c.Path << " level " << c.Level;
    EXPECT_EQ(rec.Level, c.ResolvedLevel) << c.Path << " level " << c.Level;
    EXPECT_EQ(S(rec.Head), c.Head) << c.Path << " level " << c.Level;
    EXPECT_EQ(S(rec.Root), c.Root) << c.Path << " level " << c.Level;
  }
  Str r;
  // GetPathLevel returns a single element counted from 0, whereas level 0 of ParsePathLevels is
  // the root alone.
  GetPathLevel("C:\\dir\\sub\\f.txt", 0, 0, r);
  EXPECT_EQ(S(r), "dir\\");
  GetPathLevel("C:\\dir\\sub\\f.txt", -1, 0, r);
  EXPECT_EQ(S(r), "f.txt");
  GetPathLevel("C:\\dir\\sub\\f.txt", 3, 0, r);
  EXPECT_EQ(S(r), "");
  GetPathHead("C:\\dir\\sub\\f.txt", 2, 2, r);
  EXPECT_EQ(S(r), "C:\\dir\\sub");
  GetPathRootDir("\\\\srv\\sh\\x", r);
  EXPECT_EQ(S(r), "\\\\srv\\sh\\");
  GetPathRootDir("C:x", r);
  EXPECT_EQ(S(r), "C:\\");
  GetPathRootDir("x\\y", r);
  EXPECT_EQ(S(r), "");
}

// There are three outcomes: the joined path, empty text, or the folder alone. Because of the last
// one, a result that isn't empty does not prove that Name was used.
TEST(FilesUtPaths, CombinePathJoinsAndRefusesHostileNames) {
  struct Case {
    const char *Folder, *Name;
    uint32_t Options;
    const char* Expected;
  };
  // One separator stands at the joint even when both sides bring one. A single letter before a
  // colon is read as a drive, so a:stream gives empty text while ab:stream gives the folder.
  const Case cases[] = {
      {"C:\\dir", "sub\\f.txt", 0, "C:\\dir\\sub\\f.txt"},
      {"C:\\dir\\", "\\sub\\f.txt", 0, "C:\\dir\\sub\\f.txt"},
      {"C:", "f.txt", PathDriveIsRoot, "C:\\f.txt"},
      {"C:", "f.txt", 0, "C:f.txt"}, // drive-relative stays drive-relative
      {"\\\\srv\\sh", "f", 0, "\\\\srv\\sh\\f"},
      {"C:\\dir", "sub\\", 2, "C:\\dir\\sub"},
      {"C:\\dir", "", 4, "C:\\dir\\"},
      {"", "f.txt", 0, ""},
      {"C:\\a\\\\b", "f.txt", 0, ""}, // an invalid folder
      // Rooted names give nothing.
      {"C:\\dir", "D:\\x", 0, ""},
      {"C:\\dir", "D:x", 0, ""},
      {"C:\\dir", "\\\\srv\\sh\\x", 0, ""},
      // Names that would leave the folder or are not names are left out.
      {"C:\\dir", "..\\f.txt", 0, "C:\\dir"},
      {"C:\\dir", "..", 0, "C:\\dir"},
      {"C:\\dir", "a\\..\\..\\x", 0, "C:\\dir"},
      {"C:\\dir", "sub\\.", 0, "C:\\dir"},
      {"C:\\dir", "\\\\x", 0, "C:\\dir"},
      {"C:\\dir", "a:stream", 0, ""}, // drive-relative
      {"C:\\dir", "ab:stream", 0, "C:\\dir"},
      {"C:\\dir", "a\\\\b", 0, "C:\\dir"},
      {"C:\\dir", " x", 0, "C:\\dir"},
  };
  for (const auto& c : cases) {
    Str r;
    CombinePath(c.Folder, c.Name, c.Options, r);
    EXPECT_EQ(S(r), c.Expected) << c.Folder << " + " << c.Name;
  }
}

// Bases and prefixes match by whole elements, ignoring case and the kind of slash: c:\DIR is a
// base of C:\dir\sub\f.txt, but C:\dir is none of C:\dirx\f.txt.
TEST(FilesUtPaths, CutAndCompare) {
  struct Cut {
    const char *Path, *Base;
    uint32_t Options;
    const char* Expected;
  };
  // Empty text stands both for a base that doesn't match and for a path equal to its base; the
  // result can't tell them apart.
  const Cut cuts[] = {
      {"C:\\dir\\sub\\f.txt", "c:\\DIR", 0, "sub\\f.txt"},
      {"C:\\dir\\sub\\f.txt", "C:\\dir\\", 0, "sub\\f.txt"},
      {"C:/dir/sub", "C:\\dir", PathLeadingSep, "\\sub"},
      {"C:\\dir\\sub\\", "C:\\dir", 2, "sub"},
      {"C:\\dir\\sub\\f.txt", "C:\\dirx", 0, ""},
      {"C:\\dirx\\f.txt", "C:\\dir", 0, ""},
      {"C:\\dir\\sub\\f.txt", "C:\\other", 0, ""},
      {"C:\\dir", "C:\\dir", 0, ""},
      {"C:\\dir\\", "C:\\dir", 0, ""},
  };
  for (const auto& c : cuts) {
    Str r;
    CutBasePath(c.Path, c.Base, c.Options, r);
    EXPECT_EQ(S(r), c.Expected) << c.Path << " below " << c.Base;
  }

  struct Cmp {
    const char *A, *B;
    int32_t Order;
    // Both are 3 for equal paths, 1 for a real prefix or ending and 0 for neither. An ending must
    // begin at an element, so f.txt doesn't end C:\dir\xf.txt.
    uint32_t Prefix, Ends;
  };
  // Compared as plain characters, C:\a\b would come after C:\a b, because '\' is 0x5C and a space
  // 0x20. By elements, a is shorter than a b and comes first.
  const Cmp cmps[] = {
      {"C:\\a/b", "C:\\a\\b", 0, 3, 3},      {"C:\\A\\b\\", "c:\\a\\B", 0, 3, 3},
      {"C:\\a\\b", "C:\\a", 1, 1, 0},        {"C:\\a", "C:\\a\\b", -1, 0, 0},
      {"C:\\a\\b", "C:\\a b", -1, 0, 0}, // element by element: 'a' < 'a b'
      {"C:\\dirx", "C:\\dir", 1, 0, 0},      {"C:\\x", "C:\\", 1, 1, 0},
      {"C:\\dir\\f.txt", "F.TXT", -1, 0, 1}, {"C:\\dir\\xf.txt", "f.txt", -1, 0, 0},
      {"C:\\a\\b", "a\\b", 1, 0, 1},
  };
  for (const auto& c : cmps) {
    int32_t order = ComparePaths(c.A, c.B, 0);
    EXPECT_EQ(order, c.Order) << c.A << " vs " << c.B;
    // Swapping the arguments must flip the sign, or a sort by ComparePaths would have no
    // consistent order.
    EXPECT_EQ(ComparePaths(c.B, c.A, 0), -order) << c.B << " vs " << c.A;
    EXPECT_EQ(ComparePathPrefix(c.A, c.B, 0), c.Prefix) << c.A << " prefix " << c.B;
    EXPECT_EQ(SamePath(c.A, c.B, 0), c.Order == 0) << c.A << " same " << c.B;
    EXPECT_EQ(PathEndsWith(c.A, c.B, 0), c.Ends) << c.A << " ends " << c.B;
  }
  EXPECT_EQ(ComparePathPrefix("C:\\dir\\sub", "C:\\dir", 2), 0u);
  EXPECT_EQ(ComparePathPrefix("a\\b", "", 0), 0u);
  // The key table knows '\' only.
  EXPECT_NE(ComparePaths("a/b", "a\\b", PathKeyTable), 0);
}

TEST(FilesUtPaths, NamesExtensionsAndRoots) {
  Str r, ext;
  GetFileExt("x.tar.gz", r);
  EXPECT_EQ(S(r), "gz");
  GetFileExt("C:\\a.b\\c", r);
  EXPECT_EQ(S(r), "");
  r = ".hid";
  // CutFileExt shortens its first argument in place and drops the dot as well. In .hid the text
  // after the dot is all extension, so an empty name remains.
  CutFileExt(r, ext);
  EXPECT_EQ(S(r), "");
  EXPECT_EQ(S(ext), "hid");
  r = "C:\\a.b\\c.txt";
  CutFileExt(r, ext);
  EXPECT_EQ(S(r), "C:\\a.b\\c");
  EXPECT_EQ(S(ext), "txt");
  GetFileNamePart("C:\\dir\\", r);
  EXPECT_EQ(S(r), "");
  GetFileNamePart("C:x", r);
  EXPECT_EQ(S(r), "x");
  GetFolderPart("C:\\dir/f", r);
  EXPECT_EQ(S(r), "C:\\dir/");
  Str folder, mask;
  SplitFolderMask("C:\\dir\\*.txt", folder, mask, 0);
  EXPECT_EQ(S(folder), "C:\\dir\\");
  EXPECT_EQ(S(mask), "*.txt");

  struct Root {
    const char* Path;
    // A drive or a share is enough for HasRoot; Absolute also needs a valid path and a separator
    // after the drive. So C:x has a root but isn't absolute, and \\srv without a share is neither.
    bool HasRoot, Absolute;
  };
  const Root roots[] = {
      {"C:", true, false},   {"C:x", true, false},           {"C:\\x", true, true},
      {"C:\\", true, true},  {"\\\\srv\\sh\\x", true, true}, {"\\\\srv", false, false},
      {"\\x", false, false}, {"x\\y", false, false},         {"C:\\a\\\\b", true, false},
  };
  for (const auto& c : roots) {
    EXPECT_EQ(HasPathRoot(c.Path, 0), c.HasRoot) << c.Path;
    EXPECT_EQ(IsAbsolutePath(c.Path, 0), c.Absolute) << c.Path;
  }
  EXPECT_TRUE(ContainsAbsolutePath("run \"C:\\x y\\a.exe\"", 0));
  EXPECT_TRUE(ContainsAbsolutePath("see \\\\srv\\sh", 0));
  EXPECT_FALSE(ContainsAbsolutePath("ABC:\\x and C:x", 0));

  r = "C:\\";
  RemoveTrailingSeparator(r, 0);
  EXPECT_EQ(S(r), "C:");
  r = "C:\\dir";
  AddTrailingSeparator(r, 0);
  EXPECT_EQ(S(r), "C:\\dir\\");
  DropTrailingSeparator(r, 0);
  EXPECT_EQ(S(r), "C:\\dir");
  EXPECT_TRUE(EndsWithSeparator("a/", 0));
  EXPECT_FALSE(EndsWithSeparator("a/", PathKeyTable));

  EXPECT_TRUE(IsValidPathChar("C:\\a", 1, 0)); // the drive's colon
  EXPECT_FALSE(IsValidPathChar("C:\\a:b", 4, 0));
  EXPECT_TRUE(IsValidPathChar("a\\b", 1, 0));
  // The option bits differ from those of NormalizePath: here 1 refuses separators, 4 spaces and 8
  // semicolons.
  EXPECT_FALSE(IsValidPathChar("a\\b", 1, 1));
  EXPECT_FALSE(IsValidPathChar("a b", 1, 4));
  EXPECT_FALSE(IsValidPathChar("a;b", 1, 8));
  EXPECT_FALSE(IsValidPathChar("a", 5, 0));
}

// Unlike NormalizePath, CleanPath resolves dots instead of refusing them. In a\b\..\..\..\c the
// first .. cancels b and the second a; the third finds nothing to cancel and stays, which gives
// ..\c as the result. At a root it is dropped instead.
TEST(FilesUtPaths, CleanPath) {
  const PathCase cases[] = {
      {"C:\\a\\.\\b\\\\c", 0, "C:\\a\\b\\c"},
      {"C:\\a\\..\\b", 0, "C:\\b"},
      {"C:\\..\\x", 0, "C:\\x"}, // never above the root
      {"\\\\srv\\sh\\..\\x", 0, "\\\\srv\\sh\\x"},
      {"..\\x", 0, "..\\x"}, // nothing to resolve against
      {"a\\b\\..\\..\\..\\c", 0, "..\\c"},
      {"C:\\a\\ b\\", 0, "C:\\a\\b\\"},
      {"a/./b//", 0, "a/b/"},
      {"a\\..", 0, ""},
  };
  for (const auto& c : cases) {
    Str p = c.Path;
    CleanPath(p);
    EXPECT_EQ(S(p), c.Expected) << c.Path;
  }
}

TEST(FilesUtPaths, SafeRelativeNames) {
  const char* safe[] = {"a.txt",    "sub\\a.txt", "sub/deeper/a", "cons\\x",
                        "icon.txt", "com10",      "a..b"};
  for (const char* n : safe) EXPECT_TRUE(IsSafeRelativeName(n)) << n;
  // Windows drops a dot or space at the end of a name, so a. would reach the file a, not the name
  // that was checked.
  const char* hostile[] = {
      "",         "C:\\x",    "C:x",      "\\x",    "\\\\srv\\sh\\x", "..",        "..\\x",
      "a\\..\\b", "a\\.",     ".\\a",     "a\\\\b", "sub\\",          "ab:stream", "CON",
      "con.txt",  "sub\\NUL", "LPT1.log", "COM9 ",  "conin$",         "a.",        "a ",
      "a*",       "a?b",      "a\x1e",    "a\x05",  " lead"};
  for (const char* n : hostile) EXPECT_FALSE(IsSafeRelativeName(n)) << n;
}

TEST(FilesUtPaths, DotsDecodingQuotingAndLetters) {
  EXPECT_EQ(GetDotFolderKind("  ."), 1);
  EXPECT_EQ(GetDotFolderKind(".."), 2);
  EXPECT_EQ(GetDotFolderKind("..."), 3);
  EXPECT_EQ(GetDotFolderKind(".x"), 0);
  EXPECT_TRUE(IsDotsEntry("C:\\dir\\.."));
  EXPECT_TRUE(IsDotsEntry("."));
  EXPECT_FALSE(IsDotsEntry("C:\\dir\\..x"));

  Str r;
  // The codes 0x1A to 0x1F become < > | " : / in that order. The literal is split because b is a
  // hex digit and would be read as part of the last escape.
  CopyDecodedName("a\x1a\x1b\x1c\x1d\x1e\x1f"
                  "b",
                  r);
  EXPECT_EQ(S(r), "a<>|\":/b");

  struct Quote {
    const char* Text;
    uint32_t Options;
    const char* Expected;
  };
  const Quote quotes[] = {
      {"C:\\Program Files\\a.exe", 0, "\"C:\\Program Files\\a.exe\""},
      {"\"C:\\Program Files\\a.exe\"", 0, "\"C:\\Program Files\\a.exe\""},
      {"C:\\a.exe", 0, "C:\\a.exe"},
      {"C:\\a.exe", 1, "\"C:\\a.exe\""},
      {" \"C:\\a b\" ", 2, "C:\\a b"},
  };
  for (const auto& q : quotes) {
    QuotePath(q.Text, q.Options, r);
    EXPECT_EQ(S(r), q.Expected) << q.Text;
  }
  QuoteCommand("", "/S", r);
  EXPECT_EQ(S(r), " /S");
  QuoteCommand("C:\\a b\\x.exe", "", r);
  EXPECT_EQ(S(r), "\"C:\\a b\\x.exe\"");

  Str prog, params;
  SplitCommandLine("\"C:\\a b\\x.exe\"   /S /D=1", prog, params);
  EXPECT_EQ(S(prog), "C:\\a b\\x.exe");
  EXPECT_EQ(S(params), "/S /D=1");
  // Both outputs still hold the earlier command, so this also shows that old parameters are
  // cleared.
  SplitCommandLine("x.exe", prog, params);
  EXPECT_EQ(S(prog), "x.exe");
  EXPECT_EQ(S(params), "");

  // 0x21 is archive (0x20) plus read-only (1); 0x27 adds hidden (2) and system (4). 0x80, normal,
  // has no letter.
  FileAttrLetters(0x21, r);
  EXPECT_EQ(S(r), "AR");
  FileAttrLetters(0x27, r);
  EXPECT_EQ(S(r), "ARHS");
  FileAttrLetters(0x80, r);
  EXPECT_TRUE(r.Empty());
}

// ---- Pack records ----

struct Seen {
  // Parallel lists: the same index in each belongs to the same record.
  std::vector<std::string> Names, Contents;
  std::vector<uint32_t> Attributes;
  std::vector<uint64_t> Times;
};

bool Collect(const TPackRecord& r, void* user) {
  auto* s = static_cast<Seen*>(user);
  s->Names.push_back(S(r.Name));
  s->Contents.emplace_back(reinterpret_cast<const char*>(r.Content), r.ContentSize);
  s->Attributes.push_back(r.Attributes);
  s->Times.push_back(r.LastWrite);
  return true;
}

Str Record(const char* name, const std::string& content, uint64_t time, uint32_t attr) {
  uint8_t stamp[FileStampSize];
  // The stamp holds the time in bytes 0 to 7 and the attributes in 8 to 11, low byte first: time
  // 42 gives 42 and seven zeros.
  for (int i = 0; i < 8; ++i) stamp[i] = static_cast<uint8_t>(time >> (8 * i));
  for (int i = 0; i < 4; ++i) stamp[8 + i] = static_cast<uint8_t>(attr >> (8 * i));
  Str r;
  // A fatal ASSERT can't be used here, because GoogleTest allows it just in functions that return
  // void.
  EXPECT_TRUE(
      MakePackRecord(name, content.data(), static_cast<uint32_t>(content.size()), stamp, r));
  return r;
}

TEST(FilesUtPack, RecordsRoundTripAndDamageEndsTheWalk) {
  Str pack = Record("a.txt", "hello", 0x0123456789ABCDEFull, 0x21) +
             Record("sub\\b.bin", std::string("\0\1\2", 3), 42, 0x80);
  // Layout of the first record: length, content length, name length.
  ASSERT_EQ(pack[0], 12 + 6 + 5 + 12);
  // Lengths are stored low byte first, so one byte is enough to check these. The content hello
  // counts 5; the name counts 6, one more than the characters of a.txt.
  ASSERT_EQ(pack[4], 5);
  ASSERT_EQ(pack[8], 6);

  Seen seen;
  EXPECT_EQ(WalkPackRecords(pack.Ptr(), static_cast<uint32_t>(pack.Length()), Collect, &seen), 2);
  EXPECT_EQ(seen.Names, (std::vector<std::string>{"a.txt", "sub\\b.bin"}));
  EXPECT_EQ(seen.Contents, (std::vector<std::string>{"hello", std::string("\0\1\2", 3)}));
  EXPECT_EQ(seen.Attributes, (std::vector<uint32_t>{0x21, 0x80}));
  EXPECT_EQ(seen.Times, (std::vector<uint64_t>{0x0123456789ABCDEFull, 42}));

  // A cut second record, a record length that disagrees with its parts, a
  // name length of 0 and lengths that wrap around: the walk ends there.
  auto walk = [](const Str& bytes) {
    Seen s;
    return WalkPackRecords(bytes.Ptr(), static_cast<uint32_t>(bytes.Length()), Collect, &s);
  };
  EXPECT_EQ(walk(Str(pack.Ptr(), pack.Length() - 1)), 1);
  Str bad = pack;
  // This makes 36 out of 35. The second record supplies enough bytes, so it is the mismatch with
  // the parts that ends the walk.
  bad.Unique()[0] = 12 + 6 + 5 + 12 + 1;
  EXPECT_EQ(walk(bad), 0);
  bad = pack;
  bad.Unique()[8] = 0;
  EXPECT_EQ(walk(bad), 0);
  bad = pack;
  char* p = bad.Unique();
  // With 0xFFFFFFFF as content length, a 32-bit sum 12 + 6 + 12 + 4294967295 wraps to 29, which
  // would seem to fit the buffer.
  p[4] = p[5] = p[6] = p[7] = '\xff'; // content length near 4 GB
  EXPECT_EQ(walk(bad), 0);
  EXPECT_EQ(walk(Str()), 0);
}

} // namespace
