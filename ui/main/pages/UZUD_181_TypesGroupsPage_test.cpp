// The types and groups page and the item pages' groups trees on the
// builder started as the program starts it: commands chosen on an item
// page's tree act on its node, embedded panels follow the groups, the
// selected node's groups as the installer evaluates them, and the
// current-group panels over the item lists.
#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "ui/controls/UZUD_181_HeaderLists.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/pages/UZUD_181_TypesGroups.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_Item.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

class TypesGroupsPageTest : public ::testing::Test {
public:
  TypesGroupsPageTest() : Dog(120000) {}

protected:
  void SetUp() override {
    InitTests();
    F = OpenMainForm();
  }
  void TearDown() override { CloseMainForm(F); }
  // Groups and types as a project brings them; the page and the item
  // pages' trees show them.
  void Project(std::vector<std::pair<const char*, const char*>> Groups,
               std::vector<std::pair<const char*, const char*>> Types) {
    TMFldStream& G = *Info_Groups.Stream;
    for (const auto& [Name, List] : Groups) {
      const int32_t R = G.AppendRecord(nullptr);
      G.SetStringByName(Str("Name"), R, Str(Name));
      G.SetStringByName(Str("BGroups"), R, Str(List));
    }
    TMFldStream& T = *Info_Types.Stream;
    for (const auto& [Name, List] : Types) {
      const int32_t R = T.AppendRecord(nullptr);
      T.SetStringByName(Str("Name"), R, Str(Name));
      T.SetStringByName(Str("BGroups"), R, Str(List));
    }
    SyncGroupColumns();
    F->RefreshTypesGroupsTree();
    F->RefreshTypesGroupsTrees();
    Pump();
  }
  // The node of Tree whose path (names from the top, "/" between them) is
  // Path.
  static TTreeNTNode* NodeAt(TTreeNT* Tree, const char* Path) {
    for (TTreeNTNode* N = Tree->Items()->GetFirstNode(); N; N = N->GetNext()) {
      std::string P;
      // The item pages' trees show a description after the name.
      for (TTreeNTNode* A = N; A; A = A->Parent()) {
        std::string Name(A->Text().View());
        Name = Name.substr(0, Name.find("          "));
        P = Name + (P.empty() ? "" : "/") + P;
      }
      if (P == Path) return N;
    }
    return nullptr;
  }
  static std::string List(TMainStream_Info& T, int32_t Row) {
    return std::string(T.Stream->GetStringByName(Str("BGroups"), Row).View());
  }
  // The right button pressed on Node, Choice taken from the popup.
  // More adds what the command asks after the popup.
  static void ChooseOnNode(TTreeNT* Tree, TTreeNTNode* Node, const char* Choice,
                           const std::function<void(TScriptService&)>& More = {}) {
    Tree->SetSelected(Node);
    Pump();
    const RECT R = Node->DisplayRect(true);
    TScriptService S;
    S.ExpectPopupChoice(Choice);
    if (More) More(S);
    RightClick(Tree, R.left + 4, (R.top + R.bottom) / 2);
  }
  TWatchdog Dog;
  TFormMain* F = nullptr;
};

TEST_F(TypesGroupsPageTest, ACommandOnAnItemPagesGroupsTreeActsOnItsOwnNode) {
  Project({{"Core", ""}, {"Docs", ""}}, {{"Typical", "Core;Docs?"}});
  // The page's own tree has another node selected.
  TTreeNTNode* Other = NodeAt(F->Tree_Types_Groups, "Typical/Docs");
  ASSERT_NE(Other, nullptr);
  F->Tree_Types_Groups->SetSelected(Other);
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;Files;Files")));
  Pump();
  // The selectable group of the type is in the files' groups tree too.
  TTreeNTNode* Core = NodeAt(F->Tree_GroupsFiles, "Typical/Core");
  ASSERT_NE(Core, nullptr);
  ASSERT_NE(NodeAt(F->Tree_GroupsFiles, "Typical/Docs"), nullptr)
      << "a group listed with its mark after the name";
  ChooseOnNode(F->Tree_GroupsFiles, Core, "Remove", [](TScriptService& S) {
    S.ExpectMessageDialog("Group deleting", [](const Str& Text, const std::vector<Str>&) {
      EXPECT_NE(std::string(Text.View()).find("\"Core\""), std::string::npos) << Text.c_str();
      return 11; // this occurrence
    });
  });
  EXPECT_EQ(List(Info_Types, 0), "Docs?");
  // Marks and Edit from another item page's tree: the Links page's.
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;System changes;Links")));
  Pump();
  TTreeNTNode* Docs = NodeAt(F->Tree_GroupsLinks, "Typical/Docs");
  ASSERT_NE(Docs, nullptr);
  ChooseOnNode(F->Tree_GroupsLinks, Docs, "Selectable and unselected");
  EXPECT_EQ(List(Info_Types, 0), "Docs??");
  // A double click on a group there edits it.
  std::vector<Str> Asked;
  TypesGroupsHost.AskItem = [&](uint32_t, Str& Name, Str& Desc, Str&) {
    Asked.push_back(Name);
    Desc = Str("The manuals");
    return true;
  };
  Docs = NodeAt(F->Tree_GroupsLinks, "Typical/Docs");
  ASSERT_NE(Docs, nullptr);
  F->Tree_GroupsLinks->SetSelected(Docs);
  const RECT R = Docs->DisplayRect(true);
  DoubleClick(F->Tree_GroupsLinks, R.left + 4, (R.top + R.bottom) / 2);
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0], "Docs");
  EXPECT_EQ(Info_Groups.Stream->GetStringByName(Str("Desc"), 2), "The manuals");
}

// A double click on a group opens the group dialog with its name and
// description in their fields; the description the user types there is
// stored (it was lost: the dialog read another slot).
TEST_F(TypesGroupsPageTest, TheGroupDialogShowsAndStoresTheDescription) {
  Project({{"Docs", ""}}, {{"Typical", "Docs"}});
  int32_t Row = -1;
  for (int32_t R = 0; R < Info_Groups.Stream->RowCount(); ++R)
    if (Info_Groups.Stream->GetStringByName(Str("Name"), R) == Str("Docs")) Row = R;
  ASSERT_GE(Row, 0);
  Info_Groups.Stream->SetStringByName(Str("Desc"), Row, Str("old text"));
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;System changes;Links")));
  Pump();
  TTreeNTNode* Docs = NodeAt(F->Tree_GroupsLinks, "Typical/Docs");
  ASSERT_NE(Docs, nullptr);
  // The dialog's edit of a slot (1 the name, 4 the description).
  const auto Field = ItemDialogSlotEdit;
  std::string Name, Desc;
  TIdleScript Script({[&] {
    TFormNewEditItem* D = ItemDialogAt(0);
    if (!D || !D->Visible()) return false;
    TCustomEdit* N = Field(D, dsValue1);
    TCustomEdit* E = Field(D, dsValue4);
    EXPECT_TRUE(N && E);
    if (N) Name = std::string(N->Text().View());
    if (E) {
      Desc = std::string(E->Text().View());
      SendMessageA(E->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("The manuals"));
    }
    D->UpdateOk();
    D->BtnOk->Click();
    return true;
  }});
  F->Tree_GroupsLinks->SetSelected(Docs);
  const RECT R = Docs->DisplayRect(true);
  DoubleClick(F->Tree_GroupsLinks, R.left + 4, (R.top + R.bottom) / 2);
  Pump();
  EXPECT_TRUE(Script.Finished());
  EXPECT_EQ(Name, "Docs");
  EXPECT_EQ(Desc, "old text");
  EXPECT_EQ(Info_Groups.Stream->GetStringByName(Str("Desc"), Row), "The manuals");
  EXPECT_EQ(Info_Groups.Stream->GetStringByName(Str("Name"), Row), "Docs");
}

TEST_F(TypesGroupsPageTest, EmbeddedPanelsFollowTheGroupsAndTheNodeIsEvaluatedAsInstalling) {
  Project({{"Core", "Help"}, {"Help", ""}, {"Extras", ""}}, {{"Typical", "Core;Extras??"}});
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;Files;Files")));
  Pump();
  auto* Panel = dynamic_cast<TPropertiesPanel_ITEM*>(PanelForPage(100));
  ASSERT_NE(Panel, nullptr);
  ASSERT_NE(Panel->GroupsList, nullptr);
  auto Listed = [Panel] {
    std::string Out;
    TStrings& I = Panel->GroupsList->ListBox->Items();
    // Each line's name, before its hidden description.
    for (int32_t K = 0; K < I.Count(); ++K) {
      const std::string Line(I[K].View());
      size_t End = 0;
      while (End < Line.size() && static_cast<unsigned char>(Line[End]) >= 0x20) ++End;
      Out += Line.substr(0, End) + ";";
    }
    return Out;
  };
  EXPECT_NE(Listed().find("Extras;"), std::string::npos) << Listed();
  // A group added, renamed and deleted on the types and groups page.
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;Components;Setup types and groups")));
  Pump();
  TypesGroupsHost.AskItem = [](uint32_t, Str& Name, Str&, Str&) {
    Name = Str(Name.Empty() ? "Tools" : "Utilities");
    return true;
  };
  F->Tree_Types_Groups->SetSelected(NodeAt(F->Tree_Types_Groups, "Typical"));
  F->TB_NewGroup->Click();
  EXPECT_NE(Listed().find("Tools;"), std::string::npos) << Listed();
  F->Tree_Types_Groups->SetSelected(NodeAt(F->Tree_Types_Groups, "Typical/Tools"));
  F->TB_TypesGroups_Edit->Click();
  EXPECT_EQ(Listed().find("Tools;"), std::string::npos) << Listed();
  EXPECT_NE(Listed().find("Utilities;"), std::string::npos) << Listed();
  F->Tree_Types_Groups->SetSelected(NodeAt(F->Tree_Types_Groups, "Typical/Utilities"));
  {
    TScriptService S;
    S.ExpectMessageDialog("Group deleting",
                          [](const Str&, const std::vector<Str>&) { return 12; }); // all
    F->TB_TypesGroups_Delete->Click();
  }
  EXPECT_EQ(Listed().find("Utilities;"), std::string::npos) << Listed();
  // The type installs its plain groups and what they contain, and offers
  // its selectable one.
  F->Tree_Types_Groups->SetSelected(NodeAt(F->Tree_Types_Groups, "Typical"));
  EXPECT_EQ(std::string(F->AsInstallingGroups.View()), "Core;Help");
  EXPECT_NE(std::string(F->AsInstallingChoices.View()).find("Extras?"), std::string::npos)
      << F->AsInstallingChoices.c_str();
}

TEST_F(TypesGroupsPageTest, TheCurrentGroupPanelsShowTheGroupAndHoldThePackageBar) {
  Project({{"Core", ""}}, {{"Typical", "Core"}});
  const char* const Panels[] = {"PnlFiles_CurrentGroup", "PnlTempFiles_CurrentGroup",
                                "PnlLinks_CurrentGroup", "PnlRegs_CurrentGroup",
                                "PnlExecs_CurrentGroup", "PnlInis_CurrentGroup",
                                "PnlSpecialSystemChanges_CurrentGroup"};
  for (const char* Name : Panels)
    EXPECT_NE(dynamic_cast<TPanel*>(F->FindComponent(Str(Name))), nullptr) << Name;
  auto* P = dynamic_cast<TPanel*>(F->FindComponent(Str("PnlFiles_CurrentGroup")));
  ASSERT_NE(P, nullptr);
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;Files;Files")));
  Pump();
  F->Tree_GroupsFiles->SetSelected(NodeAt(F->Tree_GroupsFiles, "Typical/Core"));
  Pump();
  EXPECT_EQ(std::string(P->Caption().View()), "Typical\\Core");
  // The package bar stays 22 pixels from the right edge.
  EXPECT_EQ(F->ToolBar_32_64_Files->Parent(), P);
  P->SetWidth(P->Width() - 40);
  EXPECT_EQ(F->ToolBar_32_64_Files->Left(), P->Width() - 22);
  F->ApplyIDEPlus64(true);
  Pump();
  Screenshot(F, "current_group_panel");
}

// A new project has BASE alone; the first group added beside it shows at
// once in the page's tree, selected, with the page showing that group.
TEST_F(TypesGroupsPageTest, TheFirstGroupBesideBaseShowsSelectedOnThePage) {
  ASSERT_EQ(Info_Groups.Stream->RowCount(), 1);
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;Components;Setup types and groups")));
  Pump();
  F->Tree_Types_Groups->SetSelected(NodeAt(F->Tree_Types_Groups, "Always installed groups/BASE"));
  Pump();
  EXPECT_FALSE(F->TB_TypesGroups_Edit->Enabled());
  TypesGroupsHost.AskItem = [](uint32_t, Str& Name, Str&, Str&) {
    Name = Str("Tools");
    return true;
  };
  F->TB_NewGroup->Click();
  Pump();
  ASSERT_EQ(Info_Groups.Stream->RowCount(), 2);
  TTreeNTNode* Tools = NodeAt(F->Tree_Types_Groups, "Always installed groups/Tools");
  ASSERT_NE(Tools, nullptr);
  EXPECT_EQ(F->Tree_Types_Groups->Selected(), Tools);
  EXPECT_EQ(std::string(F->Pnl_TypesGroupsHeader->Caption().View()), "'Tools' group properties");
  EXPECT_TRUE(F->TB_TypesGroups_Edit->Enabled());
  EXPECT_TRUE(F->Grid_Groups->Visible());
  EXPECT_EQ(F->TypesGroupsPageKind, 0);
}

// The page's two help buttons, on its tool bar: the setup types' help and
// the groups' help; the page's help context (what F1 asks for) follows the
// one pressed last.
TEST_F(TypesGroupsPageTest, TheHelpButtonsOfThePageSetItsHelp) {
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;Components;Setup types and groups")));
  Pump();
  const struct {
    const char* Name;
    int32_t Help;
  } Cases[] = {{"TBHelpGroups", 104}, {"ToolButton62", 105}, {"TBHelpGroups", 104}};
  for (const auto& C : Cases) {
    auto* B = dynamic_cast<TToolButton*>(F->FindComponent(Str(C.Name)));
    ASSERT_NE(B, nullptr) << C.Name;
    EXPECT_EQ(B->Parent(), F->ToolBar_Types_Groups) << C.Name;
    EXPECT_TRUE(B->Visible() && B->Enabled()) << C.Name;
    B->Click();
    EXPECT_EQ(F->NBPages->HelpContext, C.Help) << C.Name;
    EXPECT_EQ(F->TreeMainMenu->HelpContext, C.Help) << C.Name;
  }
}

} // namespace
