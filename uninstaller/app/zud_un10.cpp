// zud_un10: removes an installed product by its installation log.
#include <windows.h>

#include "cabinet/CabUt.h"
#include "gfx/Dcout.h"
#include "fonts/FontUt.h"
#include "sys/FilesUt.h"
#include "sys/ShellUt.h"
#include "sys/SysUt.h"
#include "sys/WebUt.h"
#include "uninstaller/Uninstall.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  UseSystemCodePage();
  InitSysUt();
  InitWebUt();
  InitFontUt();
  InitDcout();
  BindCabinetEngine();
  Str program, params;
  GetCommandLineParts(program, params);
  StartUninstaller(program, params);
  int32_t code = UninstallerMain();
  DoneShellUt();
  DoneWebUt();
  DoneSysUt();
  return code;
}
