// The engine's service table. Elsewhere than on Windows every query fails,
// so that the portable core builds and tests run against a fake.
#include "project/variables/UZUD_181_InstallerEngine.h"

TEngineServices& EngineServices() {
  static TEngineServices services = PlatformEngineServices();
  return services;
}

#ifndef _WIN32
TEngineServices PlatformEngineServices() {
  return TEngineServices();
}

void LoadShellFolderResolver() {}
void FreeShellFolderResolver() {
  EngineServices().FolderPath = nullptr;
}
#endif
