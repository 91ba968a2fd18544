/*
 * Builds the property panels for folder rows and for setup type and group rows, and registers both
 * with the panel factory. CreateControls makes hidden editors, FillLists fills the choices,
 * PrepareSelection narrows the Applicable set, LoadValues places and fills rows, and StoreValues
 * writes the changes back. A property number ties the steps together: the same number marks a
 * change, picks a row and asks WantStore. LoadLock is a counter raised while editors are filled,
 * so that a load is not taken for an edit. The project-wide folder texts go another way and are
 * stored through cell bindings.
 */
#include "ui/panels/UZUD_181_Properties_Folder.h"

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_ImageFields.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_Ini.h"
#include "ui/panels/UZUD_181_Properties_Kinds.h"
#include "ui/panels/UZUD_181_Properties_SysChgs.h"
#include "ui/vcl/Menus.h"

namespace {

// The second item carries the code FI after the \x02 separator; the first has no code and so
// stands for the flag being off. The literal is cut after \x02 because a hex escape swallows the
// hex digits that follow it: in one piece, \x02F would be read as a single character and the code
// would shrink to I.
const char* const InstallAlwaysOptions = "Install on demand (default)|nInstall always\x02"
                                         "FI";
const char* const TypesGroupsSection = "FILES_GROUPS";

// Where the folder panel's project-wide values live.
const Str SectionFiles("FILES");
// The bindings keep the addresses of these strings, in SectionRef and through TGridKeyRef, so they
// must be objects that outlive the panels and not temporaries.
const Str SectionLinks("LINKS");
const Str KeyDefaultPath("DefaultPath");
const Str KeyDefaultDir("DefaultDir");
const Str KeyLocalSource("@T_LocalSource");

// Index 0 is a valid column and a negative index means there is none. A null table, or one without
// a stream, counts as having no such column, so callers need no check of their own.
bool HasColumn(TMainStream_Info* Table, const char* Column) {
  return Table && Table->Stream && Table->Stream->FieldIndexByName(Str(Column)) >= 0;
}

// Gives null when no menu service is installed; the editor then simply gets no popup menu.
TPopupMenu* PanelMenu(const char* Name) {
  return ControlServices.PanelPopupMenu ? ControlServices.PanelPopupMenu(Name) : nullptr;
}

} // namespace

// ---- Folders ----

TPropertiesPanel_FOLDER::TPropertiesPanel_FOLDER(TComponent* AOwner)
    : TPropertiesPanel_ITEM_STRINGS(AOwner) {
  HideButtonBar = true;
}

bool TPropertiesPanel_FOLDER::FileFolders() const {
  return Table == &Info_FilesFolders;
}

bool TPropertiesPanel_FOLDER::LinkFolders() const {
  return Table == &Info_LinksFolders;
}

// Runs inside the base's CreateControls, when the header and the notebook exist but this panel's
// own edits do not. It puts a two-item single-choice list in place of the notebook. A later call
// finds InstallAlwaysPanel set and does no more than hide the header and notebook again.
void TPropertiesPanel_FOLDER::FillOptionLists(TWinControl* Page) {
  // One choice only: the notebook of the item kinds' option pages is not
  // used here.
  InstallModeHeader->SetVisible(false);
  InstallModeNotebook->SetVisible(false);
  if (InstallAlwaysPanel) return;
  const int32_t ItemH = ScaleByScreenFactor(15);
  InstallAlwaysPanel = new TPanel(Page);
  InstallAlwaysPanel->SetParent(Page);
  InstallAlwaysPanel->ShowCaption = false;
  InstallAlwaysPanel->SetBevelOuter(bvNone);
  InstallAlwaysPanel->SetBorderStyle(bsSingle);
  InstallAlwaysPanel->SetBorderWidth(2);
  InstallAlwaysPanel->SetColor(clWhite);
  InstallAlwaysPanel->SetAlign(alTop);
  // Room for two items and the borders. With ItemH 15 the panel starts 36 high; should its client
  // area come out at 28, the step below adds 30 - 28 = 2 and makes it 38.
  InstallAlwaysPanel->SetHeight(2 * ItemH + 6);
  // A thicker system edge must not cost the second item its room.
  if (InstallAlwaysPanel->ClientHeight() < 2 * ItemH)
    InstallAlwaysPanel->SetHeight(InstallAlwaysPanel->Height() + 2 * ItemH -
                                  InstallAlwaysPanel->ClientHeight());
  TListBox* L = CreateOptionList(InstallAlwaysPanel, 2);
  L->SetItemHeight(ItemH);
  L->SetAlign(alClient);
  L->SetVisible(true);
  // Replaces the handler that CreateOptionList has set, which marks property 0 as changed without
  // looking at LoadLock.
  L->OnClick = [this](TObject* S) { InstallAlwaysClick(S); };
  OptionLists[olInstallAlways] = L;
}

// Choosing either item settles the list as a whole. With the mixed marks gone,
// StoreInstallAlwaysFlag counts the FI code as agreed and writes the choice to the selected rows.
void TPropertiesPanel_FOLDER::InstallAlwaysClick(TObject*) {
  if (LoadLock) return;
  SetAllListItemFlags(OptionLists[olInstallAlways], 0);
  MarkChanged(0);
}

void TPropertiesPanel_FOLDER::CreateControls() {
  TPropertiesPanel_ITEM_STRINGS::CreateControls();
  // The base call comes first because it makes the pages these editors are put on; without such a
  // page the panel itself becomes the parent.
  TWinControl* Special = SpecialPanel ? static_cast<TWinControl*>(SpecialPanel) : this;
  AltPathEdit = CreateFlatEdit(Special);
  AltPathEdit->SetVisible(false);
  AltPathEdit->SetPopupMenu(PanelMenu("PUEditVars"));
  AltPathEdit->OnChange = ChangeMarker(AltPathEdit, 44);

  // The project-wide values: grid edits bound to the project through their
  // cells, stored as they change, not by Apply.
  TWinControl* Main = MainPagePanel ? static_cast<TWinControl*>(MainPagePanel) : this;
  InitialValueEdit = new TGrid_Edit(Main);
  DefaultDirEdit = new TGrid_Edit(Main);
  LocalImageEdit = new TGrid_Edit(Main);
  // Its menu acts on the edit of the next cell.
  LocalImageButton = new TGrid_Btn_MP_TSource(Main);
  LocalImageButton->SetParent(Main);
  LocalImageButton->SetVisible(false);
  for (TEdit* E : {InitialValueEdit, DefaultDirEdit, LocalImageEdit}) {
    E->SetParent(Main);
    E->SetVisible(false);
  }
  // Both texts are kept per language under a section, so they share the caption routines. FILES is
  // the starting section; LoadValues and LoadProjectTexts switch the default subfolder to LINKS
  // for link folders.
  for (TCellKeyBinding* B : {&InitialBinding, &DefaultDirBinding}) {
    B->OnLoad = TGridLoadRoutine::LoadLanguageCaption;
    B->OnStore = TGridStoreRoutine::StoreLanguageCaption;
    B->SectionRef = &SectionFiles;
  }
  InitialBinding.KeyRef = TGridKeyRef(&KeyDefaultPath);
  DefaultDirBinding.KeyRef = TGridKeyRef(&KeyDefaultDir);
  // The local image path is a project setting: its binding gets a key, but neither a section nor
  // the language tabs.
  LocalImageBinding.OnLoad = TGridLoadRoutine::LoadProjectSettingText;
  LocalImageBinding.OnStore = TGridStoreRoutine::StoreProjectSettingText;
  LocalImageBinding.KeyRef = TGridKeyRef(&KeyLocalSource);
  // A load puts the values into the edits: no store meanwhile.
  for (TCellKeyBinding* B : {&InitialBinding, &DefaultDirBinding, &LocalImageBinding})
    B->StoreLock = &GridChangeLock;
}

void TPropertiesPanel_FOLDER::FillLists() {
  TPropertiesPanel_ITEM_STRINGS::FillLists();
  FillOptionList(OptionLists[olInstallAlways], Str(InstallAlwaysOptions));
  OptionLists[olInstallAlways]->SetVisible(true);
}

void TPropertiesPanel_FOLDER::PrepareSelection() {
  ShowMainTab({42, 43});
}

void TPropertiesPanel_FOLDER::ApplyColors() {
  TPropertiesPanel_ITEM_STRINGS::ApplyColors();
  if (OptionLists[olInstallAlways]) OptionLists[olInstallAlways]->Invalidate();
}

void TPropertiesPanel_FOLDER::LoadProjectTexts() {
  // The texts follow the Main tab's language; the link folders keep their
  // default subfolder in their own section. The grid works on its own
  // copies of the bindings: those are the ones told.
  const Str* DirSection = LinkFolders() ? &SectionLinks : &SectionFiles;
  ++LoadLock;
  for (TEdit* E : {InitialValueEdit, DefaultDirEdit, LocalImageEdit}) {
    // No binding means that the edit has no placed row: LoadValues set its Tag to 0 and the last
    // build did not offer the row again.
    TCellKeyBinding* B = ControlKeyBinding(E);
    if (!B) continue;
    if (E != LocalImageEdit) B->LanguageTabs = LanguageTabs;
    if (E == DefaultDirEdit) B->SectionRef = DirSection;
    FieldRefresh(E);
  }
  --LoadLock;
}

void TPropertiesPanel_FOLDER::LanguageTabChanged() {
  // Property 9, the local image path, does not depend on the language, so it gives no reason to
  // reload by itself.
  if (Applicable.Meets({42, 43})) LoadProjectTexts();
}

// Builds the main grid and then the special grid with one shared RowsBuilder. BeginRows starts a
// set of rows and AttachPlacedRows hands it over, so the first set must be attached before the
// second is begun. The values are loaded after that, into editors that already have their place.
void TPropertiesPanel_FOLDER::LoadValues() {
  const int32_t EditH = 18;
  // An edit names its cell's binding only while its row is placed: a row
  // the folder shown now does not offer keeps no binding of a grid built
  // before, which this build frees.
  for (TEdit* E : {InitialValueEdit, DefaultDirEdit, LocalImageEdit}) E->Tag = 0;
  BeginRows(ValueGrid);
  RowsBuilder.ColWidths[0] = 120;
  // Tabs and section must be set before the rows are attached, because the grid takes copies of
  // the bindings; a later change to these members would not reach it.
  InitialBinding.LanguageTabs = LanguageTabs;
  DefaultDirBinding.LanguageTabs = LanguageTabs;
  DefaultDirBinding.SectionRef = LinkFolders() ? &SectionLinks : &SectionFiles;
  InitialGroup.Init("Initial value", EditH);
  InitialGroup.Controls[0] = InitialValueEdit;
  InitialGroup.Cells[0].Binding = &InitialBinding;
  DefaultDirGroup.Init("Default subfolder", EditH);
  DefaultDirGroup.Controls[0] = DefaultDirEdit;
  DefaultDirGroup.Cells[0].Binding = &DefaultDirBinding;
  LocalImageGroup.Init("Local image path", EditH);
  LocalImageGroup.Controls[0] = LocalImageEdit;
  // The button goes in front of the edit and pushes it from cell 0 to cell 1, which is why the
  // binding below is given to Cells[1].
  LocalImageGroup.AddLeadingCell(LocalImageButton);
  LocalImageGroup.Cells[1].Binding = &LocalImageBinding;
  // File folders offer the three rows, link folders just the default subfolder. Folders of other
  // tables get none of them.
  if (FileFolders()) {
    AddPlacedGroup(42, InitialGroup, 0);
    AddPlacedGroup(43, DefaultDirGroup, 0);
    AddPlacedGroup(9, LocalImageGroup, 0);
  } else if (LinkFolders()) {
    AddPlacedGroup(43, DefaultDirGroup, 0);
  }
  AttachPlacedRows();
  LoadProjectTexts();

  BeginRows(SpecialGrid);
  RowsBuilder.ColWidths[0] = 120;
  AddPlacedRows({{4, &OrderGroup, "Installation order", PositiveSpin->Height(), PositiveSpin},
                 {44, &AltPathGroup, "Alternative path", EditH, AltPathEdit}});
  AttachPlacedRows();

  LoadInstallIndex();
  ++LoadLock;
  // Must run before the groups and conditions are loaded: when the row's flag bit is clear it
  // takes 1, 2, 3 and 14 out of Applicable, and those loaders then leave their controls alone.
  LoadSetupTypeFlag();
  --LoadLock;
  LoadGroupNames();
  LoadConditions();
  if (Applicable.Contains(44)) {
    ++LoadLock;
    LoadEdit(AltPathEdit, Str("@FLD@AltValue"));
    --LoadLock;
  }
  LanguageTabs->SetVisible(Applicable.Meets({42, 43}) && (FileFolders() || LinkFolders()));
}

// The install-always flag is stored before groups and conditions because that step decides whether
// 1, 2, 3 and 14 apply, and reloads conditions without pending changes. The project-wide texts are
// missing here since their bindings store them while the user types.
void TPropertiesPanel_FOLDER::StoreValues() {
  StoreInstallIndex();
  StoreInstallAlwaysFlag();
  StoreGroupNames();
  StoreConditions();
  if (WantStore({44})) EndStoreChecked(StoreString(Str("@FLD@AltValue"), AltPathEdit->Text()));
}

void TPropertiesPanel_FOLDER::GroupsListChanged() {
  if (!Applicable.Contains(14)) return;
  ++LoadLock;
  LoadGroupNames();
  --LoadLock;
}

// ---- Setup types and groups ----

TPropertiesPanel_TYPE_GROUP::TPropertiesPanel_TYPE_GROUP(TComponent* AOwner)
    : TPropertiesPanel_ITEM_STRINGS(AOwner) {
  HideButtonBar = true;
}

Str TPropertiesPanel_TYPE_GROUP::ReadObjectText(const char* Tag, const Str& Name,
                                                const Str& Language) {
  return ReadInfoTextOrNeutral(Str(TypesGroupsSection), MakeTaggedKey(Tag, Name), Language);
}

void TPropertiesPanel_TYPE_GROUP::CreateControls() {
  TPropertiesPanel_ITEM_STRINGS::CreateControls();
  TWinControl* Main = MainPagePanel ? static_cast<TWinControl*>(MainPagePanel) : this;
  TMemo** Memos[3] = {&CaptionMemo, &ListNotesMemo, &FootnotesMemo};
  const int32_t Numbers[3] = {10, 53, 54};
  for (int32_t I = 0; I < 3; ++I) {
    TMemo* M = CreateFlatMemoVScroll(Main);
    M->SetVisible(false);
    M->SetPopupMenu(PanelMenu("PUMemo"));
    // A copy made anew in each round, so that the handler captures its own number and not the
    // running index.
    const int32_t N = Numbers[I];
    M->OnChange = [this, N](TObject*) {
      if (!LoadLock) MarkChanged(N);
    };
    *Memos[I] = M;
  }
  TWinControl* Special = SpecialPanel ? static_cast<TWinControl*>(SpecialPanel) : this;
  ExtraSizeSpin = new TGrid_SpinEdit_JustPositive(Special);
  ExtraSizeSpin->SetParent(Special);
  ExtraSizeSpin->SetVisible(false);
  ExtraSizeSpin->OnChange = ChangeMarker(ExtraSizeSpin, 52);
  VersionEdit = CreateFlatEdit(Special);
  VersionEdit->SetVisible(false);
  VersionEdit->OnChange = ChangeMarker(VersionEdit, 55);
  ImageField = new TGrid_ImageSource(Special);
  ImageField->SetParent(Special);
  ImageField->SetVisible(false);
  // Two pixels less than the row height that LoadValues asks for, which leaves a gap to the next
  // row.
  ImageField->SetHeight(ImageFieldHeight - 2);
  ImageSource = ImageField->Combo;
  // The field reports the combo's changes after its preview follows them.
  ImageField->OnChange = ChangeMarker(ImageSource, 56);
}

void TPropertiesPanel_TYPE_GROUP::FillLists() {
  TPropertiesPanel_ITEM_STRINGS::FillLists();
  RefreshImageList();
}

void TPropertiesPanel_TYPE_GROUP::RefreshImageList() {
  if (!ImageSource) return;
  // The choice is remembered by its value and not by its position, because the project's images
  // may have been added to, removed or reordered since the last fill.
  const Str Chosen = ImageSource->SelectedValue();
  ++LoadLock; // the refill is no change of the user's
  ImageField->SetSourceItems(ControlServices.ImageSourceList);
  ImageField->SetSourceText(Chosen);
  --LoadLock;
}

void TPropertiesPanel_TYPE_GROUP::PrepareSelection() {
  // What the table has no column for is not offered: the setup types keep
  // no order, size, version or conditions, and an edit of them would be
  // reported as applied while nothing was stored.
  static const struct {
    int32_t Property;
    const char* Column;
  } Stored[] = {{1, "@FLD@Condition"}, {2, "@FLD@OS"}, {3, "@FLD@Lng"},
                {4, "@FLD@InstIx"},    {52, "ESize"},  {55, "@FLD@VersionS"}};
  for (const auto& S : Stored)
    if (!HasColumn(Table, S.Column)) Applicable.Exclude(S.Property);
  // The first setup type is the default one: no conditions, size, notes
  // or image of its own; alone, it has no order either.
  if ((ShowFlags & sfSetupTypes) && CurrentRow == 0) {
    for (int32_t N : {52, 53, 54, 1, 2, 3, 56}) Applicable.Exclude(N);
    if (ViewRowCount <= 1) Applicable.Exclude(4);
  }
}

void TPropertiesPanel_TYPE_GROUP::ApplyColors() {
  TPropertiesPanel_ITEM_STRINGS::ApplyColors();
  ShowMainTab({10, 53, 54});
}

// Reads the texts under CurrentName and the language of the current tab, so the name has to be set
// beforehand. LoadLock keeps the memos' change handlers quiet while SetText runs.
void TPropertiesPanel_TYPE_GROUP::LoadTexts() {
  ++LoadLock;
  const Str Lang = TabLanguage(LanguageTabs);
  if (Applicable.Contains(10)) CaptionMemo->SetText(ReadObjectText("CPTN", CurrentName, Lang));
  if (Applicable.Contains(53)) ListNotesMemo->SetText(ReadObjectText("LIST", CurrentName, Lang));
  if (Applicable.Contains(54)) FootnotesMemo->SetText(ReadObjectText("DESC", CurrentName, Lang));
  --LoadLock;
}

void TPropertiesPanel_TYPE_GROUP::LanguageTabChanged() {
  LoadTexts();
}

void TPropertiesPanel_TYPE_GROUP::LoadValues() {
  BeginRows(ValueGrid);
  AddPlacedRows({{10, &CaptionGroup, "Caption", 40, CaptionMemo},
                 {53, &ListGroup, "List notes", 40, ListNotesMemo},
                 {54, &FootGroup, "Footnotes", 40, FootnotesMemo}});
  AttachPlacedRows();

  BeginRows(SpecialGrid);
  AddPlacedRows({{4, &OrderGroup, "Installation order", PositiveSpin->Height(), PositiveSpin},
                 {52, &SizeGroup, "Extra size (Kb)", ExtraSizeSpin->Height(), ExtraSizeSpin},
                 {55, &VersionGroup, "Version", 18, VersionEdit},
                 {56, &ImageGroup, "Image", ImageFieldHeight, ImageField}});
  AttachPlacedRows();

  // Set before LoadTexts and the image lookup, since both build their keys from it. StoreValues
  // later writes under this same name. Without a current row the name is empty.
  CurrentName = CurrentRow >= 0 ? ReadString(Str("Name")) : Str();
  LoadTexts();
  LoadConditions();
  ++LoadLock;
  if (Applicable.Contains(4)) LoadSpinEdit(PositiveSpin, Str("@FLD@InstIx"));
  if (Applicable.Contains(52)) LoadNumberSpin(ExtraSizeSpin, Str("ESize"));
  if (Applicable.Contains(55)) LoadEdit(VersionEdit, Str("@FLD@VersionS"));
  if (Applicable.Contains(56))
    ImageField->SetSourceText(
        GetInfoVisualSubKey(Str(TypesGroupsSection), MakeImageKey(CurrentName), Str("IMGNAME")));
  --LoadLock;
  LoadGroupNames();
  LanguageTabs->SetVisible(Applicable.Meets({10, 53, 54}));
}

void TPropertiesPanel_TYPE_GROUP::StoreValues() {
  const Str Lang = TabLanguage(LanguageTabs);
  // The texts and the image belong to the name shown, not to every row.
  struct {
    int32_t N;
    const char* Tag;
    TMemo* Memo;
  } const Texts[] = {
      {10, "CPTN", CaptionMemo}, {53, "LIST", ListNotesMemo}, {54, "DESC", FootnotesMemo}};
  for (const auto& T : Texts) {
    if (!WantStore({T.N})) continue;
    // The texts live in the project's installer texts and not in the table's rows, so no row store
    // takes note of them and the project is marked as modified by hand.
    WriteIniLangKeyEncoded(PrjInfoText, Str(TypesGroupsSection), MakeTaggedKey(T.Tag, CurrentName),
                           T.Memo->Text(), Lang);
    MarkProjectModified();
    EndStoreChecked(true);
  }
  // A table without the condition column still has to finish pending changes of 3, 1 and 2; they
  // are ended as done without a write.
  if (HasColumn(Table, "@FLD@Condition"))
    StoreConditions();
  else
    for (int32_t N : {3, 1, 2})
      if (WantStore({N})) EndStoreChecked(true); // nowhere to keep them
  // The test short-circuits: with the column missing the step ends as successful and StoreInteger
  // is not called. The size and version steps below work the same way.
  if (WantStore({4}))
    EndStoreChecked(!HasColumn(Table, "@FLD@InstIx") ||
                    StoreInteger(Str("@FLD@InstIx"), PositiveSpin->Value()));
  if (WantStore({52})) {
    // ESize is kept as text, so the number is written in decimal. The longest 32-bit value,
    // -2147483648, needs 11 characters and the closing zero, which fits in 16.
    char Buf[16];
    snprintf(Buf, sizeof Buf, "%d", static_cast<int>(ExtraSizeSpin->Value()));
    EndStoreChecked(!HasColumn(Table, "ESize") || StoreString(Str("ESize"), Str(Buf)));
  }
  if (WantStore({55}))
    EndStoreChecked(!HasColumn(Table, "@FLD@VersionS") ||
                    StoreString(Str("@FLD@VersionS"), VersionEdit->Text()));
  if (WantStore({56})) {
    SetInfoVisualSubKey(Str(TypesGroupsSection), MakeImageKey(CurrentName), Str("IMGNAME"),
                        ImageSource->SelectedValue());
    EndStoreChecked(true);
  }
  StoreCabinet();
}

// ---- Registration ----

void RegisterKindPanelKinds() {
  // A slot that already has a class keeps it, so the order of registration decides: whatever is
  // registered for 205 or 250 before this call wins, and a second call changes nothing.
  RegisterIniPanelKinds();
  if (!PanelKindClass(205)) RegisterPanelKind(205, CreatePanelOf<TPropertiesPanel_FOLDER>);
  if (!PanelKindClass(250)) RegisterPanelKind(250, CreatePanelOf<TPropertiesPanel_TYPE_GROUP>);
  RegisterSysChgsPanelKinds();
}
