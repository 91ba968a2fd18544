// The trees inside the settings grids are drawn and handled like the main
// window's own trees: their nodes are painted by the main window from
// their rows, what the user closed stays closed when the tree is built
// again, the condition tree's tool bar follows the selection, and an
// options page's condition trees are greyed while it lists no option.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_ConditionTree.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_PanelTrees.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/navigation/UZUD_181_NavDraw.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/project/PageGroupTestUtil.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

// What the main window's painter draws for the node: its first text and
// whether it is bold or italic.
TNavDrawnText Drawn(TTreeNTNode* Node) {
  TNavDrawLog Log;
  HDC DC = CreateCompatibleDC(nullptr);
  bool Handled = false;
  DrawNavigationNode(Node->Tree(), Node, DC, Handled, 0, RECT{0, 0, 200, 16}, &Log);
  DeleteDC(DC);
  return Log.Texts.empty() ? TNavDrawnText{} : Log.Texts[0];
}

TTreeNTNode* TopNode(TTreeNT* Tree, const char* Caption) {
  for (TTreeNTNode* N = Tree->Items()->GetFirstNode(); N; N = N->GetNextSibling())
    if (N->Text() == Caption) return N;
  return nullptr;
}

TTreeNTNode* NodeOf(TTreeNT* Tree, const char* Caption) {
  for (TTreeNTNode* N = Tree->Items()->GetFirstNode(); N; N = N->GetNext())
    if (N->Text() == Caption) return N;
  return nullptr;
}

class CellTreesTest : public ::testing::Test {
public:
  CellTreesTest() : Dog(120000) {}

protected:
  void SetUp() override {
    InitTests();
    F = OpenMainForm();
    ASSERT_NE(F, nullptr);
    Pump();
  }
  void TearDown() override {
    Application->OnIdle = nullptr;
    CloseMainForm(F);
  }
  template <class T> T* CellOf(TWinControl* Grid) {
    for (int32_t I = 0; I < Grid->ControlCount(); ++I)
      if (auto* C = dynamic_cast<T*>(Grid->Controls(I)); C && C->Visible()) return C;
    return nullptr;
  }

  TWatchdog Dog;
  TFormMain* F = nullptr;
};

} // namespace

// The uninstaller's extensions: drawn by the main window (an open
// extension bold, a closed one italic with " [...]"), and the one the user
// closed stays closed after a removal rebuilt the tree.
TEST_F(CellTreesTest, SubExtensionsAreDrawnAsTheMainTreesAndKeepWhatTheUserClosed) {
  WriteIniKeyEncoded(PrjGlobalText, Str("UNINSTALLCMD"), Str("SUBEXTS"),
                     Str("txt;log;bak\r\nini;cfg\r\ndoc;rtf"));
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Main;Uninstaller options")));
  Pump();
  auto* Panel = CellOf<TGrid_SubExtensionsTree>(F->Grid_Basics);
  ASSERT_NE(Panel, nullptr);
  TTreeNT* T = Panel->Tree;
  ASSERT_EQ(T->Items()->Count(), 7);
  EXPECT_TRUE(T->OnOwnerDraw) << "the main window paints the nodes";
  TTreeNTNode* Txt = TopNode(T, "txt");
  ASSERT_NE(Txt, nullptr);
  EXPECT_EQ(NodeRow(Txt).Table, TableOfTree(T)) << "the node is found in its rows";
  TNavDrawnText D = Drawn(Txt);
  EXPECT_EQ(D.Text, "txt");
  EXPECT_TRUE(D.Bold);

  // The user closes "txt" and removes "ini".
  Txt->Collapse(false);
  Pump();
  EXPECT_EQ(Drawn(Txt).Text, "txt [...]");
  T->SetSelected(TopNode(T, "ini"));
  Pump();
  {
    TScriptService Script;
    Script.ExpectMessageDialog("Delete confirm",
                               [](const Str&, const std::vector<Str>&) { return IDYES; });
    Panel->BtnRemove->Click();
    Pump();
  }
  ASSERT_EQ(T->Items()->Count(), 5);
  Txt = TopNode(T, "txt");
  ASSERT_NE(Txt, nullptr);
  EXPECT_FALSE(Txt->Expanded()) << "closed by the user, it stays closed";
  D = Drawn(Txt);
  EXPECT_EQ(D.Text, "txt [...]");
  EXPECT_TRUE(D.Italic);
  ASSERT_NE(TopNode(T, "doc"), nullptr);
  EXPECT_TRUE(TopNode(T, "doc")->Expanded());
  Screenshot(F, "celltree_subextensions");
}

// A page's condition: the main window's standard tree set-up and painter,
// the tool bar following the selection, a double click editing the
// expression, and a node the user closed staying closed through it.
TEST_F(CellTreesTest, PageConditionTreeIsAStandardTreeWhoseBarFollowsTheSelection) {
  ASSERT_TRUE(F->NavigateToPath(Str("Forms;Installer form;Pages;XX1. Introduction")));
  Pump();
  // The page's "On - off" group opens the condition rows.
  TSpeedButton* Switch = nullptr;
  for (int32_t I = 0; I < F->Grid_Pages->ControlCount() && !Switch; ++I) {
    TObjsRowGroup* G = nullptr;
    auto* B = dynamic_cast<TSpeedButton*>(F->Grid_Pages->Controls(I));
    if (B && GroupControlGroup(B, &G, nullptr) && G && G->Caption == "On - off") Switch = B;
  }
  ASSERT_NE(Switch, nullptr);
  Switch->Click();
  Pump();
  auto* C = CellOf<TGrid_ConditionTree_Other>(F->Grid_Pages);
  ASSERT_NE(C, nullptr);
  TTreeNT* T = C->Tree;
  EXPECT_TRUE(T->OnOwnerDraw);
  EXPECT_TRUE(T->OnMouseDown) << "the standard set-up's mouse handler";
  EXPECT_TRUE(T->Font().Style() & fsBoldStyle) << "the standard tree font";
  EXPECT_TRUE(T->Options() & toRightClickSelect) << "its own options after the set-up";

  // The whole condition entered through its button and dialog.
  auto Answer = [](const char* Text) {
    return [Text] {
      TFormNewEditItem* D = ItemDialogAt(0);
      if (!D) return false;
      D->SetValue2(Str(Text));
      D->UpdateOk();
      D->BtnOk->Click();
      return true;
    };
  };
  {
    TIdleScript Script({Answer("a AND (b OR c)")});
    C->Buttons[12]->Click();
    Pump();
  }
  ASSERT_EQ(T->Items()->Count(), 5);
  TTreeNTNode* Or = NodeOf(T, "OR");
  ASSERT_NE(Or, nullptr);
  EXPECT_EQ(NodeRow(Or).Table, TableOfTree(T));
  EXPECT_TRUE(Drawn(Or).Bold);

  // The bar follows the selection: Edit shows for an expression only.
  T->SetSelected(NodeOf(T, "AND"));
  Pump();
  EXPECT_FALSE(C->Buttons[1]->Visible());
  T->SetSelected(NodeOf(T, "a"));
  Pump();
  EXPECT_TRUE(C->Buttons[1]->Visible());

  // OR closed by the user; a double click on "a" edits it, and the tree
  // built again keeps OR closed.
  Or->Collapse(false);
  Pump();
  T->SetSelected(NodeOf(T, "a"));
  Pump();
  {
    TIdleScript Script({Answer("z")});
    ASSERT_TRUE(T->OnDblClick);
    T->OnDblClick(T);
    Pump();
  }
  EXPECT_NE(NodeOf(T, "z"), nullptr);
  EXPECT_EQ(NodeOf(T, "a"), nullptr);
  Or = NodeOf(T, "OR");
  ASSERT_NE(Or, nullptr);
  EXPECT_FALSE(Or->Expanded());
  EXPECT_EQ(Drawn(Or).Text, "OR [...]");
  Screenshot(F, "celltree_condition");
}

// An options page's conditions cannot be edited while the page lists no
// option: the trees and their tool bars are greyed, and usable on the page
// once the user added an option.
TEST_F(CellTreesTest, AnOptionsPagesConditionTreesAreGreyedWhileItListsNoOption) {
  // The page's options group opens the options list with their conditions.
  ASSERT_TRUE(OpenLinkedPageGroup(F, "Forms;Installer form;Pages;XX8. Generic options",
                                  &Option1Grid));
  auto Trees = [&] {
    std::vector<TGrid_ConditionTree*> Shown;
    for (int32_t I = 0; I < F->Grid_Pages->ControlCount(); ++I)
      if (auto* C = dynamic_cast<TGrid_ConditionTree*>(F->Grid_Pages->Controls(I));
          C && C->Visible())
        Shown.push_back(C);
    return Shown;
  };
  ASSERT_FALSE(Trees().empty());
  ASSERT_EQ(Info_Opt1.Stream->RowCount(), 0);
  for (TGrid_ConditionTree* C : Trees()) {
    EXPECT_FALSE(C->Tree->Enabled());
    EXPECT_FALSE(C->ToolBar->Enabled());
  }
  auto* Add = dynamic_cast<TToolButton*>(F->FindComponent(Str("TBAdd_Opt1")));
  ASSERT_NE(Add, nullptr);
  TIdleScript Script({[] {
    TFormNewEditItem* D = ItemDialogAt(0);
    if (!D || !D->Visible()) return false;
    D->SetValues(Str("Opt"), Str("on"), Str("off"), Str());
    D->UpdateOk();
    D->BtnOk->Click();
    return true;
  }});
  Add->Click();
  Pump();
  EXPECT_TRUE(Script.Finished());
  ASSERT_EQ(Info_Opt1.Stream->RowCount(), 1);
  // The page shown again loads the conditions of the option.
  ASSERT_TRUE(OpenLinkedPageGroup(F, "Forms;Installer form;Pages;XX8. Generic options",
                                  &Option1Grid));
  ASSERT_FALSE(Trees().empty());
  for (TGrid_ConditionTree* C : Trees()) {
    EXPECT_TRUE(C->Tree->Enabled());
    EXPECT_TRUE(C->ToolBar->Enabled());
  }
  Screenshot(F, "celltree_option_conditions");
}
