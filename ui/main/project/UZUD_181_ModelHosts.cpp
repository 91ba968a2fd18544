#include "ui/main/project/UZUD_181_ModelHosts.h"
// The build engine names a member DeleteFile: its headers come before
// <windows.h> turns that name into DeleteFileA.
#include "buildengine/UZUD_181_Build.h"

#include <windows.h>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "sys/WebUt.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/languages/UZUD_181_ProjectIcons.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/variables/UZUD_181_VarNames.h"
#include "ui/panels/UZUD_181_PanelFactory.h"

namespace {

TWeak<TFormMain> ReadingForm;

TMainStream_Info* const FolderTables[4] = {&Info_FilesFolders, &Info_TempFilesFolders,
                                           &Info_LinksFolders, &Info_RegsFolders};

} // namespace

void LoadDefaultProjectText(Str& Text) {
  Text = Str();
  ReadInitFile(Str("Init\\Default.ifn"), Text);
}

Str GetExeAddPathSetting() {
  Str Path;
  ReadPrefString(Str(), Str(prefExeAddPath), Path);
  return Path;
}

const TMainStream_Info& DefaultFolderList(int32_t Kind) {
  static TMainStream_Info Lists[4];
  static const TMainStream_Info None;
  if (Kind < 0 || Kind > 3) return None;
  TMainStream_Info& L = Lists[Kind];
  // Made once, with the fields of the project's folder table.
  if (!L.Stream) {
    if (!FolderTables[Kind]->Stream) return None;
    L.Stream = CopyRecordTable(*FolderTables[Kind]->Stream);
    FillDefaultFolderList(Kind, L);
  }
  return L;
}

void BindModelHosts() {
  ProjectHost.LoadDefaultProjectText = LoadDefaultProjectText;
  // A new local source folder shows in the folder panel of the file list.
  ProjectHost.ShowFolderFilesPanel = ShowFolderFilesPanel;
  BuildHost.ExeAddPath = GetExeAddPathSetting;
  BuildHost.IsValidUrl = [](const Str& Url) { return IsValidUrl(Url); };
  // The installer's icon: the project's own, as the stub's icon resource
  // holds it (a project without one keeps the stub's).
  BuildHost.GetProjectIconData = [](Str& Data) {
    Data = Str();
    GetProjectIconResourceData(Data);
  };
}

void PrepareBuilderConversions(TFormMain& Form, TConversionContext& C) {
  LoadDefaultProjectText(C.DefaultText);
  for (int32_t K = 0; K < 4; ++K) {
    const TMainStream_Info& L = DefaultFolderList(K);
    C.DefaultFolders[K] = L.Stream && L.Stream->RowCount() > 0 ? &L : nullptr;
  }
  TWeak<TFormMain> F = &Form;
  C.RemoveFolder = [F](TMainStream_Info& Folders, int32_t Row) {
    if (TFormMain* M = F.Get()) M->RemoveFolderEntry(Folders, Row);
  };
  C.RefreshPageList = [F] {
    if (TFormMain* M = F.Get()) M->BuildInstallerPagesList();
  };
  C.RebuildPagesTable = [F] {
    if (TFormMain* M = F.Get()) M->BuildInstallerPagesList();
  };
  C.ShowExtensionPanel = [] {
    if (ImportExportHost.ShowExtensionPanel) ImportExportHost.ShowExtensionPanel();
  };
  C.RecheckUserVariables = [] {
    InvalidateVariableNameLists();
    RebuildVariableNameLists();
  };
}

void BindModelHostsToForm(TFormMain& Form) {
  ReadingForm = &Form;
  ImportExportHost.PrepareConversions = [](TConversionContext& C) {
    if (TFormMain* F = ReadingForm.Get()) PrepareBuilderConversions(*F, C);
  };
}

void UnbindModelHostsFromForm() {
  ReadingForm = nullptr;
  ImportExportHost.PrepareConversions = nullptr;
}
