// The project road under Wine, timed side by side in one run on a project
// of 100,000 file rows and 20 languages (the project-file benchmark's):
//   1. Open through the main window (OpenProjectFile) beside the model's
//      LoadProject with its headless host (goal: under 3 s, within 1.5x);
//   2. Save through the main window (SaveCurrentProject) beside SaveProject
//      headless (goal: within 1.2x);
//   3. New on the opened project (goal: under 0.5 s).
//   zud_road_timing <work folder> [runs]
// Medians over the runs; each pair alternates so that neither side gets a
// warmer cache.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_BindHosts.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/main/form/UZUD_181_Startup.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/vcl/Forms.h"
#include "bench/BenchProject.h"
#include "bench/wine/Headless.h"
#include "bench/wine/WineClock.h"

namespace {

constexpr int32_t FileRows = 100000;
constexpr int32_t Languages = 20;

double Now() {
  return WineClock::NowMs();
}

using WineClock::Median;

void BuildProject() {
  TMFldStream& t = *Info_Files.Stream;
  t.Clear();
  BenchProject::AddFileRows(FileRows, BenchProject::PlainSource, true);
  PrjInfoText = Str(BenchProject::InfoText(Languages));
  WriteProjectSetting(Str("EnvironmentChSet"), Str("1"));
}

using WineClock::Headless;

template <class F> double Timed(F Work) {
  const double T0 = Now();
  Work();
  return Now() - T0;
}

void Row(const char* Name, double Ui, double Peer, double Ratio, double Limit) {
  const double R = Peer > 0 ? Ui / Peer : 0;
  std::printf("%-8s ui %8.1f ms   headless %8.1f ms   ratio %.2f (goal %.2f) %s", Name, Ui, Peer, R,
              Ratio, R <= Ratio ? "ok" : "OVER");
  if (Limit > 0) std::printf("   limit %.0f ms %s", Limit, Ui <= Limit ? "ok" : "OVER");
  std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: zud_road_timing <work folder> [runs]\n");
    return 2;
  }
  const std::string Work = argv[1];
  const int Runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  CreateDirectoryA(Work.c_str(), nullptr);
  const Str Path((Work + "\\bench.zud").c_str()), Copy((Work + "\\headless.zud").c_str());
  InitVcl();
  Application->Initialize();
  // The builder as the program starts it.
  TBuilderStart Start;
  Start.Answers = [&] {
    ImportExportHost.MsgError = [](const Str& T, const Str& M) {
      std::printf("error box: %s: %s\n", T.c_str(), M.c_str());
    };
  };
  auto* F = StartBuilder(Start);
  BuildProject();
  if (!SaveProject(Path, 0)) {
    std::printf("the bench project cannot be written\n");
    return 1;
  }
  std::vector<double> OpenUi, OpenPeer, SaveUi, SavePeer, New;
  for (int I = 0; I < Runs; ++I) {
    OpenPeer.push_back(Headless([&] { LoadProject(Path); }));
    OpenUi.push_back(Timed([&] { F->OpenProjectFile(Path); }));
    if (!(F->ProjectPath == Path)) std::printf("the main window did not open the project\n");
    SavePeer.push_back(Headless([&] { SaveProject(Copy, 0); }));
    MarkProjectModified();
    SaveUi.push_back(Timed([&] { F->SaveCurrentProject(); }));
    New.push_back(Timed([&] { F->NewProjectCommand(); }));
  }
  WIN32_FILE_ATTRIBUTE_DATA D{};
  GetFileAttributesExA(Path.c_str(), GetFileExInfoStandard, &D);
  std::printf("project: %d file rows, %d languages, %.1f MB, %d runs (median)\n", FileRows,
              Languages, double(D.nFileSizeLow) / 1e6, Runs);
  Row("open", Median(OpenUi), Median(OpenPeer), 1.5, 3000);
  Row("save", Median(SaveUi), Median(SavePeer), 1.2, 0);
  std::printf("%-8s ui %8.1f ms   limit 500 ms %s\n", "new", Median(New),
              Median(New) <= 500 ? "ok" : "OVER");
  EndBuilderUnits();
  DeleteFileA(Path.c_str());
  DeleteFileA(Copy.c_str());
  return 0;
}
