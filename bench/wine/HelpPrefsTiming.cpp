// The help modes, the panel-size memory and the preferences window under
// Wine, each beside the plain work it is measured against, in one run:
//   1. help mode switch (page panels on and off: 21 page panels, the three
//      settings grids rebuilt) beside a bare page switch (goal: within 5x);
//   2. a 100-step drag of the splitter under the left pane's help chapter
//      storing PropWndH beside the same drag with the chapter panel's size
//      handler off (goal: within 1.5x);
//   3. a preferences page switch beside a bare repaint of its grid with
//      every editor (goal: within 3x), with the switch's parts and the
//      same switch after a preference write (its editors read again).
// Each figure is a median of alternating runs, so a busy machine slows
// both sides alike. Run by hand under Wine:
//   out/win64/bench/wine/zud_helpprefs_timing.exe [runs]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/wine/WineClock.h"
#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_fonts.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "sys/RegUt.h"
#include "ui/controls/UZUD_181_BindHosts.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_HeaderLists.h"
#include "ui/controls/UZUD_181_ImageFields.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_ListBoxes.h"
#include "ui/controls/UZUD_181_PathFields.h"
#include "ui/controls/UZUD_181_RichEditField.h"
#include "ui/controls/UZUD_181_RowCallbacks.h"
#include "ui/main/form/UZUD_181_Startup.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/preferences/UZUD_181_PrefsWindow.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Menus.h"

using WineClock::Median;
using WineClock::NowMs;

namespace {

struct TPair {
  std::vector<double> A, B;
};

// A and B alternately, Runs times each; each timing in milliseconds.
template <class FA, class FB> TPair Alternate(int Runs, FA&& A, FB&& B) {
  TPair P;
  for (int I = 0; I < Runs; ++I) {
    double T = NowMs();
    A();
    P.A.push_back(NowMs() - T);
    T = NowMs();
    B();
    P.B.push_back(NowMs() - T);
  }
  return P;
}

void Row(const char* Name, double A, const char* PeerName, double B, double Goal) {
  const double R = B > 0 ? A / B : 0;
  std::printf("%-28s %8.2f ms   %-24s %8.2f ms   ratio %5.2f (goal %.1f) %s\n", Name, A, PeerName,
              B, R, Goal, R <= Goal ? "ok" : "OVER");
}

void Pump() {
  Application->ProcessMessages();
}

// Every window of W repainted now, children included.
void RepaintAll(TWinControl* W) {
  RedrawWindow(W->Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// Mouse messages to the splitter at a point of its parent (the splitter
// moves under the mouse, so its own coordinates change).
void MouseAt(TSplitter* S, UINT Msg, int32_t ParentY) {
  SendMessageA(S->Handle(), Msg, Msg == WM_LBUTTONUP ? 0 : MK_LBUTTON,
               MAKELPARAM(S->Width() / 2, ParentY - S->Top()));
}

// 100 mouse moves of a drag on the (horizontal) splitter, 50 pixels down
// and back, the window painted after each.
void Drag(TFormMain* F, TSplitter* S) {
  const int32_t Y0 = S->Top() + 1;
  MouseAt(S, WM_LBUTTONDOWN, Y0);
  for (int32_t I = 1; I <= 100; ++I) {
    MouseAt(S, WM_MOUSEMOVE, Y0 + (I <= 50 ? I : 100 - I));
    RedrawWindow(F->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
  MouseAt(S, WM_LBUTTONUP, Y0);
  Pump();
}

} // namespace

int main(int argc, char** argv) {
  const int Runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
  // "prefs" as the second argument: the preferences figures only.
  const bool PrefsOnly = argc > 2 && std::strcmp(argv[2], "prefs") == 0;
  // Every run from the defaults: what a run stores (panel sizes, help
  // mode) would shape the next one's windows.
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KERO\\ZUD");
  InitVcl();
  Application->Initialize();
  // The builder as the program starts it.
  TBuilderStart Start;
  auto* F = StartBuilder(Start);
  F->SetBounds(0, 0, 1100, 760);
  F->Show();
  Pump();

  TPair Modes, Drags;
  if (!PrefsOnly) {
    // 1. Help modes.
    const char* PageA = "Global;Main;Installer options";
    const char* PageB = "Global;Output files;Package type [Full];Single file installer";
    if (!F->MIHelp_headers_Page || !F->MIHelp_headers_None) {
      std::printf("the help mode commands are missing\n");
      return 1;
    }
    int Flip = 0;
    Modes = Alternate(
        Runs,
        [&] {
          (Flip++ & 1 ? F->MIHelp_headers_None : F->MIHelp_headers_Page)->Click();
          F->Update();
          Pump();
        },
        [&] {
          F->NavigateToPath(Str(Flip & 1 ? PageA : PageB));
          F->Update();
          Pump();
        });

    // 2. The splitter under the left pane's help chapter (its height is a
    // PropWndH slot), the pane shown.
    F->PnlLeftHelp->SetVisible(true);
    Pump();
    auto* Trees = dynamic_cast<TControl*>(F->FindComponent(Str("Pnl_LeftHelp_Help")));
    auto* S = dynamic_cast<TSplitter*>(F->FindComponent(Str("SplitterOverProcHelp")));
    if (!Trees || !S || !IsWindowVisible(S->Handle())) {
      std::printf("the left help pane's splitter is missing\n");
      return 1;
    }
    // Room to move both ways.
    Trees->SetHeight(std::min(300, Trees->Parent()->ClientHeight() / 2));
    Pump();
    {
      // The drag must move the panel: a drag that moves nothing times nothing.
      const int32_t Before = Trees->Height(), Y0 = S->Top() + 1;
      MouseAt(S, WM_LBUTTONDOWN, Y0);
      MouseAt(S, WM_MOUSEMOVE, Y0 + 30);
      const int32_t During = Trees->Height();
      MouseAt(S, WM_LBUTTONUP, Y0);
      Pump();
      if (During != Before + 30 || Trees->Height() != Before) {
        std::printf("the splitter does not move the panel (%d, %d, %d)\n", Before, During,
                    Trees->Height());
        return 1;
      }
    }
    const TNotifyEvent Stored = Trees->OnResize;
    Drags = Alternate(
        Runs,
        [&] {
          Trees->OnResize = Stored;
          Drag(F, S);
        },
        [&] {
          Trees->OnResize = nullptr;
          Drag(F, S);
        });
    Trees->OnResize = Stored;
  }

  // 3. The preferences window.
  auto* P = new TFormPreferences(Application, 20);
  P->Show();
  P->ShowPreferencePage(1);
  P->ShowPreferencePage(8);
  Pump();
  int Page = 0;
  const TPair Prefs = Alternate(
      Runs * 2,
      [&] {
        P->ShowPreferencePage(Page++ & 1 ? 1 : 8);
        P->Update();
      },
      [&] { RepaintAll(P->GridPreferences); });
  // The same switch as it was: the page's editors shown one by one on the
  // visible grid, each erased at once, and the grid's frame (its themed
  // scroll bars) painted again after every switch.
  std::vector<double> OneByOne;
  for (int I = 0; I < Runs * 2; ++I) {
    GridEngineTuning.OnePaintForShownControls = false;
    GridEngineTuning.FrameOnlyWhenChanged = false;
    const double T = NowMs();
    P->ShowPreferencePage(Page++ & 1 ? 1 : 8);
    P->Update();
    OneByOne.push_back(NowMs() - T);
    GridEngineTuning = TGridEngineTuning{};
  }
  // The same switch when a preference was written before it (untimed; the
  // value written is the one stored): the page's editors read the registry
  // again, as every switch did before writes were counted.
  std::vector<double> Reading;
  for (int I = 0; I < Runs * 2; ++I) {
    WritePrefInt(Str("Files"), Str("ReopenNum"), GetReopenNumSetting());
    const double T = NowMs();
    P->ShowPreferencePage(Page++ & 1 ? 1 : 8);
    P->Update();
    Reading.push_back(NowMs() - T);
  }
  // The switch's parts: the edits stored, the grid rebuilt from its kept
  // model, and the repaint that follows.
  std::vector<double> Commit, Rebuild, Paint;
  for (int I = 0; I < Runs * 2; ++I) {
    double T = NowMs();
    P->CommitEdits();
    Commit.push_back(NowMs() - T);
    TObjsRows* Model = GetGridRowModel(P->GridPreferences);
    T = NowMs();
    RebuildGridRows(P->GridPreferences, Model, false);
    Rebuild.push_back(NowMs() - T);
    T = NowMs();
    P->Update();
    Paint.push_back(NowMs() - T);
  }
  const double BareGrid = Median(Runs * 2, [&] {
    P->GridPreferences->Invalidate();
    P->GridPreferences->Update();
  });

  // 4. One preference write with its re-apply of the display settings,
  // beside the same write as it was: every transfer opening its key by
  // path, the twelve display settings read through the registry utilities.
  const Str Files("Files"), Reopen("ReopenNum");
  int Value = 0;
  const TPair Writes = Alternate(
      Runs * 4, [&] { WritePrefInt(Files, Reopen, 100 + (Value++ & 1)); },
      [&] {
        Str Path;
        GetRegistryKeyPath(Files, Path);
        RegWriteInteger(HKEY_CURRENT_USER, Path, Reopen, 100 + (Value++ & 1), RegFlagCreate, 1);
        static const char* const Display[][2] = {
            {"Grids", "ExecFileOnDblClick"}, {"Grids", "AlwaysUseApply"},
            {"Grids", "ShowHlpPanels"},      {"Grids", "ShowPrcPanels"},
            {"Grids", "LockItemsPanelsW"},   {"Grids", "ShowFileIcons"},
            {"Grids", "HideCondCols"},       {"Grids", "HorzLines"},
            {"Grids", "VertLines"},          {"Grids", "SelRowFG"},
            {"Grids", "SelRowBG"},           {"Info", "ShortcutBarBG"},
            {"Info", "ItemsGridBG"}};
        for (const auto& D : Display) {
          Str Key;
          GetRegistryKeyPath(Str(D[0]), Key);
          int32_t V = 0;
          RegReadInteger(HKEY_CURRENT_USER, Key, Str(D[1]), V, 0, 1);
        }
      });

  std::printf("help modes, panel sizes and preferences (medians of %d runs)\n", Runs);
  if (!PrefsOnly) {
    Row("help mode switch", Median(Modes.A), "bare page switch", Median(Modes.B), 5.0);
    Row("drag storing PropWndH", Median(Drags.A), "drag, no size handler", Median(Drags.B), 1.5);
  }
  Row("preferences page switch", Median(Prefs.A), "grid + editors repaint", Median(Prefs.B), 3.0);
  Row("  before: shown one by one", Median(OneByOne), "grid + editors repaint", Median(Prefs.B),
      3.0);
  std::printf("  the same switch reading its editors again: %.2f ms\n", Median(Reading));
  std::printf("  parts: commit %.3f ms, grid rebuild %.3f ms, update %.3f ms; grid alone "
              "repaint %.3f ms\n",
              Median(Commit), Median(Rebuild), Median(Paint), BareGrid);
  const double Write = Median(Writes.A);
  std::printf("%-28s %8.2f ms   %-24s %8.2f ms   (goal: under 1 ms) %s\n", "preference write",
              Write, "as before (keys by path)", Median(Writes.B), Write < 1.0 ? "ok" : "OVER");
  P->Release();
  Pump();
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KERO\\ZUD");
  return 0;
}
