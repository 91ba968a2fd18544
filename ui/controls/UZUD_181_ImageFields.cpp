/*
 * Provides the grid's cell editors for pictures and colours: an image held in memory, an image
 * source with preview, a colour combo, a background preview, an image editor with animation and
 * transparent colour, and an icon chooser. The picture fields work on a byte buffer that the grid
 * binds to them; they keep the pointer, decode the bytes into a picture of their own and decode
 * again after each change. User edits are announced through FieldChanged or by marking the project
 * modified, and counters or flags hold that back while a value is being loaded. Dialogs, shared
 * picture lists and fonts come from ControlServices, several of them checked for null before use.
 * RegisterImageFieldClasses ties the classes and their load and store routines to the grid.
 */
#include "ui/controls/UZUD_181_ImageFields.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "gfx/DcBmpUt.h"
#include "gfx/GraphUt.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/DumpUt.h"
#include "sys/FilesUt.h"
#include "sys/SysUtCore.h"
#include "tables/MemObj.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/vcl/Dialogs.h"

namespace {

// Placed far outside the parent and hidden, so nothing shows at the wrong place before the control
// gets its real bounds.
void HiddenAt(TControl* C, int32_t W, int32_t H) {
  C->SetBounds(-1000, -1000, W, H);
  C->Hide();
}

// A field's own panel: parked hidden until its cell places it, flat and
// without a caption.
void FieldPanel(TPanel* P, int32_t W, int32_t H) {
  HiddenAt(P, W, H);
  P->SetBevelOuter(bvNone);
  P->ShowCaption = false;
  P->SetCaption(Str());
}

void FillWhite(HDC DC, const RECT& Rect) {
  HBRUSH White = CreateSolidBrush(0xFFFFFF);
  FillRect(DC, &Rect, White);
  DeleteObject(White);
}

// The silver line along the top of Rect.
void DrawTopLine(HDC DC, const RECT& Rect) {
  HPEN Pen = CreatePen(PS_SOLID, 1, 0xC0C0C0);
  HGDIOBJ Old = SelectObject(DC, Pen);
  MoveToEx(DC, Rect.left, Rect.top, nullptr);
  // LineTo leaves out its end point, so the line covers the pixels from Rect.left to Rect.right -
  // 1.
  LineTo(DC, Rect.right, Rect.top);
  // The old pen goes back first, because a pen must not be deleted while it is selected into a
  // device context.
  SelectObject(DC, Old);
  DeleteObject(Pen);
}

// The tool bar of an image editor, with the editor bar's pictures.
TToolBar_Bar* EditorToolBar(TWinControl* Parent) {
  auto* Bar = new TToolBar_Bar(Parent);
  Bar->SetParent(Parent);
  Bar->SetAlign(alTop);
  Bar->SetHeight(22);
  Bar->Images = ControlServices.EditorBarEnabledList;
  Bar->DisabledImages = ControlServices.EditorBarDisabledList;
  return Bar;
}

// Formats up to three numbers. A format that uses fewer simply ignores the rest, so the unused
// ones can stay 0; text beyond 95 characters is cut.
Str Printf(const char* Format, int32_t A, int32_t B = 0, int32_t C = 0) {
  char Buf[96];
  std::snprintf(Buf, sizeof Buf, Format, static_cast<int>(A), static_cast<int>(B),
                static_cast<int>(C));
  return Str(Buf);
}

// A missing buffer, one without data and one with a size of zero or less all give the empty
// string, so callers need only test for Empty.
Str BufBytes(const TMemBufInfo* B) {
  if (!B || !B->Data || B->Size <= 0) return Str();
  return Str(std::string_view(reinterpret_cast<const char*>(B->Data), size_t(B->Size)));
}

// Replaces the contents of B with Size bytes from Data. B is shrunk to nothing before the copy, so
// Data must not point into B itself. No data or a size of zero or less leaves B cleared.
void SetBufBytes(TMemBufInfo& B, const void* Data, int32_t Size) {
  SetBufSize(B, 0);
  if (Size <= 0 || !Data) {
    ClearBuf(B);
    return;
  }
  SetBufSize(B, Size);
  std::memcpy(B.Data, Data, size_t(Size));
}

// The 32 x 32 cell of the default picture strip at an x offset, centred in
// Rect.
void DrawDefaultCell(HDC DC, const RECT& Rect, int32_t Offset) {
  // The whole strip is drawn shifted and the clip lets just one cell through. With Rect 0 to 100
  // and Offset 64, X is 34, the strip starts at -30 and the clip from 34 to 66 shows its columns
  // 64 to 95.
  const TBmpFrame* Strip = ControlServices.FileKindStrip;
  if (!Strip || !Strip->Colour.DC) return;
  const int32_t X = Rect.left + (Rect.right - Rect.left - 32) / 2;
  const int32_t Y = Rect.top + (Rect.bottom - Rect.top - 32) / 2;
  // A Rect smaller than the cell cuts the cell off at its own edges, so nothing is drawn outside
  // it.
  RECT Clip{std::max<LONG>(X, Rect.left), std::max<LONG>(Y, Rect.top),
            std::min<LONG>(X + 32, Rect.right), std::min<LONG>(Y + 32, Rect.bottom)};
  DrawFrameMaskedAt(*Strip, DC, &Clip, X - Offset, Y);
}

// The picture square of a preview: tile, frame (black with a picture,
// grey without), the picture fitted or the default cell.
void PaintPictureSquare(HDC DC, const RECT& Square, TBmpImage* Image, int32_t DefaultOffset) {
  // The tile comes first so that it shows through transparent parts of the picture, and the frame
  // last, on the outermost pixel that Inner leaves free. A negative DefaultOffset with no usable
  // picture leaves just tile and frame.
  FillWithBackgroundTile(DC, Square);
  const bool Has = IsBmpImage(Image) && BmpImageFrameCount(Image) > 0 && BmpImageWidth(Image) > 0 &&
                   BmpImageHeight(Image) > 0;
  RECT Inner = Square;
  InflateRect(&Inner, -1, -1);
  if (Has)
    DrawImageFitted(DC, Inner, Image);
  else if (DefaultOffset >= 0)
    DrawDefaultCell(DC, Inner, DefaultOffset);
  HBRUSH B = CreateSolidBrush(Has ? 0x000000 : 0x808080);
  FrameRect(DC, &Square, B);
  DeleteObject(B);
}

} // namespace

// ======================================================================
// Shared helpers
// ======================================================================

RECT FitPictureInSquare(const RECT& Square, int32_t W, int32_t H) {
  // Centres a picture in the square with two pixels of margin, shrinking it in proportion when it
  // is too large but never enlarging it. In a square of 104 x 104 the area is 100 x 100; a 400 x
  // 200 picture becomes 100 x 50 and lands at 2, 27, 102, 77.
  RECT Area = Square;
  InflateRect(&Area, -2, -2);
  const int32_t AW = Area.right - Area.left, AH = Area.bottom - Area.top;
  // An empty rectangle means there is nothing to draw, either because the picture has no size or
  // because the margins use up the square.
  if (W <= 0 || H <= 0 || AW <= 0 || AH <= 0) return RECT{0, 0, 0, 0};
  int32_t DW = W, DH = H;
  if (W > AW || H > AH) {
    // Compares AW / W with AH / H by cross-multiplying, which needs no fractions; 64 bits keep the
    // products from overflowing. The smaller ratio decides which side fills the area.
    if (int64_t(AW) * H <= int64_t(AH) * W) {
      DW = AW;
      // Very flat pictures would round to no height at all: 1000 x 1 in a width of 100 gives 0,
      // which is raised to 1. The other branch does the same for the width.
      DH = std::max(1, int32_t(int64_t(H) * AW / W));
    } else {
      DH = AH;
      DW = std::max(1, int32_t(int64_t(W) * AH / H));
    }
  }
  const int32_t X = Area.left + (AW - DW) / 2, Y = Area.top + (AH - DH) / 2;
  return RECT{X, Y, X + DW, Y + DH};
}

// Shows a colour in a small shape. No colour gets a grey outline and diagonal hatching, so it can
// be told from a white that was really chosen; system colours are resolved to the current screen
// colour first.
void ShowColorSwatch(TShape* Shape, uint32_t Colour) {
  if (!Shape) return;
  if (Colour == clNoColour) {
    Shape->SetPenColor(0x808080);
    Shape->SetBrush(clWhite, sfBDiagonal);
  } else {
    Shape->SetPenColor(clBlack);
    Shape->SetBrush(static_cast<TColor>(ResolveSysColor(int32_t(Colour))), sfSolid);
  }
}

// The entries of the colour combo, in the order they are listed. A chosen entry is read back as
// plain text by ColorFieldValue, so a new name has to be one ColorFromText knows. The array's size
// is ColorFieldNameCount, which must grow with it: the constructor of TGrid_ColorField walks the
// whole array.
const char* const ColorFieldNames[ColorFieldNameCount] = {"None",
                                                          "SYS BtnFace",
                                                          "SYS BtnShadow",
                                                          "SYS BtnHighlight",
                                                          "SYS BtnText",
                                                          "SYS 3DDkShadow",
                                                          "SYS 3DLight",
                                                          "SYS ScrollBar",
                                                          "SYS Background",
                                                          "SYS ActiveCaption",
                                                          "SYS CaptionText",
                                                          "SYS InactiveCaption",
                                                          "SYS InactiveCaptionText",
                                                          "SYS Menu",
                                                          "SYS MenuText",
                                                          "SYS Window",
                                                          "SYS WindowFrame",
                                                          "SYS WindowText",
                                                          "SYS ActiveBorder",
                                                          "SYS InactiveBorder",
                                                          "SYS AppWorkSpace",
                                                          "SYS Highlight",
                                                          "SYS HighlightText",
                                                          "SYS GrayText",
                                                          "SYS InfoText",
                                                          "SYS InfoBk",
                                                          "Black",
                                                          "Maroon",
                                                          "Green",
                                                          "Olive",
                                                          "Navy",
                                                          "Purple",
                                                          "Teal",
                                                          "Gray",
                                                          "Silver",
                                                          "Red",
                                                          "Lime",
                                                          "Yellow",
                                                          "Blue",
                                                          "Fuchsia",
                                                          "Aqua",
                                                          "White",
                                                          "Alice_blue",
                                                          "Antique_white",
                                                          "Aquamarine",
                                                          "Azure",
                                                          "Beige",
                                                          "Bisque",
                                                          "Blanche_dalmond",
                                                          "Blue_violet",
                                                          "Brown",
                                                          "Burlywood",
                                                          "Cadet_blue",
                                                          "Chartreuse",
                                                          "Chocolate",
                                                          "Coral",
                                                          "Cornflower_blue",
                                                          "Cornsilk",
                                                          "Crimson",
                                                          "Cyan",
                                                          "Dark_blue",
                                                          "Dark_cyan",
                                                          "Dark_goldenrod",
                                                          "Dark_gray",
                                                          "Dark_green",
                                                          "Dark_khaki",
                                                          "Dark_magenta",
                                                          "Dark_olive_green",
                                                          "Dark_orange",
                                                          "Dark_orchid",
                                                          "Dark_red",
                                                          "Dark_salmon",
                                                          "Dark_seagreen",
                                                          "Dark_slate_blue",
                                                          "Dark_slate_gray",
                                                          "Dark_turquoise",
                                                          "Dark_violet",
                                                          "Deep_pink",
                                                          "Deep_sky_blue",
                                                          "Dim_gray",
                                                          "Dodger_blue",
                                                          "Firebrick",
                                                          "Floral_white",
                                                          "Forest_green",
                                                          "Gainsboro",
                                                          "Ghost_white",
                                                          "Gold",
                                                          "Goldenrod",
                                                          "Green_yellow",
                                                          "Honeydew",
                                                          "Hot_pink",
                                                          "Indian_red",
                                                          "Indigo",
                                                          "Ivory",
                                                          "Khaki",
                                                          "Lavender",
                                                          "Lavender_blush",
                                                          "Lawngreen",
                                                          "Lemon_chiffon",
                                                          "Light_blue",
                                                          "Light_coral",
                                                          "Light_cyan",
                                                          "Light_goldenrod_yellow",
                                                          "Light_green",
                                                          "Light_gray",
                                                          "Light_pink",
                                                          "Light_salmon",
                                                          "Light_seagreen",
                                                          "Light_sky_blue",
                                                          "Light_slate_gray",
                                                          "Light_steel_blue",
                                                          "Light_yellow",
                                                          "Lime_green",
                                                          "Linen",
                                                          "Magenta",
                                                          "Medium_aquamarine",
                                                          "Medium_blue",
                                                          "Medium_orchid",
                                                          "Medium_purple",
                                                          "Medium_sea_green",
                                                          "Medium_slate_blue",
                                                          "Medium_spring_green",
                                                          "Medium_turquoise",
                                                          "Medium_violet_red",
                                                          "Midnight_blue",
                                                          "Mint_cream",
                                                          "Misty_rose",
                                                          "Moccasin",
                                                          "Navajo_white",
                                                          "Old_lace",
                                                          "Olive_drab",
                                                          "Orange",
                                                          "Orange_red",
                                                          "Orchid",
                                                          "Pale_goldenrod",
                                                          "Pale_green",
                                                          "Pale_turquoise",
                                                          "Pale_violet_red",
                                                          "Papaya_whip",
                                                          "Peach_puff",
                                                          "Peru",
                                                          "Pink",
                                                          "Plum",
                                                          "Powder_blue",
                                                          "Rosy_brown",
                                                          "Royal_blue",
                                                          "Saddle_brown",
                                                          "Salmon",
                                                          "Sandy_brown",
                                                          "Sea_green",
                                                          "Sea_shell",
                                                          "Sienna",
                                                          "Sky_blue",
                                                          "Slate_blue",
                                                          "Snow",
                                                          "Spring_green",
                                                          "Steelblue",
                                                          "Strong_orange",
                                                          "Tan",
                                                          "Thistle",
                                                          "Tomato",
                                                          "Turquoise",
                                                          "Violet",
                                                          "Wheat",
                                                          "Whitesmoke",
                                                          "Yellow_green"};

// Turns the combo's text into a colour, first as a name and then as a number. Everything that is
// neither, the empty text included, gives clNoColour, so half-typed input needs no error handling.
int32_t ColorFieldValue(const Str& Text) {
  // A value no name has: tells "not a name" from every named value.
  constexpr int32_t NoName = 0x7FFFFFFE;
  const int32_t Named = ColorFromText(Text, NoName);
  if (Named != NoName) return Named;
  const std::string T(Text.View());
  if (T.empty()) return clNoColour;
  // "$" and hexadecimal digits, or decimal digits: nothing else, no sign.
  const bool Hex = T[0] == '$';
  const size_t From = Hex ? 1 : 0;
  // Refuses a lone "$" and more than eight digits. Zeros in front count as digits too.
  if (T.size() == From || T.size() - From > 8) return clNoColour;
  uint32_t V = 0;
  for (size_t i = From; i < T.size(); ++i) {
    const char c = T[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (Hex && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (Hex && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return clNoColour;
    // Checked after each digit, so V never exceeds 0xFFFFFF and the next step cannot overflow.
    // "16777216" is refused at its last digit: 1677721 x 10 + 6 is one more than 0xFFFFFF.
    // "$FF8000" passes and gives 0xFF8000.
    const uint64_t N = uint64_t(V) * (Hex ? 16 : 10) + uint64_t(d);
    if (N > 0xFFFFFF) return clNoColour;
    V = uint32_t(N);
  }
  return int32_t(V);
}

// The counterpart of ColorFieldValue: the colour's name if ColorToText has one, else its
// hexadecimal form.
Str ColorFieldText(int32_t Colour) {
  Str T = ColorToText(Colour);
  if (T.Empty()) ColorToHex(Colour, T);
  return T;
}

void FillWithBackgroundTile(HDC DC, const RECT& Rect) {
  const TMemBitmap* Tile = ControlServices.BackgroundTile;
  // Without a tile the area turns white. Deleting a pattern brush does not delete the bitmap it
  // was made from, so the shared tile survives the call below.
  HBRUSH B = Tile && Tile->Bitmap ? CreatePatternBrush(Tile->Bitmap) : CreateSolidBrush(0xFFFFFF);
  FillRect(DC, &Rect, B);
  DeleteObject(B);
}

// ======================================================================
// TGrid_Image_Memory
// ======================================================================

TGrid_Image_Memory::TGrid_Image_Memory(TComponent* AOwner) : TPanel(AOwner) {
  FieldPanel(this, 120, 16);
  SetColor(clWhite);
  ToolBar = EditorToolBar(this);
  ToolBar->SetWidth(130);
  // Both buttons call back into this object. The callbacks hold a plain this pointer, so the tool
  // bar must not outlive the field.
  BtnImport = ToolBar->AddButton(18, Str("Import image"), [this](TObject*) { ImportClick(); });
  BtnRemove = ToolBar->AddButton(12, Str("Remove image"), [this](TObject*) { RemoveClick(); });
  // No buffer is bound yet; UpdateState enables the button once there are bytes to remove.
  BtnRemove->SetEnabled(false);
}

// Frees only the decoded picture. The bytes in FData belong to whoever bound them.
TGrid_Image_Memory::~TGrid_Image_Memory() {
  FreeImageCell(FImage);
}

// Binds a buffer without copying it: later imports and removals write straight into it, so it has
// to live as long as it is bound. Null unbinds and leaves the field empty.
void TGrid_Image_Memory::SetImageData(TMemBufInfo* Buffer) {
  FData = Buffer;
  UpdateState();
}

// For loading a value. The raised counter keeps the thumbnail field's UpdateState from marking the
// project as modified; being a counter, it also works when such calls are nested.
void TGrid_Image_Memory::SetImageDataQuiet(TMemBufInfo* Buffer) {
  ++UpdateCounter;
  SetImageData(Buffer);
  --UpdateCounter;
}

// Brings FImage in line with the bound bytes. An unbound or empty buffer drops the old picture, so
// the field does not go on showing an image that was removed.
void TGrid_Image_Memory::Decode() {
  if (FData && FData->Data && FData->Size > 0)
    LoadImageCell(FData->Data, FData->Size, FImage);
  else
    FreeImageCell(FImage);
}

// Has to follow every change to the bound bytes: it sets the remove button, decodes the picture
// anew and asks for a repaint, which then finds the new picture.
void TGrid_Image_Memory::UpdateState() {
  BtnRemove->SetEnabled(FData && FData->Size >= 1);
  Decode();
  Invalidate();
}

// The plain memory field removes without asking; the thumbnail field has its own ConfirmRemove
// with a question.
bool TGrid_Image_Memory::ConfirmRemove() {
  return true;
}

// Lets the dialog change the image and takes the result over only when it was confirmed and is
// within the limit. Without a bound buffer or without the dialog service the click does nothing.
void TGrid_Image_Memory::ImportClick() {
  if (!FData || !ControlServices.ImportImageDialog) return;
  // The dialog works on a copy: Cancel keeps the bound image as it was.
  TMemBufInfo Copy;
  InitByteBuf(Copy);
  CopyBufInfo(*FData, Copy);
  bool Ok = ControlServices.ImportImageDialog(Copy);
  // A MaxBytes of 0 means no limit, and a picture of exactly MaxBytes is still taken. Turning Ok
  // off makes the rest run as after Cancel, so the earlier picture stays.
  if (Ok && MaxBytes > 0 && Copy.Size > MaxBytes) {
    Ok = false;
    MsgWarning(Str("Import image"), Str("The picture was not taken: it takes ") +
                                        OverLimitText(Copy.Size, MaxBytes) +
                                        " a project file holds.");
  }
  if (Ok) {
    // The contents are replaced inside the bound buffer, not the buffer itself, so other holders
    // of the same pointer see the new picture.
    ClearBuf(*FData);
    CopyBufInfo(Copy, *FData);
  }
  // The working copy is released on every path, whether it was taken, refused or cancelled.
  ClearBuf(Copy);
  if (Ok) UpdateState();
}

void TGrid_Image_Memory::RemoveClick() {
  if (!FData || !ConfirmRemove()) return;
  ClearBuf(*FData);
  UpdateState();
}

// True only when there is a frame and a real size to draw. PictureRect asks this before it uses
// the measures.
bool TGrid_Image_Memory::HasPicture() const {
  return IsBmpImage(FImage) && BmpImageFrameCount(FImage) > 0 && BmpImageWidth(FImage) > 0 &&
         BmpImageHeight(FImage) > 0;
}

// The square at the left edge below the tool bar, as high as the space left there. A client area
// of 120 x 60 under a 22-pixel bar gives 1, 23, 37, 59. In a cell narrower than that the right
// side is cut, and the result is then no longer square.
RECT TGrid_Image_Memory::PictureSquare() {
  RECT R = ClientRect();
  if (ToolBar->Visible()) R.top += ToolBar->Height();
  InflateRect(&R, -1, -1);
  const LONG S = std::max<LONG>(0, R.bottom - R.top);
  R.right = std::min<LONG>(R.right, R.left + S);
  return R;
}

// Where the picture itself lies inside the square; empty while there is none.
RECT TGrid_Image_Memory::PictureRect() {
  if (!HasPicture()) return RECT{0, 0, 0, 0};
  return FitPictureInSquare(PictureSquare(), BmpImageWidth(FImage), BmpImageHeight(FImage));
}

void TGrid_Image_Memory::WndProc(TMessage& Message) {
  // Painted whole by Paint: erasing first would only flicker.
  if (Message.Msg == WM_ERASEBKGND) {
    // A nonzero result tells Windows that the background has been dealt with.
    Message.Result = 1;
    return;
  }
  TPanel::WndProc(Message);
}

void TGrid_Image_Memory::Paint() {
  HDC DC = Canvas().Handle;
  if (!DC) return;
  RECT All = ClientRect();
  // The strip under the tool bar is left out, as the bar paints itself.
  if (ToolBar->Visible()) All.top += ToolBar->Height();
  FillWhite(DC, All);
  const RECT Square = PictureSquare();
  // The default cell stands for "no image". Bytes that are present but give no picture pass -1
  // instead, so they show an empty square and do not look like a field without an image.
  if (Square.right > Square.left && Square.bottom > Square.top)
    PaintPictureSquare(DC, Square, FImage, FData && FData->Size > 0 ? -1 : 32);
}

TGrid_Image_Memory_Thumbnail::TGrid_Image_Memory_Thumbnail(TComponent* AOwner)
    : TGrid_Image_Memory(AOwner) {
  // The size limit that ImportClick checks, taken from the project's entry of that name.
  MaxBytes = EntryLimit(Str("THUMBNAIL"));
}

// Since import, removal and SetImageData all end here, this one place marks the project as
// modified. SetImageDataQuiet raises the counter, so merely showing a stored thumbnail does not.
void TGrid_Image_Memory_Thumbnail::UpdateState() {
  TGrid_Image_Memory::UpdateState();
  if (UpdateCounter <= 0) MarkProjectModified();
}

bool TGrid_Image_Memory_Thumbnail::ConfirmRemove() {
  return MsgAskYesNo(Str("Thumbnail removing"),
                     Str("Do you really want to remove|nthe thumbnail image?"));
}

// ======================================================================
// TGrid_ImageSource
// ======================================================================

TGrid_ImageSource::TGrid_ImageSource(TComponent* AOwner) : TPanel(AOwner) {
  FieldPanel(this, 120, 16);
  SetColor(clWhite);
  BtnImages = new TGrid_BitBtn_GoToImages(this);
  BtnImages->SetParent(this);
  BtnImages->SetBounds(0, 0, 16, 16);
  BtnImages->Show();
  Combo = new TGrid_ComboBox_Plain_ImageSource(this);
  Combo->SetParent(this);
  // Child windows are clipped to their parent, so the negative top hides the combo's upper edge.
  // OnResize below repeats the same numbers and must be changed together with these.
  Combo->SetBounds(14, -2, Width() - 14, 16);
  Combo->Show();
  Combo->OnChange = [this](TObject*) { RefreshPreview(); };
  OnDblClick = [this](TObject*) { FieldDblClick(); };
  // Only the width follows the cell. In cells narrower than 14 pixels the maximum with 0 keeps it
  // from going negative.
  OnResize = [this](TObject*) { Combo->SetBounds(14, -2, std::max(0, Width() - 14), 16); };
}

// Filling the list may raise the combo's change event. Loading lets the preview follow but keeps
// RefreshPreview from reporting an edit. It is a plain flag, so these calls must not be nested.
void TGrid_ImageSource::SetSourceItems(const Str& Lines) {
  Loading = true;
  Combo->SetSourceItems(Lines);
  Loading = false;
}

void TGrid_ImageSource::SetSourceText(const Str& Value) {
  Loading = true;
  Combo->SelectValue(Value);
  // Called directly, so the preview is right whether or not SelectValue raises a change event.
  // Loading is still set and no edit is reported.
  RefreshPreview();
  Loading = false;
}

Str TGrid_ImageSource::GetSourceText() {
  return Combo->SelectedValue();
}

// Works out from the selected item what the preview shows: a project image, or a cell of the
// default strip by kind. Without a selection it keeps the starting values, an empty text, kind 1
// and the cell at 32.
void TGrid_ImageSource::RefreshPreview() {
  Str Text;
  uint32_t Kind = 1;
  const int32_t I = Combo->ItemIndex();
  if (I >= 0) Combo->ItemTextAndKind(I, Text, Kind);
  SourceText = Text;
  SourceKind = Kind;
  PreviewImage = nullptr;
  PreviewOffset = 32;
  // Kinds are bits and the first match wins, so the order of the tests matters: an item with both
  // the iskCondVar and the iskFile bit shows the cell at 224 and not the one at 128.
  if (Kind & iskProjectImage) {
    TBmpImage* Found =
        ControlServices.FindProjectImage ? ControlServices.FindProjectImage(Text) : nullptr;
    if (IsBmpImage(Found)) {
      // The picture is only borrowed from the project and must not be freed here. If the name is
      // not found, the cell at 32 stays, as for no image.
      PreviewImage = Found;
      PreviewOffset = -1;
    }
  } else if (Kind & iskCondVar) {
    PreviewOffset = 224;
  } else if (Kind & (iskFile | iskCabFile)) {
    PreviewOffset = 128;
  } else if (Kind & iskResource) {
    PreviewOffset = 192;
  } else if (Kind & iskUrl) {
    PreviewOffset = 160;
  } else if (Kind & iskDefault) {
    PreviewOffset = 64;
  }
  Invalidate();
  // OnChange fires even while loading, so a listener sees each refresh, while FieldChanged is kept
  // for real edits.
  if (OnChange) OnChange(this);
  if (!Loading) FieldChanged(this, 0);
}

// Opens the project image dialog for the current image, or with an empty name for "None". Other
// kinds of source do nothing.
void TGrid_ImageSource::FieldDblClick() {
  if (!ControlServices.ProjectImageDialog) return;
  Str Name;
  if (SourceKind & iskProjectImage)
    Name = SourceText;
  else if (SourceKind != 1)
    return; // only a project image or "None" lead to the image dialog
  // The field may be gone once the dialog ends.
  TWeak<TControl> Self(this);
  // The dialog gets Name by reference and may change it; the name it leaves is then selected. The
  // weak reference is tested before any member is touched, because the field may have been
  // destroyed while the dialog was open.
  if (!ControlServices.ProjectImageDialog(Name) || !Self.Get()) return;
  Combo->SelectValue(Name);
  RefreshPreview();
}

void TGrid_ImageSource::WndProc(TMessage& Message) {
  if (Message.Msg == WM_ERASEBKGND) {
    // Paint covers the whole client area, so erasing would only add flicker.
    Message.Result = 1;
    return;
  }
  TPanel::WndProc(Message);
}

void TGrid_ImageSource::Paint() {
  HDC DC = Canvas().Handle;
  if (!DC) return;
  const RECT C = ClientRect();
  FillWhite(DC, C);
  DrawTopLine(DC, C);
  // The preview square below the combo's row.
  const LONG Top = 16;
  // The square uses the height below the combo's row less one pixel: a field 80 high gives 80 - 16
  // - 1 = 63. With two pixels or fewer there is no room inside the frame, and neither square nor
  // text is drawn.
  const LONG S = std::max<LONG>(0, C.bottom - Top - 1);
  if (S <= 2) return;
  const RECT Square{C.left, Top, C.left + S, Top + S};
  PaintPictureSquare(DC, Square, PreviewImage, PreviewImage ? -1 : PreviewOffset);
  Str Desc;
  DescribeImageDefault(PreviewImage, clNoColour, 0, Desc);
  // The description starts four pixels right of the square and is cut off at the field's edge.
  RECT T{Square.right + 4, Top, C.right, C.bottom};
  TDcState State(DC);
  if (ControlServices.SmallTextFont) SelectObject(DC, ControlServices.SmallTextFont->Handle());
  SetBkMode(DC, TRANSPARENT);
  DrawTextA(DC, Desc.c_str(), -1, &T, DT_LEFT | DT_NOPREFIX);
}

// ======================================================================
// TGrid_ColorField
// ======================================================================

namespace {
// The colour combo: only its text part and arrow show.
class TColorCombo : public TComboBox_Plain {
public:
  explicit TColorCombo(TComponent* AOwner) : TComboBox_Plain(AOwner) {}
  // The edit part's text; while a choice from the list is announced the
  // edit part does not hold it yet, the chosen item is the text.
  Str Caption() const override {
    // FSelecting is set only while WndProc handles a list choice. Outside of that the window's own
    // text counts, which also covers typed input.
    if (FSelecting) {
      const int32_t I = ItemIndex();
      // Items() is not const; the cast serves to read it and changes nothing.
      TComboBox& Self = const_cast<TColorCombo&>(*this);
      if (I >= 0 && I < Self.Items().Count()) return Self.Items()[I];
    }
    HWND H = WindowHandle();
    // Before the window exists, or after it is gone, the stored caption is the only text there is.
    // GetWindowTextA below cuts longer text at 255 characters.
    if (!H) return TWinControl::Caption();
    char Buf[256] = {};
    GetWindowTextA(H, Buf, sizeof Buf);
    return Str(Buf);
  }

protected:
  // Windows sends CBN_SELCHANGE before the edit part takes over the chosen text. The flag spans
  // the base call, in which OnChange runs ColorChanged, which asks Text and so Caption; without it
  // the swatch would show the colour chosen before.
  void WndProc(TMessage& M) override {
    const bool Selecting = M.Msg == CN_COMMAND && HIWORD(M.WParam) == CBN_SELCHANGE;
    if (Selecting) FSelecting = true;
    TComboBox_Plain::WndProc(M);
    if (Selecting) FSelecting = false;
  }
  void CreateWnd() override {
    TComboBox_Plain::CreateWnd();
    // Cuts two pixels off the left, top and bottom so that the combo's border does not show in the
    // cell.
    HRGN R = CreateRectRgn(2, 2, Width(), Height() - 2);
    // After a successful SetWindowRgn the system owns the region and it must not be deleted; only
    // a failed call leaves it to us.
    if (R && !SetWindowRgn(Handle(), R, TRUE)) DeleteObject(R);
  }

private:
  bool FSelecting = false;
};
} // namespace

// Lays the parts out from left to right, starting at L: clear button, set button at L + 14, swatch
// at L + 30, combo from L + 48 to the right edge. With L = 0 the combo gets 174 - 48 = 126 pixels.
TGrid_ColorField::TGrid_ColorField(TComponent* AOwner, int32_t L) : TPanel(AOwner) {
  FieldPanel(this, 174, 17);
  ShowHint = true;
  BtnClear = new TGrid_BitBtn(this, "Clear color", "BTNCLEAR", 14);
  BtnClear->SetBounds(L, 2, 14, 14);
  BtnClear->Show();
  BtnClear->SetEnabled(false);
  BtnClear->OnClick = [this](TObject*) { ClearColorClick(); };
  BtnSet = new TGrid_BitBtn(this, "Set new color", "BTNCOLOR", 14);
  BtnSet->SetBounds(L + 14, 2, 14, 14);
  BtnSet->Show();
  BtnSet->OnClick = [this](TObject*) { SetNewColorClick(); };
  SwatchPanel = new TPanel(this);
  SwatchPanel->SetParent(this);
  SwatchPanel->SetBevelOuter(bvNone);
  SwatchPanel->SetCaption(Str());
  SwatchPanel->SetColor(clBtnFace);
  SwatchPanel->SetBounds(L + 30, 2, 14, 14);
  Swatch = new TShape(this);
  Swatch->SetParent(SwatchPanel);
  Swatch->SetAlign(alClient);
  ShowColorSwatch(Swatch, clNoColour);
  Combo = new TColorCombo(this);
  Combo->SetParent(this);
  Combo->SetStyle(csOwnerDrawFixed);
  // The list is drawn by DrawColorItem, but the text stays editable, so numbers and names outside
  // the list can be typed.
  Combo->SetEditable(true);
  Combo->SetItemHeight(ScaleByScreenFactor(14));
  Combo->SetBounds(L + 48, -2, 174 - (L + 48), 18);
  Combo->Hint = Str("Edit color");
  Combo->ShowHint = true;
  Combo->DropDownCount = 16;
  for (const char* N : ColorFieldNames) Combo->Items().Add(Str(N));
  Combo->OnDrawItem = [this](TWinControl*, int32_t Index, const RECT& Rect, UINT State) {
    DrawColorItem(Index, Rect, State);
  };
  Combo->OnChange = [this](TObject*) { ColorChanged(); };
  // Cells narrower than the design width keep the arrow in view.
  OnResize = [this, L](TObject*) {
    // L is captured by value, as this runs long after the constructor has returned.
    Combo->SetBounds(L + 48, -2, std::max(0, Width() - (L + 48)), 18);
  };
}

Str TGrid_ColorField::Text() {
  return Combo->Caption();
}

// The text is the only place where the value is kept; the colour is worked out from it on each
// call. Text that cannot be read as a colour counts as no colour.
int32_t TGrid_ColorField::GetColor() {
  return ColorFieldValue(Text());
}

// ColorChanged is called directly, so button and swatch follow a value set from code too. This
// also reports an edit, unless the caller has raised Loading.
void TGrid_ColorField::SetText(const Str& T) {
  Combo->SetCaption(T);
  ColorChanged();
}

// Sets the field's value, not the background of its panel, which is what SetColor does in the
// other fields here. No colour becomes empty text and not the word "None".
void TGrid_ColorField::SetColor(int32_t Colour) {
  SetText(Colour == clNoColour ? Str() : ColorFieldText(Colour));
}

// The clear button goes by the text and not by the colour, so input that gives no colour can be
// cleared too.
void TGrid_ColorField::ColorChanged() {
  BtnClear->SetEnabled(!Text().Empty());
  ShowColorSwatch(Swatch, uint32_t(GetColor()));
  if (Loading <= 0) FieldChanged(this, 0);
}

// Uses the shared colour dialog when there is one, else one made for this call. Own is declared
// outside the if, so that the dialog lives until the function returns.
void TGrid_ColorField::SetNewColorClick() {
  std::unique_ptr<TColorDialog> Own;
  TColorDialog* D = ControlServices.ColorDialog;
  if (!D) {
    Own = std::make_unique<TColorDialog>(nullptr);
    D = Own.get();
  }
  const int32_t V = GetColor();
  // The dialog needs a plain colour: system colours are resolved first and no colour starts at
  // black.
  D->Color = V == clNoColour ? 0 : static_cast<TColor>(ResolveSysColor(V));
  TWeak<TControl> Self(this);
  if (!D->Execute() || !Self.Get()) return;
  // The choice comes back as a fixed RGB value. Confirming the dialog on a system colour therefore
  // replaces it with the colour it had at that moment.
  SetColor(int32_t(ColorToRGB(D->Color)));
}

void TGrid_ColorField::ClearColorClick() {
  SetText(Str());
}

void TGrid_ColorField::DrawColorItem(int32_t Index, const RECT& Rect, UINT State) {
  HDC DC = Combo->Canvas().Handle;
  if (!DC) return;
  const bool Selected = (State & ODS_SELECTED) != 0;
  HBRUSH Back = CreateSolidBrush(GetSysColor(Selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  FillRect(DC, &Rect, Back);
  DeleteObject(Back);
  // An index outside the list, such as -1 for the edit part, is drawn with the field's current
  // text.
  const Str T = Index >= 0 && Index < Combo->Items().Count() ? Combo->Items()[Index] : Text();
  const int32_t V = ColorFieldValue(T);
  // Entries without a colour, such as "None", get no swatch. Their text still starts 16 pixels in,
  // so all names stay lined up.
  if (V != clNoColour) {
    RECT S{Rect.left + 1, Rect.top + 1, Rect.left + 15, Rect.bottom - 1};
    HBRUSH Fill = CreateSolidBrush(ResolveSysColor(V));
    FillRect(DC, &S, Fill);
    DeleteObject(Fill);
    HBRUSH Frame = CreateSolidBrush(0);
    FrameRect(DC, &S, Frame);
    DeleteObject(Frame);
  }
  RECT TR = Rect;
  TR.left += 16;
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, GetSysColor(Selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  DrawTextA(DC, T.c_str(), -1, &TR, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// ======================================================================
// Background fill preview
// ======================================================================

TGrid_BackgroundPreview_FixW::TGrid_BackgroundPreview_FixW(TComponent* AOwner) : TPanel(AOwner) {
  FieldPanel(this, 40, 17);
  // Draws from FSpec at the time of painting, so SetPreviewSpec only has to store the new spec and
  // ask for a repaint.
  OnPaint = [this](TObject*) {
    if (HDC DC = Canvas().Handle) DrawGradientSpec(DC, ClientRect(), FSpec);
  };
}

void TGrid_BackgroundPreview_FixW::SetPreviewSpec(const TGradientSpec& Spec) {
  FSpec = Spec;
  Invalidate();
}

// The width asked for is ignored and the height is used for both sides: bounds of 200 x 17 give a
// preview of 17 x 17.
void TGrid_BackgroundPreview_Square::SetBounds(int32_t ALeft, int32_t ATop, int32_t,
                                               int32_t AHeight) {
  TGrid_BackgroundPreview_FixW::SetBounds(ALeft, ATop, AHeight, AHeight);
}

// ======================================================================
// TGrid_ImageEdit
// ======================================================================

namespace {
// The shortest step of an animation: a frame without delay (or a tiny
// one) would otherwise keep the timer due all the time.
constexpr uint32_t MinFrameDelay = 20;
// Pictures larger than this are not read into the editor.
constexpr int64_t MaxImageFileSize = 64LL << 20;
} // namespace

// Builds the tool bar, the info and index panels, the scrolled picture and the timer, and ends
// with RefreshImage. That call touches most of these children, so it has to stay behind their
// creation; with no buffer bound it puts them into their empty state.
TGrid_ImageEdit::TGrid_ImageEdit(TComponent* AOwner) : TPanel(AOwner) {
  FieldPanel(this, ScaleByScreenFactor(100), ScaleByScreenFactor(100));
  ToolBar = EditorToolBar(this);
  BtnLoad = ToolBar->AddButton(0, Str("Load from file"), [this](TObject*) { LoadClick(); });
  BtnRemove = ToolBar->AddButton(12, Str("Remove image"), [this](TObject*) { RemoveImageClick(); });
  Separator = ToolBar->AddSeparator();
  BtnPick =
      ToolBar->AddCheckButton(13, Str("Pick transparent color"), [this](TObject*) { PickClick(); });
  BtnRemoveTransparent = ToolBar->AddButton(14, Str("Remove transparent color"),
                                            [this](TObject*) { RemoveTransparentClick(); });

  InfoPanel = new TPanel(this);
  InfoPanel->SetParent(this);
  InfoPanel->SetAlign(alBottom);
  InfoPanel->SetHeight(43);
  InfoPanel->SetBevelOuter(bvNone);
  InfoPanel->SetCaption(Str());
  InfoPanel->SetColor(clWhite);
  InfoPanel->OnPaint = [this](TObject*) { PaintInfo(); };
  InfoSwatch = new TShape(this);
  InfoSwatch->SetParent(InfoPanel);
  InfoSwatch->SetBounds(208, 3, 18, 18);

  IndexPanel = new TPanel(this);
  IndexPanel->SetParent(this);
  IndexPanel->SetAlign(alBottom);
  IndexPanel->SetHeight(22);
  IndexPanel->SetBevelOuter(bvNone);
  IndexPanel->SetCaption(Str());
  IndexPanel->SetColor(clWhite);
  IndexPanel->OnPaint = [this](TObject*) {
    HDC DC = IndexPanel->Canvas().Handle;
    if (!DC) return;
    const RECT C = IndexPanel->ClientRect();
    FillWhite(DC, C);
    // The count is read at painting time, so the panel needs no text of its own to be kept up to
    // date.
    const Str T = Printf("Image index [%d]", ProjectImageCount());
    RECT R{54, 0, C.right, C.bottom};
    SetBkMode(DC, TRANSPARENT);
    DrawTextA(DC, T.c_str(), -1, &R, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  };
  IndexPanel->Hide();
  IndexSpin = new TSpinEdit(this);
  IndexSpin->SetParent(IndexPanel);
  IndexSpin->SetBounds(4, 2, 44, 18);
  // The spin box counts from 1. LoadFromFile widens the range when a file brings more than one
  // picture.
  IndexSpin->SetRange(1, 1);
  IndexSpin->OnChange = [this](TObject*) { IndexChanged(); };

  Scroll = new TScrollBox(this);
  Scroll->SetParent(this);
  Scroll->SetAlign(alClient);
  Scroll->SetBorderStyle(bsNone);
  // BackPaint fills the box with the tile, so erasing it first would flicker.
  Scroll->NoErase = true;
  Surface = new TPaintBox_Capture(this);
  Surface->SetParent(Scroll);
  Surface->SetBounds(0, 0, 10, 10);
  Surface->OnPaint = [this](TObject*) { PaintSurface(); };
  // The picture lies over the background that fills the scroll box: made
  // first, its window comes first among its siblings.
  BackPaint = new TPaintBox(this);
  BackPaint->SetParent(Scroll);
  BackPaint->SetAlign(alClient);
  BackPaint->OnPaint = [this](TObject*) {
    if (HDC DC = BackPaint->Canvas().Handle) FillWithBackgroundTile(DC, BackPaint->ClientRect());
  };
  Surface->OnMouseMove = [this](TObject*, TShiftState, int32_t X, int32_t Y) { SurfaceMove(X, Y); };
  Surface->OnMouseDown = [this](TObject*, TMouseButton B, TShiftState, int32_t X, int32_t Y) {
    SurfaceDown(B, X, Y);
  };

  FTimer = new TTimer(this);
  // Off until StartAnimation finds a picture with more than one frame to play.
  FTimer->SetEnabled(false);
  FTimer->OnTimer = [this](TObject*) { AnimationStep(); };
  RefreshImage();
}

// FData is left alone, since its bytes belong to whoever bound them.
TGrid_ImageEdit::~TGrid_ImageEdit() {
  // The timer goes with the field; nothing may step a freed picture.
  if (FTimer) FTimer->SetEnabled(false);
  FreeImageCell(FImage);
}

void TGrid_ImageEdit::Resize() {
  TPanel::Resize();
  // The first sizes come while the children are still being made.
  if (Surface && Surface->HandleAllocated()) Surface->BringToFront();
}

// Binds a buffer and its transparent colour. The pointer is kept, so the buffer has to outlive the
// binding. Pictures from an earlier project file are dropped, and no edit is reported, because
// this is how a value is shown.
void TGrid_ImageEdit::SetImage(TMemBufInfo* Buffer, uint32_t TransparentColour) {
  FData = Buffer;
  FTransparent = TransparentColour;
  FProjectImages.clear();
  IndexPanel->Hide();
  RefreshImage();
}

// FFrame stays as it is, so the picture rests on the frame it had reached.
void TGrid_ImageEdit::StopAnimation() {
  FTimer->SetEnabled(false);
}

// Starts at the first frame and waits for that frame's own delay. A negative delay means the
// picture stands still; a delay of 0 or 5 is raised to the minimum of 20, while 100 is used as it
// is.
void TGrid_ImageEdit::StartAnimation() {
  FFrame = 0;
  TBmpFrame* F = BmpImageFrame(FImage, 0);
  if (!F || F->Delay < 0) return;
  FTimer->SetInterval(std::max<uint32_t>(MinFrameDelay, uint32_t(F->Delay)));
  FTimer->SetEnabled(true);
}

bool TGrid_ImageEdit::AnimationRunning() const {
  return FTimer && FTimer->Enabled();
}

uint32_t TGrid_ImageEdit::AnimationInterval() const {
  return FTimer ? FTimer->Interval() : 0;
}

// Shows the next frame and sets the timer to that frame's delay. The modulo starts over after the
// last one, so three frames run 0, 1, 2, 0. A picture without further frames stops the timer.
void TGrid_ImageEdit::AnimationStep() {
  const int32_t N = IsBmpImage(FImage) ? BmpImageFrameCount(FImage) : 0;
  if (N <= 1) {
    StopAnimation();
    return;
  }
  FFrame = (FFrame + 1) % N;
  Surface->Invalidate();
  TBmpFrame* F = BmpImageFrame(FImage, FFrame);
  if (!F || F->Delay < 0) {
    StopAnimation(); // the picture asks to stop at this frame
    return;
  }
  FTimer->SetInterval(std::max<uint32_t>(MinFrameDelay, uint32_t(F->Delay)));
}

// Decodes the bound bytes again and derives all display state from them: buttons, texts, surface
// size and animation. The timer is stopped before the old picture is freed, so no step can reach a
// picture that is gone.
void TGrid_ImageEdit::RefreshImage() {
  StopAnimation();
  FreeImageCell(FImage);
  FFrame = 0;
  const TMemBufInfo* B = FData;
  FImageType = 0;
  if (B && B->Data && B->Size > 0) {
    FImage = CreateBmpImage(nullptr, nullptr);
    if (FImage)
      LoadBmpImageFromMemory(B->Data, B->Size, ldOnDemandLater, 0, FTransparent, 0, FImage, 0,
                             BmpPresets[6]);
    FImageType = DetectImageType(B->Data, B->Size);
  }
  const int32_t Frames = IsBmpImage(FImage) ? BmpImageFrameCount(FImage) : 0;
  FHasImage = Frames >= 1;
  FAnimated = Frames > 1;
  // A transparent colour can be picked for a picture with a single frame whose detected type is
  // neither 1 nor 256.
  const bool CanPick = FHasImage && !FAnimated && FImageType != 1 && FImageType != 256;
  BtnPick->SetEnabled(CanPick);
  const bool CanRemoveTransparent = CanPick && FTransparent != clNoColour;
  BtnRemoveTransparent->SetEnabled(CanRemoveTransparent);
  // A picture that cannot take a transparent colour loses the one it was bound with, so the editor
  // does not go on offering a value that has no use.
  if (!CanRemoveTransparent) FTransparent = clNoColour;
  if (!CanPick && FPickMode) {
    // Leaves pick mode by hand: EndPick would call RefreshImage again from within itself.
    FPickMode = false;
    BtnPick->SetDown(false);
    Surface->Cursor = crDefault;
  }
  BtnRemove->SetEnabled(FHasImage);
  DescribeImage(FImage, FTransparent, FImageType, FDescText, Str("%s - %d x %d x %s - %s"));
  // Without a picture the surface shrinks to a small tile. Its height is at least 10, so it may
  // reach below a very flat picture; SurfaceMove ignores those positions.
  const int32_t W = FHasImage ? BmpImageWidth(FImage) : 10;
  const int32_t H = FHasImage ? BmpImageHeight(FImage) : 10;
  Surface->SetBounds(0, 0, std::max(W, 1), std::max(H, 10));
  if (Surface->HandleAllocated()) Surface->BringToFront();
  UpdateInfo();
  Surface->Invalidate();
  // Played by the timer: this returns at once and input keeps its turn.
  if (FAnimated) StartAnimation();
}

// Refreshes the colour text and swatch for the transparent colour. With the top bit set the value
// is not a colour but a pixel position, as SurfaceMove makes it, and the pixel's colour is looked
// up in the first frame.
void TGrid_ImageEdit::UpdateInfo() {
  uint32_t C = FTransparent;
  if (C != clNoColour && (C & 0x80000000u)) {
    // A pixel reference stands for that pixel's colour.
    int32_t X = 0, Y = 0;
    SplitPixelRef(C, X, Y);
    C = clNoColour;
    TBmpFrame* F = FHasImage ? BmpImageFrame(FImage, 0) : nullptr;
    // The picture is loaded for rendering on demand, so the frame has to be rendered before its
    // device context can be read.
    if (F) RenderFrameOnDemand(*F);
    if (F && F->Colour.DC && X >= 0 && Y >= 0 && X < BmpImageWidth(FImage) &&
        Y < BmpImageHeight(FImage)) {
      // Positions outside the picture, and a pixel that GetPixel cannot read, leave the value at
      // no colour.
      const COLORREF P = GetPixel(F->Colour.DC, X, Y);
      if (P != CLR_INVALID) C = P;
    }
  }
  if (C == clNoColour)
    FColourText = Str();
  else
    ColorToHex(int32_t(C), FColourText);
  ShowColorSwatch(InfoSwatch, C);
  InfoPanel->Invalidate();
}

// Writes one of the project pictures into the bound buffer. An index outside the list clears the
// buffer, so a project file without pictures ends up as an empty field. It does not redraw: the
// callers run RefreshImage afterwards.
void TGrid_ImageEdit::TakeProjectImage(int32_t Index) {
  TMemBufInfo* B = FData;
  if (!B) return;
  if (Index >= 0 && Index < ProjectImageCount()) {
    const Str& D = FProjectImages[size_t(Index)];
    SetBufBytes(*B, D.View().data(), int32_t(D.View().size()));
  } else {
    ClearBuf(*B);
  }
}

// Takes a picture from a file, which may be a plain image or a container holding pictures as
// entries or table rows. What it finds goes into the bound buffer; only project files also fill
// FProjectImages, from which the index panel then chooses.
void TGrid_ImageEdit::LoadFromFile(const Str& Path) {
  if (!FData) return;
  // Setting the spin box below raises its change event. While FLoading is raised, IndexChanged
  // ignores it and does not reload or report halfway through.
  ++FLoading;
  FProjectImages.clear();
  TMemBufInfo File;
  InitByteBuf(File);
  const int64_t Size = GetFileSize32(Path);
  // Empty files and files over 64 MB are not read at all.
  const bool Read = Size > 0 && Size <= MaxImageFileSize && ReadFileToBuf(Path, File, fmReadShared);
  const uint32_t Kind = GetExchangeFileKind(Path);
  // Cleared before the result is looked at, so a file that cannot be read leaves the field empty
  // and does not keep the earlier picture.
  ClearBuf(*FData);
  if (Read) {
    // Fetches one named entry of the container into Out and tells whether it had any bytes. The
    // temporary buffer is cleared on both paths.
    auto Block = [&File](const char* Name, Str& Out) {
      TMemBufInfo B;
      InitByteBuf(B);
      bool Found = false;
      if (GetContainerEntry(File.Data, File.Size, Str(Name), true, B, &Found) && Found)
        Out = BufBytes(&B);
      ClearBuf(B);
      return !Out.Empty();
    };
    if (Kind == 0x80000111u) {
      TMemBufInfo T;
      InitByteBuf(T);
      bool Found = false;
      if (GetContainerTables(File.Data, File.Size, Str("IMG"), true, 1, false, T, &Found) &&
          Found) {
        TMFldStream Table;
        int32_t Pos = 0;
        if (Table.LoadFromBufferAt(T.Data, T.Size, Pos)) {
          const int32_t F = Table.FieldIndexByName(Str("MINFO"));
          // A table without the column gives F below 0, and the loop then does not run.
          for (int32_t R = 0; F >= 0 && R < Table.RowCount(); ++R)
            FProjectImages.push_back(BufBytes(Table.BufferCell(F, R)));
        }
      }
      ClearBuf(T);
      // Each entry found is put at the front, so the list ends up in reverse order: THUMBNAIL,
      // THEMETHUMBNAIL, GROUPSTHUMBNAIL, then the table rows. With THUMBNAIL, THEMETHUMBNAIL and
      // two rows the spin box shows them as 1, 2, 3 and 4.
      for (const char* Name : {"GROUPSTHUMBNAIL", "THEMETHUMBNAIL", "THUMBNAIL"}) {
        Str Thumb;
        if (Block(Name, Thumb)) FProjectImages.insert(FProjectImages.begin(), Thumb);
      }
      // The first picture is shown at once; with an empty list this clears the buffer.
      TakeProjectImage(0);
    } else if (Kind == 0x40000003u || Kind == 0x20000100u) {
      Str Thumb;
      // A container without this entry leaves the buffer empty, as it was cleared above.
      if (Block(Kind == 0x40000003u ? "THEMETHUMBNAIL" : "GROUPSTHUMBNAIL", Thumb))
        SetBufBytes(*FData, Thumb.View().data(), int32_t(Thumb.View().size()));
    } else {
      CopyBufInfo(File, *FData);
    }
  }
  ClearBuf(File);
  const int32_t Count = ProjectImageCount();
  // With a single picture there is nothing to choose, and the panel stays hidden.
  IndexPanel->SetVisible(Kind == 0x80000111u && Count > 1);
  IndexSpin->SetRange(1, std::max(1, Count));
  IndexSpin->SetValue(1);
  --FLoading;
  RefreshImage();
  // Reported even when nothing could be read, because the bound buffer was cleared and the value
  // has changed.
  FieldChanged(this, 0);
}

// The spin box starts at 1 and the list at 0. The chosen picture replaces the bytes in the bound
// buffer, so the choice is an edit like any other.
void TGrid_ImageEdit::IndexChanged() {
  if (FLoading > 0) return;
  TakeProjectImage(IndexSpin->Value() - 1);
  RefreshImage();
  FieldChanged(this, 0);
}

void TGrid_ImageEdit::LoadClick() {
  Str Path;
  TWeak<TControl> Self(this);
  LoadImageFileDialog(Path);
  // The field may have been destroyed while the dialog was open, so the weak reference is tested
  // before LoadFromFile is called. An empty path means nothing was chosen.
  if (!Path.Empty() && Self.Get()) LoadFromFile(Path);
}

// Empties the bound buffer and the list of project pictures. RefreshImage then finds no picture
// and so drops the transparent colour too.
void TGrid_ImageEdit::RemoveImageClick() {
  if (FData) ClearBuf(*FData);
  FProjectImages.clear();
  IndexPanel->Hide();
  RefreshImage();
  FieldChanged(this, 0);
}

// Pressing the button keeps a copy of the current colour for a cancelled pick. Releasing it while
// picking ends the mode and keeps the colour last pointed at.
void TGrid_ImageEdit::PickClick() {
  if (BtnPick->Down() && BtnPick->Enabled()) {
    FSavedColour = FTransparent;
    FPickMode = true;
    Surface->Cursor = crCross;
  } else if (FPickMode) {
    EndPick(true);
  }
}

// Leaves pick mode, with Keep false going back to the colour saved by PickClick. The colour
// follows the mouse without any report while picking, so this is where the edit is announced,
// once.
void TGrid_ImageEdit::EndPick(bool Keep) {
  if (!Keep) FTransparent = FSavedColour;
  FPickMode = false;
  BtnPick->SetDown(false);
  Surface->Cursor = crDefault;
  FieldChanged(this, 0);
  RefreshImage();
}

// Leaves pick mode as well, so the next mouse move cannot set a new colour right after this one
// was removed.
void TGrid_ImageEdit::RemoveTransparentClick() {
  FTransparent = clNoColour;
  FPickMode = false;
  BtnPick->SetDown(false);
  Surface->Cursor = crDefault;
  UpdateInfo();
  FieldChanged(this, 0);
  RefreshImage();
}

// Shows the position and colour under the mouse. In pick mode the transparent colour follows the
// pointer as a pixel reference; the swatch changes at once, while the picture is decoded with it
// only when EndPick runs.
void TGrid_ImageEdit::SurfaceMove(int32_t X, int32_t Y) {
  if (!FHasImage || X < 0 || Y < 0 || X >= BmpImageWidth(FImage) || Y >= BmpImageHeight(FImage))
    return;
  FPosText = Printf("x: %d - y: %d", X, Y);
  if (FPickMode) FTransparent = MakePixelRef(X, Y);
  UpdateInfo();
}

void TGrid_ImageEdit::SurfaceDown(TMouseButton Button, int32_t X, int32_t Y) {
  if (!FPickMode) return;
  // Takes the clicked pixel itself, even if no move came before. A click outside the picture
  // changes nothing here, so the last position inside it counts.
  SurfaceMove(X, Y);
  // The left button accepts; any other button brings the earlier colour back.
  EndPick(Button == mbLeft);
}

void TGrid_ImageEdit::PaintSurface() {
  HDC DC = Surface->Canvas().Handle;
  if (!DC) return;
  // The tile is drawn first and shows through where the frame is transparent.
  FillWithBackgroundTile(DC, Surface->ClientRect());
  if (FHasImage) DrawBmpImageFrame(FImage, FFrame, DC, nullptr, 0, 0);
}

void TGrid_ImageEdit::PaintInfo() {
  HDC DC = InfoPanel->Canvas().Handle;
  if (!DC) return;
  const RECT C = InfoPanel->ClientRect();
  FillWhite(DC, C);
  DrawTopLine(DC, C);
  TDcState State(DC);
  if (ControlServices.SmallTextFont) SelectObject(DC, ControlServices.SmallTextFont->Handle());
  SetBkMode(DC, TRANSPARENT);
  // The places of position, colour and description. The colour text ends at 205, just left of the
  // swatch, which the constructor puts at 208.
  RECT P{38, 5, 116, 18}, K{156, 5, 205, 18}, D{37, 22, 275, 40};
  DrawTextA(DC, FPosText.c_str(), -1, &P, DT_LEFT | DT_NOPREFIX | DT_SINGLELINE);
  DrawTextA(DC, FColourText.c_str(), -1, &K, DT_LEFT | DT_NOPREFIX | DT_SINGLELINE);
  DrawTextA(DC, FDescText.c_str(), -1, &D, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
}

// The unused parts are hidden and not left out, because the base class goes on setting them in
// RefreshImage and UpdateInfo.
TGrid_ImageEdit_Simple::TGrid_ImageEdit_Simple(TComponent* AOwner) : TGrid_ImageEdit(AOwner) {
  Separator->Hide();
  BtnPick->Hide();
  BtnRemoveTransparent->Hide();
  InfoPanel->Hide();
}

// ======================================================================
// TGrid_IconLoad
// ======================================================================

namespace {

// Reads two bytes, lowest first, so the bytes 20 01 give 0x0120. Going byte by byte also works at
// odd addresses, which the records in these files may have.
uint16_t Rd16(const uint8_t* P) {
  return uint16_t(P[0] | P[1] << 8);
}
// Each byte is widened to unsigned before the shift, so a high top byte does not land in a sign
// bit.
uint32_t Rd32(const uint8_t* P) {
  return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
}

// Size and depth of an icon image from its own header (a bare DIB or a
// PNG); the directory's figures where the data tells nothing.
void IconImageFacts(const uint8_t* D, uint32_t Size, TIconListEntry& E) {
  // A DIB inside an icon counts its colour rows and its mask rows together in one height. A header
  // of 32 x 64 therefore gives an icon of 32 x 32 with a StoredHeight of 64.
  if (Size >= 40 && Rd32(D) == 40) {
    const int32_t W = int32_t(Rd32(D + 4)), H = int32_t(Rd32(D + 8));
    // Sizes outside this range leave the directory's figures in place; the depth is taken from the
    // header either way.
    if (W > 0 && W <= 1024 && H > 0 && H <= 2048) {
      E.Width = W;
      E.StoredHeight = H;
      E.Height = H / 2;
    }
    E.BitCount = Rd16(D + 14);
  } else if (Size >= 24 && std::memcmp(D, "\x89PNG", 4) == 0) {
    // PNG stores its numbers highest byte first, with width at offset 16 and height at 20, so Rd32
    // cannot be used here.
    const uint32_t W = uint32_t(D[16]) << 24 | uint32_t(D[17]) << 16 | uint32_t(D[18]) << 8 | D[19];
    const uint32_t H = uint32_t(D[20]) << 24 | uint32_t(D[21]) << 16 | uint32_t(D[22]) << 8 | D[23];
    if (W > 0 && W <= 1024 && H > 0 && H <= 1024) {
      E.Width = int32_t(W);
      E.Height = int32_t(H);
      // Doubled to match the DIB case, so that StoredHeight / 2 is the visible height for both
      // forms.
      E.StoredHeight = int32_t(H) * 2;
    }
    E.BitCount = 32;
  }
}

// What GroupIconProc needs, handed through the user pointer of EnumResources. It owns nothing; its
// pointers have to stay valid for the length of that call only.
struct TGroupWalk {
  const uint8_t* Base;
  uint32_t Size;
  std::vector<std::unique_ptr<TIconListEntry>>* Out;
};

// Called for each resource of a program file; adds one list entry per icon image that a group icon
// resource names. It returns true on every path, so a resource that does not fit does not end the
// listing.
bool GroupIconProc(const TImageHeaders&, TResourceInfo& Info, void* User) {
  auto* W = static_cast<TGroupWalk*>(User);
  if (Info.Type.Id != 14 || !Info.Type.Name.Empty()) return true;
  // A damaged group ends here; the groups before it stay listed.
  if (!Info.Data || Info.DataSize < 6) return true;
  const uint8_t* G = Info.Data;
  const uint32_t Count = Rd16(G + 4);
  // A group has 6 bytes of header and 14 per record. The count in the header is cut to what the
  // data can hold: 34 bytes have room for (34 - 6) / 14 = 2 records, even if the header says 5.
  // The size check above keeps the subtraction from wrapping.
  const uint32_t Fits = (Info.DataSize - 6) / 14;
  const uint32_t N = std::min(Count, Fits);
  const Str Label =
      Info.Name.Name.Empty()
          ? Printf("Id : %d", Info.Name.Id)
          : Str((std::string("Name : ") + std::string(Info.Name.Name.View())).c_str());
  for (uint32_t i = 0; i < N; ++i) {
    const uint8_t* R = G + 6 + 14 * i;
    TResourceToFind Find;
    Find.Type.Id = 3;
    // The record holds no image, only the id of a separate icon resource, which is looked up next.
    Find.Name.Id = Rd16(R + 12);
    TResourceInfo Icon;
    FindPEResource(W->Base, W->Size, Find, Icon);
    if (!Find.Found || !Icon.Data || Icon.DataSize == 0) continue; // the group names no image here
    auto E = std::make_unique<TIconListEntry>();
    // Images of a larger group are numbered by their place in it. A skipped record therefore
    // leaves a gap in the numbers.
    E->Text = Count > 1
                  ? Str((std::string(Label.View()) + " (" + std::to_string(i + 1) + ")").c_str())
                  : Label;
    // Sizes are stored in one byte each, in which 0 stands for 256.
    E->Width = R[0] ? R[0] : 256;
    E->Height = R[1] ? R[1] : 256;
    E->StoredHeight = E->Height * 2;
    E->BitCount = Rd16(R + 6);
    // The image's own header goes over the record's figures where it has usable ones, so this must
    // come after they are set.
    IconImageFacts(Icon.Data, Icon.DataSize, *E);
    E->Data = Str(std::string_view(reinterpret_cast<const char*>(Icon.Data), Icon.DataSize));
    W->Out->push_back(std::move(E));
  }
  return true;
}

} // namespace

TGrid_IconLoad::TGrid_IconLoad(TComponent* AOwner) : TPanel(AOwner) {
  FieldPanel(this, ScaleByScreenFactor(100), ScaleByScreenFactor(100));
  HeaderPanel = new TPanel(this);
  HeaderPanel->SetParent(this);
  HeaderPanel->SetAlign(alTop);
  // The header takes no room until it is given a height.
  HeaderPanel->SetHeight(0);
  HeaderPanel->SetCaption(Str());
  Body = new TPanel(this);
  Body->SetParent(this);
  Body->SetAlign(alClient);
  Body->SetBevelOuter(bvNone);
  Body->SetCaption(Str());
  ToolBar = new TToolBar_Bar(this);
  ToolBar->SetParent(Body);
  ToolBar->SetAlign(alTop);
  ToolBar->SetHeight(22);
  ToolBar->Images = ControlServices.EditorBarEnabledList;
  ToolBar->DisabledImages = ControlServices.EditorBarDisabledList;
  ToolBar->AddButton(0, Str("Load from file"), [this](TObject*) { LoadClick(); });
  ToolBar->AddSeparator();
  List = new TListBox(this);
  List->SetParent(Body);
  List->SetAlign(alClient);
  List->SetColor(0xDFFFFF);
  List->SetBorderStyle(bsNone);
  List->SetStyle(lbOwnerDrawVariable);
  // Rows are at least 36 high and grow with the icon: a 48 x 48 icon has a StoredHeight of 96 and
  // needs 96 / 2 + 4 = 52. Windows asks for the height when an item is added, so FEntries must be
  // filled before the list is.
  List->OnMeasureItem = [this](TWinControl*, int32_t Index, int32_t& Height) {
    Height = 36;
    if (Index >= 0 && Index < EntryCount())
      Height = std::max(36, FEntries[size_t(Index)]->StoredHeight / 2 + 4);
  };
  List->OnDrawItem = [this](TWinControl*, int32_t Index, const RECT& Rect, UINT State) {
    DrawEntry(Index, Rect, State);
  };
  // A new selection counts as an edit; the chosen bytes are then fetched with GetSelectedIcon.
  List->OnClick = [this](TObject*) { FieldChanged(this, 0); };
}

// The decoded pictures have to be released by hand, which Clear does.
TGrid_IconLoad::~TGrid_IconLoad() {
  Clear();
}

void TGrid_IconLoad::Clear() {
  // The items go first, so the list has no rows left that refer to entries already freed.
  List->Items().Clear();
  for (auto& E : FEntries) FreeBmpFrame(E->Picture);
  FEntries.clear();
  FFileBytes = Str();
  // Back to the starting width, from which LoadFile grows it for the widest icon; DrawEntry places
  // its text by it.
  FWidest = 32;
  FHalfHeight = 16;
  FImageType = 0;
}

// Lists the icons of an icon file or of a program file. The old list is dropped first, so after a
// failure the field is empty. Returns true only if at least one icon was found, and selects and
// reports the first one.
bool TGrid_IconLoad::LoadFile(const Str& Path) {
  Clear();
  TMappedFileInfo M;
  if (!MapFileForRead(Path, M)) return false;
  const auto* D = static_cast<const uint8_t*>(M.View);
  const uint32_t Size = uint32_t(std::max<int64_t>(0, int64_t(M.FileSize)));
  FImageType = D ? DetectImageType(D, int32_t(std::min<uint32_t>(Size, INT32_MAX))) : 0;
  // An icon directory by its header alone: a damaged one still lists the
  // entries that are whole.
  if (D && Size >= 6 && Rd16(D) == 0 && Rd16(D + 2) == 1) {
    // The directory's entries whose bytes lie inside the file.
    const uint32_t Count = Rd16(D + 4);
    // Stops at the last directory record that lies wholly in the file: 38 bytes hold 6 + 2 x 16,
    // so two records, whatever the count says. The count has 16 bits, so the sum cannot overflow.
    for (uint32_t i = 0; i < Count && 6 + 16 * (i + 1) <= Size; ++i) {
      const uint8_t* R = D + 6 + 16 * i;
      const uint32_t Len = Rd32(R + 8), Off = Rd32(R + 12);
      // Skips records whose image is empty or not wholly inside the file. Comparing Len with Size
      // - Off avoids the overflow that Off + Len could have, and Off > Size has to be tested first
      // so that the difference cannot wrap.
      if (Len == 0 || Off > Size || Len > Size - Off) continue;
      auto E = std::make_unique<TIconListEntry>();
      // The number is the place in the directory, so it stays the same when records before it were
      // skipped.
      E->Text = Printf("%d", int32_t(i + 1));
      E->Width = R[0] ? R[0] : 256;
      E->Height = R[1] ? R[1] : 256;
      E->StoredHeight = E->Height * 2;
      E->BitCount = Rd16(R + 6);
      IconImageFacts(D + Off, Len, *E);
      E->Data = Str(std::string_view(reinterpret_cast<const char*>(D + Off), Len));
      FEntries.push_back(std::move(E));
    }
  } else if (D && Size >= 2 && D[0] == 'M' && D[1] == 'Z') {
    // Read from the mapped bytes: the program is never loaded or run.
    TGroupWalk W{D, Size, &FEntries};
    EnumResources(D, Size, GroupIconProc, &W);
  }
  // The whole file is kept for GetSelectedIcon, but only when it had icons.
  if (D && !FEntries.empty())
    FFileBytes = Str(std::string_view(reinterpret_cast<const char*>(D), Size));
  // D must not be used from here on. The loop below still reads each entry's Data, so those
  // strings have to hold bytes of their own and not point into the mapping.
  UnmapFile(M);
  for (auto& E : FEntries) {
    // An entry without a depth is treated as 16 colours.
    if (E->BitCount <= 0) E->BitCount = 4;
    // Only 1 and 4 bits get their own count; every other depth is shown as 256, so a 32-bit icon
    // reads "32 X 32, 256 colors".
    const int32_t Colours = E->BitCount == 4 ? 16 : E->BitCount == 1 ? 2 : 256;
    E->Info = Printf("%d X %d, %d colors", E->Width, E->Height, Colours);
    // The classic 32 x 32 icon with 16 colours; DrawEntry shows the others in a paler text colour.
    E->Preferred = E->Width == 32 && E->Height == 32 && Colours == 16;
    LoadImageFileFrame(E->Data.View().data(), int32_t(E->Data.View().size()), ldBareDib, 0,
                       BmpPresets[4], E->Picture);
    // Kept over all entries so that the texts start in one column; the width counted is capped at
    // 256.
    FWidest = std::max(FWidest, std::min(E->Width, 256));
    FHalfHeight = std::max(FHalfHeight, E->StoredHeight / 2);
    List->Items().Add(E->Text);
  }
  if (FEntries.empty()) return false;
  List->SetItemIndex(0);
  FieldChanged(this, 0);
  return true;
}

// Copies out the selected icon's bytes, the whole file, or both; either pointer may be null.
// Without a selection it returns false and touches neither buffer.
bool TGrid_IconLoad::GetSelectedIcon(TMemBufInfo* Icon, TMemBufInfo* File) {
  const int32_t I = List->ItemIndex();
  if (I < 0 || I >= EntryCount()) return false;
  if (Icon) {
    const Str& D = FEntries[size_t(I)]->Data;
    SetBufBytes(*Icon, D.View().data(), int32_t(D.View().size()));
  }
  if (File) SetBufBytes(*File, FFileBytes.View().data(), int32_t(FFileBytes.View().size()));
  return true;
}

int32_t TGrid_IconLoad::SelectedBitCount() {
  const int32_t I = List->ItemIndex();
  return I >= 0 && I < EntryCount() ? FEntries[size_t(I)]->BitCount : 0;
}

// The side length of the selected icon, or 0 when it is not square or nothing is selected.
int32_t TGrid_IconLoad::SelectedSquareSize() {
  const int32_t I = List->ItemIndex();
  if (I < 0 || I >= EntryCount()) return 0;
  const TIconListEntry& E = *FEntries[size_t(I)];
  return E.Width == E.Height ? E.Width : 0;
}

void TGrid_IconLoad::LoadClick() {
  Str Path;
  TWeak<TControl> Self(this);
  LoadIconFileDialog(Path);
  // The field may be gone after the dialog, so the weak reference is tested first. The result of
  // LoadFile is not needed: a file without icons shows as an empty list.
  if (!Path.Empty() && Self.Get()) LoadFile(Path);
}

void TGrid_IconLoad::DrawEntry(int32_t Index, const RECT& Rect, UINT State) {
  HDC DC = List->Canvas().Handle;
  if (!DC || Index < 0 || Index >= EntryCount()) return;
  const TIconListEntry& E = *FEntries[size_t(Index)];
  const bool Selected = (State & ODS_SELECTED) != 0;
  COLORREF Back = Selected ? RGB(0xFF, 0xFF, 0x80) : RGB(0xFF, 0xFF, 0xFF);
  COLORREF Fore = RGB(0, 0, 0);
  // Preferred icons are black on white, or on yellow when selected. The others are grey on white
  // and turn to white on pink.
  if (!E.Preferred) {
    Fore = Selected ? RGB(0xFF, 0xFF, 0xFF) : RGB(0x80, 0x80, 0x80);
    if (Selected) Back = RGB(0xFF, 0xC0, 0xC0);
  }
  HBRUSH B = CreateSolidBrush(Back);
  FillRect(DC, &Rect, B);
  DeleteObject(B);
  if (E.Picture.Colour.DC) {
    RECT Clip = Rect;
    DrawFrameMaskedAt(E.Picture, DC, &Clip, Rect.left + 4, Rect.top + 2);
  }
  TDcState S(DC);
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, Fore);
  const std::string T = std::string(E.Text.View()) + "\r\n" + std::string(E.Info.View());
  // The text starts right of the widest icon in the list; with nothing wider than 32 that is 42
  // pixels in.
  RECT TR{Rect.left + FWidest + 10, Rect.top + 2, Rect.right, Rect.bottom};
  DrawTextA(DC, T.c_str(), -1, &TR, DT_LEFT | DT_NOPREFIX);
  // Only the last row gets a line at its bottom, which closes the list.
  if (Index == EntryCount() - 1) {
    HPEN P = CreatePen(PS_SOLID, 1, 0x808080);
    SelectObject(DC, P);
    MoveToEx(DC, Rect.left, Rect.bottom - 1, nullptr);
    LineTo(DC, Rect.right, Rect.bottom - 1);
    RestoreDC(DC, -1);
    DeleteObject(P);
  }
}

// ======================================================================
// Registration
// ======================================================================

namespace {

// One plain function per field class, so that a class can be handed to the registration as a
// function pointer. The new field belongs to O as its owner.
template <class T> TControl* MakeField(TComponent* O) {
  return new T(O);
}

// The grid passes controls as void pointers. They must have been made from a TControl pointer,
// because this cast does not adjust the address; the routines then find the real class with
// dynamic_cast.
TControl* Ctl(void* P) {
  return static_cast<TControl*>(P);
}

} // namespace

// Ties the control kinds to their makers and the load and store routines to their code. Each
// routine ignores a control that is not of its class, so a wrong pairing in a grid has no effect
// on the value.
void RegisterImageFieldClasses() {
  using K = TGridControlKind;
  RegisterGridControlClass(K::TGrid_ColorField, MakeField<TGrid_ColorField>);
  RegisterGridControlClass(K::TGrid_ImageSource, MakeField<TGrid_ImageSource>);
  RegisterGridControlClass(K::TGrid_BackgroundPreview_Square,
                           MakeField<TGrid_BackgroundPreview_Square>);
  RegisterGridControlClass(K::TGrid_Image_Memory_Thumbnail,
                           MakeField<TGrid_Image_Memory_Thumbnail>);

  using L = TGridLoadRoutine;
  using S = TGridStoreRoutine;
  // Colours are stored as "$" and six hex digits (empty for none) and read
  // back as a number.
  RegisterGridLoadRoutine(L::LoadColour, [](void* C, TCellKeyBinding& B) {
    auto* F = dynamic_cast<TGrid_ColorField*>(Ctl(C));
    if (!F) return;
    const Str T = ReadSubKey(&B);
    // SetColor ends in ColorChanged, which would report the loaded value as an edit of the user if
    // Loading were not raised around it.
    ++F->Loading;
    // An empty or unreadable value falls back to the default of the binding.
    F->SetColor(T.Empty() ? int32_t(B.Default) : StrToIntDefEx(T, int32_t(B.Default)));
    --F->Loading;
  });
  RegisterGridStoreRoutine(S::StoreColour, [](void* C, TCellKeyBinding& B, int32_t) {
    auto* F = dynamic_cast<TGrid_ColorField*>(Ctl(C));
    if (!F) return;
    Str T;
    ColorToHex(F->GetColor(), T);
    WriteSubKey(&B, T);
  });
  RegisterGridLoadRoutine(L::LoadBackgroundPreview, [](void* C, TCellKeyBinding& B) {
    auto* P = dynamic_cast<TGrid_BackgroundPreview_FixW*>(Ctl(C));
    if (!P) return;
    // An empty value leaves the spec as it was constructed, so the preview drops what it showed
    // for the cell before.
    TGradientSpec Spec;
    const Str T = ReadSubKey(&B);
    if (!T.Empty()) ParseGradientSpec(T, Spec);
    P->SetPreviewSpec(Spec);
  });
  // Binds the target buffer itself and does not copy it, so edits go straight into it and no store
  // routine is registered here for it. The quiet call keeps loading from marking the project as
  // modified. The test for the base class also covers the thumbnail field.
  RegisterGridLoadRoutine(L::LoadImageMemory, [](void* C, TCellKeyBinding& B) {
    if (auto* M = dynamic_cast<TGrid_Image_Memory*>(Ctl(C)))
      M->SetImageDataQuiet(static_cast<TMemBufInfo*>(B.Target));
  });
}
