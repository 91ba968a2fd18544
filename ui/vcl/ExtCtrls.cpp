/*
 * Builds bevelled panels, a paged notebook, picture and paint controls, a splitter and a timer on
 * the library's base controls. Appearance setters return early on an equal value, then realign,
 * repaint or recreate the window as the property needs. The notebook's string list stores nothing
 * itself: it works on the notebook's page vector, and a dying page reports back so that the vector
 * and the shown index stay right. A splitter keeps its drag state from press to release. Timers
 * share one map from id to weak reference, looked up on each tick. Event handlers are copied to a
 * local before the call, so a handler may replace itself while it runs.
 */
#include "ui/vcl/ExtCtrls.h"

#include <algorithm>
#include <unordered_map>

#include "gfx/GraphUt.h"
#include "ui/vcl/Forms.h"

// Receives the id of a timer that has ticked. The TTimer constructor points it at DispatchTimer,
// so it leads nowhere in this unit until the first timer is made.
extern void (*VclTimerDispatch)(UINT_PTR Id);

namespace {

// Panels and scroll boxes clip their children; a single border is sunken
// with the 3-D look, a plain line without it.
void AddContainerStyle(TCreateParams& P, TBorderStyle Border, bool Ctl3D) {
  P.Style |= WS_CLIPCHILDREN;
  // Any style other than bsSingle leaves the window without a border.
  if (Border != bsSingle) return;
  if (Ctl3D)
    P.ExStyle |= WS_EX_CLIENTEDGE;
  else
    P.Style |= WS_BORDER;
}

} // namespace

// ---- TCustomPanel ----

TCustomPanel::TCustomPanel(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 185, 41);
}

void TCustomPanel::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  AddContainerStyle(P, FBorderStyle, Ctl3D);
}

// The bevels take part in AdjustClientRect, so a change moves the aligned children as well as the
// drawing; hence both Realign and Invalidate.
void TCustomPanel::SetBevelInner(TBevelCut Value) {
  if (FBevelInner == Value) return;
  FBevelInner = Value;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut Value) {
  if (FBevelOuter == Value) return;
  FBevelOuter = Value;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelWidth(int32_t Value) {
  if (FBevelWidth == Value) return;
  FBevelWidth = Value;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  // The border is a window style set in CreateParams, so the window has to be made again to show
  // it. The client area changes with it, which is why the children are realigned afterwards.
  RecreateWnd();
  Realign();
}

// Insets the area for aligned children by one bevel width for each bevel present. With both bevels
// on and a width of 2, B is 4 and each side moves in by 4.
void TCustomPanel::AdjustClientRect(RECT& Rect) {
  TWinControl::AdjustClientRect(Rect);
  int32_t B = 0;
  if (FBevelOuter != bvNone) B += FBevelWidth;
  if (FBevelInner != bvNone) B += FBevelWidth;
  InflateRect(&Rect, -B, -B);
}

bool TCustomPanel::EraseBackground(HDC DC) {
  if (OnPaint) return true; // the handler draws everything
  return TWinControl::EraseBackground(DC);
}

void TCustomPanel::Paint() {
  if (OnPaint) {
    TNotifyEvent H = OnPaint;
    H(this);
    return;
  }
  HDC DC = Canvas().Handle;
  RECT R = ClientRect();
  // Draws a bevel as FBevelWidth nested one-pixel rings. BF_ADJUST shrinks R after each ring, so
  // the next one lands inside it, and whatever is drawn later gets only the space left over.
  auto Bevel = [&](TBevelCut Cut) {
    if (Cut == bvNone) return;
    for (int32_t I = 0; I < FBevelWidth; ++I)
      DrawEdge(DC, &R, Cut == bvRaised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  };
  Bevel(FBevelOuter);
  InflateRect(&R, -BorderWidth(), -BorderWidth());
  Bevel(FBevelInner);
  if (ShowCaption && !Caption().Empty()) {
    SetBkMode(DC, TRANSPARENT);
    SelectObject(DC, Font().Handle());
    SetTextColor(DC, ColorToRGB(Font().Color()));
    const UINT H = Alignment == taLeftJustify    ? DT_LEFT
                   : Alignment == taRightJustify ? DT_RIGHT
                                                 : DT_CENTER;
    // DT_VCENTER takes effect only together with DT_SINGLELINE, so a caption is always one line.
    DrawTextA(DC, Caption().c_str(), Caption().Length(), &R, H | DT_VCENTER | DT_SINGLELINE);
  }
}

// ---- TScrollBox ----

TScrollBox::TScrollBox(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 185, 41);
}

void TScrollBox::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  AddContainerStyle(P, FBorderStyle, Ctl3D);
}

void TScrollBox::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  RecreateWnd();
  Realign();
}

bool TScrollBox::EraseBackground(HDC DC) {
  if (NoErase) return true;
  return TWinControl::EraseBackground(DC);
}

// ---- TNotebook ----

// The notebook's page names as a string list: each entry is a page.
class TNotebookPages : public TStrings {
public:
  // Holds only a pointer to the notebook; count, names and objects are read from its pages at each
  // call, so there is no second copy to keep in step.
  explicit TNotebookPages(TNotebook* Notebook) : FNotebook(Notebook) {}
  int32_t Count() const override { return FNotebook->PageCount(); }
  Str Get(int32_t Index) const override { return Check(Index)->Caption(); }
  void Put(int32_t Index, const Str& S) override {
    Check(Index)->SetCaption(S);
    Changed();
  }
  intptr_t ObjectAt(int32_t Index) const override {
    return reinterpret_cast<intptr_t>(Check(Index));
  }
  void SetObjectAt(int32_t Index, intptr_t Object) override {
    (void)Object; // the page is the object
    Check(Index);
  }
  void Insert(int32_t Index, const Str& S, intptr_t Object = 0) override {
    (void)Object;
    // InsertPage does no range check of its own and uses Index as a vector offset. An Index equal
    // to Count() is allowed and appends.
    if (Index < 0 || Index > Count()) throw EListError();
    FNotebook->InsertPage(Index, S);
    Changed();
  }
  // Freeing the page is enough: its destructor calls PageDestroyed, which takes it out of the
  // vector and picks another page to show if needed.
  void Delete(int32_t Index) override {
    FreeComponent(Check(Index));
    Changed();
  }
  // Frees from the last page down. The loop ends because each page's destructor shortens the
  // vector that Count() reads. An already empty list reports no change.
  void Clear() override {
    if (Count() == 0) return;
    while (Count() > 0) FreeComponent(FNotebook->Page(Count() - 1));
    Changed();
  }

private:
  // Turns the null that Page() gives for a bad index into EListError, so the callers can use the
  // result directly.
  TPage* Check(int32_t Index) const {
    TPage* P = FNotebook->Page(Index);
    if (!P) throw EListError();
    return P;
  }
  TNotebook* FNotebook;
};

TPage::TPage(TComponent* AOwner) : TCustomPanel(AOwner) {
  SetBevelOuter(bvNone);
  // The caption serves as the page's name in Pages() and is not drawn.
  ShowCaption = false;
  SetParentColor(true);
}

TPage::~TPage() {
  // While the notebook itself goes, it is no notebook any more here.
  if (auto* N = dynamic_cast<TNotebook*>(Parent())) N->PageDestroyed(this);
}

TNotebook* TPage::Notebook() const {
  return dynamic_cast<TNotebook*>(Parent());
}

bool TPage::EraseBackground(HDC DC) {
  if (FPageOption) return true;
  return TCustomPanel::EraseBackground(DC);
}

void TPage::Paint() {
  // This also skips the page's OnPaint handler, which the inherited Paint would call.
  if (FPageOption) return;
  TCustomPanel::Paint();
}

TNotebook::TNotebook(TComponent* AOwner)
    : TWinControl(AOwner), FPageList(new TNotebookPages(this)) {
  SetBounds(0, 0, 150, 150);
}

TNotebook::~TNotebook() {
  delete FPageList;
}

TStrings& TNotebook::Pages() {
  return *FPageList;
}

TPage* TNotebook::Page(int32_t Index) const {
  return Index >= 0 && Index < PageCount() ? FPages[static_cast<size_t>(Index)] : nullptr;
}

TPage* TNotebook::InsertPage(int32_t Index, const Str& Name) {
  auto* P = new TPage(this);
  P->SetCaption(Name);
  P->FPageOption = FPageOption;
  // Hidden before it gets its parent, so that a new page does not show up over the current one.
  P->SetVisible(false);
  P->SetAlign(alClient);
  P->SetParent(this);
  // Paired with the one EnableAlign in SetPageIndex; FAlignHeld records that this hold is still
  // open.
  P->DisableAlign();
  P->FAlignHeld = true;
  FPages.insert(FPages.begin() + Index, P);
  // Keeps the same page shown when one goes in at or before it: with page 1 shown, an insert at 0
  // makes the index 2. The first page of an empty notebook is shown at once by the next line.
  if (FPageIndex >= Index) ++FPageIndex;
  if (FPageIndex < 0) SetPageIndex(Index);
  return P;
}

void TNotebook::PageDestroyed(TPage* Page) {
  auto It = std::find(FPages.begin(), FPages.end(), Page);
  if (It == FPages.end()) return;
  const int32_t Index = static_cast<int32_t>(It - FPages.begin());
  FPages.erase(It);
  // A page before the shown one went, so only the number shifts; the shown page is the same and
  // OnPageChanged does not fire.
  if (Index < FPageIndex) {
    --FPageIndex;
  } else if (Index == FPageIndex) {
    // The page shown went: its neighbour is shown instead.
    FPageIndex = -1;
    // The index was set to -1 first so that SetPageIndex neither returns early on an equal value
    // nor touches the dying page as the old one. If page 2 of three goes, min(2, 1) shows page 1;
    // if page 0 goes, the former page 1 is shown as page 0.
    if (!FPages.empty())
      SetPageIndex(std::min(Index, PageCount() - 1));
    else if (OnPageChanged) {
      TNotifyEvent H = OnPageChanged;
      H(this);
    }
  }
}

void TNotebook::SetPageIndex(int32_t Value) {
  if (Value < 0 || Value >= PageCount() || Value == FPageIndex) return;
  TPage* Old = Page(FPageIndex);
  TPage* New = Page(Value);
  // Set before any visibility changes, so code run by them already sees the new index. The new
  // page is shown before the old one is hidden, so some page is visible throughout.
  FPageIndex = Value;
  if (New->FAlignHeld) {
    // Its size first, then its controls laid out once in it, before any
    // of them gets its window.
    New->FAlignHeld = false;
    RECT Area = ClientRect();
    AdjustClientRect(Area);
    New->SetBoundsRect(Area);
    New->EnableAlign();
  }
  New->SetVisible(true);
  if (Old) Old->SetVisible(false);
  if (OnPageChanged) {
    TNotifyEvent H = OnPageChanged;
    H(this);
  }
}

Str TNotebook::ActivePage() const {
  TPage* P = Page(FPageIndex);
  return P ? P->Caption() : Str();
}

void TNotebook::SetActivePage(const Str& Name) {
  const int32_t I = FPageList->IndexOf(Name);
  if (I >= 0) SetPageIndex(I);
}

void TNotebook::SetPageOption(bool Value) {
  if (FPageOption == Value) return;
  FPageOption = Value;
  for (TPage* P : FPages) {
    P->FPageOption = Value;
    P->Invalidate();
  }
}

// ---- TImage ----

TImage::TImage(TComponent* AOwner) : TControl(AOwner) {
  SetParentColor(true);
  SetBounds(0, 0, 105, 105);
  // AutoSize is a plain field read only here: switching it on resizes nothing until the picture
  // next changes. An empty picture leaves the size as it was.
  FPicture.OnChange = [this](TObject*) {
    if (AutoSize && !FPicture.Empty())
      SetBounds(Left(), Top(), FPicture.Width(), FPicture.Height());
    Invalidate();
  };
}

void TImage::SetCenter(bool Value) {
  if (FCenter == Value) return;
  FCenter = Value;
  Invalidate();
}

void TImage::SetStretch(bool Value) {
  if (FStretch == Value) return;
  FStretch = Value;
  Invalidate();
}

void TImage::Paint() {
  if (FPicture.Empty()) return;
  HDC DC = Canvas().Handle;
  const RECT C = ClientRect();
  // Stretching takes precedence over centring.
  if (FStretch) {
    FPicture.StretchDraw(DC, C);
    return;
  }
  int32_t X = 0, Y = 0;
  if (FCenter) {
    // A picture larger than the control gives a negative offset and is cropped evenly: in a width
    // of 105, a picture 45 wide starts at 30 and one 125 wide at -10.
    X = (C.right - FPicture.Width()) / 2;
    Y = (C.bottom - FPicture.Height()) / 2;
  }
  FPicture.Draw(DC, X, Y);
}

// ---- TPaintBox ----

TPaintBox::TPaintBox(TComponent* AOwner) : TControl(AOwner) {
  SetParentColor(true);
  SetBounds(0, 0, 105, 105);
}

bool TPaintBox::EraseBackground(HDC DC) {
  return TControl::EraseBackground(DC);
}

void TPaintBox::Paint() {
  if (OnPaint) {
    TNotifyEvent H = OnPaint;
    H(this);
  }
}

// ---- TSplitter ----

TSplitter::TSplitter(TComponent* AOwner) : TControl(AOwner) {
  SetAlign(alLeft);
  SetBounds(0, 0, 3, 100);
  Cursor = crHSplit;
}

RECT TSplitter::GripRect() {
  RECT C = ClientRect();
  if (GripSize < 1) return C;
  // GripSize measures across the splitter, in the direction it moves; along its length the grip
  // spans the whole client area.
  RECT Size = Vertical() ? RECT{0, 0, GripSize, C.bottom} : RECT{0, 0, C.right, GripSize};
  RECT R;
  AlignRectInRect(Size, C, 0, 0, GripAlign, R);
  return R;
}

// Returns the first match in the parent's control order, allowing one pixel of slack. A
// left-aligned splitter at Left 100 accepts a sibling whose right edge is at 99, 100 or 101.
TControl* TSplitter::FindControl() {
  TWinControl* P = Parent();
  if (!P) return nullptr;
  for (int32_t I = 0; I < P->ControlCount(); ++I) {
    TControl* C = P->Controls(I);
    if (C == this || !C->Visible() || C->Align() != Align()) continue;
    const RECT B = C->BoundsRect();
    bool Touches = false;
    switch (Align()) {
    case alLeft: Touches = std::abs(B.right - Left()) <= 1; break;
    case alRight: Touches = std::abs(B.left - (Left() + Width())) <= 1; break;
    case alTop: Touches = std::abs(B.bottom - Top()) <= 1; break;
    case alBottom: Touches = std::abs(B.top - (Top() + Height())) <= 1; break;
    default: break;
    }
    if (Touches) return C;
  }
  return nullptr;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  const RECT G = GripRect();
  if (!(X >= G.left && X < G.right && Y >= G.top && Y < G.bottom)) return;
  TControl* C = FindControl();
  if (!C) return;
  FControl = C;
  FDragging = true;
  // Kept in the parent's coordinates, because the splitter itself moves during the drag and its
  // client coordinates move with it.
  FDownPos = {X + Left(), Y + Top()};
  FStartSize = Vertical() ? C->Width() : C->Height();
}

// Works out the size from the start of the drag each time rather than step by step, so limits hit
// on the way leave no error behind. Pressed at parent x 101 with a start size of 100, a move to
// 131 gives 130 for alLeft and 70 for alRight.
void TSplitter::UpdateSize(int32_t X, int32_t Y) {
  TControl* C = FControl.Get();
  TWinControl* P = Parent();
  if (!C || !P) return;
  const int32_t PX = X + Left(), PY = Y + Top();
  int32_t New = FStartSize;
  switch (Align()) {
  case alLeft: New += PX - FDownPos.x; break;
  case alRight: New -= PX - FDownPos.x; break;
  case alTop: New += PY - FDownPos.y; break;
  case alBottom: New -= PY - FDownPos.y; break;
  default: return;
  }
  // Keep MinSize for the control and for what remains beside it.
  const RECT PC = P->ClientRect();
  const int32_t Extent = Vertical() ? PC.right : PC.bottom;
  const int32_t Own = Vertical() ? Width() : Height();
  // In a parent 300 wide with a splitter of 3 and MinSize 30, the size stops at 267. The lower
  // limit is applied last and wins when there is too little room: a parent 50 wide gives 17,
  // raised to 30.
  New = std::min(New, Extent - Own - MinSize);
  New = std::max(New, MinSize);
  bool Accept = true;
  if (OnCanResize) {
    TCanResizeEvent H = OnCanResize;
    H(this, New, Accept);
  }
  // The handler may have changed New, which is then used as it is, or freed the control; the weak
  // FControl is tested again before C is used.
  if (!Accept || !FControl) return;
  if (Vertical())
    C->SetWidth(New);
  else
    C->SetHeight(New);
}

void TSplitter::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TControl::MouseMove(Shift, X, Y);
  if (FDragging) UpdateSize(X, Y);
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (FDragging && Button == mbLeft) {
    // Applies the release point, then ends the drag before OnMoved, so the handler sees Dragging()
    // as false.
    UpdateSize(X, Y);
    FDragging = false;
    FControl = nullptr;
    if (OnMoved) {
      TNotifyEvent H = OnMoved;
      H(this);
    }
  }
  TControl::MouseUp(Button, Shift, X, Y);
}

void TSplitter::Paint() {
  RECT R = ClientRect();
  HDC DC = Canvas().Handle;
  if (Beveled)
    DrawEdge(DC, &R, BDR_RAISEDINNER, Vertical() ? BF_LEFT | BF_RIGHT : BF_TOP | BF_BOTTOM);
  if (!Caption().Empty()) {
    SetBkMode(DC, TRANSPARENT);
    SelectObject(DC, Font().Handle());
    DrawTextA(DC, Caption().c_str(), Caption().Length(), &R,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

// ---- TTimer ----

namespace {

// Weak references, so an entry does not keep its timer alive and reads as null once the timer is
// gone.
std::unordered_map<UINT_PTR, TWeak<TTimer>> Timers;
UINT_PTR NextTimerId = 1;

void DispatchTimer(UINT_PTR Id) {
  auto It = Timers.find(Id);
  // A tick already queued when its timer was killed still arrives; its id is no longer in the map
  // and it is dropped.
  if (It == Timers.end()) return;
  TTimer* T = It->second.Get();
  if (!T) {
    if (Application) KillTimer(Application->UtilityWindow(), Id);
    Timers.erase(It);
    return;
  }
  // A copy: the timer may be freed by its own handler.
  TNotifyEvent H = T->OnTimer;
  if (H) H(T);
}

} // namespace

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  VclTimerDispatch = DispatchTimer;
  // FEnabled starts true with an interval of 1000, so the timer runs from construction if the
  // application's utility window exists. Ticks before OnTimer is set do nothing.
  Update();
}

TTimer::~TTimer() {
  // Cleared first so that Update only stops the timer and does not start it again.
  FEnabled = false;
  Update();
}

void TTimer::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  Update();
}

void TTimer::SetInterval(uint32_t Value) {
  if (FInterval == Value) return;
  FInterval = Value;
  Update();
}

// Stops the running timer, then starts one under a new id, so a change of interval begins a full
// new period and late ticks of the old id find no entry. Without a utility window nothing starts,
// and it is tried again only at the next change of Enabled or Interval.
void TTimer::Update() {
  HWND U = Application ? Application->UtilityWindow() : nullptr;
  if (FTimerId) {
    if (U) KillTimer(U, FTimerId);
    Timers.erase(FTimerId);
    FTimerId = 0;
  }
  if (!FEnabled || FInterval == 0 || !U || Destroying()) return;
  FTimerId = NextTimerId++;
  // Restarts at 1, not 0, because an FTimerId of 0 means that no timer is running.
  if (NextTimerId >= 0x7FFF0000) NextTimerId = 1;
  Timers[FTimerId] = this;
  SetTimer(U, FTimerId, FInterval, nullptr);
}
