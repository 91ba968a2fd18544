#include "ui/main/help/UZUD_181_HelpCommands.h"

#include <map>
#include <utility>

#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/help/UZUD_181_HeaderHelpFind.h"
#include "ui/main/help/UZUD_181_HeaderHelpWindow.h"
#include "ui/main/help/UZUD_181_HelpStores.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/vcl/ComCtrls.h"

namespace {
std::map<std::pair<int32_t, std::string>, std::string> TabMemory;

void SetHelpMode(int32_t Mode) {
  SetShowHlpPanelsSetting(Mode);
  ApplyChangedPreferences();
}
} // namespace

void RememberHelpTab(int32_t Slot, const std::string& Tab, const std::string& Key) {
  TabMemory[{Slot, Tab}] = Key;
}

std::string RememberedHelpTab(int32_t Slot, const std::string& Tab) {
  const auto It = TabMemory.find({Slot, Tab});
  return It == TabMemory.end() ? std::string() : It->second;
}

void FillHelpTabs(const THelpStore& Store, TTabControl* Tabs, uint32_t Mask) {
  if (!Tabs) return;
  Tabs->Tabs().Clear();
  for (const std::string& T : ParseHelpTabs(Store.Read(HelpTabsKey), Mask))
    Tabs->Tabs().Add(Str(T));
  Tabs->SetVisible(Tabs->Tabs().Count() > 0);
  if (Tabs->Tabs().Count() > 0 && Tabs->TabIndex() < 0) Tabs->SetTabIndex(0);
}

void FillHelpTree(const THelpStore& Store, TTabControl* Tabs, TTreeNT* Tree, int32_t Slot) {
  if (!Tabs || !Tree) return;
  const int32_t I = Tabs->TabIndex();
  if (I < 0) return;
  const std::string Tab = HelpTabName(std::string(Tabs->Tabs()[I].View()));
  BuildTreeFromLines(Tree, Slot, Str(Store.Read(HelpTreeKey(Tab))),
                     Str(RememberedHelpTab(Slot, Tab)));
}

void TFormMain::MHelpContentsClick(TObject*) {
  ShowHelpNavigator(".");
}

void TFormMain::Introduction2Click(TObject*) {
  ShowIntroductionFromMenu();
}

void TFormMain::MI_ShowhelppanelsClick(TObject*) {
  RememberedHelpMode = 0;
  SetHelpMode(1);
}

void TFormMain::MI_HidehelppanelsClick(TObject*) {
  const int32_t Mode = GetShowHlpPanelsSetting();
  if (Mode == 0) return;
  RememberedHelpMode = Mode;
  SetHelpMode(0);
}

void TFormMain::MIHelp_FloatheadersClick(TObject*) {
  RememberedHelpMode = 0;
  SetHelpMode(2);
}

void TFormMain::TBHelpHeaderClick(TObject*) {
  const int32_t Old = GetShowHlpPanelsSetting();
  SetHelpMode(RememberedHelpMode);
  RememberedHelpMode = Old;
}

void TFormMain::BuilderHelpTabChange(TObject*) {
  FillHelpTree(HelpStores.Builder, BuilderHelpTabs, TreeHelpProc, 25);
}

void TFormMain::ProjectHelpTabChange(TObject*) {
  FillHelpTree(HelpStores.Project, ProjectHelpTabs, Tree_HelpProc_Project, 26);
}

void CallHelpSystem(uint32_t, int32_t) {}

void ShowHelpContext(int32_t Context) {
  CallHelpSystem(1, Context);
}

void ShowHelpPopup(int32_t Context) {
  CallHelpSystem(8, Context);
}

bool TFormMain::FormHelp(int32_t Context) {
  ShowHelpContext(Context);
  return true;
}
