#pragma once
// Change notification of item tables. Every table has four listeners,
// called in this order: the list's per-row handler (never suspended; it
// records marks in the id slots), the project-modified hook, the list's own
// handler and the grid handler. Bulk changes suspend all but the first and
// deliver one merged notification at the end. The walks here keep rows of
// other tables (shortcuts, executions, the cabinets' files and groups)
// consistent with the rows they name.
#include <cstdint>
#include <functional>

#include "project/items/UZUD_181_GridFields_tables.h"

// A pure view notification: a filter changed, no data did.
constexpr uint32_t scViewChanged = 0x10000;

// Answers of the questions about linked rows.
enum : int32_t {
  qaYes = 11,
  qaYesToAll = 12,
  qaNoToAll = 14,
  qaCancel = 15,
};

void BeginTableUpdate(TMainStream_Info& Table);
void EndTableUpdate(TMainStream_Info& Table);
// Both for each dependent table of a folder table.
void BeginLinkedTablesUpdate(TMainStream_Info& FolderTable);
void EndLinkedTablesUpdate(TMainStream_Info& FolderTable);
// All listeners but the first into (On) or out of the updating state.
inline void SetListenersUpdating(TMainStream_Info& Table, bool On) {
  if (On)
    BeginTableUpdate(Table);
  else
    EndTableUpdate(Table);
}

// The list's view handler: listener 0 (the per-row handler). The list's
// own handlers join before the grid handler (AddTableListener).
void SetItemTableViewHandler(TMainStream_Info& Table, TStreamHandlerProc Handler, void* Owner);

// Called for each row whose id matches; false stops the walk.
using TLinkedRowProc = std::function<bool(TMainStream_Info& Table, int32_t FieldIndex,
                                          int32_t Row, void* Data, int32_t FoundId)>;
// Walks the rows whose id in Slot equals Id (any non-zero id for Id < 0)
// inside one bulk update; Flags bit 31 walks backwards. Going forwards, a
// callback that deleted rows sees the row that moved into the same place.
void ForEachRowWithId(TMainStream_Info& Table, int32_t Slot, int32_t Id, uint32_t Flags,
                      void* Data, const TLinkedRowProc& Callback);

// Flags of ApplyToLinkedRows: which question asks before a row goes.
constexpr uint32_t alrAskShortcut = 0x1;
constexpr uint32_t alrAskExecution = 0x2;
// Every row bound to Id is deleted or unlinked (id 0): deleted only on a
// yes answer; without a question only unlinked. Yes to all and no to all
// hold for the rest of the walk.
void ApplyToLinkedRows(TMainStream_Info& Table, int32_t Slot, int32_t Id, uint32_t Flags);

void SetLinkedPathForId(TMainStream_Info& Table, const Str& Path, int32_t Id, const Str& IdField);
void SetLinkedGroupsForId(TMainStream_Info& Table, const Str& Groups, int32_t Id,
                          const Str& IdField);
