#pragma once
// Change notification of item tables. Every table has four listeners,
// called in this order: the list's per-row handler (never suspended; it
// records marks in the id slots), the project-modified hook, the list's own
// handler and the grid handler. Bulk changes suspend all but the first and
// deliver one merged notification at the end. The walks here keep rows of
// other tables (shortcuts, executions) consistent with the files they name.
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

// The list's own handler (listener 2): replaces the one installed, or is
// put before the grid handler. The view handler is listener 0.
void SetItemTableChangeHandler(TMainStream_Info& Table, TStreamHandlerProc Handler, void* Owner);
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
// The same for every id marked for deletion in Source's slot, in one walk
// over Table (the list handler's step after a bulk delete): the slot of
// Table is suspended meanwhile, the texts of the marked ids are deleted
// and the marks cleared.
void ApplyMarkedIdsToLinkedRows(TMainStream_Info& Source, int32_t SourceSlot,
                                TMainStream_Info& Table, int32_t Slot, uint32_t Flags);

void SetLinkedPathForId(TMainStream_Info& Table, const Str& Path, int32_t Id, const Str& IdField);
void SetLinkedGroupsForId(TMainStream_Info& Table, const Str& Groups, int32_t Id,
                          const Str& IdField);

// Answer state shared by the rows of one file (and of several files when
// the caller keeps it): whether to ask, the last answer (11 to start), and
// whether the deletion that started the walk can still be vetoed.
struct TLinkedDeleteQuestion {
  bool Asking = true;
  int32_t LastAnswer = qaYes;
  bool Cancelled = false;
};
using TQuestionProc = std::function<int32_t(const Str& Name)>;
// Deletes or unlinks the rows whose IdField equals Id, asking Question per
// row until yes to all or no to all. On cancel: false; the remaining rows
// keep their id when CanVeto (the caller vetoes the deletion), else they
// are unlinked. Without a question no row is deleted, only unlinked.
bool DeleteOrUnlinkRowsForId(TMainStream_Info& Table, int32_t Id, const Str& IdField,
                             const Str& NameField, const TQuestionProc& Question,
                             TLinkedDeleteQuestion& State, bool CanVeto);

// Per-file upkeep of the shortcuts and executions that point at a file
// row: on 512 the file's full output path and groups go to them; on 16
// (the file is about to go) they are deleted or unlinked after a question.
// Veto is the delete query's answer: a cancelled question clears it, so
// that the file and its links stay as they are.
bool SyncLinksOfFile(TMFldStream& Files, uint32_t Flags, int32_t Row, TMainStream_Info& Links,
                     bool* Veto = nullptr);
bool SyncExecutionsOfFile(TMFldStream& Files, uint32_t Flags, int32_t Row,
                          TMainStream_Info& Executions, bool* Veto = nullptr);
