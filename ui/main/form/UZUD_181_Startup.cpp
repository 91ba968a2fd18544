#include "ui/main/form/UZUD_181_Startup.h"

#include "buildengine/UZUD_181_Build.h"

#include "buildengine/ui/UZUD_181_BuildHostWnd.h"
#include "buildengine/ui/UZUD_181_CompressWnd.h"
#include "cabinet/CabUt.h"
#include "fonts/FontUt.h"
#include "gfx/Dcout.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "sys/ShellUt.h"
#include "sys/SysUt.h"
#include "sys/WebUt.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/controls/UZUD_181_BindHosts.h"
#include "ui/controls/UZUD_181_ConditionTree.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Galleries.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridObjs.h"
#include "ui/controls/UZUD_181_HeaderLists.h"
#include "ui/controls/UZUD_181_ImageFields.h"
#include "ui/controls/UZUD_181_ImportTextMixRep.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_ListBoxes.h"
#include "ui/controls/UZUD_181_PathFields.h"
#include "ui/controls/UZUD_181_RichEditField.h"
#include "ui/controls/UZUD_181_RowCallbacks.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/main/form/UZUD_181_Entry.h"
#include "ui/main/form/UZUD_181_FormLast.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_Splash.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/main/help/UZUD_181_HeaderHelpWindow.h"
#include "ui/main/items/UZUD_181_AdditionalCabs.h"
#include "ui/main/items/UZUD_181_FileItems.h"
#include "ui/main/items/UZUD_181_ItemBars.h"
#include "ui/main/items/UZUD_181_FolderRefs.h"
#include "ui/main/items/UZUD_181_ItemChanges.h"
#include "ui/main/items/UZUD_181_ItemDrags.h"
#include "ui/main/items/UZUD_181_ItemImport.h"
#include "ui/main/items/UZUD_181_ItemImports.h"
#include "ui/main/items/UZUD_181_ItemLists.h"
#include "ui/main/items/UZUD_181_NewItems.h"
#include "ui/main/languages/UZUD_181_Languages.h"
#include "ui/main/languages/UZUD_181_ProjectIcons.h"
#include "ui/main/languages/UZUD_181_ProjectImages.h"
#include "ui/main/languages/UZUD_181_UpdatingVersions.h"
#include "ui/main/navigation/UZUD_181_NavDraw.h"
#include "ui/main/navigation/UZUD_181_Navigation.h"
#include "ui/main/pages/UZUD_181_TypesGroups.h"
#include "ui/main/preferences/UZUD_181_HeaderHelpEngine.h"
#include "ui/main/preferences/UZUD_181_Intro.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/preferences/UZUD_181_PrefsWindow.h"
#include "ui/main/project/UZUD_181_BuildCommands.h"
#include "ui/main/project/UZUD_181_ControlBindings.h"
#include "ui/main/project/UZUD_181_EmbeddedFonts.h"
#include "ui/main/project/UZUD_181_InstallerPages.h"
#include "ui/main/project/UZUD_181_ModelHosts.h"
#include "ui/main/project/UZUD_181_PageChange.h"
#include "ui/main/project/UZUD_181_PageSwitches.h"
#include "ui/main/project/UZUD_181_ProjectReports.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/main/project/UZUD_181_ProjectServices.h"
#include "ui/main/project/UZUD_181_SearchPathCommands.h"
#include "ui/main/project/UZUD_181_TestRuns.h"
#include "ui/main/project/UZUD_181_TextPopups.h"
#include "ui/main/project/UZUD_181_UserLists.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/main/variables/UZUD_181_VarCommands.h"
#include "ui/main/variables/UZUD_181_VarNames.h"
#include "ui/main/variables/UZUD_181_VarRewrite.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/panels/UZUD_181_PanelTreeDialogs.h"
#include "ui/panels/UZUD_181_Properties_File.h"
#include "ui/vcl/Forms.h"

namespace {

// The introduction opens once the splash has gone: the splash stays on top
// for its least time after the start-up, and the introduction would cover
// it meanwhile.
void CALLBACK ShowIntroductionAfterSplash(HWND, UINT, UINT_PTR Id, DWORD) {
  if (SplashWindow && IsWindow(SplashWindow)) return;
  KillTimer(nullptr, Id);
  ShowIntroductionWindow();
}

bool UnitsStarted = false;
bool StartRan = false;
TWeak<TFormMain> StartedMain;
HWND StartedWindow = nullptr;
// The data folder as it was before a start that named its own.
Str PreviousDataFolder;
bool DataFolderSet = false;

// The units that live as long as the process, once.
void StartProcessUnits() {
  if (UnitsStarted) return;
  UnitsStarted = true;
  UseSystemCodePage();
  InitSysUt();
  InitWebUt();
  InitFontUt();
  InitDcout();
  BindCabinetEngine();
  InitScreenFactor();
  OpenProgramTail();
  InitVcl();
}

} // namespace

void ResetBuilderServices() {
  // The class library's and the controls' services first: the
  // registrations below write into them.
  ResetControlServices();
  ResetHelpMemoHost();
  PerMachineServices = TPerMachineServices();
  SourceFileServices = TSourceFileServices();
  ResetPanelFactory();
  // The project model and the build engine.
  ResetImportExportHost();
  ResetProjectHost();
  ResetBuildHost();
  // The main window's areas.
  ResetMainWindowHost();
  ResetTreeTablesHost();
  ResetNavigationHost();
  NavDrawServices = TNavDrawServices();
  ResetProjectRoadHost();
  ResetBuildCommandsHost();
  ResetTestRunHost();
  ResetFileItemsHost();
  ResetItemChangeHost();
  ResetNewItemsHost();
  ResetItemImportsHost();
  ResetItemImportHost();
  ResetItemListsHost();
  ResetFolderRefsHost();
  ResetAdditionalCabsHost();
  ResetItemDragsHost();
  ResetItemDragHost();
  ResetPageChangeHost();
  ResetItemListHost();
  ResetSettingsListHost();
  ResetSearchPathCommands();
  ResetLanguageCommands();
  ResetHelpTopicSource();
  ResetEmbeddedFontsHost();
  ResetHelpProceduresHost();
  ResetTextPopupsHost();
  ResetGroupCheckHost();
  ResetInstallerPagesHost();
  ResetSearchPathHost();
  ResetUserListsHost();
  ResetProjectReportsHost();
  ResetProjectImagesHost();
  ResetUpdatingHost();
  ResetProjectIconsHost();
  ResetSpecialChangesHost();
  ResetLanguagesHost();
  ResetPreferencesHost();
  PreferencesWindowHost = TPreferencesWindowHost();
  IntroDialogHost = TIntroDialogHost();
  ResetHelpAuthoringHost();
  ResetVariablesHost();
  ResetVariableCommandsHost();
  ResetHelpWindowHost();
  ResetTypesGroupsHost();
}

void BindBuilderServices() {
  // The property grids' cell classes and the routines their rows name;
  // the registrations write into the controls' services, which are reset
  // before and not after them.
  InitGridsGlobal();
  // The five fonts every item list and settings grid draws with.
  InitGridFonts();
  RegisterGridCellClasses();
  RegisterKeyObjsRoutines();
  RegisterRowCallbacks();
  RegisterFieldClasses();
  RegisterHeaderListClasses();
  RegisterListBoxClasses();
  RegisterImageFieldClasses();
  RegisterRichEditClasses();
  RegisterPanelTreeDialogClasses();
  RegisterConditionTreeClasses();
  RegisterGalleryClasses();
  // The project model's hosts, the message boxes and the builder's
  // pictures; the build engine's questions and messages.
  BindProjectHosts();
  BindBuildHostToWindows();
  // What the model and the build engine ask of the builder's files and
  // preferences.
  BindModelHosts();
  // The item lists' questions, dialogs and routines.
  BindItemListServices();
  // What the grids' cells and fields and the properties panels call.
  BindControlServices();
  // The project road's reopen dialog and its look at a running build.
  BindProjectRoadServices();
  // The main window's start-up steps that come from other areas.
  MainWindowHost.LoadTreeDefinitions = [] { LoadTreeDefinitions(); };
  MainWindowHost.CloseSplash = PostSplashClose;
  MainWindowHost.ShowIntroduction = [] {
    if (SplashWindow && IsWindow(SplashWindow))
      SetTimer(nullptr, 0, 100, ShowIntroductionAfterSplash);
    else
      ShowIntroductionWindow();
  };
  // A new project: its base group and predefined folders, then its
  // default settings and texts.
  MainWindowHost.SetNewProjectDefaults = [] {
    // The remote extensions' header and body parts come first.
    ResetExtensionRows();
    InitBaseGroup();
    FillPredefinedFolderRoots();
    SetNewProjectDefaults();
  };
}

TFormMain* StartBuilder(const TBuilderStart& Start) {
  StopBuilder();
  StartProcessUnits();
  StartRan = true;
  if (!Application) InitVcl();
  // A builder started again in the same process (the window tests) starts
  // with a live message loop: the quit of the last one's close, taken or
  // still queued, would end every modal loop at once.
  MSG Quit;
  while (PeekMessageA(&Quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  Application->ClearTerminated();
  Application->AbortRequested = false;
  if (Start.Program) {
    Application->Initialize();
    // The splash is up while the main form is made and the project read.
    ShowStartupSplash();
  }
  InitUZUD_181_Preferences();
  // The start-up reads many settings; of a section this machine does not
  // have, it asks once.
  TPreferenceReadPass ReadPass;
  InitUZUD_181_WndPosition();
  InitUZUD_181_Const();
  DataFolderSet = !Start.DataFolder.Empty();
  if (DataFolderSet) {
    PreviousDataFolder = ProgramDataFolder;
    ProgramDataFolder = Start.DataFolder;
  }
  // The builder's two messages, then the handshake: only the program
  // publishes its window; anything else is a second instance.
  SplashCloseMessage = RegisterWindowMessageA("RYT_SPLASHCLOSE");
  GetMainHandleMessage = RegisterWindowMessageA("RYT_GETMAINHANDLE");
  TFormMain::GetMainHandleMessage = GetMainHandleMessage;
  OtherInstanceRunning = Start.Program ? (OtherBuilderRunning() ? 1 : 0) : 1;

  ResetBuilderServices();
  if (!Start.DataFolder.Empty()) ControlServices.ProgramFolder = Start.DataFolder;
  BindBuilderServices();
  if (Start.Answers) Start.Answers();
  MainWindowHost.LoadTreeDefinitions();
  CreateProjectItemTables(nullptr);
  if (Start.Tables) Start.Tables();
  if (!Start.Forms) return nullptr;

  Application->Title = "Zud_181";
  auto* Main = Application->CreateForm<TFormMain>();
  StartedMain = Main;
  StartedWindow = Main->Handle();
  // Loads, saves and builds report in the progress window of the main form.
  BindProgressWindow(Main);
  if (!OtherInstanceRunning) RegisterMainHandle(StartedWindow);
  // The other forms; the last one runs the main window's start-up. A
  // start-up that threw has told the user (the application's handler).
  if (!CreateStartupForms(Application, Main, Start.Project)) return nullptr;
  return Main;
}

void StopBuilder() {
  if (!StartRan) return;
  StartRan = false;
  // Only while it still names this builder.
  if (StartedWindow && !OtherInstanceRunning) WithdrawMainHandle(StartedWindow);
  StartedWindow = nullptr;
  if (TFormMain* Main = StartedMain.Get()) {
    // The popup-menu form first: it shuts the main window down.
    if (FormLast) FreeComponent(FormLast.Get());
    if (FormIntro) FreeComponent(FormIntro.Get());
    if (FormImportTextMixRpl) FreeComponent(FormImportTextMixRpl.Get());
    FreeComponent(Main);
  }
  StartedMain = nullptr;
  CloseProgressWindow(true);
  ProgressViewFactory = nullptr;
  ProgressMainWindow = nullptr;
  // The build's tables and system are this start's: the next start binds
  // its own.
  BuildSystem = nullptr;
  BuildTables = TBuildTables();
  FreeTreeDefinitions();
  FreeControlServicesResources();
  FinalizeItemDialogs();
  DoneGridFonts();
  FreeProjectItemTables();
  FinalizeGridsGlobal();
  DoneUZUD_181_Const();
  DoneUZUD_181_WndPosition();
  DoneUZUD_181_Preferences();
  OtherInstanceRunning = 0;
  if (DataFolderSet) ProgramDataFolder = PreviousDataFolder;
  DataFolderSet = false;
  ResetBuilderServices();
}

void EndBuilderUnits() {
  StopBuilder();
  DoneVcl();
  if (!UnitsStarted) return;
  UnitsStarted = false;
  DoneDcout();
  DoneShellUt();
  DoneWebUt();
  DoneSysUt();
}
