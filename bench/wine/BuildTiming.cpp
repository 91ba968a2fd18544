// "Build single" from the builder's menu beside the build engine's own
// headless single-file build (what ZudBuildHeadless runs), on one project
// of many file rows and 20 languages of installer texts, in one run:
//   zud_build_timing <program folder> <work folder> [rows]
// The program folder holds ZUD_Data.ifd and Init. Both builds read the
// same sources and write the same package; the menu's goal is within 1.1
// times the headless build.
#include "buildengine/UZUD_181_Build.h"
#include "buildengine/UZUD_181_BuildOutputs.h"
#include "buildengine/UZUD_181_BuildSystem.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cabinet/CabUt.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"
#include "buildengine/UZUD_181_Compress.h"
#include "buildengine/ui/UZUD_181_CompressWnd.h"
#include "ui/main/form/UZUD_181_Startup.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/main/project/UZUD_181_BuildCommands.h"
#include "ui/vcl/Forms.h"
#include "bench/BenchProject.h"
#include "bench/wine/WineClock.h"

namespace {

double Now() {
  return WineClock::NowMs();
}

bool WriteBytes(const std::string& Path, const std::string& Bytes) {
  HANDLE H = CreateFileA(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (H == INVALID_HANDLE_VALUE) return false;
  DWORD Done = 0;
  const bool Ok =
      WriteFile(H, Bytes.data(), DWORD(Bytes.size()), &Done, nullptr) && Done == Bytes.size();
  CloseHandle(H);
  return Ok;
}

int64_t FileSize(const std::string& Path) {
  WIN32_FILE_ATTRIBUTE_DATA D;
  if (!GetFileAttributesExA(Path.c_str(), GetFileExInfoStandard, &D)) return -1;
  return int64_t(D.nFileSizeHigh) << 32 | D.nFileSizeLow;
}

// The bench project of the project-file benchmarks, its sources made real.
bool MakeProject(const std::string& Work, int32_t Rows) {
  char B[160];
  for (int32_t P = 0; P < 500 && P < Rows; ++P) {
    std::snprintf(B, sizeof B, "%s\\src\\part%03d", Work.c_str(), int(P));
    CreateDirectoryA(B, nullptr);
  }
  auto Source = [&Work](int32_t R) {
    char S[160];
    std::snprintf(S, sizeof S, "%s\\src\\part%03d\\file%06d.dat", Work.c_str(), int(R % 500),
                  int(R));
    return std::string(S);
  };
  for (int32_t R = 0; R < Rows; ++R) {
    std::string Content(64 + R % 64, char('a' + R % 26));
    std::snprintf(B, sizeof B, "%06d", int(R));
    Content.replace(0, 6, B);
    if (!WriteBytes(Source(R), Content)) return false;
  }
  BenchProject::AddFileRows(Rows, Source, false);
  PrjInfoText =
      Str(BenchProject::InfoText(20, "[GLOBAL]\r\nProduct=Bench\r\nProductGUID=BenchGuid\r\n"));
  return true;
}

void AnswerQuestions() {
  BuildHost.Ask = [](TBuildQuestion Q, const Str&, const Str&) {
    return Q != bqMissingDefaultTexts;
  };
  BuildHost.Message = [](const Str& Title, const Str& Text) {
    std::fprintf(stderr, "%s: %s\n", Title.c_str(), Text.c_str());
  };
  BuildHost.AskProductName = [](Str& Name) {
    Name = Str("Bench");
    return true;
  };
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: zud_build_timing <program folder> <work folder> [rows]\n");
    return 2;
  }
  const std::string Program = argv[1], Work = argv[2];
  const int32_t Rows = argc > 3 ? std::atoi(argv[3]) : 100000;
  // Each line as it comes: a run that stops midway still shows how far it got.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  CreateDirectoryA(Work.c_str(), nullptr);
  CreateDirectoryA((Work + "\\src").c_str(), nullptr);
  InitVcl();
  Application->Initialize();
  // The builder as the program starts it, the project made once its
  // tables exist and before its main form binds them.
  bool Made = false;
  double MakeMs = 0;
  TBuilderStart Start;
  Start.DataFolder = Str(Program.c_str());
  Start.Tables = [&] {
    const double T0 = Now();
    Made = MakeProject(Work, Rows);
    MakeMs = Now() - T0;
  };
  auto* F = StartBuilder(Start);
  if (!Made || !F) {
    std::fprintf(stderr, "the sources could not be written\n");
    return 1;
  }
  std::printf("project: %d file rows with their sources, 20 languages (%.0f ms to make)\n",
              int(Rows), MakeMs);
  const std::string Output = Work + "\\out\\setup.exe";
  CreateDirectoryA((Work + "\\out").c_str(), nullptr);
  SetFileOut(Str(Output.c_str()));
  TFileBuildSystem System(Str(Program.c_str()), Str((Program + "\\Init").c_str()));
  BuildSystem = &System;
  AnswerQuestions();
  // Each way twice, the order swapped in the second round (whichever
  // build follows the other in a round runs a little slower under Wine);
  // the better of its two runs counts.
  double HeadlessMs = 1e30, MenuMs = 1e30;
  int64_t HeadlessSize = -1, MenuSize = -1;
  bool Headless = true;
  // The engine's own build shows no window (as in a headless run); the
  // menu's opens the progress window, which the user closes with its Ok
  // once the build is done: the menu's time ends when the Ok can be pressed.
  const auto Windowed = ProgressViewFactory;
  double OkAt = 0;
  Application->OnIdle = [&OkAt] {
    const double At = Now();
    if (!PressFinishedProgressOk()) return false;
    OkAt = At;
    // Work done: the loop looks again at once instead of waiting for a
    // message that may be seconds away.
    return true;
  };
  auto RunHeadless = [&] {
    DeleteFileA(Output.c_str());
    ProgressViewFactory = nullptr;
    const double S = Now();
    Headless = BuildSingleFile() && Headless;
    const double Ms = Now() - S;
    ProgressViewFactory = Windowed;
    HeadlessMs = std::min(HeadlessMs, Ms);
    HeadlessSize = FileSize(Output);
    return Ms;
  };
  auto RunMenu = [&] {
    DeleteFileA(Output.c_str());
    OkAt = 0;
    const double S = Now();
    F->MI_BuildOutputSingle->Click();
    const double Ms = (OkAt > 0 ? OkAt : Now()) - S;
    MenuMs = std::min(MenuMs, Ms);
    MenuSize = FileSize(Output);
    return Ms;
  };
  const double H1 = RunHeadless(), M1 = RunMenu();
  std::printf("round 1: headless %.0f ms, then menu %.0f ms\n", H1, M1);
  const double M2 = RunMenu(), H2 = RunHeadless();
  std::printf("round 2: menu %.0f ms, then headless %.0f ms\n", M2, H2);
  std::printf("headless BuildSingleFile: %s, %.0f ms, %lld bytes\n", Headless ? "built" : "FAILED",
              HeadlessMs, (long long)HeadlessSize);
  std::printf("menu \"Build single\":      %s, %.0f ms, %lld bytes\n",
              MenuSize > 0 ? "built" : "FAILED", MenuMs, (long long)MenuSize);
  const double Ratio = HeadlessMs > 0 ? MenuMs / HeadlessMs : 0;
  std::printf("menu / headless: %.3f (goal within 1.1)\n", Ratio);
  Application->OnIdle = nullptr;
  BuildSystem = nullptr;
  EndBuilderUnits();
  return Headless && MenuSize > 0 && MenuSize == HeadlessSize ? 0 : 1;
}
