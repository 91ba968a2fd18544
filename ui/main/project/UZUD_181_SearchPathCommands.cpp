// Search paths, source path forms and the output file path.
#include "ui/main/project/UZUD_181_SearchPathCommands.h"

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "sys/FilesUt.h"
#include "tables/MemObj.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_FileItems.h"
#include "ui/main/project/UZUD_181_PageSwitches.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_All.h"
#include "ui/vcl/Grids.h"
#include "ui/vcl/Menus.h"

// Keeps the search path list and turns file sources and the output file path from absolute to
// variable-based form and back. The path commands share one table, reached through Paths(), and
// put their questions and errors through SearchPathHost, falling back to built-in dialogs where a
// question or error callback is unset. Each command checks its row, asks, changes the table and
// only then marks the project modified, so a cancelled or refused command leaves the table alone.
// The form's buttons reach them through closures that look up the current row and resize the grid
// after a change.
TSearchPathHost SearchPathHost;

void ResetSearchPathHost() {
  // Clearing the callbacks does not disable the commands: path questions go straight to
  // SearchPathDialog again, while the panel reload becomes a no-op.
  SearchPathHost = TSearchPathHost{};
}

namespace {
// Declared ahead because BindSearchPathServices stores it before its definition below.
bool SearchPathDialog(Str& Path, Str& Desc, bool Edit);
} // namespace

void BindSearchPathServices() {
  SearchPathHost.AskPath = SearchPathDialog;
  // The list's properties panel shows its rows again: marked stale for
  // the reload.
  SearchPathHost.ReloadListPanel = [](TMainStream_Info& List) {
    // A list that is neither of the two gets page 0, hence no panel, and the reload ends there.
    const int32_t Page = &List == &Info_TempFiles ? 101 : &List == &Info_Files ? 100 : 0;
    TPropertiesPanel* P = Page ? PanelForPage(Page) : nullptr;
    if (!P) return;
    ++P->StaleCounter;
    if (Page == 100)
      RefreshFilePanelIfStale();
    else
      RefreshTempFilePanelIfStale();
  };
}

namespace {

const Str kError("Error!");
const Str kPresent("The specified path is already present!");
const Str kInvalid("The specified path is invalid!");

TMFldStream* Paths() {
  return Info_Paths.Stream.get();
}

bool SearchPathDialog(Str& Path, Str& Desc, bool Edit) {
  TItemDialogHolder D(CreateItemDialog(0x05050E06, Edit ? 15 : 14, Str(), Str(), 0));
  if (!D.Get()) return false;
  D->SetPathValueAnd4(Path, Desc);
  // The holder is tested again after the modal loop because the values are read through it next;
  // on cancel, Path and Desc keep what the caller passed in.
  if (D->LoadAndShowModal() != idrOk || !D.Get()) return false;
  D->GetPathValueAnd4(Path, Desc);
  return true;
}

bool AskPath(Str& Path, Str& Desc, bool Edit) {
  if (SearchPathHost.AskPath) return SearchPathHost.AskPath(Path, Desc, Edit);
  return SearchPathDialog(Path, Desc, Edit);
}

void Error(const Str& Text) {
  if (SearchPathHost.Error)
    SearchPathHost.Error(kError, Text);
  else
    MsgError(kError, Text);
}

// Works on a copy, so the stored text keeps its variables. Trimming comes after expansion so that
// spaces brought in by a variable's value go too.
Str Expanded(const Str& S) {
  Str E = S;
  ExpandProjectVariables(E);
  TrimSpaces(E);
  return E;
}

} // namespace

// Path is changed even when nothing is found. Both sides are expanded before comparing, so a row
// written with a variable matches the same folder typed out in full.
int32_t FindSearchPath(Str& Path) {
  AddTrailingSeparator(Path, 0);
  TMFldStream* T = Paths();
  const int32_t F = T ? T->FieldIndexByName(Str("Value")) : -1;
  if (F < 0) return -1;
  const Str P = Expanded(Path);
  for (int32_t R = 0; R < T->RowCount(); ++R)
    if (ComparePaths(Expanded(T->GetString(F, R)), P, 0) == 0) return R;
  return -1;
}

bool AddSearchPathCommand() {
  Str Path, Desc;
  if (!AskPath(Path, Desc, false)) return false;
  const int32_t Row = AddSearchPath(Path);
  // -1 means the path is already listed; lower values mean it was rejected. The two need separate
  // messages, so this test must come before the general negative one.
  if (Row == -1) {
    Error(kPresent);
    return false;
  }
  if (Row < 0) {
    Error(kInvalid);
    return false;
  }
  Paths()->SetStringByName(Str("Desc"), Row, Desc);
  MarkProjectModified();
  return true;
}

bool EditSearchPathCommand(int32_t Row) {
  TMFldStream* T = Paths();
  if (!T || Row < 0 || Row >= T->RowCount()) return false;
  Str Path = T->GetStringByName(Str("Value"), Row);
  Str Desc = T->GetStringByName(Str("Desc"), Row);
  if (!AskPath(Path, Desc, true)) return false;
  TrimSpaces(Path);
  if (Path.Empty()) {
    Error(kInvalid);
    return false;
  }
  const int32_t Other = FindSearchPath(Path);
  // Finding the edited row itself is no clash, which lets the user change only the description.
  if (Other >= 0 && Other != Row) {
    Error(kPresent);
    return false;
  }
  // Path now carries the trailing separator that FindSearchPath added, so the row is stored in
  // that form.
  T->SetStringByName(Str("Value"), Row, Path);
  T->SetStringByName(Str("Desc"), Row, Desc);
  MarkProjectModified();
  return true;
}

bool RemoveSearchPathCommand(int32_t Row) {
  TMFldStream* T = Paths();
  if (!T || Row < 0 || Row >= T->RowCount()) return false;
  const Str Caption("Warning");
  const Str Text("If you remove this item you could no more|nfind any of the loaded "
                 "files.|nDo you want to continue?");
  if (!(SearchPathHost.AskYesNo ? SearchPathHost.AskYesNo(Caption, Text)
                                : MsgAskYesNo(Caption, Text)))
    return false;
  T->DeleteRow(Row);
  MarkProjectModified();
  return true;
}

int32_t MoveSearchPathCommand(int32_t Row, int32_t Delta) {
  TMFldStream* T = Paths();
  // Moving row 0 by -1 gives -1 and moving the last row by 1 gives RowCount; both are refused
  // below, before the table is touched.
  const int32_t To = Row + Delta;
  if (!T || Row < 0 || Row >= T->RowCount() || To < 0 || To >= T->RowCount()) return -1;
  if (!T->MoveRow(Row, To)) return -1;
  MarkProjectModified();
  return To;
}

void BindSearchPathCommands(TFormMain& Form) {
  BindOutputFileField(Form);
  // The closures outlive this call, so they hold the form weakly. Once it is gone the current row
  // reads as -1, which edit, remove and move refuse.
  TWeak<TFormMain> F(&Form);
  auto Current = [F]() { return F ? F->GetCurrentSearchPathRow() : -1; };
  auto Redraw = [F]() {
    if (!F || !F->Grid_Paths || !Paths()) return;
    // One heading row plus at least one line: three paths give 4 grid rows, and an empty table
    // still gives 2.
    F->Grid_Paths->SetRowCount(std::max(Paths()->RowCount(), 1) + 1);
    F->Grid_Paths->Invalidate();
  };
  SearchPathCommands.Add = [F, Redraw] {
    if (!AddSearchPathCommand()) return;
    Redraw();
    // With one heading row, grid row RowCount is the last data row: with three paths, grid row 3
    // shows data row 2.
    if (F && F->Grid_Paths) F->Grid_Paths->SetRow(Paths()->RowCount());
  };
  SearchPathCommands.Edit = [Current, Redraw] {
    if (EditSearchPathCommand(Current())) Redraw();
  };
  SearchPathCommands.Remove = [Current, Redraw] {
    if (RemoveSearchPathCommand(Current())) Redraw();
  };
  SearchPathCommands.Move = [F, Current, Redraw](int32_t Delta) {
    const int32_t To = MoveSearchPathCommand(Current(), Delta);
    if (To < 0) return;
    Redraw();
    if (F && F->Grid_Paths) F->Grid_Paths->SetRow(To + F->Grid_Paths->FixedRows());
  };
}

void MakeAllFileSources(TMainStream_Info& List, TSourceForm Form) {
  if (!List.Stream) return;
  // Indexed by TSourceForm, so the order must follow that enum.
  static constexpr TSourcePathConverter Converters[] = {
      MakeAbsoluteSourcePath, MakeProjectRelativeSourcePath, MakeSearchRelativeSourcePath};
  // The project-relative form needs the project's folder.
  if (Form == sfProjectRelative && GetProjectVariable(Str("VAR_PRJPATH")).Empty()) return;
  // The early returns stand above this line, so an update once begun is always ended. The panel
  // reloads only after the end, when the converted sources are in place.
  BeginTableUpdate(List);
  ConvertSourcePaths(List.Stream.get(), Converters[Form]);
  EndTableUpdate(List);
  if (SearchPathHost.ReloadListPanel) SearchPathHost.ReloadListPanel(List);
}

void AddSourceFormItems(TFormMain& Form) {
  struct TList {
    TPopupMenu* Menu;
    TMainStream_Info* Table;
    const char* Names[3];
  } const Lists[] = {
      {Form.PU_Files,
       &Info_Files,
       {"MIMakeRelativeFiles_Absolute", "MIMakeRelativeFiles_Project",
        "MIMakeRelativeFiles_SearchPaths"}},
      {Form.PU_FilesTemp,
       &Info_TempFiles,
       {"MIMakeRelativeFileTemp_absolute", "MIMakeRelativeFileTemp_Project",
        "MIMakeRelativeFileTemp_SearchPaths"}},
  };
  const char* const Captions[3] = {"Make all file sources as absolute",
                                   "Make all file sources as relative to Project Path",
                                   "Make all file sources as relative to Search Paths"};
  TWeak<TFormMain> F(&Form);
  for (const TList& L : Lists) {
    // The first item's name serves as the mark that this menu was already filled, so a second call
    // adds no duplicates.
    if (!L.Menu || Form.FindComponent(Str(L.Names[0]))) continue;
    L.Menu->Items()->Add(NewItem(&Form, Str("-"), 0, TNotifyEvent(), Str()));
    for (int32_t I = 0; I < 3; ++I) {
      // Copied out because Lists is gone by the time the item is clicked.
      TMainStream_Info* Table = L.Table;
      const auto Kind = static_cast<TSourceForm>(I);
      L.Menu->Items()->Add(NewItem(
          &Form, Str(Captions[I]), 0,
          [F, Table, Kind](TObject*) {
            if (!F || F->RefuseDuringItemCommand()) return;
            MakeAllFileSources(*Table, Kind);
            if (Table->Grid)
              if (auto* C = dynamic_cast<TControl*>(Table->Grid)) C->Invalidate();
          },
          Str(L.Names[I])));
    }
  }
}

bool PathIsInFolder(const Str& Path, const Str& Folder) {
  Str P = Path, D = Folder;
  TrimSpaces(P);
  TrimSpaces(D);
  // An unset project variable gives an empty folder, which contains nothing, so the relative
  // commands then leave the output path alone.
  if (P.Empty() || D.Empty()) return false;
  return (ComparePathPrefix(P, D, 0) & (PathPrefixBelow | PathPrefixEqual)) != 0;
}

namespace {

Str FileOutText() {
  Str S;
  GetFileOut(S);
  return S;
}

Str Reference(const char* Variable) {
  Str R;
  WrapInVariableDelimiters(Str(Variable), R);
  return R;
}

} // namespace

bool CanMakeFileOutRelative(const char* Variable) {
  return PathIsInFolder(FileOutText(), GetProjectVariable(Str(Variable)));
}

void MakeFileOutRelative(const char* Variable) {
  if (!CanMakeFileOutRelative(Variable)) return;
  Str Out = FileOutText(), Base = GetProjectVariable(Str(Variable));
  TrimSpaces(Out);
  TrimSpaces(Base);
  Str Rest, Result;
  CutBasePath(Out, Base, 0, Rest);
  // Nothing is left when the output path equals the folder itself; the variable reference then
  // stands alone, with nothing to join.
  if (Rest.Empty())
    Result = Reference(Variable);
  else
    CombinePath(Reference(Variable), Rest, 128, Result);
  SetFileOut(Result);
}

bool CanMakeFileOutAbsolute() {
  const Str Out = FileOutText();
  for (const char* V : {"VAR_PRGPATH", "VAR_PRJPATH"}) {
    const Str R = Reference(V);
    // Searches the unexpanded text, at any position, since expansion would remove the reference
    // being looked for.
    if (FindSubStr(Out, 0, Out.Length(), R, 2) >= 0) return true;
  }
  return false;
}

void MakeFileOutAbsolute() {
  Str Out = FileOutText();
  ExpandProjectVariables(Out);
  SetFileOut(Out);
}

// "Setup" becomes "Setup.exe" and "Setup.EXE" stays as it is. Text under four characters cannot
// hold the ending, so "a.b" becomes "a.b.exe".
void CompleteOutFileName(Str& Text) {
  if (Text.Empty()) return;
  const std::string_view V = Text.View();
  if (V.size() >= 4) {
    std::string Tail(V.substr(V.size() - 4));
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // non-ASCII characters can have.
    for (char& C : Tail) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    if (Tail == ".exe") return;
  }
  Text = Text + Str(".exe");
}
