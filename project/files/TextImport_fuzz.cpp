// Exported texts from outside bytes: the import takes what it can or
// refuses, and what it took saves again.
#include <cstdint>

#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/files/UZUD_181_ImportExport_impl.h"
#include "tables/MemObj.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Runs once per process, so the tables and the two catalogue rows stay for every later input.
  static bool ready = [] {
    InitUZUD_181_Const();
    CreateProjectItemTables(nullptr);
    ProjectInflateLimit = 8 * 1024 * 1024;
    TMFldStream& cat = *Info_LangCatalogue.Stream;
    // Field 0 takes the name, field 1 the code; language lists leave out codes the catalogue
    // lacks.
    for (auto [name, code] : {std::pair{"English", "en"}, {"Italiano", "it"}}) {
      int32_t r = cat.AppendRecord(nullptr);
      cat.SetString(0, r, Str(name));
      cat.SetString(1, r, Str(code));
    }
    return true;
  }();
  (void)ready;
  // At least one byte, as data[0] is read next for its low bit.
  if (size < 1 || size > 256 * 1024) return 0;
  const bool interactive = (data[0] & 1) != 0;
  // Both texts are set anew, so no earlier input's import shows in them.
  PrjGlobalText = Str("DefaultLanguage=English\r\n");
  PrjInfoText = Str("[DEFAULT]\r\nTitle=Welcome\r\nTitle^it=Benvenuto\r\n");
  // A one-byte input gives an empty text.
  Str text(data + 1, int32_t(size - 1));
  if (ImportProjectText(text, 0xFF0000, interactive)) {
    Str exported;
    ExportProjectText(exported);
  }
  return 0;
}
