#pragma once
// The window that shows the setup script of the last build as plain text,
// owned by the main window, not modal, reused while it exists.
#include "ui/vcl/Forms.h"
#include "ui/vcl/StdCtrls.h"

class TFormProjectInfo : public TForm {
public:
  explicit TFormProjectInfo(TComponent* AOwner);
  TMemo* InfoMemo;
  void FormDestroy(TObject* Sender);
};

// The open window, or null until first shown (and after it was freed).
extern TFormProjectInfo* FormProjectInfo;

// Creates the window when there is none (owned by Owner, the main window),
// puts Script into it whole and shows it.
void ShowProjectInfo(TComponent* Owner, const Str& Script);
