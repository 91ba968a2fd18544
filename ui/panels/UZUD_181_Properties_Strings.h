// Two layers between the common item panel and the item kinds: the texts
// and window settings of the installer dialogs an item can raise (kept in
// the row's "@FLD@Strings", one section per dialog), and what files,
// links, registry entries, executions and INI entries share: the
// destination folder chosen in a folder tree, the working folder, the
// alias and the old names.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/panels/UZUD_181_Properties_Item.h"

class TMFldStream;
class TGrid_CheckBox;
class TTreeNT;

// The column of the dialog texts and the section of the second dialog.
extern const char* const DialogStringsColumn;
extern const char* const SecondDialogSection;

// The row of an image field: its combo, and the preview with the
// picture's description under it.
inline constexpr int32_t ImageFieldHeight = 52;

// A group of up to MaxRows rows of a value grid, one control each (the
// kinds' row groups are per panel: a cell keeps the panel's own control).
// A row may have a leading control before its own (a label, a button).
struct TSingleRowGroup {
  // Rows a group can hold (the special change's four verbs take twelve).
  static constexpr int32_t MaxRows = 12;
  // Row R's cells start at Cells[2 * R]: the leading control's cell when
  // it has one, then its own.
  TInObj Cells[2 * MaxRows];
  TObjsRow Rows[MaxRows];
  TObjsRowGroup Group;
  // The control of each row, put into the grid's copy of the rows when
  // they are attached (a copy starts without controls).
  TControl* Controls[MaxRows] = {};
  // The group with its first row; Stretch: the control takes the width
  // of the value column.
  void Init(const char* Caption, int32_t Height, bool Stretch = true);
  // One more row with a caption of its own.
  void AddRow(const char* Caption, int32_t Height, bool Stretch = true);
  // Control goes before the own control of the row added last.
  void AddLeadingCell(TControl* Control);
  TControl* Leadings[MaxRows] = {};
};

class TPropertiesPanel_ITEM_STRINGS : public TPropertiesPanel_ITEM {
public:
  explicit TPropertiesPanel_ITEM_STRINGS(TComponent* AOwner);

  void Tab2Changed() override;

  // The memo of the first dialog on the Dialogs page (the kinds call it
  // from CreateControls); the check box and memo of the second dialog.
  void CreateDialogTextMemo();
  void CreateSecondDialogControls();

  // The language-qualified Key of Section in Row's dialog texts, for the
  // given language.
  Str ReadDialogTextIn(const Str& Section, const Str& Key, int32_t Row, const Str& Language);
  // Two selected rows of the panel's view hold different texts.
  bool DialogTextsDifferIn(const Str& Section, const Str& Key, const Str& Language);
  // Every language of the Dialogs tabs into the memo's buffer; the shown
  // language grey when the rows differ in it.
  void LoadDialogMemo(TMemo_BuffLng* Memo, const Str& Section, const Str& Key);
  void LoadDialogText();
  void LoadSecondDialogText();
  // Every language the user changed in the memo, into every selected row;
  // the other languages keep each row's own text.
  bool StoreDialogMemo(TMemo_BuffLng* Memo, const Str& Section, const Str& Key);

  // "WNDMODE" of the section's "Form" (0 when absent).
  int32_t WindowModeFlag(const Str& Section, int32_t Row);
  // Checked while bit 0 is clear; grey when the rows' window flags differ.
  void LoadWindowModeCheck(TGrid_CheckBox* Check, const Str& Section);
  // Bit 0 := not Checked in every selected row, the other bits kept.
  bool StoreWindowMode(const Str& Section, bool Checked);

  // A group of the grid being built when property N is applicable (any
  // of Set); AttachPlacedRows attaches them and places their controls.
  void AddPlacedGroup(int32_t N, TSingleRowGroup& Group, int32_t HelpNumber);
  void AddPlacedGroupIfAny(const TPropertySet& Set, TSingleRowGroup& Group, int32_t HelpNumber);
  // F1 on the group's controls asks for its help number.
  static void SetGroupHelp(TSingleRowGroup& Group, int32_t HelpNumber);
  // A one-row group of the grid being built: the property that shows it,
  // the group, its caption, height and control, the help number, whether
  // the control takes the value column's width, and a control before it.
  struct TPlacedRow {
    int32_t Property;
    TSingleRowGroup* Group;
    const char* Caption;
    int32_t Height;
    TControl* Control;
    int32_t HelpNumber = 0;
    bool Stretch = true;
    TControl* Leading = nullptr;
  };
  // Each row's group made and placed, in the order given.
  void AddPlacedRows(std::initializer_list<TPlacedRow> Rows);
  int32_t AttachPlacedRows();

  // One row of an option-list group: its caption and its list.
  struct TOptionRow {
    const char* Caption;
    TListBox* List;
  };
  // The rows of install-mode page Page: one group titled Title, a row for
  // each list, as tall as the list.
  void PlaceOptionListGroup(int32_t Page, const char* Title,
                            std::initializer_list<TOptionRow> Rows);
  // Page 0 with the existence list alone; Page with the shared-items and
  // other lists ("Additional options").
  void PlaceExistenceOptions();
  void PlaceAdditionalOptions(int32_t Page);
  // The row group of each install-mode page.
  TSingleRowGroup InstallGroups[3];

  // The store steps of 61 and 62.
  void StoreDialogTextStep();
  void StoreSecondDialogStep();

  // The per-language control's changed languages into every selected row
  // through the link slot.
  bool StoreLanguageTexts(TControl* Control, TTabControl* Tabs, int32_t Slot);

  TMemo_BuffLng* DialogTextMemo = nullptr;
  TGrid_CheckBox* WindowModeCheck = nullptr;
  TMemo_BuffLng* SecondDialogMemo = nullptr;
  Str FirstDialogKey;
  Str SecondDialogKey;

private:
  std::vector<TSingleRowGroup*> FPlaced;
  // What each grid's rows were last attached from (see AttachPlacedRows).
  std::vector<std::pair<TDrawGrid*, std::string>> FAttachedFrom;
  void ShowDialogLanguage(TMemo_BuffLng* Memo, const Str& Section, const Str& Key);
  // Writes Update(text of the row) back into "@FLD@Strings" of every
  // selected row, inside one bulk update.
  void RewriteDialogStrings(const std::function<void(Str& Strings)>& Update);
};

// The record the navigation-tree routines fill and search a destination
// tree through: its definition table and the change callback.
struct TDestinationTreeSlot {
  std::unique_ptr<TMFldStream> Definition;
  TTreeNT* Tree = nullptr;
  std::function<void()> Changed;
};

class TPropertiesPanel_ITEM_ITEM : public TPropertiesPanel_ITEM_STRINGS {
public:
  explicit TPropertiesPanel_ITEM_ITEM(TComponent* AOwner);
  ~TPropertiesPanel_ITEM_ITEM() override;

  void CreateControls() override;
  void FillLists() override;
  // Fills the destination tree from the kind's folder table (empty here).
  virtual void BindFolderTree() {}

  void BindFolderTreeTo(TMainStream_Info* Folders);
  // What the destination tree shows for a relative root folder; empty:
  // the tree's own caption.
  Str RootFolderCaption;
  void SelectDestination(const Str& Key);

  void LoadDestination();
  void LoadWorkingFolder();
  void LoadAlias();
  void LoadOldNames();

  // Column: "@FLD@FileDir" for the file kinds, "@FLD@RegKey" for the
  // registry kind.
  void StoreAlias();
  void StoreOldNames();
  void StoreDestination(const Str& Column);
  void StoreWorkingFolder();

  // The folder key of the tree's selected node (empty without one).
  Str SelectedDestination();

  // The working folder's "..." button panel on Parent (the links' or the
  // executions' kind by Menu), made WorkingFolderControl: placed before the
  // working-folder edit in its row, a click pops Menu for that edit.
  TGrid_BitBtn_Panel_More_PopUp* CreateWorkingFolderButton(TWinControl* Parent, const char* Menu);
  // A row's "..." button panel of kind T on Parent, hidden until placed;
  // its menu is Menu when the kind found none by name.
  template <class T>
  TGrid_BitBtn_Panel_More_PopUp* CreateRowMoreButton(TWinControl* Parent, const char* Menu) {
    auto* B = new T(Parent);
    PrepareRowMoreButton(B, Parent, Menu);
    return B;
  }
  static void PrepareRowMoreButton(TGrid_BitBtn_Panel_More_PopUp* B, TWinControl* Parent,
                                   const char* Menu);
  // The arguments and linked-variable edits flat, their changes marking 13
  // and 30.
  void PrepareArgumentEdits();

  TWinControl* WorkingFolderControl = nullptr;
  TEdit* WorkingFolderEdit = nullptr;
  TDestinationTreeSlot TreeSlot;
  TPanel* FolderPanel = nullptr;
  TTreeNT* DestinationTree = nullptr;
  TEdit* AliasEdit = nullptr;
  TMemo* OldNamesMemo = nullptr;

protected:
  // The installation order, alias and old names (4, 5 and 6), in that
  // order, into the grid being built.
  void AddOrderAliasOldNamesGroups();
  TSingleRowGroup OrderGroup, AliasGroup, OldNamesGroup;
};

// The input checks of the panels' fields: Label names the field ("alias
// property", "file source", "output name", "file tag property"); false
// refuses (the check has warned). The main window binds its own checks;
// the default refuses control characters and, for "output name", the
// characters no file name may hold, and an empty source or output name.
extern std::function<bool(const Str& Text, const Str& Label)> PanelInputCheck;
bool DefaultPanelInputCheck(const Str& Text, const Str& Label);
