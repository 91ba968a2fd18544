#include "project/ProjectHost.h"

TProjectHost ProjectHost;

void ResetProjectHost() {
  ProjectHost = TProjectHost();
  ProjectHost.SetModified = [](bool) {};
  ProjectHost.ExpandProjectVariables = [](Str&) {};
  ProjectHost.ShowFolderFilesPanel = [] {};
}

namespace {
// The host starts headless without depending on static constructor order
// elsewhere: only this unit's own variable is touched here.
struct THeadlessStart {
  THeadlessStart() { ResetProjectHost(); }
} HeadlessStart;
} // namespace
