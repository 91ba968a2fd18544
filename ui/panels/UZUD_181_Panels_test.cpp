// The tab painter on a memory bitmap and the window-size dialog driven in
// its modal loop.
#include <gtest/gtest.h>

#include "ui/controls/UZUD_181_ControlServicesTestSupport.h"
#include "ui/panels/UZUD_181_TabPaint.h"
#include "ui/panels/UZUD_181_WindowSize.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

class PanelsTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    ControlServicesTest::ResetWithStandIns();
    // Installed after the reset, so that the reset cannot replace what it sets up.
    InstallTabPainter();
  }
  void TearDown() override {
    // Handles messages still queued while the services the test ran with are in place.
    Pump();
    ControlServicesTest::ResetWithStandIns();
  }
  // A shown form filled by a tab control of these tabs, the second chosen,
  // in the colours the panels use.
  TPropTabControl* ShowTabs(std::initializer_list<const char*> Names) {
    Form = new TForm(Application);
    Form->SetBounds(80, 80, 400, 200);
    auto* Tab = new TPropTabControl(Form);
    Tab->SetAlign(alClient);
    Tab->SetColor(clWhite);
    // Unselected tabs are expected in this band style; the painter test compares them with
    // BandColour(5).
    Tab->ColorScheme = 5;
    for (const char* N : Names) Tab->Tabs().Add(N);
    Tab->SetTabHeight(23);
    Tab->SetTabIndex(1);
    Form->Show();
    Pump();
    return Tab;
  }
  TWatchdog Dog;
  TForm* Form = nullptr;
};

// Draws the band through the same service on a tiny bitmap and reads a pixel inside its edge, so
// the tests compare styles without fixing their colours.
COLORREF BandColour(int32_t Style) {
  TBitmap B(4, 4);
  ControlServices.DrawListHeaderBand(B.DC(), Style, clNone, RECT{0, 0, 4, 4});
  return B.Canvas().Pixel(1, 1);
}

} // namespace

TEST_F(PanelsTest, TabPainterStylesTheSelectedTab) {
  auto* Tab = ShowTabs({"General", "Details.", "Notes"});
  const RECT R0 = Tab->TabRect(0), R1 = Tab->TabRect(1);
  ASSERT_GT(R1.right, R1.left);
  TBitmap B(Tab->Width(), Tab->Height());
  PaintPropTabControl(Tab, B.DC());
  // Near the tabs' right ends, away from their captions.
  EXPECT_EQ(B.Canvas().Pixel(R1.right - 3, R1.top + 2), BandColour(74)) << "selected";
  EXPECT_EQ(B.Canvas().Pixel(R0.right - 3, R0.top + 2), BandColour(5)) << "not selected";
  // If both styles had one colour, the two checks above would pass even with the selected tab
  // painted like the others.
  EXPECT_NE(BandColour(74), BandColour(5));
  // The page below the strip keeps the background colour.
  EXPECT_EQ(B.Canvas().Pixel(20, Tab->Height() - 5), 0xFFFFFFu);
  EXPECT_EQ(B.Canvas().Pixel(Tab->Width() - 5, R1.bottom - 1), 0u) << "closing black line";

  // A strip of height 1 draws nothing at all.
  Tab->SetTabHeight(1);
  TBitmap Empty(Tab->Width(), Tab->Height());
  // Magenta serves as a marker: a sampled pixel that still has it afterwards was not painted over.
  HBRUSH M = CreateSolidBrush(0xFF00FF);
  RECT All{0, 0, Empty.Width(), Empty.Height()};
  FillRect(Empty.DC(), &All, M);
  DeleteObject(M);
  PaintPropTabControl(Tab, Empty.DC());
  EXPECT_EQ(Empty.Canvas().Pixel(5, 5), 0xFF00FFu);
  EXPECT_EQ(Empty.Canvas().Pixel(Empty.Width() - 2, Empty.Height() - 2), 0xFF00FFu);
  Tab->SetTabHeight(23);
  EXPECT_TRUE(Screenshot(Form, "panels_tabs"));
  FreeComponent(Form);
}

namespace {

// Counts exact matches only, so blended pixels at the edges of smoothed text are left out. The
// right and bottom edges are exclusive, as in GDI, and a rectangle starting left of the bitmap is
// cut at column 0.
int32_t CountIn(TBitmap& B, COLORREF C, const RECT& R) {
  int32_t N = 0;
  for (int32_t Y = R.top; Y < R.bottom; ++Y)
    for (int32_t X = std::max<LONG>(R.left, 0); X < R.right; ++X)
      if (B.Canvas().Pixel(X, Y) == C) ++N;
  return N;
}

// Pixels that differ between two paintings inside R.
int32_t Differences(TBitmap& A, TBitmap& B, const RECT& R) {
  int32_t N = 0;
  for (int32_t Y = R.top; Y < R.bottom; ++Y)
    for (int32_t X = R.left; X < R.right; ++X)
      if (A.Canvas().Pixel(X, Y) != B.Canvas().Pixel(X, Y)) ++N;
  return N;
}

} // namespace

TEST_F(PanelsTest, TabPainterCaptionColoursFocusAndScrolledTabs) {
  auto* Tab = ShowTabs({"First tab", "Second tab", "Third tab"});
  // Captures by reference, so after Tab is pointed at the second form's control the same lambda
  // paints that one, at its size.
  auto Paint = [&] {
    auto B = std::make_unique<TBitmap>(Tab->Width(), Tab->Height());
    PaintPropTabControl(Tab, B->DC());
    return B;
  };
  // Maroon captions on the selected tab only, white on the others.
  const RECT R0 = Tab->TabRect(0), R1 = Tab->TabRect(1);
  Form->SetFocus(); // the form's window, not the strip
  Pump();
  ASSERT_FALSE(Tab->Focused());
  auto Plain = Paint();
  // A COLORREF holds blue, green, red from the high byte down, so 0x000080 is half-bright red, the
  // maroon.
  EXPECT_GT(CountIn(*Plain, 0x000080, R1), 0);
  EXPECT_EQ(CountIn(*Plain, 0x000080, R0), 0);
  // The tab control's background is white too; the inset keeps the tab's borders out of the count.
  EXPECT_GT(CountIn(*Plain, 0xFFFFFF, RECT{R0.left + 4, R0.top + 2, R0.right - 4, R0.bottom - 2}),
            0);
  // The focus rectangle: on the selected tab, only while focused.
  Tab->SetFocus();
  Pump();
  ASSERT_TRUE(Tab->Focused());
  auto Focused = Paint();
  EXPECT_GT(Differences(*Plain, *Focused, R1), 0);
  EXPECT_EQ(Differences(*Plain, *Focused, R0), 0);
  FreeComponent(Form);

  // Tabs scrolled out to the left are skipped; the first one drawn starts
  // two pixels in.
  Form = new TForm(Application);
  // Too narrow for twelve tabs, so the strip has to scroll.
  Form->SetBounds(80, 80, 160, 120);
  Tab = new TPropTabControl(Form);
  Tab->SetAlign(alClient);
  Tab->SetColor(clWhite);
  for (int32_t I = 0; I < 12; ++I) Tab->Tabs().Add(Str(("Page " + std::to_string(I)).c_str()));
  Tab->SetTabHeight(23);
  Form->Show();
  Pump();
  // Kept from before the scroll: the last tab lies further left afterwards only if the strip
  // really moved.
  const LONG LastLeft = Tab->TabRect(11).left;
  // The strip's own scroll arrows send this.
  SendMessageA(Tab->Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3), 0);
  Pump();
  if (Tab->TabRect(11).left >= LastLeft) GTEST_SKIP() << "the tab strip did not scroll";
  int32_t First = -1;
  // Stops at the first tab whose left edge is inside the strip. A result of 0 would mean that
  // nothing was scrolled out, and -1 that no tab qualifies.
  for (int32_t I = 0; I < 12 && First < 0; ++I)
    if (Tab->TabRect(I).left >= 0) First = I;
  ASSERT_GT(First, 0) << "a tab scrolled out to the left has a negative left edge";
  const RECT F = Tab->TabRect(First);
  auto B = Paint();
  const int32_t Y = F.top + 2;
  EXPECT_EQ(B->Canvas().Pixel(F.left, Y), 0xFFFFFFu) << "the first drawn tab starts two pixels in";
  EXPECT_EQ(B->Canvas().Pixel(F.left + 2, Y), BandColour(0));
  const RECT Before = Tab->TabRect(First - 1);
  // The skipped tab can be sampled only if its right end still reaches into the bitmap; with a
  // right edge of 5, column 4 is read.
  if (Before.right > 1) {
    EXPECT_EQ(B->Canvas().Pixel(Before.right - 1, Y), 0xFFFFFFu) << "a skipped tab";
  }
  FreeComponent(Form);
}

TEST_F(PanelsTest, TabCaptionsLoseBlanksThenFullStops) {
  // Blanks go first and are not trimmed again: " .Both. " becomes ".Both." and then "Both", while
  // ". Leading" keeps the blank its full stop was hiding. Inner stops stay, as in "A.b.".
  struct {
    const char* In;
    const char* Out;
  } const Cases[] = {{"  Files  ", "Files"},    {"Files...", "Files"}, {"A.b.", "A.b"},
                     {". Leading", " Leading"}, {" .Both. ", "Both"},  {"...", ""}};
  for (const auto& C : Cases) EXPECT_EQ(TrimTabCaption(Str(C.In)), C.Out) << C.In;
}

TEST_F(PanelsTest, WindowSizeDialog) {
  struct TCase {
    const char* Name;
    std::function<void(TFormWindowSize*)> Act;
    bool Want;
  };
  const TCase Cases[] = {
      {"Ok unchanged", [](TFormWindowSize* F) { Click(F->BtnOK, 10, 10); }, true},
      {"Esc", [](TFormWindowSize* F) { Key(VK_ESCAPE, 0, F->BtnOK); }, false},
      {"Cancel", [](TFormWindowSize* F) { Click(F->BtnCancel, 10, 10); }, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    int32_t W = 300, H = 200;
    // Set up before AskWindowSize, which returns only once the dialog closes. Returning false
    // makes the script try again later, until the dialog is visible.
    TIdleScript Script({[&] {
      TFormWindowSize* F = FormWindowSize.Get();
      if (!F || !F->Visible()) return false;
      EXPECT_EQ(F->ClientWidth(), 300);
      // With a 300 by 200 client area, Cancel starts 88 pixels from the right edge, Ok 78 pixels
      // left of Cancel, and Ok's top is 30 above the bottom.
      EXPECT_EQ(F->BtnCancel->Left(), 212);
      EXPECT_EQ(F->BtnOK->Left(), 134);
      EXPECT_EQ(F->BtnOK->Top(), 170);
      C.Act(F);
      return true;
    }});
    EXPECT_EQ(AskWindowSize(W, H), C.Want);
    // Holds for every case: Ok hands back the size unchanged, and a cancelled dialog leaves the
    // caller's values alone.
    EXPECT_EQ(W, 300);
    EXPECT_EQ(H, 200);
  }
}

TEST_F(PanelsTest, WindowSizeDialogNeverBelowItsMinimum) {
  int32_t W = 300, H = 200;
  TIdleScript Script({[&] {
    TFormWindowSize* F = FormWindowSize.Get();
    if (!F || !F->Visible()) return false;
    // Asks for far less than the minimum; the client area must still measure at least 180 by 100.
    SetWindowPos(F->Handle(), nullptr, 0, 0, 20, 20, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    RECT C;
    GetClientRect(F->Handle(), &C);
    EXPECT_GE(C.right, 180);
    EXPECT_GE(C.bottom, 100);
    // Larger again, then Ok takes the new size.
    SetWindowPos(F->Handle(), nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    Click(F->BtnOK, 10, 10);
    return true;
  }});
  EXPECT_TRUE(AskWindowSize(W, H));
  // The 500 by 400 set above includes the window's frame, so the client size is smaller by an
  // amount that depends on the system; the test only asks for growth.
  EXPECT_GT(W, 300);
  EXPECT_GT(H, 200);
}
