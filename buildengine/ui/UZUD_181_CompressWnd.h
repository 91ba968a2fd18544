#pragma once
// The window of the progress and log unit: the form behind TProgressView,
// owned by the builder's main window, which it disables while an
// operation runs and enables and focuses again at its end.
#include <windows.h>

#include "buildengine/UZUD_181_Compress.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Gauge.h"
#include "ui/vcl/RichEdit.h"
#include "ui/vcl/StdCtrls.h"

class TFormInOutProgressWnd : public TForm {
public:
  explicit TFormInOutProgressWnd(TComponent* AOwner);
  ~TFormInOutProgressWnd() override;

  TPanel* LblTitle;
  TPanel* PnlFileName;
  TLabel* LblAdding;
  TLabel* LblFileName;
  TPanel* PnlProgress;
  TLabel* LblProgress;
  TGauge* PBProgress_Total;
  TPanel* PnlCompression;
  TLabel* LblCompression;
  TGauge* BarCompression;
  TPanel* PnlUpdatingFiles;
  TLabel* LblCheckProgress;
  TGauge* BarFileCheck;
  TPanel* PnlMemo;
  TRichEdit* RE_Results;
  TPanel* PnlButtons;
  TButton* Btn_Main;
  TButton* BtnSaveLog;

  void Btn_MainClick(TObject* Sender);
  void BtnSaveLogClick(TObject* Sender);
  // A close other than by the main button (Alt+F4, WM_CLOSE) acts as the
  // main button while it is enabled and is ignored otherwise; only the
  // unit closes the window.
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormDestroy(TObject* Sender);

  bool ClosingByUnit = false;

protected:
  // The session ending asks the window too: it answers as a close.
  void WndProc(TMessage& Message) override;
};

// The main window the progress window belongs to (the application's main
// form when none is set).
extern TForm* ProgressMainWindow;

// The form of the newest window while it lives (tests look at it).
TFormInOutProgressWnd* ProgressWindowForm();

// Presses the Ok of the newest window once it is done (shown, its button
// "Ok" and enabled), as the user does; true when it pressed it. For the
// programs that run the builder without a user.
bool PressFinishedProgressOk();

// A new window as the unit's view (what ProgressViewFactory gives).
std::unique_ptr<TProgressView> MakeProgressWindowView();

// The builder's start-up: the unit opens real windows owned by Main, and
// the project model's load and save progress reaches them.
void BindProgressWindow(TForm* Main);

// Writes Text as the whole content of Path through a file beside it that
// is then renamed over it; false (Path untouched) when that fails.
bool WriteFileReplacing(const Str& Path, const Str& Text);
