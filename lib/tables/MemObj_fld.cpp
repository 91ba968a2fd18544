// Field tables: the schema, the memory layout of records, cells, and the
// field searches.
#include <algorithm>
#include <cstring>

#include "tables/MemObj.h"
#include "tables/MemObj_impl.h"
#include "text/Misc.h"

namespace {

// ---- Cell routines of the types that own memory ----
// Cells are read and written through memcpy: a caller's record may place
// them anywhere.

inline char* CellStr(const void* Cell) {
  char* p;
  std::memcpy(&p, Cell, sizeof p);
  return p;
}
inline void PutCellStr(void* Cell, char* P) {
  std::memcpy(Cell, &P, sizeof P);
}
inline TMemBufInfo CellBuf(const void* Cell) {
  TMemBufInfo b;
  std::memcpy(static_cast<void*>(&b), Cell, sizeof b);
  return b;
}
inline void PutCellBuf(void* Cell, const TMemBufInfo& B) {
  std::memcpy(Cell, static_cast<const void*>(&B), sizeof B);
}

// The new text gains its reference before the old one loses its own, so storing a text into the
// cell that already holds it cannot drop the count to zero in between.
void StoreString(const void* Source, void* Cell) {
  char* p = const_cast<char*>(static_cast<const Str*>(Source)->Ptr());
  char* old = CellStr(Cell);
  Str::AddRef(p);
  PutCellStr(Cell, p);
  Str::Release(old);
}

// Dest must already be a constructed Str. The reference added here is the one Attach hands to it,
// so the cell keeps its own.
void FetchString(const void* Cell, void* Dest) {
  char* p = CellStr(Cell);
  Str::AddRef(p);
  static_cast<Str*>(Dest)->Attach(p);
}

// The cell is set to null before the text is released, so it does not go on pointing to a text it
// no longer holds.
void FreeString(void* Cell) {
  char* old = CellStr(Cell);
  PutCellStr(Cell, nullptr);
  Str::Release(old);
}

// On a copy of the cell: the text becomes a line, the cell its number.
void SaveString(void* Cell, const TFixField&, TMLineStream& Strings) {
  char* p = CellStr(Cell);
  int32_t line = Strings.AddLineBytes(p ? Str::Hdr(p)->Length : 0, p);
  // The whole pointer is cleared first: the line number fills only four bytes, and where pointers
  // are wider the rest would keep part of an address. The text is not released, because the
  // original cell still owns it.
  PutCellStr(Cell, nullptr);
  PutU32At(Cell, uint32_t(line));
}

void LoadString(void* Cell, const TFixField&, const TMLineStream& Strings) {
  uint32_t line = GetU32At(Cell);
  PutCellStr(Cell, nullptr);
  if (line == 0 || line >= uint32_t(Strings.LineCount())) return;
  int32_t n = int32_t(line);
  Str text(Strings.LineText(n), Strings.LineLength(n));
  // Detach passes the reference held by the local text to the cell; otherwise the destructor of
  // the local would give it up on return.
  PutCellStr(Cell, text.Detach());
}

// A new growable buffer holding a copy of Count bytes of Data.
TMemBufInfo NewBufCopy(const TMemBufInfo& Like, const void* Data, int32_t Count) {
  TMemBufInfo b;
  b.ItemSize = Like.ItemSize > 0 ? Like.ItemSize : 1;
  // An item size that does not divide the byte count falls back to single bytes: 10 bytes with
  // items of 4 become 10 items of 1.
  if (b.ItemSize > 1 && Count % b.ItemSize != 0) b.ItemSize = 1;
  b.GrowBy = Like.GrowBy;
  // The copy has a block of its own, so it must not inherit the fixed bit, which would keep
  // ReleaseBuf from freeing it. The resize hook of Like is not taken over either.
  b.Flags = Like.Flags & ~bufFixed;
  SetBufSize(b, Count);
  if (Count > 0 && Data) std::memcpy(b.Data, Data, size_t(Count));
  return b;
}

// Replaces the content only: the cell keeps its own step, flags and hook, and takes the item size
// of the source just when it has none. The resized descriptor is a local copy and has to be
// written back at the end, since the block may have moved.
void StoreBuffer(const void* Source, void* Cell) {
  const TMemBufInfo& src = *static_cast<const TMemBufInfo*>(Source);
  TMemBufInfo b = CellBuf(Cell);
  std::vector<uint8_t> bytes; // the source may be this very cell
  if (src.Data && src.Size > 0) bytes.assign(src.Data, src.Data + src.Size);
  if (b.ItemSize <= 0) b.ItemSize = src.ItemSize > 0 ? src.ItemSize : 1;
  SetBufSize(b, int32_t(bytes.size()));
  if (!bytes.empty()) std::memcpy(b.Data, bytes.data(), bytes.size());
  PutCellBuf(Cell, b);
}

// The caller gets its own copy: a second owner of the cell's block would
// free it twice.
void FetchBuffer(const void* Cell, void* Dest) {
  CopyBufInfo(CellBuf(Cell), *static_cast<TMemBufInfo*>(Dest));
}

// Releases a cell's block. (Sizing to 0 would keep a block whose capacity
// lies within one step, as a loaded buffer's exact block may.)
void ReleaseBuf(TMemBufInfo& B) {
  // A fixed buffer keeps its block and capacity and is only marked empty. Otherwise a resize hook,
  // if there is one, is asked to go to size 0 in place of the plain free.
  if (!(B.Flags & bufFixed)) {
    if (B.OnResize)
      B.OnResize(B, 0, B.Flags);
    else
      FreeMemNil(B.Data);
    B.Data = nullptr;
    B.Capacity = 0;
  }
  B.Size = 0;
  B.Count = 0;
}

void FreeBuffer(void* Cell) {
  TMemBufInfo b = CellBuf(Cell);
  ReleaseBuf(b);
  PutCellBuf(Cell, b);
}

// Works on a copy of the cell, so the block is not freed. Address and hook are cleared to keep
// pointers of this run out of the saved bytes, and the line number goes to the start of the cell,
// where LoadBuffer reads it.
void SaveBuffer(void* Cell, const TFixField&, TMLineStream& Strings) {
  TMemBufInfo b = CellBuf(Cell);
  int32_t line = Strings.AddLineBytes(b.Data ? b.Size : 0, b.Data);
  b.Data = nullptr;
  b.OnResize = nullptr;
  PutCellBuf(Cell, b);
  PutU32At(Cell, uint32_t(line));
}

// The cell's address, size, capacity and hook are reset and its fixed bit
// cleared; step, item size and other flags stay. The line's bytes are
// copied into a block of exactly their size. A step beyond any the system
// uses (a damaged file) would make the next store of the cell allocate that
// much: such a step becomes 0.
void LoadBuffer(void* Cell, const TFixField&, const TMLineStream& Strings) {
  constexpr int32_t kMaxStep = 1 << 20;
  uint32_t line = GetU32At(Cell);
  TMemBufInfo b = CellBuf(Cell);
  b.Data = nullptr;
  b.Size = b.Capacity = b.Count = 0;
  b.OnResize = nullptr;
  b.Flags &= ~bufFixed;
  if (b.ItemSize < 0) b.ItemSize = 0;
  if (b.GrowBy < 0 || b.GrowBy > kMaxStep) b.GrowBy = 0;
  if (line != 0 && line < uint32_t(Strings.LineCount())) {
    int32_t n = int32_t(line), len = Strings.LineLength(n);
    // A line that is not a whole number of items leaves the buffer empty: 10 bytes are refused for
    // items of 4. NewBufCopy differs here, as it falls back to an item size of 1.
    if (len > 0 && (b.ItemSize <= 1 || len % b.ItemSize == 0)) {
      // The step is set to 0 only while the block is allocated, so that the block is not rounded
      // up, and is then put back for later growth.
      int32_t grow = b.GrowBy;
      b.GrowBy = 0;
      SetBufSize(b, len);
      std::memcpy(b.Data, Strings.LineText(n), size_t(len));
      b.GrowBy = grow;
    }
  }
  PutCellBuf(Cell, b);
}

// Run-time values are zeroed in the saved copy because they mean nothing outside this run. A
// negative size counts as 0, as the conversion to size_t would make it huge.
void SaveRunTime(void* Cell, const TFixField& Field, TMLineStream&) {
  std::memset(Cell, 0, size_t(Field.Size > 0 ? Field.Size : 0));
}

// Memory size and alignment of a type's cells (size 0: the caller's).
struct TCellShape {
  int32_t Size, Align;
};
// For the types listed, this size overrides whatever size the caller gave. Any other type keeps
// the caller's size and gets alignment 1, so it is packed directly behind the cell before it.
TCellShape ShapeOf(int32_t Type) {
  switch (Type) {
  case ftInteger:
  case ftBoolean:
  case ftSingle:
  case ftDword: return {4, 4};
  case ftString: return {int32_t(sizeof(Str)), int32_t(alignof(Str))};
  case ftSystemTime: return {16, 2};
  case ftFileTime: return {8, 4};
  case ftDouble: return {8, int32_t(alignof(double))};
  case ftExtended: return {10, 2};
  case ftInt64: return {8, int32_t(alignof(int64_t))};
  case ftBuffer: return {int32_t(sizeof(TMemBufInfo)), int32_t(alignof(TMemBufInfo))};
  case ftRunTime: return {int32_t(sizeof(intptr_t)), int32_t(alignof(intptr_t))};
  default: return {0, 1};
  }
}

inline bool OwnsMemory(int32_t Type) {
  return Type == ftString || Type == ftBuffer;
}

// A caller's cell type with routines of its own (its owner's run-time
// objects): a byte copy of such a cell is turned into an own value by its
// store routine, as a text takes a reference.
inline bool HasOwnStore(const TFixField& D) {
  return !OwnsMemory(D.Type) && D.Type != ftRunTime && D.StoreCell && D.FreeCell && D.Size > 0;
}

// Only the letters A to Z are folded; other bytes must match exactly. Two empty names do not count
// as equal, so fields without a name never clash.
bool SameNameIgnoringCase(const Str& A, const Str& B) {
  int32_t n = A.Length();
  if (n != B.Length() || n == 0) return false;
  const uint8_t* a = reinterpret_cast<const uint8_t*>(A.Ptr());
  const uint8_t* b = reinterpret_cast<const uint8_t*>(B.Ptr());
  for (int32_t i = 0; i < n; ++i) {
    uint8_t x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = uint8_t(x + 32);
    if (y >= 'A' && y <= 'Z') y = uint8_t(y + 32);
    if (x != y) return false;
  }
  return true;
}

} // namespace

// Texts and buffers get the routines above whatever the caller supplied. Run-time cells lose
// theirs except for saving, so they are copied as plain bytes and nothing is released for them.
// Other types keep the caller's routines, and CompareCells is left alone for all types.
void SetFieldRoutines(TFixField& Field) {
  switch (Field.Type) {
  case ftString:
    Field.StoreCell = StoreString;
    Field.FetchCell = FetchString;
    Field.FreeCell = FreeString;
    Field.LoadCell = LoadString;
    Field.SaveCell = SaveString;
    break;
  case ftBuffer:
    Field.StoreCell = StoreBuffer;
    Field.FetchCell = FetchBuffer;
    Field.FreeCell = FreeBuffer;
    Field.LoadCell = LoadBuffer;
    Field.SaveCell = SaveBuffer;
    break;
  case ftRunTime:
    Field.StoreCell = nullptr;
    Field.FetchCell = nullptr;
    Field.FreeCell = nullptr;
    Field.LoadCell = nullptr;
    Field.SaveCell = SaveRunTime;
    break;
  default: break;
  }
}

// ---- Construction and layout ----

TMFldStream::TMFldStream(uint32_t BufferFlags) : TMFixStream(BufferFlags) {
  // Without fields a record has no bytes; LayOutFields supplies the size once the first field is
  // added.
  FRecords.ItemSize = 0;
  FComparator = CompareTypedKeys;
}

// The listeners go first so that the row deletions in Clear do not call them for a table being
// destroyed. Clear must run here, while FFields still exists: without the field definitions nobody
// could release what the cells own.
TMFldStream::~TMFldStream() {
  FListeners.clear();
  Clear();
  FListeners.clear();
}

// Gives each field its offset and returns the record size. The end is rounded up to the largest
// alignment, so that cells stay aligned in the next record of the block too. Example: ftInteger
// then ftExtended lie at 0 and 4 and end at 14, which makes records of 16 bytes; the other way
// round they lie at 0 and 12, again 16. The sum runs in 64 bits and is checked when narrowed.
int32_t TMFldStream::LayOutFields(std::vector<TFieldEntry>& Fields) {
  int64_t at = 0;
  int32_t align = 1;
  for (TFieldEntry& e : Fields) {
    TCellShape shape = ShapeOf(e.Def.Type);
    if (shape.Size > 0) e.Def.Size = shape.Size;
    at = (at + shape.Align - 1) / shape.Align * shape.Align;
    e.Def.Offset = CheckedInt32(at);
    at += e.Def.Size;
    align = std::max(align, shape.Align);
  }
  return CheckedInt32((at + align - 1) / align * align);
}

// Builds the records anew for NewFields: the cell of new field i is the old
// cell of field OldOfNew[i] (moved, with whatever it owns), or zeros.
void TMFldStream::Relayout(std::vector<TFieldEntry>& NewFields,
                           const std::vector<int32_t>& OldOfNew) {
  const int32_t n = RecordCount();
  const int32_t oldSize = FRecords.ItemSize;
  const int32_t newSize = LayOutFields(NewFields);
  // The new block is built completely before FRecords or FFields change, so an exception while
  // allocating leaves the existing layout in use.
  TMemBufInfo nb;
  nb.ItemSize = newSize;
  nb.GrowBy = FRecords.GrowBy;
  nb.Flags = FRecords.Flags & ~bufFixed;
  // With no bytes per record there is nothing to allocate, but the number of records is carried
  // over, so the rows outlast the removal of the last field.
  if (newSize > 0)
    SetBufSize(nb, CheckedBufSize(int64_t(n) * newSize));
  else
    nb.Count = n;
  // Record by record, so that each old and new record is read and written
  // once while it is in the cache.
  struct TMove {
    int32_t From, To, Size;
  };
  // A list of byte moves within one record, worked out once for all records. New fields and cells
  // of size 0 need no move; a field left out of NewFields is simply not copied, so its cells must
  // have been freed beforehand, as DeleteField does.
  std::vector<TMove> moves;
  for (size_t i = 0; i < NewFields.size(); ++i) {
    int32_t old = OldOfNew[i];
    const TFixField& d = NewFields[i].Def;
    if (old < 0 || d.Size <= 0) continue;
    moves.push_back({FFields[size_t(old)].Def.Offset, d.Offset, d.Size});
  }
  for (int32_t r = 0; r < n; ++r) {
    uint8_t* to = nb.Data + intptr_t(r) * newSize;
    const uint8_t* from = FRecords.Data + intptr_t(r) * oldSize;
    for (const TMove& m : moves) std::memcpy(to + m.To, from + m.From, size_t(m.Size));
  }
  // Only the old block is dropped, without FreeCell: the texts and buffers its cells pointed to
  // now belong to the cells in the new block. A fixed block is not this table's to free.
  if (!(FRecords.Flags & bufFixed)) ClearBuf(FRecords);
  FRecords = nb;
  FFields.swap(NewFields);
}

// The sort and search definitions are copies of field entries, so whatever changes an entry's Def
// or the layout has to call this afterwards. A negative sort index needs no reset, because the
// sort methods check the index before using the copy. The search copy stays blank until the next
// Find.
void TMFldStream::RefreshFieldDefs() {
  // A copy of an entry that no longer describes the records would send
  // the comparison to the wrong bytes.
  if (FSortField >= 0 && FSortField < FieldCount())
    FSortFieldDef = FFields[size_t(FSortField)].Def;
  else if (FSortField >= 0)
    FSortFieldDef = TFixField();
  FSearchFieldDef = TFixField();
}

void TMFldStream::FreeAllCells() {
  for (int32_t r = 0; r < RecordCount(); ++r) FreeRecordCells(r);
}

// ---- Schema ----

int32_t TMFldStream::InsertFieldDef(int32_t Index, const TFixField* Field, const void* Extra) {
  // Names are unique without regard to case, but an empty name is not looked up, so several fields
  // may have none.
  if (!Field || FieldIndexByName(Field->Name) >= 0) return -1;
  TFieldEntry e;
  e.Def = *Field;
  SetFieldRoutines(e.Def);
  if (ShapeOf(e.Def.Type).Size == 0 && e.Def.Size < 0) return -1;
  // The extra area is made exactly FExtraSize bytes long and zeroed, whether or not the caller
  // supplies data; the getters and setters copy that many bytes without checking the vector.
  e.Extra.assign(size_t(FExtraSize), 0);
  if (Extra && FExtraSize > 0) std::memcpy(e.Extra.data(), Extra, size_t(FExtraSize));
  const int32_t count = FieldCount();
  // A negative index, or one past the last field, appends.
  const int32_t at = Index < 0 || Index >= count ? count : Index;
  std::vector<TFieldEntry> fields(FFields);
  fields.insert(fields.begin() + at, std::move(e));
  std::vector<int32_t> oldOfNew(fields.size());
  // Maps new positions to old ones, with -1 for the new field. Inserting at 1 into three fields
  // gives 0, -1, 1, 2.
  for (int32_t i = 0; i <= count; ++i) oldOfNew[size_t(i)] = i < at ? i : (i == at ? -1 : i - 1);
  Relayout(fields, oldOfNew);
  RefreshFieldDefs();
  return at;
}

int32_t TMFldStream::AddFieldDef(const TFixField* Field, const void* Extra) {
  return InsertFieldDef(-1, Field, Extra);
}

// Size matters only for types whose size ShapeOf leaves to the caller; for the others LayOutFields
// replaces it.
int32_t TMFldStream::InsertField(int32_t Index, const Str& Name, const void* Extra, int32_t Size,
                                 int32_t Type) {
  TFixField f;
  f.Name = Name;
  f.Type = Type;
  f.Size = Size;
  return InsertFieldDef(Index, &f, Extra);
}

int32_t TMFldStream::AddField(const Str& Name, int32_t Type, const void* Extra, int32_t Size) {
  return InsertField(-1, Name, Extra, Size, Type);
}

bool TMFldStream::DeleteField(int32_t Index) {
  if (Index < 0 || Index >= FieldCount()) return false;
  // The callback runs while the definition, extra bytes and cells are still intact. It may change
  // the schema itself, so the index is checked again afterwards, and the reference used below is
  // taken only then.
  if (OnFieldDelete) {
    TFieldEntry& e = FFields[size_t(Index)];
    OnFieldDelete(Index, e.Def, e.Extra.empty() ? nullptr : e.Extra.data());
    if (Index >= FieldCount()) return false;
  }
  TFixField& d = FFields[size_t(Index)].Def;
  d.Name = Str();
  // The cells must be freed before Relayout, which leaves this field's bytes behind without
  // looking at what they own.
  if (d.FreeCell && d.Size > 0)
    for (int32_t r = 0; r < RecordCount(); ++r) d.FreeCell(RecordAddress(r) + d.Offset);
  std::vector<TFieldEntry> fields;
  std::vector<int32_t> oldOfNew;
  // Keeps the other fields in order: deleting field 1 of four gives the old indices 0, 2, 3.
  for (int32_t i = 0; i < FieldCount(); ++i) {
    if (i == Index) continue;
    fields.push_back(FFields[size_t(i)]);
    oldOfNew.push_back(i);
  }
  Relayout(fields, oldOfNew);
  RefreshFieldDefs();
  return true;
}

// Fields go one at a time so that OnFieldDelete hears of them. The loop stops when a deletion is
// refused; otherwise it could run forever.
void TMFldStream::DeleteAllFields() {
  while (FieldCount() > 0)
    if (!DeleteField(0)) break;
}

void TMFldStream::SetFieldExtraSize(int32_t Bytes) {
  // The last bytes keep their values: growing from 4 to 6 puts two zeros before the old four,
  // shrinking from 6 to 4 drops the first two. Pointers obtained from FieldExtra must not be used
  // after a change of size.
  if (Bytes < 0 || Bytes == FExtraSize) return;
  for (TFieldEntry& e : FFields) {
    // The extra area changes at its front.
    if (Bytes > FExtraSize)
      e.Extra.insert(e.Extra.begin(), size_t(Bytes - FExtraSize), 0);
    else
      e.Extra.erase(e.Extra.begin(), e.Extra.begin() + (FExtraSize - Bytes));
  }
  FExtraSize = Bytes;
}

// Returns -1 for an empty or unknown name. The ByName methods pass that straight on and fail in
// FieldDef, so they need no check of their own.
int32_t TMFldStream::FieldIndexByName(const Str& Name) const {
  if (Name.Empty()) return -1;
  for (int32_t i = 0; i < FieldCount(); ++i)
    if (SameNameIgnoringCase(FFields[size_t(i)].Def.Name, Name)) return i;
  return -1;
}

// The pointer leads into FFields and goes stale as soon as a field is inserted or deleted, because
// Relayout swaps in another vector.
const TFixField* TMFldStream::FieldDef(int32_t Index) const {
  return Index >= 0 && Index < FieldCount() ? &FFields[size_t(Index)].Def : nullptr;
}

const TFixField* TMFldStream::FieldDefByName(const Str& Name) const {
  return FieldDef(FieldIndexByName(Name));
}

bool TMFldStream::GetFieldInfo(int32_t Index, TFixField& Field) const {
  const TFixField* d = FieldDef(Index);
  if (!d) return false;
  Field = *d;
  return true;
}

int32_t TMFldStream::FieldType(int32_t Index) const {
  const TFixField* d = FieldDef(Index);
  return d ? d->Type : -1;
}

Str TMFldStream::FieldName(int32_t Index) const {
  const TFixField* d = FieldDef(Index);
  return d ? d->Name : Str();
}

uint8_t* TMFldStream::FieldExtra(int32_t Index) {
  if (FExtraSize == 0 || !FieldDef(Index)) return nullptr;
  return FFields[size_t(Index)].Extra.data();
}

uint8_t* TMFldStream::FieldExtraByName(const Str& Name) {
  return FieldExtra(FieldIndexByName(Name));
}

// With an extra size of 0 this still succeeds for a valid field and leaves Dest untouched.
bool TMFldStream::GetFieldExtra(int32_t Index, void* Dest) const {
  if (!FieldDef(Index) || !Dest) return false;
  if (FExtraSize > 0) std::memcpy(Dest, FFields[size_t(Index)].Extra.data(), size_t(FExtraSize));
  return true;
}

bool TMFldStream::SetFieldExtra(int32_t Index, const void* Source) {
  if (!FieldDef(Index) || !Source) return false;
  if (FExtraSize > 0) std::memcpy(FFields[size_t(Index)].Extra.data(), Source, size_t(FExtraSize));
  return true;
}

bool TMFldStream::RenameField(int32_t Index, const Str& Name) {
  if (!FieldDef(Index) || Name.Empty()) return false;
  int32_t other = FieldIndexByName(Name);
  // Finding the field itself is allowed, so a name can be changed in case only.
  if (other >= 0 && other != Index) return false;
  FFields[size_t(Index)].Def.Name = Name;
  RefreshFieldDefs();
  return true;
}

bool TMFldStream::SetFieldComparator(int32_t Index, TCompareProc Compare) {
  if (!FieldDef(Index)) return false;
  FFields[size_t(Index)].Def.CompareCells = Compare;
  RefreshFieldDefs();
  return true;
}

// Copies fields, extra bytes and growth step but no records, sort field or listeners. The fixed
// bit is dropped because the clone allocates its own block.
std::unique_ptr<TMFldStream> CloneFldStreamSchema(const TMFldStream& Source) {
  auto t = std::make_unique<TMFldStream>(Source.FRecords.Flags & ~bufFixed);
  t->FRecords.GrowBy = Source.FRecords.GrowBy;
  t->FExtraSize = Source.FExtraSize;
  t->FFields = Source.FFields;
  t->FRecords.ItemSize = TMFldStream::LayOutFields(t->FFields);
  return t;
}

std::unique_ptr<TMFldStream> CloneFldStream(const TMFldStream& Source, bool CopyListeners) {
  auto t = std::make_unique<TMFldStream>(Source.Records().Flags & ~bufFixed);
  t->Assign(&Source, CopyListeners);
  return t;
}

int32_t InsertRecordAtRow(TMMemStream& Table, int32_t Row, const void* Data) {
  return Table.InsertRecordAt(Row, Data);
}

// ---- Cells ----

const TFixField* TMFldStream::CellField(int32_t Field, int32_t Type) const {
  // Type is a check, not a conversion: -1 accepts any field, anything else must equal the field's
  // type. GetInteger on an ftDword field therefore fails and yields 0.
  const TFixField* d = FieldDef(Field);
  if (!d || (Type != -1 && Type != d->Type)) return nullptr;
  return d;
}

bool TMFldStream::IsValidCell(int32_t Field, int32_t RecNo) const {
  return FieldDef(Field) && IsValidRecord(RecNo);
}

// Takes a record number, which is the place in storage, while the At variants take a row of the
// current order and translate it through RecordOfRow. Info.Cell points into the record block and
// is good only until that block is replaced or the record moves.
bool TMFldStream::GetCellInfo(int32_t Field, int32_t RecNo, TCellInfo& Info) const {
  const TFixField* d = FieldDef(Field);
  uint8_t* base = d ? RecordAddress(RecNo) : nullptr;
  if (!base) return false;
  Info.Field = *d;
  Info.Cell = base + d->Offset;
  return true;
}

bool TMFldStream::GetCellInfoAt(int32_t Field, int32_t Row, TCellInfo& Info) const {
  return IsValidRow(Row) && GetCellInfo(Field, RecordOfRow(Row), Info);
}

bool TMFldStream::GetCellInfoByName(const Str& Name, int32_t RecNo, TCellInfo& Info) const {
  return GetCellInfo(FieldIndexByName(Name), RecNo, Info);
}

bool TMFldStream::GetCellInfoByNameAt(const Str& Name, int32_t Row, TCellInfo& Info) const {
  return GetCellInfoAt(FieldIndexByName(Name), Row, Info);
}

// The typed getters and setters reach their cells through here. A bad field, a type mismatch or an
// invalid row all give null, which the callers turn into false.
uint8_t* TMFldStream::CellAddressOfType(int32_t Field, int32_t Row, int32_t Type) const {
  const TFixField* d = CellField(Field, Type);
  uint8_t* base = d && IsValidRow(Row) ? RowAddress(Row) : nullptr;
  return base ? base + d->Offset : nullptr;
}

uint8_t* TMFldStream::CellAddress(int32_t Field, int32_t Row) const {
  return CellAddressOfType(Field, Row, -1);
}

uint8_t* TMFldStream::CellAddressByName(const Str& Name, int32_t Row) const {
  return CellAddressOfType(FieldIndexByName(Name), Row, -1);
}

// For a text or buffer field Dest must be a live Str or TMemBufInfo, because the fetch routine
// works on it as such. Without a fetch routine the raw cell is copied, so Dest needs room for the
// field's full size.
bool TMFldStream::GetCell(int32_t Field, int32_t Row, void* Dest, int32_t Type) const {
  uint8_t* c = CellAddressOfType(Field, Row, Type);
  if (!c || !Dest) return false;
  const TFixField& d = FFields[size_t(Field)].Def;
  if (d.FetchCell)
    d.FetchCell(c, Dest);
  else
    std::memcpy(Dest, c, size_t(d.Size));
  return true;
}

bool TMFldStream::GetCellByName(const Str& Name, int32_t Row, void* Dest, int32_t Type) const {
  return GetCell(FieldIndexByName(Name), Row, Dest, Type);
}

bool TMFldStream::SetCell(int32_t Field, int32_t Row, const void* Source, int32_t Type) {
  uint8_t* c = CellAddressOfType(Field, Row, Type);
  if (!c || !Source) return false;
  const TFixField& d = FFields[size_t(Field)].Def;
  // Without a store routine the bytes are moved rather than copied, since Source may overlap the
  // cell.
  if (d.StoreCell)
    d.StoreCell(Source, c);
  else
    std::memmove(c, Source, size_t(d.Size));
  // Listeners are told once the new value is in place. The address passed along may be that of a
  // local, as it is from SetInteger, so it is good only during the call.
  NotifyEx(scModified, Field, Row, reinterpret_cast<intptr_t>(Source));
  return true;
}

bool TMFldStream::SetCellByName(const Str& Name, int32_t Row, const void* Source, int32_t Type) {
  return SetCell(FieldIndexByName(Name), Row, Source, Type);
}

// A failed read gives an empty text, which the caller cannot tell from a cell that is empty;
// GetInteger does the same with 0.
Str TMFldStream::GetString(int32_t Field, int32_t Row) const {
  Str s;
  GetCell(Field, Row, &s, ftString);
  return s;
}

bool TMFldStream::SetString(int32_t Field, int32_t Row, const Str& Text) {
  return SetCell(Field, Row, &Text, ftString);
}

Str TMFldStream::GetStringByName(const Str& Name, int32_t Row) const {
  return GetString(FieldIndexByName(Name), Row);
}

bool TMFldStream::SetStringByName(const Str& Name, int32_t Row, const Str& Text) {
  return SetString(FieldIndexByName(Name), Row, Text);
}

int32_t TMFldStream::GetInteger(int32_t Field, int32_t Row) const {
  int32_t v = 0;
  return GetCell(Field, Row, &v, ftInteger) ? v : 0;
}

bool TMFldStream::SetInteger(int32_t Field, int32_t Row, int32_t Value) {
  return SetCell(Field, Row, &Value, ftInteger);
}

int32_t TMFldStream::GetIntegerByName(const Str& Name, int32_t Row) const {
  return GetInteger(FieldIndexByName(Name), Row);
}

bool TMFldStream::SetIntegerByName(const Str& Name, int32_t Row, int32_t Value) {
  return SetInteger(FieldIndexByName(Name), Row, Value);
}

bool TMFldStream::GetBoolean(int32_t Field, int32_t Row) const {
  int32_t v = 0;
  return GetCell(Field, Row, &v, ftBoolean) && v != 0;
}

bool TMFldStream::SetBoolean(int32_t Field, int32_t Row, bool Value) {
  // True is stored as -1, all bits set, while GetBoolean takes any nonzero value as true.
  int32_t v = Value ? -1 : 0;
  return SetCell(Field, Row, &v, ftBoolean);
}

bool TMFldStream::GetBooleanByName(const Str& Name, int32_t Row) const {
  return GetBoolean(FieldIndexByName(Name), Row);
}

bool TMFldStream::SetBooleanByName(const Str& Name, int32_t Row, bool Value) {
  return SetBoolean(FieldIndexByName(Name), Row, Value);
}

// Hands out the cell itself, not a copy. Changes made through it notify no listener, and the
// pointer does not outlast a change of the field layout.
TMemBufInfo* TMFldStream::BufferCell(int32_t Field, int32_t Row) const {
  return reinterpret_cast<TMemBufInfo*>(CellAddressOfType(Field, Row, ftBuffer));
}

// The temporary descriptor only borrows the caller's bytes; StoreBuffer copies them before it
// resizes the cell, so Data may even lie in the cell's own block. A Count of 0 empties the cell
// and allows a null Data. Unlike SetCell, this sends no notice.
bool TMFldStream::SetBufferCell(int32_t Field, int32_t Row, int32_t Count, const void* Data) {
  uint8_t* c = CellAddressOfType(Field, Row, ftBuffer);
  if (!c || Count < 0 || (Count > 0 && !Data)) return false;
  TMemBufInfo src;
  src.Data = static_cast<uint8_t*>(const_cast<void*>(Data));
  src.Size = Count;
  src.ItemSize = 1;
  StoreBuffer(&src, c);
  return true;
}

bool TMFldStream::AddToInteger(int32_t Field, int32_t Row, int32_t Delta) {
  uint8_t* c = CellAddressOfType(Field, Row, ftInteger);
  if (!c) return false;
  // The sum is formed unsigned so that overflow wraps instead of being undefined: 2147483647 plus
  // 1 becomes -2147483648. No notice is sent.
  uint32_t v;
  std::memcpy(&v, c, 4);
  v += uint32_t(Delta);
  std::memcpy(c, &v, 4);
  return true;
}

// ---- Records ----

void TMFldStream::FreeRecordCells(int32_t RecNo) {
  // Releases only what the cells own. The record stays where it is, with its texts null and its
  // buffers at size 0.
  uint8_t* base = RecordAddress(RecNo);
  if (!base) return;
  for (const TFieldEntry& e : FFields)
    if (e.Def.FreeCell && e.Def.Size > 0) e.Def.FreeCell(base + e.Def.Offset);
}

// Records copied from a caller's record take their own reference to each
// text and their own copy of each buffer, so that the caller's record and
// every copy can be released on their own.
void TMFldStream::AdoptRecordCells(int32_t RecNo, int32_t Count) {
  // Expects records that already hold a plain byte copy of the caller's record and must run just
  // once on them: a second pass would add references and lose the buffers made by the first.
  for (int32_t r = RecNo; r < RecNo + Count; ++r) {
    uint8_t* base = RecordAddress(r);
    if (!base) return;
    for (size_t i = 0; i < FFields.size(); ++i) {
      const TFixField& d = FFields[i].Def;
      uint8_t* cell = base + d.Offset;
      if (d.Type == ftString) {
        Str::AddRef(CellStr(cell));
      } else if (HasOwnStore(d)) {
        // The copied bytes are set aside and the cell zeroed, so that StoreCell meets an empty
        // cell and does not release the caller's value as if it were an old one.
        std::vector<uint8_t> copied(cell, cell + d.Size);
        std::memset(cell, 0, size_t(d.Size));
        d.StoreCell(copied.data(), cell);
      } else if (d.Type == ftBuffer) {
        TMemBufInfo b = CellBuf(cell);
        try {
          PutCellBuf(cell, NewBufCopy(b, b.Data, b.Data ? b.Size : 0));
        } catch (...) {
          // Out of memory: the cells not yet copied must not release the
          // caller's texts and blocks later.
          for (int32_t q = r; q < RecNo + Count; ++q)
            for (size_t j = q == r ? i : 0; j < FFields.size(); ++j) {
              // If cell 2 of record 4 fails, cells 0 and 1 of that record and all earlier records
              // already own their values and are kept. Clearing starts at cell 2 and goes on
              // through all cells of the later records.
              const TFixField& f = FFields[j].Def;
              uint8_t* c = RecordAddress(q) + f.Offset;
              if (f.Type == ftBuffer)
                PutCellBuf(c, TMemBufInfo());
              else if (f.Type == ftString)
                PutCellStr(c, nullptr);
              else if (HasOwnStore(f))
                std::memset(c, 0, size_t(f.Size));
            }
          throw;
        }
      }
    }
  }
}

// Whole string and buffer cells written from a caller's record become
// copies (own reference, own buffer) and release what they held; a write
// that covers only part of such a cell leaves that cell as it was.
int32_t TMFldStream::WriteRecordRaw(int32_t RecNo, int32_t Offset, const void* Source,
                                    int32_t Count) {
  uint8_t* p = RecordAddress(RecNo);
  const int32_t s = RecordSize(RecNo);
  if (!p || !Source || Offset < 0 || Offset >= s || Count <= 0) return 0;
  // The write is cut at the end of the record: 10 bytes at offset 28 of a 32-byte record write 4.
  // The result counts these bytes, including any put back below in partly covered cells.
  const int32_t n = MinInt(Count, s - Offset);
  // The old bytes are kept because the move overwrites the only pointers to what the cells owned;
  // they are needed to release or restore it.
  std::vector<uint8_t> old(p, p + s);
  std::memmove(p + Offset, Source, size_t(n));
  for (const TFieldEntry& e : FFields) {
    const TFixField& d = e.Def;
    if (!OwnsMemory(d.Type) && !HasOwnStore(d)) continue;
    const int32_t cs = d.Offset, ce = d.Offset + d.Size;
    // Both ranges exclude their end, so a cell at 8 to 16 is not touched by a write that starts at
    // 16.
    if (ce <= Offset || cs >= Offset + n) continue;
    uint8_t* cell = p + cs;
    const uint8_t* was = old.data() + cs;
    // Part of a pointer from one record joined to part of another would point nowhere, so the
    // whole cell is put back.
    if (cs < Offset || ce > Offset + n) {
      std::memcpy(cell, was, size_t(d.Size));
    } else if (HasOwnStore(d)) {
      // The old value is put back first, so that StoreCell replaces it just as it does in an
      // ordinary SetCell.
      std::vector<uint8_t> written(cell, cell + d.Size);
      std::memcpy(cell, was, size_t(d.Size));
      d.StoreCell(written.data(), cell);
    } else if (d.Type == ftString) {
      // Reference first, release second, as in StoreString: the record may be written over itself.
      Str::AddRef(CellStr(cell));
      Str::Release(CellStr(was));
    } else {
      // The new block is made before the old one is released, because both may be the same when a
      // record is written over itself. If the copy fails, this cell gets its old buffer back.
      TMemBufInfo b = CellBuf(cell), prev = CellBuf(was);
      try {
        PutCellBuf(cell, NewBufCopy(b, b.Data, b.Data ? b.Size : 0));
      } catch (...) {
        std::memcpy(cell, was, size_t(d.Size));
        throw;
      }
      ReleaseBuf(prev);
    }
  }
  return n;
}

void TMFldStream::Clear() {
  ResetOrder();
  // The assignment yields FClearing itself, which the member refers to. The flag is thus set here
  // and reset when the scope ends, also when a listener or a deletion throws.
  struct TClearing {
    bool& Flag;
    ~TClearing() { Flag = false; }
  } clearing{FClearing = true};
  // Rows go from the last to the first, so the numbers of those still to come do not shift. The
  // row count is tested again each time because listeners may remove rows too.
  for (int32_t r = RowCount() - 1; r >= 0; --r)
    if (r < RowCount()) DeleteRow(r);
  // Rows a listener refused to give up go with the table all the same;
  // what their cells own is released first.
  FreeAllCells();
  TMMemStream::Clear();
}

// The fields go through DeleteField, so OnFieldDelete is called for them before a load.
bool TMFldStream::BeforeLoad() {
  TMMemStream::BeforeLoad();
  DeleteAllFields();
  return true;
}

// The copied definitions are renewed before the base class acts on the change, as its work may
// already compare keys.
void TMFldStream::Changed() {
  RefreshFieldDefs();
  TMFixStream::Changed();
}

// Only the index is kept, for a single level: a second save replaces the first. StateRestored
// reads the definition afresh from the fields that exist by then.
void TMFldStream::StateSaved() {
  FSavedSortField = FSortField;
}

void TMFldStream::StateRestored() {
  FSortField = FSavedSortField;
  RefreshFieldDefs();
}

// ---- Order and search ----

void TMFldStream::SetSortField(int32_t Index) {
  // Chooses the key without reordering any rows. An index that is not a field is accepted and
  // means whole records; the old definition then stays in the copy but is not used.
  FSortField = Index;
  if (const TFixField* d = FieldDef(Index)) FSortFieldDef = *d;
}

bool TMFldStream::KeyInRecord(const TFixField& Def) const {
  // The sum is formed in 64 bits, so a large offset and size cannot wrap round and pass the test.
  return Def.Offset >= 0 && Def.Size >= 0 && int64_t(Def.Offset) + Def.Size <= FRecords.ItemSize;
}

// A sort field that is not a field of the table sorts by whole records,
// compared as integers.
TCompareProc TMFldStream::GetComparator() const {
  if (FieldDef(FSortField) && FSortFieldDef.CompareCells) return FSortFieldDef.CompareCells;
  return CompareTypedKeys;
}

uint32_t TMFldStream::GetSortFlags() const {
  // The three parts do not overlap: the field type takes the low 12 bits, SortKey bits 12 to 27
  // and FSortFlags the top four. Sorting by whole records leaves the type at 0.
  uint32_t type = FieldDef(FSortField) ? uint32_t(FSortFieldDef.Type) & 0xFFF : 0;
  return type | (FSortFlags & 0xF0000000u) | (SortKey & 0x0FFFF000u);
}

// Null means that the record does not exist or that the key would reach beyond its end.
const void* TMFldStream::SortKeyAddress(int32_t RecNo) const {
  if (!FieldDef(FSortField)) return RecordAddress(RecNo);
  uint8_t* base = RecordAddress(RecNo);
  return base && KeyInRecord(FSortFieldDef) ? base + FSortFieldDef.Offset : nullptr;
}

int32_t TMFldStream::SortKeySize(int32_t RecNo) const {
  if (!FieldDef(FSortField)) return RecordSize(RecNo);
  return FSortFieldDef.Size;
}

const void* TMFldStream::SearchKeyAddress(int32_t RecNo) const {
  uint8_t* base = RecordAddress(RecNo);
  return base && KeyInRecord(FSearchFieldDef) ? base + FSearchFieldDef.Offset : nullptr;
}

int32_t TMFldStream::SearchKeySize(int32_t) const {
  return FSearchFieldDef.Size;
}

// Offset and size hold for all records alike, so a caller can work out key addresses from record
// addresses alone. False means the key does not lie within a record, and the two values must then
// not be used.
bool TMFldStream::KeyLayout(bool Search, int32_t& Offset, int32_t& Size) const {
  const TFixField* d = Search ? &FSearchFieldDef : FieldDef(FSortField) ? &FSortFieldDef : nullptr;
  if (!d) { // the whole record
    Offset = 0;
    Size = FRecords.ItemSize;
    return true;
  }
  Offset = d->Offset;
  Size = d->Size;
  return KeyInRecord(*d);
}

bool TMFldStream::Find(int32_t Field, int32_t& Row, TSearchLocator* Locator, const void* Key,
                       int32_t Type, uint32_t Flags) {
  Row = -1;
  const TFixField* d = FieldDef(Field);
  if (!d) return false;
  // SearchKeyAddress and SearchKeySize read this copy, so it has to be in place before
  // LinearSearch runs.
  FSearchFieldDef = *d;
  if (Type >= 0 && Type != d->Type) return false;
  TCompareProc cmp = d->CompareCells ? d->CompareCells : CompareTypedKeys;
  // The field type is merged into the flags for the comparison. Key must have the form of a cell
  // source: the address of a Str for a text, of an int32_t for an integer.
  Row = LinearSearch(Locator, Key, d->Size, Flags | uint32_t(d->Type), cmp);
  return Row >= 0;
}

bool TMFldStream::MatchCell(int32_t Field, int32_t Row, const void* Key, int32_t Type,
                            uint32_t Flags) {
  if (!IsValidRow(Row)) return false;
  // A range of just this one row, so the direction bit has no use and is removed. The comparison
  // is thereby the same as in a full Find.
  TSearchLocator one{Row, 1};
  int32_t found;
  return Find(Field, found, &one, Key, Type, Flags & ~fsBackwards);
}

int32_t TMFldStream::FindCell(int32_t Field, const void* Key, int32_t Type, uint32_t Flags) {
  // Find sets the row to -1 before anything else, so it needs no starting value here and is -1
  // after any failure.
  int32_t row;
  Find(Field, row, nullptr, Key, Type, Flags);
  return row;
}

bool TMFldStream::FindStringFrom(int32_t Field, int32_t& Row, TSearchLocator* Locator,
                                 const Str& Text, uint32_t Flags) {
  return Find(Field, Row, Locator, &Text, ftString, Flags);
}

int32_t TMFldStream::FindString(int32_t Field, const Str& Text, uint32_t Flags) {
  return FindCell(Field, &Text, ftString, Flags);
}

bool TMFldStream::FindIntegerFrom(int32_t Field, int32_t& Row, TSearchLocator* Locator,
                                  int32_t Value, uint32_t Flags) {
  return Find(Field, Row, Locator, &Value, ftInteger, Flags);
}

int32_t TMFldStream::FindInteger(int32_t Field, int32_t Value, uint32_t Flags) {
  return FindCell(Field, &Value, ftInteger, Flags);
}
