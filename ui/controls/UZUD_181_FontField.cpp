/*
 * Shows the font stored for a grid cell and lets the user set it, clear it or change its charset.
 * Each action writes to the installer texts first, and the display is then rebuilt by reading them
 * back. Refresh runs UpdateDisplay and then fills the charset list, which depends on the
 * FontStored flag that UpdateDisplay has just set. ChangeLock, raised by RefreshSilently, keeps
 * the same path from reporting a change during a load. Without a binding there is no key to read
 * or write, so these steps return early.
 */
#include "ui/controls/UZUD_181_FontField.h"

#include <memory>

#include "fonts/FontUtEx.h"
#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_Utils_fontsvcl.h"
#include "ui/vcl/Dialogs.h"
#include "ui/vcl/Forms.h"

namespace {

constexpr TColor GreyText = static_cast<TColor>(0x808080);

struct TFontKey {
  Str Section, Key, Language;
};

// The section, the visual key and the language the field edits; false
// without a binding.
bool FieldFontKey(TGrid_FontCtrl* Field, TFontKey& K) {
  TCellKeyBinding* B = ControlKeyBinding(Field);
  if (!B) return false;
  K.Section = BindingSection(*B);
  K.Key = BindingKey(*B);
  K.Language = GetControlLanguage(Field);
  return true;
}

} // namespace

COLORREF ChooseFontForKey(const Str& Section, const Str& Key, const Str& Language, uint32_t Flags) {
  // Filled only when the services offer no dialog. It is declared outside the if so that the
  // dialog lives until its colour is read at the end.
  std::unique_ptr<TFontDialog> Own;
  TFontDialog* Dialog = ControlServices.FontDialog;
  if (!Dialog) {
    Own = std::make_unique<TFontDialog>(nullptr);
    Dialog = Own.get();
  }
  const Str VKey = MakeVisualKey(Key);
  LoadKeyFontFallback(Dialog->Font, Section, VKey, Flags, Language);
  if (Dialog->Execute()) {
    // The colour needs a second write: the text is read back after the font has been stored, gets
    // FGCLR and is stored whole. Reading it before this call would put the old font back over the
    // new one.
    StoreFontToKey(Dialog->Font, Section, VKey, Flags, Language);
    // The dialog's colour is part of the choice.
    Str Spec = ReadInfoText(Section, VKey, Language);
    Str Hex;
    ColorToHex(static_cast<int32_t>(ColorToRGB(Dialog->Font.Color())), Hex);
    WriteIniTopKey(Spec, Str("FGCLR"), Hex);
    SetInfoText(Section, VKey, Language, Spec);
  }
  return ColorToRGB(Dialog->Font.Color());
}

TGrid_FontCtrl::TGrid_FontCtrl(TComponent* AOwner) : TPanel(AOwner) {
  ShowCaption = false;
  SetBounds(-1000, -1000, 300, 75);
  Hide();
  if (auto* W = dynamic_cast<TWinControl*>(AOwner)) SetParent(W);
  SetColor(clWhite);
  SetFlatPanel(this);

  Sample = new TPanel(this);
  Sample->SetParent(this);
  SetFlatPanel(Sample);
  Sample->SetBounds(50, 0, 97, 56);
  Sample->SetBorderStyle(bsSingle);
  Sample->SetColor(clWhite);
  Sample->SetParentFont(false);
  Sample->SetCaption(Str("ABC123"));
  Sample->SetVisible(true);

  Description = new TLabel(this);
  Description->SetParent(this);
  SetStandardFont(Description);
  Description->SetAutoSize(false);
  Description->SetCaption(Str("Test"));
  Description->SetBounds(153, 2, 145, 71);
  Description->SetVisible(true);

  CharsetCombo = new TComboBox_Plain(this);
  CharsetCombo->SetParent(this);
  CharsetCombo->SetBounds(47, 56, 102, 16);
  CharsetCombo->SetParentFont(false);
  // A TColor holds blue, green and red from the high byte down, so 0x006400 is a dark green and
  // the 0x000080 of the main kind is a dark red.
  CharsetCombo->Font().SetColor(static_cast<TColor>(0x006400));
  CharsetCombo->SetVisible(true);
  CharsetCombo->OnChange = [this](TObject*) { CharsetChosen(); };

  SetButton = new TGrid_BitBtn(this, "Set font", "BTNSET", 16);
  SetButton->SetParent(this);
  SetButton->SetBounds(0, 0, 48, 36);
  SetButton->SetCaption(Str("MMSet"));
  SetButton->SetVisible(true);
  SetButton->OnClick = [this](TObject*) { SetFontClick(); };

  ClearButton = new TGrid_BitBtn(this, "Clear font settings", "BTNCLEAR", 16);
  ClearButton->SetParent(this);
  ClearButton->SetBounds(0, 36, 48, 20);
  ClearButton->SetCaption(Str("MMClear"));
  ClearButton->SetVisible(true);
  ClearButton->SetEnabled(false);
  ClearButton->OnClick = [this](TObject*) { ClearFontClick(); };

  CharsetLabel = new TLabel(this);
  CharsetLabel->SetParent(this);
  SetStandardFont(CharsetLabel);
  CharsetLabel->SetAutoSize(false);
  CharsetLabel->SetCaption(Str("Charset:"));
  CharsetLabel->Font().SetStyle(fsItalicStyle);
  CharsetLabel->Alignment = taRightJustify;
  CharsetLabel->SetBounds(0, 59, 47, 16);
  CharsetLabel->SetVisible(true);
}

TGrid_FontCtrl_Main::TGrid_FontCtrl_Main(TComponent* AOwner) : TGrid_FontCtrl(AOwner) {
  CharsetCombo->Font().SetColor(static_cast<TColor>(0x000080)); // maroon
  MainKind = 1;
}

// The constructor sets the panel's bounds before it makes Description, hence the null test. The
// label takes what is left of the width: 300 - 153 = 147, and 0 for a panel narrower than 153.
void TGrid_FontCtrl::Resize() {
  TPanel::Resize();
  if (Description) Description->SetWidth(std::max(Width() - Description->Left(), 0));
}

// The info is kept even while a stored font is shown, because UpdateDisplay falls back to it once
// that font is cleared. An empty name or a size of 0 or less leaves the sample's own value in
// place.
void TGrid_FontCtrl::SetDefaultFont(const TFontNameCharsetInfo& Info) {
  DefaultFontInfo = Info;
  if (FontStored) return;
  TFont& F = Sample->Font();
  if (!Info.Name.Empty()) F.SetName(Info.Name);
  F.SetCharset(static_cast<uint8_t>(Info.Charset & 0xFF));
  if (Info.Size > 0) F.SetSize(Info.Size);
  F.SetStyle(static_cast<TFontStyles>(Info.Style & 0xF));
  Str Text;
  FormatFontDescription(F, Str("Name: %s\r\nFull name: %s\r\nSize: %d\r\nStyle: %s"), Text);
  Description->SetCaption(Text);
  Str Lines;
  GetFaceCharsetLines(F.Name(), Lines);
  CharsetCombo->Items().SetText(Lines);
  Str Name;
  CharsetName(static_cast<uint8_t>(Info.Charset & 0xFF), Name);
  TrimBlanks(Name);
  const int32_t At = CharsetCombo->Items().IndexOf(Name);
  CharsetCombo->SetItemIndex(At < 0 ? 0 : At);
}

void TGrid_FontCtrl::UpdateDisplay() {
  TFontKey K;
  if (!FieldFontKey(this, K)) return;
  NoLanguage = K.Language.Empty() ? 1 : 0;
  if (MainKind) {
    ClearButton->SetVisible(!NoLanguage);
    // Without a language the set button also covers the place of the hidden clear button: 36 + 20
    // = 56.
    SetButton->SetHeight(NoLanguage ? 56 : 36);
  }
  // ReadVisualKey takes the plain key, while the routines that store or clear take the result of
  // MakeVisualKey.
  const Str Spec = ReadVisualKey(PrjInfoText, K.Section, K.Key, K.Language);
  // The face alone decides: a text that still has a colour or a size but no FNT counts as no
  // stored font.
  FontStored = ReadIniTopKey(Spec, Str("FNT")).Empty() ? 0 : 1;
  TFont& F = Sample->Font();
  if (FontStored) {
    // The description starts from the sample's present font, so the grey of the unstored look is
    // replaced before the stored text is applied.
    F.SetColor(clBlack);
    TFontDescription D;
    FontToDescription(F, D);
    FontFromVisualText(D, Spec);
    DescriptionToFont(D, F);
    // Set again on each pass, so that a complement chosen for an earlier colour does not stay.
    Sample->SetColor(clWhite);
  } else {
    const TFontNameCharsetInfo& I = DefaultFontInfo;
    if (!I.Name.Empty()) F.SetName(I.Name);
    F.SetCharset(static_cast<uint8_t>(I.Charset & 0xFF));
    if (I.Size > 0) F.SetSize(I.Size);
    F.SetStyle(static_cast<TFontStyles>(I.Style & 0xF));
    F.SetColor(GreyText);
    Str Lines;
    GetFaceCharsetLines(F.Name(), Lines);
    CharsetCombo->Items().SetText(Lines);
    Str Name;
    CharsetName(static_cast<uint8_t>(I.Charset & 0xFF), Name);
    TrimBlanks(Name);
    const int32_t At = CharsetCombo->Items().IndexOf(Name);
    CharsetCombo->SetItemIndex(At < 0 ? 0 : At);
    Sample->SetColor(clSilver);
  }
  Description->SetParentFont(false);
  Description->Font().SetColor(FontStored ? clBlack : GreyText);
  // A text colour equal to the background would hide the sample.
  const COLORREF Back = ColorToRGB(Sample->Color());
  // Flipping all 24 bits gives a different colour for any background: white text on white turns
  // the panel to 0xFFFFFF ^ 0xFFFFFF = 0, black.
  if (Back == ColorToRGB(F.Color())) Sample->SetColor(static_cast<TColor>(Back ^ 0xFFFFFF));
  Str Text;
  FormatFontDescription(F, Str("Name: %s\r\nFull name: %s\r\nSize: %d\r\nStyle: %s"), Text);
  Description->SetCaption(Text);
  CharsetCombo->SetEnabled(CharsetCombo->Items().Count() > 0 && FontStored);
  ClearButton->SetEnabled(FontStored);
  CharsetLabel->SetParentFont(false);
  CharsetLabel->Font().SetColor(FontStored ? clBlack : GreyText);
  Sample->Invalidate();
  // The text box of the field's group shows its text in the sample's
  // charset.
  if (TControl* Edit = FindFontCellEdit(this)) Edit->Font().SetCharset(F.Charset());
  if (ChangeLock == 0) FieldChanged(this, 0);
}

// UpdateDisplay must come first because it sets FontStored. For a stored font it leaves the
// charset list alone, so the list is filled here and the combo's enabled state is worked out again
// from the new count.
void TGrid_FontCtrl::Refresh() {
  UpdateDisplay();
  TFontKey K;
  if (!FontStored || !FieldFontKey(this, K)) return;
  FillCharsetCombo(K.Section, MakeVisualKey(K.Key), K.Language, CharsetCombo);
  if (CharsetCombo->ItemIndex() < 0 && CharsetCombo->Items().Count() > 0)
    CharsetCombo->SetItemIndex(0);
  CharsetCombo->SetEnabled(CharsetCombo->Items().Count() > 0 && FontStored);
}

// The lock is a counter, so nested calls work. It is lowered on an exception too; left raised, it
// would mute change reports and make CharsetChosen ignore the user.
void TGrid_FontCtrl::RefreshSilently() {
  ++ChangeLock;
  try {
    Refresh();
  } catch (...) {
    --ChangeLock;
    throw;
  }
  --ChangeLock;
}

void TGrid_FontCtrl::SetFontClick() {
  TFontKey K;
  if (!FieldFontKey(this, K)) return;
  // The plain key is passed because ChooseFontForKey builds the visual key itself. Its result does
  // not tell OK from Cancel, so the refresh follows both.
  ChooseFontForKey(K.Section, K.Key, K.Language, 0);
  Refresh();
}

void TGrid_FontCtrl::ClearFontClick() {
  TFontKey K;
  if (!FieldFontKey(this, K)) return;
  ClearFontKeys(K.Section, MakeVisualKey(K.Key), K.Language);
  Refresh();
}

void TGrid_FontCtrl::CharsetChosen() {
  if (ChangeLock > 0) return;
  TFontKey K;
  if (!FieldFontKey(this, K)) return;
  StoreCharsetFromCombo(K.Section, MakeVisualKey(K.Key), K.Language, CharsetCombo);
  // The combo already shows the choice, so the display is updated without the refill that Refresh
  // would do.
  UpdateDisplay();
}

bool SetFontFieldInfo(TControl* Control, const TFontNameCharsetInfo& Info) {
  auto* F = dynamic_cast<TGrid_FontCtrl*>(Control);
  if (F) F->SetDefaultFont(Info);
  return F != nullptr;
}

// The answer is read from the sample, so it is the default font while none is stored. Info is left
// untouched when the result is false.
bool GetFontFieldInfo(TControl* Control, TFontNameCharsetInfo& Info) {
  auto* F = dynamic_cast<TGrid_FontCtrl*>(Control);
  if (!F || !F->Sample) return false;
  TFont& S = F->Sample->Font();
  Info = TFontNameCharsetInfo();
  Info.Charset = S.Charset();
  Info.Name = S.Name();
  Info.Size = S.Size();
  Info.Style = static_cast<int32_t>(S.Style() & 0xF);
  return true;
}
