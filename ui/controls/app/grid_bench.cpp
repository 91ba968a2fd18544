// Timings of the item grid under Wine, side by side in one run: a page of
// the files list at 1,000 and 100,000 rows against a bare draw grid that
// writes the same texts, and a header-click sort of 100,000 rows against
// the record table's sort alone.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Const.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/vcl/Forms.h"

namespace {

using Clock = std::chrono::steady_clock;

void Fill(TMainStream_Info& T, int32_t Rows) {
  TMFldStream& S = *T.Stream;
  const int32_t Out = S.FieldIndexByName(Str("@FLD@FileOut"));
  const int32_t SizeS = S.FieldIndexByName(Str("@FLD@FileSizeS"));
  const int32_t Size = S.FieldIndexByName(Str("@FLD@FileSize"));
  const int32_t Base = S.FieldIndexByName(Str("BASE"));
  BeginTableUpdate(T);
  S.Clear();
  for (int32_t I = 0; I < Rows; ++I) {
    const int32_t R = S.AppendRecord(nullptr);
    char Buf[32];
    std::snprintf(Buf, sizeof Buf, "file%06d.txt", I);
    S.SetString(Out, R, Str(Buf));
    const int32_t V = static_cast<int32_t>((int64_t(I) * 7919) % 1000003);
    S.SetInteger(Size, R, V);
    S.SetString(SizeS, R, Str(std::to_string(V)));
    S.SetBoolean(Base, R, I % 2 == 0);
  }
  EndTableUpdate(T);
}

} // namespace

int main() {
  InitVcl();
  Application->Initialize();
  InitUZUD_181_Const();
  auto* Form = new TForm(Application);
  Form->SetBounds(0, 0, 900, 600);
  auto* Grid = new TItemGrid(Form);
  Grid->SetParent(Form);
  Grid->SetAlign(alClient);
  Grid->SetDefaultRowHeight(16);
  CreateProjectItemTables([Grid](const char* Name) -> TGridPort* {
    return std::string(Name) == "Grid_Files" ? Grid : nullptr;
  });
  TMainStream_Info& T = Info_Files;
  Grid->BindTable(&T);
  T.HeaderRows = 1;
  T.FirstDataCol = 1;
  T.DataCols = T.Definition->ColumnLineCount;
  T.HeaderSortEnabled = true;
  T.CellFrameEdges = 3;
  SetGridColumnCount(*Grid, 0);
  SetupGridColumns(T);
  Grid->SetColWidth(0, 14);
  Grid->SetRowHeight(0, 40);

  // The bare grid: the same columns, each cell a fill and the same text.
  auto* Bare = new TDrawGrid(Form);
  Bare->SetParent(Form);
  Bare->SetVisible(false);
  Bare->SetColCount(Grid->ColCount());
  Bare->SetDefaultRowHeight(16);
  for (int32_t C = 0; C < Grid->ColCount(); ++C) Bare->SetColWidth(C, Grid->ColWidths(C));
  Bare->SetRowHeight(0, 40);
  HFONT BareFont = GridFontText ? GridFontText->Handle : nullptr;
  Bare->OnDrawCell = [&](TObject*, int32_t Col, int32_t Row, const RECT& Rect, TGridDrawState) {
    HDC DC = Bare->Canvas().Handle;
    FillRect(DC, &Rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    Str Text;
    const int32_t Line = Col - T.FirstDataCol;
    Str Name;
    if (Line >= 0 && T.ColumnOrder->IsValidRow(Line)) T.ColumnOrder->GetLine(Line, Name);
    const int32_t F = T.Stream->FieldIndexByName(Name);
    if (F >= 0 && Row >= 1 && T.Stream->FieldType(F) == ftString)
      Text = T.Stream->GetString(F, Row - 1);
    RECT R = Rect;
    HGDIOBJ Old = SelectObject(DC, BareFont);
    DrawTextA(DC, Text.c_str(), Text.Length(), &R, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(DC, Old);
  };
  Form->Show();
  Application->ProcessMessages();
  // The same page: the bare grid (hidden, so without border and scroll
  // bars) as large as the item grid's client area.
  Bare->SetBounds(0, 0, Grid->ClientWidth(), Grid->ClientHeight());

  HDC ScreenDC = GetDC(nullptr);
  HDC Mem = CreateCompatibleDC(ScreenDC);
  HBITMAP Bmp = CreateCompatibleBitmap(ScreenDC, 900, 600);
  SelectObject(Mem, Bmp);
  const RECT Clip = Grid->ClientRect();

  // A second table of the same kind with 1,000 rows; the grid shows one
  // table, then the other, then the bare grid its page, in turns, so that
  // a busy machine slows them alike.
  TMainStream_Info Small;
  CreateItemTable(Small, ColumnDef_Files, nullptr, 0);
  Small.HeaderRows = 1;
  Small.FirstDataCol = 1;
  Small.DataCols = Small.Definition->ColumnLineCount;
  Small.CellFrameEdges = 3;
  Fill(Small, 1000);
  Fill(T, 100000);
  auto Show = [&](TMainStream_Info& Table, int32_t Rows) {
    Grid->BindTable(&Table);
    Grid->SetRowCount(Rows + 1);
    Grid->SetTopRow(Rows / 2);
  };
  Bare->SetRowCount(100001);
  Bare->SetTopRow(50000);
  if (!BareFont && GridFontText) BareFont = GridFontText->Handle;
  Grid->PaintTo(Mem, Clip); // fonts and the off-screen bitmap made
  std::vector<double> PSmall, PBig, PBare;
  int32_t RowsSmall = 0, RowsBig = 0;
  auto Time = [&](TDrawGrid* G) {
    const auto A = Clock::now();
    for (int I = 0; I < 10; ++I) G->PaintTo(Mem, Clip);
    return std::chrono::duration<double, std::milli>(Clock::now() - A).count() / 10;
  };
  for (int Round = 0; Round < 15; ++Round) {
    Show(Small, 1000);
    PSmall.push_back(Time(Grid));
    RowsSmall = Grid->LastPaintedRows();
    Show(T, 100000);
    PBig.push_back(Time(Grid));
    RowsBig = Grid->LastPaintedRows();
    PBare.push_back(Time(Bare));
  }
  auto Mid = [](std::vector<double> V) {
    std::sort(V.begin(), V.end());
    return V[V.size() / 2];
  };
  const double A1 = Mid(PSmall), A2 = Mid(PBig), B = Mid(PBare);
  std::printf("item grid   1,000 rows: a page %.3f ms (%d rows)\n", A1, RowsSmall);
  std::printf("item grid 100,000 rows: a page %.3f ms (%d rows)\n", A2, RowsBig);
  std::printf("bare draw grid, the same texts: a page %.3f ms (%d rows)\n", B,
              Bare->LastPaintedRows());
  std::printf(
      "=> 100,000 / 1,000 rows: %.2fx (goal <= 1.5x); item grid / bare grid: %.2fx (goal <= 3x)\n",
      A2 / A1, A2 / B);

  // ---- Sorting 100,000 rows, in turns ----
  const int32_t SizeField = T.Stream->FieldIndexByName(Str("@FLD@FileSize"));
  const RECT H = Grid->CellRect(FindFieldColumn(T, Str("@FLD@FileSizeS")), 0);
  const int32_t X = (H.left + H.right) / 2, Y = (H.top + H.bottom) / 2;
  std::vector<double> SAlone, SClick;
  for (int Round = 0; Round < 9; ++Round) {
    auto A = Clock::now();
    T.Stream->SetSortField(SizeField);
    T.Stream->Sort();
    SAlone.push_back(std::chrono::duration<double, std::milli>(Clock::now() - A).count());
    A = Clock::now();
    TableGridMouseDown(Grid, mbLeft, 0, X, Y);
    TableGridMouseUp(Grid, mbLeft, 0, X, Y);
    SClick.push_back(std::chrono::duration<double, std::milli>(Clock::now() - A).count());
  }
  const double Alone = Mid(SAlone), Click = Mid(SClick);
  std::printf("sort of 100,000 rows by size: the table alone %.1f ms, a header click %.1f ms "
              "(%.2fx, goal <= 1.5x)\n",
              Alone, Click, Click / Alone);
  FreeItemTable(Small);

  DeleteDC(Mem);
  DeleteObject(Bmp);
  ReleaseDC(nullptr, ScreenDC);
  FreeComponent(Form);
  FreeProjectItemTables();
  DoneUZUD_181_Const();
  DoneGridFonts();
  DoneVcl();
  return 0;
}
