/*
 * Paints the fixed surfaces of the main window from what ControlServices holds at that moment:
 * colours, fonts, pictures and panels. A typical painter leaves early when its control or DC is
 * missing, saves the DC state, derives its rectangles, fills the ground and then lays bands and
 * text over it. PaintMainBackground supplies the ground for the outlook bar and for controls
 * without a window, whose coordinates are first carried up to a windowed ancestor. One value is
 * also written here: PaintOutlookTab stores the selected tab's caption, and PaintOutlookItemsArea
 * shows it, so the tab must be painted before the items area can show the new caption.
 */
#include "ui/controls/UZUD_181_Utils_painters.h"

#include <algorithm>

#include "fonts/DCTxtOut.h"
#include "fonts/Wndut.h"
#include "gfx/Dcout.h"
#include "gfx/GraphUt.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/controls/UZUD_181_Utils_files.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/vcl/StdCtrls.h"

namespace {

uint32_t Rgb(TColor C) {
  return ResolveSysColor(C);
}

uint32_t BarColour() {
  return Rgb(ControlServices.BarColor);
}

HFONT FontOf(TFont* Font) {
  return Font ? Font->Handle() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The grids' small vertical font; a font of its own while that is not made.
HFONT VerticalFont() {
  // The grid font is looked for on each call, so it takes over as soon as it exists, even after
  // Own was made. Own is created once and kept for the rest of the run; callers must not delete
  // either font.
  if (GridFontSmallVertical && GridFontSmallVertical->Handle) return GridFontSmallVertical->Handle;
  static HFONT Own = [] {
    LOGFONTA L{};
    L.lfHeight = -9;
    // Angles are in tenths of a degree: 900 turns the text 90 degrees, so it runs upwards.
    L.lfEscapement = L.lfOrientation = 900;
    L.lfWeight = FW_NORMAL;
    L.lfCharSet = DEFAULT_CHARSET;
    lstrcpyA(L.lfFaceName, "Tahoma");
    return CreateFontIndirectA(&L);
  }();
  return Own;
}

// Where Control's client area lies in Other's client coordinates.
POINT OffsetIn(TControl* Control, TControl* Other) {
  // Stays at 0,0 when either side has no window handle, which makes the two coordinate systems
  // count as the same.
  POINT P{0, 0};
  HWND A = Control ? Control->Handle() : nullptr;
  HWND B = Other ? Other->Handle() : nullptr;
  if (A && B) MapWindowPoints(A, B, &P, 1);
  return P;
}

// The hook decides alone when it is set; without it, only a speed button that is down counts as
// selected.
bool OutlookTabIsSelected(TControl* Button) {
  if (ControlServices.OutlookTabSelected) return ControlServices.OutlookTabSelected(Button);
  auto* B = dynamic_cast<TSpeedButton*>(Button);
  return B && B->Down();
}

} // namespace

void DrawThreeSliceBand(HDC DC, const TBmpFrame& Strip, int32_t SrcX, int32_t SrcY,
                        int32_t EndWidth, int32_t Rows, const RECT& Rect) {
  if (!DC || !Strip.Colour.DC || Rows <= 0 || IsEmptyRect(Rect)) return;
  TDcState State(DC);
  // The clip keeps the ends inside a Rect that is narrower than EndWidth or lower than Rows.
  IntersectClipRect(DC, Rect.left, Rect.top, Rect.right, Rect.bottom);
  BlitMemBitmap(DC, Strip, SrcX, SrcY, Rect.left, Rect.top, EndWidth, Rows);
  // With EndWidth 14 and a Rect 100 wide, Middle is 72: source column 14 is stretched over it, and
  // the right end comes from columns 15 to 28. Below 28 pixels there is no middle, and the right
  // end, drawn last, covers part of the left one.
  const int32_t Middle = RectWidth(Rect) - 2 * EndWidth;
  if (Middle > 0)
    StretchMemBitmap(DC, Strip, SrcX + EndWidth, SrcY, 1, Rows, Rect.left + EndWidth, Rect.top,
                     Middle, Rows, COLORONCOLOR);
  BlitMemBitmap(DC, Strip, SrcX + EndWidth + 1, SrcY, Rect.right - EndWidth, Rect.top, EndWidth,
                Rows);
}

// ---- Status bar, charset caption, bar panels, titles ----

void DrawStatusBarItems(TControl* Control, HDC DC, const TStatusBarItemsInfo& Info) {
  // Draws into a memory bitmap and copies it to DC in one go, so the bar never shows half painted.
  // R is the room still free: each text takes a box at its left and moves R.left past it.
  if (!Control || !DC) return;
  RECT R = Control->ClientRect();
  if (IsEmptyRect(R)) return;
  TMemBitmap B{};
  CreateMemBitmap(nullptr, RectWidth(R), RectHeight(R), 0, nullptr, 0, B, BmpPresets[0]);
  if (!B.DC) return;
  const uint32_t Bar = BarColour();
  FillRectColor(B.DC, R, Bar);
  // The bottom two rows keep the plain bar colour; bands and texts stay above them.
  R.bottom -= 2;
  {
    // This scope must end before the bitmap is freed, so that the font is out of B.DC while that
    // DC still exists.
    TDcState State(B.DC);
    SelectObject(B.DC, Control->Font().Handle());
    // White on the usual dark bar; a light bar colour gets dark text, else
    // the counts could not be read.
    const uint32_t Luma =
        ((Bar & 0xFF) * 30 + ((Bar >> 8) & 0xFF) * 59 + ((Bar >> 16) & 0xFF) * 11) / 100;
    // Luma runs from 0 to 255, with red in the low byte of Bar. A bar of 0x808080 gives 128 and
    // white text; 0xC0C0C0 gives 192 and black text.
    SetTextColor(B.DC, Luma > 150 ? 0x000000 : 0xFFFFFF);
    const Str* Texts[3] = {&Info.CountText, &Info.ShownText, &Info.SelText};
    const int32_t Levels[3] = {39, 31, 32};
    for (int32_t I = 0; I < 3; ++I) {
      const Str& T = *Texts[I];
      // An empty text takes no room, so the next one moves up to its place.
      if (T.Empty()) continue;
      TTextOutInfo M;
      // The first call supplies M.Bounds, from which the box is made. The text has to be drawn
      // again after the band, which covers this area.
      DrawTextInRect(B.DC, 0x1808, &M, R, 0, 0, T);
      RECT Box;
      ExpandRect(M.Bounds, 16, 4, 8, Box);
      IntersectRects(Box, R, Box);
      if (IsEmptyRect(Box)) break; // no room left on the bar
      DrawListHeaderBandFit(B.DC, Levels[I], Bar, Box);
      DrawTextInRect(B.DC, 0x1218, nullptr, Box, 0, 0, T);
      R.left = Box.right + 1;
    }
  }
  DrawMemBitmap(DC, B);
  FreeMemBitmap(B);
}

void PaintCharsetCaption(TControl* Control, HDC DC) {
  if (!Control || !DC) return;
  TDcState State(DC);
  RECT R = Control->ClientRect();
  FrameRectColor(DC, R, 1, 1, 0x000000, 0x82);
  const uint32_t Bar = BarColour();
  FillRectColor(DC, R, Bar);
  Str Caption = Control->Caption();
  if (Caption.Empty()) return;
  int32_t Level = 26;
  // A caption of "#" stands for an empty list and changes both the text and the band level.
  if (Caption == "#") {
    Caption = Str("No charset to display");
    Level = 45;
  }
  SelectObject(DC, Control->Font().Handle());
  RECT M{R.left + 4, R.top, R.right, R.bottom - 1};
  TTextOutInfo Info;
  DrawTextInRect(DC, 0x1008, &Info, M, 0, 0, Caption);
  // The text is measured from R.left + 4 but drawn from R.left + 8, so of the 14 pixels added on
  // the right, 4 go to that shift and 10 remain as margin.
  const RECT Box{0, R.top, Info.Bounds.right + 14, R.bottom - 2};
  DrawListHeaderBandFit(DC, Level, Bar, Box);
  SetTextColor(DC, 0xFFFFFF);
  const RECT T{R.left + 8, R.top, R.right, R.bottom - 1};
  DrawTextInRect(DC, 0x1018, nullptr, T, 0, 0, Caption);
}

void PaintBarPanel(TControl* Control, HDC DC, TToolBar* ToolBar1, TToolBar* ToolBar2,
                   int32_t BandLevel, uint32_t TextColour, uint32_t BackColour,
                   uint32_t LowerColour, uint32_t EdgeFlags, int32_t LowerHeight,
                   uint32_t FrameColour) {
  if (!Control || !DC) return;
  TDcState State(DC);
  RECT R = Control->ClientRect();
  // Only the low four bits of EdgeFlags pass through, so a caller can choose edges but not alter
  // the other drawing flags.
  FrameRectColor(DC, R, 1, 1, FrameColour, (EdgeFlags & 0xF) | 0x80);
  // L starts out empty at the bottom edge and stays so without a lower strip. With R.bottom 60 and
  // LowerHeight 20, L covers 40 to 60, R ends at 40 and the tool area T covers 16 to 40. A strip
  // higher than the panel is cut at R.top.
  RECT L{R.left, R.bottom, R.right, R.bottom};
  if (LowerColour != clNone && LowerHeight > 0) {
    L.top = std::max<LONG>(R.top, R.bottom - LowerHeight);
    R.bottom = L.top;
  }
  RECT T{};
  if (ToolBar1 || ToolBar2) {
    const int32_t W =
        (ToolBar1 ? GetToolBarWidth(ToolBar1) : 0) + (ToolBar2 ? GetToolBarWidth(ToolBar2) : 0);
    T = RECT{0, L.top - 24, W + 1, L.top};
  }
  FillRectColor(DC, R, BackColour);
  if (!IsEmptyRect(L)) FillRectColor(DC, L, LowerColour);
  const Str Caption = Control->Caption();
  if (!Caption.Empty()) {
    SelectObject(DC, Control->Font().Handle());
    TTextOutInfo Info;
    DrawTextInRect(DC, 0x1000, &Info, R, 0, 0, Caption);
    RECT Size;
    ExpandRect(Info.Bounds, 16, 0, 8, Size);
    RECT Box;
    AlignRectInRect(Size, R, -2, 0, 0x101, Box);
    // The alignment settles the horizontal place only; the band's top is then fixed at 23 pixels
    // above the bottom of R, whatever the height of the text.
    Box.top = R.bottom - 23;
    DrawListHeaderBand(DC, BandLevel, clNone, Box);
    SetTextColor(DC, Rgb(static_cast<TColor>(TextColour)));
    DrawTextInRect(DC, 0x1A18, nullptr, Box, 0, 0, Caption);
  }
  // The frames come after the fills and the caption band, which would otherwise paint over them.
  if (!IsEmptyRect(T)) FrameRectColor(DC, T, 1, 1, FrameColour, 0x8E);
  FrameRectColor(DC, R, 1, 1, FrameColour, 0x88);
}

void PaintSectionTitles(TControl* Panel, TControl* TypesTree, TControl* TargetTree, HDC DC) {
  if (!Panel || !DC) return;
  TDcState State(DC);
  RECT R = Panel->ClientRect();
  FillRectColor(DC, R, Rgb(Panel->Color()));
  DrawLineColor(DC, R.right - 1, R.top, R.right - 1, R.bottom, 0x000000);
  SelectObject(DC, VerticalFont());
  // Gives the tree's rectangle in Panel's coordinates, or false while a window handle is missing;
  // Out must not be used then.
  auto TreeRect = [&](TControl* Tree, RECT& Out) {
    if (!Tree || !Tree->Handle() || !Panel->Handle()) return false;
    GetWindowRectIn(Tree->Handle(), Panel->Handle(), Out);
    return true;
  };
  RECT Types{}, Target{};
  const bool HasTypes = TreeRect(TypesTree, Types);
  const bool HasTarget = TreeRect(TargetTree, Target);
  // Title moves the shared R.top and returns where its text ends. The later calls rely on both:
  // R.top is their fallback start when a tree is missing, and the returned bottom keeps titles
  // apart.
  auto Title = [&](const char* Text, uint32_t Colour, int32_t Top) {
    R.top = Top;
    SetTextColor(DC, Colour);
    TTextOutInfo Info;
    DrawTextInRect(DC, 0x151C, &Info, R, 0, 0, Str(Text));
    return static_cast<int32_t>(Info.Bounds.bottom);
  };
  int32_t Bottom = Title("Setup Types & Groups", 0x008000, HasTypes ? Types.top : R.top);
  // A title starts level with its tree, but at least 4 pixels below the previous title: if that
  // one ends at 130 and Target.top is 120, this one starts at 134.
  Bottom = Title("Target Computer", 0x000000,
                 std::max<int32_t>(HasTarget ? Target.top : R.top, Bottom + 4));
  Title("Folder properties", 0x000000,
        std::max<int32_t>(HasTarget ? Target.bottom : R.top, Bottom + 4));
}

// ---- Main background ----

void PaintMainBackground(HDC DC, const RECT& Rect, TControl* Window) {
  // Splits Main into two columns at X and three rows at 114 and S, then paints the cells that Rect
  // touches. It works in Main's coordinates, so any child window shows the piece of the one
  // picture that lies behind it.
  if (!DC || !Window || IsEmptyRect(Rect)) return;
  TControl* Main = ControlServices.PnlMain.Get();
  if (!Main) Main = Window;
  // Main's client area in Window's coordinates; Rect in Main's.
  const POINT MO = OffsetIn(Main, Window);
  RECT InMain = Rect;
  // For a Window at 10,20 inside Main, MO is -10,-20, so its point 0,0 becomes 10,20 in Main.
  OffsetRect(&InMain, -MO.x, -MO.y);
  const RECT C = Main->ClientRect();
  int32_t X = C.left;
  if (TControl* Left = ControlServices.PnlLeft.Get()) X = Left->Left() + Left->Width() + 3;
  // Without a splitter S is the bottom edge, and the two lowest areas are empty and skipped.
  int32_t S = C.bottom;
  // The splitter's top in Main's coordinates (it sits on a panel of Main).
  if (TControl* Split = ControlServices.MainSplitterHor.Get())
    S = Split->Top() +
        (Split->Parent() && Split->Parent() != Main ? OffsetIn(Split->Parent(), Main).y : 0);
  const RECT Areas[6] = {
      {C.left, C.top, X, 114}, {X, C.top, C.right, 114}, {C.left, 114, X, S},
      {X, 114, C.right, S},    {C.left, S, X, C.bottom}, {X, S, C.right, C.bottom},
  };
  bool Any = false;
  for (const RECT& A : Areas) Any = Any || (!IsEmptyRect(A) && RectsOverlap(A, InMain));
  if (!Any) return;
  TDcState State(DC);
  // Rect is in Window's coordinates, so the clip must be set before the origin moves to Main's.
  IntersectClipRect(DC, Rect.left, Rect.top, Rect.right, Rect.bottom);
  OffsetViewportOrgEx(DC, MO.x, MO.y, nullptr);
  const uint32_t Back = Rgb(ControlServices.BackColor);
  for (int32_t I = 0; I < 6; ++I) {
    const RECT& A = Areas[I];
    // A touched area is filled whole and left to the clip to cut; a gradient started at the edge
    // of Rect would not meet the parts painted earlier.
    if (IsEmptyRect(A) || !RectsOverlap(A, InMain)) continue;
    if (I < 2)
      FillRectColor(DC, A, Back);
    else if (I < 4)
      GradientFill(DC, A, Back, 0xFFFFFF, -4, 32, false);
    else
      FillRectColor(DC, A, 0xFFFFFF);
  }
  const int32_t LeftX = ControlServices.PnlLeft ? ControlServices.PnlLeft->Left() : C.left;
  // Drawn after the areas, as the fills would cover these lines.
  DrawLineColor(DC, LeftX, 116, X, 116, 0x808080);
  DrawLineColor(DC, LeftX, S, X, S, 0x808080);
  if (ControlServices.HelpPanelSeparator) {
    if (TControl* Help = ControlServices.PnlLeftHelp.Get()) {
      const int32_t HX = Help->Width() + 1;
      RECT Line{HX, Help->Top(), HX + 2, C.bottom};
      FillRectColor(DC, Line, 0x000000);
    }
  }
}

void PaintBackgroundBehind(HDC DC, const RECT& Rect, TControl* Control) {
  if (!DC || !Control) return;
  TControl* C = Control;
  POINT Offset{0, 0};
  // Sums the positions up to the first windowed ancestor. A windowed Control stops the loop at
  // once with offset 0,0; without such an ancestor nothing is painted.
  while (C && !dynamic_cast<TWinControl*>(C)) {
    Offset.x += C->Left();
    Offset.y += C->Top();
    C = C->Parent();
  }
  if (!C) return;
  TDcState State(DC);
  // DC has its origin at Control's corner. For a control at 50,10 in its ancestor, the shift makes
  // logical point 50,10 land on that corner, so ancestor coordinates can be used from here on.
  OffsetWindowOrgEx(DC, Offset.x, Offset.y, nullptr);
  RECT R = Rect;
  OffsetRect(&R, Offset.x, Offset.y);
  PaintMainBackground(DC, R, C);
}

void PaintControlBackground(HDC DC, TControl* Control) {
  if (!dynamic_cast<TWinControl*>(Control)) return;
  PaintMainBackground(DC, Control->ClientRect(), Control);
}

// ---- Outlook bar ----

void PaintOutlookBackground(HDC DC, const RECT& Rect, TControl* Window) {
  PaintMainBackground(DC, Rect, Window);
}

void PaintOutlookItemsArea(HDC DC, const RECT& Rect, TControl* Window) {
  if (!DC || IsEmptyRect(Rect)) return;
  TOffscreenPaint Paint;
  HDC Off =
      BeginOffscreenPaint(DC, Rect.left, Rect.top, false, Paint, RectWidth(Rect), RectHeight(Rect));
  // If the offscreen bitmap cannot be had, the same drawing goes straight to DC. The inner scope
  // restores the state of Target before the result is copied.
  HDC Target = Off ? Off : DC;
  {
    TDcState State(Target);
    PaintMainBackground(Target, Rect, Window);
    RECT R = Rect;
    R.top -= 4;
    SelectObject(Target, FontOf(ControlServices.OutlookFont));
    RECT Bounds;
    DrawTextOutlined(Target, ControlServices.OutlookGroupCaption, R, Bounds, 0xFFFFFF, 0x000080,
                     0x600, 1);
    if (ControlServices.OutlookFrameShown && ControlServices.OutlookFrameShown() &&
        !ControlServices.OutlookGroupCaption.Empty()) {
      RECT Box;
      ExpandRect(Bounds, 4, 3, 8, Box);
      Box.left += 2;
      DrawDottedFrame(Target, Box, 1, 1, 0x808080, 0xF, 0);
    }
  }
  if (Off) EndOffscreenPaint(DC, Paint);
}

void PaintOutlookTab(TControl* Button, int32_t State, HDC DC) {
  if (!Button || !DC) return;
  TDcState Saved(DC);
  const RECT R = Button->ClientRect();
  if (IsEmptyRect(R)) return;
  // These three strips are the margins that Band leaves free: left, right and bottom. They are
  // painted before the band because the left one reaches one column into it.
  PaintBackgroundBehind(DC, RECT{R.left, R.top, R.left + 4, R.bottom}, Button);
  PaintBackgroundBehind(DC, RECT{R.right - 10, R.top, R.right, R.bottom}, Button);
  PaintBackgroundBehind(DC, RECT{R.left, R.bottom - 2, R.right, R.bottom}, Button);
  const bool Selected = OutlookTabIsSelected(Button);
  const bool Pressed = State == 2;
  const RECT Band{R.left + 3, R.top, R.right - 10, R.bottom - 2};
  if (const TBmpFrame* Strip = ControlServices.OutlookTabStrip; Strip && Strip->Colour.DC) {
    int32_t W = 0, H = 0;
    GetFrameSize(*Strip, W, H);
    // The strip holds slices 29 pixels wide: 0 plain, 1 selected, 2 pressed, 3 both. Slice 3
    // starts at 87 and needs a strip at least 116 wide; one that is too short is not drawn from.
    const int32_t Slice = (Selected ? 1 : 0) + (Pressed ? 2 : 0);
    if (29 * Slice + 29 <= W)
      DrawThreeSliceBand(DC, *Strip, 29 * Slice, 0, 14, std::min({23, H, RectHeight(Band)}), Band);
  }
  RECT T = Band;
  T.left += 10;
  T.bottom -= 2;
  T.top -= 1;
  Str Caption = Button->Caption();
  StripAccelerators(Caption);
  // Only the stored caption loses its accelerator marks; the tab itself is drawn from
  // Button->Caption().
  if (Selected) ControlServices.OutlookGroupCaption = Caption;
  SelectObject(DC, FontOf(ControlServices.OutlookFont));
  // A caption wider than the tab ("Infos - Repository" in a 120 pixel
  // header) is drawn condensed to the tab's width rather than past its end.
  HFONT Narrow = nullptr;
  TTextOutInfo Measure;
  DrawTextInRect(DC, 0x21008, &Measure, T, 0, 0, Button->Caption());
  const int32_t Room = RectWidth(T);
  if (Measure.MaxWidth > Room && Room > 0) {
    LOGFONTA Log{};
    TEXTMETRICA Metrics{};
    if (GetObjectA(GetCurrentObject(DC, OBJ_FONT), sizeof Log, &Log) &&
        GetTextMetricsA(DC, &Metrics) && Metrics.tmAveCharWidth > 0) {
      // The first width is an estimate by proportion: an average of 6 with Room 96 and a text 120
      // wide gives 4. Each round measures again and goes one narrower until the text fits. At
      // width 1 the last font is kept even if the text is still too wide.
      for (int32_t Width = Metrics.tmAveCharWidth * Room / Measure.MaxWidth; Width > 0; --Width) {
        Log.lfWidth = Width;
        HFONT F = CreateFontIndirectA(&Log);
        if (!F) break;
        // The new font is selected before the previous one is deleted, since a font must not be
        // deleted while it is selected in a DC. The same holds for the last one after the text is
        // drawn.
        SelectObject(DC, F);
        if (Narrow) DeleteObject(Narrow);
        Narrow = F;
        DrawTextInRect(DC, 0x21008, &Measure, T, 0, 0, Button->Caption());
        if (Measure.MaxWidth <= Room) break;
      }
    }
  }
  RECT Bounds;
  const uint32_t Colour = Selected ? 0x000000 : 0xFFFFFF;
  DrawTextShadowed(DC, Button->Caption(), T, Bounds, Colour, Colour, 0x800, 0);
  if (Narrow) {
    SelectObject(DC, FontOf(ControlServices.OutlookFont));
    DeleteObject(Narrow);
  }
}

namespace {

void PaintArrow(const TMemBitmap* Arrow, int32_t State, HDC DC) {
  if (!DC || !Arrow || !Arrow->DC) return;
  // The pressed picture lies 15 pixels to the right of the normal one in the same bitmap.
  BitBltCopy(DC, *Arrow, State == 2 ? 15 : 0, 0, 0, 0, 15, 15);
}

} // namespace

void PaintOutlookUpArrow(TControl*, int32_t State, HDC DC) {
  PaintArrow(ControlServices.OutlookUpArrow, State, DC);
}

void PaintOutlookDownArrow(TControl*, int32_t State, HDC DC) {
  PaintArrow(ControlServices.OutlookDownArrow, State, DC);
}

// ---- Note boxes and tiles ----

void PaintNoteBox(HDC DC, const RECT& Rect, const Str& Text) {
  if (!DC || IsEmptyRect(Rect)) return;
  TDcState State(DC);
  RECT R = Rect;
  FrameRectColor(DC, R, 1, 1, 0x000000, 0x82);
  FillRectColor(DC, R, 0xDEFFFF);
  SelectObject(DC, FontOf(ControlServices.NoteFont));
  SetTextColor(DC, 0x000000);
  // The text area comes from Rect itself, 4 pixels in at the sides and 2 at top and bottom.
  RECT T{Rect.left + 4, Rect.top + 2, Rect.right - 4, Rect.bottom - 2};
  DrawTextInRect(DC, 0x1C, nullptr, T, 0, 0, Text);
}

void PaintTiledWindowBackground(HDC DC, const TMemBitmap& Tile, const RECT& ClipRect,
                                TControl* Window) {
  if (!DC || !Tile.DC || !Window || IsEmptyRect(ClipRect)) return;
  HWND H = Window->Handle();
  if (!H) return;
  HWND Top = TopLevelParent(H);
  if (!Top) Top = H;
  POINT O{0, 0};
  // O is the window's corner in top-level coordinates. For a window at 30,50 and a tile of 64 by
  // 64, its first pixel shows tile pixel 30,50, just where a neighbour's pattern leaves off.
  MapWindowPoints(H, Top, &O, 1);
  RECT Client = Window->ClientRect();
  OffsetRect(&Client, O.x, O.y);
  RECT Clip = ClipRect;
  OffsetRect(&Clip, O.x, O.y);
  IntersectRects(Clip, Client, Clip);
  if (IsEmptyRect(Clip)) return;
  TDcState State(DC);
  SelectBuilderPalette(DC);
  // Logical coordinates become the top-level window's; the tile starts at
  // its origin, so that every child window continues the one pattern.
  OffsetWindowOrgEx(DC, O.x, O.y, nullptr);
  const RECT Area{0, 0, Client.right, Client.bottom};
  TileMemBitmap(DC, Tile, &Clip, &Area, 0, 0, Tile.Info.bmWidth, Tile.Info.bmHeight);
}

void PaintWithHandler(HDC DC, const RECT& Rect, TControl* Window) {
  // Without a tile nothing is drawn, and the background is left as it was.
  if (const TMemBitmap* Tile = ControlServices.BackgroundTile)
    PaintTiledWindowBackground(DC, *Tile, Rect, Window);
}
