/*
 * Builds the window in which a project's introduction message is edited, and keeps its controls
 * and the project's stored keys in step. LoadIntroDialog fills the controls from the keys,
 * building the window first if needed; after that each change is written back at once by the
 * control's handler, so there is no save step. The Loading flag separates the two directions:
 * while it is set, the handlers store nothing. The appearance settings are packed into one mode
 * number, which StoreParameters writes and LoadIntroDialog takes apart, so both must agree on its
 * bits.
 */
#include "ui/main/preferences/UZUD_181_Intro.h"

#include <windows.h>

#include <memory>

#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/main/form/UZUD_181_FormLast.h"

TIntroDialogHost IntroDialogHost;

namespace {

const Str Section("TEXT_INTRO");
// Holds pointers to controls that the form owns. They are valid only while that form lives, so
// outside callers go through IntroEditor, which checks EditorForm first.
std::unique_ptr<TIntroEditor> Editor;
TWeak<TForm> EditorForm;

// The position in each list is the number stored in the mode, so reordering the names would change
// the meaning of saved projects.
const char* const IconNames[] = {"Info", "Warning"};
const char* const ModeNames[] = {"Label", "Memo"};

// The id of a name, case-blind; an unknown or empty name gives 0.
uint32_t NameId(TComboBox* C, const char* const* Names, size_t Count) {
  const int32_t I = C->ItemIndex();
  // Nothing is selected, for instance after loading a number outside the list; 0 is stored then.
  if (I < 0) return 0;
  const Str Text = C->Items()[I];
  for (size_t K = 0; K < Count; ++K)
    if (lstrcmpiA(Text.c_str(), Names[K]) == 0) return static_cast<uint32_t>(K);
  return 0;
}

// Rebuilds the mode from all controls at every change. Bit 31 means disabled, bit 28 text wrap,
// bits 24 to 27 the mode and bits 16 to 23 the icon. Enabled, wrapped, Memo and Warning give
// 0x10000000 + 0x01000000 + 0x00010000 = 0x11010000.
void StoreParameters() {
  TIntroEditor* E = Editor.get();
  if (!E || E->Loading) return;
  Str Visual = ReadGlobalVisualKey(Section, Str("Text"));
  const uint32_t Old = static_cast<uint32_t>(ReadIniTopKeyInt(Visual, Str("Mode"), 0));
  // The low 16 bits have no control here and are carried over; the upper ones are cleared so that
  // an unchecked option really goes away.
  uint32_t Mode = Old & 0xFFFFu;
  // The bit is set for disabled, so a project without a stored mode, read as 0, counts as enabled.
  if (!E->CBIntroEnabled->Checked()) Mode |= 0x80000000u;
  if (E->CBMemoWrap->Checked()) Mode |= 0x10000000u;
  Mode |= NameId(E->CB_DlgMode, ModeNames, 2) << 24;
  Mode |= NameId(E->CB_DlgIcons, IconNames, 2) << 16;
  WriteIniTopKeyHex(Visual, Str("Mode"), Mode);
  WriteIniTopKeyHex(Visual, Str("WIDTH"), static_cast<uint32_t>(E->SEDlgW->Value()));
  WriteIniTopKeyHex(Visual, Str("HEIGHT"), static_cast<uint32_t>(E->SEDlgH->Value()));
  // The three values are first put into one string and then stored together.
  SetGlobalVisualKey(Section, Str("Text"), Visual);
}

TLabel* RowCaption(TWinControl* P, const char* Text, int32_t Y, int32_t H = 24) {
  auto* L = new TLabel(P->Owner());
  L->SetParent(P);
  L->SetAutoSize(false);
  // Shows an "&" in a caption as it is, instead of underlining the next letter.
  L->ShowAccelChar = false;
  L->Transparent = true;
  L->SetCaption(Str(Text));
  L->SetBounds(6, Y + 4, 150, H - 4);
  return L;
}

TComboBox* NewCombo(TWinControl* P, const char* Name, const char* const* Items, int32_t Y) {
  auto* C = new TComboBox(P->Owner());
  C->Name = Str(Name);
  C->SetParent(P);
  C->SetStyle(csDropDownList);
  C->SetBounds(164, Y + 2, 120, 20);
  C->TabStop = true;
  // The fixed 2 fits both name lists; a longer list would also need new limits in NameId's calls
  // and in LoadIntroDialog.
  for (int I = 0; I < 2; ++I) C->Items().Add(Str(Items[I]));
  // Set after the items are added, so filling the list cannot trigger a store.
  C->OnChange = [](TObject*) { StoreParameters(); };
  return C;
}

TSpinEdit* NewSpin(TWinControl* P, const char* Name, int32_t Y) {
  auto* S = new TSpinEdit(P->Owner());
  S->Name = Str(Name);
  S->SetParent(P);
  S->SetBounds(164, Y + 4, 70, ScaleByScreenFactor(16));
  S->SetRange(0, 1000);
  S->TabStop = true;
  S->OnChange = [S](TObject*) {
    // Text that is not a number yet, such as an emptied field during typing, is not stored.
    if (S->TextIsValue()) StoreParameters();
  };
  return S;
}

} // namespace

// Null once the form is gone, even though the Editor record may still exist.
TIntroEditor* IntroEditor() {
  return EditorForm ? Editor.get() : nullptr;
}

// Creates the controls on the given form, but leaves them without the project's values;
// LoadIntroDialog supplies those.
TIntroEditor* BuildIntroEditor(TForm* Form) {
  if (!Form) return nullptr;
  // A second call for the same form returns the existing editor rather than adding the controls
  // twice.
  if (EditorForm.Get() == Form && Editor) return Editor.get();
  Editor = std::make_unique<TIntroEditor>();
  EditorForm = Form;
  TIntroEditor* E = Editor.get();
  E->Form = Form;
  Form->Font().SetName(Str("Tahoma"));
  Form->Font().SetHeight(ScaleByScreenFactor(-11));

  E->Menu = new TMainMenu(Form);
  E->MI_Edit = new TMenuItem(Form);
  E->MI_Edit->SetCaption(Str("Edit"));
  E->Menu->Items()->Add(E->MI_Edit);
  E->MI_Test = new TMenuItem(Form);
  E->MI_Test->Name = Str("MI_Test");
  E->MI_Test->SetCaption(Str("Test"));
  E->MI_Test->SetShortCut(ShortCut(VK_F7, ssCtrl));
  E->MI_Test->SetEnabled(false);
  E->MI_Test->OnClick = [](TObject*) {
    if (IntroDialogHost.ShowProjectIntro) IntroDialogHost.ShowProjectIntro();
  };
  E->MI_Edit->Add(E->MI_Test);
  auto* Sep = new TMenuItem(Form);
  Sep->SetCaption(Str("-"));
  E->MI_Edit->Add(Sep);
  E->Close1 = new TMenuItem(Form);
  E->Close1->Name = Str("Close1");
  E->Close1->SetCaption(Str("Close"));
  E->Close1->OnClick = [Form](TObject*) { Form->Close(); };
  E->MI_Edit->Add(E->Close1);
  Form->SetMenu(E->Menu);

  auto* P = new TPanel(Form);
  E->Pnl_Grid = P;
  P->Name = Str("Pnl_Grid");
  P->SetParent(Form);
  P->ShowCaption = false;
  P->SetBevelOuter(bvNone);
  P->SetColor(clBtnFace);
  P->SetAlign(alClient);

  // Y is the top of the current row and grows by 24 per row: Enabled at 2, the title at 146, the
  // text at 170. The memo's row takes 91, so Y ends at 261 and the client height is 265.
  int32_t Y = 2;
  RowCaption(P, "Enabled", Y);
  E->CBIntroEnabled = new TCheckBox(Form);
  E->CBIntroEnabled->Name = Str("CBIntroEnabled");
  E->CBIntroEnabled->SetParent(P);
  E->CBIntroEnabled->SetBounds(164, Y + 4, 18, 18);
  E->CBIntroEnabled->TabStop = true;
  E->CBIntroEnabled->OnClick = [](TObject*) { StoreParameters(); };
  Y += 24;
  RowCaption(P, "Appearance - Type", Y);
  E->CB_DlgIcons = NewCombo(P, "CB_DlgIcons", IconNames, Y);
  Y += 24;
  RowCaption(P, "Appearance - Mode", Y);
  E->CB_DlgMode = NewCombo(P, "CB_DlgMode", ModeNames, Y);
  Y += 24;
  RowCaption(P, "Appearance - Text wrap", Y);
  E->CBMemoWrap = new TCheckBox(Form);
  E->CBMemoWrap->Name = Str("CBMemoWrap");
  E->CBMemoWrap->SetParent(P);
  E->CBMemoWrap->SetBounds(164, Y + 4, 18, 18);
  E->CBMemoWrap->TabStop = true;
  E->CBMemoWrap->OnClick = [](TObject*) { StoreParameters(); };
  Y += 24;
  RowCaption(P, "Appearance - Text width", Y);
  E->SEDlgW = NewSpin(P, "SEDlgW", Y);
  Y += 24;
  RowCaption(P, "Appearance - Text height", Y);
  E->SEDlgH = NewSpin(P, "SEDlgH", Y);
  Y += 24;
  RowCaption(P, "Message - Title", Y);
  E->E_Intro_Title = new TEdit(Form);
  E->E_Intro_Title->Name = Str("E_Intro_Title");
  E->E_Intro_Title->SetParent(P);
  E->E_Intro_Title->SetBounds(164, Y + 3, 200, 18);
  E->E_Intro_Title->TabStop = true;
  E->E_Intro_Title->OnChange = [](TObject*) {
    if (Editor && !Editor->Loading)
      SetGlobalKey(Section, Str("Title"), Editor->E_Intro_Title->Caption());
  };
  Y += 24;
  RowCaption(P, "Message - Text", Y);
  E->E_Intro_Text = new TMemo(Form);
  E->E_Intro_Text->Name = Str("E_Intro_Text");
  E->E_Intro_Text->SetParent(P);
  E->E_Intro_Text->SetWordWrap(false);
  E->E_Intro_Text->SetScrollBars(ssBoth);
  E->E_Intro_Text->SetBounds(164, Y + 3, 200, 89);
  E->E_Intro_Text->TabStop = true;
  E->E_Intro_Text->OnChange = [](TObject*) {
    TIntroEditor* Ed = Editor.get();
    if (!Ed) return;
    const Str Text = Ed->E_Intro_Text->Caption();
    // Done before the Loading test, so the Test command follows the text during loading too.
    Ed->MI_Test->SetEnabled(!Text.Empty());
    if (Ed->Loading) return;
    Str Quoted;
    QuoteLineBreaks(Text, Quoted);
    SetGlobalKey(Section, Str("Text"), Quoted);
  };
  Y += 91;
  Form->SetClientSize(370, Y + 4);
  // Lets the form see keys before the focused control does; without it Esc would go to the edit
  // fields.
  Form->KeyPreview = true;
  Form->OnKeyDown = [Form](TObject*, WORD& Key, TShiftState) {
    // Esc closes the editor window; Enter belongs to the text memo.
    if (Key == VK_ESCAPE) {
      // Marks the key as handled, so the focused control does not receive it as well.
      Key = 0;
      Form->Close();
    }
  };
  return E;
}

void LoadIntroDialog() {
  TIntroEditor* E = IntroEditor();
  if (!E) E = BuildIntroEditor(FormIntro.Get());
  if (!E) return;
  // Setting the controls fires their change handlers. Without the flag, the first one would write
  // the mode back from controls that are not loaded yet.
  E->Loading = true;
  E->E_Intro_Text->SetCaption(ReadGlobalKey(Section, Str("Text")));
  E->MI_Test->SetEnabled(!E->E_Intro_Text->Caption().Empty());
  E->E_Intro_Title->SetCaption(ReadGlobalKey(Section, Str("Title")));
  const Str Visual = ReadGlobalVisualKey(Section, Str("Text"));
  const uint32_t Mode = static_cast<uint32_t>(ReadIniTopKeyInt(Visual, Str("Mode"), 0));
  E->SEDlgW->SetValue(ReadIniTopKeyInt(Visual, Str("WIDTH"), 0));
  E->SEDlgH->SetValue(ReadIniTopKeyInt(Visual, Str("HEIGHT"), 0));
  E->CBIntroEnabled->SetChecked((Mode & 0x80000000u) == 0);
  // Takes apart what StoreParameters packed: 0x11010000 gives Icon 1 (Warning) and Kind 1 (Memo).
  // The mask 0xF keeps the wrap bit 28 out of Kind.
  const uint32_t Icon = (Mode >> 16) & 0xFF, Kind = (Mode >> 24) & 0xF;
  // A number without a name selects nothing instead of a wrong entry.
  E->CB_DlgIcons->SetItemIndex(Icon < 2 ? static_cast<int32_t>(Icon) : -1);
  E->CB_DlgMode->SetItemIndex(Kind < 2 ? static_cast<int32_t>(Kind) : -1);
  E->CBMemoWrap->SetChecked((Mode & 0x10000000u) != 0);
  E->Loading = false;
}

// Reloads the values even if the window is already open, then shows it and brings it to the front.
// Without a form to build on, nothing happens.
void ShowIntroDialogWindow() {
  LoadIntroDialog();
  if (TIntroEditor* E = IntroEditor()) {
    E->Form->Show();
    E->Form->BringToFront();
  }
}

// Only the title and the message text take the given font; the captions and other controls keep
// the form's Tahoma. An empty name leaves the typeface alone, but the charset is applied in either
// case.
void ApplyIntroDialogFont(const Str& FontName, int32_t Charset) {
  TIntroEditor* E = IntroEditor();
  if (!E) return;
  for (TWinControl* C : std::initializer_list<TWinControl*>{E->E_Intro_Title, E->E_Intro_Text}) {
    if (!FontName.Empty()) C->Font().SetName(FontName);
    C->Font().SetCharset(static_cast<uint8_t>(Charset));
  }
}
