// The run's Windows side in-process, in the test prefix: registry counters,
// key removal, INI files and the RunOnce entries.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <string>

#include "sys/FilesUt.h"
#include "sys/RegUt.h"
#include "sys/SysUt.h"
#include "uninstaller/UnTestUtil.h"
#include "uninstaller/UninstallTestUtil.h"
#include "uninstaller/Uninstall.h"

namespace {

// Runs the removal code in the test process against real registry keys, files and folders, steered
// through the shared state Un. The tests put items of the form Name=... into the Selected and
// SelectedFolders lists, call the removal functions, then compare the system with what stayed in
// the Remaining lists and the list file. The fixture resets Un around each test and points its
// paths at a work folder below the current directory. That folder outlives the run, so tests must
// overwrite or delete what they depend on. Values written below HKEY_LOCAL_MACHINE are outside the
// fixture's cleanup, and the tests remove them themselves.
const char* const TestKey = "HKEY_CURRENT_USER\\Software\\ZudUninstTest";

// The result of the creation is ignored because a folder left by an earlier run serves as well;
// its old contents are then still there.
Str WorkFolder(const char* Name) {
  char cwd[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, cwd);
  Str folder = Str(cwd) + "\\" + Name;
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

// Deletes the key with everything below it. A missing key is no error here, since SetUp calls this
// before any test has created one.
void DeleteTree(HKEY Root, const char* Sub) {
  RegDeleteTreeA(Root, Sub);
}

class UninstallWin : public ::testing::Test {
protected:
  void SetUp() override {
    ResetUninstaller();
    DeleteTree(HKEY_CURRENT_USER, "Software\\ZudUninstTest");
    Folder = WorkFolder("uninst_test_work");
    Un.ListPath = Folder + "\\vxunres.rwq";
    // The work folder persists between runs, and entries of an old list file would mix with those
    // a test looks for.
    DeleteFileForced(Un.ListPath);
    Un.WindowsFolder = Folder;
    Un.PathGate.Path = Folder;
    Un.KeyGate.UninstallKey = "ZudUninstTest";
  }
  void TearDown() override {
    DeleteTree(HKEY_CURRENT_USER, "Software\\ZudUninstTest");
    ResetUninstaller();
  }
  Str Folder;
};

} // namespace

TEST_F(UninstallWin, CounterRemoval) {
  Str key = Str(TestKey) + "\\Counters";
  ASSERT_TRUE(RegWriteInteger(nullptr, key, "one", 1, RegFlagCreate, 0));
  ASSERT_TRUE(RegWriteInteger(nullptr, key, "three", 3, RegFlagCreate, 0));
  // A count of 1 drops to 0, and the value is deleted rather than stored as 0. The count of 3
  // below is written back as 2.
  EXPECT_EQ(DecideCounterRemoval(key, "one", 0), 0);
  EXPECT_FALSE(RegValueExists(key, "one", 0));
  EXPECT_EQ(DecideCounterRemoval(key, "three", 0), 2);
  int32_t v = 0;
  EXPECT_TRUE(RegReadInteger(nullptr, key, "three", v, 0, 0));
  EXPECT_EQ(v, 2);
  // A missing counter gives 1, not 0, and asking for it must not create the value.
  EXPECT_EQ(DecideCounterRemoval(key, "missing", 0), 1);
  EXPECT_FALSE(RegValueExists(key, "missing", 0));
}

TEST_F(UninstallWin, FolderKeysKeepAnUnnamedValueWithCompany) {
  Str only = Str(TestKey) + "\\OnlyDefault", both = Str(TestKey) + "\\Both";
  ASSERT_TRUE(RegWriteString(nullptr, only, "", "default", RegFlagCreate, 0));
  ASSERT_TRUE(RegWriteString(nullptr, both, "", "default", RegFlagCreate, 0));
  ASSERT_TRUE(RegWriteString(nullptr, both, "Named", "x", RegFlagCreate, 0));
  // Index 2 of the folder lists takes registry keys. The first key holds only its unnamed value
  // and goes; the second also has a named one and must stay whole, unnamed value included.
  Un.SelectedFolders[2] = {"Name=" + only, "Name=" + both};
  RemoveFolders();
  EXPECT_FALSE(RegKeyExists(only, 0));
  EXPECT_TRUE(RegKeyExists(both, 0));
  Str def;
  EXPECT_TRUE(RegReadString(nullptr, both, "", def, 0, 0));
  EXPECT_EQ(def, "default");
  // What could not go waits in the list file.
  Str list;
  ReadFileToStr(Un.ListPath, fmReadShared, list);
  EXPECT_NE(list.View().find("ZudUninstTest\\Both"), std::string_view::npos) << list.c_str();
  // A key that was deleted must leave no entry behind in the list file.
  EXPECT_EQ(list.View().find("OnlyDefault"), std::string_view::npos);
}

TEST_F(UninstallWin, IniFiles) {
  Str ansi = Folder + "\\ansi.ini", wide = Folder + "\\wide.ini";
  WriteStrToFile(ansi, "[S]\r\nK=1\r\nL=2\r\n", fmWrite | fmOpenAlways);
  // The literal is split before the 1 because "\01" would be read as a single octal escape, not as
  // a null byte followed by the digit.
  const char utf16[] = "\xFF\xFE[\0S\0]\0\r\0\n\0K\0=\0"
                       "1\0\r\0\n\0";
  // The length is passed explicitly because the text is full of null bytes. The minus 1 drops only
  // the terminator the compiler adds; the written last \0 is the high byte of the final line feed
  // and has to stay.
  Str wideText(utf16, sizeof utf16 - 1);
  WriteStrToFile(wide, wideText, fmWrite | fmOpenAlways);
  // Byte 4 separates the fields of an item. The hex escapes end where they should only because S
  // and K are not hex digits; a field name starting with A to F would need a split literal.
  Un.Selected[3] = {"Name=" + ansi + "\x04Sec=S\x04Key=K", "Name=" + wide + "\x04Sec=S\x04Key=K"};
  RemoveIniEntries();
  Str a, w;
  ReadFileToStr(ansi, fmReadShared, a);
  ReadFileToStr(wide, fmReadShared, w);
  // Only the line of K goes; the section header and L keep their exact bytes.
  EXPECT_EQ(a, "[S]\r\nL=2\r\n");
  EXPECT_EQ(w, wideText); // a UTF-16 file is left alone, its item kept
  ASSERT_EQ(Un.Remaining[3].size(), 1u);
  // The one error is the refused UTF-16 file; the entry removed from the ANSI file adds none.
  EXPECT_EQ(Un.Errors, 1);
}

TEST_F(UninstallWin, ResumeEntriesTakeTheFirstFreeNumber) {
  const char* runOnce = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
  // Number 0 is occupied beforehand, so the new entry has to move on to number 1 and leave the
  // existing one untouched.
  RegWriteString(nullptr, runOnce, "RYT_UNRS_#0", "taken", RegFlagCreate, 0);
  AddResumeEntry("C:\\Program Files\\zud un10.exe", "/C=RES");
  Str v;
  EXPECT_TRUE(RegReadString(nullptr, runOnce, "RYT_UNRS_#1", v, 0, 0));
  // The quotes enclose the program path alone. Without them the blanks in the path would make it
  // unclear where the program name ends.
  EXPECT_EQ(v, "\"C:\\Program Files\\zud un10.exe\" /C=RES");
  // TearDown clears only the test key of the current user, and a value left in RunOnce would be
  // started at a later logon. The checks above are EXPECTs, so a failure still reaches these
  // lines.
  RegRemoveValue(nullptr, runOnce, "RYT_UNRS_#0", 0);
  RegRemoveValue(nullptr, runOnce, "RYT_UNRS_#1", 0);
}

TEST_F(UninstallWin, UniqueNamesAndWholeFileWrites) {
  Str a, b;
  MakeUniqueFileName(Folder, "rwq", a);
  EXPECT_TRUE(IsBackupPathValid(a, Folder)) << a.c_str();
  // The file must exist before the second call, since a name that was only handed out does not yet
  // count as taken on disk.
  WriteStrToFile(a, "x", fmWrite | fmOpenAlways);
  MakeUniqueFileName(Folder, "rwq", b);
  EXPECT_FALSE(SamePath(a, b, 0));
  // A read-only file is replaced whole.
  SetFileAttr(a, FILE_ATTRIBUTE_READONLY);
  // Windows refuses to open a read-only file for writing, so this succeeds only if the function
  // deals with the attribute itself.
  EXPECT_TRUE(WriteFileReplacing(a, "new"));
  Str t;
  ReadFileToStr(a, fmReadShared, t);
  EXPECT_EQ(t, "new");
  DeleteFileForced(a);
}

TEST_F(UninstallWin, SharedFileOfTheOtherView) {
  // A 64-bit process with a System folder and the 32-bit one beside it: a
  // shared file the log names in the System folder with the 32-bit mark is
  // the 32-bit one; its counter keeps the name the log gives.
  Str sys = Folder + "\\sys", wow = Folder + "\\wow";
  CreateDirectoryA(sys.c_str(), nullptr);
  CreateDirectoryA(wow.c_str(), nullptr);
  Un.PathGate.TargetFolders = {sys, wow};
  Un.PathGate.OwnView = 2;
  Un.PathGate.SystemFolder = sys;
  Un.PathGate.OtherViewSystem = wow;
  Un.Header.LegacyLog = false;
  auto exists = [](const Str& P) { return GetFileAttr(P) != INVALID_FILE_ATTRIBUTES; };
  const Str named = sys + "\\zudshared.dll";
  // The literal is split after \x1e because the digits 3 and 2 would otherwise be taken into the
  // hex escape.
  const Str record = "Name=" + named +
                     "\x1e"
                     "32";
  const char* counters =
      "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
  // A count of 3 becomes 2 and the file stays; a count of 1 reaches 0, and both the file and its
  // counter go.
  struct {
    int32_t Count;
    bool Kept;
  } cases[] = {{3, true}, {1, false}};
  for (auto& c : cases) {
    // Both twins are written anew in each round with different contents, so no round depends on
    // what the one before deleted.
    WriteStrToFile(named, "64", fmWrite | fmOpenAlways);
    WriteStrToFile(wow + "\\zudshared.dll", "32", fmWrite | fmOpenAlways);
    // The counter carries the System folder name, although the file to be deleted lies in the
    // other folder.
    ASSERT_TRUE(RegWriteInteger(nullptr, counters, named, c.Count, RegFlagCreate, 0));
    Un.Selected[0] = {record};
    // The same record goes into both lists: Selected names the file for removal, SharedDll makes
    // it one whose counter is consulted first.
    Un.SharedDll.Assign({record}, lkFiles);
    RemoveFiles();
    EXPECT_EQ(exists(wow + "\\zudshared.dll"), c.Kept) << c.Count;
    EXPECT_TRUE(exists(named)) << "the 64-bit twin stays";
    int32_t v = 0;
    // The read succeeds only while the value exists, so its result is compared with Kept directly.
    EXPECT_EQ(RegReadInteger(nullptr, counters, named, v, 0, 0), c.Kept) << c.Count;
    if (c.Kept) {
      EXPECT_EQ(v, c.Count - 1);
    }
    RegRemoveValue(nullptr, counters, named, 0);
  }
}

namespace {

// Gives an empty string when the path does not exist or the result does not fit. In the second
// case the call returns the size it needs, hence the upper bound on n.
Str ShortName(const Str& Path) {
  char buf[MAX_PATH] = {};
  DWORD n = GetShortPathNameA(Path.c_str(), buf, MAX_PATH);
  return n > 0 && n < MAX_PATH ? Str(buf) : Str();
}

// The create flag makes a folder that is still missing, because a short name can be asked only of
// an existing path.
Str ShellPath(int Csidl) {
  char buf[MAX_PATH] = {};
  SHGetFolderPathA(nullptr, Csidl | CSIDL_FLAG_CREATE, nullptr, 0, buf);
  return Str(buf);
}

// Takes a wide string because the long path form that passes MAX_PATH works only with the wide
// calls.
bool ThereW(const std::wstring& Wide) {
  return GetFileAttributesW(Wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Count folders below Base, together Length characters long: created
// through the long form.
Str DeepFolder(const Str& Base, int32_t Count, int32_t Length, std::vector<Str>& Chain) {
  Str path = Base;
  // Each level costs one separator plus width characters, and the division rounds down, so the
  // result can be shorter than Length. With a Base of 50, a Count of 7 and a Length of 300, width
  // is 250 / 7 - 1 = 34 and the path ends at 50 + 7 * 35 = 295. Callers must measure the returned
  // path.
  const int32_t width = (Length - Base.Length()) / Count - 1;
  for (char c = 'a'; c < 'a' + Count; ++c) {
    path = path + "\\" + Str(std::string(static_cast<size_t>(width), c));
    std::wstring w;
    WideLongPath(path, w);
    // One call creates one level, so the loop has to go from the outside inwards. A folder that
    // already exists is fine.
    CreateDirectoryW(w.c_str(), nullptr);
    Chain.push_back(path);
  }
  return path;
}

} // namespace

TEST_F(UninstallWin, ProtectedFoldersByTheirShortNames) {
  // The prefix's own shell folders, named by the short names the prefix
  // hands out: no item, folder entry or root of a log reaches them.
  GetWindowsFolder(Un.WindowsFolder);
  // Real system folders replace the work folder set by the fixture, because the protection under
  // test is that of the real ones.
  GetSystemFolder(Un.SystemFolder);
  Un.StartMenuFolder = ShellPath(CSIDL_STARTMENU);
  const Str sendTo = ShellPath(CSIDL_SENDTO), startup = ShellPath(CSIDL_STARTUP),
            favorites = ShellPath(CSIDL_FAVORITES), programs = ShellPath(CSIDL_PROGRAMS);
  struct {
    Str Long, Short;
  } folders[] = {{sendTo, ShortName(sendTo)},
                 {startup, ShortName(startup)},
                 {favorites, ShortName(favorites)},
                 {programs, ShortName(programs)}};
  for (auto& f : folders) {
    ASSERT_FALSE(f.Short.Empty()) << f.Long.c_str();
    // If short and long form were equal, the checks below would pass without ever testing a short
    // name.
    ASSERT_FALSE(f.Short == f.Long) << "no short name in the path " << f.Long.c_str();
  }
  // The log claims favorites and programs as its own roots; ReadShellFolders has to drop both, or
  // everything below them would count as the product's.
  Un.Header.Path = folders[2].Short;
  Un.Header.Start = folders[3].Short;
  Un.Header.LegacyLog = true;
  int32_t asked = 0;
  // Stands in for the message boxes and counts them. The count must stay 0: protected folders are
  // refused without asking the user.
  BoxHook = [&](TBoxKind, const Str&, const Str&) {
    ++asked;
    return 2;
  };
  ReadShellFolders();
  EXPECT_TRUE(Un.PathGate.Path.Empty()) << Un.PathGate.Path.c_str();
  EXPECT_TRUE(Un.PathGate.Start.Empty()) << Un.PathGate.Start.c_str();
  for (auto& f : folders) {
    Str clean;
    EXPECT_EQ(CheckItemPath(Un.PathGate, f.Short, clean), gvProtected) << f.Short.c_str();
    EXPECT_EQ(CheckPendingFolder(Un.PathGate, f.Short, clean), gvProtected) << f.Short.c_str();
    // A step up to the parent is rejected as bad syntax, before the question of protection decides
    // the result.
    EXPECT_EQ(CheckItemPath(Un.PathGate, f.Short + "\\..", clean), gvBadSyntax);
  }
  // Files and links given as the folders, the folders as folder entries
  // and as pending folders: each stays, the log keeps the items.
  for (auto& f : folders) {
    Un.Selected[0].push_back("Name=" + f.Short);
    // Windows ignores a dot at the end of a name, so this spelling still means the folder itself,
    // as does the trailing backslash below.
    Un.Selected[1].push_back("Name=" + f.Short + ".");
    Un.SelectedFolders[0].push_back("Name=" + f.Short);
    Un.SelectedFolders[1].push_back("Name=" + f.Short + "\\");
  }
  RemoveFiles();
  RemoveLinks();
  RemoveFolders();
  // The hook refers to the local counter and must not outlive this test.
  BoxHook = nullptr;
  EXPECT_EQ(asked, 0);
  for (auto& f : folders) {
    uint32_t a = GetFileAttr(f.Long);
    EXPECT_TRUE(a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) << f.Long.c_str();
  }
  EXPECT_EQ(Un.Remaining[0].size(), 4u);
  EXPECT_EQ(Un.Remaining[1].size(), 4u);
  EXPECT_EQ(Un.RemainingFolders[0].size(), 4u);
  EXPECT_EQ(Un.RemainingFolders[1].size(), 4u);
}

TEST_F(UninstallWin, ProductFilesByTheirShortNames) {
  // A product's own file and folder named by short names go; the gate gives
  // the long path.
  Str product = Folder + "\\Product Folder Name";
  CreateDirectoryA(product.c_str(), nullptr);
  Str file = product + "\\a long file name.txt";
  WriteStrToFile(file, "x", fmWrite | fmOpenAlways);
  Str shortFile = ShortName(file), shortProduct = ShortName(product);
  ASSERT_FALSE(shortFile.Empty() || shortFile == file);
  // Has to be set before SetGateRoots, which is given its root as a short name here.
  Un.PathGate.ExpandShortNames = ExpandLongPathNames;
  Un.Header.LegacyLog = false;
  SetGateRoots(Un.PathGate, ShortName(Folder), Str());
  ASSERT_TRUE(SameGatePath(Un.PathGate, Un.PathGate.Path, Folder)) << Un.PathGate.Path.c_str();
  Str clean;
  ASSERT_EQ(CheckItemPath(Un.PathGate, shortFile, clean), gvAllowed);
  EXPECT_TRUE(SameGatePath(Un.PathGate, clean, file)) << clean.c_str();
  Un.Selected[0] = {"Name=" + shortFile};
  Un.SelectedFolders[0] = {"Name=" + shortProduct};
  // The file goes first, so that its folder is empty when RemoveFolders gets to it.
  RemoveFiles();
  RemoveFolders();
  EXPECT_EQ(GetFileAttr(product), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(Un.Remaining[0].empty());
  EXPECT_EQ(Un.Errors, 0);
}

TEST_F(UninstallWin, FilesAndFoldersBeyondMaxPath) {
  // A product file at a path of 328 characters below seven folders goes
  // with its folders; one held open stays, is reported and stays in the log.
  Un.PathGate.ExpandShortNames = ExpandLongPathNames;
  Un.PathGate.IsReparsePoint = IsReparsePointLong;
  Un.Header.LegacyLog = false;
  std::vector<Str> chain;
  Str deep = DeepFolder(Folder, 7, 300, chain);
  ASSERT_GT(deep.Length(), MAX_PATH - 20);
  // One character of the 328 is the backslash, hence 327. A folder path of 295 gets a name of 32:
  // 295 + 1 + 32 = 328.
  Str file = deep + "\\" + Str(std::string(static_cast<size_t>(327 - deep.Length()), 'f'));
  ASSERT_EQ(file.Length(), 328);
  Str held = deep + "\\held.txt";
  std::wstring wFile, wHeld, wTop;
  ASSERT_TRUE(WideLongPath(file, wFile));
  ASSERT_TRUE(WideLongPath(held, wHeld));
  ASSERT_TRUE(WideLongPath(chain[0], wTop));
  for (const std::wstring* w : {&wFile, &wHeld}) {
    HANDLE h = CreateFileW(w->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
  }
  // Sharing is granted for reading but not for deleting, so the file cannot be deleted until this
  // handle is closed.
  HANDLE hold =
      CreateFileW(wHeld.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(hold, INVALID_HANDLE_VALUE);
  int32_t asked = 0;
  BoxHook = [&](TBoxKind Kind, const Str&, const Str&) {
    ++asked;
    return Kind == bkErrorQuestion ? 2 : 0; // Cancel
  };
  // The held file comes second, so the first one is already gone when the question about the held
  // file is answered with Cancel.
  Un.Selected[0] = {"Name=" + file, "Name=" + held};
  // The chain runs from the outermost folder inwards; reversed, each folder comes up after those
  // it contains.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    Un.SelectedFolders[0].push_back("Name=" + *it);
  RemoveFiles();
  CloseHandle(hold);
  BoxHook = nullptr;
  EXPECT_FALSE(ThereW(wFile));
  EXPECT_TRUE(ThereW(wHeld));
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(Un.Remaining[0].size(), 1u);
  EXPECT_EQ(Un.Remaining[0][0], "Name=" + held);
  EXPECT_GT(Un.Errors, 0);
  // Free now, the held file and every folder go.
  Un.Cancelled = false;
  Un.Errors = 0;
  // Cleared so that the check at the end sees only what the second pass leaves.
  Un.Remaining[0].clear();
  Un.Selected[0] = {"Name=" + held};
  RemoveFiles();
  // Works on the folder list filled before the first pass, which removed files only.
  RemoveFolders();
  EXPECT_FALSE(ThereW(wTop));
  EXPECT_TRUE(Un.Remaining[0].empty());
  EXPECT_TRUE(Un.PendingFolders.empty());
}

TEST_F(UninstallWin, TheUninstallersOwnFilesAreNoItems) {
  // The list file and every backup copy in its folder are refused as items
  // of any kind, in any spelling.
  Un.PathGate.ExpandShortNames = ExpandLongPathNames;
  // The work folder is made an allowed target, so that the refusals come from ListFile and
  // BackupFolder and not from a path outside the targets.
  Un.PathGate.TargetFolders = {Folder};
  Un.PathGate.Path = Str();
  Un.PathGate.ListFile = Un.ListPath;
  Un.PathGate.BackupFolder = Folder;
  const char* list = "[BACKUP]\r\nC:\\Other\\other.log=%s\\0000ABCD.rwq\r\n"
                     "\r\n[FOLDERS]\r\nFiles=C:\\Program Files\\Other\\keep\r\n";
  char text[512];
  std::snprintf(text, sizeof text, list, Folder.c_str());
  ASSERT_EQ(WriteStrToFile(Un.ListPath, text, fmWrite | fmOpenAlways), 0);
  const Str otherCopy = Folder + "\\0000ABCD.rwq";
  WriteStrToFile(otherCopy, "other backup", fmWrite | fmOpenAlways);
  const Str shortList = ShortName(Un.ListPath);
  Un.Selected[0] = {"Name=" + Un.ListPath, "Name=" + shortList, "Name=" + otherCopy};
  Un.Selected[1] = {"Name=" + Un.ListPath + "."};
  // This item would delete another log's line from the list file, and with it the only link to
  // that log's backup copy.
  Un.Selected[3] = {"Name=" + Un.ListPath + "\x04Sec=BACKUP\x04Key=C:\\Other\\other.log"};
  RemoveFiles();
  RemoveLinks();
  RemoveIniEntries();
  Str now, copy;
  ReadFileToStr(Un.ListPath, fmReadShared, now);
  ReadFileToStr(otherCopy, fmReadShared, copy);
  EXPECT_EQ(now, text);
  EXPECT_EQ(copy, "other backup");
  EXPECT_EQ(Un.Remaining[0].size(), 3u);
  EXPECT_EQ(Un.Remaining[1].size(), 1u);
  EXPECT_EQ(Un.Remaining[3].size(), 1u);
}

TEST_F(UninstallWin, ABackupEntryNamingAnotherLogsCopy) {
  // This log's entry names the copy of another log: that copy is neither
  // read as this log, replaced nor deleted; this log's copy gets a name of
  // its own, and its entry goes with it.
  const Str otherCopy = Folder + "\\0000ABCD.rwq";
  WriteStrToFile(otherCopy, "other backup", fmWrite | fmOpenAlways);
  Un.LogPath = Folder + "\\mine.log";
  DeleteFileForced(Un.LogPath);
  // Both entries name the same copy, but the file belongs to the other log.
  Str list = "[BACKUP]\r\nC:\\Other\\other.log=" + otherCopy + "\r\n" + Un.LogPath + "=" +
             otherCopy + "\r\n";
  ASSERT_EQ(WriteStrToFile(Un.ListPath, list, fmWrite | fmOpenAlways), 0);
  // The log itself is gone: the other log's copy is not read instead.
  ReadUninstallLog();
  EXPECT_TRUE(Un.LogText.Empty());
  EXPECT_FALSE(Un.LogFromBackup);
  // A removing run copies this log beside it, then drops its own copy.
  const Str item = Folder + "\\mine.txt";
  WriteStrToFile(item, "x", fmWrite | fmOpenAlways);
  WriteStrToFile(Un.LogPath, "Signature=512\r\n\r\n[UNINSTALL]\r\nFiles=Name=" + item + "\r\n",
                 fmWrite | fmOpenAlways);
  auto copies = [&] {
    WIN32_FIND_DATAA fd;
    int32_t n = 0;
    HANDLE find = FindFirstFileA((Folder + "\\*.rwq").c_str(), &fd);
    if (find != INVALID_HANDLE_VALUE) {
      // FindFirstFileA has already delivered the first match, so it is counted before the next one
      // is fetched.
      do ++n;
      while (FindNextFileA(find, &fd));
      FindClose(find);
    }
    return n;
  };
  // The pattern also matches the list file and copies left in the folder earlier, so the test
  // compares two counts instead of expecting a fixed one.
  const int32_t copiesBefore = copies();
  Un.UninstallMode = umRemoveItems | umLogFromName | umNoWindow;
  // Read a second time, now that the log exists; the first read found none.
  ReadUninstallLog();
  ASSERT_EQ(Un.All[0].size(), 1u);
  RunUninstall();
  EXPECT_EQ(GetFileAttr(item), INVALID_FILE_ATTRIBUTES);
  Str copy, now;
  ReadFileToStr(otherCopy, fmReadShared, copy);
  EXPECT_EQ(copy, "other backup");
  ReadFileToStr(Un.ListPath, fmReadShared, now);
  EXPECT_NE(now.View().find("C:\\Other\\other.log=" + std::string(otherCopy.View())),
            std::string_view::npos)
      << now.c_str();
  EXPECT_EQ(now.View().find("mine.log"), std::string_view::npos) << now.c_str();
  // No copy of this log stays behind.
  EXPECT_EQ(copies(), copiesBefore);
  DeleteFileForced(Un.LogPath);
}
