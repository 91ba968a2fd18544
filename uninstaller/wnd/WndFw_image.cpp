// Progress bars and image windows.
#include <algorithm>
#include <cmath>

#include "gfx/GraphUt.h"
#include "uninstaller/wnd/WndFw.h"

// ---- Progress bar ----

void TWnd_Progress_M::AfterCreate() {
  TWnd_Child::AfterCreate();
  NoErase = true;
  Max = 100;
  Range = 100;
  BarColor = 0x800000;
}

// The bar's length is (Position - Min) * width / Range: with Min 0, Range 100 and an inner width
// of 200, position 25 gives 50 pixels. The arithmetic is 64-bit because the product can exceed 32
// bits.
void TWnd_Progress_M::BarRect(RECT& Bar) {
  RECT client = ClientRect;
  if (Handle) GetClientRect(Handle, &client);
  InnerRect(client, 3, Bar);
  const int64_t width = RectWidth(Bar);
  // The bar starts at Min: a position below it draws nothing, above Max
  // the full width.
  int64_t length = Range > 0 ? (int64_t(Position) - Min) * width / Range : 0;
  // An inner width below 0 makes the upper bound 0, since std::clamp needs a lower bound that is
  // not above the upper one.
  length = std::clamp<int64_t>(length, 0, width < 0 ? 0 : width);
  Bar.right = Bar.left + static_cast<int32_t>(length);
}

void TWnd_Progress_M::SetRange(int32_t NewMin, int32_t NewMax) {
  if (NewMin == Min && NewMax == Max) return;
  Min = NewMin;
  Max = NewMax;
  // The difference of two 32-bit limits may not fit in 32 bits, so it is taken in 64 and capped.
  // Equal limits give Range 0, which BarRect shows as an empty bar instead of dividing by zero.
  const int64_t range = int64_t(NewMax) - NewMin;
  Range = range > INT32_MAX ? INT32_MAX : static_cast<int32_t>(range);
  Repaint();
}

// Only the strip between the old and new bar ends is invalidated. At 200 pixels for a Range of
// 100, going from 25 to 40 repaints 30 pixels. The position is stored even without a window, so a
// later paint shows it.
void TWnd_Progress_M::SetPosition(int32_t NewPosition) {
  if (NewPosition == Position) return;
  RECT before, after;
  BarRect(before);
  Position = NewPosition;
  BarRect(after);
  if (!Handle || Detached) return;
  const RECT strip{std::min(before.right, after.right), after.top,
                   std::max(before.right, after.right), after.bottom};
  if (strip.right > strip.left) InvalidateRect(Handle, &strip, FALSE);
  // Paints at once instead of waiting for the message loop, so progress shows while the calling
  // thread is busy.
  UpdateWindow(Handle);
}

void TWnd_Progress_M::StepBy(int32_t N) {
  SetPosition(Position + N);
}

void TWnd_Progress_M::DrawContent(TPaintRecord& Record) {
  RECT bar;
  BarRect(bar);
  // A handler takes over the whole drawing, including the area beyond the bar that the code below
  // would fill.
  if (OnDrawBar) {
    OnDrawBar(*this, Record.PS.hdc, bar, Record.DrawRect);
    return;
  }
  FillRectColor(Record.PS.hdc, bar, BarColor);
  // The bar never erases (no flicker), so what a shorter bar uncovered is
  // filled here, or the old length would stay on screen.
  RECT rest = Record.DrawRect;
  rest.left = std::max(bar.right, rest.left);
  if (rest.right > rest.left) FillWithFill(Record.PS.hdc, rest, Record.DrawRect, Background);
}

void TWnd_Progress_M_Label::AfterCreate() {
  TWnd_Progress_M::AfterCreate();
  TWnd* frame = AddFrame(0, 0);
  Label = new TWnd_Label_AutoSize();
  // The label is created in the bar's frame, as a sibling of the bar. AddFrame gave the bar
  // alFill, and docks are placed before fills, so the label takes its width on the left and the
  // bar gets the rest.
  Label->Create(Str(), frame->Handle);
  Label->SetAlign(alDockLeft | alClip);
  Label->SetTextFormat(0x900);
  Label->Transparent = true;
  TWnd* labelFrame = Label->AddFrameWithMargins(0, 0, 0, 0, 6, 0);
  labelFrame->Transparent = true;
  // While hidden, the label's frame is skipped by AlignInPass, so the bar has the full width and
  // the 6 pixel gap disappears too.
  labelFrame->SetCollapseWhenHidden(true);
  labelFrame->Show(false);
}

void TWnd_Progress_M_Label::SetText(const Str& Text) {
  if (!Label) return;
  Label->Outermost()->Show(!Text.Empty());
  Label->SetText(Text);
}

// ---- Image ----

void TWnd_Image::AfterCreate() {
  TWnd_Child::AfterCreate();
  ImageAlign = 514;
  ModeWord = 514;
}

void TWnd_Image::BeforeDestroy() {
  ReleasePicture();
  TWnd_Child::BeforeDestroy();
}

namespace {

// Zero stands for "no zoom". 100 percent and negative values both become 0, so SetScaling can
// compare settings directly; 50 percent stays 0.5.
double NormalisedZoom(double Zoom) {
  return (Zoom == 1.0 || Zoom < 0) ? 0 : Zoom;
}

} // namespace

// Mode carries the alignment in its low word and the fit flags in its high word: 0x00C00202 gives
// ImageAlign 0x202 and FitFlags 0xC0. Fit flags win over a zoom, which counts only when they are
// 0.
void TWnd_Image::SetScaling(int32_t X, int32_t Y, int32_t Percent, uint32_t Mode) {
  const double zoom = NormalisedZoom(Percent * 0.01);
  if (X == OffsetX && Y == OffsetY && zoom == ZoomX && zoom == ZoomY && Mode == ModeWord) return;
  ScaleMode = 2;
  OffsetX = X;
  OffsetY = Y;
  ModeWord = Mode;
  ImageAlign = Mode & 0xFFFF;
  FitFlags = Mode >> 16;
  ZoomX = ZoomY = zoom;
  if (zoom != 0 && FitFlags == 0) ScaleMode = 1;
  ImageChanged();
}

void TWnd_Image::ComputeDisplaySize() {
  // A local copy of the mode is used. A mode that lacks what it needs falls back to 0, the natural
  // size, for this run only, while ScaleMode stays set for the next. The test for 0 must therefore
  // come last.
  int32_t mode = ScaleMode;
  int32_t w = DisplayWidth, h = DisplayHeight;
  int32_t ox = OffsetX, oy = OffsetY;
  if (mode == 1) {
    ZoomX = NormalisedZoom(ZoomX);
    ZoomY = NormalisedZoom(ZoomY);
    if (ZoomX > 0 && ZoomY > 0) {
      // Rounds to the nearest pixel, halves away from zero: 33 x 20 at 0.5 becomes 17 x 10.
      w = static_cast<int32_t>(std::lround(PictureWidth * ZoomX));
      h = static_cast<int32_t>(std::lround(PictureHeight * ZoomY));
    } else {
      mode = 0;
    }
  }
  if (mode == 3) {
    if (FixedWidth > 0 && FixedHeight > 0) {
      w = FixedWidth;
      h = FixedHeight;
    } else {
      mode = 0;
    }
  }
  if (mode == 2) {
    if (FitFlags == 0) {
      mode = 0;
    } else {
      const uint32_t flags = FitFlags == 0x8000 ? 0xC0 : FitFlags;
      RECT client = ClientRect;
      if (Handle) GetClientRect(Handle, &client);
      RECT inner;
      InnerRect(client, 3, inner);
      // When fitting, the offsets act as margins on both sides: an offset of 10 leaves 180 of 200
      // pixels. With alignment 0x202 they are then dropped, so that they do not also shift the
      // picture.
      InflateRect(&inner, -ox, -oy);
      const RECT natural{0, 0, PictureWidth, PictureHeight};
      double rx = 0, ry = 0;
      RECT fitted;
      FitRectInRect(natural, inner, rx, ry, flags, fitted);
      w = RectWidth(fitted);
      h = RectHeight(fitted);
      if (ImageAlign == 0x202) ox = oy = 0;
    }
  }
  if (mode == 0) {
    w = PictureWidth;
    h = PictureHeight;
  }
  // SizeDirty forces the notification for a newly loaded picture even if it has the same size and
  // place as the one before.
  if (SizeDirty || w != DisplayWidth || h != DisplayHeight || ox != DisplayOffsetX ||
      oy != DisplayOffsetY || ImageAlign != DisplayAlign) {
    DisplayWidth = w;
    DisplayHeight = h;
    DisplayOffsetX = ox;
    DisplayOffsetY = oy;
    DisplayAlign = ImageAlign;
    SizeDirty = false;
    DisplaySizeChanged();
  }
}

// The order matters: auto-sizing uses the display size just computed, and the picture is placed in
// the client area that auto-sizing leaves. The handler runs after both.
void TWnd_Image::ImageChanged() {
  ComputeDisplaySize();
  RequestAutoSize();
  PlacePicture();
  if (OnImageChanged) OnImageChanged(*this);
  Invalidate();
}

void TWnd_Image::PlacePicture() {
  RECT client = ClientRect;
  if (Handle) GetClientRect(Handle, &client);
  RECT inner;
  InnerRect(client, 3, inner);
  const RECT size{0, 0, DisplayWidth, DisplayHeight};
  AlignRectInRect(size, inner, DisplayOffsetX, DisplayOffsetY,
                  static_cast<uint16_t>(DisplayAlign | 0x4040), PictureRect);
}

void TWnd_Image::DisplaySizeChanged() {}

void TWnd_Image::PictureLoaded() {
  HasPicture = true;
  SizeDirty = true;
  ReadPictureSize();
  ImageChanged();
}

void TWnd_Image::ReadPictureSize() {
  PictureWidth = PictureHeight = 0;
}

void TWnd_Image::ReleasePicture() {
  HasPicture = false;
  SizeDirty = false;
}

void TWnd_Image::Moved() {
  // Of the scale modes, only fitting depends on the client area, so the others need no new size
  // here.
  if (ScaleMode == 2) ComputeDisplaySize();
  TWnd_Child::Moved();
}

void TWnd_Image::AutoSizeContent() {
  // Flags 2 and 8 add the non-client edges and frame margins, so the client area ends up with room
  // for the picture.
  SetSizeFromRect(this, RECT{0, 0, DisplayWidth, DisplayHeight}, 10);
}

void TWnd_Image::DrawImage(HDC) {}
void TWnd_Image::BeforeDrawImage(HDC) {}

void TWnd_Image::DrawAroundImage(TPaintRecord& Record) {
  if (Transparent || !Record.PS.hdc) return;
  const int saved = SaveDC(Record.PS.hdc);
  // The picture is already drawn at this point, so its rectangle is cut out of the clip region
  // before the background is filled. SaveDC and RestoreDC keep that cut from affecting later
  // drawing.
  ExcludeClipRect(Record.PS.hdc, PictureRect.left, PictureRect.top, PictureRect.right,
                  PictureRect.bottom);
  FillWithFill(Record.PS.hdc, Record.PS.rcPaint, Record.DrawRect, Background);
  RestoreDC(Record.PS.hdc, saved);
}

void TWnd_Image::DrawContent(TPaintRecord& Record) {
  PlacePicture();
  BeforeDrawImage(Record.PS.hdc);
  DrawImage(Record.PS.hdc);
  DrawAroundImage(Record);
}

void TWnd_ImageIcon::SetIcon(HICON NewIcon, UINT ImageType) {
  ReleasePicture();
  if (!NewIcon) return;
  Icon = static_cast<HICON>(CopyImage(NewIcon, ImageType, 0, 0, LR_COPYRETURNORG));
  IsIcon = ImageType == IMAGE_ICON;
  if (Icon) PictureLoaded();
}

void TWnd_ImageIcon::LoadSystemIcon(LPCSTR Id) {
  SetIcon(LoadIconA(nullptr, Id), IMAGE_ICON);
}

void TWnd_ImageIcon::ReadPictureSize() {
  PictureWidth = PictureHeight = 0;
  ICONINFO info{};
  if (!Icon || !GetIconInfo(Icon, &info)) return;
  // Replaces what SetIcon derived from the image type. ReleasePicture chooses between DestroyIcon
  // and DestroyCursor by it.
  IsIcon = info.fIcon != FALSE;
  BITMAP mask{};
  if (info.hbmMask && GetObjectA(info.hbmMask, sizeof mask, &mask)) {
    PictureWidth = mask.bmWidth;
    // A monochrome icon's mask holds both masks, one above the other.
    PictureHeight = info.hbmColor ? mask.bmHeight : mask.bmHeight / 2;
  }
  // GetIconInfo creates both bitmaps for the caller, so they must be deleted here or every call
  // would leak GDI objects.
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
}

void TWnd_ImageIcon::DrawImage(HDC DC) {
  if (!Icon || !DC) return;
  HBRUSH brush = Transparent ? nullptr : GetBackgroundBrush();
  // FrameStep selects the frame of an animated cursor. A failed draw means the step is past the
  // last frame, so drawing restarts at 0. Failing already at step 1 means there is a single frame,
  // and the timer is stopped.
  if (!DrawIconEx(DC, PictureRect.left, PictureRect.top, Icon, PictureWidth, PictureHeight,
                  static_cast<UINT>(FrameStep), brush, DI_NORMAL)) {
    if (FrameStep == 1) KillTimer();
    FrameStep = 0;
    DrawIconEx(DC, PictureRect.left, PictureRect.top, Icon, PictureWidth, PictureHeight, 0, brush,
               DI_NORMAL);
  }
}

void TWnd_ImageIcon::Timer() {
  ++FrameStep;
  Repaint();
}

void TWnd_ImageIcon::ReleasePicture() {
  KillTimer();
  if (Icon) {
    if (IsIcon)
      DestroyIcon(Icon);
    else
      DestroyCursor(Icon);
  }
  Icon = nullptr;
  TWnd_Image::ReleasePicture();
}

// Kind follows the Win32 values IMAGE_ICON (1) and IMAGE_CURSOR (2); other values give null.
HANDLE LoadIconOrCursor(HINSTANCE Instance, LPCSTR Name, int32_t Kind) {
  if (Kind == 1) return LoadIconA(Instance, Name);
  if (Kind == 2) return LoadCursorA(Instance, Name);
  return nullptr;
}
