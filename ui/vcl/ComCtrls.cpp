/*
 * Keeps tab texts and header sections in C++ lists and mirrors them into the system's tab and
 * header windows, and draws tool buttons on their bar. A change goes to the list and, when a
 * window exists, to the window as well; CreateWnd sends the whole list again to a new window. What
 * the user does comes back as CN_NOTIFY and CN_DRAWITEM in the WndProc methods, which bring the
 * fields up to date and then call the virtual methods that fire the events. A bar lays its buttons
 * out again when one changes its parent or its visibility.
 */
#include "ui/vcl/ComCtrls.h"

#include <algorithm>
#include <string>

// ---- TTabControl ----

class TTabStrings : public TStringList {
public:
  explicit TTabStrings(TTabControl* Tab) : FTab(Tab) {}
  void Put(int32_t Index, const Str& S) override {
    TStringList::Put(Index, S);
    // Without a window the stored text is enough: CreateWnd inserts the tabs from this list later.
    if (HWND H = FTab->WindowHandle()) {
      TCITEMA I{};
      I.mask = TCIF_TEXT;
      // The record's text pointer is not const because the same record also serves to read texts
      // back; setting an item just reads it.
      I.pszText = const_cast<char*>(S.c_str());
      SendMessageA(H, TCM_SETITEMA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&I));
    }
  }
  void Insert(int32_t Index, const Str& S, intptr_t Object = 0) override {
    TStringList::Insert(Index, S, Object);
    if (HWND H = FTab->WindowHandle()) {
      TCITEMA I{};
      I.mask = TCIF_TEXT;
      I.pszText = const_cast<char*>(S.c_str());
      SendMessageA(H, TCM_INSERTITEMA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&I));
      // The room for aligned children comes from DisplayRect, which depends on the tabs, so they
      // are placed again.
      FTab->Realign();
    } else if (FTab->FTabIndex < 0) {
      // A list filled before the window exists starts on its first tab: the index goes from -1 to
      // 0, and CreateWnd then selects that tab.
      FTab->FTabIndex = 0;
    }
  }
  // Without a window the index is pulled back into the list: with three tabs and index 2, a
  // deletion leaves two tabs and index 1. Deleting the last remaining tab gives -1, no tab.
  void Delete(int32_t Index) override {
    TStringList::Delete(Index);
    if (HWND H = FTab->WindowHandle()) SendMessageA(H, TCM_DELETEITEM, static_cast<WPARAM>(Index), 0);
    else if (FTab->FTabIndex >= Count()) FTab->FTabIndex = Count() - 1;
  }
  void Clear() override {
    TStringList::Clear();
    if (HWND H = FTab->WindowHandle()) SendMessageA(H, TCM_DELETEALLITEMS, 0, 0);
    FTab->FTabIndex = -1;
  }

private:
  TTabControl* FTab;
};

TTabControl::TTabControl(TComponent* AOwner) : TWinControl(AOwner), FTabs(new TTabStrings(this)) {
  TabStop = true;
  SetBounds(0, 0, 289, 193);
}

TTabControl::~TTabControl() {
  // Done here and not left to the base destructor: SaveWindowState is virtual and would no longer
  // reach this class, and FTabs must outlive the window's last messages.
  if (WindowHandle()) DestroyHandle();
  delete FTabs;
}

void TTabControl::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  // Naming a class makes CreateHandle subclass the system's control instead of using the library's
  // own window class.
  P.ClassName = WC_TABCONTROLA;
  P.Style |= WS_CLIPCHILDREN;
  // These styles are read when the window is created, which is why SetOwnerDraw and SetTabWidth go
  // through RecreateWnd.
  if (FOwnerDraw) P.Style |= TCS_OWNERDRAWFIXED;
  if (FTabWidth > 0) P.Style |= TCS_FIXEDWIDTH;
}

void TTabControl::CreateWnd() {
  TWinControl::CreateWnd();
  HWND H = WindowHandle();
  for (int32_t I = 0; I < FTabs->Count(); ++I) {
    const Str S = FTabs->Get(I);
    TCITEMA T{};
    T.mask = TCIF_TEXT;
    T.pszText = const_cast<char*>(S.c_str());
    SendMessageA(H, TCM_INSERTITEMA, static_cast<WPARAM>(I), reinterpret_cast<LPARAM>(&T));
  }
  ApplyItemSize();
  // After the tabs: an index can be selected once its tab is in the window. FTabIndex still holds
  // what SaveWindowState read from the window before.
  SendMessageA(H, TCM_SETCURSEL, static_cast<WPARAM>(FTabIndex), 0);
  Realign();
}

// DestroyHandle calls this while the window can still answer, so a recreated control comes back on
// the same tab.
void TTabControl::SaveWindowState() {
  FTabIndex = static_cast<int32_t>(SendMessageA(WindowHandle(), TCM_GETCURSEL, 0, 0));
}

void TTabControl::ApplyItemSize() {
  // With neither size set the system's own tab size stays. A width of 80 without a height is sent
  // as 80 by 18.
  if (HWND H = WindowHandle())
    if (FTabHeight > 0 || FTabWidth > 0)
      SendMessageA(H, TCM_SETITEMSIZE, 0, MAKELPARAM(FTabWidth, FTabHeight > 0 ? FTabHeight : 18));
}

// While there is a window its selection counts; the field answers before creation and after
// destruction.
int32_t TTabControl::TabIndex() const {
  if (HWND H = WindowHandle()) return static_cast<int32_t>(SendMessageA(H, TCM_GETCURSEL, 0, 0));
  return FTabIndex;
}

void TTabControl::SetTabIndex(int32_t Value) {
  // -1 is allowed and means no tab; other values outside the list are ignored, leaving the
  // selection as it was.
  if (Value < -1 || Value >= FTabs->Count()) return;
  // The tab chosen already: nothing to draw again (a whole tab control with
  // what it holds is a large repaint).
  if (Value == TabIndex()) {
    FTabIndex = Value;
    return;
  }
  FTabIndex = Value;
  // The system sends no TCN_SELCHANGE for a selection made by message, so OnChange does not fire
  // for a tab chosen by code.
  if (HWND H = WindowHandle()) SendMessageA(H, TCM_SETCURSEL, static_cast<WPARAM>(Value), 0);
  Invalidate();
}

void TTabControl::SetTabHeight(int16_t Value) {
  if (FTabHeight == Value) return;
  FTabHeight = Value;
  // No window style depends on the height, so the window can stay, unlike in SetTabWidth.
  ApplyItemSize();
  Realign();
  Invalidate();
}

void TTabControl::SetTabWidth(int16_t Value) {
  if (FTabWidth == Value) return;
  FTabWidth = Value;
  RecreateWnd();
}

void TTabControl::SetOwnerDraw(bool Value) {
  if (FOwnerDraw == Value) return;
  FOwnerDraw = Value;
  RecreateWnd();
}

RECT TTabControl::TabRect(int32_t Index) {
  RECT R{0, 0, 0, 0};
  HWND H = WindowHandle();
  if (!H || Index < 0 || Index >= FTabs->Count()) return R;
  // Just the empty answer is altered, to left and right -1; a rectangle with some width is
  // returned as it came, even after a failure.
  if (!SendMessageA(H, TCM_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&R)) &&
      R.left == R.right) {
    // Some tab controls answer a tab scrolled out to the left with a
    // failure and an empty rectangle at 0: report it left of the view.
    R.left = R.right = -1;
  }
  return R;
}

RECT TTabControl::DisplayRect() {
  RECT R = ClientRect();
  // FALSE asks for the step from the window's rectangle to the area left for the contents. Without
  // a window the whole client rectangle is returned.
  if (HWND H = WindowHandle()) SendMessageA(H, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&R));
  return R;
}

void TTabControl::AdjustClientRect(RECT& Rect) {
  // The rectangle Realign passes in is replaced, not narrowed; the base class then takes the
  // border width off the display area.
  Rect = DisplayRect();
  TWinControl::AdjustClientRect(Rect);
}

bool TTabControl::CanChange() {
  bool Allow = true;
  if (OnChanging) {
    // Called through a copy, so a handler that assigns OnChanging does not destroy the function it
    // is running in. The other event methods do the same.
    TTabChangingEvent H = OnChanging;
    H(this, Allow);
  }
  return Allow;
}

void TTabControl::Change() {
  if (OnChange) {
    TNotifyEvent H = OnChange;
    H(this);
  }
}

void TTabControl::DrawTab(int32_t Index, const RECT& Rect, bool Active) {
  if (OnDrawTab) {
    TDrawTabEvent H = OnDrawTab;
    H(this, Index, Rect, Active);
  }
}

void TTabControl::WndProc(TMessage& M) {
  switch (M.Msg) {
  case CN_NOTIFY: {
    const NMHDR* N = reinterpret_cast<const NMHDR*>(M.LParam);
    if (N->code == TCN_SELCHANGING) {
      // The answer is reversed: TRUE tells the tab control to refuse the change.
      M.Result = CanChange() ? FALSE : TRUE;
      return;
    }
    if (N->code == TCN_SELCHANGE) {
      // By this notice the window has already moved to the new tab, so its index is stored before
      // OnChange handlers run.
      FTabIndex = TabIndex();
      Change();
      return;
    }
    break;
  }
  case CN_DRAWITEM: {
    auto* D = reinterpret_cast<DRAWITEMSTRUCT*>(M.LParam);
    // The DC belongs to the sender and is lent for this one tab, so the canvas gives it up right
    // after drawing.
    Canvas().Handle = D->hDC;
    DrawTab(static_cast<int32_t>(D->itemID), D->rcItem, (D->itemState & ODS_SELECTED) != 0);
    Canvas().Handle = nullptr;
    M.Result = TRUE;
    return;
  }
  default: break;
  }
  TWinControl::WndProc(M);
}

// ---- TToolButton ----

TToolButton::TToolButton(TComponent* AOwner) : TControl(AOwner) {
  // The bar draws its buttons and hands them the mouse: a bar of twenty
  // buttons is one window.
  FWindowless = true;
  SetBounds(0, 0, 23, 22);
}

// Null when the button has no parent or stands on some other control; callers check for that.
TToolBar* TToolButton::ToolBar() const {
  return dynamic_cast<TToolBar*>(Parent());
}

void TToolButton::SetParent(TWinControl* AParent) {
  // Taken before the base class changes the parent: afterwards the old bar could not be found to
  // close the gap the button leaves.
  TToolBar* Old = ToolBar();
  TControl::SetParent(AParent);
  if (Old) Old->RepositionButtons();
  if (TToolBar* B = ToolBar()) B->RepositionButtons();
}

void TToolButton::SetVisible(bool Value) {
  TControl::SetVisible(Value);
  if (TToolBar* B = ToolBar()) B->RepositionButtons();
}

void TToolButton::SetStyle(TToolButtonStyle Value) {
  FStyle = Value;
  Invalidate();
}

void TToolButton::SetDown(bool Value) {
  if (FDown == Value) return;
  FDown = Value;
  // The search covers the whole parent, so the grouped check buttons of one bar form a single
  // group, wherever separators stand.
  if (Value && Grouped && Parent()) {
    // Neighbouring grouped check buttons: one down at a time.
    for (int32_t I = 0; I < Parent()->ControlCount(); ++I)
      if (auto* B = dynamic_cast<TToolButton*>(Parent()->Controls(I)))
        if (B != this && B->Grouped && B->FStyle == tbsCheck && B->FDown) {
          B->FDown = false;
          B->Invalidate();
        }
  }
  Invalidate();
}

void TToolButton::Click() {
  if (FStyle == tbsSeparator || FStyle == tbsDivider) return;
  // A grouped button that is clicked while down stays down; an ungrouped one toggles. The state
  // changes before OnClick fires, so the handler sees the new one.
  if (FStyle == tbsCheck) SetDown(Grouped ? true : !FDown);
  TControl::Click();
}

void TToolButton::Paint() {
  HDC DC = Canvas().Handle;
  RECT R = ClientRect();
  if (FStyle == tbsSeparator) return;
  if (FStyle == tbsDivider) {
    // A two-pixel strip in the middle, two pixels short at top and bottom: a divider 8 wide and 22
    // high gives left 3, top 2, right 5, bottom 20.
    RECT L{R.right / 2 - 1, R.top + 2, R.right / 2 + 1, R.bottom - 2};
    DrawEdge(DC, &L, EDGE_ETCHED, BF_LEFT);
    return;
  }
  // Pressed looks the same whether the button is checked or held by the mouse; the image then
  // moves one pixel right and down.
  const bool Down = FDown || FPressed;
  TToolBar* B = ToolBar();
  if (Down || FMouseInside || (B && !B->Flat))
    DrawEdge(DC, &R, Down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  if (B && ImageIndex >= 0) {
    // A disabled button takes its image from DisabledImages if there is such a list, else from
    // Images with Draw's last argument false. A 16-pixel image on a 23-pixel button starts at 3,
    // or at 4 when down.
    TImageList* L = !Enabled() && B->DisabledImages ? B->DisabledImages : B->Images;
    if (L)
      L->Draw(DC, (R.right - L->Width()) / 2 + (Down ? 1 : 0),
              (R.bottom - L->Height()) / 2 + (Down ? 1 : 0), ImageIndex, Enabled() || L == B->DisabledImages);
  }
  if (B && B->ShowCaptions && !Caption().Empty()) {
    SetBkMode(DC, TRANSPARENT);
    // The old font is not put back here: PaintWindowlessChildren restores the DC after each
    // button.
    SelectObject(DC, Font().Handle());
    const UINT Format = DT_CENTER | DT_BOTTOM | DT_SINGLELINE;
    if (Enabled()) {
      SetTextColor(DC, ColorToRGB(Font().Color()));
    } else {
      // Etched, as the system greys a disabled button's text: a light copy
      // one pixel down and right under the grey one.
      RECT Light = R;
      OffsetRect(&Light, 1, 1);
      SetTextColor(DC, GetSysColor(COLOR_BTNHIGHLIGHT));
      DrawTextA(DC, Caption().c_str(), Caption().Length(), &Light, Format);
      SetTextColor(DC, GetSysColor(COLOR_GRAYTEXT));
    }
    DrawTextA(DC, Caption().c_str(), Caption().Length(), &R, Format);
  }
}

void TToolButton::WndProc(TMessage& M) {
  switch (M.Msg) {
  case CM_MOUSEENTER:
  case CM_MOUSELEAVE:
    // The base class sets or clears FMouseInside first; the repaint then shows or drops the raised
    // edge of a flat button.
    TControl::WndProc(M);
    Invalidate();
    return;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONUP: {
    // A mouse or click handler may delete the button, so it is repainted only if it still exists.
    TWeak<TControl> Self(this);
    TControl::WndProc(M);
    if (Self) Invalidate();
    return;
  }
  default: break;
  }
  TControl::WndProc(M);
}

// ---- TToolBar ----

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetAlign(alTop);
  SetBounds(0, 0, 150, 29);
}

bool TToolBar::EraseBackground(HDC DC) {
  if (!BackgroundPainter) return TWinControl::EraseBackground(DC);
  BackgroundPainter(DC, ClientRect(), this);
  return true;
}

int32_t TToolBar::ButtonCount() const {
  int32_t N = 0;
  for (int32_t I = 0; I < ControlCount(); ++I)
    if (dynamic_cast<TToolButton*>(Controls(I))) ++N;
  return N;
}

// Counts tool buttons and passes over other controls: on a bar with a button, an edit and a
// button, index 1 is the second button. An index outside the range gives null.
TToolButton* TToolBar::Buttons(int32_t Index) const {
  for (int32_t I = 0; I < ControlCount(); ++I)
    if (auto* B = dynamic_cast<TToolButton*>(Controls(I)))
      if (Index-- == 0) return B;
  return nullptr;
}

void TToolBar::RepositionButtons() {
  int32_t X = Indent;
  for (int32_t I = 0; I < ControlCount(); ++I) {
    auto* B = dynamic_cast<TToolButton*>(Controls(I));
    // Hidden buttons keep their old bounds and take no room. With Indent 4 and widths 23, 8 and 23
    // the buttons stand at 4, 27 and 35.
    if (!B || !B->Visible()) continue;
    B->SetBounds(X, 0, B->Width(), B->Height());
    X += B->Width();
  }
}

// Indent is not part of the sum.
int32_t TToolBar::ButtonsWidth() const {
  int32_t W = 0;
  for (int32_t I = 0; I < ControlCount(); ++I)
    if (auto* B = dynamic_cast<TToolButton*>(Controls(I)))
      if (B->Visible()) W += B->Width();
  return W;
}

Str TToolBar::GetHintAt(int32_t X, int32_t Y) {
  for (int32_t I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    if (C->Visible() && X >= C->Left() && X < C->Left() + C->Width() && Y >= C->Top() &&
        Y < C->Top() + C->Height())
      return C->Hint;
  }
  return Hint;
}

// ---- THeaderControl ----

namespace {

// A section is either drawn by the owner or shown as a string; the alignment flag is added in both
// cases.
int HeaderFormat(TAlignment Alignment, THeaderSectionStyle Style) {
  const int Align = Alignment == taRightJustify ? HDF_RIGHT
                    : Alignment == taCenter     ? HDF_CENTER
                                                : HDF_LEFT;
  return Align | (Style == hsOwnerDraw ? HDF_OWNERDRAW : HDF_STRING);
}

} // namespace

void THeaderSection::SetText(const Str& Value) {
  FText = Value;
  Update();
}

void THeaderSection::SetWidth(int32_t Value) {
  // A negative width counts as 0.
  Value = std::max(Value, 0);
  if (FWidth == Value) return;
  // The field first: the window's change notice then finds nothing new.
  FWidth = Value;
  Update();
}

void THeaderSection::SetAlignment(TAlignment Value) {
  FAlignment = Value;
  Update();
}

void THeaderSection::SetStyle(THeaderSectionStyle Value) {
  FStyle = Value;
  Update();
}

// Found by address in the list; -1 for a section that is not in it.
int32_t THeaderSection::Index() const {
  const auto& L = FHeader->FSections.FItems;
  for (size_t I = 0; I < L.size(); ++I)
    if (L[I].get() == this) return static_cast<int32_t>(I);
  return -1;
}

// The widths before this section added up: after sections of 50 and 80 the third starts at 130.
int32_t THeaderSection::Left() const {
  int32_t X = 0;
  for (const auto& S : FHeader->FSections.FItems) {
    if (S.get() == this) break;
    X += S->FWidth;
  }
  return X;
}

void THeaderSection::Update() {
  HWND H = FHeader->WindowHandle();
  if (!H) return;
  HDITEMA I{};
  // Text, width and format go together, whichever changed. This relies on a section having the
  // same index in the list and in the window.
  I.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
  I.pszText = const_cast<char*>(FText.c_str());
  I.cxy = FWidth;
  I.fmt = HeaderFormat(FAlignment, FStyle);
  SendMessageA(H, HDM_SETITEMA, static_cast<WPARAM>(Index()), reinterpret_cast<LPARAM>(&I));
}

THeaderSection* THeaderSections::Items(int32_t Index) const {
  return Index >= 0 && Index < Count() ? FItems[static_cast<size_t>(Index)].get() : nullptr;
}

THeaderSection* THeaderSections::Add() {
  return Insert(Count());
}

THeaderSection* THeaderSections::Insert(int32_t Index) {
  // An index outside the list is moved to its nearer end: with three sections, 10 inserts at 3 and
  // -1 at 0.
  Index = std::clamp(Index, 0, Count());
  FItems.insert(FItems.begin() + Index,
                std::unique_ptr<THeaderSection>(new THeaderSection(FHeader)));
  // InsertItem reads the section back by its index, so the list must hold it first.
  FHeader->InsertItem(Index);
  return FItems[static_cast<size_t>(Index)].get();
}

// The window drops its item while the section still exists, so a notice sent meanwhile finds it.
// Pointers to the section are invalid afterwards.
void THeaderSections::Delete(int32_t Index) {
  if (Index < 0 || Index >= Count()) return;
  if (HWND H = FHeader->WindowHandle())
    SendMessageA(H, HDM_DELETEITEM, static_cast<WPARAM>(Index), 0);
  FItems.erase(FItems.begin() + Index);
}

void THeaderSections::Clear() {
  while (Count() > 0) Delete(Count() - 1);
}

THeaderControl::THeaderControl(TComponent* AOwner) : TWinControl(AOwner), FSections(this) {
  SetBounds(0, 0, 200, 17);
}

THeaderControl::~THeaderControl() {
  // The window goes first: its last notices must not reach gone sections.
  if (WindowHandle()) DestroyHandle();
}

void THeaderControl::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  P.ClassName = WC_HEADERA;
  P.Style |= HDS_BUTTONS | HDS_HORZ | HDS_FULLDRAG;
}

void THeaderControl::CreateWnd() {
  TWinControl::CreateWnd();
  // Widths the user dragged are kept in the sections, so they survive a recreated window.
  for (int32_t I = 0; I < FSections.Count(); ++I) InsertItem(I);
}

void THeaderControl::InsertItem(int32_t Index) {
  HWND H = WindowHandle();
  THeaderSection* S = FSections.Items(Index);
  // Without a window nothing is sent; CreateWnd comes back here for the sections added meanwhile.
  if (!H || !S) return;
  HDITEMA I{};
  I.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
  I.pszText = const_cast<char*>(S->FText.c_str());
  I.cxy = S->FWidth;
  I.fmt = HeaderFormat(S->FAlignment, S->FStyle);
  SendMessageA(H, HDM_INSERTITEMA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&I));
}

THeaderSection* THeaderControl::SectionAt(int32_t X) const {
  int32_t Left = 0;
  for (const auto& S : FSections.FItems) {
    // The right edge belongs to the next section: with widths 50 and 80, x 49 is in the first and
    // x 50 in the second. A section of width 0 is not found.
    if (X >= Left && X < Left + S->FWidth) return S.get();
    Left += S->FWidth;
  }
  return nullptr;
}

void THeaderControl::SectionResize(THeaderSection* Section) {
  if (OnSectionResize) {
    TSectionNotifyEvent H = OnSectionResize;
    H(this, Section);
  }
}

void THeaderControl::SectionClick(THeaderSection* Section) {
  if (OnSectionClick) {
    TSectionNotifyEvent H = OnSectionClick;
    H(this, Section);
  }
}

void THeaderControl::DrawSection(THeaderSection* Section, const RECT& Rect, bool Pressed) {
  if (OnDrawSection) {
    TDrawSectionEvent H = OnDrawSection;
    H(this, Section, Rect, Pressed);
    // A handler draws the whole section; the fill and text below are the drawing without one.
    return;
  }
  TCanvas& C = Canvas();
  C.FillRect(Rect);
  RECT R = Rect;
  InflateRect(&R, -4, 0);
  SetBkMode(C.Handle, TRANSPARENT);
  SelectObject(C.Handle, Font().Handle());
  const Str T = Section->Text();
  DrawTextA(C.Handle, T.c_str(), T.Length(), &R, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void THeaderControl::WndProc(TMessage& M) {
  switch (M.Msg) {
  case CN_NOTIFY: {
    const auto* N = reinterpret_cast<const NMHEADERA*>(M.LParam);
    switch (N->hdr.code) {
    case HDN_ITEMCHANGEDA:
    case HDN_ITEMCHANGEDW: {
      // The item records of both kinds begin with mask and width.
      THeaderSection* S = FSections.Items(N->iItem);
      // The width is valid only if the mask says so. An equal width means the change came from
      // SetWidth, which stores it before telling the window.
      if (S && N->pitem && (N->pitem->mask & HDI_WIDTH) && N->pitem->cxy != S->FWidth) {
        S->FWidth = N->pitem->cxy;
        SectionResize(S);
      }
      M.Result = 0;
      return;
    }
    case HDN_ITEMCLICKA:
    case HDN_ITEMCLICKW:
      if (THeaderSection* S = FSections.Items(N->iItem); S && S->AllowClick) SectionClick(S);
      M.Result = 0;
      return;
    default: break;
    }
    break;
  }
  case CN_DRAWITEM: {
    auto* D = reinterpret_cast<DRAWITEMSTRUCT*>(M.LParam);
    THeaderSection* S = FSections.Items(static_cast<int32_t>(D->itemID));
    if (S) {
      TCanvas& C = Canvas();
      const HDC Saved = C.Handle;
      C.Handle = D->hDC;
      C.Font.Assign(Font());
      C.Brush.Color = Color();
      C.Brush.Style = bsSolid;
      // The handler may select fonts or change modes on the system's DC; its state is put back
      // whatever was done to it.
      const int SavedDC = SaveDC(D->hDC);
      TWeak<THeaderControl> Self(this);
      DrawSection(S, D->rcItem, (D->itemState & ODS_SELECTED) != 0);
      RestoreDC(D->hDC, SavedDC);
      // The handler may have deleted the control. The DC is not the control's and is restored
      // before this test; the canvas is touched only after it.
      if (!Self) return;
      C.Handle = Saved;
    }
    M.Result = TRUE;
    return;
  }
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK: {
    // A press on a section that takes no clicks is not passed on, so that
    // it neither looks pressed nor reports a click; dividers still drag.
    HDHITTESTINFO Hit{};
    Hit.pt = {static_cast<int16_t>(LOWORD(M.LParam)), static_cast<int16_t>(HIWORD(M.LParam))};
    SendMessageA(WindowHandle(), HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&Hit));
    // A point on no section gives index -1, for which Items returns null.
    THeaderSection* S = FSections.Items(Hit.iItem);
    if (S && !S->AllowClick && (Hit.flags & HHT_ONHEADER) &&
        !(Hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN))) {
      // The message stops here, so OnMouseDown is fired by hand.
      MouseDown(mbLeft, MouseShiftState(M.WParam), Hit.pt.x, Hit.pt.y);
      return;
    }
    break;
  }
  default: break;
  }
  TWinControl::WndProc(M);
}
