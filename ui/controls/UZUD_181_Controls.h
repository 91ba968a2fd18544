// The builder's standard look: the small flat font, flat panels, borderless
// edits and memos, the flat tool bar, the property-page tab control and
// the splitters between the main window's and the panels' areas.
#pragma once

#include <windows.h>

#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/StdCtrls.h"

// ---- Standard look ----
void SetStandardFont(TControl* Control);
// Clears both bevels and the 3D look but leaves colour, font and bounds alone.
void SetFlatPanel(TCustomPanel* Panel);
// Also gives the edit the standard font and a size of 129 x 14, so set other bounds after the
// call.
void SetFlatEditLook(TCustomEdit* Edit);
void SetFlatMemoLook(TMemo* Memo);
// A tree cell editor's own panel, prepared like every cell editor: white,
// flat, without caption, hidden outside the view until its cell places it;
// on Owner when that is a windowed control.
void SetTreeCellPanelLook(TPanel* Panel, TComponent* Owner);

// The control returned by these four functions belongs to the passed parent, which frees it along
// with its other components.
TEdit* CreateFlatEdit(TWinControl* Panel);
TMemo* CreateFlatMemo(TWinControl* Parent);
TMemo* CreateFlatMemoVScroll(TWinControl* Panel);
TPanel* CreateSwatchPanel(TWinControl* Panel);

// ---- Tool bar ----
class TToolButton_Bar : public TToolButton {
public:
  explicit TToolButton_Bar(TComponent* AOwner) : TToolButton(AOwner) {}
};

// Tool bar on a single row that draws a grey line over its bottom pixel row after the base class
// has painted.
class TToolBar_Bar : public TToolBar {
public:
  explicit TToolBar_Bar(TComponent* AOwner);
  TToolButton_Bar* AddButton(int32_t ImageIndex, const Str& AHint, TNotifyEvent ClickHandler);
  // Same as AddButton, then switched to the check style, so that the button stays down or up after
  // a click.
  TToolButton_Bar* AddCheckButton(int32_t ImageIndex, const Str& AHint, TNotifyEvent ClickHandler);
  TToolButton_Bar* AddSeparator();

protected:
  void WndProc(TMessage& Message) override;
};

// ---- Tab control ----
class TPropTabControl : public TTabControl {
public:
  explicit TPropTabControl(TComponent* AOwner);
  // Owned by the tab control and created with an empty area.
  TCustomPanel* ClientPanel = nullptr;
  // Any nonzero value suppresses the handling of visibility messages; it is not counted up or down
  // here, so nested users must arrange that themselves.
  uint8_t VisibilityLock = 0;
  // Read by the painter.
  int32_t ColorScheme = 0;
  uint8_t FrameOption = 0;
  // Calls OnChange if one is set. Change() leads here too, so calling it directly has the same
  // effect as a tab change reported by the base class.
  void DoChange();
  // Counts the visibility changes it reacted to (tests).
  int32_t VisibleChanges = 0;

protected:
  void WndProc(TMessage& Message) override;
  void Change() override { DoChange(); }
  void DrawTab(int32_t Index, const RECT& Rect, bool Active) override;
};

// Adds no behaviour of its own; it only gives the control a distinct type.
class TPropTabControl_Rows : public TPropTabControl {
public:
  explicit TPropTabControl_Rows(TComponent* AOwner) : TPropTabControl(AOwner) {}
};

// ---- Splitters ----
class TSplitter_DialogsTree : public TSplitter {
public:
  explicit TSplitter_DialogsTree(TComponent* AOwner) : TSplitter(AOwner) {}

protected:
  void Paint() override;
};

// Paints bands whose limits come from the HelpLayoutHeights hook, so it needs a repaint when those
// heights change.
class TSplitter_MainLeft : public TSplitter {
public:
  explicit TSplitter_MainLeft(TComponent* AOwner) : TSplitter(AOwner) {}

protected:
  void Paint() override;
};

// Expects Tag to hold zero or a TControl pointer; that control's bottom edge decides where the
// horizontal double line goes.
class TSplitter_GlobalMain : public TSplitter {
public:
  explicit TSplitter_GlobalMain(TComponent* AOwner) : TSplitter(AOwner) {}
  void SetLeftLine(bool B);
  void SetFlatFill(bool B);
  // Change these two through their setters, which also request the repaint; a direct write shows
  // only at the next paint.
  uint8_t LeftLine = 0;
  uint8_t FlatFill = 0;

protected:
  void Paint() override;
};

// Draws its edges to match up to three neighbouring controls, so its picture depends on their
// positions and not just on its own size.
class TSplitter_FolderTree : public TSplitter {
public:
  explicit TSplitter_FolderTree(TComponent* AOwner) : TSplitter(AOwner) {}
  void Realign();
  void InvalidateParentRect(const RECT& Rect);
  // Weak references, read through Get() and tested for null, so a control may be absent when the
  // splitter paints.
  TWeak<TControl> Tree, ControlA, ControlB;
  // May be null, and so may the pointer it leads to; either case just leaves out the matching
  // black edge.
  TCustomPanel** PanelVar1 = nullptr;
  TCustomPanel** PanelVar2 = nullptr;

protected:
  void Paint() override;
};

class TSplitter_GlobalHor : public TSplitter {
public:
  explicit TSplitter_GlobalHor(TComponent* AOwner) : TSplitter(AOwner) {}

protected:
  void Paint() override;
};

class TSplitter_HelpProcedures : public TSplitter {
public:
  explicit TSplitter_HelpProcedures(TComponent* AOwner) : TSplitter(AOwner) {}

protected:
  void Paint() override;
};

// Base for splitters that show or hide a neighbouring control. It holds the toggle logic and the
// click test, while derived classes do the painting.
class TSplitter_Props : public TSplitter {
public:
  explicit TSplitter_Props(TComponent* AOwner) : TSplitter(AOwner) {}
  bool IsCollapsed();
  RECT GetToggleBox();
  // Does nothing without an attached control; otherwise flips its visibility and, when it
  // reappears, moves the splitter beside it again.
  void ToggleAttached();
  TWeak<TControl> Attached;

protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
};

class TSplitter_PropsHor : public TSplitter_Props {
public:
  explicit TSplitter_PropsHor(TComponent* AOwner);
  // Nonzero selects the same frame flags in Paint as the collapsed state does.
  uint8_t TopStyle = 0;
  TColor FillColor = 0xDFFFFF;

protected:
  void Paint() override;
};

// Replaces the captioned painting with a thin bar; the toggle logic is inherited.
class TSplitter_PropsHor_Top : public TSplitter_PropsHor {
public:
  explicit TSplitter_PropsHor_Top(TComponent* AOwner) : TSplitter_PropsHor(AOwner) {}
  TWeak<TControl> Companion;

protected:
  void Paint() override;
};

// ---- Splitter factories ----
void PlaceVerticalSplitter(TSplitter* Splitter, TWinControl* Panel, TControl* Control);
TSplitter_GlobalMain* CreateMainSplitter(TWinControl* Panel, TControl* Control);
TSplitter_DialogsTree* CreateDialogsTreeSplitter(TWinControl* Panel, TControl* Control);
TSplitter_MainLeft* CreateMainLeftSplitter(TWinControl* Panel, TControl* Control);
// The controls may be null, but LeftPanel is read for the position and must exist.
TSplitter_FolderTree* CreateFolderTreeSplitter(TWinControl* Panel, TControl* LeftPanel,
                                               TControl* Tree, TControl* ControlA,
                                               TControl* ControlB, TCustomPanel** PanelVar1,
                                               TCustomPanel** PanelVar2);
TSplitter_GlobalHor* CreateGlobalHorSplitter(TWinControl* Panel, TControl* Above);
TSplitter_HelpProcedures* CreateHelpProceduresSplitter(TWinControl* Panel, TControl* Above);
// Above may be null. HookResize installs the shared limit handler as the panel's OnResize.
TSplitter_PropsHor* CreatePropsSplitter(TWinControl* Panel, TControl* Above, TControl* Attached,
                                        bool HookResize);
// Always installs the limit handler when Panel is a TCustomPanel, keeping the earlier one in
// SavedOnResize.
TSplitter_PropsHor_Top* CreatePropsTopSplitter(TWinControl* Panel, TControl* Above,
                                               TControl* Attached, TControl* Companion);
