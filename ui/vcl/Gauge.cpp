#include "ui/vcl/Gauge.h"

#include <algorithm>
#include <cstdio>

TGauge::TGauge(TComponent* AOwner) : TControl(AOwner) {
  SetBounds(0, 0, 100, 100);
}

void TGauge::Changed() {
  // A build moves its gauges after every file. Once marked for a repaint
  // the gauge draws what it holds when the paint comes: marking it again
  // before then would only cost a round trip to the window server.
  HWND H = WindowHandle();
  if (!H || FPaintPending || !IsWindowVisible(H)) return;
  InvalidateRect(H, nullptr, TRUE);
  FPaintPending = true;
}

void TGauge::SetMinValue(int32_t Value) {
  if (Value == FMinValue) return;
  FMinValue = Value;
  FMaxValue = std::max(FMaxValue, Value);
  FProgress = std::clamp(FProgress, FMinValue, FMaxValue);
  Changed();
}

void TGauge::SetMaxValue(int32_t Value) {
  if (Value == FMaxValue) return;
  FMaxValue = Value;
  FMinValue = std::min(FMinValue, Value);
  FProgress = std::clamp(FProgress, FMinValue, FMaxValue);
  Changed();
}

void TGauge::SetProgress(int32_t Value) {
  Value = std::clamp(Value, FMinValue, FMaxValue);
  if (Value == FProgress) return;
  // A step that moves neither the bar's edge nor the percentage is not
  // drawn again (a build reports every file).
  const int32_t OldPercent = PercentDone();
  const int64_t Range = int64_t(FMaxValue) - FMinValue;
  const int64_t W = Width();
  const int64_t OldEdge = Range > 0 ? (int64_t(FProgress) - FMinValue) * W / Range : 0;
  FProgress = Value;
  const int64_t NewEdge = Range > 0 ? (int64_t(FProgress) - FMinValue) * W / Range : 0;
  if (OldEdge != NewEdge || (FShowText && OldPercent != PercentDone())) Changed();
}

int32_t TGauge::PercentDone() const {
  const int64_t Range = int64_t(FMaxValue) - FMinValue;
  if (Range <= 0) return 0;
  return static_cast<int32_t>((int64_t(FProgress) - FMinValue) * 100 / Range);
}

void TGauge::SetForeColor(TColor Value) {
  if (Value == FForeColor) return;
  FForeColor = Value;
  Changed();
}

void TGauge::SetBackColor(TColor Value) {
  if (Value == FBackColor) return;
  FBackColor = Value;
  Changed();
}

void TGauge::SetShowText(bool Value) {
  if (Value == FShowText) return;
  FShowText = Value;
  Changed();
}

bool TGauge::EraseBackground(HDC) {
  return true; // Paint covers every pixel
}

void TGauge::Paint() {
  FPaintPending = false;
  TCanvas& C = Canvas();
  const RECT R = ClientRect();
  const int64_t Range = int64_t(FMaxValue) - FMinValue;
  int32_t Filled = 0;
  if (Range > 0) Filled = static_cast<int32_t>((int64_t(FProgress) - FMinValue) * R.right / Range);
  RECT Done{0, 0, Filled, R.bottom};
  RECT Rest{Filled, 0, R.right, R.bottom};
  C.Brush.Style = bsSolid;
  C.Brush.Color = FForeColor;
  if (Filled > 0) C.FillRect(Done);
  C.Brush.Color = FBackColor;
  if (Filled < R.right) C.FillRect(Rest);
  if (!FShowText) return;
  char Text[8];
  std::snprintf(Text, sizeof Text, "%d%%", static_cast<int>(PercentDone()));
  const Str T(Text);
  C.Brush.Style = bsClear;
  const SIZE S = C.TextExtent(T);
  const int32_t X = (R.right - S.cx) / 2, Y = (R.bottom - S.cy) / 2;
  // The text reads in the back colour over the bar and the fore colour
  // beside it, each half clipped to its side.
  HDC DC = C.Handle;
  const int Saved = SaveDC(DC);
  IntersectClipRect(DC, Done.left, Done.top, Done.right, Done.bottom);
  C.Font.SetColor(FBackColor);
  C.TextOut(X, Y, T);
  RestoreDC(DC, Saved);
  const int Saved2 = SaveDC(DC);
  IntersectClipRect(DC, Rest.left, Rest.top, Rest.right, Rest.bottom);
  C.Font.SetColor(FForeColor);
  C.TextOut(X, Y, T);
  RestoreDC(DC, Saved2);
}
