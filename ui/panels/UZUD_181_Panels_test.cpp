// The tab painter on a memory bitmap and the window-size dialog driven in
// its modal loop.
#include <gtest/gtest.h>

#include "ui/panels/UZUD_181_TabPaint.h"
#include "ui/panels/UZUD_181_WindowSize.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

class PanelsTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    ResetControlServices();
    InstallTabPainter();
  }
  void TearDown() override {
    Pump();
    ResetControlServices();
  }
  TWatchdog Dog;
};

COLORREF BandColour(int32_t Style) {
  TBitmap B(4, 4);
  ControlServices.DrawListHeaderBand(B.DC(), Style, clNone, RECT{0, 0, 4, 4});
  return B.Canvas().Pixel(1, 1);
}

} // namespace

TEST_F(PanelsTest, TabPainterStylesTheSelectedTab) {
  auto* Form = new TForm(Application);
  Form->SetBounds(80, 80, 400, 200);
  auto* Tab = new TPropTabControl(Form);
  Tab->SetAlign(alClient);
  Tab->SetColor(clWhite);
  Tab->ColorScheme = 5;
  Tab->Tabs().Add("General");
  Tab->Tabs().Add("Details.");
  Tab->Tabs().Add("Notes");
  Tab->SetTabHeight(23);
  Tab->SetTabIndex(1);
  Form->Show();
  Pump();
  const RECT R0 = Tab->TabRect(0), R1 = Tab->TabRect(1);
  ASSERT_GT(R1.right, R1.left);
  TBitmap B(Tab->Width(), Tab->Height());
  PaintPropTabControl(Tab, B.DC());
  // Near the tabs' right ends, away from their captions.
  EXPECT_EQ(B.Canvas().Pixel(R1.right - 3, R1.top + 2), BandColour(74)) << "selected";
  EXPECT_EQ(B.Canvas().Pixel(R0.right - 3, R0.top + 2), BandColour(5)) << "not selected";
  EXPECT_NE(BandColour(74), BandColour(5));
  // The page below the strip keeps the background colour.
  EXPECT_EQ(B.Canvas().Pixel(20, Tab->Height() - 5), 0xFFFFFFu);
  EXPECT_EQ(B.Canvas().Pixel(Tab->Width() - 5, R1.bottom - 1), 0u) << "closing black line";

  // A strip of height 1 draws nothing at all.
  Tab->SetTabHeight(1);
  TBitmap Empty(Tab->Width(), Tab->Height());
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

TEST_F(PanelsTest, TabCaptionsLoseBlanksThenFullStops) {
  struct {
    const char* In;
    const char* Out;
  } const Cases[] = {{"  Files  ", "Files"},   {"Files...", "Files"},      {"A.b.", "A.b"},
                     {". Leading", " Leading"}, {" .Both. ", "Both"},      {"...", ""}};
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
    TIdleScript Script({[&] {
      TFormWindowSize* F = FormWindowSize.Get();
      if (!F || !F->Visible()) return false;
      EXPECT_EQ(F->ClientWidth(), 300);
      EXPECT_EQ(F->BtnCancel->Left(), 212);
      EXPECT_EQ(F->BtnOK->Left(), 134);
      EXPECT_EQ(F->BtnOK->Top(), 170);
      C.Act(F);
      return true;
    }});
    EXPECT_EQ(AskWindowSize(W, H), C.Want);
    EXPECT_EQ(W, 300);
    EXPECT_EQ(H, 200);
  }
}

TEST_F(PanelsTest, WindowSizeDialogNeverBelowItsMinimum) {
  int32_t W = 300, H = 200;
  TIdleScript Script({[&] {
    TFormWindowSize* F = FormWindowSize.Get();
    if (!F || !F->Visible()) return false;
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
  EXPECT_GT(W, 300);
  EXPECT_GT(H, 200);
}
