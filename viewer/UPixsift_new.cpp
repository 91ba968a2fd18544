/*
 * Walks a folder and shows its pictures one after another in a panel, below a strip with the file
 * name. The search runs on the interface thread: ScanFolder starts it, and it hands files to
 * ShowFile, which loads, fits and starts a picture, then waits for its frames and for a pause.
 * Those waits handle messages, so menu clicks and a close arrive in the middle of a scan. Frames
 * are stepped on the image's worker thread, which paints the same panel and reports the end of the
 * first pass through FAnimationDone. Both threads watch StopScan.
 */
#include "viewer/UPixsift_new.h"

#include <cctype>

#include "fonts/DCTxtOut.h"
#include "fonts/FontUt.h"
#include "gfx/Dcout.h"
#include "gfx/GraphUt.h"
#include "sys/FilesUt.h"
#include "sys/ShellUt.h"
#include "sys/SysUt.h"
#include "sys/WebUt.h"
#include "cabinet/CabUt.h"
#include "ui/vcl/Dialogs.h"

// Once set, it stays set until ScanFolder clears it at the start of a pass.
std::atomic<bool> StopScan{false};

namespace {

// Drops one leading dot and ignores case: ".JPG" matches "jpg". An empty extension matches
// nothing.
bool IsPictureExt(const Str& Ext) {
  static const char* const Known[] = {"bmp", "gif", "cur", "ico", "jpg", "jpeg"};
  std::string E(Ext.View());
  if (!E.empty() && E[0] == '.') E.erase(0, 1);
  // tolower is undefined for negative values, which a signed char gives for bytes above 127; hence
  // the cast.
  for (char& C : E) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  for (const char* K : Known)
    if (E == K) return true;
  return false;
}

// User is the form that ScanFolder passed to the search. 0 ends the search, 1 lets it go on.
int32_t ShowFileProc(const Str& FullPath, uint32_t Attributes, void* User, int32_t Level) {
  (void)Attributes;
  (void)Level;
  return static_cast<TFormImageEdit*>(User)->ShowFile(FullPath) ? 1 : 0;
}

} // namespace

TFormImageEdit::TFormImageEdit(TComponent* AOwner) : TForm(AOwner) {
  Name = "FormImageEdit";
  SetCaption("FormImageEdit");
  SetBounds(200, 108, 542, 428);
  Font().SetName("MS Sans Serif");
  Font().SetHeight(-11);
  OnActivate = [this](TObject* S) { FormActivate(S); };
  OnCloseQuery = [this](TObject* S, bool& C) { FormCloseQuery(S, C); };
  OnCreate = [this](TObject* S) { FormCreate(S); };
  OnDestroy = [this](TObject* S) { FormDestroy(S); };

  PnlBack = new TPanel(this);
  PnlBack->Name = "PnlBack";
  PnlBack->SetParent(this);
  PnlBack->SetAlign(alClient);
  PnlBack->SetBevelOuter(bvNone);
  PnlBack->SetColor(clWhite);
  PnlBack->Ctl3D = false;

  MainMenu1 = new TMainMenu(this);
  auto Item = [this](const char* Name, const char* Caption, void (TFormImageEdit::*Handler)(TObject*)) {
    TNotifyEvent E;
    if (Handler) E = [this, Handler](TObject* S) { (this->*Handler)(S); };
    return NewItem(this, Str(Caption), 0, E, Str(Name));
  };
  File1 = Item("File1", "File", nullptr);
  MISetFolder = Item("MISetFolder", "Pick folder and start", &TFormImageEdit::MISetFolderClick);
  MIStop = Item("MIStop", "Stop", &TFormImageEdit::MIStopClick);
  MIStop->SetEnabled(false);
  MIExit = Item("MIExit", "Exit", &TFormImageEdit::MIExitClick);
  Options1 = Item("Options1", "Options", nullptr);
  MIScansubfolders = Item("MIScansubfolders", "Scan subfolders", &TFormImageEdit::MIScansubfoldersClick);
  MIScansubfolders->SetChecked(true);
  MILoopscan = Item("MILoopscan", "Loop scan", &TFormImageEdit::MILoopscanClick);
  MILoopscan->SetChecked(true);
  Speed1 = Item("Speed1", "Speed", nullptr);
  High1 = Item("High1", "High", &TFormImageEdit::High1Click);
  N1 = Item("N1", "...", &TFormImageEdit::N1Click);
  Mid1 = Item("Mid1", "Mid", &TFormImageEdit::Mid1Click);
  N2 = Item("N2", "...", &TFormImageEdit::N2Click);
  Low1 = Item("Low1", "Low", &TFormImageEdit::Low1Click);
  MainMenu1->Items()->Add(File1);
  File1->Add(MISetFolder);
  File1->Add(MIStop);
  File1->Add(MIExit);
  MainMenu1->Items()->Add(Options1);
  Options1->Add(MIScansubfolders);
  Options1->Add(MILoopscan);
  Options1->Add(Speed1);
  for (TMenuItem* S : {High1, N1, Mid1, N2, Low1}) Speed1->Add(S);
  SetMenu(MainMenu1);
  // FormCreate uses PnlBack, so this must follow the making of the controls and the setting of
  // OnCreate.
  DoCreate();
}

void TFormImageEdit::FormCreate(TObject*) {
  FActivated = false;
  FSpeed = 20;
  FAutoPlay = true;
  FTimedAnimation = true;
  PnlBack->OnPaint = [this](TObject* S) { PnlBackPaint(S); };
  // Made here, on this thread: the worker only uses the handle.
  PnlBack->Font().Handle();
}

void TFormImageEdit::FormDestroy(TObject*) {
  FreeBmpImage(FImage);
  FImage = nullptr;
  ClearBuf(FFileData);
}

void TFormImageEdit::FormActivate(TObject*) {
  // Activation comes more than once. The flag is set before ScanFolder, which returns only when
  // the scan is over and handles messages meanwhile.
  if (FActivated) return;
  FActivated = true;
  Str Program, Params;
  SplitCommandLine(Program, Params);
  // A folder with blanks comes quoted; the quotes are no part of its name.
  Str Folder;
  UnquotePath(Params, Folder);
  if (!Folder.Empty()) ScanFolder(Folder);
}

void TFormImageEdit::FormCloseQuery(TObject*, bool& CanClose) {
  StopScan = true;
  CanClose = true;
}

void TFormImageEdit::PnlBackPaint(TObject*) {
  PaintPanel(FImage);
}

void TFormImageEdit::MISetFolderClick(TObject*) {
  Str Folder;
  if (Application->UiService().PickFolder(Handle(), Str(), Folder)) ScanFolder(Folder);
}

void TFormImageEdit::MIStopClick(TObject*) {
  // Only a request: the scan may still be on the call stack, and until it returns FScanning turns
  // away a folder picked from the menu enabled here.
  StopScan = true;
  MIScansubfolders->SetEnabled(true);
  MISetFolder->SetEnabled(true);
}

void TFormImageEdit::MIExitClick(TObject* Sender) {
  MIStopClick(Sender);
  Close();
}

void TFormImageEdit::MIScansubfoldersClick(TObject*) {
  MIScansubfolders->SetChecked(!MIScansubfolders->Checked());
}

void TFormImageEdit::MILoopscanClick(TObject*) {
  MILoopscan->SetChecked(!MILoopscan->Checked());
}

void TFormImageEdit::High1Click(TObject*) {
  // Pause after a picture in tenths of a second: 5 gives 500 ms, 100 gives 10 s.
  FSpeed = 5;
}
void TFormImageEdit::N1Click(TObject*) {
  FSpeed = 10;
}
void TFormImageEdit::Mid1Click(TObject*) {
  FSpeed = 20;
}
void TFormImageEdit::N2Click(TObject*) {
  FSpeed = 40;
}
void TFormImageEdit::Low1Click(TObject*) {
  FSpeed = 100;
}

Str TFormImageEdit::FileName() {
  std::lock_guard<std::mutex> L(FNameLock);
  return Str(FFileName.c_str());
}

void TFormImageEdit::SetFileName(const Str& Name) {
  std::lock_guard<std::mutex> L(FNameLock);
  FFileName.assign(Name.View());
}

void TFormImageEdit::ScanFolder(const Str& Folder) {
  // Messages handled during a scan can lead back here; FScanning keeps scans from nesting.
  if (Folder.Empty() || FScanning) return;
  uint32_t Flags = 0x80A3;
  // Read once, so the choice holds for all passes, while "Loop scan" is read again after each
  // pass.
  if (MIScansubfolders->Checked()) Flags |= ScanSubfolders;
  MIScansubfolders->SetEnabled(false);
  MISetFolder->SetEnabled(false);
  Str Mask;
  CombinePath(Folder, Str("*.*"), 0, Mask);
  FShownCount = 0;
  FScanning = true;
  TWeak<TFormImageEdit> Self(this);
  for (;;) {
    StopScan = false;
    ScanFiles(Mask, Flags, -1, ShowFileProc, nullptr, nullptr, this);
    // The form can be destroyed by a message handled during the search; its members must not be
    // touched then.
    if (!Self) return;
    // The count runs on over the passes. With no picture or just one there is nothing to
    // alternate, so a single pass is enough.
    if (FShownCount <= 1 || StopScan || !MILoopscan->Checked()) break;
  }
  FScanning = false;
  MIScansubfolders->SetEnabled(true);
  MISetFolder->SetEnabled(true);
}

bool TFormImageEdit::ShowFile(const Str& Path) {
  // Also done for files that are skipped, so a stop gets through in a long run of other files.
  Application->ProcessMessages();
  Str Ext;
  GetFileExt(Path, Ext);
  if (!IsPictureExt(Ext)) return !StopScan;
  FAnimationDone = false;
  SetFileName(Path);
  OpenPictureFile(Path);
  ++FShownCount;
  Application->ProcessMessages();
  // Until the first pass of the frames is over; a stop or the end of the
  // program ends the wait too (a stopped animation never gets there).
  while (!FAnimationDone && !StopScan && !Application->Terminated() && !Application->AbortRequested) {
    Application->ProcessMessages();
    Application->WaitForMessage(20);
  }
  const DWORD Start = GetTickCount();
  const DWORD Pause = static_cast<DWORD>(FSpeed) * 100;
  for (;;) {
    Application->ProcessMessages();
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps to zero.
    const DWORD Spent = GetTickCount() - Start;
    if (Spent >= Pause || Application->AbortRequested) break;
    Application->WaitForMessage(Pause - Spent);
  }
  return !StopScan;
}

void TFormImageEdit::OpenPictureFile(const Str& Path) {
  ClearBuf(FFileData);
  ReadFileToBuf(Path, FFileData, 5);
  StartPicture();
  RefreshPicture(false);
}

void TFormImageEdit::StartPicture() {
  LoadPicture();
  if (FImage) {
    FHasFrames = BmpImageFrameCount(FImage) > 0;
    MIStop->SetEnabled(FHasFrames);
    // Must precede the start of the animation: the worker may report the end at once, and a later
    // assignment would wipe that out. Without frames there is nothing to wait for.
    FAnimationDone = !FHasFrames;
    if (FHasFrames && FAutoPlay) {
      if (!StartBmpImageAnimation(FImage, AnimationStep, this, 2, !FTimedAnimation))
        FAnimationDone = true; // nothing will ever step: do not wait for it
    }
  }
  PnlBack->Invalidate();
  PnlBack->Update();
}

// Reload decodes the bytes kept in FFileData again, without reading the file; it starts no
// animation.
void TFormImageEdit::RefreshPicture(bool Reload) {
  if (Reload) LoadPicture();
  PnlBack->Invalidate();
}

void TFormImageEdit::LoadPicture() {
  FreeBmpImage(FImage);
  FImage = CreateBmpImage(nullptr, nullptr);
  LoadBmpImageFromMemory(FFileData.Data, FFileData.Size, 0x2000000, 0, clNone, 0, FImage, -1,
                         BmpPresets[4]);
  int32_t Frames = BmpImageFrameCount(FImage);
  TBmpFrame Info;
  // Without a display time the images are alternatives, as in an icon, not an animation, so one is
  // enough to wait for.
  if (Frames > 1 && GetBmpImageFrameInfo(FImage, 0, Info) && Info.Delay == -1) Frames = 1;
  FFrameCount = Frames;
  UpdateBmpImageLayout(FImage);
  FitPicture();
  FAutoPlay = true;
}

void TFormImageEdit::FitPicture() {
  RECT R{};
  if (FImage) {
    RECT B, C{0, 0, BmpImageWidth(FImage), BmpImageHeight(FImage)};
    GetBmpImageFramesRect(FImage, B);
    RECT A = PnlBack->ClientRect();
    // Leaves out the name strip, then a 4-pixel margin: a 500x300 panel gives 4,24 to 496,296.
    A.top += 20;
    ExpandRect(A, -4, -4, 8, A);
    RECT Size{0, 0, RectWidth(B), RectHeight(B)};
    AlignRectInRect(Size, A, 0, 0, 0x0202, R);
    if (RectInsideRect(R, A)) {
      // R was placed for the frames' rectangle, but the display rectangle starts at the canvas
      // origin. With B.left = 10 and R.left = 100 the canvas starts at 90, and the frames land at
      // 100.
      R.left -= B.left;
      R.top -= B.top;
    } else {
      // Too large at natural size: the whole canvas is scaled down, keeping its aspect.
      double RX = 0, RY = 0;
      FitAndAlignRect(C, A, 0, 0, RX, RY, 0x20, 0x0202, R);
    }
    SetBmpImageDisplayRect(FImage, R);
  }
  FPictureRect = R;
}

bool TFormImageEdit::AnimationStep(TBmpImage* Image, void* Form) {
  auto* F = static_cast<TFormImageEdit*>(Form);
  // Message processing belongs to the interface thread; here it does
  // nothing. The last counted frame is painted too.
  Application->ProcessMessages();
  F->PaintPanel(Image);
  // Set after painting, as it releases the wait in ShowFile. Frames count from zero: with 10 of
  // them, frame 9 ends the pass.
  if (GetBmpImageCurrentFrame(Image) >= F->FFrameCount - 1) F->FAnimationDone = true;
  return !StopScan;
}

void TFormImageEdit::PaintPanel(TBmpImage* Image) {
  HWND H = PnlBack->WindowHandle();
  if (!H) return;
  RECT P;
  GetClientRect(H, &P);
  RECT S = P;
  S.bottom = 21;
  HDC DC = GetDC(H);
  if (!DC) return;
  FrameRectColor(DC, S, 1, 1, 0xC0C0C0, 8);
  // One less than the frame's rectangle, so the white fill below spares the grey line in row 20.
  S.bottom = 20;
  RECT T;
  ExpandRect(S, -6, 0, 8, T);
  HGDIOBJ OldFont = SelectObject(DC, PnlBack->Font().Handle());
  Str Name = FileName();
  // Shortens the local copy; the stored name stays whole.
  FitTextToWidth(Name, RectWidth(T), 0, DC);
  SetBkColor(DC, 0xFFFFFF);
  SetTextColor(DC, 0);
  DrawTextInRect(DC, 0x1812, nullptr, T, 0, 0, Name);
  SelectObject(DC, OldFont);
  // The text is already drawn: clipping it out lets the rest of the strip be filled without
  // flicker, and RestoreDC drops the clip.
  int Saved = SaveDC(DC);
  ExcludeClipRect(DC, T.left, T.top, T.right, T.bottom);
  FillRectColor(DC, S, 0xFFFFFF);
  RestoreDC(DC, Saved);
  S.bottom = 21;
  // Stays empty without an image or when drawing fails; the fill below then covers everything
  // under the strip.
  RECT Drawn{};
  if (Image && DrawBmpImage(Image, DC, &P, false)) GetBmpImageDrawnRect(Image, Drawn);
  Saved = SaveDC(DC);
  ExcludeClipRect(DC, S.left, S.top, S.right, S.bottom);
  if (Drawn.right > Drawn.left) ExcludeClipRect(DC, Drawn.left, Drawn.top, Drawn.right, Drawn.bottom);
  FillRectColor(DC, P, 0xFFFFFF);
  RestoreDC(DC, Saved);
  ReleaseDC(H, DC);
}

int32_t RunPixsift() {
  UseSystemCodePage();
  InitSysUt();
  InitWebUt();
  InitFontUt();
  InitDcout();
  BindCabinetEngine();
  InitVcl();
  Application->Initialize();
  Application->Title = "Pixsift_New";
  Application->CreateForm<TFormImageEdit>();
  Application->Run();
  // Read while Application is still up; shutdown then runs from the forms down to the system
  // units.
  const int32_t Code = Application->ExitCode();
  DoneVcl();
  DoneShellUt();
  DoneWebUt();
  DoneSysUt();
  return Code;
}
