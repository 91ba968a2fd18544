// The property-grid engine: turns a row model into a live grid of four
// columns whose first three are painted captions and whose rows hold real
// editor controls. It builds, places, shows, refreshes and frees those
// controls, keeps a per-grid record in the grid's Tag, switches groups
// (collapsed, single group, linked tables, tabs), fits stretch rows to the
// grid height and dispatches refreshes and pending stores to the bindings.
#pragma once

#include <windows.h>

#include <cstdint>

#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/utils/UZUD_181_Utils_fonts.h"
#include "ui/controls/UZUD_181_RowModel.h"
#include "ui/vcl/Grids.h"
#include "ui/vcl/Menus.h"

class TTabControl;
class TSpeedButton;

// ---- Per-grid record ----

struct TGridFixColInfo {
  Str Text;
  int32_t Format = 0; // bit 31: vertical text
  int32_t MarginX = 0;
  int32_t MarginY = 0;
  uint32_t TextColor = 0;
  uint32_t BackColor = 0xFFFFFF;
  uint32_t BottomColor = 0; // 0: black
  uint32_t LeftColor = 0;   // drawn by the column before (0: its default)
  uint32_t RightColor = 0;  // column 1 only (0: the default)
  uint8_t Closed = 0;
  uint8_t Grip = 0;
  uint8_t GroupFirst = 0;
  uint8_t GroupLast = 0;
  uint8_t PaintNext = 0;
};

struct TGridRowDrawInfo {
  TGridFixColInfo Cols[3];
  uint32_t BackColor = 0xFFFFFF;
  int32_t CellCount = 0;
  TInObj* Cells = nullptr;
};

struct TGridRefreshRequest {
  int32_t Mask = 0;
  int32_t GroupIndex = -1;
};
using TRefreshCellProc = bool (*)(TInObj* Cell, int32_t CellIndex,
                                  const TGridRefreshRequest& Request);

constexpr int32_t GridMaxGridRows = 64;

struct TGrid_Info {
  TObjsRows* Model = nullptr;
  int32_t RowsHeight = 0;
  TRefreshCellProc OnRefreshCell = nullptr;
  TGridRowDrawInfo RowInfo[GridMaxGridRows];
};

// Cell states the engine keeps besides the row model's.
constexpr int32_t csStorePending = 0x10000;
constexpr int32_t csHidden = 0x20000;

// ---- Control classes ----

// Makes the control of a kind (owner: the grid).
using TGridControlFactory = TControl* (*)(TComponent* Owner);
// The one table from kind to class. Kinds whose class comes later get a
// stand-in panel until their unit registers the class here.
void RegisterGridControlClass(TGridControlKind Kind, TGridControlFactory Factory);
TControl* CreateGridControl(TGridControlKind Kind, TComponent* Owner);
// The panel that stands in for a kind without a class.
class TGrid_StandIn;
bool IsGridStandIn(TControl* Control, TGridControlKind* Kind = nullptr);

// The popup menus the cells name, filled by the form that owns them.
void RegisterGridPopupMenu(TGridPopupMenu Id, TPopupMenu* Menu);
TPopupMenu* FindGridPopupMenu(TGridPopupMenu Id);

// The control a cell or group field holds when it is still alive; a
// control freed elsewhere reads null.
TControl* LiveGridControl(void* P);

// A cell control made of parts that need a least height (a tool bar over
// an edit, a sample over a charset line): the engine never lays it out
// lower, and the row holding it is never lower than the control needs.
class TGridCellMinHeight {
public:
  virtual int32_t NeededHeight() const = 0;

protected:
  ~TGridCellMinHeight() = default;
};
// The pixel height a row needs for the controls of its cells (0 when
// none of them needs a least height).
int32_t RowNeededHeight(const TObjsRow& Row);

// ---- Building and releasing ----

// The record a grid's Tag points at, or null.
TGrid_Info* GridInfoOf(TDrawGrid* Grid);
// Gives the grid its columns, events and painter and installs the record
// (the owner keeps it alive as long as the grid).
void InitPropertyGrid(TDrawGrid* Grid, TGrid_Info* Info);
int32_t AttachGridRows(TDrawGrid* Grid, const TObjsRows* Definition, bool RefreshKept);
int32_t RebuildGridRows(TDrawGrid* Grid, TObjsRows* Model, bool RefreshKept);
void ReleaseGridRows(TDrawGrid* Grid);
void PlaceRowControl(TDrawGrid* Grid, TControl* Control, TInObj* Cells, int32_t Index);
TObjsRows* GetGridRowModel(TControl* Control);

// ---- Layout and sizing ----
void LayoutGridColumns(TDrawGrid* Grid);
void SetLastColumnWidth(TDrawGrid* Grid);
void FitLastColumn(TDrawGrid* Grid);
void FitGridToHost(TWinControl* Host, TDrawGrid* Grid);
void FitGridToPanel(TWinControl* Panel, TDrawGrid* Grid);
void FitGridLastRow(TWinControl* Host, TDrawGrid* Grid);
bool FitRowsToHeight(TDrawGrid* Grid, int32_t Height);

// ---- Painting ----
// The unscaled width of column 0 that shows Group's caption whole, in the
// font and margins the caption is painted with.
int32_t GroupCaptionColumnWidth(const TObjsRowGroup& Group);
void PaintGridRow(TDrawGrid* Grid, HDC DC, int32_t Column, int32_t Row, TGridDrawState State,
                  const RECT& Rect);
void ExcludeCellControlsFromClip(TObjsRows* Model, HDC DC);

// ---- Refreshing and storing ----
void RefreshGridRows(TDrawGrid* Grid);
void RefreshGridRowsEx(TDrawGrid* Grid, int32_t Mask, int32_t GroupIndex);
bool RefreshCellByMask(TInObj* Cell, int32_t CellIndex, const TGridRefreshRequest& Request);
void ReinitCellsByMask(TDrawGrid* Grid, int32_t Mask);
void CommitGridEdits(TDrawGrid* Grid);
void CommitAndUpdateGridEdits(TDrawGrid* Grid);

// ---- Cells and their neighbours ----
struct TCellLocation {
  TControl* Control = nullptr;
  bool Found = false;
  TInObj* Cell = nullptr;
  TObjsRow* Row = nullptr;
  TObjsRowGroup* Group = nullptr;
  int32_t GroupIndex = -1;
  int32_t GridRow = -1;
  int32_t RowIndex = -1;
  int32_t CellIndex = -1;
  TControl* ExpandButton = nullptr;
  TControl* SwitchButton = nullptr;
  TControl* TabStrip = nullptr;
};
TDrawGrid* FindOwnerGrid(TControl* Control);
bool LocateControlCell(TControl* Control, TCellLocation& Location);
TControl* FindCellControl(int32_t LinkBits, TControl* Control);
TControl* FindCellControlInModel(int32_t LinkBits, TObjsRows* Model);
TInObj* FindCellById(int32_t CellId, TDrawGrid* Grid, TControl** Control = nullptr);
void RefreshNeighbourCells(TControl* Control, int32_t Delta, int32_t Count);
inline void RefreshNextCell(TControl* Control) {
  RefreshNeighbourCells(Control, 1, 1);
}
inline void RefreshPrevCell(TControl* Control) {
  RefreshNeighbourCells(Control, -1, 1);
}
void RefreshRowSiblings(TControl* Control, int32_t Mask);
Str GetNeighbourCellText(TControl* Button, int32_t Delta);
inline Str GetNextCellText(TControl* Button) {
  return GetNeighbourCellText(Button, 1);
}
// The control of the cell at the control's index + Delta in its row, or
// null (never a cell past the row's CellCount).
TControl* GetNeighbourCellControl(TControl* Control, int32_t Delta);
void PopupNeighbourCellMenu(TControl* Button, int32_t Delta);
inline void PopupNextCellMenu(TControl* Button) {
  PopupNeighbourCellMenu(Button, 1);
}
TControl* FindFontCellEdit(TControl* FontControl);
void SetCellHidden(const TCellLocation& Location, bool Visible);
void HideGridControls(TDrawGrid* Grid);
void ShowGridControls(TObjsRows* Model);
void SetControlCaption(TControl* Control, const Str& Text);

// ---- Groups, tabs and rows ----
void ToggleGroupAtRow(TDrawGrid* Grid, int32_t GridRow);
void ToggleSingleGroup(TControl* Button, int32_t GroupIndex);
void ToggleCollapsed(TControl* Button, int32_t GroupIndex);
void ToggleGroupBoth(TControl* Button, int32_t GroupIndex);
void SwitchLinkedTable(TControl* Button);
// What going back over a grid step of the page history undoes: the grid
// shows all its groups again; the grid returns from the linked table it
// shows. False when the grid is not in that state.
bool LeaveSingleGroup(TDrawGrid* Grid);
bool ReturnFromLinkedTable(TDrawGrid* Grid);
void SelectGroupTab(TTabControl* TabStrip, int32_t GroupIndex);
void SetGroupExpanded(TControl* Button, bool Down);
void SetCellGroupExpanded(TControl* Control, bool Down);
void SetAllGroupsExpanded(TControl* Control, bool Down);
void GetGridCurrentRowCaptions(TDrawGrid* Grid, Str& GroupCaption, Str& RowCaption);

// The group and index a group control (button or tab strip) was made for.
bool GroupControlGroup(TControl* Control, TObjsRowGroup** Group, int32_t* Index);

// ---- Fonts ----
void ApplyGridFontCharset(TDrawGrid* Grid, const Str& Language, int32_t SourceMask);
void ApplyTabFontCharset(TTabControl* TabStrip, int32_t SourceMask);
// Every shown cell whose font source has one of the bits 0x7FF1 takes the
// font (the environment font of a dialog's cells).
void SetGridCellsFont(TDrawGrid* Grid, const TFontNameCharsetInfo& Info);

// ---- Repaint after the grid's redraw was off ----
// What the grid's frame (border and scroll bars) shows. The frame is
// painted again only when it changed while redraw was off: painting the
// themed scroll bars is most of a repaint's trips to the window system.
struct TGridFrameState {
  bool Valid = false;
  LONG Style = 0;
  RECT Window{};
  SCROLLINFO Bars[2]{};
  bool operator==(const TGridFrameState& O) const;
};
TGridFrameState GridFrameState(HWND Grid);
// Invalidates the grid with its children (erased), its frame only when it
// differs from Before.
void RepaintGridAfterRedrawOff(HWND Grid, const TGridFrameState& Before);

// ---- Program-wide ----
// The engine's shortcuts (all on; the grid bench turns them off to show
// what they save).
struct TGridEngineTuning {
  bool LayoutBeforeShow = true;         // controls get their window where they belong
  bool KeepPixelsOfKeptControls = true; // a rebuild keeping them repaints no control
  bool OnePaintForShownControls = true; // hidden controls shown come with one repaint
  bool FrameOnlyWhenChanged = true;     // a repaint after a build keeps an unchanged frame
  static TGridEngineTuning Off() { return {false, false, false, false}; }
};
extern TGridEngineTuning GridEngineTuning;

// Whether a build is running (row routines then change flags only: the
// running build shows them).
bool GridBuildRunning();
// The cell counter (tests read it).
int32_t GridCellCounter();
// Frees the controls handed over for freeing after their event (the main
// window does it on its posted message; tests call it).
void FreeDeferredGridControls();
// Keeps a cell control alive while its own event runs (a Build click runs
// a build that handles messages, and the page may be rebuilt meanwhile):
// a release of the grid only hides it, and it is freed after the event
// once the last hold has ended.
class TGridControlHold {
public:
  explicit TGridControlHold(TControl* Control);
  ~TGridControlHold();
  TGridControlHold(const TGridControlHold&) = delete;
  TGridControlHold& operator=(const TGridControlHold&) = delete;

private:
  TWeak<TControl> FControl;
  const TControl* FKey;
};
