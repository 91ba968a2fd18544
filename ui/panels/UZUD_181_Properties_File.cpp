/*
 * Shows the properties of the selected file rows in a panel and writes the edited ones back, with
 * a derived panel for temporary files that adds a working folder, arguments and a linked variable.
 * The controls must exist and their lists be filled before a selection is prepared; preparing
 * reads the row flags and narrows Applicable and ShowFlags, on which building the rows and loading
 * the values then depend. Property numbers tie the parts together: a control marks its number as
 * changed, and the store step that asks for that number writes the column. LoadLock keeps values
 * set during loading from counting as edits. Free functions check empty folders for duplicates,
 * choose a new source file and register both panels.
 */
#include "ui/panels/UZUD_181_Properties_File.h"

#include <cstring>
#include <string>

#include "gfx/Dcout.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_order.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "sys/FilesUt.h"
#include "sys/TimeUt.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/vcl/DateTimePicker.h"
#include "ui/vcl/Menus.h"

// These texts are stored in @FLD@FileITimeS and compared exactly in LoadFileTime. If one is
// altered, rows already stored with the old text are read as holding a picked date and time.
const char* const OriginalFileTimeText = "#Original file time";
const char* const InstallationTimeText = "#Installation time";
// The order must match the names FillLists adds to AttributesList, since loading and storing pair
// item and bit by index. With "Read only" and "Hidden" ticked, the value is 0x1 | 0x2 = 0x3.
const int32_t FileAttributeBits[4] = {0x20, 0x1, 0x2, 0x4};

// The functions start out empty until someone assigns them, so each use tests the function first
// and falls back or skips the step.
TSourceFileServices SourceFileServices;

namespace {

constexpr TColor MixedGrey = 0x808080;
// With this bit in ShowFlags, BuildMainRows gives the output name no popup menu.
constexpr uint32_t sfNoOutputPopup = 0x8000000;
constexpr int32_t OutputNameError = 1;

const char* const SourceFilter =
    "All files (*.*)|*.*|Program files (exe)|*.exe|Library files (dll,ocx)|*.dll;*.ocx|Text files "
    "(txt,doc,pdf,html)|*.txt;*.doc;*.pdf;*.html;*.htm;*.shtm|Help files "
    "(hlp,cnt,gid)|*.hlp;*.cnt;*.gid|Image files "
    "(bmp,jpg,gif,pcx,png)|*.bmp;*.jpg;*.gif;*.pcx;*.png";

// An assigned PanelInputCheck replaces the default check altogether. The store steps call this
// before they write, so a refused text leaves the table untouched.
bool CheckInput(const Str& Text, const char* Label) {
  return PanelInputCheck ? PanelInputCheck(Text, Str(Label))
                         : DefaultPanelInputCheck(Text, Str(Label));
}

// Strips spaces only at both ends; tabs and inner spaces stay. "  my tag " becomes "my tag", and a
// text of spaces alone becomes empty.
Str Trimmed(const Str& Text) {
  std::string T(Text.View());
  while (!T.empty() && T.front() == ' ') T.erase(T.begin());
  while (!T.empty() && T.back() == ' ') T.pop_back();
  return Str(T.c_str());
}

// Whether some row of the dialogs' edit table (all of them count as
// selected) has Bits in the integer column.
bool AnyEditRowHas(const char* Column, int32_t Bits) {
  // A missing stream or column counts as no match. One row with any of the bits is enough: 0x300
  // matches both 0x100 and 0x200.
  TMFldStream* S = EditTable.Stream.get();
  const int32_t F = S ? S->FieldIndexByName(Str(Column)) : -1;
  if (F < 0) return false;
  for (int32_t R = 0; R < S->RowCount(); ++R)
    if (S->GetInteger(F, R) & Bits) return true;
  return false;
}

} // namespace

// ---- The file panel ----

TPropertiesPanel_FILE::TPropertiesPanel_FILE(TComponent* AOwner)
    : TPropertiesPanel_ITEM_ITEM(AOwner) {}

// Pages are added only when their name is not there yet, so a repeated call makes no duplicates.
// The last number of each list entry is the install-mode page on which BuildOtherRows later places
// that list.
void TPropertiesPanel_FILE::FillOptionLists(TWinControl*) {
  InstallModePadding->SetVisible(true);
  for (const char* Name : {"Overwrite options", "Additional options"})
    if (InstallModeNotebook->Pages().IndexOf(Str(Name)) < 0) InstallModeNotebook->Pages().Add(Name);
  CreateInstallModePanels(1, 2);
  CreateInstallModeGrids(2);
  CreateOptionLists({{olExistence, 4, false, 0},
                     {olRequired, 1, true, 0},
                     {olOverwriteNewer, 3, false, 1},
                     {olOverwriteLanguage, 3, false, 1},
                     {olOtherOverwrite, 2, true, 1},
                     {olShared, 3, true, 2},
                     {olExtra, 5, true, 2}});
}

void TPropertiesPanel_FILE::CreateControls() {
  TPropertiesPanel_ITEM_ITEM::CreateControls();
  FirstDialogKey = Str("DLG_FILECORRUPTED");
  // Read only after the inherited call, which has had its chance to create the page by then;
  // without a page the controls sit on the panel itself.
  TWinControl* Main = MainPagePanel ? static_cast<TWinControl*>(MainPagePanel) : this;

  // Two columns of two rows: archive and read-only, hidden and system.
  AttributesPanel = CreateWhitePanel(Main, 161, 2 * 14 + 2);
  AttributesList = CreateBitList(AttributesPanel, 25);
  AttributesList->SetAlign(alClient);
  AttributesList->SetColumns(2);
  AttributesList->OnDrawItem = [this](TObject*, int32_t I, const RECT& R, UINT) {
    DrawAttributeItem(I, R);
  };

  SourceEdit = CreateFlatEdit(Main);
  SourceEdit->SetVisible(false);
  // The number given to ChangeMarker is the property number. It has to agree with the row in
  // BuildMainRows and with WantStore in the matching store step, or an edit would not reach its
  // column.
  SourceEdit->OnChange = ChangeMarker(SourceEdit, 9);
  OutputNameEdit = CreateFlatEdit(Main);
  OutputNameEdit->SetVisible(false);
  if (ControlServices.PanelPopupMenu)
    OutputNameEdit->SetPopupMenu(ControlServices.PanelPopupMenu("PU_Props_File_OutName"));
  OutputNameEdit->OnChange = ChangeMarker(OutputNameEdit, 7);

  FileTimePanel = CreateWhitePanel(Main, 131, 70);
  FileTimeList = new TListBoxInt(FileTimePanel);
  FileTimeList->SetParent(FileTimePanel);
  FileTimeList->SetBounds(0, 0, 160, 44);
  FileTimeList->SetBorderStyle(bsNone);
  FileTimeList->Ctl3D = false;
  FileTimeList->SetColor(clWhite);
  FileTimeList->SetStyle(lbOwnerDrawFixed);
  FileTimeList->SetItemHeight(ScaleByScreenFactor(14));
  SetStandardFont(FileTimeList);
  FileTimeList->OnClick = [this](TObject* S) { FileTimeClick(S); };
  FileTimeList->OnDrawItem = [this](TObject*, int32_t I, const RECT& R, UINT) {
    DrawFileTimeItem(I, R);
  };
  DatePicker = new TDateTimePicker(FileTimePanel);
  DatePicker->SetParent(FileTimePanel);
  DatePicker->SetBounds(24, 46, 90, 20);
  TimePicker = new TDateTimePicker(FileTimePanel);
  TimePicker->SetParent(FileTimePanel);
  TimePicker->SetKind(dtkTime);
  TimePicker->SetBounds(24 + 89, 46, 90, 20);
  // P is captured by value, so each picker clears its own mixed mark. The list's marks go too,
  // because a picked time is written to all selected rows as one choice.
  for (TDateTimePicker* P : {DatePicker, TimePicker})
    P->OnChange = [this, P](TObject*) {
      // LoadFileTime sets both pickers under LoadLock; without this test, a change raised by
      // loading would switch the choice to ftcThis and mark property 15 as changed.
      if (LoadLock) return;
      ClearMixedMark(P);
      // Picking a time means the picked time.
      if (FileTimeList->ItemIndex() != ftcThis) FileTimeList->SetItemIndex(ftcThis);
      SetAllListItemFlags(FileTimeList, 0);
      MarkChanged(15);
    };

  TWinControl* Special = SpecialPanel ? static_cast<TWinControl*>(SpecialPanel) : this;
  TagEdit = CreateFlatEdit(Special);
  TagEdit->SetVisible(false);
  TagEdit->OnChange = ChangeMarker(TagEdit, 26);
  CreateDialogTextMemo();
}

void TPropertiesPanel_FILE::FillLists() {
  TPropertiesPanel_ITEM_ITEM::FillLists();
  // The tabs are cleared first so that filling again does not double them. Clearing can leave no
  // tab selected, hence the test of TabIndex below.
  InstallModeTabs->Tabs().Clear();
  for (const char* Name : {"Main options", "Overwrite options", "Additional options"})
    InstallModeTabs->Tabs().Add(Name);
  if (InstallModeTabs->TabIndex() < 0) InstallModeTabs->SetTabIndex(0);
  FillOptionList(OptionLists[olExistence], Str(ExistenceOptionsFile));
  FillOptionList(OptionLists[olRequired], Str(RequiredOptions));
  FillOptionList(OptionLists[olOverwriteNewer], Str(OverwriteNewerOptions));
  FillOptionList(OptionLists[olOverwriteLanguage], Str(OverwriteLanguageOptions));
  FillOptionList(OptionLists[olOtherOverwrite], Str(OtherOverwriteOptions));
  FillOptionList(OptionLists[olShared], Str(SharedOptionsFile));
  FillOptionList(OptionLists[olExtra], Str(ExtraOptionsFile));
  for (TDateTimePicker* P : {DatePicker, TimePicker}) P->SetColor(0xFAFFF5);
  AttributesList->Items().Clear();
  for (const char* Name : {"Archive", "Read only", "Hidden", "System"})
    AttributesList->Items().Add(Name);
  FileTimeList->Items().Clear();
  // The order must follow TFileTimeChoice, because the item index is used directly as the choice
  // when loading and storing.
  for (const char* Name : {"Original", "Installation time", "This (Date / Time):"})
    FileTimeList->Items().Add(Name);
  // The list as wide as its longest text and the glyph; the pickers under
  // it, the time picker overlapping the date picker by one pixel.
  int32_t W = 160;
  if (HDC DC = GetDC(nullptr)) {
    // The list's font has to be selected for the measured width to fit its text. The previous font
    // goes back before the context is released, since a shared context must not keep a font owned
    // by the list.
    HGDIOBJ Old = SelectObject(DC, FileTimeList->Font().Handle());
    SIZE Size{};
    const char* Longest = "This (Date / Time):";
    GetTextExtentPoint32A(DC, Longest, static_cast<int>(std::strlen(Longest)), &Size);
    SelectObject(DC, Old);
    ReleaseDC(nullptr, DC);
    // The 24 leaves room for the glyph: a text 110 pixels wide makes the list 134 wide.
    W = Size.cx + 24;
  }
  const int32_t ListH = 3 * FileTimeList->ItemHeight();
  FileTimeList->SetBounds(0, 0, W, ListH);
  DatePicker->SetBounds(24, ListH + 2, DatePicker->Width(), DatePicker->Height());
  TimePicker->SetBounds(24 + DatePicker->Width() - 1, ListH + 2, TimePicker->Width(),
                        TimePicker->Height());
  // The wider of list and picker pair decides. With 14-pixel items, 90 by 20 pickers and W = 134,
  // the time picker starts at 24 + 90 - 1 = 113 and ends at 203, so the panel is 205 wide and 42 +
  // 2 + 20 + 2 = 66 high. BuildMainRows takes the row height from this panel, so the lists must be
  // filled before the rows are built.
  FileTimePanel->SetBounds(0, 0, std::max(W, TimePicker->Left() + TimePicker->Width()) + 2,
                           ListH + 2 + DatePicker->Height() + 2);
}

// The flags are reset first, so nothing of an earlier selection survives when there is no table.
// The edit table is scanned row by row, while other tables are asked about the selection of View.
void TPropertiesPanel_FILE::ReadRowFlags() {
  EmptyFolderRows = Bit200Rows = DynamicRows = false;
  if (!Table) return;
  if (Table == &EditTable) {
    EmptyFolderRows = AnyEditRowHas("@FLD@IMINT", EmptyFolderRowBit);
    Bit200Rows = AnyEditRowHas("@FLD@IMINT", Bit200RowBit);
    DynamicRows = AnyEditRowHas("@FLD@State", 1);
    return;
  }
  // The selection's rows of bit 0x100 and 0x200 of @FLD@IMINT, and of a
  // dynamic state (bit 1 of @FLD@State).
  EmptyFolderRows = SelectionHasIMINT256(*Table, View);
  Bit200Rows = SelectionHasIMINT512(*Table, View);
  DynamicRows = SelectionHasState(*Table, View, 1);
}

// Works from the flags of ReadRowFlags, so that must run first. It only takes properties away and
// adds show flags; nothing here gives a property back.
void TPropertiesPanel_FILE::DropForRowFlags() {
  if (DynamicRows) {
    // This flag carries the dynamic state onward: StoreSource skips the file facts, BuildMainRows
    // drops the popup menu, and the temporary panel picks its caption by it.
    ShowFlags |= sfSpecialFile;
    Applicable.Exclude(61);
  }
  // Alias, old names, output name and source belong to a single row. StoreSource and
  // StoreOutputName rely on this when they refresh only CurrentRow.
  if (SeveralSelected)
    for (int32_t N : {5, 6, 7, 9}) Applicable.Exclude(N);
  if (DynamicRows) Applicable.Exclude(26);
  // Among others, these rows lose source, file time, attributes, tag and dialog text. The output
  // name (7) is kept here for 0x200 rows and dropped below for empty-folder rows.
  if (EmptyFolderRows || Bit200Rows)
    for (int32_t N : {0, 4, 5, 6, 9, 15, 23, 25, 26, 44, 57, 58, 59, 60, 61, 62, 64})
      Applicable.Exclude(N);
  if (EmptyFolderRows) {
    Applicable.Exclude(7);
    Validation.Validate = [this](TMainStream_Info* T, const TPropertySet& C, uint32_t F,
                                 TPanelValidation& R) {
      return ValidateEmptyFolder(this, T, C, F, R);
    };
    // One folder given to several empty-folder rows would make them duplicates of each other, so
    // the folder cannot be edited for them together.
    if (SeveralSelected) Applicable.Exclude(11);
    ShowFlags |= sfSpecialFileRow;
  }
}

void TPropertiesPanel_FILE::PrepareSelection() {
  DropFolderWhenFiltered();
  ReadRowFlags();
  DropForRowFlags();
  // Comes last because the exclusions above decide which of these main-page properties still
  // apply.
  ShowMainTab({7, 9, 15, 25});
}

void TPropertiesPanel_FILE::ApplyColors() {
  TPropertiesPanel_ITEM_ITEM::ApplyColors();
  // A grid may have no model yet when colours are applied, for example the overwrite page, on
  // which BuildOtherRows places nothing for temporary files.
  for (int32_t I = 0; I < 3; ++I)
    if (InstallModeGrids[I] && InstallModeGridInfo[I].Model) RefreshGridRows(InstallModeGrids[I]);
}

void TPropertiesPanel_FILE::BindFolderTree() {
  BindFolderTreeTo(&Info_FilesFolders);
}

void TPropertiesPanel_FILE::BuildMainRows(bool Temporary) {
  const int32_t EditH = 18;
  BeginRows(ValueGrid);
  if (Temporary) RowsBuilder.ColWidths[0] = 110;
  // The output name's menu only for plain rows.
  const bool Plain =
      !(ShowFlags & sfNoOutputPopup) && !Bit200Rows && !DynamicRows && !(ShowFlags & sfSpecialFile);
  // Set again on every load, since the same edit serves one selection after another and would
  // otherwise keep the menu of the previous one.
  OutputNameEdit->SetPopupMenu(Plain && ControlServices.PanelPopupMenu
                                   ? ControlServices.PanelPopupMenu("PU_Props_File_OutName")
                                   : nullptr);
  AddPlacedRows(
      {{9, &SourceGroup, "Source", EditH, SourceEdit},
       {7, &OutputGroup, "Output name", EditH, OutputNameEdit, 511},
       {25, &AttributesGroup, "Attributes", AttributesPanel->Height() + 2, AttributesPanel, 514,
        false},
       {15, &FileTimeGroup, "File time", FileTimePanel->Height() + 2, FileTimePanel, 513, false}});
  // These rows must be added before AttachPlacedRows, which closes the set begun by BeginRows.
  if (Temporary)
    AddPlacedRows({{12, &WorkingGroup, "Working dir", EditH, WorkingFolderEdit, 534, true,
                    WorkingFolderControl},
                   {13, &ArgumentsGroup, "Arguments", EditH, ArgumentsEdit, 533},
                   {30, &LinkedGroup, "Linked variable", EditH, LinkedVariableEdit}});
  AttachPlacedRows();
}

void TPropertiesPanel_FILE::BuildOtherRows() {
  // Special page.
  BeginRows(SpecialGrid);
  AddOrderAliasOldNamesGroups();
  AddPlacedRows({{26, &TagGroup, "Tag", 18, TagEdit, 515}});
  AttachPlacedRows();

  // Dialogs page.
  BeginRows(DialogsGrid);
  AddPlacedRows({{61, &DialogGroup, "Error dialog", 80, DialogTextMemo}});
  AttachPlacedRows();

  // Install-mode pages.
  const bool Temporary = (ShowFlags & sfTempFile) != 0;
  // The existence and overwrite lists are left out for temporary files; the additional options
  // stay on page 2 for both kinds.
  if (Temporary) {
    PlaceOptionListGroup(0, "Main options", {{"", OptionLists[olRequired]}});
  } else {
    PlaceOptionListGroup(0, "Main options",
                         {{"", OptionLists[olExistence]}, {"", OptionLists[olRequired]}});
    PlaceOptionListGroup(1, "Overwrite options",
                         {{"When the file to overwrite is NEWER:", OptionLists[olOverwriteNewer]},
                          {"When the file to overwrite belongs to a different language:",
                           OptionLists[olOverwriteLanguage]},
                          {"Other:", OptionLists[olOtherOverwrite]}});
  }
  PlaceAdditionalOptions(2);
  InstallModeTabs->Invalidate();
  InstallModePadding->Invalidate();
}

void TPropertiesPanel_FILE::LoadFileValues() {
  // The source is also loaded when only the output name applies, so SourceEdit then holds the
  // current row's source although property 9 is not offered.
  if (Applicable.Contains(7) || Applicable.Contains(9)) LoadSource();
  LoadOutputName();
  LoadFileTime();
  LoadAttributes();
  LoadInstallOrder();
  if (Applicable.Contains(5)) LoadAlias();
  if (Applicable.Contains(6)) LoadOldNames();
  LoadTag();
  LoadDialogText();
  LoadInstallMode();
  LoadGroups();
  LoadDestination();
  LoadConditions();
  LoadCabinet();
  DialogsTabs->SetVisible(Applicable.Meets({57, 58, 59, 60, 61, 62}));
}

void TPropertiesPanel_FILE::LoadValues() {
  BuildMainRows(false);
  BuildOtherRows();
  LoadFileValues();
}

void TPropertiesPanel_FILE::LoadSource() {
  // LoadLock is a counter, not a switch, so a load inside another load does not lift the guard too
  // early.
  ++LoadLock;
  LoadEdit(SourceEdit, Str("@FLD@FileIn"));
  --LoadLock;
}

void TPropertiesPanel_FILE::LoadOutputName() {
  if (!Applicable.Contains(7)) return;
  ++LoadLock;
  LoadEdit(OutputNameEdit, Str("@FLD@FileOut"));
  --LoadLock;
}

void TPropertiesPanel_FILE::LoadTag() {
  if (!Applicable.Contains(26)) return;
  ++LoadLock;
  LoadEdit(TagEdit, Str("@FLD@Tag"));
  --LoadLock;
}

// The stored text decides the choice: an empty text or the installation marker gives
// ftcInstallation, the original marker gives ftcOriginal, and anything else is a picked time whose
// value comes back in Time.
void TPropertiesPanel_FILE::LoadFileTime() {
  if (!Applicable.Contains(15) || !Table || !Table->Stream || CurrentRow < 0) return;
  ++LoadLock;
  SYSTEMTIME Time{};
  Str Text;
  GetInstalledTimeText(Table->Stream.get(), CurrentRow, Time, Text);
  int32_t Choice = ftcThis;
  if (Text.Empty() || Text.View() == InstallationTimeText)
    Choice = ftcInstallation;
  else if (Text.View() == OriginalFileTimeText)
    Choice = ftcOriginal;
  FileTimeList->SetItemIndex(Choice);
  if (Choice == ftcThis) {
    DatePicker->SetDateTime(Time);
    TimePicker->SetDateTime(Time);
  } else {
    // A symbolic choice has no time to show, so the pickers start from the present local time and
    // offer a sensible value if the user turns to them.
    SYSTEMTIME Now{};
    GetLocalTime(&Now);
    DatePicker->SetDateTime(Now);
    TimePicker->SetDateTime(Now);
  }
  // The choice shown is that of CurrentRow. When the selected rows disagree, all three items get
  // the mixed mark until a click or a picked time clears it.
  SetAllListItemFlags(FileTimeList, ValuesDiffer(Str("@FLD@FileITimeS")) ? 1 : 0);
  FileTimeList->Invalidate();
  --LoadLock;
}

void TPropertiesPanel_FILE::LoadAttributes() {
  if (!Applicable.Contains(25)) return;
  ++LoadLock;
  LoadBitList(AttributesList, Str("@FLD@FileAttr"), FileAttributeBits, 4);
  --LoadLock;
}

void TPropertiesPanel_FILE::FileTimeClick(TObject*) {
  if (LoadLock) return;
  // One choice for all rows: the mixed mark goes as a whole.
  SetAllListItemFlags(FileTimeList, 0);
  FileTimeList->Invalidate();
  MarkChanged(15);
}

void TPropertiesPanel_FILE::DrawFileTimeItem(int32_t Index, const RECT& Rect) {
  // In the dynamic mode "Original" cannot be chosen and shows so.
  DrawChoiceItem(FileTimeList, Index, Rect, Index == 0 && (ShowFlags & sfSpecialFile) ? 192 : 168);
}

void TPropertiesPanel_FILE::DrawAttributeItem(int32_t Index, const RECT& Rect) {
  DrawChoiceItem(AttributesList, Index, Rect, 24);
}

// ---- Store steps ----

void TPropertiesPanel_FILE::StoreSource() {
  if (!WantStore({9}) || !Table || !Table->Stream) return;
  const Str Text = SourceEdit->Text();
  if (!CheckInput(Text, "file source")) {
    EndStoreChecked(false);
    return;
  }
  const bool Ok = StoreString(Str("@FLD@FileIn"), Text);
  // Facts and icon are refreshed only after the text was stored, and not for dynamic rows, whose
  // source is a variable rather than a file to look up. Without ResolveItemPath the text itself
  // serves as the path.
  if (Ok && Embedded && !(ShowFlags & sfSpecialFile) && CurrentRow >= 0) {
    Str Resolved;
    if (SourceFileServices.ResolveItemPath)
      SourceFileServices.ResolveItemPath(Text, Resolved);
    else
      Resolved = Text;
    if (ControlServices.RefreshFileFacts)
      ControlServices.RefreshFileFacts(Table->Stream.get(), Resolved, CurrentRow);
    if (ControlServices.UpdateFileItemIcon)
      ControlServices.UpdateFileItemIcon(CurrentRow, CurrentRow, Table->Stream.get());
  }
  EndStoreChecked(Ok);
}

void TPropertiesPanel_FILE::StoreOutputName() {
  if (!WantStore({7}) || !Table || !Table->Stream) return;
  const Str Text = OutputNameEdit->Text();
  if (!CheckInput(Text, "output name")) {
    // Ends with its own error number, unlike the plain failure of the other steps, so this refusal
    // can be told apart.
    EndStore(false, OutputNameError);
    return;
  }
  const bool Ok = StoreString(Str("@FLD@FileOut"), Text);
  if (Ok && ControlServices.UpdateFileItemIcon && CurrentRow >= 0)
    ControlServices.UpdateFileItemIcon(CurrentRow, CurrentRow, Table->Stream.get());
  EndStoreChecked(Ok);
}

// The text is settled and checked before any row is touched, so an invalid time leaves all
// selected rows as they were.
void TPropertiesPanel_FILE::StoreFileTime() {
  if (!WantStore({15}) || !Table || !Table->Stream) return;
  SYSTEMTIME Time{};
  Str Text;
  switch (FileTimeList->ItemIndex()) {
  case ftcOriginal: Text = Str(OriginalFileTimeText); break;
  case ftcThis: {
    const SYSTEMTIME D = DatePicker->DateTime(), T = TimePicker->DateTime();
    // Day from one picker, clock from the other: if the date picker holds 08:00:00 and the time
    // picker 14:30:20, the result is the picked day at 14:30:20.000.
    Time = D;
    Time.wHour = T.wHour;
    Time.wMinute = T.wMinute;
    Time.wSecond = T.wSecond;
    Time.wMilliseconds = 0;
    SystemTimeToText(Time, Text);
    if (Text.Empty()) Text = Str("#Error");
    break;
  }
  // Also covers a list with no item selected, where the index is -1.
  default: Text = Str(InstallationTimeText); break;
  }
  if (Text.View() == "#Error") {
    MsgWarning(Str("Warning"), Str("The time string is not valid"));
    EndStoreChecked(false);
    return;
  }
  TMFldStream* S = Table->Stream.get();
  const int32_t TimeField = S->FieldIndexByName(Str("@FLD@FileITime"));
  const int32_t TextField = S->FieldIndexByName(Str("@FLD@FileITimeS"));
  // Both columns are written together so they cannot disagree. For the two symbolic choices Time
  // is still all zero, and the text alone carries the meaning.
  EachSelectedRow(*Table, View, [&](int32_t Row) {
    if (TimeField >= 0) S->SetCell(TimeField, Row, &Time, ftSystemTime);
    if (TextField >= 0) S->SetString(TextField, Row, Text);
  });
  EndStoreChecked(true);
}

void TPropertiesPanel_FILE::StoreAttributes() {
  if (!WantStore({25}) || !Table || !Table->Stream) return;
  int32_t Value, Mask;
  ReadBitList(AttributesList, FileAttributeBits, 4, Value, Mask);
  TMFldStream* S = Table->Stream.get();
  const int32_t Bits = S->FieldIndexByName(Str("@FLD@FileAttr"));
  const int32_t Letters = S->FieldIndexByName(Str("@FLD@FileAttrS"));
  if (Bits >= 0)
    EachSelectedRow(*Table, View, [&](int32_t Row) {
      // Bits outside Mask keep each row's own value, so rows with different attributes can be
      // edited together. With 0x21 stored, Mask 0x3 and Value 0x2, the result is 0x20 | 0x2 =
      // 0x22: archive stays, read-only goes, hidden is set.
      const int32_t New = (S->GetInteger(Bits, Row) & ~Mask) | (Value & Mask);
      S->SetInteger(Bits, Row, New);
      if (Letters >= 0) {
        Str L;
        // The letters are made from the merged bits of this row, not from the list, so both
        // columns describe the same attributes.
        FileAttrLetters(static_cast<uint32_t>(New), L);
        S->SetString(Letters, Row, L);
      }
    });
  EndStoreChecked(true);
}

void TPropertiesPanel_FILE::StoreTag() {
  if (!WantStore({26}) || !TagEdit) return;
  // Trimmed before the check and the uniqueness test, so tags that differ only in outer spaces
  // count as the same, and blanks alone mean no tag.
  const Str Tag = Trimmed(TagEdit->Text());
  if (!CheckInput(Tag, "file tag property")) {
    EndStoreChecked(false);
    return;
  }
  EndStoreChecked(StoreUniqueString(
      Str("@FLD@Tag"), Tag, Str("Warning"),
      Str("The tag '%s' is already present!|nYou must specify a unique name or a blank|nstring "
          "for auto-naming it.")));
}

// Called only by the temporary panel, the one that has a row for property 30.
void TPropertiesPanel_FILE::StoreLinkedVariable() {
  if (!WantStore({30}) || !LinkedVariableEdit) return;
  EndStoreChecked(StoreString(Str("@FLD@LinkedVar"), LinkedVariableEdit->Text()));
}

void TPropertiesPanel_FILE::StoreValues() {
  StoreInstallOrder();
  StoreInstallModeChecked();
  StoreConditions();
  StoreAlias();
  StoreOldNames();
  StoreDialogTextStep();
  StoreSource();
  StoreOutputName();
  StoreFileTime();
  StoreAttributes();
  StoreTag();
  StoreCabinet();
  StoreGroups();
  StoreDestination(Str("@FLD@FileDir"));
  // Runs after all steps, so a refusal collected on the way is shown once at the end.
  ShowServerRefusal();
}

// ---- Empty-folder validation ----

bool ValidateEmptyFolder(TPropertiesPanel_FILE* Panel, TMainStream_Info* Table,
                         const TPropertySet& Changed, uint32_t, TPanelValidation&) {
  // True means no objection. Without a changed folder there is nothing to compare, and the same
  // answer is given when the table or its columns are missing.
  if (!Changed.Contains(11) || !Panel || !Table || !Table->Stream) return true;
  // Taken from the panel because the table still holds the old folder while validation runs.
  const Str Folder = Panel->SelectedDestination();
  TMFldStream& S = *Table->Stream;
  const int32_t Mode = S.FieldIndexByName(Str("@FLD@IMINT"));
  const int32_t Dir = S.FieldIndexByName(Str("@FLD@FileDir"));
  if (Mode < 0 || Dir < 0) return true;
  const TViewRowList& Sel = Table->Views[Panel->View].SelDataRows;
  // Another empty-folder entry (one the store does not move) that already
  // has the new folder.
  for (int32_t R = 0; R < S.RowCount(); ++R) {
    if (!(S.GetInteger(Mode, R) & EmptyFolderRowBit)) continue;
    // A selected row is about to receive the new folder itself, so its present folder must not
    // count as a clash.
    if (Table != &EditTable && RowInViewSelection(Sel, R)) continue;
    if (!SameName(S.GetString(Dir, R), Folder)) continue;
    MsgError(Str("Error!"), Str("The specified empty folder is already present!"));
    return false;
  }
  return true;
}

// ---- The temporary-file panel ----

TPropertiesPanel_FILETEMP::TPropertiesPanel_FILETEMP(TComponent* AOwner)
    : TPropertiesPanel_FILE(AOwner) {}

void TPropertiesPanel_FILETEMP::CreateControls() {
  TPropertiesPanel_FILE::CreateControls();
  TWinControl* Main = MainPagePanel ? static_cast<TWinControl*>(MainPagePanel) : this;
  WorkingFolderButton = CreateWorkingFolderButton(Main, "PU_Props_WrkDir_Exec");
  if (ControlServices.PanelPopupMenu)
    WorkingFolderEdit->SetPopupMenu(ControlServices.PanelPopupMenu("PU_Props_WrkDir_Exec"));
  PrepareArgumentEdits();
}

void TPropertiesPanel_FILETEMP::FillLists() {
  TPropertiesPanel_FILE::FillLists();
  // The inherited call has added three tabs; temporary files have no overwrite page, so the set is
  // rebuilt with two.
  InstallModeTabs->Tabs().Clear();
  for (const char* Name : {"Main options", "Additional options"}) InstallModeTabs->Tabs().Add(Name);
  FillOptionList(OptionLists[olShared], Str(SharedOptionsTempFile));
  FillOptionList(OptionLists[olExtra], Str(ExtraOptionsTempFile));
  // The existence and overwrite choices belong to installed files only.
  for (int32_t I : {olOverwriteNewer, olOverwriteLanguage, olOtherOverwrite, olExistence})
    if (OptionLists[I]) {
      // BuildOtherRows places none of these lists for temporary files, so they are emptied and
      // hidden rather than left lying unplaced.
      OptionLists[I]->Items().Clear();
      OptionLists[I]->SetVisible(false);
    }
}

void TPropertiesPanel_FILETEMP::PrepareSelection() {
  ReadRowFlags();
  DropForRowFlags();
  DropFolderWhenFiltered();
  // On top of the shared exclusions, 0x200 rows lose output name, working folder, arguments and
  // linked variable here.
  if (Bit200Rows)
    for (int32_t N : {7, 12, 13, 30}) Applicable.Exclude(N);
  // Must follow DropForRowFlags, which sets sfSpecialFile for dynamic rows; chosen earlier, the
  // caption would miss them.
  WindowCaption = Str((ShowFlags & sfSpecialFile) ? "Dynamic temporary file properties"
                                                  : "Temporary file properties");
  ShowMainTab({7, 9, 12, 13, 30});
}

void TPropertiesPanel_FILETEMP::LoadValues() {
  BuildMainRows(true);
  BuildOtherRows();
  LoadFileValues();
  // The three properties of this kind are loaded here because LoadFileValues knows nothing of
  // them; their rows come from BuildMainRows(true).
  if (Applicable.Contains(13)) {
    ++LoadLock;
    LoadEdit(ArgumentsEdit, Str("@FLD@ExecArgs"));
    --LoadLock;
  }
  if (Applicable.Contains(30)) {
    ++LoadLock;
    LoadEdit(LinkedVariableEdit, Str("@FLD@LinkedVar"));
    --LoadLock;
  }
  if (Applicable.Contains(12)) LoadWorkingFolder();
}

void TPropertiesPanel_FILETEMP::StoreValues() {
  StoreInstallOrder();
  StoreInstallModeChecked();
  StoreConditions();
  StoreAlias();
  StoreDialogTextStep();
  StoreSource();
  StoreOutputName();
  StoreFileTime();
  StoreAttributes();
  StoreTag();
  StoreCabinet();
  StoreDestination(Str("@FLD@FileDir"));
  StoreLinkedVariable();
  StoreArguments();
  StoreWorkingFolder();
  StoreGroups();
  StoreDestination(Str("@FLD@FileDir"));
  ShowServerRefusal();
}

// ---- Source file choice ----

bool ChooseNewSourceFile(Str& Text, bool Dynamic, int32_t View) {
  TMainStream_Info& Files = Info_Files;
  // Text is emptied first, so a missing table, a bad view or no selected row leaves it empty.
  // After a cancelled file dialog it holds the unchanged source.
  Text = Str();
  if (!Files.Stream || View < 0 || View > 1) return false;
  const int32_t Row = Files.Views[View].SelDataRows.First;
  if (Row < 0 || Row >= Files.Stream->RowCount()) return false;
  const Str Start = Files.Stream->GetStringByName(Str("@FLD@FileIn"), Row);
  Text = Start;
  if (Dynamic)
    return SourceFileServices.PickVariable && SourceFileServices.PickVariable(Text, 0x8000);
  // Only this copy is expanded and resolved for the dialog. Start keeps the stored spelling for
  // the comparison at the end.
  Str Path = Start;
  if (SourceFileServices.ExpandVariables) SourceFileServices.ExpandVariables(Path);
  const std::string_view P = Path.View();
  const size_t Slash = P.find_last_of("\\/");
  // True for an empty path or one that ends in a separator: in "C:\src\" the last one is at index
  // 6 = 7 - 1. P views the characters of Path, so it must not be read once Path is replaced below.
  const bool NoName = P.empty() || Slash == P.size() - 1;
  if (NoName && SourceFileServices.ResolveItemPath) {
    Str Resolved;
    SourceFileServices.ResolveItemPath(Path, Resolved);
    if (!Resolved.Empty()) Path = Resolved;
  }
  Str Chosen;
  OpenFileDialog(Str("Get new source file"), Path, Str(SourceFilter),
                 ControlServices.LastAddFilesFolder, Chosen);
  if (Chosen.Empty()) return false;
  const std::string_view C = Chosen.View();
  const size_t Cut = C.find_last_of("\\/");
  // Choosing "C:\src\a.txt" remembers "C:\src" for the next dialog. This happens before the
  // comparison below, so the folder is kept even when the same file was picked again.
  if (Cut != std::string_view::npos) {
    ControlServices.LastAddFilesFolder = Str(std::string(C.substr(0, Cut)).c_str());
    if (SourceFileServices.SaveImpFilesFolder)
      SourceFileServices.SaveImpFilesFolder(ControlServices.LastAddFilesFolder);
  }
  // Picking the stored source again is no change, so the caller is told there is nothing to store.
  if (SameName(Chosen, Start)) return false;
  Text = Chosen;
  return true;
}

// ---- Registration ----

void RegisterFilePanelKinds() {
  // A class registered before (a test's stand-in) keeps its slot.
  if (!PanelKindClass(100)) RegisterPanelKind(100, CreatePanelOf<TPropertiesPanel_FILE>);
  // Each slot is tested by itself, so a class already in slot 100 does not keep slot 101 from
  // being filled.
  if (!PanelKindClass(101)) RegisterPanelKind(101, CreatePanelOf<TPropertiesPanel_FILETEMP>);
}
