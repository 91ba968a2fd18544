/*
 * Wraps GDI for the controls: a font description that makes its handle on demand, a canvas that
 * draws on a device context lent to it, and a picture kept in a 24-bit memory bitmap. A shape call
 * creates the pen or brush it needs and deletes it before returning, so a new colour or style
 * counts from the next call. Text calls select the canvas's font first. Font and picture changes
 * end in OnChange, once the new state is in place; a bare bitmap announces nothing.
 */
#include "ui/vcl/Graphics.h"

#include <cstring>

#include "fonts/FontUt.h"
#include "gfx/DcBmpUt_image.h"
#include "gfx/GraphUt.h"
#include "sys/FilesUt.h"

COLORREF ColorToRGB(TColor Color) {
  return ResolveSysColor(Color);
}

// ---- TFont ----

bool FontColorKeepsHandle = true;

TFont::TFont() {
  FLog = DefaultLogFont;
  FLog.lfCharSet = DEFAULT_CHARSET;
}

TFont::~TFont() {
  if (FHandle) DeleteObject(FHandle);
}

// The font owns this handle and deletes it on any change that does not count as colour only, so
// ask for it again after a change instead of keeping it.
HFONT TFont::Handle() {
  if (!FHandle) FHandle = CreateFontIndirectA(&FLog);
  return FHandle;
}

// The old handle goes before OnChange runs, so a handler that calls Handle() gets the new font.
void TFont::Changed(bool ColorOnly) {
  ColorOnly = ColorOnly && FontColorKeepsHandle;
  // A colour is no part of the font object: the handle stays and holders
  // need only repaint.
  if (FHandle && !ColorOnly) {
    DeleteObject(FHandle);
    FHandle = nullptr;
  }
  if (OnChange) {
    // Saved and put back because a handler may change the font again, which nests this call. The
    // font must outlive its handler: it is written to afterwards.
    const bool Saved = FColorOnlyChange;
    FColorOnlyChange = ColorOnly;
    TNotifyEvent H = OnChange;
    H(this);
    FColorOnlyChange = Saved;
  }
}

void TFont::SetName(const Str& Value) {
  if (Name() == Value) return;
  // Clearing the whole field first keeps the tail of a longer old name out, and copying at most
  // LF_FACESIZE - 1 bytes leaves the closing zero.
  std::memset(FLog.lfFaceName, 0, sizeof FLog.lfFaceName);
  std::strncpy(FLog.lfFaceName, Value.c_str(), LF_FACESIZE - 1);
  Changed();
}

void TFont::SetHeight(int32_t Value) {
  if (FLog.lfHeight == Value) return;
  FLog.lfHeight = Value;
  Changed();
}

// A negative lfHeight is a character height in pixels, hence the sign. At 96 dpi SetSize(10)
// stores -13, and 13 * 72 / 96 = 9.75 rounds back to 10.
int32_t TFont::Size() const {
  return -MulDiv(FLog.lfHeight, 72, FontUtDpiY);
}

void TFont::SetSize(int32_t Points) {
  SetHeight(-MulDiv(Points, FontUtDpiY, 72));
}

TFontStyles TFont::Style() const {
  return GetLogFontStyle(FLog);
}

void TFont::SetStyle(TFontStyles Value) {
  if (Style() == Value) return;
  SetLogFontStyle(Value, FLog);
  Changed();
}

void TFont::SetCharset(uint8_t Value) {
  if (FLog.lfCharSet == Value) return;
  FLog.lfCharSet = Value;
  Changed();
}

void TFont::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  Changed(true);
}

void TFont::Assign(const TFont& Source) {
  if (&Source == this || SameAs(Source)) return;
  // Compared before FLog is overwritten; afterwards the two would be equal and each change would
  // pass for a colour change.
  const bool ColorOnly = SameLogFont(FLog, Source.FLog);
  FLog = Source.FLog;
  FColor = Source.FColor;
  Changed(ColorOnly);
}

// Fires OnChange and drops the handle even when the description is the same.
void TFont::AssignLogFont(const LOGFONTA& Log) {
  FLog = Log;
  Changed();
}

bool TFont::SameAs(const TFont& Other) const {
  return FColor == Other.FColor && SameLogFont(FLog, Other.FLog);
}

// ---- TCanvas ----

void TCanvas::SelectFont() {
  SelectObject(Handle, Font.Handle());
  SetTextColor(Handle, ColorToRGB(Font.Color()));
}

void TCanvas::FillRect(const RECT& R) {
  if (Brush.Style == bsClear) return;
  HBRUSH B = CreateSolidBrush(ColorToRGB(Brush.Color));
  ::FillRect(Handle, &R, B);
  DeleteObject(B);
}

void TCanvas::FrameRect(const RECT& R) {
  HBRUSH B = CreateSolidBrush(ColorToRGB(Brush.Color));
  ::FrameRect(Handle, &R, B);
  DeleteObject(B);
}

// Both old objects are selected back before the deletes, since GDI does not free a pen or brush
// still selected. The stock NULL_BRUSH is not ours to delete.
void TCanvas::Rectangle(const RECT& R) {
  HPEN P = CreatePen(PS_SOLID, Pen.Width, ColorToRGB(Pen.Color));
  HGDIOBJ OldPen = SelectObject(Handle, P);
  HBRUSH B = Brush.Style == bsClear ? static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))
                                    : CreateSolidBrush(ColorToRGB(Brush.Color));
  HGDIOBJ OldBrush = SelectObject(Handle, B);
  ::Rectangle(Handle, R.left, R.top, R.right, R.bottom);
  SelectObject(Handle, OldBrush);
  SelectObject(Handle, OldPen);
  DeleteObject(P);
  if (Brush.Style != bsClear) DeleteObject(B);
}

void TCanvas::MoveTo(int32_t X, int32_t Y) {
  FPen = {X, Y};
}

void TCanvas::LineTo(int32_t X, int32_t Y) {
  HPEN P = CreatePen(PS_SOLID, Pen.Width, ColorToRGB(Pen.Color));
  HGDIOBJ Old = SelectObject(Handle, P);
  // The pen position lives in FPen, not in the device context, so it survives a change of Handle.
  MoveToEx(Handle, FPen.x, FPen.y, nullptr);
  ::LineTo(Handle, X, Y);
  SelectObject(Handle, Old);
  DeleteObject(P);
  FPen = {X, Y};
}

void TCanvas::TextOut(int32_t X, int32_t Y, const Str& Text) {
  SelectFont();
  SetBkMode(Handle, Brush.Style == bsClear ? TRANSPARENT : OPAQUE);
  SetBkColor(Handle, ColorToRGB(Brush.Color));
  ::TextOutA(Handle, X, Y, Text.c_str(), Text.Length());
}

void TCanvas::TextRect(const RECT& R, int32_t X, int32_t Y, const Str& Text) {
  SelectFont();
  SetBkMode(Handle, Brush.Style == bsClear ? TRANSPARENT : OPAQUE);
  SetBkColor(Handle, ColorToRGB(Brush.Color));
  // With a solid brush the whole of R is filled, not just the box behind the text; with a clear
  // one the old pixels stay.
  ExtTextOutA(Handle, X, Y, ETO_CLIPPED | (Brush.Style == bsClear ? 0 : ETO_OPAQUE), &R,
              Text.c_str(), static_cast<UINT>(Text.Length()), nullptr);
}

SIZE TCanvas::TextExtent(const Str& Text) {
  SIZE S{};
  SelectFont();
  GetTextExtentPoint32A(Handle, Text.c_str(), Text.Length(), &S);
  return S;
}

void TCanvas::Draw(int32_t X, int32_t Y, const TMemBitmap& Bitmap) {
  if (!Bitmap.DC) return;
  BitBlt(Handle, X, Y, Bitmap.Info.bmWidth, Bitmap.Info.bmHeight, Bitmap.DC, 0, 0, SRCCOPY);
}

// ---- TBitmap ----

TBitmap::~TBitmap() {
  FreeMemBitmap(FBitmap);
}

void TBitmap::SetSize(int32_t Width, int32_t Height) {
  FreeMemBitmap(FBitmap);
  FWidth = Width;
  FHeight = Height;
  // Cleared before the early return, so an empty bitmap leaves no canvas on the freed device
  // context. Old pixels are not carried over.
  FCanvas.Handle = nullptr;
  if (Width <= 0 || Height <= 0) return;
  // A 24-bit DIB section: pixels read back exactly as drawn.
  CreateMemBitmap(nullptr, Width, Height, 24, nullptr, 0, FBitmap, BmpPresets[1]);
  FCanvas.Handle = FBitmap.DC;
  if (FBitmap.DC) {
    RECT R{0, 0, Width, Height};
    ::FillRect(FBitmap.DC, &R, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
}

bool TBitmap::SaveToFile(const Str& Path) {
  Str Data;
  const uint8_t* Bits = nullptr;
  if (MemBitmapToBmpFile(Data, Bits, 24, FBitmap, 0) <= 0) return false;
  return WriteStrToFile(Path, Data, fmWrite | fmOpenAlways) == 0;
}

// ---- TPicture ----

void TPicture::Changed() {
  if (OnChange) {
    TNotifyEvent H = OnChange;
    H(this);
  }
}

void TPicture::SetSize(int32_t AWidth, int32_t AHeight) {
  FBitmap.SetSize(AWidth, AHeight);
  Changed();
}

// Resizes the bitmap directly instead of through SetSize, so OnChange fires once, after pixels and
// transparent colour are both set.
void TPicture::Assign(const TPicture* Source) {
  if (Source == this) return;
  if (!Source || Source->Empty()) {
    FBitmap.SetSize(0, 0);
    FTransparentColor = clColorNone;
  } else {
    FBitmap.SetSize(Source->Width(), Source->Height());
    if (FBitmap.DC())
      BitBlt(FBitmap.DC(), 0, 0, Width(), Height(), Source->FBitmap.DC(), 0, 0, SRCCOPY);
    FTransparentColor = Source->FTransparentColor;
  }
  Changed();
}

// Keeps the transparent colour, except that a source without a device context clears it through
// Assign. Source must not be this picture's own bitmap, which is freed before the copy.
void TPicture::AssignMemBitmap(const TMemBitmap& Source) {
  if (!Source.DC) {
    Assign(nullptr);
    return;
  }
  FBitmap.SetSize(Source.Info.bmWidth, Source.Info.bmHeight);
  if (FBitmap.DC()) BitBlt(FBitmap.DC(), 0, 0, Width(), Height(), Source.DC, 0, 0, SRCCOPY);
  Changed();
}

void TPicture::SetTransparentColor(TColor Value) {
  if (FTransparentColor == Value) return;
  FTransparentColor = Value;
  Changed();
}

void TPicture::Draw(HDC DC, int32_t X, int32_t Y) {
  StretchDraw(DC, {X, Y, X + Width(), Y + Height()});
}

// A transparent colour takes precedence, at any size; otherwise an unscaled picture is copied
// plainly and the rest is stretched.
void TPicture::StretchDraw(HDC DC, const RECT& R) {
  if (Empty() || !FBitmap.DC()) return;
  const int32_t W = R.right - R.left, H = R.bottom - R.top;
  if (Transparent())
    TransparentBlt(DC, R.left, R.top, W, H, FBitmap.DC(), 0, 0, Width(), Height(),
                   ColorToRGB(FTransparentColor));
  else if (W == Width() && H == Height())
    BitBlt(DC, R.left, R.top, W, H, FBitmap.DC(), 0, 0, SRCCOPY);
  else
    StretchBlt(DC, R.left, R.top, W, H, FBitmap.DC(), 0, 0, Width(), Height(), SRCCOPY);
}
