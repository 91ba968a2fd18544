// Window objects: creation and binding, destruction, the staged window
// procedure with reflection, messaging helpers, window lists and the
// message loops.
#include <cstring>

#include "fonts/Wndut.h"
#include "gfx/GraphUt.h"
#include "gfx/GrphObjs.h"
#include "text/Memory.h"
#include "uninstaller/wnd/WndFw.h"

// Ties window objects to system windows and routes their messages. Creation makes the window,
// stores the object pointer in it and swaps in a shared procedure, which hands messages to the
// object's WindowProc. There a message passes framework bookkeeping, reflection to a control or
// the top window, the object's own handler and at last the old procedure. An object whose window
// is destroyed from outside goes on a deferred list, and the message loops free it between
// messages. WndContext carries the state shared by loops and windows: the current message, the
// pressed keys, the revision and the loop flags.
TWndContext WndContext;
// Holds bare pointers to objects that have lost their window but may still have a method running
// on the stack. Detach adds them; FreeDeferredObjects and Destroy take them off.
TWndList DeferredFreeList{wlObjects};
// Both error codes are reset at the start of each creation, so they describe the latest window
// only.
DWORD WndRegisterError = 0;
DWORD WndCreateError = 0;
int32_t WndNextControlId = 119;
bool WndRightToLeft = false;

namespace {

// Lets GetWindowObject find the object from a handle. It goes at WM_DESTROY, earlier than the user
// data, so late in destruction a window still gets its messages but is no longer found by handle.
constexpr const char* PropObject = "VX_OBJ";
constexpr const char* PropFont = "VX_FNT";

// The one window procedure of every bound window.
LRESULT CALLBACK WndFwProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  // The user data is zero after Detach or a failed binding; such a window behaves as a plain one.
  auto* object = reinterpret_cast<TWnd*>(GetWindowLongPtrA(Window, GWLP_USERDATA));
  if (!object) return DefWindowProcA(Window, Msg, WParam, LParam);
  TWndMsg m{Msg, WParam, LParam, 0};
  try {
    object->WindowProc(m);
  } catch (...) {
    // Nothing may unwind into the system; the message counts as answered 0.
    m.Result = 0;
  }
  return m.Result;
}

bool IsNestingMessage(UINT Msg) {
  return Msg == WM_KEYDOWN || Msg == WM_MOUSEMOVE || Msg == WM_LBUTTONDOWN ||
         Msg == WM_RBUTTONDOWN;
}

// Dispatches while Flag holds; Repost: a WM_QUIT is posted again for the
// loops outside.
void PumpLoop(const uint8_t& Flag, bool Repost, int32_t* QuitCode) {
  // The shared slot lets code called during dispatch see the current message. A loop nested inside
  // DispatchMessageA overwrites it, so the steps after the dispatch work on a private copy.
  MSG& msg = WndContext.Msg;
  // The flag is read only between messages. A handler that clears it ends the loop once its
  // message is done, but clearing it while GetMessageA waits has no effect until another message
  // arrives.
  while (Flag) {
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      const auto code = static_cast<int32_t>(msg.wParam);
      if (QuitCode) *QuitCode = code;
      if (Repost) PostQuitMessage(code);
      return;
    }
    if (got == -1) return;
    const MSG copy = msg;
    // Dispatch comes before translation, the reverse of the usual loop, so that a key handler can
    // set SkipTranslate and keep the key from producing a WM_CHAR.
    DispatchMessageA(&copy);
    TranslateUnlessSkipped(copy);
    // Freed only now because a closing window's WindowProc still reads its own fields after
    // WM_NCDESTROY. Freeing it inside the dispatch would pull the object from under that call.
    FreeDeferredObjects();
  }
}

} // namespace

// ---- Unit start and end ----

void InitWndut(int32_t Revision) {
  // DoneWndut leaves Ready set, so a later start creates the lock and scales the sizes no second
  // time; the revision and the key set are renewed on each call.
  if (!WndContext.Ready) {
    InitializeCriticalSection(&WndContext.PaintLock);
    // The dialog sizes are scaled once, however often the unit starts.
    ScaleToFont(DlgButtonWidth);
    ScaleToFont(DlgButtonRowHeight);
    ScaleToFont(DlgMinHeight);
    ScaleToFont(DlgExtraMinWidth);
    WndContext.Ready = true;
  }
  WndContext.Revision = Revision;
  KeySetCreate(WndContext.Keys, 256);
}

void DoneWndut() {
  KeySetFree(WndContext.Keys);
  FreeDeferredObjects();
}

void FreeDeferredObjects() {
  // The count is read anew each round, as Destroy may put further objects on the list. The entry
  // is removed before the call, so the object's own search of the list in Destroy no longer finds
  // it.
  while (DeferredFreeList.Count() > 0) {
    const int32_t last = DeferredFreeList.Count() - 1;
    auto* object = reinterpret_cast<TWnd*>(DeferredFreeList.Item(last));
    DeferredFreeList.Delete(last);
    if (object) object->Destroy();
  }
}

// ---- Window lists ----

void TWndList::Init(uint32_t NewFlags) {
  // Forgets the items without destroying them. The wlObjects flag decides whether entries are read
  // as TWnd pointers or as window handles, so a list must not mix the two.
  Flags = NewFlags;
  Items.clear();
}

void TWndList::Clear() {
  Items.clear();
}

// An index outside 0 to Count appends, which is why callers pass -1 for the end. Returns the
// position really used.
int32_t TWndList::Insert(int32_t Index, uintptr_t Item) {
  if (Index < 0 || Index > Count()) Index = Count();
  Items.insert(Items.begin() + Index, Item);
  return Index;
}

// Takes the entry out and leaves the window alive; Remove is the variant that destroys it too.
void TWndList::Delete(int32_t Index) {
  if (IsValidIndex(Index)) Items.erase(Items.begin() + Index);
}

void TWndList::Remove(int32_t Index) {
  if (!IsValidIndex(Index)) return;
  const uintptr_t item = Items[static_cast<size_t>(Index)];
  // The entry leaves the list before its window is destroyed, so handlers that run during the
  // destruction do not meet it there.
  Delete(Index);
  if (!item) return;
  if (Flags & wlObjects)
    reinterpret_cast<TWnd*>(item)->Destroy();
  else
    DestroyWindow(reinterpret_cast<HWND>(item));
}

bool TWndList::IsValidIndex(int32_t Index) const {
  return Index >= 0 && Index < Count();
}

uintptr_t TWndList::Item(int32_t Index) const {
  return IsValidIndex(Index) ? Items[static_cast<size_t>(Index)] : 0;
}

// Searches from the end, so of duplicates the last is found. Zero marks an emptied slot and is
// never looked up.
int32_t TWndList::IndexOf(uintptr_t Item) const {
  if (!Item) return -1;
  for (int32_t i = Count() - 1; i >= 0; --i)
    if (Items[static_cast<size_t>(i)] == Item) return i;
  return -1;
}

// Empties the slot instead of erasing it, so the indexes of the other items stay as they are.
// Remove and SendRange skip the zero.
void TWndList::ClearSlot(uintptr_t Item) {
  const int32_t i = IndexOf(Item);
  if (i >= 0) Items[static_cast<size_t>(i)] = 0;
}

// Sends to the items from First to Last, both included, and returns the last answer. Bounds are
// clamped, and First above Last walks backwards: with 5 items, 9 to 0 visits 4, 3, 2, 1, 0. A
// negative Last means item 0, not the end of the list.
LRESULT TWndList::SendRange(int32_t First, int32_t Last, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Items.empty()) return 0;
  const int32_t top = Count() - 1;
  First = First < 0 ? 0 : (First > top ? top : First);
  Last = Last < 0 ? 0 : (Last > top ? top : Last);
  const int32_t step = First <= Last ? 1 : -1;
  LRESULT result = 0;
  for (int32_t i = First;; i += step) {
    // Item checks the index again, so a handler that shortens the list during the walk yields zero
    // here, which is skipped.
    const uintptr_t item = Item(i);
    HWND target = nullptr;
    if (item) {
      if (Flags & wlObjects)
        target = reinterpret_cast<TWnd*>(item)->Handle;
      else
        target = reinterpret_cast<HWND>(item);
    }
    if (target) result = SendMessageA(target, Msg, WParam, LParam);
    if (i == Last) break;
  }
  return result;
}

// ---- Helpers ----

TWnd* GetWindowObject(HWND Window) {
  // The property was stored from a TWnd pointer, so the cast back must name TWnd too, not a
  // derived class.
  return Window ? static_cast<TWnd*>(GetPropA(Window, PropObject)) : nullptr;
}

// Checks the visible style bit of the window and its parents up to the first window that is not a
// child. Stopping there matters, because GetParent would go on to the owner of a popup, whose
// visibility does not count.
bool IsShownChain(HWND Window) {
  if (!Window) return false;
  for (HWND w = Window; w; w = GetParent(w)) {
    const LONG_PTR style = GetWindowLongPtrA(w, GWL_STYLE);
    if (!(style & WS_VISIBLE)) return false;
    if (!(style & WS_CHILD)) break;
  }
  return true;
}

// ---- Loops ----

int32_t RunMessageLoop(HWND MainWindow) {
  // Clearing MainLoop ends the loop with code 0; a WM_QUIT ends it with the code it carries.
  WndContext.MainLoop = true;
  int32_t code = 0;
  PumpLoop(reinterpret_cast<const uint8_t&>(WndContext.MainLoop), false, &code);
  // Destroying by handle only defers the object, so the list has to be emptied once more
  // afterwards.
  if (MainWindow && IsWindow(MainWindow)) DestroyWindow(MainWindow);
  FreeDeferredObjects();
  return code;
}

// For nested loops such as a modal one. A WM_QUIT ends this loop and is posted again, so the loop
// outside ends as well.
void PumpMessagesWhile(const uint8_t& Flag) {
  PumpLoop(Flag, true, nullptr);
}

// SkipTranslate works for one message: it is cleared here whether or not that message was a key.
void TranslateUnlessSkipped(const MSG& Msg) {
  if (WndContext.SkipTranslate)
    WndContext.SkipTranslate = false;
  else
    TranslateMessage(&Msg);
}

bool HasPendingMessage() {
  MSG m;
  // Looks without waiting or removing. PeekMessageA also delivers messages sent from other
  // threads, so window procedures may run during this call.
  return PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE) != 0;
}

// Empties the queue without waiting. Unlike PumpLoop it does not free deferred objects; they stay
// on the list until a loop or another caller frees them.
void ProcessPendingMessages() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) {
    if (m.message == WM_QUIT) return; // left for the loop that owns it
    if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) return;
    DispatchMessageA(&m);
    TranslateUnlessSkipped(m);
  }
}

// ---- Construction and destruction ----

TWnd::TWnd() {
  KeyTableInit(CommandKeys);
  KeyTableInit(OwnKeys);
}

TWnd::~TWnd() {
  delete Font;
}

void TWnd::Create(const Str& NewCaption, HWND Parent) {
  CreateWindowObject(NewCaption, Parent);
}

void TWnd::CreateEx(const Str& NewCaption, HWND Parent, uint32_t NewStyle, uint32_t NewExStyle) {
  Style = NewStyle;
  ExStyle = NewExStyle;
  CreateWindowObject(NewCaption, Parent);
}

void TWnd::CreateWindowObject(const Str& NewCaption, HWND Parent) {
  TWnd* parentObject = GetWindowObject(Parent);
  // A child shares its parent object's context, and with it the revision and the key set; without
  // a parent object the global one is used.
  Context = parentObject ? parentObject->Context : &WndContext;
  WndRegisterError = 0;
  WndCreateError = 0;
  KeyTableInit(CommandKeys);
  KeyTableInit(OwnKeys);
  DefaultBackground = GetSysColor(COLOR_BTNFACE);
  SetSolidFill(Background, DefaultBackground);
  Caption = NewCaption;

  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  // The class gets the default procedure, so the messages sent inside CreateWindowExA, WM_CREATE
  // among them, do not reach the object. AfterCreate and OnCreate take their place.
  wc.lpfnWndProc = DefWindowProcA;
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  SetClassName();
  // An override answers false to use a class that exists already. For the second window of a class
  // the registration fails and the error is kept, but creation goes on, as the class is there.
  if (FillWindowClass(wc)) {
    wc.lpszClassName = ClassName.c_str();
    wc.hInstance = instance;
    if (!RegisterClassA(&wc)) WndRegisterError = GetLastError();
  }
  AdjustStyle();
  int32_t id = 0;
  GetControlId(id);
  ControlId = id;
  ParentHandle = Parent;

  // The window starts with no size; its real bounds are set near the end, when the object is bound
  // and can follow the change.
  Handle = CreateWindowExA(ExStyle, ClassName.c_str(), Caption.c_str(), Style, 0, 0, 0, 0, Parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(ControlId)), instance,
                           nullptr);
  if (!Handle) WndCreateError = GetLastError();
  OldWndProc = DefWindowProcA;
  if (Handle) {
    // The system may alter the style bits during creation; writing them again brings the window
    // back to the object's values.
    SetWindowLongPtrA(Handle, GWL_STYLE, static_cast<LONG_PTR>(Style));
    SetWindowLongPtrA(Handle, GWL_EXSTYLE, static_cast<LONG_PTR>(ExStyle));
    WNDPROC old = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(Handle, GWLP_WNDPROC));
    // Lets a derived class see or replace the procedure that default handling will call, so it has
    // to happen before OldWndProc is stored.
    AdjustWindowProc(old);
    OldWndProc = old;
    // The object pointer goes in before the procedure, because WndFwProc looks it up on the first
    // message it gets.
    SetWindowLongPtrA(Handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // SetWindowLongPtrA returns 0 both on failure and when the old value was 0. Only an error code
    // cleared beforehand tells the two apart.
    SetLastError(0);
    const LONG_PTR previous =
        SetWindowLongPtrA(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WndFwProc));
    const DWORD error = GetLastError();
    if (previous == 0 && error != 0) {
      // Unbound, the window would never reach its object: treat it as a
      // failed creation.
      SetWindowLongPtrA(Handle, GWLP_USERDATA, 0);
      DestroyWindow(Handle);
      Handle = nullptr;
      OldWndProc = DefWindowProcA;
      WndCreateError = error;
    }
  }
  if (Handle) {
    // Read back from the system, so the field holds the parent or owner the window really has.
    ParentHandle = reinterpret_cast<HWND>(GetWindowLongPtrA(Handle, GWLP_HWNDPARENT));
    TopHandle = TopLevelParent(Handle);
    SetPropA(Handle, PropObject, this);
    Enabled = IsWindowEnabled(Handle) != FALSE;
  }

  HFONT parentFont = nullptr;
  if (Parent && IsWindow(Parent)) {
    // A new window takes over its parent's font. A parent that answers WM_GETFONT with nothing may
    // still carry one as a property.
    parentFont = reinterpret_cast<HFONT>(SendMessageA(Parent, WM_GETFONT, 0, 0));
    if (!parentFont) parentFont = static_cast<HFONT>(GetPropA(Parent, PropFont));
  }
  // Drops the font of an earlier creation, so creating the same object again does not leak it.
  delete Font;
  Font = TTxt_Font::CreateFromHandle(parentFont).release();
  Font->OnChange = [this](TTxt_Font&) { OnFontObjectChanged(); };
  SetFont(Font->Handle);

  // From here on WNDM_PARENTFONT is obeyed; before this point the font might not exist yet.
  Created = true;
  Show(InitiallyVisible());
  if (Handle)
    SetWindowPos(Handle, nullptr, Bounds.left, Bounds.top, RectWidth(Bounds), RectHeight(Bounds),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  // Both hooks run even when creation failed, so they have to check Handle before using the
  // window.
  AfterCreate();
  if (OnCreate) OnCreate(*this);
}

// Frees the object, so neither the caller nor a member may touch it afterwards. With a live window
// the parent is told first, while the object is still whole; then DestroyWindow leads to
// WM_NCDESTROY and Detach.
void TWnd::Destroy() {
  if (Handle && !Detached) {
    SendToParent(WNDM_CHILDDESTROYED, reinterpret_cast<WPARAM>(this), 0);
    // Tells Detach that this call frees the object itself, so it is not put on the deferred list.
    Destroying = true;
    DestroyWindow(Handle);
  }
  // An owner that frees an object whose window the system destroyed takes
  // it off the deferred list: it is freed here, once.
  const int32_t deferred = DeferredFreeList.IndexOf(reinterpret_cast<uintptr_t>(this));
  if (deferred >= 0) DeferredFreeList.Delete(deferred);
  BeforeDestroy();
  delete this;
}

// Releases what the object holds. Handle still has its old value here although the window is gone;
// it only shows that there was one.
void TWnd::BeforeDestroy() {
  // A window without parent ends the message loop unless NoQuitOnDestroy is set; QuitOnDestroy
  // does so for any window. ModalResult becomes the exit code.
  if (Handle && ((!ParentHandle && !NoQuitOnDestroy) || QuitOnDestroy))
    PostQuitMessage(ModalResult);
  KillTimer();
  if (CanvasCount > 0) {
    // However many canvas users are left, the count is cut to one so that a single release gives
    // the DC back.
    CanvasCount = 1;
    ReleaseCanvasDC();
  }
  if (Frame) {
    // Posted, not sent, so the frame closes after this object is gone. Both links are cut at once,
    // as either object would otherwise keep a pointer to a deleted one.
    if (!Frame->Detached && Frame->Handle) PostMessageA(Frame->Handle, WM_CLOSE, 0, 0);
    Frame->Framed = nullptr;
    Frame = nullptr;
  }
  if (Framed) {
    Framed->Frame = nullptr;
    Framed = nullptr;
  }
  // The order counts: OnDestroy still sees the user data, then the release hook may free what it
  // refers to, and only then is the block itself freed.
  if (OnDestroy) OnDestroy(*this);
  if (OnReleaseUserData) OnReleaseUserData(*this, UserData);
  FreeMemNil(UserData);
  CommandKeys.clear();
  OwnKeys.clear();
  delete Font;
  // The destructor deletes Font again, so the pointer must be null by then.
  Font = nullptr;
  DeleteGdiObjectVar(BackgroundBrush);
}

// Runs at WM_NCDESTROY. Handle stays set, so code that touches the window afterwards has to test
// Detached as well. Unless Destroy is under way, the object is queued to be freed later.
void TWnd::Detach() {
  if (Detached) return;
  if (!Destroying) DeferredFreeList.Insert(-1, reinterpret_cast<uintptr_t>(this));
  SetWindowLongPtrA(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OldWndProc));
  SetWindowLongPtrA(Handle, GWLP_USERDATA, 0);
  DropHoverCapture();
  Detached = true;
}

// Posts WM_CLOSE, so CanClose may still refuse. An object that never got a window is freed right
// here, and the caller must not use it again; a detached one is already waiting to be freed.
void TWnd::Close() {
  if (Handle && !Detached)
    PostMessageA(Handle, WM_CLOSE, 0, 0);
  else if (!Handle)
    Destroy();
}

void TWnd::CloseWithResult(int32_t Result) {
  ModalResult = Result;
  Close();
}

// ---- Window state ----

void TWnd::Show(bool On) {
  // ShowWindow normally updates Visible itself, through WM_SHOWWINDOW and FrameworkMessage.
  if (!Handle || Visible == On) return;
  ShowWindow(Handle, On ? SW_SHOW : SW_HIDE);
  // A hidden parent's child gets no WM_SHOWWINDOW on some paths; keep the
  // mirror right.
  if (Visible != On) {
    Visible = On;
    VisibilityChanged();
  }
}

void TWnd::Enable(bool On) {
  if (Handle) EnableWindow(Handle, On);
}

void TWnd::SetFocus() {
  if (Handle && GetFocus() != Handle) ::SetFocus(Handle);
}

// Compares the parent read back from the system with the old one, so a refused SetParent leaves
// the fields as they were and ParentChanged is not called.
void TWnd::SetParentHandle(HWND Parent) {
  if (!Handle) return;
  const HWND old = ParentHandle;
  if (Parent != ParentHandle) SetParent(Handle, Parent);
  ParentHandle = reinterpret_cast<HWND>(GetWindowLongPtrA(Handle, GWLP_HWNDPARENT));
  TopHandle = TopLevelParent(Handle);
  if (ParentHandle != old) ParentChanged(old);
}

void TWnd::SetTimer(uint32_t Interval) {
  // Each window has one timer, number 1; a new interval replaces the old one and starts counting
  // afresh.
  if (!Handle) return;
  ::KillTimer(Handle, 1);
  ::SetTimer(Handle, 1, Interval, nullptr);
}

void TWnd::KillTimer() {
  if (Handle && !Detached) ::KillTimer(Handle, 1);
}

void TWnd::SetAutoSize(bool On) {
  if (AutoSize == On) return;
  AutoSize = On;
  AutoSizeChanged();
  RequestAutoSize();
}

void TWnd::SetCollapseWhenHidden(bool On) {
  if (CollapseWhenHidden == On) return;
  CollapseWhenHidden = On;
  // The flag matters only for a hidden window, so a visible one causes no new layout, nor does one
  // in the middle of a layout.
  if (!Visible && LayoutDepth == 0) RequestParentAlign();
}

void TWnd::SetTransparent(bool On) {
  if (Transparent == On) return;
  Transparent = On;
  ColorChanged();
}

// ---- Messaging ----

LRESULT TWnd::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  return Handle ? SendMessageA(Handle, Msg, WParam, LParam) : 0;
}

// The parent may have been destroyed before the child's object is freed, hence the check that the
// handle is still a window.
LRESULT TWnd::SendToParent(UINT Msg, WPARAM WParam, LPARAM LParam) {
  return ParentHandle && IsWindow(ParentHandle) ? SendMessageA(ParentHandle, Msg, WParam, LParam)
                                                : 0;
}

LRESULT TWnd::SendToTop(UINT Msg, WPARAM WParam, LPARAM LParam) {
  return TopHandle ? SendMessageA(TopHandle, Msg, WParam, LParam) : 0;
}

void TWnd::SendToChildren(UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Handle && !Detached) BroadcastToChildren(Handle, nullptr, Msg, WParam, LParam, 0);
}

// ---- The window procedure ----

void TWnd::WindowProc(TWndMsg& Msg) {
  // def says whether the message still needs work. Each stage can clear it, which skips the later
  // ones; the answer of the stage that cleared it is returned. If nobody does, the old procedure's
  // answer replaces all earlier ones.
  bool def = true;
  uint8_t* reflected = nullptr;
  LRESULT result = 0;
  // Decided once, since Msg.Msg may be rewritten below and the raising and lowering of the counter
  // must agree.
  const bool nesting = IsNestingMessage(Msg.Msg);
  if (nesting) ++MessageNesting;

  FrameworkMessage(Msg, def);
  // A reflected message arrives wrapped. Unpacking it here lets the handlers below see the inner
  // code as if it had been sent directly.
  if (def && Msg.Msg == WNDM_REFLECT && Msg.LParam) {
    auto* envelope = reinterpret_cast<ReflectEnvelope*>(Msg.LParam);
    Msg.Msg = envelope->Code;
    Msg.WParam = envelope->WParam;
    Msg.LParam = envelope->LParam;
    reflected = &envelope->NotHandled;
  }
  if (def && ReflectToControl(Msg, def)) result = Msg.Result;
  if (def) result = HandleMessage(Msg, def);
  // Reports back to the sender in ReflectToControl, which takes it as its own def: 0 stops its
  // handling, 1 lets it go on.
  if (reflected) *reflected = def ? 1 : 0;
  if (def) {
    result = Handle ? CallWindowProcA(OldWndProc, Handle, Msg.Msg, Msg.WParam, Msg.LParam) : 0;
    AfterDefaultHandler(Msg);
  }
  if (Context->Revision >= 1 && !Detached) {
    // A press or release may have moved the capture; hover tracking takes
    // it back while the pointer is inside and nobody holds it.
    const UINT m = Msg.Msg;
    if ((m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_RBUTTONDOWN || m == WM_RBUTTONUP ||
         m == WM_MBUTTONDOWN || m == WM_MBUTTONUP) &&
        MouseInside && !NoHoverTracking && !GetCapture()) {
      SetCapture(Handle);
      HoverCapture = true;
    }
  }
  if (nesting) --MessageNesting;
  Msg.Result = result;
}

// Passes a parent's notification back to the control it concerns, and keys up to the top window.
// Returns true when the message is of a reflected kind, even without a target; Default then stays
// true and normal handling follows.
bool TWnd::ReflectToControl(TWndMsg& Msg, bool& Default) {
  HWND target = nullptr;
  UINT code = 0;
  const UINT m = Msg.Msg;
  // The colour messages have consecutive numbers, and each carries the control's handle in LParam.
  if (m >= WM_CTLCOLORMSGBOX && m <= WM_CTLCOLORSTATIC) {
    code = WNDM_CTLCOLOR;
    target = reinterpret_cast<HWND>(Msg.LParam);
  } else {
    switch (m) {
    case WM_SETCURSOR:
      // A window's own cursor message is handled locally; reflecting it would send it back to the
      // same window.
      if (reinterpret_cast<HWND>(Msg.WParam) == Handle) return false;
      code = WNDM_SETCURSOR;
      target = reinterpret_cast<HWND>(Msg.WParam);
      break;
    case WM_DRAWITEM:
      // WParam 0 means a menu item, which has no control to reflect to; the same holds for
      // WM_MEASUREITEM.
      if (!Msg.WParam || !Msg.LParam) return false;
      code = WNDM_DRAWITEM;
      target = reinterpret_cast<DRAWITEMSTRUCT*>(Msg.LParam)->hwndItem;
      break;
    case WM_MEASUREITEM:
      if (!Msg.WParam) return false;
      code = WNDM_MEASUREITEM;
      // The measure structure holds no window handle, so the control is looked up by its id.
      target = GetDlgItem(Handle, static_cast<int>(Msg.WParam));
      break;
    case WM_NOTIFY:
      if (!Msg.LParam) return false;
      code = WNDM_NOTIFY;
      target = reinterpret_cast<NMHDR*>(Msg.LParam)->hwndFrom;
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WNDM_KEY:
      // FrameworkMessage has just set OwnKeysMatch for a real key message. A key the window claims
      // for itself is not offered to the top window.
      if (OwnKeysMatch || !TopHandle) return false;
      code = WNDM_KEY;
      target = TopHandle;
      break;
    case WM_COMMAND:
      // LParam is 0 for menu and accelerator commands, which the window handles itself.
      if (!Msg.LParam || reinterpret_cast<HWND>(Msg.LParam) == Handle) return false;
      code = WNDM_COMMAND;
      target = reinterpret_cast<HWND>(Msg.LParam);
      break;
    case WM_HSCROLL:
      code = WNDM_HSCROLL;
      target = reinterpret_cast<HWND>(Msg.LParam);
      break;
    case WM_VSCROLL:
      code = WNDM_VSCROLL;
      target = reinterpret_cast<HWND>(Msg.LParam);
      break;
    default: return false;
    }
  }
  // The envelope lives on the stack, which works only because SendMessageA waits for the answer;
  // it must never be posted. NotHandled starts as 1, so a target that does not know WNDM_REFLECT
  // leaves the message unhandled.
  ReflectEnvelope envelope{code,         Msg.WParam, Msg.LParam, target,   Handle,
                           1,            ParentHandle, TopHandle, OwnKeysMatch ? uint8_t(1) : uint8_t(0)};
  Msg.Result = target ? SendMessageA(target, WNDM_REFLECT, code,
                                     reinterpret_cast<LPARAM>(&envelope))
                      : 0;
  Default = envelope.NotHandled != 0;
  return true;
}

// Keeps the object's mirror fields in step with the window before any handler sees the message.
// Default is handed only to ChildDestroyed; the other cases let the message travel on.
void TWnd::FrameworkMessage(TWndMsg& Msg, bool& Default) {
  switch (Msg.Msg) {
  case WM_DESTROY:
    RemovePropA(Handle, PropObject);
    RemovePropA(Handle, PropFont);
    break;
  case WM_ACTIVATE: Activate(Msg.WParam, Msg.LParam); break;
  case WM_SETFOCUS:
    Focused = true;
    SendToTop(WNDM_FOCUSGAINED, reinterpret_cast<WPARAM>(Handle), 0);
    break;
  case WM_KILLFOCUS:
    // With no focus window left in this thread, Focused stays true and the top window is not told.
    if (GetFocus()) {
      Focused = false;
      SendToTop(WNDM_FOCUSRELEASED, reinterpret_cast<WPARAM>(Handle), 0);
    }
    // Keys released while another window has the focus are not reported here, so the set is
    // emptied lest they stay pressed.
    KeySetClear(Context->Keys);
    break;
  case WM_ENABLE:
    if (Enabled != (Msg.WParam != 0)) {
      Enabled = Msg.WParam != 0;
      EnabledChanged();
    }
    break;
  case WM_SHOWWINDOW:
    if (Visible != (Msg.WParam != 0)) {
      Visible = Msg.WParam != 0;
      VisibilityChanged();
    }
    break;
  case WM_WINDOWPOSCHANGED:
    if (!IgnorePosChanges && Msg.LParam)
      PositionChanged(*reinterpret_cast<const WINDOWPOS*>(Msg.LParam));
    break;
  case WM_NCDESTROY: Detach(); break;
  case WM_KEYDOWN:
  case WM_KEYUP:
  case WM_SYSKEYDOWN:
  case WM_SYSKEYUP:
    // The set must hold the new key before the match, and the match must be known before
    // ReflectToControl runs.
    KeySetUpdate(Context->Keys, static_cast<uint32_t>(Msg.WParam), static_cast<uint32_t>(Msg.LParam));
    OwnKeysMatch = KeyTableMatch(Context->Keys, OwnKeys, nullptr) != nullptr;
    break;
  case WM_LBUTTONDOWN:
  case WM_RBUTTONDOWN:
  case WM_MBUTTONDOWN:
    // A press belongs to whoever handles it (a system button captures the
    // mouse itself): hover tracking gives its capture up first.
    DropHoverCapture();
    break;
  case WM_CAPTURECHANGED:
    // ReleaseCapture sends this message at once, from inside DropHoverCapture. ReleasingHover
    // keeps that from counting as a capture lost to somebody else.
    if (reinterpret_cast<HWND>(Msg.LParam) != Handle && !ReleasingHover)
      CapturedElsewhere(reinterpret_cast<HWND>(Msg.LParam));
    break;
  case WNDM_ALIGN:
    if (Msg.LParam) AlignInPass(*reinterpret_cast<TAlignRecord*>(Msg.LParam));
    break;
  case WNDM_REALIGN: AlignChildren(); break;
  case WNDM_UNITEBOUNDS:
    if (Msg.LParam && (Visible || !CollapseWhenHidden)) {
      auto& record = *reinterpret_cast<TBoundsRecord*>(Msg.LParam);
      // The first window sets the rectangle, as a union with the unset one would be wrong. Windows
      // at (10,10,50,30) and (0,20,40,60) give (0,10,50,60) and Count 2. A hidden window that
      // collapses adds nothing.
      if (record.Count == 0)
        record.Rect = WindowRect;
      else
        UnionRects(record.Rect, WindowRect, record.Rect);
      ++record.Count;
    }
    break;
  case WNDM_BASELINE:
    if (Msg.LParam) BaselinePrePass(*reinterpret_cast<TAlignRecord*>(Msg.LParam));
    break;
  case WNDM_SETALIGN: SetAlign(static_cast<uint32_t>(Msg.WParam)); break;
  case WNDM_SETALIGNOFFSET:
    if (Msg.LParam) {
      auto& record = *reinterpret_cast<TAlignOffsetRecord*>(Msg.LParam);
      // The first receiver gets no offset and clears the mark; those after it get X and Y from the
      // same record.
      if (record.First) {
        record.First = 0;
        SetAlignOffset(0, 0);
      } else {
        SetAlignOffset(record.X, record.Y);
      }
    }
    break;
  case WNDM_PARENTFONT:
    if (Created && Font) Font->AssignHandle(reinterpret_cast<HFONT>(Msg.WParam));
    break;
  case WNDM_CHILDDESTROYED: ChildDestroyed(reinterpret_cast<TWnd*>(Msg.WParam), Default); break;
  case WNDM_NOOP:
    if (Context->Revision >= 1) PaintNow();
    break;
  case WNDM_ENABLE: Enable(Msg.WParam != 0); break;
  default: break;
  }
}

LRESULT TWnd::HandleMessage(TWndMsg& Msg, bool& Default) {
  // Coordinates are signed 16-bit values: with the mouse captured left of the window, a low word
  // of 65526 means -10. Without the cast it would land far to the right.
  const int32_t x = static_cast<int16_t>(LOWORD(Msg.LParam));
  const int32_t y = static_cast<int16_t>(HIWORD(Msg.LParam));
  switch (Msg.Msg) {
  case WM_MOVE:
    if (OnMove) OnMove(*this);
    return 0;
  case WM_SIZE:
    if (OnSize) OnSize(*this);
    return 0;
  case WM_SETFOCUS:
    if (OnSetFocus) OnSetFocus(*this, reinterpret_cast<HWND>(Msg.WParam));
    return 0;
  case WM_KILLFOCUS:
    if (OnKillFocus) OnKillFocus(*this, reinterpret_cast<HWND>(Msg.WParam));
    return 0;
  case WM_PAINT: Default = Paint(); return 0;
  case WM_CLOSE: Default = CanClose(); return 0;
  case WM_ERASEBKGND: Default = EraseBackground(reinterpret_cast<HDC>(Msg.WParam)); return 1;
  case WM_SHOWWINDOW:
    if (OnShow) OnShow(*this, Msg.WParam != 0);
    return 0;
  case WM_SETCURSOR:
  case WNDM_SETCURSOR: {
    if (Msg.Msg == WM_SETCURSOR && reinterpret_cast<HWND>(Msg.WParam) != Handle) return 0;
    bool set = false;
    if (OnSetCursor)
      set = OnSetCursor(*this, static_cast<int16_t>(LOWORD(Msg.LParam)), HIWORD(Msg.LParam));
    Default = !set;
    return set ? 1 : 0;
  }
  case WM_DISPLAYCHANGE: DisplayChanged(); return 0;
  case WM_NCHITTEST: {
    // The old procedure is asked first, so the hook can amend its answer; Default is then cleared
    // to avoid asking twice.
    LRESULT answer = CallWindowProcA(OldWndProc, Handle, Msg.Msg, Msg.WParam, Msg.LParam);
    if (OnHitTest) answer = OnHitTest(*this, x, y, answer);
    HitTestResult = answer;
    Default = false;
    return answer;
  }
  case WM_KEYDOWN:
  case WM_SYSKEYDOWN:
  case WM_CHAR:
  case WM_SYSCHAR: {
    const bool isChar = Msg.Msg == WM_CHAR || Msg.Msg == WM_SYSCHAR;
    bool go = true;
    if (isChar && OnChar) go = OnChar(*this, Msg.WParam, Msg.LParam);
    if (!isChar && OnKeyDown) go = OnKeyDown(*this, Msg.WParam, Msg.LParam);
    // A key hook that answers false ends the handling: neither the command keys nor the old
    // procedure see the key.
    if (go) MatchCommandKeys(go);
    Default = go;
    return 0;
  }
  case WM_KEYUP:
  case WM_SYSKEYUP:
    if (OnKeyUp) Default = OnKeyUp(*this, Msg.WParam, Msg.LParam);
    return 0;
  case WM_COMMAND:
    Default = !Command(HIWORD(Msg.WParam), LOWORD(Msg.WParam), reinterpret_cast<HWND>(Msg.LParam));
    return 0;
  case WM_TIMER: Timer(); return 0;
  case WM_MOUSEMOVE:
    MouseMove(x, y);
    if (OnMouseMove) OnMouseMove(*this, x, y, Msg.WParam);
    return 0;
  case WM_LBUTTONDOWN:
  case WM_RBUTTONDOWN:
  case WM_MBUTTONDOWN: {
    NotifyMouseDown();
    const int32_t button = Msg.Msg == WM_LBUTTONDOWN ? 0 : (Msg.Msg == WM_RBUTTONDOWN ? 1 : 2);
    if (OnMouseDown) OnMouseDown(*this, x, y, Msg.WParam, button);
    return 0;
  }
  case WM_LBUTTONDBLCLK:
  case WM_RBUTTONDBLCLK:
  case WM_MBUTTONDBLCLK: {
    const int32_t button =
        Msg.Msg == WM_LBUTTONDBLCLK ? 0 : (Msg.Msg == WM_RBUTTONDBLCLK ? 1 : 2);
    if (OnDoubleClick) OnDoubleClick(*this, x, y, Msg.WParam, button);
    return 0;
  }
  case WM_QUERYNEWPALETTE: QueryNewPalette(); return 0;
  case WNDM_KEY:
    if (DialogKeys) {
      bool go = true;
      MatchCommandKeys(go);
      Default = go;
    }
    return 0;
  case WNDM_FOCUSCANDIDATE:
    if (Msg.LParam) FocusCandidate(*reinterpret_cast<TFocusSearch*>(Msg.LParam));
    return 0;
  case WNDM_ACCELERATE: {
    Default = false;
    // A window that is hidden, itself or through a parent, answers 1 without its hook being asked.
    if (!IsShownChain(Handle)) return 1;
    if (OnAccelerate && !OnAccelerate(*this, Msg.WParam)) return 0;
    return Accelerate(Msg.WParam) ? 1 : 0;
  }
  case WNDM_INVALIDATE: Invalidate(); return 0;
  case WNDM_CALLBACK:
    if (OnCallback) return OnCallback(*this, Msg.WParam, Msg.LParam, Default);
    return 0;
  default: return 0;
  }
}

void TWnd::AfterDefaultHandler(TWndMsg&) {}

// ---- Base operations ----

bool TWnd::Command(int32_t, int32_t, HWND) {
  return false;
}

void TWnd::GetText(Str& Text) {
  Text = Str();
  if (!Handle) return;
  const auto length = static_cast<int32_t>(SendMessageA(Handle, WM_GETTEXTLENGTH, 0, 0));
  if (length <= 0) return;
  // One byte more for the terminator. The reported length can exceed the text really copied, so
  // the string is cut to the count WM_GETTEXT returns.
  std::vector<char> buffer(static_cast<size_t>(length) + 1, 0);
  const auto got = static_cast<int32_t>(
      SendMessageA(Handle, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data())));
  Text = Str(buffer.data(), got < 0 ? 0 : (got > length ? length : got));
}

void TWnd::SetText(const Str& Text) {
  // The filter works on a copy, so the caller's string stays unchanged.
  Str copy = Text;
  if (OnTextFilter) OnTextFilter(*this, copy);
  if (Handle) SendMessageA(Handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str()));
}

void TWnd::Timer() {}
bool TWnd::IsTransparent() {
  return Transparent;
}
void TWnd::BeforeBackgroundPaint(HDC) {}
void TWnd::PaintIntoBuffer(TPaintBuffer&) {}
bool TWnd::UsesDefaultPaint() {
  return false;
}
void TWnd::QueryNewPalette() {
  if (OnPalette) OnPalette(*this);
}

void TWnd::AutoSizeChanged() {}
void TWnd::NotifyMouseDown() {
  SendToTop(WNDM_MOUSEDOWN, reinterpret_cast<WPARAM>(Handle), 0);
}
void TWnd::DisplayChanged() {}

void TWnd::Activate(WPARAM WParam, LPARAM LParam) {
  // The high word tells whether the window is minimized and must not count as active.
  Active = LOWORD(WParam) != 0;
  if (OnActivate && reinterpret_cast<HWND>(LParam) == Handle) OnActivate(*this, WParam);
}

bool TWnd::CanClose() {
  return true;
}
void TWnd::ChildDestroyed(TWnd*, bool&) {}
void TWnd::ColorChanged() {
  Invalidate();
}
void TWnd::AfterCreate() {}
bool TWnd::Accelerate(WPARAM) {
  return true;
}

void TWnd::SetRedraw(bool On) {
  if (!Handle) return;
  SendMessageA(Handle, WM_SETREDRAW, On ? TRUE : FALSE, 0);
  if (On) RedrawAll(true);
}

void TWnd::ParentChanged(HWND OldParent) {
  // Both parents lay out their children again. The messages are posted, so this happens after the
  // change of parent is complete.
  if (OldParent && IsWindow(OldParent)) PostMessageA(OldParent, WNDM_REALIGN, 0, 0);
  if (ParentHandle && IsWindow(ParentHandle)) PostMessageA(ParentHandle, WNDM_REALIGN, 0, 0);
}

bool TWnd::FillWindowClass(WNDCLASSA& Class) {
  // Without CS_DBLCLKS the system sends no double-click messages, and OnDoubleClick would stay
  // silent.
  Class.style = CS_DBLCLKS | CS_PARENTDC;
  return true;
}

void TWnd::SetClassName() {
  ClassName = Str("WNDCHILD");
}

void TWnd::AdjustWindowProc(WNDPROC&) {}
void TWnd::GetControlId(int32_t&) {}
void TWnd::AdjustStyle() {}
bool TWnd::InitiallyVisible() {
  return true;
}

void TWnd::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(*this);
}

void TWnd::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(*this);
}

// ---- Hover tracking ----

void TWnd::MouseMove(int32_t X, int32_t Y) {
  if (Context->Revision >= 1 && !NoHoverTracking) UpdateHover(X, Y);
}

// Compares where the pointer is now with MouseInside and acts only on a change, so enter and leave
// are not repeated. Under capture, points outside the client area arrive too; that is how leaving
// is noticed.
void TWnd::UpdateHover(int32_t X, int32_t Y) {
  if (!Handle || Detached) return;
  RECT client;
  GetClientRect(Handle, &client);
  POINT p{X, Y};
  bool inside = IsWindowVisible(Handle) && PtInRect(&client, p);
  if (inside) {
    // Over a visible child the pointer is the child's.
    HWND over = ChildWindowFromPointEx(Handle, p, CWP_SKIPINVISIBLE);
    inside = over == Handle || over == nullptr;
  }
  if (inside == MouseInside) return;
  // Stored before the hooks run, so a message they cause already meets the new state.
  MouseInside = inside;
  if (inside) {
    // The capture lets the window see the pointer leave, also fast; it is
    // taken only when nobody holds one.
    if (!GetCapture()) {
      SetCapture(Handle);
      HoverCapture = true;
    }
    MouseEnter();
  } else {
    // Only a capture hover tracking took itself is released: a pressed
    // system button keeps its own.
    DropHoverCapture();
    MouseLeave();
  }
}

// Gives up the capture hover tracking took, if it still holds it; a capture
// somebody else took stays.
void TWnd::DropHoverCapture() {
  if (!HoverCapture) return;
  // Cleared first, so whatever runs during the release no longer takes the capture for one of
  // hover tracking.
  HoverCapture = false;
  if (GetCapture() == Handle) {
    ReleasingHover = true;
    ReleaseCapture();
    ReleasingHover = false;
  }
}

void TWnd::CapturedElsewhere(HWND) {
  // A capture hover tracking did not take (a pressed button's own) ends
  // without the pointer having left.
  if (Context->Revision >= 1 && !HoverCapture) return;
  HoverCapture = false;
  // Once the capture is lost, the window may not see the pointer go, so it counts as left now. The
  // next mouse move inside brings MouseEnter again.
  if (MouseInside) {
    MouseInside = false;
    if (Context->Revision >= 1) MouseLeave();
  }
}
