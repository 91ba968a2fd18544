/* A main setup program that dies the way a crash ends a process: killed
   with an exception code, nothing of its own clean-up run. (A raised
   exception would start Wine's debugger, which writes to the test's
   output.) The stub must still delete it. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE Instance, HINSTANCE Previous, LPSTR Line, int Show) {
  (void)Instance;
  (void)Previous;
  (void)Line;
  (void)Show;
  TerminateProcess(GetCurrentProcess(), (UINT)EXCEPTION_ACCESS_VIOLATION);
  return 0;
}
