/*
 * Holds the one record of fonts, glyphs, dialogs and callbacks that the controls read, and fills
 * it with working defaults. ResetControlServices builds those defaults and has to run before a
 * control relies on the fonts or glyph strip, which are null in a freshly constructed record. The
 * dialog getters and the panel resize handler consult the record on each call, so a value stored
 * later takes effect at once.
 */
#include "ui/controls/UZUD_181_ControlServices.h"

#include <algorithm>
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
  // A null DC marks the strip as not yet made, so a failed creation is tried again on the next
  // call.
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

// The folder of this program file, without a trailing separator.
Str ProgramFileFolder() {
  char Path[MAX_PATH + 1] = {};
  const DWORD N = GetModuleFileNameA(nullptr, Path, MAX_PATH);
  // A result of MAX_PATH means the path was cut short, so it counts as a failure and gives an
  // empty folder.
  if (N == 0 || N >= MAX_PATH) return Str();
  std::string_view V(Path, N);
  const size_t Sep = V.find_last_of("\\/");
  // "C:\App\b.exe" has its last separator at index 6 and gives "C:\App"; a file in a drive's root
  // gives just "C:".
  return Sep == std::string_view::npos ? Str() : Str(V.substr(0, Sep));
}

} // namespace

TOpenDialog* MainOpenFilesDlg() {
  static TWeak<TOpenDialog> Own;
  // The record's dialog wins even after one was made here. With neither that nor an Application to
  // own a new one, the result is null.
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

// A panel with a properties splitter: once the builder has started, no
// bottom panel is left taller than the panel less 80 pixels; then the
// panel's own resize handler.
void LimitBottomPanels(TWinControl* Panel) {
  if (!Panel) return;
  // A panel 300 high allows 220: a bottom panel of 250 is cut to 220 and one of 200 stays. At 80
  // or less the limit is 0.
  const int32_t Max = std::max(Panel->Height() - 80, 0);
  for (int32_t I = 0; I < Panel->ControlCount(); ++I)
    if (auto* C = dynamic_cast<TCustomPanel*>(Panel->Controls(I)))
      if (C->Align() == alBottom && C->Height() > Max) C->SetHeight(Max);
}

void LimitBottomPanelsOnResize(TObject* Sender) {
  auto* P = dynamic_cast<TCustomPanel*>(Sender);
  if (!P) return;
  // Limiting comes first, so the panel's own handler already sees the reduced heights.
  if (ControlServices.StartupDone) LimitBottomPanels(P);
  if (P->SavedOnResize) {
    // The call goes through a local copy, so the handler may replace SavedOnResize while it runs.
    TNotifyEvent H = P->SavedOnResize;
    H(P);
  }
}

void ResetControlServices() {
  // The statics own the fonts and the record only borrows them. Another reset frees the previous
  // set, so font pointers copied out of the record don't survive it.
  static std::unique_ptr<TFont> Selected, NotSelected, Standard, Small;
  Selected = DefaultFont(true, -11);
  NotSelected = DefaultFont(false, -11);
  Standard = DefaultFont(false, -11);
  Small = DefaultFont(false, -9);
  TControlServices& S = ControlServices;
  // This clears every callback, folder and dialog pointer set so far, so the defaults must be
  // assigned after it.
  S = TControlServices();
  S.LblFontTabSelected = Selected.get();
  S.LblFontTabNotSelected = NotSelected.get();
  S.StandardTextFont = Standard.get();
  S.SmallTextFont = Small.get();
  S.SmallGlyphStrip = &DefaultGlyphs();
  S.LimitBottomPanelsOnResize = LimitBottomPanelsOnResize;
  S.SetFormFontHeight = [](TForm* Form) { ::SetFormFontHeight(Form); };
  S.ProgramFolder = ProgramFileFolder();
  // Path fields take their cell caption as the file-dialog spec.
  S.SetSpecialCaption = SetPathFieldCaption;
}
