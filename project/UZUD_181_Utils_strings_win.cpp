/*
 * Takes ScreenFactor from the high 16 bits of FontUtDialogBaseUnits.
 */
#include <windows.h>

#include "fonts/FontUt.h"
#include "project/UZUD_181_Utils_strings.h"

void InitScreenFactor() {
  ScreenFactor = HIWORD(static_cast<DWORD>(FontUtDialogBaseUnits));
}
