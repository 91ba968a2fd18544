// The image folder viewer: "Pixsift_New.exe <folder>" shows the folder's
// pictures at once.
#include <windows.h>

#include "viewer/UPixsift_new.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  return RunPixsift();
}
