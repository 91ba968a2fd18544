// Item tables: bulk updates and the rows of other tables that follow a row.
#include "project/utils/ProjectHost.h"
#include "project/items/UZUD_181_GridFields.h"
#include "project/items/UZUD_181_GridFields_impl.h"

using namespace gridfields;

namespace {

// The owner's question about a linked row (its name text in, an answer
// code out).
using TQuestionProc = std::function<int32_t(const Str& Name)>;

// The answer state of one walk that deletes or unlinks linked rows.
struct TUnlinkState {
  TQuestionProc Question; // empty: unlink only
  // Kept from row to row, so that a yes-to-all or no-to-all answer settles the remaining rows
  // without another question.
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
    // A table without its name field still asks, with an empty name.
    int32_t nf = FieldIndex(Table, Table.NameField);
    State.LastAnswer = State.Question(nf >= 0 ? t.GetString(nf, Row) : Str());
  }
  // Any answer other than the two yes codes keeps the row and only clears its link.
  if (State.LastAnswer == qaYes || State.LastAnswer == qaYesToAll)
    t.DeleteRow(Row);
  else
    t.SetInteger(IdFieldIndex, Row, 0);
  return true;
}

// The shortcut question wins when both flags are set. With neither, the empty result makes the
// walk unlink without asking.
TQuestionProc QuestionOf(uint32_t Flags) {
  if (Flags & alrAskShortcut) return ProjectHost.ConfirmShortcutDelete;
  if (Flags & alrAskExecution) return ProjectHost.ConfirmExecutionDelete;
  return TQuestionProc();
}

} // namespace

// Starts at 1, so listener 0, the view handler, stays unlocked during the update.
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

// Locks the tables linked to the folder table, not the folder table itself. LinkedItems must stay
// the same until the matching end call, or a table would stay locked.
void BeginLinkedTablesUpdate(TMainStream_Info& FolderTable) {
  for (TLinkedItemsInfo& l : FolderTable.LinkedItems)
    if (l.Table) BeginTableUpdate(*l.Table);
}

void EndLinkedTablesUpdate(TMainStream_Info& FolderTable) {
  for (TLinkedItemsInfo& l : FolderTable.LinkedItems)
    if (l.Table) EndTableUpdate(*l.Table);
}

// Takes over listener 0, the one that bulk updates do not lock.
void SetItemTableViewHandler(TMainStream_Info& Table, TStreamHandlerProc Handler, void* Owner) {
  SetListener0(Table, TStreamMethod{Handler, Owner});
}

// A negative Id matches any row whose id is not 0, and the callback gets the id found. The top bit
// of Flags walks from the last row up; a callback returning false ends the walk.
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
      // The callback may delete several rows. If 5 rows shrink to 2 at row 4, rows 3 and 2 are
      // skipped and the walk resumes at row 1.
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
    // If row 2 of 5 is deleted, the count drops to 4 and row 2 is looked at again; otherwise the
    // walk moves on.
    const int32_t before = t.RowCount();
    if (!Callback(Table, f, r, Data, found)) return;
    if (t.RowCount() >= before) ++r; // after a delete the next row stands here
  }
}

// One answer state serves the whole call, so a to-all answer does not carry over to the next call.
// Flags only selects the question; the walk runs forward.
void ApplyToLinkedRows(TMainStream_Info& Table, int32_t Slot, int32_t Id, uint32_t Flags) {
  TUnlinkState state;
  state.Question = QuestionOf(Flags);
  ForEachRowWithId(Table, Slot, Id, 0, nullptr,
                   [&state](TMainStream_Info& T, int32_t F, int32_t Row, void*, int32_t) {
                     return UnlinkOrDelete(T, F, Row, state);
                   });
}

// Compares ids exactly, so a negative Id is no wildcard here. It opens no update scope of its own.
void SetLinkedPathForId(TMainStream_Info& Table, const Str& Path, int32_t Id, const Str& IdField) {
  const int32_t f = FieldIndex(Table, IdField);
  const int32_t p = FieldIndex(Table, kLinkLinked());
  if (f < 0 || p < 0) return;
  TMFldStream& t = *Table.Stream;
  for (int32_t r = 0; r < t.RowCount(); ++r)
    if (t.GetInteger(f, r) == Id) t.SetString(p, r, Path);
}

// Leaves the change to the host's hook and does nothing when none is set.
void SetLinkedGroupsForId(TMainStream_Info& Table, const Str& Groups, int32_t Id,
                          const Str& IdField) {
  const int32_t f = FieldIndex(Table, IdField);
  if (f < 0 || !ProjectHost.SetItemGroups) return;
  TMFldStream& t = *Table.Stream;
  for (int32_t r = 0; r < t.RowCount(); ++r)
    if (t.GetInteger(f, r) == Id) ProjectHost.SetItemGroups(&t, r, Groups);
}

// Keeps a reference, so the table must outlive the scope.
TUpdateScope::TUpdateScope(TMainStream_Info& T) : Table(T) {
  BeginTableUpdate(Table);
}

TUpdateScope::~TUpdateScope() noexcept(false) {
  EndTableUpdate(Table);
}
