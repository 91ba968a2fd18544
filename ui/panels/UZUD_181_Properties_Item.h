// The common base of every item and variable panel: the install mode with
// its option lists, the setup groups, the three conditions, the Special,
// Dialogs, About and Cabinet pages, and ready editors with their loaders and
// store steps for the kinds. Also the group-membership helpers the project
// model and the build use.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

#include "ui/panels/UZUD_181_BuffLng.h"
#include "ui/panels/UZUD_181_Properties_All.h"

class TMFldStream;
class TGrid_GroupsList;
class TGrid_HeaderList_Cabinets;
class TGrid_ComboBox_Plain;
class TGrid_ItemInstOrder;
class TGrid_SpinEdit_JustPositive;
class TGrid_BitBtn_More;
class TTreeNT;
class TSplitter;

// ---- Option list texts: items "caption" 0x02 "code", "|n" between ----
extern const char* const ExistenceOptionsFile;
extern const char* const ExistenceOptionsOther;
extern const char* const ExtraOptionsFile;
extern const char* const ExtraOptionsTempFile;
extern const char* const ExtraOptionsRegistry;
extern const char* const ExtraOptionsIni;
extern const char* const RequiredOptions;
extern const char* const OverwriteNewerOptions;
extern const char* const OverwriteLanguageOptions;
extern const char* const OtherOverwriteOptions;
extern const char* const SharedOptionsFile;
extern const char* const SharedOptionsTempFile;
extern const char* const SharedOptionsRegIni;

// The option lists of the install-mode pages, by index.
enum TOptionListIndex : int32_t {
  olExistence,
  olExtra,
  olRequired,
  olOverwriteNewer,
  olOverwriteLanguage,
  olOtherOverwrite,
  olShared,
  olInstallAlways,
  olCount
};

// The code of an option list item (empty for the default choice).
Str OptionCode(TListBox* List, int32_t Index);
// Replaces the items by the lines of Text ("|" escapes expanded) and fits
// the list's height to them.
void FillOptionList(TListBox* List, const Str& Text);

// Shows the install-mode letters in the option lists. Agree: the bits that
// agree among the selected rows (-1: all). Single-choice lists (existence,
// overwrite-newer, overwrite-language) select the last item whose code is
// among the letters and are marked mixed as a whole when their bits do not
// agree; the items of multiple-choice lists each.
void LoadInstallModeLists(TListBox* const Lists[olCount], const Str& Letters, int32_t Agree);
// What the lists ask to store: the codes of the selected items, the bits
// they make (Value) and the bits the user settled (Mask: every item not
// marked mixed).
struct TInstallModeChoice {
  Str Selected;
  Str Agreed;
  int32_t Value = 0;
  int32_t Mask = 0;
};
TInstallModeChoice ReadInstallModeLists(TListBox* const Lists[olCount]);
// Every selected row of the view: the settled bits from Choice, the others
// kept; the letters column follows.
void StoreInstallModeRows(TMainStream_Info& Table, int32_t View, const TInstallModeChoice& Choice);

// ---- Setup groups on several rows ----
// The groups list shows Row's groups; a group whose membership differs
// among the view's selected rows is marked mixed. Groups reads a row's
// ";"-list of groups (the membership columns, or a text column).
using TRowGroupsReader = Str (*)(TMainStream_Info& Table, int32_t Row);
using TRowGroupsWriter = void (*)(TMainStream_Info& Table, int32_t Row, const Str& Groups);
void LoadGroupsList(TGrid_GroupsList* List, TMainStream_Info& Table, int32_t View, int32_t Row,
                    TRowGroupsReader Groups);
// Every selected row of the view: each group not marked mixed is set as
// the list says; the row keeps its own membership in the mixed ones.
void StoreGroupsList(TGrid_GroupsList* List, TMainStream_Info& Table, int32_t View,
                     TRowGroupsReader Groups, TRowGroupsWriter SetGroups);
Str RowGroupColumns(TMainStream_Info& Table, int32_t Row);
void SetRowGroupColumns(TMainStream_Info& Table, int32_t Row, const Str& Groups);
Str RowGroupNames(TMainStream_Info& Table, int32_t Row);
void SetRowGroupNames(TMainStream_Info& Table, int32_t Row, const Str& Groups);

// ---- Exported ----
// Bit i of the 64-bit mask (Low: 0..31, High: 32..63) for membership
// column i set; columns from 64 on are not represented.
void GetItemGroupMask(TMFldStream* Stream, int32_t Row, uint32_t& Low, uint32_t& High);
// Bits 0, 1, 8 and 9 all clear.
bool IsNormalInstallMode(uint32_t Mode);

// The choice lists' look: the list-item painter with the shared check
// glyph (Glyph: 168 a single choice, 24 several, 192 a choice that cannot
// be made; each 12 further on when chosen); items marked mixed grey.
// Without the builder's glyph strip a drawn circle or square stands in.
void DrawChoiceItem(TListBox* L, int32_t Index, const RECT& Rect, uint32_t Glyph);

// A flat white panel of W x H on Parent, hidden until its grid row places
// it.
TPanel* CreateWhitePanel(TWinControl* Parent, int32_t W, int32_t H);

// Every selected data row of the view (every row of the edit table), inside
// one bulk update: the list hears one merged notification.
void EachSelectedRow(TMainStream_Info& Table, int32_t View,
                     const std::function<void(int32_t Row)>& Each);

// The registry value types: a stored keyword to its id (-1 for none) and
// the id to the shown text and the keyword stored for it.
int32_t RegValueTypeId(const Str& Keyword);
Str RegValueTypeText(int32_t Id);
Str RegValueTypeKeyword(int32_t Id);
int32_t RegValueTypeFromText(const Str& Text);

class TPropertiesPanel_ITEM : public TPropertiesPanel {
public:
  explicit TPropertiesPanel_ITEM(TComponent* AOwner);
  ~TPropertiesPanel_ITEM() override;

  // ---- Slots added here ----
  virtual void GroupsListChanged() {}
  virtual void FillOptionLists(TWinControl* Page) { (void)Page; }
  virtual void Tab1Changed() {}
  virtual void Tab2Changed() {}

  // ---- Base slots ----
  void CreateControls() override;
  void FillLists() override;
  void ApplyColors() override;
  void AfterShow() override;
  void ReloadLanguageTabs() override;
  void ClearLists() override;

  // ---- Building blocks for the kinds ----
  TListBox* CreateOptionList(TWinControl* Panel, int32_t Count);
  TListBox* CreateMultiOptionList(TWinControl* Panel, int32_t Count);
  // One option list of the install-mode pages: its index, item count,
  // whether it takes several items, and the page whose grid holds it.
  struct TOptionListPlace {
    int32_t Index, Items;
    bool Multi;
    int32_t Grid;
  };
  // The panels of install-mode pages First..Last (page 0's comes with the
  // base), the value grids of pages 0..Last and the lists, each only where
  // it is not made yet.
  void CreateInstallModePanels(int32_t First, int32_t Last);
  void CreateInstallModeGrids(int32_t Last);
  void CreateOptionLists(std::initializer_list<TOptionListPlace> Lists);
  // The registry and INI kinds' pages: the existence list on page 0, the
  // shared-items and other lists on page "Additional options", of these
  // item counts.
  void CreateExistenceAndAdditionalPages(int32_t Existence, int32_t Shared, int32_t Extra);
  // A list of bit choices over the integer Column, item I standing for
  // Bits[I]. Load selects the items whose bit the current row has and
  // marks mixed those the selected rows disagree on; Read gives the chosen
  // bits (Value) and those settled for every row (Mask: the unmixed items).
  // An owner-drawn list of bit choices on Parent: no border, items 14
  // high, several chosen at once; a click settles the clicked item for
  // every row and marks Property changed.
  TListBox* CreateBitList(TWinControl* Parent, int32_t Property);
  void LoadBitList(TListBox* List, const Str& Column, const int32_t* Bits, int32_t Count);
  static void ReadBitList(TListBox* List, const int32_t* Bits, int32_t Count, int32_t& Value,
                          int32_t& Mask);
  TGrid_ComboBox_Plain* CreateValueTypeCombo();
  TEdit* CreateGenericEditA();
  TEdit* CreateGenericEditB();
  TSpinEdit* CreateGenericSpin();
  // Drops the folder (11) for a filtered single selection stored at once.
  void DropFolderWhenFiltered();

  // Loaders (each for its applicable property).
  void LoadInstallMode();
  void LoadSetupTypeFlag();
  void LoadGroups();
  void LoadGroupNames();
  void LoadConditions();
  void LoadCabinet();
  void LoadInstallOrder();
  void LoadInstallIndex();
  void LoadValueType();
  void LoadGenericEditA();
  void LoadGenericEditB();
  void LoadGenericSpin();

  // Store steps.
  void StoreInstallMode();
  // With the check that the files to register as in-process servers can
  // be: a refusal stores nothing of the install mode (error bit 2) and
  // keeps the files' names in RefusalList.
  void StoreInstallModeChecked();
  void StoreInstallAlwaysFlag();
  void StoreConditions();
  void StoreInstallOrder();
  void StoreInstallIndex();
  // The first word of every selected row's order cell, whatever was changed.
  void WriteInstallOrderFirstWord(int32_t Value);
  void StoreCabinet();
  void StoreGroups();
  void StoreGroupNames();
  void StoreArguments();
  void StoreValueType(const Str& Column);
  void StoreGenericEditA();
  void StoreGenericEditB();
  void StoreGenericSpin();
  // The warning of a refused registration (error bit 2), for the end of
  // the file kinds' StoreValues.
  void ShowServerRefusal();

  void ReloadGroupsList();
  void RefreshGroupsIfSelected(int32_t Row);
  void RefreshCabinetsList();
  void PanelSizeChanged(TObject* Sender);

  // ---- Fields ----
  TGrid_Info InstallModeGridInfo[3];
  TGrid_Info SpecialGridInfo;
  TGrid_Info DialogsGridInfo;
  TGrid_Info AboutGridInfo;
  TGrid_ComboBox_Plain* ValueTypeCombo = nullptr;
  TEdit* GenericEditA = nullptr;
  TEdit* GenericEditB = nullptr;
  TSpinEdit* GenericSpin = nullptr;
  TWinControl* InstallModePage = nullptr;
  TPanel* InstallModeHeader = nullptr;
  TTabControlPadding* InstallModePadding = nullptr;
  TGrid_BitBtn_More* SetAsButton = nullptr;
  TPropTabControl* InstallModeTabs = nullptr;
  TNotebook* InstallModeNotebook = nullptr;
  TPanel* InstallModePanels[3] = {};
  TDrawGrid* InstallModeGrids[3] = {};
  TListBox* OptionLists[olCount] = {};
  TGrid_GroupsList* GroupsList = nullptr;
  TWinControl* ConditionsPage = nullptr;
  TPanel* ConditionsHeader = nullptr;
  TPropTabControl* ConditionsTabs = nullptr;
  TNotebook* ConditionsNotebook = nullptr;
  TPanel* ConditionPanels[3] = {};
  // OS version, language, free condition.
  TWinControl* ConditionTrees[3] = {};
  TDrawGrid* SpecialGrid = nullptr;
  TPanel* SpecialPanel = nullptr;
  TPropTabControl* SpecialTabs = nullptr;
  TLangTabsRecord SpecialTabsRecord;
  TGrid_SpinEdit_JustPositive* PositiveSpin = nullptr;
  TGrid_ItemInstOrder* InstallOrderControl = nullptr;
  TSplitter* DialogsSplitter = nullptr;
  TPanel* DialogsLeftPanel = nullptr;
  TTreeNT* DialogsTree = nullptr;
  // The records the Dialogs tree is drawn from (a navigation-tree table):
  // a node's Data is its row here.
  std::unique_ptr<TMFldStream> DialogsTreeTable;
  TDrawGrid* DialogsGrid = nullptr;
  TPanel* DialogsPanel = nullptr;
  TPropTabControl* DialogsTabs = nullptr;
  TLangTabsRecord DialogsTabsRecord;
  TDrawGrid* AboutGrid = nullptr;
  TPanel* AboutPanel = nullptr;
  Str GenericKeyA, GenericKeyB, GenericSpinKey;
  TGrid_HeaderList_Cabinets* CabinetsList = nullptr;
  int32_t GroupStoreCounter = 0;

protected:
  TWinControl* NotebookPage(const char* Name);
  void OptionListClick(TObject* Sender);
  void GroupClick(TObject* Sender);
  void CabinetChange(TObject* Sender);
  void ConditionsTabChange(TObject* Sender);
  void InstallModeTabChange(TObject* Sender);
  void SpecialTabChange(TObject* Sender);
  void DialogsTabChange(TObject* Sender);
  void SetAsClick(TObject* Sender);

private:
  TListBox* MakeOptionList(TWinControl* Panel, int32_t Count, bool Multi);
  void StoreConditionStep(int32_t Number, int32_t Tree, const char* Column);
};
