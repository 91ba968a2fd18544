// What the builder's controls call outside themselves: the project
// model's screen factor and drawing helpers, the main window's colours,
// fonts and glyphs, its resize handler and the cell binding's change
// report. The main window fills this record at start-up; until then (and
// in tests) the plain defaults below apply.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "gfx/DcBmpUt_bitmap.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "ui/vcl/Controls.h"
#include "ui/vcl/Graphics.h"

class TPropTabControl;
class TDrawGrid;
struct TMainStream_Info;

// The value a cell editor exchanges with its binding until the property
// grid's own bindings (TCellKeyBinding of the grid engine) replace it. A
// control's Tag points at its binding.
struct TMinimalCellBinding {
  int32_t Value = 0;
};

struct TControlServices {
  // Project model.
  int32_t ScreenFactor = 16;
  // value x factor / 16, rounded as MulDiv rounds (default: the project
  // model's ScaleByScreenFactor with its screen factor).
  std::function<int32_t(int32_t Value)> ScaleByScreenFactor;
  // A header band of a style into the rectangle; BackColor 0x1FFFFFFF for
  // no background.
  std::function<void(HDC DC, int32_t Style, uint32_t BackColor, const RECT& Rect)> DrawListHeaderBand;
  // The text's first 0x02-field into First, its third into Second.
  std::function<void(HDC DC, const Str& Text, const RECT& First, uint32_t Color1, uint32_t Color2,
                     const RECT& Second)>
      DrawItemTextParts;
  // The main window's background behind a control.
  std::function<void(HDC DC, const RECT& Rect, TControl* Control)> PaintControlBackground;

  // Main window.
  TColor FrameColor = clGray;
  TColor BarColor = clBtnFace;
  TFont* LblFontTabSelected = nullptr;
  TFont* LblFontTabNotSelected = nullptr;
  TFont* StandardTextFont = nullptr;
  TFont* SmallTextFont = nullptr;
  const TMemBitmap* SmallGlyphStrip = nullptr; // 11 x 11 glyphs side by side
  int32_t HelpHeaderHeight = 86;
  int32_t HelpProceduresHeight = 120;
  int32_t LeftNotebookHeight = 100;
  bool StartupDone = true;
  std::function<void(TObject* Panel)> LimitBottomPanelsOnResize;
  std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>
      TabMouseUp;
  // Filled by the tab painter's unit: paints a whole TPropTabControl.
  std::function<void(TPropTabControl* Tab, HDC DC)> PaintTabControl;
  // A picture resource of the builder as a frame (the switch buttons').
  std::function<void(const char* Name, TBmpFrame& Frame)> LoadPicture;
  // A cell editor changed its binding's value.
  std::function<void(TControl* Control)> FieldChanged;

  // ---- Item lists, popups and the edit commands ----
  // The current popup control: the control a popup menu or a button's
  // menu was last opened for. It may die at any time (a panel rebuilt):
  // the edit commands then fall back to the focused control.
  TWeak<TControl> PopupControl;
  // The edit inside a composite editor (the rich edit of a rich-text
  // field); null for any other control.
  std::function<TWinControl*(TControl* Control)> InnerEdit;
  // The form that holds the builder's popup menus, searched before the
  // main form (null: the main form alone).
  TWeak<TComponent> PopupMenuForm;
  // Rebuilds the folder-variables section of the project settings before
  // the group lists are filled.
  std::function<void()> BuildFolderVariablesSection;
  // Help at a context number (F1 in the language dialogs).
  std::function<void(int32_t Context)> ShowHelpContext;
  // The main window's handler of an item grid (SetGridOwnerHandler).
  std::function<void(TDrawGrid* Grid)> InstallGridOwnerHandler;
  // Selected cells of the item grids.
  TColor GridSelectionColor = clHighlight;
  TColor GridSelectionTextColor = clHighlightText;
  // Last folders the main window keeps.
  Str ImpExpTextFolder;
};

extern TControlServices ControlServices;

// The defaults (tests call it between cases).
void ResetControlServices();
// ScaleByScreenFactor is the project model's (the screen factor it keeps).
void FieldChanged(TControl* Control);
// The binding a control's Tag points at, or null.
TMinimalCellBinding* ControlBinding(TControl* Control);
