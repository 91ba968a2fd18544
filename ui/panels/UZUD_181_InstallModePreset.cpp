#include "ui/panels/UZUD_181_InstallModePreset.h"

#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/FilesUt.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/panels/UZUD_181_Properties_Item.h"

const char InstallModePresetScope[] = "E,NE,NN,So,Fo,Fw,Fl,Sl,Fu,Nu,Rs,Rd,Rp,Fd,Ns,Rq,Cn,Al,FI";

namespace {

// Without the main window's check (search paths, variables): the selected
// rows' sources as written.
void ListRefusedAsWritten(TMainStream_Info& Table, int32_t View, const Str& Codes, Str& Text) {
  Text = Str();
  TMFldStream* S = Table.Stream.get();
  if (!S || !(ParseInstModeLetters(Codes, false) & imRs)) return;
  const int32_t Field = S->FieldIndexByName(Str("@FLD@FileIn"));
  if (Field < 0) return;
  ScanSelectedRows(
      Table, View,
      [&](TMFldStream*, TGridSelScanInfo&, int32_t Row) {
        const Str Source = S->GetString(Field, Row);
        if (!HasDllRegisterServer(Source)) AppendLine(Text, Source);
        return true;
      },
      0, 1, nullptr, 0, 0, Str(), Str(), Str(), Str(), Str());
}

} // namespace

Str InstallModePresetCodes(int32_t Index) {
  switch (Index) {
  case 0: return Str("So,Rd,Rp");
  case 1: return Str("So,Rd,Rp,Rs,Fu");
  default: return Str();
  }
}

bool ApplyInstallModePreset(TPropertiesPanel_ITEM* Panel, int32_t Index) {
  const Str Codes = InstallModePresetCodes(Index);
  if (!Panel || !Panel->Table || Codes.Empty()) return false;
  Str Refused;
  if (ControlServices.ListUnregistrableServers)
    ControlServices.ListUnregistrableServers(*Panel->Table, Panel->View, Codes, Refused);
  else
    ListRefusedAsWritten(*Panel->Table, Panel->View, Codes, Refused);
  if (!Refused.Empty()) {
    // Nothing of the preset reaches the rows: a half-registered selection
    // would build an installer that fails on the refused files.
    Panel->RefusalList = Refused;
    Panel->ErrorWord = 2;
    Panel->ShowServerRefusal();
    return false;
  }
  TInstallModeChoice Choice;
  Choice.Selected = Codes;
  Choice.Value = ParseInstModeLetters(Codes, false);
  Choice.Mask = ParseInstModeLetters(Str(InstallModePresetScope), true);
  // One scan over the selection: the listeners hear of it once.
  StoreInstallModeRows(*Panel->Table, Panel->View, Choice);
  Panel->LoadInstallMode();
  return true;
}
