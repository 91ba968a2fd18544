// The main window's preference commands: the preferences window, the
// environment character set and the introduction editor bound into the
// form.
#include "project/utils/UZUD_181_Utils_strings.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/main/form/UZUD_181_FormLast.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/variables/UZUD_181_VarRewrite.h"
#include "ui/main/preferences/UZUD_181_Charsets.h"
#include "ui/main/preferences/UZUD_181_Intro.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/preferences/UZUD_181_PrefsWindow.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"

namespace {

// What the binding replaced, given back at shutdown.
std::function<void()> PrevRefreshViews, PrevApplyFont;
bool Bound = false;

} // namespace

void TFormMain::Preferences1Click(TObject*) {
  ShowPreferences(0);
}

void TFormMain::MIEnvironmentcharsetClick(TObject*) {
  EnvironmentCharsetCommand();
}

bool TFormMain::EnvironmentCharsetCommand() {
  if (!RunEnvironmentCharsetDialog(Font().Name())) return false;
  if (ProjectRoadHost.ApplyEnvironmentFont) ProjectRoadHost.ApplyEnvironmentFont();
  return true;
}

void TFormMain::BindPreferencesWindow() {
  if (MIPreferences) MIPreferences->OnClick = [this](TObject* S) { Preferences1Click(S); };
  PreferencesWindowHost.EnvironmentCharsetCommand = [this] { return EnvironmentCharsetCommand(); };
  PreferencesWindowHost.VariableDelimitersCommand = [] { VariableDelimitersCommand(); };
  // The pair in force, which a project read may have changed.
  PreferencesWindowHost.CurrentDelimiters = [](Str& Open, Str& Close) {
    Open = VarOpenDelimiter;
    Close = VarCloseDelimiter;
  };
  // The file-mask editors open the filters alone.
  ControlServices.ShowPreferencesPage = [](int32_t Page) { ShowPreferences(Page); };
  IntroDialogHost.ShowProjectIntro = [this] { ShowProjectIntro(true); };
  // The intro editor follows every read or New and the environment font;
  // whatever the other areas bound there runs first.
  Bound = true;
  PrevRefreshViews = ProjectRoadHost.RefreshViewsAfterLoad;
  PrevApplyFont = ProjectRoadHost.ApplyEnvironmentFont;
  auto After = ProjectRoadHost.RefreshViewsAfterLoad;
  ProjectRoadHost.RefreshViewsAfterLoad = [After] {
    if (After) After();
    LoadIntroDialog();
  };
  auto Fonts = ProjectRoadHost.ApplyEnvironmentFont;
  ProjectRoadHost.ApplyEnvironmentFont = [Fonts] {
    if (Fonts) Fonts();
    Str Face;
    GetEnvironmentFont(Face);
    ApplyIntroDialogFont(Face, GetEnvironmentCharset());
  };
  if (FormIntro) BuildIntroEditor(FormIntro.Get());
  BindHelpAuthoring();
}

void TFormMain::UnbindPreferencesWindow() {
  if (!Bound) return;
  Bound = false;
  UnbindHelpAuthoring();
  PreferencesWindowHost = {};
  IntroDialogHost = {};
  ControlServices.ShowPreferencesPage = nullptr;
  ProjectRoadHost.RefreshViewsAfterLoad = PrevRefreshViews;
  ProjectRoadHost.ApplyEnvironmentFont = PrevApplyFont;
  PrevRefreshViews = nullptr;
  PrevApplyFont = nullptr;
}
