/* Helper program of the launcher tests.
 *   SysUt_child exit N             ends with exit code N
 *   SysUt_child sleep MS N         waits MS milliseconds, then ends with N
 *   SysUt_child spawn MS N         starts "sleep MS N" of its own file and
 *                                  ends at once with 7 (a program that hands
 *                                  over to another, as a setup stub does)
 *   SysUt_child locked MS N        as sleep, but nobody may open the process
 *   SysUt_child spawnlocked MS N W starts "locked MS N" locked from its
 *                                  start (made suspended and locked first,
 *                                  so that no launcher can open it even on
 *                                  a loaded machine), waits until it runs,
 *                                  then W ms, ends with 7
 */
#include <windows.h>
#include <aclapi.h>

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
  if (argc >= 4 && strcmp(argv[1], "locked") == 0) {
    /* An empty access list: no other process may open this one. */
    ACL acl;
    InitializeAcl(&acl, sizeof acl, ACL_REVISION);
    if (SetSecurityInfo(GetCurrentProcess(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, NULL,
                        NULL, &acl, NULL) != ERROR_SUCCESS)
      return 92;
    if (argc >= 5) {
      HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[4]);
      if (ready) {
        SetEvent(ready);
        CloseHandle(ready);
      }
    }
    Sleep((DWORD)atoi(argv[2]));
    return atoi(argv[3]);
  }
  if (argc >= 4 && (strcmp(argv[1], "spawn") == 0 || strcmp(argv[1], "spawnlocked") == 0)) {
    const int locked = strcmp(argv[1], "spawnlocked") == 0;
    char self[MAX_PATH];
    char command[2 * MAX_PATH];
    STARTUPINFOA si;
    PROCESS_INFORMATION pi;
    if (!GetModuleFileNameA(NULL, self, MAX_PATH)) return 90;
    char event[64];
    HANDLE ready = NULL;
    snprintf(event, sizeof event, "SysUtChildLocked-%lu", (unsigned long)GetCurrentProcessId());
    if (locked) ready = CreateEventA(NULL, TRUE, FALSE, event);
    snprintf(command, sizeof command, "\"%s\" %s %s %s %s", self, locked ? "locked" : "sleep",
             argv[2], argv[3], locked ? event : "");
    memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    /* The locked program is locked before it runs: made suspended, given
       its empty access list through our own handle, then let go. Locking
       itself once started left a loaded machine time to open it first. */
    if (!CreateProcessA(NULL, command, NULL, NULL, FALSE, locked ? CREATE_SUSPENDED : 0, NULL, NULL,
                        &si, &pi))
      return 91;
    if (locked) {
      ACL acl;
      InitializeAcl(&acl, sizeof acl, ACL_REVISION);
      if (SetSecurityInfo(pi.hProcess, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, NULL, NULL, &acl,
                          NULL) != ERROR_SUCCESS) {
        TerminateProcess(pi.hProcess, 93);
        return 93;
      }
      ResumeThread(pi.hThread);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (ready) {
      WaitForSingleObject(ready, 60000);
      CloseHandle(ready);
    }
    if (locked && argc >= 5) Sleep((DWORD)atoi(argv[4]));
    return 7;
  }
  return 99;
}
