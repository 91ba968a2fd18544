// What the builder's controls call outside themselves: the project
// model's drawing helpers, the main window's colours, fonts, glyphs, help,
// file dialogs and last-used folders, its resize handler and the cell
// binding's change report. The main window fills this record at
// start-up; until then (and in tests) the plain defaults below apply.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "gfx/DcBmpUt_bitmap.h"
#include "project/utils/UZUD_181_Utils_strings.h" // ScaleByScreenFactor
#include "ui/vcl/Controls.h"
#include "ui/vcl/Graphics.h"

class TPropTabControl;
class TForm;
class TOpenDialog;
class TSaveDialog;

// The value a cell editor exchanges with its binding; the grid core's
// bindings replace it. A control's Tag points at its binding.
struct TCellKeyBinding {
  int32_t Value = 0;
};

struct TControlServices {
  // Project model.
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

  // ---- Main window: help, fonts, file dialogs (message boxes) ----
  // Its context help and popup help for a context number (the help entry
  // has no body: by default nothing is shown).
  std::function<void(int32_t Context)> ShowHelpContext;
  std::function<void(int32_t Context)> ShowHelpPopup;
  // The standard font height on a form and every control on it.
  std::function<void(TForm* Form)> SetFormFontHeight;
  // The main form's file-dialog components; null: MainOpenFilesDlg and
  // MainSaveFileDialog make their own.
  TOpenDialog* OpenFilesDlg = nullptr;
  TSaveDialog* SaveFileDialog = nullptr;
  // Folders the file dialogs start in: the current project's, the
  // program's, and the last-used ones per kind of file.
  Str ProjectFolder;
  Str ProgramFolder;
  Str LastProjectFolder;
  Str LastAddFilesFolder;
  Str LastImageFolder;
  Str LastThemeFolder;
  Str LastGroupsFolder;
  Str LastTextFolder;
  // Store a last-used folder as a preference (by default nothing is stored).
  std::function<void(const Str& Folder)> SaveOpenSaveFolder;
  std::function<void(const Str& Folder)> SaveImpImagesFolder;
  std::function<void(const Str& Folder)> SaveImpThemesFolder;
  std::function<void(const Str& Folder)> SaveImpGroupsFolder;
  std::function<void(const Str& Folder)> SaveImpExpTextFolder;
};

extern TControlServices ControlServices;

// The defaults (tests call it between cases).
void ResetControlServices();
void FieldChanged(TControl* Control);
// The binding a control's Tag points at, or null.
TCellKeyBinding* ControlBinding(TControl* Control);
// The main form's file-dialog components, or (before it set them) a pair
// the application owns.
TOpenDialog* MainOpenFilesDlg();
TSaveDialog* MainSaveFileDialog();
