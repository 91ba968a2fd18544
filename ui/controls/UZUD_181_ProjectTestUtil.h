// The project the form and gallery tests start from: clean services and
// hosts, the constants and empty project tables; their clean-up; and the
// project's languages.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "ui/controls/UZUD_181_ControlServicesTestSupport.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/vcl/VclTest.h"

namespace ProjectTest {

inline void OpenProjectWorld() {
  VclTest::InitTests();
  ControlServicesTest::ResetWithStandIns();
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
  ControlServicesTest::ResetWithStandIns();
}

// Rows of the project's languages: description and code.
inline void AddProjectLanguages(std::initializer_list<std::pair<const char*, const char*>> Langs) {
  TMFldStream& L = *Info_ProjectLangs.Stream;
  for (auto [Desc, Code] : Langs) {
    const int32_t R = L.AppendRecord(nullptr);
    L.SetStringByName(Str("Desc"), R, Str(Desc));
    L.SetStringByName(Str("Code"), R, Str(Code));
  }
}

} // namespace ProjectTest
