// The item dialog: one modal form behind most small questions of the
// builder. A 32-bit code picks its row table (the grid rows), its caption,
// the check run on Ok and the check that enables Ok; the cells are bound to
// the form's value slots, which callers fill before showing the dialog and
// read back after Ok.
#pragma once

#include <windows.h>

#include <cstdint>

#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Grids.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/StdCtrls.h"

struct TMainStream_Info;
class TStringList;

// ---- The tables the codes select ----
constexpr int32_t ItemDialogRowTableCount = 57;
constexpr int32_t ItemDialogCaptionCount = 80;
// The imported-names report's list of names (a cell id of its own).
constexpr int32_t ImportedNamesListId = 8192;
// Writable: callers may re-word captions and group captions before they
// create a dialog.
extern Str ItemDialogCaptions[ItemDialogCaptionCount];
// Null for the indexes no code selects and for the tables not built yet.
extern TObjsRows* ItemDialogRowTables[ItemDialogRowTableCount];
// Builds the tables (once; later calls change nothing).
void InitItemDialogTables();

// How a cell exchanges its value with the dialog (the binding's Default).
enum TItemDialogBinder : int32_t {
  dbNone = 0,
  dbText,        // edit, memo: the text slot named by the binding's Options
  dbPathField,   // project-relative path field: edit text / path
  dbOutPath,     // build output path: the project setting (Options: 0..4)
  dbOutModeBit,  // output kind check box: FileOutMode bit (Options)
  dbCompression, // compression combo
  dbDiskSize,    // disk-size combo
  dbFlagList,    // flag list: Number1 (Options 1) or Number2 (Options 2)
  dbSpinNumber1, // whole-number spin
  dbFillColour,  // colour field: Fill start (1), middle (2), end (3)
  dbFillDirection,
  dbFillPosition,
  dbFolderTree,  // folder trees: the slot's path
  dbLinkedItems, // linked-items list: Value1
  dbFileMask,    // file mask field: the slot; the browser's goes to its file list
  dbFileList,    // the browser's file list: its selection into the name edit
  dbImageField,  // image editor: the image at NumberRef, transparent colour Number1 (slot 1: none)
  dbIconList,    // icon list of the file in Value1: Number1 bits per pixel, Number2 size
  dbFillPreview, // background preview square: shows Fill (becomes PreviewControl)
  dbGalleryList, // gallery list: its selected file into the slot
};
// Text slots a binding names in its Options.
enum TItemDialogSlot : int32_t {
  dsValue1 = 1,
  dsValue2,
  dsValue3,
  dsValue4,
  dsSecondPath,
};

// One entry of the code table: what opens it is told where it is used.
struct TItemDialogCodeInfo {
  uint32_t Code;
  const char* OpenedBy;
};
extern const TItemDialogCodeInfo ItemDialogCodes[];
extern const int32_t ItemDialogCodeCount;

// Background fill of the colours dialog.
struct TItemDialogFill {
  int32_t Start = clNoColour;
  int32_t End = clNoColour;
  int32_t ThreeColour = 0;
  int32_t Position = 50;
  int32_t Middle = clNoColour;
  int32_t Direction = 1;
};

// Style word bits.
constexpr uint32_t idsSizeH = 0x1, idsSizeV = 0x2, idsNoCancel = 0x10, idsSkip = 0x20,
                   idsIgnore = 0x40;
// Results.
constexpr int32_t idrOk = 1, idrCancel = 2, idrSkip = 5;

class TFormNewEditItem;
using TItemDialogCheck = bool (*)(TFormNewEditItem* Form);

class TFormNewEditItem : public TForm {
public:
  TFormNewEditItem(TComponent* AOwner, uint32_t Code, int32_t Parameter, const Str& Message,
                   const Str& IconName, uint32_t Style, int32_t HelpContext, int32_t RowTable);
  ~TFormNewEditItem() override;

  TPanel* PnlGrid;
  TPaintBox* PB_Message;
  TDrawGrid* GridNewEditItem;
  TPaintBox* PBStatusBar;
  TButton* BtnOk;
  TButton* BtnCancel;
  TButton* BtnHelp;
  TButton* BtnSkip;
  TButton* BtnIgnore;
  TPanel* PnlLblMode;
  TLabel* LblMode;
  TPanel* Pnl_BtnVarName;
  TSpeedButton* BtnVarName;
  TButton* BtnClearBGAll;
  TPopupMenu* PU_VarName;
  TMenuItem* MI_Pickvariable;

  // ---- Showing ----
  int32_t RefreshAndShowModal();
  int32_t LoadAndShowModal();
  int32_t BrowseFilesShowModal();
  void RefreshRows();
  void LoadRows();

  // ---- Slots ----
  Str GetValue1() const { return Value1; }
  void SetValue1(const Str& A) { Value1 = A; }
  Str GetValue2() const { return Value2; }
  void SetValue2(const Str& A) { Value2 = A; }
  void SetValue3(const Str& A) { Value3 = A; }
  Str GetValue4() const { return Value4; }
  void SetValue1And4(const Str& A, const Str& B);
  void GetValue1And4(Str& A, Str& B) const;
  void SetValue4And1(const Str& A, const Str& B);
  void GetValue4And1(Str& A, Str& B) const;
  void SetValue2And4(const Str& A, const Str& B);
  void GetValue2And4(Str& A, Str& B) const;
  void SetValue1And4And2(const Str& A, const Str& B, const Str& C);
  void GetValue1And4And2(Str& A, Str& B, Str& C) const;
  void SetValues(const Str& A, const Str& B, const Str& C, const Str& D);
  void GetValues(Str& A, Str& B, Str& C, Str& D) const;
  void SetValue3And2And4(const Str& A, const Str& B, const Str& C);
  void GetValue3And2And4(Str& A, Str& B, Str& C) const;
  void SetPathMode(uint32_t Flags) { PathMode = Flags; }
  void SetPathValue(const Str& Path);
  Str GetPathValue() const;
  void SetSecondPath(const Str& Path);
  void SetPathValueAnd4(const Str& Path, const Str& Text);
  void GetPathValueAnd4(Str& Path, Str& Text) const;
  void SetValue1AndChoice(const Str& Text, const Str& Choice);
  void GetValue1AndChoice(Str& Text, Str& Choice) const;
  void SetFolderTable(TMainStream_Info* T) { FolderTable = T; }
  void SetFileTable(TMainStream_Info* T) { FileTable = T; }
  void SetItemName(const Str& Name) { ItemName = Name; }
  void SetItemList(const Str& Lines) { ItemList = Lines; }
  void SetNumberRef(void* Ref) { NumberRef = Ref; }
  void SetNumber1(int32_t N) { Number1 = N; }
  int32_t GetNumber1() const { return Number1; }
  int32_t GetMode() const { return Number1 | Number2; }
  void GetValue1And2AndMode(Str& A, Str& B, int32_t& Mode) const;
  void GetValue2AndMode(Str& B, int32_t& Mode) const;
  void GetValue1AndNumber1(Str& A, int32_t& N) const;
  void SetImageEntry(const Str& Text, void* Ref, int32_t N);
  void SetGalleryEntry(const Str& Text, void* Ref, const Str& Text4, int32_t N);
  void SetFillSpec(const Str& Text);
  Str GetFillSpec() const;
  TControl* GetCellControl(int32_t Id) const;
  uint32_t GetPackageChoice() const;
  void SetPackageChoice(uint32_t Bits);
  Str GetChosenGroups() const;
  void SetGroupChoices(const Str& List, int32_t Mode);
  void CheckGroup(const Str& Name);
  Str GetSelectedComparison() const;
  void PlaceNearCursor(int32_t DX, int32_t DY);
  TComponent* FindGridComponent(const Str& Name) const;

  // ---- Handlers ----
  void FormActivate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormResize(TObject* Sender);
  void PBStatusBarPaint(TObject* Sender);
  void PB_MessagePaint(TObject* Sender);
  void BtnOkClick(TObject* Sender);
  void BtnSkipClick(TObject* Sender);
  void BtnHelpClick(TObject* Sender);
  void BtnVarNameClick(TObject* Sender);
  void MI_PickvariableClick(TObject* Sender);
  void BtnClearBGAllnnClick(TObject* Sender);

  // Runs the enable check and sets Ok's state (the binders call it).
  void UpdateOk();
  bool RunOkCheck();
  bool RunEnableCheck();

  // ---- State ----
  uint16_t StyleFlags = 0;
  uint32_t DialogCode = 0;
  Str MessageText;
  HICON Icon = nullptr;
  TGrid_Info GridInfo;
  int32_t RowTableIndex = 0;
  TItemDialogCheck EnableCheck = nullptr;
  TItemDialogCheck OkCheck = nullptr;
  int32_t Loading = 0;
  Str Value1, Value2, Value3, Value4, SecondPath;
  uint32_t PathMode = 0;
  TMainStream_Info* FolderTable = nullptr;
  TMainStream_Info* FileTable = nullptr;
  Str ItemName;
  int32_t Number1 = 0, Number2 = 0;
  void* NumberRef = nullptr;
  Str ItemList;
  TItemDialogFill Fill;
  int32_t Parameter = 0;
  TComboBox* ModeCombo = nullptr;
  TControl* PreviewControl = nullptr;
  TWeak<TWinControl> BorrowedPanel;
  TWeak<TWinControl> BorrowedParent;
  RECT BorrowedBounds{};
  TWeak<TControl> FirstControl;
  int32_t MinHeight = 0, MinWidth = 0, MaxHeight = 0, MaxWidth = 0;
  int32_t GridBorderAllowance = 0;
  TObjsRows* RowModel = nullptr;
  int32_t HelpContext = 0;
  int32_t MessageHeight = 0;

  // Gives the borrowed search-path panel back (hidden, to its old parent);
  // safe to call more than once.
  void ReturnBorrowedPanel();

protected:
  void WndProc(TMessage& Message) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;

private:
  void PlaceButtons();
  int32_t MeasureMessage(int32_t Width) const;
  void BuildRows();
  // Widens the form until every option list shows its longest caption.
  void FitOptionLists();
  bool FDestroyed = false;
  bool FInList = false;
  // Controls the form made for cells whose class is not available yet.
  std::vector<TControl*> FStandIns;
};

// ---- Creating ----
// Code bytes: row table, caption, OK check, enable check. An index beyond
// its table raises ERangeError.
TFormNewEditItem* CreateItemDialog(uint32_t Code, int32_t Parameter, const Str& Message,
                                   const Str& IconName, uint32_t Style, int32_t HelpContext = 0);
TFormNewEditItem* CreateItemDialogByCode(uint32_t Code, int32_t Parameter);

// Releases a dialog on every path out of the caller's block.
class TItemDialogHolder {
public:
  explicit TItemDialogHolder(TFormNewEditItem* D) : FDialog(D) {}
  ~TItemDialogHolder();
  TFormNewEditItem* operator->() const { return FDialog.Get(); }
  TFormNewEditItem* Get() const { return FDialog.Get(); }
  TItemDialogHolder(const TItemDialogHolder&) = delete;
  TItemDialogHolder& operator=(const TItemDialogHolder&) = delete;

private:
  TWeak<TFormNewEditItem> FDialog;
};

// ---- The open dialogs ----
void InitItemDialogs();
void FinalizeItemDialogs();
int32_t ItemDialogCount();
TFormNewEditItem* ItemDialogAt(int32_t Index);
void SendToItemDialogs(uint32_t Msg, WPARAM WParam, LPARAM LParam);
void BroadcastTreeUpdate();
TMainStream_Info* QueryDialogFolderTable();
TControl* QueryDialogFolderTree();

// The updating actions of the product dialog: the list the parameter
// chooses, and the description of an action name ("" for none).
void FillUpdatingActions(TComboBox* Combo, int32_t Parameter);
Str ItemDialogActionText(const Str& Action);

// The check of a kind (0..15; above 15 always true).
bool RunItemDialogCheck(int32_t Kind, TFormNewEditItem* Form);
