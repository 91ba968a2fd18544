/*
 * Builds the dialog-text, destination, working-folder, alias and old-names parts of a property
 * panel and moves their values between controls and the selected table rows. Groups are set up
 * first, queued in FPlaced if their property applies, and handed to the grid by AttachPlacedRows,
 * which empties the queue. Loading runs with LoadLock raised, and user edits mark a numbered
 * property as changed. The store steps ask WantStore for that number before they write. Dialog
 * texts share one INI-style column, so storing them rewrites part of each selected row's text.
 */
#include "ui/panels/UZUD_181_Properties_Strings.h"

#include <algorithm>
#include <string_view>

#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/vcl/TreeNT.h"

const char* const DialogStringsColumn = "@FLD@Strings";
const char* const SecondDialogSection = "DLG_DOWNLOADINTRO";

// When set, this hook replaces DefaultPanelInputCheck completely, including its error message, so
// a replacement must report a refusal itself.
std::function<bool(const Str& Text, const Str& Label)> PanelInputCheck;

namespace {

// Text colour that shows the selected rows disagree; the dialog controls go back to 0 when they
// agree.
constexpr TColor MixedGrey = 0x808080;

Str CodeAt(int32_t Index) {
  Str Code;
  GetLanguageCodeAt(Index, Code);
  return Code;
}

// Reads without a scan of its own: walks the selection and stops at the
// first difference.
template <class F> bool SelectedRowsDiffer(TMainStream_Info& Table, int32_t View, F&& Value) {
  // Each value is compared with the one before it, which is enough to prove that all are equal.
  // First keeps the opening row from being compared with the blank Last, so one row or no row at
  // all gives false.
  bool First = true, Differs = false;
  Str Last;
  auto Visit = [&](int32_t Row) {
    if (Differs) return;
    Str V = Value(Row);
    if (!First && !(V.View() == Last.View())) Differs = true;
    Last = V;
    First = false;
  };
  // For the edit table the selection is ignored and every row of the stream counts. The loop still
  // runs to its end after a difference, but Visit then returns without reading a value.
  if (&Table == &EditTable) {
    for (int32_t R = 0; Table.Stream && R < Table.Stream->RowCount(); ++R) Visit(R);
    return Differs;
  }
  const TRangeSet& Set = Table.Views[View].SelDataRows.Ranges;
  const int32_t N = RangeSetCount(Set);
  for (int32_t I = 0; I < N && !Differs; ++I) {
    const TRangeItem* Range = GetRangeItem(Set, I);
    // Last is inclusive. The 64-bit counter can step past 2147483647 without overflow, so a range
    // ending there still finishes.
    for (int64_t R = Range->First; R <= Range->Last && !Differs; ++R) Visit(int32_t(R));
  }
  return Differs;
}

// The cast matters where char is signed: a byte such as 0xE9 would otherwise be negative and count
// as a control character. Tabs and line breaks do count, so a text with several lines is refused.
bool HasControlChars(const Str& Text) {
  for (char C : Text.View())
    if (static_cast<unsigned char>(C) < 32) return true;
  return false;
}

} // namespace

// The label picks the rules. Control characters are refused under every label, a blank text only
// for "file source" and "output name", and the characters barred from Windows file names only for
// "output name". With the label "alias property" a blank therefore passes.
bool DefaultPanelInputCheck(const Str& Text, const Str& Label) {
  const std::string_view L = Label.View();
  const bool MustHave = L == "file source" || L == "output name";
  bool Ok = !(MustHave && Text.Empty()) && !HasControlChars(Text);
  if (Ok && L == "output name")
    for (char C : Text.View())
      if (std::string_view("\\/:*?\"<>|").find(C) != std::string_view::npos) Ok = false;
  if (!Ok) MsgError(Str("Error!"), Str("The ") + Label + Str(" is not valid!"));
  return Ok;
}

namespace {
bool CheckInput(const Str& Text, const char* Label) {
  return PanelInputCheck ? PanelInputCheck(Text, Str(Label))
                         : DefaultPanelInputCheck(Text, Str(Label));
}
} // namespace

// Resets the group to exactly one row, so controls and leading cells must be set afterwards.
// Group.Rows and each row's Cells point into this same object, so a plain copy would still refer
// to the arrays of the first.
void TSingleRowGroup::Init(const char* Caption, int32_t Height, bool Stretch) {
  // The look of the panels' grids: a light yellow caption, white rows
  // with a silver line under each.
  Group.Caption = Str(Caption);
  Group.CaptionMarginX = 2;
  Group.CaptionFormat = 0x100;
  Group.Color = 0xDEFFFF;
  Group.RowCount = 0;
  Group.Rows = Rows;
  for (TControl*& C : Leadings) C = nullptr;
  for (TControl*& C : Controls) C = nullptr;
  AddRow("", Height, Stretch);
}

// Every row owns two neighbouring cells even while it uses one: row 0 has cells 0 and 1, row 2 has
// cells 4 and 5. That leaves room for AddLeadingCell. Once MaxRows is reached the call does
// nothing.
void TSingleRowGroup::AddRow(const char* Caption, int32_t Height, bool Stretch) {
  if (Group.RowCount >= MaxRows) return;
  TInObj& C = Cells[2 * Group.RowCount];
  C = TInObj();
  C.Layout = Stretch ? 0x102 : 0x2;
  C.Top = 1;
  C.Left = 1;
  C.WidthAdjust = -2;
  TObjsRow& R = Rows[Group.RowCount];
  R.Cells = &Cells[2 * Group.RowCount];
  R.CellCount = 1;
  R.Caption = Str(Caption);
  R.CaptionFormat = 0x100;
  R.Color = 0xFFFFFF;
  R.BottomLineColor = 0xC0C0C0;
  R.Height = Height;
  R.MinHeight = Height;
  ++Group.RowCount;
}

// Works on the row added last, so call it before the next AddRow. A row that already has two cells
// is left alone.
void TSingleRowGroup::AddLeadingCell(TControl* Control) {
  const int32_t R = Group.RowCount - 1;
  if (R < 0 || Rows[R].CellCount != 1) return;
  // The leading control's cell first, then the row's own (stretched).
  Leadings[R] = Control;
  TInObj* C = &Cells[2 * R];
  // The editor's cell has to be copied to the second place before the first is reset, or its
  // layout and stretching would be lost.
  C[1] = C[0];
  C[0] = TInObj();
  C[0].Layout = 0x2;
  C[0].Top = 1;
  Rows[R].CellCount = 2;
}

// ---- Placed row groups ----

void TPropertiesPanel_ITEM_STRINGS::AddPlacedGroup(int32_t N, TSingleRowGroup& Group,
                                                   int32_t HelpNumber) {
  // Its controls are placed when the rows are attached, if it is shown.
  AddRowGroupIf(N, &Group.Group, HelpNumber);
  // AttachPlacedRows pairs FPlaced with the grid model's groups by position, so this list must
  // keep the same order and the same members as the groups added to the rows builder.
  if (Applicable.Contains(N)) FPlaced.push_back(&Group);
}

// A help number of 0 leaves the controls with the help contexts they already have.
void TPropertiesPanel_ITEM_STRINGS::SetGroupHelp(TSingleRowGroup& Group, int32_t HelpNumber) {
  if (!HelpNumber) return;
  for (TControl* C : Group.Controls)
    if (C) C->HelpContext = HelpNumber;
  for (TControl* C : Group.Leadings)
    if (C) C->HelpContext = HelpNumber;
}

// Same pairing as AddPlacedGroup, for a group that serves several properties: one applicable
// property in the set is enough to show it.
void TPropertiesPanel_ITEM_STRINGS::AddPlacedGroupIfAny(const TPropertySet& Set,
                                                        TSingleRowGroup& Group,
                                                        int32_t HelpNumber) {
  AddRowGroupIfAny(Set, &Group.Group, HelpNumber);
  if (Set.Meets(Applicable)) FPlaced.push_back(&Group);
}

void TPropertiesPanel_ITEM_STRINGS::AddPlacedRows(std::initializer_list<TPlacedRow> Rows) {
  for (const TPlacedRow& Row : Rows) {
    TSingleRowGroup& G = *Row.Group;
    // Init comes first because it clears the control slots and creates the row that AddLeadingCell
    // then extends.
    G.Init(Row.Caption, Row.Height, Row.Stretch);
    G.Controls[0] = Row.Control;
    if (Row.Leading) G.AddLeadingCell(Row.Leading);
    AddPlacedGroup(Row.Property, G, Row.HelpNumber);
  }
}

namespace {

// Appends the raw bytes of a value. Pointers go in as addresses, so the resulting key means
// something only within the running process.
template <class T> void AddBytes(std::string& S, const T& V) {
  S.append(reinterpret_cast<const char*>(&V), sizeof V);
}
// The length goes before the characters so that neighbouring texts cannot run together: "ab" then
// "c" gives a different key from "a" then "bc".
void AddText(std::string& S, const Str& T) {
  AddBytes(S, T.Length());
  S.append(T.c_str(), T.Length());
}

// No row of the model has a caption, and no group a button of its own
// that would sit in the row-caption column.
bool NoRowCaptions(const TObjsRows& Rows) {
  for (int32_t K = 0; K < std::min(Rows.GroupCount, GridMaxGroups); ++K) {
    const TObjsRowGroup* G = Rows.Groups[K];
    if (!G) continue;
    // Any nonzero group flag counts as something that needs the caption column, so that column
    // then stays.
    if (G->Flags) return false;
    for (int32_t R = 0; R < G->RowCount; ++R)
      if (G->Rows && !G->Rows[R].Caption.Empty()) return false;
  }
  return true;
}

// Everything of the placed groups that the grid's rows are built from.
std::string PlacedRowsKey(const TObjsRows& Rows, const std::vector<TSingleRowGroup*>& Placed) {
  // The key identifies controls by address and leaves out what they contain, so editing a value
  // does not force a rebuild, while a new height, caption or control does. A row property that
  // affects the layout must be added here too, or a change in it would go unnoticed.
  std::string S;
  for (int32_t W : Rows.ColWidths) AddBytes(S, W);
  AddBytes(S, Rows.GroupCount);
  for (int32_t K = 0; K < std::min(Rows.GroupCount, GridMaxGroups); ++K)
    AddBytes(S, Rows.Groups[K]);
  for (const TSingleRowGroup* P : Placed) {
    const TObjsRowGroup& G = P->Group;
    AddBytes(S, P);
    for (const TControl* C : P->Leadings) AddBytes(S, C);
    for (const TControl* C : P->Controls) AddBytes(S, C);
    AddText(S, G.Caption);
    for (int32_t V : {G.Flags, G.TabIndex, G.CaptionMarginX, G.CaptionMarginY, G.CaptionFormat,
                      G.CaptionColor, G.RowCount, G.TabLimit, G.Color, G.LinkIndex})
      AddBytes(S, V);
    for (int32_t R = 0; R < std::min(G.RowCount, TSingleRowGroup::MaxRows); ++R) {
      const TObjsRow& Row = P->Rows[R];
      AddText(S, Row.Caption);
      for (int32_t V : {Row.Flags, Row.CaptionFormat, Row.CellCount, Row.Height, Row.MinHeight,
                        Row.MaxHeight, Row.Color, Row.BottomLineColor, Row.TabKey})
        AddBytes(S, V);
      for (int32_t C = 0; C < std::min(Row.CellCount, 2); ++C) {
        const TInObj& Cell = Row.Cells[C];
        for (int32_t V : {int32_t(Cell.Layout), int32_t(Cell.Top), int32_t(Cell.Left),
                          int32_t(Cell.WidthAdjust)})
          AddBytes(S, V);
      }
    }
  }
  return S;
}

} // namespace

void TPropertiesPanel_ITEM_STRINGS::PlaceOptionListGroup(int32_t Page, const char* Title,
                                                         std::initializer_list<TOptionRow> Rows) {
  auto ListH = [](TListBox* L) { return L ? L->Height() : 0; };
  // InstallGroups and InstallModeGrids are indexed by the same page, so each page keeps its own
  // group object and the rows of one do not overwrite another's.
  TSingleRowGroup& Group = InstallGroups[Page];
  BeginRowsDefault(InstallModeGrids[Page]);
  int32_t I = 0;
  for (const TOptionRow& Row : Rows) {
    // Init has already made the first row, with a blank caption, so only its caption is filled in
    // here; later rows come from AddRow. The two additional options thus give Rows[0] "Shared
    // items:" and Rows[1] "Other:".
    if (I == 0) {
      Group.Init(Title, ListH(Row.List));
      Group.Rows[0].Caption = Str(Row.Caption);
    } else {
      Group.AddRow(Row.Caption, ListH(Row.List));
    }
    // AddRow silently drops rows beyond MaxRows, and this test keeps the control index within the
    // same limit.
    if (I < TSingleRowGroup::MaxRows) Group.Controls[I] = Row.List;
    ++I;
  }
  // Queued under property 0, so the group is placed only if Applicable contains 0.
  AddPlacedGroup(0, Group, 0);
  AttachPlacedRows();
}

void TPropertiesPanel_ITEM_STRINGS::PlaceExistenceOptions() {
  PlaceOptionListGroup(0, "Main options", {{"", OptionLists[olExistence]}});
}

void TPropertiesPanel_ITEM_STRINGS::PlaceAdditionalOptions(int32_t Page) {
  PlaceOptionListGroup(
      Page, "Additional options",
      {{"Shared items:", OptionLists[olShared]}, {"Other:", OptionLists[olExtra]}});
}

int32_t TPropertiesPanel_ITEM_STRINGS::AttachPlacedRows() {
  // The main tab's grid shows with the panel, and the panel's height is
  // measured on its window. A grid on another tab gets its window when the
  // tab first shows and lays its rows out then (see InitPropertyGrid).
  if (RowsGrid && RowsGrid == ValueGrid) RowsGrid->HandleNeeded();
  TGrid_Info* Info = RowsGrid ? GridInfoOf(RowsGrid) : nullptr;
  for (TSingleRowGroup* P : FPlaced) SetGroupHelp(*P, GroupHelpNumber(&P->Group));
  // Rows without captions of their own leave the row-caption column
  // empty: the group captions stand beside the editors instead.
  if (NoRowCaptions(RowsBuilder)) RowsBuilder.ColWidths[1] = -1;
  // Rows as the grid already has them, with their controls still in it,
  // are not built again: a rebuild moves and repaints every control.
  std::string Key = PlacedRowsKey(RowsBuilder, FPlaced);
  // Each grid has its own remembered key, so attaching rows to one grid does not disturb the
  // comparison for another.
  auto Last = std::find_if(FAttachedFrom.begin(), FAttachedFrom.end(),
                           [&](const auto& E) { return E.first == RowsGrid; });
  if (Info && Info->Model && Last != FAttachedFrom.end() && Last->second == Key) {
    // An equal key is not enough: a control may have been moved to another parent since the last
    // attach, and then the rows must be built again to bring it back.
    bool InPlace = true;
    for (const TSingleRowGroup* P : FPlaced) {
      for (const TControl* C : P->Controls)
        if (C && C->Parent() != RowsGrid) InPlace = false;
      for (const TControl* C : P->Leadings)
        if (C && C->Parent() != RowsGrid) InPlace = false;
    }
    if (InPlace) {
      // This path skips AttachRows, so it has to empty the queue and set the main page height
      // itself. Groups left in the queue would be paired with the wrong rows next time.
      FPlaced.clear();
      if (RowsGrid == ValueGrid) MainPageHeight = Info->RowsHeight;
      return Info->RowsHeight;
    }
  }
  const int32_t H = AttachRows();
  // Read only after AttachRows, so that the controls go into the model the grid holds now and not
  // one it held before.
  TObjsRows* Model = Info ? Info->Model : nullptr;
  // Adding an entry can move the vector's storage, so the iterator is taken again from the end.
  if (Last == FAttachedFrom.end()) {
    FAttachedFrom.emplace_back(RowsGrid, std::string());
    Last = FAttachedFrom.end() - 1;
  }
  // Without a model the record is left blank. A real key holds at least the group count, so a
  // blank one cannot match and the next call builds the rows.
  Last->second = Model ? std::move(Key) : std::string();
  if (Model) {
    for (size_t K = 0; K < FPlaced.size() && int32_t(K) < Model->GroupCount; ++K) {
      TObjsRowGroup* G = Model->Groups[K];
      if (!G) continue;
      TSingleRowGroup& Own = *FPlaced[K];
      if (!G->Rows) continue;
      for (int32_t R = 0; R < G->RowCount && R < TSingleRowGroup::MaxRows; ++R) {
        TInObj* Cells = G->Rows[R].Cells;
        if (!Cells) continue;
        // Own0 is the cell index of the row's own control: 1 when a leading control takes cell 0,
        // otherwise 0.
        int32_t Own0 = 0;
        if (Own.Leadings[R] && G->Rows[R].CellCount == 2) {
          PlaceControl(Own.Leadings[R], Cells, 0);
          Own0 = 1;
        }
        if (TControl* C = Own.Controls[R]) PlaceControl(C, Cells, Own0);
      }
    }
    LayoutGridColumns(RowsGrid);
    ShowGridControls(Model);
  }
  FPlaced.clear();
  return H;
}

// ---- Dialog texts ----

TPropertiesPanel_ITEM_STRINGS::TPropertiesPanel_ITEM_STRINGS(TComponent* AOwner)
    : TPropertiesPanel_ITEM(AOwner) {}

// Can be called repeatedly; the memo is made once and stays hidden until a row shows it.
void TPropertiesPanel_ITEM_STRINGS::CreateDialogTextMemo() {
  if (DialogTextMemo) return;
  DialogTextMemo = new TMemo_BuffLng(DialogsPanel ? static_cast<TWinControl*>(DialogsPanel) : this);
  DialogTextMemo->SetVisible(false);
  if (ControlServices.PanelPopupMenu)
    DialogTextMemo->SetPopupMenu(ControlServices.PanelPopupMenu("PUMemo"));
  DialogTextMemo->ChangeEvent = [this](TObject*) {
    ClearMixedMark(DialogTextMemo);
    MarkChanged(61);
  };
}

// The checkbox and the memo both mark property 62, so an edit of either leads to
// StoreSecondDialogStep. The memo alone tells whether the pair exists, which is why both are
// created together.
void TPropertiesPanel_ITEM_STRINGS::CreateSecondDialogControls() {
  if (SecondDialogMemo) return;
  TWinControl* Host = DialogsPanel ? static_cast<TWinControl*>(DialogsPanel) : this;
  WindowModeCheck = new TGrid_CheckBox(Host);
  WindowModeCheck->SetParent(Host);
  WindowModeCheck->SetVisible(false);
  WindowModeCheck->OnClick = ChangeMarker(WindowModeCheck, 62);
  SecondDialogMemo = new TMemo_BuffLng(Host);
  SecondDialogMemo->SetVisible(false);
  SecondDialogMemo->ChangeEvent = [this](TObject*) {
    ClearMixedMark(SecondDialogMemo);
    MarkChanged(62);
  };
  SecondDialogKey = Str(SecondDialogSection);
}

Str TPropertiesPanel_ITEM_STRINGS::ReadDialogTextIn(const Str& Section, const Str& Key, int32_t Row,
                                                    const Str& Language) {
  // A negative row means there is no current row and reads as a blank text.
  if (!Table || !Table->Stream || Row < 0) return Str();
  const Str Strings = Table->Stream->GetStringByName(Str(DialogStringsColumn), Row);
  return ReadIniLangKey(Strings, Section, Key, Language);
}

bool TPropertiesPanel_ITEM_STRINGS::DialogTextsDifferIn(const Str& Section, const Str& Key,
                                                        const Str& Language) {
  if (!SeveralSelected || !Table || !Table->Stream) return false;
  return SelectedRowsDiffer(
      *Table, View, [&](int32_t Row) { return ReadDialogTextIn(Section, Key, Row, Language); });
}

void TPropertiesPanel_ITEM_STRINGS::ShowDialogLanguage(TMemo_BuffLng* Memo, const Str& Section,
                                                       const Str& Key) {
  if (!Memo || !DialogsTabs) return;
  // LoadLock is a counter, not a flag, so a load may run inside another one and the lock ends only
  // with the outermost.
  ++LoadLock;
  Memo->SetLanguageIndex(DialogsTabs->TabIndex() < 0 ? 0 : DialogsTabs->TabIndex());
  // A language the user edited is settled; the others show whether the
  // rows agree in it.
  const Str Code = CodeAt(DialogsTabs->TabIndex());
  const bool Grey = !WasChanged(Memo, Code) && DialogTextsDifferIn(Section, Key, Code);
  Memo->Font().SetColor(Grey ? MixedGrey : 0);
  --LoadLock;
}

void TPropertiesPanel_ITEM_STRINGS::LoadDialogMemo(TMemo_BuffLng* Memo, const Str& Section,
                                                   const Str& Key) {
  if (!Memo || !DialogsTabs) return;
  ++LoadLock;
  ClearTexts(Memo);
  const int32_t Count = DialogsTabs->Tabs().Count();
  for (int32_t I = 0; I < Count; ++I) {
    const Str Code = CodeAt(I);
    ::SetText(Memo, Code, ReadDialogTextIn(Section, Key, CurrentRow, Code));
  }
  // Has to follow the fill, so that loaded texts do not count as edits, and precede
  // ShowDialogLanguage, which never greys a language marked as changed.
  ClearChangedLanguages(Memo);
  --LoadLock;
  ShowDialogLanguage(Memo, Section, Key);
}

void TPropertiesPanel_ITEM_STRINGS::LoadDialogText() {
  if (Applicable.Contains(61)) LoadDialogMemo(DialogTextMemo, FirstDialogKey, Str("Text"));
}

void TPropertiesPanel_ITEM_STRINGS::LoadSecondDialogText() {
  if (!Applicable.Contains(62)) return;
  LoadDialogMemo(SecondDialogMemo, SecondDialogKey, Str("Text"));
  LoadWindowModeCheck(WindowModeCheck, SecondDialogKey);
}

void TPropertiesPanel_ITEM_STRINGS::Tab2Changed() {
  // The buffers keep every language: a switch shows the new language and
  // keeps the edits of the one left.
  if (Applicable.Contains(61)) ShowDialogLanguage(DialogTextMemo, FirstDialogKey, Str("Text"));
  if (Applicable.Contains(62)) ShowDialogLanguage(SecondDialogMemo, SecondDialogKey, Str("Text"));
}

// Reads, updates and writes each selected row separately, so whatever Update leaves alone keeps
// that row's own value. Nothing is written if the table lacks the column.
void TPropertiesPanel_ITEM_STRINGS::RewriteDialogStrings(
    const std::function<void(Str& Strings)>& Update) {
  if (!Table || !Table->Stream) return;
  TMFldStream* S = Table->Stream.get();
  const int32_t Field = S->FieldIndexByName(Str(DialogStringsColumn));
  if (Field < 0) return;
  EachSelectedRow(*Table, View, [&](int32_t Row) {
    Str Strings = S->GetString(Field, Row);
    Update(Strings);
    S->SetString(Field, Row, Strings);
  });
}

bool TPropertiesPanel_ITEM_STRINGS::StoreDialogMemo(TMemo_BuffLng* Memo, const Str& Section,
                                                    const Str& Key) {
  if (!Memo || !DialogsTabs) return true;
  const int32_t Count = DialogsTabs->Tabs().Count();
  RewriteDialogStrings([&](Str& Strings) {
    for (int32_t I = 0; I < Count; ++I) {
      const Str Code = CodeAt(I);
      // Only edited languages are written. If the rows differ in two languages and the user edits
      // one, the rows become equal in that one and keep their differences in the other.
      if (WasChanged(Memo, Code))
        WriteIniLangKeyEncoded(Strings, Section, Key, ::GetText(Memo, Code), Code);
    }
  });
  ClearChangedLanguages(Memo);
  return true;
}

// The section's Form value is itself an INI text, and WNDMODE is a number inside it. A missing row
// or key gives 0.
int32_t TPropertiesPanel_ITEM_STRINGS::WindowModeFlag(const Str& Section, int32_t Row) {
  if (!Table || !Table->Stream || Row < 0) return 0;
  const Str Strings = Table->Stream->GetStringByName(Str(DialogStringsColumn), Row);
  const Str Form = ReadVisualKey(Strings, Section, Str("Form"), Str());
  return ReadIniTopKeyInt(Form, Str("WNDMODE"), 0);
}

void TPropertiesPanel_ITEM_STRINGS::LoadWindowModeCheck(TGrid_CheckBox* Check, const Str& Section) {
  if (!Check) return;
  ++LoadLock;
  // The box is the inverse of bit 0: mode 0 or 4 shows as checked, mode 1 or 5 as unchecked. A row
  // without WNDMODE therefore shows as checked.
  Check->SetChecked((WindowModeFlag(Section, CurrentRow) & 1) == 0);
  // Grey when the rows' window flags differ.
  const bool Grey = SeveralSelected && Table && SelectedRowsDiffer(*Table, View, [&](int32_t Row) {
                      return Str(std::to_string(WindowModeFlag(Section, Row)).c_str());
                    });
  Check->Font().SetColor(Grey ? MixedGrey : 0);
  --LoadLock;
}

bool TPropertiesPanel_ITEM_STRINGS::StoreWindowMode(const Str& Section, bool Checked) {
  RewriteDialogStrings([&](Str& Strings) {
    Str Form = ReadVisualKey(Strings, Section, Str("Form"), Str());
    int32_t Mode = ReadIniTopKeyInt(Form, Str("WNDMODE"), 0);
    // Only bit 0 changes and the others stay as each row has them: checking turns 5 into 4,
    // unchecking turns 4 into 5.
    Mode = Checked ? (Mode & ~1) : (Mode | 1);
    WriteIniTopKeyInt(Form, Str("WNDMODE"), Mode);
    WriteVisualKeyNeutral(Strings, Section, Str("Form"), Form);
  });
  return true;
}

void TPropertiesPanel_ITEM_STRINGS::StoreDialogTextStep() {
  if (!WantStore({61})) return;
  EndStoreChecked(StoreDialogMemo(DialogTextMemo, FirstDialogKey, Str("Text")));
}

void TPropertiesPanel_ITEM_STRINGS::StoreSecondDialogStep() {
  if (!WantStore({62})) return;
  bool Ok = StoreDialogMemo(SecondDialogMemo, SecondDialogKey, Str("Text"));
  // StoreWindowMode stands to the left of && so that it runs even if the memo's store failed.
  if (WindowModeCheck) Ok = StoreWindowMode(SecondDialogKey, WindowModeCheck->Checked()) && Ok;
  EndStoreChecked(Ok);
}

// The leading :: calls the free function of the same name; without it the name would resolve to
// this member.
bool TPropertiesPanel_ITEM_STRINGS::StoreLanguageTexts(TControl* Control, TTabControl* Tabs,
                                                       int32_t Slot) {
  if (!Table) return true;
  return ::StoreLanguageTexts(Control, Tabs, *Table, View, Slot);
}

// ---- Destination, working folder, alias, old names ----

TPropertiesPanel_ITEM_ITEM::TPropertiesPanel_ITEM_ITEM(TComponent* AOwner)
    : TPropertiesPanel_ITEM_STRINGS(AOwner) {}

TPropertiesPanel_ITEM_ITEM::~TPropertiesPanel_ITEM_ITEM() = default;

void TPropertiesPanel_ITEM_ITEM::CreateControls() {
  TPropertiesPanel_ITEM_STRINGS::CreateControls();
  TreeSlot = TDestinationTreeSlot();
  TreeSlot.Definition = CreateTreeDefinitionTable();
  TWinControl* FolderPage = NotebookPage("Folder");
  FolderPanel = new TPanel(FolderPage);
  FolderPanel->SetParent(FolderPage);
  FolderPanel->SetAlign(alClient);
  FolderPanel->ShowCaption = false;
  FolderPanel->SetColor(clWhite);
  if (Embedded) {
    FolderPanel->SetBevelOuter(bvNone);
    FolderPanel->SetBorderStyle(bsSingle);
    FolderPanel->SetBorderWidth(2);
  } else {
    FolderPanel->SetBevelOuter(bvLowered);
  }
  DestinationTree = new TTreeNT(FolderPanel);
  DestinationTree->SetParent(FolderPanel);
  DestinationTree->SetAlign(alClient);
  DestinationTree->SetBorderStyle(Floating ? bsSingle : bsNone);
  DestinationTree->SetItemHeight(ScaleByScreenFactor(16));
  DestinationTree->HelpContext = 502;
  TreeSlot.Tree = DestinationTree;
  TreeSlot.Changed = [this] {
    // Rebuilding the tree or selecting a node from code also changes the selection, and the lock
    // keeps that from counting as a user's edit.
    if (LoadLock || ControlServices.MainLoadLock) return;
    ClearMixedMark(DestinationTree);
    MarkChanged(11);
  };
  DestinationTree->OnChange = [this](TObject*, TTreeNTNode*) {
    if (TreeSlot.Changed) TreeSlot.Changed();
  };

  TWinControl* Special = SpecialPanel ? static_cast<TWinControl*>(SpecialPanel) : this;
  AliasEdit = CreateFlatEdit(Special);
  AliasEdit->SetVisible(false);
  AliasEdit->OnChange = ChangeMarker(AliasEdit, 5);
  OldNamesMemo = CreateFlatMemoVScroll(Special);
  OldNamesMemo->SetVisible(false);
  if (ControlServices.PanelPopupMenu)
    OldNamesMemo->SetPopupMenu(ControlServices.PanelPopupMenu("PUMemo_VarsFileRef"));
  OldNamesMemo->OnChange = ChangeMarker(OldNamesMemo, 6);
  WorkingFolderEdit = CreateFlatEdit(MainPagePanel ? MainPagePanel : this);
  // The user cannot type here, so new text comes from code. The handler below still marks property
  // 12, except while values are being loaded.
  WorkingFolderEdit->SetReadOnly(true);
  WorkingFolderEdit->SetVisible(false);
  WorkingFolderEdit->OnChange = [this](TObject*) {
    if (LoadLock || ControlServices.MainLoadLock) return;
    ClearMixedMark(WorkingFolderEdit);
    MarkChanged(12);
  };
}

void TPropertiesPanel_ITEM_ITEM::FillLists() {
  TPropertiesPanel_ITEM_STRINGS::FillLists();
  // Sets the height again on each fill, so that it follows the current screen factor.
  if (DestinationTree) DestinationTree->SetItemHeight(ScaleByScreenFactor(16));
}

void TPropertiesPanel_ITEM_ITEM::BindFolderTreeTo(TMainStream_Info* Folders) {
  if (!DestinationTree || !Folders) return;
  // The lock spans both steps, and the root folders are captioned second because the rebuild makes
  // the nodes that carry the captions.
  ++LoadLock;
  if (ControlServices.RebuildFoldersTree)
    ControlServices.RebuildFoldersTree(DestinationTree, Folders, &TreeSlot, false,
                                       Str("PUTreeView"), Str());
  if (!RootFolderCaption.Empty() && ControlServices.CaptionRelativeRootFolders)
    ControlServices.CaptionRelativeRootFolders(DestinationTree, RootFolderCaption);
  --LoadLock;
}

void TPropertiesPanel_ITEM_ITEM::SelectDestination(const Str& Key) {
  // The tree is filled on first need: with no definition rows or no nodes there would be nothing
  // to find the key in. DestinationTree is used unchecked, so CreateControls must have run.
  if (!TreeSlot.Definition || TreeSlot.Definition->RowCount() == 0 ||
      !DestinationTree->Items()->Count())
    BindFolderTree();
  ++LoadLock;
  if (ControlServices.SelectFolderNodeByKey) ControlServices.SelectFolderNodeByKey(Key, &TreeSlot);
  --LoadLock;
}

// Gives a blank key if the service is not installed.
Str TPropertiesPanel_ITEM_ITEM::SelectedDestination() {
  Str Key;
  if (ControlServices.GetSelectedFolderKey)
    ControlServices.GetSelectedFolderKey(DestinationTree, Key);
  return Key;
}

void TPropertiesPanel_ITEM_ITEM::LoadDestination() {
  if (Applicable.Contains(11)) SelectDestination(ReadString(Str("@FLD@FileDir")));
}

void TPropertiesPanel_ITEM_ITEM::LoadWorkingFolder() {
  if (!WorkingFolderEdit) return;
  ++LoadLock;
  Str Folder = ReadString(Str("@FLD@WrkDir"));
  // Trailing separators are dropped one at a time, so "C:\App\\" shows as "C:\App" and a lone "\"
  // becomes blank. The row keeps its stored value until the folder is stored.
  while (!Folder.Empty() && (Folder.View().back() == '\\' || Folder.View().back() == '/'))
    Folder = Str(std::string(Folder.View().substr(0, Folder.Length() - 1)).c_str());
  WorkingFolderEdit->SetText(Folder);
  WorkingFolderEdit->Font().SetColor(MixedColour(Str("@FLD@WrkDir")));
  --LoadLock;
}

// The numbers 4, 5 and 6 are property numbers; 5 and 6 must match those used by the change markers
// and WantStore. InstallOrderControl is read for its height, so it must exist by now.
void TPropertiesPanel_ITEM_ITEM::AddOrderAliasOldNamesGroups() {
  AddPlacedRows(
      {{4, &OrderGroup, "Installation order", InstallOrderControl->Height(), InstallOrderControl},
       {5, &AliasGroup, "Alias", 18, AliasEdit},
       {6, &OldNamesGroup, "Old names", 48, OldNamesMemo}});
}

void TPropertiesPanel_ITEM_ITEM::LoadAlias() {
  ++LoadLock;
  LoadEdit(AliasEdit, Str("@FLD@Alias"));
  --LoadLock;
}

void TPropertiesPanel_ITEM_ITEM::LoadOldNames() {
  ++LoadLock;
  LoadMemo(OldNamesMemo, Str("@FLD@OldNames"));
  --LoadLock;
}

// Every refusal ends with EndStoreChecked(false) before anything is written. Only spaces are
// trimmed, so "  A1 " is stored as "A1", while a tab at either end stays and the default check
// refuses it.
void TPropertiesPanel_ITEM_ITEM::StoreAlias() {
  if (!WantStore({5}) || !AliasEdit || !Table) return;
  std::string T(AliasEdit->Text().View());
  while (!T.empty() && T.front() == ' ') T.erase(T.begin());
  while (!T.empty() && T.back() == ' ') T.pop_back();
  const Str Alias(T.c_str());
  if (!CheckInput(Alias, "alias property")) {
    EndStoreChecked(false);
    return;
  }
  // A blank alias skips the question, so any number of items may go without one.
  if (!Alias.Empty() && ValueUsedOutsideSelection(*Table, View, Str("@FLD@Alias"), Alias)) {
    const Str Msg = Str("The alias '") + Alias +
                    Str("' is already present!|nYou should enter a unique name or left it "
                        "blank.|n|nYou can duplicate aliases definitions only with|nduplicated "
                        "items.|nDo you really want to duplicate the alias?");
    if (!MsgAskYesNoDefNo(Str("Warning"), Msg)) {
      EndStoreChecked(false);
      return;
    }
  }
  EndStoreChecked(StoreString(Str("@FLD@Alias"), Alias));
}

void TPropertiesPanel_ITEM_ITEM::StoreOldNames() {
  if (!WantStore({6}) || !OldNamesMemo) return;
  EndStoreChecked(StoreString(Str("@FLD@OldNames"), OldNamesMemo->Text()));
}

// The caller names the column to write, whereas LoadDestination reads "@FLD@FileDir".
void TPropertiesPanel_ITEM_ITEM::StoreDestination(const Str& Column) {
  if (!WantStore({11}) || !Table) return;
  const bool Ok = StoreString(Column, SelectedDestination());
  // Sent only after a successful store, so whoever reacts to it reads the new destination.
  if (Ok && Table->Stream) Table->Stream->NotifyEx(46, -1, -1, 0);
  EndStoreChecked(Ok);
}

void TPropertiesPanel_ITEM_ITEM::PrepareRowMoreButton(TGrid_BitBtn_Panel_More_PopUp* B,
                                                      TWinControl* Parent, const char* Menu) {
  B->SetParent(Parent);
  B->SetVisible(false);
  // The kinds look their menus up by name; the panels' own menus (and a
  // test's) come through the services.
  if (!B->Menu.Get() && Menu && ControlServices.PanelPopupMenu)
    B->Menu = ControlServices.PanelPopupMenu(Menu);
}

TGrid_BitBtn_Panel_More_PopUp*
TPropertiesPanel_ITEM_ITEM::CreateWorkingFolderButton(TWinControl* Parent, const char* Menu) {
  // The name is compared by its characters, not by its address. Unlike PrepareRowMoreButton, this
  // method needs a Menu that is not null, because a string_view cannot be built from a null
  // pointer.
  TGrid_BitBtn_Panel_More_PopUp* B =
      std::string_view(Menu) == "PU_Props_WrkDir_Links"
          ? CreateRowMoreButton<TGrid_Btn_MP_Link_WorkingDir>(Parent, Menu)
          : CreateRowMoreButton<TGrid_Btn_MP_Exec_WorkingDir>(Parent, Menu);
  WorkingFolderControl = B;
  return B;
}

// Both edits must already exist, since they are used here without a check.
void TPropertiesPanel_ITEM_ITEM::PrepareArgumentEdits() {
  SetFlatEditLook(ArgumentsEdit);
  SetFlatEditLook(LinkedVariableEdit);
  ArgumentsEdit->OnChange = ChangeMarker(ArgumentsEdit, 13);
  LinkedVariableEdit->OnChange = ChangeMarker(LinkedVariableEdit, 30);
}

// Stores the text as shown, so separators dropped by LoadWorkingFolder are then gone from the
// selected rows too.
void TPropertiesPanel_ITEM_ITEM::StoreWorkingFolder() {
  if (!WantStore({12}) || !WorkingFolderEdit) return;
  EndStoreChecked(StoreString(Str("@FLD@WrkDir"), WorkingFolderEdit->Text()));
}
