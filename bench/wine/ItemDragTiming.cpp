// Rows of the files list dragged onto its folder tree under Wine, timed
// side by side in one run:
//   1. the mouse moves of a running drag over the tree with 1,000 and with
//      100,000 rows in the list, per move (goal: within 1.5x);
//   2. dropping 10,000 and 20,000 selected rows of 100,000 on a folder node
//      (goal: twice the selection within 2.2x the time).
//   zud_item_drag_timing [runs]
// The moves are the messages the system sends to the grid holding the
// capture; the drop goes through the tree's drop handler. Medians.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchProject.h"
#include "bench/wine/WineClock.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Const.h"
#include "ui/controls/UZUD_181_BindHosts.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/main/form/UZUD_181_Startup.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_FolderTree.h"
#include "ui/main/navigation/UZUD_181_Navigation.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/vcl/Forms.h"

namespace {

constexpr int32_t Moves = 200;

LPARAM Pt(int32_t X, int32_t Y) {
  return MAKELPARAM(static_cast<uint16_t>(X), static_cast<uint16_t>(Y));
}

void Pump() {
  for (int I = 0; I < 4; ++I) Application->ProcessMessages();
}

void Row(const char* Name, double A, double B, double Goal, const char* AName, const char* BName) {
  const double R = B > 0 ? A / B : 0;
  std::printf("%-24s %s %9.4f   %s %9.4f   ratio %.2f (goal %.2f) %s\n", Name, AName, A, BName, B,
              R, Goal, R <= Goal ? "ok" : "OVER");
}

TTreeNTNode* NodeOf(TFormMain* F, const char* Path) {
  TTreeNT* T = F->TreeFilesFoldersGridFiles;
  for (TTreeNTNode* N = T->Items()->GetFirstNode(); N; N = N->GetNext()) {
    const int32_t R = F->FolderNodeRow(T, N);
    if (Info_FilesFolders.Stream->IsValidRow(R) &&
        Info_FilesFolders.Stream->GetStringByName("Value", R) == Str(Path)) {
      for (TTreeNTNode* Up = N->Parent(); Up; Up = Up->Parent()) Up->Expand(false);
      return N;
    }
  }
  return nullptr;
}

POINT Mid(const RECT& R) {
  return POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
}

// One bulk change: row by row, every listener (grid, status sums, trees)
// would run once per row, and 100,000 rows never finished under Wine.
void FillList(TFormMain* F, int32_t Rows) {
  const double T0 = WineClock::NowMs();
  BeginTableUpdate(Info_Files);
  Info_Files.Stream->Clear();
  BenchProject::AddFileRows(Rows, BenchProject::PlainSource, true);
  EndTableUpdate(Info_Files);
  F->RefreshFilesFolderTrees();
  Pump();
  std::fprintf(stderr, "list of %d rows ready in %.0f ms\n", int(Rows), WineClock::NowMs() - T0);
}

// Per move, ms: a drag of 5 rows held over the tree, moved between two
// folder nodes.
double TimeMoves(TFormMain* F, TTreeNTNode* A, TTreeNTNode* B) {
  TDrawGrid* G = F->Grid_Files;
  G->SetRow(2);
  SelectGridRows(*Info_Files.Grid, 2, 5);
  UpdateViewFromGrid(Info_Files, 0);
  HWND W = G->Handle();
  POINT From{};
  for (int32_t C = G->FixedCols(); C < G->ColCount(); ++C) {
    const RECT R = G->CellRect(C, 3);
    if (R.right - R.left > 6) {
      From = Mid(R);
      break;
    }
  }
  POINT Pa = Mid(A->DisplayRect(true)), Pb = Mid(B->DisplayRect(true));
  for (POINT* P : {&Pa, &Pb}) {
    ClientToScreen(F->TreeFilesFoldersGridFiles->Handle(), P);
    ScreenToClient(W, P);
  }
  SendMessageA(W, WM_LBUTTONDOWN, MK_LBUTTON, Pt(From.x, From.y));
  SendMessageA(W, WM_MOUSEMOVE, MK_LBUTTON, Pt(Pa.x, Pa.y));
  const double T0 = WineClock::NowMs();
  for (int32_t I = 0; I < Moves; ++I) {
    const POINT& P = (I % 2) ? Pa : Pb;
    SendMessageA(W, WM_MOUSEMOVE, MK_LBUTTON, Pt(P.x, P.y + (I % 3)));
  }
  const double T = (WineClock::NowMs() - T0) / Moves;
  if (!CurrentDrag()) std::printf("the drag did not run\n");
  SendMessageA(W, WM_KEYDOWN, VK_ESCAPE, 0);
  SendMessageA(W, WM_LBUTTONUP, 0, Pt(Pa.x, Pa.y));
  return T;
}

// The drop of Count selected rows on the node, ms.
double TimeDrop(TFormMain* F, TTreeNTNode* Node, int32_t Count) {
  SelectGridRows(*Info_Files.Grid, 1, Count);
  UpdateViewFromGrid(Info_Files, 0);
  const POINT P = Mid(Node->DisplayRect(true));
  const double T0 = WineClock::NowMs();
  F->FolderTreeDragDrop(F->TreeFilesFoldersGridFiles, F->Grid_Files, P.x, P.y);
  return WineClock::NowMs() - T0;
}

} // namespace

int main(int argc, char** argv) {
  const int Runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  InitVcl();
  Application->Initialize();
  // The builder as the program starts it.
  TBuilderStart Start;
  auto* F = StartBuilder(Start);
  F->SetBounds(0, 0, 1000, 700);
  F->Show();
  Pump();
  const std::string Open = "\xAB@PF\xBB";
  for (const std::string& V : {Open, Open + "\\A", Open + "\\B"})
    Info_FilesFolders.Stream->SetStringByName("Value", Info_FilesFolders.Stream->AddRecord(nullptr),
                                              Str(V.c_str()));
  NavigationState.CurrentPageNumber = 100;
  F->NBPages->SetActivePage(Str("Items_FILES"));
  Pump();

  std::vector<double> Small, Large, Ten, Twenty;
  for (int I = 0; I < Runs; ++I) {
    for (int K = 0; K < 2; ++K) {
      const bool Big = (K == 0) == (I % 2 == 0);
      FillList(F, Big ? 100000 : 1000);
      TTreeNTNode* A = NodeOf(F, (Open + "\\A").c_str());
      TTreeNTNode* B = NodeOf(F, (Open + "\\B").c_str());
      Pump();
      if (!A || !B) {
        std::printf("folder nodes missing\n");
        return 1;
      }
      (Big ? Large : Small).push_back(TimeMoves(F, A, B));
      std::fprintf(stderr, "moves at %s: %.4f ms\n", Big ? "100,000" : "1,000",
                   (Big ? Large : Small).back());
    }
    FillList(F, 100000);
    for (int K = 0; K < 2; ++K) {
      const bool Double = (K == 0) == (I % 2 == 0);
      TTreeNTNode* Node = NodeOf(F, (Open + (K == 0 ? "\\A" : "\\B")).c_str());
      Pump();
      if (!Node) return 1;
      (Double ? Twenty : Ten).push_back(TimeDrop(F, Node, Double ? 20000 : 10000));
    }
  }
  std::printf("drag moves (%d per run) and drops on a folder node, %d runs (median)\n", Moves,
              Runs);
  Row("move, ms", WineClock::Median(Large), WineClock::Median(Small), 1.5, "100,000 rows",
      "1,000 rows");
  Row("drop, ms", WineClock::Median(Twenty), WineClock::Median(Ten), 2.2, "20,000 rows",
      "10,000 rows");
  EndBuilderUnits();
  return 0;
}
