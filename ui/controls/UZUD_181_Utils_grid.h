// The window half of the item tables: the draw grid that shows an item
// table (the grid port of the project model, the grid's Tag the table),
// its fonts and cell frames, the shared cell painter and mouse handlers
// (header sort, check cells, row drag with its drop line), and small tag
// and grid helpers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "fonts/FontUt.h"
#include "gfx/Dcout.h"
#include "project/items/UZUD_181_GridFields.h"
#include "ui/vcl/Grids.h"

// ---- Fonts of the item grids ----

// Tahoma 8 (the headers rotated by 90 degrees for columns whose header text
// flags have bit 31), Tahoma 7 rotated, Tahoma 8 for data and in italics.
extern TTxt_Font* GridFontHeader;
extern TTxt_Font* GridFontHeaderVertical;
extern TTxt_Font* GridFontSmallVertical;
extern TTxt_Font* GridFontText;
extern TTxt_Font* GridFontItalic;
// Made on first use; DoneGridFonts at shutdown.
void InitGridFonts();
void DoneGridFonts();

// ---- Cell frames (layer lists for Frame3DLayers) ----

extern const TFrame3DLayers GridFrameFixed;
extern const TFrame3DLayers GridFrameFixedLastRow;
// Index 0 normal, index 1 the header held down.
extern const TFrame3DLayers GridFrameHeaderA[2];
extern const TFrame3DLayers GridFrameHeaderB[2];
extern const TFrame3DLayers GridFrameHeaderC[2];
// The header list a column's flags choose (A, B or C).
const TFrame3DLayers* HeaderFrameOf(uint32_t ColumnFlags);

// What an item table's Highlight points at: while On, texts of columns
// whose colour word has bit 28 draw dark red when in List (";"-separated),
// grey otherwise.
struct TGridHighlight {
  bool On = false;
  Str List;
};

// ---- The grid of an item table ----

// A draw grid that is the grid port of the table it shows: bind a table
// and the model reaches the grid through it. It draws and handles the
// mouse with the shared handlers below (an owner may wrap them), and ends
// a row drag without moving anything on Esc or when it loses the mouse
// capture; the drop line is painted with the grid, so a repaint keeps it.
class TItemGrid : public TDrawGrid, public TGridPort {
public:
  explicit TItemGrid(TComponent* AOwner);
  ~TItemGrid() override;
  // Tag, the port's table, the table's grid and the record table's bound
  // grid; null unbinds.
  void BindTable(TMainStream_Info* ATable);

  // ---- TGridPort ----
  int32_t RowCount() const override { return TDrawGrid::RowCount(); }
  void SetRowCount(int32_t Count) override { TDrawGrid::SetRowCount(Count); }
  int32_t ColCount() const override { return TDrawGrid::ColCount(); }
  void SetColCount(int32_t Count) override { TDrawGrid::SetColCount(Count); }
  int32_t FixedCols() const override { return TDrawGrid::FixedCols(); }
  void SetFixedCols(int32_t Count) override { TDrawGrid::SetFixedCols(Count); }
  int32_t Row() const override { return TDrawGrid::Row(); }
  int32_t Col() const override { return TDrawGrid::Col(); }
  void SetCurrentCell(int32_t ACol, int32_t ARow) override { FocusCell(ACol, ARow); }
  void GetSelectedRows(TRangeSet& Rows) const override { Rows = SelectedRows(); }
  void SetSelectedRows(const TRangeSet& Rows) override { TDrawGrid::SetSelectedRows(Rows); }
  int32_t ColWidth(int32_t ACol) const override { return ColWidths(ACol); }
  void SetColWidth(int32_t ACol, int32_t Width) override { TDrawGrid::SetColWidth(ACol, Width); }
  void InvalidateAll() override { Invalidate(); }
  void InvalidateCell(int32_t ACol, int32_t ARow) override {
    TDrawGrid::InvalidateCell(ACol, ARow);
  }
  void InvalidateCol(int32_t ACol) override;
  void InvalidateRows(int32_t From, int32_t To) override;
  void Click() override { TDrawGrid::Click(); }

protected:
  void WndProc(TMessage& Message) override;
  void Paint() override;
  // A cell paints the grid lines right of and below it itself (its frame).
  void DrawCell(HDC DC, int32_t ACol, int32_t ARow, const RECT& Rect,
                TGridDrawState State) override;

private:
  bool FEndingPress = false; // a button release gives the capture back
};

// The item table a grid's Tag names; null when the Tag is none of the
// project's item tables.
TMainStream_Info* GetDrawGridTable(TDrawGrid* Grid);

// ---- Tags and small helpers ----

// A component's Tag (pointer-sized); 0 without a component.
intptr_t GetControlTag(const TComponent* Component);
void SetControlTag(TComponent* Component, intptr_t Value);
// Stores Value when Target is given.
void StoreInt(intptr_t* Target, intptr_t Value);
#if INTPTR_MAX != INT32_MAX // on 32 bits the two are one type
void StoreInt(int32_t* Target, int32_t Value);
#endif
// The cell under the mouse lies outside the fixed rows and columns.
bool IsMouseOnDataCell(TDrawGrid* Grid);
// Options bits 15 and 16: whole rows selected as ranges, several at once.
void SetGridRowOptions(TDrawGrid* Grid);
// The main window's handler on the grid, then SetGridRowOptions.
void SetGridOwnerHandler(TDrawGrid* Grid);

// ---- Cell painting ----

// The shared OnDrawCell of the item grids, on the grid's canvas.
void DrawTableCell(TDrawGrid* Grid, int32_t Col, int32_t Row, const RECT& Rect,
                   TGridDrawState State);
// The same onto any device context: the cell at Rect and the grid line
// pixels right of and below it.
void DrawTableCellTo(HDC DC, TDrawGrid* Grid, int32_t Col, int32_t Row, const RECT& Rect,
                     TGridDrawState State);

// ---- Mouse: header sort, check cells, row drag ----

void TableGridMouseDown(TDrawGrid* Grid, TMouseButton Button, TShiftState Shift, int32_t X,
                        int32_t Y);
void TableGridMouseMove(TDrawGrid* Grid, TShiftState Shift, int32_t X, int32_t Y);
void TableGridMouseUp(TDrawGrid* Grid, TMouseButton Button, TShiftState Shift, int32_t X,
                      int32_t Y);
// Ends a row drag without moving anything; the drop line goes.
void CancelTableGridDrag(TDrawGrid* Grid);
// The grid row the drop line stands under, -1 when no drag runs.
int32_t DropLineRow(TDrawGrid* Grid);
// The drop line's rectangle in client coordinates (empty when none or
// scrolled away).
RECT DropLineRect(TDrawGrid* Grid);
// Paints the drop line onto what was just painted (the grid's paint).
void PaintDropLine(TDrawGrid* Grid, HDC DC);
