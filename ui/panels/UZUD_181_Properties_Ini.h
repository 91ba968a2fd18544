// The INI-entry panel: which INI file, section and value an installation
// writes, the value's data in every project language and how the line is
// written, besides the common item pages.
#pragma once

#include <cstdint>

#include "ui/panels/UZUD_181_Properties_Strings.h"

class TGrid_BitBtn;

// The write-mode bits of "@FLD@INIWModeI", in the order of the panel's list
// ("Just append the new line", "Case sensitive names", "Replace last
// occurrence").
extern const int32_t IniWriteModeBits[3];

class TPropertiesPanel_FILEINI : public TPropertiesPanel_ITEM_ITEM {
public:
  explicit TPropertiesPanel_FILEINI(TComponent* AOwner);

  void CreateControls() override;
  void FillLists() override;
  void PrepareSelection() override;
  void ApplyColors() override;
  void LoadValues() override;
  void StoreValues() override;
  void FillOptionLists(TWinControl* Page) override;
  void LanguageTabChanged() override;

  void LoadWriteMode();
  void StoreWriteMode();
  void LoadValueData();

  TPanel* FileButtonPanel = nullptr;
  TGrid_BitBtn* FileButton = nullptr;
  TEdit* FileEdit = nullptr;
  TEdit* SectionEdit = nullptr;
  TMemo_BuffLng* ValueDataMemo = nullptr;
  TPanel* WriteModePanel = nullptr;
  TListBox* WriteModeList = nullptr;

protected:
  void FileButtonClick(TObject* Sender);
  TSingleRowGroup FileGroup, SectionGroup, ValueNameGroup, ValueDataGroup, WriteModeGroup;
};

// Whether the selected rows of Panel's view hold different texts of the
// link slot in Language.
bool LinkedTextsDiffer(TPropertiesPanel* Panel, int32_t Slot, const Str& Language);

// While the project's default language changes, a language tab switch
// reloads the per-language texts from the project first.
bool DefaultLanguageChanging();

// The INI-entry panel shown modally over the shared edit table for a new
// entry (Host null: floating); true on Ok, the fields stored into the edit
// record.
bool ShowNewIniEntryDialog(TWinControl* Host, TMainStream_Info* Table, int32_t Row,
                           const Str& Caption, uint32_t Flags, const TPropertySet& Options);

// The kind in the factory's slot of page 105 (a slot that already has a
// class keeps it); the start-up runs it.
void RegisterIniPanelKinds();
