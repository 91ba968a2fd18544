// The main window's frame around its pages: the shared fonts and the
// pictures of the program's resources, the pages' properties and tree-group
// splitters, the "Procedures" title panel, the history's buttons, the item
// lists' row cursor and the environment font of the grids, trees and
// panels.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/vcl/Controls.h"
#include "ui/vcl/Graphics.h"

class TFormMain;
struct TBmpFrame;
class TImageList;
class TPanel;

// ---- Shared fonts ----

// The eleven described fonts the builder draws with (besides its two
// "Tahoma" 8-point fonts): index 0 "Tahoma" -12, 1 the same bold, 2
// "Tahoma" -11 bold, 3 "Arial" -16 bold italic underlined, 4 "Tahoma" -11,
// 5 "Small fonts" -9, 6 the same italic, 7 "Small fonts" -8, 8 to 10
// "Tahoma" -11 of the default weight (9 italic).
inline constexpr int32_t SharedFontCount = 11;
struct TSharedFontDesc {
  const char* Face;
  int32_t Height;
  int32_t Weight;
  TFontStyles Style;
  uint8_t Quality; // 4 antialiased, 0 default
};
extern const TSharedFontDesc SharedFontDescs[SharedFontCount];
// The description of shared font Index as a display shows it: on a display
// with a palette the first five lose their antialiasing.
LOGFONTA SharedFontLog(int32_t Index, bool PaletteDisplay);
// The screen's raster capabilities include a palette.
bool DisplayHasPalette();

// ---- Pictures ----

// The program's pictures that no control owns, loaded with the main form
// and freed with it. Every missing resource leaves its picture empty.
struct TMainFramePictures;
// The build icons of the output pages' tree nodes (16 x 16; 0 single file,
// 1 local loader, 2 CD image, 3 split package, 4 remote parts).
TImageList* FrameBuildIcons(TFormMain& Form);
// The procedures title's search (0) and close (1) icons.
TImageList* FrameHelpIcons(TFormMain& Form);
// The item lists' row-move cursor ("CUR_GRIDROWMOVE"), null when missing.
HCURSOR FrameRowMoveCursor(TFormMain& Form);
// The theme images the start-up loads besides the background tile
// "IMGBACK" (the painters' tile, loaded with the drawing services): the
// colour bar, the properties button and the colour button, each
// transparent where it has the colour of its top-left pixel.
inline constexpr const char* ThemeImageNames[] = {"CLRHOR", "BTNPROP", "BTNCOLOR"};
// Theme image Index of ThemeImageNames; null before the start-up loaded it
// or when the program lacks it.
const TBmpFrame* FrameThemeImage(TFormMain& Form, size_t Index);

// ---- The "Procedures" title panel ----

// Its squares in its client area: the search square and the close square.
inline constexpr RECT ProceduresSearchBox{2, 2, 18, 18};
RECT ProceduresCloseBox(int32_t Width);
inline constexpr int32_t ProceduresTitleHeight = 20;
// The item of the procedures title's hint at X, Y ("Search and summary"
// over the search square, else empty).
const char* ProceduresTitleHint(int32_t X, int32_t Y);

struct TMainComponentRow;
// The frame's rows of the main form's component table: "Add languages" of
// the Run menu and the history's buttons of the main tool bar.
void AddMainFrameRows(std::vector<TMainComponentRow>& Rows);
