// Colours, fonts, brushes, pens, canvases and bitmaps.
#pragma once

#include <windows.h>

#include <cstdint>

#include "gfx/DcBmpUt_bitmap.h"
#include "ui/vcl/Classes.h"

// Colours are Windows colour values; 0x80000000 | n is system colour n.
using TColor = int32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSysBase = static_cast<TColor>(0x80000000u);
constexpr TColor clScrollBar = clSysBase | COLOR_SCROLLBAR;
constexpr TColor clBtnFace = clSysBase | COLOR_BTNFACE;
constexpr TColor clBtnShadow = clSysBase | COLOR_BTNSHADOW;
constexpr TColor clBtnHighlight = clSysBase | COLOR_BTNHIGHLIGHT;
constexpr TColor clBtnText = clSysBase | COLOR_BTNTEXT;
constexpr TColor clWindow = clSysBase | COLOR_WINDOW;
constexpr TColor clWindowText = clSysBase | COLOR_WINDOWTEXT;
constexpr TColor clHighlight = clSysBase | COLOR_HIGHLIGHT;
constexpr TColor clHighlightText = clSysBase | COLOR_HIGHLIGHTTEXT;
constexpr TColor clInfoBk = clSysBase | COLOR_INFOBK;
constexpr TColor clInfoText = clSysBase | COLOR_INFOTEXT;
constexpr TColor clGrayText = clSysBase | COLOR_GRAYTEXT;
constexpr TColor clColorNone = 0x1FFFFFFF;

COLORREF ColorToRGB(TColor Color);

// Font styles (bits).
using TFontStyles = uint32_t;
constexpr TFontStyles fsBoldStyle = 1, fsItalicStyle = 2, fsUnderlineStyle = 4,
                      fsStrikeOutStyle = 8;

// A font description whose handle is made when first asked for; every
// change fires OnChange (controls pass it to their window).
// A new font colour keeps the font's handle and asks its holder for a
// repaint only (on; benches turn it off to show what it saves).
extern bool FontColorKeepsHandle;

class TFont : public TObject {
public:
  TFont();
  ~TFont() override;
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;

  HFONT Handle();
  Str Name() const { return Str(FLog.lfFaceName); }
  void SetName(const Str& Value);
  int32_t Height() const { return FLog.lfHeight; }
  void SetHeight(int32_t Value);
  // Points at the screen's resolution.
  int32_t Size() const;
  void SetSize(int32_t Points);
  TFontStyles Style() const;
  void SetStyle(TFontStyles Value);
  uint8_t Charset() const { return FLog.lfCharSet; }
  void SetCharset(uint8_t Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  void Assign(const TFont& Source);
  void AssignLogFont(const LOGFONTA& Log);
  const LOGFONTA& LogFont() const { return FLog; }
  bool SameAs(const TFont& Other) const;
  // While OnChange runs: true when only the colour changed (the handle is
  // still the same font).
  bool ColorOnlyChange() const { return FColorOnlyChange; }

  TNotifyEvent OnChange;

private:
  LOGFONTA FLog{};
  TColor FColor = clWindowText;
  HFONT FHandle = nullptr;
  bool FColorOnlyChange = false;
  void Changed(bool ColorOnly = false);
};

enum TBrushStyle : uint8_t { bsSolid, bsClear };

class TBrush {
public:
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

class TPen {
public:
  TColor Color = clBlack;
  int32_t Width = 1;
};

// Drawing on a device context that someone else provides (a paint, a
// memory bitmap). Font, brush and pen apply to the calls below.
class TCanvas : public TObject {
public:
  HDC Handle = nullptr;
  TFont Font;
  TBrush Brush;
  TPen Pen;

  void FillRect(const RECT& R);
  void FrameRect(const RECT& R); // one pixel in the brush colour
  void Rectangle(const RECT& R); // pen outline, brush fill
  void MoveTo(int32_t X, int32_t Y);
  void LineTo(int32_t X, int32_t Y);
  void TextOut(int32_t X, int32_t Y, const Str& Text);
  void TextRect(const RECT& R, int32_t X, int32_t Y, const Str& Text);
  SIZE TextExtent(const Str& Text);
  int32_t TextWidth(const Str& Text) { return TextExtent(Text).cx; }
  int32_t TextHeight(const Str& Text) { return TextExtent(Text).cy; }
  void Draw(int32_t X, int32_t Y, const TMemBitmap& Bitmap);
  COLORREF Pixel(int32_t X, int32_t Y) const { return GetPixel(Handle, X, Y); }

private:
  POINT FPen{};
  void SelectFont();
};

// A memory bitmap with a canvas on it (tests paint into one).
class TBitmap : public TObject {
public:
  TBitmap() = default;
  TBitmap(int32_t Width, int32_t Height) { SetSize(Width, Height); }
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;
  void SetSize(int32_t Width, int32_t Height);
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  bool Empty() const { return !FBitmap.DC; }
  TCanvas& Canvas() { return FCanvas; }
  TMemBitmap& Bitmap() { return FBitmap; }
  HDC DC() const { return FBitmap.DC; }
  // Saves a 24-bit bitmap file; false when it cannot be written.
  bool SaveToFile(const Str& Path);

private:
  TMemBitmap FBitmap{};
  TCanvas FCanvas;
  int32_t FWidth = 0, FHeight = 0;
};

// A picture: a bitmap, drawn opaque or with one colour left out. Changes
// made through Bitmap() are announced by calling Changed().
class TPicture : public TObject {
public:
  TPicture() = default;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;
  int32_t Width() const { return FBitmap.Width(); }
  int32_t Height() const { return FBitmap.Height(); }
  bool Empty() const { return FBitmap.Empty(); }
  TBitmap& Bitmap() { return FBitmap; }
  // A white picture of that size (0: none).
  void SetSize(int32_t AWidth, int32_t AHeight);
  // A copy of Source; null or an empty one leaves no picture.
  void Assign(const TPicture* Source);
  // A copy of a memory bitmap's pixels.
  void AssignMemBitmap(const TMemBitmap& Source);
  // clColorNone: opaque.
  TColor TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(TColor Value);
  bool Transparent() const { return FTransparentColor != clColorNone; }
  void Draw(HDC DC, int32_t X, int32_t Y);
  void StretchDraw(HDC DC, const RECT& Rect);
  void Changed();
  TNotifyEvent OnChange;

private:
  TBitmap FBitmap;
  TColor FTransparentColor = clColorNone;
};
