// Docking a rectangle in the space that the rectangles docked before it
// have left.
#include <algorithm>

#include "fonts/Wndut.h"

// The size of Rect counts on entry, not its position, which is worked out from Space; Space then
// loses the docked strip and its offset. A 30 x 20 rectangle docked at the top of 10,10,110,210
// with offsets 5 and 3 becomes 15,13,110,33 and leaves 10,33,110,210.
void DockRect(RECT& Rect, RECT& Space, int32_t OffsetX, int32_t OffsetY, uint32_t Flags) {
  if (Flags & dkFill) {
    Rect = Space;
    return;
  }
  const RECT given = Space;
  const int32_t w = Rect.right - Rect.left, h = Rect.bottom - Rect.top;
  if (Flags & (dkTop | dkBottom)) {
    Rect.left = Space.left + OffsetX;
    Rect.right = Space.right;
    if (Flags & dkTop) {
      Rect.top = Space.top + OffsetY;
      Rect.bottom = Rect.top + h;
      Space.top = Rect.bottom;
    } else {
      Rect.bottom = Space.bottom - OffsetY;
      Rect.top = Rect.bottom - h;
      Space.bottom = Rect.top;
    }
  }
  if (Flags & (dkLeft | dkRight)) {
    Rect.top = Space.top + OffsetY;
    Rect.bottom = Space.bottom;
    if (Flags & dkLeft) {
      Rect.left = Space.left + OffsetX;
      Rect.right = Rect.left + w;
      Space.left = Rect.right;
    } else {
      Rect.right = Space.right - OffsetX;
      Rect.left = Rect.right - w;
      Space.right = Rect.left;
    }
  }
  // Clips against the copy taken on entry, since Space has already shrunk past Rect. Space itself
  // is not clipped and may end up inverted.
  if (Flags & dkClip) {
    Rect.left = std::max(Rect.left, given.left);
    Rect.top = std::max(Rect.top, given.top);
    Rect.right = std::min(Rect.right, given.right);
    Rect.bottom = std::min(Rect.bottom, given.bottom);
    // A rectangle wholly outside ends up empty, not inverted.
    Rect.right = std::max(Rect.right, Rect.left);
    Rect.bottom = std::max(Rect.bottom, Rect.top);
  }
}
