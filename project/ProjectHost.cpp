/*
 * Defines the one host object and fills it with callbacks that need no user interface. A reset
 * first assigns a fresh object, so no callback set earlier survives, and then installs the
 * defaults. The same reset runs once at start-up, after the object itself, which is defined
 * earlier in this unit.
 */
#include "project/ProjectHost.h"

#include "project/UZUD_181_GridFields_tables.h"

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
  ProjectHost.GetItemGroups = GetGroupColumns;
  ProjectHost.SetItemGroups = SetGroupColumns;
  // QuestionAnswer is read when the question is asked, so a value set after the reset still
  // counts.
  ProjectHost.ConfirmShortcutDelete = [](const Str&) { return ProjectHost.QuestionAnswer; };
  ProjectHost.ConfirmExecutionDelete = [](const Str&) { return ProjectHost.QuestionAnswer; };
  ProjectHost.MsgWarning = [](const Str&, const Str&) {};
}

namespace {
// The host starts headless without depending on static constructor order
// elsewhere: only this unit's own variable is touched here.
struct THeadlessStart {
  THeadlessStart() { ResetProjectHost(); }
} HeadlessStart;
} // namespace
