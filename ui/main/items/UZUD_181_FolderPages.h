// The four folder editing pages' trees and tool bars.
#pragma once

#include <vector>

struct TMainComponentRow;

// The pages' tool-bar panels, tool bars, buttons and trees in the main
// form's component table.
void AddFolderPageRows(std::vector<TMainComponentRow>& Rows);
