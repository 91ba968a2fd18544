/*
 * Builds a rich-text field from a tool bar, a paragraph ruler and a rich edit, and binds it to
 * stored project values. A load runs from LoadRichEdit to LoadText, which scans RTF before the
 * edit parses it and shows refused text as plain text. Selection changes in the edit flow through
 * SelectionStateChanged to the buttons and the ruler, and ruler drags flow back through
 * ApplyParagraph. The ruler counts in pixels and the edit in twips, so both directions convert.
 * FLoading must be set while the field itself fills the edit: it holds back change reports and
 * lets the field's own streams past GuardStreamIn. StoreRichEdit first gathers the changed parts
 * as bits and writes them only on a commit request.
 */
#include "ui/controls/UZUD_181_RichEditField.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "gfx/Dcout.h"
#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/utils/UZUD_181_Utils_fonts.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_Utils_files.h"
#include "ui/controls/UZUD_181_Utils_fontsvcl.h"
#include "ui/vcl/Dialogs.h"

namespace {

// Ruler sums are done in 64 bits and narrowed here, so an extreme indent saturates at the 32-bit
// limits instead of overflowing.
int32_t Clamp32(int64_t V) {
  return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX));
}

// A refused text shows as plain text: at most this much of it (a 20 MB
// text would keep the edit busy for minutes), control bytes as "?".
constexpr size_t MaxRefusedShown = 64 << 10;
// Bytes ShowRefused puts on one line before it inserts a break of its own.
constexpr size_t MaxShownLine = 200;

constexpr COLORREF RulerGrey = 0x808080, RulerSilver = 0xC0C0C0;

} // namespace

// ======================================================================
// Ruler
// ======================================================================

TRulersPanel::TRulersPanel(TGrid_RichEdit* AOwner) : TPanel(AOwner), Field(AOwner) {
  SetParent(AOwner);
  SetFlatPanel(this);
  ShowCaption = false;
  SetHeight(18);
  Margin = 2;
  // A negative x means no guide line is on the screen, so the first DrawGuide of a drag has
  // nothing to erase.
  GuideX = -1;
  SetColor(static_cast<TColor>(0xDEFFFF));
  // The panel draws everything itself.
  OnPaint = [this](TObject*) { Paint(); };
}

// Maps a value in unscrolled pixels to a client x. With Margin 2 and a scroll offset of 30, value
// 100 lands at 72, and FromRulerX(72) gives 100 back.
int32_t TRulersPanel::ToRulerX(int32_t Value) const {
  return Clamp32(int64_t(Value) + Margin - ScrollOffset);
}

int32_t TRulersPanel::FromRulerX(int32_t X) const {
  return Clamp32(int64_t(X) - Margin + ScrollOffset);
}

namespace {
// Tests a marker cell 6 pixels wide and 7 high: with Left 10, x from 10 to 15 hits and 16 misses.
// Left is widened because a clamped position may already be at the 32-bit limit.
bool InCell(int32_t X, int32_t Y, int32_t Left, int32_t Top) {
  // The right and bottom edges are outside.
  return X >= Left && X < int64_t(Left) + 6 && Y >= Top && Y < Top + 7;
}
} // namespace

// Finds the marker under a client point and leaves the result in DragKind, with GrabOffset and,
// for tabs, TabIndex. The indents at the lower edge are tested at y 8 to 14, the first-line indent
// and the tabs at y 0 to 6. The first match wins, so a tab lying exactly under the first-line
// marker cannot be picked.
int32_t TRulersPanel::HitTest(int32_t X, int32_t Y) {
  DragKind = rdNone;
  const int32_t R = ToRulerX(RightIndent), L = ToRulerX(LeftIndent), F = ToRulerX(FirstIndent);
  if (InCell(X, Y, R, 8)) {
    if (Field->GetWordWrap()) {
      DragKind = rdRightIndent;
      // Remembers where inside the marker it was grabbed, so that it does not jump to the pointer:
      // a click at x 53 on a marker at 50 stores 3, which MouseMoveTo subtracts again.
      GrabOffset = X - R;
    }
    return DragKind;
  }
  if (InCell(X, Y, L, 8)) {
    DragKind = rdLeftIndent;
    // Dragging the left indent takes the first-line indent along at this distance. With left 40
    // and first 25 it is 15, so a drag to 60 puts the first line at 45.
    IndentDistance = Clamp32(int64_t(LeftIndent) - FirstIndent);
    GrabOffset = X - L;
    return DragKind;
  }
  if (InCell(X, Y, F, 0)) {
    DragKind = rdFirstIndent;
    GrabOffset = X - F;
    return DragKind;
  }
  for (int32_t I = 0; I < TabCount; ++I) {
    const int32_t T = ToRulerX(Tabs[I]);
    if (InCell(X, Y, T, 0)) {
      DragKind = rdTab;
      TabIndex = I;
      GrabOffset = X - T;
      return DragKind;
    }
  }
  return DragKind;
}

// Inserts by shifting larger tabs up from the end, which keeps an ascending list ascending; an
// equal value goes behind the existing one. Adding 60 to 20, 50, 80 moves 80 up and puts 60 at
// index 2. A full list is left unchanged and gives false.
bool TRulersPanel::AddTab(int32_t Position) {
  if (TabCount >= MaxTabs) return false;
  int32_t I = TabCount;
  while (I > 0 && Tabs[I - 1] > Position) {
    Tabs[I] = Tabs[I - 1];
    --I;
  }
  Tabs[I] = Position;
  ++TabCount;
  return true;
}

// Closes the gap and so keeps the order of the rest; an index outside the list is ignored.
void TRulersPanel::RemoveTab(int32_t Index) {
  if (Index < 0 || Index >= TabCount) return;
  for (int32_t I = Index; I + 1 < TabCount; ++I) Tabs[I] = Tabs[I + 1];
  --TabCount;
}

// Gives the value beyond which Paint starts its default tab marks. The last tab stands for the
// whole list, which relies on ascending order. The right indent does not count.
int32_t TRulersPanel::ComputeWidest() const {
  int32_t W = std::max(FirstIndent, LeftIndent);
  if (TabCount > 0) W = std::max(W, Tabs[TabCount - 1]);
  return W;
}

void TRulersPanel::SetScrollOffset(int32_t Offset) {
  if (Offset == ScrollOffset) return;
  // Shifts the picture already drawn by old minus new, so going from 0 to 30 moves it 30 pixels
  // left, and only the uncovered strip needs painting. Without a window just the number is kept.
  if (HWND H = WindowHandle())
    ScrollWindowEx(H, Clamp32(int64_t(ScrollOffset) - Offset), 0, nullptr, nullptr, nullptr,
                   nullptr, SW_ERASE | SW_INVALIDATE);
  ScrollOffset = Offset;
}

// Marks a strip wider than the 6-pixel cell for repainting. It must be called once with the old
// value and once with the new, or the marker stays visible at its former place.
void TRulersPanel::InvalidateMarker(int32_t Value) {
  HWND H = WindowHandle();
  if (!H) return;
  const int32_t X = ToRulerX(Value);
  RECT R{Clamp32(int64_t(X) - 4), 0, Clamp32(int64_t(X) + 8), Height()};
  InvalidateRect(H, &R, TRUE);
}

// Draws the drag line from the ruler down to the bottom of the edit. To erase it, the call must be
// repeated with the same x, which is why GuideX holds the position last drawn.
void TRulersPanel::DrawGuide(int32_t X) {
  // XOR on the screen: drawn again, it is gone.
  if (X < 0 || !Field->RichEdit) return;
  HWND H = WindowHandle();
  if (!H) return;
  POINT Top{X, 17};
  ::ClientToScreen(H, &Top);
  RECT E;
  GetWindowRect(Field->RichEdit->Handle(), &E);
  // The line runs across two windows, so it is drawn on the screen's device context in screen
  // coordinates.
  HDC DC = GetDC(nullptr);
  DrawPatternLine(DC, Top.x, Top.y, Top.x, E.bottom, 1, 2, 0xFFFFFF, R2_XORPEN);
  ReleaseDC(nullptr, DC);
}

namespace {

// A marker from the main window's strip (left indent 0, first line 6, tab
// 12, right indent 18, default tab 24), keyed by its pixel (0, 0) so that
// the ticks and numbers under the cell's corners stay. Without the main
// window there is no strip and the ruler shows its scale alone.
void DrawMarker(HDC DC, int32_t Cell, int32_t X, int32_t Y) {
  const TMemBitmap* Strip = ControlServices.RulerGlyphStrip;
  if (!Strip || !Strip->DC) return;
  GdiTransparentBlt(DC, X, Y, 6, 7, Strip->DC, Cell, 0, 6, 7, GetPixel(Strip->DC, 0, 0));
}

// The old pen goes back into the context before the delete, because a pen must not be deleted
// while it is selected. LineTo leaves out the end point itself.
void Line(HDC DC, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, COLORREF C) {
  HPEN Pen = CreatePen(PS_SOLID, 1, C);
  HGDIOBJ Old = SelectObject(DC, Pen);
  MoveToEx(DC, X1, Y1, nullptr);
  LineTo(DC, X2, Y2);
  SelectObject(DC, Old);
  DeleteObject(Pen);
}

} // namespace

// Paints from back to front: background, scale, default tab marks, then the markers, which must
// come last to lie on top of the numbers.
void TRulersPanel::Paint() {
  HDC DC = Canvas().Handle;
  if (!DC) return;
  RECT R;
  GetClientRect(WindowHandle(), &R);
  HBRUSH Back = CreateSolidBrush(ColorToRGB(Color()));
  FillRect(DC, &R, Back);
  DeleteObject(Back);
  Line(DC, 0, R.bottom - 1, R.right, R.bottom - 1, RulerGrey);
  const int32_t Zero = ToRulerX(0);
  Line(DC, std::max<int32_t>(Zero, 0), 7, R.right, 7, RulerGrey);

  // The scale: a tick every 5 mm, numbered at whole centimetres.
  HGDIOBJ OldFont = nullptr;
  if (TFont* F = ControlServices.SmallTextFont) OldFont = SelectObject(DC, F->Handle());
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, RulerGrey);
  const int32_t Step = std::max(1, MmToPixels(5, true));
  // Each tick is converted from its own millimetre value, so rounding does not add up along the
  // scale. At 25 mm there is a short tick, at 30 mm a long one with the number 3, and zero gets no
  // number. The upper limit on M ends the loop if the right edge is never reached.
  for (int32_t M = 0;; M += 5) {
    const int32_t X = ToRulerX(MmToPixels(M, true));
    if (X >= R.right || M > 100000) break;
    // Ticks slightly left of the edge are still drawn, because their number reaches 6 pixels to
    // the right and may be partly visible.
    if (X < -10) continue;
    if (M % 10 == 0) {
      Line(DC, X, 2, X, 7, RulerGrey);
      if (M) {
        char Num[16];
        wsprintfA(Num, "%d", M / 10);
        RECT T{X - 4, 7, X + 6, R.bottom};
        DrawTextA(DC, Num, -1, &T, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
      }
    } else {
      Line(DC, X, 3, X, 7, RulerSilver);
    }
    (void)Step;
  }
  if (OldFont) SelectObject(DC, OldFont);

  // Default tab marks right of the widest marker.
  const int32_t DefaultTab = std::max(1, 24 * (LOWORD(GetDialogBaseUnits())) / 4);
  // The marks are 24 dialog units apart: with a base width of 8 that is 48 pixels, so a widest
  // marker at 100 makes 144 the first one drawn. V has 64 bits so that the last addition cannot
  // overflow, and the INT32_MAX test ends the loop once clamping would hold the position still.
  for (int64_t V = 0; ToRulerX(Clamp32(V)) < R.right && V < INT32_MAX; V += DefaultTab)
    if (V > WidestMarker) DrawMarker(DC, 24, ToRulerX(Clamp32(V)), 9);

  // Markers.
  const int32_t L = ToRulerX(LeftIndent);
  // Blanks the scale digits and default tab marks behind the marker with the ruler's own colour,
  // so that they do not show around its shape.
  RECT Box{L - 2, 8, L + 6, 16};
  HBRUSH Ruler = CreateSolidBrush(ColorToRGB(Color()));
  FillRect(DC, &Box, Ruler);
  DrawMarker(DC, 0, L, 8);
  DrawMarker(DC, 6, ToRulerX(FirstIndent), 0);
  // Without word wrap the right marker is left out, in line with HitTest, which then starts no
  // drag for it.
  if (Field->GetWordWrap()) {
    const int32_t Rt = ToRulerX(RightIndent);
    RECT RB{Rt - 2, 8, Rt + 6, 16};
    FillRect(DC, &RB, Ruler);
    DrawMarker(DC, 18, Rt, 8);
  }
  DeleteObject(Ruler);
  for (int32_t I = 0; I < TabCount; ++I) DrawMarker(DC, 12, ToRulerX(Tabs[I]), 0);
}

// Performs one step of a drag, changing only the ruler's own values; the paragraph is set when the
// button is released. The old guide is erased first and the new one drawn last, so the markers are
// repainted while no guide is on the screen.
void TRulersPanel::MouseMoveTo(int32_t MouseX) {
  DrawGuide(GuideX);
  // With a GrabOffset of 3 a mouse at 53 gives 50. Positions outside the panel, which arrive
  // because the mouse is captured, stop at 0 or at its width.
  const int32_t X = std::clamp(Clamp32(int64_t(MouseX) - GrabOffset), 0, std::max(0, Width()));
  const int32_t V = FromRulerX(X);
  switch (DragKind) {
  case rdRightIndent:
    InvalidateMarker(RightIndent);
    RightIndent = V;
    InvalidateMarker(RightIndent);
    break;
  case rdLeftIndent:
    InvalidateMarker(LeftIndent);
    InvalidateMarker(FirstIndent);
    LeftIndent = V;
    FirstIndent = Clamp32(int64_t(V) - IndentDistance);
    InvalidateMarker(LeftIndent);
    InvalidateMarker(FirstIndent);
    break;
  case rdFirstIndent:
    InvalidateMarker(FirstIndent);
    FirstIndent = V;
    InvalidateMarker(FirstIndent);
    break;
  case rdTab:
    if (TabIndex >= 0 && TabIndex < TabCount) {
      InvalidateMarker(Tabs[TabIndex]);
      Tabs[TabIndex] = V;
      InvalidateMarker(V);
    }
    break;
  default: break;
  }
  // Repaints at once. If the paint came after the guide was drawn, it could wipe part of the line,
  // and the next XOR would then draw that part instead of erasing it.
  if (HWND H = WindowHandle()) UpdateWindow(H);
  GuideX = X;
  DrawGuide(GuideX);
}

// Runs the drag as a small state machine: a hit test picks the marker, button down starts the
// drag, moves update it and button up hands the result to the field.
void TRulersPanel::WndProc(TMessage& M) {
  switch (M.Msg) {
  case WM_NCHITTEST: {
    TPanel::WndProc(M);
    // During a drag no new hit test is made, since it would replace the DragKind being dragged.
    // The coordinates here are screen ones and can be negative on a monitor left of the main one,
    // hence the signed casts.
    if (!Dragging) {
      POINT P{static_cast<int16_t>(LOWORD(M.LParam)), static_cast<int16_t>(HIWORD(M.LParam))};
      ::ScreenToClient(WindowHandle(), &P);
      HitTest(P.x, P.y);
    }
    return;
  }
  case WM_LBUTTONDOWN: {
    const int32_t X = static_cast<int16_t>(LOWORD(M.LParam)),
                  Y = static_cast<int16_t>(HIWORD(M.LParam));
    // Posted clicks come without a hit test of their own.
    if (!Dragging) HitTest(X, Y);
    if (DragKind != rdNone) {
      Dragging = 1;
      // With the capture the moves and the button release still arrive when the pointer leaves the
      // narrow ruler.
      SetCapture(WindowHandle());
    }
    return;
  }
  case WM_MOUSEMOVE:
    if (Dragging) MouseMoveTo(static_cast<int16_t>(LOWORD(M.LParam)));
    TPanel::WndProc(M);
    return;
  case WM_LBUTTONUP:
    if (Dragging) {
      // Erases the guide while GuideX still holds its position, then applies the dragged value to
      // the selected paragraphs.
      DrawGuide(GuideX);
      GuideX = -1;
      Dragging = 0;
      ReleaseCapture();
      Field->ApplyParagraph(DragKind);
    }
    return;
  case WM_LBUTTONDBLCLK: {
    const int32_t X = static_cast<int16_t>(LOWORD(M.LParam)),
                  Y = static_cast<int16_t>(HIWORD(M.LParam));
    // A double click in the upper row removes the tab under it or adds one there; in the lower
    // row, with word wrap, it moves the right indent to the click.
    if (Y < 7) {
      if (HitTest(X, Y) != rdTab)
        AddTab(FromRulerX(X));
      else
        RemoveTab(TabIndex);
      Field->ApplyParagraph(rdTab);
      // Reads the paragraph back, so the ruler shows the tabs as the edit now holds them.
      Field->SelectionStateChanged();
    } else if (Y >= 8 && Field->GetWordWrap() && X != ToRulerX(RightIndent)) {
      RightIndent = FromRulerX(X);
      Field->ApplyParagraph(rdRightIndent);
      Field->SyncFormatRect();
    }
    DragKind = rdNone;
    Invalidate();
    return;
  }
  default: TPanel::WndProc(M);
  }
}

// ======================================================================
// Rich edit
// ======================================================================

TRichEditSub::TRichEditSub(TGrid_RichEdit* AOwner) : TRichEdit(AOwner), Field(AOwner) {}

// Swaps the window for a new, empty one. KeepText is off during the destruction so that the old
// text is not read back, and then gets its former value again.
void TRichEditSub::RenewWindow() {
  const bool Keep = KeepText;
  KeepText = false;
  DestroyHandle();
  KeepText = Keep;
  // Nor does a text read back by an earlier remake come back.
  SetCaption(Str());
  HandleNeeded();
}

// Offers each incoming stream to the field first; if the field takes it over, the base class does
// not see the message. Scrolling is handled after the base class, so that the bar already has its
// new position when the ruler follows.
void TRichEditSub::WndProc(TMessage& M) {
  if (M.Msg == EM_STREAMIN && Field && Field->GuardStreamIn(M)) return;
  TRichEdit::WndProc(M);
  if (M.Msg == WM_HSCROLL && Field && Field->Ruler) {
    const int32_t Code = LOWORD(M.WParam);
    int32_t Pos;
    // Thumb messages carry the position in the high word; for the other codes it is read from the
    // scroll bar.
    if (Code == SB_THUMBPOSITION || Code == SB_THUMBTRACK) {
      Pos = HIWORD(M.WParam);
    } else {
      SCROLLINFO S{sizeof S, SIF_POS, 0, 0, 0, 0, 0};
      GetScrollInfo(WindowHandle(), SB_HORZ, &S);
      Pos = S.nPos;
    }
    Field->Ruler->SetScrollOffset(Pos);
  }
}

// ======================================================================
// Field
// ======================================================================

TGrid_RichEdit::TGrid_RichEdit(TComponent* AOwner) : TPanel(AOwner) {
  DefaultFont = std::make_unique<TFont>();
  // Passes each change of the default font on to the edit. The test is needed because the font
  // exists before the edit does.
  DefaultFont->OnChange = [this](TObject*) {
    if (RichEdit) RichEdit->Font().Assign(*DefaultFont);
  };
  ShowCaption = false;
  // The field starts hidden and off the screen until it is given its place.
  SetBounds(-1000, -1000, 300, 200);
  Hide();
  if (auto* W = dynamic_cast<TWinControl*>(AOwner)) SetParent(W);
  SetFlatPanel(this);
  SetColor(clWhite);

  ToolBarPanel = new TGrid_PanelToolBar(this);
  ToolBarPanel->FrameEdges = 130;
  ToolBarPanel->SetAlign(alTop);
  TToolBar_Bar* Bar = ToolBarPanel->ToolBar;
  Bar->Images = ControlServices.EditorBarEnabledList;
  Bar->DisabledImages = ControlServices.EditorBarDisabledList;
  BtnLoad = Bar->AddButton(0, Str("Load from file"), [this](TObject*) { LoadFromFileClick(); });
  Bar->AddSeparator();
  BtnWordWrap =
      Bar->AddCheckButton(7, Str("Word Wrap ON/OFF"), [this](TObject*) { WordWrapClick(); });
  BtnLeft = Bar->AddCheckButton(3, Str("Left align paragraph"),
                                [this](TObject*) { AlignClick(PFA_LEFT); });
  BtnCenter =
      Bar->AddCheckButton(4, Str("Center paragraph"), [this](TObject*) { AlignClick(PFA_CENTER); });
  BtnRight = Bar->AddCheckButton(5, Str("Right align paragraph"),
                                 [this](TObject*) { AlignClick(PFA_RIGHT); });
  for (TToolButton_Bar* B : {BtnLeft, BtnCenter, BtnRight}) B->Grouped = true;
  Bar->AddSeparator();
  BtnFont = Bar->AddButton(2, Str("Font"), [this](TObject*) { FontClick(); });
  Bar->AddSeparator();
  BtnBold =
      Bar->AddCheckButton(8, Str("Bold"), [this](TObject*) { StyleClick(BtnBold, CFE_BOLD); });
  BtnItalic = Bar->AddCheckButton(9, Str("Italic"),
                                  [this](TObject*) { StyleClick(BtnItalic, CFE_ITALIC); });
  BtnUnderline = Bar->AddCheckButton(10, Str("Underline"),
                                     [this](TObject*) { StyleClick(BtnUnderline, CFE_UNDERLINE); });
  Bar->AddSeparator();
  BtnReset = Bar->AddButton(11, Str("Reset text format"), [this](TObject*) { ResetFormatClick(); });
  for (int32_t I = 0; I < Bar->ButtonCount(); ++I)
    if (Bar->Buttons(I)->Style() != tbsSeparator) Bar->Buttons(I)->SetWidth(22);
  Bar->RepositionButtons();
  FitToolBarWidth(Bar);

  // Why a loaded text shows as plain text, beside the tool bar.
  MessageLabel = new TLabel(ToolBarPanel);
  MessageLabel->SetParent(ToolBarPanel);
  MessageLabel->Font().SetColor(static_cast<TColor>(0x0000C0));
  MessageLabel->SetBounds(Bar->Left() + Bar->Width() + 6, 7, 400, 14);
  MessageLabel->SetVisible(false);

  Ruler = new TRulersPanel(this);
  Ruler->SetTop(ToolBarPanel->Height());
  Ruler->SetLeft(0);

  RichEdit = new TRichEditSub(this);
  RichEdit->SetParent(this);
  RichEdit->SetBorderStyle(bsNone);
  RichEdit->Ctl3D = false;
  RichEdit->SetScrollBars(ssBoth);
  RichEdit->KeepFormat = true;
  RichEdit->OnChange = [this](TObject*) { TextChanged(); };
  RichEdit->OnSelectionChange = [this](TObject*) { SelectionStateChanged(); };
  RichEdit->UpdateEventMask(); // when the owner had a window already
  RichEdit->SetVisible(true);
  // Comes last because it uses the buttons, the ruler and the edit, which must all exist by now.
  SetWordWrap(true);
}

TGrid_RichEdit::~TGrid_RichEdit() {
  // The handler refers to this field, so it is cut off before the members are destroyed.
  if (DefaultFont) DefaultFont->OnChange = nullptr;
  // The text goes with the field: read back from a window being destroyed
  // it would be written into that window once more, and a rich edit takes
  // most of a minute to replace a megabyte.
  if (RichEdit) RichEdit->KeepText = false;
}

// Reports a change by the user and drops the refusal message with it; changes made during a load
// are ignored. GuardStreamIn calls this itself after clearing FLoading, so a stream from outside
// counts as an edit.
void TGrid_RichEdit::TextChanged() {
  if (FLoading) return;
  FEditedSinceLoad = true;
  if (FRefused && MessageLabel) MessageLabel->SetVisible(false);
  FieldChanged(this, rcText);
}

void TGrid_RichEdit::Resize() {
  TPanel::Resize();
  // The base class can resize the panel during construction, before the ruler and the edit exist.
  if (!RichEdit || !Ruler) return;
  // The edit fills what is left below the tool bar and ruler: a field of 300 by 200 gives it 298
  // by 155 at (2, 44). Small fields stop at zero instead of going negative.
  RichEdit->SetBounds(2, 44, std::max(0, Width() - 2), std::max(0, Height() - 1 - 44));
  int32_t W = Width();
  // Without word wrap the text can be wider than the field. The ruler then takes the width of the
  // scroll range, which also lets MouseMoveTo drag markers that far.
  if (!GetWordWrap() && RichEdit->WindowHandle()) {
    SCROLLINFO S{sizeof S, SIF_RANGE, 0, 0, 0, 0, 0};
    if (GetScrollInfo(RichEdit->WindowHandle(), SB_HORZ, &S) && S.nMax > S.nMin)
      W = std::max(W, S.nMax - S.nMin);
  }
  Ruler->SetWidth(W);
  SyncFormatRect();
  SelectionStateChanged();
}

bool TGrid_RichEdit::GetWordWrap() const {
  return RichEdit && RichEdit->WordWrap();
}

// Sets the state without reporting a change, so loading can use it too; WordWrapClick adds the
// report. The guard keeps WordWrapClick from acting while the button is set from code.
void TGrid_RichEdit::SetWordWrap(bool Value) {
  WordWrapGuard = 1;
  BtnWordWrap->SetDown(Value);
  BtnWordWrap->ImageIndex = Value ? 6 : 7;
  BtnWordWrap->Invalidate();
  for (TToolButton_Bar* B : {BtnLeft, BtnCenter, BtnRight}) B->SetEnabled(Value);
  RichEdit->SetWordWrap(Value);
  RichEdit->SetScrollBars(Value ? ssVertical : ssBoth);
  SyncScroll();
  Ruler->Invalidate();
  WordWrapGuard = 0;
}

void TGrid_RichEdit::WordWrapClick() {
  if (WordWrapGuard) return;
  SetWordWrap(BtnWordWrap->Down());
  FieldChanged(this, rcWordWrap);
}

void TGrid_RichEdit::SyncScroll() {
  HWND H = RichEdit->WindowHandle();
  if (!H) return;
  SCROLLINFO S{sizeof S, SIF_POS, 0, 0, 0, 0, 0};
  GetScrollInfo(H, SB_HORZ, &S);
  // Wrapped text does not scroll sideways, so the ruler goes back to 0 whatever the bar says.
  Ruler->SetScrollOffset(GetWordWrap() ? 0 : S.nPos);
}

// Takes over the edit's text rectangle and moves the right indent with its right edge: if the edge
// goes from 290 to 340, an indent at 270 becomes 320 and still lies 20 inside. An unchanged
// rectangle returns early and saves a repaint.
void TGrid_RichEdit::SyncFormatRect() {
  if (!RichEdit->WindowHandle()) return;
  const RECT R = RichEdit->FormatRect();
  const RECT Old = Ruler->FormatRect;
  if (std::memcmp(&R, &Old, sizeof R) == 0) return;
  if (R.right != Old.right)
    Ruler->RightIndent = Clamp32(int64_t(Ruler->RightIndent) + (int64_t(R.right) - Old.right));
  Ruler->FormatRect = R;
  Ruler->Invalidate();
}

// Brings the selected paragraph's format to the ruler in pixels. It runs on each selection change,
// so a format equal to the last one is dropped before anything is repainted.
void TGrid_RichEdit::ReadParagraph() {
  PARAFORMAT P;
  if (!RichEdit->GetParagraph(P)) return;
  P.dxStartIndent = TwipsToPixels(P.dxStartIndent, true);
  P.dxRightIndent = TwipsToPixels(P.dxRightIndent, true);
  P.dxOffset = TwipsToPixels(P.dxOffset, true);
  // The upper byte of a tab entry holds its alignment and leader, so only the low 24 bits are a
  // position. Unused entries are zeroed, or leftovers in them would make equal formats compare as
  // different.
  for (int32_t I = 0; I < MAX_TAB_STOPS; ++I)
    P.rgxTabs[I] = I < P.cTabCount ? TwipsToPixels(P.rgxTabs[I] & 0x00FFFFFF, true) : 0;
  if (std::memcmp(&P, &LastParagraph, sizeof P) == 0) return;
  LastParagraph = P;
  LoadParagraph(P);
  Ruler->WidestMarker = Ruler->ComputeWidest();
  Ruler->Invalidate();
}

void TGrid_RichEdit::LoadParagraph(const PARAFORMAT& P) {
  TRulersPanel& R = *Ruler;
  R.FirstIndent = R.LeftIndent = R.FormatRect.left;
  R.RightIndent = R.FormatRect.right;
  if (P.dwMask & PFM_STARTINDENT) {
    R.FirstIndent = Clamp32(int64_t(R.FirstIndent) + P.dxStartIndent);
    R.LeftIndent = Clamp32(int64_t(R.LeftIndent) + P.dxStartIndent);
  }
  if (P.dwMask & PFM_OFFSET) R.LeftIndent = Clamp32(int64_t(R.LeftIndent) + P.dxOffset);
  if (P.dwMask & PFM_RIGHTINDENT) R.RightIndent = Clamp32(int64_t(R.RightIndent) - P.dxRightIndent);
  if (P.dwMask & PFM_TABSTOPS) {
    // Never more than the ruler holds, whatever the edit reports.
    R.TabCount = std::clamp<int32_t>(P.cTabCount, 0, TRulersPanel::MaxTabs);
    for (int32_t I = 0; I < R.TabCount; ++I) R.Tabs[I] = P.rgxTabs[I];
  }
}

void TGrid_RichEdit::ApplyParagraph(int32_t Kind) {
  PARAFORMAT P;
  std::memset(&P, 0, sizeof P);
  P.cbSize = sizeof P;
  const TRulersPanel& R = *Ruler;
  switch (Kind) {
  case rdRightIndent:
    P.dwMask = PFM_RIGHTINDENT;
    P.dxRightIndent = PixelsToTwips(Clamp32(int64_t(R.FormatRect.right) - R.RightIndent), true);
    break;
  case rdLeftIndent:
  case rdFirstIndent:
    // Both values are sent for either marker because the offset counts from the first line: moving
    // the first line alone would shift the other lines too.
    P.dwMask = PFM_STARTINDENT | PFM_OFFSET;
    P.dxStartIndent = PixelsToTwips(Clamp32(int64_t(R.FirstIndent) - R.FormatRect.left), true);
    P.dxOffset = PixelsToTwips(Clamp32(int64_t(R.LeftIndent) - R.FirstIndent), true);
    break;
  case rdTab:
    P.dwMask = PFM_TABSTOPS;
    P.cTabCount = static_cast<SHORT>(std::clamp<int32_t>(R.TabCount, 0, MAX_TAB_STOPS));
    for (int32_t I = 0; I < P.cTabCount; ++I) P.rgxTabs[I] = PixelsToTwips(R.Tabs[I], true);
    break;
  default: return;
  }
  RichEdit->SetParagraph(P);
  const int32_t W = Ruler->ComputeWidest();
  if (W != Ruler->WidestMarker) {
    Ruler->WidestMarker = W;
    Ruler->Invalidate();
  }
}

// Refreshes the scroll position, buttons and ruler from the current selection.
void TGrid_RichEdit::SelectionStateChanged() {
  if (!RichEdit->WindowHandle()) return;
  SyncScroll();
  PARAFORMAT P;
  RichEdit->GetParagraph(P);
  BtnLeft->SetDown(P.wAlignment == PFA_LEFT);
  BtnRight->SetDown(P.wAlignment == PFA_RIGHT);
  BtnCenter->SetDown(P.wAlignment == PFA_CENTER);
  // Must come before ReadParagraph, which measures the indents from the ruler's copy of this
  // rectangle.
  SyncFormatRect();
  ReadParagraph();
  CHARFORMAT2A C;
  RichEdit->GetSelAttributes(C);
  BtnBold->SetDown(C.dwEffects & CFE_BOLD);
  BtnItalic->SetDown(C.dwEffects & CFE_ITALIC);
  BtnUnderline->SetDown(C.dwEffects & CFE_UNDERLINE);
}

// Gives the selected paragraphs zero indents and left alignment. The tab bit with a count of zero
// removes their own tab stops.
void TGrid_RichEdit::ResetParagraph() {
  PARAFORMAT P;
  std::memset(&P, 0, sizeof P);
  P.cbSize = sizeof P;
  P.dwMask = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS;
  P.wAlignment = PFA_LEFT;
  RichEdit->SetParagraph(P);
}

// An empty text brings no paragraph format of its own, so its one paragraph is reset. The explicit
// refresh is needed because LoadText keeps the edit's notifications off while it fills the edit.
void TGrid_RichEdit::AfterLoad() {
  if (RichEdit->WindowHandle() && GetWindowTextLengthA(RichEdit->WindowHandle()) == 0)
    ResetParagraph();
  RichEdit->SetSel(0, 0);
  SelectionStateChanged();
}

namespace {

// The cookie is the std::string to append to. Returning 0 lets the edit go on writing.
DWORD CALLBACK CollectStreamOut(DWORD_PTR C, LPBYTE B, LONG N, LONG* Done) {
  if (N > 0) reinterpret_cast<std::string*>(C)->append(reinterpret_cast<char*>(B), size_t(N));
  *Done = N > 0 ? N : 0;
  return 0;
}

// Whether this system's rich edit writes a paragraph's offset under \li
// and its first-line start under \fi (some do): asked once, of a hidden
// edit, by writing a paragraph with a known left indent.
bool WriterSwapsIndents() {
  // The answer is kept for the life of the program, also the false given when the hidden edit
  // cannot be created.
  static const bool Swaps = [] {
    LoadLibraryA("riched20.dll");
    HWND H = CreateWindowExA(0, "RichEdit20A", "", WS_POPUP | ES_MULTILINE, 0, 0, 0, 0, nullptr,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!H) return false;
    SetWindowTextA(H, "x");
    SendMessageA(H, EM_SETSEL, 0, -1);
    PARAFORMAT P{};
    P.cbSize = sizeof P;
    P.dwMask = PFM_STARTINDENT | PFM_OFFSET;
    P.dxStartIndent = 450;
    SendMessageA(H, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&P));
    std::string Out;
    EDITSTREAM S{reinterpret_cast<DWORD_PTR>(&Out), 0, CollectStreamOut};
    SendMessageA(H, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&S));
    DestroyWindow(H);
    // With a start of 450 and no offset, an ordinary writer puts 450 under \li. One that swaps
    // puts the offset, 0, there and 450 under \fi, so both signs are required.
    return Out.find("\\li450") == std::string::npos && Out.find("\\fi450") != std::string::npos;
  }();
  return Swaps;
}

} // namespace

Str TGrid_RichEdit::StoredText() {
  // The stored text is read by other programs (the installer, other rich
  // edits): its indents must mean what they meant here.
  const Str Rtf = RichEdit->Rtf();
  return WriterSwapsIndents() ? RtfFixSwappedIndents(Rtf) : Rtf;
}

// Both callers hold FLoading while this fills the edit, so the plain text shown is not taken for
// the user's change.
void TGrid_RichEdit::ShowRefused(const Str& Text, TRtfScanResult Result) {
  // Control bytes as "?"; and the edit lays a line out in time that grows
  // faster than its length (a run of 100,000 braces never ends), so long
  // lines are broken for showing.
  const std::string_view Head = Text.View().substr(0, MaxRefusedShown);
  std::string Plain;
  Plain.reserve(Head.size() + Head.size() / 64);
  size_t Run = 0;
  for (char C : Head) {
    const auto U = static_cast<unsigned char>(C);
    if (C == '\n') {
      Run = 0;
    } else if (++Run > MaxShownLine) {
      // The 201st byte of a line opens a new one and counts as its first, so 450 bytes without a
      // newline appear as lines of 200, 200 and 50.
      Plain += "\r\n";
      Run = 1;
    }
    Plain += (U < 0x20 && C != '\r' && C != '\n' && C != '\t') ? '?' : C;
  }
  // Streamed as plain text, so the edit shows any RTF control words instead of interpreting them.
  RichEdit->StreamIn(Plain.data(), Plain.size(), SF_TEXT);
  FRefused = true;
  FMessage = Str(RtfScanMessage(Result));
  if (static_cast<size_t>(Text.Length()) > MaxRefusedShown)
    FMessage += Str(" Only its first 64 KB are shown.");
  FMessage += Str(" It is shown as plain text.");
  MessageLabel->SetCaption(FMessage);
  MessageLabel->SetVisible(true);
}

// Replaces the whole content. The steps are ordered: a new window if the old one held text,
// notifications off, fill, clear the modified flag and undo, notifications on again, then a
// refresh of the ruler and buttons.
void TGrid_RichEdit::LoadText(const Str& Text) {
  FLoading = true;
  FRefused = false;
  FEditedSinceLoad = false;
  FMessage = Str();
  MessageLabel->SetVisible(false);
  HWND H = RichEdit->Handle();
  if (H && GetWindowTextLengthA(H) > 0) {
    // A rich edit deletes a long text in time that grows with the square
    // of its length (under Wine a megabyte took most of a minute, also as
    // part of a stream-in over it), while a new window fills as fast as
    // a first one: the old window goes with its text. Its default
    // character format (the property's font) is the window's, kept here.
    CHARFORMAT2A Def{};
    Def.cbSize = sizeof Def;
    SendMessageA(H, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&Def));
    // The focus goes with the old window, so it is noted here and given to the new one.
    const bool Focused = GetFocus() == H;
    RichEdit->RenewWindow();
    H = RichEdit->Handle();
    SendMessageA(H, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&Def));
    if (Focused) ::SetFocus(H);
  }
  // No notifications while loading: the text is not the user's change.
  const LRESULT Mask = H ? SendMessageA(H, EM_SETEVENTMASK, 0, 0) : 0;
  const std::string_view V = Text.View();
  // Only text that begins with the RTF signature is scanned and parsed; anything else, an empty
  // text included, goes in as plain text.
  if (V.substr(0, 5) == "{\\rtf") {
    const TRtfScanResult R = RtfPreScan(Text);
    if (R == TRtfScanResult::Ok)
      RichEdit->SetRtf(Text);
    else
      ShowRefused(Text, R);
  } else {
    RichEdit->StreamIn(V.data(), V.size(), SF_TEXT);
  }
  RichEdit->Perform(EM_SETMODIFY, 0, 0);
  // Undo never reaches back past a loaded text.
  RichEdit->Perform(EM_EMPTYUNDOBUFFER, 0, 0);
  if (H) SendMessageA(H, EM_SETEVENTMASK, 0, Mask);
  FLoading = false;
  AfterLoad();
}

// Returns false to let the edit handle the message itself: for the field's own loads, for plain
// text and for a stream without a callback. True means the stream has been read and its content
// already put in.
bool TGrid_RichEdit::GuardStreamIn(TMessage& M) {
  if (FLoading || !(M.WParam & SF_RTF)) return false;
  // Someone else's stream (a file loaded into the edit): read it whole,
  // within the scan's size limit, and let only accepted RTF through.
  auto* S = reinterpret_cast<EDITSTREAM*>(M.LParam);
  if (!S || !S->pfnCallback) return false;
  const TRtfScanLimits Limits;
  std::string Bytes;
  char Buffer[4096];
  for (;;) {
    LONG Got = 0;
    if (S->pfnCallback(S->dwCookie, reinterpret_cast<LPBYTE>(Buffer), sizeof Buffer, &Got) != 0)
      break;
    if (Got <= 0) break;
    // The count comes from the caller's callback, so it is limited to what the buffer holds.
    Bytes.append(Buffer, static_cast<size_t>(std::min<LONG>(Got, sizeof Buffer)));
    // Stops just past the limit, so the excess held is less than one buffer and the scan still
    // sees that the text is too long.
    if (static_cast<int64_t>(Bytes.size()) > Limits.MaxSize) break;
  }
  const TRtfScanResult R = RtfPreScan(Bytes.data(), Bytes.size(), Limits);
  // The StreamIn below sends EM_STREAMIN to this same edit. With FLoading set it passes the guard;
  // otherwise it would come back here without end.
  FLoading = true;
  if (R == TRtfScanResult::Ok) {
    // The caller's own flags are passed on, so a stream meant for the selection replaces just
    // that.
    RichEdit->StreamIn(Bytes.data(), Bytes.size(), static_cast<uint32_t>(M.WParam));
  } else {
    ShowRefused(Str(std::string_view(Bytes)), R);
  }
  FLoading = false;
  S->dwError = 0;
  M.Result = 0;
  TextChanged();
  return true;
}

void TGrid_RichEdit::LoadFromFileClick() {
  // The rich edit is the target of the text import, whatever has the focus.
  auto Saved = ControlServices.FocusedEdit;
  TRichEditSub* Edit = RichEdit;
  ControlServices.FocusedEdit = [Edit]() -> TWinControl* { return Edit; };
  bool Loaded = false;
  // The hook is shared with other controls, so it is put back after an exception as well.
  try {
    Loaded = ImportTextIntoEdit(false, false, 0);
  } catch (...) {
    ControlServices.FocusedEdit = Saved;
    throw;
  }
  ControlServices.FocusedEdit = Saved;
  if (Loaded) AfterLoad();
}

void TGrid_RichEdit::AlignClick(WORD Alignment) {
  PARAFORMAT P;
  std::memset(&P, 0, sizeof P);
  P.cbSize = sizeof P;
  // Only the alignment bit is set, so indents and tab stops stay as they are.
  P.dwMask = PFM_ALIGNMENT;
  P.wAlignment = Alignment;
  RichEdit->SetParagraph(P);
}

// With a selection the chosen font goes to that text alone. Without one it becomes the field's
// default font, which is reported as a part of its own to be stored.
void TGrid_RichEdit::FontClick() {
  std::unique_ptr<TFontDialog> Own;
  TFontDialog* Dialog = ControlServices.FontDialog;
  if (!Dialog) {
    Own = std::make_unique<TFontDialog>(nullptr);
    Dialog = Own.get();
  }
  CHARFORMAT2A C;
  RichEdit->GetSelAttributes(C);
  // Starts from the default font and lays the selection's attributes over it, so the dialog opens
  // with the font in use at the caret.
  Dialog->Font.Assign(*DefaultFont);
  TRichEdit::CharFormatToFont(C, Dialog->Font);
  if (!Dialog->Execute()) return;
  TRichEdit::FontToCharFormat(Dialog->Font, C);
  NoSelection = RichEdit->SelLength() == 0;
  if (!NoSelection) {
    RichEdit->SetSelAttributes(C);
    return;
  }
  RichEdit->SetDefAttributes(C);
  DefaultFont->Assign(Dialog->Font);
  FieldChanged(this, rcDefaultFont);
}

// The button has already changed its state when this runs. The mask names one style, so with Bold
// released it is the bold bit with effect 0, which removes bold and leaves italic and underline
// alone.
void TGrid_RichEdit::StyleClick(TToolButton_Bar* Button, DWORD Effect) {
  CHARFORMAT2A C;
  std::memset(&C, 0, sizeof C);
  C.cbSize = sizeof C;
  C.dwMask = Effect == CFE_BOLD ? CFM_BOLD : Effect == CFE_ITALIC ? CFM_ITALIC : CFM_UNDERLINE;
  C.dwEffects = Button->Down() ? Effect : 0;
  if (RichEdit->SelLength() > 0)
    RichEdit->SetSelAttributes(C);
  else
    RichEdit->SetDefAttributes(C);
}

void TGrid_RichEdit::ResetFormatClick() {
  if (!MsgAskYesNo(Str("Text formats reset"),
                   Str("The command will remove all the current|nfont and paragraph formats "
                       "from the text.|nDo you want to continue ?")))
    return;
  CHARFORMAT2A Def;
  TRichEdit::FontToCharFormat(*DefaultFont, Def);
  RichEdit->SetDefAttributes(Def);
  // Both resets act on the selection, so the whole text is selected for them and the user's
  // selection is put back after. Hiding it meanwhile keeps this from showing.
  const int32_t Start = RichEdit->SelStart(), Length = RichEdit->SelLength();
  RichEdit->HideSelection(true);
  RichEdit->SelectAll();
  ResetParagraph();
  RichEdit->SetSelAttributes(Def);
  RichEdit->SetSel(Start, Length);
  RichEdit->HideSelection(false);
  if (RichEdit->CanFocus()) RichEdit->SetFocus();
  FieldChanged(this, rcFormatsReset);
}

// ======================================================================
// Binding routines and registration
// ======================================================================

namespace {

// The pointer must have been a TControl when it became void, since it is cast back to exactly that
// type. Another kind of control gives null, and the binding routines then do nothing.
TGrid_RichEdit* FieldOf(void* C) {
  return dynamic_cast<TGrid_RichEdit*>(static_cast<TControl*>(C));
}

const Str WordWrapSubKey("WORDWRAP");

void LoadRichEdit(void* C, TCellKeyBinding& B) {
  TGrid_RichEdit* F = FieldOf(C);
  if (!F) return;
  const Str Section = BindingSection(B), Key = BindingKey(B);
  // The form font first, then the property's own font.
  LoadKeyFont(*F->DefaultFont, Section, Key, fsFormFontFirst, Str());
  // Also sets the window's default character format, which LoadText below carries over if it has
  // to renew the window.
  if (HWND H = F->RichEdit->Handle()) {
    CHARFORMAT2A Def;
    TRichEdit::FontToCharFormat(*F->DefaultFont, Def);
    SendMessageA(H, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&Def));
  }
  // A missing entry counts as 1, so word wrap is on unless it was stored as off.
  F->SetWordWrap(GetInfoVisualSubKeyInt(Section, Key, WordWrapSubKey, 1) != 0);
  F->LoadText(ReadLanguageText(F, B));
  // What was loaded is what is stored: parts of an earlier text are not
  // written again unless this one changes.
  if (B.Cell) {
    if (!(B.Cell->State & csStorePending)) B.Cell->State &= ~0xF;
  } else {
    F->PendingParts = 0;
  }
}

// Works in two phases. Without frCommit it only notes the changed parts in the cell's state, or in
// the field if there is no cell, and marks the project modified; with frCommit it writes the noted
// parts.
void StoreRichEdit(void* C, TCellKeyBinding& B, int32_t Request) {
  TGrid_RichEdit* F = FieldOf(C);
  if (!F) return;
  int32_t& State = B.Cell ? B.Cell->State : F->PendingParts;
  if (!(Request & frCommit)) {
    int32_t Kind = Request & 0xF;
    if (Kind & rcFormatsReset) {
      // A reset only matters over a font change still to be stored.
      Kind &= ~rcFormatsReset;
      // A reset replaces a pending font change: the font bit is cleared and the reset bit noted.
      // With no font change pending the reset is dropped, and if nothing else was requested the
      // routine returns without marking anything.
      if (State & rcDefaultFont) {
        State &= ~rcDefaultFont;
        Kind |= rcFormatsReset;
      }
    }
    // A later font change in turn cancels a noted reset.
    if (Kind & rcDefaultFont) State &= ~rcFormatsReset;
    if (!Kind) return;
    State |= Kind | csStorePending;
    MarkProjectModified();
    return;
  }
  // Only the pending bit is cleared on a commit. The part bits stay until LoadRichEdit clears
  // them, so another commit before that writes the same parts again.
  const int32_t Parts = State & 0xF;
  State &= ~csStorePending;
  const Str Section = BindingSection(B), Key = BindingKey(B);
  if ((Parts & rcText) && F->TextStorable()) WriteLanguageText(F, B, F->StoredText());
  // Word wrap and font are stored under the key, so without one only the text can be written.
  if (Key.Empty()) return;
  if (Parts & rcWordWrap)
    SetInfoVisualSubKeyInt(Section, Key, WordWrapSubKey, F->GetWordWrap() ? 1 : 0);
  if (Parts & (rcDefaultFont | rcFormatsReset)) {
    // The stored specification is read first and then changed, not built from nothing.
    Str Spec = ReadInfoVisualKey(Section, Key);
    if (Parts & rcDefaultFont)
      FontToSpec(*F->DefaultFont, Spec);
    else
      ClearFontSpecAll(Spec);
    SetInfoVisualKey(Section, Key, Spec);
  }
}

TControl* MakeRichEdit(TComponent* Owner) {
  return new TGrid_RichEdit(Owner);
}

} // namespace

// Must run before fields of this kind can be created, loaded or stored through the registered
// routines.
void RegisterRichEditClasses() {
  RegisterGridControlClass(TGridControlKind::TGrid_RichEdit, MakeRichEdit);
  RegisterGridLoadRoutine(TGridLoadRoutine::LoadRichEdit, LoadRichEdit);
  RegisterGridStoreRoutine(TGridStoreRoutine::StoreRichEdit, StoreRichEdit);
  // The edit inside a rich-text field is the one its menus act on.
  ControlServices.InnerEdit = [](TControl* C) -> TWinControl* {
    if (auto* F = dynamic_cast<TGrid_RichEdit*>(C)) return F->RichEdit;
    return nullptr;
  };
}
