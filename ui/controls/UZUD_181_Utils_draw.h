// The builder's drawing helpers: owner-drawn list items, check glyphs,
// texts with icons, outlines and shadows, the list header bands, the
// property tab control, image cells and descriptions, the image-source
// glyphs, colour swatches and background fills. They draw with the
// pictures, fonts and colours the main window keeps in ControlServices;
// a picture it does not give is left out.
//
// Every routine leaves the device context as it found it: what it
// selects, clips or sets is put back before it returns.
#pragma once

#include <windows.h>

#include <cstdint>

#include "fonts/DCTxtOut.h"
#include "gfx/DcBmpUt_image.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "text/Memory.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/ExtCtrls.h"

struct TMainStream_Info;

// ---- List items ----

// Check flags: bit 30 draws a check glyph; the low bits give its number.
constexpr uint32_t CheckGlyphFlag = 0x40000000;

struct TListItemColours {
  uint32_t Back = 0xFFFFFF; // clNone: the parent's background shows
  uint32_t Text = 0x000000;
  uint32_t SelBack = 0x800000;
  uint32_t SelText = 0xFFFFFF;
  uint32_t Text2 = 0x808080; // the second text
  uint32_t SelText2 = 0xE0E0E0;
};

struct TListItemLayout {
  // Where the second text starts: 0 none; > 0 at that x from the item's
  // left (the text ends 2 pixels before it, the second text starts 4
  // after, a silver line between); < 0 the lower half of the item.
  int32_t SecondX = 0;
  int32_t TextIndent = 2;  // pixels before the text
  int32_t CheckWidth = 16; // room of the check glyph at the left
  uint32_t TextFlags = dtVCenter | dtNoWrap;
  bool WholeRect = false; // DrawListItemText returns the whole rectangle
};

// Draws an item text (items separated by 0x02: the text, then a second
// text; the text may carry icon names after 0x03) into Rect; TextRect
// receives the text's area (the whole rectangle with WholeRect). Control
// is the list whose parent shows through a background of clNone.
void DrawListItemText(HDC DC, const Str& Text, const RECT& Rect, RECT& TextRect,
                      const TListItemLayout& Layout, bool Selected, uint32_t CheckFlags,
                      bool CheckOn, const TListItemColours& Colours, TControl* Control = nullptr);
// The item's text from a list box or combo box; an item whose object is set
// (a disabled item) draws its texts grey.
void DrawListItemEx(TWinControl* Control, int32_t Index, const RECT& Rect, bool Selected,
                    const TListItemLayout& Layout, uint32_t CheckFlags, bool CheckOn,
                    const TListItemColours& Colours);
// Without check glyph and with the default layout.
void DrawListItemPlain(TWinControl* Control, int32_t Index, const RECT& Rect, bool Selected);
// With the TListItemLayout the control's Tag points at (the default when 0).
void DrawListItemTagged(TWinControl* Control, int32_t Index, const RECT& Rect, bool Selected,
                        uint32_t CheckFlags, bool CheckOn);
// The item text of a list box or combo box item; false outside the items.
bool GetListControlItem(TWinControl* Control, int32_t Index, Str& Text, intptr_t& Object);

// With CheckGlyphFlag in Flags: glyph Flags & 0x3FFFFFFF (+12 when IsOn)
// of the check glyphs, a 12 x 12 cell placed in Rect by Align (GraphUt
// anchor codes; 8 centres).
void DrawCheckGlyph(HDC DC, const RECT& Rect, uint32_t Align, bool IsOn, uint32_t Flags);

// The first 0x03-separated token of Text with the text flags and colours
// (Back clNone: no background), then every further token as a 16 x 16
// icon resource of that name, 14 pixels apart after the text. Returns the
// right edge of what was drawn.
int32_t DrawTextWithIcons(HDC DC, const Str& Text, const RECT& Rect, uint32_t Flags,
                          uint32_t TextColour, uint32_t Back);

// ---- Text effects (DrawTextInRect with Flags | 0x21018) ----

void DrawTextRect(HDC DC, const Str& Text, const RECT& Rect, RECT& Bounds, uint32_t Flags);
// The text eight times, moved by Width in every direction; Bounds unites them.
void DrawTextOutline(HDC DC, const Str& Text, const RECT& Rect, RECT& Bounds, uint32_t Flags,
                     int32_t Width);
// An outline of Width in OutlineColour (none for Width 0), then the text.
void DrawTextOutlined(HDC DC, const Str& Text, const RECT& Rect, RECT& Bounds,
                      uint32_t OutlineColour, uint32_t TextColour, uint32_t Flags, int32_t Width);
// A shadow moved by (Offset, Offset) (none for 0), then the text.
void DrawTextShadowed(HDC DC, const Str& Text, const RECT& Rect, RECT& Bounds,
                      uint32_t ShadowColour, uint32_t TextColour, uint32_t Flags, int32_t Offset);
// With an offset, the text in ShadowColour moved by (DX, DY), then in
// TextColour in place; Layout's bounds hold both.
void DrawTextTwoColors(HDC DC, const RECT& Rect, uint32_t Flags, const Str& Text,
                       TTextOutInfo& Layout, uint32_t ShadowColour, uint32_t TextColour, int32_t DX,
                       int32_t DY);

// ---- Bands, tabs, images ----

// Level's column of the band strip (15 pixels at x = 15 x Level): its
// first 7 columns at Rect's left, its last 7 at the right, its middle
// column repeated between, at most 40 rows from the top of the strip.
// Rect is filled with Colour first unless it is clNone.
void DrawListHeaderBand(HDC DC, int32_t Level, uint32_t Colour, const RECT& Rect);
// The same with the strip's lower rows: from y = strip height - Rect's height.
void DrawListHeaderBandFit(HDC DC, int32_t Level, uint32_t Colour, const RECT& Rect);

// Flags of DrawImageFitted.
constexpr uint32_t difShrunk = 1;
constexpr uint32_t difFrames = 4;
// The image into Cell less 2 pixels: shrunk keeping its proportions when
// larger, else centred; a single frame with a transparent colour over the
// transparency pattern. 0 and nothing drawn for an image without size.
uint32_t DrawImageFitted(HDC DC, const RECT& Cell, TBmpImage* Image);
// The paint callback of the project images: the row's image
// (ControlServices.GetImageDIB) through DrawImageFitted.
uint32_t DrawImageCell(TMainStream_Info* Table, HDC DC, const RECT& Cell, int32_t Row);

// Image-source kinds (bits of Kind).
constexpr uint32_t iskFile = 0x2, iskProjectImage = 0x4, iskUrl = 0x8, iskResource = 0x10,
                   iskDefault = 0x20, iskCondVar = 0x40, iskCabFile = 0x80;
// The x of the 32 x 32 glyph of a kind in the file-kind strip.
int32_t FileKindGlyphX(uint32_t Kind);
// A 36 x 36 box at Rect's left: the project image ImageName scaled into it
// with a frame (iskProjectImage), else the kind's glyph; the rest filled
// with Colour; Rect then starts 4 pixels right of the box.
void DrawFileKindIcon(HDC DC, RECT& Rect, const Str& ImageName, uint32_t Kind, uint32_t Colour);

// The swatch panel paints the colour with a black frame, or for clNone a
// white diagonal hatch with a grey frame.
void ShowColorSwatch(TCustomPanel* Swatch, uint32_t Colour);
// A frame (grey when C1 is set, black when not), the transparency pattern
// inside when C1 is none, then C1 to C2 (C3 at POS percent); DIR 1
// horizontal, 0 vertical.
void DrawGradientSpec(HDC DC, const RECT& Rect, const TGradientSpec& Spec);

// Selects and realizes the builder's palette when there is one; returns
// the palette it replaced (null when none was selected).
HPALETTE SelectBuilderPalette(HDC DC);

// ---- Image descriptions and cells ----

// Image kind numbers (DetectImageType) and names.
void ImageKindName(int32_t Kind, Str& Name);
// Empty for an image without frame or size; else Format with the kind name
// ("%s [%d]" with the frame count from two frames on), width, height,
// colours, size and the mask colour ("$" + six hex digits of MaskPixel's
// colour, or "None": no colour, or a pixel outside the first frame).
void DescribeImage(TBmpImage* Image, uint32_t MaskPixel, int32_t Kind, Str& Text,
                   const Str& Format);
// "Type: %s" CR LF "Dimension: %d x %d" ...; "None" for an empty result.
void DescribeImageDefault(TBmpImage* Image, uint32_t MaskPixel, int32_t Kind, Str& Text);
// Frees the old image, then a new one loaded from the bytes (each frame
// but the first rendered when drawn, no transparent colour).
void LoadImageCell(const void* Data, int32_t Size, TBmpImage*& Image);
void FreeImageCell(TBmpImage*& Image);
// Frees the frame, then the first picture of an image file into it; false
// when the file holds none.
bool LoadIconCell(TBmpFrame& Frame, const Str& FileName);
// Forgets what the frame refers to without freeing it (a copy that does
// not own its objects).
void ClearIconCell(TBmpFrame& Frame);
void FreeIconCell(TBmpFrame& Frame);
void FreeRangeSetCell(TRangeSet& Set);

// Safe replacement of %s and %d (in order) by the given values; "%%" is a
// percent sign, anything else after "%" stays as written. Formats are data:
// a conversion without value gives nothing.
struct TFormatArg {
  bool IsText;
  Str Text;
  int64_t Number;
  TFormatArg(const Str& S) : IsText(true), Text(S), Number(0) {}  // NOLINT: by design
  TFormatArg(const char* S) : IsText(true), Text(S), Number(0) {} // NOLINT
  TFormatArg(int32_t N) : IsText(false), Number(N) {}             // NOLINT
  TFormatArg(int64_t N) : IsText(false), Number(N) {}             // NOLINT
};
void FormatArgs(const Str& Format, std::initializer_list<TFormatArg> Args, Str& Text);

// ---- Services ----

// Gives ControlServices the builder's pictures (from the program's
// resources) and binds its drawing members to the routines above.
void BindDrawingServices();
// The builder's pictures as loaded from the resources (tests compare).
struct TBuilderPictures {
  TBmpFrame Bands, Check, CheckAy, Linked, FileKinds, OutlookTab, TabIcon;
  TMemBitmap Transparent, Tile, UpArrow, DownArrow;
};
const TBuilderPictures& BuilderPictures();

// Puts the device context back as it was, whatever way the scope is left
// (the drawing helpers and painters leave every DC as they found it).
class TDcState {
public:
  explicit TDcState(HDC DC) : FDC(DC), FSaved(DC ? SaveDC(DC) : 0) {}
  ~TDcState() {
    if (FSaved) RestoreDC(FDC, FSaved);
  }
  TDcState(const TDcState&) = delete;
  TDcState& operator=(const TDcState&) = delete;

private:
  HDC FDC;
  int FSaved;
};

// A rectangle with no room to draw in.
inline bool IsEmptyRect(const RECT& R) {
  return R.right <= R.left || R.bottom <= R.top;
}
