// The drawing helpers and painters on memory bitmaps, from synthetic
// strips with one colour per slice; the builder's own pictures as the
// resource script drew them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/DcBmpUt.h"
#include "gfx/DcBmpUt_image.h"
#include "sys/FilesUt.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/utils/ProjectHost.h"
#include "ui/controls/UZUD_181_ControlServicesTestSupport.h"
#include "ui/controls/UZUD_181_BindHosts.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/controls/UZUD_181_Utils_files.h"
#include "ui/controls/UZUD_181_Utils_painters.h"
#include "ui/controls/UZUD_181_UtilsTestUtil.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace DrawTest;

namespace {

// Tests compare with this colour to tell that a pixel was left alone: drawing nothing on a new
// Canvas must leave it all Magenta. No strip or expected fill in these tests uses it.
constexpr COLORREF Magenta = 0xFF00FF;

// Band strip of 75 levels, 15 x 60: left end, middle column and right end
// of each level in colours of their own, and the rows from 40 down marked
// in the blue byte (so that the rows a band came from show).
COLORREF BandColour(int32_t Level, int32_t Part, bool Low) {
  // Levels run from 0 to 74, so the red byte ends at 74 * 3 = 222 and does not wrap. Green is 60,
  // 120 or 180 for the part and blue tells the half, which makes each combination of level, part
  // and half a colour of its own.
  return RGB(Level * 3, 60 + Part * 60, Low ? 200 : 100);
}
COLORREF BandPixel(int32_t X, int32_t Y) {
  // A level is 15 columns wide: 0 to 6 are the left end, 7 alone is the middle that gets
  // stretched, and 8 to 14 are the right end. X = 52 gives level 3, column 7, so the middle of
  // level 3.
  const int32_t Level = X / 15, C = X % 15;
  return BandColour(Level, C < 7 ? 0 : C == 7 ? 1 : 2, Y >= 40);
}

class DrawTestBase : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    ControlServicesTest::ResetWithStandIns();
    MakeStrip(Band, 75 * 15, 60, BandPixel);
    ControlServices.BandStrip = &Band;
    Form = new TForm(Application);
    Form->SetBounds(40, 40, 420, 300);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    // The order matters. The form and its controls go first, while the strip they may paint from
    // still exists; then the reset drops the pointer to Band, and only then are its bitmaps freed.
    FreeComponent(Form);
    Pump();
    ControlServicesTest::ResetWithStandIns();
    FreeBmpFrame(Band);
  }
  TWatchdog Dog;
  // Held by the fixture because ControlServices.BandStrip keeps a pointer to it for the whole
  // test.
  TBmpFrame Band{};
  TForm* Form = nullptr;
};

} // namespace

// ---- Bands ----

TEST_F(DrawTestBase, HeaderBandTakesItsLevelsSlicesAndRows) {
  struct Case {
    const char* Name;
    // The strip has levels 0 to 74, so 75 is the first number with no band behind it.
    int32_t Level;
    RECT Rect;
    bool Fit;
    uint32_t Fill;
    // Expected at: left end, middle, right end (x), row y; or Magenta.
    COLORREF Left, Middle, Right;
    // The row decides which half of the strip is expected. Without fit a band covers 40 rows at
    // most, so row 45 of a 50-row rectangle shows the fill; with fit a 12-row band is cut from the
    // rows at 40 and below, so its blue byte is 200.
    int32_t Row;
  } Cases[] = {
      {"level 3",
       3,
       {10, 5, 60, 25},
       false,
       clNone,
       BandColour(3, 0, false),
       BandColour(3, 1, false),
       BandColour(3, 2, false),
       15},
      {"top 40 rows only", 1, {0, 0, 40, 50}, false, 0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00, 45},
      {"fit takes the low rows",
       2,
       {0, 0, 40, 12},
       true,
       clNone,
       BandColour(2, 0, true),
       BandColour(2, 1, true),
       BandColour(2, 2, true),
       6},
      {"no such level: fill only",
       75,
       {0, 0, 40, 12},
       false,
       0x00FF00,
       0x00FF00,
       0x00FF00,
       0x00FF00,
       6},
      {"empty rectangle", 1, {20, 20, 20, 30}, false, 0x00FF00, Magenta, Magenta, Magenta, 25},
  };
  for (const Case& C : Cases) {
    auto B = Canvas(100, 60);
    // Taken before the painter runs and compared afterwards, so a font, colour, clip or other DC
    // state that is not put back shows up as text in the difference.
    const TDcSnapshot Before(B->DC());
    if (C.Fit)
      DrawListHeaderBandFit(B->DC(), C.Level, C.Fill, C.Rect);
    else
      DrawListHeaderBand(B->DC(), C.Level, C.Fill, C.Rect);
    EXPECT_EQ(TDcSnapshot(B->DC()).Diff(Before), "") << C.Name;
    const int32_t L = C.Rect.left, R = C.Rect.right;
    // Three pixels in from either side lies within the 7-column ends. For level 3 on 10..60 the
    // samples are x = 13, 35 and 57. For the empty rectangle at 20 they are 23, 20 and 17, which
    // covers both sides of it and shows that even the fill draws nothing there.
    EXPECT_EQ(Px(*B, L + 3, C.Row), C.Left) << C.Name;
    EXPECT_EQ(Px(*B, (L + R) / 2, C.Row), C.Middle) << C.Name;
    EXPECT_EQ(Px(*B, R - 3, C.Row), C.Right) << C.Name;
  }
}

TEST_F(DrawTestBase, HeaderBandStaysInsideItsRectangle) {
  // Narrower than the two ends: nothing spills left or right.
  auto B = Canvas(60, 30);
  // The rectangle is 10 wide but the two ends need 7 + 7 = 14, so there is no space for a middle
  // and the ends have to share what there is. Both must still show: the left one at x = 21 and the
  // right one at x = 28.
  DrawListHeaderBand(B->DC(), 4, clNone, RECT{20, 5, 30, 25});
  EXPECT_EQ(CountNot(*B, Magenta, RECT{0, 0, 20, 30}), 0);
  EXPECT_EQ(CountNot(*B, Magenta, RECT{30, 0, 60, 30}), 0);
  EXPECT_EQ(Px(*B, 21, 10), BandColour(4, 0, false));
  EXPECT_EQ(Px(*B, 28, 10), BandColour(4, 2, false));
}

// ---- Status bar and charset caption ----

TEST_F(DrawTestBase, StatusBarBandsLevelsInOrderAndNothingForEmptyTexts) {
  auto* P = new TPanel(Form);
  P->SetParent(Form);
  P->SetBounds(0, 0, 400, 22);
  ControlServices.BarColor = 0x404040;
  Pump();
  TStatusBarItemsInfo Info;
  {
    // All three texts are still empty here, so any pixel that differs from the bar colour would
    // mean a band was drawn for an empty text.
    auto B = Canvas(400, 22);
    DrawStatusBarItems(P, B->DC(), Info);
    EXPECT_EQ(CountNot(*B, 0x404040, RECT{0, 0, 400, 22}), 0) << "three empty texts: the bar alone";
  }
  Info.CountText = Str("12 items");
  Info.ShownText = Str("10 shown");
  Info.SelText = Str("2 selected");
  auto B = Canvas(400, 22);
  // A new canvas is used, so the bands found below come from this call and not from the one with
  // empty texts.
  DrawStatusBarItems(P, B->DC(), Info);
  // The bands' middle columns, left to right: levels 39, 31, 32.
  std::vector<int32_t> Seen;
  // Row 18 is one of the last rows of the bands, where their low rows show. A stretched middle
  // fills many neighbouring pixels, so a level is added only when it differs from the last one
  // found. Seen therefore holds one entry per band, in order from left to right.
  for (int32_t X = 0; X < 400; ++X) {
    const COLORREF C = Px(*B, X, 18);
    for (int32_t L : {39, 31, 32})
      if (C == BandColour(L, 1, true) && (Seen.empty() || Seen.back() != L)) Seen.push_back(L);
  }
  EXPECT_EQ(Seen, (std::vector<int32_t>{39, 31, 32}));
  // The two rows under the bands stay bar colour.
  EXPECT_EQ(CountNot(*B, 0x404040, RECT{0, 20, 400, 22}), 0);
}

TEST_F(DrawTestBase, StatusBarItemPastTheBarIsClipped) {
  auto* P = new TPanel(Form);
  P->SetParent(Form);
  P->SetBounds(0, 0, 60, 22);
  Pump();
  TStatusBarItemsInfo Info;
  // The text has to be wider than the 60-pixel panel, since the test is about what happens to a
  // band that would run past the bar.
  Info.CountText = Str("a text far wider than the bar it is drawn on");
  auto B = Canvas(60, 22);
  const TDcSnapshot Before(B->DC());
  DrawStatusBarItems(P, B->DC(), Info);
  EXPECT_EQ(TDcSnapshot(B->DC()).Diff(Before), "");
  // The band reaches the bar's right end and is cut there.
  EXPECT_EQ(Px(*B, 57, 18), BandColour(39, 2, true));
}

TEST_F(DrawTestBase, CharsetCaptionLevels) {
  auto* P = new TPanel(Form);
  P->SetParent(Form);
  P->SetBounds(0, 0, 300, 20);
  ControlServices.BarColor = 0x404040;
  struct Case {
    const char* Caption;
    // The caption picks the level: "#" takes 45 and an ordinary text 26. A level of -1 is this
    // table's own mark for an empty caption, where no band is expected.
    int32_t Level;
  } Cases[] = {{"#", 45}, {"Form charset: ANSI", 26}, {"", -1}};
  for (const Case& C : Cases) {
    P->SetCaption(Str(C.Caption));
    Pump();
    auto B = Canvas(300, 20);
    const TDcSnapshot Before(B->DC());
    PaintCharsetCaption(P, B->DC());
    EXPECT_EQ(TDcSnapshot(B->DC()).Diff(Before), "") << C.Caption;
    // The black line in row 0 is drawn for an empty caption too, so this check comes before the
    // branch. The bar colour is then expected from row 1 down.
    EXPECT_EQ(CountNot(*B, 0x000000, RECT{0, 0, 300, 1}), 0) << "the black top line";
    if (C.Level < 0) {
      EXPECT_EQ(CountNot(*B, 0x404040, RECT{0, 1, 300, 20}), 0) << "empty caption: bar only";
      continue;
    }
    EXPECT_EQ(Px(*B, 3, 10), BandColour(C.Level, 0, true)) << C.Caption;
    // The middle is looked for over the whole canvas, because the band's width follows the caption
    // and the text may cover part of the middle.
    EXPECT_GT(CountColour(*B, BandColour(C.Level, 1, true), RECT{0, 0, 300, 20}), 0) << C.Caption;
  }
}

// ---- Outlook bar ----

TEST_F(DrawTestBase, OutlookTabSliceByStateAndSelection) {
  // Four slices of 29 x 23, each in a colour of its own (middle column too).
  auto SliceColour = [](int32_t S, bool Middle) { return RGB(50 * S + 20, Middle ? 200 : 90, 30); };
  TBmpFrame Strip{};
  // The strip is 4 * 29 = 116 wide. Within a slice, columns 0 to 13 are the left end, 14 is the
  // middle and 15 to 28 are the right end.
  MakeStrip(Strip, 116, 23, [&](int32_t X, int32_t) { return SliceColour(X / 29, X % 29 == 14); });
  ControlServices.OutlookTabStrip = &Strip;
  auto* Btn = new TSpeedButton(Form);
  Btn->SetParent(Form);
  Btn->SetBounds(10, 10, 120, 26);
  Btn->SetCaption(Str("&Files"));
  // A speed button stays down only when it belongs to a group, and the last one down in a group
  // can be released only with AllowAllUp. The cases switch between down and up, so both settings
  // are needed.
  Btn->GroupIndex = 1;
  Btn->AllowAllUp = true;
  Pump();
  struct Case {
    bool Selected;
    // State 2 moves two slices on and a selected button one more: selected in state 2 gives 2 + 1
    // = slice 3.
    int32_t State, Slice;
  } Cases[] = {{false, 0, 0}, {true, 0, 1}, {false, 2, 2}, {true, 2, 3}};
  for (const Case& C : Cases) {
    Btn->SetDown(C.Selected);
    // Set again for each case, so that the check below can tell a painter that wrote the caption
    // from one that left it alone.
    ControlServices.OutlookGroupCaption = Str("before");
    auto B = Canvas(120, 26);
    const TDcSnapshot Before(B->DC());
    PaintOutlookTab(Btn, C.State, B->DC());
    EXPECT_EQ(TDcSnapshot(B->DC()).Diff(Before), "");
    // The band starts at x = 3: its left end, then the middle column.
    EXPECT_EQ(Px(*B, 3 + 2, 20), SliceColour(C.Slice, false)) << C.Slice;
    // The left end covers x = 3 to 16 and the stretched middle begins at 17, so 77 is well inside
    // the middle.
    EXPECT_EQ(Px(*B, 3 + 14 + 60, 22), SliceColour(C.Slice, true)) << C.Slice;
    // Painting a selected tab has a side effect: it stores the button's caption, without the
    // accelerator mark, as the group caption. "&Files" becomes "Files". Painting an unselected tab
    // must not touch it.
    EXPECT_EQ(ControlServices.OutlookGroupCaption, C.Selected ? "Files" : "before");
  }
  FreeBmpFrame(Strip);
}

TEST_F(DrawTestBase, OutlookArrowsShowTheirPressedHalf) {
  TMemBitmap Up{}, Down{};
  // Each arrow picture holds two 15 x 15 halves, the normal one at x = 0 and the pressed one at x
  // = 15. COLORREF keeps red in the low byte, so 0x0000AA is a red and 0xAA0000 a blue.
  MakePlain(Up, 30, 15, [](int32_t X, int32_t) { return X < 15 ? 0x0000AA : 0x00AA00; });
  MakePlain(Down, 30, 15, [](int32_t X, int32_t) { return X < 15 ? 0xAA0000 : 0x00AAAA; });
  ControlServices.OutlookUpArrow = &Up;
  ControlServices.OutlookDownArrow = &Down;
  struct Case {
    bool IsUp;
    int32_t State;
    COLORREF Colour;
  } Cases[] = {
      {true, 0, 0x0000AA}, {true, 2, 0x00AA00}, {false, 1, 0xAA0000}, {false, 2, 0x00AAAA}};
  for (const Case& C : Cases) {
    auto B = Canvas(15, 15);
    if (C.IsUp)
      PaintOutlookUpArrow(nullptr, C.State, B->DC());
    else
      PaintOutlookDownArrow(nullptr, C.State, B->DC());
    EXPECT_EQ(CountNot(*B, C.Colour, RECT{0, 0, 15, 15}), 0) << C.IsUp << C.State;
  }
  FreeMemBitmap(Up);
  FreeMemBitmap(Down);
}

TEST_F(DrawTestBase, OutlookItemsAreaFramesTheGroupCaption) {
  auto* P = new TPanel(Form);
  P->SetParent(Form);
  P->SetBounds(0, 0, 200, 120);
  ControlServices.BackColor = 0xEEEEEE;
  ControlServices.OutlookGroupCaption = Str("Files");
  bool Framed = false;
  // Captures Framed by reference, so the loop below can switch the frame on and off without
  // setting the service again.
  ControlServices.OutlookFrameShown = [&] { return Framed; };
  Pump();
  for (bool F : {false, true}) {
    Framed = F;
    auto B = Canvas(200, 60);
    const TDcSnapshot Before(B->DC());
    PaintOutlookItemsArea(B->DC(), RECT{0, 0, 200, 60}, P);
    EXPECT_EQ(TDcSnapshot(B->DC()).Diff(Before), "");
    EXPECT_EQ(CountColour(*B, Magenta, RECT{0, 0, 200, 60}), 0) << "the background fills the area";
    EXPECT_GT(CountColour(*B, 0x000080, RECT{0, 0, 200, 60}), 0) << "the caption";
    // Compares "some grey was found" with F, so one line checks both that the frame appears when
    // asked for and that it is absent otherwise.
    EXPECT_EQ(CountColour(*B, 0x808080, RECT{0, 0, 200, 60}) > 0, F) << "the dotted frame";
  }
}

// ---- Main background and tiles ----

TEST_F(DrawTestBase, MainBackgroundAreasAndItsQuietCase) {
  auto* Main = new TPanel(Form);
  Main->SetParent(Form);
  Main->SetBounds(0, 0, 400, 260);
  // Without a bevel the panel adds no edge pixels of its own, which could be mistaken for the
  // lines and areas sampled below.
  Main->SetBevelOuter(bvNone);
  auto* Left = new TPanel(Main);
  Left->SetParent(Main);
  Left->SetBounds(0, 0, 100, 200);
  auto* Split = new TPanel(Main);
  Split->SetParent(Main);
  Split->SetBounds(150, 200, 100, 4);
  // The painter takes its geometry from these controls. The splitter's top at 200 is where the
  // lower grey line is expected and where the white area begins.
  ControlServices.PnlMain = Main;
  ControlServices.PnlLeft = Left;
  ControlServices.MainSplitterHor = Split;
  ControlServices.BackColor = 0x00C0FF;
  Pump();
  {
    auto B = Canvas(400, 260);
    const TDcSnapshot Before(B->DC());
    PaintMainBackground(B->DC(), RECT{0, 0, 400, 260}, Main);
    EXPECT_EQ(TDcSnapshot(B->DC()).Diff(Before), "");
    EXPECT_EQ(Px(*B, 200, 50), 0x00C0FF) << "above 114: the background colour";
    EXPECT_EQ(Px(*B, 200, 240), 0xFFFFFF) << "below the splitter: white";
    // Row 160 lies between the line at 116 and the splitter at 200. The test only asks for neither
    // background colour nor white there, so the exact shades of the gradient stay open.
    const COLORREF Mid = Px(*B, 300, 160);
    EXPECT_NE(Mid, 0x00C0FF);
    EXPECT_NE(Mid, 0xFFFFFF) << "between: the gradient";
    EXPECT_EQ(Px(*B, 50, 116), 0x808080) << "the grey line at 116";
    EXPECT_EQ(Px(*B, 50, 200), 0x808080) << "the grey line at the splitter";
  }
  // A rectangle that meets none of the areas (outside the main panel)
  // draws nothing and leaves the DC as it was.
  auto* Other = new TPanel(Form);
  Other->SetParent(Form);
  // Starts at 270 while the main panel ends at 260, so the two do not overlap and no area has
  // anything to paint.
  Other->SetBounds(0, 270, 400, 20);
  Pump();
  auto B = Canvas(400, 20);
  const TDcSnapshot Before(B->DC());
  PaintMainBackground(B->DC(), RECT{0, 0, 400, 20}, Other);
  EXPECT_EQ(TDcSnapshot(B->DC()).Diff(Before), "");
  EXPECT_EQ(CountNot(*B, Magenta, RECT{0, 0, 400, 20}), 0);
}

TEST_F(DrawTestBase, BackgroundBehindAControlWithoutItsOwnWindowClass) {
  // A splitter (no windowed control) shows the main background of the
  // area it covers in its parent.
  auto* Main = new TPanel(Form);
  Main->SetParent(Form);
  Main->SetBounds(0, 0, 400, 260);
  Main->SetBevelOuter(bvNone);
  auto* Split = new TPanel(Main);
  Split->SetParent(Main);
  Split->SetBounds(150, 200, 100, 4);
  ControlServices.PnlMain = Main;
  ControlServices.MainSplitterHor = Split;
  ControlServices.BackColor = 0x00C0FF;
  auto* S = new TSplitter(Main);
  S->SetParent(Main);
  // An aligned control is placed by its parent. The alignment is removed before SetBounds so that
  // the splitter stays at (30, 240), below the line at 200, where the background is white.
  S->SetAlign(alNone);
  S->SetBounds(30, 240, 100, 5);
  Pump();
  auto B = Canvas(100, 5);
  const TDcSnapshot Before(B->DC());
  // The canvas has its origin at the splitter's own corner. The painter therefore has to shift by
  // the splitter's position in its parent: row 0 of the canvas is row 240 of the main panel.
  PaintBackgroundBehind(B->DC(), RECT{0, 0, 100, 5}, S);
  EXPECT_EQ(TDcSnapshot(B->DC()).Diff(Before), "");
  EXPECT_EQ(CountNot(*B, 0xFFFFFF, RECT{0, 0, 100, 5}), 0) << "white: the area below the splitter";
  // PaintControlBackground does nothing for it.
  auto C = Canvas(100, 5);
  PaintControlBackground(C->DC(), S);
  EXPECT_EQ(CountNot(*C, Magenta, RECT{0, 0, 100, 5}), 0);
}

TEST_F(DrawTestBase, TileContinuesAcrossTwoChildWindows) {
  TMemBitmap Tile{};
  // X and Y below 16 give multiples of 16 up to 240, so no two tile pixels share a colour and a
  // shift by a single pixel is detected.
  auto TileColour = [](int32_t X, int32_t Y) { return RGB(X * 16, Y * 16, 77); };
  MakePlain(Tile, 16, 16, TileColour);
  ControlServices.BackgroundTile = &Tile;
  auto* A = new TPanel(Form);
  A->SetParent(Form);
  // The position is not a multiple of 16 in either direction, and neither is that of the second
  // panel. A painter that starts the tile at each panel's own corner would fail for both.
  A->SetBounds(13, 7, 50, 40);
  auto* Bp = new TPanel(Form);
  Bp->SetParent(Form);
  Bp->SetBounds(101, 45, 60, 30);
  Pump();
  for (TPanel* P : {A, Bp}) {
    POINT O{0, 0};
    // Turns the panel's client origin into form coordinates, since the tile pattern is anchored at
    // the form. With the origin at (13, 7), panel pixel (5, 10) is form pixel (18, 17) and must
    // show tile pixel (2, 1).
    MapWindowPoints(P->Handle(), Form->Handle(), &O, 1);
    auto B = Canvas(P->ClientWidth(), P->ClientHeight());
    const TDcSnapshot Before(B->DC());
    PaintWithHandler(B->DC(), P->ClientRect(), P);
    EXPECT_EQ(TDcSnapshot(B->DC()).Diff(Before), "");
    // Mismatches are counted and checked once, so a wrong offset gives one failure instead of
    // thousands.
    int32_t Wrong = 0;
    for (int32_t Y = 0; Y < P->ClientHeight(); ++Y)
      for (int32_t X = 0; X < P->ClientWidth(); ++X)
        if (Px(*B, X, Y) != TileColour((O.x + X) % 16, (O.y + Y) % 16)) ++Wrong;
    EXPECT_EQ(Wrong, 0);
  }
  // The clip rectangle limits the drawing.
  auto B = Canvas(A->ClientWidth(), A->ClientHeight());
  // Only the left 10 columns are inside the clip, so the columns from 10 on must keep the canvas
  // colour.
  PaintWithHandler(B->DC(), RECT{0, 0, 10, 10}, A);
  EXPECT_EQ(CountNot(*B, Magenta, RECT{10, 0, A->ClientWidth(), A->ClientHeight()}), 0);
  FreeMemBitmap(Tile);
}

// ---- Bar panels, note boxes, section titles ----

TEST_F(DrawTestBase, BarPanelToolAreaAndLowerStrip) {
  auto* P = new TPanel(Form);
  P->SetParent(Form);
  P->SetBounds(0, 0, 300, 40);
  // An empty caption keeps text out of the picture, because the checks below count exact numbers
  // of coloured pixels.
  P->SetCaption(Str());
  auto* Bar = new TToolBar(Form);
  Bar->SetParent(Form);
  Bar->SetBounds(0, 100, 300, 22);
  // Gives the tool bar a known number of buttons, from which its expected width of 3 * ButtonWidth
  // is derived below.
  for (int32_t I = 0; I < 3; ++I) {
    auto* Btn = new TToolButton(Bar);
    Btn->SetParent(Bar);
  }
  Pump();
  const COLORREF Red = 0x0000FF, Back = 0xEEEEEE;
  {
    // Without tool bars and with LowerColour none: only the line under R
    // (and the chosen edges) in the frame colour; no lower strip.
    auto B = Canvas(300, 40);
    const TDcSnapshot Before(B->DC());
    PaintBarPanel(P, B->DC(), nullptr, nullptr, 5, 0, Back, clNone, 0, 2, Red);
    EXPECT_EQ(TDcSnapshot(B->DC()).Diff(Before), "");
    // Together with the next check this also places the line: rows 0 to 38 are all background, so
    // the 300 red pixels fill row 39.
    EXPECT_EQ(CountColour(*B, Red, RECT{0, 0, 300, 40}), 300) << "one line";
    EXPECT_EQ(CountNot(*B, Back, RECT{0, 0, 300, 39}), 0);
  }
  {
    auto B = Canvas(300, 40);
    // The bar is passed this time, so the tool area ends where the buttons do. A lower colour with
    // a height of 4 fills rows 36 to 39, and the 2 that precedes the height asks for the top edge.
    PaintBarPanel(P, B->DC(), Bar, nullptr, 5, 0, Back, 0x00FF00, 2, 4, Red);
    const int32_t W = GetToolBarWidth(Bar);
    EXPECT_EQ(W, 3 * Bar->ButtonWidth);
    EXPECT_EQ(Px(*B, W, 30), Red) << "the tool area's right edge";
    EXPECT_EQ(CountColour(*B, 0x00FF00, RECT{0, 36, 300, 40}), 4 * 300) << "the lower strip";
    EXPECT_EQ(CountColour(*B, Red, RECT{0, 0, 300, 1}), 300) << "the top edge";
  }
}

TEST_F(DrawTestBase, NoteBoxAndSectionTitles) {
  auto B = Canvas(200, 60);
  const TDcSnapshot Before(B->DC());
  PaintNoteBox(B->DC(), RECT{0, 0, 200, 60}, Str("A note that wraps over more than one line here"));
  EXPECT_EQ(TDcSnapshot(B->DC()).Diff(Before), "");
  EXPECT_EQ(CountNot(*B, 0x000000, RECT{0, 0, 200, 1}), 0);
  // One pixel in from the bottom right corner, so the pale yellow fill must reach right up to the
  // border.
  EXPECT_EQ(Px(*B, 198, 58), 0xDEFFFF);
  EXPECT_GT(CountColour(*B, 0x000000, RECT{0, 1, 200, 60}), 20) << "the text";

  auto* P = new TPanel(Form);
  P->SetParent(Form);
  P->SetBounds(0, 0, 20, 280);
  P->SetColor(0xF0F0F0);
  auto* Types = new TPanel(Form);
  Types->SetParent(Form);
  // The top of this panel, y = 10, matters: it is where the title drawing may begin in the narrow
  // strip to its left.
  Types->SetBounds(20, 10, 100, 100);
  auto* Target = new TPanel(Form);
  Target->SetParent(Form);
  Target->SetBounds(20, 120, 100, 60);
  Pump();
  auto T = Canvas(20, 280);
  const TDcSnapshot BeforeT(T->DC());
  PaintSectionTitles(P, Types, Target, T->DC());
  EXPECT_EQ(TDcSnapshot(T->DC()).Diff(BeforeT), "");
  EXPECT_EQ(CountNot(*T, 0x000000, RECT{19, 0, 20, 10}), 0) << "the line at the right";
  EXPECT_GT(CountColour(*T, 0x008000, RECT{0, 10, 19, 280}), 0) << "the green title";
  // Rows 0 to 9 lie above the types panel, so a title that starts too high would leave green
  // pixels there.
  EXPECT_EQ(CountColour(*T, 0x008000, RECT{0, 0, 19, 10}), 0) << "not above the types tree";
}

// ---- Check glyphs, list items, file kinds ----

TEST_F(DrawTestBase, CheckGlyphNumbersAreOffsets) {
  TBmpFrame Glyphs{};
  auto Cell = [](int32_t N) { return RGB(N * 20, 100, 250 - N * 20); };
  // Twelve cells of 12 x 12, each in one flat colour, so a single pixel from the result tells
  // which cell was drawn.
  MakeStrip(Glyphs, 144, 12, [&](int32_t X, int32_t) { return Cell(X / 12); });
  ControlServices.CheckGlyphs = &Glyphs;
  struct Case {
    uint32_t Flags;
    // The number beside CheckGlyphFlag is a pixel offset into the strip, and On moves one cell
    // further. Offset 24 is cell 2, or cell 3 when on; 96 with On is cell 9. Without the flag
    // nothing is drawn, nor at 140, because 140 + 12 passes the strip's width of 144.
    bool On;
    COLORREF Expected;
  } Cases[] = {
      {CheckGlyphFlag | 24, false, Cell(2)},  {CheckGlyphFlag | 24, true, Cell(3)},
      {CheckGlyphFlag | 96, true, Cell(9)},   {24, true, Magenta},
      {CheckGlyphFlag | 140, false, Magenta}, // past the strip
  };
  for (const Case& C : Cases) {
    auto B = Canvas(20, 20);
    DrawCheckGlyph(B->DC(), RECT{0, 0, 20, 20}, 8, C.On, C.Flags);
    EXPECT_EQ(Px(*B, 10, 10), C.Expected) << C.Flags << " " << C.On;
    // A 12 x 12 glyph centred in 20 x 20 begins at (4, 4), so (2, 2) must be untouched.
    EXPECT_EQ(Px(*B, 2, 2), Magenta) << "12 x 12, centred";
  }
  FreeBmpFrame(Glyphs);
}

TEST_F(DrawTestBase, ListItemAreasSeparatorAndColours) {
  auto B = Canvas(200, 20);
  TListItemLayout L;
  L.SecondX = 120;
  TListItemColours C;
  C.SelBack = 0x800000;
  RECT TextRect;
  const TDcSnapshot Before(B->DC());
  // The character \x02 divides the first text from the second. In a C++ literal a hex escape takes
  // in all the hex digits that follow, so a second text that begins with a digit or a letter from
  // a to f would need the literal to be split after \x02.
  DrawListItemText(B->DC(), Str("Name\x02Second"), RECT{0, 0, 200, 20}, TextRect, L, true, 0, false,
                   C);
  EXPECT_EQ(TDcSnapshot(B->DC()).Diff(Before), "");
  EXPECT_EQ(Px(*B, 120, 5), 0xC0C0C0) << "the separator";
  EXPECT_EQ(Px(*B, 199, 19), 0x800000) << "selected background";
  // The first text's rectangle stops 2 pixels short of the separator at 120, and the second text
  // is looked for from 124 on.
  EXPECT_EQ(TextRect.right, 118);
  EXPECT_GT(CountColour(*B, 0xE0E0E0, RECT{124, 0, 200, 20}), 0) << "the second text";
  // With WholeRect the text rectangle runs to the full width of 200, although SecondX is still
  // set.
  L.WholeRect = true;
  DrawListItemText(B->DC(), Str("x"), RECT{0, 0, 200, 20}, TextRect, L, false, 0, false, C);
  EXPECT_EQ(TextRect.right, 200);
}

TEST_F(DrawTestBase, ListItemsFromTheControlWithTheLayoutItsTagPoints) {
  auto* Combo = new TComboBox(Form);
  Combo->SetParent(Form);
  Combo->Items().Add(Str("First\x02one"));
  // The item's object value marks it as disabled. GetListControlItem hands the same value back at
  // the end of the test.
  Combo->Items().Add(Str("Second\x02two"), 1); // a disabled item
  Pump();
  TListItemLayout Layout;
  Layout.SecondX = 80;
  // The control keeps only the address, so Layout has to stay alive for as long as items are drawn
  // through the tag.
  Combo->Tag = reinterpret_cast<intptr_t>(&Layout); // a pointer, at full width
  auto B = Canvas(200, 40);
  // Lets the combo box draw into the test bitmap. The handle is taken away again after the
  // drawing, because the DC belongs to B and not to the combo box's canvas.
  Combo->Canvas().Handle = B->DC();
  const TDcSnapshot Before(B->DC());
  DrawListItemTagged(Combo, 0, RECT{0, 0, 200, 20}, false, 0, false);
  DrawListItemTagged(Combo, 1, RECT{0, 20, 200, 40}, false, 0, false);
  DrawListItemPlain(Combo, 5, RECT{0, 0, 0, 0}, false); // no such item, no room: nothing
  EXPECT_EQ(TDcSnapshot(B->DC()).Diff(Before), "");
  Combo->Canvas().Handle = nullptr;
  EXPECT_EQ(Px(*B, 80, 10), 0xC0C0C0) << "the separator where the tag's layout says";
  EXPECT_GT(CountColour(*B, 0x000000, RECT{0, 0, 78, 20}), 0) << "an enabled item's text";
  EXPECT_EQ(CountColour(*B, 0x000000, RECT{0, 20, 200, 40}), 0) << "a disabled item has no black";
  EXPECT_GT(CountColour(*B, 0x808080, RECT{0, 20, 78, 40}), 0) << "but grey text";
  Str Text;
  intptr_t Object = 0;
  EXPECT_TRUE(GetListControlItem(Combo, 1, Text, Object));
  EXPECT_EQ(Object, 1);
  // The list holds items 0 and 1, so 2 is the first index past the end and must be reported as
  // missing.
  EXPECT_FALSE(GetListControlItem(Combo, 2, Text, Object));
}

TEST_F(DrawTestBase, FileKindGlyphByPriority) {
  TBmpFrame Strip{};
  MakeStrip(Strip, 256, 32, [](int32_t X, int32_t) { return RGB(X / 32 * 30, 10, 200); });
  ControlServices.FileKindStrip = &Strip;
  struct Case {
    uint32_t Kind;
    // X is the glyph's left edge in the strip, in steps of 32. When several bits are set the order
    // is file, resource, URL, condition: file with resource gives 128, resource with URL gives
    // 192. Kinds that match none of the bits fall back to 32.
    int32_t X;
  } Cases[] = {{iskFile | iskResource, 128},
               {iskResource | iskUrl, 192},
               {iskCabFile, 128},
               {iskUrl | iskCondVar, 160},
               {iskCondVar, 224},
               {iskDefault, 64},
               {0, 32},
               {1, 32}};
  for (const Case& C : Cases) {
    auto B = Canvas(100, 40);
    RECT R{0, 0, 100, 40};
    DrawFileKindIcon(B->DC(), R, Str(), C.Kind, 0xFFFFFF);
    // The glyph's colour comes from its place in the strip: X = 192 is cell 6, with 6 * 30 = 180
    // in the red byte.
    EXPECT_EQ(Px(*B, 18, 18), RGB(C.X / 32 * 30, 10, 200)) << C.Kind;
    // The painter moves the left edge past the icon, so the caller can go on drawing its text in
    // the same rectangle.
    EXPECT_EQ(R.left, 40);
    EXPECT_EQ(Px(*B, 80, 20), 0xFFFFFF) << "the rest in the colour";
  }
  FreeBmpFrame(Strip);
}

// ---- Swatch and gradient ----

TEST_F(DrawTestBase, ColorSwatchSolidOrHatched) {
  auto* S = new TPanel(Form);
  S->SetParent(Form);
  S->SetBounds(10, 10, 14, 14);
  S->SetBevelOuter(bvNone);
  Pump();
  ShowColorSwatch(S, 0x0000FF);
  Pump();
  auto B = Canvas(14, 14);
  // Asks the panel to paint its client area into the test bitmap, so the result does not depend on
  // what is visible on the screen.
  SendMessageA(S->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(B->DC()), PRF_CLIENT);
  EXPECT_EQ(Px(*B, 0, 0), 0x000000);
  EXPECT_EQ(Px(*B, 7, 7), 0x0000FF);
  // With clNone the swatch has no colour to show, so the border turns from black to grey and the
  // inside becomes a grey and white hatch.
  ShowColorSwatch(S, clNone);
  Pump();
  auto N = Canvas(14, 14);
  SendMessageA(S->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(N->DC()), PRF_CLIENT);
  EXPECT_EQ(Px(*N, 0, 0), 0x808080);
  EXPECT_GT(CountColour(*N, 0xFFFFFF, RECT{1, 1, 13, 13}), 0);
  EXPECT_GT(CountColour(*N, 0x808080, RECT{1, 1, 13, 13}), 0) << "the hatch";
}

TEST_F(DrawTestBase, GradientSpecFrameFillAndDirection) {
  TMemBitmap Pattern{};
  // A checkerboard of two colours that appear nowhere else here, so finding either one proves that
  // the pattern was drawn.
  MakePlain(Pattern, 8, 8, [](int32_t X, int32_t Y) { return (X + Y) % 2 ? 0x123456 : 0x654321; });
  ControlServices.TransparencyPattern = &Pattern;
  {
    TGradientSpec S; // no colour
    auto B = Canvas(40, 30);
    DrawGradientSpec(B->DC(), RECT{0, 0, 40, 30}, S);
    EXPECT_EQ(Px(*B, 0, 0), 0x000000);
    // The inside is 38 x 28 = 1064 pixels and about half of them should have this colour, so 100
    // is a loose lower limit.
    EXPECT_GT(CountColour(*B, 0x123456, RECT{1, 1, 39, 29}), 100);
  }
  struct Case {
    // Dir 1 runs from left to right and 0 from top to bottom. The sample points lie just inside
    // the frame at the start and the end of that direction.
    int32_t Dir;
    POINT First, Last;
  } Cases[] = {{1, {2, 15}, {37, 15}}, {0, {20, 2}, {20, 27}}};
  for (const Case& C : Cases) {
    TGradientSpec S;
    S.C1 = 0x0000FF;
    S.C2 = 0xFF0000;
    S.Dir = C.Dir;
    auto B = Canvas(40, 30);
    DrawGradientSpec(B->DC(), RECT{0, 0, 40, 30}, S);
    EXPECT_EQ(Px(*B, 0, 0), 0x808080) << "grey frame with a colour";
    const COLORREF A = Px(*B, C.First.x, C.First.y), Z = Px(*B, C.Last.x, C.Last.y);
    // The samples are a little way into the gradient, so the pure colour cannot be expected. Two
    // pixels of 40 make a change of about 13 out of 255 and two of 30 about 17; the limits 0xE0
    // and 0x20 leave room for some 31.
    EXPECT_GT(GetRValue(A), 0xE0) << C.Dir;
    EXPECT_LT(GetBValue(A), 0x20) << C.Dir;
    EXPECT_GT(GetBValue(Z), 0xE0) << C.Dir;
    EXPECT_LT(GetRValue(Z), 0x20) << C.Dir;
  }
  TGradientSpec S;
  S.C1 = 0x0000FF;
  S.C2 = 0xFF0000;
  // C3 is the colour in the middle, not the last one: the gradient goes from C1 over C3 to C2.
  // That is why green is expected at x = 21 of 42.
  S.C3 = 0x00FF00;
  S.ThreeColour = 1;
  auto B = Canvas(42, 10);
  DrawGradientSpec(B->DC(), RECT{0, 0, 42, 10}, S);
  EXPECT_GE((Px(*B, 21, 5) >> 8) & 0xFF, 0xE0u) << "the middle colour at 50 percent";
  FreeMemBitmap(Pattern);
}

// ---- Images ----

namespace {

// Builds a Windows path from the Unix source path: under Wine drive Z: is the Unix root.
// ZUD_SOURCE_DIR has to be absolute, as it follows the colon directly. "/src" with "a.bmp" becomes
// "Z:\src\lib\gfx\testdata\a.bmp".
std::string Fixture(const char* Name) {
  std::string P = std::string("Z:") + ZUD_SOURCE_DIR + "/lib/gfx/testdata/" + Name;
  for (char& C : P)
    if (C == '/') C = '\\';
  return P;
}

// Reads a test picture and decodes it, with Kind taken from the file's bytes and not from its
// name. Returns null and leaves Kind alone when the file cannot be read or gives no data. The
// caller owns the image and releases it with FreeImageCell.
TBmpImage* LoadFixture(const char* Name, int32_t& Kind) {
  void* Data = nullptr;
  int32_t Size = 0;
  if (!ReadWholeFile(Str(Fixture(Name).c_str()), Data, Size, fmReadShared) || !Data) return nullptr;
  Kind = DetectImageType(Data, Size);
  TBmpImage* I = nullptr;
  LoadImageCell(Data, Size, I);
  // The image goes on being used after this, so decoding must not leave it pointing into the file
  // buffer.
  MemFree(Data);
  return I;
}

} // namespace

TEST_F(DrawTestBase, DescribeImageTable) {
  int32_t GifKind = 0, BmpKind = 0;
  TBmpImage* Gif = LoadFixture("img_anim.gif", GifKind);
  TBmpImage* Bmp = LoadFixture("img_b8.bmp", BmpKind);
  ASSERT_TRUE(Gif && Bmp);
  const int32_t GifFrames = BmpImageFrameCount(Gif);
  ASSERT_GE(GifFrames, 2);
  // The fields are type, width, height, colours, size and transparent colour. Bars between them
  // let the checks below cut out the last field without knowing the size.
  const Str F("%s|%d|%d|%s|%s|%s");
  struct Case {
    TBmpImage* Image;
    int32_t Kind;
    uint32_t Mask;
    // The GIF's text ends after the height, so its colour field is not compared either; its frame
    // count is taken from the image itself.
    std::string Expected; // the text without its size field
  } Cases[] = {
      {Gif, GifKind, clNone, "GIF [" + std::to_string(GifFrames) + "]|20|12|"},
      {Bmp, BmpKind, clNone, "BMP|13|7|256|"},
      {Bmp, BmpKind, MakePixelRef(13, 0), "BMP|13|7|256|"}, // outside the frame
      {Bmp, BmpKind, MakePixelRef(-1, 2), "BMP|13|7|256|"},
  };
  for (const Case& C : Cases) {
    Str T;
    DescribeImage(C.Image, C.Mask, C.Kind, T, F);
    const std::string S(T.View());
    EXPECT_EQ(S.substr(0, C.Expected.size()), C.Expected) << S;
    EXPECT_EQ(S.substr(S.rfind('|') + 1), "None") << S;
  }
  // A pixel inside gives its colour.
  Str T;
  DescribeImage(Bmp, MakePixelRef(0, 0), BmpKind, T, F);
  const std::string S(T.View());
  // The colour is written as a '$' and six more characters, 7 in all.
  EXPECT_EQ(S.substr(S.rfind('|') + 1).size(), 7u) << S;
  EXPECT_EQ(S[S.rfind('|') + 1], '$') << S;
  // Nothing to describe.
  TBmpImage* Empty = CreateBmpImage(nullptr, nullptr);
  // For an image without content DescribeImage gives an empty text, while DescribeImageDefault
  // gives "None". Callers can tell the two apart, so both results are fixed here.
  DescribeImage(Empty, clNone, 2, T, F);
  EXPECT_TRUE(T.Empty());
  DescribeImageDefault(Empty, clNone, 2, T);
  EXPECT_EQ(T, "None");
  DescribeImageDefault(Bmp, clNone, BmpKind, T);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // text begins with these lines. What follows "Size: " is left open.
  EXPECT_EQ(
      std::string(T.View()).rfind("Type: BMP\r\nDimension: 13 x 7\r\nColors: 256\r\nSize: ", 0),
      0u);
  FreeImageCell(Gif);
  FreeImageCell(Bmp);
  FreeImageCell(Empty);
  // FreeImageCell also clears the caller's pointer, so a cell that was freed reads as empty.
  EXPECT_EQ(Empty, nullptr);
}

TEST_F(DrawTestBase, ImageFittedShrinksCentresOrDrawsNothing) {
  int32_t Kind = 0;
  TBmpImage* Bmp = LoadFixture("img_b24.bmp", Kind); // 13 x 7
  TBmpImage* Gif = LoadFixture("img_anim.gif", Kind);
  TBmpImage* Empty = CreateBmpImage(nullptr, nullptr);
  ASSERT_TRUE(Bmp && Gif && Empty);
  {
    auto B = Canvas(40, 40);
    EXPECT_EQ(DrawImageFitted(B->DC(), RECT{0, 0, 40, 40}, Bmp), 0u);
    // Own size, centred in the cell less its 1-pixel margin: (13, 16).
    const RECT Box{13, 16, 26, 23};
    // Equal counts for the canvas and the box mean that no pixel outside the box was changed.
    EXPECT_EQ(CountNot(*B, Magenta, RECT{0, 0, 40, 40}), CountNot(*B, Magenta, Box));
    EXPECT_GT(CountNot(*B, Magenta, Box), 13 * 7 / 2);
  }
  {
    auto B = Canvas(10, 10);
    // The margin leaves 8 x 8, too narrow for a width of 13, so the image is reduced and the
    // result says so.
    EXPECT_EQ(DrawImageFitted(B->DC(), RECT{0, 0, 10, 10}, Bmp), difShrunk);
    EXPECT_EQ(CountNot(*B, Magenta, RECT{0, 0, 10, 1}), 0) << "the 1-pixel margin";
    EXPECT_GT(CountNot(*B, Magenta, RECT{1, 1, 9, 9}), 0);
  }
  {
    auto B = Canvas(40, 40);
    // At 20 x 12 the GIF fits the cell without shrinking. The flag alone reports that it has more
    // than one frame.
    EXPECT_EQ(DrawImageFitted(B->DC(), RECT{0, 0, 40, 40}, Gif), difFrames);
  }
  auto B = Canvas(40, 40);
  const TDcSnapshot Before(B->DC());
  EXPECT_EQ(DrawImageFitted(B->DC(), RECT{0, 0, 40, 40}, Empty), 0u);
  EXPECT_EQ(DrawImageFitted(B->DC(), RECT{0, 0, 40, 40}, nullptr), 0u);
  // The margin takes a pixel from each side, which leaves 0 x 0 of a 2 x 2 cell.
  EXPECT_EQ(DrawImageFitted(B->DC(), RECT{0, 0, 2, 2}, Bmp), 0u) << "no room inside the cell";
  // The project images' cell painter: the row's image, here one without size.
  ControlServices.GetImageDIB = [&](TMainStream_Info*, int32_t Row) {
    return Row == 1 ? Empty : Row == 3 ? Bmp : nullptr;
  };
  EXPECT_EQ(DrawImageCell(nullptr, B->DC(), RECT{0, 0, 40, 40}, 1), 0u);
  EXPECT_EQ(DrawImageCell(nullptr, B->DC(), RECT{0, 0, 40, 40}, 2), 0u);
  EXPECT_EQ(TDcSnapshot(B->DC()).Diff(Before), "");
  // Covers all the calls on B at once: the empty and the null image, the cell that is too small,
  // and rows 1 and 2. None of them may draw.
  EXPECT_EQ(CountNot(*B, Magenta, RECT{0, 0, 40, 40}), 0);
  auto C = Canvas(40, 40);
  DrawImageCell(nullptr, C->DC(), RECT{0, 0, 40, 40}, 3);
  EXPECT_GT(CountNot(*C, Magenta, RECT{0, 0, 40, 40}), 13 * 7 / 2) << "a row's own image";
  FreeImageCell(Bmp);
  FreeImageCell(Gif);
  FreeImageCell(Empty);
}

TEST(IconCells, ClearResetsByTypeAndLoadTakesTheFirstPicture) {
  TBmpFrame F{};
  F.Name = Str("a name kept elsewhere");
  F.X = 5;
  F.Delay = 100;
  F.TransparentColour = 0x123456;
  // The cell holds a managed string beside plain numbers, so it has to be reset field by field
  // according to type. The transparent colour goes back to clNone rather than to 0, which would
  // mean black.
  ClearIconCell(F);
  EXPECT_TRUE(F.Name.Empty());
  EXPECT_EQ(F.X, 0);
  EXPECT_EQ(F.Delay, 0);
  EXPECT_EQ(F.TransparentColour, clNone);
  EXPECT_EQ(F.Colour.DC, nullptr);

  ASSERT_TRUE(LoadIconCell(F, Str(Fixture("img_multi.ico").c_str())));
  EXPECT_NE(F.Colour.DC, nullptr);
  // Loading into a cell that already holds a picture must not leave the old one behind when the
  // new file is missing. The call reports failure and the cell ends up empty.
  EXPECT_FALSE(LoadIconCell(F, Str("Z:\\no\\such\\file.ico")));
  EXPECT_EQ(F.Colour.DC, nullptr) << "the old picture was freed first";
  FreeIconCell(F);

  TRangeSet Set;
  NewRangeSet(Set);
  // The variable itself must still be usable after the release and read as an empty set.
  FreeRangeSetCell(Set);
  EXPECT_TRUE(Set.Empty());
}

// ---- The builder's pictures ----

TEST(BuilderPictures, ResourcesHaveTheGeometryThePaintersUse) {
  InitTests();
  ControlServicesTest::ResetWithStandIns();
  // The one call that binds the window layer binds the pictures too.
  BindProjectHosts();
  const TBuilderPictures& P = BuilderPictures();
  struct Case {
    const char* Name;
    const TMemBitmap& Bitmap;
    int32_t W, H;
    bool Masked;
  } Cases[] = {
      {"bands", P.Bands.Colour, 75 * 15, 60, true},
      {"check", P.Check.Colour, 264, 12, true},
      {"checkay", P.CheckAy.Colour, 264, 12, true},
      {"linked", P.Linked.Colour, 264, 12, true},
      {"file kinds", P.FileKinds.Colour, 256, 32, false},
      {"outlook", P.OutlookTab.Colour, 116, 23, true},
      {"tab icon", P.TabIcon.Colour, 16, 16, true},
      {"pattern", P.Transparent, 16, 16, false},
      {"tile", P.Tile, 64, 64, false},
      {"up", P.UpArrow, 30, 15, false},
      {"down", P.DownArrow, 30, 15, false},
  };
  for (const Case& C : Cases) {
    // Stops the test at a missing picture, whose width and height would mean nothing.
    ASSERT_NE(C.Bitmap.DC, nullptr) << C.Name;
    EXPECT_EQ(C.Bitmap.Info.bmWidth, C.W) << C.Name;
    EXPECT_EQ(C.Bitmap.Info.bmHeight, C.H) << C.Name;
  }
  EXPECT_NE(P.Bands.Mask.DC, nullptr);
  EXPECT_NE(P.OutlookTab.Mask.DC, nullptr);
  // Compares addresses, not contents: the painters must use the builder's own pictures and not
  // copies of them.
  EXPECT_EQ(ControlServices.BandStrip, &P.Bands);
  EXPECT_EQ(ControlServices.BackgroundTile, &P.Tile);
  // The bound band routine draws the real strip: its level 39 middle is
  // neither the fill nor the key colour.
  auto B = Canvas(60, 20);
  // Goes through the service and not the function directly, so the binding is tested too. No fill
  // is given, which leaves the canvas colour visible wherever the strip is transparent.
  ControlServices.DrawListHeaderBand(B->DC(), 39, clNone, RECT{0, 0, 60, 20});
  EXPECT_NE(Px(*B, 30, 10), Magenta);
  EXPECT_EQ(Px(*B, 0, 0), Magenta) << "the rounded corner is transparent";
  // There is no fixture here to clean up, so the test itself takes back what was bound; otherwise
  // later tests would start with these hosts.
  ControlServicesTest::ResetWithStandIns();
  ResetProjectHost();
  ResetImportExportHost();
}

// ---- Tab control ----

// ---- Every painter, every path: the DC as it was ----

TEST_F(DrawTestBase, EveryPainterLeavesTheDcAsItFoundItOnEveryPath) {
  // Pictures from synthetic strips, or none at all.
  TBmpFrame Outlook{};
  MakeStrip(Outlook, 116, 23, [](int32_t X, int32_t) { return RGB(X, 40, 90); });
  TMemBitmap Tile{}, Arrow{};
  MakePlain(Tile, 16, 16, [](int32_t X, int32_t Y) { return RGB(X * 8, Y * 8, 5); });
  MakePlain(Arrow, 30, 15, [](int32_t X, int32_t) { return RGB(X * 4, 0, 0); });
  auto* Main = new TPanel(Form);
  Main->SetParent(Form);
  Main->SetBounds(0, 0, 300, 200);
  auto* Btn = new TSpeedButton(Main);
  Btn->SetParent(Main);
  Btn->SetBounds(5, 5, 100, 26);
  Btn->SetCaption(Str("&Files"));
  // Stands in for Main in the runs without room. Painters that take their area from a control then
  // get a width and height of 0.
  auto* Empty = new TPanel(Main); // no room at all
  Empty->SetParent(Main);
  Empty->SetBounds(0, 0, 0, 0);
  Empty->SetCaption(Str("#"));
  Main->SetCaption(Str("#"));
  Pump();
  // Switches all the strips and tiles on or off together, so each painter also runs through the
  // branches it takes when a picture is missing.
  auto WithPictures = [&](bool On) {
    ControlServices.BandStrip = On ? &Band : nullptr;
    ControlServices.OutlookTabStrip = On ? &Outlook : nullptr;
    ControlServices.BackgroundTile = On ? &Tile : nullptr;
    ControlServices.OutlookUpArrow = On ? &Arrow : nullptr;
    ControlServices.OutlookDownArrow = On ? &Arrow : nullptr;
    ControlServices.PnlMain = Main;
  };
  TStatusBarItemsInfo Info;
  Info.CountText = Str("12 items");
  // None has equal left and right edges but a height of 30, so it is empty in one direction only.
  const RECT Full{0, 0, 300, 200}, None{10, 10, 10, 40};
  struct Case {
    const char* Name;
    std::function<void(HDC, bool NoRoom)> Paint;
  } Cases[] = {
      {"status bar", [&](HDC DC, bool N) { DrawStatusBarItems(N ? Empty : Main, DC, Info); }},
      {"charset caption", [&](HDC DC, bool N) { PaintCharsetCaption(N ? Empty : Main, DC); }},
      {"bar panel",
       [&](HDC DC, bool N) {
         PaintBarPanel(N ? Empty : Main, DC, nullptr, nullptr, 5, 0, 0xEEEEEE, 0x00FF00, 15, 3,
                       0x0000FF);
       }},
      {"section titles",
       [&](HDC DC, bool N) { PaintSectionTitles(N ? Empty : Main, Btn, nullptr, DC); }},
      {"main background", [&](HDC DC, bool N) { PaintMainBackground(DC, N ? None : Full, Main); }},
      {"background behind",
       [&](HDC DC, bool N) { PaintBackgroundBehind(DC, N ? None : Full, Btn); }},
      {"control background", [&](HDC DC, bool N) { PaintControlBackground(DC, N ? Empty : Main); }},
      {"outlook background",
       [&](HDC DC, bool N) { PaintOutlookBackground(DC, N ? None : Full, Main); }},
      {"outlook items area",
       [&](HDC DC, bool N) { PaintOutlookItemsArea(DC, N ? None : Full, Main); }},
      {"outlook tab",
       [&](HDC DC, bool N) { PaintOutlookTab(N ? static_cast<TControl*>(Empty) : Btn, 2, DC); }},
      {"up arrow", [&](HDC DC, bool) { PaintOutlookUpArrow(Btn, 2, DC); }},
      {"down arrow", [&](HDC DC, bool) { PaintOutlookDownArrow(Btn, 0, DC); }},
      {"note box", [&](HDC DC, bool N) { PaintNoteBox(DC, N ? None : Full, Str("A note")); }},
      {"tiled background",
       [&](HDC DC, bool N) { PaintTiledWindowBackground(DC, Tile, N ? None : Full, Main); }},
      {"with handler", [&](HDC DC, bool N) { PaintWithHandler(DC, N ? None : Full, Main); }},
      {"header band",
       [&](HDC DC, bool N) {
         DrawListHeaderBand(DC, 3, 0x00FF00, N ? None : RECT{0, 0, 80, 20});
       }},
      {"three-slice band",
       [&](HDC DC, bool N) { DrawThreeSliceBand(DC, Band, 15, 0, 7, N ? 0 : 20, Full); }},
  };
  // A DC in a state of its own: its own font, colours, mode, origin and
  // clip, so that a painter that sets any of them and forgets shows.
  HFONT Font = CreateFontA(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma");
  // The 17 painters run in four combinations each, 68 runs in all, on a new canvas each time so
  // that one painter's leftovers cannot reach the next.
  for (const Case& C : Cases)
    for (bool Pictures : {true, false})
      for (bool NoRoom : {false, true}) {
        WithPictures(Pictures);
        auto B = Canvas(300, 200);
        HDC DC = B->DC();
        HGDIOBJ OldFont = SelectObject(DC, Font);
        SetTextColor(DC, 0x123456);
        SetBkColor(DC, 0x654321);
        SetBkMode(DC, OPAQUE);
        SetROP2(DC, R2_NOTXORPEN);
        // An origin other than (0, 0) catches a painter that moves the origin and then sets it
        // back to zero instead of to the value it found.
        SetWindowOrgEx(DC, 3, 4, nullptr);
        IntersectClipRect(DC, 0, 0, 290, 190);
        // Must come after the settings above, since these unusual values are the state the painter
        // has to give back.
        const TDcSnapshot Before(DC);
        C.Paint(DC, NoRoom);
        EXPECT_EQ(TDcSnapshot(DC).Diff(Before), "")
            << C.Name << (Pictures ? ", pictures" : ", no pictures") << (NoRoom ? ", no room" : "");
        // The font has to be out of the DC before it is deleted after the loops; GDI does not
        // delete a font that is still selected.
        SelectObject(DC, OldFont);
      }
  DeleteObject(Font);
  FreeBmpFrame(Outlook);
  FreeMemBitmap(Tile);
  FreeMemBitmap(Arrow);
}

// ---- Text effects ----

TEST_F(DrawTestBase, TextOutlineShadowAndTwoColours) {
  const COLORREF Ink = 0x000080, Effect = 0x00C000;
  const RECT Area{20, 10, 180, 50};
  const Str Text("Outlook");
  RECT Plain{};
  {
    auto B = Canvas(200, 60);
    // Draws the text without any effect to learn its bounds. Every expected rectangle below is
    // derived from this one, so the test does not depend on the font's measurements.
    DrawTextRect(B->DC(), Text, Area, Plain, 0);
  }
  ASSERT_GT(Plain.right, Plain.left);
  struct Case {
    const char* Name;
    std::function<void(HDC, RECT&)> Draw;
    // Outline 2 moves each of the four sides out by 2. Shadow 3 moves only right and bottom by 3
    // and keeps left and top. With 0 the bounds equal the plain text's and the effect colour must
    // not appear at all.
    int32_t Grow; // how far the bounds reach past the plain text's
    bool Shadow;  // the effect only right and below (else on every side)
  } Cases[] = {
      {"outline 2",
       [&](HDC DC, RECT& B) { DrawTextOutlined(DC, Text, Area, B, Effect, Ink, 0, 2); }, 2, false},
      {"outline 0: none",
       [&](HDC DC, RECT& B) { DrawTextOutlined(DC, Text, Area, B, Effect, Ink, 0, 0); }, 0, false},
      {"shadow 3", [&](HDC DC, RECT& B) { DrawTextShadowed(DC, Text, Area, B, Effect, Ink, 0, 3); },
       3, true},
      {"shadow 0: none",
       [&](HDC DC, RECT& B) { DrawTextShadowed(DC, Text, Area, B, Effect, Ink, 0, 0); }, 0, true},
      {"two colours (2, 2)",
       [&](HDC DC, RECT& B) {
         // This function reports its bounds inside TTextOutInfo, so they are copied out to let all
         // the cases share the checks below.
         TTextOutInfo Info;
         DrawTextTwoColors(DC, Area, 0, Text, Info, Effect, Ink, 2, 2);
         B = Info.Bounds;
       },
       2, true},
  };
  for (const Case& C : Cases) {
    auto B = Canvas(200, 60);
    const TDcSnapshot Before(B->DC());
    RECT Bounds{};
    C.Draw(B->DC(), Bounds);
    EXPECT_EQ(TDcSnapshot(B->DC()).Diff(Before), "") << C.Name;
    EXPECT_GT(CountColour(*B, Ink, RECT{0, 0, 200, 60}), 0) << C.Name;
    // The amount of effect colour is not fixed, only whether there is some, because the text
    // itself is drawn over part of it.
    const int32_t Effects = CountColour(*B, Effect, RECT{0, 0, 200, 60});
    EXPECT_EQ(Effects > 0, C.Grow > 0) << C.Name;
    EXPECT_EQ(Bounds.right, Plain.right + C.Grow) << C.Name;
    EXPECT_EQ(Bounds.bottom, Plain.bottom + C.Grow) << C.Name;
    EXPECT_EQ(Bounds.left, Plain.left - (C.Shadow ? 0 : C.Grow)) << C.Name;
    EXPECT_EQ(Bounds.top, Plain.top - (C.Shadow ? 0 : C.Grow)) << C.Name;
    // Nothing outside the bounds.
    EXPECT_EQ(CountNot(*B, Magenta, RECT{0, 0, 200, Bounds.top}), 0) << C.Name;
    // Together with the bounds check this shows that the reported rectangle is true to what was
    // drawn: a shadow reaching past Bounds.right would leave changed pixels here.
    EXPECT_EQ(CountNot(*B, Magenta, RECT{Bounds.right, 0, 200, 60}), 0) << C.Name;
  }
}
