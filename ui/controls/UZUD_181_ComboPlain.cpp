/*
 * Draws a combo box with its own painters and cuts its frame away with a window region. The setup
 * functions install the draw and measure handlers; WndProc notes for each draw message whether the
 * closed field or a list row is being painted, and the painters read that note. CreateParams and
 * CreateWnd apply the stored style and field height, so both survive a recreated window. An
 * optional prefix handler can draw ahead of the text and shift its start.
 */
#include "ui/controls/UZUD_181_ComboPlain.h"

#include "fonts/DCTxtOut.h"
#include "gfx/Dcout.h"
#include "gfx/GraphUt.h"

TComboBox_Plain::TComboBox_Plain(TComponent* AOwner) : TComboBox(AOwner) {
  SetStyle(csOwnerDrawVariable);
  SetColor(clWhite);
  ExtraTextFlags = 0;
  TextIndent = 0;
}

void TComboBox_Plain::CreateParams(TCreateParams& P) {
  TComboBox::CreateParams(P);
  static const DWORD Plain[] = {0x02, 0x01, 0x03, 0x13, 0x23};
  static const DWORD Editable[] = {0x02, 0x01, 0x03, 0x12, 0x22};
  // Clears the combo type (the low two bits) and the owner-draw bits before setting the new ones.
  // The tables are indexed by Style() and differ in their last two entries: 0x23 is a variable
  // owner-drawn drop-down list, 0x22 the same with an edit field.
  P.Style &= ~static_cast<DWORD>(0x33);
  P.Style |= (EditableOwnerDraw ? Editable : Plain)[Style()];
}

void TComboBox_Plain::CreateWnd() {
  TComboBox::CreateWnd();
  // Item -1 is the closed field. Its height belongs to the window, so it must be sent again
  // whenever the window is created.
  if (FFieldHeight > 0)
    SendMessageA(WindowHandle(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), FFieldHeight);
}

void TComboBox_Plain::SetFieldHeight(int32_t Value) {
  FFieldHeight = Value;
  if (HWND H = WindowHandle(); H && Value > 0)
    SendMessageA(H, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), Value);
}

void TComboBox_Plain::SetEditable(bool B) {
  if (EditableOwnerDraw == static_cast<uint8_t>(B)) return;
  EditableOwnerDraw = B;
  RecreateWnd();
}

void TComboBox_Plain::ClipBorder() {
  if (!ClipBorderOn || !WindowHandle()) return;
  RECT R;
  GetClientRect(WindowHandle(), &R);
  InflateRect(&R, -2, -2);
  // The system owns the region once it is set, so it isn't deleted here. A client area of 100 by
  // 20 leaves 2,2 to 98,18 visible.
  SetWindowRgn(WindowHandle(), CreateRectRgnIndirect(&R), TRUE);
}

void TComboBox_Plain::WndProc(TMessage& M) {
  switch (M.Msg) {
  case WM_SIZE:
  case WM_WINDOWPOSCHANGED: {
    const RECT Before = BoundsRect();
    TComboBox::WndProc(M);
    const RECT After = BoundsRect();
    // SetWindowRgn itself causes a position message; comparing the bounds keeps that from clipping
    // again without end.
    if (!EqualRect(&Before, &After) || M.Msg == WM_SIZE) ClipBorder();
    return;
  }
  case WM_SETCURSOR:
    ::SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    M.Result = 1;
    return;
  case CN_COMMAND:
    if (HIWORD(M.WParam) == CBN_DROPDOWN) ::SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    break;
  case CN_DRAWITEM: {
    auto* D = reinterpret_cast<DRAWITEMSTRUCT*>(M.LParam);
    // Set before the inherited handler runs, because the painters read the flag.
    DrawingEditField = (D->itemState & ODS_COMBOBOXEDIT) ? 1 : 0;
    break;
  }
  default: break;
  }
  TComboBox::WndProc(M);
}

void TComboBox_Plain::DrawPlainItem(int32_t Index, const RECT& ItemRect, UINT State) {
  HDC DC = Canvas().Handle;
  const bool Selected = State & ODS_SELECTED;
  const uint32_t Back = ResolveSysColor(Selected ? clHighlight : Color());
  const uint32_t Text = Selected ? ResolveSysColor(clHighlightText) : 0;
  RECT T = ItemRect;
  // The closed item's rectangle is already inside the frame and only as
  // high as a line: trimming it would cut the text.
  if (!DrawingEditField) {
    T.top += 2;
    T.bottom -= 2;
  }
  const COLORREF OldColour = GetTextColor(DC);
  HGDIOBJ OldFont = nullptr;
  if (DrawingEditField) {
    SetTextColor(DC, ColorToRGB(Font().Color()));
  } else {
    FillRectColor(DC, ItemRect, Back);
    if (ItemFont && *ItemFont) OldFont = SelectObject(DC, *ItemFont);
    SetTextColor(DC, Text);
  }
  if (OnDrawPrefix) {
    // The copy keeps the handler alive if it replaces OnDrawPrefix while running; T goes by
    // reference, so it can move the text.
    TDrawPrefixEvent H = OnDrawPrefix;
    H(this, Index, DrawingEditField != 0, State, T, DC);
  }
  T.left += TextIndent;
  SetBkMode(DC, TRANSPARENT);
  // Index is -1 when nothing is selected; the prefix handler has still run by then.
  if (Index >= 0 && Index < Items().Count())
    DrawTextInRect(DC, 0x101C | ExtraTextFlags, nullptr, T, 0, 0, Items()[Index]);
  SetTextColor(DC, OldColour);
  if (OldFont) SelectObject(DC, OldFont);
}

void TComboBox_Plain::DrawTwoColumnItem(int32_t Index, const RECT& ItemRect, UINT State) {
  HDC DC = Canvas().Handle;
  int32_t L = 0;
  if (OnDrawPrefix) {
    RECT P = ItemRect;
    TDrawPrefixEvent H = OnDrawPrefix;
    H(this, Index, DrawingEditField != 0, State, P, DC);
    L = P.left;
  }
  FillRectColor(DC, ItemRect, 0xFFFFFF);
  const int32_t X = L + DividerPosition;
  if (X < ItemRect.right) {
    RECT Right{X, ItemRect.top, ItemRect.right, ItemRect.bottom};
    FillRectColor(DC, Right, ResolveSysColor(Color()));
    DrawLineColor(DC, X, ItemRect.top, X, ItemRect.bottom, 0xC0C0C0);
  }
  RECT First = ItemRect, Second = ItemRect;
  First.top += 2;
  First.bottom -= 2;
  Second.top += 2;
  Second.bottom -= 2;
  First.left += L + 4;
  First.right = DividerPosition - 2;
  Second.left = DividerPosition + 4;
  if (Index >= 0 && Index < Items().Count() && ControlServices.DrawItemTextParts)
    ControlServices.DrawItemTextParts(DC, Items()[Index], First, clNone, clNone, Second);
}

void TComboBox_Plain::MeasurePlainItem(int32_t, int32_t& Height) {
  Height = ItemHeight();
}

void SetupGridCombo(TComboBox_Plain* C, int32_t Width) {
  C->ClipBorderOn = 1;
  const int32_t S2 = ScaleByScreenFactor(-2);
  // The 1000s cancel out: with a scale factor of 1, Width 100 gives left -1002, width 102 and
  // height 17.
  C->SetBounds(S2 - 1000, S2 - 1000, ScaleByScreenFactor(Width) - 1000 - (S2 - 1000),
               ScaleByScreenFactor(15) - 1000 - (S2 - 1000));
  C->OnDrawItem = [C](TWinControl*, int32_t I, const RECT& R, UINT S) {
    C->DrawPlainItem(I, R, S);
  };
  C->OnMeasureItem = [C](TWinControl*, int32_t I, int32_t& H) { C->MeasurePlainItem(I, H); };
  C->SetStyle(csOwnerDrawVariable);
  C->SetItemHeight(ScaleByScreenFactor(14));
  C->SetParentFont(false);
}

void SetupTwoColumnCombo(TComboBox_Plain* C, int32_t Width) {
  SetupGridCombo(C, Width);
  // This far out the divider lies beyond an ordinary row, so the second column isn't filled until
  // a real position is set.
  C->DividerPosition = ScaleByScreenFactor(10000);
  C->OnDrawItem = [C](TWinControl*, int32_t I, const RECT& R, UINT S) {
    C->DrawTwoColumnItem(I, R, S);
  };
}

TComboBox_Plain* CreateGridCombo(TWinControl* Panel, int32_t Width) {
  auto* C = new TComboBox_Plain(Panel);
  SetupGridCombo(C, Width);
  C->SetParent(Panel);
  return C;
}

TComboBox_Plain* CreateGridCombo100(TWinControl* Panel) {
  return CreateGridCombo(Panel, 100);
}
