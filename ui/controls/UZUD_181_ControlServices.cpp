#include "ui/controls/UZUD_181_ControlServices.h"

#include <string>

#include "fonts/DCTxtOut.h"
#include "gfx/DcBmpUt_bitmap.h"
#include "gfx/Dcout.h"
#include "gfx/GraphUt.h"
#include "ui/controls/UZUD_181_FontField.h"
#include "ui/controls/UZUD_181_PathFields.h"
#include "ui/controls/UZUD_181_Utils_fontsvcl.h"
#include "ui/vcl/Dialogs.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"

TControlServices ControlServices;

namespace {

std::unique_ptr<TFont> DefaultFont(bool Bold, int32_t Height) {
  auto F = std::make_unique<TFont>();
  F->SetName("Tahoma");
  F->SetHeight(Height);
  F->SetStyle(Bold ? fsBoldStyle : 0);
  return F;
}

TMemBitmap& DefaultGlyphs() {
  // Eleven-pixel cells: 0 a folded "+" box, 39 an unfolded "-" box.
  static TMemBitmap Strip{};
  if (!Strip.DC) {
    CreateMemBitmap(nullptr, 66, 11, 24, nullptr, 0, Strip, BmpPresets[1]);
    if (Strip.DC) {
      RECT All{0, 0, 66, 11};
      FillRectColor(Strip.DC, All, 0xFFFFFF);
      for (int32_t X : {0, 39}) {
        RECT B{X, 0, X + 11, 11};
        FillRectColor(Strip.DC, B, X == 0 ? 0x808080 : 0x800000);
        RECT H{X + 2, 5, X + 9, 6};
        FillRectColor(Strip.DC, H, 0xFFFFFF);
        if (X == 0) {
          RECT V{X + 5, 2, X + 6, 9};
          FillRectColor(Strip.DC, V, 0xFFFFFF);
        }
      }
    }
  }
  return Strip;
}

// Field N of a 0x02-separated text, up to a 0x03 that hides the rest.
Str TextField(const Str& Text, int32_t N) {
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

// The folder of this program file, without a trailing separator.
Str ProgramFileFolder() {
  char Path[MAX_PATH + 1] = {};
  const DWORD N = GetModuleFileNameA(nullptr, Path, MAX_PATH);
  if (N == 0 || N >= MAX_PATH) return Str();
  std::string_view V(Path, N);
  const size_t Sep = V.find_last_of("\\/");
  return Sep == std::string_view::npos ? Str() : Str(V.substr(0, Sep));
}

} // namespace

TOpenDialog* MainOpenFilesDlg() {
  static TWeak<TOpenDialog> Own;
  if (ControlServices.OpenFilesDlg) return ControlServices.OpenFilesDlg;
  if (!Own && Application) Own = new TOpenDialog(Application);
  return Own.Get();
}

TSaveDialog* MainSaveFileDialog() {
  static TWeak<TSaveDialog> Own;
  if (ControlServices.SaveFileDialog) return ControlServices.SaveFileDialog;
  if (!Own && Application) Own = new TSaveDialog(Application);
  return Own.Get();
}

void ResetControlServices() {
  static std::unique_ptr<TFont> Selected, NotSelected, Standard, Small;
  Selected = DefaultFont(true, -11);
  NotSelected = DefaultFont(false, -11);
  Standard = DefaultFont(false, -11);
  Small = DefaultFont(false, -9);
  TControlServices& S = ControlServices;
  S = TControlServices();
  S.DrawListHeaderBand = [](HDC DC, int32_t Style, uint32_t Back, const RECT& R) {
    if (Back != clNone) FillRectColor(DC, R, Back);
    // Without the builder's band strip: one flat colour per style.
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
  S.PaintControlBackground = [](HDC DC, const RECT& R, TControl*) {
    FillRectColor(DC, R, ColorToRGB(clBtnFace));
  };
  S.LblFontTabSelected = Selected.get();
  S.LblFontTabNotSelected = NotSelected.get();
  S.StandardTextFont = Standard.get();
  S.SmallTextFont = Small.get();
  S.SmallGlyphStrip = &DefaultGlyphs();
  S.LimitBottomPanelsOnResize = [](TObject* Sender) {
    auto* P = dynamic_cast<TCustomPanel*>(Sender);
    if (!P) return;
    if (ControlServices.StartupDone) {
      const int32_t Max = P->Height() - 80;
      for (int32_t I = 0; I < P->ControlCount(); ++I)
        if (auto* C = dynamic_cast<TCustomPanel*>(P->Controls(I)))
          if (C->Align() == alBottom && C->Height() > Max) C->SetHeight(Max);
    }
    if (P->SavedOnResize) {
      TNotifyEvent H = P->SavedOnResize;
      H(P);
    }
  };
  S.LoadPicture = [](const char* Name, TBmpFrame& Frame) {
    // The builder's pictures are not linked in: a strip of four 13 x 13
    // cells (up, then three further states) in distinct colours.
    (void)Name;
    CreateFrameBitmaps(52, 13, Frame);
    if (!Frame.Colour.DC) return;
    for (int32_t I = 0; I < 4; ++I) {
      RECT C{I * 13, 0, I * 13 + 13, 13};
      FillRectColor(Frame.Colour.DC, C, I == 0 ? 0x00C000 : I == 3 ? 0x0000C0 : 0xC0C0C0);
    }
  };
  S.ShowHelpContext = [](int32_t) {};
  S.ShowHelpPopup = [](int32_t) {};
  S.SetFormFontHeight = [](TForm* Form) { ::SetFormFontHeight(Form); };
  S.ProgramFolder = ProgramFileFolder();
  S.SaveOpenSaveFolder = [](const Str&) {};
  S.SaveImpImagesFolder = [](const Str&) {};
  S.SaveImpThemesFolder = [](const Str&) {};
  S.SaveImpGroupsFolder = [](const Str&) {};
  S.SaveImpExpTextFolder = [](const Str&) {};
  S.InstallGridOwnerHandler = [](TDrawGrid*) {};
  S.LoadNamedPicture = [](const char* Name, TPicture& Picture) {
    const std::string_view N = Name ? Name : "";
    // The program's own picture of that name, magenta its transparent
    // colour; a program without it gets the stand-ins below.
    HINSTANCE Module = GetModuleHandleA(nullptr);
    if (Name && FindResourceA(Module, Name, MAKEINTRESOURCEA(2))) {
      TMemBitmap B{};
      if (LoadResourceBitmap(Module, Name, B)) {
        Picture.AssignMemBitmap(B);
        FreeMemBitmap(B);
        Picture.SetTransparentColor(0xFF00FF);
        if (!Picture.Empty()) return;
      }
    }
    if (N == "UPDOWN") {
      // Two 8 x 4 arrows: down at x 0, up at x 8, on magenta.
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
    // Any other picture: a 32 x 32 tile in a colour of its own name.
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
  // Path fields take their cell caption as the file-dialog spec; font
  // fields take a language's default font.
  S.SetSpecialCaption = SetPathFieldCaption;
  S.SetFontControlInfo = [](TControl* Control, const TFontNameCharsetInfo& Info) {
    auto* F = dynamic_cast<TGrid_FontCtrl*>(Control);
    if (F) F->SetDefaultFont(Info);
    return F != nullptr;
  };
}
