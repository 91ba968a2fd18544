// Record tables: fixed-size records in one growable buffer, shown in a row
// order kept apart from the records, optionally sorted by a comparator and
// watched by change listeners; field tables whose records are rows of named,
// typed cells; line tables holding text lines; and the saved form of all
// three.
//
// Terms: a record number is a record's place in the record buffer (physical
// order); a row is a place in the visible order; the row order maps each row
// to the record number it shows.
//
// Saved tables are little-endian 32-bit words and raw cell bytes, the same
// from the 32-bit and the 64-bit build. In memory the string, buffer and
// run-time cells of a field table are pointer-sized and aligned, so the
// memory layout of a record may differ from its saved layout; the saved form
// never holds an address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "text/Memory.h"
#include "text/strings.h"

class TMMemStream;
class TMLineStream;
struct TFixField;
struct TSavedWriter;

// ---- Change flags handed to listeners ----
enum : uint32_t {
  scReplaced = 0x2,      // table replaced (load, assignment): -1, -1, -1
  scInserted = 0x4,      // -1, row or first record number, count
  scDeleted = 0x8,       // -1, row, 1
  scDeleteQuery = 0x10,  // -1, row, address of a bool a handler may clear
  scCleared = 0x20,      // -1, -1, -1
  scReordered = 0x40,    // sorted or reset: -1, -1, -1
  scMoved = 0x80,        // -1, old row, new row
  scExchanged = 0x100,   // -1, first row, second row
  scModified = 0x200,    // record: -1, row, 0; cell: field, row, address of the value
  scMerged = 0x80000000u // a delivery that merges changes made while locked
};

// ---- Sort flags (bits 28-31 of a table's SortFlags) and search flags ----
enum : uint32_t {
  sfDescending = 0x10000000,
  sfCaseSensitive = 0x20000000,
  sfToggleAfterSort = 0x40000000, // each sort flips sfDescending for the next one
  fsBackwards = 0x80000000u,
  fsBitsShared = 0x1000000,   // integers: equal when they share a set bit
  fsBitsDisjoint = 0x2000000, // integers: equal when they share no set bit
};

// ---- Field type codes ----
enum : int32_t {
  ftInteger = 0,    // int32
  ftBoolean = 1,    // int32, -1 true, 0 false
  ftString = 2,     // Str
  ftBytes = 3,      // raw bytes of the caller's size
  ftSystemTime = 4, // 16 bytes: eight 16-bit words
  ftFileTime = 5,   // 8 bytes: low and high 32-bit words
  ftSingle = 6,     // float
  ftDouble = 7,     // double
  ftExtended = 8,   // 80-bit extended float, 10 bytes
  ftInt64 = 9,      // int64
  ftBuffer = 10,    // a whole TMemBufInfo owning its bytes
  ftRunTime = 256,  // intptr_t in memory (a handle or address); saved as 0
  ftDword = 257,    // 32-bit value
};

// Comparison of two keys: negative, 0 or positive. Flags & 0xFFFF is the
// type code for CompareTypedKeys.
using TCompareProc = int32_t (*)(const void* KeyA, const void* KeyB, int32_t SizeA, uint32_t Flags,
                                 int32_t SizeB);

// Every pair equal.
int32_t CompareNone(const void* KeyA, const void* KeyB, int32_t SizeA, uint32_t Flags,
                    int32_t SizeB);
// The typed comparison of field and line tables; -1, 0 or +1. Keys of type 2
// are addresses of Str values, of type 10 addresses of TMemBufInfo cells;
// integers are read in the key's size (4, or 8 for run-time cells).
int32_t CompareTypedKeys(const void* KeyA, const void* KeyB, int32_t SizeA, uint32_t Flags,
                         int32_t SizeB);

// ---- Listeners ----

// A handler is a code address and an object; two handlers are the same when
// both are equal. An entry without code is kept but never called.
using TStreamHandlerProc = void (*)(void* Object, TMMemStream* Sender, uint32_t Flags,
                                    int32_t Field, int32_t Row, intptr_t Extra);
struct TStreamMethod {
  TStreamHandlerProc Code = nullptr;
  void* Object = nullptr;
  friend bool operator==(const TStreamMethod&, const TStreamMethod&) = default;
};

// The handler method Member of Object:
//   t.AddListener(StreamMethod<&TForm::TableChanged>(form));
template <auto Member, class C> TStreamMethod StreamMethod(C* Object) {
  TStreamMethod m;
  m.Code = [](void* o, TMMemStream* s, uint32_t f, int32_t fi, int32_t r, intptr_t x) {
    (static_cast<C*>(o)->*Member)(s, f, fi, r, x);
  };
  m.Object = Object;
  return m;
}

struct TStreamListener {
  TStreamMethod Method;
  int32_t LockCount = 0; // 0: live
  uint32_t PendingFlags = 0;
  int32_t PendingCount = 0;
  int32_t PendingField = -1, PendingRow = -1; // -1 once merged values differ
  intptr_t PendingExtra = -1;
};

// Where a byte offset of the record buffer lies (TMMemStream::LocateOffset).
struct TRecordLocation {
  int32_t Row = -1;   // the row showing the record, -1 when none
  int32_t Start = -1; // byte start of the record
  int32_t Size = 0;   // record size
  int32_t Offset = 0; // offset inside the record
};

// A resumable search: the current row (negative: the last row) and the rows
// left to search (negative: all that remain).
struct TSearchLocator {
  int32_t Row = 0;
  int32_t Left = -1;
};

// ---- Row order ----

// The row order of a table: row -> record number. Held in leaves of at most
// a thousand entries with a prefix-count tree over them, so that inserting
// or removing one row costs a short move instead of shifting the whole
// order; reading rows in sequence stays a direct array access.
class TRowIndex {
public:
  int32_t Count() const { return FCount; }
  uint32_t Get(int32_t Row) const {
    const std::vector<uint32_t>& leaf = FLeaves[static_cast<size_t>(FHintLeaf)];
    uint32_t at = static_cast<uint32_t>(Row - FHintStart);
    if (at < leaf.size()) return leaf[at];
    return GetSlow(Row);
  }
  void Set(int32_t Row, uint32_t Value);
  void Insert(int32_t Row, uint32_t Value); // 0 <= Row <= Count
  // Count entries First, First + 1, ... at Row.
  void InsertRun(int32_t Row, uint32_t First, int32_t Count);
  void Remove(int32_t Row);
  void Move(int32_t From, int32_t To);
  void Exchange(int32_t A, int32_t B);
  void Clear();
  void Assign(const uint32_t* Values, int32_t Count);
  void AssignIdentity(int32_t Count);
  void CopyTo(std::vector<uint32_t>& Out) const;
  // Every entry >= From changes by Delta.
  void Shift(uint32_t From, int32_t Delta);
  // The row holding Value, -1 when none.
  int32_t Find(uint32_t Value) const;
  // Changes whenever rows come, go or move; never repeats across tables,
  // so an equal stamp means the same rows in the same places.
  uint64_t Stamp() const { return FStamp; }

private:
  uint64_t FStamp = NextStamp();
  static uint64_t NextStamp();
  void Touch() { FStamp = NextStamp(); }
  // Never empty: an empty order is one empty leaf.
  std::vector<std::vector<uint32_t>> FLeaves{std::vector<uint32_t>()};
  std::vector<int32_t> FTree{0, 0}; // prefix counts over the leaves, 1-based
  int32_t FCount = 0;
  mutable int32_t FHintLeaf = 0, FHintStart = 0;

  uint32_t GetSlow(int32_t Row) const;
  void Locate(int32_t Row, int32_t& Leaf, int32_t& Offset) const;
  void TreeAdd(int32_t Leaf, int32_t Delta);
  int32_t Prefix(int32_t Leaves) const; // entries in the first Leaves leaves
  void RebuildTree();
  void SplitLeaf(int32_t Leaf);
  void RemoveLeaf(int32_t Leaf);
};

// ---- TMMemStream: the record table ----

class TMMemStream {
public:
  explicit TMMemStream(uint32_t BufferFlags = bufLibrary);
  virtual ~TMMemStream();
  TMMemStream(const TMMemStream&) = delete;
  TMMemStream& operator=(const TMMemStream&) = delete;

  // Set by owners directly.
  bool OrderedSearch = false; // searches may stop early: rows are ordered by the key
  uint32_t SortKey = 0;       // bits 0-27 of the comparator flags
  void* BoundGrid = nullptr;  // the grid showing the table; the owner's business
  std::function<void(TMMemStream*)> OnBeforeSort, OnAfterSort;

  // ---- records ----
  virtual void SetRecordSize(int32_t Size);
  virtual void UpdateRecordCount();
  void SetGrowBytes(int32_t Step);
  virtual void SetBufferFlags(uint32_t Flags);
  const TMemBufInfo& Records() const { return FRecords; }
  const TRowIndex& Index() const { return FIndex; }
  // N: records in the record buffer (lines in a line table).
  virtual int32_t RecordCount() const { return FRecords.Count; }
  int32_t RowCount() const { return FIndex.Count(); }
  // See TRowIndex::Stamp: unchanged while no row came, went or moved.
  uint64_t LayoutStamp() const { return FIndex.Stamp(); }
  // True while Clear removes every row (each row still notified as it goes).
  bool Clearing() const { return FClearing; }
  // Record identities, kept once asked for: each record carries one that
  // stays with it while rows come, go and move and while its cells are
  // written, and no record ever takes one given before. Replacing the
  // records (a load, an assignment, a new record size) ends the keeping:
  // the old identities are then found nowhere. TrackRecordIds starts it
  // (true while kept); line tables keep none.
  bool TrackRecordIds();
  bool RecordIdsTracked() const {
    return FIdsTracked && int64_t(FRecordIds.size()) == RecordCount();
  }
  // The identity of the record a row shows; 0 for an invalid row or while
  // none are kept.
  uint64_t RecordIdOfRow(int32_t Row) const {
    return RecordIdsTracked() && IsValidRow(Row) ? FRecordIds[size_t(FIndex.Get(Row))] : 0;
  }
  bool IsValidRecord(int32_t RecNo) const { return RecNo >= 0 && RecNo < RecordCount(); }
  bool IsValidRow(int32_t Row) const { return Row >= 0 && Row < FIndex.Count(); }
  // The record number a valid row shows; any other value comes back unchanged.
  int32_t RecordOfRow(int32_t Row) const {
    return IsValidRow(Row) ? static_cast<int32_t>(FIndex.Get(Row)) : Row;
  }
  int32_t PositionOfRecord(int32_t RecNo) const;
  virtual int32_t RecordSize(int32_t RecNo) const;
  virtual int32_t RecordOffset(int32_t RecNo) const;
  virtual uint8_t* RecordAddress(int32_t RecNo) const;
  uint8_t* RowAddress(int32_t Row) const { return RecordAddress(RecordOfRow(Row)); }
  virtual bool LocateOffset(int32_t ByteOffset, TRecordLocation& Where) const;

  // Inserting: Data is one record copied into each new record (null: zeros).
  // Results are rows, -1 when nothing was inserted.
  virtual int32_t InsertRecords(int32_t RecNo, int32_t Count, const void* Data);
  virtual int32_t AddRecord(const void* Data);
  virtual int32_t InsertRecord(int32_t RecNo, const void* Data);
  virtual int32_t AddRecords(int32_t Count, const void* Data);
  virtual int32_t InsertRecordAt(int32_t Row, const void* Data);
  virtual bool DeleteRow(int32_t Row);
  // Deletes Row + Count - 1 down to Row; returns how many went.
  virtual int32_t DeleteRows(int32_t Row, int32_t Count);
  // Deletes the listed rows (any order; repeats and invalid rows ignored),
  // each still asked through CanDelete and the delete query. The records
  // are compacted once and listeners get one delivery: scDeleted with the
  // row and 1 for a single row, else with row -1 and the count. Removing k
  // of n rows costs O(n + k log k) instead of k shifts of the table. A
  // query handler that adds or removes records meanwhile leaves nothing to
  // delete. Returns how many went.
  virtual int32_t DeleteRowList(const std::vector<int32_t>& Rows);
  virtual bool MoveRow(int32_t From, int32_t To);
  virtual bool ExchangeRows(int32_t A, int32_t B);
  virtual void Clear();

  // Record writes; this class only notifies (the last two). Results are the
  // row the record stands at afterwards, -1 for an invalid row.
  virtual void WriteRecord(int32_t Row, const void* Data);
  virtual int32_t ReadRecordBytes(int32_t Row, int32_t Offset, void* Dest, int32_t Count) const;
  virtual int32_t WriteRecordData(int32_t Row, const void* Data);
  virtual int32_t WriteRecordBytes(int32_t Row, int32_t Offset, const void* Source, int32_t Count);

  // ---- order and sorting ----
  bool Sorted() const { return FSorted; }
  void SetSorted(bool On);
  // The flag alone: the rows keep the order they stand in (an order read
  // from a file is the sorted one it was saved in).
  void SetSortedQuiet(bool On) { FSorted = On; }
  uint32_t SortFlags() const { return FSortFlags; }
  void SetSortFlags(uint32_t Flags);
  TCompareProc Comparator() const { return FComparator; }
  void SetComparator(TCompareProc Compare) { FComparator = Compare; }
  void Sort();
  virtual void Refresh();
  void ResetOrder();
  // Replaces the row order by Order, which must list every record number
  // once; false, and nothing changed, otherwise. No notification.
  bool SetRowOrder(const uint32_t* Order, int32_t Count);
  void SaveOrder();
  void RestoreOrder();
  int32_t SortDirection() const;
  virtual TCompareProc GetComparator() const { return FComparator; }
  virtual uint32_t GetSortFlags() const;
  virtual const void* SortKeyAddress(int32_t RecNo) const { return RecordAddress(RecNo); }
  virtual int32_t SortKeySize(int32_t RecNo) const { return RecordSize(RecNo); }
  virtual const void* SearchKeyAddress(int32_t RecNo) const { return RecordAddress(RecNo); }
  virtual int32_t SearchKeySize(int32_t RecNo) const { return RecordSize(RecNo); }
  virtual int32_t FindInsertRow(int32_t RecNo) const;
  // When every record holds its sort key (Search false) or search key at
  // one Offset, of Size bytes: true, and the scans address the keys
  // directly. A class that moves the keys elsewhere answers false.
  virtual bool KeyLayout(bool Search, int32_t& Offset, int32_t& Size) const;
  int32_t SortedRowOf(int32_t RecNo) const { return FSorted ? FindInsertRow(RecNo) : RecNo; }
  // The row scan shared by the field and line searches: the first row from
  // the locator (or from the start or end) whose search key Compare calls
  // equal to Key; -1 when none.
  int32_t LinearSearch(TSearchLocator* Locator, const void* Key, int32_t KeyLength, uint32_t Flags,
                       TCompareProc Compare) const;

  // ---- listeners ----
  bool AddListener(const TStreamMethod& Handler);
  bool InsertListener(int32_t Position, const TStreamMethod& Handler);
  bool SetListener(int32_t Position, const TStreamMethod& Handler);
  void ClearListeners() { FListeners.clear(); }
  int32_t ListenerCount() const { return static_cast<int32_t>(FListeners.size()); }
  const TStreamListener* Listener(int32_t Position) const;
  void Notify(uint32_t Flags) { NotifyEx(Flags, -1, -1, -1); }
  void NotifyEx(uint32_t Flags, int32_t Field, int32_t Row, intptr_t Extra);
  void SetListenerLock(int32_t Position, bool Lock);
  void SetUpdating(bool Lock) { SetListenerLock(-1, Lock); }
  void SetUpdatingSilent(bool Lock);

  // ---- copy, save and load ----
  // Appends the saved table to a byte buffer.
  virtual void SaveToBuffer(TMemBufInfo& Buffer) const;
  // Reads a saved table at Position and advances Position past it. Bad data
  // (a count, size, line number or index entry that does not fit the bytes
  // there) gives false and leaves the table empty and Position unchanged.
  virtual bool LoadFromBufferAt(const void* Data, int32_t Size, int32_t& Position);
  bool LoadFromBufferAt(const TMemBufInfo& Buffer, int32_t& Position) {
    return LoadFromBufferAt(Buffer.Data, Buffer.Size, Position);
  }
  bool LoadFromBuffer(const void* Data, int32_t Size, int32_t& Position);
  bool LoadFromBuffer(const TMemBufInfo& Buffer, int32_t& Position) {
    return LoadFromBuffer(Buffer.Data, Buffer.Size, Position);
  }
  // The bytes read, -1 for bad data.
  int32_t LoadFromBufferCount(const void* Data, int32_t Size, int32_t& Position);
  int32_t LoadFromBufferCount(const TMemBufInfo& Buffer, int32_t& Position) {
    return LoadFromBufferCount(Buffer.Data, Buffer.Size, Position);
  }
  virtual void Assign(const TMMemStream* Source, bool CopyListeners);

protected:
  struct TKeyAccess;
  TMemBufInfo FRecords;
  TRowIndex FIndex;
  std::vector<uint32_t> FSavedIndex;
  std::vector<TStreamListener> FListeners;
  bool FSorted = false;
  int32_t FSilentCount = 0;
  bool FClearing = false; // deleting every row before the buffer is emptied
  TCompareProc FComparator = CompareNone;
  uint32_t FSortFlags = 0;
  bool FSavedSorted = false;
  uint32_t FSavedSortFlags = 0, FSavedSortKey = 0;
  bool FIdsTracked = false;
  std::vector<uint64_t> FRecordIds; // by record number, while tracked

  // Hooks.
  virtual void Deleted(int32_t Row, int32_t RecNo);
  virtual void Changed();
  // Empties the table and unsorts it before a load; false stops the load.
  virtual bool BeforeLoad();
  virtual void FreeRecordCells(int32_t RecNo);
  virtual bool CanDelete(int32_t RecNo);
  virtual void StateSaved() {}
  virtual void StateRestored() {}
  // Count records from RecNo on were copied from a caller's record: they
  // take their own share of whatever the cells own.
  virtual void AdoptRecordCells(int32_t RecNo, int32_t Count);

  // Whether the records' identities can follow every record change.
  virtual bool CanTrackRecordIds() const { return true; }
  // The records were replaced as a whole: their identities are no more.
  void DropRecordIds();
  // Physical insertion of Count records before RecNo (N: append); no order
  // change, no notification. Returns the record number used.
  int32_t InsertPhysical(int32_t RecNo, int32_t Count, const void* Data);
  // Physical removal of one record with the order entries renumbered.
  void RemovePhysical(int32_t RecNo);
  // The order after the record count changed under it: 0 .. N-1.
  void ResetIndexQuiet();
  // Takes record bytes and order of a saved record table (checked by the
  // caller), replacing what the table held.
  void TakeRecords(int32_t RecordBytes, int32_t Count, const uint8_t* Data,
                   const std::vector<uint32_t>& Order);
  // The record-table part of the saved form for records of SavedSize bytes
  // (SavedRecords: the records as saved, RecordCount of them).
  int64_t SavedRecordPartSize(int32_t SavedSize) const;
  void WriteRecordPart(TSavedWriter& Out, int32_t SavedSize, const uint8_t* SavedRecords) const;
};

// Appends any table's saved form.
void SaveTableToBuffer(const TMMemStream& Table, TMemBufInfo& Buffer);

// ---- TMFixStream: byte-level record writes ----

class TMFixStream : public TMMemStream {
public:
  explicit TMFixStream(uint32_t BufferFlags = bufLibrary);

  // Overwrites the whole record at Row; no notification, no re-sort.
  void WriteRecord(int32_t Row, const void* Data) override;
  int32_t ReadRecordBytes(int32_t Row, int32_t Offset, void* Dest, int32_t Count) const override;
  int32_t WriteRecordData(int32_t Row, const void* Data) override;
  // Writes into the record at Row; a sorted table re-places the row. Flag
  // 512 (-1, the row it had, 0); returns the row it stands at now.
  int32_t WriteRecordBytes(int32_t Row, int32_t Offset, const void* Source, int32_t Count) override;

protected:
  // Writes into one record, cut to its size; returns the bytes written.
  virtual int32_t WriteRecordRaw(int32_t RecNo, int32_t Offset, const void* Source, int32_t Count);
};

// ---- Field tables ----

// Cell routines. Store and fetch copy a value of the cell's kind in and out
// (Str for strings, TMemBufInfo for buffers); free releases what a cell owns.
// A caller's raw cell type may bring store and free routines of its own:
// records copied from a caller's record, and whole-cell record writes, then
// pass the copied bytes through its store routine (an own value, as a text
// takes a reference).
// Save turns a copy of a cell into its saved form and load turns that back
// into a live cell, in place; the first 4 bytes then hold a line number of
// the string table (little-endian).
using TCellStoreProc = void (*)(const void* Source, void* Cell);
using TCellFetchProc = void (*)(const void* Cell, void* Dest);
using TCellFreeProc = void (*)(void* Cell);
using TCellLoadProc = void (*)(void* Cell, const TFixField& Field, const TMLineStream& Strings);
using TCellSaveProc = void (*)(void* Cell, const TFixField& Field, TMLineStream& Strings);

// One field of a field table. Offset and Size are the cell's place in a
// record in memory; the saved schema gives them for the saved layout.
struct TFixField {
  int32_t Type = 0;
  int32_t Offset = 0;
  int32_t Size = 0;
  TCellStoreProc StoreCell = nullptr;
  TCellFetchProc FetchCell = nullptr;
  TCellFreeProc FreeCell = nullptr;
  TCellLoadProc LoadCell = nullptr;
  TCellSaveProc SaveCell = nullptr;
  TCompareProc CompareCells = nullptr; // null: CompareTypedKeys
  Str Name;
};

struct TCellInfo {
  TFixField Field;
  uint8_t* Cell = nullptr;
};

class TMFldStream : public TMFixStream {
public:
  explicit TMFldStream(uint32_t BufferFlags = bufLibrary);
  ~TMFldStream() override;

  std::function<void(int32_t Index, const TFixField& Field, void* Extra)> OnFieldDelete;
  // After a load, for every field before its cells are loaded. The handler
  // may set the entry's comparison routine (no routine survives a save).
  std::function<void(TFixField& Field, void* Extra, const TMLineStream& Strings)> OnLoadField;
  // During a save, for every field after its name went into the string
  // table; Extra is the copy of the extra bytes being saved.
  std::function<void(const TFixField& Field, void* Extra, TMLineStream& Strings)> OnSaveField;

  // ---- schema ----
  int32_t FieldCount() const { return static_cast<int32_t>(FFields.size()); }
  int32_t ExtraSize() const { return FExtraSize; }
  int32_t InsertFieldDef(int32_t Index, const TFixField* Field, const void* Extra);
  int32_t AddFieldDef(const TFixField* Field, const void* Extra);
  int32_t InsertField(int32_t Index, const Str& Name, const void* Extra, int32_t Size,
                      int32_t Type);
  int32_t AddField(const Str& Name, int32_t Type, const void* Extra = nullptr, int32_t Size = 0);
  bool DeleteField(int32_t Index);
  void DeleteAllFields();
  void SetFieldExtraSize(int32_t Bytes);
  int32_t FieldIndexByName(const Str& Name) const;
  const TFixField* FieldDef(int32_t Index) const;
  const TFixField* FieldDefByName(const Str& Name) const;
  bool GetFieldInfo(int32_t Index, TFixField& Field) const;
  int32_t FieldType(int32_t Index) const;
  Str FieldName(int32_t Index) const;
  uint8_t* FieldExtra(int32_t Index);
  uint8_t* FieldExtraByName(const Str& Name);
  bool GetFieldExtra(int32_t Index, void* Dest) const;
  bool SetFieldExtra(int32_t Index, const void* Source);
  // Gives a field another name; false when Index is invalid, Name is empty
  // or another field has it (letter case aside).
  bool RenameField(int32_t Index, const Str& Name);
  // The field's comparison routine (null: the typed comparison).
  bool SetFieldComparator(int32_t Index, TCompareProc Compare);
  void AssignFrom(const TMFldStream* Source, bool CopyListeners) { Assign(Source, CopyListeners); }

  // ---- cells (Type -1 accepts any field type) ----
  bool IsValidCell(int32_t Field, int32_t RecNo) const;
  bool GetCellInfo(int32_t Field, int32_t RecNo, TCellInfo& Info) const;
  bool GetCellInfoAt(int32_t Field, int32_t Row, TCellInfo& Info) const;
  bool GetCellInfoByName(const Str& Name, int32_t RecNo, TCellInfo& Info) const;
  bool GetCellInfoByNameAt(const Str& Name, int32_t Row, TCellInfo& Info) const;
  uint8_t* CellAddress(int32_t Field, int32_t Row) const;
  uint8_t* CellAddressOfType(int32_t Field, int32_t Row, int32_t Type) const;
  uint8_t* CellAddressByName(const Str& Name, int32_t Row) const;
  // Dest and Source are values of the cell's kind and size (Str for
  // strings, TMemBufInfo for buffers, intptr_t for run-time cells).
  bool GetCell(int32_t Field, int32_t Row, void* Dest, int32_t Type) const;
  bool GetCellByName(const Str& Name, int32_t Row, void* Dest, int32_t Type) const;
  bool SetCell(int32_t Field, int32_t Row, const void* Source, int32_t Type);
  bool SetCellByName(const Str& Name, int32_t Row, const void* Source, int32_t Type);
  Str GetString(int32_t Field, int32_t Row) const;
  bool SetString(int32_t Field, int32_t Row, const Str& Text);
  Str GetStringByName(const Str& Name, int32_t Row) const;
  bool SetStringByName(const Str& Name, int32_t Row, const Str& Text);
  int32_t GetInteger(int32_t Field, int32_t Row) const;
  bool SetInteger(int32_t Field, int32_t Row, int32_t Value);
  int32_t GetIntegerByName(const Str& Name, int32_t Row) const;
  bool SetIntegerByName(const Str& Name, int32_t Row, int32_t Value);
  bool GetBoolean(int32_t Field, int32_t Row) const;
  bool SetBoolean(int32_t Field, int32_t Row, bool Value);
  bool GetBooleanByName(const Str& Name, int32_t Row) const;
  bool SetBooleanByName(const Str& Name, int32_t Row, bool Value);
  TMemBufInfo* BufferCell(int32_t Field, int32_t Row) const;
  bool SetBufferCell(int32_t Field, int32_t Row, int32_t Count, const void* Data);
  bool AddToInteger(int32_t Field, int32_t Row, int32_t Delta);

  // ---- records, order and search ----
  int32_t AppendRecord(const void* Data) { return AddRecord(Data); }
  int32_t SortField() const { return FSortField; }
  void SetSortField(int32_t Index);
  void SetSortFieldByName(const Str& Name) { SetSortField(FieldIndexByName(Name)); }
  const TFixField& SortFieldDef() const { return FSortFieldDef; }
  // Key points at a value of the field's kind and size.
  bool Find(int32_t Field, int32_t& Row, TSearchLocator* Locator, const void* Key, int32_t Type,
            uint32_t Flags);
  bool MatchCell(int32_t Field, int32_t Row, const void* Key, int32_t Type, uint32_t Flags);
  int32_t FindCell(int32_t Field, const void* Key, int32_t Type, uint32_t Flags);
  bool FindStringFrom(int32_t Field, int32_t& Row, TSearchLocator* Locator, const Str& Text,
                      uint32_t Flags = 0);
  int32_t FindString(int32_t Field, const Str& Text, uint32_t Flags = 0);
  bool FindIntegerFrom(int32_t Field, int32_t& Row, TSearchLocator* Locator, int32_t Value,
                       uint32_t Flags = 0);
  int32_t FindInteger(int32_t Field, int32_t Value, uint32_t Flags = 0);

  // ---- overrides ----
  void SetRecordSize(int32_t) override {} // the schema fixes it
  void UpdateRecordCount() override {}
  void Clear() override;
  TCompareProc GetComparator() const override;
  uint32_t GetSortFlags() const override;
  const void* SortKeyAddress(int32_t RecNo) const override;
  int32_t SortKeySize(int32_t RecNo) const override;
  const void* SearchKeyAddress(int32_t RecNo) const override;
  int32_t SearchKeySize(int32_t RecNo) const override;
  bool KeyLayout(bool Search, int32_t& Offset, int32_t& Size) const override;
  void SaveToBuffer(TMemBufInfo& Buffer) const override;
  bool LoadFromBufferAt(const void* Data, int32_t Size, int32_t& Position) override;
  using TMMemStream::LoadFromBufferAt;

private:
  struct TFieldEntry {
    TFixField Def;
    std::vector<uint8_t> Extra;
  };
  std::vector<TFieldEntry> FFields;
  int32_t FExtraSize = 0;
  int32_t FSortField = -1, FSavedSortField = -1;
  TFixField FSortFieldDef, FSearchFieldDef;

  friend std::unique_ptr<TMFldStream> CloneFldStreamSchema(const TMFldStream& Source);

  // Gives every field its memory size and offset; returns the record size.
  static int32_t LayOutFields(std::vector<TFieldEntry>& Fields);

  void Relayout(std::vector<TFieldEntry>& NewFields, const std::vector<int32_t>& OldOfNew);
  void RefreshFieldDefs();
  void FreeAllCells();
  const TFixField* CellField(int32_t Field, int32_t Type) const;
  bool KeyInRecord(const TFixField& Def) const;

protected:
  bool BeforeLoad() override;
  void Changed() override;
  void FreeRecordCells(int32_t RecNo) override;
  void StateSaved() override;
  void StateRestored() override;
  void AdoptRecordCells(int32_t RecNo, int32_t Count) override;
  int32_t WriteRecordRaw(int32_t RecNo, int32_t Offset, const void* Source, int32_t Count) override;
};

// Sets the routine slots a type installs (strings, buffers, run-time cells).
void SetFieldRoutines(TFixField& Field);

// New empty table with the source's buffer flags, record layout, allocation
// step, extra size and fields (names shared).
std::unique_ptr<TMFldStream> CloneFldStreamSchema(const TMFldStream& Source);
// New table that is a copy of Source (through its saved form).
std::unique_ptr<TMFldStream> CloneFldStream(const TMFldStream& Source, bool CopyListeners);
// Inserts a record at a row of any table (-1: append); returns the row.
int32_t InsertRecordAtRow(TMMemStream& Table, int32_t Row, const void* Data);

// ---- Line tables ----

// What a line table tells about one line; {-1, -1, 0, 0, null} when invalid.
// (The memory unit's TLineInfo is the CR LF line locator's record.)
struct TStreamLineInfo {
  int32_t LineNo = -1;
  int32_t Start = -1;
  int32_t Length = 0;
  int32_t Length2 = 0;
  const uint8_t* Text = nullptr;
};

class TMLineStream : public TMFixStream {
public:
  explicit TMLineStream(uint32_t BufferFlags = bufLibrary);
  ~TMLineStream() override;

  int32_t LineCount() const { return static_cast<int32_t>(FOffsets.size()); }
  const std::vector<uint32_t>& Offsets() const { return FOffsets; }
  int32_t LineStart(int32_t LineNo) const;
  int32_t LineStartOfRow(int32_t Row) const { return LineStart(RecordOfRow(Row)); }
  bool GetLineInfo(int32_t LineNo, TStreamLineInfo& Info) const;
  bool GetLineInfoOfRow(int32_t Row, TStreamLineInfo& Info) const {
    return GetLineInfo(RecordOfRow(Row), Info);
  }
  int32_t LineLength(int32_t LineNo) const;
  // Never null for a valid line (an empty line gives a zero-length text).
  const uint8_t* LineText(int32_t LineNo) const;
  void GetLine(int32_t Row, Str& Text) const;
  int32_t InsertLineBytes(int32_t Row, int32_t Length, const void* Data);
  int32_t InsertLine(int32_t Row, const Str& Text) {
    return InsertLineBytes(Row, Text.Length(), Text.Ptr());
  }
  int32_t AddLine(const Str& Text) { return InsertLine(-1, Text); }
  // Appends without notification and without regard to sorting.
  int32_t AddLineBytes(int32_t Length, const void* Data);
  int32_t AddLineText(const Str& Text) { return AddLineBytes(Text.Length(), Text.Ptr()); }
  bool DeleteLine(int32_t Row);
  int32_t SetLine(int32_t Row, const Str& Text) {
    return ReplaceInLine(Row, 0, -1, Text.Ptr(), Text.Length());
  }
  int32_t ReplaceInLine(int32_t Row, int32_t Offset, int32_t OldLength, const void* Source,
                        int32_t NewLength);
  int32_t FindLine(const Str& Text, uint32_t Flags = 0);
  bool FindLineText(int32_t& Row, TSearchLocator* Locator, const void* Key, int32_t KeyLength,
                    uint32_t Flags);

  // ---- overrides: a line is a variable-size record ----
  int32_t RecordCount() const override { return LineCount(); }
  int32_t RecordSize(int32_t LineNo) const override { return LineLength(LineNo); }
  int32_t RecordOffset(int32_t LineNo) const override { return LineStart(LineNo); }
  uint8_t* RecordAddress(int32_t LineNo) const override;
  bool LocateOffset(int32_t ByteOffset, TRecordLocation& Where) const override;
  void SetRecordSize(int32_t) override {}
  void UpdateRecordCount() override {}
  // Lines are inserted as lines only.
  int32_t InsertRecords(int32_t, int32_t, const void*) override { return -1; }
  int32_t InsertRecordAt(int32_t, const void*) override { return -1; }
  bool DeleteRow(int32_t Row) override { return DeleteLine(Row); }
  int32_t DeleteRowList(const std::vector<int32_t>& Rows) override;
  void Clear() override;
  uint32_t GetSortFlags() const override;
  bool KeyLayout(bool, int32_t&, int32_t&) const override { return false; }
  void SaveToBuffer(TMemBufInfo& Buffer) const override;
  bool LoadFromBufferAt(const void* Data, int32_t Size, int32_t& Position) override;
  using TMMemStream::LoadFromBufferAt;

protected:
  bool CanTrackRecordIds() const override { return false; }

private:
  std::vector<uint32_t> FOffsets;
  friend class TMFldStream; // writes its string table

  int64_t SavedSize() const;
  void WriteSaved(TSavedWriter& Out) const;
};

std::unique_ptr<TMLineStream> CloneLineStream(const TMLineStream& Source, bool CopyListeners);
