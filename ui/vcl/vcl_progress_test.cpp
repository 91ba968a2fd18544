// The progress bar, the animation stub and the font dialog's round trip
// through the scripted service, on a shown form.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "ui/vcl/Dialogs.h"
#include "ui/vcl/Progress.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

class VclProgressTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    Form = new TForm(Application);
    Form->SetBounds(60, 60, 300, 160);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    FreeComponent(Form);
    Pump();
  }
  TForm* Form = nullptr;
  TWatchdog Dog;
};

} // namespace

// The range and position reach the window, made before or after it, and
// stay inside the range.
TEST_F(VclProgressTest, ProgressBarKeepsItsPositionInsideTheRange) {
  auto* Bar = new TProgressBar(Form);
  Bar->SetMax(40);
  Bar->SetPosition(30);
  Bar->SetParent(Form);
  Bar->SetBounds(10, 10, 200, 16);
  Pump();
  HWND H = Bar->Handle();
  ASSERT_NE(H, nullptr);
  EXPECT_EQ(SendMessageA(H, PBM_GETPOS, 0, 0), 30);
  EXPECT_EQ(SendMessageA(H, PBM_GETRANGE, FALSE, 0), 40);
  struct {
    int32_t Max, Pos, WantPos;
  } const Cases[] = {{100, 150, 100}, {100, -5, 0}, {10, 7, 7}};
  for (const auto& C : Cases) {
    Bar->SetMax(C.Max);
    Bar->SetPosition(C.Pos);
    EXPECT_EQ(Bar->Position(), C.WantPos) << C.Max << " " << C.Pos;
    EXPECT_EQ(SendMessageA(H, PBM_GETPOS, 0, 0), C.WantPos);
  }
  // A smaller maximum pulls the position in.
  Bar->SetMax(3);
  EXPECT_EQ(Bar->Position(), 3);
  EXPECT_EQ(SendMessageA(H, PBM_GETPOS, 0, 0), 3);
}

// Without a clip the animation never becomes active; it is hidden and
// stopping it is always possible.
TEST_F(VclProgressTest, AnimationStubStaysHiddenAndInactive) {
  auto* A = new TAnimate(Form);
  A->SetParent(Form);
  Pump();
  EXPECT_FALSE(A->Visible());
  A->SetActive(true);
  EXPECT_FALSE(A->Active());
  A->Stop();
  A->SetActive(false);
  EXPECT_EQ(A->StopCount(), 2);
  ASSERT_NE(A->Handle(), nullptr);
  EXPECT_FALSE(IsWindowVisible(A->Handle()));
}

// Face, charset, size, style and colour go into the dialog and come back
// from the scripted answer.
TEST_F(VclProgressTest, FontDialogCarriesTheWholeFont) {
  TFontDialog D(nullptr);
  D.Font.SetName("Tahoma");
  D.Font.SetCharset(238);
  D.Font.SetSize(9);
  D.Font.SetStyle(fsItalicStyle);
  D.Font.SetColor(static_cast<TColor>(0x0000FF));
  TScriptService S;
  S.ExpectFontChoice("Courier New", 204, 12, fsBoldStyle | fsUnderlineStyle,
                     static_cast<TColor>(0x008000), [](TFontDialog& In) {
                       EXPECT_EQ(std::string(In.Font.Name().View()), "Tahoma");
                       EXPECT_EQ(In.Font.Charset(), 238);
                       EXPECT_EQ(In.Font.Size(), 9);
                       EXPECT_EQ(In.Font.Style(), fsItalicStyle);
                       EXPECT_EQ(In.Font.Color(), static_cast<TColor>(0x0000FF));
                     });
  ASSERT_TRUE(D.Execute());
  EXPECT_EQ(std::string(D.Font.Name().View()), "Courier New");
  EXPECT_EQ(D.Font.Charset(), 204);
  EXPECT_EQ(D.Font.Size(), 12);
  EXPECT_EQ(D.Font.Style(), fsBoldStyle | fsUnderlineStyle);
  EXPECT_EQ(D.Font.Color(), static_cast<TColor>(0x008000));
  // A cancelled dialog changes nothing.
  S.ExpectFont([](TFontDialog&) { return false; });
  EXPECT_FALSE(D.Execute());
  EXPECT_EQ(D.Font.Size(), 12);
}
