/*
 * Sets up flat-looking controls and paints the splitters with GDI. The factories make the given
 * panel both owner and parent, and set look and bounds before the parent, so a control joins the
 * panel's layout already in place. Shared painters, colours and pictures come from the global
 * ControlServices; its drawing and layout hooks may be unset, so they are tested before a call,
 * with a plain drawing, fixed heights or nothing in their place. The collapsible splitters keep no
 * open or closed flag: they read the attached control's visibility whenever they paint or test a
 * click.
 */
#include "ui/controls/UZUD_181_Controls.h"

#include <algorithm>

#include "fonts/DCTxtOut.h"
#include "gfx/Dcout.h"
#include "gfx/GraphUt.h"

namespace {

// Colours are COLORREF values, 0x00BBGGRR, so 0xE8FFFF further down is a pale yellow and not a
// pale cyan. These four greys read the same in either byte order.
constexpr uint32_t Black = 0x000000, Silver = 0xC0C0C0, Grey = 0x808080, White = 0xFFFFFF;

void HLine(HDC DC, int32_t X1, int32_t X2, int32_t Y, uint32_t Colour) {
  DrawLineColor(DC, X1, Y, X2, Y, Colour);
}

void VLine(HDC DC, int32_t X, int32_t Y1, int32_t Y2, uint32_t Colour) {
  DrawLineColor(DC, X, Y1, X, Y2, Colour);
}

// An empty or inverted rectangle draws nothing, so painters may pass bands computed from heights
// that do not fit. With TSplitter_MainLeft's default heights, a splitter shorter than 206 pixels
// simply gets no lower band.
void Fill(HDC DC, int32_t L, int32_t T, int32_t R, int32_t B, uint32_t Colour) {
  if (R <= L || B <= T) return;
  RECT Rc{L, T, R, B};
  FillRectColor(DC, Rc, Colour);
}

template <class T> T* NewSplitter(TWinControl* Panel) {
  auto* S = new T(Panel);
  return S;
}

} // namespace

// ---- Standard look ----

void SetStandardFont(TControl* C) {
  // Cut the link to the parent's font first, or a later change of that font would replace the one
  // set here.
  C->SetParentFont(false);
  TFont& F = C->Font();
  F.SetCharset(0);
  F.SetColor(clWindowText);
  F.SetStyle(0);
  // A negative height asks for the character height without internal leading: 11 pixels, which is
  // 8 point at 96 dpi.
  F.SetHeight(-11);
  F.SetName("Tahoma");
}

void SetFlatPanel(TCustomPanel* P) {
  P->SetBevelInner(bvNone);
  P->SetBevelOuter(bvNone);
  P->Ctl3D = false;
  // Without this a change of the parent's Ctl3D could bring the 3D look back.
  P->ParentCtl3D = false;
}

void SetTreeCellPanelLook(TPanel* P, TComponent* Owner) {
  P->ShowCaption = false;
  P->SetCaption(Str());
  P->SetBevelInner(bvNone);
  P->SetBevelOuter(bvNone);
  P->SetBorderStyle(bsNone);
  P->Ctl3D = false;
  P->ParentCtl3D = false;
  P->SetColor(clWhite);
  SetStandardFont(P);
  // Moved away and hidden while it still has no parent, so the panel cannot flash up at a default
  // position.
  P->SetBounds(-1000, -1000, 200, 200);
  P->SetVisible(false);
  // With a null or non-windowed Owner the cast gives null and the panel stays without a parent;
  // the caller must then set one before showing it.
  if (auto* Parent = dynamic_cast<TWinControl*>(Owner)) P->SetParent(Parent);
}

void SetFlatEditLook(TCustomEdit* E) {
  // Off before the font is set, since an auto-sizing edit would fit its height to the font instead
  // of keeping the 14 pixels below.
  E->AutoSize = false;
  SetStandardFont(E);
  E->SetBounds(0, 0, 129, 14);
  E->SetBorderStyle(bsNone);
  E->Ctl3D = false;
  E->ParentCtl3D = false;
}

void SetFlatMemoLook(TMemo* M) {
  SetStandardFont(M);
  // Three times the 14 pixel height of the flat edit.
  M->SetBounds(0, 0, 129, 42);
  M->SetBorderStyle(bsNone);
  M->Ctl3D = false;
  M->ParentCtl3D = false;
}

TEdit* CreateFlatEdit(TWinControl* Panel) {
  auto* E = new TEdit(Panel);
  SetFlatEditLook(E);
  E->SetParent(Panel);
  return E;
}

TMemo* CreateFlatMemo(TWinControl* Parent) {
  auto* M = new TMemo(Parent);
  SetFlatMemoLook(M);
  M->SetParent(Parent);
  return M;
}

TMemo* CreateFlatMemoVScroll(TWinControl* Panel) {
  auto* M = new TMemo(Panel);
  SetFlatMemoLook(M);
  // Chosen before the parent is set, so that the window is created with the scroll bar in place.
  M->SetScrollBars(ssVertical);
  M->SetParent(Panel);
  return M;
}

TPanel* CreateSwatchPanel(TWinControl* Panel) {
  auto* P = new TPanel(Panel);
  SetFlatPanel(P);
  P->SetBounds(0, 0, 14, 14);
  P->SetColor(clGray);
  P->SetParent(Panel);
  return P;
}

// ---- Tool bar ----

TToolBar_Bar::TToolBar_Bar(TComponent* AOwner) : TToolBar(AOwner) {
  // Keeps the buttons on one row when the bar gets narrower.
  Wrapable = false;
}

// The bar owns the new button, so the returned pointer is only for further set-up and must not be
// deleted separately. The handler is moved into OnClick; an empty one leaves the button without a
// click action.
TToolButton_Bar* TToolBar_Bar::AddButton(int32_t ImageIndex, const Str& AHint,
                                         TNotifyEvent ClickHandler) {
  auto* B = new TToolButton_Bar(this);
  B->SetBounds(0, 0, 23, 22);
  B->ImageIndex = ImageIndex;
  B->ShowHint = true;
  B->Hint = AHint;
  B->OnClick = std::move(ClickHandler);
  B->SetParent(this);
  B->SetVisible(true);
  return B;
}

TToolButton_Bar* TToolBar_Bar::AddCheckButton(int32_t ImageIndex, const Str& AHint,
                                              TNotifyEvent ClickHandler) {
  TToolButton_Bar* B = AddButton(ImageIndex, AHint, std::move(ClickHandler));
  // The button already sits on the bar here; the style is changed afterwards, unlike in
  // AddSeparator, which sets it first.
  B->SetStyle(tbsCheck);
  return B;
}

TToolButton_Bar* TToolBar_Bar::AddSeparator() {
  auto* B = new TToolButton_Bar(this);
  B->SetStyle(tbsSeparator);
  // Only 4 pixels wide, against 23 for a button, but of the same height, so the row stays even.
  B->SetBounds(0, 0, 4, 22);
  B->SetParent(this);
  B->SetVisible(true);
  return B;
}

// The base class handles the message first, so that its own painting cannot cover the line. Both
// messages are watched because either can redraw the bottom row.
void TToolBar_Bar::WndProc(TMessage& M) {
  TToolBar::WndProc(M);
  if (M.Msg == WM_NCPAINT || M.Msg == WM_PAINT) {
    // A grey line along the bottom row.
    HWND H = WindowHandle();
    if (!H) return;
    RECT W;
    GetWindowRect(H, &W);
    // A window DC has its origin at the window's outer corner, while GetWindowRect gives screen
    // coordinates, hence the differences: a window from y 100 to 126 gets its line at y 25.
    HDC DC = GetWindowDC(H);
    HLine(DC, 0, W.right - W.left, W.bottom - W.top - 1, Grey);
    ReleaseDC(H, DC);
  }
}

// ---- Tab control ----

TPropTabControl::TPropTabControl(TComponent* AOwner) : TTabControl(AOwner) {
  // An owner that is not a windowed control leaves the tab control without a parent.
  if (auto* P = dynamic_cast<TWinControl*>(AOwner)) SetParent(P);
  ClientPanel = new TCustomPanel(this);
  // Starts with no area; nothing in this class sizes it later, so code using the control has to
  // place it.
  ClientPanel->SetBounds(0, 0, 0, 0);
  ClientPanel->SetParent(this);
  SetOwnerDraw(true);
  // Assign copies the font's settings, so the shared font object stays independent of this
  // control. Without it the control keeps its own font.
  if (ControlServices.LblFontTabSelected) Font().Assign(*ControlServices.LblFontTabSelected);
  SetVisible(true);
}

void TPropTabControl::DoChange() {
  if (OnChange) {
    // The handler is copied before the call, so that it may replace or clear OnChange without
    // destroying the function that is running.
    TNotifyEvent H = OnChange;
    H(this);
  }
}

void TPropTabControl::WndProc(TMessage& M) {
  switch (M.Msg) {
  case CM_VISIBLECHANGED:
    // While locked the message is dropped before the base class sees it, so neither its reaction
    // nor the count takes place.
    if (VisibilityLock) return;
    ++VisibleChanges;
    break;
  case WM_PAINT:
    if (ControlServices.PaintTabControl) {
      // BeginPaint and EndPaint are needed here because the base class is skipped: they mark the
      // area as painted, and without them Windows would keep sending WM_PAINT. DrawTab is not
      // reached on this path.
      PAINTSTRUCT PS;
      HDC DC = BeginPaint(WindowHandle(), &PS);
      ControlServices.PaintTabControl(this, DC);
      EndPaint(WindowHandle(), &PS);
      return;
    }
    break;
  case WM_ERASEBKGND:
    if (ControlServices.PaintTabControl) {
      // Reports the background as erased, which avoids a flicker before the installed painter
      // draws. That painter must therefore cover the whole area.
      M.Result = 1;
      return;
    }
    break;
  default: break;
  }
  TTabControl::WndProc(M);
}

// The strip is owner-drawn so the main window's painter can draw it; where
// no painter is installed, each tab still shows its colour and caption
// (owner-drawn tabs nobody draws come out black or empty).
void TPropTabControl::DrawTab(int32_t Index, const RECT& Rect, bool Active) {
  // An OnDrawTab handler takes precedence, and without a canvas handle there is nothing to draw
  // on; both cases go to the base class.
  if (OnDrawTab || !Canvas().Handle) {
    TTabControl::DrawTab(Index, Rect, Active);
    return;
  }
  TCanvas& C = Canvas();
  C.Brush.Color = Active ? Color() : clBtnFace;
  // Filled before the index check, so that a tab with an invalid index still gets a clean
  // background.
  C.FillRect(Rect);
  if (Index < 0 || Index >= Tabs().Count()) return;
  C.Font.Assign(Font());
  const Str Text = Tabs()[Index];
  const SIZE E = C.TextExtent(Text);
  SetBkMode(C.Handle, TRANSPARENT);
  // Centres the caption but keeps it at least 2 pixels from the left edge: in a tab 60 wide, a
  // text of 40 starts at 10, while one of 70 would give -5 and starts at 2. Inactive captions sit
  // one pixel lower than the active one.
  C.TextRect(Rect, Rect.left + std::max<int32_t>((Rect.right - Rect.left - E.cx) / 2, 2),
             Rect.top + (Rect.bottom - Rect.top - E.cy) / 2 + (Active ? 0 : 1), Text);
}

// ---- Splitter painting ----

void TSplitter_DialogsTree::Paint() {
  HDC DC = Canvas().Handle;
  const RECT R = ClientRect();
  Fill(DC, R.left, R.top, R.right, R.bottom, White);
  HLine(DC, R.left, R.right, R.top, Black);
  HLine(DC, R.left, R.right, R.bottom - 1, Black);
  // Starts below the top line and stops at the bottom one, so the black corners survive.
  VLine(DC, R.left, R.top + 1, R.bottom - 1, Silver);
}

void TSplitter_MainLeft::Paint() {
  HDC DC = Canvas().Handle;
  RECT R = ClientRect();
  const TControlServices& S = ControlServices;
  // Used when no hook supplies the layout: Y1 is then 86 + 120 = 206 and Y0 is 206 - 100 - 2 =
  // 104. The hook overwrites the three values by reference.
  int32_t Header = 86, Procedures = 120, Notebook = 100;
  if (S.HelpLayoutHeights) S.HelpLayoutHeights(Header, Procedures, Notebook);
  const int32_t Y1 = Header + Procedures;
  const int32_t Y0 = Y1 - Notebook - 2;
  Fill(DC, R.left, R.top, R.right, Y0, White);
  Fill(DC, R.left, Y0, R.right, Y1, White);
  Fill(DC, R.left, Y1, R.right, R.bottom, 0xE8FFFF);
  // Leaves the last column to the black vertical edge drawn at the end.
  R.right -= 1;
  HLine(DC, R.left, R.right, Y1, Silver);
  HLine(DC, R.left, R.right, R.top, ColorToRGB(S.FrameColor));
  HLine(DC, R.left, R.right, 1, Black);
  HLine(DC, R.left, R.right, Y0, Black);
  VLine(DC, R.right, 1, R.bottom, Black);
}

void TSplitter_GlobalMain::SetLeftLine(bool B) {
  // An unchanged value returns early and saves a repaint.
  if (LeftLine == static_cast<uint8_t>(B)) return;
  LeftLine = B;
  Invalidate();
}

void TSplitter_GlobalMain::SetFlatFill(bool B) {
  if (FlatFill == static_cast<uint8_t>(B)) return;
  FlatFill = B;
  Invalidate();
}

void TSplitter_GlobalMain::Paint() {
  HDC DC = Canvas().Handle;
  const RECT R = ClientRect();
  // Tag must be zero or the address of a live TControl, since it is cast and used directly. The
  // double line lies 5 pixels above that control's bottom edge: Top 0 and Height 90 give y 85 and
  // 86. With a zero Tag there is no double line and the left line starts at y 0.
  auto* Mark = reinterpret_cast<TControl*>(Tag);
  const int32_t Y = Mark ? Mark->Top() + Mark->Height() - 5 : 0;
  if (FlatFill)
    Fill(DC, R.left, R.top, R.right, R.bottom, ColorToRGB(Color()));
  else if (ControlServices.PaintControlBackground)
    ControlServices.PaintControlBackground(DC, R, this);
  if (Mark) {
    HLine(DC, R.left, R.right, Y, Black);
    HLine(DC, R.left, R.right, Y + 1, Black);
  }
  // Column 2 is the last one at the width of 3 that CreateMainSplitter sets.
  if (LeftLine) VLine(DC, 2, Y, R.bottom, Silver);
}

void TSplitter_GlobalHor::Paint() {
  HDC DC = Canvas().Handle;
  const RECT R = ClientRect();
  if (ControlServices.PaintControlBackground) ControlServices.PaintControlBackground(DC, R, this);
  HLine(DC, R.left, R.right, R.top, Black);
  HLine(DC, R.left, R.right, R.top + 1, Black);
  // Continues a vertical edge at a fixed x, whatever the splitter's width.
  VLine(DC, 10, R.top, R.bottom, Black);
}

void TSplitter_HelpProcedures::Paint() {
  HDC DC = Canvas().Handle;
  const RECT R = ClientRect();
  Fill(DC, R.left, R.top, R.right, R.bottom, 0xE8FFFF);
  HLine(DC, R.left, R.right, R.top, Silver);
}

void TSplitter_FolderTree::Paint() {
  HDC DC = Canvas().Handle;
  const RECT R = ClientRect();
  TWinControl* P = Parent();
  Fill(DC, R.left, R.top, R.right, R.top + 24, ColorToRGB(ControlServices.BarColor));
  // Each tracked control's span, relative to the splitter's top; a missing
  // one counts as starting 100 pixels lower.
  auto Span = [&](TControl* C, int32_t& Top, int32_t& Bottom) {
    if (C && P) {
      // Both tops are measured in their parent's coordinates, so the tracked control must share
      // the splitter's parent. A splitter at 30 and a control at 80 with height 100 give the span
      // 50 to 150.
      Top = C->Top() - this->Top();
      Bottom = Top + C->Height();
    } else {
      Top = R.top + 100;
      Bottom = R.bottom;
    }
  };
  TControl* Tracked[3] = {Tree.Get(), ControlA.Get(), ControlB.Get()};
  for (int32_t I = 0; I < 3; ++I) {
    int32_t T, B;
    Span(Tracked[I], T, B);
    // Clipped to the area under the 24 pixel bar band; a control wholly outside it is skipped.
    T = std::max<int32_t>(T, R.top + 24);
    B = std::min<int32_t>(B, R.bottom);
    if (B <= T) continue;
    // Index 2 is ControlB, which gets a pale yellow face and a closing line at its bottom; the
    // other two take the button face colour.
    const uint32_t Face = I == 2 ? 0xE0FFFF : ColorToRGB(clBtnFace);
    Fill(DC, R.left + 1, T, R.right - 1, B, Face);
    VLine(DC, R.left, T, B, Black);
    VLine(DC, R.right - 1, T, B, Grey);
    if (I == 2) HLine(DC, R.left, R.right, B - 1, Black);
  }
  TCustomPanel** Vars[2] = {PanelVar1, PanelVar2};
  for (int32_t I = 0; I < 2; ++I) {
    TCustomPanel* Panel = Vars[I] ? *Vars[I] : nullptr;
    if (!Panel || !Panel->Visible()) continue;
    int32_t T, B;
    Span(Tracked[I + 1], T, B);
    // Drawn last, so that it replaces the grey right edge from 37 pixels below the control's top
    // down to the end.
    VLine(DC, R.right - 1, T + 37, R.bottom, Black);
  }
}

void TSplitter_FolderTree::InvalidateParentRect(const RECT& Rect) {
  TWinControl* P = Parent();
  if (!Visible() || !P || !P->HandleAllocated()) return;
  // Rect is in the parent's client coordinates. The background is not erased, and UpdateWindow
  // paints at once instead of waiting for the message queue.
  InvalidateRect(P->WindowHandle(), &Rect, FALSE);
  UpdateWindow(P->WindowHandle());
}

// Moves nothing: it repaints a strip of the parent, 2 pixels wide, at the splitter's right edge.
// With the right edge at 204 and ControlB at 300, the strip covers x 202 to 204 from y 337 down,
// the same 37 pixel offset that Paint uses.
void TSplitter_FolderTree::Realign() {
  TControl* B = ControlB.Get();
  if (!B) return;
  RECT R = BoundsRect();
  R.top = B->Top();
  R.bottom += 1;
  R.top += 37;
  R.left = R.right - 2;
  if (R.bottom > R.top) InvalidateParentRect(R);
}

// ---- TSplitter_Props ----

bool TSplitter_Props::IsCollapsed() {
  TControl* A = Attached.Get();
  // A splitter without an attached control counts as open.
  return A && !A->Visible();
}

// Used for both painting and clicking, so the glyph and its sensitive area stay together,
// including the shift of 2 pixels up when collapsed.
RECT TSplitter_Props::GetToggleBox() {
  const RECT C = ClientRect();
  const RECT Size{0, 0, 11, 11};
  RECT R;
  AlignRectInRect(Size, C, -4, 0, 0x0101, R);
  if (IsCollapsed()) OffsetRect(&R, 0, -2);
  return R;
}

void TSplitter_Props::ToggleAttached() {
  TControl* A = Attached.Get();
  if (!A) return;
  A->SetVisible(!A->Visible());
  if (!A->Visible()) return;
  // After showing the control, the splitter is put just past its inner edge, so that alignment
  // stacks the two in the right order: for alTop, a control at 0 with height 100 puts the splitter
  // at 101. Hiding needs no such step.
  if (Align() == alTop)
    SetTop(A->Top() + A->Height() + 1);
  else if (Align() == alBottom)
    SetTop(A->Top() - 1);
}

void TSplitter_Props::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) {
    // A left press inside the box toggles and never reaches TSplitter, so it cannot start a drag.
    // Right and bottom edges are exclusive.
    const RECT B = GetToggleBox();
    if (X >= B.left && X < B.right && Y >= B.top && Y < B.bottom) {
      ToggleAttached();
      return;
    }
  }
  TSplitter::MouseDown(Button, Shift, X, Y);
}

TSplitter_PropsHor::TSplitter_PropsHor(TComponent* AOwner) : TSplitter_Props(AOwner) {}

void TSplitter_PropsHor::Paint() {
  HDC DC = Canvas().Handle;
  RECT R = ClientRect();
  const bool Collapsed = IsCollapsed();
  FrameRectColor(DC, R, 1, 1, Grey, 2 | ((Collapsed || TopStyle) ? 8 : 0));
  FillRectColor(DC, R, ColorToRGB(FillColor));
  if (!Collapsed) HLine(DC, R.left, R.right, 3, Silver);
  if (!Caption().Empty()) {
    // Falls back to the splitter's own font when no shared one is installed.
    TFont* F = ControlServices.StandardTextFont;
    HGDIOBJ Old = SelectObject(DC, F ? F->Handle() : Font().Handle());
    // Black when collapsed, dark red when open (0x80 is the red byte).
    SetTextColor(DC, Collapsed ? 0 : 0x000080);
    SetBkMode(DC, TRANSPARENT);
    TTextOutInfo Info;
    DrawTextInRect(DC, Collapsed ? 0x1A18 : 0x1618, &Info, R, 0, 0, Caption());
    SelectObject(DC, Old);
    // DrawTextInRect reports the caption's area in Info.Bounds; a line on each side runs at its
    // middle height and keeps 4 pixels away. Bounds from 4 to 15 give y 9.
    const int32_t Mid = (Info.Bounds.top + Info.Bounds.bottom) / 2;
    HLine(DC, 4, Info.Bounds.left - 4, Mid, Grey);
    HLine(DC, Info.Bounds.right + 4, R.right - 4, Mid, Grey);
  }
  const TMemBitmap* G = ControlServices.SmallGlyphStrip;
  if (G && G->DC) {
    const RECT B = GetToggleBox();
    // Copies an 11 x 11 cell of the strip: the one at x 0 when collapsed, at x 39 when open.
    BitBlt(DC, B.left, B.top, 11, 11, G->DC, Collapsed ? 0 : 39, 0, SRCCOPY);
  }
}

void TSplitter_PropsHor_Top::Paint() {
  HDC DC = Canvas().Handle;
  const RECT R = ClientRect();
  Fill(DC, R.left, R.top + 1, R.right, R.bottom, ColorToRGB(ControlServices.BarColor));
  HLine(DC, R.left, R.right, R.top, Black);
  // The lower line reaches only one pixel past the companion's width; without a companion it is
  // left out.
  if (TControl* C = Companion.Get()) HLine(DC, R.left, C->Width() + 1, R.bottom - 1, Black);
}

// ---- Splitter factories ----

void PlaceVerticalSplitter(TSplitter* S, TWinControl* Panel, TControl* Control) {
  S->SetAlign(alLeft);
  // Starts at the control's right edge, so left alignment places the splitter after it. The width
  // of 6 is a default that the three factories below reduce to 3.
  S->SetBounds(Control->Left() + Control->Width(), S->Top(), 6, S->Height());
  S->Beveled = false;
  S->Cursor = crSizeWE;
  S->SetParent(Panel);
  S->SetVisible(true);
}

TSplitter_GlobalMain* CreateMainSplitter(TWinControl* Panel, TControl* Control) {
  auto* S = NewSplitter<TSplitter_GlobalMain>(Panel);
  PlaceVerticalSplitter(S, Panel, Control);
  S->SetWidth(3);
  return S;
}

TSplitter_DialogsTree* CreateDialogsTreeSplitter(TWinControl* Panel, TControl* Control) {
  auto* S = NewSplitter<TSplitter_DialogsTree>(Panel);
  PlaceVerticalSplitter(S, Panel, Control);
  S->SetWidth(3);
  return S;
}

TSplitter_MainLeft* CreateMainLeftSplitter(TWinControl* Panel, TControl* Control) {
  auto* S = NewSplitter<TSplitter_MainLeft>(Panel);
  PlaceVerticalSplitter(S, Panel, Control);
  S->SetWidth(3);
  return S;
}

TSplitter_FolderTree* CreateFolderTreeSplitter(TWinControl* Panel, TControl* LeftPanel,
                                               TControl* Tree, TControl* ControlA,
                                               TControl* ControlB, TCustomPanel** PanelVar1,
                                               TCustomPanel** PanelVar2) {
  auto* S = NewSplitter<TSplitter_FolderTree>(Panel);
  S->Tree = Tree;
  S->ControlA = ControlA;
  S->ControlB = ControlB;
  // These are addresses of the caller's variables, not panels, and must stay valid as long as the
  // splitter paints.
  S->PanelVar1 = PanelVar1;
  S->PanelVar2 = PanelVar2;
  S->SetAlign(alLeft);
  // One pixel further right than PlaceVerticalSplitter would put it, and 4 wide.
  S->SetBounds(LeftPanel->Left() + LeftPanel->Width() + 1, S->Top(), 4, S->Height());
  S->Beveled = false;
  S->Cursor = crSizeWE;
  S->SetParent(Panel);
  S->SetVisible(true);
  return S;
}

namespace {

template <class T>
T* HorizontalSplitter(TWinControl* Panel, TControl* Above, TAlign Align, int32_t Height) {
  auto* S = new T(Panel);
  S->SetAlign(Align);
  // Sets no parent and does not show the splitter: callers do both after filling in their own
  // fields. A null Above gives top 0.
  S->SetBounds(S->Left(), Above ? Above->Top() + Above->Height() : 0, S->Width(), Height);
  S->Beveled = false;
  S->Cursor = crSizeNS;
  return S;
}

} // namespace

TSplitter_GlobalHor* CreateGlobalHorSplitter(TWinControl* Panel, TControl* Above) {
  // The height of 5 leaves room for the double line at the top.
  auto* S = HorizontalSplitter<TSplitter_GlobalHor>(Panel, Above, alTop, 5);
  S->SetParent(Panel);
  S->SetVisible(true);
  return S;
}

TSplitter_HelpProcedures* CreateHelpProceduresSplitter(TWinControl* Panel, TControl* Above) {
  auto* S = HorizontalSplitter<TSplitter_HelpProcedures>(Panel, Above, alTop, 5);
  S->SetParent(Panel);
  S->SetVisible(true);
  return S;
}

TSplitter_PropsHor* CreatePropsSplitter(TWinControl* Panel, TControl* Above, TControl* Attached,
                                        bool HookResize) {
  auto* S = HorizontalSplitter<TSplitter_PropsHor>(Panel, Above, alBottom, 18);
  S->FillColor = 0xDFFFFF;
  S->Attached = Attached;
  S->GripSize = 6;
  S->GripAlign = 2;
  // Replaces the panel's current OnResize without keeping it, unlike CreatePropsTopSplitter.
  if (HookResize) Panel->OnResize = ControlServices.LimitBottomPanelsOnResize;
  // The captured pointer cannot outlive the splitter's own use of it, since the handler is stored
  // in the splitter itself.
  S->OnDblClick = [S](TObject*) { S->ToggleAttached(); };
  S->SetParent(Panel);
  S->SetVisible(true);
  return S;
}

TSplitter_PropsHor_Top* CreatePropsTopSplitter(TWinControl* Panel, TControl* Above,
                                               TControl* Attached, TControl* Companion) {
  auto* S = HorizontalSplitter<TSplitter_PropsHor_Top>(Panel, Above, alTop, 3);
  S->FillColor = 0xDFFFFF;
  S->Attached = Attached;
  S->Companion = Companion;
  S->TopStyle = 1;
  if (auto* P = dynamic_cast<TCustomPanel*>(Panel)) {
    // Saved before it is overwritten, so that the earlier handler stays available. A panel that is
    // not a TCustomPanel keeps its handler and gets no hook.
    P->SavedOnResize = P->OnResize;
    P->OnResize = ControlServices.LimitBottomPanelsOnResize;
  }
  S->SetParent(Panel);
  S->SetVisible(true);
  return S;
}
