/*
 * Shows the program's picture in a borderless window, either as start-up splash or as About box.
 * The constructor builds the controls, loads the picture through SplashPictureSource and shows the
 * window only if that gave an image. The start-up splash then lives on its timer, which ends it
 * once the least time is over and WndProc has noted the close message; the About box stays until
 * Ok. SplashWindow and LatestSplash follow the newest window.
 */
#include "ui/main/form/UZUD_181_Splash.h"

#include "fonts/Wndut.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/utils/UZUD_181_Const.h"
#include "text/Memory.h"

HWND SplashWindow = nullptr;
std::function<bool(TMemBufInfo& Block)> SplashPictureSource;

namespace {

TWeak<TFormSplash> LatestSplash;

bool ReadSplashBlock(TMemBufInfo& Block) {
  return ReadProgramTailBlock(Str(",.t"), Block);
}

} // namespace

void ResetSplashPictureSource() {
  SplashPictureSource = ReadSplashBlock;
}

TFormSplash* CurrentSplash() {
  return LatestSplash.Get();
}

TFormSplash::TFormSplash(TComponent* AOwner, TSplashMode Mode, TForm* MainForm)
    : TForm(AOwner), FMode(Mode), FMainForm(MainForm) {
  Name = "FormSplash";
  SetBorderStyle(bsNone);
  Position = poScreenCenter;
  SetClientSize(308, 238);
  PnlMain = new TPanel(this);
  PnlMain->Name = "PnlMain";
  PnlMain->SetParent(this);
  PnlMain->SetAlign(alClient);
  PnlMain->SetBevelOuter(bvNone);
  PnlMain->ShowCaption = false;
  // The paint box covers the panel: nothing to erase or fill beneath it.
  PnlMain->OnPaint = [](TObject*) {};
  PB_Splash = new TPaintBox(this);
  PB_Splash->Name = "PB_Splash";
  PB_Splash->SetParent(PnlMain);
  PB_Splash->SetAlign(alClient);
  PB_Splash->OnPaint = [this](TObject* S) { PB_SplashPaint(S); };
  BtnOk = new TButton(this);
  BtnOk->Name = "BtnOk";
  BtnOk->SetParent(PnlMain);
  BtnOk->SetCaption("Ok");
  BtnOk->SetBounds(0, 0, 75, 25);
  BtnOk->SetVisible(false);
  BtnOk->OnClick = [this](TObject* S) { BtnOkClick(S); };
  TimerSplash = new TTimer(this);
  TimerSplash->Name = "TimerSplash";
  TimerSplash->SetEnabled(false);
  TimerSplash->OnTimer = [this](TObject* S) { TimerSplashTimer(S); };

  // Taken before the picture is loaded, so the loading counts towards the least time.
  FStartTick = GetTickCount();
  if (FMode == smStartup) {
    TimerSplash->SetInterval(100);
    TimerSplash->SetEnabled(true);
  }
  FPicture = CreateBmpImage(nullptr, nullptr);
  TMemBufInfo Block;
  InitByteBuf(Block);
  // Calling an empty std::function would throw, so the default is put in first.
  if (!SplashPictureSource) ResetSplashPictureSource();
  if (FPicture && SplashPictureSource(Block) && Block.Data && Block.Size > 0)
    LoadBmpImageFromMemory(Block.Data, Block.Size, 0, 0, clNone, 0, FPicture, -1, BmpPresets[4]);
  ClearBuf(Block);
  const int32_t W = PictureWidth();
  if (W > 0) SetClientSize(W, BmpImageHeight(FPicture));
  // Placed from the final client size, hence after the resize: at 308 by 238 the button's corner
  // is at 218, 135.
  BtnOk->SetBounds(ClientWidth() - 90, ClientHeight() - 103, BtnOk->Width(), BtnOk->Height());
  // Without a picture the main form stays enabled, as nobody could see the box that blocks it.
  if (W > 0) {
    TForm* Main = FMainForm.Get();
    if (FMode == smAbout && Main && Main->HandleAllocated() && IsWindowEnabled(Main->Handle())) {
      EnableWindow(Main->Handle(), FALSE);
      FDisabledMain = true;
    }
    if (FMode == smAbout) BtnOk->SetVisible(true);
    SetVisible(true);
  }
  SetWindowTopMost(Handle(), true);
  // The button is made after the paint box, which would cover it.
  if (BtnOk->Visible()) BtnOk->BringToFront();
  DoCreate();
}

TFormSplash::~TFormSplash() {
  if (FPicture) FreeBmpImage(FPicture);
  FPicture = nullptr;
  EnableMainForm();
  // A later splash may have put its own handle here; that one must stay.
  if (SplashWindow && HandleAllocated() && SplashWindow == Handle()) SplashWindow = nullptr;
}

int32_t TFormSplash::PictureWidth() {
  return FPicture ? BmpImageWidth(FPicture) : 0;
}

void TFormSplash::EnableMainForm() {
  // Only what this window disabled: another box may still hold the form.
  if (!FDisabledMain) return;
  // Cleared first, so the destructor's call after an Ok does nothing.
  FDisabledMain = false;
  if (TForm* Main = FMainForm.Get())
    if (Main->HandleAllocated()) EnableWindow(Main->Handle(), TRUE);
}

void TFormSplash::WndProc(TMessage& Message) {
  TForm::WndProc(Message);
  if (FMode != smStartup) return;
  // An unregistered message is 0, which would match WM_NULL.
  if (SplashCloseMessage && Message.Msg == SplashCloseMessage) {
    FCloseMessage = true;
    // Dropped and raised again: a window already top-most is otherwise
    // left where it is, and without a window manager Wine keeps the main
    // form, shown meanwhile, above it on the screen.
    SetWindowTopMost(Handle(), false);
    SetWindowTopMost(Handle(), true);
  }
}

void TFormSplash::TimerSplashTimer(TObject*) {
  // The unsigned difference survives the wrap of the tick count: from 0xFFFFFF00 to 0x00000C00 it
  // is 3328, which is over 3000.
  if (GetTickCount() - FStartTick > SplashMinimumTime && FCloseMessage) {
    TimerSplash->SetEnabled(false);
    // Not deleted directly, since this handler still runs on the object.
    Release();
    return;
  }
  TimerSplash->SetInterval(100);
}

void TFormSplash::PB_SplashPaint(TObject*) {
  HDC DC = PB_Splash->Canvas().Handle;
  if (FPicture && DC) DrawBmpImageFrame(FPicture, 0, DC, nullptr, 0, 0);
}

void TFormSplash::BtnOkClick(TObject*) {
  // Enabled before the box goes, so that Windows can activate the main form again.
  EnableMainForm();
  Release();
}

namespace {

TFormSplash* ShowSplash(TSplashMode Mode, TForm* MainForm) {
  auto* S = new TFormSplash(Application, Mode, MainForm);
  LatestSplash = S;
  SplashWindow = S->Handle();
  // Lets the window paint before the caller goes on with work that handles no messages.
  Application->ProcessMessages();
  return S;
}

} // namespace

TFormSplash* ShowStartupSplash() {
  return ShowSplash(smStartup, nullptr);
}

TFormSplash* ShowAboutBox(TForm* MainForm) {
  return ShowSplash(smAbout, MainForm);
}

void PostSplashClose() {
  // Posted, not sent: the caller does not wait, and the message is handled when the queue is next
  // read.
  if (SplashWindow && SplashCloseMessage) PostMessageA(SplashWindow, SplashCloseMessage, 0, 0);
}
