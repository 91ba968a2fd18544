/*
 * Builds and runs the modal dialog in which a pair of variable delimiters is entered.
 * CreateVarDelimitersForm makes the single instance, the caller fills in the current pair and
 * calls Execute, reads the edits back on mrOk, and ends with FreeVarDelimitersForm. Ok and Enter
 * both go through BtnOkClick, where CheckVariableDelimiters decides whether the dialog closes and
 * with which result.
 */
#include "ui/controls/UZUD_181_VarDelimiters.h"

#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/utils/HostCalls.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "ui/controls/UZUD_181_Controls.h"

TWeak<TFormVarDelimiters> FormVarDelimiters;

namespace {

// This is 0xDFFFFF with blue in the high byte: full red and green with slightly less blue, a pale
// yellow.
constexpr TColor kPanelColour = 14680063;

TLabel* NewLabel(TWinControl* Parent, const char* Name, const char* Caption, int32_t X, int32_t Y,
                 int32_t W) {
  auto* L = new TLabel(Parent->Owner());
  L->Name = Str(Name);
  L->SetParent(Parent);
  L->ShowAccelChar = false;
  // Automatic sizing is off so that the label keeps the width given here, which centred and
  // wrapped captions depend on.
  L->SetAutoSize(false);
  L->Transparent = true;
  L->SetCaption(Str(Caption));
  L->SetBounds(X, Y, W, 14);
  return L;
}

TEdit* NewEdit(TWinControl* Parent, const char* Name, int32_t X, int32_t Y) {
  auto* E = new TEdit(Parent->Owner());
  E->Name = Str(Name);
  SetFlatEditLook(E);
  E->SetParent(Parent);
  E->SetColor(clWhite);
  E->SetBounds(X, Y, 40, 16);
  E->TabStop = true;
  // The builder's environment character set, so that any delimiter shows.
  if (ImportExportHost.EnvironmentChSet)
    E->Font().SetCharset(
        static_cast<uint8_t>(HostAnswer(ImportExportHost.EnvironmentChSet, int32_t(1))));
  return E;
}

TButton* NewButton(TWinControl* Parent, const char* Name, const char* Caption, int32_t X, int32_t Y,
                   int32_t W, int32_t H) {
  auto* B = new TButton(Parent->Owner());
  B->Name = Str(Name);
  B->SetParent(Parent);
  B->SetCaption(Str(Caption));
  B->SetBounds(X, Y, W, H);
  B->TabStop = true;
  return B;
}

} // namespace

TFormVarDelimiters::TFormVarDelimiters(TComponent* AOwner) : TForm(AOwner) {
  Name = Str("FormVarDelimiters");
  SetCaption(Str("Variable delimiters"));
  SetBorderStyle(bsDialog);
  SetBorderIcons(0);
  Position = poScreenCenter;
  KeyPreview = true;
  Font().SetName(Str("Tahoma"));
  Font().SetHeight(ScaleByScreenFactor(-11));
  SetClientSize(236, 175);

  PnlMain = new TPanel(this);
  PnlMain->Name = Str("PnlMain");
  PnlMain->SetParent(this);
  PnlMain->ShowCaption = false;
  PnlMain->SetColor(kPanelColour);
  PnlMain->SetBounds(4, 4, 228, 132);
  LbLeft = NewLabel(PnlMain, "LbLeft", "Left", 14, 8, 40);
  LbRight = NewLabel(PnlMain, "LbRight", "Right", 174, 8, 40);
  EOpen = NewEdit(PnlMain, "EOpen", 14, 26);
  LbName = NewLabel(PnlMain, "LbName", "variable name", 60, 27, 108);
  LbName->Alignment = taCenter;
  LbName->Font().SetStyle(fsBoldStyle);
  EClose = NewEdit(PnlMain, "EClose", 174, 26);
  LbHelp =
      NewLabel(PnlMain, "LbHelp",
               "Take care specifying these characters because they should not be confused with "
               "the text which will contain them.",
               14, 50, 200);
  LbHelp->WordWrap = true;
  // NewLabel makes labels 14 pixels high, one line; the wrapped help text needs more.
  LbHelp->SetHeight(52);
  BtnDefault = NewButton(PnlMain, "BtnDefault", "Default", 76, 105, 75, 22);
  BtnDefault->OnClick = [this](TObject*) {
    // Only fills the edits; the pair is still checked on Ok. Each delimiter is a single byte, an
    // angle quote in Windows-1252, and its look depends on the edits' character set.
    EOpen->SetCaption(Str("\xAB"));
    EClose->SetCaption(Str("\xBB"));
  };

  BtnOk = NewButton(this, "BtnOk", "&Ok", 40, 143, 75, 25);
  BtnOk->SetDefault(true);
  BtnOk->OnClick = [this](TObject* S) { BtnOkClick(S); };
  BtnCancel = NewButton(this, "BtnCancel", "&Cancel", 121, 143, 75, 25);
  BtnCancel->ModalResult = mrCancel;
  BtnCancel->Cancel = true;

  OnKeyDown = [this](TObject* S, WORD& Key, TShiftState) {
    if (Key == VK_RETURN)
      BtnOkClick(S);
    else if (Key == VK_ESCAPE)
      SetModalResult(mrCancel);
    else
      return;
    // Clearing Key marks the key as handled, so Enter or Escape is not processed a second time by
    // the focused control.
    Key = 0;
  };
  SetActiveControl(EOpen);
  DoCreate();
}

void TFormVarDelimiters::BtnOkClick(TObject*) {
  Str Message;
  // An unchanged pair closes the dialog as if cancelled, so the caller has nothing to apply. A
  // refused pair leaves the modal result alone, which keeps the dialog open for another try.
  switch (CheckVariableDelimiters(GetOpenDelimiter(), GetCloseDelimiter(), Message)) {
  case dcAccepted: SetModalResult(mrOk); break;
  case dcUnchanged: SetModalResult(mrCancel); break;
  case dcRefused:
    if (ImportExportHost.MsgError) ImportExportHost.MsgError(Str("Error!"), Message);
    break;
  }
}

int32_t TFormVarDelimiters::Execute() {
  if (Modal() || !Application || Application->Terminated()) return mrCancel;
  // Any other way of closing counts as Cancel, so callers need to test for mrOk only.
  return ShowModal() == mrOk ? mrOk : mrCancel;
}

TFormVarDelimiters* CreateVarDelimitersForm() {
  if (FormVarDelimiters || !Application) return nullptr;
  auto* F = new TFormVarDelimiters(Application);
  FormVarDelimiters = F;
  return F;
}

void FreeVarDelimitersForm() {
  TFormVarDelimiters* F = FormVarDelimiters.Get();
  // The global is cleared before the form is freed, so nothing that runs during destruction can
  // reach the dying form through it. A call without a form does nothing.
  FormVarDelimiters = nullptr;
  if (F) FreeComponent(F);
}
