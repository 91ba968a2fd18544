// The set-up the item-panel tests and timings share: a form with a real
// item grid bound to the files table, as the files list binds it, and host
// panels for the properties panels. Free of the test framework, so that
// the timing programs can use it too.
#pragma once

#include <cstdint>
#include <string>

#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "ui/controls/UZUD_181_ControlServicesTestSupport.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"

namespace PanelTest {

// Clean services and host settings, the constants, and no panel kinds.
inline void OpenPanelServices() {
  ControlServicesTest::ResetWithStandIns();
  ResetProjectHost();
  InitUZUD_181_Const();
  ResetPanelFactory();
}

// Frees the panels and Form, lets Pump run its messages, then drops the
// tables and the services OpenPanelServices set.
inline void ClosePanelServices(TForm* Form, void (*Pump)()) {
  ResetPanelFactory();
  FreeComponent(Form);
  Pump();
  FreeProjectItemTables();
  DoneUZUD_181_Const();
  ResetProjectHost();
  ControlServicesTest::ResetWithStandIns();
}

// An item grid on Form at these bounds; RowHeight 0 keeps the default.
inline TItemGrid* AddItemGrid(TForm* Form, int32_t X, int32_t Y, int32_t W, int32_t H,
                              int32_t RowHeight = 16) {
  auto* Grid = new TItemGrid(Form);
  Grid->SetParent(Form);
  Grid->SetBounds(X, Y, W, H);
  if (RowHeight) Grid->SetDefaultRowHeight(RowHeight);
  return Grid;
}

// A panel on Form at these bounds, for a properties panel to sit in.
inline TPanel* AddHostPanel(TForm* Form, int32_t X, int32_t Y, int32_t W, int32_t H) {
  auto* Host = new TPanel(Form);
  Host->SetParent(Form);
  Host->SetBounds(X, Y, W, H);
  return Host;
}

// The project's item tables, with Grid as the files table's grid.
inline void CreateTablesWithFilesGrid(TItemGrid* Grid) {
  CreateProjectItemTables([Grid](const char* Name) -> TGridPort* {
    return std::string(Name) == "Grid_Files" ? Grid : nullptr;
  });
}

// The files table bound to Grid with one header row and the definition's
// columns; with RowOptions, the grid takes the lists' row options too.
inline TMainStream_Info* BindFilesTable(TItemGrid* Grid, bool RowOptions = true) {
  TMainStream_Info* T = &Info_Files;
  Grid->BindTable(T);
  T->HeaderRows = 1;
  T->FirstDataCol = 1;
  T->DataCols = T->Definition->ColumnLineCount;
  SetGridColumnCount(*Grid, 0);
  SetupGridColumns(*T);
  if (RowOptions) SetGridRowOptions(Grid);
  return T;
}

} // namespace PanelTest
