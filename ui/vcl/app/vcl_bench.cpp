// Timings of the class library under Wine, side by side in one run:
// message dispatch against a bare window procedure, the draw grid at a
// thousand and a million rows, its selected rows, a form of 2,000 hidden
// cell editors.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Grids.h"
#include "ui/vcl/StdCtrls.h"
#include "bench/wine/WineClock.h"

namespace {

using Clock = std::chrono::steady_clock;

using WineClock::Median;

// Gives the same answer to the same message as TCounter, so the gap between the two timings is the
// cost of the way through the class library.
LRESULT CALLBACK BareProc(HWND H, UINT M, WPARAM W, LPARAM L) {
  if (M == WM_APP + 1) return W + 1;
  return DefWindowProcA(H, M, W, L);
}

class TCounter : public TControl {
public:
  explicit TCounter(TComponent* O) : TControl(O) {}
  // The answer goes into M.Result instead of a return value. Everything but the benchmark's
  // message must go on to TControl, which handles the control's ordinary window messages.
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_APP + 1) {
      M.Result = static_cast<LRESULT>(M.WParam + 1);
      return;
    }
    TControl::WndProc(M);
  }
};

void Pump() {
  Application->ProcessMessages();
}

} // namespace

int main() {
  InitVcl();
  Application->Initialize();

  // ---- Dispatch ----
  WNDCLASSA W{};
  W.lpfnWndProc = BareProc;
  W.hInstance = GetModuleHandleA(nullptr);
  W.lpszClassName = "BenchBare";
  RegisterClassA(&W);
  // Created without WS_VISIBLE, so it never shows or paints; it exists to receive the sent
  // messages.
  HWND Bare =
      CreateWindowA("BenchBare", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  auto* Form = new TForm(Application);
  auto* Counter = new TCounter(Form);
  Counter->SetParent(Form);
  Form->Handle();
  HWND Ours = Counter->Handle();
  // The windows belong to this thread, so SendMessage calls their procedures directly and no
  // message queue is involved. With 10^6 messages, a total in milliseconds reads as nanoseconds
  // per message: 250 ms is 250 ns each.
  const int N = 1000000;
  const double TBare = Median(3, [&] {
    for (int I = 0; I < N; ++I) SendMessageA(Bare, WM_APP + 1, I, 0);
  });
  const double TOurs = Median(3, [&] {
    for (int I = 0; I < N; ++I) SendMessageA(Ours, WM_APP + 1, I, 0);
  });
  std::printf(
      "dispatch: 10^6 sent messages: bare window procedure %.1f ms, our control %.1f ms (%.2fx)\n",
      TBare, TOurs, TOurs / TBare);

  // ---- Draw grid ----
  Form->SetBounds(0, 0, 600, 500);
  auto* Grid = new TDrawGrid(Form);
  Grid->SetParent(Form);
  Grid->SetAlign(alClient);
  Grid->SetColCount(4);
  // An empty handler keeps the drawing of cell contents out of the paint figures, which leaves the
  // grid's own work.
  Grid->OnDrawCell = [](TObject*, int32_t, int32_t, const RECT&, TGridDrawState) {};
  Form->Show();
  // Lets the messages that follow showing the form be handled before the client area is read and
  // anything is timed.
  Pump();
  HDC ScreenDC = GetDC(nullptr);
  HDC Mem = CreateCompatibleDC(ScreenDC);
  // Same size as the form, so a whole page of the grid fits; made from the screen's DC to get its
  // colour format.
  HBITMAP Bmp = CreateCompatibleBitmap(ScreenDC, 600, 500);
  SelectObject(Mem, Bmp);
  for (int32_t Rows : {1000, 1000000}) {
    Grid->SetRowCount(Rows);
    // Every seventh row from row 1 gets a height from 15 to 34: row 1 gets 16, row 8 gets 23, row
    // 22 gets 17. Uneven heights mean that a row's position cannot be had by multiplying its index
    // by one height.
    for (int32_t R = 1; R < Rows; R += 7) Grid->SetRowHeight(R, 15 + R % 20); // mixed heights
    Pump();
    // Painting and hit tests work in the middle of the grid, at row 500 or 500,000, where a cost
    // that grows with the distance from the first row would show.
    Grid->SetTopRow(Rows / 2);
    const RECT Clip = Grid->ClientRect();
    const double Paint = Median(5,
                                [&] {
                                  for (int I = 0; I < 200; ++I) Grid->PaintTo(Mem, Clip);
                                }) /
                         200;
    int32_t C, R, Sum = 0;
    const double Hit = Median(5,
                              [&] {
                                for (int I = 0; I < 100000; ++I) {
                                  // The points stay in one column, at x = 70, and run down from y
                                  // = 30 to 329.
                                  Grid->MouseToCell(70, 30 + I % 300, C, R);
                                  Sum += R;
                                }
                              }) /
                       100000 * 1000;
    // Each round jumps to row 1 and back to the last row, the longest way there is below row 0.
    // That makes 200 jumps a run; the factor 1,000 gives microseconds.
    const double Scroll = Median(5,
                                 [&] {
                                   for (int I = 0; I < 100; ++I) {
                                     Grid->SetRow(1);
                                     Grid->SetRow(Rows - 1);
                                   }
                                 }) /
                          200 * 1000;
    const double Max = Median(5,
                              [&] {
                                for (int I = 0; I < 100000; ++I) Sum += Grid->MaxTopRow();
                              }) /
                       100000 * 1000;
    // The same two ends as above, but set as the top row directly, without moving the current row.
    const double Top = Median(5,
                              [&] {
                                for (int I = 0; I < 100; ++I) {
                                  Grid->SetTopRow(1);
                                  Grid->SetTopRow(Rows - 1);
                                }
                              }) /
                       200 * 1000;
    // Marks a row just below the top one. The loop pumps no messages, so queued paint messages are
    // not handled between the calls.
    const double Inv = Median(5,
                              [&] {
                                for (int I = 0; I < 200; ++I)
                                  Grid->InvalidateRow(Grid->TopRow() + 1);
                              }) /
                       200 * 1000;
    std::printf("  MaxTopRow %.3f us SetTopRow %.3f us InvalidateRow %.3f us\n", Max, Top, Inv);
    std::printf("grid %7d rows: paint a page %.3f ms (%d rows), MouseToCell %.3f us, scroll to an "
                "end %.3f us (%d)\n",
                Rows, Paint, Grid->LastPaintedRows(), Hit, Scroll, Sum & 1);
  }
  // ---- Selected rows ----
  // A page painted and hit-tested with the selection off, one range over
  // every row, and every other row selected (half a million ranges).
  {
    const int32_t Rows = 1000000;
    Grid->SetRowCount(Rows);
    Grid->SetTopRow(Rows / 2);
    const RECT Clip = Grid->ClientRect();
    TRangeSet One, Half;
    // Each set is initialised, given room for Rows, and only then filled.
    NewRangeSet(One);
    ReserveRangeSet(One, Rows);
    AddRange(One, 1, Rows - 1);
    NewRangeSet(Half);
    ReserveRangeSet(Half, Rows);
    // Takes rows 1, 3, 5 up to 999,999. The unselected row between two neighbours keeps them
    // apart, so the set holds 500,000 ranges of one row each.
    for (int32_t R = 1; R < Rows; R += 2) AddRange(Half, R, R);
    // A null Set marks the case without a selection. The other cases point at One and Half, which
    // must outlive the loop below.
    struct TCase {
      const char* Name;
      TGridOptions Options;
      const TRangeSet* Set;
    } const Cases[] = {{"selection off", 0, nullptr},
                       {"one range", goMultiRowSelect | goExtendedRowSelect, &One},
                       {"500,000 ranges", goMultiRowSelect | goExtendedRowSelect, &Half}};
    for (const TCase& C : Cases) {
      // Both selection flags are taken out before the case's own are put in, so that nothing
      // carries over from the case before; the grid's other options stay as they are.
      Grid->Options = (Grid->Options & ~(goMultiRowSelect | goExtendedRowSelect)) | C.Options;
      // Stays 0 for the case without a set, so the 0.000 ms printed there means not measured.
      double Set = 0;
      // From nothing to the set and back: two changes a round.
      if (C.Set)
        Set = Median(3,
                     [&] {
                       // The order matters beyond the timing: each round ends with the case's set
                       // in place, and that is the selection the paint and hit tests below work
                       // on.
                       for (int I = 0; I < 10; ++I) {
                         Grid->SetSelectedRows(TRangeSet());
                         Grid->SetSelectedRows(*C.Set);
                       }
                     }) /
              20;
      const double Paint = Median(5,
                                  [&] {
                                    for (int I = 0; I < 200; ++I) Grid->PaintTo(Mem, Clip);
                                  }) /
                           200;
      int32_t Sum = 0;
      const double Hit = Median(5,
                                [&] {
                                  // Uses the same points as the MouseToCell timing, so the two
                                  // figures can be compared.
                                  for (int I = 0; I < 100000; ++I)
                                    Sum += Grid->SelectedRowAt(70, 30 + I % 300);
                                }) /
                         100000 * 1000;
      std::printf("grid %d rows, %-14s: paint a page %.3f ms, SelectedRowAt %.3f us, "
                  "SetSelectedRows %.3f ms (%d)\n",
                  Rows, C.Name, Paint, Hit, Set, Sum & 1);
    }
  }
  // The DC is deleted before the bitmap, which cannot be deleted while still selected into it.
  DeleteDC(Mem);
  DeleteObject(Bmp);
  ReleaseDC(nullptr, ScreenDC);

  // ---- A form of 2,000 hidden cell editors ----
  const double Editors = Median(3, [&] {
    auto* F = new TForm(Application);
    auto* Host = new TPanel(F);
    Host->SetParent(F);
    Host->SetAlign(alClient);
    for (int I = 0; I < 500; ++I) {
      // Four kinds of control in 500 rounds make the 2,000. F is their owner and Host their
      // parent.
      TControl* Made[4] = {new TEdit(F), new TComboBox(F), new TPanel(F), new TSpeedButton(F)};
      for (TControl* C : Made) {
        // Hidden and moved far outside the panel before they get a parent, so that none is ever
        // visible on the form.
        C->SetVisible(false);
        C->SetBounds(-1000, -1000, 100, 16);
        C->SetParent(Host);
      }
    }
    // The clock starts after the controls are made, so the two inner figures leave creation out,
    // while the median covers it: with 900 ms in all, 300 to show and 200 to free, about 400 went
    // into creating.
    const auto T1 = Clock::now();
    F->Show();
    Pump();
    const auto T2 = Clock::now();
    FreeComponent(F);
    // Messages left over from freeing the form are handled here, so their cost counts towards the
    // free time and not towards the next run.
    Pump();
    const auto T3 = Clock::now();
    std::printf("  show %.0f ms, free %.0f ms\n",
                std::chrono::duration<double, std::milli>(T2 - T1).count(),
                std::chrono::duration<double, std::milli>(T3 - T2).count());
  });
  std::printf("form with 2,000 hidden cell editors: created, shown and freed in %.0f ms\n",
              Editors);
  // This window was created directly through the Windows API and no component owns it, so it is
  // destroyed by hand.
  DestroyWindow(Bare);
  DoneVcl();
  return 0;
}
