// The run's Windows side in-process, in the test prefix: registry counters,
// key removal, INI files and the RunOnce entries.
#include <gtest/gtest.h>

#include "sys/FilesUt.h"
#include "sys/RegUt.h"
#include "uninstaller/UnTestUtil.h"
#include "uninstaller/Uninstall.h"

namespace {

const char* const TestKey = "HKEY_CURRENT_USER\\Software\\ZudUninstTest";

Str WorkFolder(const char* Name) {
  char cwd[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, cwd);
  Str folder = Str(cwd) + "\\" + Name;
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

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
  EXPECT_EQ(DecideCounterRemoval(key, "one", 0), 0);
  EXPECT_FALSE(RegValueExists(key, "one", 0));
  EXPECT_EQ(DecideCounterRemoval(key, "three", 0), 2);
  int32_t v = 0;
  EXPECT_TRUE(RegReadInteger(nullptr, key, "three", v, 0, 0));
  EXPECT_EQ(v, 2);
  EXPECT_EQ(DecideCounterRemoval(key, "missing", 0), 1);
  EXPECT_FALSE(RegValueExists(key, "missing", 0));
}

TEST_F(UninstallWin, FolderKeysKeepAnUnnamedValueWithCompany) {
  Str only = Str(TestKey) + "\\OnlyDefault", both = Str(TestKey) + "\\Both";
  ASSERT_TRUE(RegWriteString(nullptr, only, "", "default", RegFlagCreate, 0));
  ASSERT_TRUE(RegWriteString(nullptr, both, "", "default", RegFlagCreate, 0));
  ASSERT_TRUE(RegWriteString(nullptr, both, "Named", "x", RegFlagCreate, 0));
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
  EXPECT_EQ(list.View().find("OnlyDefault"), std::string_view::npos);
}

TEST_F(UninstallWin, IniFiles) {
  Str ansi = Folder + "\\ansi.ini", wide = Folder + "\\wide.ini";
  WriteStrToFile(ansi, "[S]\r\nK=1\r\nL=2\r\n", fmWrite | fmOpenAlways);
  const char utf16[] = "\xFF\xFE[\0S\0]\0\r\0\n\0K\0=\0" "1\0\r\0\n\0";
  Str wideText(utf16, sizeof utf16 - 1);
  WriteStrToFile(wide, wideText, fmWrite | fmOpenAlways);
  Un.Selected[3] = {"Name=" + ansi + "\x04Sec=S\x04Key=K", "Name=" + wide + "\x04Sec=S\x04Key=K"};
  RemoveIniEntries();
  Str a, w;
  ReadFileToStr(ansi, fmReadShared, a);
  ReadFileToStr(wide, fmReadShared, w);
  EXPECT_EQ(a, "[S]\r\nL=2\r\n");
  EXPECT_EQ(w, wideText); // a UTF-16 file is left alone, its item kept
  ASSERT_EQ(Un.Remaining[3].size(), 1u);
  EXPECT_EQ(Un.Errors, 1);
}

TEST_F(UninstallWin, ResumeEntriesTakeTheFirstFreeNumber) {
  const char* runOnce = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
  RegWriteString(nullptr, runOnce, "RYT_UNRS_#0", "taken", RegFlagCreate, 0);
  AddResumeEntry("C:\\Program Files\\zud un10.exe", "/C=RES");
  Str v;
  EXPECT_TRUE(RegReadString(nullptr, runOnce, "RYT_UNRS_#1", v, 0, 0));
  EXPECT_EQ(v, "\"C:\\Program Files\\zud un10.exe\" /C=RES");
  RegRemoveValue(nullptr, runOnce, "RYT_UNRS_#0", 0);
  RegRemoveValue(nullptr, runOnce, "RYT_UNRS_#1", 0);
}

TEST_F(UninstallWin, UniqueNamesAndWholeFileWrites) {
  Str a, b;
  MakeUniqueFileName(Folder, "rwq", a);
  EXPECT_TRUE(IsBackupPathValid(a, Folder)) << a.c_str();
  WriteStrToFile(a, "x", fmWrite | fmOpenAlways);
  MakeUniqueFileName(Folder, "rwq", b);
  EXPECT_FALSE(SamePath(a, b, 0));
  // A read-only file is replaced whole.
  SetFileAttr(a, FILE_ATTRIBUTE_READONLY);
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
  const Str record = "Name=" + named + "\x1e" "32";
  const char* counters =
      "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
  struct {
    int32_t Count;
    bool Kept;
  } cases[] = {{3, true}, {1, false}};
  for (auto& c : cases) {
    WriteStrToFile(named, "64", fmWrite | fmOpenAlways);
    WriteStrToFile(wow + "\\zudshared.dll", "32", fmWrite | fmOpenAlways);
    ASSERT_TRUE(RegWriteInteger(nullptr, counters, named, c.Count, RegFlagCreate, 0));
    Un.Selected[0] = {record};
    Un.SharedDll = {record};
    RemoveFiles();
    EXPECT_EQ(exists(wow + "\\zudshared.dll"), c.Kept) << c.Count;
    EXPECT_TRUE(exists(named)) << "the 64-bit twin stays";
    int32_t v = 0;
    EXPECT_EQ(RegReadInteger(nullptr, counters, named, v, 0, 0), c.Kept) << c.Count;
    if (c.Kept) {
      EXPECT_EQ(v, c.Count - 1);
    }
    RegRemoveValue(nullptr, counters, named, 0);
  }
}
