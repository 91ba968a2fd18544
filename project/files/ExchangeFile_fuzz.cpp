// Visual-properties and groups-structure files from outside bytes: each
// import refuses the file and leaves the project as it was, or imports it;
// it never reads outside the file, and the project saves again after it.
#include <cstdint>

#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/files/UZUD_181_ImportExport_impl.h"
#include "tables/MemObj.h"

namespace {

const char kBefore[] = "[BEFORE]\r\nK=1\r\n";

void ResetProject() {
  PrjInfoText = Str(kBefore);
  for (TMainStream_Info* t : {&Info_Groups, &Info_Types, &Info_Images})
    if (t->Stream) t->Stream->Clear();
  for (TMainStream_Info& t : UserVariablesPool.Tables)
    if (t.Stream) t.Stream->Clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    InitUZUD_181_Const();
    CreateProjectItemTables(nullptr);
    ProjectInflateLimit = 8 * 1024 * 1024;
    return true;
  }();
  (void)ready;
  if (size < 1 || size > 1024 * 1024) return 0;
  // The first byte chooses the import and the answers.
  const uint8_t how = data[0];
  ++data;
  --size;
  ImportExportHost.MsgAskYesNo = [how](const Str&, const Str&) { return (how & 2) != 0; };
  ImportExportHost.AskGroupsImportMode = [how] { return (how & 4) ? 29 : 28; };
  ResetProject();
  bool imported = (how & 1) ? ImportGroupsFileData(data, int32_t(size), -2)
                            : ImportThemeFileData(data, int32_t(size));
  if (!imported && !(PrjInfoText == Str(kBefore))) __builtin_trap();
  if (imported) {
    TTempBuf out;
    TContainerWrite w;
    BuildProjectContainer(w, out.B);
  }
  return 0;
}
