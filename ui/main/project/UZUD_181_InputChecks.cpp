#include "ui/main/project/UZUD_181_InputChecks.h"
#include "buildengine/UZUD_181_Build.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "sys/FilesUt.h"
#include "tables/MemObj.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/main/variables/UZUD_181_VarNames.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Grids.h"

Str FolderVariablesContextText;
Str FOLDERS_PU, FOLDERS_PM, FOLDERS_CM, GENERAL_CM;
Str FilesCurrentFolder, TempFilesCurrentFolder, LinksCurrentFolder, RegsCurrentKey;

namespace {

const char EmptyText[] = "The %s is empty!";
const char ControlCharsText[] =
    "The %s contains|nthe invalid characters #0-#31|nor variable delimiters!";
const char VariableDefinitionText[] =
    "The variable definition contains|nthe invalid characters ':,*' !";
const char NotValidText[] = "The %s is not valid!";

bool Warn(const char* Pattern, const Str& Label) {
  Str Text;
  FormatWithText(Str(Pattern), Label, Text);
  MsgWarning(Str("Error!"), Text);
  return false;
}

bool Contains(const Str& Text, const Str& Part) {
  return !Part.Empty() && Text.View().find(Part.View()) != std::string_view::npos;
}

bool HasAnyOf(const Str& Text, std::string_view Chars) {
  return Text.View().find_first_of(Chars) != std::string_view::npos;
}

bool HasControlChar(const Str& Text) {
  for (const unsigned char C : Text.View())
    if (C < 32) return true;
  return false;
}

// The text as a path: its variables stand for sample values, then it is
// cleaned as a stored path would be.
Str SamplePath(const Str& Text) {
  Str Copy = Text;
  if (!HasNoVariableDelimiters(Text)) {
    // The sample values are made for each check, from the project's
    // variables as they are now, and not kept.
    SampleVariablesText = BuildSampleVariablesText();
    ExpandWithSampleVariables(Text, Copy);
    ClearStr(SampleVariablesText);
  }
  CleanPath(Copy);
  return Copy;
}

} // namespace

// ---- Input checks ----

bool CheckNotEmpty(const Str& Text, const Str& Label) {
  for (const unsigned char C : Text.View())
    if (C > ' ') return true;
  return Warn(EmptyText, Label);
}

bool CheckInputNotEmpty(const Str& Text) {
  return CheckNotEmpty(Text, Str("input string"));
}

bool CheckNoControlChars(const Str& Text, const Str& Label) {
  if (HasControlChar(Text) || !HasNoVariableDelimiters(Text)) return Warn(ControlCharsText, Label);
  return true;
}

bool CheckInputNoControlChars(const Str& Text) {
  return CheckNoControlChars(Text, Str("input string"));
}

bool CheckVariableDefinition(const Str& Text, const Str&) {
  if (IsValidVariableDefinition(Text)) return true;
  MsgWarning(Str("Error!"), Str(VariableDefinitionText));
  return false;
}

bool CheckVariableDefinitionInput(const Str& Text) {
  return CheckVariableDefinition(Text, Str("input string")) &&
         CheckNoControlChars(Text, Str("input string")) && AcceptInput(Text);
}

bool CheckValidName(const Str& Text, const Str& Label, uint32_t Mode) {
  return IsValidItemPath(Text, Mode) || Warn(NotValidText, Label);
}

bool CheckValidNameInput(const Str& Text, uint32_t Mode) {
  return CheckValidName(Text, Str("name"), Mode);
}

bool CheckAbsolutePath(const Str& Text, const Str& Label, uint32_t Mode) {
  return IsAbsoluteItemPath(Text, Mode) || Warn(NotValidText, Label);
}

bool CheckNotEmptyText(const Str& Text, const Str& Label) {
  return CheckNotEmpty(Text, Label);
}

bool CheckPanelInput(const Str& Text, const Str& Label) {
  const std::string_view L = Label.View();
  if (L == "file source") return CheckNotEmpty(Text, Label) && AcceptInput(Text);
  if (L == "output name") return CheckPathField(Text, Label, 0);
  return CheckNoControlChars(Text, Label) && AcceptInput(Text);
}

bool CheckPathField(const Str& Text, const Str& Label, uint32_t Mode) {
  return CheckNotEmpty(Text, Label) && CheckValidName(Text, Label, Mode) && AcceptInput(Text);
}

bool CheckAbsolutePathField(const Str& Text, const Str& Label, uint32_t Mode) {
  return CheckNotEmpty(Text, Label) && CheckAbsolutePath(Text, Label, Mode) && AcceptInput(Text);
}

bool CheckOptionalPathField(const Str& Text, const Str& Label, uint32_t Mode) {
  return (Text.Empty() || CheckValidName(Text, Label, Mode)) && AcceptInput(Text);
}

bool AcceptInput(const Str&) {
  return true;
}

bool CheckInputString(const Str& Text) {
  return AcceptInput(Text);
}

bool CheckTextAccepted(const Str& Text, const Str&) {
  return AcceptInput(Text);
}

// ---- Predicates ----

bool HasNoVariableDelimiters(const Str& Text) {
  return !Contains(Text, VarOpenDelimiter) && !Contains(Text, VarCloseDelimiter);
}

bool IsValidVariableDefinition(const Str& Text) {
  return !HasAnyOf(Text, ":,*");
}

bool IsValidListName(const Str& Text) {
  return !HasAnyOf(Text, ";?=") && !HasControlChar(Text);
}

bool IsValidItemPath(const Str& Text, uint32_t Mode) {
  const Str Path = SamplePath(Text);
  if (Path.Empty()) return false;
  TUpperFolderRec Rec;
  ParsePathLevels(Path, PathWhole, Mode & ~PathNoValidate, Rec);
  return !Rec.Head.Empty();
}

bool IsAbsoluteItemPath(const Str& Text, uint32_t Mode) {
  const Str Path = SamplePath(Text);
  return !Path.Empty() && IsAbsolutePath(Path, Mode & ~PathNoValidate);
}

void WriteVariableKey(const Str& Name, const Str& Value) {
  WriteIniKey(SampleVariablesText, Str("VARIABLES"), Name, Value);
}

void WriteFolderVariableKey(const Str& Name, const Str& Value) {
  WriteIniKey(SampleVariablesText, Str("FOLDERVARIABLES"), Name, Value);
}

// ---- Variables and items ----

void GetSeparatedItem(const Str& Text, int32_t N, Str& Item) {
  Item = Str();
  if (N < 0) return;
  const std::string_view V = Text.View();
  size_t Start = 0;
  for (int32_t I = 0; I < N; ++I) {
    const size_t Sep = V.find('\x02', Start);
    if (Sep == std::string_view::npos) return;
    Start = Sep + 1;
  }
  const size_t End = V.find('\x02', Start);
  Item = Str(V.substr(Start, End == std::string_view::npos ? V.npos : End - Start));
}

void FormatWithText(const Str& Pattern, const Str& Text, Str& Result) {
  const std::string_view P = Pattern.View();
  std::string Out;
  bool Used = false;
  for (size_t I = 0; I < P.size(); ++I) {
    if (P[I] == '%' && I + 1 < P.size()) {
      if (P[I + 1] == '%') {
        Out += '%';
        ++I;
        continue;
      }
      if (P[I + 1] == 's' && !Used) {
        Out += Text.View();
        Used = true;
        ++I;
        continue;
      }
    }
    Out += P[I];
  }
  Result = Str(Out);
}

void ShowOutOfSpace() {
  MsgWarning(Str("Error!"), Str("Out of space!"));
}

// ---- Source paths ----

namespace {

class TProjectSearchPaths {
public:
  TProjectSearchPaths() : FOld(ItemSearchPaths) { ItemSearchPaths = Info_Paths.Stream.get(); }
  ~TProjectSearchPaths() { ItemSearchPaths = FOld; }
  TProjectSearchPaths(const TProjectSearchPaths&) = delete;

private:
  TMFldStream* FOld;
};

} // namespace

void ResolveProjectItemPath(const Str& Path, Str& Result) {
  TProjectSearchPaths Paths;
  ResolveItemPath(Path, Result);
}

void FindProjectFileInSearchPaths(const Str& Path, Str& Result) {
  TProjectSearchPaths Paths;
  FindFileInSearchPaths(Path, Result);
}

void GetSingleSelectedSource(TMainStream_Info& Table, Str& Path) {
  Path = Str();
  const TViewRowList& Sel = Table.Views[0].SelDataRows;
  if (!Table.Stream || Sel.RowCount != 1 || Sel.First < 0 || Sel.First >= Table.Stream->RowCount())
    return;
  const Str Source = Table.Stream->GetStringByName(Str("@FLD@FileIn"), Sel.First);
  if (!Source.Empty()) ResolveProjectItemPath(Source, Path);
}

bool ProjectHasInstallItems() {
  for (TMainStream_Info* T : {&Info_Files, &Info_Links, &Info_Regs})
    if (T->Stream && T->Stream->RecordCount() > 0) return true;
  return false;
}

// ---- Folder variables ----

void BuildFolderVariablesSection() {
  Str Text;
  TBuildTables Saved = BuildTables;
  BuildTables.FolderTables[0] = &Info_FilesFolders;
  BuildTables.FolderTables[1] = &Info_TempFilesFolders;
  BuildTables.FolderTables[2] = &Info_LinksFolders;
  BuildTables.FolderTables[3] = &Info_RegsFolders;
  for (TMainStream_Info*& T : BuildTables.FolderTables)
    if (!T->Stream) T = nullptr;
  WriteAllFieldVariables(Text, false);
  BuildTables = Saved;
  const Str Section("FOLDERVARIABLES");
  WriteIniKey(Text, Section, Str("@HKCU"), Str("\x08"));
  for (const char* Key : {"@T", "@HKCUSW", "@DESKTOP", "@QUICKLAUNCH", "@SENDTO", "@SMFAVORITES",
                          "@SMSTARTUP", "@SMPROGRAMS", "@SMFOLDER", "@STARTMENU"})
    WriteIniKey(Text, Section, Str(Key), Str("\x07"));
  FolderVariablesContextText = Text;
}

void LoadFolderVariableDefinitions(const Str& InitFolder) {
  const struct {
    const char* File;
    Str* Text;
  } Files[] = {{"FOLDERS_PU.ifn", &FOLDERS_PU},
               {"FOLDERS_PM.ifn", &FOLDERS_PM},
               {"FOLDERS_CM.ifn", &FOLDERS_CM},
               {"GENERAL_CM.ifn", &GENERAL_CM}};
  for (const auto& F : Files) {
    *F.Text = Str();
    Str Path;
    CombinePath(InitFolder, Str(F.File), 0, Path);
    HANDLE H = CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (H == INVALID_HANDLE_VALUE) continue;
    LARGE_INTEGER Size{};
    // Section texts of a few lines: anything of a megabyte is not one.
    if (GetFileSizeEx(H, &Size) && Size.QuadPart > 0 && Size.QuadPart < (1 << 20)) {
      std::string Bytes(static_cast<size_t>(Size.QuadPart), '\0');
      DWORD Got = 0;
      if (ReadFile(H, Bytes.data(), static_cast<DWORD>(Bytes.size()), &Got, nullptr))
        *F.Text = Str(Bytes.substr(0, Got));
    }
    CloseHandle(H);
  }
}

bool FolderVariableDefinition(const Str& FileName, Str& Text) {
  const struct {
    const char* File;
    const Str* Text;
  } Files[] = {{"FOLDERS_PU.ifn", &FOLDERS_PU},
               {"FOLDERS_PM.ifn", &FOLDERS_PM},
               {"FOLDERS_CM.ifn", &FOLDERS_CM},
               {"GENERAL_CM.ifn", &GENERAL_CM}};
  for (const auto& F : Files)
    if (lstrcmpiA(FileName.c_str(), F.File) == 0) {
      Text = *F.Text;
      return true;
    }
  return false;
}

// ---- Item tables ----

bool InsertItemTableColumn(TMainStream_Info& Table, int32_t Position, const Str& Name) {
  TMFldStream* S = Table.Stream.get();
  if (!S || S->FieldCount() == 0 || Position < 0 || Position > S->FieldCount()) return false;
  TFixField Field;
  if (!S->GetFieldInfo(0, Field)) return false;
  Field.Name = Name;
  const std::string Extra(reinterpret_cast<const char*>(S->FieldExtra(0)),
                          static_cast<size_t>(std::max<int32_t>(0, S->ExtraSize())));
  if (S->InsertFieldDef(Position, &Field, Extra.empty() ? nullptr : Extra.data()) < 0) return false;
  for (TMLineStream* L : {Table.ColumnOrder.get(), Table.SortKeys.get(), Table.Captions.get()})
    if (L) L->InsertLine(std::min(Position, L->RowCount()), Name);
  return true;
}

bool DeleteItemTableColumn(TMainStream_Info& Table, int32_t Position, const Str&) {
  TMFldStream* S = Table.Stream.get();
  if (!S || Position < 0 || Position >= S->FieldCount()) return false;
  if (!S->DeleteField(Position)) return false;
  for (TMLineStream* L : {Table.ColumnOrder.get(), Table.SortKeys.get(), Table.Captions.get()})
    if (L && Position < L->RowCount()) L->DeleteLine(Position);
  return true;
}

void RefreshItemGrid(TMainStream_Info& Table) {
  if (Table.Grid) Table.Grid->InvalidateRows(0, 0);
}

void RefreshInstallItemGrids() {
  for (TMainStream_Info* T : {&Info_Files, &Info_TempFiles, &Info_Links, &Info_Regs,
                              &Info_Executions, &Info_IniEntries, &Info_SpecialSystemChanges})
    RefreshItemGrid(*T);
}

void SetHeaderRowHeight(TDrawGrid* Grid, int32_t Height) {
  if (!Grid || Grid->RowCount() == 0) return;
  // The table's header keeps at least the grid's standard row.
  Grid->SetRowHeight(0, std::max(Grid->DefaultRowHeight(), Height));
}

int32_t MeasureFieldTextWidth(TMainStream_Info& Table, TFont* Font, const Str& FieldName) {
  TMFldStream* S = Table.Stream.get();
  if (!S) return 0;
  const int32_t Field = S->FieldIndexByName(FieldName);
  if (Field < 0) return 0;
  HDC DC = GetDC(nullptr);
  HGDIOBJ Old = Font ? SelectObject(DC, Font->Handle()) : nullptr;
  int32_t Widest = 0;
  for (int32_t Row = 0; Row < S->RowCount(); ++Row) {
    const Str T = S->GetString(Field, Row);
    SIZE Ext{};
    if (GetTextExtentPoint32A(DC, T.c_str(), T.Length(), &Ext))
      Widest = std::max<int32_t>(Widest, Ext.cx);
  }
  if (Old) SelectObject(DC, Old);
  ReleaseDC(nullptr, DC);
  return Widest;
}

Str GetFilesCurrentFolder() {
  return FilesCurrentFolder;
}
Str GetTempFilesCurrentFolder() {
  return TempFilesCurrentFolder;
}
Str GetLinksCurrentFolder() {
  return LinksCurrentFolder;
}
Str GetRegsCurrentKey() {
  return RegsCurrentKey;
}

void ShowMainFormByButton(TToolButton* Button) {
  TForm* Main = Application ? Application->MainForm : nullptr;
  if (!Main) return;
  Main->SetVisible(!Button || Button->Down());
  if (Main->HandleAllocated()) BringWindowToTop(Main->WindowHandle());
}
