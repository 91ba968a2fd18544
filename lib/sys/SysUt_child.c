/* Helper program of the launcher tests.
 *   SysUt_child exit N             ends with exit code N
 *   SysUt_child sleep MS N         waits MS milliseconds, then ends with N
 *   SysUt_child spawn MS N         starts "sleep MS N" of its own file and
 *                                  ends at once with 7 (a program that hands
 *                                  over to another, as a setup stub does)
 */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR line, int show) {
  int argc = __argc;
  char** argv = __argv;
  (void)instance;
  (void)previous;
  (void)line;
  (void)show;
  if (argc >= 3 && strcmp(argv[1], "exit") == 0) return atoi(argv[2]);
  if (argc >= 4 && strcmp(argv[1], "sleep") == 0) {
    Sleep((DWORD)atoi(argv[2]));
    return atoi(argv[3]);
  }
  if (argc >= 4 && strcmp(argv[1], "spawn") == 0) {
    char self[MAX_PATH];
    char command[2 * MAX_PATH];
    STARTUPINFOA si;
    PROCESS_INFORMATION pi;
    if (!GetModuleFileNameA(NULL, self, MAX_PATH)) return 90;
    snprintf(command, sizeof command, "\"%s\" sleep %s %s", self, argv[2], argv[3]);
    memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    if (!CreateProcessA(NULL, command, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) return 91;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 7;
  }
  return 99;
}
