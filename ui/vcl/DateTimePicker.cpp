/*
 * Wraps the system date and time picker so that its value outlives the window. FTime holds the
 * value while there is no window; CreateWnd pushes it and the colours into each new window, and
 * WndProc copies changes back as notifications arrive. FSetting is raised around sets made by
 * code, so a notification sent meanwhile updates FTime without reaching OnChange.
 */
#include "ui/vcl/DateTimePicker.h"

#include <commctrl.h>

namespace {

void RegisterDateClass() {
  // The static's initialiser runs once however many pickers are made. The class must be registered
  // before the window is created, hence the call from CreateParams.
  static const bool Done = [] {
    INITCOMMONCONTROLSEX I{sizeof I, ICC_DATE_CLASSES};
    return InitCommonControlsEx(&I) != FALSE;
  }();
  (void)Done;
}

} // namespace

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 186, 21);
  TabStop = true;
  SetColor(clWindow);
  GetLocalTime(&FTime);
}

void TDateTimePicker::CreateParams(TCreateParams& P) {
  RegisterDateClass();
  TWinControl::CreateParams(P);
  P.ClassName = DATETIMEPICK_CLASSA;
  // DTS_SHORTDATEFORMAT is zero, so a date picker gains only WS_TABSTOP here.
  P.Style |= WS_TABSTOP | (FKind == dtkTime ? DTS_TIMEFORMAT : DTS_SHORTDATEFORMAT);
}

void TDateTimePicker::CreateWnd() {
  TWinControl::CreateWnd();
  if (HWND H = WindowHandle()) {
    ++FSetting;
    SendMessageA(H, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&FTime));
    --FSetting;
  }
  PushColours();
}

void TDateTimePicker::SetKind(TDateTimeKind Value) {
  if (Value == FKind) return;
  FKind = Value;
  if (HandleAllocated()) RecreateWnd();
}

SYSTEMTIME TDateTimePicker::DateTime() const {
  if (HWND H = WindowHandle()) {
    SYSTEMTIME T{};
    // GDT_VALID is zero; with any other answer the kept FTime is returned.
    if (SendMessageA(H, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&T)) == GDT_VALID) return T;
  }
  return FTime;
}

void TDateTimePicker::SetDateTime(const SYSTEMTIME& Value) {
  if (HWND H = WindowHandle()) {
    ++FSetting;
    const LRESULT Ok =
        SendMessageA(H, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&Value));
    --FSetting;
    if (!Ok) return;
    // FTime takes what the control now holds, not the caller's copy.
    SendMessageA(H, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&FTime));
    return;
  }
  // Without a window the value is checked when the window takes it.
  FILETIME F;
  // The conversion serves only as a validity test: month 13 fails it and FTime keeps its old
  // value.
  if (SystemTimeToFileTime(&Value, &F)) FTime = Value;
}

TColor TDateTimePicker::MonthColour() {
  if (HWND H = WindowHandle())
    return static_cast<TColor>(SendMessageA(H, DTM_GETMCCOLOR, MCSC_MONTHBK, 0));
  return Color();
}

void TDateTimePicker::ColorChanged() {
  TWinControl::ColorChanged();
  PushColours();
}

void TDateTimePicker::PushColours() {
  HWND H = WindowHandle();
  if (!H) return;
  const COLORREF C = ColorToRGB(Color());
  SendMessageA(H, DTM_SETMCCOLOR, MCSC_MONTHBK, static_cast<LPARAM>(C));
  SendMessageA(H, DTM_SETMCCOLOR, MCSC_BACKGROUND, static_cast<LPARAM>(C));
  // TRUE asks for an erase, so WndProc's WM_ERASEBKGND branch fills with the new colour.
  InvalidateRect(H, nullptr, TRUE);
}

void TDateTimePicker::Change() {
  if (OnChange) OnChange(this);
}

void TDateTimePicker::WndProc(TMessage& M) {
  if (M.Msg == CN_NOTIFY) {
    const auto* N = reinterpret_cast<const NMHDR*>(M.LParam);
    if (N->code == DTN_DATETIMECHANGE) {
      const auto* D = reinterpret_cast<const NMDATETIMECHANGE*>(M.LParam);
      if (D->dwFlags == GDT_VALID) FTime = D->st;
      if (!FSetting) Change();
      M.Result = 0;
      return;
    }
  }
  if (M.Msg == WM_ERASEBKGND) {
    // The control fills its edit part with the window colour; ours first,
    // and the control's own erase is skipped.
    HDC DC = reinterpret_cast<HDC>(M.WParam);
    RECT R;
    GetClientRect(WindowHandle(), &R);
    HBRUSH B = CreateSolidBrush(ColorToRGB(Color()));
    FillRect(DC, &R, B);
    DeleteObject(B);
    M.Result = 1;
    return;
  }
  TWinControl::WndProc(M);
}
