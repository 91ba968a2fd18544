/*
 * Draws a tab control into a memory bitmap and copies the result to the given DC in one blit.
 * Strip and page are filled first, then each visible tab is drawn and cut out of the clip region,
 * so that a second fill of the strip leaves the tabs standing. Two lines along the tabs' bottom
 * edge finish the picture.
 */
#include "ui/panels/UZUD_181_TabPaint.h"

#include <algorithm>
#include <string>

#include "fonts/DCTxtOut.h"
#include "gfx/Dcout.h"
#include "gfx/GraphUt.h"

Str TrimTabCaption(const Str& Caption) {
  std::string_view V = Caption.View();
  auto Trim = [&V](char C) {
    while (!V.empty() && V.front() == C) V.remove_prefix(1);
    while (!V.empty() && V.back() == C) V.remove_suffix(1);
  };
  // The order shows in the result: "More ..." becomes "More ", because blanks are not trimmed
  // again after the stops.
  Trim(' ');
  Trim('.');
  return Str(V);
}

void PaintPropTabControl(TPropTabControl* Tab, HDC DC) {
  const RECT C = Tab->ClientRect();
  if (C.right <= 0 || C.bottom <= 0) return;
  TMemBitmap B{};
  CreateMemBitmap(DC, C.right, C.bottom, 0, nullptr, 0, B, BmpPresets[0]);
  if (!B.DC) return;
  HDC M = B.DC;
  const int32_t TabHeight = Tab->TabHeight();
  RECT S = C, P = C;
  S.bottom = TabHeight + 1;
  P.top = TabHeight + 1;
  if (Tab->FrameOption) {
    DrawLineColor(M, S.left, S.top, S.right, S.top, 0);
    S.top += 1;
  }
  const uint32_t Back = ColorToRGB(Tab->Color());
  FillRectColor(M, S, Back);
  FillRectColor(M, P, Back);
  if (TabHeight <= 1) { // hidden strip: nothing reaches the screen
    FreeMemBitmap(B);
    return;
  }
  RECT U{0, 0, 0, 0};
  bool HaveU = false, First = true;
  const int32_t Selected = Tab->TabIndex();
  const bool Focus = Tab->Focused();
  for (int32_t I = 0; I < Tab->Tabs().Count(); ++I) {
    RECT R = Tab->TabRect(I);
    // Skipped before First is cleared, so the two-pixel inset goes to the first tab that is really
    // shown.
    if (R.left < 0) continue;
    if (First) {
      R.left += 2;
      First = false;
    }
    R.right -= 1;
    int32_t Style = Tab->ColorScheme;
    uint32_t TextColour = 0xFFFFFF;
    TFont* F = ControlServices.LblFontTabNotSelected;
    if (I == Selected) {
      Style = 74;
      TextColour = 0x000080;
      F = ControlServices.LblFontTabSelected;
    }
    if (R.left < R.right && R.top < R.bottom) {
      if (!HaveU) {
        U = R;
        HaveU = true;
      } else {
        UnionRect(&U, &U, &R);
      }
      if (ControlServices.DrawListHeaderBand)
        ControlServices.DrawListHeaderBand(M, Style, clNone,
                                           RECT{R.left, R.top, R.right, R.bottom + 1});
      HGDIOBJ Old = SelectObject(M, F ? F->Handle() : Tab->Font().Handle());
      SetTextColor(M, TextColour);
      SetBkMode(M, TRANSPARENT);
      DrawTextInRect(M, 0xA18, nullptr, RECT{R.left + 4, R.top, R.right - 4, R.bottom + 1}, 0, 0,
                     TrimTabCaption(Tab->Tabs()[I]));
      SelectObject(M, Old);
      if (I == Selected && Focus) {
        RECT FR{R.left + 4, R.top + 3, R.right - 4, R.bottom - 2};
        DrawFocusRect(M, &FR);
      }
    }
    // With R.bottom 20 this protects rows up to 18; the strip fill after the loop may overwrite
    // the band from row 19 on.
    ExcludeClipRect(M, R.left, R.top, R.right, R.bottom - 1);
  }
  FillRectColor(M, S, Back);
  SelectClipRgn(M, nullptr);
  // U.bottom is the lowest tab edge: at 20, the line of colour 0 lies on row 19 and the white one
  // on row 20.
  DrawLineColor(M, -1, U.bottom - 1, C.right + 1, U.bottom - 1, 0);
  DrawLineColor(M, -1, U.bottom, C.right + 1, U.bottom, 0xFFFFFF);
  BitBlt(DC, 0, 0, C.right, C.bottom, M, 0, 0, SRCCOPY);
  FreeMemBitmap(B);
}

void InstallTabPainter() {
  ControlServices.PaintTabControl = PaintPropTabControl;
}
