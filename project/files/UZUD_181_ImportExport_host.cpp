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
  TImportExportHost& h = ImportExportHost;
  h = TImportExportHost();
  h.SaveCompressed = [] { return false; };
  h.AutoCloseOpenPrjWnd = [] { return false; };
  h.AutoCloseSavePrjWnd = [] { return false; };
  h.AutoRefresh = [] { return true; };
  h.EnvironmentChSet = [] { return 1; };
  h.EnvironmentFont = [](Str& Font) { Font = Str(); };
  h.ListBitnessSetting = [] { return 1; };
  h.VariableDelimiterPrefs = [](Str& Open, Str& Close) {
    Open = Str();
    Close = Str();
  };
  h.GetImpExpTextFolder = [](Str& Folder) { Folder = Str(); };
  h.SaveImpExpTextFolder = [](const Str&) {};
  h.MsgError = [](const Str&, const Str&) {};
  h.MsgInfo = [](const Str&, const Str&) {};
  h.MsgAskYesNo = [](const Str&, const Str&) { return ImportExportHost.YesNoAnswer; };
  h.AskGroupsImportMode = [] { return ImportExportHost.GroupsImportAnswer; };
  h.ShowIntroMessage = [](const Str&, int32_t& Mode) {
    Mode = 0;
    return true;
  };
  h.AskSaveFileName = [](const Str&, const Str&, const Str&, Str& Path) {
    Path = Str();
    return false;
  };
  h.AskNewFileName = [](const Str&, const Str&, int32_t) { return Str(); };
  h.AskLocalSourceFolder = [](Str&) { return false; };
  h.SelectLanguages = [](const Str&, const Str&, const Str& Items, Str& Selected) {
    Selected = Items;
    return true;
  };
  h.SelectOneLanguage = [](const Str&, const Str&, const Str& Marked, Str& Item) {
    Item = Marked;
    return !Marked.Empty();
  };
  h.AskTextImportMode = [](int32_t, int32_t& Mode) {
    Mode = 6;
    return true;
  };
  auto none = [] {};
  auto noneBool = [](bool) {};
  h.BeginWaitCursor = none;
  h.EndWaitCursor = none;
  h.ProcessMessages = none;
  h.SetProjectPath = [](const Str&) {};
  h.UpdateCaption = none;
  h.AddToReopenList = [](const Str&) {};
  h.RefreshPagesGrid = none;
  h.StoreItemGridColumnWidths = none;
  h.EnableBuildCommands = noneBool;
  h.EnableItemToolButtons = noneBool;
  h.SetInterfaceReady = noneBool;
  h.SuspendFolderListeners = noneBool;
  h.SetFolderCompareModes = [](const int32_t*) {};
  h.SuspendItemListeners = noneBool;
  h.UpdateProjectImages = [](const TMemBufInfo&, const TZUDProjectInfo&) {};
  h.FixIconCells = none;
  h.AfterProjectLoaded = none;
  h.RefreshPagesAndTexts = none;
  h.LayoutItemGridGroupColumns = none;
  h.RebuildGroupViews = none;
  h.RefreshFileLists = [](bool, bool) {};
  h.RefreshLanguageTabs = none;
  h.ShowExtensionPanel = none;
  h.LoadDefaultLanguages = none;
  h.SetLanguageCharset = [](const Str&, int32_t) {};
  h.ApplyProjectCharset = none;
  h.ApplyVariableDelimiters = none;
  h.FolderExists = [](const Str&) { return true; };
  h.CheckTypeName = HeadlessNameTest;
  h.CheckGroupName = HeadlessNameTest;
}

namespace {
struct THeadlessStart {
  THeadlessStart() { ResetImportExportHost(); }
} HeadlessStart;
} // namespace
