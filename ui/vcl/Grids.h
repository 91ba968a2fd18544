// The draw grid: our own window of cells painted by the owner. Row heights
// live in prefix sums, so that painting a page, hit tests and scrolling
// cost the same for a thousand rows as for a million.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "text/Memory.h"
#include "ui/vcl/Controls.h"
#include "ui/vcl/LayoutCore.h"

using TGridOptions = uint32_t;
constexpr TGridOptions goFixedVertLine = 0x1, goFixedHorzLine = 0x2, goVertLine = 0x4,
                       goHorzLine = 0x8, goRangeSelect = 0x10, goDrawFocusSelected = 0x20,
                       goRowSizing = 0x40, goColSizing = 0x80, goEditing = 0x400,
                       goTabs = 0x800, goRowSelect = 0x1000, goThumbTracking = 0x4000;
// The grid moves no rows itself: owners that let the user drag rows read
// this bit.
constexpr TGridOptions goRowMoving = 0x100;
// Bit 15: whole rows are selected, kept as ranges of grid rows. A click or
// a move of the current row by the keys selects that row alone; Shift with
// a click, the arrow, page and Ctrl+Home/End keys or a drag with the
// button held selects from the anchor (the row last clicked) to the
// current row.
constexpr TGridOptions goMultiRowSelect = 0x8000;
// Bit 16 (with bit 15): several ranges at once. Ctrl+click and Ctrl+Space
// toggle one row and move the anchor there, Ctrl with the vertical keys
// moves the current row alone, and Ctrl+Shift adds the anchor's range to
// the rows that were selected when the anchor was set.
constexpr TGridOptions goExtendedRowSelect = 0x10000;

using TGridDrawState = uint32_t;
constexpr TGridDrawState gdSelected = 1, gdFocused = 2, gdFixed = 4;

class TDrawGrid;

using TDrawCellEvent =
    std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, const RECT& Rect, TGridDrawState State)>;
using TSelectCellEvent = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, bool& CanSelect)>;
// May the user resize this row? (asked when a drag would start)
using TCanResizeRowEvent = std::function<bool(TDrawGrid* Grid, int32_t Row)>;
// The user resized a row to Height: the handler may change the height, and
// clears Apply when it set the sizes itself.
using TRowResizedEvent = std::function<void(TDrawGrid* Grid, int32_t Row, int32_t& Height, bool& Apply)>;

class TDrawGrid : public TWinControl {
public:
  explicit TDrawGrid(TComponent* AOwner);

  int32_t ColCount() const { return static_cast<int32_t>(FColWidths.size()); }
  void SetColCount(int32_t Value);
  int32_t RowCount() const { return FRows.Count(); }
  void SetRowCount(int32_t Value);
  int32_t FixedCols() const { return FFixedCols; }
  void SetFixedCols(int32_t Value);
  int32_t FixedRows() const { return FFixedRows; }
  void SetFixedRows(int32_t Value);
  int32_t DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(int32_t Value); // every column gets it
  int32_t DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int32_t Value); // every row gets it
  int32_t ColWidths(int32_t Col) const;
  void SetColWidth(int32_t Col, int32_t Width); // -1 hides the column
  int32_t RowHeights(int32_t Row) const;        // -1 for a hidden row
  void SetRowHeight(int32_t Row, int32_t Height);
  int32_t GridLineWidth() const { return FLineWidth; }
  void SetGridLineWidth(int32_t Value);

  int32_t TopRow() const { return FTopRow; }
  void SetTopRow(int32_t Value);
  int32_t LeftCol() const { return FLeftCol; }
  void SetLeftCol(int32_t Value);
  int32_t Row() const { return FRow; }
  int32_t Col() const { return FCol; }
  // Moves the current cell (OnSelectCell may refuse) and scrolls it into
  // view; false when refused. A new current row becomes the selection.
  bool FocusCell(int32_t ACol, int32_t ARow);
  void SetRow(int32_t Value) { FocusCell(FCol, Value); }
  void SetCol(int32_t Value) { FocusCell(Value, FRow); }
  // The highest top row that still fills the page.
  int32_t MaxTopRow();
  // Rows that fit wholly below the fixed rows from the top row on.
  int32_t VisibleRowCount();
  void ScrollRowIntoView(int32_t ARow);

  // The cell under a client point; -1, -1 outside every cell.
  void MouseToCell(int32_t X, int32_t Y, int32_t& ACol, int32_t& ARow);
  // The cell's rectangle in client coordinates; empty when it is scrolled
  // away, hidden or beyond the client area.
  RECT CellRect(int32_t ACol, int32_t ARow);
  void InvalidateCell(int32_t ACol, int32_t ARow);
  void InvalidateRow(int32_t ARow);
  // Paints the visible cells onto a device context (the window's paint and
  // tests on memory bitmaps).
  void PaintTo(HDC DC, const RECT& Clip);

  TGridOptions Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine;
  TColor FixedColor = clBtnFace;
  TDrawCellEvent OnDrawCell;
  TSelectCellEvent OnSelectCell;
  // OnClick (inherited) fires when a press on a data cell is released and
  // when the keys moved the current cell or changed the selection; a press
  // on a fixed cell gives none (owners read those by OnMouseDown).
  TNotifyEvent OnTopLeftChanged;
  TCanResizeRowEvent OnCanResizeRow;
  TRowResizedEvent OnRowResized;
  // The window's paint, before anything is drawn: the owner may narrow the
  // clip region of DC.
  std::function<void(TDrawGrid* Grid, HDC DC)> OnBeforePaint;
  // May paint Area, a part of the client area that no cell covers (below
  // the last row, right of the last column), and says whether it did; where
  // it is unset or did not, the grid fills Area with its colour.
  std::function<bool(TDrawGrid* Grid, HDC DC, const RECT& Area)> OnPaintBackground;
  // Runs each time the grid's window is made, before the windows of the
  // controls in it (a grid on a page not yet shown has none).
  std::function<void(TDrawGrid* Grid)> OnWindowMade;
  // Rows painted by the last paint (for the cost checks).
  int32_t LastPaintedRows() const { return FLastPaintedRows; }
  bool RowSizing() const { return FSizingRow >= 0; }

  // ---- Row selection ----
  // Every query costs O(log ranges) or O(ranges), never O(rows).
  bool MultiRowSelect() const { return (Options & goMultiRowSelect) != 0; }
  // The selected rows as ranges of grid rows over the extent RowCount (no
  // fixed row is ever selected). Without multi-row selection: the current
  // row.
  TRangeSet SelectedRows() const;
  // Replaces the selection (fixed rows and rows beyond the count are left
  // out); the current row stays where it is and becomes the anchor.
  // Ignored without multi-row selection.
  void SetSelectedRows(const TRangeSet& Rows);
  bool IsRowSelected(int32_t ARow) const;
  int32_t SelectedRowCount() const;
  int32_t SelectionAnchor() const { return FAnchor; }
  // Hit test: the row under a client point when it is a selected data row
  // (outside the fixed columns), else -1.
  int32_t SelectedRowAt(int32_t X, int32_t Y) const;
  // The user changed the selected rows (a click, a drag, a key). Changes
  // made by code (SetSelectedRows, FocusCell, row counts) fire nothing.
  TNotifyEvent OnSelectionChange;

  // A drag of the selected rows (DragMode dmAutomatic) is starting.
  void DragStarting(TDragObject& Drag) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;
  void Paint() override;
  bool EraseBackground(HDC DC) override { (void)DC; return true; }
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void Resize() override;
  bool ClicksOnMouseUp() const override { return false; }
  virtual void DrawCell(HDC DC, int32_t ACol, int32_t ARow, const RECT& Rect, TGridDrawState State);
  virtual bool SelectCell(int32_t ACol, int32_t ARow);

private:
  int32_t FixedHeight() const;
  int32_t FixedWidth() const;
  int32_t RowTop(int32_t ARow) const; // client y of a visible row's top, INT32_MIN when scrolled away
  int32_t ColLeft(int32_t ACol) const;
  int32_t RowAtY(int32_t Y) const;
  int32_t ColAtX(int32_t X) const;
  int32_t RowBorderAt(int32_t X, int32_t Y) const; // row whose bottom edge is near the point, -1
  void UpdateScrollBars();
  void ApplyScrollBars();
  void TopLeftChanged();
  // How a move of the current cell treats the selection.
  enum TSelMove : uint8_t {
    smCollapse,  // the new current row alone (the anchor moves there)
    smExtend,    // anchor to the new current row
    smExtendAdd, // that range added to the rows selected when the anchor was set
    smKeep,      // the selection stays
  };
  bool MoveCurrent(int32_t ACol, int32_t ARow, TSelMove Mode);
  void ToggleRow(int32_t ARow);
  // Makes New the selection and repaints the rows in view that changed
  // (the cost of a page, whatever the ranges); inside the user's action it
  // notes the change for OnSelectionChange.
  void ChangeSelection(const TRangeSet& New);
  // Repaints rows First..Last where they are in view.
  void InvalidateRowSpan(int32_t First, int32_t Last);
  // Fires OnSelectionChange when the user's action changed the selection.
  void SelectionChanged();
  int32_t DataRowAtY(int32_t Y); // for drags: rows beyond the page edges scroll in
  friend struct TGridUserAction;
  TRowHeights FRows; // pitch of every row: its height plus the grid line
  std::vector<int32_t> FColWidths;
  int32_t FFixedCols = 1, FFixedRows = 1;
  int32_t FDefaultColWidth = 64, FDefaultRowHeight = 24;
  int32_t FLineWidth = 1;
  int32_t FTopRow = 1, FLeftCol = 1;
  int32_t FRow = 1, FCol = 1;
  int32_t FSizingRow = -1;
  int32_t FSizingTop = 0;
  int32_t FSizingY = 0;
  int32_t FLastPaintedRows = 0;
  struct TScrollState {
    int32_t Max, Page, Pos;
  };
  TScrollState FLastV{-1, -1, -1}, FLastH{-1, -1, -1};
  bool FScrollDirty = false;
  TRangeSet FSel;     // the selected rows (multi-row selection)
  TRangeSet FSelBase; // the selection when the anchor was set
  int32_t FAnchor = 1;
  bool FSelecting = false;  // a left press on a data cell, until released
  bool FSelectAdd = false;  // that press came with Ctrl (extended selection)
  int32_t FDragPressCol = -1, FDragPressRow = -1; // a press that may become a drag
  bool FUserAction = false; // inside a handler of the user's input
  bool FSelChanged = false; // the user's action changed the selection
};
