// The text layout over a synthetic width table: every character 10 pixels,
// the blank 5, tab stops every 48.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fonts/DCTxtOut.h"

namespace {

// Checks line breaking and placement without a device context, so expected values can be worked
// out by hand from round character widths. LayoutTextLines turns a text, flags and a width limit
// into a TTextLayout of lines and tab-separated segments. The placement tests pass such a layout
// to PlaceTextLines with a frame made by InitTextFrame, and get back line offsets, boxes and the
// block's bounds. A layout object can be used again, because the next LayoutTextLines call
// replaces its contents.
TTextCharWidths Widths() {
  TTextCharWidths w;
  for (int i = 0; i < 256; ++i) w.Advance[i] = 10;
  // Half the width of the other characters, so a line's width shows whether a blank was counted:
  // "ab cd" is 45, while "ab" and "cd" are 20 each.
  w.Advance[' '] = 5;
  w.TabPitch = 48;
  return w;
}

// Start and Count are offsets into the original text, so the text must be the one that was laid
// out. An empty last line may start right at the end, where substr still returns an empty string.
std::vector<std::string> LineTexts(const std::string& Text, const TTextLayout& L) {
  std::vector<std::string> out;
  for (const TTextLine& l : L.Lines) out.push_back(Text.substr(l.Start, l.Count));
  return out;
}

// Lines and Widths run in parallel, one entry per line. Counted can be smaller than their size,
// because dtNoBlankTail leaves blank lines at the end in the layout and only takes them out of the
// count.
struct LayoutCase {
  const char* Name;
  std::string Text;
  uint32_t Flags;
  int32_t MaxWidth;
  std::vector<std::string> Lines;
  std::vector<int32_t> Widths;
  int32_t Counted; // lines that count (dtNoBlankTail)
};

TEST(TextLayout, BreaksAndWidths) {
  // Only the blank at the break is dropped: "ab  cd" in 35 pixels leaves "ab " with one blank, 25
  // wide. A tab moves to the next multiple of 48, so "a\tb" is 48 + 10 = 58. With dtPrefix "&&a&b"
  // measures as three characters, 30, though the line's text keeps all five.
  const LayoutCase cases[] = {
      {"wraps at the blank", "ab cd", 0, 30, {"ab", "cd"}, {20, 20}, 2},
      {"no wrap keeps one line", "ab cd", dtNoWrap, 30, {"ab cd"}, {45}, 1},
      {"long word sticks out", "abcdef", 0, 30, {"abcdef"}, {60}, 1},
      {"long word broken", "abcdef", dtBreakWords, 30, {"abc", "def"}, {30, 30}, 2},
      {"first character always stays",
       "abcdef",
       dtBreakWords,
       5,
       {"a", "b", "c", "d", "e", "f"},
       {10, 10, 10, 10, 10, 10},
       6},
      {"widened to the word", "abcdef", dtWidenToWord, 30, {"abcdef"}, {60}, 1},
      {"widening starts again", "ab cdefg", dtWidenToWord, 30, {"ab", "cdefg"}, {20, 50}, 2},
      {"breaking wins over widening",
       "abcdef",
       dtWidenToWord | dtBreakWords,
       30,
       {"abc", "def"},
       {30, 30},
       2},
      {"last of several blanks", "ab  cd", 0, 35, {"ab ", "cd"}, {25, 20}, 2},
      {"wrap at the end adds no line", "ab ", 0, 20, {"ab"}, {20}, 1},
      {"line break", "a\rb", 0, 100, {"a", "b"}, {10, 10}, 2},
      {"CR LF is one break", "a\r\nb", 0, 100, {"a", "b"}, {10, 10}, 2},
      {"break at the end leaves an empty line", "ab cd\r\n", 0, 100, {"ab cd", ""}, {45, 0}, 2},
      {"blank tail does not count", "ab cd\r\n", dtNoBlankTail, 100, {"ab cd", ""}, {45, 0}, 1},
      {"blank lines at the end do not count",
       "a\r\n \t\r\n",
       dtNoBlankTail,
       100,
       {"a", " \t", ""},
       {10, 48, 0},
       1},
      {"empty text has no lines", "", 0, 100, {}, {}, 0},
      {"tab to the next stop", "a\tb", 0, 200, {"a\tb"}, {58}, 1},
      {"single & takes no room, && one", "&&a&b", dtPrefix, 200, {"&&a&b"}, {30}, 1},
      {"& without prefix mode", "&&a&b", 0, 200, {"&&a&b"}, {50}, 1},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTextLayout l;
    LayoutTextLines(c.Text.data(), static_cast<int32_t>(c.Text.size()), c.Flags, c.MaxWidth,
                    Widths(), l);
    EXPECT_EQ(LineTexts(c.Text, l), c.Lines);
    std::vector<int32_t> widths;
    // Collected first and compared as a whole, so a wrong number of lines is reported as a
    // mismatch instead of causing an index past the end.
    for (const TTextLine& line : l.Lines) widths.push_back(line.Width);
    EXPECT_EQ(widths, c.Widths);
    EXPECT_EQ(CountedTextLines(l, c.Flags), c.Counted);
  }
}

// "cdefg" needs 50 pixels, so the limit of 30 grows to 50 and is returned in MaxWidth. The whole
// text would need 75, so it still breaks at the blank, and the longest line has 5 characters.
TEST(TextLayout, WidestAndLongestAndWidenedWidth) {
  TTextLayout l;
  std::string t = "ab cdefg";
  LayoutTextLines(t.data(), 8, dtWidenToWord, 30, Widths(), l);
  EXPECT_EQ(l.MaxWidth, 50);
  EXPECT_EQ(l.Widest, 50);
  EXPECT_EQ(l.LongestChars, 5);
}

// A line of 100 tabs holds 101 segments, each at its own stop: the line
// table has room for them all.
TEST(TextLayout, ManyTabsOnOneLine) {
  std::string t;
  for (int i = 0; i < 100; ++i) t += "x\t";
  t += "y";
  TTextLayout l;
  // With dtNoWrap even a limit of 0 must not break the line.
  LayoutTextLines(t.data(), static_cast<int32_t>(t.size()), dtNoWrap, 0, Widths(), l);
  ASSERT_EQ(l.Lines.size(), 1u);
  ASSERT_EQ(l.Lines[0].SegmentCount, 101);
  // The bound is inclusive because 100 tabs separate 101 segments. Each "x" is 10 wide, less than
  // the pitch of 48, so segment i starts exactly at stop i.
  for (int i = 0; i <= 100; ++i) {
    const TTextSegment& s = l.Segments[i];
    EXPECT_EQ(s.X, 48 * i);
    EXPECT_EQ(s.Count, 1);
    EXPECT_EQ(t[s.Start], i == 100 ? 'y' : 'x');
    EXPECT_EQ(s.AfterTab, i > 0);
  }
  // The last segment starts at 4800 and holds only the "y", which gives 4810.
  EXPECT_EQ(l.Lines[0].Width, 48 * 100 + 10);
}

TEST(TextLayout, OverhangsAndItalicStart) {
  TTextCharWidths w = Widths();
  w.RightOverhang['f'] = 3;
  w.ItalicStart = 2;
  w.Extra = 1;
  TTextLayout l;
  LayoutTextLines("af", 2, 0, 100, w, l);
  ASSERT_EQ(l.Lines.size(), 1u);
  // Start room, two advances with their extra spacing, the last overhang.
  EXPECT_EQ(l.Lines[0].Width, 2 + 11 + 11 + 3);
  // The start room is part of the line's width but not of the segment's position.
  EXPECT_EQ(l.Segments[0].X, 0);
  // The overhang left out when testing the width lets "ab" fit in 20.
  w = Widths();
  w.Overhang['b'] = 1;
  w.Advance['b'] = 11;
  LayoutTextLines("ab", 2, 0, 20, w, l);
  EXPECT_EQ(l.Lines.size(), 1u);
}

// A pitch of 0 gives the font height, a positive one adds to it, and a negative one is a
// percentage of it: 70% of 16 is 11.2, so 11. The last line of a block always takes the full font
// height, so three lines are 2 * 11 + 16 = 38.
TEST(TextLayout, PitchAndBlockHeight) {
  EXPECT_EQ(TextLinePitch(0, 16), 16);
  EXPECT_EQ(TextLinePitch(4, 16), 20);
  EXPECT_EQ(TextLinePitch(-70, 16), 11);
  EXPECT_EQ(TextLinePitch(-100, 16), 16);
  EXPECT_EQ(TextBlockHeight(0, 11, 16), 0);
  EXPECT_EQ(TextBlockHeight(1, 11, 16), 16);
  EXPECT_EQ(TextBlockHeight(3, 11, 16), 38);
}

// Lines of width 30 and 20 in the rectangle (10, 20, 110, 70), font height
// 10: where each alignment puts them.
TEST(TextPlacement, AlignmentInTheRectangle) {
  TTextLayout l;
  LayoutTextLines("abc\rde", 6, 0, 100, Widths(), l);
  TTextFrame f;
  InitTextFrame(RECT{10, 20, 110, 70}, 0, f);
  // U runs along the text and V across the lines, both from the frame's origin, while Bounds is in
  // device coordinates. The frame is 100 by 50, so dtRight gives U = 100 - 30 = 70 and 100 - 20 =
  // 80, and dtBottom starts the 20 pixel block at V = 30. With dtBidiAlign a right-to-left font
  // goes right and another font loses dtRight, but dtRight together with dtCenter still goes
  // right.
  struct Case {
    uint32_t Flags;
    bool Rtl;
    std::vector<int32_t> U, V;
    RECT Bounds;
  } cases[] = {
      {0, false, {0, 0}, {0, 10}, {10, 20, 40, 40}},
      {dtRight, false, {70, 80}, {0, 10}, {80, 20, 110, 40}},
      {dtCenter, false, {35, 40}, {0, 10}, {45, 20, 75, 40}},
      {dtBottom, false, {0, 0}, {30, 40}, {10, 50, 40, 70}},
      {dtVCenter, false, {0, 0}, {15, 25}, {10, 35, 40, 55}},
      {dtBidiAlign, true, {70, 80}, {0, 10}, {80, 20, 110, 40}},
      {dtBidiAlign | dtRight, false, {0, 0}, {0, 10}, {10, 20, 40, 40}},
      {dtBidiAlign | dtRight | dtCenter, false, {70, 80}, {0, 10}, {80, 20, 110, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Flags);
    std::vector<TPlacedLine> p;
    RECT b;
    // The result is the number of lines placed. It is asserted because the checks below index both
    // entries.
    ASSERT_EQ(PlaceTextLines(l, c.Flags, f, 10, 10, c.Rtl, p, b), 2);
    EXPECT_EQ(p[0].U, c.U[0]);
    EXPECT_EQ(p[1].U, c.U[1]);
    EXPECT_EQ(p[0].V, c.V[0]);
    EXPECT_EQ(p[1].V, c.V[1]);
    EXPECT_EQ(b.left, c.Bounds.left);
    EXPECT_EQ(b.top, c.Bounds.top);
    EXPECT_EQ(b.right, c.Bounds.right);
    EXPECT_EQ(b.bottom, c.Bounds.bottom);
  }
}

// One line of width 30 in (10, 20, 110, 70) for each text direction: the
// text starts where its direction begins and its lines follow across.
TEST(TextPlacement, RotatedText) {
  TTextLayout l;
  LayoutTextLines("abc", 3, 0, 100, Widths(), l);
  // Angles are in tenths of a degree. At 900 the text runs along the height of 50, so dtRight
  // moves it 50 - 30 = 20 up from the bottom, to y = 50. At 2700 the lines follow each other
  // leftwards over 100 pixels, so dtBottom moves the origin 90 left, from 110 to 20.
  struct Case {
    int32_t Angle;
    uint32_t Flags;
    POINT Origin;
    RECT Box;
  } cases[] = {
      {0, 0, {10, 20}, {10, 20, 40, 30}},
      {900, 0, {10, 70}, {10, 40, 20, 70}},         // upwards from the bottom left
      {900, dtRight, {10, 50}, {10, 20, 20, 50}},   // ends at the top
      {1800, 0, {110, 70}, {80, 60, 110, 70}},      // upside down from the bottom right
      {2700, 0, {110, 20}, {100, 20, 110, 50}},     // downwards from the top right
      {2700, dtBottom, {20, 20}, {10, 20, 20, 50}}, // block at the far side: the left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Angle);
    TTextFrame f;
    InitTextFrame(RECT{10, 20, 110, 70}, c.Angle, f);
    std::vector<TPlacedLine> p;
    RECT b;
    ASSERT_EQ(PlaceTextLines(l, c.Flags, f, 10, 10, false, p, b), 1);
    // The origin is the corner where the text starts, which for turned text is not the top left of
    // its box.
    POINT o = TextFramePoint(f, p[0].U, p[0].V);
    EXPECT_EQ(o.x, c.Origin.x);
    EXPECT_EQ(o.y, c.Origin.y);
    EXPECT_EQ(p[0].Box.left, c.Box.left);
    EXPECT_EQ(p[0].Box.top, c.Box.top);
    EXPECT_EQ(p[0].Box.right, c.Box.right);
    EXPECT_EQ(p[0].Box.bottom, c.Box.bottom);
  }
}

TEST(TextPlacement, WholeLinesOnlyAndMirroredSegments) {
  TTextLayout l;
  LayoutTextLines("a\rb\rc", 5, 0, 100, Widths(), l);
  TTextFrame f;
  InitTextFrame(RECT{0, 0, 100, 25}, 0, f);
  std::vector<TPlacedLine> p;
  RECT b;
  // The lines start at 0, 10 and 20 in a height of 25. The third one keeps its entry but is marked
  // as skipped, and the bounds end at 20 without it.
  PlaceTextLines(l, dtWholeLines, f, 10, 10, false, p, b);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_FALSE(p[0].Skipped);
  EXPECT_FALSE(p[1].Skipped);
  EXPECT_TRUE(p[2].Skipped); // only 5 of its 10 pixels fit
  EXPECT_EQ(b.bottom, 20);

  LayoutTextLines("a\tb", 3, 0, 100, Widths(), l);
  // Refers into the layout, so it must not be used after another LayoutTextLines call on it.
  const TTextLine& line = l.Lines[0];
  EXPECT_EQ(SegmentOffset(line, l.Segments[0], false), 0);
  EXPECT_EQ(SegmentOffset(line, l.Segments[1], false), 48);
  // Mirroring measures from the line's other end: the line is 58 wide and each segment 10, so the
  // first lands at 58 - 0 - 10 = 48 and the second at 58 - 48 - 10 = 0.
  EXPECT_EQ(SegmentOffset(line, l.Segments[0], true), 48);
  EXPECT_EQ(SegmentOffset(line, l.Segments[1], true), 0);
}

} // namespace
