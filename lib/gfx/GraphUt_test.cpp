#include "gfx/GraphUt.h"

#include <gtest/gtest.h>

namespace {

RECT R(int32_t L, int32_t T, int32_t Rt, int32_t B) {
  return RECT{L, T, Rt, B};
}

::testing::AssertionResult Same(const RECT& A, const RECT& B) {
  if (SameRect(A, B)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << A.left << "," << A.top << "," << A.right << "," << A.bottom << ") != (" << B.left
         << "," << B.top << "," << B.right << "," << B.bottom << ")";
}

} // namespace

TEST(GraphUt, RectangleBasics) {
  const RECT A = R(0, 0, 10, 10);
  EXPECT_TRUE(IsPointInRect(9, 9, A));
  EXPECT_FALSE(IsPointInRect(10, 5, A)); // right and bottom are exclusive
  EXPECT_FALSE(IsPointInRect(5, 10, A));
  RECT D;
  IntersectRects(A, R(10, 2, 20, 8), D); // touching along an edge: zero width, kept
  EXPECT_TRUE(Same(D, R(10, 2, 10, 8)));
  EXPECT_FALSE(RectsOverlap(A, R(10, 2, 20, 8)));
  IntersectRects(A, R(11, 2, 20, 8), D); // disjoint: the zero rectangle
  EXPECT_TRUE(IsRectZero(D));
  IntersectRectsOpt(nullptr, &A, D);
  EXPECT_TRUE(Same(D, A));
  IntersectRectsOpt(nullptr, nullptr, D);
  EXPECT_TRUE(IsRectZero(D));
  UnionRects(A, R(-5, 3, 4, 30), D);
  EXPECT_TRUE(Same(D, R(-5, 0, 10, 30)));
  ExpandRect(A, 2, 3, 1, D); // top-right anchored: grows left and down
  EXPECT_TRUE(Same(D, R(-2, 0, 10, 13)));
  ExpandRect(A, 2, 3, 8, D);
  EXPECT_TRUE(Same(D, R(-2, -3, 12, 13)));
  D = A;
  InflateRectEdges(D, 4, 2 | 4);
  EXPECT_TRUE(Same(D, R(0, -4, 14, 10)));
}

TEST(GraphUt, PlacementAndFitting) {
  const RECT Frame = R(10, 20, 110, 70);
  RECT D;
  PlaceSizeInRect(Frame, 20, 10, 9, D); // right edge pinned, centred vertically only
  EXPECT_TRUE(Same(D, R(90, 40, 110, 50)));
  PlaceSizeInRect(Frame, 20, 10, 8, D);
  EXPECT_TRUE(Same(D, R(50, 40, 70, 50)));
  PlaceRectAtXY(50, 50, 8, -3, 2, D); // bottom-right anchor, negative height as 0
  EXPECT_TRUE(Same(D, R(42, 50, 50, 50)));

  AlignRectInRect(R(0, 0, 20, 10), Frame, 3, 4, 0x0202, D); // centred, the margins still apply
  EXPECT_TRUE(Same(D, R(53, 44, 73, 54)));
  AlignRectInRect(R(0, 0, 20, 10), R(100, 0, 0, 50), 0, 0, 0x0000, D); // reversed frame
  EXPECT_EQ(D.left, 0);
  EXPECT_EQ(D.right, 0);

  double RX, RY;
  FitRectInRect(R(0, 0, 200, 100), R(0, 0, 100, 100), RX, RY, 0x20, D);
  EXPECT_DOUBLE_EQ(RX, 0.5);
  EXPECT_DOUBLE_EQ(RY, 0.5);
  EXPECT_TRUE(Same(D, R(0, 0, 100, 50)));
  FitRectInRect(R(0, 0, 0, 100), R(0, 0, 100, 100), RX, RY, 0x20, D);
  EXPECT_TRUE(IsRectZero(D));
  EXPECT_EQ(RX, 0.0);
  FitAndAlignRect(R(0, 0, 200, 100), R(0, 0, 100, 100), 0, 0, RX, RY, 0x20, 0x0202, D);
  EXPECT_TRUE(Same(D, R(0, 25, 100, 75)));
  ScaleRect(R(0, 0, 5, 7), 0, D, 0.5, 0.5); // 2.5 and 3.5 round to even
  EXPECT_TRUE(Same(D, R(0, 0, 2, 4)));
}

TEST(GraphUt, HitTestFrame) {
  const RECT Rc = R(0, 0, 100, 60);
  struct Case {
    POINT P;
    int32_t Width, Corner;
    uint32_t Flags, Want;
  } Cases[] = {
      {{2, 30}, 4, 0, 0, 1},    {{98, 30}, 4, 0, 0, 4},  {{50, 1}, 4, 0, 0, 2},
      {{50, 59}, 4, 0, 0, 8},   {{1, 1}, 4, 0, 0, 3},    {{50, 30}, 4, 0, 0, 0},
      {{100, 60}, 4, 0, 0, 12}, {{101, 30}, 4, 0, 0, 0}, {{2, 8}, 4, 10, 0, 3},
      {{2, 30}, 4, 0, 2, 1},    {{2, 10}, 4, 0, 2, 0},   {{-3, 30}, -4, 0, 0, 1},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(HitTestFrame(C.P, Rc, C.Width, C.Corner, C.Flags), C.Want)
        << C.P.x << "," << C.P.y << " w" << C.Width << " f" << C.Flags;
}

TEST(GraphUt, Colours) {
  EXPECT_EQ(SwapRedBlue(0xAA112233), 0x00332211u);
  EXPECT_EQ(BlendColors(0x01000000, 0x00FFFFFF, 0, 10), 0x01000000u);
  EXPECT_EQ(BlendColors(0x00123456, 0x00FFFFFF, 5, 0), 0x00123456u);
  EXPECT_EQ(BlendColors(0x00123456, 0x00ABCDEF, 10, 10), 0x00ABCDEFu);
  EXPECT_EQ(BlendColorsHalf(0x00000000, 0x00FF6401), 0x007F3200u);
  EXPECT_EQ(BlendColors(0x00FF0000, 0x00000000, 1, 3), 0x00AA0000u); // 255 - 85
  EXPECT_EQ(InkToRgb(0x80000000, 100), 0u);                          // level below the black level
  EXPECT_EQ(InkToRgb(0x00000000, 0), 0x00FFFFFFu);
  EXPECT_EQ(InkToRgb(0x20102030, 255), (0xDFu - 0x30) | (0xDFu - 0x20) << 8 | (0xDFu - 0x10) << 16);
  EXPECT_EQ(InkToRgb(0x00000000, 128), 0x00FFFFFFu); // scaled by 255 / 128
}

TEST(GraphUt, BevelAndRingPoints) {
  POINT L[4], S[4];
  BuildBevelLines(R(0, 0, 10, 5), L, S, 1);
  EXPECT_TRUE(L[0].x == 0 && L[0].y == 4 && L[1].x == 0 && L[1].y == 0 && L[2].x == 9 &&
              L[2].y == 0);
  EXPECT_TRUE(S[0].x == 9 && S[0].y == 0 && S[2].x == 0 && S[2].y == 4);
  BuildBevelLines(R(0, 0, 10, 5), L, S, 1 | 2 | 8 | 0x20);
  // Two segments each; flag 8 put the shade shape into the first list, and
  // 0x20 lengthened the first light segment, now in the second list.
  EXPECT_TRUE(L[0].x == 9 && L[0].y == 0 && L[1].x == 9 && L[1].y == 4 && L[2].x == 9 &&
              L[3].x == 0);
  EXPECT_TRUE(S[0].x == 0 && S[0].y == 4 && S[1].y == -1 && S[2].y == 0 && S[3].x == 9);
  BuildBevelLines(R(0, 0, 10, 5), nullptr, S, 0); // either list may be missing

  POINT P[8];
  BuildFrameRingLines(R(0, 0, 10, 8), P, 2, 2, 1, 15 | 0x10);
  EXPECT_TRUE(P[0].x == 1 && P[0].y == 6 && P[1].y == 1);        // left edge at x 1, upwards
  EXPECT_TRUE(P[4].x == 8 && P[5].y == 6);                       // right edge at x 8
  BuildFrameRingLines(R(0, 0, 10, 8), P, 2, 2, 0, 1 | 4 | 0x10); // no top or bottom edge
  EXPECT_EQ(P[1].y, -1); // the left edge runs one pixel on, into the missing top
}
