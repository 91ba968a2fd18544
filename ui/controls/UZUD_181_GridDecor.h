// Small controls the property grid places in its rows: connector lines,
// row switch buttons, flat and coloured panels, an info box and the edges
// editor. All are made hidden at (-1000, -1000) until the grid places them.
#pragma once

#include <windows.h>

#include "gfx/DcBmpUt_bitmap.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/StdCtrls.h"

// Draws an elbow: a horizontal line at VStart running to the right edge, and a vertical one from
// its left end down to an arrow head.
class TGrid_ArrowLine : public TPaintBox {
public:
  explicit TGrid_ArrowLine(TComponent* AOwner);
  int32_t VStart() const { return FVStart; }
  void SetVStart(int32_t Value);
  int32_t HOffset = 0; // 0: half the width
  int32_t Paints = 0;  // paints so far (tests of repainting)

protected:
  void Paint() override;

private:
  // Distance in pixels from the top to the horizontal part; change it through SetVStart, which
  // repaints.
  int32_t FVStart = 30;
};

class TGrid_ArrowLine_Off16 : public TGrid_ArrowLine {
public:
  explicit TGrid_ArrowLine_Off16(TComponent* AOwner) : TGrid_ArrowLine(AOwner) { HOffset = 16; }
};

class TGrid_HLine : public TPaintBox {
public:
  explicit TGrid_HLine(TComponent* AOwner);
  // Sides to draw, added together: 1 left, 2 top, 4 right, 8 bottom. The default 3 gives left and
  // top.
  uint32_t EdgeBits = 3;
  TColor LineColor = clSilver;

protected:
  void Paint() override;
};

// Shows two separate states: Down picks the glyph, while the mouse being held picks the sunken
// frame.
class TSwitchSpeedButton : public TSpeedButton {
public:
  explicit TSwitchSpeedButton(TComponent* AOwner);
  ~TSwitchSpeedButton() override;
  // Follows the mouse messages only and says nothing about whether the switch is on.
  bool PressedFlag = false;
  // Owned by the button and released in its destructor.
  TBmpFrame GlyphPicture{};
  bool Hover = false;
  intptr_t RowRef = 0;
  int32_t Value = 0;
  // Fills the face behind the glyph; the engine sets it to the group's colour when it makes the
  // button.
  TColor BackColor = clWhite;

protected:
  void WndProc(TMessage& Message) override;
  void Paint() override;
};

class TSwitchSpeedButton_Extract : public TSwitchSpeedButton {
public:
  explicit TSwitchSpeedButton_Extract(TComponent* AOwner);
};

class TSwitchSpeedButton_Expand : public TSwitchSpeedButton {
public:
  explicit TSwitchSpeedButton_Expand(TComponent* AOwner);
};

class TGrid_StdPanel : public TPanel {
public:
  explicit TGrid_StdPanel(TComponent* AOwner);
};

// Flat, white and borderless base for the coloured panels; descendants change only what differs.
class TGrid_PlainPanel : public TGrid_StdPanel {
public:
  explicit TGrid_PlainPanel(TComponent* AOwner);
};

class TGrid_PlainPanel_Border : public TGrid_PlainPanel {
public:
  explicit TGrid_PlainPanel_Border(TComponent* AOwner) : TGrid_PlainPanel(AOwner) {
    SetBorderStyle(bsSingle);
  }
};

class TGrid_PlainPanel_Yellow : public TGrid_PlainPanel_Border {
public:
  explicit TGrid_PlainPanel_Yellow(TComponent* AOwner) : TGrid_PlainPanel_Border(AOwner) {
    SetColor(clYellow);
  }
};

class TGrid_PlainPanel_GroupTypesColor : public TGrid_PlainPanel_Border {
public:
  explicit TGrid_PlainPanel_GroupTypesColor(TComponent* AOwner);
};

class TGrid_PlainPanel_GenericFields : public TGrid_PlainPanel {
public:
  explicit TGrid_PlainPanel_GenericFields(TComponent* AOwner) : TGrid_PlainPanel(AOwner) {
    SetColor(0xDEFFFF);
  }
};

// A bordered strip 4 pixels high; the height is set last, replacing the scaled one of the base.
class TGrid_PlainPanel_Separator : public TGrid_PlainPanel_Border {
public:
  explicit TGrid_PlainPanel_Separator(TComponent* AOwner) : TGrid_PlainPanel_Border(AOwner) {
    SetHeight(4);
  }
};

// Paints itself white with a silver bottom line and does not use its Color.
class TGrid_PlainPanel_BottomBorderSilver : public TGrid_PlainPanel {
public:
  explicit TGrid_PlainPanel_BottomBorderSilver(TComponent* AOwner) : TGrid_PlainPanel(AOwner) {}

protected:
  void Paint() override;
};

// Panel whose caption is drawn in white over a header band as wide as the text.
class TGrid_PlainPanel_TabPaint : public TGrid_PlainPanel {
public:
  explicit TGrid_PlainPanel_TabPaint(TComponent* AOwner);
  // Nonzero shortens the caption to the panel's width less 4 pixels on each side.
  uint8_t FitCaption = 0;
  // Handed unchanged to ControlServices.DrawListHeaderBand, which decides the band's look.
  int32_t BandKind = 0;

protected:
  void Paint() override;
  // Reported as done, because Paint fills the whole client area through its bitmap.
  bool EraseBackground(HDC) override { return true; }
};

class TGrid_PlainPanel_TabPaint_GroupTypesColor : public TGrid_PlainPanel_TabPaint {
public:
  explicit TGrid_PlainPanel_TabPaint_GroupTypesColor(TComponent* AOwner)
      : TGrid_PlainPanel_TabPaint(AOwner) {
    SetColor(0xFFF8F0);
    BandKind = 39;
  }
};

class TGrid_PlainPanel_TabPaint_ExVersionsColor : public TGrid_PlainPanel_TabPaint {
public:
  explicit TGrid_PlainPanel_TabPaint_ExVersionsColor(TComponent* AOwner)
      : TGrid_PlainPanel_TabPaint(AOwner) {
    SetColor(0xDEFFFF);
    BandKind = 33;
  }
};

// Combines the background colour of the ExVersions variant with the band kind of the GroupTypes
// one.
class TGrid_PlainPanel_TabPaint_SupportDLLColor : public TGrid_PlainPanel_TabPaint {
public:
  explicit TGrid_PlainPanel_TabPaint_SupportDLLColor(TComponent* AOwner)
      : TGrid_PlainPanel_TabPaint(AOwner) {
    SetColor(0xDEFFFF);
    BandKind = 39;
  }
};

// Paints a pale yellow box with a black top line and its caption word-wrapped inside. Paint uses
// its own fill, so the white set in the constructor does not show there.
class TGrid_InfoText : public TPanel {
public:
  explicit TGrid_InfoText(TComponent* AOwner);

protected:
  void Paint() override;
};

// The edges editor: its binding's Scratch holds the edge bits 1 left, 2
// top, 4 right, 8 bottom (loaded and stored by the binding's routines); a
// click near an edge of the square toggles it and reports the change.
class TGrid_Borders : public TPanel {
public:
  explicit TGrid_Borders(TComponent* AOwner);
  // Current edge bits from the binding, or 0 without one; nothing is cached here.
  int32_t Value();

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
};
