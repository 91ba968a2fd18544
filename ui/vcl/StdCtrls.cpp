/*
 * Puts text labels, edits, memos, combo boxes, push, bitmap and speed buttons, check and radio
 * buttons and list boxes on top of Win32, mostly by wrapping the system window classes.
 * CreateParams turns the fields of a control into window styles, CreateWnd pushes the kept state
 * into the new window, and SaveWindowState, where a control has one, reads it back before the
 * window goes. Setters store the value first, then either send a message or call RecreateWnd when
 * the style can't change in place. Getters ask the window while it exists and otherwise answer
 * from the fields. Notifications come in through WndProc as CN_ messages and end in Change, Click
 * or an event handler.
 */
#include "ui/vcl/StdCtrls.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/DcBmpUt_bitmap.h"

namespace {

// Gives the text of the window, or an empty string when the length is zero. The buffer has one
// byte more than the length for the terminating zero that GetWindowTextA writes.
Str WindowText(HWND H) {
  const int N = GetWindowTextLengthA(H);
  if (N <= 0) return Str();
  std::string B(static_cast<size_t>(N) + 1, '\0');
  const int Got = GetWindowTextA(H, B.data(), N + 1);
  // GetWindowTextLengthA may report more than there is, so the count really copied sets the length
  // of the result.
  return Str(B.data(), std::max(Got, 0));
}

// Splits by the rules of TStringList, so the memo lines break where any other string list breaks
// its text.
std::vector<Str> SplitLines(const Str& Text) {
  TStringList L;
  L.SetText(Text);
  std::vector<Str> R;
  for (int32_t I = 0; I < L.Count(); ++I) R.push_back(L[I]);
  return R;
}

} // namespace

// ---- TLabel ----

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner) {
  SetParentColor(true);
  SetBounds(0, 0, 65, 13);
}

// A new text can need a new size, so each caption change measures again; AdjustSize does nothing
// while FAutoSize is off.
void TLabel::SetCaption(const Str& Value) {
  TControl::SetCaption(Value);
  AdjustSize();
}

void TLabel::SetAutoSize(bool Value) {
  FAutoSize = Value;
  AdjustSize();
}

void TLabel::FontChanged() {
  TControl::FontChanged();
  AdjustSize();
}

// Shared by AdjustSize and Paint, so that the measured size and the drawn text follow the same
// wrapping and the same handling of the ampersand.
UINT TLabel::DrawFlags() const {
  UINT F = Alignment == taRightJustify ? DT_RIGHT : Alignment == taCenter ? DT_CENTER : DT_LEFT;
  if (WordWrap) F |= DT_WORDBREAK;
  if (!ShowAccelChar) F |= DT_NOPREFIX;
  return F;
}

// Measures the caption with DT_CALCRECT on a screen DC, so it works before the label has a window.
// With WordWrap the width stays and only the height follows the text; without it both follow.
void TLabel::AdjustSize() {
  if (!FAutoSize) return;
  HDC DC = GetDC(nullptr);
  HGDIOBJ Old = SelectObject(DC, Font().Handle());
  RECT R{0, 0, WordWrap ? Width() : 0, 0};
  // An empty caption is measured as one space: the label keeps the height of a text line instead
  // of shrinking to nothing.
  const Str T = Caption().Empty() ? Str(" ") : Caption();
  DrawTextA(DC, T.c_str(), T.Length(), &R, DrawFlags() | DT_CALCRECT);
  // The font has to leave the DC before the DC goes back to the system.
  SelectObject(DC, Old);
  ReleaseDC(nullptr, DC);
  SetBounds(Left(), Top(), WordWrap ? Width() : R.right, R.bottom);
}

// Transparent here means filled with the colour of the parent; whatever else lies behind the label
// doesn't show through. Without a parent the normal background is used.
bool TLabel::EraseBackground(HDC DC) {
  if (Transparent && Parent()) {
    RECT R;
    GetClientRect(WindowHandle(), &R);
    HBRUSH B = CreateSolidBrush(ColorToRGB(Parent()->Color()));
    FillRect(DC, &R, B);
    DeleteObject(B);
    return true;
  }
  return TControl::EraseBackground(DC);
}

void TLabel::Paint() {
  RECT R = ClientRect();
  HDC DC = Canvas().Handle;
  SetBkMode(DC, TRANSPARENT);
  SelectObject(DC, Font().Handle());
  SetTextColor(DC, ColorToRGB(Enabled() ? Font().Color() : clGrayText));
  UINT F = DrawFlags();
  if (Layout != tlTop) {
    // Measured in a copy, because DT_CALCRECT overwrites the rectangle and the final drawing needs
    // the full width for its alignment.
    RECT M = R;
    DrawTextA(DC, Caption().c_str(), Caption().Length(), &M, F | DT_CALCRECT);
    const int32_t H = M.bottom - M.top;
    // A client area 40 high with text 13 high starts at (40 - 13) / 2 = 13 for tlCenter and at 40
    // - 13 = 27 for the bottom layout.
    R.top = Layout == tlCenter ? (R.bottom - H) / 2 : R.bottom - H;
  }
  DrawTextA(DC, Caption().c_str(), Caption().Length(), &R, F);
}

void TLabel::WndProc(TMessage& M) {
  // A label can't take the focus itself: its accelerator passes the focus to FocusControl. Result
  // 1 tells the sender the key is used; without a match Result stays as it came.
  if (M.Msg == CM_DIALOGCHAR) {
    TWinControl* F = FocusControl.Get();
    if (ShowAccelChar && F && F->CanFocus() && IsAccel(static_cast<char>(M.WParam), Caption())) {
      F->SetFocus();
      M.Result = 1;
    }
    return;
  }
  if (M.Msg == WM_NCHITTEST) {
    M.Result = HTCLIENT;
    return;
  }
  TControl::WndProc(M);
}

// ---- TCustomEdit ----

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  TabStop = true;
  SetColor(clWindow);
  SetBounds(0, 0, 121, 21);
}

// These styles are read when the window is made. FReadOnly can also change later by message, but
// the border can't, which is why SetBorderStyle remakes the window.
void TCustomEdit::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  P.ClassName = "EDIT";
  P.Style |= ES_AUTOHSCROLL;
  if (FReadOnly) P.Style |= ES_READONLY;
  if (FBorderStyle == bsSingle) {
    if (Ctl3D)
      P.ExStyle |= WS_EX_CLIENTEDGE;
    else
      P.Style |= WS_BORDER;
  }
}

// Runs after the base has made the window and gives it the limit and the selection saved by
// SaveWindowState. FSel packs both ends: 0x00050002 selects from 2 to 5.
void TCustomEdit::CreateWnd() {
  TWinControl::CreateWnd();
  if (FMaxLength > 0)
    SendMessageA(WindowHandle(), EM_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
  SendMessageA(WindowHandle(), EM_SETSEL, LOWORD(FSel), HIWORD(FSel));
}

void TCustomEdit::SaveWindowState() {
  // The text the user typed and the selection outlive the window.
  // Kept for the next window only: writing it back into this one would
  // make the control replace its whole text just before it goes (a rich
  // edit's delete of a long text is slow), and raise a change.
  FSel = static_cast<DWORD>(SendMessageA(WindowHandle(), EM_GETSEL, 0, 0));
  KeepCaption(WindowText(WindowHandle()));
  // A later window can get the same handle value, and the cached text of the old one would then
  // pass for its own.
  FTextWnd = nullptr;
}

// When false, Caption reads the window each time and the cached text is not used.
bool EditTextCache = true;

// FText is valid only while FTextWnd equals the current window; a null FTextWnd marks it as out of
// date. WndProc clears that mark whenever a message may change the text.
Str TCustomEdit::Caption() const {
  HWND H = WindowHandle();
  if (!H) return TWinControl::Caption();
  if (!EditTextCache) return WindowText(H);
  // Reading a window's text is a round of messages; stores, refresh
  // comparisons and neighbour cells read the same text many times between
  // two changes.
  if (FTextWnd != H) {
    FText = WindowText(H);
    FTextWnd = H;
  }
  return FText;
}

// EM_LIMITTEXT with 0 asks for the largest limit the edit class allows, so zero and negative
// values both mean no limit of our own.
void TCustomEdit::SetMaxLength(int32_t Value) {
  FMaxLength = Value;
  if (HWND H = WindowHandle())
    SendMessageA(H, EM_LIMITTEXT, static_cast<WPARAM>(std::max(Value, 0)), 0);
}

void TCustomEdit::SetReadOnly(bool Value) {
  FReadOnly = Value;
  if (HWND H = WindowHandle()) SendMessageA(H, EM_SETREADONLY, Value, 0);
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  RecreateWnd();
}

// Without a window there is no live selection, and both this and SelLength answer 0.
int32_t TCustomEdit::SelStart() {
  DWORD S = 0;
  if (HWND H = WindowHandle()) SendMessageA(H, EM_GETSEL, reinterpret_cast<WPARAM>(&S), 0);
  return static_cast<int32_t>(S);
}

int32_t TCustomEdit::SelLength() {
  DWORD S = 0, E = 0;
  if (HWND H = WindowHandle())
    SendMessageA(H, EM_GETSEL, reinterpret_cast<WPARAM>(&S), reinterpret_cast<LPARAM>(&E));
  return static_cast<int32_t>(E - S);
}

// An end of -1 means the end of the text, so a negative Length selects everything from Start on.
// SetSel(2, 3) selects from 2 to 5, SetSel(0, -1) the whole text.
void TCustomEdit::SetSel(int32_t Start, int32_t Length) {
  if (HWND H = Handle()) SendMessageA(H, EM_SETSEL, Start, Length < 0 ? -1 : Start + Length);
}

bool TCustomEdit::Modified() {
  HWND H = WindowHandle();
  return H && SendMessageA(H, EM_GETMODIFY, 0, 0);
}

void TCustomEdit::Change() {
  if (OnChange) {
    // The handler is copied before the call: it may assign another handler to OnChange or destroy
    // the control, and the callable must live until it returns. The other events below are called
    // in the same way.
    TNotifyEvent H = OnChange;
    H(this);
  }
}

namespace {

// Messages that never change an edit's text.
bool KeepsEditText(UINT Msg) {
  switch (Msg) {
  case WM_GETTEXT:
  case WM_GETTEXTLENGTH:
  case WM_PAINT:
  case WM_NCPAINT:
  case WM_ERASEBKGND:
  case WM_PRINTCLIENT:
  case WM_TIMER:
  case WM_NCHITTEST:
  case WM_SETCURSOR:
  case WM_MOUSEMOVE:
  case WM_NCMOUSEMOVE:
  case WM_MOUSELEAVE:
  case WM_CTLCOLOREDIT:
  case WM_CTLCOLORSTATIC:
  case CN_CTLCOLOREDIT:
  case CN_CTLCOLORSTATIC:
  case WM_WINDOWPOSCHANGING:
  case WM_WINDOWPOSCHANGED:
  case WM_MOVE:
  case WM_SIZE:
  case WM_NCCALCSIZE:
  case WM_GETDLGCODE:
  case WM_GETFONT:
  case WM_SHOWWINDOW:
  case EM_GETSEL:
  case EM_GETMODIFY:
  case EM_GETLINECOUNT:
  case EM_GETRECT:
  // Notifications can be listed because WndProc handles EN_CHANGE, the one that reports a new
  // text, before it asks here.
  case CN_COMMAND: return true;
  default: return false;
  }
}

} // namespace

// Keeps the text cache true and turns edit notifications into events. Notifications for EN_CHANGE
// and EN_MAXTEXT end here; the rest goes on to the base class.
void TCustomEdit::WndProc(TMessage& M) {
  // A text set while the edit has no window (on a page or tab not shown
  // yet) changes it as one set through its window does.
  if (M.Msg == CM_TEXTCHANGED && !WindowHandle()) Change();
  if (M.Msg == CN_COMMAND && HIWORD(M.WParam) == EN_CHANGE) {
    // The change handlers read the new text once for all its readers.
    FTextWnd = nullptr;
    // The cache is filled before Change runs, so handlers that read Caption get the new text
    // without asking the window again.
    if (HWND H = WindowHandle()) {
      FText = WindowText(H);
      FTextWnd = H;
    }
    Change();
    return;
  }
  if (M.Msg == CN_COMMAND && HIWORD(M.WParam) == EN_MAXTEXT) {
    if (OnMaxText) {
      TNotifyEvent H = OnMaxText;
      H(this);
    }
    return;
  }
  const bool Keeps = KeepsEditText(M.Msg);
  // Cleared before the message so that a read while it is handled doesn't get the old text, and
  // again afterwards because such a read may have cached the text before the change was complete.
  if (!Keeps) FTextWnd = nullptr;
  TWinControl::WndProc(M);
  if (!Keeps) FTextWnd = nullptr;
}

// ---- TMemo ----

namespace {

// The lines of a memo: its text (the window's while it has one) seen as a
// string list. Lines are joined by CR LF; a last line that is empty gets
// one more CR LF, so that every list of lines has a text of its own and
// reads back as the same list (a text's final line break starts no line).
// A batch between BeginUpdate and EndUpdate works on a copy and writes
// the text once.
class TMemoStrings : public TStrings {
public:
  explicit TMemoStrings(TMemo* Memo) : FMemo(Memo) {}
  int32_t Count() const override { return static_cast<int32_t>(Read().size()); }
  Str Get(int32_t Index) const override {
    const std::vector<Str>& L = Read();
    Check(Index, L.size());
    return L[static_cast<size_t>(Index)];
  }
  void Put(int32_t Index, const Str& S) override {
    // Each change takes a copy of the lines, edits it and hands it to Store. Outside a batch this
    // reads and rewrites the whole text for one line, so longer series belong between BeginUpdate
    // and EndUpdate.
    std::vector<Str> L = Read();
    Check(Index, L.size());
    L[static_cast<size_t>(Index)] = S;
    Store(std::move(L));
  }
  intptr_t ObjectAt(int32_t Index) const override {
    Check(Index, Read().size());
    return 0;
  }
  void SetObjectAt(int32_t, intptr_t) override {} // a memo keeps no objects
  void Insert(int32_t Index, const Str& S, intptr_t) override {
    std::vector<Str> L = Read();
    // Unlike Check, an Index equal to the count is allowed here: it appends.
    if (Index < 0 || Index > static_cast<int32_t>(L.size())) throw EListError();
    L.insert(L.begin() + Index, S);
    Store(std::move(L));
  }
  void Delete(int32_t Index) override {
    std::vector<Str> L = Read();
    Check(Index, L.size());
    L.erase(L.begin() + Index);
    Store(std::move(L));
  }
  void Clear() override { Store({}); }

protected:
  void SetUpdateState(bool Updating) override {
    if (Updating) {
      FBatch = SplitLines(FMemo->Caption());
      FInBatch = true;
      FBatchChanged = false;
    } else if (FInBatch) {
      // Left before Write, so a change handler that reads the lines while the text is set gets
      // them from the control and not from the batch.
      FInBatch = false;
      if (FBatchChanged) Write(FBatch); // an empty batch leaves the text as typed
      FBatch.clear();
    }
  }

private:
  static void Check(int32_t Index, size_t Size) {
    if (Index < 0 || Index >= static_cast<int32_t>(Size)) throw EListError();
  }
  // Gives a reference into FBatch or FRead. Outside a batch the next call fills FRead anew, so the
  // reference must not be kept across another call that reads the lines.
  const std::vector<Str>& Read() const {
    if (!FInBatch) FRead = SplitLines(FMemo->Caption());
    return FInBatch ? FBatch : FRead;
  }
  // Takes the complete new list. In a batch it only marks the copy as changed and SetUpdateState
  // writes it at the end; otherwise the text is written at once.
  void Store(std::vector<Str> L) {
    if (FInBatch) {
      FBatch = std::move(L);
      FBatchChanged = true;
    } else {
      Write(L);
    }
    Changed();
  }
  void Write(const std::vector<Str>& L) {
    Str T;
    for (size_t I = 0; I < L.size(); ++I) {
      if (I) T += "\r\n";
      T += L[I];
    }
    // The lines "a" and "" join to "a" CR LF, which would read back as the single line "a". One
    // more CR LF makes them two again, and a list of one empty line becomes CR LF instead of an
    // empty text.
    if (!L.empty() && L.back().Empty()) T += "\r\n";
    FMemo->SetCaption(T);
  }
  TMemo* FMemo;
  bool FInBatch = false, FBatchChanged = false;
  std::vector<Str> FBatch;
  // Mutable because the const readers refill it from the caption.
  mutable std::vector<Str> FRead;
};

} // namespace

// The memo owns FLines, which keeps a pointer back to it and is deleted in the destructor.
TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(new TMemoStrings(this)) {
  SetBounds(0, 0, 185, 89);
}

TMemo::~TMemo() {
  delete FLines;
}

TStrings& TMemo::Lines() {
  return *FLines;
}

void TMemo::CreateParams(TCreateParams& P) {
  TCustomEdit::CreateParams(P);
  // The one-line base always sets this style, and a multi-line edit that has it doesn't wrap. It
  // comes back below when wrapping is off or a horizontal scroll bar is wanted, so such a scroll
  // bar wins over FWordWrap.
  P.Style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
  P.Style |= ES_MULTILINE | ES_AUTOVSCROLL;
  if (WantReturns) P.Style |= ES_WANTRETURN;
  if (!FWordWrap || FScrollBars == ssHorizontal || FScrollBars == ssBoth) P.Style |= ES_AUTOHSCROLL;
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) P.Style |= WS_VSCROLL;
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) P.Style |= WS_HSCROLL;
}

void TMemo::CreateWnd() {
  TCustomEdit::CreateWnd();
  // Without a length of its own a memo takes any text, also typed: an edit
  // stops typing at 30000 characters otherwise.
  if (MaxLength() <= 0) {
    HWND H = WindowHandle();
    SendMessageA(H, EM_LIMITTEXT, 0, 0);
    // The text given at creation was cut to the old limit: once more.
    const Str T = TControl::Caption();
    if (GetWindowTextLengthA(H) != T.Length()) SetWindowTextA(H, T.c_str());
  }
}

void TMemo::SetScrollBars(TScrollStyle Value) {
  if (FScrollBars == Value) return;
  FScrollBars = Value;
  RecreateWnd();
}

void TMemo::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  RecreateWnd();
}

// CM_TEXTCHANGED ends here and doesn't reach TCustomEdit::WndProc, which would call Change a
// second time for a memo without a window.
void TMemo::WndProc(TMessage& M) {
  if (M.Msg == CM_TEXTCHANGED) {
    // A multi-line edit sends no EN_CHANGE for a text set from outside;
    // OnChange fires as it does for a one-line edit, with a window or
    // without one.
    Change();
    return;
  }
  if (M.Msg == WM_GETDLGCODE) {
    TCustomEdit::WndProc(M);
    // The system edit asks for Tab and for all keys when it is multi-line. Taking the flags back
    // lets Tab move the focus and lets Enter reach the default button of the form.
    if (!WantTabs) M.Result &= ~static_cast<LRESULT>(DLGC_WANTTAB);
    if (!WantReturns) M.Result &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
    return;
  }
  TCustomEdit::WndProc(M);
}

// ---- TComboBox ----

// The items of a combo box: kept here and mirrored into the window.
class TComboItems : public TStringList {
public:
  explicit TComboItems(TComboBox* Combo) : FCombo(Combo) {}
  // A combo box has no message to replace a string, so it is deleted and inserted at the same
  // place. Deleting the selected item drops the selection, which is why it is read before and set
  // again after.
  void Put(int32_t Index, const Str& S) override {
    TStringList::Put(Index, S);
    if (HWND H = FCombo->WindowHandle()) {
      const LRESULT Sel = SendMessageA(H, CB_GETCURSEL, 0, 0);
      SendMessageA(H, CB_DELETESTRING, static_cast<WPARAM>(Index), 0);
      SendMessageA(H, CB_INSERTSTRING, static_cast<WPARAM>(Index),
                   reinterpret_cast<LPARAM>(S.c_str()));
      SendMessageA(H, CB_SETCURSEL, static_cast<WPARAM>(Sel), 0);
    }
  }
  void Insert(int32_t Index, const Str& S, intptr_t Object = 0) override {
    TStringList::Insert(Index, S, Object);
    if (HWND H = FCombo->WindowHandle())
      SendMessageA(H, CB_INSERTSTRING, static_cast<WPARAM>(Index),
                   reinterpret_cast<LPARAM>(S.c_str()));
  }
  void Delete(int32_t Index) override {
    TStringList::Delete(Index);
    if (HWND H = FCombo->WindowHandle())
      SendMessageA(H, CB_DELETESTRING, static_cast<WPARAM>(Index), 0);
    else if (FCombo->FItemIndex >= Count())
      FCombo->FItemIndex = -1;
  }
  void Clear() override {
    TStringList::Clear();
    if (HWND H = FCombo->WindowHandle()) SendMessageA(H, CB_RESETCONTENT, 0, 0);
    FCombo->FItemIndex = -1;
  }

private:
  TComboBox* FCombo;
};

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner), FItems(new TComboItems(this)) {
  TabStop = true;
  SetColor(clWindow);
  SetBounds(0, 0, 145, 21);
}

// DestroyHandle has to run while FItems still exists, since item messages sent during destruction
// look into it.
TComboBox::~TComboBox() {
  // The window goes first: it must not ask for items that are gone.
  if (WindowHandle()) DestroyHandle();
  delete FItems;
}

void TComboBox::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  P.ClassName = "COMBOBOX";
  // Indexed by FStyle, so the entries must stay in the numeric order of TComboBoxStyle. The
  // comparison with csOwnerDrawFixed below also needs the owner-drawn styles to be the last ones.
  static const DWORD Styles[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST,
                                 CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                 CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE};
  P.Style |= WS_VSCROLL | CBS_AUTOHSCROLL | Styles[FStyle];
  // An owner-drawn combo box would otherwise keep the pointer it is given instead of the
  // characters, and the pointers sent in CreateWnd last only for the call.
  if (FStyle >= csOwnerDrawFixed) P.Style |= CBS_HASSTRINGS;
}

// The height given to a combo window includes its drop-down list. With Height 21, FItemHeight 16
// and DropDownCount 8 it is 21 + 16 * 8 + 2 = 151; csSimple shows its list in the control and uses
// Height as it is.
int32_t TComboBox::WindowHeight() const {
  return FStyle == csSimple ? Height() : Height() + FItemHeight * std::max(DropDownCount, 1) + 2;
}

// Fills the new window in a fixed order: strings, then heights, then the selection, which needs
// the strings to be there.
void TComboBox::CreateWnd() {
  TWinControl::CreateWnd();
  HWND H = WindowHandle();
  for (int32_t I = 0; I < FItems->Count(); ++I)
    SendMessageA(H, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FItems->Get(I).c_str()));
  if (FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable) {
    // Item -1 stands for the selection field and item 0 for the rows of the list. With
    // csOwnerDrawVariable the rows get their heights through CN_MEASUREITEM instead.
    SendMessageA(H, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), FItemHeight);
    if (FStyle == csOwnerDrawFixed) SendMessageA(H, CB_SETITEMHEIGHT, 0, FItemHeight);
  }
  SendMessageA(H, CB_SETCURSEL, static_cast<WPARAM>(FItemIndex), 0);
  // Comes after CB_SETCURSEL, which puts the text of the selected item into the edit field and
  // would overwrite what the user had typed.
  if (FStyle == csDropDown || FStyle == csSimple) SetWindowTextA(H, TWinControl::Caption().c_str());
}

// The typed text is kept only for the styles with an edit field; for the others Caption is worked
// out from the selected item.
void TComboBox::SaveWindowState() {
  HWND H = WindowHandle();
  FItemIndex = static_cast<int32_t>(SendMessageA(H, CB_GETCURSEL, 0, 0));
  if (FStyle == csDropDown || FStyle == csSimple) {
    TNotifyEvent Saved = OnChange;
    // Keeping the text is no change by the user, so the handler is taken away during SetCaption
    // and put back afterwards.
    OnChange = nullptr;
    TWinControl::SetCaption(WindowText(H));
    OnChange = Saved;
  }
}

int32_t TComboBox::ItemIndex() const {
  if (HWND H = WindowHandle()) return static_cast<int32_t>(SendMessageA(H, CB_GETCURSEL, 0, 0));
  return FItemIndex;
}

// An index out of range becomes -1, no selection. CB_SETCURSEL sends no CBN_SELCHANGE, so a
// selection made here calls neither Change nor OnSelect.
void TComboBox::SetItemIndex(int32_t Value) {
  if (Value < -1 || Value >= FItems->Count()) Value = -1;
  FItemIndex = Value;
  if (HWND H = WindowHandle()) SendMessageA(H, CB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

// The styles without an edit field have no text of their own: the caption is the selected item, or
// empty when nothing is selected.
Str TComboBox::Caption() const {
  if (FStyle != csDropDown && FStyle != csSimple) {
    const int32_t I = ItemIndex();
    return I >= 0 && I < FItems->Count() ? FItems->Get(I) : Str();
  }
  HWND H = WindowHandle();
  return H ? WindowText(H) : TWinControl::Caption();
}

void TComboBox::SetStyle(TComboBoxStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  RecreateWnd();
}

void TComboBox::SetItemHeight(int32_t Value) {
  FItemHeight = Value;
  if (HWND H = WindowHandle()) {
    SendMessageA(H, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), Value);
    SendMessageA(H, CB_SETITEMHEIGHT, 0, Value);
  }
}

bool TComboBox::DroppedDown() const {
  HWND H = WindowHandle();
  return H && SendMessageA(H, CB_GETDROPPEDSTATE, 0, 0);
}

void TComboBox::SetDroppedDown(bool Value) {
  if (HWND H = Handle()) SendMessageA(H, CB_SHOWDROPDOWN, Value, 0);
}

void TComboBox::Change() {
  if (OnChange) {
    TNotifyEvent H = OnChange;
    H(this);
  }
}

// A handler replaces the default drawing completely. Otherwise the row is filled first; an Index
// of -1, as for the field of an empty combo box, gets only the background.
void TComboBox::DrawItem(int32_t Index, const RECT& Rect, UINT State) {
  if (OnDrawItem) {
    TDrawItemEvent H = OnDrawItem;
    H(this, Index, Rect, State);
    return;
  }
  TCanvas& C = Canvas();
  C.Brush.Color = (State & ODS_SELECTED) ? clHighlight : Color();
  C.FillRect(Rect);
  if (Index >= 0 && Index < FItems->Count()) {
    C.Font.SetColor((State & ODS_SELECTED) ? clHighlightText : Font().Color());
    // With a clear brush the text leaves the filled row as it is; the brush returns to solid for
    // the next user of the canvas.
    C.Brush.Style = bsClear;
    C.TextOut(Rect.left + 2, Rect.top, FItems->Get(Index));
    C.Brush.Style = bsSolid;
  }
}

void TComboBox::MeasureItem(int32_t Index, int32_t& Height) {
  if (OnMeasureItem) {
    TMeasureItemEvent H = OnMeasureItem;
    H(this, Index, Height);
  }
}

// CN_COMMAND ends here with or without a handler. The item messages answer TRUE to say that they
// were handled.
void TComboBox::WndProc(TMessage& M) {
  switch (M.Msg) {
  case CN_COMMAND:
    switch (HIWORD(M.WParam)) {
    case CBN_SELCHANGE: {
      FItemIndex = ItemIndex();
      // A handler of OnChange may destroy the combo box; OnSelect is looked at only when the weak
      // reference still holds.
      TWeak<TComboBox> Self(this);
      Change();
      if (Self && OnSelect) {
        TNotifyEvent H = OnSelect;
        H(this);
      }
      break;
    }
    case CBN_EDITCHANGE: Change(); break;
    case CBN_DROPDOWN:
      if (OnDropDown) {
        TNotifyEvent H = OnDropDown;
        H(this);
      }
      break;
    case CBN_CLOSEUP:
      if (OnCloseUp) {
        TNotifyEvent H = OnCloseUp;
        H(this);
      }
      break;
    default: break;
    }
    return;
  case CN_DRAWITEM: {
    auto* D = reinterpret_cast<DRAWITEMSTRUCT*>(M.LParam);
    TCanvas& C = Canvas();
    C.Handle = D->hDC;
    C.Font.Assign(Font());
    // Whatever a drawing handler selects into the DC or sets on it is undone by RestoreDC, so the
    // next item starts from the same state.
    const int SavedDC = SaveDC(D->hDC);
    DrawItem(static_cast<int32_t>(D->itemID), D->rcItem, D->itemState);
    RestoreDC(D->hDC, SavedDC);
    // The DC belongs to the message, so the canvas must not hold on to it afterwards.
    C.Handle = nullptr;
    M.Result = TRUE;
    return;
  }
  case CN_MEASUREITEM: {
    auto* D = reinterpret_cast<MEASUREITEMSTRUCT*>(M.LParam);
    int32_t H = FItemHeight;
    // The item number -1 means the selection field; it keeps FItemHeight and the measure event
    // isn't asked for it.
    if (FStyle == csOwnerDrawVariable && static_cast<int32_t>(D->itemID) >= 0)
      MeasureItem(static_cast<int32_t>(D->itemID), H);
    D->itemHeight = static_cast<UINT>(std::max(H, 1));
    M.Result = TRUE;
    return;
  }
  default: break;
  }
  TWinControl::WndProc(M);
}

// ---- TButton ----

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
  TabStop = true;
  SetBounds(0, 0, 75, 25);
}

void TButton::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  P.ClassName = "BUTTON";
  P.Style |= FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::SetDefault(bool Value) {
  if (FDefault == Value) return;
  FDefault = Value;
  if (HWND H = WindowHandle())
    SendMessageA(H, BM_SETSTYLE, Value ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

// The result of the form is set before the base Click runs, so anything the click itself sets on
// the form comes later and wins.
void TButton::Click() {
  if (ModalResult != mrNone)
    if (TForm* F = GetParentForm(this)) F->SetModalResult(ModalResult);
  TWinControl::Click();
}

// Three ways lead to Click: the BN_CLICKED notification, a dialog key and an accelerator. The
// keyboard ways report a used key with Result 1.
void TButton::WndProc(TMessage& M) {
  switch (M.Msg) {
  case CN_COMMAND:
    if (HIWORD(M.WParam) == BN_CLICKED) Click();
    return;
  case CM_DIALOGKEY:
    // LParam 1: the focused control is asked first (Enter clicks it).
    if (M.LParam == 1) {
      if (M.WParam == VK_RETURN) {
        Click();
        M.Result = 1;
      }
      return;
    }
    // In the second round Enter goes to the button with FDefault and Escape to the one with
    // Cancel, wherever the focus is. A hidden or disabled button leaves the key unused.
    if ((M.WParam == VK_RETURN && FDefault) || (M.WParam == VK_ESCAPE && Cancel)) {
      if (Showing() && Enabled()) {
        Click();
        M.Result = 1;
      }
    }
    return;
  case CM_DIALOGCHAR:
    if (IsAccel(static_cast<char>(M.WParam), Caption()) && Showing() && Enabled()) {
      Click();
      M.Result = 1;
    }
    return;
  default: break;
  }
  TWinControl::WndProc(M);
}

// ---- TBitBtn ----

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {}

// The window is destroyed before the glyph is freed, because drawing the button needs FGlyph.
TBitBtn::~TBitBtn() {
  if (WindowHandle()) DestroyHandle();
  FreeMemBitmap(FGlyph);
}

void TBitBtn::CreateParams(TCreateParams& P) {
  TButton::CreateParams(P);
  // The low four bits hold one button type and not separate flags, so the type chosen by TButton
  // is cleared first. DrawButton therefore asks Default() to know about the heavier frame.
  P.Style = (P.Style & ~static_cast<DWORD>(0xF)) | BS_OWNERDRAW;
}

void TBitBtn::SetKind(TBitBtnKind Value) {
  FKind = Value;
  // Indexed by TBitBtnKind: the order has to match the enumeration, with bkCustom on the empty
  // entry. bkCustom returns before the table is used and leaves caption and result alone.
  static const struct {
    const char* Caption;
    TModalResult Result;
  } Kinds[] = {{"", mrNone},        {"OK", mrOk},          {"Cancel", mrCancel}, {"&Help", mrNone},
               {"&Yes", mrYes},     {"&No", mrNo},         {"&Close", mrNone},   {"Abort", mrAbort},
               {"&Retry", mrRetry}, {"&Ignore", mrIgnore}, {"&All", mrAll}};
  if (Value == bkCustom) return;
  SetCaption(Str(Kinds[Value].Caption));
  ModalResult = Kinds[Value].Result;
  // These two kinds answer Enter and the next two Escape, through the CM_DIALOGKEY branch of
  // TButton::WndProc.
  if (Value == bkOK || Value == bkYes) SetDefault(true);
  if (Value == bkCancel || Value == bkNo) Cancel = true;
}

// The button keeps a bitmap of its own in FGlyph, freed here and in the destructor. A null Bitmap
// or one without a DC leaves the button without a glyph.
void TBitBtn::SetGlyph(const TMemBitmap* Bitmap) {
  FreeMemBitmap(FGlyph);
  if (Bitmap && Bitmap->DC) CopyMemBitmap(*Bitmap, 0, FGlyph, nullptr);
  Invalidate();
}

// Draws frame, glyph, caption and focus mark into the DC of the message. Glyph and text are placed
// as one block, centred or starting at Margin when that isn't negative.
void TBitBtn::DrawButton(const DRAWITEMSTRUCT& D) {
  RECT R = D.rcItem;
  const bool Down = D.itemState & ODS_SELECTED;
  const bool Disabled = D.itemState & ODS_DISABLED;
  DrawFrameControl(D.hDC, &R, DFC_BUTTON, DFCS_BUTTONPUSH | (Down ? DFCS_PUSHED : 0));
  if (Default() || (D.itemState & ODS_FOCUS))
    FrameRect(D.hDC, &D.rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  InflateRect(&R, -3, -3);
  // The pressed look moves the whole content by one pixel, as everything below is placed inside R.
  if (Down) OffsetRect(&R, 1, 1);
  int32_t GW = 0, GH = 0;
  if (FGlyph.DC) {
    // The bitmap is a strip of NumGlyphs pictures side by side: 32 pixels with 2 pictures give a
    // width of 16 each. The max keeps a count of zero from dividing by zero.
    GW = FGlyph.Info.bmWidth / std::max(NumGlyphs, 1);
    GH = FGlyph.Info.bmHeight;
  }
  HGDIOBJ Old = SelectObject(D.hDC, Font().Handle());
  RECT T{0, 0, 0, 0};
  const Str C = Caption();
  DrawTextA(D.hDC, C.c_str(), C.Length(), &T, DT_CALCRECT | DT_SINGLELINE);
  const int32_t Gap = GW && !C.Empty() ? Spacing : 0;
  const int32_t Total = GW + Gap + (T.right - T.left);
  // In a button 75 wide, R spans 3 to 72. A glyph of 16, a gap of 4 and a text of 25 make 45, so
  // the block starts at 3 + (69 - 45) / 2 = 15 and the text at 35.
  int32_t X = Margin >= 0 ? R.left + Margin : R.left + (R.right - R.left - Total) / 2;
  if (GW) {
    // The second picture is for the disabled and the third for the pressed button. When the strip
    // has too few, the first one is drawn: with two pictures a pressed button uses picture 0.
    const int32_t Cell = Disabled && NumGlyphs > 1 ? 1 : Down && NumGlyphs > 2 ? 2 : 0;
    BitBlt(D.hDC, X, R.top + (R.bottom - R.top - GH) / 2, GW, GH, FGlyph.DC, Cell * GW, 0, SRCCOPY);
    X += GW + Gap;
  }
  SetBkMode(D.hDC, TRANSPARENT);
  SetTextColor(D.hDC, GetSysColor(Disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  RECT TR{X, R.top, R.right, R.bottom};
  DrawTextA(D.hDC, C.c_str(), C.Length(), &TR, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  SelectObject(D.hDC, Old);
  if (D.itemState & ODS_FOCUS) {
    RECT F = D.rcItem;
    InflateRect(&F, -4, -4);
    DrawFocusRect(D.hDC, &F);
  }
}

void TBitBtn::WndProc(TMessage& M) {
  if (M.Msg == CN_DRAWITEM) {
    DrawButton(*reinterpret_cast<DRAWITEMSTRUCT*>(M.LParam));
    M.Result = TRUE;
    return;
  }
  TButton::WndProc(M);
}

// ---- TSpeedButton ----

TSpeedButton::TSpeedButton(TComponent* AOwner) : TControl(AOwner) {
  SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() {
  if (WindowHandle()) DestroyHandle();
  FreeMemBitmap(FGlyph);
}

void TSpeedButton::SetGlyph(const TMemBitmap* Bitmap) {
  FreeMemBitmap(FGlyph);
  if (Bitmap && Bitmap->DC) CopyMemBitmap(*Bitmap, 0, FGlyph, nullptr);
  Invalidate();
}

// Only a button in a group can stay down; GroupIndex 0 turns the request into false. AllowAllUp is
// not looked at here but in Click, so code can raise the last button of a group.
void TSpeedButton::SetDown(bool Value) {
  if (FDown == Value) return;
  if (GroupIndex == 0) Value = false;
  FDown = Value;
  if (Value && Parent()) {
    // One button of a group is down at a time.
    for (int32_t I = 0; I < Parent()->ControlCount(); ++I)
      if (auto* S = dynamic_cast<TSpeedButton*>(Parent()->Controls(I)))
        if (S != this && S->GroupIndex == GroupIndex && S->FDown) {
          // Written to the field and not through SetDown, so the neighbours don't search the group
          // again.
          S->FDown = false;
          S->Invalidate();
        }
  }
  Invalidate();
}

// The order matters: a disabled button is shown as such even when it is down, and a press of the
// mouse wins over the lasting down state.
TButtonState TSpeedButton::State() const {
  if (!Enabled()) return bsDisabled;
  if (FPressed) return bsDown;
  return FDown ? bsExclusive : bsUp;
}

// A button that is already down goes up by a click only with AllowAllUp. The state changes before
// the base Click, so what runs there finds the new one.
void TSpeedButton::Click() {
  if (GroupIndex != 0) {
    if (!FDown)
      SetDown(true);
    else if (AllowAllUp)
      SetDown(false);
  }
  TControl::Click();
}

void TSpeedButton::Paint() {
  HDC DC = Canvas().Handle;
  RECT R = ClientRect();
  const bool Down = FDown || FPressed;
  // A flat button shows its edge only under the mouse or when down. BF_ADJUST shrinks R to the
  // inside of the edge, and the glyph and caption below are placed in that smaller area.
  if (!Flat || FMouseInside || Down)
    DrawEdge(DC, &R, Down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
  int32_t GW = 0, GH = 0;
  if (FGlyph.DC) {
    GW = FGlyph.Info.bmWidth / std::max(NumGlyphs, 1);
    GH = FGlyph.Info.bmHeight;
    // Pictures of the strip by number: 0 up, 1 disabled, 2 pressed, 3 staying down. A state is
    // used only when NumGlyphs reaches it; with four pictures of 16 pixels the one for down starts
    // at 48.
    const int32_t Cell = !Enabled() && NumGlyphs > 1 ? 1
                         : FPressed && NumGlyphs > 2 ? 2
                         : FDown && NumGlyphs > 3    ? 3
                                                     : 0;
    const int32_t X = Margin >= 0 ? R.left + Margin : R.left + (R.right - R.left - GW) / 2;
    // While down the glyph is shifted by one pixel to the right and downwards.
    BitBlt(DC, X + (Down ? 1 : 0), R.top + (R.bottom - R.top - GH) / 2 + (Down ? 1 : 0), GW, GH,
           FGlyph.DC, Cell * GW, 0, SRCCOPY);
  }
  if (!Caption().Empty()) {
    SetBkMode(DC, TRANSPARENT);
    SelectObject(DC, Font().Handle());
    SetTextColor(DC, ColorToRGB(Enabled() ? Font().Color() : clGrayText));
    DrawTextA(DC, Caption().c_str(), Caption().Length(), &R,
              DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  }
}

void TSpeedButton::WndProc(TMessage& M) {
  switch (M.Msg) {
  case CM_MOUSEENTER:
  case CM_MOUSELEAVE:
    TControl::WndProc(M);
    // Only the edge of a flat button depends on the mouse being inside, so the others need no
    // repaint.
    if (Flat) Invalidate();
    return;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONUP: {
    // The base may run a click while it handles the mouse, and a handler can destroy the button;
    // it is repainted only if it is still there.
    TWeak<TControl> Self(this);
    TControl::WndProc(M);
    if (Self) Invalidate();
    return;
  }
  case CM_DIALOGCHAR:
    if (IsAccel(static_cast<char>(M.WParam), Caption()) && Showing() && Enabled()) {
      Click();
      M.Result = 1;
    }
    return;
  default: break;
  }
  TControl::WndProc(M);
}

// ---- TCheckBox ----

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
  TabStop = true;
  SetParentColor(true);
  SetBounds(0, 0, 97, 17);
}

void TCheckBox::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  P.ClassName = "BUTTON";
  // Not the automatic kind: the state is ours and the window shows it.
  P.Style |= BS_3STATE;
  if (FAlignment == taLeftJustify) P.Style |= BS_LEFTTEXT;
}

void TCheckBox::CreateWnd() {
  TWinControl::CreateWnd();
  // FState is sent as it is, so the values of TCheckBoxState have to equal BST_UNCHECKED,
  // BST_CHECKED and BST_INDETERMINATE.
  SendMessageA(WindowHandle(), BM_SETCHECK, FState, 0);
}

// Each real change ends in Click, also one made by code; setting the same state again does
// nothing. Field and window are updated first, so the click finds the new state in both.
void TCheckBox::SetState(TCheckBoxState Value) {
  if (FState == Value) return;
  FState = Value;
  if (HWND H = WindowHandle()) SendMessageA(H, BM_SETCHECK, FState, 0);
  Click();
}

void TCheckBox::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  RecreateWnd();
}

// With AllowGrayed the order is unchecked, grayed, checked, unchecked. Without it the box switches
// between unchecked and checked, and a grayed state set by code goes to checked.
void TCheckBox::Toggle() {
  switch (FState) {
  case cbUnchecked: SetState(AllowGrayed ? cbGrayed : cbChecked); break;
  case cbChecked: SetState(cbUnchecked); break;
  case cbGrayed: SetState(cbChecked); break;
  }
}

void TCheckBox::WndProc(TMessage& M) {
  switch (M.Msg) {
  case CN_COMMAND:
    if (HIWORD(M.WParam) == BN_CLICKED) Toggle();
    return;
  case CM_DIALOGCHAR:
    if (IsAccel(static_cast<char>(M.WParam), Caption()) && CanFocus()) {
      // Moving the focus can run handlers that destroy the box, so it is toggled only if it
      // survived.
      TWeak<TCheckBox> Self(this);
      SetFocus();
      if (Self) Toggle();
      M.Result = 1;
    }
    return;
  default: break;
  }
  TWinControl::WndProc(M);
}

// ---- TRadioButton ----

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner) {
  SetParentColor(true);
  SetBounds(0, 0, 113, 17);
}

void TRadioButton::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  P.ClassName = "BUTTON";
  // Not the automatic kind: the group is the parent, not WS_GROUP marks.
  P.Style |= BS_RADIOBUTTON;
  if (FAlignment == taLeftJustify) P.Style |= BS_LEFTTEXT;
}

void TRadioButton::CreateWnd() {
  TWinControl::CreateWnd();
  SendMessageA(WindowHandle(), BM_SETCHECK, FChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  RecreateWnd();
}

// Unchecks the other radio buttons of the same parent when this one is checked. Their calls return
// at the test of Value, so a switch from one button to another gives a single Click, from the
// newly checked one.
void TRadioButton::SetChecked(bool Value) {
  if (FChecked == Value) return;
  FChecked = Value;
  // Tab reaches a group at its checked button.
  TabStop = Value;
  if (HWND H = WindowHandle()) {
    SendMessageA(H, BM_SETCHECK, Value ? BST_CHECKED : BST_UNCHECKED, 0);
    // The live window gets the tab style changed directly; the TabStop field alone would count
    // only for the next window.
    const LONG Style = GetWindowLongA(H, GWL_STYLE);
    SetWindowLongA(H, GWL_STYLE, Value ? Style | WS_TABSTOP : Style & ~WS_TABSTOP);
  }
  if (!Value) return;
  if (TWinControl* P = Parent())
    for (int32_t I = 0; I < P->ControlCount(); ++I)
      if (auto* R = dynamic_cast<TRadioButton*>(P->Controls(I)); R && R != this)
        R->SetChecked(false);
  Click();
}

// Arrow keys move the focus and the check mark through the group. The base goes first and its
// handlers may set Key to 0, which then falls into the default branch and moves nothing.
void TRadioButton::KeyDown(WORD& Key, TShiftState Shift) {
  TWeak<TRadioButton> Self(this);
  TWinControl::KeyDown(Key, Shift);
  if (!Self || !Parent()) return;
  int32_t Step;
  switch (Key) {
  case VK_UP:
  case VK_LEFT: Step = -1; break;
  case VK_DOWN:
  case VK_RIGHT: Step = 1; break;
  default: return;
  }
  std::vector<TRadioButton*> Group;
  int32_t Me = -1;
  TWinControl* P = Parent();
  for (int32_t I = 0; I < P->ControlCount(); ++I)
    if (auto* R = dynamic_cast<TRadioButton*>(P->Controls(I)); R && (R == this || R->CanFocus())) {
      if (R == this) Me = static_cast<int32_t>(Group.size());
      Group.push_back(R);
    }
  // The arrow is used up even when there is no other button to go to.
  Key = 0;
  const int32_t N = static_cast<int32_t>(Group.size());
  if (N < 2 || Me < 0) return;
  // Adding N keeps the number from going negative, so the group wraps around: with 3 buttons, up
  // from 0 gives (0 - 1 + 3) % 3 = 2 and down from 2 gives 6 % 3 = 0.
  TRadioButton* Next = Group[static_cast<size_t>((Me + Step + N) % N)];
  TWeak<TRadioButton> NextAlive(Next);
  Next->SetFocus();
  // The focus change may already have checked the button through BN_CLICKED; SetChecked then
  // returns at once and there is no second click.
  if (NextAlive) Next->SetChecked(true);
}

void TRadioButton::WndProc(TMessage& M) {
  switch (M.Msg) {
  case CN_COMMAND:
    // A click, Space, or the focus arriving by the keys (the system class
    // reports that as a click too).
    if (HIWORD(M.WParam) == BN_CLICKED || HIWORD(M.WParam) == BN_DOUBLECLICKED) SetChecked(true);
    return;
  case CM_DIALOGCHAR:
    if (IsAccel(static_cast<char>(M.WParam), Caption()) && CanFocus()) {
      TWeak<TRadioButton> Self(this);
      SetFocus();
      if (Self) SetChecked(true);
      M.Result = 1;
    }
    return;
  default: break;
  }
  TWinControl::WndProc(M);
}

// ---- TListBox ----

namespace {

// Posted to a list box to redraw it after a batch of item changes.
constexpr UINT CM_LISTREDRAW = CM_BASE + 0x100;

} // namespace

// The items of a list box: text, object and (without a window, or for a
// multi-select list while the window is remade) the selected mark.
class TListBoxStrings : public TStrings {
public:
  explicit TListBoxStrings(TListBox* Box) : FBox(Box) {}
  struct TItem {
    Str S;
    intptr_t Object;
    bool Sel;
  };
  int32_t Count() const override { return static_cast<int32_t>(FItems.size()); }
  Str Get(int32_t Index) const override { return At(Index).S; }
  // Replaces an item by taking it out and placing it again, since the new text may belong
  // elsewhere in a sorted list. Selection and caret are read before the removal, which would lose
  // them.
  void Put(int32_t Index, const Str& S) override {
    TItem Item = At(Index);
    Item.S = S;
    Item.Sel = FBox->Selected(Index);
    const int32_t Caret = FBox->ItemIndex();
    Remove(Index);
    // Searched after Remove: the binary search needs a list in order, and the entry with its old
    // text would upset the count.
    const int32_t To = FBox->FSorted ? SortedPlace(S) : Index;
    Place(To, Item);
    if (Caret == Index && !FBox->FMultiSelect) FBox->SetItemIndex(To);
    Changed();
  }
  intptr_t ObjectAt(int32_t Index) const override { return At(Index).Object; }
  void SetObjectAt(int32_t Index, intptr_t Object) override { At(Index).Object = Object; }
  int32_t Add(const Str& S, intptr_t Object = 0) override {
    const int32_t Index = FBox->FSorted ? SortedPlace(S) : Count();
    Place(Index, {S, Object, false});
    Changed();
    return Index;
  }
  void Insert(int32_t Index, const Str& S, intptr_t Object = 0) override {
    // The index is checked even for a sorted list, which then ignores it and uses the place of the
    // text.
    if (Index < 0 || Index > Count()) throw EListError();
    if (FBox->FSorted) Index = SortedPlace(S);
    Place(Index, {S, Object, false});
    Changed();
  }
  void Delete(int32_t Index) override {
    // Called only for its range check, which throws before anything is changed.
    At(Index);
    Remove(Index);
    Changed();
  }
  void Clear() override {
    FItems.clear();
    if (HWND H = FBox->WindowHandle()) {
      StartBatch();
      SendMessageA(H, LB_RESETCONTENT, 0, 0);
      // The window is empty like the list now, so a count still waiting to be sent is no longer
      // needed.
      FCountDirty = false;
    }
    FBox->FItemIndex = -1;
    FBox->FTopIndex = 0;
    Changed();
  }

  // Puts the items in order (letters in either case), keeping equal ones
  // in their order; gives the new place of the item that was at Index.
  int32_t Sort(int32_t Index) {
    std::vector<size_t> Order(FItems.size());
    for (size_t I = 0; I < Order.size(); ++I) Order[I] = I;
    std::stable_sort(Order.begin(), Order.end(), [this](size_t A, size_t B) {
      return lstrcmpiA(FItems[A].S.c_str(), FItems[B].S.c_str()) < 0;
    });
    std::vector<TItem> Sorted;
    Sorted.reserve(FItems.size());
    int32_t Place = -1;
    for (size_t I = 0; I < Order.size(); ++I) {
      if (static_cast<int32_t>(Order[I]) == Index) Place = static_cast<int32_t>(I);
      Sorted.push_back(FItems[Order[I]]);
    }
    FItems.swap(Sorted);
    return Place;
  }
  std::vector<TItem> FItems;

  // The list updates its scroll bar for every item it gets, which costs a
  // repaint each: item changes made one after another are drawn once,
  // when the messages are handled next (a BeginUpdate batch at its end).
  void StartBatch() {
    HWND H = FBox->WindowHandle();
    if (!H || FBatch || UpdateCount() > 0) return;
    FBatch = true;
    SendMessageA(H, WM_SETREDRAW, FALSE, 0);
    PostMessageA(H, CM_LISTREDRAW, 0, 0);
  }
  void EndBatch() {
    if (!FBatch) return;
    FBatch = false;
    // If a BeginUpdate has started since the post, drawing stays off and SetUpdateState redraws at
    // its end. In the opposite case SetUpdateState leaves the redraw to this method, so whichever
    // ends last does it.
    if (UpdateCount() == 0) Redraw();
  }
  // A new window draws and gets its count from CreateWnd. The message posted to the old window is
  // lost with it, and without this reset FBatch would keep StartBatch from posting another.
  void WindowMade() {
    FBatch = false;
    FCountDirty = false;
  }
  // An owner-data window learns the item count once per batch of changes,
  // and its caret (the window's single selection) where its item went.
  void SyncCount() {
    HWND H = FBox->WindowHandle();
    if (!FCountDirty || !H) return;
    FCountDirty = false;
    // The count goes first: the window refuses a caret index beyond the number of items it knows.
    SendMessageA(H, LB_SETCOUNT, FItems.size(), 0);
    SendMessageA(H, LB_SETCURSEL, static_cast<WPARAM>(FCaret), 0);
  }

protected:
  void SetUpdateState(bool Updating) override {
    HWND H = FBox->WindowHandle();
    if (!H) return;
    if (Updating)
      SendMessageA(H, WM_SETREDRAW, FALSE, 0);
    else if (!FBatch)
      Redraw();
  }

private:
  // For owner-data windows only. The first change reads the caret from the window; after that the
  // window lags behind the list, so FCaret is carried along here until SyncCount.
  void CountChanged(int32_t Index, int32_t Delta) {
    if (!FCountDirty) {
      const LRESULT Sel = SendMessageA(FBox->WindowHandle(), LB_GETCURSEL, 0, 0);
      FCaret = Sel == LB_ERR ? -1 : static_cast<int32_t>(Sel);
    }
    // With the caret on 3, an insertion at 1 moves it to 4, a removal at 0 then takes it back to
    // 3, and a removal at 3 leaves no caret, -1.
    if (Delta > 0 && FCaret >= Index)
      ++FCaret;
    else if (Delta < 0 && FCaret == Index)
      FCaret = -1;
    else if (Delta < 0 && FCaret > Index)
      --FCaret;
    FCountDirty = true;
    StartBatch();
    if (UpdateCount() == 0 && !FBatch) SyncCount();
  }
  void Redraw() {
    SyncCount();
    if (HWND H = FBox->WindowHandle()) {
      SendMessageA(H, WM_SETREDRAW, TRUE, 0);
      InvalidateRect(H, nullptr, TRUE);
    }
  }
  bool FBatch = false;
  bool FCountDirty = false;
  int32_t FCaret = -1; // while the count is behind: where the caret's item is
  TItem& At(int32_t Index) {
    if (Index < 0 || Index >= Count()) throw EListError();
    return FItems[static_cast<size_t>(Index)];
  }
  const TItem& At(int32_t Index) const {
    if (Index < 0 || Index >= Count()) throw EListError();
    return FItems[static_cast<size_t>(Index)];
  }
  // Behind the last item not greater than S.
  int32_t SortedPlace(const Str& S) const {
    auto It = std::upper_bound(FItems.begin(), FItems.end(), S, [](const Str& V, const TItem& I) {
      return lstrcmpiA(V.c_str(), I.S.c_str()) < 0;
    });
    return static_cast<int32_t>(It - FItems.begin());
  }
  // Each insertion passes through here. An owner-data window only learns a new count, a normal one
  // gets the string, and without a window the saved caret moves up when the item lands at or
  // before it.
  void Place(int32_t Index, const TItem& Item) {
    // The item is in the list before the window measures it.
    FItems.insert(FItems.begin() + Index, Item);
    if (FBox->FOwnerData && FBox->WindowHandle()) {
      CountChanged(Index, 1);
    } else if (HWND H = FBox->WindowHandle()) {
      StartBatch();
      SendMessageA(H, LB_INSERTSTRING, static_cast<WPARAM>(Index),
                   reinterpret_cast<LPARAM>(Item.S.c_str()));
      if (Item.Sel && FBox->FMultiSelect) SendMessageA(H, LB_SETSEL, TRUE, Index);
    } else if (FBox->FItemIndex >= Index) {
      ++FBox->FItemIndex;
    }
  }
  // The counterpart of Place. Without a window, removing the item of the saved caret clears it,
  // and removing an earlier one moves it down by one.
  void Remove(int32_t Index) {
    FItems.erase(FItems.begin() + Index);
    if (FBox->FOwnerData && FBox->WindowHandle()) {
      CountChanged(Index, -1);
    } else if (HWND H = FBox->WindowHandle()) {
      StartBatch();
      SendMessageA(H, LB_DELETESTRING, static_cast<WPARAM>(Index), 0);
    } else if (FBox->FItemIndex == Index) {
      FBox->FItemIndex = -1;
    } else if (FBox->FItemIndex > Index) {
      --FBox->FItemIndex;
    }
  }
  TListBox* FBox;
};

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner), FItems(new TListBoxStrings(this)) {
  TabStop = true;
  FDblClickByNotify = true;
  SetColor(clWindow);
  SetBounds(0, 0, 121, 97);
}

TListBox::~TListBox() {
  // The window goes first: it must not ask for items that are gone.
  if (WindowHandle()) DestroyHandle();
  delete FItems;
}

TStrings& TListBox::Items() {
  return *FItems;
}

// No sort style is set even for a sorted list: the order comes from FItems, and the window must
// keep the places it is given.
void TListBox::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  P.ClassName = "LISTBOX";
  P.Style |= (FColumns > 0 ? WS_HSCROLL | LBS_MULTICOLUMN : WS_VSCROLL) | LBS_NOTIFY |
             LBS_NOINTEGRALHEIGHT;
  // LBS_NODATA makes a window that knows only the number of its items. It works only with fixed
  // owner drawing and without strings, and multiple selection isn't passed on either; those marks
  // live in the Sel fields.
  P.Style |= FOwnerData ? LBS_NODATA : LBS_HASSTRINGS;
  if (FMultiSelect && !FOwnerData) P.Style |= FExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
  if (FOwnerData || FStyle == lbOwnerDrawFixed)
    P.Style |= LBS_OWNERDRAWFIXED;
  else if (FStyle == lbOwnerDrawVariable)
    P.Style |= LBS_OWNERDRAWVARIABLE;
  if (FBorderStyle == bsSingle) {
    if (Ctl3D)
      P.ExStyle |= WS_EX_CLIENTEDGE;
    else
      P.Style |= WS_BORDER;
  }
}

void TListBox::SetColumns(int32_t Value) {
  Value = std::max(Value, 0);
  if (FColumns == Value) return;
  // Only going from no columns to some, or back, changes the window style. From 2 to 3 a new
  // column width is enough.
  const bool Restyle = (FColumns > 0) != (Value > 0);
  FColumns = Value;
  if (Restyle)
    RecreateWnd();
  else
    ApplyColumnWidth();
}

// Divides the client width among the columns, 120 pixels and 3 columns giving 40 each. Called
// again on WM_SIZE to follow the width, and never less than one pixel.
void TListBox::ApplyColumnWidth() {
  HWND H = WindowHandle();
  if (!H || FColumns <= 0) return;
  RECT R{};
  GetClientRect(H, &R);
  const int32_t W = std::max<int32_t>((R.right - R.left) / FColumns, 1);
  SendMessageA(H, LB_SETCOLUMNWIDTH, static_cast<WPARAM>(W), 0);
}

// Fills the new window from FItems and the saved caret and top index. An owner-data window needs
// just the count, so it returns before the strings are added.
void TListBox::CreateWnd() {
  TWinControl::CreateWnd();
  HWND H = WindowHandle();
  ApplyColumnWidth();
  FItems->WindowMade();
  const int32_t N = FItems->Count();
  if (FOwnerData) {
    SendMessageA(H, LB_SETITEMHEIGHT, 0, std::max(FItemHeight, 1));
    SendMessageA(H, LB_SETCOUNT, static_cast<WPARAM>(N), 0);
    SendMessageA(H, LB_SETCURSEL, static_cast<WPARAM>(FItemIndex), 0);
    SendMessageA(H, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(FTopIndex, 0)), 0);
    return;
  }
  SendMessageA(H, LB_INITSTORAGE, static_cast<WPARAM>(N), 32 * static_cast<LPARAM>(N));
  if (FStyle == lbOwnerDrawFixed) SendMessageA(H, LB_SETITEMHEIGHT, 0, std::max(FItemHeight, 1));
  // Without redrawing meanwhile: the list would update its scroll bar for
  // every item.
  SendMessageA(H, WM_SETREDRAW, FALSE, 0);
  for (int32_t I = 0; I < N; ++I)
    SendMessageA(H, LB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(FItems->FItems[static_cast<size_t>(I)].S.c_str()));
  // Inside a BeginUpdate the drawing stays off; SetUpdateState turns it on when the batch ends.
  if (FItems->UpdateCount() == 0) SendMessageA(H, WM_SETREDRAW, TRUE, 0);
  if (FMultiSelect) {
    for (int32_t I = 0; I < N; ++I)
      if (FItems->FItems[static_cast<size_t>(I)].Sel) SendMessageA(H, LB_SETSEL, TRUE, I);
    if (FItemIndex >= 0) SendMessageA(H, LB_SETCARETINDEX, static_cast<WPARAM>(FItemIndex), FALSE);
  } else {
    SendMessageA(H, LB_SETCURSEL, static_cast<WPARAM>(FItemIndex), 0);
  }
  // Last, because setting the caret can scroll the list to show it and would undo the saved scroll
  // position.
  SendMessageA(H, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(FTopIndex, 0)), 0);
}

// The marks are read back only where the window holds them: a single selection is covered by
// FItemIndex, and the marks of an owner-data list are in FItems already.
void TListBox::SaveWindowState() {
  HWND H = WindowHandle();
  const int32_t N = FItems->Count();
  if (FMultiSelect && !FOwnerData)
    for (int32_t I = 0; I < N; ++I)
      FItems->FItems[static_cast<size_t>(I)].Sel =
          SendMessageA(H, LB_GETSEL, static_cast<WPARAM>(I), 0) > 0;
  FItemIndex = ItemIndex();
  FTopIndex = TopIndex();
}

void TListBox::SetStyle(TListBoxStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  RecreateWnd();
}

void TListBox::SetMultiSelect(bool Value) {
  if (FMultiSelect == Value) return;
  // The window's state is read back under the old kind of selection.
  const bool Had = HandleAllocated();
  if (Had) DestroyHandle();
  // Read after DestroyHandle, because FItemIndex is up to date only once the window's state has
  // been saved.
  const int32_t Caret = FItemIndex;
  auto& L = FItems->FItems;
  if (Value) {
    // Old marks may be left from an earlier multi-select time, so only the item that was the
    // single selection starts out selected.
    for (auto& I : L) I.Sel = false;
    if (Caret >= 0 && Caret < FItems->Count()) L[static_cast<size_t>(Caret)].Sel = true;
  } else if (Caret < 0 || Caret >= FItems->Count() || !L[static_cast<size_t>(Caret)].Sel) {
    // The single selection: the caret when it was selected, else the first selected item.
    auto It = std::find_if(L.begin(), L.end(), [](const auto& I) { return I.Sel; });
    FItemIndex = It == L.end() ? -1 : static_cast<int32_t>(It - L.begin());
  }
  FMultiSelect = Value;
  if (Had) CreateHandle();
}

void TListBox::SetExtendedSelect(bool Value) {
  if (FExtendedSelect == Value) return;
  FExtendedSelect = Value;
  // The field matters for the style only together with FMultiSelect; otherwise it waits for the
  // next window.
  if (FMultiSelect) RecreateWnd();
}

void TListBox::SetOwnerData(bool Value) {
  if (FOwnerData == Value) return;
  // The window's state is read back under the old kind of list.
  const bool Had = HandleAllocated();
  if (Had) DestroyHandle();
  FOwnerData = Value;
  if (Value) FStyle = lbOwnerDrawFixed;
  if (Had) CreateHandle();
}

void TListBox::SetSorted(bool Value) {
  if (FSorted == Value) return;
  FSorted = Value;
  if (!Value) return;
  const bool Had = HandleAllocated();
  if (Had) DestroyHandle();
  // The caret (the single selection) follows its item.
  FItemIndex = FItems->Sort(FItemIndex);
  if (Had) CreateHandle();
}

void TListBox::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  RecreateWnd();
}

// A standard list takes its row height from the window, which derives it from the font;
// FItemHeight counts for the owner-drawn styles.
int32_t TListBox::ItemHeight() const {
  if (HWND H = WindowHandle(); H && FStyle == lbStandard)
    return static_cast<int32_t>(SendMessageA(H, LB_GETITEMHEIGHT, 0, 0));
  return FItemHeight;
}

void TListBox::SetItemHeight(int32_t Value) {
  if (Value <= 0 || Value == FItemHeight) return;
  FItemHeight = Value;
  if (HWND H = WindowHandle(); H && FStyle == lbOwnerDrawFixed) {
    SendMessageA(H, LB_SETITEMHEIGHT, 0, Value);
    Invalidate();
  }
}

int32_t TListBox::ItemIndex() const {
  HWND H = WindowHandle();
  if (!H) return FItemIndex;
  if (FItems->Count() == 0) return -1;
  // An owner-data list keeps its caret as the window's single selection.
  return static_cast<int32_t>(
      SendMessageA(H, FMultiSelect && !FOwnerData ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0));
}

void TListBox::SetItemIndex(int32_t Value) {
  if (Value < -1 || Value >= FItems->Count()) Value = -1;
  FItemIndex = Value;
  // A count that is still waiting goes to the window first, or an item just added would be out of
  // its range. SetTopIndex does the same for the same reason.
  FItems->SyncCount();
  if (HWND H = WindowHandle()) {
    if (FMultiSelect && !FOwnerData)
      SendMessageA(H, LB_SETCARETINDEX, static_cast<WPARAM>(Value), FALSE);
    else
      SendMessageA(H, LB_SETCURSEL, static_cast<WPARAM>(Value), 0);
  }
}

int32_t TListBox::TopIndex() const {
  if (HWND H = WindowHandle()) return static_cast<int32_t>(SendMessageA(H, LB_GETTOPINDEX, 0, 0));
  return FTopIndex;
}

void TListBox::SetTopIndex(int32_t Value) {
  FTopIndex = std::max(Value, 0);
  FItems->SyncCount();
  if (HWND H = WindowHandle()) SendMessageA(H, LB_SETTOPINDEX, static_cast<WPARAM>(FTopIndex), 0);
}

// The answer has three sources: the caret for a single selection, the window for a normal
// multi-select list, and the Sel marks for an owner-data list or when there is no window. The test
// for more than 0 also turns LB_ERR into false.
bool TListBox::Selected(int32_t Index) const {
  if (Index < 0 || Index >= FItems->Count()) throw EListError();
  if (!FMultiSelect) return ItemIndex() == Index;
  if (HWND H = WindowHandle(); H && !FOwnerData)
    return SendMessageA(H, LB_GETSEL, static_cast<WPARAM>(Index), 0) > 0;
  return FItems->FItems[static_cast<size_t>(Index)].Sel;
}

void TListBox::SetSelected(int32_t Index, bool Value) {
  if (Index < 0 || Index >= FItems->Count()) throw EListError();
  if (!FMultiSelect) {
    // With a single selection, selecting moves the caret, and deselecting acts only when Index is
    // the selected item.
    if (Value)
      SetItemIndex(Index);
    else if (ItemIndex() == Index)
      SetItemIndex(-1);
    return;
  }
  auto& Item = FItems->FItems[static_cast<size_t>(Index)];
  if (FOwnerData) {
    // Drawn with the next paint; a batch of changes repaints once.
    if (Item.Sel != Value && FItems->UpdateCount() == 0 && HandleAllocated()) {
      const RECT R = ItemRect(Index);
      InvalidateRect(WindowHandle(), &R, FALSE);
    }
    Item.Sel = Value;
    return;
  }
  Item.Sel = Value;
  if (HWND H = WindowHandle()) SendMessageA(H, LB_SETSEL, Value, Index);
}

int32_t TListBox::SelCount() const {
  if (!FMultiSelect) return ItemIndex() >= 0 ? 1 : 0;
  if (HWND H = WindowHandle(); H && !FOwnerData)
    return std::max<int32_t>(static_cast<int32_t>(SendMessageA(H, LB_GETSELCOUNT, 0, 0)), 0);
  const auto& L = FItems->FItems;
  return static_cast<int32_t>(
      std::count_if(L.begin(), L.end(), [](const auto& I) { return I.Sel; }));
}

void TListBox::SelectAll() {
  if (!FMultiSelect) return;
  for (auto& I : FItems->FItems) I.Sel = true;
  if (FOwnerData) return Invalidate();
  // An index of -1 applies LB_SETSEL to the whole list, so the marks and the window change
  // together without a loop.
  if (HWND H = WindowHandle(); H && FItems->Count() > 0) SendMessageA(H, LB_SETSEL, TRUE, -1);
}

void TListBox::ClearSelection() {
  if (!FMultiSelect) {
    SetItemIndex(-1);
    return;
  }
  for (auto& I : FItems->FItems) I.Sel = false;
  if (FOwnerData) return Invalidate();
  if (HWND H = WindowHandle(); H && FItems->Count() > 0) SendMessageA(H, LB_SETSEL, FALSE, -1);
}

// Finds the item under a point in client coordinates. When there is none it gives -1 with
// Existing, otherwise the count, which is the place for appending.
int32_t TListBox::ItemAtPos(POINT Pos, bool Existing) {
  FItems->SyncCount();
  HWND H = WindowHandle();
  const int32_t N = FItems->Count();
  if (H && N > 0) {
    const LRESULT R = SendMessageA(H, LB_ITEMFROMPOINT, 0, MAKELPARAM(Pos.x, Pos.y));
    const int32_t Index = LOWORD(R);
    RECT Item = ItemRect(Index);
    // The window names the nearest item even for a point in the empty space below the last one, so
    // the rectangle of the item has to contain the point too.
    if (!HIWORD(R) && PtInRect(&Item, Pos)) return Index;
  }
  return Existing ? -1 : N;
}

// Gives an empty rectangle for an index out of range, without a window or when the window fails; a
// point test against it is false.
RECT TListBox::ItemRect(int32_t Index) const {
  FItems->SyncCount();
  RECT R{0, 0, 0, 0};
  if (HWND H = WindowHandle(); H && Index >= 0 && Index < FItems->Count())
    if (SendMessageA(H, LB_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&R)) ==
        LB_ERR)
      R = RECT{0, 0, 0, 0};
  return R;
}

void TListBox::DrawItem(int32_t Index, const RECT& Rect, UINT State) {
  (void)State;
  if (OnDrawItem) {
    TDrawItemEvent H = OnDrawItem;
    H(this, Index, Rect, State);
    return;
  }
  // Brush and font colours, also those of a selected item, are set by the CN_DRAWITEM branch
  // before this is called, so the default drawing only fills and writes.
  TCanvas& C = Canvas();
  C.FillRect(Rect);
  C.Brush.Style = bsClear;
  C.TextOut(Rect.left + 2, Rect.top, FItems->Get(Index));
  C.Brush.Style = bsSolid;
}

void TListBox::MeasureItem(int32_t Index, int32_t& Height) {
  if (OnMeasureItem) {
    TMeasureItemEvent H = OnMeasureItem;
    H(this, Index, Height);
  }
}

// The window marks its single caret item as selected, but in an owner-marked list that says
// nothing about the mark. The flag is replaced by Sel before the colours are chosen.
void TListBox::OwnerDataDrawState(DRAWITEMSTRUCT& D) const {
  const int32_t Index = static_cast<int32_t>(D.itemID);
  if (!OwnerMarks() || Index < 0 || Index >= FItems->Count()) return;
  if (FItems->FItems[static_cast<size_t>(Index)].Sel)
    D.itemState |= ODS_SELECTED;
  else
    D.itemState &= ~static_cast<UINT>(ODS_SELECTED);
}

// The range check also catches the -1 that ItemAtPos and ItemIndex give when there is no item.
void TListBox::ToggleOwnerMark(int32_t Index) {
  if (Index < 0 || Index >= FItems->Count()) return;
  SetSelected(Index, !FItems->FItems[static_cast<size_t>(Index)].Sel);
  Click();
}

void TListBox::WndProc(TMessage& M) {
  switch (M.Msg) {
  case WM_SIZE:
    TWinControl::WndProc(M);
    ApplyColumnWidth();
    return;
  case CN_COMMAND:
    switch (HIWORD(M.WParam)) {
    case LBN_SELCHANGE:
      // An owner-data check list reports its toggles itself: the window's
      // selection is only the caret there.
      if (!OwnerMarks()) Click();
      break;
    case LBN_DBLCLK:
      // The system class reports double clicks below the items too.
      if (OnDblClick && ItemAtPos(FDblClickPos, true) >= 0) {
        TNotifyEvent H = OnDblClick;
        H(this);
      }
      break;
    default: break;
    }
    return;
  case CN_DRAWITEM: {
    auto* D = reinterpret_cast<DRAWITEMSTRUCT*>(M.LParam);
    OwnerDataDrawState(*D);
    TCanvas& C = Canvas();
    // The canvas may already be in use when an item is drawn, so its handle is put back at the end
    // and not cleared.
    const HDC SavedCanvas = C.Handle;
    C.Handle = D->hDC;
    C.Font.Assign(Font());
    C.Brush.Color = Color();
    C.Brush.Style = bsSolid;
    const int32_t Index = static_cast<int32_t>(D->itemID);
    if (Index >= 0 && (D->itemState & ODS_SELECTED)) {
      C.Brush.Color = clHighlight;
      C.Font.SetColor(clHighlightText);
    }
    const int SavedDC = SaveDC(D->hDC);
    // A drawing handler can destroy the list box. The DC comes with the message and is restored in
    // either case; the canvas is touched again only if the list box is still there.
    TWeak<TListBox> Self(this);
    if (Index >= 0 && Index < FItems->Count())
      DrawItem(Index, D->rcItem, D->itemState);
    else
      C.FillRect(D->rcItem);
    RestoreDC(D->hDC, SavedDC);
    if (!Self) return;
    if (D->itemState & ODS_FOCUS) DrawFocusRect(D->hDC, &D->rcItem);
    C.Handle = SavedCanvas;
    M.Result = TRUE;
    return;
  }
  case CM_LISTREDRAW: FItems->EndBatch(); return;
  case WM_LBUTTONDBLCLK:
    // Stored before the base passes the message on, so LBN_DBLCLK finds the point. The casts to
    // int16_t keep the sign: 0xFFFF is -1, left of or above the client area.
    FDblClickPos = {static_cast<int16_t>(LOWORD(M.LParam)), static_cast<int16_t>(HIWORD(M.LParam))};
    break;
  case WM_LBUTTONDOWN:
    if (OwnerMarks()) {
      // The window moves the caret; the item under the mouse toggles.
      const POINT P{static_cast<int16_t>(LOWORD(M.LParam)), static_cast<int16_t>(HIWORD(M.LParam))};
      TWeak<TListBox> Self(this);
      // Goes first, so the caret is already on the item when the click that ToggleOwnerMark raises
      // is handled.
      TWinControl::WndProc(M);
      if (Self) ToggleOwnerMark(ItemAtPos(P, true));
      return;
    }
    break;
  case WM_CHAR:
    // Space toggles the caret item and isn't passed on, so the system class doesn't treat it as a
    // search for an item by its letter.
    if (OwnerMarks() && M.WParam == ' ') {
      ToggleOwnerMark(ItemIndex());
      M.Result = 0;
      return;
    }
    break;
  case CN_MEASUREITEM: {
    auto* D = reinterpret_cast<MEASUREITEMSTRUCT*>(M.LParam);
    int32_t H = FItemHeight;
    const int32_t Index = static_cast<int32_t>(D->itemID);
    if (FStyle == lbOwnerDrawVariable && Index >= 0 && Index < FItems->Count())
      MeasureItem(Index, H);
    // A list box row can be at most 255 pixels high, and a height of zero would leave nothing to
    // draw, so the value from the event is held between 1 and 255.
    D->itemHeight = static_cast<UINT>(std::clamp(H, 1, 255));
    M.Result = TRUE;
    return;
  }
  default: break;
  }
  TWinControl::WndProc(M);
}
