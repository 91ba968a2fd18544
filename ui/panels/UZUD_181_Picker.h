// The variables and functions picker: a modal form that inserts variable
// references, built-in function calls and expression operators into the
// builder's text fields, and the wrappers every "Insert variable", "Pick
// variable" and "Insert function" command goes through.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "text/strings.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/ScrollBar.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/vcl/TreeNT.h"

class TMFldStream;
class TDrawGrid;
class TSplitter_GlobalMain;
struct TGrid_Info;
struct TObjsRows;
struct TSingleRowGroup;

// Sources of the variables list (bits of a category's source set).
enum : uint32_t {
  psFilesFolders = 0x1,
  psLinksFolders = 0x2,
  psRegistryKeys = 0x4,
  psGeneralVars = 0x8,
  psConditionalVars = 0x10,
  psExpressionVars = 0x20,
  psFileVars = 0x40,
  psIniVars = 0x80,
  psRegistryVars = 0x100,
  psUrlVars = 0x200,
  psFileResourceVars = 0x400,
  psCabinetVars = 0x800,
  psUserFields = 0x1000,
  psGroupEntries = 0x2000,
  psOptions = 0x4000,
  psProject = 0x8000,
  psSystem = 0x10000,
  psInstallerState = 0x20000,
  psProgress = 0x40000,
  psOldInstallation = 0x100000,
  psCsidl = 0x200000,
  psTempFolders = 0x400000,
};

// The source set of a category number (0 for an unknown one).
uint32_t CategorySources(int32_t Number);

// One function of the picker: its grid table number, name and arguments.
enum TPickerArgKind : uint8_t { pakPlain, pakText, pakMenu, pakBool, pakMemo, pakMemoMenu };
struct TPickerArg {
  const char* Caption;
  TPickerArgKind Kind;
  const char* Menu; // the option button's popup menu
};
struct TPickerFunction {
  int32_t Number;
  const char* Name; // empty for the category tables
  const char* Help; // the help chapter shown above the rows
  std::vector<TPickerArg> Args;
};
// The picker's tables 0..72 (nil for a number no table has).
const TPickerFunction* PickerFunction(int32_t Number);

// The call text of a function: arguments from the last to the first,
// trailing empty ones dropped; an argument the expression engine would not
// read back as one argument is quoted. Flags bit 0: ".()." in front and the
// whole between the variable delimiters.
void BuildCallText(const Str& Name, const Str* Arguments, int32_t Count, uint32_t Flags,
                   Str& Result);

// Names compared with letters in either case.
struct TFoldHash {
  size_t operator()(std::string_view S) const noexcept;
};
struct TFoldEqual {
  bool operator()(std::string_view A, std::string_view B) const noexcept;
};

class TFormTreeDialog : public TForm {
public:
  TFormTreeDialog(TComponent* AOwner, int32_t AMode);
  ~TFormTreeDialog() override;

  TPanel *Panel1, *Panel2, *PnlMain, *PnlGridMain, *PnlVariablesList;
  TButton *BtnOk, *BtnCancel;
  TTreeNT* TreeMain;
  THeaderControl* HC_List;
  TListBox* LBVariables;
  TScrollBar *SB_List_1, *SB_List_2;
  TSplitter_GlobalMain* Splitter = nullptr;
  // The function's argument rows: a property grid, one row group per
  // argument (caption, the "..." button when it has one, the edit).
  TDrawGrid* GridMain = nullptr;

  int32_t Mode() const { return FMode; }
  Str Argument[7];
  // The argument edits of the function shown (null past its arguments).
  TCustomEdit* ArgumentEdit(int32_t Index) const;
  // The "..." button of an argument row (null without one).
  TControl* ArgumentButton(int32_t Index) const;
  int32_t ShownTable() const { return FShownTable; }

  bool PickVariable(Str& Text, uint32_t Flags);
  bool BuildFunctionCall(Str& Text, uint32_t Flags);
  bool PickOperator(Str& Text);

  void FillCategory(int32_t Number);
  void ShowFunctionRows(int32_t Number);
  // Selects the tree node whose name (field 5) is Name; false when none.
  bool SelectNode(const Str& Name);

  int32_t ColumnRange(int32_t Column) const { return Column == 1 ? FRange1 : FRange2; }
  int32_t ColumnPosition(int32_t Column) const { return Column == 1 ? FPos1 : FPos2; }
  int32_t ColumnWidth(int32_t Column) const { return Column == 1 ? FWidth1 : FWidth2; }
  // Repaints of the list, for the timing and the tests.
  int64_t PaintedItems = 0;

  // Handlers.
  void LBVariablesDrawItem(TWinControl* Control, int32_t Index, const RECT& Rect, UINT State);
  void LBVariablesDblClick(TObject* Sender);
  void HC_ListSectionResize(THeaderControl* Header, THeaderSection* Section);
  void PnlVariablesListResize(TObject* Sender);
  void SB_List_1Scroll(TObject* Sender, TScrollCode Code, int32_t& Pos);
  void SB_List_2Scroll(TObject* Sender, TScrollCode Code, int32_t& Pos);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormClose(TObject* Sender, TCloseAction& Action);

protected:
  void WndProc(TMessage& Message) override;

private:
  void Construct();
  void BuildTree();
  void PickerTreeNodeSelected(TObject* Sender, TTreeNTNode* Node);
  void UpdatePickerCaption();
  void AddLine(const Str& Line);
  void AddSource(uint32_t Bit);
  void LayoutList();
  void LeavePickerChain();
  // The argument rows attached to GridMain, their controls placed.
  void AttachArgumentRows();

  int32_t FMode;
  Str FCaptionFormat, FSelectedName, FOperatorText;
  std::unique_ptr<TMFldStream> FTreeTable;
  std::vector<Str> FEntries; // this fill's lines
  // The names listed so far (they point into the lines of FEntries) and
  // their hash table (hash in the high half, entry index + 1 in the low;
  // 0 free).
  std::vector<std::string_view> FNameViews;
  std::vector<uint64_t> FNameSlots;
  int32_t FWidth1 = 0, FWidth2 = 0, FRange1 = 0, FRange2 = 0, FPos1 = 0, FPos2 = 0;
  int32_t FShownTable = -1;
  std::vector<TControl*> FArgControls; // labels, edits, buttons of the rows shown
  TCustomEdit* FArgEdits[7] = {};
  TControl* FArgButtons[7] = {};
  std::unique_ptr<TGrid_Info> FGridInfo;
  std::unique_ptr<TObjsRows> FArgRows;
  std::vector<std::unique_ptr<TSingleRowGroup>> FArgGroups;
  RECT FPrevRect{};
  TWeak<TFormTreeDialog> FPrevWindow;
  bool FCounted = false;
};

// ---- Shared state of the open pickers ----
int32_t PickerOpenCount();
TFormTreeDialog* CurrentPicker();
RECT CurrentPickerRect();

// Creates a picker in mode 0 (variables), 1 (functions), 2 (project
// variables) or 3 (operators), owned by the main form.
TFormTreeDialog* CreateVariablesDialog(int32_t Mode);

// The wrappers: each creates, shows and releases one picker; nothing
// happens without a target or when the target died while the picker was
// open.
void PickVariableIntoEdit(TCustomEdit* Edit, uint32_t Flags);
void PickVariableIntoControl(TControl* Control, uint32_t Flags);
bool PickVariableIntoString(Str& Text, uint32_t Flags);
void PickFunctionIntoEdit(TCustomEdit* Edit, uint32_t Flags);
void PickOperatorIntoEdit(TCustomEdit* Edit, uint32_t Flags);

// Puts the picker into the control services the panels call.
void InstallPickerServices();
