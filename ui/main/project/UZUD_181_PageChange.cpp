#include "ui/main/project/UZUD_181_PageChange.h"

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/project/UZUD_181_PanelHosts.h"

namespace {

// The form the item grids report to; the grids may outlive it.
TWeak<TFormMain> SelectionForm;

} // namespace

TItemListHost ItemListHost;

void ResetItemListHost() {
  ItemListHost = TItemListHost{};
}

TMainStream_Info* ItemListTable(int32_t Kind) {
  static TMainStream_Info* const Lists[] = {&Info_Files, &Info_TempFiles,  &Info_Links,
                                            &Info_Regs,  &Info_IniEntries, &Info_Executions};
  if (Kind >= ilFiles && Kind < ilUserVariables) return Lists[Kind];
  if (Kind >= ilUserVariables && Kind < ilSpecialSystemChanges)
    return &UserVariablesPool.Tables[Kind - ilUserVariables];
  if (Kind == ilSpecialSystemChanges) return &Info_SpecialSystemChanges;
  if (Kind == ilExtensionCabs) return &Info_ExtensionCabs;
  return nullptr;
}

void TFormMain::ItemGridSelectionChanged(TDrawGrid* Grid, const RECT&) {
  TMainStream_Info* T = GetDrawGridTable(Grid);
  if (!T) return;
  UpdateViewFromGrid(*T, 0);
  // While the views set the grid's selection themselves, the grid's own
  // events are echoes: nothing is refreshed for them.
  if (T->SelectLock == 0 && T->OnRowChanged) {
    const auto Handler = T->OnRowChanged;
    Handler(T);
  }
}

void TFormMain::BindItemSelection() {
  SelectionForm = this;
  for (int32_t K = 0; K < ilItemListCount; ++K)
    if (TMainStream_Info* T = ItemListTable(K))
      T->OnRowChanged = [K](TMainStream_Info*) {
        if (const auto Refresh = ItemListHost.RefreshList) Refresh(K);
        ShowItemListPanel(K);
      };
  // Item grids made from now on report their selection to this form.
  ControlServices.InstallGridOwnerHandler = [](TDrawGrid* Grid) {
    if (!Grid) return;
    auto Changed = [Grid](TObject*) {
      if (TFormMain* F = SelectionForm.Get())
        F->ItemGridSelectionChanged(Grid, Grid->CellRect(Grid->Col(), Grid->Row()));
    };
    Grid->OnClick = Changed;
    Grid->OnSelectionChange = Changed;
  };
}
