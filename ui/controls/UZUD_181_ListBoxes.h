// The remaining list-like editors of the grid and the item dialogs: option
// lists with check or radio glyphs (flag lists, the OS-version comparison,
// the reopen list), the lists that mark which project files are in-process
// servers or shared DLLs, the file-mask field with its named masks, the
// file list of one folder in the shell's look, and the project-notes
// editor. Each reports a change with FieldChanged (kind 0).
#pragma once

#include <cstdint>
#include <vector>

#include "ui/controls/UZUD_181_ComboPlain.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_HeaderLists.h"
#include "ui/controls/UZUD_181_PathFields.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/ListView.h"
#include "ui/vcl/StdCtrls.h"

struct TMainStream_Info;

// ---- Option lists ----

class TGrid_ListBox : public TListBox {
public:
  explicit TGrid_ListBox(TComponent* AOwner);
  uint32_t GlyphFlags = 0;
  int32_t ListMode = 0;
  int32_t TextIndent = 20;
  uint32_t BackColour = 0xFFFFFF;
  uint32_t TextColour = 0x000000;
  uint32_t SelBackColour = 0xFFFFFF;
  uint32_t SelTextColour = 0x000000;
  // Flag 8: flat boxes, several; flag 1 (without 4): check boxes, several;
  // flag 4: marks, one; else radio buttons, one.
  void SetListMode(int32_t Flags);
  // The client width that shows the widest item's caption whole in the
  // list's font: the glyph's room or indent, the text, the focus frame.
  int32_t WidestItemWidth();

protected:
  void WndProc(TMessage& Message) override;
  virtual void DrawOptionItem(const DRAWITEMSTRUCT& Item);
};

// Option lines (CR LF; a caption, 0x02, a code) filtered by allowed codes
// and marked by marked codes (","-lists).
class TGrid_ListBox_Flag : public TGrid_ListBox {
public:
  explicit TGrid_ListBox_Flag(TComponent* AOwner) : TGrid_ListBox(AOwner) {}
  void SetOptionList(const Str& Options, const Str& Allowed, const Str& Marked);
  // Refills when the marked codes differ (letters in either case).
  void SetCheckedCodes(const Str& Marked);
  // Table: a string table (Strut.h) of code names and values; not owned.
  void SetCodeTable(const void* Table, int32_t Default);
  void RefillOptions();
  // Codes: the codes of the selected items (","-list, each once). With a
  // code table the OR of their values, else 0.
  int32_t GetSelectedCodes(Str& Codes);
  Str OptionLines, AllowedCodes, MarkedCodes;
  const void* CodeTable = nullptr;
  int32_t DefaultValue = 0;
};

// The 30 comparisons of an OS version ("Equal to WIN95" ...).
class TGrid_ListBox_OSVersionsCmp : public TGrid_ListBox {
public:
  explicit TGrid_ListBox_OSVersionsCmp(TComponent* AOwner);
};

// The reopen list: "1. path", shortened to the width, a yellow mark behind
// the selected item's text.
class TGrid_ListBox_Reopen : public TGrid_ListBox {
public:
  explicit TGrid_ListBox_Reopen(TComponent* AOwner);

protected:
  void DrawOptionItem(const DRAWITEMSTRUCT& Item) override;
};

// ---- Special files ----

// The files of a file table that carry one file flag (in-process server,
// shared DLL); an item is checked when the file's install modes have the
// list's bit. Item objects are the table rows.
class TGrid_SpecialFilesInstModeList : public TGrid_ListBox {
public:
  TGrid_SpecialFilesInstModeList(TComponent* AOwner, int32_t FileFlagMask, int32_t InstModeBit);
  void FillSpecialFiles(TMainStream_Info& Store);
  // Sets or clears the list's bit of every listed file and rewrites its
  // install-mode letters; other bits stay.
  void StoreSpecialFiles();
  TMainStream_Info* Store = nullptr;
  int32_t FileFlagMask = 0;
  int32_t InstModeBit = 0;
  int32_t ExpandFlag = 0;
};

class TGrid_InProcServerList : public TGrid_SpecialFilesInstModeList {
public:
  explicit TGrid_InProcServerList(TComponent* AOwner)
      : TGrid_SpecialFilesInstModeList(AOwner, 1, 0x4000) {}
};

class TGrid_SharedDLLList : public TGrid_SpecialFilesInstModeList {
public:
  explicit TGrid_SharedDLLList(TComponent* AOwner)
      : TGrid_SpecialFilesInstModeList(AOwner, 2, 0x2000) {}
};

// ---- File mask ----

// A mask edit over a combo of named masks; typing reports one change once
// the typing pauses for 500 ms.
class TGridFileMask : public TPanel {
public:
  explicit TGridFileMask(TComponent* AOwner);
  ~TGridFileMask() override;
  // Lines of a name, 0x02 and the masks; item 0 is taken.
  void SetMaskList(const Str& Lines);
  void TakeComboMask();
  Str GetMask() const { return Mask; }
  Str Mask;
  TEdit* Edit = nullptr;
  TGrid_BitBtn_Preferences* PrefButton = nullptr;
  TComboBox_Plain* Combo = nullptr;
  // Runs while a change waits to be reported; it lives as long as the
  // field, so its own event never frees it.
  TTimer* Timer = nullptr;

protected:
  void Paint() override;
  void Resize() override;

private:
  void MaskEdited();
  void TimerFired();
};

// The folder import filters of the preferences; the Preferences button
// opens their page and reloads them.
class TGridFileMask_ImportMask : public TGridFileMask {
public:
  explicit TGridFileMask_ImportMask(TComponent* AOwner);
  void ReloadFilters();
};

class TGridFileMask_NoPref : public TGridFileMask {
public:
  explicit TGridFileMask_NoPref(TComponent* AOwner);
};

// The built-in folder import filters (lines of a name, 0x02, the masks).
Str DefaultFolderImportFilters();

// ---- File list ----

// The files of one folder that match a ";"-list of masks, with the shell's
// icons and type names, sortable by each column; the selected files'
// full paths joined by "|".
class TGridFileList : public TPanel {
public:
  explicit TGridFileList(TComponent* AOwner);
  ~TGridFileList() override;
  void SetFolder(const Str& Value);
  void SetMask(const Str& Value);
  // Rescans unless folder and masks both equal the stored ones (letters in
  // either case).
  void FillFileList(const Str& AFolder, const Str& Masks);
  Str FullPathOf(TListItem* Item) const;
  // Column 0 name, 1 size, 2 type, 3 modified, 4 attributes.
  void SortBy(int32_t Column);
  TListView* ListView = nullptr;
  int32_t SortColumn = 0;
  int32_t Ascending = 1;
  Str SelectedPaths;
  Str MaskList;
  Str Folder;
  int32_t ScanCount = 0; // folder scans so far (tests)

protected:
  void WndProc(TMessage& Message) override;

private:
  struct TFileRow {
    int64_t Size;
    uint64_t Time;
  };
  void SelectionChangedLater();
  void UpdateSelectedPaths();
  std::vector<TFileRow> FRows;
  bool FSelectionPending = false;
};

// ---- Notes ----

class TGrid_NotesEdit : public TPanel {
public:
  explicit TGrid_NotesEdit(TComponent* AOwner);
  Str GetNotes();
  void SetNotes(const Str& Text);
  void LoadFromFile();
  void SaveToFile();
  void ChooseFont();
  TGrid_PanelToolBar* BarPanel = nullptr;
  TToolBar_Bar* ToolBar = nullptr; // the bar panel's
  TPanel* InnerPanel = nullptr;
  TMemo* Memo = nullptr;
  TToolButton_Bar* LoadButton = nullptr;
  TToolButton_Bar* SaveButton = nullptr;
  TToolButton_Bar* FontButton = nullptr;

private:
  void NotesChanged();
};

// Writes Text beside Path and puts it in Path's place; a failed write or
// rename leaves Path as it was. 0 or the system error.
uint32_t ReplaceFileWithText(const Str& Path, const Str& Text);

// Puts the kinds the grid definitions name into the engine's kind table.
void RegisterListBoxClasses();
