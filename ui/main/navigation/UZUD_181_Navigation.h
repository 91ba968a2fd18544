// Page navigation of the main window: the shown tree, the page of a node,
// navigation by path and the Prev/Next history of visited pages (with the
// steps that record an opened row group of a property grid).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/main/navigation/UZUD_181_TreeBind.h"

// Process-wide navigation state of the one main window.
struct TNavigationState {
  int32_t ShownSlot = 0;         // the slot the main tree shows
  int32_t CurrentPageNumber = 0; // PageNumber of the row shown last
  Str CurrentSection;            // Section of the main tree's row shown last
  int32_t HelpContext = 0;
  // Above 0 while NavigateToPath runs, while a navigation switches the
  // outlook bar, while a history entry is replayed.
  int32_t NavigationCount = 0;
  int32_t OutlookCount = 0;
  int32_t ReplayCount = 0;
  bool PageProceduresEnabled = true;
  // The page procedure of the page shown last (-1: none), remembered for
  // the settings grids, and whether it still has to run: a grid that was
  // loading or storing a cell when the page came keeps its rows until it
  // is done, then the procedure runs.
  int32_t RememberedProc = -1;
  int32_t RememberedParam = 0;
  uint32_t RememberedTree = 0; // component id
  bool RememberedPending = false;
};
extern TNavigationState NavigationState;

// What later areas supply; plain defaults do nothing (or allow).
struct TNavigationHost {
  // The properties panel of a page number is made and placed.
  std::function<void(int32_t PageNumber)> GetPropertiesPanelForPage;
  // The installer pages grid refreshes its rows.
  std::function<void()> RefreshInstallerPagesRows;
  // The item properties panel of page 100..105 refreshes itself.
  std::function<void(int32_t PageNumber)> RefreshItemPanel;
  // The property grid forgets the page it showed; it may suspend page
  // procedures and wants to run the last one again.
  std::function<void()> ClearGridPageState;
  std::function<bool()> PageProceduresSuspended;
  std::function<void(int32_t Proc, int32_t Param, TTreeNT* Tree)> RememberPageProcedure;
  // The help panels: a page switch begins; the new page's help is shown.
  std::function<void()> HelpPageSwitchBegins;
  std::function<void()> ShowPageHelp;
  // The main tree's click filter (the project's page switches).
  TTreeClickFilter MainTreeClickFilter;
  // The page procedures 0..16.
  std::vector<TPageProcedure> PageProcedures;
  // True on a display of 256 colours or fewer (default: asks the screen).
  std::function<bool()> PaletteDisplay;
};
extern TNavigationHost NavigationHost;
void ResetNavigationHost();
// The screen shows 256 colours or fewer.
bool ScreenIsPalette();

// ---- The history table (paths and the grid shown) ----
int32_t HistoryCount();
int32_t HistoryPosition();
Str HistoryPath(int32_t Index);
uint32_t HistoryGrid(int32_t Index); // component id of the grid, 0: none
// What a grid step of the history changed in its grid.
enum class TGridStepKind : int32_t {
  GroupOpened = 0, // a row group opened: going back closes it
  SingleGroup = 1, // the grid shows one group alone: going back shows them all
  LinkedTable = 2, // a linked table opened: going back returns from it
};
TGridStepKind HistoryStepKind(int32_t Index);
// Records a visited page: nothing while a replay runs; else when Grid is
// given or Path differs from the current entry, the entries after the
// current one go and (Path, Grid) becomes the current last entry.
void PushNavigationHistory(const Str& Path, uint32_t Grid);
// An opened (Expanded) or closed row group of Grid on the current page
// (or, by Kind, one group shown alone or a linked table, switched on or
// off). Opening adds a step: (path;#, Grid), then (path). Closing takes
// back a step of the same grid and kind recorded just before; without one
// the page stays recorded once. An empty history records nothing.
void RecordHistoryGridStep(uint32_t Grid, bool Expanded,
                           TGridStepKind Kind = TGridStepKind::GroupOpened);
// Navigating to a step ("path;#"): the current entry loses its step mark
// and grid and the entry after it goes.
void ResolveHistoryGridStep();
bool HistoryCanBack();
bool HistoryCanForward();
