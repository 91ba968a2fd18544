// Item tables: bulk updates and the rows of other tables that follow a row.
#include "project/utils/ProjectHost.h"
#include "project/items/UZUD_181_GridFields.h"
#include "project/items/UZUD_181_GridFields_impl.h"

using namespace gridfields;

namespace {


// The answer state of one walk that deletes or unlinks linked rows.
struct TUnlinkState {
  TQuestionProc Question; // empty: unlink only
  int32_t LastAnswer = 0;
};

// Deletes the row on a yes answer, else sets its id to 0; the walk goes on.
bool UnlinkOrDelete(TMainStream_Info& Table, int32_t IdFieldIndex, int32_t Row,
                    TUnlinkState& State) {
  TMFldStream& t = *Table.Stream;
  if (!State.Question) {
    t.SetInteger(IdFieldIndex, Row, 0);
    return true;
  }
  if (State.LastAnswer != qaYesToAll && State.LastAnswer != qaNoToAll) {
    int32_t nf = FieldIndex(Table, Table.NameField);
    State.LastAnswer = State.Question(nf >= 0 ? t.GetString(nf, Row) : Str());
  }
  if (State.LastAnswer == qaYes || State.LastAnswer == qaYesToAll)
    t.DeleteRow(Row);
  else
    t.SetInteger(IdFieldIndex, Row, 0);
  return true;
}

TQuestionProc QuestionOf(uint32_t Flags) {
  if (Flags & alrAskShortcut) return ProjectHost.ConfirmShortcutDelete;
  if (Flags & alrAskExecution) return ProjectHost.ConfirmExecutionDelete;
  return TQuestionProc();
}

} // namespace

void BeginTableUpdate(TMainStream_Info& Table) {
  if (!Table.Stream) return;
  for (int32_t i = 1; i < Table.Stream->ListenerCount(); ++i)
    Table.Stream->SetListenerLock(i, true);
}

void EndTableUpdate(TMainStream_Info& Table) {
  if (!Table.Stream) return;
  // In listener order: each delivers its merged call as it comes free.
  for (int32_t i = 1; i < Table.Stream->ListenerCount(); ++i)
    Table.Stream->SetListenerLock(i, false);
}

void BeginLinkedTablesUpdate(TMainStream_Info& FolderTable) {
  for (TLinkedItemsInfo& l : FolderTable.LinkedItems)
    if (l.Table) BeginTableUpdate(*l.Table);
}

void EndLinkedTablesUpdate(TMainStream_Info& FolderTable) {
  for (TLinkedItemsInfo& l : FolderTable.LinkedItems)
    if (l.Table) EndTableUpdate(*l.Table);
}

void SetItemTableChangeHandler(TMainStream_Info& Table, TStreamHandlerProc Handler, void* Owner) {
  if (!Table.Stream) return;
  TStreamMethod m{Handler, Owner};
  if (Table.Stream->ListenerCount() >= 4)
    Table.Stream->SetListener(2, m);
  else
    AddTableListener(Table, m);
}

void SetItemTableViewHandler(TMainStream_Info& Table, TStreamHandlerProc Handler, void* Owner) {
  SetListener0(Table, TStreamMethod{Handler, Owner});
}

void ForEachRowWithId(TMainStream_Info& Table, int32_t Slot, int32_t Id, uint32_t Flags,
                      void* Data, const TLinkedRowProc& Callback) {
  const int32_t f = SlotFieldIndex(Table, Slot);
  if (f < 0 || !Callback) return;
  TMFldStream& t = *Table.Stream;
  auto matches = [&](int32_t Row, int32_t& Found) {
    Found = t.GetInteger(f, Row);
    return Id < 0 ? Found != 0 : Found == Id;
  };
  TUpdateScope scope(Table);
  int32_t found = 0;
  if (Flags & 0x80000000u) {
    for (int32_t r = t.RowCount() - 1; r >= 0; --r) {
      if (r >= t.RowCount() || !matches(r, found)) continue;
      if (!Callback(Table, f, r, Data, found)) return;
    }
    return;
  }
  for (int32_t r = 0; r < t.RowCount();) {
    if (!matches(r, found)) {
      ++r;
      continue;
    }
    const int32_t before = t.RowCount();
    if (!Callback(Table, f, r, Data, found)) return;
    if (t.RowCount() >= before) ++r; // after a delete the next row stands here
  }
}

void ApplyToLinkedRows(TMainStream_Info& Table, int32_t Slot, int32_t Id, uint32_t Flags) {
  TUnlinkState state;
  state.Question = QuestionOf(Flags);
  ForEachRowWithId(Table, Slot, Id, 0, nullptr,
                   [&state](TMainStream_Info& T, int32_t F, int32_t Row, void*, int32_t) {
                     return UnlinkOrDelete(T, F, Row, state);
                   });
}

void ApplyMarkedIdsToLinkedRows(TMainStream_Info& Source, int32_t SourceSlot,
                                TMainStream_Info& Table, int32_t Slot, uint32_t Flags) {
  TLinkId_Info* src = IdSlot(Source, SourceSlot);
  if (!src || RangeSetCount(src->MarkedIds[0]) == 0 || !IsIdSlotActive(Table, Slot)) return;
  const TRangeSet marked = src->MarkedIds[0];
  TUnlinkState state;
  state.Question = QuestionOf(Flags);
  SuspendIdSlot(Table, Slot);
  try {
    // One pass over the dependent rows instead of one per marked id.
    ForEachRowWithId(Table, Slot, -1, 0, nullptr,
                     [&](TMainStream_Info& T, int32_t F, int32_t Row, void*, int32_t Found) {
                       TRangeFind where;
                       FindRange(marked, Found, where);
                       return where.Range ? UnlinkOrDelete(T, F, Row, state) : true;
                     });
  } catch (...) {
    ResumeIdSlot(Table, Slot);
    throw;
  }
  ResumeIdSlot(Table, Slot);
  DeleteMarkedIdTexts(Source, SourceSlot);
  ResetMarkSet(src->MarkedIds[0]);
  ResetMarkSet(src->MarkedRows[0]);
}

void SetLinkedPathForId(TMainStream_Info& Table, const Str& Path, int32_t Id, const Str& IdField) {
  const int32_t f = FieldIndex(Table, IdField);
  const int32_t p = FieldIndex(Table, kLinkLinked());
  if (f < 0 || p < 0) return;
  TMFldStream& t = *Table.Stream;
  for (int32_t r = 0; r < t.RowCount(); ++r)
    if (t.GetInteger(f, r) == Id) t.SetString(p, r, Path);
}

void SetLinkedGroupsForId(TMainStream_Info& Table, const Str& Groups, int32_t Id,
                          const Str& IdField) {
  const int32_t f = FieldIndex(Table, IdField);
  if (f < 0 || !ProjectHost.SetItemGroups) return;
  TMFldStream& t = *Table.Stream;
  for (int32_t r = 0; r < t.RowCount(); ++r)
    if (t.GetInteger(f, r) == Id) ProjectHost.SetItemGroups(&t, r, Groups);
}

bool DeleteOrUnlinkRowsForId(TMainStream_Info& Table, int32_t Id, const Str& IdField,
                             const Str& NameField, const TQuestionProc& Question,
                             TLinkedDeleteQuestion& State, bool CanVeto) {
  const int32_t f = FieldIndex(Table, IdField);
  if (f < 0) return true;
  TMFldStream& t = *Table.Stream;
  const int32_t nf = FieldIndex(Table, NameField);
  TSearchLocator loc;
  int32_t row = -1;
  while (t.FindIntegerFrom(f, row, &loc, Id)) {
    if (State.Asking && State.LastAnswer != qaYesToAll && State.LastAnswer != qaNoToAll) {
      if (Table.Grid) Table.Grid->SetCurrentCell(Table.Grid->Col(), row + Table.HeaderRows);
      // Without a question there is no answer, and no row goes without one.
      State.LastAnswer = Question ? Question(nf >= 0 ? t.GetString(nf, row) : Str()) : qaNoToAll;
    }
    if (State.LastAnswer == qaCancel) {
      State.Cancelled = true;
      break;
    }
    if (State.LastAnswer == qaNoToAll) break;
    if (State.LastAnswer == qaYes || State.LastAnswer == qaYesToAll) {
      if (t.DeleteRow(row)) {
        loc.Row = row; // the next row now stands here
        loc.Left = -1;
      }
    }
  }
  // A cancelled walk leaves the rest linked only when the deletion that
  // started it is vetoed; otherwise they would name a file that is gone.
  if (!(State.Cancelled && CanVeto)) {
    TSearchLocator rest;
    while (t.FindIntegerFrom(f, row, &rest, Id)) t.SetInteger(f, row, 0);
  }
  return !State.Cancelled;
}

namespace {

bool SyncDependents(TMFldStream& Files, uint32_t Flags, int32_t Row, TMainStream_Info& Dependents,
                    const Str& IdField, const Str& NameField, const TQuestionProc& Question,
                    bool* Veto) {
  if (!(Flags & (scModified | scDeleteQuery)) || !Files.IsValidRow(Row)) return true;
  const int32_t id = Files.GetIntegerByName(IdField, Row);
  if (id == 0) return true;
  if (Flags & scModified) {
    SetLinkedPathForId(Dependents, Files.GetStringByName(kFullOutPath(), Row), id,
                       IdField);
    if (ProjectHost.GetItemGroups) {
      Str groups;
      ProjectHost.GetItemGroups(&Files, Row, groups);
      SetLinkedGroupsForId(Dependents, groups, id, IdField);
    }
  }
  if (!(Flags & scDeleteQuery)) return true;
  TLinkedDeleteQuestion state; // asking, answer preset to yes
  bool ok = DeleteOrUnlinkRowsForId(Dependents, id, IdField, NameField, Question, state,
                                    Veto != nullptr);
  if (!ok && Veto) *Veto = false;
  return ok;
}

} // namespace

bool SyncLinksOfFile(TMFldStream& Files, uint32_t Flags, int32_t Row, TMainStream_Info& Links,
                     bool* Veto) {
  return SyncDependents(Files, Flags, Row, Links, kFileLinkId(), kCaption(),
                        ProjectHost.ConfirmShortcutDelete, Veto);
}

bool SyncExecutionsOfFile(TMFldStream& Files, uint32_t Flags, int32_t Row,
                          TMainStream_Info& Executions, bool* Veto) {
  return SyncDependents(Files, Flags, Row, Executions, kFileExecId(),
                        kLinkLinked(), ProjectHost.ConfirmExecutionDelete, Veto);
}

TUpdateScope::TUpdateScope(TMainStream_Info& T) : Table(T) {
  BeginTableUpdate(Table);
}

TUpdateScope::~TUpdateScope() noexcept(false) {
  EndTableUpdate(Table);
}
