/*
 * Shows a script as plain text in a window that is made on first use and then kept.
 * ShowProjectInfo hands the text to a TScriptView, whose Measure notes where each line starts;
 * Paint and the scroll bars work from that table, so a repaint touches just the lines in sight.
 * Bars, wheel and keys go through ScrollTo, which limits the position before storing it. FStarts
 * and FLongest describe the current caption, so they must be measured again whenever the text
 * changes.
 */
#include "buildengine/ui/UZUD_181_ProjectInfo.h"

#include <algorithm>

TFormProjectInfo* FormProjectInfo = nullptr;

// ---- TScriptView ----

TScriptView::TScriptView(TComponent* AOwner) : TWinControl(AOwner) {
  SetColor(clWhite);
  Measure();
}

void TScriptView::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  P.Style |= WS_VSCROLL | WS_HSCROLL | WS_TABSTOP;
  P.ExStyle |= WS_EX_CLIENTEDGE;
}

void TScriptView::CreateWnd() {
  TWinControl::CreateWnd();
  UpdateBars();
}

void TScriptView::SetCaption(const Str& Value) {
  // While this is set, a WM_SETTEXT that reaches WndProc during the base call does not call
  // SetCaption again.
  FSettingText = true;
  TWinControl::SetCaption(Value);
  FSettingText = false;
  // Measure reads the stored caption, so it has to follow the base call; UpdateBars in turn needs
  // the new line count and position.
  Measure();
  FTop = FLeft = 0;
  UpdateBars();
  Invalidate();
}

void TScriptView::Measure() {
  // Even an empty text has one line, so LineCount is at least 1. "a\r\nbc" gives the starts 0 and
  // 3 and a longest line of 2.
  FStarts.assign(1, 0);
  FLongest = 0;
  const std::string_view T = TControl::Caption().View();
  size_t From = 0;
  for (size_t At = T.find('\n'); At != std::string_view::npos; At = T.find('\n', From)) {
    // The '\r' of a "\r\n" pair is not counted in the line's length; a lone '\n' ends a line too.
    const size_t End = At > From && T[At - 1] == '\r' ? At - 1 : At;
    FLongest = std::max(FLongest, static_cast<int32_t>(End - From));
    From = At + 1;
    FStarts.push_back(From);
  }
  FLongest = std::max(FLongest, static_cast<int32_t>(T.size() - From));
  if (HWND H = WindowHandle())
    if (HDC DC = GetDC(H)) {
      HGDIOBJ Old = SelectObject(DC, Font().Handle());
      TEXTMETRICA M{};
      GetTextMetricsA(DC, &M);
      // The page functions divide by both sizes, so neither may become 0.
      FCharWidth = std::max<int32_t>(M.tmAveCharWidth, 1);
      FLineHeight = std::max<int32_t>(M.tmHeight, 1);
      SelectObject(DC, Old);
      ReleaseDC(H, DC);
    }
}

int32_t TScriptView::PageLines() const {
  RECT R{};
  if (HWND H = WindowHandle()) GetClientRect(H, &R);
  // Without a window the rectangle stays empty and the result is 1, so callers can page by it at
  // any time.
  return std::max<int32_t>((R.bottom - R.top) / FLineHeight, 1);
}

int32_t TScriptView::PageColumns() const {
  RECT R{};
  if (HWND H = WindowHandle()) GetClientRect(H, &R);
  return std::max<int32_t>((R.right - R.left) / FCharWidth, 1);
}

void TScriptView::UpdateBars() {
  HWND H = WindowHandle();
  if (!H) return;
  // The constructor measures before a window exists, which leaves the starting sizes 8 and 14 in
  // place; finding them here means the font may not have been read yet.
  if (FCharWidth == 8 && FLineHeight == 14) Measure(); // the font's metrics, once there is a window
  SCROLLINFO S{sizeof S, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0};
  S.nMax = LineCount() - 1;
  S.nPage = static_cast<UINT>(PageLines());
  S.nPos = FTop;
  SetScrollInfo(H, SB_VERT, &S, TRUE);
  // Positions count from 0, so a longest line of 300 characters gives a maximum of 299, and an
  // empty text gives 0.
  S.nMax = std::max(FLongest, 1) - 1;
  S.nPage = static_cast<UINT>(PageColumns());
  S.nPos = FLeft;
  SetScrollInfo(H, SB_HORZ, &S, TRUE);
}

void TScriptView::ScrollTo(int32_t Top, int32_t Left) {
  // The last page stays full: 1002 lines with 15 to a page allow a top line of at most 987. The
  // inner max keeps the upper limit from falling below 0 when everything fits.
  Top = std::clamp(Top, 0, std::max(LineCount() - PageLines(), 0));
  Left = std::clamp(Left, 0, std::max(FLongest - PageColumns(), 0));
  if (Top == FTop && Left == FLeft) return;
  FTop = Top;
  FLeft = Left;
  UpdateBars();
  Invalidate();
}

bool TScriptView::EraseBackground(HDC) {
  return true; // Paint fills every pixel
}

void TScriptView::Paint() {
  HDC DC = Canvas().Handle;
  RECT R{};
  GetClientRect(WindowHandle(), &R);
  FillRect(DC, &R, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HGDIOBJ Old = SelectObject(DC, Font().Handle());
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, ColorToRGB(Font().Color()));
  const std::string_view T = TControl::Caption().View();
  // One line more than a full page, for the line that is cut off at the bottom edge.
  const int32_t Last = std::min(LineCount(), FTop + PageLines() + 1);
  for (int32_t L = FTop; L < Last; ++L) {
    const size_t From = FStarts[static_cast<size_t>(L)];
    size_t End = L + 1 < LineCount() ? FStarts[static_cast<size_t>(L) + 1] : T.size();
    while (End > From && (T[End - 1] == '\n' || T[End - 1] == '\r')) --End;
    // Lines that end left of the first column in sight are skipped; the unsigned subtraction below
    // would wrap for them.
    if (End - From <= static_cast<size_t>(FLeft)) continue;
    const size_t Shown = std::min(End - From - FLeft, static_cast<size_t>(PageColumns() + 1));
    TextOutA(DC, 2, (L - FTop) * FLineHeight, T.data() + From + FLeft, static_cast<int>(Shown));
  }
  SelectObject(DC, Old);
}

void TScriptView::WndProc(TMessage& M) {
  switch (M.Msg) {
  // The text is held here whole; the system's window text may keep less.
  case WM_SETTEXT: {
    const char* Text = reinterpret_cast<const char*>(M.LParam);
    if (!FSettingText) SetCaption(Str(Text ? Text : ""));
    M.Result = TRUE;
    return;
  }
  case WM_GETTEXTLENGTH: M.Result = TControl::Caption().Length(); return;
  case WM_GETTEXT: {
    char* Buffer = reinterpret_cast<char*>(M.LParam);
    if (!Buffer || M.WParam == 0) {
      M.Result = 0;
      return;
    }
    const std::string_view T = TControl::Caption().View();
    // The size in WParam includes the closing zero: a buffer of 10 takes 9 characters at most.
    const size_t N = std::min(T.size(), static_cast<size_t>(M.WParam) - 1);
    std::copy_n(T.data(), N, Buffer);
    Buffer[N] = 0;
    M.Result = static_cast<LRESULT>(N);
    return;
  }
  case WM_SIZE:
    TWinControl::WndProc(M);
    // A larger window can leave the old position past its new limit. ScrollTo returns early when
    // the position stands, yet the page size has changed, so the bars are set again afterwards.
    ScrollTo(FTop, FLeft);
    UpdateBars();
    return;
  case WM_VSCROLL:
  case WM_HSCROLL: {
    const bool Vert = M.Msg == WM_VSCROLL;
    SCROLLINFO S{sizeof S, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(WindowHandle(), Vert ? SB_VERT : SB_HORZ, &S);
    const int32_t Page = Vert ? PageLines() : PageColumns();
    int32_t Pos = Vert ? FTop : FLeft;
    switch (LOWORD(M.WParam)) {
    case SB_LINEUP: --Pos; break;
    case SB_LINEDOWN: ++Pos; break;
    case SB_PAGEUP: Pos -= Page; break;
    case SB_PAGEDOWN: Pos += Page; break;
    case SB_THUMBTRACK:
    // The message itself carries 16 bits of position, too few for a script of more than 65,535
    // lines, so the 32-bit one from GetScrollInfo is used.
    case SB_THUMBPOSITION: Pos = S.nTrackPos; break;
    case SB_TOP: Pos = 0; break;
    case SB_BOTTOM: Pos = S.nMax; break;
    default: break;
    }
    if (Vert)
      ScrollTo(Pos, FLeft);
    else
      ScrollTo(FTop, Pos);
    M.Result = 0;
    return;
  }
  case WM_MOUSEWHEEL:
    // Multiplied before dividing, so that part of a notch still counts: a delta of 40 moves 3 * 40
    // / 120 = 1 line.
    ScrollTo(FTop - 3 * GET_WHEEL_DELTA_WPARAM(M.WParam) / WHEEL_DELTA, FLeft);
    M.Result = 0;
    return;
  case WM_LBUTTONDOWN: SetFocus(); break;
  case WM_GETDLGCODE: M.Result = DLGC_WANTARROWS; return;
  case WM_KEYDOWN: {
    const bool Ctrl = GetKeyState(VK_CONTROL) < 0;
    switch (M.WParam) {
    case VK_UP: ScrollTo(FTop - 1, FLeft); return;
    case VK_DOWN: ScrollTo(FTop + 1, FLeft); return;
    case VK_PRIOR: ScrollTo(FTop - PageLines(), FLeft); return;
    case VK_NEXT: ScrollTo(FTop + PageLines(), FLeft); return;
    case VK_LEFT: ScrollTo(FTop, FLeft - 1); return;
    case VK_RIGHT: ScrollTo(FTop, FLeft + 1); return;
    case VK_HOME: ScrollTo(Ctrl ? 0 : FTop, 0); return;
    // Both targets lie past the end on purpose; ScrollTo brings them back to the last full page.
    case VK_END: ScrollTo(Ctrl ? LineCount() : FTop, Ctrl ? FLeft : FLongest); return;
    default: break;
    }
    break;
  }
  default: break;
  }
  TWinControl::WndProc(M);
}

// ---- TFormProjectInfo ----

TFormProjectInfo::TFormProjectInfo(TComponent* AOwner) : TForm(AOwner) {
  // Found by name among its owner's components.
  Name = "FormProjectInfo";
  SetCaption("Project Info");
  SetBounds(0, 0, 408, 261);
  Position = poScreenCenter;
  Font().SetName("Courier New");
  Font().SetHeight(-12);
  InfoMemo = new TScriptView(this);
  InfoMemo->Name = "InfoMemo";
  InfoMemo->SetParent(this);
  InfoMemo->SetAlign(alClient);
  // Closing keeps the window (and its reference) for the next script.
  OnClose = [](TObject*, TCloseAction& Action) { Action = caHide; };
  OnDestroy = [this](TObject* S) { FormDestroy(S); };
  DoCreate();
}

void TFormProjectInfo::FormDestroy(TObject*) {
  // Clears the pointer when the owner frees the window, so that the next ShowProjectInfo makes a
  // new one.
  if (FormProjectInfo == this) FormProjectInfo = nullptr;
}

void ShowProjectInfo(TComponent* Owner, const Str& Script) {
  if (!FormProjectInfo) FormProjectInfo = new TFormProjectInfo(Owner ? Owner : Application);
  FormProjectInfo->InfoMemo->SetCaption(Script);
  FormProjectInfo->Show();
}
