// Panels, paint boxes, splitters and timers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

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
