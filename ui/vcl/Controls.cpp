/*
 * Ties control objects to their windows and gives windowless controls a place on a parent's
 * window. Messages enter through VclWindowProc for the library's own class and SubclassWndProc for
 * system classes, pass TControl::Dispatch, which offers them to a running drag and catches
 * exceptions, and reach the virtual WndProc; what is left goes to DefaultHandler. TWinControl
 * passes mouse messages down to windowless children and returns notices to the child that caused
 * them. Bounds, caption, font and colour live in fields, so a window can be made late, or
 * destroyed and made again. Windows are created on the UI thread, parent before child.
 */
#include "ui/vcl/Controls.h"

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <mutex>
#include <unordered_map>

#include "gfx/WinTypes.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Menus.h"

namespace {

constexpr char OwnClassName[] = "ZudVclWindow";
// 0 until SetUiThread has run; until then OnUiThread says yes on whichever thread asks.
DWORD UiThreadId = 0;
// The control whose CreateWindowExA call is running on this thread. It lets messages find their
// object before the window is linked to it.
thread_local TControl* Creating = nullptr;

// The object of each window of this library, kept in the process: a window
// property costs a round trip to Wine's server on every look-up. Entries go
// when the window does (WM_NCDESTROY) or leaves its object.
std::mutex ObjectsLock;
std::unordered_map<HWND, TControl*> Objects;
// The system procedure of each subclassed window, for the messages that
// come after its object has let go of it.
std::unordered_map<HWND, WNDPROC> OldProcs;

void PutObject(HWND Window, TControl* C) {
  std::lock_guard<std::mutex> L(ObjectsLock);
  Objects[Window] = C;
}

// Dropping a window that has no entry does nothing, so DestroyHandle and WM_NCDESTROY may both do
// it.
void DropObject(HWND Window) {
  std::lock_guard<std::mutex> L(ObjectsLock);
  Objects.erase(Window);
}

WNDPROC OldProcOf(HWND Window) {
  // The lock covers the look-up alone. The caller runs the procedure after its release, since that
  // procedure can come back into this code and the mutex is not recursive.
  std::lock_guard<std::mutex> L(ObjectsLock);
  auto It = OldProcs.find(Window);
  return It == OldProcs.end() ? nullptr : It->second;
}

} // namespace

// ---- Threads and instance ----

bool OnUiThread() {
  return UiThreadId == 0 || GetCurrentThreadId() == UiThreadId;
}

void SetUiThread() {
  UiThreadId = GetCurrentThreadId();
}

HINSTANCE VclInstance() {
  return GetModuleHandleA(nullptr);
}

bool IsAccel(char Key, const Str& Caption) {
  std::string_view V = Caption.View();
  // Ends one short of the text, because a '&' counts only with a character after it. The first
  // single '&' decides and "&&" is skipped as a literal: "Save && &Exit" matches e, not s.
  for (size_t I = 0; I + 1 < V.size(); ++I) {
    if (V[I] != '&') continue;
    if (V[I + 1] == '&') {
      ++I;
      continue;
    }
    // The casts keep characters above 127 from reaching tolower as negative numbers, which is
    // undefined.
    return std::tolower(static_cast<unsigned char>(V[I + 1])) ==
           std::tolower(static_cast<unsigned char>(Key));
  }
  return false;
}

TShiftState KeyboardShiftState() {
  TShiftState S = 0;
  // A negative value has the high bit set, which means the key is down.
  if (GetKeyState(VK_SHIFT) < 0) S |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) S |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) S |= ssAlt;
  return S;
}

TShiftState MouseShiftState(WPARAM KeyFlags) {
  TShiftState S = 0;
  if (KeyFlags & MK_SHIFT) S |= ssShift;
  if (KeyFlags & MK_CONTROL) S |= ssCtrl;
  // The message's key flags have no bit for Alt, so the keyboard state is asked.
  if (GetKeyState(VK_MENU) < 0) S |= ssAlt;
  if (KeyFlags & MK_LBUTTON) S |= ssLeft;
  if (KeyFlags & MK_RBUTTON) S |= ssRight;
  if (KeyFlags & MK_MBUTTON) S |= ssMiddle;
  return S;
}

HCURSOR DragCursorHandle(TCursor Cursor); // DragDrop.cpp
bool DragFilterMessage(TControl* C, UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result);

HCURSOR CursorHandle(TCursor Cursor) {
  const char* Id = IDC_ARROW;
  switch (Cursor) {
  // A null cursor given to SetCursor shows none at all.
  case crNone: return nullptr;
  case crDrag:
  case crMultiDrag: return DragCursorHandle(Cursor);
  case crNoDrop: Id = IDC_NO; break;
  case crCross: Id = IDC_CROSS; break;
  case crIBeam: Id = IDC_IBEAM; break;
  case crSizeNESW: Id = IDC_SIZENESW; break;
  case crSizeNS:
  case crVSplit: Id = IDC_SIZENS; break;
  case crSizeNWSE: Id = IDC_SIZENWSE; break;
  case crSizeWE:
  case crHSplit: Id = IDC_SIZEWE; break;
  case crUpArrow: Id = IDC_UPARROW; break;
  case crHourGlass: Id = IDC_WAIT; break;
  case crNo: Id = IDC_NO; break;
  case crAppStart: Id = IDC_APPSTARTING; break;
  case crHelp: Id = IDC_HELP; break;
  case crHandPoint: Id = IDC_HAND; break;
  case crSizeAll: Id = IDC_SIZEALL; break;
  default: break;
  }
  // Values without a case of their own get the arrow. System cursors loaded this way are shared
  // and must not be destroyed by the caller.
  return LoadCursorA(nullptr, Id);
}

namespace {

// The styles that give a window a frame around its client area.
constexpr DWORD FrameStyles = WS_BORDER | WS_DLGFRAME | WS_THICKFRAME;
constexpr DWORD FrameExStyles =
    WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME;

// One remembered answer of AdjustWindowRectEx. Frame is the window around an empty client area, so
// a one-pixel border gives -1, -1, 1, 1.
struct TFrameSize {
  DWORD Style, ExStyle;
  RECT Frame;
};
// The frames asked for so far; the system's settings changing drops them.
std::vector<TFrameSize> KnownFrames;

// The frame a window of these styles gets around an empty client area.
RECT FrameOf(DWORD Style, DWORD ExStyle) {
  for (const TFrameSize& K : KnownFrames)
    if (K.Style == Style && K.ExStyle == ExStyle) return K.Frame;
  RECT F{0, 0, 0, 0};
  // FALSE: no menu bar is counted in the frame.
  AdjustWindowRectEx(&F, Style, FALSE, ExStyle);
  KnownFrames.push_back({Style, ExStyle, F});
  return F;
}

} // namespace

// ---- Window procedures ----

LRESULT CALLBACK VclWindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TControl* C;
  if (Msg == WM_NCCREATE) {
    C = static_cast<TControl*>(reinterpret_cast<CREATESTRUCTA*>(LParam)->lpCreateParams);
    if (C) {
      // CreateHandle passes the object as the creation parameter; from here on it is read back
      // from the window's user data.
      SetWindowLongPtrA(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(C));
      PutObject(Window, C);
      // CreateWindowExA has not returned yet, but handlers that run during creation already need
      // the handle.
      C->FHandle = Window;
    }
  } else {
    C = reinterpret_cast<TControl*>(GetWindowLongPtrA(Window, GWLP_USERDATA));
    // Messages before WM_NCCREATE (WM_GETMINMAXINFO) reach the object
    // being created.
    if (!C && Creating && !Creating->FHandle && Msg != WM_NCDESTROY) {
      C = Creating;
      C->FHandle = Window;
    }
  }
  const LRESULT R =
      C ? C->Dispatch(Msg, WParam, LParam) : DefWindowProcA(Window, Msg, WParam, LParam);
  // The object may be gone after Dispatch, so only the window handle is used here.
  if (Msg == WM_NCDESTROY) DropObject(Window);
  return R;
}

// The object's part of a subclassed window's messages (RefData: the
// object); anything not for a live object goes on to the system class.
LRESULT CALLBACK VclSubclassProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam, UINT_PTR,
                                 DWORD_PTR RefData) {
  auto* C = reinterpret_cast<TControl*>(RefData);
  LRESULT R;
  // An object that has let go of this window gets no more of its messages, even if the table still
  // led here.
  if (C && C->FHandle == Window) {
    R = C->Dispatch(Msg, WParam, LParam);
  } else {
    const WNDPROC Old = OldProcOf(Window);
    R = Old ? CallWindowProcW(Old, Window, Msg, WParam, LParam)
            : DefWindowProcW(Window, Msg, WParam, LParam);
  }
  // This is the window's last message. The entries go after it was passed on, which needed the old
  // procedure, and before the system can give the same handle to a new window.
  if (Msg == WM_NCDESTROY) {
    std::lock_guard<std::mutex> L(ObjectsLock);
    OldProcs.erase(Window);
    Objects.erase(Window);
  }
  return R;
}

namespace {

// The procedure put over a system class's window: a Unicode one, so that
// the control gets its messages as it did under the common controls'
// subclassing. The object comes from the process's own table, without a
// round trip to the window server.
LRESULT CALLBACK SubclassWndProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  return VclSubclassProc(Window, Msg, WParam, LParam, 0,
                         reinterpret_cast<DWORD_PTR>(TControl::FromHandle(Window)));
}

void Subclass(HWND Window) {
  // The value returned may be a conversion handle and not a code address, so it is called through
  // CallWindowProcW.
  const auto Old = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassWndProc)));
  std::lock_guard<std::mutex> L(ObjectsLock);
  OldProcs[Window] = Old;
}

// The object lets go of the window: the system's procedure comes back,
// unless another was put over ours since; that one keeps calling ours,
// which then passes everything on.
void Unsubclass(HWND Window) {
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(Window, GWLP_WNDPROC)) != SubclassWndProc)
    return;
  std::lock_guard<std::mutex> L(ObjectsLock);
  auto It = OldProcs.find(Window);
  if (It == OldProcs.end()) return;
  SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(It->second));
  OldProcs.erase(It);
}

void RegisterOwnClass() {
  static bool Done = false;
  if (Done) return;
  WNDCLASSEXA W{};
  W.cbSize = sizeof W;
  // Without this style the system sends two plain presses and no double-click messages.
  W.style = CS_DBLCLKS;
  // The class has no background brush and no cursor: EraseBackground and the WM_SETCURSOR case
  // supply them.
  W.lpfnWndProc = VclWindowProc;
  W.hInstance = VclInstance();
  W.lpszClassName = OwnClassName;
  RegisterClassExA(&W);
  Done = true;
}

} // namespace

LRESULT TControl::Dispatch(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage M{Msg, WParam, LParam, 0};
  // No exception leaves a window procedure: the application reports it.
  try {
    // A running drag takes the mouse, Esc and the capture's loss first.
    LRESULT R = 0;
    // A message the drag has taken does not reach the control at all.
    if (DragFilterMessage(this, Msg, WParam, LParam, R)) return R;
    WndProc(M);
  } catch (const std::exception& E) {
    if (Application) Application->HandleException(E.what());
  } catch (...) {
    if (Application) Application->HandleException("Unknown exception");
  }
  // M is a local, so the result can be read even when a handler has deleted the control.
  return M.Result;
}

// Finds the control of exactly this window; FindControl also tries the windows above it.
TControl* TControl::FromHandle(HWND Window) {
  if (!Window) return nullptr;
  std::lock_guard<std::mutex> L(ObjectsLock);
  auto It = Objects.find(Window);
  return It == Objects.end() ? nullptr : It->second;
}

TControl* FindControl(HWND Window) {
  while (Window) {
    if (TControl* C = TControl::FromHandle(Window)) return C;
    // Climbs through child windows only, as from the edit inside a combo box to the box. For a
    // top-level window GetParent could return its owner, which does not contain it.
    if (!(GetWindowLongA(Window, GWL_STYLE) & WS_CHILD)) break;
    Window = GetParent(Window);
  }
  return nullptr;
}

TForm* GetParentForm(TControl* Control) {
  while (Control && !dynamic_cast<TForm*>(Control)) Control = Control->Parent();
  // The loop stopped at a form or at null, so the cast needs no further check. A form is its own
  // parent form.
  return static_cast<TForm*>(Control);
}

// ---- TControl ----

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  FFont.OnChange = [this](TObject*) { FontChanged(); };
}

TControl::~TControl() {
  if (FHandle) DestroyHandle();
  if (FBrush) DeleteObject(FBrush);
  if (FParent) {
    // The place is repainted while the parent is still known; a parent that is being destroyed
    // needs no repaint.
    if (FWindowless && FVisible && !FParent->Destroying()) InvalidateInParent();
    FParent->RemoveControl(this);
  }
}

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  if (AParent == this) return;
  // The window belongs to the old parent's window, so it goes and a new one is made below.
  if (FHandle) DestroyHandle();
  if (FParent) {
    // Before RemoveControl, which clears FParent and with it the way to the old place. Old keeps
    // the parent for the layout that follows.
    if (FWindowless && FVisible) InvalidateInParent();
    TWinControl* Old = FParent;
    Old->RemoveControl(this);
    if (FAlign != alNone) Old->Realign();
  }
  if (AParent) {
    AParent->InsertControl(this);
    // Font and colour are taken over before the window is made, so it starts with the new
    // parent's.
    if (FParentFont) SetFontFromParent();
    if (FParentColor) FColor = AParent->Color();
    // A visible control parented to a control that has a window gets one
    // at once; a hidden one when it is shown or asked for.
    if (AParent->HandleAllocated() && FVisible) CreateHandle();
    if (FWindowless && FVisible) InvalidateInParent();
    if (FAlign != alNone) AParent->Realign();
  }
}

void TControl::CreateParams(TCreateParams& Params) {
  // The styles of a plain child. Derived classes call this first and then add theirs; as long as
  // ClassName stays null the library's own class is used.
  Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (FVisible) Params.Style |= WS_VISIBLE;
  if (!FEnabled) Params.Style |= WS_DISABLED;
  if (TabStop) Params.Style |= WS_TABSTOP;
}

HWND TControl::Handle() {
  // Off the UI thread no window is made: the caller gets the existing handle or null.
  if (!FHandle && OnUiThread()) {
    // Windows come top-down: the parent makes its own and its visible
    // children's; a hidden control asked for its window gets it then.
    if (FParent && !FParent->FHandle) FParent->Handle();
    // Asked again because making the parent's window may already have made this one through
    // CreateChildHandles.
    if (!FHandle) CreateHandle();
  }
  return FHandle;
}

void TControl::CreateHandle() {
  if (FHandle || FWindowless || !OnUiThread() || Destroying()) return;
  if (!FIsForm && !FParent) return; // a child without a parent has no window
  // Not an error: the parent's CreateChildHandles makes this window once the parent has its own.
  if (FParent && !FParent->FHandle) return;
  TCreateParams P;
  CreateParams(P);
  if (const auto* W = dynamic_cast<const TWinControl*>(this); W && W->FAcceptFiles)
    P.ExStyle |= WS_EX_ACCEPTFILES;
  FOwnClass = P.ClassName == nullptr;
  if (FOwnClass) RegisterOwnClass();
  HWND ParentWnd = FParent ? FParent->FHandle : P.WndParent;
  if (P.Style & WS_CHILD) {
    P.Style |= WS_CLIPSIBLINGS;
  }
  // Creations nest, as a handler may create another control meanwhile; the outer one is put back
  // afterwards.
  TControl* SavedCreating = Creating;
  Creating = this;
  // For a child window the menu argument carries its control id, by which WM_MEASUREITEM finds the
  // control again.
  HWND W = CreateWindowExA(
      P.ExStyle, FOwnClass ? OwnClassName : P.ClassName, FCaption.c_str(), P.Style, FLeft, FTop,
      FWidth, WindowHeight(), ParentWnd,
      (P.Style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<uintptr_t>(Id())) : nullptr,
      VclInstance(), this);
  Creating = SavedCreating;
  if (!W) {
    // VclWindowProc may have stored a handle during a creation that then failed.
    FHandle = nullptr;
    return;
  }
  FHandle = W;
  ++FHandleCreations;
  if (!FOwnClass) {
    // A window of the library's own class was entered at WM_NCCREATE. For a system class the
    // object goes into the table before the procedure is replaced, so the first message finds it.
    PutObject(W, this);
    Subclass(W);
  }
  // The control fills its own window first, then takes its shape, and the children come last
  // because they need this window as their parent.
  CreateWnd();
  if (!FRegion.empty()) ApplyRegion();
  CreateChildHandles();
}

void TControl::SetRegionRects(const std::vector<RECT>& Rects) {
  if (Rects.empty() && FRegion.empty()) return;
  // Kept in the field so that CreateHandle can shape a later window too. An empty list gives the
  // window its full rectangle back.
  FRegion = Rects;
  ApplyRegion();
}

void TControl::ApplyRegion() {
  if (!FHandle) return;
  HRGN R = nullptr;
  if (!FRegion.empty()) {
    // Starts as an empty region to which each rectangle is added.
    R = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& P : FRegion) {
      HRGN Part = CreateRectRgnIndirect(&P);
      CombineRgn(R, R, Part, RGN_OR);
      DeleteObject(Part);
    }
  }
  // The window owns the region from here on.
  if (!SetWindowRgn(FHandle, R, TRUE) && R) DeleteObject(R);
}

void TControl::CreateWnd() {
  // No redraw is asked for (the last argument is 0): the new window has yet to be painted anyway.
  SendMessageA(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.Handle()), 0);
}

void TControl::DestroyHandle() {
  if (!FHandle) return;
  // Must come before the window goes: overrides ask it for state, as the tab control does for its
  // selected tab.
  SaveWindowState();
  // Children first read back their state too; then the whole tree goes.
  if (auto* W = dynamic_cast<TWinControl*>(this))
    for (TControl* C : W->FControls)
      if (C->FHandle) C->DestroyHandle();
  HWND H = FHandle;
  // The link is cut before DestroyWindow, so the messages sent during destruction go to the
  // system's procedures and not to an object that may be half destroyed.
  if (FOwnClass)
    SetWindowLongPtrA(H, GWLP_USERDATA, 0);
  else
    Unsubclass(H);
  DropObject(H);
  FHandle = nullptr;
  DestroyWindow(H);
}

void TControl::RecreateWnd() {
  // Without a window there is nothing to do: the next creation reads the changed fields.
  if (!FHandle) return;
  DestroyHandle();
  CreateHandle();
}

// Calls WndProc directly, so it works without a window and for windowless controls. Exceptions
// pass through to the caller, as Dispatch is not involved.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage M{Msg, WParam, LParam, 0};
  WndProc(M);
  return M.Result;
}

void TControl::DefaultHandler(TMessage& M) {
  if (!FHandle) return;
  // CM_ and CN_ numbers mean something only within this library; a system procedure could read
  // them as messages of its own.
  if (M.Msg >= CM_BASE && M.Msg < CN_BASE + 0x400) return; // ours: nothing to pass on
  if (FOwnClass) {
    M.Result = DefWindowProcA(FHandle, M.Msg, M.WParam, M.LParam);
    return;
  }
  const WNDPROC Old = OldProcOf(FHandle);
  M.Result = Old ? CallWindowProcW(Old, FHandle, M.Msg, M.WParam, M.LParam)
                 : DefWindowProcW(FHandle, M.Msg, M.WParam, M.LParam);
}

HBRUSH TControl::ColorBrush() {
  // The brush is made again only after a colour change. The control owns it, so callers must not
  // delete what they get.
  if (!FBrush || FBrushColor != FColor) {
    if (FBrush) DeleteObject(FBrush);
    FBrush = CreateSolidBrush(ColorToRGB(FColor));
    FBrushColor = FColor;
  }
  return FBrush;
}

bool TControl::EraseBackground(HDC DC) {
  RECT R = ClientRect();
  FillRect(DC, &R, ColorBrush());
  return true;
}

void TControl::WndProc(TMessage& M) {
  switch (M.Msg) {
  case WM_PAINT:
    // A system control paints itself through its own procedure, so this branch is for the
    // library's own class.
    if (FOwnClass) {
      PAINTSTRUCT PS;
      HDC DC = BeginPaint(FHandle, &PS);
      FCanvas.Handle = DC;
      FCanvas.Font.Assign(FFont);
      Paint();
      FCanvas.Handle = nullptr;
      // After Paint, so the windowless children lie on top of their parent's drawing.
      if (auto* W = dynamic_cast<TWinControl*>(this)) W->PaintWindowlessChildren(DC);
      EndPaint(FHandle, &PS);
      return;
    }
    break;
  case WM_PRINTCLIENT:
    // Paints into the given DC (tests check painters on memory bitmaps).
    if (FOwnClass) {
      // This can arrive while the canvas is in use, so the handle it had is put back and not
      // cleared.
      HDC Saved = FCanvas.Handle;
      FCanvas.Handle = reinterpret_cast<HDC>(M.WParam);
      FCanvas.Font.Assign(FFont);
      if (M.LParam & PRF_ERASEBKGND) EraseBackground(FCanvas.Handle);
      Paint();
      FCanvas.Handle = Saved;
      if (auto* W = dynamic_cast<TWinControl*>(this))
        W->PaintWindowlessChildren(reinterpret_cast<HDC>(M.WParam));
      return;
    }
    break;
  case WM_ERASEBKGND:
    if (FOwnClass) {
      M.Result = EraseBackground(reinterpret_cast<HDC>(M.WParam)) ? 1 : 0;
      return;
    }
    break;
  case WM_SETTINGCHANGE:
  case WM_THEMECHANGED:
    // Frames may have changed their sizes.
    KnownFrames.clear();
    break;
  case WM_SETCURSOR:
    // A child passes this message up to its parents. The first parameter names the window under
    // the mouse, so a parent does not set its own cursor for a child.
    if (reinterpret_cast<HWND>(M.WParam) == FHandle && LOWORD(M.LParam) == HTCLIENT) {
      // A cursor set for the whole screen goes before the control's own. A system control left on
      // the default keeps its class's cursor, such as an edit's I-beam.
      TCursor C = Screen && Screen->Cursor() != crDefault ? Screen->Cursor() : Cursor;
      if (C != crDefault || FOwnClass) {
        ::SetCursor(CursorHandle(C == crDefault ? crArrow : C));
        M.Result = 1;
        return;
      }
    }
    break;
  case WM_LBUTTONDOWN:
  case WM_RBUTTONDOWN:
  case WM_MBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
  case WM_RBUTTONDBLCLK:
  case WM_MBUTTONDBLCLK: {
    if (Application) Application->CancelHint();
    const TMouseButton B = M.Msg == WM_LBUTTONDOWN || M.Msg == WM_LBUTTONDBLCLK   ? mbLeft
                           : M.Msg == WM_RBUTTONDOWN || M.Msg == WM_RBUTTONDBLCLK ? mbRight
                                                                                  : mbMiddle;
    const bool Dbl =
        M.Msg == WM_LBUTTONDBLCLK || M.Msg == WM_RBUTTONDBLCLK || M.Msg == WM_MBUTTONDBLCLK;
    // Handlers may delete the control, so it is tested after each call before a member is used
    // again.
    TWeak<TControl> Self(this);
    if (FOwnClass && B == mbLeft) {
      if (TabStop && FHandle && CanFocus()) ::SetFocus(FHandle);
      // With the mouse captured, the release arrives even when it happens outside the control;
      // FPressed remembers that the press began here.
      if (HWND Capture = MouseWindow()) SetCapture(Capture);
      FPressed = true;
    }
    MouseDown(B, MouseShiftState(M.WParam) | (Dbl ? ssDouble : 0),
              static_cast<int16_t>(LOWORD(M.LParam)), static_cast<int16_t>(HIWORD(M.LParam)));
    if (!Self) return;
    if (Dbl && B == mbLeft && OnDblClick && !FDblClickByNotify) {
      TNotifyEvent H = OnDblClick;
      H(this);
      if (!Self) return;
    }
    // A system control still needs the press for its own work, such as placing the caret.
    if (FOwnClass) return;
    break;
  }
  case WM_LBUTTONUP:
  case WM_RBUTTONUP:
  case WM_MBUTTONUP: {
    const TMouseButton B = M.Msg == WM_LBUTTONUP   ? mbLeft
                           : M.Msg == WM_RBUTTONUP ? mbRight
                                                   : mbMiddle;
    // The halves are signed: with the mouse captured and left of the control, 65531 must read as
    // -5.
    const int32_t X = static_cast<int16_t>(LOWORD(M.LParam)),
                  Y = static_cast<int16_t>(HIWORD(M.LParam));
    TWeak<TControl> Self(this);
    // Read before FPressed is cleared, since the click is decided further down.
    const bool WasPressed = FPressed && B == mbLeft;
    if (B == mbLeft) {
      FPressed = false;
      // The capture goes before handlers run, so a dialog or menu they open gets the mouse.
      if (FOwnClass && MouseWindow() && GetCapture() == MouseWindow()) ReleaseCapture();
    }
    MouseUp(B, MouseShiftState(M.WParam), X, Y);
    if (!Self) return;
    // A click needs press and release on the same control: with a width of 23, a release at X 22
    // clicks and one at 23 does not.
    if (WasPressed && ClicksOnMouseUp() && X >= 0 && Y >= 0 && X < FWidth && Y < FHeight) Click();
    if (!Self) return;
    // The right button's release goes on to the default procedure, which makes WM_CONTEXTMENU out
    // of it.
    if (FOwnClass && B != mbRight) return;
    break;
  }
  case WM_MOUSEMOVE: {
    const int32_t X = static_cast<int16_t>(LOWORD(M.LParam)),
                  Y = static_cast<int16_t>(HIWORD(M.LParam));
    if (Application) Application->NoteMouseMove(this, X, Y);
    MouseMove(MouseShiftState(M.WParam), X, Y);
    if (FOwnClass) return;
    break;
  }
  case WM_MOUSELEAVE:
    if (Application) Application->NoteMouseLeave(this);
    break;
  case CM_MOUSEENTER: FMouseInside = true; return;
  case CM_MOUSELEAVE: FMouseInside = false; return;
  case WM_CONTEXTMENU: {
    TPopupMenu* P = FPopupMenu.Get();
    if (P && P->AutoPopup) {
      POINT Pt{static_cast<int16_t>(LOWORD(M.LParam)), static_cast<int16_t>(HIWORD(M.LParam))};
      // Both coordinates are -1 when the menu was asked for by keyboard; it then opens at the
      // control's top left corner.
      if (Pt.x == -1 && Pt.y == -1) Pt = ClientToScreen({0, 0});
      P->SetPopupComponent(this);
      P->Popup(Pt.x, Pt.y);
      M.Result = 1;
      return;
    }
    break;
  }
  case WM_KEYDOWN:
  case WM_SYSKEYDOWN: {
    WORD Key = static_cast<WORD>(M.WParam);
    TWeak<TControl> Self(this);
    // Key is passed by reference: a handler that sets it to 0 swallows the key, and another value
    // goes on to the system in its place.
    KeyDown(Key, KeyboardShiftState());
    if (!Self || Key == 0) return;
    M.WParam = Key;
    break;
  }
  case WM_KEYUP:
  case WM_SYSKEYUP: {
    WORD Key = static_cast<WORD>(M.WParam);
    TWeak<TControl> Self(this);
    KeyUp(Key, KeyboardShiftState());
    if (!Self || Key == 0) return;
    M.WParam = Key;
    break;
  }
  case WM_CHAR: {
    char Key = static_cast<char>(M.WParam);
    TWeak<TControl> Self(this);
    KeyPress(Key);
    if (!Self || Key == 0) return;
    // The cast keeps a character above 127 from being sign-extended: 0xE9 must go on as 0xE9.
    M.WParam = static_cast<unsigned char>(Key);
    break;
  }
  case WM_SETFOCUS: {
    TForm* F = GetParentForm(this);
    // The form remembers which control has the focus; a form that gets the focus itself is not
    // entered as its own active control.
    if (F && F != this) F->SetActiveControl(this);
    if (Screen) Screen->FActiveControl = this;
    if (OnEnter) {
      TNotifyEvent H = OnEnter;
      H(this);
    }
    break;
  }
  case WM_KILLFOCUS:
    if (OnExit) {
      TNotifyEvent H = OnExit;
      H(this);
    }
    break;
  case WM_WINDOWPOSCHANGED:
    // The default procedure comes first, as it sends the size and move messages; after that the
    // fields are read back from the window.
    DefaultHandler(M);
    UpdateBoundsFromWindow();
    return;
  case WM_NCDESTROY:
    // Reached with the object still linked when something other than DestroyHandle destroyed the
    // window. The default handling needs FHandle and the old procedure, so both are dropped after
    // it.
    DefaultHandler(M);
    if (!FOwnClass) Unsubclass(FHandle);
    DropObject(FHandle);
    FHandle = nullptr;
    return;
  case CN_CTLCOLOREDIT:
  case CN_CTLCOLORSTATIC:
  case CN_CTLCOLORLISTBOX:
  case CN_CTLCOLORBTN: {
    HDC DC = reinterpret_cast<HDC>(M.WParam);
    // The child's window is painted with these settings and the returned brush, which stays the
    // control's own.
    SetTextColor(DC, ColorToRGB(FFont.Color()));
    SetBkColor(DC, ColorToRGB(FColor));
    M.Result = reinterpret_cast<LRESULT>(ColorBrush());
    return;
  }
  default: break;
  }
  DefaultHandler(M);
}

void TControl::UpdateBoundsFromWindow() {
  if (!FHandle || FInBoundsUpdate) return;
  RECT R;
  GetWindowRect(FHandle, &R);
  // GetWindowRect answers in screen coordinates; a child's fields count from the client area of
  // its parent.
  if (FParent && FParent->FHandle)
    MapWindowPoints(HWND_DESKTOP, FParent->FHandle, reinterpret_cast<POINT*>(&R), 2);
  else if (HWND P = GetParent(FHandle); P && (GetWindowLongA(FHandle, GWL_STYLE) & WS_CHILD))
    MapWindowPoints(HWND_DESKTOP, P, reinterpret_cast<POINT*>(&R), 2);
  if (IsIconic(FHandle)) return;
  const bool Sized = R.right - R.left != FWidth || R.bottom - R.top != FHeight;
  const bool Moved = R.left != FLeft || R.top != FTop;
  if (!Sized && !Moved) return;
  FLeft = R.left;
  FTop = R.top;
  FWidth = R.right - R.left;
  FHeight = R.bottom - R.top;
  if (Sized) {
    if (auto* W = dynamic_cast<TWinControl*>(this)) W->Realign();
    Resize();
  }
  // A parent that is just placing its children is not asked to begin again.
  if (FParent && FAlign != alNone && !FParent->FAligning) FParent->ChildChanged(this);
}

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  const bool Sized = AWidth != FWidth || AHeight != FHeight;
  const bool Moved = ALeft != FLeft || ATop != FTop;
  if (!Sized && !Moved) return;
  // Taken before the fields change, so that the place a windowless control leaves is repainted as
  // well.
  const RECT Was = BoundsRect();
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  if (FWindowless && FVisible) {
    // Where it stood and where it stands now.
    InvalidateInParent(Was);
    InvalidateInParent();
  }
  if (FHandle) {
    // SetWindowPos sends WM_WINDOWPOSCHANGED before it returns. The flag keeps the fields as asked
    // for, even where the window took another size.
    FInBoundsUpdate = true;
    SetWindowPos(FHandle, nullptr, FLeft, FTop, FWidth, WindowHeight(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    FInBoundsUpdate = false;
  }
  if (Sized) {
    // The order matters: the children are laid out first, so a Resize handler sees them in place,
    // and the parent is told last.
    if (auto* W = dynamic_cast<TWinControl*>(this)) W->Realign();
    Resize();
  }
  if (FParent && FAlign != alNone && !FParent->FAligning) FParent->ChildChanged(this);
}

RECT TControl::ClientRect() {
  RECT R{0, 0, FWidth, FHeight};
  if (FHandle) {
    GetClientRect(FHandle, &R);
    return R;
  }
  // Without a window the result is worked out from the styles the window would get.
  TCreateParams P;
  CreateParams(P);
  // Without a frame the client area is the whole control: no trip to the
  // system for it (a layout asks this of many controls).
  if (!(P.Style & FrameStyles) && !(P.ExStyle & FrameExStyles)) return R;
  const RECT F = FrameOf(P.Style, P.ExStyle);
  // The frame's left and top are zero or negative: a control 100 wide with a frame from -2 to 2
  // has a client width of 96. It does not go below 0.
  R.right = std::max<LONG>(FWidth - (F.right - F.left), 0);
  R.bottom = std::max<LONG>(FHeight - (F.bottom - F.top), 0);
  return R;
}

void TControl::SetClientSize(int32_t AWidth, int32_t AHeight) {
  const RECT C = ClientRect();
  // Grows by what the client area lacks: at width 200 with a client width of 192, asking for 300
  // gives 308.
  SetBounds(FLeft, FTop, FWidth + AWidth - C.right, FHeight + AHeight - C.bottom);
}

POINT TControl::ClientToScreen(POINT P) {
  // A windowless control adds its own place and asks its parent, up to one with a window. Handle()
  // may create that window.
  if (FWindowless) return FParent ? FParent->ClientToScreen({P.x + FLeft, P.y + FTop}) : P;
  if (HWND H = Handle()) ::ClientToScreen(H, &P);
  return P;
}

POINT TControl::ScreenToClient(POINT P) {
  if (FWindowless) {
    if (!FParent) return P;
    const POINT Q = FParent->ScreenToClient(P);
    return {Q.x - FLeft, Q.y - FTop};
  }
  if (HWND H = Handle()) ::ScreenToClient(H, &P);
  return P;
}

void TControl::SetAlign(TAlign Value) {
  if (FAlign == Value) return;
  FAlign = Value;
  // Also when the new value is alNone: the others then get the room this control gave up.
  if (FParent) FParent->Realign();
}

bool TControl::Showing() const {
  for (const TControl* C = this; C; C = C->FParent)
    if (!C->FVisible) return false;
  return true;
}

void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  // Runs while FVisible still has its old value.
  VisibleChanging();
  FVisible = Value;
  if (FWindowless) InvalidateInParent();
  // A control hidden until now may have no window. CreateParams sees FVisible already set, so the
  // window starts visible; an existing one is shown without being activated.
  if (!FHandle && Value && !FIsForm && FParent && FParent->FHandle)
    CreateHandle(); // made visible
  else if (FHandle)
    ShowWindow(FHandle, Value ? SW_SHOWNA : SW_HIDE);
  Perform(CM_VISIBLECHANGED, Value ? 1 : 0);
  if (FParent && FAlign != alNone) FParent->Realign();
}

void TControl::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  if (FHandle) EnableWindow(FHandle, Value);
  Perform(CM_ENABLEDCHANGED);
  Invalidate();
}

void TControl::SetCaption(const Str& Value) {
  // A system control's text can change without FCaption, as when the user types into an edit, so
  // there an equal caption is still written.
  if (FCaption == Value && FOwnClass) return;
  FCaption = Value;
  if (FHandle) SetWindowTextA(FHandle, FCaption.c_str());
  Perform(CM_TEXTCHANGED);
  Invalidate();
}

void TControl::SetFontFromParent() {
  if (!FParent) return;
  // Tells FontChanged that this change comes from the parent; otherwise it would end the link to
  // the parent's font.
  FSettingParentFont = true;
  FFont.Assign(FParent->Font());
  FSettingParentFont = false;
}

void TControl::SetParentFont(bool Value) {
  FParentFont = Value;
  if (Value) SetFontFromParent();
}

void TControl::FontChanged() {
  // A font set on the control itself stops it from following its parent.
  if (!FSettingParentFont) FParentFont = false;
  if (FHandle) {
    // A new colour needs a repaint only: WM_SETFONT would make a combo box
    // or a memo measure and lay out its contents again.
    if (!FFont.ColorOnlyChange())
      SendMessageA(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.Handle()), TRUE);
    Invalidate();
  }
  Perform(CM_FONTCHANGED);
  if (auto* W = dynamic_cast<TWinControl*>(this))
    for (TControl* C : W->FControls) C->ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (FParentFont) SetFontFromParent();
}

void TControl::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  // A colour of its own ends the following; it is cleared before ColorChanged, so handlers see the
  // final state.
  FParentColor = false;
  ColorChanged();
}

void TControl::SetParentColor(bool Value) {
  FParentColor = Value;
  if (Value && FParent) {
    FColor = FParent->Color();
    ColorChanged();
    // Set once more, because a handler of CM_COLORCHANGED may have called SetColor, which clears
    // it.
    FParentColor = true;
  }
}

void TControl::ColorChanged() {
  Invalidate();
  Perform(CM_COLORCHANGED);
  // The colour runs down the tree: ParentColorChanged calls this again for children that follow,
  // and stops at those with their own colour.
  if (auto* W = dynamic_cast<TWinControl*>(this))
    for (TControl* C : W->FControls) C->ParentColorChanged();
}

void TControl::ParentColorChanged() {
  if (!FParentColor || !FParent) return;
  FColor = FParent->Color();
  ColorChanged();
}

void TControl::SetPopupMenu(TPopupMenu* Menu) {
  FPopupMenu = Menu;
}

void TControl::Invalidate() {
  // A window out of sight is painted whole when it comes into view: marking
  // it now would only cost a round trip to the window server.
  if (FWindowless) {
    if (FVisible) InvalidateInParent();
    return;
  }
  if (FHandle && IsWindowVisible(FHandle)) InvalidateRect(FHandle, nullptr, TRUE);
}

// Rect is in the parent's client coordinates, like the bounds of a windowless control.
void TControl::InvalidateInParent(const RECT& Rect) {
  if (!FParent || !FParent->FHandle || !IsWindowVisible(FParent->FHandle)) return;
  InvalidateRect(FParent->FHandle, &Rect, TRUE);
}

HWND TControl::MouseWindow() {
  if (!FWindowless) return FHandle;
  // The nearest ancestor with a window receives the mouse for a windowless control, so it is also
  // the one to capture with.
  for (TWinControl* P = FParent; P; P = P->FParent)
    if (P->FHandle) return P->FHandle;
  return nullptr;
}

void TControl::Repaint() {
  if (FWindowless) {
    Invalidate();
    Update();
    return;
  }
  if (FHandle) {
    InvalidateRect(FHandle, nullptr, TRUE);
    // Paints before returning, where Invalidate leaves it to a later message.
    UpdateWindow(FHandle);
  }
}

void TControl::Update() {
  if (FWindowless && FParent) FParent->Update();
  if (FHandle) UpdateWindow(FHandle);
}

void TControl::BringToFront() {
  if (FParent) {
    auto& L = FParent->FControls;
    // The end of the list is the top, as in painting and in WindowlessChildAt. TabOrder and
    // Realign read the same list, so both can change with it.
    L.erase(std::find(L.begin(), L.end(), this));
    L.push_back(this);
  }
  if (FWindowless) Invalidate();
  if (FHandle)
    SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TControl::SendToBack() {
  if (FParent) {
    auto& L = FParent->FControls;
    L.erase(std::find(L.begin(), L.end(), this));
    L.insert(L.begin(), this);
  }
  if (FWindowless) Invalidate();
  if (FHandle)
    SetWindowPos(FHandle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TControl::Click() {
  if (OnClick) {
    // Called through a copy: a handler that assigns OnClick or deletes the control does not
    // destroy the function it is running in.
    TNotifyEvent H = OnClick;
    H(this);
  }
}

bool TControl::Focused() const {
  return FHandle && GetFocus() == FHandle;
}

bool TControl::CanFocus() const {
  // A hidden or disabled ancestor rules out the focus for whatever it contains.
  for (const TControl* C = this; C; C = C->FParent)
    if (!C->FVisible || !C->FEnabled) return false;
  return true;
}

void TControl::SetFocus() {
  if (HWND H = Handle()) ::SetFocus(H);
}

Str TControl::GetHintAt(int32_t X, int32_t Y) {
  (void)X;
  (void)Y;
  return Hint;
}

bool TControl::EffectiveShowHint() const {
  // ShowHint on a control holds for it; otherwise a parent's decides.
  for (const TControl* C = this; C; C = C->FParent)
    if (C->ShowHint || !C->ParentShowHint || !C->FParent) return C->ShowHint;
  return false;
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (OnMouseDown) {
    TMouseEvent H = OnMouseDown;
    H(this, Button, Shift, X, Y);
  }
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (OnMouseUp) {
    TMouseEvent H = OnMouseUp;
    H(this, Button, Shift, X, Y);
  }
}

void TControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (OnMouseMove) {
    TMouseMoveEvent H = OnMouseMove;
    H(this, Shift, X, Y);
  }
}

void TControl::KeyDown(WORD& Key, TShiftState Shift) {
  if (OnKeyDown) {
    TKeyEvent H = OnKeyDown;
    H(this, Key, Shift);
  }
}

void TControl::KeyUp(WORD& Key, TShiftState Shift) {
  if (OnKeyUp) {
    TKeyEvent H = OnKeyUp;
    H(this, Key, Shift);
  }
}

void TControl::KeyPress(char& Key) {
  if (OnKeyPress) {
    TKeyPressEvent H = OnKeyPress;
    H(this, Key);
  }
}

void TControl::Resize() {
  if (OnResize) {
    TNotifyEvent H = OnResize;
    H(this);
  }
}

// ---- TWinControl ----

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  // Done here because DestroyHandle reaches the children through a cast to TWinControl, which
  // fails once this destructor has ended.
  if (WindowHandle()) DestroyHandle();
  // Owner order first (last created first), then children owned elsewhere.
  DestroyComponents();
  while (!FControls.empty()) {
    TControl* C = FControls.back();
    // A child whose destruction is already under way is only unlinked; freeing it again would
    // destroy it twice.
    if (C->Destroying()) {
      FControls.pop_back();
      C->FParent = nullptr;
      continue;
    }
    // The loop comes to its end because a destroyed child takes itself out of the list in
    // ~TControl.
    FreeComponent(C);
  }
}

bool TWinControl::ContainsControl(const TControl* Control) const {
  for (; Control; Control = Control->Parent())
    if (Control == this) return true;
  return false;
}

void TWinControl::InsertControl(TControl* C) {
  // RemoveControl counts down by the same flag, so FWindowless must not change while a control has
  // a parent.
  if (C->FWindowless) ++FWindowlessChildren;
  C->FParent = this;
  FControls.push_back(C);
}

int32_t TWinControl::TabOrder() const {
  const TWinControl* P = Parent();
  if (!P) return -1;
  // The position among the siblings that are TWinControls; others in the list are not counted.
  int32_t N = 0;
  for (TControl* C : P->FControls) {
    if (C == this) return N;
    if (dynamic_cast<TWinControl*>(C)) ++N;
  }
  return -1;
}

void TWinControl::SetTabOrder(int32_t Value) {
  TWinControl* P = Parent();
  if (!P || Value < 0) return;
  auto& L = P->FControls;
  auto It = std::find(L.begin(), L.end(), static_cast<TControl*>(this));
  if (It == L.end()) return;
  // Taken out first, so positions are counted without it. In the list A, a tool button, B, C,
  // order 1 for C puts it before B. A value past the end puts it last.
  L.erase(It);
  int32_t N = 0;
  auto Pos = L.begin();
  for (; Pos != L.end(); ++Pos) {
    if (!dynamic_cast<TWinControl*>(*Pos)) continue;
    if (N == Value) break;
    ++N;
  }
  L.insert(Pos, this);
}

void TWinControl::RemoveControl(TControl* C) {
  auto It = std::find(FControls.begin(), FControls.end(), C);
  if (It != FControls.end()) {
    FControls.erase(It);
    if (C->FWindowless) --FWindowlessChildren;
  }
  // Otherwise a later mouse leave or button release would still go to a child that is no longer
  // here.
  if (FMouseChild.Get() == C) FMouseChild = nullptr;
  if (FPressedChild.Get() == C) FPressedChild = nullptr;
  C->FParent = nullptr;
}

TControl* TWinControl::WindowlessChildAt(int32_t X, int32_t Y) const {
  if (FWindowlessChildren == 0) return nullptr;
  // The last in the list is drawn last: it is on top.
  for (auto It = FControls.rbegin(); It != FControls.rend(); ++It) {
    TControl* C = *It;
    if (C->FWindowless && C->FVisible && X >= C->FLeft && X < C->FLeft + C->FWidth &&
        Y >= C->FTop && Y < C->FTop + C->FHeight)
      return C;
  }
  return nullptr;
}

void TWinControl::PaintWindowlessChildren(HDC DC) {
  if (FWindowlessChildren == 0 || !DC) return;
  RECT Clip;
  if (GetClipBox(DC, &Clip) == ERROR) return;
  std::vector<TControl*> List = FControls; // a painter may change the list
  for (TControl* C : List) {
    if (!C->FWindowless || !C->FVisible) continue;
    // Children that do not touch the area being painted are left out.
    const RECT R = C->BoundsRect();
    RECT Meet;
    if (!IntersectRect(&Meet, &R, &Clip)) continue;
    // The child draws in its own coordinates, clipped to its place.
    struct TSaved {
      HDC DC;
      int Id;
      // Restoring in a destructor puts the DC back even when a painter throws, so the next child
      // does not inherit a shifted origin.
      ~TSaved() { RestoreDC(DC, Id); }
    } Saved{DC, SaveDC(DC)};
    POINT Org;
    GetViewportOrgEx(DC, &Org);
    // Added to the present origin, since the DC may already be shifted. A child at 46 then draws
    // its left edge at its own 0.
    SetViewportOrgEx(DC, Org.x + C->FLeft, Org.y + C->FTop, nullptr);
    IntersectClipRect(DC, 0, 0, C->FWidth, C->FHeight);
    const HDC Before = C->FCanvas.Handle;
    C->FCanvas.Handle = DC;
    C->FCanvas.Font.Assign(C->FFont);
    C->Paint();
    C->FCanvas.Handle = Before;
  }
}

bool TWinControl::RouteMouseToChild(TMessage& M) {
  const int32_t X = static_cast<int16_t>(LOWORD(M.LParam)),
                Y = static_cast<int16_t>(HIWORD(M.LParam));
  // The mouse enters and leaves the children drawn here as it would their
  // windows.
  auto SetMouseChild = [this](TControl* C) {
    TControl* Old = FMouseChild.Get();
    if (Old == C) return;
    // Stored before the notices go out. The handler of the leave may delete or replace the new
    // child, so it is checked again before it is told of the enter.
    FMouseChild = C;
    if (Old) Old->Perform(CM_MOUSELEAVE);
    if (C && FMouseChild.Get() == C) C->Perform(CM_MOUSEENTER);
  };
  // A press outside every such child is the parent's own; a disabled child
  // takes none.
  auto EnabledAt = [this](int32_t AX, int32_t AY) {
    TControl* C = WindowlessChildAt(AX, AY);
    return C && C->FEnabled ? C : nullptr;
  };
  auto Forward = [&](TControl* C) {
    // The child gets its own coordinates: x 50 on the parent is x 4 for a child that starts at 46.
    C->Perform(M.Msg, M.WParam, MAKELPARAM(X - C->FLeft, Y - C->FTop));
    M.Result = 0;
    return true;
  };
  switch (M.Msg) {
  case WM_MOUSEMOVE: {
    if (FWindowlessChildren == 0) return false;
    TControl* Pressed = FPressedChild.Get();
    TControl* Over = WindowlessChildAt(X, Y);
    // While a child is held down only it lights up.
    SetMouseChild(Pressed && Over != Pressed ? nullptr : Over);
    if (TControl* C = Pressed ? Pressed : Over) {
      TWeak<TControl> Self(this);
      C->MouseMove(MouseShiftState(M.WParam), X - C->FLeft, Y - C->FTop);
      if (!Self) return true;
    }
    return false; // the move is this control's too (hints)
  }
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK: {
    TControl* C = EnabledAt(X, Y);
    if (!C) return false;
    // Remembered until the release, which then goes to this child wherever the mouse is by that
    // time.
    FPressedChild = C;
    SetMouseChild(C);
    return Forward(C);
  }
  case WM_RBUTTONDOWN:
  case WM_RBUTTONDBLCLK:
  case WM_MBUTTONDOWN:
  case WM_MBUTTONDBLCLK:
  case WM_RBUTTONUP:
  case WM_MBUTTONUP: {
    TControl* C = EnabledAt(X, Y);
    return C ? Forward(C) : false;
  }
  case WM_LBUTTONUP: {
    TControl* C = FPressedChild.Get();
    if (!C) return false;
    // Cleared first: the child gives up the capture while handling the release, and
    // WM_CAPTURECHANGED would otherwise take this for a broken-off press.
    FPressedChild = nullptr;
    Forward(C);
    return true;
  }
  // LParam names the window that gets the mouse; this window taking it again does not end the
  // press.
  case WM_CAPTURECHANGED:
    // The press ends without a release here (another window took the
    // mouse): the child comes up without a click.
    if (TControl* C = FPressedChild.Get(); C && reinterpret_cast<HWND>(M.LParam) != WindowHandle()) {
      FPressedChild = nullptr;
      C->FPressed = false;
      C->Invalidate();
    }
    return false;
  case CM_MOUSELEAVE:
    // When the mouse leaves the whole window, the child under it has to be told as well.
    SetMouseChild(nullptr);
    return false;
  default: return false;
  }
}

void TWinControl::CreateChildHandles() {
  // A copy: creating a child's window may run handlers that add controls.
  // Hidden children get theirs when first shown or asked for (Handle()):
  // a grid's thousands of editors waiting off-screen cost no windows.
  std::vector<TControl*> List = FControls;
  for (TControl* C : List)
    if (C->FVisible && std::find(FControls.begin(), FControls.end(), C) != FControls.end() &&
        !C->FHandle)
      C->CreateHandle();
}

void TWinControl::SetBorderWidth(int32_t Value) {
  if (FBorderWidth == Value) return;
  FBorderWidth = Value;
  Realign();
  Invalidate();
}

void TWinControl::AdjustClientRect(RECT& Rect) {
  InflateRect(&Rect, -FBorderWidth, -FBorderWidth);
}

void TWinControl::EnableAlign() {
  // Locks nest: only the last one released lays out, and only if a layout was asked for meanwhile.
  if (FAlignLock > 0 && --FAlignLock == 0 && FRealignPending) Realign();
}

void TWinControl::ChildChanged(TControl* C) {
  (void)C;
  Realign();
}

void TWinControl::Realign() {
  // Placing the children below can lead back here; the layout under way is enough.
  if (FAligning) return;
  if (FAlignLock > 0 || Destroying()) {
    FRealignPending = true;
    return;
  }
  FRealignPending = false;
  std::vector<TAlignItem> Items;
  std::vector<TControl*> Owners;
  for (TControl* C : FControls) {
    if (C->FAlign == alNone || C->FAlign == alCustom) continue;
    // Items and Owners run in step: the bounds worked out for Items[I] go to Owners[I].
    Items.push_back({C->FAlign, C->BoundsRect(), C->FVisible, C->Id()});
    Owners.push_back(C);
  }
  if (Items.empty()) return;
  RECT Area = ClientRect();
  // Overrides narrow the area here, as the tab control does to keep its children below the tabs.
  AdjustClientRect(Area);
  ArrangeAligned(Area, Items);
  // While this is set, a child's SetBounds does not call ChildChanged, which would ask for a
  // layout per child. Hidden children keep the bounds they had.
  FAligning = true;
  for (size_t I = 0; I < Items.size(); ++I)
    if (Items[I].Visible) Owners[I]->SetBoundsRect(Items[I].Bounds);
  FAligning = false;
}

void TWinControl::ScrollChildren(int32_t DX, int32_t DY) {
  if (DX == 0 && DY == 0) return;
  // The fields first: children without a window move as well.
  for (TControl* C : FControls) {
    C->FLeft += DX;
    C->FTop += DY;
  }
  if (!FHandle) return;
  // Children moved by this call find their fields already at the new place, so no change is seen
  // and no layout starts.
  ScrollWindowEx(FHandle, DX, DY, nullptr, nullptr, nullptr, nullptr,
                 SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  // Wherever the system left a child window, the field decides.
  for (TControl* C : FControls) {
    if (!C->FHandle) continue;
    RECT R;
    GetWindowRect(C->FHandle, &R);
    MapWindowPoints(HWND_DESKTOP, FHandle, reinterpret_cast<POINT*>(&R), 2);
    if (R.left == C->FLeft && R.top == C->FTop) continue;
    C->FInBoundsUpdate = true;
    SetWindowPos(C->FHandle, nullptr, C->FLeft, C->FTop, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    C->FInBoundsUpdate = false;
  }
}

TControl* TWinControl::FindNextControl(TControl* Current, bool Forward) {
  std::vector<TControl*> List;
  std::function<void(TWinControl*)> Collect = [&](TWinControl* W) {
    for (TControl* C : W->FControls) {
      // Leaves out what lies inside a hidden or disabled control too, as its children are not
      // visited.
      if (!C->FVisible || !C->FEnabled) continue;
      if (C->TabStop && C->FHandle) List.push_back(C);
      if (auto* CW = dynamic_cast<TWinControl*>(C)) Collect(CW);
    }
  };
  Collect(this);
  if (List.empty()) return nullptr;
  auto It = std::find(List.begin(), List.end(), Current);
  // With no current control in the list, going forward starts at the first and going back at the
  // last.
  if (It == List.end()) return Forward ? List.front() : List.back();
  const size_t I = static_cast<size_t>(It - List.begin());
  const size_t N = List.size();
  // Wraps at both ends. N is added before 1 is taken away because the index is unsigned: of three,
  // back from 0 gives (0 + 3 - 1) % 3 = 2.
  return List[Forward ? (I + 1) % N : (I + N - 1) % N];
}

void TWinControl::SetAcceptFiles(bool Value) {
  if (FAcceptFiles == Value) return;
  FAcceptFiles = Value;
  // Without a window the field is enough: CreateHandle turns it into the window style.
  if (HWND W = WindowHandle()) DragAcceptFiles(W, Value ? TRUE : FALSE);
}

void TWinControl::WndProc(TMessage& M) {
  if (RouteMouseToChild(M)) return;
  switch (M.Msg) {
  case WM_DROPFILES: {
    // Any program can post this message: the handle is released here
    // whatever the handler does.
    TDropFiles Drop(reinterpret_cast<HDROP>(M.WParam));
    if (OnDropFiles && FAcceptFiles) OnDropFiles(this, Drop);
    M.Result = 0;
    return;
  }
  case WM_COMMAND:
    // With a window in LParam the command comes from a control and goes back to it. Otherwise it
    // is a menu (high word 0) or accelerator (1) command.
    if (M.LParam) {
      if (TControl* C = TControl::FromHandle(reinterpret_cast<HWND>(M.LParam))) {
        M.Result = C->Perform(CN_COMMAND, M.WParam, M.LParam);
        return;
      }
    } else if (HIWORD(M.WParam) <= 1 && DispatchMenuCommand(LOWORD(M.WParam))) {
      return;
    }
    break;
  case WM_NOTIFY: {
    const NMHDR* H = reinterpret_cast<const NMHDR*>(M.LParam);
    if (TControl* C = TControl::FromHandle(H->hwndFrom)) {
      M.Result = C->Perform(CN_NOTIFY, M.WParam, M.LParam);
      return;
    }
    break;
  }
  case WM_DRAWITEM: {
    const DRAWITEMSTRUCT* D = reinterpret_cast<const DRAWITEMSTRUCT*>(M.LParam);
    // Menu items have no control behind them, so they are left to the code below.
    if (D->CtlType != ODT_MENU)
      if (TControl* C = TControl::FromHandle(D->hwndItem)) {
        M.Result = C->Perform(CN_DRAWITEM, M.WParam, M.LParam);
        return;
      }
    break;
  }
  case WM_MEASUREITEM: {
    const MEASUREITEMSTRUCT* D = reinterpret_cast<const MEASUREITEMSTRUCT*>(M.LParam);
    if (D->CtlType != ODT_MENU) {
      // This message carries an id and no window, and it can come while the control is still being
      // created and not yet in the table; Creating covers that case.
      TControl* C = Creating && Creating->Id() == D->CtlID
                        ? Creating
                        : dynamic_cast<TControl*>(FindComponentById(D->CtlID));
      if (C && C->Parent() == this) {
        M.Result = C->Perform(CN_MEASUREITEM, M.WParam, M.LParam);
        return;
      }
    }
    break;
  }
  case WM_CTLCOLOREDIT:
  case WM_CTLCOLORSTATIC:
  case WM_CTLCOLORLISTBOX:
  case WM_CTLCOLORBTN:
  case WM_HSCROLL:
  case WM_VSCROLL:
    // Null for the window's own scroll bars. FindControl climbs from an inner window to its
    // control; if it ends at this control the message is not sent round again.
    if (M.LParam)
      if (TControl* C = FindControl(reinterpret_cast<HWND>(M.LParam))) {
        if (C != this) {
          M.Result = C->Perform(CN_BASE + M.Msg, M.WParam, M.LParam);
          return;
        }
      }
    break;
  default: break;
  }
  TControl::WndProc(M);
}

// ---- Shell drops ----

TDropFiles::TDropFiles(HDROP Handle) : FHandle(Handle) {
  if (!FHandle) return;
  if (!DragQueryPoint(FHandle, &FPoint)) FPoint = POINT{};
  // This index asks for the number of files instead of a name.
  const UINT N = DragQueryFileW(FHandle, 0xFFFFFFFF, nullptr, 0);
  FNames.reserve(N);
  FLossy.reserve(N);
  std::vector<wchar_t> Wide;
  std::vector<char> Narrow;
  for (UINT I = 0; I < N; ++I) {
    // The length first: a name is never cut at MAX_PATH.
    const UINT Len = DragQueryFileW(FHandle, I, nullptr, 0);
    // One more than the length, for the closing zero.
    Wide.assign(static_cast<size_t>(Len) + 1, L'\0');
    const UINT Got = DragQueryFileW(FHandle, I, Wide.data(), Len + 1);
    BOOL UsedDefault = FALSE;
    int32_t Bytes = 0;
    if (Got > 0) {
      // The first call measures and the second converts. Without best-fit matches, a character
      // missing from the code page counts as replaced and is not swapped for a similar one, so
      // UsedDefault shows the loss.
      Bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, Wide.data(), static_cast<int>(Got),
                                  nullptr, 0, nullptr, &UsedDefault);
      Narrow.assign(static_cast<size_t>(Bytes > 0 ? Bytes : 0) + 1, '\0');
      if (Bytes > 0)
        Bytes =
            WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, Wide.data(), static_cast<int>(Got),
                                Narrow.data(), Bytes, nullptr, &UsedDefault);
    }
    // A name that could not be converted is still entered, as an empty string, so names and loss
    // marks keep the same index.
    FNames.push_back(Bytes > 0 ? Str(Narrow.data(), Bytes) : Str());
    // Marked when a character was replaced or a non-empty name came out empty; the text then may
    // not name the dropped file.
    FLossy.push_back(UsedDefault != FALSE || (Got > 0 && Bytes <= 0));
  }
}

TDropFiles::~TDropFiles() {
  // Releases the shell's memory; the names were copied in the constructor and do not depend on it.
  if (FHandle) DragFinish(FHandle);
}
