#pragma once
// The main window's watch over the project's tables beside the variable
// pages: bulk suspension of their listeners, the folder tables' deferred
// refresh, the listeners of the languages, extension cabinets and updating
// versions, and the row metrics and cursor of the item grids.
#include <cstdint>

class TComponent;
class TDrawGrid;
class TItemGrid;
class TFormMain;
struct TMainStream_Info;

// All listeners but the first (the view listener) of the four folder
// tables, or of every item table of the project, into (On) or out of the
// updating state. Calls nest: every On needs its Off; the Off delivers one
// merged notification per table.
void SetFolderTablesUpdating(bool On);
void SetAllTablesUpdating(bool On);

// A folder table whose tree is marked dirty rebuilds, at its next change
// notification outside a bulk update, the variable name lists and its
// tree, once; a table not marked does nothing.
void MarkFolderTreeDirty(TMainStream_Info& Folders);
bool IsFolderTreeDirty(const TMainStream_Info& Folders);
// How many refreshes ran (diagnostics; each keeps how long it took).
int32_t FolderTreeRefreshCount(const TMainStream_Info& Folders);

// After rows came, went or were replaced (Flags): the grid's current row
// is its selection and the properties panel of ListKind shows it.
void ShowPanelOfCurrentRow(TMainStream_Info& Table, uint32_t Flags, int32_t ListKind);

// The listeners of the folder tables, the languages, the extension
// cabinets and the updating versions (start-up, once).
void BindTableWatchers(TFormMain& Form);

// The row height of an item grid: 16 scaled to the screen, raised so that
// a line of the grid's text font with the widest data inset of the table's
// columns is never clipped.
int32_t ItemGridRowHeight(const TMainStream_Info& Table);
// Default row height as above, the first row and first column from the
// arguments scaled to the screen, then the columns from the table.
void SetupGridMetrics(TMainStream_Info& Table, int32_t FirstColWidth, int32_t FirstRowHeight);
// The header row of an item grid: 64 scaled to the screen, raised so that
// the longest vertical caption of its shown columns (group names included)
// is not clipped, up to 160 scaled.
int32_t ItemGridHeaderHeight(const TMainStream_Info& Table);
// The item grids (files, temporary files, links, registry, INI entries,
// executions, special system changes, embedded fonts): the first column 24
// wide with the 32/64-bit marks (IDEPlus64), else 14; the header row as
// above; then the columns from the table.
void SetupItemGridMetrics(TMainStream_Info& Table);
// The width a field's vertical header caption needs inside its frame and
// insets, one font height per line; 0 for a caption drawn level.
int32_t RotatedCaptionWidth(const TMainStream_Info& Table, int32_t Field);
// The width an item grid shows a field at: the stored width, widened to
// its vertical caption (group columns too); -1 for a hidden field.
int32_t ShownColumnWidth(const TMainStream_Info& Table, int32_t Field);
// Stores the widths of the grid's columns in the table, as
// StoreGridColumnWidths does, except that a column shown wider only for its
// caption keeps the width it had (the project's bytes stay as they were).
void StoreItemGridWidths(TMainStream_Info& Table);

// The cursor of a variable grid over a cell.
enum class TGridCursor { Default, Wait, RowMove };
TGridCursor GetVariableGridCursor(TDrawGrid* Grid, int32_t Col, int32_t Row);
// An item grid that shows that cursor.
TItemGrid* NewVariableGrid(TComponent* Owner);
