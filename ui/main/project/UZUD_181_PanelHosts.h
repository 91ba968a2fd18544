// The properties panels in the main window: their host panels on the item
// and variable pages, what the panels ask of the main window, and the show
// of a list's panel when its selection changes.
#pragma once

#include <cstdint>
#include <vector>

struct TMainComponentRow;

// The host and header panels of the pages' properties panels.
void AddPanelHostRows(std::vector<TMainComponentRow>& Table);
// The hosts of the remote-extension and additional-cabinet panels and
// their status bars, under the panels of their lists (the table's last
// rows: those panels come first).
void AddCabinetPanelHostRows(std::vector<TMainComponentRow>& Table);
// The panel of an item list (TItemListKind) shown for its selection.
void ShowItemListPanel(int32_t Kind);
// The file (100) or temporary-file (101) panel shown again on a return to
// its page, unless it holds edits not applied yet: showing it would drop
// them.
void ShowItemPanelKeepingEdits(int32_t PageNumber);
