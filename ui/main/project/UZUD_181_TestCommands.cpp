// The main window's test commands and their binding to the test runs.
#include "ui/main/form/UZUD_181_FormMain.h"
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
  TestFinishedWindow = Handle();
}

void TFormMain::UnbindTestRuns() {
  // A test installer still running ends without telling anyone.
  TestFinishedWindow = nullptr;
  ResetTestRunHost();
}

void TFormMain::TBTestClick(TObject*) {
  RunInstallTest(tkLayout, true, false, false, 0);
}
void TFormMain::TBTestCompleteClick(TObject*) {
  RunInstallTest(tkInstallation, true, false, false, 0);
}
void TFormMain::TBTestCompleteSkipInstallClick(TObject*) {
  RunInstallTest(tkInstallation, true, false, true, 0);
}
void TFormMain::MIPRGMODE_LayoutTestCompileonlyClick(TObject*) {
  RunInstallTest(tkLayout, false, false, false, 0);
}
void TFormMain::MIPRGMODE_InstallationTestCompileonlyClick(TObject*) {
  RunInstallTest(tkInstallation, false, false, false, 0);
}
void TFormMain::MIPRGMODE_LayoutTestViewInfoOnlyClick(TObject*) {
  RunInstallTest(tkLayout, false, true, false, 0);
}
void TFormMain::MIPRGMODE_InstallationTestViewInfoOnlyClick(TObject*) {
  RunInstallTest(tkInstallation, false, true, false, 0);
}
