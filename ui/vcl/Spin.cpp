/*
 * Keeps a number and the text of an edit box in step both ways. SetValue clamps, stores and writes
 * the text; Change parses the text and takes it over only when it is a number in range, so FValue
 * holds the last valid number during typing. The arrow keys step through SetValue.
 */
#include "ui/vcl/Spin.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

// A whole decimal number, optionally signed, nothing else.
bool ParseInt(const Str& Text, int32_t& Out) {
  const char* s = Text.c_str();
  while (*s == ' ') ++s;
  if (!*s) return false;
  char* End = nullptr;
  // strtoll sets errno on overflow but never clears it, so an older error would reject a good
  // number.
  errno = 0;
  const long long v = std::strtoll(s, &End, 10);
  while (End && *End == ' ') ++End;
  if (errno || !End || *End || v < INT32_MIN || v > INT32_MAX) return false;
  Out = static_cast<int32_t>(v);
  return true;
}

Str IntText(int32_t V) {
  char B[16];
  wsprintfA(B, "%d", V);
  return Str(B);
}

} // namespace

TSpinEdit::TSpinEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
  Ctl3D = false;
  ParentCtl3D = false;
  TabStop = true;
  SetBounds(0, 0, 50, 20);
  SetCaption("0");
}

int32_t TSpinEdit::Clamp(int32_t V) const {
  if (FMaxValue == FMinValue) return V;
  return std::clamp(V, std::min(FMinValue, FMaxValue), std::max(FMinValue, FMaxValue));
}

void TSpinEdit::SetRange(int32_t Min, int32_t Max) {
  FMinValue = Min;
  FMaxValue = Max;
  if (Clamp(FValue) != FValue) SetValue(FValue);
}

void TSpinEdit::SetValue(int32_t V) {
  V = Clamp(V);
  const Str T = IntText(V);
  // The text is compared too: after a rejected "abc" FValue is unchanged, yet the number must be
  // shown again.
  if (T == Caption() && FValue == V) return;
  FValue = V;
  SetCaption(T); // reports the change through Change()
}

void TSpinEdit::Change() {
  int32_t V = 0;
  FTextValid = ParseInt(Caption(), V) && Clamp(V) == V;
  if (FTextValid) FValue = V;
  TCustomEdit::Change();
}

void TSpinEdit::WndProc(TMessage& M) {
  if (M.Msg != WM_SETFOCUS) {
    TCustomEdit::WndProc(M);
    return;
  }
  // Handling the focus may destroy the control, so the weak reference is checked before it is used
  // again.
  TWeak<TControl> Self(this);
  TCustomEdit::WndProc(M);
  // A click places the caret where it points; any other focus selects.
  if (Self && WindowHandle() && GetKeyState(VK_LBUTTON) >= 0)
    SendMessageA(WindowHandle(), EM_SETSEL, 0, -1);
}

void TSpinEdit::KeyDown(WORD& Key, TShiftState Shift) {
  if (Key == VK_UP || Key == VK_DOWN) {
    // Steps from the last valid value, in 64 bits so that a step past INT32_MAX stops there
    // instead of wrapping.
    const int64_t N = static_cast<int64_t>(FValue) + (Key == VK_UP ? Increment : -Increment);
    SetValue(static_cast<int32_t>(std::clamp<int64_t>(N, INT32_MIN, INT32_MAX)));
    Key = 0;
    return;
  }
  TCustomEdit::KeyDown(Key, Shift);
}
