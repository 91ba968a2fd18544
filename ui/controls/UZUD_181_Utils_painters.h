// The painters of the main window's fixed parts: the status bars under the
// item lists, the header bar panels, the section titles beside the setup
// type trees, the charset caption, the main background between panels and
// splitters, the outlook bar's tabs, arrows and item area, the note boxes
// and the tiled background of child windows. They only draw, with the
// pictures, colours and fonts of ControlServices, and put the device
// context back as they found it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "project/items/UZUD_181_GridFields_access.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/vcl/ComCtrls.h"

// The three texts of a list's status bar as bands of levels 39, 31 and 32
// on the bar colour.
void DrawStatusBarItems(TControl* Control, HDC DC, const TStatusBarItemsInfo& Info);
// The caption band of the charset panel; "#" reads "No charset to display".
void PaintCharsetCaption(TControl* Control, HDC DC);
// A header bar panel: edge lines, an optional lower strip, the caption on
// a band at the bottom right, the frame of the tool area of the bars.
void PaintBarPanel(TControl* Control, HDC DC, TToolBar* ToolBar1, TToolBar* ToolBar2,
                   int32_t BandLevel, uint32_t TextColour, uint32_t BackColour,
                   uint32_t LowerColour, uint32_t EdgeFlags, int32_t LowerHeight,
                   uint32_t FrameColour);
// The rotated titles beside the setup-type and target trees.
void PaintSectionTitles(TControl* Panel, TControl* TypesTree, TControl* TargetTree, HDC DC);
// The main panel's background wherever Rect (in Window's client
// coordinates) lets it show.
void PaintMainBackground(HDC DC, const RECT& Rect, TControl* Window);
// The same behind a control that is no windowed control (a splitter): its
// coordinates are carried up to the nearest windowed ancestor.
void PaintBackgroundBehind(HDC DC, const RECT& Rect, TControl* Control);
// The whole client area of a windowed control; nothing for other controls.
void PaintControlBackground(HDC DC, TControl* Control);
// Hooks of the outlook bar.
void PaintOutlookBackground(HDC DC, const RECT& Rect, TControl* Window);
void PaintOutlookItemsArea(HDC DC, const RECT& Rect, TControl* Window);
// State 2: pressed. The selected tab (ControlServices.OutlookTabSelected)
// stores its caption as the current group caption.
void PaintOutlookTab(TControl* Button, int32_t State, HDC DC);
void PaintOutlookUpArrow(TControl* Button, int32_t State, HDC DC);
void PaintOutlookDownArrow(TControl* Button, int32_t State, HDC DC);
// A light yellow box with a line on top and the text word-wrapped.
void PaintNoteBox(HDC DC, const RECT& Rect, const Str& Text);
// The tile repeated over Window's client area in the coordinates of its
// top-level window, so that neighbouring windows continue one pattern;
// ClipRect (Window's coordinates) limits the drawing.
void PaintTiledWindowBackground(HDC DC, const TMemBitmap& Tile, const RECT& ClipRect,
                                TControl* Window);
// PaintTiledWindowBackground with the main window's background tile.
void PaintWithHandler(HDC DC, const RECT& Rect, TControl* Window);

// The three-slice band drawing of the band strips: the source column at
// (SrcX, SrcY) of Rows rows, EndWidth + 1 + EndWidth wide; its ends at
// Rect's ends and its middle column repeated between them, clipped to Rect.
void DrawThreeSliceBand(HDC DC, const TBmpFrame& Strip, int32_t SrcX, int32_t SrcY,
                        int32_t EndWidth, int32_t Rows, const RECT& Rect);
