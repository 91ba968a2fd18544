// The window framework of the uninstaller and the exit-code tool: one object
// bound to one native window, without a class library.
//
// A window object reaches its handler without a lookup per message: every
// bound window runs one window procedure that reads its object from
// GWLP_USERDATA; the binding is made right after CreateWindowExA, so the
// creation messages go to the class's own procedure. Objects are created
// with `new` and one of the Create functions and end either by Destroy (the
// owner frees them) or, when the system destroyed their window (with its
// parent, or closing), through the deferred-free list after the message in
// progress. No exception leaves a window procedure.
//
// Two revisions of the behaviour exist, chosen once per program through
// WndContext.Revision: 0 (the uninstaller's: a transparent window is filled
// with its own background, no hover tracking) and 1 (the later one:
// transparent windows show what lies behind them, windows track the pointer
// entering and leaving, painting is serialised by one lock).
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "fonts/DCTxtOut.h"
#include "fonts/FontUt.h"
#include "gfx/DcBmpUt_bitmap.h"
#include "gfx/Dcout.h"
#include "text/strings.h"
#include "uninstaller/wnd/KeybUt.h"

// Our method TWnd::DrawText must keep its name: the Windows macro would make it DrawTextA.
#ifdef DrawText
#undef DrawText
#endif

// ---- Private messages (numbers are fixed) ----

constexpr UINT WNDM_REFLECT = 1911;
constexpr UINT WNDM_CTLCOLOR = 1912;
constexpr UINT WNDM_COMMAND = 1913;
constexpr UINT WNDM_MEASUREITEM = 1914;
constexpr UINT WNDM_DRAWITEM = 1915;
constexpr UINT WNDM_SETCURSOR = 1916;
constexpr UINT WNDM_KEY = 1917;
constexpr UINT WNDM_ALIGN = 1918;
constexpr UINT WNDM_REALIGN = 1919;
constexpr UINT WNDM_UNITEBOUNDS = 1920;
constexpr UINT WNDM_BASELINE = 1921;
constexpr UINT WNDM_MODALDISABLE = 1922;
constexpr UINT WNDM_MODALENABLE = 1923;
constexpr UINT WNDM_ACTIVATE = 1924;
constexpr UINT WNDM_MODALRESULT = 1925;
constexpr UINT WNDM_FOCUSNEXT = 1926;
constexpr UINT WNDM_FOCUSPREV = 1927;
constexpr UINT WNDM_FOCUSCANDIDATE = 1928;
constexpr UINT WNDM_SETKEYS = 1929;
constexpr UINT WNDM_ACCELERATE = 1930;
constexpr UINT WNDM_MNEMONICSHIFT = 1931;
constexpr UINT WNDM_SETALIGN = 1932;
constexpr UINT WNDM_SETALIGNOFFSET = 1933;
constexpr UINT WNDM_PARENTFONT = 1934;
constexpr UINT WNDM_FOCUSGAINED = 1935;
constexpr UINT WNDM_MOUSEDOWN = 1936;
constexpr UINT WNDM_NOTIFY = 1937;
constexpr UINT WNDM_HSCROLL = 1938;
constexpr UINT WNDM_VSCROLL = 1939;
constexpr UINT WNDM_INVALIDATE = 1941;
constexpr UINT WNDM_CALLBACK = 1943;
constexpr UINT WNDM_CHILDDESTROYED = 1944;
constexpr UINT WNDM_FOCUSLEAVING = 1947;
constexpr UINT WNDM_FOCUSRELEASED = 1948;
constexpr UINT WNDM_NOOP = 1949;
constexpr UINT WNDM_ENABLE = 1950;

// ---- Alignment word ----

constexpr uint32_t alDockTop = 0x10000;
constexpr uint32_t alDockBottom = 0x20000;
constexpr uint32_t alDockLeft = 0x40000;
constexpr uint32_t alDockRight = 0x80000;
constexpr uint32_t alFill = 0x100000;
constexpr uint32_t alClip = 0x200000;
constexpr uint32_t alConsumeX = 0x400000;
constexpr uint32_t alConsumeY = 0x800000;
constexpr uint32_t alBaselineBottom = 0x1000000;
constexpr uint32_t alBaselineTop = 0x2000000;
constexpr uint32_t alDocks = 0xF0000;
constexpr uint32_t alPositioned = 0xC01313;
constexpr uint32_t alReference = 0x70000000;
constexpr uint32_t alRefClient = 0x40000000;
constexpr uint32_t alRefContent = 0x30000000;
constexpr uint32_t alRefInsideBorder = 0x20000000;
constexpr uint32_t alRefInsideBevels = 0x10000000;

constexpr uint32_t clNoColor = 0x1FFFFFFF;

class TWnd;

struct TWndMsg {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result;
};

// The record a WNDM_REFLECT points to.
struct ReflectEnvelope {
  UINT Code;
  WPARAM WParam;
  LPARAM LParam;
  HWND Target;
  HWND Source;
  uint8_t NotHandled;
  HWND SourceParent;
  HWND SourceTop;
  uint8_t SourceOwnKeysMatch;
};

// Layout record of WNDM_ALIGN and WNDM_BASELINE.
struct TAlignRecord {
  RECT Space;        // what the earlier children left
  RECT Client;       // the client rectangle
  RECT Content;      // inside bevels and border, minus the margins
  RECT InsideBorder; // inside bevels and border
  RECT InsideBevels; // inside the bevels only
  uint32_t PassMask;
  int32_t BaselinePos;
  uint32_t BaselineAlign;
  uint32_t BaselineFlags; // 1 no text window seen yet, 2 mixed alignments, 4 position set
  int32_t Descent;
};

// Record of WNDM_UNITEBOUNDS.
struct TBoundsRecord {
  RECT Rect;
  int32_t Count;
};

// Record of WNDM_SETALIGNOFFSET: the first child takes (0, 0), the others
// (X, Y), so only the gaps get the spacing.
struct TAlignOffsetRecord {
  uint8_t First;
  int32_t X, Y;
};

// Record of WNDM_FOCUSCANDIDATE.
struct TFocusSearch {
  uint8_t Take;
  uint8_t Backwards;
  HWND Current;
  HWND Result;
  int32_t Group;
};

struct TSizeLimits {
  int32_t MinWidth, MaxWidth, MinHeight, MaxHeight;
};

// One paint pass (or an inner-rectangle computation without a DC).
struct TPaintRecord {
  PAINTSTRUCT PS;
  RECT DrawRect;
};

struct TPaintBuffer {
  const RECT* Rect;
  HDC DC;       // the buffer's DC once begun
  HDC WindowDC; // where EndPaintBuffer copies to
  TMemBitmap Bitmap;
  HGDIOBJ OldFont;
};

// ---- Window lists ----

// Window handles (destroyed when removed) or, with wlObjects, window
// objects (freed when removed).
constexpr uint32_t wlObjects = 1;

class TWndList {
public:
  explicit TWndList(uint32_t Flags = 0) : Flags(Flags) {}
  ~TWndList() = default;
  TWndList(const TWndList&) = delete;
  TWndList& operator=(const TWndList&) = delete;

  uint32_t Flags;
  std::vector<uintptr_t> Items;

  void Init(uint32_t NewFlags);
  int32_t Count() const { return static_cast<int32_t>(Items.size()); }
  void Clear();
  int32_t Insert(int32_t Index, uintptr_t Item);
  void Delete(int32_t Index);
  void Remove(int32_t Index);
  bool IsValidIndex(int32_t Index) const;
  uintptr_t Item(int32_t Index) const;
  int32_t IndexOf(uintptr_t Item) const;
  void ClearSlot(uintptr_t Item);
  LRESULT SendRange(int32_t First, int32_t Last, UINT Msg, WPARAM WParam, LPARAM LParam);
};

// ---- Framework context ----

struct TWndContext {
  bool MainLoop = false;
  bool SkipTranslate = false;
  TKeySet Keys;
  int32_t Revision = 0;
  MSG Msg{};
  CRITICAL_SECTION PaintLock{};
  bool Ready = false;
};

extern TWndContext WndContext;
extern TWndList DeferredFreeList;
// The codes of the last failed class registration and window creation
// (cleared at the start of every creation).
extern DWORD WndRegisterError;
extern DWORD WndCreateError;
// Running control id of child windows.
extern int32_t WndNextControlId;
// Subclassed controls read right to left (nothing sets it).
extern bool WndRightToLeft;

// Revision: 0 the uninstaller's behaviour, 1 the later one.
void InitWndut(int32_t Revision);
void DoneWndut();
// Frees the objects whose windows the system destroyed, the last first.
void FreeDeferredObjects();

// ---- Helpers ----

TWnd* GetWindowObject(HWND Window);
bool IsShownChain(HWND Window);

// ---- Message loops ----

// Runs until WM_QUIT, then destroys the main window and frees the deferred
// objects; returns the WM_QUIT code.
int32_t RunMessageLoop(HWND MainWindow);
// Dispatches while Flag is true. A WM_QUIT ends it and is posted again, so
// the loops outside end too; so does an error of GetMessageA.
void PumpMessagesWhile(const uint8_t& Flag);
void TranslateUnlessSkipped(const MSG& Msg);
bool HasPendingMessage();
void ProcessPendingMessages();

// ---- The root class ----

class TWnd {
public:
  TWnd();
  virtual ~TWnd();
  TWnd(const TWnd&) = delete;
  TWnd& operator=(const TWnd&) = delete;

  // Construction: makes the native window (the object stays without one
  // when that fails: Handle 0, and every window operation does nothing).
  void Create(const Str& Caption, HWND Parent);
  void CreateEx(const Str& Caption, HWND Parent, uint32_t NewStyle, uint32_t NewExStyle);
  // Destroys the window (unless the system did) and frees the object.
  void Destroy();
  void Close();
  void CloseWithResult(int32_t Result);

  // ---- Fields ----
  WNDPROC OldWndProc = DefWindowProcA;
  HWND ParentHandle = nullptr;
  HWND TopHandle = nullptr;
  TWnd* Frame = nullptr;
  TWnd* Framed = nullptr;
  HDC CanvasDC = nullptr;
  int32_t CanvasSave = 0;
  int32_t CanvasCount = 0;
  int32_t Kind = 0;
  TWndContext* Context = &WndContext;
  HBRUSH BackgroundBrush = nullptr;
  int32_t LayoutDirection = 0;
  int32_t ControlId = 0;
  int32_t NavGroup = 0;
  bool Active = false;
  bool Detached = false;
  bool Destroying = false;
  bool Enabled = false;
  bool Focused = false;
  bool HasMenu = false;
  bool AutoSize = false;
  int32_t UpdateLock = 0;
  int32_t PendingAutoSize = 0;
  int32_t LayoutDepth = 0;
  bool IgnorePosChanges = false;
  bool NoHoverTracking = false;
  bool OwnKeysMatch = false;
  bool TabStop = false;
  bool MouseInside = false; // the older revision's "Captured"
  bool CollapseWhenHidden = false;
  bool QuitOnDestroy = false;
  bool NoQuitOnDestroy = false;
  bool NoErase = false;
  Str ClassName;
  RECT ClientRect{};
  RECT ContentRect{};
  RECT Margins{};
  int32_t BorderWidth = 0;
  uint32_t BorderEdges = 15;
  uint32_t BorderColor = 0;
  // Bevel layers, at most 16.
  static constexpr int32_t MaxBevels = 16;
  int32_t BevelCount = 0;
  TFrame3DLayer Bevels[MaxBevels]{};
  int32_t BevelMode = -1;
  uint32_t BevelPlacement = alFill;
  TTxt_Font* Font = nullptr;
  TEXTMETRICA TextMetrics{};
  int32_t MinWidth = 0, MaxWidth = 0, MinHeight = 0, MaxHeight = 0;
  bool DialogKeys = false;
  bool Visible = false;
  bool Transparent = false;
  bool Created = false;
  uint32_t Align = 0;
  int32_t AlignOffsetX = 0, AlignOffsetY = 0;
  int32_t TextDescent = 0;
  int32_t ActualHeight = 0, WantedHeight = 0;
  LRESULT HitTestResult = 0;
  uint32_t ResizeAnchor = 0;
  int32_t ActualWidth = 0, WantedWidth = 0;
  int32_t ModalResult = 0;
  RECT WindowRect{};
  RECT Bounds{};
  TKeyTable CommandKeys;
  TKeyTable OwnKeys;
  bool ErasePending = false;
  uint32_t ExStyle = 0, Style = 0;
  HWND Handle = nullptr;
  Str Caption;
  void* UserData = nullptr; // a ResizeMemBlock block, freed with the window
  TTextFill Background;
  uint32_t DefaultBackground = 0;
  TTextParams TextParams;
  int32_t MessageNesting = 0;

  // ---- Events ----
  std::function<bool(TWnd&, WPARAM, LPARAM)> OnChar;
  std::function<bool(TWnd&, const intptr_t*)> OnDialogKey;
  std::function<bool(TWnd&, WPARAM)> OnAccelerate;
  std::function<bool(TWnd&, WPARAM, LPARAM)> OnKeyDown;
  std::function<bool(TWnd&, WPARAM, LPARAM)> OnKeyUp;
  std::function<bool(TWnd&, int32_t, int32_t)> OnSetCursor;
  std::function<void(TWnd&, bool)> OnShow;
  std::function<void(TWnd&, WPARAM)> OnActivate;
  std::function<void(TWnd&)> OnCreate;
  std::function<void(TWnd&)> OnDestroy;
  std::function<LRESULT(TWnd&, int32_t, int32_t, LRESULT)> OnHitTest;
  std::function<void(TWnd&, HWND)> OnKillFocus;
  std::function<void(TWnd&, const Str&)> OnTextChanged;
  std::function<void(TWnd&, Str&)> OnTextFilter;
  std::function<void(TWnd&, int32_t, int32_t, WPARAM, int32_t)> OnMouseDown;
  std::function<void(TWnd&, int32_t, int32_t, WPARAM, int32_t)> OnDoubleClick;
  std::function<void(TWnd&, int32_t, int32_t, WPARAM)> OnMouseMove;
  std::function<void(TWnd&)> OnMouseEnter;
  std::function<void(TWnd&)> OnMouseLeave;
  std::function<void(TWnd&)> OnMove;
  std::function<void(TWnd&, HDC, const RECT&, const RECT&)> OnPaint;
  std::function<void(TWnd&, HDC, const RECT&, const RECT&)> OnEraseBackground;
  std::function<void(TWnd&)> OnPalette;
  std::function<void(TWnd&, HWND)> OnSetFocus;
  std::function<void(TWnd&)> OnSize;
  std::function<LRESULT(TWnd&, WPARAM, LPARAM, bool&)> OnCallback;
  std::function<void(TWnd&, void*)> OnReleaseUserData;
  std::function<bool(TWnd&, RECT&, TAlignRecord&)> OnAlign;
  std::function<bool(TWnd&)> OnResize;

  // ---- Window state ----
  void Show(bool Visible);
  void Enable(bool Enabled);
  void SetFocus();
  void SetParentHandle(HWND Parent);
  void SetTimer(uint32_t Interval);
  void KillTimer();
  void SetAutoSize(bool On);
  void SetCollapseWhenHidden(bool On);
  void SetTransparent(bool On);

  // ---- Messaging ----
  LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
  LRESULT SendToParent(UINT Msg, WPARAM WParam, LPARAM LParam);
  LRESULT SendToTop(UINT Msg, WPARAM WParam, LPARAM LParam);
  void SendToChildren(UINT Msg, WPARAM WParam, LPARAM LParam);
  // The staged window procedure; the message's Result is the answer.
  void WindowProc(TWndMsg& Msg);

  // ---- Layout ----
  void SetAlign(uint32_t Word);
  void SetAlignOffset(int32_t X, int32_t Y);
  void SetLayoutDirection(int32_t Direction);
  void SetSizeLimits(int32_t NewMinWidth, int32_t NewMaxWidth, int32_t NewMinHeight,
                     int32_t NewMaxHeight);
  void SetMargins(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
  void SetMarginsRect(const RECT& Rect);
  void SetMarginsKeepContent(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
  void SetBounds(const RECT& Rect);
  void SetSize(int32_t Width, int32_t Height);
  void SetWidth(int32_t Width);
  void SetHeight(int32_t Height);
  void SetClientSize(int32_t Width, int32_t Height);
  TWnd* AddFrame(uint32_t FrameStyle, uint32_t FrameExStyle);
  TWnd* AddFrameMargins(uint32_t FrameStyle, uint32_t FrameExStyle, const RECT& FrameMargins);
  TWnd* AddFrameWithMargins(uint32_t FrameStyle, uint32_t FrameExStyle, int32_t Left, int32_t Top,
                            int32_t Right, int32_t Bottom);
  TWnd* AddFrameKeepContent(uint32_t FrameStyle, uint32_t FrameExStyle, int32_t Left, int32_t Top,
                            int32_t Right, int32_t Bottom);
  TWnd* Outermost();
  TWnd* OwnFrame();
  TWnd* Innermost();
  void UniteChildBounds(TBoundsRecord& Record);
  void RequestAutoSize();
  // Decorations around a window and its frames: flag 2 the non-client
  // edges, 8 bevels and border, 4 start at the frame.
  void DecorationSum(uint32_t Flags, RECT& Sum);
  // Grows Rect by DecorationSum (flag 1: shrinks it).
  void ToOuter(RECT& Rect, uint32_t Flags);
  void UpdateClientArea();

  // ---- Keys and focus ----
  void UpdateKeys(const intptr_t Pair[2], const uint32_t* Keys, uint32_t Flags);
  void SetTabStop(bool On);
  void SetNavGroup(int32_t Group);
  void RegisterKeys(uint32_t Flags, const uint32_t* Keys);
  void RegisterMnemonic(const Str& Text);
  void RegisterMnemonicFlags(uint32_t Flags, const Str& Text);
  void RemoveMnemonic();
  void AddShortcut(const uint32_t* Keys);
  // Offers the pressed keys to the command keys; NotConsumed false when an
  // entry took them.
  void MatchCommandKeys(bool& NotConsumed);

  // ---- Painting ----
  void Invalidate();
  void Repaint();
  void Redraw(bool UpdateNow, uint32_t Flags);
  void RedrawAll(bool UpdateNow);
  void RedrawNow(bool UpdateNow);
  bool GetCanvasDC();
  void SetFont(HFONT Font);
  void SetBackgroundColor(uint32_t Colour);
  HBRUSH GetBackgroundBrush();
  void DrawText(const Str& Text, const RECT& Rect, TTextOutInfo* Layout);
  void MeasureText(const RECT& Rect, RECT& Result);
  // Parts: 1 the bevels, 2 the border.
  void InnerRect(const RECT& Rect, uint32_t Parts, RECT& Result);
  void FrameMargins(RECT& Thickness);
  // At most MaxBevels layers; a longer list is refused (false).
  bool SetBevels(const TFrame3DLayer* Items, int32_t Count);
  void SetBevelPlacement(uint32_t Flags);
  void SetTextFormat(uint32_t Format);
  void SetBorderWidth(int32_t Width);
  void SetBorderEdges(uint32_t Edges);
  void SetBorderColor(uint32_t Colour);
  // Paints into DC, over Rect (client coordinates), what the nearest
  // opaque ancestor and the windows under this one show there.
  void PaintBackgroundBehind(HDC DC, const RECT& Rect);
  // Runs bevels, border, erase and content on a paint record.
  void PaintPipeline(TPaintRecord& Record);

  // ---- Virtual operations ----
  virtual void PrepareAlign(RECT& Rect, TAlignRecord& Record);
  virtual bool Command(int32_t NotifyCode, int32_t Id, HWND Control);
  virtual void AutoSizeContent();
  virtual void GetText(Str& Text);
  virtual bool EraseBackground(HDC DC);
  virtual bool Resized();
  virtual void MouseMove(int32_t X, int32_t Y);
  virtual void DrawContent(TPaintRecord& Record);
  virtual void Moved();
  virtual void Timer();
  virtual bool IsTransparent();
  virtual bool Paint();
  virtual void BeforeBackgroundPaint(HDC DC);
  virtual void FitToContent(RECT& Rect, TAlignRecord& Record);
  virtual bool NeedsFit(uint32_t AlignFlags);
  virtual void GetSizeLimits(TSizeLimits& Limits);
  virtual bool UsesDefaultPaint();
  virtual void QueryNewPalette();
  virtual bool ConstrainBounds(RECT& Rect);
  virtual void AlignChildren();
  virtual void RequestParentAlign();
  virtual void SetText(const Str& Text);
  virtual void BeginPaintBuffer(TPaintBuffer& Buffer);
  virtual void EndPaintBuffer(TPaintBuffer& Buffer);
  virtual void PaintIntoBuffer(TPaintBuffer& Buffer);
  virtual void VisibilityChanged();
  virtual LRESULT HandleMessage(TWndMsg& Msg, bool& Default);
  virtual void AfterDefaultHandler(TWndMsg& Msg);
  virtual void ClientAreaChanged();
  virtual void ReleaseCanvasDC();

  // ---- Dynamic operations ----
  virtual void AutoSizeChanged();
  virtual void NotifyMouseDown();
  virtual void DisplayChanged();
  virtual void EnabledChanged();
  virtual void Activate(WPARAM WParam, LPARAM LParam);
  virtual bool CanClose();
  virtual void ChildDestroyed(TWnd* Child, bool& Default);
  virtual void ColorChanged();
  virtual void AfterCreate();
  virtual void BeforeDestroy();
  virtual void FontChanged();
  virtual bool Accelerate(WPARAM WParam);
  virtual void SetRedraw(bool On);
  // Nonzero: not consumed.
  virtual intptr_t DialogKey(const intptr_t* Entry);
  virtual void ParentChanged(HWND OldParent);
  virtual bool FillWindowClass(WNDCLASSA& Class);
  virtual void SetClassName();
  virtual void AdjustWindowProc(WNDPROC& Proc);
  virtual void GetControlId(int32_t& Id);
  virtual void AdjustStyle();
  virtual bool InitiallyVisible();
  virtual void MouseEnter();
  virtual void MouseLeave();

  // Where the window is placed in its parent's layout pass.
  void PlaceInSpace(RECT& Rect, TAlignRecord& Record);
  void ReleasePaintBuffer(TPaintBuffer& Buffer);

protected:
  void CreateWindowObject(const Str& Caption, HWND Parent);
  void FrameworkMessage(TWndMsg& Msg, bool& Default);
  bool ReflectToControl(TWndMsg& Msg, bool& Default);
  void Detach();
  void AlignInPass(TAlignRecord& Record);
  void BaselinePrePass(TAlignRecord& Record);
  void PositionChanged(const WINDOWPOS& Pos);
  void FocusLeaves();
  void FocusCandidate(TFocusSearch& Search);
  void OnFontObjectChanged();
  void UpdateHover(int32_t X, int32_t Y);
  void CapturedElsewhere(HWND Other);
  void DropHoverCapture();
  void PaintNow();
  void InvalidateUncovered(const RECT& OldRect);
  bool HoverCapture = false;   // the capture that hover tracking took
  bool ReleasingHover = false; // hover tracking is releasing its own capture
  bool InAutoSize = false;
};

// Bounds of a window (outermost frame first when asked through TWnd).
void SetBoundsRect(TWnd* Window, const RECT& Rect);
void SetSizeFromRect(TWnd* Window, const RECT& Rect, uint32_t Flags);

// ---- Children and containers ----

class TWnd_Child : public TWnd {
public:
  void AdjustStyle() override;
  void GetControlId(int32_t& Id) override;
};

class TWnd_Shell : public TWnd_Child {
public:
  void PrepareAlign(RECT& Rect, TAlignRecord& Record) override;
  bool NeedsFit(uint32_t AlignFlags) override;
  void GetSizeLimits(TSizeLimits& Limits) override;
  void FitToContent(RECT& Rect, TAlignRecord& Record) override;
  bool Resized() override;
};

class TWnd_ChildGroup : public TWnd_Child {
public:
  int32_t AddLock = 0;
  void AddChild(TWnd* Child);
  virtual void ConstrainSize(int32_t& Width, int32_t& Height);
  virtual void ChildAdded(TWnd* Child);
  bool NeedsFit(uint32_t AlignFlags) override;
  void FitToContent(RECT& Rect, TAlignRecord& Record) override;
  void AutoSizeContent() override;
  void AlignChildren() override;
  // Resizes the group around its children.
  void FitToChildren();
};

class TWnd_ChildGroup_Align : public TWnd_ChildGroup {
public:
  uint32_t ChildAlign = 0x80040000;
  int32_t Spacing = 0;
  int32_t MinItemSize = 0;
  void SetSpacing(int32_t Value);
  void SetChildAlign(uint32_t Word);
  void ApplySpacing();
  void ChildAdded(TWnd* Child) override;
  void ConstrainSize(int32_t& Width, int32_t& Height) override;
};

class TWnd_ChildPages : public TWnd_Child {
public:
  TWndList Pages{wlObjects};
  int32_t ActivePage = -1;
  TWnd_Child* AddPage(const Str& Caption, int32_t Index);
  void AddPages(int32_t Count);
  bool IsValidPage(int32_t Index) const;
  TWnd_Child* GetPage(int32_t Index) const;
  void SetActivePage(int32_t Index);
  void ShowActivePage();
  void AfterCreate() override;
  void BeforeDestroy() override;
};

// ---- Text windows and controls ----

class TWnd_Txt : public TWnd_Child {
public:
  Str Text;
  bool TextChanged = false;
  void GetText(Str& Result) override;
  void SetText(const Str& NewText) override;
};

class TWnd_Label : public TWnd_Txt {
public:
  void DrawContent(TPaintRecord& Record) override;
};

class TWnd_Image;

class TWnd_Label_AutoSize : public TWnd_Label {
public:
  TWnd_Image* OwnerImage = nullptr;
  std::function<void(TWnd&, const Str&)> OnAutoSized;
  void AfterCreate() override;
  bool FittingActive() const;
  void PrepareAlign(RECT& Rect, TAlignRecord& Record) override;
  bool NeedsFit(uint32_t AlignFlags) override;
  void FitToContent(RECT& Rect, TAlignRecord& Record) override;
  void GetSizeLimits(TSizeLimits& Limits) override;
  void AutoSizeContent() override;
  void FontChanged() override;
  void SetText(const Str& NewText) override;
};

class TWnd_Ctrl : public TWnd_Child {
public:
  LRESULT HandleMessage(TWndMsg& Msg, bool& Default) override;
};

class TWnd_Ctrl_Subclass : public TWnd_Ctrl {
public:
  // Plain routines called with their data first.
  std::function<void(void*, TWnd&, MEASUREITEMSTRUCT&)> MeasureProc;
  void* MeasureData = nullptr;
  std::function<void(void*, TWnd&, DRAWITEMSTRUCT&)> DrawProc;
  void* DrawData = nullptr;
  std::function<void(void*, TWnd&)> ClickProc;
  void* ClickData = nullptr;

  void AfterCreate() override;
  void AdjustStyle() override;
  bool FillWindowClass(WNDCLASSA& Class) override;
  bool UsesDefaultPaint() override;
  bool EraseBackground(HDC DC) override;
  LRESULT HandleMessage(TWndMsg& Msg, bool& Default) override;
  virtual void DrawItem(DRAWITEMSTRUCT& Item);
  virtual void MeasureItem(MEASUREITEMSTRUCT& Item);
  virtual void EraseControl(RECT& Rect);
  void CallClick();
};

class TWnd_Ctrl_Subclass_Shadow : public TWnd_Ctrl_Subclass {
public:
  int32_t ShadowCount = 0;
  uint32_t ShadowStyle = 0;
  TWndList ShadowList{0};
  void AfterCreate() override;
  void AddShadow(uint32_t TwinStyle);
  void AddShadowWithout(uint32_t StyleBits);
  LRESULT SendToAll(UINT Msg, WPARAM WParam, LPARAM LParam);
  LRESULT SendToShadow(int32_t Index, UINT Msg, WPARAM WParam, LPARAM LParam);
  void ChildDestroyed(TWnd* Child, bool& Default) override;
  void BeforeDestroy() override;
};

class TWnd_Button : public TWnd_Ctrl_Subclass {
public:
  int32_t ModalResult = 0;
  int32_t RepeatInterval = 0;
  void CreateRadio(const Str& Caption, HWND Parent);
  virtual bool Click();
  void PushButton();
  LRESULT GetState();
  bool IsChecked();
  void SetChecked(bool On);

  void SetClassName() override;
  void AdjustStyle() override;
  void AfterCreate() override;
  void SetText(const Str& Text) override;
  void BeforeDestroy() override;
  LRESULT HandleMessage(TWndMsg& Msg, bool& Default) override;
  void Timer() override;
  intptr_t DialogKey(const intptr_t* Entry) override;
  bool Accelerate(WPARAM WParam) override;
};

class TWnd_ListBox : public TWnd_Ctrl_Subclass_Shadow {
public:
  std::function<int32_t(TWnd&, int32_t, RECT&, HDC)> OnMeasureItem;
  std::function<bool(TWnd&, int32_t, int32_t, int32_t)> OnCanCheck;

  int32_t Count();
  int32_t TopIndex();
  int32_t CaretIndex();
  void SetCaretIndex(int32_t Index);
  bool ItemRect(int32_t Index, RECT& Rect);
  int32_t ItemHeight(int32_t Index);
  void SetItemHeight(int32_t Index, int32_t Height);
  int32_t ItemFromPoint(int32_t X, int32_t Y);
  void SetHorizontalExtent(int32_t Width);
  bool IsItemSelected(int32_t Index);
  void SelectItem(int32_t Index);
  void SetItemSelected(int32_t Index, bool On);
  int32_t AddItem(const Str& Text);
  void AddItems(const Str& Text, int32_t Count);
  void Clear();
  void GetItemText(int32_t Index, Str& Text);
  void ItemTextExtent(int32_t Index, SIZE& Size);
  int32_t MaxTextWidth();
  void MeasureItems(int32_t Width);
  int32_t TotalItemHeight();
  bool AllItemsFit();

  void SetClassName() override;
  void AdjustStyle() override;
  void AfterCreate() override;
  LRESULT HandleMessage(TWndMsg& Msg, bool& Default) override;
  bool NeedsFit(uint32_t AlignFlags) override;
  void FitToContent(RECT& Rect, TAlignRecord& Record) override;
  void AutoSizeContent() override;
  void DrawContent(TPaintRecord& Record) override;
  void EraseControl(RECT& Rect) override;

private:
  bool IsMultiSelect() const;
  void PassAsScroll(TWndMsg& Msg, bool& Default);
};

class TWnd_Edit : public TWnd_Ctrl_Subclass {
public:
  void SetClassName() override;
  void AdjustStyle() override;
  void AfterCreate() override;
  void SetMargins(int32_t Left, int32_t Right);
  LRESULT HandleMessage(TWndMsg& Msg, bool& Default) override;
};

// ---- Progress bars and images ----

class TWnd_Progress_M : public TWnd_Child {
public:
  int32_t Min = 0;
  int32_t Max = 100;
  int32_t Position = 0;
  int32_t Range = 100;
  uint32_t BarColor = 0x800000;
  std::function<void(TWnd&, HDC, const RECT&, const RECT&)> OnDrawBar;

  void SetRange(int32_t NewMin, int32_t NewMax);
  void SetPosition(int32_t NewPosition);
  void StepBy(int32_t N);
  void BarRect(RECT& Bar);
  void AfterCreate() override;
  void DrawContent(TPaintRecord& Record) override;
};

class TWnd_Progress_M_Label : public TWnd_Progress_M {
public:
  TWnd_Label_AutoSize* Label = nullptr;
  void AfterCreate() override;
  void SetText(const Str& Text) override;
};

class TWnd_Image : public TWnd_Child {
public:
  bool HasPicture = false;
  bool SizeDirty = false;
  int32_t PictureWidth = 0, PictureHeight = 0;
  int32_t FixedWidth = 0, FixedHeight = 0;
  int32_t DisplayWidth = 0, DisplayHeight = 0;
  int32_t DisplayOffsetX = 0, DisplayOffsetY = 0;
  uint32_t DisplayAlign = 514;
  uint32_t ModeWord = 514;
  uint32_t FitFlags = 0;
  uint32_t ImageAlign = 514; // the low word of the mode word
  int32_t OffsetX = 0, OffsetY = 0;
  int32_t FrameStep = 0;
  int32_t ScaleMode = 0;
  RECT PictureRect{};
  double ZoomX = 0, ZoomY = 0;
  std::function<void(TWnd&)> OnImageChanged;

  void SetScaling(int32_t X, int32_t Y, int32_t Percent, uint32_t Mode);
  void ComputeDisplaySize();
  virtual void DrawImage(HDC DC);
  virtual void DrawAroundImage(TPaintRecord& Record);
  virtual void BeforeDrawImage(HDC DC);
  virtual void ImageChanged();
  virtual void PlacePicture();
  virtual void DisplaySizeChanged();
  virtual void PictureLoaded();
  virtual void ReadPictureSize();
  virtual void ReleasePicture();

  void AfterCreate() override;
  void BeforeDestroy() override;
  void Moved() override;
  void AutoSizeContent() override;
  void DrawContent(TPaintRecord& Record) override;
};

class TWnd_ImageIcon : public TWnd_Image {
public:
  HICON Icon = nullptr;
  bool IsIcon = true;
  void SetIcon(HICON Handle, UINT ImageType);
  void LoadSystemIcon(LPCSTR Id);
  void ReadPictureSize() override;
  void DrawImage(HDC DC) override;
  void Timer() override;
  void ReleasePicture() override;
};

HANDLE LoadIconOrCursor(HINSTANCE Instance, LPCSTR Name, int32_t Kind);

// ---- Top-level windows ----

struct TModalLoop {
  uint8_t Running;
  int32_t Result;
};

class TWnd_Main : public TWnd_Ctrl {
public:
  bool Modal = false;
  bool EnabledBeforeDisable = false;
  TModalLoop* ModalLoop = nullptr;
  HWND PrevActive = nullptr;
  HWND FocusMemory = nullptr;
  bool NoModalDisable = false;
  bool HideOnClose = false;
  int32_t DisableLevel = 0;
  std::function<bool(TWnd&, int32_t)> OnCloseQuery;
  std::function<void(TWnd&, int32_t)> OnAccelerator;
  std::function<void(TWnd&, int32_t)> OnMenuCommand;

  // A hidden popup with caption and system menu, owned by Owner.
  void Create(const Str& Caption, HWND Owner);
  // 0 at once when the window runs a modal loop already.
  int32_t ShowModal(bool BringToFront);
  void EndModal();
  void CenterOnScreen();
  void PlaceOnScreen(int32_t DX, int32_t DY, uint16_t Mode);
  void SetIcon(HICON Icon, bool Big);
  void RestoreFocus();
  // Focus to the next (or previous) candidate after Current: Tab stops for
  // group 0, else the windows of that navigation group.
  void MoveFocus(HWND Current, int32_t Group, bool Backwards);

  virtual bool MenuCommand(int32_t Id);
  virtual bool AcceleratorCommand(int32_t Id);
  virtual int32_t MnemonicShift();

  void SetClassName() override;
  bool FillWindowClass(WNDCLASSA& Class) override;
  void AdjustStyle() override;
  void GetControlId(int32_t& Id) override;
  bool InitiallyVisible() override;
  bool CanClose() override;
  void NotifyMouseDown() override;
  intptr_t DialogKey(const intptr_t* Entry) override;
  bool Command(int32_t NotifyCode, int32_t Id, HWND Control) override;
  LRESULT HandleMessage(TWndMsg& Msg, bool& Default) override;
  void BeforeDestroy() override;

private:
  void BeginModal();
};

// Fixed sizes of the text dialog, scaled by the system font once at start.
extern int32_t DlgButtonWidth, DlgButtonRowHeight, DlgMinHeight, DlgExtraMinWidth;

class TWnd_TxtDialogBox : public TWnd_Main {
public:
  TWnd_Child* Panel = nullptr;
  TWnd_Label_AutoSize* TextLabel = nullptr;
  TWnd_ChildGroup_Align* ButtonRow = nullptr;
  int32_t TextGap = 40;
  int32_t ExtraHeight = 0, ExtraWidthLeft = 0, ExtraWidthRight = 0;

  void SetTexts(const Str& NewCaption, const Str& Text);
  TWnd_Button* AddButton(const Str& ButtonCaption, int32_t Result);
  struct TButtonDef {
    Str Caption;
    int32_t Result;
  };
  // One button per pair; the one at FocusIndex gets the focus and is
  // returned (null when no index matched).
  TWnd_Button* AddButtons(const std::vector<TButtonDef>& Buttons, int32_t FocusIndex);
  void SetTextMargins(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);

  void AfterCreate() override;
  void AdjustStyle() override;
  void AutoSizeContent() override;
  void AutoSizeChanged() override;
};

class TWnd_MessageBox : public TWnd_TxtDialogBox {
public:
  TWnd_Image* Image = nullptr;
  int32_t TextIndent = 0;
  void AfterCreate() override;
  virtual void CreateImage();
  void ImageUpdated();
  int32_t MnemonicShift() override;
};

class TWnd_MessageBox_Icon : public TWnd_MessageBox {
public:
  void CreateImage() override;
};

// Builds a message box with a system icon, runs it modally and returns the
// result of the button (or key) that closed it.
int32_t ShowMessageBox(HWND Owner, const Str& Caption, const Str& Text,
                       const std::vector<TWnd_TxtDialogBox::TButtonDef>& Buttons, LPCSTR IconId,
                       int32_t FocusIndex);
