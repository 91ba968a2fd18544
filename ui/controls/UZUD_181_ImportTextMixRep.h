// The text-importing-mode dialog: how imported texts replace the
// project's texts of a language the project has already.
#pragma once

#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/StdCtrls.h"

class TFormImportTextMixRpl : public TForm {
public:
  explicit TFormImportTextMixRpl(TComponent* AOwner);
  // 6 replace all, 4 replace with what is not blank in the text, 0 fill
  // only what is blank in the project.
  int32_t GetMode() const;

  TLabel* Lbl_Intro;
  TPanel* Pnl_RB;
  TRadioButton* RB_ALL;
  TRadioButton* RB_SRC_NOTBLANK;
  TRadioButton* RB_DST_NOTBLANK;
  TButton* BtnOk;
  TButton* BtnCancel;
};

// The form, made once and kept until the program ends.
extern TWeak<TFormImportTextMixRpl> FormImportTextMixRpl;
TFormImportTextMixRpl* CreateImportTextModeForm();
// Flags bits 0, 1, 2 disable a choice; the choice checked is the first
// (Flags 0 or bit 8), the second (bit 9) or the third (bit 10). True on Ok;
// false on Cancel, while the dialog is shown already and once the program
// ends.
bool ShowImportTextMode(int32_t Flags);
