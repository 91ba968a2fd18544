// Trees bound to tree definition tables on a test form: building, nodes and
// rows, check clicks and Space, rebuilding inside the tree's own event, and
// the row painter checked on a memory bitmap.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/main/navigation/UZUD_181_NavDraw.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// One record of a definition text: caption, id, parent id, NodeMode, Type,
// popup, counter.
std::string Rec(const char* Caption, int32_t Id, int32_t Ref, int32_t Mode = 0, int32_t Type = 0,
                const char* PopUp = "") {
  // The empty fields keep the later ones in place. Counting from 0, Type is field 2, the popup 8,
  // Id 17, Ref 18 and Mode 20, so Rec("kid", 2, 1) yields "kid;;0;0;;;;;;;0;0;0;0;;0;;2;1;0;0" and
  // the closing \x02. A semicolon inside Caption or PopUp would shift every field after it.
  return std::string(Caption) + ";;" + std::to_string(Type) + ";0;;;;;" + PopUp + ";;0;0;0;0;;0;;" +
         std::to_string(Id) + ";" + std::to_string(Ref) + ";0;" + std::to_string(Mode) + "\x02";
}

// Gives each test a shown form with one tree, bound to Binding and wired to the shared navigation
// events, so a simulated click or key runs through the real handlers and ends in the table's rows.
// Binding holds plain pointers: a table made in a test has to live as long as that test builds
// from it or sends events.
class TreeBindTest : public ::testing::Test {
public:
  TreeBindTest() : Dog(60000) {}

protected:
  void SetUp() override {
    InitTests();
    Form = new TForm(Application);
    Form->SetBounds(50, 50, 320, 400);
    Tree = new TTreeNT(Form);
    Tree->SetAlign(alClient);
    Tree->SetBorderStyle(bsNone);
    Tree->SetParent(Form);
    Tree->OnOwnerDraw = [](TTreeNT* T, TTreeNTNode* N, HDC DC, bool& H, uint32_t S, const RECT& R) {
      DrawNavigationNode(T, N, DC, H, S, R);
    };
    Tree->OnChange = [](TObject* S, TTreeNTNode* N) {
      NavTreeChanged(static_cast<TTreeNT*>(S), N);
    };
    Tree->OnExpanded = [](TObject*, TTreeNTNode* N) { NavTreeExpanded(N); };
    Tree->OnCollapsed = [](TObject*, TTreeNTNode* N) { NavTreeCollapsed(N); };
    // Y is dropped because the check box is judged by the horizontal distance from the node's text
    // alone; the node passed in already settles the row.
    Tree->OnMouseClick = [](TTreeNT* T, TTreeNTNode* N, int32_t X, int32_t) {
      return NavTreeMouseClick(T, N, X);
    };
    Tree->OnKeyDown = [this](TObject*, WORD& K, TShiftState S) { NavTreeKeyDown(Tree, K, S); };
    // Bound before any build, since operations on a tree without a binding do nothing.
    BindTree(Tree, &Binding);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    // Unbind before the form goes: the tables were locals of the test and are already destroyed,
    // so events raised while the tree is freed must not find a binding that leads to them.
    BindTree(Tree, nullptr);
    FreeComponent(Form);
  }
  std::unique_ptr<TMFldStream> Table(const std::string& Text) {
    auto T = CreateTreeDefinitionTable();
    ParseTreeDefinition(*T, Str(Text.c_str(), static_cast<int32_t>(Text.size())));
    return T;
  }
  // Resolves the node afresh from the row's ids at each call, so after a rebuild it gives the new
  // node, where a pointer kept from before would be stale.
  TTreeNTNode* Node(const std::unique_ptr<TMFldStream>& T, int32_t Row) {
    return NodeOfRow(T.get(), Row);
  }
  int32_t Mode(const std::unique_ptr<TMFldStream>& T, int32_t Row) {
    return T->GetInteger(tcNodeMode, Row);
  }
  TWatchdog Dog;
  TForm* Form = nullptr;
  TTreeNT* Tree = nullptr;
  TTreeBinding Binding;
};

TEST_F(TreeBindTest, ParentsLaterInTheTableSelfParentsAndCyclesNest) {
  // Rows 3 and 4 name each other. Creating "a" asks for "b" first, whose parent is "a" again,
  // already under way; the chain is cut there, so "a" becomes a root and "b" its child. Row 0
  // needs row 1, which comes later in the table.
  auto T = Table(Rec("child", 1, 2) + Rec("parent", 2, 0) + Rec("self", 3, 3) + Rec("a", 4, 5) +
                 Rec("b", 5, 4) + Rec("second child", 6, 2) + Rec("orphan", 7, 99));
  BuildTreeNodes(Tree, T.get());
  ASSERT_EQ(Tree->Items()->Count(), 7);
  TTreeNTNode* Parent = Node(T, 1);
  ASSERT_NE(Parent, nullptr);
  EXPECT_EQ(Parent->Parent(), nullptr);
  ASSERT_EQ(Parent->Count(), 2);
  EXPECT_EQ(Parent->Item(0)->Text(), "child") << "children keep the table's order";
  EXPECT_EQ(Parent->Item(1)->Text(), "second child");
  EXPECT_EQ(Node(T, 2)->Parent(), nullptr) << "a self parent is none";
  EXPECT_EQ(Node(T, 6)->Parent(), nullptr) << "a parent id no row has";
  // The cycle ends at the row whose creation started it.
  EXPECT_EQ(Node(T, 3)->Parent(), nullptr);
  EXPECT_EQ(Node(T, 4)->Parent(), Node(T, 3));
  EXPECT_EQ(T->GetInteger(tcChildsCount, 1), 2);
  // Rows name their node and tree by id; every node finds its row.
  for (int32_t R = 0; R < T->RowCount(); ++R) {
    TTreeNTNode* N = Node(T, R);
    ASSERT_NE(N, nullptr) << R;
    EXPECT_EQ(T->GetInteger(tcNodeHandle, R), static_cast<int32_t>(N->Id()));
    EXPECT_EQ(T->GetInteger(tcTreeObject, R), static_cast<int32_t>(Tree->Id()));
    // The way back gives the first row with the node's id, so it returns R only because no two
    // rows share a node.
    EXPECT_EQ(NodeRow(N).Row, R);
    EXPECT_EQ(NodeRow(N).Table, T.get());
  }
  EXPECT_EQ(Tree->Selected(), Tree->Items()->GetFirstNode()) << "no current row: the first node";
  // The first node belongs to row 1, not row 0: row 0 is "child" and hangs below it.
  EXPECT_EQ(Tree->Selected(), Parent);
}

TEST_F(TreeBindTest, StaleHandlesResolveToNothing) {
  auto T = Table(Rec("one", 1, 0) + Rec("two", 2, 0));
  BuildTreeNodes(Tree, T.get());
  const int32_t OldHandle = T->GetInteger(tcNodeHandle, 1);
  auto Copy = Table(Rec("one", 1, 0) + Rec("two", 2, 0));
  // Only the node id is made stale here; the tree id copied next stays valid. The null expected
  // below therefore comes from looking up the node, not from a missing tree.
  Copy->SetInteger(tcNodeHandle, 1, OldHandle);
  Copy->SetInteger(tcTreeObject, 1, T->GetInteger(tcTreeObject, 1));
  BuildTreeNodes(Tree, T.get());
  EXPECT_EQ(NodeOfRow(Copy.get(), 1), nullptr) << "a rebuilt tree holds no node of that id";
  EXPECT_NE(NodeOfRow(T.get(), 1), nullptr);
  // A row naming a tree that is gone.
  auto* Other = new TTreeNT(Form);
  Other->SetParent(Form);
  TTreeBinding B2;
  // Without its own binding the second tree would be left empty by the build. The build also
  // overwrites the ids planted in Copy, so its rows now name Other. B2 is declared in the test and
  // so outlasts the control.
  BindTree(Other, &B2);
  BuildTreeNodes(Other, Copy.get());
  ASSERT_NE(NodeOfRow(Copy.get(), 0), nullptr);
  FreeComponent(Other);
  EXPECT_EQ(NodeOfRow(Copy.get(), 0), nullptr);
  // One row before the first and one past the last of two: a row out of range gives null like a
  // dead node.
  EXPECT_EQ(NodeOfRow(Copy.get(), -1), nullptr);
  EXPECT_EQ(NodeOfRow(Copy.get(), 2), nullptr);
}

TEST_F(TreeBindTest, AChainTooDeepForRecursionBuilds) {
  std::string Text;
  const int32_t Depth = 100000;
  // Row 0 has id 100000 and its parent 99999 sits in row 1, down to the root, id 1, in the last
  // row. Making row 0's node first needs all 99999 ancestors, and a call per ancestor would take
  // as many stack frames.
  for (int32_t I = Depth; I >= 1; --I) Text += Rec("n", I, I - 1); // every parent comes later
  auto T = Table(Text);
  BuildTreeNodes(Tree, T.get());
  ASSERT_EQ(Tree->Items()->Count(), Depth);
  EXPECT_EQ(Node(T, 0)->Level(), Depth - 1);
  EXPECT_EQ(Node(T, Depth - 1)->Parent(), nullptr);
}

TEST_F(TreeBindTest, CollapsedBranchesAndTheLastSelectedNodeComeBack) {
  auto T = Table(Rec("parent", 1, 0, nmExpanded) + Rec("kid", 2, 1) + Rec("other", 3, 0));
  BuildTreeNodes(Tree, T.get());
  EXPECT_TRUE(Node(T, 0)->Expanded());
  // Collapsing raises OnCollapsed, and the handler wired in SetUp clears the expanded bit in the
  // row. The rebuild below reads that bit, not the old node.
  Node(T, 0)->Collapse(false);
  EXPECT_EQ(Mode(T, 0) & nmExpanded, 0) << "the collapse is kept in the row";
  // The rectangle is read after the collapse, because hiding "kid" moves "other" up by a row.
  Click(Tree, 30, Node(T, 2)->DisplayRect(false).top + 4);
  ASSERT_EQ(Tree->Selected(), Node(T, 2));
  EXPECT_EQ(FindCurrentRow(T.get()), 2);
  BuildTreeNodes(Tree, T.get());
  EXPECT_FALSE(Node(T, 0)->Expanded());
  EXPECT_EQ(Tree->Selected(), Node(T, 2)) << "the current row's node is selected again";
  Node(T, 0)->Expand(false);
  BuildTreeNodes(Tree, T.get());
  EXPECT_TRUE(Node(T, 0)->Expanded());
}

TEST_F(TreeBindTest, ClicksWithinTwelvePixelsOfACheckNodeToggleIt) {
  auto T = Table(Rec("first", 1, 0) + Rec("check", 2, 0, nmCheck) +
                 Rec("fixed", 3, 0, nmFixedCheck) + Rec("plain", 4, 0));
  BuildTreeNodes(Tree, T.get());
  TTreeNTNode* Check = Node(T, 1);
  const RECT R = Check->DisplayRect(true);
  const int32_t Y = R.top + 4;
  int32_t Asked = 0;
  bool Allow = true;
  // Allow and Asked are captured by reference, so the test can change the answer between clicks
  // without setting a new filter.
  Binding.ClickFilter = [&](TTreeNTNode* N, TMFldStream* Tb, int32_t Row) {
    EXPECT_EQ(N, Node(T, Row));
    EXPECT_EQ(Tb, T.get());
    ++Asked;
    return Allow;
  };
  Click(Tree, R.left + 13, Y);
  EXPECT_EQ(Mode(T, 1) & nmUnchecked, 0) << "13 pixels in is the caption";
  EXPECT_EQ(Tree->Selected(), Check);
  EXPECT_EQ(Asked, 0);
  // The limit is inclusive: 12 pixels from the text's left edge still toggles, 13 selects. This
  // click unchecks the node and the next one, at 1 pixel, checks it again.
  Click(Tree, R.left + 12, Y);
  EXPECT_NE(Mode(T, 1) & nmUnchecked, 0) << "12 pixels in is the check box";
  EXPECT_EQ(Asked, 1);
  Click(Tree, R.left + 1, Y);
  EXPECT_EQ(Mode(T, 1) & nmUnchecked, 0);
  // The filter's no leaves the check as it is.
  Allow = false;
  Click(Tree, R.left + 5, Y);
  EXPECT_EQ(Mode(T, 1) & nmUnchecked, 0);
  // Two clicks that were granted and one refused; the click at 13 pixels never reached the filter.
  EXPECT_EQ(Asked, 3);
  // A fixed check node stays on; a plain node has no check box.
  Allow = true;
  const RECT F = Node(T, 2)->DisplayRect(true);
  Click(Tree, F.left + 5, F.top + 4);
  EXPECT_EQ(Mode(T, 2) & nmUnchecked, 0);
  EXPECT_NE(Tree->Selected(), Node(T, 2)) << "the click was the check box's, not a selection";
  const RECT P = Node(T, 3)->DisplayRect(true);
  // The same 5 pixel offset that hits a check box elsewhere selects a node that has none.
  Click(Tree, P.left + 5, P.top + 4);
  EXPECT_EQ(Mode(T, 3) & nmUnchecked, 0);
  EXPECT_EQ(Tree->Selected(), Node(T, 3));
}

TEST_F(TreeBindTest, SpaceIsAClickOnTheCheckBox) {
  auto T =
      Table(Rec("check", 1, 0, nmCheck) + Rec("fixed", 2, 0, nmFixedCheck) + Rec("plain", 3, 0));
  BuildTreeNodes(Tree, T.get());
  Tree->SetFocus();
  bool Allow = false;
  int32_t Asked = 0;
  Binding.ClickFilter = [&](TTreeNTNode*, TMFldStream*, int32_t) {
    ++Asked;
    return Allow;
  };
  Tree->SetSelected(Node(T, 0));
  Key(VK_SPACE, 0, Tree);
  EXPECT_EQ(Asked, 1) << "the project's page switch is asked";
  EXPECT_EQ(Mode(T, 0) & nmUnchecked, 0) << "and its no is kept";
  Allow = true;
  Key(VK_SPACE, 0, Tree);
  EXPECT_NE(Mode(T, 0) & nmUnchecked, 0);
  Tree->SetSelected(Node(T, 1));
  Key(VK_SPACE, 0, Tree);
  EXPECT_EQ(Mode(T, 1) & nmUnchecked, 0) << "a fixed check stays on";
  Tree->SetSelected(Node(T, 2));
  // Read after the fixed node's turn, so the test does not depend on whether a fixed check asks
  // the filter, only on the plain node not asking.
  const int32_t Before = Asked;
  Key(VK_SPACE, 0, Tree);
  // Compared whole rather than by bit: the row started at 0 and selecting it set nmCurrent, so any
  // further bit set by Space would show.
  EXPECT_EQ(Mode(T, 2), nmCurrent) << "a node without check box keeps its bits";
  EXPECT_EQ(Asked, Before);
}

TEST_F(TreeBindTest, ATreeRebuiltInItsOwnChangeEventKeepsTheEventsNode) {
  auto T = Table(Rec("one", 1, 0) + Rec("two", 2, 0) + Rec("three", 3, 0));
  BuildTreeNodes(Tree, T.get());
  int32_t Calls = 0;
  Str SeenAfter;
  bool Deleting = false;
  Binding.OnChange = [&](TTreeNT* Tr, TTreeNTNode* N) {
    // The build selects the current row's node, which raises this event again inside the first
    // call. Without the counter each rebuild would start another.
    if (Calls++) return; // the rebuild selects again
    BuildTreeNodes(Tr, T.get());
    Deleting = N->Deleting();
    SeenAfter = N->Text(); // still allocated until the event returns
  };
  Click(Tree, 30, Node(T, 2)->DisplayRect(false).top + 4);
  EXPECT_TRUE(Deleting);
  EXPECT_EQ(SeenAfter, "three");
  EXPECT_EQ(Tree->Items()->Count(), 3);
  EXPECT_EQ(Tree->Selected(), Node(T, 2)) << "the rebuilt tree selects the current row";
  Pump();
  // The click filter of a check node rebuilds the tree: the old node is no
  // longer toggled, the new one keeps its check.
  Binding.OnChange = nullptr;
  // Overwrites the whole mode of row 0, which turns it into a checked check node; the build after
  // it makes nodes that match.
  T->SetInteger(tcNodeMode, 0, nmCheck);
  BuildTreeNodes(Tree, T.get());
  const RECT R = Node(T, 0)->DisplayRect(true);
  // The filter says yes, but the node it was asked about is deleted by then. The caller has to
  // test the node again after the filter returns, or it would uncheck a row on behalf of a dead
  // node.
  Binding.ClickFilter = [&](TTreeNTNode*, TMFldStream*, int32_t) {
    BuildTreeNodes(Tree, T.get());
    return true;
  };
  Click(Tree, R.left + 5, R.top + 4);
  EXPECT_EQ(Mode(T, 0) & nmUnchecked, 0);
  EXPECT_EQ(Tree->Items()->Count(), 3);
  Pump();
}

TEST_F(TreeBindTest, TheSelectedNodesOwnRowGivesPopupAndMenuItem) {
  auto T = Table(Rec("Same", 1, 0, 0, 0, "PuFirst") + Rec("Same", 2, 0, 0, 0, "PuSecond"));
  T->SetString(tcMainMenu, 1, Str("MISecond"));
  BuildTreeNodes(Tree, T.get());
  Tree->SetSelected(Node(T, 1));
  // Both captions are equal, so a search by text would stop at row 0. Getting 1 shows that the row
  // comes from the node itself, whatever the function's name says.
  EXPECT_EQ(SelectedRowByCaption(Tree), 1);
  EXPECT_EQ(SelectedPopupName(Tree), "PuSecond");
  EXPECT_EQ(SelectedMainMenuName(Tree), "MISecond");
  Tree->SetSelected(nullptr);
  EXPECT_EQ(SelectedRowByCaption(Tree), -1);
}

TEST_F(TreeBindTest, RecordParentsKeysAndCaptions) {
  // Parents by record number instead of NodeRef.
  auto T = Table(Rec("root", 0, 0) + Rec("kid", 0, 0) + Rec("grandkid", 0, 0));
  T->SetInteger(tcNodeRefRealIx, 0, -1);
  // Parents are given as record numbers, which need not equal row numbers, hence the conversion.
  // All three ids are 0 here, so NodeRef could not tell the rows apart.
  T->SetInteger(tcNodeRefRealIx, 1, T->RecordOfRow(0));
  T->SetInteger(tcNodeRefRealIx, 2, T->RecordOfRow(1));
  T->SetString(tcFolderZUD, 2, Str("C:\\Target\\Sub"));
  T->SetString(tcExtra, 1, Str("PAGE_X"));
  T->SetString(tcExtra, 2, Str("PAGE_X"));
  T->SetInteger(tcNodeMode, 1, nmCheck);
  T->SetInteger(tcNodeMode, 2, nmCheck);
  // TTreeRef refers to a pointer variable, so one is needed beside the unique_ptr. T stays the
  // owner; Var must not be deleted.
  TMFldStream* Var = T.get();
  RefreshTreeFromSlot(Tree, TTreeRef(Var), true, true);
  ASSERT_EQ(Node(T, 2)->Parent(), Node(T, 1));
  EXPECT_EQ(Node(T, 1)->Parent(), Node(T, 0));
  // The key differs from the stored folder in case only and still matches.
  EXPECT_EQ(FindNodeByFolderKey(Str("c:\\target\\sub"), TTreeRef(Var)), Node(T, 2));
  EXPECT_EQ(FindNodeByFolderKey(Str("C:\\Other"), TTreeRef(Var)), nullptr);
  EXPECT_EQ(NodeString(Node(T, 2), tcExtra), "PAGE_X");
  EXPECT_EQ(NodeInteger(Node(T, 2), tcNodeMode) & nmCheck, nmCheck);
  // No node gives -1, which has all bits set: a caller testing a mode bit has to rule out -1
  // first, or the bit reads as present.
  EXPECT_EQ(NodeInteger(nullptr, tcNodeMode), -1);
  SetChecksByKey(T.get(), tcExtra, Str("PAGE_X"), false);
  EXPECT_NE(Mode(T, 1) & nmUnchecked, 0);
  EXPECT_NE(Mode(T, 2) & nmUnchecked, 0);
  SetChecksByKey(T.get(), tcExtra, Str("PAGE_X"), true);
  EXPECT_EQ(Mode(T, 2) & nmUnchecked, 0);
  // Not forced and the same table: nothing is rebuilt.
  const uint32_t Before = Node(T, 0)->Id();
  RefreshTreeFromSlot(Tree, TTreeRef(Var), false, true);
  EXPECT_EQ(Node(T, 0)->Id(), Before);
  // Matches "kid" despite the case and marks row 1 without clearing the mark on row 0, so two rows
  // are current and the search returns the lower one.
  MarkCurrentByCaption(T.get(), Str("KID"));
  EXPECT_EQ(FindCurrentRow(T.get()), 0) << "the first current row (root was selected)";
  EXPECT_NE(Mode(T, 1) & nmCurrent, 0);
}

TEST_F(TreeBindTest, AHelpTreeFromLinesSelectsTheCurrentKey) {
  // The build stores a new table in this variable and frees the one it held before, so it must
  // start as null, and the last table is the test's to delete.
  TMFldStream* Var = nullptr;
  BuildTreeFromLines(
      Tree, TTreeRef(Var),
      Str("1;0;1;Start;TOPIC_A\r\n2;1;0;Details;TOPIC_B\r\n\r\n3;0;0;End;TOPIC_C\r\n"),
      Str("TOPIC_B"));
  ASSERT_NE(Var, nullptr);
  EXPECT_EQ(TableOfTree(Tree), Var);
  // The text has four lines, but the blank one makes no row.
  ASSERT_EQ(Var->RowCount(), 3);
  EXPECT_EQ(Tree->Items()->Count(), 3);
  ASSERT_NE(Tree->Selected(), nullptr);
  EXPECT_EQ(Tree->Selected()->Text(), "Details");
  EXPECT_EQ(Tree->Selected()->Parent()->Text(), "Start");
  EXPECT_EQ(Var->GetInteger(tcType, 2), 0x200);
  // Again, into the same variable: the old table goes, states are not kept.
  Tree->Selected()->Parent()->Collapse(false);
  BuildTreeFromLines(Tree, TTreeRef(Var), Str("1;0;1;Start;TOPIC_A\r\n2;1;0;Details;TOPIC_B\r\n"),
                     Str());
  EXPECT_EQ(Var->RowCount(), 2);
  EXPECT_TRUE(Tree->Items()->GetFirstNode()->Expanded());
  EXPECT_EQ(Tree->Selected(), Tree->Items()->GetFirstNode());
  // The binding still points to the table, so the tree is unbound before the table is deleted.
  BindTree(Tree, nullptr);
  delete Var;
}

// ---- The painter ----

struct TRowBitmap {
  TRowBitmap(int32_t W, int32_t H) : Width(W), Height(H) {
    HDC Screen = GetDC(nullptr);
    DC = CreateCompatibleDC(Screen);
    // Made from the screen DC on purpose: a new memory DC holds a monochrome bitmap, and one
    // compatible with it would be monochrome too, leaving no colours to count.
    Bmp = CreateCompatibleBitmap(Screen, W, H);
    ReleaseDC(nullptr, Screen);
    Old = SelectObject(DC, Bmp);
  }
  ~TRowBitmap() {
    // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
    SelectObject(DC, Old);
    DeleteObject(Bmp);
    DeleteDC(DC);
  }
  // Pixels of exactly that colour inside R.
  int32_t Count(const RECT& R, COLORREF C) const {
    // Right and bottom are exclusive, as in any RECT. Blended edge pixels of smoothed text do not
    // match exactly, which is why the tests ask for a minimum of the expected colour but for
    // exactly 0 of the other.
    int32_t N = 0;
    for (int32_t Y = R.top; Y < R.bottom; ++Y)
      for (int32_t X = R.left; X < R.right; ++X)
        if (GetPixel(DC, X, Y) == C) ++N;
    return N;
  }
  int32_t Width, Height;
  HDC DC;
  HBITMAP Bmp;
  HGDIOBJ Old;
};

TNavDrawLog Paint(TTreeNT* Tree, TTreeNTNode* Node, TRowBitmap& B) {
  TNavDrawLog Log;
  bool Handled = false;
  // The state is 0 even for the selected node; the painter takes the selection from the tree, as
  // the highlight test relies on.
  DrawNavigationNode(Tree, Node, B.DC, Handled, 0, RECT{0, 0, B.Width, B.Height}, &Log);
  EXPECT_TRUE(Handled);
  return Log;
}

TEST_F(TreeBindTest, AFollowerIsGreyExactlyWhileTheRowAboveIsUnchecked) {
  auto T =
      Table(Rec("Leader", 1, 0, nmCheck) + Rec("Follower", 2, 0, nmFollower) + Rec("Other", 3, 0));
  BuildTreeNodes(Tree, T.get());
  // Selecting the third row keeps the selection highlight off the leader and the follower.
  Tree->SetSelected(Node(T, 2));
  TRowBitmap B(300, Tree->ItemHeight());
  auto Follower = [&] {
    const TNavDrawLog L = Paint(Tree, Node(T, 1), B);
    EXPECT_EQ(L.Texts.size(), 1u);
    EXPECT_EQ(L.Glyphs.size(), 1u) << "its check glyph";
    // EXPECT does not end the test, so an empty log must not be indexed.
    return L.Texts.empty() ? TNavDrawnText{} : L.Texts[0];
  };
  TNavDrawnText Text = Follower();
  EXPECT_EQ(Text.Text, "Follower");
  EXPECT_EQ(Text.Colour, NavTextBlack);
  EXPECT_GT(B.Count(Text.Rect, NavTextBlack), 10);
  EXPECT_EQ(B.Count(Text.Rect, NavTextGrey), 0);
  // Unchecking the leader repaints the follower, now grey.
  Pump();
  // Empties the update region after pending paints are done, so whatever is invalid below was
  // caused by ToggleCheck alone.
  ValidateRect(Tree->Handle(), nullptr);
  ToggleCheck(T.get(), 0, false);
  RECT Update{};
  ASSERT_TRUE(GetUpdateRect(Tree->Handle(), &Update, FALSE));
  const RECT FollowerRow = Node(T, 1)->DisplayRect(false);
  EXPECT_LE(Update.top, FollowerRow.top);
  EXPECT_GE(Update.bottom, FollowerRow.bottom);
  Text = Follower();
  EXPECT_EQ(Text.Colour, NavTextGrey);
  EXPECT_GT(B.Count(Text.Rect, NavTextGrey), 10);
  EXPECT_EQ(B.Count(Text.Rect, NavTextBlack), 0);
  // The follower cannot be toggled itself.
  ToggleCheck(T.get(), 1, false);
  EXPECT_EQ(Mode(T, 1) & nmUnchecked, 0);
  ToggleCheck(T.get(), 0, true);
  EXPECT_EQ(Follower().Colour, NavTextBlack);
  Pump();
}

TEST_F(TreeBindTest, ACollapsedFolderShowsItsChildrensCountInGreyAndABoldCaption) {
  auto T =
      Table(Rec("Folder", 1, 0, 0, 0x1) + Rec("Sub", 2, 1, 0, 0x1) + Rec("Empty", 3, 0, 0, 0x1));
  T->SetString(tcTitle, 0, Str("Folder"));
  T->SetString(tcTitle, 1, Str("Sub"));
  T->SetString(tcTitle, 2, Str("Empty"));
  T->SetInteger(tcCounter, 1, 3);
  BuildTreeNodes(Tree, T.get());
  Tree->SetSelected(Node(T, 2));
  TRowBitmap B(300, Tree->ItemHeight());
  TNavDrawLog L = Paint(Tree, Node(T, 0), B);
  // Collapsed, the folder adds what is hidden below it to its own items: 0 + 3 = 3. Expanded
  // further down, it counts just its own 0.
  EXPECT_EQ(L.Counter, 3);
  ASSERT_EQ(L.Texts.size(), 2u);
  EXPECT_EQ(L.Texts[0].Text, "Folder");
  EXPECT_TRUE(L.Texts[0].Bold);
  EXPECT_EQ(L.Texts[1].Text, "(3)");
  EXPECT_EQ(L.Texts[1].Colour, NavTextGrey);
  EXPECT_GT(B.Count(L.Texts[1].Rect, NavTextGrey), 2);
  EXPECT_EQ(B.Count(L.Texts[1].Rect, NavTextBlack), 0);
  EXPECT_GT(L.Texts[1].Rect.left, L.Texts[0].Rect.right) << "the counter comes last";
  // "Sub" is hidden under the collapsed folder, yet it can be painted, since the row rectangle is
  // passed in and not taken from the tree.
  TNavDrawLog Sub = Paint(Tree, Node(T, 1), B);
  EXPECT_EQ(Sub.Counter, 3);
  EXPECT_TRUE(Sub.Texts[0].Bold) << "a folder with items of its own";
  // Expanded, the folder counts only its own items: none, no "(0)".
  Node(T, 0)->Expand(false);
  L = Paint(Tree, Node(T, 0), B);
  EXPECT_EQ(L.Counter, 0);
  ASSERT_EQ(L.Texts.size(), 1u);
  EXPECT_FALSE(L.Texts[0].Bold);
  L = Paint(Tree, Node(T, 2), B);
  ASSERT_EQ(L.Texts.size(), 1u) << "an empty folder shows no (0)";
}

TEST_F(TreeBindTest, AnnouncedChildrenAndTheSelectionHighlight) {
  auto T =
      Table(Rec("Group", 1, 0, 0, 0x10) + Rec("Inside", 2, 1) + Rec("Fixed", 3, 0, nmFixedCheck));
  BuildTreeNodes(Tree, T.get());
  Tree->SetSelected(Node(T, 2));
  TRowBitmap B(300, Tree->ItemHeight());
  TNavDrawLog L = Paint(Tree, Node(T, 0), B);
  ASSERT_EQ(L.Texts.size(), 1u);
  EXPECT_EQ(L.Texts[0].Text, "Group [...]") << "collapsed: announced";
  EXPECT_TRUE(L.Texts[0].Italic);
  EXPECT_EQ(L.Texts[0].Colour, NavTextMaroon);
  Node(T, 0)->Expand(false);
  L = Paint(Tree, Node(T, 0), B);
  EXPECT_EQ(L.Texts[0].Text, "Group");
  EXPECT_TRUE(L.Texts[0].Bold);
  // The selected fixed check node: maroon on light yellow, ticked.
  L = Paint(Tree, Node(T, 2), B);
  ASSERT_EQ(L.Texts.size(), 1u);
  EXPECT_EQ(L.Texts[0].Colour, NavTextMaroon);
  EXPECT_EQ(L.Texts[0].Back, NavHighlightSelected);
  EXPECT_GT(B.Count(L.Texts[0].Rect, NavHighlightSelected), 20);
  ASSERT_EQ(L.Glyphs.size(), 1u);
  EXPECT_TRUE(L.Glyphs[0].Ticked);
  // A drop target is cyan.
  bool Handled = false;
  DrawNavigationNode(Tree, Node(T, 1), B.DC, Handled, tdsDropTarget, RECT{0, 0, B.Width, B.Height},
                     &L);
  // The log is reused from the call before, so the newest entry is read instead of the first.
  EXPECT_EQ(L.Texts.back().Back, NavHighlightDrop);
}

} // namespace
