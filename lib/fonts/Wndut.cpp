// Window helpers over native window handles.
#include <cstring>
#include <vector>

#include "fonts/Wndut.h"
#include "gfx/DcBmpUt.h"

namespace {

// Owner and parent chains are short; the bound only guards against a chain
// that a broken window manager could make circular.
constexpr int MaxChain = 4096;

// GWLP_HWNDPARENT yields the parent of a child window and the owner of a top-level one, so
// climbing with it crosses from child windows into the owner chain.
HWND ParentOrOwner(HWND Window) {
  return reinterpret_cast<HWND>(GetWindowLongPtrA(Window, GWLP_HWNDPARENT));
}

bool IsChild(HWND Window) {
  return (GetWindowLongPtrA(Window, GWL_STYLE) & WS_CHILD) != 0;
}

// Travels to the callbacks as a bare pointer. It can live on the broadcaster's stack because the
// walk or enumeration ends before the broadcaster returns, even when the messages are posted.
struct MessageSpec {
  UINT Message;
  WPARAM WParam;
  LPARAM LParam;
  bool Post;
  HWND Excluded;
  uint32_t Flags;
};

void Deliver(HWND Window, const MessageSpec& M) {
  if (M.Post)
    PostMessageA(Window, M.Message, M.WParam, M.LParam);
  else
    SendMessageA(Window, M.Message, M.WParam, M.LParam);
}

bool DeliverVisit(HWND Window, void* User) {
  Deliver(Window, *static_cast<const MessageSpec*>(User));
  return true;
}

// Always returns TRUE, so a skipped window does not stop the enumeration. Only the excluded window
// itself is passed over, not its children.
BOOL CALLBACK DeliverEnum(HWND Window, LPARAM User) {
  const auto& m = *reinterpret_cast<const MessageSpec*>(User);
  if (Window != m.Excluded && WindowQualifies(Window, m.Flags)) Deliver(Window, m);
  return TRUE;
}

bool InvalidateVisit(HWND Window, void*) {
  InvalidateRect(Window, nullptr, TRUE);
  return true;
}

} // namespace

bool GetNormalWindowRect(HWND Window, RECT& Rect) {
  WINDOWPLACEMENT wp;
  std::memset(&wp, 0, sizeof wp);
  // GetWindowPlacement fails unless the length is set first. On failure Rect keeps its old value.
  wp.length = sizeof wp;
  if (!GetWindowPlacement(Window, &wp)) return false;
  Rect = wp.rcNormalPosition;
  return true;
}

void GetWindowFrameSize(uint32_t Style, uint32_t ExStyle, bool HasMenu, SIZE& Size) {
  RECT r{0, 0, 0, 0};
  AdjustWindowRectEx(&r, Style, HasMenu, ExStyle);
  Size.cx = r.right - r.left;
  Size.cy = r.bottom - r.top;
}

// Climbs until a window lacks WS_CHILD. If the chain ends or the bound runs out while still on a
// child, the answer is null.
HWND TopLevelParent(HWND Window) {
  if (!Window || !IsChild(Window)) return nullptr;
  HWND w = Window;
  for (int i = 0; w && IsChild(w) && i < MaxChain; ++i) w = ParentOrOwner(w);
  return w && !IsChild(w) ? w : nullptr;
}

bool IsWindowOwnedBy(HWND Window, HWND Owner) {
  if (!Owner) return false;
  HWND w = Window;
  for (int i = 0; w && i < MaxChain; ++i, w = ParentOrOwner(w))
    if (w == Owner) return true;
  return false;
}

// IsWindowVisible also looks at the ancestors, so a shown child of a hidden parent does not
// qualify for wwVisible.
bool WindowQualifies(HWND Window, uint32_t Flags) {
  if ((Flags & wwVisible) && !IsWindowVisible(Window)) return false;
  if ((Flags & wwEnabled) && !IsWindowEnabled(Window)) return false;
  return true;
}

// Siblings are followed in z-order. Without wwStartEnds the walk begins beside Start; with it, the
// walk begins at the first or last child and stops on reaching Start. A window that does not
// qualify is skipped together with its children, while Parent is visited without that test.
bool WalkChildWindows(HWND Parent, HWND Start, TWindowWalkProc Callback, uint32_t Flags,
                      void* UserData) {
  if (!Parent || !Callback) return true;
  const bool back = Flags & wwBackwards;
  // A start window that is no child of Parent would lead the walk among
  // another window's children.
  if (Start && GetAncestor(Start, GA_PARENT) != Parent) Start = nullptr;
  if ((Flags & wwParent) && back && !Callback(Parent, UserData)) return false;
  const UINT step = back ? GW_HWNDPREV : GW_HWNDNEXT;
  HWND w = GetWindow(Parent, GW_CHILD);
  if (w && back) w = GetWindow(w, GW_HWNDLAST);
  if (w && Start && !(Flags & wwStartEnds)) w = GetWindow(Start, step);
  bool atStart = false;
  while (w) {
    if (Start && w == Start) {
      atStart = true;
      break;
    }
    // The next window is taken first: a visit may destroy this one.
    HWND next = GetWindow(w, step);
    if (WindowQualifies(w, Flags)) {
      if (!Callback(w, UserData)) return false;
      // The visited window is not visited again as the parent of its own walk.
      if ((Flags & wwDescend) &&
          !WalkChildWindows(w, nullptr, Callback, Flags & ~wwParent, UserData))
        return false;
    }
    w = next;
  }
  // Reached only with wwStartEnds. Start is visited without the qualification test, and the
  // closing visit to Parent is left out.
  if (atStart) return (Flags & wwVisitEnd) ? Callback(Start, UserData) : true;
  if ((Flags & wwParent) && !back) return Callback(Parent, UserData);
  return true;
}

void BroadcastToChildren(HWND Parent, HWND Start, UINT Message, WPARAM WParam, LPARAM LParam,
                         uint32_t Flags) {
  MessageSpec m{Message, WParam, LParam, (Flags & wwPost) != 0, nullptr, Flags};
  WalkChildWindows(Parent, Start, DeliverVisit, Flags, &m);
}

// EnumChildWindows already reaches all descendants, so wwDescend plays no part here. Root gets the
// message without the exclusion or qualification tests, and wwBackwards only decides whether it
// comes before or after the others. Thread 0 means the calling thread.
void BroadcastToWindows(HWND Root, HWND Excluded, UINT Message, WPARAM WParam, LPARAM LParam,
                        uint32_t Flags, DWORD ThreadId) {
  MessageSpec m{Message, WParam, LParam, (Flags & wwPost) != 0, Excluded, Flags};
  const uint32_t rootBits = Flags & (wwParent | wwBackwards);
  if (Root && rootBits == (wwParent | wwBackwards)) Deliver(Root, m);
  if (Flags & wwThread)
    EnumThreadWindows(ThreadId ? ThreadId : GetCurrentThreadId(), DeliverEnum,
                      reinterpret_cast<LPARAM>(&m));
  else if (Root)
    EnumChildWindows(Root, DeliverEnum, reinterpret_cast<LPARAM>(&m));
  if (Root && rootBits == wwParent) Deliver(Root, m);
}

void InvalidateChildWindows(HWND Window, HWND Start, uint32_t Flags) {
  WalkChildWindows(Window, Start, InvalidateVisit, Flags | wwDescend, nullptr);
}

void MapRectPoints(HWND From, HWND To, const RECT& Source, RECT& Target) {
  Target = Source;
  // A RECT has the layout of two POINTs, so both corners are converted in one call.
  MapWindowPoints(From, To, reinterpret_cast<POINT*>(&Target), 2);
}

void GetWindowRectIn(HWND Window, HWND Other, RECT& Rect) {
  Rect = RECT{0, 0, 0, 0};
  if (!GetWindowRect(Window, &Rect)) return;
  MapWindowPoints(nullptr, Other, reinterpret_cast<POINT*>(&Rect), 2);
}

void SetWindowZOrder(HWND Window, HWND InsertAfter) {
  if (!Window) return;
  SetWindowPos(Window, InsertAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void SetWindowTopMost(HWND Window, bool TopMost) {
  SetWindowZOrder(Window, TopMost ? HWND_TOPMOST : HWND_NOTOPMOST);
}

// A 100 by 50 window with DX = DY = 4 gives Body (0,0,96,46) and Shadow (4,4,100,50); a negative
// offset puts the shadow on the left or top instead. Both are filled in before any drawing, so
// they hold even if the region cannot be made, and flag 1 does not change them.
void SetOffsetWindowRegion(HWND Window, int32_t DX, int32_t DY, uint32_t Flags, RECT& Shadow,
                           RECT& Body, HBRUSH Brush) {
  RECT wr;
  if (!GetWindowRect(Window, &wr)) return;
  const int32_t w = wr.right - wr.left, h = wr.bottom - wr.top;
  Body = RECT{0, 0, w, h};
  Shadow = Body;
  if (DX > 0) {
    Body.right -= DX;
    Shadow.left += DX;
  } else {
    Body.left -= DX;
    Shadow.right += DX;
  }
  if (DY > 0) {
    Body.bottom -= DY;
    Shadow.top += DY;
  } else {
    Body.top -= DY;
    Shadow.bottom += DY;
  }
  if (w <= 0 || h <= 0) return;

  // Paint black, the shadow with the brush, the body white; the region is
  // every pixel that is not black.
  BITMAPINFO bi;
  std::memset(&bi, 0, sizeof bi);
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h; // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  if (!bmp || !dc || !bits) {
    if (bmp) DeleteObject(bmp);
    if (dc) DeleteDC(dc);
    return;
  }
  HGDIOBJ old = SelectObject(dc, bmp);
  RECT all{0, 0, w, h};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // The shadow goes first so that the body covers the overlap. Black pixels of a patterned brush
  // fall outside the region, leaving holes in the shadow.
  if (!(Flags & 1) && Brush) FillRect(dc, &Shadow, Brush);
  FillRect(dc, &Body, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // GDI may batch drawing calls; without the flush the pixels read below could be stale.
  GdiFlush();

  // A bottom-up mask with the black pixels set: its clear bits make the
  // region.
  const int32_t row = DibRowBytes(w, 1);
  std::vector<uint8_t> mask(static_cast<size_t>(row) * static_cast<size_t>(h), 0);
  const uint32_t* px = static_cast<const uint32_t*>(bits);
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* m = mask.data() + static_cast<size_t>(h - 1 - y) * row;
    // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. The unused top byte of
    // each pixel is ignored.
    for (int32_t x = 0; x < w; ++x)
      if ((px[static_cast<size_t>(y) * w + x] & 0xFFFFFF) == 0)
        m[x >> 3] |= uint8_t(0x80 >> (x & 7));
  }
  // Done only after the last read of the pixels, since deleting the bitmap frees their memory; it
  // must first be deselected from the DC.
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);

  std::vector<uint8_t> block;
  if (MaskToRegionData(mask.data(), w, h, block, false) <= 0) return;
  HRGN rgn = ExtCreateRegion(nullptr, static_cast<DWORD>(block.size()),
                             reinterpret_cast<const RGNDATA*>(block.data()));
  // On success the system owns the region, so it is deleted here only when SetWindowRgn fails.
  if (rgn && !SetWindowRgn(Window, rgn, TRUE)) DeleteObject(rgn);
}
