// The modal form a properties panel floats in (destination folders of the
// selected files, the source file of a new variable...). Each floating show
// makes its own form and frees it afterwards.
#pragma once

#include <windows.h>

#include "ui/panels/UZUD_181_Properties_All.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/StdCtrls.h"

class TProperties_All : public TForm {
public:
  explicit TProperties_All(TComponent* AOwner);
  ~TProperties_All() override;

  // Fills the form; Tag 777 (a panel made inside it floats).
  TPanel* Pnl_GRID = nullptr;
  // Written by the panel's FitToContent.
  int32_t MinTrackHeight = 0;
  TWeak<TBitBtn> BtnOk, BtnCancel, BtnApply;
  TWeak<TPropertiesPanel> Panel;

  // Enter presses Ok unless a memo has the focus; Esc presses Cancel.
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  // A context-popup request goes to the main window's context help.
  bool FormHelp(uint32_t Command, intptr_t Data);

protected:
  void WndProc(TMessage& Message) override;
};

// Minimum tracking width of the form.
constexpr int32_t FloatingFormMinWidth = 364;

// The form the last floating show made (null once it was freed); only
// tests and the popup-menu form look at it.
TProperties_All* CurrentFloatingForm();
void SetCurrentFloatingForm(TProperties_All* Form);
