// Schema adjustment of loaded tables, the shared edit table of the item
// dialogs and the snapshots taken before a dialog.
#include "project/items/UZUD_181_GridFields_schema.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "project/items/UZUD_181_GridFields.h"
#include "project/items/UZUD_181_GridFields_impl.h"
#include "project/utils/UZUD_181_Utils_maps.h"

namespace {
// Adjusts the fields of a loaded table to its column definition, runs the one shared edit table
// and keeps restorable copies of tables. The schema sync inserts missing fields first and deletes
// surplus ones last, keeping the column lists in step on request. BeginEditTable must come before
// the calls that read edit rows, and EndEditTable hands the id slots back to the source table. A
// snapshot is taken into a pair that RestoreTableSnapshot either swaps back into the tables or
// drops.
int32_t DefinitionIndex(const ColumnDefinitionTable& D, const Str& Name) {
  for (int32_t i = 0; i < D.FieldCount; ++i)
    if (gridfields::SameName(Str(D.Fields[i].Name), Name)) return i;
  return -1;
}

int32_t ListIndex(const char* const* List, int32_t Count, const Str& Name) {
  if (!List) return -1;
  for (int32_t i = 0; i < Count; ++i)
    if (gridfields::SameName(Str(List[i]), Name)) return i;
  return -1;
}

int32_t FindListLine(TMLineStream* List, const Str& Name) {
  return List && !Name.Empty() ? List->FindLine(Name) : -1;
}

// The attribute record a name takes from the definition (null: none).
const ColumnAttributes* AttributesFor(const ColumnDefinitionTable& D, const Str& Name) {
  if (!D.Attributes) return nullptr;
  int32_t i = DefinitionIndex(D, Name);
  if (i < 0) i = DefinitionIndex(D, gridfields::kBase());
  // With neither the name nor BASE in the definition, record 0 is used, so null comes back only
  // when the definition has no attributes.
  return &D.Attributes[i < 0 ? 0 : i];
}
} // namespace

int32_t SyncTableSchema(TMainStream_Info& Table, bool UpdateLists, const TMFldStream* StoredNames,
                        const TTableProc& After, const TTableProc& Before) {
  if (!Table.Stream || !Table.Definition) return 0;
  if (Before) Before(Table);
  TMFldStream& t = *Table.Stream;
  const ColumnDefinitionTable& d = *Table.Definition;
  // Read before the extra size is set below: it tells attributes that were already in the table
  // from room that was only just made and holds no stored width.
  const bool hadExtra = t.ExtraSize() == int32_t(sizeof(ColumnAttributes));
  if (d.Attributes && !hadExtra) t.SetFieldExtraSize(int32_t(sizeof(ColumnAttributes)));
  const bool keepsAttributes = t.ExtraSize() == int32_t(sizeof(ColumnAttributes));

  std::vector<Str> stored;
  if (StoredNames && StoredNames->FieldCount() > 0)
    for (int32_t r = 0; r < StoredNames->RowCount(); ++r) {
      Str n = StoredNames->GetString(0, r);
      if (!n.Empty()) stored.push_back(n);
    }

  // Where a missing field goes: behind the nearest earlier field of the
  // definition that the table has (behind the group columns for BASE).
  auto insertAt = [&](int32_t DefIndex) {
    // If the definition runs A, B, C, D and the table has only A and C, D finds C at 1 and goes to
    // 2. Behind BASE at 4 with three group columns the place is 7; the lower bound of 1 covers a
    // BASE that is not counted as a group column.
    for (int32_t j = DefIndex - 1; j >= 0; --j) {
      int32_t at = t.FieldIndexByName(Str(d.Fields[j].Name));
      if (at < 0) continue;
      if (gridfields::SameName(Str(d.Fields[j].Name), gridfields::kBase()))
        return at + std::max(GroupColumnCount(t), 1);
      return at + 1;
    }
    return 0;
  };
  auto groupEnd = [&]() {
    int32_t first = -1;
    int32_t n = GroupColumnCount(t, &first);
    return first < 0 ? t.FieldCount() : first + n;
  };

  auto sync = [&](const Str& Name, int32_t DefIndex) {
    const ColumnAttributes* attrs = AttributesFor(d, Name);
    int32_t at = t.FieldIndexByName(Name);
    if (at >= 0) {
      if (!attrs || !keepsAttributes) return;
      ColumnAttributes a = *attrs;
      // A width is worth keeping only if the table had attributes before and the column has a line
      // in ColumnOrder. A stored width of 90 then beats a defined 64, while a check glyph column
      // becomes 16 in any case.
      if (hadExtra && FindListLine(Table.ColumnOrder.get(), Name) >= 0) {
        ColumnAttributes old;
        t.GetFieldExtra(at, &old);
        a.Width = (attrs->DataTextFlags & caftCheckGlyph) ? 16 : old.Width;
      }
      t.SetFieldExtra(at, &a);
      return;
    }
    TFixField f;
    if (DefIndex >= 0) {
      f.Type = d.Fields[DefIndex].Type;
      f.Size = d.Fields[DefIndex].Size;
      f.CompareCells = d.Fields[DefIndex].Compare;
      at = insertAt(DefIndex);
    } else {
      f.Type = ftBoolean; // a stored group column
      at = groupEnd();
    }
    f.Name = Name;
    SetItemCellRoutines(f);
    at = t.InsertFieldDef(at, &f, keepsAttributes ? attrs : nullptr);
    // A refused insertion leaves the lists alone too, so they do not gain a line for a field that
    // is not there.
    if (at < 0) return;
    // Lines only for what has a line: the definition's lines and the
    // stored group columns.
    if (UpdateLists && (DefIndex < 0 || DefIndex < d.ColumnLineCount)) {
      // SortKeys and Captions are indexed by field position, so their new lines go in at the
      // field's own index. A stored group column serves as its own sort key and caption.
      const bool defLine = DefIndex >= 0;
      Str sortKey = defLine && d.List2 ? Str(d.List2[DefIndex]) : Name;
      Str caption = defLine && d.List3 ? Str(d.List3[DefIndex]) : (DefIndex < 0 ? Name : Str());
      if (Table.SortKeys && at <= Table.SortKeys->LineCount())
        Table.SortKeys->InsertLine(at, sortKey);
      if (Table.Captions && at <= Table.Captions->LineCount())
        Table.Captions->InsertLine(at, caption);
      // ColumnOrder goes by name and may be shorter than List1. A column listed at 5 goes to the
      // end when only three lines exist; a name that is not in List1 gets no line here.
      int32_t shown = ListIndex(d.List1, d.ColumnLineCount, Name);
      if (Table.ColumnOrder && shown >= 0)
        Table.ColumnOrder->InsertLine(std::min(shown, Table.ColumnOrder->LineCount()), Name);
    }
    if (Table.OnFieldInserted) Table.OnFieldInserted(Name, at, &Table);
  };

  // Stored names go first, so that the definition pass already counts their columns when it places
  // a field behind the group columns.
  for (const Str& n : stored) sync(n, DefinitionIndex(d, n));
  for (int32_t i = 0; i < d.FieldCount; ++i) sync(Str(d.Fields[i].Name), i);
  // Runs before the deletions, so After can still read the fields that are about to go, for
  // example to move their values to new ones.
  if (After) After(Table);

  // Without the names of the groups every membership column stays; with
  // them, the column of a group that no longer exists goes with the rest.
  int32_t deleted = 0;
  int32_t first = -1;
  // The pointer decides, not its content: a name table without rows still gives 0 here, and group
  // columns that are not in the definition are then deleted.
  const int32_t groups = StoredNames ? 0 : GroupColumnCount(t, &first);
  // Backwards, so that a deletion shifts only fields already visited and the group range computed
  // above stays valid until the loop has passed it.
  for (int32_t i = t.FieldCount() - 1; i >= 0; --i) {
    const Str name = t.FieldName(i);
    if (DefinitionIndex(d, name) >= 0 || (first >= 0 && i >= first && i < first + groups) ||
        gridfields::HasName(stored, name))
      continue;
    // The hook and the list lines come before DeleteField, while index i still means this field in
    // the table and in both parallel lists.
    if (Table.OnFieldDeleted) Table.OnFieldDeleted(name, i, &Table);
    if (UpdateLists) {
      int32_t line = FindListLine(Table.ColumnOrder.get(), name);
      if (line >= 0) Table.ColumnOrder->DeleteLine(line);
      if (Table.SortKeys && i < Table.SortKeys->LineCount()) Table.SortKeys->DeleteLine(i);
      if (Table.Captions && i < Table.Captions->LineCount()) Table.Captions->DeleteLine(i);
    }
    t.DeleteField(i);
    ++deleted;
  }
  return deleted;
}

// ---- The shared edit table ----

TMainStream_Info EditTable;

namespace {
// The order matters: FreeItemTable drops the stream, and ClearItemTable resets the whole structure
// only when there is no stream.
void FreeEditTable() {
  if (EditTable.Stream) FreeItemTable(EditTable);
  ClearItemTable(EditTable);
}
} // namespace

// An edit still open is dropped first, without giving its id slots back. A source without a stream
// leaves the edit table empty.
void BeginEditTable(TMainStream_Info& Source) {
  FreeEditTable();
  if (!Source.Stream) return;
  Source.KeyFieldIndex =
      Source.KeyField.Empty() ? -1 : Source.Stream->FieldIndexByName(Source.KeyField);
  EditTable.Stream = CloneFldStreamSchema(*Source.Stream);
  EditTable.Stream->OnLoadField = Source.Stream->OnLoadField;
  EditTable.KeyField = Source.KeyField;
  EditTable.KeyFieldIndex = Source.KeyFieldIndex;
  // A plain pointer: Source must stay at its address until EndEditTable has written the slots
  // back.
  EditTable.EditSource = &Source;
  EditTable.Definition = Source.Definition;
  if (Source.ColumnOrder) EditTable.ColumnOrder = CloneLineStream(*Source.ColumnOrder, false);
  for (int v = 0; v < 3; ++v) EditTable.Views[v].Filter = Source.Views[v].Filter;
  // The slots bring their counters along, so ids made while editing continue the source's
  // numbering: with NextId 12 the first new id is 13.
  for (int32_t s = 0; s < IdSlotCount; ++s) EditTable.IdSlots[s] = Source.IdSlots[s];
}

void EndEditTable(bool) {
  if (EditTable.EditSource)
    for (int32_t s = 0; s < IdSlotCount; ++s)
      EditTable.EditSource->IdSlots[s] = EditTable.IdSlots[s];
  EditTable.EditSource = nullptr;
  FreeEditTable();
}

namespace {
// The same cells at the same places: a record of one is a record of the other.
bool SameLayout(const TMFldStream& A, const TMFldStream& B) {
  if (A.FieldCount() != B.FieldCount()) return false;
  for (int32_t f = 0; f < A.FieldCount(); ++f) {
    const TFixField* a = A.FieldDef(f);
    // Offsets and release routines must agree as well as types, because a matching record is
    // passed on whole by its address.
    const TFixField* b = B.FieldDef(f);
    if (a->Type != b->Type || a->Size != b->Size || a->Offset != b->Offset ||
        a->FreeCell != b->FreeCell)
      return false;
  }
  return true;
}
} // namespace

int32_t InsertEditRows(TMainStream_Info& Target, int32_t At) {
  if (!EditTable.Stream || !Target.Stream || EditTable.Stream->RowCount() == 0) return -1;
  const TMFldStream& e = *EditTable.Stream;
  TMFldStream& t = *Target.Stream;
  const bool same = SameLayout(e, t);
  int32_t first = -1;
  for (int32_t k = 0; k < e.RowCount(); ++k) {
    // At 2, three edit rows go to 2, 3 and 4 and keep their order; with a negative At each one is
    // appended.
    const int32_t at = At < 0 || At > t.RowCount() ? -1 : At + k;
    int32_t row;
    if (same) {
      // The table's own record insertion takes a reference to every text,
      // a copy of every buffer and an own handle of every object.
      row = InsertRecordAtRow(t, at, e.RowAddress(k));
    } else {
      // With different layouts an empty row is made first, then its cells are filled by field
      // name, whatever their positions.
      row = InsertRecordAtRow(t, at, nullptr);
      for (int32_t f = 0; f < e.FieldCount(); ++f) CopyFieldCell(t, e, e.FieldName(f), row, k);
    }
    if (first < 0) first = row;
  }
  return first;
}

bool CopyFromEditTable(TMainStream_Info& Table, const Str& FieldName, int32_t Row) {
  if (!EditTable.Stream || !Table.Stream || EditTable.Stream->RowCount() == 0) return false;
  TMFldStream& t = *Table.Stream;
  const int32_t f = t.FieldIndexByName(FieldName);
  const TFixField* d = t.FieldDef(f);
  // Object cells pass through the row object functions, and only between fields of the same type.
  // Everything else, an unknown field name included, is left to CopyFieldCell.
  if (d && IsRowObjectField(*d)) {
    const int32_t ef = EditTable.Stream->FieldIndexByName(FieldName);
    const TFixField* ed = EditTable.Stream->FieldDef(ef);
    if (!ed || ed->Type != d->Type || !t.IsValidRow(Row)) return false;
    return SetRowObject(t, f, Row, GetRowObject(*EditTable.Stream, ef, 0));
  }
  return CopyFieldCell(t, *EditTable.Stream, FieldName, Row, 0);
}

// ---- Snapshots ----

std::unique_ptr<TMFldStream> CopyRecordTable(const TMFldStream& Source) {
  std::unique_ptr<TMFldStream> copy = CloneFldStreamSchema(Source);
  copy->OnLoadField = Source.OnLoadField;
  const int32_t n = Source.RecordCount();
  // One allocation for all records, then the source's step again.
  const int32_t step = Source.Records().GrowBy;
  // For 1000 records of 200 bytes the step becomes 200000. The product is formed in 64 bits and
  // capped, so a large table cannot overflow it.
  if (n > 0 && Source.Records().ItemSize > 0)
    copy->SetGrowBytes(
        int32_t(std::min<int64_t>(int64_t(n) * Source.Records().ItemSize, INT32_MAX)));
  // Copied by record number, not by row, so each record keeps its number and the row order below
  // can be carried over as plain record numbers, such as 2, 0, 1.
  for (int32_t rec = 0; rec < n; ++rec) copy->AddRecord(Source.RecordAddress(rec));
  copy->SetGrowBytes(step);
  std::vector<uint32_t> order(static_cast<size_t>(Source.RowCount()));
  for (int32_t r = 0; r < Source.RowCount(); ++r)
    order[size_t(r)] = uint32_t(Source.RecordOfRow(r));
  copy->SetRowOrder(order.data(), int32_t(order.size()));
  // Sorting is switched off before the sort settings are taken over; the copy keeps the row order
  // just given to it.
  copy->SetSorted(false);
  copy->SetSortField(Source.SortField());
  copy->SetSortFlags(Source.SortFlags());
  copy->SetComparator(Source.Comparator());
  copy->SortKey = Source.SortKey;
  copy->OrderedSearch = Source.OrderedSearch;
  return copy;
}

void SnapshotTable(TMainStream_Info& Table, TTableSnapshot& Pair) {
  // Emptying the pair first frees older copies, and for a table without a stream leaves nothing
  // that a restore could put back.
  Pair = TTableSnapshot();
  if (!Table.Stream) return;
  Pair.Records = CopyRecordTable(*Table.Stream);
  Pair.Folder = GetFolderTableOf(&Table);
  if (Pair.Folder && Pair.Folder->Stream)
    Pair.FolderRecords = CopyRecordTable(*Pair.Folder->Stream);
}

namespace {
// The copy takes the place of the table's record table, with its listeners,
// grid, hooks and sort state.
void SwapIn(TMainStream_Info& Table, std::unique_ptr<TMFldStream>& Copy) {
  if (!Copy || !Table.Stream) return;
  TMFldStream& old = *Table.Stream;
  TMFldStream& now = *Copy;
  now.ClearListeners();
  // The listeners are added in their old order because others address them by position, as
  // SetListener0 does with place 0.
  for (int32_t i = 0; i < old.ListenerCount(); ++i) now.AddListener(old.Listener(i)->Method);
  now.BoundGrid = old.BoundGrid;
  now.OnBeforeSort = old.OnBeforeSort;
  now.OnAfterSort = old.OnAfterSort;
  now.OnFieldDelete = old.OnFieldDelete;
  now.OnLoadField = old.OnLoadField;
  now.OnSaveField = old.OnSaveField;
  // The replaced stream ends up in Copy and is freed with the pair, so pointers to the old stream
  // must not be used after a restore. The notice follows the swap so that listeners find the
  // restored records in the table.
  std::swap(Table.Stream, Copy);
  Table.Stream->NotifyEx(scDeleted, -1, -1, 1);
}
} // namespace

void RestoreTableSnapshot(TMainStream_Info& Table, TTableSnapshot& Pair, int32_t Result) {
  // Any other result keeps the tables as they are and only frees the copies.
  if (Result == 21) {
    SwapIn(Table, Pair.Records);
    if (Pair.Folder) SwapIn(*Pair.Folder, Pair.FolderRecords);
  }
  Pair = TTableSnapshot(); // the copies (or what was replaced) go
}
