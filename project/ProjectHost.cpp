#include "project/ProjectHost.h"

TProjectHost ProjectHost;

void ResetProjectHost() {
  ProjectHost = TProjectHost();
  ProjectHost.SetModified = [](bool) {};
  ProjectHost.ExpandProjectVariables = [](Str&) {};
  ProjectHost.ShowFolderFilesPanel = [] {};
  ProjectHost.RegReadUserString = [](const Str&, const Str&, Str& Value) {
    Value = Str();
    return false;
  };
  ProjectHost.RegWriteUserString = [](const Str&, const Str&, const Str&) { return false; };
  ProjectHost.ResolveSysColor = [](int32_t Colour) { return Colour; };
}

namespace {
// The host starts headless without depending on static constructor order
// elsewhere: only this unit's own variable is touched here.
struct THeadlessStart {
  THeadlessStart() { ResetProjectHost(); }
} HeadlessStart;
} // namespace
