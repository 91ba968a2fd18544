// The project file reader on outside bytes: whatever the container holds,
// the reader refuses it or loads it, never reads outside it, and a refused
// file leaves the project as it was.
#include <cstdint>

#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/files/UZUD_181_ImportExport_impl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    InitUZUD_181_Const();
    CreateProjectItemTables(nullptr);
    ProjectInflateLimit = 8 * 1024 * 1024;
    ImportExportHost.MsgAskYesNo = [](const Str&, const Str&) { return false; };
    return true;
  }();
  (void)ready;
  if (size > 1024 * 1024) return 0;
  PrjInfoText = Str("[BEFORE]\r\nK=1\r\n");
  TLoadResult r = LoadProjectData(data, int32_t(size), Str("fuzz.zud"));
  if (r == lrInvalid && !(PrjInfoText == Str("[BEFORE]\r\nK=1\r\n"))) __builtin_trap();
  if (ProjectLoading) __builtin_trap();
  // What loaded saves again.
  if (r == lrLoaded) {
    TTempBuf out;
    TContainerWrite w;
    BuildProjectContainer(w, out.B);
  }
  return 0;
}
