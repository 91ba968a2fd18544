// The rows the main form builds itself from: its own component table,
// unless a measurement puts another in.
#pragma once

#include <vector>

struct TMainComponentRow;

// Null: the main form's own table.
extern const std::vector<TMainComponentRow>* MainTableRowsOverride;
const std::vector<TMainComponentRow>& MainTableRows();
