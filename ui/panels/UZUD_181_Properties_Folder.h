// The panels of the destination folders (files, links, registry keys and
// temporary files) and of the setup types and groups. Neither shows the
// Ok/Cancel/Apply bar: their changes are applied as the base decides.
#pragma once

#include <cstdint>

#include "ui/panels/UZUD_181_Properties_Strings.h"

class TGrid_BitBtn_Panel_More_PopUp;
class TGrid_ComboBox_Plain_ImageSource;
class TGrid_ImageSource;
class TGrid_SpinEdit_JustPositive;

class TPropertiesPanel_FOLDER : public TPropertiesPanel_ITEM_STRINGS {
public:
  explicit TPropertiesPanel_FOLDER(TComponent* AOwner);

  void CreateControls() override;
  void FillLists() override;
  void PrepareSelection() override;
  void ApplyColors() override;
  void LoadValues() override;
  void StoreValues() override;
  void GroupsListChanged() override;
  void FillOptionLists(TWinControl* Page) override;
  void LanguageTabChanged() override;

  // The project-wide texts of the Main page in the Main tab's language.
  void LoadProjectTexts();

  TEdit* AltPathEdit = nullptr;
  TPanel* InstallAlwaysPanel = nullptr;
  TEdit* InitialValueEdit = nullptr;
  TEdit* DefaultDirEdit = nullptr;
  TEdit* LocalImageEdit = nullptr;
  TGrid_BitBtn_Panel_More_PopUp* LocalImageButton = nullptr;

protected:
  void InstallAlwaysClick(TObject* Sender);
  bool FileFolders() const;
  bool LinkFolders() const;
  TSingleRowGroup InitialGroup, DefaultDirGroup, LocalImageGroup;
  // The cells' bindings of the project-wide values: each edit stores its
  // value as it changes (the texts in the Main tab's language).
  TCellKeyBinding InitialBinding, DefaultDirBinding, LocalImageBinding;
  TSingleRowGroup OrderGroup, AltPathGroup, InstallGroup;
};

class TPropertiesPanel_TYPE_GROUP : public TPropertiesPanel_ITEM_STRINGS {
public:
  explicit TPropertiesPanel_TYPE_GROUP(TComponent* AOwner);

  void CreateControls() override;
  void FillLists() override;
  void PrepareSelection() override;
  void ApplyColors() override;
  void LoadValues() override;
  void StoreValues() override;
  void LanguageTabChanged() override;

  // The main window calls it when the project's images change.
  void RefreshImageList();

  // The installer texts of a type's or group's key ("CPTN", "LIST",
  // "DESC") in Language, the neutral text when it has none.
  static Str ReadObjectText(const char* Tag, const Str& Name, const Str& Language);

  TMemo* CaptionMemo = nullptr;
  TMemo* ListNotesMemo = nullptr;
  TMemo* FootnotesMemo = nullptr;
  TGrid_SpinEdit_JustPositive* ExtraSizeSpin = nullptr;
  TEdit* VersionEdit = nullptr;
  // The image field (combo and preview); ImageSource is its combo.
  TGrid_ImageSource* ImageField = nullptr;
  TGrid_ComboBox_Plain_ImageSource* ImageSource = nullptr;
  // The name of the row the texts were loaded for (they are stored under it).
  Str CurrentName;

protected:
  void LoadTexts();
  TSingleRowGroup CaptionGroup, ListGroup, FootGroup;
  TSingleRowGroup OrderGroup, SizeGroup, VersionGroup, ImageGroup;
};
