#include "project/utils/ProjectHost.h"

#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "project/utils/UZUD_181_Utils_texts.h"

TProjectHost ProjectHost;

void ResetProjectHost() {
  ProjectHost = TProjectHost();
  ProjectHost.SetModified = [](bool) {};
  ProjectHost.ExpandProjectVariables = [](Str& Text) { ExpandProjectVariables(Text); };
  ProjectHost.ShowFolderFilesPanel = [] {};
  ProjectHost.RegReadUserString = [](const Str&, const Str&, Str& Value) {
    Value = Str();
    return false;
  };
  ProjectHost.RegWriteUserString = [](const Str&, const Str&, const Str&) { return false; };
  ProjectHost.ResolveSysColor = [](int32_t Colour) { return Colour; };
  ProjectHost.GetItemGroups = GetGroupColumns;
  ProjectHost.SetItemGroups = SetGroupColumns;
  ProjectHost.ConfirmShortcutDelete = [](const Str&) { return ProjectHost.QuestionAnswer; };
  ProjectHost.ConfirmExecutionDelete = [](const Str&) { return ProjectHost.QuestionAnswer; };
  ProjectHost.MsgWarning = [](const Str&, const Str&) {};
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
  ProjectHost.ShowSaveProgress = [] {};
  ProjectHost.ShowLoadProgress = [] {};
  ProjectHost.SetProgressTitleFitted = [](const Str&) {};
  ProjectHost.ProgressLogLine = [](const Str&) { return false; };
  ProjectHost.ProgressLogMessage = [](const Str&) {};
  ProjectHost.MarkLogLineCompleted = [] {};
  ProjectHost.SetTotalProgress = [](int32_t) { return true; };
  ProjectHost.SetCompressionGauge = [](int32_t, int32_t) {};
  ProjectHost.CloseProgressWindow = [](bool) {};
  ProjectHost.LoadDefaultProjectText = [](Str& Text) { ClearStr(Text); };
  ProjectHost.AskExportRtfMode = [] { return ProjectHost.RtfExportAnswer; };
  ProjectHost.RtfToPlainText = [](const Str& Rtf, Str& Text) { RtfToPlainTextBasic(Rtf, Text); };
}

namespace {
// The host starts headless without depending on static constructor order
// elsewhere: only this unit's own variable is touched here.
struct THeadlessStart {
  THeadlessStart() { ResetProjectHost(); }
} HeadlessStart;
} // namespace
