/*
 * Lets the user choose a size by resizing a real window. AskWindowSize opens the form at the given
 * client size, runs it modally and copies the client size back only after Ok. During resizing
 * FormResize keeps the buttons at the lower right and invalidates the paint box, which prints the
 * current size. The next call deletes the previous form through a weak reference, if it still
 * exists.
 */
#include "ui/panels/UZUD_181_WindowSize.h"

#include <cstdio>

#include "fonts/DCTxtOut.h"
#include "fonts/Wndut.h"
#include "gfx/GraphUt.h"
#include "ui/controls/UZUD_181_ControlServices.h"

TWeak<TFormWindowSize> FormWindowSize;

TFormWindowSize::TFormWindowSize(TComponent* AOwner) : TForm(AOwner) {
  Name = "FormWindowSize";
  SetCaption("Window size");
  SetBorderIcons(0);
  SetBorderStyle(bsSizeable);
  AutoScroll = false;
  Position = poScreenCenter;
  Font().SetName("Tahoma");
  Font().SetHeight(-11);
  KeyPreview = true;
  OnKeyDown = [this](TObject* S, WORD& K, TShiftState Sh) { FormKeyDown(S, K, Sh); };
  PaintBox1 = new TPaintBox(this);
  PaintBox1->SetParent(this);
  PaintBox1->SetAlign(alClient);
  PaintBox1->OnPaint = [this](TObject* S) { PaintBox1Paint(S); };
  BtnCancel = new TBitBtn(this);
  BtnCancel->SetCaption("&Cancel");
  BtnCancel->SetBounds(0, 0, 75, 25);
  BtnCancel->ModalResult = mrCancel;
  BtnCancel->SetParent(this);
  BtnOK = new TBitBtn(this);
  BtnOK->SetCaption("&Ok");
  BtnOK->SetBounds(0, 0, 75, 25);
  BtnOK->ModalResult = mrOk;
  BtnOK->SetParent(this);
  SetClientSize(216, 139);
  OnResize = [this](TObject* S) { FormResize(S); };
  // OnResize was not yet set when the client size was given above, so the first layout is done by
  // hand.
  FormResize(this);
  DoCreate();
}

void TFormWindowSize::FormResize(TObject*) {
  int32_t Y = ClientHeight() - ScaleByScreenFactor(30);
  // Unscaled, a client area of 216 x 139 puts Cancel at 128, 109 and Ok 78 further left, at 50.
  int32_t X = ClientWidth() - ScaleByScreenFactor(78) - 10;
  BtnCancel->SetBounds(X, Y, BtnCancel->Width(), BtnCancel->Height());
  BtnCancel->SetVisible(true);
  X -= ScaleByScreenFactor(78);
  BtnOK->SetBounds(X, Y, BtnOK->Width(), BtnOK->Height());
  BtnOK->SetVisible(true);
  PaintBox1->Invalidate();
}

void TFormWindowSize::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  if (Key == VK_ESCAPE) {
    BtnCancel->Click();
    Key = 0;
  }
}

void TFormWindowSize::PaintBox1Paint(TObject*) {
  HDC DC = PaintBox1->Canvas().Handle;
  char Text[64];
  std::snprintf(Text, sizeof Text, "Client size: \r\n%d x %d", static_cast<int>(ClientWidth()),
                static_cast<int>(ClientHeight()));
  RECT R = ClientRect();
  R.bottom -= ScaleByScreenFactor(30);
  SelectObject(DC, Font().Handle());
  SetBkMode(DC, TRANSPARENT);
  DrawTextInRect(DC, 0x1A18, nullptr, R, 0, 0, Str(Text));
  RECT Grip;
  AlignRectInRect(RECT{0, 0, 16, 16}, ClientRect(), 0, 0, 0x101, Grip);
  DrawFrameControl(DC, &Grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

void TFormWindowSize::WndProc(TMessage& M) {
  // Windows sends this message before the handle is known too; the base class alone answers it
  // then.
  if (M.Msg == WM_GETMINMAXINFO && WindowHandle()) {
    TForm::WndProc(M);
    SIZE Frame{};
    GetWindowFrameSize(static_cast<uint32_t>(GetWindowLongA(WindowHandle(), GWL_STYLE)),
                       static_cast<uint32_t>(GetWindowLongA(WindowHandle(), GWL_EXSTYLE)), false,
                       Frame);
    auto* Info = reinterpret_cast<MINMAXINFO*>(M.LParam);
    // Set after the base class has run, so that these minimums win: the frame size plus 180 by
    // 100.
    Info->ptMinTrackSize.x = Frame.cx + 180;
    Info->ptMinTrackSize.y = Frame.cy + 100;
    M.Result = 0;
    return;
  }
  TForm::WndProc(M);
}

bool AskWindowSize(int32_t& Width, int32_t& Height) {
  if (TFormWindowSize* Old = FormWindowSize.Get()) FreeComponent(Old);
  TComponent* Owner = Application->MainForm ? static_cast<TComponent*>(Application->MainForm)
                                            : static_cast<TComponent*>(Application);
  auto* F = new TFormWindowSize(Owner);
  FormWindowSize = F;
  F->SetClientSize(Width, Height);
  const bool Ok = F->ShowModal() == mrOk;
  // The form can be destroyed while it is shown, for instance with its owner, so F is used only
  // while the weak reference still holds.
  if (Ok && FormWindowSize) {
    Width = F->ClientWidth();
    Height = F->ClientHeight();
  }
  if (FormWindowSize) F->Close();
  return Ok;
}
