#include "ui/main/help/UZUD_181_HelpPanels.h"

#include <windows.h>

#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/help/UZUD_181_HelpStores.h"
#include "ui/main/help/UZUD_181_HeaderHelpFind.h"
#include "ui/main/help/UZUD_181_HeaderHelpWindow.h"
#include "ui/main/navigation/UZUD_181_Navigation.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/vcl/ExtCtrls.h"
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

std::vector<THlpHeader_Memo*> PageHelpMemos;

namespace {

// The list pages that carry a help panel, with their chapters.
const struct {
  const char* Page;
  const char* Topic;
} PageTopics[] = {
    {"Types_Groups", "TYPESGROUPS"},
    {"Folders_Files", "FOLDERSFILES"},
    {"Folders_FilesTemp", "FOLDERSFILESTEMP"},
    {"Folders_Links", "FOLDERSLINKS"},
    {"Folders_Regs", "FOLDERSREGS"},
    {"VARS_General", "VARGENERAL"},
    {"VARS_Expression", "VAREXPRESSION"},
    {"VARS_Conditional", "VARCONDITIONAL"},
    {"VARS_Files", "VARFILES"},
    {"VARS_Registry", "VARREGISTRY"},
    {"VARS_IniEntries", "VARINIS"},
    {"VARS_URL", "VARURL"},
    {"VARS_Resources", "VARRESOURCES"},
    {"VARS_CABVAR", "VARCAB"},
    {"SpecialSystemChanges", "SPECIALSYSCHNGS"},
    {"Items_FILES", "ITEMS_FILES"},
    {"Items_FILESTEMP", "ITEMS_TEMPFILES"},
    {"Items_LINKS", "ITEMS_LINKS"},
    {"Items_REG", "ITEMS_REGS"},
    {"Items_INI", "ITEMS_INIS"},
    {"Items_EXEC", "ITEMS_EXECS"},
};

TFormMain* HelpForm = nullptr;

// The help panel of the notebook page shown, or null.
THlpHeader_Memo* CurrentPageMemo() {
  if (!HelpForm || !HelpForm->NBPages) return nullptr;
  TPage* P = HelpForm->NBPages->Page(HelpForm->NBPages->PageIndex());
  for (THlpHeader_Memo* M : PageHelpMemos)
    if (M && M->Parent() == P) return M;
  return nullptr;
}

} // namespace

void BindHelpPanels(TFormMain* Form) {
  HelpForm = Form;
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
  HelpMemoHost.PageMemo = &CurrentPageMemo;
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
  if (!NavigationHost.ShowPageHelp) NavigationHost.ShowPageHelp = &ShowPageHelp;
  CreatePageHelpPanels(Form);
  auto Previous = PreferencesHost.ReapplyDisplayPreference;
  PreferencesHost.ReapplyDisplayPreference = [Previous](TDisplayPreference Which) {
    if (Which == dpShowHlpPanels)
      ApplyHelpPanelLayout(GetShowHlpPanelsSetting());
    else if (Previous)
      Previous(Which);
  };
}

void CreatePageHelpPanels(TFormMain* Form) {
  PageHelpMemos.clear();
  if (!Form->NBPages) return;
  const int32_t Mode = GetShowHlpPanelsSetting();
  for (const auto& PT : PageTopics) {
    TPage* Page = nullptr;
    for (int32_t I = 0; I < Form->NBPages->PageCount(); ++I)
      if (Form->NBPages->Pages()[I] == PT.Page) Page = Form->NBPages->Page(I);
    if (!Page) continue;
    auto* M = new THlpHeader_Memo(Page);
    M->Name = Str(std::string("HlpPanel_") + PT.Page);
    M->SetParent(Page);
    M->SetAlign(alTop);
    M->SetHeight(GetHlpPanelsMinHSetting());
    M->SetHistory(&SharedHelpHistory);
    M->Options |= hoMirror | hoFloatOnDblClick;
    M->SetSizeGrip(true);
    // Shown without recording: a panel records only while its page shows.
    M->CurrentKey = PT.Topic;
    M->RefreshContent();
    M->SetVisible(Mode == 1);
    PageHelpMemos.push_back(M);
  }
}

void ShowPageHelp() {
  THlpHeader_Memo* M = CurrentPageMemo();
  if (!M) return;
  M->ShowTopic(M->CurrentKey);
}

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
  HelpForm = nullptr;
}
