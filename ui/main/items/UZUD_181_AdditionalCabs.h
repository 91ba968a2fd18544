// The additional cabinets list: files packed into cabinets that the
// installer downloads from an address. Adding, renaming and removing a
// cabinet, and the list's command states.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "text/strings.h"

struct TMainComponentRow;

// What the commands ask of the user and of the panels; tests replace them.
struct TAdditionalCabsHost {
  // The name and address dialog under Title; true on Ok.
  std::function<bool(Str& Name, Str& Url, const Str& Title)> AskCabinet;
  std::function<bool(const Str& Caption, const Str& Text)> AskYesNo;
  // The cabinet lists of the properties panels, and the cabinet's panel.
  std::function<void()> RefreshCabinetLists;
  std::function<void()> ShowCabinetPanel;
};
extern TAdditionalCabsHost AdditionalCabsHost;
void ResetAdditionalCabsHost();

// The new cabinet's row, or -1 when the dialog was cancelled.
int32_t AddAdditionalCabinet();
// Row: a data row of the cabinets table; a negative or missing row does
// nothing. True when something changed.
bool EditAdditionalCabinet(int32_t Row);
bool RemoveAdditionalCabinet(int32_t Row);
// The current data row of the list's grid, -1 for none.
int32_t CurrentAdditionalCabinet();

// The list's panel, tool bar and buttons in the main form's component table.
void AddAdditionalCabRows(std::vector<TMainComponentRow>& Rows);
