/* A small DLL whose imports, exports and resources the image-reader tests
   know: built for 32 and 64 bits by lib/sys/CMakeLists.txt. */
#include <windows.h>

__declspec(dllexport) int DllRegisterServer(void) {
  return 0;
}
__declspec(dllexport) int ZudAlpha(void) {
  return MessageBeep(0);
}
__declspec(dllexport) int ZudBeta(int x) {
  return x + 1;
}
__declspec(dllexport) int ZudGamma(int x) {
  return x * 3;
}

BOOL WINAPI DllMain(HINSTANCE Instance, DWORD Reason, LPVOID Reserved) {
  (void)Instance;
  (void)Reason;
  (void)Reserved;
  return TRUE;
}
