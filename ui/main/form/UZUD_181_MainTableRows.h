// The rows the main form builds itself from: its own component table,
// unless a measurement puts another in.
#pragma once

#include <vector>

struct TMainComponentRow;

// Null: the main form's own table.
extern const std::vector<TMainComponentRow>* MainTableRowsOverride;
const std::vector<TMainComponentRow>& MainTableRows();

// The rows of the project road's commands (build, tests, reports,
// programmer mode), made after the form's own rows.
const std::vector<TMainComponentRow>& ProjectRoadRows();
std::vector<TMainComponentRow> WithProjectRoadRows(const std::vector<TMainComponentRow>& Base);
