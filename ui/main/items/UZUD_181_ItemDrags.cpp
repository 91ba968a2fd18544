// Drags onto the item pages' trees, the lists' folder and group filters,
// the links' folder modes and the jumps to the editing pages and back.
#include "ui/main/items/UZUD_181_ItemDrags.h"
#include "ui/main/items/UZUD_181_FolderRefs.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/FilesUt.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_FolderTree.h"
#include "ui/main/items/UZUD_181_ItemBars.h"
#include "ui/main/items/UZUD_181_ItemChanges.h"
#include "ui/main/items/UZUD_181_ItemLists.h"
#include "ui/main/navigation/UZUD_181_ItemTrees.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_InputChecks.h"
#include "ui/main/project/UZUD_181_PageChange.h"
#include "ui/main/project/UZUD_181_PageSwitches.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/Menus.h"

// Wires the item pages at start-up and then carries out what the mouse and menus ask of them.
// BindItemDragDrop makes the bars and attaches handlers to grids, trees, menu entries and buttons,
// many of them found by name. Later a drop, a filter choice or a page jump arrives in a TFormMain
// method, which checks its input, sets checks and images, and changes the table or view. Choices
// are kept in form members such as GroupFilters, LinkFolderMode and GoFromEditPaths. The hooks
// held here take over or follow single steps; an unset hook is replaced by a built-in step or
// passed over.
TItemDragsHost ItemDragsHost;

// Assigning a fresh value drops whatever hooks were installed, so the handlers below go back to
// their own fallbacks.
void ResetItemDragsHost() {
  ItemDragsHost = TItemDragsHost{};
}

// ---- Group lists ----

namespace {

// The lengths are compared first, which spares the system call for texts that cannot match. The
// invariant locale keeps the result the same whatever language the user runs Windows in.
bool SameTextCi(const Str& A, const Str& B) {
  return A.Length() == B.Length() &&
         CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, A.c_str(), A.Length(), B.c_str(),
                        B.Length()) == CSTR_EQUAL;
}

} // namespace

// Mode 0 and mode 16 win over the group list, so their captions appear even when Groups holds
// names. For the other modes "A;B" becomes "A,B", and an empty list shows "NONE".
Str GroupFilterDisplay(int32_t Mode, const Str& Groups) {
  if (Mode == 0) return Str("ALL");
  if (Mode == 16) return Str("NOT ASSIGNED");
  if (Groups.Empty()) return Str("NONE");
  std::string S(Groups.View());
  std::replace(S.begin(), S.end(), ';', ',');
  return Str(S.c_str());
}

// Translates a menu position into the filter mode, and the two orders differ: entry 1 gives mode 2
// and entry 2 gives mode 1. Entry 3 has no case of its own and reaches 12 through the default, as
// would a number outside the menu.
int32_t GroupFilterModeOfEntry(int32_t Entry) {
  switch (Entry) {
  case 0: return 0;
  case 1: return 2;
  case 2: return 1;
  case 4: return 16;
  default: return 12;
  }
}

// ---- The lists, trees and menus by name ----

namespace {

struct TGroupFilterList {
  // Keep the "PUGroups_" start and the final underscore: BindItemDragDrop cuts the last character
  // to name the popup, and ApplyGroupFilter skips the first nine to name the button.
  const char* Prefix; // the popup entries' names: prefix + suffix
  TMainStream_Info* Table;
  TTreeNT* TFormMain::*Tree;
};
// The position in this table is the list number used for GroupFilters and passed to
// ChooseGroupFilter, so the rows must stay in the order of the gf constants.
const TGroupFilterList kGroupLists[gfListCount] = {
    {"PUGroups_Files_", &Info_Files, &TFormMain::Tree_GroupsFiles},
    {"PUGroups_TempFiles_", &Info_TempFiles, &TFormMain::Tree_GroupsTempFiles},
    {"PUGroups_Links_", &Info_Links, &TFormMain::Tree_GroupsLinks},
    {"PUGroups_Regs_", &Info_Regs, &TFormMain::Tree_GroupsRegs},
    {"PUGroups_Execs_", &Info_Executions, &TFormMain::Tree_GroupsExecs},
    {"PUGroups_Inis_", &Info_IniEntries, &TFormMain::Tree_GroupsInis},
    {"PUGroups_SpecialSysChgs_", &Info_SpecialSystemChanges,
     &TFormMain::Tree_GroupsSpecialSystemChanges},
};
// The position here is the entry number that GroupFilterModeOfEntry translates and that also
// serves as the button's image index. Captions and suffixes must therefore be reordered together,
// along with that switch.
const char* const kGroupEntrySuffix[5] = {"ListAll", "ListGroup", "ListGroupIncluded",
                                          "ListSetupType", "ListNotAssigned"};
const char* const kGroupEntryCaption[5] = {
    "List all records", "List records belonging to the selected group",
    "List records belonging to the selected group and the included ones",
    "List records belonging to the current setup type as installing",
    "List records not assigned to any groups"};

struct TFolderFilterList {
  int32_t Kind;
  const char *Single, *All, *Button, *SingleCaption;
};
const TFolderFilterList kFolderLists[] = {
    {ilFiles, "PUFolders_Files_ListSingle", "PUFolders_Files_ListAll", "TB_FoldersFilter_Files",
     "List records belonging to the selected folder"},
    {ilTempFiles, "PUFolders_FilesTemp_ListSingle", "PUFolders_FilesTemp_ListAll",
     "TB_FoldersFilter_TempFiles", "List records belonging to the selected folder"},
    {ilLinks, "PUFolders_Links_ListSingle", "PUFolders_Links_ListAll", "TB_FoldersFilter_Links",
     "List records belonging to the selected folder"},
    {ilRegs, "PUFolders_Regs_ListSingle", "PUFolders_Regs_ListAll", "TB_FoldersFilter_Regs",
     "List records belonging to the selected key"},
    {ilExecutions, "PUFoldersExecsListSingle", "PUFoldersExecsListAll", "TB_FoldersFilter_Execs",
     "List records belonging to the selected execution time"},
    {ilSpecialSystemChanges, "PUFoldersSpecialSystemChangesListSingle",
     "PUFoldersSpecialSystemChangesListAll", "TB_FoldersFilter_SpecialSystemChanges",
     "List records belonging to the selected folder"},
};

// Gives null for a kind without a folder filter; SetFolderFilterOn relies on that to leave such
// lists alone.
const TFolderFilterList* FolderFilterList(int32_t Kind) {
  for (const TFolderFilterList& L : kFolderLists)
    if (L.Kind == Kind) return &L;
  return nullptr;
}

struct TLinkModeEntry {
  const char *Name, *Caption;
  // Value is the mode that is stored and compared, Image the picture on the button. Value does not
  // follow the entry's position: the third entry holds 0.
  int32_t Image, Value;
};
// The first index is 0 for the links list and 1 for the folder editing page, as in the three name
// tables below. Both rows must keep the same order of values, since LinkModeEntry maps a value to
// a position for the two of them.
const TLinkModeEntry kLinkModes[2][3] = {
    {{"PUFoldersLinks_Currentuser", "Single User folders", 8, 1},
     {"PUFoldersLinks_Common", "Common folders", 9, 2},
     {"PUFoldersLinks_All", "Single User + Common folders", 10, 0}},
    {{"PUFoldersLinksMain_SingleUserfolders", "Single User folders", 55, 1},
     {"PUFoldersLinksMain_Commonfolders", "Common folders", 56, 2},
     {"PUFoldersLinksMain_SingleUsersCommonfolders", "Single Users + Common folders", 57, 0}}};
const char* const kLinkModePopup[2] = {"PU_CommonView_Links", "PU_CommonView_LinksMain"};
const char* const kLinkModeButton[2] = {"TB_FoldersCommon_Links", "TB_FoldersCommon_LinksMain"};
const char* const kLinkModeSetting[2] = {"FLDCMMODE_Links", "FLDCMMODE_LinksMain"};

struct TEditPage {
  const char* Target;
  const char* Return;
};
// Indexed by the gePage constants, so a row's place matters. Target is the menu path to navigate
// to, and Return names the button that leads back from there.
const TEditPage kEditPages[6] = {
    {"Items to install;Components;Setup types and groups", "TB_Group_GoFromEdit"},
    {"Items to install;Folders;Files", "TB_Folders_Files_GoFromEdit"},
    {"Items to install;Folders;Links", "TB_Folders_Links_GoFromEdit"},
    {"Items to install;Folders;Registry", "TB_Folders_Regs_GoFromEdit"},
    {"Global;Images;Images", "TB_Images_GoFromEdit"},
    {"Items to install;Folders;Temporary files", "TB_Folders_FilesTemp_GoFromEdit"},
};
// The remembered way back of a page (the two file folder pages share one).
int32_t EditPageSlot(int32_t Page) {
  return Page == gePageTempFolders ? gePageFileFolders : Page;
}

// Yields null both when the form has no such component and when it is of another class, so callers
// test the result before using it.
template <class T> T* Named(TFormMain& F, const char* Name) {
  return dynamic_cast<T*>(F.FindComponent(Str(Name)));
}

void SetButtonImage(TFormMain& F, const char* Name, int32_t Image) {
  if (auto* B = Named<TToolButton>(F, Name)) {
    B->ImageIndex = Image;
    B->Invalidate();
  }
}

// A name may belong to a menu item or to a control, so both casts are tried; a name that is not
// found matches neither and nothing happens.
void EnableNamed(TFormMain& F, const char* Name, bool On) {
  TComponent* C = F.FindComponent(Str(Name));
  if (auto* M = dynamic_cast<TMenuItem*>(C)) M->SetEnabled(On);
  if (auto* B = dynamic_cast<TControl*>(C)) B->SetEnabled(On);
}

// The popup of that name, made (and given to Owner when it has none) when
// the form lacks it.
TPopupMenu* EnsurePopup(TFormMain& F, const char* Name, TControl* Owner) {
  auto* PU = Named<TPopupMenu>(F, Name);
  if (!PU) {
    PU = new TPopupMenu(&F);
    // The name must be set for later lookups to find this popup; without it the next call would
    // make another one.
    PU->Name = Name;
    if (Owner && !Owner->PopupMenu()) Owner->SetPopupMenu(PU);
  }
  return PU;
}

TMenuItem* EnsureItem(TFormMain& F, TPopupMenu* PU, const char* Name, const char* Caption,
                      TNotifyEvent Run) {
  auto* M = Named<TMenuItem>(F, Name);
  if (!M) {
    M = NewItem(&F, Str(Caption), 0, nullptr, Str(Name));
    PU->Items()->Add(M);
  }
  // The handler is set on an entry that already existed as well, so menu items that came with the
  // form get the command too.
  M->OnClick = std::move(Run);
  return M;
}

// The folder table and list a folder tree serves.
struct TTreeLists {
  TMainStream_Info* Folders = nullptr;
  TMainStream_Info* List = nullptr;
};

TTreeLists ListsOfFolderTree(TFormMain& F, TTreeNT* Tree) {
  // Needed before the comparisons: a tree member that is itself null would otherwise equal a null
  // argument and yield tables for a tree that does not exist.
  if (!Tree) return {};
  // A folder tree appears beside its list and again on an editing page, and both lead to the same
  // pair of tables. FolderEditPageTrees holds files, links, registry keys and temporary files at 0
  // to 3.
  if (Tree == F.TreeFilesFoldersGridFiles || Tree == F.FolderEditPageTrees[0])
    return {&Info_FilesFolders, &Info_Files};
  if (Tree == F.TreeLinksFoldersGridLinks || Tree == F.FolderEditPageTrees[1])
    return {&Info_LinksFolders, &Info_Links};
  if (Tree == F.TreeRegsFoldersGridRegs || Tree == F.FolderEditPageTrees[2])
    return {&Info_RegsFolders, &Info_Regs};
  if (Tree == F.TreeFilesFoldersGridTempFiles || Tree == F.FolderEditPageTrees[3])
    return {&Info_TempFilesFolders, &Info_TempFiles};
  return {};
}

// The last level of a folder path.
Str LastLevel(const Str& Caption) {
  const std::string_view V = Caption.View();
  // "A\B\C" gives "C" and a text without a backslash is returned whole. A path ending in a
  // backslash gives an empty text, which FolderTreeDragDrop refuses.
  const size_t Cut = V.find_last_of('\\');
  return Cut == std::string_view::npos ? Caption : Str(std::string(V.substr(Cut + 1)).c_str());
}

// A folder counts as not being a file here, and so does a path whose attributes cannot be read.
bool IsFileFile(const Str& Path) {
  if (Path.Empty()) return false;
  const DWORD A = GetFileAttributesA(Path.c_str());
  return A != INVALID_FILE_ATTRIBUTES && !(A & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

// ---- Start-up ----

void TFormMain::BindItemDragDrop() {
  // The trees' and lists' bars first: the commands below bind their names.
  MakeItemPageBars(*this);
  for (TDrawGrid* G : {Grid_Files, Grid_TempFiles, Grid_Regs, Grid_Links, Grid_Executions}) {
    if (!G) continue;
    G->DragMode = dmAutomatic;
    G->OnStartDrag = [this](TObject* S, TDragObject& D) { Grid_FilesStartDrag(S, D); };
    G->OnDragOver = [this](TObject* S, TObject* Src, int32_t X, int32_t Y, bool& A) {
      Grid_FilesDragOver(S, Src, X, Y, A);
    };
  }
  for (TDrawGrid* G : {Grid_Files, Grid_TempFiles})
    if (G) G->OnDblClick = [this](TObject* S) { Grid_FilesDblClick(S); };
  // Hands out the times gathered when the drag began, so a check made during the drag need not
  // scan the selected rows again.
  ItemDragHost.DraggedExecutionTimes = [this] { return DraggedExecTimes; };
  // Folder trees: rows of their list and their own folders are dropped
  // here; the folders themselves may be dragged.
  std::vector<TTreeNT*> FolderTrees = {TreeFilesFoldersGridFiles, TreeFilesFoldersGridTempFiles,
                                       TreeLinksFoldersGridLinks, TreeRegsFoldersGridRegs};
  for (TTreeNT* T : FolderEditPageTrees) FolderTrees.push_back(T);
  for (TTreeNT* T : FolderTrees) {
    if (!T) continue;
    T->DragMode = dmAutomatic;
    T->OnStartDrag = [this, T](TObject*, TDragObject&) {
      // Predefined folders stay where they are.
      const TTreeLists L = ListsOfFolderTree(*this, T);
      // Predefined folders take the first rows of the table. With five of them, rows 0 to 4 cancel
      // the drag at once and row 5 may be dragged.
      const int32_t Row = FolderNodeRow(T, T->DragNode());
      if (!L.Folders || !L.Folders->Stream || !L.Folders->Stream->IsValidRow(Row) ||
          Row < PredefinedFolderRowCount(*L.Folders))
        T->EndDrag(false);
    };
    // An existing drag-over handler is kept, while the drop handler below is always replaced.
    if (!T->OnDragOver)
      T->OnDragOver = [this](TTreeNT* Tr, TObject* S, int32_t X, int32_t Y, bool& A) {
        TreeFilesFoldersGridFilesDragOver(Tr, S, X, Y, A);
      };
    T->OnDragDrop = [this](TTreeNT* Tr, TObject* S, int32_t X, int32_t Y) {
      FolderTreeDragDrop(Tr, S, X, Y);
    };
  }
  if (TreeTimesFoldersGridExecs)
    TreeTimesFoldersGridExecs->OnDragDrop = [this](TTreeNT* Tr, TObject* S, int32_t X, int32_t Y) {
      DropItemsOnExecutionTime(Tr, S, X, Y);
    };

  // Folder filters: the two entries of each list.
  for (const TFolderFilterList& L : kFolderLists) {
    // The loop's values are copied into the handlers, since these run long after the loop has
    // ended.
    const int32_t Kind = L.Kind;
    // The folder filter entries of the different lists share this one popup: the first round makes
    // it if the form lacks it, and later rounds find it by name.
    TPopupMenu* PU = Named<TPopupMenu>(*this, "PUFolderFilters");
    if (!PU) {
      PU = new TPopupMenu(this);
      PU->Name = "PUFolderFilters";
    }
    EnsureItem(*this, PU, L.Single, L.SingleCaption,
               [this, Kind](TObject*) { SetFolderFilterOn(Kind, true); });
    EnsureItem(*this, PU, L.All, "List all records",
               [this, Kind](TObject*) { SetFolderFilterOn(Kind, false); });
  }
  // Group filters: five entries per list; the groups tree re-applies its
  // list's filter when its node changes.
  for (int32_t List = 0; List < gfListCount; ++List) {
    const TGroupFilterList& G = kGroupLists[List];
    TTreeNT* Tree = this->*G.Tree;
    // Drops the trailing underscore, so "PUGroups_Files_" names the popup "PUGroups_Files" while
    // its entries keep the full prefix.
    const std::string PopupName = std::string(G.Prefix).substr(0, std::strlen(G.Prefix) - 1);
    TPopupMenu* PU = EnsurePopup(*this, PopupName.c_str(), nullptr);
    for (int32_t E = 0; E < 5; ++E) {
      const std::string Name = std::string(G.Prefix) + kGroupEntrySuffix[E];
      EnsureItem(*this, PU, Name.c_str(), kGroupEntryCaption[E],
                 [this, List, E](TObject*) { ChooseGroupFilter(List, E); });
    }
    if (Tree) {
      // The handler already on the tree is kept and runs first, so that attaching the filter does
      // not take away what the tree did before on a change of node.
      TTVChangedEvent Previous = Tree->OnChange;
      Tree->OnChange = [this, List, Previous](TObject* S, TTreeNTNode* N) {
        if (Previous) Previous(S, N);
        ApplyGroupFilter(List);
      };
    }
  }
  if (auto* B = Named<TToolButton>(*this, "TB_GroupsFilter_Files_All"))
    B->OnClick = [this](TObject* S) { TB_GroupsFilter_Files_AllClick(S); };

  // Link folder modes.
  for (int32_t Main = 0; Main < 2; ++Main) {
    TPopupMenu* PU = EnsurePopup(*this, kLinkModePopup[Main], nullptr);
    for (int32_t E = 0; E < 3; ++E) {
      const bool M = Main != 0;
      EnsureItem(*this, PU, kLinkModes[Main][E].Name, kLinkModes[Main][E].Caption,
                 [this, M, E](TObject*) { ChooseLinkFolderMode(M, E); });
    }
  }
  // Tells the tree code which link folders to show. The tree is tested for null first, as it could
  // otherwise match a member that is null as well.
  FolderTreeFilterOf = [this](TTreeNT* Tree) -> int32_t {
    if (Tree && Tree == TreeLinksFoldersGridLinks) return LinkFolderMode;
    if (Tree && Tree == FolderEditPageTrees[1]) return LinksMainFolderMode;
    return 0; // every folder
  };

  // The editing pages and back.
  const struct {
    const char* Name;
    int32_t Page;
    bool Back;
  } Jumps[] = {
      {"TB_Groups_Files_GoToEdit", gePageGroups, false},
      {"TB_Group_GoFromEdit", gePageGroups, true},
      {"TB_Folders_Files_GoToEdit", gePageFileFolders, false},
      {"TB_Folders_FilesTemp_GoToEdit", gePageTempFolders, false},
      {"TB_Folders_Files_GoFromEdit", gePageFileFolders, true},
      {"TB_Folders_FilesTemp_GoFromEdit", gePageTempFolders, true},
      {"TB_Folders_Links_GoToEdit", gePageLinkFolders, false},
      {"TB_Folders_Links_GoFromEdit", gePageLinkFolders, true},
      {"TB_Folders_Regs_GoToEdit", gePageRegKeys, false},
      {"TB_Folders_Regs_GoFromEdit", gePageRegKeys, true},
      {"TB_Images_GoFromEdit", gePageImages, true},
      // The folder and key editing items of the lists' menus.
      {"Editfilefolders1", gePageFileFolders, false},
      {"MUEditOutputDirectoriesLinks", gePageLinkFolders, false},
      {"MI_EditLinkFolders", gePageLinkFolders, false},
      {"EditOutputDirectoriesRegs", gePageRegKeys, false},
      {"MI_EditRegKeys", gePageRegKeys, false},
  };
  // Several names may lead to one page, because menus and toolbars each have their own way in. A
  // name the form does not know is passed over.
  for (const auto& J : Jumps) {
    const int32_t Page = J.Page;
    const bool Back = J.Back;
    const TNotifyEvent Run = [this, Page, Back](TObject*) {
      if (Back)
        GoFromEditPage(Page);
      else
        GoToEditPage(Page);
    };
    TComponent* C = FindComponent(Str(J.Name));
    if (auto* M = dynamic_cast<TMenuItem*>(C)) M->OnClick = Run;
    if (auto* B = dynamic_cast<TControl*>(C)) B->OnClick = Run;
    // The way back starts disabled, as there is no remembered page until GoToEditPage has
    // succeeded.
    if (Back) EnableNamed(*this, J.Name, false);
  }
  BindItemPageBars(*this);
}

// ---- Drags ----

void TFormMain::Grid_FilesStartDrag(TObject* Sender, TDragObject& Drag) {
  auto* G = dynamic_cast<TDrawGrid*>(Sender);
  if (!G) return;
  Drag.Multiple = G->SelectedRowCount() > 1;
  Drag.DragCursor = Drag.Multiple ? crMultiDrag : crDrag;
  // Cleared for each drag, whichever grid it starts from, so that times from an earlier drag of
  // executions cannot influence a later drop.
  DraggedExecTimes.clear();
  if (G == Grid_Executions && Info_Executions.Stream) {
    // The distinct times once, not at every move over the times tree.
    const int32_t f = Info_Executions.Stream->FieldIndexByName(Str("@FLD@ExecTimeI"));
    // Without the time column the list stays empty, though the drag itself goes on.
    if (f < 0) return;
    ScanSelectedRows(
        Info_Executions, 0,
        [&](TMFldStream* T, TGridSelScanInfo&, int32_t Row) {
          const int32_t V = T->GetInteger(f, Row);
          if (std::find(DraggedExecTimes.begin(), DraggedExecTimes.end(), V) ==
              DraggedExecTimes.end())
            DraggedExecTimes.push_back(V);
          return true;
        },
        0, 1, nullptr, 0, 0, Str(), Str(), Str(), Str(), Str());
  }
}

void TFormMain::Grid_FilesDragOver(TObject*, TObject*, int32_t, int32_t, bool& Accept) {
  Accept = true;
}

// Handles two kinds of drop: rows of the tree's own list are put into the target folder, and a
// folder of the same tree is moved beneath it. Other sources are ignored, and so is a drop that
// hits no node or a node without a valid row.
void TFormMain::FolderTreeDragDrop(TTreeNT* Tree, TObject* Source, int32_t X, int32_t Y) {
  if (!Tree || RefuseDuringItemCommand()) return;
  const TTreeLists L = ListsOfFolderTree(*this, Tree);
  if (!L.Folders || !L.Folders->Stream || !L.List) return;
  TMainStream_Info& Folders = *L.Folders;
  TTreeNTNode* Target = Tree->GetNodeAt(X, Y);
  if (!Target) return;
  // Everything the drop needs is read now: the change rebuilds the tree.
  const int32_t TargetRow = FolderNodeRow(Tree, Target);
  if (!Folders.Stream->IsValidRow(TargetRow)) return;
  const Str TargetKey = FolderRowKey(Folders, TargetRow);
  TDrawGrid* ListGrid = L.List == &Info_Files       ? Grid_Files
                        : L.List == &Info_TempFiles ? Grid_TempFiles
                        : L.List == &Info_Links     ? Grid_Links
                        : L.List == &Info_Regs      ? Grid_Regs
                                                    : nullptr;
  // The null test matters because ListGrid is null for an unknown list, and a null source would
  // then count as a match.
  if (Source && Source == ListGrid) {
    TMainStream_Info& List = *L.List;
    // The move is enclosed in a begin and end pair; keep both when adding an early return between
    // them.
    BeginTableUpdate(List);
    MoveSelectedToFolder(List, TargetKey);
    EndTableUpdate(List);
    return;
  }
  if (Source != Tree) return;
  TTreeNTNode* Dragged = Tree->DragNode();
  if (!Dragged) return;
  const int32_t Row = FolderNodeRow(Tree, Dragged);
  // The limit from the start of the drag is checked again here, so a predefined folder stays put
  // even if a drag of it gets this far.
  if (!Folders.Stream->IsValidRow(Row) || Row < PredefinedFolderRowCount(Folders)) return;
  const Str Key = FolderRowKey(Folders, Row);
  // Found again by its key: a folder whose row is gone is not moved.
  const int32_t Found = FindFolderRowByPath(Folders, Key);
  if (Found < 0) return;
  // Both paths are expanded before they are compared, so that the test does not depend on how each
  // was written in the table. A result other than zero refuses the move with a warning.
  const Str Expanded = ExpandFolderPath(Folders, Key);
  const Str TargetExpanded = ExpandFolderPath(Folders, TargetKey);
  if (ComparePathPrefix(TargetExpanded, Expanded, 0) != 0) {
    MsgWarning(Str("Warning"), Str("The specified folder can't be moved there."));
    return;
  }
  // The fields are copied before the edit, which needs the old values next to the new ones.
  const Str Name = Folders.Stream->GetStringByName(Str("Name"), Found);
  const Str Path = Folders.Stream->GetStringByName(Str("Value"), Found);
  const Str Desc = Folders.Stream->GetStringByName(Str("Desc"), Found);
  // The folder keeps its own last level (the node's caption may carry
  // more, such as the count of its items).
  const Str Caption = LastLevel(Path);
  if (Caption.Empty()) return;
  const std::string_view TK = TargetKey.View();
  // Avoids a doubled separator: target "A\" and folder "Sub" give "A\Sub", and so does target "A".
  const Str NewPath = !TK.empty() && (TK.back() == '\\' || TK.back() == '/')
                          ? TargetKey + Caption
                          : TargetKey + "\\" + Caption;
  // Dropping a folder on the parent it already has rebuilds its present path, so nothing is
  // edited. A difference in case alone counts as the same path.
  if (SameTextCi(NewPath, Path)) return;
  // Name and description are passed unchanged as both new and old values; the path is what
  // differs.
  EditFolderEntry(Folders, Found, Name, false, true, Desc, NewPath, Name, Desc, Path);
}

// Sets the selected executions to the time of the node under the mouse. Sources other than the
// executions grid are refused before the node is looked up.
void TFormMain::DropItemsOnExecutionTime(TTreeNT* Tree, TObject* Source, int32_t X, int32_t Y) {
  if (!Tree || Source != Grid_Executions || !Info_Executions.Stream || RefuseDuringItemCommand())
    return;
  TTreeNTNode* Node = Tree->GetNodeAt(X, Y);
  if (!Node) return;
  int32_t Time = NodeInteger(Node, tcBGL);
  // A node whose column gives a negative number falls back to the value kept in its Data.
  if (Time < 0) Time = static_cast<int32_t>(Node->Data);
  const TNodeRow NR = NodeRow(Node);
  const int32_t FGR = NR.Table ? NR.Table->GetInteger(tcFGR, NR.Row) : 0;
  // The final decision uses the times recorded when the drag started, together with the target's
  // time and the FGR value of its row, which is 0 when the node has no table.
  if (!AcceptExecutionDrop(Time, FGR, true, DraggedExecTimes)) return;
  BeginTableUpdate(Info_Executions);
  SetSelectedExecTimes(Info_Executions, Time);
  EndTableUpdate(Info_Executions);
  // The tree is brought up to date after the table's update has ended, and just for times with one
  // of these bits set. An installed hook replaces the built-in refresh.
  if (Time & 0x6060) {
    if (ItemDragsHost.RebuildExecutionTimesTree)
      ItemDragsHost.RebuildExecutionTimesTree();
    else
      RefreshExecutionTimesTree();
  }
}

void TFormMain::Grid_FilesDblClick(TObject* Sender) {
  auto* G = dynamic_cast<TDrawGrid*>(Sender);
  if (!G) return;
  POINT P;
  // The double-click event carries no position, so the cursor is read and converted from screen to
  // grid coordinates.
  GetCursorPos(&P);
  P = G->ScreenToClient(P);
  Grid_FilesDblClickAt(G, P.x, P.y);
}

void TFormMain::Grid_FilesDblClickAt(TDrawGrid* G, int32_t X, int32_t Y) {
  TMainStream_Info* T = G == Grid_Files       ? &Info_Files
                        : G == Grid_TempFiles ? &Info_TempFiles
                                              : nullptr;
  // The grid must be one of the two file grids, its table loaded and the preference for opening on
  // a double click switched on; otherwise the click does nothing here.
  if (!G || !T || !T->Stream || !GetExecFileOnDblClickSetting()) return;
  int32_t C = -1, R = -1;
  G->MouseToCell(X, Y, C, R);
  // Headers and clicks outside the cells are refused; the -1 start values fail this test too. With
  // several rows selected it would be unclear which file to open.
  if (C < G->FixedCols() || R < G->FixedRows() || G->SelectedRowCount() != 1) return;
  // The view must follow the grid's current row before DataRow is read, or the file of a formerly
  // selected row could be opened.
  UpdateViewFromGrid(*T, 0);
  const int32_t Row = T->Views[0].DataRow;
  if (!T->Stream->IsValidRow(Row)) return;
  const Str Stored = T->Stream->GetStringByName(Str("@FLD@FileIn"), Row);
  Str Resolved;
  ResolveProjectItemPath(Stored, Resolved);
  // Checked before opening so that the user sees which path is missing. The message shows the
  // stored text when resolving gave nothing.
  if (!IsFileFile(Resolved)) {
    MsgWarning(Str("Warning"), Str("The source file|n") + (Resolved.Empty() ? Stored : Resolved) +
                                   "|nis not present.");
    return;
  }
  if (ItemDragsHost.OpenDocument) {
    ItemDragsHost.OpenDocument(Resolved);
    return;
  }
  OpenDocumentWithShell(Resolved);
}

bool OpenDocumentWithShell(const Str& Path) {
  // The file itself with its "open" verb: nothing of it becomes a command
  // line.
  HWND Owner = Application && Application->MainForm ? Application->MainForm->Handle() : nullptr;
  // ShellExecute reports success with a value above 32; smaller values are error codes, not
  // handles.
  return reinterpret_cast<intptr_t>(ShellExecuteA(Owner, "open", Path.c_str(), nullptr, nullptr,
                                                  SW_SHOWNORMAL)) > 32;
}

// ---- Folder filters ----

void TFormMain::SetFolderFilterOn(int32_t Kind, bool On) {
  const TFolderFilterList* L = FolderFilterList(Kind);
  TMainStream_Info* T = ItemListTable(Kind);
  if (!L || !T) return;
  if (auto* M = Named<TMenuItem>(*this, L->Single)) M->SetChecked(On);
  if (auto* M = Named<TMenuItem>(*this, L->All)) M->SetChecked(!On);
  // Menu checks and button follow the choice even when the table has no stream yet, because the
  // return for that case comes after them.
  SetButtonImage(*this, L->Button, On ? 1 : 0);
  if (auto* B = Named<TToolButton>(*this, L->Button)) B->SetDown(On);
  if (!T->Stream) return;
  // Switched on before any folder was chosen: the list's folder column is
  // the one compared.
  if (T->Views[0].Filter.FolderField.Empty()) PrepareListFolderFilter(*T);
  SetViewListFilter(*T, 0, On);
  // The current row may have been hidden by the filter, so it is brought in line with what the
  // view now shows.
  if (IsViewListFiltered(T, 0)) SyncTableCurrentRow(*T);
}

bool TFormMain::FolderFilterOn(int32_t Kind) const {
  const TMainStream_Info* T = ItemListTable(Kind);
  return T && T->Views[0].Filter.FolderFilterOn;
}

// ---- Group filters ----

void TFormMain::TB_GroupsFilter_Files_AllClick(TObject*) {
  ChooseGroupFilter(gfFiles, 0);
}

// Checks one entry, unchecks the other four and applies the result. The mode is also set directly,
// so the choice works when the menu items are absent and ApplyGroupFilter has no check to read.
void TFormMain::ChooseGroupFilter(int32_t List, int32_t Entry) {
  if (List < 0 || List >= gfListCount || Entry < 0 || Entry > 4) return;
  const TGroupFilterList& G = kGroupLists[List];
  for (int32_t E = 0; E < 5; ++E)
    if (auto* M = Named<TMenuItem>(*this, (std::string(G.Prefix) + kGroupEntrySuffix[E]).c_str()))
      M->SetChecked(E == Entry);
  GroupFilters[List].Mode = GroupFilterModeOfEntry(Entry);
  ApplyGroupFilter(List);
}

void TFormMain::ApplyGroupFilter(int32_t List) {
  if (List < 0 || List >= gfListCount) return;
  const TGroupFilterList& G = kGroupLists[List];
  TGroupFilterState& S = GroupFilters[List];
  // The mode from the checks, where the menu has them.
  for (int32_t E = 0; E < 5; ++E)
    if (auto* M = Named<TMenuItem>(*this, (std::string(G.Prefix) + kGroupEntrySuffix[E]).c_str()))
      if (M->Checked()) {
        // If no entry is checked, the mode set earlier stays in force.
        S.Mode = GroupFilterModeOfEntry(E);
        // "PUGroups_Files_" names the button "TB_GroupsFilter_Files_Select".
        const std::string Button =
            "TB_GroupsFilter_" + std::string(G.Prefix).substr(9) + "Select";
        SetButtonImage(*this, Button.c_str(), E);
      }
  TTreeNT* Tree = this->*G.Tree;
  S.Caption = Str();
  S.Groups = Str();
  // Names are gathered from the selected node for modes 1, 2 and 12. Modes 0 and 16 need none, and
  // without a selected node both texts stay empty.
  if (S.Mode != 16 && S.Mode != 0 && Tree && Tree->Selected())
    CollectGroupNames(Tree->Selected(), S.Mode, S.Caption, S.Groups);
  // The caption is worked out before the table is looked at, so it is right even when no data is
  // loaded.
  S.Display = GroupFilterDisplay(S.Mode, S.Groups);
  if (ItemDragsHost.RefreshFilterCaptions) ItemDragsHost.RefreshFilterCaptions();
  TMainStream_Info& T = *G.Table;
  // The counter stops a nested call: should setting the filter lead back here for the same list,
  // the inner call ends after updating the captions.
  if (!T.Stream || S.Reentry > 0) return;
  ++S.Reentry;
  // Mode 16 switches the filter on with an empty group list, whereas mode 0 switches it off.
  const bool Changed = SetViewGroupFilter(T, 0, S.Groups, S.Mode != 0);
  --S.Reentry;
  if (Changed) SyncTableCurrentRow(T);
}

// ---- Link folder modes ----

void TFormMain::ChooseLinkFolderMode(bool MainPage, int32_t Entry) {
  if (Entry < 0 || Entry > 2) return;
  const int32_t M = MainPage ? 1 : 0;
  for (int32_t E = 0; E < 3; ++E)
    if (auto* I = Named<TMenuItem>(*this, kLinkModes[M][E].Name)) I->SetChecked(E == Entry);
  SetButtonImage(*this, kLinkModeButton[M], kLinkModes[M][Entry].Image);
  const int32_t V = kLinkModes[M][Entry].Value;
  // A choice by the user is written to the project and the trees are refreshed at the end. The
  // Apply methods below do neither, so their caller must see to the refresh.
  SetProjectSettingInt(Str(kLinkModeSetting[M]), V);
  (MainPage ? LinksMainFolderMode : LinkFolderMode) = V;
  RefreshLinksFolderTrees();
}

// Puts both modes back to the first entry, whose value is 1 in either row, without touching the
// project settings.
void TFormMain::ResetLinkFolderModes() {
  for (int32_t M = 0; M < 2; ++M) {
    for (int32_t E = 0; E < 3; ++E)
      if (auto* I = Named<TMenuItem>(*this, kLinkModes[M][E].Name)) I->SetChecked(E == 0);
    SetButtonImage(*this, kLinkModeButton[M], kLinkModes[M][0].Image);
  }
  LinkFolderMode = LinksMainFolderMode = 1;
}

void TFormMain::EnableLinkFolderModeButtons() {
  const bool On = IsPerMachineInstall();
  for (const char* B : kLinkModeButton) EnableNamed(*this, B, On);
}

namespace {

// The reverse of the Value column: 2 gives entry 1, 0 gives entry 2, and 1 or any other number
// gives entry 0.
int32_t LinkModeEntry(int32_t V) {
  return V == 2 ? 1 : V == 0 ? 2 : 0;
}

} // namespace

void TFormMain::ApplyLinkFolderMode(int32_t V) {
  const int32_t Entry = LinkModeEntry(V);
  for (int32_t E = 0; E < 3; ++E)
    if (auto* I = Named<TMenuItem>(*this, kLinkModes[0][E].Name)) I->SetChecked(E == Entry);
  SetButtonImage(*this, kLinkModeButton[0], kLinkModes[0][Entry].Image);
  // The value is taken from the table instead of V, so an unknown number such as 7 is kept as 1
  // and agrees with the checked entry.
  LinkFolderMode = kLinkModes[0][Entry].Value;
}

void TFormMain::ApplyLinksMainFolderMode(int32_t V) {
  const int32_t Entry = LinkModeEntry(V);
  for (int32_t E = 0; E < 3; ++E)
    if (auto* I = Named<TMenuItem>(*this, kLinkModes[1][E].Name)) I->SetChecked(E == Entry);
  SetButtonImage(*this, kLinkModeButton[1], kLinkModes[1][Entry].Image);
  LinksMainFolderMode = kLinkModes[1][Entry].Value;
}

// ---- The editing pages and back ----

bool TFormMain::GoToEditPage(int32_t Page) {
  if (Page < 0 || Page > gePageTempFolders) return false;
  // The present place has to be read before navigating, since navigation changes what is selected
  // in the main menu.
  const Str From =
      TreeMainMenu && TreeMainMenu->Selected() ? GetNodePath(TreeMainMenu->Selected()) : Str();
  // When navigation fails, the remembered path and the return button stay as they were.
  if (!NavigateToPath(Str(kEditPages[Page].Target))) return false;
  const int32_t Slot = EditPageSlot(Page);
  GoFromEditPaths[Slot] = From;
  EnableNamed(*this, kEditPages[Page].Return, true);
  return true;
}

bool TFormMain::GoFromEditPage(int32_t Page) {
  if (Page < 0 || Page > gePageTempFolders) return false;
  const int32_t Slot = EditPageSlot(Page);
  const Str Path = GoFromEditPaths[Slot];
  // The path is emptied before the jump, so one visit gives one way back; a second call finds
  // nothing and returns false.
  GoFromEditPaths[Slot] = Str();
  EnableNamed(*this, kEditPages[Page].Return, false);
  // The two file folder pages share a remembered path, so using it from either one disables the
  // return buttons of both.
  if (Slot == gePageFileFolders) {
    EnableNamed(*this, kEditPages[gePageFileFolders].Return, false);
    EnableNamed(*this, kEditPages[gePageTempFolders].Return, false);
  }
  return !Path.Empty() && NavigateToPath(Path);
}
