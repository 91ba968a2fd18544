// Layout: geometry setters, the alignment passes, frames and the three
// containers.
#include "fonts/Wndut.h"
#include "gfx/GraphUt.h"
#include "uninstaller/wnd/WndFw.h"

namespace {

bool IsChildStyle(HWND Window) {
  return Window && (GetWindowLongPtrA(Window, GWL_STYLE) & WS_CHILD);
}

// A live window is asked for its style, which may have changed since creation; Style serves only
// until there is a handle.
uint32_t CurrentStyle(const TWnd& W) {
  return W.Handle ? static_cast<uint32_t>(GetWindowLongPtrA(W.Handle, GWL_STYLE)) : W.Style;
}

uint32_t CurrentExStyle(const TWnd& W) {
  return W.Handle ? static_cast<uint32_t>(GetWindowLongPtrA(W.Handle, GWL_EXSTYLE)) : W.ExStyle;
}

// An empty rectangle is grown to its window rectangle, so the results are the edge widths
// themselves. A one-pixel border gives -1, -1, 1, 1 and thus a thickness of 1 on each side.
void NonClientThickness(const TWnd& W, RECT& T) {
  RECT r{0, 0, 0, 0};
  AdjustWindowRectEx(&r, CurrentStyle(W), W.HasMenu, CurrentExStyle(W));
  T = RECT{-r.left, -r.top, r.right, r.bottom};
}

void AddThickness(RECT& Sum, const RECT& T) {
  Sum.left += T.left;
  Sum.top += T.top;
  Sum.right += T.right;
  Sum.bottom += T.bottom;
}

void ShrinkBy(RECT& R, const RECT& T) {
  R.left += T.left;
  R.top += T.top;
  R.right -= T.right;
  R.bottom -= T.bottom;
}

} // namespace

// ---- Geometry ----

void TWnd::SetAlign(uint32_t Word) {
  // Alignment belongs to the outermost frame. The framed window itself has alFill from AddFrame,
  // and changing that would break its fit inside the frame.
  TWnd* o = Outermost();
  if (o->Align == Word) return;
  o->Align = Word;
  o->RequestParentAlign();
}

void TWnd::SetAlignOffset(int32_t X, int32_t Y) {
  TWnd* o = Outermost();
  if (o->AlignOffsetX == X && o->AlignOffsetY == Y) return;
  o->AlignOffsetX = X;
  o->AlignOffsetY = Y;
  o->RequestParentAlign();
}

void TWnd::SetLayoutDirection(int32_t Direction) {
  // Values 0 to 2 index the pass table in AlignChildren and 3 means a single pass, so anything
  // else is refused.
  if (Direction < 0 || Direction > 3 || Direction == LayoutDirection) return;
  LayoutDirection = Direction;
  AlignChildren();
}

void TWnd::SetSizeLimits(int32_t NewMinWidth, int32_t NewMaxWidth, int32_t NewMinHeight,
                         int32_t NewMaxHeight) {
  MinWidth = NewMinWidth;
  MaxWidth = NewMaxWidth;
  MinHeight = NewMinHeight;
  MaxHeight = NewMaxHeight;
  // The limits are stored on this window but take effect on the outermost frame, where
  // TWnd_Shell::GetSizeLimits reads them back with the decoration added.
  TWnd* o = Outermost();
  RECT r = o->Bounds;
  // The stored bounds are measured against the new limits.
  o->Bounds = RECT{0, 0, 0, 0};
  SetBoundsRect(o, r);
}

void TWnd::SetMargins(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  RECT m{Left < 0 ? 0 : Left, Top < 0 ? 0 : Top, Right < 0 ? 0 : Right, Bottom < 0 ? 0 : Bottom};
  if (EqualRect(&m, &Margins)) return;
  Margins = m;
  UpdateClientArea();
}

void TWnd::SetMarginsRect(const RECT& Rect) {
  SetMargins(Rect.left, Rect.top, Rect.right, Rect.bottom);
}

// Resizes the outermost frame by the change in margins, so the content keeps its size: raising the
// left margin from 0 to 6 turns a width of 100 into 106. The difference comes from the stored
// margins, because SetMargins turns negative values into 0.
void TWnd::SetMarginsKeepContent(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  const RECT old = Margins;
  SetMargins(Left, Top, Right, Bottom);
  const int32_t dx = (Margins.left - old.left) + (Margins.right - old.right);
  const int32_t dy = (Margins.top - old.top) + (Margins.bottom - old.bottom);
  if (dx == 0 && dy == 0) return;
  TWnd* o = Outermost();
  o->SetSize(RectWidth(o->Bounds) + dx, RectHeight(o->Bounds) + dy);
}

// Bounds holds the wanted rectangle, while WindowRect holds the actual one. Before a handle exists
// the wish is only stored. An aligned child is not moved here; its parent's layout does that. A
// top-level window is moved directly.
void SetBoundsRect(TWnd* Window, const RECT& Rect) {
  if (!Window) return;
  RECT r = Rect;
  if (!Window->ConstrainBounds(r)) return;
  if (EqualRect(&r, &Window->Bounds)) return;
  Window->Bounds = r;
  Window->WantedWidth = RectWidth(r);
  Window->WantedHeight = RectHeight(r);
  if (!Window->Handle) return;
  if (IsChildStyle(Window->Handle)) {
    // Without an alignment word nobody's layout places the window: it goes
    // where it was asked to at once.
    if (Window->Align == 0)
      SetWindowPos(Window->Handle, nullptr, r.left, r.top, RectWidth(r), RectHeight(r),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    Window->RequestParentAlign();
  } else {
    SetWindowPos(Window->Handle, nullptr, r.left, r.top, RectWidth(r), RectHeight(r),
                 SWP_NOZORDER | SWP_NOCOPYBITS | SWP_NOACTIVATE);
  }
}

void TWnd::SetBounds(const RECT& Rect) {
  SetBoundsRect(Outermost(), Rect);
}

void TWnd::SetSize(int32_t Width, int32_t Height) {
  TWnd* o = Outermost();
  RECT r;
  PlaceSizeInRect(o->Bounds, Width, Height, o->ResizeAnchor & 0xFF, r);
  SetBoundsRect(o, r);
}

void TWnd::SetWidth(int32_t Width) {
  TWnd* o = Outermost();
  // Compared with the wanted width, not the actual one: the layout may have given another width,
  // and repeating the same wish should not start a new layout.
  if (Width != o->WantedWidth) SetSize(Width, RectHeight(o->Bounds));
}

void TWnd::SetHeight(int32_t Height) {
  TWnd* o = Outermost();
  if (Height != o->WantedHeight) SetSize(RectWidth(o->Bounds), Height);
}

// The wanted client rectangle is widened by the window edges and frame margins, then mapped from
// client coordinates to those of the outermost window's parent, or to the screen for a top-level
// window. SetBounds expects that system.
void TWnd::SetClientSize(int32_t Width, int32_t Height) {
  RECT client = ClientRect;
  if (Handle) GetClientRect(Handle, &client);
  RECT r;
  PlaceSizeInRect(client, Width, Height, ResizeAnchor & 0xFF, r);
  ToOuter(r, 2);
  TWnd* o = Outermost();
  if (Handle) {
    HWND to = IsChildStyle(o->Handle) ? GetParent(o->Handle) : nullptr;
    MapWindowPoints(Handle, to, reinterpret_cast<POINT*>(&r), 2);
  }
  SetBounds(r);
}

void SetSizeFromRect(TWnd* Window, const RECT& Rect, uint32_t Flags) {
  if (!Window) return;
  RECT r = Rect;
  Window->ToOuter(r, Flags);
  Window->SetSize(RectWidth(r), RectHeight(r));
}

// Frame leads outwards and Framed inwards; AddFrame sets the two as a pair. Without a frame, the
// window is its own outermost one.
TWnd* TWnd::Outermost() {
  TWnd* w = this;
  while (w->Frame) w = w->Frame;
  return w;
}

TWnd* TWnd::OwnFrame() {
  return Frame ? Frame : this;
}

TWnd* TWnd::Innermost() {
  TWnd* w = this;
  while (w->Framed) w = w->Framed;
  return w;
}

void TWnd::UniteChildBounds(TBoundsRecord& Record) {
  Record.Rect = RECT{0, 0, 0, 0};
  Record.Count = 0;
  // Every child reports into the record during the message. Count stays 0 if none does, and
  // callers then leave the size alone.
  SendToChildren(WNDM_UNITEBOUNDS, 0, reinterpret_cast<LPARAM>(&Record));
}

void TWnd::RequestAutoSize() {
  // While updates are locked, requests are only counted and no sizing takes place.
  if (UpdateLock > 0) {
    ++PendingAutoSize;
    return;
  }
  UpdateLock = 0;
  PendingAutoSize = 0;
  // Sizing itself moves the window, which asks again: one run at a time.
  if (!AutoSize || InAutoSize) return;
  InAutoSize = true;
  AutoSizeContent();
  InAutoSize = false;
}

// Walks outwards and sums edge widths. Flag 2 counts non-client edges, 8 the windows' own frame
// margins, and 4 starts at the frame instead of this window. The Margins of each frame passed are
// added regardless. A one-pixel border inside a borderless frame with right margin 6 gives 1, 1,
// 7, 1 for flag 2.
void TWnd::DecorationSum(uint32_t Flags, RECT& Sum) {
  Sum = RECT{0, 0, 0, 0};
  TWnd* w = (Flags & 4) ? Frame : this;
  while (w) {
    if (Flags & 2) {
      RECT t;
      NonClientThickness(*w, t);
      AddThickness(Sum, t);
    }
    if (Flags & 8) {
      RECT t;
      w->FrameMargins(t);
      AddThickness(Sum, t);
    }
    TWnd* f = w->Frame;
    if (!f) break;
    AddThickness(Sum, f->Margins);
    w = f;
  }
}

// Converts outwards, or inwards with flag 1. With edges 1, 1, 7, 1 a 100 x 20 rectangle becomes
// 108 x 22.
void TWnd::ToOuter(RECT& Rect, uint32_t Flags) {
  RECT d;
  DecorationSum(Flags, d);
  // With this bit an empty axis stays empty instead of growing to the size of its decoration.
  if (ResizeAnchor & 0x10000) {
    if (RectWidth(Rect) <= 0) d.left = d.right = 0;
    if (RectHeight(Rect) <= 0) d.top = d.bottom = 0;
  }
  if (Flags & 1)
    ShrinkBy(Rect, d);
  else
    ShrinkBy(Rect, RECT{-d.left, -d.top, -d.right, -d.bottom});
}

void TWnd::UpdateClientArea() {
  if (!Handle || Detached) return;
  GetClientRect(Handle, &ClientRect);
  RECT content;
  InnerRect(ClientRect, 3, content);
  ShrinkBy(content, Margins);
  // A mere move leaves the content rectangle unchanged, and the children are then not laid out
  // again.
  if (EqualRect(&content, &ContentRect)) return;
  ContentRect = content;
  ClientAreaChanged();
}

bool TWnd::Resized() {
  RequestAutoSize();
  UpdateClientArea();
  return OnResize ? OnResize(*this) : false;
}

void TWnd::ClientAreaChanged() {
  AlignChildren();
}

void TWnd::VisibilityChanged() {
  if (LayoutDepth == 0 && CollapseWhenHidden) RequestParentAlign();
  if (!Visible) FocusLeaves();
}

void TWnd::RequestParentAlign() {
  if (Handle && !Detached && IsChildStyle(Handle)) SendToParent(WNDM_REALIGN, 0, 0);
}

void TWnd::PositionChanged(const WINDOWPOS&) {
  if (!Handle || Detached) return;
  RECT r;
  GetWindowRectIn(Handle, IsChildStyle(Handle) ? GetParent(Handle) : nullptr, r);
  const RECT old = WindowRect;
  const bool changed = !EqualRect(&r, &WindowRect);
  const bool sized = RectWidth(r) != RectWidth(old) || RectHeight(r) != RectHeight(old);
  WindowRect = r;
  ActualWidth = RectWidth(r);
  ActualHeight = RectHeight(r);
  ParentHandle = reinterpret_cast<HWND>(GetWindowLongPtrA(Handle, GWLP_HWNDPARENT));
  TopHandle = TopLevelParent(Handle);
  // LayoutDepth is above 0 while AlignInPass moves this window. Asking the parent to align then
  // would start a layout from inside the layout.
  if (changed && LayoutDepth == 0) RequestParentAlign();
  if (sized)
    Resized();
  else
    UpdateClientArea();
  if (changed) {
    Moved();
    if (Context->Revision >= 1) InvalidateUncovered(old);
  }
}

// ---- Alignment passes ----

void TWnd::AlignChildren() {
  if (!Handle || Detached) return;
  GetClientRect(Handle, &ClientRect);
  TAlignRecord rec{};
  rec.Client = ClientRect;
  InnerRect(ClientRect, 3, rec.InsideBorder);
  rec.Content = rec.InsideBorder;
  ShrinkBy(rec.Content, Margins);
  InnerRect(ClientRect, 1, rec.InsideBevels);
  ContentRect = rec.Content;
  // Space starts as the content area and shrinks as children take their parts, so each pass works
  // with what the earlier ones left. The other rectangles stay as fixed references.
  rec.Space = rec.Content;
  rec.BaselineFlags = 1;
  SendToChildren(WNDM_BASELINE, 0, reinterpret_cast<LPARAM>(&rec));
  // Each row is the pass order for one direction. In row 0 a top dock spans the full width and a
  // left dock starts below it; in row 1 the left dock has the full height. Row 2 places all docks
  // in one pass, in child order.
  static const uint32_t passes[3][4] = {
      {alDockTop | alDockBottom, alDockLeft | alDockRight, alPositioned, alFill},
      {alDockLeft | alDockRight, alDockTop | alDockBottom, alPositioned, alFill},
      {alDocks, 0, alPositioned, alFill},
  };
  if (LayoutDirection == 3) {
    rec.PassMask = 0xFFFFFFFF;
    SendToChildren(WNDM_ALIGN, rec.PassMask, reinterpret_cast<LPARAM>(&rec));
    return;
  }
  for (uint32_t mask : passes[LayoutDirection]) {
    if (!mask) continue;
    rec.PassMask = mask;
    SendToChildren(WNDM_ALIGN, mask, reinterpret_cast<LPARAM>(&rec));
  }
}

// Looks for a common baseline before the passes. Flag 1 means no text window seen yet and flag 2
// means their alignments differ, which turns baseline alignment off. Otherwise the largest descent
// is kept: 3 and 5 give 5.
void TWnd::BaselinePrePass(TAlignRecord& Record) {
  if (TextDescent <= 0 || (Record.BaselineFlags & 2)) return;
  if (Record.BaselineFlags & 1) {
    Record.BaselineFlags &= ~1u;
    Record.BaselineAlign = Align;
    Record.Descent = TextDescent;
  } else if (Align != Record.BaselineAlign) {
    Record.BaselineFlags |= 2;
  } else if (TextDescent > Record.Descent) {
    Record.Descent = TextDescent;
  }
}

void TWnd::AlignInPass(TAlignRecord& Record) {
  if (!Visible && CollapseWhenHidden) return;
  const uint32_t mask = Record.PassMask;
  // A window with both positioned and dock or fill bits is placed in the dock or fill pass and
  // must not be placed again here.
  if (mask == alPositioned && (Align & alPositioned) && (Align & (alDocks | alFill))) return;
  if (!(mask & Align)) {
    // A window without a matching bit still takes part in the positioned pass or the single pass,
    // provided it has no positioned bit but does have a reference bit or 0x20.
    const bool still = (mask == alPositioned || mask == 0xFFFFFFFF) && !(Align & alPositioned) &&
                       (Align & (alReference | 0x20));
    if (!still) return;
  }
  ++LayoutDepth;
  // The first placement finds the proposed rectangle, which FitToContent may change. The record is
  // restored before the second placement, or the window would use up space twice.
  const TAlignRecord copy = Record;
  RECT r = Bounds;
  PrepareAlign(r, Record);
  PlaceInSpace(r, Record);
  if (NeedsFit(Align)) {
    Record = copy;
    FitToContent(r, Record);
    PlaceInSpace(r, Record);
  }
  if (Handle && !Detached)
    SetWindowPos(Handle, nullptr, r.left, r.top, RectWidth(r), RectHeight(r),
                 SWP_NOZORDER | SWP_NOCOPYBITS | SWP_NOACTIVATE);
  // A window placed against a fixed reference takes no space from its siblings, so its changes to
  // the record are undone.
  if (Align & alReference) Record = copy;
  --LayoutDepth;
}

void TWnd::PlaceInSpace(RECT& Rect, TAlignRecord& Record) {
  // A handler that returns false has settled the rectangle itself, and the standard placement is
  // skipped.
  if (OnAlign && !OnAlign(*this, Rect, Record)) return;
  RECT* ref = &Record.Space;
  switch (Align & alReference) {
  case alRefClient: ref = &Record.Client; break;
  case alRefContent: ref = &Record.Content; break;
  case alRefInsideBorder: ref = &Record.InsideBorder; break;
  case alRefInsideBevels: ref = &Record.InsideBevels; break;
  default: break;
  }
  RECT& R = *ref;
  int32_t offX = AlignOffsetX, offY = AlignOffsetY;
  if (Align & (alDocks | alFill)) {
    // With a positioned bit as well, docking only shapes the rectangle. The space is given back
    // and the window is then aligned within it.
    const RECT saved = R;
    DockRect(Rect, R, offX, offY, Align & (alDocks | alFill | alClip));
    if (!(Align & alPositioned)) return;
    R = saved;
  }
  // With none of these bits set, the window keeps its own position: a left of 30 and an offset of
  // 5 give 35.
  if (!(Align & 0x1F0323)) {
    offX += Rect.left;
    offY += Rect.top;
  }
  uint32_t mode = Align & 0xFFFF;
  if ((Align & (alBaselineBottom | alBaselineTop)) && !(Record.BaselineFlags & 3)) {
    // The first window fixes the baseline, and later ones reuse it even if the space has shrunk
    // since. With bottom 100 and common descent 5 it lies at 95; a window 20 high with descent 3
    // then gets top 78.
    if (!(Record.BaselineFlags & 4)) {
      Record.BaselinePos =
          (Align & (alBaselineTop | 0x8000000)) ? R.top + Record.Descent : R.bottom - Record.Descent;
      Record.BaselineFlags |= 4;
    }
    // The window's own descent stands on the common baseline.
    const int32_t top = (Align & alBaselineBottom)
                            ? Record.BaselinePos + TextDescent - RectHeight(Rect)
                            : Record.BaselinePos - TextDescent;
    offY = top - R.top;
    mode &= 0x00FF;
  }
  AlignRectInRect(Rect, R, offX, offY, static_cast<uint16_t>(mode), Rect);
  const uint32_t h = Align & 0xFF, v = (Align >> 8) & 0xFF;
  // 0 is the near edge and 1 the far edge: the space shrinks from the side where the window
  // stands. Value 2 touches neither edge and takes nothing.
  if ((Align & alConsumeX) && h != 2) {
    if (h == 0) R.left = Rect.right;
    if (h == 1) R.right = Rect.left;
  }
  if ((Align & alConsumeY) && v != 2) {
    if (v == 0) R.top = Rect.bottom;
    if (v == 1) R.bottom = Rect.top;
  }
}

bool TWnd::ConstrainBounds(RECT& Rect) {
  TSizeLimits l;
  GetSizeLimits(l);
  int32_t w = RectWidth(Rect), h = RectHeight(Rect);
  // A minimum of 0 or below sets no limit.
  if (l.MinWidth > 0 && w < l.MinWidth) w = l.MinWidth;
  // The maximum is applied after the minimum and so wins if they conflict: with minimum 200 and
  // maximum 150, a width of 100 ends at 150.
  if (l.MaxWidth > 0 && w > l.MaxWidth) w = l.MaxWidth;
  if (l.MinHeight > 0 && h < l.MinHeight) h = l.MinHeight;
  if (l.MaxHeight > 0 && h > l.MaxHeight) h = l.MaxHeight;
  const RECT frame = Rect;
  PlaceSizeInRect(frame, w, h, ResizeAnchor & 0xFF, Rect);
  return true;
}

void TWnd::GetSizeLimits(TSizeLimits& Limits) {
  Limits = TSizeLimits{MinWidth, MaxWidth, MinHeight, MaxHeight};
}

void TWnd::PrepareAlign(RECT&, TAlignRecord&) {}
void TWnd::FitToContent(RECT&, TAlignRecord&) {}
// While this returns false, AlignInPass places the window once and does not call FitToContent.
bool TWnd::NeedsFit(uint32_t) {
  return false;
}
void TWnd::AutoSizeContent() {}

// ---- Frames ----

TWnd* TWnd::AddFrame(uint32_t FrameStyle, uint32_t FrameExStyle) {
  // A window has at most one direct frame. A second call returns the existing one and ignores the
  // new styles.
  if (Frame) return Frame;
  auto* f = new TWnd_Shell();
  const uint32_t own = CurrentStyle(*this) & (WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  f->CreateEx(Str(), ParentHandle, FrameStyle | own, FrameExStyle);
  // From here Outermost() leads to the frame, so alignment and size setters called on the window
  // act on the frame.
  Frame = f;
  f->Framed = this;
  // The frame takes the window's place in the layout.
  f->DialogKeys = DialogKeys;
  f->Transparent = Transparent;
  f->Align = Align;
  f->AlignOffsetX = AlignOffsetX;
  f->AlignOffsetY = AlignOffsetY;
  f->TextDescent = TextDescent;
  f->ActualHeight = ActualHeight;
  f->WantedHeight = WantedHeight;
  f->ResizeAnchor = ResizeAnchor;
  f->ActualWidth = ActualWidth;
  f->WantedWidth = WantedWidth;
  f->WindowRect = WindowRect;
  f->Bounds = Bounds;
  f->CollapseWhenHidden = CollapseWhenHidden;
  f->OnChar = OnChar;
  f->OnDialogKey = OnDialogKey;
  f->OnAccelerate = OnAccelerate;
  f->OnKeyDown = OnKeyDown;
  f->OnKeyUp = OnKeyUp;
  f->OnSetCursor = OnSetCursor;
  f->OnShow = OnShow;
  f->Show(Visible);
  if (f->Handle)
    SetWindowPos(f->Handle, Handle, Bounds.left, Bounds.top, RectWidth(Bounds), RectHeight(Bounds),
                 SWP_NOACTIVATE);
  // Its old alignment now belongs to the frame, so the window just fills the frame's content area.
  Align = alFill;
  AlignOffsetX = AlignOffsetY = 0;
  SetParentHandle(f->Handle);
  // The window is first fitted into its frame, then the parent places the frame as it did the
  // window before.
  f->AlignChildren();
  f->RequestParentAlign();
  return f;
}

TWnd* TWnd::AddFrameMargins(uint32_t FrameStyle, uint32_t FrameExStyle, const RECT& FrameMargins) {
  TWnd* f = AddFrame(FrameStyle, FrameExStyle);
  f->SetMarginsRect(FrameMargins);
  return f;
}

TWnd* TWnd::AddFrameWithMargins(uint32_t FrameStyle, uint32_t FrameExStyle, int32_t Left,
                                int32_t Top, int32_t Right, int32_t Bottom) {
  TWnd* f = AddFrame(FrameStyle, FrameExStyle);
  f->SetMargins(Left, Top, Right, Bottom);
  return f;
}

TWnd* TWnd::AddFrameKeepContent(uint32_t FrameStyle, uint32_t FrameExStyle, int32_t Left,
                                int32_t Top, int32_t Right, int32_t Bottom) {
  TWnd* f = AddFrame(FrameStyle, FrameExStyle);
  f->SetMarginsKeepContent(Left, Top, Right, Bottom);
  return f;
}

void TWnd_Shell::PrepareAlign(RECT& Rect, TAlignRecord& Record) {
  TWnd* inner = Innermost();
  // Only the outermost frame passes the call on to the framed window, so with nested frames the
  // adjustment is not made once per frame.
  if (!Frame && inner != this) inner->PrepareAlign(Rect, Record);
}

bool TWnd_Shell::NeedsFit(uint32_t AlignFlags) {
  TWnd* inner = Innermost();
  return !Frame && inner != this ? inner->NeedsFit(AlignFlags) : false;
}

void TWnd_Shell::GetSizeLimits(TSizeLimits& Limits) {
  TWnd* inner = Innermost();
  if (Frame || inner == this) {
    TWnd::GetSizeLimits(Limits);
    return;
  }
  inner->GetSizeLimits(Limits);
  RECT d;
  inner->DecorationSum(2 | 8, d);
  const int32_t dx = d.left + d.right, dy = d.top + d.bottom;
  // A limit of 0 means none and must stay 0; adding the decoration would turn it into a real
  // limit. A minimum of 100 with edges 1 and 7 becomes 108.
  if (Limits.MinWidth > 0) Limits.MinWidth += dx;
  if (Limits.MaxWidth > 0) Limits.MaxWidth += dx;
  if (Limits.MinHeight > 0) Limits.MinHeight += dy;
  if (Limits.MaxHeight > 0) Limits.MaxHeight += dy;
}

void TWnd_Shell::FitToContent(RECT& Rect, TAlignRecord& Record) {
  TWnd* inner = Innermost();
  if (Frame || inner == this) return;
  RECT r = Rect;
  // Flags 11 strip the decoration, the inner window fits itself to the bare rectangle, and flags
  // 10 put the same decoration back.
  inner->ToOuter(r, 11);
  inner->FitToContent(r, Record);
  inner->ToOuter(r, 10);
  Rect = r;
}

bool TWnd_Shell::Resized() {
  TWnd* inner = Innermost();
  // An auto-sizing inner window decides the size itself, so the frame only refits its contents and
  // asks its own parent for a new layout.
  if (inner != this && inner->AutoSize) {
    UpdateClientArea();
    RequestParentAlign();
    return false;
  }
  return TWnd::Resized();
}

// ---- Containers ----

void TWnd_Child::AdjustStyle() {
  Style |= WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
}

void TWnd_Child::GetControlId(int32_t& Id) {
  Id = WndNextControlId++;
}

void TWnd_ChildGroup::AddChild(TWnd* Child) {
  if (!Child) return;
  // ChildAdded may run a layout that asks for auto-sizing. The lock holds that back, so the group
  // is sized once, by the FitToChildren call below. The child's outermost frame is what moves into
  // the group.
  ++AddLock;
  Child->Outermost()->SetParentHandle(Handle);
  ChildAdded(Child);
  FitToChildren();
  --AddLock;
}

void TWnd_ChildGroup::ConstrainSize(int32_t&, int32_t&) {}
void TWnd_ChildGroup::ChildAdded(TWnd*) {}

bool TWnd_ChildGroup::NeedsFit(uint32_t) {
  return true;
}

void TWnd_ChildGroup::FitToContent(RECT& Rect, TAlignRecord&) {
  // The window first takes the proposed size, because the children's positions, and thus their
  // common bounds, depend on it.
  if (Handle)
    SetWindowPos(Handle, nullptr, Rect.left, Rect.top, RectWidth(Rect), RectHeight(Rect),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  TBoundsRecord b;
  UniteChildBounds(b);
  if (b.Count == 0) return;
  int32_t w = RectWidth(b.Rect), h = RectHeight(b.Rect);
  ConstrainSize(w, h);
  RECT nc;
  NonClientThickness(*this, nc);
  // The size comes from the children plus the group's own edges: bounds of 120 x 40 with a
  // one-pixel border give 122 x 42. Left and top stay as proposed.
  Rect.right = Rect.left + w + nc.left + nc.right;
  Rect.bottom = Rect.top + h + nc.top + nc.bottom;
}

void TWnd_ChildGroup::FitToChildren() {
  TBoundsRecord b;
  UniteChildBounds(b);
  if (b.Count == 0) return;
  int32_t w = RectWidth(b.Rect), h = RectHeight(b.Rect);
  ConstrainSize(w, h);
  SetSizeFromRect(this, RECT{0, 0, w, h}, 2);
}

void TWnd_ChildGroup::AutoSizeContent() {
  if (AddLock == 0) FitToChildren();
}

void TWnd_ChildGroup::AlignChildren() {
  TWnd::AlignChildren();
  // The group's size follows from where the children stand, so it is requested after they are
  // placed.
  RequestAutoSize();
}

void TWnd_ChildGroup_Align::SetSpacing(int32_t Value) {
  Spacing = Value;
  ApplySpacing();
}

void TWnd_ChildGroup_Align::SetChildAlign(uint32_t Word) {
  ChildAlign = Word;
  SendToChildren(WNDM_SETALIGN, Word, 0);
}

void TWnd_ChildGroup_Align::ApplySpacing() {
  // The masks match those in ConstrainSize, where 0x804C0000 goes with the width and 0x830000 with
  // the height. Spacing applies only in the direction the children are stacked.
  TAlignOffsetRecord r{1, (ChildAlign & 0x804C0000) ? Spacing : 0,
                       (ChildAlign & 0x830000) ? Spacing : 0};
  SendToChildren(WNDM_SETALIGNOFFSET, 0, reinterpret_cast<LPARAM>(&r));
}

void TWnd_ChildGroup_Align::ChildAdded(TWnd* Child) {
  // Alignment, spacing and layout all come before AddChild measures the children; otherwise the
  // new child would be counted at its old place.
  Child->SetAlign(ChildAlign);
  ApplySpacing();
  AlignChildren();
}

void TWnd_ChildGroup_Align::ConstrainSize(int32_t& Width, int32_t& Height) {
  auto axis = [this](int32_t& Value, uint32_t Mask, int32_t Own) {
    // Along the stacking direction the children decide the size; across it the group keeps its
    // wanted size. With bit 0x10000, children of 120 x 40 and a wanted width of 200 give 200 x 40.
    // Without these bits MinItemSize is the lower bound.
    if (ChildAlign & 0xF0C0C) {
      if (!(ChildAlign & Mask)) Value = Own;
    } else if (Value < MinItemSize) {
      Value = MinItemSize;
    }
  };
  axis(Height, 0x830000, WantedHeight);
  axis(Width, 0x804C0000, WantedWidth);
}

TWnd_Child* TWnd_ChildPages::AddPage(const Str& PageCaption, int32_t Index) {
  auto* page = new TWnd_Child();
  page->Align = alFill;
  page->Create(PageCaption, Handle);
  // The page starts hidden, and ShowActivePage decides. Since ActivePage is -1 after creation,
  // pages stay hidden until SetActivePage picks one.
  page->Show(false);
  Pages.Insert(Index, reinterpret_cast<uintptr_t>(page));
  ShowActivePage();
  AlignChildren();
  return page;
}

void TWnd_ChildPages::AddPages(int32_t Count) {
  for (int32_t i = 0; i < Count; ++i) AddPage(Str(), -1);
}

bool TWnd_ChildPages::IsValidPage(int32_t Index) const {
  return Pages.IsValidIndex(Index);
}

TWnd_Child* TWnd_ChildPages::GetPage(int32_t Index) const {
  return reinterpret_cast<TWnd_Child*>(Pages.Item(Index));
}

void TWnd_ChildPages::SetActivePage(int32_t Index) {
  if (Index == ActivePage || !IsValidPage(Index)) return;
  ActivePage = Index;
  ShowActivePage();
}

void TWnd_ChildPages::ShowActivePage() {
  // Runs from the last page to the first and raises each to the top, so page 0 ends up highest and
  // the z-order follows the page order.
  for (int32_t i = Pages.Count() - 1; i >= 0; --i) {
    TWnd_Child* page = GetPage(i);
    if (!page) continue;
    if (page->Handle) SetWindowZOrder(page->Handle, HWND_TOP);
    page->Show(i == ActivePage);
  }
}

void TWnd_ChildPages::AfterCreate() {
  TWnd_Child::AfterCreate();
  ActivePage = -1;
  Pages.Init(wlObjects);
}

void TWnd_ChildPages::BeforeDestroy() {
  // The pages die with their windows (through the deferred list).
  Pages.Clear();
  TWnd_Child::BeforeDestroy();
}
