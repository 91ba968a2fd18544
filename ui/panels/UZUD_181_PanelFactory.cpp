/*
 * Ties each main-window page number to a properties panel, a data table and the set of properties
 * shown. Start-up registers a panel class per page kind; GetPropertiesPanelForPage later makes a
 * page's panel inside its named host and shows it through ShowPanelForPage, which hands table,
 * view, flags and set to ShowPanelFor. Two maps keyed by page number carry the state: the
 * registered classes and the panels made so far. Registration has to come before creation, and
 * creation before showing, since a missing class or panel makes the later step return without
 * doing anything.
 */
#include "ui/panels/UZUD_181_PanelFactory.h"

#include <map>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/panels/UZUD_181_Properties_File.h"
#include "ui/panels/UZUD_181_Properties_Folder.h"
#include "ui/panels/UZUD_181_Properties_Kinds.h"
#include "ui/panels/UZUD_181_Properties_Link.h"
#include "ui/panels/UZUD_181_Properties_Vars.h"
#include "ui/vcl/Menus.h"

// When true, GetPropertiesPanelForPage frees idle panels on a page change. DetectLazyMode only
// returns its finding and does not set this.
bool PanelsLazyMode = false;
// May be empty; RefreshCabinetLists then does nothing. ResetPanelFactory empties it, so it has to
// be set again after a reset.
std::function<void(TPropertiesPanel* Panel)> RefreshPanelCabinetList;

namespace {

// What a page's panel is made on and shown for.
struct TPageSlot {
  int32_t Page;
  // Name looked up through ControlServices.MainFormPanel; when that yields no control, the page
  // gets no panel.
  const char* Host;
  const char* Header; // null: none
  // Runs ControlServices.PanelCreatedHook on the new panel, before its lists are filled.
  bool GroupsHook;
  bool LanguageCallback;
  bool Splitter; // the page's folder-tree splitter re-aligns after a show
  // Index into the table's Views. The folder pages use 1, and their view's DataRow decides how far
  // Set is narrowed.
  int32_t View;
  // Page 501 takes ControlServices.SystemChangesFlags at show time instead of this value.
  uint32_t Flags;
  // Property numbers offered on the page. For the folder pages this is the widest choice, which
  // AdjustFolderSet cuts down for the current row.
  TPropertySet Set;
};

// A page added here also needs a table in TableOfPage and a registered class. Without the class no
// panel is made; without the table ShowPanelForPage returns before showing anything.
const TPageSlot PageSlots[] = {
    {100,
     "Pnl_Properties_File",
     nullptr,
     true,
     false,
     true,
     0,
     0,
     {0, 1, 2, 3, 4, 5, 6, 7, 9, 14, 15, 25, 26, 61, 64}},
    {101,
     "Pnl_Properties_TempFiles",
     nullptr,
     true,
     false,
     true,
     0,
     0,
     {0, 1, 2, 3, 4, 7, 9, 12, 13, 14, 25, 26, 30, 61, 64}},
    {102,
     "Pnl_Properties_Link",
     nullptr,
     true,
     false,
     true,
     0,
     0,
     {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 24, 27, 28, 38, 39}},
    {103,
     "Pnl_Properties_Regs",
     nullptr,
     true,
     false,
     true,
     0,
     0,
     {0, 1, 2, 3, 4, 5, 14, 17, 19, 20}},
    {104,
     "Pnl_Properties_Execution",
     nullptr,
     true,
     false,
     true,
     0,
     0,
     {1, 2, 3, 4, 7, 9, 12, 13, 14, 22, 24, 29, 30, 41, 56}},
    {105,
     "Pnl_Properties_IniEntry",
     nullptr,
     true,
     false,
     true,
     0,
     0,
     {0, 1, 2, 3, 4, 5, 7, 14, 17, 20, 32, 40}},
    {205,
     "Pnl_Properties_Folder_Files_Main",
     "Pnl_SB_FoldersFiles",
     true,
     true,
     false,
     1,
     0,
     {0, 1, 2, 3, 4, 9, 14, 42, 43, 44}},
    {206,
     "Pnl_Properties_Folder_Links_Main",
     "Pnl_SB_FoldersLinks",
     true,
     true,
     false,
     1,
     0,
     {0, 1, 2, 3, 4, 14, 43}},
    {207, "Pnl_Properties_Folder_Regs_Main", "Pnl_SB_FoldersRegs", false, false, false, 1, 0, {4}},
    {208,
     "Pnl_Properties_Folder_FilesTemp_Main",
     "Pnl_SB_FoldersFilesTemp",
     true,
     true,
     false,
     1,
     0,
     {0, 1, 2, 3, 4, 9, 14, 42, 43, 44}},
    {250,
     "Pnl_TypesGroups",
     nullptr,
     false,
     false,
     false,
     0,
     sfSetupTypes,
     {1, 2, 3, 4, 10, 52, 53, 54, 55, 56}},
    {300,
     "Pnl_Properties_VARS_General",
     "Pnl_SB_VARS_General",
     false,
     false,
     false,
     0,
     0,
     {7, 16, 22, 23}},
    {301,
     "Pnl_Properties_VARS_Conditional",
     "Pnl_SB_VARS_Conditional",
     false,
     false,
     false,
     0,
     0,
     {7, 16, 22, 23, 31, 37}},
    {302,
     "Pnl_Properties_VARS_Expression",
     "Pnl_SB_VARS_Expression",
     false,
     false,
     false,
     0,
     0,
     {7, 16, 22, 23, 31, 37}},
    {303,
     "Pnl_Properties_VARS_Files",
     "Pnl_SB_VARS_FILES",
     false,
     false,
     false,
     0,
     0,
     {7, 10, 22, 23, 31, 45, 61}},
    {304,
     "Pnl_Properties_VARS_IniEntries",
     "Pnl_SB_VARS_IniEntries",
     false,
     false,
     false,
     0,
     0,
     {7, 10, 17, 18, 22, 23, 31, 32, 45, 61}},
    {305,
     "Pnl_Properties_VARS_Registry",
     "Pnl_SB_VARS_Registry",
     false,
     false,
     false,
     0,
     0,
     {7, 17, 19, 21, 22, 23, 31}},
    {306,
     "Pnl_Properties_VARS_Resources",
     "Pnl_SB_VARS_Resources",
     false,
     false,
     false,
     0,
     0,
     {7, 22, 23, 31, 45, 46, 47, 48, 49, 50, 51}},
    {307,
     "Pnl_Properties_VARS_URL",
     "Pnl_SB_VARS_URL",
     false,
     false,
     false,
     0,
     0,
     {7, 10, 22, 23, 31, 33, 34, 35, 57, 58, 59, 60, 61, 62}},
    {308,
     "Pnl_Properties_VARS_CABVAR",
     "Pnl_SB_VARS_CABVAR",
     false,
     false,
     false,
     0,
     0,
     {7, 9, 10, 22, 23, 31, 45, 61}},
    {501,
     "Pnl_Properties_SpecialSystemChanges",
     "Pnl_SB_SpecialSystemChanges",
     true,
     false,
     true,
     0,
     0,
     {1,  3,  10, 14, 65, 66, 67, 68, 69, 70, 71, 72,
      73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84}},
    {PageExtensionCab,
     "Pnl_Properties_ExtensionCab",
     "Pnl_SB_EXtensionCab",
     false,
     false,
     false,
     0,
     sfKeepVisible,
     {33, 34, 35, 55, 57, 58, 59, 60, 61, 62, 63}},
    {PageAdditionalCab,
     "Pnl_Properties_AdditionalCab",
     "Pnl_SB_AdditionalCab",
     false,
     false,
     false,
     0,
     0,
     {33, 34, 35, 57, 58, 59, 60, 61, 62}},
};

// The result points into the static array, so it stays valid for the whole run; null means the
// page has no embedded panel.
const TPageSlot* FindSlot(int32_t Page) {
  for (const TPageSlot& S : PageSlots)
    if (S.Page == Page) return &S;
  return nullptr;
}

TMainStream_Info* TableOfPage(int32_t Page) {
  switch (Page) {
  case 100: return &Info_Files;
  case 101: return &Info_TempFiles;
  case 102: return &Info_Links;
  case 103: return &Info_Regs;
  case 104: return &Info_Executions;
  case 105: return &Info_IniEntries;
  case 205: return &Info_FilesFolders;
  case 206: return &Info_LinksFolders;
  case 207: return &Info_RegsFolders;
  case 208: return &Info_TempFilesFolders;
  case 250: return &Info_Types;
  case 501: return &Info_SpecialSystemChanges;
  case PageExtensionCab: return &Info_ExtensionCabs;
  case PageAdditionalCab: return &Info_AdditionalCabs;
  default:
    // The variable pages map onto the pool by offset: page 300 gives Tables[0], 304 gives
    // Tables[4] and 308 gives Tables[8]. The range check keeps the index within 0 to 8.
    if (Page >= 300 && Page <= 308) return &UserVariablesPool.Tables[Page - 300];
    return nullptr;
  }
}

// A static inside a function is built on first use, so a class can be registered without depending
// on the order in which globals are initialised.
std::map<int32_t, TPropertiesPanelClass>& Classes() {
  static std::map<int32_t, TPropertiesPanelClass> M;
  return M;
}
// An entry can outlive its panel and then hold null, so readers test Get() rather than the mere
// presence of the key.
std::map<int32_t, TWeak<TPropertiesPanel>>& Slots() {
  static std::map<int32_t, TWeak<TPropertiesPanel>> M;
  return M;
}

// A bulk change is running on the table: its listeners are held.
bool TableUpdating(const TMainStream_Info& Table) {
  // The lock is read from the listener at index 1, so at least two must exist before it can be
  // asked for. With fewer, the table counts as not updating.
  if (!Table.Stream || Table.Stream->ListenerCount() < 2) return false;
  const TStreamListener* L = Table.Stream->Listener(1);
  return L && L->LockCount > 0;
}

// Makes the panel, sets it up while hidden and fills its lists, and only then records it. It does
// not show the panel with data; that is left to the caller.
TPropertiesPanel* CreateEmbeddedPanel(const TPageSlot& Slot) {
  TPropertiesPanelClass Class = PanelKindClass(Slot.Page);
  if (!Class) return nullptr; // the kind is not built: its slot stays empty
  TWinControl* Host =
      ControlServices.MainFormPanel ? ControlServices.MainFormPanel(Slot.Host) : nullptr;
  // Nothing has been made or recorded yet, so a later call for the same page can try again.
  if (!Host) return nullptr;
  TPropertiesPanel* Panel = Class(Host);
  if (Slot.GroupsHook && ControlServices.PanelCreatedHook) ControlServices.PanelCreatedHook(Panel);
  if (Slot.LanguageCallback && ControlServices.FolderLanguageTabCallback) {
    // The lambda holds its own copy, so replacing the service later does not change panels that
    // already exist.
    auto Callback = ControlServices.FolderLanguageTabCallback;
    Panel->LanguageTabCallback = [Callback](TPropertiesPanel* P) { return Callback(P); };
  }
  Panel->SetBevelInner(bvNone);
  Panel->SetBevelOuter(bvNone);
  Panel->SetColor(EmbeddedPanelColor);
  Panel->SetAlign(alClient);
  Panel->SetVisible(false);
  Panel->ReloadLanguageTabs();
  Panel->AfterShow();
  // Its lists as the project has them now: a page's panel is made on the
  // page's first show, after the sources they list may have changed.
  if (!Panel->ListsFilled) {
    Panel->ListsFilled = true;
    Panel->FillLists();
  }
  const int32_t Page = Slot.Page;
  // Captures the page number, not the panel. ShowPanelForPage looks the panel up again, so the
  // callback does not depend on a stored pointer.
  Panel->ReshowStale = [Page](TPropertiesPanel*) { ShowPanelForPage(Page); };
  // Recorded after the lists are filled: until this line PanelForPage answers null, and a
  // ShowPanelForPage for this page would do nothing.
  Slots()[Slot.Page] = Panel;
  if (Slot.Header && ControlServices.MainFormPanel) {
    // The main window's tab handling finds the page's header panel here.
    Panel->LanguageTabsRecord.Grid = nullptr;
    Panel->LanguageTabsRecord.HeaderPanel = ControlServices.MainFormPanel(Slot.Header);
    // These kinds' Special and Dialogs pages have language tabs too.
    static const int32_t TabbedPages[] = {
        303, 306, 307, 308, 501, PageExtensionCab, PageAdditionalCab};
    // Only panels derived from TPropertiesPanel_ITEM have the two extra records; for the listed
    // pages all three records share one header panel.
    if (auto* Item = dynamic_cast<TPropertiesPanel_ITEM*>(Panel))
      for (int32_t P : TabbedPages)
        if (P == Slot.Page) {
          Item->SpecialTabsRecord.HeaderPanel = Panel->LanguageTabsRecord.HeaderPanel;
          Item->DialogsTabsRecord.HeaderPanel = Panel->LanguageTabsRecord.HeaderPanel;
        }
  }
  return Panel;
}

// KindPage selects only the panel class; Host decides where it appears. The two can differ, as
// when pages 206 to 208 are shown with kind 205.
bool ShowKind(int32_t KindPage, TWinControl* Host, TMainStream_Info* Table, int32_t View,
              const Str& Caption, uint32_t Flags, const TPropertySet& Set) {
  return ShowPanelFor(PanelKindClass(KindPage), Host, Table, View, Caption, Flags, Set);
}

// Shows a page again only if changes were counted against it since the last refresh. A missing
// panel or a count of zero leaves everything as it is.
void RefreshIfStale(int32_t Page) {
  TPropertiesPanel* P = PanelForPage(Page);
  if (!P || P->StaleCounter <= 0) return;
  // Pending edits stay; Apply or Cancel shows the panel again.
  if (P->HasPendingChanges()) return;
  // Cleared only once the pending-edit test has passed, so a refresh put off by edits keeps its
  // count and can be done on a later call.
  P->StaleCounter = 0;
  ShowPanelForPage(Page);
}

// Goes from the menu item to its popup menu and on to the component the menu was opened on. Null
// when the item is not in a popup menu or that component is not a control.
TControl* PopupTarget(TMenuItem* Item) {
  if (!Item) return nullptr;
  auto* Menu = dynamic_cast<TPopupMenu*>(Item->GetParentMenu());
  return Menu ? dynamic_cast<TControl*>(Menu->PopupComponent()) : nullptr;
}

} // namespace

// True on Windows platforms outside the NT line. A failed version query counts as false, which
// keeps panels alive.
bool DetectLazyMode() {
  OSVERSIONINFOA V{};
  // GetVersionExA fails unless the structure's size is filled in beforehand.
  V.dwOSVersionInfoSize = sizeof V;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExA(&V)) return false;
#pragma GCC diagnostic pop
  return V.dwPlatformId != VER_PLATFORM_WIN32_NT;
}

// Registering a page again replaces its class for later lookups; a panel already made keeps the
// class it was made with.
void RegisterPanelKind(int32_t Page, TPropertiesPanelClass Class) {
  Classes()[Page] = Class;
}

// Null when no class is registered. Page 207, for example, is looked up as 205 unless 207 has a
// class of its own.
TPropertiesPanelClass PanelKindClass(int32_t Page) {
  // The four folder pages share one kind.
  if (Page >= 206 && Page <= 208 && !Classes().count(Page)) Page = 205;
  auto It = Classes().find(Page);
  return It == Classes().end() ? nullptr : It->second;
}

// Null covers both a panel never made and one freed since, so callers need no separate test.
TPropertiesPanel* PanelForPage(int32_t Page) {
  auto It = Slots().find(Page);
  return It == Slots().end() ? nullptr : It->second.Get();
}

// Panels are freed while the map still lists them, and the maps are emptied afterwards. The
// classes go too, so the kinds must be registered again before any panel can be made.
void ResetPanelFactory() {
  for (auto& [Page, Panel] : Slots())
    if (TPropertiesPanel* P = Panel.Get()) FreeComponent(P);
  Slots().clear();
  Classes().clear();
  RefreshPanelCabinetList = nullptr;
  PanelsLazyMode = false;
}

// ---- Factories ----

TPropertiesPanel* CreatePanelForPage(int32_t Page) {
  const TPageSlot* S = FindSlot(Page);
  if (!S) return nullptr;
  // An existing panel is returned as it is, so repeated calls do not put a second one into the
  // same host.
  if (TPropertiesPanel* P = PanelForPage(Page)) return P;
  return CreateEmbeddedPanel(*S);
}

TPropertiesPanel* CreateExtensionPanel() {
  return CreatePanelForPage(PageExtensionCab);
}
TPropertiesPanel* CreateAdditionalCabPanel() {
  return CreatePanelForPage(PageAdditionalCab);
}

// The kinds are registered first because creating a panel looks its class up at that moment; the
// two calls at the end would otherwise make nothing.
void CreateStartupPanels() {
  RegisterFilePanelKinds();
  RegisterKindPanelKinds();
  RegisterVarsPanelKinds();
  RegisterLinkPanelKinds();
  // A page's panel is made when its page first shows (see
  // GetPropertiesPanelForPage): some seven hundred windows the start-up
  // would make for pages the user may never open. The two output-cabinet
  // panels sit on lists that other pages share, so they are made now.
  CreateExtensionPanel();
  CreateAdditionalCabPanel();
}

// ---- Page routines ----

void ShowPanelForPage(int32_t Page) {
  // One panel serves both types and groups here, so the choice of table depends on what that panel
  // last showed, not on the page number.
  if (Page == 250) {
    ShowTypesGroupsPanel();
    return;
  }
  const TPageSlot* S = FindSlot(Page);
  TPropertiesPanel* P = PanelForPage(Page);
  if (!S || !P) return;
  TMainStream_Info* Table = TableOfPage(Page);
  // Bulk changes first end: their merged notification shows it again.
  if (!Table || TableUpdating(*Table)) return;
  const uint32_t Flags = Page == 501 ? ControlServices.SystemChangesFlags : S->Flags;
  const Str None;
  switch (Page) {
  case 100: ShowFileProperties(P, Table, S->View, None, Flags, S->Set); break;
  case 101: ShowTempFileProperties(P, Table, S->View, None, Flags, S->Set); break;
  case 102: ShowLinkProperties(P, Table, S->View, None, Flags, S->Set); break;
  case 103: ShowRegistryProperties(P, Table, S->View, None, Flags, S->Set); break;
  case 104:
  // The INI-entry panel itself is the host: its own kind is shown.
  case 105: ShowExecutionProperties(P, Table, S->View, None, Flags, S->Set); break;
  case 501: ShowSystemChangeProperties(P, Table, S->View, None, Flags, S->Set); break;
  default:
    // Folder pages take the route that first narrows the set to the current row. The variable
    // pages and the two cabinet pages use their own page number as the kind.
    if (Page >= 205 && Page <= 208)
      ShowFolderProperties(P, Table, S->View, None, Flags, S->Set);
    else
      ShowKind(Page, P, Table, S->View, None, Flags, S->Set);
  }
  // Runs whatever the show call returned, as its result is not looked at.
  if (S->Splitter && ControlServices.RealignFolderSplitter)
    ControlServices.RealignFolderSplitter(Page);
}

void ShowFilePanel() {
  ShowPanelForPage(100);
}
void ShowTempFilePanel() {
  ShowPanelForPage(101);
}
void ShowLinkPanel() {
  ShowPanelForPage(102);
}
void ShowRegistryPanel() {
  ShowPanelForPage(103);
}
void ShowExecutionPanel() {
  ShowPanelForPage(104);
}
void ShowIniEntryPanel() {
  ShowPanelForPage(105);
}
void ShowFolderFilesPanel() {
  ShowPanelForPage(205);
}
void ShowFolderLinksPanel() {
  ShowPanelForPage(206);
}
void ShowFolderRegistryPanel() {
  ShowPanelForPage(207);
}
void ShowFolderTempFilesPanel() {
  ShowPanelForPage(208);
}

void ShowTypesPanel() {
  TPropertiesPanel* P = PanelForPage(250);
  if (!P || TableUpdating(Info_Types)) return;
  // The set and flags are passed from here, not from the page's slot row, so a change to what the
  // types view offers belongs on this line.
  ShowTypeProperties(P, &Info_Types, 0, Str(), sfSetupTypes, {1, 2, 3, 4, 10, 52, 53, 54, 55, 56});
}

// Uses the page 250 panel with another table. The sfGroups flag is what ShowTypesGroupsPanel tests
// to come back to groups on the next show.
void ShowGroupsPanel() {
  TPropertiesPanel* P = PanelForPage(250);
  if (!P || TableUpdating(Info_Groups)) return;
  ShowGroupProperties(P, &Info_Groups, 0, Str(), sfGroups, {10, 53, 56});
}

void ShowTypesGroupsPanel() {
  TPropertiesPanel* P = PanelForPage(250);
  if (!P) return;
  // Without sfGroups the types are shown, which makes them the default.
  if (P->ShowFlags & sfGroups)
    ShowGroupsPanel();
  else
    ShowTypesPanel();
}

// Numbers outside 300 to 308 are ignored, so this cannot show some other kind of page by mistake.
void ShowVariablePanel(int32_t Page) {
  if (Page >= 300 && Page <= 308) ShowPanelForPage(Page);
}
void ShowSystemChangesPanel() {
  ShowPanelForPage(501);
}
void ShowExtensionPanel() {
  ShowPanelForPage(PageExtensionCab);
}
void ShowAdditionalCabinetPanel() {
  ShowPanelForPage(PageAdditionalCab);
}

void RefreshFilePanelIfStale() {
  RefreshIfStale(100);
}
void RefreshTempFilePanelIfStale() {
  RefreshIfStale(101);
}
void RefreshLinkPanelIfStale() {
  RefreshIfStale(102);
}
void RefreshRegistryPanelIfStale() {
  RefreshIfStale(103);
}
void RefreshExecutionPanelIfStale() {
  RefreshIfStale(104);
}
void RefreshIniEntryPanelIfStale() {
  RefreshIfStale(105);
}
// Only pages 100 to 105 are refreshed this way; any other current page is left alone.
void RefreshStalePanel(int32_t CurrentPage) {
  switch (CurrentPage) {
  case 100: RefreshFilePanelIfStale(); break;
  case 101: RefreshTempFilePanelIfStale(); break;
  case 102: RefreshLinkPanelIfStale(); break;
  case 103: RefreshRegistryPanelIfStale(); break;
  case 104: RefreshExecutionPanelIfStale(); break;
  case 105: RefreshIniEntryPanelIfStale(); break;
  default: break;
  }
}

// Reaches only the panels recorded by CreateEmbeddedPanel. Panels shown in other hosts through the
// Show...Properties functions are not in this map.
void ClearAllPanelLists() {
  for (auto& [Page, Panel] : Slots())
    if (TPropertiesPanel* P = Panel.Get()) P->ClearLists();
}

void RefreshPanelImageLists() {
  RefreshExecutionPanelImages();
  // The cast also gives null when page 250 has no panel yet, so one test covers both cases.
  if (auto* P = dynamic_cast<TPropertiesPanel_TYPE_GROUP*>(PanelForPage(250)))
    P->RefreshImageList();
}

// Panels not derived from TPropertiesPanel_ITEM are passed over by the cast.
void ReloadPanelGroupsLists() {
  for (auto& [Page, Panel] : Slots())
    if (auto* P = dynamic_cast<TPropertiesPanel_ITEM*>(Panel.Get())) P->ReloadGroupsList();
}

void RefreshCabinetLists() {
  if (!RefreshPanelCabinetList) return;
  for (int32_t Page : {100, 101, 250})
    if (TPropertiesPanel* P = PanelForPage(Page)) RefreshPanelCabinetList(P);
}

// Called on a page change: makes and shows the page's panel if there is none. The lazy pass does
// not spare Page itself, so in that mode going to the same page again rebuilds its panel unless it
// has pending edits.
void GetPropertiesPanelForPage(int32_t Page) {
  // Lazy mode frees the panels of other pages; otherwise a panel, once
  // made, stays for the whole run.
  if (PanelsLazyMode)
    for (auto& [SlotPage, Panel] : Slots()) {
      // These two are made at start-up and the check further down refuses to make them here, so
      // freeing them would leave their pages empty.
      if (SlotPage == PageExtensionCab || SlotPage == PageAdditionalCab) continue;
      TPropertiesPanel* P = Panel.Get();
      // Unapplied edits keep their panel alive across the page change.
      if (!P || P->HasPendingChanges()) continue;
      P->SetVisible(false);
      FreeComponent(P);
      // The entry is set to null rather than erased, because erasing it would invalidate the
      // iterator this loop is standing on.
      Panel = nullptr;
    }
  const TPageSlot* S = FindSlot(Page);
  if (!S || Page == PageExtensionCab || Page == PageAdditionalCab) return;
  // A panel that already exists is not shown again from here; a stale one is brought up to date by
  // RefreshStalePanel or its ReshowStale callback.
  if (PanelForPage(Page)) return;
  if (CreatePanelForPage(Page)) ShowPanelForPage(Page);
}

// ---- Show entry points ----

int32_t FirstUserFolderRow(TMainStream_Info& Table) {
  // Without a stream or a Name field the answer is 0, which treats every row as the user's own.
  if (!Table.Stream) return 0;
  TMFldStream& S = *Table.Stream;
  const int32_t Name = S.FieldIndexByName(Str("Name"));
  if (Name < 0) return 0;
  // The predefined folders come first and carry the folder roots' names.
  int32_t R = 0;
  while (R < S.RowCount() && IsFolderRootName(S.GetString(Name, R))) ++R;
  // Counts only the unbroken run at the top: with root names in rows 0 to 4 and another name in
  // row 5 the result is 5, even if a root name follows later. If all rows are roots, it equals
  // RowCount and is not a valid row.
  return R;
}

// Cuts the set down to what suits the folder in Row. A row out of range, such as -1 for no
// selection, leaves the set untouched.
void AdjustFolderSet(TMainStream_Info& Table, int32_t Row, TPropertySet& Set) {
  if (!Table.Stream || Row < 0 || Row >= Table.Stream->RowCount()) return;
  TMFldStream& S = *Table.Stream;
  const Str Name = S.GetStringByName(Str("Name"), Row);
  const int32_t Id = GetFolderVarId(Name, 0);
  if (Id != 1 && Id != 9 && Id != 18) Set.Exclude(43);
  // A predefined folder keeps little of page 205's set: with Id 1 it is left with 4, 9, 42 and 43,
  // with Id 9 or 18 with 4 and 43, and with any other Id only with 4.
  if (Row < FirstUserFolderRow(Table)) {
    if (Id != 1) {
      Set.Exclude(9);
      Set.Exclude(42);
    }
    for (int32_t N : {0, 1, 2, 3, 14, 44}) Set.Exclude(N);
    return;
  }
  Set.Exclude(9);
  Set.Exclude(42);
  // Copied into a std::string because the Str returned by the stream is a temporary that is gone
  // after this statement.
  const std::string Value = S.GetStringByName(Str("Value"), Row).c_str();
  const size_t Cut = Value.find_last_of("\\/");
  // The part after the last separator, of either kind: "Data\.." gives "..", a value without a
  // separator is taken whole, and one ending in a separator gives an empty text.
  const std::string Last = Cut == std::string::npos ? Value : Value.substr(Cut + 1);
  // The set is replaced, not narrowed, so a dot folder offers 44 even where the caller's set
  // lacked it. This test comes before the one for an empty name, which would otherwise remove 44.
  if (Last == "." || Last == ".." || Last == "...")
    Set = TPropertySet{44};
  else if (Name.Empty())
    Set.Exclude(44);
}

bool ShowFolderProperties(TWinControl* Host, TMainStream_Info* Table, int32_t View,
                          const Str& Caption, uint32_t Flags, const TPropertySet& Set) {
  TPropertySet Adjusted = Set;
  // Only views 0 to 2 are used as an index here; for any other view, or without a table, the
  // caller's set is used unchanged.
  if (Table && View >= 0 && View <= 2)
    AdjustFolderSet(*Table, Table->Views[View].DataRow, Adjusted);
  if (Adjusted.IsEmpty()) {
    // With no property left there is nothing to show, so a host that is itself a properties panel
    // is hidden rather than left with the previous row's contents. Other hosts are not touched.
    if (auto* P = dynamic_cast<TPropertiesPanel*>(Host)) P->SetVisible(false);
    return false;
  }
  return ShowKind(205, Host, Table, View, Caption, Flags, Adjusted);
}

// Types and groups share kind 250; the flag added here, or sfGroups in the groups variant, tells
// them apart even if the caller passes 0.
bool ShowTypeProperties(TWinControl* Host, TMainStream_Info* Table, int32_t View,
                        const Str& Caption, uint32_t Flags, const TPropertySet& Set) {
  return ShowKind(250, Host, Table, View, Caption, Flags | sfSetupTypes, Set);
}
bool ShowGroupProperties(TWinControl* Host, TMainStream_Info* Table, int32_t View,
                         const Str& Caption, uint32_t Flags, const TPropertySet& Set) {
  return ShowKind(250, Host, Table, View, Caption, Flags | sfGroups, Set);
}
bool ShowFileProperties(TWinControl* Host, TMainStream_Info* Table, int32_t View,
                        const Str& Caption, uint32_t Flags, const TPropertySet& Set) {
  return ShowKind(100, Host, Table, View, Caption, Flags, Set);
}
bool ShowTempFileProperties(TWinControl* Host, TMainStream_Info* Table, int32_t View,
                            const Str& Caption, uint32_t Flags, const TPropertySet& Set) {
  // The flag is added here, so the slot row for page 101 can keep its flags at 0.
  return ShowKind(101, Host, Table, View, Caption, Flags | sfTempFile, Set);
}
bool ShowLinkProperties(TWinControl* Host, TMainStream_Info* Table, int32_t View,
                        const Str& Caption, uint32_t Flags, const TPropertySet& Set) {
  return ShowKind(102, Host, Table, View, Caption, Flags, Set);
}
bool ShowRegistryProperties(TWinControl* Host, TMainStream_Info* Table, int32_t View,
                            const Str& Caption, uint32_t Flags, const TPropertySet& Set) {
  return ShowKind(103, Host, Table, View, Caption, Flags, Set);
}
bool ShowIniEntryProperties(TWinControl* Host, TMainStream_Info* Table, int32_t View,
                            const Str& Caption, uint32_t Flags, const TPropertySet& Set) {
  return ShowKind(105, Host, Table, View, Caption, Flags, Set);
}
bool ShowExecutionProperties(TWinControl* Host, TMainStream_Info* Table, int32_t View,
                             const Str& Caption, uint32_t Flags, const TPropertySet& Set) {
  return ShowKind(104, Host, Table, View, Caption, Flags, Set);
}
bool ShowSystemChangeProperties(TWinControl* Host, TMainStream_Info* Table, int32_t View,
                                const Str& Caption, uint32_t Flags, const TPropertySet& Set) {
  return ShowKind(501, Host, Table, View, Caption, Flags, Set);
}
// The caller supplies the class, so the registered kinds are not consulted here.
bool ShowVariableProperties(TWinControl* Host, TMainStream_Info* Table, int32_t View,
                            const Str& Caption, uint32_t Flags, const TPropertySet& Set,
                            TPropertiesPanelClass Class) {
  return ShowPanelFor(Class, Host, Table, View, Caption, Flags, Set);
}

// ---- Popup context ----

bool GetPopupPanelContext(TMenuItem* Item, TPopupPanelContext& Context) {
  // Reset first, so a caller that gets false is left with an empty context and not with values
  // from an earlier menu.
  Context = TPopupPanelContext();
  TControl* Target = PopupTarget(Item);
  TPropertiesPanel* Panel = FindOwningPropertiesPanelAny(Target);
  if (!Panel) return false;
  Context.Target = Target;
  Context.Panel = Panel;
  Context.Table = Panel->Table;
  // A borrowed pointer: the table still owns the stream. Row and flags are copies taken now and do
  // not follow later changes in the panel.
  Context.Stream = Panel->Table ? Panel->Table->Stream.get() : nullptr;
  Context.Row = Panel->CurrentRow;
  Context.ShowFlags = Panel->ShowFlags;
  return true;
}

TPropertiesPanel* FindPopupPanel(TMenuItem* Item) {
  return FindOwningPropertiesPanel(PopupTarget(Item));
}

TCustomEdit* GetPopupEditOrTarget(TMenuItem* Item) {
  TControl* Target = PopupTarget(Item);
  if (!Target) return nullptr;
  if (ControlServices.InnerEdit)
    if (auto* E = dynamic_cast<TCustomEdit*>(ControlServices.InnerEdit(Target))) return E;
  auto* Edit = dynamic_cast<TCustomEdit*>(Target);
  return Edit && FindOwningPropertiesPanelAny(Edit) ? Edit : nullptr;
}
