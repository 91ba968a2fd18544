#include "ui/main/project/UZUD_181_TestRuns.h"

#include "buildengine/UZUD_181_Build.h"
#include "buildengine/ui/UZUD_181_ProjectInfo.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_languages.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/main/project/UZUD_181_BuildCommands.h"

TTestRunHost TestRunHost;
std::atomic<HWND> TestFinishedWindow{nullptr};

namespace {

std::atomic<bool> Running{false};

} // namespace

void ResetTestRunHost() {
  TestRunHost = TTestRunHost{};
  TestRunHost.Launch = [](const Str& File, const Str& Params, TExecCallback Callback) {
    // Flags 4: wait for the program, then delete the file.
    return ExecuteInThread(File, Params, Str(), 4, Callback, 0);
  };
  TestRunHost.Warning = [](const Str& Title, const Str& Text) { MsgWarning(Title, Text); };
  TestRunHost.Error = [](const Str& Title, const Str& Text) { MsgError(Title, Text); };
}

bool TestRunning() {
  return Running;
}

uint32_t TestBuildFlags(int32_t Kind, bool LocalFiles, int32_t Extra) {
  if (Extra) return 0xA0001;
  if (Kind == tkLayout) return 0x8C000;
  return LocalFiles ? 0xAC001 : 0xA0001;
}

Str TestLanguageValue() {
  Str Value = GetProjectSetting(Str("TestLanguage"));
  if (Value == Str("__")) GetDefaultLanguageCode(Value);
  return Value;
}

bool ValidTestLanguage(const Str& Value) {
  return Value.View().find_first_of(" \t\"/") == std::string_view::npos;
}

void TestFinished(intptr_t) {
  // The launcher's thread: no control, no form is touched here.
  if (HWND H = TestFinishedWindow.load()) {
    if (PostMessageA(H, MsgTestFinished, 0, 0)) return;
  }
  // Nobody to tell (the builder is ending): the run is over all the same.
  Running = false;
}

void TestFinishedOnUiThread() {
  Running = false;
  if (TestRunHost.EnableBuildCommands) TestRunHost.EnableBuildCommands(true);
}

void RunInstallTest(int32_t Kind, bool Run, bool ShowInfo, bool LocalFiles, int32_t Extra) {
  const Str Folder = TestRunHost.TestFolder ? TestRunHost.TestFolder() : Str();
  if (Folder.Empty()) {
    if (TestRunHost.Error)
      TestRunHost.Error(Str("Error!"), Str("The folder of the test installer could not be made."));
    return;
  }
  BuildAndTest(Folder + "\\INSTTEST.EXE", Kind, Run, ShowInfo, LocalFiles, Extra);
}

void BuildAndTest(const Str& Path, int32_t Kind, bool Run, bool ShowInfo, bool LocalFiles,
                  int32_t Extra) {
  // The running test installer is that file: nothing builds over it.
  if (Running) {
    if (TestRunHost.Warning)
      TestRunHost.Warning(Str("Warning"),
                          Str("A test installer is still running.|nClose it before you build or "
                              "test again."));
    return;
  }
  // The language is one switch of the command line: a value that would
  // change the line's meaning starts nothing.
  Str Language;
  if (Run) {
    Language = TestLanguageValue();
    if (!ValidTestLanguage(Language)) {
      if (TestRunHost.Error)
        TestRunHost.Error(Str("Error!"),
                          Str("The test language ") + QuoteMessageArg(Language) +
                              Str(" contains a blank, a quote or \"/\":|nthe test installer "
                                  "can not be started with it."));
      return;
    }
  }
  {
    // While the test installer is built the project stays as it is: New,
    // Open and a close wait, as for every build of the main window.
    struct TScope {
      TScope() { ++MainBuildRunning; }
      ~TScope() { --MainBuildRunning; }
    } Building;
    if (!BuildOutput(Path, Str(), TestBuildFlags(Kind, LocalFiles, Extra))) return;
  }
  if (ShowInfo)
    ShowProjectInfo(TestRunHost.InfoOwner ? TestRunHost.InfoOwner() : nullptr, SetupScript);
  if (BuildHost.HasItemsToInstall && BuildHost.HasItemsToInstall()) {
    Str Pages = ReadIniKey(PrjGlobalText, Str(secGLOBAL), Str("Pages"));
    bool Listed = false;
    for (std::string_view Rest = Pages.View(); !Rest.empty();) {
      const size_t End = Rest.find(';');
      Listed = Listed || SameStr(Str(Rest.substr(0, End)), Str("PAGE_FLDR"));
      Rest = End == std::string_view::npos ? std::string_view() : Rest.substr(End + 1);
    }
    if (!Listed && TestRunHost.Warning)
      TestRunHost.Warning(
          Str("Warning"),
          Str("The 'target folder' page of the installer|nhas been switched off but one or "
              "more|nitems to install have been listed.|n|nThe user must be able to choose "
              "the|npreferred location for storing the|nresulting files so the output "
              "program|nwill switch on such page automatically."));
  }
  if (!Run) return;
  const int32_t State = (Extra == 0 && (Kind == tkLayout || LocalFiles)) ? 1 : 0;
  char Params[64];
  std::snprintf(Params, sizeof Params, "/STATE=%d /LNG=", static_cast<int>(State));
  if (TestRunHost.EnableBuildCommands) TestRunHost.EnableBuildCommands(false);
  Running = true;
  const uint32_t Thread =
      TestRunHost.Launch ? TestRunHost.Launch(Path, Str(Params) + Language, TestFinished) : 0;
  if (Thread == 0) {
    // No launcher: nothing runs, the commands come back at once.
    Running = false;
    if (TestRunHost.EnableBuildCommands) TestRunHost.EnableBuildCommands(true);
    if (TestRunHost.Error)
      TestRunHost.Error(Str("Error!"), Str("The test installer could not be started."));
  }
}
