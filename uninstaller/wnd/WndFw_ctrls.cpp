// Text windows, labels and the wrapped system controls (button, list box,
// edit field).
#include <algorithm>

#include "gfx/GraphUt.h"
#include "uninstaller/wnd/WndFw.h"

// ---- Text windows ----

void TWnd_Txt::GetText(Str& Result) {
  Result = Text;
}

// The filter works on a copy, and the comparison comes after it, so input the filter turns back
// into the current text counts as unchanged: no event, no repaint. TextChanged keeps the outcome
// after the call, and overrides read it to decide whether to go on. Text is stored before
// OnTextChanged runs, so a handler that calls GetText sees the new value.
void TWnd_Txt::SetText(const Str& NewText) {
  Str copy = NewText;
  if (OnTextFilter) OnTextFilter(*this, copy);
  TextChanged = !(copy == Text);
  if (!TextChanged) return;
  Text = copy;
  if (OnTextChanged) OnTextChanged(*this, Text);
  Invalidate();
}

void TWnd_Label::DrawContent(TPaintRecord& Record) {
  HDC dc = Record.PS.hdc;
  if (!dc) return;
  // old stays null when there is no usable font handle, and the restore at the end is then
  // skipped. Font and background mode are both put back, so later drawing on this DC finds them as
  // they were.
  HGDIOBJ old = Font && Font->Handle ? SelectObject(dc, Font->Handle) : nullptr;
  TextParams.TextColor = Font ? Font->Color : 0;
  Str text;
  GetText(text);
  RECT drawn;
  const int mode = SetBkMode(dc, TRANSPARENT);
  DrawTextWithEffects(dc, text, Record.DrawRect, TextParams, 0x1C, drawn);
  SetBkMode(dc, mode);
  if (old) SelectObject(dc, old);
}

// The format 0x1A00 contains the bit 0x1000 that FittingActive tests, so a new label has AutoSize
// set but takes no part in fitting during alignment until that bit is cleared. RequestAutoSize is
// still called on text and font changes.
void TWnd_Label_AutoSize::AfterCreate() {
  TWnd_Label::AfterCreate();
  TextParams.Format = 0x1A00;
  AutoSize = true;
}

bool TWnd_Label_AutoSize::FittingActive() const {
  return AutoSize && !(TextParams.Format & 0x1000);
}

// Starts from the whole space on offer, so that FitToContent measures the text against the
// available room and not against the label's previous size.
void TWnd_Label_AutoSize::PrepareAlign(RECT& Rect, TAlignRecord& Record) {
  if (FittingActive()) Rect = Record.Space;
}

bool TWnd_Label_AutoSize::NeedsFit(uint32_t) {
  return FittingActive();
}

// Measures the text inside the frame, adds the frame margins and applies the size limits. Text of
// 80 x 16 with margins of 2 on each side gives 84 x 20. Since the new width can change how the
// text is laid out, a second pass measures again inside the new rectangle. The loop ends early
// once the size repeats, and the second result is taken as it is.
void TWnd_Label_AutoSize::FitToContent(RECT& Rect, TAlignRecord&) {
  RECT inner;
  InnerRect(Rect, 3, inner);
  for (int pass = 0; pass < 2; ++pass) {
    RECT measured;
    MeasureText(inner, measured);
    RECT t;
    FrameMargins(t);
    RECT sized{Rect.left, Rect.top, Rect.left + RectWidth(measured) + t.left + t.right,
               Rect.top + RectHeight(measured) + t.top + t.bottom};
    ConstrainBounds(sized);
    const bool same = RectWidth(sized) == RectWidth(Rect) && RectHeight(sized) == RectHeight(Rect);
    Rect = sized;
    if (same) break;
    InnerRect(Rect, 3, inner);
  }
}

// The picture can only raise the minimum height; a larger minimum from the base class stays.
void TWnd_Label_AutoSize::GetSizeLimits(TSizeLimits& Limits) {
  TWnd_Label::GetSizeLimits(Limits);
  if (OwnerImage && OwnerImage->PictureHeight > Limits.MinHeight)
    Limits.MinHeight = OwnerImage->PictureHeight;
}

void TWnd_Label_AutoSize::AutoSizeContent() {
  RECT measured;
  MeasureText(TextParams.LayoutRect, measured);
  RECT r{0, 0, RectWidth(measured), RectHeight(measured)};
  SetSizeFromRect(this, r, 10);
}

void TWnd_Label_AutoSize::FontChanged() {
  TWnd_Label::FontChanged();
  RequestAutoSize();
}

// The base call must come first, because it sets TextChanged. Unchanged text requests no new size
// and does not call OnAutoSized.
void TWnd_Label_AutoSize::SetText(const Str& NewText) {
  TWnd_Label::SetText(NewText);
  if (!TextChanged) return;
  RequestAutoSize();
  if (OnAutoSized) OnAutoSized(*this, Text);
}

// ---- Controls ----

LRESULT TWnd_Ctrl::HandleMessage(TWndMsg& Msg, bool& Default) {
  // The control's request for colours is answered with a brush as the result, while text and
  // background colour are set on the DC passed in WParam. Default must be false, or default
  // handling would replace the brush. Without a font the text is black (0).
  if (Msg.Msg == WNDM_CTLCOLOR) {
    HDC dc = reinterpret_cast<HDC>(Msg.WParam);
    SetTextColor(dc, static_cast<COLORREF>(Font ? Font->Color : 0));
    SetBkColor(dc, Background.Colours[0]);
    Default = false;
    return reinterpret_cast<LRESULT>(GetBackgroundBrush());
  }
  return TWnd_Child::HandleMessage(Msg, Default);
}

void TWnd_Ctrl_Subclass::AfterCreate() {
  TWnd_Ctrl::AfterCreate();
  SetTabStop(true);
}

void TWnd_Ctrl_Subclass::AdjustStyle() {
  TWnd_Ctrl::AdjustStyle();
  Style |= WS_TABSTOP;
  if (WndRightToLeft) ExStyle |= WS_EX_RTLREADING | WS_EX_RIGHT;
}

// No window class is filled in here; the derived controls name an existing system class in
// SetClassName instead.
bool TWnd_Ctrl_Subclass::FillWindowClass(WNDCLASSA&) {
  return false;
}

bool TWnd_Ctrl_Subclass::UsesDefaultPaint() {
  return true;
}

bool TWnd_Ctrl_Subclass::EraseBackground(HDC DC) {
  if (Transparent && !NoErase) {
    RECT r = ClientRect;
    if (Handle) GetClientRect(Handle, &r);
    // EraseControl may shrink r to the part the control's own content does not cover. In a list
    // box with a client height of 100 whose last item ends at 60, only 60 to 100 is painted. If
    // the items reach the bottom, the height is zero or less and the size test skips painting.
    EraseControl(r);
    if (Context->Revision >= 1 && RectWidth(r) > 0 && RectHeight(r) > 0)
      PaintBackgroundBehind(DC, r);
  }
  return !Transparent;
}

LRESULT TWnd_Ctrl_Subclass::HandleMessage(TWndMsg& Msg, bool& Default) {
  if (Msg.Msg == WNDM_MEASUREITEM && Msg.LParam) {
    MeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(Msg.LParam));
    Default = false;
    return TRUE;
  }
  if (Msg.Msg == WNDM_DRAWITEM && Msg.LParam) {
    DrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(Msg.LParam));
    Default = false;
    return TRUE;
  }
  return TWnd_Ctrl::HandleMessage(Msg, Default);
}

void TWnd_Ctrl_Subclass::MeasureItem(MEASUREITEMSTRUCT& Item) {
  if (MeasureProc) MeasureProc(MeasureData, *this, Item);
}

// Draws one item through a paint buffer. The order matters: the background goes into the buffer
// first, DrawProc paints over it, and only then is the buffer ended and released. DrawProc gets a
// copy of the structure with hDC pointing at the buffer, so the caller's structure keeps its own
// DC. The buffer holds a pointer to area, which must therefore live until the release.
void TWnd_Ctrl_Subclass::DrawItem(DRAWITEMSTRUCT& Item) {
  DRAWITEMSTRUCT copy = Item;
  const RECT area = Item.rcItem;
  TPaintBuffer buffer{};
  buffer.Rect = &area;
  buffer.WindowDC = Item.hDC;
  if (Handle) GetClientRect(Handle, &ClientRect);
  BeginPaintBuffer(buffer);
  if (Context->Revision >= 1 && Transparent && buffer.DC) PaintBackgroundBehind(buffer.DC, area);
  copy.hDC = buffer.DC;
  if (DrawProc) DrawProc(DrawData, *this, copy);
  EndPaintBuffer(buffer);
  ReleasePaintBuffer(buffer);
}

void TWnd_Ctrl_Subclass::EraseControl(RECT&) {}

void TWnd_Ctrl_Subclass::CallClick() {
  if (ClickProc) ClickProc(ClickData, *this);
}

// ---- The hidden twin ----

void TWnd_Ctrl_Subclass_Shadow::AfterCreate() {
  TWnd_Ctrl_Subclass::AfterCreate();
  ShadowList.Init(0);
  // Slot 0 is the control's own window; AddShadow puts the twin in slot 1. The send methods below
  // rely on this order.
  ShadowList.Insert(0, reinterpret_cast<uintptr_t>(Handle));
  ShadowStyle = Style;
}

// Creates the twin at most once, and only when the control has a window. It has the same class, is
// a child of the control itself, has zero size and never gets WS_VISIBLE, so it only holds data
// and answers messages.
void TWnd_Ctrl_Subclass_Shadow::AddShadow(uint32_t TwinStyle) {
  if (ShadowCount != 0 || !Handle) return;
  ShadowCount = 1;
  ShadowStyle = TwinStyle;
  HWND twin = CreateWindowExA(0, ClassName.c_str(), "", TwinStyle & ~WS_VISIBLE, 0, 0, 0, 0, Handle,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
  ShadowList.Insert(1, reinterpret_cast<uintptr_t>(twin));
}

// Adds a twin only if the control has at least one of the given style bits; the twin gets the same
// style with all of those bits removed.
void TWnd_Ctrl_Subclass_Shadow::AddShadowWithout(uint32_t StyleBits) {
  if (Style & StyleBits) AddShadow(Style & ~StyleBits);
}

LRESULT TWnd_Ctrl_Subclass_Shadow::SendToAll(UINT Msg, WPARAM WParam, LPARAM LParam) {
  return ShadowList.SendRange(ShadowList.Count() - 1, 0, Msg, WParam, LParam);
}

// Index counts from the twin, and negative values count as 0. With a twin, index 0 means slot 1;
// without one it means slot 0, the control itself. Values that are too large are cut to the last
// slot: index 3 with two slots gives 1 + 3 = 4, cut to 1. An empty list returns 0.
LRESULT TWnd_Ctrl_Subclass_Shadow::SendToShadow(int32_t Index, UINT Msg, WPARAM WParam,
                                                LPARAM LParam) {
  int32_t i = ShadowCount + (Index <= 0 ? 0 : Index);
  if (i > ShadowList.Count() - 1) i = ShadowList.Count() - 1;
  if (i < 0) return 0;
  return ShadowList.SendRange(i, i, Msg, WParam, LParam);
}

void TWnd_Ctrl_Subclass_Shadow::ChildDestroyed(TWnd* Child, bool& Default) {
  // The handle must leave the list once the child is going away, or later sends would still
  // address that window.
  if (Child) ShadowList.ClearSlot(reinterpret_cast<uintptr_t>(Child->Handle));
  TWnd_Ctrl_Subclass::ChildDestroyed(Child, Default);
}

void TWnd_Ctrl_Subclass_Shadow::BeforeDestroy() {
  // The twin is destroyed with its parent window.
  ShadowList.Clear();
  TWnd_Ctrl_Subclass::BeforeDestroy();
}

// ---- Button ----

void TWnd_Button::CreateRadio(const Str& ButtonCaption, HWND Parent) {
  CreateEx(ButtonCaption, Parent, BS_AUTORADIOBUTTON, 0);
}

void TWnd_Button::SetClassName() {
  ClassName = Str("BUTTON");
}

void TWnd_Button::AdjustStyle() {
  TWnd_Ctrl_Subclass::AdjustStyle();
  const uint32_t type = Style & 0xF;
  // Types 2, 3, 4 and 9 are the plain and automatic check boxes and radio buttons. For
  // right-to-left windows 0x220 adds BS_RIGHT and BS_LEFTTEXT, which moves the mark to the right
  // of the text.
  if (WndRightToLeft && (type == 2 || type == 3 || type == 4 || type == 9)) Style |= 0x220;
}

void TWnd_Button::AfterCreate() {
  TWnd_Ctrl_Subclass::AfterCreate();
  // The 11 registered here is the value DialogKey looks for in Entry[0]; change both together.
  const intptr_t pair[2] = {11, 0};
  UpdateKeys(pair, KeysEnter, 0);
}

void TWnd_Button::SetText(const Str& ButtonText) {
  TWnd_Ctrl_Subclass::SetText(ButtonText);
  RegisterMnemonic(ButtonText);
}

void TWnd_Button::BeforeDestroy() {
  // The key registrations are reset with null tables only while the top window still exists, and
  // before the base class does its own teardown.
  if (TopHandle && IsWindow(TopHandle)) {
    RegisterKeys(0, nullptr);
    RegisterKeys(0x40000000, nullptr);
  }
  TWnd_Ctrl_Subclass::BeforeDestroy();
}

bool TWnd_Button::Click() {
  if (!IsShownChain(Handle)) return false;
  SetFocus();
  const uint32_t type = Style & 0xF;
  // Windows flips the automatic types itself before it reports a click, and push buttons have no
  // check mark. Flipping those here would undo the change or mean nothing, so only the remaining
  // types, such as BS_CHECKBOX, are toggled.
  if (type != BS_AUTOCHECKBOX && type != BS_AUTO3STATE && type != BS_AUTORADIOBUTTON &&
      type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON)
    SetChecked(!IsChecked());
  CallClick();
  // ModalResult is read after the callback, so a click handler can still set or clear it.
  if (ModalResult != 0) SendToTop(WNDM_MODALRESULT, static_cast<WPARAM>(ModalResult), 0);
  return false;
}

void TWnd_Button::PushButton() {
  Perform(BM_CLICK, 0, 0);
}

LRESULT TWnd_Button::GetState() {
  return Perform(BM_GETSTATE, 0, 0);
}

bool TWnd_Button::IsChecked() {
  // Bit 0 is BST_CHECKED. The pushed and focus bits are ignored, and an indeterminate box (2)
  // counts as not checked.
  return (GetState() & 1) != 0;
}

void TWnd_Button::SetChecked(bool On) {
  Perform(BM_SETCHECK, On ? 1 : 0, 0);
}

LRESULT TWnd_Button::HandleMessage(TWndMsg& Msg, bool& Default) {
  // With auto-repeat the press itself clicks and starts the first wait of 200. The message still
  // goes on to the base class, so the button can enter its pushed state, which Timer checks.
  if (Msg.Msg == WM_LBUTTONDOWN && RepeatInterval > 0) {
    Click();
    SetTimer(200);
  } else if (Msg.Msg == WNDM_COMMAND && HIWORD(Msg.WParam) == BN_CLICKED) {
    // With auto-repeat the press has clicked already.
    Default = RepeatInterval > 0 ? false : !Click();
    return 0;
  }
  return TWnd_Ctrl_Subclass::HandleMessage(Msg, Default);
}

// Repeats only while the button is drawn pushed, and each tick sets the next one. With an interval
// of 50, clicks come at about 0, 200, 250 and 300. Releasing the button or dragging off it clears
// BST_PUSHED, and the next tick stops the timer.
void TWnd_Button::Timer() {
  if (RepeatInterval > 0 && (GetState() & BST_PUSHED)) {
    Click();
    SetTimer(static_cast<uint32_t>(RepeatInterval));
  } else {
    KillTimer();
  }
}

intptr_t TWnd_Button::DialogKey(const intptr_t* Entry) {
  if (Entry[0] == 11) {
    Click();
    return 0;
  }
  return TWnd_Ctrl_Subclass::DialogKey(Entry);
}

bool TWnd_Button::Accelerate(WPARAM) {
  if (!IsShownChain(Handle)) return true;
  // BM_CLICK simulates a mouse press, so the click comes back through HandleMessage and automatic
  // types change their mark just as with the mouse.
  PushButton();
  return false;
}

// ---- List box ----

void TWnd_ListBox::SetClassName() {
  ClassName = Str("LISTBOX");
}

void TWnd_ListBox::AdjustStyle() {
  TWnd_Ctrl_Subclass_Shadow::AdjustStyle();
  // Without LBS_NOTIFY the list sends no LBN_SELCHANGE, and HandleMessage could not report
  // selections through CallClick.
  Style |= LBS_NOTIFY;
}

void TWnd_ListBox::AfterCreate() {
  TWnd_Ctrl_Subclass_Shadow::AfterCreate();
  if (Style & LBS_OWNERDRAWVARIABLE) {
    Perform(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
    Perform(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
    Perform(LB_RESETCONTENT, 0, 0);
  }
  // An owner-drawn list without LBS_HASSTRINGS does not keep the item texts. The twin drops both
  // owner-draw bits and so stores the strings that GetItemText reads back.
  if (Style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))
    AddShadowWithout(LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE);
  SetBackgroundColor(0xFFFFFF);
}

bool TWnd_ListBox::IsMultiSelect() const {
  return (Style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

int32_t TWnd_ListBox::Count() {
  return static_cast<int32_t>(Perform(LB_GETCOUNT, 0, 0));
}

int32_t TWnd_ListBox::TopIndex() {
  return static_cast<int32_t>(Perform(LB_GETTOPINDEX, 0, 0));
}

int32_t TWnd_ListBox::CaretIndex() {
  return static_cast<int32_t>(Perform(LB_GETCARETINDEX, 0, 0));
}

void TWnd_ListBox::SetCaretIndex(int32_t Index) {
  Perform(LB_SETCARETINDEX, static_cast<WPARAM>(Index), FALSE);
}

bool TWnd_ListBox::ItemRect(int32_t Index, RECT& Rect) {
  Rect = RECT{0, 0, 0, 0};
  return Perform(LB_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&Rect)) !=
         LB_ERR;
}

int32_t TWnd_ListBox::ItemHeight(int32_t Index) {
  return static_cast<int32_t>(Perform(LB_GETITEMHEIGHT, static_cast<WPARAM>(Index), 0));
}

void TWnd_ListBox::SetItemHeight(int32_t Index, int32_t Height) {
  // Outside variable-height lists all items share one height, and Windows expects index 0 for it.
  if (!(Style & LBS_OWNERDRAWVARIABLE)) Index = 0;
  Perform(LB_SETITEMHEIGHT, static_cast<WPARAM>(Index), MAKELPARAM(Height, 0));
}

int32_t TWnd_ListBox::ItemFromPoint(int32_t X, int32_t Y) {
  // The low word is the index of the nearest item; the high word, which tells whether the point
  // lies outside the client area, is dropped. A point below the last item therefore still yields
  // an item.
  return LOWORD(Perform(LB_ITEMFROMPOINT, 0, MAKELPARAM(X, Y)));
}

void TWnd_ListBox::SetHorizontalExtent(int32_t Width) {
  Perform(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(Width), 0);
}

bool TWnd_ListBox::IsItemSelected(int32_t Index) {
  // An invalid index returns LB_ERR (-1), which the comparison treats as not selected.
  return Perform(LB_GETSEL, static_cast<WPARAM>(Index), 0) > 0;
}

void TWnd_ListBox::SelectItem(int32_t Index) {
  SetItemSelected(Index, true);
}

// The two messages take the index in different places: LB_SETSEL in LParam, LB_SETCURSEL in
// WParam. In a single-selection list, a call with On false changes nothing.
void TWnd_ListBox::SetItemSelected(int32_t Index, bool On) {
  if (IsItemSelected(Index) == On) return;
  if (IsMultiSelect())
    Perform(LB_SETSEL, On ? TRUE : FALSE, Index);
  else if (On)
    Perform(LB_SETCURSEL, static_cast<WPARAM>(Index), 0);
}

int32_t TWnd_ListBox::AddItem(const Str& ItemText) {
  // The text goes to the control and its twin alike, which keeps their item counts in step.
  return static_cast<int32_t>(SendToAll(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ItemText.c_str())));
}

void TWnd_ListBox::AddItems(const Str& ItemText, int32_t N) {
  for (int32_t i = 0; i < N; ++i) AddItem(ItemText);
}

void TWnd_ListBox::Clear() {
  SendToAll(LB_RESETCONTENT, 0, 0);
}

void TWnd_ListBox::GetItemText(int32_t Index, Str& ItemText) {
  ItemText = Str();
  // The last slot is the twin if there is one, otherwise the control. An empty slot falls back to
  // the control's own window. ItemText was emptied first, so every early return leaves an empty
  // string.
  HWND source = reinterpret_cast<HWND>(ShadowList.Item(ShadowList.Count() - 1));
  if (!source) source = Handle;
  if (!source) return;
  const auto length = static_cast<int32_t>(SendMessageA(source, LB_GETTEXTLEN, Index, 0));
  if (length <= 0) return;
  std::vector<char> buffer(static_cast<size_t>(length) + 1, 0);
  const auto got = static_cast<int32_t>(
      SendMessageA(source, LB_GETTEXT, Index, reinterpret_cast<LPARAM>(buffer.data())));
  if (got > 0) ItemText = Str(buffer.data(), std::min(got, length));
}

void TWnd_ListBox::ItemTextExtent(int32_t Index, SIZE& Size) {
  Size = SIZE{0, 0};
  Str text;
  GetItemText(Index, text);
  if (!GetCanvasDC()) return;
  GetTextExtent(text, CanvasDC, Size);
  ReleaseCanvasDC();
}

int32_t TWnd_ListBox::MaxTextWidth() {
  int32_t widest = 0;
  const int32_t n = Count();
  for (int32_t i = 0; i < n; ++i) {
    SIZE s;
    ItemTextExtent(i, s);
    widest = std::max<int32_t>(widest, s.cx);
  }
  return widest;
}

void TWnd_ListBox::MeasureItems(int32_t Width) {
  // OnMeasureItem is tested first, so a DC is fetched only when the loop will use it and
  // ReleaseCanvasDC will be reached.
  if (!OnMeasureItem || !GetCanvasDC()) return;
  const bool variable = (Style & LBS_OWNERDRAWVARIABLE) != 0;
  // A fixed-height list needs one measurement, made even when it is empty; ItemRect then fails and
  // the client area with the current item height stands in.
  const int32_t n = variable ? Count() : 1;
  for (int32_t i = 0; i < n; ++i) {
    RECT r;
    if (!ItemRect(i, r) && Handle) {
      GetClientRect(Handle, &r);
      r.bottom = r.top + ItemHeight(i);
    }
    // A given width replaces the current one, so heights can be worked out for a width the window
    // does not have yet.
    if (Width > 0) r.right = r.left + Width;
    SetItemHeight(i, OnMeasureItem(*this, i, r, CanvasDC));
  }
  ReleaseCanvasDC();
}

int32_t TWnd_ListBox::TotalItemHeight() {
  const int32_t n = Count();
  if (n <= 0) return 0;
  if (!(Style & LBS_OWNERDRAWVARIABLE)) return n * ItemHeight(0);
  int32_t total = 0;
  for (int32_t i = 0; i < n; ++i) total += ItemHeight(i);
  return total;
}

bool TWnd_ListBox::AllItemsFit() {
  const int32_t n = Count();
  if (n <= 0) return true;
  if (TopIndex() != 0 || !Handle) return false;
  RECT client;
  GetClientRect(Handle, &client);
  // The item at the bottom edge must be the last one and must also end inside the client area.
  // With items 20 high and a client height of 110, six items put item 5 at the bottom edge, but it
  // ends at 120, so they do not fit; five items end at 100 and do.
  const int32_t bottomItem = ItemFromPoint(0, client.bottom - 1);
  if (bottomItem != n - 1) return false;
  RECT last;
  ItemRect(n - 1, last);
  return client.bottom >= last.bottom;
}

// Leaves Default untouched for an opaque list or one that fits, so callers test Default afterwards
// to see whether the message was dealt with here.
void TWnd_ListBox::PassAsScroll(TWndMsg& Msg, bool& Default) {
  if (!Transparent || AllItemsFit()) return;
  // A transparent list scrolls without showing stale background: the
  // system draws with redraw off, then the whole list repaints at once.
  SendMessageA(Handle, WM_SETREDRAW, FALSE, 0);
  CallWindowProcA(OldWndProc, Handle, Msg.Msg, Msg.WParam, Msg.LParam);
  SendMessageA(Handle, WM_SETREDRAW, TRUE, 0);
  RedrawNow(true);
  // The control's original procedure has already run for this message; false keeps it from running
  // a second time.
  Default = false;
}

LRESULT TWnd_ListBox::HandleMessage(TWndMsg& Msg, bool& Default) {
  switch (Msg.Msg) {
  case WM_SIZE:
    // With AutoSize on, the sizing methods measure the items themselves.
    if (!AutoSize) MeasureItems(0);
    break;
  case WM_KEYDOWN:
    if (Msg.WParam == VK_SPACE && OnCanCheck) {
      const int32_t caret = CaretIndex();
      // The position -1, -1 marks a request from the keyboard. A refusal swallows the space key,
      // so the selection stays as it is.
      if (caret >= 0 && !OnCanCheck(*this, caret, -1, -1)) {
        Default = false;
        return 0;
      }
    }
    {
      const LRESULT r = TWnd_Ctrl_Subclass_Shadow::HandleMessage(Msg, Default);
      if (Default) PassAsScroll(Msg, Default);
      return r;
    }
  case WM_TIMER:
  case WM_VSCROLL:
    PassAsScroll(Msg, Default);
    if (!Default) return 0;
    break;
  case WM_MOUSEMOVE:
    if ((Msg.WParam & MK_LBUTTON) && Handle) {
      RECT client;
      GetClientRect(Handle, &client);
      // The coordinate is signed: dragging above the list gives values such as 0xFFFB, which must
      // read as -5 and not as 65531 for the test below to work.
      const int32_t y = static_cast<int16_t>(HIWORD(Msg.LParam));
      if (y < client.top || y >= client.bottom) {
        PassAsScroll(Msg, Default);
        if (!Default) return 0;
      }
    }
    break;
  case WM_LBUTTONDOWN: {
    const int32_t x = static_cast<int16_t>(LOWORD(Msg.LParam));
    const int32_t y = static_cast<int16_t>(HIWORD(Msg.LParam));
    const int32_t item = ItemFromPoint(x, y);
    if (!OnCanCheck || OnCanCheck(*this, item, x, y)) {
      PassAsScroll(Msg, Default);
      if (!Default) return 0;
      break;
    }
    // A refused press never reaches the control, so the selection does not change. A
    // multiple-selection list still takes the focus, moves its caret to the item and reports a
    // click; redraw is off meanwhile if it is transparent, and one Invalidate repaints the result.
    Default = false;
    if (IsMultiSelect()) {
      if (Transparent) SendMessageA(Handle, WM_SETREDRAW, FALSE, 0);
      SetFocus();
      SetCaretIndex(item);
      if (Transparent) SendMessageA(Handle, WM_SETREDRAW, TRUE, 0);
      Invalidate();
      CallClick();
    }
    return 0;
  }
  case WNDM_COMMAND:
    if (HIWORD(Msg.WParam) == LBN_SELCHANGE) {
      CallClick();
      Default = false;
      return 0;
    }
    break;
  default: break;
  }
  return TWnd_Ctrl_Subclass_Shadow::HandleMessage(Msg, Default);
}

bool TWnd_ListBox::NeedsFit(uint32_t AlignFlags) {
  return AutoSize && (AlignFlags & alDocks);
}

// The items must be measured at the new width before their heights are added up, since a handler
// may make the height depend on the width. Five items of 18 with margins of 2 above and below give
// 94. The final width comes from ActualWidth, not from Rect.
void TWnd_ListBox::FitToContent(RECT& Rect, TAlignRecord&) {
  MeasureItems(RectWidth(Rect));
  RECT t;
  FrameMargins(t);
  RECT r{Rect.left, Rect.top, Rect.left + ActualWidth,
         Rect.top + TotalItemHeight() + t.top + t.bottom};
  ConstrainBounds(r);
  Rect = r;
}

void TWnd_ListBox::AutoSizeContent() {
  MeasureItems(0);
  RECT r{0, 0, ActualWidth, TotalItemHeight()};
  SetSizeFromRect(this, r, 10);
}

void TWnd_ListBox::DrawContent(TPaintRecord&) {}

// Moves the top edge below the last item, so EraseBackground paints only the free area. An empty
// list leaves the whole rectangle to be painted.
void TWnd_ListBox::EraseControl(RECT& Rect) {
  const int32_t n = Count();
  if (n <= 0) return;
  RECT last;
  if (ItemRect(n - 1, last) && last.bottom > Rect.top) Rect.top = last.bottom;
}

// ---- Edit field ----

void TWnd_Edit::SetClassName() {
  ClassName = Str("EDIT");
}

void TWnd_Edit::AfterCreate() {
  TWnd_Ctrl_Subclass::AfterCreate();
  SetBackgroundColor(0xFFFFFF);
  SetMargins(0, 0);
}

void TWnd_Edit::AdjustStyle() {
  TWnd_Ctrl_Subclass::AdjustStyle();
  // A text longer than the field still scrolls into view.
  Style |= ES_AUTOHSCROLL;
}

void TWnd_Edit::SetMargins(int32_t Left, int32_t Right) {
  // The left margin goes in the low word and the right one in the high word, so each has 16 bits.
  Perform(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(Left, Right));
}

LRESULT TWnd_Edit::HandleMessage(TWndMsg& Msg, bool& Default) {
  // EN_CHANGE arrives after the text has changed, so for an edit field the click callback serves
  // as the change notice.
  if (Msg.Msg == WNDM_COMMAND && HIWORD(Msg.WParam) == EN_CHANGE) {
    CallClick();
    Default = false;
    return 0;
  }
  return TWnd_Ctrl_Subclass::HandleMessage(Msg, Default);
}
