// Timings of the registry panel under Wine, side by side in one run: Apply
// of one changed property (the value type) to 20,000 selected rows beside
// a plain loop writing that column with one notification; and showing the
// panel (its preparation and load, mixed values found) for 2,000 and for
// 20,000 selected rows. The registry table is bound to a shown item grid,
// as in the builder.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/wine/WineClock.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Const.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/panels/PanelTestUtil.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_Link.h"
#include "ui/vcl/Forms.h"

namespace {

using WineClock::Median;

TMainStream_Info* T = nullptr;

void ListHandler(void*, TMMemStream*, uint32_t Flags, int32_t, int32_t, intptr_t) {
  RebuildViewIfNeeded(*T, 0, Flags);
}

void Pump() {
  MSG M;
  while (PeekMessageA(&M, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&M);
    DispatchMessageA(&M);
  }
}

// Rows whose names, types and data differ from row to row.
void Fill(int32_t Rows) {
  BeginTableUpdate(*T);
  TMFldStream& S = *T->Stream;
  S.Clear();
  const int32_t Name = S.FieldIndexByName(Str("@FLD@RegValName"));
  const int32_t Type = S.FieldIndexByName(Str("@FLD@RegValType"));
  const int32_t Data = S.FieldIndexByName(Str("@FLD@RegValData"));
  const int32_t Key = S.FieldIndexByName(Str("@FLD@RegKey"));
  for (int32_t R = 0; R < Rows; ++R) {
    const int32_t Row = S.AppendRecord(nullptr);
    S.SetString(Name, Row, Str(("Value" + std::to_string(R)).c_str()));
    S.SetString(Type, Row, Str(R % 3 ? "TEXT" : "BINARY"));
    S.SetString(Data, Row, Str(std::to_string(R * 7).c_str()));
    S.SetString(Key, Row, Str("HKEY_LOCAL_MACHINE\\Software\\Bench"));
  }
  EndTableUpdate(*T);
  Pump();
}

} // namespace

int main() {
  InitVcl();
  Application->Initialize();
  InitUZUD_181_Const();
  auto* Form = new TForm(Application);
  Form->SetBounds(0, 0, 900, 560);
  auto* Grid = PanelTest::AddItemGrid(Form, 0, 0, 440, 540);
  auto* Host = PanelTest::AddHostPanel(Form, 450, 0, 440, 540);
  CreateProjectItemTables([Grid](const char* Name) -> TGridPort* {
    return std::string(Name) == "Grid_Regs" ? Grid : nullptr;
  });
  T = &Info_Regs;
  Grid->BindTable(T);
  T->HeaderRows = 1;
  T->FirstDataCol = 1;
  T->DataCols = T->Definition->ColumnLineCount;
  SetGridColumnCount(*Grid, 0);
  SetupGridColumns(*T);
  SetGridRowOptions(Grid);
  AddTableListener(*T, TStreamMethod{ListHandler, nullptr});
  {
    TMFldStream& L = *Info_ProjectLangs.Stream;
    const int32_t R = L.AppendRecord(nullptr);
    L.SetStringByName(Str("Desc"), R, Str("English"));
  }
  ControlServices.MainFormPanel = [Host](const char* Name) -> TWinControl* {
    return std::string(Name) == "Pnl_Properties_Regs" ? Host : nullptr;
  };
  ControlServices.PrefAlwaysUseApply = [] { return true; };
  RegisterLinkPanelKinds();
  auto* P = static_cast<TPropertiesPanel_REG*>(CreatePanelForPage(103));
  Form->Show();
  Pump();
  Fill(20000);

  // Showing for 2,000 and for 20,000 selected rows, alternated so that a
  // slow moment counts against neither; the first round warms up.
  double Show[2] = {1e9, 1e9};
  for (int Round = 0; Round < 5; ++Round)
    for (int I = 0; I < 2; ++I) {
      const int32_t Count = I ? 20000 : 2000;
      const double Ms = Median(7, [&] {
        SelectTableRows(*T, 0, Count - 1, 0);
        ShowRegistryPanel();
      });
      Pump();
      if (Round) Show[I] = std::min(Show[I], Ms);
    }

  // Apply of the value type to all 20,000 rows, beside the loop.
  SelectTableRows(*T, 0, 19999, 0);
  ShowRegistryPanel();
  Pump();
  TMFldStream& S = *T->Stream;
  const int32_t Type = S.FieldIndexByName(Str("@FLD@RegValType"));
  std::vector<double> ApplyRuns, LoopRuns;
  // Apply after changes made in the panel (its loaded rows are its own
  // since its last store), then the loop on its own.
  for (int I = 0; I < 21; ++I) {
    P->ValueTypeCombo->SetItemIndex(I % 2 ? 0 : 2); // Text, Binary
    P->MarkChanged(19);
    const double A = WineClock::NowMs();
    P->Apply();
    ApplyRuns.push_back(WineClock::NowMs() - A);
    Pump();
  }
  for (int I = 0; I < 21; ++I) {
    const Str Code(I % 2 ? "TEXT" : "BINARY");
    const double A = WineClock::NowMs();
    BeginTableUpdate(*T);
    for (int32_t R = 0; R < 20000; ++R) S.SetString(Type, R, Code);
    S.NotifyEx(scModified, Type, -1, 0);
    EndTableUpdate(*T);
    LoopRuns.push_back(WineClock::NowMs() - A);
    Pump();
  }
  const double Apply = WineClock::Median(ApplyRuns), Loop = WineClock::Median(LoopRuns);
  std::printf("registry panel: show for 2,000 selected rows %.2f ms, for 20,000 %.2f ms (%.2fx, "
              "goal at most 12x)\n",
              Show[0], Show[1], Show[1] / Show[0]);
  std::printf("registry panel, 20,000 selected rows: Apply of the value type %.2f ms, a plain loop "
              "writing that column with one notification %.2f ms (%.2fx, goal within 1.5x)\n",
              Apply, Loop, Apply / Loop);
  std::fflush(stdout);
  ResetPanelFactory();
  FreeComponent(Form);
  Pump();
  FreeProjectItemTables();
  DoneUZUD_181_Const();
  DoneVcl();
  return 0;
}
