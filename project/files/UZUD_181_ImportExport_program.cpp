// The block list appended to the builder's own program file, the module
// names a program imports, the text keys stored as blocks, and the fixed
// rows of the remote-extension cabinets.
#include <string>
#include <vector>

#include "project/utils/HostCalls.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/files/UZUD_181_ImportExport_impl.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/DumpUt.h"
#include "tables/MemObj.h"
#include "tables/UTail.h"
#include "text/Strut.h"

bool ReadTailBlockFrom(const void* Data, int32_t Size, const Str& Name, TMemBufInfo& Block) {
  SetBufSize(Block, 0);
  TTailBlockInfo info;
  if (!Data || Size <= 0 || !TailFindBlock(Data, Size, Name, info, tfBehindMarker)) return false;
  // A block that does not inflate is as good as none.
  return InflateCapped(info.DataAddress, info.DataLength, Block);
}

namespace {

bool AddModuleName(const Str& Name, void* User, int32_t, int32_t) {
  Str& names = *static_cast<Str*>(User);
  Str upper = Name;
  ChangeCase(upper, 0, -1, 0x100);
  if (!upper.Empty() && FindTokenItem(names, upper, 0, Tkn02()) < 0)
    AddTokenItem(names, upper, 0, Tkn02());
  return true;
}

} // namespace

void GetImportedModuleNamesFrom(const void* Data, int32_t Size, Str& Names) {
  Names = Str();
  if (!Data || Size <= 0) return;
  if (!EnumImports(Data, uint32_t(Size), AddModuleName, &Names)) Names = Str();
}

// ---- Text keys as blocks ----

namespace {

struct TKeysToFragsInfo {
  const Str* Text;
  TMemBufInfo* Container;
  int32_t PadBytes;
};

} // namespace

void KeysToFrags(const Str& Text, int32_t PadBytes, TMemBufInfo& Container) {
  TKeysToFragsInfo info{&Text, &Container, PadBytes};
  // Each key with a value becomes a block of its name.
  ForEachIniEntry(
      Text, &PrjIniSyntax,
      [](const Str& Section, const Str& Key, void* User) {
        TKeysToFragsInfo& info = *static_cast<TKeysToFragsInfo*>(User);
        Str value = ReadIniKey(*info.Text, Section, Key);
        if (value.Empty()) return true;
        if (info.PadBytes > 0) value += Str(std::string(size_t(info.PadBytes), '\0'));
        TailSetString(*info.Container, Key, value, 0);
        return true;
      },
      &info, 0x002);
}

// ---- Remote-extension cabinets ----

void ResetExtensionRows() {
  TMFldStream* t = Info_ExtensionCabs.Stream.get();
  if (!t) return;
  const int32_t name = t->FieldIndexByName(Str("Name"));
  const int32_t strings = t->FieldIndexByName(Str("@FLD@Strings"));
  t->Clear();
  // Each cabinet's download dialog starts with its form switched off.
  Str text;
  SetFormEnabled(text, Str("DLG_DOWNLOADINTRO"), false);
  for (const char* n : {"Extension Header", "Extension Body"}) {
    int32_t row = t->AppendRecord(nullptr);
    if (name >= 0) t->SetString(name, row, Str(n));
    if (strings >= 0) t->SetString(strings, row, text);
  }
  RefreshItemTable(Info_ExtensionCabs);
  HostNotify(ImportExportHost.ShowExtensionPanel);
}
