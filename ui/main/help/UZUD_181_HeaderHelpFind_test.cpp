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
  // A tree: "Links" is the child of "Files"; the first topic is chosen.
  TTreeNT* T = F->Tree_Arguments;
  ASSERT_EQ(T->Items()->Count(), 2);
  TTreeNTNode* Top = T->Items()->GetFirstNode();
  ASSERT_NE(Top, nullptr);
  ASSERT_EQ(Top->Count(), 1);
  EXPECT_EQ(Top->Text(), Str("Files"));
  EXPECT_EQ(Top->Item(0)->Text(), Str("Links"));
  EXPECT_EQ(F->ArgumentKey, "C_Files");
  Pump();
  Screenshot(F, "help_navigator_arguments");
  // Choosing the child by the keyboard: Down goes to it, Enter opens it.
  T->SetFocus();
  Pump();
  Key(VK_DOWN, 0, T);
  Pump();
  EXPECT_EQ(T->Selected(), Top->Item(0));
  EXPECT_EQ(F->ArgumentKey, "C_Links");
  Key(VK_RETURN, 0, T);
  Pump();
  EXPECT_EQ(FormHelpFloat2->Memo->CurrentKey, "C_Links");
  // Each tab remembers its topic: another tab and back chooses it again.
  F->ArgumentTabs->SetTabIndex(1);
  F->FillArguments();
  EXPECT_EQ(F->ArgumentKey, "C_Regs");
  F->ArgumentTabs->SetTabIndex(0);
  F->FillArguments();
  ASSERT_NE(T->Selected(), nullptr);
  EXPECT_EQ(T->Selected()->Text(), Str("Links"));
  EXPECT_EQ(F->ArgumentKey, "C_Links");
  // "Collapse all" and "Expand all" of the tree's popup.
  ASSERT_EQ(F->PU_HlpArgumentsTree->Items()->Count(), 3);
  F->PU_HlpArgumentsTree->Items()->Items(2)->Click();
  EXPECT_FALSE(Top->Expanded());
  F->PU_HlpArgumentsTree->Items()->Items(1)->Click();
  EXPECT_TRUE(Top->Expanded());
  // A tab without a tree leaves nothing to open.
  Store.Write("#HELPTREE_Dialogs", "");
  F->ArgumentTabs->SetTabIndex(1);
  F->FillArguments();
  EXPECT_EQ(T->Items()->Count(), 0);
  EXPECT_EQ(F->ArgumentKey, "");
  FormHelpFloat2->Memo->ShowTopic("C_Files");
  F->GoArguments();
  EXPECT_EQ(FormHelpFloat2->Memo->CurrentKey, "C_Files");
  // Esc closes it.
  F->SetFocus();
  Pump();
  Key(VK_ESCAPE, 0, F);
  Pump();
  WaitFor([] { return Form_HelpFind == nullptr; });
  EXPECT_EQ(Form_HelpFind, nullptr);
}

} // namespace
