/*
 * Carries changes of a folder's name or path over to the item rows that refer to it, and sets up
 * how the item lists filter by folder and name their rows. SetupFolderReferences ties each folder
 * table to the lists that use it; a record left without a table is skipped. ApplyFolderRenameLog
 * then turns a log entry into an old and a new reference and runs ApplyFolderReference for the
 * folder table's records. That pass hands the pair to the setters through two shared strings,
 * because a record's callback takes no texts. Calls out to panels, trees and the form go through
 * FolderRefsHost, whose members may be empty and are tested before use.
 */
#include "ui/main/items/UZUD_181_FolderRefs.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <string>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_order.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Utils_changes.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/FilesUt.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/vcl/Controls.h"

TFolderRefsHost FolderRefsHost;

// Assigning a fresh host also drops RowChanged and RowsDeleted, which get no default here, so
// whoever needs them must set them again after a reset.
void ResetFolderRefsHost() {
  FolderRefsHost = TFolderRefsHost();
  FolderRefsHost.ReloadStalePanels = [] {
    RefreshFilePanelIfStale();
    RefreshTempFilePanelIfStale();
    RefreshLinkPanelIfStale();
  };
  FolderRefsHost.RefreshTreeMarks = [](TMainStream_Info& Folders) {
    RefreshAllFolderTreeMarks(Folders, 0);
  };
}

namespace {

// Must stay below FolderRefsHost: globals of one source file are constructed in the order of their
// definition, and the defaults have to be stored in a host that already exists.
struct THostInit {
  THostInit() { ResetFolderRefsHost(); }
} HostInit;

// Letters compared in either case, as the file system does.
bool SameTextCi(const Str& A, const Str& B) {
  if (A.Length() != B.Length()) return false;
  // The lengths are equal here, so an empty A means that B is empty too and the system call can be
  // left out.
  return A.Empty() || CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, A.c_str(), A.Length(),
                                     B.c_str(), B.Length()) == CSTR_EQUAL;
}

// A result of -1 also stands for a missing stream or an empty field name. Testing the index is
// therefore enough before T.Stream is used, as Cell and ReplaceInCell do.
int32_t FieldOf(const TMainStream_Info& T, const Str& Name) {
  return T.Stream && !Name.Empty() ? T.Stream->FieldIndexByName(Name) : -1;
}

Str Cell(const TMainStream_Info& T, int32_t Field, int32_t Row) {
  return Field >= 0 ? T.Stream->GetString(Field, Row) : Str();
}

bool ReplaceInCell(TMainStream_Info& T, int32_t Field, int32_t Row, const Str& Old,
                   const Str& New) {
  if (Field < 0) return false;
  Str Text = T.Stream->GetString(Field, Row);
  if (Text.Empty()) return false;
  const Str Before = Text;
  // ReplaceInText takes the new text before the old one. A result equal to the text before counts
  // as no change, so the cell isn't written and the row isn't reported.
  if (!ReplaceInText(Text, New, Old, 0) || Text == Before) return false;
  T.Stream->SetString(Field, Row, Text);
  return true;
}

void TellRowChanged(TMainStream_Info& T, int32_t Row) {
  if (FolderRefsHost.RowChanged) FolderRefsHost.RowChanged(T, Row);
}

// The setters: each stores the new folder into one row. Old and New are
// the folder's reference before and after.
void FileSetter(TMainStream_Info* T, int32_t Row, const Str& Old, const Str& New) {
  (void)Old;
  // Old can be ignored because this setter's record has kind 0: the pass calls it just for rows
  // whose FileDir already matched the old folder.
  const int32_t Dir = FieldOf(*T, Str("@FLD@FileDir"));
  if (Dir < 0) return;
  T->Stream->SetString(Dir, Row, New);
  // The old output path stays for the uninstaller's rename handling.
  UpdateFullOutPath(*T->Stream, Row, 2);
  TellRowChanged(*T, Row);
}

// The record has kind 2, so on a rename this gets all rows and must find out itself whether one
// refers to the folder. FileDir has to match as a whole, while in the arguments and the working
// directory the reference is replaced inside a longer text.
void TempFileSetter(TMainStream_Info* T, int32_t Row, const Str& Old, const Str& New) {
  bool Changed = false;
  const int32_t Dir = FieldOf(*T, Str("@FLD@FileDir"));
  if (Dir >= 0 && SameTextCi(T->Stream->GetString(Dir, Row), Old)) {
    T->Stream->SetString(Dir, Row, New);
    UpdateFullOutPath(*T->Stream, Row, 2);
    Changed = true;
  }
  for (const char* F : {"@FLD@ExecArgs", "@FLD@WrkDir"})
    Changed |= ReplaceInCell(*T, FieldOf(*T, Str(F)), Row, Old, New);
  if (Changed) TellRowChanged(*T, Row);
}

// No field is compared as a whole: a shortcut may hold the folder in any of the five texts, even
// when its main field names another one.
void LinkSetter(TMainStream_Info* T, int32_t Row, const Str& Old, const Str& New) {
  bool Changed = false;
  for (const char* F :
       {"@FLD@WrkDir", "@FLD@Icon", "@FLD@FileDir", "@FLD@ExecArgs", "@FLD@LinkLinked"})
    Changed |= ReplaceInCell(*T, FieldOf(*T, Str(F)), Row, Old, New);
  if (Changed) TellRowChanged(*T, Row);
}

// The record's setter with the folder pair of the pass in progress (the
// record's callback takes the table and row only).
Str SetterOld, SetterNew;
using TSetter = void (*)(TMainStream_Info*, int32_t, const Str&, const Str&);
// The pair is read when the callback runs, not when it is bound, so a record set up once serves
// later passes. A setter must not start another pass, since that one empties the pair at its end.
std::function<void(TMainStream_Info*, int32_t)> BindSetter(TSetter S) {
  return [S](TMainStream_Info* T, int32_t Row) { S(T, Row, SetterOld, SetterNew); };
}

// Flags bit 0 keeps the matching rows when a folder is removed; bit 1 hands over all rows on a
// rename. More fills the four slots in order and further names are dropped. Without a Setter the
// pass stores the new folder in the main field itself.
void SetRecord(TLinkedItemsInfo& R, TMainStream_Info* Table, const char* Main,
               std::initializer_list<const char*> More, TSetter Setter, int32_t Flags) {
  R = TLinkedItemsInfo();
  R.Table = Table;
  R.FolderField = Str(Main);
  Str* Slots[4] = {&R.OutNameField, &R.FullPathField, &R.Field4, &R.Field5};
  int32_t I = 0;
  for (const char* M : More)
    if (I < 4) *Slots[I++] = Str(M);
  if (Setter) R.Callback = BindSetter(Setter);
  R.Kind = Flags;
}

} // namespace

// ---- Folder tables ----

TMainStream_Info* FolderTableOfType(int32_t Type) {
  // The order of this array defines the type numbers stored in the rename log, so a change of
  // order must be made for writer and reader alike.
  TMainStream_Info* const Tables[4] = {&Info_FilesFolders, &Info_TempFilesFolders,
                                       &Info_LinksFolders, &Info_RegsFolders};
  return Type >= 1 && Type <= 4 ? Tables[Type - 1] : nullptr;
}

// Searches through FolderTableOfType, so both directions share one order. Null matches none of the
// four and gives 0.
int32_t FolderTypeOfTable(const TMainStream_Info* Table) {
  for (int32_t T = 1; T <= 4; ++T)
    if (FolderTableOfType(T) == Table) return T;
  return 0;
}

void SetupFolderReferences() {
  for (TMainStream_Info* F : {&Info_FilesFolders, &Info_TempFilesFolders}) {
    // Kind 0: a rename touches the rows whose FileDir equals the folder, and a removal deletes
    // those rows.
    SetRecord(F->LinkedItems[0], &Info_Files, "@FLD@FileDir",
              {"@FLD@FileOut", "@FLD@FullOutPath", "@FLD@FileLinkId"}, FileSetter, 0);
    // Kind 2: a rename visits all rows because the arguments can hold the reference too, while a
    // removal still deletes just the rows whose FileDir matches.
    SetRecord(F->LinkedItems[1], &Info_TempFiles, "@FLD@FileDir",
              {"@FLD@FileOut", "@FLD@FullOutPath", "@FLD@ExecArgs", "@FLD@WrkDir"}, TempFileSetter,
              2);
    // Kind 3 sets both bits: a rename visits all shortcuts, and a removed file folder leaves the
    // shortcuts in the list.
    SetRecord(F->LinkedItems[2], &Info_Links, "@FLD@WrkDir",
              {"@FLD@Icon", "@FLD@FileDir", "@FLD@ExecArgs", "@FLD@LinkLinked"}, LinkSetter, 3);
  }
  // No setter and kind 0 in these records: a row counts when the field equals the folder, and on a
  // rename that field alone is overwritten.
  SetRecord(Info_LinksFolders.LinkedItems[0], &Info_Files, "@FLD@FileDir", {}, nullptr, 0);
  SetRecord(Info_LinksFolders.LinkedItems[1], &Info_TempFiles, "@FLD@FileDir", {}, nullptr, 0);
  SetRecord(Info_LinksFolders.LinkedItems[2], &Info_Links, "@FLD@FileDir", {}, nullptr, 0);
  SetRecord(Info_RegsFolders.LinkedItems[0], &Info_Regs, "@FLD@RegKey", {}, nullptr, 0);
  Info_RegsFolders.LinkedItems[1] = TLinkedItemsInfo();
  Info_RegsFolders.LinkedItems[2] = TLinkedItemsInfo();
}

int32_t DeleteItemRows(TMainStream_Info& Table, std::vector<int32_t>& Rows) {
  if (!Table.Stream || Rows.empty()) return 0;
  BeginTableUpdate(Table);
  const int32_t Gone = Table.Stream->DeleteRowList(Rows);
  EndTableUpdate(Table);
  // The numbers no longer fit the table once the rows are gone, so the caller's list is emptied.
  // The early return above leaves it as it was.
  Rows.clear();
  return Gone;
}

int32_t ApplyFolderReference(TLinkedItemsInfo& R, const Str& Old, const Str& New, uint32_t Mode) {
  if (!R.Table || !R.Table->Stream || Old.Empty()) return 0;
  TMainStream_Info& T = *R.Table;
  const int32_t Main = FieldOf(T, R.FolderField);
  if (Main < 0) return 0;
  const bool Rename = !New.Empty();
  // Visiting all rows applies to renames alone. With kind 3 and an empty New this is false, so the
  // removal looks at matching rows, and bit 0 then keeps them.
  const bool Every = Rename && (R.Kind & 2);
  int32_t Changed = 0;
  std::vector<int32_t> Doomed;
  SetterOld = Old;
  SetterNew = New;
  // The count holds for the whole loop: renames write in place and rows to delete are just
  // collected until the loop has ended.
  const int32_t N = T.Stream->RowCount();
  for (int32_t Row = 0; Row < N; ++Row) {
    if (!Every) {
      const Str Folder = T.Stream->GetString(Main, Row);
      if (Folder.Empty() || !SameTextCi(Folder, Old)) continue;
    }
    if (Rename) {
      if (R.Callback) {
        R.Callback(&T, Row);
      } else {
        T.Stream->SetString(Main, Row, New);
      }
      // Counts the rows handed to the callback, whether or not it found something to replace.
      ++Changed;
    } else if (!(R.Kind & 1) && !(Mode & 1)) {
      Doomed.push_back(Row);
    }
  }
  // Both texts are released before the deletion, so no setter can see the pair of a finished pass.
  SetterOld = SetterNew = Str();
  if (!Doomed.empty()) {
    Changed += DeleteItemRows(T, Doomed);
    if (FolderRefsHost.RowsDeleted) FolderRefsHost.RowsDeleted();
  }
  return Changed;
}

int32_t ApplyFolderRenameLog(TChangesDone& Log) {
  std::vector<TMainStream_Info*> Met;
  int32_t Applied = 0;
  // One side of an entry: «name» for a named folder, else its path.
  auto Side = [](const Str& Text) {
    // With byte 2 as separator, "Docs", byte 2, "C:\D" gives the reference «Docs», and an empty
    // name before the byte gives the path. Text without the byte is taken as a name. An empty text
    // stays empty, which on the new side means removal.
    const std::string_view V = Text.View();
    const size_t Cut = V.find('\x02');
    const Str Name(V.substr(0, Cut));
    const Str Path(Cut == std::string_view::npos ? std::string_view() : V.substr(Cut + 1));
    if (Name.Empty()) return Path;
    Str Ref;
    WrapInVariableDelimiters(Name, Ref);
    return Ref;
  };
  for (int32_t E = 0; E < Log.Count(); ++E) {
    TMainStream_Info* Folders = FolderTableOfType(Log.TypeAt(E));
    if (!Folders) continue;
    const Str Old = Side(Log.FromAt(E)), New = Side(Log.ToAt(E));
    // A named folder that just moved has the same reference on both sides: "App" at C:\A and "App"
    // at D:\B both give «App». The items follow through the name and need no change.
    if (Old.Empty() || SameTextCi(Old, New)) continue;
    if (std::find(Met.begin(), Met.end(), Folders) == Met.end() && Met.size() < 16)
      Met.push_back(Folders);
    // One bracket covers all records of the entry, so the lists are updated together and the
    // panels are reloaded after it is closed.
    BeginLinkedTablesUpdate(*Folders);
    for (TLinkedItemsInfo& R : Folders->LinkedItems) ApplyFolderReference(R, Old, New, 0);
    EndLinkedTablesUpdate(*Folders);
    if (FolderRefsHost.ReloadStalePanels) FolderRefsHost.ReloadStalePanels();
    ++Applied;
  }
  for (TMainStream_Info* F : Met)
    if (FolderRefsHost.RefreshTreeMarks) FolderRefsHost.RefreshTreeMarks(*F);
  // Skipped entries are dropped as well; what stayed in the log would be applied again by the next
  // call.
  Log.Clear();
  return Applied;
}

// ---- Folder filter ----

namespace {
std::map<std::pair<const TMainStream_Info*, int32_t>, Str> CurrentFolders;
} // namespace

Str ListCurrentFolder(const TMainStream_Info& Table, int32_t View) {
  auto It = CurrentFolders.find({&Table, View});
  return It == CurrentFolders.end() ? Str() : It->second;
}

void PrepareListFolderFilter(TMainStream_Info& Table, int32_t FileId) {
  TFilterInfo& F = Table.Views[0].Filter;
  // This branch comes before the test for a field already set, because the second field depends on
  // FileId and must be set anew on each call. The other lists keep their first setting.
  if (&Table == &Info_Executions) {
    // An "all" node (255, 65280) lists every time whose bit it holds.
    F.FolderField = Str("@FLD@ExecTimeI");
    F.FolderSearchFlags = 3;
    F.HideField = Str("@FLD@ExecTimeS");
    // A node of a linked file lists that file's executions only.
    F.SecondField = FileId > 0 ? Str("@FLD@FileExecId") : Str();
  } else if (!F.FolderField.Empty()) {
    return;
  } else if (&Table == &Info_SpecialSystemChanges) {
    F.FolderField = Str("@FLD@TypeS");
  } else if (&Table == &Info_Regs) {
    F.FolderField = Str("@FLD@RegKey");
  } else if (&Table == &Info_Files || &Table == &Info_TempFiles || &Table == &Info_Links) {
    F.FolderField = Str("@FLD@FileDir");
  } else {
    return;
  }
  F.FilterDirty = true;
  // The indices are looked up after the names are final. An empty second field becomes -1; without
  // a stream the indices stay untouched.
  if (Table.Stream) {
    F.FolderFieldIndex = Table.Stream->FieldIndexByName(F.FolderField);
    F.SecondFieldIndex = F.SecondField.Empty() ? -1 : Table.Stream->FieldIndexByName(F.SecondField);
  }
}

bool SetListFolderFilter(TMainStream_Info& Table, int32_t View, const Str& Name, int32_t Number1,
                         int32_t Number2, TControl* Label) {
  if (View < 0 || View > 2) return false;
  // Stored ahead of the change test, so ListCurrentFolder gives the new name even when the numbers
  // are equal and the call returns false.
  CurrentFolders[{&Table, View}] = Name;
  TFilterInfo& F = Table.Views[View].Filter;
  const bool ByNumbers = (F.FolderSearchFlags & 3) != 0;
  const bool Changed = ByNumbers ? (F.FolderValue != Number1 || F.SecondValue != Number2)
                                 : !SameTextCi(F.FolderText, Name);
  if (!Changed) return false;
  F.FolderText = Name;
  F.FolderValue = Number1;
  F.SecondValue = Number2;
  F.FilterDirty = true;
  // A caption that has no byte 2 yet is kept whole and gets the folder appended; on later calls
  // just the part behind the byte is exchanged.
  if (Label) {
    const std::string_view Old = Label->Caption().View();
    Label->SetCaption(Str(Old.substr(0, Old.find('\x02'))) + "\x02" + Name);
  }
  if (Table.Stream) Table.Stream->NotifyEx(scViewChanged, -1, -1, 0);
  return true;
}

// ---- Registry roots ----

void WriteRegistryRootVariables(Str& Text) {
  static const char* const Roots[][2] = {
      {"@HKCU", "HKEY_CURRENT_USER"},
      {"@HKCUSW", "HKEY_CURRENT_USER\\Software"},
      {"@HKCR", "HKEY_CLASSES_ROOT"},
      {"@HKU", "HKEY_USERS"},
      {"@HKLM", "HKEY_LOCAL_MACHINE"},
      {"@HKLMSW", "HKEY_LOCAL_MACHINE\\Software"},
      {"@HKAPP_PATHS",
       "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths"},
      {"@HKCC", "HKEY_CURRENT_CONFIG"},
      {"@HKDD", "HKEY_DYN_DATA"},
  };
  for (const auto& R : Roots) WriteFolderVariablesKey(Text, Str(R[0]), Str(R[1]));
}

// ---- Item descriptions ----

namespace {
std::map<const TMainStream_Info*, TItemDescriber> Describers;
} // namespace

void SetItemDescriber(TMainStream_Info& Table, TItemDescriber Describer) {
  // An empty describer removes the entry instead of storing a function that can't be called, and
  // DescribeItemRow falls back to the table's noun and fields.
  if (Describer)
    Describers[&Table] = std::move(Describer);
  else
    Describers.erase(&Table);
}

void DescribeItemRow(TMainStream_Info& Table, int32_t Row, Str& Kind, Str& Path) {
  Kind = Path = Str();
  if (!Table.Stream || !Table.Stream->IsValidRow(Row)) return;
  auto It = Describers.find(&Table);
  if (It != Describers.end()) {
    It->second(Table, Row, Kind, Path);
    return;
  }
  Kind = Table.ItemNoun.Empty() ? Str("item") : Table.ItemNoun;
  Path = Cell(Table, FieldOf(Table, Table.NameField), Row);
  // The second field helps out when the first is empty: a registry row without a key is named by
  // its value name. A table with both field names empty, such as the system changes, yields a kind
  // and no path.
  if (Path.Empty()) Path = Cell(Table, FieldOf(Table, Table.SecondNameField), Row);
}

void DescribeFileRow(TMainStream_Info& Table, int32_t Row, Str& Kind, Str& Path) {
  Kind = Path = Str();
  if (!Table.Stream || !Table.Stream->IsValidRow(Row)) return;
  const int32_t State = Table.Stream->GetInteger(FieldOf(Table, Str("@FLD@State")), Row);
  const Str Dir = Cell(Table, FieldOf(Table, Str("@FLD@FileDir")), Row);
  // Bit 4 is tested before bit 2, so a row with State 6 is a file reference, not an empty folder.
  if (State & 4) {
    Kind = Str("file reference");
    CombinePath(Dir, Cell(Table, FieldOf(Table, Str("@FLD@FileOut")), Row), 128, Path);
    if (Path.Empty()) Path = Dir;
  } else if (State & 2) {
    Kind = Str("empty folder");
    Path = Dir;
  } else {
    Kind = Table.ItemNoun.Empty() ? Str("file") : Table.ItemNoun;
    Path = Cell(Table, FieldOf(Table, Str("@FLD@FileIn")), Row);
  }
}

void SetupItemDescribers() {
  SetItemDescriber(Info_Files, DescribeFileRow);
  SetItemDescriber(Info_TempFiles, DescribeFileRow);
  // The other lists: their kind word, main and second text column.
  struct TWords {
    TMainStream_Info* Table;
    const char *Noun, *Name, *Second;
  };
  const TWords Words[] = {
      {&Info_Files, "file", "", ""},
      {&Info_TempFiles, "temporary file", "", ""},
      {&Info_Links, "shortcut", "@FLD@Caption", "@FLD@FileDir"},
      {&Info_Regs, "registry value", "@FLD@RegKey", "@FLD@RegValName"},
      {&Info_Executions, "execution", "@FLD@ExecPath", "@FLD@ExecArgs"},
      {&Info_IniEntries, "INI entry", "@FLD@FileIn", "@FLD@INISec"},
      {&Info_SpecialSystemChanges, "system change", "", ""},
  };
  // The two file lists get empty field names because their describer reads its columns itself; it
  // still uses the noun set here.
  for (const TWords& W : Words) {
    W.Table->ItemNoun = Str(W.Noun);
    W.Table->NameField = Str(W.Name);
    W.Table->SecondNameField = Str(W.Second);
  }
}

// ---- Older projects ----

void FillInstallModeFromLetters(TMainStream_Info& Table) {
  const int32_t Bits = FieldOf(Table, Str("@FLD@IMINT"));
  const int32_t Letters = FieldOf(Table, Str("@FLD@InstMode"));
  if (Bits < 0 || Letters < 0) return;
  const int32_t State = FieldOf(Table, Str("@FLD@State"));
  const int32_t N = Table.Stream->RowCount();
  for (int32_t Row = 0; Row < N; ++Row) {
    const Str Text = Table.Stream->GetString(Letters, Row);
    // A row without letters and with State bit 4 gets 3 | 0x200 = 0x203. The mark is added before
    // the letters are formatted, so both columns are written from the same value.
    int32_t Mode = Text.Empty() ? 3 : ParseInstModeLetters(Text, false);
    if (State >= 0 && (Table.Stream->GetInteger(State, Row) & 4)) Mode |= 0x200;
    Str Normal;
    FormatInstModeLetters(Mode, Normal);
    Table.Stream->SetInteger(Bits, Row, Mode);
    Table.Stream->SetString(Letters, Row, Normal);
  }
}

void WatchInstallModeColumn() {
  for (TMainStream_Info* T : {&Info_Files, &Info_TempFiles, &Info_Links, &Info_Regs,
                              &Info_Executions, &Info_IniEntries, &Info_SpecialSystemChanges}) {
    // The earlier handler is kept and runs first. Call this once: a second call would chain
    // another fill onto the first.
    auto Before = T->OnFieldInserted;
    T->OnFieldInserted = [Before](const Str& Name, int32_t Field, TMainStream_Info* Table) {
      if (Before) Before(Name, Field, Table);
      if (Table && Name == "@FLD@IMINT") FillInstallModeFromLetters(*Table);
    };
  }
}
