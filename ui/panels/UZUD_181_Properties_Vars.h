// The panels of the nine custom-variable lists and of the two lists of
// remote downloads (remote extensions and additional cabinets): the
// variable's name with its uniqueness check, the kind's own values, the
// default value and displayed name per language, the conditional
// variable's list of conditions and values, and the tree of download
// dialogs of the URL kinds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/panels/UZUD_181_Properties_Strings.h"

class TGrid_PanelToolBar;
class TToolButton_Bar;
class TGrid_ComboBox_Plain;
class TGrid_SpinEdit;
class TGrid_Memo;
class TTreeNTNode;

// ---- The conditional variable's list text ----
// Items are separated by 0x0E; an item is its condition (or fragment),
// 0x0F and its value. An empty text is one empty item.
constexpr char CondItemSeparator = '\x0E';
constexpr char CondValueSeparator = '\x0F';

std::vector<std::string> SplitConditionList(const Str& List);
Str JoinConditionList(const std::vector<std::string>& Items);
// The item's condition and value (the value empty without 0x0F).
void SplitConditionItem(const std::string& Item, std::string& Condition, std::string& Value);
// Whether a text would split or merge items.
bool HasConditionDelimiters(const Str& Text);

// The tree records of the download dialogs, and a kind's definition text.
extern const char* const UrlTreeRecords[5];
Str UrlTreeDefinition(std::initializer_list<int32_t> Nodes);

// The dialog node whose caption was chosen last, shared by every URL-kind
// panel ("Captions" at first).
extern Str UrlSelectedNodeCaption;

class TPropertiesPanel_VARIABLEITEM : public TPropertiesPanel_ITEM_STRINGS {
public:
  explicit TPropertiesPanel_VARIABLEITEM(TComponent* AOwner);

  void CreateControls() override;
  void PrepareSelection() override;
  void LayoutValueGrid() override;
  void LoadValues() override;
  void StoreValues() override;
  void LanguageTabChanged() override;
  void Tab2Changed() override;

  // The rows of the four pages (Main, Special, Dialogs, About).
  virtual void PlaceNameEditor();
  virtual void PlaceSecondEditor();
  virtual void PlaceKindEditors();
  virtual void PlaceValueEditor();
  // Loading of those pages' values.
  virtual void LoadNameChange();
  virtual void LoadSecondChange();
  virtual void LoadKindChange();
  virtual void LoadValueChange();

  // The caption the panel shows for its kind.
  virtual const char* KindCaption() const { return "Generic variable properties"; }

  // The name check and store (property 7); false refuses.
  bool CheckVariableName(const Str& Text);
  void StoreName();
  void StoreDestination();
  void StoreDescription();
  void StoreDefaultValue();
  void StoreDisplayedName();
  void StoreTextStep(int32_t N, TCustomEdit* Edit, const char* Column);
  void LoadTextEdit(int32_t N, TCustomEdit* Edit, const char* Column);
  // The column a per-language slot keeps its neutral text in.
  Str SlotTextField(int32_t Slot) const;

  TEdit* NameEdit = nullptr;
  TMemo_BuffLng* ValueMemo = nullptr;
  TMemo_BuffLng* DefaultMemo = nullptr;
  TEdit* DestinationEdit = nullptr;
  TMemo_BuffLng* DisplayMemo = nullptr;
  TMemo* DescriptionMemo = nullptr;
  TEdit* FileNameEdit = nullptr;      // kinds that read a file
  TControl* FileMoreButton = nullptr; // its "..." menu button
  // The variable name last loaded or stored.
  Str CurrentName;

protected:
  TEdit* MakeVarsEdit(TWinControl* Parent, int32_t N, const char* Popup = "PUEditVars");
  TMemo_BuffLng* MakeLanguageMemo(TWinControl* Parent, int32_t N, const char* Popup);
  TWinControl* MainParent();
  TSingleRowGroup NameGroup, DestinationGroup, DescriptionGroup, DefaultGroup, DisplayGroup;
  TSingleRowGroup ErrorDialogGroup, KindGroups[8];
  int32_t DefaultSlot = 6;
};

class TPropertiesPanel_VAR_GENERAL : public TPropertiesPanel_VARIABLEITEM {
public:
  explicit TPropertiesPanel_VAR_GENERAL(TComponent* AOwner)
      : TPropertiesPanel_VARIABLEITEM(AOwner) {}
  void PlaceNameEditor() override;
  void LoadNameChange() override;
  void StoreValues() override;
};

class TPropertiesPanel_VAR_EXPRESSION : public TPropertiesPanel_VARIABLEITEM {
public:
  explicit TPropertiesPanel_VAR_EXPRESSION(TComponent* AOwner)
      : TPropertiesPanel_VARIABLEITEM(AOwner) {}
  void CreateControls() override;
  void PlaceNameEditor() override;
  void LoadNameChange() override;
  void StoreValues() override;
  const char* KindCaption() const override { return "Expression variable properties"; }
};

class TPropertiesPanel_VAR_CONDITIONAL : public TPropertiesPanel_VARIABLEITEM {
public:
  explicit TPropertiesPanel_VAR_CONDITIONAL(TComponent* AOwner)
      : TPropertiesPanel_VARIABLEITEM(AOwner) {}
  void CreateControls() override;
  void PrepareSelection() override;
  void PlaceNameEditor() override;
  void LoadNameChange() override;
  void StoreValues() override;
  void ClearLists() override;
  const char* KindCaption() const override { return "Conditional variable properties"; }

  // The five commands ("AddCondition", "InsertCondition",
  // "RemoveCondition", "MoveUp", "MoveDown"); a command that cannot run
  // now (an end of the list, a single item) does nothing. False for an
  // unknown command.
  bool RunCommand(const char* Command);
  void AddCondition();
  void InsertCondition();
  void RemoveCondition();
  void MoveCondition(int32_t Step);

  // The list and the common condition as the panel holds them (stored by
  // Apply), the condition type and the shown item.
  std::vector<std::string> Items;
  Str CommonCondition;
  int32_t CondType = 2;
  int32_t Selected() const;

  // The tool bar's pictures from the main window's item-bar lists as they
  // are now (letters without them).
  void UseItemBarPictures();
  TGrid_PanelToolBar* ToolBar = nullptr;
  TToolButton_Bar* AddButton = nullptr;
  TToolButton_Bar* RemoveButton = nullptr;
  TToolButton_Bar* DownButton = nullptr;
  TToolButton_Bar* UpButton = nullptr;
  TPropTabControl* ItemTabs = nullptr;
  TWinControl* ConditionTree = nullptr;
  TMemo* ItemValueMemo = nullptr;
  TMemo* FragmentMemo = nullptr;

  void RefillTabs();
  void ShowSelectedItem();

private:
  void EditorChanged(TObject* Sender);
  void SetTreeText(const Str& Text);
  Str TreeText();
  void Refresh(int32_t Select);
  int32_t Busy = 0;
  TSingleRowGroup ListGroup;
};

// The kinds that read a value from somewhere: file, INI entry, registry,
// cabinet file and resource.
class TPropertiesPanel_VAR_FILE : public TPropertiesPanel_VARIABLEITEM {
public:
  explicit TPropertiesPanel_VAR_FILE(TComponent* AOwner) : TPropertiesPanel_VARIABLEITEM(AOwner) {}
  void CreateControls() override;
  void PlaceNameEditor() override;
  void PlaceKindEditors() override;
  void LoadNameChange() override;
  void LoadKindChange() override;
  void StoreValues() override;
  const char* KindCaption() const override { return "File reading variable properties"; }
};

class TPropertiesPanel_VAR_INIENTRY : public TPropertiesPanel_VAR_FILE {
public:
  explicit TPropertiesPanel_VAR_INIENTRY(TComponent* AOwner) : TPropertiesPanel_VAR_FILE(AOwner) {}
  void CreateControls() override;
  void PlaceNameEditor() override;
  void LoadNameChange() override;
  void StoreValues() override;
  const char* KindCaption() const override { return "File ini reading variable properties"; }
  TEdit* SectionEdit = nullptr;
};

class TPropertiesPanel_VAR_CABVAR : public TPropertiesPanel_VAR_FILE {
public:
  explicit TPropertiesPanel_VAR_CABVAR(TComponent* AOwner) : TPropertiesPanel_VAR_FILE(AOwner) {}
  void CreateControls() override;
  void PlaceNameEditor() override;
  void LoadNameChange() override;
  void StoreValues() override;
  const char* KindCaption() const override {
    return "Cabinet extracted file reading variable properties";
  }
  TEdit* SourceEdit = nullptr;
  TControl* SourceMoreButton = nullptr;
};

class TPropertiesPanel_VAR_REGISTRY : public TPropertiesPanel_VARIABLEITEM {
public:
  explicit TPropertiesPanel_VAR_REGISTRY(TComponent* AOwner)
      : TPropertiesPanel_VARIABLEITEM(AOwner) {}
  void CreateControls() override;
  void FillLists() override;
  void PlaceNameEditor() override;
  void LoadNameChange() override;
  void StoreValues() override;
  const char* KindCaption() const override { return "Registry reading variable properties"; }
};

class TPropertiesPanel_VAR_RESOURCE : public TPropertiesPanel_VARIABLEITEM {
public:
  explicit TPropertiesPanel_VAR_RESOURCE(TComponent* AOwner)
      : TPropertiesPanel_VARIABLEITEM(AOwner) {}
  void CreateControls() override;
  void FillLists() override;
  void PlaceNameEditor() override;
  void LoadNameChange() override;
  void StoreValues() override;
  const char* KindCaption() const override { return "File resource reading variable properties"; }
  TGrid_ComboBox_Plain* TypeCombo = nullptr;
  TEdit* TypeNameEdit = nullptr;
  TEdit* ResNameEdit = nullptr;
  TGrid_SpinEdit* NameIdSpin = nullptr;
  TGrid_ComboBox_Plain* LangCombo = nullptr;
  TGrid_ComboBox_Plain* SubLangCombo = nullptr;

private:
  void LoadCombo(int32_t N, TGrid_ComboBox_Plain* Combo, const char* Column);
  void StoreCombo(int32_t N, TGrid_ComboBox_Plain* Combo, const char* IdColumn,
                  const char* NameColumn, int32_t (*FromText)(const Str&, int32_t));
};

class TPropertiesPanel_VAR_URL : public TPropertiesPanel_VARIABLEITEM {
public:
  explicit TPropertiesPanel_VAR_URL(TComponent* AOwner) : TPropertiesPanel_VARIABLEITEM(AOwner) {}
  void CreateControls() override;
  void PrepareSelection() override;
  void PlaceNameEditor() override;
  void PlaceKindEditors() override;
  void LoadNameChange() override;
  void LoadKindChange() override;
  void StoreValues() override;
  void Tab2Changed() override;
  const char* KindCaption() const override { return "Internet URL reading variable properties"; }

  // The page number of the selected dialog node (0 when none).
  int32_t SelectedNodeNumber() const;
  // Rebuilds the dialog tree from a definition text, selecting the node
  // captioned UrlSelectedNodeCaption (else the first).
  void BuildDialogTree(const Str& Definition);

  TEdit* UrlEdit = nullptr;
  TEdit* UserEdit = nullptr;
  TEdit* PasswordEdit = nullptr;
  TGrid_CheckBox* ProgressCheck = nullptr;
  TMemo_BuffLng* ConnectMemo = nullptr;
  TMemo_BuffLng* DownloadMemo = nullptr;
  TMemo_BuffLng* BarMemo = nullptr;
  TGrid_CheckBox* BadVersionCheck = nullptr;
  TGrid_Memo* BadVersionMemo = nullptr;

protected:
  virtual Str TreeDefinition() const;
  void StoreUrlSteps();
  void StoreDialogSteps();
  void LoadUrlRows();
  TSingleRowGroup UrlGroups[3];
  TSingleRowGroup DialogGroups[4];
  int32_t TreeBusy = 0;
  int32_t BadVersionLock = 0;
};

class TPropertiesPanel_Extension : public TPropertiesPanel_VAR_URL {
public:
  explicit TPropertiesPanel_Extension(TComponent* AOwner) : TPropertiesPanel_VAR_URL(AOwner) {}
  void CreateControls() override;
  void FillLists() override;
  void PrepareSelection() override;
  void PlaceNameEditor() override;
  void LoadNameChange() override;
  void StoreValues() override;
  const char* KindCaption() const override { return "Internet URL reading variable properties"; }
  TEdit* VersionEdit = nullptr;

protected:
  Str TreeDefinition() const override;
  TSingleRowGroup VersionGroup;
};

class TPropertiesPanel_AdditionalCAB : public TPropertiesPanel_VAR_URL {
public:
  explicit TPropertiesPanel_AdditionalCAB(TComponent* AOwner) : TPropertiesPanel_VAR_URL(AOwner) {}
  void PrepareSelection() override;
  void PlaceNameEditor() override;

protected:
  Str TreeDefinition() const override;
};

// The class of a variable page (300..308), null for another number.
TPropertiesPanelClass VariablePanelClass(int32_t Page);

// A variable kind shown modally over the shared edit table with a caption
// and fixed dialog options; true on Ok, after the panel validated and
// stored its fields into the edit record. Cancel stores nothing.
bool ShowVariableDialog(int32_t Page, const Str& Caption, uint32_t Options);

// The kinds in the factory's slots of pages 300..308 and the two output
// cabinet pages, and the conditional panel's menu commands.
void RegisterVarsPanelKinds();
