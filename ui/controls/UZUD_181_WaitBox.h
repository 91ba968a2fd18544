// The wait box: the small borderless window that stands centred over the
// builder's window while it scans folders or imports files, keeps that
// window disabled, shows the task, four rows or a progress bar, and offers
// Cancel. One box exists at a time; every routine does nothing when none
// is open.
//
// The caller's status word is reached only through a TWaitBoxScope: the
// box writes 21 into it while the scope lives, and a scope that ends with
// its box still open (an early return, an exception) detaches the word
// and closes the box, so a Cancel arriving later writes nothing.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "gfx/DcBmpUt_bitmap.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Progress.h"
#include "ui/vcl/StdCtrls.h"

struct TMainStream_Info;
class TForm_WaitProcess;

// The status value Cancel writes.
constexpr int32_t WaitBoxCancelled = 21;
// At most this many controls are disabled while a box is open; further
// entries of a longer list are left alone.
constexpr int32_t WaitBoxMaxControls = 16;

// Kind bits of WaitBoxOpen.
constexpr uint32_t wbkMessagePanel = 1; // the four rows
constexpr uint32_t wbkProgressBar = 2;

// The caller's side of one box: its status word, and the box it opened.
class TWaitBoxScope {
public:
  explicit TWaitBoxScope(int32_t& Status) : Status(Status) {}
  // Detaches the word from the box this scope opened; a box still open
  // closes (its forms and controls are enabled again).
  ~TWaitBoxScope();
  TWaitBoxScope(const TWaitBoxScope&) = delete;
  TWaitBoxScope& operator=(const TWaitBoxScope&) = delete;
  int32_t& Status;
  TForm_WaitProcess* Box() const { return FBox.Get(); }

private:
  friend class TForm_WaitProcess;
  friend void WaitBoxOpen(HWND, TWaitBoxScope*, bool, bool, bool, int32_t, int32_t, uint32_t,
                          const std::vector<TControl*>&);
  TWeak<TForm_WaitProcess> FBox;
};

class TForm_WaitProcess : public TForm {
public:
  explicit TForm_WaitProcess(TComponent* AOwner);
  ~TForm_WaitProcess() override;

  TPanel* PnlShadow = nullptr;
  TPanel* Pnl_Main = nullptr;
  TButton* Btn_Cancel = nullptr;
  TButton* Btn_Done = nullptr;
  TPanel* Pnl_Msg = nullptr;
  TPanel* Pnl_MsgBar = nullptr;
  TProgressBar* ProgressBar = nullptr;
  TAnimate* AVIProgress = nullptr;
  TTimer* Timer = nullptr;

  void TimerTimer(TObject* Sender);
  void Btn_CancelClick(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void Btn_DoneClick(TObject* Sender);
  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);

  // Installs the box's handlers on the form under the owner window and
  // disables what the flags and the list name; UnhookOwner undoes exactly
  // what HookOwner did.
  void HookOwner(HWND OwnerWindow);
  void UnhookOwner();
  void CenterBox();
  // Clears the open box, stops the animation, unhooks and releases the
  // form (freed after the current event). A second call does nothing.
  void CloseBox();

  // State the routines and tests read.
  bool Running() const { return FRunning; }
  bool AutoClose() const { return FAutoClose; }
  bool Closed() const { return FClosed; }
  bool Waiting() const { return FWaiting; }
  const Str& Title() const { return FTitle; }
  // Row values: 0 mask, 1 start folder, 2 current path, 3 count.
  const Str& RowValue(int32_t Row) const { return FValues[Row & 3]; }
  const Str& RowLabel(int32_t Row) const { return FLabels[Row & 3]; }
  uint32_t FirstInterval() const { return FFirstInterval; }
  uint32_t LaterInterval() const { return FLaterInterval; }
  int32_t ListedControlCount() const { return FControlCount; }
  TForm* HookedForm() const { return FHooked.Get(); }
  const TMemBitmap& Snapshot() const { return FSnapshot; }
  bool HasStatusWord() const { return FScope != nullptr; }
  // Rows painted at once by WaitBoxSetTask and WaitBoxSetStatus.
  int32_t RowPaints() const { return FRowPaints; }

private:
  friend void WaitBoxOpen(HWND, TWaitBoxScope*, bool, bool, bool, int32_t, int32_t, uint32_t,
                          const std::vector<TControl*>&);
  friend void WaitBoxSetTask(const Str&, const Str&, const Str&);
  friend void WaitBoxSetStatus(const Str*, const Str*, const Str*);
  friend void WaitBoxFinish(int32_t);
  friend class TWaitBoxScope;

  void LayOut(uint32_t Kind);
  void TakeSnapshot();
  void ShapeWindow();
  void PaintShadow(TObject* Sender);
  void PaintMain(TObject* Sender);
  void PaintMsg(TObject* Sender);
  void PaintRow(HDC DC, int32_t Row);
  void DrawRowText(HDC DC, const RECT& R, const Str& Text, COLORREF Back);
  void PaintRowNow(int32_t Row);
  HFONT RowFont();
  Str Shorten(const Str& Path, int32_t Row);

  RECT FTitleRect{};
  RECT FValueRects[4]{};
  RECT FLabelRects[4]{};
  Str FValues[4];
  Str FLabels[4];
  TMemBitmap FSnapshot{};
  TNotifyEvent FSavedResize;
  TKeyEvent FSavedKeyDown;
  TNotifyEvent FSavedDestroy;
  TWeak<TForm> FHooked;
  TWaitBoxScope* FScope = nullptr;
  bool FRunning = false;
  bool FAutoClose = false;
  bool FDisableMain = false;
  bool FDisableHooked = false;
  bool FClosed = false;
  bool FWaiting = false;
  bool FHookInstalled = false;
  TWeak<TForm> FDisabledMain; // what HookOwner disabled, to enable again
  TWeak<TForm> FDisabledHooked;
  std::vector<TWeak<TControl>> FDisabledControls;
  Str FTitle;
  Str FLastCountA, FLastCountB, FLastPath;
  uint32_t FFirstInterval = 100;
  uint32_t FLaterInterval = 100;
  TWeak<TControl> FControls[WaitBoxMaxControls];
  int32_t FControlCount = 0;
  int32_t FRowPaints = 0;
  HFONT FOwnFont = nullptr;
  TMemBitmap FRowBitmap{};
  HDC FMeasureDC = nullptr;
};

// The open box, or null.
TForm_WaitProcess* WaitBoxCurrent();

// Handles window messages until no box is open (or the program ends: a
// WM_QUIT seen here is posted again for the outer loop).
void WaitBoxWaitForPrevious();
// Opens and shows the box over the form holding Owner. Scope (may be null)
// gives the status word Cancel writes. Controls: at most 16 are taken,
// null entries skipped. A failure closes the box again (everything it
// disabled is enabled, the handlers restored) and propagates.
void WaitBoxOpen(HWND Owner, TWaitBoxScope* Scope, bool DisableMainForm, bool DisableHookedForm,
                 bool AutoClose, int32_t FirstInterval, int32_t LaterInterval, uint32_t Kind,
                 const std::vector<TControl*>& Controls);
void WaitBoxStartForGrid(TMainStream_Info& Table, TWaitBoxScope& Scope);
void WaitBoxStartOverMain(HWND Owner, TWaitBoxScope& Scope, bool AutoClose);
// Opens only when IsManyItems(Count); true when a box was opened.
bool WaitBoxStartIfMany(HWND Owner, TWaitBoxScope& Scope, bool AutoClose, int32_t Count);

void WaitBoxSetTask(const Str& Message, const Str& Folder, const Str& Mask);
// Null for an absent value.
void WaitBoxSetStatus(const Str* CountA, const Str* CountB, const Str* Path);
void WaitBoxSetProgress(int32_t Maximum, int32_t Position);
void WaitBoxCancel();
void WaitBoxClose();
// Index 0: " [cancelled]", 1: " [completed]".
void WaitBoxFinish(int32_t ClosingIndex);
inline bool IsManyItems(int32_t Count) {
  return Count > 99;
}
