// The display settings of the preferences as the main window shows them:
// each change re-applied at once (panels, columns, grid lines, colours),
// the procedures panel shown or hidden without a restart, and the panel
// sizes stored by their panels brought back at start-up.
#include <windows.h>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_All.h"

namespace {

// The seven lists of the items-to-install pages.
TMainStream_Info* const ItemLists[] = {&Info_Files,      &Info_TempFiles,
                                       &Info_Links,      &Info_Regs,
                                       &Info_Executions, &Info_IniEntries,
                                       &Info_SpecialSystemChanges};

void RepaintGrid(TMainStream_Info& T) {
  if (auto* G = dynamic_cast<TDrawGrid*>(T.Grid); G && G->HandleAllocated()) G->Invalidate();
}

// Hidden columns keep their widths: shown again, they come back as they
// were.
void ShowConditionColumns(bool Show) {
  for (TMainStream_Info* T : ItemLists) {
    if (!T->Stream) continue;
    for (const char* Name : {"@FLD@OS", "@FLD@Lng", "@FLD@Condition"})
      ShowTableColumn(*T, Str(Name), Show);
    RepaintGrid(*T);
  }
}

// Bit 0 of the setting: horizontal lines (a cell's bottom edge); bit 1:
// vertical lines (its right edge).
void ApplyGridLines(int32_t Lines) {
  const uint32_t Edges = ((Lines & 1) ? 2u : 0u) | ((Lines & 2) ? 1u : 0u);
  for (TMainStream_Info* T : ItemLists) {
    T->CellFrameEdges = (T->CellFrameEdges & ~3u) | Edges;
    RepaintGrid(*T);
  }
}

// Every table grid whose window exists.
void RepaintTableGrids(TWinControl* Parent) {
  for (int32_t I = 0; Parent && I < Parent->ControlCount(); ++I) {
    TControl* C = Parent->Controls(I);
    if (auto* G = dynamic_cast<TItemGrid*>(C); G && G->HandleAllocated()) G->Invalidate();
    if (auto* W = dynamic_cast<TWinControl*>(C)) RepaintTableGrids(W);
  }
}

void RepaintAll(TFormMain& F) {
  if (F.HandleAllocated())
    RedrawWindow(F.WindowHandle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

// The item panels show their Apply and Cancel buttons as the setting
// has them: shown again, or, with edits pending, once those are settled.
void ReshowItemPanels() {
  for (int32_t Page : {100, 101, 102, 103, 104, 105}) {
    TPropertiesPanel* P = PanelForPage(Page);
    if (!P) continue;
    if (P->HasPendingChanges() || !P->ReshowStale)
      ++P->StaleCounter;
    else
      P->ReshowStale(P);
  }
}

} // namespace

void TFormMain::ShowProceduresPanel(bool On) {
  ShowProceduresPanelToggles(On);
  if (!PnlLeftHelp || PnlLeftHelp->Visible() == On) return;
  // The page side keeps its place while the left side changes.
  if (MainSplit && MainSplit->OnBeginMove) MainSplit->OnBeginMove(MainSplit);
  if (On) {
    PnlLeftHelp->SetVisible(true);
    if (!SplitterLeftHelp) {
      SplitterLeftHelp = CreateMainLeftSplitter(this, PnlLeftHelp);
      SplitterLeftHelp->Name = "SplitterLeftHelp";
    }
  } else {
    if (SplitterLeftHelp) {
      FreeComponent(SplitterLeftHelp);
      SplitterLeftHelp = nullptr;
    }
    PnlLeftHelp->SetVisible(false);
  }
  if (MainSplit && MainSplit->OnEndMove) MainSplit->OnEndMove(MainSplit);
}

void TFormMain::ReapplyDisplayPreference(int32_t Which) {
  const int32_t V = DisplayPreferenceCache[Which];
  switch (Which) {
  case dpAlwaysUseApply: ReshowItemPanels(); break;
  case dpShowPrcPanels: ShowProceduresPanel(V != 0); break;
  case dpShowFileIcons:
    RepaintGrid(Info_Files);
    RepaintGrid(Info_TempFiles);
    break;
  case dpHideCondCols: ShowConditionColumns(V == 0); break;
  case dpGridLines: ApplyGridLines(V); break;
  case dpSelRowFG:
    ControlServices.GridSelectionTextColor = TColor(V & 0xFFFFFF);
    RepaintTableGrids(this);
    break;
  case dpSelRowBG:
    ControlServices.GridSelectionColor = TColor(V & 0xFFFFFF);
    RepaintTableGrids(this);
    break;
  case dpShortcutBarBG:
    if (OutlookMenu) OutlookMenu->Invalidate();
    RepaintAll(*this);
    break;
  case dpItemsGridBG:
    ControlServices.BarColor = TColor(V & 0xFFFFFF);
    RepaintAll(*this);
    break;
  default: break;
  }
}

void TFormMain::BindDisplayPreferences() {
  // Whatever re-applies other settings (the help panels' layout) goes on.
  auto Previous = PreferencesHost.ReapplyDisplayPreference;
  PreferencesHost.ReapplyDisplayPreference = [this, Previous](TDisplayPreference Which) {
    if (Previous) Previous(Which);
    ReapplyDisplayPreference(Which);
  };
  // Settings whose value is 0, or whose value a start before this one
  // applied, are not re-applied by the preferences: the lists, the
  // selection and the bars take them here.
  for (TDisplayPreference D : {dpHideCondCols, dpGridLines, dpSelRowFG, dpSelRowBG, dpItemsGridBG}) {
    DisplayPreferenceCache[D] = ReadDisplayPreference(D);
    ReapplyDisplayPreference(D);
  }
}

namespace {

// The panels whose size the preference keeps, each with its slot and the
// size it takes when nothing is stored (0: the size the window's layout
// gave it). Slots 4, 9, 13 and 17 are only stored; 42 to 44 are brought
// back by their owners.
const struct {
  const char* Name;
  int32_t Slot;
  int32_t Default;
  bool IsWidth;
} RestoredPanels[] = {
    {"PnlLeft", 1, 0, true},
    {"Pnl_TreesFiles", 2, 200, true},
    {"Pnl_Properties_File", 3, 150, false},
    {"Pnl_TreeGroupsFiles", 5, 80, false},
    {"Pnl_TypesGroups", 6, 250, false},
    {"Pnl_TreesTempFiles", 7, 200, true},
    {"Pnl_Properties_TempFiles", 8, 150, false},
    {"Pnl_TreeGroupsTempFiles", 10, 80, false},
    {"Pnl_TreesLinks", 11, 200, true},
    {"Pnl_Properties_Link", 12, 150, false},
    {"Pnl_TreeGroupsLinks", 14, 80, false},
    {"Pnl_TreesRegs", 15, 200, true},
    {"Pnl_Properties_Regs", 16, 150, false},
    {"Pnl_TreeGroupsRegs", 18, 80, false},
    {"Pnl_TreesInis", 19, 200, true},
    {"Pnl_TreesExecs", 20, 200, true},
    {"Pnl_Properties_Folder_Files_Main", 21, 250, false},
    {"Pnl_Properties_Folder_Links_Main", 22, 250, false},
    {"Pnl_Properties_Folder_Regs_Main", 23, 250, false},
    {"Pnl_Properties_IniEntry", 24, 150, false},
    {"Pnl_Properties_Execution", 25, 150, false},
    {"Pnl_Properties_VARS_General", 26, 250, false},
    {"Pnl_Properties_VARS_Conditional", 27, 250, false},
    {"Pnl_Properties_VARS_Expression", 28, 250, false},
    {"Pnl_Properties_VARS_Files", 29, 250, false},
    {"Pnl_Properties_VARS_IniEntries", 30, 250, false},
    {"Pnl_Properties_VARS_Registry", 31, 250, false},
    {"Pnl_Properties_VARS_URL", 32, 250, false},
    {"Pnl_Properties_VARS_Resources", 33, 250, false},
    {"Pnl_TreeGroupsExecs", 34, 150, false},
    {"Pnl_Properties_VARS_CABVAR", 35, 250, false},
    {"Pnl_Properties_ExtensionCab", 36, 250, false},
    {"Pnl_Properties_AdditionalCab", 37, 250, false},
    {"Pnl_Properties_SpecialSystemChanges", 38, 250, false},
    {"Pnl_TreesSpecialSystemChangesFolders", 39, 200, true},
    {"Pnl_TreeGroupsSpecialSystemChanges", 40, 150, true},
    {"PnlLeftHelp", 41, 0, true},
    {"Pnl_Properties_Folder_FilesTemp_Main", 45, 250, false},
};

} // namespace

void TFormMain::RestorePanelSizes() {
  // The left panels keep the size the layout gave them while nothing is
  // stored; the pages' panels take their own default.
  auto Restore = [](TControl* P, int32_t Slot, int32_t Default, bool IsWidth) {
    if (!P || (Default == 0 && GetPanelSizeSetting(Slot, 0) == 0)) return;
    RestorePanelSize(P, Slot, Default ? Default : IsWidth ? P->Width() : P->Height(), IsWidth);
  };
  Restore(OutlookMenu, 0, 0, false);
  for (const auto& R : RestoredPanels)
    Restore(dynamic_cast<TControl*>(FindComponent(Str(R.Name))), R.Slot, R.Default, R.IsWidth);
}
