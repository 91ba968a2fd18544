// The stand-alone scroll bar: a range, a position inside it and OnScroll,
// which may change the position the bar is about to take.
#pragma once

#include "ui/vcl/Controls.h"

enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };
enum TScrollCode : uint8_t {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scPosition,
  scTrack,
  scTop,
  scBottom,
  scEndScroll
};
using TScrollEvent =
    std::function<void(TObject* Sender, TScrollCode ScrollCode, int32_t& ScrollPos)>;

class TScrollBar : public TWinControl {
public:
  explicit TScrollBar(TComponent* AOwner);
  TScrollBarKind Kind() const { return FKind; }
  void SetKind(TScrollBarKind Value);
  int32_t Min() const { return FMin; }
  int32_t Max() const { return FMax; }
  int32_t Position() const { return FPosition; }
  int32_t PageSize() const { return FPageSize; }
  // Max below Min is taken as Min; the position is brought inside.
  void SetParams(int32_t APosition, int32_t AMin, int32_t AMax);
  void SetMin(int32_t Value) { SetParams(FPosition, Value, FMax); }
  void SetMax(int32_t Value) { SetParams(FPosition, FMin, Value); }
  // Sets the position without OnScroll; OnChange reports a change.
  void SetPosition(int32_t Value) { SetParams(Value, FMin, FMax); }
  void SetPageSize(int32_t Value);
  int32_t SmallChange = 1;
  int32_t LargeChange = 1;
  TScrollEvent OnScroll;
  TNotifyEvent OnChange;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;

private:
  void PushToWindow();
  void DoScroll(WORD Code);
  TScrollBarKind FKind = sbHorizontal;
  int32_t FMin = 0;
  int32_t FMax = 100;
  int32_t FPosition = 0;
  int32_t FPageSize = 0;
};
