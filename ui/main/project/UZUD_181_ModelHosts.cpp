#include "ui/main/project/UZUD_181_ModelHosts.h"
#include "buildengine/UZUD_181_Build.h"

#include <windows.h>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "fonts/FontUtEx.h"
#include "sys/WebUt.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/languages/UZUD_181_Languages.h"
#include "ui/main/languages/UZUD_181_ProjectIcons.h"
#include "ui/main/pages/UZUD_181_TypesGroups.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/variables/UZUD_181_VarNames.h"
#include "ui/panels/UZUD_181_ItemDialogs.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"

#include <algorithm>
#include <iterator>
#include <vector>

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

// The character set of a project language (its row; the default language:
// the row without a code).
void SetProjectLanguageCharset(const Str& Code, int32_t Charset) {
  TMFldStream* L = Info_ProjectLangs.Stream.get();
  if (!L) return;
  const int32_t FCode = L->FieldIndexByName(Str("Code"));
  const int32_t FName = L->FieldIndexByName(Str("@FLD@LNGCharset"));
  const int32_t FNum = L->FieldIndexByName(Str("@FLD@LNGCharsetNum"));
  if (FCode < 0 || FNum < 0) return;
  for (int32_t R = 0; R < L->RowCount(); ++R) {
    const Str C = L->GetString(FCode, R);
    if (!(Code.Empty() ? C.Empty() || R == 0 : C == Code)) continue;
    L->SetInteger(FNum, R, Charset);
    if (FName >= 0) {
      Str Name;
      CharsetName(Charset, Name);
      L->SetString(FName, R, Name);
    }
    return;
  }
}

// The language catalogue of the builder (Init\Languages.ifn) into an empty
// catalogue.
void LoadDefaultLanguageCatalogue() {
  Str Text;
  ReadInitFile(Str("Init\\Languages.ifn"), Text);
  LoadLanguageCatalogue(Text);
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
  // The reader's missing local source folder: the folder dialog.
  ImportExportHost.AskLocalSourceFolder = [](Str& Folder) {
    HWND Owner = Application && Application->MainForm && Application->MainForm->HandleAllocated()
                     ? Application->MainForm->WindowHandle()
                     : nullptr;
    return Application &&
           Application->UiService().PickFolder(
               Owner, Str("Please, select the local image of the main application folder '@T'."),
               Folder) &&
           !Folder.Empty();
  };
  // The galleries' Rename: the name dialog, the extension kept when Mode
  // asks for the name alone; an empty answer is a Cancel.
  ImportExportHost.AskNewFileName = [](const Str& Title, const Str& Path, int32_t Mode) {
    Str NewPath = Path;
    return AskNewFileName(Title, NewPath, (Mode & 1) != 0) ? NewPath : Str();
  };
  ImportExportHost.LoadDefaultLanguages = LoadDefaultLanguageCatalogue;
  ImportExportHost.SetLanguageCharset = SetProjectLanguageCharset;
  // An appended groups file brings only the names the types and groups
  // page would take itself; the others stay out without a word.
  ImportExportHost.CheckTypeName = ValidateSetupTypeName;
  ImportExportHost.CheckGroupName = ValidateGroupName;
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
  // The link lists' folder modes of a project being read, on their popups
  // and buttons.
  ImportExportHost.SetFolderCompareModes = [](const int32_t Modes[8]) {
    if (TFormMain* F = ReadingForm.Get()) {
      F->ApplyLinkFolderMode(Modes[2]);
      F->ApplyLinksMainFolderMode(Modes[6]);
    }
  };
  // A product name the build asked for shows on the product page.
  BuildHost.RefreshProductInfo = [] {
    if (TFormMain* F = ReadingForm.Get()) F->RefreshBasicsGrids();
  };
  ImportExportHost.PrepareConversions = [](TConversionContext& C) {
    if (TFormMain* F = ReadingForm.Get()) PrepareBuilderConversions(*F, C);
  };
}

void UnbindModelHostsFromForm() {
  ReadingForm = nullptr;
  ImportExportHost.PrepareConversions = nullptr;
  ImportExportHost.SetFolderCompareModes = nullptr;
  BuildHost.RefreshProductInfo = nullptr;
}
