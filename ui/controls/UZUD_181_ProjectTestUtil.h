// The project the form and gallery tests start from: clean services and
// hosts, the constants and empty project tables; and their clean-up.
#pragma once

#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/vcl/VclTest.h"

namespace ProjectTest {

inline void OpenProjectWorld() {
  VclTest::InitTests();
  ResetControlServices();
  ResetProjectHost();
  ResetImportExportHost();
  InitUZUD_181_Const();
  CreateProjectItemTables(nullptr);
}

inline void CloseProjectWorld() {
  FreeProjectItemTables();
  DoneUZUD_181_Const();
  ResetImportExportHost();
  ResetProjectHost();
  ResetControlServices();
}

} // namespace ProjectTest
