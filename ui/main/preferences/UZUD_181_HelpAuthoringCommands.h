#pragma once
// The help panels' popup menus (history, show and hide, authoring) and the
// introduction dialog's menu item in the main form's component table.
#include <vector>

struct TMainComponentRow;
void AddHelpAuthoringRows(std::vector<TMainComponentRow>& Rows);
