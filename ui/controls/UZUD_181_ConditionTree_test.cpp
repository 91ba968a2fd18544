// Condition trees on a shown form: the operations mask and the buttons it
// shows, inserting conditions at the selected node, NOT on and off, the
// placeholder, the ON/OFF lists, a node gone while a dialog is up, the
// popup menu acting on its node, and the cell binding of a grid.
#include "ui/controls/UZUD_181_ConditionTree.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "project/utils/UZUD_181_Utils_enums.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_GridTestUtil.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_ListLangs.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

std::string S(const Str& V) {
  return std::string(V.View());
}

// The text a parse of Text writes back: the normal form the trees store.
std::string Norm(const char* Text) {
  auto T = ConditionTextToTable(nullptr, Str(Text), Str());
  Str Out;
  ConditionTableToText(*T, false, Out);
  return S(Out);
}

class ConditionTreeTest : public GridTest::TFieldFormTest {
protected:
  void SetUp() override {
    OpenForm(520, 360);
    TMFldStream& Cat = *Info_LangCatalogue.Stream;
    for (auto [Name, Code] : {std::pair{"English", "en"}, {"Italiano", "it"}, {"Deutsch", "de"}}) {
      const int32_t R = Cat.AppendRecord(nullptr);
      Cat.SetString(0, R, Str(Name));
      Cat.SetString(1, R, Str(Code));
    }
    RegisterConditionTreeClasses();
    Asked.clear();
    ControlServices.AskConditionEdit = [this](Str& Text, const Str& Message) {
      Asked.push_back(S(Text) + "|" + S(Message));
      if (DuringDialog) DuringDialog();
      if (Answers.empty()) return false;
      Text = Str(Answers.front().c_str());
      Answers.erase(Answers.begin());
      return true;
    };
  }
  template <class T> T* Make() {
    auto* C = new T(Form);
    C->SetBounds(10, 10, 480, 300);
    C->Show();
    C->OnChange = [this](TObject*) { ++Changes; };
    Pump();
    return C;
  }
  // Selects the node at a path of child indexes from the top (empty: none).
  static TTreeNTNode* At(TGrid_ConditionTree* C, std::vector<int32_t> Path) {
    TTreeNTNode* N = nullptr;
    for (int32_t I : Path) {
      N = N ? N->Item(I) : C->Tree->Items()->GetFirstNode();
      if (!N) return nullptr;
      if (!N->Parent())
        for (int32_t K = 0; K < I && N; ++K) N = N->GetNextSibling();
    }
    return N;
  }
  static void Select(TGrid_ConditionTree* C, std::vector<int32_t> Path) {
    if (Path.empty()) {
      C->Tree->ClearSelection();
      C->Tree->SetSelected(nullptr);
    } else {
      C->Tree->SetSelected(At(C, Path));
      ASSERT_NE(C->Tree->Selected(), nullptr);
    }
    C->UpdateToolbar();
  }
  std::vector<std::string> Asked;
  std::vector<std::string> Answers;
  std::function<void()> DuringDialog;
  int32_t Changes = 0;
};

// The mask for each kind of selected node; the Other kind's buttons show
// exactly the bits of the mask (the last button always).
TEST_F(ConditionTreeTest, OperationsMaskAndButtons) {
  struct TCase {
    const char* Text;
    std::vector<int32_t> Select;
    uint32_t Mask;
  } Cases[] = {
      {"", {}, 0x201},
      {"a", {}, 0xE9E}, // nodes, no selection
      {"a", {0}, 0xE9E},
      {"a AND b", {0}, 0xEAD},
      {"a AND b", {0, 0}, 0xE8F},
      {"NOT a", {0, 0}, 0xF1E},
      {"NOT a", {0}, 0xF1C},
      {"a OR (b AND c)", {0}, 0xE95},
      {"a OR (b AND c)", {0, 1}, 0xEA5},
  };
  auto* C = Make<TGrid_ConditionTree_Other>();
  static const uint32_t Bits[12] = {0x001, 0x002, 0x004, 0x200, 0x040, 0x020,
                                    0x010, 0x008, 0x800, 0x080, 0x100, 0x400};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(std::string(Case.Text) + " / " + std::to_string(Case.Select.size()));
    C->SetConditionText(Str(Case.Text));
    Select(C, Case.Select);
    EXPECT_EQ(GetConditionTreeOps(C->Tree), Case.Mask);
    EXPECT_EQ(GetConditionTreeOps(C), Case.Mask) << "the panel answers as its tree";
    for (int32_t I = 0; I < 12; ++I)
      EXPECT_EQ(C->Buttons[I]->Visible(), (Case.Mask & Bits[I]) != 0) << "button " << I;
    EXPECT_TRUE(C->Buttons[12]->Visible());
  }
  EXPECT_EQ(GetConditionTreeOps(Form), 0u) << "not a condition tree";
}

TEST_F(ConditionTreeTest, InsertConditionAtTheSelectedNode) {
  struct TCase {
    const char* Name;
    const char* Text;
    std::vector<int32_t> Select;
    int32_t Kind;
    const char* E;
    bool Associate;
    const char* E2;
    const char* Want; // before the normal form
  } Cases[] = {
      {"empty tree, plain", "", {}, ckNone, "x", false, "", "x"},
      {"empty tree, operator", "", {}, ckAnd, "x", false, "", "x"},
      {"top expression gets no sibling", "a", {0}, ckNone, "x", false, "", "a"},
      {"sibling of an expression", "a AND b", {0, 0}, ckNone, "x", false, "", "a AND b AND x"},
      {"nothing under NOT", "NOT a", {0, 0}, ckNone, "x", false, "", "NOT a"},
      {"nothing into NOT", "NOT a", {0}, ckNone, "x", false, "", "NOT a"},
      {"expression associated", "a", {0}, ckOr, "x", true, "", "a OR x"},
      {"child of an operator", "a AND b", {0}, ckNone, "x", false, "", "a AND b AND x"},
      {"same kind appends", "a AND b", {0}, ckAnd, "x", false, "", "a AND b AND x"},
      {"new operator where it was", "a AND b", {0}, ckOr, "x", true, "", "(a AND b) OR x"},
      {"parent of that kind takes it",
       "(a AND b) OR c",
       {0, 0},
       ckOr,
       "x",
       true,
       "",
       "(a AND b) OR c OR x"},
      {"sibling of that kind takes it",
       "a AND (b OR c)",
       {0, 1},
       ckAnd,
       "x",
       true,
       "",
       "a AND (b OR c) AND x"},
      {"new operator with two", "a AND b", {0}, ckOr, "x", false, "y", "a AND b AND (x OR y)"},
      {"no selection", "a AND b", {}, ckNone, "x", false, "", "a AND b"},
      {"blank expression", "a AND b", {0}, ckNone, "  ", false, "", "a AND b"},
  };
  auto* C = Make<TGrid_ConditionTree_Other>();
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    C->SetConditionText(Str(Case.Text));
    Select(C, Case.Select);
    C->InsertCondition(Case.Kind, Str(Case.E), Case.Associate, Str(Case.E2));
    EXPECT_EQ(S(C->GetConditionText()), Norm(Case.Want));
  }
}

TEST_F(ConditionTreeTest, ApplyThenRemoveNotRestoresTheText) {
  struct TCase {
    const char* Text;
    std::vector<int32_t> Select;
    const char* Negated;
  } Cases[] = {
      {"a", {0}, "NOT a"},
      {"a AND b", {0, 1}, "a AND NOT b"},
      {"a AND b", {0, 0}, "NOT a AND b"},
      {"a OR (b AND c)", {0, 1}, "a OR NOT (b AND c)"},
      {"a OR (b AND c)", {0}, "NOT (a OR (b AND c))"},
  };
  auto* C = Make<TGrid_ConditionTree_Other>();
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(std::string(Case.Text) + " / " + std::to_string(Case.Select.back()));
    C->SetConditionText(Str(Case.Text));
    const std::string Before = S(C->GetConditionText());
    Select(C, Case.Select);
    ASSERT_TRUE(GetConditionTreeOps(C) & coApplyNot);
    ASSERT_TRUE(C->RunOperation(Str("ApplyNot")));
    EXPECT_EQ(S(C->GetConditionText()), Norm(Case.Negated));
    ASSERT_TRUE(GetConditionTreeOps(C) & coRemoveNot) << "the moved node stays selected";
    ASSERT_TRUE(C->RunOperation(Str("RemoveNot")));
    EXPECT_EQ(S(C->GetConditionText()), Before);
  }
  // Without a selection both leave the text alone.
  C->SetConditionText(Str("a AND b"));
  const int32_t Seen = Changes;
  Select(C, {});
  C->RunOperation(Str("ApplyNot"));
  C->RunOperation(Str("RemoveNot"));
  EXPECT_EQ(S(C->GetConditionText()), Norm("a AND b"));
  EXPECT_EQ(Changes, Seen);
}

// The placeholder "..." cannot be edited: the dialog starts empty and its
// answer replaces it; an expression starts the dialog with its text.
TEST_F(ConditionTreeTest, PlaceholderIsNotEditable) {
  auto* C = Make<TGrid_ConditionTree_Other>();
  C->SetConditionText(Str("... AND b"));
  Select(C, {0, 0});
  EXPECT_EQ(S(C->Tree->Selected()->Text()), "...");
  EXPECT_EQ(S(C->GetSelectedExpression()), "");
  Answers = {"x"};
  C->RunOperation(Str("EditExpression"));
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0], "|You can edit here the selected expression");
  EXPECT_EQ(S(C->GetConditionText()), Norm("x AND b"));
  Select(C, {0, 1});
  Answers = {"c"};
  C->RunOperation(Str("EditExpression"));
  EXPECT_EQ(Asked.back(), "b|You can edit here the selected expression");
  EXPECT_EQ(S(C->GetConditionText()), Norm("x AND c"));
  // A double click on an expression edits it too.
  TTreeNTNode* Second = At(C, {0, 1});
  const RECT R = Second->DisplayRect(true);
  Answers = {"d"};
  DoubleClick(C->Tree, R.left + 3, (R.top + R.bottom) / 2);
  Pump();
  EXPECT_EQ(Asked.back(), "c|You can edit here the selected expression");
  EXPECT_EQ(S(C->GetConditionText()), Norm("x AND d"));
  // An operator's caption is not an expression.
  Select(C, {0});
  C->SetSelectedExpression(Str("junk"));
  EXPECT_EQ(S(C->GetConditionText()), Norm("x AND d"));
}

// An operation whose node goes while its dialog is up does nothing: a
// reload replaces every node.
TEST_F(ConditionTreeTest, NodeGoneDuringTheDialogIsLeftAlone) {
  auto* C = Make<TGrid_ConditionTree_Other>();
  for (const char* Op : {"AddExpression", "EditExpression", "AndWithNew"}) {
    SCOPED_TRACE(Op);
    C->SetConditionText(Str("a AND b"));
    Select(C, {0, 0});
    DuringDialog = [C] { C->SetConditionText(Str("p OR q")); };
    Answers = {"x"};
    C->RunOperation(Str(Op));
    DuringDialog = nullptr;
    EXPECT_EQ(S(C->GetConditionText()), Norm("p OR q"));
  }
  // A tree freed during the dialog is not touched afterwards.
  DuringDialog = [&C] {
    FreeComponent(C);
    C = nullptr;
  };
  Answers = {"x"};
  TGrid_ConditionTree* Live = C;
  Live->RunOperation(Str("AddExpression"));
  DuringDialog = nullptr;
  EXPECT_EQ(C, nullptr);
}

// The popup menu's operations act on the node they were opened on, also
// when another one is selected.
TEST_F(ConditionTreeTest, MenuOperationActsOnItsNode) {
  auto* C = Make<TGrid_ConditionTree_Other>();
  C->SetConditionText(Str("a AND b AND c"));
  Select(C, {0, 0});
  TTreeNTNode* Third = At(C, {0, 2});
  ASSERT_TRUE(ControlServices.TreeMenuOperation);
  Answers = {"z"};
  ControlServices.TreeMenuOperation(C->Tree, "EditExpression", Third);
  EXPECT_EQ(S(C->GetConditionText()), Norm("a AND b AND z"));
  EXPECT_EQ(ControlServices.ConditionTreeOps(C->Tree), GetConditionTreeOps(C->Tree));

  // Remove asks first; No keeps the node.
  for (int32_t Answer : {7, 6}) {
    TScriptService Service;
    Service.ExpectMessageDialog(
        "Condition removing", [&](const Str& Text, const std::vector<Str>&) {
          EXPECT_EQ(S(Text), "Do you want to remove the selected condition?");
          return Answer;
        });
    ControlServices.TreeMenuOperation(C->Tree, "RemoveExpression", At(C, {0, 1}));
    EXPECT_EQ(Service.Calls, 1);
  }
  EXPECT_EQ(S(C->GetConditionText()), Norm("a AND z"));
  // Edit whole: the whole text in, the answer replaces it.
  Answers = {"k OR l"};
  C->RunOperation(Str("EditWhole"));
  EXPECT_EQ(Asked.back(), Norm("a AND z") + "|You can edit here the condition string as a whole.");
  EXPECT_EQ(S(C->GetConditionText()), Norm("k OR l"));
}

// Each kind's tree takes the popup-menu form's menu of its name.
TEST_F(ConditionTreeTest, TreesTakeTheirPopupMenus) {
  std::map<std::string, TPopupMenu*> Menus;
  for (const char* Name :
       {"PU_Tree_Conditions", "PU_Tree_Conditions_Langs", "PU_Tree_Conditions_OSVersion"}) {
    Menus[Name] = new TPopupMenu(Form);
  }
  ControlServices.PanelPopupMenu = [&](const char* Name) -> TPopupMenu* {
    auto It = Menus.find(Name);
    return It == Menus.end() ? nullptr : It->second;
  };
  EXPECT_EQ(Make<TGrid_ConditionTree_Other>()->Tree->PopupMenu(), Menus["PU_Tree_Conditions"]);
  EXPECT_EQ(Make<TGrid_ConditionTree_Languages>()->Tree->PopupMenu(),
            Menus["PU_Tree_Conditions_Langs"]);
  EXPECT_EQ(Make<TGrid_ConditionTree_OsVersion_TopLine>()->Tree->PopupMenu(),
            Menus["PU_Tree_Conditions_OSVersion"]);
}

// Lists: ON and OFF top nodes with converted captions; written back ON
// first, OFF with "*"; codes and tags the tables do not know are kept.
TEST_F(ConditionTreeTest, OnOffLists) {
  auto* L = Make<TGrid_ConditionTree_Languages>();
  struct TCase {
    const char* Text;
    std::vector<std::string> On, Off;
    const char* Back;
  } Cases[] = {
      {"en,*de", {"English"}, {"Deutsch"}, "en,*de"},
      {"*de,*it", {}, {"Deutsch", "Italiano"}, "*de,*it"},
      {"*de,it", {"Italiano"}, {"Deutsch"}, "it,*de"},
      {"xx,*en", {"xx"}, {"English"}, "xx,*en"}, // an unknown code stays
      {"", {}, {}, ""},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Text);
    L->SetConditionText(Str(Case.Text));
    TTreeNTNode* On = At(L, {0});
    TTreeNTNode* Off = At(L, {1});
    ASSERT_TRUE(On && Off);
    EXPECT_EQ(S(On->Text()), "ON");
    EXPECT_EQ(S(Off->Text()), "OFF");
    std::vector<std::string> GotOn, GotOff;
    for (int32_t I = 0; I < On->Count(); ++I) GotOn.push_back(S(On->Item(I)->Text()));
    for (int32_t I = 0; I < Off->Count(); ++I) GotOff.push_back(S(Off->Item(I)->Text()));
    EXPECT_EQ(GotOn, Case.On);
    EXPECT_EQ(GotOff, Case.Off);
    EXPECT_EQ(S(L->GetConditionText()), Case.Back);
  }
  // The remove button shows on an item only.
  L->SetConditionText(Str("en,*de"));
  Select(L, {1});
  EXPECT_FALSE(L->RemoveButton->Visible());
  Select(L, {1, 0});
  EXPECT_TRUE(L->RemoveButton->Visible());
  EXPECT_TRUE(L->OnButton->Visible() && L->OffButton->Visible());
  {
    TScriptService Service;
    Service.ExpectMessageDialog("Condition removing",
                                [](const Str&, const std::vector<Str>&) { return 6; });
    L->RunOperation(Str("RemoveExpression"));
  }
  EXPECT_EQ(S(L->GetConditionText()), "en");

  // Select OFF languages: the OFF list is preselected and replaced.
  L->SetConditionText(Str("en,*de"));
  std::string Preselected, Caption;
  TIdleScript Script({[&] {
    TFormLangsList* F = FormLangsList.Get();
    if (!F || !F->Visible()) return false;
    Preselected = S(F->GetSelectedCodes());
    Caption = S(F->Caption());
    F->SelectByCodes(Str("it\r\nde"));
    Click(F->BtnOk, 10, 10);
    return true;
  }});
  L->RunOperation(Str("SelectOffLanguages"));
  EXPECT_EQ(Preselected, "de");
  EXPECT_EQ(Caption, "Languages OFF list");
  EXPECT_EQ(S(L->GetConditionText()), "en,*it,*de");

  // OS versions: tags shown as captions, a comparison added to the ON list.
  auto* O = Make<TGrid_ConditionTree_OsVersion>();
  const Str Caption95 = OSVersionToCaption(OSVersionFromTag(Str(">=95")));
  ASSERT_FALSE(Caption95.Empty());
  O->SetConditionText(Str(">=95,*??"));
  EXPECT_EQ(S(At(O, {0, 0})->Text()), S(Caption95));
  EXPECT_EQ(S(At(O, {1, 0})->Text()), "??") << "an unknown tag is shown as it is";
  EXPECT_EQ(S(O->GetConditionText()), ">=95,*??");
  ControlServices.AskVersionComparisons = [&](Str& C, const Str& Message) {
    EXPECT_EQ(S(Message), "Select a Window'version condition to add to the ON list");
    C = Caption95;
    return true;
  };
  O->RunOperation(Str("AddOnOSVersion"));
  EXPECT_EQ(S(O->GetConditionText()), ">=95,>=95,*??");
}

// In a grid cell the tree loads its [section] key and stores each change
// there; the load itself stores nothing.
TEST_F(ConditionTreeTest, GridCellLoadsAndStoresItsKey) {
  static const Str Section("GLOBAL"), Key("StartCnd1");
  PrjInfoText = Str("[GLOBAL]\r\nStartCnd1=a AND b\r\n");
  TControl* Ctl = CreateGridControl(TGridControlKind::TGrid_ConditionTree_Other_TopLine, Form);
  auto* C = dynamic_cast<TGrid_ConditionTree_Other_TopLine*>(Ctl);
  ASSERT_NE(C, nullptr) << "the class replaced the stand-in";
  EXPECT_EQ(C->BarPanel->FrameEdges, 130u);
  EXPECT_EQ(C->BarPanel->Height(), 26);
  C->SetBounds(10, 10, 400, 200);
  C->Show();
  int32_t Lock = 0;
  TCellKeyBinding B;
  B.OnLoad = TGridLoadRoutine::LoadConditionTree;
  B.OnStore = TGridStoreRoutine::StoreConditionTree;
  B.StoreLock = &Lock;
  B.KeyRef = &Key;
  B.SectionRef = &Section;
  C->Tag = reinterpret_cast<intptr_t>(&B);
  const Str Before = PrjInfoText;
  FieldRefresh(C);
  EXPECT_EQ(S(C->GetConditionText()), Norm("a AND b"));
  EXPECT_EQ(S(PrjInfoText), S(Before)) << "loading stores nothing";
  Select(C, {0});
  C->RunOperation(Str("ApplyNot"));
  EXPECT_EQ(S(ReadInfoTextNeutral(Section, Key)), Norm("NOT (a AND b)"));
  FreeComponent(C);
}

// Numbered glyphs for the tool bar (the builder's item-bar pictures are
// the main window's).
void FillNumberedGlyphs(TImageList* List, int32_t Count) {
  HDC Screen = GetDC(nullptr);
  HDC DC = CreateCompatibleDC(Screen);
  HBITMAP Bmp = CreateCompatibleBitmap(Screen, 16 * Count, 16);
  ReleaseDC(nullptr, Screen);
  HGDIOBJ Old = SelectObject(DC, Bmp);
  RECT All{0, 0, 16 * Count, 16};
  HBRUSH Magenta = CreateSolidBrush(0xFF00FF);
  FillRect(DC, &All, Magenta);
  DeleteObject(Magenta);
  SetBkMode(DC, TRANSPARENT);
  for (int32_t I = 0; I < Count; ++I) {
    RECT R{16 * I + 1, 1, 16 * I + 15, 15};
    FrameRect(DC, &R, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    char T[4];
    wsprintfA(T, "%d", I);
    DrawTextA(DC, T, -1, &R, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  SelectObject(DC, Old);
  DeleteDC(DC);
  List->AddMasked(Bmp, 0xFF00FF);
  DeleteObject(Bmp);
}

TEST_F(ConditionTreeTest, Screenshot) {
  auto* Glyphs = new TImageList(Form);
  FillNumberedGlyphs(Glyphs, 44);
  ControlServices.ItemBarEnabledList = Glyphs;
  auto* C = Make<TGrid_ConditionTree_Other>();
  C->SetBounds(10, 10, 480, 150);
  C->SetConditionText(Str("(WINVER >= 6 AND NOT FileExists(\"a.dll\")) OR IsAdmin"));
  Select(C, {0, 0, 1});
  auto* L = Make<TGrid_ConditionTree_Languages>();
  L->SetBounds(10, 170, 235, 150);
  L->SetConditionText(Str("en,it,*de"));
  auto* O = Make<TGrid_ConditionTree_OsVersion_TopLine>();
  O->SetBounds(255, 170, 235, 150);
  O->SetConditionText(Str(">=95,*95"));
  Pump();
  EXPECT_TRUE(VclTest::Screenshot(Form, "condition_tree"));
}

} // namespace
