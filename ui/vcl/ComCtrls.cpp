#include "ui/vcl/ComCtrls.h"

#include <algorithm>
#include <string>

// ---- TTabControl ----

class TTabStrings : public TStringList {
public:
  explicit TTabStrings(TTabControl* Tab) : FTab(Tab) {}
  void Put(int32_t Index, const Str& S) override {
    TStringList::Put(Index, S);
    if (HWND H = FTab->WindowHandle()) {
      TCITEMA I{};
      I.mask = TCIF_TEXT;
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
      FTab->Realign();
    } else if (FTab->FTabIndex < 0) {
      FTab->FTabIndex = 0;
    }
  }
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
  if (WindowHandle()) DestroyHandle();
  delete FTabs;
}

void TTabControl::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  P.ClassName = WC_TABCONTROLA;
  P.Style |= WS_CLIPCHILDREN;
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
  SendMessageA(H, TCM_SETCURSEL, static_cast<WPARAM>(FTabIndex), 0);
  Realign();
}

void TTabControl::SaveWindowState() {
  FTabIndex = static_cast<int32_t>(SendMessageA(WindowHandle(), TCM_GETCURSEL, 0, 0));
}

void TTabControl::ApplyItemSize() {
  if (HWND H = WindowHandle())
    if (FTabHeight > 0 || FTabWidth > 0)
      SendMessageA(H, TCM_SETITEMSIZE, 0, MAKELPARAM(FTabWidth, FTabHeight > 0 ? FTabHeight : 18));
}

int32_t TTabControl::TabIndex() const {
  if (HWND H = WindowHandle()) return static_cast<int32_t>(SendMessageA(H, TCM_GETCURSEL, 0, 0));
  return FTabIndex;
}

void TTabControl::SetTabIndex(int32_t Value) {
  if (Value < -1 || Value >= FTabs->Count()) return;
  FTabIndex = Value;
  if (HWND H = WindowHandle()) SendMessageA(H, TCM_SETCURSEL, static_cast<WPARAM>(Value), 0);
  Invalidate();
}

void TTabControl::SetTabHeight(int16_t Value) {
  if (FTabHeight == Value) return;
  FTabHeight = Value;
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
  if (HWND H = WindowHandle()) SendMessageA(H, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&R));
  return R;
}

void TTabControl::AdjustClientRect(RECT& Rect) {
  Rect = DisplayRect();
  TWinControl::AdjustClientRect(Rect);
}

bool TTabControl::CanChange() {
  bool Allow = true;
  if (OnChanging) {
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
      M.Result = CanChange() ? FALSE : TRUE;
      return;
    }
    if (N->code == TCN_SELCHANGE) {
      FTabIndex = TabIndex();
      Change();
      return;
    }
    break;
  }
  case CN_DRAWITEM: {
    auto* D = reinterpret_cast<DRAWITEMSTRUCT*>(M.LParam);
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
  SetBounds(0, 0, 23, 22);
}

TToolBar* TToolButton::ToolBar() const {
  return dynamic_cast<TToolBar*>(Parent());
}

void TToolButton::SetParent(TWinControl* AParent) {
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
  if (FStyle == tbsCheck) SetDown(Grouped ? true : !FDown);
  TControl::Click();
}

void TToolButton::Paint() {
  HDC DC = Canvas().Handle;
  RECT R = ClientRect();
  if (FStyle == tbsSeparator) return;
  if (FStyle == tbsDivider) {
    RECT L{R.right / 2 - 1, R.top + 2, R.right / 2 + 1, R.bottom - 2};
    DrawEdge(DC, &L, EDGE_ETCHED, BF_LEFT);
    return;
  }
  const bool Down = FDown || FPressed;
  TToolBar* B = ToolBar();
  if (Down || FMouseInside || (B && !B->Flat))
    DrawEdge(DC, &R, Down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  if (B && ImageIndex >= 0) {
    TImageList* L = !Enabled() && B->DisabledImages ? B->DisabledImages : B->Images;
    if (L)
      L->Draw(DC, (R.right - L->Width()) / 2 + (Down ? 1 : 0),
              (R.bottom - L->Height()) / 2 + (Down ? 1 : 0), ImageIndex, Enabled() || L == B->DisabledImages);
  }
  if (B && B->ShowCaptions && !Caption().Empty()) {
    SetBkMode(DC, TRANSPARENT);
    SelectObject(DC, Font().Handle());
    DrawTextA(DC, Caption().c_str(), Caption().Length(), &R, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
  }
}

void TToolButton::WndProc(TMessage& M) {
  switch (M.Msg) {
  case CM_MOUSEENTER:
  case CM_MOUSELEAVE:
    TControl::WndProc(M);
    Invalidate();
    return;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONUP: {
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

int32_t TToolBar::ButtonCount() const {
  int32_t N = 0;
  for (int32_t I = 0; I < ControlCount(); ++I)
    if (dynamic_cast<TToolButton*>(Controls(I))) ++N;
  return N;
}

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
    if (!B || !B->Visible()) continue;
    B->SetBounds(X, 0, B->Width(), B->Height());
    X += B->Width();
  }
}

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
