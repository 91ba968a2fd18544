/*
 * Wraps two common controls. The progress bar holds its range and position in fields, so they can
 * be set before the window exists; CreateWnd pushes them into each new window, and the setters
 * pass later changes on.
 */
#include "ui/vcl/Progress.h"

#include <commctrl.h>

#include <algorithm>

// ---- Progress bar ----

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 150, 16);
}

void TProgressBar::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  P.ClassName = PROGRESS_CLASSA;
}

void TProgressBar::CreateWnd() {
  TWinControl::CreateWnd();
  PushRange();
}

void TProgressBar::PushRange() {
  HWND H = WindowHandle();
  if (!H) return;
  // The range goes first, because the control limits a position to the range it has at that
  // moment.
  SendMessageA(H, PBM_SETRANGE32, static_cast<WPARAM>(FMin), static_cast<LPARAM>(FMax));
  SendMessageA(H, PBM_SETPOS, static_cast<WPARAM>(FPosition), 0);
}

void TProgressBar::SetMin(int32_t Value) {
  FMin = Value;
  // The maximum rises before the clamp, which needs ordered bounds: from 0 to 100, SetMin(120)
  // makes minimum, maximum and position all 120.
  FMax = std::max(FMax, FMin);
  FPosition = std::clamp(FPosition, FMin, FMax);
  PushRange();
}

void TProgressBar::SetMax(int32_t Value) {
  FMax = std::max(Value, FMin);
  FPosition = std::clamp(FPosition, FMin, FMax);
  PushRange();
}

void TProgressBar::SetPosition(int32_t Value) {
  FPosition = std::clamp(Value, FMin, FMax);
  if (HWND H = WindowHandle()) SendMessageA(H, PBM_SETPOS, static_cast<WPARAM>(FPosition), 0);
}

// ---- Animation ----

TAnimate::TAnimate(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 100, 80);
  SetVisible(false);
}

void TAnimate::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  P.ClassName = ANIMATE_CLASSA;
  P.Style |= ACS_TRANSPARENT;
}

void TAnimate::SetActive(bool Value) {
  if (!Value) {
    Stop();
    return;
  }
  // No clip is ever opened, so there is nothing to play.
  FActive = false;
}

void TAnimate::Stop() {
  // Counts calls made without a window too.
  ++FStops;
  FActive = false;
  if (HWND H = WindowHandle()) SendMessageA(H, ACM_STOP, 0, 0);
}
