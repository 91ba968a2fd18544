#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/files/UZUD_181_ImportExport.h"

#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Utils_modes.h"

TImportExportHost ImportExportHost;

namespace {

// A name is acceptable as a new type or group name when it is not empty,
// not "Fix" and not yet the name of a type or a group.
bool HeadlessNameTest(const Str& Name, int32_t Row, bool) {
  if (Name.Empty() || SameName(Name, Str("Fix"))) return false;
  for (TMainStream_Info* t : {&Info_Types, &Info_Groups}) {
    if (!t->Stream) continue;
    int32_t f = t->Stream->FieldIndexByName(Str("Name"));
    if (f < 0) continue;
    for (int32_t r = 0; r < t->Stream->RowCount(); ++r)
      if (!(t == &Info_Types && r == Row) &&
          SameName(t->Stream->GetString(f, r), Name))
        return false;
  }
  return true;
}

} // namespace

void ResetImportExportHost() {
  // Everything here is the main window's, its preferences' and its
  // dialogs': none until the program binds it (HostCalls.h says what an
  // unbound call does). The name tests of the groups import are the model's
  // own until the main window gives its own.
  TImportExportHost& h = ImportExportHost;
  h = TImportExportHost();
  h.CheckTypeName = HeadlessNameTest;
  h.CheckGroupName = HeadlessNameTest;
}

namespace {
struct THeadlessStart {
  THeadlessStart() { ResetImportExportHost(); }
} HeadlessStart;
} // namespace
