#pragma once
// Rows and fields of item tables through their grids, the grid's columns,
// the status-bar counts of the lists and a few table helpers of the builder.
// A grid row becomes a record-table row by subtracting the header rows,
// without any view mapping unless a routine says so.
#include <cstdint>
#include <memory>

#include "project/items/UZUD_181_GridFields_tables.h"

// ---- Binding and grid shape ----
TMainStream_Info* GetGridTable(const TGridPort* Grid);
TMFldStream* GetGridRecordTable(const TGridPort* Grid);
int32_t GetGridRowCount(const TGridPort* Grid);
// Column widths from the field attributes (-1 for hidden fields); an empty
// or unknown ColumnOrder line stops with a warning.
void SetupGridColumns(TMainStream_Info& Table);
void StoreGridColumnWidths(TMainStream_Info& Table);
void SetGridColumnCount(TGridPort& Grid, int32_t N);
void InvalidateTableGrid(const TMainStream_Info& Table);
void InvalidateTableCell(const TMainStream_Info& Table, int32_t Col, int32_t Row);
void InvalidateTableColumn(const TMainStream_Info& Table, int32_t Col);
void InvalidateTableRows(const TMainStream_Info& Table, int32_t From, int32_t To);
void InvalidateDataRows(const TMainStream_Info& Table);

// ---- Current row ----
int32_t GetGridCurrentRow(const TGridPort* Grid);
int32_t GetTableCurrentRow(const TMainStream_Info& Table);
int32_t GetGridCurrentDataRow(const TGridPort* Grid);
void SelectTableRow(TMainStream_Info& Table, int32_t Row);
void SelectGridRow(TGridPort& Grid, int32_t Row);
void GoToGridRow(TGridPort& Grid, int32_t Row);

// ---- Fields ----
void GetTableField(const TMainStream_Info& Table, const Str& FieldName, int32_t Row, Str& Text);
void GetTableFieldAtGridRow(const TMainStream_Info& Table, const Str& FieldName, int32_t GridRow,
                            Str& Text);
void GetCurrentField(const TMainStream_Info& Table, const Str& FieldName, Str& Text);
void GetGridCurrentField(const TGridPort* Grid, const Str& FieldName, Str& Text);
void SetTableField(TMainStream_Info& Table, const Str& FieldName, int32_t Row, const Str& Text);
void SetTableFieldAtGridRow(TMainStream_Info& Table, const Str& FieldName, int32_t GridRow,
                            const Str& Text);
void SetCurrentField(TMainStream_Info& Table, const Str& FieldName, const Str& Text);
void SetGridField(TGridPort* Grid, const Str& FieldName, int32_t GridRow, const Str& Text);
int32_t GetCurrentFieldInt(const TMainStream_Info& Table, const Str& FieldName);
void SetGridFieldInt(TGridPort* Grid, const Str& FieldName, int32_t GridRow, int32_t Value);
int32_t FindTableRow(TMainStream_Info& Table, int32_t FieldIndex, const Str& Text);
int32_t FindGridRowByField(TGridPort* Grid, const Str& FieldName, const Str& Text);

// ---- Rows ----
int32_t AppendTableRow(TMainStream_Info& Table);
int32_t AppendGridRow(TGridPort* Grid);
// The new current row: Row, or the one before when Row was the last (never
// below 0); with Follow the grid moves to it. -1 when nothing was deleted.
int32_t DeleteTableRow(TMainStream_Info& Table, int32_t Row, bool Follow);
int32_t DeleteCurrentRow(TMainStream_Info& Table);
int32_t DeleteGridCurrentRow(TGridPort* Grid);
bool MoveTableRow(TMainStream_Info& Table, int32_t FromGridRow, int32_t ToGridRow);
bool MoveGridCurrentRow(TGridPort* Grid, int32_t Delta);
// 0 without rows; else 1, +8 two or more rows, +2 not the first row, +4
// neither before the first nor at or after the last.
uint32_t GetGridRowPositionFlags(const TGridPort* Grid);
// Cells are copied only between fields of the same type.
bool CopyFieldCell(TMFldStream& Target, const TMFldStream& Source, const Str& FieldName,
                   int32_t TargetRow, int32_t SourceRow);
void CopyMatchingFields(const TMFldStream& Source, TMFldStream& Target, int32_t SourceRow,
                        int32_t TargetRow);

// ---- Bulk helpers of the builder ----
// Every row removed (listeners notified).
void EmptyItemTable(TMainStream_Info& Table);
// The record table re-sorted and every listener told it changed.
void RefreshItemTable(TMainStream_Info& Table);
void RefreshAllItemTables();
// View 0 of every table rebuilt and announced (never marks modified).
void RefreshAllItemViews();
void SyncTableCurrentRow(TMainStream_Info& Table);
std::unique_ptr<TMLineStream> NewScratchLineList();

// ---- Status bar of a list ----
struct TStatusBarItemsInfo {
  TMainStream_Info* Table = nullptr;
  bool WithSize = false;
  int32_t Count = 0, ShownCount = 0, SelCount = 0;
  double CountSize = 0, ShownSize = 0, SelSize = 0;
  Str CountFormat, ShownFormat, SelFormat; // %d the count, %s the size
  Str CountText, ShownText, SelText;
};
double SumFileSizes(const TMainStream_Info& Table, int32_t FromRow, int32_t ToRow,
                    bool VisibleOnly);
double SumSelectedFileSizes(TMainStream_Info& Table);
void UpdateStatusCountText(TStatusBarItemsInfo& Info);
void UpdateStatusShownText(TStatusBarItemsInfo& Info);
void UpdateStatusSelectedText(TStatusBarItemsInfo& Info);
// Path order (ComparePathCells) for @FLD@FileDir and @FLD@RegKey of the
// given tables, kept when the tables are loaded again.
void SetPathComparers(std::initializer_list<TMainStream_Info*> Tables);
// The same for the project's tables: files, temporary files, shortcuts and
// registry values.
void SetPathComparers();

// ---- Small table helpers of the settings ----
// A special system change shows its kind and name: @FLD@DisplayName and
// @FLD@TypeS from @FLD@TypeI and @FLD@SysChgS1.
void UpdateSysChangeDisplay(TMainStream_Info& Table, int32_t Row);
// A Value beginning (either case) with the opening delimiter and "@COMMON_".
bool HasCommonFolderVars(const TMainStream_Info& Table);
// «@COMMON_X» becomes «@X» in Value of FolderTable and @FLD@FileDir of
// FileTable; FileTable then reports a view change.
void RemoveCommonFolderPrefix(TMainStream_Info& FolderTable, TMainStream_Info& FileTable);
