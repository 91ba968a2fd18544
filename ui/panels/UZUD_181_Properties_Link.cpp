/*
 * Builds, loads and stores the property panels of links, registry values and executions, and opens
 * the dialogs for new ones. A panel cuts its Applicable set down to the property numbers that fit
 * the selected rows, places grid rows for them, fills the editors with LoadLock raised, and
 * remembers the loaded records in LoadedRows. A user's change marks a property number; StoreValues
 * later writes the marked ones back through its Store methods, with a TLoadedRowsScope holding the
 * table's selection on the records that were loaded. The link and execution panels share a base
 * class, and the execution panel rebuilds its main rows when the chosen time changes. The
 * conversions and registry checks are free functions that need no panel.
 */
#include "ui/panels/UZUD_181_Properties_Link.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_order.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_ImageFields.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/Spin.h"

// The list offered when no filter narrows the times. PlanExecutionSelection repeats some of these
// texts for its shorter lists, and the panel goes between text and time bits through
// ExecTimeFromText and ExecTimeToText, so a changed wording has to be changed in each of these
// places.
const char* const ExecutionTimeNames[11] = {"Start-up",
                                            "Before install",
                                            "Before item installation",
                                            "After item installation",
                                            "After install",
                                            "Installer end",
                                            "Installer form end page",
                                            "Before uninstall",
                                            "Before item uninstallation",
                                            "After item uninstallation",
                                            "After uninstall"};
// Items are parted by "|n", and in each the caption and its flag key by a 0x02 byte; FillModeList
// takes them apart again. The literals are split after \x02 because a hex escape runs on through
// following hex digits: "\x02Ecr" in one piece would take the E and the c into the escape.
const char* const ExecModeItemsItem = "Only at creation/deletion\x02"
                                      "Ecr|nAllow after reboot\x02"
                                      "Ear";
// A list of one item in the same form, for executions outside the item times whose current time is
// 0 or 0x200.
const char* const ExecModeItemsExitCode = "Use exit code\x02"
                                          "Eec";

namespace {

// A posted recomputation after the time combo changed: the Main grid that
// holds the combo is rebuilt only once its own event has returned.
constexpr UINT WM_EXEC_TIME_CHANGED = WM_APP + 0x2134;

const char* const ShowModeNames[4] = {"Normal", "Minimized", "Maximized", "Hidden"};
const int32_t ShowModeValues[4] = {1, 2, 3, 0};

// The "-" has to stay first: LoadValues falls back to item 0 when the stored key has no modifier
// text in this list, and LinkHotKeyValue reads "-" as no modifier.
const char* const ModifierNames[] = {
    "-", "Alt", "Ctrl", "Shift", "Alt + Ctrl", "Alt + Shift", "Ctrl + Shift", "Alt + Ctrl + Shift"};

// The item of a combo whose text equals Text (letter case aside); -1.
int32_t ComboIndexCI(TComboBox* Box, const Str& Text) {
  // An empty Text gives -1 before the list is looked at. What -1 means is the caller's choice: the
  // time combo is left without a chosen item, while the modifier combo goes to its item 0.
  if (!Box || Text.Empty()) return -1;
  for (int32_t I = 0; I < Box->Items().Count(); ++I)
    if (SameTextAscii(Box->Items()[I].View(), Text.View())) return I;
  return -1;
}

// Gives the text of the chosen item; with no item chosen, or an index past the list, it gives an
// empty text, which the callers take as no choice.
Str ComboText(TComboBox* Box) {
  if (!Box) return Str();
  const int32_t I = Box->ItemIndex();
  return I >= 0 && I < Box->Items().Count() ? Box->Items()[I] : Str();
}

// Builds the 90 entries of the key combo: "-", F1 to F24, ten digits, 26 letters, 11 navigation
// keys, ten keypad digits and eight further keys. Item 0 must stay "-", since LoadValues selects
// it for a stored value without a key. The texts are matched against HotKeyKeyToText on loading
// and handed to HotKeyFromText on storing, so they have to be spellings both functions know.
std::vector<std::string> KeyNames() {
  std::vector<std::string> K{"-"};
  for (int I = 1; I <= 24; ++I) K.push_back("F" + std::to_string(I));
  for (char C = '0'; C <= '9'; ++C) K.push_back(std::string(1, C));
  for (char C = 'A'; C <= 'Z'; ++C) K.push_back(std::string(1, C));
  for (const char* N : {"TAB", "PAUSE", "ESC", "PAGE UP", "PAGE DOWN", "END", "HOME", "LEFT ARROW",
                        "UP ARROW", "RIGHT ARROW", "DOWN ARROW"})
    K.push_back(N);
  for (char C = '0'; C <= '9'; ++C) K.push_back(std::string("Numeric keypad ") + C);
  for (const char* N :
       {"Multiply", "Add", "Separator", "Subtract", "Decimal", "Divide", "NUM LOCK", "SCROLL LOCK"})
    K.push_back(N);
  return K;
}

// Every selected row of the panel's view (all rows of the edit table).
template <class F> void EachSelected(TMainStream_Info* Table, int32_t View, F&& Each) {
  // Without a table or stream no row is visited and no error is raised, so a flag that a caller
  // collects through Each keeps its starting value.
  if (!Table || !Table->Stream) return;
  // The edit table's selection is not consulted: its rows all count as selected, whatever View
  // says.
  if (Table == &EditTable) {
    for (int32_t R = 0; R < Table->Stream->RowCount(); ++R) Each(R);
    return;
  }
  const TRangeSet& Set = Table->Views[View].SelDataRows.Ranges;
  const int32_t N = RangeSetCount(Set);
  for (int32_t I = 0; I < N; ++I) {
    const TRangeItem* Range = GetRangeItem(Set, I);
    // Both ends belong to the range, so First 3 and Last 5 visit rows 3, 4 and 5. The 64-bit
    // counter lets the step past Last go beyond the 32-bit row numbers without wrapping.
    for (int64_t R = Range->First; R <= Range->Last; ++R) Each(int32_t(R));
  }
}

// One bulk update over the selected rows.
template <class F> void WriteSelected(TMainStream_Info* Table, int32_t View, F&& Each) {
  if (!Table || !Table->Stream) return;
  // The begin and end calls must stay paired around the walk, so Each has to return normally for
  // each row and must not leave the update open.
  BeginTableUpdate(*Table);
  EachSelected(Table, View, Each);
  EndTableUpdate(*Table);
}

// Value into the number column and Text into the text column of every
// selected row, in one bulk update (a column the table lacks is skipped).
void WriteNumberAndText(TMainStream_Info* Table, int32_t View, const char* NumberColumn,
                        const char* TextColumn, int32_t Value, const Str& Text) {
  // The stream is used before WriteSelected makes its own test, so the caller must already have
  // checked Table and Table->Stream. Both columns are looked up once here instead of once a row.
  TMFldStream* S = Table->Stream.get();
  const int32_t FI = S->FieldIndexByName(Str(NumberColumn));
  const int32_t FT = S->FieldIndexByName(Str(TextColumn));
  WriteSelected(Table, View, [&](int32_t R) {
    if (FI >= 0) S->SetInteger(FI, R, Value);
    if (FT >= 0) S->SetString(FT, R, Text);
  });
}

// When the PanelInputCheck hook is set it replaces the default check altogether; the two are not
// run one after the other.
bool CheckInput(const Str& Text, const char* Label) {
  return PanelInputCheck ? PanelInputCheck(Text, Str(Label))
                         : DefaultPanelInputCheck(Text, Str(Label));
}

// Space and the control characters below it count as blank, so a text of tabs and line breaks is
// empty to this test. The cast to unsigned matters: with a signed char, bytes from 0x80 up would
// be negative, and a text of such letters alone would count as blank.
bool NotBlank(const Str& Text) {
  for (char C : Text.View())
    if (static_cast<unsigned char>(C) > ' ') return true;
  return false;
}

// Shows the error message itself, so a caller that gets false only has to end its store.
bool CheckNotEmptyLabel(const Str& Text, const char* Label) {
  if (NotBlank(Text)) return true;
  MsgError(Str("Error!"), Str("The ") + Str(Label) + Str(" is empty!"));
  return false;
}

// The combo is created hidden, to be shown where a grid row places it. The two hot key combos are
// made visible again by their creator, because the grid places their panel and not the combos
// themselves.
TGrid_ComboBox_Plain* PlainCombo(TWinControl* Parent, int32_t Width) {
  auto* C = new TGrid_ComboBox_Plain(Parent);
  C->SetParent(Parent);
  C->SetWidth(Width);
  C->SetVisible(false);
  return C;
}

// A per-language edit or memo on Parent: flat, hidden, with the named panel
// menu; a change by the user clears its mixed mark and marks Property.
template <class T>
T* LanguageEditor(TPropertiesPanel& Panel, TWinControl* Parent, const char* Menu,
                  int32_t Property) {
  auto* E = new T(Parent);
  E->SetParent(Parent);
  SetFlatEditLook(E);
  E->SetVisible(false);
  if (ControlServices.PanelPopupMenu) E->SetPopupMenu(ControlServices.PanelPopupMenu(Menu));
  // The handler keeps a reference to Panel, so the editor must not outlive it. With LoadLock above
  // zero the text was put there by a load or a tab change and not typed, and marking it would make
  // the next store write values nobody entered.
  E->ChangeEvent = [&Panel, E, Property](TObject*) {
    if (Panel.LoadLock) return;
    ClearMixedMark(E);
    Panel.MarkChanged(Property);
  };
  return E;
}

// The language tab's text of a per-language control (link slot Slot):
// reloaded from the row while the project's default language changes,
// else shown from the control's own buffer; with MixedColumn, grey when the
// selected rows differ in that language.
void ShowTabLanguage(TPropertiesPanel& Panel, TControl* Control, int32_t Slot,
                     const char* MixedColumn) {
  // LoadLock is a counter, so this pair may run inside a load that already raised it. An early
  // return added between the two lines would leave it raised, and the editors would stop marking
  // changes.
  ++Panel.LoadLock;
  if (ControlServices.DefaultLanguageChangeCount > 0 && Panel.CurrentRow >= 0)
    LoadLanguageTexts(Control, Panel.LanguageTabs, *Panel.Table, Panel.CurrentRow, Slot);
  else
    ShowLanguage(Control, Panel.LanguageTabs->TabIndex());
  if (MixedColumn)
    Control->Font().SetColor(Panel.MixedColourLanguage(Str(MixedColumn), Panel.LanguageTabs));
  --Panel.LoadLock;
}

// The language codes of the tabs (tab i: project language i).
std::vector<Str> TabLanguages(TTabControl* Tabs) {
  // Stops at the shorter of the tab list and the project's language table, so a tab without a
  // language row gets no code. The neutral language appears as an empty code.
  std::vector<Str> Codes;
  if (!Tabs || !Info_ProjectLangs.Stream) return Codes;
  for (int32_t I = 0; I < Tabs->Tabs().Count() && I < Info_ProjectLangs.Stream->RowCount(); ++I)
    Codes.push_back(Info_ProjectLangs.Stream->GetString(1, I));
  return Codes;
}

// Whether the view's selection is exactly Rows (ascending), walked side by
// side with its ranges.
template <class V, class RowOf>
bool SelectionIsRows(const TViewRowList& Sel, const V& Rows, RowOf Row) {
  // The counts are compared first, which settles most differences without a walk. Rows must be
  // ascending: the ranges are read in order, so the same rows in another order would be reported
  // as different.
  if (int64_t(Rows.size()) != int64_t(Sel.RowCount)) return false;
  size_t I = 0;
  const int32_t N = RangeSetCount(Sel.Ranges);
  for (int32_t K = 0; K < N; ++K) {
    const TRangeItem* Range = GetRangeItem(Sel.Ranges, K);
    for (int64_t X = Range->First; X <= Range->Last; ++X, ++I)
      if (I >= Rows.size() || Row(Rows[I]) != X) return false;
  }
  return I == Rows.size();
}

// Whether some selected row's text cell of Field is empty (a field that is
// no text field counts empty): read in place from each record, the field's
// place in a record looked up once.
bool SomeSelectedTextEmpty(TMainStream_Info* Table, int32_t View, int32_t Field) {
  // Table and its stream must have been checked by the caller, as they are used here without a
  // test.
  const TMFldStream& S = *Table->Stream;
  const TFixField* D = S.FieldDef(Field);
  bool Empty = false;
  EachSelected(Table, View, [&](int32_t R) {
    // EachSelected cannot be stopped midway, so once an empty cell is found the remaining rows are
    // passed over here.
    if (Empty) return;
    // The cell is read as a Str straight from the record's bytes, which is right only for a field
    // of type ftString; another type, an unknown field or a row that is not valid leaves Record
    // null and counts as empty.
    const uint8_t* Record = D && D->Type == ftString && S.IsValidRow(R) ? S.RowAddress(R) : nullptr;
    Empty = !Record || reinterpret_cast<const Str*>(Record + D->Offset)->Empty();
  });
  return Empty;
}

// Whether the panel's view has a selected row (the edit table: any row).
bool AnySelected(TMainStream_Info* Table, int32_t View) {
  // Needs a table with a stream, since the edit table is asked for its row count at once.
  if (Table == &EditTable) return Table->Stream->RowCount() > 0;
  const TRangeSet& Set = Table->Views[View].SelDataRows.Ranges;
  for (int32_t I = 0, N = RangeSetCount(Set); I < N; ++I) {
    const TRangeItem* Range = GetRangeItem(Set, I);
    // A range whose First lies after its Last holds no row, just as the loop in EachSelected
    // visits nothing for it.
    if (Range->First <= Range->Last) return true;
  }
  return false;
}

} // namespace

// ---- Rows loaded by a panel ----

void TLoadedRows::Remember(TMainStream_Info* Table, int32_t View) {
  // Takes a snapshot of the view's selection as pairs of row number and record identity, with the
  // row count and layout stamp that tell later whether the rows still stand as they did. For the
  // edit table the pairs stay empty, because its rows are taken whole and not by selection.
  Rows.clear();
  Stream = Table && Table->Stream ? Table->Stream.get() : nullptr;
  RowCount = Stream ? Stream->RowCount() : 0;
  Stamp = Stream ? Stream->LayoutStamp() : 0;
  if (!Stream || Table == &EditTable) return;
  // Tracking has to be on before the identities are read in the walk below.
  Stream->TrackRecordIds();
  Rows.reserve(size_t(std::max(Table->Views[View].SelDataRows.RowCount, 0)));
  EachSelected(Table, View, [&](int32_t R) {
    // Selected row numbers outside the table are left out, so the pairs hold just rows that
    // existed when the panel was loaded.
    if (R >= 0 && R < RowCount) Rows.emplace_back(R, Stream->RecordIdOfRow(R));
  });
}

// Keeps the row numbers and takes the identities anew from the records now standing there. This is
// correct only while the loaded rows are still the right row numbers, which the scope's destructor
// checks before calling it.
void TLoadedRows::Refresh() {
  if (!Stream) return;
  // While no row came, went or moved, the rows show the records they did:
  // what a store wrote into them leaves them their identities.
  if (Stream->LayoutStamp() == Stamp && Stream->RecordIdsTracked()) return;
  Stamp = Stream->LayoutStamp();
  Stream->TrackRecordIds();
  for (auto& [Row, Id] : Rows) Id = Stream->RecordIdOfRow(Row);
}

// Finds where the loaded records stand now. Same comes back true only if the loaded rows still
// hold their records and the row count is unchanged; otherwise the result is the list of new
// places, ascending and without repeats, which may be empty.
std::vector<int32_t> TLoadedRows::Surviving(TMainStream_Info* Table, bool& Same) const {
  std::vector<int32_t> Out;
  Same = true;
  TMFldStream* S = Table && Table->Stream ? Table->Stream.get() : nullptr;
  // Another stream means the loaded rows belong to a different table content. The empty result
  // makes TLoadedRowsScope report Empty, and StoreValues then writes nothing.
  if (!S || S != Stream) {
    Same = false;
    return Out;
  }
  const int32_t N = S->RowCount();
  if (S->LayoutStamp() == Stamp && N == RowCount) {
    // No row came, went or moved since: the loaded rows stand where they
    // stood, whatever was written into them.
    Out.reserve(Rows.size());
    for (const auto& R : Rows) Out.push_back(R.first);
    return Out;
  }
  // The stamp moved or the row count differs, but that may concern other rows. One loaded row past
  // the end or holding a different record is enough to need the search below.
  for (const auto& [Row, Id] : Rows)
    if (Row >= N || S->RecordIdOfRow(Row) != Id) {
      Same = false;
      break;
    }
  // Matching identities alone do not suffice: after a row is appended the loaded rows still match,
  // yet the count differs, and the places are then worked out through the map.
  if (Same && N == RowCount) {
    for (const auto& R : Rows) Out.push_back(R.first);
    return Out;
  }
  Same = false;
  // Rows came or went: each loaded record where it stands now.
  std::unordered_map<uint64_t, int32_t> Where;
  Where.reserve(size_t(N));
  // An identity of 0 means no identity and is kept out of the map, so rows without one can never
  // be mistaken for each other.
  for (int32_t R = 0; R < N; ++R)
    if (const uint64_t Id = S->RecordIdOfRow(R)) Where.emplace(Id, R);
  for (const auto& [Row, Id] : Rows) {
    // With loaded rows 2 and 5 and row 0 since deleted, their identities are found at 1 and 4, and
    // these become the result. A loaded record that is gone is dropped if the row count changed;
    // with an equal count its old row number is kept.
    auto It = Id ? Where.find(Id) : Where.end();
    if (It != Where.end())
      Out.push_back(It->second);
    else if (N == RowCount && Row < N)
      Out.push_back(Row); // the records were replaced under equal rows: still that row
  }
  // Two loaded rows can end at one place, for instance when one record moved to row 5 while the
  // record loaded from row 5 was replaced. The repeat has to go, as the rows are used as an
  // ascending set.
  std::sort(Out.begin(), Out.end());
  Out.erase(std::unique(Out.begin(), Out.end()), Out.end());
  return Out;
}

// For the time of a store, makes the view's selection equal to the loaded rows, so that the Store
// methods, which write to the selection, reach the records whose values the editors show, even if
// the user has selected others since.
TLoadedRowsScope::TLoadedRowsScope(TLoadedRows& Rows, TMainStream_Info* Table, int32_t View)
    : FRows(Rows), FTable(Table), FView(View) {
  // The edit table has no selection to exchange, and the views are numbered 0 to 2. In these cases
  // the scope changes no selection.
  if (!Table || !Table->Stream || Table == &EditTable || View < 0 || View > 2) return;
  TViewRowList& Sel = Table->Views[View].SelDataRows;
  TMFldStream* S = Table->Stream.get();
  if (Rows.Stream == S && S->LayoutStamp() == Rows.Stamp && S->RowCount() == Rows.RowCount &&
      SelectionIsRows(Sel, Rows.Rows,
                      [](const std::pair<int32_t, uint64_t>& R) { return R.first; })) {
    // No row came, went or moved, and the view's selection is the loaded
    // rows: nothing to find again.
    FHeld = true;
    // The ranges are kept so that the destructor can tell by comparison that the store left the
    // selection alone, and then skip renewing the loaded rows.
    FHeldRanges = Sel.Ranges;
    FHeldCount = Sel.RowCount;
    return;
  }
  bool Same = false;
  // Keep is ascending in both outcomes, which the comparison with the selection and the range
  // building below rely on.
  const std::vector<int32_t> Keep = Rows.Surviving(Table, Same);
  if (Same) {
    // The loaded rows still stand where they were: the view's selection is
    // theirs unless it moved without a new show.
    if (SelectionIsRows(Sel, Keep, [](int32_t R) { return R; })) return;
  }
  // Everything that describes the selection is saved together: the ranges, the counts and the
  // first and last row. The destructor must put back the same five values, or they would disagree
  // with each other.
  FSavedRanges = Sel.Ranges;
  FSavedCount = Sel.RowCount;
  FSavedFirst = Sel.First;
  FSavedLast = Sel.Last;
  FSavedRangeCount = Sel.RangeCount;
  FSwapped = true;
  // With no loaded record left, the selection becomes empty and StoreValues stops at its Empty
  // test before a Store method runs.
  FEmpty = Keep.empty();
  TRangeSet Ranges;
  NewRangeSet(Ranges);
  ExtendRangeSet(Ranges, Table->Stream->RowCount());
  // Rows are added one at a time as ranges of a single row. The range count is therefore asked
  // from the finished set further down and not taken from the number of rows.
  for (int32_t R : Keep) AddRange(Ranges, R, R);
  Sel.Ranges = Ranges;
  Sel.RowCount = int32_t(Keep.size());
  Sel.RangeCount = RangeSetCount(Ranges);
  // First and Last are -1 for an empty selection; otherwise the ascending order of Keep makes its
  // ends the smallest and largest row.
  Sel.First = Keep.empty() ? -1 : Keep.front();
  Sel.Last = Keep.empty() ? -1 : Keep.back();
}

// Gives the view back the selection it had, then renews LoadedRows, so that a second store from
// the same open panel starts from the rows as they are after this one.
TLoadedRowsScope::~TLoadedRowsScope() {
  // This has to come first: the tests below look at the view's selection and must see the user's
  // own, not the one lent for the store.
  if (FSwapped) {
    TViewRowList& Sel = FTable->Views[FView].SelDataRows;
    Sel.Ranges = FSavedRanges;
    Sel.RowCount = FSavedCount;
    Sel.First = FSavedFirst;
    Sel.Last = FSavedLast;
    Sel.RangeCount = FSavedRangeCount;
  }
  // The rows as this store left them are the ones loaded now. When they
  // are still the view's selection they keep their records.
  if (FHeld && FTable->Stream.get() == FRows.Stream && FRows.Stream->RecordIdsTracked() &&
      FRows.Stream->LayoutStamp() == FRows.Stamp && FRows.Stream->RowCount() == FRows.RowCount) {
    // The selection the store left as it found it is still the rows.
    const TViewRowList& Sel = FTable->Views[FView].SelDataRows;
    if (Sel.RowCount == FHeldCount && Sel.Ranges.View() == FHeldRanges.View()) return;
  }
  // If the restored selection is still the loaded rows, in the same stream with the same row
  // count, taking the identities anew is enough. Otherwise the pairs are rebuilt from the current
  // selection.
  if (FTable && FTable->Stream && FTable != &EditTable && FView >= 0 && FView <= 2 &&
      FTable->Stream.get() == FRows.Stream && FTable->Stream->RowCount() == FRows.RowCount &&
      SelectionIsRows(FTable->Views[FView].SelDataRows, FRows.Rows,
                      [](const std::pair<int32_t, uint64_t>& R) { return R.first; }))
    FRows.Refresh();
  else
    FRows.Remember(FTable, FView);
}

// ---- Conversions ----

int32_t LinkShowModeItem(const Str& ModeText, int32_t Mode) {
  // An empty mode text counts as mode 1, "Normal", whatever the number says. Without this a row
  // with no mode set and a 0 in its number column would be shown as "Hidden", whose number is 0. A
  // number not in the table gives -1, no item.
  if (ModeText.Empty()) Mode = 1;
  for (int32_t I = 0; I < 4; ++I)
    if (ShowModeValues[I] == Mode) return I;
  return -1;
}

int32_t LinkShowModeValue(int32_t Item) {
  return Item >= 0 && Item < 4 ? ShowModeValues[Item] : 0;
}

// A modifier without a key is no hot key: "-" with "Ctrl" gives 0, and StoreHotKey then writes 0
// and an empty text. With a real key, a "-" modifier is passed on as an empty text.
int32_t LinkHotKeyValue(const Str& KeyText, const Str& ModifierText) {
  if (KeyText.Empty() || KeyText.View() == "-") return 0;
  const Str Modifier = ModifierText.View() == "-" ? Str() : ModifierText;
  return HotKeyFromText(KeyText, Modifier);
}

// Accepts "$" with one to eight hex digits, or a decimal number with an optional sign that fits a
// signed 32-bit integer. Spaces are refused, and so are an empty text, a lone "$" and a lone sign.
bool IsRegistryNumberText(const Str& Text) {
  std::string_view T = Text.View();
  const bool Hex = !T.empty() && T.front() == '$';
  if (Hex) T.remove_prefix(1);
  if (T.empty()) return false;
  if (Hex) {
    // Eight hex digits are 32 bits, so "$FFFFFFFF" passes and "$100000000" does not. Leading zeros
    // count too: "$000000001" has nine digits and is refused.
    if (T.size() > 8) return false;
    for (char C : T)
      if (!std::isxdigit(static_cast<unsigned char>(C))) return false;
    return true;
  }
  size_t I = (T.front() == '-' || T.front() == '+') ? 1 : 0;
  if (I == T.size()) return false;
  long long V = 0;
  for (; I < T.size(); ++I) {
    if (!std::isdigit(static_cast<unsigned char>(T[I]))) return false;
    V = V * 10 + (T[I] - '0');
    // Stopping as soon as the limit is passed keeps V from overflowing on a long row of digits.
    // The limit is 2147483648 and not INT_MAX because that value is still allowed after a minus
    // sign.
    if (V > 2147483648LL) return false;
  }
  // "-2147483648" is accepted, while "2147483648" and "+2147483648" are one too large.
  return T.front() == '-' ? V <= 2147483648LL : V <= INT_MAX;
}

// Only type 1 has its data checked as a number. Empty data passes for each type, so a value may be
// left without data.
bool RegistryDataValid(const Str& TypeCode, const Str& Data) {
  if (Data.Empty()) return true;
  if (RegValueTypeId(TypeCode) != 1) return true;
  return IsRegistryNumberText(Data);
}

bool CheckRegistryData(const Str& TypeCode, const Str& Data) {
  if (RegistryDataValid(TypeCode, Data)) return true;
  MsgError(Str("Error!"), Str("The input number is not valid!|n|n(The hexadecimal numbers must "
                              "begin with the |#39$|#39 character)"));
  return false;
}

// A value with an empty name is the key's default value, which has to be of type 0 or have no type
// code yet. Named values pass whatever their type; a refusal shows its message here.
bool CheckRegistryDefault(const Str& Name, const Str& TypeCode) {
  if (!Name.Empty() || RegValueTypeId(TypeCode) == 0 || TypeCode.Empty()) return true;
  MsgError(Str("Error!"), Str("The type of the default value must be |#39Text|#39!"));
  return false;
}

// Works out which times and modes an execution panel offers and which property numbers it must
// drop. It touches no control or table, so the result depends on the arguments alone. For example,
// unattached rows that are all item-related, under the installer filter, get the two item
// installation times and the item modes, and lose property 14.
TExecSelectionPlan PlanExecutionSelection(bool Attached, int32_t Current, bool AnyItem,
                                          bool AnyOther, int32_t Filter, bool EmbeddedSingle) {
  TExecSelectionPlan P;
  bool ItemTimes = AnyItem;
  if (Attached) {
    P.Times = {"Before item installation", "After item installation", "Before item uninstallation",
               "After item uninstallation"};
    P.Modes = Str(ExecModeItemsItem);
  } else {
    // Rows of both kinds have no common list of times or modes, so both properties are dropped and
    // the lists stay empty. The next case also takes a selection without rows, since AnyOther is
    // false then.
    if (AnyItem && AnyOther) {
      P.Dropped.Include(41);
      P.Dropped.Include(29);
    } else if (!AnyOther) {
      P.Modes = Str(ExecModeItemsItem);
    } else if (Current == 0 || Current == 0x200) {
      P.Modes = Str(ExecModeItemsExitCode);
    } else {
      P.Dropped.Include(41);
    }
    // A single item-related row among the selected is enough to drop property 14, the Groups tab,
    // for them all.
    if (AnyItem) P.Dropped.Include(14);
    if (!P.Dropped.Contains(29)) {
      // The filter must equal one of the two masks exactly to choose a short list. Another
      // non-zero filter drops the time property, and 0, no filter, offers the full list.
      if (Filter == UninstallerTimes) {
        if (ItemTimes)
          P.Times = {"Before item uninstallation", "After item uninstallation"};
        else
          P.Times = {"Before uninstall", "After uninstall"};
      } else if (Filter == InstallerTimes) {
        if (ItemTimes)
          P.Times = {"Before item installation", "After item installation"};
        else
          P.Times = {"Start-up", "Before install", "After install", "Installer end",
                     "Installer form end page"};
      } else if (Filter != 0) {
        P.Dropped.Include(29);
      } else {
        P.Times.assign(std::begin(ExecutionTimeNames), std::end(ExecutionTimeNames));
      }
    }
  }
  // An empty mode list would give a row with nothing to tick, so property 41 goes whenever no list
  // was chosen above.
  if (P.Modes.Empty()) P.Dropped.Include(41);
  if (Current & UninstallerTimes) P.Dropped.Include(9);
  if (Current & 0x6F00) P.Dropped.Include(30);
  // The remaining drops follow the bits of the current time. With 0x10, the page label (22), the
  // image (56) and the linked variable (30) stay, but the linked file (24) goes, as 0xF1F contains
  // that bit. With 0x200 these four are dropped together. With 0 none of the masks match.
  if (Current & 0x6F6F) {
    P.Dropped.Include(22);
    P.Dropped.Include(56);
  }
  if (Current & 0xF1F) P.Dropped.Include(24);
  if (EmbeddedSingle) P.Dropped.Include(14);
  return P;
}

// ---- The shared base of links and executions ----

TPropertiesPanel_EXEC_LINK::TPropertiesPanel_EXEC_LINK(TComponent* AOwner)
    : TPropertiesPanel_ITEM_ITEM(AOwner) {}

// The base class goes first because it makes the page panel the edits are put on; the panel itself
// is the parent when there is none. Property 7 is the command here, but the link panel uses the
// same number for its caption and places no row for CommandEdit.
void TPropertiesPanel_EXEC_LINK::CreateControls() {
  TPropertiesPanel_ITEM_ITEM::CreateControls();
  TWinControl* Main = MainPagePanel ? static_cast<TWinControl*>(MainPagePanel) : this;
  LinkedFileEdit = CreateFlatEdit(Main);
  LinkedFileEdit->SetVisible(false);
  LinkedFileEdit->OnChange = ChangeMarker(LinkedFileEdit, 24);
  CommandEdit = CreateFlatEdit(Main);
  CommandEdit->SetVisible(false);
  CommandEdit->OnChange = ChangeMarker(CommandEdit, 7);
  PrepareArgumentEdits();
  // The working folder's "..." button: the kind's menu for the edit.
  WorkingFolderButton = CreateWorkingFolderButton(Main, WorkingFolderMenu);
}

void TPropertiesPanel_EXEC_LINK::FillLists() {
  TPropertiesPanel_ITEM_ITEM::FillLists();
  if (ControlServices.PanelPopupMenu)
    WorkingFolderEdit->SetPopupMenu(ControlServices.PanelPopupMenu(WorkingFolderMenu));
}

void TPropertiesPanel_EXEC_LINK::PrepareSelection() {
  DropFolderWhenFiltered();
}

void TPropertiesPanel_EXEC_LINK::ApplyColors() {
  TPropertiesPanel_ITEM_ITEM::ApplyColors();
}

// Switches the edit between a shown-only maroon text without a menu and an editable black one with
// its menu. Links decide by whether they belong to a file; the execution panel always asks for
// read-only.
void TPropertiesPanel_EXEC_LINK::SetLinkedFileReadOnly(bool ReadOnly) {
  LinkedFileEdit->SetReadOnly(ReadOnly);
  LinkedFileEdit->Font().SetColor(ReadOnly ? clMaroon : clBlack);
  TPopupMenu* Menu = nullptr;
  if (!ReadOnly && ControlServices.PanelPopupMenu)
    Menu = ControlServices.PanelPopupMenu("PU_Props_Link_LinkedFile");
  LinkedFileEdit->SetPopupMenu(Menu);
}

// Check is true for links, where the path can be typed and must not be blank, and false for
// executions, whose edit is read-only. When a check fails the store is ended as failed and the
// table is not touched.
void TPropertiesPanel_EXEC_LINK::StoreLinkedFile(bool Check) {
  if (!WantStore({24}) || !LinkedFileEdit) return;
  const Str Text = LinkedFileEdit->Text();
  if (Check &&
      (!CheckNotEmptyLabel(Text, "linked file path") || !CheckInput(Text, "linked file path"))) {
    EndStoreChecked(false);
    return;
  }
  EndStoreChecked(StoreString(Str("@FLD@LinkLinked"), Text));
}

// ---- Links ----

TPropertiesPanel_LINK::TPropertiesPanel_LINK(TComponent* AOwner)
    : TPropertiesPanel_EXEC_LINK(AOwner) {
  WorkingFolderMenu = "PU_Props_WrkDir_Links";
}

void TPropertiesPanel_LINK::FillOptionLists(TWinControl*) {
  InstallModePadding->SetVisible(true);
  if (InstallModeNotebook->Pages().Count() < 2)
    InstallModeNotebook->Pages().Add("Additional options");
  CreateInstallModeGrids(0);
  CreateOptionLists({{olExistence, 4, false, 0}});
}

void TPropertiesPanel_LINK::CreateControls() {
  TPropertiesPanel_EXEC_LINK::CreateControls();
  TWinControl* Main = MainPagePanel ? static_cast<TWinControl*>(MainPagePanel) : this;
  // The caption keeps a text for each project language in its own buffer and shows the one of the
  // current tab. Slot 2 must be used for it in the load, the tab change and the store alike.
  CaptionEdit = LanguageEditor<TEdit_BuffLng>(*this, Main, "PUEditVars", 7);
  IconFileEdit = CreateFlatEdit(Main);
  IconFileEdit->SetVisible(false);
  if (ControlServices.PanelPopupMenu)
    IconFileEdit->SetPopupMenu(ControlServices.PanelPopupMenu("PU_Props_Link_Arguments"));
  IconFileEdit->OnChange = ChangeMarker(IconFileEdit, 27);
  LinkedFileMore = CreateRowMoreButton<TGrid_Btn_MP_Link_Linked>(Main, "PU_Props_Link_LinkedFile");
  ArgumentsMore = CreateRowMoreButton<TGrid_Btn_MP_File_Arguments>(Main, "PU_Props_Link_Arguments");
  IconFileMore = CreateRowMoreButton<TGrid_Btn_MP_Link_IconFile>(Main, "PU_Props_Link_IconFile");
  IconIndexSpin = new TSpinEdit(Main);
  IconIndexSpin->SetParent(Main);
  IconIndexSpin->SetRange(0, 2147483647);
  IconIndexSpin->SetBounds(0, 0, 50, ScaleByScreenFactor(16));
  IconIndexSpin->SetVisible(false);
  IconIndexSpin->OnChange = ChangeMarker(IconIndexSpin, 28);
  WindowModeCombo = PlainCombo(Main, 155);
  WindowModeCombo->OnChange = ChangeMarker(WindowModeCombo, 39);
  // The panel is 260 wide: the key combo takes 0 to 125 and the modifier combo 130 to 225.
  HotKeyPanel = CreateWhitePanel(Main, 125 + 95 + 40, 21);
  auto* KeyLabel = new TLabel(HotKeyPanel);
  KeyLabel->SetParent(HotKeyPanel);
  KeyLabel->SetCaption(Str("Key:"));
  KeyLabel->SetBounds(0, 3, 0, 14);
  // In-cell editors start outside the visible area; these two stay in
  // their own panel, which the grid places.
  HotKeyCombo = PlainCombo(HotKeyPanel, 125);
  HotKeyCombo->SetBounds(0, 0, 125, HotKeyCombo->Height());
  HotKeyCombo->SetVisible(true);
  ModifierCombo = PlainCombo(HotKeyPanel, 95);
  ModifierCombo->SetBounds(130, 0, 95, ModifierCombo->Height());
  ModifierCombo->SetVisible(true);
  KeyLabel->SetVisible(false);
  // Key and modifier are stored as one number, property 38. A change of either therefore settles
  // both, and both lose their mixed colour, because StoreHotKey writes the pair to each selected
  // row.
  for (TGrid_ComboBox_Plain* C : {HotKeyCombo, ModifierCombo})
    C->OnChange = [this](TObject*) {
      if (LoadLock) return;
      ClearMixedMark(HotKeyCombo);
      ClearMixedMark(ModifierCombo);
      MarkChanged(38);
    };
}

void TPropertiesPanel_LINK::FillLists() {
  TPropertiesPanel_EXEC_LINK::FillLists();
  InstallModeTabs->Tabs().Clear();
  InstallModeTabs->Tabs().Add("Main options");
  // A chosen tab is kept when it is still there after the refill; the first tab is taken only if
  // none is chosen.
  if (InstallModeTabs->TabIndex() < 0) InstallModeTabs->SetTabIndex(0);
  FillOptionList(OptionLists[olExistence], Str(ExistenceOptionsOther));
  WindowModeCombo->Items().Clear();
  // The items must be added in the order of ShowModeNames, since the item index is later used as
  // an index into ShowModeValues.
  for (const char* N : ShowModeNames) WindowModeCombo->Items().Add(N);
  HotKeyCombo->Items().Clear();
  for (const std::string& K : KeyNames()) HotKeyCombo->Items().Add(K.c_str());
  ModifierCombo->Items().Clear();
  for (const char* M : ModifierNames) ModifierCombo->Items().Add(M);
}

void TPropertiesPanel_LINK::PrepareSelection() {
  TPropertiesPanel_EXEC_LINK::PrepareSelection();
  // A caption that is already set is kept; this is just the fallback.
  if (WindowCaption.Empty()) WindowCaption = Str("Link properties");
  if (Embedded && !SeveralSelected) Applicable.Exclude(14);
  ShowMainTab({7, 12, 13, 24, 27, 28});
  // A link's relative root folder is the linked program's folder.
  RootFolderCaption = Str("Linked program folder");
}

void TPropertiesPanel_LINK::ApplyColors() {
  TPropertiesPanel_EXEC_LINK::ApplyColors();
  if (InstallModeGrids[0] && InstallModeGridInfo[0].Model) RefreshGridRows(InstallModeGrids[0]);
}

void TPropertiesPanel_LINK::BindFolderTree() {
  BindFolderTreeTo(&Info_LinksFolders);
}

void TPropertiesPanel_LINK::LoadValues() {
  BelongsToFile = ReadInteger(Str("@FLD@FileLinkId")) != 0;
  // Alias, old names, caption and linked file belong to one link each, so they are taken out when
  // several rows are selected. This must happen before the rows are placed and the editors loaded,
  // as the loads below ask Applicable.
  if (SeveralSelected)
    for (int32_t N : {5, 6, 7, 24}) Applicable.Exclude(N);
  if (Embedded && Table && Table != &EditTable) {
    bool AllFile = true;
    // A missing column gives -1, and the first visited row then clears AllFile. If no row is
    // visited it stays true, and property 14 is excluded.
    const int32_t F = Table->Stream ? Table->Stream->FieldIndexByName(Str("@FLD@FileLinkId")) : -1;
    EachSelected(Table, View, [&](int32_t R) {
      if (F < 0 || Table->Stream->GetInteger(F, R) == 0) AllFile = false;
    });
    if (AllFile) Applicable.Exclude(14);
  }

  // Main page.
  const int32_t EditH = 18;
  BeginRows(ValueGrid);
  // Each entry ties a property number to its grid row: the group pointer, the caption, the height
  // and the control, with its "..." button where it has one. Lists must name the same number the
  // control marks on a change, or a shown row would not be the one stored.
  RowsBuilder.ColWidths[0] = 100;
  AddPlacedRows(
      {{24, &LinkedGroup, "Linked file", EditH, LinkedFileEdit, 532, true, LinkedFileMore},
       {7, &CaptionGroup, "Caption", EditH, CaptionEdit, 531},
       {13, &ArgumentsGroup, "Arguments", EditH, ArgumentsEdit, 533, true, ArgumentsMore},
       {12, &WorkingGroup, "Working dir", EditH, WorkingFolderEdit, 534, true, WorkingFolderButton},
       {27, &IconFileGroup, "Icon file", EditH, IconFileEdit, 535, true, IconFileMore},
       {28, &IconIndexGroup, "Icon index", ScaleByScreenFactor(16) + 2, IconIndexSpin, 536, false},
       {39, &WindowModeGroup, "Window mode", 22, WindowModeCombo, 0, false},
       {38, &HotKeyGroup, "HotKey", 22, HotKeyPanel, 0, false}});
  AttachPlacedRows();

  // Special page, an empty Dialogs page and the install mode.
  BeginRows(SpecialGrid);
  AddOrderAliasOldNamesGroups();
  AttachPlacedRows();
  BeginRows(DialogsGrid);
  AttachPlacedRows();
  PlaceExistenceOptions();

  LoadInstallMode();
  LoadGroups();
  LoadDestination();
  LoadConditions();

  // From here to the matching decrease the editors are filled by code; their change handlers see
  // the raised lock and do not mark the values as edited.
  ++LoadLock;
  LoadInstallOrder();
  if (Applicable.Contains(24)) LoadEdit(LinkedFileEdit, Str("@FLD@LinkLinked"));
  if (Applicable.Contains(7) && Table) {
    LoadLanguageTexts(CaptionEdit, LanguageTabs, *Table, CurrentRow, 2);
    CaptionEdit->Font().SetColor(MixedColourLanguage(Str("@FLD@Caption"), LanguageTabs));
  }
  if (Applicable.Contains(13)) LoadEdit(ArgumentsEdit, Str("@FLD@ExecArgs"));
  if (Applicable.Contains(27)) LoadEdit(IconFileEdit, Str("@FLD@Icon"));
  if (Applicable.Contains(28)) LoadSpinEdit(IconIndexSpin, Str("@FLD@IconIxInt"));
  if (Applicable.Contains(39)) {
    WindowModeCombo->SetItemIndex(
        LinkShowModeItem(ReadString(Str("@FLD@ShowMode")), ReadInteger(Str("@FLD@ShowModeInt"))));
    WindowModeCombo->Font().SetColor(MixedColourInt(Str("@FLD@ShowModeInt")));
  }
  if (Applicable.Contains(38)) {
    const int32_t Key = ReadInteger(Str("@FLD@HotKeyInt"));
    const int32_t K = ComboIndexCI(HotKeyCombo, HotKeyKeyToText(Key));
    const int32_t M = ComboIndexCI(ModifierCombo, HotKeyModifiersToText(Key));
    // The low byte holds the key. If it is 0 there is no key and "-" is shown; a key whose name is
    // not in the list gives -1 and leaves the combo without a chosen item. The modifier combo
    // shows "-" whenever its text is not found.
    HotKeyCombo->SetItemIndex(Key & 0xFF ? K : 0);
    ModifierCombo->SetItemIndex(M < 0 ? 0 : M);
    const TColor C = MixedColourInt(Str("@FLD@HotKeyInt"));
    HotKeyCombo->Font().SetColor(C);
    ModifierCombo->Font().SetColor(C);
  }
  if (Applicable.Contains(5)) LoadAlias();
  if (Applicable.Contains(6)) LoadOldNames();
  if (Applicable.Contains(12)) LoadWorkingFolder();
  --LoadLock;

  SetLinkedFileReadOnly(BelongsToFile);
  LanguageTabs->SetVisible(Applicable.Contains(7));
  DialogsTabs->SetVisible(Applicable.Meets({57, 58, 59, 60, 61, 62}));
  // Comes last, once the editors hold the values of these rows. Its snapshot is what the next
  // StoreValues uses to find the same records again.
  LoadedRows.Remember(Table, View);
}

void TPropertiesPanel_LINK::LanguageTabChanged() {
  if (!CaptionEdit || !Table) return;
  ShowTabLanguage(*this, CaptionEdit, 2, "@FLD@Caption");
}

void TPropertiesPanel_LINK::StoreCaption() {
  if (Loading || !WantStore({7}) || !Table) return;
  const std::vector<Str> Codes = TabLanguages(LanguageTabs);
  bool Any = false;
  for (size_t I = 0; I < Codes.size(); ++I) {
    const Str& Code = Codes[I];
    // Only languages the user has edited are checked, so an old text that would fail the check
    // does not block a store that leaves it alone.
    if (!WasChanged(CaptionEdit, Code)) continue;
    const Str Text = GetText(CaptionEdit, Code);
    // The neutral caption (the tab without a language code) must be
    // there; a language may leave its own empty.
    if (Code.Empty()) {
      if (!CheckNotEmptyLabel(Text, "link caption") || !CheckInput(Text, "link caption")) {
        EndStoreChecked(false);
        return;
      }
    } else if (!Text.Empty() && !CheckInput(Text, "link caption")) {
      EndStoreChecked(false);
      return;
    }
    Any = true;
  }
  (void)Any;
  // The texts are written after the loop has passed each changed language, so one refused language
  // keeps the whole caption from being stored.
  EndStoreChecked(StoreLanguageTexts(CaptionEdit, LanguageTabs, 2));
}

void TPropertiesPanel_LINK::StoreWindowMode() {
  if (!WantStore({39}) || !Table || !Table->Stream) return;
  const int32_t Value = LinkShowModeValue(WindowModeCombo->ItemIndex());
  const Str Text = ShowModeToText(Value);
  WriteNumberAndText(Table, View, "@FLD@ShowModeInt", "@FLD@ShowMode", Value, Text);
  EndStoreChecked(true);
}

void TPropertiesPanel_LINK::StoreHotKey() {
  if (!WantStore({38}) || !Table || !Table->Stream) return;
  // The value is worked out from the two item texts, not from their positions. Without a key it is
  // 0, and the text column is emptied with it so that both columns agree.
  const int32_t Value = LinkHotKeyValue(ComboText(HotKeyCombo), ComboText(ModifierCombo));
  const Str Text = Value ? HotKeyToText(Value) : Str();
  WriteNumberAndText(Table, View, "@FLD@HotKeyInt", "@FLD@HotKey", Value, Text);
  EndStoreChecked(true);
}

void TPropertiesPanel_LINK::StoreIconFile() {
  if (!WantStore({27})) return;
  EndStoreChecked(StoreString(Str("@FLD@Icon"), IconFileEdit->Text()));
}

void TPropertiesPanel_LINK::StoreIconIndex() {
  if (!WantStore({28}) || !Table || !Table->Stream) return;
  const int32_t Value = IconIndexSpin->Value();
  // The index is kept twice in the row, as a number and as its decimal text: 12 is written as 12
  // and "12". Both go out in the same bulk update.
  const Str Text = Str(std::to_string(Value).c_str());
  WriteNumberAndText(Table, View, "@FLD@IconIxInt", "@FLD@IconIx", Value, Text);
  EndStoreChecked(true);
}

void TPropertiesPanel_LINK::StoreValues() {
  // The scope has to be a named variable that lives to the end of the method; as a temporary it
  // would give the selection back before the first store.
  TLoadedRowsScope Rows(LoadedRows, Table, View);
  if (Rows.Empty()) return;
  StoreInstallOrder();
  StoreInstallMode();
  StoreConditions();
  StoreCaption();
  StoreLinkedFile(true);
  StoreArguments();
  StoreWorkingFolder();
  StoreIconFile();
  StoreIconIndex();
  StoreWindowMode();
  StoreHotKey();
  // The alias and old names were not offered for several rows, so they are not stored for them
  // either.
  if (!SeveralSelected) {
    StoreAlias();
    StoreOldNames();
  }
  StoreGroups();
  StoreDestination(Str("@FLD@FileDir"));
}

// ---- Registry values ----

TPropertiesPanel_REG::TPropertiesPanel_REG(TComponent* AOwner)
    : TPropertiesPanel_ITEM_ITEM(AOwner) {}

void TPropertiesPanel_REG::FillOptionLists(TWinControl*) {
  CreateExistenceAndAdditionalPages(4, 3, 2);
}

void TPropertiesPanel_REG::CreateControls() {
  TPropertiesPanel_ITEM_ITEM::CreateControls();
  TWinControl* Main = MainPagePanel ? static_cast<TWinControl*>(MainPagePanel) : this;
  ValueNameEdit = CreateGenericEditA();
  ValueNameEdit->SetVisible(false);
  CreateValueTypeCombo()->SetVisible(false);
  // Written out by hand instead of taken from ChangeMarker: a user's choice turns the text black
  // and marks property 19, and an item set while loading does neither.
  ValueTypeCombo->OnChange = [this](TObject*) {
    if (LoadLock) return;
    ValueTypeCombo->Font().SetColor(clBlack);
    MarkChanged(19);
  };
  ValueDataMemo = LanguageEditor<TMemo_BuffLng>(*this, Main, "PU_Props_Reg_ValueDataFull", 20);
}

void TPropertiesPanel_REG::FillLists() {
  TPropertiesPanel_ITEM_ITEM::FillLists();
  InstallModeTabs->Tabs().Clear();
  for (const char* Name : {"Main options", "Additional options"}) InstallModeTabs->Tabs().Add(Name);
  if (InstallModeTabs->TabIndex() < 0) InstallModeTabs->SetTabIndex(0);
  FillOptionList(OptionLists[olExistence], Str(ExistenceOptionsOther));
  FillOptionList(OptionLists[olShared], Str(SharedOptionsRegIni));
  FillOptionList(OptionLists[olExtra], Str(ExtraOptionsRegistry));
}

void TPropertiesPanel_REG::PrepareSelection() {
  DropFolderWhenFiltered();
  if (Embedded && !SeveralSelected) Applicable.Exclude(14);
  if (WindowCaption.Empty()) WindowCaption = Str("Registry setting properties");
  ShowMainTab({17, 19, 20});
}

void TPropertiesPanel_REG::ApplyColors() {
  TPropertiesPanel_ITEM_ITEM::ApplyColors();
  if (InstallModeGrids[0] && InstallModeGridInfo[0].Model) RefreshGridRows(InstallModeGrids[0]);
}

void TPropertiesPanel_REG::BindFolderTree() {
  BindFolderTreeTo(&Info_RegsFolders);
}

void TPropertiesPanel_REG::LoadValues() {
  const int32_t EditH = 18;
  BeginRows(ValueGrid);
  RowsBuilder.ColWidths[0] = 100;
  AddPlacedRows({{17, &NameGroup, "Value name", EditH, ValueNameEdit, 541},
                 {19, &TypeGroup, "Value type", 22, ValueTypeCombo, 542, false},
                 {20, &DataGroup, "Value data", 48, ValueDataMemo, 543}});
  AttachPlacedRows();

  BeginRows(SpecialGrid);
  AddOrderAliasOldNamesGroups();
  AttachPlacedRows();

  PlaceExistenceOptions();
  PlaceAdditionalOptions(1);

  LoadInstallMode();
  LoadGroups();
  LoadConditions();
  ++LoadLock;
  LoadInstallOrder();
  if (Applicable.Contains(17)) LoadEdit(ValueNameEdit, Str("@FLD@RegValName"));
  // Called without asking Applicable first, unlike the loads around it.
  LoadValueType();
  if (Applicable.Contains(20) && Table) {
    LoadLanguageTexts(ValueDataMemo, LanguageTabs, *Table, CurrentRow, 3);
    ValueDataMemo->Font().SetColor(MixedColourLanguage(Str("@FLD@RegValData"), LanguageTabs));
  }
  if (Applicable.Contains(11)) SelectDestination(ReadString(Str("@FLD@RegKey")));
  if (Applicable.Contains(5)) LoadAlias();
  if (Applicable.Contains(6)) LoadOldNames();
  --LoadLock;
  LanguageTabs->SetVisible(Applicable.Contains(20));
  LoadedRows.Remember(Table, View);
}

void TPropertiesPanel_REG::LanguageTabChanged() {
  if (!ValueDataMemo || !Table) return;
  ShowTabLanguage(*this, ValueDataMemo, 3, "@FLD@RegValData");
}

// Gives the type a row will have: the one chosen in the combo if it is to be stored, else the
// row's own. In the first case Row is not used, which is why StoreValueTypeStep can pass -1. An
// unknown combo text counts as type 0. The second case needs a table with a stream.
Str TPropertiesPanel_REG::TypeFor(int32_t Row, bool TypeDecided) {
  if (TypeDecided) {
    const int32_t Id = RegValueTypeFromText(ComboText(ValueTypeCombo));
    return RegValueTypeKeyword(Id < 0 ? 0 : Id);
  }
  return Table->Stream->GetStringByName(Str("@FLD@RegValType"), Row);
}

Str TPropertiesPanel_REG::NameFor(int32_t Row, bool NameDecided) {
  return NameDecided ? ValueNameEdit->Text()
                     : Table->Stream->GetStringByName(Str("@FLD@RegValName"), Row);
}

void TPropertiesPanel_REG::StoreValueName() {
  if (!WantStore({17}) || !Table || !Table->Stream) return;
  const Str Name = ValueNameEdit->Text();
  // The name is judged against the type chosen in the combo if that is changed too, because
  // StoreValueTypeStep runs after this method. Clearing the name while switching the type to text
  // in the same edit is thus accepted.
  const bool TypeDecided = Changed.Contains(19);
  bool Ok = true;
  EachSelected(Table, View, [&](int32_t R) {
    if (Ok && Name.Empty() && RegValueTypeId(TypeFor(R, TypeDecided)) > 0) Ok = false;
  });
  if (!Ok) {
    // Ok is false only when the name is empty, and this call is made for the message it shows; its
    // result is not needed.
    CheckRegistryDefault(Name, Str("INTEGER"));
    // The stored name comes back; the property stays changed.
    ++LoadLock;
    ValueNameEdit->SetText(ReadString(Str("@FLD@RegValName")));
    --LoadLock;
    EndStore(false, 0);
    return;
  }
  EndStoreChecked(StoreString(Str("@FLD@RegValName"), Name));
}

void TPropertiesPanel_REG::StoreValueTypeStep() {
  if (!WantStore({19}) || !Table || !Table->Stream) return;
  // The decided type is the same for each row, so it is read from the combo once.
  const Str Type = TypeFor(-1, true);
  const int32_t Id = RegValueTypeId(Type);
  const bool NameDecided = Changed.Contains(17);
  const bool DataDecided = Changed.Contains(20);
  bool DataOk = true, DefaultOk = true;
  Str Bad;
  TMFldStream& S = *Table->Stream;
  const int32_t NameField = S.FieldIndexByName(Str("@FLD@RegValName"));
  // Only an integer needs its data looked at, and only a type other than
  // text its value's name: the one being stored, else each row's own. The
  // editors are read only then (each read is a window message).
  if (Id == 1) {
    std::vector<Str> Codes = TabLanguages(LanguageTabs);
    Codes.insert(Codes.begin(), Str()); // the neutral text
    EachSelected(Table, View, [&](int32_t R) {
      if (!DataOk) return;
      // Every text of the row as the store would leave it.
      for (const Str& Code : Codes) {
        Str Data;
        // Looks at the mixture the rows will end up with: the edited text for a changed language,
        // the row's stored text for the others. One text that is no number stops the check, and
        // Bad keeps it for the message.
        if (DataDecided && WasChanged(ValueDataMemo, Code))
          Data = GetText(ValueDataMemo, Code);
        else
          GetRowLinkedText(*Table, 3, R, Data, Code);
        if (!RegistryDataValid(Type, Data)) {
          DataOk = false;
          Bad = Data;
          break;
        }
      }
    });
  }
  // Types above 0 need a named value. If the name is edited too, the editor's text decides for all
  // rows; otherwise one selected row with an empty stored name is enough to refuse. With no row
  // selected there is nothing to object to.
  if (Id > 0 && AnySelected(Table, View))
    DefaultOk = NameDecided ? !ValueNameEdit->Text().Empty()
                            : NameField >= 0 && !SomeSelectedTextEmpty(Table, View, NameField);
  if (!DataOk) {
    CheckRegistryData(Type, Bad);
    EndStore(false, 0);
    return;
  }
  if (!DefaultOk) {
    CheckRegistryDefault(Str(), Type);
    EndStore(false, 0);
    return;
  }
  // Reached only when data and names allow the type, so a refused type leaves the type column of
  // the selected rows as it was.
  EndStoreChecked(StoreString(Str("@FLD@RegValType"), Type));
}

void TPropertiesPanel_REG::StoreValueData() {
  if (!WantStore({20}) || !Table || !Table->Stream) return;
  const bool TypeDecided = Changed.Contains(19);
  const std::vector<Str> Codes = TabLanguages(LanguageTabs);
  auto DataOk = [&](bool Message) {
    bool Ok = true;
    EachSelected(Table, View, [&](int32_t R) {
      if (!Ok) return;
      // Each row is tested with its own type, so the same text may suit a text value and be
      // refused for an integer in the same selection.
      const Str Type = TypeFor(R, TypeDecided);
      for (const Str& Code : Codes) {
        if (!WasChanged(ValueDataMemo, Code)) continue;
        const Str Data = GetText(ValueDataMemo, Code);
        if (!RegistryDataValid(Type, Data)) {
          if (Message) CheckRegistryData(Type, Data);
          Ok = false;
          return;
        }
      }
    });
    return Ok;
  };
  if (!DataOk(true)) {
    EndStore(false, 0);
    return;
  }
  // Once more with the rule of the default value, as the rows now stand.
  bool Ok = DataOk(true);
  EachSelected(Table, View, [&](int32_t R) {
    // NameFor and TypeFor are asked for the stored values here, which works because StoreValues
    // has run the name and type stores before this one.
    if (Ok && !CheckRegistryDefault(NameFor(R, false), TypeFor(R, false))) Ok = false;
  });
  if (!Ok) {
    EndStoreChecked(false);
    return;
  }
  EndStoreChecked(StoreLanguageTexts(ValueDataMemo, LanguageTabs, 3));
}

void TPropertiesPanel_REG::StoreValues() {
  TLoadedRowsScope Rows(LoadedRows, Table, View);
  if (Rows.Empty()) return;
  StoreInstallOrder();
  StoreGroups();
  StoreInstallMode();
  StoreConditions();
  if (!SeveralSelected) {
    StoreAlias();
    StoreOldNames();
  }
  StoreDestination(Str("@FLD@RegKey"));
  // These three must keep this order. The name is checked against the type still in the combo, the
  // type against the data still in the memo, and the data against the name and type already
  // written to the rows.
  StoreValueName();
  StoreValueTypeStep();
  StoreValueData();
}

// ---- Executions ----

TPropertiesPanel_EXEC::TPropertiesPanel_EXEC(TComponent* AOwner)
    : TPropertiesPanel_EXEC_LINK(AOwner) {
  WorkingFolderMenu = "PU_Props_WrkDir_Exec";
}

bool TPropertiesPanel_EXEC::AttachedTable() const {
  return (ShowFlags & sfAttachedExecutions) != 0;
}

void TPropertiesPanel_EXEC::CreateControls() {
  TPropertiesPanel_EXEC_LINK::CreateControls();
  TWinControl* Main = MainPagePanel ? static_cast<TWinControl*>(MainPagePanel) : this;
  TimeCombo = PlainCombo(Main, 155);
  TimeCombo->OnChange = [this](TObject*) {
    if (LoadLock) return;
    ClearMixedMark(TimeCombo);
    // Marking comes at once, but the rebuild is only posted: it is done in WndProc, after this
    // handler has returned.
    MarkChanged(29);
    PostMessageA(Handle(), WM_EXEC_TIME_CHANGED, 0, 0);
  };
  SourceEdit = CreateFlatEdit(Main);
  SourceEdit->SetVisible(false);
  SourceEdit->OnChange = ChangeMarker(SourceEdit, 9);
  if (ControlServices.PanelPopupMenu)
    CommandEdit->SetPopupMenu(ControlServices.PanelPopupMenu("PU_Props_Exec_PathVar"));
  ModePanel = CreateWhitePanel(Main, 240, 31);
  ModeList = CreateBitList(ModePanel, 41);
  ModeList->SetAlign(alClient);
  ModeList->OnDrawItem = [this](TObject*, int32_t I, const RECT& R, UINT) {
    DrawChoiceItem(ModeList, I, R, 24);
  };
  PageLabelMemo = LanguageEditor<TMemo_BuffLng>(*this, Main, "PUMemo", 22);
  SourceMore =
      CreateRowMoreButton<TGrid_Btn_MP_File_SourceFile>(Main, "PU_Props_FileSourceVariable");
  CommandMore = CreateRowMoreButton<TGrid_Btn_MP_Exec_Command>(Main, "Pu_Props_Exec_Path");
  // The base class makes the arguments edit for both panels; the button beside it differs by
  // panel, with its own class and menu for executions.
  ArgumentsMore = CreateRowMoreButton<TGrid_Btn_MP_Exec_Arguments>(Main, "PU_Props_Exec_Arguments");
  VariableMore =
      CreateRowMoreButton<TGrid_Btn_MP_FileTemp_Variable>(Main, "PU_Props_FileTemp_Variable");
  LabelMore = CreateRowMoreButton<TGrid_Btn_MP_Exec_Description>(Main, "PUMemo");
  TWinControl* Special = SpecialPanel ? static_cast<TWinControl*>(SpecialPanel) : this;
  ImageField = new TGrid_ImageSource(Special);
  ImageField->SetParent(Special);
  ImageField->SetVisible(false);
  ImageField->SetHeight(ImageFieldHeight - 2);
  ImageCombo = ImageField->Combo;
  // The field reports the combo's changes after its preview follows them.
  ImageField->OnChange = [this](TObject*) {
    if (LoadLock) return;
    ClearMixedMark(ImageCombo);
    MarkChanged(56);
  };
}

void TPropertiesPanel_EXEC::FillLists() {
  TPropertiesPanel_EXEC_LINK::FillLists();
  TimeCombo->Items().Clear();
  for (const char* N : ExecutionTimeNames) TimeCombo->Items().Add(N);
  RefreshImageList();
}

void TPropertiesPanel_EXEC::RefreshImageList() {
  if (!ImageCombo) return;
  ++LoadLock;
  // The chosen image is noted before the list is replaced and set again afterwards. The raised
  // lock keeps both steps from marking property 56 as changed.
  const Str Keep = ImageCombo->SelectedValue();
  Str Lines;
  // The project's list: text and two 0x02 bytes a line, the combo wants
  // one a line.
  const std::string_view L = ControlServices.ImageSourceList.View();
  std::string Out;
  size_t P = 0;
  while (P < L.size()) {
    // Rewrites the list with a line break between entries: an "A" and a "B", each followed by two
    // 0x02 bytes, come out as two lines in the same form. A last entry without its 0x02 pair runs
    // to the end of the text and gets the pair added.
    size_t E = L.find("\x02\x02", P);
    if (E == std::string_view::npos) E = L.size();
    if (!Out.empty()) Out += "\r\n";
    Out.append(L.substr(P, E - P));
    Out += "\x02\x02";
    P = E + 2;
    while (P < L.size() && (L[P] == '\r' || L[P] == '\n')) ++P;
  }
  ImageField->SetSourceItems(Str(Out.c_str()));
  if (!Keep.Empty()) ImageField->SetSourceText(Keep);
  --LoadLock;
}

// Rebuilds the check list and ModeBits side by side, so that ModeBits[I] holds the flags of item
// I; LoadBitList and ReadBitList depend on that match.
void TPropertiesPanel_EXEC::FillModeList(const Str& Items) {
  ModeList->Items().Clear();
  ModeBits.clear();
  std::string_view T = Items.View();
  size_t P = 0;
  while (P < T.size()) {
    size_t E = T.find("|n", P);
    if (E == std::string_view::npos) E = T.size();
    const std::string_view Item = T.substr(P, E - P);
    // For the item modes this gives "Only at creation/deletion" with key "Ecr" and "Allow after
    // reboot" with key "Ear". An item without a 0x02 byte is all caption and has an empty key.
    const size_t Cut = Item.find('\x02');
    const std::string Caption(Item.substr(0, Cut));
    const std::string Key(Cut == std::string_view::npos ? "" : Item.substr(Cut + 1));
    ModeList->Items().Add(Caption.c_str());
    ModeBits.push_back(ParseExecModeFlags(Str(Key.c_str())));
    P = E + 2;
  }
  // 14 for each item plus 3: two items make 31 and one makes 17. An empty list keeps the height of
  // one item. BuildMainRows takes the row height from this panel, so the list must be filled
  // before the rows are built.
  ModePanel->SetHeight(std::max<int32_t>(1, ModeList->Items().Count()) * 14 + 3);
}

void TPropertiesPanel_EXEC::PrepareSelection() {
  TPropertiesPanel_EXEC_LINK::PrepareSelection();
  RootFolderCaption = Str("Executing program folder");
  const int32_t Current = ReadInteger(Str("@FLD@ExecTimeI"));
  bool AnyItem = false, AnyOther = false;
  const int32_t F =
      Table && Table->Stream ? Table->Stream->FieldIndexByName(Str("@FLD@ExecTimeI")) : -1;
  if (F >= 0)
    EachSelected(Table, View, [&](int32_t R) {
      // The two flags are independent and both may end up true; that mixed case makes the plan
      // drop the time and the mode.
      if (Table->Stream->GetInteger(F, R) & ItemRelatedTimes)
        AnyItem = true;
      else
        AnyOther = true;
    });
  int32_t Filter = 0;
  // The mask counts only while the view's mask filter is switched on. The edit table has no such
  // filter, so its executions are offered the unfiltered times.
  if (Table && Table != &EditTable && View >= 0 && View <= 2 &&
      Table->Views[View].Filter.MaskFilterOn)
    Filter = Table->Views[View].Filter.Mask;
  const TExecSelectionPlan Plan = PlanExecutionSelection(
      AttachedTable(), Current, AnyItem, AnyOther, Filter, Embedded && !SeveralSelected);
  Applicable = Applicable - Plan.Dropped;
  // The time list is empty just when the plan drops property 29. The combo's items are then left
  // alone, as its row is not shown.
  if (!Plan.Times.empty()) {
    ++LoadLock;
    TimeCombo->Items().Clear();
    for (const char* N : Plan.Times) TimeCombo->Items().Add(N);
    --LoadLock;
  }
  FillModeList(Plan.Modes);
  if (WindowCaption.Empty()) WindowCaption = Str("Execution properties");
  SetLinkedFileReadOnly(true);
  ShowMainTab({7, 12, 13, 22, 24, 30});
  // The rows are built here and not in LoadValues, since TimeChanged, which LoadValues calls, may
  // have to build the main rows again.
  BuildMainRows();
  BuildSpecialRows();
}

void TPropertiesPanel_EXEC::BuildMainRows() {
  const int32_t EditH = 18;
  BeginRows(ValueGrid);
  RowsBuilder.ColWidths[0] = 120;
  AddPlacedRows(
      {{29, &TimeGroup, "Execution time", 22, TimeCombo, 0, false},
       {24, &LinkedGroup, "Linked file", EditH, LinkedFileEdit},
       {9, &SourceGroup, "Source", EditH, SourceEdit, 0, true, SourceMore},
       {7, &CommandGroup, "Command/Path", EditH, CommandEdit, 551, true, CommandMore},
       {13, &ArgumentsGroup, "Arguments", EditH, ArgumentsEdit, 552, true, ArgumentsMore},
       {12, &WorkingGroup, "Working dir", EditH, WorkingFolderEdit, 553, true, WorkingFolderButton},
       {30, &VariableGroup, "Linked variable", EditH, LinkedVariableEdit, 523, true, VariableMore},
       {41, &ModeGroup, "Execution mode", ModePanel->Height() + 2, ModePanel, 0, false},
       {22, &LabelGroup, "Page label", 48, PageLabelMemo, 554, true, LabelMore}});
  AttachPlacedRows();
  ++MainRebuilds;
}

void TPropertiesPanel_EXEC::BuildSpecialRows() {
  BeginRows(SpecialGrid);
  AddPlacedRows(
      {{5, &AliasGroup, "Alias", 18, AliasEdit},
       {6, &OldNamesGroup, "Old names", 48, OldNamesMemo},
       {4, &OrderGroup, "Installation order", InstallOrderControl->Height(), InstallOrderControl},
       {56, &ImageGroup, "Image", ImageFieldHeight, ImageField}});
  AttachPlacedRows();
}

void TPropertiesPanel_EXEC::ApplyColors() {
  TPropertiesPanel_EXEC_LINK::ApplyColors();
}

int32_t TPropertiesPanel_EXEC::ShownTime() {
  return ExecTimeFromText(ComboText(TimeCombo));
}

// Fits the visible properties to a time and returns whether they changed. The main rows are built
// again only then, so switching between times with the same properties leaves the grid alone.
bool TPropertiesPanel_EXEC::TimeChanged(int32_t Bits) {
  const TPropertySet Before = Applicable;
  // A property can be switched on only if ShownApplicable holds it, so a change of time never
  // brings up one that the panel was not shown with.
  auto Set = [&](int32_t N, bool On) {
    if (On && ShownApplicable.Contains(N))
      Applicable.Include(N);
    else
      Applicable.Exclude(N);
  };
  // The page label belongs to the single time 0x10, tested for equality and not as a bit. The
  // source needs an installer time, and for unattached executions the linked file and the Groups
  // tab exclude each other.
  Set(22, !Floating && Bits == 0x10);
  Set(9, (Bits & InstallerTimes) != 0);
  if (!AttachedTable()) {
    Set(24, (Bits & ItemRelatedTimes) != 0);
    Set(14, !(Bits & ItemRelatedTimes) && !(Embedded && !SeveralSelected));
  }
  const bool Moved = !(Before == Applicable);
  if (Moved) {
    BuildMainRows();
    ShowTabForSet(Str("Groups"), {14});
    LanguageTabs->SetVisible(Applicable.Contains(22));
    // A page label that appears only now was passed over by LoadValues, so its texts are read from
    // the row at this point; the lock keeps that from counting as an edit.
    if (Applicable.Contains(22) && !Before.Contains(22) && Table) {
      ++LoadLock;
      LoadLanguageTexts(PageLabelMemo, LanguageTabs, *Table, CurrentRow, 2);
      --LoadLock;
    }
    FitToContent();
  }
  if (ControlServices.SetExecCommandItemsEnabled)
    ControlServices.SetExecCommandItemsEnabled(static_cast<uint16_t>(Bits));
  return Moved;
}

void TPropertiesPanel_EXEC::WndProc(TMessage& Message) {
  if (Message.Msg == WM_EXEC_TIME_CHANGED) {
    // The combo's event is over: the grid holding it may be rebuilt. The
    // controls are the panel's own and are found through its fields.
    if (TimeCombo) TimeChanged(ShownTime());
    Message.Result = 0;
    return;
  }
  TPropertiesPanel_EXEC_LINK::WndProc(Message);
}

void TPropertiesPanel_EXEC::LoadValues() {
  LoadGroups();
  LoadConditions();
  ++LoadLock;
  LoadInstallOrder();
  if (Applicable.Contains(13)) LoadEdit(ArgumentsEdit, Str("@FLD@ExecArgs"));
  if (Applicable.Contains(9)) LoadEdit(SourceEdit, Str("@FLD@ExecSource"));
  if (Applicable.Contains(7)) LoadEdit(CommandEdit, Str("@FLD@ExecPath"));
  if (Applicable.Contains(24)) {
    LoadEdit(LinkedFileEdit, Str("@FLD@LinkLinked"));
    LinkedFileEdit->Font().SetColor(clMaroon);
  }
  if (Applicable.Contains(30)) LoadEdit(LinkedVariableEdit, Str("@FLD@LinkedVar"));
  if (Applicable.Contains(22) && Table) {
    LoadLanguageTexts(PageLabelMemo, LanguageTabs, *Table, CurrentRow, 2);
    PageLabelMemo->Font().SetColor(MixedColourLanguage(Str("@FLD@Caption"), LanguageTabs));
  }
  if (Applicable.Contains(12)) LoadWorkingFolder();
  // The time comes from the row and not from the combo, which may lack an item for it or not be
  // shown at all.
  const int32_t Time = ReadInteger(Str("@FLD@ExecTimeI"));
  if (Applicable.Contains(29)) {
    TimeCombo->SetItemIndex(ComboIndexCI(TimeCombo, ExecTimeToText(Time)));
    TimeCombo->Font().SetColor(MixedColourInt(Str("@FLD@ExecTimeI")));
  }
  --LoadLock;
  // Called between the two locked parts: it may change Applicable, which the loads of the mode and
  // the image below and the visibility of the language tabs then go by.
  TimeChanged(Time);
  ++LoadLock;
  if (Applicable.Contains(41))
    LoadBitList(ModeList, Str("@FLD@ExecModeI"), ModeBits.data(), ModeList->Items().Count());
  if (Applicable.Contains(56)) {
    ImageField->SetSourceText(ReadString(Str("@FLD@ExecImage")));
    ImageCombo->Font().SetColor(MixedColour(Str("@FLD@ExecImage")));
  }
  --LoadLock;
  LanguageTabs->SetVisible(Applicable.Contains(22));
  LoadedRows.Remember(Table, View);
}

void TPropertiesPanel_EXEC::LanguageTabChanged() {
  if (!PageLabelMemo || !Table || !Applicable.Contains(22)) return;
  // No column is given for the mixed test, so changing the tab leaves the memo's colour as it is.
  ShowTabLanguage(*this, PageLabelMemo, 2, nullptr);
}

void TPropertiesPanel_EXEC::StoreTime() {
  if (!WantStore({29}) || !Table || !Table->Stream) return;
  const Str Text = ComboText(TimeCombo);
  // With no item chosen there is no time to write. The rows keep theirs, and the store still ends
  // as done.
  if (Text.Empty()) {
    EndStoreChecked(true);
    return;
  }
  const int32_t Bits = ExecTimeFromText(Text);
  // An execution's time is its place in the installation order, and the
  // folder tree marks the times that have executions.
  WriteInstallOrderFirstWord(Bits);
  WriteNumberAndText(Table, View, "@FLD@ExecTimeI", "@FLD@ExecTimeS", Bits, Text);
  RefreshFolderTreeMarks(*Table, 0);
  EndStoreChecked(true);
}

void TPropertiesPanel_EXEC::StoreMode() {
  if (!WantStore({41}) || !Table || !Table->Stream) return;
  int32_t Value, Mask;
  ReadBitList(ModeList, ModeBits.data(), ModeList->Items().Count(), Value, Mask);
  TMFldStream* S = Table->Stream.get();
  const int32_t F = S->FieldIndexByName(Str("@FLD@ExecModeI"));
  if (F >= 0)
    WriteSelected(Table, View, [&](int32_t R) {
      // Only the bits in Mask are replaced; the others stay as each row has them. A row with 5
      // (101), Mask 3 (011) and Value 2 (010) becomes 6 (110).
      S->SetInteger(F, R, (S->GetInteger(F, R) & ~Mask) | (Value & Mask));
    });
  EndStoreChecked(true);
}

void TPropertiesPanel_EXEC::StoreSource() {
  if (!WantStore({9})) return;
  EndStoreChecked(StoreString(Str("@FLD@ExecSource"), SourceEdit->Text()));
}

void TPropertiesPanel_EXEC::StoreCommand() {
  if (!WantStore({7})) return;
  EndStoreChecked(StoreString(Str("@FLD@ExecPath"), CommandEdit->Text()));
}

void TPropertiesPanel_EXEC::StorePageLabel() {
  if (Loading || !WantStore({22})) return;
  EndStoreChecked(StoreLanguageTexts(PageLabelMemo, LanguageTabs, 2));
}

void TPropertiesPanel_EXEC::StoreImage() {
  if (Loading || !WantStore({56})) return;
  // Stores the combo's SelectedValue, the same value RefreshImageList saves and restores, and not
  // the text shown for it.
  EndStoreChecked(StoreString(Str("@FLD@ExecImage"), ImageCombo->SelectedValue()));
}

void TPropertiesPanel_EXEC::StoreLinkedVariable() {
  if (!WantStore({30})) return;
  EndStoreChecked(StoreString(Str("@FLD@LinkedVar"), LinkedVariableEdit->Text()));
}

void TPropertiesPanel_EXEC::StoreValues() {
  TLoadedRowsScope Rows(LoadedRows, Table, View);
  if (Rows.Empty()) return;
  StoreInstallOrder();
  StoreGroups();
  StoreMode();
  StoreConditions();
  StoreTime();
  StoreSource();
  StoreCommand();
  StoreArguments();
  StoreWorkingFolder();
  StorePageLabel();
  StoreLinkedVariable();
  StoreLinkedFile(false);
  StoreImage();
}

// ---- Entry points ----

void RegisterLinkPanelKinds() {
  // A kind that is already registered is left as it is, so this may be called before each dialog.
  if (!PanelKindClass(102)) RegisterPanelKind(102, CreatePanelOf<TPropertiesPanel_LINK>);
  if (!PanelKindClass(103)) RegisterPanelKind(103, CreatePanelOf<TPropertiesPanel_REG>);
  if (!PanelKindClass(104)) RegisterPanelKind(104, CreatePanelOf<TPropertiesPanel_EXEC>);
}

void RefreshExecutionPanelImages() {
  // The cast gives null when there is no panel for page 104 or it is of another class, and nothing
  // is done then.
  if (auto* P = dynamic_cast<TPropertiesPanel_EXEC*>(PanelForPage(104))) P->RefreshImageList();
}

namespace {
bool ShowNewDialog(int32_t Page, TMainStream_Info* Table, int32_t Row, const Str& Caption,
                   uint32_t Flags, const TPropertySet& Options) {
  // Row must be an existing row of the table, so an empty table opens no dialog and the result is
  // false.
  if (!Table || !Table->Stream || Row < 0 || Row >= Table->Stream->RowCount()) return false;
  // Must come before PanelKindClass(Page) is asked, as the class for the page may not have been
  // registered yet.
  RegisterLinkPanelKinds();
  return ShowPanelFor(PanelKindClass(Page), nullptr, Table, 0, Caption, Flags, Options);
}
} // namespace

bool ShowNewLinkDialog(TPropertiesPanel*, TMainStream_Info* Table, int32_t Row, const Str& Caption,
                       uint32_t Flags, const TPropertySet& Options) {
  return ShowNewDialog(102, Table, Row, Caption, Flags, Options);
}
bool ShowNewRegistryValueDialog(TPropertiesPanel*, TMainStream_Info* Table, int32_t Row,
                                const Str& Caption, uint32_t Flags, const TPropertySet& Options) {
  return ShowNewDialog(103, Table, Row, Caption, Flags, Options);
}
bool ShowNewExecutionDialog(TPropertiesPanel*, TMainStream_Info* Table, int32_t Row,
                            const Str& Caption, uint32_t Flags, const TPropertySet& Options) {
  return ShowNewDialog(104, Table, Row, Caption, Flags, Options);
}
