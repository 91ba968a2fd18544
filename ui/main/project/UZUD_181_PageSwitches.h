// The installer page switches of the main tree and the settings grids on
// the notebook pages. The members of TFormMain it adds are declared in its
// section "The project road"; the grids' rows of the component table come
// from here.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "text/strings.h"

struct TMainComponentRow;
class TDrawGrid;

// The three settings grids, each on its notebook page.
void AddPageSwitchRows(std::vector<TMainComponentRow>& Table);

// The search-path commands a later area supplies (unset: nothing); the
// page's buttons follow the table after each.
struct TSearchPathCommands {
  std::function<void()> Add;
  std::function<void()> Edit;
  std::function<void()> Remove;
  std::function<void(int32_t Delta)> Move; // -1 up, +1 down
};
extern TSearchPathCommands SearchPathCommands;
void ResetSearchPathCommands();

// What the item grids supply for drops on the execution-time trees (unset:
// nothing dragged).
struct TItemDragHost {
  // "@FLD@ExecTimeI" of every execution in the dragged selection.
  std::function<std::vector<int32_t>()> DraggedExecutionTimes;
};
extern TItemDragHost ItemDragHost;
void ResetItemDragHost();
// Whether executions of Times may be dropped on an execution-time node of
// mask Mask and FGR (a draw grid the source): item times and the other
// times never mix, and the group nodes take nothing.
bool AcceptExecutionDrop(int32_t Mask, int32_t FGR, bool FromDrawGrid,
                         const std::vector<int32_t>& Times);

// What the notebook's page change calls in later areas (unset: nothing).
struct TPageChangeHost {
  // The files (100) or temporary files (101) item properties panel shown.
  std::function<void(int32_t PageNumber)> ShowItemPropertiesPanel;
  // The Files, Temporary files and main Files folder trees brought up to
  // date, each only when changes wait for it.
  std::function<void()> UpdatePendingFolderTrees;
};
extern TPageChangeHost PageChangeHost;
void ResetPageChangeHost();

// The settings pages the lists' listeners refresh (unset: nothing).
struct TSettingsListHost {
  std::function<void()> RefreshVersionsPage;
  std::function<void()> RefreshSupportLibrariesPage;
  std::function<void(int32_t Index)> RefreshOptionsPage; // 1..3
};
extern TSettingsListHost SettingsListHost;
void ResetSettingsListHost();
class TFormMain;
// The page of user list Kind (TUserListKind) shown anew: the list's
// commands and the installer pages grid's cells of the list.
void RefreshUserListPage(TFormMain& Form, int32_t Kind);

// A settings grid's caption columns widened to their longest upright
// caption (never narrowed below what the grid's table asks).
void FitCaptionColumns(TDrawGrid* Grid);
// Pixels around a caption's text in its column.
inline constexpr int32_t CaptionPadding = 10;

// The help chapters the settings grids' help rows show: the chapter's
// title and text for a key; false when there is none (unset: none, the
// row shows an empty text).
struct THelpTopicSource {
  std::function<bool(const Str& Key, Str& Title, Str& Text)> ReadTopic;
};
extern THelpTopicSource HelpTopicSource;
void ResetHelpTopicSource();
// The help rows' control class registered with the grid engine.
void RegisterHelpHeaderCells();

// The "Set languages" command of the languages area (unset: the command
// does nothing).
struct TLanguageCommands {
  std::function<void()> SetLanguages;
};
extern TLanguageCommands LanguageCommands;
void ResetLanguageCommands();
