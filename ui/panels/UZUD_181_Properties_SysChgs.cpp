/*
 * Edits a special system change in one of two kinds, told apart by "@FLD@TypeI": kind 1 shows an
 * environment name and value, kind 2 a file extension with its command, names, icon and four
 * verbs. PrepareSelection reads the kind and narrows the applicable properties, BuildMainRows lays
 * out rows for what is left, and LoadValues fills the controls. Edits wait for StoreValues, but
 * picking another kind writes to the selected rows at once and rebuilds the page. The kinds share
 * the columns SysChgS1 and SysChgS2, so the applicable set decides which control such a column
 * belongs to.
 */
#include "ui/panels/UZUD_181_Properties_SysChgs.h"

#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_Ini.h"
#include "ui/vcl/Menus.h"

namespace {

constexpr TColor MixedGrey = 0x808080;
constexpr int32_t VerbLabelWidth = 64;
constexpr int32_t DisplayNameSlot = 2;
// Link slots of the per-language verb captions, indexed by verb like the column arrays below; slot
// 2 is taken by the displayed name.
constexpr int32_t VerbCaptionSlots[4] = {7, 8, 9, 10};
// Verb V keeps its name in SysChgS(5 + 3V) and its command in SysChgS(7 + 3V): V = 1 gives S8 and
// S10. The arrays must stay in step, since one index picks from both.
const char* const VerbNameColumns[4] = {"@FLD@SysChgS5", "@FLD@SysChgS8", "@FLD@SysChgS11",
                                        "@FLD@SysChgS14"};
const char* const VerbCommandColumns[4] = {"@FLD@SysChgS7", "@FLD@SysChgS10", "@FLD@SysChgS13",
                                           "@FLD@SysChgS16"};
// Three numbers per verb: 71 + 3V is the name, 72 + 3V the command, 73 + 3V the caption. V = 2
// gives 77, 78 and 79.
const TPropertySet VerbProperties{71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82};

// Gives null while no menu service is bound, so the controls are then created without a popup
// menu.
TPopupMenu* PanelMenu(const char* Name) {
  return ControlServices.PanelPopupMenu ? ControlServices.PanelPopupMenu(Name) : nullptr;
}

} // namespace

TPropertiesPanel_SpecialSysChgs::TPropertiesPanel_SpecialSysChgs(TComponent* AOwner)
    : TPropertiesPanel_ITEM_STRINGS(AOwner) {}

// The page is looked up by name first, so a second call doesn't add it twice.
void TPropertiesPanel_SpecialSysChgs::FillOptionLists(TWinControl*) {
  if (InstallModeNotebook->Pages().IndexOf(Str("Additional options")) < 0)
    InstallModeNotebook->Pages().Add("Additional options");
  CreateInstallModeGrids(0);
  CreateOptionLists({{olExistence, 2, false, 0}});
}

// The controls start hidden: which of them appear depends on the kind, and BuildMainRows places
// those that apply.
void TPropertiesPanel_SpecialSysChgs::CreateControls() {
  TPropertiesPanel_ITEM_STRINGS::CreateControls();
  TWinControl* Main = MainPagePanel ? static_cast<TWinControl*>(MainPagePanel) : this;
  TPopupMenu* Vars = PanelMenu("PUEditVars");
  TPopupMenu* Commands = PanelMenu("PU_Props_SysChg_ExtCommand");

  TypeCombo = new TGrid_ComboBox_Plain(Main);
  TypeCombo->SetParent(Main);
  TypeCombo->SetWidth(155);
  TypeCombo->SetVisible(false);
  TypeCombo->OnClick = [this](TObject*) {
    // ChangeType writes to the table straight away, so a click raised while the combo is being
    // filled by code must not reach it.
    if (LoadLock) return;
    ChangeType(TypeCombo->Text());
  };

  auto Edit = [&](int32_t N, TPopupMenu* Menu) {
    TEdit* E = CreateFlatEdit(Main);
    E->SetVisible(false);
    E->SetPopupMenu(Menu);
    E->OnChange = ChangeMarker(E, N);
    return E;
  };
  // A per-language edit reports through ChangeEvent; the grey mark for differing rows is cleared
  // before property N is marked as changed.
  auto LangEdit = [&](int32_t N) {
    auto* E = new TEdit_BuffLng(Main);
    E->SetParent(Main);
    SetFlatEditLook(E);
    E->SetVisible(false);
    E->SetPopupMenu(Vars);
    E->ChangeEvent = [this, E, N](TObject*) {
      ClearMixedMark(E);
      MarkChanged(N);
    };
    return E;
  };
  ExtensionEdit = Edit(66, nullptr);
  CommandEdit = Edit(67, Commands);
  // The "..." buttons' menus act on the edit of the next cell.
  CommandButton = new TGrid_Btn_MP_SysChg_ExtCommand(Main);
  CommandButton->SetParent(Main);
  CommandButton->SetVisible(false);
  DisplayNameEdit = LangEdit(69);
  IconEdit = Edit(70, Commands);
  RegistryNameEdit = Edit(68, nullptr);
  for (int32_t V = 0; V < 4; ++V) {
    // The property numbers here have to match those used for placing, loading and storing: the
    // last verb, V = 3, gets 80, 81 and 82.
    VerbNameEdits[V] = Edit(71 + 3 * V, nullptr);
    VerbCommandEdits[V] = Edit(72 + 3 * V, Commands);
    VerbCaptionEdits[V] = LangEdit(73 + 3 * V);
    static const char* const Labels[3] = {"Name ", "Command ", "Caption "};
    for (int32_t I = 0; I < 3; ++I) {
      // The caption's label shows it is a text of the installer's.
      TGrid_Label* L = I == 2 ? new TGrid_Label_TextColorInst(Main) : new TGrid_Label(Main);
      L->SetParent(Main);
      L->SetVisible(false);
      L->SetWidth(VerbLabelWidth);
      L->SetCaption(Str(Labels[I]));
      VerbLabels[V][I] = L;
    }
  }
  EnvNameEdit = Edit(83, nullptr);
  EnvNameButton = new TGrid_Btn_MP_SysChg_EnvName(Main);
  EnvNameButton->SetParent(Main);
  EnvNameButton->SetVisible(false);
  EnvValueMemo = CreateFlatMemoVScroll(Main);
  EnvValueMemo->SetVisible(false);
  EnvValueMemo->SetPopupMenu(PanelMenu("PUMemo"));
  EnvValueMemo->OnChange = ChangeMarker(EnvValueMemo, 84);
}

void TPropertiesPanel_SpecialSysChgs::FillLists() {
  TPropertiesPanel_ITEM_STRINGS::FillLists();
  InstallModeTabs->Tabs().Clear();
  InstallModeTabs->Tabs().Add("Main options");
  InstallModeTabs->SetTabIndex(0);
  FillOptionList(OptionLists[olExistence], Str(ExistenceOptionsOther));
  TypeCombo->Items().Clear();
  // The same numbers that ApplyTypeFilter tests; a new kind needs an entry here and a property
  // range there.
  for (int32_t Kind : {1, 2}) TypeCombo->Items().Add(SysChangeKindToText(Kind));
}

// Only ever removes properties, because it intersects with the current set. A caller that switches
// kinds must therefore restore the full set first. With rows of different kinds just 0, 3 and 14
// can remain, as no field would mean the same in all of them.
void TPropertiesPanel_SpecialSysChgs::ApplyTypeFilter() {
  if (TypesDiffer) {
    Applicable = Applicable * TPropertySet{0, 3, 14};
  } else {
    TPropertySet Allowed{0, 3, 14, 65};
    if (TypeNumber == 1) Allowed = Allowed + TPropertySet{83, 84};
    if (TypeNumber == 2)
      for (int32_t N = 66; N <= 82; ++N) Allowed.Include(N);
    Applicable = Applicable * Allowed;
  }
  if (Embedded && !SeveralSelected) Applicable.Exclude(14);
  // The type changes only in the floating panel.
  if (Embedded) Applicable.Exclude(65);
}

void TPropertiesPanel_SpecialSysChgs::PrepareSelection() {
  // Without a current row the kind is 0, which matches neither range, so no field of either kind
  // is offered.
  TypeNumber = CurrentRow >= 0 ? ReadInteger(Str("@FLD@TypeI")) : 0;
  TypesDiffer = IntegersDiffer(Str("@FLD@TypeI"));
  ApplyTypeFilter();
  // A caption the caller gave (a modal form's) is kept.
  if (WindowCaption.Empty()) WindowCaption = Str("Special system changes properties");
  LanguageTabs->SetVisible(Applicable.Contains(69));
  TPropertySet Main{10};
  for (int32_t N = 65; N <= 84; ++N)
    if (N != 70) Main.Include(N);
  ShowMainTab(Main);
  BuildMainRows();
}

// Runs again after each change of kind. Groups whose property isn't applicable are left out, and
// everything has to be added between BeginRows and AttachPlacedRows.
void TPropertiesPanel_SpecialSysChgs::BuildMainRows() {
  const int32_t EditH = 18;
  BeginRows(ValueGrid);
  RowsBuilder.ColWidths[0] = 90;
  AddPlacedRows({{65, &TypeGroup, "Change type", 20, TypeCombo, 0, false},
                 {66, &ExtensionGroup, "File extension", EditH, ExtensionEdit},
                 {67, &CommandGroup, "Command", EditH, CommandEdit, 0, true, CommandButton},
                 {69, &DisplayGroup, "Displayed name", EditH, DisplayNameEdit},
                 {70, &IconGroup, "Default icon", EditH, IconEdit},
                 {68, &RegNameGroup, "Registry name", EditH, RegistryNameEdit}});
  // One tab per verb: the rows of a tab share its key, and the tab takes
  // the caption of its first row.
  static const char* const VerbCaptions[4] = {"Verb 1", "Verb 2", "Verb 3", "Verb 4"};
  TSingleRowGroup& G = VerbsGroup;
  // A tab's first row holds the tab strip above its cells.
  const int32_t TabRowH = EditH + 22;
  // Init already makes the first row, so the loop adds eleven more. The total of twelve is exactly
  // TSingleRowGroup::MaxRows; a fifth verb would overrun its arrays.
  G.Init("Verbs", TabRowH);
  G.Group.Flags = ogTabbed;
  G.Group.TabIndex = 0;
  for (int32_t V = 0; V < 4; ++V) {
    TEdit* const Edits[3] = {VerbNameEdits[V], VerbCommandEdits[V], VerbCaptionEdits[V]};
    for (int32_t I = 0; I < 3; ++I) {
      // The labels before the edits name the rows: a row caption would say
      // it twice.
      if (V > 0 || I > 0) G.AddRow(I == 0 ? VerbCaptions[V] : "", I == 0 ? TabRowH : EditH);
      // Equals 3V + I: the command of the second verb (V = 1, I = 1) is row 4, with tab key 2.
      const int32_t R = G.Group.RowCount - 1;
      // Row 0 comes from Init and not from AddRow, so its tab caption has to be set here.
      if (R == 0) G.Rows[0].Caption = Str(VerbCaptions[0]);
      G.Rows[R].TabKey = V + 1;
      G.Controls[R] = Edits[I];
      // Applies to the row added last, so it must come before the next AddRow.
      G.AddLeadingCell(VerbLabels[V][I]);
    }
  }
  // The verbs stand or fall together: one applicable number out of 71 to 82 brings in the whole
  // group.
  AddPlacedGroupIfAny(VerbProperties, G, 0);
  AddPlacedRows({{83, &EnvNameGroup, "Name", EditH, EnvNameEdit, 0, true, EnvNameButton},
                 {84, &EnvValueGroup, "Value", 60, EnvValueMemo}});
  AttachPlacedRows();
}

void TPropertiesPanel_SpecialSysChgs::ApplyColors() {
  TPropertiesPanel_ITEM_STRINGS::ApplyColors();
  // Skipped until the first install-mode page has a grid with a model behind it.
  if (InstallModeGrids[0] && InstallModeGridInfo[0].Model) RefreshGridRows(InstallModeGrids[0]);
}

// Loads a field only when it is both asked for and applicable. That keeps shared columns apart:
// for kind 1 SysChgS1 goes to the environment name, for kind 2 to the file extension.
void TPropertiesPanel_SpecialSysChgs::LoadTextFields(const TPropertySet& Which) {
  struct {
    int32_t N;
    TEdit* Edit;
    const char* Column;
  } const Fields[] = {{66, ExtensionEdit, "@FLD@SysChgS1"},
                      {67, CommandEdit, "@FLD@SysChgS2"},
                      {83, EnvNameEdit, "@FLD@SysChgS1"},
                      {68, RegistryNameEdit, "@FLD@SysChgS3"},
                      {70, IconEdit, "@FLD@SysChgS4"}};
  // The lock is a counter, so this may run inside another load; each increment needs its
  // decrement.
  ++LoadLock;
  for (const auto& F : Fields)
    if (Which.Contains(F.N) && Applicable.Contains(F.N)) LoadEdit(F.Edit, Str(F.Column));
  if (Which.Contains(84) && Applicable.Contains(84)) LoadMemo(EnvValueMemo, Str("@FLD@SysChgS2"));
  for (int32_t V = 0; V < 4; ++V) {
    if (Which.Contains(71 + 3 * V) && Applicable.Contains(71 + 3 * V))
      LoadEdit(VerbNameEdits[V], Str(VerbNameColumns[V]));
    if (Which.Contains(72 + 3 * V) && Applicable.Contains(72 + 3 * V))
      LoadEdit(VerbCommandEdits[V], Str(VerbCommandColumns[V]));
  }
  --LoadLock;
}

// FromProject refills the edits from the current row; otherwise they just switch to the language
// of the selected tab, without reading the row's texts again.
void TPropertiesPanel_SpecialSysChgs::LoadLanguageFields(bool FromProject) {
  if (!Table || CurrentRow < 0) return;
  ++LoadLock;
  const Str Lang = TabLanguage(LanguageTabs);
  auto One = [&](int32_t N, TEdit_BuffLng* E, int32_t Slot) {
    if (!Applicable.Contains(N)) return;
    if (FromProject)
      LoadLanguageTexts(E, LanguageTabs, *Table, CurrentRow, Slot);
    else
      E->SetLanguageIndex(LanguageTabs->TabIndex());
    // Compared for the shown language alone, so the colour is worked out anew on every tab change.
    E->Font().SetColor(LinkedTextsDiffer(this, Slot, Lang) ? MixedGrey : 0);
  };
  One(69, DisplayNameEdit, DisplayNameSlot);
  for (int32_t V = 0; V < 4; ++V) One(73 + 3 * V, VerbCaptionEdits[V], VerbCaptionSlots[V]);
  --LoadLock;
}

void TPropertiesPanel_SpecialSysChgs::LanguageTabChanged() {
  // When the default language itself is changing, switching the index is not enough: the texts are
  // read again and the grid redrawn.
  if (DefaultLanguageChanging()) {
    LoadLanguageFields(true);
    RefreshGridRows(ValueGrid);
    return;
  }
  LoadLanguageFields(false);
}

void TPropertiesPanel_SpecialSysChgs::LoadValues() {
  PlaceExistenceOptions();
  // Shown when at least one per-language text applies: the displayed name (69) or a verb caption
  // (73, 76, 79, 82).
  LanguageTabs->SetVisible(Applicable.Meets({69, 73, 76, 79, 82}));
  LoadInstallMode();
  LoadGroups();
  LoadConditions();
  LoadInstallOrder();
  if (Applicable.Contains(65)) {
    // Keeps the selection made here from being taken for a user's choice, which would rewrite the
    // rows.
    ++LoadLock;
    SelectComboItem(TypeCombo, SysChangeKindToText(TypeNumber));
    TypeCombo->Font().SetColor(MixedColour(Str("@FLD@TypeS")));
    --LoadLock;
  }
  TPropertySet All;
  for (int32_t N = 66; N <= 84; ++N) All.Include(N);
  LoadTextFields(All);
  LoadLanguageFields(true);
}

// Gives every selected row the new kind at once, then rebuilds the page to suit. Does nothing
// without a table stream.
void TPropertiesPanel_SpecialSysChgs::ChangeType(const Str& TypeText) {
  if (!Table || !Table->Stream) return;
  const int32_t Number = SysChangeKindFromText(TypeText);
  TMFldStream* S = Table->Stream.get();
  const int32_t TypeS = S->FieldIndexByName(Str("@FLD@TypeS"));
  const int32_t TypeI = S->FieldIndexByName(Str("@FLD@TypeI"));
  // SysChgS1 to S4 are emptied because their meaning depends on the kind: an old file extension
  // would otherwise turn up as an environment name.
  int32_t Cleared[4];
  for (int32_t I = 0; I < 4; ++I) {
    char Name[24];
    snprintf(Name, sizeof Name, "@FLD@SysChgS%d", static_cast<int>(I + 1));
    Cleared[I] = S->FieldIndexByName(Str(Name));
  }
  EachSelectedRow(*Table, View, [&](int32_t Row) {
    if (TypeS >= 0) S->SetString(TypeS, Row, TypeText);
    if (TypeI >= 0) S->SetInteger(TypeI, Row, Number);
    for (int32_t F : Cleared)
      if (F >= 0) S->SetString(F, Row, Str());
    // Comes after the row's fields are written, so that the display is updated from the new kind.
    UpdateSysChangeDisplay(*Table, Row);
  });
  TypeNumber = Number;
  TypesDiffer = false;
  // Starts again from the full set. Going from kind 1 to 2, the earlier filter has already removed
  // 66 to 82, and filtering once more could not bring them back.
  Applicable = ShownApplicable;
  ApplyTypeFilter();
  ++LoadLock;
  // All selected rows now have the same kind, so the grey for differing rows no longer holds.
  TypeCombo->Font().SetColor(0);
  --LoadLock;
  LanguageTabs->SetVisible(Applicable.Meets({69, 73, 76, 79, 82}));
  BuildMainRows();
  ShowTabForSet(Str("Groups"), {14});
  FitToContent();
  LoadTextFields({66, 67, 83, 84});
  LoadLanguageFields(true);
}

void TPropertiesPanel_SpecialSysChgs::StoreValues() {
  StoreInstallMode();
  StoreConditions();
  StoreGroups();
  // Each field is written only if WantStore accepts its number. This matters for 66 and 83, and
  // for 67 and 84, which write to the same column.
  auto Text = [&](int32_t N, TCustomEdit* E, const char* Column) {
    if (WantStore({N})) EndStoreChecked(StoreString(Str(Column), E->Text()));
  };
  Text(66, ExtensionEdit, "@FLD@SysChgS1");
  Text(67, CommandEdit, "@FLD@SysChgS2");
  Text(68, RegistryNameEdit, "@FLD@SysChgS3");
  Text(70, IconEdit, "@FLD@SysChgS4");
  if (WantStore({69}))
    EndStoreChecked(StoreLanguageTexts(DisplayNameEdit, LanguageTabs, DisplayNameSlot));
  for (int32_t V = 0; V < 4; ++V) {
    Text(71 + 3 * V, VerbNameEdits[V], VerbNameColumns[V]);
    Text(72 + 3 * V, VerbCommandEdits[V], VerbCommandColumns[V]);
    if (WantStore({73 + 3 * V}))
      EndStoreChecked(StoreLanguageTexts(VerbCaptionEdits[V], LanguageTabs, VerbCaptionSlots[V]));
  }
  Text(83, EnvNameEdit, "@FLD@SysChgS1");
  Text(84, EnvValueMemo, "@FLD@SysChgS2");
}

bool ShowNewSpecialChangeDialog(TWinControl* Host, TMainStream_Info* Table, int32_t Row,
                                const Str& Caption, uint32_t Flags, const TPropertySet& Options) {
  (void)Row; // the edit table holds the one new change
  // Always opens row 0, and falls back to the shared EditTable when the caller passes no table.
  return ShowSystemChangeProperties(Host, Table ? Table : &EditTable, 0, Caption, Flags, Options);
}

void RegisterSysChgsPanelKinds() {
  // A class already registered for 501 is kept, so repeated calls are harmless.
  if (!PanelKindClass(501)) RegisterPanelKind(501, CreatePanelOf<TPropertiesPanel_SpecialSysChgs>);
}
