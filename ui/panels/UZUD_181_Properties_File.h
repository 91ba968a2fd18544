// The panels of the files list and of the temporary files: the file's
// source, output name, attributes and installation time besides the
// common item pages, the dialog texts and the destination folder.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "ui/panels/UZUD_181_Properties_Strings.h"

class TDateTimePicker;

// The file-time choices of the list, in order.
enum TFileTimeChoice : int32_t { ftcOriginal, ftcInstallation, ftcThis };

// The stored text of the two symbolic choices.
extern const char* const OriginalFileTimeText;
extern const char* const InstallationTimeText;

// Attribute bits of the list's items, in order (archive, read-only,
// hidden, system).
extern const int32_t FileAttributeBits[4];

// The row flags the file kinds read from the selection.
constexpr int32_t EmptyFolderRowBit = 0x100;
constexpr int32_t Bit200RowBit = 0x200;

class TPropertiesPanel_FILE : public TPropertiesPanel_ITEM_ITEM {
public:
  explicit TPropertiesPanel_FILE(TComponent* AOwner);

  void CreateControls() override;
  void FillLists() override;
  void PrepareSelection() override;
  void ApplyColors() override;
  void LoadValues() override;
  void StoreValues() override;
  void FillOptionLists(TWinControl* Page) override;
  void BindFolderTree() override;

  // Loaders of the file's own properties.
  void LoadSource();
  void LoadOutputName();
  void LoadFileTime();
  void LoadAttributes();
  void LoadTag();

  // Store steps.
  void StoreSource();
  void StoreOutputName();
  void StoreFileTime();
  void StoreAttributes();
  void StoreTag();
  void StoreLinkedVariable();

  // Fields, in order.
  TPanel* AttributesPanel = nullptr;
  TListBox* AttributesList = nullptr;
  TEdit* SourceEdit = nullptr;
  TEdit* OutputNameEdit = nullptr;
  TPanel* FileTimePanel = nullptr;
  TListBoxInt* FileTimeList = nullptr;
  TDateTimePicker* DatePicker = nullptr;
  TDateTimePicker* TimePicker = nullptr;
  TEdit* TagEdit = nullptr;
  bool EmptyFolderRows = false;
  bool Bit200Rows = false;
  bool DynamicRows = false;

protected:
  void ReadRowFlags();
  // Steps 3 to 7 of the selection: what dynamic, several, empty-folder
  // and 0x200 rows take away.
  void DropForRowFlags();
  void BuildMainRows(bool Temporary);
  void BuildOtherRows();
  void LoadFileValues();
  void FileTimeClick(TObject* Sender);
  void DrawFileTimeItem(int32_t Index, const RECT& Rect);
  void DrawAttributeItem(int32_t Index, const RECT& Rect);

  TSingleRowGroup SourceGroup, OutputGroup, AttributesGroup, FileTimeGroup;
  TSingleRowGroup WorkingGroup, ArgumentsGroup, LinkedGroup;
  TSingleRowGroup TagGroup;
  TSingleRowGroup DialogGroup;
};

class TPropertiesPanel_FILETEMP : public TPropertiesPanel_FILE {
public:
  explicit TPropertiesPanel_FILETEMP(TComponent* AOwner);

  void CreateControls() override;
  void FillLists() override;
  void PrepareSelection() override;
  void LoadValues() override;
  void StoreValues() override;

  TGrid_BitBtn_Panel_More_PopUp* WorkingFolderButton = nullptr;
};

// The validation of empty-folder rows: when the folder (11) changed, an
// empty-folder row outside the selection but within its range that has
// the chosen new folder already refuses ("Error!", "The specified empty
// folder is already present!").
bool ValidateEmptyFolder(TPropertiesPanel_FILE* Panel, TMainStream_Info* Table,
                         const TPropertySet& Changed, uint32_t ShowFlags, TPanelValidation& Record);

// What the source-file choice needs of the main window: expansion of the
// text, the search paths, the variables picker on a text (true when the
// user picked), and the preference of the last folder of file imports.
struct TSourceFileServices {
  std::function<void(Str& Text)> ExpandVariables;
  std::function<void(const Str& Path, Str& Result)> ResolveItemPath;
  std::function<bool(Str& Text, int32_t Options)> PickVariable;
  std::function<void(const Str& Folder)> SaveImpFilesFolder;
};
extern TSourceFileServices SourceFileServices;

// The source of the files table's first selected row of View replaced by
// a file the user chooses (a variable for dynamic rows). True when it
// changed; Text holds the result.
bool ChooseNewSourceFile(Str& Text, bool Dynamic, int32_t View);

// The two kinds in the factory's slots of pages 100 and 101 (a slot that
// already has a class keeps it); the start-up runs it.
void RegisterFilePanelKinds();
