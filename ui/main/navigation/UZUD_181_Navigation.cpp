/*
 * Keeps the history of visited pages as rows of a table with a current position, which the back
 * and forward checks are answered from. PushNavigationHistory adds a page and cuts off what lay
 * ahead. RecordHistoryGridStep builds on it to put an entry ending in ";#" before the page when a
 * grid is expanded, and to take it back later. ResolveHistoryGridStep turns such an entry into a
 * plain page. While ReplayCount is above 0 nothing is recorded.
 */
#include "ui/main/navigation/UZUD_181_Navigation.h"

#include <windows.h>

TNavigationState NavigationState;
TNavigationHost NavigationHost;

bool ScreenIsPalette() {
  HDC DC = GetDC(nullptr);
  // Bits per pixel over all planes; up to 8 bits, or 256 colours, counts as a palette display.
  const int32_t Bits = GetDeviceCaps(DC, BITSPIXEL) * GetDeviceCaps(DC, PLANES);
  ReleaseDC(nullptr, DC);
  return Bits <= 8;
}

namespace {

constexpr int32_t ColRoad = 0, ColGrid = 1, ColKind = 2;

bool EndsWithStep(const Str& Path) {
  const std::string_view V = Path.View();
  return V.size() >= 2 && V.substr(V.size() - 2) == ";#";
}

} // namespace

void ResetNavigationHost() {
  NavigationHost = TNavigationHost();
  NavigationHost.PaletteDisplay = ScreenIsPalette;
}

int32_t HistoryCount() {
  const TMFldStream* H = NavigationHistory();
  return H ? H->RowCount() : 0;
}

int32_t HistoryPosition() {
  return NavigationHistoryPosition;
}

// A missing table or an index out of range gives an empty path, so callers need no check of their
// own.
Str HistoryPath(int32_t Index) {
  const TMFldStream* H = NavigationHistory();
  return H && Index >= 0 && Index < H->RowCount() ? H->GetString(ColRoad, Index) : Str();
}

uint32_t HistoryGrid(int32_t Index) {
  const TMFldStream* H = NavigationHistory();
  return H && Index >= 0 && Index < H->RowCount()
             ? static_cast<uint32_t>(H->GetInteger(ColGrid, Index))
             : 0;
}

TGridStepKind HistoryStepKind(int32_t Index) {
  const TMFldStream* H = NavigationHistory();
  // A table without the kind column is accepted, and its steps count as GroupOpened.
  if (!H || Index < 0 || Index >= H->RowCount() || H->FieldCount() <= ColKind)
    return TGridStepKind::GroupOpened;
  const int32_t K = H->GetInteger(ColKind, Index);
  return K == 1   ? TGridStepKind::SingleGroup
         : K == 2 ? TGridStepKind::LinkedTable
                  : TGridStepKind::GroupOpened;
}

bool HistoryCanBack() {
  return NavigationHistoryPosition > 0;
}

bool HistoryCanForward() {
  return NavigationHistoryPosition >= 0 && NavigationHistoryPosition < HistoryCount() - 1;
}

void PushNavigationHistory(const Str& Path, uint32_t Grid) {
  TMFldStream* H = NavigationHistory();
  if (!H || NavigationState.ReplayCount > 0) return;
  int32_t& Pos = NavigationHistoryPosition;
  if (Pos >= H->RowCount()) Pos = H->RowCount() - 1;
  // Only plain pages are checked for repetition. A grid step is recorded even on an equal path.
  if (!Grid && Pos >= 0 && SameTreeText(H->GetString(ColRoad, Pos), Path)) return;
  // Visiting a new page drops the entries that were ahead.
  if (H->RowCount() > Pos + 1) H->DeleteRows(Pos + 1, H->RowCount() - (Pos + 1));
  const int32_t Row = AppendTreeRow(*H);
  H->SetString(ColRoad, Row, Path);
  H->SetInteger(ColGrid, Row, static_cast<int32_t>(Grid));
  Pos = Row;
}

void RecordHistoryGridStep(uint32_t Grid, bool Expanded, TGridStepKind Kind) {
  if (NavigationState.NavigationCount > 0 || NavigationState.ReplayCount > 0) return;
  int32_t& Pos = NavigationHistoryPosition;
  // Nothing is recorded yet: there is no page to add a step to.
  if (Pos < 0 || Pos >= HistoryCount()) return;
  const Str P = HistoryPath(Pos);
  if (Expanded) {
    // With rows A, P and position 1, stepping back makes the push replace P: the rows become A,
    // P;#, P.
    --Pos;
    PushNavigationHistory(P + ";#", Grid);
    if (TMFldStream* H = NavigationHistory(); H && H->FieldCount() > ColKind)
      H->SetInteger(ColKind, Pos, static_cast<int32_t>(Kind));
    PushNavigationHistory(P, 0);
    return;
  }
  // Only the same grid's step of the same kind, recorded just before the
  // page, is taken back; without one the page is already recorded once.
  if (Pos >= 1 && SameTreeText(HistoryPath(Pos - 1), P + ";#") && HistoryGrid(Pos - 1) == Grid &&
      HistoryStepKind(Pos - 1) == Kind) {
    // From A, P;#, P at position 2 this goes back to A, and the push leaves A, P.
    Pos -= 2;
    PushNavigationHistory(P, 0);
  }
}

void ResolveHistoryGridStep() {
  TMFldStream* H = NavigationHistory();
  const int32_t Pos = NavigationHistoryPosition;
  if (!H || Pos < 0 || Pos >= H->RowCount()) return;
  const Str P = H->GetString(ColRoad, Pos);
  if (!EndsWithStep(P)) return;
  H->SetString(ColRoad, Pos, Str(P.View().substr(0, P.View().size() - 2)));
  H->SetInteger(ColGrid, Pos, 0);
  if (H->FieldCount() > ColKind) H->SetInteger(ColKind, Pos, 0);
  // The page recorded after the step would now be a duplicate: A, P;#, P at position 1 becomes A,
  // P.
  if (Pos + 1 < H->RowCount()) H->DeleteRow(Pos + 1);
}
