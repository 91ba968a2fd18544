// Condition texts shown in a bound tree and written back: the same text
// gives the same tree, node states survive a new text, and the editor's
// node lookups.
#include <gtest/gtest.h>

#include <string>

#include "ui/main/navigation/UZUD_181_ConditionTree.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// "KIND(child,child)" with operands by caption.
std::string Shape(const TTreeNTNode* N) {
  // Walks the siblings and recurses into the children, so the first root node gives the whole tree
  // and an empty tree gives an empty string. Kinds other than operands get brackets, even without
  // children.
  std::string S;
  for (; N; N = N->GetNextSibling()) {
    if (!S.empty()) S += ',';
    const int32_t Kind = GetNodeTypeHighWord(N);
    S += std::string(N->Text().View());
    if (Kind != ckOperand) S += "(" + Shape(N->GetFirstChild()) + ")";
  }
  return S;
}

// Holds two trees, each with its own binding and table slot, so that a text written from one can
// be read into the other and the two shapes compared.
class ConditionTreeTest : public ::testing::Test {
public:
  ConditionTreeTest() : Dog(30000) {}

protected:
  void SetUp() override {
    InitTests();
    Form = new TForm(Application);
    Form->SetBounds(50, 50, 300, 300);
    for (TTreeNT*& T : Trees) {
      T = new TTreeNT(Form);
      T->SetParent(Form);
      // What the main form gives every navigation tree.
      T->OnExpanded = [](TObject*, TTreeNTNode* N) { NavTreeExpanded(N); };
      T->OnCollapsed = [](TObject*, TTreeNTNode* N) { NavTreeCollapsed(N); };
      T->OnChange = [](TObject* S, TTreeNTNode* N) { NavTreeChanged(static_cast<TTreeNT*>(S), N); };
    }
    BindTree(Trees[0], &Bindings[0]);
    BindTree(Trees[1], &Bindings[1]);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    // The form owns the trees, so it goes before the tables their nodes refer to. The conversions
    // leave ownership of the tables with the slots, so they are deleted here.
    FreeComponent(Form);
    delete Tables[0];
    delete Tables[1];
  }
  std::string TreeShape(int32_t I) { return Shape(Trees[I]->Items()->GetFirstNode()); }
  TWatchdog Dog;
  TForm* Form = nullptr;
  TTreeNT* Trees[2] = {};
  TTreeBinding Bindings[2];
  TMFldStream* Tables[2] = {};
};

TEST_F(ConditionTreeTest, ATreeWrittenAsTextReadsBackAsTheSameTree) {
  // The cases fix the reading rules: operators group from left to right without precedence, so "a
  // OR b AND c" becomes AND(OR(a,b),c). Equal operators in a row share one node, NOT takes just
  // the next operand or bracket, and operator words inside quotes or longer words do not split.
  const struct {
    const char* Text;
    const char* Shape;
  } Cases[] = {
      {"a and b AND c", "AND(a,b,c)"},
      {"a OR b AND c", "AND(OR(a,b),c)"},
      {"a AND b OR c", "OR(AND(a,b),c)"},
      {"NOT a AND b", "AND(NOT(a),b)"},
      {"((a))", "a"},
      {"\xABx and y\xBB OR z", "OR(\xABx and y\xBB,z)"},
      {"android OR band", "OR(android,band)"},
      {"NOT (a OR b) XOR c", "XOR(NOT(OR(a,b)),c)"},
      {"", ""},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Text);
    ConditionTextToTree(Trees[0], Tables[0], Str(C.Text), Str("PuCond"));
    EXPECT_EQ(TreeShape(0), C.Shape);
    EXPECT_EQ(TableOfTree(Trees[0]), Tables[0]);
    Str Text;
    // The written text is not compared with the input, since "((a))" loses its brackets. What must
    // hold is that it reads back to the same shape and that writing it a second time changes
    // nothing.
    ConditionTreeToText(Trees[0], false, Text);
    ConditionTextToTree(Trees[1], Tables[1], Text, Str("PuCond"));
    EXPECT_EQ(TreeShape(1), C.Shape) << "written as " << Text.c_str();
    Str Again;
    ConditionTreeToText(Trees[1], false, Again);
    EXPECT_EQ(Again, Text);
  }
  // Every node row carries the popup the caller named.
  ConditionTextToTree(Trees[0], Tables[0], Str("a OR b"), Str("PuCond"));
  Trees[0]->SetSelected(Trees[0]->Items()->GetFirstNode()->GetFirstChild());
  EXPECT_EQ(SelectedPopupName(Trees[0]), "PuCond");
}

TEST_F(ConditionTreeTest, ANewTextKeepsTheSelectedNodeAsTheUserLeftIt) {
  ConditionTextToTree(Trees[0], Tables[0], Str("a OR b AND c"), Str());
  TTreeNTNode* Top = Trees[0]->Items()->GetFirstNode();
  TTreeNTNode* Or = Top->GetFirstChild();
  ASSERT_TRUE(Or->Expanded());
  Trees[0]->SetSelected(Or);
  Or->Collapse(false);
  ConditionTextToTree(Trees[0], Tables[0], Str("a OR b AND c"), Str());
  // Fetched again because the tree was rebuilt; the node pointers taken before the new text must
  // no longer be used.
  Top = Trees[0]->Items()->GetFirstNode();
  EXPECT_TRUE(Top->Expanded());
  EXPECT_FALSE(Top->GetFirstChild()->Expanded());
  EXPECT_EQ(Trees[0]->Selected(), Top->GetFirstChild());
}

TEST_F(ConditionTreeTest, ListsKeepIncludedAndExcludedItems) {
  // The star marks an excluded item and the empty element between the commas is dropped. Written
  // back, the included items come first, so b moves behind c.
  ConditionListToTree(Trees[0], Tables[0], Str("a,*b,,c"), nullptr, Str());
  EXPECT_EQ(TreeShape(0), "ON(a,c),OFF(b)");
  Str Text;
  ConditionTreeToList(Trees[0], nullptr, Text);
  EXPECT_EQ(Text, "a,c,*b");
  auto Upper = [](const Str& S) {
    std::string U(S.View());
    // The cast to unsigned char keeps toupper defined for bytes above 127.
    for (char& Ch : U) Ch = static_cast<char>(toupper(static_cast<unsigned char>(Ch)));
    return Str(U);
  };
  ConditionTreeToList(Trees[0], Upper, Text);
  EXPECT_EQ(Text, "A,C,*B");
}

TEST_F(ConditionTreeTest, TheEditorFindsNotAndOrNodes) {
  ConditionTextToTree(Trees[0], Tables[0], Str("NOT a AND b AND (c OR d)"), Str());
  // The text gives AND(NOT(a),b,OR(c,d)), so the first child is the NOT node and the last one the
  // OR node.
  TTreeNTNode* And = Trees[0]->Items()->GetFirstNode();
  ASSERT_EQ(GetNodeTypeHighWord(And), ckAnd);
  TTreeNTNode* Not = And->GetFirstChild();
  ASSERT_EQ(GetNodeTypeHighWord(Not), ckNot);
  TTreeNTNode* A = Not->GetFirstChild();
  EXPECT_EQ(GetNotNode(A), Not);
  EXPECT_EQ(GetNotNode(Not), Not);
  // The root is no NOT node and has no parent to try.
  EXPECT_EQ(GetNotNode(And), nullptr);
  EXPECT_EQ(FindAndNode(And), And);
  EXPECT_EQ(FindAndNode(A), nullptr);
  TTreeNTNode* Or = And->GetLastChild();
  EXPECT_EQ(FindOrNode(And), Or) << "the last child of the kind";
  EXPECT_EQ(FindConditionNodeOfKind(And, ckNot), Not);
  EXPECT_EQ(GetNodeTypeHighWord(nullptr), 0);
  EXPECT_EQ(FindOrNode(nullptr), nullptr);
}

} // namespace
