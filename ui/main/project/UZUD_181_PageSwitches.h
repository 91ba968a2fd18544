// The installer page switches of the main tree and the settings grids on
// the notebook pages. The members of TFormMain it adds are declared in its
// section "The project road"; the grids' rows of the component table come
// from here.
#pragma once

#include <vector>

struct TMainComponentRow;

// The three settings grids, each on its notebook page.
void AddPageSwitchRows(std::vector<TMainComponentRow>& Table);
