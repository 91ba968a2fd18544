// The basic editors of the property grid's cells: edit boxes, memos,
// check boxes, spin edits, the install-order editor, the plain combo boxes
// of the settings enumerations, image buttons and the caption panels.
// Every editor reports its changes to its cell binding (FieldChanged).
// RegisterGridCellClasses puts them into the engine's kind-to-class table.
#pragma once

#include "ui/controls/UZUD_181_ComboPlain.h"
#include "ui/controls/UZUD_181_GridDecor.h"
#include "ui/vcl/ExtCtrls.h"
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
  TSpinEdit* Spin;
  TCheckBox* Absolute;
  TCheckBox* Reverse;

private:
  void Changed();
  uint32_t FKeptBits = 0;
  int32_t FSetting = 0;
};

// The plain combo box of a cell and its enumeration kinds.
class TGrid_ComboBox_Plain : public TComboBox_Plain {
public:
  explicit TGrid_ComboBox_Plain(TComponent* AOwner);
  // The items, one a line.
  void SetItemList(const char* Items);
};

// An image button of a cell (no caption; the hint when given).
class TGrid_BitBtn : public TBitBtn {
public:
  TGrid_BitBtn(TComponent* AOwner, const char* HintText, const char* ImageName, int32_t Size);
  Str ImageName;
};

class TGrid_BitBtn_RefreshOnClick : public TGrid_BitBtn {
public:
  using TGrid_BitBtn::TGrid_BitBtn;
  void Click() override;
};

// Panels that draw the grid's inner captions.
class TGrid_Text : public TPanel {
public:
  explicit TGrid_Text(TComponent* AOwner);

protected:
  void Paint() override;
  bool EraseBackground(HDC) override { return true; }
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

// Factories of the panels' stand-alone editors (owner and parent the
// panel): a borderless flat cell edit box, and the 14 x 14 "more" button
// with its hint, shown.
TGrid_Edit* CreateFlatGridEdit(TWinControl* Panel);
TGrid_BitBtn* CreateMoreButton(TWinControl* Panel, const Str& HintText);

// Puts every class of this unit into the engine's kind-to-class table.
void RegisterGridCellClasses();
