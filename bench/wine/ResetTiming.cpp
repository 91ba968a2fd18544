// New on a large project under Wine, timed side by side in one run: the
// main form's reset of a project of N files beside the files table emptied
// alone in one bulk update (what the store itself costs), in milliseconds.
//   zud_reset_timing [files] [runs]
// Medians over the runs; each run fills the list again in one bulk update.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/BenchProject.h"
#include "bench/wine/WineClock.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_Startup.h"
#include "ui/vcl/Forms.h"

namespace {

void Fill(int32_t Rows) {
  BeginTableUpdate(Info_Files);
  BenchProject::AddFileRows(Rows, BenchProject::PlainSource, true);
  EndTableUpdate(Info_Files);
}

} // namespace

int main(int argc, char** argv) {
  const int32_t Files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 8000;
  const int Runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  InitVcl();
  Application->Initialize();
  // The builder as the program starts it.
  TBuilderStart Start;
  auto* F = StartBuilder(Start);
  if (!F) {
    std::printf("the builder did not start\n");
    return 1;
  }
  F->Show();
  Application->ProcessMessages();
  std::vector<double> Reset, Store;
  for (int I = 0; I < Runs; ++I) {
    Fill(Files);
    double A = WineClock::NowMs();
    F->ResetProject();
    Application->ProcessMessages();
    Reset.push_back(WineClock::NowMs() - A);
    if (Info_Files.Stream->RowCount() != 0) std::printf("the reset left rows\n");
    Fill(Files);
    A = WineClock::NowMs();
    BeginTableUpdate(Info_Files);
    Info_Files.Stream->Clear();
    EndTableUpdate(Info_Files);
    Application->ProcessMessages();
    Store.push_back(WineClock::NowMs() - A);
  }
  const double R = WineClock::Median(Reset), S = WineClock::Median(Store);
  std::printf("New on %d files, %d runs (median), ms\n", Files, Runs);
  std::printf("%-28s %10.1f\n%-28s %10.1f\nratio %.1f\n", "reset of the project", R,
              "files table emptied alone", S, S > 0 ? R / S : 0);
  StopBuilder();
  return 0;
}
