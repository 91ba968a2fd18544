// The builder's splash: shown borderless and top-most while the main form
// is made and the command-line project read, and, in its second mode, the
// About box of the Help menu. The picture is the block ",.t" of the
// program's own tail container.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "gfx/DcBmpUt_image.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/StdCtrls.h"

struct TMemBufInfo;

enum TSplashMode : uint8_t { smStartup, smAbout };

class TFormSplash : public TForm {
public:
  // MainForm: the form the About box disables while it is up (may be null).
  TFormSplash(TComponent* AOwner, TSplashMode Mode, TForm* MainForm);
  ~TFormSplash() override;

  TPanel* PnlMain = nullptr;
  TPaintBox* PB_Splash = nullptr;
  TButton* BtnOk = nullptr;
  TTimer* TimerSplash = nullptr;

  TSplashMode Mode() const { return FMode; }
  bool CloseMessageReceived() const { return FCloseMessage; }
  // True while this window keeps the main form disabled.
  bool DisabledMainForm() const { return FDisabledMain; }
  int32_t PictureWidth();

  void TimerSplashTimer(TObject* Sender);
  void PB_SplashPaint(TObject* Sender);
  void BtnOkClick(TObject* Sender);

protected:
  void WndProc(TMessage& Message) override;

private:
  void EnableMainForm();
  // Each window keeps its own mode: an About box opened while the start-up
  // splash is still up must not change how that one behaves.
  TSplashMode FMode;
  TWeak<TForm> FMainForm;
  bool FDisabledMain = false;
  bool FCloseMessage = false;
  uint32_t FStartTick = 0;
  TBmpImage* FPicture = nullptr;
};

// The window of the latest splash shown (start-up or About); null once that
// one is gone. The start-up sequence posts the close message to it.
extern HWND SplashWindow;
// The latest splash object, null once it is gone.
TFormSplash* CurrentSplash();
// Where the picture comes from; by default the block ",.t" of the program's
// tail container. False (or an empty block) leaves the splash invisible.
extern std::function<bool(TMemBufInfo& Block)> SplashPictureSource;
void ResetSplashPictureSource();
// The least time the start-up splash stays up, in milliseconds.
constexpr uint32_t SplashMinimumTime = 3000;

TFormSplash* ShowStartupSplash();
TFormSplash* ShowAboutBox(TForm* MainForm);
// Tells the start-up splash that the builder is ready (SplashCloseMessage).
void PostSplashClose();
