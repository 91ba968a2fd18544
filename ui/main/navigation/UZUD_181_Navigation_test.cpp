// Page navigation on the real main form: the outlook bar picks the main
// tree, paths pick nodes and pages, Prev and Next walk the history; and the
// history's grid steps on their own.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/main/project/MainFormTestUtil.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridTestUtil.h"
#include "ui/controls/UZUD_181_UtilsTestUtil.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/help/UZUD_181_HelpPanels.h"
#include "ui/main/navigation/UZUD_181_MainNavigation.h"
#include "ui/main/navigation/UZUD_181_NavDraw.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

TEST(NavigationHistory, GridStepsKeepThePositionInRange) {
  LoadTreeDefinitions();
  NavigationState = TNavigationState();
  // Nothing recorded: a step has no page to belong to.
  RecordHistoryGridStep(7, true);
  RecordHistoryGridStep(7, false);
  EXPECT_EQ(HistoryCount(), 0);
  EXPECT_EQ(HistoryPosition(), -1);
  PushNavigationHistory(Str("Global;Main;A"), 0);
  PushNavigationHistory(Str("global;main;a"), 0);
  EXPECT_EQ(HistoryCount(), 1) << "the same path, letter case aside, is not recorded twice";
  // A close without an open step at the first entry: recorded once, in range.
  RecordHistoryGridStep(7, false);
  EXPECT_EQ(HistoryCount(), 1);
  EXPECT_EQ(HistoryPosition(), 0);
  // An open step at the first entry, then its close.
  RecordHistoryGridStep(7, true);
  ASSERT_EQ(HistoryCount(), 2);
  EXPECT_EQ(HistoryPath(0), "Global;Main;A;#");
  EXPECT_EQ(HistoryGrid(0), 7u);
  EXPECT_EQ(HistoryPath(1), "Global;Main;A");
  EXPECT_EQ(HistoryPosition(), 1);
  RecordHistoryGridStep(7, false);
  ASSERT_EQ(HistoryCount(), 1);
  EXPECT_EQ(HistoryPath(0), "Global;Main;A");
  EXPECT_EQ(HistoryGrid(0), 0u);
  EXPECT_EQ(HistoryPosition(), 0);
  // Going back over a step resolves it.
  RecordHistoryGridStep(7, true);
  NavigationHistoryPosition = 0;
  ResolveHistoryGridStep();
  ASSERT_EQ(HistoryCount(), 1);
  EXPECT_EQ(HistoryPath(0), "Global;Main;A");
  // While a replay runs nothing is recorded.
  ++NavigationState.ReplayCount;
  PushNavigationHistory(Str("Global;Main;B"), 0);
  --NavigationState.ReplayCount;
  EXPECT_EQ(HistoryCount(), 1);
  FreeTreeDefinitions();
  EXPECT_EQ(HistoryCount(), 0);
  PushNavigationHistory(Str("Global;Main;B"), 0); // no table: nothing, no fault
}

class MainNavigationTest : public ::testing::Test {
public:
  MainNavigationTest() : Dog(60000) {}

protected:
  void SetUp() override {
    InitTests();
    NavigationState = TNavigationState();
    F = MainFormTest::OpenMainForm();
  }
  void TearDown() override {
    MainFormTest::CloseMainForm(F);
    NavigationState = TNavigationState();
  }
  Str SelectedText() {
    return F->TreeMainMenu->Selected() ? F->TreeMainMenu->Selected()->Text() : Str();
  }
  // A property grid on the main form, its cell classes and routines
  // registered as the builder registers them.
  TDrawGrid* MakePropertyGrid(TGrid_Info& Info) {
    InitGridsGlobal();
    RegisterGridCellClasses();
    RegisterKeyObjsRoutines();
    RegisterRowCallbacks();
    return GridTest::CreatePropertyGrid(F, &Info, 300, 60, 600, 500);
  }
  // The first declared grid definition with a group that Wanted accepts,
  // and that group's index in it (a grid's model is a copy of its
  // definition, its groups at the same indexes).
  struct TDeclaredGroup {
    TObjsRows* Def = nullptr;
    int32_t Index = -1;
  };
  template <typename P> static TDeclaredGroup FindDeclaredGroup(P&& Wanted) {
    TObjsRows* Defs[256];
    const int32_t N = GetAllGridDefinitions(Defs, 256);
    for (int32_t I = 0; I < N; ++I)
      for (int32_t K = 0; K < Defs[I]->GroupCount; ++K)
        if (const TObjsRowGroup* G = Defs[I]->Groups[K]; G && Wanted(*Defs[I], *G))
          return {Defs[I], K};
    return {};
  }
  TWatchdog Dog;
  TFormMain* F = nullptr;
};

// The page title stands on its header band: the item pages' white texts
// (band 39) show on it, a page without a band (0; a colour in the second
// band value is none) keeps its dark texts on white.
TEST_F(MainNavigationTest, PageTitlesStandOnTheirHeaderBands) {
  auto Level = [](int32_t X) { return RGB(20 + X / 15, 140, 60); };
  TBmpFrame Strip{};
  DrawTest::MakeStrip(Strip, 75 * 15, 60, [&](int32_t X, int32_t) { return Level(X); });
  ControlServices.BandStrip = &Strip;
  TMainNavigation& N = *F->Navigation;
  const struct {
    const char *Left, *Right;
    int32_t Band, Second, LeftColour, RightColour;
    bool OnBand;
  } Cases[] = {
      {"Items to install -", "FILES", 39, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, true},
      {"Product informations", " - Product", 0, 0x800000, 0x800000, 0, false},
  };
  const int32_t W = 500, H = 30;
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Left);
    N.TitleLeft = Str(C.Left);
    N.TitleRight = Str(C.Right);
    N.Band = C.Band;
    N.SecondBand = C.Second;
    N.LeftColour = C.LeftColour;
    N.RightColour = C.RightColour;
    HDC Screen = GetDC(nullptr);
    HDC M = CreateCompatibleDC(Screen);
    HBITMAP B = CreateCompatibleBitmap(Screen, W, H);
    HGDIOBJ Old = SelectObject(M, B);
    PaintPageTitle(M, RECT{0, 0, W, H}, N);
    // Over the first letters of the title.
    int32_t Band = 0, Left = 0;
    for (int32_t Y = 0; Y < H - 2; ++Y)
      for (int32_t X = 0; X < 60; ++X) {
        const COLORREF P = GetPixel(M, X, Y);
        Band += P == Level(C.Band * 15);
        Left += P == COLORREF(C.LeftColour);
      }
    SelectObject(M, Old);
    DeleteObject(B);
    DeleteDC(M);
    ReleaseDC(nullptr, Screen);
    if (C.OnBand) {
      EXPECT_GT(Band, 0) << "the band shows";
      EXPECT_GT(Left, 0) << "the white texts show on it";
      EXPECT_GT(Band, Left) << "the band stands behind them";
    } else {
      EXPECT_EQ(Band, 0) << "no band";
      EXPECT_GT(Left, 0) << "navy title";
    }
  }
  ControlServices.BandStrip = nullptr;
  FreeBmpFrame(Strip);
}

TEST_F(MainNavigationTest, TheMainTreeStartsOnTableZeroWithItsFirstPage) {
  EXPECT_EQ(NavigationState.ShownSlot, 0);
  EXPECT_EQ(TableOfTree(F->TreeMainMenu), GetTreeTable(0));
  EXPECT_EQ(SelectedText(), "Product informations");
  EXPECT_EQ(F->NBPages->ActivePage(), "Basics Lng");
  EXPECT_EQ(F->Navigation->TitleLeft, "Product informations");
  EXPECT_EQ(F->Navigation->TitleRight, " - Product");
  EXPECT_EQ(F->CurrentNodePath(), "Global;Main;Product informations");
  EXPECT_EQ(F->CurrentNodeNavigationId(), 100);
  EXPECT_EQ(HistoryCount(), 1);
  EXPECT_FALSE(F->TBPage_Prev->Enabled());
  EXPECT_FALSE(F->TBPage_Next->Enabled());
  EXPECT_FALSE(F->PageP1->Enabled());
  EXPECT_FALSE(F->Navigation->TreeIcon.Empty()) << "the first outlook item's icon";
  // Every tree of the form is bound and drawn by the navigation painter.
  for (TTreeNT* T : {F->TreeMainMenu, F->TreeHelpProc, F->Tree_HelpProc_Project,
                     F->TreeFilesFoldersGridFiles, F->TreeFoldersGridSpecialSystemChanges,
                     F->Tree_GroupsFiles, F->Tree_GroupsInis, F->Tree_GroupsSpecialSystemChanges}) {
    ASSERT_NE(T, nullptr);
    EXPECT_NE(TreeBinding(T), nullptr) << T->Name.c_str();
    EXPECT_TRUE(static_cast<bool>(T->OnOwnerDraw)) << T->Name.c_str();
  }
  EXPECT_EQ(F->Tree_GroupsFiles->Color(), clWhite);
  EXPECT_GT(F->TreeHelpProc->Items()->Count(), 0) << "the built-in help procedure tree";
}

TEST_F(MainNavigationTest, AProjectReadOpensOnTheFirstPageOfTheMainTree) {
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Output files;Package type [Full];CD Image output")));
  ASSERT_TRUE(ProjectRoadHost.ShowFirstPage);
  ProjectRoadHost.ShowFirstPage();
  EXPECT_EQ(NavigationState.ShownSlot, 0);
  EXPECT_EQ(SelectedText(), GetTreeTable(0)->GetString(tcTreeS, 0));
}

TEST_F(MainNavigationTest, AnOutlookItemRebindsTheMainTreeWithItsTitleAndIcon) {
  F->Navigation->TreeIcon.SetSize(0, 0);
  F->OutlookMenu->SelectItemByCaption(Str("Output files"));
  Pump();
  EXPECT_EQ(NavigationState.ShownSlot, 9);
  EXPECT_EQ(TableOfTree(F->TreeMainMenu), GetTreeTable(9));
  EXPECT_EQ(F->PnlTitleTreeView->Caption(), "Output files");
  EXPECT_FALSE(F->Navigation->TreeIcon.Empty());
  EXPECT_EQ(SelectedText(), GetTreeTable(9)->GetString(tcTreeS, 0));
  F->OutlookMenu->SelectItemByCaption(Str("Installer dialogs"));
  Pump();
  EXPECT_EQ(NavigationState.ShownSlot, 11);
  EXPECT_EQ(F->PnlTitleTreeView->Caption(), "Installer dialogs");
  EXPECT_GT(F->TreeMainMenu->Items()->Count(), 40);
}

TEST_F(MainNavigationTest, PathsSelectNodesAndTheHistoryWalksThem) {
  const Str A("Global;Main;Installer options;Updating modes");
  const Str B("Global;Output files;Package type [Full];CD Image output");
  const Str C("Global;Images;Images");
  const int32_t Start = HistoryCount();
  EXPECT_FALSE(F->NavigateToPath(F->CurrentNodePath())) << "already there";
  EXPECT_EQ(HistoryCount(), Start);
  EXPECT_FALSE(F->NavigateToPath(Str("Global;No such tree;X")));
  EXPECT_FALSE(F->NavigateToPath(Str("Global;Main;No such node")));
  EXPECT_EQ(HistoryCount(), Start);
  ASSERT_TRUE(F->NavigateToPath(A));
  EXPECT_EQ(F->CurrentNodePath(), A);
  EXPECT_EQ(F->NBPages->ActivePage(), "Basics Lng");
  EXPECT_EQ(F->Navigation->TitleRight, " - Updating modes");
  ASSERT_TRUE(F->NavigateToPath(B));
  EXPECT_EQ(NavigationState.ShownSlot, 9);
  EXPECT_EQ(F->CurrentNodePath(), B);
  EXPECT_EQ(HistoryCount(), Start + 2);
  EXPECT_TRUE(F->TBPage_Prev->Enabled());
  EXPECT_FALSE(F->TBPage_Next->Enabled());
  // Back and Next replay the entries without recording any.
  Click(F->TBPage_Prev);
  EXPECT_EQ(F->CurrentNodePath(), A);
  EXPECT_EQ(NavigationState.ShownSlot, 0);
  EXPECT_EQ(F->PnlTitleTreeView->Caption(), "Main");
  EXPECT_TRUE(F->TBPage_Next->Enabled());
  F->GoForwardPage();
  EXPECT_EQ(F->CurrentNodePath(), B);
  EXPECT_EQ(HistoryCount(), Start + 2);
  // A new page after Back drops the entries ahead.
  F->GoBackPage();
  ASSERT_TRUE(F->NavigateToPath(C));
  EXPECT_EQ(HistoryCount(), Start + 2);
  EXPECT_EQ(HistoryPath(HistoryCount() - 1), C);
  EXPECT_FALSE(F->TBPage_Next->Enabled());
  // "Global;Main" is the first row of the Main tree.
  ASSERT_TRUE(F->NavigateToPath(Str("global;main")));
  EXPECT_EQ(SelectedText(), "Product informations");
  // Back from the first entry does nothing.
  NavigationHistoryPosition = 0;
  F->UpdatePageButtons();
  EXPECT_FALSE(F->TBPage_Prev->Enabled());
  F->GoBackPage();
  EXPECT_EQ(HistoryPosition(), 0);
  // A click on a node records it.
  NavigationHistoryPosition = HistoryCount() - 1;
  TTreeNTNode* N = NodeOfRow(GetTreeTable(0), 6);
  ASSERT_NE(N, nullptr);
  Click(F->TreeMainMenu, N->DisplayRect(true).left + 20, N->DisplayRect(true).top + 4);
  EXPECT_EQ(SelectedText(), "Uninstaller options");
  EXPECT_EQ(HistoryPath(HistoryCount() - 1), "Global;Main;Uninstaller options");
}

TEST_F(MainNavigationTest, ARowGroupStepIsUndoneByBack) {
  auto* Grid = new TDrawGrid(F);
  int32_t Toggles = 0;
  F->ToggleGridGroup = [&](TDrawGrid* G) {
    EXPECT_EQ(G, Grid);
    ++Toggles;
  };
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Main;Installer options")));
  const int32_t Count = HistoryCount();
  const Str Page = F->CurrentNodePath();
  F->RecordGridStep(Grid, false);
  EXPECT_EQ(HistoryCount(), Count) << "a close without a step records the page once";
  F->RecordGridStep(Grid, true);
  ASSERT_EQ(HistoryCount(), Count + 1);
  EXPECT_EQ(HistoryPath(Count - 1), Page + ";#");
  EXPECT_TRUE(F->TBPage_Prev->Enabled());
  F->GoBackPage();
  EXPECT_EQ(Toggles, 1) << "Back closes the group again";
  EXPECT_EQ(HistoryCount(), Count) << "and the history loses the step";
  EXPECT_EQ(HistoryPath(HistoryPosition()), Page);
  EXPECT_EQ(F->CurrentNodePath(), Page);
  EXPECT_FALSE(F->TBPage_Next->Enabled());
}

TEST_F(MainNavigationTest, ADeepPathOpensItsAncestorsAndShowsPageAndTitles) {
  const Str P(
      "Forms;Installer dialogs;Installation-time errors;File retrieving errors;Corrupted or "
      "missing file");
  ASSERT_TRUE(F->NavigateToPath(P));
  EXPECT_EQ(NavigationState.ShownSlot, 11);
  EXPECT_EQ(F->PnlTitleTreeView->Caption(), "Installer dialogs");
  TTreeNTNode* N = F->TreeMainMenu->Selected();
  ASSERT_NE(N, nullptr);
  EXPECT_EQ(N->Text(), "Corrupted or missing file");
  EXPECT_TRUE(N->IsVisible()) << "every ancestor expanded";
  ASSERT_NE(N->Parent(), nullptr);
  EXPECT_EQ(N->Parent()->Text(), "File retrieving errors");
  const TNodeRow R = NodeRow(N);
  ASSERT_GE(R.Row, 0);
  EXPECT_EQ(F->NBPages->ActivePage(), R.Table->GetString(tcTitle, R.Row));
  EXPECT_EQ(F->Navigation->TitleLeft, R.Table->GetString(tcTitleL, R.Row));
  EXPECT_EQ(F->Navigation->TitleRight, R.Table->GetString(tcTitleR, R.Row));
  EXPECT_EQ(F->PnlMDITitle->Caption(), F->Navigation->TitleLeft);
  // The expanded ancestors are kept in their rows.
  EXPECT_NE(R.Table->GetInteger(tcNodeMode, NodeRow(N->Parent()).Row) & nmExpanded, 0);
  EXPECT_TRUE(F->NavigateToNavigationId(41));
  EXPECT_EQ(SelectedText(), "Installation confirm");
  EXPECT_FALSE(F->NavigateToNavigationId(151)) << "no built-in tree holds it";
  EXPECT_TRUE(Screenshot(F, "zud_nav_dialogs"));
}

TEST_F(MainNavigationTest, InstallerFormPagesWithTheirChecksAndSpace) {
  ASSERT_TRUE(F->NavigateToPath(Str("Forms;Installer form;Pages;XX6. Components selection")));
  TTreeNTNode* N = F->TreeMainMenu->Selected();
  ASSERT_NE(N, nullptr);
  const TNodeRow R = NodeRow(N);
  ASSERT_GE(R.Row, 0);
  EXPECT_EQ(F->NBPages->ActivePage(), "WizardPages");
  const int32_t Mode = R.Table->GetInteger(tcNodeMode, R.Row);
  ASSERT_NE(Mode & (nmCheck | nmFixedCheck), 0) << "a page node carries a check box";
  // Space asks the project's page switch, and follows its answer.
  bool Allow = false;
  NavigationHost.MainTreeClickFilter = [&](TTreeNTNode*, TMFldStream*, int32_t) { return Allow; };
  F->TreeMainMenu->SetFocus();
  Key(VK_SPACE, 0, F->TreeMainMenu);
  EXPECT_EQ(R.Table->GetInteger(tcNodeMode, R.Row), Mode);
  if (!(Mode & nmFixedCheck)) {
    Allow = true;
    Key(VK_SPACE, 0, F->TreeMainMenu);
    EXPECT_EQ(R.Table->GetInteger(tcNodeMode, R.Row) & nmUnchecked, (~Mode) & nmUnchecked);
    Key(VK_SPACE, 0, F->TreeMainMenu);
    EXPECT_EQ(R.Table->GetInteger(tcNodeMode, R.Row), Mode);
  }
  // One page unchecked for the picture.
  ToggleCheck(R.Table, R.Row + 1, false);
  EXPECT_TRUE(Screenshot(F, "zud_nav_main"));
}

TEST_F(MainNavigationTest, EveryBuiltInRowShowsAPageTheNotebookHas) {
  std::set<std::string> Pages;
  for (int32_t I = 0; I < F->NBPages->PageCount(); ++I)
    Pages.insert(std::string(F->NBPages->Pages()[I].View()));
  auto Check = [&](const char* Mode) {
    for (const TOutlookTableTab& Tab : MainOutlookTable())
      for (const TOutlookTableItem& Item : Tab.Items) {
        const int32_t Slot = TreeNameToSlot(Str(Item.Caption), -1);
        ASSERT_GE(Slot, 0) << Item.Caption;
        const TMFldStream* T = GetTreeTable(Slot);
        ASSERT_NE(T, nullptr) << Item.Caption;
        for (int32_t R = 0; R < T->RowCount(); ++R) {
          Str Page = T->GetString(tcTitle, R);
          if (Page.Empty()) Page = T->GetString(tcTreeS, R);
          EXPECT_TRUE(Pages.count(std::string(Page.View())))
              << Mode << ": " << Item.Caption << " row " << R << " page " << Page.c_str();
        }
      }
  };
  for (const int32_t Flags : {0, 4, 8 | 4, 0x11}) {
    ApplyExtensionsMode(Flags);
    Check(std::to_string(Flags).c_str());
  }
  ApplyExtensionsMode(0);
}

TEST_F(MainNavigationTest, APaletteDisplayDrawsTheRightTitleInTheLeftColours) {
  // "Product informations": band 0, second 0x800000, left colour 0x800000,
  // right colour 0.
  auto NavyInk = [&] {
    const RECT R{0, 0, 400, 28};
    TBitmap B(R.right, R.bottom);
    PaintPageTitle(B.DC(), R, *F->Navigation);
    int32_t N = 0;
    for (int32_t Y = 0; Y < R.bottom; ++Y)
      for (int32_t X = 0; X < R.right; ++X)
        if (GetPixel(B.DC(), X, Y) == 0x800000) ++N;
    return N;
  };
  NavigationHost.PaletteDisplay = [] { return false; };
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Main;Installer options")));
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Main;Product informations")));
  EXPECT_EQ(F->Navigation->SecondBand, 0x800000);
  EXPECT_EQ(F->Navigation->RightColour, 0);
  const int32_t TrueColour = NavyInk();
  NavigationHost.PaletteDisplay = [] { return true; };
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Main;Installer options")));
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Main;Product informations")));
  EXPECT_EQ(F->Navigation->SecondBand, F->Navigation->Band);
  EXPECT_EQ(F->Navigation->RightColour, F->Navigation->LeftColour);
  EXPECT_GT(NavyInk(), TrueColour + 10) << "the right part now in the left colour too";
}

TEST_F(MainNavigationTest, FolderHintsAndTheTreeFontsCharset) {
  auto T = CreateTreeDefinitionTable();
  ParseTreeDefinition(*T, Str("Shown;;1;;;Display caption;A comment;NAME\x02"
                              "Named;;1;;;;;NAME2\x02"));
  BuildTreeNodes(F->TreeFilesFoldersGridFiles, T.get());
  Str Hint;
  F->FolderNodeHint(F->TreeFilesFoldersGridFiles, NodeOfRow(T.get(), 0), Hint);
  EXPECT_EQ(Hint, "Display caption - A comment");
  F->FolderNodeHint(F->TreeFilesFoldersGridFiles, NodeOfRow(T.get(), 1), Hint);
  EXPECT_EQ(Hint, "NAME2") << "no display caption: the name, no comment";
  ASSERT_TRUE(static_cast<bool>(F->TreeFilesFoldersGridFiles->OnHint));
  BuildTreeNodes(F->TreeFilesFoldersGridFiles, nullptr);
  TFontNameCharsetInfo Info;
  Info.Charset = 204;
  Info.Name = Str("Arial");
  ApplyTreeFontCharset(F->TreeMainMenu, Info);
  EXPECT_EQ(F->TreeMainMenu->Font().Charset(), 204);
  EXPECT_EQ(F->TreeMainMenu->Font().Name(), "Arial");
}

TEST_F(MainNavigationTest, ARowGroupOpenedInAPropertyGridIsAHistoryStep) {
  TGrid_Info Info;
  TDrawGrid* Grid = MakePropertyGrid(Info);
  const TDeclaredGroup Found = FindDeclaredGroup(
      [](const TObjsRows&, const TObjsRowGroup& G) { return (G.Flags & ogCollapsible) != 0; });
  ASSERT_NE(Found.Def, nullptr) << "some declared grid has a group that opens";
  AttachGridRows(Grid, Found.Def, false);
  auto* Button =
      dynamic_cast<TSpeedButton*>(LiveGridControl(Info.Model->Groups[Found.Index]->ExpandButton));
  ASSERT_NE(Button, nullptr);
  // Closed first, without a step to take back: nothing is recorded.
  if (Button->Down()) SetGroupExpanded(Button, false);
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Main;Installer options")));
  const int32_t Count = HistoryCount();
  const Str Page = F->CurrentNodePath();
  Button = dynamic_cast<TSpeedButton*>(LiveGridControl(Button));
  ASSERT_NE(Button, nullptr);
  Button->Click();
  ASSERT_EQ(HistoryCount(), Count + 1);
  EXPECT_EQ(HistoryPath(Count - 1), Page + ";#");
  EXPECT_EQ(HistoryGrid(Count - 1), Grid->Id());
  // Back closes the group through the grid; that toggle is no new step.
  F->GoBackPage();
  EXPECT_EQ(HistoryCount(), Count);
  EXPECT_EQ(HistoryPath(HistoryPosition()), Page);
  ReleaseGridRows(Grid);
  FreeDeferredGridControls();
}

int32_t SharedHelpHistoryLock() {
  return SharedHelpHistory.LockCount;
}

// The switch button of the first group of Grid that opens a linked table.
TSpeedButton* LinkedTableButton(TDrawGrid* Grid, bool Return) {
  TGrid_Info* I = GridInfoOf(Grid);
  if (!I || !I->Model) return nullptr;
  for (int32_t K = 0; K < I->Model->GroupCount; ++K)
    if (TObjsRowGroup* G = I->Model->Groups[K];
        G && G->Linked && (G->Flags & ogLinked) && ((G->Flags & ogReturnLink) != 0) == Return)
      if (auto* B = dynamic_cast<TSpeedButton*>(LiveGridControl(G->SwitchButton));
          B && B->Visible())
        return B;
  return nullptr;
}

bool ShowsReturnLink(TDrawGrid* Grid) {
  TGrid_Info* I = GridInfoOf(Grid);
  if (!I || !I->Model) return false;
  for (int32_t K = 0; K < I->Model->GroupCount; ++K)
    if (TObjsRowGroup* G = I->Model->Groups[K]; G && (G->Flags & ogReturnLink)) return true;
  return false;
}

// A user opens a linked table on an installer-form page ("Form" of the
// form's general grid): the page history holds it as a step, Back returns
// the grid to its own table, and the grid's own return button takes the
// step back as well. The help history's lock is down again after each.
TEST_F(MainNavigationTest, ALinkedTableOpenedOnAPageIsAHistoryStepThatBackReturnsFrom) {
  ASSERT_TRUE(F->NavigateToPath(Str("Forms;Installer form;Pages;XX1. Introduction")));
  Pump();
  // The installer form's pages: the first whose grid offers a linked table.
  TDrawGrid* Grid = nullptr;
  TSpeedButton* Open = nullptr;
  std::vector<Str> Paths;
  for (TTreeNTNode* N = F->TreeMainMenu->Items()->GetFirstNode(); N; N = N->GetNext())
    Paths.push_back(F->GetNodePath(N));
  for (const Str& P : Paths) {
    F->NavigateToPath(P);
    Pump();
    for (TDrawGrid* G : {F->Grid_Pages, F->Grid_Basics, F->Grid_BasicsLng})
      if (G && G->Visible() && (Open = LinkedTableButton(G, false)) != nullptr) {
        Grid = G;
        break;
      }
    if (Grid) break;
  }
  ASSERT_NE(Grid, nullptr) << "some page of the installer form shows a linked table's button";
  Screenshot(F, "page_linked_table_buttons");
  const TObjsRows* Own = GridInfoOf(Grid)->Model;
  const int32_t Count = HistoryCount();
  const Str Page = F->CurrentNodePath();
  Click(Open);
  Pump();
  ASSERT_TRUE(ShowsReturnLink(Grid)) << "the grid shows the linked table";
  Screenshot(F, "page_linked_table_opened");
  ASSERT_EQ(HistoryCount(), Count + 1);
  EXPECT_EQ(HistoryPath(Count - 1), Page + ";#");
  EXPECT_EQ(HistoryGrid(Count - 1), Grid->Id());
  EXPECT_EQ(HistoryStepKind(Count - 1), TGridStepKind::LinkedTable);
  EXPECT_EQ(SharedHelpHistoryLock(), 0);
  ASSERT_TRUE(F->TBPage_Prev->Enabled());
  Click(F->TBPage_Prev);
  Pump();
  EXPECT_FALSE(ShowsReturnLink(Grid)) << "Back returns the grid to its own table";
  EXPECT_EQ(GridInfoOf(Grid)->Model, Own);
  EXPECT_EQ(HistoryCount(), Count) << "and the history loses the step";
  EXPECT_EQ(HistoryPath(HistoryPosition()), Page);
  EXPECT_EQ(F->CurrentNodePath(), Page);
  // Opened again and left by the grid's own return button: no step stays.
  Open = LinkedTableButton(Grid, false);
  ASSERT_NE(Open, nullptr);
  Click(Open);
  Pump();
  ASSERT_EQ(HistoryCount(), Count + 1);
  TSpeedButton* Back = LinkedTableButton(Grid, true);
  ASSERT_NE(Back, nullptr);
  Click(Back);
  Pump();
  EXPECT_FALSE(ShowsReturnLink(Grid));
  EXPECT_EQ(HistoryCount(), Count);
  EXPECT_EQ(HistoryPath(HistoryPosition()), Page);
  EXPECT_EQ(SharedHelpHistoryLock(), 0);
}

// A grid showing one group alone is a step too: Back shows all groups
// again. (No settings grid of the builder offers the one-group switch
// today, so the test gives a declared grid's group that switch.)
TEST_F(MainNavigationTest, AGridShowingOneGroupAloneIsAHistoryStep) {
  TGrid_Info Info;
  TDrawGrid* Grid = MakePropertyGrid(Info);
  const TDeclaredGroup Found =
      FindDeclaredGroup([](const TObjsRows& D, const TObjsRowGroup& G) {
        return D.GroupCount >= 2 && !(G.Flags & (ogLinked | ogCollapsible | ogTabbed));
      });
  ASSERT_NE(Found.Def, nullptr);
  TObjsRowGroup* Group = Found.Def->Groups[Found.Index];
  const int32_t OldFlags = Group->Flags;
  Group->Flags |= ogSingleSwitch;
  struct TRestore {
    TObjsRowGroup* G;
    int32_t F;
    ~TRestore() { G->Flags = F; }
  } Restore{Group, OldFlags};
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Main;Installer options")));
  AttachGridRows(Grid, Found.Def, false);
  Pump();
  auto* Switch =
      dynamic_cast<TSpeedButton*>(LiveGridControl(Info.Model->Groups[Found.Index]->SwitchButton));
  ASSERT_NE(Switch, nullptr);
  const int32_t Count = HistoryCount();
  const Str Page = F->CurrentNodePath();
  Click(Switch);
  Pump();
  ASSERT_GT(Info.Model->OnlyGroup, 0);
  ASSERT_EQ(HistoryCount(), Count + 1);
  EXPECT_EQ(HistoryStepKind(Count - 1), TGridStepKind::SingleGroup);
  EXPECT_EQ(HistoryGrid(Count - 1), Grid->Id());
  F->GoBackPage();
  Pump();
  EXPECT_EQ(Info.Model->OnlyGroup, 0) << "Back shows every group again";
  EXPECT_EQ(HistoryCount(), Count);
  EXPECT_EQ(HistoryPath(HistoryPosition()), Page);
  ReleaseGridRows(Grid);
  FreeDeferredGridControls();
}

} // namespace
