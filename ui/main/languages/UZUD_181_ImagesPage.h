// The images page of the main window: its panel, tool bar and buttons as
// rows of the main form's component table; the list's grid, its popup and
// the commands are bound at start-up (TFormMain::BindProjectImages).
#pragma once

#include <vector>

struct TMainComponentRow;

void AddProjectImageRows(std::vector<TMainComponentRow>& Rows);
