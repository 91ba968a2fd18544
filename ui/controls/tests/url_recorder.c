/* Records how it was started, for the tests of the shell helpers: the
   command line and each argument as the C run time splits it, one per
   line, into the file named by ZUD_RECORDER_OUT (written beside it, then
   renamed, so that a reader sees it whole). ZUD_RECORDER_SLEEP_MS makes it
   wait that long first. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  char out[MAX_PATH], temp[MAX_PATH + 8], sleep_ms[32];
  if (GetEnvironmentVariableA("ZUD_RECORDER_SLEEP_MS", sleep_ms, sizeof sleep_ms))
    Sleep((DWORD)atoi(sleep_ms));
  if (!GetEnvironmentVariableA("ZUD_RECORDER_OUT", out, sizeof out)) return 2;
  snprintf(temp, sizeof temp, "%s.tmp", out);
  FILE* f = fopen(temp, "wb");
  if (!f) return 3;
  fprintf(f, "%s\n%d\n", GetCommandLineA(), argc - 1);
  for (int i = 1; i < argc; ++i) fprintf(f, "%s\n", argv[i]);
  fclose(f);
  MoveFileExA(temp, out, MOVEFILE_REPLACE_EXISTING);
  return 0;
}
