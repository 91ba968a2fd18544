// zud_un10: removes an installed product by its installation log.
#include <windows.h>

#include "cabinet/CabUt.h"
#include "fonts/FontUt.h"
#include "gfx/Dcout.h"
#include "sys/FilesUt.h"
#include "sys/ShellUt.h"
#include "sys/SysUt.h"
#include "sys/WebUt.h"
#include "uninstaller/UnWizard.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  UseSystemCodePage();
  InitSysUt();
  InitWebUt();
  InitFontUt();
  InitDcout();
  BindCabinetEngine();
  InitWndut(0);
  // The main window object always exists; its creation reads the command
  // line and the log and, when the mode asks for it, shows the wizard. Its
  // background is the framework's default, COLOR_BTNFACE.
  auto* main = new TMainUninstall();
  main->Create(Str(), nullptr);
  const int32_t code = UninstallerMain();
  if (!Un.Interactive) main->Close();
  RunMessageLoop(main->Handle);
  DoneWndut();
  DoneShellUt();
  DoneWebUt();
  DoneSysUt();
  return code;
}
