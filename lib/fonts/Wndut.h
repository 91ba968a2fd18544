// Window helpers: normal rectangles and frame sizes, the top-level parent
// and ownership, walking child windows and sending one message to many,
// rectangles in another window's coordinates, z-order and the topmost band,
// a window region of two offset rectangles; and docking a rectangle in the
// space left by others (portable).
#pragma once

#include <cstdint>

#include "gfx/WinTypes.h"

// ---- Docking (portable) ----

constexpr uint32_t dkTop = 0x10000;
constexpr uint32_t dkBottom = 0x20000;
constexpr uint32_t dkLeft = 0x40000;
constexpr uint32_t dkRight = 0x80000;
constexpr uint32_t dkFill = 0x100000;
constexpr uint32_t dkClip = 0x200000;

// Docks Rect, which brings its own width and height, in Space: dkFill makes
// it the whole space (nothing else applies); dkTop/dkBottom span it across
// the space (from Space.left + OffsetX) at the top + OffsetY or ending at
// the bottom - OffsetY and move that edge of the space to its far edge;
// dkLeft/dkRight do the same on the other axis (the vertical docking first
// when both are given). dkClip then clips Rect to the space it was given.
void DockRect(RECT& Rect, RECT& Space, int32_t OffsetX, int32_t OffsetY, uint32_t Flags);

#ifdef _WIN32
#include <windows.h>

// Flags of the walks.
constexpr uint32_t wwPost = 0x1;         // BroadcastTo...: post instead of send
constexpr uint32_t wwVisible = 0x2;      // visible windows only
constexpr uint32_t wwEnabled = 0x4;      // enabled windows only
constexpr uint32_t wwThread = 0x8;       // BroadcastToWindows: the windows of a thread
constexpr uint32_t wwDescend = 0x1000;   // into the children of every visited window
constexpr uint32_t wwStartEnds = 0x2000; // the start window ends the walk
constexpr uint32_t wwParent = 0x4000;    // visit the parent too (BroadcastToWindows: the root last)
constexpr uint32_t wwBackwards = 0x8000; // from the last child (with wwParent: the root first)
constexpr uint32_t wwVisitEnd = 0x10000; // visit the window that ended the walk too

// Returns false to end the walk.
using TWindowWalkProc = bool (*)(HWND Window, void* UserData);

// The restored position, also of a maximised or minimised window.
bool GetNormalWindowRect(HWND Window, RECT& Rect);
// What AdjustWindowRectEx adds to an empty client area.
void GetWindowFrameSize(uint32_t Style, uint32_t ExStyle, bool HasMenu, SIZE& Size);
// The first window without WS_CHILD above a child window; null for a
// window that is not a child.
HWND TopLevelParent(HWND Window);
// True when Owner is Window itself or one of its owners or parents.
bool IsWindowOwnedBy(HWND Window, HWND Owner);
bool WindowQualifies(HWND Window, uint32_t Flags);
// False when a visit ended the walk.
bool WalkChildWindows(HWND Parent, HWND Start, TWindowWalkProc Callback, uint32_t Flags,
                      void* UserData);
void BroadcastToChildren(HWND Parent, HWND Start, UINT Message, WPARAM WParam, LPARAM LParam,
                         uint32_t Flags);
void BroadcastToWindows(HWND Root, HWND Excluded, UINT Message, WPARAM WParam, LPARAM LParam,
                        uint32_t Flags, DWORD ThreadId);
// Invalidates every child window (with its children); wwParent: the window
// itself too.
void InvalidateChildWindows(HWND Window, HWND Start, uint32_t Flags);
void MapRectPoints(HWND From, HWND To, const RECT& Source, RECT& Target);
// The window's screen rectangle in Other's client coordinates.
void GetWindowRectIn(HWND Window, HWND Other, RECT& Rect);
void SetWindowZOrder(HWND Window, HWND InsertAfter);
void SetWindowTopMost(HWND Window, bool TopMost);
// The window becomes a body with a shadow offset by (DX, DY): the region of
// the two rectangles (the shadow left out with flag 1). Shadow and Body
// receive them in window coordinates.
void SetOffsetWindowRegion(HWND Window, int32_t DX, int32_t DY, uint32_t Flags, RECT& Shadow,
                           RECT& Body, HBRUSH Brush);
#endif
