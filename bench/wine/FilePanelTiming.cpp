// Timings of the file panel under Wine, side by side in one run: showing
// the panel for one selected row of 1,000 rows against 100,000 and for
// 10,000 selected rows; Apply of one property (the attributes) to 10,000
// selected rows beside a plain loop writing those columns with one
// notification; and one keystroke stored at once (one row, embedded) in
// tables of 1,000 and 100,000 rows. The files table is bound to a shown
// item grid, as in the builder.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/BenchProject.h"
#include "bench/wine/WineClock.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "sys/FilesUt.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/panels/PanelTestUtil.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_File.h"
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

void Fill(int32_t Rows) {
  BeginTableUpdate(*T);
  T->Stream->Clear();
  BenchProject::AddFileRows(Rows, BenchProject::PlainSource, true);
  EndTableUpdate(*T);
  Pump();
}

struct TFigures {
  double ShowOne = 0, Keystroke = 0;
};

} // namespace

int main() {
  InitVcl();
  Application->Initialize();
  InitUZUD_181_Const();
  auto* Form = new TForm(Application);
  Form->SetBounds(0, 0, 900, 560);
  auto* Grid = PanelTest::AddItemGrid(Form, 0, 0, 440, 540);
  auto* Host = PanelTest::AddHostPanel(Form, 450, 0, 440, 540);
  PanelTest::CreateTablesWithFilesGrid(Grid);
  T = PanelTest::BindFilesTable(Grid);
  AddTableListener(*T, TStreamMethod{ListHandler, nullptr});
  {
    TMFldStream& L = *Info_ProjectLangs.Stream;
    const int32_t R = L.AppendRecord(nullptr);
    L.SetStringByName(Str("Desc"), R, Str("English"));
    L.SetStringByName(Str("Code"), R, Str("EN"));
  }
  ControlServices.MainFormPanel = [Host](const char* Name) -> TWinControl* {
    return std::string(Name) == "Pnl_Properties_File" ? Host : nullptr;
  };
  RegisterFilePanelKinds();
  auto* P = static_cast<TPropertiesPanel_FILE*>(CreatePanelForPage(100));
  Form->Show();
  Pump();

  // Rounds alternate the two sizes and each size keeps its best median, so
  // that a slow moment of the machine counts against neither; the first
  // round warms Wine and the heap up.
  const int32_t Sizes[5] = {1000, 1000, 100000, 1000, 100000};
  TFigures Best[2] = {{1e9, 1e9}, {1e9, 1e9}};
  int32_t Key = 0;
  for (int S = 0; S < 5; ++S) {
    Fill(Sizes[S]);
    const int32_t Row = Sizes[S] / 2;
    TFigures F;
    F.ShowOne = Median(21, [&] {
      SelectTableRows(*T, Row, Row, 0);
      ShowFilePanel();
    });
    Pump();
    // One keystroke in the output name: stored at once, after the edit's
    // event, by the posted apply.
    F.Keystroke = Median(41, [&] {
      PostMessageA(P->OutputNameEdit->Handle(), WM_CHAR, 'a' + (Key++ % 26), 1);
      do Pump();
      while (P->ApplyPending() || !P->Changed.IsEmpty());
    });
    if (S == 0) continue;
    TFigures& B = Best[Sizes[S] == 1000 ? 0 : 1];
    B.ShowOne = std::min(B.ShowOne, F.ShowOne);
    B.Keystroke = std::min(B.Keystroke, F.Keystroke);
  }
  for (int I = 0; I < 2; ++I)
    std::printf("file panel, %6d rows: show for one selected row %.2f ms, a keystroke stored at "
                "once %.2f ms\n",
                I ? 100000 : 1000, Best[I].ShowOne, Best[I].Keystroke);

  // 10,000 selected rows of the 100,000.
  const double ShowMany = Median(7, [&] {
    SelectTableRows(*T, 20000, 29999, 0);
    ShowFilePanel();
  });
  Pump();
  ControlServices.PrefAlwaysUseApply = [] { return true; };
  ShowFilePanel();
  Pump();
  // Apply of the attributes: "System" toggled, the other items as they
  // are (mixed ones keep each row's bit). Only Apply is timed.
  bool On = false;
  std::vector<double> ApplyRuns, LoopRuns;
  TMFldStream& Tb = *T->Stream;
  const int32_t Bits = Tb.FieldIndexByName(Str("@FLD@FileAttr"));
  const int32_t Letters = Tb.FieldIndexByName(Str("@FLD@FileAttrS"));
  for (int I = 0; I < 31; ++I) {
    On = !On;
    P->AttributesList->SetSelected(3, On);
    SetListItemFlag(P->AttributesList, 3, 0);
    P->MarkChanged(25);
    double A = WineClock::NowMs();
    P->Apply();
    ApplyRuns.push_back(WineClock::NowMs() - A);
    // The same columns written by a plain loop with one notification.
    On = !On;
    A = WineClock::NowMs();
    BeginTableUpdate(*T);
    for (int32_t R = 20000; R <= 29999; ++R) {
      const int32_t New = On ? Tb.GetInteger(Bits, R) | 4 : Tb.GetInteger(Bits, R) & ~4;
      Tb.SetInteger(Bits, R, New);
      Str L;
      FileAttrLetters(static_cast<uint32_t>(New), L);
      Tb.SetString(Letters, R, L);
    }
    Tb.NotifyEx(0x10, -1, -1, 0);
    EndTableUpdate(*T);
    LoopRuns.push_back(WineClock::NowMs() - A);
  }
  const double Apply = WineClock::Median(ApplyRuns), Loop = WineClock::Median(LoopRuns);
  std::printf("file panel, 100,000 rows, 10,000 selected: show %.2f ms (goal under 200 ms), Apply "
              "of the attributes %.2f ms, a plain loop over those rows with one notification "
              "%.2f ms\n",
              ShowMany, Apply, Loop);
  std::printf("file panel, 100,000 against 1,000 rows: show for one row %.2fx (goal within 1.2x), "
              "keystroke %.2fx (goal within 1.2x); Apply against the loop %.2fx (goal within "
              "1.5x)\n",
              Best[1].ShowOne / Best[0].ShowOne, Best[1].Keystroke / Best[0].Keystroke,
              Apply / Loop);
  std::fflush(stdout);
  ResetPanelFactory();
  FreeComponent(Form);
  Pump();
  FreeProjectItemTables();
  DoneUZUD_181_Const();
  DoneVcl();
  return 0;
}
