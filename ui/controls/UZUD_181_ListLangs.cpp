/*
 * Shows a modal dialog that lists languages by name and code and hands back the ones the user
 * marks. TLanguageListForm builds the window, draws the two columns and handles the keys;
 * TFormLangsList adds a message and fills and reads the list. It stores an entry as 0x02, name,
 * 0x02, code, so field 1 is the name and field 2 the code, and the methods that select or collect
 * entries rely on this. A caller creates the form, fills it, runs Execute and reads the selection
 * before freeing it. FormLangsList holds the one such form that may exist at a time.
 */
#include "ui/controls/UZUD_181_ListLangs.h"

#include <algorithm>
#include <vector>

#include "gfx/Dcout.h"
#include "project/items/UZUD_181_GridFields_impl.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "ui/controls/UZUD_181_ControlServices.h"

TWeak<TFormLangsList> FormLangsList;

namespace {

constexpr TColor kListColour = 14680063;

// Splits at CR LF and leaves empty lines out: "A", two line ends and "B" give A and B. A last line
// without a line end counts too.
std::vector<Str> CrLfLines(const Str& Text) {
  std::vector<Str> Lines;
  std::string_view V = Text.View();
  while (!V.empty()) {
    const size_t P = V.find("\r\n");
    if (P != 0) Lines.emplace_back(V.substr(0, P));
    // This must come before the cut below: npos + 2 wraps round to 1, and the loop would go on
    // with the rest of a line already taken.
    if (P == std::string_view::npos) break;
    V.remove_prefix(P + 2);
  }
  return Lines;
}

// Fields count from 0, so the text before the first 0x02 is field 0.
Str Field02(const Str& Text, int32_t N) {
  Str S;
  GetItem02(Text, N, S);
  return S;
}

// The entry without its leading 0x02.
Str WithoutLead(const Str& Entry) {
  std::string_view V = Entry.View();
  if (!V.empty() && V[0] == '\x02') V.remove_prefix(1);
  return Str(V);
}

TButton* NewButton(TForm* Form, const char* Caption, TModalResult Result, int32_t X, int32_t Y) {
  auto* B = new TButton(Form);
  B->SetParent(Form);
  B->SetCaption(Str(Caption));
  B->ModalResult = Result;
  B->SetBounds(X, Y, 75, 25);
  B->TabStop = true;
  return B;
}

} // namespace

// ---- Shared by both language lists ----

TLanguageListForm::TLanguageListForm(TComponent* AOwner, bool MultiSelect, bool WithMessage)
    : TForm(AOwner) {
  SetCaption(Str("Languages list"));
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  KeyPreview = true;
  HelpContext = 6;
  Font().SetName(Str("Tahoma"));
  Font().SetHeight(ScaleByScreenFactor(-11));
  SetClientSize(234, 226);

  // The panel is the parent of header and list, so changing its height later resizes the list with
  // it.
  PnlList = new TPanel(this);
  PnlList->Name = Str("PnlList");
  PnlList->SetParent(this);
  PnlList->ShowCaption = false;
  PnlList->SetBevelOuter(bvLowered);
  PnlList->SetBounds(4, 4, 226, WithMessage ? 111 : 180);

  HC_Languages = new THeaderControl(this);
  HC_Languages->Name = Str("HC_Languages");
  HC_Languages->SetParent(PnlList);
  HC_Languages->SetAlign(alTop);
  HC_Languages->SetHeight(17);
  for (auto [Text, Width] : {std::pair{"Language", 130}, {"Code", 50}}) {
    THeaderSection* S = HC_Languages->Sections().Add();
    S->SetText(Str(Text));
    S->SetWidth(Width);
    S->SetAlignment(taCenter);
    S->AllowClick = false;
  }
  HC_Languages->OnSectionResize = [this](THeaderControl*, THeaderSection*) { FitSections(); };
  HC_Languages->OnResize = [this](TObject*) { FitSections(); };

  LBLangsList = new TListBox(this);
  LBLangsList->Name = Str("LBLangsList");
  LBLangsList->SetParent(PnlList);
  LBLangsList->SetAlign(alClient);
  LBLangsList->SetBorderStyle(bsNone);
  LBLangsList->SetStyle(lbOwnerDrawFixed);
  LBLangsList->SetItemHeight(ScaleByScreenFactor(14));
  LBLangsList->SetMultiSelect(MultiSelect);
  LBLangsList->SetColor(kListColour);
  LBLangsList->TabStop = true;
  LBLangsList->OnDrawItem = [this](TWinControl* C, int32_t I, const RECT& R, UINT S) {
    ListDrawItem(C, I, R, S);
  };

  BtnOk = NewButton(this, "&Ok", mrOk, 40, 195);
  BtnOk->Name = Str("BtnOk");
  BtnOk->SetDefault(true);
  BtnCancel = NewButton(this, "&Cancel", mrCancel, 119, 195);
  BtnCancel->Name = Str("BtnCancel");
  BtnCancel->Cancel = true;
  // A double click goes through the button, so it ends the dialog just as Ok does.
  LBLangsList->OnDblClick = [this](TObject*) { BtnOk->Click(); };
  OnKeyDown = [this](TObject* S, WORD& K, TShiftState Sh) { FormKeyDown(S, K, Sh); };
  OnShow = [this](TObject*) { FitSections(); };
  SetActiveControl(LBLangsList);
  // This needs both the header and the list, so it runs after they are made.
  FitSections();
}

// Gives mrCancel without showing anything when the form is already modal or the application is
// missing or ending. Any result other than mrOk also counts as mrCancel, so callers have two cases
// to handle.
int32_t TLanguageListForm::Execute() {
  if (Modal() || !Application || Application->Terminated()) return mrCancel;
  const int32_t R = ShowModal();
  return R == mrOk ? mrOk : mrCancel;
}

void TLanguageListForm::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  switch (Key) {
  case VK_RETURN: BtnOk->Click(); break;
  case VK_ESCAPE: BtnCancel->Click(); break;
  case VK_F1:
    if (ControlServices.ShowHelpContext) ControlServices.ShowHelpContext(HelpContext);
    break;
  default: return;
  }
  // A zero key marks the key as used. Other keys return above unchanged and so reach the list,
  // which needs them for moving and searching.
  Key = 0;
}

// The code column takes what the name column leaves: 94 of a header 224 wide with 130 for the
// names, and never less than 0. The list is repainted because its rows are split at the edge of
// the first section.
void TLanguageListForm::FitSections() {
  THeaderSections& S = HC_Languages->Sections();
  if (S.Count() >= 2) S[1]->SetWidth(std::max(HC_Languages->Width() - S[0]->Width(), 0));
  LBLangsList->Invalidate();
}

void TLanguageListForm::EntryColumns(int32_t Index, Str& Name, Str& Code) {
  const Str E = LBLangsList->Items().Get(Index);
  // "x" 0x02 "y" 0x02 "z" shows y and z; "x" 0x02 "y" shows x and y.
  std::string_view V = E.View();
  const size_t Fields = static_cast<size_t>(std::count(V.begin(), V.end(), '\x02')) + 1;
  // The last two fields are shown. A stored entry with its leading 0x02 has three fields, the
  // first empty, so First is 1 and the name and code are found.
  const int32_t First = Fields >= 3 ? static_cast<int32_t>(Fields) - 2 : 0;
  Name = Field02(E, First);
  Code = Field02(E, First + 1);
  // Object 1 marks the default language. The words go into the drawn name only, so the code and
  // the stored entry stay free of them.
  if (LBLangsList->Items().ObjectAt(Index) == 1) Name += " (Default)";
}

void TLanguageListForm::ListDrawItem(TWinControl*, int32_t Index, const RECT& Rect, UINT State) {
  TCanvas& C = LBLangsList->Canvas();
  HDC DC = C.Handle;
  if (!DC) return;
  const bool Sel = State & ODS_SELECTED;
  FillRectColor(DC, Rect, ColorToRGB(Sel ? clHighlight : kListColour));
  Str Name, Code;
  EntryColumns(Index, Name, Code);
  // The split follows the header's first section, so dragging it moves the column in each row; 130
  // is its starting width.
  const int32_t Split =
      Rect.left + (HC_Languages->Sections().Count() ? HC_Languages->Sections()[0]->Width() : 130);
  const int SavedMode = SetBkMode(DC, TRANSPARENT);
  const COLORREF Old = SetTextColor(DC, ColorToRGB(Sel ? clHighlightText : clWindowText));
  HGDIOBJ OldFont = SelectObject(DC, LBLangsList->Font().Handle());
  RECT R1{Rect.left + 4, Rect.top, Split - 2, Rect.bottom};
  RECT R2{Split + 4, Rect.top, Rect.right - 2, Rect.bottom};
  // Names are data: no "&" prefixes.
  const UINT F = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
  DrawTextA(DC, Name.c_str(), Name.Length(), &R1, F);
  DrawTextA(DC, Code.c_str(), Code.Length(), &R2, F);
  // The font, colour and background mode go back as they were, because the device context is
  // shared by the rows drawn after this one.
  SelectObject(DC, OldFont);
  SetTextColor(DC, Old);
  SetBkMode(DC, SavedMode);
  if (State & ODS_FOCUS) DrawFocusRect(DC, &Rect);
}

// ---- The multi-select list ----

TFormLangsList::TFormLangsList(TComponent* AOwner, bool MultiSelect)
    : TLanguageListForm(AOwner, MultiSelect, true) {
  Name = Str("FormLangsList");
  PBMessage = new TPaintBox(this);
  PBMessage->Name = Str("PBMessage");
  PBMessage->SetParent(this);
  PBMessage->SetBounds(9, 102, 217, 83);
  PBMessage->OnPaint = [this](TObject*) {
    TCanvas& C = PBMessage->Canvas();
    if (!C.Handle) return;
    RECT R = PBMessage->ClientRect();
    FillRectColor(C.Handle, R, ColorToRGB(Color()));
    SetBkMode(C.Handle, TRANSPARENT);
    SetTextColor(C.Handle, ColorToRGB(clWindowText));
    HGDIOBJ Old = SelectObject(C.Handle, Font().Handle());
    DrawTextA(C.Handle, FMessage.c_str(), FMessage.Length(), &R, DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(C.Handle, Old);
  };
  // With an empty message the list gets its full height and the message box is hidden until a
  // caller sets a text.
  SetCaptionAndMessage(Caption(), Str(), HelpContext);
  DoCreate();
}

void TFormLangsList::SetCaptionAndMessage(const Str& ACaption, const Str& Message,
                                          int32_t AHelpContext) {
  SetCaption(ACaption);
  HelpContext = AHelpContext;
  FMessage = ExpandMessageText(Message);
  // The expanded text decides, so a message that expands to nothing takes no room either. At
  // normal scale the list then ends at 4 + 94 = 98, just above the message at 102.
  const bool With = !FMessage.Empty();
  PnlList->SetHeight(ScaleByScreenFactor(With ? 94 : 180));
  PBMessage->SetVisible(With);
  PBMessage->Invalidate();
}

void TFormLangsList::SetItems(const Str& List) {
  TStrings& Items = LBLangsList->Items();
  Items.BeginUpdate();
  Items.Clear();
  // Each line comes as name, 0x02, code; the 0x02 put in front makes it match the entries that
  // FillFromStreams adds.
  for (const Str& L : CrLfLines(List)) Items.Add(Str("\x02") + L);
  Items.EndUpdate();
}

void TFormLangsList::SelectAll() {
  LBLangsList->SelectAll();
}

// Sets the mark of every item one way or the other, so codes not named lose theirs and an empty
// text clears the selection.
void TFormLangsList::SelectByCodes(const Str& Codes) {
  const std::vector<Str> List = CrLfLines(Codes);
  TStrings& Items = LBLangsList->Items();
  for (int32_t I = 0; I < Items.Count(); ++I) {
    const Str Code = Field02(Items.Get(I), 2);
    bool In = false;
    for (const Str& C : List) In = In || gridfields::SameName(C, Code);
    LBLangsList->SetSelected(I, In);
  }
}

// The whole entry must match, name and code, without the leading 0x02. When it is not found, the
// selection and the scroll position stay as they are.
void TFormLangsList::SelectItem(const Str& Item) {
  const int32_t I = LBLangsList->Items().IndexOf(Str("\x02") + Item);
  if (I < 0) return;
  LBLangsList->SetItemIndex(I);
  LBLangsList->SetTopIndex(I);
}

void TFormLangsList::FillFromStreams(const TMFldStream& Catalogue, const TMFldStream* Chosen,
                                     const Str& DefaultCode) {
  TStrings& Items = LBLangsList->Items();
  Items.BeginUpdate();
  Items.Clear();
  for (int32_t R = 0; R < Catalogue.RowCount(); ++R) {
    const Str Name = Catalogue.GetString(0, R), Code = Catalogue.GetString(1, R);
    // The mark is drawn, not stored: the entry keeps the catalogue's name.
    const bool IsDefault = !DefaultCode.Empty() && gridfields::SameName(Code, DefaultCode);
    Items.Add(Str("\x02") + Name + Str("\x02") + Code, IsDefault ? 1 : 0);
  }
  Items.EndUpdate();
  Str Codes;
  // Column 1 holds the codes, so a table without it, or no table at all, leaves only the default
  // language to be marked.
  if (Chosen && Chosen->FieldCount() > 1)
    for (int32_t R = 0; R < Chosen->RowCount(); ++R) Codes += Chosen->GetString(1, R) + Str("\r\n");
  // Each code above ends with a line end, so the default can follow directly: "EN", CR LF, "DE".
  if (!DefaultCode.Empty()) Codes += DefaultCode;
  SelectByCodes(Codes);
}

// Replaces the rows of Table with the marked languages in list order. A table without fields gets
// Desc and Code first; one with a single field receives the names alone.
void TFormLangsList::StoreSelection(TMFldStream& Table) {
  if (Table.FieldCount() == 0) {
    Table.AddField(Str("Desc"), ftString);
    Table.AddField(Str("Code"), ftString);
  }
  Table.Clear();
  TStrings& Items = LBLangsList->Items();
  for (int32_t I = 0; I < Items.Count(); ++I) {
    if (!LBLangsList->Selected(I)) continue;
    const Str E = Items.Get(I);
    const int32_t R = Table.AppendRecord(nullptr);
    Table.SetString(0, R, Field02(E, 1));
    if (Table.FieldCount() > 1) Table.SetString(1, R, Field02(E, 2));
  }
}

// The lines come back without the leading 0x02 and with no line end after the last, in the form
// that SetItems takes.
Str TFormLangsList::GetSelectedItems() {
  Str List;
  TStrings& Items = LBLangsList->Items();
  for (int32_t I = 0; I < Items.Count(); ++I) {
    if (!LBLangsList->Selected(I)) continue;
    if (!List.Empty()) List += "\r\n";
    List += WithoutLead(Items.Get(I));
  }
  return List;
}

// One code a line, which SelectByCodes can take back to mark the same languages.
Str TFormLangsList::GetSelectedCodes() {
  Str List;
  TStrings& Items = LBLangsList->Items();
  for (int32_t I = 0; I < Items.Count(); ++I) {
    if (!LBLangsList->Selected(I)) continue;
    if (!List.Empty()) List += "\r\n";
    List += Field02(Items.Get(I), 2);
  }
  return List;
}

// Returns null while a form still exists or when there is no application, so the caller must check
// the result before using it. The application owns the form.
TFormLangsList* CreateLangsListForm(bool MultiSelect) {
  if (FormLangsList || !Application) return nullptr;
  auto* F = new TFormLangsList(Application, MultiSelect);
  FormLangsList = F;
  return F;
}

void FreeLangsListForm() {
  TFormLangsList* F = FormLangsList.Get();
  // The shared pointer is emptied before the form is freed, so nothing can reach a half-destroyed
  // form through it. Without a form the call does nothing.
  FormLangsList = nullptr;
  if (F) FreeComponent(F);
}
