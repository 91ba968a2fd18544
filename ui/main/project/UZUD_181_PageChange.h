// The item lists' selection: an item grid's new current row or selection
// reaches its table's view and then the list's refresh (status panel,
// go-to buttons, its item properties panel). The members of TFormMain it
// adds are declared in its section "Page change, item selection and
// fonts".
#pragma once

#include <cstdint>
#include <functional>

struct TMainStream_Info;

// The lists whose tables forward their selection: the six item lists, the
// nine user-variable lists (pool order), the special system changes and
// the remote extension cabinets.
enum TItemListKind : int32_t {
  ilFiles,
  ilTempFiles,
  ilLinks,
  ilRegs,
  ilIniEntries,
  ilExecutions,
  ilUserVariables, // + the pool index 0..8
  ilSpecialSystemChanges = ilUserVariables + 9,
  ilExtensionCabs,
  ilItemListCount
};
// The table of a list; null for a kind out of range.
TMainStream_Info* ItemListTable(int32_t Kind);

// The lists' refresh routines that the item lists, the variable lists and
// the properties panels supply (unset: nothing).
struct TItemListHost {
  std::function<void(int32_t Kind)> RefreshList;
};
extern TItemListHost ItemListHost;
void ResetItemListHost();
