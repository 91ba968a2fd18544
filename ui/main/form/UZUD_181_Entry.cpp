#include "ui/main/form/UZUD_181_Entry.h"
#include "ui/main/help/UZUD_181_HeaderHelpWindow.h"

#include "buildengine/ui/UZUD_181_BuildHostWnd.h"
#include "buildengine/ui/UZUD_181_CompressWnd.h"
#include "cabinet/CabUt.h"
#include "fonts/FontUt.h"
#include "gfx/Dcout.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "sys/RegUt.h"
#include "sys/ShellUt.h"
#include "sys/SysUt.h"
#include "sys/WebUt.h"
#include "ui/controls/UZUD_181_BindHosts.h"
#include "ui/controls/UZUD_181_ConditionTree.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Galleries.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_HeaderLists.h"
#include "ui/controls/UZUD_181_ImageFields.h"
#include "ui/controls/UZUD_181_ListBoxes.h"
#include "ui/controls/UZUD_181_PathFields.h"
#include "ui/controls/UZUD_181_RichEditField.h"
#include "ui/controls/UZUD_181_RowCallbacks.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/main/form/UZUD_181_FormLast.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_Splash.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/panels/UZUD_181_PanelTreeDialogs.h"
#include "ui/main/navigation/UZUD_181_Navigation.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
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

constexpr uint32_t View32 = 1;
const char MainHandleValue[] = "MainHandle";

} // namespace

HWND ReadMainHandle() {
  int32_t V = 0;
  if (!RegReadInteger(HKEY_CURRENT_USER, Str(RegKeyZUD), Str(MainHandleValue), V, 0, View32))
    return nullptr;
  // Window handles are 32-bit values, sign-extended in a 64-bit program.
  return reinterpret_cast<HWND>(static_cast<intptr_t>(V));
}

bool OtherBuilderRunning() {
  HWND Candidate = ReadMainHandle();
  if (!Candidate || !IsWindow(Candidate)) return false;
  DWORD_PTR Answer = 0;
  if (!SendMessageTimeoutA(Candidate, GetMainHandleMessage, 0, 0, SMTO_ABORTIFHUNG,
                           HandshakeTimeout, &Answer)) {
    // No answer in time: a builder that hangs is still a builder running.
    return IsWindow(Candidate) != FALSE;
  }
  return reinterpret_cast<HWND>(Answer) == Candidate;
}

void RegisterMainHandle(HWND Window) {
  RegWriteInteger(HKEY_CURRENT_USER, Str(RegKeyZUD), Str(MainHandleValue),
                  static_cast<int32_t>(reinterpret_cast<intptr_t>(Window)), RegFlagCreate, View32);
}

void WithdrawMainHandle(HWND Window) {
  if (!Window || ReadMainHandle() != Window) return;
  HKEY Key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, RegKeyZUD, 0, KEY_SET_VALUE | KEY_WOW64_32KEY, &Key) !=
      ERROR_SUCCESS)
    return;
  RegDeleteValueA(Key, MainHandleValue);
  RegCloseKey(Key);
}

int32_t ProgramEntry() {
  // The units, in their order.
  UseSystemCodePage();
  InitSysUt();
  InitWebUt();
  InitFontUt();
  InitDcout();
  BindCabinetEngine();
  InitScreenFactor();
  InitGridsGlobal();
  // The property grids' cell classes and the routines their rows name.
  RegisterGridCellClasses();
  RegisterKeyObjsRoutines();
  RegisterRowCallbacks();
  RegisterFieldClasses();
  RegisterHeaderListClasses();
  RegisterListBoxClasses();
  RegisterImageFieldClasses();
  RegisterRichEditClasses();
  InitUZUD_181_Preferences();
  InitUZUD_181_WndPosition();
  // The navigation trees' tables, before any form binds a tree to them.
  if (!MainWindowHost.LoadTreeDefinitions)
    MainWindowHost.LoadTreeDefinitions = [] { LoadTreeDefinitions(); };
  MainWindowHost.LoadTreeDefinitions();
  ResetNavigationHost();
  OpenProgramTail();
  const Str Project = AbsoluteProjectPath(CommandLineProject(GetCommandLineA()));
  // The splash is up while the main form is made and the project read.
  InitVcl();
  Application->Initialize();
  ShowStartupSplash();
  InitUZUD_181_Const();

  // 2. The builder's two messages.
  SplashCloseMessage = RegisterWindowMessageA("RYT_SPLASHCLOSE");
  GetMainHandleMessage = RegisterWindowMessageA("RYT_GETMAINHANDLE");
  TFormMain::GetMainHandleMessage = GetMainHandleMessage;
  // 3. The handshake.
  OtherInstanceRunning = OtherBuilderRunning() ? 1 : 0;

  // 4. The main form.
  Application->Title = "Zud_181";
  // The controls' services: their defaults, then the drawing services.
  ResetControlServices();
  BindProjectHosts();
  BindDrawingServices();
  // After the services' reset: the trees supply some of them.
  RegisterPanelTreeDialogClasses();
  RegisterConditionTreeClasses();
  RegisterGalleryClasses();
  CreateProjectItemTables(nullptr);
  if (!MainWindowHost.CloseSplash) MainWindowHost.CloseSplash = PostSplashClose;
  if (!MainWindowHost.ShowIntroduction)
    MainWindowHost.ShowIntroduction = [] {
      if (SplashWindow && IsWindow(SplashWindow))
        SetTimer(nullptr, 0, 100, ShowIntroductionAfterSplash);
      else
        ShowIntroductionWindow();
    };
  if (!MainWindowHost.SetNewProjectDefaults)
    MainWindowHost.SetNewProjectDefaults = [] {
      InitBaseGroup();
      SetNewProjectDefaults();
    };
  auto* Main = Application->CreateForm<TFormMain>();
  // Loads, saves and builds report in the progress window of the main form.
  BindProgressWindow(Main);
  BindBuildHostToWindows();
  HWND Own = Main->Handle();
  // 5.
  if (!OtherInstanceRunning) RegisterMainHandle(Own);
  // 6. The other forms; the last one runs the start-up sequence.
  // A start-up that threw has told the user (the application's handler):
  // the builder ends at once, with a failure code.
  const bool Started = CreateStartupForms(Application, Main, Project);
  // 7.
  if (Started) Application->Run();
  const int32_t Code = Started ? Application->ExitCode() : 1;
  // 8. Only while it still names this builder.
  if (!OtherInstanceRunning) WithdrawMainHandle(Own);
  // 9. The forms go, the popup form first (it shuts the main window
  // down) and the main form last; then the units in reverse.
  CloseProgressWindow(true);
  ProgressViewFactory = nullptr;
  ProgressMainWindow = nullptr;
  DoneVcl();
  FreeTreeDefinitions();
  FreeProjectItemTables();
  DoneUZUD_181_Const();
  DoneUZUD_181_WndPosition();
  DoneUZUD_181_Preferences();
  DoneDcout();
  DoneShellUt();
  DoneWebUt();
  DoneSysUt();
  return Code;
}
