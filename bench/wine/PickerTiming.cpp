// The variables picker under Wine, in one run (run by hand after the win64
// build: out/win64/bench/wine/zud_picker_timing.exe under the test Wine
// prefix):
// - filling the "All" category from 1,000 and from 20,000 project
//   variables (the list is sorted, names are listed once: the cost should
//   grow with n log n, not n squared);
// - one column scroll of a shown list of 100 and of 20,000 entries (only
//   the visible rows repaint).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "bench/wine/WineClock.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/panels/UZUD_181_Picker.h"

namespace {

// N names spread over the general-use table, with every tenth repeated in
// the expression table (duplicates are skipped).
// The lines are made once, outside the timing: the project tables' own
// cost is not the picker's.
void Provide(int32_t N) {
  static std::vector<Str> General, Expression;
  General.clear();
  Expression.clear();
  for (int32_t I = 0; I < N; ++I)
    General.push_back(Str("VAR_" + std::to_string((I * 7919) % N) + "\x02\x02" +
                          "a general-use variable number " + std::to_string(I)));
  for (int32_t I = 0; I < N; I += 10)
    Expression.push_back(Str("VAR_" + std::to_string(I) + "\x02\x02repeated"));
  ControlServices.PickerSourceLines = [](uint32_t Bit, std::vector<Str>& Lines) {
    if (Bit == psGeneralVars) Lines = General;
    if (Bit == psExpressionVars) Lines = Expression;
  };
}

double FillAll(int32_t N) {
  Provide(N);
  TFormTreeDialog* F = CreateVariablesDialog(0);
  F->FillCategory(0); // warm: the font's widths, the list's first items
  const double Ms = WineClock::Median(21, [&] { F->FillCategory(0); });
  delete F;
  return Ms;
}

void Pump() {
  MSG M;
  while (PeekMessageA(&M, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&M);
    DispatchMessageA(&M);
  }
}

double Scroll(int32_t N) {
  ControlServices.PickerSourceLines = [N](uint32_t Bit, std::vector<Str>& Lines) {
    if (Bit == psGeneralVars)
      for (int32_t I = 0; I < N; ++I)
        Lines.push_back(Str("A_RATHER_LONG_VARIABLE_NAME_" + std::to_string(I) + "\x02\x02" +
                            std::string(80, 'd')));
  };
  TFormTreeDialog* F = CreateVariablesDialog(0);
  F->Show();
  F->SelectNode(Str("General use"));
  Pump();
  HWND Bar = F->SB_List_1->Handle(), Panel = F->PnlVariablesList->Handle();
  int32_t Step = 0;
  for (int I = 0; I < 20; ++I) { // warm up the painter and the font cache
    SendMessageA(Panel, WM_HSCROLL, (Step++ & 1) ? SB_LINEUP : SB_LINEDOWN,
                 reinterpret_cast<LPARAM>(Bar));
    UpdateWindow(F->LBVariables->Handle());
  }
  const double Ms = WineClock::Median(201, [&] {
    // Forth and back, so that every scroll moves the column.
    SendMessageA(Panel, WM_HSCROLL, (Step++ & 1) ? SB_LINEUP : SB_LINEDOWN,
                 reinterpret_cast<LPARAM>(Bar));
    UpdateWindow(F->LBVariables->Handle());
  });
  delete F;
  return Ms;
}

} // namespace

int main() {
  InitVcl();
  Application->Initialize();
  ResetControlServices();
  // Twice each, interleaved, the lower of each kept: the machine is shared.
  double A1 = FillAll(1000), A20 = FillAll(20000);
  A1 = std::min(A1, FillAll(1000));
  A20 = std::min(A20, FillAll(20000));
  std::printf(
      "FillCategory All:   1,000 vars %.3f ms   20,000 vars %.3f ms   ratio %.2f (limit 25)\n", A1,
      A20, A20 / A1);
  // The steps between: a scan for duplicates would quadruple per doubling.
  const double A5 = FillAll(5000), A10 = FillAll(10000), A40 = FillAll(40000);
  std::printf("FillCategory All:   5,000 %.3f ms   10,000 %.3f ms   40,000 %.3f ms   "
              "(40,000 / 20,000: %.2f)\n",
              A5, A10, A40, A40 / A20);
  double S1 = Scroll(100), S20 = Scroll(20000);
  S1 = std::min(S1, Scroll(100));
  S20 = std::min(S20, Scroll(20000));
  std::printf(
      "column scroll:      100 entries %.3f ms   20,000 entries %.3f ms   ratio %.2f (limit 1.5)\n",
      S1, S20, S20 / S1);
  return 0;
}
