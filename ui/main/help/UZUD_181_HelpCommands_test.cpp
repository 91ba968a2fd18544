#include "ui/main/help/UZUD_181_HelpCommands.h"

#include "cabinet/CabUt.h"

#include <gtest/gtest.h>

#include "ui/main/help/UZUD_181_HeaderHelpFind.h"
#include "ui/main/help/UZUD_181_HeaderHelpWindow.h"
#include "ui/main/help/UZUD_181_HelpPanels.h"
#include "ui/main/help/UZUD_181_HelpStores.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/MainFormTestUtil.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

class HelpCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    F = OpenMainForm();
    // The help the build packed beside the builder.
    BindCabinetEngine();
    char Full[MAX_PATH] = {};
    GetFullPathNameA(ZUD_BINARY_DIR "/bin", MAX_PATH, Full, nullptr);
    LoadHelpStores(Str(Full));
  }
  void TearDown() override {
    CloseMainForm(F);
    HelpStores = THelpStores{};
  }
  TFormMain* F = nullptr;
};

TEST_F(HelpCommandsTest, PageHelpModesFromTheMenuAndTheToolbarToggle) {
  TWatchdog Dog(120000);
  ASSERT_NE(F->MIHelp_headers_Float, nullptr);
  F->MIHelp_headers_Float->Click();
  Pump();
  EXPECT_EQ(GetShowHlpPanelsSetting(), 2);
  ASSERT_NE(FormHelpFloat, nullptr);
  // "None" closes the window without turning the mode back to pages.
  F->MIHelp_headers_None->Click();
  Pump();
  EXPECT_EQ(FormHelpFloat, nullptr);
  EXPECT_EQ(GetShowHlpPanelsSetting(), 0);
  // The toggle returns to the mode "None" left, and back.
  F->TBHelpHeaderClick(nullptr);
  EXPECT_EQ(GetShowHlpPanelsSetting(), 2);
  EXPECT_NE(FormHelpFloat, nullptr);
  F->TBHelpHeaderClick(nullptr);
  EXPECT_EQ(GetShowHlpPanelsSetting(), 0);
  F->MIHelp_headers_Page->Click();
  Pump();
  EXPECT_EQ(GetShowHlpPanelsSetting(), 1);
  EXPECT_EQ(FormHelpFloat, nullptr);
}

TEST_F(HelpCommandsTest, ContentsAndIntroductionShowThePackedHelp) {
  TWatchdog Dog(120000);
  ASSERT_FALSE(HelpStores.Builder.Read("C_Introduction").empty());
  F->MIHelpContents->Click();
  Pump();
  ASSERT_NE(Form_HelpFind, nullptr);
  EXPECT_STREQ(Form_HelpFind->PageName(), "Arguments");
  EXPECT_GT(Form_HelpFind->Tree_Arguments->Items()->Count(), 0);
  EXPECT_GT(Form_HelpFind->LB_Chapters->Items().Count(), 21);
  F->Introduction2->Click();
  Pump();
  ASSERT_NE(FormHelpFloat2, nullptr);
  EXPECT_EQ(FormHelpFloat2->Memo->Title, "Welcome");
  EXPECT_EQ(FormHelpFloat2->Memo->NextLink, "C_Pages");
  // The introduction's link leads on inside its window.
  FormHelpFloat2->Memo->FollowLink("C_Pages");
  EXPECT_EQ(FormHelpFloat2->Memo->CurrentKey, "C_Pages");
  Pump();
  Screenshot(FormHelpFloat2, "help_window_packed");
  // The packed tabs: mask 1 (the builder's help tree) and the tab memory.
  TTabControl Tabs(nullptr);
  FillHelpTabs(HelpStores.Builder, &Tabs, 1);
  ASSERT_EQ(Tabs.Tabs().Count(), 2);
  EXPECT_EQ(Tabs.Tabs()[1], Str("Pages"));
  RememberHelpTab(27, "Pages", "VARCAB");
  EXPECT_EQ(RememberedHelpTab(27, "Pages"), "VARCAB");
  EXPECT_EQ(RememberedHelpTab(26, "Pages"), "");
}

TEST_F(HelpCommandsTest, PagePanelsShowTheirTopicAndMirrorIntoTheFloatingWindow) {
  TWatchdog Dog(120000);
  ASSERT_EQ(PageHelpMemos.size(), 21u);
  for (THlpHeader_Memo* M : PageHelpMemos) EXPECT_FALSE(M->Visible()); // mode 0 at first
  F->MIHelp_headers_Page->Click();
  Pump();
  for (THlpHeader_Memo* M : PageHelpMemos) EXPECT_TRUE(M->Visible());
  SharedHelpHistory = THelpHistory{};
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;Files;Files")));
  Pump();
  THlpHeader_Memo* Page = HelpMemoHost.PageMemo ? HelpMemoHost.PageMemo() : nullptr;
  ASSERT_NE(Page, nullptr);
  EXPECT_EQ(Page->CurrentKey, "ITEMS_FILES");
  EXPECT_EQ(Page->Title, "Files to install");
  ASSERT_FALSE(SharedHelpHistory.Entries.empty());
  EXPECT_EQ(SharedHelpHistory.Entries.back(), "ITEMS_FILES\x0F");
  Pump();
  Screenshot(F, "help_page_panel");
  // Floating: the page panels hide, the window shows the page's chapter,
  // and the next page's chapter follows into it.
  F->MIHelp_headers_Float->Click();
  Pump();
  ASSERT_NE(FormHelpFloat, nullptr);
  EXPECT_FALSE(Page->Visible());
  EXPECT_EQ(FormHelpFloat->Memo->CurrentKey, "ITEMS_FILES");
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;System changes;Links")));
  Pump();
  EXPECT_EQ(FormHelpFloat->Memo->CurrentKey, "ITEMS_LINKS");
  Screenshot(FormHelpFloat, "help_window_floating");
  F->MIHelp_headers_None->Click();
  Pump();
}

} // namespace
