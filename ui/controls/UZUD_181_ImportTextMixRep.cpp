/*
 * Builds a small modal dialog in code, with three radio buttons, Ok and Cancel, and turns the
 * choice into a mode number. ShowImportTextMode gets the one form, sets its buttons from a flag
 * word, runs it and tells whether Ok ended it. The form is kept afterwards, so the choice can
 * still be read through GetMode. The weak pointer FormImportTextMixRpl is the shared state: the
 * form is made at first use, and again if it was destroyed in between.
 */
#include "ui/controls/UZUD_181_ImportTextMixRep.h"

#include "project/utils/UZUD_181_Utils_strings.h"

TWeak<TFormImportTextMixRpl> FormImportTextMixRpl;

namespace {

// Radio buttons whose captions run over two lines.
class TMultiLineRadioButton : public TRadioButton {
public:
  explicit TMultiLineRadioButton(TComponent* AOwner) : TRadioButton(AOwner) {}

protected:
  void CreateParams(TCreateParams& P) override {
    TRadioButton::CreateParams(P);
    // Added after the inherited call, which has filled P by then. Without this style Windows keeps
    // a button caption on one line, whatever breaks it holds.
    P.Style |= BS_MULTILINE;
  }
};

TRadioButton* NewChoice(TPanel* Panel, const char* Name, const char* Caption, int32_t Y,
                        int32_t H) {
  // Owner and parent differ: the panel's owner frees the button, while the panel as parent makes
  // the three choices exclude one another.
  auto* B = new TMultiLineRadioButton(Panel->Owner());
  B->Name = Str(Name);
  B->SetParent(Panel);
  B->SetCaption(Str(Caption));
  B->SetBounds(3, Y, 203, H);
  B->TabStop = true;
  return B;
}

} // namespace

TFormImportTextMixRpl::TFormImportTextMixRpl(TComponent* AOwner) : TForm(AOwner) {
  Name = Str("FormImportTextMixRpl");
  SetCaption(Str("Text importing mode"));
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  // Lets the form see a key before the focused control does; OnKeyDown below depends on it.
  KeyPreview = true;
  Font().SetName(Str("Tahoma"));
  Font().SetHeight(ScaleByScreenFactor(-11));
  SetClientSize(218, 210);

  Lbl_Intro = new TLabel(this);
  Lbl_Intro->Name = Str("Lbl_Intro");
  Lbl_Intro->SetParent(this);
  Lbl_Intro->SetAutoSize(false);
  Lbl_Intro->WordWrap = true;
  Lbl_Intro->ShowAccelChar = false;
  Lbl_Intro->SetBounds(11, 11, 200, 63);
  Lbl_Intro->SetCaption(
      Str("One or more of the importing languages\r\nare already present in the project "
          "text.\r\nYou can choose how the new text will\r\nreplace the existing "
          "definitions:"));

  Pnl_RB = new TPanel(this);
  Pnl_RB->Name = Str("Pnl_RB");
  Pnl_RB->SetParent(this);
  Pnl_RB->ShowCaption = false;
  Pnl_RB->SetBounds(4, 78, 210, 88);
  RB_ALL = NewChoice(Pnl_RB, "RB_ALL", "Replace all the text", 4, 18);
  RB_SRC_NOTBLANK = NewChoice(
      Pnl_RB, "RB_SRC_NOTBLANK",
      "Replace only the definitions which\r\nare not blank in the importing text", 24, 28);
  RB_DST_NOTBLANK =
      NewChoice(Pnl_RB, "RB_DST_NOTBLANK",
                "Replace only the definitions which\r\nare blank in the project text", 55, 28);

  BtnOk = new TButton(this);
  BtnOk->Name = Str("BtnOk");
  BtnOk->SetParent(this);
  BtnOk->SetCaption(Str("&Ok"));
  BtnOk->ModalResult = mrOk;
  BtnOk->SetDefault(true);
  BtnOk->SetBounds(29, 176, 75, 25);
  BtnCancel = new TButton(this);
  BtnCancel->Name = Str("BtnCancel");
  BtnCancel->SetParent(this);
  BtnCancel->SetCaption(Str("&Cancel"));
  BtnCancel->ModalResult = mrCancel;
  BtnCancel->Cancel = true;
  BtnCancel->SetBounds(113, 176, 75, 25);

  // Enter is Ok and Esc Cancel wherever the focus is; the key goes no further.
  OnKeyDown = [this](TObject*, WORD& Key, TShiftState) {
    if (Key == VK_RETURN)
      SetModalResult(mrOk);
    else if (Key == VK_ESCAPE)
      SetModalResult(mrCancel);
    else
      return;
    Key = 0;
  };
  DoCreate();
}

int32_t TFormImportTextMixRpl::GetMode() const {
  if (RB_ALL->Checked()) return 6;
  if (RB_SRC_NOTBLANK->Checked()) return 4;
  // The third choice and no choice at all both end here, so a caller cannot tell them apart.
  return 0;
}

TFormImportTextMixRpl* CreateImportTextModeForm() {
  if (!FormImportTextMixRpl && Application)
    FormImportTextMixRpl = new TFormImportTextMixRpl(Application);
  return FormImportTextMixRpl.Get();
}

bool ShowImportTextMode(int32_t Flags) {
  if (!Application || Application->Terminated()) return false;
  TFormImportTextMixRpl* F = CreateImportTextModeForm();
  // A form already in its modal loop cannot enter a second one. Leaving before the buttons are
  // touched keeps the choice in the open dialog.
  if (!F || F->Modal()) return false;
  // Flags 0x201, for example, disables the first choice and checks the second, so Ok gives mode 4;
  // Flags 0 enables all three and starts at mode 6.
  F->RB_ALL->SetEnabled(!(Flags & 1));
  F->RB_SRC_NOTBLANK->SetEnabled(!(Flags & 2));
  F->RB_DST_NOTBLANK->SetEnabled(!(Flags & 4));
  // Each choice is set in turn, so the last one a bit names wins; no bit
  // for a choice leaves none chosen (mode 0).
  for (TRadioButton* B : {F->RB_ALL, F->RB_SRC_NOTBLANK, F->RB_DST_NOTBLANK}) B->SetChecked(false);
  if (Flags == 0 || (Flags & 0x100)) F->RB_ALL->SetChecked(true);
  if (Flags & 0x200) F->RB_SRC_NOTBLANK->SetChecked(true);
  if (Flags & 0x400) F->RB_DST_NOTBLANK->SetChecked(true);
  // The modal loop handles messages, and the form may be destroyed in it; the weak pointer then
  // turns the result into false.
  TWeak<TFormImportTextMixRpl> Alive(F);
  const int32_t R = F->ShowModal();
  return Alive && R == mrOk;
}
