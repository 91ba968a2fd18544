/*
 * Adds the panels that hold the properties panels to the main form's component table, and connects
 * those panels to the form at run time. The table functions turn fixed name lists into component
 * rows, a header bar before its host, and add nothing if their first host is already there.
 * PublishPanelServices fills the shared ControlServices with handlers that reach back into the
 * form, and queues the undo in FRestore. The Show functions pick the panel for a list kind or page
 * number.
 */
#include "ui/main/project/UZUD_181_PanelHosts.h"

#include <tuple>

#include "project/items/UZUD_181_GridFields_tables.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_PageChange.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_Item.h"

namespace {

// One host panel and its optional header bar; both become children of Page, so that name must
// match a notebook page of the form.
struct THostRow {
  const char* Host;
  const char* Page;   // the notebook page it sits on
  const char* Header; // the page's header panel; null: none
};

// The output-cabinet lists' hosts come with the pages of those lists.
const THostRow HostRows[] = {
    {"Pnl_Properties_File", "Items_FILES", nullptr},
    {"Pnl_Properties_TempFiles", "Items_FILESTEMP", nullptr},
    {"Pnl_Properties_Link", "Items_LINKS", nullptr},
    {"Pnl_Properties_Regs", "Items_REG", nullptr},
    {"Pnl_Properties_Execution", "Items_EXEC", nullptr},
    {"Pnl_Properties_IniEntry", "Items_INI", nullptr},
    {"Pnl_Properties_Folder_Files_Main", "Folders_Files", "Pnl_SB_FoldersFiles"},
    {"Pnl_Properties_Folder_Links_Main", "Folders_Links", "Pnl_SB_FoldersLinks"},
    {"Pnl_Properties_Folder_Regs_Main", "Folders_Regs", "Pnl_SB_FoldersRegs"},
    {"Pnl_Properties_Folder_FilesTemp_Main", "Folders_FilesTemp", "Pnl_SB_FoldersFilesTemp"},
    {"Pnl_TypesGroups", "Types_Groups", nullptr},
    {"Pnl_Properties_VARS_General", "VARS_General", "Pnl_SB_VARS_General"},
    {"Pnl_Properties_VARS_Conditional", "VARS_Conditional", "Pnl_SB_VARS_Conditional"},
    {"Pnl_Properties_VARS_Expression", "VARS_Expression", "Pnl_SB_VARS_Expression"},
    {"Pnl_Properties_VARS_Files", "VARS_Files", "Pnl_SB_VARS_FILES"},
    {"Pnl_Properties_VARS_IniEntries", "VARS_IniEntries", "Pnl_SB_VARS_IniEntries"},
    {"Pnl_Properties_VARS_Registry", "VARS_Registry", "Pnl_SB_VARS_Registry"},
    {"Pnl_Properties_VARS_Resources", "VARS_Resources", "Pnl_SB_VARS_Resources"},
    {"Pnl_Properties_VARS_URL", "VARS_URL", "Pnl_SB_VARS_URL"},
    {"Pnl_Properties_VARS_CABVAR", "VARS_CABVAR", "Pnl_SB_VARS_CABVAR"},
    {"Pnl_Properties_SpecialSystemChanges", "SpecialSystemChanges", "Pnl_SB_SpecialSystemChanges"},
};

constexpr int32_t HostHeight = 220, HeaderHeight = 22;
// The panel-size preferences' default of the two cabinet panels.
constexpr int32_t CabinetHostHeight = 250;

// Fills the callback slot of the rows built below, which need no work of their own there.
void Nothing(TFormMain&, TComponent*) {}

} // namespace

// Only the first host is looked up, so the table must hold either the whole set or none of it; a
// second call then adds no duplicates.
void AddPanelHostRows(std::vector<TMainComponentRow>& Table) {
  for (const TMainComponentRow& R : Table)
    if (std::string_view(R.Name) == HostRows[0].Host) return;
  for (const THostRow& H : HostRows) {
    // A row with a header yields two entries: Folders_Files gets a bar 22 high at the top and a
    // host 220 high at the bottom, while Items_FILES gets the host alone.
    if (H.Header)
      Table.push_back({H.Header, mkPanel, H.Page, alTop, 0, 0, 770, HeaderHeight, "", nullptr, true,
                       true, Nothing});
    Table.push_back({H.Host, mkPanel, H.Page, alBottom, 0, 446, 770, HostHeight, "", nullptr, true,
                     true, Nothing});
  }
}

void AddCabinetPanelHostRows(std::vector<TMainComponentRow>& Table) {
  auto Has = [&Table](std::string_view Name) {
    for (const TMainComponentRow& R : Table)
      if (Name == R.Name) return true;
    return false;
  };
  // The first cabinet host stands for both pairs, since they are added together.
  if (Has("Pnl_Properties_AdditionalCab")) return;
  // Each sits under its list, with the list's status bar: the additional
  // cabinets' on their list's panel, the remote extensions' on the panel
  // of theirs (until the basics page brings one, on a page never shown).
  struct {
    const char* Host;
    const char* Header;
    const char* List;
  } const Rows[] = {
      {"Pnl_Properties_AdditionalCab", "Pnl_SB_AdditionalCab", "Pnl_GridAdditionalCabs"},
      {"Pnl_Properties_ExtensionCab", "Pnl_SB_EXtensionCab", "Pnl_ExtensionCab"}};
  for (const auto& R : Rows) {
    // The list's panel is looked up at this moment, so its row must already be in the table; one
    // added later does not move the host. Without it, bar and host go under WizardPages with their
    // first flag false.
    const bool Placed = Has(R.List);
    const char* Parent = Placed ? R.List : "WizardPages";
    // Bottom-aligned by their tops: the host lowest, its bar above it.
    Table.push_back(
        {R.Header, mkPanel, Parent, alBottom, 0, 400, 400, 20, "", nullptr, Placed, true, Nothing});
    Table.push_back({R.Host, mkPanel, Parent, alBottom, 0, 600, 400, CabinetHostHeight, "", nullptr,
                     Placed, true, Nothing});
  }
}

void ShowItemListPanel(int32_t Kind) {
  switch (Kind) {
  case ilFiles: ShowFilePanel(); return;
  case ilTempFiles: ShowTempFilePanel(); return;
  case ilLinks: ShowLinkPanel(); return;
  case ilRegs: ShowRegistryPanel(); return;
  case ilIniEntries: ShowIniEntryPanel(); return;
  case ilExecutions: ShowExecutionPanel(); return;
  case ilSpecialSystemChanges: ShowSystemChangesPanel(); return;
  case ilExtensionCabs: ShowExtensionPanel(); return;
  default:
    // Nine consecutive kinds map to pages 300 to 308: ilUserVariables + 2 opens 302, while
    // ilUserVariables + 9 opens nothing, like other unlisted kinds.
    if (Kind >= ilUserVariables && Kind < ilUserVariables + 9)
      ShowVariablePanel(300 + Kind - ilUserVariables);
  }
}

void ShowItemPanelKeepingEdits(int32_t PageNumber) {
  TPropertiesPanel* P = PanelForPage(PageNumber);
  // Showing the page again could replace what the user has typed, so a panel with pending changes
  // stays as it is. A page that has no panel yet still goes on to ShowPanelForPage.
  if (P && P->HasPendingChanges()) return;
  ShowPanelForPage(PageNumber);
}

void TFormMain::PublishPanelServices() {
  TControlServices& S = ControlServices;
  // The handlers point into this form: they go with it.
  auto Old = std::make_tuple(S.MainFormPanel, S.PrefAlwaysUseApply, S.FloatingFormOwner,
                             S.RefreshItemsGrid, S.InitStandardTabControl, S.PanelPopupMenu,
                             S.PanelCreatedHook, S.SavePanelSize);
  S.MainFormPanel = [this](const char* Name) -> TWinControl* {
    // An unknown name, or a component that is not a windowed control, gives null, so callers must
    // check the result.
    return dynamic_cast<TWinControl*>(FindComponent(Str(Name)));
  };
  S.PrefAlwaysUseApply = [] { return GetAlwaysUseApplySetting(); };
  S.FloatingFormOwner = [this]() -> TComponent* { return this; };
  S.RefreshItemsGrid = [](TMainStream_Info* Table) {
    if (Table && Table->Grid) Table->Grid->InvalidateAll();
  };
  S.InitStandardTabControl = [this](TTabControl* Tabs) { InitStandardTabControl(Tabs); };
  S.PanelPopupMenu = [](const char* Name) { return FindPopupMenu(Str(Name)); };
  // A new item panel lists the project's groups.
  S.PanelCreatedHook = [](TObject* Panel) {
    // Panels of other types fail the cast and are left alone.
    if (auto* P = dynamic_cast<TPropertiesPanel_ITEM*>(Panel)) P->ReloadGroupsList();
  };
  S.SavePanelSize = [this](TControl* Panel) { StoreItemPanelSize(Panel); };
  // Old is captured by value because this runs long after the function has returned.
  FRestore.push_back([Old] {
    TControlServices& R = ControlServices;
    std::tie(R.MainFormPanel, R.PrefAlwaysUseApply, R.FloatingFormOwner, R.RefreshItemsGrid,
             R.InitStandardTabControl, R.PanelPopupMenu, R.PanelCreatedHook, R.SavePanelSize) = Old;
  });
}

void TFormMain::CreatePropertiesPanels() {
  // The mode is set first so that it is already in place while the startup panels are created.
  PanelsLazyMode = DetectLazyMode();
  CreateStartupPanels();
}
