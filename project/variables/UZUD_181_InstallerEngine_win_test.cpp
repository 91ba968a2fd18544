// The system judges the engine's Windows services: cmd.exe's view of the
// special folders, of %NAME% expansion and of short names, and files that
// the test makes.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "project/variables/UZUD_181_InstallerEngine.h"
#include "text/TextTestUtil.h"

namespace {

// What cmd.exe prints for Command, without the line break. An echo always
// prints something: an empty answer is a cmd.exe that Wine failed to start
// or whose output was lost on a loaded machine, and is asked again.
std::string CmdOnce(const std::string& Command) {
  std::string out;
  FILE* p = _popen(("cmd.exe /c " + Command).c_str(), "r");
  if (!p) return out;
  char buf[1024];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  _pclose(p);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' '))
    out.pop_back();
  return out;
}

std::string Cmd(const std::string& Command) {
  std::string out;
  for (int Try = 0; Try < 3 && out.empty(); ++Try) out = CmdOnce(Command);
  return out;
}

std::string Expand(const std::string& Text) {
  Str t(Text);
  ExpandVariables(t);
  return S(t);
}

// A folder of the build tree for the files of these tests.
std::string TestFolder() {
  std::string dir = std::string(ZUD_BINARY_DIR) + "\\project\\engine_win_test";
  for (auto& c : dir)
    if (c == '/') c = '\\';
  CreateDirectoryA(dir.c_str(), nullptr);
  char full[MAX_PATH];
  DWORD n = GetFullPathNameA(dir.c_str(), MAX_PATH, full, nullptr);
  return n > 0 && n < MAX_PATH ? std::string(full, n) : dir;
}

class EngineWin : public ::testing::Test {
protected:
  void SetUp() override {
    EngineServices() = PlatformEngineServices();
    LoadShellFolderResolver();
    ClearStr(EngineContextText);
  }
  void TearDown() override { FreeShellFolderResolver(); }
};

} // namespace

TEST_F(EngineWin, SpecialFoldersMatchCmd) {
  struct {
    const char* name;
    const char* env;
  } cases[] = {{"CSIDL_APPDATA", "%APPDATA%"},
               {"CSIDL_WINDOWS", "%WINDIR%"},
               {"CSIDL_PROGRAM_FILES", "%ProgramFiles%"}};
  for (const auto& c : cases) {
    std::string expected = Cmd(std::string("echo ") + c.env);
    ASSERT_FALSE(expected.empty()) << c.env;
    Str path;
    ASSERT_TRUE(ResolveFolderVariable(Str(c.name), path)) << c.name;
    EXPECT_EQ(_stricmp(S(path).c_str(), expected.c_str()), 0)
        << c.name << ": " << S(path) << " vs " << expected;
    EXPECT_EQ(_stricmp(Expand("\xAB" + std::string(c.name) + "\xBB").c_str(), expected.c_str()), 0);
  }
  Str none;
  EXPECT_FALSE(ResolveFolderVariable(Str("CSIDL_NOTHING"), none));
}

TEST_F(EngineWin, ExpandedStringAndEnvironmentMatchCmd) {
  const std::string text = "%WINDIR%\\x;%TEMP%;%NO_SUCH_VARIABLE_HERE%";
  Str r;
  CallBuiltinFunction(Str("ExpandedString"), Str(text), nullptr, r);
  EXPECT_EQ(S(r), Cmd("echo " + text));
  CallBuiltinFunction(Str("EnvironmentString"), Str("WINDIR"), nullptr, r);
  EXPECT_EQ(S(r), Cmd("echo %WINDIR%"));
  SetEngineVariable(Str("E"), Str("%WINDIR%\\sys"));
  EXPECT_EQ(Expand("\xAB.*%.E\xBB"), Cmd("echo %WINDIR%\\sys"));
}

TEST_F(EngineWin, FileFunctionsOnFilesTheTestMakes) {
  std::string dir = TestFolder();
  std::string file = dir + "\\Rather_long_file_name.text";
  {
    std::ofstream f(file, std::ios::binary);
    f << std::string(1234, 'x');
  }
  Str r;
  CallBuiltinFunction(Str("FileSize"), Str(file), nullptr, r);
  EXPECT_EQ(S(r), "1234");
  CallBuiltinFunction(Str("FileExists"), Str(file), nullptr, r);
  EXPECT_EQ(S(r), "TRUE");
  CallBuiltinFunction(Str("FileExists"), Str(dir), nullptr, r); // a folder
  EXPECT_EQ(S(r), "FALSE");
  CallBuiltinFunction(Str("FileExists"), Str(dir + "\\missing.txt"), nullptr, r);
  EXPECT_EQ(S(r), "FALSE");
  CallBuiltinFunction(Str("FileRead"), Str(file), nullptr, r);
  EXPECT_EQ(r.Length(), 1234);
  // cmd's %~sI is the judge of short names. Wine's cmd shortens the folders
  // of a path but leaves its last name as it is: that name is judged by
  // its 8.3 form and by the way back to the long name.
  auto folderOf = [](const std::string& p) { return p.substr(0, p.rfind('\\')); };
  std::string shortFile = dir + "\\Short.txt";
  std::ofstream(shortFile) << "s";
  CallBuiltinFunction(Str("ShortName"), Str(shortFile), nullptr, r);
  std::string expected = Cmd("for %I in (\"" + shortFile + "\") do @echo %~sI");
  EXPECT_EQ(_stricmp(S(r).c_str(), expected.c_str()), 0) << S(r) << " vs " << expected;
  EXPECT_NE(S(r).find('~'), std::string::npos); // the long test folder is shortened
  CallBuiltinFunction(Str("ShortName"), Str(file), nullptr, r);
  expected = Cmd("for %I in (\"" + file + "\") do @echo %~sI");
  EXPECT_EQ(_stricmp(folderOf(S(r)).c_str(), folderOf(expected).c_str()), 0)
      << S(r) << " vs " << expected;
  std::string last = S(r).substr(S(r).rfind('\\') + 1);
  EXPECT_LE(last.size(), 12u) << last;
  Str lng;
  CallBuiltinFunction(Str("LongName"), r, nullptr, lng);
  EXPECT_EQ(_stricmp(S(lng).c_str(), file.c_str()), 0) << S(lng);
  // A file source reads the file; a missing one gives its default.
  EXPECT_EQ(Expand("\xAB.SF.Name:" + file + "\xBB").size(), 1234u);
  EXPECT_EQ(Expand("\xAB.SF.Name:" + dir +
                   "\\none\x05"
                   "Default:D\xBB"),
            "D");
  DeleteFileA(file.c_str());
  DeleteFileA(shortFile.c_str());
}
