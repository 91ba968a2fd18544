// Text output on a device context: font data, drawing of laid-out lines,
// shortening to a width, text with a shadow.
#include <algorithm>
#include <cstring>

#include "fonts/DCTxtOut.h"
#include "gfx/Dcout.h"
#include "gfx/GraphUt.h"

// The outputs are reset before anything can fail, so when GetTextMetricsA fails the caller gets
// zero advances, zeroed metrics and angle 0.
int32_t ReadTextFontData(HDC DC, TTextCharWidths& Widths, TEXTMETRICA& Metrics, bool& RightToLeft) {
  Widths = TTextCharWidths();
  std::memset(&Metrics, 0, sizeof Metrics);
  RightToLeft = false;
  LOGFONTA lf{};
  HGDIOBJ font = GetCurrentObject(DC, OBJ_FONT);
  // A font that can't be read counts as unrotated, because lfEscapement is then 0.
  if (!font || GetObjectA(font, sizeof lf, &lf) != sizeof lf) std::memset(&lf, 0, sizeof lf);
  if (!GetTextMetricsA(DC, &Metrics)) return 0;

  bool trueType = Metrics.tmPitchAndFamily & TMPF_TRUETYPE;
  bool haveAbc = false;
  if (trueType) {
    ABC abc[256];
    if (GetCharABCWidthsA(DC, 0, 255, abc)) {
      haveAbc = true;
      for (int i = 0; i < 256; ++i) {
        int32_t a = abc[i].abcA, b = static_cast<int32_t>(abc[i].abcB), c = abc[i].abcC;
        Widths.Advance[i] = a + b + c;
        Widths.RightOverhang[i] = c < 0 ? -c : 0;
        // LayoutTextLines takes this off x when it tests a character against the width. With A =
        // -1, B = 8 and C = -2 the advance is 5, the right overhang 2 and this value 3.
        Widths.Overhang[i] = a + c < 0 ? -(a + c) : 0;
      }
    }
  }
  if (!haveAbc) {
    INT w[256];
    // Reached for fonts that are not TrueType and when the ABC query fails. If this call fails
    // too, the advances stay 0.
    if (GetCharWidth32A(DC, 0, 255, w))
      for (int i = 0; i < 256; ++i) Widths.Advance[i] = w[i] - Metrics.tmOverhang;
  }
  int extra = GetTextCharacterExtra(DC);
  // 0x80000000 is the error result of GetTextCharacterExtra; added to each advance it would wreck
  // the layout.
  Widths.Extra = extra == static_cast<int>(0x80000000) ? 0 : extra;
  if (trueType && Metrics.tmWeight >= FW_BOLD) Widths.Extra += Metrics.tmOverhang;
  if (Metrics.tmItalic) Widths.ItalicStart = Metrics.tmOverhang;
  Widths.TabPitch = 48;
  RightToLeft = Metrics.tmCharSet == HEBREW_CHARSET || Metrics.tmCharSet == ARABIC_CHARSET;

  // The remainder keeps its sign, so -900 becomes 2700 after the correction. An angle such as 450
  // is returned as 0, and the text is then laid out as if it were level.
  int32_t angle = lf.lfEscapement % 3600;
  if (angle < 0) angle += 3600;
  return (angle == 900 || angle == 1800 || angle == 2700) ? angle : 0;
}

namespace {

uint32_t DirectionBits(int32_t Angle) {
  switch (Angle) {
  case 900: return 2;
  case 1800: return 4;
  case 2700: return 8;
  default: return 1;
  }
}

// Draws segment by segment. Tabs belong to no segment, so they are never output; the gap comes
// from the offset of the next segment. Background mode, alignment and clipping are changed here
// and must be put back before returning.
void DrawLines(HDC DC, uint32_t Flags, const RECT& Rect, const char* Text,
               const TTextLayout& Layout, const std::vector<TPlacedLine>& Placed,
               const TTextFrame& Frame, int32_t FontHeight, bool RightToLeft) {
  int oldMode = SetBkMode(DC, TRANSPARENT);
  // TextFramePoint gives the top left reference point of the text, which is right only with this
  // alignment. TA_NOUPDATECP makes each output start at the point passed to it, not at the DC's
  // current position.
  UINT oldAlign = SetTextAlign(DC, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  HRGN saved = nullptr;
  bool hadClip = false;
  if (Flags & dtClip) {
    saved = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 1 only when the DC has a clip region. The answer is kept because
    // restoring "no region" takes a null, while selecting the still empty region would clip away
    // everything.
    hadClip = saved && GetClipRgn(DC, saved) == 1;
    IntersectClipRect(DC, Rect.left, Rect.top, Rect.right, Rect.bottom);
  }
  HBRUSH brush = static_cast<HBRUSH>(GetCurrentObject(DC, OBJ_BRUSH));
  if ((Flags & dtFillRect) && brush) FillRect(DC, &Rect, brush);

  for (const TPlacedLine& p : Placed) {
    if (p.Skipped) continue;
    const TTextLine& line = Layout.Lines[p.Line];
    if (!(Flags & dtNoLineFill) && brush) {
      RECT box = p.Box;
      // A line outside the rectangle comes back empty and fails the size test below.
      if (Flags & dtClip) IntersectRect(&box, &box, &Rect);
      if (box.right > box.left && box.bottom > box.top) FillRect(DC, &box, brush);
    }
    for (int32_t s = 0; s < line.SegmentCount; ++s) {
      const TTextSegment& seg = Layout.Segments[line.FirstSegment + s];
      if (seg.Count <= 0) continue;
      int32_t u = p.U + SegmentOffset(line, seg, RightToLeft);
      POINT o = TextFramePoint(Frame, u, p.V);
      const char* chars = Text + seg.Start;
      if (Flags & dtPrefix) {
        // DrawTextEx underlines the prefixed character; it writes nothing
        // back without DT_MODIFYSTRING.
        RECT r{o.x, o.y, o.x + std::max(seg.Width, 1), o.y + FontHeight};
        // With DT_NOCLIP, DT_LEFT and DT_TOP the rectangle only sets the starting corner, so an
        // estimated width doesn't cut off characters.
        UINT format = DT_SINGLELINE | DT_NOCLIP | DT_LEFT | DT_TOP;
        if (RightToLeft) format |= DT_RTLREADING;
        DrawTextExA(DC, const_cast<char*>(chars), seg.Count, &r, format, nullptr);
      } else {
        ExtTextOutA(DC, o.x, o.y, RightToLeft ? ETO_RTLREADING : 0, nullptr, chars, seg.Count,
                    nullptr);
      }
    }
  }

  if (Flags & dtClip) {
    // SelectClipRgn works on a copy of the region, so the saved one can be deleted straight
    // afterwards.
    SelectClipRgn(DC, hadClip ? saved : nullptr);
    if (saved) DeleteObject(saved);
  }
  SetTextAlign(DC, oldAlign);
  SetBkMode(DC, oldMode);
}

} // namespace

// Measuring and drawing share one path: font data, frame, layout, placement, then drawing only
// with dtDraw. Info therefore reports the same lines and bounds in both modes. Without a DC, Info
// is still reset and the result is 0.
int32_t DrawTextInRectLen(HDC DC, uint32_t Flags, TTextOutInfo* Info, const RECT& Rect,
                          int32_t LinePitch, int32_t MaxWidth, int32_t Length, const char* Text) {
  if (Info) *Info = TTextOutInfo();
  if (!DC) return 0;
  if (!Text) Length = 0;
  if (Length < 0) Length = static_cast<int32_t>(strnlen(Text, INT32_MAX));

  TTextCharWidths widths;
  TEXTMETRICA tm;
  bool rtl;
  int32_t angle = ReadTextFontData(DC, widths, tm, rtl);
  RECT rect = Rect;
  TTextFrame frame;
  InitTextFrame(rect, angle, frame);
  TTextLayout layout;
  // The default width runs along the text, so a font turned by 90 degrees wraps at the rectangle's
  // height.
  LayoutTextLines(Text, Length, Flags, MaxWidth > 0 ? MaxWidth : frame.Width, widths, layout);
  int32_t pitch = TextLinePitch(LinePitch, tm.tmHeight);
  std::vector<TPlacedLine> placed;
  RECT bounds;
  int32_t lines = PlaceTextLines(layout, Flags, frame, pitch, tm.tmHeight, rtl, placed, bounds);
  int32_t total = TextBlockHeight(lines, pitch, tm.tmHeight);
  if (Flags & dtDraw) DrawLines(DC, Flags, rect, Text, layout, placed, frame, tm.tmHeight, rtl);
  if (Info) {
    Info->LineCount = lines;
    // Widest and LongestChars cover the whole layout, including trailing blank lines that
    // dtNoBlankTail leaves out of LineCount.
    Info->MaxWidth = layout.Widest;
    Info->TotalHeight = total;
    Info->FontHeight = tm.tmHeight;
    Info->MaxChars = layout.LongestChars;
    Info->Direction = DirectionBits(angle);
    Info->Descent = tm.tmDescent;
    Info->Bounds = bounds;
  }
  return total;
}

int32_t DrawTextInRect(HDC DC, uint32_t Flags, TTextOutInfo* Info, const RECT& Rect,
                       int32_t LinePitch, int32_t MaxWidth, const Str& Text) {
  return DrawTextInRectLen(DC, Flags, Info, Rect, LinePitch, MaxWidth, Text.Length(), Text.c_str());
}

void GetTextExtent(const Str& Text, HDC DC, SIZE& Size) {
  Size = SIZE{0, 0};
  // A failed measurement reads as 0 x 0, which FitTextToWidth takes as fitting.
  if (!GetTextExtentPoint32A(DC, Text.c_str(), Text.Length(), &Size)) Size = SIZE{0, 0};
}

void FitTextToWidth(Str& Text, int32_t MaxWidth, uint32_t Mode, HDC DC) {
  SIZE i;
  GetTextExtent(Str("i"), DC, i);
  // A font without a width for "i" would divide by zero.
  int32_t n = MaxWidth / std::max<int32_t>(i.cx, 1);
  SIZE size;
  GetTextExtent(Text, DC, size);
  // The first limit assumes that each character is as narrow as "i": a width of 100 and an "i" of
  // 3 give 33. If the cut text is still too wide, the next limit is one less than its current
  // length.
  while (size.cx > MaxWidth) {
    int32_t r = CutStrToLength(Text, n, Mode);
    if (r == 0 || r == -1) break;
    int32_t shorter = Text.Length() - 1;
    // The limit must fall on each round; otherwise the loop might never end.
    if (shorter <= 0 || shorter >= n) break;
    n = shorter;
    GetTextExtent(Text, DC, size);
  }
}

void SetTextRects(const RECT& Rect, TTextParams& Params) {
  Params.LayoutRect = Rect;
  Params.MainRect = Rect;
  Params.ShadowRect = RECT{0, 0, 0, 0};
  if (Params.ShadowColor == static_cast<int32_t>(clNone)) return;
  RECT& m = Params.MainRect;
  RECT s = Rect;
  // A positive offset puts the shadow to the right. For a rectangle from 0 to 100, an offset of 2
  // gives the text 0 to 98 and the shadow 2 to 100; -2 gives the text 2 to 100 and the shadow 0 to
  // 98.
  if (Params.ShadowX > 0) {
    m.right -= Params.ShadowX;
    s.left += Params.ShadowX;
  } else {
    m.left -= Params.ShadowX;
    s.right += Params.ShadowX;
  }
  if (Params.ShadowY > 0) {
    m.bottom -= Params.ShadowY;
    s.top += Params.ShadowY;
  } else {
    m.top -= Params.ShadowY;
    s.bottom += Params.ShadowY;
  }
  Params.ShadowRect = s;
}

void DrawTextWithEffects(HDC DC, const Str& Text, const RECT& Rect, const TTextParams& Params,
                         uint32_t ExtraFlags, RECT& Drawn) {
  Drawn = RECT{0, 0, 0, 0};
  int32_t dx = Rect.left - Params.LayoutRect.left, dy = Rect.top - Params.LayoutRect.top;
  // The default Format, 0xA00, is dtCenter with dtVCenter and lacks dtDraw. Unless one of the two
  // operands brings dtDraw, the text is only measured, yet Drawn is still set.
  uint32_t flags = Params.Format | ExtraFlags;
  COLORREF old = GetTextColor(DC);
  bool any = false;
  auto draw = [&](const RECT& Where, int32_t Colour) {
    RECT r;
    OffsetRectBy(Where, dx, dy, r);
    SetTextColor(DC, ResolveSysColor(Colour));
    TTextOutInfo info;
    DrawTextInRect(DC, flags, &info, r, Params.Param, 0, Text);
    // Without lines the bounds are just an empty rectangle at a corner, which must not count
    // towards Drawn.
    if (info.LineCount == 0) return;
    // The first bounds replace the initial rectangle at 0,0, so the origin is not joined in.
    if (!any)
      Drawn = info.Bounds;
    else
      UnionRects(Drawn, info.Bounds, Drawn);
    any = true;
  };
  // The shadow goes first so that the text lies over it where they overlap.
  if (Params.ShadowColor != static_cast<int32_t>(clNone))
    draw(Params.ShadowRect, Params.ShadowColor);
  draw(Params.MainRect, Params.TextColor);
  SetTextColor(DC, old);
}

bool SetSolidFill(TTextFill& Fill, uint32_t Colour) {
  if (Fill.Colours[0] == Colour && Fill.Colours[1] == Colour) return false;
  Fill.Colours[0] = Fill.Colours[1] = Colour;
  return true;
}

void FillWithFill(HDC DC, const RECT& Area, const RECT& Extent, const TTextFill& Fill) {
  if (Fill.Colours[0] == clNone) return;
  // A second colour of clNone also means a flat fill.
  if (Fill.Colours[1] == Fill.Colours[0] || Fill.Colours[1] == clNone) {
    FillRectColor(DC, Area, Fill.Colours[0]);
    return;
  }
  const int saved = SaveDC(DC);
  // The bands are computed from Extent, so painting a part of it gives the same colours there as
  // painting the whole.
  IntersectClipRect(DC, Area.left, Area.top, Area.right, Area.bottom);
  GradientFill(DC, Extent, Fill.Colours[0], Fill.Colours[1], Fill.Steps, Fill.MaxBand,
               Fill.Horizontal);
  RestoreDC(DC, saved);
}
