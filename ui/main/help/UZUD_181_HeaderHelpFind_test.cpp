#include "ui/main/help/UZUD_181_HeaderHelpFind.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/controls/UZUD_181_GridObjs.h"
#include "ui/main/help/UZUD_181_HeaderHelpWindow.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

class HelpNavigatorTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    auto Chapter = [&](const std::string& K, const std::string& Name, const std::string& Plain) {
      Store.Write(K, "{\\rtf1 " + Plain + "\\par}");
      Store.Write(HelpNameKey(K), Name);
      Store.Write(HelpSearchKey(K), Plain);
    };
    Chapter("C_Files", "Files", "Files and folders of the setup");
    Chapter("C_Links", "Links", "Links in folders of the start menu");
    Chapter("C_Regs", "Registry", "Registry values");
    Store.Write("#HELPTABS", "General;Hidden*1;Dialogs*2");
    Store.Write("#HELPTREE_General", "1;0;1;Files;C_Files\r\n2;1;0;Links;C_Links");
    Store.Write("#HELPTREE_Dialogs", "1;0;0;Registry;C_Regs");
    HelpMemoHost.BuilderStore = &Store;
    SecondHelpHistory = THelpHistory{};
  }
  void TearDown() override {
    delete Form_HelpFind;
    delete FormHelpFloat2;
    ResetHelpMemoHost();
  }
  THelpStore Store;
};

TEST_F(HelpNavigatorTest, SearchChaptersAndTopicsOpenInTheSecondWindow) {
  TWatchdog Dog(60000);
  ShowHelpNavigator("");
  ASSERT_NE(Form_HelpFind, nullptr);
  TForm_HelpFind* F = Form_HelpFind;
  EXPECT_STREQ(F->PageName(), "Search");
  EXPECT_EQ(F->FormStyle(), fsStayOnTop);
  // No match: "No results", Go stays disabled.
  F->EWords->SetText("nothing");
  Click(F->BtnFind, 10, 10);
  Pump();
  EXPECT_EQ(F->LblArguments->Caption(), Str("No results"));
  EXPECT_FALSE(F->BtnOk->Enabled());
  // Two words, two blanks, any order and case.
  F->EWords->SetText("FOLDERS  of");
  F->Find();
  EXPECT_EQ(F->LB_Results->Items().Count(), 2);
  EXPECT_EQ(F->LblArguments->Caption(), Str("2 arguments found."));
  EXPECT_TRUE(F->BtnOk->Enabled());
  Pump();
  Screenshot(F, "help_navigator_search");
  F->LB_Results->SetItemIndex(1); // sorted: Files, Links
  F->GoResults();
  ASSERT_NE(FormHelpFloat2, nullptr);
  EXPECT_EQ(FormHelpFloat2->Memo->CurrentKey, "C_Links");
  // The chapter list, a chosen key.
  ShowHelpNavigator("C_Regs");
  EXPECT_EQ(Form_HelpFind, F);
  EXPECT_STREQ(F->PageName(), "Chapters");
  EXPECT_EQ(F->LB_Chapters->Items().Count(), 3);
  EXPECT_EQ(F->LB_Chapters->Items()[F->LB_Chapters->ItemIndex()], Str("Registry"));
  EXPECT_TRUE(F->BtnGo_Chapters->Enabled());
  F->GoChapters();
  EXPECT_EQ(FormHelpFloat2->Memo->CurrentKey, "C_Regs");
  // Topics: the tabs of mask 2, the tree of the first.
  ShowHelpNavigator(".");
  EXPECT_STREQ(F->PageName(), "Arguments");
  ASSERT_EQ(F->ArgumentTabs->Tabs().Count(), 2);
  EXPECT_EQ(F->ArgumentTabs->Tabs()[1], Str("Dialogs"));
  ASSERT_EQ(F->Tree_Arguments->Items().Count(), 2);
  F->GoArguments(); // nothing chosen: nothing happens
  EXPECT_EQ(FormHelpFloat2->Memo->CurrentKey, "C_Regs");
  F->Tree_Arguments->SetItemIndex(1);
  F->Tree_Arguments->OnClick(F->Tree_Arguments);
  F->GoArguments();
  EXPECT_EQ(FormHelpFloat2->Memo->CurrentKey, "C_Links");
  // Esc closes it.
  F->SetFocus();
  Pump();
  Key(VK_ESCAPE, 0, F);
  Pump();
  WaitFor([] { return Form_HelpFind == nullptr; });
  EXPECT_EQ(Form_HelpFind, nullptr);
}

} // namespace
