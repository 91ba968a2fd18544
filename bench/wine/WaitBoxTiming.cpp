// The wait box's status updates under Wine, side by side in one run: the
// cost per WaitBoxSetStatus call over 100,000 calls
//   1. with a new count and a new path each call (two rows shortened and
//      painted at once),
//   2. with a new count only (one row painted),
//   3. with unchanged texts (compared only, nothing painted),
// beside the bare comparison of three texts the unchanged call makes.
// Medians of five runs, in microseconds per call.
//   zud_waitbox_timing [calls]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "text/Strut.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_WaitBox.h"
#include "ui/vcl/Forms.h"
#include "bench/wine/WineClock.h"

namespace {

// Microseconds.
double Now() {
  return WineClock::NowMs() * 1000.0;
}

template <class F> double MedianPerCall(int32_t Calls, F Body) {
  std::vector<double> Runs;
  for (int32_t R = 0; R < 5; ++R) {
    const double A = Now();
    Body();
    Runs.push_back((Now() - A) / Calls);
  }
  std::sort(Runs.begin(), Runs.end());
  return Runs[Runs.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
  const int32_t Calls = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
  InitVcl();
  Application->Initialize();
  ResetControlServices();
  auto* Main = new TForm(Application);
  Main->SetBounds(20, 20, 640, 480);
  Application->MainForm = Main;
  auto* Child = new TPanel(Main);
  Child->SetParent(Main);
  Child->SetBounds(10, 10, 100, 40);
  Main->Show();
  Application->ProcessMessages();

  int32_t Status = 0;
  TWaitBoxScope Scope(Status);
  WaitBoxOpen(Child->Handle(), &Scope, false, true, false, 1000, 1000, wbkMessagePanel, {});
  Application->ProcessMessages();
  WaitBoxSetTask(Str("Scanning"), Str("C:\\Program Files\\Product"), Str("*.*"));

  // Distinct texts made before the clock runs.
  std::vector<Str> Counts, Paths;
  Counts.reserve(size_t(Calls));
  Paths.reserve(size_t(Calls));
  for (int32_t I = 0; I < Calls; ++I) {
    Counts.emplace_back(std::to_string(I).c_str());
    Paths.emplace_back(("C:\\Program Files\\Product\\Data\\Folder " + std::to_string(I % 97) +
                        "\\file" + std::to_string(I) + ".dat")
                           .c_str());
  }
  const Str Files("files");
  int32_t Base = 0;
  const double NewPath = MedianPerCall(Calls, [&] {
    for (int32_t I = 0; I < Calls; ++I)
      WaitBoxSetStatus(&Counts[size_t(I)], &Files, &Paths[size_t(I)]);
    // The next run starts from texts it has not seen.
    WaitBoxSetStatus(&Files, &Files, &Files);
  });
  const double NewCount = MedianPerCall(Calls, [&] {
    for (int32_t I = 0; I < Calls; ++I) WaitBoxSetStatus(&Counts[size_t(I)], &Files, nullptr);
    WaitBoxSetStatus(&Files, &Files, nullptr);
  });
  const Str A("1234"), P("C:\\Program Files\\Product\\Data\\file.dat");
  WaitBoxSetStatus(&A, &Files, &P);
  TForm_WaitProcess* Box = WaitBoxCurrent();
  const int32_t PaintsBefore = Box ? Box->RowPaints() : 0;
  const double Unchanged = MedianPerCall(Calls, [&] {
    for (int32_t I = 0; I < Calls; ++I) WaitBoxSetStatus(&A, &Files, &P);
  });
  const int32_t Repaints = Box ? Box->RowPaints() - PaintsBefore : -1;
  const Str A2("1234"), F2("FILES"), P2("c:\\program files\\product\\data\\file.dat");
  const double Compare = MedianPerCall(Calls, [&] {
    for (int32_t I = 0; I < Calls; ++I)
      Base += SameStr(A, A2) + SameStr(Files, F2) + SameStr(P, P2);
  });

  std::printf("WaitBoxSetStatus, %d calls, median of 5 runs (us per call)\n", Calls);
  std::printf("  new count and new path (2 rows painted): %8.3f\n", NewPath);
  std::printf("  new count only (1 row painted):          %8.3f\n", NewCount);
  std::printf("  unchanged texts (no paint):              %8.3f  (rows painted: %d)\n", Unchanged,
              Repaints);
  std::printf("  bare comparison of the three texts:      %8.3f  (%d)\n", Compare, Base > 0);
  if (Box) Box->CloseBox();
  Application->ProcessMessages();
  FreeComponent(Main);
  return 0;
}
