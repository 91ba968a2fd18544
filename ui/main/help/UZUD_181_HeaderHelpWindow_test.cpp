#include "ui/main/help/UZUD_181_HeaderHelpWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/main/help/UZUD_181_HelpPanels.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

class HelpWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    Store.Write("C_Introduction", "{\\rtf1 Welcome to the builder.\\par}");
    Store.Write(HelpTitleKey("C_Introduction"), "Welcome");
    Store.Write("C_Other", "{\\rtf1 Another chapter.\\par}");
    HelpMemoHost.BuilderStore = &Store;
    HelpMemoHost.SharedHistory = &Shared;
    HelpWindowHost.SetShowHlpPanels = [this](int32_t Mode) {
      // The window is gone from its variable before the mode changes.
      ModeWrites.push_back(Mode);
      VariableClearedFirst = FormHelpFloat == nullptr;
    };
    HelpWindowHost.ShowIntro = [this] { return IntroOn; };
    HelpWindowHost.SetShowIntro = [this](bool On) { IntroOn = On; };
    HelpWindowHost.HistoryVisible = [] { return true; };
    HelpMemoHost.ShowInSecondWindow = &ShowInSecondHelpWindow;
    HelpMemoHost.RefreshHistoryView = &ShowHelpHistory;
    SecondHelpHistory = THelpHistory{};
  }
  void TearDown() override {
    CloseHelp();
    delete FormHelpFloat2;
    ResetHelpMemoHost();
    ResetHelpWindowHost();
  }
  THelpStore Store;
  THelpHistory Shared;
  std::vector<int32_t> ModeWrites;
  bool VariableClearedFirst = false;
  bool IntroOn = true;
};

TEST_F(HelpWindowTest, FloatingWindowClosedByTheUserReturnsThePagePanels) {
  TWatchdog Dog(60000);
  ShowFloatingHelpWindow();
  ASSERT_NE(FormHelpFloat, nullptr);
  TFormHelpFloat* First = FormHelpFloat;
  ShowFloatingHelpWindow(); // one at a time
  EXPECT_EQ(FormHelpFloat, First);
  EXPECT_EQ(FormHelpFloat->FormStyle(), fsStayOnTop);
  // The history view lists the shared history.
  FormHelpFloat->Memo->SetHistory(&Shared);
  Shared.Push("C_Introduction");
  Shared.Push("C_Other");
  ShowHelpHistory();
  EXPECT_EQ(std::string(FormHelpFloat->MemoHistory->Text().View()),
            "1\r\nC_Introduction - \r\nC_Other - ");
  // The close box.
  SendMessageA(FormHelpFloat->Handle(), WM_CLOSE, 0, 0);
  Pump();
  WaitFor([] { return FormHelpFloat == nullptr; });
  EXPECT_EQ(FormHelpFloat, nullptr);
  EXPECT_EQ(ModeWrites, (std::vector<int32_t>{1}));
  EXPECT_TRUE(VariableClearedFirst);
  // Closed by the layout ("None" or "Page"): the mode is left alone.
  ShowFloatingHelpWindow();
  CloseFloatingHelpWindow();
  EXPECT_EQ(FormHelpFloat, nullptr);
  EXPECT_EQ(ModeWrites.size(), 1u);
}

TEST_F(HelpWindowTest, IntroductionWindowAndTheSecondWindowShareOneVariable) {
  TWatchdog Dog(60000);
  ShowIntroductionWindow();
  ASSERT_NE(FormHelpFloat2, nullptr);
  TFormHelpFloat* Intro = FormHelpFloat2;
  EXPECT_TRUE(Intro->Pnl_Checkbox->Visible());
  EXPECT_FALSE(Intro->CB_Help_DontShowAgain->Checked());
  EXPECT_EQ(Intro->Memo->CurrentKey, "C_Introduction");
  EXPECT_EQ(Intro->Memo->Title, "Welcome");
  Pump();
  EXPECT_GE(Intro->Width(), 160);
  Screenshot(Intro, "help_window_intro");
  // A link that opens in the second window opens no other window.
  ShowInSecondHelpWindow("C_Other");
  EXPECT_EQ(FormHelpFloat2, Intro);
  EXPECT_EQ(Intro->Memo->CurrentKey, "C_Introduction");
  // "Don't show it again" writes the setting.
  Click(Intro->CB_Help_DontShowAgain, 5, 8);
  Pump();
  EXPECT_FALSE(IntroOn);
  Click(Intro->Btn_Help_Close, 10, 10);
  Pump();
  WaitFor([] { return FormHelpFloat2 == nullptr; });
  EXPECT_EQ(FormHelpFloat2, nullptr);
  // From the menu: no check box strip; then a link opens the second window.
  ShowIntroductionFromMenu();
  ASSERT_NE(FormHelpFloat2, nullptr);
  EXPECT_FALSE(FormHelpFloat2->Pnl_Checkbox->Visible());
  EXPECT_EQ(FormHelpFloat2->Name, Str("FormHelpFloat2"));
  delete FormHelpFloat2;
  EXPECT_EQ(FormHelpFloat2, nullptr);
  ShowInSecondHelpWindow("C_Other");
  ASSERT_NE(FormHelpFloat2, nullptr);
  EXPECT_EQ(FormHelpFloat2->Memo->CurrentKey, "C_Other");
  // The introduction and the second window share their history.
  EXPECT_EQ(SecondHelpHistory.Text(), "C_Introduction\x0F\x02"
                                      "C_Other\x0F");
  Pump();
  Screenshot(FormHelpFloat2, "help_window_second");
}

} // namespace
