// Conversions of the item tables of older project files: field names,
// cells whose meaning or form changed, rows that older builders kept
// elsewhere. Like the text conversions, each leaves a current table as it
// is.
#include <cstdio>
#include <string>

#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_order.h"
#include "project/files/UZUD_181_ImportExport_convert.h"
#include "project/files/UZUD_181_ImportExport_impl.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "project/utils/UZUD_181_Utils_looks.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"

namespace {

// Brings item tables of older files up to the current fields, cell values and rows, in place.
// Columns are looked up by name on each call; a missing table stream gives field -1 and zero rows,
// which the converters use to skip a table or a single cell. ConvertFieldNames has to run before
// the converters that ask for renamed fields such as @FLD@Caption or @FLD@FileDir. Several
// converters also move data between a table and the project texts, so the rows and the text passed
// in must belong to the same project.
int32_t Field(const TMainStream_Info& Table, const char* Name) {
  return Table.Stream ? Table.Stream->FieldIndexByName(Name) : -1;
}

int32_t Rows(const TMainStream_Info& Table) {
  return Table.Stream ? Table.Stream->RowCount() : 0;
}

// Text with every occurrence of Old replaced, byte for byte.
Str Replaced(Str Text, const Str& Old, const Str& New) {
  ReplaceStr(Text, Old, New, 0);
  return Text;
}

// Leading rows without a Value: the standard folders.
int32_t StandardRows(const TMainStream_Info& Folders) {
  // Counting stops at the first row that has a Value: with the values "", "", "C:\x", "" the
  // result is 2, and the last row counts as one of the user's. Without a Value column the result
  // is 0.
  int32_t value = Field(Folders, "Value"), n = 0;
  if (value >= 0)
    while (n < Rows(Folders) && Folders.Stream->GetString(value, n).Empty()) ++n;
  return n;
}

struct TRename {
  const char* From;
  const char* To;
};

} // namespace

// ---- Line lists of the oldest layout ----

void ConvertLineListSeparators(TMLineStream& List) {
  for (int32_t row = 0; row < List.LineCount(); ++row) {
    Str line;
    List.GetLine(row, line);
    // Lines without the old byte are not written back, so a current list stays untouched.
    if (line.View().find('\xA7') == std::string_view::npos) continue;
    List.SetLine(row, Replaced(line, "\xA7", "\x02"));
  }
}

void ConvertRegistryRootLines(TMLineStream& List) {
  // The name is the part before the first 0x02; a line without that byte is all name, since substr
  // accepts npos as a length.
  auto nameOf = [&](int32_t Row) {
    Str line;
    List.GetLine(Row, line);
    std::string_view v = line.View();
    return Str(v.substr(0, v.find('\x02')));
  };
  // Goes backwards so that a deletion does not shift the rows still to be checked.
  for (int32_t row = List.LineCount() - 1; row >= 0; --row) {
    Str name = nameOf(row);
    for (const char* old : {"@KEYCLASS", "@KEYCUSER", "@KEYCUSW", "@KEYUSERS", "@KEYLM"})
      if (SameName(name, Str(old))) {
        List.DeleteLine(row);
        break;
      }
  }
  // Listed in reverse of the wanted order, because each missing line goes in at row 0. When all
  // five are missing the list begins @HKCR, @HKCU, @HKCUSW, @HKU, @HKLM.
  static const char* const kRoots[][2] = {{"@HKLM", "HKEY_LOCAL_MACHINE"},
                                          {"@HKU", "HKEY_USERS"},
                                          {"@HKCUSW", "HKEY_CURRENT_USER\\Software"},
                                          {"@HKCU", "HKEY_CURRENT_USER"},
                                          {"@HKCR", "HKEY_CLASSES_ROOT"}};
  for (const auto& r : kRoots) {
    bool present = false;
    for (int32_t row = 0; row < List.LineCount() && !present; ++row)
      present = SameName(nameOf(row), Str(r[0]));
    // The line is the name, an empty middle part and the registry key, parted by 0x02. A root
    // already present keeps its place and its text.
    if (!present) List.InsertLine(0, Str(r[0]) + "\x02\x02" + r[1]);
  }
}

// ---- Field names ----

void ConvertFieldNames(TMainStream_Info& Table) {
  static const TRename kFolders[] = {{"Path", "Value"}};
  static const TRename kFiles[] = {{"@FLD@FileTag", "@FLD@Tag"}};
  static const TRename kTempFiles[] = {{"@FLD@FileTag", "@FLD@Tag"},
                                       {"@FLD@FileTempArgs", "@FLD@ExecArgs"}};
  static const TRename kLinks[] = {
      {"@FLD@LinkPath", "@FLD@FileDir"},    {"@FLD@LinkArgs", "@FLD@ExecArgs"},
      {"@FLD@LinkCaption", "@FLD@Caption"}, {"@FLD@LinkIcon", "@FLD@Icon"},
      {"@FLD@LinkIconIx", "@FLD@IconIx"},   {"@FLD@LinkIconIxInt", "@FLD@IconIxInt"}};
  static const TRename kExecutions[] = {{"@FLD@ExecCaption", "@FLD@Caption"}};
  // Ties each rename list to a column definition and to a global table; which of the two is
  // compared depends on whether the table carries a definition.
  const struct {
    const ColumnDefinitionTable* Definition;
    const TMainStream_Info* Table;
    const TRename* Renames;
    size_t Count;
  } kinds[] = {
      {&ColumnDef_Folders, &Info_FilesFolders, kFolders, std::size(kFolders)},
      {&ColumnDef_Folders, &Info_TempFilesFolders, kFolders, std::size(kFolders)},
      {&ColumnDef_Folders, &Info_RegsFolders, kFolders, std::size(kFolders)},
      {&ColumnDef_LinksFolders, &Info_LinksFolders, kFolders, std::size(kFolders)},
      {&ColumnDef_Paths, &Info_Paths, kFolders, std::size(kFolders)},
      {&ColumnDef_Files, &Info_Files, kFiles, std::size(kFiles)},
      {&ColumnDef_TempFiles, &Info_TempFiles, kTempFiles, std::size(kTempFiles)},
      {&ColumnDef_Links, &Info_Links, kLinks, std::size(kLinks)},
      {&ColumnDef_Executions, &Info_Executions, kExecutions, std::size(kExecutions)},
      {&ColumnDef_IniEntries, &Info_IniEntries, kExecutions, std::size(kExecutions)},
  };
  if (!Table.Stream) return;
  for (const auto& k : kinds) {
    // A table with a definition is matched by it, so a copy of Info_Files made with
    // ColumnDef_Files is converted too. One without a definition is matched by address, so only
    // the global object itself qualifies.
    if (Table.Definition ? Table.Definition != k.Definition : &Table != k.Table) continue;
    for (size_t i = 0; i < k.Count; ++i) {
      const Str from(k.Renames[i].From), to(k.Renames[i].To);
      int32_t f = Table.Stream->FieldIndexByName(from);
      // Skips a rename when the old field is absent or the new one already exists. This keeps two
      // fields from getting the same name and makes a second run do nothing.
      if (f < 0 || Table.Stream->FieldIndexByName(to) >= 0) continue;
      Table.Stream->RenameField(f, to);
      if (!Table.Definition) continue;
      // These two lists hold field names as whole lines. They must follow the rename, or they
      // would name a field that the stream no longer has.
      for (TMLineStream* list : {Table.ColumnOrder.get(), Table.SortKeys.get()}) {
        if (!list) continue;
        for (int32_t row = 0; row < list->LineCount(); ++row) {
          Str line;
          list->GetLine(row, line);
          if (line == from) list->SetLine(row, to);
        }
      }
    }
    // One match is enough: the folder tables that share a definition share the rename list as
    // well.
    return;
  }
}

// Has to name the same ten tables as the list in ConvertFieldNames; a table added there is
// converted on load only when it is added here too.
void ConvertAllFieldNames() {
  for (TMainStream_Info* t :
       {&Info_FilesFolders, &Info_TempFilesFolders, &Info_LinksFolders, &Info_RegsFolders,
        &Info_Paths, &Info_Files, &Info_TempFiles, &Info_Links, &Info_Executions, &Info_IniEntries})
    ConvertFieldNames(*t);
}

// ---- Variables, system changes, folders ----

void ConvertConditionalLists(TMainStream_Info& Table) {
  int32_t type = Field(Table, "@FLD@CondType"), list = Field(Table, "@FLD@List");
  // A table older than the type field (or the list) takes its fields now,
  // so that this load converts it, not the next.
  if (type < 0 || list < 0) {
    BringTableToDefinition(Table, false);
    // The indexes are looked up again because the call above may have added the fields.
    type = Field(Table, "@FLD@CondType");
    list = Field(Table, "@FLD@List");
  }
  const int32_t cond = Field(Table, "@FLD@Condition");
  if (type < 0 || list < 0) return;
  for (int32_t row = 0; row < Rows(Table); ++row) {
    // Type 0 marks a row that is not converted yet. It leaves here as 1 or 2, so its separators
    // are replaced only once and a later ';' in the list is kept.
    if (Table.Stream->GetInteger(type, row) != 0) continue;
    // "a:1;b:2" becomes a, 0x0F, 1, 0x0E, b, 0x0F, 2.
    Str l = Replaced(Replaced(Table.Stream->GetString(list, row), ";", "\x0E"), ":", "\x0F");
    Table.Stream->SetString(list, row, l);
    // A row with a condition text becomes type 1, any other type 2; without the condition column
    // every converted row becomes 2.
    bool hasCondition = cond >= 0 && !Table.Stream->GetString(cond, row).Empty();
    Table.Stream->SetInteger(type, row, hasCondition ? 1 : 2);
  }
}

void RefreshSystemChangeNames(TMainStream_Info& Table) {
  for (int32_t row = 0; row < Rows(Table); ++row) UpdateSysChangeDisplay(Table, row);
}

void ConvertTemporaryFolderRows(TMainStream_Info& Folders) {
  int32_t name = Field(Folders, "Name"), desc = Field(Folders, "Desc");
  if (name < 0) return;
  const char* const kRows[][2] = {{"@TEMP_PRG", "Private temp"}, {"@TEMP", "System temp"}};
  // Renames the first two rows where they stand and inserts only what is missing: a table with one
  // row has that row renamed and gets a second one. Cells other than Name and Desc are not written
  // in existing rows.
  for (int32_t row = 0; row < 2; ++row) {
    if (row >= Rows(Folders)) InsertRecordAtRow(*Folders.Stream, row, nullptr);
    Folders.Stream->SetString(name, row, Str(kRows[row][0]));
    if (desc >= 0) Folders.Stream->SetString(desc, row, Str(kRows[row][1]));
  }
}

void OrderTemporaryFolders(TMainStream_Info& Folders) {
  int32_t name = Field(Folders, "Name");
  if (name < 0) return;
  // Moves each match up to the next free place at the top. A move shifts only rows already
  // visited, so the forward scan misses none, and the rest keep their order: A, @TEMP, B,
  // @TEMP_PRG becomes @TEMP, @TEMP_PRG, A, B.
  for (int32_t row = 0, top = 0; row < Rows(Folders); ++row) {
    Str n = Folders.Stream->GetString(name, row);
    if (!SameName(n, Str("@TEMP")) && !SameName(n, Str("@TEMP_PRG"))) continue;
    if (row != top) Folders.Stream->MoveRow(row, top);
    ++top;
  }
}

// Works in two passes, insertion before removal, with n as the running size of the standard block.
// With the standard rows A, X and the defaults A, B, the first pass gives A, X, B and n = 3; the
// second removes X and returns 2.
int32_t MergeStandardFolders(TMainStream_Info& Table, const TMainStream_Info& Defaults,
                             const std::function<void(int32_t Row)>& RemoveFolder) {
  TMFldStream* t = Table.Stream.get();
  const TMFldStream* d = Defaults.Stream.get();
  if (!t) return 0;
  int32_t name = t->FieldIndexByName("Name"), desc = t->FieldIndexByName("Desc");
  int32_t n = StandardRows(Table);
  // Without a default list there is nothing to merge with: removing every
  // standard row would re-point all their items.
  if (!d || d->RowCount() == 0 || name < 0) return n;
  int32_t dName = d->FieldIndexByName("Name"), dDesc = d->FieldIndexByName("Desc");
  auto inDefaults = [&](const Str& Name) {
    for (int32_t k = 0; k < d->RowCount(); ++k)
      if (d->GetString(dName, k) == Name) return true;
    return false;
  };
  for (int32_t row = 0; row < d->RowCount(); ++row) {
    Str nm = d->GetString(dName, row);
    bool present = false;
    // Looks through all rows, the user's folders included, so a default name that a user's row
    // already carries is not added a second time.
    for (int32_t r = 0; r < t->RowCount() && !present; ++r) present = t->GetString(name, r) == nm;
    if (present) continue;
    // Row n is the first one behind the standard block, so the new folder lands ahead of the
    // user's rows and the block stays in one piece.
    int32_t at = InsertRecordAtRow(*t, n, nullptr);
    t->SetString(name, at, nm);
    if (desc >= 0 && dDesc >= 0) t->SetString(desc, at, d->GetString(dDesc, row));
    ++n;
  }
  // The index moves on only past a row that stays; after a removal the next row has slid into the
  // same place.
  for (int32_t row = 0; row < n;) {
    if (inDefaults(t->GetString(name, row))) {
      ++row;
      continue;
    }
    // The row count tells whether the callback deleted the row itself. Deleting without this check
    // could take the following row as well, and relying on the callback alone would leave the row
    // standing when there is none.
    int32_t before = t->RowCount();
    if (RemoveFolder) RemoveFolder(row);
    if (t->RowCount() == before) t->DeleteRow(row);
    --n;
  }
  return n;
}

void MoveImageFolderRows(TMainStream_Info& Items, TMainStream_Info& Folders) {
  int32_t state = Field(Items, "@FLD@State"), dir = Field(Items, "@FLD@FileDir"),
          cond = Field(Items, "@FLD@Condition"), lng = Field(Items, "@FLD@Lng");
  int32_t fName = Field(Folders, "Name"), fValue = Field(Folders, "Value"),
          fImint = Field(Folders, "@FLD@IMINT"), fCond = Field(Folders, "@FLD@Condition"),
          fLng = Field(Folders, "@FLD@Lng"), fGroups = Field(Folders, "BGroups");
  if (state < 0 || dir < 0 || fName < 0 || fValue < 0) return;
  // Can be taken once before the loop, since the loop adds no folder rows and writes no Value.
  const int32_t standard = StandardRows(Folders);
  // Backwards, because handled rows are deleted on the way.
  for (int32_t row = Rows(Items) - 1; row >= 0; --row) {
    // Bit 2 of the state marks a row that stands for an image folder; other rows stay as they are.
    if (!(Items.Stream->GetInteger(state, row) & 2)) continue;
    const Str folder = Items.Stream->GetString(dir, row);
    Str groups, bare;
    if (ProjectHost.GetItemGroups) ProjectHost.GetItemGroups(Items.Stream.get(), row, groups);
    StripVariableDelimiters(folder, bare);
    // The path as written is compared with Value first; only when no row has it is the name
    // without delimiters compared with Name. The first hit wins in both loops.
    int32_t at = -1;
    for (int32_t r = 0; r < Rows(Folders) && at < 0; ++r)
      if (SameName(Folders.Stream->GetString(fValue, r), folder)) at = r;
    for (int32_t r = 0; r < Rows(Folders) && at < 0; ++r)
      if (SameName(Folders.Stream->GetString(fName, r), bare)) at = r;
    // Only a folder behind the standard block takes the marks. A hit inside the block, or no hit
    // (-1), changes no folder row.
    if (at >= standard) {
      if (fImint >= 0) Folders.Stream->SetInteger(fImint, at, 1);
      if (fCond >= 0 && cond >= 0)
        Folders.Stream->SetString(fCond, at, Items.Stream->GetString(cond, row));
      if (fLng >= 0 && lng >= 0)
        Folders.Stream->SetString(fLng, at, Items.Stream->GetString(lng, row));
      if (fGroups >= 0) Folders.Stream->SetString(fGroups, at, groups);
    }
    Items.Stream->DeleteRow(row);
  }
}

// ---- Updating versions ----

void ConvertUpdateModeKeywords(TMainStream_Info& Versions, bool UninstallSupport) {
  int32_t mode = Field(Versions, "Mode"), modeI = Field(Versions, "ModeI");
  if (mode < 0 || modeI < 0) return;
  for (int32_t row = 0; row < Rows(Versions); ++row) {
    int32_t v = OldUpdateActionFromText(Versions.Stream->GetString(mode, row));
    // Actions with bit 2 or 4 need uninstall support; without it they become 16. A value of 4
    // turns into 16, while a 1 stays 1.
    if ((v & 6) && !UninstallSupport) v = 16;
    Versions.Stream->SetInteger(modeI, row, v);
  }
}

bool ConvertUpdateModes(TMainStream_Info& Versions,
                        const std::function<void(const Str& Title, const Str& Text)>& Warn) {
  int32_t mode = Field(Versions, "Mode"), modeI = Field(Versions, "ModeI");
  if (mode < 0 || modeI < 0) return false;
  int32_t all = 0;
  // Rewrites every mode text from its number, whatever the result of the function, and gathers the
  // bits of all rows for the test below.
  for (int32_t row = 0; row < Rows(Versions); ++row) {
    int32_t v = Versions.Stream->GetInteger(modeI, row);
    all |= v;
    Versions.Stream->SetString(mode, row, UpdateModeToText(v));
  }
  // The conflict needs bit 16 and at least one of bits 2 and 4 somewhere in the table: rows 16 and
  // 4 give 20 and go on, rows 16 and 1 give 17 and stop here.
  if (!(all & 16) || !(all & 6)) return false;
  // Called before any row is changed to "Notify". It returns nothing, so it can inform but not
  // stop the change.
  if (Warn)
    Warn(Str("Warning"),
         Str("The project has un 'Updating version' list that contains|nboth 'Overwrite' and "
             "'Add-on' updating actions.|n|nBecause they are not compatible all the listed "
             "'Add-on'|noptions will be translated as 'Notify' actions.|n|nPress Ok for going "
             "on with the loading process"));
  for (int32_t row = 0; row < Rows(Versions); ++row) {
    if (!(Versions.Stream->GetInteger(modeI, row) & 16)) continue;
    Versions.Stream->SetString(mode, row, Str("Notify"));
    // 257 has no bit 16, so the table no longer meets the test above and a second run neither
    // warns nor returns true.
    Versions.Stream->SetInteger(modeI, row, 257);
  }
  return true;
}

// ---- Executions ----

void ConvertExecutionNumbers(TMainStream_Info& Executions, Str& Text) {
  int32_t num = Field(Executions, "@FLD@CptnNum"), caption = Field(Executions, "@FLD@Caption");
  if (num < 0 || caption < 0) return;
  const std::string_view prefix = "EXECUTE_";
  for (int32_t row = 0; row < Rows(Executions); ++row) {
    // A number other than 0 shows that the row has been converted or was numbered from the start.
    if (Executions.Stream->GetInteger(num, row) != 0) continue;
    const Str old = Executions.Stream->GetString(caption, row);
    std::string_view v = old.View();
    if (v.size() < prefix.size() || v.substr(0, prefix.size()) != prefix) continue;
    std::string_view digits = v.substr(prefix.size());
    int32_t n = 0;
    // At most nine digits, so the largest value, 999999999, still fits into an int32_t.
    bool number = !digits.empty() && digits.size() <= 9;
    for (char c : digits) number = number && c >= '0' && c <= '9';
    if (number)
      for (char c : digits) n = n * 10 + (c - '0');
    char name[32];
    // The old name counts in decimal, the new one in hexadecimal: "EXECUTE_26" gets the number 26
    // and the name "EXECUTE_001A".
    std::snprintf(name, sizeof name, "EXECUTE_%04X", static_cast<unsigned>(n));
    Executions.Stream->SetInteger(num, row, n);
    Executions.Stream->SetString(caption, row, Str(name));
    // Keeps the table's id counter level with numbers that did not come from it.
    if (n > 0) RaiseTableIdCounter(Executions, 2, n);
    // The caption text is stored under a key made from the name, so it has to move with the name
    // or the row would lose its text. An unchanged name needs no move.
    if (!(old == Str(name)))
      MoveIniKey(Text, secEXECUTE, secEXECUTE, MakeCaptionKey(old), MakeCaptionKey(Str(name)));
  }
}

namespace {

// The one place that writes an execution's time, so that number, text and install order agree. A
// column that the table lacks is skipped; the table must have a stream and the row must exist.
void SetExecutionTime(TMainStream_Info& Executions, int32_t Row, int32_t Time) {
  TMFldStream& s = *Executions.Stream;
  int32_t timeI = s.FieldIndexByName("@FLD@ExecTimeI"),
          timeS = s.FieldIndexByName("@FLD@ExecTimeS"), order = s.FieldIndexByName("@FLD@InstIx");
  if (timeI >= 0) s.SetInteger(timeI, Row, Time);
  if (timeS >= 0) s.SetString(timeS, Row, ExecTimeToText(Time));
  if (order >= 0) SetInstallOrder(s.CellAddress(order, Row), Time);
}

} // namespace

void ConvertExecutionTimes(TMainStream_Info& Executions, Str& Text) {
  if (!Executions.Stream) return;
  int32_t sw = Field(Executions, "@FLD@ExecSwitch");
  // The old switch knew two times: set gives 16, not set gives 4, and so does a table without the
  // switch column.
  for (int32_t row = 0; row < Rows(Executions); ++row)
    SetExecutionTime(Executions, row, sw >= 0 && Executions.Stream->GetBoolean(sw, row) ? 16 : 4);
  const Str path = ReadIniKey(Text, secUNINSTALLCMD, "UnExecBPath");
  if (!path.Empty()) {
    // Added after the loop above, which would otherwise overwrite its time 512 with 4 or 16.
    int32_t row = Executions.Stream->AddRecord(nullptr);
    Executions.Stream->SetStringByName("@FLD@ExecPath", row, path);
    Executions.Stream->SetStringByName("@FLD@ExecArgs", row,
                                       ReadIniKey(Text, secUNINSTALLCMD, "UnExecBArgs"));
    Executions.Stream->SetStringByName("@FLD@WrkDir", row,
                                       ReadIniKey(Text, secUNINSTALLCMD, "UnExecBWDir"));
    SetExecutionTime(Executions, row, 512);
    // The new row belongs to no group by itself, so it is put into BASE when the host offers the
    // hook.
    if (ProjectHost.SetItemGroups)
      ProjectHost.SetItemGroups(Executions.Stream.get(), row, Str("BASE"));
  }
  // Removed after they have been read, also when there was no path, so that another run does not
  // add the row again.
  for (const char* k : {"UnExecBPath", "UnExecBArgs", "UnExecBWDir"})
    DeleteLangKeys(Text, secUNINSTALLCMD, k);
}

void RefreshExecutionTimes(TMainStream_Info& Executions) {
  int32_t timeI = Field(Executions, "@FLD@ExecTimeI");
  if (timeI < 0) return;
  for (int32_t row = 0; row < Rows(Executions); ++row)
    SetExecutionTime(Executions, row, Executions.Stream->GetInteger(timeI, row));
}

// ---- Item cells ----

void Default3264Field(TMainStream_Info& Table) {
  int32_t f = Field(Table, "@FLD@3264");
  if (f < 0) return;
  // Tests only the two lowest bits but writes the whole cell: 0 and 4 both become 1, while 1, 2
  // and 3 stay.
  for (int32_t row = 0; row < Rows(Table); ++row)
    if (!(Table.Stream->GetInteger(f, row) & 3)) Table.Stream->SetInteger(f, row, 1);
}

bool EnsureExtensionCabinets(TMainStream_Info& Cabinets) {
  int32_t name = Field(Cabinets, "Name");
  // Two or more rows count as complete whatever their names. A single row is cleared away first,
  // so the result is exactly the two fixed cabinets.
  if (name < 0 || Rows(Cabinets) >= 2) return false;
  Cabinets.Stream->Clear();
  for (const char* n : {"Extension Header", "Extension Body"}) {
    int32_t row = Cabinets.Stream->AddRecord(nullptr);
    Cabinets.Stream->SetString(name, row, Str(n));
  }
  return true;
}

void ConvertSharedFiles(TMainStream_Info& Files) {
  int32_t dir = Field(Files, "@FLD@FileDir"), imint = Field(Files, "@FLD@IMINT"),
          mode = Field(Files, "@FLD@InstMode");
  if (dir < 0) return;
  Str shared;
  // Wrapped at run time because the variable delimiters are a setting, not constants.
  WrapInVariableDelimiters(Str("@S"), shared);
  for (int32_t row = 0; row < Rows(Files); ++row) {
    if (!(Files.Stream->GetString(dir, row) == "SHARED FILE")) continue;
    Files.Stream->SetString(dir, row, shared);
    if (imint < 0) continue;
    // Adds the bit to those already set; the letters are then formatted from the sum, so the text
    // cell matches the number.
    int32_t bits = Files.Stream->GetInteger(imint, row) | 0x2000;
    Files.Stream->SetInteger(imint, row, bits);
    if (mode >= 0) {
      Str letters;
      FormatInstModeLetters(bits, letters);
      Files.Stream->SetString(mode, row, letters);
    }
  }
}

// Builds the five old and new spellings once, then replaces them wherever they occur inside a
// cell, so a path behind the keyword is kept.
void ConvertRegistryKeywordCells(TMainStream_Info& Table, bool Plain) {
  if (!Table.Stream) return;
  static const char* const kKeys[][2] = {{"@KEYCLASS", "@HKCR"},
                                         {"@KEYCUSER", "@HKCU"},
                                         {"@KEYCUSW", "@HKCUSW"},
                                         {"@KEYUSERS", "@HKU"},
                                         {"@KEYLM", "@HKLM"}};
  Str from[5], to[5];
  for (int i = 0; i < 5; ++i) {
    // The bare spelling also matches inside a delimited one, so plain mode covers both forms.
    if (Plain) {
      from[i] = Str(kKeys[i][0]);
      to[i] = Str(kKeys[i][1]);
    } else {
      WrapInVariableDelimiters(Str(kKeys[i][0]), from[i]);
      WrapInVariableDelimiters(Str(kKeys[i][1]), to[i]);
    }
  }
  TMFldStream& s = *Table.Stream;
  // Plain mode keeps to the first two fields, or fewer when the table has fewer, because a bare
  // keyword in other cells could be ordinary text.
  const int32_t fields = Plain ? std::min<int32_t>(2, s.FieldCount()) : s.FieldCount();
  for (int32_t f = 0; f < fields; ++f) {
    if (s.FieldType(f) != ftString) continue;
    for (int32_t row = 0; row < s.RowCount(); ++row) {
      const Str before = s.GetString(f, row);
      // Every old keyword contains '@', so cells without it can skip the five replacements.
      if (before.View().find('@') == std::string_view::npos) continue;
      Str v = before;
      for (int i = 0; i < 5; ++i) v = Replaced(v, from[i], to[i]);
      if (!(v == before)) s.SetString(f, row, v);
    }
  }
}

// ---- Links ----

void StoreLinkCaptions(TMainStream_Info& Links) {
  int32_t caption = Field(Links, "@FLD@Caption");
  // Checked before BeginTableUpdate, so that no return leaves an update open. The captions are
  // tied to id slot 2, and a table without that slot cannot hold them.
  if (caption < 0 || !IdSlot(Links, 2)) return;
  BeginTableUpdate(Links);
  for (int32_t row = 0; row < Rows(Links); ++row) {
    // An id other than 0 means that the caption already is a project text; storing it again would
    // create a second one.
    if (GetRowId(Links, 2, row) != 0) continue;
    Str text = Links.Stream->GetString(caption, row);
    if (!text.Empty()) SetRowLinkedText(Links, 2, row, text, Str());
  }
  EndTableUpdate(Links);
}

void DefaultLinkShowMode(TMainStream_Info& Links) {
  int32_t mode = Field(Links, "@FLD@ShowMode"), modeI = Field(Links, "@FLD@ShowModeInt");
  if (mode < 0) return;
  for (int32_t row = 0; row < Rows(Links); ++row) {
    // Only an empty mode text counts as missing. Text and number are then set together, so that
    // both say the same.
    if (!Links.Stream->GetString(mode, row).Empty()) continue;
    Links.Stream->SetString(mode, row, Str("Normal"));
    if (modeI >= 0) Links.Stream->SetInteger(modeI, row, 1);
  }
}

// ---- Settings that became rows ----

void ConvertSupportLibrary(Str& GlobalText, TMainStream_Info& Libraries) {
  const Str path = ReadIniKey(GlobalText, Str(), keyDLLPath);
  if (!path.Empty() && Libraries.Stream) {
    int32_t row = Libraries.Stream->AddRecord(nullptr);
    Libraries.Stream->SetStringByName("Name", row, path);
    Libraries.Stream->SetStringByName("Desc", row, ReadIniKey(GlobalText, Str(), keyDLLComment));
  }
  // Both settings are emptied even when no row was added, after the row has taken their values; a
  // second run finds no path and adds nothing.
  WriteIniKey(GlobalText, Str(), keyDLLPath, Str());
  WriteIniKey(GlobalText, Str(), keyDLLComment, Str());
}

void ConvertInstallDialogPage(Str& Text, TMainStream_Info& Pages) {
  // The text moves away at the end of this function, so a second run stops here.
  if (ReadIniKey(Text, secDLG_INSTALL, keyText).Empty()) return;
  int32_t name = Field(Pages, "Name"), desc = Field(Pages, "Desc"), on = Field(Pages, "OnOff");
  int32_t row = -1;
  for (int32_t r = 0; r < Rows(Pages) && row < 0; ++r)
    if (SameName(Pages.Stream->GetString(name, r), Str(secPAGE_PRGR))) row = r;
  // Adds the page's row even when the page is not switched on below.
  if (row < 0 && name >= 0) {
    row = Pages.Stream->AddRecord(nullptr);
    Pages.Stream->SetString(name, row, Str(secPAGE_PRGR));
    if (desc >= 0) Pages.Stream->SetString(desc, row, Str("Installation progress"));
  }
  const int32_t mode =
      ReadIniTopKeyInt(ReadVisualKey(Text, secDLG_INSTALL, keyForm, Str()), vskWNDMODE, 0);
  // With bit 1 of the old dialog's window mode set, the page is neither switched on nor put into
  // the page list; its text still moves.
  if (!(mode & 1)) {
    if (row >= 0 && on >= 0) Pages.Stream->SetBoolean(on, row, true);
    Str pages = ReadIniKey(Text, secGLOBAL, "Pages");
    if (!HasListItem(pages, Str(secPAGE_PRGR))) {
      // In its place before the end page, when the list has one.
      Str list;
      bool placed = false;
      std::string_view all = pages.View();
      // Rebuilds the list item by item: "PAGE_INTR;PAGE_SEND" becomes
      // "PAGE_INTR;PAGE_PRGR;PAGE_SEND". Empty items drop out, and the last item needs no ';'
      // behind it.
      for (size_t p = 0; p < all.size();) {
        size_t q = all.find(';', p);
        if (q == std::string_view::npos) q = all.size();
        Str item(all.substr(p, q - p));
        p = q + 1;
        if (!placed && SameName(item, Str(secPAGE_SEND))) {
          AddListItem(list, Str(secPAGE_PRGR));
          placed = true;
        }
        if (!item.Empty()) AddListItem(list, item);
      }
      // Without an end page in the list the progress page comes last.
      if (!placed) AddListItem(list, Str(secPAGE_PRGR));
      WriteIniKey(Text, secGLOBAL, "Pages", list);
    }
  }
  MoveIniKey(Text, secDLG_INSTALL, secPAGE_PRGR, keyText, keyText);
  DeleteLangKeys(Text, secPAGE_PRGR, MakeVisualKey(keyForm));
}

// ---- Image definitions ----

void ConvertOldImageDefinitions(Str& Text, TMainStream_Info& Images) {
  // The order counts: the position in this list is the image number from which the reference name
  // is built, so names must not be sorted or inserted in between.
  static const char* const kPages[] = {"PAGE_INTR", "PAGE_READ", "PAGE_CPYR", "PAGE_USER",
                                       "PAGE_TYPS", "PAGE_CUST", "PAGE_SEL1", "PAGE_SEL2",
                                       "PAGE_SEL3", "PAGE_OPT1", "PAGE_OPT2", "PAGE_OPT3"};
  int32_t refName = Field(Images, "REFNAME"), mask = Field(Images, "MASKCOLOR");
  const Str converted = VarOpenDelimiter + ".EI.";
  // The step at 12 handles the DEFAULT section, whose image has the number 0xFFFF instead of a
  // position.
  for (int32_t i = 0; i <= 12; ++i) {
    const Str section(i < 12 ? kPages[i] : secDEFAULT);
    const int32_t number = i < 12 ? i : 0xFFFF;
    Str look = ReadVisualKey(Text, section, keyImage, Str());
    if (look.Empty()) continue;
    const Str before = look;
    if (!ReadIniTopKey(look, vskMASK).Empty()) {
      int32_t colour = ReadIniTopKeyInt(look, vskMASK, 0x1FFFFFFF);
      Str ref;
      MakeImageSectionName(number, ref);
      // Gives the colour to every row with this reference name; when one of the two columns is
      // missing the loop does not run.
      for (int32_t row = 0; refName >= 0 && mask >= 0 && row < Rows(Images); ++row)
        if (SameName(Images.Stream->GetString(refName, row), ref))
          Images.Stream->SetInteger(mask, row, colour);
      // Dropped once it has been handed over, so that a later run cannot overwrite a MASKCOLOR set
      // since then.
      WriteIniTopKey(look, vskMASK, Str());
    }
    const Str name = ReadIniTopKey(look, vskIMGNAME);
    // A name that is a reference already was converted before.
    if (!name.Empty() && name.View().substr(0, converted.Length()) != converted.View()) {
      Str entry;
      WriteColonKey(entry, Str("Name"), name);
      // Wraps the plain name as a Name entry between the opening delimiter with ".EI." and the
      // closing delimiter; that start is what the test above recognises next time.
      WriteIniTopKey(look, vskIMGNAME, converted + entry + VarCloseDelimiter);
    }
    // Written only when MASK or IMGNAME really changed, so a current definition is not stored
    // anew.
    if (!(look == before)) WriteVisualKeyNeutral(Text, section, keyImage, look);
  }
}

void ConvertOldImageDefinitions() {
  ConvertOldImageDefinitions(PrjInfoText, Info_Images);
}
