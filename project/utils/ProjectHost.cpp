#include "project/utils/ProjectHost.h"

#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "project/utils/UZUD_181_Utils_texts.h"

TProjectHost ProjectHost;

void ResetProjectHost() {
  // The model's own routines; what only the program can answer (messages,
  // questions, the registry, the progress window, the main window's
  // panels) stays none until it binds it.
  ProjectHost = TProjectHost();
  ProjectHost.ExpandProjectVariables = [](Str& Text) { ExpandProjectVariables(Text); };
  ProjectHost.GetItemGroups = GetGroupColumns;
  ProjectHost.SetItemGroups = SetGroupColumns;
  ProjectHost.ExpandVariablesInContext = [](const Str& Context, Str& Text) {
    ExpandVariablesInContext(Context, Text);
  };
  ProjectHost.ResolveItemPath = [](const Str& Path, Str& Result) { ResolveItemPath(Path, Result); };
  ProjectHost.FindFileInSearchPaths = [](const Str& Path, Str& Result) {
    FindFileInSearchPaths(Path, Result);
  };
  ProjectHost.BuildInfoVariablesContext = [](Str& Context) {
    ClearStr(Context);
    CopyIniSection(PrjInfoText, Context, Str("VARIABLES"));
  };
  ProjectHost.RtfToPlainText = [](const Str& Rtf, Str& Text) { RtfToPlainTextBasic(Rtf, Text); };
}

namespace {
// The host starts headless without depending on static constructor order
// elsewhere: only this unit's own variable is touched here.
struct THeadlessStart {
  THeadlessStart() { ResetProjectHost(); }
} HeadlessStart;
} // namespace
