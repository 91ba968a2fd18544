// The date and time picker over the common control: a date or a time
// kind, the value as a SYSTEMTIME, a change event for the user's changes.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/vcl/Controls.h"

enum TDateTimeKind : uint8_t { dtkDate, dtkTime };

class TDateTimePicker : public TWinControl {
public:
  explicit TDateTimePicker(TComponent* AOwner);
  TDateTimeKind Kind() const { return FKind; }
  // Remakes the window: the control's style decides its kind.
  void SetKind(TDateTimeKind Value);
  // The shown value; kept here so that it outlives a remade window.
  SYSTEMTIME DateTime() const;
  // A value the control refuses (out of its range) leaves the old one.
  void SetDateTime(const SYSTEMTIME& Value);
  // The background of the edit part and of the drop-down calendar. The
  // control paints its edit part itself: the colour reaches it only where
  // the common control takes a colour (the calendar colours); what the
  // control reports back is MonthColour.
  TColor MonthColour();
  // Called after the user changed the value (not for SetDateTime).
  TNotifyEvent OnChange;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;
  void ColorChanged() override;
  virtual void Change();

private:
  void PushColours();
  TDateTimeKind FKind = dtkDate;
  SYSTEMTIME FTime{};
  int32_t FSetting = 0;
};
