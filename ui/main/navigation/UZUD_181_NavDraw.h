// The painter of every navigation tree's rows: connector lines, expand
// glyphs, check glyphs, icons, up to three texts in their colours and the
// item counter, drawn off-screen and copied to the tree in one piece.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/vcl/ImgList.h"
#include "ui/vcl/TreeNT.h"

// Colours of the texts (COLORREF).
inline constexpr COLORREF NavTextBlack = 0x000000, NavTextGrey = 0x808080, NavTextMaroon = 0x000080,
                          NavHighlightDrop = 0xFFFF00, NavHighlightSelected = 0x80FFFF;

// One text the painter drew: what a test reads besides the pixels.
struct TNavDrawnText {
  Str Text;
  RECT Rect{}; // in the row's coordinates of the target
  COLORREF Colour = 0;
  COLORREF Back = CLR_INVALID; // the highlight behind it, if any
  bool Bold = false;
  bool Italic = false;
};
// What else it drew, in order: 'c' a check glyph (Ticked), 'i' an icon
// place, 'g' the group-mode icon, '+'/'-' the expand glyph.
struct TNavDrawnGlyph {
  char Kind = 0;
  RECT Rect{};
  bool Ticked = false;
};
struct TNavDrawLog {
  std::vector<TNavDrawnText> Texts;
  std::vector<TNavDrawnGlyph> Glyphs;
  int32_t Counter = 0;
};

// What the painter takes from later areas (plain defaults: no pictures).
struct TNavDrawServices {
  // The builder's build icons (Type 0x100) and the row's own image list
  // (BGR holds its component id).
  std::function<TImageList*()> BuildIcons;
  // Row Row of the groups table has bit 1 in its mode (the group-mode icon).
  std::function<bool(int32_t Row)> GroupModeOn;
};
extern TNavDrawServices NavDrawServices;

// The owner-draw handler of the navigation trees. Log, when given, gets
// what was drawn.
void DrawNavigationNode(TTreeNT* Tree, TTreeNTNode* Node, HDC TargetDC, bool& Handled,
                        uint32_t State, const RECT& Rect, TNavDrawLog* Log = nullptr);

struct TFontNameCharsetInfo;
// The tree's font, which every node is drawn in, takes the charset and
// typeface of Info.
void ApplyTreeFontCharset(TTreeNT* Tree, const TFontNameCharsetInfo& Info);
