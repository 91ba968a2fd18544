/*
 * Gives the property grid's small helper controls their constructors and their painting. The
 * constructors set size, colour and bevels and park the control off screen, and the Paint methods
 * then draw directly on the control's canvas. Pictures, the header band and the small text font
 * come from ControlServices, and each is tested before use, so a control still paints without
 * them. The edges square holds no value itself: it reads and flips bits in the binding found for
 * it, then repaints and reports the change.
 */
#include "ui/controls/UZUD_181_GridDecor.h"

#include "ui/controls/UZUD_181_KeyObjs.h"

#include <algorithm>

#include "fonts/DCTxtOut.h"
#include "gfx/Dcout.h"
#include "gfx/GraphUt.h"

namespace {

// Colours are in COLORREF order, blue in the high byte, so 0x000080 is a dark red.
constexpr uint32_t Maroon = 0x000080, SilverC = 0xC0C0C0;

// The size is passed on unchanged, because the grid's layout later reads Width and Height from the
// control.
void HideUntilPlaced(TControl* C) {
  C->SetVisible(false);
  C->SetBounds(-1000, -1000, C->Width(), C->Height());
}

// The 7 x 6 arrow head pointing down, its left edge at X, its tip at Bottom.
void DrawArrowHead(HDC DC, int32_t X, int32_t Bottom, uint32_t Colour) {
  static const int32_t Widths[6] = {7, 7, 5, 3, 1, 1};
  for (int32_t Row = 0; Row < 6; ++Row) {
    const int32_t W = Widths[Row];
    // Centres each strip in the 7 pixel width: row 3 is 3 wide, so it starts at X + 2.
    const int32_t L = X + (7 - W) / 2;
    RECT R{L, Bottom - 6 + Row, L + W, Bottom - 5 + Row};
    FillRectColor(DC, R, Colour);
  }
}

} // namespace

// ---- Lines ----

TGrid_ArrowLine::TGrid_ArrowLine(TComponent* AOwner) : TPaintBox(AOwner) {
  SetWidth(10);
  // Paint takes the disabled state as its cue for silver, so the line is maroon only after it has
  // been enabled.
  SetEnabled(false);
  HideUntilPlaced(this);
}

void TGrid_ArrowLine::SetVStart(int32_t Value) {
  if (FVStart == Value) return;
  FVStart = Value;
  Invalidate();
}

void TGrid_ArrowLine::Paint() {
  ++Paints;
  HDC DC = Canvas().Handle;
  const RECT C = ClientRect();
  const int32_t Off = HOffset ? HOffset : C.right / 2;
  // The last 5 pixels are left for the arrow head, whose tip then ends on the client area's bottom
  // (R.bottom + 5).
  const RECT R{C.left + Off, C.top + FVStart, C.right, C.bottom - 5};
  // With the default start of 30, a control of 35 pixels or less has no room for the line and
  // draws nothing.
  if (R.top >= R.bottom) return;
  const uint32_t Colour = Enabled() ? Maroon : SilverC;
  DrawLineColor(DC, R.left, R.top, R.left, R.bottom, Colour);
  DrawLineColor(DC, R.left, R.top, R.right, R.top, Colour);
  DrawArrowHead(DC, R.left - 4, R.bottom + 5, Colour);
}

TGrid_HLine::TGrid_HLine(TComponent* AOwner) : TPaintBox(AOwner) {
  SetBounds(0, 0, 10, 17);
  HideUntilPlaced(this);
}

void TGrid_HLine::Paint() {
  HDC DC = Canvas().Handle;
  const RECT R = ClientRect();
  const uint32_t C = ColorToRGB(LineColor);
  // Right and bottom lines are drawn one pixel inside, since the far edges of a client rectangle
  // lie outside it.
  if (EdgeBits & 1) DrawLineColor(DC, R.left, R.top, R.left, R.bottom, C);
  if (EdgeBits & 2) DrawLineColor(DC, R.left, R.top, R.right, R.top, C);
  if (EdgeBits & 4) DrawLineColor(DC, R.right - 1, R.top, R.right - 1, R.bottom, C);
  if (EdgeBits & 8) DrawLineColor(DC, R.left, R.bottom - 1, R.right, R.bottom - 1, C);
}

// ---- Switch buttons ----

TSwitchSpeedButton::TSwitchSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner) {
  // A group number of its own, together with AllowAllUp, lets a single button stay down and come
  // up again. The mask keeps the number from turning negative.
  GroupIndex = static_cast<int32_t>(Id() & 0x7FFFFFFF);
  AllowAllUp = true;
  NumGlyphs = 4;
  Margin = -1;
  Hint = "Expand/compress line";
  SetBounds(0, 0, 15, 15);
  HideUntilPlaced(this);
}

TSwitchSpeedButton::~TSwitchSpeedButton() {
  FreeBmpFrame(GlyphPicture);
}

// The flags are set before the inherited handling runs, so they are current if that handling
// repaints. Leaving the button clears the press as well: no button-up message need arrive here
// after the mouse has gone.
void TSwitchSpeedButton::WndProc(TMessage& M) {
  switch (M.Msg) {
  case WM_LBUTTONDOWN: PressedFlag = true; break;
  case WM_LBUTTONUP: PressedFlag = false; break;
  case CM_MOUSEENTER: Hover = true; break;
  case CM_MOUSELEAVE:
    Hover = false;
    PressedFlag = false;
    break;
  // Paint covers the whole face, so erasing first would only add flicker.
  case WM_ERASEBKGND: M.Result = 1; return; // never erased
  default: break;
  }
  TSpeedButton::WndProc(M);
}

void TSwitchSpeedButton::Paint() {
  HDC DC = Canvas().Handle;
  RECT R = ClientRect();
  static const TFrame3DLayer Up[] = {{1, 0xFFFFFF, 0x808080, 15}};
  static const TFrame3DLayer Pressed[] = {{1, 0x808080, 0xFFFFFF, 15}};
  // Swapping the light and dark edge colours is what makes the button look pushed in.
  const TFrame3DLayers Layers{1, PressedFlag ? Pressed : Up};
  Frame3DLayers(DC, R, Layers);
  FillRectColor(DC, R, ColorToRGB(BackColor));
  if (GlyphPicture.Colour.DC) {
    // The picture is a strip of 13 pixel images, so offset 39 is the fourth, shown while the
    // button is down.
    const int32_t X = Down() ? 39 : 0;
    BitBlt(DC, R.left, R.top, 13, 13, GlyphPicture.Colour.DC, X, 0, SRCCOPY);
  }
}

TSwitchSpeedButton_Extract::TSwitchSpeedButton_Extract(TComponent* AOwner)
    : TSwitchSpeedButton(AOwner) {
  if (ControlServices.LoadPicture) ControlServices.LoadPicture("BTNSWITCHEXTRACT", GlyphPicture);
}

TSwitchSpeedButton_Expand::TSwitchSpeedButton_Expand(TComponent* AOwner)
    : TSwitchSpeedButton(AOwner) {
  if (ControlServices.LoadPicture) ControlServices.LoadPicture("BTNSWITCHEXPAND", GlyphPicture);
}

// ---- Panels ----

TGrid_StdPanel::TGrid_StdPanel(TComponent* AOwner) : TPanel(AOwner) {
  ShowCaption = false;
}

// Derived constructors run after this one, so a border or colour they set replaces the one set
// here.
TGrid_PlainPanel::TGrid_PlainPanel(TComponent* AOwner) : TGrid_StdPanel(AOwner) {
  SetBounds(0, 0, 100, ScaleByScreenFactor(16));
  SetCaption(Str());
  SetBevelInner(bvNone);
  SetBevelOuter(bvNone);
  SetBorderStyle(bsNone);
  Ctl3D = false;
  ParentCtl3D = false;
  SetColor(clWhite);
  HideUntilPlaced(this);
}

TGrid_PlainPanel_GroupTypesColor::TGrid_PlainPanel_GroupTypesColor(TComponent* AOwner)
    : TGrid_PlainPanel_Border(AOwner) {
  // Undoes the single border that the base class constructor has just set.
  SetBorderStyle(bsNone);
  // Detached from the parent's font first, so the name and size set next belong to this panel
  // alone.
  SetParentFont(false);
  Font().SetName("Tahoma");
  Font().SetSize(8);
  SetColor(0xFFF8F0);
}

void TGrid_PlainPanel_BottomBorderSilver::Paint() {
  HDC DC = Canvas().Handle;
  const RECT R = ClientRect();
  FillRectColor(DC, R, 0xFFFFFF);
  DrawLineColor(DC, R.left, R.bottom - 1, R.right, R.bottom - 1, SilverC);
}

TGrid_PlainPanel_TabPaint::TGrid_PlainPanel_TabPaint(TComponent* AOwner)
    : TGrid_PlainPanel(AOwner) {
  SetHeight(19);
}

// Draws into a memory bitmap and copies it over in one step. If no bitmap could be made, the same
// calls draw straight on the control.
void TGrid_PlainPanel_TabPaint::Paint() {
  HDC Target = Canvas().Handle;
  const RECT C = ClientRect();
  if (C.right <= 0 || C.bottom <= 0) return;
  TMemBitmap B{};
  CreateMemBitmap(Target, C.right, C.bottom, 0, nullptr, 0, B, BmpPresets[0]);
  HDC DC = B.DC ? B.DC : Target;
  FillRectColor(DC, C, ColorToRGB(Color()));
  Str Text = Caption();
  // Selected before the text is fitted and measured, since both use the font in the DC.
  HGDIOBJ Old = SelectObject(DC, Font().Handle());
  RECT Area{4, 2, C.right - 4, C.bottom};
  if (FitCaption) FitTextToWidth(Text, Area.right - Area.left, 0, DC);
  SIZE Ext{};
  GetTextExtent(Text, DC, Ext);
  // The band hugs the text: a caption 60 pixels wide gives a band from 0 to 68, cut at the
  // client's right edge.
  RECT Band{Area.left - 4, 0, std::min<LONG>(Area.left + Ext.cx + 4, C.right), C.bottom};
  if (ControlServices.DrawListHeaderBand)
    ControlServices.DrawListHeaderBand(DC, BandKind, clNone, Band);
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, 0xFFFFFF);
  DrawTextA(DC, Text.c_str(), Text.Length(), &Area, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP);
  // The font must be out of the DC before the bitmap and its DC are freed.
  SelectObject(DC, Old);
  if (B.DC) {
    BitBlt(Target, 0, 0, C.right, C.bottom, B.DC, 0, 0, SRCCOPY);
    FreeMemBitmap(B);
  }
}

TGrid_InfoText::TGrid_InfoText(TComponent* AOwner) : TPanel(AOwner) {
  ShowCaption = false;
  SetBevelOuter(bvNone);
  SetColor(clWhite);
  HideUntilPlaced(this);
}

void TGrid_InfoText::Paint() {
  HDC DC = Canvas().Handle;
  RECT R = ClientRect();
  FillRectColor(DC, R, 0xDEFFFF);
  DrawLineColor(DC, R.left, R.top, R.right, R.top, 0);
  // Falls back to the panel's own font while no shared small font is set.
  TFont* F = ControlServices.SmallTextFont;
  HGDIOBJ Old = SelectObject(DC, F ? F->Handle() : Font().Handle());
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, 0);
  RECT T{R.left + 4, R.top + 2, R.right - 4, R.bottom - 2};
  DrawTextA(DC, Caption().c_str(), Caption().Length(), &T, DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(DC, Old);
}

// ---- Edges editor ----

TGrid_Borders::TGrid_Borders(TComponent* AOwner) : TPanel(AOwner) {
  ShowCaption = false;
  SetBevelOuter(bvNone);
  SetBounds(0, 0, 34, 34);
  SetColor(clWhite);
  HideUntilPlaced(this);
}

// Reads the binding on each call; a control without one counts as having no edges.
int32_t TGrid_Borders::Value() {
  TCellKeyBinding* B = ControlKeyBinding(this);
  return B ? B->Scratch : 0;
}

void TGrid_Borders::Paint() {
  HDC DC = Canvas().Handle;
  RECT R = ClientRect();
  FrameRectColor(DC, R, 1, 1, 0, 15);
  FillRectColor(DC, R, 0xFFFFFF);
  const RECT Sq{4, 4, 30, 30};
  DrawDottedFrame(DC, Sq, 1, 1, SilverC, 15, R2_COPYPEN);
  const int32_t V = Value();
  // The bars are 5 pixels thick and overlap in the corners. A value of 5 fills the left and right
  // ones.
  if (V & 1) FillRectColor(DC, RECT{Sq.left, Sq.top, Sq.left + 5, Sq.bottom}, Maroon);
  if (V & 2) FillRectColor(DC, RECT{Sq.left, Sq.top, Sq.right, Sq.top + 5}, Maroon);
  if (V & 4) FillRectColor(DC, RECT{Sq.right - 5, Sq.top, Sq.right, Sq.bottom}, Maroon);
  if (V & 8) FillRectColor(DC, RECT{Sq.left, Sq.bottom - 5, Sq.right, Sq.bottom}, Maroon);
}

void TGrid_Borders::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TPanel::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  const RECT Sq{4, 4, 30, 30};
  const uint32_t Edges = HitTestFrame(POINT{X, Y}, Sq, 10, 0, 1) & 15;
  TCellKeyBinding* B = ControlKeyBinding(this);
  // A click away from the edges, or on a control without a binding, changes and reports nothing.
  if (!Edges || !B) return;
  // Toggles only the edges hit: 3 (left and top) with a hit on top (2) becomes 1. This comes
  // before the repaint, which reads the value from Scratch again.
  B->Scratch ^= static_cast<int32_t>(Edges);
  Invalidate();
  FieldChanged(this, 0);
}
