// The project model's hosts as a tool without the main window has them,
// for the time of one call of the Wine timing programs.
#pragma once

#include "bench/wine/WineClock.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/utils/ProjectHost.h"

namespace WineClock {

// Runs Work with the model's default hosts and gives its time in ms; the
// hosts in place before come back afterwards.
template <class F> double Headless(F Work) {
  const TImportExportHost SavedIE = ImportExportHost;
  const TProjectHost SavedP = ProjectHost;
  ResetImportExportHost();
  ResetProjectHost();
  const double T0 = NowMs();
  Work();
  const double T = NowMs() - T0;
  ImportExportHost = SavedIE;
  ProjectHost = SavedP;
  return T;
}

} // namespace WineClock
