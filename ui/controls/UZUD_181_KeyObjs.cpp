/*
 * Carries values between the controls in grid cells and the project's settings and texts. A
 * control's Tag leads to its TCellKeyBinding, which names the section, key and sub-key and the
 * routines that load, store and update it. FieldRefresh, FieldChanged and FieldUpdate look up the
 * binding and run those routines, with locks that keep a load from being stored back. A deferred
 * store remembers where it was made until its commit. RegisterKeyObjsRoutines puts the routines in
 * place, so it has to run before the dispatchers can reach them.
 */
#include "ui/controls/UZUD_181_KeyObjs.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "text/Strut.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/SysUtCore.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridDecor.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/controls/UZUD_181_Utils_fontsvcl.h"
#include "project/utils/UZUD_181_Utils_fonts.h"
#include "project/utils/UZUD_181_Utils_looks.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/Spin.h"
#include "ui/vcl/StdCtrls.h"

// Callbacks into the rest of the program. Each is tested before it is called here, so one that is
// not set just skips its step.
TPerMachineServices PerMachineServices;

// ======================================================================
// Dispatchers
// ======================================================================

TCellKeyBinding* ControlKeyBinding(TControl* Control) {
  // The cast is unchecked: a control passed here must have a Tag of 0 or the address of a live
  // binding.
  return Control ? reinterpret_cast<TCellKeyBinding*>(Control->Tag) : nullptr;
}

void FieldRefresh(TControl* Control) {
  TCellKeyBinding* B = ControlKeyBinding(Control);
  if (!B || B->OnLoad == TGridLoadRoutine::None) return;
  // A binding without a lock pointer is never held back; with one, a nonzero value skips the load
  // and leaves the control as it is.
  if (B->LoadLock && *B->LoadLock) return;
  {
    // A load puts values into controls whose change events would store
    // them back: no store while it runs.
    TLockRaise Lock(B->StoreLock);
    RunGridLoadRoutine(B->OnLoad, Control, *B);
  }
  // Option bit 31 makes the cell before this one follow, after a load here and after a store in
  // FieldChanged.
  if (B->Options & 0x80000000u) RefreshPrevCell(Control);
}

namespace {

// Where a deferred store was made: its commit goes there even when the
// page (the section variable), the key or the language tab changed
// meanwhile.
struct TPendingPlace {
  // Copies, not references: the variables the binding points to may hold another place by the time
  // of the commit.
  Str Section, Key, SubKey, Language;
};

// While a deferred store commits: the control and the language it was
// made in (GetControlLanguage answers that instead of the tab's current one).
const TControl* GCommitControl = nullptr;
// Points at a string owned by the committing call, so it is valid only while that call's
// TCommitLanguage lives.
const Str* GCommitLanguage = nullptr;
// Restores the earlier pair when it goes out of scope, so a commit inside another one, or an
// exception, leaves the outer language in force.
struct TCommitLanguage {
  const TControl* SavedControl;
  const Str* SavedLanguage;
  TCommitLanguage(const TControl* C, const Str& L)
      : SavedControl(GCommitControl), SavedLanguage(GCommitLanguage) {
    GCommitControl = C;
    GCommitLanguage = &L;
  }
  ~TCommitLanguage() {
    GCommitControl = SavedControl;
    GCommitLanguage = SavedLanguage;
  }
};
// Keyed by the cell's address, so a cell has at most one pending place. The entry is made when its
// store becomes pending and taken out by the commit.
std::unordered_map<const TInObj*, TPendingPlace>& PendingPlaces() {
  static std::unordered_map<const TInObj*, TPendingPlace> M;
  return M;
}

// Puts a variable to a value for its lifetime.
class TVarSwap {
public:
  // A null variable is accepted and nothing is swapped. The const is cast away because bindings
  // only read these variables, while a commit has to make them name the old place for a moment.
  TVarSwap(const Str* Var, const Str& Value) : FVar(const_cast<Str*>(Var)) {
    if (!FVar) return;
    FSaved = *FVar;
    *FVar = Value;
  }
  ~TVarSwap() {
    if (FVar) *FVar = FSaved;
  }

private:
  Str* FVar;
  Str FSaved;
};

} // namespace

// Runs the store routine in one of two ways. A request with frCommit finishes a store deferred
// earlier, at the place recorded for it. Any other request stores now or, when the routine leaves
// csStorePending on the cell, has its place recorded for the commit to come.
void FieldChanged(TControl* Control, int32_t Request) {
  TCellKeyBinding* B = ControlKeyBinding(Control);
  if (!B || B->OnStore == TGridStoreRoutine::None) return;
  if (B->StoreLock && *B->StoreLock) return;
  TInObj* Cell = B->Cell;
  if (Request & frCommit) {
    auto It = Cell ? PendingPlaces().find(Cell) : PendingPlaces().end();
    if (It != PendingPlaces().end()) {
      // Copied and erased before the store runs, since the store may change the map. The copy also
      // keeps alive the language that TCommitLanguage points to.
      const TPendingPlace P = It->second;
      PendingPlaces().erase(It);
      // The store routines read their place through the binding as usual, so the swaps redirect
      // them without their knowing. They are undone in reverse order, so even two references to
      // one variable leave it with its first value.
      TVarSwap S1(B->SectionRef, P.Section), S2(B->KeyRef.Var, P.Key),
          S3(B->SubKeyRef.Var, P.SubKey);
      TCommitLanguage L(Control, P.Language);
      RunGridStoreRoutine(B->OnStore, Control, *B, Request);
    } else {
      RunGridStoreRoutine(B->OnStore, Control, *B, Request);
    }
  } else {
    // Only the change that makes the store pending records the place. If typing "a" leaves the
    // cell pending, the "b" after it finds WasPending true and the place of the "a" stays.
    const bool WasPending = Cell && (Cell->State & csStorePending);
    RunGridStoreRoutine(B->OnStore, Control, *B, Request);
    // StoreWindowSize is left out because its KeyRef and SubKeyRef hold bindings, not string
    // variables, and BindingKey would read them as strings.
    if (Cell && !WasPending && (Cell->State & csStorePending) &&
        B->OnStore != TGridStoreRoutine::StoreWindowSize)
      PendingPlaces()[Cell] = {BindingSection(*B), BindingKey(*B), BindingSubKey(*B),
                               GetControlLanguage(Control)};
  }
  if (B->Options & 0x80000000u) RefreshPrevCell(Control);
  // Comes after the store so that the linked cell loads what was just written; 0 means there is no
  // link.
  if (B->LinkedCell != 0) FieldRefresh(FindCellControl(B->LinkedCell, Control));
}

// Runs the update routine with stores locked, as it may set controls. Unlike FieldRefresh it does
// not look at LoadLock, so an update runs even while loads are held back.
void FieldUpdate(TControl* Control) {
  TCellKeyBinding* B = ControlKeyBinding(Control);
  if (!B) return;
  TLockRaise Lock(B->StoreLock);
  RunGridUpdateRoutine(B->OnUpdate, Control, *B);
}

// ======================================================================
// Helpers
// ======================================================================

TTabControl* FindLanguageTabs(TControl* Control) {
  TCellKeyBinding* B = ControlKeyBinding(Control);
  // Tabs named by the binding win over the search through the parents below.
  if (B && B->LanguageTabs) return static_cast<TTabControl*>(B->LanguageTabs);
  // Without this test an empty language list would match a parent tab control that has no tabs.
  if (ControlServices.LanguageTabsText.Length() == 0) return nullptr;
  for (TControl* p = Control ? Control->Parent() : nullptr; p; p = p->Parent())
    if (auto* T = dynamic_cast<TTabControl*>(p))
      if (T->Tabs().Text() == ControlServices.LanguageTabsText) return T;
  return nullptr;
}

Str GetControlLanguage(TControl* Control) {
  // Only the committing control gets the recorded language; other controls asked meanwhile still
  // answer from their tabs. With no tabs found the result is empty.
  if (Control && Control == GCommitControl) return *GCommitLanguage;
  Str Lang;
  if (TTabControl* T = FindLanguageTabs(Control)) GetTabLanguage(T, Lang);
  return Lang;
}

void RefreshTabControlView(TDrawGrid* Grid, TControl* TabControl) {
  if (!Grid) return;
  Str Lang;
  GetTabLanguage(TabControl, Lang);
  // The view is opened and closed in a pair, so an exception closes it too before it goes on. The
  // font caption is updated only after the view is closed.
  BeginResolvedInfoView();
  try {
    ApplyGridFontCharset(Grid, Lang, 32753);
  } catch (...) {
    EndResolvedInfoView();
    throw;
  }
  EndResolvedInfoView();
  UpdateFontCaption(TabControl);
}

void UpdateTabControlTag(TControl* TabControl) {
  if (!TabControl || !ControlServices.GridOfLanguageTabs) return;
  if (TDrawGrid* G = ControlServices.GridOfLanguageTabs(TabControl))
    RefreshTabControlView(G, TabControl);
}

void UpdateFontCaption(TControl* FontControl) {
  TCellLocation L;
  if (!FontControl) return;
  if (!LocateControlCell(FontControl, L) || !L.Cell) {
    // A language tab strip: its grid's font caption follows the fonts the
    // tab's language gave the grid.
    if (ControlServices.GridOfLanguageTabs && ControlServices.RefreshFontIndicator)
      if (TDrawGrid* G = ControlServices.GridOfLanguageTabs(FontControl))
        ControlServices.RefreshFontIndicator(G);
    return;
  }
  TFontNameCharsetInfo Info;
  GetControlFontInfo(FontControl, Info);
  Str Text;
  // A Windows character set is one byte, so only the low byte of the field is passed on.
  CharsetCaption(Info.Charset & 0xFF, static_cast<uint32_t>(L.Cell->FontSource), Text);
  // A caption shown, not a value typed: nothing is stored.
  TLockRaise Lock(&GridChangeLock);
  SetControlText(FontControl, Text);
}

// The binding holds the address of a variable, not a value, so the section is read afresh at each
// call and follows the page. A null reference gives an empty string, here and in the two functions
// below.
Str BindingSection(const TCellKeyBinding& B) {
  return B.SectionRef ? *B.SectionRef : Str();
}
Str BindingKey(const TCellKeyBinding& B) {
  return B.KeyRef.Var ? *B.KeyRef.Var : Str();
}
Str BindingSubKey(const TCellKeyBinding& B) {
  return B.SubKeyRef.Var ? *B.SubKeyRef.Var : Str();
}

namespace {
const Str& DefaultSection() {
  static const Str S("DEFAULT");
  return S;
}
bool IsDefaultSection(const Str& S) {
  // The length is tested first, so only seven-letter names are compared. Case is ignored, so
  // "default" counts as well.
  return S.Length() == 7 && lstrcmpiA(S.c_str(), "DEFAULT") == 0;
}
} // namespace

// An empty value means inherited, except in DEFAULT itself, which has no section above it to
// inherit from.
bool IsInheritedValue(const TCellKeyBinding& Binding, const Str& Text) {
  return Text.Length() == 0 && !IsDefaultSection(BindingSection(Binding));
}

bool ShowInheritedColour(TControl* Control, const TCellKeyBinding& Binding, const Str& Text) {
  const bool Inherited = IsInheritedValue(Binding, Text);
  if (Control) {
    // Turned off before the colour is set, so that a change of the parent's font does not replace
    // it.
    Control->SetParentFont(false);
    Control->Font().SetColor(Inherited ? static_cast<TColor>(InheritedColour) : clBlack);
  }
  return Inherited;
}

Str ReadDefaultSubKey(const TCellKeyBinding* B) {
  if (!B) return Str();
  const Str Key = BindingKey(*B);
  // What counts is whether there is a sub-key reference at all: without one the whole key is read.
  // A reference to an empty string still takes the sub-key path below.
  if (!B->SubKeyRef.Var) return ReadInfoVisualKey(DefaultSection(), Key);
  Str V = GetInfoVisualSubKey(DefaultSection(), Key, BindingSubKey(*B));
  if (V.Length() == 0 && B->FallbackSubKeyRef)
    V = GetInfoVisualSubKey(DefaultSection(), Key, *B->FallbackSubKeyRef);
  return V;
}

// Looks in the binding's own section only, under the sub-key and, if that is empty, under the
// fallback sub-key. An empty result therefore means the section does not set the value;
// LoadInheritedInt then turns to DEFAULT.
Str ReadSubKey(const TCellKeyBinding* B) {
  if (!B) return Str();
  const Str Section = BindingSection(*B), Key = BindingKey(*B);
  Str V = GetInfoVisualSubKey(Section, Key, BindingSubKey(*B));
  if (V.Length() == 0 && B->FallbackSubKeyRef)
    V = GetInfoVisualSubKey(Section, Key, *B->FallbackSubKeyRef);
  return V;
}

int32_t ReadSubKeyInt(const TCellKeyBinding* B) {
  // Text that is no number takes the binding's Default; a null binding gives 0.
  return B ? StrToIntDefEx(ReadSubKey(B), B->Default) : 0;
}

void WriteSubKey(const TCellKeyBinding* B, const Str& Text) {
  if (!B) return;
  SetInfoVisualSubKey(BindingSection(*B), BindingKey(*B), BindingSubKey(*B), Text);
}

void WriteSubKeyInt(const TCellKeyBinding* B, int32_t Value) {
  Str T;
  // ReadSubKeyInt has to parse this form again, so a change of format concerns both.
  HexDollar8(Value, T);
  WriteSubKey(B, T);
}

void ClearSubKey(const TCellKeyBinding* B) {
  // An empty sub-key is how "not set" is stored, so a later load in a section other than DEFAULT
  // inherits again.
  WriteSubKey(B, Str());
}

void WriteVisualValue(const TCellKeyBinding* B, const Str& Text) {
  if (B) SetInfoVisualKey(BindingSection(*B), BindingKey(*B), Text);
}

// Replaces the bits of Mask and keeps the rest. BitsOn and BitsOff must lie within Mask, or they
// would set bits that are not cleared first. With 21 stored, Mask 4 and On false, 21 & ~4 gives 17
// and that is written. An unset sub-key starts from the binding's Default.
void SetSubKeyBits(const TCellKeyBinding* B, int32_t Mask, int32_t BitsOn, int32_t BitsOff,
                   bool On) {
  if (!B) return;
  int32_t V = ReadSubKeyInt(B) & ~Mask;
  V |= On ? BitsOn : BitsOff;
  WriteSubKeyInt(B, V);
}

namespace {
// The stored form of a typed text; a text on one line (a typed character's
// store, mostly) is shared as it is.
Str QuotedLineBreaks(const Str& Text) {
  // A carriage return is what marks a text as needing quotes, so the common one-line text costs no
  // second string.
  if (Text.Empty() || !std::memchr(Text.c_str(), '\r', static_cast<size_t>(Text.Length())))
    return Text;
  Str Q;
  QuoteLineBreaks(Text, Q);
  return Q;
}
} // namespace

Str ReadLanguageText(TControl* Control, const TCellKeyBinding& B) {
  return ReadInfoText(BindingSection(B), BindingKey(B), GetControlLanguage(Control));
}

void WriteLanguageText(TControl* Control, const TCellKeyBinding& B, const Str& Text) {
  const Str Key = BindingKey(B);
  // Without a key there is no entry to write to, and the text stays in the control only.
  if (Key.Length() == 0) return;
  SetInfoText(BindingSection(B), Key, GetControlLanguage(Control), QuotedLineBreaks(Text));
}

Str ReadNeutralText(TControl*, const TCellKeyBinding& B) {
  return ReadInfoTextNeutral(BindingSection(B), BindingKey(B));
}

void WriteNeutralText(TControl*, const TCellKeyBinding& B, const Str& Text) {
  const Str Key = BindingKey(B);
  if (Key.Length() == 0) return;
  SetInfoTextNeutral(BindingSection(B), Key, QuotedLineBreaks(Text));
}

Str ReadSectionText(TControl*, const TCellKeyBinding& B) {
  TIniLocation L{};
  // The empty key asks for the section as a whole; BodyStart and BodyLength then mark its content
  // within PrjInfoText. A section that does not exist reads as empty.
  if (!LocateIniEntry(PrjInfoText, BindingSection(B), Str(), &PrjIniSyntaxRaw, 0, 0, L))
    return Str();
  return Str(PrjInfoText.c_str() + L.BodyStart, L.BodyLength);
}

void WriteSectionText(TControl*, const TCellKeyBinding& B, const Str& Text) {
  const Str Section = BindingSection(B);
  TIniLocation L{};
  if (LocateIniEntry(PrjInfoText, Section, Str(), &PrjIniSyntaxRaw, 0, 0, L)) {
    // A view into the string about to be replaced. That holds because the new text is put together
    // in full before the assignment. With BodyStart 10 and BodyLength 5, characters 0 to 9 and
    // those from 15 on are kept around the new body.
    const std::string_view T(PrjInfoText.c_str(), static_cast<size_t>(PrjInfoText.Length()));
    PrjInfoText = Str(std::string(T.substr(0, static_cast<size_t>(L.BodyStart))) + Text.c_str() +
                      std::string(T.substr(static_cast<size_t>(L.BodyStart + L.BodyLength))));
  } else {
    AppendToIniSection(PrjInfoText, Section, Text);
  }
  // PrjInfoText is changed directly here, so the project has to be marked here as well.
  MarkProjectModified();
}

int32_t ReadSettingInt(const TCellKeyBinding& B) {
  return ReadInfoTextIntNeutral(BindingSection(B), BindingKey(B), B.Default);
}

void WriteSettingInt(const TCellKeyBinding& B, int32_t Value) {
  if (BindingKey(B).Length() == 0) return;
  WriteInfoTextIntNeutral(BindingSection(B), BindingKey(B), Value);
}

// ======================================================================
// The routine library
// ======================================================================

Str CellText(TControl* C) {
  return C ? C->Caption() : Str();
}

void SetCellText(TControl* C, const Str& T) {
  // An equal text is not set again, which spares a repaint and keeps the caret of an edit being
  // typed in from jumping.
  if (C && C->Caption() != T) C->SetCaption(T);
}

namespace {

// The pointer must have been a TControl* when it became void*; from another base class this cast
// would give a wrong address.
TControl* Ctl(void* P) {
  return static_cast<TControl*>(P);
}

// The value of the basic controls.
bool GetCheck(TControl* C) {
  auto* B = dynamic_cast<TCheckBox*>(C);
  // A control that is no check box reads as unchecked, and SetCheck leaves it alone.
  return B && B->Checked();
}
void SetCheck(TControl* C, bool On) {
  if (auto* B = dynamic_cast<TCheckBox*>(C)) B->SetChecked(On);
}
// Controls other than the two numeric kinds are read from their caption, with 0 for text that is
// no number. SetInt has no such way back and leaves them unchanged.
int32_t GetInt(TControl* C) {
  if (auto* S = dynamic_cast<TSpinEdit*>(C)) return S->Value();
  if (auto* I = dynamic_cast<TGrid_ItemInstOrder*>(C)) return I->Value();
  return StrToIntDefEx(CellText(C), 0);
}
void SetInt(TControl* C, int32_t V) {
  if (auto* S = dynamic_cast<TSpinEdit*>(C))
    S->SetValue(V);
  else if (auto* I = dynamic_cast<TGrid_ItemInstOrder*>(C))
    I->SetValue(V);
}
Str ComboText(TControl* C) {
  auto* B = dynamic_cast<TComboBox*>(C);
  // Nothing selected gives an empty text, which the converters then receive.
  if (!B || B->ItemIndex() < 0) return Str();
  return B->Items()[B->ItemIndex()];
}
// Selects the item with the text; item 0 when there is none.
void SelectComboItem(TControl* C, const Str& Text) {
  auto* B = dynamic_cast<TComboBox*>(C);
  if (!B) return;
  int32_t Index = B->Items().IndexOf(Text);
  // An empty list gives -1, the index for no selection.
  if (Index < 0) Index = B->Items().Count() > 0 ? 0 : -1;
  if (B->ItemIndex() != Index) B->SetItemIndex(Index);
}
int32_t ComboValue(TControl* C, const TCellKeyBinding& B) {
  // A binding without a converter gives its Default, whatever is selected.
  return B.TextToValue ? B.TextToValue(ComboText(C), B.Default) : B.Default;
}
void ShowComboValue(TControl* C, const TCellKeyBinding& B, int32_t V) {
  Str T;
  if (B.ValueToText) B.ValueToText(V, T);
  // Without a converter the text is empty, so the first item is chosen unless the list holds an
  // empty one.
  SelectComboItem(C, T);
}

// A sub-key integer read in its own section or, when empty, inherited
// from section DEFAULT (shown grey).
int32_t LoadInheritedInt(TControl* C, TCellKeyBinding& B) {
  // The colour follows the section's own value, the number may come from DEFAULT. If the section
  // has none and DEFAULT holds 5, the control shows 5 in grey; if it has 3, it shows 3 in black.
  // In DEFAULT itself an empty value goes straight to the binding's Default.
  const Str Own = ReadSubKey(&B);
  ShowInheritedColour(C, B, Own);
  const Str V =
      Own.Length() == 0 && !IsDefaultSection(BindingSection(B)) ? ReadDefaultSubKey(&B) : Own;
  return StrToIntDefEx(V, B.Default);
}
// For use after a store: the section now has a value of its own, so the inherited grey goes
// without a reload.
void ShowOwnColour(TControl* C) {
  if (!C) return;
  C->SetParentFont(false);
  C->Font().SetColor(clBlack);
}

// Two things share this number: bits 0 and 1 are the mode, and bit 2 is the common folders check
// box. A writer of one has to keep the other.
int32_t PerMachineValue() {
  return ReadInfoGlobalInt("PerMachine", 0);
}

const char* const PerMachineQuestion =
    "The 'Per Machine' installation mode is about to be disabled.|nAt this moment one or more "
    "links, "
    "or newly created folders,|nare belonging to COMMON folders that can't work without "
    "it.|nBecause "
    "of this they will be remapped to the corresponding|nprivate folders.|n|nDo you want to "
    "continue?";

bool CommonItemsExist() {
  // With no callback set there count as no common items, so the mode changes without a question.
  return PerMachineServices.CommonFolderItemsExist && PerMachineServices.CommonFolderItemsExist();
}

// Row 1 of the per-machine group shown only while the mode is not 0; the
// grid holding the combo is rebuilt when that changes.
void UpdatePerMachineRowsFor(TControl* Combo) {
  TCellLocation L;
  if (!LocateControlCell(Combo, L) || !L.Group) return;
  // A collapsed group shows its alternative rows, so the row to hide has to be taken from those.
  const bool Coll = (L.Group->Flags & ogCollapsible) && !(L.Group->Flags & ogExpanded);
  TObjsRow* Rows = Coll ? L.Group->AltRows : L.Group->Rows;
  const int32_t Count = Coll ? L.Group->AltRowCount : L.Group->RowCount;
  if (!Rows || Count < 2) return;
  // Read from the stored setting and not from the combo, so a store must write the new mode before
  // it calls this function.
  const bool Hide = (PerMachineValue() & 3) == 0;
  // Goes on only when the row's state changed, so repeated updates do not rebuild the grid.
  if (!SetObjsRowHidden(Rows, 1, Hide)) return;
  // Inside a build the new flag takes effect in that build.
  if (GridBuildRunning()) return;
  TDrawGrid* G = FindOwnerGrid(Combo);
  RebuildGridRows(G, GridInfoOf(G)->Model, false);
  // The row may have controls only since the rebuild, so they are loaded now; cells without a live
  // control are skipped.
  for (int32_t c = 0; c < Rows[1].CellCount; ++c)
    if (TControl* X = LiveGridControl(Rows[1].Cells[c].Control)) FieldRefresh(X);
}

// Rows 1 ("Accepted") and 2 ("Not Accepted") of the agreement group follow
// the mode: row 1 hidden while it is 0, row 2 unless it is 1.
void UpdateCopyrightRowsFor(TControl* Control, int32_t Mode) {
  TCellLocation Loc;
  if (!LocateControlCell(Control, Loc) || !Loc.Group || !Loc.Group->Rows || Loc.Group->RowCount < 3)
    return;
  TObjsRow* Rows = Loc.Group->Rows;
  bool Changed = SetObjsRowHidden(Rows, 1, Mode == 0);
  // The call stands before the || on purpose: the other way round, a change in row 1 would skip it
  // and leave row 2 as it was. Mode 0 hides both rows, mode 1 shows both, and other modes show row
  // 1 only.
  Changed = SetObjsRowHidden(Rows, 2, Mode != 1) || Changed;
  if (!Changed || GridBuildRunning()) return;
  TDrawGrid* G = FindOwnerGrid(Control);
  RebuildGridRows(G, GridInfoOf(G)->Model, false);
  // Only the text edits of the two rows are loaded again after the rebuild.
  for (int32_t r = 1; r <= 2; ++r)
    for (int32_t c = 0; c < Rows[r].CellCount; ++c)
      if (auto* E = dynamic_cast<TCustomEdit*>(LiveGridControl(Rows[r].Cells[c].Control)))
        FieldRefresh(E);
}

void LoadImageSourceEditor(TControl* C, TCellKeyBinding& B, bool WithDefault) {
  auto* E = dynamic_cast<TImageSourceEditor*>(C);
  if (!E) return;
  // A copy, so the line put in front for rows with a default does not get into the shared list.
  Str Lines = ControlServices.ImageSourceList;
  if (WithDefault) Lines = Str("Default\x02\x02\r\n") + Lines;
  E->SetSourceItems(Lines);
  E->SetSourceText(ReadSubKey(&B));
}

} // namespace

// Ties each routine id to a function without captures. What a routine needs comes from the control
// and its binding, so one function serves many cells and keeps no state between calls.
void RegisterKeyObjsRoutines() {
  using L = TGridLoadRoutine;
  using S = TGridStoreRoutine;

  // Texts.
  RegisterGridLoadRoutine(L::LoadLanguageCaption, [](void* C, TCellKeyBinding& B) {
    SetCellText(Ctl(C), ReadLanguageText(Ctl(C), B));
  });
  RegisterGridStoreRoutine(S::StoreLanguageCaption, [](void* C, TCellKeyBinding& B, int32_t) {
    WriteLanguageText(Ctl(C), B, CellText(Ctl(C)));
  });
  RegisterGridLoadRoutine(L::LoadNeutralCaption, [](void* C, TCellKeyBinding& B) {
    SetCellText(Ctl(C), ReadNeutralText(Ctl(C), B));
  });
  RegisterGridStoreRoutine(S::StoreNeutralCaption, [](void* C, TCellKeyBinding& B, int32_t) {
    WriteNeutralText(Ctl(C), B, CellText(Ctl(C)));
  });
  RegisterGridLoadRoutine(L::LoadProjectSettingText, [](void* C, TCellKeyBinding& B) {
    SetCellText(Ctl(C), GetProjectSetting(BindingKey(B)));
  });
  RegisterGridStoreRoutine(S::StoreProjectSettingText, [](void* C, TCellKeyBinding& B, int32_t) {
    // A store without a key does nothing, and so does not mark the project as modified either.
    if (BindingKey(B).Length() == 0) return;
    SetProjectSetting(BindingKey(B), CellText(Ctl(C)));
    MarkProjectModified();
  });
  // Both ids share one check box routine, so the Int id too shows any nonzero value as checked.
  for (auto Id : {L::LoadProjectSettingInt, L::LoadProjectSettingCheck})
    RegisterGridLoadRoutine(Id, [](void* C, TCellKeyBinding& B) {
      SetCheck(Ctl(C), GetProjectSettingInt(BindingKey(B), B.Default) != 0);
    });
  for (auto Id : {S::StoreProjectSettingInt, S::StoreProjectSettingCheck})
    RegisterGridStoreRoutine(Id, [](void* C, TCellKeyBinding& B, int32_t) {
      if (BindingKey(B).Length() == 0) return;
      SetProjectSettingInt(BindingKey(B), GetCheck(Ctl(C)) ? 1 : 0);
      MarkProjectModified();
    });

  // [section] key integers.
  RegisterGridLoadRoutine(L::LoadSettingCheck, [](void* C, TCellKeyBinding& B) {
    SetCheck(Ctl(C), ReadSettingInt(B) != 0);
  });
  RegisterGridStoreRoutine(S::StoreSettingCheck, [](void* C, TCellKeyBinding& B, int32_t) {
    WriteSettingInt(B, GetCheck(Ctl(C)) ? 1 : 0);
  });
  RegisterGridStoreRoutine(S::StoreCustomUninstall, [](void* C, TCellKeyBinding& B, int32_t) {
    WriteSettingInt(B, GetCheck(Ctl(C)) ? 1 : 0);
    // Called after the write, so the pages are refreshed from the new setting.
    if (PerMachineServices.RefreshUninstallerPages) PerMachineServices.RefreshUninstallerPages();
  });
  RegisterGridLoadRoutine(L::LoadInvertedSettingBit, [](void* C, TCellKeyBinding& B) {
    SetCheck(Ctl(C), (ReadSettingInt(B) & 1) == 0);
  });
  RegisterGridStoreRoutine(S::StoreInvertedSettingBit, [](void* C, TCellKeyBinding& B, int32_t) {
    // Only bit 0 changes, and it is set when the box is clear: 6 shows as checked, and unchecking
    // it writes 7.
    const int32_t V = ReadSettingInt(B) & ~1;
    WriteSettingInt(B, V | (GetCheck(Ctl(C)) ? 0 : 1));
  });
  RegisterGridLoadRoutine(L::LoadSettingSpin,
                          [](void* C, TCellKeyBinding& B) { SetInt(Ctl(C), ReadSettingInt(B)); });
  RegisterGridStoreRoutine(S::StoreSettingSpin, [](void* C, TCellKeyBinding& B, int32_t) {
    WriteSettingInt(B, GetInt(Ctl(C)));
  });
  RegisterGridLoadRoutine(L::LoadSettingCombo, [](void* C, TCellKeyBinding& B) {
    ShowComboValue(Ctl(C), B, ReadSettingInt(B));
  });
  RegisterGridStoreRoutine(S::StoreSettingCombo, [](void* C, TCellKeyBinding& B, int32_t) {
    WriteSettingInt(B, ComboValue(Ctl(C), B));
  });

  // Sub-key integers, inherited from DEFAULT in grey.
  RegisterGridLoadRoutine(L::LoadSubKeySpin, [](void* C, TCellKeyBinding& B) {
    SetInt(Ctl(C), LoadInheritedInt(Ctl(C), B));
  });
  RegisterGridStoreRoutine(S::StoreSubKeySpin, [](void* C, TCellKeyBinding& B, int32_t) {
    WriteSubKeyInt(&B, GetInt(Ctl(C)));
    // The value just written belongs to this section, even if it equals the inherited one.
    ShowOwnColour(Ctl(C));
  });
  RegisterGridLoadRoutine(L::LoadSubKeyCombo, [](void* C, TCellKeyBinding& B) {
    ShowComboValue(Ctl(C), B, LoadInheritedInt(Ctl(C), B));
  });
  RegisterGridStoreRoutine(S::StoreSubKeyCombo, [](void* C, TCellKeyBinding& B, int32_t) {
    WriteSubKeyInt(&B, ComboValue(Ctl(C), B));
    ShowOwnColour(Ctl(C));
  });
  RegisterGridLoadRoutine(L::LoadSubKeyBit0Inverted, [](void* C, TCellKeyBinding& B) {
    // ReadSubKeyInt stays in the binding's own section, so the bit check boxes from here on
    // neither take values from DEFAULT nor turn grey, unlike the spin and combo above.
    SetCheck(Ctl(C), (ReadSubKeyInt(&B) & 1) == 0);
  });
  RegisterGridStoreRoutine(S::StoreSubKeyBit0Inverted, [](void* C, TCellKeyBinding& B, int32_t) {
    // The bit is inverted, so On writes 0 and off writes 1; the other bits of the sub-key stay.
    SetSubKeyBits(&B, 1, 0, 1, GetCheck(Ctl(C)));
  });
  RegisterGridLoadRoutine(L::LoadSubKeyBit2, [](void* C, TCellKeyBinding& B) {
    SetCheck(Ctl(C), (ReadSubKeyInt(&B) & 4) != 0);
  });
  RegisterGridStoreRoutine(S::StoreSubKeyBit2, [](void* C, TCellKeyBinding& B, int32_t) {
    SetSubKeyBits(&B, 4, 4, 0, GetCheck(Ctl(C)));
  });
  RegisterGridLoadRoutine(L::LoadSubKeyBit4, [](void* C, TCellKeyBinding& B) {
    SetCheck(Ctl(C), (ReadSubKeyInt(&B) & 16) != 0);
  });
  RegisterGridStoreRoutine(S::StoreSubKeyBit4, [](void* C, TCellKeyBinding& B, int32_t) {
    SetSubKeyBits(&B, 16, 16, 0, GetCheck(Ctl(C)));
  });
  RegisterGridLoadRoutine(L::LoadFormCheck, [](void* C, TCellKeyBinding& B) {
    // Bit 0 set means the box is unchecked.
    SetCheck(Ctl(C), (GetWindowModeBits(BindingSection(B), BindingKey(B)) & 1) == 0);
  });
  RegisterGridStoreRoutine(S::StoreFormCheck, [](void* C, TCellKeyBinding& B, int32_t) {
    SetFormInUse(BindingSection(B), BindingKey(B), GetCheck(Ctl(C)));
  });

  // Buttons.
  RegisterGridLoadRoutine(L::LoadClearButton, [](void* C, TCellKeyBinding& B) {
    // Looks at the section's own value only: an inherited value leaves the button disabled, as
    // there is nothing here to clear.
    const Str V =
        B.SubKeyRef.Var ? ReadSubKey(&B) : ReadInfoVisualKey(BindingSection(B), BindingKey(B));
    if (Ctl(C)) Ctl(C)->SetEnabled(V.Length() > 0);
  });
  RegisterGridStoreRoutine(S::StoreClearButton, [](void* C, TCellKeyBinding& B, int32_t) {
    {
      // Held while the value is cleared and released before the refreshes. These come last so that
      // the neighbour shows the cleared state and this button's own load runs on the empty value.
      TLockRaise Lock(B.StoreLock);
      if (B.SubKeyRef.Var)
        ClearSubKey(&B);
      else
        SetInfoVisualKey(BindingSection(B), BindingKey(B), Str());
      // Clearing a whole property is a change of the project too.
      MarkProjectModified();
    }
    RefreshNextCell(Ctl(C));
    FieldRefresh(Ctl(C));
  });
  RegisterGridStoreRoutine(S::StoreMoreButton,
                           [](void* C, TCellKeyBinding&, int32_t) { PopupNextCellMenu(Ctl(C)); });
  RegisterGridStoreRoutine(S::StoreMoreButtonWithText, [](void* C, TCellKeyBinding&, int32_t) {
    // Set before the menu opens, so that the text is there while the menu is up.
    ControlServices.CurrentText = GetNextCellText(Ctl(C));
    PopupNextCellMenu(Ctl(C));
  });
  RegisterGridStoreRoutine(S::StoreWindowSize, [](void* C, TCellKeyBinding& B, int32_t) {
    // This button has no key of its own: its two references lead to the bindings of width and
    // height, which are read, edited and written together. If the dialog returns false, neither is
    // written.
    TCellKeyBinding* W = B.KeyRef.Binding;
    TCellKeyBinding* H = B.SubKeyRef.Binding;
    if (!W || !H || !ControlServices.WindowSizeDialog) return;
    int32_t Width = ReadSubKeyInt(W), Height = ReadSubKeyInt(H);
    if (!ControlServices.WindowSizeDialog(Width, Height)) return;
    WriteSubKeyInt(W, Width);
    WriteSubKeyInt(H, Height);
    RefreshRowSiblings(Ctl(C), 0x80);
  });

  // Image sources: the project's list (with "Default" first where the
  // row allows it) and the sub-key's text.
  RegisterGridLoadRoutine(L::LoadImageSource, [](void* C, TCellKeyBinding& B) {
    LoadImageSourceEditor(Ctl(C), B, false);
  });
  RegisterGridLoadRoutine(L::LoadImageSourceWithDefault, [](void* C, TCellKeyBinding& B) {
    LoadImageSourceEditor(Ctl(C), B, true);
  });
  RegisterGridStoreRoutine(S::StoreImageSource, [](void* C, TCellKeyBinding& B, int32_t) {
    if (auto* E = dynamic_cast<TImageSourceEditor*>(Ctl(C))) WriteSubKey(&B, E->GetSourceText());
  });

  // The edges editor keeps the value in Scratch.
  RegisterGridLoadRoutine(L::LoadBorders, [](void* C, TCellKeyBinding& B) {
    // Scratch is the working copy between load and store. The control is repainted from here on a
    // load, and an edit must be in Scratch before the store runs, since the store does not look at
    // the control.
    B.Scratch = ReadSubKeyInt(&B);
    if (Ctl(C)) Ctl(C)->Invalidate();
  });
  RegisterGridStoreRoutine(
      S::StoreBorders, [](void*, TCellKeyBinding& B, int32_t) { WriteSubKeyInt(&B, B.Scratch); });

  // Project settings with their own texts.
  // The build compresses while the setting is 0 (0x8000 uncompressed).
  RegisterGridLoadRoutine(L::LoadCompression, [](void* C, TCellKeyBinding&) {
    SelectComboItem(Ctl(C), CompressionToText(GetCompression()));
  });
  RegisterGridStoreRoutine(S::StoreCompression, [](void* C, TCellKeyBinding&, int32_t) {
    SetCompression(CompressionFromText(ComboText(Ctl(C))));
    MarkProjectModified();
  });
  RegisterGridLoadRoutine(L::Load3264Mode, [](void* C, TCellKeyBinding& B) {
    ShowComboValue(Ctl(C), B, ReadInfoGlobalInt("3264Mode", 1));
  });
  RegisterGridStoreRoutine(S::Store3264Mode, [](void* C, TCellKeyBinding& B, int32_t) {
    const int32_t Old = ReadInfoGlobalInt("3264Mode", 1);
    // The old mode is the default, so a text the converter does not know changes nothing.
    const int32_t V = B.TextToValue ? B.TextToValue(ComboText(Ctl(C)), Old) : Old;
    SetInfoGlobalInt("3264Mode", V);
    // Runs only on a real change, and after the new mode is written.
    if (V != Old && PerMachineServices.Apply3264Mode) PerMachineServices.Apply3264Mode(V);
  });
  RegisterGridLoadRoutine(L::LoadCopyrightMode, [](void* C, TCellKeyBinding& B) {
    ShowComboValue(Ctl(C), B, ReadSettingInt(B));
  });
  RegisterGridStoreRoutine(S::StoreCopyrightMode, [](void* C, TCellKeyBinding& B, int32_t) {
    const int32_t V = ComboValue(Ctl(C), B);
    WriteSettingInt(B, V);
    // Passes the mode just chosen, so the rows follow at once; the update routine below takes it
    // from the stored setting instead.
    UpdateCopyrightRowsFor(Ctl(C), V);
  });
  RegisterGridUpdateRoutine(
      TGridUpdateRoutine::UpdateCopyrightPageRows,
      [](void* C, TCellKeyBinding& B) { UpdateCopyrightRowsFor(Ctl(C), ReadSettingInt(B)); });
  RegisterGridUpdateRoutine(TGridUpdateRoutine::UpdatePerMachineRows,
                            [](void* C, TCellKeyBinding&) { UpdatePerMachineRowsFor(Ctl(C)); });

  // Per-machine mode and the common folders.
  RegisterGridLoadRoutine(L::LoadPerMachineMode, [](void* C, TCellKeyBinding& B) {
    ShowComboValue(Ctl(C), B, PerMachineValue() & 3);
  });
  RegisterGridStoreRoutine(S::StorePerMachineMode, [](void* C, TCellKeyBinding& B, int32_t) {
    const int32_t Old = PerMachineValue();
    // A binding without a converter keeps the old mode. The last mask keeps the converter's result
    // to the two mode bits.
    const int32_t Mode = (B.TextToValue ? B.TextToValue(ComboText(Ctl(C)), Old & 3) : Old) & 3;
    // The question comes up only if common items would be left with neither a mode nor bit 2. With
    // 5 stored and mode 0 chosen, bit 2 is set, so nothing is asked and 4 is written.
    if (Mode == 0 && !(Old & 4) && CommonItemsExist()) {
      if (!MsgAskYesNo("Per machine condition", PerMachineQuestion)) {
        // On No the combo goes back to the old mode; the lock keeps that selection from being
        // stored as a new change. Nothing has been written yet, so there is nothing else to undo.
        TLockRaise Lock(B.StoreLock);
        ShowComboValue(Ctl(C), B, Old & 3);
        return;
      }
      if (PerMachineServices.RemapCommonFolders) PerMachineServices.RemapCommonFolders();
    }
    // Puts the new mode under the old upper bits, so the common folders check box keeps its state.
    const int32_t V = Mode | (Old & ~3);
    SetInfoGlobalInt("PerMachine", V);
    if (PerMachineServices.EnableLinkFolderButtons) PerMachineServices.EnableLinkFolderButtons(V);
    // Last, because the row's visibility is worked out from the value written above.
    UpdatePerMachineRowsFor(Ctl(C));
  });
  RegisterGridLoadRoutine(L::LoadCommonFoldersCheck, [](void* C, TCellKeyBinding&) {
    SetCheck(Ctl(C), (PerMachineValue() & 4) != 0);
  });
  RegisterGridStoreRoutine(S::StoreCommonFoldersCheck, [](void* C, TCellKeyBinding& B, int32_t) {
    const int32_t Old = PerMachineValue();
    int32_t V = Old;
    // Checking the box needs no question. Unchecking asks only when the mode is 0 and common items
    // exist: 5 goes to 1 at once, while 4 goes to 0 only after a Yes.
    if (GetCheck(Ctl(C))) {
      V |= 4;
    } else if (CommonItemsExist() && (Old & 3) == 0) {
      // Without per-machine mode common folders need the forced bit.
      if (MsgAskYesNo("Per machine condition", PerMachineQuestion)) {
        if (PerMachineServices.RemapCommonFolders) PerMachineServices.RemapCommonFolders();
        V &= ~4;
      } else {
        // On No the box is checked again under the lock, and the early return leaves the stored
        // value as it was.
        TLockRaise Lock(B.StoreLock);
        SetCheck(Ctl(C), true);
        return;
      }
    } else {
      V &= ~4;
    }
    SetInfoGlobalInt("PerMachine", V);
    // Gets the whole number, mode and bit 2 together, as in the mode's store above.
    if (PerMachineServices.EnableLinkFolderButtons) PerMachineServices.EnableLinkFolderButtons(V);
  });
}
