// The builder: "Zud_181.exe [project]" opens the project named after the
// program path (quotes removed).
#include <windows.h>

#include "ui/main/form/UZUD_181_Entry.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  return ProgramEntry();
}
