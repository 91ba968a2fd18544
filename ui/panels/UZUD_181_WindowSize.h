// The window-size dialog: the user sizes a sample window whose client
// area stands for the installer window being sized.
#pragma once

#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/StdCtrls.h"

class TFormWindowSize : public TForm {
public:
  explicit TFormWindowSize(TComponent* AOwner);
  TPaintBox* PaintBox1;
  TBitBtn* BtnCancel;
  TBitBtn* BtnOK;
  void FormResize(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void PaintBox1Paint(TObject* Sender);

protected:
  void WndProc(TMessage& Message) override;
};

// The form of the last call (kept until the next one).
extern TWeak<TFormWindowSize> FormWindowSize;

// Shows the dialog with the given client size; on Ok the sizes become the
// form's client size and the result is true.
bool AskWindowSize(int32_t& Width, int32_t& Height);
