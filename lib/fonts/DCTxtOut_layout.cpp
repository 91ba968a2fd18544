// Text layout: line breaks, segments between tabs, and the place of every
// line in the rectangle, over a table of character widths.
#include <algorithm>
#include <climits>

#include "fonts/DCTxtOut.h"

namespace {

// Caps the value instead of letting it wrap, so an extremely long line keeps a large positive
// width.
int32_t Clamp32(int64_t V) {
  return V > INT32_MAX ? INT32_MAX : V < INT32_MIN ? INT32_MIN : static_cast<int32_t>(V);
}

// x as the layout steps through a run of characters.
struct Stepper {
  const TTextCharWidths& W;
  uint32_t Flags;
  int64_t X = 0;        // wide enough for any text length
  int32_t Trailing = 0; // right overhang of the last character
  int32_t AmpRun = 0;   // position in a run of "&" (dtPrefix)

  // Needed before each run. LayoutTextLines and AddLine share one Stepper, and AddLine steps
  // through the line again after the scan has gone past its end.
  void Start() {
    X = W.ItalicStart;
    Trailing = 0;
    AmpRun = 0;
  }
  // Returns true for a tab (a new segment starts behind it).
  bool Step(uint8_t C) {
    if (C == '\t') {
      int64_t pitch = W.TabPitch > 0 ? W.TabPitch : 1;
      // Moves to the next tab stop, even from a position exactly on one: with a pitch of 48, both
      // 48 and 50 go to 96.
      X = (X / pitch + 1) * pitch;
      Trailing = 0;
      AmpRun = 0;
      return true;
    }
    if ((Flags & dtPrefix) && C == '&') {
      // "&" alone takes no room, "&&" is one "&".
      bool advances = (AmpRun & 1) != 0;
      // Odd positions in the run take room, even ones do not: in "&&&" only the second "&"
      // advances x.
      ++AmpRun;
      if (!advances) return false;
    } else {
      AmpRun = 0;
    }
    X += W.Advance[C] + W.Extra;
    Trailing = W.RightOverhang[C];
    return false;
  }
  // Only the last character's overhang widens the line; within the line it reaches into the next
  // character's place.
  int32_t Width() const { return Clamp32(X + Trailing); }
};

bool IsBlank(uint8_t C) {
  return C == ' ' || C == '\t';
}

// Builds one line of [Start, End) with its segments.
void AddLine(const uint8_t* T, int32_t Start, int32_t End, Stepper& S, TTextLayout& L) {
  TTextLine line;
  line.Start = Start;
  line.Count = End - Start;
  // Taken before any segment is added, so the line's segments are the SegmentCount entries from
  // here on.
  line.FirstSegment = static_cast<int32_t>(L.Segments.size());
  line.Blank = true;
  S.Start();
  TTextSegment seg;
  // The first segment starts at 0 although x starts at ItalicStart, so its width includes that
  // room.
  seg.X = 0;
  seg.Start = Start;
  for (int32_t i = Start; i < End; ++i) {
    if (!IsBlank(T[i])) line.Blank = false;
    // Position before the character; for a tab this is where the segment ends. With advances of 10
    // and tab stops at 48, "ab", a tab and "c" give segments at 0 (width 20) and 48 (width 10),
    // and a line width of 58.
    int32_t before = Clamp32(S.X);
    if (S.Step(T[i])) {
      seg.Count = i - seg.Start;
      seg.Width = before - seg.X;
      L.Segments.push_back(seg);
      seg = TTextSegment();
      seg.X = Clamp32(S.X);
      seg.Start = i + 1;
      seg.AfterTab = true;
    }
  }
  // The last segment is added even when empty, so a line has at least one. DrawLines skips those
  // without characters.
  seg.Count = End - seg.Start;
  seg.Width = S.Width() - seg.X;
  L.Segments.push_back(seg);
  line.SegmentCount = static_cast<int32_t>(L.Segments.size()) - line.FirstSegment;
  line.Width = S.Width();
  L.Widest = std::max(L.Widest, line.Width);
  L.LongestChars = std::max(L.LongestChars, line.Count);
  L.Lines.push_back(line);
}

int32_t MulDivRound(int64_t A, int64_t B, int64_t C) {
  int64_t p = A * B;
  // Rounds halves away from zero; this holds for a positive C only.
  int64_t q = (p >= 0 ? p + C / 2 : p - C / 2) / C;
  return static_cast<int32_t>(q);
}

} // namespace

// The outer loop runs again only after the layout was widened. Each pass of the middle loop finds
// the end of one line and hands it to AddLine. Empty or null text gives no lines.
void LayoutTextLines(const char* Text, int32_t Length, uint32_t Flags, int32_t MaxWidth,
                     const TTextCharWidths& Widths, TTextLayout& Layout) {
  const uint8_t* t = reinterpret_cast<const uint8_t*>(Text);
  if (!t || Length < 0) Length = 0;
  bool wrap = !(Flags & dtNoWrap);
  // dtBreakWords wins when both flags are set.
  bool widen = (Flags & dtWidenToWord) && !(Flags & dtBreakWords);
  Stepper s{Widths, Flags};
  for (;;) {
    Layout.Lines.clear();
    Layout.Segments.clear();
    Layout.Widest = 0;
    Layout.LongestChars = 0;
    Layout.MaxWidth = MaxWidth;
    bool restart = false;
    int32_t start = 0;
    while (start < Length && !restart) {
      // Find where the line ends and where the next one starts.
      s.Start();
      int32_t breakPos = -1, end = -1, next = -1;
      for (int32_t i = start; i < Length; ++i) {
        uint8_t c = t[i];
        // Noted before the width test, so a blank that itself crosses the limit can serve as the
        // break. A "\n" without a "\r" before it is no break and is measured like other
        // characters.
        if (c == ' ' || c == '\t' || c == '\r') breakPos = i;
        if (c == '\r') {
          end = i;
          next = i + 1;
          if (next < Length && t[next] == '\n') ++next;
          break;
        }
        s.Step(c);
        if (!wrap || s.X - Widths.Overhang[c] <= MaxWidth) continue;
        // Only the blank at the break is dropped. With advances of 10 and a width of 50, "aaa bbb"
        // overflows at the second "b" and splits into "aaa" and "bbb". A word that sticks out ends
        // here at its next blank.
        if (breakPos >= start) {
          end = breakPos;
          next = breakPos + 1;
          break;
        }
        // Each line keeps at least one character, however narrow the width; otherwise the next
        // line would start at the same place and the loop would not end.
        if ((Flags & dtBreakWords) && i > start) {
          end = i;
          next = i;
          break;
        }
        if (widen) {
          // Widen the layout to this word and begin again.
          MaxWidth = Clamp32(s.X - Widths.Overhang[c]);
          // Lines already added were wrapped to the narrower width, so they are discarded and the
          // whole text is laid out again.
          restart = true;
          break;
        }
        // Otherwise the word sticks out.
      }
      if (restart) break;
      if (end < 0) {
        AddLine(t, start, Length, s, Layout);
        start = Length;
        break;
      }
      AddLine(t, start, end, s, Layout);
      start = next;
      // A line break at the very end leaves an empty last line; a wrap
      // there does not.
      if (start >= Length && t[end] == '\r') {
        TTextLine empty;
        empty.Start = Length;
        empty.FirstSegment = static_cast<int32_t>(Layout.Segments.size());
        TTextSegment seg;
        seg.Start = Length;
        seg.X = 0;
        seg.Width = Widths.ItalicStart;
        Layout.Segments.push_back(seg);
        empty.SegmentCount = 1;
        empty.Width = Widths.ItalicStart;
        empty.Blank = true;
        Layout.Lines.push_back(empty);
      }
    }
    if (!restart) return;
  }
}

int32_t TextLinePitch(int32_t Pitch, int32_t FontHeight) {
  if (Pitch == 0) return FontHeight;
  if (Pitch > 0) return FontHeight + Pitch;
  // A pitch of -150 with a font height of 16 gives 24.
  return MulDivRound(FontHeight, -int64_t(Pitch), 100);
}

int32_t TextBlockHeight(int32_t Lines, int32_t Pitch, int32_t FontHeight) {
  if (Lines <= 0) return 0;
  return static_cast<int32_t>(int64_t(Lines - 1) * Pitch + FontHeight);
}

void InitTextFrame(const RECT& Rect, int32_t Angle, TTextFrame& Frame) {
  Frame.Rect = Rect;
  Frame.Angle = Angle;
  int32_t w = Rect.right - Rect.left, h = Rect.bottom - Rect.top;
  bool upright = Angle == 0 || Angle == 1800;
  // For a font turned by 90 or 270 degrees the sides swap: a 200 x 50 rectangle gives a width of
  // 50 and a height of 200.
  Frame.Width = upright ? w : h;
  Frame.Height = upright ? h : w;
}

POINT TextFramePoint(const TTextFrame& F, int32_t U, int32_t V) {
  const RECT& r = F.Rect;
  switch (F.Angle) {
  case 900: // text runs upwards, lines follow to the right
    // In a 200 x 50 rectangle at 0,0 the text point (10, 20) becomes the device point (20, 40).
    return POINT{r.left + V, r.bottom - U};
  case 1800: // upside down, lines follow upwards
    return POINT{r.right - U, r.bottom - V};
  case 2700: // text runs downwards, lines follow to the left
    return POINT{r.right - V, r.top + U};
  default: return POINT{r.left + U, r.top + V};
  }
}

void TextFrameBox(const TTextFrame& F, int32_t U0, int32_t V0, int32_t U1, int32_t V1, RECT& Box) {
  // Rotation can swap the corners, so they are sorted to keep left <= right and top <= bottom.
  POINT a = TextFramePoint(F, U0, V0), b = TextFramePoint(F, U1, V1);
  Box.left = std::min(a.x, b.x);
  Box.right = std::max(a.x, b.x);
  Box.top = std::min(a.y, b.y);
  Box.bottom = std::max(a.y, b.y);
}

int32_t CountedTextLines(const TTextLayout& Layout, uint32_t Flags) {
  int32_t n = static_cast<int32_t>(Layout.Lines.size());
  if (Flags & dtNoBlankTail)
    while (n > 0 && Layout.Lines[n - 1].Blank) --n;
  return n;
}

int32_t SegmentOffset(const TTextLine& Line, const TTextSegment& Segment, bool RightToLeft) {
  // With a line width of 58, segments at 0 (width 20) and 48 (width 10) move to 38 and 0.
  return RightToLeft ? Line.Width - (Segment.X + Segment.Width) : Segment.X;
}

int32_t PlaceTextLines(const TTextLayout& Layout, uint32_t Flags, const TTextFrame& Frame,
                       int32_t Pitch, int32_t FontHeight, bool RightToLeft,
                       std::vector<TPlacedLine>& Placed, RECT& Bounds) {
  Placed.clear();
  int32_t n = CountedTextLines(Layout, Flags);
  int32_t total = TextBlockHeight(n, Pitch, FontHeight);
  int32_t top = 0;
  // dtBottom wins over dtVCenter. A block taller than the frame gets a negative top here and
  // starts before the frame's edge.
  if (Flags & dtBottom)
    top = Frame.Height - total;
  else if (Flags & dtVCenter)
    top = (Frame.Height - total) / 2;
  bool right = Flags & dtRight, centre = Flags & dtCenter;
  // A right-to-left font aligns right even with dtCenter, since right is tested first below.
  if (Flags & dtBidiAlign) {
    if (RightToLeft)
      right = true;
    else if (!centre)
      right = false;
  }
  bool any = false;
  for (int32_t i = 0; i < n; ++i) {
    const TTextLine& line = Layout.Lines[i];
    TPlacedLine p;
    p.Line = i;
    if (right)
      p.U = Frame.Width - line.Width;
    else if (centre)
      p.U = (Frame.Width - line.Width) / 2;
    p.V = static_cast<int32_t>(top + int64_t(i) * Pitch);
    p.Skipped = (Flags & dtWholeLines) && (p.V < 0 || Frame.Height - p.V < Pitch);
    TextFrameBox(Frame, p.U, p.V, p.U + line.Width, p.V + FontHeight, p.Box);
    if (!p.Skipped) {
      if (!any) {
        Bounds = p.Box;
        any = true;
      } else {
        Bounds.left = std::min(Bounds.left, p.Box.left);
        Bounds.top = std::min(Bounds.top, p.Box.top);
        Bounds.right = std::max(Bounds.right, p.Box.right);
        Bounds.bottom = std::max(Bounds.bottom, p.Box.bottom);
      }
    }
    // Skipped lines are stored and counted too, so the returned count and the total height don't
    // depend on dtWholeLines.
    Placed.push_back(p);
  }
  if (!any) {
    POINT o = TextFramePoint(Frame, 0, 0);
    Bounds = RECT{o.x, o.y, o.x, o.y};
  }
  return n;
}
