// The tree on a shown form: rows wider than the window scroll sideways (bar,
// keys, hit tests and painting follow), and the tree's end reports every
// node while the nodes are still whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ui/vcl/Forms.h"
#include "ui/vcl/TreeNT.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

class TreeTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    Form = new TForm(Application);
    Form->SetBounds(60, 60, 320, 260);
    Tree = new TTreeNT(Form);
    Tree->SetParent(Form);
    Tree->SetBounds(8, 8, 160, 150);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    FreeComponent(Form);
    Pump();
  }
  TWatchdog Dog;
  TForm* Form = nullptr;
  TTreeNT* Tree = nullptr;
};

std::string TextOf(const TTreeNTNode* N) {
  return N ? N->Text().c_str() : "(none)";
}

bool BarShown(TTreeNT* T, DWORD Bar) {
  return (GetWindowLongA(T->WindowHandle(), GWL_STYLE) & Bar) != 0;
}

// The leftmost dark pixel of a shown row, as the tree paints it into a
// memory bitmap (the text is black on white; lines and buttons are grey).
int32_t FirstDarkPixel(TTreeNT* T, int32_t Row) {
  const RECT C = T->ClientRect();
  BITMAPINFO Info{};
  Info.bmiHeader.biSize = sizeof Info.bmiHeader;
  Info.bmiHeader.biWidth = C.right;
  Info.bmiHeader.biHeight = -C.bottom;
  Info.bmiHeader.biPlanes = 1;
  Info.bmiHeader.biBitCount = 32;
  void* Bits = nullptr;
  HBITMAP Bmp = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
  HDC DC = CreateCompatibleDC(nullptr);
  HGDIOBJ Old = SelectObject(DC, Bmp);
  T->PaintTo(DC, C);
  GdiFlush();
  int32_t First = -1;
  const auto* Px = static_cast<const uint32_t*>(Bits);
  const int32_t H = T->ItemHeight();
  for (int32_t X = 0; X < C.right && First < 0; ++X)
    for (int32_t Y = (Row - T->TopRow()) * H; Y < (Row - T->TopRow() + 1) * H; ++Y) {
      const uint32_t P = Px[Y * C.right + X];
      if ((P & 0xFF) < 0x40 && ((P >> 8) & 0xFF) < 0x40 && ((P >> 16) & 0xFF) < 0x40) {
        First = X;
        break;
      }
    }
  SelectObject(DC, Old);
  DeleteDC(DC);
  DeleteObject(Bmp);
  return First;
}

} // namespace

TEST_F(TreeTest, RowsWiderThanTheWindowScrollSideways) {
  TTreeNT* T = Tree;
  T->Items()->BeginUpdate();
  TTreeNTNode* A = T->Items()->Add(nullptr, "A");
  TTreeNTNode* B = T->Items()->Add(nullptr, "B");
  TTreeNTNode* B1 = T->Items()->AddChild(B, "B1");
  T->Items()->AddChild(B1, "B1 child");
  T->Items()->EndUpdate();
  Pump();
  EXPECT_LE(T->RowsWidth(), T->ClientRect().right);
  EXPECT_FALSE(BarShown(T, WS_HSCROLL)) << "narrow rows: no horizontal bar";
  EXPECT_EQ(T->LeftPos(), 0);

  // A wide row comes into view: the bar spans the widest row.
  TTreeNTNode* Wide =
      T->Items()->AddChild(B, "A caption much wider than the window of the tree, to be scrolled");
  B->Expand(false);
  Pump();
  const int32_t Width = T->ClientRect().right;
  ASSERT_GT(T->RowsWidth(), Width);
  EXPECT_TRUE(BarShown(T, WS_HSCROLL));
  SCROLLINFO S{};
  S.cbSize = sizeof S;
  S.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(T->WindowHandle(), SB_HORZ, &S));
  EXPECT_EQ(S.nMax + 1, T->RowsWidth());
  EXPECT_EQ(static_cast<int32_t>(S.nPage), Width);

  // The bar's commands, then the keys; the focus stays where it is.
  T->SetSelected(A);
  T->SetFocus();
  Pump();
  const int32_t TextAt0 = T->TextLeft(Wide);
  const int32_t MaxLeft = T->RowsWidth() - Width;
  struct TStep {
    const char* Name;
    std::function<void()> Act;
    int32_t LeftPos;
  };
  auto Bar = [&](WORD Code) { SendMessageA(T->WindowHandle(), WM_HSCROLL, Code, 0); };
  const TStep Steps[] = {
      {"line right", [&] { Bar(SB_LINERIGHT); }, T->Indent()},
      {"line left", [&] { Bar(SB_LINELEFT); }, 0},
      {"line left at the start stays", [&] { Bar(SB_LINELEFT); }, 0},
      {"right end", [&] { Bar(SB_RIGHT); }, MaxLeft},
      {"page right at the end stays", [&] { Bar(SB_PAGERIGHT); }, MaxLeft},
      {"left end", [&] { Bar(SB_LEFT); }, 0},
      {"ctrl+right", [&] { Key(VK_RIGHT, ssCtrl, T); }, T->Indent()},
      {"ctrl+right again", [&] { Key(VK_RIGHT, ssCtrl, T); }, 2 * T->Indent()},
      {"ctrl+left", [&] { Key(VK_LEFT, ssCtrl, T); }, T->Indent()},
  };
  for (const TStep& St : Steps) {
    SCOPED_TRACE(St.Name);
    St.Act();
    Pump();
    EXPECT_EQ(T->LeftPos(), St.LeftPos);
    EXPECT_EQ(T->TextLeft(Wide), TextAt0 - St.LeftPos) << "text positions are client pixels";
    EXPECT_EQ(TextOf(T->Selected()), "A");
    EXPECT_EQ(T->ShownRows(), 4) << "nothing expanded or collapsed";
    ASSERT_TRUE(GetScrollInfo(T->WindowHandle(), SB_HORZ, &S));
    EXPECT_EQ(S.nPos, St.LeftPos) << "the bar shows the place";
  }
  // Scrolled to the end, the wide row's text ends inside the window.
  T->SetLeftPos(1 << 20);
  Pump();
  EXPECT_EQ(T->LeftPos(), MaxLeft);
  EXPECT_EQ(Wide->DisplayRect(true).right + 1, Width);

  // Painting and hit tests follow the scroll: the text of row 0 moves left
  // by the scrolled pixels, and B1's expand button is found where it is
  // drawn (at 0 a press 14 pixels in lies left of it and selects instead).
  T->SetLeftPos(0);
  T->SetSelected(B); // row 0 unselected in both pictures
  Pump();
  const int32_t Dark0 = FirstDarkPixel(T, 0);
  ASSERT_GT(Dark0, 8);
  const int32_t RowB1 = B1->AbsoluteRow(), H = T->ItemHeight();
  Click(T, 14, (RowB1 - T->TopRow()) * H + H / 2);
  EXPECT_FALSE(B1->Expanded());
  EXPECT_EQ(TextOf(T->Selected()), "B1");
  T->SetLeftPos(8);
  Pump();
  EXPECT_EQ(FirstDarkPixel(T, 0), Dark0 - 8);
  Click(T, 14, (RowB1 - T->TopRow()) * H + H / 2);
  EXPECT_TRUE(B1->Expanded()) << "the press hit the scrolled button";

  // Clearing the tree forgets the width: the bar goes with the rows.
  T->Items()->Clear();
  T->Items()->Add(nullptr, "short");
  Pump();
  EXPECT_EQ(T->LeftPos(), 0);
  EXPECT_LE(T->RowsWidth(), Width);
  EXPECT_FALSE(BarShown(T, WS_HSCROLL));
}

TEST_F(TreeTest, EveryNodeIsReportedWhenTheTreeEnds) {
  // A tree on a form of its own, ended with its owner: every node is
  // reported once, children before their parent, and each is whole
  // (text, parent, tree) while it is reported.
  auto* Owner = new TForm(Application);
  auto* T = new TTreeNT(Owner);
  T->SetParent(Owner);
  Owner->Show();
  std::vector<std::string> All;
  for (int32_t I = 0; I < 3; ++I) {
    TTreeNTNode* Top = T->Items()->Add(nullptr, Str(("N" + std::to_string(I)).c_str()));
    All.push_back(TextOf(Top));
    for (int32_t K = 0; K < 2; ++K) {
      TTreeNTNode* Kid = T->Items()->AddChild(
          Top, Str(("N" + std::to_string(I) + "." + std::to_string(K)).c_str()));
      All.push_back(TextOf(Kid));
      All.push_back(TextOf(T->Items()->AddChild(Kid, Str((TextOf(Kid) + ".x").c_str()))));
    }
  }
  T->FullExpand();
  T->SetSelected(T->Items()->GetFirstNode()->Item(1));
  Pump();
  std::vector<std::string> Reported;
  std::vector<std::string> Broken;
  bool LateAdded = false;
  T->OnDeletion = [&](TObject*, TTreeNTNode* N) {
    const std::string S = TextOf(N);
    Reported.push_back(S);
    if (N->Tree() != T || !N->Deleting()) Broken.push_back(S + ": not whole");
    for (const TTreeNTNode* P = N->Parent(); P; P = P->Parent())
      if (std::find(Reported.begin(), Reported.end(), TextOf(P)) != Reported.end())
        Broken.push_back(S + ": after its parent");
    // A handler that adds a node meanwhile: that one is reported too.
    if (S == "N0" && !LateAdded) {
      LateAdded = true;
      T->Items()->Add(nullptr, "late");
    }
  };
  FreeComponent(Owner);
  Pump();
  All.push_back("late");
  std::vector<std::string> Sorted = Reported;
  std::sort(Sorted.begin(), Sorted.end());
  std::sort(All.begin(), All.end());
  EXPECT_EQ(Sorted, All) << "each node once";
  EXPECT_EQ(Broken, std::vector<std::string>{});
}

TEST_F(TreeTest, ATreeEndedInsideItsOwnEventKeepsTheEventsNodesUntilItReturns) {
  // The change handler ends the tree (a panel freeing its editor, say) and
  // goes on reading the node it was given; the nodes' memory is given back
  // only after the event, so that reading is sound even when the freed
  // memory is taken again at once.
  auto* T = new TTreeNT(Form);
  T->SetParent(Form);
  T->SetBounds(170, 8, 120, 150);
  TTreeNTNode* First = T->Items()->Add(nullptr, "first");
  for (int32_t I = 0; I < 600; ++I) T->Items()->Add(nullptr, "filler"); // a second node block
  TTreeNTNode* Target = T->Items()->Add(nullptr, "target");
  T->SetSelected(First);
  Pump();
  int32_t Reports = 0;
  T->OnDeletion = [&](TObject*, TTreeNTNode*) { ++Reports; };
  std::string Seen;
  T->OnChange = [&](TObject*, TTreeNTNode* N) {
    FreeComponent(T);
    std::vector<std::unique_ptr<char[]>> Churn;
    for (int32_t I = 0; I < 64; ++I) {
      Churn.emplace_back(new char[40000]);
      std::fill_n(Churn.back().get(), 40000, char(0xA5));
    }
    Seen = TextOf(N) + (N->Deleting() ? " deleting" : "") + (N->Id() == 0 ? " no id" : "");
  };
  T->SetSelected(Target);
  EXPECT_EQ(Seen, "target deleting no id");
  EXPECT_EQ(Reports, 602);
}
