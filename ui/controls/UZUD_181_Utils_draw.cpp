/*
 * Paints list items, text effects, header bands, images, swatches and gradients into a device
 * context, and loads, frees and describes images. A list item goes from DrawListItemEx through
 * GetListControlItem, which reads its text, to DrawListItemText, which divides the rectangle and
 * hands the parts to DrawCheckGlyph and DrawTextWithIcons. Pictures reach the painters through the
 * global ControlServices, whose pointers refer to one set kept for the life of the program.
 * BindDrawingServices has to fill them first; a painter that finds a null pointer leaves that
 * picture out.
 */
#include "ui/controls/UZUD_181_Utils_draw.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "gfx/DcBmpUt.h"
#include "gfx/Dcout.h"
#include "gfx/GraphUt.h"
#include "sys/FilesUt.h"
#include "text/Convert.h"
#include "text/Memory.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_Utils_painters.h"
#include "ui/vcl/StdCtrls.h"

namespace {

// Item N of a text whose items are separated by Sep (empty past the end).
Str Field(const Str& Text, int32_t N, char Sep) {
  // Drops N leading items, then cuts at the next separator. With "a|b|c", Sep '|' and N = 1 the
  // view becomes "b|c" and the result is "b". For the last item find gives npos, and substr then
  // takes the whole rest.
  std::string_view V = Text.View();
  for (int32_t I = 0; I < N; ++I) {
    const size_t P = V.find(Sep);
    if (P == std::string_view::npos) return Str();
    V.remove_prefix(P + 1);
  }
  return Str(V.substr(0, V.find(Sep)));
}

bool FrameReady(const TBmpFrame* F) {
  return F && F->Colour.DC;
}

// The fill comes before the strip is examined, so a missing strip or a level outside it still
// leaves the band in its plain colour.
void DrawBand(HDC DC, int32_t Level, uint32_t Colour, const RECT& Rect, bool Fit) {
  if (!DC || IsEmptyRect(Rect)) return;
  TDcState State(DC);
  if (Colour != clNone) FillRectColor(DC, Rect, Colour);
  const TBmpFrame* F = ControlServices.BandStrip;
  if (!FrameReady(F) || Level < 0) return;
  int32_t W = 0, H = 0;
  GetFrameSize(*F, W, H);
  // A strip 60 pixels wide gives (60 - 15) / 15 = 3, so levels 0 to 3 pass; level 4 would start at
  // x = 60, past the last column.
  if (Level > (W - 15) / 15) return; // no such level in the strip
  const int32_t Height = RectHeight(Rect);
  // With a strip 60 high, a fitted band 25 high takes 25 rows from y = 35, the bottom of the
  // strip. An unfitted band 50 high takes 40 rows from y = 0.
  const int32_t Rows = Fit ? std::min(Height, H) : std::min({Height, 40, H});
  DrawThreeSliceBand(DC, *F, 15 * Level, Fit ? H - Rows : 0, 7, Rows, Rect);
}

} // namespace

// ---- Formats ----

void FormatArgs(const Str& Format, std::initializer_list<TFormatArg> Args, Str& Text) {
  // One pass over the format: inserted values are not scanned again, so a percent sign inside an
  // argument stays text. Text is assigned last, which lets a caller pass the same string as
  // argument and as result, as DescribeImage does.
  std::string_view F = Format.View();
  std::string Out;
  auto Next = Args.begin();
  for (size_t I = 0; I < F.size(); ++I) {
    const char C = F[I];
    // A percent sign at the very end has no letter after it and is copied like an ordinary
    // character.
    if (C != '%' || I + 1 >= F.size()) {
      Out += C;
      continue;
    }
    const char K = F[I + 1];
    if (K == '%') {
      Out += '%';
      ++I;
      continue;
    }
    // Just the percent sign is copied here; the letter after it follows as ordinary text in the
    // next round.
    if (K != 's' && K != 'd') {
      Out += C;
      continue;
    }
    ++I;
    // The conversion has already been skipped over, so one without a value disappears from the
    // result.
    if (Next == Args.end()) continue;
    // The argument's own type decides how it is written, not the letter: a text given for %d is
    // inserted as text.
    if (Next->IsText) {
      Out += Next->Text.View();
    } else {
      // The longest 64-bit number, -9223372036854775808, takes 20 characters and a terminator, so
      // 24 bytes hold any value.
      char Buf[24];
      std::snprintf(Buf, sizeof Buf, "%lld", static_cast<long long>(Next->Number));
      Out += Buf;
    }
    ++Next;
  }
  Text = Str(std::string_view(Out));
}

// ---- List items ----

void DrawCheckGlyph(HDC DC, const RECT& Rect, uint32_t Align, bool IsOn, uint32_t Flags) {
  if (!DC || !(Flags & CheckGlyphFlag)) return;
  const TBmpFrame* F = ControlServices.CheckGlyphs;
  if (!FrameReady(F)) return;
  int32_t W = 0, H = 0;
  GetFrameSize(*F, W, H);
  // The low bits are a pixel column in the strip, not a glyph index. Flags 0x40000018 with IsOn
  // gives 24 + 12 = 36, so columns 36 to 47 are drawn and the strip must be at least 48 wide.
  int64_t N = Flags & 0x3FFFFFFF;
  if (IsOn) N += 12;
  if (N + 12 > W) return;
  RECT Cell;
  PlaceSizeInRect(Rect, 12, std::min(12, H), Align, Cell);
  TDcState State(DC);
  // The cell is 12 wide whatever the size of Rect, so in a narrower rectangle the clip cuts the
  // glyph off at the edges.
  IntersectClipRect(DC, Rect.left, Rect.top, Rect.right, Rect.bottom);
  BlitMemBitmap(DC, *F, static_cast<int32_t>(N), 0, Cell.left, Cell.top, 12, std::min(12, H));
}

int32_t DrawTextWithIcons(HDC DC, const Str& Text, const RECT& Rect, uint32_t Flags,
                          uint32_t TextColour, uint32_t Back) {
  if (!DC || IsEmptyRect(Rect)) return Rect.left;
  TDcState State(DC);
  if (Back != clNone) FillRectColor(DC, Rect, Back);
  SetTextColor(DC, ResolveSysColor(static_cast<int32_t>(TextColour)));
  // The loop pushes a token before it tests for the end, so there is at least one, even for an
  // empty text, and Tokens[0] exists. The tokens are views into Text and copy nothing.
  std::vector<std::string_view> Tokens;
  for (std::string_view V = Text.View();;) {
    const size_t P = V.find('\x03');
    Tokens.push_back(V.substr(0, P));
    if (P == std::string_view::npos) break;
    V.remove_prefix(P + 1);
  }
  int32_t Right = Rect.left;
  if (!Tokens[0].empty()) {
    TTextOutInfo Info;
    // The background is ours to paint (above): the text goes over it and
    // never over a box in whatever brush the DC holds.
    DrawTextInRect(DC, (Flags | dtDraw | dtNoLineFill) & ~dtFillRect, &Info, Rect, 0, 0,
                   Str(Tokens[0]));
    Right = std::max(Right, static_cast<int32_t>(Info.Bounds.right));
  }
  HINSTANCE Module = GetModuleHandleA(nullptr);
  // Centres the 16-pixel icon: a height of 20 puts it 2 below the top, a height of 12 puts it 2
  // above. No clip is set here, so a caller that needs the icons kept inside sets one first, as
  // DrawListItemText does.
  const int32_t Y = Rect.top + (RectHeight(Rect) - 16) / 2;
  // The gap of 2 belongs to the text; without a text the first icon starts at the left edge.
  int32_t X = Tokens[0].empty() ? Right : Right + 2;
  for (size_t I = 1; I < Tokens.size(); ++I) {
    if (Tokens[I].empty()) continue;
    const Str Name(Tokens[I]);
    // LR_SHARED leaves the icon to the system, which hands out the same handle again on later
    // paints. It must not be destroyed here.
    auto Icon = static_cast<HICON>(LoadImageA(Module, Name.c_str(), IMAGE_ICON, 16, 16, LR_SHARED));
    // A name without an icon takes no room: X and Right stay as they were.
    if (!Icon) continue;
    DrawIconEx(DC, X, Y, Icon, 16, 16, 0, nullptr, DI_NORMAL);
    // The step of 14 is less than the icon's 16, so neighbours overlap by 2 pixels. After a text
    // ending at 50 two icons stand at 52 and 66, and the result is 82.
    Right = X + 16;
    X += 14;
  }
  return Right;
}

// Works from the back forward: background, clip, division into two parts, check glyph, then the
// texts. The glyph takes its room from the first part before the text is placed, so these steps
// cannot be swapped.
void DrawListItemText(HDC DC, const Str& Text, const RECT& Rect, RECT& TextRect,
                      const TListItemLayout& Layout, bool Selected, uint32_t CheckFlags,
                      bool CheckOn, const TListItemColours& Colours, TControl* Control) {
  // Set before the first return, so the caller gets a usable rectangle even when nothing is drawn.
  TextRect = Rect;
  if (!DC || IsEmptyRect(Rect)) return;
  TDcState State(DC);
  const uint32_t Back = Selected ? Colours.SelBack : Colours.Back;
  if (Back == clNone) {
    // Without a control or the service the pixels already there remain as the background.
    if (Control && ControlServices.PaintControlBackground)
      ControlServices.PaintControlBackground(DC, Rect, Control);
  } else {
    FillRectColor(DC, Rect, Back);
  }
  IntersectClipRect(DC, Rect.left, Rect.top, Rect.right, Rect.bottom);
  RECT T = Rect, Second{};
  // When SecondX lies beyond the item, the first part is held to Rect's right edge and Second
  // comes out empty, which the test further down skips.
  if (Layout.SecondX > 0) {
    const int32_t X = Rect.left + Layout.SecondX;
    T.right = std::min<LONG>(Rect.right, X - 2);
    Second = RECT{X + 4, Rect.top, Rect.right, Rect.bottom};
    DrawLineColor(DC, X, Rect.top, X, Rect.bottom, 0xC0C0C0);
  } else if (Layout.SecondX < 0) {
    // An odd height gives the extra row to the lower half: 17 rows split into 8 and 9.
    const int32_t Mid = Rect.top + RectHeight(Rect) / 2;
    T.bottom = Mid;
    Second = RECT{Rect.left, Mid, Rect.right, Rect.bottom};
  }
  if (CheckFlags & CheckGlyphFlag) {
    RECT C{T.left, T.top, std::min<LONG>(T.right, T.left + Layout.CheckWidth), T.bottom};
    DrawCheckGlyph(DC, C, 8, CheckOn, CheckFlags);
    // The room is taken because the flag is set, whether or not DrawCheckGlyph found a picture, so
    // the texts of a list stay aligned.
    T.left = C.right;
    // With two lines the second starts under the first, clear of the glyph's column. A side column
    // lies to the right and needs no shift.
    if (Layout.SecondX < 0) Second.left = T.left;
  }
  T.left += Layout.TextIndent;
  const uint32_t Flags = Layout.TextFlags | dtClip;
  DrawTextWithIcons(DC, Field(Text, 0, '\x02'), T, Flags, Selected ? Colours.SelText : Colours.Text,
                    clNone);
  const Str Text2 = Field(Text, 1, '\x02');
  if (!IsEmptyRect(Second) && !Text2.Empty()) {
    // The indent applies to a lower line alone; a side column already begins 4 pixels after its
    // separating line.
    Second.left += Layout.SecondX < 0 ? Layout.TextIndent : 0;
    DrawTextWithIcons(DC, Text2, Second, Flags, Selected ? Colours.SelText2 : Colours.Text2,
                      clNone);
  }
  // T now lacks the glyph's column and the indent and covers the first text's part, not the
  // second's.
  if (!Layout.WholeRect) TextRect = T;
}

// Clears both results first, so a false return leaves an empty text and a zero object. A TComboBox
// answers from its own Items; other controls are asked by window message, which needs an existing
// window.
bool GetListControlItem(TWinControl* Control, int32_t Index, Str& Text, intptr_t& Object) {
  Text = Str();
  Object = 0;
  if (!Control || Index < 0) return false;
  if (auto* Combo = dynamic_cast<TComboBox*>(Control)) {
    if (Index >= Combo->Items().Count()) return false;
    Text = Combo->Items()[Index];
    Object = Combo->Items().ObjectAt(Index);
    return true;
  }
  // Another list control: ask its window.
  HWND H = Control->WindowHandle();
  if (!H) return false;
  char Class[32] = {};
  GetClassNameA(H, Class, sizeof Class);
  // The class name picks the message set, since list boxes and combo boxes use different numbers
  // for the same three questions. A window of another class is refused.
  const bool IsList = lstrcmpiA(Class, "ListBox") == 0;
  const bool IsCombo = lstrcmpiA(Class, "ComboBox") == 0;
  if (!IsList && !IsCombo) return false;
  const UINT MsgLen = IsList ? LB_GETTEXTLEN : CB_GETLBTEXTLEN;
  const UINT MsgText = IsList ? LB_GETTEXT : CB_GETLBTEXT;
  const UINT MsgData = IsList ? LB_GETITEMDATA : CB_GETITEMDATA;
  const LRESULT Len = SendMessageA(H, MsgLen, static_cast<WPARAM>(Index), 0);
  // LB_ERR and CB_ERR are both -1, so this catches an index past the end before the length is used
  // as a size.
  if (Len < 0) return false;
  // The extra byte takes the terminator that the control writes after the text.
  std::string Buf(static_cast<size_t>(Len) + 1, '\0');
  const LRESULT Got =
      SendMessageA(H, MsgText, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(Buf.data()));
  if (Got < 0) return false;
  // The reported length may exceed the text really copied, so the buffer is cut to what was
  // received and its terminator dropped.
  Buf.resize(static_cast<size_t>(std::min(Got, Len)));
  Text = Str(std::string_view(Buf));
  Object = static_cast<intptr_t>(SendMessageA(H, MsgData, static_cast<WPARAM>(Index), 0));
  return true;
}

// Paints into the control's own canvas. An index without an item still gets its background and
// check glyph, with an empty text.
void DrawListItemEx(TWinControl* Control, int32_t Index, const RECT& Rect, bool Selected,
                    const TListItemLayout& Layout, uint32_t CheckFlags, bool CheckOn,
                    const TListItemColours& Colours) {
  if (!Control) return;
  HDC DC = Control->Canvas().Handle;
  if (!DC) return;
  Str Text;
  intptr_t Object = 0;
  if (!GetListControlItem(Control, Index, Text, Object)) Text = Str();
  TListItemColours C = Colours;
  // Just the low byte of the object counts: 1 turns the texts grey, 0x100 does not. The background
  // colours stay, so a selected grey item still shows its selection.
  if (Object & 0xFF) C.Text = C.SelText = C.Text2 = C.SelText2 = 0x808080;
  TDcState State(DC);
  // Selected after the state is saved, so the previous font returns when State goes out of scope.
  SelectObject(DC, Control->Font().Handle());
  RECT TextRect;
  DrawListItemText(DC, Text, Rect, TextRect, Layout, Selected, CheckFlags, CheckOn, C, Control);
}

void DrawListItemPlain(TWinControl* Control, int32_t Index, const RECT& Rect, bool Selected) {
  DrawListItemEx(Control, Index, Rect, Selected, TListItemLayout(), 0, false, TListItemColours());
}

void DrawListItemTagged(TWinControl* Control, int32_t Index, const RECT& Rect, bool Selected,
                        uint32_t CheckFlags, bool CheckOn) {
  if (!Control) return;
  // Tag is taken as an address without a check. A list painted this way must keep it 0 or pointing
  // at a TListItemLayout that lives as long as the list is painted.
  const auto* L = reinterpret_cast<const TListItemLayout*>(Control->Tag);
  DrawListItemEx(Control, Index, Rect, Selected, L ? *L : TListItemLayout(), CheckFlags, CheckOn,
                 TListItemColours());
}

// ---- Text effects ----

void DrawTextRect(HDC DC, const Str& Text, const RECT& Rect, RECT& Bounds, uint32_t Flags) {
  // Uses the text colour and font that the device context holds; callers set the colour beforehand
  // and restore it themselves.
  TTextOutInfo Info;
  DrawTextInRect(DC, Flags | 0x21018, &Info, Rect, 0, 0, Text);
  Bounds = Info.Bounds;
}

void DrawTextOutline(HDC DC, const Str& Text, const RECT& Rect, RECT& Bounds, uint32_t Flags,
                     int32_t Width) {
  // The eight directions leave out the centre, which DrawTextOutlined fills afterwards. Width
  // scales the move: at Width 2 the copies stand 2 pixels away, with none at 1.
  static const int8_t Moves[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                     {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
  bool First = true;
  for (const auto& M : Moves) {
    RECT R = Rect;
    OffsetRect(&R, M[0] * Width, M[1] * Width);
    RECT B;
    DrawTextRect(DC, Text, R, B, Flags);
    // The first copy replaces Bounds rather than joining it, so whatever the caller left there
    // does not widen the result.
    if (First)
      Bounds = B;
    else
      UnionRects(Bounds, B, Bounds);
    First = false;
  }
}

// The outline goes first because its copies also cover the place of the text, which must end up on
// top.
void DrawTextOutlined(HDC DC, const Str& Text, const RECT& Rect, RECT& Bounds,
                      uint32_t OutlineColour, uint32_t TextColour, uint32_t Flags, int32_t Width) {
  TDcState State(DC);
  RECT B{};
  bool Have = false;
  if (Width > 0) {
    SetTextColor(DC, ResolveSysColor(static_cast<int32_t>(OutlineColour)));
    DrawTextOutline(DC, Text, Rect, B, Flags, Width);
    Have = true;
  }
  SetTextColor(DC, ResolveSysColor(static_cast<int32_t>(TextColour)));
  RECT T;
  DrawTextRect(DC, Text, Rect, T, Flags);
  // B holds real bounds when an outline was drawn; otherwise joining its zero rectangle is avoided
  // and the text's bounds stand alone.
  if (Have)
    UnionRects(B, T, Bounds);
  else
    Bounds = T;
}

void DrawTextShadowed(HDC DC, const Str& Text, const RECT& Rect, RECT& Bounds,
                      uint32_t ShadowColour, uint32_t TextColour, uint32_t Flags, int32_t Offset) {
  TTextOutInfo Info;
  DrawTextTwoColors(DC, Rect, Flags, Text, Info, ShadowColour, TextColour, Offset, Offset);
  Bounds = Info.Bounds;
}

void DrawTextTwoColors(HDC DC, const RECT& Rect, uint32_t Flags, const Str& Text,
                       TTextOutInfo& Layout, uint32_t ShadowColour, uint32_t TextColour, int32_t DX,
                       int32_t DY) {
  // Reset before the check of DC, so a null context yields a default layout and not an old one.
  Layout = TTextOutInfo();
  if (!DC) return;
  TDcState State(DC);
  RECT Shadow{};
  const bool WithShadow = DX != 0 || DY != 0;
  // The shadow is drawn first so that the text covers it where they overlap.
  if (WithShadow) {
    RECT R = Rect;
    OffsetRect(&R, DX, DY);
    SetTextColor(DC, ResolveSysColor(static_cast<int32_t>(ShadowColour)));
    DrawTextRect(DC, Text, R, Shadow, Flags);
  }
  SetTextColor(DC, ResolveSysColor(static_cast<int32_t>(TextColour)));
  // Calls DrawTextInRect directly, since the caller wants the whole layout and DrawTextRect passes
  // on the bounds alone.
  DrawTextInRect(DC, Flags | 0x21018, &Layout, Rect, 0, 0, Text);
  if (WithShadow) UnionRects(Layout.Bounds, Shadow, Layout.Bounds);
}

// ---- Bands and tabs ----

void DrawListHeaderBand(HDC DC, int32_t Level, uint32_t Colour, const RECT& Rect) {
  DrawBand(DC, Level, Colour, Rect, false);
}

void DrawListHeaderBandFit(HDC DC, int32_t Level, uint32_t Colour, const RECT& Rect) {
  DrawBand(DC, Level, Colour, Rect, true);
}

// ---- Images ----

uint32_t DrawImageFitted(HDC DC, const RECT& Cell, TBmpImage* Image) {
  // The checks up to the rendered frame come before any drawing, so a result of 0 means the cell
  // was left untouched.
  if (!DC || !IsBmpImage(Image) || BmpImageFrameCount(Image) <= 0) return 0;
  const int32_t W = BmpImageWidth(Image), H = BmpImageHeight(Image);
  if (W <= 0 || H <= 0) return 0;
  RECT Area = Cell;
  // One pixel goes on each side: a cell of 36 leaves an area of 34.
  InflateRect(&Area, -1, -1);
  const int32_t AW = RectWidth(Area), AH = RectHeight(Area);
  if (AW <= 0 || AH <= 0) return 0;
  TBmpFrame* F = BmpImageFrame(Image, 0);
  if (!F) return 0;
  // A frame may not have its bitmap until it is rendered, so the test of its DC has to follow this
  // call.
  RenderFrameOnDemand(*F);
  if (!F->Colour.DC) return 0;
  uint32_t Flags = BmpImageFrameCount(Image) > 1 ? difFrames : 0;
  int32_t DW = W, DH = H;
  if (W > AW || H > AH) {
    Flags |= difShrunk;
    // The smaller ratio keeps the proportions inside the area.
    if (static_cast<int64_t>(AW) * H <= static_cast<int64_t>(AH) * W) {
      // Compares AW / W with AH / H by cross products, in 64 bits so that large images do not
      // overflow. For 200 x 100 in 34 x 34, 3400 <= 6800 makes the width decide: 34 wide and 100 *
      // 34 / 200 = 17 high.
      DW = AW;
      // A very flat image would round to nothing: 1000 x 10 in a width of 34 gives 0, raised to 1.
      DH = std::max(1, static_cast<int32_t>(static_cast<int64_t>(H) * AW / W));
    } else {
      DH = AH;
      DW = std::max(1, static_cast<int32_t>(static_cast<int64_t>(W) * AH / H));
    }
  }
  RECT D;
  PlaceSizeInRect(Area, DW, DH, 8, D);
  TDcState State(DC);
  IntersectClipRect(DC, Area.left, Area.top, Area.right, Area.bottom);
  // The pattern goes down before the frame, so it shows through where the mask is transparent.
  // Images of several frames get none.
  if (BmpImageFrameCount(Image) == 1 && F->Mask.DC && ControlServices.TransparencyPattern &&
      ControlServices.TransparencyPattern->DC) {
    const TMemBitmap& P = *ControlServices.TransparencyPattern;
    TileMemBitmap(DC, P, &D, &D, 0, 0, P.Info.bmWidth, P.Info.bmHeight);
  }
  int32_t FW = 0, FH = 0;
  GetFrameSize(*F, FW, FH);
  // The frame sits at its place inside the image (a GIF frame may be
  // smaller than the picture).
  const int32_t X = D.left + static_cast<int32_t>(static_cast<int64_t>(F->X) * DW / W);
  // The frame's offset shrinks by the same ratio as the image: an offset of 50 in a height of 100
  // drawn 17 high becomes 8.
  const int32_t Y = D.top + static_cast<int32_t>(static_cast<int64_t>(F->Y) * DH / H);
  if (Flags & difShrunk)
    StretchMemBitmap(DC, *F, 0, 0, FW, FH, X, Y,
                     std::max(1, static_cast<int32_t>(static_cast<int64_t>(FW) * DW / W)),
                     std::max(1, static_cast<int32_t>(static_cast<int64_t>(FH) * DH / H)),
                     HALFTONE);
  else
    BlitMemBitmap(DC, *F, 0, 0, X, Y, FW, FH);
  return Flags;
}

// The image that the service returns is drawn and not freed here.
uint32_t DrawImageCell(TMainStream_Info* Table, HDC DC, const RECT& Cell, int32_t Row) {
  if (!ControlServices.GetImageDIB) return 0;
  return DrawImageFitted(DC, Cell, ControlServices.GetImageDIB(Table, Row));
}

// The first matching bit wins, so a kind with both iskFile and iskResource gives 128. A kind with
// none of the tested bits, iskProjectImage alone included, gives 32.
int32_t FileKindGlyphX(uint32_t Kind) {
  // By priority: file, resource, cabinet file, address, variable, default.
  if (Kind & iskFile) return 128;
  if (Kind & iskResource) return 192;
  if (Kind & iskCabFile) return 128;
  if (Kind & iskUrl) return 160;
  if (Kind & iskCondVar) return 224;
  if (Kind & iskDefault) return 64;
  return 32;
}

void DrawFileKindIcon(HDC DC, RECT& Rect, const Str& ImageName, uint32_t Kind, uint32_t Colour) {
  if (!DC) return;
  TDcState State(DC);
  if (Colour != clNone) FillRectColor(DC, Rect, Colour);
  // The box is 36 high whatever Rect's height; the clip below cuts off what does not fit.
  const RECT Box{Rect.left, Rect.top, Rect.left + 36, Rect.top + 36};
  IntersectClipRect(DC, Rect.left, Rect.top, Rect.right, Rect.bottom);
  if (Kind & iskProjectImage) {
    TBmpImage* Image =
        ControlServices.FindProjectImage ? ControlServices.FindProjectImage(ImageName) : nullptr;
    // The frame is drawn from a copy, so Box keeps its full size for DrawImageFitted.
    RECT Frame = Box;
    FrameRectColor(DC, Frame, 1, 1, 0x000000, 0xF);
    // Inside the frame: DrawImageFitted keeps one pixel off the box.
    if (Image) DrawImageFitted(DC, Box, Image);
  } else if (const TBmpFrame* Strip = ControlServices.FileKindStrip; FrameReady(Strip)) {
    // The offset of 2 centres the 32-pixel glyph in the 36-pixel box.
    BlitMemBitmap(DC, *Strip, FileKindGlyphX(Kind), 0, Box.left + 2, Box.top + 2, 32, 32);
  }
  // Rect belongs to the caller and is not restored with the device context: a left of 10 becomes
  // 50, where following text can start. A null DC leaves it as it was.
  Rect.left = Box.right + 4;
}

void ShowColorSwatch(TCustomPanel* Swatch, uint32_t Colour) {
  if (!Swatch) return;
  // Replaces the panel's paint handler and draws nothing yet; Invalidate below asks for the
  // repaint. Colour is captured by value, so showing another colour takes another call.
  Swatch->OnPaint = [Swatch, Colour](TObject*) {
    HDC DC = Swatch->Canvas().Handle;
    const RECT R = Swatch->ClientRect();
    if (!DC || IsEmptyRect(R)) return;
    const bool None = Colour == clNone;
    HPEN Pen = CreatePen(PS_SOLID, 1, None ? 0x808080 : 0x000000);
    HBRUSH Brush = None ? CreateHatchBrush(HS_BDIAGONAL, 0x808080)
                        : CreateSolidBrush(ResolveSysColor(static_cast<int32_t>(Colour)));
    const int Saved = SaveDC(DC);
    SetBkColor(DC, 0xFFFFFF);
    // In opaque mode the gaps of a hatch brush are filled with the background colour, which makes
    // them white here.
    SetBkMode(DC, OPAQUE);
    SelectObject(DC, Pen);
    SelectObject(DC, Brush);
    Rectangle(DC, R.left, R.top, R.right, R.bottom);
    RestoreDC(DC, Saved); // deselects them before they go
    DeleteObject(Pen);
    DeleteObject(Brush);
  };
  Swatch->Invalidate();
}

void DrawGradientSpec(HDC DC, const RECT& Rect, const TGradientSpec& Spec) {
  if (!DC || IsEmptyRect(Rect)) return;
  TDcState State(DC);
  RECT R = Rect;
  const bool HasC1 = static_cast<uint32_t>(Spec.C1) != clNone;
  FrameRectColor(DC, R, 1, 1, HasC1 ? 0x808080 : 0x000000, 0xF);
  if (IsEmptyRect(R)) return;
  // Without a first colour the pattern is the whole picture, and C2 and C3 are not looked at.
  if (!HasC1) {
    if (const TMemBitmap* P = ControlServices.TransparencyPattern; P && P->DC)
      TileMemBitmap(DC, *P, &R, &R, 0, 0, P->Info.bmWidth, P->Info.bmHeight);
    return;
  }
  const bool Horizontal = Spec.Dir == 1;
  const uint32_t C1 = ResolveSysColor(Spec.C1);
  // A missing second colour repeats the first, so a gradient of two colours becomes an even fill.
  const uint32_t C2 = static_cast<uint32_t>(Spec.C2) == clNone ? C1 : ResolveSysColor(Spec.C2);
  if (Spec.ThreeColour) {
    // The position is held to 0 to 100, so 130 counts as 100.
    TGradientStop Stop{std::clamp(Spec.Pos, 0, 100), static_cast<uint32_t>(Spec.C3) == clNone
                                                         ? clNone
                                                         : ResolveSysColor(Spec.C3)};
    GradientFillStops(DC, R, C1, C2, 1, &Stop, -4, 32, Horizontal);
  } else {
    GradientFill(DC, R, C1, C2, -4, 32, Horizontal);
  }
}

// Unlike the painters here this leaves its change in place: the palette stays selected, and the
// caller has to select the returned one again when done.
HPALETTE SelectBuilderPalette(HDC DC) {
  if (!DC || !ControlServices.BuilderPalette) return nullptr;
  return SelectPaletteRealize(DC, ControlServices.BuilderPalette, false);
}

// ---- Image descriptions and cells ----

void ImageKindName(int32_t Kind, Str& Name) {
  switch (Kind) {
  case 1: Name = Str("GIF"); break;
  case 2: Name = Str("BMP"); break;
  case 4:
  case 8: Name = Str("ICO"); break;
  case 256: Name = Str("JPEG"); break;
  default: Name = Str(); break;
  }
}

void DescribeImage(TBmpImage* Image, uint32_t MaskPixel, int32_t Kind, Str& Text,
                   const Str& Format) {
  Text = Str();
  if (!IsBmpImage(Image)) return;
  const int32_t Frames = BmpImageFrameCount(Image);
  if (Frames <= 0) return;
  RECT Bounds;
  GetBmpImageRect(Image, Bounds);
  if (IsEmptyRect(Bounds)) return;
  TBmpFrame* F = BmpImageFrame(Image, 0);
  if (!F) return;
  // Must come before the frame's depth, size and pixels are read below.
  RenderFrameOnDemand(*F);
  Str KindText;
  ImageKindName(Kind, KindText);
  // KindText is both argument and result, which works because TFormatArg holds its own string. A
  // GIF of three frames gives "GIF [3]".
  if (Frames >= 2) FormatArgs(Str("%s [%d]"), {KindText, Frames}, KindText);
  int32_t Bits = F->SourceBitCount;
  // Used when the source's depth is unknown: bits per pixel times planes, with a plane count of 0
  // taken as 1.
  if (Bits <= 0) Bits = F->Colour.Info.bmBitsPixel * std::max<int32_t>(F->Colour.Info.bmPlanes, 1);
  const char* Colours = Bits <= 1    ? "Mono"
                        : Bits <= 4  ? "16"
                        : Bits <= 8  ? "256"
                        : Bits <= 16 ? "64 K"
                        : Bits <= 24 ? "24 bit"
                                     : "32 bit";
  Str Size;
  FormatWithUnit(Str("b"), 3, false, Size, nullptr, static_cast<double>(BmpImageByteSize(Image)));
  Str Mask("None");
  if (MaskPixel != clNone) {
    uint32_t Colour = MaskPixel;
    // The high bit marks a reference to a pixel instead of a colour; the colour is then read from
    // the first frame, or is clNone when the position lies outside it.
    if (MaskPixel & 0x80000000u) {
      int32_t X = 0, Y = 0;
      SplitPixelRef(MaskPixel, X, Y);
      int32_t FW = 0, FH = 0;
      GetFrameSize(*F, FW, FH);
      Colour = (X >= 0 && Y >= 0 && X < FW && Y < FH) ? FramePixel(*F, X, Y) : clNone;
    }
    // A value with bits in its top byte is no plain colour and leaves the word None in place.
    if (Colour != clNone && !(Colour & 0xFF000000u)) ColorToHex(static_cast<int32_t>(Colour), Mask);
    if (Mask.Empty()) Mask = Str("None");
  }
  FormatArgs(Format, {KindText, BmpImageWidth(Image), BmpImageHeight(Image), Colours, Size, Mask},
             Text);
}

void DescribeImageDefault(TBmpImage* Image, uint32_t MaskPixel, int32_t Kind, Str& Text) {
  DescribeImage(Image, MaskPixel, Kind, Text,
                Str("Type: %s\r\nDimension: %d x %d\r\nColors: %s\r\nSize: %s\r\nMask color: %s"));
  if (Text.Empty()) Text = Str("None");
}

// The old image is freed first, so Image must be null or an image that the caller owns. Without
// data the result is a new empty image, not null.
void LoadImageCell(const void* Data, int32_t Size, TBmpImage*& Image) {
  FreeImageCell(Image);
  Image = CreateBmpImage(nullptr, nullptr);
  if (Image && Data && Size > 0)
    LoadBmpImageFromMemory(Data, Size, ldOnDemandLater, 0, clNone, 0, Image, 0, BmpPresets[6]);
}

void FreeImageCell(TBmpImage*& Image) {
  if (Image) FreeBmpImage(Image);
  // Nulling the pointer makes a second call do nothing.
  Image = nullptr;
}

bool LoadIconCell(TBmpFrame& Frame, const Str& FileName) {
  // The old picture goes before the file is read, so a failed load leaves no picture behind.
  FreeBmpFrame(Frame);
  void* Data = nullptr;
  int32_t Size = 0;
  if (!ReadWholeFile(FileName, Data, Size, fmReadShared) || !Data) return false;
  const bool Ok = LoadImageFileFrame(Data, Size, ldBareDib, 0, BmpPresets[4], Frame);
  // The file's bytes are released whether or not decoding worked; Ok is kept for the return.
  MemFree(Data);
  return Ok;
}

// Builds a new frame over the old one without running its destructor, so the bitmaps stay alive
// for their real owner. On a frame that owns its bitmaps this would lose their handles;
// FreeIconCell is meant for those.
void ClearIconCell(TBmpFrame& Frame) {
  // A fresh frame of the type: the name and the source pointers reset as
  // their own types reset, not as bytes.
  new (&Frame) TBmpFrame();
}

void FreeIconCell(TBmpFrame& Frame) {
  FreeBmpFrame(Frame);
}

void FreeRangeSetCell(TRangeSet& Set) {
  FreeRangeSet(Set);
}

// ---- Services ----

namespace {

TBuilderPictures& Pictures() {
  // Created at the first call and kept until the program ends. ControlServices stores addresses
  // inside it, so it must stay in one place.
  static TBuilderPictures P;
  return P;
}

// The renderer makes an empty bitmap for a name that is not there: only
// pictures the program has are loaded.
bool HasPicture(const char* Name) {
  // Type 2 is RT_BITMAP, so a resource of another type with the same name does not count.
  return FindResourceA(GetModuleHandleA(nullptr), Name, MAKEINTRESOURCEA(2)) != nullptr;
}

void LoadFrame(const char* Name, uint32_t Transparent, TBmpFrame& Frame) {
  // A picture already loaded is kept, so binding again neither loads it twice nor loses the old
  // bitmap.
  if (Frame.Colour.DC || !HasPicture(Name)) return;
  LoadResourceFrame(GetModuleHandleA(nullptr), Name, Transparent, Frame);
}

void LoadPlain(const char* Name, TMemBitmap& Bitmap) {
  if (Bitmap.DC || !HasPicture(Name)) return;
  LoadResourceBitmap(GetModuleHandleA(nullptr), Name, Bitmap);
}

} // namespace

const TBuilderPictures& BuilderPictures() {
  return Pictures();
}

// Loads the pictures first and publishes them afterwards, because the pointers below are set
// according to whether a bitmap exists by then.
void BindDrawingServices() {
  TBuilderPictures& P = Pictures();
  // Names a position, not a colour: the pixel at the top left supplies the transparent colour. The
  // outlook tab uses the pixel at x = 57 instead.
  const uint32_t TopLeft = MakePixelRef(0, 0);
  LoadFrame("TABS_ALL_60_NEW", TopLeft, P.Bands);
  LoadFrame("CHECKBMP", TopLeft, P.Check);
  LoadFrame("CHECKAYBMP", TopLeft, P.CheckAy);
  LoadFrame("LINKEDBMP", TopLeft, P.Linked);
  LoadFrame("BMP_FILEKINDS", clNone, P.FileKinds);
  LoadFrame("TABOUTLOOK_RED", MakePixelRef(57, 0), P.OutlookTab);
  LoadFrame("TAB_WHITE16", TopLeft, P.TabIcon);
  LoadPlain("BMP_TRANSPARENT", P.Transparent);
  LoadPlain("IMGBACK", P.Tile);
  LoadPlain("OUTLOOKBTN_UP", P.UpArrow);
  LoadPlain("OUTLOOKBTN_DOWN", P.DownArrow);

  TControlServices& S = ControlServices;
  // Turns a picture that was not loaded into a null pointer. The parameter is a reference, so the
  // address returned is that of the lasting picture and not of a copy.
  auto Frame = [](const TBmpFrame& F) { return F.Colour.DC ? &F : nullptr; };
  auto Plain = [](const TMemBitmap& B) { return B.DC ? &B : nullptr; };
  S.BandStrip = Frame(P.Bands);
  S.CheckGlyphs = Frame(P.Check);
  S.FileKindStrip = Frame(P.FileKinds);
  S.TabIcon = Frame(P.TabIcon);
  S.OutlookTabStrip = Frame(P.OutlookTab);
  S.TransparencyPattern = Plain(P.Transparent);
  S.BackgroundTile = Plain(P.Tile);
  S.OutlookUpArrow = Plain(P.UpArrow);
  S.OutlookDownArrow = Plain(P.DownArrow);

  S.DrawListHeaderBand = [](HDC DC, int32_t Level, uint32_t Back, const RECT& R) {
    DrawListHeaderBand(DC, Level, Back, R);
  };
  S.DrawItemTextParts = [](HDC DC, const Str& Text, const RECT& First, uint32_t C1, uint32_t C2,
                           const RECT& Second) {
    // Field 0 (with its icons) into First and field 2 into Second; a text
    // without fields, or with an empty first one, is one text.
    Str A, B;
    if (Text.View().find('\x02') == std::string_view::npos || Field(Text, 0, '\x02').Empty()) {
      std::string_view V = Text.View();
      if (!V.empty() && V[0] == '\x02') V.remove_prefix(1);
      A = Str(V);
    } else {
      A = Field(Text, 0, '\x02');
      // Field 1 is passed over: with '|' standing for the separator, "Name|x|Value" puts Name into
      // First and Value into Second.
      B = Field(Text, 2, '\x02');
    }
    // The colour in force stands in for clNone, in either part.
    const uint32_t Old = GetTextColor(DC);
    const uint32_t Flags = dtNoWrap | dtVCenter | dtClip;
    DrawTextWithIcons(DC, A, First, Flags, C1 == clNone ? Old : C1, clNone);
    // Cutting at the icon separator drops icon names, so the second part is drawn as text alone.
    DrawTextWithIcons(DC, Field(B, 0, '\x03'), Second, Flags, C2 == clNone ? Old : C2, clNone);
  };
  S.PaintControlBackground = [](HDC DC, const RECT& R, TControl* Control) {
    PaintBackgroundBehind(DC, R, Control);
  };
  S.LoadPicture = [](const char* Name, TBmpFrame& Frame) {
    // A missing picture leaves the caller's frame as it was.
    if (Name && HasPicture(Name))
      LoadResourceFrame(GetModuleHandleA(nullptr), Name, MakePixelRef(0, 0), Frame);
  };
  // The outlook bar's pictures, magenta their transparent colour.
  S.LoadNamedPicture = [](const char* Name, TPicture& Picture) {
    if (!Name || !HasPicture(Name)) return;
    TMemBitmap B{};
    if (!LoadResourceBitmap(GetModuleHandleA(nullptr), Name, B)) return;
    Picture.AssignMemBitmap(B);
    FreeMemBitmap(B);
    Picture.SetTransparentColor(0xFF00FF);
  };
}
