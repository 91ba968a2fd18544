/*
 * Builds the property panels that edit one variable record, from a plain value to a downloaded
 * file. The common panel creates the shared editors, lays them out in four grids through placing
 * hooks, fills them through loading hooks and writes them back in separate steps; the kinds
 * override these hooks. A property number links the parts: it decides whether an editor is loaded
 * and which step stores its edit. PrepareSelection has to run before LoadValues, because it reads
 * the state by which some placing hooks choose their rows. The last functions map page numbers to
 * panel classes and register them.
 */
#include "ui/panels/UZUD_181_Properties_Vars.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "project/utils/UZUD_181_Utils_enums_tables.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_PathFields.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_PropertiesForm.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/Spin.h"
#include "ui/vcl/TreeNT.h"

// The caption of the dialog node chosen last, shared by all panels with a dialog tree.
// BuildDialogTree looks it up in each new tree, so the choice carries over to another record or
// kind; a tree without that caption starts on its first row.
Str UrlSelectedNodeCaption("Captions");

// The order is fixed: UrlTreeDefinition takes indexes into this array, and PlaceKindEditors has
// its cases 0 to 4 in the same order, from the captions to the bad version. A new record needs a
// case there as well.
const char* const UrlTreeRecords[5] = {
    "Captions;;$00000000;$00000000;;;;;;;0;0;0;0;;;;;0;0;;;;;;;",
    "Introduction;;$00000000;$00000001;;;;;;;0;0;0;0;;;;;0;0;;;;;;;",
    "Progress;;$00000000;$00000002;;;;;;;0;0;0;0;;;;;1;0;;;;;;;",
    "Download failed;;$00000000;$00000003;;;;;;;0;0;0;0;;;;;2;0;;;;;;;",
    "Bad version;;$00000000;$00000004;;;;;;;0;0;0;0;;;;;2;0;;;;;;;",
};

namespace {

// These texts are data as well as display: storing writes the chosen one into the row and passes
// it to ResTypeFromText, and loading finds it again with IndexOf. A changed spelling would no
// longer match the rows stored before.
const char* const ResourceTypeNames[] = {
    "STRING (ASCII)", "STRING",  "BITMAP",     "ICON",         "ANIICON",
    "ICON GROUP",     "CURSOR",  "ANICURSOR",  "CURSOR GROUP", "MENU",
    "DIALOG",         "VERSION", "FONT",       "ACCELERATOR",  "RCDATA",
    "PLUGPLAY",       "VXD",     "DLGINCLUDE", "FONTDIR",      "MESSAGETABLE"};

// Makes an owning copy, so the result stays valid after the Str it came from is gone.
std::string S(const Str& V) {
  return std::string(V.View());
}

// Whether a variable of that name exists anywhere in the project.
int32_t LookUpVariable(const Str& Name) {
  // An installed service answers instead of the search below. CheckVariableName tests just the
  // sign of the result, so a service has to give a negative number for an unknown name.
  if (ControlServices.FindVariable) return ControlServices.FindVariable(Name);
  // Base counts the rows of the tables already passed, which makes the result a position across
  // all tables. With tables of 3 and 5 rows, a match in row 1 of the second gives 3 + 1 = 4.
  int32_t Base = 0;
  for (TMainStream_Info& T : UserVariablesPool.Tables) {
    if (!T.Stream) continue;
    const int32_t F = T.Stream->FieldIndexByName(Str("Name"));
    // A table without a Name column is not searched, but its rows still count in Base, so the
    // positions in later tables stay right.
    if (F >= 0)
      for (int32_t R = 0; R < T.Stream->RowCount(); ++R)
        if (SameName(T.Stream->GetString(F, R), Name)) return Base + R;
    Base += T.Stream->RowCount();
  }
  return -1;
}

// A "..." button of a row's first cell, hidden until its row is placed.
template <class T> TControl* MakeMoreButton(TWinControl* Parent) {
  // The parent given to the constructor is set again as the visual parent; the button is hidden at
  // once, because a kind places it later as the leading cell of a row.
  auto* B = new T(Parent);
  B->SetParent(Parent);
  B->SetVisible(false);
  return B;
}

// Gives null when the main program has not installed the service, so each caller tests the result
// before it attaches the menu.
TPopupMenu* Popup(const char* Name) {
  return ControlServices.PanelPopupMenu ? ControlServices.PanelPopupMenu(Name) : nullptr;
}

} // namespace

// ---- The conditional list text ----

std::vector<std::string> SplitConditionList(const Str& List) {
  // Cuts at each separator and keeps empty pieces. An empty text gives one empty item, and a text
  // that ends in a separator gives an empty last item, so the result has at least one element,
  // which the conditional panel relies on.
  std::vector<std::string> Items;
  const std::string T = S(List);
  size_t P = 0;
  for (;;) {
    const size_t Q = T.find(CondItemSeparator, P);
    Items.push_back(T.substr(P, Q == std::string::npos ? std::string::npos : Q - P));
    if (Q == std::string::npos) break;
    P = Q + 1;
  }
  return Items;
}

// The reverse of SplitConditionList: separators go between the items and not after the last. A
// list of one empty item gives an empty text, which splits back into one empty item.
Str JoinConditionList(const std::vector<std::string>& Items) {
  std::string T;
  for (size_t I = 0; I < Items.size(); ++I) {
    if (I) T += CondItemSeparator;
    T += Items[I];
  }
  return Str(T.c_str());
}

// Cuts at the first separator; a further one would stay in the value. Without a separator the
// whole item is the condition and the value is empty, so a newly added empty item gives two empty
// texts.
void SplitConditionItem(const std::string& Item, std::string& Condition, std::string& Value) {
  const size_t P = Item.find(CondValueSeparator);
  Condition = Item.substr(0, P);
  Value = P == std::string::npos ? std::string() : Item.substr(P + 1);
}

// Tells whether an edited text holds a character that the stored list uses for its structure.
// EditorChanged asks this before it builds an item, because the list format has no escape for
// them.
bool HasConditionDelimiters(const Str& Text) {
  const std::string_view V = Text.View();
  return V.find(CondItemSeparator) != std::string_view::npos ||
         V.find(CondValueSeparator) != std::string_view::npos;
}

// Joins the chosen records and ends each one, the last included, with the character 2. The numbers
// are used as indexes without a check and must be 0 to 4.
Str UrlTreeDefinition(std::initializer_list<int32_t> Nodes) {
  std::string T;
  for (int32_t N : Nodes) {
    T += UrlTreeRecords[N];
    T += '\x02';
  }
  return Str(T.c_str());
}

// ---- The common variable panel ----

TPropertiesPanel_VARIABLEITEM::TPropertiesPanel_VARIABLEITEM(TComponent* AOwner)
    : TPropertiesPanel_ITEM_STRINGS(AOwner) {}

// The parent of the editors on the main page: the page's own panel, or this panel itself when
// there is none.
TWinControl* TPropertiesPanel_VARIABLEITEM::MainParent() {
  return MainPagePanel ? static_cast<TWinControl*>(MainPagePanel) : this;
}

// Creates a hidden edit whose changes are marked under property N; a placing hook later puts it
// into a row. N has to be the number its load and store steps use, or the edit would be marked
// under another step.
TEdit* TPropertiesPanel_VARIABLEITEM::MakeVarsEdit(TWinControl* Parent, int32_t N,
                                                   const char* Popup) {
  TEdit* E = CreateFlatEdit(Parent);
  E->SetVisible(false);
  // The parameter hides the helper function of the same name, so the helper is called with the
  // global qualifier.
  if (Popup)
    if (TPopupMenu* M = ::Popup(Popup)) E->SetPopupMenu(M);
  E->OnChange = ChangeMarker(E, N);
  return E;
}

// Creates a hidden memo that buffers one text per language. Its change handler clears the mark of
// differing values first and then marks property N as changed.
TMemo_BuffLng* TPropertiesPanel_VARIABLEITEM::MakeLanguageMemo(TWinControl* Parent, int32_t N,
                                                               const char* PopupName) {
  auto* M = new TMemo_BuffLng(Parent);
  M->SetVisible(false);
  if (TPopupMenu* P = Popup(PopupName)) M->SetPopupMenu(P);
  M->ChangeEvent = [this, M, N](TObject*) {
    ClearMixedMark(M);
    MarkChanged(N);
  };
  return M;
}

// The base class goes first, then each page's panel is tested, and an editor whose page has no
// panel is put on this panel instead. The numbers 7, 16, 31, 23, 10 and 22 return in the load and
// store steps below.
void TPropertiesPanel_VARIABLEITEM::CreateControls() {
  TPropertiesPanel_ITEM_STRINGS::CreateControls();
  TWinControl* Main = MainParent();
  NameEdit = MakeVarsEdit(Main, 7, nullptr);
  ValueMemo = MakeLanguageMemo(Main, 16, "PUMemo");
  DefaultMemo = MakeLanguageMemo(Main, 31, "PUMemo");
  DestinationEdit =
      MakeVarsEdit(SpecialPanel ? static_cast<TWinControl*>(SpecialPanel) : this, 23, nullptr);
  DisplayMemo =
      MakeLanguageMemo(DialogsPanel ? static_cast<TWinControl*>(DialogsPanel) : this, 10, "PUMemo");
  DescriptionMemo =
      CreateFlatMemoVScroll(AboutPanel ? static_cast<TWinControl*>(AboutPanel) : this);
  DescriptionMemo->SetVisible(false);
  DescriptionMemo->OnChange = ChangeMarker(DescriptionMemo, 22);
}

void TPropertiesPanel_VARIABLEITEM::PrepareSelection() {
  // A caption given with the show (the modal forms) wins.
  if (WindowCaption.Empty()) WindowCaption = Str(KindCaption());
  ShowMainTab({7, 9, 16, 17, 18, 19, 21, 31, 32, 33, 34, 35, 45, 55});
}

// Placing hook of the main grid. The kinds call this version first and then add their own rows,
// which keeps the name in the top row.
void TPropertiesPanel_VARIABLEITEM::PlaceNameEditor() {
  NameGroup.Init("Variable name", 18);
  NameGroup.Controls[0] = NameEdit;
  AddPlacedGroup(7, NameGroup, 0);
}

// Placing hook of the special grid, filled with the destination.
void TPropertiesPanel_VARIABLEITEM::PlaceSecondEditor() {
  DestinationGroup.Init("Destination", 18);
  DestinationGroup.Controls[0] = DestinationEdit;
  AddPlacedGroup(23, DestinationGroup, 0);
}

// Placing hook of the dialogs grid. It adds nothing here, so a kind without dialog texts leaves
// that grid without rows of its own.
void TPropertiesPanel_VARIABLEITEM::PlaceKindEditors() {}

// Placing hook of the about grid: despite the method's name it places the description, while the
// variable's value belongs to PlaceNameEditor of the kinds.
void TPropertiesPanel_VARIABLEITEM::PlaceValueEditor() {
  DescriptionGroup.Init("Description", 60);
  DescriptionGroup.Controls[0] = DescriptionMemo;
  AddPlacedGroup(22, DescriptionGroup, 0);
}

// Lays out just the dialogs grid again, for a choice in the dialog tree that changes which editors
// belong there. It sets the same widths as LoadValues; a kind may replace them in
// PlaceKindEditors, as the URL kind does. It returns without effect until the grid and the panel's
// controls exist.
void TPropertiesPanel_VARIABLEITEM::LayoutValueGrid() {
  if (!DialogsGrid || !Created) return;
  BeginRows(DialogsGrid);
  RowsBuilder.ColWidths[0] = 110;
  RowsBuilder.ColWidths[1] = 10;
  PlaceKindEditors();
  AttachPlacedRows();
}

// First places the rows of all four grids and then loads the editors. RowsBuilder is shared, so
// each grid needs its own full sequence of BeginRows, placing and AttachPlacedRows before the next
// one begins.
void TPropertiesPanel_VARIABLEITEM::LoadValues() {
  // With several rows selected the name drops out of the applicable set, so LoadNameChange leaves
  // the name edit and CurrentName as they are.
  if (SeveralSelected) Applicable.Exclude(7);
  BeginRows(ValueGrid);
  RowsBuilder.ColWidths[0] = 100;
  RowsBuilder.ColWidths[1] = 10;
  PlaceNameEditor();
  AttachPlacedRows();
  BeginRows(SpecialGrid);
  RowsBuilder.ColWidths[1] = 10;
  PlaceSecondEditor();
  AttachPlacedRows();
  BeginRows(DialogsGrid);
  RowsBuilder.ColWidths[0] = 110;
  RowsBuilder.ColWidths[1] = 10;
  PlaceKindEditors();
  AttachPlacedRows();
  BeginRows(AboutGrid);
  RowsBuilder.ColWidths[1] = 10;
  PlaceValueEditor();
  AttachPlacedRows();
  for (TPropTabControl* T : {LanguageTabs, DialogsTabs})
    if (T) T->Invalidate();
  // The loading hooks run after the placing, and each one fills the editors of the page whose
  // placing hook it matches. A kind that adds rows to a placing hook overrides the matching
  // loading hook too.
  LoadNameChange();
  LoadSecondChange();
  LoadKindChange();
  LoadValueChange();
  ShowTab(Str("About"), Applicable.Contains(22));
  if (LanguageTabs) LanguageTabs->SetVisible(Applicable.Meets({10, 16, 31, 37}));
  if (DialogsTabs) DialogsTabs->SetVisible(Applicable.Meets({57, 58, 59, 60, 61, 62}));
}

// Fills one edit from a column if its property applies. LoadLock is a counter, so one load may run
// inside another; the handlers that test it take a text set meanwhile for a load and not for a
// user's edit.
void TPropertiesPanel_VARIABLEITEM::LoadTextEdit(int32_t N, TCustomEdit* Edit, const char* Column) {
  if (!Applicable.Contains(N) || !Edit) return;
  ++LoadLock;
  LoadEdit(Edit, Str(Column));
  --LoadLock;
}

// Gives the column name behind a language text slot, which the mixed colour functions need.
// Without a table the result is empty.
Str TPropertiesPanel_VARIABLEITEM::SlotTextField(int32_t Slot) const {
  Str Name;
  if (Table) GetSlotTextField(*Table, Slot, Name);
  return Name;
}

// Remembers the loaded name in CurrentName, against which CheckVariableName compares; without it
// an unchanged name would be found in the project and refused as a duplicate.
void TPropertiesPanel_VARIABLEITEM::LoadNameChange() {
  if (Applicable.Contains(7)) {
    LoadTextEdit(7, NameEdit, "Name");
    CurrentName = NameEdit->Text();
  }
  // The language texts are read from the table directly, so both a table and a current row are
  // needed; a row number of -1 leaves the memo as it was.
  if (Applicable.Contains(31) && Table && CurrentRow >= 0) {
    ++LoadLock;
    LoadLanguageTexts(DefaultMemo, LanguageTabs, *Table, CurrentRow, DefaultSlot);
    DefaultMemo->Font().SetColor(MixedColourLanguage(SlotTextField(DefaultSlot), LanguageTabs));
    --LoadLock;
  }
}

void TPropertiesPanel_VARIABLEITEM::LoadSecondChange() {
  LoadTextEdit(23, DestinationEdit, "Dst");
}

// Loads the displayed name from text slot 2 by the language tabs of the dialogs page, not those of
// the main page. StoreDisplayedName has to use the same slot and the same tabs.
void TPropertiesPanel_VARIABLEITEM::LoadKindChange() {
  if (Applicable.Contains(10) && Table && CurrentRow >= 0) {
    ++LoadLock;
    LoadLanguageTexts(DisplayMemo, DialogsTabs, *Table, CurrentRow, 2);
    --LoadLock;
  }
  LoadDialogText();
}

void TPropertiesPanel_VARIABLEITEM::LoadValueChange() {
  LoadTextEdit(22, DescriptionMemo, "Desc");
}

// Decides in this order: an empty name is refused, the record's own name passes, and any other
// passes when the lookup finds nothing. The comparison with CurrentName must precede the lookup,
// which would otherwise find the record itself.
bool TPropertiesPanel_VARIABLEITEM::CheckVariableName(const Str& Text) {
  if (Text.Empty()) {
    MsgWarning(Str("Warning"), Str("The variable name can't be null !"));
    return false;
  }
  if (SameName(Text, CurrentName)) return true;
  if (LookUpVariable(Text) < 0) return true;
  MsgWarning(Str("Warning"),
             Str("The specified variable name is already present|nin the variable list !"));
  return false;
}

// Stores the name if it was changed. A refused name ends the step with false, before anything is
// written to the row.
void TPropertiesPanel_VARIABLEITEM::StoreName() {
  if (!WantStore({7}) || !NameEdit) return;
  const Str Text = NameEdit->Text();
  if (!CheckVariableName(Text)) {
    EndStoreChecked(false);
    return;
  }
  // The accepted name becomes the current one, so storing it again does not run into itself in the
  // lookup.
  CurrentName = Text;
  EndStoreChecked(StoreString(Str("Name"), Text));
}

// The common store step of a single text: it does nothing unless property N wants storing, then
// writes the edit's text to the column and ends the step with the result. The kinds pass the same
// N and column as in their LoadTextEdit call.
void TPropertiesPanel_VARIABLEITEM::StoreTextStep(int32_t N, TCustomEdit* Edit,
                                                  const char* Column) {
  if (!WantStore({N}) || !Edit) return;
  EndStoreChecked(StoreString(Str(Column), Edit->Text()));
}

void TPropertiesPanel_VARIABLEITEM::StoreDestination() {
  StoreTextStep(23, DestinationEdit, "Dst");
}
void TPropertiesPanel_VARIABLEITEM::StoreDescription() {
  StoreTextStep(22, DescriptionMemo, "Desc");
}
// The counterpart of the default value's load in LoadNameChange, with the same tabs and
// DefaultSlot. The kinds without property 31 get past the first line without storing.
void TPropertiesPanel_VARIABLEITEM::StoreDefaultValue() {
  if (!WantStore({31})) return;
  EndStoreChecked(StoreLanguageTexts(DefaultMemo, LanguageTabs, DefaultSlot));
}
void TPropertiesPanel_VARIABLEITEM::StoreDisplayedName() {
  if (!WantStore({10})) return;
  EndStoreChecked(StoreLanguageTexts(DisplayMemo, DialogsTabs, 2));
}

// The name goes first in each kind's order too. The steps are independent: a refused name does not
// keep the later ones from running.
void TPropertiesPanel_VARIABLEITEM::StoreValues() {
  StoreName();
  StoreDescription();
  StoreDestination();
}

// Switches the two memos that follow the main page's language tabs, the value in slot 3 and the
// default value in DefaultSlot. The displayed name has its own tabs and is switched in
// Tab2Changed. Without a tab control the index is -1.
void TPropertiesPanel_VARIABLEITEM::LanguageTabChanged() {
  const int32_t Index = LanguageTabs ? LanguageTabs->TabIndex() : -1;
  struct {
    int32_t N;
    TMemo_BuffLng* Memo;
    int32_t Slot;
  } const Steps[] = {{16, ValueMemo, 3}, {31, DefaultMemo, DefaultSlot}};
  for (const auto& St : Steps) {
    if (!Applicable.Contains(St.N) || !St.Memo) continue;
    // While the default language changes, the project's texts moved under
    // the memo's buffers: take them again before switching.
    if (ControlServices.DefaultLanguageChangeCount > 0 && Table && CurrentRow >= 0) {
      ++LoadLock;
      LoadLanguageTexts(St.Memo, LanguageTabs, *Table, CurrentRow, St.Slot);
      --LoadLock;
      if (ValueGrid) RefreshGridRows(ValueGrid);
    }
    ++LoadLock;
    // Showing another language replaces the memo's text, so it happens under LoadLock, as a load
    // does.
    ShowLanguage(St.Memo, Index);
    --LoadLock;
    // The colour is taken anew after each switch, because the selected rows may agree in one
    // language and differ in another.
    St.Memo->Font().SetColor(MixedColourLanguage(SlotTextField(St.Slot), LanguageTabs));
  }
}

// The dialogs page has its own language tabs, so a change there moves the displayed name and
// leaves the value and default value memos alone.
void TPropertiesPanel_VARIABLEITEM::Tab2Changed() {
  TPropertiesPanel_ITEM_STRINGS::Tab2Changed();
  if (DisplayMemo && DialogsTabs) {
    ++LoadLock;
    ShowLanguage(DisplayMemo, DialogsTabs->TabIndex());
    --LoadLock;
  }
}

// ---- General and expression ----

void TPropertiesPanel_VAR_GENERAL::PlaceNameEditor() {
  // The common version places the name first. The value memo exists in the common panel already,
  // but its row is added here because not every kind shows it.
  TPropertiesPanel_VARIABLEITEM::PlaceNameEditor();
  KindGroups[0].Init("Value", 30);
  KindGroups[0].Controls[0] = ValueMemo;
  AddPlacedGroup(16, KindGroups[0], 0);
}

void TPropertiesPanel_VAR_GENERAL::LoadNameChange() {
  TPropertiesPanel_VARIABLEITEM::LoadNameChange();
  // The value is text slot 3; StoreValues and the common LanguageTabChanged use the same number,
  // and all three must agree.
  if (Applicable.Contains(16) && Table && CurrentRow >= 0) {
    ++LoadLock;
    LoadLanguageTexts(ValueMemo, LanguageTabs, *Table, CurrentRow, 3);
    --LoadLock;
  }
}

void TPropertiesPanel_VAR_GENERAL::StoreValues() {
  StoreName();
  // The value's step stands between the name and the description, and each step asks for its own
  // property, so an unchanged value is not written.
  if (WantStore({16})) EndStoreChecked(StoreLanguageTexts(ValueMemo, LanguageTabs, 3));
  StoreDescription();
  StoreDestination();
}

void TPropertiesPanel_VAR_EXPRESSION::CreateControls() {
  TPropertiesPanel_VARIABLEITEM::CreateControls();
  // Replaces the plain memo menu, set when the memo was created, with the one for expressions. If
  // that menu is not available, the plain one stays.
  if (TPopupMenu* M = Popup("PUEditVars_FunctionPlain")) ValueMemo->SetPopupMenu(M);
}

void TPropertiesPanel_VAR_EXPRESSION::PlaceNameEditor() {
  TPropertiesPanel_VARIABLEITEM::PlaceNameEditor();
  // The same memo and property 16 as the general kind, under another caption: the expression is
  // stored as the variable's value text.
  KindGroups[0].Init("Expression", 30);
  KindGroups[0].Controls[0] = ValueMemo;
  AddPlacedGroup(16, KindGroups[0], 0);
}

void TPropertiesPanel_VAR_EXPRESSION::LoadNameChange() {
  TPropertiesPanel_VARIABLEITEM::LoadNameChange();
  if (Applicable.Contains(16) && Table && CurrentRow >= 0) {
    ++LoadLock;
    LoadLanguageTexts(ValueMemo, LanguageTabs, *Table, CurrentRow, 3);
    --LoadLock;
  }
}

void TPropertiesPanel_VAR_EXPRESSION::StoreValues() {
  StoreName();
  if (WantStore({16})) EndStoreChecked(StoreLanguageTexts(ValueMemo, LanguageTabs, 3));
  StoreDestination();
  StoreDescription();
}

// ---- Conditional ----

void TPropertiesPanel_VAR_CONDITIONAL::CreateControls() {
  TPropertiesPanel_VARIABLEITEM::CreateControls();
  TWinControl* Main = MainParent();
  ToolBar = new TGrid_PanelToolBar(Main);
  ToolBar->SetParent(Main);
  ToolBar->SetBounds(0, 0, 130, 24);
  ToolBar->SetVisible(false);
  TToolBar_Bar* Bar = ToolBar->ToolBar;
  // The item bar's pictures: add 0, remove 2, then the two moves.
  AddButton = Bar->AddButton(0, Str("Add condition"), [this](TObject*) { AddCondition(); });
  RemoveButton =
      Bar->AddButton(2, Str("Remove condition"), [this](TObject*) { RemoveCondition(); });
  Bar->AddSeparator();
  DownButton = Bar->AddButton(4, Str("Move down"), [this](TObject*) { MoveCondition(1); });
  UpButton = Bar->AddButton(3, Str("Move up"), [this](TObject*) { MoveCondition(-1); });
  UseItemBarPictures();

  ItemTabs = new TPropTabControl(Main);
  ItemTabs->SetParent(Main);
  ItemTabs->SetBounds(0, 0, 130, 20);
  ItemTabs->SetTabHeight(19);
  ItemTabs->SetVisible(false);
  if (TPopupMenu* M = Popup("PUConditionsTabs")) ItemTabs->SetPopupMenu(M);
  // Changing the tab has nothing to save, because EditorChanged writes each edit into Items at
  // once. Busy keeps the handler quiet while Refresh rebuilds the tabs.
  ItemTabs->OnChange = [this](TObject*) {
    if (!Busy) ShowSelectedItem();
  };

  // One handler serves the condition tree and both memos; it tells the common condition apart by
  // the sender.
  TNotifyEvent Changed = [this](TObject* S) { EditorChanged(S); };
  // The tree control comes from a service; without it a plain edit takes its place. SetTreeText
  // and TreeText make the matching distinction, so the other methods need not know which one they
  // have.
  if (ControlServices.CreateConditionTree) {
    ConditionTree = ControlServices.CreateConditionTree(Main, 2, Changed);
  } else {
    TEdit* E = CreateFlatEdit(Main);
    E->OnChange = Changed;
    ConditionTree = E;
  }
  if (ConditionTree) ConditionTree->SetVisible(false);
  ItemValueMemo = CreateFlatMemo(Main);
  ItemValueMemo->SetVisible(false);
  if (TPopupMenu* M = Popup("PUMemo")) ItemValueMemo->SetPopupMenu(M);
  ItemValueMemo->OnChange = Changed;
  FragmentMemo = CreateFlatMemo(Main);
  FragmentMemo->SetVisible(false);
  if (TPopupMenu* M = Popup("PUEditVars_FunctionPlain")) FragmentMemo->SetPopupMenu(M);
  FragmentMemo->OnChange = Changed;
}

// Leaves one empty item and not an empty list, since the tabs, Selected and ShowSelectedItem work
// on an existing item.
void TPropertiesPanel_VAR_CONDITIONAL::ClearLists() {
  TPropertiesPanel_VARIABLEITEM::ClearLists();
  Items.assign(1, std::string());
  CommonCondition = Str();
}

// Reads the kind of list before the rows are placed, because PlaceNameEditor chooses its layout by
// CondType.
void TPropertiesPanel_VAR_CONDITIONAL::PrepareSelection() {
  TPropertiesPanel_VARIABLEITEM::PrepareSelection();
  const int32_t Type = ReadInteger(Str("@FLD@CondType"));
  // 1 stands for a common condition with fragments. Each other stored number, such as 0 or 3, is
  // taken as 2, a separate condition per item, so the tests for 1 and 2 elsewhere cover all cases.
  CondType = Type == 2 ? 2 : Type == 1 ? 1 : 2;
  CommonCondition = ReadString(Str("@FLD@Condition"));
  Items = SplitConditionList(ReadString(Str("@FLD@List")));
}

// Shows a condition through the service, or as the caption of the substitute edit. Callers raise
// Busy around it, because setting the text may raise the change event that EditorChanged handles.
void TPropertiesPanel_VAR_CONDITIONAL::SetTreeText(const Str& Text) {
  if (!ConditionTree) return;
  if (ControlServices.SetConditionTreeText)
    ControlServices.SetConditionTreeText(ConditionTree, Text);
  else
    ConditionTree->SetCaption(Text);
}

Str TPropertiesPanel_VAR_CONDITIONAL::TreeText() {
  if (!ConditionTree) return Str();
  return ControlServices.GetConditionTreeText ? ControlServices.GetConditionTreeText(ConditionTree)
                                              : ConditionTree->Caption();
}

void TPropertiesPanel_VAR_CONDITIONAL::UseItemBarPictures() {
  // The panel lives for the whole run and may be made before the main
  // window's lists exist or outlive them: it takes the lists there are
  // now, and without them the buttons say what they do.
  TToolBar_Bar* Bar = ToolBar->ToolBar;
  Bar->Images = ControlServices.ItemBarEnabledList;
  Bar->DisabledImages = ControlServices.ItemBarDisabledList;
  // The letters appear just when there is no list of pictures; with one, the captions are emptied
  // again, as the panel may have shown letters earlier.
  Bar->ShowCaptions = !Bar->Images;
  // The two arrays run in parallel: add, remove, down, up. Changing the order of one without the
  // other would put the wrong letter on a button.
  static const char* const Letters[4] = {"+", "-", "v", "^"};
  TToolButton_Bar* const Buttons[4] = {AddButton, RemoveButton, DownButton, UpButton};
  for (int32_t I = 0; I < 4; ++I) {
    Buttons[I]->SetCaption(Str(Bar->ShowCaptions ? Letters[I] : ""));
    Buttons[I]->Invalidate();
  }
}

void TPropertiesPanel_VAR_CONDITIONAL::PlaceNameEditor() {
  TPropertiesPanel_VARIABLEITEM::PlaceNameEditor();
  UseItemBarPictures();
  RowsBuilder.ColWidths[0] = 90;
  RowsBuilder.ColWidths[1] = 10;
  const bool List = CondType == 2;
  AddButton->Hint = Str(List ? "Add condition" : "Add fragment");
  RemoveButton->Hint = Str(List ? "Remove condition" : "Remove fragment");
  // A separate condition per item takes four rows: item bar, tabs, condition, value. The condition
  // tree here shows the selected item's own condition.
  if (List) {
    ListGroup.Init("Conditions", 24);
    ListGroup.AddRow("", 20);
    ListGroup.AddRow("Condition ", 64);
    ListGroup.AddRow("Value ", 30);
    ListGroup.Controls[0] = ToolBar;
    ListGroup.Controls[1] = ItemTabs;
    ListGroup.Controls[2] = ConditionTree;
    ListGroup.Controls[3] = ItemValueMemo;
    // The fragment memo has no row in this layout and is hidden here, as it may still be visible
    // from a record with a common condition.
    FragmentMemo->SetVisible(false);
  } else {
    ListGroup.Init("Condition", 64);
    ListGroup.Rows[0].Caption = Str("Common ");
    // The group's caption takes the row's first line (it spans the narrow
    // caption column too): the row's own caption goes on the line below.
    ListGroup.Rows[0].CaptionMarginY = 14;
    ListGroup.AddRow("", 24);
    ListGroup.AddRow("", 20);
    ListGroup.AddRow("Fragment ", 30);
    ListGroup.AddRow("Value ", 30);
    // Here the same tree holds the common condition above the tabs, and the fragment memo takes
    // the first part of the selected item, so the layout has five rows.
    ListGroup.Controls[0] = ConditionTree;
    ListGroup.Controls[1] = ToolBar;
    ListGroup.Controls[2] = ItemTabs;
    ListGroup.Controls[3] = FragmentMemo;
    ListGroup.Controls[4] = ItemValueMemo;
  }
  ListGroup.Group.Flags = 0x1100;
  // The rows are placed under property 16, while edits to them are marked and stored under 37. The
  // set of page 301 therefore holds both numbers.
  AddPlacedGroup(16, ListGroup, 0);
  DefaultGroup.Init("Default value", 30);
  DefaultGroup.Controls[0] = DefaultMemo;
  AddPlacedGroup(31, DefaultGroup, 0);
}

void TPropertiesPanel_VAR_CONDITIONAL::LoadNameChange() {
  TPropertiesPanel_VARIABLEITEM::LoadNameChange();
  // The list lives in the panel until Apply: a load (Cancel's too) takes
  // the row's again.
  CommonCondition = ReadString(Str("@FLD@Condition"));
  Items = SplitConditionList(ReadString(Str("@FLD@List")));
  RefillTabs();
}

// Gives an index that fits the list whatever the tabs report: -1 becomes 0, and index 4 with 3
// items becomes 2. For an empty list it gives 0, and then there is no such element, which is why
// Refresh fills an empty list first.
int32_t TPropertiesPanel_VAR_CONDITIONAL::Selected() const {
  const int32_t I = ItemTabs ? ItemTabs->TabIndex() : -1;
  if (Items.empty()) return 0;
  return std::clamp(I < 0 ? 0 : I, 0, int32_t(Items.size()) - 1);
}

void TPropertiesPanel_VAR_CONDITIONAL::RefillTabs() {
  Refresh(0);
}

// Rebuilds the tabs, captioned from 1, after any change to the number or order of the items, and
// selects one of them. Callers change Items first; Select is clamped, so it may lie beyond the
// end.
void TPropertiesPanel_VAR_CONDITIONAL::Refresh(int32_t Select) {
  if (Items.empty()) Items.emplace_back();
  // Clearing and filling the tabs can raise their change event in the middle of the work, when
  // tabs and items do not match. Busy suppresses it, and ShowSelectedItem is called once at the
  // end instead.
  ++Busy;
  ItemTabs->Tabs().Clear();
  for (size_t I = 0; I < Items.size(); ++I) ItemTabs->Tabs().Add(std::to_string(I + 1).c_str());
  ItemTabs->SetTabIndex(std::clamp(Select, 0, int32_t(Items.size()) - 1));
  // The common condition does not depend on the selected tab, so it is set here and not in
  // ShowSelectedItem.
  if (CondType == 1) SetTreeText(CommonCondition);
  --Busy;
  ShowSelectedItem();
}

// Brings the buttons, the menu and the editors in line with the selected item. With 3 items and
// the first selected, down and remove are enabled and up is not; with a single item all three are
// disabled.
void TPropertiesPanel_VAR_CONDITIONAL::ShowSelectedItem() {
  const int32_t I = Selected();
  const int32_t N = int32_t(Items.size());
  const bool Down = I<N - 1, Up = I> 0, Remove = N > 1;
  DownButton->SetEnabled(Down);
  UpButton->SetEnabled(Up);
  RemoveButton->SetEnabled(Remove);
  // The tabs' menu offers the same actions, so its entries get the same states. They are found by
  // name among the menu's top entries; a missing entry is skipped.
  if (TPopupMenu* M = ItemTabs->PopupMenu()) {
    for (auto [Name, On] : {std::pair{"MICondTabs_Removecondition", Remove},
                            {"MICondTabs_MoveUp", Up},
                            {"MICondTabs_MoveDown", Down}})
      for (int32_t K = 0; K < M->Items()->Count(); ++K)
        if (TMenuItem* It = M->Items()->Items(K); It && It->Name == Name) It->SetEnabled(On);
  }
  std::string Condition, Value;
  SplitConditionItem(Items[size_t(I)], Condition, Value);
  // Setting the editors one after the other raises change events with a new condition beside an
  // old value. Without the locks EditorChanged would write that mixture into the item.
  ++Busy;
  ++LoadLock;
  if (CondType == 2)
    SetTreeText(Str(Condition.c_str()));
  else
    FragmentMemo->SetText(Str(Condition.c_str()));
  ItemValueMemo->SetText(Str(Value.c_str()));
  --LoadLock;
  --Busy;
}

// Takes each edit into the panel's own list at once, so no text has to be collected when the tab
// changes or on storing. The table row is written later, in StoreValues.
void TPropertiesPanel_VAR_CONDITIONAL::EditorChanged(TObject* Sender) {
  if (Busy || LoadLock) return;
  const int32_t I = Selected();
  const bool CommonEdit = CondType == 1 && Sender == ConditionTree;
  // The text to take depends on the layout: the tree for the common condition and for separate
  // conditions, the fragment memo for an item under a common condition.
  const Str First = CommonEdit ? TreeText() : CondType == 2 ? TreeText() : FragmentMemo->Text();
  const Str Value = ItemValueMemo->Text();
  if (HasConditionDelimiters(First) || HasConditionDelimiters(Value)) {
    // Such a character would split the list or merge its items.
    MsgError(Str("Error!"), Str("The condition or value contains|nthe invalid characters #14 or "
                                "#15!"));
    // The refused text is replaced by the last accepted one: the common condition from its field,
    // an item's two texts from Items. Nothing is marked as changed.
    if (CommonEdit) {
      ++Busy;
      SetTreeText(CommonCondition);
      --Busy;
    } else {
      ShowSelectedItem();
    }
    return;
  }
  // An edited item holds the value separator even if both texts are empty, while a new one is an
  // empty string; both split into two empty texts.
  if (CommonEdit)
    CommonCondition = First;
  else
    Items[size_t(I)] = S(First) + CondValueSeparator + S(Value);
  // 37 covers the list and the common condition together, and StoreValues writes both under it.
  MarkChanged(37);
}

// Appends an empty item and selects it. Once it is appended the last index is the size less one,
// so with 2 items before, index 2 is selected.
void TPropertiesPanel_VAR_CONDITIONAL::AddCondition() {
  Items.emplace_back();
  Refresh(int32_t(Items.size()) - 1);
  MarkChanged(37);
}

// Puts an empty item before the selected one and selects it. With A, B, C and B selected the list
// becomes A, empty, B, C, and index 1 is the new item.
void TPropertiesPanel_VAR_CONDITIONAL::InsertCondition() {
  const int32_t I = Selected();
  Items.insert(Items.begin() + I, std::string());
  Refresh(I);
  MarkChanged(37);
}

// The last remaining item cannot be removed, which keeps the list from becoming empty; the user is
// asked before any other one goes.
void TPropertiesPanel_VAR_CONDITIONAL::RemoveCondition() {
  if (Items.size() < 2) return;
  if (!MsgAskYesNo(Str("Conditional variable"),
                   Str("Do you want to remove the current condition?")))
    return;
  const int32_t I = Selected();
  Items.erase(Items.begin() + I);
  // The next item moves up into the selection; after removing the last one the selection goes back
  // by one. From 3 items with index 2 removed, index 1 is selected.
  Refresh(std::min(I, int32_t(Items.size()) - 1));
  MarkChanged(37);
}

// Swaps the selected item with its neighbour, Step being 1 or -1, and lets the selection follow
// it. At either end nothing is moved or marked.
void TPropertiesPanel_VAR_CONDITIONAL::MoveCondition(int32_t Step) {
  const int32_t I = Selected(), J = I + Step;
  if (J < 0 || J >= int32_t(Items.size())) return;
  std::swap(Items[size_t(I)], Items[size_t(J)]);
  Refresh(J);
  MarkChanged(37);
}

// Runs an action of the tabs' menu by its name. True means that the name is known, even if the
// action changed nothing, as a move at the end of the list does; a null name counts as unknown.
bool TPropertiesPanel_VAR_CONDITIONAL::RunCommand(const char* Command) {
  const std::string C = Command ? Command : "";
  if (C == "AddCondition")
    AddCondition();
  else if (C == "InsertCondition")
    InsertCondition();
  else if (C == "RemoveCondition")
    RemoveCondition();
  else if (C == "MoveUp")
    MoveCondition(-1);
  else if (C == "MoveDown")
    MoveCondition(1);
  else
    return false;
  return true;
}

void TPropertiesPanel_VAR_CONDITIONAL::StoreValues() {
  StoreName();
  // The list and the common condition are one step with one result. If storing the list fails, the
  // condition is not attempted and the step ends as failed.
  if (WantStore({37})) {
    const bool Ok = StoreString(Str("@FLD@List"), JoinConditionList(Items)) &&
                    StoreString(Str("@FLD@Condition"), CommonCondition);
    EndStoreChecked(Ok);
  }
  StoreDefaultValue();
  StoreDestination();
  StoreDescription();
}

// ---- File, INI entry, cabinet file ----

void TPropertiesPanel_VAR_FILE::CreateControls() {
  TPropertiesPanel_VARIABLEITEM::CreateControls();
  // The edit and its button are protected members that the INI entry and cabinet kinds reuse, so
  // they are created here for all three.
  FileNameEdit = MakeVarsEdit(MainParent(), 45);
  FileMoreButton = MakeMoreButton<TGrid_Btn_MP_VAR_FileName>(MainParent());
  FirstDialogKey = Str("DLG_FILECORRUPTED");
  CreateDialogTextMemo();
}

void TPropertiesPanel_VAR_FILE::PlaceNameEditor() {
  // The file name row gets the button as its leading cell. The default value follows under 31,
  // which the common LoadNameChange loads and StoreDefaultValue writes.
  TPropertiesPanel_VARIABLEITEM::PlaceNameEditor();
  AddPlacedRows({{45, &KindGroups[0], "File name", 18, FileNameEdit, 0, true, FileMoreButton},
                 {31, &DefaultGroup, "Default value", 30, DefaultMemo}});
}

// The dialogs page shows the displayed name and the error dialog's text together; unlike the URL
// kinds, there is no tree to choose between them.
void TPropertiesPanel_VAR_FILE::PlaceKindEditors() {
  AddPlacedRows({{10, &DisplayGroup, "Displayed name", 30, DisplayMemo},
                 {61, &ErrorDialogGroup, "Error dialog", 60, DialogTextMemo}});
}

// The common version loads the name and the default value; this adds the file name, from the
// column that StoreValues writes.
void TPropertiesPanel_VAR_FILE::LoadNameChange() {
  TPropertiesPanel_VARIABLEITEM::LoadNameChange();
  LoadTextEdit(45, FileNameEdit, "@FLD@FileIn");
}

void TPropertiesPanel_VAR_FILE::LoadKindChange() {
  TPropertiesPanel_VARIABLEITEM::LoadKindChange();
}

void TPropertiesPanel_VAR_FILE::StoreValues() {
  StoreName();
  StoreTextStep(45, FileNameEdit, "@FLD@FileIn");
  StoreDefaultValue();
  StoreDestination();
  StoreDisplayedName();
  StoreDialogTextStep();
  StoreDescription();
}

void TPropertiesPanel_VAR_INIENTRY::CreateControls() {
  TPropertiesPanel_VAR_FILE::CreateControls();
  CreateGenericEditA()->SetVisible(false);
  CreateGenericSpin()->SetVisible(false);
  GenericSpin->SetRange(-1, 100);
  // The generic edit and spin are shared with other panels; these keys name the columns they work
  // on for this kind.
  GenericKeyA = Str("@FLD@INIValName");
  GenericSpinKey = Str("@FLD@INIValIx");
  SectionEdit = MakeVarsEdit(MainParent(), 32);
}

void TPropertiesPanel_VAR_INIENTRY::PlaceNameEditor() {
  // Goes to the common panel's version and not to the file kind's, which would place the default
  // value before the INI rows and the file name a second time.
  TPropertiesPanel_VARIABLEITEM::PlaceNameEditor();
  AddPlacedRows({{45, &KindGroups[0], "File name", 18, FileNameEdit, 0, true, FileMoreButton},
                 {45, &KindGroups[1], "Section", 18, SectionEdit},
                 {17, &KindGroups[2], "Value name", 18, GenericEditA},
                 {18, &KindGroups[3], "Value index", 20, GenericSpin, 0, false},
                 {31, &DefaultGroup, "Default value", 30, DefaultMemo}});
}

void TPropertiesPanel_VAR_INIENTRY::LoadNameChange() {
  // Here the file kind's version is the right one, since the file name comes from the same column
  // for both kinds.
  TPropertiesPanel_VAR_FILE::LoadNameChange();
  LoadTextEdit(32, SectionEdit, "@FLD@INISec");
  ++LoadLock;
  if (Applicable.Contains(17)) LoadGenericEditA();
  if (Applicable.Contains(18)) LoadGenericSpin();
  --LoadLock;
}

void TPropertiesPanel_VAR_INIENTRY::StoreValues() {
  StoreName();
  StoreTextStep(45, FileNameEdit, "@FLD@FileIn");
  StoreGenericEditA();
  StoreGenericSpin();
  StoreTextStep(32, SectionEdit, "@FLD@INISec");
  StoreDefaultValue();
  StoreDestination();
  StoreDialogTextStep();
  StoreDisplayedName();
  StoreDescription();
}

void TPropertiesPanel_VAR_CABVAR::CreateControls() {
  TPropertiesPanel_VAR_FILE::CreateControls();
  // This adds the cabinet source beside the inherited file name edit, which this kind uses for the
  // name within the cabinet.
  SourceEdit = MakeVarsEdit(MainParent(), 9);
  SourceMoreButton = MakeMoreButton<TGrid_Btn_MP_EditVarsVariableSource>(MainParent());
}

void TPropertiesPanel_VAR_CABVAR::PlaceNameEditor() {
  TPropertiesPanel_VARIABLEITEM::PlaceNameEditor();
  AddPlacedRows({{9, &KindGroups[0], "CAB source", 18, SourceEdit, 0, true, SourceMoreButton},
                 {45, &KindGroups[1], "Name in cabinet", 18, FileNameEdit},
                 {31, &DefaultGroup, "Default value", 30, DefaultMemo}});
}

void TPropertiesPanel_VAR_CABVAR::LoadNameChange() {
  // The file kind's version is passed over on purpose of the column: it would fill the edit from
  // @FLD@FileIn, while this kind keeps its name in @FLD@CABFile.
  TPropertiesPanel_VARIABLEITEM::LoadNameChange();
  LoadTextEdit(9, SourceEdit, "@FLD@CABSource");
  LoadTextEdit(45, FileNameEdit, "@FLD@CABFile");
}

void TPropertiesPanel_VAR_CABVAR::StoreValues() {
  StoreName();
  StoreTextStep(9, SourceEdit, "@FLD@CABSource");
  // Must match the column in LoadNameChange; the property number 45 is the same as in the file
  // kind, but the column is not.
  StoreTextStep(45, FileNameEdit, "@FLD@CABFile");
  StoreDefaultValue();
  StoreDestination();
  StoreDisplayedName();
  StoreDialogTextStep();
  StoreDescription();
}

// ---- Registry ----

void TPropertiesPanel_VAR_REGISTRY::CreateControls() {
  TPropertiesPanel_VARIABLEITEM::CreateControls();
  CreateGenericEditA()->SetVisible(false);
  CreateGenericEditB()->SetVisible(false);
  CreateValueTypeCombo()->SetVisible(false);
  // The two generic edits get their columns here: A the value name under property 17, B the key
  // under 21.
  GenericKeyA = Str("@FLD@RegValName");
  GenericKeyB = Str("@FLD@RegKey");
}

void TPropertiesPanel_VAR_REGISTRY::FillLists() {
  TPropertiesPanel_VARIABLEITEM::FillLists();
  // A variable reads a value: the four types it can read.
  ValueTypeCombo->Items().Clear();
  // The place in the list is not the type's number: the fourth entry, at index 3, is type 4. Code
  // that needs the type must go by the text and not by the index.
  for (int32_t Id : {0, 1, 2, 4}) ValueTypeCombo->Items().Add(RegValueTypeText(Id));
}

void TPropertiesPanel_VAR_REGISTRY::PlaceNameEditor() {
  TPropertiesPanel_VARIABLEITEM::PlaceNameEditor();
  AddPlacedRows({{21, &KindGroups[0], "Key", 18, GenericEditB},
                 {17, &KindGroups[1], "Value name", 18, GenericEditA},
                 {19, &KindGroups[2], "Value type", 20, ValueTypeCombo, 542, false},
                 {31, &DefaultGroup, "Default value", 30, DefaultMemo}});
}

void TPropertiesPanel_VAR_REGISTRY::LoadNameChange() {
  TPropertiesPanel_VARIABLEITEM::LoadNameChange();
  // The generic loaders run under LoadLock, so that filling the edits does not count as a change.
  ++LoadLock;
  if (Applicable.Contains(21)) LoadGenericEditB();
  if (Applicable.Contains(17)) LoadGenericEditA();
  --LoadLock;
  LoadValueType();
}

void TPropertiesPanel_VAR_REGISTRY::StoreValues() {
  StoreName();
  // The steps are independent of each other, so their order here need not follow the order of the
  // rows on the page.
  StoreGenericEditA();
  StoreValueType(Str("@FLD@RegValType"));
  StoreGenericEditB();
  StoreDescription();
  StoreDefaultValue();
  StoreDestination();
}

// ---- Resource ----

void TPropertiesPanel_VAR_RESOURCE::CreateControls() {
  TPropertiesPanel_VARIABLEITEM::CreateControls();
  TWinControl* Main = MainParent();
  FileNameEdit = MakeVarsEdit(Main, 45);
  FileMoreButton = MakeMoreButton<TGrid_Btn_MP_VAR_FileName>(Main);
  auto MakeCombo = [&](int32_t N) {
    auto* C = new TGrid_ComboBox_Plain(Main);
    C->SetParent(Main);
    C->SetWidth(200);
    C->SetVisible(false);
    // The handler outlives this method, so it captures the combo and its number by value. A choice
    // by the user sets one value for the selected rows, so the colour for differing values goes
    // back to black.
    C->OnClick = [this, C, N](TObject*) {
      if (LoadLock) return;
      C->Font().SetColor(clBlack);
      MarkChanged(N);
    };
    return C;
  };
  TypeCombo = MakeCombo(47);
  TypeNameEdit = MakeVarsEdit(Main, 46);
  ResNameEdit = MakeVarsEdit(Main, 48);
  NameIdSpin = new TGrid_SpinEdit(Main);
  NameIdSpin->SetParent(Main);
  // Resource ids are 16-bit numbers, so 65535 is the highest that can be entered.
  NameIdSpin->SetRange(0, 65535);
  NameIdSpin->SetVisible(false);
  NameIdSpin->OnChange = ChangeMarker(NameIdSpin, 49);
  LangCombo = MakeCombo(50);
  SubLangCombo = MakeCombo(51);
}

// The combos hold texts that the converters in StoreValues turn back into numbers, so the entries
// have to be spelled as those converters expect. The lists are cleared first, so a repeated call
// does not double them.
void TPropertiesPanel_VAR_RESOURCE::FillLists() {
  TPropertiesPanel_VARIABLEITEM::FillLists();
  TypeCombo->Items().Clear();
  for (const char* N : ResourceTypeNames) TypeCombo->Items().Add(N);
  // The converters' own tables, in their order.
  LangCombo->Items().Clear();
  SubLangCombo->Items().Clear();
  for (const TStrTableEntry& E : LangIdEntries) LangCombo->Items().Add(E.Name);
  for (const TStrTableEntry& E : SubLangIdEntries) SubLangCombo->Items().Add(E.Name);
}

void TPropertiesPanel_VAR_RESOURCE::PlaceNameEditor() {
  TPropertiesPanel_VARIABLEITEM::PlaceNameEditor();
  struct {
    const char* Caption;
    int32_t N;
    TControl* Control;
    bool Stretch;
  } const Rows[] = {{"File name", 45, FileNameEdit, true},    {"Type Id", 47, TypeCombo, false},
                    {"Type name", 46, TypeNameEdit, true},    {"Name", 48, ResNameEdit, true},
                    {"Name id", 49, NameIdSpin, false},       {"Language", 50, LangCombo, false},
                    {"Sub language", 51, SubLangCombo, false}};
  // K numbers the groups in the order of the table above, from 0 to 6, so KindGroups needs an
  // element for each row. The flag for stretching also chooses the row height, 18 for edits and 22
  // for the combos and the spin.
  int32_t K = 0;
  for (const auto& R : Rows) {
    KindGroups[K].Init(R.Caption, R.Stretch ? 18 : 22, R.Stretch);
    KindGroups[K].Controls[0] = R.Control;
    if (R.N == 45) KindGroups[K].AddLeadingCell(FileMoreButton);
    AddPlacedGroup(R.N, KindGroups[K], 0);
    ++K;
  }
  DefaultGroup.Init("Default value", 30);
  DefaultGroup.Controls[0] = DefaultMemo;
  AddPlacedGroup(31, DefaultGroup, 0);
}

// Selects the entry by the text stored in the row and not by the number stored beside it. The
// colour shows whether the selected rows differ in that column.
void TPropertiesPanel_VAR_RESOURCE::LoadCombo(int32_t N, TGrid_ComboBox_Plain* Combo,
                                              const char* Column) {
  if (!Applicable.Contains(N)) return;
  ++LoadLock;
  const Str Text = ReadString(Str(Column));
  const int32_t I = Combo->Items().IndexOf(Text);
  Combo->SetItemIndex(I);
  Combo->Font().SetColor(MixedColour(Str(Column)));
  --LoadLock;
}

void TPropertiesPanel_VAR_RESOURCE::LoadNameChange() {
  TPropertiesPanel_VARIABLEITEM::LoadNameChange();
  LoadTextEdit(45, FileNameEdit, "@FLD@FileIn");
  LoadCombo(47, TypeCombo, "@FLD@ResTypeIS");
  LoadTextEdit(46, TypeNameEdit, "@FLD@ResTypeN");
  LoadTextEdit(48, ResNameEdit, "@FLD@ResNameN");
  // The spin loads from the numeric column; its text column is written on storing and not read
  // here.
  if (Applicable.Contains(49)) {
    ++LoadLock;
    LoadSpinEdit(NameIdSpin, Str("@FLD@ResNameI"));
    --LoadLock;
  }
  LoadCombo(50, LangCombo, "@FLD@ResLangS");
  LoadCombo(51, SubLangCombo, "@FLD@ResLangSubS");
}

// Writes the choice twice, as a number and as a text. The text comes from the selected entry, or
// from the combo's own text when none is selected. Both belong to one step, and if the number
// cannot be stored, the text is not tried.
void TPropertiesPanel_VAR_RESOURCE::StoreCombo(int32_t N, TGrid_ComboBox_Plain* Combo,
                                               const char* IdColumn, const char* NameColumn,
                                               int32_t (*FromText)(const Str&, int32_t)) {
  if (!WantStore({N})) return;
  const Str Name = Combo->ItemIndex() >= 0 ? Combo->Items()[Combo->ItemIndex()] : Combo->Text();
  const bool Ok =
      StoreInteger(Str(IdColumn), FromText(Name, 0)) && StoreString(Str(NameColumn), Name);
  EndStoreChecked(Ok);
}

void TPropertiesPanel_VAR_RESOURCE::StoreValues() {
  StoreName();
  StoreTextStep(45, FileNameEdit, "@FLD@FileIn");
  StoreTextStep(46, TypeNameEdit, "@FLD@ResTypeN");
  StoreCombo(47, TypeCombo, "@FLD@ResTypeI", "@FLD@ResTypeIS", ResTypeFromText);
  StoreTextStep(48, ResNameEdit, "@FLD@ResNameN");
  // The name id goes into a numeric and a text column as well: 120 is stored as the number 120 and
  // as the text 120.
  if (WantStore({49})) {
    const int32_t V = NameIdSpin->Value();
    EndStoreChecked(StoreInteger(Str("@FLD@ResNameI"), V) &&
                    StoreString(Str("@FLD@ResNameIS"), Str(std::to_string(V).c_str())));
  }
  StoreCombo(50, LangCombo, "@FLD@ResLang", "@FLD@ResLangS", LangIdFromText);
  StoreCombo(51, SubLangCombo, "@FLD@ResLangSub", "@FLD@ResLangSubS", SubLangIdFromText);
  StoreDefaultValue();
  StoreDestination();
  StoreDisplayedName();
  StoreDescription();
}

// ---- URL kinds ----

void TPropertiesPanel_VAR_URL::CreateControls() {
  TPropertiesPanel_VARIABLEITEM::CreateControls();
  TWinControl* Main = MainParent();
  UrlEdit = MakeVarsEdit(Main, 33);
  UserEdit = MakeVarsEdit(Main, 34);
  PasswordEdit = MakeVarsEdit(Main, 35);
  // The inherited dialog memo takes the URL error text here, and the second dialog's controls take
  // the download introduction.
  FirstDialogKey = Str("DLG_URLERROR");
  CreateDialogTextMemo();
  CreateSecondDialogControls();
  SecondDialogKey = Str("DLG_DOWNLOADINTRO");
  TWinControl* Dialogs = DialogsPanel ? static_cast<TWinControl*>(DialogsPanel) : this;
  ProgressCheck = new TGrid_CheckBox(Dialogs);
  ProgressCheck->SetParent(Dialogs);
  ProgressCheck->SetVisible(false);
  ProgressCheck->OnClick = [this](TObject*) {
    if (LoadLock) return;
    ClearMixedMark(ProgressCheck);
    MarkChanged(57);
  };
  ConnectMemo = MakeLanguageMemo(Dialogs, 58, "PUMemo");
  DownloadMemo = MakeLanguageMemo(Dialogs, 59, "PUMemo");
  BarMemo = MakeLanguageMemo(Dialogs, 60, "PUMemo");
  // The invalid-version dialog belongs to the installer's texts: its two
  // editors write there as they change.
  BadVersionCheck = new TGrid_CheckBox(Dialogs);
  BadVersionCheck->SetParent(Dialogs);
  BadVersionCheck->SetVisible(false);
  // Works on the project's text directly and has its own lock in place of LoadLock, so this
  // setting does not pass through the store steps and takes effect before the panel is applied.
  BadVersionCheck->OnClick = [this](TObject*) {
    if (BadVersionLock) return;
    // The form settings are one text with several keys inside, so it is read, one key is changed
    // and the whole is written back; the other keys stay. The box is the reverse of the mode:
    // checked writes 0, unchecked writes 1.
    Str Form = ReadIniKey(PrjInfoText, Str(secDLG_EXTINVALIDVER), Str("Form"));
    WriteIniTopKey(Form, Str("WNDMODE"), Str(BadVersionCheck->Checked() ? "0" : "1"));
    WriteIniKey(PrjInfoText, Str(secDLG_EXTINVALIDVER), Str("Form"), Form);
  };
  BadVersionMemo = new TGrid_Memo(Dialogs);
  BadVersionMemo->SetParent(Dialogs);
  BadVersionMemo->SetVisible(false);
  // Writes the text for the language that is selected on the dialogs page at that moment.
  BadVersionMemo->OnChange = [this](TObject*) {
    if (BadVersionLock) return;
    WriteIniLangKey(PrjInfoText, Str(secDLG_EXTINVALIDVER), Str("Text"), BadVersionMemo->Text(),
                    TabLanguage(DialogsTabs));
  };
  // A node's data is its row in the tree table. The handler remembers the caption, moves the
  // current mark to that row, lays the grid out for the new node and then loads the editors, in
  // that order, as the layout reads the selection.
  DialogsTree->OnChange = [this](TObject*, TTreeNTNode* Node) {
    if (TreeBusy || !Node) return;
    UrlSelectedNodeCaption = Node->Text();
    TMFldStream& Tab = *DialogsTreeTable;
    for (int32_t R = 0; R < Tab.RowCount(); ++R) {
      // Clears the mark in each row and sets it in the chosen one, leaving the other mode bits
      // alone, so one row is current at a time.
      const int32_t Mode = Tab.GetInteger(tcNodeMode, R) & ~nmCurrent;
      Tab.SetInteger(tcNodeMode, R, R == int32_t(Node->Data) ? Mode | nmCurrent : Mode);
    }
    LayoutValueGrid();
    LoadKindChange();
  };
}

// The nodes of this kind's dialog tree, from the captions to the failed download. The bad version
// node is left to the kind that has that dialog.
Str TPropertiesPanel_VAR_URL::TreeDefinition() const {
  return UrlTreeDefinition({0, 1, 2, 3});
}

// Fills the table from the definition, chooses the current row and creates a node per row in the
// same order. TreeBusy holds back the tree's change handler, which would otherwise lay out and
// load the grid while the tree is incomplete.
void TPropertiesPanel_VAR_URL::BuildDialogTree(const Str& Definition) {
  ++TreeBusy;
  DialogsTree->Items()->BeginUpdate();
  DialogsTree->Items()->Clear();
  TMFldStream& Tab = *DialogsTreeTable;
  ParseTreeDefinition(Tab, Definition);
  int32_t Current = -1;
  // The first row with the remembered caption wins; without a match row 0 is taken. After the
  // captions node of a URL variable, the tree of an additional cabinet opens on its introduction.
  for (int32_t R = 0; R < Tab.RowCount(); ++R)
    if (Current < 0 && SameName(Tab.GetString(tcTreeS, R), UrlSelectedNodeCaption)) Current = R;
  if (Current < 0 && Tab.RowCount() > 0) Current = 0;
  TTreeNTNode* Select = nullptr;
  for (int32_t R = 0; R < Tab.RowCount(); ++R) {
    TTreeNTNode* N = DialogsTree->Items()->AddObject(nullptr, Tab.GetString(tcTreeS, R), R);
    // The row knows its node and which one is current, as the navigation
    // trees' rows do.
    Tab.SetInteger(tcNodeHandle, R, int32_t(N->Id()));
    const int32_t Mode = Tab.GetInteger(tcNodeMode, R) & ~nmCurrent;
    Tab.SetInteger(tcNodeMode, R, R == Current ? Mode | nmCurrent : Mode);
    if (R == Current) Select = N;
  }
  DialogsTree->Items()->EndUpdate();
  // The selection is set while TreeBusy is still raised, so it does not lay out the grid;
  // LoadValues does that afterwards through PlaceKindEditors.
  DialogsTree->SetSelected(Select);
  --TreeBusy;
}

// Gives the page number in the selected row, not the row itself. In the tree of {1, 2, 3} the
// first row is the introduction, so row 0 stands for number 1. Without a valid selection the
// result is 0, the captions.
int32_t TPropertiesPanel_VAR_URL::SelectedNodeNumber() const {
  TTreeNTNode* N = DialogsTree ? DialogsTree->Selected() : nullptr;
  const int32_t R = N ? int32_t(N->Data) : -1;
  if (!DialogsTreeTable || R < 0 || R >= DialogsTreeTable->RowCount()) return 0;
  return DialogsTreeTable->GetInteger(tcPageNumber, R);
}

// A negative width from the service hides the tree's panel together with its splitter; without the
// service the width is 120. The splitter is set to the panel's right edge, so the panel's width
// has to be set first.
void TPropertiesPanel_VAR_URL::PrepareSelection() {
  TPropertiesPanel_VARIABLEITEM::PrepareSelection();
  const int32_t W =
      ControlServices.DialogTreePanelWidth ? ControlServices.DialogTreePanelWidth() : 120;
  DialogsLeftPanel->SetVisible(W >= 0);
  if (W >= 0) DialogsLeftPanel->SetWidth(W);
  DialogsSplitter->SetVisible(W >= 0);
  DialogsSplitter->SetLeft(DialogsLeftPanel->Left() + DialogsLeftPanel->Width());
  // The tree has to be selected before the rows are placed, because PlaceKindEditors asks for the
  // selected node.
  BuildDialogTree(TreeDefinition());
}

void TPropertiesPanel_VAR_URL::PlaceNameEditor() {
  TPropertiesPanel_VARIABLEITEM::PlaceNameEditor();
  struct {
    const char* Caption;
    int32_t N;
    TEdit* Edit;
  } const Rows[] = {
      {"URL", 33, UrlEdit}, {"User name", 34, UserEdit}, {"Password", 35, PasswordEdit}};
  for (int32_t K = 0; K < 3; ++K) {
    UrlGroups[K].Init(Rows[K].Caption, 18);
    UrlGroups[K].Controls[0] = Rows[K].Edit;
    AddPlacedGroup(Rows[K].N, UrlGroups[K], 0);
  }
  DefaultGroup.Init("Default value", 30);
  DefaultGroup.Controls[0] = DefaultMemo;
  AddPlacedGroup(31, DefaultGroup, 0);
}

// Places the editors of the selected node alone. The groups are reused from node to node, so each
// case sets up the ones it needs from the start.
void TPropertiesPanel_VAR_URL::PlaceKindEditors() {
  RowsBuilder.ColWidths[0] = 60;
  switch (SelectedNodeNumber()) {
  case 0:
    DialogGroups[0].Init("Name", 30);
    DialogGroups[0].Controls[0] = DisplayMemo;
    AddPlacedGroup(10, DialogGroups[0], 0);
    break;
  case 1:
    DialogGroups[0].Init("Enabled", 20, false);
    DialogGroups[0].Controls[0] = WindowModeCheck;
    DialogGroups[0].AddRow("Text", 60);
    DialogGroups[0].Controls[1] = SecondDialogMemo;
    AddPlacedGroup(62, DialogGroups[0], 0);
    break;
  case 2:
    DialogGroups[0].Init("Enabled", 20, false);
    DialogGroups[0].Controls[0] = ProgressCheck;
    AddPlacedGroup(57, DialogGroups[0], 0);
    DialogGroups[1].Init("Text", 30);
    DialogGroups[1].Rows[0].Caption = Str("Connect");
    DialogGroups[1].AddRow("Download", 30);
    DialogGroups[1].AddRow("Bar", 30);
    DialogGroups[1].Controls[0] = ConnectMemo;
    DialogGroups[1].Controls[1] = DownloadMemo;
    DialogGroups[1].Controls[2] = BarMemo;
    // The three texts of the progress dialog form one group, placed under 58, though each has its
    // own number, 58, 59 or 60, for loading and storing.
    AddPlacedGroup(58, DialogGroups[1], 0);
    break;
  case 3:
    DialogGroups[0].Init("Text", 60);
    DialogGroups[0].Controls[0] = DialogTextMemo;
    AddPlacedGroup(61, DialogGroups[0], 0);
    break;
  case 4:
    AddPlacedRows({{63, &DialogGroups[0], "Enabled", 20, BadVersionCheck, 0, false},
                   {63, &DialogGroups[1], "Text", 60, BadVersionMemo}});
    break;
  }
}

void TPropertiesPanel_VAR_URL::LoadUrlRows() {
  LoadTextEdit(33, UrlEdit, "@FLD@URL");
  LoadTextEdit(34, UserEdit, "@FLD@UserName");
  LoadTextEdit(35, PasswordEdit, "@FLD@Password");
}

void TPropertiesPanel_VAR_URL::LoadNameChange() {
  TPropertiesPanel_VARIABLEITEM::LoadNameChange();
  LoadUrlRows();
}

// Loads the editors of all nodes and not just the selected one, so an editor has its value before
// its node is first shown.
void TPropertiesPanel_VAR_URL::LoadKindChange() {
  TPropertiesPanel_VARIABLEITEM::LoadKindChange();
  ++LoadLock;
  if (Applicable.Contains(62)) {
    LoadWindowModeCheck(WindowModeCheck, SecondDialogKey);
    LoadSecondDialogText();
  }
  if (Applicable.Contains(57)) LoadWindowModeCheck(ProgressCheck, Str("DLG_DOWNLOAD"));
  if (Applicable.Contains(58)) LoadDialogMemo(ConnectMemo, Str("DLG_DOWNLOAD"), Str("TextConnect"));
  if (Applicable.Contains(59))
    LoadDialogMemo(DownloadMemo, Str("DLG_DOWNLOAD"), Str("TextDownload"));
  if (Applicable.Contains(60)) LoadDialogMemo(BarMemo, Str("DLG_DOWNLOAD"), Str("Bar"));
  --LoadLock;
  if (Applicable.Contains(63)) {
    // Setting the box and the memo would write straight back into the project's text through their
    // handlers; this lock prevents that.
    ++BadVersionLock;
    const Str Form = ReadIniKey(PrjInfoText, Str(secDLG_EXTINVALIDVER), Str("Form"));
    // The box is checked when the lowest bit of the mode is clear, so a missing key, read as 0,
    // counts as enabled. This is the reverse of what the click handler writes.
    BadVersionCheck->SetChecked(!(ReadIniTopKeyInt(Form, Str("WNDMODE"), 0) & 1));
    BadVersionMemo->SetText(ReadIniLangKey(PrjInfoText, Str(secDLG_EXTINVALIDVER), Str("Text"),
                                           TabLanguage(DialogsTabs)));
    --BadVersionLock;
  }
}

void TPropertiesPanel_VAR_URL::Tab2Changed() {
  TPropertiesPanel_VARIABLEITEM::Tab2Changed();
  // The per-language dialog texts of the newly chosen language.
  LoadKindChange();
  // The row heights or texts may no longer fit the new language, so the grid is refreshed,
  // provided that it has been laid out.
  if (DialogsGridInfo.Model) RefreshGridRows(DialogsGrid);
}

void TPropertiesPanel_VAR_URL::StoreUrlSteps() {
  StoreTextStep(33, UrlEdit, "@FLD@URL");
  StoreTextStep(34, UserEdit, "@FLD@UserName");
  StoreTextStep(35, PasswordEdit, "@FLD@Password");
}

// Each part of the dialogs has its own step, so a change to one text does not rewrite the others.
// The bad version dialog has no step here, because its editors have already written their changes.
void TPropertiesPanel_VAR_URL::StoreDialogSteps() {
  if (WantStore({60})) EndStoreChecked(StoreDialogMemo(BarMemo, Str("DLG_DOWNLOAD"), Str("Bar")));
  if (WantStore({58}))
    EndStoreChecked(StoreDialogMemo(ConnectMemo, Str("DLG_DOWNLOAD"), Str("TextConnect")));
  if (WantStore({59}))
    EndStoreChecked(StoreDialogMemo(DownloadMemo, Str("DLG_DOWNLOAD"), Str("TextDownload")));
  if (WantStore({57}))
    EndStoreChecked(StoreWindowMode(Str("DLG_DOWNLOAD"), ProgressCheck->Checked()));
  StoreDialogTextStep();
  StoreSecondDialogStep();
}

// The kinds derived from this one rely on this order through the inherited version; the dialog
// texts come last.
void TPropertiesPanel_VAR_URL::StoreValues() {
  StoreName();
  StoreUrlSteps();
  StoreDefaultValue();
  StoreDestination();
  StoreDescription();
  StoreDisplayedName();
  StoreDialogSteps();
}

// ---- Remote extensions and additional cabinets ----

void TPropertiesPanel_Extension::CreateControls() {
  TPropertiesPanel_VAR_URL::CreateControls();
  // The version edit is created on the main page under 55, the number that PrepareSelection may
  // exclude.
  VersionEdit = MakeVarsEdit(MainParent(), 55, nullptr);
}

void TPropertiesPanel_Extension::FillLists() {
  TPropertiesPanel_VAR_URL::FillLists();
  // Only the free condition applies to a download.
  for (const char* Tab : {"OS version", "Language"}) {
    // The tabs are found by caption, so a repeated call finds nothing more to delete.
    const int32_t I = ConditionsTabs->Tabs().IndexOf(Str(Tab));
    if (I >= 0) ConditionsTabs->Tabs().Delete(I);
  }
  // The selected tab may have been one of those deleted, so the first is selected and its change
  // handler is called directly, to bring the page in line with it.
  ConditionsTabs->SetTabIndex(0);
  ConditionsTabChange(ConditionsTabs);
}

// The bad version node belongs to the first record. A row number of -1, when there is no current
// row, gives the longer tree too.
Str TPropertiesPanel_Extension::TreeDefinition() const {
  return CurrentRow <= 0 ? UrlTreeDefinition({1, 2, 3, 4}) : UrlTreeDefinition({1, 2, 3});
}

void TPropertiesPanel_Extension::PrepareSelection() {
  // Only the first record carries the required version and its dialog.
  if (CurrentRow > 0)
    for (int32_t N : {3, 55, 63}) Applicable.Exclude(N);
  // The exclusion comes before this call, because the common version passes 55 among the numbers
  // for the main tab.
  TPropertiesPanel_VAR_URL::PrepareSelection();
}

void TPropertiesPanel_Extension::PlaceNameEditor() {
  TPropertiesPanel_VAR_URL::PlaceNameEditor();
  VersionGroup.Init("Required version", 18);
  VersionGroup.Controls[0] = VersionEdit;
  // The version row comes after those of the URL kind, so it stands below the default value.
  AddPlacedGroup(55, VersionGroup, 0);
}

void TPropertiesPanel_Extension::LoadNameChange() {
  TPropertiesPanel_VAR_URL::LoadNameChange();
  LoadTextEdit(55, VersionEdit, "@FLD@Version");
}

void TPropertiesPanel_Extension::StoreValues() {
  TPropertiesPanel_VAR_URL::StoreValues();
  // For later records 55 was taken out of the applicable set in PrepareSelection, and
  // LoadNameChange then leaves this edit unfilled.
  StoreTextStep(55, VersionEdit, "@FLD@Version");
}

// The tree is the same for each record, with no test of the row.
Str TPropertiesPanel_AdditionalCAB::TreeDefinition() const {
  return UrlTreeDefinition({1, 2, 3});
}

void TPropertiesPanel_AdditionalCAB::PrepareSelection() {
  // Calls the URL kind's version directly, so the numbers that the extension panel excludes for
  // later records stay untouched here.
  TPropertiesPanel_VAR_URL::PrepareSelection();
}

void TPropertiesPanel_AdditionalCAB::PlaceNameEditor() {
  TPropertiesPanel_VAR_URL::PlaceNameEditor();
}

// ---- Classes, modal form and registration ----

TPropertiesPanelClass VariablePanelClass(int32_t Page) {
  // A page outside 300 to 308 gives null, which ShowVariableDialog takes as a reason to return
  // false.
  switch (Page) {
  case 300: return CreatePanelOf<TPropertiesPanel_VAR_GENERAL>;
  case 301: return CreatePanelOf<TPropertiesPanel_VAR_CONDITIONAL>;
  case 302: return CreatePanelOf<TPropertiesPanel_VAR_EXPRESSION>;
  case 303: return CreatePanelOf<TPropertiesPanel_VAR_FILE>;
  case 304: return CreatePanelOf<TPropertiesPanel_VAR_INIENTRY>;
  case 305: return CreatePanelOf<TPropertiesPanel_VAR_REGISTRY>;
  case 306: return CreatePanelOf<TPropertiesPanel_VAR_RESOURCE>;
  case 307: return CreatePanelOf<TPropertiesPanel_VAR_URL>;
  case 308: return CreatePanelOf<TPropertiesPanel_VAR_CABVAR>;
  default: return nullptr;
  }
}

namespace {

// The applicable set of each variable page (as the pages show them).
TPropertySet VariablePageSet(int32_t Page) {
  // A set must name the properties of all editors its panel loads and stores: an editor whose
  // number is missing stays unfilled. Page 301 thus lists 37 for the condition list beside 16,
  // under which the rows are placed.
  switch (Page) {
  case 300: return {7, 16, 22, 23};
  case 301: return {7, 16, 22, 23, 31, 37};
  case 302: return {7, 16, 22, 23};
  case 303: return {7, 10, 22, 23, 31, 45, 61};
  case 304: return {7, 10, 17, 18, 22, 23, 31, 32, 45, 61};
  case 305: return {7, 17, 19, 21, 22, 23, 31};
  case 306: return {7, 22, 23, 31, 45, 46, 47, 48, 49, 50, 51};
  case 307: return {7, 10, 22, 23, 31, 33, 34, 35, 57, 58, 59, 60, 61, 62};
  case 308: return {7, 9, 10, 22, 23, 31, 45, 61};
  default: return {};
  }
}

} // namespace

// Edits row 0 of the shared edit table, so the caller has to prepare that row first. An unknown
// page, or an edit table without a stream, gives false before anything is shown.
bool ShowVariableDialog(int32_t Page, const Str& Caption, uint32_t Options) {
  TPropertiesPanelClass Class = VariablePanelClass(Page);
  if (!Class || !EditTable.Stream) return false;
  return ShowVariableProperties(nullptr, &EditTable, 0, Caption, Options, VariablePageSet(Page),
                                Class);
}

// Fills just the slots that are still empty, so a class registered earlier for a page stays, and a
// second call changes nothing.
void RegisterVarsPanelKinds() {
  for (int32_t Page = 300; Page <= 308; ++Page)
    if (!PanelKindClass(Page)) RegisterPanelKind(Page, VariablePanelClass(Page));
  if (!PanelKindClass(PageExtensionCab))
    RegisterPanelKind(PageExtensionCab, CreatePanelOf<TPropertiesPanel_Extension>);
  if (!PanelKindClass(PageAdditionalCab))
    RegisterPanelKind(PageAdditionalCab, CreatePanelOf<TPropertiesPanel_AdditionalCAB>);
  // The service takes any object; the cast lets the conditional panel through and ignores all
  // others, a null pointer included. The result of RunCommand is dropped, so an unknown command
  // has no effect.
  if (!ControlServices.ConditionalPanelCommand)
    ControlServices.ConditionalPanelCommand = [](TObject* Panel, const char* Command) {
      if (auto* P = dynamic_cast<TPropertiesPanel_VAR_CONDITIONAL*>(Panel)) P->RunCommand(Command);
    };
}
