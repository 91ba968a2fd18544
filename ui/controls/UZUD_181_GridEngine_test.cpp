// The property-grid engine on a shown grid: every declared grid built,
// expanded, switched and released; the bindings against the default
// project text.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <typeinfo>
#include <vector>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Utils_looks.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "text/TextTestUtil.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_GridTestUtil.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_RowCallbacks.h"
#include "ui/controls/UZUD_181_ProjectTestUtil.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/Spin.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

Str ReadDefaultFile() {
  return ReadWholeFile(ZUD_SOURCE_DIR "/data/Init/Default.ifn");
}

class GridEngineTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    GridTest::RegisterGrids();
    ProjectHost.SetModified = [this](bool M) { Modified = M; };
    Form = new TForm(Application);
    Form->SetBounds(40, 40, 640, 700);
    Grid = GridTest::CreatePropertyGrid(Form, &Info, 0, 0, 600, 660);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    GridTest::FreeGridForm(Grid, Form);
    GridTest::ResetGridWorld();
  }
  // Every shown cell in walk order with the group index.
  struct TShown {
    TInObj* Cell;
    int32_t Group;
  };
  std::vector<TShown> ShownCells() {
    struct U {
      std::vector<TShown> V;
      int32_t K = -1;
    } u;
    WalkRowModel(
        Info.Model,
        [](TObjsRowGroup*, int32_t k, void* P, uint32_t) {
          static_cast<U*>(P)->K = k;
          return true;
        },
        nullptr, 0, &u, nullptr,
        [](TInObj* c, int32_t, void* P) {
          static_cast<U*>(P)->V.push_back({c, static_cast<U*>(P)->K});
          return true;
        });
    return u.V;
  }
  // Every shown cell with a kind has a live, shown control of that kind;
  // the windowed ones in ascending tab order.
  void CheckCells(const char* Where) {
    SCOPED_TRACE(Where);
    int32_t LastTab = -1;
    for (const TShown& S : ShownCells()) {
      TInObj* c = S.Cell;
      if (c->ControlClass == TGridControlKind::None) continue;
      TControl* Ctl = LiveGridControl(c->Control);
      ASSERT_NE(Ctl, nullptr) << GridControlKindName(c->ControlClass);
      EXPECT_EQ(Ctl->Parent(), Grid);
      EXPECT_TRUE(Ctl->Visible()) << GridControlKindName(c->ControlClass);
      TGridControlKind K;
      if (IsGridStandIn(Ctl, &K)) {
        EXPECT_EQ(K, c->ControlClass);
        StandIns.insert(GridControlKindName(K));
      } else {
        TControl* Fresh = CreateGridControl(c->ControlClass, nullptr);
        EXPECT_EQ(typeid(*Ctl), typeid(*Fresh)) << GridControlKindName(c->ControlClass);
        FreeComponent(Fresh);
      }
      if (auto* W = dynamic_cast<TWinControl*>(Ctl)) {
        EXPECT_GT(W->TabOrder(), LastTab) << GridControlKindName(c->ControlClass);
        LastTab = W->TabOrder();
      }
    }
  }
  bool HasStretchOrGrow() {
    bool Any = false;
    struct U {
      bool* Any;
    } u{&Any};
    WalkRowModel(
        Info.Model, nullptr,
        [](TObjsRow* r, int32_t, int32_t, void* P) {
          if (r->State & orStretch) *static_cast<U*>(P)->Any = true;
          return true;
        },
        0, &u, nullptr,
        [](TInObj* c, int32_t, void* P) {
          if (c->Layout & 0x8) *static_cast<U*>(P)->Any = true;
          return true;
        });
    return Any;
  }
  int32_t GridRowsSum() {
    int32_t S = 0;
    for (int32_t r = 0; r < Grid->RowCount(); ++r) S += Grid->RowHeights(r) + 1;
    return S;
  }

  TWatchdog Dog{120000};
  TForm* Form = nullptr;
  TDrawGrid* Grid = nullptr;
  TGrid_Info Info;
  bool Modified = false;
  std::set<std::string> StandIns;
};

} // namespace

// ---- Every declared grid ----

TEST_F(GridEngineTest, EveryDefinitionBuildsExpandsSwitchesTabsAndReleases) {
  TObjsRows* Defs[256];
  const int32_t N = GetAllGridDefinitions(Defs, 256);
  ASSERT_EQ(N, 111);
  const int32_t Base = Grid->ComponentCount();
  const int32_t Live = LiveComponentCount();
  for (int32_t i = 0; i < N; ++i) {
    SCOPED_TRACE(testing::Message() << "definition " << i << " " << Defs[i]->Text.c_str());
    const int32_t H = AttachGridRows(Grid, Defs[i], false);
    ASSERT_NE(Info.Model, nullptr);
    EXPECT_NE(Info.Model, Defs[i]) << "a grid shows a copy";
    EXPECT_EQ(Info.RowsHeight, H);
    if (!HasStretchOrGrow()) {
      EXPECT_EQ(H, GridRowsSum());
    }
    CheckCells("built");
    // Every group collapsed and expanded through its button.
    for (int32_t k = 0; k < Info.Model->GroupCount; ++k) {
      TObjsRowGroup* g = Info.Model->Groups[k];
      auto* B = dynamic_cast<TSpeedButton*>(LiveGridControl(g ? g->ExpandButton : nullptr));
      if (!B) continue;
      const bool Down = B->Down();
      SetGroupExpanded(B, !Down);
      CheckCells("toggled");
      if (auto* B2 =
              dynamic_cast<TSpeedButton*>(LiveGridControl(Info.Model->Groups[k]->ExpandButton)))
        SetGroupExpanded(B2, Down);
      CheckCells("toggled back");
    }
    // Every tab of every tabbed group.
    for (int32_t k = 0; k < Info.Model->GroupCount; ++k) {
      TObjsRowGroup* g = Info.Model->Groups[k];
      auto* T = dynamic_cast<TTabControl*>(LiveGridControl(g ? g->TabControl : nullptr));
      if (!T) continue;
      const int32_t Tabs = T->Tabs().Count();
      for (int32_t t = Tabs - 1; t >= 0; --t) {
        T->SetTabIndex(t);
        static_cast<TPropTabControl*>(T)->DoChange(); // as the user's change
        EXPECT_EQ(g->TabIndex, t);
        CheckCells("tab");
      }
    }
  }
  ReleaseGridRows(Grid);
  FreeDeferredGridControls();
  EXPECT_EQ(Info.Model, nullptr);
  EXPECT_EQ(Grid->ComponentCount(), Base);
  EXPECT_EQ(LiveComponentCount(), Live);
  // The kinds whose classes come with later work stand in.
  std::string L;
  for (auto& S : StandIns) L += S + " ";
  RecordProperty("StandIns", L);
  EXPECT_EQ(StandIns.count("TGrid_Edit"), 0u);
  EXPECT_EQ(StandIns.count("TGrid_SpinEdit"), 0u);
}

TEST_F(GridEngineTest, LinkedTableOpensAsACopyAndReturnsToTheGridsCopy) {
  TObjsRows* Defs[256];
  const int32_t N = GetAllGridDefinitions(Defs, 256);
  TObjsRows* Def = nullptr;
  int32_t K = -1;
  for (int32_t i = 0; i < N && !Def; ++i)
    for (int32_t k = 0; k < Defs[i]->GroupCount; ++k)
      if (Defs[i]->Groups[k] && (Defs[i]->Groups[k]->Flags & ogLinked) &&
          Defs[i]->Groups[k]->Linked) {
        Def = Defs[i];
        K = k;
        break;
      }
  ASSERT_NE(Def, nullptr);
  TObjsRows* Target = Def->Groups[K]->Linked;
  const int32_t TargetFlags = Target->Groups[Def->Groups[K]->LinkIndex]->Flags;
  AttachGridRows(Grid, Def, false);
  TObjsRows* Mine = Info.Model;
  auto* B = dynamic_cast<TSpeedButton*>(LiveGridControl(Mine->Groups[K]->SwitchButton));
  ASSERT_NE(B, nullptr);
  B->Click();
  Pump();
  ASSERT_NE(Info.Model, Mine);
  EXPECT_EQ(Info.Model->Source, Target) << "a copy of the linked table";
  EXPECT_EQ(Target->Groups[Def->Groups[K]->LinkIndex]->Flags, TargetFlags)
      << "definition unchanged";
  EXPECT_EQ(FindLinkedTable(Info.Model), Mine);
  TObjsRowGroup* Back = Info.Model->Groups[Info.Model->LinkIndex];
  auto* RB = dynamic_cast<TSpeedButton*>(LiveGridControl(Back->SwitchButton));
  ASSERT_NE(RB, nullptr);
  EXPECT_TRUE(RB->Down()) << "pressed in the target group";
  ASSERT_TRUE(Screenshot(Form, "grid_linked_table"));
  FreeDeferredGridControls();
  EXPECT_EQ(LiveGridControl(B), nullptr) << "the button goes after its event";
  RB->Click();
  Pump();
  EXPECT_EQ(Info.Model, Mine) << "back to the grid's own copy";
  CheckCells("returned");
  FreeDeferredGridControls();
}

// A tiny model of two tabbed groups of edit boxes.
namespace {

TInObj EditCells[4][1];
TObjsRow TabRows[2][2];
TObjsRowGroup TabGroups[2];
TObjsRows TabModel;
const char* const TabCellTexts[4] = {"Group one, first tab", "Group one, second tab",
                                     "Group two, first tab", "Group two, second tab"};

TObjsRows* MakeTabModel() {
  for (int32_t g = 0; g < 2; ++g) {
    for (int32_t r = 0; r < 2; ++r) {
      TInObj& C = EditCells[g * 2 + r][0];
      C = TInObj{};
      C.ControlClass = TGridControlKind::TGrid_Edit;
      // As the declared tabbed rows: the cell sits below the 22-pixel strip.
      C.Layout = 0x102;
      C.Top = 1;
      C.Left = 2;
      C.Caption = TabCellTexts[g * 2 + r];
      TabRows[g][r] = TObjsRow{};
      TabRows[g][r].Caption = r ? "Second" : "First";
      TabRows[g][r].TabKey = r + 1;
      TabRows[g][r].Height = 46;
      TabRows[g][r].Color = 0xDEFFFF;
      TabRows[g][r].BottomLineColor = 0xC0C0C0;
      TabRows[g][r].CellCount = 1;
      TabRows[g][r].Cells = &C;
    }
    TabGroups[g] = TObjsRowGroup{};
    TabGroups[g].Flags = ogTabbed;
    TabGroups[g].Caption = g ? "Two" : "One";
    TabGroups[g].RowCount = 2;
    TabGroups[g].Rows = TabRows[g];
    TabGroups[g].Color = 0xDEFFFF;
    TabModel.Groups[g] = &TabGroups[g];
  }
  TabModel.GroupCount = 2;
  TabModel.ColWidths[0] = 60;
  TabModel.ColWidths[1] = 100;
  TabModel.ColWidths[2] = -1;
  return &TabModel;
}

} // namespace

TEST_F(GridEngineTest, TabSwitchKeepsTheOtherGroupsControls) {
  AttachGridRows(Grid, MakeTabModel(), false);
  TObjsRows* M = Info.Model;
  auto* T0 = dynamic_cast<TTabControl*>(LiveGridControl(M->Groups[0]->TabControl));
  auto* T1 = dynamic_cast<TTabControl*>(LiveGridControl(M->Groups[1]->TabControl));
  ASSERT_TRUE(T0 && T1);
  EXPECT_EQ(T0->Tabs().Count(), 2);
  EXPECT_EQ(T0->Height(), 22);
  Pump();
  // The first tab's rows are laid out below the strips and the tabs show
  // their group's colour, not the black of an undrawn owner-drawn tab.
  for (int32_t g = 0; g < 2; ++g) {
    TControl* Strip = LiveGridControl(M->Groups[g]->TabControl);
    TControl* Edit = LiveGridControl(M->Groups[g]->Rows[0].Cells[0].Control);
    ASSERT_TRUE(Strip && Edit);
    EXPECT_TRUE(Edit->Visible());
    EXPECT_GE(Edit->Top(), Strip->Top() + Strip->Height()) << g;
    static_cast<TEdit*>(Edit)->SetText(TabCellTexts[g * 2]);
    RECT TR{};
    auto* TS = static_cast<TTabControl*>(Strip);
    SendMessageA(TS->WindowHandle(), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&TR));
    HDC DC = GetDC(TS->WindowHandle());
    EXPECT_EQ(GetPixel(DC, TR.left + 3, TR.top + 3), 0xDEFFFFu)
        << "the selected tab in its group's colour";
    ReleaseDC(TS->WindowHandle(), DC);
  }
  EXPECT_EQ(Grid->LeftCol(), 0) << "the group captions' column is not scrolled out";
  EXPECT_LE(Grid->CellRect(3, 0).right, Grid->ClientRect().right) << "no horizontal scrolling";
  Pump();
  ASSERT_TRUE(Screenshot(Form, "grid_tabbed_page"));
  void* Other = M->Groups[1]->Rows[0].Cells[0].Control;
  ASSERT_NE(Other, nullptr);
  void* Mine = M->Groups[0]->Rows[0].Cells[0].Control;
  T0->SetTabIndex(1);
  static_cast<TPropTabControl*>(T0)->DoChange();
  Pump();
  EXPECT_EQ(M->Groups[0]->TabIndex, 1);
  EXPECT_EQ(M->Groups[1]->Rows[0].Cells[0].Control, Other) << "same object";
  EXPECT_EQ(M->Groups[0]->Rows[0].Cells[0].Control, nullptr) << "the tab left has no controls";
  (void)Mine;
  EXPECT_NE(LiveGridControl(M->Groups[0]->Rows[1].Cells[0].Control), nullptr);
  EXPECT_EQ(LiveGridControl(T0), T0) << "the strip survives the rebuild it started";
}

// Group and row captions are drawn with their text escapes expanded (the
// declared grids write "Sub |nextensions " for a caption on two lines).
TEST_F(GridEngineTest, CaptionsAreDrawnWithTheirEscapesExpanded) {
  static TObjsRow Rows[2];
  static TObjsRowGroup Group;
  static TObjsRows Model;
  struct TCase {
    const char* Caption;
    const char* Drawn;
  };
  const TCase Groups[] = {{"Sub |nextensions ", "Sub \r\nextensions "},
                          {"Plain caption", "Plain caption"}};
  const TCase RowCaptions[] = {{"It|#39s |nhere", "It's \r\nhere"}, {"A || B", "A | B"}};
  for (const TCase& G : Groups) {
    SCOPED_TRACE(G.Caption);
    for (int32_t r = 0; r < 2; ++r) {
      Rows[r] = TObjsRow{};
      Rows[r].Caption = RowCaptions[r].Caption;
      Rows[r].Height = 30;
    }
    Group = TObjsRowGroup{};
    Group.Caption = G.Caption;
    Group.RowCount = 2;
    Group.Rows = Rows;
    Model = TObjsRows{};
    Model.GroupCount = 1;
    Model.Groups[0] = &Group;
    Model.ColWidths[0] = 80;
    Model.ColWidths[1] = 90;
    AttachGridRows(Grid, &Model, false);
    EXPECT_STREQ(Info.RowInfo[0].Cols[0].Text.c_str(), G.Drawn);
    for (int32_t r = 0; r < 2; ++r)
      EXPECT_STREQ(Info.RowInfo[r].Cols[1].Text.c_str(), RowCaptions[r].Drawn);
    EXPECT_STREQ(Info.Model->Groups[0]->Caption.c_str(), G.Caption) << "the model keeps its text";
  }
}

TEST_F(GridEngineTest, LastRowLineIsBlackAndValueColumnWhite) {
  AttachGridRows(Grid, MakeTabModel(), false);
  const int32_t Last = Grid->RowCount() - 1;
  RECT R = Grid->CellRect(3, Last);
  TBitmap B(R.right + 2, R.bottom + 2);
  PaintGridRow(Grid, B.DC(), 3, Last, 0, R);
  EXPECT_EQ(GetPixel(B.DC(), R.left + 3, R.bottom), 0x000000u)
      << "black bottom line on the last row";
  EXPECT_EQ(GetPixel(B.DC(), R.left + 3, R.top + 2), 0xFFFFFFu);
  RECT R0 = Grid->CellRect(3, 0);
  PaintGridRow(Grid, B.DC(), 3, 0, 0, R0);
  if (Last > 0) {
    EXPECT_EQ(GetPixel(B.DC(), R0.left + 3, R0.bottom), 0xC0C0C0u);
  }
}

// ---- Bindings ----

namespace {

Str BSection, BKeyTitle, BKeyText, BKeyFlag, BKeyVpsTitle, BSubOffY, BKeyMode, BKeyButtons,
    BSubEdges;

TCellKeyBinding BEdit, BMemo, BCheck, BClear, BSpin, BCombo, BBorders;
TInObj BCells[6][2];
TObjsRow BRows[6];
TObjsRowGroup BGroup;
TObjsRows BModel;

TObjsRows* MakeBindModel() {
  BSection = "PAGE_INTR";
  BKeyTitle = "Title";
  BKeyText = "Text";
  BKeyFlag = "Flag";
  BKeyVpsTitle = "Title";
  BSubOffY = "OFFY";
  BKeyMode = "BtnMode";
  BKeyButtons = "Buttons";
  BSubEdges = "EDGES";
  using L = TGridLoadRoutine;
  using S = TGridStoreRoutine;
  auto Bind = [](TCellKeyBinding& B, L Load, S Store, Str* Key, Str* Sub) {
    B = TCellKeyBinding{};
    B.OnLoad = Load;
    B.OnStore = Store;
    B.StoreLock = &GridChangeLock;
    B.KeyRef = Key;
    B.SubKeyRef = Sub;
    B.SectionRef = &BSection;
  };
  Bind(BEdit, L::LoadLanguageCaption, S::StoreLanguageCaption, &BKeyTitle, nullptr);
  Bind(BMemo, L::LoadNeutralCaption, S::StoreNeutralCaption, &BKeyText, nullptr);
  Bind(BCheck, L::LoadSettingCheck, S::StoreSettingCheck, &BKeyFlag, nullptr);
  BCheck.LinkedCell = 0x1; // the title edit is reloaded after a store
  Bind(BClear, L::LoadClearButton, S::StoreClearButton, &BKeyVpsTitle, &BSubOffY);
  Bind(BSpin, L::LoadSubKeySpin, S::StoreSubKeySpin, &BKeyVpsTitle, &BSubOffY);
  Bind(BCombo, L::LoadSettingCombo, S::StoreSettingCombo, &BKeyMode, nullptr);
  BCombo.TextToValue = AgreementModeFromText;
  BCombo.ValueToText = AgreementModeToText;
  Bind(BBorders, L::LoadBorders, S::StoreBorders, &BKeyButtons, &BSubEdges);
  struct TDef {
    TGridControlKind K[2];
    TCellKeyBinding* B[2];
    int32_t Bits;
  } D[6] = {
      {{TGridControlKind::TGrid_Edit}, {&BEdit}, 0x1},
      {{TGridControlKind::TGrid_Memo}, {&BMemo}, 0x2},
      {{TGridControlKind::TGrid_CheckBox}, {&BCheck}, 0x4},
      {{TGridControlKind::TGrid_BitBtn_Clear, TGridControlKind::TGrid_SpinEdit},
       {&BClear, &BSpin},
       0x8},
      {{TGridControlKind::TGrid_ComboBox_Plain_AgreementMode}, {&BCombo}, 0x10},
      {{TGridControlKind::TGrid_Borders}, {&BBorders}, 0x20},
  };
  for (int32_t r = 0; r < 6; ++r) {
    BRows[r] = TObjsRow{};
    BRows[r].Caption = "Row";
    BRows[r].Height = r == 1 ? 40 : 18;
    BRows[r].CellCount = D[r].K[1] == TGridControlKind::None ? 1 : 2;
    BRows[r].Cells = BCells[r];
    for (int32_t c = 0; c < 2; ++c) {
      BCells[r][c] = TInObj{};
      BCells[r][c].ControlClass = D[r].K[c];
      BCells[r][c].Binding = D[r].B[c];
      BCells[r][c].LinkBits = c == 0 ? D[r].Bits : 0x100;
    }
  }
  BGroup = TObjsRowGroup{};
  BGroup.Caption = "Bound";
  BGroup.RowCount = 6;
  BGroup.Rows = BRows;
  BGroup.Color = 0xDEFFFF;
  BModel = TObjsRows{};
  BModel.GroupCount = 1;
  BModel.Groups[0] = &BGroup;
  BModel.ColWidths[0] = 60;
  BModel.ColWidths[1] = 100;
  BModel.ColWidths[2] = -1;
  return &BModel;
}

// The text without one key line: what must stay byte-exact.
Str WithoutKey(Str Text, const char* Section, const char* Key) {
  SetIniValue(Text, Str(Section), Str(Key), Str(), &PrjIniSyntaxRaw, 0, 0);
  return Text;
}

} // namespace

class GridBindingTest : public GridEngineTest {
protected:
  void SetUp() override {
    GridEngineTest::SetUp();
    Default = ReadDefaultFile();
    ASSERT_FALSE(Default.Empty());
    PrjInfoText = Default;
    RebuildGridRows(Grid, MakeBindModel(), false);
    RefreshGridRows(Grid);
    Modified = false;
  }
  void TearDown() override {
    ReleaseGridRows(Grid);
    GridEngineTest::TearDown();
  }
  TControl* CellControl(int32_t Row, int32_t Cell = 0) {
    return LiveGridControl(BCells[Row][Cell].Control);
  }
  // The project's languages English (en) and Deutsch (de), and a language
  // tab strip on the form showing them.
  TTabControl* MakeTwoLanguageTabs() {
    CreateProjectItemTables(nullptr);
    ProjectTest::AddProjectLanguages({std::pair{"English", "en"}, {"Deutsch", "de"}});
    auto* Tab = new TTabControl(Form);
    Tab->SetParent(Form);
    Tab->Tabs().SetText(Str("English\r\nDeutsch"));
    return Tab;
  }
  Str Default;
};

TEST_F(GridBindingTest, LoadStoreRoundTripPerKind) {
  struct TCase {
    const char* Name;
    int32_t Row, Cell;
    const char* Key;                     // the line that changes
    std::function<Str(TControl*)> Shown; // what the load shows
    const char* Loaded;
    std::function<void(TControl*)> Change; // as the user would
    const char* Stored;                    // the raw value afterwards
  };
  const TCase Cases[] = {
      {"edit", 0, 0, "Title", [](TControl* C) { return C->Caption(); }, "Welcome",
       [](TControl* C) { C->SetCaption("Hello"); }, "Hello"},
      {"memo", 1, 0, "Text", [](TControl* C) { return C->Caption(); },
       "Setup will install \xAB@PRODUCTCAPTION\xBB on your computer.\r\n\r\nIt is recommended that "
       "you close "
       "all other applications before you continue.\r\n\r\nClick Next to continue, or Cancel to "
       "exit Setup.",
       [](TControl* C) { C->SetCaption("A\r\nB"); }, "A\r\n\"B"},
      {"check", 2, 0, "Flag",
       [](TControl* C) { return Str(static_cast<TCheckBox*>(C)->Checked() ? "1" : "0"); }, "0",
       [](TControl* C) { static_cast<TCheckBox*>(C)->SetChecked(true); }, "1"},
      {"spin", 3, 1, "VPS_Title",
       [](TControl* C) { return Str(std::to_string(static_cast<TSpinEdit*>(C)->Value()).c_str()); },
       "6", [](TControl* C) { static_cast<TSpinEdit*>(C)->SetValue(7); }, "OFFY=$00000007"},
      {"combo", 4, 0, "BtnMode", [](TControl* C) { return C->Caption(); }, "No buttons",
       [](TControl* C) {
         static_cast<TComboBox*>(C)->SetItemIndex(2);
         FieldChanged(C, 0);
       },
       "2"},
  };
  for (const TCase& T : Cases) {
    SCOPED_TRACE(T.Name);
    PrjInfoText = Default;
    RefreshGridRows(Grid);
    Modified = false;
    TControl* C = CellControl(T.Row, T.Cell);
    ASSERT_NE(C, nullptr);
    EXPECT_STREQ(T.Shown(C).c_str(), T.Loaded);
    EXPECT_EQ(PrjInfoText, Default) << "a load stores nothing";
    EXPECT_FALSE(Modified);
    T.Change(C);
    EXPECT_TRUE(Modified);
    EXPECT_STREQ(ReadIniKeyRaw(PrjInfoText, "PAGE_INTR", T.Key).c_str(), T.Stored);
    EXPECT_EQ(WithoutKey(PrjInfoText, "PAGE_INTR", T.Key), WithoutKey(Default, "PAGE_INTR", T.Key));
    // The stored text loads back into the same value.
    RefreshGridRows(Grid);
    const Str Again = T.Shown(C);
    T.Change(C);
    EXPECT_EQ(T.Shown(C), Again);
  }
}

TEST_F(GridBindingTest, InheritedGreyOwnBlackClearButtonBackToGrey) {
  // PAGE_INTR has no VPS_Title: OFFY comes from DEFAULT, in grey.
  auto* Spin = dynamic_cast<TSpinEdit*>(CellControl(3, 1));
  auto* Clear = CellControl(3, 0);
  ASSERT_TRUE(Spin && Clear);
  EXPECT_EQ(Spin->Value(), 6);
  EXPECT_EQ(Spin->Font().Color(), static_cast<TColor>(0x808080));
  EXPECT_FALSE(Clear->Enabled());
  Spin->SetValue(9);
  EXPECT_EQ(Spin->Font().Color(), clBlack);
  EXPECT_STREQ(GetInfoVisualSubKey("PAGE_INTR", "Title", "OFFY").c_str(), "$00000009");
  RefreshGridRows(Grid);
  EXPECT_TRUE(Clear->Enabled());
  Modified = false;
  Clear->Click();
  EXPECT_TRUE(Modified);
  EXPECT_EQ(Spin->Value(), 6) << "inherited again";
  EXPECT_EQ(Spin->Font().Color(), static_cast<TColor>(0x808080));
  EXPECT_TRUE(GetInfoVisualSubKey("PAGE_INTR", "Title", "OFFY").Empty());
  // In section DEFAULT itself nothing is inherited.
  BSection = "DEFAULT";
  RefreshGridRows(Grid);
  EXPECT_EQ(Spin->Font().Color(), clBlack);
}

TEST_F(GridBindingTest, ClearingAWholePropertyMarksTheProjectModified) {
  BClear.SubKeyRef = TGridKeyRef();
  BSection = "DEFAULT";
  RefreshGridRows(Grid);
  Modified = false;
  CellControl(3, 0)->Click();
  EXPECT_TRUE(Modified);
  EXPECT_TRUE(ReadInfoVisualKey("DEFAULT", "Title").Empty());
  EXPECT_TRUE(ReadIniKeyRaw(PrjInfoText, "DEFAULT", "VPS_Title").Empty());
  BClear.SubKeyRef = &BSubOffY;
}

TEST_F(GridBindingTest, RefreshStoresNothingAndLinkedCellReloads) {
  auto* Check = dynamic_cast<TCheckBox*>(CellControl(2));
  WriteInfoInt("PAGE_INTR", "Flag", 1);
  const Str Before = PrjInfoText;
  Modified = false;
  RefreshGridRows(Grid);
  EXPECT_TRUE(Check->Checked());
  EXPECT_EQ(PrjInfoText, Before);
  EXPECT_FALSE(Modified);
  EXPECT_EQ(GridChangeLock, 0);
  // A store reloads the linked cell (the title edit) at once.
  WriteInfoText("PAGE_INTR", "Title", Str(), "Changed elsewhere");
  Check->SetChecked(false);
  EXPECT_STREQ(CellControl(0)->Caption().c_str(), "Changed elsewhere");
}

TEST_F(GridBindingTest, ThrowingLoadLeavesTheLocksAsTheyWere) {
  RegisterGridLoadRoutine(TGridLoadRoutine::LoadSettingCheck,
                          [](void*, TCellKeyBinding&) { throw ERangeError(); });
  const int32_t Before = GridChangeLock;
  EXPECT_THROW(RefreshGridRows(Grid), ERangeError);
  EXPECT_EQ(GridChangeLock, Before);
  EXPECT_THROW(FieldRefresh(CellControl(2)), ERangeError);
  EXPECT_EQ(GridChangeLock, Before);
  RegisterKeyObjsRoutines();
}

TEST_F(GridBindingTest, EdgesEditorWorksThroughScratch) {
  auto* E = dynamic_cast<TGrid_Borders*>(CellControl(5));
  ASSERT_NE(E, nullptr);
  EXPECT_EQ(BBorders.Scratch, 0); // PAGE_INTR has no VPS_Buttons
  const RECT R = E->ClientRect();
  Click(E, 4, R.bottom / 2); // the left edge
  EXPECT_EQ(BBorders.Scratch & 1, 1);
  EXPECT_EQ(E->Value(), BBorders.Scratch);
  EXPECT_STREQ(GetInfoVisualSubKey("PAGE_INTR", "Buttons", "EDGES").c_str(), "$00000001");
}

TEST_F(GridBindingTest, NeighbourRoutinesStayInsideTheRow) {
  TControl* Spin = CellControl(3, 1);
  EXPECT_EQ(GetNeighbourCellControl(Spin, 1), nullptr) << "no cell past CellCount";
  EXPECT_EQ(GetNeighbourCellControl(Spin, -1), CellControl(3, 0));
  EXPECT_EQ(GetNeighbourCellControl(CellControl(0), 1), nullptr);
  RefreshNeighbourCells(Spin, 1, 5); // reads nothing past the row
}

// ---- Editors ----

TEST_F(GridEngineTest, SpinEditKeepsItsRange) {
  auto* S = new TGrid_SpinEdit_0_3(Form);
  S->SetParent(Form);
  S->Show();
  Pump();
  struct {
    const char* Typed;
    int32_t Value;
  } Cases[] = {{"2", 2}, {"4", 2}, {"abc", 2}, {"-1", 2}, {"3", 3}, {"", 3}, {"0", 0}};
  for (auto& C : Cases) {
    S->SetCaption(C.Typed);
    EXPECT_EQ(S->Value(), C.Value) << C.Typed;
  }
  S->SetValue(9);
  EXPECT_EQ(S->Value(), 3);
}

TEST_F(GridEngineTest, InstallOrderKeepsBits28And29) {
  auto* I = new TGrid_ItemInstOrder(Form);
  I->SetParent(Form);
  const int32_t V = static_cast<int32_t>(0xF0000005u);
  I->SetValue(V);
  EXPECT_EQ(I->Spin->Value(), 5);
  EXPECT_TRUE(I->Absolute->Checked());
  EXPECT_TRUE(I->Reverse->Checked());
  EXPECT_EQ(I->Value(), V);
  I->Absolute->SetChecked(false);
  EXPECT_EQ(static_cast<uint32_t>(I->Value()), 0x70000005u) << "bit 30, 28, 29 and the 5 stay";
}

namespace {
// A deferring store (as the rich-text field's) in the rich-edit slot: a
// change only marks the cell; the commit writes the caption with Write.
template <void (*Write)(TControl*, const TCellKeyBinding&, const Str&)>
void RegisterDeferringStore() {
  RegisterGridStoreRoutine(
      TGridStoreRoutine::StoreRichEdit, [](void* C, TCellKeyBinding& B, int32_t R) {
        if (!(R & frCommit)) {
          B.Cell->State |= csStorePending | 1;
          MarkProjectModified();
          return;
        }
        Write(static_cast<TControl*>(C), B, static_cast<TControl*>(C)->Caption());
      });
}
} // namespace

TEST_F(GridBindingTest, DeferredStoreLandsInTheSectionItWasMadeIn) {
  // A deferring store (as the rich-text field's): a change only marks the
  // cell; the commit writes.
  RegisterDeferringStore<WriteNeutralText>();
  BMemo.OnStore = TGridStoreRoutine::StoreRichEdit;
  const Str ReadText = ReadInfoTextNeutral("PAGE_READ", "Text");
  const Str IntroText = ReadInfoTextNeutral("PAGE_INTR", "Text");
  CellControl(1)->SetCaption("Typed on the intro page");
  EXPECT_EQ(ReadInfoTextNeutral("PAGE_INTR", "Text"), IntroText) << "deferred";
  EXPECT_TRUE(BCells[1][0].State & csStorePending);
  // The page switch: the section variable moves first, then the grid gets
  // the next page's rows.
  BSection = "PAGE_READ";
  RebuildGridRows(Grid, MakeTabModel(), false);
  BMemo.OnStore = TGridStoreRoutine::StoreNeutralCaption;
  BSection = "PAGE_INTR";
  EXPECT_STREQ(ReadInfoTextNeutral("PAGE_INTR", "Text").c_str(), "Typed on the intro page");
  EXPECT_EQ(ReadInfoTextNeutral("PAGE_READ", "Text"), ReadText);
  EXPECT_FALSE(BCells[1][0].State & csStorePending);
  RebuildGridRows(Grid, nullptr, false);
  RegisterKeyObjsRoutines();
}

// The language is part of where a deferred store was made: typed with the
// second language's tab selected, committed after a switch to the first
// language's tab and a page switch, it lands under key^second language.
TEST_F(GridBindingTest, DeferredStoreLandsInTheLanguageItWasMadeIn) {
  auto* Tab = MakeTwoLanguageTabs();
  Tab->SetTabIndex(1);
  RegisterDeferringStore<WriteLanguageText>();
  BMemo.OnStore = TGridStoreRoutine::StoreRichEdit;
  BMemo.LanguageTabs = Tab;
  const Str En = ReadInfoText("PAGE_INTR", "Text", "en");
  CellControl(1)->SetCaption("Getippt auf Deutsch");
  EXPECT_TRUE(BCells[1][0].State & csStorePending);
  Tab->SetTabIndex(0); // the language tab switch
  BSection = "PAGE_READ";
  RebuildGridRows(Grid, MakeTabModel(), false); // the page switch commits
  EXPECT_FALSE(BCells[1][0].State & csStorePending);
  EXPECT_STREQ(ReadInfoText("PAGE_INTR", "Text", "de").c_str(), "Getippt auf Deutsch");
  EXPECT_EQ(ReadInfoText("PAGE_INTR", "Text", "en"), En);
  BMemo.LanguageTabs = nullptr;
  BMemo.OnStore = TGridStoreRoutine::StoreNeutralCaption;
  RebuildGridRows(Grid, nullptr, false);
  RegisterKeyObjsRoutines();
}

TEST_F(GridBindingTest, FontOfImgTxt2ReachesExactlyItsCells) {
  BCells[0][0].FontSource = 0x200;
  BCells[1][0].FontSource = 0x100;
  SelectedPageSection = "PAGE_INTR";
  WriteInfoText("PAGE_INTR", "VPS_ImgTxt2", Str(),
                "FNT=Arial\x04"
                "FNTCHSET=300\x04"
                "FNTSZ=14");
  const Str MemoFont = CellControl(1)->Font().Name();
  ApplyGridFontCharset(Grid, Str(), 0x200);
  EXPECT_STREQ(CellControl(0)->Font().Name().c_str(), "Arial");
  EXPECT_EQ(CellControl(0)->Font().Charset(), 1) << "a charset outside 0..255 reads as the default";
  EXPECT_EQ(CellControl(1)->Font().Name(), MemoFont);
  BCells[0][0].FontSource = 0;
  BCells[1][0].FontSource = 0;
  SelectedPageSection = Str();
}

// A language tab strip re-applies the tab's fonts to the grid bound to it,
// inside the resolved installer-text view, and the font captions follow.
TEST_F(GridBindingTest, LanguageTabRefreshAppliesTheTabsFontsAndCaptions) {
  auto* Tab = MakeTwoLanguageTabs();
  auto* Other = new TTabControl(Form);
  Other->SetParent(Form);
  Other->Tabs().SetText(Str("English\r\nDeutsch"));
  ControlServices.GridOfLanguageTabs = [&](TControl* T) { return T == Tab ? Grid : nullptr; };
  int32_t DepthSeen = -1;
  ControlServices.GlobalFontInfo = [&] {
    DepthSeen = ResolvedInfoViewDepth();
    TFontNameCharsetInfo I;
    I.Charset = 204;
    I.Name = "Tahoma";
    return I;
  };
  SelectedPageSection = "PAGE_INTR";
  WriteInfoText("PAGE_INTR", "VPS_Text", Str("en"),
                "FNT=Courier New\x04"
                "FNTCHSET=0");
  WriteInfoText("PAGE_INTR", "VPS_Text", Str("de"),
                "FNT=Arial\x04"
                "FNTCHSET=238");
  BCells[0][0].FontSource = 0x20 | 0x100; // the page text wins: the lowest flag
  BCells[1][0].FontSource = 0x1;
  Modified = false;
  struct TCase {
    const char* Name;
    TTabControl* Strip;
    int32_t TabIndex;
    const char* Font0;
    int32_t Charset0;
    int32_t Charset1;
  };
  const TCase Cases[] = {
      {"bound strip, second language", Tab, 1, "Arial", 238, 204},
      {"bound strip, first language", Tab, 0, "Courier New", 0, 204},
      {"unbound strip changes nothing", Other, 1, "Courier New", 0, 204},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    DepthSeen = -1;
    C.Strip->SetTabIndex(C.TabIndex);
    UpdateTabControlTag(C.Strip);
    EXPECT_STREQ(CellControl(0)->Font().Name().c_str(), C.Font0);
    EXPECT_EQ(CellControl(0)->Font().Charset(), C.Charset0);
    EXPECT_EQ(CellControl(1)->Font().Charset(), C.Charset1);
    EXPECT_EQ(DepthSeen, C.Strip == Tab ? 1 : -1)
        << "applied inside the resolved view, or not at all";
    EXPECT_EQ(ResolvedInfoViewDepth(), 0) << "the view is closed again";
  }
  EXPECT_FALSE(Modified) << "a font refresh stores nothing";

  // The font caption: the target of the cell's lowest font-source flag and
  // the control's charset; a control outside the grid's cells keeps its text.
  auto* Loose = new TEdit(Form);
  Loose->SetParent(Form);
  Loose->SetText("unchanged");
  struct TCapCase {
    TControl* Control;
    int32_t Charset;
    const char* Caption;
  };
  const TCapCase Caps[] = {
      {CellControl(0), 238, "Page charset: EASTEUROPE"},
      {CellControl(1), 204, "Environment charset: RUSSIAN"},
      {Loose, 0, "unchanged"},
  };
  for (const TCapCase& C : Caps) {
    C.Control->Font().SetCharset(static_cast<uint8_t>(C.Charset));
    UpdateFontCaption(C.Control);
    Str T;
    GetControlText(C.Control, T);
    EXPECT_STREQ(T.c_str(), C.Caption);
  }
  EXPECT_FALSE(Modified) << "a caption is not a stored value";
  BCells[0][0].FontSource = 0;
  BCells[1][0].FontSource = 0;
  SelectedPageSection = Str();
}

// The panels' stand-alone editors.
TEST_F(GridEngineTest, FlatGridEditAndMoreButtonFactories) {
  auto* Panel = new TPanel(Form);
  Panel->SetParent(Form);
  Panel->SetBounds(0, 0, 200, 40);
  TGrid_Edit* E = CreateFlatGridEdit(Panel);
  EXPECT_EQ(E->Owner(), Panel);
  EXPECT_EQ(E->Parent(), Panel);
  EXPECT_TRUE(E->Visible());
  RECT R = E->BoundsRect();
  EXPECT_EQ(R.left, 0);
  EXPECT_EQ(R.top, 0);
  EXPECT_EQ(R.right, 129);
  EXPECT_EQ(R.bottom, 14);
  EXPECT_EQ(E->BorderStyle(), bsNone);
  EXPECT_STREQ(E->Font().Name().c_str(), "Tahoma");
  EXPECT_EQ(E->Font().Charset(), 0);
  const struct {
    const char* Hint;
    bool ShowHint;
  } Cases[] = {{"Select file", true}, {"", false}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Hint);
    TGrid_BitBtn* B = CreateMoreButton(Panel, C.Hint);
    EXPECT_NE(dynamic_cast<TGrid_BitBtn_RefreshOnClick*>(B), nullptr);
    EXPECT_EQ(B->Parent(), Panel);
    EXPECT_EQ(B->Owner(), Panel);
    EXPECT_TRUE(B->Visible());
    RECT BR = B->BoundsRect();
    EXPECT_EQ(BR.right - BR.left, 14);
    EXPECT_EQ(BR.bottom - BR.top, 14);
    EXPECT_EQ(BR.left, 0);
    EXPECT_EQ(BR.top, 0);
    EXPECT_STREQ(B->Hint.c_str(), C.Hint);
    EXPECT_EQ(B->ShowHint, C.ShowHint);
  }
  // Typing into the flat edit is reported like any cell edit: no binding,
  // no store, no crash.
  E->SetText("typed");
  EXPECT_FALSE(Modified);
}

namespace {

Str PMSection("GLOBAL"), PMKey("PerMachine");
TCellKeyBinding PMCombo, PMCheck;
TInObj PMCells[2][1];
TObjsRow PMRows[2];
TObjsRowGroup PMGroup;
TObjsRows PMModel;

TObjsRows* MakePerMachineModel() {
  PMCombo = TCellKeyBinding{};
  PMCombo.OnLoad = TGridLoadRoutine::LoadPerMachineMode;
  PMCombo.OnStore = TGridStoreRoutine::StorePerMachineMode;
  PMCombo.TextToValue = PerMachineModeFromText;
  PMCombo.ValueToText = PerMachineModeToText;
  PMCombo.StoreLock = &GridChangeLock;
  PMCheck = TCellKeyBinding{};
  PMCheck.OnLoad = TGridLoadRoutine::LoadCommonFoldersCheck;
  PMCheck.OnStore = TGridStoreRoutine::StoreCommonFoldersCheck;
  PMCheck.StoreLock = &GridChangeLock;
  TCellKeyBinding* B[2] = {&PMCombo, &PMCheck};
  TGridControlKind K[2] = {TGridControlKind::TGrid_ComboBox_Plain_PerMachineMode,
                           TGridControlKind::TGrid_CheckBox};
  for (int32_t r = 0; r < 2; ++r) {
    PMCells[r][0] = TInObj{};
    PMCells[r][0].ControlClass = K[r];
    PMCells[r][0].Binding = B[r];
    PMRows[r] = TObjsRow{};
    PMRows[r].Caption = r ? "Force enabling Common folders" : "Mode";
    PMRows[r].Height = 18;
    PMRows[r].CellCount = 1;
    PMRows[r].Cells = PMCells[r];
  }
  PMGroup = TObjsRowGroup{};
  PMGroup.Caption = "Per machine";
  PMGroup.RowCount = 2;
  PMGroup.Rows = PMRows;
  PMModel = TObjsRows{};
  PMModel.GroupCount = 1;
  PMModel.Groups[0] = &PMGroup;
  PMModel.ColWidths[0] = 60;
  PMModel.ColWidths[1] = 100;
  PMModel.ColWidths[2] = -1;
  return &PMModel;
}

} // namespace

TEST_F(GridBindingTest, PerMachineQuestionNoKeepsTheModeYesHidesTheRow) {
  SetInfoGlobalInt("PerMachine", 1);
  PerMachineServices.CommonFolderItemsExist = [] { return true; };
  static int32_t Remaps = 0;
  Remaps = 0;
  PerMachineServices.RemapCommonFolders = [] { ++Remaps; };
  RebuildGridRows(Grid, MakePerMachineModel(), false);
  RefreshGridRows(Grid);
  auto* Combo = dynamic_cast<TComboBox*>(LiveGridControl(PMCells[0][0].Control));
  auto* Check = dynamic_cast<TCheckBox*>(LiveGridControl(PMCells[1][0].Control));
  ASSERT_TRUE(Combo && Check);
  EXPECT_STREQ(Combo->Caption().c_str(), "Per machine");
  {
    TScriptService Service;
    Service.ExpectMessageDialog(
        "Per machine condition", [](const Str& Text, const std::vector<Str>&) {
          EXPECT_NE(std::string(Text.c_str()).find("'Per Machine' installation mode"),
                    std::string::npos);
          return 7; // No
        });
    Combo->SetItemIndex(0);
    FieldChanged(Combo, 0);
  }
  EXPECT_EQ(ReadInfoGlobalInt("PerMachine", -1), 1) << "nothing stored";
  EXPECT_STREQ(Combo->Caption().c_str(), "Per machine");
  EXPECT_EQ(Remaps, 0);
  // The box: clearing it clears bit 2 (the mode is per machine).
  Check->SetChecked(true);
  EXPECT_EQ(ReadInfoGlobalInt("PerMachine", -1), 5);
  Check->SetChecked(false);
  EXPECT_EQ(ReadInfoGlobalInt("PerMachine", -1), 1);
  {
    TScriptService Service;
    Service.ExpectMessageDialog("Per machine condition",
                                [](const Str&, const std::vector<Str>&) { return 6; });
    Combo->SetItemIndex(0);
    FieldChanged(Combo, 0);
  }
  EXPECT_EQ(ReadInfoGlobalInt("PerMachine", -1), 0);
  EXPECT_EQ(Remaps, 1);
  EXPECT_TRUE(PMRows[1].Flags & orHidden) << "the forcing box's row goes with per-user mode";
  EXPECT_FALSE(Check->Visible());
  RebuildGridRows(Grid, nullptr, false);
  PerMachineServices = TPerMachineServices{};
}

TEST_F(GridEngineTest, TypedProductNameReachesTheProjectText) {
  PrjInfoText = ReadDefaultFile();
  AttachGridRows(Grid, ProductGridRows[1], false);
  RefreshGridRows(Grid);
  Modified = false;
  TEdit* Name = nullptr;
  for (const TShown& S : ShownCells())
    if (S.Cell->Binding && S.Cell->Binding->KeyRef.Var && *S.Cell->Binding->KeyRef.Var == "Product")
      Name = dynamic_cast<TEdit*>(LiveGridControl(S.Cell->Control));
  ASSERT_NE(Name, nullptr);
  SetForegroundWindow(Form->Handle());
  Name->SetFocus();
  Pump();
  const char* Typed = "Zud Demo";
  std::vector<INPUT> In;
  for (const char* p = Typed; *p; ++p)
    for (DWORD Up : {0ul, static_cast<unsigned long>(KEYEVENTF_KEYUP)}) {
      INPUT I{};
      I.type = INPUT_KEYBOARD;
      I.ki.wScan = static_cast<WORD>(*p);
      I.ki.dwFlags = KEYEVENTF_UNICODE | Up;
      In.push_back(I);
    }
  SendInput(static_cast<UINT>(In.size()), In.data(), sizeof(INPUT));
  EXPECT_TRUE(WaitFor([&] { return ReadInfoTextNeutral("GLOBAL", "Product") == Typed; }))
      << ReadInfoTextNeutral("GLOBAL", "Product").c_str();
  EXPECT_TRUE(Modified);
  ASSERT_TRUE(Screenshot(Form, "grid_product_information"));

  // Saved as a project file: the outside judge finds the name in the INFO
  // block (typed_product_check.py runs this case and reads the file).
  InitUZUD_181_Const();
  CreateProjectItemTables(nullptr);
  std::vector<std::string> Errors;
  ImportExportHost.MsgError = [&](const Str& Title, const Str& Text) {
    Errors.push_back(std::string(Title.View()) + ": " + std::string(Text.View()));
  };
  // The check script names its own file (the whole suite may run beside it).
  const char* Named = std::getenv("ZUD_TYPED_PRODUCT_FILE");
  const std::string Path = Named
                               ? std::string(Named)
                               : std::string(ZUD_BINARY_DIR) + "\\ui\\controls\\typed_product.zud";
  DeleteFileA(Path.c_str());
  EXPECT_TRUE(SaveProject(Str(Path.c_str()), 0));
  EXPECT_TRUE(Errors.empty()) << (Errors.empty() ? "" : Errors[0]);
  EXPECT_FALSE(Modified) << "a saved project is unmodified";
  EXPECT_NE(GetFileAttributesA(Path.c_str()), INVALID_FILE_ATTRIBUTES);
  ResetImportExportHost();
  FreeProjectItemTables();
  DoneUZUD_181_Const();
}

// A rebuild that shows hidden editors (a page coming back) paints the grid
// once instead of erasing each editor as it shows. Against the editors
// shown one by one, on every ninth declared grid: each editor ends in the same
// place, shown or hidden alike, in the same tab order, the grid visible
// and the focus where it was.
TEST_F(GridEngineTest, ShownEditorsEndAsWhenShownOneByOne) {
  struct TState {
    std::vector<std::vector<int32_t>> Controls;
    bool GridVisible = false;
    HWND Focus = nullptr;
    bool operator==(const TState& O) const {
      return Controls == O.Controls && GridVisible == O.GridVisible && Focus == O.Focus;
    }
  };
  auto State = [&] {
    TState S;
    for (const TShown& Sh : ShownCells()) {
      TControl* C = LiveGridControl(Sh.Cell->Control);
      if (!C) continue;
      auto* W = dynamic_cast<TWinControl*>(C);
      RECT R{};
      if (C->HandleAllocated()) {
        GetWindowRect(C->WindowHandle(), &R);
        MapWindowPoints(nullptr, Grid->WindowHandle(), reinterpret_cast<POINT*>(&R), 2);
      }
      S.Controls.push_back({C->Left(), C->Top(), C->Width(), C->Height(), C->Visible(),
                            C->HandleAllocated() && IsWindowVisible(C->WindowHandle()),
                            int32_t(R.left), int32_t(R.top), int32_t(R.right), int32_t(R.bottom),
                            W ? W->TabOrder() : -1});
    }
    S.GridVisible = IsWindowVisible(Grid->WindowHandle()) != 0;
    S.Focus = GetFocus();
    return S;
  };
  auto ShowAgain = [&](bool OnePaint) {
    HideGridControls(Grid);
    GridEngineTuning.OnePaintForShownControls = OnePaint;
    RebuildGridRows(Grid, Info.Model, false);
    GridEngineTuning.OnePaintForShownControls = true;
    Pump();
    return State();
  };
  TObjsRows* Defs[256];
  const int32_t N = GetAllGridDefinitions(Defs, 256);
  int32_t Shown = 0;
  for (int32_t i = 0; i < N; i += 9) {
    SCOPED_TRACE(testing::Message() << "definition " << i << " " << Defs[i]->Text.c_str());
    AttachGridRows(Grid, Defs[i], false);
    Pump();
    // The focus in the grid's first editor that takes it.
    for (const TShown& Sh : ShownCells())
      if (auto* W = dynamic_cast<TWinControl*>(LiveGridControl(Sh.Cell->Control)))
        if (W->HandleAllocated() && IsWindowEnabled(W->WindowHandle())) {
          SetFocus(W->WindowHandle());
          break;
        }
    const TState Built = State();
    const TState OneByOne = ShowAgain(false);
    const TState Once = ShowAgain(true);
    EXPECT_TRUE(Once == OneByOne);
    EXPECT_TRUE(Once.Controls == Built.Controls) << "placed as built";
    EXPECT_TRUE(Once.GridVisible);
    for (const auto& C : Once.Controls) Shown += C[5];
  }
  EXPECT_GT(Shown, 50) << "the grids' editors were shown";
  RecordProperty("EditorsShown", Shown);
  ReleaseGridRows(Grid);
  FreeDeferredGridControls();
}

// After redraw was off, the grid's frame (border, scroll bars) is painted
// again only when it changed meanwhile; its client area and editors always.
TEST_F(GridEngineTest, FrameIsRepaintedOnlyWhenItChanged) {
  TObjsRows* Defs[256];
  ASSERT_GT(GetAllGridDefinitions(Defs, 256), 0);
  AttachGridRows(Grid, Defs[0], false);
  Pump();
  const HWND W = Grid->WindowHandle();
  auto Round = [&](const std::function<void()>& Change) {
    Pump();
    const TGridFrameState Before = GridFrameState(W);
    SendMessageA(W, WM_SETREDRAW, FALSE, 0);
    Change();
    SendMessageA(W, WM_SETREDRAW, TRUE, 0);
    const bool Same = GridFrameState(W) == Before;
    RepaintGridAfterRedrawOff(W, Before);
    RECT U{};
    EXPECT_NE(GetUpdateRect(W, &U, FALSE), 0) << "the client area is always repainted";
    EXPECT_TRUE(IsWindowVisible(W));
    Pump();
    return Same;
  };
  // Editors hidden and shown again: the frame is as it was.
  EXPECT_TRUE(Round([&] {
    HideGridControls(Grid);
    RebuildGridRows(Grid, Info.Model, false);
  }));
  // The grid made narrower while it drew nothing: its frame is repainted.
  EXPECT_FALSE(Round(
      [&] { Grid->SetBounds(Grid->Left(), Grid->Top(), Grid->Width() - 40, Grid->Height()); }));
  // A frame not known before (no window then) is always repainted.
  EXPECT_FALSE(GridFrameState(W) == TGridFrameState{});
}

// The services the pages ask of a shown grid: its row model, fitting it
// to a host (the last column, or the last row, takes what is left), a cell
// found by the id it got when placed, and a cell hidden and shown again.
TEST_F(GridEngineTest, ModelFitsCellIdsAndHiddenCells) {
  TObjsRows* Defs[256];
  ASSERT_GT(GetAllGridDefinitions(Defs, 256), 0);
  const int32_t Counted = GridCellCounter();
  AttachGridRows(Grid, Defs[0], false);
  Pump();
  EXPECT_GT(GridCellCounter(), Counted) << "every placed cell gets an id";
  EXPECT_EQ(GetGridRowModel(Grid), Info.Model);
  EXPECT_EQ(GetGridRowModel(nullptr), nullptr);

  auto* Host = new TPanel(Form);
  Host->SetParent(Form);
  Host->SetBounds(0, 0, 320, 240);
  FitGridToHost(Host, Grid);
  EXPECT_EQ(Grid->Width(), Host->ClientWidth());
  EXPECT_EQ(Grid->Height(), Host->ClientHeight());
  FitGridLastRow(Host, Grid);
  const int32_t Last = Grid->RowCount() - 1;
  int32_t Above = 0;
  for (int32_t R = 0; R < Last; ++R) Above += Grid->RowHeights(R) + 1;
  EXPECT_EQ(Grid->RowHeights(Last), std::max(Grid->Height() - Above - 4, 0));
  EXPECT_EQ(Grid->TopRow(), 0);

  TInObj* Cell = nullptr;
  for (const TShown& S : ShownCells())
    if (LiveGridControl(S.Cell->Control) && S.Cell->CellId != 0) {
      Cell = S.Cell;
      break;
    }
  ASSERT_NE(Cell, nullptr);
  TControl* Control = nullptr;
  EXPECT_EQ(FindCellById(Cell->CellId, Grid, &Control), Cell);
  EXPECT_EQ(Control, LiveGridControl(Cell->Control));
  EXPECT_EQ(FindCellById(-1, Grid, &Control), nullptr);
  EXPECT_EQ(Control, nullptr);

  TCellLocation L;
  L.Cell = Cell;
  TControl* C = LiveGridControl(Cell->Control);
  SetCellHidden(L, false);
  EXPECT_FALSE(C->Visible());
  EXPECT_TRUE(Cell->State & csHidden);
  SetCellHidden(L, true);
  EXPECT_TRUE(C->Visible());
  EXPECT_FALSE(Cell->State & csHidden);
  ReleaseGridRows(Grid);
  FreeDeferredGridControls();
}
