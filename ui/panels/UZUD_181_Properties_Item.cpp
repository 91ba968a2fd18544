/*
 * Provides what the panels of the item kinds share: the install mode, groups, conditions, order,
 * cabinet and generic editors, each with a loader and a store step. A loader shows the current
 * row's value and flags, or greys, what the selected rows disagree on. A store step asks WantStore
 * for its property number, writes the settled parts to the selected rows and reports through
 * EndStore or EndStoreChecked. Flagged list items are left out of the mask, so rows keep their own
 * value there. LoadLock and GroupStoreCounter keep loads and stores from setting each other off.
 */
#include "ui/panels/UZUD_181_Properties_Item.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Dcout.h"
#include "sys/FilesUt.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_order.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_HeaderLists.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Spin.h"
#include "ui/vcl/TreeNT.h"

// ---- Option texts ----

const char* const ExistenceOptionsFile =
    "Install the item normally\x02NRM|n"
    "Install the item ONLY when it is already present on the system\x02"
    "E|n"
    "Install the item ONLY when it is not present on the system\x02NE|n"
    "Never install the item (keep it for internal use)\x02NN";
// An option is a caption, \x02 and a code, and |n separates the options. The literals are broken
// after \x02 where the code begins with a hex digit, such as E, Fo or Cn, because the escape would
// otherwise take that letter in.
const char* const ExistenceOptionsOther =
    "Install the item normally\x02NRM|n"
    "Install the item ONLY when it is already present on the system\x02"
    "E|n"
    "Install the item ONLY when it is not present on the system\x02NE";
// The text |#39 stands for an apostrophe, which ExpandBars puts in when the list is filled.
const char* const ExtraOptionsFile =
    "Register as IN-PROC server (OCX-DLL)\x02Rs|n"
    "Don|#39t append to uninstall list\x02Nu|n"
    "Don|#39t include the file size in the requested space amount\x02Ns";
const char* const ExtraOptionsTempFile = "Register as IN-PROC server (OCX-DLL)\x02Rs";
const char* const ExtraOptionsRegistry = "Don|#39t append to uninstall list\x02Nu";
const char* const ExtraOptionsIni = "Create the INI file if not existing\x02"
                                    "Cn|n"
                                    "Don|#39t append to uninstall list\x02Nu";
const char* const RequiredOptions =
    "The file is REQUIRED for continuing with the setup process\x02Rq";
// The first option has no code: it is the choice when neither So nor Fo is set, and
// LoadInstallModeLists falls back to it as item 0.
const char* const OverwriteNewerOptions = "ASK the User for confirmation|n"
                                          "SKIP the overwriting without confirmation\x02So|n"
                                          "FORCE the overwriting without confirmation\x02"
                                          "Fo";
const char* const OverwriteLanguageOptions = "ASK the User for confirmation|n"
                                             "SKIP the overwriting without confirmation\x02Sl|n"
                                             "FORCE the overwriting without confirmation\x02"
                                             "Fl";
const char* const OtherOverwriteOptions =
    "Overwrite a READ ONLY copy of the file\x02"
    "Fw|n"
    "Force the INSTALL AFTER REBOOT when in use by Windows\x02"
    "Fu";
const char* const SharedOptionsFile =
    "Register as system|#39s SHARED DLLs file (Windows|#39 list)\x02Rd|n"
    "Register as PRIVATE SHARED item (ZUD|#39 list)\x02Rp|n"
    "Uninstall this SHARED DLLs file without confirmation (Windows|#39 list)\x02"
    "Fd";
const char* const SharedOptionsTempFile =
    "Register as system|#39s SHARED DLLs file (Windows|#39 list)\x02Rd";
const char* const SharedOptionsRegIni = "Register as PRIVATE SHARED item (ZUD|#39 list)\x02Rp";

namespace {

// "|n" a line break, "|#nn" the character nn.
Str ExpandBars(const Str& Text) {
  std::string Out;
  const std::string_view S = Text.View();
  for (size_t I = 0; I < S.size(); ++I) {
    // A bar that starts neither a line break nor a numbered character is copied as it stands, and
    // so is one at the very end of the text.
    if (S[I] == '|' && I + 1 < S.size()) {
      if (S[I + 1] == 'n') {
        Out += "\r\n";
        ++I;
        continue;
      }
      if (S[I + 1] == '#') {
        size_t J = I + 2;
        int V = 0;
        while (J < S.size() && S[J] >= '0' && S[J] <= '9') V = V * 10 + (S[J++] - '0');
        if (J > I + 2) {
          Out += static_cast<char>(V);
          I = J - 1;
          continue;
        }
      }
    }
    Out += S[I];
  }
  return Str(Out.c_str());
}

// Fields count from 0 and are separated by \x02. For a caption followed by \x02Nu, index 0 gives
// the caption, index 1 gives Nu and index 2 an empty view. The view points into Text, so Text must
// outlive the result.
std::string_view Field(std::string_view Text, int32_t Index) {
  for (int32_t I = 0; I < Index; ++I) {
    const size_t P = Text.find('\x02');
    if (P == std::string_view::npos) return {};
    Text.remove_prefix(P + 1);
  }
  return Text.substr(0, Text.find('\x02'));
}

// Install-mode letters are ","-lists compared exactly.
bool HasLetter(const Str& Letters, std::string_view Code) {
  // Options without a code must not match: they are reached through the default choice and not
  // through a letter.
  if (Code.empty()) return false;
  std::string_view S = Letters.View();
  while (!S.empty()) {
    const size_t P = S.find(',');
    // Whole entries are compared, so a code does not match an entry that merely begins with it. At
    // the last entry P is npos and substr takes the rest.
    if (S.substr(0, P) == Code) return true;
    if (P == std::string_view::npos) break;
    S.remove_prefix(P + 1);
  }
  return false;
}

// Joins codes with commas and without a leading one: Rs and then Nu give Rs,Nu. Options without a
// code leave the list as it is.
void AppendCode(Str& List, const Str& Code) {
  if (Code.Empty()) return;
  if (!List.Empty()) List += ",";
  List += Code;
}

bool IsSingleChoice(int32_t Index) {
  return Index == olExistence || Index == olOverwriteNewer || Index == olOverwriteLanguage ||
         Index == olInstallAlways;
}

// The bits a single-choice list decides.
int32_t SingleChoiceBits(int32_t Index) {
  // The whole group of bits is needed and not just the chosen one, because the rows agree on a
  // single choice only if they agree on each bit of it.
  switch (Index) {
  case olExistence: return 0x3;
  case olOverwriteNewer: return imSo | imFo;
  case olOverwriteLanguage: return imFl | imSl;
  default: return 0;
  }
}

// The same call with true turns the agreed codes into a mask in ReadInstallModeLists, so a code
// gives the same bits when it is loaded and when it is stored.
int32_t CodeBits(std::string_view Code) {
  return ParseInstModeLetters(Str(std::string(Code).c_str()), true);
}

// The name is taken from the first field, or from the second when the first is empty. Loading and
// storing both go through here, so they look for the same name in a row's groups.
Str GroupItemName(TListBox* Box, int32_t Index) {
  const Str Text = Box->Items()[Index];
  std::string_view Name = Field(Text.View(), 0);
  if (Name.empty()) Name = Field(Text.View(), 1);
  return Str(std::string(Name).c_str());
}

// The selected data rows of a view.
template <class F> void ForSelectedRows(TMainStream_Info& Table, int32_t View, F&& Each) {
  ScanSelectedRows(
      Table, View,
      [&](TMFldStream*, TGridSelScanInfo&, int32_t Row) {
        Each(Row);
        return true;
      },
      0, 1, nullptr, 0, 0, Str(), Str(), Str(), Str(), Str());
}

} // namespace

// Draws an option in one of two ways. With a shared glyph strip DrawListItemText paints glyph and
// text together; without one the text is indented by 16 and a small shape is drawn by hand, filled
// when the item is selected.
void DrawChoiceItem(TListBox* L, int32_t Index, const RECT& Rect, uint32_t Glyph) {
  HDC DC = L->Canvas().Handle;
  if (!DC || Index < 0 || Index >= L->Items().Count()) return;
  // The low byte of the item's object holds the mixed flag.
  const bool Mixed = (L->Items().ObjectAt(Index) & 0xFF) != 0;
  TListItemColours C;
  if (Mixed || Glyph == 192) C.Text = C.SelText = C.Text2 = C.SelText2 = 0x808080;
  const HGDIOBJ Old = SelectObject(DC, L->Font().Handle());
  RECT TextRect;
  const bool Strip = ControlServices.CheckGlyphs != nullptr;
  TListItemLayout Layout;
  if (!Strip) Layout.TextIndent = 16;
  DrawListItemText(DC, L->Items()[Index], Rect, TextRect, Layout, false,
                   Strip ? CheckGlyphFlag | Glyph : 0, L->Selected(Index), C, L);
  SelectObject(DC, Old);
  if (Strip) return;
  const COLORREF Ink = C.Text;
  const RECT G{Rect.left + 3, Rect.top + 2, Rect.left + 12, Rect.top + 11};
  HPEN Pen = CreatePen(PS_SOLID, 1, Ink);
  HBRUSH Brush = CreateSolidBrush(L->Selected(Index) ? Ink : 0xFFFFFF);
  HGDIOBJ OldPen = SelectObject(DC, Pen), OldBrush = SelectObject(DC, Brush);
  // Glyph 24 belongs to lists with several choices and gets a square; other glyphs get a circle.
  if (Glyph == 24)
    Rectangle(DC, G.left, G.top, G.right, G.bottom);
  else
    Ellipse(DC, G.left, G.top, G.right, G.bottom);
  // Pen and brush are taken out of the device context before they are deleted, as GDI requires.
  SelectObject(DC, OldPen);
  SelectObject(DC, OldBrush);
  DeleteObject(Pen);
  DeleteObject(Brush);
}

TPanel* CreateWhitePanel(TWinControl* Parent, int32_t W, int32_t H) {
  auto* P = new TPanel(Parent);
  P->SetParent(Parent);
  SetFlatPanel(P);
  P->ShowCaption = false;
  P->SetColor(clWhite);
  P->SetBounds(0, 0, W, H);
  P->SetVisible(false);
  return P;
}

void EachSelectedRow(TMainStream_Info& Table, int32_t View,
                     const std::function<void(int32_t Row)>& Each) {
  // The shared edit table is walked from its first row to its last and not by a selection, with
  // the writes enclosed in one table update. The row count is read again in each round, so a
  // callback that changes it is followed.
  if (&Table == &EditTable) {
    BeginTableUpdate(Table);
    for (int32_t R = 0; Table.Stream && R < Table.Stream->RowCount(); ++R) Each(R);
    EndTableUpdate(Table);
    return;
  }
  ForSelectedRows(Table, View, Each);
}

namespace {

struct TRegType {
  const char* Keyword;
  int32_t Id;
};
// RegValueTypeKeyword takes the first entry with a given id, so the keyword to be written must
// stand before its short form: id 0 gives TEXT and not T, id 2 gives BINARY and not B. Entries
// with -1 are known keywords that have no type here.
constexpr TRegType kRegTypes[] = {{"TEXTEXPN", 4}, {"TEXTEXP", 3}, {"TEXT", 0},    {"T", 0},
                                  {"BINARY", 2},   {"B", 2},       {"INTEGER", 1}, {"I", 1},
                                  {"TEXTAY", -1},  {"BOOL", -1}};

} // namespace

// ---- Option lists ----

Str OptionCode(TListBox* List, int32_t Index) {
  // A null list, an index out of range and an option without a code all give an empty text, which
  // callers treat as no code.
  if (!List || Index < 0 || Index >= List->Items().Count()) return Str();
  const Str Text = List->Items()[Index];
  return Str(std::string(Field(Text.View(), 1)).c_str());
}

void FillOptionList(TListBox* List, const Str& Text) {
  if (!List) return;
  List->Items().SetText(ExpandBars(Text));
  // The list is made just high enough for its items: three items of 15 pixels give 46.
  List->SetHeight(List->Items().Count() * List->ItemHeight() + 1);
}

void LoadInstallModeLists(TListBox* const Lists[olCount], const Str& Letters, int32_t Agree) {
  // The install-always list is left out, since LoadSetupTypeFlag and StoreInstallAlwaysFlag handle
  // it. Lists that a kind did not create are null and skipped.
  for (int32_t L = 0; L < olInstallAlways; ++L) {
    TListBox* List = Lists[L];
    if (!List) continue;
    const int32_t Count = List->Items().Count();
    if (IsSingleChoice(L)) {
      // Item 0 stands when no code matches; should several match, the last one wins.
      int32_t Chosen = 0;
      for (int32_t I = 0; I < Count; ++I)
        if (HasLetter(Letters, OptionCode(List, I).View())) Chosen = I;
      if (Count) List->SetItemIndex(Chosen);
      const int32_t Bits = SingleChoiceBits(L);
      // A single choice is marked as a whole. The existence list has the bits 0x3, so an Agree of
      // 0x1 shows that the rows differ in the other bit and flags each of its items.
      SetAllListItemFlags(List, (Agree & Bits) == Bits ? 0 : 1);
    } else {
      for (int32_t I = 0; I < Count; ++I) {
        const Str Code = OptionCode(List, I);
        List->SetSelected(I, HasLetter(Letters, Code.View()));
        // The two lowest bits belong to the existence choice. They are dropped so that a
        // disagreement there does not grey an option of another list; an option left with no bits
        // is flagged.
        const int32_t Bits = CodeBits(Code.View()) & ~3;
        SetListItemFlag(List, I, Bits && (Agree & Bits) == Bits ? 0 : 1);
      }
    }
  }
}

// Turns the lists back into a value and a mask. The codes of selected items make the value, those
// of unflagged items the mask. In a settled single-choice list the codes not chosen enter the mask
// as well, so moving from So to the item without a code also clears the old So.
TInstallModeChoice ReadInstallModeLists(TListBox* const Lists[olCount]) {
  TInstallModeChoice C;
  for (int32_t L = 0; L < olInstallAlways; ++L) {
    TListBox* List = Lists[L];
    if (!List) continue;
    for (int32_t I = 0; I < List->Items().Count(); ++I) {
      const Str Code = OptionCode(List, I);
      if (List->Selected(I)) AppendCode(C.Selected, Code);
      if (IsListItemUnflagged(List, I)) AppendCode(C.Agreed, Code);
    }
  }
  C.Value = ParseInstModeLetters(C.Selected, false);
  C.Mask = ParseInstModeLetters(C.Agreed, true);
  return C;
}

void StoreInstallModeRows(TMainStream_Info& Table, int32_t View, const TInstallModeChoice& Choice) {
  TMFldStream* S = Table.Stream.get();
  if (!S) return;
  const int32_t Word = S->FieldIndexByName(Str("@FLD@IMINT"));
  const int32_t Letters = S->FieldIndexByName(Str("@FLD@InstMode"));
  // Without the word column nothing is stored, not even the letters, because the letters are
  // derived from the merged word.
  if (Word < 0) return;
  ForSelectedRows(Table, View, [&](int32_t Row) {
    const int32_t Old = S->GetInteger(Word, Row);
    // Bits outside the mask keep the row's own value. With Old 0x5, Mask 0x6 and Value 0x2 the
    // result is 0x1 | 0x2 = 0x3.
    const int32_t New = (Old & ~Choice.Mask) | (Choice.Value & Choice.Mask);
    S->SetInteger(Word, Row, New);
    // The letters are written from the same word, because LoadInstallMode reads the choice from
    // the letters and the agreement from the word; the two columns must stay in step.
    if (Letters >= 0) {
      Str T;
      FormatInstModeLetters(New, T);
      S->SetString(Letters, Row, T);
    }
  });
}

// ---- Groups ----

Str RowGroupColumns(TMainStream_Info& Table, int32_t Row) {
  Str G;
  GetGroupColumns(Table.Stream.get(), Row, G);
  return G;
}

void SetRowGroupColumns(TMainStream_Info& Table, int32_t Row, const Str& Groups) {
  SetGroupColumns(Table.Stream.get(), Row, Groups);
}

// The second way to keep a row's groups: a list of names in one text column instead of a column
// per group. LoadGroupsList and StoreGroupsList take the reader and writer as arguments and so
// serve both.
Str RowGroupNames(TMainStream_Info& Table, int32_t Row) {
  return Table.Stream ? Table.Stream->GetStringByName(Str("BGroups"), Row) : Str();
}

void SetRowGroupNames(TMainStream_Info& Table, int32_t Row, const Str& Groups) {
  if (Table.Stream) Table.Stream->SetStringByName(Str("BGroups"), Row, Groups);
}

void LoadGroupsList(TGrid_GroupsList* List, TMainStream_Info& Table, int32_t View, int32_t Row,
                    TRowGroupsReader Groups) {
  if (!List || !Table.Stream) return;
  // The ticks come from the given row alone; the scan below decides which of them are marked as
  // mixed.
  List->SetCheckedGroups(Groups(Table, Row));
  TListBox* Box = List->ListBox;
  const int32_t Count = Box->Items().Count();
  // Per group: seen in some selected row, missing in some selected row.
  std::vector<uint8_t> In(Count), Out(Count);
  std::vector<Str> Names(Count);
  for (int32_t I = 0; I < Count; ++I) Names[I] = GroupItemName(Box, I);
  ForSelectedRows(Table, View, [&](int32_t R) {
    const Str Of = Groups(Table, R);
    for (int32_t I = 0; I < Count; ++I) (HasListItem(Of, Names[I]) ? In : Out)[I] = 1;
  });
  // Mixed means present in one selected row and missing in another. With rows holding A,B and A,
  // group A stays unmarked and B is flagged.
  for (int32_t I = 0; I < Count; ++I) SetListItemFlag(Box, I, In[I] && Out[I] ? 1 : 0);
}

void StoreGroupsList(TGrid_GroupsList* List, TMainStream_Info& Table, int32_t View,
                     TRowGroupsReader Groups, TRowGroupsWriter SetGroups) {
  if (!List || !Table.Stream) return;
  TListBox* Box = List->ListBox;
  const int32_t Count = Box->Items().Count();
  std::vector<Str> Names(Count);
  for (int32_t I = 0; I < Count; ++I) Names[I] = GroupItemName(Box, I);
  ForSelectedRows(Table, View, [&](int32_t R) {
    // Starts from the row's own groups, so names that the list does not show survive the store.
    // Groups still marked as mixed are skipped, which leaves them in each row as they were.
    Str New = Groups(Table, R);
    for (int32_t I = 0; I < Count; ++I) {
      if (!IsListItemUnflagged(Box, I) || Names[I].Empty()) continue;
      if (Box->Selected(I))
        AddListItem(New, Names[I]);
      else
        New = SubtractListItems(New, Names[I]);
    }
    SetGroups(Table, R, New);
  });
}

// Packs the row's group columns into two words. The columns are consecutive from First: group 0 is
// bit 0 of Low and group 33 is bit 1 of High. Groups from the 65th on are left out, and an invalid
// row gives zero in both words.
void GetItemGroupMask(TMFldStream* Stream, int32_t Row, uint32_t& Low, uint32_t& High) {
  Low = High = 0;
  if (!Stream || !Stream->IsValidRow(Row)) return;
  int32_t First = -1;
  const int32_t N = std::min<int32_t>(GroupColumnCount(*Stream, &First), 64);
  for (int32_t I = 0; I < N; ++I) {
    if (!Stream->GetBoolean(First + I, Row)) continue;
    if (I < 32)
      Low |= 1u << I;
    else
      High |= 1u << (I - 32);
  }
}

bool IsNormalInstallMode(uint32_t Mode) {
  // The bits tested are 0, 1, 8 and 9. A mode of 0x4 still counts as normal, while 0x1 or 0x100
  // does not.
  return (Mode & 0x303) == 0;
}

// ---- Registry value types ----

int32_t RegValueTypeId(const Str& Keyword) {
  // An unknown keyword and a known one without a type, such as BOOL, both give -1, so callers
  // cannot tell the two apart.
  for (const TRegType& T : kRegTypes)
    if (SameName(Keyword, Str(T.Keyword))) return T.Id;
  return -1;
}

Str RegValueTypeText(int32_t Id) {
  switch (Id) {
  case 0: return Str("Text");
  case 1: return Str("Integer");
  case 2: return Str("Binary");
  case 3: return Str("Text including environment strings");
  case 4: return Str("Text with no expansion");
  default: return Str();
  }
}

Str RegValueTypeKeyword(int32_t Id) {
  // The id -1 would find the first entry that has no type, so callers map a failed lookup to a
  // real id first, as StoreValueType does.
  for (const TRegType& T : kRegTypes)
    if (T.Id == Id) return Str(T.Keyword);
  return Str();
}

int32_t RegValueTypeFromText(const Str& Text) {
  for (int32_t Id = 0; Id <= 4; ++Id)
    if (SameName(Text, RegValueTypeText(Id))) return Id;
  return -1;
}

// ---- The panel ----

namespace {

// The check without the main window: the sources as written.
void ListServersAsWritten(TMainStream_Info& Table, int32_t View, const Str& Letters, Str& Text) {
  Text = Str();
  TMFldStream* S = Table.Stream.get();
  // Leaves the text empty when the letters do not ask for registration; the caller reads an empty
  // text as nothing to refuse.
  if (!S || !(ParseInstModeLetters(Letters, false) & imRs)) return;
  const int32_t Field = S->FieldIndexByName(Str("@FLD@FileIn"));
  if (Field < 0) return;
  ForSelectedRows(Table, View, [&](int32_t Row) {
    const Str Source = S->GetString(Field, Row);
    if (HasDllRegisterServer(Source)) return;
    AppendLine(Text, Source);
  });
}

// The groups list tells its panel of a click on a group.
class TItemGroupsList : public TGrid_GroupsList {
public:
  explicit TItemGroupsList(TComponent* AOwner) : TGrid_GroupsList(AOwner) {}
  TNotifyEvent OnChecked;
  void CheckedChanged() override {
    if (OnChecked) OnChecked(this);
  }
};

TPropTabControl* MakeInnerTabs(TWinControl* Parent, TColor Colour) {
  auto* T = new TPropTabControl(Parent);
  T->SetParent(Parent);
  T->SetAlign(alTop);
  T->SetHeight(18);
  T->SetTabHeight(18);
  T->SetColor(Colour);
  return T;
}

TPanel* MakeFlatPanel(TWinControl* Parent, TAlign Align) {
  auto* P = new TPanel(Parent);
  SetFlatPanel(P);
  P->SetParent(Parent);
  P->SetAlign(Align);
  return P;
}

} // namespace

TPropertiesPanel_ITEM::TPropertiesPanel_ITEM(TComponent* AOwner) : TPropertiesPanel(AOwner) {}

// Releases grid rows that are still attached while the panel's info records exist. The grid is
// found by the record's address in its Tag, so a grid whose Tag was not set to its record would be
// passed over.
TPropertiesPanel_ITEM::~TPropertiesPanel_ITEM() {
  for (TGrid_Info* I : {&InstallModeGridInfo[0], &InstallModeGridInfo[1], &InstallModeGridInfo[2],
                        &SpecialGridInfo, &DialogsGridInfo, &AboutGridInfo})
    if (I->Model) {
      for (TDrawGrid* G : {InstallModeGrids[0], InstallModeGrids[1], InstallModeGrids[2],
                           SpecialGrid, DialogsGrid, AboutGrid})
        if (G && reinterpret_cast<TGrid_Info*>(G->Tag) == I) ReleaseGridRows(G);
    }
}

// Gives the panel itself when there is no notebook or no page of that name, so the controls below
// have a parent in either case.
TWinControl* TPropertiesPanel_ITEM::NotebookPage(const char* Name) {
  if (!Notebook) return this;
  const int32_t I = Notebook->Pages().IndexOf(Str(Name));
  TWinControl* P = I >= 0 ? Notebook->Page(I) : nullptr;
  return P ? P : this;
}

void TPropertiesPanel_ITEM::CreateControls() {
  TPropertiesPanel::CreateControls();
  const TColor Colour = PanelColor;

  // Install mode.
  InstallModePage = NotebookPage("Install mode");
  InstallModeHeader = MakeFlatPanel(InstallModePage, alTop);
  InstallModeHeader->SetHeight(22);
  InstallModeHeader->SetColor(Colour);
  InstallModePadding = new TTabControlPadding(InstallModeHeader);
  InstallModePadding->SetParent(InstallModeHeader);
  InstallModePadding->SetAlign(alLeft);
  InstallModePadding->SetWidth(14);
  InstallModePadding->PaddingColour = ColorToRGB(Colour);
  InstallModePadding->SetVisible(false);
  SetAsButton = new TGrid_BitBtn_More(InstallModePadding);
  SetAsButton->SetParent(InstallModePadding);
  SetAsButton->SetTop(4);
  SetAsButton->OnClick = [this](TObject* S) { SetAsClick(S); };
  InstallModeTabs = new TPropTabControl(InstallModeHeader);
  InstallModeTabs->SetParent(InstallModeHeader);
  InstallModeTabs->SetAlign(alClient);
  InstallModeTabs->SetColor(Colour);
  InstallModeTabs->OnChange = [this](TObject* S) { InstallModeTabChange(S); };
  InstallModeNotebook = new TNotebook(InstallModePage);
  InstallModeNotebook->SetParent(InstallModePage);
  InstallModeNotebook->SetAlign(alClient);
  InstallModeNotebook->Pages().Add("Main options");
  InstallModeNotebook->SetPageIndex(0);
  InstallModeTabs->Tabs().Add("Main options");
  InstallModeTabs->SetTabIndex(0);
  TWinControl* First = InstallModeNotebook->Page(0);
  InstallModePanels[0] = MakeFlatPanel(First, alClient);
  if (Floating) InstallModePanels[0]->SetBevelOuter(bvLowered);
  // The check is needed because this grid is made later, by CreateInstallModeGrids, or not at all
  // for kinds that do not call it.
  InstallModePanels[0]->OnResize = [this](TObject*) {
    if (InstallModeGrids[0]) FitGridToPanel(InstallModePanels[0], InstallModeGrids[0]);
  };
  // The hook through which a kind adds its option lists. It runs in the middle of this method: the
  // header, tabs, notebook and first panel exist, but the groups, conditions and special pages do
  // not, nor do the controls a kind makes after its base call.
  FillOptionLists(InstallModePage);

  // Groups.
  auto* Groups = new TItemGroupsList(NotebookPage("Groups"));
  Groups->OnChecked = [this](TObject* S) { GroupClick(S); };
  GroupsList = Groups;
  GroupsList->SetParent(NotebookPage("Groups"));
  GroupsList->SetAlign(alClient);
  GroupsList->SetBorderStyle(bsSingle);
  GroupsList->Ctl3D = Floating;
  GroupsList->HelpContext = 501;

  // Conditions.
  ConditionsPage = NotebookPage("Conditions");
  ConditionsHeader = MakeFlatPanel(ConditionsPage, alTop);
  ConditionsHeader->SetHeight(22);
  ConditionsTabs = new TPropTabControl(ConditionsHeader);
  ConditionsTabs->SetParent(ConditionsHeader);
  ConditionsTabs->SetAlign(alClient);
  ConditionsTabs->SetColor(Colour);
  ConditionsTabs->OnChange = [this](TObject* S) { ConditionsTabChange(S); };
  ConditionsNotebook = new TNotebook(ConditionsPage);
  ConditionsNotebook->SetParent(ConditionsPage);
  ConditionsNotebook->SetAlign(alClient);
  for (const char* Name : {"OS version", "Language", "Condition"})
    ConditionsNotebook->Pages().Add(Name);
  for (int32_t I = 0; I < 3; ++I) {
    ConditionPanels[I] = MakeFlatPanel(ConditionsNotebook->Page(I), alClient);
    ConditionPanels[I]->SetBorderStyle(bsSingle);
  }

  // Special.
  TWinControl* Special = NotebookPage("Special");
  SpecialPanel = MakeFlatPanel(Special, alClient);
  SpecialGrid = CreateValueGrid(SpecialPanel, &SpecialGridInfo);
  SpecialPanel->OnResize = [this](TObject*) { FitGridToPanel(SpecialPanel, SpecialGrid); };
  SpecialTabs = MakeInnerTabs(Special, Colour);
  SpecialTabs->SetVisible(false);
  SpecialTabs->OnChange = [this](TObject* S) { SpecialTabChange(S); };
  // Two editors for property 4. LoadInstallIndex fills the plain number and LoadInstallOrder the
  // order control; the store steps come in the same pairs, so a kind must load and store with the
  // matching one.
  PositiveSpin = new TGrid_SpinEdit_JustPositive(SpecialPanel);
  PositiveSpin->SetParent(SpecialPanel);
  PositiveSpin->SetVisible(false);
  PositiveSpin->OnChange = [this](TObject*) {
    if (!LoadLock) MarkChanged(4);
  };
  InstallOrderControl = new TGrid_ItemInstOrder(SpecialPanel);
  InstallOrderControl->SetParent(SpecialPanel);
  InstallOrderControl->SetVisible(false);
  InstallOrderControl->OnChange = [this](TObject*) {
    if (!LoadLock) MarkChanged(4);
  };

  // Dialogs.
  TWinControl* Dialogs = NotebookPage("Dialogs");
  DialogsPanel = MakeFlatPanel(Dialogs, alClient);
  DialogsPanel->OnResize = [this](TObject*) { LayoutValueGrid(); };
  DialogsLeftPanel = MakeFlatPanel(DialogsPanel, alLeft);
  DialogsLeftPanel->SetColor(clWhite);
  // At width 0 and with its splitter hidden, the tree takes no room from the grid until it is
  // given a width.
  DialogsLeftPanel->SetWidth(0);
  DialogsLeftPanel->SetBorderWidth(2);
  DialogsLeftPanel->SetBorderStyle(bsSingle);
  DialogsTree = new TTreeNT(DialogsLeftPanel);
  DialogsTree->SetParent(DialogsLeftPanel);
  DialogsTree->SetAlign(alClient);
  DialogsTree->SetItemHeight(ScaleByScreenFactor(16));
  DialogsTreeTable = CreateTreeDefinitionTable();
  DialogsSplitter = CreateDialogsTreeSplitter(DialogsPanel, DialogsLeftPanel);
  DialogsSplitter->SetVisible(false);
  // The width the user gives the dialogs' tree is kept for every panel
  // that shows one.
  DialogsLeftPanel->Name = "Pnl_Properties_DialogsTree";
  DialogsSplitter->OnMoved = [this](TObject*) { PanelSizeChanged(DialogsLeftPanel); };
  DialogsGrid = CreateValueGrid(DialogsPanel, &DialogsGridInfo);
  DialogsGrid->SetAlign(alClient);
  DialogsTabs = MakeInnerTabs(Dialogs, Colour);
  DialogsTabs->SetVisible(false);
  DialogsTabs->OnChange = [this](TObject* S) { DialogsTabChange(S); };

  // About.
  TWinControl* About = NotebookPage("About");
  AboutPanel = MakeFlatPanel(About, alClient);
  AboutGrid = CreateValueGrid(AboutPanel, &AboutGridInfo);
  AboutPanel->OnResize = [this](TObject*) { FitGridToPanel(AboutPanel, AboutGrid); };

  // Cabinet.
  TWinControl* Cabinet = NotebookPage("Cabinet");
  CabinetsList = new TGrid_HeaderList_Cabinets(Cabinet);
  CabinetsList->SetParent(Cabinet);
  CabinetsList->SetAlign(alClient);
  CabinetsList->SetBorderStyle(bsSingle);
  CabinetsList->Ctl3D = Floating;
  CabinetsList->ClickHook = [this](TObject* S) { CabinetChange(S); };

  // The Tag carries the address of the grid's info record, which the destructor uses to match
  // grids with their records.
  SpecialGrid->Tag = reinterpret_cast<intptr_t>(&SpecialGridInfo);
  DialogsGrid->Tag = reinterpret_cast<intptr_t>(&DialogsGridInfo);
  AboutGrid->Tag = reinterpret_cast<intptr_t>(&AboutGridInfo);
  SpecialGridInfo.OnRefreshCell = RefreshCellByMask;
  DialogsGridInfo.OnRefreshCell = RefreshCellByMask;
}

void TPropertiesPanel_ITEM::FillLists() {
  TPropertiesPanel::FillLists();
  ConditionsTabs->Tabs().Clear();
  // The captions must equal the page names given in CreateControls, because ConditionsTabChange
  // finds the page by caption.
  for (const char* Name : {"OS version", "Language", "Condition"}) ConditionsTabs->Tabs().Add(Name);
  ConditionsTabs->SetTabHeight(18);
  if (ConditionsTabs->TabIndex() < 0) ConditionsTabs->SetTabIndex(0);
  ConditionsTabChange(ConditionsTabs);
  // OS version marks 2, language 1, the free condition 3.
  static constexpr int32_t kNumbers[3] = {2, 1, 3};
  for (int32_t I = 0; I < 3; ++I) {
    // FillLists may run again, so a tree that already exists is kept; a second one would cover the
    // first.
    if (ConditionTrees[I]) continue;
    const int32_t N = kNumbers[I];
    TNotifyEvent Changed = [this, N](TObject* S) {
      if (LoadLock) return;
      ClearMixedMark(dynamic_cast<TControl*>(S));
      MarkChanged(N);
    };
    if (ControlServices.CreateConditionTree) {
      // The service builds the real tree for this index. Without it a plain edit stands in, and
      // the load and store steps then use its caption as the text.
      ConditionTrees[I] = ControlServices.CreateConditionTree(ConditionPanels[I], I, Changed);
    } else {
      TEdit* E = CreateFlatEdit(ConditionPanels[I]);
      E->OnChange = Changed;
      ConditionTrees[I] = E;
    }
    if (ConditionTrees[I]) ConditionTrees[I]->SetAlign(alClient);
  }
  if (ValueTypeCombo) {
    // CreateValueTypeCombo has already filled the combo, so without the clear each type would be
    // listed twice.
    ValueTypeCombo->Items().Clear();
    for (int32_t Id : {0, 1, 2, 3}) ValueTypeCombo->Items().Add(RegValueTypeText(Id));
  }
  for (TPropTabControl* T : {SpecialTabs, DialogsTabs}) T->SetTabHeight(18);
  SpecialTabsRecord.Grid = SpecialGrid;
  DialogsTabsRecord.Grid = DialogsGrid;
  SpecialTabs->Tag = reinterpret_cast<intptr_t>(&SpecialTabsRecord);
  DialogsTabs->Tag = reinterpret_cast<intptr_t>(&DialogsTabsRecord);
}

void TPropertiesPanel_ITEM::ApplyColors() {
  TPropertiesPanel::ApplyColors();
  for (TPropTabControl* T : {InstallModeTabs, ConditionsTabs, SpecialTabs, DialogsTabs})
    if (T) {
      T->ColorScheme = InnerColorIndex;
      T->Invalidate();
    }
  if (SpecialGridInfo.Model) RefreshGridRows(SpecialGrid);
  if (DialogsGridInfo.Model) RefreshGridRows(DialogsGrid);
}

void TPropertiesPanel_ITEM::AfterShow() {
  TPropertiesPanel::AfterShow();
  if (SpecialGridInfo.Model) ApplyGridFontCharset(SpecialGrid, TabLanguage(SpecialTabs), 1);
  if (DialogsGridInfo.Model) ApplyGridFontCharset(DialogsGrid, TabLanguage(DialogsTabs), 1);
}

void TPropertiesPanel_ITEM::ReloadLanguageTabs() {
  TPropertiesPanel::ReloadLanguageTabs();
  const Str Tabs = LanguageTabs ? LanguageTabs->Tabs().Text() : Str();
  for (TPropTabControl* T : {SpecialTabs, DialogsTabs}) {
    // The tab position is kept when it still exists. If tab 3 was current and two tabs are left,
    // the first one is selected.
    const int32_t Keep = T->TabIndex();
    T->Tabs().SetText(Tabs);
    T->SetTabIndex(Keep >= 0 && Keep < T->Tabs().Count() ? Keep : 0);
  }
  // The handlers are called directly so that the grids are refreshed even when the tab index stays
  // the same.
  SpecialTabChange(SpecialTabs);
  DialogsTabChange(DialogsTabs);
}

void TPropertiesPanel_ITEM::ClearLists() {
  TPropertiesPanel::ClearLists();
  for (TWinControl* T : ConditionTrees)
    if (T) T->Invalidate();
  if (CabinetsList) CabinetsList->InvalidateBar();
}

// ---- Tab changes ----

void TPropertiesPanel_ITEM::ConditionsTabChange(TObject*) {
  const int32_t I = ConditionsTabs->TabIndex();
  // The page is chosen by the tab's caption and not by its index, so captions and page names have
  // to be changed together.
  if (I >= 0) ConditionsNotebook->SetActivePage(ConditionsTabs->Tabs()[I]);
}

void TPropertiesPanel_ITEM::InstallModeTabChange(TObject*) {
  const int32_t I = InstallModeTabs->TabIndex();
  if (I >= 0) InstallModeNotebook->SetActivePage(InstallModeTabs->Tabs()[I]);
}

void TPropertiesPanel_ITEM::SpecialTabChange(TObject*) {
  // Without a model no rows have been attached yet and there is nothing to refresh.
  if (SpecialGridInfo.Model) RefreshGridRows(SpecialGrid);
  Tab1Changed();
}

void TPropertiesPanel_ITEM::DialogsTabChange(TObject*) {
  if (DialogsGridInfo.Model) RefreshGridRows(DialogsGrid);
  Tab2Changed();
}

void TPropertiesPanel_ITEM::SetAsClick(TObject*) {
  if (TPopupMenu* M = FindPopupMenu(Str("PU_Props_InstModes_Ex")))
    PopupButtonMenu(SetAsButton, SetAsButton, M, false);
}

// ---- Editors for the kinds ----

TListBox* TPropertiesPanel_ITEM::MakeOptionList(TWinControl* Panel, int32_t Count, bool Multi) {
  auto* L = new TListBox(Panel);
  L->SetParent(Panel);
  L->SetBorderStyle(bsNone);
  L->Ctl3D = false;
  L->SetColor(clWhite);
  L->SetStyle(lbOwnerDrawFixed);
  if (Multi) {
    L->SetMultiSelect(true);
    // With multiple but not extended selection a plain click toggles one item and leaves the
    // others, as tick boxes should behave.
    L->SetExtendedSelect(false);
  }
  SetStandardFont(L);
  L->SetItemHeight(13);
  L->SetBounds(0, 0, 260, 13 * Count + 2);
  L->OnClick = [this](TObject* S) { OptionListClick(S); };
  // The list-item painter with the shared check glyphs: 168 single
  // choice, 24 several, each 12 further on when chosen; marked items grey.
  // The glyph shows the choice: no highlight bar.
  L->OnDrawItem = [L, Multi](TWinControl*, int32_t Index, const RECT& Rect, UINT) {
    HDC DC = L->Canvas().Handle;
    if (!DC || Index < 0 || Index >= L->Items().Count()) return;
    TListItemColours C;
    if (L->Items().ObjectAt(Index) & 0xFF) C.Text = C.SelText = C.Text2 = C.SelText2 = 0x808080;
    // The code after the caption is not shown.
    const Str Caption(std::string(Field(L->Items()[Index].View(), 0)).c_str());
    const HGDIOBJ Old = SelectObject(DC, L->Font().Handle());
    RECT TextRect;
    DrawListItemText(DC, Caption, Rect, TextRect, TListItemLayout(), false,
                     CheckGlyphFlag | (Multi ? 24u : 168u), L->Selected(Index), C, L);
    SelectObject(DC, Old);
  };
  return L;
}

TListBox* TPropertiesPanel_ITEM::CreateOptionList(TWinControl* Panel, int32_t Count) {
  return MakeOptionList(Panel, Count, false);
}

TListBox* TPropertiesPanel_ITEM::CreateMultiOptionList(TWinControl* Panel, int32_t Count) {
  return MakeOptionList(Panel, Count, true);
}

TListBox* TPropertiesPanel_ITEM::CreateBitList(TWinControl* Parent, int32_t Property) {
  auto* L = new TListBox(Parent);
  L->SetParent(Parent);
  L->SetBorderStyle(bsNone);
  L->Ctl3D = false;
  // The list is owner-drawn but gets no painter here; the caller has to set OnDrawItem, as the INI
  // panel does for its write modes.
  L->SetStyle(lbOwnerDrawFixed);
  L->SetMultiSelect(true);
  L->SetExtendedSelect(false);
  L->SetItemHeight(14);
  SetStandardFont(L);
  L->OnClick = [this, L, Property](TObject*) {
    if (LoadLock) return;
    // The clicked item is settled for every row; the others stay as shown.
    RefreshListCaret(L);
    MarkChanged(Property);
  };
  return L;
}

void TPropertiesPanel_ITEM::CreateExistenceAndAdditionalPages(int32_t Existence, int32_t Shared,
                                                              int32_t Extra) {
  InstallModePadding->SetVisible(true);
  if (InstallModeNotebook->Pages().IndexOf(Str("Additional options")) < 0)
    InstallModeNotebook->Pages().Add("Additional options");
  // The order matters: a grid is placed on its panel and a list on its grid. Panel 0 comes from
  // CreateControls, so just panel 1 is made here. The existence list then goes to grid 0, the
  // shared and extra lists to grid 1.
  CreateInstallModePanels(1, 1);
  CreateInstallModeGrids(1);
  CreateOptionLists(
      {{olExistence, Existence, false, 0}, {olShared, Shared, true, 1}, {olExtra, Extra, true, 1}});
}

void TPropertiesPanel_ITEM::LoadBitList(TListBox* List, const Str& Column, const int32_t* Bits,
                                        int32_t Count) {
  // Ticks show the current row, marks show the whole selection. With bits 0x100, 0x10 and 0x40, a
  // value of 0x110 and agreement on 0x50, the first item is ticked and grey, the second ticked and
  // settled, the third empty and settled.
  const int32_t Value = ReadInteger(Column);
  const int32_t Agree = AgreeingBits(Column);
  for (int32_t I = 0; I < Count; ++I) {
    List->SetSelected(I, (Value & Bits[I]) != 0);
    SetListItemFlag(List, I, (Agree & Bits[I]) ? 0 : 1);
  }
  List->Invalidate();
}

void TPropertiesPanel_ITEM::ReadBitList(TListBox* List, const int32_t* Bits, int32_t Count,
                                        int32_t& Value, int32_t& Mask) {
  Value = 0;
  Mask = 0;
  for (int32_t I = 0; I < Count; ++I) {
    // A ticked item adds its bit to Value even while it is mixed, so callers must combine Value
    // with Mask before writing a row.
    if (List->Selected(I)) Value |= Bits[I];
    if (IsListItemUnflagged(List, I)) Mask |= Bits[I];
  }
}

void TPropertiesPanel_ITEM::CreateInstallModePanels(int32_t First, int32_t Last) {
  for (int32_t I = First; I <= Last; ++I) {
    // Panels that exist are kept, which lets kinds call this with overlapping ranges. The notebook
    // must already have a page at each index asked for.
    if (InstallModePanels[I]) continue;
    auto* P = new TPanel(InstallModeNotebook->Page(I));
    P->SetParent(InstallModeNotebook->Page(I));
    SetFlatPanel(P);
    P->ShowCaption = false;
    P->SetAlign(alClient);
    if (Floating) P->SetBevelOuter(bvLowered);
    P->OnResize = [this, I](TObject*) {
      if (InstallModeGrids[I]) FitGridToPanel(InstallModePanels[I], InstallModeGrids[I]);
    };
    InstallModePanels[I] = P;
  }
}

void TPropertiesPanel_ITEM::CreateInstallModeGrids(int32_t Last) {
  for (int32_t I = 0; I <= Last; ++I) {
    if (InstallModeGrids[I]) continue;
    InstallModeGrids[I] = CreateValueGrid(InstallModePanels[I], &InstallModeGridInfo[I]);
    InstallModeGrids[I]->Tag = reinterpret_cast<intptr_t>(&InstallModeGridInfo[I]);
    InstallModeGridInfo[I].OnRefreshCell = RefreshCellByMask;
  }
}

void TPropertiesPanel_ITEM::CreateOptionLists(std::initializer_list<TOptionListPlace> Lists) {
  for (const TOptionListPlace& L : Lists) {
    // A list is made once for each index; a second request keeps the first list with its grid and
    // size.
    if (OptionLists[L.Index]) continue;
    TListBox* Box = L.Multi ? CreateMultiOptionList(InstallModeGrids[L.Grid], L.Items)
                            : CreateOptionList(InstallModeGrids[L.Grid], L.Items);
    Box->HelpContext = L.Index == olExistence ? 505 : 500;
    // Replaces the fixed 13 pixels set by MakeOptionList with a height that follows the screen's
    // scaling.
    Box->SetItemHeight(ScaleByScreenFactor(15));
    Box->SetVisible(false);
    OptionLists[L.Index] = Box;
  }
}

void TPropertiesPanel_ITEM::OptionListClick(TObject* Sender) {
  if (auto* L = dynamic_cast<TListBox*>(Sender)) RefreshListCaret(L);
  MarkChanged(0);
}

TGrid_ComboBox_Plain* TPropertiesPanel_ITEM::CreateValueTypeCombo() {
  if (ValueTypeCombo) return ValueTypeCombo;
  ValueTypeCombo = new TGrid_ComboBox_Plain(MainPagePanel ? MainPagePanel : this);
  ValueTypeCombo->SetParent(MainPagePanel ? MainPagePanel : this);
  ValueTypeCombo->SetWidth(155);
  for (int32_t Id : {0, 1, 2, 3}) ValueTypeCombo->Items().Add(RegValueTypeText(Id));
  ValueTypeCombo->OnClick = [this](TObject*) {
    // Black takes away the grey mark of a mixed selection: once the user picks a type, it holds
    // for the selected rows.
    ValueTypeCombo->Font().SetColor(clBlack);
    MarkChanged(19);
  };
  return ValueTypeCombo;
}

// Made on the first call, and later calls return the same edit. The kind says which column it
// edits by setting GenericKeyA; edit B and the spin work the same way with their own keys and
// numbers.
TEdit* TPropertiesPanel_ITEM::CreateGenericEditA() {
  if (!GenericEditA) {
    GenericEditA = CreateFlatEdit(MainPagePanel ? MainPagePanel : this);
    GenericEditA->OnChange = ChangeMarker(GenericEditA, 17);
  }
  return GenericEditA;
}

TEdit* TPropertiesPanel_ITEM::CreateGenericEditB() {
  if (!GenericEditB) {
    GenericEditB = CreateFlatEdit(MainPagePanel ? MainPagePanel : this);
    GenericEditB->OnChange = ChangeMarker(GenericEditB, 21);
  }
  return GenericEditB;
}

TSpinEdit* TPropertiesPanel_ITEM::CreateGenericSpin() {
  if (!GenericSpin) {
    GenericSpin = new TSpinEdit(MainPagePanel ? MainPagePanel : this);
    GenericSpin->SetParent(MainPagePanel ? MainPagePanel : this);
    GenericSpin->SetRange(-1, 100);
    GenericSpin->OnChange = ChangeMarker(GenericSpin, 18);
  }
  return GenericSpin;
}

void TPropertiesPanel_ITEM::DropFolderWhenFiltered() {
  // A panel that has 11 as its sole property keeps it, since it would otherwise have nothing left
  // to show. In other cases 11 goes when a filtered view has a single row selected and the panels
  // do not always use Apply.
  if (Applicable == TPropertySet{11} || !Table) return;
  if (ViewFilterOn(Table, View) && !SeveralSelected && SomeSelected && !PanelsAlwaysUseApply())
    Applicable.Exclude(11);
}

// ---- Loaders ----

void TPropertiesPanel_ITEM::LoadInstallMode() {
  if (!Applicable.Contains(0)) return;
  const int32_t Agree = AgreeingModeBits(Str("@FLD@IMINT"));
  LoadInstallModeLists(OptionLists, ReadString(Str("@FLD@InstMode")), Agree);
}

void TPropertiesPanel_ITEM::LoadSetupTypeFlag() {
  if (!Applicable.Contains(0)) return;
  const int32_t Word = ReadInteger(Str("@FLD@IMINT"));
  // With the flag off, conditions and groups do not apply. LoadConditions and the group loaders
  // test Applicable, so they have to run after this; StoreInstallAlwaysFlag puts the numbers back
  // once the flag is turned on.
  if (!(Word & 1))
    for (int32_t N : {1, 2, 3, 14}) Applicable.Exclude(N);
  TListBox* L = OptionLists[olInstallAlways];
  if (!L) return;
  Str Letters;
  FormatFIFlag(Word & 1, Letters);
  int32_t Chosen = 0;
  for (int32_t I = 0; I < L->Items().Count(); ++I)
    if (HasLetter(Letters, OptionCode(L, I).View())) Chosen = I;
  if (L->Items().Count()) L->SetItemIndex(Chosen);
  // No mixed mark is shown for this flag: the current row's value stands for the selection.
  SetAllListItemFlags(L, 0);
}

void TPropertiesPanel_ITEM::LoadGroups() {
  if (!Applicable.Contains(14) || !Table) return;
  if (Floating) ReloadGroupsList();
  LoadGroupsList(GroupsList, *Table, View, CurrentRow, RowGroupColumns);
}

void TPropertiesPanel_ITEM::LoadGroupNames() {
  if (!Applicable.Contains(14) || !Table) return;
  if (Floating) ReloadGroupsList();
  LoadGroupsList(GroupsList, *Table, View, CurrentRow, RowGroupNames);
}

void TPropertiesPanel_ITEM::LoadConditions() {
  ++LoadLock;
  // Property numbers and tree positions differ: 1 is shown in tree 1, 2 in tree 0 and 3 in tree 2.
  // The table follows kNumbers in FillLists and StoreConditions uses the same pairs, so the three
  // must be changed together.
  static constexpr struct {
    int32_t Number, Tree;
    const char* Column;
  } kSteps[] = {{1, 1, "@FLD@Lng"}, {2, 0, "@FLD@OS"}, {3, 2, "@FLD@Condition"}};
  for (const auto& S : kSteps) {
    if (!Applicable.Contains(S.Number) || !ConditionTrees[S.Tree]) continue;
    const Str Text = ReadString(Str(S.Column));
    if (ControlServices.SetConditionTreeText)
      ControlServices.SetConditionTreeText(ConditionTrees[S.Tree], Text);
    else
      ConditionTrees[S.Tree]->SetCaption(Text);
    ConditionTrees[S.Tree]->Font().SetColor(MixedColour(Str(S.Column)));
  }
  --LoadLock;
}

void TPropertiesPanel_ITEM::LoadCabinet() {
  if (!Applicable.Contains(64) || !CabinetsList) return;
  ++LoadLock;
  CabinetsList->SelectCabinetById(ReadInteger(Str("@FLD@CabinetId")));
  SetAllListItemFlags(CabinetsList->ListBox, IntegersDiffer(Str("@FLD@CabinetId")) ? 1 : 0);
  --LoadLock;
}

void TPropertiesPanel_ITEM::LoadInstallOrder() {
  if (!Applicable.Contains(4) || !Table || !Table->Stream) return;
  ++LoadLock;
  // The order is read from the cell's own memory through GetInstallOrder and not as a plain
  // integer, so the address of the cell is needed.
  const void* Cell = Table->Stream->CellAddressByName(Str("@FLD@InstIx"), CurrentRow);
  InstallOrderControl->SetValue(GetInstallOrder(Cell));
  InstallOrderControl->Font().SetColor(MixedColourCell(Str("@FLD@InstIx")));
  --LoadLock;
}

void TPropertiesPanel_ITEM::LoadInstallIndex() {
  if (!Applicable.Contains(4)) return;
  ++LoadLock;
  LoadSpinEdit(PositiveSpin, Str("@FLD@InstIx"));
  --LoadLock;
}

void TPropertiesPanel_ITEM::LoadValueType() {
  if (!Applicable.Contains(19) || !ValueTypeCombo) return;
  ++LoadLock;
  // The keyword goes through its id to the caption shown: both T and TEXT give id 0 and so Text.
  // An unknown keyword gives an empty text.
  const Str Text = RegValueTypeText(RegValueTypeId(ReadString(Str("@FLD@RegValType"))));
  SelectComboItem(ValueTypeCombo, Text);
  ValueTypeCombo->Font().SetColor(MixedColour(Str("@FLD@RegValType")));
  --LoadLock;
}

void TPropertiesPanel_ITEM::LoadGenericEditA() {
  if (GenericEditA) LoadEdit(GenericEditA, GenericKeyA);
}

void TPropertiesPanel_ITEM::LoadGenericEditB() {
  if (GenericEditB) LoadEdit(GenericEditB, GenericKeyB);
}

void TPropertiesPanel_ITEM::LoadGenericSpin() {
  if (GenericSpin) LoadSpinEdit(GenericSpin, GenericSpinKey);
}

// ---- Store steps ----

void TPropertiesPanel_ITEM::StoreInstallMode() {
  if (!WantStore({0}) || !Table) return;
  StoreInstallModeRows(*Table, View, ReadInstallModeLists(OptionLists));
  EndStoreChecked(true);
}

void TPropertiesPanel_ITEM::StoreInstallModeChecked() {
  if (!WantStore({0}) || !Table) return;
  const TInstallModeChoice C = ReadInstallModeLists(OptionLists);
  // Only a registration the store sets on the rows needs its files: a
  // mixed "Rs" keeps each row's own.
  if (HasLetter(C.Selected, "Rs") && HasLetter(C.Agreed, "Rs")) {
    Str Refused;
    if (ControlServices.ListUnregistrableServers)
      ControlServices.ListUnregistrableServers(*Table, View, C.Selected, Refused);
    else
      ListServersAsWritten(*Table, View, C.Selected, Refused);
    // One refused source stops the whole step: it ends as failed with code 2 before a single row
    // is written, and RefusalList keeps the names for ShowServerRefusal.
    if (!Refused.Empty()) {
      RefusalList = Refused;
      EndStore(false, 2);
      return;
    }
  }
  // A store that passes the check drops the names left by an earlier refusal.
  RefusalList = Str();
  StoreInstallModeRows(*Table, View, C);
  EndStoreChecked(true);
}

void TPropertiesPanel_ITEM::ShowServerRefusal() {
  if (!(ErrorWord & 2)) return;
  MsgWarning(Str("Error!"),
             Str("You have specified for the selected files the |#39Register as in-proc server "
                 "(OCX-DLL)|#39|noption but one or more of them don|#39t support this "
                 "feature:|n|n") +
                 RefusalList + Str("|n"),
             536880922);
}

// Stores the install-always flag and brings the rest of the panel in line with it: the Groups and
// Conditions tabs are shown or hidden, and 14, 3, 2 and 1 enter or leave Applicable. It has to run
// before the steps that store groups and conditions.
void TPropertiesPanel_ITEM::StoreInstallAlwaysFlag() {
  if (!WantStore({0}) || !Table || !Table->Stream) return;
  TListBox* L = OptionLists[olInstallAlways];
  Str Selected, Agreed;
  // With the first item chosen Selected stays empty, since that item has no code. Agreed still
  // gets FI from the second item when it is unmarked, so switching the flag off is written as
  // well.
  for (int32_t I = 0; L && I < L->Items().Count(); ++I) {
    if (L->Selected(I)) AppendCode(Selected, OptionCode(L, I));
    if (IsListItemUnflagged(L, I)) AppendCode(Agreed, OptionCode(L, I));
  }
  const int32_t Flag = ParseFIFlag(Selected), Mask = ParseFIFlag(Agreed);
  const bool On = Flag & 1;
  ShowTab(Str("Groups"), On);
  ShowTab(Str("Conditions"), On);
  for (int32_t N : {14, 3, 2, 1}) {
    if (!On) {
      Applicable.Exclude(N);
      continue;
    }
    Applicable.Include(N);
  }
  if (On) {
    RaiseMainLoadLock();
    ++LoadLock;
    if (!Changed.Contains(14)) LoadGroups();
    // Conditions with a pending change are not reloaded, because the user's text would be lost
    // before StoreConditions gets to it.
    if (!Changed.Meets({1, 2, 3})) LoadConditions();
    --LoadLock;
    LowerMainLoadLock();
  }
  TMFldStream* S = Table->Stream.get();
  const int32_t Word = S->FieldIndexByName(Str("@FLD@IMINT"));
  if (Word >= 0)
    ForSelectedRows(*Table, View, [&](int32_t Row) {
      S->SetInteger(Word, Row, (S->GetInteger(Word, Row) & ~Mask) | (Flag & Mask));
    });
  EndStoreChecked(true);
}

void TPropertiesPanel_ITEM::StoreConditionStep(int32_t Number, int32_t Tree, const char* Column) {
  if (!WantStore({Number})) return;
  TWinControl* T = ConditionTrees[Tree];
  // Reads the text the same way as LoadConditions wrote it: through the service when there is one,
  // otherwise from the control's caption.
  const Str Text = !T                                     ? Str()
                   : ControlServices.GetConditionTreeText ? ControlServices.GetConditionTreeText(T)
                                                          : T->Caption();
  EndStoreChecked(StoreString(Str(Column), Text));
}

void TPropertiesPanel_ITEM::StoreConditions() {
  StoreConditionStep(3, 2, "@FLD@Condition");
  StoreConditionStep(1, 1, "@FLD@Lng");
  StoreConditionStep(2, 0, "@FLD@OS");
}

void TPropertiesPanel_ITEM::StoreInstallOrder() {
  if (!WantStore({4}) || !Table || !Table->Stream) return;
  TMFldStream* S = Table->Stream.get();
  const int32_t Field = S->FieldIndexByName(Str("@FLD@InstIx"));
  const int32_t Value = InstallOrderControl->Value();
  if (Field >= 0)
    ForSelectedRows(*Table, View, [&](int32_t Row) {
      // SetInstallOrder writes straight into the cell, past the stream's own setters, so the
      // change is announced through NotifyEx afterwards.
      SetInstallOrder(S->CellAddress(Field, Row), Value);
      S->NotifyEx(512, Field, Row, 0);
    });
  EndStoreChecked(true);
}

// Changes word 0 of each selected row's order and leaves the rest of the cell alone. It is no
// store step: it neither asks WantStore nor reports a result.
void TPropertiesPanel_ITEM::WriteInstallOrderFirstWord(int32_t Value) {
  if (!Table || !Table->Stream) return;
  TMFldStream* S = Table->Stream.get();
  const int32_t Field = S->FieldIndexByName(Str("@FLD@InstIx"));
  if (Field >= 0)
    ForSelectedRows(*Table, View, [&](int32_t Row) {
      SetInstallOrderWord(S->CellAddress(Field, Row), 0, Value);
      S->NotifyEx(512, Field, Row, 0);
    });
}

void TPropertiesPanel_ITEM::StoreInstallIndex() {
  if (!WantStore({4})) return;
  EndStoreChecked(StoreInteger(Str("@FLD@InstIx"), PositiveSpin->Value()));
}

void TPropertiesPanel_ITEM::StoreCabinet() {
  if (!WantStore({64}) || !CabinetsList) return;
  EndStoreChecked(StoreInteger(Str("@FLD@CabinetId"), CabinetsList->SelectedCabinetId()));
}

void TPropertiesPanel_ITEM::StoreGroups() {
  if (!WantStore({14}) || !Table) return;
  // While the counter is up RefreshGroupsIfSelected does nothing. Otherwise a row written in the
  // loop could reload the list and replace the very ticks that are being stored for the remaining
  // rows.
  ++GroupStoreCounter;
  StoreGroupsList(GroupsList, *Table, View, RowGroupColumns, SetRowGroupColumns);
  --GroupStoreCounter;
  EndStoreChecked(true);
}

void TPropertiesPanel_ITEM::StoreGroupNames() {
  if (!WantStore({14}) || !Table) return;
  StoreGroupsList(GroupsList, *Table, View, RowGroupNames, SetRowGroupNames);
  EndStoreChecked(true);
}

void TPropertiesPanel_ITEM::StoreArguments() {
  if (!WantStore({13}) || !ArgumentsEdit) return;
  EndStoreChecked(StoreString(Str("@FLD@ExecArgs"), ArgumentsEdit->Caption()));
}

void TPropertiesPanel_ITEM::StoreValueType(const Str& Column) {
  if (!WantStore({19}) || !ValueTypeCombo) return;
  // The caption is turned back into the main keyword, so a row that held T is stored as TEXT. A
  // caption that matches no type is stored as id 0, also TEXT.
  const int32_t Id = RegValueTypeFromText(ValueTypeCombo->Text());
  EndStoreChecked(StoreString(Column, RegValueTypeKeyword(Id < 0 ? 0 : Id)));
}

void TPropertiesPanel_ITEM::StoreGenericEditA() {
  if (!WantStore({17}) || !GenericEditA) return;
  EndStoreChecked(StoreString(GenericKeyA, GenericEditA->Caption()));
}

void TPropertiesPanel_ITEM::StoreGenericEditB() {
  if (!WantStore({21}) || !GenericEditB) return;
  EndStoreChecked(StoreString(GenericKeyB, GenericEditB->Caption()));
}

void TPropertiesPanel_ITEM::StoreGenericSpin() {
  if (!WantStore({18}) || !GenericSpin) return;
  EndStoreChecked(StoreInteger(GenericSpinKey, GenericSpin->Value()));
}

// ---- Lists ----

void TPropertiesPanel_ITEM::GroupClick(TObject*) {
  // The clicked group is settled now: its mixed mark goes.
  RefreshListCaret(GroupsList->ListBox);
  MarkChanged(14);
}

void TPropertiesPanel_ITEM::CabinetChange(TObject*) {
  if (LoadLock) return;
  // One cabinet is chosen for the whole selection, so a click clears the mark of each item and not
  // just the clicked one.
  SetAllListItemFlags(CabinetsList->ListBox, 0);
  MarkChanged(64);
}

void TPropertiesPanel_ITEM::ReloadGroupsList() {
  if (!GroupsList) return;
  GroupsList->ReloadGroups();
  GroupsListChanged();
}

void TPropertiesPanel_ITEM::RefreshGroupsIfSelected(int32_t Row) {
  // Brings the ticks up to date after a row's groups were changed elsewhere. Rows outside the
  // selection do not matter here, and the panel's own store is kept out by GroupStoreCounter.
  if (!Applicable.Contains(14) || GroupStoreCounter || !Table) return;
  if (!RowInViewSelection(Table->Views[View].SelDataRows, Row)) return;
  ++LoadLock;
  LoadGroups();
  --LoadLock;
}

void TPropertiesPanel_ITEM::RefreshCabinetsList() {
  if (!CabinetsList) return;
  CabinetsList->ReloadCabinets();
  // The reload replaces the items, so selection and mixed marks are set again from the rows.
  LoadCabinet();
}

void TPropertiesPanel_ITEM::PanelSizeChanged(TObject* Sender) {
  // Does nothing without the save service or when the sender is not a control.
  if (ControlServices.SavePanelSize)
    if (auto* C = dynamic_cast<TControl*>(Sender)) ControlServices.SavePanelSize(C);
}
