// The panel of the special system changes: an environment-variable change
// or a file-type registration per row; the same sixteen text columns carry
// different meanings by the row's change type.
#pragma once

#include <cstdint>

#include "ui/panels/UZUD_181_Properties_Strings.h"

class TGrid_BitBtn_Panel_More_PopUp;
class TGrid_ComboBox_Plain;
class TGrid_Label;

class TPropertiesPanel_SpecialSysChgs : public TPropertiesPanel_ITEM_STRINGS {
public:
  explicit TPropertiesPanel_SpecialSysChgs(TComponent* AOwner);

  void CreateControls() override;
  void FillLists() override;
  void PrepareSelection() override;
  void ApplyColors() override;
  void LoadValues() override;
  void StoreValues() override;
  void FillOptionLists(TWinControl* Page) override;
  void LanguageTabChanged() override;

  // A type chosen in the combo: written at once into every selected row
  // (one merged notification), the first four text columns cleared, the
  // applicable set and the Main grid rebuilt for the new type.
  void ChangeType(const Str& TypeText);

  // The type of the current row and whether the selected rows' differ.
  int32_t TypeNumber = 0;
  bool TypesDiffer = false;

  TGrid_ComboBox_Plain* TypeCombo = nullptr;
  TEdit* ExtensionEdit = nullptr;
  TEdit* CommandEdit = nullptr;
  TGrid_BitBtn_Panel_More_PopUp* CommandButton = nullptr;
  TEdit_BuffLng* DisplayNameEdit = nullptr;
  TEdit* IconEdit = nullptr;
  TEdit* RegistryNameEdit = nullptr;
  TEdit* VerbNameEdits[4] = {};
  TEdit* VerbCommandEdits[4] = {};
  TEdit_BuffLng* VerbCaptionEdits[4] = {};
  // The labels before each verb's name, command and caption edits.
  TGrid_Label* VerbLabels[4][3] = {};
  TEdit* EnvNameEdit = nullptr;
  TGrid_BitBtn_Panel_More_PopUp* EnvNameButton = nullptr;
  TMemo* EnvValueMemo = nullptr;

protected:
  void ApplyTypeFilter();
  void BuildMainRows();
  void LoadTextFields(const TPropertySet& Which);
  void LoadLanguageFields(bool FromProject);
  TSingleRowGroup TypeGroup, ExtensionGroup, CommandGroup, DisplayGroup, IconGroup, RegNameGroup;
  // The four verbs: one group, a tab of three rows each.
  TSingleRowGroup VerbsGroup;
  TSingleRowGroup EnvNameGroup, EnvValueGroup;
};

// The panel shown modally over the shared edit table for a new change
// (Host null: floating); true on Ok, the fields stored into the edit record.
bool ShowNewSpecialChangeDialog(TWinControl* Host, TMainStream_Info* Table, int32_t Row,
                                const Str& Caption, uint32_t Flags, const TPropertySet& Options);

// The kind in the factory's slot of page 501 (a registered class keeps it).
void RegisterSysChgsPanelKinds();
