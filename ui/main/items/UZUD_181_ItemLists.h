// The item lists of the main window: the six grids of files, temporary
// files, shortcuts, registry values, INI entries and executions with their
// cell marks, mouse handlers, popups, list commands, command enabling,
// status panels and row-changed refresh. The members of TFormMain are in
// its section "Item lists: grids, commands, popups, status".
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "text/strings.h"

struct TMainStream_Info;
struct ColumnAttributes;

// Calls into other areas, with plain defaults (nothing / neutral).
struct TItemListsHost {
  // The row's display icon recomputed (@FLD@DspIconList, @FLD@DspIconIx).
  std::function<void(TMainStream_Info* Table, int32_t Row)> UpdateFileItemIcon;
  // The image list a stored 32-bit id names; null when none.
  std::function<void*(int32_t Id)> ImageListOfId;
  // The execution-time filter of the executions list (PUExecTimes rule).
  std::function<int32_t()> ExecutionTimeFilter;
  // The move dialog of a list's properties panel (Kind 0..3).
  std::function<void(int32_t Kind)> MoveSelectedToFolder;
};
extern TItemListsHost ItemListsHost;
void ResetItemListsHost();

// The rule of "Delete" in the execution-times popup: an execution is
// selected and the list shows one of the times before / after item
// installation or uninstallation (32, 64, 0x2000, 0x4000).
bool ExecTimesDeleteAllowed();

// ---- Per-cell callbacks of the item tables ----
bool IsUnboundLink(const TMainStream_Info& Table, int32_t Row);
bool IsUnboundExecution(const TMainStream_Info& Table, int32_t Row);
bool IsOwnTempFileField(const TMainStream_Info& Table, const Str& FieldName, int32_t Row);
// Grey text (RGB 128, 128, 128) for the group cells and the linked-path
// cell of a shortcut / execution bound to a file.
void LinkedLinkCellColour(const TMainStream_Info& Table, const Str& FieldName, int32_t DataRow,
                          int32_t Col, uint32_t& TextColour);
void LinkedExecCellColour(const TMainStream_Info& Table, const Str& FieldName, int32_t DataRow,
                          int32_t Col, uint32_t& TextColour);
// The package mark of column 0 (only with IDEPlus64 on). Rect is the cell.
uint32_t DrawPackageMark(const TMainStream_Info& Table, HDC DC, const RECT& Rect, int32_t DataRow,
                         int32_t Col, bool IDEPlus64);
// The state, bound-item, cabinet and 64-bit marks; the result tells the
// cell painter what more to draw (1 icon and text, 3 icon only, 0 text).
uint32_t DrawItemCellMarks(const TMainStream_Info& Table, const ColumnAttributes& Attributes,
                           const Str& FieldName, HDC DC, const RECT& Rect, int32_t DataRow,
                           int32_t Col, bool IDEPlus64);
// The shared pictures: 12x12 state icons (offsets 0, 12, 24, 84, 96), the
// package marks (10 / 20 / 0), the cabinet mark 8x8 and the 64-bit mark
// 7x7; a memory DC with the picture selected.
HDC ItemMarkBitmapDC(int32_t Which); // 0 grid, 1 3264, 2 cabinet, 3 pe64

// The selected data rows of view 0.
std::vector<int32_t> SelectedDataRows(const TMainStream_Info& Table);
// Deletes the rows listed in the view from Last down to First (through the
// view; negative or too large Last: the last listed row) in one pass.
int32_t DeleteListedRows(TMainStream_Info& Table, int32_t First, bool ThroughView, int32_t Last);
