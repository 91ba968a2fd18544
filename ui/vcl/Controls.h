// Controls: every control is a window. State lives in fields; a control has
// a window while its top-level ancestor has one (made lazily, on the
// user-interface thread only). Our own window class and the subclassed
// system classes reach the object's virtual WndProc without a lookup.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/vcl/Classes.h"
#include "ui/vcl/Graphics.h"
#include "ui/vcl/LayoutCore.h"

// ---- Internal messages ----
// Both ranges lie in WM_APP, away from the builder's own posted messages.
constexpr UINT CM_BASE = WM_APP + 0x3000;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 1;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 2;
constexpr UINT CM_FONTCHANGED = CM_BASE + 3;
constexpr UINT CM_COLORCHANGED = CM_BASE + 4;
constexpr UINT CM_MOUSEENTER = CM_BASE + 5;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 6;
constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 7; // WParam: key; Result 1: the control wants it
constexpr UINT CM_TEXTCHANGED = CM_BASE + 8;
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 9;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 10;
constexpr UINT CM_RELEASE = CM_BASE + 11;    // to the utility window: deferred deletes
constexpr UINT CM_HINTTIMER = CM_BASE + 12;  // internal
constexpr UINT CM_DIALOGCHAR = CM_BASE + 13; // WParam: character of an Alt mnemonic; Result 1: done
constexpr UINT CM_DIALOGKEY = CM_BASE + 14;  // WParam: Enter or Esc; Result 1: a button took it
// Reflected notifications: a parent passes these to the child they concern.
constexpr UINT CN_BASE = WM_APP + 0x3400;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;
constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
constexpr UINT CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM;
constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;
constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;
constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;

struct TMessage {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result;
};

// ---- Input types ----
enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
using TShiftState = uint32_t;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32,
                      ssDouble = 64;
// Modifier and button state of the calling thread (GetKeyState).
TShiftState KeyboardShiftState();
TShiftState MouseShiftState(WPARAM KeyFlags);

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift,
                                       int32_t X, int32_t Y)>;
using TMouseMoveEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

class TControl;
using TCursor = int16_t;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4,
                  crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10,
                  crHourGlass = -11, crNo = -18, crHSplit = -14, crVSplit = -15, crAppStart = -19,
                  crHelp = -20, crHandPoint = -21, crSizeAll = -22;
// The cursors of an internal drag: one item, several items, no drop here.
constexpr TCursor crDrag = -12, crNoDrop = -13, crMultiDrag = -16;
HCURSOR CursorHandle(TCursor Cursor);

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
// True when Caption marks Key with "&" (letters in either case).
bool IsAccel(char Key, const Str& Caption);

enum TBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

class TWinControl;
class TPopupMenu;
class TForm;

// Files and folders dropped from the shell onto a control. The names are
// read wide at their full length and converted to the ANSI code page; a
// name with characters that code page cannot hold is marked Lossy (its
// text then names no real file). The drop handle is released when the
// object goes.
class TDropFiles {
public:
  explicit TDropFiles(HDROP Handle);
  ~TDropFiles();
  TDropFiles(const TDropFiles&) = delete;
  TDropFiles& operator=(const TDropFiles&) = delete;
  // The drop point in the client coordinates of the receiving window.
  POINT Point() const { return FPoint; }
  int32_t Count() const { return static_cast<int32_t>(FNames.size()); }
  const Str& Names(int32_t Index) const { return FNames[static_cast<size_t>(Index)]; }
  bool Lossy(int32_t Index) const { return FLossy[static_cast<size_t>(Index)]; }
  HDROP Handle() const { return FHandle; }

private:
  HDROP FHandle;
  POINT FPoint{};
  std::vector<Str> FNames;
  std::vector<bool> FLossy;
};
using TDropFilesEvent = std::function<void(TObject* Sender, TDropFiles& Drop)>;

// What CreateWindowEx is given.
struct TCreateParams {
  const char* ClassName = nullptr; // null: our own class
  DWORD Style = 0;
  DWORD ExStyle = 0;
  HWND WndParent = nullptr;
};

// ---- Internal drag and drop ----
enum TDragMode : uint8_t { dmManual, dmAutomatic };
// The drag in progress: the control it started from, whether it carries
// several items (the source's OnStartDrag says so) and the cursor shown
// while a target accepts it.
class TDragObject : public TObject {
public:
  TControl* Control = nullptr;
  bool Multiple = false;
  TCursor DragCursor = crDrag;
};
using TStartDragEvent = std::function<void(TObject* Sender, TDragObject& Drag)>;
// Source: the control the drag started from.
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int32_t X, int32_t Y, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int32_t X, int32_t Y)>;
// Target: the control the items were dropped on, null when the drag was
// cancelled or refused.
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int32_t X, int32_t Y)>;
// The drag in progress (started past the threshold), or null.
TDragObject* CurrentDrag();
// The cursor the drag shows now (crNoDrop where nothing accepts it).
TCursor CurrentDragCursor();

class TControl : public TComponent {
public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // ---- Tree ----
  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);

  // ---- Window ----
  // The window, made now when the top-level ancestor has one or is a form
  // being shown; never made off the user-interface thread (null there). A
  // control drawn by its parent has none (null).
  HWND Handle();
  HWND WindowHandle() const { return FHandle; } // no creation
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded() { Handle(); }
  // Destroys and remakes the window; text, items and selection stay.
  void RecreateWnd();
  LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
  virtual void WndProc(TMessage& Message);
  // Counts windows made for this control (tests of recreation).
  int32_t HandleCreations() const { return FHandleCreations; }
  // Drawn by its parent in the parent's window, which also hands it the
  // mouse: a control that needs no window of its own (a tool button).
  bool Windowless() const { return FWindowless; }

  // ---- Bounds (parent client coordinates; screen for top-level) ----
  int32_t Left() const { return FLeft; }
  int32_t Top() const { return FTop; }
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  void SetLeft(int32_t V) { SetBounds(V, FTop, FWidth, FHeight); }
  void SetTop(int32_t V) { SetBounds(FLeft, V, FWidth, FHeight); }
  void SetWidth(int32_t V) { SetBounds(FLeft, FTop, V, FHeight); }
  void SetHeight(int32_t V) { SetBounds(FLeft, FTop, FWidth, V); }
  virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  RECT BoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
  void SetBoundsRect(const RECT& R) {
    SetBounds(R.left, R.top, R.right - R.left, R.bottom - R.top);
  }
  virtual RECT ClientRect();
  int32_t ClientWidth() { return ClientRect().right; }
  int32_t ClientHeight() { return ClientRect().bottom; }
  virtual void SetClientSize(int32_t AWidth, int32_t AHeight);
  void SetClientWidth(int32_t V) { SetClientSize(V, ClientHeight()); }
  void SetClientHeight(int32_t V) { SetClientSize(ClientWidth(), V); }
  POINT ClientToScreen(POINT P);
  POINT ScreenToClient(POINT P);

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);

  // ---- State ----
  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible and every parent visible (a form: shown).
  bool Showing() const;
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);
  virtual Str Caption() const { return FCaption; }
  virtual void SetCaption(const Str& Value);
  Str Text() const { return Caption(); }
  void SetText(const Str& Value) { SetCaption(Value); }
  TFont& Font() { return FFont; }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  TPopupMenu* PopupMenu() const { return FPopupMenu.Get(); }
  void SetPopupMenu(TPopupMenu* Menu);
  TCanvas& Canvas() { return FCanvas; }

  // The window's shape: the union of these rectangles in window
  // coordinates; an empty list gives the whole window. Kept in the field,
  // so a remade window gets it again.
  void SetRegionRects(const std::vector<RECT>& Rects);
  const std::vector<RECT>& RegionRects() const { return FRegion; }

  void Invalidate();
  void Repaint();
  void Update();
  void BringToFront();
  void SendToBack();
  virtual void Click();
  bool Focused() const;
  virtual bool CanFocus() const;
  void SetFocus();

  // Per-place hints (tool bars, trees and panels override).
  virtual Str GetHintAt(int32_t X, int32_t Y);
  // Nearest ShowHint setting up the parents.
  bool EffectiveShowHint() const;

  TCursor Cursor = crDefault;
  Str Hint;
  bool ShowHint = false;
  bool ParentShowHint = true;
  int32_t HelpContext = 0;
  bool TabStop = false;
  bool Ctl3D = true;
  bool ParentCtl3D = true;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnResize;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

  // ---- Internal drag and drop ----
  // dmAutomatic: a left press may start a drag (each control says where).
  TDragMode DragMode = dmManual;
  // Starts a drag from this control: at once, or once the mouse, held
  // down, moves past Threshold pixels (negative: the system's drag
  // distance). The mouse is captured until the drag ends; Esc or a lost
  // capture cancels it.
  void BeginDrag(bool Immediate, int32_t Threshold = -1);
  // A drag from this control is waiting for the threshold or running.
  bool Dragging() const;
  // Ends this control's drag: dropped where the mouse is, or cancelled.
  void EndDrag(bool Drop);
  TStartDragEvent OnStartDrag;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;
  // As a target (client coordinates): whether the drag may drop here, the
  // drop, and the mouse leaving. The base calls OnDragOver / OnDragDrop.
  virtual void DragOverTarget(TObject* Source, int32_t X, int32_t Y, bool& Accept);
  virtual void DragDropTarget(TObject* Source, int32_t X, int32_t Y);
  virtual void DragLeaveTarget() {}
  // As a source: the drag passed the threshold (before OnStartDrag), and
  // it ended without the press reaching the control (Dropped: on a
  // target; otherwise cancelled or the button came up before the drag).
  virtual void DragStarting(TDragObject&) {}
  virtual void DragFinished(bool) {}

  // The object of a window of this library (own class or subclassed), or
  // null for any other window.
  static TControl* FromHandle(HWND Window);

protected:
  // Fill class, style and extended style; the base gives a child window.
  virtual void CreateParams(TCreateParams& Params);
  // Push the fields into the new window.
  virtual void CreateWnd();
  // Read back into the fields what the window holds before it goes.
  virtual void SaveWindowState() {}
  // The text the next window is made with; the live window is left alone
  // (a window about to go needs no copy of its own text).
  void KeepCaption(const Str& Value) { FCaption = Value; }
  void CreateHandle();
  void DestroyHandle();
  virtual void CreateChildHandles() {}
  // Default handling of a message: DefWindowProc or the system class.
  void DefaultHandler(TMessage& Message);
  virtual void Paint() {}
  // Background erase; the base fills with Color. True: erased.
  virtual bool EraseBackground(HDC DC);
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
  virtual void KeyDown(WORD& Key, TShiftState Shift);
  virtual void KeyUp(WORD& Key, TShiftState Shift);
  virtual void KeyPress(char& Key);
  virtual void Resize();
  virtual void FontChanged();
  virtual void ColorChanged();
  virtual void VisibleChanging() {}
  // Controls drawn by our class get a click on a press and release inside.
  virtual bool ClicksOnMouseUp() const { return FOwnClass; }
  // Sets the fields from the window after a move or resize from outside.
  void UpdateBoundsFromWindow();
  HBRUSH ColorBrush();
  // The window that takes this control's mouse capture: its own, or for a
  // control drawn by its parent the nearest window up the parents.
  HWND MouseWindow();
  // Marks the control's place (or Rect, in the parent's coordinates) in
  // its parent's window for a repaint (a control drawn by its parent),
  // also while hidden.
  void InvalidateInParent() { InvalidateInParent(BoundsRect()); }
  void InvalidateInParent(const RECT& Rect);
  // The height the window is made with (a drop-down combo adds its list).
  virtual int32_t WindowHeight() const { return FHeight; }

  bool FOwnClass = true; // our window class (false: a subclassed system class)
  // OnDblClick comes from the control's own notification (a list box's
  // double click on an item), not from every second press.
  bool FDblClickByNotify = false;
  bool FIsForm = false;
  // Set by a control class drawn by its parent (see Windowless), before
  // the control gets a parent.
  bool FWindowless = false;
  bool FMouseInside = false;
  bool FPressed = false;

private:
  friend class TWinControl;
  friend class TApplication;
  friend LRESULT CALLBACK VclWindowProc(HWND, UINT, WPARAM, LPARAM);
  friend LRESULT CALLBACK VclSubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  LRESULT Dispatch(UINT Msg, WPARAM WParam, LPARAM LParam);
  void ParentFontChanged();
  void ParentColorChanged();
  void SetFontFromParent();

  TWinControl* FParent = nullptr;
  HWND FHandle = nullptr;
  int32_t FHandleCreations = 0;
  int32_t FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  TAlign FAlign = alNone;
  bool FVisible = true;
  bool FEnabled = true;
  bool FParentFont = true;
  bool FParentColor = false;
  bool FSettingParentFont = false;
  bool FInBoundsUpdate = false;
  Str FCaption;
  TFont FFont;
  TColor FColor = clBtnFace;
  HBRUSH FBrush = nullptr;
  TColor FBrushColor = 0;
  TWeak<TPopupMenu> FPopupMenu;
  TCanvas FCanvas;
  std::vector<RECT> FRegion;
  void ApplyRegion();
};

class TWinControl : public TControl {
public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  int32_t ControlCount() const { return static_cast<int32_t>(FControls.size()); }
  TControl* Controls(int32_t Index) const { return FControls[static_cast<size_t>(Index)]; }
  bool ContainsControl(const TControl* Control) const;
  // Place among the windowed children of the parent (the tab order the
  // focus follows); -1 without a parent. Setting moves the control there
  // (values past the end put it last).
  int32_t TabOrder() const;
  void SetTabOrder(int32_t Value);

  // Border inside the control that aligned children keep clear of.
  int32_t BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int32_t Value);
  // The area aligned children share.
  virtual void AdjustClientRect(RECT& Rect);
  // Lays the aligned children out again.
  void Realign();
  void DisableAlign() { ++FAlignLock; }
  void EnableAlign();
  // The next focusable control after (or before) Current in tab order.
  TControl* FindNextControl(TControl* Current, bool Forward);
  // The visible child drawn by this control at client point (X, Y), the
  // topmost one, or null.
  TControl* WindowlessChildAt(int32_t X, int32_t Y) const;

  // Whether the shell may drop files on the window (WS_EX_ACCEPTFILES,
  // kept when the window is made again).
  bool AcceptFiles() const { return FAcceptFiles; }
  void SetAcceptFiles(bool Value);
  // A drop: the handler gets the names; the handle is released after it
  // returns, also when no handler is set or the handler throws.
  TDropFilesEvent OnDropFiles;

protected:
  void CreateChildHandles() override;
  void WndProc(TMessage& Message) override;
  // Moves every child by (DX, DY), windows and the content drawn with
  // them; what this uncovers is repainted.
  void ScrollChildren(int32_t DX, int32_t DY);

private:
  friend class TControl;
  void InsertControl(TControl* C);
  void RemoveControl(TControl* C);
  void ChildChanged(TControl* C); // bounds, visibility or align of an aligned child
  // Draws the children drawn by this control (after its own Paint).
  void PaintWindowlessChildren(HDC DC);
  // Hands a mouse message to the child drawn here under it (or to the one
  // pressed); true when a child took it.
  bool RouteMouseToChild(TMessage& Message);
  TWeak<TControl> FMouseChild;   // the child the mouse is over
  TWeak<TControl> FPressedChild; // the child pressed, holding the capture
  int32_t FWindowlessChildren = 0;
  std::vector<TControl*> FControls;
  int32_t FBorderWidth = 0;
  int32_t FAlignLock = 0;
  bool FAligning = false;
  bool FRealignPending = false;
  bool FAcceptFiles = false;
};

// The form that holds a control (itself when it is one), or null.
TForm* GetParentForm(TControl* Control);
// The object of a window of this library or of its nearest such parent.
TControl* FindControl(HWND Window);
// Whether the calling thread is the user-interface thread.
bool OnUiThread();
void SetUiThread();
HINSTANCE VclInstance();
