#pragma once
// Views of item tables: the current row, the selected rows (as grid rows,
// data rows and records) and the filters that hide rows from the grid: a
// folder filter, a bitness filter on @FLD@3264 and a setup-group filter.
// View 0 is the grid's; its filtered count is the grid's data row count.
#include <cstdint>
#include <functional>

#include "project/items/UZUD_181_GridFields_tables.h"

bool IsViewFilterActive(const TMainStream_Info& Table, int32_t View);
// -1 outside the view (also for rows added since the last rebuild).
int32_t ViewRowToDataRow(const TMainStream_Info& Table, int32_t View, int32_t Row);
int32_t DataRowToViewRow(const TMainStream_Info& Table, int32_t View, int32_t Row);
bool IsDataRowVisible(const TMainStream_Info& Table, int32_t View, int32_t Row);
int32_t GetViewRowCount(const TMainStream_Info& Table, int32_t View);
bool TableHasRows(const TMainStream_Info& Table);

void SetViewRows(TMainStream_Info& Table, int32_t View, int32_t From, int32_t To);
void SelectAllViewRows(TMainStream_Info& Table, int32_t View);
void UpdateViewFromGrid(TMainStream_Info& Table, int32_t View);
void UpdateGridView(TGridPort& Grid);
void SelectTableRows(TMainStream_Info& Table, int32_t From, int32_t To, int32_t View);
void RestoreGridSelection(TMainStream_Info& Table, int32_t View);
// The grid handler (listener 3) of the grid bound to RecordTable.
void UpdateGridSelection(TMMemStream* RecordTable, uint32_t Flags);

// What a selection scan hands its callback with each row.
struct TGridSelScanInfo {
  int32_t FieldIndex;
  Str Text4, Text3, Text2, Text1;
  int32_t Value2, Value1;
  void* Data;
};
using TGridSelScanProc = std::function<bool(TMFldStream* Stream, TGridSelScanInfo& Info,
                                            int32_t Row)>;
// Inside one bulk update: sends NotifyFlags (when not 0), then calls
// Callback for every selected row: Mode bit 0 the data rows, else the grid
// rows; Mode < 0 from the last to the first. A false answer stops.
void ScanSelectedRows(TMainStream_Info& Table, int32_t View, const TGridSelScanProc& Callback,
                      uint32_t NotifyFlags, int32_t Mode, void* Data, int32_t Value1,
                      int32_t Value2, const Str& Text1, const Str& Text2, const Str& Text3,
                      const Str& Text4, const Str& FieldName);

void SelectGridRows(TGridPort& Grid, int32_t First, int32_t Count);
void SelectAllGridRows(TGridPort& Grid);
bool IsRowSelected(const TViewRowList& Rows, int32_t Row);
inline bool RowInViewSelection(const TViewRowList& Rows, int32_t Row) {
  return IsRowSelected(Rows, Row);
}

void SetViewListFilter(TMainStream_Info& Table, int32_t View, bool On);
bool SetViewMaskFilter(TMainStream_Info& Table, int32_t View, int32_t Mask, bool On);
bool SetViewGroupFilter(TMainStream_Info& Table, int32_t View, const Str& Groups, bool On);
bool IsViewListFiltered(const TMainStream_Info* Table, int32_t View);
inline bool ViewFilterOn(const TMainStream_Info* Table, int32_t View) {
  return IsViewListFiltered(Table, View);
}
// Hides rows of the other bitness (Mode as the mask) unless Filter is
// false; true when the view's current data row changed.
bool FilterTableView(TMainStream_Info& Table, int32_t View, int32_t Mode, bool Filter);
void RebuildViewFilter(TMainStream_Info& Table, int32_t View);
void RebuildViewIfNeeded(TMainStream_Info& Table, int32_t View, uint32_t Flags);
void UpdateViewFieldFlag(TMainStream_Info& Table, int32_t View, uint32_t Flags,
                         int32_t FieldIndex);
void ShowTableColumn(TMainStream_Info& Table, const Str& FieldName, bool Visible);

// Flags of FindFlaggedRow.
constexpr uint32_t ffrAllMatch = 0x1;
constexpr uint32_t ffrVisibleOnly = 0x10000;
constexpr uint32_t ffrViewRows = 0x20000;
constexpr uint32_t ffrResultAsViewRow = 0x40000;
int32_t FindFlaggedRow(const TMainStream_Info& Table, int32_t View, const Str& FieldName,
                       uint32_t Flags, int32_t Mask, int32_t Last, int32_t First);
int32_t FindFlaggedSelectedRow(const TMainStream_Info& Table, int32_t View, const Str& FieldName,
                               uint32_t Flags, int32_t Mask);
int32_t FindFlaggedRowFrom(const TMainStream_Info& Table, int32_t View, int32_t First,
                           const Str& FieldName, int32_t Mask, int32_t Count);
int32_t FindFlaggedRowAll(const TMainStream_Info& Table, int32_t View, int32_t Mask,
                          const Str& FieldName);
// @FLD@IMINT of the files list, view 0.
int32_t FindFileByIMINT(const TMainStream_Info& Files, int32_t First, int32_t Count,
                        int32_t Mask);
int32_t OrFieldExceptRow(const TMFldStream& RecordTable, const Str& FieldName, int32_t Row);

bool SelectionHasIMINT256(const TMainStream_Info& Table, int32_t View);
bool SelectionHasIMINT512(const TMainStream_Info& Table, int32_t View);
bool SelectionHasState6(const TMainStream_Info& Table, int32_t View);
// A selected row whose @FLD@State has a bit of Mask (the test of bit 1
// is Mask 1).
bool SelectionHasState(const TMainStream_Info& Table, int32_t View, uint32_t Mask);
bool SelectionNotAllState7(const TMainStream_Info& Table, int32_t View);
// Whether a selected data row is among the rows that the integer search of
// FieldName finds for Value with the search options Mask (0 equality,
// fsBitsShared a common bit, fsBitsDisjoint no common bit).
bool SelectionHasFieldBits(const TMainStream_Info& Table, int32_t View, const Str& FieldName,
                           uint32_t Mask, int32_t Value);
// False for an empty value; else whether a row whose FieldName equals Value
// (either case) lies outside the view's selected data rows.
bool ValueUsedOutsideSelection(const TMainStream_Info& Table, int32_t View, const Str& FieldName,
                               const Str& Value);
