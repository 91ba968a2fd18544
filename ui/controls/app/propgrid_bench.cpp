// Timings of the property grid under Wine, before and after the engine's
// and the class library's shortcuts, side by side in one run: the declared
// grid with the most cells built into a shown grid and rebuilt keeping its
// controls; build, layout and refresh per row of a 6-row and a 60-row grid
// of the same rows; a scroll step of the fullest grid against a bare draw
// grid; a switch between the two largest grids against a bare repaint; a
// refresh of the fullest grid on the default text and on a text of 120
// languages; a typed character's store against the setter alone. Medians
// of repeats. "Before" turns the shortcuts off (GridEngineTuning,
// FontColorKeepsHandle and EditTextCache), nothing else differs.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "project/utils/UZUD_181_ManyLanguagesTestUtil.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_RowCallbacks.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/StdCtrls.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point A) {
  return std::chrono::duration<double, std::milli>(Clock::now() - A).count();
}

void Pump() {
  for (int i = 0; i < 3; ++i) Application->ProcessMessages();
}

double MedianOf(std::vector<double> T) {
  std::sort(T.begin(), T.end());
  return T[T.size() / 2];
}

double Median(int32_t N, const std::function<void()>& F) {
  std::vector<double> T;
  for (int32_t i = 0; i < N; ++i) {
    const auto A = Clock::now();
    F();
    T.push_back(Ms(A));
  }
  return MedianOf(T);
}

int32_t Cells(const TObjsRows* D) {
  int32_t N = 0;
  for (int32_t k = 0; k < D->GroupCount; ++k)
    if (TObjsRowGroup* g = D->Groups[k])
      for (int32_t r = 0; r < g->RowCount; ++r) N += g->Rows ? g->Rows[r].CellCount : 0;
  return N;
}

// A definition of Rows rows in groups of up to 15, the rows cycling
// through an edit, a spin edit and a check box on [GLOBAL] keys: the 6-row
// and the 60-row grid differ only in how many rows they have.
Str SynSection("GLOBAL");
Str SynKeys[3] = {Str("Product"), Str("SynSpin"), Str("SynCheck")};
TObjsRows* MakeRowsDefinition(int32_t Rows) {
  auto* D = new TObjsRows;
  D->ColWidths[0] = 80;
  D->ColWidths[1] = 90;
  D->ColWidths[2] = -1;
  for (int32_t first = 0; first < Rows; first += 15) {
    auto* g = new TObjsRowGroup;
    g->Caption = Str("Group");
    g->Color = 0xF0F0F0;
    g->RowCount = std::min(15, Rows - first);
    g->Rows = new TObjsRow[static_cast<size_t>(g->RowCount)];
    for (int32_t r = 0; r < g->RowCount; ++r) {
      const int32_t kind = (first + r) % 3;
      TObjsRow& row = g->Rows[r];
      row.Caption = Str("Row");
      row.Height = 18;
      row.Color = 0xFFFFFF;
      row.CellCount = 1;
      row.Cells = new TInObj[1];
      TInObj& c = row.Cells[0];
      auto* b = new TCellKeyBinding;
      b->StoreLock = &GridChangeLock;
      b->SectionRef = &SynSection;
      b->KeyRef = &SynKeys[kind];
      if (kind == 0) {
        c.ControlClass = TGridControlKind::TGrid_Edit;
        c.Layout = 0x100;
        b->OnLoad = TGridLoadRoutine::LoadNeutralCaption;
        b->OnStore = TGridStoreRoutine::StoreNeutralCaption;
      } else if (kind == 1) {
        c.ControlClass = TGridControlKind::TGrid_SpinEdit;
        b->OnLoad = TGridLoadRoutine::LoadSettingSpin;
        b->OnStore = TGridStoreRoutine::StoreSettingSpin;
      } else {
        c.ControlClass = TGridControlKind::TGrid_CheckBox;
        b->OnLoad = TGridLoadRoutine::LoadSettingCheck;
        b->OnStore = TGridStoreRoutine::StoreSettingCheck;
      }
      c.Binding = b;
    }
    D->Groups[D->GroupCount++] = g;
  }
  return D;
}

// The installer texts of 120 languages besides the neutral one (the store
// of the project model's bulk-routine bench).
using ManyLanguages::MakeStore;

void Redraw(TWinControl* W, UINT Flags) {
  RedrawWindow(W->Handle(), nullptr, nullptr, Flags);
}
// What a scroll step or a switch left invalid, painted now (the grid and
// each child window the step moved or uncovered).
void PaintInvalid(TWinControl* W) {
  Redraw(W, RDW_INVALIDATE);
  Redraw(W, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

struct TFigures {
  double Build = 0, Rebuild = 0;
  double Row6 = 0, Row60 = 0;
  double Step = 0, StepForced = 0, BareStep = 0, BareStepForced = 0;
  double Switch = 0, Repaint = 0;
  double Refresh = 0, Refresh120 = 0;
  double Store = 0, Setter = 0;
};

struct TBench {
  TForm* Form;
  TDrawGrid* Grid;
  TGrid_Info Info;
  TDrawGrid* Bare;
  TObjsRows* Big;
  TObjsRows* Second;
  TObjsRows* Rows6;
  TObjsRows* Rows60;
  Str DefaultText, Text120;
};

TFigures Run(TBench& B) {
  TFigures F;
  TDrawGrid* Grid = B.Grid;
  PrjInfoText = B.DefaultText;
  SelectedPageSection = Str();
  ReleaseGridRows(Grid);
  Pump();

  F.Build = Median(9, [&] {
    ReleaseGridRows(Grid);
    AttachGridRows(Grid, B.Big, false);
    Pump();
  });
  F.Rebuild = Median(9, [&] {
    RebuildGridRows(Grid, B.Info.Model, false);
    Pump();
  });

  // Per row: build, layout and refresh of the same rows, 6 and 60 of them.
  auto PerRow = [&](TObjsRows* D, int32_t Rows) {
    ReleaseGridRows(Grid);
    Pump();
    const double T = Median(9, [&] {
      ReleaseGridRows(Grid);
      AttachGridRows(Grid, D, false);
      LayoutGridColumns(Grid);
      RefreshGridRows(Grid);
    });
    return T / Rows;
  };
  F.Row6 = PerRow(B.Rows6, 6);
  F.Row60 = PerRow(B.Rows60, 60);

  // Scroll step: the top row moves, every cell control is laid out again
  // and what that left invalid is painted; the second figure forces every
  // child window to paint too.
  ReleaseGridRows(Grid);
  AttachGridRows(Grid, B.Big, false);
  RefreshGridRows(Grid);
  Pump();
  auto Step = [&](TDrawGrid* G, bool Engine, bool Forced) {
    G->SetTopRow(G->TopRow() == 0 ? 1 : 0);
    if (Engine) LayoutGridColumns(G);
    if (Forced)
      Redraw(G, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    else
      PaintInvalid(G);
  };
  F.Step = Median(21, [&] { Step(Grid, true, false); });
  F.StepForced = Median(21, [&] { Step(Grid, true, true); });
  Grid->SetTopRow(0);
  LayoutGridColumns(Grid);
  B.Bare->SetRowCount(Grid->RowCount());
  B.Bare->Show();
  B.Bare->BringToFront();
  Pump();
  F.BareStep = Median(21, [&] { Step(B.Bare, false, false); });
  F.BareStepForced = Median(21, [&] { Step(B.Bare, false, true); });
  B.Bare->Hide();
  Pump();

  // Switch between the two largest grids, against a repaint of the grid.
  F.Switch = Median(9, [&] {
    AttachGridRows(Grid, B.Info.Model && B.Info.Model->Source == B.Big ? B.Second : B.Big, false);
    RefreshGridRows(Grid);
    PaintInvalid(Grid);
  });
  F.Repaint = Median(9, [&] { PaintInvalid(Grid); });

  // Refresh of the fullest grid on the default text and on 120 languages
  // (a page section selected, so that the page's keys are read).
  AttachGridRows(Grid, B.Big, false);
  RefreshGridRows(Grid);
  F.Refresh = Median(21, [&] { RefreshGridRows(Grid); });
  PrjInfoText = B.Text120;
  SelectedPageSection = Str(InfoPageSections[0]);
  RefreshGridRows(Grid);
  F.Refresh120 = Median(21, [&] { RefreshGridRows(Grid); });
  PrjInfoText = B.DefaultText;
  SelectedPageSection = Str();

  // A typed character: the store that the edit's change event runs once
  // the character is in (Wine's handling of the key not counted), against
  // the setter alone with the same texts.
  static Str Sect("GLOBAL"), Key("Product");
  TCellKeyBinding Bind{};
  Bind.OnLoad = TGridLoadRoutine::LoadNeutralCaption;
  Bind.OnStore = TGridStoreRoutine::StoreNeutralCaption;
  Bind.StoreLock = &GridChangeLock;
  Bind.KeyRef = &Key;
  Bind.SectionRef = &Sect;
  auto* E = new TGrid_Edit(B.Form);
  E->SetParent(B.Form);
  E->Tag = reinterpret_cast<intptr_t>(&Bind);
  E->Show();
  Pump();
  std::vector<double> Store, Setter;
  E->OnChange = [&](TObject*) {
    const auto A = Clock::now();
    FieldChanged(E, 0);
    Store.push_back(Ms(A));
  };
  std::vector<Str> Texts;
  Str T;
  for (int i = 0; i < 201; ++i) {
    const char C = static_cast<char>('a' + i % 26);
    Texts.push_back(T += C);
    SendMessageA(E->Handle(), WM_CHAR, static_cast<WPARAM>(C), 1);
  }
  for (const Str& X : Texts) {
    const auto A = Clock::now();
    SetInfoTextNeutral(Sect, Key, X);
    Setter.push_back(Ms(A));
  }
  F.Store = MedianOf(Store);
  F.Setter = MedianOf(Setter);
  E->Tag = 0;
  FreeComponent(E);
  ReleaseGridRows(Grid);
  Pump();
  return F;
}

void SetShortcuts(bool On) {
  GridEngineTuning = On ? TGridEngineTuning{} : TGridEngineTuning::Off();
  FontColorKeepsHandle = On;
  EditTextCache = On;
}

} // namespace

int main() {
  InitVcl();
  Application->Initialize();
  InitGridsGlobal();
  RegisterGridCellClasses();
  RegisterKeyObjsRoutines();
  RegisterRowCallbacks();
  TBench B;
  {
    std::ifstream f(ZUD_DEFAULT_IFN, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    B.DefaultText = Str(std::string_view(ss.str()));
  }
  B.Text120 = MakeStore(120);
  B.Form = new TForm(Application);
  B.Form->SetBounds(0, 0, 640, 900);
  B.Grid = new TDrawGrid(B.Form);
  B.Grid->SetParent(B.Form);
  B.Grid->SetBounds(0, 0, 620, 860);
  InitPropertyGrid(B.Grid, &B.Info);
  B.Bare = new TDrawGrid(B.Form);
  B.Bare->SetParent(B.Form);
  B.Bare->SetBounds(0, 0, 620, 860);
  B.Bare->SetColCount(4);
  B.Bare->Hide();
  B.Form->Show();
  Pump();

  TObjsRows* Defs[256];
  const int32_t N = GetAllGridDefinitions(Defs, 256);
  std::vector<TObjsRows*> BySize(Defs, Defs + N);
  std::sort(BySize.begin(), BySize.end(),
            [](TObjsRows* a, TObjsRows* b) { return Cells(a) > Cells(b); });
  B.Big = BySize[0];
  B.Second = BySize[1];
  B.Rows6 = MakeRowsDefinition(6);
  B.Rows60 = MakeRowsDefinition(60);

  // Before first, then after; a warm-up run so that neither pays for the
  // first windows, fonts and pictures of the process.
  SetShortcuts(true);
  Run(B);
  SetShortcuts(false);
  const TFigures Old = Run(B);
  SetShortcuts(true);
  const TFigures New = Run(B);

  std::printf("largest grid: %d cells; text of 120 languages: %d bytes\n", Cells(B.Big),
              B.Text120.Length());
  std::printf("%-58s %12s %12s\n", "measure (ms unless a ratio)", "before", "after");
  auto Row = [](const char* What, double A, double B2) {
    std::printf("%-58s %12.3f %12.3f\n", What, A, B2);
  };
  Row("build of the largest grid into a shown grid", Old.Build, New.Build);
  Row("rebuild keeping its controls", Old.Rebuild, New.Rebuild);
  Row("  rebuild / build", Old.Rebuild / Old.Build, New.Rebuild / New.Build);
  Row("build+layout+refresh per row, 6-row grid", Old.Row6, New.Row6);
  Row("build+layout+refresh per row, 60-row grid", Old.Row60, New.Row60);
  Row("  60-row / 6-row", Old.Row60 / Old.Row6, New.Row60 / New.Row6);
  Row("scroll step, property grid", Old.Step, New.Step);
  Row("scroll step, bare draw grid", Old.BareStep, New.BareStep);
  Row("  property / bare", Old.Step / Old.BareStep, New.Step / New.BareStep);
  Row("scroll step forcing every child to paint, property grid", Old.StepForced, New.StepForced);
  Row("scroll step forcing every child to paint, bare grid", Old.BareStepForced,
      New.BareStepForced);
  Row("  property / bare (forced)", Old.StepForced / Old.BareStepForced,
      New.StepForced / New.BareStepForced);
  Row("switch between the two largest grids", Old.Switch, New.Switch);
  Row("repaint of the grid", Old.Repaint, New.Repaint);
  Row("  switch / repaint", Old.Switch / Old.Repaint, New.Switch / New.Repaint);
  Row("refresh of the largest grid, default text", Old.Refresh, New.Refresh);
  Row("refresh of the largest grid, 120 languages", Old.Refresh120, New.Refresh120);
  Row("typed character: store after the text changed", Old.Store, New.Store);
  Row("typed character: setter alone", Old.Setter, New.Setter);
  Row("  store / setter", Old.Store / Old.Setter, New.Store / New.Setter);
  return 0;
}
