#pragma once
// The languages' menu items in the main form's component table.
#include <vector>

struct TMainComponentRow;
void AddLanguageRows(std::vector<TMainComponentRow>& Rows);
// The dialogs and the program start of the real builder.
void ResetLanguagesHostDefaults();
