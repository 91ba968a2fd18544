// A stand-in auxiliary program for the popup-menu form's tests: writes its
// own path and command line (one per line) into the file named by the
// environment variable ZUD_AUX_PROBE_OUT, then ends.
#include <windows.h>

#include <cstdio>

int main() {
  char Out[MAX_PATH] = {};
  if (!GetEnvironmentVariableA("ZUD_AUX_PROBE_OUT", Out, MAX_PATH)) return 2;
  char Self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, Self, MAX_PATH);
  // Written beside and renamed, so that a reader never sees half a file.
  char Part[MAX_PATH + 8] = {};
  std::snprintf(Part, sizeof Part, "%s.part", Out);
  FILE* F = std::fopen(Part, "wb");
  if (!F) return 3;
  std::fprintf(F, "%s\n%s\n", Self, GetCommandLineA());
  std::fclose(F);
  return MoveFileExA(Part, Out, MOVEFILE_REPLACE_EXISTING) ? 0 : 4;
}
