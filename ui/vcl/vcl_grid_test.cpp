// The draw grid on a shown form: keys, hit tests and cell rectangles with
// rows of mixed heights, row resizing, cells holding controls.
#include <gtest/gtest.h>

#include "ui/vcl/Grids.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// Drives a TDrawGrid with simulated keys, clicks and drags and checks its current cell, cell
// rectangles, hit tests, row heights and row selection. The fixture builds a shown form filled by
// a grid of 4 columns and 40 rows; a test then sets options or handlers, sends input and reads the
// grid back. Expected pixel positions rest on rows 20 high plus one line pixel, so another default
// height here would shift the numbers in the tests. The form owns the grid, so TearDown frees only
// the form.
class GridTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    Form = new TForm(Application);
    Form->SetBounds(60, 60, 420, 300);
    Grid = new TDrawGrid(Form);
    Grid->SetParent(Form);
    Grid->SetAlign(alClient);
    Grid->SetColCount(4);
    Grid->SetRowCount(40);
    Grid->SetDefaultRowHeight(20);
    Grid->Options |= goRowSizing;
    Form->Show();
    Grid->SetFocus();
    Pump();
  }
  void TearDown() override {
    FreeComponent(Form);
    Pump();
  }
  // As a member it is constructed before SetUp and destroyed after TearDown, so it spans the
  // form's whole life.
  TWatchdog Dog;
  TForm* Form = nullptr;
  TDrawGrid* Grid = nullptr;
};

} // namespace

TEST_F(GridTest, KeyboardMovesTheCurrentCell) {
  struct TCase {
    WORD Key;
    TShiftState Shift;
    int32_t Col, Row;
  };
  // Read before the first key, because the VK_NEXT case expects the row to move by exactly this
  // much, from 2 to 2 + Page.
  const int32_t Page = Grid->VisibleRowCount();
  const TCase Cases[] = {
      {VK_DOWN, 0, 1, 2},          {VK_RIGHT, 0, 2, 2},       {VK_NEXT, 0, 2, 2 + Page},
      {VK_END, ssCtrl, 2, 39},     {VK_UP, 0, 2, 38},         {VK_HOME, ssCtrl, 2, 1},
      {VK_UP, 0, 2, 1},            {VK_LEFT, 0, 1, 1},        {VK_LEFT, 0, 1, 1},
  };
  // The cases form a chain: each starts where the one before it ended, the first at column 1, row
  // 1. The repeated edge keys check the stops: up from row 1 and left from column 1 stay put,
  // since row 0 and column 0 are fixed.
  for (const TCase& C : Cases) {
    Key(C.Key, C.Shift);
    EXPECT_EQ(Grid->Col(), C.Col) << "key " << C.Key;
    EXPECT_EQ(Grid->Row(), C.Row) << "key " << C.Key;
    // The current row is always in view.
    const RECT R = Grid->CellRect(Grid->Col(), Grid->Row());
    EXPECT_LT(R.top, R.bottom) << "key " << C.Key;
    EXPECT_LE(R.bottom, Grid->ClientRect().bottom);
  }
}

TEST_F(GridTest, MouseToCellCellRectAndTopRowWithMixedHeights) {
  Grid->SetRowHeight(3, 60);
  Grid->SetRowHeight(5, -1); // hidden
  Grid->SetTopRow(3);
  EXPECT_EQ(Grid->TopRow(), 3);
  const int32_t Fixed = 21; // row 0 and its line
  // With row 3 on top it covers y 21 to 80, its line is y 81, and row 4 starts at 82. Row 4 takes
  // 20 pixels and a line, so row 6 starts at 103.
  EXPECT_EQ(Grid->CellRect(1, 3).top, Fixed);
  EXPECT_EQ(Grid->CellRect(1, 3).bottom, Fixed + 60);
  EXPECT_EQ(Grid->CellRect(1, 4).top, Fixed + 61);
  EXPECT_EQ(Grid->CellRect(1, 6).top, Fixed + 61 + 21) << "the hidden row takes no room";
  const RECT Gone = Grid->CellRect(1, 2);
  EXPECT_EQ(Gone.right - Gone.left, 0) << "scrolled away";
  struct {
    int32_t Y, Row;
  } const Hits[] = {{5, 0}, {Fixed, 3}, {Fixed + 59, 3}, {Fixed + 61, 4}, {Fixed + 61 + 21, 6}};
  for (const auto& H : Hits) {
    int32_t C, R;
    // The y values probe the edges: 21 and 80 are the first and last pixel of row 3, 82 the first
    // of row 4.
    Grid->MouseToCell(70, H.Y, C, R);
    EXPECT_EQ(C, 1);
    EXPECT_EQ(R, H.Row) << "y " << H.Y;
  }
  int32_t C, R;
  Grid->MouseToCell(5000, 30, C, R);
  // Height 30 lies within row 3, yet a miss in one direction sets both results to -1.
  EXPECT_EQ(C, -1);
  EXPECT_EQ(R, -1);
  // A click selects the cell under it.
  Click(Grid, 140, Fixed + 70);
  EXPECT_EQ(Grid->Row(), 4);
  EXPECT_EQ(Grid->Col(), 2);
}

TEST_F(GridTest, SelectCellCanRefuse) {
  // Row 3 is refused whether it is reached by key or by FocusCell; the key neither moves onto it
  // nor skips past it.
  Grid->OnSelectCell = [](TObject*, int32_t, int32_t ARow, bool& Can) { Can = ARow != 3; };
  Key(VK_DOWN);
  EXPECT_EQ(Grid->Row(), 2);
  Key(VK_DOWN);
  EXPECT_EQ(Grid->Row(), 2);
  EXPECT_FALSE(Grid->FocusCell(1, 3));
}

TEST_F(GridTest, RowResizeCanBeVetoedAndAdjusted) {
  Grid->OnCanResizeRow = [](TDrawGrid*, int32_t Row) { return Row != 2; };
  // The handler sets the height itself and clears Apply, so the heights checked below are the ones
  // it chose, not the raw drag distance.
  Grid->OnRowResized = [](TDrawGrid* G, int32_t Row, int32_t& Height, bool& Apply) {
    Height = std::max(Height, 16);
    G->SetRowHeight(Row, Height);
    Apply = false;
  };
  // Row 1 ends at y 41 (fixed row 21 + 20): drag its bottom edge down by 15.
  const int32_t Bottom1 = Grid->CellRect(0, 1).bottom;
  // The press lands on y 41, the line below row 1, and the release on 56, which makes the height
  // 20 + 15 = 35.
  Drag(Grid, 10, Bottom1, 10, Bottom1 + 15);
  EXPECT_EQ(Grid->RowHeights(1), 35);
  // Row 2 refuses.
  const int32_t Bottom2 = Grid->CellRect(0, 2).bottom;
  // Bottom2 had to be read after the first drag, because the taller row 1 has pushed row 2 down by
  // 15 pixels.
  Drag(Grid, 10, Bottom2, 10, Bottom2 + 30);
  EXPECT_EQ(Grid->RowHeights(2), 20);
  // Too small a height is raised by the handler.
  const int32_t Top3 = Grid->CellRect(0, 3).top, Bottom3 = Grid->CellRect(0, 3).bottom;
  Drag(Grid, 10, Bottom3, 10, Top3 + 5);
  EXPECT_EQ(Grid->RowHeights(3), 16);
}

TEST_F(GridTest, AControlPlacedInACell) {
  auto* E = new TEdit(Form);
  // The grid is the parent, so the edit's bounds count from the grid's client area and a cell
  // rectangle can be used unchanged.
  E->SetParent(Grid);
  const RECT R = Grid->CellRect(2, 3);
  E->SetBoundsRect(R);
  EXPECT_EQ(GetParent(E->Handle()), Grid->Handle());
  RECT W;
  GetWindowRect(E->Handle(), &W);
  // GetWindowRect gives screen coordinates; the RECT is converted as two points to compare with
  // the cell.
  MapWindowPoints(HWND_DESKTOP, Grid->Handle(), reinterpret_cast<POINT*>(&W), 2);
  EXPECT_EQ(W.left, R.left);
  EXPECT_EQ(W.top, R.top);
  EXPECT_EQ(W.bottom - W.top, R.bottom - R.top);
  // The grid does not paint over its cell controls.
  EXPECT_TRUE(GetWindowLongA(Grid->Handle(), GWL_STYLE) & WS_CLIPCHILDREN);
}

TEST_F(GridTest, AMillionRowsScrollToTheLastRowAndPaintOnlyAPage) {
  Grid->SetRowCount(1000000);
  Grid->SetRow(999999);
  EXPECT_EQ(Grid->TopRow(), Grid->MaxTopRow());
  const RECT R = Grid->CellRect(1, 999999);
  EXPECT_LT(R.top, R.bottom);
  EXPECT_LE(R.bottom, Grid->ClientRect().bottom);
  Grid->Repaint();
  Pump();
  EXPECT_LE(Grid->LastPaintedRows(), Grid->VisibleRowCount() + 3);
  int32_t C, Row;
  Grid->MouseToCell(70, R.top + 1, C, Row);
  EXPECT_EQ(Row, 999999);
}

namespace {

// Both ends of a range are inclusive, so a single row appears as the same number twice.
std::vector<int32_t> RangesOf(const TRangeSet& S) {
  std::vector<int32_t> V; // first, last, first, last...
  for (int32_t I = 0; I < RangeSetCount(S); ++I) {
    V.push_back(GetRangeItem(S, I)->First);
    V.push_back(GetRangeItem(S, I)->Last);
  }
  return V;
}

} // namespace

TEST_F(GridTest, ASelectionOverAHundredThousandRowsIsAFewRanges) {
  Grid->Options |= goMultiRowSelect | goExtendedRowSelect;
  Grid->SetRowCount(100001);
  // A failed ASSERT here leaves only the lambda; the test itself runs on.
  auto ClickRow = [&](int32_t Row, WPARAM Keys) {
    const RECT R = Grid->CellRect(1, Row);
    ASSERT_LT(R.top, R.bottom) << "row " << Row << " is in view";
    Click(Grid, R.left + 3, R.top + 3, Keys);
  };
  // The plain click makes row 2 the anchor; Ctrl+Shift+End then extends to the last row, giving
  // 100000 - 2 + 1 = 99999 rows.
  ClickRow(2, 0);
  Key(VK_END, ssCtrl | ssShift);
  EXPECT_EQ(RangesOf(Grid->SelectedRows()), (std::vector<int32_t>{2, 100000}));
  EXPECT_EQ(Grid->SelectedRowCount(), 99999);
  EXPECT_EQ(Grid->Row(), 100000);
  // Toggling rows in the page splits the range; painting stays a page.
  Grid->SetTopRow(50000);
  Pump();
  // Taking out 50001 and 50003 leaves 50002 as a range of its own. The last Ctrl+click also moves
  // the anchor to 50003, although that row is now unselected.
  ClickRow(50001, MK_CONTROL);
  ClickRow(50003, MK_CONTROL);
  EXPECT_EQ(RangesOf(Grid->SelectedRows()),
            (std::vector<int32_t>{2, 50000, 50002, 50002, 50004, 100000}));
  EXPECT_EQ(Grid->SelectedRowCount(), 99997);
  Grid->Repaint();
  Pump();
  EXPECT_LE(Grid->LastPaintedRows(), Grid->VisibleRowCount() + 3);
  // Shift+page down from the anchor; a refused row stops nothing else.
  Key(VK_NEXT, ssShift);
  const int32_t Page = Grid->Row() - 50003;
  EXPECT_GT(Page, 0);
  // Shift without Ctrl replaces the old ranges instead of adding to them.
  EXPECT_EQ(RangesOf(Grid->SelectedRows()), (std::vector<int32_t>{50003, 50003 + Page}));
  Grid->OnSelectCell = [](TObject*, int32_t, int32_t ARow, bool& Can) { Can = ARow != 50005; };
  ClickRow(50005, MK_SHIFT);
  EXPECT_EQ(RangesOf(Grid->SelectedRows()), (std::vector<int32_t>{50003, 50003 + Page}));
  // Half the rows in single ranges: hit tests and a page still cost little.
  TRangeSet Every;
  NewRangeSet(Every);
  ReserveRangeSet(Every, 100001);
  // Odd rows never touch, so no two ranges can merge and 50000 of them remain.
  for (int32_t R = 1; R <= 100000; R += 2) AddRange(Every, R, R);
  Grid->SetSelectedRows(Every);
  EXPECT_EQ(RangeSetCount(Grid->SelectedRows()), 50000);
  // Setting the lowest bit gives the top row itself if it is odd, otherwise the row after it, so
  // the pair is one selected and one unselected row near the top.
  const RECT Odd = Grid->CellRect(1, Grid->TopRow() | 1),
             Even = Grid->CellRect(1, (Grid->TopRow() | 1) + 1);
  EXPECT_EQ(Grid->SelectedRowAt(Odd.left + 2, Odd.top + 2), Grid->TopRow() | 1);
  EXPECT_EQ(Grid->SelectedRowAt(Even.left + 2, Even.top + 2), -1);
  // Fewer rows: the selection keeps what is left of it.
  Grid->SetRowCount(8);
  EXPECT_EQ(RangesOf(Grid->SelectedRows()), (std::vector<int32_t>{1, 1, 3, 3, 5, 5, 7, 7}));
}
