// Field maps, item texts, line lists and the kinds of the main item tables.
#include "project/utils/UZUD_181_Utils_maps.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/DcBmpUt_image.h"
#include "project/items/UZUD_181_GridFields_impl.h"
#include "project/utils/UZUD_181_Utils.h"
#include "sys/FilesUt.h"
#include "text/Misc.h"
#include <string>

// Converts table rows to item texts joined by 0x02 and back, fills tables from CR LF line lists
// and writes them out again, and answers questions about the main item tables, languages, groups
// and pages. A field map names the columns; it is resolved to field indexes against a table first,
// after which cells are read through SourceIndex and written through TargetIndex. The Count passed
// with a map is the index of its last entry, so a map of three goes with 2. The later functions
// work on the shared Info_ tables and keep GroupCount and FolderPageOn in step with them.
const TMapFld MapNameValue[2] = {{"Name"}, {"Value"}};
const TMapFld MapNameValueDesc[3] = {{"Name"}, {"Value"}, {"Desc"}};
// An empty name holds a place in the item text without a column behind it: it reads as an empty
// item, and a text stored there is dropped. Name "A" and Desc "B" thus give three items, the
// middle one empty.
const TMapFld MapNameDesc[3] = {{"Name"}, {""}, {"Desc"}};
const TMapFld MapNameMode[3] = {{"Name"}, {""}, {"Mode"}};
const TMapFld MapDescCode[2] = {{"Desc"}, {"Code"}};
const TMapFld MapDescEmptyCode[3] = {{"Desc"}, {""}, {"Code"}};

namespace {
constexpr char kSep = '\x02';

// Gives -1 for an absent or empty name and MapRowNumber for "#IX#", which stands for the row's
// number and not for a column. Callers test for both before they touch a cell.
int32_t ResolveName(const TMFldStream& Table, const char* Name) {
  if (!Name || !Name[0]) return -1;
  if (std::strcmp(Name, "#IX#") == 0) return MapRowNumber;
  return Table.FieldIndexByName(Str(Name));
}

// The 0x02 items of a text (a text without separator is one item).
std::vector<Str> SplitItems(const Str& Text) {
  // Empty items count, since an item's position decides its column: "a", 0x02, 0x02, "b" gives
  // three items. An empty text gives one empty item, not none.
  std::vector<Str> items;
  std::string_view v = Text.View();
  size_t at = 0;
  while (true) {
    size_t next = v.find(kSep, at);
    std::string_view item = v.substr(at, next == std::string_view::npos ? v.npos : next - at);
    items.push_back(Str(item.data(), int32_t(item.size())));
    if (next == std::string_view::npos) break;
    at = next + 1;
  }
  return items;
}

// The lines of a CR LF text (a last line break ends the last line).
std::vector<Str> SplitLines(const Str& Text) {
  // Only the CR LF pair separates; a lone CR or LF stays inside its line. "a\r\n\r\nb" gives "a",
  // "" and "b", "a\r\n" gives just "a", and an empty text gives no lines.
  std::vector<Str> lines;
  std::string_view v = Text.View();
  size_t at = 0;
  while (at < v.size()) {
    size_t next = v.find("\r\n", at);
    size_t end = next == std::string_view::npos ? v.size() : next;
    lines.push_back(Str(v.data() + at, int32_t(end - at)));
    if (next == std::string_view::npos) break;
    at = next + 2;
  }
  return lines;
}

// Puts breaks between the lines and none after the last, so a text that is split and joined again
// loses its final line break.
Str JoinLines(const std::vector<Str>& Lines) {
  Str out;
  for (size_t i = 0; i < Lines.size(); ++i) {
    if (i) out += "\r\n";
    out += Lines[i];
  }
  return out;
}

Str IntToStr(int32_t V) {
  return Str(std::to_string(V));
}
// The decimal value of a text; Default when it is no number.
int32_t StrToIntDef(const Str& Text, int32_t Default) {
  // An empty text takes the default before any parsing; otherwise a code other than 0 from
  // TextToInt marks a text that is no number.
  if (Text.Empty()) return Default;
  std::string z(Text.View());
  int32_t code = 0;
  int32_t v = TextToInt(z.c_str(), code);
  return code == 0 ? v : Default;
}

// The row number is tested before the negative indexes, so it works whatever value MapRowNumber
// has. Booleans come out as numbers, not words, and a field of a type not listed here, or no
// field, gives an empty text.
Str CellText(const TMFldStream& Table, int32_t Field, int32_t Row) {
  if (Field == MapRowNumber) return IntToStr(Row);
  if (Field < 0) return Str();
  switch (Table.FieldType(Field)) {
  case ftString: return Table.GetString(Field, Row);
  case ftInteger:
  case ftBoolean:
  case ftDword: {
    int32_t v = 0;
    const uint8_t* c = Table.CellAddress(Field, Row);
    if (c) std::memcpy(&v, c, 4);
    return IntToStr(v);
  }
  default: return Str();
  }
}

// The way back is narrower than CellText: only string and integer fields are written, and other
// types keep their value. A text that is no number stores 0 in an integer field.
void StoreText(TMFldStream& Table, int32_t Field, int32_t Row, const Str& Text) {
  if (Field < 0 || Field == MapRowNumber) return;
  if (Table.FieldType(Field) == ftString)
    Table.SetString(Field, Row, Text);
  else if (Table.FieldType(Field) == ftInteger)
    Table.SetInteger(Field, Row, StrToIntDef(Text, 0));
}
} // namespace

void ResolveFieldMap(const TMFldStream& Table, const TMapFld* Map, int32_t Count,
                     TMapFld* Resolved) {
  // The loop includes Count itself, so both Map and Resolved need Count + 1 entries.
  for (int32_t i = 0; i <= Count; ++i) {
    Resolved[i] = Map[i];
    Resolved[i].SourceIndex = ResolveName(Table, Map[i].Source);
    // A map entry without a Target writes to the column it reads from. Both indexes refer to the
    // one table given, so a copy between two tables has to resolve the map once for each.
    Resolved[i].TargetIndex = ResolveName(Table, Map[i].Target ? Map[i].Target : Map[i].Source);
  }
}

namespace {
std::vector<TMapFld> Resolve(const TMFldStream& Table, const TMapFld* Map, int32_t Count) {
  // A negative Count gives an empty map, which the callers take as nothing to read or store.
  std::vector<TMapFld> m(size_t(std::max(Count + 1, 0)));
  if (Count >= 0) ResolveFieldMap(Table, Map, Count, m.data());
  return m;
}
void BuildItemText(const TMFldStream& Table, const std::vector<TMapFld>& Map, int32_t Row,
                   Str& Text) {
  Text = Str();
  for (size_t i = 0; i < Map.size(); ++i) {
    if (i) Text += Str(&kSep, 1);
    Text += CellText(Table, Map[i].SourceIndex, Row);
  }
}
// Goes by the map, not by the text: surplus items are ignored, and missing ones are stored as
// empty, which clears old content. With Name, Value and Desc mapped, a text of two items empties
// Desc.
void ParseItemText(TMFldStream& Table, const std::vector<TMapFld>& Map, const Str& Text,
                   int32_t Row) {
  std::vector<Str> items = SplitItems(Text);
  for (size_t i = 0; i < Map.size(); ++i)
    StoreText(Table, Map[i].TargetIndex, Row, i < items.size() ? items[i] : Str());
}
} // namespace

// ---- Rows and item texts ----

void RowToItemText(const TMFldStream& Table, const TMapFld* Map, int32_t Count, Str& Text,
                   int32_t Row) {
  BuildItemText(Table, Resolve(Table, Map, Count), Row, Text);
}

void ItemTextToRow(TMFldStream& Table, const TMapFld* Map, int32_t Count, const Str& Text,
                   int32_t Row) {
  // A row outside the table is ignored without notice, so callers can pass on a row number they
  // have not checked.
  if (Table.IsValidRow(Row)) ParseItemText(Table, Resolve(Table, Map, Count), Text, Row);
}

void RowToNameValue(const TMFldStream& Table, int32_t Row, Str& Text) {
  RowToItemText(Table, MapNameValue, 1, Text, Row);
}

void LangRowToText(const TMFldStream& Table, int32_t Row, Str& Text) {
  RowToItemText(Table, MapDescCode, 1, Text, Row);
}

// The text goes to the row that InsertRecordAtRow reports, not to At, because At may be -1, as
// AppendRowFromText passes it.
int32_t InsertRowFromText(TMFldStream& Table, const TMapFld* Map, int32_t Count, const Str& Text,
                          int32_t At) {
  int32_t row = InsertRecordAtRow(Table, At, nullptr);
  ItemTextToRow(Table, Map, Count, Text, row);
  return row;
}

int32_t AppendRowFromText(TMFldStream& Table, const TMapFld* Map, int32_t Count, const Str& Text) {
  return InsertRowFromText(Table, Map, Count, Text, -1);
}

int32_t AppendRowWithText(TMFldStream& Table, const Str& Text) {
  return AppendRowFromText(Table, MapNameValueDesc, 2, Text);
}

int32_t InsertRowWithText(TMFldStream& Table, int32_t At, const Str& Text) {
  return InsertRowFromText(Table, MapNameValueDesc, 2, Text, At);
}

namespace {
// Judges a row by its first value alone. With mfSkipPresent it compares that value with every row
// of the target column, so the cost grows with the table for each row added.
bool SkipFirst(const TMFldStream& Table, const TMapFld& First, uint32_t Flags, const Str& Value) {
  if ((Flags & mfSkipEmpty) && Value.Empty()) return true;
  if ((Flags & mfSkipPresent) && First.TargetIndex >= 0 && First.TargetIndex != MapRowNumber)
    for (int32_t r = 0; r < Table.RowCount(); ++r)
      if (Table.GetString(First.TargetIndex, r) == Value) return true;
  return false;
}
} // namespace

// Values must hold Count + 1 texts, in the order of the map. The skip test runs before the record
// is appended, so a refused row leaves no blank record behind; the result is then -1.
int32_t AppendRowFromValues(TMFldStream& Table, const TMapFld* Map, int32_t Count, uint32_t Flags,
                            const Str* Values) {
  std::vector<TMapFld> m = Resolve(Table, Map, Count);
  if (m.empty() || SkipFirst(Table, m[0], Flags, Values[0])) return -1;
  int32_t row = Table.AppendRecord(nullptr);
  for (size_t i = 0; i < m.size(); ++i)
    if (m[i].TargetIndex >= 0 && m[i].TargetIndex != MapRowNumber)
      Table.SetString(m[i].TargetIndex, row, Values[i]);
  return row;
}

int32_t AppendNameValueDesc(TMFldStream& Table, const Str* Values, int32_t Count) {
  // Three entries are read from the values later on, so a shorter list is padded with empty texts
  // and a longer one is cut.
  Str v[3];
  for (int32_t i = 0; i < 3 && i < Count; ++i) v[i] = Values[i];
  return AppendRowFromValues(Table, MapNameValueDesc, 2, mfSkipEmpty | mfSkipPresent, v);
}

// Here the map is resolved against Source for reading, and AppendRowFromValues resolves it again
// against Target for writing, so the columns may stand at different places. Rows added earlier in
// the loop already count for mfSkipPresent: two source rows with the same first value give one
// target row.
void CopyMappedRows(const TMFldStream& Source, TMFldStream& Target, const TMapFld* Map,
                    uint32_t Flags, int32_t Count) {
  std::vector<TMapFld> from = Resolve(Source, Map, Count);
  std::vector<Str> values(from.size());
  for (int32_t r = 0; r < Source.RowCount(); ++r) {
    for (size_t i = 0; i < from.size(); ++i) values[i] = CellText(Source, from[i].SourceIndex, r);
    AppendRowFromValues(Target, Map, Count, Flags, values.data());
  }
}

void CopyNameValueDesc(const TMFldStream& Source, TMFldStream& Target) {
  CopyMappedRows(Source, Target, MapNameValueDesc, mfSkipEmpty | mfSkipPresent, 2);
}

// ---- Line lists ----

void FillTableFromLines(TMFldStream& Table, const Str& Lines, const TMapFld* Map, int32_t Count,
                        const TLineRowProc& RowCallback, int32_t FirstLine) {
  // Updates stay silent while the table is emptied and refilled. The handler below ends that state
  // before it passes an exception on; without it a failing callback would leave the table silent.
  Table.SetUpdatingSilent(true);
  try {
    Table.Clear();
    std::vector<TMapFld> m = Resolve(Table, Map, Count);
    std::vector<Str> lines = SplitLines(Lines);
    for (int32_t l = std::max(FirstLine, 0); l < int32_t(lines.size()); ++l) {
      int32_t row = Table.AppendRecord(nullptr);
      ParseItemText(Table, m, lines[size_t(l)], row);
      // The callback runs after the row has been filled from its line, so it can read the cells
      // and correct them.
      if (RowCallback) RowCallback(Table, Lines, l, row);
    }
  } catch (...) {
    Table.SetUpdatingSilent(false);
    throw;
  }
  Table.SetUpdatingSilent(false);
}

void FillTableFromLinesNVD(TMFldStream& Table, const Str& Lines) {
  FillTableFromLines(Table, Lines, MapNameValueDesc, 2, nullptr, 0);
}

void FillTableFromLinesNM(TMFldStream& Table, const Str& Lines) {
  FillTableFromLines(Table, Lines, MapNameMode, 2, nullptr, 0);
}

void FillStringsFromTable(const TMFldStream& Table, Str& Strings, const TMapFld* Map,
                          uint32_t Flags, const TRowFilter& Filter, int32_t Count, int32_t First,
                          int32_t Step) {
  std::vector<TMapFld> m = Resolve(Table, Map, Count);
  std::vector<Str> lines;
  Str item;
  // A Step below 1 counts as 1, as the loop would otherwise not advance. Steps count table rows,
  // not accepted ones: from 0 with Step 2 the filter sees rows 0, 2, 4.
  for (int32_t r = std::max(First, 0); r < Table.RowCount(); r += std::max(Step, 1)) {
    if (Filter && !Filter(Table, r)) continue;
    BuildItemText(Table, m, r, item);
    lines.push_back(item);
  }
  Str text = JoinLines(lines);
  // Appending needs both bits, 1 and 2; with either one alone the old text is replaced. The line
  // break goes in only when both sides have text, so no empty line arises at the seam.
  if ((Flags & 1) && (Flags & 2) && !Strings.Empty() && !text.Empty())
    Strings += Str("\r\n") + text;
  else if ((Flags & 1) && (Flags & 2))
    Strings += text;
  else
    Strings = text;
}

// Gives the first match, counted from 0, by the same name comparison as the page and language
// names.
int32_t FindLine(const Str& Text, const Str& Lines) {
  std::vector<Str> lines = SplitLines(Lines);
  for (size_t i = 0; i < lines.size(); ++i)
    if (gridfields::SameName(lines[i], Text)) return int32_t(i);
  return -1;
}

// Takes out the first matching line only. Lines is rewritten only when something was found.
bool RemoveLine(const Str& Text, Str& Lines) {
  std::vector<Str> lines = SplitLines(Lines);
  int32_t at = FindLine(Text, Lines);
  if (at < 0) return false;
  lines.erase(lines.begin() + at);
  Lines = JoinLines(lines);
  return true;
}

// Text is what is searched for and NewLine what is inserted, so the two may differ. A negative At,
// or one past the last line, adds at the end.
bool AddLineIfMissing(const Str& Text, const Str& NewLine, int32_t At, Str& Lines) {
  if (FindLine(Text, Lines) >= 0) return false;
  std::vector<Str> lines = SplitLines(Lines);
  size_t at = At < 0 || size_t(At) > lines.size() ? lines.size() : size_t(At);
  lines.insert(lines.begin() + ptrdiff_t(at), NewLine);
  Lines = JoinLines(lines);
  return true;
}

bool HasFieldName(const Str& Name, const TMFldStream& Table) {
  for (int32_t f = 0; f < Table.FieldCount(); ++f)
    if (Table.FieldName(f) == Name) return true;
  return false;
}

// ---- Fields ----

int32_t SetRowStateFlags(TMFldStream& Table, int32_t Row, int32_t Flags) {
  const int32_t f = Table.FieldIndexByName(gridfields::kState());
  if (f < 0 || Table.FieldType(f) != ftInteger || !Table.IsValidRow(Row)) return 0;
  // Only the low byte is replaced and the upper 24 bits stay: 0x1203 with Flags 0x105 becomes
  // 0x1205. The result is the whole new value; 0 is also returned when nothing could be written.
  int32_t v = int32_t((uint32_t(Table.GetInteger(f, Row)) & ~0xFFu) | (uint32_t(Flags) & 0xFF));
  Table.SetInteger(f, Row, v);
  return v;
}

int32_t FindRowByValue(const TMFldStream& Table, int32_t Field, const Str& Text) {
  if (Table.FieldType(Field) != ftString) return -1;
  for (int32_t r = 0; r < Table.RowCount(); ++r)
    if (Table.GetString(Field, r) == Text) return r;
  return -1;
}

int32_t FindRowByFieldName(const TMFldStream& Table, const Str& FieldName, const Str& Text) {
  return FindRowByValue(Table, Table.FieldIndexByName(FieldName), Text);
}

// The key is looked up before Text is assigned, so both may be the same string. An empty result
// can mean no such row or an empty cell.
void LookupField(const TMFldStream& Table, const Str& KeyField, const Str& ValueField, Str& Text,
                 const Str& Key) {
  int32_t r = FindRowByFieldName(Table, KeyField, Key);
  Text = r >= 0 ? CellText(Table, Table.FieldIndexByName(ValueField), r) : Str();
}

// ---- Kinds of the main item tables ----

namespace {
// Folders is null for a kind without a folder table, Nav is -1 without a navigation number, and a
// null Fields[0] means that the kind has no field map.
struct TKindInfo {
  TMainStream_Info* Table;
  TMainStream_Info* Folders;
  const char* Path;
  int32_t Nav;
  const char* Fields[2];
};
// The order is part of the interface: GetItemTableKind returns the position plus one, so an entry
// put in the middle would renumber the kinds after it.
const TKindInfo kKinds[] = {
    {&Info_Files,
     &Info_FilesFolders,
     "Items to install;Files;Files",
     32,
     {"@FLD@FileDir", "@FLD@FileOut"}},
    {&Info_TempFiles,
     &Info_TempFilesFolders,
     "Items to install;Files;Temporary files",
     35,
     {"@FLD@FileDir", "@FLD@FileOut"}},
    {&Info_Links,
     &Info_LinksFolders,
     "Items to install;System changes;Links",
     30,
     {"@FLD@FileDir", "@FLD@Caption"}},
    {&Info_Regs,
     &Info_RegsFolders,
     "Items to install;System changes;Registry entries",
     31,
     {"@FLD@RegKey", "@FLD@RegValName"}},
    {&Info_Executions,
     nullptr,
     "Items to install;Executions;Executions",
     48,
     {"@FLD@ExecPath", "@FLD@LinkLinked"}},
    {&Info_IniEntries,
     nullptr,
     "Items to install;System changes;Ini files entries",
     -1,
     {nullptr, nullptr}},
};
const TKindInfo* KindOf(const TMainStream_Info* Table) {
  for (const TKindInfo& k : kKinds)
    if (Table && k.Table == Table) return &k;
  return nullptr;
}
} // namespace

// ---- Project languages ----

bool IsProjectLanguage(const Str& Code) {
  // Without the language table, or without a string column Code in it, no code counts as a project
  // language.
  const TMFldStream* t = Info_ProjectLangs.Stream.get();
  if (!t) return false;
  const int32_t f = t->FieldIndexByName(Str("Code"));
  if (f < 0 || t->FieldType(f) != ftString) return false;
  for (int32_t r = 0; r < t->RowCount(); ++r)
    if (gridfields::SameName(t->GetString(f, r), Code)) return true;
  return false;
}

// Code is cleared first, so each early way out leaves an empty code and not the caller's old text.
void GetLanguageCodeAt(int32_t Row, Str& Code) {
  ClearStr(Code);
  const TMFldStream* t = Info_ProjectLangs.Stream.get();
  if (!t || !t->IsValidRow(Row)) return;
  const int32_t f = t->FieldIndexByName(Str("Code"));
  if (f >= 0 && t->FieldType(f) == ftString) Code = t->GetString(f, Row);
}

// Files give 1, registry entries 4 and ini entries 6; 0 means a table that is not among the kinds,
// null included.
int32_t GetItemTableKind(const TMainStream_Info* Table) {
  const TKindInfo* k = KindOf(Table);
  return k ? int32_t(k - kKinds) + 1 : 0;
}

// Null has two meanings here: an unknown table, or a kind without folders such as Info_Executions.
TMainStream_Info* GetFolderTableOf(const TMainStream_Info* Table) {
  const TKindInfo* k = KindOf(Table);
  return k ? k->Folders : nullptr;
}

void GetItemTablePath(const TMainStream_Info* Table, Str& Path) {
  const TKindInfo* k = KindOf(Table);
  Path = k ? Str(k->Path) : Str();
}

int32_t GetItemTableNavNumber(const TMainStream_Info* Table) {
  const TKindInfo* k = KindOf(Table);
  return k ? k->Nav : -1;
}

// The result counts the entries, 3, whereas the row functions above expect the last index, 2. The
// middle entry is the row number: it is read into the item text but ignored when a text is stored.
// With no map the result is 0 and all three entries are blank.
int32_t GetItemTableFieldMap(const TMainStream_Info* Table, TMapFld Map[3]) {
  for (int32_t i = 0; i < 3; ++i) Map[i] = TMapFld();
  const TKindInfo* k = KindOf(Table);
  if (!k || !k->Fields[0]) return 0;
  Map[0] = {k->Fields[0], 0, k->Fields[0], 0};
  Map[1] = {"#IX#", 0, "#IX#", 0};
  Map[2] = {k->Fields[1], 0, k->Fields[1], 0};
  return 3;
}

uint32_t IsSpecialFileTable(const TMainStream_Info* Table) {
  return Table && (Table == &Info_Regs || Table == &Info_RegsFolders) ? 0x8000 : 0;
}

// Follows EditSource one step only; a table without one is its own source, and null stays null.
TMainStream_Info* GetEditSourceTable(TMainStream_Info* Table) {
  return Table && Table->EditSource ? Table->EditSource : Table;
}

// ---- Groups, pages, images ----

int32_t GroupCount = 0;
bool FolderPageOn = false;
// Hook that words the description of a row's image. While it is not set, RefreshImageInfo stores
// an empty description.
std::function<void(const TRowObject&, int32_t, int32_t, Str&)> DescribeRowImage;

namespace {
ZSTR_CONST(kMode, "@FLD@Mode")
ZSTR_CONST(kPagesKey, "Pages")
ZSTR_CONST(kName, "Name")
ZSTR_CONST(kOnOff, "OnOff")
ZSTR_CONST(kPageFolder, "PAGE_FLDR")
ZSTR_CONST(kDIB, "DIB")
ZSTR_CONST(kMaskColour, "MASKCOLOR")
ZSTR_CONST(kMInfo, "MINFO")
ZSTR_CONST(kImgInfo, "IMGINFO")
} // namespace

// The main window's groups tracker rebuilds its types-and-groups tree and
// selects its node again after every change of the groups table, the first
// group beside BASE included: nothing more to do here when the count grows.
void UpdateGroupCount() {
  GroupCount = Info_Groups.Stream ? Info_Groups.Stream->RowCount() : 0;
}

// Group row r belongs to column first + r in every list below. One width serves all of them,
// chosen from the number of visible groups and returned, so this has to run again after groups are
// added, removed or hidden.
int32_t LayoutGroupColumns() {
  if (!Info_Groups.Stream) return 16;
  const TMFldStream& g = *Info_Groups.Stream;
  const int32_t mode = g.FieldIndexByName(kMode());
  std::vector<bool> hidden(size_t(g.RowCount()));
  int32_t visible = 0;
  for (int32_t r = 0; r < g.RowCount(); ++r) {
    // Bit 1 of the mode hides a group. Hidden groups do not count towards the width: 8 visible
    // ones still get 16, 9 get 14, 15 get 12 and 21 get 10.
    hidden[size_t(r)] = (g.GetInteger(mode, r) & 1) != 0;
    if (!hidden[size_t(r)]) ++visible;
  }
  const int32_t width = visible <= 8 ? 16 : visible <= 14 ? 14 : visible <= 20 ? 12 : 10;
  TMainStream_Info* lists[] = {
      &Info_Files,      &Info_TempFiles,           &Info_Links, &Info_Regs, &Info_Executions,
      &Info_IniEntries, &Info_SpecialSystemChanges};
  for (TMainStream_Info* t : lists) {
    // The attributes live in the extra data of a field, so a table whose extra data is smaller
    // than ColumnAttributes has no room for them and is left out.
    if (!t->Stream || t->Stream->ExtraSize() < int32_t(sizeof(ColumnAttributes))) continue;
    TMFldStream& s = *t->Stream;
    int32_t first = 0;
    const int32_t columns = GroupColumnCount(s, &first);
    bool lastVisibleSeen = false;
    // Runs from right to left so that the first visible column met is the last one on screen.
    // Columns beyond the number of groups keep their attributes.
    for (int32_t c = std::min(columns, g.RowCount()) - 1; c >= 0; --c) {
      ColumnAttributes a;
      s.GetFieldExtra(first + c, &a);
      a.Width = width;
      a.HeaderTextFlags = width >= 16 ? 0x80000800u : 0x80000400u;
      // The bit is cleared in each column first and then set in the last visible one only, so it
      // moves when groups change: of three groups with the third hidden, the second gets it.
      a.ColumnFlags &= ~0x00800000u;
      if (hidden[size_t(c)]) {
        a.ColumnFlags |= cafHidden;
      } else {
        a.ColumnFlags &= ~cafHidden;
        if (!lastVisibleSeen) a.ColumnFlags |= 0x00800000u;
        lastVisibleSeen = true;
      }
      s.SetFieldExtra(first + c, &a);
    }
  }
  return width;
}

// Keeps the page list, FolderPageOn and the OnOff cell in agreement. The other pages keep their
// order; a page switched on goes to the end, and one switched off is dropped at every place where
// it occurs.
void SetPageOnOff(const Str& Page, bool On) {
  std::vector<Str> pages;
  gridfields::SplitNames(ReadInfoGlobalText(kPagesKey()), pages);
  std::vector<Str> out;
  bool present = false;
  for (const Str& p : pages) {
    if (gridfields::SameName(p, Page)) {
      present = true;
      if (!On) continue;
    }
    out.push_back(p);
  }
  if (On && !present) out.push_back(Page);
  Str list;
  for (const Str& p : out) {
    if (!list.Empty()) list += ";";
    list += p;
  }
  // The stored list is written only when the page really changes its state. The flag and the table
  // cell below are set in either case, which brings them back in line if they had drifted.
  if (On != present) SetInfoGlobalText(kPagesKey(), list);
  FolderPageOn = gridfields::HasName(out, kPageFolder());
  if (Info_Pages.Stream) {
    TMFldStream& t = *Info_Pages.Stream;
    int32_t r = FindRowByFieldName(t, kName(), Page);
    if (r >= 0) t.SetBoolean(t.FieldIndexByName(kOnOff()), r, On);
  }
}

// Derives the IMGINFO text from the DIB, MASKCOLOR and MINFO cells of the row, so it has to run
// after those have been written.
void RefreshImageInfo(TMainStream_Info& Table, int32_t Row) {
  if (!Table.Stream || !Table.Stream->IsValidRow(Row)) return;
  TMFldStream& t = *Table.Stream;
  const TMemBufInfo* data = t.BufferCell(t.FieldIndexByName(kMInfo()), Row);
  // Kind 0 stands for a row without image data; the hook is still called with it.
  const int32_t kind = data && data->Data ? DetectImageType(data->Data, data->Size) : 0;
  Str text;
  if (DescribeRowImage)
    DescribeRowImage(GetRowObject(t, t.FieldIndexByName(kDIB()), Row),
                     t.GetInteger(t.FieldIndexByName(kMaskColour()), Row), kind, text);
  t.SetString(t.FieldIndexByName(kImgInfo()), Row, text);
}
