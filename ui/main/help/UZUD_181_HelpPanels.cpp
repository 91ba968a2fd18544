#include "ui/main/help/UZUD_181_HelpPanels.h"

#include <windows.h>

#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/help/UZUD_181_HelpStores.h"
#include "ui/main/help/UZUD_181_HeaderHelpFind.h"
#include "ui/main/help/UZUD_181_HeaderHelpWindow.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_ProjectReports.h"

THelpHistory SharedHelpHistory;

std::string HelpPictureRtf(const std::string& Name) {
  const HMODULE Module = GetModuleHandleA(nullptr);
  const HRSRC R = FindResourceA(Module, Name.c_str(), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
  if (!R) return {};
  const HGLOBAL G = LoadResource(Module, R);
  const DWORD Size = SizeofResource(Module, R);
  const void* Data = G ? LockResource(G) : nullptr;
  if (!Data || Size == 0) return {};
  HDC DC = GetDC(nullptr);
  const int32_t Dpi = DC ? GetDeviceCaps(DC, LOGPIXELSX) : 96;
  if (DC) ReleaseDC(nullptr, DC);
  return DibToRtfPicture(std::string_view(static_cast<const char*>(Data), Size),
                         Dpi > 0 ? Dpi : 96);
}

void BindHelpPanels(TFormMain* Form) {
  HelpMemoHost.BuilderStore = &HelpStores.Builder;
  HelpMemoHost.ImageStore = &HelpStores.Images;
  HelpMemoHost.SharedHistory = &SharedHelpHistory;
  HelpMemoHost.Picture = &HelpPictureRtf;
  HelpMemoHost.CurrentNavigationId = [Form] { return Form->CurrentNodeNavigationId(); };
  HelpMemoHost.NavigateToId = [Form](int32_t Id) { return Form->NavigateToNavigationId(Id); };
  HelpMemoHost.Authoring = [Form] { return Form->MIPRGMODE && Form->MIPRGMODE->Visible(); };
  HelpMemoHost.ShowInSecondWindow = &ShowInSecondHelpWindow;
  HelpMemoHost.SetPanelMode = [](int32_t Mode) {
    SetShowHlpPanelsSetting(Mode);
    ApplyChangedPreferences();
  };
  HelpMemoHost.FloatingMemo = []() -> THlpHeader_Memo* {
    return FormHelpFloat ? FormHelpFloat->Memo : nullptr;
  };
  HelpMemoHost.RefreshHistoryView = &ShowHelpHistory;
  HelpMemoHost.OpenNavigator = &ShowHelpNavigator;
  HelpWindowHost.Owner = Form;
  // The toolbar toggle's memory, as the start-up mode gives it.
  Form->RememberedHelpMode = GetShowHlpPanelsSetting() == 0 ? 1 : 0;
  if (Form->MIHelpContents)
    Form->MIHelpContents->OnClick = [Form](TObject* S) { Form->MHelpContentsClick(S); };
  HelpWindowHost.SetShowHlpPanels = HelpMemoHost.SetPanelMode;
  HelpWindowHost.ShowIntro = &GetShowIntroSetting;
  HelpWindowHost.SetShowIntro = &SetShowIntroSetting;
  HelpWindowHost.HistoryVisible = [Form] { return Form->HelpHistoryVisible; };
  ProjectReportsHost.RefreshHelpWindow = &ShowHelpHistory;
  // The help panel mode is applied here; other settings go on as before.
  auto Previous = PreferencesHost.ReapplyDisplayPreference;
  PreferencesHost.ReapplyDisplayPreference = [Previous](TDisplayPreference Which) {
    if (Which == dpShowHlpPanels)
      ApplyHelpPanelLayout(GetShowHlpPanelsSetting());
    else if (Previous)
      Previous(Which);
  };
}

std::vector<THlpHeader_Memo*> PageHelpMemos;

void ApplyHelpPanelLayout(int32_t Mode) {
  for (THlpHeader_Memo* M : PageHelpMemos)
    if (M) M->SetVisible(Mode == 1);
  if (Mode == 2)
    ShowFloatingHelpWindow();
  else
    CloseFloatingHelpWindow();
}

void UnbindHelpPanels() {
  CloseHelp();
  delete Form_HelpFind;
  ResetHelpMemoHost();
  ResetHelpWindowHost();
  PageHelpMemos.clear();
}
