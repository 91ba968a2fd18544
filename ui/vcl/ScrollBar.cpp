/*
 * Drives a system scroll bar window from fields the object keeps itself, so range, position and
 * page can be set before the window exists and are copied in once it does. Scroll messages enter
 * at WndProc; DoScroll turns the code into a target, lets OnScroll alter it and hands it to
 * SetPosition. That ends in SetParams, where the position is clamped, stored, pushed to the window
 * and reported through OnChange.
 */
#include "ui/vcl/ScrollBar.h"

#include <algorithm>

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
  TabStop = false;
  SetBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
}

void TScrollBar::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  P.ClassName = "SCROLLBAR";
  P.Style |= FKind == sbHorizontal ? SBS_HORZ : SBS_VERT;
}

void TScrollBar::CreateWnd() {
  TWinControl::CreateWnd();
  PushToWindow();
}

void TScrollBar::SetKind(TScrollBarKind Value) {
  if (FKind == Value) return;
  FKind = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TScrollBar::PushToWindow() {
  HWND H = WindowHandle();
  if (!H) return;
  SCROLLINFO SI{};
  SI.cbSize = sizeof(SI);
  SI.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
  SI.nMin = FMin;
  SI.nMax = FMax;
  SI.nPos = FPosition;
  SI.nPage = static_cast<UINT>(FPageSize);
  SetScrollInfo(H, SB_CTL, &SI, TRUE);
}

void TScrollBar::SetParams(int32_t APosition, int32_t AMin, int32_t AMax) {
  if (AMax < AMin) AMax = AMin;
  // Past Max - PageSize + 1 the bar cannot go either.
  const int32_t Top = FPageSize > 0 ? std::max(AMin, AMax - FPageSize + 1) : AMax;
  // A range of 0 to 100 with page 10 ends at 91; a page wider than the range pins the position to
  // AMin.
  APosition = std::clamp(APosition, AMin, Top);
  const bool Changed = APosition != FPosition;
  FMin = AMin;
  FMax = AMax;
  FPosition = APosition;
  PushToWindow();
  // Comes last, so a handler reads the new fields; a changed range that leaves the position alone
  // is not reported.
  if (Changed && OnChange) OnChange(this);
}

void TScrollBar::SetPageSize(int32_t Value) {
  FPageSize = std::max<int32_t>(0, Value);
  // A larger page lowers the top position, so the current one has to be clamped again.
  SetParams(FPosition, FMin, FMax);
}

void TScrollBar::DoScroll(WORD Code) {
  int32_t Pos = FPosition;
  TScrollCode SC = scEndScroll;
  switch (Code) {
  case SB_LINEUP:
    SC = scLineUp;
    Pos -= SmallChange;
    break;
  case SB_LINEDOWN:
    SC = scLineDown;
    Pos += SmallChange;
    break;
  case SB_PAGEUP:
    SC = scPageUp;
    Pos -= LargeChange;
    break;
  case SB_PAGEDOWN:
    SC = scPageDown;
    Pos += LargeChange;
    break;
  case SB_THUMBPOSITION:
  case SB_THUMBTRACK: {
    // The 32-bit track position; the message carries only 16 bits.
    SCROLLINFO SI{};
    SI.cbSize = sizeof(SI);
    SI.fMask = SIF_TRACKPOS;
    if (GetScrollInfo(WindowHandle(), SB_CTL, &SI)) Pos = SI.nTrackPos;
    SC = Code == SB_THUMBTRACK ? scTrack : scPosition;
    break;
  }
  case SB_TOP:
    SC = scTop;
    Pos = FMin;
    break;
  case SB_BOTTOM:
    SC = scBottom;
    Pos = FMax;
    break;
  default: break;
  }
  const int32_t Top = FPageSize > 0 ? std::max(FMin, FMax - FPageSize + 1) : FMax;
  // The handler gets a reachable position, and whatever it writes back is clamped again in
  // SetPosition.
  Pos = std::clamp(Pos, FMin, Top);
  if (OnScroll) OnScroll(this, SC, Pos);
  SetPosition(Pos);
}

void TScrollBar::WndProc(TMessage& M) {
  if (M.Msg == CN_HSCROLL || M.Msg == CN_VSCROLL) {
    DoScroll(LOWORD(M.WParam));
    M.Result = 0;
    return;
  }
  TWinControl::WndProc(M);
}
