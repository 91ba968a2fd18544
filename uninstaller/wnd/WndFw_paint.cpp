// Painting: deferred erase, bevels and border, background fill, content,
// fonts, the canvas DC, paint buffers and (later revision) the background
// behind transparent windows.
#include <cstdlib>

#include "fonts/Wndut.h"
#include "gfx/GraphUt.h"
#include "gfx/GrphObjs.h"
#include "uninstaller/wnd/WndFw.h"

namespace {

// The paint lock of the later revision, held for a scope.
class TPaintLockScope {
public:
  // The decision is kept in Held and not worked out again at the end: PaintLayersInto sets
  // Revision to 0 for a while, and the destructor must leave the section exactly when it was
  // entered. Scopes nest, as when Paint leads to PaintBackgroundBehind; a critical section lets
  // its own thread enter again.
  explicit TPaintLockScope(TWndContext& C) : Context(C), Held(C.Revision >= 1 && C.Ready) {
    if (Held) EnterCriticalSection(&Context.PaintLock);
  }
  ~TPaintLockScope() {
    if (Held) LeaveCriticalSection(&Context.PaintLock);
  }
  // A copy would leave the section a second time.
  TPaintLockScope(const TPaintLockScope&) = delete;
  TPaintLockScope& operator=(const TPaintLockScope&) = delete;

private:
  TWndContext& Context;
  bool Held;
};

// Offset of Window's client origin in Base's client coordinates.
POINT ClientOffset(HWND Window, HWND Base) {
  // The window's own origin, mapped into Base: a child whose client area starts 30 right of and 40
  // below Base's gives (30, 40).
  POINT p{0, 0};
  MapWindowPoints(Window, Base, &p, 1);
  return p;
}

bool IsMainWindow(const TWnd* W) {
  return W && W->Kind == 1;
}

} // namespace

// ---- Invalidation ----

void TWnd::Invalidate() {
  // TRUE also requests an erase, so the next BeginPaint sends the erase message.
  if (Handle && !Detached) InvalidateRect(Handle, nullptr, TRUE);
}

void TWnd::Repaint() {
  Invalidate();
  if (Handle && !Detached) UpdateWindow(Handle);
}

void TWnd::Redraw(bool UpdateNow, uint32_t Flags) {
  if (!Handle || Detached) return;
  RedrawWindow(Handle, nullptr, nullptr, Flags | (UpdateNow ? RDW_UPDATENOW : 0));
}

void TWnd::RedrawAll(bool UpdateNow) {
  Redraw(UpdateNow, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void TWnd::RedrawNow(bool UpdateNow) {
  Redraw(UpdateNow, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
}

// ---- Canvas and fonts ----

bool TWnd::GetCanvasDC() {
  if (!Handle || Detached) return false;
  // The DC is shared and counted. Only the first call fetches it, saves its state and selects the
  // font; nested calls just raise the count. Each call that returns true needs one
  // ReleaseCanvasDC, and one that returns false needs none.
  if (!CanvasDC) {
    HDC dc = GetDC(Handle);
    if (!dc) return false;
    CanvasDC = dc;
    CanvasSave = SaveDC(dc);
    if (Font && Font->Handle) SelectObject(dc, Font->Handle);
  }
  ++CanvasCount;
  return true;
}

void TWnd::ReleaseCanvasDC() {
  if (CanvasCount <= 0) return;
  if (--CanvasCount > 0) return;
  if (CanvasDC) {
    // Restoring first takes the window's font out of the DC before it goes back to the system.
    RestoreDC(CanvasDC, CanvasSave);
    if (Handle) ReleaseDC(Handle, CanvasDC);
  }
  CanvasDC = nullptr;
  CanvasSave = 0;
  CanvasCount = 0;
}

void TWnd::SetFont(HFONT NewFont) {
  if (!Handle || Detached) return;
  SendMessageA(Handle, WM_SETFONT, reinterpret_cast<WPARAM>(NewFont), TRUE);
  SetPropA(Handle, "VX_FNT", NewFont);
  if (GetCanvasDC()) {
    // Needed when the canvas was already held by a caller: GetCanvasDC then selects no font, and
    // the metrics would describe the old one.
    if (NewFont) SelectObject(CanvasDC, NewFont);
    GetTextMetricsA(CanvasDC, &TextMetrics);
    Outermost()->TextDescent = TextMetrics.tmDescent;
    ReleaseCanvasDC();
  }
}

void TWnd::FontChanged() {
  if (Font) SetFont(Font->Handle);
  Invalidate();
}

void TWnd::OnFontObjectChanged() {
  FontChanged();
  if (Created && Font) SendToChildren(WNDM_PARENTFONT, reinterpret_cast<WPARAM>(Font->Handle), 0);
}

void TWnd::SetBackgroundColor(uint32_t Colour) {
  if (!SetSolidFill(Background, Colour)) return;
  // The cached brush has the old colour; GetBackgroundBrush makes a new one when next asked.
  DeleteGdiObjectVar(BackgroundBrush);
  ColorChanged();
}

HBRUSH TWnd::GetBackgroundBrush() {
  // Made on first use and kept by the window, so callers must not delete it.
  if (!BackgroundBrush) BackgroundBrush = NewSolidBrush(Background.Colours[0]);
  return BackgroundBrush;
}

void TWnd::DrawText(const Str& Text, const RECT& Rect, TTextOutInfo* Layout) {
  if (!GetCanvasDC()) return;
  DrawTextInRect(CanvasDC, TextParams.Format, Layout, Rect, TextParams.Param, -1, Text);
  ReleaseCanvasDC();
}

void TWnd::MeasureText(const RECT& Rect, RECT& Result) {
  // Cleared first, so a failure to get the canvas reports an empty size.
  Result = RECT{0, 0, 0, 0};
  Str text;
  GetText(text);
  const bool shadow = TextParams.ShadowColor != static_cast<int32_t>(clNoColor);
  const int32_t sx = std::abs(TextParams.ShadowX), sy = std::abs(TextParams.ShadowY);
  RECT r = Rect;
  // Room for the shadow is taken off before the layout and added to the result. With a shadow of
  // (2, 1), a 100 by 20 area lays the text out in 98 by 19, and text of 60 by 13 is reported as 62
  // by 14. Offsets count by absolute value, as a shadow may fall to the left or upwards.
  if (shadow) {
    r.right -= sx;
    r.bottom -= sy;
  }
  if (!GetCanvasDC()) return;
  TTextOutInfo info;
  DrawTextInRect(CanvasDC, TextParams.Format & ~dtDraw, &info, r, TextParams.Param, 0, text);
  ReleaseCanvasDC();
  Result = info.Bounds;
  if (shadow && RectWidth(Result) > 0 && RectHeight(Result) > 0) {
    Result.right += sx;
    Result.bottom += sy;
  }
}

void TWnd::SetTextFormat(uint32_t Format) {
  // These bits are dropped before the comparison, so a format differing only in them causes no new
  // layout.
  Format &= ~0x1Au;
  if (Format == TextParams.Format) return;
  TextParams.Format = Format;
  RequestAutoSize();
  Invalidate();
}

// ---- Bevels and border ----

void TWnd::InnerRect(const RECT& Rect, uint32_t Parts, RECT& Result) {
  Result = Rect;
  if ((Parts & 1) && BevelCount > 0) {
    RECT b = Result, space = Result;
    DockRect(b, space, 0, 0, BevelPlacement);
    const TFrame3DLayers layers{BevelCount, Bevels};
    Frame3DLayers(nullptr, b, layers);
    // Only bevels laid round the whole area reduce it; bevels docked to one side leave the inner
    // rectangle as it was.
    if (BevelPlacement == alFill) Result = b;
  }
  if ((Parts & 2) && BorderWidth > 0)
    FrameRectColor(nullptr, Result, BorderWidth, BorderWidth, BorderColor, BorderEdges | 0x80);
}

void TWnd::FrameMargins(RECT& Thickness) {
  // A large trial rectangle keeps the frame from using up the space. With 2 pixels of bevel and 1
  // of border on all sides, the inner one is (3, 3, 9997, 9997) and each thickness is 3.
  const RECT outer{0, 0, 10000, 10000};
  RECT inner;
  InnerRect(outer, 3, inner);
  Thickness = RECT{inner.left - outer.left, inner.top - outer.top, outer.right - inner.right,
                   outer.bottom - inner.bottom};
}

bool TWnd::SetBevels(const TFrame3DLayer* Items, int32_t Count) {
  // A null list removes the bevels, whatever Count says.
  if (!Items) Count = 0;
  // The layers live in the object: a longer list is refused, not copied.
  if (Count < 0 || Count > MaxBevels) return false;
  for (int32_t i = 0; i < Count; ++i) Bevels[i] = Items[i];
  BevelCount = Count;
  BevelMode = -1;
  Resized();
  Invalidate();
  return true;
}

void TWnd::SetBevelPlacement(uint32_t Flags) {
  if (Flags == BevelPlacement) return;
  BevelPlacement = Flags;
  Resized();
  Invalidate();
}

void TWnd::SetBorderWidth(int32_t Width) {
  if (Width < 0 || Width == BorderWidth) return;
  BorderWidth = Width;
  Resized();
  Invalidate();
}

void TWnd::SetBorderEdges(uint32_t Edges) {
  if (Edges == BorderEdges) return;
  BorderEdges = Edges;
  Resized();
  Invalidate();
}

void TWnd::SetBorderColor(uint32_t Colour) {
  if (Colour == BorderColor) return;
  BorderColor = Colour;
  // Unlike width and edges, the colour needs only a repaint and no new layout.
  Invalidate();
}

void TWnd::Moved() {
  RECT inner;
  InnerRect(ClientRect, 3, inner);
  SetTextRects(inner, TextParams);
}

// ---- Paint pass ----

bool TWnd::EraseBackground(HDC) {
  // Nothing is drawn here. The request is noted, and PaintPipeline fills the background later,
  // inside the frame and together with the content.
  ErasePending = true;
  return false;
}

void TWnd::DrawContent(TPaintRecord& Record) {
  if (OnPaint) OnPaint(*this, Record.PS.hdc, Record.PS.rcPaint, Record.DrawRect);
}

// True leaves the message to default painting, as for detached windows and those with
// UsesDefaultPaint; false means there is nothing more to do.
bool TWnd::Paint() {
  if (!Handle || Detached) return true;
  if (!GetUpdateRect(Handle, nullptr, FALSE)) return false;
  if (UsesDefaultPaint()) return true;
  GetClientRect(Handle, &ClientRect);
  TPaintRecord rec{};
  rec.PS.rcPaint = ClientRect;
  rec.DrawRect = ClientRect;
  // BeginPaint sends a due erase message itself, so ErasePending is up to date before the pipeline
  // runs.
  if (!BeginPaint(Handle, &rec.PS)) return false;
  {
    TPaintLockScope lock(*Context);
    PaintPipeline(rec);
  }
  EndPaint(Handle, &rec.PS);
  return false;
}

// Works from the outside in: bevels, border, background, content. Bevels and border shrink
// DrawRect as they are drawn, so later steps stay inside them. PaintLayersInto also calls this
// with a buffer DC, so nothing here may assume the window's own DC.
void TWnd::PaintPipeline(TPaintRecord& Record) {
  HDC dc = Record.PS.hdc;
  if (BevelCount > 0) {
    RECT b = Record.DrawRect, space = Record.DrawRect;
    DockRect(b, space, 0, 0, BevelPlacement);
    const TFrame3DLayers layers{BevelCount, Bevels};
    Frame3DLayers(dc, b, layers);
    if (BevelPlacement == alFill) Record.DrawRect = b;
  }
  if (BorderWidth > 0)
    FrameRectColor(dc, Record.DrawRect, BorderWidth, BorderWidth, BorderColor, BorderEdges | 0x80);
  RECT update;
  // With a 3 pixel frame in a 100 by 100 window, an update of (0, 0, 50, 50) becomes (3, 3, 50,
  // 50).
  IntersectRects(Record.PS.rcPaint, Record.DrawRect, update);
  Record.PS.rcPaint = update;
  const bool behind = Context->Revision >= 1 && IsTransparent();
  if (behind && dc) {
    const int saved = SaveDC(dc);
    BeforeBackgroundPaint(dc);
    PaintBackgroundBehind(dc, BorderColor == clNoColor ? Record.DrawRect : update);
    RestoreDC(dc, saved);
  }
  if (ErasePending) {
    // A see-through window already has its background from the step above, and a fill would cover
    // it.
    if (!NoErase && !behind) {
      if (OnEraseBackground)
        OnEraseBackground(*this, dc, update, Record.DrawRect);
      else if (!(ExStyle & WS_EX_TRANSPARENT))
        FillWithFill(dc, update, Record.DrawRect, Background);
    }
    // Cleared even when nothing was filled, so the request does not carry over to a later paint.
    ErasePending = false;
  }
  DrawContent(Record);
}

// ---- Paint buffers ----

void TWnd::BeginPaintBuffer(TPaintBuffer& Buffer) {
  RECT area = ClientRect;
  if (Buffer.Rect) UnionRects(area, *Buffer.Rect, area);
  // The bitmap starts at the window's client origin, so drawing code uses its usual coordinates
  // and the copy back needs no shift. Its size is the right and bottom edge of the area, at least
  // 1 by 1, since an empty bitmap cannot serve as a buffer.
  Buffer.Bitmap = TMemBitmap{};
  CreateScreenBitmap(area.right > 0 ? area.right : 1, area.bottom > 0 ? area.bottom : 1,
                     Buffer.Bitmap);
  Buffer.OldFont = nullptr;
  if (!Buffer.Bitmap.DC) {
    // Without a buffer the drawing goes straight to the window DC.
    Buffer.DC = Buffer.WindowDC;
    return;
  }
  Buffer.DC = Buffer.Bitmap.DC;
  if (Buffer.WindowDC) {
    // A new memory DC has the default font, so the window DC's current one is carried over.
    HGDIOBJ font = GetCurrentObject(Buffer.WindowDC, OBJ_FONT);
    if (font) Buffer.OldFont = SelectObject(Buffer.DC, font);
  }
  if (Buffer.Rect)
    IntersectClipRect(Buffer.DC, Buffer.Rect->left, Buffer.Rect->top, Buffer.Rect->right,
                      Buffer.Rect->bottom);
}

void TWnd::EndPaintBuffer(TPaintBuffer& Buffer) {
  // Without a bitmap the drawing already went to the window DC and there is nothing to copy.
  if (!Buffer.Rect || !Buffer.WindowDC || !Buffer.Bitmap.DC) return;
  const RECT& r = *Buffer.Rect;
  BitBlt(Buffer.WindowDC, r.left, r.top, RectWidth(r), RectHeight(r), Buffer.DC, r.left, r.top,
         SRCCOPY);
}

void TWnd::ReleasePaintBuffer(TPaintBuffer& Buffer) {
  if (Buffer.Bitmap.DC) {
    // The borrowed font is taken out before the DC is freed, since it belongs to someone else.
    if (Buffer.OldFont) SelectObject(Buffer.Bitmap.DC, Buffer.OldFont);
    FreeMemBitmap(Buffer.Bitmap);
  }
  Buffer.DC = nullptr;
  Buffer.OldFont = nullptr;
}

// ---- Background behind transparent windows (later revision) ----

namespace {

// One record is passed by reference through the whole recursion, so setting Reached stops each
// level of it.
struct TBehindWalk {
  TWnd* Self;
  HDC DC;       // the buffer, in Self's client coordinates
  RECT Rect;    // what is wanted, in Self's client coordinates
  bool Reached; // Self was met: nothing above it is painted
};

// Paints one framework window's layers (bevels, border, background,
// content) into the walk's DC.
void PaintLayersInto(TWnd& W, TBehindWalk& Walk, bool Background) {
  if (!W.Handle || W.Detached || !IsWindowVisible(W.Handle)) return;
  const POINT off = ClientOffset(W.Handle, Walk.Self->Handle);
  RECT client;
  GetClientRect(W.Handle, &client);
  RECT mine;
  // The wanted area is moved into W's coordinates. With W at (30, 40) and an area of (0, 0, 200,
  // 100), that is (-30, -40, 170, 60); a 100 by 100 client area leaves (0, 0, 100, 60) to paint.
  OffsetRectBy(Walk.Rect, -off.x, -off.y, mine);
  RECT update;
  IntersectRects(mine, client, update);
  if (RectWidth(update) <= 0 || RectHeight(update) <= 0) return;
  const int saved = SaveDC(Walk.DC);
  POINT old;
  // Shifts the origin so that W's (0, 0) lands at its place in the buffer. The clip follows
  // because it is given in W's coordinates.
  OffsetViewportOrgEx(Walk.DC, off.x, off.y, &old);
  IntersectClipRect(Walk.DC, update.left, update.top, update.right, update.bottom);
  TPaintRecord rec{};
  rec.PS.hdc = Walk.DC;
  rec.PS.rcPaint = update;
  rec.DrawRect = client;
  if (W.Font && W.Font->Handle) SelectObject(Walk.DC, W.Font->Handle);
  // The window paints as it would itself, without reaching behind again.
  const bool pending = W.ErasePending;
  const int32_t revision = W.Context->Revision;
  // Background stands in for an erase request; W's real one is put back afterwards, so its own
  // next paint still erases. Revision belongs to the shared context and must be restored directly
  // after the call, or other windows would stop painting what lies behind them.
  W.ErasePending = Background;
  W.Context->Revision = 0;
  W.PaintPipeline(rec);
  W.Context->Revision = revision;
  W.ErasePending = pending;
  RestoreDC(Walk.DC, saved);
}

// Paints Parent's children from the bottom of the z-order up, descending,
// until Self is reached.
void WalkBehind(HWND Parent, TBehindWalk& Walk) {
  HWND child = GetWindow(Parent, GW_CHILD);
  if (!child) return;
  // The last sibling is the lowest, and going backwards moves up, so higher windows paint over
  // lower ones.
  child = GetWindow(child, GW_HWNDLAST);
  for (; child && !Walk.Reached; child = GetWindow(child, GW_HWNDPREV)) {
    if (child == Walk.Self->Handle) {
      Walk.Reached = true;
      return;
    }
    if (!IsWindowVisible(child)) continue;
    RECT r;
    GetWindowRectIn(child, Walk.Self->Handle, r);
    RECT meet;
    IntersectRects(r, Walk.Rect, meet);
    // An ancestor of Self is entered even if it misses the area. Otherwise Self would not be met,
    // and windows above it would be painted too.
    const bool holdsSelf = IsChild(child, Walk.Self->Handle) != FALSE;
    if (!holdsSelf && (RectWidth(meet) <= 0 || RectHeight(meet) <= 0)) continue;
    TWnd* object = GetWindowObject(child);
    if (object && IsMainWindow(object)) continue;
    // A window without a framework object is not painted itself, but its children are still
    // visited.
    if (object) PaintLayersInto(*object, Walk, !object->IsTransparent());
    WalkBehind(child, Walk);
  }
}

} // namespace

void TWnd::PaintBackgroundBehind(HDC DC, const RECT& Rect) {
  if (!Handle || Detached || !DC) return;
  TPaintLockScope lock(*Context);
  TPaintBuffer buffer{};
  buffer.Rect = &Rect;
  buffer.WindowDC = DC;
  BeginPaintBuffer(buffer);
  // The nearest ancestor that paints its own background.
  TWnd* base = nullptr;
  for (HWND w = GetParent(Handle); w; w = GetParent(w)) {
    TWnd* object = GetWindowObject(w);
    // A foreign parent ends the search with the last framework ancestor found. If there was none,
    // nothing is painted behind.
    if (!object) break;
    base = object;
    if (!object->IsTransparent() || IsMainWindow(object)) break;
  }
  if (base) {
    TBehindWalk walk{this, buffer.DC, Rect, false};
    // The base gets its background in any case, even when it is see-through itself, so that the
    // buffer has a ground under the siblings.
    PaintLayersInto(*base, walk, true);
    WalkBehind(base->Handle, walk);
  }
  // Comes after the walk, to draw over the finished background; the result then reaches the window
  // in a single copy.
  PaintIntoBuffer(buffer);
  EndPaintBuffer(buffer);
  ReleasePaintBuffer(buffer);
}

// The repaint at once of WNDM_NOOP: the window and its children each paint
// themselves (a see-through one first paints what lies behind it), so no
// shared image is handed from window to window.
void TWnd::PaintNow() {
  if (!Handle || Detached) return;
  // RDW_UPDATENOW paints before RedrawWindow returns, so the lock is held throughout and Paint
  // enters it again.
  TPaintLockScope lock(*Context);
  RedrawWindow(Handle, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TWnd::InvalidateUncovered(const RECT& OldRect) {
  // For an owned popup GetParent returns the owner, of which it is no child. The IsChild test lets
  // only real child windows through.
  if (!Handle || Detached || !IsChild(GetParent(Handle), Handle)) return;
  HWND parent = GetParent(Handle);
  HRGN uncovered = CreateRectRgnIndirect(&OldRect);
  HRGN now = CreateRectRgnIndirect(&WindowRect);
  // Leaves what the old place covered and the new one does not: moving from (0, 0, 100, 50) to
  // (20, 0, 120, 50) uncovers (0, 0, 20, 50). If nothing is uncovered the region is empty and the
  // siblings are skipped.
  const int kind = CombineRgn(uncovered, uncovered, now, RGN_DIFF);
  DeleteObject(now);
  if (kind != NULLREGION && kind != ERROR) {
    for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
      if (w == Handle) continue;
      TWnd* object = GetWindowObject(w);
      if (!object || !object->IsTransparent()) continue;
      const POINT off = ClientOffset(w, parent);
      // InvalidateRgn expects the sibling's client coordinates. The one region serves all
      // siblings, so it is moved back after each.
      OffsetRgn(uncovered, -off.x, -off.y);
      // No erase is requested, since PaintPipeline paints what lies behind a see-through window
      // without one.
      InvalidateRgn(w, uncovered, FALSE);
      OffsetRgn(uncovered, off.x, off.y);
    }
  }
  DeleteObject(uncovered);
}
