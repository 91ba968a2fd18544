// Stand-ins for what the builder binds at start-up, for the unit tests of
// the controls that run without the builder: distinct flat colours a test
// can tell apart, so that a painter's choice shows without the builder's
// pictures.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "gfx/DcBmpUt_bitmap.h"
#include "gfx/Dcout.h"
#include "gfx/GraphUt.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_FontField.h"
#include "ui/vcl/Graphics.h"

namespace ControlServicesTest {

// Field N of a 0x02-separated text, up to a 0x03 that hides the rest.
inline Str TextField(const Str& Text, int32_t N) {
  std::string_view V = Text.View();
  for (int32_t I = 0; I < N; ++I) {
    const size_t P = V.find('\x02');
    if (P == std::string_view::npos) return Str();
    V.remove_prefix(P + 1);
  }
  V = V.substr(0, V.find('\x02'));
  V = V.substr(0, V.find('\x03'));
  return Str(V);
}

// The painters and pictures a test's controls draw with.
inline void InstallStandIns() {
  TControlServices& S = ControlServices;
  // The font fields take a language's default font, as in the builder.
  S.SetFontControlInfo = SetFontFieldInfo;
  S.DrawListHeaderBand = [](HDC DC, int32_t Style, uint32_t Back, const RECT& R) {
    if (Back != clNone) FillRectColor(DC, R, Back);
    // One flat colour per style.
    const uint32_t C =
        Style == 74 ? 0x3060C0 : static_cast<uint32_t>(0x404040 + (Style & 0x3F) * 0x030201);
    RECT B = R;
    B.bottom = std::min<LONG>(B.bottom, B.top + 40);
    FillRectColor(DC, B, C);
  };
  S.DrawItemTextParts = [](HDC DC, const Str& Text, const RECT& First, uint32_t C1, uint32_t C2,
                           const RECT& Second) {
    Str A, B;
    if (Text.View().find('\x02') == std::string_view::npos || TextField(Text, 0).Empty()) {
      std::string_view V = Text.View();
      if (!V.empty() && V[0] == '\x02') V.remove_prefix(1);
      A = Str(V.substr(0, V.find('\x03')));
    } else {
      A = TextField(Text, 0);
      B = TextField(Text, 2);
    }
    SetBkMode(DC, TRANSPARENT);
    const COLORREF Old = GetTextColor(DC);
    SetTextColor(DC, C1 == clNone ? Old : C1);
    RECT R1 = First;
    DrawTextA(DC, A.c_str(), A.Length(), &R1,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SetTextColor(DC, C2 == clNone ? Old : C2);
    RECT R2 = Second;
    DrawTextA(DC, B.c_str(), B.Length(), &R2,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SetTextColor(DC, Old);
  };
  // The rulers' markers: the builder's own strip where the test program
  // carries the builder's pictures (kept for the run).
  static TMemBitmap RulerGlyphs{};
  HINSTANCE Self = GetModuleHandleA(nullptr);
  if (!RulerGlyphs.DC && FindResourceA(Self, "RULERGLYPHS", MAKEINTRESOURCEA(2)))
    LoadResourceBitmap(Self, "RULERGLYPHS", RulerGlyphs);
  if (RulerGlyphs.DC) S.RulerGlyphStrip = &RulerGlyphs;
  S.PaintControlBackground = [](HDC DC, const RECT& R, TControl*) {
    FillRectColor(DC, R, ColorToRGB(clBtnFace));
  };
  // A strip of four 13 x 13 cells (up, then three further states).
  S.LoadPicture = [](const char*, TBmpFrame& Frame) {
    CreateFrameBitmaps(52, 13, Frame);
    if (!Frame.Colour.DC) return;
    for (int32_t I = 0; I < 4; ++I) {
      RECT C{I * 13, 0, I * 13 + 13, 13};
      FillRectColor(Frame.Colour.DC, C, I == 0 ? 0x00C000 : I == 3 ? 0x0000C0 : 0xC0C0C0);
    }
  };
  // "UPDOWN": two 8 x 4 arrows, down at x 0, up at x 8, on magenta; any
  // other name a 32 x 32 tile in a colour of its own name.
  S.LoadNamedPicture = [](const char* Name, TPicture& Picture) {
    const std::string_view N = Name ? Name : "";
    if (N == "UPDOWN") {
      Picture.Bitmap().SetSize(16, 4);
      HDC DC = Picture.Bitmap().DC();
      if (!DC) return;
      RECT All{0, 0, 16, 4};
      FillRectColor(DC, All, 0xFF00FF);
      for (int32_t Row = 0; Row < 4; ++Row) {
        RECT Down{Row, Row, 8 - Row, Row + 1};
        FillRectColor(DC, Down, 0);
        RECT Up{8 + 3 - Row, Row, 8 + 5 + Row, Row + 1};
        FillRectColor(DC, Up, 0);
      }
      Picture.SetTransparentColor(0xFF00FF);
      Picture.Changed();
      return;
    }
    uint32_t Hash = 2166136261u;
    for (char C : N) Hash = (Hash ^ static_cast<uint8_t>(C)) * 16777619u;
    Picture.Bitmap().SetSize(32, 32);
    HDC DC = Picture.Bitmap().DC();
    if (!DC) return;
    RECT All{0, 0, 32, 32};
    FillRectColor(DC, All, 0xFF00FF);
    RECT Tile{3, 3, 29, 29};
    FillRectColor(DC, Tile, (Hash & 0x7F7F7F) | 0x404040);
    Picture.SetTransparentColor(0xFF00FF);
    Picture.Changed();
  };
}

// ResetControlServices, then the stand-ins.
inline void ResetWithStandIns() {
  ResetControlServices();
  InstallStandIns();
}

} // namespace ControlServicesTest
