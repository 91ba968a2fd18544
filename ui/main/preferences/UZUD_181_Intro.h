// The project introduction editor inside the window FormIntro: enabled,
// icon, display mode, wrap, size, title and text of the message the
// installer shows first, stored in the settings text's TEXT_INTRO.
#pragma once

#include <cstdint>
#include <functional>

#include "text/strings.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/Spin.h"
#include "ui/vcl/StdCtrls.h"

struct TIntroDialogHost {
  // Shows the project's introduction message, forced (default: nothing).
  std::function<void()> ShowProjectIntro;
};
extern TIntroDialogHost IntroDialogHost;

// The editor's controls, made once inside the intro window.
struct TIntroEditor {
  TForm* Form = nullptr;
  TMainMenu* Menu = nullptr;
  TMenuItem *MI_Edit = nullptr, *MI_Test = nullptr, *Close1 = nullptr;
  TPanel* Pnl_Grid = nullptr;
  TCheckBox *CBIntroEnabled = nullptr, *CBMemoWrap = nullptr;
  TComboBox *CB_DlgIcons = nullptr, *CB_DlgMode = nullptr;
  TSpinEdit *SEDlgW = nullptr, *SEDlgH = nullptr;
  TEdit* E_Intro_Title = nullptr;
  TMemo* E_Intro_Text = nullptr;
  bool Loading = false;
};
// Null until the editor was made into a window.
TIntroEditor* IntroEditor();
// Makes the editor's controls into Form (once; a later form replaces it).
TIntroEditor* BuildIntroEditor(TForm* Form);

// Fills the editor from the project (the intro window, made when needed).
void LoadIntroDialog();
// Shows the intro window with the project's values.
void ShowIntroDialogWindow();
// The editor's grid gets the environment font and character set.
void ApplyIntroDialogFont(const Str& FontName, int32_t Charset);
