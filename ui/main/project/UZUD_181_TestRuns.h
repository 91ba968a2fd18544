#pragma once
// Test runs: the main window's test commands build "INSTTEST.EXE" in the
// work folder's "Test" subfolder and start it, show its setup script, or
// only build it. While a test installer runs, no build or test starts (it
// would rewrite the running file); the launcher's thread ends the run by
// posting MsgTestFinished to the main window, which enables the commands
// again on the user-interface thread.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>

#include "sys/SysUt.h"
#include "text/strings.h"
#include "ui/vcl/Classes.h"

// The main window's own message for the end of a test run (WParam 0,
// LParam 0): apart from 2983, 2984 and the class library's ranges.
constexpr UINT MsgTestFinished = WM_APP + 0x0100;

// Layout and installation tests.
constexpr int32_t tkLayout = 0;
constexpr int32_t tkInstallation = 1;

// What the test runs need of the main window and the system.
struct TTestRunHost {
  // The build and test commands of the main window.
  std::function<void(bool Enabled)> EnableBuildCommands;
  // The work folder's "Test" subfolder (empty: none could be made).
  std::function<Str()> TestFolder;
  // The owner of the project info window.
  std::function<TComponent*()> InfoOwner;
  // Starts File with Params on a thread of its own that waits for it,
  // deletes the file and calls Callback; 0 when no thread could be made.
  std::function<uint32_t(const Str& File, const Str& Params, TExecCallback Callback)> Launch;
  // Messages to the user.
  std::function<void(const Str& Title, const Str& Text)> Warning;
  std::function<void(const Str& Title, const Str& Text)> Error;
};
extern TTestRunHost TestRunHost;
// The defaults: the threaded launcher and the builder's message boxes.
void ResetTestRunHost();

// The window TestFinished posts to: set by the main window once it has its
// handle, cleared at its shutdown (a run ending later posts nothing).
extern std::atomic<HWND> TestFinishedWindow;
// True from the start of a test installer until its end reached the
// user-interface thread.
bool TestRunning();

// The flag word of a test build.
uint32_t TestBuildFlags(int32_t Kind, bool LocalFiles, int32_t Extra);
// The language after "/LNG=": the project's TestLanguage, "__" standing for
// the default language's code.
Str TestLanguageValue();
// A value that can stand in the command line as one switch: no blank, tab,
// quote or "/".
bool ValidTestLanguage(const Str& Value);

void RunInstallTest(int32_t Kind, bool Run, bool ShowInfo, bool LocalFiles, int32_t Extra);
void BuildAndTest(const Str& Path, int32_t Kind, bool Run, bool ShowInfo, bool LocalFiles,
                  int32_t Extra);
// The launcher's callback, on its thread: only posts MsgTestFinished.
void TestFinished(intptr_t UserData);
// MsgTestFinished on the user-interface thread: the commands come back.
void TestFinishedOnUiThread();
