// The item pages' panel sizes: each panel the user resizes keeps its size
// in the panel-size preference, and with the lock preference on the tree
// panels of all item pages share one width and their group panels one
// height.
#include <algorithm>
#include <vector>

#include "project/utils/HostCalls.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/navigation/UZUD_181_Navigation.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/project/UZUD_181_PageSwitches.h"
#include "ui/main/project/UZUD_181_PanelHosts.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"

namespace {

enum TLock { lkNone, lkWidths, lkHeights };

// What a resize repaints besides the panel: the splitter beside it, which
// would otherwise keep its old place on the screen.
enum : uint8_t { rpNone = 0, rpSplitter = 1, rpCaptionTrees = 2 };

struct TPanelSlot {
  const char* Name;
  int32_t Slot;
  bool IsWidth;
  TLock Lock;
  uint8_t Repaint = rpNone;
  // The panel whose size is kept; null: the one resized.
  const char* Stored = nullptr;
};

const TPanelSlot PanelSlots[] = {
    {"Pnl_TreesFiles", 2, true, lkWidths},
    {"Pnl_TreesTempFiles", 7, true, lkWidths},
    {"Pnl_TreesLinks", 11, true, lkWidths},
    {"Pnl_TreesRegs", 15, true, lkWidths},
    {"Pnl_TreesInis", 19, true, lkWidths},
    {"Pnl_TreesExecs", 20, true, lkWidths},
    {"Pnl_TreesSpecialSystemChangesFolders", 39, true, lkWidths, rpSplitter},
    {"Pnl_TreeGroupsFiles", 5, false, lkHeights, rpSplitter | rpCaptionTrees},
    {"Pnl_TreeGroupsTempFiles", 10, false, lkHeights, rpSplitter},
    {"Pnl_TreeGroupsLinks", 14, false, lkHeights, rpSplitter},
    {"Pnl_TreeGroupsRegs", 18, false, lkHeights, rpSplitter},
    {"Pnl_TreeGroupsExecs", 34, false, lkHeights, rpSplitter},
    {"Pnl_TreeGroupsSpecialSystemChanges", 40, true, lkHeights, rpSplitter},
    {"Pnl_TypesGroups", 6, false, lkNone},
    // The properties panels of the item and variable pages.
    {"Pnl_Properties_File", 3, false, lkNone, rpSplitter},
    {"Pnl_Properties_Folder_Files", 4, false, lkNone, rpSplitter},
    {"Pnl_Properties_TempFiles", 8, false, lkNone, rpSplitter},
    {"Pnl_Properties_Folder_TempFiles", 9, false, lkNone, rpSplitter},
    {"Pnl_Properties_Link", 12, false, lkNone, rpSplitter},
    {"Pnl_Properties_Folder_Links", 13, false, lkNone, rpSplitter},
    {"Pnl_Properties_Regs", 16, false, lkNone, rpSplitter},
    {"Pnl_Properties_Folder_Regs", 17, false, lkNone, rpSplitter},
    {"Pnl_Properties_IniEntry", 24, false, lkNone, rpSplitter},
    {"Pnl_Properties_Execution", 25, false, lkNone, rpSplitter},
    {"Pnl_Properties_Folder_Files_Main", 21, false, lkNone, rpNone,
     "Pnl_Properties_Folder_Files_Main"},
    {"Pnl_Properties_Folder_FilesTemp_Main", 45, false, lkNone, rpNone,
     "Pnl_Properties_Folder_FilesTemp_Main"},
    {"Pnl_Properties_Folder_Links_Main", 22, false, lkNone, rpNone,
     "Pnl_Properties_Folder_Links_Main"},
    {"Pnl_Properties_Folder_Regs_Main", 23, false, lkNone, rpNone,
     "Pnl_Properties_Folder_Regs_Main"},
    {"Pnl_Properties_VARS_General", 26, false, lkNone, rpNone, "Pnl_Properties_VARS_General"},
    {"Pnl_Properties_VARS_Conditional", 27, false, lkNone, rpNone,
     "Pnl_Properties_VARS_Conditional"},
    {"Pnl_Properties_VARS_Expression", 28, false, lkNone, rpNone, "Pnl_Properties_VARS_Expression"},
    {"Pnl_Properties_VARS_Files", 29, false, lkNone, rpNone, "Pnl_Properties_VARS_Files"},
    {"Pnl_Properties_VARS_IniEntries", 30, false, lkNone, rpNone, "Pnl_Properties_VARS_IniEntries"},
    {"Pnl_Properties_VARS_Registry", 31, false, lkNone, rpNone, "Pnl_Properties_VARS_Registry"},
    {"Pnl_Properties_VARS_URL", 32, false, lkNone, rpNone, "Pnl_Properties_VARS_URL"},
    {"Pnl_Properties_VARS_Resources", 33, false, lkNone, rpNone, "Pnl_Properties_VARS_Resources"},
    {"Pnl_Properties_VARS_CABVAR", 35, false, lkNone, rpNone, "Pnl_Properties_VARS_CABVAR"},
    {"Pnl_Properties_ExtensionCab", 36, false, lkNone, rpNone, "Pnl_Properties_ExtensionCab"},
    {"Pnl_Properties_AdditionalCab", 37, false, lkNone, rpNone, "Pnl_Properties_AdditionalCab"},
    {"Pnl_Properties_SpecialSystemChanges", 38, false, lkNone, rpSplitter,
     "Pnl_Properties_SpecialSystemChanges"},
    // The dialogs' tree of the URL kinds of panels (read back by them).
    {"Pnl_Properties_DialogsTree", 44, true, lkNone},
};

const TPanelSlot* FindPanelSlot(const Str& Name) {
  for (const TPanelSlot& S : PanelSlots)
    if (Name == S.Name) return &S;
  return nullptr;
}

// Every splitter beside the panel repaints at its new place.
void RepaintSplitters(TControl* Panel) {
  TWinControl* Parent = Panel->Parent();
  if (!Parent) return;
  for (int32_t I = 0; I < Parent->ControlCount(); ++I)
    if (auto* S = dynamic_cast<TSplitter*>(Parent->Controls(I))) S->Invalidate();
}

} // namespace

void TFormMain::BindPanelSizes() {
  // Read once: a changed lock takes effect with the next start.
  LockItemPanels = GetLockItemsPanelsWSetting();
  for (const TPanelSlot& S : PanelSlots)
    BindItemPanelSize(dynamic_cast<TControl*>(FindComponent(Str(S.Name))));
}

bool TFormMain::BindItemPanelSize(TControl* Panel) {
  const TPanelSlot* S = Panel ? FindPanelSlot(Panel->Name) : nullptr;
  if (!S) return false;
  Panel->OnResize = [this, Panel, S](TObject*) {
    TControl* Stored = Panel;
    if (S->Stored) Stored = dynamic_cast<TControl*>(FindComponent(Str(S->Stored)));
    if (!StartupDone || !Stored) return;
    if (S->Repaint & rpSplitter) RepaintSplitters(Panel);
    if (S->Repaint & rpCaptionTrees)
      if (auto* C = dynamic_cast<TControl*>(FindComponent(Str("Pnl_CaptionTrees_Files"))))
        C->Invalidate();
    ItemPanelResized(Stored, S->Slot, S->IsWidth, S->Lock);
  };
  return true;
}

bool TFormMain::StoreItemPanelSize(TControl* Panel) {
  const TPanelSlot* S = Panel ? FindPanelSlot(Panel->Name) : nullptr;
  if (!S) return false;
  ItemPanelResized(Panel, S->Slot, S->IsWidth, S->Lock);
  return true;
}

void TFormMain::ItemPanelResized(TControl* Panel, int32_t Slot, bool IsWidth, int32_t Lock) {
  // Sizes before the start-up's end are the designer's: not kept.
  if (!StartupDone) return;
  StorePanelSize(Panel, Slot, IsWidth);
  if (Lock == lkNone || !LockItemPanels || PanelLockBusy) return;
  // Each sibling's own handler stores its size under its own slot; only
  // the panel the user moved hands its size on.
  PanelLockBusy = true;
  for (const TPanelSlot& S : PanelSlots) {
    if (S.Lock != Lock) continue;
    auto* P = dynamic_cast<TControl*>(FindComponent(Str(S.Name)));
    if (!P || P == Panel) continue;
    if (Lock == lkWidths)
      P->SetWidth(Panel->Width());
    else
      P->SetHeight(Panel->Height());
  }
  PanelLockBusy = false;
}

void TFormMain::PropertiesPanelResize(TWinControl* Panel, const TNotifyEvent& Previous) {
  if (!StartupDone || !Panel) return;
  // A bottom panel never grows over the properties above it.
  LimitBottomPanels(Panel);
  if (Previous) Previous(Panel);
}

// ---- Drops on the folder and execution-time trees ----

TItemDragHost ItemDragHost;

void ResetItemDragHost() {
  ItemDragHost = TItemDragHost{};
}

bool AcceptExecutionDrop(int32_t Mask, int32_t FGR, bool FromDrawGrid,
                         const std::vector<int32_t>& Times) {
  // Before and after an item's installation or uninstallation.
  constexpr int32_t ItemTimes = 0x6060, OtherTimes = 0xF1F;
  // The group nodes (none, "Installer", "Uninstaller") take no execution.
  if (!FromDrawGrid || Mask == 0 || Mask == 0xFF || Mask == 0xFF00 || FGR != 0) return false;
  const bool TargetItemTime = (Mask & ItemTimes) != 0;
  for (int32_t T : Times) {
    if (TargetItemTime && (T & OtherTimes)) return false;
    if (!TargetItemTime && (T & ItemTimes)) return false;
  }
  return true;
}

void TFormMain::TreeFilesFoldersGridFilesDragOver(TTreeNT*, TObject*, int32_t, int32_t,
                                                  bool& Accept) {
  Accept = true;
}

void TFormMain::TreeTimesFoldersGridExecsDragOver(TTreeNT* Tree, TObject* Source, int32_t X,
                                                  int32_t Y, bool& Accept) {
  TTreeNTNode* Node = Tree ? Tree->GetNodeAt(X, Y) : nullptr;
  const TNodeRow NR = NodeRow(Node);
  if (!Node || NR.Row < 0) {
    Accept = true;
    return;
  }
  const std::vector<int32_t> Times = ItemDragHost.DraggedExecutionTimes
                                         ? ItemDragHost.DraggedExecutionTimes()
                                         : std::vector<int32_t>{};
  Accept =
      AcceptExecutionDrop(NR.Table->GetInteger(tcBGL, NR.Row), NR.Table->GetInteger(tcFGR, NR.Row),
                          dynamic_cast<TDrawGrid*>(Source) != nullptr, Times);
}

void TFormMain::BindItemDrops() {
  BindItemSelection();
  BindItemLists();
  BindEmbeddedFonts();
  BindItemChanges();
  BindNewItems();
  if (NBPages) NBPages->OnPageChanged = [this](TObject* S) { NBPagesPageChanged(S); };
  PageChangeHost.ShowItemPropertiesPanel = [this](int32_t Page) {
    ShowItemPanelKeepingEdits(Page);
  };
  for (TTreeNT* T : {TreeFilesFoldersGridFiles, TreeFilesFoldersGridTempFiles,
                     TreeRegsFoldersGridRegs, TreeLinksFoldersGridLinks})
    if (T)
      T->OnDragOver = [this](TTreeNT* Tr, TObject* S, int32_t X, int32_t Y, bool& A) {
        TreeFilesFoldersGridFilesDragOver(Tr, S, X, Y, A);
      };
  for (TTreeNT* T : {TreeTimesFoldersGridExecs, TreeFoldersGridSpecialSystemChanges})
    if (T)
      T->OnDragOver = [this](TTreeNT* Tr, TObject* S, int32_t X, int32_t Y, bool& A) {
        TreeTimesFoldersGridExecsDragOver(Tr, S, X, Y, A);
      };
}

// ---- The notebook's page change ----

TPageChangeHost PageChangeHost;

void ResetPageChangeHost() {
  PageChangeHost = TPageChangeHost{};
  // The files' and temporary files' panel, unless it holds unapplied edits.
  PageChangeHost.ShowItemPropertiesPanel = ShowItemPanelKeepingEdits;
}

void TFormMain::NBPagesPageChanged(TObject*) {
  const int32_t Page = NavigationState.CurrentPageNumber;
  if (Page == 100 || Page == 101) HostNotify(PageChangeHost.ShowItemPropertiesPanel, Page);
  if (PageChangeHost.UpdatePendingFolderTrees) PageChangeHost.UpdatePendingFolderTrees();
}
