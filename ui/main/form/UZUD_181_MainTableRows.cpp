#include "ui/main/form/UZUD_181_MainTableRows.h"

#include "ui/main/form/UZUD_181_FormMain.h"

const std::vector<TMainComponentRow>* MainTableRowsOverride = nullptr;

const std::vector<TMainComponentRow>& MainTableRows() {
  return MainTableRowsOverride ? *MainTableRowsOverride : MainComponentTable();
}
