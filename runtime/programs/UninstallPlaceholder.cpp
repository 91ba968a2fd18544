// Stands in for the uninstaller image ("MZu" of the data file) until the
// uninstaller program exists: a program that does nothing and exits with 0.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  return 0;
}
