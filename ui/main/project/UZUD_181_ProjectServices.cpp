#include "ui/main/project/UZUD_181_ProjectServices.h"

#include <windows.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>

#include "buildengine/UZUD_181_Build.h"
#include "sys/FilesUt.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_FolderRefs.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_DialogServices.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"

TGroupCheckHost GroupCheckHost;

void ResetGroupCheckHost() {
  GroupCheckHost = TGroupCheckHost();
}

void BindGroupCheckServices() {
  GroupCheckHost.DescribeItemRow = DescribeItemRow;
  // The row asked about is the grid's current row.
  GroupCheckHost.ShowItemRow = [](TMainStream_Info& Table, int32_t Row) {
    if (!Table.Stream || !Table.Stream->IsValidRow(Row)) return;
    const int32_t ViewRow = DataRowToViewRow(Table, 0, Row);
    if (ViewRow >= 0) SelectTableRow(Table, ViewRow);
  };
}

namespace {

struct TCheckedList {
  TMainStream_Info* Table;
  const char* Kind;
  const char* PathFields[3]; // the first non-empty names the row
  const char* BoundField;    // rows bound to a file follow it (none: null)
  bool ByInstallMode;        // only rows whose IMINT has a bit of 0x303
};

const TCheckedList CheckedLists[] = {
    {&Info_Files, "file", {"@FLD@FileIn", "@FLD@FileOut", nullptr}, nullptr, true},
    {&Info_TempFiles, "temporary file", {"@FLD@FileIn", "@FLD@FileOut", nullptr}, nullptr, true},
    {&Info_Links, "shortcut", {"@FLD@Caption", "@FLD@LinkPath", nullptr}, "@FLD@FileLinkId", true},
    {&Info_Regs, "registry value", {"@FLD@RegKey", "@FLD@RegValName", nullptr}, nullptr, true},
    {&Info_Executions,
     "execution",
     {"@FLD@ExecPath", "@FLD@ExecSource", "@FLD@Caption"},
     "@FLD@FileExecId",
     false},
    {&Info_IniEntries, "INI entry", {"@FLD@INIFile", "@FLD@INISection", nullptr}, nullptr, true},
    {&Info_SpecialSystemChanges,
     "special system change",
     {"@FLD@Caption", nullptr, nullptr},
     nullptr,
     false},
};

// Button results of the missing-group question.
constexpr int32_t GroupAssign = 17, GroupAssignAll = 18, GroupSkip = 19, GroupSkipAll = 20;

void DefaultDescribe(const TCheckedList& L, TMFldStream& S, int32_t Row, Str& Kind, Str& Path) {
  Kind = Str(L.Kind);
  Path = Str();
  for (const char* F : L.PathFields) {
    if (!F || S.FieldIndexByName(Str(F)) < 0) continue;
    Path = S.GetStringByName(Str(F), Row);
    if (!Path.Empty()) return;
  }
}

bool NeedsGroup(const TCheckedList& L, TMFldStream& S, int32_t Row) {
  Str Groups;
  if (ProjectHost.GetItemGroups) ProjectHost.GetItemGroups(&S, Row, Groups);
  if (!Groups.Empty()) return false;
  if (L.BoundField && S.FieldIndexByName(Str(L.BoundField)) >= 0 &&
      S.GetIntegerByName(Str(L.BoundField), Row) != 0)
    return false;
  if (L.ByInstallMode) {
    const int32_t F = S.FieldIndexByName(Str("@FLD@IMINT"));
    if (F < 0 || (S.GetInteger(F, Row) & 0x303) == 0) return false;
  }
  return true;
}

// Assign: the groups chosen in the dialog, or the warning and none.
bool ChooseGroups(Str& Groups) {
  Groups = Str();
  if (GroupCheckHost.AskGroups && GroupCheckHost.AskGroups(Groups) && !Groups.Empty()) return true;
  MsgWarning(Str("Warning"), Str("You have not selected any group|nso these fields will left "
                                 "blank!|nNo grouped items will not be included|nin the setup "
                                 "list!"));
  return false;
}

std::shared_ptr<TBuildHost> SavedBuildHost;

} // namespace

bool AssignMissingGroups() {
  for (const TCheckedList& L : CheckedLists) {
    TMFldStream* S = L.Table->Stream.get();
    if (!S) continue;
    // "Assign all" and "Skip all" hold for the rest of this list only.
    bool AssignAll = false, SkipAll = false;
    Str AllGroups;
    for (int32_t Row = 0; Row < S->RowCount() && !SkipAll; ++Row) {
      if (!NeedsGroup(L, *S, Row)) continue;
      if (AssignAll) {
        if (ProjectHost.SetItemGroups) ProjectHost.SetItemGroups(S, Row, AllGroups);
        continue;
      }
      if (GroupCheckHost.ShowItemRow) GroupCheckHost.ShowItemRow(*L.Table, Row);
      Str Kind, Path;
      if (GroupCheckHost.DescribeItemRow)
        GroupCheckHost.DescribeItemRow(*L.Table, Row, Kind, Path);
      else
        DefaultDescribe(L, *S, Row, Kind, Path);
      const int32_t Answer = AskMissingGroup(Kind, Path);
      if (Answer == GroupAssign || Answer == GroupAssignAll) {
        Str Groups;
        if (ChooseGroups(Groups) && ProjectHost.SetItemGroups)
          ProjectHost.SetItemGroups(S, Row, Groups);
        if (Answer == GroupAssignAll && !Groups.Empty()) {
          AssignAll = true;
          AllGroups = Groups;
        }
      } else if (Answer == GroupSkipAll) {
        SkipAll = true;
      } else if (Answer != GroupSkip) {
        return false; // Cancel (and Esc): the build stops
      }
    }
  }
  return true;
}

bool GetUninstallSupport() {
  return GetProjectSettingInt(Str("UninstallSupport"), 0) != 0;
}

void SetUninstallSupport(bool On) {
  if (GetUninstallSupport() == On) return;
  SetProjectSettingInt(Str("UninstallSupport"), On ? 1 : 0);
}

void BindBuildHost(TFormMain& Form) {
  SavedBuildHost = std::make_shared<TBuildHost>(BuildHost);
  TBuildHost& B = BuildHost;
  // The questions and messages are the build window layer's (bound at
  // start-up for every build, the headless one included).
  B.IsAddOn = [] { return ProjectIsAddOn(); };
  B.GetUninstallSupport = [] { return GetUninstallSupport(); };
  B.SetUninstallSupport = [] { SetUninstallSupport(true); };
  B.GetDebugWord = [] { return GetDebugWord(); };
  B.AssignMissingGroups = [](uint32_t) { return AssignMissingGroups(); };
  B.RefreshPagesGrid = [&Form] { Form.StorePendingCellEdits(); };
  B.RefreshTextViews = [] {
    if (ProjectRoadHost.RefreshTextViews) ProjectRoadHost.RefreshTextViews();
  };
  // The info library is read by the build commands' binding (their info
  // window switch).
  // The build's own questions (its settings, the product caption) are item
  // dialogs, bound with the rest of them.
  BindDialogServices(Form);
}

void UnbindBuildHost() {
  UnbindDialogServices();
  if (!SavedBuildHost) return;
  BuildHost = *SavedBuildHost;
  SavedBuildHost.reset();
}

void TFormMain::StorePendingCellEdits() {
  // An edit still open in a cell is the user's: it goes into the project
  // before it is built, saved or exported.
  // An item list's grid has no cells to edit: its Tag names its table,
  // not a property grid's state, and must not be read as one.
  for (int32_t I = 0; I < ComponentCount(); ++I)
    if (auto* G = dynamic_cast<TDrawGrid*>(Components(I)))
      if (!GetDrawGridTable(G)) CommitGridEdits(G);
}
