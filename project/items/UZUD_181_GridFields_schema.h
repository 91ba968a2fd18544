#pragma once
// The schema of a loaded table brought to its definition, the shared edit
// table of the item dialogs, and the snapshots taken before a dialog.
#include <cstdint>
#include <functional>
#include <memory>

#include "project/items/UZUD_181_GridFields_defs.h"

// ---- Schema adjustment ----
using TTableProc = std::function<void(TMainStream_Info& Table)>;
// Brings the fields of a loaded table to its definition: every field of
// the definition (and every name of StoredNames, field 0 of its rows) is
// there with its attributes, a stored column width kept; a missing one is
// inserted at its place (with UpdateLists also its column-list lines);
// every other field goes, except the stored names and, when no names are
// given, the group columns (BASE and the group fields after it). Returns
// the fields deleted.
// A stored name takes the attributes of the definition's field of that
// name, else those of BASE (a group column looks like BASE), else none.
int32_t SyncTableSchema(TMainStream_Info& Table, bool UpdateLists, const TMFldStream* StoredNames,
                        const TTableProc& After = nullptr, const TTableProc& Before = nullptr);

// ---- The shared edit table ----
extern TMainStream_Info EditTable;
// An empty table with Source's schema, key field, definition, column order,
// view filters and id slots; EditSource := Source.
void BeginEditTable(TMainStream_Info& Source);
// Gives the id slots back to the source (ids handed out while editing stay
// taken) and frees the edit table. Its rows own their cells (texts by
// reference, buffers and objects their own), so nothing is cleared first:
// ZeroRoutines is kept for the callers and changes nothing.
void EndEditTable(bool ZeroRoutines);
// Inserts copies of the edit rows at row At of Target (-1: the end); the
// first row, -1 when the edit table is empty.
int32_t InsertEditRows(TMainStream_Info& Target, int32_t At);
// The named cell of edit row 0 into Row (same type required).
bool CopyFromEditTable(TMainStream_Info& Table, const Str& FieldName, int32_t Row);

// ---- Snapshots ----
// Copies of a table's records (and of its folder table's, for the four
// lists that have one).
struct TTableSnapshot {
  std::unique_ptr<TMFldStream> Records, FolderRecords;
  TMainStream_Info* Folder = nullptr;
};
// A copy of a record table, cell by cell, in the same physical and row order.
std::unique_ptr<TMFldStream> CopyRecordTable(const TMFldStream& Source);
void SnapshotTable(TMainStream_Info& Table, TTableSnapshot& Pair);
// With Result 21 (cancelled) the copies go back into their tables (bound to
// the same grid and listeners, flag 8 sent); the copies are freed always.
void RestoreTableSnapshot(TMainStream_Info& Table, TTableSnapshot& Pair, int32_t Result);
