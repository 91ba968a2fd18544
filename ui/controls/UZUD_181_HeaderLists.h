// Header lists: an owner-drawn list box under a header control whose
// sections name its two columns. Items are 0x02-separated fields: the first
// column shows field 0, the second column field 2; field 1 is never drawn
// (the kinds keep a row key there: a cabinet id, a group value). A shown
// field ends at a byte 0x03.
//
// The kinds: the cabinets of the project (with a tool bar to add, edit and
// remove them) and the cabinets of a build, the setup groups an item
// belongs to, the package types of an item, and the choice among the items
// linked to the current one.
#pragma once

#include <cstdint>

#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/StdCtrls.h"

struct TMainStream_Info;

// What a header list draws its items with. The header's Tag and the list
// box's Tag both point at it; it is a member of the header list, so it
// lives exactly as long as the two controls that point at it.
struct THeaderListDraw {
  THeaderControl* Header = nullptr;
  TListBox* List = nullptr;
  int32_t ColumnDivider = 0; // x of the second column; 0 until the header is resized
  int32_t TextIndent = 20;
  uint32_t TextColour = 0x000000;
  uint32_t BackColour = 0xFFFFFF;
  uint32_t SelTextColour = 0x000000;
  uint32_t SelBackColour = 0xFFFFFF;
  int32_t GlyphStyle = 512;
  uint32_t GlyphFlags = 0x40000018; // bit 30: draw the state glyph; low bits: its x in the strip
  int32_t FitFirstColumn = 0;       // 1: the first column's text is shortened to its width
  int32_t SecondOption = 0;
};

// The OnDrawItem handler of the header lists: the item of Control (a list
// box whose Tag points at a THeaderListDraw) drawn with that record. An
// item whose object is set draws grey. Nothing without a record.
void DrawTaggedListItem(TWinControl* Control, int32_t Index, const RECT& Rect, UINT State);
// The two columns of a header-list item text: field 0 (the rest of the text
// when field 0 is empty) and field 2, each cut at a byte 0x03.
void HeaderListItemParts(const Str& Text, Str& First, Str& Second);
// With a draw record in the header's Tag: the second section takes the
// width the first leaves, the record's divider becomes the first section's
// width and the list is repainted. Nothing for a header without a record.
void FitHeaderListSections(THeaderControl* Header);

class TGrid_HeaderList : public TPanel {
public:
  explicit TGrid_HeaderList(TComponent* AOwner);
  ~TGrid_HeaderList() override;
  TPanel* InnerPanel = nullptr;
  TListBox* ListBox = nullptr;
  THeaderControl* Header = nullptr;
  THeaderListDraw Draw;
  // Called after each click on an item (after SelectionChanged).
  TNotifyEvent ClickHook;

  virtual void SelectionChanged() {}
  void ItemClicked(TObject* Sender);
  void HeaderResized();
  // A centred, not clickable section.
  THeaderSection* AddSection(const char* Caption, int32_t Width);

protected:
  void Paint() override {}
  bool EraseBackground(HDC) override { return true; }
};

// The bar panel of the lists (its frame-edge flags draw its edge lines).
class THeaderListBar : public TBarPanel {
public:
  explicit THeaderListBar(TComponent* AOwner) : TBarPanel(AOwner) {}
};

// The project's additional cabinets ("Main cabinet" first), with a tool
// bar to add, edit and remove them.
class TGrid_HeaderList_Cabinets : public TGrid_HeaderList {
public:
  explicit TGrid_HeaderList_Cabinets(TComponent* AOwner)
      : TGrid_HeaderList_Cabinets(AOwner, false) {}
  THeaderListBar* BarPanel = nullptr;
  TToolBar_Bar* ToolBar = nullptr;
  TToolButton_Bar* AddButton = nullptr;
  TToolButton_Bar* EditButton = nullptr;
  TToolButton_Bar* RemoveButton = nullptr;
  bool BuildList = false;

  void ReloadCabinets();
  // The item index, less 1 while "Main cabinet" is listed (it is -1).
  int32_t SelectedCabinetIndex();
  // Field 1 of item Index as a number; 0 when it is none or the index lies
  // outside the items.
  int32_t CabinetIdAt(int32_t Index);
  int32_t SelectedCabinetId() { return CabinetIdAt(ListBox->ItemIndex()); }
  // The first item with that id, else item 0 (nothing in an empty list).
  void SelectCabinetById(int32_t Id);
  void SelectionChanged() override;
  void InvalidateBar();

protected:
  // BuildListKind is known before anything is made: the build list never
  // lists "Main cabinet".
  TGrid_HeaderList_Cabinets(TComponent* AOwner, bool BuildListKind);
};

class TGrid_HeaderList_Cabinets_BuildList : public TGrid_HeaderList_Cabinets {
public:
  explicit TGrid_HeaderList_Cabinets_BuildList(TComponent* AOwner);
};

// The setup groups an item belongs to: the selected items.
class TGrid_GroupsList : public TGrid_HeaderList {
public:
  explicit TGrid_GroupsList(TComponent* AOwner) : TGrid_GroupsList(AOwner, false) {}
  bool SkipBase = false;

  virtual void CheckedChanged() {}
  virtual void ReloadGroups();
  // One item per row of the table (Name, Value, Desc); without "BASE" when
  // SkipBase is set.
  void FillGroups(TMainStream_Info& Table, bool Sorted);
  // Selects exactly the items whose first field (the second when the first
  // is empty) is in the ";"-list.
  void SetCheckedGroups(const Str& List);
  Str GetCheckedGroups();
  // The items become the non-empty names of the ";"-list. WithMarks: blanks
  // at the end and a leading "?" go; an item is selected unless it had "?".
  void SetGroupsText(const Str& List, bool WithMarks);

protected:
  TGrid_GroupsList(TComponent* AOwner, bool SkipBaseKind);
};

class TGrid_GroupsList_Current : public TGrid_GroupsList {
public:
  explicit TGrid_GroupsList_Current(TComponent* AOwner) : TGrid_GroupsList_Current(AOwner, false) {}

protected:
  TGrid_GroupsList_Current(TComponent* AOwner, bool SkipBaseKind);
};

class TGrid_GroupsList_UninstallCustomGroups : public TGrid_GroupsList_Current {
public:
  explicit TGrid_GroupsList_UninstallCustomGroups(TComponent* AOwner);
  void CheckedChanged() override;
  void ReloadGroups() override;
};

// "32bit package" and "64bit package".
class TGrid_3264List : public TGrid_HeaderList {
public:
  explicit TGrid_3264List(TComponent* AOwner);
  // Item 0 for bit 1 or the value 0, item 1 for bit 2.
  void SetPackageTypes(int32_t Value);
  int32_t GetPackageTypes();
};

// The choice among the items linked to the current one.
class TGrid_HCFilesList : public TGrid_HeaderList {
public:
  explicit TGrid_HCFilesList(TComponent* AOwner);
  void SetColumnCaptions(const Str& First, const Str& Second);
  void SetItems(const TStrings& Strings);
  Str GetSelectedItem();
};

// Puts the header-list kinds the grid definitions name into the engine's
// kind-to-class table.
void RegisterHeaderListClasses();
