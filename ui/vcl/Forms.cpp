/*
 * Runs the program's message loop and the forms it serves, along with deferred deletion, hints and
 * screen data. A message taken by ProcessMessage passes OnMessage and PreProcessMessage (short
 * cuts, key preview, dialog keys) before it reaches a window procedure. Dispatching raises
 * FDispatchDepth, and a component given to ReleaseLater waits on that depth until the handler that
 * released it has returned. Handlers may delete the form they run on, so the longer form methods
 * hold a TWeak and test it before touching members again. InitVcl has to run first, since it makes
 * the Application and Screen that forms register with.
 */
#include "ui/vcl/Forms.h"

#include <commctrl.h>

#include <algorithm>
#include <set>

#include "ui/vcl/Dialogs.h"
#include "ui/vcl/Menus.h"

// Null before InitVcl and after DoneVcl, which is why the form's constructor and destructor test
// them.
TApplication* Application = nullptr;
TScreen* Screen = nullptr;

// Set by the timer unit: handles WM_TIMER of the utility window.
void (*VclTimerDispatch)(UINT_PTR Id) = nullptr;

namespace {

// Shares the utility window with the timers that VclTimerDispatch serves, so none of those may use
// this id; VclUtilityProc takes it out before dispatching.
constexpr UINT_PTR HintTimerId = 0x7FFF0001;
constexpr char UtilityClass[] = "ZudVclUtility";
constexpr char HintClass[] = "ZudVclHint";

// The hint's text is the window's own title, set by ShowHintNow, so painting needs no access to
// the application object.
LRESULT CALLBACK HintProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_PAINT) {
    PAINTSTRUCT PS;
    HDC DC = BeginPaint(Window, &PS);
    RECT R;
    GetClientRect(Window, &R);
    HBRUSH B = CreateSolidBrush(GetSysColor(COLOR_INFOBK));
    FillRect(DC, &R, B);
    DeleteObject(B);
    // GetWindowTextA cuts a longer hint to 1023 characters plus the terminator.
    char Text[1024];
    GetWindowTextA(Window, Text, sizeof Text);
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, GetSysColor(COLOR_INFOTEXT));
    HGDIOBJ Old = SelectObject(DC, GetStockObject(DEFAULT_GUI_FONT));
    // Matches the size set in ShowHintNow: text width + 6 less two one-pixel borders leaves + 4,
    // which this inset of 2 on both sides uses up; in height, + 4 less the borders leaves 1 above
    // and below.
    InflateRect(&R, -2, -1);
    DrawTextA(DC, Text, -1, &R, DT_LEFT | DT_NOPREFIX);
    SelectObject(DC, Old);
    EndPaint(Window, &PS);
    return 0;
  }
  // Lets the mouse through to the thread's window beneath, so a hint under the pointer neither
  // takes clicks nor makes the control think the mouse has left.
  if (Msg == WM_NCHITTEST) return HTTRANSPARENT;
  return DefWindowProcA(Window, Msg, WParam, LParam);
}

} // namespace

// Exceptions end here, because they must not travel through the system code that called this
// procedure.
LRESULT CALLBACK VclUtilityProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TApplication* A = Application;
  try {
    if (Msg == WM_TIMER && A) {
      if (WParam == HintTimerId) {
        // A system timer repeats until killed; this makes the hint timer fire once per rest of the
        // mouse.
        KillTimer(Window, HintTimerId);
        A->ShowHintNow();
      } else if (VclTimerDispatch) {
        VclTimerDispatch(WParam);
      }
      return 0;
    }
    if (Msg == CM_RELEASE) return 0; // only wakes the loop, which frees after the message
  } catch (const std::exception& E) {
    if (A) A->HandleException(E.what());
    return 0;
  } catch (...) {
    if (A) A->HandleException("Unknown exception");
    return 0;
  }
  return DefWindowProcA(Window, Msg, WParam, LParam);
}

// ---- TForm ----

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
  FIsForm = true;
  // Inside a constructor this reaches TForm's own SetVisible, not an override of a derived class,
  // and OnHide is still empty, so no handler runs.
  SetVisible(false);
  SetBounds(100, 100, 400, 300);
  SetParentFont(false);
  if (Screen) Screen->FForms.push_back(this);
}

// Screen's list, MainForm and the menu's Form are bare pointers and would dangle. The last two are
// cleared only if they still point here, as another form may have taken them over.
TForm::~TForm() {
  if (Screen) {
    auto& L = Screen->FForms;
    L.erase(std::remove(L.begin(), L.end(), this), L.end());
  }
  if (Application && Application->MainForm == this) Application->MainForm = nullptr;
  if (FMenu && FMenu->Form == this) FMenu->Form = nullptr;
}

void TForm::DoCreate() {
  FCreated = true;
  if (OnCreate) {
    // The handler is copied before the call, here and for the other events, so the running
    // function stays alive if it reassigns the event or the form is deleted meanwhile.
    TNotifyEvent H = OnCreate;
    H(this);
  }
}

// Kept apart from ~TForm, where the members of derived form classes are already destroyed and
// OnDestroy could no longer use them.
void TForm::BeforeDestruction() {
  if (OnDestroy) {
    TNotifyEvent H = OnDestroy;
    H(this);
  }
}

// Works the window styles out from the form's properties. Frame also calls it for a form without a
// window, so it must only fill P and change nothing else. The default border with all three icons
// gives the bits of WS_OVERLAPPEDWINDOW plus WS_CLIPCHILDREN.
void TForm::CreateParams(TCreateParams& P) {
  P.Style = WS_CLIPCHILDREN;
  P.ExStyle = 0;
  const bool SysMenu = FBorderIcons & biSystemMenu;
  switch (FBorderStyle) {
  case bsNone: P.Style |= WS_POPUP; break;
  case bsSingle:
    P.Style |= WS_CAPTION | WS_BORDER;
    if (FBorderIcons & biMinimize) P.Style |= WS_MINIMIZEBOX;
    if (FBorderIcons & biMaximize) P.Style |= WS_MAXIMIZEBOX;
    break;
  case bsDialog:
    P.Style |= WS_CAPTION | DS_MODALFRAME;
    P.ExStyle |= WS_EX_DLGMODALFRAME;
    break;
  case bsToolWindow:
    P.Style |= WS_CAPTION;
    P.ExStyle |= WS_EX_TOOLWINDOW;
    break;
  case bsSizeToolWin:
    P.Style |= WS_CAPTION | WS_THICKFRAME;
    P.ExStyle |= WS_EX_TOOLWINDOW;
    break;
  default:
    P.Style |= WS_CAPTION | WS_THICKFRAME;
    if (FBorderIcons & biMinimize) P.Style |= WS_MINIMIZEBOX;
    if (FBorderIcons & biMaximize) P.Style |= WS_MAXIMIZEBOX;
    break;
  }
  // The system menu sits in the caption, which bsNone does not have.
  if (SysMenu && FBorderStyle != bsNone) P.Style |= WS_SYSMENU;
  if (!Enabled()) P.Style |= WS_DISABLED;
  if (FFormStyle == fsStayOnTop) P.ExStyle |= WS_EX_TOPMOST;
  // Forms other than the main one stay above it.
  if (Application && Application->MainForm && Application->MainForm != this &&
      Application->MainForm->HandleAllocated())
    P.WndParent = Application->MainForm->WindowHandle();
}

// MenuChanged does nothing while there is no window, so a menu set earlier is attached here; a
// recreated window gets its bar back the same way.
void TForm::CreateWnd() {
  TWinControl::CreateWnd();
  if (FMenu) MenuChanged();
}

// Grows an empty client rectangle to its window rectangle, so the result is the frame alone, for
// example {-8, -31, 8, 8}: 16 wide and 39 high in total.
RECT TForm::Frame() {
  TCreateParams P;
  CreateParams(P);
  RECT F{0, 0, 0, 0};
  AdjustWindowRectEx(&F, P.Style, FMenu != nullptr, P.ExStyle);
  return F;
}

RECT TForm::ClientRect() {
  if (HandleAllocated()) {
    RECT R;
    GetClientRect(WindowHandle(), &R);
    return R;
  }
  // With a frame of {-8, -31, 8, 8}, bounds of 400 x 300 give a client area of 384 x 261. A form
  // smaller than its frame gives 0, never a negative size.
  const RECT F = Frame();
  return {0, 0, std::max<LONG>(Width() - (F.right - F.left), 0),
          std::max<LONG>(Height() - (F.bottom - F.top), 0)};
}

POINT TForm::ClientOrigin() {
  POINT P{0, 0};
  if (HandleAllocated()) {
    ::ClientToScreen(WindowHandle(), &P);
    return P;
  }
  // The frame's left and top are negative, so subtracting moves inwards: a form at (100, 100) with
  // a frame of {-8, -31, 8, 8} has its client area at (108, 131).
  const RECT F = Frame();
  return {Left() - F.left, Top() - F.top};
}

void TForm::SetClientSize(int32_t AWidth, int32_t AHeight) {
  const RECT F = Frame();
  SetBounds(Left(), Top(), AWidth + F.right - F.left, AHeight + F.bottom - F.top);
  // A wrapped menu bar can take more room than one line: correct once.
  if (HandleAllocated()) {
    // If 261 was asked for and a second menu line leaves only 241, the height grows by the missing
    // 20.
    RECT C = ClientRect();
    if (C.right != AWidth || C.bottom != AHeight)
      SetBounds(Left(), Top(), Width() + AWidth - C.right, Height() + AHeight - C.bottom);
  }
}

// Keeps the link between form and menu in step on both sides. The form does not own the menu: it
// only unlinks the old one, and only if that menu still names this form.
void TForm::SetMenu(TMainMenu* Menu) {
  if (FMenu == Menu) return;
  if (FMenu && FMenu->Form == this) FMenu->Form = nullptr;
  FMenu = Menu;
  if (FMenu) FMenu->Form = this;
  MenuChanged();
}

void TForm::MenuChanged() {
  if (!HandleAllocated()) return;
  HMENU New = FMenu ? FMenu->BuildHandle(false) : nullptr;
  HMENU Old = GetMenu(WindowHandle());
  ::SetMenu(WindowHandle(), New);
  // Setting a new menu does not destroy the one it replaces, so the old handle is freed here,
  // after the window has let go of it. With no FMenu, New is null and the bar is just removed.
  if (Old) DestroyMenu(Old);
  FMenuHandle = New;
  DrawMenuBar(WindowHandle());
}

void TForm::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  // The border is part of the styles CreateParams hands over when the window is made, so a change
  // needs a new window.
  RecreateWnd();
}

void TForm::SetBorderIcons(TBorderIcons Value) {
  if (FBorderIcons == Value) return;
  FBorderIcons = Value;
  RecreateWnd();
}

// Top-most is the one style here that a living window can change through its place in the window
// order, so nothing is rebuilt and focus, position and size stay as they are.
void TForm::SetFormStyle(TFormStyle Value) {
  if (FFormStyle == Value) return;
  FFormStyle = Value;
  if (HWND H = WindowHandle())
    SetWindowPos(H, Value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// A visible window is asked directly. A hidden one does not show the state wanted for its next
// showing, so the stored value answers.
TWindowState TForm::WindowState() const {
  if (HWND H = WindowHandle(); H && IsWindowVisible(H))
    return IsZoomed(H) ? wsMaximized : IsIconic(H) ? wsMinimized : wsNormal;
  return FWindowState;
}

void TForm::SetWindowState(TWindowState Value) {
  FWindowState = Value;
  HWND H = WindowHandle();
  // ShowWindow would make a hidden form appear, so the state is only stored and SetVisible applies
  // it later.
  if (!H || !IsWindowVisible(H)) return;
  ShowWindow(H, Value == wsMaximized   ? SW_MAXIMIZE
                : Value == wsMinimized ? SW_MINIMIZE
                                       : SW_RESTORE);
}

RECT TForm::RestoredBounds() {
  HWND H = WindowHandle();
  WINDOWPLACEMENT P{};
  // The system requires the length to be filled in before GetWindowPlacement is called.
  P.length = sizeof P;
  if (!H || !GetWindowPlacement(H, &P)) return BoundsRect();
  RECT R = P.rcNormalPosition;
  // Windows other than tool windows have it in work-area coordinates.
  if (!(GetWindowLongA(H, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) {
    // Turns work-area into screen coordinates: with a 40-pixel taskbar along the top, a stored top
    // of 100 is really 140 on the screen.
    MONITORINFO M{};
    M.cbSize = sizeof M;
    if (GetMonitorInfoA(MonitorFromRect(&R, MONITOR_DEFAULTTONEAREST), &M))
      OffsetRect(&R, M.rcWork.left - M.rcMonitor.left, M.rcWork.top - M.rcMonitor.top);
  }
  return R;
}

// The focus moves only while this form is the active window; otherwise the control is just
// remembered, and WM_ACTIVATE or the next showing focuses it.
void TForm::SetActiveControl(TControl* Control) {
  FActiveControl = Control;
  if (Control && Control->HandleAllocated() && HandleAllocated() &&
      GetActiveWindow() == WindowHandle() && GetFocus() != Control->WindowHandle())
    ::SetFocus(Control->WindowHandle());
}

// Runs once per form, so later showings keep the place the user has moved it to.
void TForm::PlaceOnShow() {
  if (FPlaced) return;
  FPlaced = true;
  if (Position == poScreenCenter || Position == poMainFormCenter || Position == poOwnerFormCenter) {
    RECT W{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &W, 0);
    TForm* M = Application ? Application->MainForm : nullptr;
    // Both poMainFormCenter and poOwnerFormCenter centre on the main form, and fall back to the
    // work area if that form is missing, hidden or this one. In a work area of 1920 x 1040, a 400
    // x 300 form lands at (760, 370).
    if (Position != poScreenCenter && M && M != this && M->Visible()) W = M->BoundsRect();
    SetBounds(W.left + (W.right - W.left - Width()) / 2, W.top + (W.bottom - W.top - Height()) / 2,
              Width(), Height());
  }
}

void TForm::SetVisible(bool Value) {
  if (!Value) {
    if (!Visible()) return;
    TWinControl::SetVisible(false);
    if (OnHide) {
      TNotifyEvent H = OnHide;
      H(this);
    }
    return;
  }
  // A form already on screen is only brought to the front; OnShow does not run again.
  if (Visible() && HandleAllocated() && IsWindowVisible(WindowHandle())) {
    SetForegroundWindow(WindowHandle());
    return;
  }
  PlaceOnShow();
  HWND H = Handle();
  if (!H) return;
  // Showing, activating and OnShow all run handlers that may delete the form; after them only Self
  // and the local H may be used until Self has been tested.
  TWeak<TForm> Self(this);
  // Showing sends size messages that would overwrite the wanted state.
  const TWindowState Wanted = FWindowState;
  TWinControl::SetVisible(true);
  ShowWindow(H, Wanted == wsMaximized   ? SW_SHOWMAXIMIZED
                : Wanted == wsMinimized ? SW_SHOWMINIMIZED
                                        : SW_SHOW);
  if (!Self) return;
  SetForegroundWindow(H);
  if (OnShow) {
    TNotifyEvent E = OnShow;
    E(this);
    if (!Self) return;
  }
  // Done after OnShow so that the handler can still choose the active control. Without one, the
  // first control in tab order gets the focus.
  TControl* A = ActiveControl();
  if (!A) A = FindNextControl(nullptr, true);
  if (A && A->HandleAllocated() && A->CanFocus()) ::SetFocus(A->WindowHandle());
}

bool TForm::CloseQuery() {
  bool CanClose = true;
  if (OnCloseQuery) {
    TCloseQueryEvent H = OnCloseQuery;
    H(this, CanClose);
  }
  return CanClose;
}

// OnClose gets Action by reference and may replace it; caNone is its way to refuse.
bool TForm::DoClose(TCloseAction& Action) {
  if (OnClose) {
    TCloseEvent H = OnClose;
    H(this, Action);
  }
  return Action != caNone;
}

void TForm::Close() {
  // Only the result is set. The loop in ShowModal notices it and asks OnCloseQuery and OnClose
  // itself, so asking here would run them twice.
  if (FModal) {
    FModalResult = mrCancel;
    return;
  }
  TWeak<TForm> Self(this);
  if (!CloseQuery() || !Self) return;
  // Stands when OnClose leaves it alone. For the main form every answer but caNone has the same
  // effect: hide and end the program.
  TCloseAction Action = caHide;
  if (!DoClose(Action) || !Self) return;
  if (Application && Application->MainForm == this) {
    // The window goes at once; the program ends when the running
    // handlers and loops have returned.
    Hide();
    Application->Terminate();
    return;
  }
  if (Action == caHide)
    Hide();
  else if (Action == caMinimize && HandleAllocated())
    ShowWindow(WindowHandle(), SW_MINIMIZE);
  else if (Action == caFree)
    Release();
}

void TForm::Release() {
  if (Application) Application->ReleaseLater(this);
}

namespace {

// Remembers which windows ShowModal disabled itself, so that windows the program had disabled
// before stay that way afterwards.
struct TDisableList {
  HWND Except;
  std::vector<HWND> Windows;
};

BOOL CALLBACK DisableWindowProc(HWND Window, LPARAM Data) {
  auto* L = reinterpret_cast<TDisableList*>(Data);
  // Skipping windows already disabled makes nesting work: a second modal form records only the
  // first one, and closing it does not wake the windows behind the first.
  if (Window != L->Except && IsWindowVisible(Window) && IsWindowEnabled(Window)) {
    EnableWindow(Window, FALSE);
    L->Windows.push_back(Window);
  }
  return TRUE;
}

} // namespace

// Runs a message loop of its own until FModalResult is set and the close handlers agree. Returns
// mrNone at once if the form is already modal or on screen, or has no window.
int32_t TForm::ShowModal() {
  if (FModal || (Visible() && HandleAllocated())) return mrNone;
  // A control holding the mouse would go on receiving it although its window is about to be
  // disabled.
  if (GetCapture()) ReleaseCapture();
  if (Application) Application->CancelHint();
  HWND H = Handle();
  if (!H) return mrNone;
  HWND PrevActive = GetActiveWindow();
  TDisableList Disabled{H, {}};
  EnumThreadWindows(GetCurrentThreadId(), DisableWindowProc, reinterpret_cast<LPARAM>(&Disabled));
  TWeak<TForm> Self(this);
  FModal = true;
  // Cleared before Show, so a result set in OnShow counts; the loop tests it before HandleMessage
  // can start waiting.
  FModalResult = mrNone;
  TCloseAction Action = caHide;
  Show();
  while (Self) {
    if (Application->Terminated()) {
      FModalResult = mrCancel;
      break;
    }
    if (Application->AbortRequested) {
      FModalResult = mrAbort;
      break;
    }
    if (FModalResult != mrNone) {
      // OnCloseQuery and OnClose may keep the form open.
      Action = caHide;
      // Self is tested after either handler because each may delete the form; the order of this
      // chain matters.
      if (CloseQuery() && Self && DoClose(Action) && Self) break;
      if (!Self) break;
      // The close was refused. Without this reset the loop would ask again at every pass.
      FModalResult = mrNone;
    }
    Application->HandleMessage();
  }
  // Must come before Hide: if the form vanished while the program's other windows were disabled,
  // the system would activate another program's window.
  for (auto It = Disabled.Windows.rbegin(); It != Disabled.Windows.rend(); ++It)
    if (IsWindow(*It)) EnableWindow(*It, TRUE);
  // The form is gone, so no member may be read; the windows above were restored from local data.
  if (!Self) return mrCancel;
  // Taken before Hide, since OnHide may change the result. FModal is cleared first too, so a Close
  // from there takes the ordinary path.
  const int32_t Result = FModalResult;
  FModal = false;
  Hide();
  if (PrevActive && IsWindow(PrevActive)) SetActiveWindow(PrevActive);
  if (Action == caFree) Release();
  return Result;
}

// The form's key handler swallows a key by setting it to 0; any other change is passed on to the
// focused control by PreProcessMessage.
bool TForm::PreviewKeyDown(WORD& Key, TShiftState Shift) {
  if (!KeyPreview) return false;
  KeyDown(Key, Shift);
  return Key == 0;
}

bool TForm::PreviewKeyPress(char& Key) {
  if (!KeyPreview) return false;
  KeyPress(Key);
  return Key == 0;
}

namespace {

// Asks the controls depth first, in child order, and stops at the first nonzero answer. A hidden
// or disabled control is skipped with everything inside it; Root itself is not asked.
bool PerformOnTree(TWinControl* Root, UINT Msg, WPARAM WParam, LPARAM LParam) {
  for (int32_t I = 0; I < Root->ControlCount(); ++I) {
    TControl* C = Root->Controls(I);
    if (!C->Visible() || !C->Enabled()) continue;
    if (C->Perform(Msg, WParam, LParam)) return true;
    if (auto* W = dynamic_cast<TWinControl*>(C))
      if (PerformOnTree(W, Msg, WParam, LParam)) return true;
  }
  return false;
}

} // namespace

// True means the key is used up. LParam of CM_DIALOGKEY tells a control why it is asked: 1 as the
// focused one, 0 in the search through the form.
bool TForm::DialogKey(TControl* Target, WORD Key, TShiftState Shift) {
  switch (Key) {
  case VK_TAB: {
    if (Shift & (ssCtrl | ssAlt)) return false;
    // When the form itself has the key, Tab starts from its active control. Tab counts as used
    // even if no other control can take the focus.
    TControl* Current = Target != this ? Target : ActiveControl();
    if (TControl* N = FindNextControl(Current, !(Shift & ssShift))) N->SetFocus();
    return true;
  }
  case VK_RETURN:
  case VK_ESCAPE:
    // A focused button takes Enter itself; then the Default or Cancel one.
    if (Target != this && Target->Perform(CM_DIALOGKEY, Key, 1)) return true;
    return PerformOnTree(this, CM_DIALOGKEY, Key, 0);
  default: return false;
  }
}

bool TForm::DialogChar(char Key) {
  // The cast keeps letters above 127 intact: 0xE9 as a signed char is -23 and would widen to a
  // huge WPARAM instead of 233.
  return PerformOnTree(this, CM_DIALOGCHAR, static_cast<unsigned char>(Key), 0);
}

void TForm::Paint() {
  if (OnPaint) {
    TNotifyEvent H = OnPaint;
    H(this);
  }
}

namespace {

// Another process (a test driver) asks for a component of the form by its
// name: WParam a global atom holding the name; LParam 0 asks for the
// window of a windowed control, 1 for the command id of a menu item, 2 for
// its enabled state + 1. The answer is 0 when there is no such component.
LRESULT AnswerComponentQuery(TForm& Form, WPARAM Atom, LPARAM What) {
  char Name[256] = {};
  // Atoms have 16 bits. Without the range test the cast would turn 0x1C000 into 0xC000 and look up
  // a different atom.
  if (Atom == 0 || Atom > 0xFFFF || !GlobalGetAtomNameA(static_cast<ATOM>(Atom), Name, sizeof Name))
    return 0;
  TComponent* C = Form.FindComponent(Str(Name));
  if (auto* W = dynamic_cast<TWinControl*>(C)) {
    if (What == 0) return W->HandleAllocated() ? reinterpret_cast<LRESULT>(W->WindowHandle()) : 0;
    if (What == 2) return W->Enabled() ? 2 : 1;
  }
  if (auto* I = dynamic_cast<TMenuItem*>(C)) {
    if (What == 1) return I->Command();
    if (What == 2) return I->Enabled() ? 2 : 1;
  }
  return 0;
}

} // namespace

void TForm::WndProc(TMessage& M) {
  // Every process registering this string gets the same message number, which is how the asking
  // process can send it. It is 0 if registering failed, hence the test below.
  static const UINT ComponentQuery = RegisterWindowMessageA("ZUD_FINDCOMPONENT");
  if (ComponentQuery && M.Msg == ComponentQuery) {
    M.Result = AnswerComponentQuery(*this, M.WParam, M.LParam);
    return;
  }
  switch (M.Msg) {
  case WM_CLOSE: Close(); return;
  case WM_HELP: {
    const auto* Info = reinterpret_cast<const HELPINFO*>(M.LParam);
    if (OnHelp && Info && Info->iContextType == HELPINFO_WINDOW) {
      int32_t Context = 0;
      // Climbs from the control asked about to its parents until one has a nonzero context; the
      // form's own is used if none was found.
      for (TControl* C = FindControl(static_cast<HWND>(Info->hItemHandle)); C && !Context;
           C = C->Parent())
        Context = C->HelpContext;
      if (!Context) Context = HelpContext;
      auto Handler = OnHelp;
      if (Handler(Context)) {
        M.Result = TRUE;
        return;
      }
    }
    break;
  }
  case WM_ACTIVATE: {
    // The system's default for activation focuses the form window itself, so it has to run before
    // the focus is handed to the active control.
    DefaultHandler(M);
    TWeak<TForm> Self(this);
    if (LOWORD(M.WParam) != WA_INACTIVE) {
      if (Screen) Screen->FActiveForm = this;
      if (TControl* A = ActiveControl(); A && A->HandleAllocated() && A->CanFocus())
        ::SetFocus(A->WindowHandle());
      if (OnActivate) {
        TNotifyEvent H = OnActivate;
        H(this);
      }
    } else if (OnDeactivate) {
      TNotifyEvent H = OnDeactivate;
      H(this);
    }
    return;
  }
  case WM_SIZE:
    DefaultHandler(M);
    // Size messages to a hidden window say nothing about the state wanted for it, so they leave
    // FWindowState alone.
    if (IsWindowVisible(WindowHandle()))
      FWindowState = M.WParam == SIZE_MAXIMIZED   ? wsMaximized
                     : M.WParam == SIZE_MINIMIZED ? wsMinimized
                                                  : wsNormal;
    // A minimised window has no useful size; taking it over would lose the real bounds and squeeze
    // the controls to nothing.
    if (M.WParam != SIZE_MINIMIZED) {
      UpdateBoundsFromWindow();
      Realign();
    }
    return;
  default: break;
  }
  TWinControl::WndProc(M);
}

// ---- TApplication ----

TApplication::TApplication() : TComponent(nullptr) {}

// Components waiting for release go first, then the owned ones, and the two helper windows last,
// as component destructors may still use them.
TApplication::~TApplication() {
  for (TReleased& R : FReleased)
    if (TComponent* C = R.Target.Get()) FreeComponent(C);
  FReleased.clear();
  DestroyComponents();
  if (FHintWindow) DestroyWindow(FHintWindow);
  if (FUtility) DestroyWindow(FUtility);
}

void TApplication::Initialize() {
  // Has to come first: UtilityWindow makes its window only on the user-interface thread.
  SetUiThread();
  INITCOMMONCONTROLSEX I{sizeof I, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES |
                                       ICC_BAR_CLASSES | ICC_USEREX_CLASSES};
  InitCommonControlsEx(&I);
  // Loading the library registers the rich edit window class. It stays loaded until the program
  // ends.
  static HMODULE RichEdit = LoadLibraryA("riched20.dll");
  (void)RichEdit;
  UtilityWindow();
}

// Made at first use and only on the user-interface thread, because a window's messages go to the
// thread that made it. Other threads get the existing handle or null. HWND_MESSAGE makes it a
// message-only window, never shown.
HWND TApplication::UtilityWindow() {
  if (!FUtility && OnUiThread()) {
    WNDCLASSEXA W{};
    W.cbSize = sizeof W;
    W.lpfnWndProc = VclUtilityProc;
    W.hInstance = VclInstance();
    W.lpszClassName = UtilityClass;
    RegisterClassExA(&W);
    FUtility = CreateWindowExA(0, UtilityClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               VclInstance(), nullptr);
  }
  return FUtility;
}

void TApplication::CreateForm(TForm* Form) {
  // The template version gets here after the form's constructor, so code in the first form's
  // constructor still sees MainForm as null.
  if (!MainForm) MainForm = Form;
}

void TApplication::Run() {
  if (MainForm) MainForm->Show();
  while (!FTerminated) HandleMessage();
}

void TApplication::Terminate() {
  // Only posts WM_QUIT: Terminated() turns true later, when a loop takes that message.
  PostQuitMessage(0);
}

bool TApplication::ProcessMessage(UINT Kinds) {
  MSG Msg;
  // The null window handle takes messages for every window of this thread, and those posted to the
  // thread itself.
  if (!PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE | Kinds)) return false;
  if (Msg.message == WM_QUIT) {
    // Remembered, not lost: every loop sees Terminated and ends.
    FTerminated = true;
    FExitCode = static_cast<int32_t>(Msg.wParam);
    return true;
  }
  // Handlers of this message run one level deeper; what they release
  // waits until the level is back here. Short cuts and key preview run
  // handlers outside any window procedure: their exceptions are caught
  // here the same way.
  ++FDispatchDepth;
  try {
    if (OnMessage) {
      auto H = OnMessage;
      H(Msg);
    }
    if (!PreProcessMessage(Msg)) {
      TranslateMessage(&Msg);
      DispatchMessageA(&Msg);
    }
  } catch (const std::exception& E) {
    HandleException(E.what());
  } catch (...) {
    HandleException("Unknown exception");
  }
  // Lowered before FreeReleased, which compares against it. The handlers above catch everything
  // thrown in the try block, so this line is reached even after a failed message.
  --FDispatchDepth;
  if (!FReleased.empty()) FreeReleased();
  return true;
}

void TApplication::ProcessMessages() {
  // A thread can only take messages from its own queue, so elsewhere this does nothing.
  if (!OnUiThread()) return;
  while (ProcessMessage()) {
  }
}

void TApplication::ProcessMessagesButPaints() {
  if (!OnUiThread()) return;
  // PM_QS_POSTMESSAGE also covers timers, so timer handlers run here although paints wait.
  while (ProcessMessage(PM_QS_INPUT | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE)) {
  }
}

// Does one step and returns, so the calling loop can test its own end conditions. It sleeps only
// if no message was pending and the idle work had nothing to do.
void TApplication::HandleMessage() {
  if (ProcessMessage()) return;
  if (Idle()) return;
  if (!FTerminated) WaitMessage();
}

void TApplication::WaitForMessage(uint32_t Milliseconds) {
  // MWMO_INPUTAVAILABLE also counts messages that an earlier peek saw but left in the queue;
  // without it the wait could run its full time beside them.
  MsgWaitForMultipleObjectsEx(0, nullptr, Milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

// An OnException handler takes the place of the message box.
void TApplication::HandleException(const char* Message) {
  if (OnException) {
    auto H = OnException;
    H(this, Str(Message));
    return;
  }
  UiService().ShowMessageBox(nullptr, Str(Message), Title.Empty() ? Str("Error") : Title,
                             MB_OK | MB_ICONERROR);
}

void TApplication::ReleaseLater(TComponent* Component) {
  FReleased.push_back({Component, FDispatchDepth});
  // The posted message wakes a waiting loop, whose ProcessMessage then calls FreeReleased.
  if (HWND U = UtilityWindow()) PostMessageA(U, CM_RELEASE, 0, 0);
}

void TApplication::FreeReleased() {
  // Released inside a handler at depth D: free once the loop doing this is
  // outside that handler (depth below D). Released outside any handler:
  // free in an outermost loop.
  std::vector<TReleased> Due, Keep;
  // Example: a handler at depth 1 releases a form, then runs a modal loop. Messages of that loop
  // bring the depth to 2 and back to 1, and 1 < 1 keeps the form; once the handler returns the
  // depth is 0 and the form is freed. Entries already deleted by someone else are dropped.
  for (TReleased& R : FReleased) {
    if (!R.Target) continue;
    if (FDispatchDepth < R.Depth || (R.Depth == 0 && FDispatchDepth == 0))
      Due.push_back(R);
    else
      Keep.push_back(R);
  }
  // The list is replaced before anything is freed, because a destructor may call ReleaseLater and
  // add to it.
  FReleased.swap(Keep);
  // Freeing one component may delete others in Due; their weak references are then null. This also
  // covers a component released twice.
  for (TReleased& R : Due)
    if (TComponent* C = R.Target.Get()) FreeComponent(C);
}

bool TApplication::Idle() {
  bool Work = false;
  if (!FReleased.empty()) {
    // Only a shrinking list counts as work. Entries not yet due must not, or a loop inside their
    // handler would spin instead of waiting.
    const size_t Before = FReleased.size();
    FreeReleased();
    Work = FReleased.size() != Before;
  }
  if (OnIdle) {
    auto H = OnIdle;
    ++FDispatchDepth; // idle work is a handler too
    try {
      if (H()) Work = true;
    } catch (const std::exception& E) {
      HandleException(E.what());
    } catch (...) {
      HandleException("Unknown exception");
    }
    --FDispatchDepth;
  }
  return Work;
}

// True means the message is used up and is not dispatched. Handlers run at several points here, so
// once the form is gone the message is dropped.
bool TApplication::PreProcessMessage(MSG& Msg) {
  const UINT M = Msg.message;
  if (M == WM_LBUTTONDOWN || M == WM_RBUTTONDOWN || M == WM_MBUTTONDOWN || M == WM_KEYDOWN ||
      M == WM_SYSKEYDOWN)
    CancelHint();
  if (M != WM_KEYDOWN && M != WM_SYSKEYDOWN && M != WM_CHAR && M != WM_SYSCHAR) return false;
  TControl* Target = FindControl(Msg.hwnd);
  if (!Target) return false;
  TForm* Form = GetParentForm(Target);
  if (!Form) return false;
  TWeak<TForm> FormAlive(Form);
  if (M == WM_KEYDOWN || M == WM_SYSKEYDOWN) {
    WORD Key = static_cast<WORD>(Msg.wParam);
    const TShiftState Shift = KeyboardShiftState();
    // 1. Short cuts: the form's menu, then the popup menus of the focused
    // control and its parents.
    const TShortCut SC = ShortCut(Key, Shift);
    // A modifier pressed alone is not a short cut; it counts through Shift when the next key
    // comes.
    if (Key != VK_SHIFT && Key != VK_CONTROL && Key != VK_MENU) {
      if (Form->Menu() && Form->Menu()->IsShortCut(SC)) return true;
      for (TControl* C = Target; C; C = C->Parent())
        if (TPopupMenu* P = C->PopupMenu())
          if (P->IsShortCut(SC)) return true;
    }
    if (!FormAlive) return true;
    // 2. Key preview.
    if (Form != Target && Form->PreviewKeyDown(Key, Shift)) return true;
    if (!FormAlive) return true;
    // Passes on a key that the preview handler replaced with another.
    Msg.wParam = Key;
    // 3. What the control wants itself, then 4. dialog keys.
    if (Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE) {
      // The control gets the message itself through LParam, so its answer can depend on this very
      // key.
      const LRESULT Code =
          SendMessageA(Msg.hwnd, WM_GETDLGCODE, Key, reinterpret_cast<LPARAM>(&Msg));
      bool Wants = (Code & DLGC_WANTALLKEYS) || (Key == VK_TAB && (Code & DLGC_WANTTAB));
      if (Key == VK_ESCAPE && !(Code & DLGC_WANTMESSAGE) && (Code & DLGC_HASSETSEL)) Wants = false;
      // A second chance for controls that do not claim the key through WM_GETDLGCODE.
      if (!Wants && Target->Perform(CM_WANTSPECIALKEY, Key) != 0) Wants = true;
      if (!Wants && Form->DialogKey(Target, Key, Shift)) return true;
    }
    return false;
  }
  if (M == WM_CHAR) {
    char Key = static_cast<char>(Msg.wParam);
    // When the form itself is the target it gets the character in the normal way, so a preview
    // would handle it twice.
    if (Form != Target && Form->PreviewKeyPress(Key)) return true;
    if (!FormAlive) return true;
    Msg.wParam = static_cast<unsigned char>(Key);
    // Enter, Esc and Tab that served as dialog keys leave no character.
    return false;
  }
  // WM_SYSCHAR: a letter of the menu bar opens its menu, as in every
  // Windows program (the system does it); the form's controls take the
  // other letters as their mnemonics.
  const char Key = static_cast<char>(Msg.wParam);
  // Returning false leaves the letter to the system, which opens the menu. Hidden or disabled
  // items do not claim theirs, and a bar not attached to the window claims none.
  if (TMainMenu* Bar = Form->Menu(); Bar && Bar->Items() && GetMenu(Form->WindowHandle()))
    for (int32_t I = 0; I < Bar->Items()->Count(); ++I) {
      const TMenuItem* Item = Bar->Items()->Items(I);
      if (Item->Visible() && Item->Enabled() && IsAccel(Key, Item->Caption())) return false;
    }
  return Form->DialogChar(Key);
}

// ---- Hints ----

void TApplication::NoteMouseMove(TControl* Control, int32_t X, int32_t Y) {
  // The old control hears that the mouse left before the new one hears that it entered.
  // FMouseControl serves these two messages, while FHintControl follows the hint separately.
  if (Control != FMouseControl.Get()) {
    if (TControl* Old = FMouseControl.Get()) Old->Perform(CM_MOUSELEAVE);
    FMouseControl = Control;
    Control->Perform(CM_MOUSEENTER);
    if (Control->WindowHandle()) {
      // The system reports a leave only when asked, and once per request, so each newly entered
      // window asks again.
      TRACKMOUSEEVENT T{sizeof T, TME_LEAVE, Control->WindowHandle(), 0};
      TrackMouseEvent(&T);
    }
  }
  if (Control != FHintControl.Get()) {
    CancelHint();
    FHintControl = Control;
  } else if (HintShowing() && Control->GetHintAt(X, Y) != FHintText) {
    // One control may have different hints at different places; the old one goes and the new one
    // waits for its own pause.
    CancelHint();
    FHintControl = Control;
  }
  FHintX = X;
  FHintY = Y;
  // Setting a timer with the same window and id replaces it, so every move starts the pause afresh
  // and the hint appears after HintPause milliseconds of rest, 500 by default.
  if (!HintShowing() && ShowHint && UtilityWindow())
    SetTimer(FUtility, HintTimerId, HintPause, nullptr); // a rest restarts it
}

void TApplication::NoteMouseLeave(TControl* Control) {
  // A leave message may arrive after the mouse has already entered another control; it must not
  // clear that one.
  if (Control != FMouseControl.Get()) return;
  FMouseControl = nullptr;
  Control->Perform(CM_MOUSELEAVE);
  CancelHint();
  FHintControl = nullptr;
}

bool TApplication::HintShowing() const {
  return FHintWindow && IsWindowVisible(FHintWindow);
}

// Stops a pending hint as well as a visible one. The window is only hidden, for reuse, and
// FHintControl is kept.
void TApplication::CancelHint() {
  if (FUtility) KillTimer(FUtility, HintTimerId);
  if (FHintWindow) ShowWindow(FHintWindow, SW_HIDE);
  FHintText = Str();
}

void TApplication::ShowHintNow() {
  TControl* C = FHintControl.Get();
  if (!C || !ShowHint || !C->WindowHandle()) return;
  // Over a control drawn by this one, that control's setting decides.
  TControl* Shown = C;
  if (auto* W = dynamic_cast<TWinControl*>(C))
    if (TControl* Child = W->WindowlessChildAt(FHintX, FHintY)) Shown = Child;
  if (!Shown->EffectiveShowHint()) return;
  // A windowless child expects its own coordinates: the mouse at (50, 30) over a child at (40, 25)
  // asks for the hint at (10, 5).
  Str Text = Shown == C ? C->GetHintAt(FHintX, FHintY)
                        : Shown->GetHintAt(FHintX - Shown->Left(), FHintY - Shown->Top());
  if (Text.Empty()) return;
  if (!FHintWindow) {
    WNDCLASSEXA W{};
    W.cbSize = sizeof W;
    W.style = CS_SAVEBITS;
    W.lpfnWndProc = HintProc;
    W.hInstance = VclInstance();
    W.lpszClassName = HintClass;
    W.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    RegisterClassExA(&W);
    FHintWindow =
        CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, HintClass, "",
                        WS_POPUP | WS_BORDER, 0, 0, 0, 0, nullptr, nullptr, VclInstance(), nullptr);
    if (!FHintWindow) return;
  }
  FHintText = Text;
  SetWindowTextA(FHintWindow, Text.c_str());
  HDC DC = GetDC(FHintWindow);
  // Must be the font HintProc draws with, or the measured size would not fit the text.
  HGDIOBJ Old = SelectObject(DC, GetStockObject(DEFAULT_GUI_FONT));
  RECT R{0, 0, 300, 0};
  // DT_CALCRECT draws nothing and sets R to the text's size. Lines break only where the text has
  // line breaks, so a long line can widen R beyond 300.
  DrawTextA(DC, Text.c_str(), Text.Length(), &R, DT_CALCRECT | DT_NOPREFIX);
  SelectObject(DC, Old);
  ReleaseDC(FHintWindow, DC);
  // 20 pixels below the mouse, so that the pointer does not cover the text.
  POINT P{FHintX, FHintY + 20};
  ::ClientToScreen(C->WindowHandle(), &P);
  SetWindowPos(FHintWindow, HWND_TOPMOST, P.x, P.y, R.right + 6, R.bottom + 4,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(FHintWindow, nullptr, TRUE);
}

TUiService& TApplication::UiService() {
  static TUiService Default;
  return FService ? *FService : Default;
}

void TApplication::SetUiService(TUiService* Service) {
  // Only the pointer is kept and the application never deletes it, so the service must live as
  // long as it is set.
  FService = Service;
}

// ---- TScreen ----

TScreen::TScreen() : TComponent(nullptr) {}

void TScreen::SetCursor(TCursor Value) {
  if (FCursor == Value) return;
  FCursor = Value;
  POINT P;
  GetCursorPos(&P);
  ::SetCursor(CursorHandle(Value == crDefault ? crArrow : Value));
}

namespace {

// The system reports a font once for each character set it supports; the set drops the repeats and
// sorts the names. A nonzero return continues the listing.
int CALLBACK CollectFontProc(const LOGFONTA* Log, const TEXTMETRICA*, DWORD, LPARAM Data) {
  reinterpret_cast<std::set<std::string>*>(Data)->insert(Log->lfFaceName);
  return 1;
}

} // namespace

// Reads the system's fonts at the first call and keeps the list, so fonts installed later do not
// appear.
TStrings& TScreen::Fonts() {
  if (!FFontsRead) {
    FFontsRead = true;
    std::set<std::string> Names;
    HDC DC = GetDC(nullptr);
    LOGFONTA L{};
    L.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(DC, &L, CollectFontProc, reinterpret_cast<LPARAM>(&Names), 0);
    ReleaseDC(nullptr, DC);
    FFonts.BeginUpdate();
    // Names beginning with @ are the variants for vertical writing and are left out.
    for (const std::string& N : Names)
      if (!N.empty() && N[0] != '@') FFonts.Add(Str(N.c_str()));
    FFonts.EndUpdate();
  }
  return FFonts;
}

// The primary monitor without its taskbar and docked bars.
RECT TScreen::WorkAreaRect() const {
  RECT R{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &R, 0);
  return R;
}

// A second call keeps the existing objects.
void InitVcl() {
  SetUiThread();
  if (!Application) Application = new TApplication();
  if (!Screen) Screen = new TScreen();
}

// Application goes first, because the destructors of the forms it owns take themselves off
// Screen's list. Nulling both pointers lets InitVcl start afresh.
void DoneVcl() {
  delete Application;
  Application = nullptr;
  delete Screen;
  Screen = nullptr;
}
