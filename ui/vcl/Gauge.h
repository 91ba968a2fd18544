// A horizontal gauge drawn by us: a bar from a minimum to a maximum in a
// fore colour on a back colour, with the percentage done in its middle.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/vcl/Controls.h"

class TGauge : public TControl {
public:
  explicit TGauge(TComponent* AOwner);
  int32_t MinValue() const { return FMinValue; }
  int32_t MaxValue() const { return FMaxValue; }
  // A minimum above the maximum moves the maximum along (and the other
  // way round); the position is kept inside the range.
  void SetMinValue(int32_t Value);
  void SetMaxValue(int32_t Value);
  int32_t Progress() const { return FProgress; }
  void SetProgress(int32_t Value); // clamped to the range
  // 0..100; 0 for an empty range.
  int32_t PercentDone() const;
  TColor ForeColor() const { return FForeColor; }
  void SetForeColor(TColor Value);
  TColor BackColor() const { return FBackColor; }
  void SetBackColor(TColor Value);
  bool ShowText() const { return FShowText; }
  void SetShowText(bool Value);

protected:
  void Paint() override;
  bool EraseBackground(HDC DC) override;

private:
  void Changed();
  int32_t FMinValue = 0, FMaxValue = 100, FProgress = 0;
  TColor FForeColor = clBlack, FBackColor = clWhite;
  bool FShowText = true;
  // Marked for a repaint that has not come yet.
  bool FPaintPending = false;
};
