// Timings of the INI-entry and special-change panels under Wine, side by
// side in one run: preparing and loading a selection of 2,000 rows against
// 20,000 (the rows' write modes and types differ, so the mixed marks are
// found), and the special-change panel's type change on 2,000 and 20,000
// selected rows beside a plain loop writing those columns with one
// notification.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/wine/WineClock.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Const.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/panels/PanelTestUtil.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_Ini.h"
#include "ui/panels/UZUD_181_Properties_Kinds.h"
#include "ui/panels/UZUD_181_Properties_SysChgs.h"
#include "ui/vcl/Forms.h"

namespace {

using WineClock::Median;

void Pump() {
  MSG M;
  while (PeekMessageA(&M, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&M);
    DispatchMessageA(&M);
  }
}

void Fill(int32_t Rows) {
  for (TMainStream_Info* T : {&Info_IniEntries, &Info_SpecialSystemChanges}) {
    BeginTableUpdate(*T);
    T->Stream->Clear();
    EndTableUpdate(*T);
  }
  TMFldStream& I = *Info_IniEntries.Stream;
  TMFldStream& C = *Info_SpecialSystemChanges.Stream;
  const int32_t Mode = I.FieldIndexByName(Str("@FLD@INIWModeI"));
  const int32_t Sec = I.FieldIndexByName(Str("@FLD@INISec"));
  const int32_t Type = C.FieldIndexByName(Str("@FLD@TypeI"));
  const int32_t Ext = C.FieldIndexByName(Str("@FLD@SysChgS1"));
  for (int32_t R = 0; R < Rows; ++R) {
    const int32_t A = I.AppendRecord(nullptr);
    I.SetInteger(Mode, A, (R & 1) ? 0x10 : 0x50);
    I.SetString(Sec, A, Str((R & 2) ? "Main" : "Other"));
    const int32_t B = C.AppendRecord(nullptr);
    C.SetInteger(Type, B, 2);
    C.SetString(Ext, B, Str((R & 1) ? ".a" : ".b"));
  }
}

} // namespace

int main() {
  InitVcl();
  Application->Initialize();
  InitUZUD_181_Const();
  auto* Form = new TForm(Application);
  Form->SetBounds(0, 0, 480, 560);
  auto* Host = PanelTest::AddHostPanel(Form, 0, 0, 460, 540);
  CreateProjectItemTables([](const char*) -> TGridPort* { return nullptr; });
  {
    TMFldStream& L = *Info_ProjectLangs.Stream;
    const int32_t R = L.AppendRecord(nullptr);
    L.SetStringByName(Str("Desc"), R, Str("English"));
    L.SetStringByName(Str("Code"), R, Str("EN"));
  }
  ControlServices.MainFormPanel = [Host](const char*) -> TWinControl* { return Host; };
  ControlServices.PrefAlwaysUseApply = [] { return true; };
  RegisterKindPanelKinds();
  CreatePanelForPage(105);
  Form->Show();
  Pump();

  // Rounds alternate the two sizes, each keeps its best median; the first
  // round warms Wine and the heap up.
  const int32_t Sizes[5] = {2000, 2000, 20000, 2000, 20000};
  double Best[2] = {1e9, 1e9};
  for (int S = 0; S < 5; ++S) {
    Fill(Sizes[S]);
    const double Show = Median(9, [&] {
      SelectTableRows(Info_IniEntries, 0, Sizes[S] - 1, 0);
      ShowIniEntryPanel();
    });
    Pump();
    if (S == 0) continue;
    double& B = Best[Sizes[S] == 2000 ? 0 : 1];
    B = std::min(B, Show);
  }
  std::printf("INI panel, prepare and load the selection (mixed write modes): 2,000 rows %.2f ms, "
              "20,000 rows %.2f ms, %.2fx (goal at most 12x)\n",
              Best[0], Best[1], Best[1] / Best[0]);

  // The type change (rows written at once, then the Main grid rebuilt for
  // the new type) on 2,000 and on 20,000 selected rows, beside a plain loop
  // writing the same columns of the 20,000 rows with one notification.
  auto* P = static_cast<TPropertiesPanel_SpecialSysChgs*>(CreatePanelForPage(501));
  TMainStream_Info& T = Info_SpecialSystemChanges;
  double Change[2] = {1e9, 1e9};
  for (int S = 1; S < 5; ++S) {
    Fill(Sizes[S]);
    SelectTableRows(T, 0, Sizes[S] - 1, 0);
    ShowSystemChangesPanel();
    Pump();
    int32_t Flip = 0;
    const double C = Median(
        9, [&] { P->ChangeType(Str((Flip++ & 1) ? "File types" : "Environment variables")); });
    double& B = Change[Sizes[S] == 2000 ? 0 : 1];
    B = std::min(B, C);
  }
  TMFldStream& C = *T.Stream;
  const int32_t TypeS = C.FieldIndexByName(Str("@FLD@TypeS"));
  const int32_t TypeI = C.FieldIndexByName(Str("@FLD@TypeI"));
  int32_t Cols[4];
  for (int32_t I = 0; I < 4; ++I) {
    char Name[24];
    std::snprintf(Name, sizeof Name, "@FLD@SysChgS%d", int(I + 1));
    Cols[I] = C.FieldIndexByName(Str(Name));
  }
  int32_t Flip = 0;
  const double Loop = Median(9, [&] {
    const bool Env = Flip++ & 1;
    BeginTableUpdate(T);
    for (int32_t R = 0; R < C.RowCount(); ++R) {
      C.SetString(TypeS, R, Str(Env ? "File types" : "Environment variables"));
      C.SetInteger(TypeI, R, Env ? 2 : 1);
      for (int32_t F : Cols) C.SetString(F, R, Str());
      UpdateSysChangeDisplay(T, R);
    }
    C.NotifyEx(0x10, -1, -1, 0);
    EndTableUpdate(T);
  });
  std::printf("special changes, type change: 2,000 rows %.2f ms, 20,000 rows %.2f ms (%.2fx); a "
              "plain loop writing those columns of 20,000 rows with one notification %.2f ms\n",
              Change[0], Change[1], Change[1] / Change[0], Loop);
  std::fflush(stdout);
  ResetPanelFactory();
  FreeComponent(Form);
  Pump();
  FreeProjectItemTables();
  DoneUZUD_181_Const();
  DoneVcl();
  return 0;
}
