// The progress bar and the animation control. The animation is a stub:
// no clip is ever loaded, so it never plays; it is kept hidden and only
// stopped.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/vcl/Controls.h"

class TProgressBar : public TWinControl {
public:
  explicit TProgressBar(TComponent* AOwner);
  int32_t Min() const { return FMin; }
  int32_t Max() const { return FMax; }
  int32_t Position() const { return FPosition; }
  // A maximum below the minimum is taken as the minimum; the position
  // stays inside the range.
  void SetMin(int32_t Value);
  void SetMax(int32_t Value);
  void SetPosition(int32_t Value);

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;

private:
  void PushRange();
  int32_t FMin = 0;
  int32_t FMax = 100;
  int32_t FPosition = 0;
};

class TAnimate : public TWinControl {
public:
  explicit TAnimate(TComponent* AOwner);
  // Without a clip the control cannot play: Active stays false.
  bool Active() const { return FActive; }
  void SetActive(bool Value);
  void Stop();
  // How often Stop ran (tests check that a closing owner stopped it).
  int32_t StopCount() const { return FStops; }

protected:
  void CreateParams(TCreateParams& Params) override;

private:
  bool FActive = false;
  int32_t FStops = 0;
};
