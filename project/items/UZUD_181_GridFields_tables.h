#pragma once
// Item tables: the project's lists. Each is a field table built from a
// constant column definition, with three column lists, three views, eleven
// id slots that tie rows to project texts and to rows of other tables, and
// the owner's callbacks. A table may be shown by one grid, reached here
// through the grid port below.
#include <cstdint>
#include <functional>
#include <memory>

#include "tables/MemObj.h"
#include "text/Memory.h"
#include "text/strings.h"

struct TMainStream_Info;

// ---- Column definitions ----

// Ten words kept with every field as its extra bytes (and saved with it).
struct ColumnAttributes {
  int32_t Width;            // grid column width in pixels
  uint32_t DataColour;      // background of data cells
  uint32_t HeaderColour;    // background of header cells
  uint32_t ColumnFlags;     // caf* bits below; the rest is the owner's
  uint32_t DataTextFlags;   // text drawing flags of data cells
  uint32_t HeaderTextFlags; // text drawing flags of header cells
  int32_t DataVInset, HeaderVInset;
  int32_t DataHInset, HeaderHInset;
};
static_assert(sizeof(ColumnAttributes) == 40, "ten 32-bit words");

enum : uint32_t {
  cafHidden = 0x80000000u,      // shown with width -1
  cafBufferText = 0x20000000,   // a byte buffer cell drawn as text
  cafDuplicates = 0x10000000,   // shows the duplicate blocks of slot 0
  cafDecodeNames = 0x01000000,  // text shown through name decoding
  caftCheckGlyph = 0x40000000,  // text flags: a check glyph instead of text
  caftRotatedHeader = 0x80000000u,
};

// Attributes of a column that shows no field.
extern const ColumnAttributes ColumnAttributesDefault;

// One field of a definition.
struct TColumnField {
  int32_t Type;          // field type code (MemObj.h)
  int32_t Size;          // bytes for raw cells, else 0
  const char* Name;
  TCompareProc Compare;  // null: the typed comparison
};

// The constant definition of one kind of item table.
struct ColumnDefinitionTable {
  int32_t FieldCount;
  int32_t ColumnLineCount;              // lines of each column list
  const TColumnField* Fields;           // FieldCount entries
  const ColumnAttributes* Attributes;   // FieldCount entries, or null
  const char* const* List1;             // display order (ColumnOrder)
  const char* const* List2;             // sort key per field (SortKeys)
  const char* const* List3;             // caption per field (Captions)
};

// ---- Grid port ----

// What the model asks of a grid that shows an item table. The grid control
// of the class library implements it; tests use a fake. Rows and columns
// are the grid's own (header rows and fixed columns included).
class TGridPort {
public:
  virtual ~TGridPort() = default;
  // The table the grid shows (the grid's Tag).
  TMainStream_Info* Table = nullptr;

  virtual int32_t RowCount() const = 0;
  virtual void SetRowCount(int32_t Count) = 0;
  virtual int32_t ColCount() const = 0;
  virtual void SetColCount(int32_t Count) = 0;
  virtual int32_t FixedCols() const = 0;
  virtual void SetFixedCols(int32_t Count) = 0;
  virtual int32_t Row() const = 0; // current cell
  virtual int32_t Col() const = 0;
  virtual void SetCurrentCell(int32_t Col, int32_t Row) = 0;
  // Selected whole rows as ranges of grid rows.
  virtual void GetSelectedRows(TRangeSet& Rows) const = 0;
  virtual void SetSelectedRows(const TRangeSet& Rows) = 0;
  virtual int32_t ColWidth(int32_t Col) const = 0;
  virtual void SetColWidth(int32_t Col, int32_t Width) = 0;
  // Repaint requests; To < 0 means down to the last row.
  virtual void InvalidateAll() = 0;
  virtual void InvalidateCell(int32_t Col, int32_t Row) = 0;
  virtual void InvalidateCol(int32_t Col) = 0;
  virtual void InvalidateRows(int32_t From, int32_t To) = 0;
  // The grid's click event (row-changed handling of the owner).
  virtual void Click() = 0;
};

// ---- Id slots ----

constexpr int32_t IdSlotCount = 11;

// An IdField of this one character: the slot's marks use id 0 for every row.
extern const Str IdFieldRowMarks;

struct TLinkId_Info {
  Str IdField;          // integer field holding each row's id; empty: unused
  int32_t NextId = 0;   // last id given out
  int32_t Suspended = 0;
  TRangeSet MarkedIds[2];  // kind 0 deletion, kind 1 change
  TRangeSet MarkedRows[2]; // the record rows marked with them
  const Str* Section = nullptr;    // variable holding the texts' section
  const Str* KeyPrefix = nullptr;  // variable holding the key prefix
  const Str* KeyPrefix2 = nullptr; // second prefix before the id, or none
  Str TextField;  // field whose text lives in the project texts
  Str KeyField;   // field that receives the row's key when empty
};

// A dependent table of a folder table.
struct TLinkedItemsInfo {
  TMainStream_Info* Table = nullptr;
  Str FolderField, OutNameField, FullPathField, Field4, Field5;
  std::function<void(TMainStream_Info*, int32_t Row)> Callback;
  int32_t Kind = 0;
};

// ---- Views ----

struct TFilterInfo {
  bool FolderFilterOn = false;
  bool FilterDirty = false;
  uint32_t FolderSearchFlags = 0;
  Str FolderField;
  Str SecondField;
  Str HideField;
  int32_t FolderFieldIndex = -1, SecondFieldIndex = -1;
  Str FolderText;
  int32_t FolderValue = 0, SecondValue = 0;
  bool MapsBuilt = false;            // the two maps exist (sized at the last rebuild)
  std::vector<int32_t> ViewToData;   // data row of each visible row
  std::vector<int32_t> DataToView;   // visible row of each data row, -1 hidden
  int32_t FilteredCount = 0;
  bool MaskFilterOn = false;
  int32_t Mask = 0;
  int32_t MaskFieldIndex = -1;
  bool GroupFilterOn = false;
  Str GroupFilter;
};

// A list of selected rows.
struct TViewRowList {
  int32_t RangeCount = 0;
  int32_t RowCount = 0;
  int32_t First = -1, Last = -1;
  TRangeSet Ranges;
};

struct TMainStream_Info_Selection {
  TFilterInfo Filter;
  int32_t GridRow = 0; // current grid row less the header rows
  int32_t DataRow = 0;
  int32_t Record = 0;
  TViewRowList SelGridRows, SelDataRows, SelRecords;
  bool ReselectPending = false;
};

// ---- The item table ----

struct TMainStream_Info {
  std::unique_ptr<TMFldStream> Stream;
  TGridPort* Grid = nullptr; // not owned
  std::unique_ptr<TMLineStream> ColumnOrder, SortKeys, Captions;
  int32_t OwnerKind = 0;
  int32_t HeaderRows = 0;
  int32_t FirstDataCol = 0;
  int32_t DataCols = 0, ExtraFixedCols = 0;
  bool HeaderSortEnabled = false;
  int32_t PressedHeaderCol = -1;
  bool Dragging = false;
  int32_t DragFromRow = 0, DragToRow = 0;
  TMainStream_Info_Selection Views[3];
  Str ItemNoun;
  Str NameField, SecondNameField;
  uint32_t FixedColColour = 0;
  const ColumnDefinitionTable* Definition = nullptr;

  // Owner callbacks (called by the drawing and mouse handlers of the grid).
  std::function<void(TMainStream_Info*, const ColumnAttributes&, const Str& FieldName,
                     uint32_t& TextColour, uint32_t& Background, int32_t DataRow,
                     int32_t FieldIndex, int32_t Row, int32_t Col)>
      OnColour;
  std::function<uint32_t(TMainStream_Info*, const ColumnAttributes&, const Str& FieldName,
                         void* DC, int32_t DataRow, int32_t FieldIndex, int32_t Row, int32_t Col)>
      OnPaint;
  std::function<bool(TMainStream_Info*, int32_t DataRow, int32_t FieldIndex, void*& ImageList,
                     int32_t& Index)>
      OnIcon;
  std::function<bool(TMainStream_Info*, const Str& FieldName, int32_t Col, int32_t DataRow)>
      OnCellClick;
  std::function<void(const Str& Name, int32_t FieldIndex, TMainStream_Info*)> OnFieldInserted;
  std::function<void(const Str& Name, int32_t FieldIndex, TMainStream_Info*)> OnFieldDeleted;
  // The row-changed callback (SyncTableCurrentRow).
  std::function<void(TMainStream_Info*)> OnRowChanged;

  Str KeyField;
  int32_t KeyFieldIndex = -1;
  int32_t MovedRow = -1, MovedBlockId = -1;
  bool ReorderPending = false;
  uint32_t CellFrameEdges = 0;
  bool InvalidateWholeColumn = false;
  TMFldStream* PartnerStream = nullptr;
  TMainStream_Info* EditSource = nullptr;
  TLinkedItemsInfo LinkedItems[3];
  TLinkId_Info IdSlots[IdSlotCount];
  void* Panel = nullptr;
  int32_t OwnerKindCode = 0;
  std::function<void(TMainStream_Info*)> OwnerCallback;
  void* OwnerData = nullptr;
  int32_t SelectLock = 0;
  const void* Highlight = nullptr;
  void* FolderTree = nullptr;
};

// The nine tables of user variables, in this order: general, conditional,
// expression, file, INI entry, registry, file resource, Internet URL and
// cabinet-file variables.
struct TUserVariablesPool {
  TMainStream_Info Tables[9];
};

// ---- Creation and release ----

// Flags of CreateItemTable.
constexpr uint32_t citNoModifiedMark = 0x1;

// A table not built yet goes back to its zero state; a built one is emptied
// with its listeners silenced and refreshed (views and grid follow).
void ClearItemTable(TMainStream_Info& Table);
void CreateItemTable(TMainStream_Info& Table, const ColumnDefinitionTable& Definition,
                     TGridPort* Grid, uint32_t Flags);
void FreeItemTable(TMainStream_Info& Table);
// The grids of the main form the nine variable tables bind to, in pool
// order (the main window fills them; null leaves a table without grid).
extern TGridPort* UserVariablesGrids[9];
extern const ColumnDefinitionTable* UserVariablesDefinitions[9];
void CreateUserVariablesPool(TUserVariablesPool& Pool, bool BindGrids);
void FreeUserVariablesPool(TUserVariablesPool& Pool);
// The string fields Name, Value, Desc; sorted by field 0, growing 1024
// records at a time.
std::unique_ptr<TMFldStream> CreateThreeFieldStream();

// Listener 0 (the list's per-row handler) becomes Method.
void SetListener0(TMainStream_Info& Table, const TStreamMethod& Method);
// The owner's list handler goes just before the last listener (the grid's).
void AddTableListener(TMainStream_Info& Table, const TStreamMethod& Method);

// Every table created and not yet freed, in the order of creation.
const std::vector<TMainStream_Info*>& CreatedItemTables();

// ---- Fields and columns ----

// The grid column of a field by its place in the definition's display list,
// shifted by the group columns after the first and by FirstDataCol; -1 when
// the definition does not show it.
int32_t FindFieldColumn(const TMainStream_Info& Table, const Str& FieldName);
void InvalidateFieldColumn(const TMainStream_Info& Table, const Str& FieldName);
// Every field from From on gets the "@FLD@" prefix it lacks, and so do the
// lines of ColumnOrder and SortKeys naming it.
void PrefixFieldNames(TMainStream_Info& Table, int32_t From);
// The attributes of the field shown in a grid column (the default record
// when the column shows none).
ColumnAttributes ColumnAttributesOf(const TMainStream_Info& Table, int32_t GridColumn);
// The attributes of a field (the default record when unknown or not kept).
ColumnAttributes FieldAttributes(const TMainStream_Info& Table, int32_t FieldIndex);
// Group membership columns of a record table: the boolean fields from BASE
// on whose names lack the "@FLD@" prefix; First receives the index of BASE.
int32_t GroupColumnCount(const TMFldStream& Stream, int32_t* First = nullptr);

// ---- Id slots ----

TLinkId_Info* IdSlot(TMainStream_Info& Table, int32_t Slot);
const TLinkId_Info* IdSlot(const TMainStream_Info& Table, int32_t Slot);
// Raises EIntOverflow instead of giving out an id that cannot be marked.
int32_t NewTableId(TMainStream_Info& Table, int32_t Slot);
void RaiseTableIdCounter(TMainStream_Info& Table, int32_t Slot, int32_t Id);
void ObserveAllRowIds(TMainStream_Info& Table);
int32_t GetRowId(const TMainStream_Info& Table, int32_t Slot, int32_t Row);
int32_t FindRecordById(const TMainStream_Info& Table, int32_t Slot, int32_t Id);
void SetRowId(TMainStream_Info& Table, int32_t Slot, int32_t Row, int32_t Id);
void ClearRowId(TMainStream_Info& Table, int32_t Slot, int32_t Row);
int32_t EnsureRowId(TMainStream_Info& Table, int32_t Slot, int32_t Row);
int32_t FindSlotByIdField(const TMainStream_Info& Table, const Str& FieldName);
void SuspendIdSlot(TMainStream_Info& Table, int32_t Slot);
void ResumeIdSlot(TMainStream_Info& Table, int32_t Slot);
bool IsIdSlotActive(const TMainStream_Info& Table, int32_t Slot);
// The text key of an id in a slot: KeyPrefix + KeyPrefix2 + the id in at
// least four upper-case hex digits; empty without a key prefix or id.
void BuildSlotTextKey(const TLinkId_Info& Slot, int32_t Id, Str& Key);
void GetRowTextKey(TMainStream_Info& Table, int32_t Slot, int32_t Row, Str& Key);
void GetSlotSection(const TMainStream_Info& Table, int32_t Slot, Str& Section);
void GetSlotTextField(const TMainStream_Info& Table, int32_t Slot, Str& Name);

// ---- Marks (kind 0 deletion, kind 1 change) ----

// Slot -1: every slot.
void MarkTableId(TMainStream_Info& Table, int32_t Slot, int32_t Row);
void MarkTableIdChanged(TMainStream_Info& Table, int32_t Slot, int32_t Row);
void ClearTableIdMarks(TMainStream_Info& Table);
void ClearTableChangeMarks(TMainStream_Info& Table);
void ResetTableIdMarks(TMainStream_Info& Table);
bool HasMarkedIds(const TMainStream_Info& Table, int32_t Slot);
// Walks the marked ids (Flags bit 0: the marked rows) from first to last,
// or with bit 31 from last to first; a false answer ends the walk.
using TMarkedIdProc = std::function<bool(int32_t Id, void* Data)>;
void ForEachMarkedId(TMainStream_Info& Table, int32_t Slot, const TMarkedIdProc& Callback,
                     uint32_t Flags, void* Data);
void ForEachChangedId(TMainStream_Info& Table, int32_t Slot, const TMarkedIdProc& Callback,
                      uint32_t Flags, void* Data);

// ---- Group membership columns (the host's headless conversion) ----
// The names of the set membership columns, in column order, ";"-separated.
void GetGroupColumns(TMFldStream* Stream, int32_t Row, Str& Groups);
// Each membership column set exactly when its name is in Groups.
void SetGroupColumns(TMFldStream* Stream, int32_t Row, const Str& Groups);

// ---- Texts of rows (installer-text store) ----

// The row's text in Language (neutral when empty) from the project texts
// when the row has a key and the slot a section; else empty for a Language,
// else the row's own text field.
void GetRowLinkedText(TMainStream_Info& Table, int32_t Slot, int32_t Row, Str& Text,
                      const Str& Language);
// The same on another INI-like text.
void GetRowLinkedTextIn(const Str& Source, TMainStream_Info& Table, int32_t Slot, int32_t Row,
                        Str& Text, const Str& Language);
// Stores the row's text: the neutral text also goes into the text field;
// a language text first keeps the field's text as the neutral one when the
// row gets its id now.
void SetRowLinkedText(TMainStream_Info& Table, int32_t Slot, int32_t Row, const Str& Text,
                      const Str& Language);
// «^Section^Key» in the current delimiters, or the row's own text.
void GetRowTextReference(TMainStream_Info& Table, int32_t Slot, int32_t Row, Str& Ref);
// ^Section^Key; false (and the row's own text) when there is no reference.
bool GetRowTextReferenceRaw(TMainStream_Info& Table, int32_t Slot, int32_t Row, Str& Ref);
// Copies every language variant of the row's key, in every section of
// Text, to the key KeyPrefix (the slot's when empty) + Id; Ref becomes the
// reference to it under LanguageOwner, or the row's own text.
void CopyRowTextToKey(Str& Text, TMainStream_Info& Table, int32_t Slot, Str& Ref, int32_t Id,
                      const Str& KeyPrefix, const Str& LanguageOwner, int32_t Row);
// For the grid's current row (nothing without one).
void GetCurrentRowLinkedText(TMainStream_Info& Table, int32_t Slot, Str& Text,
                             const Str& Language);
void SetCurrentRowLinkedText(TMainStream_Info& Table, int32_t Slot, const Str& Text,
                             const Str& Language);
// Removes the texts (every language) of the ids marked for deletion in the
// slot from its section of the project texts (or of Text).
void DeleteMarkedIdTexts(TMainStream_Info& Table, int32_t Slot);
void DeleteMarkedIdTextsIn(Str& Text, TMainStream_Info& Table, int32_t Slot);
