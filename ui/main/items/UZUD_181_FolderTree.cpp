/*
 * Finds, adds, edits and removes the rows of the folder tables and keeps the paths below a changed
 * folder in step. A path may begin with a reference to another row's name, so folders are compared
 * after expansion. EditFolderCommand asks the user and passes the answer to EditFolderEntry, which
 * checks it and either inserts a row or calls RenameFolderPaths. That method rewrites the folder
 * and its subtree, logs the changed rows in FolderRenameLog and has the log applied to the item
 * lists. FolderTreesHeld counts running changes, so the trees are rebuilt when the last one ends.
 */
#include "ui/main/items/UZUD_181_FolderTree.h"

#include <windows.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_order.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_changes.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "sys/FilesUt.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_FolderRefs.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/panels/UZUD_181_ItemDialogs.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/TreeNT.h"

std::function<int32_t(const TMainStream_Info& Table)> PredefinedFolderRowsOf;

namespace {

bool SameTextCi(const Str& A, const Str& B) {
  if (A.Length() != B.Length()) return false;
  return A.Empty() || CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, A.c_str(), A.Length(),
                                     B.c_str(), B.Length()) == CSTR_EQUAL;
}

// The conversion works in place and keeps the length, so a position found in the folded text is
// valid in the original; ReplaceAllCi depends on that.
std::string FoldKey(std::string_view S) {
  std::string K(S);
  if (!K.empty()) CharUpperBuffA(K.data(), static_cast<DWORD>(K.size()));
  return K;
}

// Every occurrence of Old in Text (either case) replaced by New.
bool ReplaceAllCi(Str& Text, const Str& Old, const Str& New) {
  // An empty key would be found at the same position again and again, and the loop below would not
  // end.
  if (Old.Empty()) return false;
  const std::string Folded = FoldKey(Text.View()), Key = FoldKey(Old.View());
  std::string Out;
  size_t From = 0, At;
  bool Any = false;
  // Searches the folded copy but copies from the original, so untouched parts keep their case.
  // With Old "ab" and New "Q", "xABCab" becomes "xQCQ". Inserted text isn't searched again, so New
  // may contain Old.
  while ((At = Folded.find(Key, From)) != std::string::npos) {
    Out.append(Text.View().substr(From, At - From));
    Out.append(New.View());
    From = At + Key.size();
    Any = true;
  }
  if (!Any) return false;
  Out.append(Text.View().substr(From));
  Text = Str(Out);
  return true;
}

bool ContainsCi(const Str& Text, const Str& Part) {
  return !Part.Empty() && FoldKey(Text.View()).find(FoldKey(Part.View())) != std::string::npos;
}

Str Ref(const Str& Name) {
  Str R;
  WrapInVariableDelimiters(Name, R);
  return R;
}

// Base and the part below it joined with one separator (dot levels kept).
Str JoinBelow(const Str& Base, const Str& Below) {
  // "C:\" and "bin" give "C:\bin", as do "C:" and "bin". An empty side returns the other one
  // without a separator.
  if (Below.Empty()) return Base;
  if (Base.Empty()) return Below;
  const char Last = Base.View().back();
  return Last == '\\' || Last == '/' ? Base + Below : Base + "\\" + Below;
}

// The folder names of a table and their paths, read once per routine.
class TFolderNames {
public:
  // Takes a snapshot: rows changed later don't affect it, which RenameFolderPaths needs while it
  // writes to the same table. Names are folded for lookup in either case, and of two equal names
  // the first row counts, because emplace doesn't overwrite.
  explicit TFolderNames(const TMainStream_Info& T) {
    if (!T.Stream) return;
    const int32_t N = T.Stream->FieldIndexByName(Str("Name"));
    const int32_t V = T.Stream->FieldIndexByName(Str("Value"));
    if (N < 0 || V < 0) return;
    for (int32_t R = 0; R < T.Stream->RowCount(); ++R) {
      const Str Name = T.Stream->GetString(N, R);
      if (!Name.Empty()) FMap.emplace(FoldKey(Name.View()), T.Stream->GetString(V, R));
    }
  }
  Str Expand(const Str& Path) const {
    Str P = Path;
    const Str& Open = VarOpenDelimiter;
    const Str& Close = VarCloseDelimiter;
    // A loop of references ends here rather than never.
    for (int32_t Depth = 0; Depth < 32 && !Open.Empty() && !Close.Empty(); ++Depth) {
      const std::string_view V = P.View();
      // Just a reference at the very start is resolved, one per turn. With A = C:\App and B =
      // «A»\bin, «B»\x becomes «A»\bin\x and then C:\App\bin\x.
      if (V.substr(0, size_t(Open.Length())) != Open.View()) break;
      const size_t End = V.find(Close.View(), size_t(Open.Length()));
      if (End == std::string_view::npos) break;
      const std::string Name(V.substr(size_t(Open.Length()), End - size_t(Open.Length())));
      auto It = FMap.find(FoldKey(Name));
      // An unknown name or one without a value ends the expansion, so a root that has no path of
      // its own stays in the result as its reference.
      if (It == FMap.end() || It->second.Empty()) break;
      // The new text is complete before P is assigned, so V, which points into P, is still valid
      // while it is read.
      P = It->second + Str(V.substr(End + size_t(Close.Length())));
    }
    return P;
  }

private:
  std::unordered_map<std::string, Str> FMap;
};

int32_t Field(const TMainStream_Info& T, const char* Name) {
  return T.Stream ? T.Stream->FieldIndexByName(Str(Name)) : -1;
}

// The levels of a path, without empty ones.
std::vector<std::string> Levels(const Str& Path) {
  std::vector<std::string> L;
  std::string Cur;
  for (char C : Path.View()) {
    // Both separators count, and doubled or trailing ones add no level: "C:\a//b\" gives "C:", "a"
    // and "b".
    if (C == '\\' || C == '/') {
      if (!Cur.empty()) L.push_back(Cur);
      Cur.clear();
    } else {
      Cur += C;
    }
  }
  if (!Cur.empty()) L.push_back(Cur);
  return L;
}

// A single folder variable: «name» and nothing else.
bool IsLoneReference(const Str& Path) {
  const std::string_view V = Path.View(), O = VarOpenDelimiter.View(), C = VarCloseDelimiter.View();
  if (O.empty() || C.empty() || V.size() <= O.size() + C.size()) return false;
  if (V.substr(0, O.size()) != O || V.substr(V.size() - C.size()) != C) return false;
  // Start and end alone don't suffice: «A»\«B» passes the test above but has a second opening
  // delimiter. The first closing delimiter must also be the one at the end.
  return V.substr(O.size()).find(O) == std::string_view::npos && V.find(C) == V.size() - C.size();
}

// What a variable name must not collide with (besides its own entry): the
// other folder tables' names and the user variables.
bool VariableNameTaken(const Str& Name, const TMainStream_Info& Own, int32_t OwnRow) {
  // The entry's own row is left out by table and row number together, as the same number in
  // another table is a different folder. A new folder passes -1, which leaves out no row.
  for (int32_t T = 1; T <= 4; ++T) {
    const TMainStream_Info* F = FolderTableOfType(T);
    const int32_t N = F ? Field(*F, "Name") : -1;
    if (N < 0) continue;
    for (int32_t R = 0; R < F->Stream->RowCount(); ++R)
      if ((F != &Own || R != OwnRow) && SameTextCi(F->Stream->GetString(N, R), Name)) return true;
  }
  for (const TMainStream_Info& V : UserVariablesPool.Tables) {
    const int32_t N = Field(V, "Name");
    if (N < 0) continue;
    for (int32_t R = 0; R < V.Stream->RowCount(); ++R)
      if (SameTextCi(V.Stream->GetString(N, R), Name)) return true;
  }
  return false;
}

// The wait cursor while a large table is worked on, whatever the outcome.
class TWaitCursorScope {
public:
  // Remembers the cursor found at the start rather than assuming the default, so scopes can be
  // nested. Without a Screen it does nothing.
  explicit TWaitCursorScope(bool On) : FOn(On && Screen) {
    if (!FOn) return;
    FOld = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
  }
  ~TWaitCursorScope() {
    if (FOn && Screen) Screen->SetCursor(FOld);
  }
  // A copy would set the cursor back a second time, at the wrong moment.
  TWaitCursorScope(const TWaitCursorScope&) = delete;
  TWaitCursorScope& operator=(const TWaitCursorScope&) = delete;

private:
  bool FOn;
  TCursor FOld = crDefault;
};

} // namespace

// ---- Finding folders ----

Str ExpandFolderPath(const TMainStream_Info& Table, const Str& Path) {
  return TFolderNames(Table).Expand(Path);
}

int32_t FindFolderRowByPath(const TMainStream_Info& Table, const Str& Path) {
  const int32_t N = Field(Table, "Name"), V = Field(Table, "Value");
  if (N < 0 || V < 0 || Path.Empty()) return -1;
  const int32_t Count = Table.Stream->RowCount();
  // A lone reference is looked up by name first. If no row has that name, the search goes on
  // below, where a row's value may be that very reference.
  if (IsLoneReference(Path)) {
    Str Name;
    StripVariableDelimiters(Path, Name);
    for (int32_t R = 0; R < Count; ++R)
      if (SameTextCi(Table.Stream->GetString(N, R), Name)) return R;
  }
  // Values are compared as they stand, without expansion: a row stored as «A»\bin isn't found by
  // the full path it leads to.
  for (int32_t R = 0; R < Count; ++R)
    if (SamePath(Table.Stream->GetString(V, R), Path, 0)) return R;
  return -1;
}

Str FolderRowKey(const TMainStream_Info& Table, int32_t Row) {
  if (!Table.Stream || !Table.Stream->IsValidRow(Row)) return Str();
  const Str Name = Table.Stream->GetString(Field(Table, "Name"), Row);
  // A named folder is given by its reference, so that paths built on it stay right when the folder
  // moves.
  return Name.Empty() ? Table.Stream->GetString(Field(Table, "Value"), Row) : Ref(Name);
}

int32_t FolderRowRelativeKind(const TMainStream_Info& Table, int32_t Row) {
  if (!Table.Stream || !Table.Stream->IsValidRow(Row)) return 0;
  const std::vector<std::string> L = Levels(Table.Stream->GetString(Field(Table, "Value"), Row));
  // A dot level counts only with a folder above it; a path of a single level gives 0.
  if (L.size() < 2) return 0;
  const int32_t K = GetDotFolderKind(Str(L.back()));
  return K == 2 ? 1 : K == 3 ? 2 : 0;
}

int32_t PredefinedFolderRowCount(const TMainStream_Info& Table) {
  // When set, this function replaces the count below entirely.
  if (PredefinedFolderRowsOf) return PredefinedFolderRowsOf(Table);
  const int32_t V = Field(Table, "Value"), N = Field(Table, "Name");
  if (V < 0) return 0;
  // A root is a lone reference, or (as a new project fills them) a name
  // without a value: the name is the root's variable.
  const auto IsRoot = [&](int32_t R) {
    const Str Value = Table.Stream->GetString(V, R);
    return IsLoneReference(Value) ||
           (Value.Empty() && N >= 0 && !Table.Stream->GetString(N, R).Empty());
  };
  // Counts the unbroken run at the top of the table: root, root, folder, root gives 2. The roots
  // must therefore stay in front of the other rows.
  int32_t R = 0;
  while (R < Table.Stream->RowCount() && IsRoot(R)) ++R;
  return R;
}

// ---- The folder context ----

TMainStream_Info* TFormMain::GetFolderContextTable() {
  // An open dialog's table goes before the main window's. Kinds 100 to 102 and 104 lead to the
  // same tables as 1 to 4, though their trees differ.
  if (TMainStream_Info* T = QueryDialogFolderTable()) return T;
  switch (FileFolderTreeKind) {
  case 1:
  case 100: return &Info_FilesFolders;
  case 2:
  case 101: return &Info_LinksFolders;
  case 3:
  case 102: return &Info_RegsFolders;
  case 4:
  case 104: return &Info_TempFilesFolders;
  default: return nullptr;
  }
}

TTreeNT* TFormMain::GetFolderContextTree() {
  if (QueryDialogFolderTable())
    if (auto* T = dynamic_cast<TTreeNT*>(QueryDialogFolderTree())) return T;
  // Also reached when the dialog has a table but its tree is of another class. Kinds 5 and 7 have
  // a tree here and no folder table, so SelectedFolderRow gives -1 for them unless a dialog
  // supplies the table.
  switch (FileFolderTreeKind) {
  case 1: return TreeFilesFoldersGridFiles;
  case 2: return TreeLinksFoldersGridLinks;
  case 3: return TreeRegsFoldersGridRegs;
  case 4: return TreeFilesFoldersGridTempFiles;
  case 5: return TreeTimesFoldersGridExecs;
  case 7: return TreeFoldersGridSpecialSystemChanges;
  case 100: return FolderEditPageTrees[0];
  case 101: return FolderEditPageTrees[1];
  case 102: return FolderEditPageTrees[2];
  case 104: return FolderEditPageTrees[3];
  default: return nullptr;
  }
}

int32_t TFormMain::FolderNodeRow(TTreeNT* Tree, TTreeNTNode* Node) {
  if (!Node) return -1;
  if (FolderNodeRowOf) return FolderNodeRowOf(Tree, Node);
  // A node stores its row plus one, so that 0 can mean no row: Data 5 is row 4 and Data 0 gives
  // -1.
  return static_cast<int32_t>(Node->Data) - 1;
}

int32_t TFormMain::SelectedFolderRow() {
  TTreeNT* Tree = GetFolderContextTree();
  TMainStream_Info* T = GetFolderContextTable();
  if (!Tree || !T || !T->Stream) return -1;
  const int32_t Row = FolderNodeRow(Tree, Tree->Selected());
  return T->Stream->IsValidRow(Row) ? Row : -1;
}

// ---- Changing the folder tables ----

bool TFormMain::AddFolderPathTo(TMainStream_Info& Table, const Str& Name, const Str& Path) {
  // Adds at the end of the table and without warnings; the caller learns of a refusal from the
  // result alone.
  return EditFolderEntry(Table, -1, Str(), true, false, Str(), Path, Name, Str(), Str());
}

bool TFormMain::AddFolderPath(const Str& Name, const Str& Path) {
  TMainStream_Info* T = GetFolderContextTable();
  return T && AddFolderPathTo(*T, Name, Path);
}

// Three jobs in one method: New inserts a row, a new name or path changes the folder, and an edit
// with both empty removes it. Checks run before the table is touched, so a refusal leaves it
// unchanged.
bool TFormMain::EditFolderEntry(TMainStream_Info& Table, int32_t Row, const Str& OldName, bool New,
                                bool Warn, const Str& NewDesc, const Str& NewPath,
                                const Str& NewName, const Str& OldDesc, const Str& OldPath) {
  (void)OldDesc;
  if (!Table.Stream) return false;
  TWaitCursorScope Wait(Table.Stream->RowCount() > 1000);
  auto Refuse = [&](const char* Text) {
    if (Warn) MsgWarning(Str("Warning"), Str(Text));
    return false;
  };
  const int32_t FName = Field(Table, "Name"), FValue = Field(Table, "Value"),
                FDesc = Field(Table, "Desc");
  if (FName < 0 || FValue < 0) return false;
  // For a new folder Row is the place to insert at, not an entry to read, so its texts must not be
  // taken as the old ones.
  const bool Valid = !New && Table.Stream->IsValidRow(Row);
  const Str RowName = Valid ? Table.Stream->GetString(FName, Row) : Str();
  const Str RowPath = Valid ? Table.Stream->GetString(FValue, Row) : Str();
  // Empty old texts are filled in from the row, which lets RemoveFolderEntry pass just the row
  // number.
  const Str Name0 = OldName.Empty() && !New ? RowName : OldName;
  const Str Path0 = OldPath.Empty() && !New ? RowPath : OldPath;
  const bool Changing = !NewName.Empty() || !NewPath.Empty() || New;

  if (Changing) {
    if (NewPath.Empty()) return Refuse("The path is missing!");
    const TFolderNames Names(Table);
    const Str Expanded = Names.Expand(NewPath);
    const std::vector<std::string> L = Levels(Expanded);
    const int32_t Dots = L.empty() ? 0 : GetDotFolderKind(Str(L.back()));
    if (Dots) {
      // A dot level needs a folder above it, and between the first and last level just ".." may
      // stand. For kind 2, «A»\..\X with X as the dot level is accepted and «A»\sub\X is refused;
      // kind 3 must be directly below the first level.
      bool Placed = L.size() >= 2 && !(Dots == 3 && L.size() > 2);
      for (size_t I = 1; Placed && I + 1 < L.size(); ++I) Placed = L[I] == "..";
      if (!Placed) return Refuse("The specified folder can't be moved there.");
    }
    const Str Own = NewName.Empty() ? Name0 : NewName;
    // A folder can't lie below its own name. The expanded path is tested too, because the
    // reference may be hidden behind another folder's name.
    if (!Own.Empty() && (ContainsCi(NewPath, Ref(Own)) || ContainsCi(Expanded, Ref(Own))))
      return Refuse("The specified path contains a bad variable reference.");
    // A folder moved into its own subtree would take itself along.
    if (!New && !Path0.Empty()) {
      const Str OldExpanded = Names.Expand(Path0);
      if (ComparePathPrefix(Expanded, OldExpanded, 0) == PathPrefixBelow)
        return Refuse("The specified folder can't be moved there.");
    }
    // Paths are compared expanded: with A = C:\App, «A»\bin and C:\App\bin are the same folder.
    // When editing, the folder's own row is skipped, so it may keep its path.
    for (int32_t R = 0; R < Table.Stream->RowCount(); ++R) {
      if (Valid && R == Row) continue;
      if (SamePath(Names.Expand(Table.Stream->GetString(FValue, R)), Expanded, 0))
        return Refuse("The specified path is already present!");
    }
    if (!NewName.Empty())
      for (int32_t R = 0; R < Table.Stream->RowCount(); ++R)
        if (!(Valid && R == Row) && SameTextCi(Table.Stream->GetString(FName, R), NewName))
          return Refuse("The specified variable name is already present!");
  }

  if (New) {
    // The first level is taken from the path as given, so that a reference such as «A» can be
    // found by name. An expanded path could begin with a drive instead.
    const std::vector<std::string> L = Levels(NewPath);
    if (L.empty() || FindFolderRowByPath(Table, Str(L.front())) < 0)
      return Refuse("The specified path does not begin with a known folder.");
    BeginTableUpdate(Table);
    // A Row inside the table inserts at that place, any other value appends.
    const int32_t At = Row >= 0 && Row < Table.Stream->RowCount()
                           ? Table.Stream->InsertRecordAt(Row, nullptr)
                           : Table.Stream->AddRecord(nullptr);
    if (At >= 0) {
      Table.Stream->SetString(FName, At, NewName);
      Table.Stream->SetString(FValue, At, NewPath);
      if (FDesc >= 0) Table.Stream->SetString(FDesc, At, NewDesc);
    }
    EndTableUpdate(Table);
    // A new folder has no items yet, so no rename is logged and just the tree needs rebuilding,
    // unless a running change will do that at its end.
    if (RebuildFoldersTree && !FolderTreesHeld) RebuildFoldersTree(Table);
    return At >= 0;
  }

  if (Changing) {
    // The description belongs to the row whatever happens to its path.
    if (Valid && FDesc >= 0 && Table.Stream->GetString(FDesc, Row) != NewDesc)
      Table.Stream->SetString(FDesc, Row, NewDesc);
    RenameFolderPaths(Table, Name0, Path0, NewName, NewPath);
    return true;
  }
  // Without an old name or path there is nothing to match, and the request counts as done.
  if (Name0.Empty() && Path0.Empty()) return true;
  RenameFolderPaths(Table, Name0, Path0, Str(), Str());
  return true;
}

// Changes the folder, its subtree and the references to its name in a single pass over the table.
// Empty new texts remove the folder with all below it. Returns whether a row was changed or
// deleted.
bool TFormMain::RenameFolderPaths(TMainStream_Info& Table, const Str& OldName, const Str& OldPath,
                                  const Str& NewName, const Str& NewPath) {
  if (SameTextCi(OldName, NewName) && SameTextCi(OldPath, NewPath)) return false;
  const int32_t FName = Field(Table, "Name"), FValue = Field(Table, "Value");
  if (FName < 0 || FValue < 0) return false;
  if (!FolderRenameLog) FolderRenameLog = std::make_shared<TChangesDone>();
  // Must be balanced by the decrement near the end; a return added in between would keep the trees
  // from being rebuilt.
  ++FolderTreesHeld;
  const bool Removing = NewName.Empty() && NewPath.Empty();
  // Every path is read as it was before this change.
  const TFolderNames Names(Table);
  const Str OldRef = OldName.Empty() ? Str() : Ref(OldName);
  // A root may have a name and no path; its reference then serves as its place.
  const Str OldExpanded = Names.Expand(OldPath.Empty() ? OldRef : OldPath);
  // Rows below the folder get the new name's reference when only a name
  // is introduced, else the new path; references by name follow the name.
  const Str BelowBase = !NewName.Empty() && (SameTextCi(OldPath, NewPath) || NewPath.Empty())
                            ? Ref(NewName)
                            : NewPath;
  // When the name goes away, references to it have to be replaced by the path, as nothing would
  // resolve them any more.
  const Str ByNameBase = NewName.Empty() ? NewPath : Ref(NewName);
  const int32_t Type = FolderTypeOfTable(&Table);
  auto Log = [&](const Str& Name, const Str& Path, const Str& ToName, const Str& ToPath) {
    // Name, byte 2 and path is the form ApplyFolderRenameLog splits again. An empty new side marks
    // a removal.
    FolderRenameLog->BeginChange(Type, 0, Name + "\x02" + Path);
    FolderRenameLog->SetNewName(ToName.Empty() && ToPath.Empty() ? Str()
                                                                 : ToName + "\x02" + ToPath);
  };
  bool Changed = false;
  std::vector<int32_t> Doomed;
  BeginTableUpdate(Table);
  const int32_t Count = Table.Stream->RowCount();
  for (int32_t R = 0; R < Count; ++R) {
    const Str Name = Table.Stream->GetString(FName, R);
    const Str Value = Table.Stream->GetString(FValue, R);
    const Str Expanded = Names.Expand(Value);
    // Rows without a value have no place in the path order and get 0, so they are neither the
    // folder itself nor below it.
    const uint32_t Place =
        OldExpanded.Empty() || Value.Empty() ? 0 : ComparePathPrefix(Expanded, OldExpanded, 0);
    const bool Self = Place & PathPrefixEqual;
    const bool Below = Place == PathPrefixBelow;
    if (Removing) {
      // A root without a value can't be met by path and is recognized by its name. Subfolders are
      // logged one by one, because items are matched by their exact folder.
      if (Self || Below || (Value.Empty() && !OldName.Empty() && SameTextCi(Name, OldName))) {
        Doomed.push_back(R);
        Log(Name, Value, Str(), Str());
      }
      continue;
    }
    if (Self) {
      // An empty new path means that just the name changes, so the row keeps its value.
      const Str ToPath = NewPath.Empty() ? Value : NewPath;
      if (Name == NewName && Value == ToPath) continue;
      Table.Stream->SetString(FName, R, NewName);
      Table.Stream->SetString(FValue, R, ToPath);
      Log(Name, Value, NewName, ToPath);
      Changed = true;
    } else if (Below) {
      Str To, Part;
      // First the value is tried against the old path as written: with OldPath C:\A and base D:\N,
      // C:\A\b\c is cut to b\c and becomes D:\N\b\c. The next test takes rows that spell out the
      // path which the old one reaches through a reference.
      if (ComparePathPrefix(Value, OldPath, 0) == PathPrefixBelow) {
        CutBasePath(Value, OldPath, 0, Part);
        To = JoinBelow(BelowBase, Part);
      } else if (ComparePathPrefix(Value, OldExpanded, 0) == PathPrefixBelow) {
        CutBasePath(Value, OldExpanded, 0, Part);
        To = JoinBelow(BelowBase, Part);
      } else {
        // Reached through a reference: only «old name» itself changes; a
        // path through another folder's reference follows that folder.
        To = Value;
        // If the name stays, «A»\b is already right after the move and must not be rewritten.
        // After a rename from A to B it becomes «B»\b.
        if (!OldRef.Empty() && !SameTextCi(OldRef, ByNameBase))
          ReplaceAllCi(To, OldRef, ByNameBase);
      }
      if (To == Value) continue;
      Table.Stream->SetString(FValue, R, To);
      Log(Name, Value, Name, To);
      Changed = true;
    }
  }
  // Deleting in one call after the loop keeps the row numbers valid while the table is read.
  if (!Doomed.empty()) Changed |= Table.Stream->DeleteRowList(Doomed) > 0;
  EndTableUpdate(Table);
  // The items follow once the table is complete, and before the trees are rebuilt from it.
  // Applying also empties the log, so the next change starts afresh.
  if (FolderRenameLog->Count() > 0) ApplyFolderRenames();
  if (--FolderTreesHeld == 0 && RebuildFoldersTree) RebuildFoldersTree(Table);
  return Changed;
}

void TFormMain::RemoveFolderEntry(TMainStream_Info& Table, int32_t Row) {
  if (!Table.Stream || !Table.Stream->IsValidRow(Row)) return;
  // Empty new texts are what EditFolderEntry takes as a removal; it reads the old ones from the
  // row.
  EditFolderEntry(Table, Row, Str(), false, true, Str(), Str(), Str(), Str(), Str());
}

void TFormMain::ApplyFolderRenames() {
  if (FolderRenameLog) ApplyFolderRenameLog(*FolderRenameLog);
}

bool TFormMain::AddRegistryKeyFolder(const Str& Path) {
  // The path must start with a key already in the table, as for any new folder, and a refusal
  // shows no message.
  return AddFolderPathTo(Info_RegsFolders, Str(), Path);
}

// ---- The edit command ----

void TFormMain::EditFolderCommand(int32_t Flags, int32_t Row, const Str& RelativeName,
                                  int32_t ParentRow) {
  TMainStream_Info* T = GetFolderContextTable();
  if (!T || !T->Stream || RefuseDuringItemCommand()) return;
  const int32_t FName = Field(*T, "Name"), FValue = Field(*T, "Value"), FDesc = Field(*T, "Desc");
  if (FName < 0 || FValue < 0) return;
  const Str Noun(T == &Info_RegsFolders ? "key" : "folder");
  // A negative Row asks for a new folder below ParentRow; otherwise Row is the entry to edit and
  // ParentRow isn't used.
  const bool New = Row < 0;
  Str Name, Path, Desc, Prompt;
  if (New) {
    if (!T->Stream->IsValidRow(ParentRow)) return;
    // The dialog starts from the parent's key, a reference if the parent has a name, so the new
    // folder will follow it when it moves.
    Path = FolderRowKey(*T, ParentRow);
    Prompt =
        Str("The new ") + Noun + " will be appended to the:\r\n   " + Path + "\r\n" + Noun + ".";
  } else {
    if (!T->Stream->IsValidRow(Row)) return;
    Name = T->Stream->GetString(FName, Row);
    Path = T->Stream->GetString(FValue, Row);
    Desc = FDesc >= 0 ? T->Stream->GetString(FDesc, Row) : Str();
    Prompt =
        Flags == 4
            ? Str("Please select where to move\r\n   ") + Path + "\r\n" + "with all its subfolders."
            : Str("You are editing the \r\n   ") + Path + "\r\n" + Noun + " properties.";
  }
  // Kept as copies because the dialog writes its answers into the three variables, and the edit
  // needs the texts before and after.
  const Str OldName = Name, OldPath = Path, OldDesc = Desc;
  if (!AskFolderProperties(Name, Path, Desc, !New, T, RelativeName, Prompt, Flags)) return;
  // EditFolderEntry compares names within its own table; the other folder tables and the user
  // variables are covered here. An unchanged name isn't tested, so an entry can be edited without
  // touching its name.
  if (!Name.Empty() && !SameTextCi(Name, OldName) && VariableNameTaken(Name, *T, New ? -1 : Row)) {
    MsgWarning(Str("Warning"),
               Str("The specified variable name is already present|nin the variable list !"));
    return;
  }
  if (New)
    EditFolderEntry(*T, -1, Str(), true, true, Desc, Path, Name, Str(), Str());
  else
    EditFolderEntry(*T, Row, OldName, false, true, Desc, Path, Name, OldDesc, OldPath);
}
