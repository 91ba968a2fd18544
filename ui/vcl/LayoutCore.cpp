/*
 * Does two pieces of layout arithmetic that share no state. ArrangeAligned carves docked items off
 * a shrinking rectangle, one kind after another, and writes the results back into the items.
 * TRowHeights keeps the plain heights next to a Fenwick tree of their sums; the two must agree, so
 * a height change goes through SetHeight, which passes the difference to Add, while Reset and
 * SetCount rebuild the tree.
 */
#include "ui/vcl/LayoutCore.h"

#include <algorithm>

namespace {

int32_t Width(const RECT& R) {
  return R.right - R.left;
}
int32_t Height(const RECT& R) {
  return R.bottom - R.top;
}

} // namespace

void ArrangeAligned(RECT& Area, std::vector<TAlignItem>& Items) {
  static const TAlign Kinds[] = {alTop, alBottom, alLeft, alRight, alClient};
  std::vector<TAlignItem*> List;
  for (TAlign Kind : Kinds) {
    List.clear();
    for (TAlignItem& I : Items)
      if (I.Visible && I.Align == Kind) List.push_back(&I);
    // The edge a kind docks to decides the order: nearest that edge first.
    auto Key = [Kind](const TAlignItem* I) -> int64_t {
      switch (Kind) {
      case alTop: return I->Bounds.top;
      // Negated so that an ascending sort puts the largest bottom first: 100 and 10 become -100
      // and -10. The widening to 64 bits keeps the negation from overflowing.
      case alBottom: return -static_cast<int64_t>(I->Bounds.bottom);
      case alLeft: return I->Bounds.left;
      case alRight: return -static_cast<int64_t>(I->Bounds.right);
      default: return 0;
      }
    };
    std::stable_sort(List.begin(), List.end(), [&](const TAlignItem* A, const TAlignItem* B) {
      const int64_t KA = Key(A), KB = Key(B);
      return KA != KB ? KA < KB : A->Order < B->Order;
    });
    // Each docked item moves the edge the next one docks to: with Area.left 0, left items 20 and
    // 30 wide get 0..20 and 20..50, and Area.left ends at 50. Client items do not shrink Area, so
    // several of them get the same rectangle.
    for (TAlignItem* I : List) {
      RECT& B = I->Bounds;
      const int32_t W = std::max(Width(B), 0), H = std::max(Height(B), 0);
      switch (Kind) {
      case alTop:
        B = {Area.left, Area.top, Area.right, Area.top + H};
        Area.top += H;
        break;
      case alBottom:
        B = {Area.left, Area.bottom - H, Area.right, Area.bottom};
        Area.bottom -= H;
        break;
      case alLeft:
        B = {Area.left, Area.top, Area.left + W, Area.bottom};
        Area.left += W;
        break;
      case alRight:
        B = {Area.right - W, Area.top, Area.right, Area.bottom};
        Area.right -= W;
        break;
      default: B = Area; break;
      }
    }
  }
}

// ---- TRowHeights ----

void TRowHeights::Reset(int32_t Count, int32_t DefaultHeight) {
  FCount = std::max(Count, 0);
  DefaultHeight = std::max(DefaultHeight, 0);
  FHeights.assign(static_cast<size_t>(FCount), DefaultHeight);
  // Linear build: each node adds itself to its parent once.
  FTree.assign(static_cast<size_t>(FCount) + 1, 0);
  for (int32_t I = 1; I <= FCount; ++I) {
    FTree[static_cast<size_t>(I)] += DefaultHeight;
    const int32_t P = I + (I & -I);
    if (P <= FCount) FTree[static_cast<size_t>(P)] += FTree[static_cast<size_t>(I)];
  }
}

void TRowHeights::SetCount(int32_t Count, int32_t DefaultHeight) {
  Count = std::max(Count, 0);
  if (Count == FCount) return;
  std::vector<int32_t> Old;
  Old.swap(FHeights);
  const int32_t Keep = std::min(Count, FCount);
  Reset(Count, DefaultHeight);
  // Rebuild from the kept heights (linear, as in Reset).
  for (int32_t I = 0; I < Keep; ++I) FHeights[static_cast<size_t>(I)] = Old[static_cast<size_t>(I)];
  // Reset filled the tree for default heights only, so it is cleared before the kept ones are
  // summed.
  std::fill(FTree.begin(), FTree.end(), 0);
  for (int32_t I = 1; I <= FCount; ++I) {
    FTree[static_cast<size_t>(I)] += FHeights[static_cast<size_t>(I - 1)];
    const int32_t P = I + (I & -I);
    if (P <= FCount) FTree[static_cast<size_t>(P)] += FTree[static_cast<size_t>(I)];
  }
}

int32_t TRowHeights::Height(int32_t Row) const {
  return Row >= 0 && Row < FCount ? FHeights[static_cast<size_t>(Row)] : 0;
}

// Visits the nodes whose span includes Row: with 10 rows, row 2 updates nodes 3, 4 and 8.
void TRowHeights::Add(int32_t Row, int64_t Delta) {
  for (int32_t I = Row + 1; I <= FCount; I += I & -I) FTree[static_cast<size_t>(I)] += Delta;
}

void TRowHeights::SetHeight(int32_t Row, int32_t Height) {
  if (Row < 0 || Row >= FCount) return;
  Height = std::max(Height, 0);
  const int32_t Old = FHeights[static_cast<size_t>(Row)];
  if (Old == Height) return;
  FHeights[static_cast<size_t>(Row)] = Height;
  Add(Row, static_cast<int64_t>(Height) - Old);
}

int64_t TRowHeights::Offset(int32_t Row) const {
  Row = std::clamp(Row, 0, FCount);
  int64_t Sum = 0;
  // Dropping the lowest bit jumps over the rows already summed: row 7 adds nodes 7, 6 and 4.
  for (int32_t I = Row; I > 0; I -= I & -I) Sum += FTree[static_cast<size_t>(I)];
  return Sum;
}

int32_t TRowHeights::RowAt(int64_t Y) const {
  if (Y < 0) return -1;
  // Descend the tree: the largest prefix whose sum is <= Y.
  int32_t Pos = 0;
  int32_t Step = 1;
  while (Step * 2 <= FCount) Step *= 2;
  int64_t Rest = Y;
  for (; Step > 0; Step /= 2) {
    const int32_t Next = Pos + Step;
    // The <= steps past rows of height 0. With heights 10, 0, 20 and Y 10, node 2 (sum 10) is
    // taken and Rest becomes 0; node 3 (20) is too large, so the result is row 2, not the empty
    // row 1.
    if (Next <= FCount && FTree[static_cast<size_t>(Next)] <= Rest) {
      Pos = Next;
      Rest -= FTree[static_cast<size_t>(Next)];
    }
  }
  return Pos; // rows 0..Pos-1 end at or before Y; row Pos holds it (or Count)
}
