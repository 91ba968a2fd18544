// Install order: the install-order cell and its ordering, group and folder
// install indexes, duplicate-output blocks, folder-tree marks, the setup
// groups and types of older projects.
#include "project/items/UZUD_181_GridFields_order.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields.h"
#include "project/items/UZUD_181_GridFields_impl.h"
#include "project/utils/UZUD_181_Utils.h"
#include "sys/FilesUt.h"

namespace {
// The cell arrives as untyped bytes, so its four words are copied out instead of being read
// through a cast pointer, which would need the right alignment.
inline void ReadCell(const void* P, TInstallOrderCell& C) {
  std::memcpy(C.W, P, sizeof C.W);
}

// Pairwise rule for the group and folder indexes: a positive value goes
// before zero or a negative one; two positive ones ascend; two non-positive
// ones are equal.
int32_t CompareIndex(uint32_t A, uint32_t B) {
  // The signed cast makes any word with its top bit set negative, so it ranks with the unset ones.
  // A result of 0 lets the caller go on to its next key.
  int32_t a = int32_t(A), b = int32_t(B);
  if (a > 0 && b > 0) return a < b ? -1 : (a > b ? 1 : 0);
  if (a > 0) return -1;
  if (b > 0) return 1;
  return 0;
}

// Orders by the low 28 bits of word 3. A row with flag 0x4 goes behind one without, and two such
// rows compare in reverse. InstallOrderCompare passes no flags for a zero number, so the sequence
// is plain numbers ascending, then zero, then flagged numbers descending: 3, 5, 0, flagged 5,
// flagged 3.
int32_t CompareSecondary(uint32_t A3, uint32_t B3, uint32_t FA, uint32_t FB) {
  const bool la = (FA & 0x4) != 0, lb = (FB & 0x4) != 0;
  if (la != lb) return la ? 1 : -1;
  // The top four bits are flags and must not count as part of the number.
  uint32_t a = A3 & 0x0FFFFFFF, b = B3 & 0x0FFFFFFF;
  int32_t r;
  if (a == b)
    r = 0;
  else if (a == 0)
    r = 1; // zero goes after a number
  else if (b == 0)
    r = -1;
  else
    r = a < b ? -1 : 1;
  return la && lb ? -r : r;
}
} // namespace

// The sort rule of the install-order cell. The keys are tried in turn: the low 28 bits of word 0,
// the 0x8 flag of word 3, the group and folder indexes in words 1 and 2, and last the number in
// word 3. Each later key matters only when all earlier ones tie.
int32_t InstallOrderCompare(const void* KeyA, const void* KeyB, int32_t, uint32_t, int32_t) {
  TInstallOrderCell a, b;
  ReadCell(KeyA, a);
  ReadCell(KeyB, b);
  const uint32_t oa = a.W[0] & 0x0FFFFFFF, ob = b.W[0] & 0x0FFFFFFF;
  if (oa != ob) return oa < ob ? -1 : 1;
  // Flags of word 3 count only beside a non-zero number: 0x80000003 gives flag 0x8 with number 3,
  // while 0x80000000 is treated as having no flags.
  const uint32_t fa = (a.W[3] & 0x0FFFFFFF) ? a.W[3] >> 28 : 0;
  const uint32_t fb = (b.W[3] & 0x0FFFFFFF) ? b.W[3] >> 28 : 0;
  const bool ea = (fa & 0x8) != 0, eb = (fb & 0x8) != 0;
  if (ea && eb) return CompareSecondary(a.W[3], b.W[3], fa, fb);
  // A row with flag 0x8 skips the group and folder indexes. Against a row without it, it goes
  // first, or last if it also has 0x4.
  if (ea) return (fa & 0x4) ? 1 : -1;
  if (eb) return (fb & 0x4) ? -1 : 1;
  // The folder index decides before the group index only if both cells have the top bit of word 0.
  // Take A with group 2, folder 1 and B with group 1, folder 2: B goes first normally, A when both
  // bits are set.
  const bool folderFirst = (a.W[0] & 0x80000000u) && (b.W[0] & 0x80000000u);
  const int first = folderFirst ? 2 : 1, second = folderFirst ? 1 : 2;
  if (int32_t r = CompareIndex(a.W[first], b.W[first])) return r;
  if (int32_t r = CompareIndex(a.W[second], b.W[second])) return r;
  return CompareSecondary(a.W[3], b.W[3], fa, fb);
}

// Returns the whole of word 0, including the top bits that the comparison masks off, so a cell
// with the folder-first bit set reads as a negative number.
int32_t GetInstallOrder(const void* Cell) {
  if (!Cell) return 0;
  TInstallOrderCell c;
  ReadCell(Cell, c);
  return int32_t(c.W[0]);
}

// Replaces all 32 bits of word 0. A caller that wants to keep the top bits has to include them in
// Value.
void SetInstallOrder(void* Cell, int32_t Value) {
  if (Cell) std::memcpy(Cell, &Value, 4);
}

// A null cell or a word outside 0 to 3 gives 0, which a caller can't tell from a stored 0.
int32_t GetInstallOrderWord(const void* Cell, int32_t Word) {
  if (!Cell || Word < 0 || Word > 3) return 0;
  TInstallOrderCell c;
  ReadCell(Cell, c);
  return int32_t(c.W[Word]);
}

// Leaves the other three words alone: word 2, for example, is bytes 8 to 11 of the cell. A null
// cell or a bad word number is ignored.
void SetInstallOrderWord(void* Cell, int32_t Word, int32_t Value) {
  if (Cell && Word >= 0 && Word <= 3)
    std::memcpy(static_cast<uint8_t*>(Cell) + 4 * Word, &Value, 4);
}

// ---- Helpers ----

namespace {
// The same field name serves two purposes: in item tables it is the four-word order cell, in the
// group and folder tables a plain integer index.
ZSTR_CONST(kInstIx, "@FLD@InstIx")
ZSTR_CONST(kName, "Name")
ZSTR_CONST(kValue, "Value")
ZSTR_CONST(kFix, "Fix")
ZSTR_CONST(kESize, "ESize")
ZSTR_CONST(kBGroups, "BGroups")
ZSTR_CONST(kFileOut, "@FLD@FileOut")
ZSTR_CONST(kFullOutPathOld, "@FLD@FullOutPathOld")
ZSTR_CONST(kFileAttr, "@FLD@FileAttr")
ZSTR_CONST(kFilesGroups, "FILES_GROUPS")

int32_t FieldOf(const TMFldStream& T, const Str& Name) {
  return T.FieldIndexByName(Name);
}

// The install-order cell of a row, null when the table has none.
uint8_t* OrderCell(const TMFldStream& T, int32_t Row) {
  int32_t f = FieldOf(T, kInstIx());
  return f >= 0 ? T.CellAddressOfType(f, Row, ftInstallOrder) : nullptr;
}

// True only if the stored word really changed. Callers rely on this to skip repaints and re-sorts.
// The value is written straight into the cell's memory, so telling the display is left to them.
bool SetWord(TMFldStream& T, int32_t Row, int32_t Word, int32_t Value) {
  uint8_t* c = OrderCell(T, Row);
  if (!c || GetInstallOrderWord(c, Word) == Value) return false;
  SetInstallOrderWord(c, Word, Value);
  return true;
}

void RepaintOrderColumn(const TMainStream_Info& Table) {
  InvalidateFieldColumn(Table, kInstIx());
}

// The install index of each membership column (by the group of its name).
std::vector<int32_t> GroupIndexesOfColumns(const TMFldStream& T) {
  // The result has one entry per membership column, in column order. With groups A (index 3) and B
  // (index 1) and the columns B, A it is {1, 3}. If two group rows share a name the first one
  // counts, and a column without a group gets 0.
  int32_t first = 0;
  const int32_t count = GroupColumnCount(T, &first);
  std::vector<int32_t> ix(size_t(std::max(count, 0)), 0);
  if (!Info_Groups.Stream) return ix;
  const TMFldStream& g = *Info_Groups.Stream;
  const int32_t name = FieldOf(g, kName()), inst = FieldOf(g, kInstIx());
  for (int32_t c = 0; c < count; ++c) {
    const Str column = T.FieldName(first + c);
    int32_t r = -1;
    for (int32_t q = 0; q < g.RowCount() && r < 0; ++q)
      if (gridfields::SameName(g.GetString(name, q), column)) r = q;
    ix[size_t(c)] = r >= 0 ? g.GetInteger(inst, r) : 0;
  }
  return ix;
}

// The smallest positive index among the groups the row belongs to, or 0 if there is none. With Ix
// {0, 5, 2} and a row in all three groups the result is 2. Ix must come from GroupIndexesOfColumns
// for the same table, since its positions are column offsets.
int32_t SmallestGroupIndex(const TMFldStream& T, int32_t Row, const std::vector<int32_t>& Ix) {
  int32_t first = 0;
  GroupColumnCount(T, &first);
  int32_t best = 0;
  for (size_t c = 0; c < Ix.size(); ++c)
    if (Ix[c] >= 1 && (best == 0 || Ix[c] < best) && T.GetBoolean(first + int32_t(c), Row))
      best = Ix[c];
  return best;
}

} // namespace

// The tables ApplyGroupInstallIndex goes through when the index of a group changes.
TMainStream_Info* const InstallOrderTables[6] = {&Info_Files, &Info_TempFiles,  &Info_Links,
                                                 &Info_Regs,  &Info_Executions, &Info_IniEntries};
// Milliseconds taken by the last sort in ResortTable; a call that does not sort leaves it as it
// was.
int32_t LastResortTime = 0;
// While this is above zero RefreshFolderTreeMarks returns at once. Such calls are dropped, not
// queued, so a refresh is needed after the count is back at zero.
int32_t FolderTreeLockCount = 0;

// ---- Duplicate blocks ----

bool GetInstallBlock(const TGridPort* Grid, int32_t Col, int32_t GridRow, int32_t View,
                     TBlockInfo& Info) {
  // Cleared first, so a call that returns false leaves no values of an earlier block behind.
  Info = TBlockInfo();
  TMainStream_Info* t = GetGridTable(Grid);
  if (!t || !t->Stream) return false;
  const TMFldStream& s = *t->Stream;
  const int32_t rel = GridRow - t->HeaderRows;
  const int32_t d = ViewRowToDataRow(*t, View, rel);
  const int32_t id = s.IsValidRow(d) ? GetRowId(*t, 0, d) : 0;
  if (id == 0) return false;
  // A block is an unbroken run of data rows with the same id; an equal id further away is not
  // found. With ids 0, 7, 7, 7, 0 and data row 2 the run is rows 1 to 3.
  int32_t first = d, last = d;
  while (first > 0 && GetRowId(*t, 0, first - 1) == id) --first;
  while (last + 1 < s.RowCount() && GetRowId(*t, 0, last + 1) == id) ++last;
  int32_t firstView = -1, lastView = -1;
  // The view may hide rows or show them in another order, so the ends of the run need not be the
  // ends on screen. Every row is looked up to find the smallest and largest visible position.
  for (int32_t r = first; r <= last; ++r) {
    int32_t v = DataRowToViewRow(*t, View, r);
    if (v < 0) continue;
    if (firstView < 0 || v < firstView) firstView = v;
    if (v > lastView) lastView = v;
  }
  if (firstView < 0) return false;
  Info.Id = id;
  Info.DataRow = d;
  Info.FirstDataRow = first;
  Info.LastDataRow = last;
  Info.ViewRow = rel;
  Info.FirstViewRow = firstView;
  Info.LastViewRow = lastView;
  Info.GridRow = GridRow;
  Info.FirstGridRow = firstView + t->HeaderRows;
  Info.LastGridRow = lastView + t->HeaderRows;
  // Position counts grid rows from the first visible row of the block, while RowCount below counts
  // data rows, hidden ones included.
  Info.Position = GridRow >= Info.FirstGridRow && GridRow <= Info.LastGridRow
                      ? GridRow - Info.FirstGridRow
                      : -1;
  Info.RowCount = last - first + 1;
  Info.Col = Col;
  return true;
}

// One walk of the visible order: a row with id 0 stays where it is; the
// first row of an id brings every later row of that id behind it. (The
// walk that restarts at the first row skipped while a block is open comes
// to the same order; gathering by id keeps it linear whatever the ids.)
// The rows of the dragged row's block that lie before it wait for it and
// follow it.
bool RegroupDuplicateBlocks(TMainStream_Info& Table, int32_t Slot) {
  if (!Table.Stream) return false;
  TMFldStream& s = *Table.Stream;
  const int32_t n = s.RowCount();
  const int32_t field = gridfields::SlotFieldIndex(Table, Slot);
  if (n == 0 || field < 0 || s.FieldType(field) != ftInteger) return false;

  // Record numbers are kept in the present row order because SetRowOrder takes records, not rows,
  // and because the new order is compared with this one at the end.
  std::vector<uint32_t> rec(static_cast<size_t>(n));
  std::vector<int32_t> id(static_cast<size_t>(n));
  for (int32_t r = 0; r < n; ++r) {
    rec[size_t(r)] = uint32_t(s.RecordOfRow(r));
    id[size_t(r)] = s.GetInteger(field, r);
  }
  // The dragged row counts only while it still is a row of its block;
  // else its block is an ordinary one (nothing may wait for it forever).
  int32_t movedRow = -1;
  const int32_t movedId = Table.MovedBlockId;
  if (Table.MovedRow >= 0 && movedId != 0 && s.IsValidRow(Table.MovedRow) &&
      id[size_t(Table.MovedRow)] == movedId)
    movedRow = Table.MovedRow;

  // The rows of each id in order, in one flat array of buckets.
  std::unordered_map<int32_t, int32_t> slotOf;
  // Numbers the ids in order of first appearance and counts their rows. The ids 7, 0, 9, 7 give
  // the slots 0, -1, 1, 0 and the counts {2, 1}.
  slotOf.reserve(1024);
  std::vector<int32_t> slot(static_cast<size_t>(n), -1), start;
  for (int32_t r = 0; r < n; ++r) {
    const int32_t x = id[size_t(r)];
    if (x == 0) continue;
    auto it = slotOf.try_emplace(x, int32_t(start.size())).first;
    if (it->second == int32_t(start.size())) start.push_back(0);
    slot[size_t(r)] = it->second;
    ++start[size_t(it->second)];
  }
  const size_t slots = start.size();
  // The counts are copied before the loop turns start into offsets: {2, 1} becomes {0, 2}, with 3
  // members in all.
  std::vector<int32_t> count(start);
  int32_t sum = 0;
  for (int32_t& v : start) {
    const int32_t c = v;
    v = sum;
    sum += c;
  }
  std::vector<int32_t> members(static_cast<size_t>(sum));
  {
    // A moving write position for each slot, kept apart so that start still points at the first
    // member. In the example members becomes {0, 3, 2}.
    std::vector<int32_t> fill(start);
    for (int32_t r = 0; r < n; ++r)
      if (slot[size_t(r)] >= 0) members[size_t(fill[size_t(slot[size_t(r)])]++)] = r;
  }

  std::vector<char> done(slots, 0);
  std::vector<uint32_t> order;
  order.reserve(size_t(n));
  std::vector<int32_t> singles; // rows whose block has one row
  for (int32_t r = 0; r < n; ++r) {
    const int32_t k = slot[size_t(r)];
    if (k < 0) {
      order.push_back(rec[size_t(r)]);
      continue;
    }
    if (done[size_t(k)]) continue;
    const int32_t* m = members.data() + start[size_t(k)];
    const int32_t c = count[size_t(k)];
    // The dragged row decides where its block lands. With ids 7, 0, 7 and row 2 dragged, row 0 is
    // passed over, and the new order is rows 1, 2, 0. Without a drag it would be 0, 2, 1.
    if (movedRow >= 0 && id[size_t(r)] == movedId) {
      if (r != movedRow) continue; // waits for the dragged row
      order.push_back(rec[size_t(r)]);
      for (int32_t i = 0; i < c; ++i)
        if (m[i] != movedRow) order.push_back(rec[size_t(m[i])]);
    } else {
      for (int32_t i = 0; i < c; ++i) order.push_back(rec[size_t(m[i])]);
    }
    done[size_t(k)] = 1;
    if (c == 1) singles.push_back(r);
  }
  // A block of one row is no duplicate, so its id goes back to 0. This has to come before
  // SetRowOrder, as the row numbers refer to the old order. It does not affect the return value.
  for (int32_t r : singles) s.SetInteger(field, r, 0);
  // The drag is used up by one completed pass, whether or not anything moved; the early returns
  // above leave it set.
  Table.MovedRow = Table.MovedBlockId = -1;
  bool changed = false;
  // Both lists hold the same records, so one differing place is enough. If there is none, no
  // reorder notification goes out.
  for (int32_t r = 0; r < n && !changed; ++r) changed = order[size_t(r)] != rec[size_t(r)];
  if (changed) {
    s.SetRowOrder(order.data(), n);
    s.Notify(scReordered);
  }
  return changed;
}

// ---- Group and folder install indexes ----

bool RecomputeGroupInstallIndex(TMainStream_Info& Table, int32_t Row) {
  // Word 1 of the order cell holds the group index. It is worked out afresh from all groups of the
  // row, so the call suits a row that joined a group as well as one that left.
  if (!Table.Stream || !OrderCell(*Table.Stream, Row)) return false;
  std::vector<int32_t> ix = GroupIndexesOfColumns(*Table.Stream);
  bool changed = SetWord(*Table.Stream, Row, 1, SmallestGroupIndex(*Table.Stream, Row, ix));
  if (changed) RepaintOrderColumn(Table);
  return changed;
}

// The result tells whether the row's index changed, not its membership: a row in a group with
// index 2 that joins one with index 5 keeps 2 and gives false.
bool GroupMembershipChanged(TMainStream_Info& Table, int32_t Row, int32_t Field) {
  if (!Table.Stream || Field < 0) return false;
  int32_t first = 0;
  int32_t count = GroupColumnCount(*Table.Stream, &first);
  if (Field >= first + count) return false;
  return RecomputeGroupInstallIndex(Table, Row);
}

void ApplyGroupInstallIndex(int32_t GroupRow, int32_t Field) {
  if (!Info_Groups.Stream || !Info_Groups.Stream->IsValidRow(GroupRow)) return;
  const TMFldStream& g = *Info_Groups.Stream;
  // A negative Field means the whole group row may have changed, so the work is done regardless.
  if (Field >= 0 && Field != FieldOf(g, kInstIx())) return;
  const Str group = g.GetString(FieldOf(g, kName()), GroupRow);
  for (TMainStream_Info* t : InstallOrderTables) {
    if (!t->Stream) continue;
    TMFldStream& s = *t->Stream;
    // The membership column bears the group's name. The type check keeps an ordinary field that
    // happens to have that name from being read as membership.
    const int32_t col = FieldOf(s, group);
    if (col < 0 || s.FieldType(col) != ftBoolean) continue;
    std::vector<int32_t> ix = GroupIndexesOfColumns(s);
    bool any = false;
    // Only members of this group can be affected, but each needs the minimum over all its groups.
    // If a row is in groups with indexes 1 and 3 and the 1 becomes 5, the row's index becomes 3.
    for (int32_t r = 0; r < s.RowCount(); ++r)
      if (s.GetBoolean(col, r)) any |= SetWord(s, r, 1, SmallestGroupIndex(s, r, ix));
    // Repaint and re-sort wait until the walk is over, since a re-sort could move rows under the
    // loop, and they run once per table.
    if (any) {
      RepaintOrderColumn(*t);
      // The list's re-sort: a list shown in install order stays so.
      if (t->OwnerCallback) t->OwnerCallback(t);
    }
  }
}

// Writes Index into word 2 of each row whose folder field names FolderKey and returns how many
// rows really changed. FolderKey must have the form the item rows store, with any variable
// delimiters.
int32_t SetFolderInstallIndex(TMainStream_Info& Table, const Str& FolderField, const Str& FolderKey,
                              int32_t Index) {
  if (!Table.Stream) return 0;
  TMFldStream& s = *Table.Stream;
  const int32_t f = FieldOf(s, FolderField);
  // Row 0 is only a probe for whether the table has an order cell.
  if (f < 0 || !OrderCell(s, 0)) return 0;
  int32_t changed = 0;
  for (int32_t r = 0; r < s.RowCount(); ++r)
    if (gridfields::SameName(s.GetString(f, r), FolderKey) && SetWord(s, r, 2, Index)) ++changed;
  if (changed) {
    RepaintOrderColumn(Table);
    if (Table.OwnerCallback) Table.OwnerCallback(&Table);
  }
  return changed;
}

void ReserveFolderZones() {
  TMFldStream* folders = Info_FilesFolders.Stream.get();
  if (!folders) return;
  const int32_t f = folders->FieldIndexByName(Str("@FLD@Zones"));
  if (f < 0 || folders->FieldType(f) != ftString) return;
  // No folder can hold more files than there are, so the record count is enough room for any of
  // them.
  const int32_t files = Info_Files.Stream ? Info_Files.Stream->RecordCount() : 0;
  // Room only: no row changes what it holds, so nobody is told.
  folders->SetUpdatingSilent(true);
  for (int32_t r = 0; r < folders->RowCount(); ++r) {
    TRangeSet zones = folders->GetString(f, r);
    if (zones.Empty()) NewRangeSet(zones);
    ReserveRangeSet(zones, files);
    folders->SetString(f, r, zones);
  }
  // Must run whenever the silent state was entered; keep early returns out of the loop above.
  folders->SetUpdatingSilent(false);
}

int32_t FolderInstallIndexChanged(TMainStream_Info& FolderTable, int32_t Row) {
  if (!FolderTable.Stream || !FolderTable.Stream->IsValidRow(Row)) return 0;
  const TMFldStream& f = *FolderTable.Stream;
  // Builds the key as the item rows spell it: a named folder row becomes its name in variable
  // delimiters, a row without a name uses its Value. LookupFolderInstallIndex goes the opposite
  // way.
  Str key = f.GetString(FieldOf(f, kName()), Row);
  if (key.Empty())
    key = f.GetString(FieldOf(f, kValue()), Row);
  else
    WrapInVariableDelimiters(Str(key), key);
  const int32_t ix = f.GetInteger(FieldOf(f, kInstIx()), Row);
  // The folder table is recognised by its address, so a copy of it would match nothing and give 0.
  // Registry rows keep their folder in the key field, the other three in the file directory field.
  if (&FolderTable == &Info_FilesFolders)
    return SetFolderInstallIndex(Info_Files, gridfields::kFileDir(), key, ix);
  if (&FolderTable == &Info_TempFilesFolders)
    return SetFolderInstallIndex(Info_TempFiles, gridfields::kFileDir(), key, ix);
  if (&FolderTable == &Info_LinksFolders)
    return SetFolderInstallIndex(Info_Links, gridfields::kFileDir(), key, ix);
  if (&FolderTable == &Info_RegsFolders)
    return SetFolderInstallIndex(Info_Regs, gridfields::kRegKey(), key, ix);
  return 0;
}

// Fetches the folder index for one item row, where FolderInstallIndexChanged pushes one folder's
// index to all its rows. It changes only word 2 and leaves re-sorting to the caller.
bool LookupFolderInstallIndex(TMainStream_Info& Table, TMainStream_Info& FolderTable,
                              const Str& FolderField, int32_t Row) {
  if (!Table.Stream || !FolderTable.Stream || !OrderCell(*Table.Stream, Row)) return false;
  TMFldStream& f = *FolderTable.Stream;
  const Str folder = Table.Stream->GetString(FieldOf(*Table.Stream, FolderField), Row);
  Str name;
  StripVariableDelimiters(folder, name);
  int32_t r = -1;
  // If stripping changed the text, the folder was a variable and its bare name is looked up in
  // field 0; otherwise the text itself is looked up in field 1.
  if (!(name == folder))
    r = f.FindString(0, name);
  else if (!folder.Empty())
    r = f.FindString(1, folder);
  // An empty or unknown folder gives 0, which also clears an index left from the row's former
  // folder.
  const int32_t ix = r >= 0 ? f.GetInteger(FieldOf(f, kInstIx()), r) : 0;
  bool changed = SetWord(*Table.Stream, Row, 2, ix);
  if (changed) RepaintOrderColumn(Table);
  return changed;
}

// Sorts only a table whose sort field is the install-order column, since the other columns don't
// depend on the indexes. For any other sort field it just adds a flag to those already set.
void ResortTable(TMainStream_Info& Table) {
  if (!Table.Stream) return;
  TMFldStream& s = *Table.Stream;
  const int32_t sf = s.SortField();
  if (sf >= 0 && sf == FieldOf(s, kInstIx())) {
    auto start = std::chrono::steady_clock::now();
    // All sort flags are cleared before sorting, including the one the other branch may have added
    // earlier.
    s.SetSortFlags(0);
    s.Sort();
    LastResortTime = int32_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count());
  } else {
    s.SetSortFlags(s.SortFlags() | sfToggleAfterSort);
  }
}

// ---- File rows ----

void UpdateFullOutPath(TMFldStream& RecordTable, int32_t Row, uint32_t Flags) {
  const int32_t full = FieldOf(RecordTable, gridfields::kFullOutPath());
  if (full < 0 || !RecordTable.IsValidRow(Row)) return;
  const Str old = RecordTable.GetString(full, Row);
  // Bit 4 always saves the former path, bit 1 only when it was empty, bit 2 only when it was not,
  // so 1 and 2 together act like 4. With no bit set the old-path field keeps what it has.
  if ((Flags & 4) || ((Flags & 1) && old.Empty()) || ((Flags & 2) && !old.Empty()))
    RecordTable.SetString(FieldOf(RecordTable, kFullOutPathOld()), Row, old);
  Str path;
  CombinePath(RecordTable.GetString(FieldOf(RecordTable, gridfields::kFileDir()), Row),
              RecordTable.GetString(FieldOf(RecordTable, kFileOut()), Row), 128, path);
  // Written last, since the former path had to be read and saved first.
  RecordTable.SetString(full, Row, path);
}

// The Windows headers included above may have brought their macro back.
#ifdef GetFileAttributes
#undef GetFileAttributes
#endif
int32_t GetFileAttributes(const TMFldStream* Table, int32_t Row) {
  return Table ? Table->GetInteger(Table->FieldIndexByName(kFileAttr()), Row) : 0;
}

// ---- Folder-tree marks ----

namespace {
// Folds only the letters a to z; other bytes stay as they are, so accented letters that differ in
// case give different keys. Both sides of a comparison must go through it.
std::string FoldKey(const Str& S) {
  std::string k(S.View());
  for (char& c : k)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return k;
}
} // namespace

// Works in two stages: tcMark is rebuilt from the items, then compared with tcShownMark, which
// holds what was last painted.
void RefreshFolderTreeMarks(TMainStream_Info& Table, int32_t View) {
  if (FolderTreeLockCount > 0 || !Table.Stream || View < 0 || View > 2) return;
  auto* tree = static_cast<TFolderTreeBinding*>(Table.FolderTree);
  // The rows are fetched anew when the tree supplies a way to do so, and may come back null, hence
  // the check after it.
  if (tree && tree->CurrentRows) tree->Rows = tree->CurrentRows();
  if (!tree || !tree->Rows) return;
  TMFldStream& rows = *tree->Rows;
  const TMFldStream& items = *Table.Stream;
  for (int32_t r = 0; r < rows.RowCount(); ++r) rows.SetInteger(tcMark, r, 0);
  // If the folder field is missing all marks stay 0, and the last loop still takes away those
  // shown before.
  const int32_t folder = FieldOf(items, Table.Views[View].Filter.FolderField);
  if (folder >= 0) {
    // Either order of both tables gives the same marks: no sort needed.
    if (items.FieldType(folder) == ftString) {
      // Gathering the used folders in a set needs one pass over each table instead of a search
      // through all items for every node.
      std::unordered_set<std::string> used;
      for (int32_t r = 0; r < items.RowCount(); ++r)
        used.insert(FoldKey(items.GetString(folder, r)));
      for (int32_t r = 0; r < rows.RowCount(); ++r)
        if (used.count(FoldKey(rows.GetString(tcTextKey, r)))) rows.SetInteger(tcMark, r, 1);
    } else if (tree->FindNodeByValue) {
      // A numeric folder does not identify its node by text, so the tree is asked with both the
      // folder value and the row's execution id. An answer that is no valid row is passed over.
      const int32_t exec = FieldOf(items, gridfields::kFileExecId());
      for (int32_t r = 0; r < items.RowCount(); ++r) {
        int32_t node =
            tree->FindNodeByValue(items.GetInteger(folder, r), items.GetInteger(exec, r));
        if (rows.IsValidRow(node)) rows.SetInteger(tcMark, node, 1);
      }
    }
  }
  // Only nodes whose mark differs from the shown one are repainted. A folder still in use goes
  // from 1 to 0 and back to 1 above without flicker.
  for (int32_t r = 0; r < rows.RowCount(); ++r) {
    int32_t mark = rows.GetInteger(tcMark, r);
    if (mark != rows.GetInteger(tcShownMark, r)) {
      rows.SetInteger(tcShownMark, r, mark);
      if (tree->RepaintNode) tree->RepaintNode(r);
    }
  }
}

void RefreshAllFolderTreeMarks(TMainStream_Info& FolderTable, int32_t View) {
  for (TLinkedItemsInfo& l : FolderTable.LinkedItems)
    if (l.Table) RefreshFolderTreeMarks(*l.Table, View);
}

// The total includes the row's own mark, and with Recursive also those of all its descendants. An
// invalid row gives 0.
int32_t CountTreeMarks(const TMFldStream& TreeTable, int32_t Row, bool Recursive) {
  if (!TreeTable.IsValidRow(Row)) return 0;
  if (!Recursive) return TreeTable.GetInteger(tcMark, Row);
  // Each row counts once, whatever the child lists say.
  std::vector<char> seen(size_t(TreeTable.RowCount()), 0);
  // An explicit stack replaces recursion, so a deep tree can't exhaust the call stack; with the
  // seen flags even a child list that leads back to a parent ends.
  std::vector<int32_t> todo{Row};
  int32_t total = 0;
  while (!todo.empty()) {
    int32_t r = todo.back();
    todo.pop_back();
    if (!TreeTable.IsValidRow(r) || seen[size_t(r)]) continue;
    seen[size_t(r)] = 1;
    total += TreeTable.GetInteger(tcMark, r);
    const TMemBufInfo* kids = TreeTable.BufferCell(tcChildren, r);
    int32_t count = TreeTable.GetInteger(tcChildCount, r);
    if (!kids || !kids->Data) continue;
    // The stored count is limited to the four-byte entries the buffer really holds: a count of 5
    // with 8 bytes reads 2.
    count = std::min(count, kids->Size / 4);
    for (int32_t k = 0; k < count; ++k) {
      int32_t c;
      std::memcpy(&c, kids->Data + 4 * k, 4);
      todo.push_back(c);
    }
  }
  return total;
}

// ---- Setup groups and types ----

bool IsGroupName(const Str& Name) {
  return Info_Groups.Stream && !Name.Empty() &&
         Info_Groups.Stream->FindString(FieldOf(*Info_Groups.Stream, kName()), Name) >= 0;
}

void CollectGroupNames(Str& List) {
  List = Str();
  if (Info_Groups.Stream) JoinFieldValues(*Info_Groups.Stream, kName(), List);
}

// Gives one entry per group in row order, such as "A=-1;B=0", where -1 means fixed. The list is
// emptied first, so without a groups table the result is empty.
void CollectGroupFixFlags(Str& List) {
  List = Str();
  if (!Info_Groups.Stream) return;
  const TMFldStream& g = *Info_Groups.Stream;
  const int32_t name = FieldOf(g, kName()), fix = FieldOf(g, kFix());
  for (int32_t r = 0; r < g.RowCount(); ++r) {
    if (!List.Empty()) List += ";";
    List += g.GetString(name, r) + (g.GetBoolean(fix, r) ? "=-1" : "=0");
  }
}

namespace {
void LoadNameDescRows(TMainStream_Info& Table, const Str& Lines) {
  if (Table.Stream) FillTableFromLines(*Table.Stream, Lines, MapNameDesc, 2, nullptr, 0);
}
} // namespace

// Loads the group rows from the lines, then moves what the older project text kept under separate
// keys into cells of those rows.
void ConvertGroupsFromText(TMainStream_Info& Groups, const Str& Lines) {
  LoadNameDescRows(Groups, Lines);
  if (!Groups.Stream) return;
  TMFldStream& g = *Groups.Stream;
  std::vector<Str> fixed;
  // One key lists the names of all fixed groups, so it is read once before the loop. Unlike the
  // size keys it is not emptied here.
  gridfields::SplitNames(ReadIniKey(PrjInfoText, kFilesGroups(), MakeGroupsKey(kFix())), fixed);
  const int32_t name = FieldOf(g, kName()), fix = FieldOf(g, kFix()), size = FieldOf(g, kESize());
  TUpdateScope scope(Groups);
  for (int32_t r = 0; r < g.RowCount(); ++r) {
    const Str n = g.GetString(name, r);
    g.SetBoolean(fix, r, gridfields::HasName(fixed, n));
    // The size is copied to its cell before its key is overwritten with an empty string; the other
    // way round it would be lost. Afterwards the cell is the only holder of the value.
    const Str key = MakeExtraSizeKey(n);
    g.SetString(size, r, ReadIniKey(PrjInfoText, kFilesGroups(), key));
    WriteIniKey(PrjInfoText, kFilesGroups(), key, Str());
  }
}

void ConvertTypesFromText(TMainStream_Info& Types, const Str& Lines) {
  LoadNameDescRows(Types, Lines);
  if (!Types.Stream) return;
  TMFldStream& t = *Types.Stream;
  const int32_t name = FieldOf(t, kName()), groups = FieldOf(t, kBGroups());
  TUpdateScope scope(Types);
  for (int32_t r = 0; r < t.RowCount(); ++r) {
    // The same move for types: the group list stored under a key made from the type's name goes
    // into the row, and then the key is emptied.
    const Str key = MakeGroupsKey(t.GetString(name, r));
    t.SetString(groups, r, ReadIniKey(PrjInfoText, kFilesGroups(), key));
    WriteIniKey(PrjInfoText, kFilesGroups(), key, Str());
  }
}
