/*
 * Fills the project's tables from outside sources: registry values from the live registry, text or
 * REG files, INI entries, and links from shortcut files. An import asks for package and groups,
 * then works inside a TImportScope, which puts the table back unless Keep was called, so a
 * cancelled or failed run leaves no rows in it. Registry sources meet in ImportRegistryValue and
 * share one TRegImportState, while INI entries and shortcuts append their own rows. Maps built at
 * the start turn literal keys and paths into variable references. The loops call ProcessPending
 * and then test for cancelling before the next item is written.
 */
#include "ui/main/items/UZUD_181_ItemImports.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "buildengine/UZUD_181_Build.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "sys/FilesUt.h"
#include "sys/RegUt.h"
#include "sys/ShellUt.h"
#include "tables/MemObj.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_WaitBox.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_FolderRefs.h"
#include "ui/main/items/UZUD_181_FolderTree.h"
#include "ui/main/items/UZUD_181_ItemRun.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/panels/UZUD_181_ItemDialogs.h"
#include "ui/vcl/Forms.h"

// Replaceable questions of the imports. Callers test a hook before using it and fall back to the
// real dialog when it is empty.
TItemImportsHost ItemImportsHost;

// With the hooks cleared, the questions go straight to the dialogs.
void ResetItemImportsHost() {
  ItemImportsHost = TItemImportsHost{};
}

// The AskGroups hook is not set here, so the group question reaches AskItemGroups unless the hook
// is filled elsewhere.
void BindItemImportsServices() {
  ItemImportsHost.AskTargetPackage = [] { return ConfirmTargetPackage(); };
  ItemImportsHost.AskOverwrite = AskOverwriteRegistryValue;
  ItemImportsHost.AskRegistryKeys = AskImportRegistryKeys;
  ItemImportsHost.AskLinkFolders = AskImportLinkFolders;
}

namespace {

// Takes the place of a character the ANSI code page cannot hold. IsLostText looks for it, so such
// a value is skipped and counted instead of being stored altered.
constexpr char LostByte = '\x01';

// Folds A to Z only, for example 'A' (65) to 'a' (97). Other bytes stay as they are, so folding
// never changes a length, and accented letters of different case compare as different.
char Lower(char C) {
  return C >= 'A' && C <= 'Z' ? static_cast<char>(C + 32) : C;
}

std::string FoldText(std::string_view S) {
  std::string R(S);
  for (char& C : R) C = Lower(C);
  return R;
}

// Lower case without blanks, and where each kept character came from.
std::string FoldNoBlanks(std::string_view S, std::vector<size_t>* Origin) {
  std::string R;
  R.reserve(S.size());
  for (size_t I = 0; I < S.size(); ++I) {
    // Blanks and control bytes are dropped, so keys that differ only in spacing compare equal.
    if (static_cast<unsigned char>(S[I]) <= 32) continue;
    R += Lower(S[I]);
    // For "A \B" the kept characters sit at 0, 2 and 3, so Origin becomes 0, 2, 3. A length
    // measured in the folded text can thus be turned into a position in the original.
    if (Origin) Origin->push_back(I);
  }
  return R;
}

// Strips every trailing slash of either kind: "C:\" becomes "C:", and a text of nothing but
// separators becomes empty, which callers treat as no path.
Str DropTrailingSeparator(Str S) {
  while (S.Length() > 0 && (S[S.Length() - 1] == '\\' || S[S.Length() - 1] == '/'))
    SetStrLength(S, S.Length() - 1);
  return S;
}

Str Wrapped(const Str& Name) {
  return VarOpenDelimiter + Name + VarCloseDelimiter;
}

// An empty opening delimiter must be ruled out first, because searching for an empty text succeeds
// at position 0 and every text would seem to hold a variable.
bool HasDelimiter(const Str& S) {
  return !VarOpenDelimiter.Empty() && S.View().find(VarOpenDelimiter.View()) != std::string::npos;
}

// Expands the variables of Text by the given definitions. A variable that stays unresolved leaves
// its delimiter in the result, so callers test HasDelimiter again afterwards.
Str ExpandIn(const Str& Definitions, const Str& Text) {
  if (!HasDelimiter(Text)) return Text;
  Str R = Text;
  // EngineContextText is shared, so its value is put back after the expansion and the caller's
  // context survives.
  const Str Saved = EngineContextText;
  ExpandVariablesInContext(Definitions, R);
  EngineContextText = Saved;
  return R;
}

bool AskTargetPackage() {
  if (ItemImportsHost.AskTargetPackage) return ItemImportsHost.AskTargetPackage();
  return ConfirmTargetPackage();
}

int32_t AskGroups(Str& Groups, const Str& Message) {
  if (ItemImportsHost.AskGroups) return ItemImportsHost.AskGroups(Groups, Message);
  return AskItemGroups(Groups, Message);
}

int32_t AskOverwrite(const Str& Key, const Str& Name) {
  if (ItemImportsHost.AskOverwrite) return ItemImportsHost.AskOverwrite(Key, Name);
  return AskOverwriteRegistryValue(Key, Name);
}

// Keeps the two low bits and turns 0 into 1, so the result lies in 1 to 3: 6 gives 2, and 4 gives
// 0 and then 1.
int32_t PackageChoice() {
  const int32_t P = ControlServices.CurrentPackageChoice & 3;
  return P == 0 ? 1 : P;
}

// Call this from within a catch block only: it rethrows the current exception to learn its type,
// and without one the bare throw ends the program.
Str ExceptionText() {
  try {
    throw;
  } catch (const std::exception& E) {
    return Str(E.what());
  } catch (...) {
    return Str("Unknown error");
  }
}

// Table update, snapshot and the wait box of one import, undone in
// reverse order on every path; the snapshot is restored unless kept.
void ResetPump();

class TImportScope {
public:
  // The loops poll the same Status that is handed to the wait box here, so it has to outlive the
  // scope. WithBox is false for a second table guarded in the same import, which needs no box of
  // its own.
  TImportScope(TFormMain& Form, TMainStream_Info& List, int32_t& Status, bool WithBox = true)
      : FList(List), FBox(Status) {
    ResetPump();
    BeginTableUpdate(FList);
    SnapshotTable(FList, FSnapshot);
    if (!WithBox) return;
    if (FList.Grid)
      WaitBoxStartForGrid(FList, FBox);
    else
      WaitBoxStartOverMain(Form.Handle(), FBox, true);
  }
  ~TImportScope() {
    // The rows are put back while the table update is still open; EndTableUpdate comes last so
    // that it closes over the final content.
    RestoreTableSnapshot(FList, FSnapshot, FKept ? 0 : impCancelled);
    // A scope built without a box never started one, and the current box is tested as well before
    // it is finished.
    if (FBox.Box() && WaitBoxCurrent()) WaitBoxFinish(FKept ? 1 : 0);
    EndTableUpdate(FList);
  }
  void Keep() { FKept = true; }
  // A copy would restore the snapshot and close the table update a second time.
  TImportScope(const TImportScope&) = delete;
  TImportScope& operator=(const TImportScope&) = delete;

private:
  TMainStream_Info& FList;
  TTableSnapshot FSnapshot;
  TWaitBoxScope FBox;
  // Starts false, so leaving by an exception or an early return undoes the import without further
  // code.
  bool FKept = false;
};

// Messages and the box's counter are served every few milliseconds rather
// than after each item: every round trip to the window system costs more
// than importing a value. The first call of an import is always served.
constexpr ULONGLONG PumpInterval = 20;
// Tick counts of the last served calls. Zero means not served yet in this import, and both
// interval tests let such a call through.
ULONGLONG LastPump = 0, LastCount = 0;

void ResetPump() {
  LastPump = LastCount = 0;
}

void CountProgress(int32_t Count, const Str& Path) {
  if (!WaitBoxCurrent()) return;
  const ULONGLONG Now = GetTickCount64();
  // With the last update at tick 1000, a call at 1015 is dropped and one at 1020 is shown. The
  // displayed count may therefore trail the real one slightly.
  if (LastCount && Now - LastCount < PumpInterval) return;
  LastCount = Now;
  const Str N(std::to_string(Count));
  WaitBoxSetStatus(&N, nullptr, &Path);
}

// The wait cursor for the time of a records import.
class TImportWaitCursor {
public:
  // FOn remembers whether the cursor was changed at all, so the destructor puts back only what was
  // really saved.
  TImportWaitCursor() : FOn(Screen != nullptr) {
    if (!FOn) return;
    FOld = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
  }
  ~TImportWaitCursor() {
    if (FOn && Screen) Screen->SetCursor(FOld);
  }
  TImportWaitCursor(const TImportWaitCursor&) = delete;
  TImportWaitCursor& operator=(const TImportWaitCursor&) = delete;

private:
  bool FOn;
  TCursor FOld = crDefault;
};

// Message handlers run inside this call and may cancel the import or ask the form to close, so
// each loop tests Status and CloseWanted right after it.
void ProcessPending() {
  const ULONGLONG Now = GetTickCount64();
  if (LastPump && Now - LastPump < PumpInterval) return;
  // Stamped before the messages are served, so a nested call within the interval returns at once.
  LastPump = Now;
  if (Application) Application->ProcessMessages();
}

} // namespace

// ---- Registry keys ----

void BuildRegistryKeyContext(TRegKeyContext& Context) {
  // Works in two passes. The first gathers the definitions of the roots and of the project's own
  // folders, the second expands each row with the complete set, so a folder may refer to one that
  // is listed further down.
  Context = TRegKeyContext{};
  Str Defs;
  WriteRegistryRootVariables(Defs);
  TMFldStream* T = Info_RegsFolders.Stream.get();
  // Rows below this count are the predefined ones. Their values come from
  // WriteRegistryRootVariables, so the first pass starts behind them.
  const int32_t Predefined = T ? PredefinedFolderRowCount(Info_RegsFolders) : 0;
  const int32_t FName = T ? T->FieldIndexByName(Str("Name")) : -1;
  const int32_t FValue = T ? T->FieldIndexByName(Str("Value")) : -1;
  if (T && FName >= 0 && FValue >= 0)
    for (int32_t R = Predefined; R < T->RowCount(); ++R) {
      const Str Name = T->GetString(FName, R);
      if (!Name.Empty()) WriteFolderVariablesKey(Defs, Name, T->GetString(FValue, R));
    }
  Context.Definitions = Defs;
  for (int32_t R = 0; T && FName >= 0 && FValue >= 0 && R < T->RowCount(); ++R) {
    const Str Name = T->GetString(FName, R), Value = T->GetString(FValue, R);
    // A named predefined row is expanded through its own variable, any other row through its value
    // as written.
    const Str Source = R < Predefined && !Name.Empty() ? Wrapped(Name) : Value;
    const Str Expanded = DropTrailingSeparator(ExpandIn(Defs, Source));
    // A text with an unresolved variable can never match a plain key, so it makes no prefix.
    if (Expanded.Empty() || HasDelimiter(Expanded)) continue;
    TRegKeyPrefix P;
    P.Folded = FoldNoBlanks(Expanded.View(), nullptr);
    // A nameless folder has no variable to refer to, so its value as written, variables included,
    // takes the place of the prefix.
    P.Replacement = Name.Empty() ? Value : Wrapped(Name);
    if (!P.Folded.empty()) Context.Prefixes.push_back(std::move(P));
  }
  // The registry roots map even where the project lists none of them (the
  // table's own rows come first and win at equal length).
  Str Roots;
  WriteRegistryRootVariables(Roots);
  for (const char* Name : {"@HKCU", "@HKCUSW", "@HKCR", "@HKU", "@HKLM", "@HKLMSW", "@HKAPP_PATHS",
                           "@HKCC", "@HKDD"}) {
    const Str Expanded = DropTrailingSeparator(ReadFolderVariablesKey(Roots, Str(Name)));
    if (Expanded.Empty()) continue;
    Context.Prefixes.push_back({FoldNoBlanks(Expanded.View(), nullptr), Wrapped(Str(Name))});
  }
}

// Expands the key, finds the longest known prefix and puts that folder's variable in its place. A
// key without a matching prefix comes back expanded; one whose root is unknown comes back empty,
// and callers then leave it out.
Str MapRegistryKeyToVariable(const Str& Key, const TRegKeyContext& Context) {
  const Str Expanded = DropTrailingSeparator(ExpandIn(Context.Definitions, Key));
  const std::string_view V = Expanded.View();
  const size_t Sep = V.find('\\');
  // Without a backslash Sep is npos and the whole text is taken, so a bare root key is accepted
  // too.
  std::string_view RootName = V.substr(0, Sep);
  while (!RootName.empty() && static_cast<unsigned char>(RootName.back()) <= 32)
    RootName.remove_suffix(1);
  while (!RootName.empty() && static_cast<unsigned char>(RootName.front()) <= 32)
    RootName.remove_prefix(1);
  if (RootName.empty() || !RegRootByName(Str(RootName))) return Str();
  std::vector<size_t> Origin;
  const std::string Folded = FoldNoBlanks(V, &Origin);
  const TRegKeyPrefix* Best = nullptr;
  for (const TRegKeyPrefix& P : Context.Prefixes) {
    const size_t L = P.Folded.size();
    if (L > Folded.size() || Folded.compare(0, L, P.Folded) != 0) continue;
    // Only whole levels: "\App" is no prefix of "\Apple".
    if (L < Folded.size() && Folded[L] != '\\') continue;
    // Only a strictly longer prefix wins, so at equal length the earlier entry stays. For
    // "hklm\software\app\x" the prefix "hklm\software" (13) gives way to "hklm\software\app" (17).
    if (!Best || L > Best->Folded.size()) Best = &P;
  }
  Str Result = Expanded;
  if (Best) {
    const size_t L = Best->Folded.size();
    // For "HKCU \App\Sub" and the prefix "hkcu\app", L is 8 and Origin[8] is 9 because of the
    // dropped blank, so "\Sub" is appended to the replacement. If the prefix covers the whole key,
    // nothing is left to append.
    const size_t Cut = L < Origin.size() ? Origin[L] : V.size();
    Result = Best->Replacement + Str(V.substr(Cut));
  }
  return DropTrailingSeparator(Result);
}

// The separator byte keeps key and name apart; without it "ab" with "c" and "a" with "bc" would
// give the same text. ImportRegistryValue turns down texts holding that byte before it looks
// anything up.
std::string TRegistryValueIndex::Fold(const Str& Key, const Str& Name) {
  std::string R = FoldText(Key.View());
  R += '\x04';
  R += FoldText(Name.View());
  return R;
}

// Rebuilds the lookup from the table's present rows. If a column is missing the index stays empty
// and every value counts as new.
void TRegistryValueIndex::Build(const TMFldStream& Table) {
  FRows.clear();
  const int32_t FK = Table.FieldIndexByName(Str("@FLD@RegKey"));
  const int32_t FN = Table.FieldIndexByName(Str("@FLD@RegValName"));
  if (FK < 0 || FN < 0) return;
  // Twice the row count leaves room for the rows an import adds.
  FRows.reserve(static_cast<size_t>(Table.RowCount()) * 2);
  for (int32_t R = 0; R < Table.RowCount(); ++R)
    FRows.emplace(Fold(Table.GetString(FK, R), Table.GetString(FN, R)), R);
}

// Returns the table row, or -1 if the pair is not listed. The comparison ignores the case of key
// and name.
int32_t TRegistryValueIndex::Find(const Str& Key, const Str& Name) const {
  const auto It = FRows.find(Fold(Key, Name));
  return It == FRows.end() ? -1 : It->second;
}

// Has to follow each appended row: otherwise a value occurring twice in one source would be
// appended twice instead of being found the second time.
void TRegistryValueIndex::Add(const Str& Key, const Str& Name, int32_t Row) {
  FRows.emplace(Fold(Key, Name), Row);
}

int32_t FindRegistryValueRow(const TRegistryValueIndex& Index, const Str& Key, const Str& Name) {
  return Index.Find(Key, Name);
}

// ---- Path maps ----

std::unique_ptr<TMFldStream> NewPathMap() {
  // The column order is fixed, since the map's rows are written and read here by the numbers 0, 1
  // and 2.
  auto M = std::make_unique<TMFldStream>();
  M->AddField(Str("Path"), ftString);
  M->AddField(Str("Ix"), ftInteger);
  M->AddField(Str("PathOut"), ftString);
  return M;
}

void AddPathMapRow(TMFldStream& Map, const Str& Path, int32_t Ix, const Str& PathOut) {
  const int32_t R = Map.AppendRecord(nullptr);
  Map.SetString(0, R, Path);
  Map.SetInteger(1, R, Ix);
  Map.SetString(2, R, PathOut);
}

// Has to run after the last AddPathMapRow and before the first FindPathMapRows, which depends on
// the folded order.
void SortPathMap(TMFldStream& Map) {
  struct TRow {
    Str Path;
    int32_t Ix;
    Str Out;
  };
  std::vector<TRow> Rows;
  for (int32_t R = 0; R < Map.RowCount(); ++R)
    Rows.push_back({Map.GetString(0, R), Map.GetInteger(1, R), Map.GetString(2, R)});
  // A stable sort keeps rows with equal paths in the order they were added, so the first match is
  // the one from the lowest table row.
  std::stable_sort(Rows.begin(), Rows.end(), [](const TRow& A, const TRow& B) {
    return FoldText(A.Path.View()) < FoldText(B.Path.View());
  });
  while (Map.RowCount() > 0) Map.DeleteRow(Map.RowCount() - 1);
  for (const TRow& R : Rows) AddPathMapRow(Map, R.Path, R.Ix, R.Out);
}

// Returns every row with this path, as one source file can be listed several times. An unknown
// path gives an empty list.
std::vector<int32_t> FindPathMapRows(const TMFldStream& Map, const Str& Path) {
  std::vector<int32_t> R;
  const std::string Key = FoldText(Path.View());
  // The map is ordered: a binary search finds the first equal path.
  int32_t Lo = 0, Hi = Map.RowCount();
  // With the paths a, b, b, c and the key b, Hi goes from 4 to 2 and then 1, Lo becomes 1, and the
  // walk below collects rows 1 and 2.
  while (Lo < Hi) {
    const int32_t Mid = (Lo + Hi) / 2;
    if (FoldText(Map.GetString(0, Mid).View()) < Key)
      Lo = Mid + 1;
    else
      Hi = Mid;
  }
  for (int32_t I = Lo; I < Map.RowCount() && FoldText(Map.GetString(0, I).View()) == Key; ++I)
    R.push_back(I);
  return R;
}

// Maps each resolved source path to its row in Info_Files and to its output path. The row numbers
// hold only while no file row is inserted or removed, so the map is built anew for each import.
std::unique_ptr<TMFldStream> BuildFileSourcePathMap() {
  auto M = NewPathMap();
  TMFldStream* T = Info_Files.Stream.get();
  if (T) {
    const int32_t FIn = T->FieldIndexByName(Str("@FLD@FileIn"));
    const int32_t FOut = T->FieldIndexByName(Str("@FLD@FullOutPath"));
    for (int32_t R = 0; FIn >= 0 && FOut >= 0 && R < T->RowCount(); ++R) {
      Str Resolved;
      ResolveItemPath(T->GetString(FIn, R), Resolved);
      // A source that does not resolve is left out, since no shortcut target could be compared
      // with it.
      if (!Resolved.Empty()) AddPathMapRow(*M, Resolved, R, T->GetString(FOut, R));
    }
  }
  SortPathMap(*M);
  return M;
}

// Maps the real path of each named folder to its variable reference, so that literal paths in
// imported data can be replaced by variables.
std::unique_ptr<TMFldStream> BuildFolderVariableMap() {
  auto M = NewPathMap();
  Str Defs;
  WriteVariablesSections(Defs, false);
  Str Local;
  GetLocalSourceFolder(Local);
  // A lasting side effect: "@T" now holds the local source folder. A caller that needs another
  // value has to set it again after this call.
  SetFolderVariable(Str("@T"), Local);
  TMFldStream* T = Info_FilesFolders.Stream.get();
  const int32_t FName = T ? T->FieldIndexByName(Str("Name")) : -1;
  for (int32_t R = 0; FName >= 0 && R < T->RowCount(); ++R) {
    const Str Name = T->GetString(FName, R);
    if (Name.Empty()) continue;
    const Str Ref = Wrapped(Name);
    Str Path = ExpandIn(Defs, Ref);
    // Only fully resolved absolute paths qualify; a relative one could match a piece of ordinary
    // text.
    if (Path.Empty() || HasDelimiter(Path) || !IsAbsolutePath(Path, 0)) continue;
    CleanPath(Path);
    Path = DropTrailingSeparator(Path);
    AddPathMapRow(*M, Path, R, Ref);
    // The short 8.3 form gets a row of its own with the same reference, so data written with names
    // such as PROGRA~1 is recognized too. It is added only when it differs from the long form.
    Str Short;
    GetShortPathOf(Path, Short);
    Short = DropTrailingSeparator(Short);
    if (!Short.Empty() && FoldText(Short.View()) != FoldText(Path.View()))
      AddPathMapRow(*M, Short, R, Ref);
  }
  SortPathMap(*M);
  return M;
}

// Derives the local folder that corresponds to "@T". With the source "D:\src\bin\a.exe" and
// "bin\a.exe" below "@T" as target, the file names go first, then the shared "bin", and "D:\src"
// is left. A target outside "@T" gives an empty result.
Str FindLocalSourceRoot(const Str& Source, const Str& Target) {
  // "@T" is the application's main folder.
  const Str App = Wrapped(Str("@T"));
  const std::string_view T = Target.View();
  if (App.Empty() || FoldText(T.substr(0, App.Length())) != FoldText(App.View())) return Str();
  auto Folder = [](std::string_view P) {
    const size_t S = P.find_last_of("\\/");
    return S == std::string_view::npos ? std::string_view() : P.substr(0, S);
  };
  std::string_view Src = Folder(Source.View());
  std::string_view Dst = Folder(T);
  // Drop the trailing folders both share.
  const size_t AppLen = static_cast<size_t>(App.Length());
  while (Dst.size() > AppLen) {
    const size_t A = Src.find_last_of("\\/"), B = Dst.find_last_of("\\/");
    // Stops when either side has no further level, or when the separator found would lie inside
    // the variable reference itself.
    if (A == std::string_view::npos || B == std::string_view::npos || B < AppLen) break;
    if (FoldText(Src.substr(A + 1)) != FoldText(Dst.substr(B + 1))) break;
    Src = Src.substr(0, A);
    Dst = Dst.substr(0, B);
  }
  return Str(Src);
}

// ---- Registry values ----

void PrepareRegistryImport(TRegImportState& State) {
  // Runs once, before the first value. Key context and folder map show the project as it is now;
  // of the lookups made here, only the index is extended as rows are added.
  BuildRegistryKeyContext(State.Keys);
  State.FolderMap = BuildFolderVariableMap();
  if (State.List && State.List->Stream) State.Index.Build(*State.List->Stream);
  State.Package = PackageChoice();
}

// Counts what could not be represented. Values the user chose not to overwrite and keys with an
// unknown root are not part of it.
void ReportSkippedValues(const TRegImportState& State) {
  const int32_t N = State.SkippedType + State.SkippedText;
  if (N == 0) return;
  std::string T = std::to_string(N) + " registry value(s) could not be imported:";
  if (State.SkippedType)
    T += "|n" + std::to_string(State.SkippedType) + " of a type the project cannot hold";
  if (State.SkippedText)
    T += "|n" + std::to_string(State.SkippedText) +
         " whose name or data cannot be represented in the ANSI code page";
  MsgWarning(Str("Warning"), Str(T));
}

namespace {

// LostByte marks a character the code page could not hold, and '\x04' is the field separator of
// the records and of the index.
bool IsLostText(const Str& S) {
  const std::string_view V = S.View();
  return V.find(LostByte) != std::string_view::npos || V.find('\x04') != std::string_view::npos;
}

void AddKeyFolder(TRegImportState& State, const Str& Key) {
  if (!State.Form) return;
  // The set makes this one folder request per key and import, whatever the number of values; keys
  // differing only in case count as one.
  if (!State.KeysAdded.insert(FoldText(Key.View())).second) return;
  State.Form->AddRegistryKeyFolder(Key);
}

} // namespace

// Writes one value as a new row or over an existing one. True means go on, even if this value was
// skipped; false ends the import, either for want of a table or because the user stopped it.
bool ImportRegistryValue(TRegImportState& State, const Str& Key, const Str& Name, const Str& Type,
                         const Str& Data, bool AddKey) {
  TMFldStream* T = State.List ? State.List->Stream.get() : nullptr;
  if (!T) return false;
  if (IsLostText(Key) || IsLostText(Name) || IsLostText(Data)) {
    ++State.SkippedText;
    return true;
  }
  // Values come key by key: the last key's mapping is reused.
  if (!(State.LastKey == Key) || State.LastMapped.Empty()) {
    State.LastKey = Key;
    State.LastMapped = MapRegistryKeyToVariable(Key, State.Keys);
  }
  const Str Mapped = State.LastMapped;
  // A key without a known root is passed over without being counted.
  if (Mapped.Empty()) return true;
  int32_t Row = FindRegistryValueRow(State.Index, Mapped, Name);
  if (Row >= 0) {
    int32_t A = State.Answer;
    // "All" and "none" are kept in State.Answer and settle every later conflict; other answers
    // hold for this value alone.
    if (A != impAll && A != impNone) {
      A = AskOverwrite(Mapped, Name);
      if (A == impAll || A == impNone) State.Answer = A;
    }
    // Stopping sets Stopped and leaves Status alone, so the rows imported so far are kept, unlike
    // with a cancel, which undoes them.
    if (A == impStop || A == 0 || A == 2) {
      State.Stopped = true;
      return false;
    }
    if (A == impNo || A == impNone) return true;
  }
  if (AddKey) AddKeyFolder(State, Mapped);
  // A negative first index means the columns were not looked up yet. Doing it once spares six name
  // searches per value.
  if (State.Fields[0] < 0) {
    static const char* const Names[] = {"@FLD@IMINT",      "@FLD@3264",       "@FLD@RegKey",
                                        "@FLD@RegValName", "@FLD@RegValType", "@FLD@RegValData"};
    for (int32_t I = 0; I < 6; ++I) State.Fields[I] = T->FieldIndexByName(Str(Names[I]));
  }
  const int32_t* Fld = State.Fields;
  // Package and "@FLD@IMINT" are set for new rows only; an overwritten row keeps its own. The
  // index has to learn the row at once.
  if (Row < 0) {
    Row = T->AppendRecord(nullptr);
    T->SetInteger(Fld[0], Row, 3);
    T->SetInteger(Fld[1], Row, State.Package);
    State.Index.Add(Mapped, Name, Row);
  }
  // If no assignment was chosen, an overwritten row keeps the groups it had.
  if (State.AssignGroups) SetGroupColumns(T, Row, State.Groups);
  T->SetString(Fld[2], Row, Mapped);
  T->SetString(Fld[3], Row, Name);
  T->SetString(Fld[4], Row, Type);
  Str D = Data;
  // Only absolute paths are replaced: the walk ends once none is left.
  if (State.FolderMap) ReplaceByStream(D, *State.FolderMap, 0x80000000u);
  T->SetString(Fld[5], Row, D);
  State.LastRow = Row;
  ++State.Imported;
  return true;
}

// Reads one record per line, with four parts separated by '\x04': Key=, Name=, Type= and Data=.
// Malformed lines are counted and passed over, while a cancel or a false from ImportRegistryValue
// ends the loop.
void ImportRegistryValueRecords(TRegImportState& State, const Str& Records, const Str& FileName) {
  TImportWaitCursor Wait;
  WaitBoxSetTask(Str("Importing Registry values"), Str("File : ") + FileName, Str("*"));
  const std::string_view V = Records.View();
  size_t Pos = 0;
  while (Pos < V.size()) {
    size_t End = V.find('\n', Pos);
    if (End == std::string_view::npos) End = V.size();
    std::string_view Line = V.substr(Pos, End - Pos);
    // A last line without a line feed has End at the text's size, so Pos moves beyond it and the
    // loop ends.
    Pos = End + 1;
    if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
    if (Line.empty()) continue;
    ProcessPending();
    // A request to close the form is handled as a cancel, so the caller puts the table back.
    if (State.Status == impCancelled || (State.Form && State.Form->CloseWanted)) {
      State.Status = impCancelled;
      break;
    }
    // Exactly the four labelled fields; anything else is no record.
    std::vector<std::string_view> F;
    // Empty parts in the middle are kept so that the count stays exact. A separator within the
    // data, with text behind it, gives a fifth part, and the line is refused.
    size_t S = 0;
    while (S < Line.size()) {
      const size_t E = Line.find('\x04', S);
      if (E == std::string_view::npos) {
        F.push_back(Line.substr(S));
        break;
      }
      F.push_back(Line.substr(S, E - S));
      S = E + 1;
    }
    static const char* const Labels[] = {"Key=", "Name=", "Type=", "Data="};
    bool Ok = F.size() == 4;
    // The labels must stand in this order but may be in any case. Their lengths, 4 for "Key=" and
    // 5 for the others, are the offsets cut off below.
    for (size_t I = 0; Ok && I < 4; ++I) {
      const size_t L = std::strlen(Labels[I]);
      Ok = F[I].size() >= L;
      for (size_t C = 0; Ok && C < L; ++C) Ok = Lower(F[I][C]) == Lower(Labels[I][C]);
    }
    if (!Ok) {
      ++State.SkippedText;
      continue;
    }
    const Str Key(F[0].substr(4));
    if (Key.Empty()) continue;
    Str Type;
    // The type name is turned into its number and back, which gives one uniform spelling; if that
    // yields no name, the value is taken as TEXT.
    RegTypeName(RegTypeByName(Str(F[2].substr(5))), Type);
    if (Type.Empty()) Type = Str("TEXT");
    const Str Name(F[1].substr(5)), Data(F[3].substr(5));
    if (!ImportRegistryValue(State, Key, Name, Type, Data, true)) break;
    CountProgress(State.Imported, Key);
  }
}

// Brings the content of a REG file into the ANSI code page, marks what is lost there, and counts
// in Skipped the lines whose typed data cannot be imported.
Str RegFileTextToAnsi(const Str& Bytes, int32_t& Skipped) {
  const std::string_view B = Bytes.View();
  bool Wide = B.size() >= 2 && static_cast<unsigned char>(B[0]) == 0xFF &&
              static_cast<unsigned char>(B[1]) == 0xFE;
  size_t Start = Wide ? 2 : 0;
  // UTF-16 text has an even number of bytes, so an odd size rules it out before any byte is looked
  // at.
  if (!Wide && B.size() >= 4 && B.size() % 2 == 0) {
    // Text in UTF-16 without its mark: most odd bytes are zero.
    size_t Zeros = 0, N = std::min<size_t>(B.size(), 512);
    for (size_t I = 1; I < N; I += 2) Zeros += B[I] == 0;
    // For a sample of 512 bytes, 256 are looked at and 128 zeros are enough: 128 * 4 = 512. That
    // is half of the odd bytes.
    Wide = Zeros * 4 >= N;
  }
  Str Text;
  if (Wide) {
    // A single byte left over at the end is dropped by the division.
    const int32_t Count = static_cast<int32_t>((B.size() - Start) / 2);
    std::vector<wchar_t> W(static_cast<size_t>(Count));
    if (Count) std::memcpy(W.data(), B.data() + Start, static_cast<size_t>(Count) * 2);
    const char Default[2] = {LostByte, 0};
    // The first call only measures. Best fit is switched off because it would replace a character
    // by a similar one without a trace, whereas the default character given here can be found
    // later.
    const int32_t Need = Count ? WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, W.data(), Count,
                                                     nullptr, 0, Default, nullptr)
                               : 0;
    std::string A(static_cast<size_t>(std::max(Need, 0)), '\0');
    if (Need > 0)
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, W.data(), Count, A.data(), Need, Default,
                          nullptr);
    Text = Str(A);
  } else {
    Text = Bytes;
  }
  // The field byte would forge fields of the records.
  std::string S(Text.View());
  // With LostByte in its place, the value concerned is skipped and reported by
  // ImportRegistryValue.
  for (char& C : S)
    if (C == '\x04') C = LostByte;
  // Typed values (hex(n):) have no form in the project; counted here.
  size_t P = 0;
  Skipped = 0;
  while (P < S.size()) {
    size_t E = S.find('\n', P);
    if (E == std::string::npos) E = S.size();
    std::string_view L(S.data() + P, E - P);
    const size_t Eq = L.find('=');
    if (!L.empty() && L.front() != '[' && L.front() != ';' && Eq != std::string_view::npos) {
      std::string_view D = L.substr(Eq + 1);
      while (!D.empty() && static_cast<unsigned char>(D.front()) <= 32) D.remove_prefix(1);
      // "hex(2):43,00" is counted, while plain "hex:01" is not, as its fourth character is a
      // colon.
      if (FoldText(D.substr(0, 4)) == "hex(") ++Skipped;
    }
    P = E + 1;
  }
  return Str(S);
}

// Reads the file unchanged in binary mode, which UTF-16 content needs. After a read error Bytes
// may hold the beginning of the file, so go by the result and not by the content.
bool ReadImportFile(const Str& Path, Str& Bytes) {
  Bytes = Str();
  FILE* F = std::fopen(Path.c_str(), "rb");
  if (!F) return false;
  std::string Data;
  char Buf[65536];
  size_t N;
  while ((N = std::fread(Buf, 1, sizeof Buf, F)) > 0) Data.append(Buf, N);
  // The error flag has to be read before fclose, since the stream may not be touched afterwards.
  const bool Ok = !std::ferror(F);
  std::fclose(F);
  Bytes = Str(Data);
  return Ok;
}

namespace {

// The shared steps of the registry imports around Body; false from Body
// counts as a failure (the list is put back).
template <class TBody>
void RunRegistryImport(TFormMain& Form, const Str& GroupsMessage, TBody Body) {
  TMainStream_Info& List = Info_Regs;
  if (!List.Stream) return;
  // The questions come before the table is touched, so leaving here has nothing to undo.
  if (!AskTargetPackage()) return;
  TRegImportState State;
  State.Form = &Form;
  State.List = &List;
  const int32_t G = AskGroups(State.Groups, GroupsMessage);
  // Answer 2 gives up the import, 1 assigns the chosen groups, and anything else imports without
  // assigning any.
  if (G == 2) return;
  State.AssignGroups = G == 1;
  Str Failure;
  {
    // AddRegistryKeyFolder can change the folder list during the import, so that table is held in
    // an update as well. Both catch blocks swallow their exception, so the closing call is
    // reached.
    BeginTableUpdate(Info_RegsFolders);
    try {
      TImportScope Scope(Form, List, State.Status);
      try {
        // Done inside the scope, so the wait box is already up while the maps are built.
        PrepareRegistryImport(State);
        // Body reports through State: an exception or the status impCancelled puts the list back,
        // everything else keeps it.
        Body(State);
      } catch (...) {
        Failure = ExceptionText();
        State.Status = impCancelled;
      }
      if (State.Status != impCancelled) Scope.Keep();
    } catch (...) {
      // Catches what the scope itself throws. An earlier message from the import is the real cause
      // and is not replaced.
      if (Failure.Empty()) Failure = ExceptionText();
    }
    EndTableUpdate(Info_RegsFolders);
  }
  if (!Failure.Empty()) {
    MsgError(Str("Error!"), Str(std::string("No registry value was imported.|n") +
                                std::string(QuoteMessageArg(Failure).View())));
    return;
  }
  if (State.Status == impCancelled) return;
  // Reached after the scope has ended, so the message does not appear beneath the wait box and the
  // row is selected in a finished table.
  ReportSkippedValues(State);
  if (State.LastRow >= 0) SelectTableRow(List, State.LastRow);
}

// An empty result means no file was chosen, and the remembered folder then stays as it was. Text
// and REG imports pass the same setting and so share one folder.
Str AskImportFile(const char* Title, const char* Filter, const char* Setting) {
  Str Folder, Name;
  GetSavedFolderSetting(Str(Setting), Folder);
  OpenFileDialog(Str(Title), Str(), Str(Filter), Folder, Name);
  if (Name.Empty()) return Name;
  Str Dir;
  GetFolderPart(Name, Dir);
  StoreFolderSetting(Str(Setting), Dir);
  return Name;
}

bool CheckReadable(const Str& FileName, Str& Bytes) {
  if (ReadImportFile(FileName, Bytes)) return true;
  MsgError(Str("Error!"), Str(std::string("The file \"") + std::string(FileName.View()) +
                              "\" could not be read.|nNothing was imported."));
  return false;
}

const char* const RegGroupsText =
    "Here you can select the group(s) to assign to the imported Registry values.|nIf you press "
    "the 'Ignore' button no assignment will be done.";

// ---- The live registry ----

std::string HexOf(std::string_view Bytes) {
  static const char Digits[] = "0123456789ABCDEF";
  std::string R;
  R.reserve(Bytes.size() * 2);
  // The bytes are taken as unsigned: a negative one would give an index outside the digits. 0x3F
  // becomes "3F".
  for (unsigned char C : Bytes) {
    R += Digits[C >> 4];
    R += Digits[C & 15];
  }
  return R;
}

// Wide text into the ANSI code page; false when a character is lost.
bool WideToAnsi(const wchar_t* W, int32_t Count, Str& Out) {
  // Unlike the conversion of REG files, this one refuses the whole text as soon as one character
  // is lost. An empty text succeeds.
  Out = Str();
  if (Count <= 0) return true;
  BOOL Lost = FALSE;
  const int32_t Need =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, W, Count, nullptr, 0, nullptr, &Lost);
  if (Need <= 0 || Lost) return false;
  std::string A(static_cast<size_t>(Need), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, W, Count, A.data(), Need, nullptr, &Lost);
  Out = Str(A);
  return !Lost;
}

// The value at Index of Key read again in UTF-16: its name and its text
// data in the code page, or false when either is lost there.
bool ReadValueExactly(HKEY Key, int32_t Index, uint32_t Type, Str& Name, Str& Text) {
  std::vector<wchar_t> N(16384 + 1);
  DWORD NLen = 16384, DType = 0, DLen = 0;
  // The first call passes no data buffer and fetches the name and the data size in bytes; the
  // second one below reads the data.
  if (RegEnumValueW(Key, static_cast<DWORD>(Index), N.data(), &NLen, nullptr, &DType, nullptr,
                    &DLen) != ERROR_SUCCESS)
    return false;
  if (!WideToAnsi(N.data(), static_cast<int32_t>(NLen), Name)) return false;
  // Data of other types does not depend on the code page, so the caller uses the bytes from the
  // scan.
  if (Type != REG_SZ && Type != REG_EXPAND_SZ) return true;
  // Room for an odd byte and a terminating zero: 7 bytes give 3 + 2 = 5 characters, which are 10
  // bytes.
  std::vector<wchar_t> D(DLen / 2 + 2, L'\0');
  DWORD Size = DLen;
  // The first call replaced this by the length of the name, so the buffer size has to be given
  // again.
  NLen = 16384;
  if (RegEnumValueW(Key, static_cast<DWORD>(Index), N.data(), &NLen, nullptr, &DType,
                    reinterpret_cast<BYTE*>(D.data()), &Size) != ERROR_SUCCESS)
    return false;
  // Stored text need not end in a zero and may contain one early, so the length is limited by the
  // size read and by the first zero.
  int32_t Len = 0;
  while (Len < static_cast<int32_t>(Size / 2) && D[static_cast<size_t>(Len)]) ++Len;
  return WideToAnsi(D.data(), Len, Text);
}

// Called by RegScanKeys for keys and values, with the import state passed through User. Returning
// 1 continues the scan and 0 ends it.
int32_t ImportValueFromKey(const Str& FullPath, TScanRegInfo& Info, intptr_t User, int32_t) {
  TRegImportState& S = *reinterpret_cast<TRegImportState*>(User);
  ProcessPending();
  if (S.Status == impCancelled || (S.Form && S.Form->CloseWanted)) {
    S.Status = impCancelled;
    return 0;
  }
  if (Info.ValueType == 0 && Info.ValueName.Empty() && Info.ValueData.Empty()) {
    // The key call.
    if (S.Options & PM_CREATEALLFOLDERS) {
      const Str Mapped = MapRegistryKeyToVariable(FullPath, S.Keys);
      if (!Mapped.Empty()) AddKeyFolder(S, Mapped);
    }
    return 1;
  }
  const std::string_view D = Info.ValueData.View();
  Str Type, Data;
  switch (Info.ValueType) {
  case REG_SZ:
  // Data stays empty here and is filled from the exact UTF-16 reading further down.
  case REG_EXPAND_SZ: Type = Str("TEXT"); break;
  case REG_BINARY:
    Type = Str("BINARY");
    Data = Str(HexOf(D));
    break;
  case REG_DWORD: {
    // The number is read as signed, so 0xFFFFFFFF is stored as "-1". Data shorter than four bytes
    // gives 0.
    int32_t V = 0;
    if (D.size() >= 4) std::memcpy(&V, D.data(), 4);
    Type = Str("INTEGER");
    Data = Str(std::to_string(V));
    break;
  }
  default:
    // No form in the project (REG_QWORD, REG_MULTI_SZ, REG_NONE ...).
    ++S.SkippedType;
    return 1;
  }
  // Name and text read again in UTF-16: the ANSI copies hide lost characters.
  Str Name, Text;
  // The value is found again by its index in the open key, so this has to happen while the scan
  // still stands on it.
  if (!ReadValueExactly(Info.Key, Info.ValueIndex, Info.ValueType, Name, Text)) {
    ++S.SkippedText;
    return 1;
  }
  if (Info.ValueType == REG_SZ || Info.ValueType == REG_EXPAND_SZ) Data = Text;
  // An unnamed value without data carries nothing to import.
  if (Name.Empty() && Data.Empty()) return 1;
  if (!ImportRegistryValue(S, FullPath, Name, Type, Data, !(S.Options & PM_NOKEYFOLDERS))) return 0;
  CountProgress(S.Imported, FullPath);
  return 1;
}

} // namespace

// Imports the chosen keys with their subkeys. Keys arrives as one text separated by '\x02', and
// each piece is scanned by RegScanKeys with ImportValueFromKey.
void ImportRegistryValuesFromRegistry(TFormMain& Form) {
  if (Form.RefuseDuringItemCommand()) return;
  TItemRunScope Run(Form);
  Str Keys;
  int32_t Options = 0;
  const bool Ok = ItemImportsHost.AskRegistryKeys ? ItemImportsHost.AskRegistryKeys(Keys, Options)
                                                  : AskImportRegistryKeys(Keys, Options);
  if (!Ok || Keys.Empty()) return;
  RunRegistryImport(Form, Str(RegGroupsText), [&](TRegImportState& S) {
    S.Options = Options;
    std::vector<std::string> Done;
    const std::string_view V = Keys.View();
    size_t P = 0;
    // The list may end in a separator; the empty last piece is then skipped. Both a cancel and a
    // stop must prevent the next key from being scanned.
    while (P <= V.size() && S.Status != impCancelled && !S.Stopped) {
      size_t E = V.find('\x02', P);
      if (E == std::string_view::npos) E = V.size();
      const Str Key = DropTrailingSeparator(Str(V.substr(P, E - P)));
      P = E + 1;
      if (Key.Empty()) continue;
      const std::string F = FoldText(Key.View());
      // A key chosen twice, even in different case, is scanned once; otherwise each of its values
      // would come up as a conflict with itself.
      if (std::find(Done.begin(), Done.end(), F) != Done.end()) continue;
      Done.push_back(F);
      WaitBoxSetTask(Str("Importing Registry values"), Key, Str("*"));
      RegScanKeys(nullptr, Key, RegScanSubKeys | RegScanValues | RegScanDescend, ImportValueFromKey,
                  reinterpret_cast<intptr_t>(&S), 0);
    }
  });
}

// Reads the file before any question is asked, so an unreadable file ends the import at once. Both
// formats are turned into the same records.
void ImportRegistryFile(TFormMain& Form, const Str& FileName, bool RegFile) {
  Str Bytes;
  if (!CheckReadable(FileName, Bytes)) return;
  RunRegistryImport(Form, Str(RegGroupsText), [&](TRegImportState& S) {
    Str Records;
    if (RegFile) {
      int32_t Typed = 0;
      const Str Text = RegFileTextToAnsi(Bytes, Typed);
      // Typed values never become records, so their number is added here to appear in the final
      // report.
      S.SkippedType += Typed;
      RegFileToEntries(Text, Records);
    } else {
      std::string T(Bytes.View());
      std::string R;
      R.reserve(T.size());
      for (size_t I = 0; I < T.size(); ++I) {
        // Two 0xF7 bytes in a row are the field separator of the text format, while a single one
        // belongs to the data. Three in a row give one separator and one kept byte.
        if (static_cast<unsigned char>(T[I]) == 0xF7 && I + 1 < T.size() &&
            static_cast<unsigned char>(T[I + 1]) == 0xF7) {
          R += '\x04';
          ++I;
        } else {
          R += T[I];
        }
      }
      Records = Str(R);
    }
    ImportRegistryValueRecords(S, Records, FileName);
  });
}

void ImportRegistryValuesFromText(TFormMain& Form) {
  if (Form.RefuseDuringItemCommand()) return;
  TItemRunScope Run(Form);
  const Str Name = AskImportFile("Load register values", "Text files (*.txt)|*.txt", dirImpReg);
  if (!Name.Empty()) ImportRegistryFile(Form, Name, false);
}

void ImportRegistryValuesFromRegFile(TFormMain& Form) {
  if (Form.RefuseDuringItemCommand()) return;
  TItemRunScope Run(Form);
  const Str Name = AskImportFile("Load REG file", "REG files (*.reg)|*.reg", dirImpReg);
  if (!Name.Empty()) ImportRegistryFile(Form, Name, true);
}

// ---- INI entries ----

void ImportIniEntriesFromText(TFormMain& Form, const Str& FileName) {
  // Appends one row per entry of the file. There is no search for existing entries, so importing a
  // file twice lists its entries twice.
  TMainStream_Info& List = Info_IniEntries;
  if (!List.Stream) return;
  Str Bytes;
  if (!CheckReadable(FileName, Bytes)) return;
  if (!AskTargetPackage()) return;
  Str Groups;
  const int32_t G = AskGroups(
      Groups, Str("Here you can select the group(s) to assign to the imported INI file "
                  "entries.|nIf you press the 'Ignore' button no assignment will be done."));
  if (G == 2) return;
  int32_t Status = 0, Last = -1;
  Str Failure;
  try {
    TImportScope Scope(Form, List, Status);
    try {
      WaitBoxSetTask(Str("Importing INI file entries"), Str("File : ") + FileName, Str("*"));
      const auto Map = BuildFolderVariableMap();
      TMFldStream& T = *List.Stream;
      const int32_t Package = PackageChoice();
      const std::string_view V = Bytes.View();
      Str Section;
      size_t P = 0;
      int32_t Count = 0;
      while (P < V.size()) {
        size_t E = V.find('\n', P);
        if (E == std::string_view::npos) E = V.size();
        std::string_view L = V.substr(P, E - P);
        P = E + 1;
        while (!L.empty() && static_cast<unsigned char>(L.back()) <= 32) L.remove_suffix(1);
        while (!L.empty() && static_cast<unsigned char>(L.front()) <= 32) L.remove_prefix(1);
        // Blank lines and lines starting with ';' or '#' carry no entry.
        if (L.empty() || L.front() == ';' || L.front() == '#') continue;
        if (L.front() == '[') {
          const size_t C = L.find(']');
          // "[Main]" gives "Main", and so does "[Main" without its bracket, as the rest of the
          // line is taken then.
          Section = Str(L.substr(1, C == std::string_view::npos ? L.size() - 1 : C - 1));
          continue;
        }
        const size_t Eq = L.find('=');
        // An entry above the first section has no place in the table and is passed over. Splitting
        // at the first '=' lets the data contain more of them: "Url=a=b" gives "Url" and "a=b".
        if (Eq == std::string_view::npos || Section.Empty()) continue;
        std::string_view K = L.substr(0, Eq), D = L.substr(Eq + 1);
        while (!K.empty() && static_cast<unsigned char>(K.back()) <= 32) K.remove_suffix(1);
        while (!D.empty() && static_cast<unsigned char>(D.front()) <= 32) D.remove_prefix(1);
        if (K.empty()) continue;
        // Removes one enclosing pair of quotes; the length test keeps a single quote from counting
        // as both ends.
        if (D.size() >= 2 && D.front() == '"' && D.back() == '"') D = D.substr(1, D.size() - 2);
        ProcessPending();
        // Tested before the row is appended. The break leads past Keep, so the rows already added
        // are taken back.
        if (Status == impCancelled || Form.CloseWanted) {
          Status = impCancelled;
          break;
        }
        const int32_t Row = T.AppendRecord(nullptr);
        if (G == 1) SetGroupColumns(&T, Row, Groups);
        T.SetIntegerByName(Str("@FLD@IMINT"), Row, 3);
        T.SetStringByName(Str("@FLD@INISec"), Row, Section);
        T.SetStringByName(Str("@FLD@INIValName"), Row, Str(K));
        T.SetIntegerByName(Str("@FLD@3264"), Row, Package);
        Str Data(D);
        // Known folder paths in the data are replaced by their variables, as for registry data.
        ReplaceByStream(Data, *Map, 0x80000000u);
        T.SetStringByName(Str("@FLD@INIValData"), Row, Data);
        Last = Row;
        CountProgress(++Count, Section);
      }
    } catch (...) {
      Failure = ExceptionText();
      Status = impCancelled;
    }
    if (Status != impCancelled) Scope.Keep();
  } catch (...) {
    if (Failure.Empty()) Failure = ExceptionText();
  }
  if (!Failure.Empty()) {
    MsgError(Str("Error!"), Str(std::string("No INI entry was imported.|n") +
                                std::string(QuoteMessageArg(Failure).View())));
    return;
  }
  if (Status != impCancelled && Last >= 0) SelectTableRow(List, Last);
}

void ImportIniEntriesFromFile(TFormMain& Form) {
  if (Form.RefuseDuringItemCommand()) return;
  TItemRunScope Run(Form);
  const Str Name = AskImportFile("Load ini file entries",
                                 "INI files|*.ini|Text files|*.txt|All files|*.*", dirImpIni);
  if (!Name.Empty()) ImportIniEntriesFromText(Form, Name);
}

// ---- The menu ----

void AddItemImportRows(std::vector<TMainComponentRow>& Rows) {
  using F = TFormMain;
  // The submenu comes first and the entries after it name it as their parent.
  const TMainComponentRow Items[] = {
      {"MM_ItemImports", mkMenuItem, "MainMenu1", alNone, 0, 0, 0, 0, "I&mport", nullptr, true,
       true, BindMenuField<&F::MM_ItemImports>},
      {"TB_ImportRegsFromKeys", mkMenuItem, "MM_ItemImports", alNone, 0, 0, 0, 0,
       "Import from registry", &F::TB_ImportRegsFromKeysClick, true, true,
       BindMenuField<&F::TB_ImportRegsFromKeys>},
      {"MITBRegImportfromRYTtext", mkMenuItem, "MM_ItemImports", alNone, 0, 0, 0, 0,
       "Import from text", &F::MIRegRYTtextClick, true, true,
       BindMenuField<&F::MITBRegImportfromRYTtext>},
      {"MITBRegImportfromREGfile", mkMenuItem, "MM_ItemImports", alNone, 0, 0, 0, 0,
       "Import from REG file", &F::MIRegREGfileClick, true, true,
       BindMenuField<&F::MITBRegImportfromREGfile>},
      {"TBLinks_ImportFromFolder", mkMenuItem, "MM_ItemImports", alNone, 0, 0, 0, 0,
       "Import links from folder", &F::TBLinks_ImportFromFolderClick, true, true,
       BindMenuField<&F::TBLinks_ImportFromFolder>},
      {"TBImportIniEntries", mkMenuItem, "MM_ItemImports", alNone, 0, 0, 0, 0, "Import INI entries",
       &F::TBImportIniEntriesClick, true, true, BindMenuField<&F::TBImportIniEntries>},
  };
  // Before the Tools menu.
  size_t At = Rows.size();
  // Without a Tools menu At stays at the end of the rows, so the block is appended there.
  for (size_t I = 0; I < Rows.size(); ++I)
    if (std::strcmp(Rows[I].Name, "Tools1") == 0) {
      At = I;
      break;
    }
  Rows.insert(Rows.begin() + static_cast<ptrdiff_t>(At), std::begin(Items), std::end(Items));
}

void TFormMain::TB_ImportRegsFromKeysClick(TObject*) {
  ImportRegistryValuesFromRegistry(*this);
}

void TFormMain::MIRegRYTtextClick(TObject*) {
  ImportRegistryValuesFromText(*this);
}

void TFormMain::MIRegREGfileClick(TObject*) {
  ImportRegistryValuesFromRegFile(*this);
}

void TFormMain::TBImportIniEntriesClick(TObject*) {
  ImportIniEntriesFromFile(*this);
}

// ---- Shortcuts ----

namespace {

// What one links import carries from shortcut to shortcut. FileMap leads from source paths to file
// rows and output paths, FolderMap from folder paths to variables.
struct TLinkImportState {
  TFormMain* Form = nullptr;
  int32_t Options = 0;
  bool AssignGroups = false;
  Str Groups;
  int32_t Package = 1;
  int32_t Status = 0;
  Str ShownFolder;   // the links view's folder the shortcuts go below
  Str ScannedFolder; // the folder whose shortcuts are scanned
  Str LocalRoot;     // the current value of "@T"
  // True if the project already had a local source folder at the start; no root is then derived
  // from the links.
  bool LocalSourceSet = false;
  std::unique_ptr<TMFldStream> FileMap, FolderMap;
  std::unordered_set<std::string> Listed; // folder and caption of every link
  int32_t Imported = 0;
  int32_t LastRow = -1;
};

// Folder and caption in one comparable text, regardless of case and of a separator at the folder's
// end.
Str LinkKeyOf(const Str& Folder, const Str& Caption) {
  return Str(FoldText(DropTrailingSeparator(Folder).View()) + '\x04' + FoldText(Caption.View()));
}

// Works on a copy, so the shortcut's own text stays available for comparisons. Without a map the
// text is returned as it is.
Str ThroughMap(const Str& Text, const TMFldStream* Map) {
  Str R = Text;
  if (Map && !R.Empty()) ReplaceByStream(R, *Map, 0);
  return R;
}

// One shortcut file: a link per listed file it targets, else one unbound
// link (unless only linked shortcuts are wanted).
void ImportShortcutFile(TLinkImportState& S, const Str& Path) {
  TLinkInfo Info{};
  if (!ReadShortcut(Path, Info) || Info.Target.Empty()) return;
  TMFldStream& Links = *Info_Links.Stream;
  TMFldStream* Files = Info_Files.Stream.get();
  std::vector<int32_t> Bound;
  if (S.FileMap)
    for (int32_t M : FindPathMapRows(*S.FileMap, Info.Target))
      Bound.push_back(S.FileMap->GetInteger(1, M));
  if (Bound.empty()) {
    if (S.Options & PM_JUSTLINKEDTOLISTED) return;
    // The entry -1 stands for no listed file and lets the loop below write one unbound link by the
    // same steps.
    Bound.push_back(-1);
  }
  // Caption: the file name less its extension; the folder: the shown one
  // joined with the shortcut's folder below the scanned one.
  Str Name, Dir;
  GetFolderPart(Path, Dir);
  std::string_view N = Path.View().substr(Dir.Length());
  while (!N.empty() && (N.front() == '\\' || N.front() == '/')) N.remove_prefix(1);
  // The last dot counts, so "My.App.lnk" gives the caption "My.App".
  const size_t Dot = N.rfind('.');
  Name = Str(Dot == std::string_view::npos ? N : N.substr(0, Dot));
  // With "C:\Menu" scanned and the shortcut in "C:\Menu\Tools", "\Tools" is left and then loses
  // its separator. The minimum keeps the start within the text, as substr throws beyond its end.
  Str Rel(DropTrailingSeparator(Dir).View().substr(std::min<size_t>(
      DropTrailingSeparator(S.ScannedFolder).Length(), DropTrailingSeparator(Dir).Length())));
  while (Rel.Length() > 0 && Rel[0] == '\\') Rel = Str(Rel.View().substr(1));
  const Str FileDir =
      Rel.Empty() ? S.ShownFolder : DropTrailingSeparator(S.ShownFolder) + "\\" + Rel;
  // Tested once per shortcut and before its folder is created, so a known link leaves no trace,
  // while a target listed several times still gets all its links.
  if (!S.Listed.insert(std::string(LinkKeyOf(FileDir, Name).View())).second) return;
  if (!Rel.Empty() && S.Form) S.Form->AddFolderPathTo(Info_LinksFolders, Str(), FileDir);
  for (int32_t FileRow : Bound) {
    Str Groups = S.Groups, FileIn, Out;
    int32_t Bits = S.Package, LinkId = 0;
    const bool IsBound = FileRow >= 0 && Files;
    if (IsBound) {
      // A bound link takes groups, package and output path from its file row instead of the
      // answers given at the start.
      GetGroupColumns(Files, FileRow, Groups);
      Bits = Files->GetIntegerByName(Str("@FLD@3264"), FileRow);
      Out = Files->GetStringByName(Str("@FLD@FullOutPath"), FileRow);
      // The link refers to its file by an id and not by the row number, which can shift. Giving a
      // row an id may change Info_Files.
      LinkId = EnsureRowId(Info_Files, 1, FileRow);
      ResolveItemPath(Files->GetStringByName(Str("@FLD@FileIn"), FileRow), FileIn);
    }
    const int32_t Row = Links.AppendRecord(nullptr);
    Links.SetStringByName(Str("@FLD@Caption"), Row, Name);
    if (LinkId) Links.SetIntegerByName(Str("@FLD@FileLinkId"), Row, LinkId);
    Links.SetStringByName(Str("@FLD@FileDir"), Row, FileDir);
    Links.SetIntegerByName(Str("@FLD@IMINT"), Row, 3);
    Links.SetIntegerByName(Str("@FLD@ShowModeInt"), Row, Info.ShowCommand);
    Links.SetStringByName(Str("@FLD@ShowMode"), Row, ShowModeToText(Info.ShowCommand));
    Links.SetIntegerByName(Str("@FLD@HotKeyInt"), Row, Info.HotKey);
    Links.SetStringByName(Str("@FLD@HotKey"), Row, HotKeyToText(Info.HotKey));
    Links.SetIntegerByName(Str("@FLD@3264"), Row, Bits);
    // The local source root, once, from the first bound link that needs it.
    if (IsBound && !S.LocalSourceSet &&
        (!Info.Arguments.Empty() || !Info.WorkingFolder.Empty() || !Info.IconLocation.Empty())) {
      const Str Root = FindLocalSourceRoot(FileIn, Out);
      if (!Root.Empty() && ComparePaths(S.LocalRoot, Root, 0) == -1) {
        S.LocalRoot = Root;
        SetFolderVariable(Str("@T"), Root);
        // The new root changes what "@T" stands for, so the folder map is built again before this
        // link's texts go through it.
        S.FolderMap = BuildFolderVariableMap();
        // Building the map has set "@T" to the local source folder, so the derived root is put in
        // once more.
        SetFolderVariable(Str("@T"), Root);
      }
    }
    Str Args = Info.Arguments;
    // Whole file paths go first: once a folder variable had replaced the beginning of a path, the
    // file map could no longer recognize it.
    if (S.FileMap && !Args.Empty()) ReplaceByStreamWholeWords(Args, *S.FileMap, 0);
    Links.SetStringByName(Str("@FLD@ExecArgs"), Row, ThroughMap(Args, S.FolderMap.get()));
    Str Icon = Info.IconLocation;
    // The most exact match is tried first: the bound file itself, then the unbound target, then
    // any other listed file, and last the folder variables. An icon path that is not absolute
    // stays as it is.
    if (IsAbsolutePath(Icon, 0)) {
      std::vector<int32_t> M;
      if (IsBound && FoldText(Icon.View()) == FoldText(FileIn.View()))
        Icon = Out;
      else if (!IsBound && FoldText(Icon.View()) == FoldText(Info.Target.View()))
        Icon = ThroughMap(Info.Target, S.FolderMap.get());
      else if (S.FileMap && !(M = FindPathMapRows(*S.FileMap, Icon)).empty())
        Icon = S.FileMap->GetString(2, M.front());
      else
        Icon = ThroughMap(Icon, S.FolderMap.get());
    }
    Links.SetStringByName(Str("@FLD@Icon"), Row, Icon);
    Links.SetStringByName(Str("@FLD@IconIx"), Row, Str(std::to_string(Info.IconIndex)));
    Links.SetIntegerByName(Str("@FLD@IconIxInt"), Row, Info.IconIndex);
    Links.SetStringByName(Str("@FLD@WrkDir"), Row,
                          ThroughMap(Info.WorkingFolder, S.FolderMap.get()));
    Links.SetStringByName(Str("@FLD@LinkLinked"), Row,
                          IsBound ? Out : ThroughMap(Info.Target, S.FolderMap.get()));
    // Bound links receive their file's groups even if no assignment was chosen.
    if (S.AssignGroups || IsBound) SetGroupColumns(&Links, Row, Groups);
    S.LastRow = Row;
    CountProgress(++S.Imported, Path);
  }
}

// Every *.lnk of Folder and its subfolders (hidden and system ones too).
void ScanShortcuts(TLinkImportState& S, const Str& Folder) {
  // Subfolders are gathered first and entered after FindClose, so the recursion does not hold a
  // search handle open per level.
  std::vector<Str> Subfolders;
  WIN32_FIND_DATAA D;
  HANDLE H = FindFirstFileA((DropTrailingSeparator(Folder) + "\\*").c_str(), &D);
  // A folder that cannot be listed is passed over without ending the import.
  if (H == INVALID_HANDLE_VALUE) return;
  do {
    const std::string_view N(D.cFileName);
    if (N == "." || N == "..") continue;
    const Str Full = DropTrailingSeparator(Folder) + "\\" + Str(N);
    if (D.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // Junctions and other reparse points are not entered, as one leading back to a parent folder
      // would never end.
      if (!(D.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) Subfolders.push_back(Full);
    } else if (N.size() > 4 && FoldText(N.substr(N.size() - 4)) == ".lnk") {
      ProcessPending();
      if (S.Status == impCancelled || (S.Form && S.Form->CloseWanted)) {
        S.Status = impCancelled;
        // Leaves by break and not by return, so the search handle is still closed; the loop over
        // the subfolders then ends on the same status.
        break;
      }
      ImportShortcutFile(S, Full);
    }
  } while (FindNextFileA(H, &D));
  FindClose(H);
  for (const Str& Sub : Subfolders) {
    if (S.Status == impCancelled) return;
    ScanShortcuts(S, Sub);
  }
}

} // namespace

// Asks for folders, package and groups, prepares the maps, and scans each folder for shortcuts.
// Links and file rows are kept or put back together.
void ImportShortcutsFromFolders(TFormMain& Form) {
  if (!Info_Links.Stream || !Info_Files.Stream || Form.RefuseDuringItemCommand()) return;
  TItemRunScope Run(Form);
  Str Folders;
  int32_t Options = 0;
  const bool Ok = ItemImportsHost.AskLinkFolders ? ItemImportsHost.AskLinkFolders(Folders, Options)
                                                 : AskImportLinkFolders(Folders, Options);
  if (!Ok || Folders.Empty()) return;
  if (!AskTargetPackage()) return;
  TLinkImportState S;
  S.Form = &Form;
  S.Options = Options;
  const int32_t G = AskGroups(
      S.Groups, Str("Here you can select the group(s) to assign to the imported shortcuts.|nThe "
                    "shortcuts that will be recognized as linked to a listed file will inherit "
                    "the corresponding groups.|nIf you press the 'Ignore' button no assignment "
                    "will be done."));
  if (G == 2) return;
  S.AssignGroups = G == 1;
  // If only shortcuts to listed files are wanted and none is listed, no shortcut could qualify, so
  // the import ends before any scan.
  if ((Options & PM_JUSTLINKEDTOLISTED) && Info_Files.Stream->RowCount() == 0) {
    MsgWarning(Str("Warning"), Str("There are no listed files to link to."));
    return;
  }
  S.Package = PackageChoice();
  S.ShownFolder = ListCurrentFolder(Info_Links, 0);
  // Without a current folder in the view, the first row of the folder list becomes the parent of
  // the new links.
  if (S.ShownFolder.Empty() && Info_LinksFolders.Stream && Info_LinksFolders.Stream->RowCount())
    S.ShownFolder = FolderRowKey(Info_LinksFolders, 0);
  Str Failure;
  try {
    // The files table is guarded as well, because binding a link can give a file row its id. This
    // scope goes without a box, since the second one brings it.
    TImportScope Files(Form, Info_Files, S.Status, false);
    TImportScope Links(Form, Info_Links, S.Status);
    try {
      WaitBoxSetTask(Str("Importing links"), Str(), Str("*.lnk"));
      Str Local;
      GetLocalSourceFolder(Local);
      S.LocalSourceSet = !Local.Empty();
      S.FileMap = BuildFileSourcePathMap();
      S.FolderMap = BuildFolderVariableMap();
      TMFldStream& L = *Info_Links.Stream;
      // Existing links are entered first, so importing the same folder again adds no second copy.
      for (int32_t R = 0; R < L.RowCount(); ++R)
        S.Listed.insert(std::string(LinkKeyOf(L.GetStringByName(Str("@FLD@FileDir"), R),
                                              L.GetStringByName(Str("@FLD@Caption"), R))
                                        .View()));
      std::vector<std::string> Done;
      const std::string_view V = Folders.View();
      for (size_t P = 0; P <= V.size() && S.Status != impCancelled;) {
        size_t E = V.find('\x02', P);
        if (E == std::string_view::npos) E = V.size();
        const Str Folder = DropTrailingSeparator(Str(V.substr(P, E - P)));
        P = E + 1;
        if (Folder.Empty()) continue;
        const std::string Key = FoldText(Folder.View());
        // A folder named twice is scanned once, whatever its case or trailing separator.
        if (std::find(Done.begin(), Done.end(), Key) != Done.end()) continue;
        Done.push_back(Key);
        // Has to be set before the scan: the folder of each link is worked out relative to it.
        S.ScannedFolder = Folder;
        WaitBoxSetTask(Str("Importing links"), Folder, Str("*.lnk"));
        ScanShortcuts(S, Folder);
      }
    } catch (...) {
      Failure = ExceptionText();
      S.Status = impCancelled;
    }
    // Both tables are kept or neither, so no link remains that refers to an id which was taken
    // back.
    if (S.Status != impCancelled) {
      Links.Keep();
      Files.Keep();
    }
  } catch (...) {
    if (Failure.Empty()) Failure = ExceptionText();
  }
  if (!Failure.Empty()) {
    MsgError(Str("Error!"), Str(std::string("No shortcut was imported.|n") +
                                std::string(QuoteMessageArg(Failure).View())));
    return;
  }
  if (S.Status != impCancelled && S.LastRow >= 0) SelectTableRow(Info_Links, S.LastRow);
}

void TFormMain::TBLinks_ImportFromFolderClick(TObject*) {
  ImportShortcutsFromFolders(*this);
}
