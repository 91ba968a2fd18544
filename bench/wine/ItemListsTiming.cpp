// The main window's files list under Wine, timed side by side in one run:
//   1. a header-click sort of 100,000 rows with one page paint, beside the
//      record table's sort and the same paint (goal: within 1.3x);
//   2. a folder filter switched on and off with one page paint, beside
//      RebuildViewFilter and the same paint (goal: within 1.5x);
//   3. a row drag (press, moves, drop) at 1,000 and at 100,000 rows (goal:
//      the same within 1.5x);
//   4. "Remove selected" and "Clear" on every other row of 50,000 and of
//      100,000 rows (goal: twice the rows, at most 2.2x the time).
//   zud_itemlists_timing [runs]
// Medians over the runs; the pairs alternate so that neither side gets a
// warmer cache.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Const.h"
#include "ui/controls/UZUD_181_BindHosts.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/main/form/UZUD_181_Startup.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/vcl/Dialogs.h"
#include "ui/vcl/Forms.h"
#include "bench/wine/WineClock.h"

namespace {

using WineClock::Median;
using WineClock::NowMs;

// Every question of the list commands answered with Ok.
class TOkService : public TUiService {
public:
  bool AnswerMessageDialog(const Str&, const Str&, const std::vector<Str>&,
                           int32_t& Result) override {
    Result = 1;
    return true;
  }
};

// Rows output names in a scattered order, in two folders taking turns.
void Fill(int32_t Rows) {
  TMainStream_Info& T = Info_Files;
  TMFldStream& S = *T.Stream;
  const int32_t Out = S.FieldIndexByName(Str("@FLD@FileOut"));
  const int32_t In = S.FieldIndexByName(Str("@FLD@FileIn"));
  const int32_t Dir = S.FieldIndexByName(Str("@FLD@FileDir"));
  const int32_t Size = S.FieldIndexByName(Str("@FLD@FileSize"));
  BeginTableUpdate(T);
  S.Clear();
  for (int32_t I = 0; I < Rows; ++I) {
    const int32_t R = S.AppendRecord(nullptr);
    char Buf[40];
    std::snprintf(Buf, sizeof Buf, "file%06d.dat", int32_t((int64_t(I) * 7919) % 1000003));
    S.SetString(Out, R, Str(Buf));
    S.SetString(In, R, Str(Buf));
    S.SetString(Dir, R, Str(I % 2 ? "B" : "A"));
    S.SetInteger(Size, R, I % 4096);
  }
  EndTableUpdate(T);
}

struct TPainter {
  HDC Mem = nullptr;
  HBITMAP Bmp = nullptr;
  TDrawGrid* Grid = nullptr;
  void Paint() { Grid->PaintTo(Mem, Grid->ClientRect()); }
};

void SelectEveryOther(TMainStream_Info& T) {
  TRangeSet Set;
  NewRangeSet(Set);
  ReserveRangeSet(Set, 0x7FFFFFFF);
  for (int32_t R = 0; R < T.Stream->RowCount(); R += 2)
    AddRange(Set, R + T.HeaderRows, R + T.HeaderRows);
  T.Grid->SetSelectedRows(Set);
  FreeRangeSet(Set);
  UpdateViewFromGrid(T, 0);
}

void SetFolderFilter(TMainStream_Info& T, const char* Folder) {
  TFilterInfo& F = T.Views[0].Filter;
  F.FolderField = Str("@FLD@FileDir");
  F.FolderText = Str(Folder);
  F.FolderSearchFlags = 0;
}

void Report(const char* What, double A, const char* AName, double B, const char* BName,
            double Goal) {
  const double R = B > 0 ? A / B : 0;
  std::printf("%-30s %s %9.2f ms   %s %9.2f ms   ratio %.2f (goal <= %.1f) %s\n", What, AName, A,
              BName, B, R, Goal, R <= Goal ? "ok" : "OVER");
}

} // namespace

int main(int argc, char** argv) {
  const int Runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  InitVcl();
  Application->Initialize();
  TOkService Ok;
  Application->SetUiService(&Ok);
  // The builder as the program starts it.
  TBuilderStart Start;
  auto* F = StartBuilder(Start);
  F->SetBounds(0, 0, 1100, 800);
  F->Show();
  F->NBPages->SetActivePage(Str("Items_FILES"));
  Application->ProcessMessages();
  TMainStream_Info& T = Info_Files;
  TDrawGrid* G = F->Grid_Files;
  if (!G || GetDrawGridTable(G) != &T) {
    std::printf("the files grid is missing\n");
    return 1;
  }
  HDC Screen = GetDC(nullptr);
  TPainter P;
  P.Grid = G;
  P.Mem = CreateCompatibleDC(Screen);
  P.Bmp = CreateCompatibleBitmap(Screen, 1100, 800);
  SelectObject(P.Mem, P.Bmp);
  ReleaseDC(nullptr, Screen);

  // ---- 1. Header sort of 100,000 rows ----
  Fill(100000);
  Application->ProcessMessages();
  P.Paint();
  const int32_t SortCol = FindFieldColumn(T, Str("@FLD@FileOut"));
  const RECT H = G->CellRect(SortCol, 0);
  const int32_t HX = (H.left + H.right) / 2, HY = (H.top + H.bottom) / 2;
  const int32_t SortField = T.Stream->FieldIndexByName(Str("@FLD@FileOut"));
  std::vector<double> SortUi, SortModel;
  for (int I = 0; I < Runs; ++I) {
    double A = NowMs();
    T.Stream->SetSortField(SortField);
    T.Stream->Sort();
    P.Paint();
    SortModel.push_back(NowMs() - A);
    A = NowMs();
    F->Grid_FilesMouseDown(G, mbLeft, 0, HX, HY);
    F->Grid_FilesMouseUp(G, mbLeft, 0, HX, HY);
    P.Paint();
    SortUi.push_back(NowMs() - A);
  }
  T.Stream->SetSorted(false);

  // ---- 2. Folder filter switch ----
  SetFolderFilter(T, "A");
  std::vector<double> FilterUi, FilterModel;
  for (int I = 0; I < Runs; ++I) {
    double A = NowMs();
    T.Views[0].Filter.FolderFilterOn = true;
    RebuildViewFilter(T, 0);
    P.Paint();
    T.Views[0].Filter.FolderFilterOn = false;
    RebuildViewFilter(T, 0);
    P.Paint();
    FilterModel.push_back(NowMs() - A);
    A = NowMs();
    SetViewListFilter(T, 0, true);
    P.Paint();
    SetViewListFilter(T, 0, false);
    P.Paint();
    FilterUi.push_back(NowMs() - A);
  }

  // ---- 3. Row drag at 1,000 and 100,000 rows ----
  auto Drag = [&] {
    const RECT From = G->CellRect(0, 3), To = G->CellRect(0, 9);
    const Str Moved = T.Stream->GetStringByName("@FLD@FileOut", 2);
    const double A = NowMs();
    F->Grid_FilesMouseDown(G, mbLeft, 0, 5, (From.top + From.bottom) / 2);
    for (int32_t R = 4; R <= 9; ++R) {
      const RECT M = G->CellRect(0, R);
      F->Grid_FilesMouseMove(G, 0, 5, (M.top + M.bottom) / 2);
    }
    F->Grid_FilesMouseUp(G, mbLeft, 0, 5, (To.top + To.bottom) / 2);
    P.Paint();
    const double Ms = NowMs() - A;
    if (!(T.Stream->GetStringByName("@FLD@FileOut", 8) == Moved))
      std::printf("the drag moved nothing\n");
    return Ms;
  };
  std::vector<double> DragSmall, DragBig;
  for (int I = 0; I < Runs; ++I) {
    Fill(1000);
    Application->ProcessMessages();
    DragSmall.push_back(Drag());
    Fill(100000);
    Application->ProcessMessages();
    DragBig.push_back(Drag());
  }

  // ---- 4. Remove selected and Clear on every other row ----
  std::vector<double> RemoveHalf, RemoveFull, ClearHalf, ClearFull;
  for (int I = 0; I < Runs; ++I) {
    for (int32_t Rows : {50000, 100000}) {
      Fill(Rows);
      SelectEveryOther(T);
      double A = NowMs();
      F->RemoveSelectedItems(0);
      (Rows == 50000 ? RemoveHalf : RemoveFull).push_back(NowMs() - A);
      if (T.Stream->RowCount() != Rows / 2)
        std::printf("remove left %d rows\n", T.Stream->RowCount());
      Fill(Rows);
      SetFolderFilter(T, "A");
      SetViewListFilter(T, 0, true);
      A = NowMs();
      F->ClearListedItems(0);
      (Rows == 50000 ? ClearHalf : ClearFull).push_back(NowMs() - A);
      if (T.Stream->RowCount() != Rows / 2)
        std::printf("clear left %d rows\n", T.Stream->RowCount());
      SetViewListFilter(T, 0, false);
    }
  }

  std::printf("files list under Wine, %d runs (median)\n", Runs);
  Report("header sort, 100,000 rows", Median(SortUi), "click+paint", Median(SortModel),
         "sort+paint", 1.3);
  Report("folder filter on and off", Median(FilterUi), "switch+paint", Median(FilterModel),
         "rebuild+paint", 1.5);
  Report("row drag", Median(DragBig), "100,000 rows", Median(DragSmall), "1,000 rows", 1.5);
  Report("remove every other row", Median(RemoveFull), "100,000 rows", Median(RemoveHalf),
         "50,000 rows", 2.2);
  Report("clear every other row", Median(ClearFull), "100,000 rows", Median(ClearHalf),
         "50,000 rows", 2.2);

  Application->SetUiService(nullptr);
  DeleteDC(P.Mem);
  DeleteObject(P.Bmp);
  EndBuilderUnits();
  return 0;
}
