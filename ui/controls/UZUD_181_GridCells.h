// The basic editors of the property grid's cells: edit boxes, memos,
// check boxes, spin edits, the install-order editor, the plain combo boxes
// of the settings enumerations, image buttons and the caption panels.
// Every editor reports its changes to its cell binding (FieldChanged).
// RegisterGridCellClasses puts them into the engine's kind-to-class table.
#pragma once

#include <vector>

#include "ui/controls/UZUD_181_ComboPlain.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_GridDecor.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/Spin.h"
#include "ui/vcl/StdCtrls.h"

class TGrid_Edit : public TEdit {
public:
  explicit TGrid_Edit(TComponent* AOwner);
};

class TGrid_Memo : public TMemo {
public:
  explicit TGrid_Memo(TComponent* AOwner);
};

class TGrid_Memo_Fixed : public TGrid_Memo {
public:
  explicit TGrid_Memo_Fixed(TComponent* AOwner);
};

class TGrid_CheckBox : public TCheckBox {
public:
  explicit TGrid_CheckBox(TComponent* AOwner);
};

class TGrid_SpinEdit : public TSpinEdit {
public:
  explicit TGrid_SpinEdit(TComponent* AOwner);
};

class TGrid_SpinEdit_JustPositive : public TGrid_SpinEdit {
public:
  explicit TGrid_SpinEdit_JustPositive(TComponent* AOwner) : TGrid_SpinEdit(AOwner) {
    SetRange(0, 65535);
  }
};

template <int32_t Max> class TGrid_SpinEdit_0_N : public TGrid_SpinEdit {
public:
  explicit TGrid_SpinEdit_0_N(TComponent* AOwner) : TGrid_SpinEdit(AOwner) { SetRange(0, Max); }
};
using TGrid_SpinEdit_0_1 = TGrid_SpinEdit_0_N<1>;
using TGrid_SpinEdit_0_2 = TGrid_SpinEdit_0_N<2>;
using TGrid_SpinEdit_0_3 = TGrid_SpinEdit_0_N<3>;

// The install-order word: the spin value in bits 0-27, bit 31 "Absolute",
// bit 30 "Reverse"; bits 28 and 29 are kept as they were set.
class TGrid_ItemInstOrder : public TGrid_PlainPanel {
public:
  explicit TGrid_ItemInstOrder(TComponent* AOwner);
  int32_t Value() const;
  void SetValue(int32_t V);
  TNotifyEvent OnChange;
  TSpinEdit* Spin = nullptr;
  TCheckBox* Absolute = nullptr;
  TCheckBox* Reverse = nullptr;

protected:
  // The inherited grey (or own black) of the panel shows on all three.
  void FontChanged() override;

private:
  void Changed();
  uint32_t FKeptBits = 0;
  int32_t FSetting = 0;
};

// The plain combo box of a cell and its enumeration kinds. A kind with an
// image strip draws each item's cell of the strip before its text.
class TGrid_ComboBox_Plain : public TComboBox_Plain {
public:
  explicit TGrid_ComboBox_Plain(TComponent* AOwner);
  // The items, one a line.
  void SetItemList(const char* Items);
  // The builder's strip of that name, cells of W x H side by side; Map,
  // when not empty, gives the strip cell of each item.
  void SetImageStrip(const char* Name, int32_t W, int32_t H, std::vector<int32_t> Map = {});
  // The strip cell drawn for an item; -1 when there is none.
  int32_t ImageIndexOf(int32_t Item) const;
  // Draws the item's cell at Rect's left and moves Rect's left past it.
  void DrawItemImage(HDC DC, int32_t Item, RECT& Rect) const;
  bool HasImageStrip() const { return FStrip != nullptr; }
  int32_t ImageWidth = 14;
  int32_t ImageHeight = 14;
  int32_t ImageGap = 4;

private:
  const TMemBitmap* FStrip = nullptr;
  std::vector<int32_t> FMap;
};

// What the image-source routines need of an editor: the combo below, and
// the image-source field of the image fields' unit.
class TImageSourceEditor {
public:
  virtual ~TImageSourceEditor() = default;
  // The offered sources, one a line (CR LF).
  virtual void SetSourceItems(const Str& Lines) = 0;
  virtual void SetSourceText(const Str& Value) = 0;
  virtual Str GetSourceText() = 0;
};

// The combo of an image source: items are lines of the project's image
// source list (text, then two 0x02 bytes); "None", "Default", a project
// image by name, or a variable by its prefix.
class TGrid_ComboBox_Plain_ImageSource : public TGrid_ComboBox_Plain, public TImageSourceEditor {
public:
  explicit TGrid_ComboBox_Plain_ImageSource(TComponent* AOwner);
  // The text shown for item Index and its kind (isk... bits).
  void ItemTextAndKind(int32_t Index, Str& Text, uint32_t& Kind);
  // The item a stored value selects; -1 when the list is empty.
  int32_t IndexOfValue(const Str& Value);
  void SelectValue(const Str& Value);
  // The stored value of the selected item.
  Str SelectedValue();
  void SetSourceItems(const Str& Lines) override;
  void SetSourceText(const Str& Value) override { SelectValue(Value); }
  Str GetSourceText() override { return SelectedValue(); }
};

// An image button of a cell (no caption; the hint when given). The image
// holds two frames side by side, enabled and disabled; its pixel (0, 0)
// is transparent. The button loads its own copy and frees it with itself.
class TGrid_BitBtn : public TBitBtn {
public:
  TGrid_BitBtn(TComponent* AOwner, const char* HintText, const char* ImageName, int32_t Size);
  ~TGrid_BitBtn() override;
  Str ImageName;
  const TMemBitmap& Image() const { return FImage; }

protected:
  void DrawButton(const DRAWITEMSTRUCT& Item) override;

private:
  TMemBitmap FImage{};
};

class TGrid_BitBtn_RefreshOnClick : public TGrid_BitBtn {
public:
  using TGrid_BitBtn::TGrid_BitBtn;
  void Click() override;
};

// The button kinds. The "Set" buttons' clicks are set by their rows.
class TGrid_BtnSet : public TGrid_BitBtn {
public:
  explicit TGrid_BtnSet(TComponent* AOwner) : TGrid_BitBtn(AOwner, "Set", "BTNSET2", 16) {}
};
class TGrid_BtnSetV : public TGrid_BitBtn {
public:
  explicit TGrid_BtnSetV(TComponent* AOwner) : TGrid_BitBtn(AOwner, "Set", "BTNSET", 16) {}
};
class TGrid_BtnSetVGo : public TGrid_BitBtn {
public:
  explicit TGrid_BtnSetVGo(TComponent* AOwner) : TGrid_BitBtn(AOwner, "Set", "BTNSETGO", 16) {}
};
// Leaves the page for the images page, which offers the way back.
class TGrid_BitBtn_GoToImages : public TGrid_BtnSetVGo {
public:
  explicit TGrid_BitBtn_GoToImages(TComponent* AOwner);
};
class TGrid_BitBtn_GoToTypesGroups : public TGrid_BtnSetVGo {
public:
  explicit TGrid_BitBtn_GoToTypesGroups(TComponent* AOwner);
};
class TGrid_BitBtn_Preferences : public TGrid_BitBtn {
public:
  explicit TGrid_BitBtn_Preferences(TComponent* AOwner)
      : TGrid_BitBtn(AOwner, "Set in preferences", "BMPBTNPREFERENCES", 14) {}
  // The preferences are always reachable.
  void SetEnabled(bool) override { TGrid_BitBtn::SetEnabled(true); }
};
class TGrid_BitBtn_Clear : public TGrid_BitBtn_RefreshOnClick {
public:
  explicit TGrid_BitBtn_Clear(TComponent* AOwner)
      : TGrid_BitBtn_RefreshOnClick(AOwner, "Clear field", "BTNCLEAR_S", 14) {}
};
class TGrid_BitBtn_More : public TGrid_BitBtn_RefreshOnClick {
public:
  explicit TGrid_BitBtn_More(TComponent* AOwner)
      : TGrid_BitBtn_RefreshOnClick(AOwner, "More", "BMPMORE", 14) {}
};
class TGrid_BitBtn_WindowSize : public TGrid_BitBtn_RefreshOnClick {
public:
  explicit TGrid_BitBtn_WindowSize(TComponent* AOwner)
      : TGrid_BitBtn_RefreshOnClick(AOwner, "Window sizing", "BTNWSIZE", 14) {}
};

class TGrid_BitBtn_Panel : public TPanel {
public:
  explicit TGrid_BitBtn_Panel(TComponent* AOwner) : TPanel(AOwner) {}
};
class TGrid_BitBtn_Panel_More : public TGrid_BitBtn_Panel {
public:
  explicit TGrid_BitBtn_Panel_More(TComponent* AOwner) : TGrid_BitBtn_Panel(AOwner) {}
};

// The "..." button: a 14 x 14 panel holding an image button. Made with a
// menu, its click opens the menu for the control of the next cell of its
// row (nothing without one); with DirectIfSingle a menu of at most one
// item runs that item instead. Its caption names the menu it takes.
class TGrid_BitBtn_Panel_More_PopUp : public TGrid_BitBtn_Panel_More {
public:
  TGrid_BitBtn_Panel_More_PopUp(TComponent* AOwner, const char* HintText, const char* ImageName);
  TGrid_BitBtn_Panel_More_PopUp(TComponent* AOwner, const char* HintText);
  TGrid_BitBtn_Panel_More_PopUp(TComponent* AOwner, bool DirectIfSingle, TPopupMenu* Menu,
                                const char* HintText);
  void SetCaption(const Str& Value) override;
  void PopupClick();
  TGrid_BitBtn* Button = nullptr;
  TWeak<TPopupMenu> Menu;
  bool DirectIfSingle = false;
};

// The 22 "..." kinds, each with its menu (by name) and hint.
#define ZUD_GRID_MP_KINDS(X)                                                                       \
  X(TGrid_Btn_MP_TSource, "PU_Props_TSource", "Set @T folder source", true)                        \
  X(TGrid_Btn_MP_File_SourceFile, "PU_Props_FileSourceVariable", "Set source", true)               \
  X(TGrid_Btn_MP_File_OutputName, "PU_Props_File_OutName", "Set output name", false)               \
  X(TGrid_Btn_MP_File_Arguments, "PU_Props_Link_Arguments", "Set run arguments...", false)         \
  X(TGrid_Btn_MP_FileTemp_Variable, "PU_Props_FileTemp_Variable", "Select linked variable", true)  \
  X(TGrid_Btn_MP_Link_WorkingDir, "PU_Props_WrkDir_Links", "Set working directory as...", true)    \
  X(TGrid_Btn_MP_Exec_WorkingDir, "PU_Props_WrkDir_Exec", "Set working directory as...", true)     \
  X(TGrid_Btn_MP_Reg_Data, "PU_Props_Reg_ValueData", "Set data...", false)                         \
  X(TGrid_Btn_MP_SysChg_ExtCommand, "PU_Props_SysChg_ExtCommand", "Set command...", false)         \
  X(TGrid_Btn_MP_Link_IconFile, "PU_Props_Link_IconFile", "Set icon file...", false)               \
  X(TGrid_Btn_MP_Link_Linked, "PU_Props_Link_LinkedFile", "Select linked file", false)             \
  X(TGrid_Btn_MP_Exec_Arguments, "PU_Props_Exec_Arguments", "Set arguments...", false)             \
  X(TGrid_Btn_MP_Exec_Command, "Pu_Props_Exec_Path", "Set command...", false)                      \
  X(TGrid_Btn_MP_Exec_Description, "PUMemo", "Set description...", false)                          \
  X(TGrid_Btn_MP_VAR_FileName, "Pu_Props_Ini_FileName", "Select file", false)                      \
  X(TGrid_Btn_MP_F_Text, "", "Set...", false)                                                      \
  X(TGrid_Btn_MP_SysChg_EnvName, "Pu_Props_SysChg_EnvName", "Predefined names...", false)          \
  X(TGrid_Btn_MP_F_X_Mode, "", "Append options", false)                                            \
  X(TGrid_Btn_MP_EditVarsFunctionPlain, "", "Edit...", false)                                      \
  X(TGrid_Btn_MP_EditVarsVariableSource, "PUEditVars_SetVariableSource", "Set source", false)      \
  X(TGrid_Btn_MP_F_Boolean, "PU_F_Boolean", "Set boolean", false)                                  \
  X(TGrid_Btn_MP_ProductNameFromProject, "PU_ProductNameFromProject",                              \
    "Retrieve product name from project file", false)

#define ZUD_GRID_MP_CLASS(Name, MenuName, HintText, Direct)                                        \
  class Name : public TGrid_BitBtn_Panel_More_PopUp {                                              \
  public:                                                                                          \
    explicit Name(TComponent* AOwner);                                                             \
  };
ZUD_GRID_MP_KINDS(ZUD_GRID_MP_CLASS)
#undef ZUD_GRID_MP_CLASS

// A small tool bar in a cell.
class TGrid_ToolBar : public TPanel {
public:
  explicit TGrid_ToolBar(TComponent* AOwner);
  TToolBar_Bar* Bar = nullptr;
};
// One button, "Build", raising OnBuild (set by its row).
class TGrid_ToolBar_Build : public TGrid_ToolBar {
public:
  explicit TGrid_ToolBar_Build(TComponent* AOwner);
  TNotifyEvent OnBuild;
  TToolButton_Bar* BuildButton = nullptr;
};

// Panels that draw the grid's inner captions.
class TGrid_Text : public TPanel {
public:
  explicit TGrid_Text(TComponent* AOwner);

protected:
  void Paint() override;
  bool EraseBackground(HDC) override { return true; }
};

class TGrid_Text_Italic : public TGrid_Text {
public:
  explicit TGrid_Text_Italic(TComponent* AOwner);
};

class TGrid_Label : public TPanel {
public:
  explicit TGrid_Label(TComponent* AOwner);
  bool White = false;
  bool RightLine = false;
  int32_t TextFormat = 0x900;

protected:
  void Paint() override;
  bool EraseBackground(HDC) override { return true; }
};

class TGrid_Label_RightWhiteLabel : public TGrid_Label {
public:
  explicit TGrid_Label_RightWhiteLabel(TComponent* AOwner);
};
class TGrid_Label_Line : public TGrid_Label {
public:
  explicit TGrid_Label_Line(TComponent* AOwner) : TGrid_Label(AOwner) { RightLine = true; }
};
class TGrid_Label_TextColorInst : public TGrid_Label {
public:
  explicit TGrid_Label_TextColorInst(TComponent* AOwner) : TGrid_Label(AOwner) {
    SetColor(0xDFF2B0);
  }
};

// A caption panel that takes the size of its caption at once.
class TGrid_LeftCaption : public TPanel {
public:
  explicit TGrid_LeftCaption(TComponent* AOwner);
  void SetCaption(const Str& Value) override;
  uint32_t TextColour = 0;
  bool LineRight = true;

protected:
  void Paint() override;
  bool EraseBackground(HDC) override { return true; }
};
class TGrid_LeftCaption_White : public TGrid_LeftCaption {
public:
  explicit TGrid_LeftCaption_White(TComponent* AOwner);
};

// A header bar: the caption on a band, the tool bars at the right; it
// repaints when the bar backgrounds change (UpdateBarBackMessage).
class TBarPanel : public TPanel {
public:
  explicit TBarPanel(TComponent* AOwner);
  int32_t TextOffset = 0;
  uint32_t TextColour = 0xFFFFFF;
  uint32_t ShadeColour = 0x808080;
  TToolBar* ToolBar1 = nullptr;
  TToolBar* ToolBar2 = nullptr;
  // Frame-edge flags: lines along the edges of bits 1 (left), 2 (top), 4
  // (right) and 8 (bottom); 130 gives the line along the top edge.
  uint32_t FrameEdges = 0;

protected:
  void Paint() override;
  bool EraseBackground(HDC) override { return true; }
  void WndProc(TMessage& Message) override;
};

// The background-direction combo ("Horizontal", "Vertical"); Model F
// names no cell of it, the background fields make it.
TControl* CreateBGDirectionCombo(TComponent* Owner);

// The builder pictures this unit loads (tests check they are linked in).
const std::vector<const char*>& GridCellPictureNames();

// Factories of the panels' stand-alone editors (owner and parent the
// panel): a borderless flat cell edit box, and the 14 x 14 "more" button
// with its hint, shown.
TGrid_Edit* CreateFlatGridEdit(TWinControl* Panel);
TGrid_BitBtn* CreateMoreButton(TWinControl* Panel, const Str& HintText);

// Puts every class of this unit into the engine's kind-to-class table.
void RegisterGridCellClasses();
