// The set-up the property-grid tests share: the grids' cell classes and row
// routines registered over clean services, a property grid on a test form,
// and the clean-up after it.
#pragma once

#include <gtest/gtest.h>

#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_ControlServicesTestSupport.h"
#include "ui/controls/UZUD_181_ConditionTree.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_HeaderLists.h"
#include "ui/controls/UZUD_181_ImageFields.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_ListBoxes.h"
#include "ui/controls/UZUD_181_PathFields.h"
#include "ui/controls/UZUD_181_RichEditField.h"
#include "ui/controls/UZUD_181_RowCallbacks.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Grids.h"
#include "ui/vcl/VclTest.h"

namespace GridTest {

// Clean services and host settings, then every class and routine the
// definitions name, as the builder registers them.
inline void RegisterGrids() {
  ControlServicesTest::ResetWithStandIns();
  ResetProjectHost();
  InitGridsGlobal();
  RegisterGridCellClasses();
  RegisterKeyObjsRoutines();
  RegisterRowCallbacks();
  RegisterFieldClasses();
  RegisterHeaderListClasses();
  RegisterListBoxClasses();
  RegisterConditionTreeClasses();
  RegisterImageFieldClasses();
  RegisterRichEditClasses();
}

// A property grid on Form at the given bounds, ready to attach a model.
inline TDrawGrid* CreatePropertyGrid(TForm* Form, TGrid_Info* Info, int32_t X, int32_t Y, int32_t W,
                                     int32_t H) {
  auto* Grid = new TDrawGrid(Form);
  Grid->SetParent(Form);
  Grid->SetBounds(X, Y, W, H);
  InitPropertyGrid(Grid, Info);
  return Grid;
}

// Releases the grid's rows and the controls it left for freeing, then frees
// the form and lets its messages run.
inline void FreeGridForm(TDrawGrid* Grid, TForm* Form) {
  ReleaseGridRows(Grid);
  FreeDeferredGridControls();
  FreeComponent(Form);
  VclTest::Pump();
}

// What the tests changed of the services, the host and the project text.
inline void ResetGridWorld() {
  ControlServicesTest::ResetWithStandIns();
  ResetProjectHost();
  PrjInfoText = Str();
}

// A shown form over fresh project tables, for tests of one field or list
// control: Binding's store routine counts the changes a control reports
// (in Stores).
class TFieldFormTest : public ::testing::Test {
protected:
  void OpenForm(int32_t W, int32_t H) {
    VclTest::InitTests();
    ControlServicesTest::ResetWithStandIns();
    ResetProjectHost();
    InitUZUD_181_Const();
    CreateProjectItemTables([](const char*) -> TGridPort* { return nullptr; });
    Form = new TForm(Application);
    Form->SetBounds(30, 30, W, H);
    Form->Show();
    VclTest::Pump();
    Stores = 0;
    RegisterGridStoreRoutine(TGridStoreRoutine::StoreGroupsList,
                             [](void*, TCellKeyBinding&, int32_t) { ++Stores; });
    Binding.OnStore = TGridStoreRoutine::StoreGroupsList;
  }
  void TearDown() override {
    FreeComponent(Form);
    VclTest::Pump();
    FreeProjectItemTables();
    DoneUZUD_181_Const();
    ResetProjectHost();
    ControlServicesTest::ResetWithStandIns();
  }
  static inline int32_t Stores = 0;
  TForm* Form = nullptr;
  TCellKeyBinding Binding;
};

} // namespace GridTest
