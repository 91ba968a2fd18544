// The variable-delimiter dialog: the left and right delimiters of
// variable references, checked before they are accepted.
#pragma once

#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/StdCtrls.h"

class TFormVarDelimiters : public TForm {
public:
  explicit TFormVarDelimiters(TComponent* AOwner);
  Str GetOpenDelimiter() const { return EOpen->Caption(); }
  Str GetCloseDelimiter() const { return EClose->Caption(); }
  void SetOpenDelimiter(const Str& Value) { EOpen->SetCaption(Value); }
  void SetCloseDelimiter(const Str& Value) { EClose->SetCaption(Value); }
  // Modal: 1 when a new pair was accepted, 2 on Cancel, for the pair in
  // use, while the dialog is shown already and once the program ends.
  int32_t Execute();

  TPanel* PnlMain;
  TLabel* LbLeft;
  TLabel* LbRight;
  TLabel* LbName;
  TLabel* LbHelp;
  TEdit* EOpen;
  TEdit* EClose;
  TButton* BtnDefault;
  TButton* BtnOk;
  TButton* BtnCancel;

private:
  // Ok and Enter: a refused pair shows why and keeps the dialog open.
  void BtnOkClick(TObject* Sender);
};

extern TWeak<TFormVarDelimiters> FormVarDelimiters;
// Null when one is in use already.
TFormVarDelimiters* CreateVarDelimitersForm();
void FreeVarDelimitersForm();
