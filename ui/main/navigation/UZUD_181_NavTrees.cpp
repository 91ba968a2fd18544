// The main form's trees built from project data: which table feeds which
// slot and control, the pending rebuilds of hidden trees, and the services
// through which the panels and dialogs get the same folder trees.
#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <iterator>
#include <memory>
#include <unordered_map>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_order.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "sys/FilesUt.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/navigation/UZUD_181_FolderTrees.h"
#include "ui/main/navigation/UZUD_181_ItemTrees.h"
#include "ui/main/navigation/UZUD_181_NavDraw.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_BuildCommands.h"
#include "ui/main/project/UZUD_181_PageSwitches.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/vcl/ImgList.h"
#include "ui/vcl/Menus.h"

// A folder tree of a panel or dialog: its control (by id), the binding
// that makes its rows nodes, and its table.
struct TPanelFolderTree {
  uint32_t TreeId = 0;
  TTreeBinding Binding;
  TMFldStream* Table = nullptr;
  ~TPanelFolderTree() { delete Table; }
};

struct TNavTreesState {
  TImageList *FolderIcons = nullptr, *GroupsIcons = nullptr, *SystemIcons = nullptr;
  // By the panel's binding object (the panels pass its address).
  std::unordered_map<const void*, std::unique_ptr<TPanelFolderTree>> Panels;
  // Bindings made here for trees whose pages did not bind them.
  std::unordered_map<uint32_t, std::unique_ptr<TTreeBinding>> Own;
  // The grid cells' trees (condition, sub-extension, language-map) by id.
  std::unordered_map<uint32_t, std::unique_ptr<TTreeBinding>> CellTrees;
  // What the form replaced, given back when it goes: no service keeps
  // calling into a freed form.
  std::function<void()> PrevRefreshViews;
  ~TNavTreesState() {
    FolderTreeIcons = TFolderTreeIcons();
    PageChangeHost.UpdatePendingFolderTrees = nullptr;
    ProjectRoadHost.RefreshViewsAfterLoad = PrevRefreshViews;
    ControlServices.RebuildFoldersTree = nullptr;
    ControlServices.BuildFoldersTreeFromTable = nullptr;
    ControlServices.SelectFolderNodeByKey = nullptr;
    ControlServices.GetSelectedFolderKey = nullptr;
    ControlServices.BuildGroupsStructureTree = nullptr;
    ControlServices.BindMainWindowTree = nullptr;
  }
};

namespace {

const Str FoldersPopup("PUFolders");

int32_t ListId(TComponent* C) {
  return C ? static_cast<int32_t>(C->Id()) : 0;
}

// A small folder icon per image: the lists are never empty.
void FillWithFolderIcon(TImageList* List, int32_t Count) {
  SHFILEINFOA Info{};
  if (!SHGetFileInfoA("C:\\Folder", FILE_ATTRIBUTE_DIRECTORY, &Info, sizeof Info,
                      SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES) ||
      !Info.hIcon)
    return;
  HIMAGELIST L = List->Handle();
  // The icon is turned into the list's pixels once and copied inside the
  // list for the other images (each turning takes about a millisecond).
  const int32_t First = ImageList_AddIcon(L, Info.hIcon);
  const bool Slots =
      First >= 0 && Count > 1 && ImageList_SetImageCount(L, static_cast<UINT>(First + Count));
  for (int32_t I = First >= 0 ? 1 : 0; I < Count; ++I) {
    if (Slots && ImageList_Copy(L, First + I, L, First, ILCF_MOVE)) continue;
    // What a copy could not give, the icon gives.
    if (Slots)
      ImageList_ReplaceIcon(L, First + I, Info.hIcon);
    else
      ImageList_AddIcon(L, Info.hIcon);
  }
  DestroyIcon(Info.hIcon);
}

void CALLBACK FillFolderTreeIconsNow(HWND, UINT, UINT_PTR Id, DWORD) {
  KillTimer(nullptr, Id);
  for (int32_t List : {FolderTreeIcons.FolderIcons, FolderTreeIcons.GroupsIcons,
                       FolderTreeIcons.SystemIcons})
    if (auto* L = List > 0 ? dynamic_cast<TImageList*>(FindComponentById(uint32_t(List))) : nullptr)
      L->Count(); // runs its fill
}

// A popup menu's name when the menu is there (on the popup-menu form or
// this form), else empty: rows name no menu that does not exist.
Str PopupIfPresent(TComponent* Form, const char* Name) {
  for (TComponent* Owner : {ControlServices.PopupMenuForm.Get(), Form})
    if (Owner && dynamic_cast<TPopupMenu*>(Owner->FindComponent(Str(Name)))) return Str(Name);
  return Str();
}

} // namespace

void FillFolderTreeIconsWhenIdle() {
  SetTimer(nullptr, 0, 0, FillFolderTreeIconsNow);
}

TTreeNT* TFormMain::TypesGroupsTreeOfSlot(int32_t Slot) {
  switch (Slot) {
  // The setup types and groups page builds and reads its own tree.
  case 37: return nullptr;
  case 38: return Tree_GroupsFiles;
  case 39: return Tree_GroupsTempFiles;
  case 40: return Tree_GroupsLinks;
  case 41: return Tree_GroupsRegs;
  case 42: return Tree_GroupsExecs;
  case 43: return Tree_GroupsInis;
  case 50: return Tree_GroupsSpecialSystemChanges;
  default: return nullptr;
  }
}

void TFormMain::RebuildFolderSlot(int32_t Slot) {
  TTreeNT* Tree = nullptr;
  TMainStream_Info* Folders = nullptr;
  switch (Slot) {
  case 32: Tree = TreeFilesFoldersGridFiles, Folders = &Info_FilesFolders; break;
  case 35: Tree = TreeFilesFoldersGridTempFiles, Folders = &Info_TempFilesFolders; break;
  case 30: Tree = TreeLinksFoldersGridLinks, Folders = &Info_LinksFolders; break;
  case 31: Tree = TreeRegsFoldersGridRegs, Folders = &Info_RegsFolders; break;
  case 44: Tree = FolderEditPageTrees[0], Folders = &Info_FilesFolders; break;
  case 45: Tree = FolderEditPageTrees[3], Folders = &Info_TempFilesFolders; break;
  case 46: Tree = FolderEditPageTrees[1], Folders = &Info_LinksFolders; break;
  case 47: Tree = FolderEditPageTrees[2], Folders = &Info_RegsFolders; break;
  default: return;
  }
  if (!Folders->Stream) return;
  // A page tree its page did not bind gets a binding of its own.
  if (Tree && !TreeBinding(Tree) && NavTrees) {
    auto& B = NavTrees->Own[Tree->Id()];
    B = std::make_unique<TTreeBinding>();
    BindTree(Tree, B.get());
  }
  const int32_t Filter = FolderTreeFilterOf && Tree ? FolderTreeFilterOf(Tree) : ffAll;
  ::RebuildFoldersTree(Tree, *Folders, TTreeRef(Slot), Filter, Str(), FoldersPopup);
  // A list's tree marks again the folders its items lie in.
  TMainStream_Info* List = Slot == 32   ? &Info_Files
                           : Slot == 35 ? &Info_TempFiles
                           : Slot == 30 ? &Info_Links
                           : Slot == 31 ? &Info_Regs
                                        : nullptr;
  if (List) RefreshFolderTreeMarks(*List, 0);
}

void TFormMain::RebuildPendingFilesTree() {
  if (PendingFilesTree <= 0) return;
  RebuildFolderSlot(32);
  PendingFilesTree = 0;
}

void TFormMain::RebuildPendingTempFilesTree() {
  if (PendingTempFilesTree <= 0) return;
  RebuildFolderSlot(35);
  PendingTempFilesTree = 0;
}

void TFormMain::RebuildPendingFilesMainTree() {
  if (PendingFilesMainTree <= 0) return;
  RebuildFolderSlot(44);
  PendingFilesMainTree = 0;
}

void TFormMain::RebuildPendingTempFilesMainTree() {
  if (PendingTempFilesMainTree <= 0) return;
  RebuildFolderSlot(45);
  PendingTempFilesMainTree = 0;
}

void TFormMain::RefreshFilesFolderTrees() {
  ++PendingFilesTree;
  ++PendingFilesMainTree;
  RebuildPendingFilesTree();
  RebuildPendingFilesMainTree();
  BroadcastTreeUpdate();
}

void TFormMain::RefreshTempFilesFolderTrees() {
  ++PendingTempFilesTree;
  ++PendingTempFilesMainTree;
  RebuildPendingTempFilesTree();
  RebuildPendingTempFilesMainTree();
  BroadcastTreeUpdate();
}

namespace {

// Both trees of a list rebuilt inside one bulk update of the list's tree,
// then its change handler.
void RefreshListTrees(TFormMain& F, TTreeNT* Tree, int32_t ListSlot, int32_t PageSlot) {
  if (Tree) Tree->Items()->BeginUpdate();
  F.RebuildFolderSlot(ListSlot);
  F.RebuildFolderSlot(PageSlot);
  if (Tree) {
    Tree->Items()->EndUpdate();
    FireTreeChange(Tree);
  }
  BroadcastTreeUpdate();
}

} // namespace

void TFormMain::RefreshLinksFolderTrees() {
  RefreshListTrees(*this, TreeLinksFoldersGridLinks, 30, 46);
}

void TFormMain::RefreshRegsFolderTrees() {
  RefreshListTrees(*this, TreeRegsFoldersGridRegs, 31, 47);
}

void TFormMain::RefreshExecutionTimesTree() {
  TTreeNT* Tree = TreeTimesFoldersGridExecs;
  if (Tree) Tree->Items()->BeginUpdate();
  BuildExecutionTimesTree(Tree, TTreeRef(48), PopupIfPresent(this, "PUExecTimes"));
  RefreshFolderTreeMarks(Info_Executions, 0);
  if (Tree) {
    Tree->Items()->EndUpdate();
    FireTreeChange(Tree);
  }
}

void TFormMain::RefreshSpecialChangesTree() {
  TTreeNT* Tree = TreeFoldersGridSpecialSystemChanges;
  if (Tree) Tree->Items()->BeginUpdate();
  BuildSpecialChangesTree(Tree, TTreeRef(51), PopupIfPresent(this, "PUSpecialSystemChangesTree"));
  if (Tree) {
    Tree->Items()->EndUpdate();
    FireTreeChange(Tree);
  }
}

void TFormMain::RefreshTypesGroupsTrees() {
  for (const int32_t Slot : {37, 38, 39, 40, 41, 42, 43, 50}) {
    TTreeNT* Tree = TypesGroupsTreeOfSlot(Slot);
    if (Tree && !TreeBinding(Tree) && NavTrees) {
      auto& B = NavTrees->Own[Tree->Id()];
      B = std::make_unique<TTreeBinding>();
      BindTree(Tree, B.get());
    }
    BuildTypesGroupsTree(Tree, TTreeRef(Slot), Info_Types, Info_Groups,
                         PopupIfPresent(this, "PUTreeTypesGroups"));
  }
}

void TFormMain::RefreshProjectTrees() {
  for (const int32_t Slot : {32, 35, 30, 31, 44, 45, 46, 47}) RebuildFolderSlot(Slot);
  PendingFilesTree = PendingTempFilesTree = PendingFilesMainTree = PendingTempFilesMainTree = 0;
  RefreshExecutionTimesTree();
  RefreshSpecialChangesTree();
  RefreshTypesGroupsTrees();
}

void TFormMain::BindNavigationTrees() {
  NavTrees = std::make_shared<TNavTreesState>();
  // The lists take their icons from the shell when a tree first draws
  // with them or the program first waits for the user, whichever comes
  // first: the shell's first look-up is slow, and no folder tree shows at
  // start.
  auto* Folder = new TImageList(this);
  Folder->Name = "IL_FolderIcons";
  Folder->OnFill = [](TImageList& L) { FillWithFolderIcon(&L, 20); };
  auto* Groups = new TImageList(this);
  Groups->Name = "IL_GroupsIcons";
  Groups->OnFill = [](TImageList& L) { FillWithFolderIcon(&L, 14); };
  auto* System = new TImageList(this);
  System->Name = "IL_SystemIcons";
  System->SetShareImages(true);
  System->OnFill = [](TImageList& L) {
    SHFILEINFOA Info{};
    const auto H = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoA("C:\\", FILE_ATTRIBUTE_DIRECTORY, &Info, sizeof Info,
                       SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES));
    if (H) L.SetHandle(H);
  };
  NavTrees->FolderIcons = Folder;
  NavTrees->GroupsIcons = Groups;
  NavTrees->SystemIcons = System;
  FolderTreeIcons = {ListId(Folder), ListId(Groups), ListId(System)};

  // A folder tree's node stands for the folder row of its FGL.
  // A node made otherwise (no row of its own) keeps the plain rule: its
  // Data less 1.
  FolderNodeRowOf = [](TTreeNT*, TTreeNTNode* Node) -> int32_t {
    if (!Node) return -1;
    const TNodeRow NR = NodeRow(Node);
    if (NR.Row < 0 || NodeOfRow(NR.Table, NR.Row) != Node)
      return static_cast<int32_t>(Node->Data) - 1;
    return (NR.Table->GetInteger(tcType, NR.Row) & ftFolder) ? NR.Table->GetInteger(tcFGL, NR.Row)
                                                             : -1;
  };
  // A folder edit rebuilds the trees of its table.
  RebuildFoldersTree = [this](TMainStream_Info& Folders) {
    if (&Folders == &Info_FilesFolders)
      RefreshFilesFolderTrees();
    else if (&Folders == &Info_TempFilesFolders)
      RefreshTempFilesFolderTrees();
    else if (&Folders == &Info_LinksFolders)
      RefreshLinksFolderTrees();
    else if (&Folders == &Info_RegsFolders)
      RefreshRegsFolderTrees();
  };
  // The files pages' trees catch up when their page shows.
  PageChangeHost.UpdatePendingFolderTrees = [this] {
    RebuildPendingFilesTree();
    RebuildPendingTempFilesTree();
    RebuildPendingFilesMainTree();
    RebuildPendingTempFilesMainTree();
  };
  NavTrees->PrevRefreshViews = ProjectRoadHost.RefreshViewsAfterLoad;
  ProjectRoadHost.RefreshViewsAfterLoad = [this, Prev = ProjectRoadHost.RefreshViewsAfterLoad] {
    if (Prev) Prev();
    RefreshProjectTrees();
  };

  // The panels' and dialogs' folder trees.
  auto PanelTree = [this](TTreeNT* Tree, const void* Binding) -> TPanelFolderTree* {
    if (!NavTrees || !Tree || !Binding) return nullptr;
    auto& P = NavTrees->Panels[Binding];
    if (!P || P->TreeId != Tree->Id()) {
      P = std::make_unique<TPanelFolderTree>();
      P->TreeId = Tree->Id();
      BindTree(Tree, &P->Binding);
      if (!Tree->OnOwnerDraw)
        Tree->OnOwnerDraw = [](TTreeNT* T, TTreeNTNode* Node, HDC DC, bool& Handled, uint32_t State,
                               const RECT& R) {
          DrawNavigationNode(T, Node, DC, Handled, State, R);
        };
    }
    return P.get();
  };
  ControlServices.RebuildFoldersTree = [PanelTree](TControl* Control, TMainStream_Info* Store,
                                                   void* Binding, bool Mode, const Str& FolderText,
                                                   const Str&) {
    auto* Tree = dynamic_cast<TTreeNT*>(Control);
    TPanelFolderTree* P = PanelTree(Tree, Binding);
    if (!P || !Store) return;
    // The shortcut folders leave out the common ones unless the project
    // installs per machine.
    const int32_t Filter = Store == &Info_LinksFolders && Mode ? ffPrivate : ffAll;
    ::RebuildFoldersTree(Tree, *Store, TTreeRef(P->Table), Filter, Str(), FolderText);
  };
  ControlServices.BuildFoldersTreeFromTable =
      [PanelTree](TControl* Control, TMainStream_Info* FileTable, TMainStream_Info* Store,
                  const Str&, void* Binding) {
        auto* Tree = dynamic_cast<TTreeNT*>(Control);
        TPanelFolderTree* P = PanelTree(Tree, Binding);
        if (!P || !Store || !FileTable) return;
        BuildFolderItemTree(Tree, *FileTable, *Store, Str(), TTreeRef(P->Table));
      };
  ControlServices.SelectFolderNodeByKey = [this](const Str& Key, void* Binding) {
    if (!NavTrees) return false;
    auto It = NavTrees->Panels.find(Binding);
    if (It == NavTrees->Panels.end() || !It->second) return false;
    return ::SelectFolderNodeByKey(Key, TTreeRef(It->second->Table));
  };
  ControlServices.GetSelectedFolderKey = [](TControl* Control, Str& Key) {
    Key = ::GetSelectedFolderKey(dynamic_cast<TTreeNT*>(Control));
  };
  ControlServices.BuildGroupsStructureTree = [PanelTree](TControl* Control, TMFldStream& Types,
                                                         TMFldStream& Groups) {
    auto* Tree = dynamic_cast<TTreeNT*>(Control);
    TPanelFolderTree* P = PanelTree(Tree, Control);
    if (!P) return;
    BuildTypesGroupsTree(Tree, TTreeRef(P->Table), &Types, &Groups);
  };

  ControlServices.BindMainWindowTree = [this](TTreeNT* Tree, TMFldStream* Table, bool Standard) {
    if (!NavTrees || !Tree) return;
    auto& Cells = NavTrees->CellTrees;
    if (!Cells.count(Tree->Id())) {
      // The cells' trees come and go with their grids: bindings of freed
      // trees go first.
      for (auto It = Cells.begin(); It != Cells.end();)
        It = FindComponentById(It->first) ? std::next(It) : Cells.erase(It);
      auto& B = Cells[Tree->Id()];
      B = std::make_unique<TTreeBinding>();
      if (Standard)
        InitStandardTree(Tree);
      else
        Tree->OnChange = [this](TObject* S, TTreeNTNode* Node) { TreeViewChanged(S, Node); };
      BindTree(Tree, B.get());
      Tree->OnOwnerDraw = [](TTreeNT* T, TTreeNTNode* Node, HDC DC, bool& Handled, uint32_t State,
                             const RECT& R) { DrawNavigationNode(T, Node, DC, Handled, State, R); };
      Tree->OnExpanded = [this](TObject* S, TTreeNTNode* Node) { TreeViewExpanded(S, Node); };
      Tree->OnCollapsed = [this](TObject* S, TTreeNTNode* Node) { TreeViewCollapsed(S, Node); };
    }
    SetBindingTable(Tree, Table);
  };

  // The gallery's example projects.
  if (TMFldStream* Gallery = GetTreeTable(TTreeRef(8))) {
    Str Hidden;
    GetNoListExamplesSetting(Hidden);
    Str Init;
    CombinePath(BuilderProgramFolder(), Str("Init"), 0, Init);
    AddExampleProjects(*Gallery, Init, Hidden);
  }
}
