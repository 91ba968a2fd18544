/*
 * Builds the controls that a property grid shows in its cells, from edits, check boxes and picture
 * combos to small buttons, tool bars and caption panels. RegisterGridCellClasses ties control
 * kinds to factory functions, so a kind from its list has to be registered before the grid can
 * create it. Many of the constructors park the control hidden and off screen, and the grid engine
 * later gives it its place. A user's change in a plain field goes out through FieldChanged, while
 * the install order panel raises its own OnChange. Combo pictures come from one cache that lasts
 * for the run, while a button loads and frees its own. Menus, image lists and page jumps are
 * reached through ControlServices, partly at construction and partly on the click.
 */
#include "ui/controls/UZUD_181_GridCells.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>

#include "fonts/DCTxtOut.h"
#include "gfx/DcBmpUt_bitmap.h"
#include "gfx/Dcout.h"
#include "gfx/GraphUt.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/controls/UZUD_181_Utils_painters.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_KeyObjs.h"

namespace {

// After this a control needs new bounds as well as Show before it can be seen; CreateMoreButton
// does both.
void HiddenAt(TControl* C, int32_t W, int32_t H) {
  C->SetBounds(-1000, -1000, W, H);
  C->Hide();
}

} // namespace

TGrid_Edit::TGrid_Edit(TComponent* AOwner) : TEdit(AOwner) {
  HiddenAt(this, 100, ScaleByScreenFactor(16));
  // With AutoSize off the height stays what the grid row gives it and does not follow the font.
  AutoSize = false;
  SetBorderStyle(bsNone);
  Ctl3D = false;
  // Assigned last, so nothing the constructor sets above is reported as a change of the field.
  OnChange = [this](TObject*) { FieldChanged(this, 0); };
}

TGrid_Memo::TGrid_Memo(TComponent* AOwner) : TMemo(AOwner) {
  HiddenAt(this, 100, ScaleByScreenFactor(16));
  AutoSize = false;
  SetBorderStyle(bsNone);
  Ctl3D = false;
  SetScrollBars(ssVertical);
  OnChange = [this](TObject*) { FieldChanged(this, 0); };
}

TGrid_Memo_Fixed::TGrid_Memo_Fixed(TComponent* AOwner) : TGrid_Memo(AOwner) {
  // Cut loose from the parent's font first, so that a later font of the parent does not replace
  // this one.
  SetParentFont(false);
  Font().SetName("Courier new");
  Font().SetSize(8);
}

TGrid_CheckBox::TGrid_CheckBox(TComponent* AOwner) : TCheckBox(AOwner) {
  HiddenAt(this, 14, 14);
  SetColor(clWhite);
  Ctl3D = false;
  OnClick = [this](TObject*) { FieldChanged(this, 0); };
}

TGrid_SpinEdit::TGrid_SpinEdit(TComponent* AOwner) : TSpinEdit(AOwner) {
  HiddenAt(this, 50, ScaleByScreenFactor(16));
  ParentCtl3D = false;
  Ctl3D = false;
  AutoSize = false;
  OnChange = [this](TObject*) {
    // A text that is no value yet stores nothing.
    if (TextIsValue()) FieldChanged(this, 0);
  };
}

// ---- Install order ----

TGrid_ItemInstOrder::TGrid_ItemInstOrder(TComponent* AOwner) : TGrid_PlainPanel(AOwner) {
  // Three parts edit one 32-bit value: the spin holds the low 28 bits, Absolute bit 31 and Reverse
  // bit 30. The handlers are attached at the end, so setting up the parts does not run Changed.
  Spin = new TSpinEdit(this);
  Spin->SetParent(this);
  // 0x0FFFFFFF is the largest 28-bit number, so a value in range cannot spill into the flag bits
  // above it.
  Spin->SetRange(0, 0x0FFFFFFF);
  Spin->Ctl3D = false;
  Spin->AutoSize = false;
  Spin->SetBounds(0, 0, 70, 16);
  Absolute = new TCheckBox(this);
  Absolute->SetParent(this);
  Absolute->SetCaption("Absolute");
  Absolute->SetBounds(74, 1, 64, 15);
  SetStandardFont(Absolute);
  Reverse = new TCheckBox(this);
  Reverse->SetParent(this);
  Reverse->SetCaption("Reverse");
  Reverse->SetBounds(142, 1, 72, 15);
  SetStandardFont(Reverse);
  Spin->OnChange = [this](TObject*) { Changed(); };
  Absolute->OnClick = [this](TObject*) { Changed(); };
  Reverse->OnClick = [this](TObject*) { Changed(); };
}

// Packs the parts back into one number. With 5 in the spin and Absolute checked the bits are
// 0x80000005, which comes back as -2147483643, so a caller must test the bits and not the sign or
// size.
int32_t TGrid_ItemInstOrder::Value() const {
  // The mask keeps a negative or too large spin value out of the upper four bits.
  uint32_t V = (static_cast<uint32_t>(Spin->Value()) & 0x0FFFFFFFu) | FKeptBits;
  if (Absolute->Checked()) V |= 0x80000000u;
  if (Reverse->Checked()) V |= 0x40000000u;
  return static_cast<int32_t>(V);
}

// Splits V over the parts. 0xD0000007 checks both boxes, puts 7 in the spin and keeps 0x10000000
// aside. The parts' own change events are held back by FSetting, and OnChange then runs once, even
// when V equals the present value. A handler that calls SetValue again without a condition would
// therefore recurse.
void TGrid_ItemInstOrder::SetValue(int32_t V) {
  const auto U = static_cast<uint32_t>(V);
  ++FSetting;
  // Bits 28 and 29 have no control of their own. They are carried along here and put back by
  // Value, else loading and storing a number would clear them.
  FKeptBits = U & 0x30000000u;
  Spin->SetValue(static_cast<int32_t>(U & 0x0FFFFFFFu));
  Absolute->SetChecked((U & 0x80000000u) != 0);
  Reverse->SetChecked((U & 0x40000000u) != 0);
  --FSetting;
  Changed();
}

// Passes down just the colour, so the parts keep their own face and size. A part that already has
// the colour is left alone.
void TGrid_ItemInstOrder::FontChanged() {
  TGrid_PlainPanel::FontChanged();
  const TColor C = Font().Color();
  for (TControl* X : {static_cast<TControl*>(Spin), static_cast<TControl*>(Absolute),
                      static_cast<TControl*>(Reverse)})
    if (X && X->Font().Color() != C) X->Font().SetColor(C);
}

// Runs for a change in one of the three parts and once at the end of SetValue. While FSetting is
// not zero the parts hold a mix of old and new bits, so no one is told.
void TGrid_ItemInstOrder::Changed() {
  if (FSetting) return;
  if (OnChange) {
    // The call goes through a copy, so the handler may replace or clear OnChange while it runs.
    TNotifyEvent H = OnChange;
    H(this);
  }
}

// ---- Pictures ----

namespace {

// The builder's pictures are loaded once and kept for the run.
const TMemBitmap* BuilderPicture(const char* Name) {
  // The addresses of a map's entries do not change when others are added, so the pointers handed
  // out stay good for the run. There is no lock, so calls must come from one thread.
  static std::map<std::string, TMemBitmap> Cache;
  auto It = Cache.find(Name);
  if (It != Cache.end()) return It->second.DC ? &It->second : nullptr;
  // The entry is made before the load. A name without a picture thus stays in the cache with no
  // DC, and later calls return null without searching the resources again.
  TMemBitmap& B = Cache[Name];
  HINSTANCE Module = GetModuleHandleA(nullptr);
  // Resource type 2 is RT_BITMAP. Testing for it first keeps a name the program does not hold from
  // reaching the loader.
  if (FindResourceA(Module, Name, MAKEINTRESOURCEA(2))) LoadResourceBitmap(Module, Name, B);
  return B.DC ? &B : nullptr;
}

// Copies W x H from (SX, SY) of the bitmap to (X, Y), leaving out the
// colour of its pixel (0, 0).
void BlitKeyed(HDC DC, const TMemBitmap& B, int32_t SX, int32_t SY, int32_t W, int32_t H, int32_t X,
               int32_t Y) {
  if (!DC || !B.DC || W <= 0 || H <= 0) return;
  // The key is read from the corner of the whole strip, not of the cell being copied. One
  // background colour must therefore serve the entire strip, and its first pixel must show it.
  const COLORREF Key = GetPixel(B.DC, 0, 0);
  GdiTransparentBlt(DC, X, Y, W, H, B.DC, SX, SY, W, H, Key);
}

// The item's 36 x 36 kind picture shrunk to a square as high as Rect,
// vertically centred at its left; Rect's left moves past it.
void DrawSmallFileKindIcon(HDC DC, RECT& Rect, const Str& Name, uint32_t Kind, uint32_t Back) {
  // The cap of 36 means the picture is shrunk but not enlarged. A row 14 high gives a 14 x 14
  // icon, and an empty or inverted Rect gives 0 and draws nothing.
  const int32_t Side = std::max<int32_t>(0, std::min<int32_t>(Rect.bottom - Rect.top, 36));
  if (Side > 0) {
    TMemBitmap Big{};
    CreateScreenBitmap(36, 36, Big);
    if (Big.DC) {
      RECT Box{0, 0, 36, 36};
      DrawFileKindIcon(Big.DC, Box, Name, Kind, Back);
      const int OldMode = SetStretchBltMode(DC, HALFTONE);
      // GDI asks for the brush origin to be set again after HALFTONE is chosen, else brushes may
      // come out misaligned.
      SetBrushOrgEx(DC, 0, 0, nullptr);
      StretchBlt(DC, Rect.left + 1, Rect.top + (Rect.bottom - Rect.top - Side) / 2, Side, Side,
                 Big.DC, 0, 0, 36, 36, SRCCOPY);
      SetStretchBltMode(DC, OldMode);
    }
    FreeMemBitmap(Big);
  }
  // Moves on even if the bitmap could not be made, so the text keeps its place. With a side of 14
  // it starts 19 pixels in: 1 before the icon, 14 for it and 4 after.
  Rect.left += 1 + Side + 4;
}

// Made on the first call and shared from then on, so callers select it and put the old font back
// but must not delete it.
HFONT RowCaptionFont() {
  static HFONT F = [] {
    LOGFONTA L{};
    // 8 points at a fixed 96 dpi: 8 * 96 / 72 rounds to 11. The minus sign asks for the height of
    // the characters without the internal leading.
    L.lfHeight = -MulDiv(8, 96, 72);
    L.lfWeight = FW_NORMAL;
    L.lfCharSet = DEFAULT_CHARSET;
    lstrcpyA(L.lfFaceName, "Tahoma");
    return CreateFontIndirectA(&L);
  }();
  return F;
}

} // namespace

// ---- Combos ----

TGrid_ComboBox_Plain::TGrid_ComboBox_Plain(TComponent* AOwner) : TComboBox_Plain(AOwner) {
  // Hidden before it gets a parent, so that it does not appear in the grid at its first position.
  Hide();
  SetupGridCombo(this, 100);
  // An owner that is not a window, or a null one, gives no parent here; the creator then has to
  // set one.
  if (auto* W = dynamic_cast<TWinControl*>(AOwner)) SetParent(W);
  SetStandardFont(this);
  OnChange = [this](TObject*) { FieldChanged(this, 0); };
  // Runs ahead of the item's text. DrawItemImage moves the left edge of Rect, which is what makes
  // room for the picture.
  OnDrawPrefix = [this](TComboBox_Plain*, int32_t Index, bool, UINT, RECT& Rect, HDC DC) {
    DrawItemImage(DC, Index, Rect);
  };
}

// Adds one item per line to those already there. The piece after the last line break counts too,
// so "Left\nCenter\nRight" gives three items and an empty string gives one empty item.
void TGrid_ComboBox_Plain::SetItemList(const char* List) {
  Str Line;
  for (const char* p = List;; ++p) {
    if (*p == '\n' || *p == 0) {
      Items().Add(Line);
      Line = Str();
      if (!*p) break;
    } else {
      Line += *p;
    }
  }
}

// Map gives the strip cell for an item index; an empty one means that item and cell numbers are
// the same. The picture belongs to the shared cache and must not be freed here. Without the
// picture the items show as text alone.
void TGrid_ComboBox_Plain::SetImageStrip(const char* Name, int32_t W, int32_t H,
                                         std::vector<int32_t> Map) {
  FStrip = BuilderPicture(Name);
  ImageWidth = W;
  ImageHeight = H;
  FMap = std::move(Map);
}

// Returns -1 where no picture is to be drawn. With the map {2, 0, 3, 1} item 0 gives cell 2 and
// item 4, past its end, gives -1.
int32_t TGrid_ComboBox_Plain::ImageIndexOf(int32_t Item) const {
  if (!FStrip || Item < 0) return -1;
  if (FMap.empty()) return Item;
  return Item < static_cast<int32_t>(FMap.size()) ? FMap[static_cast<size_t>(Item)] : -1;
}

// An item without a cell leaves Rect untouched, so its text starts at the left edge with no gap
// for a picture.
void TGrid_ComboBox_Plain::DrawItemImage(HDC DC, int32_t Item, RECT& Rect) const {
  const int32_t Cell = ImageIndexOf(Item);
  if (Cell < 0 || !FStrip) return;
  // A cell past the strip's end is left out rather than read outside it.
  if ((Cell + 1) * ImageWidth <= FStrip->Info.bmWidth) {
    // Centres the picture in the row: 14 pixels in a row 16 high start 1 pixel down.
    const int32_t Y = Rect.top + ((Rect.bottom - Rect.top) - ImageHeight) / 2;
    BlitKeyed(DC, *FStrip, Cell * ImageWidth, 0, ImageWidth, ImageHeight, Rect.left + 1, Y);
  }
  // Also done when the cell was left out above, so the texts of the items still line up.
  Rect.left += 1 + ImageWidth + ImageGap;
}

// ---- The image-source combo ----

namespace {

// Ties the words in front of an item in the list to the kind of source they stand for.
struct TSourcePrefix {
  const char* Text;
  uint32_t Kind;
};
// The spaces and the equals sign belong to the prefix and are compared exactly, case included. No
// prefix is the start of another, so the order of the rows does not matter.
constexpr TSourcePrefix SourcePrefixes[] = {{"FILE = ", iskFile},
                                            {"URL = ", iskUrl},
                                            {"RESOURCE = ", iskResource},
                                            {"CONDVAR = ", iskCondVar},
                                            {"CABFILE = ", iskCabFile}};
constexpr uint32_t iskNone = 0x1;

// The "None" value as stored: byte 0x01 then "NULL".
Str NoneName() {
  // The hex escape ends at N, which is no hex digit. A name starting with A to F would be drawn
  // into the escape and would need a split literal.
  return Str("\x01NULL");
}

// substr stops at the end of a shorter text, which then simply compares as unequal.
bool HasPrefix(const Str& S, const char* Prefix) {
  return S.View().substr(0, strlen(Prefix)) == Prefix;
}

// Call it just after HasPrefix has said yes: on a text shorter than the prefix substr would throw.
Str AfterPrefix(const Str& S, const char* Prefix) {
  return Str(S.View().substr(strlen(Prefix)));
}

// Compares byte by byte. The cast matters because tolower is undefined for the negative values
// that a signed char gives for bytes above 127.
bool SameIgnoringCase(const Str& A, const Str& B) {
  const std::string_view X = A.View(), Y = B.View();
  if (X.size() != Y.size()) return false;
  for (size_t i = 0; i < X.size(); ++i)
    if (tolower(static_cast<unsigned char>(X[i])) != tolower(static_cast<unsigned char>(Y[i])))
      return false;
  return true;
}

Str FirstToken(const Str& Text) {
  Str T;
  GetItem02(Text, 0, T);
  return T;
}

// An image of the project by name, stored as ".EI." and its key list.
Str EmbeddedImageValue(const Str& Name) {
  // IndexOfValue reads the name back from the same "Name" key, so the two must change together.
  Str Keys;
  WriteColonKey(Keys, Str("Name"), Name);
  return Str(".EI.") + Keys;
}

} // namespace

TGrid_ComboBox_Plain_ImageSource::TGrid_ComboBox_Plain_ImageSource(TComponent* AOwner)
    : TGrid_ComboBox_Plain(AOwner) {
  // Runs after the base constructor, so the settings and handlers here replace those made for the
  // plain combo.
  SetupTwoColumnCombo(this, 100);
  DropDownCount = 4;
  SetItemHeight(36);
  // Closed, the combo is one grid line high like the other combos.
  SetFieldHeight(ScaleByScreenFactor(14));
  // The base class would put a strip picture before the text; here OnDrawItem paints the whole
  // item, icon included.
  OnDrawPrefix = nullptr;
  OnDrawItem = [this](TWinControl*, int32_t Index, const RECT& ItemRect, UINT State) {
    HDC DC = Canvas().Handle;
    // The closed field is painted in its normal colours even when the state says selected.
    const bool Selected = (State & ODS_SELECTED) && !DrawingEditField;
    const uint32_t Back = ResolveSysColor(Selected ? clHighlight : Color());
    RECT R = ItemRect;
    // Filled before the index is tested, so a field with no selection is still wiped clean.
    FillRectColor(DC, R, Back);
    if (Index < 0 || Index >= Items().Count()) return;
    Str Text;
    uint32_t Kind = 0;
    ItemTextAndKind(Index, Text, Kind);
    // The closed field is one grid line high, too low for the 36 pixel icon used in the list.
    if (DrawingEditField)
      DrawSmallFileKindIcon(DC, R, Text, Kind, Back);
    else
      DrawFileKindIcon(DC, R, Text, Kind, Back);
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, Selected ? ResolveSysColor(clHighlightText) : ColorToRGB(Font().Color()));
    DrawTextInRect(DC, 0x101C, nullptr, R, 0, 0, Text);
  };
  OnMeasureItem = [](TWinControl*, int32_t, int32_t& H) { H = 36; };
}

// Splits an item into what is shown and what it is. "FILE = a.ico" gives iskFile and "a.ico", and
// "Logo" gives iskProjectImage and "Logo". An index out of range gives an empty text and kind 0,
// so the outputs hold no old values.
void TGrid_ComboBox_Plain_ImageSource::ItemTextAndKind(int32_t Index, Str& Text, uint32_t& Kind) {
  Text = Str();
  Kind = 0;
  if (Index < 0 || Index >= Items().Count()) return;
  Str T = FirstToken(Items()[Index]);
  if (T == "None") {
    Kind = iskNone;
  } else if (T == "Default") {
    Kind = iskDefault;
  } else {
    // Assumed at first, and replaced if one of the prefixes fits.
    Kind = iskProjectImage;
    for (const TSourcePrefix& P : SourcePrefixes)
      if (HasPrefix(T, P.Text)) {
        Kind = P.Kind;
        T = AfterPrefix(T, P.Text);
        break;
      }
  }
  Text = T;
}

// The way back from a stored value to its item. It returns -1 for an empty list alone; an empty or
// unknown value gives item 0. SelectedValue stores "Default" as an empty text, so "Default" has to
// be the first item for that value to find it again.
int32_t TGrid_ComboBox_Plain_ImageSource::IndexOfValue(const Str& Value) {
  if (Items().Count() == 0) return -1;
  if (Value.Empty()) return 0;
  Str V;
  StripVariableDelimiters(Value, V);
  Str Rest = V;
  // The prefix is taken off a copy. V keeps the full text for files, URLs and the like, and is
  // replaced by the bare name just for a value marked with bit 0x10.
  if (TakeModifierPrefix(Rest) & 0x10) V = ReadColonKey(Rest, Str("Name"));
  // "None" is stored under another name, so it is turned back into the list's word before
  // comparing.
  if (V == NoneName()) V = Str("None");
  for (int32_t i = 0; i < Items().Count(); ++i) {
    Str T;
    uint32_t K;
    ItemTextAndKind(i, T, K);
    // The text alone is compared, not the kind, so of two items with the same text the first is
    // chosen.
    if (SameIgnoringCase(T, V)) return i;
  }
  return 0;
}

void TGrid_ComboBox_Plain_ImageSource::SelectValue(const Str& Value) {
  const int32_t I = IndexOfValue(Value);
  // Leaves the combo alone when the item is already the current one or the list is empty.
  if (I >= 0 && ItemIndex() != I) SetItemIndex(I);
}

// Turns the current item into the text to store. "FILE = a.ico" becomes "a.ico", and a project
// image or "None" becomes ".EI." with its key list, wrapped in the variable delimiters. No
// selection and "Default" both give an empty text without delimiters.
Str TGrid_ComboBox_Plain_ImageSource::SelectedValue() {
  const int32_t I = ItemIndex();
  if (I < 0 || I >= Items().Count()) return Str();
  const Str Item = FirstToken(Items()[I]);
  if (Item == "Default") return Str();
  Str V;
  if (Item == "None") {
    V = EmbeddedImageValue(NoneName());
  } else {
    // Taken as a project image unless a prefix below shows it is another source.
    V = EmbeddedImageValue(Item);
    for (const TSourcePrefix& P : SourcePrefixes)
      if (HasPrefix(Item, P.Text)) {
        V = AfterPrefix(Item, P.Text);
        break;
      }
  }
  Str Wrapped;
  WrapInVariableDelimiters(V, Wrapped);
  return Wrapped;
}

void TGrid_ComboBox_Plain_ImageSource::SetSourceItems(const Str& Lines) {
  // Unchanged items keep the selection and the drop-down as they are.
  if (Items().Text() == Lines) return;
  Items().SetText(Lines);
}

// ---- Buttons ----

TGrid_BitBtn::TGrid_BitBtn(TComponent* AOwner, const char* HintText, const char* Image,
                           int32_t Size)
    : TBitBtn(AOwner), ImageName(Image) {
  if (auto* W = dynamic_cast<TWinControl*>(AOwner)) SetParent(W);
  HiddenAt(this, Size, Size);
  SetColor(clBtnFace);
  SetCaption(Str());
  Hint = HintText;
  ShowHint = Hint.Length() > 0;
  HINSTANCE Module = GetModuleHandleA(nullptr);
  // A null or unknown picture name is allowed and leaves a plain button with no glyph.
  if (Image && FindResourceA(Module, Image, MAKEINTRESOURCEA(2)))
    LoadResourceBitmap(Module, Image, FImage);
}

TGrid_BitBtn::~TGrid_BitBtn() {
  // The glyph was loaded for this button alone, unlike the cached pictures of the combos, so it is
  // released with it.
  FreeMemBitmap(FImage);
}

// Paints the frame, the face and then the glyph. The glyph bitmap holds two pictures side by side,
// the enabled one at the left and the disabled one at the right: a bitmap of 28 x 14 gives a glyph
// of 14 x 14.
void TGrid_BitBtn::DrawButton(const DRAWITEMSTRUCT& Item) {
  HDC DC = Item.hDC;
  RECT R = Item.rcItem;
  const bool Pressed = Item.itemState & ODS_SELECTED;
  const bool Focused = Item.itemState & ODS_FOCUS;
  const uint32_t Face = ResolveSysColor(clBtnFace);
  // Four layer sets: up, up focused, pressed, pressed focused.
  static const TFrame3DLayer Up[] = {{1, 0xFFFFFF, 0x404040, 0xF}, {1, 0xE0E0E0, 0x808080, 0xF}};
  static const TFrame3DLayer UpFocus[] = {{1, 0x000000, 0x000000, 0xF},
                                          {1, 0xFFFFFF, 0x808080, 0xF}};
  static const TFrame3DLayer Down[] = {{1, 0x404040, 0xFFFFFF, 0xF}, {1, 0x808080, 0xE0E0E0, 0xF}};
  static const TFrame3DLayer DownFocus[] = {{1, 0x000000, 0x000000, 0xF},
                                            {1, 0x808080, 0xFFFFFF, 0xF}};
  // The face is the same in the four states; the frame, and the shift of the glyph further down,
  // tell them apart.
  const TFrame3DLayer* Set = Pressed ? (Focused ? DownFocus : Down) : (Focused ? UpFocus : Up);
  Frame3DLayers(DC, R, TFrame3DLayers{2, Set});
  FillRectColor(DC, R, Face);
  const TMemBitmap& G = FImage;
  if (!G.DC) return;
  const int32_t W = G.Info.bmWidth / 2, H = G.Info.bmHeight;
  const RECT C = Item.rcItem;
  int32_t X = C.left + ((C.right - C.left) - W) / 2, Y = C.top + ((C.bottom - C.top) - H) / 2;
  // Shifts the glyph one pixel right and down, so the button looks pushed in.
  if (Pressed) ++X, ++Y;
  // Both halves are keyed on the top left pixel of the left one, so they must share its background
  // colour.
  BlitKeyed(DC, G, Enabled() ? 0 : W, 0, W, H, X, Y);
}

void TGrid_BitBtn_RefreshOnClick::Click() {
  // The inherited click goes first, so that what an OnClick handler changes is in place before the
  // grid is told.
  TGrid_BitBtn::Click();
  FieldChanged(this, 0);
}

namespace {

// Remembers where the user is, goes to the page and lets the main window
// offer the way back.
void GoToPageFromEdit(const char* Page, const char* ReturnButton) {
  // The service is looked up at the click and not at construction, so it may be set later. Without
  // it the button does nothing.
  if (ControlServices.NavigateFromEdit)
    ControlServices.NavigateFromEdit(Str(Page), Str(ReturnButton));
}

} // namespace

TGrid_BitBtn_GoToImages::TGrid_BitBtn_GoToImages(TComponent* AOwner) : TGrid_BtnSetVGo(AOwner) {
  OnClick = [](TObject*) { GoToPageFromEdit("Global;Images;Images", "TB_Images_GoFromEdit"); };
}

TGrid_BitBtn_GoToTypesGroups::TGrid_BitBtn_GoToTypesGroups(TComponent* AOwner)
    : TGrid_BtnSetVGo(AOwner) {
  OnClick = [](TObject*) {
    GoToPageFromEdit("Items to install;Components;Setup types and groups", "TB_Group_GoFromEdit");
  };
}

// ---- "..." buttons ----

TGrid_BitBtn_Panel_More_PopUp::TGrid_BitBtn_Panel_More_PopUp(TComponent* AOwner,
                                                             const char* HintText,
                                                             const char* Image)
    : TGrid_BitBtn_Panel_More(AOwner) {
  // The other two constructors build on this one. The button covers the whole 14 x 14 panel, so
  // the clicks land on it and not on the panel.
  HiddenAt(this, 14, 14);
  SetFlatPanel(this);
  ShowCaption = false;
  SetColor(clBtnFace);
  if (auto* W = dynamic_cast<TWinControl*>(AOwner)) SetParent(W);
  Button = new TGrid_BitBtn(this, HintText, Image, 14);
  Button->SetParent(this);
  Button->SetBounds(0, 0, 14, 14);
  Button->Show();
  Button->OnClick = [this](TObject*) { FieldChanged(this, 0); };
}

TGrid_BitBtn_Panel_More_PopUp::TGrid_BitBtn_Panel_More_PopUp(TComponent* AOwner,
                                                             const char* HintText)
    : TGrid_BitBtn_Panel_More_PopUp(AOwner, HintText, "BMPMORE") {}

TGrid_BitBtn_Panel_More_PopUp::TGrid_BitBtn_Panel_More_PopUp(TComponent* AOwner, bool Direct,
                                                             TPopupMenu* AMenu,
                                                             const char* HintText)
    : TGrid_BitBtn_Panel_More_PopUp(AOwner, HintText, "BMPMORE") {
  Menu = AMenu;
  DirectIfSingle = Direct;
  // Replaces the handler set by the constructor above: a click now opens the menu and does not
  // itself report a changed field.
  Button->OnClick = [this](TObject*) { PopupClick(); };
}

// A name that fits no menu leaves the present one in place.
void TGrid_BitBtn_Panel_More_PopUp::SetCaption(const Str& Value) {
  // The text names the menu; the panel shows no caption.
  if (TPopupMenu* M = FindPopupMenu(Value)) Menu = M;
}

// Opens the menu for the cell beside the button. A menu given at construction or through
// SetCaption is used first; failing that, the one named by the grid cell is looked up at the
// click. Without a menu or a neighbouring control nothing happens.
void TGrid_BitBtn_Panel_More_PopUp::PopupClick() {
  if (!Menu.Get()) {
    TCellLocation L;
    // The menu found is kept, so later clicks skip the search; a failed search is tried again on
    // the next click.
    if (LocateControlCell(this, L) && L.Cell) Menu = FindGridPopupMenu(L.Cell->PopupMenu);
  }
  TControl* Target = GetNeighbourCellControl(this, 1);
  if (!Target || !Menu.Get()) return;
  PopupButtonMenu(Button, Target, Menu.Get(), DirectIfSingle);
}

namespace {

// The menu of a "..." kind: by name, or the main window's menus it names
// through the services.
TPopupMenu* MPMenu(const char* Kind, const char* Name) {
  // Kind is the class name as the macro below spells it. Renaming one of these two classes without
  // changing the text here would send it to the lookup by name. A null result is allowed, since
  // PopupClick then tries the cell's own menu.
  const std::string_view K = Kind;
  if (K == "TGrid_Btn_MP_F_Text")
    return ControlServices.FunctionTextMenu ? ControlServices.FunctionTextMenu() : nullptr;
  if (K == "TGrid_Btn_MP_EditVarsFunctionPlain")
    return ControlServices.EditVarsFunctionMenu ? ControlServices.EditVarsFunctionMenu() : nullptr;
  return *Name ? FindPopupMenu(Str(Name)) : nullptr;
}

} // namespace

// Writes the constructor of a "..." button class. #Name passes the class name as text, which is
// what MPMenu compares. The menu is looked up when the button is made, so services and named menus
// should be in place by then.
#define ZUD_GRID_MP_CTOR(Name, MenuName, HintText, Direct)                                         \
  Name::Name(TComponent* AOwner)                                                                   \
      : TGrid_BitBtn_Panel_More_PopUp(AOwner, Direct, MPMenu(#Name, MenuName), HintText) {}
ZUD_GRID_MP_KINDS(ZUD_GRID_MP_CTOR)
#undef ZUD_GRID_MP_CTOR

// ---- Tool bars ----

TGrid_ToolBar::TGrid_ToolBar(TComponent* AOwner) : TPanel(AOwner) {
  HiddenAt(this, 14, 14);
  SetFlatPanel(this);
  ShowCaption = false;
  SetBorderStyle(bsNone);
  SetColor(clWhite);
  if (auto* W = dynamic_cast<TWinControl*>(AOwner)) SetParent(W);
  Bar = new TToolBar_Bar(this);
  Bar->SetParent(this);
  Bar->SetAlign(alTop);
  Bar->Flat = true;
  Bar->ButtonWidth = 23;
  Bar->ButtonHeight = 22;
  Bar->SetHeight(22);
  Bar->SetColor(clBtnFace);
}

TGrid_ToolBar_Build::TGrid_ToolBar_Build(TComponent* AOwner) : TGrid_ToolBar(AOwner) {
  // The lists are read once, here, so ControlServices must hold them before the tool bar is made.
  Bar->Images = ControlServices.MenuImages;
  Bar->DisabledImages = ControlServices.MenuImagesDisabled;
  BuildButton = Bar->AddButton(10, Str("Build"), [this](TObject*) {
    if (OnBuild) {
      // Called through a copy, so the handler may change OnBuild while it runs.
      TNotifyEvent H = OnBuild;
      H(this);
    }
  });
}

// ---- Caption panels ----

TGrid_Text::TGrid_Text(TComponent* AOwner) : TPanel(AOwner) {
  HiddenAt(this, 10, 16);
  SetColor(clWhite);
  SetStandardFont(this);
}

void TGrid_Text::Paint() {
  HDC DC = Canvas().Handle;
  RECT R = ClientRect();
  FillRectColor(DC, R, ColorToRGB(Color()));
  // Leaves a margin of 4 pixels at the left and at the right of the text.
  InflateRect(&R, -4, 0);
  HGDIOBJ Old = SelectObject(DC, Font().Handle());
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, ColorToRGB(Font().Color()));
  DrawTextInRect(DC, 0x181C, nullptr, R, 0, 0, Caption());
  // Puts the old font back, since a font still selected into a context cannot be deleted when the
  // panel's font changes.
  SelectObject(DC, Old);
}

TGrid_Text_Italic::TGrid_Text_Italic(TComponent* AOwner) : TGrid_Text(AOwner) {
  Font().SetStyle(Font().Style() | fsItalicStyle);
}

TGrid_Label::TGrid_Label(TComponent* AOwner) : TPanel(AOwner) {
  HiddenAt(this, 10, 16);
  // The bytes run blue, green, red, so 0xDEFFFF is a pale yellow.
  SetColor(0xDEFFFF);
}

// In white mode the panel's own colour is ignored and the grey line at the right appears just with
// RightLine. In the other mode that line is drawn in any case.
void TGrid_Label::Paint() {
  HDC DC = Canvas().Handle;
  RECT R = ClientRect();
  if (White) {
    FillRectColor(DC, R, 0xFFFFFF);
  } else {
    FillRectColor(DC, RECT{R.right - 1, R.top, R.right, R.bottom}, 0xC0C0C0);
    FillRectColor(DC, RECT{R.left, R.top, R.right - 1, R.bottom}, ColorToRGB(Color()));
  }
  if (RightLine) FillRectColor(DC, RECT{R.right - 1, R.top, R.right, R.bottom}, 0xC0C0C0);
  R.left += 2;
  R.right -= 4;
  // The face and size come from the shared caption font; the panel's own font gives no more than
  // the colour.
  HGDIOBJ Old = SelectObject(DC, RowCaptionFont());
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, ColorToRGB(Font().Color()));
  DrawTextInRect(DC, static_cast<uint32_t>(TextFormat) | 0x101C, nullptr, R, -90, 0, Caption());
  SelectObject(DC, Old);
}

TGrid_Label_RightWhiteLabel::TGrid_Label_RightWhiteLabel(TComponent* AOwner) : TGrid_Label(AOwner) {
  White = true;
  SetColor(clWhite);
  TextFormat = 0x800;
}

TGrid_LeftCaption::TGrid_LeftCaption(TComponent* AOwner) : TPanel(AOwner) {
  HiddenAt(this, 10, 16);
  SetColor(0xDEFFFF);
  TextColour = 0;
}

// Draws the lines first and takes each one off R, so that the fill which follows does not paint
// over them.
void TGrid_LeftCaption::Paint() {
  HDC DC = Canvas().Handle;
  RECT R = ClientRect();
  FillRectColor(DC, RECT{R.left, R.bottom - 1, R.right, R.bottom}, 0xC0C0C0);
  --R.bottom;
  if (LineRight) {
    FillRectColor(DC, RECT{R.right - 1, R.top, R.right, R.bottom}, 0xC0C0C0);
    --R.right;
  }
  FillRectColor(DC, R, ColorToRGB(Color()));
  InflateRect(&R, -4, 0);
  HGDIOBJ Old = SelectObject(DC, Font().Handle());
  SetBkMode(DC, TRANSPARENT);
  // The colour comes from TextColour, so setting the colour of the panel's font has no effect on
  // the text.
  SetTextColor(DC, TextColour);
  DrawTextInRect(DC, 0x1818, nullptr, R, -90, 0, Caption());
  SelectObject(DC, Old);
}

// Also fits the panel to its text, with the font it has at this moment. Set the font first, as a
// later change is not measured again here. A text of 50 x 13 pixels gives a panel of 58 x 17, the
// 8 being the two margins of 4 that Paint leaves.
void TGrid_LeftCaption::SetCaption(const Str& Value) {
  TPanel::SetCaption(Value);
  // Measure on a screen context: the panel may have no window yet.
  HDC DC = GetDC(nullptr);
  HGDIOBJ Old = SelectObject(DC, Font().Handle());
  TTextOutInfo Info{};
  // A box far larger than a caption needs, so that its edges do not limit the measured size.
  RECT R{0, 0, 0x7FFF, 0x7FFF};
  DrawTextInRect(DC, 0x1800, &Info, R, 0, 0, Value);
  SelectObject(DC, Old);
  ReleaseDC(nullptr, DC);
  SetBounds(Left(), Top(), (Info.Bounds.right - Info.Bounds.left) + 8,
            (Info.Bounds.bottom - Info.Bounds.top) + 4);
}

TGrid_LeftCaption_White::TGrid_LeftCaption_White(TComponent* AOwner) : TGrid_LeftCaption(AOwner) {
  SetStandardFont(this);
  SetColor(clWhite);
  LineRight = false;
  // The lowest byte is red, so this is a dark red.
  TextColour = 0x80;
}

TBarPanel::TBarPanel(TComponent* AOwner) : TPanel(AOwner) {
  SetColor(clWhite);
  ShowCaption = false;
}

void TBarPanel::Paint() {
  PaintBarPanel(this, Canvas().Handle, ToolBar1, ToolBar2, TextOffset, TextColour,
                ColorToRGB(Color()), ShadeColour, FrameEdges & 0xF, 0, ShadeColour);
}

void TBarPanel::WndProc(TMessage& Message) {
  // The number is tested for zero first: message 0 is WM_NULL, and it would match as long as no
  // number has been assigned.
  if (UpdateBarBackMessage && Message.Msg == UpdateBarBackMessage) {
    Invalidate();
    Message.Result = 0;
    return;
  }
  TPanel::WndProc(Message);
}

// ---- The kind table ----

namespace {

// Gives a control class a plain function of the one shape that the kind table stores.
template <class T> TControl* Make(TComponent* O) {
  return new T(O);
}

// Items is a template argument, so that each list gets a function of its own without captured
// data. It must be a named array with static storage; a string literal cannot be passed here.
template <const char* Items> TControl* MakeCombo(TComponent* O) {
  auto* C = new TGrid_ComboBox_Plain(O);
  C->SetItemList(Items);
  return C;
}

// A combo whose items draw cells of a 14 x 14 strip.
template <const char* Items, const char* Strip> TControl* MakeStripCombo(TComponent* O) {
  auto* C = new TGrid_ComboBox_Plain(O);
  C->SetItemList(Items);
  C->SetImageStrip(Strip, 14, 14);
  return C;
}

// The package combos: 32 x 32 pictures beside dark red texts.
template <const char* Items, const char* Strip> TControl* MakePackageCombo(TComponent* O) {
  auto* C = new TGrid_ComboBox_Plain(O);
  C->SetItemList(Items);
  C->SetImageStrip(Strip, 32, 32);
  // The text then starts 43 pixels in: 1 before the picture, 32 for it and 10 after it.
  C->ImageGap = 10;
  C->Font().SetColor(0x80);
  C->SetItemHeight(ScaleByScreenFactor(32));
  return C;
}

// Resource names of the strips. GridCellPictureNames repeats them, so a new strip has to be
// entered there as well.
constexpr char StripPackageScope[] = "CBLIST_PCKGSCOPE";
constexpr char StripPackageType[] = "CBLIST_PCKGTYPE";
constexpr char StripEdges[] = "CBLIST_EDGES";
constexpr char StripEdgesMode[] = "CBLIST_EDGESMODE";
constexpr char StripTextAlign9[] = "CBLIST_TEXTALIGN9";
constexpr char StripImagePos16[] = "CBLIST_IMAGEPOS16";
constexpr char StripTxtPos25[] = "CBLIST_TXTPOS25";
constexpr char StripImgRel12[] = "CBLIST_IMGREL12";
constexpr char StripBtnsV[] = "CBLIST_BTNSV";

constexpr char BGDirectionItems[] = "Horizontal\nVertical";
// For a list used with MakeStripCombo the place of an item is also the number of its cell.
// Inserting or moving an item therefore needs the same change in the strip.
constexpr char EdgesItems[] = "None\nSunken\nRaised\nEtched\nBump\nClient";
constexpr char EdgesModeItems[] = "Client\nTop\nBottom\nLeft\nRight";
constexpr char WndAlignItems[] = "Left\nTop\nRight\nBottom";
constexpr char WndPositionItems[] =
    "Center\nLeft\nRight\nTop\nTopLeft\nTopRight\nBottom\nBottomLeft\nBottomRight\nFIT ratio - "
    "Center\nFIT ratio - TopLeft\nFIT ratio - BottomLeft\nFIT ratio - TopRight\nFIT ratio - "
    "BottomRight\nFIT no ratio\nTILED";
// These are the first nine entries of the full list above, in the same order, which lets both
// combos share one strip without a map.
constexpr char WndPositionReducedItems[] =
    "Center\nLeft\nRight\nTop\nTopLeft\nTopRight\nBottom\nBottomLeft\nBottomRight";
constexpr char VertAlignBtnsItems[] = "Bottom\nTop\nCenter";
constexpr char TextJustItems[] =
    "TopCenter\nTopLeft\nTopRight\nCenter\nLeft\nRight\nBottomCenter\nBottomLeft\nBottomRight";
constexpr char TextJustReducedItems[] = "Left\nCenter\nRight";
// Byte 0xB0 is the degree sign in the Western Windows code page.
constexpr char TextRotationItems[] = "Normal\n90\xB0\n180\xB0\n270\xB0";
constexpr char ImageRelPosItems[] =
    "TopLeft H\nTopLeft V\nLeftCenter\nBottomLeft H\nBottomLeft V\nTopRight H\nTopRight "
    "V\nRightCenter\nBottomRight H\nBottomRight V\nTopCenter\nBottomCenter";
constexpr char TextPosFullItems[] =
    "TOP\nBOTTOM\nLEFT\nRIGHT\nTopCenter\nTopCenter V\nTopLeft\nTopLeft H\nTopLeft "
    "V\nTopRight\nTopRight "
    "H\nTopRight V\nBottomCenter\nBottomCenter V\nBottomLeft\nBottomLeft H\nBottomLeft "
    "V\nBottomRight\nBottomRight H\nBottomRight V\nLeftCenter\nLeftCenter "
    "H\nRightCenter\nRightCenter "
    "H\nCenter";
constexpr char AgreementItems[] = "No buttons\nRadio buttons\nCheck button";
constexpr char TitleModeItems[] = "Disabled\nPage header\nBody header";
constexpr char BackImageModeItems[] = "Page area\nText area";
constexpr char PerMachineItems[] = "Per user\nPer machine\nAsk the user";
constexpr char Mode3264Items[] = "32bit only package - install on 32bit and 64bit machines\n64bit "
                                 "only package - install on 64bit "
                                 "machines\n32bit plus 64bit - install 64bit on 64bit "
                                 "machines\n32bit plus 64bit - install both on "
                                 "64bit machines";
constexpr char ListNotesItems[] = "Notes by side\nNotes on new row\nNotes only";
constexpr char PackageScopeItems[] = "Stand-alone package\nUpdating package\nAdd-on package";
constexpr char PackageTypeItems[] =
    "All files included (no remote extensions allowed)\nAll files included and remote extensions "
    "allowed\nNo files included and remote extensions required";

// Strips whose cells are not in item order.
TControl* MakeWndAlign(TComponent* O) {
  auto* C = new TGrid_ComboBox_Plain(O);
  C->SetItemList(WndAlignItems);
  // The strip follows TextPosFullItems, which starts TOP, BOTTOM, LEFT, RIGHT. Left therefore
  // takes cell 2, Top 0, Right 3 and Bottom 1.
  C->SetImageStrip(StripTxtPos25, 14, 14, {2, 0, 3, 1});
  return C;
}
TControl* MakeTextJustReduced(TComponent* O) {
  auto* C = new TGrid_ComboBox_Plain(O);
  C->SetItemList(TextJustReducedItems);
  // In TextJustItems, Center is number 3, Left 4 and Right 5, so Left, Center and Right map to 4,
  // 3 and 5.
  C->SetImageStrip(StripTextAlign9, 14, 14, {4, 3, 5});
  return C;
}

TControl* MakeBorders(TComponent* O) {
  return new TGrid_Borders(O);
}

} // namespace

// Makes an edit for use on a panel outside the grid's own layout. Panel is both owner and parent;
// the caller still has to set the bounds, since the edit starts off screen.
TGrid_Edit* CreateFlatGridEdit(TWinControl* Panel) {
  auto* E = new TGrid_Edit(Panel);
  SetFlatEditLook(E);
  E->SetParent(Panel);
  // The engine keeps its cell controls hidden until it lays them out; a
  // panel's edit is shown at once.
  E->Show();
  return E;
}

TGrid_BitBtn* CreateMoreButton(TWinControl* Panel, const Str& HintText) {
  auto* B = new TGrid_BitBtn_More(Panel);
  B->SetParent(Panel);
  // Brings the button back from its parked place to the panel's corner; the caller moves it from
  // there.
  B->SetBounds(0, 0, 14, 14);
  B->Hint = HintText;
  B->ShowHint = HintText.Length() > 0;
  B->Show();
  return B;
}

// Fills the table from which the grid makes its controls by kind. Make serves classes that need no
// more than an owner, and the combo factories add the items and the strip.
void RegisterGridCellClasses() {
  using K = TGridControlKind;
  RegisterGridControlClass(K::TGrid_Edit, Make<TGrid_Edit>);
  RegisterGridControlClass(K::TGrid_Memo, Make<TGrid_Memo>);
  RegisterGridControlClass(K::TGrid_CheckBox, Make<TGrid_CheckBox>);
  RegisterGridControlClass(K::TGrid_SpinEdit, Make<TGrid_SpinEdit>);
  RegisterGridControlClass(K::TGrid_SpinEdit_JustPositive, Make<TGrid_SpinEdit_JustPositive>);
  RegisterGridControlClass(K::TGrid_SpinEdit_0_1, Make<TGrid_SpinEdit_0_1>);
  RegisterGridControlClass(K::TGrid_SpinEdit_0_2, Make<TGrid_SpinEdit_0_2>);
  RegisterGridControlClass(K::TGrid_SpinEdit_0_3, Make<TGrid_SpinEdit_0_3>);
  RegisterGridControlClass(K::TGrid_Label, Make<TGrid_Label>);
  RegisterGridControlClass(K::TGrid_Label_Line, Make<TGrid_Label_Line>);
  RegisterGridControlClass(K::TGrid_Label_RightWhiteLabel, Make<TGrid_Label_RightWhiteLabel>);
  RegisterGridControlClass(K::TGrid_BitBtn_Clear, Make<TGrid_BitBtn_Clear>);
  RegisterGridControlClass(K::TGrid_BitBtn_More, Make<TGrid_BitBtn_More>);
  RegisterGridControlClass(K::TGrid_BitBtn_WindowSize, Make<TGrid_BitBtn_WindowSize>);
  RegisterGridControlClass(K::TGrid_BtnSetV, Make<TGrid_BtnSetV>);
  RegisterGridControlClass(K::TGrid_BitBtn_GoToTypesGroups, Make<TGrid_BitBtn_GoToTypesGroups>);
  RegisterGridControlClass(K::TGrid_Borders, MakeBorders);
  RegisterGridControlClass(K::TGrid_HLine, Make<TGrid_HLine>);
  RegisterGridControlClass(K::TGrid_ArrowLine, Make<TGrid_ArrowLine>);
  RegisterGridControlClass(K::TGrid_ArrowLine_Off16, Make<TGrid_ArrowLine_Off16>);
  RegisterGridControlClass(K::TGrid_PlainPanel_Yellow, Make<TGrid_PlainPanel_Yellow>);
  RegisterGridControlClass(K::TGrid_PlainPanel_TabPaint_GroupTypesColor,
                           Make<TGrid_PlainPanel_TabPaint_GroupTypesColor>);
  RegisterGridControlClass(K::TGrid_PlainPanel_TabPaint_ExVersionsColor,
                           Make<TGrid_PlainPanel_TabPaint_ExVersionsColor>);
  RegisterGridControlClass(K::TGrid_PlainPanel_TabPaint_SupportDLLColor,
                           Make<TGrid_PlainPanel_TabPaint_SupportDLLColor>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain, Make<TGrid_ComboBox_Plain>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_Edges, MakeStripCombo<EdgesItems, StripEdges>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_EdgesMode,
                           MakeStripCombo<EdgesModeItems, StripEdgesMode>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_WndAlign, MakeWndAlign);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_WndPosition,
                           MakeStripCombo<WndPositionItems, StripImagePos16>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_WndPosition_Reduced,
                           MakeStripCombo<WndPositionReducedItems, StripImagePos16>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_VertAlign_Btns,
                           MakeStripCombo<VertAlignBtnsItems, StripBtnsV>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_TextJust,
                           MakeStripCombo<TextJustItems, StripTextAlign9>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_TextJust_Reduced, MakeTextJustReduced);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_TextRotation, MakeCombo<TextRotationItems>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_ImageRelativePos,
                           MakeStripCombo<ImageRelPosItems, StripImgRel12>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_TextPos_Full,
                           MakeStripCombo<TextPosFullItems, StripTxtPos25>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_AgreementMode, MakeCombo<AgreementItems>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_TitleMode, MakeCombo<TitleModeItems>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_BackImageMode, MakeCombo<BackImageModeItems>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_PerMachineMode, MakeCombo<PerMachineItems>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_3264Mode, MakeCombo<Mode3264Items>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_ListNotesMode, MakeCombo<ListNotesItems>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_PackageScope,
                           MakePackageCombo<PackageScopeItems, StripPackageScope>);
  RegisterGridControlClass(K::TGrid_ComboBox_Plain_PackageType,
                           MakePackageCombo<PackageTypeItems, StripPackageType>);
}

// Made by a direct call and not through the kind table.
TControl* CreateBGDirectionCombo(TComponent* Owner) {
  return MakeCombo<BGDirectionItems>(Owner);
}

// The list is built on the first call and lives for the run, so the reference and the names in it
// may be kept. It is kept in step by hand when a picture is added.
const std::vector<const char*>& GridCellPictureNames() {
  static const std::vector<const char*> Names = {
      "BTNSET2",        "BTNSET",      "BTNSETGO",     "BMPBTNPREFERENCES",
      "BTNCLEAR_S",     "BMPMORE",     "BTNWSIZE",     StripPackageScope,
      StripPackageType, StripEdges,    StripEdgesMode, StripTextAlign9,
      StripImagePos16,  StripTxtPos25, StripImgRel12,  StripBtnsV};
  return Names;
}
