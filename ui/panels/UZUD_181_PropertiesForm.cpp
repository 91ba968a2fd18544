/*
 * Hosts one properties panel in a window of its own and turns keys, help requests and size queries
 * into actions on it. The constructor wires the key and help handlers and lays a client-aligned
 * host panel over the form before it calls DoCreate. The buttons are held by weak references, so a
 * key whose button is gone does nothing. One weak pointer, shared by the whole program, names the
 * current floating form.
 */
#include "ui/panels/UZUD_181_PropertiesForm.h"

#include <algorithm>

#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Controls.h"

namespace {
TWeak<TProperties_All> GCurrentForm;
} // namespace

TProperties_All* CurrentFloatingForm() {
  return GCurrentForm.Get();
}
void SetCurrentFloatingForm(TProperties_All* Form) {
  GCurrentForm = Form;
}

TProperties_All::TProperties_All(TComponent* AOwner) : TForm(AOwner) {
  SetCaption(Str("File properties"));
  SetBorderIcons(0);
  Font().SetName(Str("Tahoma"));
  Font().SetHeight(-11);
  KeyPreview = true;
  Position = poScreenCenter;
  HelpContext = -1;
  SetClientSize(386, 190);
  OnKeyDown = [this](TObject* S, WORD& Key, TShiftState Shift) { FormKeyDown(S, Key, Shift); };
  // FormHelp forwards command 8 alone, so the event always passes that number.
  OnHelp = [this](int32_t Context) { return FormHelp(8, Context); };
  Pnl_GRID = new TPanel(this);
  Pnl_GRID->SetParent(this);
  Pnl_GRID->SetAlign(alClient);
  Pnl_GRID->Tag = FloatingHostMarker;
  Pnl_GRID->SetBevelOuter(bvNone);
  Pnl_GRID->ShowCaption = false;
  DoCreate();
}

TProperties_All::~TProperties_All() {
  // A nested show may have made another form current; that entry must outlive this form.
  if (CurrentFloatingForm() == this) SetCurrentFloatingForm(nullptr);
}

void TProperties_All::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  if (Key == VK_RETURN) {
    // A memo takes Enter as a new line.
    if (dynamic_cast<TMemo*>(TControl::FromHandle(GetFocus()))) return;
    // Enter is used up even when Ok is missing, hidden or disabled.
    Key = 0;
    if (TBitBtn* B = BtnOk.Get())
      if (B->Visible() && B->Enabled()) B->Click();
  } else if (Key == VK_ESCAPE) {
    Key = 0;
    if (TBitBtn* B = BtnCancel.Get())
      if (B->Visible() && B->Enabled()) B->Click();
  }
}

bool TProperties_All::FormHelp(uint32_t Command, intptr_t Data) {
  if (Command == 8 && ControlServices.ShowHelpContext)
    ControlServices.ShowHelpContext(static_cast<int32_t>(Data));
  return true; // the standard help stays out
}

void TProperties_All::WndProc(TMessage& Message) {
  switch (Message.Msg) {
  case WM_GETMINMAXINFO: {
    // The base fills the structure first, then the two minimums replace its values.
    TForm::WndProc(Message);
    auto* Info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
    Info->ptMinTrackSize.x = FloatingFormMinWidth;
    Info->ptMinTrackSize.y = MinTrackHeight;
    Message.Result = 0;
    return;
  }
  case WM_HELP:
    if (ControlServices.ShowHelpContext) ControlServices.ShowHelpContext(100);
    Message.Result = 1;
    return;
  default: TForm::WndProc(Message);
  }
}
