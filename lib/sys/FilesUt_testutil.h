// Shared by the Windows tests of the file units: a fresh temporary folder
// per test, removed with everything in it afterwards.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "sys/SysUt.h"
#include "text/strings.h"

// Gives each test a folder of its own below the temporary path. SetUp calls InitSysUt, builds a
// name from the process id and a serial number, and creates the folder empty; tests then reach it
// through Dir, Path and Entries. TearDown deletes the tree with RemoveTree before DoneSysUt closes
// what InitSysUt began.
inline void RemoveTree(const std::string& dir) {
  WIN32_FIND_DATAA fd;
  HANDLE f = FindFirstFileA((dir + "\\*").c_str(), &fd);
  if (f != INVALID_HANDLE_VALUE) {
    do {
      std::string name = fd.cFileName;
      if (name == "." || name == "..") continue;
      std::string full = dir + "\\" + name;
      // DeleteFileA refuses a read-only file, so the attributes are reset first. The folder test
      // below still works, as fd keeps the values found by the search.
      SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(full);
      else
        DeleteFileA(full.c_str());
    } while (FindNextFileA(f, &fd));
    // An open search handle would keep the folder in use and make RemoveDirectoryA fail.
    FindClose(f);
  }
  SetFileAttributesA(dir.c_str(), FILE_ATTRIBUTE_NORMAL);
  RemoveDirectoryA(dir.c_str());
}

class FilesTempDirTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitSysUt();
    static std::atomic<int> serial{0};
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    dir_ = std::string(tmp) + "zud_files_" + std::to_string(GetCurrentProcessId()) + "_" +
           std::to_string(serial++);
    // A folder left by an earlier process with the same id would make CreateDirectoryA fail.
    RemoveTree(dir_);
    ASSERT_TRUE(CreateDirectoryA(dir_.c_str(), nullptr));
  }
  void TearDown() override {
    RemoveTree(dir_);
    DoneSysUt();
  }
  Str Dir() const { return Str(dir_.c_str()); }
  Str Path(const char* name) const { return Str((dir_ + "\\" + name).c_str()); }
  // The names in the folder, sorted.
  std::vector<std::string> Entries(const std::string& sub = "") const {
    std::vector<std::string> v;
    WIN32_FIND_DATAA fd;
    std::string where = sub.empty() ? dir_ : dir_ + "\\" + sub;
    HANDLE f = FindFirstFileA((where + "\\*").c_str(), &fd);
    // A folder that can't be listed gives the same empty result as an empty one.
    if (f == INVALID_HANDLE_VALUE) return v;
    do {
      std::string n = fd.cFileName;
      if (n != "." && n != "..") v.push_back(n);
    } while (FindNextFileA(f, &fd));
    FindClose(f);
    std::sort(v.begin(), v.end());
    return v;
  }
  static Str FixtureDll(const char* arch) {
    return Str((std::string(ZUD_BINARY_DIR) + "/lib/sys/dumput_" + arch + ".dll").c_str());
  }
  static Str FixtureFile(const char* name) {
    return Str((std::string(ZUD_SOURCE_DIR) + "/lib/sys/testdata/" + name).c_str());
  }

private:
  std::string dir_;
};
