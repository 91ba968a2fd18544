// Multi-frame images: the frame list, composition of animations on a worker
// thread per image, and drawing through a double buffer on the owner's
// thread.
//
// Lifetime: an image is destroyed only by its owner's thread, after its
// worker has been stopped and joined, so the worker never sees freed
// memory. Handles are validated against the unit's list of live images
// before their signature is read.
#include <algorithm>
#include <mutex>
#include <new>

#include "gfx/DcBmpUt_image.h"
#include "gfx/Dcout.h"
#include "gfx/GraphUt.h"
#include "gfx/GrphObjs.h"
#include "text/Memory.h"

namespace {

// The unit's list of live images; its entries release nothing.
TLockedList ImageList;
std::once_flag ImageListOnce;
// CreateBmpImage adds one and DestroyNow takes one away. The counter is atomic because DestroyNow
// may run on an image's worker thread.
std::atomic<int32_t> LiveImages{0};

void KeepBlock(TLockedEntry*) {}

void InitImageList() {
  std::call_once(ImageListOnce, [] { InitLockedList(ImageList, KeepBlock, 0); });
}

// Looks the pointer up in the list before touching it, so a stale handle yields nullptr without
// its memory being read. The result holds no lock and no reference: the image stays alive only as
// long as the thread rule at the top of the unit is kept.
TBmpImage* Valid(const TBmpImage* Image) {
  if (!Image) return nullptr;
  InitImageList();
  if (FindLockedByBlock(ImageList, Image) < 0) return nullptr;
  if (Image->Signature != BmpImageSignature) return nullptr;
  return const_cast<TBmpImage*>(Image);
}

// Holds a TMutexLock for a scope; with a time limit Held tells whether it
// was taken, and a caller that did not get it skips its work.
class TLockScope {
public:
  explicit TLockScope(TMutexLock& Lock) : Lock_(Lock), Held(LockMutex(Lock)) {}
  TLockScope(TMutexLock& Lock, uint32_t Milliseconds)
      : Lock_(Lock), Held(LockMutexTimeout(Lock, Milliseconds)) {}
  // A timed lock that was not obtained must not be unlocked, since another thread still owns it.
  ~TLockScope() {
    if (Held) UnlockMutex(Lock_);
  }
  TLockScope(const TLockScope&) = delete;
  TLockScope& operator=(const TLockScope&) = delete;

private:
  TMutexLock& Lock_;

public:
  const bool Held;
};

constexpr int32_t MaxFrames = 0x7FFF; // the frame range keeps counts in 16 bits

// AnimateBmpImage sets this bit when there is more than one frame and no frame has a delay of -1.
// Drawing then reads the composition instead of a single frame.
bool Animating(const TBmpImage* I) {
  return I->Flags & bmiAnimating;
}

// Runs the callback under CallbackLock, the lock DrawBmpImage needs before it reads pixels. The
// worker sends 1 to show a frame, 2 when its time is over and 4 at the end. Without a callback the
// answer is false, which ends the worker's loop on code 1.
bool CallAnimation(TBmpImage* I, uint32_t Code) {
  TLockScope L(I->CallbackLock);
  return I->AnimationProc ? I->AnimationProc(Code, I, I->AnimationUser) : false;
}

// Clears part of the composition: black and transparent for a transparent
// composition, else the background colour and opaque.
void ClearComposition(TBmpImage* I, const RECT& R, uint32_t Colour) {
  TMemBitmap& C = I->Composed.Colour;
  TMemBitmap& M = I->Composed.Mask;
  const bool Transparent = I->Flags & bmiTransparent;
  FillRectColor(C.DC, R, Transparent || Colour == clNone ? 0 : Colour);
  // In the mask white means transparent and black opaque. The SRCAND in ShowFrame relies on this:
  // a pixel stays white only if it is white on both sides.
  if (M.DC)
    PatBlt(M.DC, R.left, R.top, RectWidth(R), RectHeight(R), Transparent ? WHITENESS : BLACKNESS);
}

// Adds frame N to what the composition already holds, so frames must be shown in order from 0.
// Without a composition it only updates the event and the flags, then calls the draw callback.
// Immediate leaves that callback out, for a caller that is already painting.
bool ShowFrame(TBmpImage* I, int32_t N, bool Immediate) {
  if (N < 0 || N >= I->FrameCount) return false;
  TBmpFrame* F = &I->Frames[static_cast<size_t>(N)];
  // Unset while the composition is in flux; DrawBmpImage waits on this event before it paints.
  ResetEvent(I->FrameReady);
  I->AreaDirty = true;
  if (Animating(I) && I->Composed.Colour.DC) {
    // Each pass starts from an empty composition, so nothing of the previous pass shows through
    // the first frame.
    if (N == 0) ClearComposition(I, I->Bounds, I->BackColour);
    RECT R;
    GetBmpFrameRect(*F, R);
    const int32_t W = RectWidth(R), H = RectHeight(R);
    // Disposal 3 asks for the earlier picture back, so the area is saved before the frame covers
    // it. FrameDone copies it back from the same SavedRect.
    if (F->Disposal == 3 && I->Saved.Colour.DC) {
      I->SavedRect = R;
      BitBlt(I->Saved.Colour.DC, R.left, R.top, W, H, I->Composed.Colour.DC, R.left, R.top,
             SRCCOPY);
      if (I->Saved.Mask.DC && I->Composed.Mask.DC)
        BitBlt(I->Saved.Mask.DC, R.left, R.top, W, H, I->Composed.Mask.DC, R.left, R.top, SRCCOPY);
    }
    const bool Rendered = RenderFrameOnDemand(*F);
    const HPALETTE Old = SelectPaletteRealize(I->Composed.Colour.DC, F->Colour.Palette, true);
    BlitMemBitmap(I->Composed.Colour.DC, *F, 0, 0, R.left, R.top, W, H);
    if (I->Composed.Mask.DC) {
      // A pixel of the composition stays transparent only where the frame
      // is transparent too.
      if (F->Mask.Bitmap)
        BitBlt(I->Composed.Mask.DC, R.left, R.top, W, H, F->Mask.DC, 0, 0, SRCAND);
      else
        PatBlt(I->Composed.Mask.DC, R.left, R.top, W, H, BLACKNESS);
    }
    if (Old) SelectPalette(I->Composed.Colour.DC, Old, TRUE);
    // GDI batches calls per thread. They must be carried out before the event tells another thread
    // that the composition can be read.
    GdiFlush();
    if (Rendered) ReleaseRenderedFrame(*F);
    I->LastDrawnIndex = N;
    I->LastDrawnRect = R;
  }
  SetEvent(I->FrameReady);
  I->HasComposed = true;
  if (Immediate) return true;
  return I->DrawProc ? I->DrawProc(I, I->DrawUser) : true;
}

// Applies the frame's disposal once its time is over: 2 clears its area, 3 puts back what
// ShowFrame saved, and other values leave the composition as it is for the next frame to build on.
void FrameDone(TBmpImage* I, int32_t N) {
  if (N < 0 || N >= I->FrameCount) return;
  if (!(I->Flags & bmiNeedsBackground) || !Animating(I) || !I->Composed.Colour.DC) return;
  const TBmpFrame& F = I->Frames[static_cast<size_t>(N)];
  if (F.Disposal != 2 && F.Disposal != 3) return;
  // The wait must have a limit. The worker comes here holding CallbackLock and wants DrawLock,
  // while DrawBmpImage holds DrawLock and wants CallbackLock. Both second locks are timed, so the
  // two threads cannot block each other for good.
  TLockScope D(I->DrawLock, 200);
  if (!D.Held) return; // the composition keeps this frame; nothing is touched unlocked
  if (F.Disposal == 2) {
    RECT R = I->Bounds;
    // Frame 0 clears the whole image, later frames only their own rectangle.
    if (N > 0) GetBmpFrameRect(F, R);
    ClearComposition(I, R, F.BackColour != clNone ? F.BackColour : I->BackColour);
  } else if (I->Saved.Colour.DC) {
    const RECT& R = I->SavedRect;
    const int32_t W = RectWidth(R), H = RectHeight(R);
    BitBlt(I->Composed.Colour.DC, R.left, R.top, W, H, I->Saved.Colour.DC, R.left, R.top, SRCCOPY);
    if (I->Saved.Mask.DC && I->Composed.Mask.DC)
      BitBlt(I->Composed.Mask.DC, R.left, R.top, W, H, I->Saved.Mask.DC, R.left, R.top, SRCCOPY);
  }
  GdiFlush();
  I->AreaDirty = true;
}

// Requires that no worker is running any more, or that the worker itself is calling as its last
// act. The image leaves the list first, so Valid rejects the handle from then on, and the locks
// are freed only after the last use of FrameLock.
void DestroyNow(TBmpImage* I) {
  ReleaseLockedByBlock(ImageList, I);
  {
    TLockScope F(I->FrameLock);
    for (size_t K = I->Frames.size(); K-- > 0;) FreeBmpFrame(I->Frames[K]);
    I->Frames.clear();
    I->FrameCount = 0;
  }
  I->Signature = 0;
  FreeBmpFrame(I->Composed);
  FreeBmpFrame(I->Saved);
  FreeMemBitmapKeepPalette(I->Display);
  FreeMemBitmap(I->Background);
  DeleteGdiObjectVar(I->BackgroundDirty);
  DeleteGdiObjectVar(I->ImageDirty);
  FreeMutexLock(I->CallbackLock);
  FreeMutexLock(I->FrameLock);
  FreeMutexLock(I->StepLock);
  FreeMutexLock(I->DrawLock);
  if (I->FrameReady) CloseHandle(I->FrameReady);
  if (I->StepEvent) CloseHandle(I->StepEvent);
  --LiveImages;
  delete I;
}

DWORD WINAPI Worker(LPVOID Parameter) {
  TBmpImage* I = static_cast<TBmpImage*>(Parameter);
  // A batch limit of 1 makes GDI carry out each call of this thread at once instead of queueing
  // it.
  GdiSetBatchLimit(1);
  I->CurrentFrame = nullptr;
  I->CurrentIndex = 0;
  I->NextIndex = 0;
  int32_t Loops = I->LoopCount;
  if (I->FrameCount < 2) I->Loop = false;
  // A loop count of 0 means endless and becomes -1, which the loop below never counts down. With
  // fewer than two frames looping is off, so 0 stays 0 and one pass is made.
  if (Loops == 0 && I->Loop) Loops = -1; // forever
  bool Showing = false;
  while (!I->Stopping) {
    const int32_t N = I->NextIndex;
    if (N < 0 || N >= I->FrameCount) break;
    int32_t Delay;
    {
      // FrameLock covers the choice of the frame and its callback. Delay is copied out so that the
      // long wait below runs without the lock.
      TLockScope F(I->FrameLock);
      I->CurrentIndex = N;
      I->CurrentFrame = &I->Frames[static_cast<size_t>(N)];
      Delay = I->CurrentFrame->Delay;
      // Remembers that a frame was shown but not yet finished. If the loop is left in that state,
      // the code after it still sends the missing code 2.
      Showing = true;
      if (!CallAnimation(I, 1)) break;
    }
    const uint32_t Wait = BmpFrameWaitTime(Delay, I->Speed, I->MinDelay, I->WaitForSignal);
    // Ends when the time is up or StepEvent is set, which is how StopBmpImage cuts a long delay
    // short. Stopping is checked before and after, so a stop request is not followed by another
    // step.
    if (!I->Stopping) WaitForSingleObject(I->StepEvent, Wait);
    if (I->Stopping) break;
    TLockScope S(I->StepLock);
    TLockScope F(I->FrameLock);
    CallAnimation(I, 2);
    Showing = false;
    // Hold repeats the current frame for one more turn; it is cleared below and so works once.
    if (!I->Hold) ++I->NextIndex;
    if (I->NextIndex >= I->FrameCount && I->Loop) {
      // LoopCount is the total number of passes. With 3, the first pass leaves 2 and the second
      // leaves 1, both going back to frame 0; the third leaves 0, NextIndex stays at FrameCount,
      // and the range check at the top ends the loop.
      if (Loops > 0) --Loops;
      if (Loops != 0) I->NextIndex = 0;
    }
    I->Hold = false;
    I->CurrentFrame = nullptr;
  }
  // A finished animation stays on its last frame until the image is freed.
  while (!I->Stopping) WaitForSingleObject(I->StepEvent, INFINITE);
  {
    TLockScope F(I->FrameLock);
    if (Showing) CallAnimation(I, 2);
    // From here no frame is current. DrawBmpImage turns the -1 into frame 0 when it draws without
    // a composition.
    I->CurrentIndex = -1;
    I->NextIndex = -1;
    I->CurrentFrame = nullptr;
  }
  // With BmpImageFrameStep as the callback this calls the draw callback one last time, after the
  // last frame has been disposed of.
  CallAnimation(I, 4);
  if (I->FreeOnExit) { // freed from a callback on this thread: nobody joins
    CloseHandle(I->Thread);
    I->Thread = nullptr;
    DestroyNow(I);
  }
  return 0;
}

// Stops the worker and waits for it to end. Messages sent to this thread
// are served meanwhile, so that a worker callback that sends to the
// owner's window cannot block the wait.
void StopAndJoin(TBmpImage* I) {
  StopBmpImage(I);
  HANDLE T = I->Thread;
  for (;;) {
    // With one handle, WAIT_OBJECT_0 means the thread has ended and WAIT_OBJECT_0 + 1 that a sent
    // message is waiting. Peeking delivers the sent message although nothing is removed from the
    // queue.
    const DWORD R = MsgWaitForMultipleObjects(1, &T, FALSE, INFINITE, QS_SENDMESSAGE);
    if (R == WAIT_OBJECT_0 + 1) {
      MSG M;
      PeekMessageA(&M, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
      continue;
    }
    // If the message wait fails, a plain wait takes over, because the image must not be destroyed
    // while its worker runs.
    if (R != WAIT_OBJECT_0) WaitForSingleObject(T, INFINITE);
    break;
  }
  CloseHandle(T);
  I->Thread = nullptr;
  I->ThreadId = 0;
}

// The caller must hold DrawLock. A Width or Height of 0 stands for the image's own size. A bitmap
// that was resized has lost its picture, so the regions are set to the whole area and the next
// paint rebuilds it.
void UpdatePlacementLocked(TBmpImage* I) {
  const int32_t W = I->Width ? I->Width : I->Bounds.right;
  const int32_t H = I->Height ? I->Height : I->Bounds.bottom;
  RECT Placement;
  SetRectBounds(I->X, I->Y, W, H, Placement);
  const bool Moved = !SameRect(Placement, I->Placement);
  SetRectSize(W, H, I->Area);
  I->Placement = Placement;
  const bool NewDisplay = ResizeMemBitmap(nullptr, W, H, 0, 0, I->Display, BmpPresets[0]);
  if (NewDisplay) {
    ResetRegion(I->ImageDirty);
    ResetRegion(I->BackgroundDirty);
  }
  bool NewBackground = false;
  if (I->Flags & bmiNeedsBackground) {
    NewBackground = ResizeMemBitmap(nullptr, W, H, 0, 0, I->Background, BmpPresets[0]);
    if (NewBackground || Moved) SetRegionRect(I->BackgroundDirty, I->Area);
  }
  if (Moved || NewDisplay || NewBackground) SetRegionRect(I->ImageDirty, I->Area);
  // Called with DrawLock still held. It reports that the image moved or that its background bitmap
  // is new.
  if ((Moved || NewBackground) && I->OnChange) I->OnChange(I, I->ChangeUser);
}

} // namespace

// ---- Life ----

TBmpImage* CreateBmpImage(TBmpImageNotify OnChange, void* ChangeUser) {
  InitImageList();
  TBmpImage* I = new (std::nothrow) TBmpImage;
  if (!I) return nullptr;
  InitMutexLock(I->CallbackLock);
  InitMutexLock(I->FrameLock);
  InitMutexLock(I->StepLock);
  InitMutexLock(I->DrawLock);
  // Manual reset, so the event stays set for every paint between two frames. It starts unset,
  // which does no harm: DrawBmpImage waits on it only once HasComposed is true.
  I->FrameReady = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  I->ImageDirty = NewEmptyRegion();
  I->BackgroundDirty = NewEmptyRegion();
  I->OnChange = OnChange;
  I->ChangeUser = ChangeUser;
  // Set before the image enters the list, so that an entry found there also passes the signature
  // check in Valid.
  I->Signature = BmpImageSignature;
  ++LiveImages;
  AddLockedEntry(ImageList, I, 0);
  return I;
}

void FreeBmpImage(TBmpImage* Image) {
  DestroyBmpImage(Image);
}

// Only asks the worker to stop and returns at once; the thread may still be running afterwards.
// Stopping is set before the event, so the woken worker sees it.
void StopBmpImage(TBmpImage* Image) {
  TBmpImage* I = Valid(Image);
  if (!I || !I->Thread) return;
  I->WaitForSignal = false;
  I->Stopping = true;
  SetEvent(I->StepEvent);
}

void DestroyBmpImage(TBmpImage* Image) {
  TBmpImage* I = Valid(Image);
  if (!I) return;
  if (I->Thread) {
    if (GetCurrentThreadId() == I->ThreadId) {
      // Asked from the worker's own callback: it cannot join itself, so it
      // destroys the image when it has left its loop.
      I->FreeOnExit = true;
      // FreeOnExit is already set at this point, so the worker finds it when it leaves its loop.
      // The image still exists when this call returns.
      StopBmpImage(I);
      return;
    }
    StopAndJoin(I);
  }
  DestroyNow(I);
}

bool IsBmpImage(const TBmpImage* Image) {
  return Valid(Image) != nullptr;
}

int32_t BmpImageCount() {
  return LiveImages;
}

// ---- Frames and facts ----

TBmpFrame* BmpImageFrame(TBmpImage* Image, int32_t N) {
  // The pointer leads into the frame vector. Inserting, deleting or taking a frame can move the
  // elements and leave it dangling.
  TBmpImage* I = Valid(Image);
  if (!I || N < 0 || N >= I->FrameCount) return nullptr;
  return &I->Frames[static_cast<size_t>(N)];
}

bool GetBmpImageFrameInfo(TBmpImage* Image, int32_t N, TBmpFrame& Frame) {
  Frame = TBmpFrame();
  const TBmpFrame* F = BmpImageFrame(Image, N);
  if (F) Frame = *F;
  return F != nullptr;
}

int32_t BmpImageFrameCount(TBmpImage* Image) {
  TBmpImage* I = Valid(Image);
  return I ? I->FrameCount : 0;
}

uint32_t BmpImageBackColour(TBmpImage* Image) {
  TBmpImage* I = Valid(Image);
  return I ? I->BackColour : clNone;
}

// Bounds starts at 0,0, so its right edge is the width.
int32_t BmpImageWidth(TBmpImage* Image) {
  TBmpImage* I = Valid(Image);
  return I ? I->Bounds.right : 0;
}

int32_t BmpImageHeight(TBmpImage* Image) {
  TBmpImage* I = Valid(Image);
  return I ? I->Bounds.bottom : 0;
}

void GetBmpImageRect(TBmpImage* Image, RECT& Rect) {
  ClearRect(Rect);
  if (TBmpImage* I = Valid(Image)) Rect = I->Bounds;
}

// Counts the colour bitmaps of the frames only, not their masks nor the composition and display
// buffers.
int64_t BmpImageByteSize(TBmpImage* Image) {
  TBmpImage* I = Valid(Image);
  int64_t Sum = 0;
  if (I)
    for (const TBmpFrame& F : I->Frames) Sum += F.Colour.ByteSize;
  return Sum;
}

bool IsBmpImageIdle(TBmpImage* Image) {
  TBmpImage* I = Valid(Image);
  return I && !I->Thread;
}

int32_t InsertBmpImageFrames(TBmpImage* Image, int32_t Index, int32_t Count) {
  TBmpImage* I = Valid(Image);
  // Refused while a worker exists, since it keeps a pointer into the vector. The limit is checked
  // by subtraction so that a huge Count cannot overflow: with 0x7FFE frames there is room for 1,
  // and a Count of 2 gives -1.
  if (!I || I->Thread || Count <= 0 || Count > MaxFrames - I->FrameCount) return -1;
  TLockScope F(I->FrameLock);
  // An index out of range, such as -1, appends. The bounds are not recalculated here;
  // FinishBmpImageLoad does that once the new frames are filled.
  if (Index < 0 || Index > I->FrameCount) Index = I->FrameCount;
  I->Frames.insert(I->Frames.begin() + Index, static_cast<size_t>(Count), TBmpFrame());
  I->FrameCount = static_cast<int32_t>(I->Frames.size());
  return Index;
}

TBmpFrame* AddBmpImageFrame(TBmpImage* Image, int32_t& Index) {
  // Index is read as the wanted position and receives the real one. On failure it keeps its value.
  const int32_t At = InsertBmpImageFrames(Image, Index, 1);
  if (At < 0) return nullptr;
  Index = At;
  return &Image->Frames[static_cast<size_t>(At)];
}

bool DeleteBmpImageFrame(TBmpImage* Image, int32_t N) {
  TBmpImage* I = Valid(Image);
  if (!I || I->Thread || N < 0 || N >= I->FrameCount) return false;
  {
    TLockScope F(I->FrameLock);
    FreeBmpFrame(I->Frames[static_cast<size_t>(N)]);
    I->Frames.erase(I->Frames.begin() + N);
    I->FrameCount = static_cast<int32_t>(I->Frames.size());
  }
  // Takes FrameLock itself, so the scope above has ended first.
  RecalcBmpImageBounds(I);
  return true;
}

bool TakeBmpImageFrame(TBmpImage* Image, int32_t N, TBmpFrame& Frame) {
  TBmpImage* I = Valid(Image);
  if (!I || I->Thread || N < 0 || N >= I->FrameCount) return false;
  {
    TLockScope F(I->FrameLock);
    // The frame's contents move to the caller, so FreeBmpFrame is not called for it here.
    Frame = std::move(I->Frames[static_cast<size_t>(N)]);
    I->Frames.erase(I->Frames.begin() + N);
    I->FrameCount = static_cast<int32_t>(I->Frames.size());
  }
  RecalcBmpImageBounds(I);
  return true;
}

// True only if the frame taken was the last one. On false Frame may still have been filled, namely
// when other frames remain.
bool TakeFirstBmpImageFrame(TBmpImage* Image, TBmpFrame& Frame) {
  return TakeBmpImageFrame(Image, 0, Frame) && Image->FrameCount == 0;
}

void ForEachBmpImageFrame(TBmpImage* Image, TBmpFrameProc Proc, void* Data) {
  TBmpImage* I = Valid(Image);
  if (!I || !Proc) return;
  for (int32_t K = 0; K < I->FrameCount; ++K)
    if (!Proc(I, &I->Frames[static_cast<size_t>(K)], K, Data)) break;
}

// ---- Geometry ----

void SetBmpImageMode(TBmpImage* Image, uint32_t Mode) {
  TBmpImage* I = Valid(Image);
  if (!I) return;
  // The low 16 bits hold the caller's mode, the high ones the unit's own state: 0x00050001 with
  // mode 2 becomes 0x00050002 before the derived bits are worked out again.
  I->Flags = (I->Flags & 0xFFFF0000u) | (Mode & 0xFFFF);
  RecalcBmpImageBounds(I);
}

// Works out the frame rectangles and the derived flags from scratch. It must run after frames,
// their positions or the mode change, because AnimateBmpImage picks its bitmaps by these flags.
void RecalcBmpImageBounds(TBmpImage* Image) {
  TBmpImage* I = Valid(Image);
  if (!I) return;
  TLockScope L(I->FrameLock);
  ClearRect(I->Bounds);
  ClearRect(I->FrameBounds);
  uint32_t Flags = I->Flags & ~(bmiNeedsMask | bmiNeedsBackground | bmiTransparent |
                                bmiRestoresPrevious | bmiFrameWithoutDelay);
  const bool Gif = Flags & bmiGifSource;
  if ((Flags & bmiModeTransparent) || I->BackColour == clNone ||
      (Gif && ((Flags & bmiModeGifTransparent) || (Flags & bmiGifBackTransparent))))
    Flags |= bmiTransparent;
  RECT U = {};
  bool Have = false;
  for (int32_t K = 0; K < I->FrameCount; ++K) {
    const TBmpFrame& F = I->Frames[static_cast<size_t>(K)];
    if (F.Delay == -1) Flags |= bmiFrameWithoutDelay;
    if (F.Disposal == 2) Flags |= bmiNeedsBackground;
    if (F.Disposal == 3) Flags |= bmiRestoresPrevious;
    RECT R;
    GetBmpFrameRect(F, R);
    const bool Ok = IsRectValid(R);
    if (K == 0 && !Ok) Flags |= bmiNeedsBackground;
    if (!Ok) continue;
    if (!Have) {
      // The first valid rectangle starts the union. If a later frame reaches outside it, the union
      // grows and a background is needed: 0,0-100,80 joined with 90,70-110,90 gives 0,0-110,90.
      U = R;
      Have = true;
      if (K == 0 && (F.TransparentColour != clNone || F.X != 0 || F.Y != 0))
        Flags |= bmiNeedsBackground;
    } else if (!RectInsideRect(R, U)) {
      Flags |= bmiNeedsBackground;
      UnionRects(U, R, U);
    }
  }
  I->FrameBounds = U;
  I->Bounds = U;
  // Bounds reaches from the origin to the far corner, while FrameBounds keeps the real union. A
  // union of 10,5-60,45 gives Bounds 0,0-60,45.
  I->Bounds.left = I->Bounds.top = 0;
  if ((Flags & bmiTransparent) && (Flags & bmiNeedsBackground)) Flags |= bmiNeedsMask;
  I->Flags = Flags;
}

void UpdateBmpImagePlacement(TBmpImage* Image) {
  TBmpImage* I = Valid(Image);
  if (!I) return;
  TLockScope D(I->DrawLock);
  UpdatePlacementLocked(I);
}

void ImageToLocalRect(TBmpImage* Image, const RECT& Rect, RECT& Dest) {
  TBmpImage* I = Valid(Image);
  // For an invalid image the offset is 0 and the rectangle comes back unchanged.
  OffsetRectBy(Rect, I ? -I->X : 0, I ? -I->Y : 0, Dest);
}

void CaptureBmpImageBackground(TBmpImage* Image, HDC SourceDC, const RECT& Rect) {
  TBmpImage* I = Valid(Image);
  if (!I || !SourceDC) return;
  TLockScope D(I->DrawLock);
  // Brings Placement and the background bitmap up to date before they are used. That bitmap is
  // made here only if the flags ask for a background.
  UpdatePlacementLocked(I);
  RECT R;
  IntersectRects(Rect, I->Placement, R);
  if (!IsRectValid(R) || !I->Background.DC) return;
  RECT Local;
  // From window to image coordinates: with the image at X = 40, a left edge of 50 becomes 10.
  OffsetRectBy(R, -I->X, -I->Y, Local);
  BitBlt(I->Background.DC, Local.left, Local.top, RectWidth(R), RectHeight(R), SourceDC, R.left,
         R.top, SRCCOPY);
  AddRectToRegion(I->BackgroundDirty, Local);
}

// ---- Animation ----

HANDLE StartBmpImageThread(TBmpImage* Image, TBmpAnimationProc AnimationProc, void* AnimationUser,
                           bool Loop, bool WaitForSignal) {
  TBmpImage* I = Valid(Image);
  if (!I || I->Thread || !AnimationProc) return nullptr;
  // Auto reset, so one signal releases one step. The event is kept and used again when the
  // animation is restarted.
  if (!I->StepEvent) I->StepEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (!I->StepEvent) return nullptr;
  I->AnimationProc = AnimationProc;
  I->AnimationUser = AnimationUser;
  I->Loop = Loop;
  I->WaitForSignal = WaitForSignal;
  I->Stopping = false;
  DWORD Id = 0;
  // Created suspended so that Thread and ThreadId are stored before the worker's first callback.
  // DestroyBmpImage compares ThreadId to recognise a call from that callback.
  HANDLE T = CreateThread(nullptr, 0, Worker, I, CREATE_SUSPENDED, &Id);
  if (!T) return nullptr;
  I->Thread = T;
  I->ThreadId = Id;
  ResumeThread(T);
  return T;
}

HANDLE AnimateBmpImage(TBmpImage* Image, TBmpDrawProc DrawProc, void* DrawUser, uint32_t Mode,
                       bool WaitForSignal) {
  TBmpImage* I = Valid(Image);
  if (!I || I->Thread || !DrawProc) return nullptr;
  I->DrawProc = DrawProc;
  I->DrawUser = DrawUser;
  SetBmpImageMode(I, Mode);
  {
    TLockScope D(I->DrawLock);
    UpdatePlacementLocked(I);
  }
  // No worker exists at this point, so the old composition can go. The new one is sized by the
  // bounds that SetBmpImageMode has just recalculated.
  FreeBmpFrame(I->Composed);
  FreeBmpFrame(I->Saved);
  I->HasComposed = false;
  // A single frame, or one with a delay of -1, gets no composition. The thread is started all the
  // same, and DrawBmpImage then draws the frame directly.
  if (I->FrameCount > 1 && !(I->Flags & bmiFrameWithoutDelay)) {
    I->Flags |= bmiAnimating;
    const int32_t W = I->Bounds.right, H = I->Bounds.bottom;
    CreateScreenBitmap(W, H, I->Composed.Colour);
    if (I->Flags & bmiNeedsMask) CreateMonoBitmap(W, H, I->Composed.Mask);
    if (I->Flags & bmiRestoresPrevious) {
      CreateScreenBitmap(W, H, I->Saved.Colour);
      if (I->Flags & bmiNeedsMask) CreateMonoBitmap(W, H, I->Saved.Mask);
    }
  }
  return StartBmpImageThread(I, BmpImageFrameStep, nullptr, true, WaitForSignal);
}

bool BmpImageFrameStep(uint32_t Code, TBmpImage* Image, void* User) {
  (void)User;
  TBmpImage* I = Valid(Image);
  if (!I) return false;
  // The low four bits select the step. Bit 0x10 asks for an immediate frame, whose number is in
  // the high 16 bits: 0x00030011 shows frame 3 without calling the draw callback.
  switch (Code & 0xF) {
  case 1: {
    const bool Immediate = Code & 0x10;
    const int32_t N = Immediate ? static_cast<int32_t>(Code >> 16) : I->CurrentIndex.load();
    return ShowFrame(I, N, Immediate);
  }
  case 2: FrameDone(I, I->CurrentIndex); return true;
  case 4: return I->DrawProc ? I->DrawProc(I, I->DrawUser) : true;
  default: return true;
  }
}

UINT BmpImageRepaintMessage() {
  static const UINT Message = RegisterWindowMessageA("DcBmpUt.BmpImageRepaint");
  return Message;
}

bool BmpImageRepaintProc(TBmpImage* Image, void* DrawUser) {
  HWND Window = static_cast<HWND>(DrawUser);
  // Posted, not sent, so the worker does not wait for the window's thread. The image may be gone
  // when the message arrives; the receiver can test the pointer with IsBmpImage.
  if (Window) PostMessageA(Window, BmpImageRepaintMessage(), 0, reinterpret_cast<LPARAM>(Image));
  return true;
}

// ---- Drawing ----

bool DrawBmpImage(TBmpImage* Image, HDC DC, const RECT* ClipRect, bool OnlyDirty) {
  // Paints in two stages: the frame or composition goes into Display over the background, then
  // Display is copied to the DC. False means that nothing was drawn and a later paint has to try
  // again.
  TBmpImage* I = Valid(Image);
  if (!I || !DC) return false;
  const bool Anim = Animating(I);
  TBmpFrame* F = Anim ? &I->Composed
                      : (I->FrameCount > 0
                             ? &I->Frames[static_cast<size_t>(std::max(I->CurrentIndex.load(), 0))]
                             : nullptr);
  if (!F || (Anim && !I->Composed.Colour.DC)) return false;
  if (!I->HasComposed) {
    TLockScope C(I->CallbackLock, 50);
    if (!C.Held) return false; // the worker is composing: the next paint draws
    if (!I->HasComposed) ShowFrame(I, 0, true);
  } else if (WaitForSingleObject(I->FrameReady, 100) != WAIT_OBJECT_0) {
    return false;
  }
  TLockScope D(I->DrawLock);
  UpdatePlacementLocked(I);
  // Reads and clears the flag in one step, so that a frame the worker finishes meanwhile sets it
  // anew and is not lost.
  if (I->AreaDirty.exchange(false)) AddRectToRegion(I->ImageDirty, I->Area);
  const int32_t W = RectWidth(I->Area), H = RectHeight(I->Area);
  const int32_t BW = I->Bounds.right, BH = I->Bounds.bottom;
  const bool Scaled = W != BW || H != BH;
  int SavedDC = 0;
  RECT L = I->Area; // what is drawn, in image coordinates
  // When scaled, the whole area is drawn and the DC's clip region limits the output. Unscaled, the
  // rectangle L itself is cut down, which also limits the work in Display.
  if (ClipRect && Scaled) {
    SavedDC = SaveDC(DC);
    IntersectClipRectR(DC, *ClipRect);
  } else if (ClipRect) {
    ImageToLocalRect(I, *ClipRect, L);
    IntersectRects(L, I->Area, L);
  }
  if (IsRectValid(L)) {
    const HPALETTE Palette = F->Colour.Palette;
    const HPALETTE OldDisplay = SelectPaletteRealize(I->Display.DC, Palette, true);
    const HPALETTE OldDC = SelectPaletteRealize(DC, Palette, false);
    const bool Recompose = !OnlyDirty || RegionTouchesRect(I->ImageDirty, L) ||
                           RegionTouchesRect(I->BackgroundDirty, L);
    if (Recompose) {
      // Without the callback lock the frame may be changing: the display
      // keeps its last picture and the dirty regions stay for the next paint.
      TLockScope C(I->CallbackLock, 50);
      if (C.Held) {
        if (I->Background.DC)
          BitBlt(I->Display.DC, L.left, L.top, RectWidth(L), RectHeight(L), I->Background.DC,
                 L.left, L.top, SRCCOPY);
        const bool Rendered = !Anim && RenderFrameOnDemand(*F);
        int32_t FW, FH;
        GetFrameSize(*F, FW, FH);
        const int32_t FX = Anim ? 0 : F->X, FY = Anim ? 0 : F->Y;
        if (Scaled && I->Tile) {
          TileBlitCore(F->Colour.DC, F->Mask.Bitmap ? F->Mask.DC : nullptr, I->Display.DC, &L,
                       &I->Area, 0, 0, FW, FH);
        } else if (Scaled && BW > 0 && BH > 0) {
          // Both edges are scaled and the size is their difference, so frames that touch in the
          // image still touch on screen. With an image width of 100 shown at 150, a frame at 10 of
          // width 20 runs from 15 to 45.
          const int32_t X0 = MulDivRound(FX, W, BW), Y0 = MulDivRound(FY, H, BH);
          const int32_t X1 = MulDivRound(FX + FW, W, BW), Y1 = MulDivRound(FY + FH, H, BH);
          StretchMemBitmap(I->Display.DC, *F, 0, 0, FW, FH, X0, Y0, X1 - X0, Y1 - Y0, HALFTONE);
        } else {
          RECT FR;
          SetRectBounds(FX, FY, FW, FH, FR);
          DrawBmpFrameClipped(I->Display.DC, *F, &L, &FR, 0, 0);
        }
        GdiFlush();
        // Only the part just drawn becomes clean; the rest of the regions waits for a paint that
        // covers it.
        SubtractRectFromRegion(I->ImageDirty, L);
        SubtractRectFromRegion(I->BackgroundDirty, L);
        if (Rendered) ReleaseRenderedFrame(*F);
        if (I->OnAfterDraw) I->OnAfterDraw(I, I->Display.DC, I->AfterDrawUser);
      }
    }
    // Runs even when nothing was recomposed, so the window gets the last picture held in Display.
    BitBlt(DC, I->Placement.left + L.left, I->Placement.top + L.top, RectWidth(L), RectHeight(L),
           I->Display.DC, L.left, L.top, SRCCOPY);
    if (OldDisplay) SelectPalette(I->Display.DC, OldDisplay, TRUE);
    if (OldDC) SelectPalette(DC, OldDC, TRUE);
  }
  if (SavedDC) RestoreDC(DC, SavedDC);
  return true;
}

// Draws one stored frame straight onto the DC, past the composition and the display buffer. Y
// comes before X in the parameters, unlike in DrawBmpImageFrame.
bool DrawBmpFrameOnto(TBmpImage* Image, int32_t N, HDC DC, TBmpFrameSelectedProc Proc,
                      TFrameDrawResult* Result, int32_t Y, int32_t X, const RECT* ClipRect) {
  if (Result) *Result = TFrameDrawResult{};
  TBmpImage* I = Valid(Image);
  TBmpFrame* F = BmpImageFrame(I, N);
  if (!F || !DC) return false;
  const bool Rendered = RenderFrameOnDemand(*F);
  RECT R;
  GetBmpFrameRect(*F, R);
  OffsetRectBy(R, X, Y, R);
  const HPALETTE Old = SelectPaletteRealize(DC, F->Colour.Palette, false);
  RECT Drawn = {};
  BlitClipped(F->Colour.DC, F->Mask.Bitmap ? F->Mask.DC : nullptr, DC, ClipRect, &R, &Drawn, 0, 0);
  // Called while the frame's bitmaps still exist and its palette is selected; a frame rendered on
  // demand is released just after.
  if (Proc) Proc(I, F);
  if (Old) SelectPalette(DC, Old, TRUE);
  if (Rendered) ReleaseRenderedFrame(*F);
  if (Result) *Result = TFrameDrawResult{F, Drawn};
  return true;
}

bool DrawBmpImageFrame(TBmpImage* Image, int32_t N, HDC DC, const RECT* ClipRect, int32_t X,
                       int32_t Y) {
  return DrawBmpFrameOnto(Image, N, DC, nullptr, nullptr, Y, X, ClipRect);
}

void DrawMemBitmapAt(const TMemBitmap& Bitmap, HDC DC, const RECT* ClipRect, int32_t X, int32_t Y) {
  if (!DC || !Bitmap.DC) return;
  RECT R;
  SetRectBounds(X, Y, Bitmap.Info.bmWidth, Bitmap.Info.bmHeight, R);
  const HPALETTE Old = SelectPaletteRealize(DC, Bitmap.Palette, false);
  BlitClipped(Bitmap.DC, nullptr, DC, ClipRect, &R, nullptr, 0, 0);
  if (Old) SelectPalette(DC, Old, TRUE);
}

void DrawFrameMaskedAt(const TBmpFrame& Frame, HDC DC, const RECT* ClipRect, int32_t X, int32_t Y) {
  if (!DC || !Frame.Colour.DC) return;
  RECT R;
  SetRectBounds(X, Y, Frame.Colour.Info.bmWidth, Frame.Colour.Info.bmHeight, R);
  const HPALETTE Old = SelectPaletteRealize(DC, Frame.Colour.Palette, false);
  BlitClipped(Frame.Colour.DC, Frame.Mask.Bitmap ? Frame.Mask.DC : nullptr, DC, ClipRect, &R,
              nullptr, 0, 0);
  if (Old) SelectPalette(DC, Old, TRUE);
}

// True only if this call rendered the frame, and then the caller must release it. A frame that
// already has a bitmap gives false, so nested users do not free what another still needs.
bool RenderFrameOnDemand(TBmpFrame& Frame) {
  if (Frame.Colour.Bitmap || !Frame.RenderProc) return false;
  Frame.RenderProc(Frame);
  Frame.Rendered = true;
  return true;
}

void ReleaseRenderedFrame(TBmpFrame& Frame) {
  // Frames that own a loaded bitmap never had Rendered set here and keep their pixels.
  if (!Frame.Rendered) return;
  FreeMemBitmap(Frame.Colour);
  FreeMemBitmap(Frame.Mask);
  Frame.Rendered = false;
}

// ---- Names of the uninstaller's windows ----

int32_t GetBmpImageFrameCount(TBmpImage* Image) {
  return BmpImageFrameCount(Image);
}

int32_t GetBmpImageCurrentFrame(TBmpImage* Image) {
  TBmpImage* I = Valid(Image);
  // -1 without a worker thread, and also once the worker has left its loop.
  return I && I->Thread ? I->CurrentIndex.load() : -1;
}

void GetBmpImageDrawnRect(TBmpImage* Image, RECT& Rect) {
  ClearRect(Rect);
  if (TBmpImage* I = Valid(Image)) Rect = I->Placement;
}

void GetBmpImageFramesRect(TBmpImage* Image, RECT& Rect) {
  ClearRect(Rect);
  if (TBmpImage* I = Valid(Image)) Rect = I->FrameBounds;
}

TBmpFrame* InsertBmpImageFrame(TBmpImage* Image, int32_t& Index) {
  return AddBmpImageFrame(Image, Index);
}

void FinishBmpImageLoad(TBmpImage* Image) {
  RecalcBmpImageBounds(Image);
}

void UpdateBmpImageLayout(TBmpImage* Image) {
  UpdateBmpImagePlacement(Image);
}

void SetBmpImageDisplayRect(TBmpImage* Image, const RECT& Rect) {
  TBmpImage* I = Valid(Image);
  if (!I) return;
  // An inverted rectangle counts as size 0: the image's own size.
  const int32_t W = std::max(RectWidth(Rect), 0), H = std::max(RectHeight(Rect), 0);
  TLockScope D(I->DrawLock);
  // An unchanged rectangle returns early, which spares a layout pass and a possible OnChange call.
  if (I->X == Rect.left && I->Y == Rect.top && I->Width == W && I->Height == H) return;
  I->X = Rect.left, I->Y = Rect.top, I->Width = W, I->Height = H;
  UpdatePlacementLocked(I);
}

HANDLE StartBmpImageAnimation(TBmpImage* Image, TBmpDrawProc Callback, void* UserValue,
                              uint32_t Mode, bool StepByHand) {
  return AnimateBmpImage(Image, Callback, UserValue, Mode, StepByHand);
}
