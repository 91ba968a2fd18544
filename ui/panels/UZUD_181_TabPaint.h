// The painter of every TPropTabControl: header bands for the tabs, the
// selected one in its own style, drawn off-screen and copied at once.
#pragma once

#include <windows.h>

#include "ui/controls/UZUD_181_Controls.h"

void PaintPropTabControl(TPropTabControl* Tab, HDC DC);
// Blanks trimmed first, then full stops.
Str TrimTabCaption(const Str& Caption);
// Makes PaintPropTabControl the painter of the tab controls.
void InstallTabPainter();
