// The install-mode presets of the "Set as..." button of the item panels:
// a fixed set of install-mode codes applied to every selected row at once.
#pragma once

#include <cstdint>

#include "text/strings.h"

class TPropertiesPanel_ITEM;

// The codes of preset 0 ("Like a system's shared DLL") and 1 ("Like an
// ActiveX server"); empty for any other index.
Str InstallModePresetCodes(int32_t Index);
// The codes whose bits a preset replaces; the others keep each row's own.
extern const char InstallModePresetScope[];

// Applies preset Index to the selected rows of Panel's view, in one bulk
// update of the table (one merged change notification). When the preset
// asks for registration and some selected file cannot be registered as an
// in-process server, nothing is stored: the panel keeps the list, its
// error word becomes 2 and it shows its warning. False then, and without a
// panel, a table or a known preset.
bool ApplyInstallModePreset(TPropertiesPanel_ITEM* Panel, int32_t Index);
