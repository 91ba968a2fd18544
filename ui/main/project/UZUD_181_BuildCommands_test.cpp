// The build commands, reports and programmer commands on the real main
// form: missing output paths per package type, the output items' tags
// after a load, nothing started while a build runs (and a close waiting
// for it), the sample project built from the menu and judged by the
// runtime stand-in, the imported-modules report, the project information
// window, the info-window switch and the server check that loads nothing.
#include <gtest/gtest.h>
#include <zlib.h>
#include <shlobj.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "buildengine/UZUD_181_Build.h"
#include "buildengine/UZUD_181_BuildSystem.h"
#include "cabinet/CabUt.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "project/utils/UZUD_181_Utils_looks.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/FilesUt.h"
#include "tables/MemObj.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/main/project/UZUD_181_BuildCommands.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/main/project/UZUD_181_ProjectReports.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// A folder of the build tree as a drive path.
std::string BuildDir(const char* Name) {
  std::string D = std::string("Z:") + ZUD_BINARY_DIR + "\\ui\\main\\" + Name;
  for (char& C : D)
    if (C == '/') C = '\\';
  CreateDirectoryA(D.c_str(), nullptr);
  return D;
}

std::string ReadAll(const std::string& Path) {
  std::string Bytes;
  HANDLE H = CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (H == INVALID_HANDLE_VALUE) return Bytes;
  char Buf[65536];
  DWORD Got = 0;
  while (ReadFile(H, Buf, sizeof Buf, &Got, nullptr) && Got) Bytes.append(Buf, Got);
  CloseHandle(H);
  return Bytes;
}

// A path of the build machine as Wine sees it.
std::string WinPath(const char* Path) {
  std::string P = Path[0] == '/' ? std::string("Z:") + Path : std::string(Path);
  for (char& C : P)
    if (C == '/') C = '\\';
  return P;
}

// Runs a program and gives its exit code (-1 when it cannot start).
int32_t RunProgram(const std::string& CommandLine, DWORD Timeout = 60000) {
  STARTUPINFOA Si{};
  Si.cb = sizeof Si;
  PROCESS_INFORMATION Pi{};
  std::string Cmd = CommandLine;
  if (!CreateProcessA(nullptr, Cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Si, &Pi))
    return -1;
  WaitForSingleObject(Pi.hProcess, Timeout);
  DWORD Code = 0;
  GetExitCodeProcess(Pi.hProcess, &Code);
  CloseHandle(Pi.hThread);
  CloseHandle(Pi.hProcess);
  return static_cast<int32_t>(Code);
}

} // namespace

class BuildCommandsTest : public ::testing::Test {
public:
  BuildCommandsTest() : Dog(60000) {}

protected:
  void SetUp() override {
    InitTests();
    F = MainFormTest::OpenMainForm();
    BuildCommandsHost.NavigateToPath = [this](const Str& Path) {
      Navigated.emplace_back(Path.View());
    };
  }
  void TearDown() override {
    MainFormTest::CloseMainForm(F);
    BuildSystem = nullptr;
    ProjectLoading = false;
  }
  static void ClearOutputPaths() {
    SetFileOut(Str());
    SetFileOutSplit(Str());
    SetFileOutCD(Str());
    SetFileOutExtMain(Str());
  }
  int32_t AddRow(TMainStream_Info& T, std::initializer_list<std::pair<const char*, Str>> Cells) {
    TMFldStream& S = *T.Stream;
    const int32_t Rec = S.AddRecord(nullptr);
    for (const auto& [Field, Value] : Cells) {
      const int32_t Ix = S.FieldIndexByName(Str(Field));
      EXPECT_GE(Ix, 0) << Field;
      if (Ix >= 0) S.SetString(Ix, S.PositionOfRecord(Rec), Value);
    }
    return S.PositionOfRecord(Rec);
  }
  // A build of the sample project as the builder makes it: its data file
  // and Init folder in its program folder, the build's questions answered
  // as a user who wants the package and its messages kept.
  void PrepareSampleBuild() {
    std::string Bin = WinPath(ZUD_BUILDER);
    Bin = Bin.substr(0, Bin.find_last_of('\\'));
    System = std::make_unique<TFileBuildSystem>(Str(Bin.c_str()), Str((Bin + "\\Init").c_str()));
    BindCabinetEngine(); // as the builder's start does
    BuildSystem = System.get();
    BuildHost.Ask = [this](TBuildQuestion Q, const Str& Title, const Str& Text) {
      Messages.push_back(std::string(Title.View()) + "|" + std::string(Text.View()));
      return Q != bqMissingDefaultTexts;
    };
    BuildHost.Message = [this](const Str& Title, const Str& Text) {
      Messages.push_back(std::string(Title.View()) + "|" + std::string(Text.View()));
    };
    BuildHost.AskProductName = [](Str& Name) {
      Name = Str("Sample");
      return true;
    };
    // The sample's rows carry no file times: the check after loading would
    // offer a refresh, which is not these tests' matter.
    WritePrefBool(Str("Files"), Str("AutoRefresh"), false);
  }
  TWatchdog Dog;
  TFormMain* F = nullptr;
  std::vector<std::string> Navigated;
  std::unique_ptr<TFileBuildSystem> System;
  std::vector<std::string> Messages;
};

TEST_F(BuildCommandsTest, AMissingOutputPathSaysSoAndShowsItsPageByPackageType) {
  // The builder's tree tables are its start-up's: loading them again here
  // would free the tables its trees still hold when the test ends.
  int32_t Builds = 0;
  for (auto* B : {&BuildCommandsHost.BuildSingleFile, &BuildCommandsHost.BuildSplitPackage,
                  &BuildCommandsHost.BuildCdImage, &BuildCommandsHost.BuildRemotePackage})
    *B = [&Builds] { return ++Builds, true; };
  const std::string Path = "Please, fill the 'Path' field and restart the process.";
  const std::string Remote = "Please, fill the 'Header' and 'Body' fields and restart the process.";
  const struct {
    const char* Name;
    int32_t Mode;
    TMenuItem* TFormMain::*Item;
    const char* Page; // empty: the current page stays
    bool RemoteText;
  } Cases[] = {
      {"single, full", 0, &TFormMain::MI_BuildOutputSingle,
       "Global;Output files;Package type [Full];Single file installer", false},
      {"single, loader", 12, &TFormMain::MI_BuildOutputSingle,
       "Global;Output files;Package type [Loader + remote];Local part installer", false},
      {"splitted, full + remote", 4, &TFormMain::MI_BuildOutputSplitted,
       "Global;Output files;Package type [Full + remote];Local parts output;Splitted installer",
       false},
      {"splitted, loader: no page", 12, &TFormMain::MI_BuildOutputSplitted, "", false},
      {"CD image, full", 0, &TFormMain::MI_BuildOutputCDImage,
       "Global;Output files;Package type [Full];CD Image output", false},
      {"CD image, loader: no page", 12, &TFormMain::MI_BuildOutputCDImage, "", false},
      {"remote parts, full: no page", 0, &TFormMain::MI_BuildOutputExtension, "", true},
      {"remote parts, full + remote", 4, &TFormMain::MI_BuildOutputExtension,
       "Global;Output files;Package type [Full + remote];Remote parts output", true},
      {"remote parts, loader", 12, &TFormMain::MI_BuildOutputExtension,
       "Global;Output files;Package type [Loader + remote];Remote parts output", true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    ClearOutputPaths();
    SetExtensionsMode(C.Mode);
    ControlServices.ApplyExtensionsMode(C.Mode);
    Navigated.clear();
    TScriptService Service;
    Service.ExpectMessageDialog(
        "Build process error", [&](const Str& Text, const std::vector<Str>&) {
          const std::string T(Text.View());
          EXPECT_EQ(T.rfind("No output file has been defined so the process can't start.", 0), 0u);
          const std::string& Tail = C.RemoteText ? Remote : Path;
          EXPECT_EQ(T.substr(T.size() - Tail.size()), Tail);
          return 1;
        });
    (F->*C.Item)->Click();
    Pump();
    EXPECT_EQ(Service.Calls, 1);
    EXPECT_EQ(Builds, 0) << "nothing built";
    EXPECT_EQ(Navigated, C.Page[0] ? std::vector<std::string>{C.Page} : std::vector<std::string>{});
    // The page named is a node of the navigation trees of that mode (the
    // navigation answers false when that node is the one shown already).
    if (C.Page[0]) {
      const bool Moved = F->NavigateToPath(Str(C.Page));
      EXPECT_TRUE(Moved || F->CurrentNodePath() == Str(C.Page));
      EXPECT_EQ(F->CurrentNodePath(), Str(C.Page));
    }
  }
  // With its path every command builds, and the remote parts need the header.
  Navigated.clear();
  SetExtensionsMode(4);
  SetFileOut(Str("C:\\out\\setup.exe"));
  SetFileOutSplit(Str("C:\\out\\split.exe"));
  SetFileOutCD(Str("C:\\out\\cd\\setup.exe"));
  SetFileOutExtMain(Str("C:\\out\\header.bin"));
  for (TMenuItem* I : {F->MI_BuildOutputSingle, F->MI_BuildOutputSplitted, F->MI_BuildOutputCDImage,
                       F->MI_BuildOutputExtension})
    I->Click();
  EXPECT_EQ(Builds, 4);
  EXPECT_TRUE(Navigated.empty());
}

TEST_F(BuildCommandsTest, OutputTagsFollowThePathsOfALoadedProject) {
  const std::string Dir = BuildDir("tags_test");
  const std::string File = Dir + "\\tags.zud";
  ClearOutputPaths();
  SetFileOut(Str("C:\\out\\setup.exe"));
  SetFileOutExtMain(Str("C:\\out\\header.bin"));
  ASSERT_TRUE(SaveProject(Str(File.c_str()), 0));
  ClearOutputPaths();
  F->UpdateBuildOutputTags();
  EXPECT_EQ(F->MI_BuildOutputSingle->Tag, 0);
  F->OpenProject(Str(File.c_str()));
  EXPECT_EQ(F->MI_BuildOutputSingle->Tag, 1);
  EXPECT_EQ(F->MI_BuildOutputSplitted->Tag, 0);
  EXPECT_EQ(F->MI_BuildOutputCDImage->Tag, 0);
  EXPECT_EQ(F->MI_BuildOutputExtension->Tag, 1);
}

TEST_F(BuildCommandsTest, NothingStartsWhileABuildRunsAndACloseWaitsForItsEnd) {
  ClearOutputPaths();
  SetExtensionsMode(0);
  SetFileOut(Str("C:\\out\\setup.exe"));
  MarkProjectUnmodified();
  int32_t Builds = 0, Others = 0;
  BuildCommandsHost.BuildCommand = [&] { return ++Others, true; };
  BuildCommandsHost.BuildSplitPackage = [&] { return ++Others, true; };
  BuildCommandsHost.BuildExeAddTestFile = [&] { return ++Others, true; };
  BuildCommandsHost.BuildSingleFile = [&] {
    ++Builds;
    // A question of the build runs a message loop: whatever arrives then
    // starts nothing and shows nothing (the service expects no dialog).
    TScriptService Nothing;
    EXPECT_FALSE(F->MI_BuildOutputSingle->Enabled());
    EXPECT_FALSE(F->MIBuildsetupfile->Enabled());
    EXPECT_FALSE(F->TBBuild->Enabled());
    F->MI_BuildOutputSingle->Click();
    F->MI_BuildOutputSplitted->Click(); // no path: not even its message
    F->TBBuild->Click();
    F->MIPRGMODE_CreateExeAddTestfileClick(nullptr);
    EXPECT_FALSE(F->MainMenu1->IsShortCut(ShortCut(VK_F9, ssCtrl)));
    F->Close();
    PumpFor(150);
    EXPECT_TRUE(IsWindowVisible(F->WindowHandle())) << "the close waits";
    return true;
  };
  F->MI_BuildOutputSingle->Click();
  EXPECT_EQ(Builds, 1);
  EXPECT_EQ(Others, 0);
  EXPECT_TRUE(F->MI_BuildOutputSingle->Enabled());
  EXPECT_TRUE(F->MIBuildsetupfile->Enabled());
  EXPECT_TRUE(F->TBBuild->Enabled());
  EXPECT_EQ(MainBuildRunning, 0);
  // The close that waited goes on once the build is over.
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(F->WindowHandle()); }, 2000));
  F->Show();
  // A project being read stops the commands the same way.
  ProjectLoading = true;
  F->MI_BuildOutputSingle->Click();
  F->TBBuild->Click();
  F->Close();
  PumpFor(150);
  EXPECT_TRUE(IsWindowVisible(F->WindowHandle()));
  ProjectLoading = false;
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(F->WindowHandle()); }, 2000));
  EXPECT_EQ(Builds, 1);
  EXPECT_EQ(Others, 0);
  // Ctrl+F9 is the build command once nothing runs.
  F->Show();
  EXPECT_TRUE(F->MainMenu1->IsShortCut(ShortCut(VK_F9, ssCtrl)));
  EXPECT_EQ(Others, 1);
}

TEST_F(BuildCommandsTest, TheSampleProjectBuildsItsSingleFileFromTheMenu) {
  const std::string Dir = BuildDir("sample_build");
  const std::string Project = Dir + "\\Sample.zud", Output = Dir + "\\setup.exe";
  DeleteFileA(Output.c_str());
  ASSERT_EQ(RunProgram("\"" + WinPath(ZUD_SAMPLE_WRITER) + "\" \"" + Project + "\""), 0);
  PrepareSampleBuild();
  F->OpenProject(Str(Project.c_str()));
  ASSERT_EQ(F->ProjectPath, Str(Project.c_str()));
  EXPECT_EQ(F->MI_BuildOutputSingle->Tag, 1);
  // The finished build's progress window waits for its Ok.
  MainFormTest::TPressProgressOk Ok;
  F->MI_BuildOutputSingle->Click();
  // The sample's own warnings come; no build error does.
  for (const std::string& M : Messages) {
    EXPECT_NE(M.rfind("Building error|", 0), 0u) << M;
    EXPECT_NE(M.rfind("Error!|", 0), 0u) << M;
  }
  ASSERT_NE(GetFileAttributesA(Output.c_str()), INVALID_FILE_ATTRIBUTES) << "no single file";
  // The runtime stand-in installs nothing: it finds every file and checks
  // its CRC, and each equals that of one of the sample's sources.
  const std::string Report = Dir + "\\report.txt";
  DeleteFileA(Report.c_str());
  EXPECT_EQ(RunProgram("\"" + Output + "\" \"/REPORT=" + Report + "\""), 0);
  const std::string Text = ReadAll(Report);
  EXPECT_EQ(Text.find("MISMATCH"), std::string::npos) << Text;
  std::set<std::string> Crcs;
  WIN32_FIND_DATAA Fd;
  const std::string Src = Dir + "\\sample\\src";
  HANDLE H = FindFirstFileA((Src + "\\*").c_str(), &Fd);
  ASSERT_NE(H, INVALID_HANDLE_VALUE);
  do {
    if (Fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::string B = ReadAll(Src + "\\" + Fd.cFileName);
    char Hex[9];
    snprintf(Hex, sizeof Hex, "%08lX",
             crc32(0, reinterpret_cast<const Bytef*>(B.data()), static_cast<uInt>(B.size())));
    Crcs.insert(Hex);
  } while (FindNextFileA(H, &Fd));
  FindClose(H);
  int32_t Found = 0;
  size_t At = 0;
  while ((At = Text.find("FILE OK", At)) != std::string::npos) {
    const std::string Line = Text.substr(At, Text.find('\n', At) - At);
    At += 7;
    if (Line.find("pack=#UNINSTALLER#") != std::string::npos) continue;
    const size_t C = Line.find("crc=");
    ASSERT_NE(C, std::string::npos) << Line;
    EXPECT_TRUE(Crcs.count(Line.substr(C + 4, 8))) << Line;
    ++Found;
  }
  EXPECT_GE(Found, 4) << Text;
}

// A source given under a special folder of the shell («CSIDL_APPDATA»\...)
// is found and packed, by the Build menu and by the headless build of the
// saved project alike: the runtime stand-in finds it by its CRC.
TEST_F(BuildCommandsTest, ASourceUnderASpecialFolderIsFoundAndPacked) {
  const std::string Dir = BuildDir("special_build");
  const std::string Project = Dir + "\\Sample.zud", Saved = Dir + "\\Special.zud";
  ASSERT_EQ(RunProgram("\"" + WinPath(ZUD_SAMPLE_WRITER) + "\" \"" + Project + "\""), 0);
  char AppData[MAX_PATH] = {};
  ASSERT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, AppData)));
  const std::string Probe = std::string(AppData) + "\\ZudSpecialProbe";
  CreateDirectoryA(Probe.c_str(), nullptr);
  const std::string Content = "a source in the user's application data " + std::to_string(GetTickCount());
  {
    HANDLE H = CreateFileA((Probe + "\\special.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(H, INVALID_HANDLE_VALUE);
    DWORD Put = 0;
    WriteFile(H, Content.data(), static_cast<DWORD>(Content.size()), &Put, nullptr);
    CloseHandle(H);
  }
  char Hex[9];
  snprintf(Hex, sizeof Hex, "%08lX",
           crc32(0, reinterpret_cast<const Bytef*>(Content.data()), static_cast<uInt>(Content.size())));
  PrepareSampleBuild();
  F->OpenProject(Str(Project.c_str()));
  ASSERT_EQ(F->ProjectPath, Str(Project.c_str()));
  TMFldStream& Files = *Info_Files.Stream;
  ASSERT_GT(Files.RowCount(), 0);
  const Str Source = VarOpenDelimiter + Str("CSIDL_APPDATA") + VarCloseDelimiter +
                     Str("\\ZudSpecialProbe\\special.txt");
  Files.SetStringByName(Str("@FLD@FileIn"), 0, Source);
  ASSERT_TRUE(SaveProject(Str(Saved.c_str()), 0));
  // Finds the special file among what the stand-in of Package checked.
  auto Packed = [&](const std::string& Package) {
    const std::string Report = Dir + "\\report.txt";
    DeleteFileA(Report.c_str());
    EXPECT_EQ(RunProgram("\"" + Package + "\" \"/REPORT=" + Report + "\""), 0) << Package;
    const std::string Text = ReadAll(Report);
    EXPECT_EQ(Text.find("MISMATCH"), std::string::npos) << Text;
    return Text.find(std::string("crc=") + Hex) != std::string::npos;
  };
  const std::string Output = Dir + "\\setup.exe";
  DeleteFileA(Output.c_str());
  {
    MainFormTest::TPressProgressOk Ok;
    F->MI_BuildOutputSingle->Click();
  }
  for (const std::string& M : Messages) EXPECT_NE(M.rfind("Building error|", 0), 0u) << M;
  ASSERT_NE(GetFileAttributesA(Output.c_str()), INVALID_FILE_ATTRIBUTES) << "no single file";
  EXPECT_TRUE(Packed(Output)) << "the menu's build lacks the special folder's file";

  const std::string Headless = Dir + "\\headless";
  CreateDirectoryA(Headless.c_str(), nullptr);
  DeleteFileA((Headless + "\\setup.exe").c_str());
  EXPECT_EQ(RunProgram("\"" + WinPath(ZUD_HEADLESS_BUILD) + "\" \"" + Saved + "\" single \"" +
                           Headless + "\"",
                       120000),
            0)
      << ReadAll(Headless + "\\messages.txt");
  EXPECT_TRUE(Packed(Headless + "\\setup.exe"))
      << "the headless build lacks the special folder's file\n" << ReadAll(Headless + "\\build.log");
  DeleteFileA((Probe + "\\special.txt").c_str());
  RemoveDirectoryA(Probe.c_str());
}

// While a project is read the build and test commands are grey; after
// the read they are there again.
TEST_F(BuildCommandsTest, BuildAndTestCommandsAreGreyWhileAProjectIsRead) {
  const std::string Dir = BuildDir("grey_read");
  const std::string Project = Dir + "\\Sample.zud";
  ASSERT_EQ(RunProgram("\"" + WinPath(ZUD_SAMPLE_WRITER) + "\" \"" + Project + "\""), 0);
  WritePrefBool(Str("Files"), Str("AutoRefresh"), false);
  // The build and test commands of the Run menu and the main tool bar.
  struct TCommand {
    std::string Name;
    std::function<bool()> Enabled;
  };
  std::vector<TCommand> Commands;
  for (const char* Name : {"TBbuild", "TBTest", "TBTestComplete", "TBTestCompleteSkipInstall",
                           "TBTestUninstaller", "MITestlayout", "MITestinstallation",
                           "MIBuildsetupfile"}) {
    TComponent* C = F->FindComponent(Str(Name));
    if (auto* M = dynamic_cast<TMenuItem*>(C))
      Commands.push_back({Name, [M] { return M->Enabled(); }});
    else if (auto* B = dynamic_cast<TControl*>(C))
      Commands.push_back({Name, [B] { return B->Enabled(); }});
  }
  ASSERT_FALSE(Commands.empty());
  EXPECT_GE(Commands.size(), 5u);
  std::vector<bool> Before;
  for (const TCommand& C : Commands) Before.push_back(C.Enabled());
  // The reader lets messages through between its steps: what a user sees
  // there is what the commands show then.
  int32_t Looks = 0, Enabled = 0;
  const auto Pass = ImportExportHost.ProcessMessages;
  ImportExportHost.ProcessMessages = [&] {
    for (const TCommand& C : Commands) {
      ++Looks;
      if (C.Enabled()) ++Enabled;
    }
    if (Pass) Pass();
  };
  F->OpenProject(Str(Project.c_str()));
  ImportExportHost.ProcessMessages = Pass;
  ASSERT_EQ(F->ProjectPath, Str(Project.c_str()));
  EXPECT_GT(Looks, 0);
  EXPECT_EQ(Enabled, 0) << "a build or test command was on during the read";
  for (size_t I = 0; I < Commands.size(); ++I)
    EXPECT_EQ(Commands[I].Enabled(), Before[I]) << Commands[I].Name;
}

TEST_F(BuildCommandsTest, ImportedModulesOnceEachWithTheListsThatHoldThem) {
  std::vector<std::pair<std::string, std::string>> Shown;
  ProjectReportsHost.ShowImportedNames = [&](const Str& Lines, const Str& Caption) {
    Shown.emplace_back(Lines.View(), Caption.View());
  };
  {
    TScriptService Service;
    Service.ExpectMessageDialog("Imported names", [](const Str& Text, const std::vector<Str>&) {
      EXPECT_EQ(Text, "No imported names defined");
      return 1;
    });
    F->MIImportedModules->Click();
  }
  EXPECT_TRUE(Shown.empty());
  AddRow(Info_Files, {{"@FLD@FileOut", Str("a.exe")},
                      {"@FLD@FileImpNames", Str("KERNEL32.dll\x02"
                                                "b.dll")}});
  const int32_t B = AddRow(Info_Files, {{"@FLD@FileOut", Str("b.dll")},
                                        {"@FLD@FileImpNames", Str("kernel32.dll\x02"
                                                                  "c.dll\x02"
                                                                  "c.dll")}});
  AddRow(Info_TempFiles, {{"@FLD@FileOut", Str("c.dll")}, {"@FLD@FileImpNames", Str("b.dll")}});
  AddRow(Info_TempFiles, {{"@FLD@FileOut", Str("b.dll")}});
  F->MIImportedModules->Click();
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0].first, "KERNEL32.dll\r\n"
                            "b.dll\x03ICON_FILES_1212\x03ICON_TFILES_1212\r\n"
                            "c.dll\x03ICON_TFILES_1212");
  EXPECT_EQ(Shown[0].second, "External modules requested by the files to install");
  // One row's names: each once, a line each.
  Info_Files.Views[0].DataRow = B;
  F->MiFilesImportednamesClick(nullptr);
  ASSERT_EQ(Shown.size(), 2u);
  EXPECT_EQ(Shown[1].first, "kernel32.dll\r\nc.dll");
  EXPECT_EQ(Shown[1].second, "External modules requested by the file");
}

TEST_F(BuildCommandsTest, ProjectInfoWindowIsMadeOnceAndShowsTheCurrentText) {
  F->ApplyProgrammerMode(0x4100);
  EXPECT_TRUE(F->MIPRGMODE_ViewProjectInfo->Visible());
  for (const int32_t Flags : {0x4000, 0x4100 | 0x200, 0}) {
    F->ApplyProgrammerMode(Flags);
    EXPECT_FALSE(F->MIPRGMODE_ViewProjectInfo->Visible()) << Flags;
  }
  PrjInfoText = Str("[GLOBAL]\r\nFirst=1\r\n");
  F->MIPRGMODE_ViewProjectInfo->Click();
  auto* W = dynamic_cast<TFormProjectInfo*>(F->FindComponent(Str("FormProjectInfo")));
  ASSERT_NE(W, nullptr);
  EXPECT_EQ(W->Caption(), "Project Info");
  EXPECT_EQ(W->InfoMemo->Text(), PrjInfoText);
  EXPECT_TRUE(IsWindowVisible(W->WindowHandle()));
  PrjInfoText = Str("[GLOBAL]\r\nSecond=2\r\n");
  F->MIPRGMODE_ViewProjectInfo->Click();
  EXPECT_EQ(dynamic_cast<TFormProjectInfo*>(F->FindComponent(Str("FormProjectInfo"))), W);
  EXPECT_EQ(W->InfoMemo->Text(), PrjInfoText);
  // The copy goes to the clipboard as it is stored.
  F->MIPRGMODE_CopyInfo->Click();
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE Data = GetClipboardData(CF_TEXT);
  const std::string Clip = Data ? static_cast<const char*>(GlobalLock(Data)) : "";
  if (Data) GlobalUnlock(Data);
  CloseClipboard();
  EXPECT_EQ(Clip, std::string(PrjInfoText.View()));
}

// The main tool bar's info-window button and the menu item switch the info
// window together: each shows what the other set.
TEST_F(BuildCommandsTest, TheInfoWindowButtonAndItsMenuItemSwitchTogether) {
  ASSERT_NE(F->TBAddDebug, nullptr);
  EXPECT_EQ(F->TBAddDebug->Parent(), F->ToolBarMain);
  EXPECT_FALSE(F->TBAddDebug->Down());
  F->TBAddDebug->Click();
  EXPECT_TRUE(F->InfoWindowEnabled);
  EXPECT_TRUE(F->TBAddDebug->Down());
  EXPECT_TRUE(F->MIAddDebug->Checked());
  Screenshot(F, "info-window-button-down");
  F->MIAddDebug->Click();
  EXPECT_FALSE(F->InfoWindowEnabled);
  EXPECT_FALSE(F->TBAddDebug->Down());
  F->MIAddDebug->Click();
  F->TBAddDebug->Click();
  EXPECT_FALSE(F->InfoWindowEnabled);
  EXPECT_FALSE(F->MIAddDebug->Checked());
}

TEST_F(BuildCommandsTest, InfoWindowSwitchAndProjectMessages) {
  EXPECT_FALSE(F->InfoWindowEnabled);
  F->MIAddDebug->Click();
  EXPECT_TRUE(F->InfoWindowEnabled);
  EXPECT_TRUE(F->MIAddDebug->Checked());
  // A build takes the library beside the builder only while it is on.
  const std::string Dll = std::string(BuilderProgramFolder().View()) + "\\DBGWND.DLL";
  HANDLE H = CreateFileA(Dll.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(H, INVALID_HANDLE_VALUE);
  DWORD Done = 0;
  WriteFile(H, "MZdbg", 5, &Done, nullptr);
  CloseHandle(H);
  Str Bytes;
  BuildHost.ReadDebugLibrary(Bytes);
  EXPECT_EQ(Bytes, "MZdbg");
  F->MIAddDebug->Click();
  EXPECT_FALSE(F->MIAddDebug->Checked());
  BuildHost.ReadDebugLibrary(Bytes);
  EXPECT_EQ(Bytes, "");
  DeleteFileA(Dll.c_str());

  // Missing dialog and uninstaller texts are completed once, from the
  // builder's default texts.
  ProjectHost.LoadDefaultProjectText = [](Str& Text) {
    Text = Str(ReadAll(WinPath(ZUD_SOURCE_DIR "/data/Init/Default.ifn")));
  };
  PrjInfoText = Str();
  MarkProjectUnmodified();
  int32_t Refreshed = 0;
  BuildCommandsHost.RefreshTextViews = [&] { ++Refreshed; };
  F->MIPRGMODE_Checkprojectmessages->Click();
  EXPECT_TRUE(HasDialogTexts(PrjInfoText));
  EXPECT_TRUE(HasUninstallerTexts(PrjInfoText));
  EXPECT_TRUE(F->ProjectModified);
  MarkProjectUnmodified();
  const Str Completed = PrjInfoText;
  F->MIPRGMODE_Checkprojectmessages->Click();
  EXPECT_EQ(PrjInfoText, Completed);
  EXPECT_FALSE(F->ProjectModified) << "nothing was missing";
  EXPECT_EQ(Refreshed, 2);
}

TEST_F(BuildCommandsTest, UnregistrableServersAreFoundWithoutLoadingThem) {
  const std::string Dir = BuildDir("servers_test");
  // A server of the system, and a file that holds the name without
  // exporting it.
  char System[MAX_PATH];
  GetSystemDirectoryA(System, MAX_PATH);
  const std::string Server = std::string(System) + "\\msxml3.dll";
  ASSERT_TRUE(HasDllRegisterServer(Str(Server.c_str())));
  const std::string Fake = Dir + "\\fake.dll";
  HANDLE H = CreateFileA(Fake.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD Done = 0;
  WriteFile(H, "MZ DllRegisterServer", 20, &Done, nullptr);
  CloseHandle(H);
  const std::string Long = "C:\\" + std::string(70, 'x') + "\\gone.dll";
  const char* Sources[] = {Server.c_str(), Fake.c_str(),         "C:\\nowhere\\a.dll",
                           Long.c_str(),   "C:\\nowhere\\b.dll", "C:\\nowhere\\c.dll"};
  for (const char* S : Sources) AddRow(Info_Files, {{"@FLD@FileIn", Str(S)}});
  TViewRowList& Sel = Info_Files.Views[0].SelDataRows;
  NewRangeSet(Sel.Ranges);
  ExtendRangeSet(Sel.Ranges, 6);
  AddRange(Sel.Ranges, 0, 5);
  const bool Loaded = GetModuleHandleA("msxml3.dll") != nullptr;
  Str Text;
  ListUnregistrableServers(Info_Files, 0, Str("E,Rs"), Text);
  EXPECT_EQ(GetModuleHandleA("msxml3.dll") != nullptr, Loaded) << "nothing loaded";
  // Paths are listed cut to 60 characters; the fake library's path is the
  // build tree's, as long as the checkout's folder makes it.
  auto Listed = [](const std::string& Path) { return Path.substr(0, 60); };
  EXPECT_EQ(std::string(Text.View()), "1) " + Listed(Fake) + "\r\n2) C:\\nowhere\\a.dll\r\n3) " +
                                          Listed(Long) + "\r\n4) ...");
  // Without registration in the mode nothing is asked.
  ListUnregistrableServers(Info_Files, 0, Str("E"), Text);
  EXPECT_EQ(Text, "");
  // Only the server selected: every file can be registered.
  RemoveRangeSpan(Sel.Ranges, 1, 5);
  ListUnregistrableServers(Info_Files, 0, Str("Rs"), Text);
  EXPECT_EQ(Text, "");
}

TEST_F(BuildCommandsTest, TestCommandsWaitForTheTestRunAndPassItsArguments) {
  // The start-up binds the test runs; without them the commands wait.
  EXPECT_TRUE(F->MITestlayout->Enabled());
  BuildCommandsHost.RunInstallTest = nullptr;
  F->BuildCommandsStartup();
  for (TMenuItem* I : {F->MITestlayout, F->Layouttestwithfiles1, F->MITestinstallation})
    EXPECT_FALSE(I->Enabled()) << "no test run bound";
  std::vector<std::string> Runs;
  BuildCommandsHost.RunInstallTest = [&](int32_t Kind, bool Run, bool ViewInfo, bool Local) {
    Runs.push_back(std::to_string(Kind) + (Run ? " run" : "") + (ViewInfo ? " info" : "") +
                   (Local ? " local" : ""));
  };
  F->BuildCommandsStartup();
  EXPECT_TRUE(F->MITestlayout->Enabled());
  F->MainMenu1->IsShortCut(ShortCut(VK_F7, 0));
  F->MainMenu1->IsShortCut(ShortCut(VK_F7, ssCtrl));
  F->MainMenu1->IsShortCut(ShortCut(VK_F9, 0));
  for (TMenuItem* I :
       {F->MIPRGMODE_LayoutTestCompileonly, F->MIPRGMODE_InstallationTestCompileonly,
        F->MIPRGMODE_LayoutTestViewInfoOnly, F->MIPRGMODE_InstallationTestViewInfoOnly})
    I->Click();
  // A layout test with local files is built as an installation test.
  EXPECT_EQ(Runs, (std::vector<std::string>{"0 run", "1 run local", "1 run", "0", "1", "0 info",
                                            "1 info"}));
  ProjectLoading = true;
  F->MITestlayout->Click();
  ProjectLoading = false;
  EXPECT_EQ(Runs.size(), 7u) << "not while a project is read";
}

TEST_F(BuildCommandsTest, ExpandedProjectInfoResolvesACopyAndLeavesTheStore) {
  PrjInfoText = Str("[GLOBAL]\r\nVPS_FormFont=FNT=Tahoma\x04"
                    "FNTSZ=8\r\n[DEFAULT]\r\nVPS_Text=FNTSZ=10\r\n");
  const Str Stored = PrjInfoText;
  Str Resolved = Stored;
  ResolveInheritedVisualProperties(Resolved);
  ASSERT_NE(Resolved, Stored) << "the text inherits something";
  F->MIPRGMODE_ViewProjectInfoexpanded->Click();
  auto* W = dynamic_cast<TFormProjectInfo*>(F->FindComponent(Str("FormProjectInfo")));
  ASSERT_NE(W, nullptr);
  EXPECT_EQ(W->InfoMemo->Text(), Resolved);
  EXPECT_EQ(PrjInfoText, Stored);
  // The cabinets' double click edits only while its button would.
  bool Enabled = false;
  int32_t Edits = 0;
  BuildCommandsHost.EditAdditionalCabEnabled = [&] { return Enabled; };
  BuildCommandsHost.EditAdditionalCab = [&] { ++Edits; };
  F->Grid_AdditionalCabsDblClick(nullptr);
  Enabled = true;
  F->Grid_AdditionalCabsDblClick(nullptr);
  EXPECT_EQ(Edits, 1);
}

// The test language sits in its owner-drawn combo on the tool bar: the
// chosen entry is drawn as text on the selection colour (the combo has the
// focus), not as a filled box.
TEST_F(BuildCommandsTest, TheTestLanguageComboDrawsItsEntries) {
  TComboBox* C = F->CBTestLng;
  ASSERT_NE(C, nullptr);
  EXPECT_EQ(C->Parent(), F->PnlCBTestLng);
  EXPECT_EQ(C->Style(), csOwnerDrawFixed);
  EXPECT_EQ(C->Width(), ScaleByScreenFactor(130));
  EXPECT_EQ(F->PnlCBTestLng->Width(), ScaleByScreenFactor(132));
  C->Items().Add(Str("None"));
  C->Items().Add(Str("Deutsch"));
  C->SetItemIndex(1);
  F->Show();
  C->SetFocus();
  PumpFor(200);
  EXPECT_TRUE(Screenshot(F, "zud_test_language"));
  HDC DC = GetDC(C->Handle());
  RECT R;
  GetClientRect(C->Handle(), &R);
  int32_t Text = 0, Face = 0;
  for (int32_t X = R.left + 4; X < R.right - 22; ++X)
    for (int32_t Y = R.top + 4; Y < R.bottom - 4; ++Y)
      (GetPixel(DC, X, Y) == RGB(255, 255, 255) ? Text : Face) += 1;
  ReleaseDC(C->Handle(), DC);
  EXPECT_GT(Text, 10) << "the entry's name is drawn";
  EXPECT_GT(Face, 2 * Text) << "as letters, not a filled box";
}

TEST_F(BuildCommandsTest, AnEmptyFocusedTestLanguageComboShowsNoSelectionBar) {
  // The combo draws its face with index -1 and the selected state while it
  // has the focus and no entry.
  TComboBox* C = F->CBTestLng;
  ASSERT_NE(C, nullptr);
  C->Items().Clear();
  HDC Screen = GetDC(nullptr);
  HDC DC = CreateCompatibleDC(Screen);
  HBITMAP B = CreateCompatibleBitmap(Screen, 120, 16);
  ReleaseDC(nullptr, Screen);
  HGDIOBJ Old = SelectObject(DC, B);
  const RECT R{0, 0, 120, 16};
  // What the system may have painted there before: its selection colour.
  HBRUSH Before = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
  FillRect(DC, &R, Before);
  DeleteObject(Before);
  C->Canvas().Handle = DC;
  F->CBTestLngDrawItem(-1, R, true);
  C->Canvas().Handle = nullptr;
  const COLORREF Bar = GetSysColor(COLOR_HIGHLIGHT);
  int32_t Highlight = 0;
  for (int32_t X = 0; X < 120; ++X)
    for (int32_t Y = 0; Y < 16; ++Y)
      if (GetPixel(DC, X, Y) == Bar) ++Highlight;
  const COLORREF Middle = GetPixel(DC, 60, 8);
  SelectObject(DC, Old);
  DeleteObject(B);
  DeleteDC(DC);
  EXPECT_EQ(Highlight, 0) << "no entry, no selection bar";
  EXPECT_EQ(Middle, static_cast<COLORREF>(ColorToRGB(C->Color()))) << "the combo's own colour";
}
