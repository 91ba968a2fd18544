/*
 * Shows a sidebar of tab headers with a scrolling column of picture-and-label items, and keeps,
 * stores and loads the lists behind it. TOutlookItems holds headers, captions and pictures in a
 * block that several objects can share; BuildBar turns them into controls, and ArrangeItems,
 * LayoutHeaders and UpdateScrollState place them for the active tab. Mouse clicks and keys end in
 * ClickControl and SelectItem, which call event handlers that may rebuild or free the bar.
 * SetActiveTab checks its number against the headers already built, so the order is: fill the
 * lists, call BuildBar, then SetActiveTab.
 */
#include "ui/controls/Outlook.h"

#include <algorithm>
#include <string>

#include "fonts/DCTxtOut.h"
#include "gfx/Dcout.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/ImgList.h"

namespace {

// Height of one item: the picture takes 1 to 39 and the label 39 to 63 (see BuildBar). Scrolling
// moves by whole rows, so the scroll offset stays a multiple of this.
constexpr int32_t RowHeight = 64;
constexpr int32_t HeaderHeight = 22;
constexpr int32_t BandHeight = 30;

// The labels' font: Arial, height -11, antialiased.
TFont& OutlookFont() {
  // Built at the first call and kept until the process ends, so all labels share one handle.
  // Starting from the new font's own LOGFONT keeps its values for the fields not set here.
  static TFont* Font = [] {
    auto* F = new TFont();
    LOGFONTA L = F->LogFont();
    L.lfHeight = -11;
    L.lfWeight = FW_NORMAL;
    L.lfCharSet = DEFAULT_CHARSET;
    L.lfQuality = ANTIALIASED_QUALITY;
    lstrcpynA(L.lfFaceName, "Arial", LF_FACESIZE);
    F->AssignLogFont(L);
    return F;
  }();
  return *Font;
}

// Gives a caption as the user reads it, for comparing: "&Global" becomes "Global" and "A && B"
// becomes "A & B". A single ampersand at the end is dropped.
Str WithoutAmpersands(const Str& Text) {
  std::string R;
  const std::string_view V = Text.View();
  for (size_t I = 0; I < V.size(); ++I) {
    if (V[I] == '&') {
      if (I + 1 < V.size() && V[I + 1] == '&') R += '&', ++I;
      continue;
    }
    R += V[I];
  }
  return Str(R);
}

// Compares byte by byte without regard to case. CharLowerA converts a single character when the
// pointer's high part is zero; the cast through uint8_t ensures that, since a negative char would
// otherwise be sign-extended into something taken for a string address.
bool SameCaption(const Str& A, const Str& B) {
  const std::string_view X = A.View(), Y = B.View();
  if (X.size() != Y.size()) return false;
  for (size_t I = 0; I < X.size(); ++I)
    if (CharLowerA(reinterpret_cast<LPSTR>(static_cast<uintptr_t>(static_cast<uint8_t>(X[I])))) !=
        CharLowerA(reinterpret_cast<LPSTR>(static_cast<uintptr_t>(static_cast<uint8_t>(Y[I])))))
      return false;
  return true;
}

// Parts that go while their own event may still run (a rebuild from an
// item's click): hidden now, freed once the handlers have returned.
void DiscardLater(TControl* C) {
  if (!C) return;
  if (Application) {
    C->Hide();
    Application->ReleaseLater(C);
  } else {
    FreeComponent(C);
  }
}

// Rounds up for the positive values the callers pass: 41 pixels over rows of 64 give (41 + 63) /
// 64 = 1 row, and 64 pixels also give 1.
int32_t CeilDiv(int32_t A, int32_t B) {
  return (A + B - 1) / B;
}

} // namespace

// ---- TPanel_Outlook ----

TPanel_Outlook::TPanel_Outlook(TComponent* AOwner, TOutlook* Bar) : TPanel(AOwner), FBar(Bar) {
  SetBevelOuter(bvNone);
  SetBevelInner(bvNone);
  ShowCaption = false;
  SetParentColor(true);
}

// Reports the erase as done, leaving the area to Paint and the bar's painters.
bool TPanel_Outlook::EraseBackground(HDC DC) {
  (void)DC;
  return true;
}

void TPanel_Outlook::Paint() {
  if (!FBar) return;
  const TAreaPainter& P = Band ? FBar->BandPainter : FBar->BackgroundPainter;
  if (P) P(Canvas().Handle, ClientRect(), WindowHandle());
}

// ---- TFlatImage ----

TFlatImage::TFlatImage(TComponent* AOwner, TOutlook* Bar) : TPaintBox(AOwner), FBar(Bar) {
  // A picture assigned or changed after the control is shown has to trigger its own repaint.
  FPicture.OnChange = [this](TObject*) { Invalidate(); };
}

// Null while the picture has no icon panel as parent, as during BuildBar before SetParent, so
// callers test the result.
TIcon_Panel* TFlatImage::ItemPanel() const {
  return dynamic_cast<TIcon_Panel*>(Parent());
}

void TFlatImage::Paint() {
  HDC DC = Canvas().Handle;
  const RECT C = ClientRect();
  // A 32 by 32 picture in the 38 by 38 control lands at 3, 3. The frame below is one pixel larger
  // on each side, 2 to 36, and so still fits inside the control.
  const int32_t X = (C.right - FPicture.Width()) / 2, Y = (C.bottom - FPicture.Height()) / 2;
  FPicture.Draw(DC, X, Y);
  TIcon_Panel* P = ItemPanel();
  // One state wins: pressed before keyboard focus before hot. The values are RGB while GDI wants
  // the bytes the other way round, so the pressed colour 0xFF0000 is turned into 0x0000FF below.
  uint32_t Frame = clNone;
  if (ButtonDown)
    Frame = 0xFF0000;
  else if (KeyFocus)
    Frame = 0xFFFF00;
  else if (P && (P->LabelHot || P->PictureHot))
    Frame = 0xFFFFFF;
  if (Frame == clNone) return;
  // The frame colours are given as RGB.
  const uint32_t Colour = ((Frame & 0xFF) << 16) | (Frame & 0xFF00) | ((Frame >> 16) & 0xFF);
  RECT R{X - 1, Y - 1, X + FPicture.Width() + 1, Y + FPicture.Height() + 1};
  DrawDottedFrame(DC, R, 1, 1, Colour, 15, R2_COPYPEN);
}

void TFlatImage::WndProc(TMessage& M) {
  switch (M.Msg) {
  case CM_MOUSEENTER:
  case CM_MOUSELEAVE: {
    TPaintBox::WndProc(M);
    const bool In = M.Msg == CM_MOUSEENTER;
    MouseIn = In ? 1 : 0;
    // The panel carries the hot flags of both its parts, so that the frame shows whether the mouse
    // is over the picture or over the label.
    if (TIcon_Panel* P = ItemPanel()) P->PictureHot = In ? 1 : 0;
    // Leaving with the button held ends the pressed look, as the release may then go elsewhere.
    if (!In) ButtonDown = 0;
    Invalidate();
    return;
  }
  default: break;
  }
  TPaintBox::WndProc(M);
}

void TFlatImage::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) {
    ButtonDown = 1;
    Invalidate();
  }
  TPaintBox::MouseDown(Button, Shift, X, Y);
}

void TFlatImage::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) {
    ButtonDown = 0;
    Invalidate();
  }
  TPaintBox::MouseUp(Button, Shift, X, Y);
}

// ---- TCntLabel ----

TCntLabel::TCntLabel(TComponent* AOwner, TOutlook* Bar) : TPanel_Outlook(AOwner, Bar) {
  Cursor = crArrow;
}

TIcon_Panel* TCntLabel::ItemPanel() const {
  return dynamic_cast<TIcon_Panel*>(Parent());
}

// Draws into a buffer and copies it over in one step, so the background, box and text are not seen
// being built up. It also records TextRect, which MouseMove uses for hit testing; the label
// therefore reacts to the mouse according to its last paint.
void TCntLabel::Paint() {
  const RECT C = ClientRect();
  if (C.right <= 0 || C.bottom <= 0) return;
  if (FBuffer.Width() != C.right || FBuffer.Height() != C.bottom)
    FBuffer.SetSize(C.right, C.bottom);
  HDC DC = FBuffer.DC();
  if (!DC) return;
  if (Bar() && Bar()->BackgroundPainter) Bar()->BackgroundPainter(DC, C, WindowHandle());
  HGDIOBJ OldFont = SelectObject(DC, OutlookFont().Handle());
  RECT Inner{C.left + 1, C.top + 6, C.right - 1, C.bottom - 6};
  TTextOutInfo Info;
  // This first pass is there for the text's bounds in Info. What it draws is covered by the fill
  // below, and the second pass puts the text on top in its final colour.
  DrawTextInRect(DC, TextFlags & ~0x10u, &Info, Inner, -70, -1, Caption());
  TextRect = Info.Bounds;
  InflateRect(&TextRect, 1, 6);
  const bool Focused = Bar() && Bar()->BarFocused();
  uint32_t Fill = 0xFFFFFF, Text = 0;
  // The selected label takes the system highlight colours while the bar has the focus and grey
  // otherwise, so a focus change has to repaint it (see TOutlook::WndProc).
  if (Selected && Focused) {
    Fill = GetSysColor(COLOR_HIGHLIGHT);
    Text = GetSysColor(COLOR_HIGHLIGHTTEXT);
  } else if (Selected) {
    Fill = 0xC0C0C0;
  }
  FillRectColor(DC, TextRect, Fill);
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, Text);
  DrawTextInRect(DC, TextFlags, nullptr, Inner, -70, -1, Caption());
  SelectObject(DC, OldFont);
  BitBlt(Canvas().Handle, 0, 0, C.right, C.bottom, DC, 0, 0, SRCCOPY);
}

// Passes the hot state on to the panel and, as a mouse message, to the picture, so that pointing
// at the caption lights up the picture too. The early return keeps each mouse move from repeating
// the messages and repaints.
void TCntLabel::SetHot(bool Value) {
  if ((Hot != 0) == Value) return;
  Hot = Value ? 1 : 0;
  if (TIcon_Panel* P = ItemPanel()) P->LabelHot = Hot;
  if (Picture) Picture->Perform(Value ? CM_MOUSEENTER : CM_MOUSELEAVE);
  ::SetCursor(CursorHandle(crArrow));
  Invalidate();
}

void TCntLabel::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  // Hot over the caption, or over the picture's columns above it.
  const POINT P{X, Y};
  bool Over = PtInRect(&TextRect, P);
  if (!Over && Picture && Y < TextRect.top)
    Over = X >= Picture->Left() && X < Picture->Left() + Picture->Width();
  SetHot(Over);
  TPanel_Outlook::MouseMove(Shift, X, Y);
}

void TCntLabel::WndProc(TMessage& M) {
  switch (M.Msg) {
  case CM_MOUSEENTER:
    TPanel_Outlook::WndProc(M);
    Inside = 1;
    Invalidate();
    return;
  case CM_MOUSELEAVE: {
    TPanel_Outlook::WndProc(M);
    Inside = 0;
    // Read before Hot is cleared: the picture gets a leave message just when SetHot had sent it an
    // enter.
    const bool WasHot = Hot;
    Hot = 0;
    if (TIcon_Panel* P = ItemPanel()) P->LabelHot = 0;
    Invalidate();
    if (Picture && WasHot) Picture->Perform(CM_MOUSELEAVE);
    return;
  }
  default: break;
  }
  TPanel_Outlook::WndProc(M);
}

// ---- TCntButton ----

TCntButton::TCntButton(TComponent* AOwner, TOutlook* Bar) : TSpeedButton(AOwner), FBar(Bar) {}

void TCntButton::Paint() {
  HDC DC = Canvas().Handle;
  const TButtonState S = State();
  // A painter set on this button comes first, then the bar's painter for all headers, and the
  // plain 3D look is the fallback.
  if (Painter) return Painter(this, S, DC);
  if (FBar && FBar->HeaderPainter) return FBar->HeaderPainter(this, S, DC);
  static const TFrame3DLayer Up[] = {{1, 0xFFFFFF, 0x404040, 15}, {1, 0xDFDFDF, 0x808080, 15}};
  // The pressed look is the raised one with the two colours of each layer swapped.
  static const TFrame3DLayer Down[] = {{1, 0x404040, 0xFFFFFF, 15}, {1, 0x808080, 0xDFDFDF, 15}};
  const bool Pressed = S == bsDown || S == bsExclusive;
  RECT R = ClientRect();
  Frame3DLayers(DC, R, {2, Pressed ? Down : Up});
  FillRectColor(DC, R, 0xC0C0C0);
  SetBkMode(DC, TRANSPARENT);
  HGDIOBJ Old = SelectObject(DC, Font().Handle());
  SetTextColor(DC, ColorToRGB(Enabled() ? Font().Color() : clGrayText));
  DrawTextInRect(DC, 0x21A18, nullptr, R, 0, 0, Caption());
  SelectObject(DC, Old);
}

// ---- TCntScrollButton ----

TCntScrollButton::TCntScrollButton(TComponent* AOwner, bool Up) : TSpeedButton(AOwner), FUp(Up) {}

void TCntScrollButton::Paint() {
  HDC DC = Canvas().Handle;
  if (Painter) return Painter(this, State(), DC);
  TSpeedButton::Paint();
  static TPicture* Arrows = nullptr;
  // One picture serves both directions and is fetched at the first paint that gets here. The load
  // is tried once; if it brings nothing, the buttons keep the plain look of the base class.
  if (!Arrows) {
    Arrows = new TPicture();
    if (ControlServices.LoadNamedPicture) ControlServices.LoadNamedPicture("UPDOWN", *Arrows);
  }
  if (Arrows->Empty()) return;
  // The picture holds two 8 by 4 arrows side by side, down at column 0 and up at column 8.
  const int32_t SrcX = FUp ? 8 : 0;
  const RECT C = ClientRect();
  const COLORREF Key = ColorToRGB(Arrows->TransparentColor());
  if (Arrows->Transparent())
    TransparentBlt(DC, C.left + 4, C.top + 5, 8, 4, Arrows->Bitmap().DC(), SrcX, 0, 8, 4, Key);
  else
    BitBlt(DC, C.left + 4, C.top + 5, 8, 4, Arrows->Bitmap().DC(), SrcX, 0, SRCCOPY);
}

// ---- TScrollBox_Sub ----

TScrollBox_Sub::TScrollBox_Sub(TComponent* AOwner, TOutlook* Bar) : TScrollBox(AOwner), FBar(Bar) {
  NoErase = true;
}

void TScrollBox_Sub::Paint() {
  if (FBar && FBar->BackgroundPainter)
    FBar->BackgroundPainter(Canvas().Handle, ClientRect(), WindowHandle());
}

// ---- TOutlookItems ----

TOutlookItems::TOutlookItems(TOutlook* Bar) : FBar(Bar), FLists(std::make_shared<TLists>()) {}

// Count(0) is the number of headers, Count(H) the number of items under header H, counted from 1.
// Numbers out of range give 0, which is what makes the range checks in ItemCaption and ItemPicture
// hold for a bad H as well.
int32_t TOutlookItems::Count(int32_t H) const {
  const int32_t N = FLists->Headers.Count();
  if (H == 0) return N;
  if (H < 0 || H > N || static_cast<size_t>(H) > FLists->Contents.size()) return 0;
  return FLists->Contents[static_cast<size_t>(H - 1)]->Count();
}

Str TOutlookItems::HeaderCaption(int32_t H) const {
  if (H < 1 || H > FLists->Headers.Count()) return Str();
  return FLists->Headers[H - 1];
}

Str TOutlookItems::ItemCaption(int32_t H, int32_t I) const {
  if (I < 1 || I > Count(H)) return Str();
  return FLists->Contents[static_cast<size_t>(H - 1)]->Get(I - 1);
}

TPicture* TOutlookItems::ItemPicture(int32_t H, int32_t I) const {
  // The picture list can be shorter than the caption list, for example between ReadContents, which
  // empties it, and ReadImages, so its size is checked separately.
  if (I < 1 || I > Count(H) || static_cast<size_t>(H) > FLists->Pictures.size()) return nullptr;
  auto& L = FLists->Pictures[static_cast<size_t>(H - 1)];
  return static_cast<size_t>(I) <= L.size() ? L[static_cast<size_t>(I - 1)].get() : nullptr;
}

void TOutlookItems::Clear() {
  FLists->Headers.Clear();
  FLists->Contents.clear();
  FLists->Pictures.clear();
}

// Grows the three lists together. Other code indexes Contents and Pictures with the same number,
// so they must keep equal lengths. The result is the new header's number from 1, as AddItem
// expects it.
int32_t TOutlookItems::AddHeader(const Str& Caption) {
  FLists->Headers.Add(Caption);
  FLists->Contents.push_back(std::make_unique<TStringList>());
  FLists->Pictures.emplace_back();
  return FLists->Headers.Count();
}

void TOutlookItems::AddItem(int32_t H, const Str& Caption, TPicture* Picture) {
  if (H < 1 || H > Count(0)) return;
  const size_t Ix = static_cast<size_t>(H - 1);
  FLists->Contents[Ix]->Add(Caption);
  auto& L = FLists->Pictures[Ix];
  // Pictures stay beside their captions.
  while (static_cast<int32_t>(L.size()) < FLists->Contents[Ix]->Count() - 1)
    L.push_back(std::make_unique<TPicture>());
  // The list holds a TPicture of its own, so callers can pass the address of a local one, as
  // FillMainOutlookItems does.
  auto P = std::make_unique<TPicture>();
  P->Assign(Picture);
  L.push_back(std::move(P));
}

// Shares the block instead of copying it: afterwards a change made through either object shows in
// both, and the lists live as long as one of them. Controls already built are untouched until
// BuildBar runs.
void TOutlookItems::ShareFrom(const TOutlookItems& Source) {
  FLists = Source.FLists;
}

// The order matters when reading back: headers reset the lists and set the number of tabs,
// contents fill the captions into those tabs, and images are dealt out by the number of captions.
void TOutlookItems::DefineProperties(TFiler& Filer) {
  Filer.DefineProperty(
      "Headers", [this](TReader& R) { ReadHeaders(R); }, [this](TWriter& W) { WriteHeaders(W); },
      true);
  Filer.DefineProperty(
      "Contents", [this](TReader& R) { ReadContents(R); }, [this](TWriter& W) { WriteContents(W); },
      true);
  Filer.DefineBinaryProperty(
      "Images", [this](const Str& D) { ReadImages(D); }, [this](Str& D) { WriteImages(D); }, true);
}

void TOutlookItems::ReadHeaders(TReader& Reader) {
  TStringList Lines;
  Lines.SetText(Reader.ReadString());
  // The caption and picture lists start again with the headers, one pair
  // per header (lists left from before would pair with the wrong tab).
  Clear();
  for (int32_t I = 0; I < Lines.Count(); ++I) AddHeader(Lines[I]);
}

void TOutlookItems::WriteHeaders(TWriter& Writer) {
  Writer.WriteString(FLists->Headers.Text());
}

void TOutlookItems::ReadContents(TReader& Reader) {
  TStringList Lines;
  Lines.SetText(Reader.ReadString());
  // Captions and pictures are emptied together, as old pictures would otherwise stand beside new
  // captions until the images are read.
  for (auto& C : FLists->Contents) C->Clear();
  for (auto& P : FLists->Pictures) P.clear();
  int32_t Expected = 0, Current = -1;
  for (int32_t I = 0; I < Lines.Count(); ++I) {
    const Str L = Lines[I];
    // A line opens a tab when it equals the next number expected, counted from 0. With "0",
    // "Main", "Images", "1", "Files", tab 0 gets two items and tab 1 one. Inside tab 0 a line "7"
    // is a caption, because 1 is the number awaited.
    if (L == Str(std::to_string(Expected).c_str())) {
      Current = Expected++;
      continue;
    }
    // Lines before the first number, and items of tabs the headers do not
    // have, are dropped.
    if (Current >= 0 && static_cast<size_t>(Current) < FLists->Contents.size())
      FLists->Contents[static_cast<size_t>(Current)]->Add(L);
  }
}

void TOutlookItems::WriteContents(TWriter& Writer) {
  Str Text;
  // Writes each tab as its number on a line of its own, followed by its captions. The numbers
  // start at 0 here, unlike the H of the other methods.
  for (size_t H = 0; H < FLists->Contents.size(); ++H) {
    Text += Str(std::to_string(H).c_str());
    Text += "\r\n";
    Text += FLists->Contents[H]->Text();
  }
  Writer.WriteString(Text);
}

void TOutlookItems::ReadImages(const Str& Data) {
  TImageList List(nullptr);
  if (!List.LoadFromStr(Data)) throw EReadError("Failed to read ImageList data from stream");
  // Runs on across the tabs, since the stored images form one flat list: with four items in the
  // first tab, the second tab starts at image 4.
  int32_t K = 0;
  for (size_t H = 0; H < FLists->Contents.size(); ++H) {
    auto& L = FLists->Pictures[H];
    L.clear();
    for (int32_t I = 0; I < FLists->Contents[H]->Count(); ++I) {
      auto P = std::make_unique<TPicture>();
      List.GetPicture(K++, *P); // past the list's images: no picture
      L.push_back(std::move(P));
    }
  }
  // Images are the last part read, so the controls can be built now. Lists without a bar, such as
  // those of TStoredBar, skip this. The first item is selected when the bar is being loaded.
  if (FBar) FBar->BuildBar(FBar->Loading());
}

void TOutlookItems::WriteImages(Str& Data) {
  TImageList List(nullptr);
  List.SetSize(32, 32);
  List.Clear();
  for (size_t H = 0; H < FLists->Contents.size(); ++H)
    for (int32_t I = 0; I < FLists->Contents[H]->Count(); ++I) {
      TPicture* P = ItemPicture(static_cast<int32_t>(H + 1), I + 1);
      // An item without a picture keeps its place with a blank image, so
      // that every later item reads back its own.
      if (!P || List.AddPicture(*P) < 0) {
        TPicture Blank;
        Blank.SetSize(32, 32);
        Blank.SetTransparentColor(clWhite);
        List.AddPicture(Blank);
      }
    }
  if (!List.SaveToStr(Data)) throw EWriteError("Failed to write ImageList data to stream");
}

// ---- TOutlook ----

TOutlook::TOutlook(TComponent* AOwner)
    : TScrollBox_Sub(AOwner, this), FItems(std::make_unique<TOutlookItems>(this)) {
  SetBorderStyle(bsNone);
  TabStop = true;
  SetAlign(alLeft);
  SetWidth(110);
  // The main panel holds the scroll box and, at its right edge, the strip with the two scroll
  // buttons. Header buttons and the band sit directly on the bar. A new size travels from the main
  // panel through LayoutScrollBox to ScrollBoxResized.
  FMainPanel = new TPanel_Outlook(this, this);
  FMainPanel->SetParent(this);
  FMainPanel->OnResize = [this](TObject*) { LayoutScrollBox(); };
  FBandPanel = new TPanel_Outlook(this, this);
  FBandPanel->Band = true;
  FBandPanel->SetParent(this);
  FBandPanel->SetBounds(0, 0, 0, 0);
  FScrollBox = new TScrollBox_Sub(this, this);
  FScrollBox->SetBorderStyle(bsNone);
  FScrollBox->SetParentColor(true);
  FScrollBox->SetParent(FMainPanel);
  FScrollBox->OnResize = [this](TObject*) { ScrollBoxResized(); };
  FRightStrip = new TPanel_Outlook(this, this);
  FRightStrip->SetAlign(alRight);
  FRightStrip->SetWidth(15);
  FRightStrip->SetParent(FMainPanel);
  FUpButton = new TCntUpButton(this);
  FUpButton->SetAlign(alTop);
  FUpButton->SetHeight(15);
  FUpButton->SetParent(FRightStrip);
  FUpButton->OnClick = [this](TObject*) {
    if (FScrollRow > 1) ScrollRows(1);
  };
  FDownButton = new TCntDwButton(this);
  FDownButton->SetAlign(alBottom);
  FDownButton->SetHeight(15);
  FDownButton->SetParent(FRightStrip);
  FDownButton->OnClick = [this](TObject*) {
    // The same condition decides in UpdateScrollState whether the button shows. With five items
    // and three in view it holds for rows 1 and 2 and stops at row 3, where the last item is
    // visible.
    if (FItemsInTab - FVisibleItems >= FScrollRow) ScrollRows(-1);
  };
  FUpButton->Hide();
  FDownButton->Hide();
  // Set last, because the handlers and layout methods test it: a resize during construction would
  // otherwise reach parts that do not exist yet.
  FReady = true;
}

TOutlook::~TOutlook() {
  // The parts go with the bar; nothing may reach the lists meanwhile.
  FReady = false;
  FHeaders.clear();
  FPanels.clear();
  FPictures.clear();
  FLabels.clear();
  FScrollBox = nullptr;
}

TCntButton* TOutlook::HeaderButton(int32_t Index) const {
  return Index >= 0 && Index < HeaderButtonCount() ? FHeaders[static_cast<size_t>(Index)] : nullptr;
}

TIcon_Panel* TOutlook::ItemPanel(int32_t Index) const {
  return Index >= 0 && Index < ItemPanelCount() ? FPanels[static_cast<size_t>(Index)] : nullptr;
}

// Compares addresses without touching the object, so it can be asked about a control that may
// already be gone.
bool TOutlook::IsLabel(const TControl* C) const {
  return C && std::find(FLabels.begin(), FLabels.end(), C) != FLabels.end();
}

TCntLabel* TOutlook::SelectedItem() const {
  // A label dropped by BuildBar can live on until its release, and the weak reference still finds
  // it then. The check against FLabels keeps it from counting as the selection.
  TCntLabel* L = FSelected.Get();
  return IsLabel(L) ? L : nullptr;
}

TCntLabel* TOutlook::KeyboardItem() const {
  TCntLabel* L = FKeyboardItem.Get();
  return IsLabel(L) ? L : nullptr;
}

void TOutlook::SetItems(const TOutlookItems& Source) {
  if (&Source == FItems.get()) return;
  FItems->ShareFrom(Source);
  BuildBar();
}

void TOutlook::SetActiveTab(int32_t Index) {
  if (Loading()) {
    // The headers come later in the stream: applied once it is read.
    FStoredActiveTab = Index;
    return;
  }
  // 0 is allowed and closes all tabs; a number beyond the headers built so far leaves the bar as
  // it is.
  if (Index < 0 || Index > HeaderButtonCount()) return;
  FActiveTab = Index;
  // Row and offset are reset as a pair; ScrollRows keeps them in step.
  FScrollRow = 1;
  FScrollOffset = 0;
  ArrangeItems();
}

void TOutlook::SetStyle(uint32_t Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  ArrangeItems();
}

void TOutlook::SetHeaderWidth(int32_t Value) {
  // 0 stands for headers as wide as the bar.
  if (Value < 0 || FHeaderWidth == Value) return;
  FHeaderWidth = Value;
  ArrangeItems();
}

// Replaces all headers and item panels with new ones made from the lists. The active tab's number
// is kept, and ArrangeItems resets it if there are now fewer headers. Old parts go through
// DiscardLater because this can be called from the click handler of one of them.
void TOutlook::BuildBar(bool SelectFirst) {
  // 1. Start over; the old parts go once their handlers returned.
  FScrollOffset = 0;
  FScrollRow = 1;
  FUpButton->SetAlign(alTop);
  FDownButton->SetAlign(alBottom);
  ClearKeyboardItem();
  FSelected = nullptr;
  for (TCntButton* B : FHeaders) DiscardLater(B);
  for (TIcon_Panel* P : FPanels) DiscardLater(P);
  FHeaders.clear();
  FPanels.clear();
  FPictures.clear();
  FLabels.clear();
  const int32_t W = FScrollBox->Width();
  for (int32_t H = 1; H <= FItems->Count(0); ++H) {
    // 2. The header.
    auto* B = new TCntButton(this, this);
    B->SetCaption(FItems->HeaderCaption(H));
    // The tab number from 1. Item panels carry the same value, and comparing it with FActiveTab is
    // how the rest of the code tells which tab a part belongs to.
    B->Tag = H;
    B->SetHeight(18);
    B->OnClick = [this, B](TObject*) { ClickControl(B); };
    B->SetParent(this);
    FHeaders.push_back(B);
    // 3. Its items.
    for (int32_t I = 1; I <= FItems->Count(H); ++I) {
      // The panel owns its picture and label, so the three go together and their pointers to each
      // other stay valid as long as the panel does.
      auto* P = new TIcon_Panel(this, this);
      P->Tag = H;
      P->SetBounds(0, 0, W, RowHeight);
      auto* Pic = new TFlatImage(P, this);
      // Centred in the row: a width of 107 gives a left edge of 34. ScrollBoxResized uses the same
      // formula and must be changed along with this one.
      Pic->SetBounds((W - 38) / 2, 1, 38, 38);
      Pic->StrValue = FItems->ItemCaption(H, I);
      Pic->OnClick = [this, Pic](TObject*) { ClickControl(Pic); };
      Pic->SetPicture(FItems->ItemPicture(H, I));
      Pic->SetParent(P);
      auto* L = new TCntLabel(P, this);
      L->Picture = Pic;
      L->OnClick = [this, L](TObject*) { SelectItem(L); };
      L->SetBounds(0, 39, W, 24);
      L->TextFlags = 0xA18;
      L->SetCaption(FItems->ItemCaption(H, I));
      L->SetParent(P);
      Pic->ItemLabel = L;
      P->Picture = Pic;
      P->ItemLabel = L;
      FPanels.push_back(P);
      FPictures.push_back(Pic);
      FLabels.push_back(L);
    }
  }
  // 4.
  ArrangeItems();
  // A new label is neither hot nor has the mouse inside, so this selects it without calling
  // OnItemClick.
  if (SelectFirst && !FLabels.empty()) SelectItem(FLabels.front());
}

void TOutlook::ArrangeItems() {
  // Safe to run again with the same result, which it has to be: LayoutHeaders can resize the main
  // panel, whose handlers resize the scroll box and come back here.
  if (FHeaders.empty() || !FReady) return;
  // 1.
  if (FActiveTab > HeaderButtonCount()) FActiveTab = 0;
  // 2. Painting hints.
  int32_t Highest = -1;
  // Looks for the smallest Top among the headers up to the active one. Without an active tab
  // Highest stays -1 and no header is marked TopMost.
  for (int32_t I = 0; I < HeaderButtonCount() && I < FActiveTab; ++I)
    if (Highest < 0 ||
        FHeaders[static_cast<size_t>(I)]->Top() < FHeaders[static_cast<size_t>(Highest)]->Top())
      Highest = I;
  for (int32_t I = 0; I < HeaderButtonCount(); ++I) {
    TCntButton* B = FHeaders[static_cast<size_t>(I)];
    const bool Act = B->Tag == FActiveTab;
    B->Active = Act ? 1 : 0;
    B->Inactive = Act ? 0 : 1;
    B->TopMost = I == Highest ? 1 : 0;
  }
  // 3. The active tab's items into the scroll box, one row each.
  const int32_t W = FScrollBox->Width();
  int32_t N = 0;
  for (TIcon_Panel* P : FPanels) {
    if (P->Tag == FActiveTab) {
      // Rows are placed from the kept offset, so a new layout does not lose the scroll position.
      // With an offset of -64, row 0 lies at -64 and row 1 at the top.
      P->SetBounds(0, N * RowHeight + FScrollOffset, W, RowHeight);
      P->SetParent(FScrollBox);
      ++N;
    } else {
      // Panels of other tabs lose their parent and with it their place on screen. The bar still
      // owns them, and their Tag still names their tab.
      P->SetParent(nullptr);
    }
  }
  FItemsInTab = N;
  // 4.
  LayoutHeaders();
  UpdateScrollState(false);
}

void TOutlook::LayoutHeaders() {
  if (FHeaders.empty() || !FReady) return;
  const RECT Client = ClientRect();
  const int32_t H = Client.bottom, W = Client.right;
  const int32_t N = HeaderButtonCount();
  // Bit 1 puts the headers at the top instead of the bottom, bit 2 puts the active header after
  // the others instead of before them, and bit 4 adds the band beside the content.
  const bool Top = FStyle & 1, Second = FStyle & 2, Banded = FStyle & 4;
  const int32_t A = Banded ? HeaderHeight : 30;
  // Height of all headers together. Four headers without a band give 3 * 22 + 30 = 96. At the top
  // of a client 400 high, with bit 2 clear, the active one takes 0 to 30, the others start at 30,
  // 52 and 74, and the content gets 96 to 400. At the bottom, the active one starts at 304 and the
  // others at 334.
  const int32_t T = (N - 1) * HeaderHeight + A;
  RECT ActiveR{0, 0, W, 0}, Run{0, 0, W, 0}, Content = Client, BandR{0, 0, W, 0};
  if (Top) {
    Run.top = Second ? 0 : A;
    ActiveR.top = Second ? T - A : 0;
    Content.top = T;
    if (Banded) {
      BandR.top = T;
      BandR.bottom = T + BandHeight;
      Content.top += BandHeight;
    }
  } else {
    if (Second) {
      ActiveR.top = H - A;
      Run.top = H - T;
    } else {
      ActiveR.top = H - T;
      Run.top = H - T + A;
    }
    Content.bottom = H - T;
    if (Banded) {
      BandR.top = 0;
      BandR.bottom = BandHeight;
      Content.top = BandHeight;
    }
  }
  ActiveR.bottom = ActiveR.top + A;
  Run.bottom = Run.top + HeaderHeight;
  if (FHeaderWidth > 0) ActiveR.right = Run.right = FHeaderWidth;
  // 4. In order; the active header takes its turn in the column when
  // banded, else its own place.
  TCntButton* LastOther = nullptr;
  bool First = true;
  for (TCntButton* B : FHeaders) {
    if (B->Tag == FActiveTab) {
      B->Last = 0;
      B->Inner = 0;
      // Without the band the active header has its own, taller place, and skipping the offset
      // below keeps the other headers free of a gap.
      if (!Banded) {
        B->SetBoundsRect(ActiveR);
        continue;
      }
    } else {
      B->Inner = First ? 0 : 1;
      B->Last = 0;
      First = false;
      LastOther = B;
    }
    B->SetBoundsRect(Run);
    OffsetRect(&Run, 0, HeaderHeight);
  }
  // Set after the loop, since which header is the last inactive one is known just then.
  if (LastOther) LastOther->Last = 1;
  // 5.
  FBandPanel->SetBoundsRect(BandR);
  FBandPanel->Invalidate();
  FMainPanel->SetBoundsRect(Content);
  for (TCntButton* B : FHeaders) B->Invalidate();
}

void TOutlook::LayoutScrollBox() {
  if (!FReady) return;
  RECT R = FMainPanel->ClientRect();
  R.right -= 3;
  FScrollBox->SetBoundsRect(R);
}

void TOutlook::ScrollBoxResized() {
  if (!FReady) return;
  const int32_t W = FScrollBox->Width();
  for (TIcon_Panel* P : FPanels) {
    // Rows are as wide as the scroll box, so labels are widened and pictures centred again before
    // the rows are counted and placed.
    P->SetWidth(W);
    if (P->ItemLabel) P->ItemLabel->SetWidth(W);
    if (P->Picture) P->Picture->SetLeft((W - 38) / 2);
  }
  UpdateScrollState(false);
  ArrangeItems();
}

void TOutlook::UpdateScrollState(bool Repaint) {
  if (!FReady) return;
  const RECT Area = FMainPanel->ClientRect();
  int32_t Visible = 0;
  for (TIcon_Panel* P : FPanels) {
    // Panels of the active tab that ArrangeItems has not yet put into the scroll box are left out
    // of the count.
    if (P->Tag != FActiveTab || P->Parent() != FScrollBox) continue;
    RECT R = P->BoundsRect();
    OffsetRect(&R, FScrollBox->Left(), FScrollBox->Top());
    // A row counts when it lies wholly inside. The offset above brings it into the main panel's
    // coordinates, those of Area.
    if (R.left >= Area.left && R.top >= Area.top && R.right <= Area.right &&
        R.bottom <= Area.bottom) {
      ++Visible;
      if (Repaint) {
        if (P->ItemLabel) P->ItemLabel->Invalidate();
        P->Invalidate();
      }
    }
  }
  FVisibleItems = Visible;
  FUpButton->SetVisible(FScrollRow > 1);
  FDownButton->SetVisible(FItemsInTab - FVisibleItems >= FScrollRow);
  // Only the buttons cover the items: the strip is its buttons (and one
  // pixel, an empty region would mean the whole strip).
  const int32_t SW = FRightStrip->Width();
  std::vector<RECT> Region{{SW - 1, 0, SW, 1}};
  for (TCntScrollButton* B :
       {static_cast<TCntScrollButton*>(FUpButton), static_cast<TCntScrollButton*>(FDownButton)})
    if (B->Visible()) Region.push_back(B->BoundsRect());
  FRightStrip->SetRegionRects(Region);
}

// Positive N moves the rows down, towards the start of the list; negative N moves on. There is no
// range check here, so callers have to make sure that the target row exists.
void TOutlook::ScrollRows(int32_t N) {
  if (N == 0) return;
  // Keeps the offset at -(FScrollRow - 1) * RowHeight: from row 1 and 0, a step of -1 gives row 2
  // and -64. ArrangeItems places the rows from this value, so moving the rows without it would be
  // undone by the next layout.
  FScrollOffset += N * RowHeight;
  FScrollRow -= N;
  FScrollBox->ScrollBy(0, N * RowHeight);
  UpdateScrollState(true);
  FScrollBox->Repaint();
}

void TOutlook::ScrollIntoView(TCntLabel* Label) {
  if (!Label) return;
  TControl* Panel = Label->Parent();
  if (!Panel || Panel->Parent() != FScrollBox) return;
  RECT P = Panel->BoundsRect();
  // Right and bottom are exclusive; less one, they name the last pixel of the row.
  --P.right;
  --P.bottom;
  const RECT V = FScrollBox->ClientRect();
  if (P.left >= V.left && P.top >= V.top && P.right <= V.right && P.bottom <= V.bottom) return;
  if (P.top < V.top) {
    // Whole rows, rounded up, so the item comes fully into view. A row at -128 needs 2 rows down.
    // In a box 150 high, a row from 128 to 192 has its last pixel at 191, 41 beyond, and the rows
    // go up by 1. A row already at the top is left there even if the box is too low for it.
    ScrollRows(CeilDiv(V.top - P.top, RowHeight));
  } else if (P.top > V.top) {
    const int32_t D = P.bottom - V.bottom;
    if (D > 0) ScrollRows(-CeilDiv(D, RowHeight));
  }
}

void TOutlook::ScrollSelectionIntoView() {
  ScrollIntoView(SelectedItem());
}

void TOutlook::ClearKeyboardItem() {
  if (TCntLabel* K = KeyboardItem())
    if (K->Picture) {
      K->Picture->KeyFocus = 0;
      K->Picture->Invalidate();
    }
  FKeyboardItem = nullptr;
}

// The common path for headers and pictures, from the mouse, the keyboard and the caption searches.
// The weak reference is tested after each handler call, as the handler may have freed the bar; a
// rebuilt bar is no problem, because the parts are looked up anew afterwards.
void TOutlook::ClickControl(TControl* Control) {
  TWeak<TOutlook> Self(this);
  ClearKeyboardItem();
  auto* Header = dynamic_cast<TCntButton*>(Control);
  if (Header) {
    FActiveTab = static_cast<int32_t>(Header->Tag);
    if (OnTabChange) {
      // Called through a copy, so the handler can replace or clear the event, or free the bar,
      // while it runs.
      TEventProc H = OnTabChange;
      H(this, Header->Caption());
      if (!Self) return;
    }
    Header->Invalidate();
  } else if (dynamic_cast<TFlatImage*>(Control)) {
    SelectItem(Control);
    if (!Self) return;
  }
  ArrangeItems();
  TCntLabel* Sel = SelectedItem();
  const bool SelInTab = Sel && Sel->Parent() && Sel->Parent()->Tag == FActiveTab;
  // The offset still comes from the previous tab. If the new tab does not hold the selection, its
  // first item is scrolled into view instead: at an offset of -128 it lies at -128, and two rows
  // back restore row 1.
  if (Header && !SelInTab) {
    for (TIcon_Panel* P : FPanels)
      if (P->Tag == FActiveTab) {
        ScrollIntoView(P->ItemLabel);
        break;
      }
  } else {
    ScrollSelectionIntoView();
  }
  FScrollBox->Invalidate();
  if (CanFocus()) SetFocus();
}

void TOutlook::SelectItem(TControl* Control) {
  TCntLabel* L = nullptr;
  TFlatImage* FromPicture = dynamic_cast<TFlatImage*>(Control);
  if (FromPicture)
    L = FromPicture->ItemLabel;
  else
    L = dynamic_cast<TCntLabel*>(Control);
  if (!L) return;
  // Clears the mark on all labels, which keeps at most one selected at a time.
  for (TCntLabel* Other : FLabels)
    if (Other->Selected) {
      Other->Selected = 0;
      Other->Invalidate();
    }
  L->Selected = 1;
  L->Invalidate();
  FSelected = L;
  TFlatImage* Pic = L->Picture;
  // A label calls the handler when the mouse is inside it and over its hot area. A click on the
  // blank part beside the text, or a call from BuildBar, selects without an event.
  const bool Fire = FromPicture || (L->Hot && L->Inside);
  if (Fire && Pic && OnItemClick) {
    // This must stay the last step: the handler may free the bar, and nothing here touches a
    // member after it.
    TEventProc H = OnItemClick;
    H(Pic, Pic->StrValue);
  }
}

void TOutlook::SelectHeaderByCaption(const Str& Text) {
  TWeak<TOutlook> Self(this);
  // Works on a copy, since a click can rebuild the bar and change FHeaders during the loop. Each
  // header is looked up again before use, and headers discarded meanwhile are passed over. All
  // headers with the caption are clicked, not just the first; Text is given without accelerator
  // marks.
  const std::vector<TCntButton*> List = FHeaders;
  for (TCntButton* B : List) {
    if (!Self) return;
    if (std::find(FHeaders.begin(), FHeaders.end(), B) == FHeaders.end()) continue;
    if (!SameCaption(WithoutAmpersands(B->Caption()), Text)) continue;
    ClickControl(B);
    if (Self) B->Repaint();
  }
}

void TOutlook::SelectItemByCaption(const Str& Text) {
  TWeak<TOutlook> Self(this);
  const std::vector<TCntLabel*> List = FLabels;
  for (TCntLabel* L : List) {
    if (!Self) return;
    if (!IsLabel(L)) continue;
    // Goes through the picture, not the label, so OnItemClick is called wherever the mouse is.
    if (SameCaption(WithoutAmpersands(L->Caption()), Text)) ClickControl(L->Picture);
  }
}

void TOutlook::RepaintAll() {
  for (TIcon_Panel* P : FPanels) {
    P->Repaint();
    if (P->ItemLabel) P->ItemLabel->Repaint();
  }
  FMainPanel->Invalidate();
  FScrollBox->Invalidate();
  FRightStrip->Invalidate();
  Invalidate();
}

void TOutlook::MoveKeyboardItem(int32_t D) {
  TCntLabel* Start = KeyboardItem();
  // The first arrow key after the focus arrives starts from the selected item. With no selection
  // either, the keys do nothing.
  if (!Start) Start = SelectedItem();
  if (!Start) return;
  auto It = std::find(FLabels.begin(), FLabels.end(), Start);
  if (It == FLabels.end()) return;
  TCntLabel* Next = nullptr;
  // Labels are stored tab by tab, so the walk steps over those of other tabs. With the selection
  // on the last item of tab 1 and tab 2 open, one step on reaches the first item of tab 2.
  for (int32_t I = static_cast<int32_t>(It - FLabels.begin()) + D;
       I >= 0 && I < static_cast<int32_t>(FLabels.size()); I += D) {
    TCntLabel* L = FLabels[static_cast<size_t>(I)];
    if (L->Parent() && L->Parent()->Tag == FActiveTab) {
      Next = L;
      break;
    }
  }
  // There is no wrapping: at either end the keyboard item stays where it is.
  if (!Next) return;
  if (TCntLabel* Old = KeyboardItem(); Old && Old->Picture) {
    Old->Picture->KeyFocus = 0;
    Old->Picture->Invalidate();
  }
  FKeyboardItem = Next;
  ScrollIntoView(Next);
  if (Next->Picture) {
    Next->Picture->KeyFocus = 1;
    Next->Picture->Invalidate();
  }
}

void TOutlook::KeyDown(WORD& Key, TShiftState Shift) {
  TWeak<TOutlook> Self(this);
  // The base class may run a key handler, which can free the bar or set Key to 0; the switch works
  // on what is left of Key.
  TScrollBox_Sub::KeyDown(Key, Shift);
  if (!Self) return;
  switch (Key) {
  case VK_RETURN:
  case VK_SPACE:
    if (TCntLabel* K = KeyboardItem()) {
      // Marks the key as used. The picture is clicked instead of the label so that Enter and Space
      // also call OnItemClick.
      Key = 0;
      ClickControl(K->Picture);
    }
    break;
  case VK_LEFT:
  case VK_UP:
    Key = 0;
    MoveKeyboardItem(-1);
    break;
  case VK_RIGHT:
  case VK_DOWN:
    Key = 0;
    MoveKeyboardItem(1);
    break;
  default: break;
  }
}

void TOutlook::WndProc(TMessage& M) {
  switch (M.Msg) {
  case CM_WANTSPECIALKEY:
    // Claims these keys for the bar; otherwise a form would use Enter for its default button and
    // the arrows for moving between controls.
    if (M.LParam == 0 && (M.WParam == VK_RETURN || M.WParam == VK_SPACE || M.WParam == VK_LEFT ||
                          M.WParam == VK_RIGHT || M.WParam == VK_UP || M.WParam == VK_DOWN)) {
      M.Result = 1;
      return;
    }
    break;
  case WM_GETDLGCODE: M.Result = DLGC_WANTARROWS; return;
  case WM_SETFOCUS:
  case WM_KILLFOCUS: {
    const bool In = M.Msg == WM_SETFOCUS;
    TWeak<TOutlook> Self(this);
    TScrollBox_Sub::WndProc(M);
    if (!Self) return;
    FFocused = In;
    // The keyboard frame belongs to the focus, so the next visit starts from the selected item
    // again.
    if (!In) ClearKeyboardItem();
    FBandPanel->Invalidate();
    if (TCntLabel* S = SelectedItem()) S->Invalidate();
    return;
  }
  default: break;
  }
  TScrollBox_Sub::WndProc(M);
}

void TOutlook::Resize() {
  // Headers and content panel are placed from the client size, so they have to follow a change of
  // it.
  LayoutHeaders();
  TScrollBox_Sub::Resize();
}

// ---- The stored form ----

void TOutlook::DefineProperties(TFiler& Filer) {
  // Written just when a tab is open. It stands before the items, so on reading no headers exist
  // yet, which is why SetActiveTab stores the number while loading.
  Filer.DefineProperty(
      "ActiveTab", [this](TReader& R) { SetActiveTab(R.ReadInteger()); },
      [this](TWriter& W) { W.WriteInteger(FActiveTab); }, FActiveTab != 0);
  Filer.DefineSubProperties("Items", *FItems);
}

void TOutlook::Loaded() {
  // The base class goes first, because it ends the loading state; until then SetActiveTab would
  // merely store the number again.
  TScrollBox_Sub::Loaded();
  SetActiveTab(FStoredActiveTab);
}

Str TOutlook::SaveToStream() {
  return WriteComponentProperties(*this);
}

namespace {

// The bar's stored values read aside first, so that a damaged stream
// changes nothing.
class TStoredBar : public TPersistent {
public:
  // Without a bar, so reading the images does not start a rebuild.
  TOutlookItems Items{nullptr};
  int32_t ActiveTab = 0;
  void DefineProperties(TFiler& Filer) override {
    Filer.DefineProperty(
        "ActiveTab", [this](TReader& R) { ActiveTab = R.ReadInteger(); }, nullptr, false);
    Filer.DefineSubProperties("Items", Items);
  }
};

} // namespace

bool TOutlook::LoadFromStream(const Str& Data) {
  TStoredBar Stored;
  // A read error reaches the user as a message and returns false before the bar's own lists have
  // been touched.
  try {
    ReadPersistentProperties(Stored, Data);
  } catch (const EReadError& E) {
    MsgError("Error!", Str(E.Message.c_str()));
    return false;
  }
  // The shared block outlives Stored, so the lists can be taken over without copying.
  FItems->ShareFrom(Stored.Items);
  BuildBar(true);
  // After BuildBar, since the number is checked against the new headers; one that is out of range
  // is ignored.
  SetActiveTab(Stored.ActiveTab);
  return true;
}

// ---- The main window's bar ----

const std::vector<TOutlookTableTab>& MainOutlookTable() {
  // The order here gives the tab numbers, so "&Global" is tab 1. Built once; the reference
  // returned stays valid.
  static const std::vector<TOutlookTableTab> Table = {
      {"&Global",
       {{"Main", "OL_MAIN"},
        {"Output files", "OL_OUTPUT"},
        {"Variables", "OL_VARIABLES"},
        {"Images", "OL_IMAGES"}}},
      {"&Items to install",
       {{"Components", "OL_COMPONENTS"},
        {"Folders", "OL_FOLDERS"},
        {"Files", "OL_FILES"},
        {"System changes", "OL_SYSCHANGES"},
        {"Executions", "OL_EXECUTIONS"}}},
      {"&Forms",
       {{"Installer form", "OL_INSTFORM"},
        {"Installer backcloth", "OL_BACKCLOTH"},
        {"Installer dialogs", "OL_INSTDIALOGS"},
        {"Uninstaller form", "OL_UNINSTFORM"},
        {"Uninstaller dialogs", "OL_UNINSTDIALOGS"}}},
      {"Infos - &Repository", {{"Current project", "OL_PROJECT"}, {"Gallery", "OL_GALLERY"}}},
  };
  return Table;
}

void FillMainOutlookItems(TOutlookItems& Items) {
  Items.Clear();
  for (const TOutlookTableTab& Tab : MainOutlookTable()) {
    const int32_t H = Items.AddHeader(Tab.Header);
    for (const TOutlookTableItem& I : Tab.Items) {
      TPicture P;
      // Without a picture service the item is still added, with an empty picture, so the captions
      // are complete either way.
      if (ControlServices.LoadNamedPicture) ControlServices.LoadNamedPicture(I.Picture, P);
      Items.AddItem(H, I.Caption, &P);
    }
  }
}

void LoadMainOutlookBar(TOutlook& Bar) {
  TOutlookItems Items(nullptr);
  FillMainOutlookItems(Items);
  Bar.Items().ShareFrom(Items);
  Bar.BuildBar(true);
  // Opens the first tab, which SetActiveTab accepts because BuildBar has just made the headers.
  Bar.SetActiveTab(1);
}
