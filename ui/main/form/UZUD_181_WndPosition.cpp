/*
 * Keeps each form's bounds, visibility and window state in three registry values and puts them
 * back later. A stored rectangle is checked, fitted into the work area of the nearest monitor and
 * applied before the state. Without a usable rectangle the main form goes to the work area's
 * corner, and other forms are placed against a shared anchor that moves on each time, so the order
 * of restoring matters. InitUZUD_181_WndPosition must run before any restoring, because it fills
 * the screen rectangle and the anchor.
 */
#include "ui/main/form/UZUD_181_WndPosition.h"

#include <algorithm>
#include <string>

#include "gfx/GraphUt.h"
#include "project/utils/UZUD_181_Const.h"
#include "sys/RegUt.h"

uint8_t OtherInstanceRunning = 0;
RECT PlacementScreenRect{};
RECT DefaultPlacementAnchor{};
int32_t MinimalMainHeight = 0;

namespace {

int32_t InitCount = 0;
// The 32-bit view of the registry, as every builder reads it.
constexpr uint32_t View32 = 1;

Str WindowsKey() {
  return Str(RegKeyZUDWindows);
}

Str FormName(TForm* Form) {
  std::string N(Form->Name.View());
  std::replace(N.begin(), N.end(), ' ', '_');
  return Str(N);
}

// "RECT_": exactly 16 bytes holding a rectangle with a size; anything
// else is as good as no value.
bool ReadPlacementRect(const Str& Name, RECT& Rect) {
  HKEY Key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, RegKeyZUDWindows, 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY,
                    &Key) != ERROR_SUCCESS)
    return false;
  // Room for five numbers, so a 20-byte value is read in full and then refused by its size. A
  // longer one fails in the query itself with ERROR_MORE_DATA.
  int32_t V[5] = {};
  DWORD Type = 0, Size = sizeof V;
  const LONG R =
      RegQueryValueExA(Key, Name.c_str(), nullptr, &Type, reinterpret_cast<BYTE*>(V), &Size);
  RegCloseKey(Key);
  if (R != ERROR_SUCCESS || Type != REG_BINARY || Size != 16) return false;
  const RECT Got{V[0], V[1], V[2], V[3]};
  // Widths and heights that do not fit in 32 bits are no rectangle either.
  const int64_t W = int64_t(Got.right) - Got.left, H = int64_t(Got.bottom) - Got.top;
  // Position is not limited here, only size: 1 to 32767 each way. FitRectToArea deals with a
  // rectangle that lies off the screen.
  if (W <= 0 || H <= 0 || W > 0x7FFF || H > 0x7FFF) return false;
  Rect = Got;
  return true;
}

TWindowState ReadState(const Str& N) {
  int32_t S = 0;
  if (!RegReadInteger(HKEY_CURRENT_USER, WindowsKey(), PlacementValueName("STATE_", N), S, 0,
                      View32))
    return wsNormal;
  return S == 1 ? wsMinimized : S == 2 ? wsMaximized : wsNormal;
}

RECT WorkAreaNear(const RECT& R) {
  MONITORINFO M{};
  M.cbSize = sizeof M;
  // A rectangle outside every monitor still gets the nearest one. The primary monitor's work area
  // serves only if the query fails.
  if (GetMonitorInfoA(MonitorFromRect(&R, MONITOR_DEFAULTTONEAREST), &M)) return M.rcWork;
  RECT W{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &W, 0);
  return W;
}

} // namespace

Str PlacementValueName(const char* Prefix, const Str& FormName) {
  return Str(Prefix) + FormName;
}

void FitRectToArea(RECT& R, const RECT& Area) {
  // The size is cut first, so that the upper bounds given to std::clamp are never below the lower
  // ones. In an area of 1920 x 1040 at (0, 0), {5000, 6000, 5400, 6300} keeps its 400 x 300 and
  // lands at (1520, 740).
  const LONG W = std::min(R.right - R.left, Area.right - Area.left);
  const LONG H = std::min(R.bottom - R.top, Area.bottom - Area.top);
  LONG L = std::clamp(R.left, Area.left, Area.right - W);
  LONG T = std::clamp(R.top, Area.top, Area.bottom - H);
  R = {L, T, L + W, T + H};
}

void InitUZUD_181_WndPosition() {
  // Further calls only count. The anchor starts again at the screen's corner when as many Done
  // calls have brought the count back to 0.
  if (InitCount++ > 0) return;
  RefreshScreenRect();
  DefaultPlacementAnchor = PlacementScreenRect;
}

void DoneUZUD_181_WndPosition() {
  if (InitCount > 0) --InitCount;
}

void RefreshScreenRect() {
  PlacementScreenRect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void SaveFormPosition(TForm* Form) {
  if (!Form) return;
  const Str N = FormName(Form);
  // For a maximised form these are the bounds it returns to, not those of the full screen.
  const RECT R = Form->RestoredBounds();
  const int32_t Data[4] = {R.left, R.top, R.right, R.bottom};
  RegWriteBinary(HKEY_CURRENT_USER, WindowsKey(), PlacementValueName("RECT_", N), Data, sizeof Data,
                 RegFlagCreate, View32);
  RegWriteInteger(HKEY_CURRENT_USER, WindowsKey(), PlacementValueName("VISIBLE_", N),
                  Form->Visible() ? 1 : 0, RegFlagCreate, View32);
  RegWriteInteger(HKEY_CURRENT_USER, WindowsKey(), PlacementValueName("STATE_", N),
                  static_cast<int32_t>(Form->WindowState()), RegFlagCreate, View32);
}

void RestoreMainFormPosition(TForm* Form) {
  if (!Form) return;
  const Str N = FormName(Form);
  const TWindowState State = ReadState(N);
  RECT R;
  if (ReadPlacementRect(PlacementValueName("RECT_", N), R)) {
    // Done before the fitting, so a low work area can still cut the height. With a least height of
    // 87, top 40 and bottom 50 become 40 and 127.
    R.bottom = std::max<LONG>(R.bottom, R.top + MinimalMainHeight);
  } else {
    // A first start shows the form as designed, not shrunk to its menu:
    // its size at the work area's top-left corner.
    R = Form->BoundsRect();
    const RECT Area = WorkAreaNear(PlacementScreenRect);
    OffsetRect(&R, Area.left - R.left, Area.top - R.top);
  }
  FitRectToArea(R, WorkAreaNear(R));
  Form->SetBoundsRect(R);
  // The state follows the bounds, so that a maximised form has them to return to.
  Form->SetWindowState(State);
}

void RestoreFormPosition(TForm* Form) {
  if (!Form) return;
  const Str N = FormName(Form);
  RECT R;
  if (ReadPlacementRect(PlacementValueName("RECT_", N), R)) {
    FitRectToArea(R, WorkAreaNear(R));
    Form->SetBoundsRect(R);
    Form->SetWindowState(ReadState(N));
    return;
  }
  RECT Dest;
  AlignRectInRectEx(Form->BoundsRect(), DefaultPlacementAnchor, PlacementScreenRect, 0, 0, 0x8080,
                    Dest);
  Form->SetBoundsRect(Dest);
  // Where its client area will be: a hidden form gets no window for it.
  const POINT Client = Form->ClientOrigin();
  // The next form without stored bounds starts at this one's client corner, so the forms step down
  // and right by a frame and a caption. The anchor's right and bottom stay.
  DefaultPlacementAnchor.left = Client.x;
  DefaultPlacementAnchor.top = Client.y;
}

void RestoreFormVisibility(TForm* Form, bool Default) {
  if (!Form) return;
  int32_t V = 0;
  const bool Stored = RegReadInteger(HKEY_CURRENT_USER, WindowsKey(),
                                     PlacementValueName("VISIBLE_", FormName(Form)), V, 0, View32);
  Form->SetVisible(Stored ? V != 0 : Default);
}

void RestoreFormPlacement(TForm* Form, bool Default) {
  RestoreFormPosition(Form);
  RestoreFormVisibility(Form, Default);
}

void StoreWindowPlacements(TForm* MainForm, TForm* IntroForm) {
  if (OtherInstanceRunning) return;
  SaveFormPosition(MainForm);
  SaveFormPosition(IntroForm);
}

int32_t WindowHeightForClient(TForm* Form, int32_t ClientHeight) {
  DWORD Style = WS_OVERLAPPEDWINDOW, ExStyle = 0;
  if (HWND H = Form ? Form->Handle() : nullptr) {
    Style = static_cast<DWORD>(GetWindowLongA(H, GWL_STYLE));
    ExStyle = static_cast<DWORD>(GetWindowLongA(H, GWL_EXSTYLE));
  }
  // The width plays no part in the result. With 51 pixels of caption, menu and frame above and 8
  // below, a client height of 28 gives top -51 and bottom 36, so 87.
  RECT R{0, 0, 100, ClientHeight};
  AdjustWindowRectEx(&R, Style, TRUE, ExStyle);
  return R.bottom - R.top;
}

// Sets the maximised size and position only; the tracking limits in Info stay as the caller passed
// them.
void FillMainMinMaxInfo(MINMAXINFO& Info) {
  Info.ptMaxSize.x = PlacementScreenRect.right - PlacementScreenRect.left;
  Info.ptMaxSize.y = PlacementScreenRect.bottom - PlacementScreenRect.top;
  Info.ptMaxPosition.x = 0;
  Info.ptMaxPosition.y = PlacementScreenRect.top;
}

