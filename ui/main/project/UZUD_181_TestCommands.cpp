// The main window's test commands and their binding to the test runs.
#include "ui/main/form/UZUD_181_FormMain.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "ui/main/project/UZUD_181_BuildCommands.h"
#include "ui/main/project/UZUD_181_TestRuns.h"

namespace {

// The build and test commands a running test installer holds back. A
// command another area has not made yet is simply not found.
const char* const BuildCommandNames[] = {"TBTest",
                                         "TBTestComplete",
                                         "TBTestCompleteSkipInstall",
                                         "TBTestUninstaller",
                                         "TBbuild",
                                         "TBBuild",
                                         "MITestlayout",
                                         "MITestinstallation",
                                         "MIBuildsetupfile",
                                         "MIBuild",
                                         "MITest",
                                         "Layouttestwithfiles1",
                                         "MIPRGMODE_LayoutTestCompileonly",
                                         "MIPRGMODE_InstallationTestCompileonly",
                                         "MIPRGMODE_LayoutTestViewInfoOnly",
                                         "MIPRGMODE_InstallationTestViewInfoOnly"};

} // namespace

void TFormMain::BindTestRuns() {
  ResetTestRunHost();
  TestRunHost.TestFolder = [this] { return TestFolder; };
  TestRunHost.InfoOwner = [this] { return static_cast<TComponent*>(this); };
  TestRunHost.EnableBuildCommands = [this](bool Enabled) {
    for (const char* Name : BuildCommandNames) {
      TComponent* C = FindComponent(Str(Name));
      if (auto* Control = dynamic_cast<TControl*>(C))
        Control->SetEnabled(Enabled);
      else if (auto* Item = dynamic_cast<TMenuItem*>(C))
        Item->SetEnabled(Enabled);
    }
  };
  // A project being read holds the same commands back.
  ImportExportHost.EnableBuildCommands = TestRunHost.EnableBuildCommands;
  // The test commands of the Run menu and the programmer mode start here.
  BuildCommandsHost.RunInstallTest = [](int32_t Kind, bool Run, bool ViewInfo, bool LocalFiles) {
    RunInstallTest(Kind, Run, ViewInfo, LocalFiles, 0);
  };
  TestFinishedWindow = Handle();
}

void TFormMain::UnbindTestRuns() {
  // A test installer still running ends without telling anyone.
  TestFinishedWindow = nullptr;
  ImportExportHost.EnableBuildCommands = nullptr;
  ResetTestRunHost();
}
