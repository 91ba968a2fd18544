#include "ui/main/project/UZUD_181_BuildCommands.h"
#include "buildengine/UZUD_181_Build.h"
#include "buildengine/UZUD_181_BuildOutputs.h"
#include "buildengine/UZUD_181_BuildSystem.h"

#include <windows.h>

#include <memory>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "sys/FilesUt.h"
#include "tables/MemObj.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_InputChecks.h"
#include "ui/main/project/UZUD_181_ProjectReports.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/main/project/UZUD_181_TestRuns.h"

TBuildCommandsHost BuildCommandsHost;
int32_t MainBuildRunning = 0;

void ResetBuildCommandsHost() {
  BuildCommandsHost = TBuildCommandsHost();
  BuildCommandsHost.BuildCommand = [] { return BuildCommand(); };
  BuildCommandsHost.BuildSingleFile = [] { return BuildSingleFile(); };
  BuildCommandsHost.BuildSplitPackage = [] { return BuildSplitPackage(); };
  BuildCommandsHost.BuildCdImage = [] { return BuildCdImage(); };
  BuildCommandsHost.BuildRemotePackage = [] { return BuildRemotePackage(); };
  BuildCommandsHost.BuildExeAddTestFile = [] { return BuildExeAddTestFile(); };
}

namespace {

struct THostStart {
  THostStart() { ResetBuildCommandsHost(); }
} HostStart;

// The main form the services below reach; cleared when it goes.
TWeak<TFormMain> BuildForm;

// The Init texts of the four variable files come from what start-up read
// (a missing file is an empty text); the rest from the Init folder.
class TBuilderBuildSystem : public TFileBuildSystem {
public:
  using TFileBuildSystem::TFileBuildSystem;
  bool ReadInitFile(const Str& Name, Str& Text) override {
    return FolderVariableDefinition(Name, Text) || TFileBuildSystem::ReadInitFile(Name, Text);
  }
};

const char MissingPathText[] =
    "No output file has been defined so the process can't start.|nThe builder is about to "
    "display the related settings page.|n";
const char FillPathText[] = "Please, fill the 'Path' field and restart the process.";
const char FillRemoteText[] =
    "Please, fill the 'Header' and 'Body' fields and restart the process.";

// A build from the main window: the commands that could start another are
// off while it runs and come back as they were; the search paths are the
// project's for its length only (the table may be freed after it).
class TBuildScope {
public:
  explicit TBuildScope(TFormMain& Form) : FForm(&Form) {
    ++MainBuildRunning;
    for (TMenuItem* I : Items()) FItems.push_back(I && I->Enabled());
    FButton = Form.TBBuild && Form.TBBuild->Enabled();
    Enable(false);
    FSearchPaths = ItemSearchPaths;
    ItemSearchPaths = Info_Paths.Stream.get();
  }
  ~TBuildScope() {
    ItemSearchPaths = FSearchPaths;
    --MainBuildRunning;
    if (!FForm) return;
    // A close asked for during the build goes on now.
    FForm->RunPendingClose();
    std::vector<TMenuItem*> L = Items();
    for (size_t K = 0; K < L.size() && K < FItems.size(); ++K)
      if (L[K]) L[K]->SetEnabled(FItems[K]);
    if (FForm->TBBuild) FForm->TBBuild->SetEnabled(FButton);
  }
  TBuildScope(const TBuildScope&) = delete;

private:
  std::vector<TMenuItem*> Items() const {
    TFormMain* F = FForm.Get();
    if (!F) return {};
    return {F->MIBuildsetupfile,        F->MI_BuildOutputSingle,
            F->MI_BuildOutputSplitted,  F->MI_BuildOutputCDImage,
            F->MI_BuildOutputExtension, F->MIPRGMODE_CreateExeAddTestfile};
  }
  void Enable(bool On) {
    for (TMenuItem* I : Items())
      if (I) I->SetEnabled(On);
    if (FForm && FForm->TBBuild) FForm->TBBuild->SetEnabled(On);
  }
  TWeak<TFormMain> FForm;
  std::vector<bool> FItems;
  bool FButton = false;
  TMFldStream* FSearchPaths = nullptr;
};

bool RunBuild(TFormMain& Form, const std::function<bool()>& Build) {
  // No build while a test installer runs: it may be the file being rebuilt.
  if (BuildOrLoadRunning() || TestRunning() || !Build) return false;
  TBuildScope Scope(Form);
  return Build();
}

bool SettingSet(void (*Get)(Str&)) {
  Str V;
  Get(V);
  return !V.Empty();
}

void RunTest(int32_t Kind, bool Run, bool ViewInfo, bool LocalFiles) {
  if (BuildOrLoadRunning() || !BuildCommandsHost.RunInstallTest) return;
  BuildCommandsHost.RunInstallTest(Kind, Run, ViewInfo, LocalFiles);
}

} // namespace

bool BuildOrLoadRunning() {
  const TFormMain* F = BuildForm.Get();
  return MainBuildRunning > 0 || ProjectLoading || (F && F->RoadBusy > 0);
}

TPackageType PackageTypeOf(int32_t ExtensionsMode) {
  if (!(ExtensionsMode & 4)) return ptFull;
  return ExtensionsMode & 8 ? ptLoaderRemote : ptFullRemote;
}

Str OutputSettingsPath(int32_t Kind, TPackageType Type) {
  static const char* const Paths[4][3] = {
      {"Global;Output files;Package type [Full];Single file installer",
       "Global;Output files;Package type [Full + remote];Local parts output;Single file installer",
       "Global;Output files;Package type [Loader + remote];Local part installer"},
      {"Global;Output files;Package type [Full];Splitted installer",
       "Global;Output files;Package type [Full + remote];Local parts output;Splitted installer",
       ""},
      {"Global;Output files;Package type [Full];CD Image output",
       "Global;Output files;Package type [Full + remote];Local parts output;CD Image output", ""},
      {"", "Global;Output files;Package type [Full + remote];Remote parts output",
       "Global;Output files;Package type [Loader + remote];Remote parts output"}};
  if (Kind < 0 || Kind > 3 || Type < ptFull || Type > ptLoaderRemote) return Str();
  return Str(Paths[Kind][Type]);
}

Str BuilderProgramFolder() {
  // Where the start-up found the data files (the program's own folder
  // unless it was started with another).
  if (!ProgramDataFolder.Empty()) {
    Str Folder = ProgramDataFolder;
    RemoveTrailingSeparator(Folder, 0);
    return Folder;
  }
  char Path[MAX_PATH + 1] = {};
  const DWORD N = GetModuleFileNameA(nullptr, Path, MAX_PATH);
  if (N == 0 || N >= MAX_PATH) return Str();
  Str Folder;
  GetFolderPart(Str(Path), Folder);
  RemoveTrailingSeparator(Folder, 0);
  return Folder;
}

TBuildSystem* BuilderBuildSystem() {
  static std::unique_ptr<TBuilderBuildSystem> System;
  static Str Folder;
  if (!System || !(Folder == BuilderProgramFolder())) {
    Folder = BuilderProgramFolder();
    const Str Program = BuilderProgramFolder();
    Str Init;
    CombinePath(Program, Str("Init"), 0, Init);
    System = std::make_unique<TBuilderBuildSystem>(Program, Init);
  }
  return System.get();
}

// ---- The form's side ----

void TFormMain::BindBuildCommands() {
  BuildForm = this;
  // A missing output path shows its settings page through the navigation.
  if (!BuildCommandsHost.NavigateToPath)
    BuildCommandsHost.NavigateToPath = [](const Str& Path) {
      if (TFormMain* F = BuildForm.Get()) F->NavigateToPath(Path);
    };
  // Changed installer texts reach every view that shows them.
  if (!BuildCommandsHost.RefreshTextViews)
    BuildCommandsHost.RefreshTextViews = [] {
      if (ProjectRoadHost.RefreshTextViews) ProjectRoadHost.RefreshTextViews();
    };
  if (TBBuild) {
    TBBuild->Hint = "Build setup program (Ctr+F9)";
    TBBuild->OnClick = [this](TObject* S) { TBbuildClick(S); };
  }
  if (MIBuildsetupfile) MIBuildsetupfile->SetShortCut(ShortCut(VK_F9, ssCtrl));
  if (MITestlayout) MITestlayout->SetShortCut(ShortCut(VK_F7, 0));
  if (Layouttestwithfiles1) Layouttestwithfiles1->SetShortCut(ShortCut(VK_F7, ssCtrl));
  if (MITestinstallation) MITestinstallation->SetShortCut(ShortCut(VK_F9, 0));

  // What the build asks of the main window that these commands supply.
  if (!BuildSystem) BuildSystem = BuilderBuildSystem();
  // The build's own temporary files go to this run's work folder.
  BuildWorkFolder = WorkFolder;
  if (!BuildTables.Files) {
    BuildTables = TBuildTables();
    BuildTables.Files = &Info_Files;
    BuildTables.TempFiles = &Info_TempFiles;
    BuildTables.Fonts = &Info_EmbeddedFonts;
    BuildTables.Links = &Info_Links;
    BuildTables.Registry = &Info_Regs;
    BuildTables.Executions = &Info_Executions;
    BuildTables.IniEntries = &Info_IniEntries;
    BuildTables.SpecialChanges = &Info_SpecialSystemChanges;
    BuildTables.SupportLibraries = &Info_SupportDLL;
    BuildTables.Images = &Info_Images;
    BuildTables.Icons = &Info_Icons;
    BuildTables.OutCabinets = &Info_AdditionalCabs;
    BuildTables.ExtensionCabs = &Info_ExtensionCabs;
    BuildTables.Groups = &Info_Groups;
    BuildTables.Types = &Info_Types;
    BuildTables.Versions = &Info_ExVersions;
    BuildTables.UserFields = &Info_UserFlds;
    BuildTables.UserFieldsIntro = &Info_UserFldsIntro;
    BuildTables.SelectionPages[0] = &Info_Sel1;
    BuildTables.SelectionPages[1] = &Info_Sel2;
    BuildTables.SelectionPages[2] = &Info_Sel3;
    BuildTables.OptionPages[0] = &Info_Opt1;
    BuildTables.OptionPages[1] = &Info_Opt2;
    BuildTables.OptionPages[2] = &Info_Opt3;
    BuildTables.FolderTables[0] = &Info_FilesFolders;
    BuildTables.FolderTables[1] = &Info_TempFilesFolders;
    BuildTables.FolderTables[2] = &Info_LinksFolders;
    BuildTables.FolderTables[3] = &Info_RegsFolders;
    BuildTables.Variables = &UserVariablesPool;
    BuildTables.Languages = &Info_ProjectLangs;
  }
  // Item sources resolve through the project's search paths.
  ProjectHost.ResolveItemPath = [](const Str& Path, Str& Result) {
    ResolveProjectItemPath(Path, Result);
  };
  ProjectHost.FindFileInSearchPaths = [](const Str& Path, Str& Result) {
    FindProjectFileInSearchPaths(Path, Result);
  };
  BuildHost.BuildFolderVariablesSection = [] { ::BuildFolderVariablesSection(); };
  // Whether there are items to install: the engine's own answer over the
  // build tables (the project's lists here).
  BuildHost.ReadDebugLibrary = [](Str& Bytes) {
    Bytes = Str();
    TFormMain* F = BuildForm.Get();
    if (!F || !F->InfoWindowEnabled || !BuildSystem) return;
    Str Path;
    CombinePath(BuilderProgramFolder(), Str("DBGWND.DLL"), 0, Path);
    if (BuildSystem->ReadFile(Path, Bytes) != rrOk) Bytes = Str();
  };
}

void TFormMain::BuildCommandsStartup() {
  Str Init;
  CombinePath(BuilderProgramFolder(), Str("Init"), 0, Init);
  LoadFolderVariableDefinitions(Init);
  ApplyProgrammerMode(GetProgrammerModeSetting());
  // The tests wait for their run.
  const bool Tests = static_cast<bool>(BuildCommandsHost.RunInstallTest);
  for (TMenuItem* I : {MITestlayout, Layouttestwithfiles1, MITestinstallation,
                       MIPRGMODE_LayoutTestCompileonly, MIPRGMODE_InstallationTestCompileonly,
                       MIPRGMODE_LayoutTestViewInfoOnly, MIPRGMODE_InstallationTestViewInfoOnly})
    if (I) I->SetEnabled(Tests);
  SyncTestButtons();
  // The server and library reports wait for their dialogs.
  if (MIInProcserversList)
    MIInProcserversList->SetEnabled(static_cast<bool>(ProjectReportsHost.ShowInProcServers));
  if (MISharedDLLsList)
    MISharedDLLsList->SetEnabled(static_cast<bool>(ProjectReportsHost.ShowSharedDlls));
  UpdateBuildOutputTags();
  CreateTestLanguageCombo();
}

void TFormMain::CreateTestLanguageCombo() {
  if (!PnlCBTestLng || CBTestLng) return;
  PnlCBTestLng->SetWidth(ScaleByScreenFactor(132));
  CBTestLng = new TComboBox(this);
  CBTestLng->Name = "CBTestLng";
  // Drawn by its owner from the start: a style set after its window is
  // made would make it again.
  CBTestLng->SetStyle(csOwnerDrawFixed);
  CBTestLng->SetParent(PnlCBTestLng);
  CBTestLng->SetItemHeight(ScaleByScreenFactor(14));
  CBTestLng->SetBounds(0, 0, ScaleByScreenFactor(130), PnlCBTestLng->Height());
  CBTestLng->Hint = "Test language";
  CBTestLng->ShowHint = true;
  CBTestLng->OnDrawItem = [this](TWinControl*, int32_t Index, const RECT& Rect, UINT State) {
    CBTestLngDrawItem(Index, Rect, (State & ODS_SELECTED) != 0);
  };
  // The panel's new width moves what follows it on the bar.
  ArrangeMainToolBar();
}

void TFormMain::CBTestLngDrawItem(int32_t Index, const RECT& Rect, bool Selected) {
  // A language entry: its name alone (the column divider far right) on the
  // combo's own colour.
  TListItemLayout Layout;
  Layout.SecondX = 10000;
  TListItemColours Colours;
  Colours.Back = static_cast<uint32_t>(CBTestLng->Color());
  // An empty combo draws its face with index -1: no entry, so no
  // selection bar either.
  // An empty combo draws its face with index -1 (selected while it has
  // the focus): no entry, so the combo's colour over whatever the system
  // painted there before, and no selection bar.
  if (Index < 0) {
    if (HDC DC = CBTestLng->Canvas().Handle) {
      HBRUSH Brush = CreateSolidBrush(ColorToRGB(CBTestLng->Color()));
      FillRect(DC, &Rect, Brush);
      DeleteObject(Brush);
    }
    return;
  }
  DrawListItemEx(CBTestLng, Index, Rect, Selected, Layout, 0x80000000u, false, Colours);
}

void TFormMain::ApplyProgrammerMode(int32_t Flags) {
  // Programmer mode only with its companion bit and none of the others.
  if ((Flags & 0x4000) && (!(Flags & 0x100) || (Flags & 0x8E00))) Flags &= ~0x4000;
  const bool On = (Flags & 0x4000) != 0;
  for (TMenuItem* I :
       {MIPRGMODE, MIPRGMODE_LayoutTestCompileonly, MIPRGMODE_InstallationTestCompileonly,
        MIPRGMODE_LayoutTestViewInfoOnly, MIPRGMODE_InstallationTestViewInfoOnly,
        MIPRGMODE_CreateExeAddTestfile, MIPRGMODE_Checkprojectmessages, MIPRGMODE_ViewProjectInfo,
        MIPRGMODE_ViewProjectInfoexpanded, MIPRGMODE_CopyInfo, MIPRGMODE_HlpHistoryMemo,
        MIPRGMODE_Buildsourcepack})
    if (I) I->SetVisible(On);
}

void TFormMain::UpdateBuildOutputTags() {
  const struct {
    TMenuItem* Item;
    void (*Get)(Str&);
  } Outputs[] = {{MI_BuildOutputSingle, GetFileOut},
                 {MI_BuildOutputSplitted, GetFileOutSplit},
                 {MI_BuildOutputCDImage, GetFileOutCD},
                 {MI_BuildOutputExtension, GetFileOutExtMain}};
  for (const auto& O : Outputs)
    if (O.Item) O.Item->Tag = SettingSet(O.Get) ? 1 : 0;
}

void TFormMain::TBbuildClick(TObject*) {
  RunBuild(*this, BuildCommandsHost.BuildCommand);
}

void TFormMain::TBTestClick(TObject*) {
  RunTest(0, true, false, false);
}

void TFormMain::TBTestCompleteSkipInstallClick(TObject*) {
  RunTest(1, true, false, true);
}

void TFormMain::TBTestCompleteClick(TObject*) {
  RunTest(1, true, false, false);
}

void TFormMain::TBTestUninstallerClick(TObject*) {
  if (!BuildOrLoadRunning() && BuildCommandsHost.RunUninstallerTest)
    BuildCommandsHost.RunUninstallerTest();
}

void TFormMain::MIPRGMODE_LayoutTestCompileonlyClick(TObject*) {
  RunTest(0, false, false, false);
}

void TFormMain::MIPRGMODE_InstallationTestCompileonlyClick(TObject*) {
  RunTest(1, false, false, false);
}

void TFormMain::MIPRGMODE_LayoutTestViewInfoOnlyClick(TObject*) {
  RunTest(0, false, true, false);
}

void TFormMain::MIPRGMODE_InstallationTestViewInfoOnlyClick(TObject*) {
  RunTest(1, false, true, false);
}

void TFormMain::MIPRGMODE_CreateExeAddTestfileClick(TObject*) {
  if (BuildOrLoadRunning()) return;
  // The file goes where the builder's setting says; without one there is
  // nowhere to build it, and the user is told so.
  const Str Path = BuildHost.ExeAddPath ? BuildHost.ExeAddPath() : Str();
  if (Path.Empty()) {
    MsgError(Str("Build process error"),
             Str("No output file has been defined for the test file so the process can't "
                 "start.|nSet the value 'ExeAddPath' of the key "
                 "'HKEY_CURRENT_USER\\Software\\KERO\\ZUD' to the file to build."));
    return;
  }
  RunBuild(*this, BuildCommandsHost.BuildExeAddTestFile);
}

void TFormMain::MIPRGMODE_CheckprojectmessagesClick(TObject*) {
  if (BuildOrLoadRunning()) return;
  bool Changed = false;
  if (!HasDialogTexts(PrjInfoText)) {
    CopyDefaultDialogTexts(PrjInfoText);
    Changed = true;
  }
  if (!HasUninstallerTexts(PrjInfoText)) {
    CopyDefaultUninstallerTexts(PrjInfoText);
    Changed = true;
  }
  if (Changed) MarkProjectModified();
  if (BuildCommandsHost.RefreshTextViews) BuildCommandsHost.RefreshTextViews();
}

namespace {

void RunOutputCommand(TFormMain& F, int32_t Kind) {
  if (BuildOrLoadRunning()) return;
  // The path editors of the settings pages do not keep the tags yet: they
  // are taken from the paths as they are now.
  F.UpdateBuildOutputTags();
  const TPackageType Type = PackageTypeOf(GetExtensionsMode());
  TMenuItem* Items[4] = {F.MI_BuildOutputSingle, F.MI_BuildOutputSplitted, F.MI_BuildOutputCDImage,
                         F.MI_BuildOutputExtension};
  const bool PathSet =
      Kind == 3 ? SettingSet(GetFileOutExtMain) : Items[Kind] && Items[Kind]->Tag == 1;
  if (PathSet) {
    const std::function<bool()>* Builds[4] = {
        &BuildCommandsHost.BuildSingleFile, &BuildCommandsHost.BuildSplitPackage,
        &BuildCommandsHost.BuildCdImage, &BuildCommandsHost.BuildRemotePackage};
    RunBuild(F, *Builds[Kind]);
    return;
  }
  MsgError(Str("Build process error"),
           Str(MissingPathText) + (Kind == 3 ? FillRemoteText : FillPathText));
  const Str Path = OutputSettingsPath(Kind, Type);
  if (!Path.Empty() && BuildCommandsHost.NavigateToPath) BuildCommandsHost.NavigateToPath(Path);
}

} // namespace

void TFormMain::MI_BuildOutputSingleClick(TObject*) {
  RunOutputCommand(*this, 0);
}

void TFormMain::MI_BuildOutputSplittedClick(TObject*) {
  RunOutputCommand(*this, 1);
}

void TFormMain::MI_BuildOutputCDImageClick(TObject*) {
  RunOutputCommand(*this, 2);
}

void TFormMain::MI_BuildOutputExtensionClick(TObject*) {
  RunOutputCommand(*this, 3);
}

void TFormMain::Grid_AdditionalCabsDblClick(TObject*) {
  if (BuildCommandsHost.EditAdditionalCabEnabled && BuildCommandsHost.EditAdditionalCabEnabled() &&
      BuildCommandsHost.EditAdditionalCab)
    BuildCommandsHost.EditAdditionalCab();
}
