// Panels, paint boxes, splitters and timers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/vcl/Controls.h"

enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised };

class TCustomPanel : public TWinControl {
public:
  explicit TCustomPanel(TComponent* AOwner);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  int32_t BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int32_t Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  void AdjustClientRect(RECT& Rect) override;
  TAlignment Alignment = taCenter;
  // While set, the panel neither erases nor fills itself nor draws its
  // caption: the handler draws everything.
  TNotifyEvent OnPaint;
  // Where a replaced OnResize handler is kept for the one that replaced it.
  TNotifyEvent SavedOnResize;
  // Whether the panel takes its name as caption (the grid panels do not).
  bool ShowCaption = true;

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  bool EraseBackground(HDC DC) override;

private:
  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  int32_t FBevelWidth = 1;
  TBorderStyle FBorderStyle = bsNone;
};

class TPanel : public TCustomPanel {
public:
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};

// A container whose children scroll only when told (ScrollBy): it shows no
// scroll bars and keeps no scroll range of its own.
class TScrollBox : public TWinControl {
public:
  explicit TScrollBox(TComponent* AOwner);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  // Moves every child by (DX, DY) together with what is drawn.
  void ScrollBy(int32_t DX, int32_t DY) { ScrollChildren(DX, DY); }
  // The background is left alone (children and painters cover it).
  bool NoErase = false;

protected:
  void CreateParams(TCreateParams& Params) override;
  bool EraseBackground(HDC DC) override;

private:
  TBorderStyle FBorderStyle = bsSingle;
};

class TNotebook;

// One page of a notebook: a plain panel named like its entry in Pages().
class TPage : public TCustomPanel {
public:
  explicit TPage(TComponent* AOwner);
  ~TPage() override;
  TNotebook* Notebook() const;
  // The notebook's page option, passed to every page: the page leaves
  // its background to what it holds (no erase, no fill).
  bool PageOption() const { return FPageOption; }

protected:
  bool EraseBackground(HDC DC) override;
  void Paint() override;

private:
  friend class TNotebook;
  bool FPageOption = false;
  // A page not shown yet lays out what it holds when it is first shown:
  // until then it has no size of its own to lay it out in.
  bool FAlignHeld = false;
};

class TNotebookPages;

// A stack of named pages of which one is shown. Pages() is the list of
// names; adding one adds a page, its object is the TPage. A page gets its
// window when it is first shown.
class TNotebook : public TWinControl {
public:
  explicit TNotebook(TComponent* AOwner);
  ~TNotebook() override;
  TStrings& Pages();
  int32_t PageCount() const { return static_cast<int32_t>(FPages.size()); }
  TPage* Page(int32_t Index) const; // null outside the list
  int32_t PageIndex() const { return FPageIndex; }
  // A page out of range changes nothing.
  void SetPageIndex(int32_t Value);
  // The name of the page shown; empty when none.
  Str ActivePage() const;
  // The page of that name (letters in either case); an unknown name
  // changes nothing.
  void SetActivePage(const Str& Name);
  bool PageOption() const { return FPageOption; }
  void SetPageOption(bool Value);
  // After the page shown changed.
  TNotifyEvent OnPageChanged;

private:
  friend class TNotebookPages;
  friend class TPage;
  TPage* InsertPage(int32_t Index, const Str& Name);
  void PageDestroyed(TPage* Page);
  TNotebookPages* FPageList;
  std::vector<TPage*> FPages;
  int32_t FPageIndex = -1;
  bool FPageOption = false;
};

// A picture as a control: drawn at the top-left corner, centred, or
// stretched over the control.
class TImage : public TControl {
public:
  explicit TImage(TComponent* AOwner);
  TPicture& Picture() { return FPicture; }
  bool Center() const { return FCenter; }
  void SetCenter(bool Value);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool Value);
  // Takes the picture's size.
  bool AutoSize = false;

protected:
  void Paint() override;

private:
  TPicture FPicture;
  bool FCenter = false;
  bool FStretch = false;
};

class TPaintBox : public TControl {
public:
  explicit TPaintBox(TComponent* AOwner);
  TNotifyEvent OnPaint;

protected:
  void Paint() override;
  bool EraseBackground(HDC DC) override;
};

using TCanResizeEvent = std::function<void(TObject* Sender, int32_t& NewSize, bool& Accept)>;

// A splitter resizes the control it docks against. Besides the usual
// behaviour it carries a caption, a grip size and a grip alignment mode:
// a drag starts only inside the grip rectangle (the whole client area
// when the grip size is below 1).
class TSplitter : public TControl {
public:
  explicit TSplitter(TComponent* AOwner);
  int32_t MinSize = 30;
  bool Beveled = true;
  int32_t GripSize = 0;
  uint16_t GripAlign = 0x0202;
  TNotifyEvent OnMoved;
  TCanResizeEvent OnCanResize;
  // The grip in client coordinates.
  RECT GripRect();
  // The control it resizes: the visible sibling of the same alignment that
  // touches its near edge.
  TControl* FindControl();
  bool Dragging() const { return FDragging; }

protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void Paint() override;
  bool Vertical() const { return Align() == alLeft || Align() == alRight; }

private:
  void UpdateSize(int32_t X, int32_t Y);
  TWeak<TControl> FControl;
  bool FDragging = false;
  POINT FDownPos{};
  int32_t FStartSize = 0;
};

// Fires OnTimer every Interval milliseconds while enabled. A timer may be
// freed inside its own OnTimer.
class TTimer : public TComponent {
public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  uint32_t Interval() const { return FInterval; }
  void SetInterval(uint32_t Value);
  TNotifyEvent OnTimer;

private:
  void Update();
  bool FEnabled = true;
  uint32_t FInterval = 1000;
  UINT_PTR FTimerId = 0;
};
