// The small top-most help windows: the floating help window (the page
// help in a window of its own), the second help window (chapters opened
// from links and the navigator) and the introduction window. Each is held
// in a module variable, at most one per variable, and stores its placement
// when it is destroyed.
#pragma once

#include <functional>
#include <string>

#include "ui/controls/UZUD_181_GridObjs.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/StdCtrls.h"

class TFormHelpFloat : public TForm {
public:
  enum TKind { Floating, Second, Intro, IntroMenu };
  TFormHelpFloat(TComponent* AOwner, TKind Kind);
  ~TFormHelpFloat() override;

  TKind Kind;
  TPanel* PanelMain;
  TPanel* Pnl_Checkbox;
  TCheckBox* CB_Help_DontShowAgain;
  TButton* Btn_Help_Close;
  TMemo* MemoHistory;
  THlpHeader_Memo_NoMinMax* Memo;
  // Set while the user may close the floating window: its close returns
  // the help panels to the pages.
  bool ReturnToPageMode = false;
};

// The module variables.
extern TFormHelpFloat* FormHelpFloat;  // floating window
extern TFormHelpFloat* FormHelpFloat2; // second or introduction window
// The history of the second and the introduction window.
extern THelpHistory SecondHelpHistory;

// What the windows reach of the builder (unset: nothing happens; the
// introduction setting reads as on).
struct THelpWindowHost {
  std::function<void(int32_t Mode)> SetShowHlpPanels; // preference ShowHlpPanels
  std::function<bool()> ShowIntro;                    // preference ShowIntro
  std::function<void(bool On)> SetShowIntro;
  std::function<bool()> HistoryVisible; // the builder's help-history switch
  TComponent* Owner = nullptr;          // owner of the windows (the main form)
};
extern THelpWindowHost HelpWindowHost;
void ResetHelpWindowHost();

void ShowFloatingHelpWindow();
// The layout closes the floating window itself: the panels stay as set.
void CloseFloatingHelpWindow();
// Creates the second window unless the variable is in use; the window.
TFormHelpFloat* ShowSecondHelpWindow();
// Key pushed on the second window's history, shown, and the window shown.
void ShowInSecondHelpWindow(const std::string& Key);
void ShowIntroductionWindow();
void ShowIntroductionFromMenu();
// The shared history in the floating window's history memo.
void ShowHelpHistory();
// The floating window freed; the help system told to close.
void CloseHelp();
