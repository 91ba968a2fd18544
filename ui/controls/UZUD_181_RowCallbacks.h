// Row callbacks of the settings pages: the small load, store and init
// routines the grid definitions name that adapt the generic bindings to
// the main window's current selection (item keys of the selected option,
// group, user field ...), edit fields of the selected record of an item
// table, show the selected row's name, point the arrow lines at the
// selected rows and set up spin ranges, item lists and click events.
// What they need of the main window comes through ControlServices.
#pragma once

#include <cstdint>

#include "project/grids/UZUD_181_Grids_Global.h"
#include "ui/vcl/Controls.h"

class TDrawGrid;
class TGrid_ArrowLine;
struct TMainStream_Info;

// The main window's item grids the callbacks follow.
enum class TMainItemGrid : int32_t {
  UserFlds,
  UserFldsIntro,
  Types,
  Groups,
  ExVersions,
  SupportDLL,
  Sel1,
  Sel2,
  Sel3,
  Opt1,
  Opt2,
  Opt3,
  Count
};

// "Grid_Opt2" ...
const char* MainItemGridName(TMainItemGrid Id);
// The project's item table the grid shows.
TMainStream_Info* MainItemGridTable(TMainItemGrid Id);
// The grid itself: the main window's (ControlServices.MainItemGrid), else
// the draw grid its table is bound to; null when there is none.
TDrawGrid* MainItemGridControl(TMainItemGrid Id);
// The "Name" (selection grids: "VarOn" for the captions) of the selected
// row; empty without rows.
Str SelectedMainRowName(TMainItemGrid Id);
// The grid has rows (the position flags' bit 0).
bool MainItemGridHasRows(TMainItemGrid Id);

// The label text of a selection caption: the selected row's name, or
// "no %ss defined" with the grid's item word.
Str MainSelectionCaption(TMainItemGrid Id);

// Points an arrow line at the selected row of a main-window grid: the
// row's top + 8 (no selected row: the height of the fixed row), measured
// from the arrow's top. Repaints only on a change.
void PositionArrowLine(TGrid_ArrowLine* Arrow, TDrawGrid* Grid);

// Fixed cells of the page definitions the main window reaches. The
// control is the one of the live copy the main window shows
// (ControlServices.GridModelFor); null while it shows none.
enum class TPageCell : int32_t {
  UserFieldsArrow,
  IntroFieldsArrow,
  SetupTypesArrow,
  GroupsArrow,
  VersionsArrow,
  SupportDllArrow,
  Option1Arrow,
  Option2Arrow,
  Option3Arrow,
  Selection1Arrow,
  Selection2Arrow,
  Selection3Arrow,
  PackageScopeCombo,
  PackageTypeCombo,
  VersionMessageMemo,
  VersionConditionTree,
  Count
};
TControl* GetPageCellControl(TPageCell Cell);
// The twelve arrow cells by grid: positions the page's arrow at the
// selected row of Grid (no enabling). Cells other than arrows: nothing.
void PositionPageArrow(TPageCell Cell, TDrawGrid* Grid);

// Registers every routine of this unit under the definitions' ids.
void RegisterRowCallbacks();
