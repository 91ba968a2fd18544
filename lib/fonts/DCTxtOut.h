// Multi-line text in a rectangle of a device context: word wrap, line
// breaks, tab stops, alignment, line pitch, fonts rotated in steps of 90
// degrees, right-to-left fonts, "&" prefixes, clipping and a measuring mode.
//
// The layout (where lines break, their segments between tabs, where each
// line goes in the rectangle) is portable arithmetic over a table of
// character widths; reading the font and drawing are Windows code. Each
// call keeps its font data and line table to itself, so calls never share
// state.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/WinTypes.h"
#include "text/strings.h"

// Flags of DrawTextInRect.
constexpr uint32_t dtFillRect = 0x2;       // with dtDraw: fill the rectangle first
constexpr uint32_t dtClip = 0x4;           // clip to the rectangle
constexpr uint32_t dtNoLineFill = 0x8;     // with dtDraw: leave the line boxes unfilled
constexpr uint32_t dtDraw = 0x10;          // draw; without it only measure
constexpr uint32_t dtWholeLines = 0x40;    // draw only lines wholly inside vertically
constexpr uint32_t dtRight = 0x100;        // lines to the right edge
constexpr uint32_t dtCenter = 0x200;       // lines centred
constexpr uint32_t dtBottom = 0x400;       // block to the bottom
constexpr uint32_t dtVCenter = 0x800;      // block centred vertically
constexpr uint32_t dtNoWrap = 0x1000;      // lines break only at line breaks
constexpr uint32_t dtWidenToWord = 0x2000; // a too long word widens the layout
constexpr uint32_t dtBreakWords = 0x4000;  // a too long word breaks between characters
constexpr uint32_t dtNoBlankTail = 0x8000; // trailing blank lines do not count
constexpr uint32_t dtBidiAlign = 0x10000;  // right-to-left fonts right, others not
constexpr uint32_t dtPrefix = 0x20000;     // "&" marks the next character

// ---- Layout (portable) ----

struct TTextCharWidths {
  int32_t Advance[256] = {};       // advance of each character code
  int32_t RightOverhang[256] = {}; // ink reaching beyond the advance on the right
  int32_t Overhang[256] = {};      // overhang left out when testing the width
  int32_t Extra = 0;               // spacing added to every character
  int32_t ItalicStart = 0;         // room at the start of each line
  int32_t TabPitch = 48;
};

struct TTextSegment {
  int32_t X = 0; // from the line's start
  int32_t Width = 0;
  int32_t Start = 0; // first character (index into the text)
  int32_t Count = 0;
  bool AfterTab = false;
};

struct TTextLine {
  int32_t Start = 0;
  int32_t Count = 0; // characters, without the line break
  int32_t Width = 0;
  int32_t FirstSegment = 0;
  int32_t SegmentCount = 0;
  bool Blank = false; // nothing but blanks and tabs
};

struct TTextLayout {
  std::vector<TTextLine> Lines;
  std::vector<TTextSegment> Segments; // of all lines, in order
  int32_t Widest = 0;                 // width of the widest line
  int32_t LongestChars = 0;           // characters of the longest line
  int32_t MaxWidth = 0;               // the width laid out to (widened by dtWidenToWord)
};

// Flags: dtNoWrap, dtWidenToWord, dtBreakWords, dtNoBlankTail, dtPrefix.
void LayoutTextLines(const char* Text, int32_t Length, uint32_t Flags, int32_t MaxWidth,
                     const TTextCharWidths& Widths, TTextLayout& Layout);

// 0 = the font height; p > 0 = font height + p; p < 0 = -p percent of it.
int32_t TextLinePitch(int32_t Pitch, int32_t FontHeight);
// 0 lines 0; n lines (n - 1) x pitch + font height.
int32_t TextBlockHeight(int32_t Lines, int32_t Pitch, int32_t FontHeight);

// The rectangle seen along the text: U runs with the text, V down its lines.
// Angle: 0, 900, 1800 or 2700 tenths of a degree (the font's escapement).
struct TTextFrame {
  RECT Rect{};
  int32_t Angle = 0;
  int32_t Width = 0;  // extent along the text
  int32_t Height = 0; // extent across the lines
};
void InitTextFrame(const RECT& Rect, int32_t Angle, TTextFrame& Frame);
// The device point of a text point: for text drawn from (U, V), the
// reference point that the text output routines take for the font's
// direction.
POINT TextFramePoint(const TTextFrame& Frame, int32_t U, int32_t V);
// The device rectangle of a text-space box.
void TextFrameBox(const TTextFrame& Frame, int32_t U0, int32_t V0, int32_t U1, int32_t V1,
                  RECT& Box);

struct TPlacedLine {
  int32_t Line = 0; // index into Layout.Lines
  int32_t U = 0, V = 0;
  RECT Box{};           // device rectangle of the line (its width, font height)
  bool Skipped = false; // dtWholeLines and not wholly inside
};

// Places every counted line (trailing blank lines are left out with
// dtNoBlankTail). Flags: dtRight, dtCenter, dtBottom, dtVCenter,
// dtWholeLines, dtBidiAlign. Bounds: the union of the boxes of the lines
// not skipped; an empty rectangle at the frame's start without any.
// Returns the number of counted lines.
int32_t PlaceTextLines(const TTextLayout& Layout, uint32_t Flags, const TTextFrame& Frame,
                       int32_t Pitch, int32_t FontHeight, bool RightToLeft,
                       std::vector<TPlacedLine>& Placed, RECT& Bounds);
// A segment's start from the line's start, mirrored for right-to-left fonts.
int32_t SegmentOffset(const TTextLine& Line, const TTextSegment& Segment, bool RightToLeft);
// Lines that count: all, less the trailing blank ones with dtNoBlankTail.
int32_t CountedTextLines(const TTextLayout& Layout, uint32_t Flags);

#ifdef _WIN32
#include <windows.h>

// Result record of DrawTextInRect.
struct TTextOutInfo {
  int32_t LineCount = 0;
  int32_t MaxWidth = 0; // width of the widest line
  int32_t TotalHeight = 0;
  int32_t FontHeight = 0; // tmHeight
  int32_t MaxChars = 0;   // characters of the longest line
  uint32_t Direction = 0; // 1 none, 2 90 degrees, 4 180 degrees, 8 270 degrees
  int32_t Descent = 0;    // tmDescent
  RECT Bounds{};          // the lines laid out
};

// Reads the width table, extra spacing and right-to-left state of the font
// selected into the DC. Returns the font's escapement (0, 900, 1800, 2700;
// others read as 0).
int32_t ReadTextFontData(HDC DC, TTextCharWidths& Widths, TEXTMETRICA& Metrics, bool& RightToLeft);

// Line pitch: see TextLinePitch. MaxWidth <= 0: the rectangle's extent along
// the text. Returns the total height of the lines.
int32_t DrawTextInRect(HDC DC, uint32_t Flags, TTextOutInfo* Info, const RECT& Rect,
                       int32_t LinePitch, int32_t MaxWidth, const Str& Text);
// Length -1: Text is zero-terminated.
int32_t DrawTextInRectLen(HDC DC, uint32_t Flags, TTextOutInfo* Info, const RECT& Rect,
                          int32_t LinePitch, int32_t MaxWidth, int32_t Length, const char* Text);
void GetTextExtent(const Str& Text, HDC DC, SIZE& Size);
// Shortens a path text (CutStrToLength with Mode as its options) until it is
// no wider than MaxWidth on the DC or cannot be shortened further.
void FitTextToWidth(Str& Text, int32_t MaxWidth, uint32_t Mode, HDC DC);

// Text parameters of a window: colours, shadow offsets, one drawing
// parameter (the line pitch), DrawTextInRect flags and three rectangles.
struct TTextParams {
  int32_t TextColor = 0;
  int32_t ShadowColor = 0x1FFFFFFF; // none
  int32_t ShadowX = 0;
  int32_t ShadowY = 0;
  int32_t Param = 0;
  uint32_t Format = 0xA00;
  RECT LayoutRect{};
  RECT MainRect{};
  RECT ShadowRect{};
};

// Layout and main rectangle := Rect, shadow rectangle cleared; with a shadow
// colour the main and shadow rectangles are moved apart by the shadow
// offsets so that both fit inside Rect.
void SetTextRects(const RECT& Rect, TTextParams& Params);
// Draws the shadow (when there is a shadow colour) and then the text, both
// with Params.Format | ExtraFlags; the rectangles of Params are taken
// relative to its layout rectangle and placed in Rect. Drawn: the union of
// what was drawn.
void DrawTextWithEffects(HDC DC, const Str& Text, const RECT& Rect, const TTextParams& Params,
                         uint32_t ExtraFlags, RECT& Drawn);

// A background fill: one flat colour when both colours are equal, else a
// banded gradient (GradientFill) from the first colour to the second
// across the extent it is drawn over.
struct TTextFill {
  uint32_t Colours[2] = {0, 0};
  int32_t Steps = 64;
  int32_t MaxBand = 0;
  bool Horizontal = false;
};

// Makes the fill one flat colour; true when the record changed.
bool SetSolidFill(TTextFill& Fill, uint32_t Colour);
// A flat fill fills Area; a gradient is drawn over Extent, clipped to Area,
// with the DC's state restored afterwards. A first colour of clNone draws
// nothing.
void FillWithFill(HDC DC, const RECT& Area, const RECT& Extent, const TTextFill& Fill);
#endif
