// Test helpers of the uninstaller's Windows tests.
#pragma once

#include <new>

#include "uninstaller/Uninstall.h"

// A fresh state of the one process object, its window kept: each case
// starts from it.
inline void ResetUninstaller() {
  TUninstallUi* ui = Un.Ui;
  Un.~TUninstaller();
  new (&Un) TUninstaller();
  Un.Ui = ui;
}
