/*
 * Builds, paints and runs a borderless box centred over another form while a long job works.
 * WaitBoxOpen creates the form, lays it out, hooks and disables what lies underneath, copies the
 * screen for the shadow and only then shows the box. The caller then feeds it through the
 * WaitBoxSet routines and ends with WaitBoxFinish, which find the box through the weak GWaitBox.
 * Both closing paths, a button or the timer, end in CloseBox, which restores the hooked form
 * before the box is released. Handlers and messages can close the box at many points, so code that
 * runs them checks a weak reference afterwards.
 */
#include "ui/controls/UZUD_181_WaitBox.h"

#include <algorithm>

#include "fonts/Wndut.h"
#include "gfx/Dcout.h"
#include "gfx/GraphUt.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "sys/SysUt.h"
#include "text/Exceptions.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/vcl/Grids.h"

namespace {

// Weak, so a box freed along with its owner cannot leave a dangling pointer here. WaitBoxOpen sets
// it; CloseBox and the destructor clear it only if it still names their own box.
TWeak<TForm_WaitProcess> GWaitBox;

constexpr int32_t BoxWidth = 350;
// The main panel is this much smaller than the form in both directions. The strip left at the
// right and bottom shows the darkened snapshot.
constexpr int32_t ShadowSize = 8;
constexpr int32_t TitleHeight = 24;
constexpr int32_t ButtonWidth = 67;
constexpr int32_t ButtonHeight = 23;
// A COLORREF holds blue in the high byte and red in the low one, so this is red 255, green 255,
// blue 222.
constexpr COLORREF PaleYellow = 0xDEFFFF;
constexpr COLORREF Grey = 0x808080;
constexpr COLORREF Silver = 0xC0C0C0;

const char* const ClosingTexts[2] = {" [cancelled]", " [completed]"};

// X1 is exclusive, as in a RECT: X0 = 2 and X1 = 5 colour the pixels 2, 3 and 4. VLineColor treats
// Y1 the same way.
void HLineColor(HDC DC, int32_t X0, int32_t X1, int32_t Y, COLORREF C) {
  RECT R{X0, Y, X1, Y + 1};
  FillRectColor(DC, R, C);
}
void VLineColor(HDC DC, int32_t X, int32_t Y0, int32_t Y1, COLORREF C) {
  RECT R{X, Y0, X + 1, Y1};
  FillRectColor(DC, R, C);
}
// A one-pixel bevel: Light along the top and left, Dark along the bottom
// and right.
void Bevel(HDC DC, const RECT& R, COLORREF Light, COLORREF Dark) {
  HLineColor(DC, R.left, R.right, R.top, Light);
  VLineColor(DC, R.left, R.top, R.bottom, Light);
  HLineColor(DC, R.left, R.right, R.bottom - 1, Dark);
  VLineColor(DC, R.right - 1, R.top, R.bottom, Dark);
}

// Loops handling messages end when the program is asked to end; the quit
// goes back into the queue for the loop outside.
bool QuitSeen() {
  if (!Application->Terminated()) return false;
  PostQuitMessage(Application->ExitCode());
  return true;
}

} // namespace

// ======================================================================
// The scope
// ======================================================================

TWaitBoxScope::~TWaitBoxScope() {
  TForm_WaitProcess* B = FBox.Get();
  if (!B) return;
  // Another box may have been opened with a different scope, so the link is cut only if it is this
  // one. It is cut before closing because the released box lives on for a while, and its Cancel
  // handler writes through FScope.
  if (B->FScope == this) B->FScope = nullptr;
  if (!B->Closed()) B->CloseBox();
}

// ======================================================================
// The form
// ======================================================================

TForm_WaitProcess::TForm_WaitProcess(TComponent* AOwner) : TForm(AOwner) {
  SetBorderStyle(bsNone);
  SetBorderIcons(0);
  // The form sees keys before the focused button does, which lets FormKeyDown handle Enter and Esc
  // wherever the focus is.
  KeyPreview = true;
  Font().SetName("Tahoma");
  Font().SetHeight(-11);
  SetBounds(0, 0, BoxWidth, TitleHeight + 123);

  PnlShadow = new TPanel(this);
  PnlShadow->SetParent(this);
  PnlShadow->SetBevelOuter(bvNone);
  PnlShadow->SetBevelInner(bvNone);
  PnlShadow->ShowCaption = false;
  PnlShadow->SetColor(clBlack);
  PnlShadow->SetAlign(alClient);

  Pnl_Main = new TPanel(this);
  Pnl_Main->SetParent(PnlShadow);
  Pnl_Main->SetBevelOuter(bvNone);
  Pnl_Main->SetBevelInner(bvNone);
  Pnl_Main->ShowCaption = false;
  // The panel keeps its own bold font, which PaintMain uses for the title, instead of following
  // its parent.
  Pnl_Main->SetParentFont(false);
  Pnl_Main->Font().SetName("Tahoma");
  Pnl_Main->Font().SetHeight(-11);
  Pnl_Main->Font().SetStyle(fsBoldStyle);

  Btn_Cancel = new TButton(this);
  Btn_Cancel->SetParent(Pnl_Main);
  Btn_Cancel->SetCaption(Str("&Cancel"));
  Btn_Cancel->SetBounds(0, 0, ButtonWidth, ButtonHeight);
  Btn_Cancel->OnClick = [this](TObject* S) { Btn_CancelClick(S); };

  Btn_Done = new TButton(this);
  Btn_Done->SetParent(Pnl_Main);
  Btn_Done->SetCaption(Str("&Close"));
  Btn_Done->SetBounds(0, 0, ButtonWidth, ButtonHeight);
  Btn_Done->SetVisible(false);
  Btn_Done->OnClick = [this](TObject* S) { Btn_DoneClick(S); };

  Pnl_Msg = new TPanel(this);
  Pnl_Msg->SetParent(Pnl_Main);
  Pnl_Msg->SetBevelOuter(bvLowered);
  Pnl_Msg->ShowCaption = false;
  Pnl_Msg->SetColor(clWhite);

  Pnl_MsgBar = new TPanel(this);
  Pnl_MsgBar->SetParent(Pnl_Main);
  Pnl_MsgBar->SetBevelOuter(bvNone);
  Pnl_MsgBar->ShowCaption = false;
  Pnl_MsgBar->SetBorderWidth(4);
  ProgressBar = new TProgressBar(this);
  ProgressBar->SetParent(Pnl_MsgBar);
  ProgressBar->SetAlign(alBottom);
  ProgressBar->SetMin(0);
  ProgressBar->SetMax(100);

  AVIProgress = new TAnimate(this);
  AVIProgress->SetParent(Pnl_Main);
  AVIProgress->SetVisible(false);

  Timer = new TTimer(this);
  Timer->SetEnabled(false);
  Timer->OnTimer = [this](TObject* S) { TimerTimer(S); };

  OnKeyDown = [this](TObject* S, WORD& K, TShiftState Sh) { FormKeyDown(S, K, Sh); };
  OnDestroy = [this](TObject* S) { FormDestroy(S); };
  FormCreate(this);
}

TForm_WaitProcess::~TForm_WaitProcess() {
  // A box freed without closing (its owner went first) still gives back
  // what it disabled.
  if (!FClosed) {
    FClosed = true;
    // A newer box may already be registered, and it must stay so.
    if (GWaitBox == this) GWaitBox = nullptr;
    UnhookOwner();
  }
  FreeMemBitmap(FSnapshot);
  FreeMemBitmap(FRowBitmap);
  // Shorten leaves the row font selected in this context, so the context goes before the font is
  // deleted.
  if (FMeasureDC) DeleteDC(FMeasureDC);
  if (FOwnFont) DeleteObject(FOwnFont);
}

void TForm_WaitProcess::FormCreate(TObject*) {
  FLabels[0] = Str("Mask");
  FLabels[1] = Str("Start");
  FLabels[2] = Str("Path");
  FLabels[3] = Str("Count");
}

void TForm_WaitProcess::FormDestroy(TObject*) {
  FreeMemBitmap(FSnapshot);
}

// Gives the shared service font if there is one, else a font created on first use and kept. Only
// the latter belongs to the box, which is why the destructor deletes FOwnFont and nothing else.
HFONT TForm_WaitProcess::RowFont() {
  if (ControlServices.WaitBoxFont) return ControlServices.WaitBoxFont->Handle();
  if (!FOwnFont) {
    LOGFONTA L{};
    // A negative height asks for a character height of 11 pixels, without the internal leading.
    L.lfHeight = -11;
    L.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(L.lfFaceName, "Tahoma", LF_FACESIZE);
    FOwnFont = CreateFontIndirectA(&L);
  }
  return FOwnFont;
}

// Sizes the box for its kind: 24 + 72 = 96 high with the progress bar, 24 + 123 = 147 without it.
// It must run before CenterBox and TakeSnapshot, which both use the resulting size.
void TForm_WaitProcess::LayOut(uint32_t Kind) {
  const bool Bar = Kind & wbkProgressBar;
  const int32_t Extra = Bar ? 72 : 123;
  const int32_t PanelHeight = Bar ? 21 : 72;
  const int32_t H = TitleHeight + Extra;
  SetBounds(Left(), Top(), BoxWidth, H);
  Pnl_Main->SetBounds(0, 0, BoxWidth - ShadowSize, H - ShadowSize);
  // With the values here: 342 / 2 - 67 / 2 = 171 - 33 = 138. Both buttons get this place because
  // WaitBoxFinish swaps one for the other.
  const int32_t BtnLeft = (BoxWidth - ShadowSize) / 2 - ButtonWidth / 2;
  Btn_Cancel->SetBounds(BtnLeft, Pnl_Main->Height() - 32, ButtonWidth, ButtonHeight);
  Btn_Done->SetBounds(BtnLeft, Pnl_Main->Height() - 32, ButtonWidth, ButtonHeight);
  Pnl_Msg->SetBounds(4, 28, 332, PanelHeight);
  Pnl_MsgBar->SetBounds(4, 28, 332, PanelHeight);
  Pnl_Msg->SetVisible(Kind & wbkMessagePanel);
  Pnl_MsgBar->SetVisible(Bar);
  FTitleRect = RECT{4, 4, BoxWidth - ShadowSize - 4, 24};
  const int32_t ValueRight = 332 - 8;
  // Rows are 17 apart and 13 high, so their tops are 4, 21, 38 and 55. The last ends at 68, inside
  // the 72 high panel, and the gaps leave room for the lines PaintMsg draws.
  for (int32_t I = 0; I < 4; ++I) {
    const int32_t Top = 4 + 17 * I;
    FLabelRects[I] = RECT{4, Top, 46, Top + 13};
    FValueRects[I] = RECT{54, Top, ValueRight, Top + 13};
  }
}

// ---- Hooking the form underneath ----

void TForm_WaitProcess::HookOwner(HWND OwnerWindow) {
  HWND Top = TopLevelParent(OwnerWindow);
  if (!Top) Top = OwnerWindow;
  auto* Form = dynamic_cast<TForm*>(FindControl(Top));
  // Thrown before anything is replaced or disabled, so the CloseBox that follows in WaitBoxOpen
  // has nothing to restore on the form.
  if (!Form) throw Exception("The wait box needs a window of a form");
  FHooked = Form;
  FSavedResize = Form->OnResize;
  FSavedKeyDown = Form->OnKeyDown;
  FSavedDestroy = Form->OnDestroy;
  // The form can outlive the box, so its handlers hold the box weakly and do nothing once it is
  // gone.
  TWeak<TForm_WaitProcess> Self(this);
  Form->OnResize = [Self](TObject* Sender) {
    TForm_WaitProcess* B = Self.Get();
    if (!B) return;
    if (B->FSavedResize) {
      // Called through a copy: the handler may close the box, and UnhookOwner then clears
      // FSavedResize while it would still be running. For the same reason the box is looked up
      // again before it is centred.
      TNotifyEvent H = B->FSavedResize;
      H(Sender);
    }
    if (TForm_WaitProcess* B2 = Self.Get()) B2->CenterBox();
  };
  Form->OnKeyDown = [Self](TObject* Sender, WORD& Key, TShiftState Shift) {
    if (TForm_WaitProcess* B = Self.Get()) B->FormKeyDown(Sender, Key, Shift);
  };
  // The form going away takes the box with it first: nothing is left
  // pointing at it.
  Form->OnDestroy = [Self](TObject* Sender) {
    TNotifyEvent Saved;
    if (TForm_WaitProcess* B = Self.Get()) {
      // Copied out before CloseBox, which clears FSavedDestroy. The form's own handler therefore
      // still runs, after the box has let go of the form.
      Saved = B->FSavedDestroy;
      B->CloseBox();
    }
    if (Saved) Saved(Sender);
  };
  FHookInstalled = true;
  // True only if this call did the disabling. What was already disabled is not recorded, and so
  // stays disabled after the box closes.
  auto Disable = [](TControl* C) {
    if (!C || !C->Enabled()) return false;
    C->SetEnabled(false);
    return true;
  };
  if (FDisableHooked && Disable(Form)) FDisabledHooked = Form;
  TForm* Main = Application->MainForm;
  // If the hooked form is the main form, the step above has already disabled it. Disable then
  // returns false and the form is recorded once, as FDisabledHooked.
  if (FDisableMain && Main && Main != this && Disable(Main)) FDisabledMain = Main;
  for (int32_t I = 0; I < FControlCount; ++I)
    if (TControl* C = FControls[I].Get(); Disable(C)) FDisabledControls.emplace_back(C);
  CenterBox();
}

void TForm_WaitProcess::UnhookOwner() {
  // The flag keeps a box whose hooking failed, or which is already unhooked, from writing empty
  // handlers over the form's own.
  if (FHookInstalled) {
    FHookInstalled = false;
    if (TForm* Form = FHooked.Get()) {
      Form->OnResize = FSavedResize;
      Form->OnKeyDown = FSavedKeyDown;
      // Inside the form's own OnDestroy the handler is a copy: replacing
      // it here is safe.
      Form->OnDestroy = FSavedDestroy;
    }
  }
  // Dropping the copies also releases whatever the form's handlers captured, instead of holding it
  // until the box is freed.
  FSavedResize = nullptr;
  FSavedKeyDown = nullptr;
  FSavedDestroy = nullptr;
  for (auto& W : FDisabledControls)
    if (TControl* C = W.Get()) C->SetEnabled(true);
  FDisabledControls.clear();
  if (TForm* F = FDisabledHooked.Get()) F->SetEnabled(true);
  FDisabledHooked = nullptr;
  if (TForm* F = FDisabledMain.Get()) F->SetEnabled(true);
  FDisabledMain = nullptr;
}

// Centres the box over the rectangle enclosing the hooked form and the visible listed controls. A
// form at 60, 80 sized 500 by 300, with no listed controls, puts a 350 by 147 box at 60 + 75 = 135
// and 80 + 76 = 156. A target smaller than the box gives a negative offset, so the box overhangs
// it on both sides.
void TForm_WaitProcess::CenterBox() {
  TForm* Form = FHooked.Get();
  if (!Form || !Form->HandleAllocated()) return;
  RECT Target;
  GetWindowRect(Form->WindowHandle(), &Target);
  for (int32_t I = 0; I < FControlCount; ++I) {
    TControl* C = FControls[I].Get();
    auto* W = dynamic_cast<TWinControl*>(C);
    // W is null for an entry whose control is gone and for a control without a window of its own;
    // both are passed over.
    if (!W || !W->HandleAllocated() || !IsWindowVisible(W->WindowHandle())) continue;
    RECT R;
    GetWindowRect(W->WindowHandle(), &R);
    UnionRect(&Target, &Target, &R);
  }
  const int32_t X = Target.left + (Target.right - Target.left - Width()) / 2;
  const int32_t Y = Target.top + (Target.bottom - Target.top - Height()) / 2;
  SetBounds(X, Y, Width(), Height());
}

// ---- Snapshot, shadow and shape ----

void TForm_WaitProcess::TakeSnapshot() {
  // Needs the final position and size, since it copies the screen at Left and Top. A box moved
  // later keeps the picture of its first place.
  FreeMemBitmap(FSnapshot);
  const int32_t W = Width(), H = Height();
  CreateMemBitmap(nullptr, W, H, 24, nullptr, 0, FSnapshot, BmpPresets[1]);
  if (!FSnapshot.DC) throw EOutOfMemory();
  // What lies where the box will stand (the box is not shown yet).
  HDC Screen = GetDC(nullptr);
  BitBlt(FSnapshot.DC, 0, 0, W, H, Screen, Left(), Top(), SRCCOPY);
  ReleaseDC(nullptr, Screen);
  // The shadow strips lose 60 in each channel: the columns W-8..W-1 over
  // the full height and the rows H-9..H-1 up to column W-9.
  BITMAPINFO Info{};
  Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  Info.bmiHeader.biWidth = W;
  // A negative height puts the top row first, so the pixel at X, Y is Px[Y * W + X].
  Info.bmiHeader.biHeight = -H;
  Info.bmiHeader.biPlanes = 1;
  // At 32 bits each pixel fills one uint32_t and rows need no padding, whatever the depth of the
  // bitmap itself; GetDIBits and SetDIBits convert.
  Info.bmiHeader.biBitCount = 32;
  Info.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> Px(static_cast<size_t>(W) * static_cast<size_t>(H));
  // GetDIBits and SetDIBits require that the bitmap is not selected in a device context, so the
  // old one takes its place until the pixels are written back.
  HGDIOBJ Held = SelectObject(FSnapshot.DC, FSnapshot.OldBitmap);
  HDC Ref = GetDC(nullptr);
  const bool Read = GetDIBits(Ref, FSnapshot.Bitmap, 0, static_cast<UINT>(H), Px.data(), &Info,
                              DIB_RGB_COLORS) == H;
  if (Read) {
    // Takes 60 from each colour byte and stops at 0: 200, 100, 30 becomes 140, 40, 0. All three
    // lose the same, so their order in the pixel does not matter.
    auto Darken = [&](int32_t X, int32_t Y) {
      uint32_t& P = Px[static_cast<size_t>(Y) * static_cast<size_t>(W) + static_cast<size_t>(X)];
      uint32_t Out = 0;
      for (int32_t Shift = 0; Shift < 24; Shift += 8) {
        const int32_t C = static_cast<int32_t>((P >> Shift) & 0xFF);
        Out |= static_cast<uint32_t>(std::max(C - 60, 0)) << Shift;
      }
      P = Out;
    };
    for (int32_t Y = 0; Y < H; ++Y)
      for (int32_t X = std::max(W - ShadowSize, 0); X < W; ++X) Darken(X, Y);
    // Stops one column before the right strip, so the shared corner is not darkened twice. For a
    // 350 by 147 box this covers rows 138 to 146 and columns 0 to 341.
    for (int32_t Y = std::max(H - ShadowSize - 1, 0); Y < H; ++Y)
      for (int32_t X = 0; X <= W - ShadowSize - 1; ++X) Darken(X, Y);
    SetDIBits(Ref, FSnapshot.Bitmap, 0, static_cast<UINT>(H), Px.data(), &Info, DIB_RGB_COLORS);
  }
  ReleaseDC(nullptr, Ref);
  SelectObject(FSnapshot.DC, Held);
}

// Joins two rectangles offset by the shadow's size, which leaves out an 8 by 8 square at the top
// right and another at the bottom left. The shadow thus looks cast down and to the right.
void TForm_WaitProcess::ShapeWindow() {
  HWND Wnd = Handle();
  if (!Wnd) throw Exception("The wait box has no window");
  const int32_t W = Width(), H = Height();
  HRGN A = CreateRectRgn(0, 0, W - ShadowSize, H - ShadowSize);
  HRGN B = CreateRectRgn(ShadowSize, ShadowSize, W, H);
  CombineRgn(A, A, B, RGN_OR);
  DeleteObject(B);
  // The window owns the region from here on.
  if (!SetWindowRgn(Wnd, A, FALSE)) DeleteObject(A);
}

// ---- Painting ----

void TForm_WaitProcess::PaintShadow(TObject*) {
  HDC DC = PnlShadow->Canvas().Handle;
  // The whole snapshot is drawn, but Pnl_Main covers all but the strips. Without a snapshot the
  // strips are plain black.
  if (FSnapshot.DC)
    BitBlt(DC, 0, 0, Width(), Height(), FSnapshot.DC, 0, 0, SRCCOPY);
  else
    FillRectColor(DC, PnlShadow->ClientRect(), 0);
}

void TForm_WaitProcess::PaintMain(TObject*) {
  HDC DC = Pnl_Main->Canvas().Handle;
  RECT R = Pnl_Main->ClientRect();
  FillRectColor(DC, R, ColorToRGB(clBtnFace));
  Bevel(DC, R, 0xFFFFFF, Grey);
  FillRectColor(DC, FTitleRect, GetSysColor(COLOR_ACTIVECAPTION));
  RECT T = FTitleRect;
  InflateRect(&T, -4, 0);
  HGDIOBJ Old = SelectObject(DC, Pnl_Main->Font().Handle());
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, GetSysColor(COLOR_CAPTIONTEXT));
  // DT_NOPREFIX draws an ampersand in the title as it is, rather than underlining the next letter.
  DrawTextA(DC, FTitle.c_str(), FTitle.Length(), &T,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(DC, Old);
}

void TForm_WaitProcess::DrawRowText(HDC DC, const RECT& R, const Str& Text, COLORREF Back) {
  const int32_t W = R.right - R.left, H = R.bottom - R.top;
  if (W <= 0 || H <= 0) return;
  // One bitmap the size of the widest row, kept for the box's life: the
  // status rows are redrawn for every file a scan reports.
  if (!FRowBitmap.DC) CreateMemBitmap(DC, 332, 17, 0, nullptr, 0, FRowBitmap, BmpPresets[0]);
  // Text is composed off screen so that the cleared background never flashes. A rectangle over 332
  // by 17, or a failed bitmap, falls back to drawing straight into DC.
  const bool Buffered = FRowBitmap.DC && W <= 332 && H <= 17;
  HDC Target = Buffered ? FRowBitmap.DC : DC;
  RECT Local = Buffered ? RECT{0, 0, W, H} : R;
  FillRectColor(Target, Local, Back);
  HGDIOBJ Old = SelectObject(Target, RowFont());
  SetBkMode(Target, TRANSPARENT);
  SetTextColor(Target, 0);
  DrawTextA(Target, Text.c_str(), Text.Length(), &Local, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SelectObject(Target, Old);
  if (Buffered) BitBlt(DC, R.left, R.top, W, H, FRowBitmap.DC, 0, 0, SRCCOPY);
}

void TForm_WaitProcess::PaintRow(HDC DC, int32_t Row) {
  // The rows from the top: mask, start, path, count; labels on pale
  // yellow, values on white.
  DrawRowText(DC, FLabelRects[Row], FLabels[Row], PaleYellow);
  DrawRowText(DC, FValueRects[Row], FValues[Row], 0xFFFFFF);
}

void TForm_WaitProcess::PaintRowNow(int32_t Row) {
  // Counted before the checks, so a box that shows only the progress bar counts the request though
  // nothing is drawn.
  ++FRowPaints;
  if (!Pnl_Msg->Visible() || !Pnl_Msg->HandleAllocated()) return;
  // Draws at once instead of invalidating, so a new value appears even if the caller handles no
  // messages between two updates.
  HDC DC = GetDC(Pnl_Msg->WindowHandle());
  if (!DC) return;
  // The label never changes: the value alone.
  DrawRowText(DC, FValueRects[Row], FValues[Row], 0xFFFFFF);
  ReleaseDC(Pnl_Msg->WindowHandle(), DC);
}

void TForm_WaitProcess::PaintMsg(TObject*) {
  HDC DC = Pnl_Msg->Canvas().Handle;
  RECT R = Pnl_Msg->ClientRect();
  // The saved state brings back the clip region, without which the rows drawn at the end would be
  // cut out as well.
  const int32_t Saved = SaveDC(DC);
  for (int32_t I = 0; I < 4; ++I) {
    // The background fills below skip the text cells, which PaintRow then covers itself. The texts
    // therefore do not flicker.
    ExcludeClipRect(DC, FLabelRects[I].left, FLabelRects[I].top, FLabelRects[I].right,
                    FLabelRects[I].bottom);
    ExcludeClipRect(DC, FValueRects[I].left, FValueRects[I].top, FValueRects[I].right,
                    FValueRects[I].bottom);
  }
  FillRectColor(DC, R, ColorToRGB(Pnl_Msg->Color()));
  Bevel(DC, R, Grey, 0xFFFFFF);
  RECT Frame = R;
  InflateRect(&Frame, -1, -1);
  FrameRect(DC, &Frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  RECT Col{2, 2, 48, R.bottom - 2};
  FillRectColor(DC, Col, PaleYellow);
  VLineColor(DC, 48, 2, R.bottom - 2, Grey);
  // The lines fall at 19, 36 and 53, between the end of one row (17, 34, 51) and the start of the
  // next (21, 38, 55).
  for (int32_t I = 1; I <= 3; ++I) HLineColor(DC, 2, R.right - 1, 17 * I + 2, Silver);
  RestoreDC(DC, Saved);
  for (int32_t I = 0; I < 4; ++I) PaintRow(DC, I);
}

Str TForm_WaitProcess::Shorten(const Str& Path, int32_t Row) {
  RECT R = FValueRects[Row];
  // Measures 8 pixels short of the cell: 324 - 54 - 8 = 262 for a value row.
  R.right -= 8;
  // A measuring context kept with the box, its font selected once.
  if (!FMeasureDC) {
    FMeasureDC = CreateCompatibleDC(nullptr);
    if (!FMeasureDC) return Path;
    SelectObject(FMeasureDC, RowFont());
  }
  Str Out;
  EllipsizePath(Path, R, FMeasureDC, 0x4000, Out);
  return Out;
}

// ---- Buttons, keys, timer ----

void TForm_WaitProcess::Btn_CancelClick(TObject*) {
  Btn_Cancel->SetEnabled(false);
  // Null once the scope has ended, or when the box was opened without one; Cancel then only stops
  // the run.
  if (FScope) FScope->Status = WaitBoxCancelled;
  // The box itself stays open. With auto-close the next timer tick closes it, otherwise it waits
  // for the caller to finish or leave.
  FRunning = false;
}

void TForm_WaitProcess::Btn_DoneClick(TObject*) {
  if (!FAutoClose && !FRunning) CloseBox();
}

// Serves both the box's own keys and those of the hooked form. Enter and Esc are kept from the
// form's saved handler even when they press no button; other keys are passed on to it.
void TForm_WaitProcess::FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift) {
  if (Key == VK_RETURN) {
    WaitBoxClose();
  } else if (Key == VK_ESCAPE) {
    if (FRunning) WaitBoxCancel();
  } else if (FSavedKeyDown) {
    // A copy, because the handler may close the box and so clear FSavedKeyDown during the call.
    TKeyEvent H = FSavedKeyDown;
    H(Sender, Key, Shift);
  }
}

void TForm_WaitProcess::TimerTimer(TObject*) {
  if (!FAutoClose) return;
  if (FRunning) {
    // The first interval applies to one tick only. With 1000 and 100 the box stays for at least
    // about a second, and after that it closes within about 100 ms of the run ending.
    Timer->SetInterval(FLaterInterval);
    return;
  }
  CloseBox();
}

void TForm_WaitProcess::CloseBox() {
  if (FClosed) return;
  // The global and FClosed change first: waiting loops then see no box, and a CloseBox reached
  // again from the steps below returns at once.
  if (GWaitBox == this) GWaitBox = nullptr;
  FClosed = true;
  FWaiting = false;
  Timer->SetEnabled(false);
  AVIProgress->Stop();
  // The forms are enabled before the box hides, because Windows passes over disabled windows when
  // it picks the next one to activate.
  UnhookOwner();
  Hide();
  // Freed after the event that closed it (its own Close click included).
  Release();
}

// ======================================================================
// Routines
// ======================================================================

TForm_WaitProcess* WaitBoxCurrent() {
  TForm_WaitProcess* B = GWaitBox.Get();
  return B && !B->Closed() ? B : nullptr;
}

void WaitBoxWaitForPrevious() {
  while (WaitBoxCurrent()) {
    if (QuitSeen()) return;
    Application->HandleMessage();
  }
}

void WaitBoxOpen(HWND Owner, TWaitBoxScope* Scope, bool DisableMainForm, bool DisableHookedForm,
                 bool AutoClose, int32_t FirstInterval, int32_t LaterInterval, uint32_t Kind,
                 const std::vector<TControl*>& Controls) {
  TComponent* BoxOwner = Application->MainForm ? static_cast<TComponent*>(Application->MainForm)
                                               : static_cast<TComponent*>(Application);
  auto* Box = new TForm_WaitProcess(BoxOwner);
  // Messages handled below may free the box, so Self is asked before Box is used again.
  TWeak<TForm_WaitProcess> Self(Box);
  // An earlier box of the same scope is forgotten by it.
  if (Scope) {
    if (TForm_WaitProcess* Old = Scope->FBox.Get(); Old && Old->FScope == Scope)
      Old->FScope = nullptr;
    Scope->FBox = Box;
  }
  GWaitBox = Box;
  try {
    Box->FClosed = false;
    Box->FWaiting = false;
    Box->FDisableMain = DisableMainForm;
    Box->FDisableHooked = DisableHookedForm;
    Box->FAutoClose = AutoClose;
    for (TControl* C : Controls) {
      if (!C) continue;
      if (Box->FControlCount >= WaitBoxMaxControls) break;
      Box->FControls[Box->FControlCount++] = C;
    }
    // Shorter intervals, zero and negative ones included, are raised to 100 ms; 50 becomes 100.
    Box->FFirstInterval = static_cast<uint32_t>(std::max(FirstInterval, 100));
    Box->FLaterInterval = static_cast<uint32_t>(std::max(LaterInterval, 100));
    Box->Timer->SetInterval(Box->FFirstInterval);
    // The raw pointer is enough here: the panels belong to the box and go with it.
    Box->Pnl_Main->OnResize = [Box](TObject*) { Box->Pnl_Main->Invalidate(); };
    Box->Pnl_Main->OnPaint = [Box](TObject* S) { Box->PaintMain(S); };
    Box->Pnl_Msg->OnPaint = [Box](TObject* S) { Box->PaintMsg(S); };
    Box->PnlShadow->OnPaint = [Box](TObject* S) { Box->PaintShadow(S); };
    Box->FRunning = true;
    Box->LayOut(Kind);
    Box->FValues[3] = Str("0");
    Box->FScope = Scope;
    Box->HookOwner(Owner);
    // The form underneath fully painted before it is copied.
    if (TForm* F = Box->FHooked.Get(); F && F->HandleAllocated()) UpdateWindow(F->WindowHandle());
    // Lets other windows finish painting before the screen is copied. Anything may run here,
    // including the end of the hooked form, hence the check that follows.
    Application->ProcessMessages();
    if (!Self || Box->Closed() || !Box->FHooked)
      throw Exception("The window under the wait box was closed");
    Box->TakeSnapshot();
    // The region is set before Show, so the cut corners are never seen filled.
    Box->ShapeWindow();
    Box->Timer->SetEnabled(AutoClose);
    Box->Show();
    if (!Self || Box->Closed()) throw Exception("The wait box was closed while it opened");
    Box->SetFocus();
    if (Box->Btn_Cancel->CanFocus()) Box->Btn_Cancel->SetFocus();
  } catch (...) {
    // The box may be closed or even freed by now. A second CloseBox does nothing, and a freed box
    // gives null here.
    if (TForm_WaitProcess* B = Self.Get()) {
      B->AVIProgress->Stop();
      B->CloseBox();
    }
    throw;
  }
}

void WaitBoxStartForGrid(TMainStream_Info& Table, TWaitBoxScope& Scope) {
  // Opening replaces GWaitBox, so an earlier box has to be gone first; otherwise the routines
  // could no longer reach it.
  WaitBoxWaitForPrevious();
  auto* Grid = dynamic_cast<TDrawGrid*>(Table.Grid);
  if (!Grid) throw Exception("The table has no grid");
  // Without the service the box does not close by itself.
  const bool Auto = ControlServices.GetAutoCloseScanProgressSetting &&
                    ControlServices.GetAutoCloseScanProgressSetting();
  WaitBoxOpen(Grid->Handle(), &Scope, false, true, Auto, 1000, 100, wbkMessagePanel, {});
}

void WaitBoxStartOverMain(HWND Owner, TWaitBoxScope& Scope, bool AutoClose) {
  WaitBoxWaitForPrevious();
  // The main form is listed for its place, not to be disabled: HookOwner has already done that
  // through the flags. CenterBox then centres over the main form and the owner's form together.
  WaitBoxOpen(Owner, &Scope, true, true, AutoClose, 1000, 1000, wbkProgressBar,
              {Application->MainForm});
}

bool WaitBoxStartIfMany(HWND Owner, TWaitBoxScope& Scope, bool AutoClose, int32_t Count) {
  WaitBoxWaitForPrevious();
  // The wait above happens for small counts too; 99 returns false and leaves the scope without a
  // new box, 100 opens one.
  if (!IsManyItems(Count)) return false;
  WaitBoxOpen(Owner, &Scope, true, true, AutoClose, 1000, 1000, wbkProgressBar,
              {Application->MainForm});
  return true;
}

void WaitBoxSetTask(const Str& Message, const Str& Folder, const Str& Mask) {
  TForm_WaitProcess* B = WaitBoxCurrent();
  if (!B) return;
  B->FTitle = Message;
  B->FValues[0] = Mask.Empty() ? Str("All files") : Mask;
  B->FValues[1] = B->Shorten(Folder, 1);
  // The path row shows the start folder until WaitBoxSetStatus reports a path.
  B->FValues[2] = B->Shorten(Folder, 2);
  B->Pnl_Main->Repaint();
  for (int32_t Row = 0; Row < 3; ++Row) B->PaintRowNow(Row);
}

void WaitBoxSetStatus(const Str* CountA, const Str* CountB, const Str* Path) {
  TForm_WaitProcess* B = WaitBoxCurrent();
  if (!B) return;
  const bool SameA = !CountA || SameStr(*CountA, B->FLastCountA);
  const bool SameB = !CountB || SameStr(*CountB, B->FLastCountB);
  const bool SamePath = !Path || SameStr(*Path, B->FLastPath);
  // A null text counts as unchanged. If one text differs, the rows of all the texts passed are
  // repainted, not only the changed one.
  if (SameA && SameB && SamePath) return;
  if (CountA || CountB) {
    // An absent half is stored as empty, so it does not linger: "12" with "files" shows "12
    // files", and a later "13" alone shows "13".
    B->FLastCountA = CountA ? *CountA : Str();
    B->FLastCountB = CountB ? *CountB : Str();
    Str Text = B->FLastCountA;
    if (CountB) {
      Text += " ";
      Text += *CountB;
    }
    B->FValues[3] = Text;
    B->PaintRowNow(3);
  }
  if (Path) {
    // The full path is kept for the comparison, since two different paths may look alike once
    // shortened.
    B->FLastPath = *Path;
    B->FValues[2] = B->Shorten(*Path, 2);
    B->PaintRowNow(2);
  }
}

void WaitBoxSetProgress(int32_t Maximum, int32_t Position) {
  TForm_WaitProcess* B = WaitBoxCurrent();
  if (!B) return;
  // The maximum goes first because a progress bar limits its position to the current range: moving
  // from 100 to 500 with position 300 would otherwise stop at 100.
  B->ProgressBar->SetMax(Maximum);
  B->ProgressBar->SetPosition(Position);
  // Gives a Cancel click the chance to be handled. The box may be closed during this call, so it
  // is not used afterwards.
  Application->ProcessMessages();
}

void WaitBoxCancel() {
  TForm_WaitProcess* B = WaitBoxCurrent();
  // Going through the button keeps its rules: after one Cancel it is disabled, so another writes
  // nothing to the status word.
  if (B && B->Btn_Cancel->Enabled() && B->Btn_Cancel->Visible()) B->Btn_Cancel->Click();
}

void WaitBoxClose() {
  TForm_WaitProcess* B = WaitBoxCurrent();
  // Close is hidden until WaitBoxFinish shows it, so Enter does nothing during the run.
  if (B && B->Btn_Done->Enabled() && B->Btn_Done->Visible()) B->Btn_Done->Click();
}

void WaitBoxFinish(int32_t ClosingIndex) {
  TForm_WaitProcess* B = WaitBoxCurrent();
  if (!B) return;
  TWeak<TForm_WaitProcess> Self(B);
  B->FTitle += ClosingTexts[ClosingIndex == 0 ? 0 : 1];
  B->Pnl_Main->Repaint();
  B->AVIProgress->Stop();
  // From here a Cancel can no longer change the status of a job that has ended.
  B->Btn_Cancel->SetEnabled(false);
  B->FRunning = false;
  if (B->FAutoClose) {
    B->CloseBox();
    return;
  }
  B->Btn_Cancel->SetVisible(false);
  B->Btn_Done->SetVisible(true);
  if (B->Btn_Done->CanFocus()) B->Btn_Done->SetFocus();
  B->FWaiting = true;
  // Holds the caller here while messages run, until the user closes the box. Self is tested first,
  // since the box may be freed between two messages. On a quit the box stays open, and the
  // caller's scope closes it.
  while (Self && !Self->Closed()) {
    if (QuitSeen()) return;
    Application->HandleMessage();
  }
}
