/*
 * Runs a modal dialog that pairs a screen font with one of the character sets GDI can realise it
 * in. RunEnvironmentCharsetDialog drives it: create, preselect the stored pair, show, read back,
 * free. The setter and getters work on the one dialog held in FormCharsets, so they have to run
 * between creation and freeing; without a dialog the setter does nothing and the getters give an
 * empty font and 0. The list of sets depends on the font combo and is rebuilt by FillCharsets
 * whenever the font changes.
 */
#include "ui/main/preferences/UZUD_181_Charsets.h"

#include <windows.h>

#include <cstring>

#include "fonts/FontUtEx.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"

TWeak<TFormCharsets> FormCharsets;
TComboBox* CharsetsFontCombo = nullptr;

// Creates a small font for each table entry and reads back what GDI really selected, because font
// creation succeeds with a substitute when the face or set is missing.
std::vector<Str> SupportedCharsetNames(const Str& Face) {
  std::vector<Str> Names;
  // LF_FACESIZE is 32 and includes the closing zero: a name of 31 bytes passes, one of 32 gives an
  // empty list.
  if (Face.Empty() || Face.View().size() >= LF_FACESIZE) return Names;
  HDC DC = GetDC(nullptr);
  for (const TCharsetNameEntry& E : CharsetNameEntries) {
    LOGFONTA L{};
    L.lfHeight = -11;
    L.lfCharSet = E.Value;
    // The copy brings no closing zero; the zeroed L supplies it, which holds only because of the
    // length check above.
    std::memcpy(L.lfFaceName, Face.View().data(), Face.View().size());
    HFONT F = CreateFontIndirectA(&L);
    if (!F) continue;
    HGDIOBJ Old = SelectObject(DC, F);
    char Got[LF_FACESIZE] = {};
    GetTextFaceA(DC, LF_FACESIZE, Got);
    TEXTMETRICA M{};
    GetTextMetricsA(DC, &M);
    // The font must leave the DC before it is deleted: GDI does not delete an object that is still
    // selected.
    SelectObject(DC, Old);
    DeleteObject(F);
    // DEFAULT stands for the system's own set: it is kept when the face is.
    const bool SetKept = E.Value == DEFAULT_CHARSET || M.tmCharSet == E.Value;
    // Both must hold: a substitute face can carry the wanted set, and the wanted face can come
    // back with another set.
    if (lstrcmpiA(Got, Face.c_str()) == 0 && SetKept) {
      Str N;
      CharsetName(E.Value, N);
      Names.push_back(N);
    }
  }
  ReleaseDC(nullptr, DC);
  return Names;
}

TFormCharsets::TFormCharsets(TComponent* AOwner) : TForm(AOwner) {
  FormCharsets = this;
  Name = Str("FormCharsets");
  SetCaption(Str("Environment font name & charset"));
  SetBorderStyle(bsDialog);
  SetBorderIcons(biSystemMenu);
  Position = poScreenCenter;
  KeyPreview = true;
  Font().SetName(Str("Tahoma"));
  Font().SetHeight(ScaleByScreenFactor(-11));

  PanelBottom = new TPanel(this);
  PanelBottom->Name = Str("PanelBottom");
  PanelBottom->SetParent(this);
  PanelBottom->ShowCaption = false;
  PanelBottom->SetBevelOuter(bvNone);
  PanelBottom->SetHeight(33);
  PanelBottom->SetAlign(alBottom);
  PnlMain = new TPanel(this);
  PnlMain->Name = Str("PnlMain");
  PnlMain->SetParent(this);
  PnlMain->ShowCaption = false;
  PnlMain->SetColor(clBtnFace);
  PnlMain->SetAlign(alClient);

  const int32_t CapW = ScaleByScreenFactor(80);
  LbFont = new TLabel(this);
  LbFont->SetParent(PnlMain);
  LbFont->SetCaption(Str("Font name"));
  LbFont->SetBounds(8, 10, CapW, 14);
  CBFontName = new TComboBox(this);
  CBFontName->Name = Str("CBFontName");
  CBFontName->SetParent(PnlMain);
  CBFontName->SetStyle(csDropDownList);
  CBFontName->SetBounds(CapW + 8, 6, 150, 20);
  CBFontName->TabStop = true;
  CBFontName->DropDownCount = 16;
  if (Screen) CBFontName->Items().Assign(Screen->Fonts());
  CBFontName->OnChange = [this](TObject*) { FillCharsets(); };
  CharsetsFontCombo = CBFontName;

  LbSets = new TLabel(this);
  LbSets->SetParent(PnlMain);
  LbSets->SetAutoSize(false);
  LbSets->WordWrap = true;
  LbSets->SetCaption(Str("Supported\r\ncharacter sets"));
  LbSets->SetBounds(8, 36, CapW, 30);
  LBCharsets = new TListBox(this);
  LBCharsets->Name = Str("LBCharsets");
  LBCharsets->SetParent(PnlMain);
  LBCharsets->SetBorderStyle(bsNone);
  LBCharsets->SetColor(0xDFFFFF);
  LBCharsets->SetBounds(CapW + 8, 34, 150, 67);
  LBCharsets->TabStop = true;
  // A double click below the last row, with nothing selected, must not accept the dialog.
  LBCharsets->OnDblClick = [this](TObject*) {
    if (LBCharsets->ItemIndex() >= 0) SetModalResult(mrOk);
  };

  BtnOk = new TButton(this);
  BtnOk->Name = Str("BtnOk");
  BtnOk->SetParent(PanelBottom);
  BtnOk->SetCaption(Str("&Ok"));
  BtnOk->ModalResult = mrOk;
  BtnOk->TabStop = true;
  BtnCancel = new TButton(this);
  BtnCancel->Name = Str("BtnCancel");
  BtnCancel->SetParent(PanelBottom);
  BtnCancel->SetCaption(Str("&Cancel"));
  BtnCancel->ModalResult = mrCancel;
  BtnCancel->Cancel = true;
  BtnCancel->TabStop = true;

  // With CapW 80 the client is 246 wide and 140 high: Ok starts at 86, Cancel at 166, ending 5
  // short of the right edge.
  const int32_t W = CapW + 8 + 150 + 8;
  SetClientSize(W, 107 + 33);
  BtnOk->SetBounds(W - 160, 4, 75, 25);
  BtnCancel->SetBounds(W - 80, 4, 75, 25);

  OnKeyDown = [this](TObject*, WORD& Key, TShiftState) {
    if (Key == VK_RETURN)
      SetModalResult(mrOk);
    else if (Key == VK_ESCAPE)
      SetModalResult(mrCancel);
    else
      return;
    Key = 0;
  };
  SetActiveControl(CBFontName);
  DoCreate();
}

TFormCharsets::~TFormCharsets() {
  // The font row's combo goes with the dialog: nobody may reach it later.
  if (CharsetsFontCombo == CBFontName) CharsetsFontCombo = nullptr;
  if (FormCharsets.Get() == this) FormCharsets = nullptr;
}

// Clearing comes first, so with no font selected the list ends up empty instead of showing the
// previous font's sets.
void TFormCharsets::FillCharsets() {
  LBCharsets->Items().Clear();
  const int32_t I = CBFontName->ItemIndex();
  if (I < 0) return;
  for (const Str& N : SupportedCharsetNames(CBFontName->Items()[I])) LBCharsets->Items().Add(N);
}

// Gives null while a dialog lives or without an Application; otherwise Application owns the form
// until FreeCharsetsDialog.
TFormCharsets* CreateCharsetsDialog() {
  CharsetsFontCombo = nullptr;
  if (FormCharsets || !Application) return nullptr;
  return new TFormCharsets(Application);
}

void FreeCharsetsDialog() {
  TFormCharsets* F = FormCharsets.Get();
  FormCharsets = nullptr;
  CharsetsFontCombo = nullptr;
  if (F) FreeComponent(F);
}

// The font is selected before the sets are filled, since they depend on it. A font not in the
// combo leaves its selection as it was.
void SetCharsetsDialogChoice(const Str& FontName, int32_t Charset) {
  TFormCharsets* F = FormCharsets.Get();
  if (!F) return;
  const int32_t I = F->CBFontName->Items().IndexOf(FontName);
  if (I >= 0) F->CBFontName->SetItemIndex(I);
  F->FillCharsets();
  Str Name;
  CharsetName(Charset, Name);
  int32_t J = Name.Empty() ? -1 : F->LBCharsets->Items().IndexOf(Name);
  // A set the font lacks falls back to DEFAULT; if that is missing too, J stays negative and no
  // row is selected.
  if (J < 0) J = F->LBCharsets->Items().IndexOf(Str("DEFAULT"));
  F->LBCharsets->SetItemIndex(J);
}

void GetCharsetsDialogFont(Str& FontName) {
  FontName = Str();
  TFormCharsets* F = FormCharsets.Get();
  if (!F) return;
  const int32_t I = F->CBFontName->ItemIndex();
  if (I >= 0) FontName = F->CBFontName->Items()[I];
}

// The result 0 also stands for no dialog and for no selected row, so callers cannot tell these
// apart.
int32_t GetCharsetsDialogCharset() {
  TFormCharsets* F = FormCharsets.Get();
  if (!F) return 0;
  const int32_t I = F->LBCharsets->ItemIndex();
  return I < 0 ? 0 : CharsetByName(F->LBCharsets->Items()[I]);
}

bool RunEnvironmentCharsetDialog(const Str& FallbackFont) {
  Str Font;
  GetEnvironmentFont(Font);
  if (Font.Empty()) Font = FallbackFont;
  TFormCharsets* F = CreateCharsetsDialog();
  if (!F) return false;
  SetCharsetsDialogChoice(Font, GetEnvironmentCharset());
  const bool Ok = F->ShowModal() == mrOk;
  if (Ok) {
    Str Chosen;
    // The choice is read while the form still exists. With no font selected the character set is
    // stored but the font setting stays.
    GetCharsetsDialogFont(Chosen);
    SetEnvironmentCharset(GetCharsetsDialogCharset());
    if (!Chosen.Empty()) SetEnvironmentFont(Chosen);
  }
  FreeCharsetsDialog();
  return Ok;
}
