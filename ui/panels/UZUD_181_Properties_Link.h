// The panels of the shortcut, registry-value and program-execution lists
// (the execution panel also serves the executions attached to items), and
// the modal forms that show them over the shared edit table.
#pragma once

#include <windows.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "ui/panels/UZUD_181_Properties_Strings.h"

class TSpinEdit;
class TGrid_ComboBox_Plain;
class TGrid_ComboBox_Plain_ImageSource;
class TGrid_ImageSource;

// The rows a panel loaded, each with the identity of its record. Apply
// writes only to those that still exist (found again where they stand now),
// never to a row that merely took the index of one deleted under the panel.
struct TLoadedRows {
  TMFldStream* Stream = nullptr;
  int32_t RowCount = 0;
  uint64_t Stamp = 0; // the table's layout stamp when the rows were taken
  std::vector<std::pair<int32_t, uint64_t>> Rows;
  void Remember(TMainStream_Info* Table, int32_t View);
  // The same rows after a store wrote them: the records standing there now.
  void Refresh();
  // The rows to write now (ascending); Same: exactly the loaded rows at
  // their loaded places.
  std::vector<int32_t> Surviving(TMainStream_Info* Table, bool& Same) const;
};

// While it lives, the view's selection is the panel's surviving loaded rows
// (the selection the store steps walk); the view's own comes back after.
class TLoadedRowsScope {
public:
  TLoadedRowsScope(TLoadedRows& Rows, TMainStream_Info* Table, int32_t View);
  ~TLoadedRowsScope();
  TLoadedRowsScope(const TLoadedRowsScope&) = delete;
  TLoadedRowsScope& operator=(const TLoadedRowsScope&) = delete;
  // No loaded row is left: nothing may be written.
  bool Empty() const { return FEmpty; }

private:
  TLoadedRows& FRows;
  TMainStream_Info* FTable;
  int32_t FView;
  bool FSwapped = false;
  bool FEmpty = false;
  // The view's selection was the loaded rows, unmoved, when the scope began.
  bool FHeld = false;
  Str FHeldRanges;
  int32_t FHeldCount = 0;
  Str FSavedRanges;
  int32_t FSavedCount = 0, FSavedFirst = -1, FSavedLast = -1, FSavedRangeCount = 0;
};

// ---- Conversions of the panels' values ----

// The window-mode combo item of a stored "@FLD@ShowModeInt" (an empty
// "@FLD@ShowMode" counts as 1); -1 for a value outside 0..3.
int32_t LinkShowModeItem(const Str& ModeText, int32_t Mode);
// The stored value of a combo item (nothing chosen: 0, "Hidden").
int32_t LinkShowModeValue(int32_t Item);
// "-" or no key: 0; else the modifier byte shifted left 8 or'd with the key.
int32_t LinkHotKeyValue(const Str& KeyText, const Str& ModifierText);

// Registry data for a type code: empty data is valid; under "INTEGER" the
// data must be a 32-bit number, decimal or "$" and hexadecimal digits ("$"
// alone is no number); every other type takes any text.
bool IsRegistryNumberText(const Str& Text);
bool RegistryDataValid(const Str& TypeCode, const Str& Data);
// The same with the invalid-number message.
bool CheckRegistryData(const Str& TypeCode, const Str& Data);
// An empty value name (the key's default value) requires "TEXT"; the
// message otherwise.
bool CheckRegistryDefault(const Str& Name, const Str& TypeCode);

// Show flag of the execution panel: the rows are executions attached to
// items (item times and item modes only).
constexpr uint32_t sfAttachedExecutions = 0x1000;

// The eleven execution times in the order of the full list, and the masks.
constexpr int32_t ItemRelatedTimes = 0x6060;
constexpr int32_t InstallerTimes = 0xFF;
constexpr int32_t UninstallerTimes = 0xFF00;
extern const char* const ExecutionTimeNames[11];
// The mode items: caption 0x02 key, "|n" between.
extern const char* const ExecModeItemsItem;
extern const char* const ExecModeItemsExitCode;

// What the execution panel offers for a selection: the time list (empty
// when property 29 goes), the mode list (empty when 41 goes) and the
// properties that go.
struct TExecSelectionPlan {
  std::vector<const char*> Times;
  Str Modes;
  TPropertySet Dropped;
};
// Attached: the table of executions attached to items. Current: the
// current row's time; AnyItem / AnyOther: some selected row has an item
// time / another one. Filter: the view's time mask (0: none).
TExecSelectionPlan PlanExecutionSelection(bool Attached, int32_t Current, bool AnyItem,
                                          bool AnyOther, int32_t Filter, bool EmbeddedSingle);

// ---- The panels ----

class TPropertiesPanel_EXEC_LINK : public TPropertiesPanel_ITEM_ITEM {
public:
  explicit TPropertiesPanel_EXEC_LINK(TComponent* AOwner);

  void CreateControls() override;
  void FillLists() override;
  void PrepareSelection() override;
  void ApplyColors() override;
  // The kinds run the common item steps themselves.
  void LoadValues() override {}
  void StoreValues() override {}

  // Read-only (maroon, no menu) or editable (black, its menu).
  void SetLinkedFileReadOnly(bool ReadOnly);
  void StoreLinkedFile(bool Check);

  TEdit* LinkedFileEdit = nullptr;
  TEdit* CommandEdit = nullptr;
  TGrid_BitBtn_Panel_More_PopUp* WorkingFolderButton = nullptr;
  // The "..." buttons before the linked-file and arguments edits.
  TGrid_BitBtn_Panel_More_PopUp* LinkedFileMore = nullptr;
  TGrid_BitBtn_Panel_More_PopUp* ArgumentsMore = nullptr;
  TLoadedRows LoadedRows;

protected:
  // The working-folder menu of the kind.
  const char* WorkingFolderMenu = "PU_Props_WrkDir_Links";
};

class TPropertiesPanel_LINK : public TPropertiesPanel_EXEC_LINK {
public:
  explicit TPropertiesPanel_LINK(TComponent* AOwner);

  void CreateControls() override;
  void FillLists() override;
  void PrepareSelection() override;
  void ApplyColors() override;
  void LoadValues() override;
  void StoreValues() override;
  void LanguageTabChanged() override;
  void FillOptionLists(TWinControl* Page) override;
  void BindFolderTree() override;

  void StoreCaption();
  void StoreWindowMode();
  void StoreHotKey();
  void StoreIconFile();
  void StoreIconIndex();

  bool BelongsToFile = false;
  TEdit_BuffLng* CaptionEdit = nullptr;
  TEdit* IconFileEdit = nullptr;
  TGrid_BitBtn_Panel_More_PopUp* IconFileMore = nullptr;
  TSpinEdit* IconIndexSpin = nullptr;
  TGrid_ComboBox_Plain* WindowModeCombo = nullptr;
  TPanel* HotKeyPanel = nullptr;
  TGrid_ComboBox_Plain* HotKeyCombo = nullptr;
  TGrid_ComboBox_Plain* ModifierCombo = nullptr;

protected:
  TSingleRowGroup LinkedGroup, CaptionGroup, ArgumentsGroup, WorkingGroup, IconFileGroup,
      IconIndexGroup, WindowModeGroup, HotKeyGroup;
};

class TPropertiesPanel_REG : public TPropertiesPanel_ITEM_ITEM {
public:
  explicit TPropertiesPanel_REG(TComponent* AOwner);

  void CreateControls() override;
  void FillLists() override;
  void PrepareSelection() override;
  void ApplyColors() override;
  void LoadValues() override;
  void StoreValues() override;
  void LanguageTabChanged() override;
  void FillOptionLists(TWinControl* Page) override;
  void BindFolderTree() override;

  void StoreValueName();
  void StoreValueTypeStep();
  void StoreValueData();

  TEdit* ValueNameEdit = nullptr;
  TMemo_BuffLng* ValueDataMemo = nullptr;
  TLoadedRows LoadedRows;

protected:
  TSingleRowGroup NameGroup, TypeGroup, DataGroup;
  // The type code a row gets: the combo's when the type is being stored,
  // else the row's own.
  Str TypeFor(int32_t Row, bool TypeDecided);
  Str NameFor(int32_t Row, bool NameDecided);
};

class TPropertiesPanel_EXEC : public TPropertiesPanel_EXEC_LINK {
public:
  explicit TPropertiesPanel_EXEC(TComponent* AOwner);

  void CreateControls() override;
  void FillLists() override;
  void PrepareSelection() override;
  void ApplyColors() override;
  void LoadValues() override;
  void StoreValues() override;
  void LanguageTabChanged() override;

  // The properties that follow the time: what applies for Bits; true when
  // any changed (the Main grid was then rebuilt).
  bool TimeChanged(int32_t Bits);
  // The time the combo shows (0 when none).
  int32_t ShownTime();
  // The project's images changed: the image source is refilled, keeping
  // its choice.
  void RefreshImageList();
  // Shown with sfAttachedExecutions.
  bool AttachedTable() const;

  void StoreTime();
  void StoreMode();
  void StoreSource();
  void StoreCommand();
  void StorePageLabel();
  void StoreImage();
  void StoreLinkedVariable();

  TGrid_ComboBox_Plain* TimeCombo = nullptr;
  TEdit* SourceEdit = nullptr;
  // The "..." buttons before the source, command, linked-variable and page
  // label editors.
  TGrid_BitBtn_Panel_More_PopUp* SourceMore = nullptr;
  TGrid_BitBtn_Panel_More_PopUp* CommandMore = nullptr;
  TGrid_BitBtn_Panel_More_PopUp* VariableMore = nullptr;
  TGrid_BitBtn_Panel_More_PopUp* LabelMore = nullptr;
  TPanel* ModePanel = nullptr;
  TListBox* ModeList = nullptr;
  TMemo_BuffLng* PageLabelMemo = nullptr;
  // The image field (combo and preview); ImageCombo is its combo.
  TGrid_ImageSource* ImageField = nullptr;
  TGrid_ComboBox_Plain_ImageSource* ImageCombo = nullptr;
  // The mode bit of each item of ModeList.
  std::vector<int32_t> ModeBits;
  // Main-grid rebuilds so far (a handler finds its controls again after).
  int32_t MainRebuilds = 0;

protected:
  void WndProc(TMessage& Message) override;
  void BuildMainRows();
  void BuildSpecialRows();
  void FillModeList(const Str& Items);
  TSingleRowGroup TimeGroup, LinkedGroup, SourceGroup, CommandGroup, ArgumentsGroup, WorkingGroup,
      VariableGroup, ModeGroup, LabelGroup, ImageGroup;
};

// ---- Entry points ----

// The three kinds in the factory's slots of pages 102, 103 and 104 (a slot
// that has a class keeps it); the start-up runs it.
void RegisterLinkPanelKinds();
// The main window calls it when the project's images change.
void RefreshExecutionPanelImages();

// The kinds shown as modal dialogs over the shared edit table (Table, its
// row Row) with a caption, show flags and the properties offered; true on
// Ok after the values were checked and stored into the edit record.
bool ShowNewLinkDialog(TPropertiesPanel* Panel, TMainStream_Info* Table, int32_t Row,
                       const Str& Caption, uint32_t Flags, const TPropertySet& Options);
bool ShowNewRegistryValueDialog(TPropertiesPanel* Panel, TMainStream_Info* Table, int32_t Row,
                                const Str& Caption, uint32_t Flags, const TPropertySet& Options);
bool ShowNewExecutionDialog(TPropertiesPanel* Panel, TMainStream_Info* Table, int32_t Row,
                            const Str& Caption, uint32_t Flags, const TPropertySet& Options);
