/*
 * Runs a scrolling cell grid: sizes and scroll position, the current cell, a selection kept as
 * ranges of rows, painting, and keyboard and mouse input. Keys and presses are turned into a
 * target cell and a selection mode for MoveCurrent, which asks SelectCell, moves the current cell,
 * scrolls it into view and hands the new set to ChangeSelection. Row positions come from running
 * sums in FRows, so scrolling and painting work on the page in view rather than on the whole grid.
 * Event handlers may destroy the grid, so input code holds a weak pointer across calls that reach
 * them. Scroll bars are marked dirty and set at the next paint.
 */
#include "ui/vcl/Grids.h"

#include <algorithm>
#include <climits>

namespace {

// A set over Extent rows holding Row alone (nothing for a negative Row).
TRangeSet OneRowSet(int32_t Extent, int32_t Row) {
  TRangeSet S;
  NewRangeSet(S);
  ReserveRangeSet(S, Extent);
  if (Row >= 0 && Row < Extent) AddRange(S, Row, Row);
  return S;
}

bool InSet(const TRangeSet& S, int32_t Row) {
  TRangeFind Where;
  FindRange(S, Row, Where);
  return Where.Range != nullptr;
}

// Compares range by range, so it relies on both sets splitting equal rows into equal ranges.
// Shared storage settles it without a walk; extents are not compared.
bool SameRanges(const TRangeSet& A, const TRangeSet& B) {
  if (A.Ptr() == B.Ptr()) return true;
  const int32_t N = RangeSetCount(A);
  if (N != RangeSetCount(B)) return false;
  for (int32_t I = 0; I < N; ++I) {
    const TRangeItem* X = GetRangeItem(A, I);
    const TRangeItem* Y = GetRangeItem(B, I);
    if (X->First != Y->First || X->Last != Y->Last) return false;
  }
  return true;
}

// Gives a set a new extent; rows beyond a smaller one drop out.
void SetExtent(TRangeSet& S, int32_t Count) {
  // Going from 10 rows to 6 opens a span of -4 at row 6, which takes rows 6 to 9 out.
  const int32_t Old = RangeSetExtent(S);
  if (Count > Old)
    ReserveRangeSet(S, Count);
  else if (Count < Old)
    OpenRangeSpan(S, Count, Count - Old);
}

} // namespace

// Marks the time the grid handles the user's input: selection changes
// made meanwhile fire OnSelectionChange once, when it ends.
struct TGridUserAction {
  explicit TGridUserAction(TDrawGrid* Grid) : Self(Grid) { Grid->FUserAction = true; }
  // Only clears the flag. The input methods call SelectionChanged themselves once the flag is
  // down, so changes made by that handler do not count as the user's. The weak pointer covers a
  // grid destroyed meanwhile.
  ~TGridUserAction() {
    if (TDrawGrid* G = Self.Get()) G->FUserAction = false;
  }
  TWeak<TDrawGrid> Self;
};

TDrawGrid::TDrawGrid(TComponent* AOwner) : TWinControl(AOwner) {
  TabStop = true;
  SetColor(clWindow);
  FColWidths.assign(5, FDefaultColWidth);
  // FRows holds pitches, a row's height plus the line below it: height 24 with a line of 1 is
  // stored as 25. A pitch of 0 marks a hidden row.
  FRows.Reset(5, FDefaultRowHeight + FLineWidth);
  FSel = OneRowSet(5, FRow);
  NewRangeSet(FSelBase);
  SetBounds(0, 0, 320, 120);
}

void TDrawGrid::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  P.Style |= WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL;
  P.ExStyle |= WS_EX_CLIENTEDGE;
}

void TDrawGrid::CreateWnd() {
  TWinControl::CreateWnd();
  // No real state has a maximum or page of -1, so both bars are sent to the new window whatever
  // the old one had.
  FLastV = FLastH = TScrollState{-1, -1, -1};
  ApplyScrollBars();
  if (OnWindowMade) OnWindowMade(this);
}

// ---- Sizes ----

void TDrawGrid::SetColCount(int32_t Value) {
  Value = std::max(Value, 0);
  FColWidths.resize(static_cast<size_t>(Value), FDefaultColWidth);
  // At least one data column stays as long as there are columns: 3 columns with 2 fixed, cut to 2,
  // leave 1 fixed. The later clamps use the new FFixedCols, so it has to be settled first.
  FFixedCols = std::min(FFixedCols, std::max(Value - 1, 0));
  FLeftCol = std::clamp(FLeftCol, FFixedCols, std::max(Value - 1, FFixedCols));
  FCol = std::clamp(FCol, FFixedCols, std::max(Value - 1, FFixedCols));
  UpdateScrollBars();
  Invalidate();
}

// Order matters: the row sums and FFixedRows are updated first, since the clamps and MaxTopRow
// read them. The selection is assigned directly, so cutting rows off does not fire
// OnSelectionChange.
void TDrawGrid::SetRowCount(int32_t Value) {
  Value = std::max(Value, 0);
  FRows.SetCount(Value, FDefaultRowHeight + FLineWidth);
  FFixedRows = std::min(FFixedRows, std::max(Value - 1, 0));
  FRow = std::clamp(FRow, FFixedRows, std::max(Value - 1, FFixedRows));
  FAnchor = std::clamp(FAnchor, FFixedRows, std::max(Value - 1, FFixedRows));
  SetExtent(FSel, Value);
  SetExtent(FSelBase, Value);
  // Without multi-row selection the set mirrors the current row. With no rows left, FRow is 0 but
  // lies outside the extent, so the set is empty.
  if (!MultiRowSelect()) FSel = OneRowSet(Value, FRow >= FFixedRows ? FRow : -1);
  const int32_t Top = std::clamp(FTopRow, FFixedRows, std::max(MaxTopRow(), FFixedRows));
  if (Top != FTopRow) {
    FTopRow = Top;
    TopLeftChanged();
  }
  UpdateScrollBars();
  Invalidate();
}

void TDrawGrid::SetFixedCols(int32_t Value) {
  FFixedCols = std::clamp(Value, 0, std::max(ColCount() - 1, 0));
  FLeftCol = std::max(FLeftCol, FFixedCols);
  FCol = std::max(FCol, FFixedCols);
  Invalidate();
}

void TDrawGrid::SetFixedRows(int32_t Value) {
  FFixedRows = std::clamp(Value, 0, std::max(RowCount() - 1, 0));
  FTopRow = std::max(FTopRow, FFixedRows);
  FRow = std::max(FRow, FFixedRows);
  FAnchor = std::max(FAnchor, FFixedRows);
  if (FFixedRows > 0) {
    // Fixed rows are kept out of the selection. They leave FSelBase too, or the next Ctrl+Shift
    // extension would bring them back.
    RemoveRangeSpan(FSel, 0, FFixedRows - 1);
    RemoveRangeSpan(FSelBase, 0, FFixedRows - 1);
  }
  if (!MultiRowSelect()) FSel = OneRowSet(RowCount(), FRow);
  UpdateScrollBars();
  Invalidate();
}

// Overwrites widths set for single columns as well.
void TDrawGrid::SetDefaultColWidth(int32_t Value) {
  FDefaultColWidth = Value;
  std::fill(FColWidths.begin(), FColWidths.end(), Value);
  UpdateScrollBars();
  Invalidate();
}

void TDrawGrid::SetDefaultRowHeight(int32_t Value) {
  FDefaultRowHeight = Value;
  // Rebuilds the sums with one pitch for every row, so heights set for single rows are lost and
  // hidden rows show again.
  FRows.Reset(RowCount(), Value + FLineWidth);
  UpdateScrollBars();
  Invalidate();
}

void TDrawGrid::SetGridLineWidth(int32_t Value) {
  Value = std::max(Value, 0);
  if (Value == FLineWidth) return;
  // Pitches change by the difference; a full rebuild is rare and linear.
  const int32_t N = RowCount();
  std::vector<int32_t> H(static_cast<size_t>(N));
  // Read out before FLineWidth changes, because RowHeights subtracts it from the pitch. A row of
  // 24 has pitch 25 with a line of 1 and gets 27 with a line of 3. Hidden rows read as -1 and are
  // hidden again below.
  for (int32_t I = 0; I < N; ++I) H[static_cast<size_t>(I)] = RowHeights(I);
  FLineWidth = Value;
  FRows.Reset(N, FDefaultRowHeight + FLineWidth);
  for (int32_t I = 0; I < N; ++I)
    if (H[static_cast<size_t>(I)] != FDefaultRowHeight) SetRowHeight(I, H[static_cast<size_t>(I)]);
  Invalidate();
}

int32_t TDrawGrid::ColWidths(int32_t Col) const {
  return Col >= 0 && Col < ColCount() ? FColWidths[static_cast<size_t>(Col)] : 0;
}

void TDrawGrid::SetColWidth(int32_t Col, int32_t Width) {
  if (Col < 0 || Col >= ColCount()) return;
  FColWidths[static_cast<size_t>(Col)] = std::max(Width, -1);
  UpdateScrollBars();
  Invalidate();
}

// Returns -1 for a hidden row and 0 for a row outside the grid.
int32_t TDrawGrid::RowHeights(int32_t Row) const {
  if (Row < 0 || Row >= RowCount()) return 0;
  const int32_t P = FRows.Height(Row);
  return P == 0 ? -1 : P - FLineWidth;
}

void TDrawGrid::SetRowHeight(int32_t Row, int32_t Height) {
  if (Row < 0 || Row >= RowCount()) return;
  // Any negative height hides the row, line included; a height of 0 still keeps the line's pixels.
  const int32_t Pitch = Height < 0 ? 0 : Height + FLineWidth;
  if (FRows.Height(Row) == Pitch) return;
  FRows.SetHeight(Row, Pitch);
  UpdateScrollBars();
  Invalidate();
}

// ---- Geometry ----

int32_t TDrawGrid::FixedHeight() const {
  // The offset of a row is the sum of the pitches above it, so the first data row's offset is the
  // height of the fixed rows.
  return static_cast<int32_t>(FRows.Offset(FFixedRows));
}

int32_t TDrawGrid::FixedWidth() const {
  int32_t W = 0;
  for (int32_t I = 0; I < FFixedCols && I < ColCount(); ++I) W += std::max(ColWidths(I), -FLineWidth) + FLineWidth;
  return W;
}

// Fixed rows sit at their own offset, while data rows are measured from the top row. With pitch
// 25, one fixed row and top row 10, row 12 is at 25 + 300 - 250 = 75. INT32_MIN means scrolled out
// above the page.
int32_t TDrawGrid::RowTop(int32_t ARow) const {
  if (ARow < FFixedRows) return static_cast<int32_t>(FRows.Offset(ARow));
  if (ARow < FTopRow) return INT32_MIN;
  const int64_t Y = FixedHeight() + FRows.Offset(ARow) - FRows.Offset(FTopRow);
  // Capped at half the range, so callers can add a row height without overflow.
  return Y > INT32_MAX / 2 ? INT32_MAX / 2 : static_cast<int32_t>(Y);
}

// Works as RowTop does, but adds up widths column by column: from 0 for a fixed column, from
// FLeftCol for the others. INT32_MIN again means scrolled out.
int32_t TDrawGrid::ColLeft(int32_t ACol) const {
  int32_t X = 0;
  if (ACol < FFixedCols) {
    for (int32_t I = 0; I < ACol; ++I) X += std::max(ColWidths(I), -FLineWidth) + FLineWidth;
    return X;
  }
  if (ACol < FLeftCol) return INT32_MIN;
  X = FixedWidth();
  for (int32_t I = FLeftCol; I < ACol; ++I) X += std::max(ColWidths(I), -FLineWidth) + FLineWidth;
  return X;
}

int32_t TDrawGrid::RowAtY(int32_t Y) const {
  if (Y < 0) return -1;
  const int32_t FH = FixedHeight();
  if (Y < FH) {
    const int32_t R = FRows.RowAt(Y);
    return R < FFixedRows ? R : -1;
  }
  // The page from the top row on, a row at a time: the cost does not grow
  // with the row count. Long runs of hidden rows fall back to the sums.
  int32_t Left = Y - FH;
  const int32_t N = RowCount();
  for (int32_t R = FTopRow, Steps = 0; R < N && Steps < 256; ++R, ++Steps) {
    const int32_t P = FRows.Height(R);
    // A hidden row has pitch 0 and Left is not negative, so it is passed over. The line below a
    // row counts as part of that row.
    if (Left < P) return R;
    Left -= P;
  }
  const int32_t R = FRows.RowAt(FRows.Offset(FTopRow) + (Y - FH));
  return R < N ? R : -1;
}

// Columns scrolled out to the left are skipped, so X is matched against what is drawn. Returns -1
// beyond the last column.
int32_t TDrawGrid::ColAtX(int32_t X) const {
  if (X < 0) return -1;
  int32_t Left = 0;
  for (int32_t I = 0; I < FFixedCols; ++I) {
    const int32_t W = std::max(ColWidths(I), -FLineWidth) + FLineWidth;
    if (X < Left + W) return I;
    Left += W;
  }
  for (int32_t I = FLeftCol; I < ColCount(); ++I) {
    const int32_t W = std::max(ColWidths(I), -FLineWidth) + FLineWidth;
    if (X < Left + W) return I;
    Left += W;
  }
  return -1;
}

void TDrawGrid::MouseToCell(int32_t X, int32_t Y, int32_t& ACol, int32_t& ARow) {
  ACol = ColAtX(X);
  ARow = RowAtY(Y);
  // A miss in either direction clears both, so callers may test one of them.
  if (ACol < 0 || ARow < 0) ACol = ARow = -1;
}

// The cell without its grid lines. It is empty for a cell that is hidden, scrolled out or outside
// the grid, but a cell cut by the client's edge comes back whole.
RECT TDrawGrid::CellRect(int32_t ACol, int32_t ARow) {
  RECT R{0, 0, 0, 0};
  if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount()) return R;
  const int32_t Top = RowTop(ARow), Left = ColLeft(ACol);
  const int32_t H = RowHeights(ARow), W = ColWidths(ACol);
  if (Top == INT32_MIN || Left == INT32_MIN || H < 0 || W < 0) return R;
  const RECT C = ClientRect();
  if (Top >= C.bottom || Left >= C.right) return R;
  return {Left, Top, Left + W, Top + H};
}

// The first top row from which the last row still fits. With 100 rows of pitch 25, one fixed, and
// a client height of 260, 235 pixels are left: the target is 2500 - 235 = 2265, which falls inside
// row 90 (offset 2250), so the answer is 91. When everything fits, it is the first data row.
int32_t TDrawGrid::MaxTopRow() {
  const int32_t Avail = ClientRect().bottom - FixedHeight();
  const int64_t Target = FRows.Total() - Avail;
  if (Target <= FRows.Offset(FFixedRows)) return FFixedRows;
  int32_t R = FRows.RowAt(Target);
  if (R < RowCount() && FRows.Offset(R) < Target) ++R;
  return std::clamp(R, FFixedRows, std::max(RowCount() - 1, FFixedRows));
}

// A row cut off at the bottom does not count: with pitch 25, top row 10 and 235 pixels, the page
// ends at 485, inside row 19, which gives 9. Hidden rows in between are counted, since this is a
// difference of row numbers.
int32_t TDrawGrid::VisibleRowCount() {
  const int32_t Avail = ClientRect().bottom - FixedHeight();
  const int64_t End = FRows.Offset(FTopRow) + Avail;
  int32_t R = FRows.RowAt(End); // first row not wholly inside
  R = std::min(R, RowCount());
  if (R < RowCount() && FRows.Offset(R + 1) <= End) ++R;
  return std::max(R - FTopRow, 0);
}

// Scrolls no further than needed: a row above becomes the top row, a row below ends up last in the
// page, and one already inside moves nothing.
void TDrawGrid::ScrollRowIntoView(int32_t ARow) {
  if (ARow < FFixedRows || ARow >= RowCount()) return;
  if (ARow < FTopRow) {
    SetTopRow(ARow);
    return;
  }
  const int32_t Avail = ClientRect().bottom - FixedHeight();
  const int64_t Bottom = FRows.Offset(ARow + 1);
  if (Bottom - FRows.Offset(FTopRow) <= Avail) return;
  // The topmost row from which ARow still ends inside the page.
  const int64_t Target = Bottom - Avail;
  // With pitch 25 and 235 pixels, row 30 ends at 775, so the target is 540, inside row 21, and the
  // top row becomes 22. A row taller than the page would give a row past itself; the minimum below
  // makes it the top row instead.
  int32_t R = FRows.RowAt(Target);
  if (R < RowCount() && FRows.Offset(R) < Target) ++R;
  SetTopRow(std::min(R, ARow));
}

void TDrawGrid::SetTopRow(int32_t Value) {
  Value = std::clamp(Value, FFixedRows, std::max(MaxTopRow(), FFixedRows));
  if (Value == FTopRow) return;
  FTopRow = Value;
  TopLeftChanged();
}

void TDrawGrid::SetLeftCol(int32_t Value) {
  // Unlike the top row, the left column may go as far as the last one, even if that leaves empty
  // space beside it.
  Value = std::clamp(Value, FFixedCols, std::max(ColCount() - 1, FFixedCols));
  if (Value == FLeftCol) return;
  FLeftCol = Value;
  TopLeftChanged();
}

void TDrawGrid::TopLeftChanged() {
  UpdateScrollBars();
  Invalidate();
  if (OnTopLeftChanged) {
    TNotifyEvent H = OnTopLeftChanged;
    H(this);
  }
}

void TDrawGrid::UpdateScrollBars() {
  // Applied at the next paint: a burst of changes (a held key, a bulk
  // resize of rows) sets the scroll bars once.
  FScrollDirty = true;
  Invalidate();
}

// Called at paint time and when the window is made. Without a window it just clears the mark, as
// CreateWnd sends the state afresh.
void TDrawGrid::ApplyScrollBars() {
  FScrollDirty = false;
  HWND H = WindowHandle();
  if (!H) return;
  // Only what changed goes to the window: setting a scroll bar repaints it.
  const int32_t Max = MaxTopRow() - FFixedRows;
  const int32_t Page = std::max(VisibleRowCount(), 1);
  int32_t Total = FixedWidth();
  for (int32_t I = FFixedCols; I < ColCount(); ++I) Total += std::max(ColWidths(I), -FLineWidth) + FLineWidth;
  const int32_t ColsAfter = ColCount() - FFixedCols;
  // Windows lets a bar travel to nMax - nPage + 1, so the page is added to the maximum: 90
  // scrollable rows with a page of 9 give nMax 98 and a last position of 90. Positions count from
  // the first data row.
  const TScrollState V{Max > 0 ? Max + Page - 1 : 0, Max > 0 ? Page : 1, FTopRow - FFixedRows};
  // The horizontal bar moves by columns. The width in pixels just decides whether there is
  // anything to scroll.
  const TScrollState Hz{Total > ClientRect().right && ColsAfter > 0 ? ColsAfter - 1 : 0, 1,
                        FLeftCol - FFixedCols};
  auto Apply = [H](int Bar, const TScrollState& St, TScrollState& Last) {
    if (St.Max == Last.Max && St.Page == Last.Page && St.Pos == Last.Pos) return;
    Last = St;
    SCROLLINFO S{};
    S.cbSize = sizeof S;
    S.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    S.nMin = 0;
    S.nMax = St.Max;
    S.nPage = static_cast<UINT>(St.Page);
    S.nPos = St.Pos;
    SetScrollInfo(H, Bar, &S, TRUE);
  };
  Apply(SB_VERT, V, FLastV);
  Apply(SB_HORZ, Hz, FLastH);
}

void TDrawGrid::Resize() {
  TWinControl::Resize();
  // A taller client lowers the largest top row, so the page is pulled back rather than left blank
  // at its end.
  const int32_t Top = std::clamp(FTopRow, FFixedRows, std::max(MaxTopRow(), FFixedRows));
  if (Top != FTopRow) {
    FTopRow = Top;
    TopLeftChanged();
  } else {
    UpdateScrollBars();
  }
}

// ---- Selection ----

bool TDrawGrid::SelectCell(int32_t ACol, int32_t ARow) {
  bool Can = true;
  if (OnSelectCell) {
    TSelectCellEvent H = OnSelectCell;
    H(this, ACol, ARow, Can);
  }
  return Can;
}

bool TDrawGrid::FocusCell(int32_t ACol, int32_t ARow) {
  return MoveCurrent(ACol, ARow, smCollapse);
}

// Returns false when the handler refuses the cell or the grid is destroyed by it, so callers that
// go on must check their weak pointer. For the cell that is already current the handler is not
// asked, but the selection mode still applies: a plain press there collapses a wider selection.
bool TDrawGrid::MoveCurrent(int32_t ACol, int32_t ARow, TSelMove Mode) {
  ACol = std::clamp(ACol, FFixedCols, std::max(ColCount() - 1, FFixedCols));
  // Callers may pass rows and columns beyond the grid; they land on the nearest data cell.
  ARow = std::clamp(ARow, FFixedRows, std::max(RowCount() - 1, FFixedRows));
  if (ACol != FCol || ARow != FRow) {
    TWeak<TDrawGrid> Self(this);
    if (!SelectCell(ACol, ARow) || !Self) return false;
    // The row is marked before and after the move, so both the old and the new current cell are
    // repainted.
    InvalidateRow(FRow);
    FCol = ACol;
    FRow = ARow;
    InvalidateRow(FRow);
    ScrollRowIntoView(FRow);
    if (FCol < FLeftCol) SetLeftCol(FCol);
  }
  // Without multi-row selection the selection is the current row.
  if (!MultiRowSelect()) Mode = smCollapse;
  const int32_t N = RowCount();
  const bool DataRow = FRow >= FFixedRows && FRow < N;
  switch (Mode) {
  case smCollapse:
    // A collapse sets the anchor from which later extensions are measured, and empties the base
    // they may be added to.
    FAnchor = FRow;
    FSelBase = OneRowSet(N, -1);
    ChangeSelection(OneRowSet(N, DataRow ? FRow : -1));
    break;
  case smExtend:
  case smExtendAdd: {
    // Each extension is built anew from the base instead of from the last result, so pulling back
    // gives rows up again. With rows 3 and 8 in the base and the anchor at 8, extending to 12
    // gives 3 and 8 to 12; moving back to 10 gives 3 and 8 to 10.
    TRangeSet New = Mode == smExtendAdd ? FSelBase : OneRowSet(N, -1);
    SetExtent(New, N);
    if (DataRow && FAnchor >= FFixedRows)
      AddRange(New, std::min(FAnchor, FRow), std::max(FAnchor, FRow));
    ChangeSelection(New);
    break;
  }
  case smKeep: break;
  }
  return true;
}

void TDrawGrid::ToggleRow(int32_t ARow) {
  if (ARow < FFixedRows || ARow >= RowCount()) return;
  TRangeSet New = FSel;
  if (IsRowSelected(ARow))
    RemoveRangeSpan(New, ARow, ARow);
  else
    AddRange(New, ARow, ARow);
  // The toggled row becomes the anchor and the result becomes the base, so a following Ctrl+Shift
  // extension adds to what is selected now.
  FAnchor = ARow;
  FSelBase = New;
  ChangeSelection(New);
}

void TDrawGrid::ChangeSelection(const TRangeSet& New) {
  if (SameRanges(FSel, New)) return;
  // The old set is kept so that the loop below can compare both marks of a row.
  const TRangeSet Old = FSel;
  FSel = New;
  // Only rows in view can need a repaint: runs of rows whose mark changed.
  if (WindowHandle()) {
    const int32_t Avail = ClientRect().bottom - FixedHeight();
    const int32_t Last =
        std::min(FRows.RowAt(FRows.Offset(FTopRow) + std::max(Avail, 0)), RowCount() - 1);
    int32_t Run = -1;
    // Runs one row past the last, where Differs is false, so a run reaching the bottom is closed
    // too: if rows 5 to 7 changed and 7 is the last, step 8 marks 5 to 7.
    for (int32_t R = FTopRow; R <= Last + 1; ++R) {
      const bool Differs = R <= Last && InSet(Old, R) != InSet(New, R);
      if (Differs && Run < 0) Run = R;
      if (!Differs && Run >= 0) {
        InvalidateRowSpan(Run, R - 1);
        Run = -1;
      }
    }
  }
  // Changes made from code outside a user action repaint but raise no event.
  if (FUserAction) FSelChanged = true;
}

void TDrawGrid::SelectionChanged() {
  if (!FSelChanged) return;
  // Cleared before the handler runs, so a nested call does not report the same change twice.
  FSelChanged = false;
  if (OnSelectionChange) {
    TNotifyEvent H = OnSelectionChange;
    H(this);
  }
}

TRangeSet TDrawGrid::SelectedRows() const {
  if (!MultiRowSelect()) return OneRowSet(RowCount(), FRow >= FFixedRows ? FRow : -1);
  return FSel;
}

void TDrawGrid::SetSelectedRows(const TRangeSet& Rows) {
  if (!MultiRowSelect()) return;
  // Shared, and cut to the rows the grid has only where it needs to be:
  // a copy of a large set costs more than comparing it.
  TRangeSet New = Rows;
  // An empty set is replaced by a new one that has the grid's row count as its extent.
  if (RangeSetCount(New) == 0) New = OneRowSet(RowCount(), -1);
  if (RangeSetExtent(New) != RowCount()) SetExtent(New, RowCount());
  // Looking at the first range is enough, as ranges are kept in row order. With no fixed rows the
  // test fails, so the span up to -1 is not used.
  if (RangeSetCount(New) > 0 && GetRangeItem(New, 0)->First < FFixedRows)
    RemoveRangeSpan(New, 0, FFixedRows - 1);
  FAnchor = FRow;
  FSelBase = New;
  ChangeSelection(New);
}

bool TDrawGrid::IsRowSelected(int32_t ARow) const {
  if (ARow < FFixedRows || ARow >= RowCount()) return false;
  if (!MultiRowSelect()) return ARow == FRow;
  TRangeFind Where;
  FindRange(FSel, ARow, Where);
  return Where.Range != nullptr;
}

int32_t TDrawGrid::SelectedRowCount() const {
  if (!MultiRowSelect()) return FRow >= FFixedRows && FRow < RowCount() ? 1 : 0;
  int64_t Sum = 0;
  for (int32_t I = 0, N = RangeSetCount(FSel); I < N; ++I) {
    const TRangeItem* R = GetRangeItem(FSel, I);
    // Both ends belong to a range, so rows 3 to 5 count 5 - 3 + 1 = 3. The sum is 64-bit and
    // capped on return.
    Sum += int64_t(R->Last) - R->First + 1;
  }
  return static_cast<int32_t>(std::min<int64_t>(Sum, INT32_MAX));
}

int32_t TDrawGrid::SelectedRowAt(int32_t X, int32_t Y) const {
  const int32_t C = ColAtX(X), R = RowAtY(Y);
  // Also catches the -1 that a miss gives, since the fixed counts are not negative.
  if (C < FFixedCols || R < FFixedRows) return -1;
  return IsRowSelected(R) ? R : -1;
}

void TDrawGrid::InvalidateRowSpan(int32_t First, int32_t Last) {
  HWND H = WindowHandle();
  if (!H) return;
  RECT C;
  GetClientRect(H, &C);
  // Clipped to the rows from the top row on, so fixed rows are not marked here.
  First = std::max(First, FTopRow);
  Last = std::min(Last, RowCount() - 1);
  if (Last < First) return;
  // Turns a row offset into a client position. With one fixed row of pitch 25 and top row 10 it is
  // 25 - 250 = -225, so rows 12 to 13 cover 75 to 125. Kept in 64 bits until cut to the client, as
  // offsets in a long grid can be large.
  const int64_t Base = FixedHeight() - FRows.Offset(FTopRow);
  const int64_t Top = Base + FRows.Offset(First);
  if (Top >= C.bottom) return;
  const int64_t Bottom = std::min<int64_t>(Base + FRows.Offset(Last + 1), C.bottom);
  RECT R{0, static_cast<LONG>(Top), C.right, static_cast<LONG>(Bottom)};
  InvalidateRect(H, &R, FALSE);
}

void TDrawGrid::InvalidateCell(int32_t ACol, int32_t ARow) {
  HWND H = WindowHandle();
  if (!H) return;
  RECT R = CellRect(ACol, ARow);
  if (R.right > R.left) {
    // Widened by the line width so the grid lines around the cell are repainted as well.
    InflateRect(&R, FLineWidth, FLineWidth);
    InvalidateRect(H, &R, FALSE);
  }
}

void TDrawGrid::InvalidateRow(int32_t ARow) {
  HWND H = WindowHandle();
  if (!H) return;
  const int32_t Top = RowTop(ARow);
  if (Top == INT32_MIN) return;
  RECT R{0, Top, ClientRect().right, Top + RowHeights(ARow) + FLineWidth};
  InvalidateRect(H, &R, FALSE);
}

// ---- Painting ----

void TDrawGrid::DrawCell(HDC DC, int32_t ACol, int32_t ARow, const RECT& Rect, TGridDrawState State) {
  // A handler takes over the whole cell. Otherwise the cell is filled plainly, with the fixed
  // colour ahead of the selection's.
  if (OnDrawCell) {
    TDrawCellEvent H = OnDrawCell;
    H(this, ACol, ARow, Rect, State);
    return;
  }
  HBRUSH B = CreateSolidBrush(ColorToRGB((State & gdFixed) ? FixedColor : (State & gdSelected) ? clHighlight : Color()));
  FillRect(DC, &Rect, B);
  DeleteObject(B);
}

// Paints the fixed rows, then the page from the top row down, then whatever is left over. It draws
// on the DC it is given, which need not be the window's.
void TDrawGrid::PaintTo(HDC DC, const RECT& Clip) {
  const RECT C = ClientRect();
  HBRUSH Back = CreateSolidBrush(ColorToRGB(Color()));
  HPEN Line = CreatePen(PS_SOLID, 1, ColorToRGB(clSilver));
  HGDIOBJ OldPen = SelectObject(DC, Line);
  TCanvas& Cv = Canvas();
  HDC SavedCanvasDC = Cv.Handle;
  // Points the grid's canvas at this DC while painting, so handlers drawing through Canvas() hit
  // the same target.
  Cv.Handle = DC;
  int32_t Painted = 0;
  auto FillRest = [&](const RECT& Area) {
    // A handler that returns true has painted the area itself; otherwise it gets the grid's
    // colour.
    if (!OnPaintBackground || !OnPaintBackground(this, DC, Area)) FillRect(DC, &Area, Back);
  };
  const bool Multi = MultiRowSelect();
  const bool HasFocus = Focused();
  auto PaintRow = [&](int32_t R, int32_t Y) {
    const int32_t H = RowHeights(R);
    if (H < 0) return;
    ++Painted;
    const bool FixedRow = R < FFixedRows;
    const bool RowSelected = Multi && !FixedRow && IsRowSelected(R);
    auto PaintCol = [&](int32_t Col, int32_t X) {
      const int32_t W = ColWidths(Col);
      if (W < 0) return X;
      RECT Cell{X, Y, X + W, Y + H};
      const bool Fixed = FixedRow || Col < FFixedCols;
      // Cells outside the clip are not drawn, but still move X along for the cells after them.
      if (Cell.right > Clip.left && Cell.left < Clip.right && Cell.bottom > Clip.top && Cell.top < Clip.bottom) {
        TGridDrawState S = Fixed ? gdFixed : 0;
        const bool Current = R == FRow && (Col == FCol || (Options & goRowSelect));
        if (!Fixed && Multi) {
          // Selected rows are selected across; the focus stays on the current cell.
          if (RowSelected) S |= gdSelected;
          if (Current && HasFocus) S |= gdFocused;
        } else if (!Fixed && Current) {
          S |= gdSelected | (HasFocus ? gdFocused : 0);
        }
        // Limits drawing to the cell and undoes what a handler changes in the DC. The lines below
        // come after the restore because they lie just outside the cell, where the clip would cut
        // them off.
        const int Saved = SaveDC(DC);
        IntersectClipRect(DC, Cell.left, Cell.top, Cell.right, Cell.bottom);
        DrawCell(DC, Col, R, Cell, S);
        RestoreDC(DC, Saved);
        if (FLineWidth > 0) {
          const bool V = Fixed ? (Options & goFixedVertLine) : (Options & goVertLine);
          const bool Hz = Fixed ? (Options & goFixedHorzLine) : (Options & goHorzLine);
          if (V) {
            MoveToEx(DC, Cell.right, Cell.top, nullptr);
            LineTo(DC, Cell.right, Cell.bottom + FLineWidth);
          }
          if (Hz) {
            MoveToEx(DC, Cell.left, Cell.bottom, nullptr);
            LineTo(DC, Cell.right + FLineWidth, Cell.bottom);
          }
        }
      }
      // The next column starts after this one's line.
      return X + W + FLineWidth;
    };
    int32_t X = 0;
    for (int32_t Col = 0; Col < FFixedCols && Col < ColCount(); ++Col) X = PaintCol(Col, X);
    for (int32_t Col = FLeftCol; Col < ColCount() && X < C.right; ++Col) X = PaintCol(Col, X);
    if (X < C.right) {
      FillRest(RECT{X, Y, C.right, Y + H + FLineWidth});
    }
  };
  int32_t Y = 0;
  for (int32_t R = 0; R < FFixedRows && R < RowCount(); ++R) {
    PaintRow(R, Y);
    // Advances by the pitch, so a hidden row, which PaintRow skips, takes no space.
    Y += FRows.Height(R);
  }
  // Only the rows of the page: from the top row until the client ends.
  for (int32_t R = FTopRow; R < RowCount() && Y < C.bottom; ++R) {
    PaintRow(R, Y);
    Y += FRows.Height(R);
  }
  if (Y < C.bottom) {
    FillRest(RECT{0, Y, C.right, C.bottom});
  }
  Cv.Handle = SavedCanvasDC;
  // The old pen goes back first, so the line pen is no longer selected when it is deleted.
  SelectObject(DC, OldPen);
  DeleteObject(Line);
  DeleteObject(Back);
  // Counts the rows walked that are not hidden, even those the clip kept from being drawn.
  FLastPaintedRows = Painted;
}

void TDrawGrid::Paint() {
  // Done before anything is drawn, so the bars match the top row and left column being painted.
  if (FScrollDirty) ApplyScrollBars();
  if (OnBeforePaint) OnBeforePaint(this, Canvas().Handle);
  RECT Clip;
  // If the clip cannot be read, the whole client area is painted.
  if (GetClipBox(Canvas().Handle, &Clip) == ERROR) Clip = ClientRect();
  PaintTo(Canvas().Handle, Clip);
}

// ---- Input ----

void TDrawGrid::KeyDown(WORD& Key, TShiftState Shift) {
  TWeak<TDrawGrid> Self(this);
  // The inherited handling comes first: it may use up the key by setting it to 0, or destroy the
  // grid.
  TWinControl::KeyDown(Key, Shift);
  if (Key == 0 || !Self) return;
  const bool Multi = MultiRowSelect();
  const bool Ext = Multi && (Options & goExtendedRowSelect);
  const int32_t Col0 = FCol, Row0 = FRow;
  TGridUserAction Action(this);
  if (Key == VK_SPACE && Ext && (Shift & ssCtrl) && !(Shift & ssShift)) {
    ToggleRow(FRow);
  } else {
    const int32_t Page = std::max(VisibleRowCount(), 1);
    // The target may leave the grid, as Page Up from row 3 with a page of 9 does at -6;
    // MoveCurrent clamps it.
    int32_t C = FCol, R = FRow;
    bool Vertical = true;
    switch (Key) {
    case VK_UP: --R; break;
    case VK_DOWN: ++R; break;
    case VK_LEFT: --C, Vertical = false; break;
    case VK_RIGHT: ++C, Vertical = false; break;
    case VK_PRIOR: R -= Page; break;
    case VK_NEXT: R += Page; break;
    case VK_HOME:
      if (Shift & ssCtrl)
        R = FFixedRows;
      else
        C = FFixedCols, Vertical = false;
      break;
    case VK_END:
      if (Shift & ssCtrl)
        R = RowCount() - 1;
      else
        C = ColCount() - 1, Vertical = false;
      break;
    default: return;
    }
    // A move across the row leaves the selected rows alone.
    TSelMove Mode = Vertical ? smCollapse : smKeep;
    if (Multi && Vertical) {
      // For vertical moves Shift extends from the anchor. In extended mode Ctrl with Shift adds to
      // the base, and Ctrl alone moves the current row without selecting it, ready for Ctrl+Space.
      if (Shift & ssShift)
        Mode = Ext && (Shift & ssCtrl) ? smExtendAdd : smExtend;
      else if (Ext && (Shift & ssCtrl))
        Mode = smKeep;
    }
    MoveCurrent(C, R, Mode);
    if (!Self) return;
  }
  Key = 0;
  // Worked out before SelectionChanged, which clears FSelChanged. A key that changes nothing, such
  // as Up on the first data row, gives no click.
  const bool Changed = FSelChanged || FCol != Col0 || FRow != Row0;
  // Taken down by hand because Action lives until the method returns, and the handler's own
  // changes must not count as the user's.
  FUserAction = false;
  SelectionChanged();
  if (Self && Changed) Click();
}

int32_t TDrawGrid::RowBorderAt(int32_t X, int32_t Y) const {
  // Where there are fixed columns, rows can be sized by their borders in those columns alone.
  if (X >= FixedWidth() && FFixedCols > 0) return -1;
  // Probes 3 pixels higher so that a mouse just below a border still finds the row above it. For a
  // row from 0 to 24, positions 22 to 26 hit its border; 27 is 3 away and misses.
  const int32_t R = RowAtY(Y - 3);
  if (R < 0) return -1;
  const int32_t Top = RowTop(R);
  const int32_t Bottom = Top + std::max(RowHeights(R), 0);
  return std::abs(Y - Bottom) <= 2 ? R : -1;
}

void TDrawGrid::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft && CanFocus() && WindowHandle() && GetFocus() != WindowHandle())
    ::SetFocus(WindowHandle());
  if (Button == mbLeft && (Options & goRowSizing)) {
    const int32_t R = RowBorderAt(X, Y);
    if (R >= 0) {
      bool Can = true;
      if (OnCanResizeRow) {
        TCanResizeRowEvent H = OnCanResizeRow;
        Can = H(this, R);
      }
      // When the handler refuses, the press goes on below as an ordinary one.
      if (Can) {
        FSizingRow = R;
        // The row's top is kept because the release turns the mouse position into a height by
        // subtracting it.
        FSizingTop = RowTop(R);
        FSizingY = Y;
        TWinControl::MouseDown(Button, Shift, X, Y);
        return;
      }
    }
  }
  if (Button == mbLeft) {
    int32_t C, R;
    MouseToCell(X, Y, C, R);
    // A plain press on a selected row may become a drag of the selection:
    // the selection stays until the release shows it was a click.
    if (DragMode == dmAutomatic && C >= FFixedCols && R >= FFixedRows && IsRowSelected(R) &&
        !(Shift & (ssShift | ssCtrl))) {
      FDragPressCol = C;
      FDragPressRow = R;
      BeginDrag(false);
      TWinControl::MouseDown(Button, Shift, X, Y);
      return;
    }
    if (C >= FFixedCols && R >= FFixedRows) {
      TWeak<TDrawGrid> Self(this);
      const bool Multi = MultiRowSelect();
      const bool Ext = Multi && (Options & goExtendedRowSelect);
      {
        // The inner block ends the user action before SelectionChanged runs.
        TGridUserAction Action(this);
        // Remembered for MouseMove, so a drag begun with Ctrl goes on adding to the base.
        FSelectAdd = Ext && (Shift & ssCtrl);
        if (Multi && (Shift & ssShift)) {
          MoveCurrent(C, R, FSelectAdd ? smExtendAdd : smExtend);
        } else if (FSelectAdd) {
          // Toggles only if the move was allowed; smKeep leaves the other rows selected until
          // then.
          if (MoveCurrent(C, R, smKeep) && Self) ToggleRow(R);
        } else {
          MoveCurrent(C, R, smCollapse);
        }
        if (!Self) return;
        FSelecting = true;
      }
      SelectionChanged();
      if (!Self) return;
    }
  }
  TWinControl::MouseDown(Button, Shift, X, Y);
}

// Beyond the page it names the row just outside, so dragging there scrolls on by a row at a time:
// with top row 10 and 9 visible rows that is 19 below and 9 above. Empty space under the last row
// gives -1.
int32_t TDrawGrid::DataRowAtY(int32_t Y) {
  const int32_t Bottom = ClientRect().bottom;
  if (Y >= Bottom) return std::min(FTopRow + VisibleRowCount(), RowCount() - 1);
  if (Y < FixedHeight()) return std::max(FTopRow - 1, FFixedRows);
  const int32_t R = RowAtY(Y);
  return R >= FFixedRows ? R : -1;
}

void TDrawGrid::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (FSizingRow >= 0) FSizingY = Y;
  // A drag with the button held selects from the anchor to the row under
  // the mouse; past the page's edges the next row scrolls in.
  if (FSelecting && (Shift & ssLeft) && MultiRowSelect()) {
    const int32_t R = DataRowAtY(Y);
    // Moves within the current row do nothing, so the set is not rebuilt for every mouse message.
    if (R >= 0 && R != FRow) {
      TWeak<TDrawGrid> Self(this);
      {
        TGridUserAction Action(this);
        MoveCurrent(FCol, R, FSelectAdd ? smExtendAdd : smExtend);
        if (!Self) return;
      }
      SelectionChanged();
      if (!Self) return;
    }
  }
  TWinControl::MouseMove(Shift, X, Y);
}

void TDrawGrid::DragStarting(TDragObject& Drag) {
  // The press has become a drag, so the release must not collapse the selection to the pressed
  // row.
  FDragPressRow = -1;
  FSelecting = false;
  Drag.Multiple = SelectedRowCount() > 1;
}

void TDrawGrid::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft && FSizingRow >= 0) {
    const int32_t R = FSizingRow;
    FSizingRow = -1;
    // Releasing above the row's top gives 0, not a negative height, which would hide the row. A
    // top of 75 and a release at 115 give 40.
    int32_t H = std::max(Y - FSizingTop, 0);
    bool Apply = true;
    if (OnRowResized) {
      TRowResizedEvent E = OnRowResized;
      E(this, R, H, Apply);
    }
    if (Apply) SetRowHeight(R, H);
  }
  // A press on a selected row that did not become a drag selects it now.
  if (Button == mbLeft && FDragPressRow >= 0) {
    const int32_t R = FDragPressRow, C = FDragPressCol;
    FDragPressRow = -1;
    // The grid may have shrunk between press and release.
    if (R < RowCount() && C < ColCount()) {
      TWeak<TDrawGrid> Self(this);
      {
        TGridUserAction Action(this);
        MoveCurrent(C, R, smCollapse);
        if (!Self) return;
        FSelecting = true;
      }
      SelectionChanged();
      if (!Self) return;
    }
  }
  // A press on a data cell ends in a click, as a move by the keys does;
  // presses on fixed cells give none.
  const bool Clicked = Button == mbLeft && FSelecting;
  // Cleared before the inherited handling and Click, so code they run finds the press finished.
  if (Button == mbLeft) FSelecting = false;
  TWeak<TDrawGrid> Self(this);
  TWinControl::MouseUp(Button, Shift, X, Y);
  if (Clicked && Self) Click();
}

void TDrawGrid::WndProc(TMessage& M) {
  switch (M.Msg) {
  case WM_GETDLGCODE:
    // Keeps a dialog from using the arrow keys to move between controls; Tab is claimed only with
    // goTabs.
    M.Result = DLGC_WANTARROWS | ((Options & goTabs) ? DLGC_WANTTAB : 0);
    return;
  case WM_VSCROLL:
  case WM_HSCROLL: {
    const bool V = M.Msg == WM_VSCROLL;
    SCROLLINFO S{};
    S.cbSize = sizeof S;
    // The position is read from the bar because the message carries just 16 bits of it, too few
    // for a long grid.
    S.fMask = SIF_TRACKPOS;
    GetScrollInfo(WindowHandle(), V ? SB_VERT : SB_HORZ, &S);
    const int32_t Pos = V ? FTopRow : FLeftCol;
    const int32_t Base = V ? FFixedRows : FFixedCols;
    const int32_t Page = V ? std::max(VisibleRowCount(), 1) : 1;
    int32_t New = Pos;
    switch (LOWORD(M.WParam)) {
    case SB_LINEUP: New = Pos - 1; break;
    case SB_LINEDOWN: New = Pos + 1; break;
    case SB_PAGEUP: New = Pos - Page; break;
    case SB_PAGEDOWN: New = Pos + Page; break;
    case SB_THUMBTRACK:
    // Bar positions start at the first data row: with one fixed row, position 40 is row 41.
    case SB_THUMBPOSITION: New = Base + S.nTrackPos; break;
    case SB_TOP: New = Base; break;
    // One past the end on purpose; the setters below clamp it to the last valid position.
    case SB_BOTTOM: New = V ? RowCount() : ColCount(); break;
    default: break;
    }
    if (V) SetTopRow(New);
    else SetLeftCol(New);
    M.Result = 0;
    return;
  }
  case WM_MOUSEWHEEL: {
    // The high word is signed: one notch of 120 moves three rows up, -240 moves six rows down.
    const int32_t Delta = static_cast<int16_t>(HIWORD(M.WParam));
    SetTopRow(FTopRow - Delta / WHEEL_DELTA * 3);
    return;
  }
  default: break;
  }
  TWinControl::WndProc(M);
}
