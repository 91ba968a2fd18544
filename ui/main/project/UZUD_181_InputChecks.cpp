/*
 * Checks text typed into the main window and prepares paths and folder variables for the item
 * lists. A composite check chains a blank test, a path test and AcceptInput with &&, so the first
 * failure ends it and a single message appears. Path tests work on a copy in which variables have
 * become sample values, then clean and parse that copy. Source lookups install the project's
 * search-path table in the global ItemSearchPaths for one call, while the folder variable texts
 * are kept in globals until they are built or loaded again.
 */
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
#include "project/utils/UZUD_181_Utils_maps.h"
#include "ui/main/items/UZUD_181_FolderRefs.h"
#include "ui/main/items/UZUD_181_FolderTree.h"
#include "tables/MemObj.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/main/variables/UZUD_181_VarNames.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Grids.h"
#include "ui/main/variables/UZUD_181_VarNames.h"

Str FolderVariablesContextText;
Str FOLDERS_PU, FOLDERS_PM, FOLDERS_CM, GENERAL_CM;

namespace {

const char EmptyText[] = "The %s is empty!";
// The "|n" marks pass through FormatWithText unchanged, since it acts on "%" alone; the message
// dialog turns them into line breaks.
const char ControlCharsText[] =
    "The %s contains|nthe invalid characters #0-#31|nor variable delimiters!";
const char NotValidText[] = "The %s is not valid!";

// Returns false in every case, so a check can end in "return Warn(...)" or "test || Warn(...)" and
// hand back its failure together with the message.
bool Warn(const char* Pattern, const Str& Label) {
  Str Text;
  FormatWithText(Str(Pattern), Label, Text);
  MsgWarning(Str("Error!"), Text);
  return false;
}

// An empty Part counts as absent. Without that test find would match at position 0, and empty
// delimiters would make every text look as if it held variables.
bool Contains(const Str& Text, const Str& Part) {
  return !Part.Empty() && Text.View().find(Part.View()) != std::string_view::npos;
}

bool HasControlChar(const Str& Text) {
  // Read as unsigned: as a signed char the byte 0xE9 would be negative, hence below 32, and
  // accented letters would be refused.
  for (const unsigned char C : Text.View())
    if (C < 32) return true;
  return false;
}

// The text as a path: its variables stand for sample values, then it is
// cleaned as a stored path would be. The sample values follow the project's
// variables as they are at the check.
Str SamplePath(const Str& Text) {
  Str Copy = Text;
  // A text without delimiters skips the building of the sample values and is only cleaned.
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
  // Bytes up to 32 count as blank, so spaces, tabs and line breaks alone fail, while 0xE9 (233)
  // passes because it is compared unsigned.
  for (const unsigned char C : Text.View())
    if (C > ' ') return true;
  return Warn(EmptyText, Label);
}

bool CheckNoControlChars(const Str& Text, const Str& Label) {
  if (HasControlChar(Text) || !HasNoVariableDelimiters(Text)) return Warn(ControlCharsText, Label);
  return true;
}

bool CheckValidName(const Str& Text, const Str& Label, uint32_t Mode) {
  return IsValidItemPath(Text, Mode) || Warn(NotValidText, Label);
}

bool CheckAbsolutePath(const Str& Text, const Str& Label, uint32_t Mode) {
  return IsAbsoluteItemPath(Text, Mode) || Warn(NotValidText, Label);
}

// The label both selects the rule and appears in the message. The comparison is exact, so a label
// reworded at a caller drops to the general rule on the last line.
bool CheckPanelInput(const Str& Text, const Str& Label) {
  const std::string_view L = Label.View();
  if (L == "file source") return CheckNotEmpty(Text, Label) && AcceptInput(Text);
  if (L == "output name") return CheckPathField(Text, Label, 0);
  // A shortcut's caption and target may hold variables: they are checked
  // as names and paths with the variables standing for sample values. The
  // panel refuses an empty neutral caption itself; a language may leave
  // its own caption empty.
  if (L == "link caption") return CheckOptionalPathField(Text, Label, 0);
  if (L == "linked file path") return CheckAbsolutePathField(Text, Label, 0);
  return CheckNoControlChars(Text, Label) && AcceptInput(Text);
}

bool CheckPathField(const Str& Text, const Str& Label, uint32_t Mode) {
  // The blank test has to come first: an empty text would fail the path test too, and the user
  // would read "not valid" instead of "empty".
  return CheckNotEmpty(Text, Label) && CheckValidName(Text, Label, Mode) && AcceptInput(Text);
}

bool CheckAbsolutePathField(const Str& Text, const Str& Label, uint32_t Mode) {
  return CheckNotEmpty(Text, Label) && CheckAbsolutePath(Text, Label, Mode) && AcceptInput(Text);
}

bool CheckOptionalPathField(const Str& Text, const Str& Label, uint32_t Mode) {
  // Only a text of length zero skips the path test; one made of blanks still goes through
  // CheckValidName.
  return (Text.Empty() || CheckValidName(Text, Label, Mode)) && AcceptInput(Text);
}

bool AcceptInput(const Str&) {
  return true;
}

// ---- Predicates ----

bool HasNoVariableDelimiters(const Str& Text) {
  // One delimiter of either kind is enough to fail, paired or not.
  return !Contains(Text, VarOpenDelimiter) && !Contains(Text, VarCloseDelimiter);
}

bool IsValidItemPath(const Str& Text, uint32_t Mode) {
  const Str Path = SamplePath(Text);
  if (Path.Empty()) return false;
  TUpperFolderRec Rec;
  // PathNoValidate is removed from the caller's Mode because an empty Rec.Head after the parse is
  // the only sign of a refused path.
  ParsePathLevels(Path, PathWhole, Mode & ~PathNoValidate, Rec);
  return !Rec.Head.Empty();
}

bool IsAbsoluteItemPath(const Str& Text, uint32_t Mode) {
  const Str Path = SamplePath(Text);
  return !Path.Empty() && IsAbsolutePath(Path, Mode & ~PathNoValidate);
}

// ---- Variables and items ----

void FormatWithText(const Str& Pattern, const Str& Text, Str& Result) {
  const std::string_view P = Pattern.View();
  // Collected apart from Result, which may therefore be the same object as Pattern or Text. Only
  // the first "%s" takes Text; a later one, an unknown pair such as "%d" or a "%" at the end is
  // copied as it stands.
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

// ---- Source paths ----

namespace {

// Holds ItemSearchPaths on the project's table for its lifetime. The destructor puts the earlier
// pointer back, also after an exception, and nested use unwinds in the right order. The table is
// borrowed, not owned.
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
  // The guard needs its name: an unnamed temporary would be destroyed before the next line ran.
  TProjectSearchPaths Paths;
  ResolveItemPath(Path, Result);
}

void FindProjectFileInSearchPaths(const Str& Path, Str& Result) {
  TProjectSearchPaths Paths;
  FindFileInSearchPaths(Path, Result);
}

void GetSingleSelectedSource(TMainStream_Info& Table, Str& Path) {
  // Cleared first, so that each way out below leaves an empty path.
  Path = Str();
  const TViewRowList& Sel = Table.Views[0].SelDataRows;
  if (!Table.Stream || Sel.RowCount != 1 || Sel.First < 0 || Sel.First >= Table.Stream->RowCount())
    return;
  const Str Source = Table.Stream->GetStringByName(Str("@FLD@FileIn"), Sel.First);
  if (!Source.Empty()) ResolveProjectItemPath(Source, Path);
}

// ---- Folder variables ----

void BuildFolderVariablesSection() {
  Str Text;
  // The whole struct is saved because the folder tables are swapped in the global one; the copy
  // goes back after the writing, so a caller's own build tables are kept.
  TBuildTables Saved = BuildTables;
  BuildTables.FolderTables[0] = &Info_FilesFolders;
  BuildTables.FolderTables[1] = &Info_TempFilesFolders;
  BuildTables.FolderTables[2] = &Info_LinksFolders;
  BuildTables.FolderTables[3] = &Info_RegsFolders;
  // Each slot is dereferenced here, so it must have been filled above; a list without a stream is
  // then passed on as null.
  for (TMainStream_Info*& T : BuildTables.FolderTables)
    if (!T->Stream) T = nullptr;
  WriteAllFieldVariables(Text, false);
  BuildTables = Saved;
  const Str Section("FOLDERVARIABLES");
  WriteIniKey(Text, Section, Str("@HKCU"), Str("\x08"));
  for (const char* Key : {"@T", "@HKCUSW", "@DESKTOP", "@QUICKLAUNCH", "@SENDTO", "@SMFAVORITES",
                          "@SMSTARTUP", "@SMPROGRAMS", "@SMFOLDER", "@STARTMENU"})
    WriteIniKey(Text, Section, Str(Key), Str("\x07"));
  // Assigned last, so the former context stays in place until the new one is complete.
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
  // Each text is emptied before its file is opened, so a failed open, an unsuitable size or a
  // failed read cannot leave the text of an earlier folder.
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
      // The size is between 1 and 1048575 here, so neither cast can cut it.
      std::string Bytes(static_cast<size_t>(Size.QuadPart), '\0');
      DWORD Got = 0;
      if (ReadFile(H, Bytes.data(), static_cast<DWORD>(Bytes.size()), &Got, nullptr))
        *F.Text = Str(Bytes.substr(0, Got));
    }
    CloseHandle(H);
  }
}

// File names match without regard to case. A known name gives true even when its text is empty;
// for an unknown one Text is left untouched.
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

namespace {
// The folder chosen last in the list's folder tree; before any choice the
// list's first folder, the one its tree opens on.
Str CurrentFolderOfList(const TMainStream_Info& List) {
  // Without a chosen folder the key of row 0 is used; a list with no folder table, or an empty
  // one, yields an empty text.
  Str Folder = ListCurrentFolder(List, 0);
  if (Folder.Empty())
    if (const TMainStream_Info* Folders = GetFolderTableOf(&List);
        Folders && Folders->Stream && Folders->Stream->RowCount() > 0)
      Folder = FolderRowKey(*Folders, 0);
  return Folder;
}
} // namespace

Str GetFilesCurrentFolder() {
  return CurrentFolderOfList(Info_Files);
}
Str GetTempFilesCurrentFolder() {
  return CurrentFolderOfList(Info_TempFiles);
}

void ShowMainFormByButton(TToolButton* Button) {
  TForm* Main = Application ? Application->MainForm : nullptr;
  if (!Main) return;
  Main->SetVisible(!Button || Button->Down());
  // Runs after hiding as well as after showing; a form that has no window yet is skipped.
  if (Main->HandleAllocated()) BringWindowToTop(Main->WindowHandle());
}
