// Visual-properties and groups-structure exchange.
#include "project/UZUD_181_ImportExport.h"
#include "project/UZUD_181_ImportExport_host.h"
#include "project/UZUD_181_ImportExport_impl.h"
#include "project/UZUD_181_Utils_modes.h"
#include "sys/FilesUt.h"

// Strips the folder first and the extension second, so "C:\work\setup.zud" comes out as "setup".
Str FileTitle(const Str& Path) {
  Str name, ext;
  GetFileNamePart(Path, name);
  CutFileExt(name, ext);
  return name;
}

// Returns 0 for a path whose extension is missing or not in the table, so callers must treat 0 as
// no exchange file.
uint32_t GetExchangeFileKind(const Str& Path) {
  static const struct {
    const char* Ext;
    uint32_t Kind;
  } kinds[] = {{"RTQ", xkText}, {"ZUD", xkProject}, {"RVQ", xkTheme}, {"RGQ", xkGroups}};
  Str ext;
  GetFileExt(Path, ext);
  // The table holds bare extensions, so a leading dot is dropped: ".RTQ" becomes "RTQ".
  if (ext.Length() > 0 && ext[0] == '.') ext = Str(ext.c_str() + 1, ext.Length() - 1);
  for (const auto& k : kinds)
    if (SameName(ext, Str(k.Ext))) return k.Kind;
  return 0;
}

bool ImportThemeFileData(const void*, int32_t) {
  return false;
}

bool ImportGroupsFileData(const void*, int32_t, int32_t) {
  return false;
}
