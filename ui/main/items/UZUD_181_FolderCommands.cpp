// The folder popup of the item lists' trees, its commands and the trees'
// selection handlers.
#include <windows.h>

#include <algorithm>

#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_order.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_changes.h"
#include "sys/FilesUt.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_FolderRefs.h"
#include "ui/main/items/UZUD_181_ItemBars.h"
#include "ui/main/items/UZUD_181_FolderTree.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/panels/UZUD_181_ItemDialogs.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_All.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/TreeNT.h"

namespace {

// The list a folder table's tree filters, and the list's folder column.
TMainStream_Info* ListOfFolderTable(const TMainStream_Info* Folders, TMainStream_Info* Files) {
  // Files replaces the project's own list only for the files' folder table; the other tables
  // ignore it. Any table that is not one of these four gives nullptr, so callers must test the
  // result.
  if (Folders == &Info_FilesFolders) return Files ? Files : &Info_Files;
  if (Folders == &Info_TempFilesFolders) return &Info_TempFiles;
  if (Folders == &Info_LinksFolders) return &Info_Links;
  if (Folders == &Info_RegsFolders) return &Info_Regs;
  return nullptr;
}

// Only the registry list keeps its folder in a key column. Every other list falls to the file
// column, so a new list with another column needs its own case here.
const char* FolderColumnOf(const TMainStream_Info* List) {
  return List == &Info_Regs ? "@FLD@RegKey" : "@FLD@FileDir";
}

// A node whose folder has a child of that relative kind ("..": 1, "...": 2).
bool HasRelativeChild(const TMainStream_Info& T, int32_t Row, int32_t Kind) {
  // Both sides are expanded before they are compared, because a stored value may name a folder by
  // reference. For a folder that expands to X, kind 1 looks for a row that expands to X\.. and
  // kind 2 for X\...
  const Str Path = ExpandFolderPath(T, FolderRowKey(T, Row));
  const Str Child = Path + (Kind == 2 ? "\\..." : "\\..");
  const int32_t V = T.Stream->FieldIndexByName(Str("Value"));
  for (int32_t R = 0; R < T.Stream->RowCount(); ++R)
    if (SamePath(ExpandFolderPath(T, T.Stream->GetString(V, R)), Child, 0)) return true;
  return false;
}

} // namespace

// ---- The popup ----

void TFormMain::PUFoldersPopup(TObject* Sender) {
  // The tree the popup opens on decides the context; a command run from a
  // tool button or a double click keeps the context it set.
  if (PUFolders && Sender)
    if (auto* Tree = dynamic_cast<TTreeNT*>(PUFolders->PopupComponent())) {
      // The kinds below 100 are the lists' trees and those from 100 the editing pages' trees. The
      // selection handlers and the pages' buttons set the same numbers, so a changed kind must
      // change in all of them.
      const struct {
        TTreeNT* Tree;
        int32_t Kind;
      } Trees[] = {{TreeFilesFoldersGridFiles, 1}, {TreeLinksFoldersGridLinks, 2},
                   {TreeRegsFoldersGridRegs, 3},   {TreeFilesFoldersGridTempFiles, 4},
                   {FolderEditPageTrees[0], 100},  {FolderEditPageTrees[1], 101},
                   {FolderEditPageTrees[2], 102},  {FolderEditPageTrees[3], 104},
                   {TreeTimesFoldersGridExecs, 5}, {TreeFoldersGridSpecialSystemChanges, 7}};
      // A tree that is not in the table leaves the context as it was.
      for (const auto& E : Trees)
        if (E.Tree && E.Tree == Tree) FileFolderTreeKind = E.Kind;
    }
  // Read after the context is settled, since the table depends on it. Expand all and Collapse all
  // are left out of the loop below, so they stay visible when the context has no folder table.
  TMainStream_Info* T = GetFolderContextTable();
  const bool Any = T && T->Stream;
  for (TMenuItem* M :
       {MIFoldersNewItem, MIFoldersEdititem, MIFoldersMove, MIFoldersRemove,
        MIFolders_Relative_Separator, MIFolders_AddUpper, MIFolders_AddRoot, Installationorder1})
    if (M) M->SetVisible(Any);
  if (!Any) return;
  const bool Keys = T == &Info_RegsFolders;
  MIFoldersNewItem->SetCaption(Str(Keys ? "Add new key" : "Add new folder"));
  MIFoldersEdititem->SetCaption(Str(Keys ? "Edit key" : "Edit folder"));
  MIFoldersRemove->SetCaption(Str(Keys ? "Remove key" : "Remove folder"));
  // Predefined folders are the first rows of their table. With 2 of them, rows 0 and 1 are
  // predefined and row 2 is the user's own; a row of -1, nothing selected, is neither, so Move,
  // Remove and Edit are disabled.
  const int32_t Row = SelectedFolderRow();
  const int32_t Predefined = PredefinedFolderRowCount(*T);
  const bool Own = Row >= Predefined;
  MIFoldersMove->SetEnabled(Own);
  MIFoldersRemove->SetEnabled(Own);
  MIFoldersEdititem->SetEnabled(Own);
  // A predefined folder may be a parent and may have an installation order, so these two need only
  // a selected row.
  MIFoldersNewItem->SetEnabled(Row >= 0);
  Installationorder1->SetEnabled(Row >= 0);
  // Relative folders are offered for the installed files alone, in the list's tree and on its
  // page; temporary files, links and keys hide them.
  const bool Files = FileFolderTreeKind == 1 || FileFolderTreeKind == 100;
  for (TMenuItem* M : {MIFolders_Relative_Separator, MIFolders_AddUpper, MIFolders_AddRoot})
    M->SetVisible(Files);
  const bool IsPredefined = Row >= 0 && Row < Predefined;
  // An upper folder goes below a predefined folder or below another "..", so a chain such as
  // X\..\.. can be built one step at a time. A second ".." under the same parent is refused. The
  // row test comes first, so no key is read for row -1.
  MIFolders_AddUpper->SetEnabled(Row >= 0 && !HasRelativeChild(*T, Row, 1) &&
                                 (IsPredefined || FolderRowRelativeKind(*T, Row) == 1));
  // Unlike "..", a "..." entry is allowed directly below a predefined folder only, and once.
  MIFolders_AddRoot->SetEnabled(Row >= 0 && !HasRelativeChild(*T, Row, 2) && IsPredefined);
}

void TFormMain::MIFoldersNewItemClick(TObject*) {
  // Additions pass -1 as the row and the selected folder as the last argument, the parent;
  // commands on an existing folder pass its row and -1 last.
  EditFolderCommand(2, -1, Str(), SelectedFolderRow());
}

void TFormMain::MIFoldersEdititemClick(TObject*) {
  // A tool button or a double click reaches this without the menu having opened, so the enabled
  // states may belong to an earlier selection. Running the popup code with no sender recomputes
  // them for the current row and leaves the context alone.
  PUFoldersPopup(nullptr);
  if (!MIFoldersEdititem || !MIFoldersEdititem->Enabled()) return;
  TMainStream_Info* T = GetFolderContextTable();
  const int32_t Row = SelectedFolderRow();
  if (!T || Row < 0) return;
  // A relative folder, whose kind is not 0, is edited with command 9 and an ordinary one with
  // command 1.
  EditFolderCommand(FolderRowRelativeKind(*T, Row) ? 9 : 1, Row, Str(), -1);
}

void TFormMain::TreeFilesFoldersGridFilesDblClick(TObject* Sender) {
  // Shared by the four lists' folder trees. It sets no context itself and relies on the one the
  // tree's selection handler stored; the pages' trees have their own handler, which sets it first.
  MIFoldersEdititemClick(Sender);
}

void TFormMain::MIFoldersMoveClick(TObject*) {
  // Refreshes the enabled states as for Edit, so predefined folders cannot be moved.
  PUFoldersPopup(nullptr);
  if (!MIFoldersMove || !MIFoldersMove->Enabled()) return;
  EditFolderCommand(4, SelectedFolderRow(), Str(), -1);
}

void TFormMain::MIFolders_AddUpperClick(TObject*) {
  EditFolderCommand(10, -1, Str(".."), SelectedFolderRow());
}

void TFormMain::MIFolders_AddRootClick(TObject*) {
  EditFolderCommand(10, -1, Str("..."), SelectedFolderRow());
}

void TFormMain::MIFoldersRemoveClick(TObject*) {
  PUFoldersPopup(nullptr);
  // The refusal test runs last, so it is not reached when the item is disabled, as for a
  // predefined folder.
  if (!MIFoldersRemove || !MIFoldersRemove->Enabled() || RefuseDuringItemCommand()) return;
  TMainStream_Info* T = GetFolderContextTable();
  const int32_t Row = SelectedFolderRow();
  if (!T || Row < 0) return;
  const Str Key = FolderRowKey(*T, Row);
  const bool Keys = T == &Info_RegsFolders;
  const Str Text = Keys ? Str("This command will remove the selected key:|n") + Key +
                              "|nwith the included values and subkeys.|n|nDo you want to "
                              "continue with it ?"
                        : Str("This command will remove the selected folder:|n") + Key +
                              "|nwith the included files and folders.|n|nDo you want to "
                              "continue with it ?";
  // Any answer but yes leaves the project untouched.
  if (!MsgAskYesNo(Str(Keys ? "Confirm key deletion." : "Confirm folder deletion."), Text)) return;
  // The folder's contents go with it. In the pages' test, removing the Vendor key takes the key
  // table from 2 rows to 1 and the registry list from 1 row to 0.
  RemoveFolderEntry(*T, Row);
}

void TFormMain::Installationorder1Click(TObject*) {
  TMainStream_Info* T = GetFolderContextTable();
  const int32_t Row = SelectedFolderRow();
  if (!T || Row < 0) return;
  const int32_t F = T->Stream->FieldIndexByName(Str("@FLD@InstIx"));
  if (F < 0) return;
  // Order carries the current number into the question and the new one out. A cancelled question
  // returns before anything is written.
  int32_t Order = T->Stream->GetInteger(F, Row);
  if (!AskInstallOrder(Order)) return;
  T->Stream->SetInteger(F, Row, Order);
  // Called after the new number is stored, so that what depends on the order can read it from the
  // row.
  FolderInstallIndexChanged(*T, Row);
}

void TFormMain::MIFolder_ExpandAllClick(TObject*) {
  if (TTreeNT* Tree = GetFolderContextTree()) Tree->FullExpand();
}

void TFormMain::MIFolder_CollapseAllClick(TObject*) {
  if (TTreeNT* Tree = GetFolderContextTree()) Tree->FullCollapse();
}

// ---- The trees' selection ----

void TFormMain::Tree_FileFolders_GridFilesChange(TTreeNT* Tree, TTreeNTNode* Node) {
  // The context is set before the node is tested, so even a change to no node moves the folder
  // commands to this tree.
  const struct {
    TTreeNT* Tree;
    int32_t Kind;
  } Trees[] = {{TreeFilesFoldersGridFiles, 1},
               {TreeLinksFoldersGridLinks, 2},
               {TreeRegsFoldersGridRegs, 3},
               {TreeFilesFoldersGridTempFiles, 4}};
  for (const auto& E : Trees)
    if (E.Tree && E.Tree == Tree) FileFolderTreeKind = E.Kind;
  TMainStream_Info* Folders = GetFolderContextTable();
  if (!Node || !Folders || !Folders->Stream) return;
  // A node that stands for no valid table row changes neither the filter nor the selection.
  const int32_t Row = FolderNodeRow(Tree, Node);
  if (!Folders->Stream->IsValidRow(Row)) return;
  TMainStream_Info* List = ListOfFolderTable(Folders, nullptr);
  if (List && List->Stream) {
    // The filter's column is looked up on first use only; afterwards the stored name and index are
    // reused.
    TFilterInfo& F = List->Views[0].Filter;
    if (F.FolderField.Empty()) {
      F.FolderField = Str(FolderColumnOf(List));
      F.FolderFieldIndex = List->Stream->FieldIndexByName(F.FolderField);
    }
    SetListFolderFilter(*List, 0, FolderRowKey(*Folders, Row), 0, 0,
                        FilterCaptionLabel(*this, List));
    if (IsViewListFiltered(List, 0)) SyncTableCurrentRow(*List);
  }
  // Done even where the table has no list to filter, so the folder table's selection follows the
  // tree.
  SelectTableRows(*Folders, Row, Row, 0);
}

void TFormMain::Tree_ExecTimesChange(TTreeNT*, TTreeNTNode* Node) {
  FileFolderTreeKind = 5;
  if (!Node || !Info_Executions.Stream) return;
  // The node's time code: in its tree row's BGL where the tree is built
  // from its table, else its Data. The executions list shows its
  // "selected" column only for the end page's times and "wait" only for
  // times that run a program after the installer's start.
  int32_t Time = NodeInteger(Node, tcBGL);
  // A negative value means the tree row has no time code. A result of zero or less from both
  // sources leaves the list's filter as it was.
  if (Time < 0) Time = static_cast<int32_t>(Node->Data);
  if (Time <= 0) return;
  ShowTableColumn(Info_Executions, Str("@FLD@ExecSelected"), (Time & 0x10) != 0);
  // The mask clears 0x20, 0x40, 0x2000 and 0x4000. A time of 0x40 leaves 0 and hides the wait
  // column, while 0x10 survives and shows both columns.
  ShowTableColumn(Info_Executions, Str("@FLD@ExecWait"), (Time & ~0x6060) != 0);
  // A linked file's node, below its time's node, stands on that time and
  // that file.
  const bool FileNode = Node->Parent() && NodeInteger(Node->Parent(), tcBGL) == Time;
  // A missing file number becomes 0, the same value a time's own node passes, meaning no
  // particular file.
  const int32_t FileId = FileNode ? std::max(NodeInteger(Node, tcFGR), 0) : 0;
  PrepareListFolderFilter(Info_Executions, FileId);
  SetListFolderFilter(Info_Executions, 0, Node->Text(), Time, FileId,
                      FilterCaptionLabel(*this, &Info_Executions));
  if (IsViewListFiltered(&Info_Executions, 0)) SyncTableCurrentRow(Info_Executions);
}

void TFormMain::Tree_SpecialSystemChangesChange(TTreeNT*, TTreeNTNode* Node) {
  FileFolderTreeKind = 7;
  if (!Node || Node->Text().Empty() || !Info_SpecialSystemChanges.Stream) return;
  PrepareListFolderFilter(Info_SpecialSystemChanges);
  // Here the node's text itself is the filter value, not the key of a folder row; hence the test
  // for empty text above.
  SetListFolderFilter(Info_SpecialSystemChanges, 0, Node->Text(), 0, 0,
                      FilterCaptionLabel(*this, &Info_SpecialSystemChanges));
}

void TFormMain::Tree_FolderEditPageChange(TTreeNT* Tree, TTreeNTNode* Node) {
  // Kinds, Tables and FolderEditPageTrees share one index: 0 files, 1 links, 2 registry keys, 3
  // temporary files. The last has kind 104, not 103, so the kind cannot be computed from the
  // index.
  const int32_t Kinds[4] = {100, 101, 102, 104};
  TMainStream_Info* const Tables[4] = {&Info_FilesFolders, &Info_LinksFolders, &Info_RegsFolders,
                                       &Info_TempFilesFolders};
  TMainStream_Info* Folders = nullptr;
  for (int32_t I = 0; I < 4; ++I)
    if (FolderEditPageTrees[I] && FolderEditPageTrees[I] == Tree) {
      // The table comes from the tree that changed, not from the current context, which may belong
      // to another tree while this one is hidden.
      Folders = Tables[I];
      // A page's tree rebuilt behind another page (every folder edit
      // rebuilds both trees of its table) leaves the folder commands on
      // the tree the user works in.
      if (Tree->Showing()) FileFolderTreeKind = Kinds[I];
    }
  if (!Node || !Folders || !Folders->Stream) return;
  const int32_t Row = FolderNodeRow(Tree, Node);
  if (!Folders->Stream->IsValidRow(Row)) return;
  if (Folders == &Info_LinksFolders) SyncTableCurrentRow(Info_Links);
  if (Folders == &Info_RegsFolders) SyncTableCurrentRow(Info_Regs);
  // The row is selected before its panel is shown, because the panel is to show this folder's
  // values.
  SelectTableRows(*Folders, Row, Row, 1);
  if (Folders == &Info_FilesFolders) ShowFolderFilesPanel();
  if (Folders == &Info_LinksFolders) ShowFolderLinksPanel();
  if (Folders == &Info_RegsFolders) ShowFolderRegistryPanel();
  if (Folders == &Info_TempFilesFolders) ShowFolderTempFilesPanel();
}

// ---- Start-up ----

void TFormMain::BindFolderTrees() {
  // Created once; a repeated call keeps the log with its entries.
  if (!FolderRenameLog) FolderRenameLog = std::make_shared<TChangesDone>();
  SetupFolderReferences();
  SetupItemDescribers();
  WatchInstallModeColumn();
  // A row a setter changed while its list's panel shows it: the panel
  // reloads it after the pass.
  FolderRefsHost.RowChanged = [](TMainStream_Info& T, int32_t Row) {
    // These are property panel pages, not folder kinds: 101 is the temporary files' panel here but
    // the links page's tree in the folder context. Tables other than the two files lists all go to
    // 102.
    const int32_t Page = &T == &Info_Files ? 100 : &T == &Info_TempFiles ? 101 : 102;
    if (TPropertiesPanel* P = PanelForPage(Page)) MarkStaleIfSelected(P, Row);
  };
  FolderRefsHost.RowsDeleted = [this] {
    if (!StartupDone) StartupDone = true;
  };
  // The menu is built once, while the trees below are bound on each call. BindFolderEditPages
  // hands this same menu to the pages' trees, so it has to run after this.
  if (!PUFolders) {
    PUFolders = new TPopupMenu(this);
    PUFolders->Name = "PUFolders";
    // The order of the rows is the order in the menu. Field receives the created item, which the
    // popup code uses to show, caption and enable it.
    struct {
      const char* Name;
      const char* Caption;
      void (TFormMain::*Handler)(TObject*);
      TMenuItem** Field;
    } const Items[] = {
        {"MIFoldersNewItem", "Add new folder", &TFormMain::MIFoldersNewItemClick,
         &MIFoldersNewItem},
        {"MIFoldersEdititem", "Edit folder", &TFormMain::MIFoldersEdititemClick,
         &MIFoldersEdititem},
        {"MIFoldersMove", "Move", &TFormMain::MIFoldersMoveClick, &MIFoldersMove},
        {"MIFolders_Relative_Separator", "-", nullptr, &MIFolders_Relative_Separator},
        {"MIFolders_AddUpper", "Add relative upper folder", &TFormMain::MIFolders_AddUpperClick,
         &MIFolders_AddUpper},
        {"MIFolders_AddRoot", "Add relative root folder", &TFormMain::MIFolders_AddRootClick,
         &MIFolders_AddRoot},
        {"MIFoldersRemove", "Remove folder", &TFormMain::MIFoldersRemoveClick, &MIFoldersRemove},
        {"Installationorder1", "Installation order", &TFormMain::Installationorder1Click,
         &Installationorder1},
        {"MIFolder_ExpandAll", "Expand all", &TFormMain::MIFolder_ExpandAllClick,
         &MIFolder_ExpandAll},
        {"MIFolder_CollapseAll", "Collapse all", &TFormMain::MIFolder_CollapseAllClick,
         &MIFolder_CollapseAll},
    };
    for (const auto& It : Items) {
      auto* M = new TMenuItem(this);
      M->Name = It.Name;
      M->SetCaption(Str(It.Caption));
      // The handler is copied into the closure because the table is gone when this block ends. The
      // separator has none and gets no click handler.
      if (It.Handler) M->OnClick = [this, H = It.Handler](TObject* S) { (this->*H)(S); };
      PUFolders->Items()->Add(M);
      *It.Field = M;
    }
    PUFolders->OnPopup = [this](TObject* S) { PUFoldersPopup(S); };
  }
  for (TTreeNT* T : {TreeFilesFoldersGridFiles, TreeFilesFoldersGridTempFiles,
                     TreeLinksFoldersGridLinks, TreeRegsFoldersGridRegs}) {
    if (!T) continue;
    T->SetPopupMenu(PUFolders);
    T->OnDblClick = [this](TObject* S) { TreeFilesFoldersGridFilesDblClick(S); };
  }
  for (TTreeNT* T : {TreeFilesFoldersGridFiles, TreeFilesFoldersGridTempFiles,
                     TreeLinksFoldersGridLinks, TreeRegsFoldersGridRegs})
    if (T)
      SetTreeChangeCallback(T, [this](TTreeNT* Tree, TTreeNTNode* Node) {
        Tree_FileFolders_GridFilesChange(Tree, Node);
      });
  // The times' and special changes' trees get only a selection handler here, neither the folder
  // menu nor the double click that edits a folder.
  if (TreeTimesFoldersGridExecs)
    SetTreeChangeCallback(TreeTimesFoldersGridExecs, [this](TTreeNT* Tree, TTreeNTNode* Node) {
      Tree_ExecTimesChange(Tree, Node);
    });
  if (TreeFoldersGridSpecialSystemChanges)
    SetTreeChangeCallback(
        TreeFoldersGridSpecialSystemChanges,
        [this](TTreeNT* Tree, TTreeNTNode* Node) { Tree_SpecialSystemChangesChange(Tree, Node); });
}
