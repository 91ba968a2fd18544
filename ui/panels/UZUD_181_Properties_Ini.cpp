/*
 * Shows and stores the properties of INI entries, alone or for several selected rows at once.
 * LoadValues places the rows and fills them from the current row, greying what the selected rows
 * disagree on; StoreValues writes back the properties that were changed. The value data is held
 * per language in one memo, so a tab switch normally changes just the language shown. The write
 * mode is a set of bits in one integer column, shown as a tick list whose item order has to match
 * IniWriteModeBits. LoadLock is raised around loads so that they do not count as edits.
 */
#include "ui/panels/UZUD_181_Properties_Ini.h"

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/vcl/Menus.h"

const int32_t IniWriteModeBits[3] = {0x100, 0x10, 0x40};

namespace {

constexpr TColor MixedGrey = 0x808080;
constexpr int32_t ValueDataSlot = 3;

// A tick box before the text; grey when the rows disagree on the item.
void DrawCheckItem(TListBox* L, int32_t Index, const RECT& Rect) {
  HDC DC = L->Canvas().Handle;
  if (!DC || Index < 0 || Index >= L->Items().Count()) return;
  // A flagged item is one the selected rows disagree on; box, tick and text are then all drawn in
  // grey.
  const bool Mixed = !IsListItemUnflagged(L, Index);
  const COLORREF Ink = Mixed ? MixedGrey : 0;
  HBRUSH Back = CreateSolidBrush(0xFFFFFF);
  FillRect(DC, &Rect, Back);
  DeleteObject(Back);
  // A box of 10 by 10 pixels. For an item at left 0 and top 14 it spans 3 to 13 across and 16 to
  // 26 down; the text starts at 18, five pixels to the right of it.
  const RECT G{Rect.left + 3, Rect.top + 2, Rect.left + 13, Rect.top + 12};
  HPEN Pen = CreatePen(PS_SOLID, 1, Ink);
  HGDIOBJ OldPen = SelectObject(DC, Pen);
  HGDIOBJ OldBrush = SelectObject(DC, GetStockObject(WHITE_BRUSH));
  Rectangle(DC, G.left, G.top, G.right, G.bottom);
  if (L->Selected(Index)) {
    MoveToEx(DC, G.left + 2, G.top + 4, nullptr);
    LineTo(DC, G.left + 4, G.top + 7);
    LineTo(DC, G.left + 8, G.top + 1);
  }
  // The old pen and brush go back before the delete, because GDI must not be asked to delete a pen
  // that is still selected. The white brush is a stock object and is not deleted.
  SelectObject(DC, OldPen);
  SelectObject(DC, OldBrush);
  DeleteObject(Pen);
  const HGDIOBJ OldFont = SelectObject(DC, L->Font().Handle());
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, Ink);
  RECT T = Rect;
  T.left += 18;
  const Str Text = L->Items()[Index];
  DrawTextA(DC, Text.c_str(), -1, &T, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SelectObject(DC, OldFont);
}

} // namespace

bool DefaultLanguageChanging() {
  return ControlServices.DefaultLanguageChangeCount > 0;
}

// Compares each selected row's text with that of the first one and stops at the first difference:
// A, A, B gives true at the third row. It returns false without reading when one row is selected
// or the table is the shared edit table.
bool LinkedTextsDiffer(TPropertiesPanel* Panel, int32_t Slot, const Str& Language) {
  if (!Panel || !Panel->SeveralSelected || !Panel->Table || Panel->Table == &EditTable)
    return false;
  TMainStream_Info& T = *Panel->Table;
  bool First = true;
  Str Seen;
  const TRangeSet& Set = T.Views[Panel->View].SelDataRows.Ranges;
  const int32_t N = RangeSetCount(Set);
  for (int32_t I = 0; I < N; ++I) {
    const TRangeItem* Range = GetRangeItem(Set, I);
    // Ranges include their last row. The 64-bit counter lets the loop end even if Last is the
    // largest 32-bit number.
    for (int64_t R = Range->First; R <= Range->Last; ++R) {
      Str Text;
      GetRowLinkedText(T, Slot, int32_t(R), Text, Language);
      if (First) {
        Seen = Text;
        First = false;
      } else if (!(Text == Seen)) {
        return true;
      }
    }
  }
  return false;
}

TPropertiesPanel_FILEINI::TPropertiesPanel_FILEINI(TComponent* AOwner)
    : TPropertiesPanel_ITEM_ITEM(AOwner) {}

void TPropertiesPanel_FILEINI::FillOptionLists(TWinControl*) {
  // These counts give the lists their first height; FillOptionList sets it again from the number
  // of items really filled in.
  CreateExistenceAndAdditionalPages(2, 1, 2);
}

void TPropertiesPanel_FILEINI::CreateControls() {
  TPropertiesPanel_ITEM_ITEM::CreateControls();
  TWinControl* Main = MainPagePanel ? static_cast<TWinControl*>(MainPagePanel) : this;
  TPopupMenu* Vars =
      ControlServices.PanelPopupMenu ? ControlServices.PanelPopupMenu("PUEditVars") : nullptr;

  FileButtonPanel = CreateSwatchPanel(Main);
  FileButtonPanel->SetBounds(0, 0, 14, 14);
  FileButtonPanel->SetVisible(false);
  FileButton = CreateMoreButton(FileButtonPanel, Str("Select file"));
  FileButton->OnClick = [this](TObject* S) { FileButtonClick(S); };

  FileEdit = CreateFlatEdit(Main);
  FileEdit->SetVisible(false);
  FileEdit->SetPopupMenu(Vars);
  FileEdit->OnChange = ChangeMarker(FileEdit, 7);
  SectionEdit = CreateFlatEdit(Main);
  SectionEdit->SetVisible(false);
  SectionEdit->SetPopupMenu(Vars);
  SectionEdit->OnChange = ChangeMarker(SectionEdit, 32);
  // Binds the shared generic edit to the value name column. LoadGenericEditA and StoreGenericEditA
  // work on whatever column this key names, under property 17.
  GenericKeyA = Str("@FLD@INIValName");
  CreateGenericEditA()->SetVisible(false);
  GenericEditA->SetPopupMenu(Vars);

  ValueDataMemo = new TMemo_BuffLng(Main);
  ValueDataMemo->SetVisible(false);
  ValueDataMemo->SetPopupMenu(Vars);
  ValueDataMemo->ChangeEvent = [this](TObject*) {
    ClearMixedMark(ValueDataMemo);
    MarkChanged(20);
  };

  WriteModePanel = CreateWhitePanel(Main, 161, 45);
  // Three items of 14 pixels, starting at 2, end at 44 and so fit into the panel's height of 45.
  WriteModeList = CreateBitList(WriteModePanel, 40);
  WriteModeList->SetBounds(1, 2, 161, 45);
  WriteModeList->OnDrawItem = [this](TObject*, int32_t I, const RECT& R, UINT) {
    DrawCheckItem(WriteModeList, I, R);
  };
}

void TPropertiesPanel_FILEINI::FillLists() {
  TPropertiesPanel_ITEM_ITEM::FillLists();
  // The tab captions must equal the notebook's page names, because InstallModeTabChange finds the
  // page by the caption of the current tab.
  InstallModeTabs->Tabs().Clear();
  for (const char* Name : {"Main options", "Additional options"}) InstallModeTabs->Tabs().Add(Name);
  InstallModeTabs->SetTabIndex(0);
  InstallModeTabChange(InstallModeTabs);
  FillOptionList(OptionLists[olExistence], Str(ExistenceOptionsOther));
  FillOptionList(OptionLists[olShared], Str(SharedOptionsRegIni));
  FillOptionList(OptionLists[olExtra], Str(ExtraOptionsIni));
  WriteModeList->Items().Clear();
  for (const char* Name :
       {"Just append the new line", "Case sensitive names", "Replace last occurrence"})
    WriteModeList->Items().Add(Name);
}

void TPropertiesPanel_FILEINI::FileButtonClick(TObject*) {
  TPopupMenu* M = ControlServices.PanelPopupMenu
                      ? ControlServices.PanelPopupMenu("Pu_Props_Ini_FileName")
                      : FindPopupMenu(Str("Pu_Props_Ini_FileName"));
  if (M) PopupButtonMenu(FileButton, FileEdit, M, false);
}

void TPropertiesPanel_FILEINI::PrepareSelection() {
  DropFolderWhenFiltered();
  if (Embedded && !SeveralSelected) Applicable.Exclude(14);
  // A caption the caller gave (a modal form's) is kept.
  if (WindowCaption.Empty()) WindowCaption = Str("Ini file entry properties");
  ShowMainTab({7, 17, 20, 32});
}

void TPropertiesPanel_FILEINI::ApplyColors() {
  TPropertiesPanel_ITEM_ITEM::ApplyColors();
  for (int32_t I = 0; I < 2; ++I)
    if (InstallModeGrids[I] && InstallModeGridInfo[I].Model) RefreshGridRows(InstallModeGrids[I]);
}

void TPropertiesPanel_FILEINI::LoadValues() {
  const int32_t EditH = 18;
  BeginRows(ValueGrid);
  RowsBuilder.ColWidths[0] = 120;
  AddPlacedRows({{7, &FileGroup, "File name", EditH, FileEdit, 0, true, FileButtonPanel},
                 {32, &SectionGroup, "Section", EditH, SectionEdit},
                 {17, &ValueNameGroup, "Value name", EditH, GenericEditA},
                 {20, &ValueDataGroup, "Value data", 60, ValueDataMemo},
                 {40, &WriteModeGroup, "Write mode", WriteModePanel->Height() + 2, WriteModePanel,
                  0, false}});
  AttachPlacedRows();

  BeginRows(SpecialGrid);
  AddOrderAliasOldNamesGroups();
  AttachPlacedRows();

  PlaceExistenceOptions();
  PlaceAdditionalOptions(1);
  InstallModeTabs->Invalidate();
  InstallModePadding->Invalidate();

  LoadInstallMode();
  LoadGroups();
  LoadDestination();
  LoadConditions();
  LoadInstallOrder();
  // The edits report changes through their OnChange, so they are filled under the lock.
  // LoadValueData and LoadWriteMode raise it themselves.
  ++LoadLock;
  if (Applicable.Contains(7)) LoadEdit(FileEdit, Str("@FLD@FileIn"));
  if (Applicable.Contains(32)) LoadEdit(SectionEdit, Str("@FLD@INISec"));
  if (Applicable.Contains(17)) LoadGenericEditA();
  --LoadLock;
  LoadValueData();
  LoadWriteMode();
  if (Applicable.Contains(5)) LoadAlias();
  if (Applicable.Contains(6)) LoadOldNames();
  LanguageTabs->SetVisible(Applicable.Contains(20));
  DialogsTabs->SetVisible(Applicable.Meets({57, 58, 59, 60, 61, 62}));
}

void TPropertiesPanel_FILEINI::LoadValueData() {
  if (!Applicable.Contains(20) || !Table || CurrentRow < 0) return;
  ++LoadLock;
  LoadLanguageTexts(ValueDataMemo, LanguageTabs, *Table, CurrentRow, ValueDataSlot);
  // The grey mark applies to the language shown: rows may agree in one language and differ in
  // another, so LanguageTabChanged works it out again.
  ValueDataMemo->Font().SetColor(
      LinkedTextsDiffer(this, ValueDataSlot, TabLanguage(LanguageTabs)) ? MixedGrey : 0);
  --LoadLock;
}

void TPropertiesPanel_FILEINI::LanguageTabChanged() {
  if (!Applicable.Contains(20) || !ValueDataMemo || !Table) return;
  // While the default language changes, the texts held by the memo are read again from the table
  // before the language is switched.
  if (DefaultLanguageChanging()) {
    LoadValueData();
    RefreshGridRows(ValueGrid);
  }
  ++LoadLock;
  ValueDataMemo->SetLanguageIndex(LanguageTabs->TabIndex());
  ValueDataMemo->Font().SetColor(
      LinkedTextsDiffer(this, ValueDataSlot, TabLanguage(LanguageTabs)) ? MixedGrey : 0);
  --LoadLock;
}

void TPropertiesPanel_FILEINI::LoadWriteMode() {
  if (!Applicable.Contains(40)) return;
  ++LoadLock;
  LoadBitList(WriteModeList, Str("@FLD@INIWModeI"), IniWriteModeBits, 3);
  --LoadLock;
}

// Each row keeps the bits whose items are still mixed. If a row holds 0x150, the first item is
// settled as off, the second as on and the third is mixed, Mask is 0x110 and the row becomes 0x40
// | 0x10 = 0x50.
void TPropertiesPanel_FILEINI::StoreWriteMode() {
  if (!WantStore({40}) || !Table || !Table->Stream) return;
  int32_t Value, Mask;
  ReadBitList(WriteModeList, IniWriteModeBits, 3, Value, Mask);
  TMFldStream* S = Table->Stream.get();
  const int32_t F = S->FieldIndexByName(Str("@FLD@INIWModeI"));
  if (F >= 0)
    EachSelectedRow(*Table, View, [&](int32_t Row) {
      S->SetInteger(F, Row, (S->GetInteger(F, Row) & ~Mask) | (Value & Mask));
    });
  // A missing column is no failure here: nothing is written and the change still ends as stored.
  EndStoreChecked(true);
}

void TPropertiesPanel_FILEINI::StoreValues() {
  StoreInstallOrder();
  StoreGroups();
  StoreInstallMode();
  StoreConditions();
  StoreAlias();
  StoreOldNames();
  if (WantStore({7})) EndStoreChecked(StoreString(Str("@FLD@FileIn"), FileEdit->Text()));
  if (WantStore({32})) EndStoreChecked(StoreString(Str("@FLD@INISec"), SectionEdit->Text()));
  StoreGenericEditA();
  if (WantStore({20}))
    EndStoreChecked(StoreLanguageTexts(ValueDataMemo, LanguageTabs, ValueDataSlot));
  StoreWriteMode();
}

bool ShowNewIniEntryDialog(TWinControl* Host, TMainStream_Info* Table, int32_t Row,
                           const Str& Caption, uint32_t Flags, const TPropertySet& Options) {
  (void)Row; // the edit table holds the one new entry
  // Without a table the shared edit table is used; row 0 is its one entry.
  return ShowIniEntryProperties(Host, Table ? Table : &EditTable, 0, Caption, Flags, Options);
}

void RegisterIniPanelKinds() {
  if (!PanelKindClass(105)) RegisterPanelKind(105, CreatePanelOf<TPropertiesPanel_FILEINI>);
}
