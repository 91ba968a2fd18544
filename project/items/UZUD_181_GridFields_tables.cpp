// Item tables: creation and release, column lists, id slots and marks.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "project/utils/ProjectHost.h"
#include "project/items/UZUD_181_GridFields.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_impl.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "text/Misc.h"
#include "text/Strut.h"

// Builds item tables from their column definitions, releases them, and manages the row ids and
// marks kept in each table's id slots. CreateItemTable sets up the stream, three column lists and
// listeners, links the grid and registers the table; FreeItemTable undoes this. Ids come from a
// counter per slot, and the mark functions collect ids and rows in range sets that are walked
// later. Group membership is held in the run of boolean fields that starts at BASE, which the
// functions at the end read and write as a list of names.
const ColumnAttributes ColumnAttributesDefault = {64, 0xFFFFFF, 0xC0C0C0, 0, 0x800, 0x400,
                                                  4,  4,        2,        2};

namespace {
constexpr StrConstBlock<2> kRowMarksBlock{{-1, 1}, "\x01"};
// Marks are range sets over 0 .. 0x7FFFFFFE: an id beyond could not be
// marked, so its linked rows would outlive it.
constexpr int32_t kLargestId = 0x7FFFFFFE;
} // namespace

// A slot with this value as its IdField has no ids to look up: MarkKind enters id 0 for it and
// records the row number.
const Str IdFieldRowMarks = Str::Const(kRowMarksBlock);

// Grids for the nine pool tables, by the same index as their definitions; a null entry makes a
// table without a grid.
TGridPort* UserVariablesGrids[9] = {};

namespace gridfields {

bool SameName(const Str& A, const Str& B) {
  // Two empty names match, but an empty name does not match a filled one; the string comparison
  // below sees only filled names.
  if (A.Empty() || B.Empty()) return A.Empty() && B.Empty();
  return SameStrEx(A, B, 0);
}

int32_t FieldIndex(const TMainStream_Info& Table, const Str& Name) {
  if (!Table.Stream || Name.Empty()) return -1;
  return Table.Stream->FieldIndexByName(Name);
}

// A result of 0 or more implies that the table has a stream, and the id functions below use
// Table.Stream without a further test on that ground.
int32_t SlotFieldIndex(const TMainStream_Info& Table, int32_t Slot) {
  const TLinkId_Info* s = IdSlot(Table, Slot);
  if (!s || !Table.Stream || s->IdField.Empty()) return -1;
  return Table.Stream->FieldIndexByName(s->IdField);
}

// The list is created on first use, so it is ready even for a caller that runs during static
// initialization. It holds plain pointers: a table must pass through FreeItemTable before its
// storage goes.
std::vector<TMainStream_Info*>& Registry() {
  static std::vector<TMainStream_Info*> tables;
  return tables;
}

void ResetMarkSet(TRangeSet& Set) {
  NewRangeSet(Set);
  ReserveRangeSet(Set, 0x7FFFFFFF);
}

} // namespace gridfields

using namespace gridfields;

namespace {

// Listener placeholders: two distinct no-ops, so that the table keeps a
// place for the owner's per-row handler and for the modified hook.
void NoRowHandler(void*, TMMemStream*, uint32_t, int32_t, int32_t, intptr_t) {}
void NoModifiedHook(void*, TMMemStream*, uint32_t, int32_t, int32_t, intptr_t) {}

// Every store marks the project modified, except a pure view change.
void MarkModifiedOnStoreChange(void*, TMMemStream*, uint32_t Flags, int32_t, int32_t, intptr_t) {
  // The merged bit is masked out first, so a view change counts as one whether merged or not. A
  // view change combined with any other flag does mark the project.
  if ((Flags & ~scMerged) == scViewChanged) return;
  MarkProjectModified();
}

void GridHandler(void*, TMMemStream* Sender, uint32_t Flags, int32_t, int32_t, intptr_t) {
  UpdateGridSelection(Sender, Flags);
}

std::unique_ptr<TMLineStream> NewColumnList(const char* const* Lines, int32_t Count) {
  auto list = std::make_unique<TMLineStream>();
  list->SetGrowBytes(8);
  for (int32_t i = 0; i < Count; ++i) {
    // A missing list or entry still gives an empty line, so the list has Count lines and its
    // positions match those of the definition.
    const char* line = Lines ? Lines[i] : nullptr;
    list->AddLineBytes(line ? int32_t(std::strlen(line)) : 0, line);
  }
  return list;
}

void FormatIdHex(int32_t Id, Str& Text) {
  char buf[16];
  // At least four digits, more when needed: id 26 gives 001A and id 74565 gives 12345.
  std::snprintf(buf, sizeof buf, "%04X", uint32_t(Id));
  Text = Str(buf);
}

void MarkKind(TMainStream_Info& Table, int32_t Slot, int32_t Row, int32_t Kind) {
  // Slot -1 marks the row in every slot; each slot then applies its own tests.
  if (Slot == -1) {
    for (int32_t s = 0; s < IdSlotCount; ++s) MarkKind(Table, s, Row, Kind);
    return;
  }
  TLinkId_Info* s = IdSlot(Table, Slot);
  // A suspended slot takes no marks, and marks missed during the suspension are not made up later.
  if (!s || s->Suspended != 0 || s->IdField.Empty()) return;
  int32_t id = 0;
  if (!(s->IdField == IdFieldRowMarks)) {
    id = GetRowId(Table, Slot, Row);
    if (id <= 0) return; // nothing depends on a row without id
  }
  AddRange(s->MarkedIds[Kind], id, id);
  // A negative row gets this far only in a slot that works without ids, where id 0 is marked and
  // no row is.
  if (Row >= 0) AddRange(s->MarkedRows[Kind], Row, Row);
}

// Bit 0 of Flags selects marked rows instead of ids, and the top bit walks from the highest down,
// which lets a callback delete rows without shifting those still to come. Marks 3 to 5 and 9
// arrive as 3, 4, 5, 9 or as 9, 5, 4, 3. A callback that returns false ends the walk.
void WalkMarks(TMainStream_Info& Table, int32_t Slot, int32_t Kind,
               const TMarkedIdProc& Callback, uint32_t Flags, void* Data) {
  TLinkId_Info* s = IdSlot(Table, Slot);
  if (!s || !Callback) return;
  // A copy: the callback may clear or add marks while the walk goes on.
  const TRangeSet set = (Flags & 1) ? s->MarkedRows[Kind] : s->MarkedIds[Kind];
  const int32_t n = RangeSetCount(set);
  if (n == 0) return;
  if (!(Flags & 0x80000000u)) {
    for (int32_t i = 0; i < n; ++i) {
      const TRangeItem* r = GetRangeItem(set, i);
      // The 64-bit counter can step past the end of any 32-bit range without wrapping, so the loop
      // ends even at the largest value.
      for (int64_t id = r->First; id <= r->Last; ++id)
        if (!Callback(int32_t(id), Data)) return;
    }
  } else {
    for (int32_t i = n - 1; i >= 0; --i) {
      const TRangeItem* r = GetRangeItem(set, i);
      for (int64_t id = r->Last; id >= r->First; --id)
        if (!Callback(int32_t(id), Data)) return;
    }
  }
}

} // namespace

// ---- Creation and release ----

void ClearItemTable(TMainStream_Info& Table) {
  // Without a stream the whole structure returns to its defaults; with one only the records go,
  // while fields, lists and slots stay. The clearing itself is silent, and one refresh follows.
  if (!Table.Stream) {
    Table = TMainStream_Info();
    return;
  }
  Table.Stream->SetUpdatingSilent(true);
  Table.Stream->Clear();
  Table.Stream->SetUpdatingSilent(false);
  RefreshItemTable(Table);
}

void CreateItemTable(TMainStream_Info& Table, const ColumnDefinitionTable& Definition,
                     TGridPort* Grid, uint32_t Flags) {
  // Only the address is kept, so the definition must outlive the table.
  Table.Definition = &Definition;
  Table.Stream = std::make_unique<TMFldStream>();
  TMFldStream& t = *Table.Stream;
  t.BoundGrid = Grid;
  // The room for attributes must exist before the first field is added, since each AddFieldDef
  // below passes a record to put there.
  if (Definition.Attributes) t.SetFieldExtraSize(int32_t(sizeof(ColumnAttributes)));
  for (int32_t i = 0; i < Definition.FieldCount; ++i) {
    const TColumnField& d = Definition.Fields[i];
    TFixField f;
    f.Type = d.Type;
    f.Size = d.Size;
    f.Name = Str(d.Name);
    f.CompareCells = d.Compare;
    SetItemCellRoutines(f);
    t.AddFieldDef(&f, Definition.Attributes ? &Definition.Attributes[i] : nullptr);
  }
  // No routine survives a save: the install-order comparator and the
  // object cells' routines come back with every load.
  t.OnLoadField = [](TFixField& Field, void*, const TMLineStream&) { SetItemCellRoutines(Field); };
  t.SetSortFlags(sfToggleAfterSort);
  Table.Grid = Grid;
  Table.PressedHeaderCol = -1;
  Table.ColumnOrder = NewColumnList(Definition.List1, Definition.ColumnLineCount);
  Table.SortKeys = NewColumnList(Definition.List2, Definition.ColumnLineCount);
  Table.Captions = NewColumnList(Definition.List3, Definition.ColumnLineCount);
  if (Grid) Grid->Table = &Table;
  t.ClearListeners();
  // The places are fixed: 0 is the row handler that SetListener0 replaces, 1 the modified hook,
  // and the grid handler is last. Each one holds the address of Table, so the structure must not
  // move while the stream lives.
  t.AddListener({NoRowHandler, &Table});
  t.AddListener({(Flags & citNoModifiedMark) ? NoModifiedHook : MarkModifiedOnStoreChange, &Table});
  t.AddListener({GridHandler, &Table});
  ResetTableIdMarks(Table);
  ApplyIdSlots(Table);
  auto& reg = Registry();
  // Creating a table again without freeing it must not register it twice.
  if (std::find(reg.begin(), reg.end(), &Table) == reg.end()) reg.push_back(&Table);
}

// Releases the storage but keeps the settings, such as the definition, key field and id counters.
// To lose those too, call ClearItemTable afterwards, which finds no stream and resets everything.
void FreeItemTable(TMainStream_Info& Table) {
  for (TMainStream_Info_Selection& v : Table.Views) {
    v.SelGridRows = TViewRowList();
    v.SelDataRows = TViewRowList();
    v.SelRecords = TViewRowList();
    v.Filter.ViewToData.clear();
    v.Filter.DataToView.clear();
    v.Filter.MapsBuilt = false;
  }
  Table.ColumnOrder.reset();
  Table.SortKeys.reset();
  Table.Captions.reset();
  Table.Stream.reset();
  for (TLinkId_Info& s : Table.IdSlots)
    for (int k = 0; k < 2; ++k) {
      FreeRangeSet(s.MarkedIds[k]);
      FreeRangeSet(s.MarkedRows[k]);
    }
  // The grid may have been linked to another table since, and that link must stay.
  if (Table.Grid && Table.Grid->Table == &Table) Table.Grid->Table = nullptr;
  auto& reg = Registry();
  reg.erase(std::remove(reg.begin(), reg.end(), &Table), reg.end());
}

void CreateUserVariablesPool(TUserVariablesPool& Pool, bool BindGrids) {
  for (int i = 0; i < 9; ++i) {
    TMainStream_Info& t = Pool.Tables[i];
    // Freeing first makes ClearItemTable reset the whole entry, so nothing of an earlier pool
    // remains. An entry without a definition stays empty.
    if (t.Stream) FreeItemTable(t);
    ClearItemTable(t);
    if (UserVariablesDefinitions[i])
      CreateItemTable(t, *UserVariablesDefinitions[i], BindGrids ? UserVariablesGrids[i] : nullptr,
                      citNoModifiedMark);
  }
}

void FreeUserVariablesPool(TUserVariablesPool& Pool) {
  for (TMainStream_Info& t : Pool.Tables) FreeItemTable(t);
}

namespace {
std::unique_ptr<TMFldStream> NewNameStream(std::initializer_list<const char*> Names) {
  auto t = std::make_unique<TMFldStream>();
  for (const char* n : Names) t->AddField(Str(n), ftString);
  // Room for 1024 records per step. This has to follow the fields, which determine the record
  // size, and the checked product does not wrap silently.
  t->SetGrowBytes(CheckedMul(1024, t->Records().ItemSize));
  t->SetSortField(0);
  t->SetSorted(true);
  return t;
}
} // namespace

std::unique_ptr<TMFldStream> CreateThreeFieldStream() {
  return NewNameStream({"Name", "Value", "Desc"});
}

void SetListener0(TMainStream_Info& Table, const TStreamMethod& Method) {
  if (Table.Stream) Table.Stream->SetListener(0, Method);
}

void AddTableListener(TMainStream_Info& Table, const TStreamMethod& Method) {
  if (!Table.Stream) return;
  int32_t n = Table.Stream->ListenerCount();
  // Inserts before the last listener, so the grid handler stays at the end: with the three
  // standard listeners the new one gets place 2.
  Table.Stream->InsertListener(n > 0 ? n - 1 : 0, Method);
}

const std::vector<TMainStream_Info*>& CreatedItemTables() {
  return Registry();
}

// ---- Fields and columns ----

int32_t GroupColumnCount(const TMFldStream& Stream, int32_t* First) {
      // BASE counts itself, and the run ends at the first field that is not boolean or has the
      // field prefix. BASE at 4, two group fields and then a prefixed field give 3, with First 4.
      // Without BASE, First is -1 and the count 0.
      int32_t first = Stream.FieldIndexByName(kBase());
  if (First) *First = first;
  if (first < 0) return 0;
  int32_t n = 0;
  for (int32_t i = first; i < Stream.FieldCount(); ++i) {
    const TFixField* f = Stream.FieldDef(i);
    if (f->Type != ftBoolean || StartsWithStr(f->Name, kFldPrefix())) break;
    ++n;
  }
  return n;
}

int32_t FindFieldColumn(const TMainStream_Info& Table, const Str& FieldName) {
  const ColumnDefinitionTable* d = Table.Definition;
  if (!d || !d->List1 || FieldName.Empty()) return -1;
  int32_t pos = -1, basePos = -1;
  for (int32_t i = 0; i < d->ColumnLineCount; ++i) {
    Str line(d->List1[i]);
    if (pos < 0 && SameName(line, FieldName)) pos = i;
    if (basePos < 0 && SameName(line, kBase())) basePos = i;
  }
  if (pos < 0) return -1;
  // The further group columns stand right after BASE.
  if (Table.Stream && basePos >= 0 && pos > basePos)
    pos += std::max(GroupColumnCount(*Table.Stream) - 1, 0);
  return pos + Table.FirstDataCol;
}

void InvalidateFieldColumn(const TMainStream_Info& Table, const Str& FieldName) {
  int32_t col = FindFieldColumn(Table, FieldName);
  if (col >= 0 && Table.Grid) Table.Grid->InvalidateCol(col);
}

void PrefixFieldNames(TMainStream_Info& Table, int32_t From) {
  if (!Table.Stream) return;
  const Str& prefix = kFldPrefix();
  TMFldStream& t = *Table.Stream;
  for (int32_t i = std::max(From, 0); i < t.FieldCount(); ++i) {
    Str old = t.FieldName(i);
    // Names that already have the prefix are skipped, so a second call changes nothing.
    if (old.Empty() || StartsWithStr(old, prefix)) continue;
    Str name = prefix + old;
    // The lists refer to fields by name and follow only after a successful rename; otherwise they
    // would point to a field that does not exist. Captions are not touched.
    if (!t.RenameField(i, name)) continue;
    for (TMLineStream* list : {Table.ColumnOrder.get(), Table.SortKeys.get()}) {
      if (!list) continue;
      for (int32_t r = 0; r < list->RowCount(); ++r) {
        Str line;
        list->GetLine(r, line);
        if (SameName(line, old)) list->SetLine(r, name);
      }
    }
  }
}

ColumnAttributes FieldAttributes(const TMainStream_Info& Table, int32_t FieldIndex) {
  ColumnAttributes a = ColumnAttributesDefault;
  // The defaults stay when the table has no attribute records or they are smaller than the
  // structure.
  if (Table.Stream && Table.Stream->ExtraSize() >= int32_t(sizeof a))
    Table.Stream->GetFieldExtra(FieldIndex, &a);
  return a;
}

ColumnAttributes ColumnAttributesOf(const TMainStream_Info& Table, int32_t GridColumn) {
  int32_t c = GridColumn - Table.FirstDataCol;
  if (c < 0 || !Table.ColumnOrder || !Table.ColumnOrder->IsValidRow(c))
    return ColumnAttributesDefault;
  Str name;
  Table.ColumnOrder->GetLine(c, name);
  int32_t f = FieldIndex(Table, name);
  return f < 0 ? ColumnAttributesDefault : FieldAttributes(Table, f);
}

// ---- Id slots ----

TLinkId_Info* IdSlot(TMainStream_Info& Table, int32_t Slot) {
  return Slot >= 0 && Slot < IdSlotCount ? &Table.IdSlots[Slot] : nullptr;
}

const TLinkId_Info* IdSlot(const TMainStream_Info& Table, int32_t Slot) {
  return Slot >= 0 && Slot < IdSlotCount ? &Table.IdSlots[Slot] : nullptr;
}

int32_t NewTableId(TMainStream_Info& Table, int32_t Slot) {
  TLinkId_Info* s = IdSlot(Table, Slot);
  if (!s) return 0;
  // NextId holds the last id handed out, so 7 gives 8. Both limits are tested before the store,
  // and a failure leaves the counter unchanged. An invalid slot gives 0, which elsewhere means no
  // id.
  int32_t id = CheckedAdd(s->NextId, 1);
  if (id > kLargestId) throw EIntOverflow();
  s->NextId = id;
  return id;
}

void RaiseTableIdCounter(TMainStream_Info& Table, int32_t Slot, int32_t Id) {
  TLinkId_Info* s = IdSlot(Table, Slot);
  // Only ever raises the counter; lowering it could hand out an id again that is already in use.
  if (s && s->NextId < Id) s->NextId = Id;
}

void ObserveAllRowIds(TMainStream_Info& Table) {
  for (int32_t s = 0; s < IdSlotCount; ++s) {
    // Counter and suspension are reset even for a slot whose field is missing. Elsewhere the
    // largest id in the rows becomes the counter: 3, 9 and 5 give 9, so the next new id is 10.
    Table.IdSlots[s].NextId = 0;
    Table.IdSlots[s].Suspended = 0;
    int32_t f = SlotFieldIndex(Table, s);
    if (f < 0) continue;
    int32_t top = 0;
    for (int32_t r = 0; r < Table.Stream->RowCount(); ++r)
      top = std::max(top, Table.Stream->GetInteger(f, r));
    Table.IdSlots[s].NextId = top;
  }
}

int32_t GetRowId(const TMainStream_Info& Table, int32_t Slot, int32_t Row) {
  int32_t f = SlotFieldIndex(Table, Slot);
  if (f < 0 || !Table.Stream->IsValidRow(Row)) return 0;
  return Table.Stream->GetInteger(f, Row);
}

int32_t FindRecordById(const TMainStream_Info& Table, int32_t Slot, int32_t Id) {
  int32_t f = SlotFieldIndex(Table, Slot);
  if (f < 0) return -1;
  return Table.Stream->FindInteger(f, Id);
}

// Writes the cell only. An id that comes from elsewhere also needs RaiseTableIdCounter, or
// NewTableId may give it out a second time.
void SetRowId(TMainStream_Info& Table, int32_t Slot, int32_t Row, int32_t Id) {
  int32_t f = SlotFieldIndex(Table, Slot);
  if (f >= 0) Table.Stream->SetInteger(f, Row, Id);
}

void ClearRowId(TMainStream_Info& Table, int32_t Slot, int32_t Row) {
  SetRowId(Table, Slot, Row, 0);
}

int32_t EnsureRowId(TMainStream_Info& Table, int32_t Slot, int32_t Row) {
  int32_t f = SlotFieldIndex(Table, Slot);
  if (f < 0 || !Table.Stream->IsValidRow(Row)) return 0;
  int32_t id = Table.Stream->GetInteger(f, Row);
  if (id == 0) {
    id = NewTableId(Table, Slot);
    // The id is bookkeeping, not a change anybody must hear of.
    Table.Stream->SetUpdatingSilent(true);
    // The record number stays valid when a sorted table moves the row, so it must be read before
    // the store and turned back into a row afterwards.
    int32_t rec = Table.Stream->RecordOfRow(Row);
    Table.Stream->SetInteger(f, Row, id);
    Table.Stream->SetUpdatingSilent(false);
    if (Table.Stream->Sorted()) Row = Table.Stream->PositionOfRecord(rec); // it may have moved
    Str key;
    // Called for its side effect of filling an empty key field; the text itself is not used here.
    GetRowTextKey(Table, Slot, Row, key);
  }
  return id;
}

int32_t FindSlotByIdField(const TMainStream_Info& Table, const Str& FieldName) {
  for (int32_t s = 0; s < IdSlotCount; ++s)
    if (!Table.IdSlots[s].IdField.Empty() && SameName(Table.IdSlots[s].IdField, FieldName))
      return s;
  return -1;
}

void SuspendIdSlot(TMainStream_Info& Table, int32_t Slot) {
  // Suspensions are counted, so nested ones need as many resumes before the slot takes marks
  // again. A surplus resume has no effect at 0.
  if (TLinkId_Info* s = IdSlot(Table, Slot)) s->Suspended = CheckedAdd(s->Suspended, 1);
}

void ResumeIdSlot(TMainStream_Info& Table, int32_t Slot) {
  TLinkId_Info* s = IdSlot(Table, Slot);
  if (s && s->Suspended > 0) --s->Suspended;
}

bool IsIdSlotActive(const TMainStream_Info& Table, int32_t Slot) {
  const TLinkId_Info* s = IdSlot(Table, Slot);
  return s && s->Suspended == 0;
}

// With prefixes K and L, id 26 becomes KL001A. An id of 0 or an empty first prefix gives no key.
void BuildSlotTextKey(const TLinkId_Info& Slot, int32_t Id, Str& Key) {
  Key = Str();
  if (!Slot.KeyPrefix || Slot.KeyPrefix->Empty() || Id == 0) return;
  Str hex;
  FormatIdHex(Id, hex);
  Key = *Slot.KeyPrefix;
  if (Slot.KeyPrefix2) Key += *Slot.KeyPrefix2;
  Key += hex;
}

void GetRowTextKey(TMainStream_Info& Table, int32_t Slot, int32_t Row, Str& Key) {
  Key = Str();
  TLinkId_Info* s = IdSlot(Table, Slot);
  if (!s) return;
  int32_t id = GetRowId(Table, Slot, Row);
  BuildSlotTextKey(*s, id, Key);
  if (Key.Empty() || !s->KeyPrefix2 || s->KeyField.Empty()) return;
  // The key field takes the key without the first prefix, once.
  int32_t f = FieldIndex(Table, s->KeyField);
  // Only an empty key field is written, so a text already there survives. In the example of K, L
  // and 26 the field receives L001A while Key keeps the full form.
  if (f < 0 || !Table.Stream->GetString(f, Row).Empty()) return;
  Str hex;
  FormatIdHex(id, hex);
  Table.Stream->SetString(f, Row, *s->KeyPrefix2 + hex);
}

void GetSlotSection(const TMainStream_Info& Table, int32_t Slot, Str& Section) {
  const TLinkId_Info* s = IdSlot(Table, Slot);
  Section = s && s->Section ? *s->Section : Str();
}

void GetSlotTextField(const TMainStream_Info& Table, int32_t Slot, Str& Name) {
  const TLinkId_Info* s = IdSlot(Table, Slot);
  Name = s ? s->TextField : Str();
}

// ---- Marks ----

void MarkTableId(TMainStream_Info& Table, int32_t Slot, int32_t Row) {
  MarkKind(Table, Slot, Row, 0);
}

void MarkTableIdChanged(TMainStream_Info& Table, int32_t Slot, int32_t Row) {
  MarkKind(Table, Slot, Row, 1);
}

void ClearTableIdMarks(TMainStream_Info& Table) {
  for (TLinkId_Info& s : Table.IdSlots) {
    // The sets are renewed rather than just freed, so they are ready for AddRange at once. Kind 0
    // is cleared here and the change marks of kind 1 stay.
    ResetMarkSet(s.MarkedIds[0]);
    ResetMarkSet(s.MarkedRows[0]);
  }
}

void ClearTableChangeMarks(TMainStream_Info& Table) {
  for (TLinkId_Info& s : Table.IdSlots) {
    ResetMarkSet(s.MarkedIds[1]);
    ResetMarkSet(s.MarkedRows[1]);
  }
}

void ResetTableIdMarks(TMainStream_Info& Table) {
  ClearTableIdMarks(Table);
  ClearTableChangeMarks(Table);
}

bool HasMarkedIds(const TMainStream_Info& Table, int32_t Slot) {
  const TLinkId_Info* s = IdSlot(Table, Slot);
  // Looks at kind 0 only; a slot that has nothing but change marks reports false.
  return s && RangeSetCount(s->MarkedIds[0]) > 0;
}

void ForEachMarkedId(TMainStream_Info& Table, int32_t Slot, const TMarkedIdProc& Callback,
                     uint32_t Flags, void* Data) {
  WalkMarks(Table, Slot, 0, Callback, Flags, Data);
}

void ForEachChangedId(TMainStream_Info& Table, int32_t Slot, const TMarkedIdProc& Callback,
                      uint32_t Flags, void* Data) {
  WalkMarks(Table, Slot, 1, Callback, Flags, Data);
}

// ---- Group membership columns ----

namespace gridfields {

void SplitNames(const Str& List, std::vector<Str>& Names) {
  Names.clear();
  std::string_view v = List.View();
  size_t at = 0;
  while (at <= v.size()) {
    size_t end = v.find(';', at);
    if (end == std::string_view::npos) end = v.size();
    // Empty parts are dropped and blanks are kept, so ;A;;B gives A and B. A last name without a
    // separator ends at the end of the text, and the next start then lies beyond it and stops the
    // loop.
    if (end > at) Names.emplace_back(v.data() + at, int32_t(end - at));
    at = end + 1;
  }
}

bool HasName(const std::vector<Str>& Names, const Str& Name) {
  for (const Str& n : Names)
    if (SameName(n, Name)) return true;
  return false;
}

} // namespace gridfields

void GetGroupColumns(TMFldStream* Stream, int32_t Row, Str& Groups) {
  Groups = Str();
  if (!Stream || !Stream->IsValidRow(Row)) return;
  int32_t first = -1;
  int32_t n = GroupColumnCount(*Stream, &first);
  // Without BASE, first is -1 and n is 0, so the loop does not run and Groups stays empty.
  for (int32_t i = first; i < first + n; ++i) {
    if (!Stream->GetBoolean(i, Row)) continue;
    if (!Groups.Empty()) Groups += ';';
    Groups += Stream->FieldDef(i)->Name;
  }
}

void SetGroupColumns(TMFldStream* Stream, int32_t Row, const Str& Groups) {
  if (!Stream || !Stream->IsValidRow(Row)) return;
  std::vector<Str> names;
  SplitNames(Groups, names);
  int32_t first = -1;
  int32_t n = GroupColumnCount(*Stream, &first);
  // Remembered before the first store, because Row may no longer mean this record once a sorted
  // table has moved it.
  const int32_t rec = Stream->RecordOfRow(Row);
  for (int32_t i = first; i < first + n; ++i) {
    // A sorted table may move the row with each store.
    int32_t r = Stream->Sorted() ? Stream->PositionOfRecord(rec) : Row;
    // The list is the complete membership: a group column it does not name is switched off, BASE
    // included, and a name without a column is ignored.
    bool on = HasName(names, Stream->FieldDef(i)->Name);
    // Cells that already have the right value are not stored, which spares the listeners needless
    // change notices.
    if (Stream->GetBoolean(i, r) != on) Stream->SetBoolean(i, r, on);
  }
}
