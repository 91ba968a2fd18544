// Timings of the progress window under Wine, side by side in one run:
// a build of a 10,000-file fixture headless and with the window (and the
// longest gap between two dispatched messages while the window builds), a
// log of 100,000 lines (its first 1,000 lines against its last 1,000) and
// the project info window given a 5 MB script.
// Run by bench/progress_wine_timing.sh.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "buildengine/UZUD_181_BuildSystem.h"
#include "buildengine/testsupport/BuildFixtures.h"
#include "buildengine/testsupport/BuildHeadless.h"
#include "buildengine/ui/UZUD_181_CompressWnd.h"
#include "buildengine/ui/UZUD_181_ProjectInfo.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::time_point A, Clock::time_point B) {
  return std::chrono::duration<double, std::milli>(B - A).count();
}

void Pump() {
  for (int I = 0; I < 4; ++I) {
    Application->ProcessMessages();
    Application->Idle();
  }
}

} // namespace

int main(int argc, char** argv) {
  const fs::path Work = fs::absolute(argc > 1 ? fs::path(argv[1]) : fs::path("progress_timing"));
  const int Files = argc > 2 ? std::atoi(argv[2]) : 10000;
  fs::remove_all(Work);
  InitVcl();
  Application->Initialize();
  auto* Main = new TForm(Application);
  Main->SetBounds(20, 20, 600, 450);
  Main->Show();
  Pump();

  // ---- The build ----
  auto Host = std::make_unique<THeadlessBuild>();
  Host->StandardAnswers();
  TBuildFixture F(Str(Work.string().c_str()));
  F.WriteDataFile("MZ main program image", "MZ uninstaller image");
  TFileBuildSystem Sys(F.Folder, F.InitFolder);
  BuildSystem = &Sys;
  F.AddRow(F.Groups, {{"Name", "BASE"}, {"Fix", "1"}});
  for (int I = 0; I < Files; ++I) {
    const std::string Name = "f" + std::to_string(I) + ".txt";
    Str Src = F.WriteSource(Name.c_str(), "content of file " + std::to_string(I));
    F.AddRow(F.Files, {{"BASE", "1"},
                       {"@FLD@FileIn", std::string(Src.View())},
                       {"@FLD@FileOut", Name},
                       {"@FLD@FileDir", "«@APPFOLDER»"},
                       {"@FLD@IMINT", "3"}});
  }
  const Str Out((Work / "setup.exe").string().c_str());
  auto Headless = ProgressViewFactory;
  // The user presses Ok as soon as it is offered.
  Application->OnIdle = [] {
    if (TFormInOutProgress* W = CurrentProgressWindow())
      if (W->ButtonMode == pbmOk && W->ButtonEnabled) W->Btn_MainClick();
    return false;
  };
  double Longest = 0;
  Clock::time_point Last;
  bool Timing = false;
  Application->OnMessage = [&](MSG&) {
    const auto Now = Clock::now();
    if (Timing) Longest = std::max(Longest, Ms(Last, Now));
    Last = Now;
  };
  double Best[2] = {1e300, 1e300};
  for (int Round = 0; Round < 2; ++Round)
    for (int Windowed = 0; Windowed < 2; ++Windowed) {
      if (Windowed)
        BindProgressWindow(Main);
      else
        ProgressViewFactory = Headless;
      // A message always waits: the gap between two dispatches is the
      // time the window could not answer.
      const UINT_PTR Timer = SetTimer(Main->Handle(), 1, 10, nullptr);
      Last = Clock::now();
      Timing = Windowed != 0;
      const auto A = Clock::now();
      const bool Ok = BuildOutput(Out, Str(), 0x1);
      const auto B = Clock::now();
      Timing = false;
      KillTimer(Main->Handle(), Timer);
      Pump();
      if (!Ok) std::printf("build failed\n");
      std::printf("round %d %s: %.0f ms\n", Round, Windowed ? "window" : "headless", Ms(A, B));
      std::fflush(stdout);
      Best[Windowed] = std::min(Best[Windowed], Ms(A, B));
    }
  std::printf("build of %d files: headless %.0f ms, with the window %.0f ms, ratio %.3f\n", Files,
              Best[0], Best[1], Best[1] / Best[0]);
  std::printf("longest gap between two dispatched messages during the windowed builds: %.1f ms\n",
              Longest);
  Application->OnMessage = nullptr;
  Application->OnIdle = nullptr;
  BuildSystem = nullptr;

  // ---- A log of 100,000 lines ----
  BindProgressWindow(Main);
  ShowProgressWindow(pwmBuilding);
  const int Lines = 100000;
  double First = 0, LastK = 0;
  auto Start = Clock::now();
  for (int I = 0; I < Lines; ++I) {
    if (I == Lines - 1000) Start = Clock::now();
    ProgressLogLine(Str(("Adding file number " + std::to_string(I) + " of the log").c_str()));
    if (I % 50 == 0) Application->ProcessMessages();
    if (I == 999) First = Ms(Start, Clock::now());
    if (I % 10000 == 0) {
      std::printf("line %d at %.0f ms\n", I, Ms(Start, Clock::now()));
      std::fflush(stdout);
    }
  }
  ProgressLogLine(Str("end"));
  Pump();
  LastK = Ms(Start, Clock::now());
  std::printf("log of %d lines: first 1,000 lines %.1f ms, last 1,000 lines %.1f ms, ratio %.2f\n",
              Lines, First, LastK, LastK / std::max(First, 0.001));
  CloseProgressWindow(true);
  Pump();

  // ---- Project info with 5 MB ----
  std::string Script = "[SETUPINFO]\r\n";
  for (int I = 0; Script.size() < 5u * 1024 * 1024; ++I)
    Script += "Key" + std::to_string(I) + "=a value of the setup script\r\n";
  const auto P0 = Clock::now();
  ShowProjectInfo(Main, Str(std::string_view(Script)));
  Pump();
  const auto P1 = Clock::now();
  std::printf("project info with a script of %zu bytes: %.0f ms\n", Script.size(), Ms(P0, P1));

  Host.reset();
  ProgressViewFactory = nullptr;
  FreeComponent(Main);
  DoneVcl();
  fs::remove_all(Work);
  return 0;
}
