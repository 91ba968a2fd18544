// In-process server of the end-to-end scenarios: registering and
// unregistering append a line to the file named by ZUD_E2E_MARKERS.
#include <windows.h>

#include <cstdio>

static void Mark(const char* What) {
  char path[MAX_PATH];
  DWORD n = GetEnvironmentVariableA("ZUD_E2E_MARKERS", path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return;
  if (FILE* f = std::fopen(path, "ab")) {
    std::fprintf(f, "%s\r\n", What);
    std::fclose(f);
  }
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer() {
  Mark("register");
  return S_OK;
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllUnregisterServer() {
  Mark("unregister");
  return S_OK;
}
