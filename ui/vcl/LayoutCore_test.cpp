/*
 * Checks the layout arithmetic without any window. The ArrangeAligned tests compare resulting
 * rectangles with ones worked out by hand, covering the order of kinds, the order inside a kind
 * and hidden items. The RowHeights tests change single heights or the row count, then compare
 * offsets, totals and the row found at chosen positions, mostly right at row borders.
 */
#include "ui/vcl/LayoutCore.h"

#include <gtest/gtest.h>

namespace {

RECT R(int32_t L, int32_t T, int32_t Rr, int32_t B) {
  return {L, T, Rr, B};
}

// RECT has no operator== for EXPECT_EQ to use, so the four edges are compared here.
bool Same(const RECT& A, const RECT& B) {
  return A.left == B.left && A.top == B.top && A.right == B.right && A.bottom == B.bottom;
}

} // namespace

TEST(ArrangeAligned, KindsInOrderTopBottomLeftRightClient) {
  // Created in an order unlike the layout order: the kind decides.
  std::vector<TAlignItem> Items = {
      {alClient, R(0, 0, 10, 10), true, 1}, {alRight, R(0, 0, 30, 10), true, 2},
      {alLeft, R(0, 0, 40, 10), true, 3},   {alBottom, R(0, 0, 10, 20), true, 4},
      {alTop, R(0, 0, 10, 25), true, 5},
  };
  RECT Area = R(0, 0, 300, 200);
  ArrangeAligned(Area, Items);
  // Top takes 25 and bottom 20 across the full width, leaving 25..180 in height; left then takes
  // 40 and right 30, leaving 40..270 for the client.
  EXPECT_TRUE(Same(Items[4].Bounds, R(0, 0, 300, 25)));
  EXPECT_TRUE(Same(Items[3].Bounds, R(0, 180, 300, 200)));
  EXPECT_TRUE(Same(Items[2].Bounds, R(0, 25, 40, 180)));
  EXPECT_TRUE(Same(Items[1].Bounds, R(270, 25, 300, 180)));
  EXPECT_TRUE(Same(Items[0].Bounds, R(40, 25, 270, 180)));
  EXPECT_TRUE(Same(Area, R(40, 25, 270, 180)));
}

TEST(ArrangeAligned, InsideOneKindByCoordinateThenCreation) {
  struct TCase {
    const char* Name;
    TAlign Align;
    RECT A, B; // A created first
    // Whether A should end up nearer the docking edge than B.
    bool AFirst;
  };
  const TCase Cases[] = {
      {"left by x", alLeft, R(50, 0, 60, 5), R(10, 0, 13, 5), false},
      {"left tie: creation", alLeft, R(0, 0, 10, 5), R(0, 0, 3, 5), true},
      {"top by y", alTop, R(0, 40, 5, 50), R(0, 0, 5, 3), false},
      {"bottom: nearest the bottom first", alBottom, R(0, 0, 5, 10), R(0, 90, 5, 100), false},
      {"right: nearest the right first", alRight, R(200, 0, 210, 5), R(20, 0, 23, 5), true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    std::vector<TAlignItem> Items = {{C.Align, C.A, true, 1}, {C.Align, C.B, true, 2}};
    RECT Area = R(0, 0, 300, 200);
    ArrangeAligned(Area, Items);
    const RECT &A = Items[0].Bounds, &B = Items[1].Bounds;
    switch (C.Align) {
    case alLeft: EXPECT_EQ(A.left < B.left, C.AFirst); break;
    case alTop: EXPECT_EQ(A.top < B.top, C.AFirst); break;
    // The item placed first lies nearest the edge: B, with the lower bottom at 100, gets 190..200
    // and A gets 180..190.
    case alBottom: EXPECT_EQ(A.bottom > B.bottom, C.AFirst); break;
    default: EXPECT_EQ(A.right > B.right, C.AFirst); break;
    }
  }
}

TEST(ArrangeAligned, HiddenItemsKeepTheirBoundsAndTakeNoRoom) {
  std::vector<TAlignItem> Items = {{alLeft, R(0, 0, 50, 5), false, 1},
                                   {alClient, R(0, 0, 1, 1), true, 2}};
  RECT Area = R(0, 0, 100, 100);
  ArrangeAligned(Area, Items);
  EXPECT_TRUE(Same(Items[0].Bounds, R(0, 0, 50, 5)));
  EXPECT_TRUE(Same(Items[1].Bounds, R(0, 0, 100, 100)));
}

TEST(RowHeights, OffsetsAndRowAtWithMixedHeights) {
  TRowHeights H;
  H.Reset(10, 20);
  H.SetHeight(2, 50);
  H.SetHeight(3, 0); // hidden
  H.SetHeight(9, 5);
  EXPECT_EQ(H.Offset(0), 0);
  EXPECT_EQ(H.Offset(3), 90);
  EXPECT_EQ(H.Offset(4), 90);
  EXPECT_EQ(H.Total(), 20 * 7 + 50 + 5);
  // Row 2 spans 40..90, row 3 is empty at 90, so Y 90 belongs to row 4. Row 9 spans 190..195,
  // which makes 195 the first position past the end and gives the count, 10.
  struct {
    int64_t Y;
    int32_t Row;
  } const Cases[] = {{-1, -1}, {0, 0}, {19, 0}, {20, 1}, {40, 2}, {89, 2}, {90, 4},
                     {169, 7}, {170, 8}, {190, 9}, {194, 9}, {195, 10}, {10000, 10}};
  for (const auto& C : Cases) EXPECT_EQ(H.RowAt(C.Y), C.Row) << "y " << C.Y;
}

TEST(RowHeights, CountChangesKeepHeights) {
  TRowHeights H;
  H.Reset(3, 10);
  H.SetHeight(1, 40);
  H.SetCount(5, 7);
  EXPECT_EQ(H.Height(1), 40);
  EXPECT_EQ(H.Height(4), 7);
  EXPECT_EQ(H.Total(), 10 + 40 + 10 + 7 + 7);
  // Shrinking keeps 10 and 40; the default 99 applies to new rows only, and there are none.
  H.SetCount(2, 99);
  EXPECT_EQ(H.Total(), 50);
  EXPECT_EQ(H.RowAt(49), 1);
  H.SetCount(0, 5);
  EXPECT_EQ(H.Total(), 0);
  // With no rows, 0 is the count, not a row.
  EXPECT_EQ(H.RowAt(0), 0);
}

TEST(RowHeights, AMillionRowsStayExact) {
  TRowHeights H;
  H.Reset(1000000, 17);
  H.SetHeight(999999, 100);
  H.SetHeight(500000, 3);
  const int64_t Total = int64_t{17} * 999998 + 100 + 3;
  EXPECT_EQ(H.Total(), Total);
  EXPECT_EQ(H.RowAt(Total - 1), 999999);
  // The 500000 rows before it are all 17 high, and row 500000 itself is 3 high: offsets 0 to 2
  // fall in it, and 3 is the start of the next row.
  EXPECT_EQ(H.RowAt(int64_t{17} * 500000 + 2), 500000);
  EXPECT_EQ(H.RowAt(int64_t{17} * 500000 + 3), 500001);
}
