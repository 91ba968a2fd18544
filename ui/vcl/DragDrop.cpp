// Internal drag and drop between the controls of this library: one drag
// at a time, on the user-interface thread. The source holds the mouse
// capture from the press on; the target is the control under the mouse.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "ui/vcl/Controls.h"

namespace {

struct TDragState {
  TWeak<TControl> Source;
  TWeak<TControl> Target;
  TDragObject Object;
  HWND Window = nullptr; // the source's window, holding the capture
  POINT Start{};         // screen point of the press
  int32_t Threshold = 0;
  bool Pending = false; // waiting for the threshold
  bool Active = false;  // running
  bool Accepted = false;
  bool Releasing = false; // our own ReleaseCapture
  TCursor Cursor = crNoDrop;
};
TDragState Drag;
// The press being handled: a drag begun from it starts at its point, not
// where the mouse is by the time the message is read.
POINT PressPoint{};
bool PressKnown = false;

// Two cursors made once: an arrow with one sheet, or with two.
HCURSOR MakeDragCursor(bool Multiple) {
  // 32x32 masks, 4 bytes a row, most significant bit first. AND 1 keeps
  // the screen; AND 0 with XOR 1 is white, XOR 0 black.
  uint8_t AndMask[128], XorMask[128];
  std::memset(AndMask, 0xFF, sizeof AndMask);
  std::memset(XorMask, 0, sizeof XorMask);
  auto Put = [&](int X, int Y, bool White) {
    if (X < 0 || X > 31 || Y < 0 || Y > 31) return;
    const int Byte = Y * 4 + X / 8;
    const uint8_t Bit = static_cast<uint8_t>(0x80 >> (X % 8));
    AndMask[Byte] = static_cast<uint8_t>(AndMask[Byte] & ~Bit);
    if (White)
      XorMask[Byte] = static_cast<uint8_t>(XorMask[Byte] | Bit);
    else
      XorMask[Byte] = static_cast<uint8_t>(XorMask[Byte] & ~Bit);
  };
  for (int Y = 0; Y < 12; ++Y)
    for (int X = 0; X <= Y; ++X) Put(X, Y, X != 0 && X != Y && Y != 11);
  auto Sheet = [&](int L, int T) {
    for (int Y = T; Y < T + 10; ++Y)
      for (int X = L; X < L + 12; ++X) Put(X, Y, X != L && X != L + 11 && Y != T && Y != T + 9);
  };
  if (Multiple) Sheet(13, 15);
  Sheet(9, 19);
  return CreateCursor(VclInstance(), 0, 0, 32, 32, AndMask, XorMask);
}

void ShowCursor(TCursor C) {
  Drag.Cursor = C;
  SetCursor(CursorHandle(C));
}

void ReleaseDragCapture() {
  if (Drag.Window && GetCapture() == Drag.Window) {
    Drag.Releasing = true;
    ReleaseCapture();
    Drag.Releasing = false;
  }
}

void LeaveTarget() {
  if (TControl* T = Drag.Target.Get()) {
    Drag.Target = nullptr;
    T->DragLeaveTarget();
  }
}

// Where the mouse is now (screen): the target under it is asked.
void MoveTo(POINT P) {
  TControl* Source = Drag.Source.Get();
  if (!Source) return;
  TControl* T = FindControl(WindowFromPoint(P));
  if (T && (!T->Enabled() || !T->WindowHandle())) T = nullptr;
  if (T != Drag.Target.Get()) LeaveTarget();
  bool Accept = false;
  if (T) {
    Drag.Target = T;
    POINT C = P;
    ScreenToClient(T->WindowHandle(), &C);
    T->DragOverTarget(Source, C.x, C.y, Accept);
  }
  Drag.Accepted = Accept && Drag.Target.Get();
  if (Drag.Active) ShowCursor(Drag.Accepted ? Drag.Object.DragCursor : crNoDrop);
}

void StartNow() {
  TControl* Source = Drag.Source.Get();
  Drag.Pending = false;
  Drag.Active = true;
  Drag.Object = TDragObject{};
  Drag.Object.Control = Source;
  Source->DragStarting(Drag.Object);
  if (!Drag.Source.Get()) return;
  if (Source->OnStartDrag) {
    TStartDragEvent E = Source->OnStartDrag;
    E(Source, Drag.Object);
  }
  if (Drag.Object.Multiple && Drag.Object.DragCursor == crDrag)
    Drag.Object.DragCursor = crMultiDrag;
}

// Ends the drag: on the accepting target when Drop, else cancelled.
void Finish(bool Drop, POINT P) {
  TWeak<TControl> Source = Drag.Source;
  const bool WasActive = Drag.Active;
  if (WasActive && Drop) MoveTo(P); // the target at the release point
  TWeak<TControl> Target = Drop && Drag.Accepted ? Drag.Target : TWeak<TControl>();
  const HWND W = Drag.Window;
  Drag.Pending = Drag.Active = false;
  Drag.Accepted = false;
  LeaveTarget();
  ReleaseDragCapture();
  Drag.Window = nullptr;
  Drag.Source = nullptr;
  Drag.Cursor = crNoDrop;
  if (W) SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  if (!WasActive) {
    if (TControl* S = Source.Get()) S->DragFinished(false);
    return;
  }
  int32_t X = 0, Y = 0;
  if (TControl* T = Target.Get()) {
    POINT C = P;
    ScreenToClient(T->WindowHandle(), &C);
    X = C.x;
    Y = C.y;
    T->DragDropTarget(Source.Get(), X, Y);
  }
  if (TControl* S = Source.Get()) {
    S->DragFinished(Target.Get() != nullptr);
    if (S->OnEndDrag) {
      TEndDragEvent E = S->OnEndDrag;
      E(S, Target.Get(), X, Y);
    }
  }
}

POINT ScreenPoint(HWND W, LPARAM L) {
  POINT P{static_cast<int16_t>(LOWORD(L)), static_cast<int16_t>(HIWORD(L))};
  ClientToScreen(W, &P);
  return P;
}

} // namespace

HCURSOR DragCursorHandle(TCursor Cursor) {
  static HCURSOR One = MakeDragCursor(false);
  static HCURSOR Many = MakeDragCursor(true);
  return Cursor == crMultiDrag ? Many : One;
}

TDragObject* CurrentDrag() {
  return Drag.Active ? &Drag.Object : nullptr;
}

TCursor CurrentDragCursor() {
  return Drag.Active ? Drag.Cursor : crDefault;
}

void TControl::BeginDrag(bool Immediate, int32_t Threshold) {
  if (Drag.Pending || Drag.Active) return;
  HWND W = Handle();
  if (!W) return;
  Drag = TDragState{};
  Drag.Source = this;
  Drag.Window = W;
  if (PressKnown)
    Drag.Start = PressPoint;
  else
    GetCursorPos(&Drag.Start);
  PressKnown = false;
  Drag.Threshold = Threshold >= 0 ? Threshold : GetSystemMetrics(SM_CXDRAG);
  Drag.Pending = true;
  SetCapture(W);
  if (Immediate) {
    StartNow();
    if (Drag.Active) MoveTo(Drag.Start);
  }
}

bool TControl::Dragging() const {
  return (Drag.Pending || Drag.Active) && Drag.Source.Get() == this;
}

void TControl::EndDrag(bool Drop) {
  if (!Dragging()) return;
  POINT P;
  GetCursorPos(&P);
  Finish(Drop, P);
}

void TControl::DragOverTarget(TObject* Source, int32_t X, int32_t Y, bool& Accept) {
  Accept = static_cast<bool>(OnDragOver);
  if (OnDragOver) {
    TDragOverEvent E = OnDragOver;
    E(this, Source, X, Y, Accept);
  }
}

void TControl::DragDropTarget(TObject* Source, int32_t X, int32_t Y) {
  if (OnDragDrop) {
    TDragDropEvent E = OnDragDrop;
    E(this, Source, X, Y);
  }
}

// Messages a drag takes before the control sees them: true when handled.
bool DragFilterMessage(TControl* C, UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result) {
  if (Msg == WM_LBUTTONDOWN && C->WindowHandle()) {
    PressPoint = ScreenPoint(C->WindowHandle(), LParam);
    PressKnown = true;
  } else if (Msg == WM_LBUTTONUP) {
    PressKnown = false;
  }
  if (!Drag.Pending && !Drag.Active) return false;
  if (!Drag.Source.Get()) {
    Drag.Pending = Drag.Active = false;
    return false;
  }
  const bool FromSource = C->WindowHandle() == Drag.Window;
  switch (Msg) {
  case WM_MOUSEMOVE: {
    if (!FromSource) return false;
    const POINT P = ScreenPoint(Drag.Window, LParam);
    if (!(WParam & MK_LBUTTON) && !Drag.Active) {
      Finish(false, P);
      return false;
    }
    if (Drag.Pending) {
      if (std::abs(P.x - Drag.Start.x) <= Drag.Threshold &&
          std::abs(P.y - Drag.Start.y) <= Drag.Threshold)
        return true;
      StartNow();
      if (!Drag.Active) return true;
    }
    MoveTo(P);
    return true;
  }
  case WM_LBUTTONUP: {
    if (!FromSource) return false;
    const bool WasActive = Drag.Active;
    Finish(true, ScreenPoint(Drag.Window, LParam));
    // Before the threshold the release is the control's own (a click).
    return WasActive;
  }
  case WM_KEYDOWN:
    if (WParam != VK_ESCAPE) return false;
    {
      POINT P;
      GetCursorPos(&P);
      Finish(false, P);
    }
    return true;
  case WM_CANCELMODE:
  case WM_CAPTURECHANGED:
    if (!FromSource || Drag.Releasing) return false;
    if (Msg == WM_CAPTURECHANGED && reinterpret_cast<HWND>(LParam) == Drag.Window) return false;
    {
      POINT P;
      GetCursorPos(&P);
      Finish(false, P);
    }
    return false;
  case WM_SETCURSOR:
    if (!Drag.Active) return false;
    SetCursor(CursorHandle(Drag.Cursor));
    Result = TRUE;
    return true;
  default: return false;
  }
}
