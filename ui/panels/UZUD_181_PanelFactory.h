// The properties panels of the main window's pages: one global panel per
// kind, created when its page first shows (in lazy mode, freed again when
// another page shows),
// the routines that show a kind's panel for its table's selection, the
// refresh of panels whose rows changed elsewhere, and the entry points that
// show a kind embedded in a host or floating in its own modal form.
#pragma once

#include <cstdint>
#include <functional>

#include "ui/panels/UZUD_181_Properties_All.h"
#include "ui/panels/UZUD_181_PropertiesForm.h"

class TMenuItem;
class TMFldStream;

// Page keys of the two output-cabinet kinds, which have no page number.
constexpr int32_t PageExtensionCab = -1;
constexpr int32_t PageAdditionalCab = -2;

// True when the panels are freed on a page change (set by the main
// window's start-up: Windows outside the NT family).
extern bool PanelsLazyMode;
// What the start-up sets it from.
bool DetectLazyMode();

// The class of a kind: the kind's unit registers it; a kind without a
// class leaves its slot empty (the factory and start-up skip it).
void RegisterPanelKind(int32_t Page, TPropertiesPanelClass Class);
TPropertiesPanelClass PanelKindClass(int32_t Page);
// The panel in a page's slot, or null.
TPropertiesPanel* PanelForPage(int32_t Page);
// Empties every slot (freeing the panels) and forgets the classes (tests).
void ResetPanelFactory();

// A kind's cabinet list refill (the common item panel sets it).
extern std::function<void(TPropertiesPanel* Panel)> RefreshPanelCabinetList;

// ---- Factories ----
TPropertiesPanel* CreateExtensionPanel();
TPropertiesPanel* CreateAdditionalCabPanel();
// The page's panel (any page of the slot table: 100 files, 101 temporary
// files, 102 links, 103 registry, 104 executions, 105 INI entries, 205-208
// folder views, 250 setup types and groups, 300-308 variables, 501 special
// system changes); the one there when it was made already.
TPropertiesPanel* CreatePanelForPage(int32_t Page);
// The start-up: the kinds registered and the two output-cabinet panels;
// the page panels come with their pages.
void CreateStartupPanels();

// ---- Page routines ----
void ShowFilePanel();
void ShowTempFilePanel();
void ShowLinkPanel();
void ShowRegistryPanel();
void ShowExecutionPanel();
void ShowIniEntryPanel();
void ShowFolderFilesPanel();
void ShowFolderLinksPanel();
void ShowFolderRegistryPanel();
void ShowFolderTempFilesPanel();
void ShowTypesPanel();
void ShowGroupsPanel();
void ShowTypesGroupsPanel();
void ShowVariablePanel(int32_t Page);
void ShowSystemChangesPanel();
void ShowExtensionPanel();
void ShowAdditionalCabinetPanel();
// The show routine of a page; nothing for a page without one.
void ShowPanelForPage(int32_t Page);

// Stale refresh: a panel whose rows changed elsewhere is shown again,
// unless it holds changes the user has not applied yet (it is shown again
// once Apply or Cancel settled them).
void RefreshFilePanelIfStale();
void RefreshTempFilePanelIfStale();
void RefreshLinkPanelIfStale();
void RefreshRegistryPanelIfStale();
void RefreshExecutionPanelIfStale();
void RefreshIniEntryPanelIfStale();
void RefreshStalePanel(int32_t CurrentPage);

void ClearAllPanelLists();
// The panels whose image lists show the project's image sources take the
// list again (the main window rebuilt it).
void RefreshPanelImageLists();
// Every item panel's groups list shows the project's groups again.
void ReloadPanelGroupsLists();
void RefreshCabinetLists();

// The main window calls it when the shown page number changes: the page's
// panel is made (and shown for the selection) the first time; in lazy
// mode the other pages' panels without pending edits are freed.
void GetPropertiesPanelForPage(int32_t Page);

// ---- Show entry points (embedded in Host, or floating and modal) ----
bool ShowFolderProperties(TWinControl* Host, TMainStream_Info* Table, int32_t View,
                          const Str& Caption, uint32_t Flags, const TPropertySet& Set);
bool ShowTypeProperties(TWinControl* Host, TMainStream_Info* Table, int32_t View,
                        const Str& Caption, uint32_t Flags, const TPropertySet& Set);
bool ShowGroupProperties(TWinControl* Host, TMainStream_Info* Table, int32_t View,
                         const Str& Caption, uint32_t Flags, const TPropertySet& Set);
bool ShowFileProperties(TWinControl* Host, TMainStream_Info* Table, int32_t View,
                        const Str& Caption, uint32_t Flags, const TPropertySet& Set);
bool ShowTempFileProperties(TWinControl* Host, TMainStream_Info* Table, int32_t View,
                            const Str& Caption, uint32_t Flags, const TPropertySet& Set);
bool ShowLinkProperties(TWinControl* Host, TMainStream_Info* Table, int32_t View,
                        const Str& Caption, uint32_t Flags, const TPropertySet& Set);
bool ShowRegistryProperties(TWinControl* Host, TMainStream_Info* Table, int32_t View,
                            const Str& Caption, uint32_t Flags, const TPropertySet& Set);
bool ShowIniEntryProperties(TWinControl* Host, TMainStream_Info* Table, int32_t View,
                            const Str& Caption, uint32_t Flags, const TPropertySet& Set);
bool ShowExecutionProperties(TWinControl* Host, TMainStream_Info* Table, int32_t View,
                             const Str& Caption, uint32_t Flags, const TPropertySet& Set);
bool ShowSystemChangeProperties(TWinControl* Host, TMainStream_Info* Table, int32_t View,
                                const Str& Caption, uint32_t Flags, const TPropertySet& Set);
bool ShowVariableProperties(TWinControl* Host, TMainStream_Info* Table, int32_t View,
                            const Str& Caption, uint32_t Flags, const TPropertySet& Set,
                            TPropertiesPanelClass Class);

// The set of a folder row shown by ShowFolderProperties, adjusted to the
// row at the view's current row (Row). Empty: nothing to show.
void AdjustFolderSet(TMainStream_Info& Table, int32_t Row, TPropertySet& Set);
// The first row of a folder table that the user made (rows before it are
// the predefined folders).
int32_t FirstUserFolderRow(TMainStream_Info& Table);

// ---- Popup context of the popup-menu form's handlers ----
struct TPopupPanelContext {
  TControl* Target = nullptr;
  TPropertiesPanel* Panel = nullptr;
  TMainStream_Info* Table = nullptr;
  TMFldStream* Stream = nullptr;
  int32_t Row = -1;
  uint32_t ShowFlags = 0;
};
bool GetPopupPanelContext(TMenuItem* Item, TPopupPanelContext& Context);
TPropertiesPanel* FindPopupPanel(TMenuItem* Item);
TCustomEdit* GetPopupEditOrTarget(TMenuItem* Item);
