/*
 * Points three ProjectHost callbacks at the Windows registry and the system colours. Key paths
 * count from HKEY_CURRENT_USER, and the callbacks stay installed after the function returns, until
 * they are replaced or reset.
 */
#include <windows.h>

#include "gfx/GraphUt.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Utils_fonts.h"
#include "sys/RegUt.h"

void UseSystemFontServices() {
  ProjectHost.RegReadUserString = [](const Str& KeyPath, const Str& Name, Str& Value) {
    return RegReadString(HKEY_CURRENT_USER, KeyPath, Name, Value, 0, 0);
  };
  ProjectHost.RegWriteUserString = [](const Str& KeyPath, const Str& Name, const Str& Value) {
    return RegWriteString(HKEY_CURRENT_USER, KeyPath, Name, Value, RegFlagCreate, 0);
  };
  ProjectHost.ResolveSysColor = [](int32_t Colour) {
    return static_cast<int32_t>(ResolveSysColor(Colour));
  };
}
