/*
 * Implements controls for grid cells: owner-drawn option lists, a list of special files, a
 * file-mask field, a folder listing and a notes editor. They are built hidden and off screen, get
 * their content through a setter or fill method, and hand user changes to FieldChanged, which
 * dispatches by the cell binding in the control's Tag. Texts with several fields use 0x02 between
 * the shown text and its code or mask. StoreSpecialFiles depends on an earlier FillSpecialFiles,
 * which remembers the table and each item's row. RegisterListBoxClasses connects the notes editor
 * and its load and store routines to the grid engine.
 */
#include "ui/controls/UZUD_181_ListBoxes.h"

#include <shellapi.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <string_view>

#include "fonts/DCTxtOut.h"
#include "gfx/Dcout.h"
#include "gfx/GraphUt.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "text/Memory.h"
#include "sys/FilesUt.h"
#include "sys/ShellUt.h"
#include "sys/TimeUt.h"
#include "text/Strut.h"
#include "text/strings.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/controls/UZUD_181_Utils_files.h"
#include "ui/controls/UZUD_181_Utils_fontsvcl.h"
#include "ui/controls/UZUD_181_Utils_lists.h"

namespace {

// Calls F for every item of a Sep-separated list (empty items too).
template <class F> void ForEachItem(std::string_view V, char Sep, F&& Fn) {
  // The callback runs before the end test, so the last item is passed as well: "a,,b" gives "a",
  // "" and "b", and an empty text gives one empty item. Without a further separator P is npos and
  // substr takes the whole rest.
  for (;;) {
    const size_t P = V.find(Sep);
    Fn(V.substr(0, P));
    if (P == std::string_view::npos) return;
    V.remove_prefix(P + 1);
  }
}

// ASCII letters folded to lower case, by table: the sorts of the lists
// compare millions of characters.
struct TLowerTable {
  uint8_t T[256];
  // Bytes outside A to Z map to themselves, so 'A' (65) becomes 97 while accented letters are
  // compared by their exact byte value.
  constexpr TLowerTable() : T() {
    for (int I = 0; I < 256; ++I) T[I] = static_cast<uint8_t>(I >= 'A' && I <= 'Z' ? I + 32 : I);
  }
};
constexpr TLowerTable Lower;

// The length test comes first so that the loop can index both texts with one counter.
bool SameNoCase(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  // The cast to uint8_t matters where char is signed: a byte from 128 up would otherwise become a
  // negative index into the table.
  for (size_t I = 0; I < A.size(); ++I)
    if (Lower.T[static_cast<uint8_t>(A[I])] != Lower.T[static_cast<uint8_t>(B[I])]) return false;
  return true;
}

// Whether Code is an item of the ","-list (letters in either case).
bool InCodeList(std::string_view List, std::string_view Code) {
  // ForEachItem cannot be stopped early, so Found stays set once an item has matched. An empty
  // Code counts as found in an empty list, because that list yields one empty item.
  bool Found = false;
  ForEachItem(List, ',', [&](std::string_view I) { Found = Found || SameNoCase(I, Code); });
  return Found;
}

// Orders by the first folded byte that differs; if one text is the start of the other, the shorter
// goes first, so "ab" comes before "ABC". Both the sort of the special files and the column sort
// of the file list depend on this order.
int32_t CompareNoCase(std::string_view A, std::string_view B) {
  const size_t N = std::min(A.size(), B.size());
  for (size_t I = 0; I < N; ++I) {
    const uint8_t X = Lower.T[static_cast<uint8_t>(A[I])];
    const uint8_t Y = Lower.T[static_cast<uint8_t>(B[I])];
    if (X != Y) return X < Y ? -1 : 1;
  }
  return A.size() == B.size() ? 0 : A.size() < B.size() ? -1 : 1;
}

// Colour members may hold system colours such as clHighlight, so they pass through here before
// they reach a drawing call.
uint32_t Rgb(uint32_t Colour) {
  return ResolveSysColor(static_cast<int32_t>(Colour));
}

// R is a copy, so the caller's rectangle stays as it is while this one grows outwards.
// DrawFocusRect works by XOR: drawing the same frame a second time removes it.
void DrawFocusAround(HDC DC, RECT R, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  R.left -= Left;
  R.top -= Top;
  R.right += Right;
  R.bottom += Bottom;
  DrawFocusRect(DC, &R);
}

const char* const FileFilter = "Text file (*.txt)|*.txt|All files (*.*)|*.*";

} // namespace

// ---- TGrid_ListBox ----

TGrid_ListBox::TGrid_ListBox(TComponent* AOwner) : TListBox(AOwner) {
  SetVisible(false);
  SetStyle(lbOwnerDrawFixed);
  // With extended selection off, a click in a multi-select list toggles one item and leaves the
  // other marks alone.
  SetExtendedSelect(false);
  SetBorderStyle(bsNone);
  if (auto* W = dynamic_cast<TWinControl*>(AOwner)) SetParent(W);
  SetBounds(-1000, -1000, 100, 32);
  SetItemHeight(14);
  // Request 0 reports a plain change, without the commit bits of frCommit.
  OnClick = [this](TObject*) { FieldChanged(this, 0); };
}

// Bit 8 is decided first, then bit 4, then bit 1: flags 9 take the first branch, 5 the
// single-selection branch of bit 4, and 1 the second branch. ListMode keeps the flags because
// RefillOptions tests bit 1 again.
void TGrid_ListBox::SetListMode(int32_t Flags) {
  ListMode = Flags;
  if (Flags & 8) {
    GlyphFlags = 0x400000F0;
    SetMultiSelect(true);
  } else if (!(Flags & 4) && (Flags & 1)) {
    GlyphFlags = 0x40000018;
    SetMultiSelect(true);
  } else if (Flags & 4) {
    GlyphFlags = 0x400000D8;
    SetMultiSelect(false);
  } else {
    GlyphFlags = 0x400000A8;
    SetMultiSelect(false);
  }
}

// Measures by running the text output on a memory DC, where nothing becomes visible, and reading
// back Info.MaxWidth. Only the field before 0x02 counts, as the code is not shown. The result is 0
// when no DC can be had or no item has any width.
int32_t TGrid_ListBox::WidestItemWidth() {
  HDC DC = CreateCompatibleDC(nullptr);
  if (!DC) return 0;
  HGDIOBJ Old = SelectObject(DC, Font().Handle());
  int32_t Widest = 0;
  for (int32_t I = 0; I < Items().Count(); ++I) {
    const Str Line = Items()[I];
    TTextOutInfo Info;
    DrawTextInRect(DC, dtVCenter | dtNoWrap, &Info, RECT{0, 0, 4000, 100}, 0, 0,
                   Str(FieldView(Line.View(), 0, '\x02')));
    Widest = std::max(Widest, Info.MaxWidth);
  }
  // The former font goes back in before the DC is deleted, so the list's own font is not left
  // selected.
  SelectObject(DC, Old);
  DeleteDC(DC);
  // The text starts TextIndent in, with or without a glyph (see
  // DrawOptionItem); the focus frame reaches 4 past the item.
  return Widest == 0 ? 0 : TextIndent + Widest + 4;
}

void TGrid_ListBox::WndProc(TMessage& M) {
  if (M.Msg == CN_DRAWITEM) {
    auto* D = reinterpret_cast<DRAWITEMSTRUCT*>(M.LParam);
    // This goes before the drawing, which reads D.itemState: in an owner-data list the window
    // knows only the count, and the checks are held by the list.
    OwnerDataDrawState(*D);
    DrawOptionItem(*D);
    M.Result = TRUE;
    return;
  }
  TListBox::WndProc(M);
}

void TGrid_ListBox::DrawOptionItem(const DRAWITEMSTRUCT& D) {
  HDC DC = D.hDC;
  TDcState Saved(DC);
  SelectObject(DC, Font().Handle());
  const int32_t Index = static_cast<int32_t>(D.itemID);
  // Windows sends itemID -1 for an empty list that has the focus; such an index only gets its
  // background filled and never reaches Items().
  if (Index < 0 || Index >= Items().Count()) {
    FillRectColor(DC, D.rcItem, Rgb(static_cast<uint32_t>(Color())));
    return;
  }
  const bool Sel = (D.itemState & ODS_SELECTED) != 0;
  TListItemLayout L;
  L.SecondX = 10000; // one column: the code after 0x02 is not shown
  if (GlyphFlags & CheckGlyphFlag) {
    // The glyph sits inside the indent, the text after it.
    L.CheckWidth = TextIndent;
    L.TextIndent = 0;
  } else {
    L.TextIndent = TextIndent;
  }
  TListItemColours C;
  C.Back = Rgb(BackColour);
  C.Text = Rgb(TextColour);
  C.SelBack = Rgb(SelBackColour);
  C.SelText = Rgb(SelTextColour);
  // The text's line box is filled with the DC's brush: the item's background.
  HBRUSH Brush = CreateSolidBrush(Sel ? C.SelBack : C.Back);
  {
    // Inner ends with this block, before DeleteObject below, because a brush must not be deleted
    // while it is still selected into a DC.
    TDcState Inner(DC);
    SelectObject(DC, Brush);
    RECT TextRect;
    DrawListItemText(DC, Items()[Index], D.rcItem, TextRect, L, Sel, GlyphFlags, Sel, C, this);
  }
  DeleteObject(Brush);
  // The frame is drawn last and reaches beyond the item: an item from x = 10 to 100 gets a frame
  // from 6 to 104, one pixel lower at the bottom.
  if (D.itemState & ODS_FOCUS) DrawFocusAround(DC, D.rcItem, 4, 0, 4, 1);
}

// ---- Flag lists ----

void TGrid_ListBox_Flag::SetOptionList(const Str& Options, const Str& Allowed, const Str& Marked) {
  // All three texts are set before RefillOptions, which reads them together. The change is then
  // reported, since a new option list can alter which codes are selected.
  OptionLines = Options;
  AllowedCodes = Allowed;
  MarkedCodes = Marked;
  RefillOptions();
  FieldChanged(this, 0);
}

// Meant for marks that come from outside: it makes no FieldChanged call of its own, unlike
// SetOptionList. Unchanged marks return at once, which spares a rebuild of the items.
void TGrid_ListBox_Flag::SetCheckedCodes(const Str& Marked) {
  if (SameStr(Marked, MarkedCodes) && Marked.Length() == MarkedCodes.Length()) return;
  MarkedCodes = Marked;
  RefillOptions();
}

// Only the pointer is kept, so the table must outlive its use by this list. The change is reported
// because GetSelectedCodes returns 0 without a table and may return another value with one.
void TGrid_ListBox_Flag::SetCodeTable(const void* Table, int32_t Default) {
  CodeTable = Table;
  DefaultValue = Default;
  FieldChanged(this, 0);
}

// Rebuilds the items from OptionLines, then applies the marks. With the lines "One", 0x02, "A" and
// "Two", 0x02, "B", allowed codes "B" and marked codes "b", only the second line is added, and it
// is marked.
void TGrid_ListBox_Flag::RefillOptions() {
  TStrings& S = Items();
  std::vector<bool> Marks;
  S.BeginUpdate();
  S.Clear();
  const std::string_view Lines = OptionLines.View();
  const std::string_view Allowed = AllowedCodes.View();
  ForEachItem(Lines, '\n', [&](std::string_view Line) {
    // The text is split at line feeds alone, so a carriage return left at the end is cut off here;
    // otherwise it would become part of the code and no code would match.
    if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
    if (Line.empty()) return;
    const std::string_view Code = FieldView(Line, 1, '\x02');
    // An empty allowed list means no restriction, not that nothing is allowed.
    if (!Allowed.empty() && !InCodeList(Allowed, Code)) return;
    S.Add(Str(Line));
    Marks.push_back(InCodeList(MarkedCodes.View(), Code));
  });
  S.EndUpdate();
  if (ListMode & 1) {
    for (size_t I = 0; I < Marks.size(); ++I) SetSelected(static_cast<int32_t>(I), Marks[I]);
  } else {
    // In a single-selection list each SetItemIndex replaces the one before, so of several marked
    // codes the last one in list order stays selected.
    for (size_t I = 0; I < Marks.size(); ++I)
      if (Marks[I]) SetItemIndex(static_cast<int32_t>(I));
  }
}

// Collects the codes of the selected items in list order and ORs their table values. Selected
// codes X, Y and x give "X,Y", and a table with 1 for X and 4 for Y gives the result 5.
int32_t TGrid_ListBox_Flag::GetSelectedCodes(Str& Codes) {
  std::string Out;
  int32_t Value = 0;
  for (int32_t I = 0; I < Items().Count(); ++I) {
    if (!Selected(I)) continue;
    const Str Line = Items()[I];
    const std::string_view Code = FieldView(Line.View(), 1, '\x02');
    // Two lines may carry the same code; the second one is dropped here, also when it differs only
    // in letter case.
    if (InCodeList(Out, Code)) continue;
    if (!Out.empty()) Out += ',';
    Out += Code;
    if (CodeTable) Value |= LookupStrId(Str(Code), CodeTable, DefaultValue, 0);
  }
  Codes = Str(std::string_view(Out));
  return CodeTable ? Value : 0;
}

TGrid_ListBox_OSVersionsCmp::TGrid_ListBox_OSVersionsCmp(TComponent* AOwner)
    : TGrid_ListBox(AOwner) {
  TextIndent = 4;
  SelBackColour = static_cast<uint32_t>(clHighlight);
  SelTextColour = static_cast<uint32_t>(clHighlightText);
  ListMode = 0;
  SetMultiSelect(false);
  static const char* const Cmp[] = {"Equal to", "Equal or higher than", "Equal or lower than"};
  static const char* const Ver[] = {
      "WIN95",        "WIN98",      "ME",           "NT3.51",           "NT4",
      "WINDOWS 2000", "WINDOWS XP", "WINDOWS 2003", "WINDOWS XP 64bit", "WINDOWS VISTA"};
  TStrings& S = Items();
  S.BeginUpdate();
  // Three comparisons times ten versions make 30 items, with the index being comparison * 10 +
  // version: item 12 reads "Equal or higher than ME". Adding or moving an entry in either table
  // shifts these indexes.
  for (const char* C : Cmp)
    for (const char* V : Ver) S.Add(Str(C) + " " + V);
  S.EndUpdate();
  SetItemIndex(0);
}

TGrid_ListBox_Reopen::TGrid_ListBox_Reopen(TComponent* AOwner) : TGrid_ListBox(AOwner) {
  SetItemHeight(16);
}

// Draws a numbered line with a mark that is only as wide as its text. The first text call supplies
// Info.Bounds for sizing the mark, the mark is then filled over that area, and the second call
// puts the text on top.
void TGrid_ListBox_Reopen::DrawOptionItem(const DRAWITEMSTRUCT& D) {
  HDC DC = D.hDC;
  TDcState Saved(DC);
  SelectObject(DC, Font().Handle());
  const uint32_t Back = Rgb(static_cast<uint32_t>(Color()));
  FillRectColor(DC, D.rcItem, Back);
  const int32_t Index = static_cast<int32_t>(D.itemID);
  if (Index < 0 || Index >= Items().Count()) return;
  // The shown number counts from 1, so item 0 reads "1. " and then its text.
  Str Text = Str(std::to_string(Index + 1).c_str()) + ". " + Items()[Index];
  FitTextToWidth(Text, D.rcItem.right - D.rcItem.left, 0, DC);
  const RECT R{D.rcItem.left + 4, D.rcItem.top, D.rcItem.right - 2, D.rcItem.bottom};
  TTextOutInfo Info;
  DrawTextInRect(DC, 0x180C, &Info, R, 0, 0, Text);
  // The mark is wider than the text by 3 on each side: bounds from 10 to 50 give a mark from 7 to
  // 53.
  RECT Mark = Info.Bounds;
  Mark.left -= 3;
  Mark.right += 3;
  Mark.bottom += 2;
  // Colours are in GDI byte order with red lowest, so 0x80FFFF is a light yellow. An unselected
  // item fills the mark with its own background.
  FillRectColor(DC, Mark, (D.itemState & ODS_SELECTED) ? 0x80FFFF : Back);
  // Without transparent mode the text output could fill its own box and cover the mark.
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, Rgb(TextColour));
  DrawTextInRect(DC, 0x181C, &Info, R, 0, 0, Text);
  if (D.itemState & ODS_FOCUS) DrawFocusAround(DC, Info.Bounds, 4, 1, 4, 2);
}

// ---- Special files ----

TGrid_SpecialFilesInstModeList::TGrid_SpecialFilesInstModeList(TComponent* AOwner,
                                                               int32_t FileFlagMask_,
                                                               int32_t InstModeBit_)
    : TGrid_ListBox(AOwner), FileFlagMask(FileFlagMask_), InstModeBit(InstModeBit_) {
  // A project may list a hundred thousand files: the window holds only
  // their count, the texts and checks stay with the list.
  SetOwnerData(true);
  // Mode 1 selects the multi-selection branch, so files can be marked independently of each other.
  SetListMode(1);
}

// Lists the rows whose flags meet FileFlagMask, sorted by path, and marks those that have
// InstModeBit. The address of AStore is kept for StoreSpecialFiles, so it must stay valid until
// then.
void TGrid_SpecialFilesInstModeList::FillSpecialFiles(TMainStream_Info& AStore) {
  Store = &AStore;
  TStrings& S = Items();
  struct TRow {
    Str Text;
    int32_t Row;
    bool Marked;
  };
  std::vector<TRow> Rows;
  if (TMFldStream* T = AStore.Stream.get()) {
    const int32_t FFlags = T->FieldIndexByName(Str("@FLD@FileInFlags"));
    const int32_t FDir = T->FieldIndexByName(Str("@FLD@FileDir"));
    const int32_t FOut = T->FieldIndexByName(Str("@FLD@FileOut"));
    const int32_t FModes = T->FieldIndexByName(Str("@FLD@IMINT"));
    // If one of the four columns is missing, Rows stays empty and the list is simply cleared.
    if (FFlags >= 0 && FDir >= 0 && FOut >= 0 && FModes >= 0)
      for (int32_t R = 0; R < T->RowCount(); ++R) {
        if (!(T->GetInteger(FFlags, R) & FileFlagMask)) continue;
        Str Path;
        CombinePath(T->GetString(FDir, R), T->GetString(FOut, R), 128, Path);
        Rows.push_back({Path, R, (T->GetInteger(FModes, R) & InstModeBit) != 0});
      }
  }
  // Sorted by place, so that no text is copied while sorting.
  std::vector<int32_t> Order(Rows.size());
  for (size_t I = 0; I < Order.size(); ++I) Order[I] = static_cast<int32_t>(I);
  // The sort is stable, so rows whose paths are equal apart from letter case keep their table
  // order.
  std::stable_sort(Order.begin(), Order.end(), [&Rows](int32_t A, int32_t B) {
    return CompareNoCase(Rows[static_cast<size_t>(A)].Text.View(),
                         Rows[static_cast<size_t>(B)].Text.View()) < 0;
  });
  S.BeginUpdate();
  S.Clear();
  // Each item carries its table row, as list order and table order differ: with "b.txt" in row 0
  // and "a.txt" in row 1, item 0 holds row 1. StoreSpecialFiles finds its way back through this
  // number.
  for (int32_t I : Order)
    S.Add(Rows[static_cast<size_t>(I)].Text, Rows[static_cast<size_t>(I)].Row);
  for (size_t I = 0; I < Order.size(); ++I)
    if (Rows[static_cast<size_t>(Order[I])].Marked) SetSelected(static_cast<int32_t>(I), true);
  S.EndUpdate();
  if (!Rows.empty()) SetItemIndex(0);
}

// Writes the list's marks back into the install-mode word of each listed row. The row numbers date
// from the last FillSpecialFiles, so the list must be filled again if rows were inserted or moved
// since.
void TGrid_SpecialFilesInstModeList::StoreSpecialFiles() {
  if (!Store || !Store->Stream) return;
  TMFldStream& T = *Store->Stream;
  const int32_t FModes = T.FieldIndexByName(Str("@FLD@IMINT"));
  const int32_t FLetters = T.FieldIndexByName(Str("@FLD@InstMode"));
  // The mode column is required; the letters column is optional and is tested separately at each
  // write.
  if (FModes < 0) return;
  // One merged notification for the whole list.
  BeginTableUpdate(*Store);
  // Files share few install-mode words: each word's letters are made once
  // and the rows share that text.
  std::map<int32_t, Str> Letters;
  // The marks by row first, then the rows in their order: the table is
  // walked once from start to end instead of in the list's order.
  std::vector<int8_t> Mark(static_cast<size_t>(T.RowCount()), -1);
  // Rows that are not in the list keep -1 and are left untouched below. The range test skips items
  // whose row has gone since the fill.
  for (int32_t I = 0; I < Items().Count(); ++I) {
    const intptr_t Row = Items().ObjectAt(I);
    if (Row >= 0 && Row < T.RowCount()) Mark[static_cast<size_t>(Row)] = Selected(I) ? 1 : 0;
  }
  for (int32_t Row = 0; Row < T.RowCount(); ++Row) {
    const int8_t M = Mark[static_cast<size_t>(Row)];
    if (M < 0) continue;
    const int32_t Old = T.GetInteger(FModes, Row);
    // Only this list's bit changes. With InstModeBit 2, a word of 5 becomes 7 when marked, and 7
    // becomes 5 when unmarked.
    const int32_t New = M ? (Old | InstModeBit) : (Old & ~InstModeBit);
    if (New == Old) continue;
    // The word and its letters are written together, so that the readable column does not fall
    // behind the number.
    T.SetInteger(FModes, Row, New);
    if (FLetters >= 0) {
      auto It = Letters.find(New);
      if (It == Letters.end()) {
        Str Text;
        FormatInstModeLetters(New, Text);
        It = Letters.emplace(New, Text).first;
      }
      T.SetString(FLetters, Row, It->second);
    }
  }
  // Pairs with BeginTableUpdate above; a return added between the two would leave the update open.
  EndTableUpdate(*Store);
}

// ---- File mask ----

Str DefaultFolderImportFilters() {
  // Each line is a caption, 0x02 and masks separated by ";". A hex escape takes every hex digit
  // that follows it, so "\x02" ends properly here only because "*" comes next; a mask starting
  // with a digit or a letter from a to f would need a split literal.
  return Str("All files\x02*.*\r\nPrograms\x02*.exe\r\nPrograms and libreries\x02*.exe;*.dll\r\n"
             "ActiveX and OCX\x02*.dll;*.ocx\r\nText files\x02*.txt;*.rtf;*.doc;*.pdf\r\n"
             "Images\x02*.bmp;*.jpg;*.gif");
}

TGridFileMask::TGridFileMask(TComponent* AOwner) : TPanel(AOwner) {
  SetVisible(false);
  if (auto* W = dynamic_cast<TWinControl*>(AOwner)) SetParent(W);
  SetBounds(-1000, -1000, 120, 32);
  SetColor(clWhite);
  SetFlatPanel(this);
  ShowCaption = false;
  SetCaption(Str());

  Edit = new TEdit(this);
  Edit->SetParent(this);
  Edit->SetHeight(16);
  Edit->AutoSize = false;
  Edit->Font().SetColor(clMaroon);
  Edit->SetBorderStyle(bsNone);
  Edit->Ctl3D = false;
  Edit->OnChange = [this](TObject*) { MaskEdited(); };

  PrefButton = new TGrid_BitBtn_Preferences(this);
  PrefButton->SetParent(this);
  PrefButton->SetVisible(true);

  // The owner is the field's owner when there is one, while the parent is this panel; the
  // destructor has to allow for that difference.
  Combo = new TComboBox_Plain(AOwner ? AOwner : this);
  Combo->SetParent(this);
  SetupTwoColumnCombo(Combo, 100);
  Combo->OnChange = [this](TObject*) { TakeComboMask(); };

  Timer = new TTimer(this);
  Timer->SetEnabled(false);
  Timer->SetInterval(500);
  Timer->OnTimer = [this](TObject*) { TimerFired(); };
  // Lays out the children once now that they all exist.
  Resize();
}

TGridFileMask::~TGridFileMask() {
  // The combo belongs to the field's owner but lives in the field: it goes
  // with it, and no change of it reaches the field meanwhile.
  if (Combo) Combo->OnChange = nullptr;
}

void TGridFileMask::Resize() {
  TPanel::Resize();
  // The panel can be resized while it is still being built, before Edit exists.
  if (!Edit) return;
  const int32_t W = Width();
  // At a width of 120 the edit covers 4 to 103 and the button 103 to 117. The maximum keeps the
  // edit's width from going negative in a narrow cell.
  Edit->SetBounds(4, 0, std::max(W - 21, 0), Edit->Height());
  PrefButton->SetBounds(Edit->Left() + Edit->Width(), 1, 14, 14);
  Combo->SetBounds(0, Edit->Height() - 1, W, Combo->Height());
}

void TGridFileMask::Paint() {
  HDC DC = Canvas().Handle;
  if (!DC) return;
  const RECT R = ClientRect();
  FillRectColor(DC, R, Rgb(static_cast<uint32_t>(Color())));
  const int32_t Y = Edit ? Edit->Height() : 16;
  DrawLineColor(DC, 0, Y, R.right, Y, 0xC0C0C0);
}

void TGridFileMask::MaskEdited() {
  Mask = Edit->Text();
  // Start the pause over: one report once typing rests for 500 ms.
  Timer->SetEnabled(false);
  Timer->SetEnabled(true);
}

void TGridFileMask::TimerFired() {
  // Stopped, not freed: this runs inside the timer's own event.
  Timer->SetEnabled(false);
  FieldChanged(this, 0);
}

// Takes the mask part of the chosen line: "Programs", 0x02, "*.exe" gives "*.exe". With nothing
// chosen or an empty line the present mask stays.
void TGridFileMask::TakeComboMask() {
  const int32_t I = Combo->ItemIndex();
  if (I < 0 || I >= Combo->Items().Count()) return;
  const Str Text = Combo->Items()[I];
  if (Text.Empty()) return;
  Mask = Str(FieldView(Text.View(), 1, '\x02'));
  // Setting the text raises the edit's change event just as typing does, so the choice is reported
  // by the timer after the pause and needs no FieldChanged here.
  Edit->SetText(Mask);
}

// Takes the first line's mask directly rather than waiting for an event of the combo. An empty
// list leaves the old mask in place.
void TGridFileMask::SetMaskList(const Str& Lines) {
  Combo->Items().SetText(Lines);
  Combo->SetItemIndex(0);
  TakeComboMask();
}

TGridFileMask_ImportMask::TGridFileMask_ImportMask(TComponent* AOwner) : TGridFileMask(AOwner) {
  ReloadFilters();
  PrefButton->OnClick = [this](TObject*) {
    // The grid may destroy this control while the preferences page is open, so the weak reference
    // is tested before members are used again.
    TWeak<TGridFileMask_ImportMask> Self(this);
    if (ControlServices.ShowPreferencesPage) ControlServices.ShowPreferencesPage(21);
    if (Self) ReloadFilters();
  };
}

// Also returns the field to the first filter, so a mask typed before is replaced when the
// preferences page closes.
void TGridFileMask_ImportMask::ReloadFilters() {
  Str List;
  if (ControlServices.LoadFolderImportFilters)
    ControlServices.LoadFolderImportFilters(List);
  else
    List = DefaultFolderImportFilters();
  SetMaskList(List);
}

TGridFileMask_NoPref::TGridFileMask_NoPref(TComponent* AOwner) : TGridFileMask(AOwner) {
  // The button is hidden, not removed, because Resize still positions it.
  PrefButton->SetVisible(false);
}

// ---- File list ----

namespace {

// The sum is 0xBF21, inside the range from WM_APP to 0xBFFF that Windows leaves to applications.
constexpr UINT CM_FILESELECTION = WM_APP + 0x3F21; // the selection changed meanwhile

// The shell's small icon and type name of a file by its extension, asked
// once per extension. Kinds that carry an icon of their own get theirs
// when they are first drawn (asking the shell for thousands of program
// icons at once would take seconds).
struct TShellInfoCache {
  // Keyed by the lower-case extension with its dot; names without a dot share the empty key.
  std::map<std::string, std::pair<int32_t, Str>> ByExt;
  static bool OwnIcon(const std::string& Ext) {
    return Ext == ".exe" || Ext == ".ico" || Ext == ".lnk" || Ext == ".cur";
  }
  // SHGFI_USEFILEATTRIBUTES makes the shell answer from the name and attributes without touching
  // the disk, so a bare file name is enough here.
  void Get(const Str& Name, uint32_t Attributes, int32_t& Icon, Str& Type) {
    std::string Ext;
    const size_t Dot = Name.View().rfind('.');
    if (Dot != std::string_view::npos) Ext = std::string(Name.View().substr(Dot));
    for (char& C : Ext) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    auto It = ByExt.find(Ext);
    if (It == ByExt.end()) {
      SHFILEINFOA Info{};
      const UINT Flags =
          SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES;
      // A failed query is cached too, as icon -1 with an empty type, so the shell is not asked
      // again for that extension.
      std::pair<int32_t, Str> V{-1, Str()};
      if (SHGetFileInfoA(Name.c_str(), Attributes, &Info, sizeof Info, Flags))
        V = {Info.iIcon, Str(Info.szTypeName)};
      It = ByExt.emplace(Ext, V).first;
    }
    // For the kinds with their own icon only the icon is postponed, to OnGetImageIndex; the type
    // name still comes from the cache.
    Icon = OwnIcon(Ext) ? liImageLater : It->second.first;
    Type = It->second.second;
  }
};

// Joins the two halves so that times can be compared as plain numbers.
uint64_t TimeValue(const FILETIME& T) {
  return (static_cast<uint64_t>(T.dwHighDateTime) << 32) | T.dwLowDateTime;
}

} // namespace

TGridFileList::TGridFileList(TComponent* AOwner) : TPanel(AOwner) {
  SetVisible(false);
  if (auto* W = dynamic_cast<TWinControl*>(AOwner)) SetParent(W);
  SetBounds(-1000, -1000, 100, 100);
  SetColor(clWhite);
  SetFlatPanel(this);
  ShowCaption = false;
  SetCaption(Str());
  ListView = new TListView(this);
  ListView->SetParent(this);
  ListView->OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState, int32_t, int32_t) {
    if (Button != mbRight || ListView->SelCount() != 1) return;
    if (TListItem* I = ListView->Selected())
      ShowShellContextMenu(FullPathOf(I), ListView->Handle(), nullptr);
  };
  ListView->OnChange = [this](TObject*, TListItem*, TItemChange) { SelectionChangedLater(); };
  // Asks for the real file by its full path, unlike TShellInfoCache, because the icon lies inside
  // the file. If the query fails, ImageIndex stays as it was.
  ListView->OnGetImageIndex = [this](TObject*, TListItem* Item) {
    SHFILEINFOA Info{};
    if (SHGetFileInfoA(FullPathOf(Item).c_str(), 0, &Info, sizeof Info,
                       SHGFI_SYSICONINDEX | SHGFI_SMALLICON))
      Item->ImageIndex = Info.iIcon;
  };
  ListView->SetAlign(alClient);
  ListView->SetBorderStyle(bsNone);
  ListView->Ctl3D = false;
  ListView->SetMultiSelect(true);
  ListView->SetHideSelection(false);
  ListView->SetReadOnly(true);
  // The system's small-icon list, shared: the list never destroys it.
  SHFILEINFOA Info{};
  // With SHGFI_SYSICONINDEX the return value is the system image list itself, and the icon indexes
  // stored in the items refer to that list.
  ListView->SetSmallImages(reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoA("C:\\", 0, &Info, sizeof Info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON)));
  ListView->SetViewStyle(vsReport);
  ListView->SetShowColumnHeaders(true);
  ListView->AddColumn(Str("Name"), 120);
  ListView->AddColumn(Str("Size"), 60, taRightJustify);
  ListView->AddColumn(Str("Type"), 90);
  ListView->AddColumn(Str("Modified"), 100);
  ListView->AddColumn(Str("Attributes"), 60);
  ListView->OnColumnClick = [this](TObject*, int32_t Column) {
    // A click on the current sort column turns the direction round; another column starts
    // ascending.
    if (Column == SortColumn) {
      Ascending = Ascending ? 0 : 1;
    } else {
      SortColumn = Column;
      Ascending = 1;
    }
    ListView->CustomSort(SortColumn);
  };
  // Data is an index into FRows, which holds size and time as numbers, so 900 sorts before 1000
  // where the shown texts would sort the other way. Sorting moves only the items; FRows keeps its
  // order.
  ListView->OnCompare = [this](TObject*, TListItem* A, TListItem* B, intptr_t, int32_t& R) {
    const TFileRow& X = FRows[static_cast<size_t>(A->Data)];
    const TFileRow& Y = FRows[static_cast<size_t>(B->Data)];
    switch (SortColumn) {
    case 1: R = X.Size < Y.Size ? -1 : X.Size > Y.Size ? 1 : 0; break;
    case 3: R = X.Time < Y.Time ? -1 : X.Time > Y.Time ? 1 : 0; break;
    case 2:
    case 4: {
      // Column 0 is the caption, so column 2 is SubItems[1] and column 4 is SubItems[3].
      const size_t S = static_cast<size_t>(SortColumn - 1);
      R = CompareNoCase(A->SubItems[S].View(), B->SubItems[S].View());
      break;
    }
    default: R = CompareNoCase(A->Caption.View(), B->Caption.View()); break;
    }
    if (!Ascending) R = -R;
  };
}

TGridFileList::~TGridFileList() {
  // Removing the items during destruction could raise change events, which must not reach a
  // half-destroyed panel.
  if (ListView) ListView->OnChange = nullptr;
}

// Folder and mask each trigger a scan when set one by one; FillFileList takes both and scans once.
void TGridFileList::SetFolder(const Str& Value) {
  FillFileList(Value, MaskList);
}

void TGridFileList::SetMask(const Str& Value) {
  FillFileList(Folder, Value);
}

// Goes through the header-click handler, so a second call with the same column reverses the order.
void TGridFileList::SortBy(int32_t Column) {
  if (ListView->OnColumnClick) {
    TLVColumnClickEvent H = ListView->OnColumnClick;
    H(ListView, Column);
  }
}

void TGridFileList::FillFileList(const Str& AFolder, const Str& Masks) {
  // Both must be equal as a whole: "C:\Data" is not "C:\Data2".
  if (SameNoCase(AFolder.View(), Folder.View()) && SameNoCase(Masks.View(), MaskList.View()))
    return;
  Folder = AFolder;
  MaskList = Masks;
  // Counts real scans only; a call with unchanged folder and masks returns before this.
  ++ScanCount;
  ListView->BeginUpdate();
  ListView->Clear();
  // Must be emptied together with the items, whose Data values are indexes into it.
  FRows.clear();
  BeginWaitCursor();
  ListView->SetColumn(1, Str("Size"), 60, taRightJustify);
  ListView->SetColumn(2, Str("Type"), 150, taLeftJustify);
  ListView->SetColumn(3, Str("Time"), 110, taLeftJustify);
  std::vector<Str> MaskItems;
  // An empty mask list still yields one empty mask, and an empty mask matches every name below.
  ForEachItem(Masks.View(), ';', [&](std::string_view M) {
    Str S(M);
    ClearIfReservedName(S);
    MaskItems.push_back(S);
  });
  Str Base = Folder;
  if (!Base.Empty() && Base.View().back() != '\\' && Base.View().back() != '/') Base += "\\";
  // The scan of ScanFiles (one folder, attribute mask 0x80A7, an entry
  // without attributes counting as 0x8000) with the find record at hand,
  // which holds the size and time the list shows.
  TShellInfoCache Shell;
  WIN32_FIND_DATAA Fd;
  // An empty folder is not searched, because a bare "*.*" would list the process's current
  // directory.
  HANDLE F = Folder.Empty() ? INVALID_HANDLE_VALUE : FindFirstFileA((Base + "*.*").c_str(), &Fd);
  if (F != INVALID_HANDLE_VALUE) {
    Str Attr, TimeText;
    do {
      const uint32_t A = Fd.dwFileAttributes ? Fd.dwFileAttributes : 0x8000;
      const std::string_view N(Fd.cFileName);
      // An entry with only the archive bit (0x20) passes the mask, one with only the directory bit
      // (0x10) does not. The continue jumps to the loop's condition, so FindNextFileA still runs.
      if (!(A & 0x80A7) || N == "." || N == "..") continue;
      const Str Name(N);
      bool Match = false;
      for (const Str& M : MaskItems)
        if (M.Empty() || MatchesMask(Name, 0, -1, M, 2) > 0) {
          Match = true;
          break;
        }
      if (!Match) continue;
      // The high half is widened before the shift; a file with high part 1 and low part 0 is
      // 4294967296 bytes long.
      const int64_t Size = (static_cast<int64_t>(Fd.nFileSizeHigh) << 32) | Fd.nFileSizeLow;
      // The row is added before the item takes its index, as Data is the last position in FRows.
      FRows.push_back({Size, TimeValue(Fd.ftLastWriteTime)});
      TListItem* Item = ListView->Add();
      Item->Caption = Name;
      Item->Data = static_cast<intptr_t>(FRows.size() - 1);
      Str Type;
      int32_t Icon = -1;
      Shell.Get(Name, A == 0x8000 ? FILE_ATTRIBUTE_NORMAL : A, Icon, Type);
      Item->ImageIndex = Icon;
      FILETIME Local;
      FileTimeToLocalFileTime(&Fd.ftLastWriteTime, &Local);
      FileTimeToText(Local, TimeText);
      FileAttrLetters(A, Attr);
      // The order must match columns 1 to 4, since OnCompare picks sub-items by column number.
      Item->SubItems = {Str(std::to_string(Size).c_str()), Type, TimeText, Attr};
    } while (FindNextFileA(F, &Fd));
    FindClose(F);
  }
  ListView->EndUpdate();
  EndWaitCursor();
  // The former selection went with the old items, so SelectedPaths is rebuilt at once.
  UpdateSelectedPaths();
}

Str TGridFileList::FullPathOf(TListItem* Item) const {
  Str Path;
  if (Item) CombinePath(Folder, Item->Caption, 0, Path);
  return Path;
}

void TGridFileList::SelectionChangedLater() {
  // A click changes two items and "select all" thousands: collect them and
  // answer once.
  if (FSelectionPending) return;
  // With a window, the first change posts one message and later ones find the flag set until
  // WndProc has handled it. Without a window nothing can be posted, so the change is answered
  // directly.
  if (HWND H = Handle()) {
    FSelectionPending = true;
    PostMessageA(H, CM_FILESELECTION, 0, 0);
    return;
  }
  UpdateSelectedPaths();
  FieldChanged(this, 0);
}

// Joins the full paths with "|", a character Windows does not allow in file names, so the text can
// be split again without doubt.
void TGridFileList::UpdateSelectedPaths() {
  std::string Out;
  for (int32_t I = 0; I < ListView->Count(); ++I) {
    TListItem* Item = ListView->Item(I);
    if (!Item->Selected()) continue;
    if (!Out.empty()) Out += '|';
    Out += FullPathOf(Item).View();
  }
  SelectedPaths = Str(std::string_view(Out));
}

void TGridFileList::WndProc(TMessage& M) {
  if (M.Msg == CM_FILESELECTION) {
    // The flag is cleared before the report, so a selection change made during FieldChanged posts
    // a new message and is not lost.
    FSelectionPending = false;
    UpdateSelectedPaths();
    FieldChanged(this, 0);
    return;
  }
  TPanel::WndProc(M);
}

// ---- Notes ----

uint32_t ReplaceFileWithText(const Str& Path, const Str& Text) {
  // The text goes to a new file in the same folder and replaces the target only once it is
  // completely written, so a failed write leaves the old content alone. The result is 0 or a
  // Windows error code.
  const Str Temp = Path + ".~new";
  const int32_t W = WriteStrToFile(Temp, Text, fmWrite | fmOpenAlways);
  if (W != 0) {
    DeleteFileA(Temp.c_str());
    // A negative result is no Windows error code and is reported as ERROR_OPEN_FAILED.
    return W < 0 ? ERROR_OPEN_FAILED : static_cast<uint32_t>(W);
  }
  if (!MoveFileExA(Temp.c_str(), Path.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    // Read before DeleteFileA, which may overwrite the last error.
    const uint32_t E = GetLastError();
    DeleteFileA(Temp.c_str());
    // A zero here would look like success to the caller, so it is turned into an error.
    return E ? E : ERROR_WRITE_FAULT;
  }
  return 0;
}

TGrid_NotesEdit::TGrid_NotesEdit(TComponent* AOwner) : TPanel(AOwner) {
  SetVisible(false);
  if (auto* W = dynamic_cast<TWinControl*>(AOwner)) SetParent(W);
  SetBounds(-1000, -1000, 200, 100);
  SetColor(clWhite);
  SetFlatPanel(this);
  ShowCaption = false;
  SetCaption(Str());

  BarPanel = new TGrid_PanelToolBar(this);
  BarPanel->FrameEdges = 130;
  BarPanel->SetAlign(alTop);
  ToolBar = BarPanel->ToolBar;
  ToolBar->Images = ControlServices.EditorBarEnabledList;
  ToolBar->DisabledImages = ControlServices.EditorBarDisabledList;
  LoadButton = ToolBar->AddButton(0, Str("Load from file"), [this](TObject*) { LoadFromFile(); });
  SaveButton = ToolBar->AddButton(1, Str("Save to file"), [this](TObject*) { SaveToFile(); });
  ToolBar->AddSeparator();
  FontButton = ToolBar->AddButton(2, Str("Choose font"), [this](TObject*) { ChooseFont(); });
  SaveButton->SetEnabled(false);
  FitToolBarWidth(ToolBar);

  InnerPanel = new TPanel(this);
  InnerPanel->SetParent(this);
  InnerPanel->SetColor(clWhite);
  SetFlatPanel(InnerPanel);
  InnerPanel->ShowCaption = false;
  InnerPanel->SetAlign(alClient);
  Memo = CreateFlatMemo(InnerPanel);
  // The memo fills the inner panel except for a margin of 4 at the left.
  InnerPanel->OnResize = [this](TObject*) {
    if (!Memo) return;
    RECT R = InnerPanel->ClientRect();
    R.left = 4;
    Memo->SetBoundsRect(R);
  };
  Memo->OnChange = [this](TObject*) { NotesChanged(); };
  // Notes as long as a project file holds them; what is typed or pasted
  // beyond is not taken, and the user told.
  Memo->SetMaxLength(EntryLimit(Str("NOTES")));
  Memo->OnMaxText = [](TObject*) {
    MsgWarning(Str("Notes"), Str("The notes take at most ") +
                                 ByteCountText(EntryLimit(Str("NOTES"))) +
                                 " (what a project file holds): the rest was not taken.");
  };
  Memo->SetVisible(true);
  LoadFontFromKey(Memo->Font(), Str("Info"), MakeVisualKey(Str("ProjectNotes")), 2, Str());
}

Str TGrid_NotesEdit::GetNotes() {
  return Memo->Text();
}

void TGrid_NotesEdit::SetNotes(const Str& Text) {
  Memo->SetText(Text);
  // Saving is offered only while there is text; NotesChanged applies the same rule as the user
  // types.
  SaveButton->SetEnabled(!Text.Empty());
}

void TGrid_NotesEdit::NotesChanged() {
  SaveButton->SetEnabled(!Memo->Text().Empty());
  FieldChanged(this, 0);
}

void TGrid_NotesEdit::LoadFromFile() {
  // The dialog handles messages while it is open, so the editor may be gone when it returns.
  TWeak<TGrid_NotesEdit> Self(this);
  Str Name;
  OpenFileDialog(Str("Import notes"), Str(), Str(FileFilter), Str(), Name);
  if (!Self || Name.Empty()) return;
  // Notes longer than a project file holds are refused before they are
  // read (also a file too large to be read at all); the notes stay.
  const int32_t Limit = EntryLimit(Str("NOTES"));
  auto Refuse = [&](int64_t Size) {
    MsgError(Str("Import notes"), Str("The file was not imported: its notes would take ") +
                                      OverLimitText(Size, Limit) + " a project file holds:|n" +
                                      QuoteMessageArg(Name));
  };
  // Starts at 0, so if the size cannot be found the test below passes and ReadWholeFile decides
  // whether the file is readable.
  uint64_t FileSize = 0;
  GetFileSize64(Name, FileSize);
  if (FileSize > uint64_t(Limit)) {
    Refuse(int64_t(FileSize));
    return;
  }
  void* Data = nullptr;
  int32_t Size = 0;
  if (!ReadWholeFile(Name, Data, Size, fmReadShared)) {
    // The notes stay as they are.
    MsgError(Str("Import notes"), Str("The file cannot be read:|n") + QuoteMessageArg(Name));
    return;
  }
  if (Size > Limit) { // grown since
    if (Data) MemFree(Data);
    Refuse(Size);
    return;
  }
  // The text is built before the buffer is released, and the buffer must be released on this path
  // as on the one above.
  const Str Text(std::string_view(static_cast<const char*>(Data), static_cast<size_t>(Size)));
  if (Data) MemFree(Data);
  if (Self) SetNotes(Text);
}

void TGrid_NotesEdit::SaveToFile() {
  TWeak<TGrid_NotesEdit> Self(this);
  Str Name;
  AskSaveFileName(Str("Save notes"), Str(FileFilter), Str(".txt"), Name, nullptr, false, Str());
  if (!Self || Name.Empty()) return;
  if (ReplaceFileWithText(Name, GetNotes()) != 0)
    MsgError(Str("Save notes"), Str("The notes could not be saved; the file was left as it "
                                    "was:|n") +
                                    QuoteMessageArg(Name));
}

void TGrid_NotesEdit::ChooseFont() {
  TWeak<TGrid_NotesEdit> Self(this);
  // Uses the same section, key and last argument as the font loading in the constructor, so the
  // chosen font is the one found at the next start.
  ChooseVisualFont(Str("Info"), Str("ProjectNotes"), Str(), 2);
  if (Self)
    LoadFontFromKey(Memo->Font(), Str("Info"), MakeVisualKey(Str("ProjectNotes")), 2, Str());
}

void RegisterListBoxClasses() {
  // The notes are a program variable (the binding's key variable itself),
  // saved with the project.
  RegisterGridLoadRoutine(TGridLoadRoutine::LoadNotesVariable, [](void* C, TCellKeyBinding& B) {
    // The engine passes the control as an untyped pointer, so it is first cast to TControl and
    // then checked; a control of another class is ignored. A binding without a variable shows
    // empty notes.
    if (auto* N = dynamic_cast<TGrid_NotesEdit*>(static_cast<TControl*>(C)))
      N->SetNotes(B.KeyRef.Var ? *B.KeyRef.Var : Str());
  });
  RegisterGridStoreRoutine(TGridStoreRoutine::StoreNotesVariable,
                           [](void* C, TCellKeyBinding& B, int32_t) {
                             auto* N = dynamic_cast<TGrid_NotesEdit*>(static_cast<TControl*>(C));
                             // Without a variable there is nowhere to store, and the project is
                             // not marked modified. Otherwise the notes are written straight into
                             // the bound variable, which must therefore be a writable Str.
                             if (!N || !B.KeyRef.Var) return;
                             *const_cast<Str*>(B.KeyRef.Var) = N->GetNotes();
                             MarkProjectModified();
                           });
  RegisterGridControlClass(TGridControlKind::TGrid_NotesEdit,
                           [](TComponent* O) -> TControl* { return new TGrid_NotesEdit(O); });
}
