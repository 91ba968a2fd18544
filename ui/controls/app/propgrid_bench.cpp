// Timings of the property grid under Wine, side by side in one run: the
// declared grid with the most cells built into a shown grid and rebuilt
// keeping its controls; build, layout and refresh per row of a small and a
// large grid; a scroll step of that grid against a bare draw grid; a switch
// between the two largest grids; a refresh on the default project text;
// a typed character's store against the setter alone. Medians of repeats.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_RowCallbacks.h"
#include "ui/vcl/Forms.h"

namespace {

using Clock = std::chrono::steady_clock;

void Pump() {
  for (int i = 0; i < 3; ++i) Application->ProcessMessages();
}

double Median(int32_t N, const std::function<void()>& F) {
  std::vector<double> T;
  for (int32_t i = 0; i < N; ++i) {
    const auto A = Clock::now();
    F();
    T.push_back(std::chrono::duration<double, std::milli>(Clock::now() - A).count());
  }
  std::sort(T.begin(), T.end());
  return T[T.size() / 2];
}

int32_t Cells(TObjsRows* D) {
  int32_t N = 0;
  for (int32_t k = 0; k < D->GroupCount; ++k)
    if (TObjsRowGroup* g = D->Groups[k])
      for (int32_t r = 0; r < g->RowCount; ++r) N += g->Rows ? g->Rows[r].CellCount : 0;
  return N;
}

int32_t ShownRows(TDrawGrid* G) {
  return G->RowCount();
}

} // namespace

int main() {
  InitVcl();
  Application->Initialize();
  InitGridsGlobal();
  RegisterGridCellClasses();
  RegisterKeyObjsRoutines();
  RegisterRowCallbacks();
  {
    std::ifstream f(ZUD_DEFAULT_IFN, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    PrjInfoText = Str(std::string_view(ss.str()));
  }
  auto* Form = new TForm(Application);
  Form->SetBounds(0, 0, 640, 900);
  auto* Grid = new TDrawGrid(Form);
  Grid->SetParent(Form);
  Grid->SetBounds(0, 0, 620, 860);
  TGrid_Info Info;
  InitPropertyGrid(Grid, &Info);
  Form->Show();
  Pump();

  TObjsRows* Defs[256];
  const int32_t N = GetAllGridDefinitions(Defs, 256);
  std::vector<TObjsRows*> BySize(Defs, Defs + N);
  std::sort(BySize.begin(), BySize.end(),
            [](TObjsRows* a, TObjsRows* b) { return Cells(a) > Cells(b); });
  TObjsRows* Big = BySize[0];
  TObjsRows* Second = BySize[1];

  const double Build = Median(9, [&] {
    ReleaseGridRows(Grid);
    AttachGridRows(Grid, Big, false);
    Pump();
  });
  const double Rebuild = Median(9, [&] {
    RebuildGridRows(Grid, Info.Model, false);
    Pump();
  });
  std::printf("largest grid (%d cells): build %.2f ms, rebuild keeping controls %.2f ms (%.2f of "
              "the build)\n",
              Cells(Big), Build, Rebuild, Rebuild / Build);

  // Per row: build + layout + refresh of a small and a large grid.
  auto PerRow = [&](TObjsRows* D) {
    ReleaseGridRows(Grid);
    double T = Median(9, [&] {
      ReleaseGridRows(Grid);
      AttachGridRows(Grid, D, false);
      LayoutGridColumns(Grid);
      RefreshGridRows(Grid);
    });
    return T / std::max(ShownRows(Grid), 1);
  };
  TObjsRows* Small = nullptr;
  TObjsRows* Large = Big;
  for (TObjsRows* D : BySize) {
    ReleaseGridRows(Grid);
    AttachGridRows(Grid, D, false);
    const int32_t R = ShownRows(Grid);
    if (R >= 5 && R <= 8) Small = D;
  }
  if (Small) {
    const double S = PerRow(Small);
    const int32_t SR = ShownRows(Grid);
    const double L = PerRow(Large);
    const int32_t LR = ShownRows(Grid);
    std::printf("per row: %d-row grid %.3f ms, %d-row grid %.3f ms (ratio %.2f)\n", SR, S, LR, L,
                L / S);
  }

  // Scroll step: layout of every cell control plus paint, against a bare grid.
  ReleaseGridRows(Grid);
  AttachGridRows(Grid, Big, false);
  Pump();
  const double Step = Median(21, [&] {
    Grid->SetTopRow(Grid->TopRow() == 0 ? 1 : 0);
    LayoutGridColumns(Grid);
    RedrawWindow(Grid->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  });
  auto* Bare = new TDrawGrid(Form);
  Bare->SetParent(Form);
  Bare->SetBounds(0, 0, 620, 860);
  Bare->SetColCount(4);
  Bare->SetRowCount(Grid->RowCount());
  Bare->BringToFront();
  Pump();
  const double BareStep = Median(21, [&] {
    Bare->SetTopRow(Bare->TopRow() == 0 ? 1 : 0);
    RedrawWindow(Bare->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  });
  std::printf("scroll step: property grid %.2f ms, bare draw grid %.2f ms (ratio %.2f)\n", Step,
              BareStep, Step / BareStep);
  Bare->Hide();

  // Switch between the two largest grids.
  const double Switch = Median(9, [&] {
    AttachGridRows(Grid, Info.Model && Info.Model->Source == Big ? Second : Big, false);
    RefreshGridRows(Grid);
    RedrawWindow(Grid->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  });
  const double Repaint = Median(9, [&] {
    RedrawWindow(Grid->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  });
  std::printf("switch between the two largest grids %.2f ms, bare repaint %.2f ms (ratio %.2f)\n",
              Switch, Repaint, Switch / Repaint);

  // Refresh of the largest grid on the default text.
  AttachGridRows(Grid, Big, false);
  const double Refresh = Median(21, [&] { RefreshGridRows(Grid); });
  std::printf("refresh of the largest grid on the default text %.3f ms\n", Refresh);

  // A typed character's store against the setter alone.
  static Str Sect("GLOBAL"), Key("Product");
  TCellKeyBinding B{};
  B.OnLoad = TGridLoadRoutine::LoadNeutralCaption;
  B.OnStore = TGridStoreRoutine::StoreNeutralCaption;
  B.StoreLock = &GridChangeLock;
  B.KeyRef = &Key;
  B.SectionRef = &Sect;
  auto* E = new TGrid_Edit(Form);
  E->SetParent(Form);
  E->Tag = reinterpret_cast<intptr_t>(&B);
  E->Show();
  Pump();
  int32_t I = 0;
  const double Store = Median(201, [&] {
    char C[2] = {static_cast<char>('a' + (I++ % 26)), 0};
    SendMessageA(E->Handle(), WM_CHAR, static_cast<WPARAM>(C[0]), 1);
  });
  I = 0;
  Str V;
  const double Setter = Median(201, [&] {
    V += static_cast<char>('a' + (I++ % 26));
    SetInfoTextNeutral(Sect, Key, V);
  });
  std::printf("typed character: store %.4f ms, setter alone %.4f ms (ratio %.2f)\n", Store, Setter,
              Store / Setter);
  E->Tag = 0;
  ReleaseGridRows(Grid);
  return 0;
}
