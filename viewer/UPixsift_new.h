// The image folder viewer's one form: walks a folder (and its subfolders)
// and shows every picture in it in turn.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "gfx/DcBmpUt_image.h"
#include "text/Memory.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Menus.h"

// The stop request shared by the scan, the per-file callback and the
// animation callback (which runs on the image's worker thread).
extern std::atomic<bool> StopScan;

class TFormImageEdit : public TForm {
public:
  explicit TFormImageEdit(TComponent* AOwner);

  TPanel* PnlBack;
  TMainMenu* MainMenu1;
  TMenuItem *File1, *MISetFolder, *MIStop, *MIExit;
  TMenuItem *Options1, *MIScansubfolders, *MILoopscan, *Speed1;
  TMenuItem *High1, *N1, *Mid1, *N2, *Low1;

  void FormActivate(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void PnlBackPaint(TObject* Sender);
  void MISetFolderClick(TObject* Sender);
  void MIStopClick(TObject* Sender);
  void MIExitClick(TObject* Sender);
  void MIScansubfoldersClick(TObject* Sender);
  void MILoopscanClick(TObject* Sender);
  void High1Click(TObject* Sender);
  void N1Click(TObject* Sender);
  void Mid1Click(TObject* Sender);
  void N2Click(TObject* Sender);
  void Low1Click(TObject* Sender);

  void ScanFolder(const Str& Folder);
  // The per-file callback of the scan: false stops the search.
  bool ShowFile(const Str& Path);
  // Runs on the image's worker thread before each frame is shown.
  static bool AnimationStep(TBmpImage* Image, void* Form);
  // Draws the whole panel with a device context of its own (either
  // thread may call it).
  void PaintPanel(TBmpImage* Image);
  void OpenPictureFile(const Str& Path);
  void StartPicture();
  void RefreshPicture(bool Reload);
  void LoadPicture();
  void FitPicture();

  // State (read by the tests).
  bool FActivated = false;
  std::atomic<int32_t> FFrameCount{0};
  std::atomic<bool> FAnimationDone{false};
  bool FAutoPlay = true;
  bool FTimedAnimation = true;
  TBmpImage* FImage = nullptr;
  bool FHasFrames = false;
  TMemBufInfo FFileData{};
  std::atomic<int32_t> FShownCount{0};
  RECT FPictureRect{};
  int32_t FSpeed = 20;
  Str FileName();
  void SetFileName(const Str& Name);

private:
  // The name is read by the worker while the scan replaces it: a copy of
  // its characters under a lock, never a shared string.
  std::mutex FNameLock;
  std::string FFileName;
  bool FScanning = false;
};

// Program body: start-up, the form, the message loop, shutdown.
int32_t RunPixsift();
