// Docking rectangles one after another in the space that is left.
#include <gtest/gtest.h>

#include "fonts/Wndut.h"

namespace {

void ExpectRect(const RECT& R, LONG L, LONG T, LONG Rt, LONG B) {
  EXPECT_EQ(R.left, L);
  EXPECT_EQ(R.top, T);
  EXPECT_EQ(R.right, Rt);
  EXPECT_EQ(R.bottom, B);
}

TEST(DockRect, EachEdgeTakesItsPartOfTheSpace) {
  struct Case {
    const char* Name;
    uint32_t Flags;
    int32_t OffsetX, OffsetY;
    RECT Rect, Space;
  } cases[] = {
      {"top", dkTop, 0, 0, {10, 10, 110, 30}, {10, 30, 110, 210}},
      {"top with offsets", dkTop, 5, 3, {15, 13, 110, 33}, {10, 33, 110, 210}},
      {"bottom", dkBottom, 0, 4, {10, 186, 110, 206}, {10, 10, 110, 186}},
      {"left", dkLeft, 2, 0, {12, 10, 42, 210}, {42, 10, 110, 210}},
      {"right", dkRight, 0, 0, {80, 10, 110, 210}, {10, 10, 80, 210}},
      {"fill", dkFill | dkTop, 5, 5, {10, 10, 110, 210}, {10, 10, 110, 210}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RECT r{0, 0, 30, 20}, space{10, 10, 110, 210};
    DockRect(r, space, c.OffsetX, c.OffsetY, c.Flags);
    ExpectRect(r, c.Rect.left, c.Rect.top, c.Rect.right, c.Rect.bottom);
    ExpectRect(space, c.Space.left, c.Space.top, c.Space.right, c.Space.bottom);
  }
}

// A tool bar at the top, a status bar at the bottom, a tree on the left and
// the rest filled: the usual window layout.
TEST(DockRect, SuccessiveDockingShrinksTheSpace) {
  RECT space{0, 0, 200, 100};
  RECT bar{0, 0, 0, 24}, status{0, 0, 0, 20}, tree{0, 0, 50, 0}, rest{};
  DockRect(bar, space, 0, 0, dkTop);
  DockRect(status, space, 0, 0, dkBottom);
  DockRect(tree, space, 0, 0, dkLeft);
  DockRect(rest, space, 0, 0, dkFill);
  ExpectRect(bar, 0, 0, 200, 24);
  ExpectRect(status, 0, 80, 200, 100);
  ExpectRect(tree, 0, 24, 50, 80);
  ExpectRect(rest, 50, 24, 200, 80);
}

TEST(DockRect, ClipKeepsTheRectangleInsideTheGivenSpace) {
  // A label taller than the space left: docked at the top and clipped.
  RECT space{0, 0, 100, 40}, label{0, 0, 100, 100};
  DockRect(label, space, 0, 0, dkTop | dkClip);
  ExpectRect(label, 0, 0, 100, 40);
  ExpectRect(space, 0, 100, 100, 40); // what is left is empty (inverted) space
  // Wholly outside: an empty rectangle, not an inverted one.
  RECT outside{0, 0, 10, 10}, none{0, 50, 100, 50};
  DockRect(outside, none, 0, 5, dkTop | dkClip);
  EXPECT_LE(outside.left, outside.right);
  EXPECT_LE(outside.top, outside.bottom);
}

} // namespace
