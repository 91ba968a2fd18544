// The spin edit: an edit box holding a whole number within a range. The
// Up and Down keys step it by the increment. A typed text that is not a
// number or lies outside the range never becomes its value: Value() keeps
// the last valid one. Focused from the keyboard or by its form, it selects
// its number: a typed number replaces it, and the caret stands after it
// instead of on its first stroke.
#pragma once

#include "ui/vcl/StdCtrls.h"

class TSpinEdit : public TCustomEdit {
public:
  explicit TSpinEdit(TComponent* AOwner);
  int32_t MinValue() const { return FMinValue; }
  int32_t MaxValue() const { return FMaxValue; }
  // Both ends at once; the value is brought inside. Equal ends: no range.
  void SetRange(int32_t Min, int32_t Max);
  int32_t Increment = 1;
  int32_t Value() const { return FValue; }
  // Brought inside the range; shown and reported by OnChange.
  void SetValue(int32_t V);
  // Whether the text shown is the value (false while a typed text is not
  // a number in range).
  bool TextIsValue() const { return FTextValid; }

protected:
  void WndProc(TMessage& Message) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void Change() override;

private:
  int32_t Clamp(int32_t V) const;
  int32_t FMinValue = 0;
  int32_t FMaxValue = 0;
  int32_t FValue = 0;
  bool FTextValid = true;
};
