/*
 * Builds the small top-most help window in its four kinds and decides which of them may exist at a
 * time. Two pointers hold the live windows: one for the floating window, one shared by the second
 * window and both introduction kinds, so opening one of these blocks or reuses the others. The
 * open functions create the window, restore its placement, load a topic and show it. Closing frees
 * the form, and its destructor saves the placement, clears the pointer and may switch the help
 * panels back to the pages through HelpWindowHost.
 */
#include "ui/main/help/UZUD_181_HeaderHelpWindow.h"

#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/main/help/UZUD_181_HelpPanels.h"

TFormHelpFloat* FormHelpFloat = nullptr;
TFormHelpFloat* FormHelpFloat2 = nullptr;
THelpHistory SecondHelpHistory;
THelpWindowHost HelpWindowHost;

void ResetHelpWindowHost() {
  HelpWindowHost = THelpWindowHost{};
}

namespace {
constexpr TColor PaleYellow = static_cast<TColor>(0xE8FFFF);

// The stored placement, or the designed size when what is stored (or the
// default place) leaves too little of the window to read.
void PlaceHelpWindow(TFormHelpFloat* F) {
  RestoreFormPlacement(F, false);
  // A stored 150 by 300 window is too narrow, so it becomes 351 by 273 at the same left and top.
  if (F->Width() < 160 || F->Height() < 120) F->SetBounds(F->Left(), F->Top(), 351, 273);
}

bool HistorySwitch() {
  return HelpWindowHost.HistoryVisible && HelpWindowHost.HistoryVisible();
}
} // namespace

// IntroMenu takes the same name as Second and, like it, hides the check box strip; only Intro
// shows it.
TFormHelpFloat::TFormHelpFloat(TComponent* AOwner, TKind AKind) : TForm(AOwner), Kind(AKind) {
  Name = AKind == Floating ? "FormHelpFloat"
         : AKind == Intro  ? "FormHelpFloatIntro"
                           : "FormHelpFloat2";
  SetCaption("Help");
  SetBounds(0, 0, 351, 273);
  Pnl_Checkbox = new TPanel(this);
  Pnl_Checkbox->ShowCaption = false;
  Pnl_Checkbox->SetParent(this);
  Pnl_Checkbox->SetAlign(alBottom);
  Pnl_Checkbox->SetHeight(28);
  Pnl_Checkbox->SetBevelOuter(bvNone);
  Pnl_Checkbox->SetColor(PaleYellow);
  Pnl_Checkbox->SetVisible(AKind == Intro);
  Pnl_Checkbox->OnPaint = [this](TObject*) {
    TCanvas& C = Pnl_Checkbox->Canvas();
    C.Brush.Color = PaleYellow;
    C.FillRect(Pnl_Checkbox->ClientRect());
    C.Pen.Color = static_cast<TColor>(0x808080);
    C.MoveTo(0, 0);
    C.LineTo(Pnl_Checkbox->ClientWidth(), 0);
  };
  CB_Help_DontShowAgain = new TCheckBox(this);
  CB_Help_DontShowAgain->SetParent(Pnl_Checkbox);
  CB_Help_DontShowAgain->SetBounds(8, 6, 200, 17);
  CB_Help_DontShowAgain->SetCaption("Don't show it again");
  // The box is worded as a refusal, so its state is negated: checked writes false to the
  // show-introduction setting.
  CB_Help_DontShowAgain->OnClick = [this](TObject*) {
    if (HelpWindowHost.SetShowIntro) HelpWindowHost.SetShowIntro(!CB_Help_DontShowAgain->Checked());
  };
  Btn_Help_Close = new TButton(this);
  Btn_Help_Close->SetParent(Pnl_Checkbox);
  Btn_Help_Close->SetCaption("Close");
  Btn_Help_Close->SetBounds(0, 3, 75, 22);
  Btn_Help_Close->OnClick = [this](TObject*) { Close(); };
  Pnl_Checkbox->OnResize = [this](TObject*) {
    // Keeps the button 2 pixels from the right edge: a strip 351 wide puts it at 351 - 75 - 2 =
    // 274.
    Btn_Help_Close->SetBounds(Pnl_Checkbox->ClientWidth() - 75 - 2, 3, 75, 22);
  };
  MemoHistory = new TMemo(this);
  MemoHistory->SetParent(this);
  MemoHistory->SetAlign(alBottom);
  MemoHistory->SetHeight(89);
  MemoHistory->SetVisible(false);
  PanelMain = new TPanel(this);
  PanelMain->ShowCaption = false;
  PanelMain->SetParent(this);
  PanelMain->SetAlign(alClient);
  PanelMain->SetBevelOuter(bvLowered);
  Memo = new THlpHeader_Memo_NoMinMax(PanelMain);
  Memo->SetParent(PanelMain);
  Memo->SetAlign(alClient);
  Memo->SetStripWidth(15);
  Memo->Options |= hoNoFloatButton;
  if (AKind == Floating) {
    Memo->Options |= hoFloating;
    Memo->SetHistory(HelpMemoHost.SharedHistory);
  } else {
    // This history is a module object, so it outlives the window and goes on when the next second
    // or introduction window opens.
    Memo->SetHistory(&SecondHelpHistory);
  }
  MemoHistory->SetVisible(HistorySwitch());
  SetFormStyle(fsStayOnTop);
  // Freeing on close is what runs the destructor, where the placement is saved and the pointer
  // cleared.
  OnClose = [](TObject*, TCloseAction& Action) { Action = caFree; };
}

TFormHelpFloat::~TFormHelpFloat() {
  // Placements belong to the first running builder.
  if (!OtherInstanceRunning) SaveFormPosition(this);
  // The variable goes first: the mode change below re-applies the layout,
  // which must not find (and close) this window again.
  if (FormHelpFloat == this) FormHelpFloat = nullptr;
  if (FormHelpFloat2 == this) FormHelpFloat2 = nullptr;
  if (Kind == Floating && ReturnToPageMode && HelpWindowHost.SetShowHlpPanels)
    HelpWindowHost.SetShowHlpPanels(1);
}

void ShowFloatingHelpWindow() {
  if (FormHelpFloat) return;
  FormHelpFloat = new TFormHelpFloat(HelpWindowHost.Owner, TFormHelpFloat::Floating);
  PlaceHelpWindow(FormHelpFloat);
  // Set after creation: a close by the user now makes the destructor write mode 1, while
  // CloseFloatingHelpWindow clears the flag first.
  FormHelpFloat->ReturnToPageMode = true;
  // It shows what the page panel shows.
  if (THlpHeader_Memo* Page = HelpMemoHost.PageMemo ? HelpMemoHost.PageMemo() : nullptr) {
    FormHelpFloat->Memo->CurrentKey = Page->CurrentKey;
    FormHelpFloat->Memo->RefreshContent();
  }
  FormHelpFloat->Show();
}

void CloseFloatingHelpWindow() {
  if (!FormHelpFloat) return;
  TFormHelpFloat* F = FormHelpFloat;
  F->ReturnToPageMode = false;
  // Cleared before the delete, so code run by the destruction already finds no floating window.
  FormHelpFloat = nullptr;
  delete F;
}

TFormHelpFloat* ShowSecondHelpWindow() {
  if (!FormHelpFloat2) {
    FormHelpFloat2 = new TFormHelpFloat(HelpWindowHost.Owner, TFormHelpFloat::Second);
    PlaceHelpWindow(FormHelpFloat2);
  }
  return FormHelpFloat2;
}

void ShowInSecondHelpWindow(const std::string& Key) {
  const bool Existed = FormHelpFloat2 != nullptr;
  TFormHelpFloat* F = ShowSecondHelpWindow();
  // The introduction window holds the variable: no second window opens.
  if (Existed && F->Kind == TFormHelpFloat::Intro) {
    F->Show();
    return;
  }
  // A menu introduction (IntroMenu) gets here too, so its window is reused and its topic replaced.
  F->Memo->ShowTopic(Key);
  F->Show();
}

namespace {
void OpenIntroduction(TFormHelpFloat::TKind Kind) {
  // Any window in the shared pointer, a second window too, makes this return without showing or
  // raising it.
  if (FormHelpFloat2) return;
  auto* F = new TFormHelpFloat(HelpWindowHost.Owner, Kind);
  FormHelpFloat2 = F;
  PlaceHelpWindow(F);
  if (Kind == TFormHelpFloat::Intro) {
    // Centred on the work area, keeping its size.
    RECT Work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0);
    // On a work area of 1920 by 1040 at 0,0 a 351 by 273 window goes to left 784 and top 383.
    F->SetBounds(Work.left + (Work.right - Work.left - F->Width()) / 2,
                 Work.top + (Work.bottom - Work.top - F->Height()) / 2, F->Width(), F->Height());
    const bool On = !HelpWindowHost.ShowIntro || HelpWindowHost.ShowIntro();
    F->CB_Help_DontShowAgain->SetChecked(!On);
  }
  F->Memo->ShowTopic("C_Introduction");
  F->Show();
}
} // namespace

void ShowIntroductionWindow() {
  OpenIntroduction(TFormHelpFloat::Intro);
}

void ShowIntroductionFromMenu() {
  OpenIntroduction(TFormHelpFloat::IntroMenu);
}

void ShowHelpHistory() {
  if (!FormHelpFloat) return;
  const THelpHistory* H = HelpMemoHost.SharedHistory;
  FormHelpFloat->MemoHistory->SetText(Str(H ? H->ViewText() : std::string("-1\r\n")));
  FormHelpFloat->MemoHistory->SetVisible(HistorySwitch());
}

void CloseHelp() {
  CloseFloatingHelpWindow();
  // The system help is not used: nothing else to close.
}
