// Top-level windows: the main window with its modal loop, focus memory and
// closing; the text dialog and the message box.
#include "fonts/Wndut.h"
#include "gfx/GraphUt.h"
#include "uninstaller/wnd/WndFw.h"

// Pixel sizes that AddButton works with: 74 by 22 for a button and its row, 92 as the least dialog
// height. They are plain globals read at each call, so a change reaches only buttons and dialogs
// made afterwards.
int32_t DlgButtonWidth = 74;
int32_t DlgButtonRowHeight = 22;
int32_t DlgMinHeight = 92;
int32_t DlgExtraMinWidth = 20;

// ---- Main window ----

void TWnd_Main::Create(const Str& NewCaption, HWND Owner) {
  CreateEx(NewCaption, Owner, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0);
}

void TWnd_Main::SetClassName() {
  ClassName = Str("WNDMAIN");
  // IsMainWindow in the paint code tests for this value. The search for what lies behind a
  // see-through window ends at such a window.
  Kind = 1;
}

bool TWnd_Main::FillWindowClass(WNDCLASSA& Class) {
  Class.style = CS_DBLCLKS | CS_PARENTDC;
  return true;
}

void TWnd_Main::AdjustStyle() {
  Style |= WS_CLIPCHILDREN;
}

void TWnd_Main::GetControlId(int32_t&) {}

bool TWnd_Main::InitiallyVisible() {
  return false;
}

bool TWnd_Main::CanClose() {
  // The query sees ModalResult and can refuse before anything has changed. After it agrees,
  // modality ends first, so the other windows are enabled again before this one disappears. With
  // HideOnClose the window is hidden and the answer is still false, because the object is to be
  // kept for another showing.
  if (OnCloseQuery && !OnCloseQuery(*this, ModalResult)) return false;
  EndModal();
  if (HideOnClose) {
    Show(false);
    return false;
  }
  return true;
}

void TWnd_Main::NotifyMouseDown() {
  RestoreFocus();
}

bool TWnd_Main::MenuCommand(int32_t Id) {
  // An id without a handler still counts as dealt with.
  if (!OnMenuCommand) return true;
  OnMenuCommand(*this, Id);
  return true;
}

bool TWnd_Main::AcceleratorCommand(int32_t Id) {
  if (!OnAccelerator) return true;
  OnAccelerator(*this, Id);
  return true;
}

bool TWnd_Main::Command(int32_t NotifyCode, int32_t Id, HWND Control) {
  // Menus and accelerators send no control handle; a control's notification
  // with code 0 (a button click) is not a menu command.
  if (!Control && NotifyCode == 0) return MenuCommand(Id);
  if (!Control && NotifyCode == 1) return AcceleratorCommand(Id);
  return TWnd_Ctrl::Command(NotifyCode, Id, Control);
}

void TWnd_Main::BeginModal() {
  if (Modal) return;
  // Read before Show, because showing this window can change which one is active. EndModal gives
  // activation back to the window noted here.
  PrevActive = GetActiveWindow();
  Modal = true;
  Show(true);
  BroadcastToWindows(nullptr, Handle, WNDM_MODALDISABLE, 0, 0, wwThread, 0);
}

int32_t TWnd_Main::ShowModal(bool BringToFront) {
  // A window runs one modal loop at a time; without a window none at all.
  if (Modal || ModalLoop || !Handle || Detached) return 0;
  // The loop record lives on this stack frame and the window only points to it. The window may be
  // destroyed while messages are pumped, so the loop condition and the result are read from the
  // local record and not from the object.
  TModalLoop loop{1, 0};
  ModalLoop = &loop;
  BeginModal();
  if (BringToFront) SetForegroundWindow(Handle);
  PumpMessagesWhile(loop.Running);
  // Still running: the loop ended by WM_QUIT (the window is alive, as its
  // destruction would have ended the run).
  if (loop.Running) EndModal();
  return loop.Result;
}

// Closing, hiding and destroying can each lead here, so a second call must do nothing; the Modal
// flag sees to that. ModalResult has to be set before the call, since it is copied into the loop
// record here.
void TWnd_Main::EndModal() {
  if (!Modal) return;
  // The others are enabled before PrevActive is activated, and before this window goes away;
  // otherwise Windows could find no enabled window here and activate another program. This
  // window's own DisableLevel goes along, and only windows with a higher level step down.
  BroadcastToWindows(nullptr, Handle, WNDM_MODALENABLE, static_cast<WPARAM>(DisableLevel), 0,
                     wwThread, 0);
  // The remembered window may have been destroyed during the modal run, hence the IsWindow test.
  if (PrevActive && IsWindow(PrevActive)) SendMessageA(PrevActive, WNDM_ACTIVATE, 0, 0);
  PrevActive = nullptr;
  DisableLevel = 0;
  Modal = false;
  if (ModalLoop) {
    // Clearing Running ends the pump in ShowModal. The pointer is dropped at once because the
    // record vanishes when ShowModal returns.
    ModalLoop->Running = 0;
    ModalLoop->Result = ModalResult;
    ModalLoop = nullptr;
  }
}

void TWnd_Main::CenterOnScreen() {
  PlaceOnScreen(0, 0, 0x202);
}

void TWnd_Main::PlaceOnScreen(int32_t DX, int32_t DY, uint16_t Mode) {
  TWnd* o = Outermost();
  RECT current = o->Bounds;
  // The live rectangle is preferred; the stored Bounds serve only while there is no window. The
  // screen size below is that of the primary monitor, taskbar included.
  if (o->Handle) GetWindowRect(o->Handle, &current);
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT r;
  AlignRectInRect(current, screen, DX, DY, Mode, r);
  SetBoundsRect(o, r);
}

void TWnd_Main::SetIcon(HICON Icon, bool Big) {
  Perform(WM_SETICON, Big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(Icon));
}

void TWnd_Main::BeforeDestroy() {
  // Must come before the base class takes over: the broadcast needs the window's handle, and the
  // waiting ShowModal needs its result while this object still exists.
  EndModal();
  TWnd_Ctrl::BeforeDestroy();
}

LRESULT TWnd_Main::HandleMessage(TWndMsg& Msg, bool& Default) {
  switch (Msg.Msg) {
  case WM_ACTIVATE:
    // Default handling is turned off, since DefWindowProc would put the focus on the main window
    // itself and undo RestoreFocus.
    if (LOWORD(Msg.WParam) != WA_INACTIVE) RestoreFocus();
    Default = false;
    return 0;
  case WM_SHOWWINDOW:
    // Hiding the window by whatever route ends its modal state, or the other windows would stay
    // disabled behind an invisible one.
    if (!Msg.WParam) EndModal();
    break;
  case WM_GETMINMAXINFO: {
    auto* info = reinterpret_cast<MINMAXINFO*>(Msg.LParam);
    SIZE frame;
    GetWindowFrameSize(static_cast<uint32_t>(GetWindowLongPtrA(Handle, GWL_STYLE)),
                       static_cast<uint32_t>(GetWindowLongPtrA(Handle, GWL_EXSTYLE)), HasMenu, frame);
    // The limits are client sizes, so the frame is added: a MinWidth of 300 with a 16 pixel frame
    // gives 316. A minimum of 0 is a real limit and a negative one is not, while a maximum of 0
    // means unlimited.
    if (MinWidth >= 0) info->ptMinTrackSize.x = MinWidth + frame.cx;
    if (MinHeight >= 0) info->ptMinTrackSize.y = MinHeight + frame.cy;
    if (MaxWidth > 0) info->ptMaxTrackSize.x = MaxWidth + frame.cx;
    if (MaxHeight > 0) info->ptMaxTrackSize.y = MaxHeight + frame.cy;
    Default = false;
    return 0;
  }
  case WNDM_MODALDISABLE:
    if (IsWindowVisible(Handle) && !NoModalDisable) {
      // The enabled state is noted only on the first level. At deeper levels the window is already
      // disabled by this code, and noting that would lose the state to return to.
      if (DisableLevel == 0) EnabledBeforeDisable = IsWindowEnabled(Handle) != FALSE;
      ++DisableLevel;
      EnableWindow(Handle, FALSE);
    }
    return 0;
  case WNDM_MODALENABLE:
    // Re-enabled also when hidden meanwhile: a window must not stay
    // disabled for good.
    if (!NoModalDisable && static_cast<int32_t>(Msg.WParam) < DisableLevel) {
      // Say A opens modal B, which opens modal C: A is at level 2, B at 1, C at 0. When C ends it
      // sends 0, so A drops to 1 and B to 0, and only B gets its former state back. When B ends, A
      // follows.
      if (--DisableLevel == 0) EnableWindow(Handle, EnabledBeforeDisable);
    }
    return 0;
  case WNDM_ACTIVATE: SetActiveWindow(Handle); return 0;
  case WNDM_MODALRESULT:
    // Stored before Close, because CanClose shows it to OnCloseQuery and EndModal copies it to the
    // loop.
    ModalResult = static_cast<int32_t>(Msg.WParam);
    Close();
    return 0;
  case WNDM_FOCUSNEXT:
  case WNDM_FOCUSPREV:
    MoveFocus(reinterpret_cast<HWND>(Msg.WParam), static_cast<int32_t>(Msg.LParam),
              Msg.Msg == WNDM_FOCUSPREV);
    return 0;
  case WNDM_SETKEYS:
    if (Msg.WParam)
      KeyTableUpdate(CommandKeys, reinterpret_cast<const intptr_t*>(Msg.WParam),
                     reinterpret_cast<const uint32_t*>(Msg.LParam));
    return 0;
  case WNDM_MNEMONICSHIFT: Default = false; return MnemonicShift();
  case WNDM_FOCUSGAINED: FocusMemory = reinterpret_cast<HWND>(Msg.WParam); return 0;
  case WNDM_MOUSEDOWN:
    if (FocusMemory && IsWindow(FocusMemory) && GetFocus() != FocusMemory) ::SetFocus(FocusMemory);
    return 0;
  case WNDM_FOCUSLEAVING:
    if (FocusMemory && IsWindow(FocusMemory))
      ::SetFocus(FocusMemory);
    else
      MoveFocus(reinterpret_cast<HWND>(Msg.WParam), static_cast<int32_t>(Msg.LParam), false);
    return 0;
  case WNDM_FOCUSRELEASED:
    // Only the remembered window may clear the memory; another control letting go leaves it alone.
    if (reinterpret_cast<HWND>(Msg.WParam) == FocusMemory) FocusMemory = nullptr;
    return 0;
  default: break;
  }
  return TWnd_Ctrl::HandleMessage(Msg, Default);
}

// ---- Text dialog ----

void TWnd_TxtDialogBox::AfterCreate() {
  TWnd_Main::AfterCreate();
  ResizeAnchor = 8;
  DialogKeys = true;
  TextGap = 40;

  // The panel is created first because the label and the button row are its children and need its
  // handle.
  Panel = new TWnd_Child();
  Panel->Create(Str(), Handle);
  Panel->Transparent = true;
  Panel->OnResize = [this](TWnd&) {
    RequestAutoSize();
    return false;
  };
  Panel->SetAlign(alFill);

  TextLabel = new TWnd_Label_AutoSize();
  TextLabel->Create(Str(), Panel->Handle);
  TextLabel->SetAlign(alDockTop);
  // The label sits inside a frame window that carries the margins, so size calculations must use
  // the frame and not the label.
  TWnd* frame = TextLabel->AddFrameMargins(0, 0, RECT{10, 10, 10, 10});
  TextLabel->SetAutoSize(false);
  TextLabel->SetTextFormat(0x11000);
  TextLabel->Transparent = true;
  frame->Transparent = true;
  // A newly measured label leads to a new size for the dialog, by way of AutoSizeContent.
  TextLabel->OnAutoSized = [this](TWnd&, const Str&) { RequestAutoSize(); };

  ButtonRow = new TWnd_ChildGroup_Align();
  ButtonRow->Create(Str(), Panel->Handle);
  ButtonRow->Transparent = true;
  ButtonRow->SetSpacing(6);
  ButtonRow->SetHeight(DlgButtonRowHeight);
  ButtonRow->SetAlignOffset(0, -10);
  ButtonRow->SetAlign(alConsumeY | 0x0100 | 0x02);
}

void TWnd_TxtDialogBox::AdjustStyle() {
  TWnd_Main::AdjustStyle();
  Style |= WS_CAPTION;
  ExStyle |= WS_EX_DLGMODALFRAME;
}

void TWnd_TxtDialogBox::SetTexts(const Str& NewCaption, const Str& Text) {
  TWnd_Main::SetText(NewCaption);
  if (TextLabel) TextLabel->SetText(Text);
}

TWnd_Button* TWnd_TxtDialogBox::AddButton(const Str& ButtonCaption, int32_t Result) {
  if (!ButtonRow) return nullptr;
  auto* button = new TWnd_Button();
  button->Create(ButtonCaption, ButtonRow->Handle);
  button->Show(true);
  button->SetWidth(DlgButtonWidth);
  button->SetText(ButtonCaption);
  button->ModalResult = Result;
  button->SetNavGroup(1);
  ButtonRow->AddChild(button);
  // Renewed for each button, as the row wants more width with each one. A row wanting 234 makes
  // the minimum width 254.
  SetSizeLimits(ButtonRow->WantedWidth + DlgExtraMinWidth, 0, DlgMinHeight, 0);
  return button;
}

// Returns the button that got the focus, or null when FocusIndex matches none, as with -1.
TWnd_Button* TWnd_TxtDialogBox::AddButtons(const std::vector<TButtonDef>& Buttons,
                                           int32_t FocusIndex) {
  TWnd_Button* focused = nullptr;
  for (size_t i = 0; i < Buttons.size(); ++i) {
    TWnd_Button* b = AddButton(Buttons[i].Caption, Buttons[i].Result);
    if (b && static_cast<int32_t>(i) == FocusIndex) focused = b;
  }
  if (focused) {
    // Remembered as well: a hidden dialog may not take the focus yet, and
    // activation restores it.
    FocusMemory = focused->Handle;
    focused->SetFocus();
  }
  return focused;
}

void TWnd_TxtDialogBox::SetTextMargins(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  if (TextLabel && TextLabel->Frame)
    TextLabel->Frame->SetMargins(10 + Left, 10 + Top, 10 + Right, 10 + Bottom);
}

void TWnd_TxtDialogBox::AutoSizeContent() {
  if (!TextLabel || !Panel) return;
  // The outermost window is the label's frame, so its 10 pixel margins are already counted. A
  // frame of 300 by 50 with a TextGap of 40 and no extras asks for 300 by 90, before the panel's
  // own frame and margins are added and the limits applied.
  TWnd* labelFrame = TextLabel->Outermost();
  RECT r{0, 0, RectWidth(labelFrame->Bounds) + ExtraWidthLeft + ExtraWidthRight,
         RectHeight(labelFrame->Bounds) + TextGap + ExtraHeight};
  RECT t;
  Panel->FrameMargins(t);
  r.right += t.left + t.right + Panel->Margins.left + Panel->Margins.right;
  r.bottom += t.top + t.bottom + Panel->Margins.top + Panel->Margins.bottom;
  ConstrainBounds(r);
  SetClientSize(RectWidth(r), RectHeight(r));
}

void TWnd_TxtDialogBox::AutoSizeChanged() {
  if (TextLabel) TextLabel->SetAutoSize(AutoSize);
}

// ---- Message box ----

void TWnd_MessageBox::AfterCreate() {
  // The base must run first: the icon is created inside the label's frame. If CreateImage leaves
  // Image null, the box stays a plain text dialog.
  TWnd_TxtDialogBox::AfterCreate();
  CreateImage();
  if (!Image) return;
  Image->Transparent = true;
  Image->SetAlignOffset(10, 0);
  Image->SetScaling(2, 0, 0, 0x200);
  Image->SetAlign(alRefInsideBorder | alClip | alDockLeft);
  Image->OnImageChanged = [this](TWnd&) { ImageUpdated(); };
  TextLabel->OwnerImage = Image;
}

void TWnd_MessageBox::CreateImage() {}

void TWnd_MessageBox::ImageUpdated() {
  if (!Image) return;
  // A picture 32 wide gives an indent of 48, and SetTextMargins adds its fixed 10 for a left
  // margin of 58. Without a picture both the indent and the image width are 0.
  TextIndent = Image->HasPicture && Image->PictureWidth > 0 ? Image->PictureWidth + 16 : 0;
  Image->SetWidth(TextIndent);
  SetTextMargins(TextIndent, 0, 0, 0);
  // The text has less width now, so the label is measured again as well as the dialog.
  TextLabel->RequestAutoSize();
  RequestAutoSize();
}

int32_t TWnd_MessageBox::MnemonicShift() {
  return 0;
}

void TWnd_MessageBox_Icon::CreateImage() {
  auto* icon = new TWnd_ImageIcon();
  icon->Create(Str(), TextLabel->Outermost()->Handle);
  Image = icon;
}

int32_t ShowMessageBox(HWND Owner, const Str& Caption, const Str& Text,
                       const std::vector<TWnd_TxtDialogBox::TButtonDef>& Buttons, LPCSTR IconId,
                       int32_t FocusIndex) {
  // Creating a window with a dead owner handle would fail, so the box is then shown without an
  // owner.
  if (Owner && !IsWindow(Owner)) Owner = nullptr;
  auto* box = new TWnd_MessageBox_Icon();
  // A message box never ends the program's message loop.
  box->NoQuitOnDestroy = true;
  box->Create(Str(), Owner);
  box->SetAutoSize(true);
  box->SetTexts(Caption, Text);
  box->AddButtons(Buttons, FocusIndex);
  if (auto* icon = dynamic_cast<TWnd_ImageIcon*>(box->Image)) icon->LoadSystemIcon(IconId);
  // Placed last, once texts, buttons and icon have had their say about the size.
  box->CenterOnScreen();
  // Without a window no close can ever arrive to dispose of the object, so it is destroyed here
  // and the answer is 0.
  if (!box->Handle) {
    box->Destroy();
    return 0;
  }
  return box->ShowModal(true);
}
