/*
 * Helpers for tab controls, list and combo boxes, edit commands, popup menus, the wait cursor and
 * the check glyphs. Item texts are split with GetItem02, and the fill functions replace a
 * control's strings inside BeginUpdate and EndUpdate, with FillStringsFromTable doing the row work
 * for several of them. PopupButtonMenu records the control a menu acts on, and the popup target
 * functions and GetFocusedEdit later find it again from the menu or from ControlServices. The wait
 * cursor depth and the glyph strips are shared state of this unit: BeginWaitCursor and
 * EndWaitCursor must be paired, and the glyphs load on first use.
 */
#include "ui/controls/UZUD_181_Utils_lists.h"

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/DcBmpUt.h"
#include "gfx/Dcout.h"
#include "project/items/UZUD_181_GridFields_impl.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"

namespace {

Str Item02(const Str& Text, int32_t N) {
  Str S;
  GetItem02(Text, N, S);
  return S;
}

// The CR LF lines of a text (an empty text has none).
std::vector<Str> LinesOf(const Str& Text) {
  // "A\r\n\r\nB\r\n" gives "A", "" and "B": an empty line in the middle counts, but the loop ends
  // once nothing is left, so a closing CR LF adds no line.
  std::vector<Str> Lines;
  std::string_view V = Text.View();
  while (!V.empty()) {
    const size_t P = V.find("\r\n");
    Lines.emplace_back(V.substr(0, P));
    if (P == std::string_view::npos) break;
    V.remove_prefix(P + 2);
  }
  return Lines;
}

// The non-empty items of a list separated by Delimiter.
std::vector<Str> ItemsOf(const Str& List, char Delimiter) {
  // "a;;b;" gives just "a" and "b", so positions in the result need not match positions in the
  // list.
  std::vector<Str> Items;
  std::string_view V = List.View();
  while (!V.empty()) {
    const size_t P = V.find(Delimiter);
    std::string_view Item = V.substr(0, P);
    if (!Item.empty()) Items.emplace_back(Item);
    if (P == std::string_view::npos) break;
    V.remove_prefix(P + 1);
  }
  return Items;
}

bool InCommaList(const Str& List, const Str& Item, uint32_t Flags) {
  TTknInfo Info;
  Info.Delimiter = Str(",");
  return FindTokenItem(List, Item, Flags, Info) >= 0;
}

// Without a window there is nothing to repaint, and an item without a visible width is skipped.
// The background is not erased first.
void RepaintListItem(TListBox* Box, int32_t Index) {
  HWND H = Box->WindowHandle();
  if (!H) return;
  RECT R = Box->ItemRect(Index);
  if (R.right > R.left) InvalidateRect(H, &R, FALSE);
}

// Together with ChoiceIndex and SetChoiceIndex this lets one routine serve combo boxes and list
// boxes. For another kind of control the items are null, the index is -1 and setting does nothing,
// so callers must check the items.
TStrings* ChoiceItems(TWinControl* Control) {
  if (auto* C = dynamic_cast<TComboBox*>(Control)) return &C->Items();
  if (auto* L = dynamic_cast<TListBox*>(Control)) return &L->Items();
  return nullptr;
}

int32_t ChoiceIndex(TWinControl* Control) {
  if (auto* C = dynamic_cast<TComboBox*>(Control)) return C->ItemIndex();
  if (auto* L = dynamic_cast<TListBox*>(Control)) return L->ItemIndex();
  return -1;
}

void SetChoiceIndex(TWinControl* Control, int32_t Index) {
  if (auto* C = dynamic_cast<TComboBox*>(Control))
    C->SetItemIndex(Index);
  else if (auto* L = dynamic_cast<TListBox*>(Control))
    L->SetItemIndex(Index);
}

// Wait cursor state.
int32_t WaitDepth = 0;
// Set by the outermost BeginWaitCursor, while the two values below hold the cursors to put back.
bool WaitSaved = false;
TCursor WaitPrevScreen = crDefault;
HCURSOR WaitPrevHandle = nullptr;

TCheckGlyphs Glyphs;
bool GlyphsLoaded = false;

// A strip of 12 x 12 cells drawn here where the program has no picture:
// even cells an empty box, odd cells a ticked one; from x = 96 on grey.
void DrawDefaultGlyphs(TBmpFrame& Frame, uint32_t Tick) {
  // 11 cells make a strip 132 pixels wide; cells 8 to 10 start at x = 96 or later and are grey, so
  // cell 9 is the grey ticked one.
  constexpr int32_t Cells = 11;
  CreateScreenBitmap(Cells * 12, 12, Frame.Colour);
  if (!Frame.Colour.DC) return;
  HDC DC = Frame.Colour.DC;
  RECT All{0, 0, Cells * 12, 12};
  FillRectColor(DC, All, 0xFFFFFF);
  for (int32_t C = 0; C < Cells; ++C) {
    const int32_t X = C * 12;
    const uint32_t Ink = X >= 96 ? 0x808080 : 0x000000;
    RECT Box{X + 1, 1, X + 11, 11};
    FrameRectColor(DC, Box, 1, 1, Ink, 0xF);
    if (C & 1) {
      RECT Mark{X + 4, 4, X + 8, 8};
      FillRectColor(DC, Mark, X >= 96 ? 0x808080 : Tick);
    }
  }
}

// Takes the bitmap resource if the program has one and draws the default strip if it is absent or
// its load leaves no colour bitmap. The old frame is freed first, so a repeated load does not
// leak.
void LoadGlyph(const char* Name, TBmpFrame& Frame, uint32_t Tick) {
  FreeBmpFrame(Frame);
  HINSTANCE Module = GetModuleHandleA(nullptr);
  if (FindResourceA(Module, Name, reinterpret_cast<LPCSTR>(RT_BITMAP)))
    LoadResourceFrame(Module, Name, MakePixelRef(0, 0), Frame); // transparent as at (0, 0)
  if (!Frame.Colour.DC) {
    // Drops whatever a failed load may have left in the frame before the drawn strip goes in; the
    // drawing fills only Colour.
    FreeBmpFrame(Frame);
    DrawDefaultGlyphs(Frame, Tick);
  }
}

} // namespace

// ---- Tabs ----

void GetPropTabText(TTabControl* TabControl, Str& Text) {
  // Cleared first, so a missing control or no current tab (index -1, refused by GetStringsItem)
  // gives an empty text.
  Text = Str();
  if (!TabControl) return;
  GetStringsItem(&TabControl->Tabs(), TabControl->TabIndex(), Text);
}

// An unknown name leaves the current tab as it is.
void SelectPropTab(TTabControl* TabControl, const Str& Name) {
  const int32_t I = IndexOfPropTab(TabControl, Name);
  if (I >= 0) TabControl->SetTabIndex(I);
}

int32_t IndexOfPropTab(TTabControl* TabControl, const Str& Name) {
  return TabControl ? TabControl->Tabs().IndexOf(Name) : -1;
}

bool HasPropTab(TTabControl* TabControl, const Str& Name) {
  return IndexOfPropTab(TabControl, Name) >= 0;
}

int32_t PropTabCount(TTabControl* TabControl) {
  return TabControl ? TabControl->Tabs().Count() : 0;
}

// Shows or hides the tab Name while the tabs keep the order of All. The new list is built from
// All, so a tab that All does not name disappears. With All = A, B, C and tabs A, C, showing B
// gives A, B, C; hiding C instead gives A.
void UpdatePropTabs(TTabControl* TabControl, const Str& Name, const Str& All, bool Show) {
  if (!TabControl) return;
  TStrings& Tabs = TabControl->Tabs();
  Str Current;
  GetPropTabText(TabControl, Current);
  std::vector<Str> New;
  for (const Str& T : LinesOf(All)) {
    const bool IsName = gridfields::SameName(T, Name);
    // A tab already there stays unless it is the one to hide; a tab not there comes in only if it
    // is the one to show. This has to be decided before Clear, since it asks the present tabs.
    if (Tabs.IndexOf(T) >= 0 ? !(IsName && !Show) : (IsName && Show)) New.push_back(T);
  }
  Tabs.BeginUpdate();
  Tabs.Clear();
  for (const Str& T : New) Tabs.Add(T);
  Tabs.EndUpdate();
  // Clearing loses the current tab, so it is found again by its text, as its index may have
  // shifted. If it was the hidden one, no tab is chosen here.
  const int32_t I = Current.Empty() ? -1 : Tabs.IndexOf(Current);
  if (I >= 0) TabControl->SetTabIndex(I);
}

// ---- Wait cursor ----

void BeginWaitCursor() {
  // Only the outermost call saves and changes the cursor; a nested one would save the hourglass as
  // the cursor to restore.
  if (WaitDepth++ > 0) return;
  WaitSaved = true;
  // Sets the cursor at once, since Windows otherwise asks for a new one only when mouse messages
  // are handled, which a busy program does not do.
  WaitPrevHandle = SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
  if (Screen) {
    WaitPrevScreen = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
  }
}

void EndWaitCursor() {
  // A surplus call is ignored, so the depth cannot go below zero and upset the next pair.
  if (WaitDepth == 0) return;
  if (--WaitDepth > 0 || !WaitSaved) return;
  WaitSaved = false;
  if (Screen) Screen->SetCursor(WaitPrevScreen);
  SetCursor(WaitPrevHandle);
}

int32_t WaitCursorDepth() {
  return WaitDepth;
}

// ---- Strings, list boxes and combo boxes ----

void GetStringsItem(const TStrings* Strings, int32_t Index, Str& S) {
  // The range check also takes -1, the index of no selection, so callers may pass an ItemIndex
  // unchecked.
  S = Str();
  if (Strings && Index >= 0 && Index < Strings->Count()) S = Strings->Get(Index);
}

void GetComboText(TComboBox* Box, Str& S) {
  S = Str();
  if (Box) GetStringsItem(&Box->Items(), Box->ItemIndex(), S);
}

void GetListBoxText(TListBox* Box, Str& S) {
  S = Str();
  if (Box) GetStringsItem(&Box->Items(), Box->ItemIndex(), S);
}

// Collects item 1 of each text into two independent comma lists: the selected entries, and those
// whose object is 0 (the flag SetListItemFlag stores). An entry can be in both or in neither.
void GetListBoxSelection(TListBox* Box, Str& Selected, Str& Unmarked) {
  Selected = Str();
  Unmarked = Str();
  if (!Box) return;
  TStrings& Items = Box->Items();
  for (int32_t I = 0; I < Items.Count(); ++I) {
    const Str Value = Item02(Items.Get(I), 1);
    if (Box->Selected(I)) AddCommaItem(Selected, Value);
    if (Items.ObjectAt(I) == 0) AddCommaItem(Unmarked, Value);
  }
}

void GetListBoxSelectedCaptions(TListBox* Box, Str& List) {
  List = Str();
  if (!Box) return;
  TStrings& Items = Box->Items();
  for (int32_t I = 0; I < Items.Count(); ++I) {
    if (!Box->Selected(I)) continue;
    if (!List.Empty()) List += ';';
    List += Item02(Items.Get(I), 0);
  }
}

void GetLineCaption(const TMLineStream& Lines, int32_t N, Str& S) {
  S = Str();
  if (!Lines.IsValidRow(N)) return;
  Str Line;
  Lines.GetLine(N, Line);
  GetItem02(Line, 0, S);
}

// With WithSelection, a "?" at the end of an item means not selected and is cut off: "a;b? ;c"
// fills a, b and c and selects a and c. Blanks after the "?" are trimmed first, or the mark would
// not be seen.
void FillListBoxFromList(TListBox* Box, const Str& List, bool WithSelection) {
  if (!Box) return;
  TStrings& Items = Box->Items();
  Items.BeginUpdate();
  Items.Clear();
  std::vector<bool> Sel;
  for (Str Item : ItemsOf(List, ';')) {
    bool On = true;
    if (WithSelection) {
      std::string_view V = Item.View();
      while (!V.empty() && static_cast<unsigned char>(V.back()) <= ' ') V.remove_suffix(1);
      if (!V.empty() && V.back() == '?') {
        V.remove_suffix(1);
        On = false;
      }
      // V looks into Item's own text; the new Str is built from it before the assignment replaces
      // that text.
      Item = Str(V);
    }
    Items.Add(Item);
    Sel.push_back(On);
  }
  Items.EndUpdate();
  // Sel has one entry for each added item, in the order of adding, so its index serves as the item
  // index.
  if (!WithSelection) return;
  for (int32_t I = 0; I < static_cast<int32_t>(Sel.size()); ++I)
    Box->SetSelected(I, Sel[size_t(I)]);
}

// After the deletion the item that moved up to Index is selected, or the new last one: deleting
// index 2 of three items selects index 1. An emptied list returns before the focus and selection
// are touched.
void DeleteListBoxItem(TListBox* Box, int32_t Index) {
  if (!Box || Index < 0 || Index >= Box->Items().Count()) return;
  Box->Items().Delete(Index);
  const int32_t N = Box->Items().Count();
  if (Index >= N) Index = N - 1;
  if (Index < 0) return;
  if (Box->CanFocus()) Box->SetFocus();
  Box->SetItemIndex(Index);
  Box->SetSelected(Index, true);
}

void DeleteSelectedListBoxItem(TListBox* Box) {
  if (Box) DeleteListBoxItem(Box, Box->ItemIndex());
}

// The lines are gathered before Strings is touched, so a filter that looks at Strings still sees
// the old content. Strings is kept and appended to only if both low bits of Flags are set; 1 or 2
// alone still clears it. A null filter takes every row.
void FillStringsFromTable(const TMFldStream& Table, TStrings& Strings, const TMapFld* Map,
                          uint32_t Flags, const TRowFilter& Filter, int32_t Count) {
  std::vector<Str> Lines;
  Str Item;
  for (int32_t R = 0; R < Table.RowCount(); ++R) {
    if (Filter && !Filter(Table, R)) continue;
    RowToItemText(Table, Map, Count, Item, R);
    Lines.push_back(Item);
  }
  Strings.BeginUpdate();
  if ((Flags & 3) != 3) Strings.Clear();
  for (const Str& L : Lines) Strings.Add(L);
  Strings.EndUpdate();
}

void FillStringsDescCode(const TMFldStream& Table, TStrings& Strings) {
  FillStringsFromTable(Table, Strings, MapDescEmptyCode, 0, nullptr, 2);
}

// An invalid field leaves the list empty. Otherwise each row adds one line, even an empty one for
// other field types, so that lines and rows correspond. Booleans appear as their integer value.
void FillStringsFromColumn(const TMFldStream& Table, TStrings& Strings, int32_t Field, uint32_t) {
  Strings.BeginUpdate();
  Strings.Clear();
  if (Field >= 0 && Field < Table.FieldCount())
    for (int32_t R = 0; R < Table.RowCount(); ++R) {
      Str Text;
      switch (Table.FieldType(Field)) {
      case ftString: Text = Table.GetString(Field, R); break;
      case ftInteger:
      case ftBoolean: Text = Str(std::to_string(Table.GetInteger(Field, R))); break;
      default: break;
      }
      Strings.Add(Text);
    }
  Strings.EndUpdate();
}

// The current item is remembered by its text, because a refill can change its index. If the text
// is gone, nothing is selected here; of a multiple selection only the item at ItemIndex is looked
// for again.
void FillListBoxFromTable(const TMFldStream& Table, TListBox* Box, const TMapFld* Map,
                          uint32_t Flags, const TRowFilter& Filter, int32_t Count) {
  if (!Box) return;
  Str Current;
  GetListBoxText(Box, Current);
  FillStringsFromTable(Table, Box->Items(), Map, Flags, Filter, Count);
  if (Current.Empty()) return;
  const int32_t I = Box->Items().IndexOf(Current);
  if (I >= 0) {
    Box->SetItemIndex(I);
    Box->SetSelected(I, true);
  }
}

void FillListBoxNVD(const TMFldStream& Table, TListBox* Box) {
  FillListBoxFromTable(Table, Box, MapNameValueDesc, 0, nullptr, 2);
}

// The hook runs before Table is read, so the list shows the rows as the hook leaves them. Rows
// named BASE are left out; without a Name field no row is filtered.
void FillGroupListBox(const TMFldStream& Table, TListBox* Box) {
  if (ControlServices.BuildFolderVariablesSection) ControlServices.BuildFolderVariablesSection();
  const int32_t NameField = Table.FieldIndexByName(Str("Name"));
  FillListBoxFromTable(
      Table, Box, MapNameValueDesc, 0,
      [NameField](const TMFldStream& T, int32_t Row) {
        return NameField < 0 || !gridfields::SameName(T.GetString(NameField, Row), Str("BASE"));
      },
      2);
}

// "None" goes in front of the table's rows, so table row R is item R + 1: a key found in row 3
// selects item 4, and a search result of -1 would select "None". The key "__" selects item 1, the
// first table row, without a search. GetChoiceKey is the reverse and relies on this layout.
void FillChoiceFromTable(TWinControl* Control, const TMFldStream& Table, const Str& Key) {
  TStrings* Items = ChoiceItems(Control);
  if (!Items) return;
  FillStringsDescCode(Table, *Items);
  Items->Insert(0, Str("None"));
  int32_t Index = 0;
  if (Key == "__") {
    Index = 1;
  } else if (!Key.Empty()) {
    Index = 1 + FindRowByValue(Table, 1, Key);
  }
  SetChoiceIndex(Control, Index);
}

// Item 0 and no selection give an empty key, item 1 gives "__", and later items give the third
// part of their text. A change to the order in FillChoiceFromTable must be made here too.
void GetChoiceKey(TWinControl* Control, Str& Key) {
  Key = Str();
  TStrings* Items = ChoiceItems(Control);
  const int32_t I = ChoiceIndex(Control);
  if (!Items || I <= 0 || I >= Items->Count()) return;
  if (I == 1)
    Key = Str("__");
  else
    GetItem02(Items->Get(I), 2, Key);
}

// Sets the state of every item, so an earlier selection does not survive.
void SelectMatchingItems(TListBox* Box, const Str& List) {
  if (!Box) return;
  for (int32_t I = 0; I < Box->Items().Count(); ++I)
    Box->SetSelected(I, InCommaList(List, Item02(Box->Items().Get(I), 0), tkDelimIgnoreCase));
}

// Unlike SelectMatchingItems, this compares with flags 0 and uses the second part of the text when
// the first is empty.
void SelectItemsInList(TListBox* Box, const Str& List) {
  if (!Box) return;
  for (int32_t I = 0; I < Box->Items().Count(); ++I) {
    const Str Text = Box->Items().Get(I);
    Str First = Item02(Text, 0);
    if (First.Empty()) First = Item02(Text, 1);
    Box->SetSelected(I, InCommaList(List, First, 0));
  }
}

// Without a current item the first one is taken; an empty list gives an empty text.
void GetListBoxItemText(TListBox* Box, Str& Text) {
  Text = Str();
  if (!Box) return;
  const int32_t I = Box->ItemIndex();
  GetStringsItem(&Box->Items(), I >= 0 ? I : 0, Text);
}

void GetListBoxItemFirst(TListBox* Box, Str& Text) {
  Str All;
  GetListBoxItemText(Box, All);
  GetItem02(All, 0, Text);
}

// Default is returned as given, without a check against the item count, and SelectComboText passes
// it on to the box.
int32_t IndexOfComboText(TComboBox* Box, const Str& Text, int32_t Default) {
  if (!Box) return Default;
  TStrings& Items = Box->Items();
  for (int32_t I = 0; I < Items.Count(); ++I)
    if (Items.Get(I) == Text) return I;
  return Default;
}

int32_t SelectComboText(TComboBox* Box, const Str& Text, int32_t Default) {
  const int32_t I = IndexOfComboText(Box, Text, Default);
  if (Box) Box->SetItemIndex(I);
  return I;
}

void SelectComboItem(TComboBox* Box, const Str& Text) {
  SelectComboText(Box, Text, 0);
}

// The flag lives in the item's object value, and any nonzero Flag is stored as 1. An unchanged
// value returns early, so setting all flags repaints only the items that change.
void SetListItemFlag(TListBox* Box, int32_t Index, int32_t Flag) {
  if (!Box || Index < 0 || Index >= Box->Items().Count()) return;
  const intptr_t New = Flag ? 1 : 0;
  if (Box->Items().ObjectAt(Index) == New) return;
  Box->Items().SetObjectAt(Index, New);
  RepaintListItem(Box, Index);
}

// Tests the low byte only, whereas GetListBoxSelection tests the whole value; the two agree for
// the 0 and 1 that SetListItemFlag stores. An invalid index counts as unflagged.
bool IsListItemUnflagged(TListBox* Box, int32_t Index) {
  if (!Box || Index < 0 || Index >= Box->Items().Count()) return true;
  return (Box->Items().ObjectAt(Index) & 0xFF) == 0;
}

void SetAllListItemFlags(TListBox* Box, int32_t Flag) {
  if (!Box) return;
  for (int32_t I = 0; I < Box->Items().Count(); ++I) SetListItemFlag(Box, I, Flag);
}

// In a single-select list Index is ignored and all items get the flag.
void SetListItemFlagAuto(TListBox* Box, int32_t Index, int32_t Flag) {
  if (!Box) return;
  if (Box->MultiSelect())
    SetListItemFlag(Box, Index, Flag);
  else
    SetAllListItemFlags(Box, Flag);
}

void SetCaretItemFlag(TListBox* Box, int32_t Flag) {
  // The item with the focus rectangle, which in a multi-select list need
  // not be the selected one.
  if (!Box) return;
  // The caret index is known only to the window, so ItemIndex is used while there is none.
  const int32_t Caret =
      Box->HandleAllocated()
          ? static_cast<int32_t>(SendMessageA(Box->Handle(), LB_GETCARETINDEX, 0, 0))
          : Box->ItemIndex();
  SetListItemFlagAuto(Box, Caret, Flag);
}

// Must accept the same kinds of control as SetControlText, since AppendToPopupTarget reads with
// the one and writes with the other. Another control gives an empty text.
void GetControlText(TControl* Control, Str& Text) {
  Text = Str();
  if (dynamic_cast<TCustomEdit*>(Control) || dynamic_cast<TCustomPanel*>(Control) ||
      dynamic_cast<TLabel*>(Control))
    Text = Control->Caption();
}

void SetControlText(TControl* Control, const Str& Text) {
  if (dynamic_cast<TCustomEdit*>(Control) || dynamic_cast<TCustomPanel*>(Control) ||
      dynamic_cast<TLabel*>(Control))
    Control->SetCaption(Text);
}

void AppendToStrings(TStrings& Strings, const Str& Text) {
  Strings.SetText(Strings.Text() + Text);
}

// Measures with the font selected in DC, so the caller must select the control's font first. A
// missing field or DC gives 0.
int32_t MaxFieldTextWidth(const TMFldStream& Table, HDC DC, const Str& FieldName) {
  const int32_t F = Table.FieldIndexByName(FieldName);
  if (F < 0 || !DC) return 0;
  int32_t Widest = 0;
  for (int32_t R = 0; R < Table.RowCount(); ++R) {
    const Str T = Table.GetString(F, R);
    SIZE S{};
    if (!T.Empty() && GetTextExtentPoint32A(DC, T.c_str(), T.Length(), &S))
      Widest = std::max<int32_t>(Widest, S.cx);
  }
  return Widest;
}

// ---- Languages ----

void GetTabLanguage(TControl* TabControl, Str& Code) {
  Code = Str();
  auto* T = dynamic_cast<TTabControl*>(TabControl);
  if (T && T->TabIndex() >= 0) GetLanguageCodeAt(T->TabIndex(), Code);
}

// ---- Edit commands ----

namespace {

// The InnerEdit hook is asked first, for controls that contain an edit; if it finds none, the
// control itself counts when it is an edit.
TWinControl* EditOf(TControl* C) {
  if (!C) return nullptr;
  if (ControlServices.InnerEdit)
    if (TWinControl* E = ControlServices.InnerEdit(C)) return E;
  return dynamic_cast<TCustomEdit*>(C);
}

void SendToEdit(UINT Msg, WPARAM W = 0, LPARAM L = 0) {
  TWinControl* E = GetFocusedEdit();
  if (E && E->HandleAllocated()) SendMessageA(E->WindowHandle(), Msg, W, L);
}

} // namespace

// The control a popup menu was opened for goes before the active control, so that a menu command
// reaches the edit it was opened on.
TWinControl* GetFocusedEdit() {
  if (TWinControl* E = EditOf(ControlServices.PopupControl.Get())) return E;
  return Screen ? EditOf(Screen->ActiveControl()) : nullptr;
}

void EditCut() {
  SendToEdit(WM_CUT);
}

void EditCopy() {
  SendToEdit(WM_COPY);
}

void EditPaste() {
  SendToEdit(WM_PASTE);
}

void EditDelete() {
  SendToEdit(WM_CLEAR);
}

void EditSelectAll() {
  // A range from 0 to -1 selects the whole text of an edit control.
  SendToEdit(EM_SETSEL, 0, -1);
}

// ---- Popup menus ----

TPopupMenu* FindPopupMenu(const Str& Name) {
  // The popup menu form is searched before the main form, so its menu wins if both have one of
  // that name. A component of that name that is no popup menu does not end the search. The hook
  // hears of a name only after both searches fail.
  if (Name.Empty()) return nullptr;
  for (TComponent* Owner :
       {ControlServices.PopupMenuForm.Get(),
        static_cast<TComponent*>(Application ? Application->MainForm : nullptr)}) {
    if (!Owner) continue;
    if (auto* M = dynamic_cast<TPopupMenu*>(Owner->FindComponent(Name))) return M;
  }
  if (ControlServices.PopupMenuUnresolved) ControlServices.PopupMenuUnresolved(Name);
  return nullptr;
}

// Opens Menu at the button's top left corner, or at the screen's origin without a button. With
// RunSingle, a menu of one item runs that item without being shown, and an empty menu does
// nothing.
void PopupButtonMenu(TControl* Button, TControl* Target, TPopupMenu* Menu, bool RunSingle) {
  if (!Menu) return;
  TControl* T = Target ? Target : Button;
  // Both targets are set before a click or the popup, because the item handlers find their control
  // through them.
  Menu->SetPopupComponent(T);
  ControlServices.PopupControl = T;
  TMenuItem* Root = Menu->Items();
  if (RunSingle && Root->Count() <= 1) {
    if (Root->Count() == 1) Root->Items(0)->Click();
    return;
  }
  POINT P{0, 0};
  if (Button) P = Button->ClientToScreen(P);
  Menu->Popup(P.x, P.y);
}

TPopupMenu* GetPopupMenuOf(TMenuItem* Item) {
  return Item ? dynamic_cast<TPopupMenu*>(Item->GetParentMenu()) : nullptr;
}

// Goes from the item to its popup menu and on to the component set by PopupButtonMenu; null if any
// step fails or that component is no control.
TControl* GetPopupTarget(TMenuItem* Item) {
  TPopupMenu* M = GetPopupMenuOf(Item);
  return M ? dynamic_cast<TControl*>(M->PopupComponent()) : nullptr;
}

TCustomEdit* GetPopupEdit(TMenuItem* Item) {
  return dynamic_cast<TCustomEdit*>(GetPopupTarget(Item));
}

void SetPopupTargetText(TMenuItem* Item, const Str& Text) {
  if (TControl* T = GetPopupTarget(Item)) SetControlText(T, Text);
}

void AppendToPopupTarget(TMenuItem* Item, const Str& Text, const Str& Separator) {
  TControl* T = GetPopupTarget(Item);
  if (!T) return;
  Str Old;
  GetControlText(T, Old);
  Str New = Old;
  // The separator goes in only after real text: "a" and "b" with " OR " make "a OR b", but an
  // empty or blank field gets no leading " OR ". Blanks already there stay.
  const bool Blank = std::all_of(Old.View().begin(), Old.View().end(),
                                 [](char C) { return static_cast<unsigned char>(C) <= ' '; });
  if (!Blank) New += Separator;
  New += Text;
  SetControlText(T, New);
}

void AppendOrToPopupTarget(TMenuItem* Item, const Str& Text) {
  AppendToPopupTarget(Item, Text, Str(" OR "));
}

void AppendCommaToPopupTarget(TMenuItem* Item, const Str& Text) {
  AppendToPopupTarget(Item, Text, Str(","));
}

// ---- Check glyphs ----

void LoadCheckGlyphs() {
  LoadGlyph("CHECKBMP", Glyphs.Check, 0x000000);
  LoadGlyph("CHECKAYBMP", Glyphs.CheckAy, 0x008000);
  LoadGlyph("LINKEDBMP", Glyphs.Linked, 0x800000);
  GlyphsLoaded = true;
}

void FreeCheckGlyphs() {
  FreeBmpFrame(Glyphs.Check);
  FreeBmpFrame(Glyphs.CheckAy);
  FreeBmpFrame(Glyphs.Linked);
  // The next call of CheckGlyphs loads the strips again, so bitmap handles taken from them earlier
  // must not be kept past this point.
  GlyphsLoaded = false;
}

const TCheckGlyphs& CheckGlyphs() {
  if (!GlyphsLoaded) LoadCheckGlyphs();
  return Glyphs;
}

// N counts from 0: field 1 of "a;b;c" is "b", and field 3 is empty because the separators run out.
// The result points into V's text, which must outlive it.
std::string_view FieldView(std::string_view V, int32_t N, char Sep) {
  for (int32_t I = 0; I < N; ++I) {
    const size_t P = V.find(Sep);
    if (P == std::string_view::npos) return {};
    V.remove_prefix(P + 1);
  }
  return V.substr(0, V.find(Sep));
}
