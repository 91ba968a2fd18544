/*
 * Builds the help memo that shows one chapter with its title, picture and links, and two small
 * picture cells for grids. A topic key goes into LoadChapter, which reads the chapter's parts from
 * a store and fills the title bar, image and rich text. Clicks on the title, the left strip or a
 * link in the text become PressButton or FollowLink, which lead to another chapter, a history step
 * or a callback. Callbacks and stores come from the global HelpMemoHost, and a memo takes its
 * popup menus and first store from there while it is constructed, so these have to be set
 * beforehand. Memos may share one history object, which decides the strip's arrows.
 */
#include "ui/controls/UZUD_181_GridObjs.h"

#include <richedit.h>

#include <windowsx.h>

#include <algorithm>
#include <new>

#include "gfx/DcBmpUt_bitmap.h"
#include "gfx/DcBmpUt_image.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_RtfScan.h"

THelpMemoHost HelpMemoHost;

// Memos that already exist keep the store they copied into FStore; those with FollowBuilderStore
// set read the host's store again at their next load.
void ResetHelpMemoHost() {
  HelpMemoHost = THelpMemoHost{};
}

namespace {

// TColor keeps blue in the high byte, so this is a pale yellow: red 255, green 255, blue 232.
constexpr TColor HelpColour = static_cast<TColor>(0xE8FFFF);

// Without a callback the answer is 0, and LoadChapter takes only numbers above 0 for a page.
int32_t CurrentNavId() {
  return HelpMemoHost.CurrentNavigationId ? HelpMemoHost.CurrentNavigationId() : 0;
}

// A small arrow or mark drawn with lines: the title bar's and the strip's
// buttons are our own glyphs.
void DrawGlyph(TCanvas& C, const RECT& R, THelpButton B) {
  const int32_t CX = (R.left + R.right) / 2, CY = (R.top + R.bottom) / 2;
  C.Pen.Color = static_cast<TColor>(0x000080);
  auto Line = [&](int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    C.MoveTo(X1, Y1);
    C.LineTo(X2, Y2);
  };
  switch (B) {
  case THelpButton::Back:
  case THelpButton::Previous:
    // Four upright lines of 1, 3, 5 and 7 pixels, from CX - 2 to CX + 1, make a triangle pointing
    // left. LineTo leaves out its end point, hence the + 1.
    for (int32_t I = 0; I < 4; ++I) Line(CX - 2 + I, CY - I, CX - 2 + I, CY + I + 1);
    break;
  case THelpButton::Forward:
  case THelpButton::Next:
  case THelpButton::Page:
    // The mirrored triangle: the single pixel stands at CX + 1 and the 7 pixel line at CX - 2.
    for (int32_t I = 0; I < 4; ++I) Line(CX + 1 - I, CY - I, CX + 1 - I, CY + I + 1);
    break;
  case THelpButton::Search: {
    const RECT O{CX - 4, CY - 4, CX + 2, CY + 2};
    // FrameRect draws with the brush, not the pen, so the brush has to take the pen's colour
    // first.
    C.Brush.Color = C.Pen.Color;
    C.FrameRect(O);
    Line(CX + 1, CY + 1, CX + 5, CY + 5);
    break;
  }
  case THelpButton::Float: {
    const RECT O{CX - 5, CY - 4, CX + 5, CY + 4};
    C.Brush.Color = C.Pen.Color;
    C.FrameRect(O);
    Line(CX - 5, CY - 3, CX + 5, CY - 3);
    break;
  }
  // The end point is not drawn, so CX - 3 to CX + 4 gives 7 pixels centred on CX.
  case THelpButton::Min: Line(CX - 3, CY, CX + 4, CY); break;
  case THelpButton::Max:
    Line(CX - 3, CY, CX + 4, CY);
    Line(CX, CY - 3, CX, CY + 4);
    break;
  case THelpButton::None: break;
  }
}

} // namespace

// ---- panels ----

THlpHeader_Panel::THlpHeader_Panel(TComponent* AOwner) : TPanel(AOwner) {
  ShowCaption = false;
  SetBevelOuter(bvNone);
  SetColor(HelpColour);
}

THlpHeader_Image::THlpHeader_Image(TComponent* AOwner) : THlpHeader_Panel(AOwner) {
  SetWidth(144);
  OnPaint = [this](TObject* S) { PaintImage(S); };
  if (HelpMemoHost.ImagePopup) SetPopupMenu(HelpMemoHost.ImagePopup());
}

THlpHeader_Image::~THlpHeader_Image() {
  // The bitmap handle belongs to this control; RefreshContent frees the former one in the same
  // way.
  if (FBitmap) DeleteObject(FBitmap);
}

void THlpHeader_Image::SetImageName(const std::string& Name) {
  FName = Name;
  RefreshContent();
}

void THlpHeader_Image::RefreshContent() {
  // The old bitmap goes first and the pointer is cleared, so a file that fails one of the checks
  // below leaves an empty image and no stale handle.
  if (FBitmap) DeleteObject(FBitmap);
  FBitmap = nullptr;
  const THelpStore* Images = HelpMemoHost.ImageStore;
  // A missing store or an empty name gives an empty string, which then fails the size test.
  const std::string File = Images && !FName.empty() ? Images->Read(FName) : std::string();
  // A bitmap file: header, info header, colours, bits; checked before use.
  if (File.size() >= 54 && File[0] == 'B' && File[1] == 'M') {
    const auto* Info = reinterpret_cast<const BITMAPINFO*>(File.data() + 14);
    // The offset of the pixel bits stands at byte 10 of the file. It is copied bytewise because
    // that place need not be aligned for a 32-bit read.
    uint32_t Off = 0;
    memcpy(&Off, File.data() + 10, 4);
    // A negative height is valid and means that the rows run from top to bottom, so the sign is
    // dropped for the limit and the size sum.
    if (Info->bmiHeader.biSize >= 40 && Off < File.size() && Info->bmiHeader.biWidth > 0 &&
        Info->bmiHeader.biWidth <= 4096 && Info->bmiHeader.biHeight != 0 &&
        std::abs(Info->bmiHeader.biHeight) <= 4096 && Info->bmiHeader.biPlanes == 1) {
      // Rows of a bitmap are padded to 4 bytes. A width of 10 at 24 bits is 240 bits, (240 + 31) /
      // 32 = 8, so a row takes 32 bytes.
      const int64_t Stride =
          ((int64_t(Info->bmiHeader.biWidth) * Info->bmiHeader.biBitCount + 31) / 32) * 4;
      const int64_t Need = Stride * std::abs(Info->bmiHeader.biHeight);
      // Only uncompressed bits have a size that follows from the stride. The sum is done in 64
      // bits, so a large offset cannot wrap round past the test.
      if (Info->bmiHeader.biCompression == BI_RGB && Off + Need <= int64_t(File.size())) {
        HDC DC = GetDC(nullptr);
        FBitmap =
            CreateDIBitmap(DC, &Info->bmiHeader, CBM_INIT, File.data() + Off, Info, DIB_RGB_COLORS);
        ReleaseDC(nullptr, DC);
      }
    }
  }
  // Repaints even when no bitmap was made, so that the former picture disappears.
  Invalidate();
}

void THlpHeader_Image::PaintImage(TObject*) {
  TCanvas& C = Canvas();
  C.Brush.Color = HelpColour;
  // The background is filled before the bitmap test, so an empty image shows as a plain area.
  C.FillRect(ClientRect());
  if (!FBitmap || !C.Handle) return;
  BITMAP B{};
  GetObject(FBitmap, sizeof B, &B);
  HDC Mem = CreateCompatibleDC(C.Handle);
  HGDIOBJ Old = SelectObject(Mem, FBitmap);
  BitBlt(C.Handle, 0, 0, B.bmWidth, B.bmHeight, Mem, 0, 0, SRCCOPY);
  // FBitmap has to leave the memory DC before the DC is deleted, because a bitmap can be selected
  // into just one DC at a time and the next paint selects it again.
  SelectObject(Mem, Old);
  DeleteDC(Mem);
}

// ---- the memo ----

THlpHeader_Memo::THlpHeader_Memo(TComponent* AOwner) : THlpHeader_Panel(AOwner) {
  FStore = HelpMemoHost.BuilderStore;
  FClient = new TPanelSub(this);
  FClient->SetParent(this);
  FClient->SetAlign(alClient);
  FClient->SetColor(HelpColour);
  FStrip = new TPanelSub(this);
  FStrip->SetParent(this);
  FStrip->SetAlign(alLeft);
  FStrip->SetWidth(13);
  FStrip->SetColor(HelpColour);
  FStrip->OnPaint = [this](TObject* S) { PaintStrip(S); };
  // The hand over the arrows only: the size buttons keep the arrow.
  FStrip->CursorOwner = this;
  // Returning false lets TPanelSub::WndProc pass the message on to TPanel, which then sets the
  // usual cursor.
  FStrip->OnCursor = [this](TObject*, TPanelSub*, int32_t X, int32_t Y) {
    const THelpButton B = StripButtonAt(X, Y);
    if (B != THelpButton::Back && B != THelpButton::Forward) return false;
    ::SetCursor(CursorHandle(crHandPoint));
    return true;
  };
  FStrip->OnMouseDown = [this](TObject*, TMouseButton Btn, TShiftState, int32_t X, int32_t Y) {
    // A history step may show another page: a grid's cell is freed only
    // after this click (TGridControlHold), never under it.
    TGridControlHold Hold(this);
    if (Btn == mbLeft) PressButton(StripButtonAt(X, Y));
  };
  FTitle = new TPanelSub(this);
  FTitle->SetParent(FClient);
  FTitle->SetAlign(alTop);
  FTitle->SetHeight(18);
  FTitle->Hint = "HLPTOOL";
  FTitle->SetColor(HelpColour);
  FTitle->OnPaint = [this](TObject* S) { PaintTitle(S); };
  FTitle->OnMouseMove = [this](TObject*, TShiftState, int32_t X, int32_t Y) {
    // The table is indexed by the number of the THelpButton value, so a change of that enum's
    // order has to be repeated here. Numbers outside 1 to 5 get the HLPTOOL hint.
    static const char* const Hints[] = {"",
                                        "Search and summary",
                                        "Floating window",
                                        "Next chapter",
                                        "Previous chapter",
                                        "Go to Edit Page"};
    const THelpButton B = TitleButtonAt(X, Y);
    const int I = static_cast<int>(B);
    FTitle->Hint = I >= 1 && I <= 5 ? Hints[I] : "HLPTOOL";
    FTitle->ShowHint = B != THelpButton::None;
  };
  FTitle->CursorOwner = this;
  FTitle->OnCursor = [this](TObject*, TPanelSub*, int32_t X, int32_t Y) {
    if (TitleButtonAt(X, Y) == THelpButton::None) return false;
    ::SetCursor(CursorHandle(crHandPoint));
    return true;
  };
  FTitle->OnMouseDown = [this](TObject*, TMouseButton Btn, TShiftState, int32_t X, int32_t Y) {
    TGridControlHold Hold(this);
    if (Btn == mbLeft) PressButton(TitleButtonAt(X, Y));
  };
  FImage = new THlpHeader_Image(this);
  FImage->SetParent(FClient);
  FImage->SetAlign(alLeft);
  // Stays hidden until LoadChapter finds an image name in the chapter's fields.
  FImage->SetVisible(false);
  FText = new TRichEdit(this);
  FText->SetParent(FClient);
  FText->SetAlign(alClient);
  FText->SetBorderStyle(bsNone);
  FText->SetReadOnly(true);
  FText->SetWordWrap(true);
  FText->SetScrollBars(ssVertical);
  FText->SetColor(HelpColour);
  FText->OnMouseMove = [this](TObject* S, TShiftState Sh, int32_t X, int32_t Y) {
    TextMouseMove(S, Sh, X, Y);
  };
  FText->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int32_t X, int32_t Y) {
    TextMouseDown(S, B, Sh, X, Y);
  };
  FText->OnKeyDown = [this](TObject* S, WORD& K, TShiftState Sh) { TextKeyDown(S, K, Sh); };
  // While the text is being edited a double click asks for no floating panel and keeps its editing
  // use.
  FText->OnDblClick = [this](TObject*) {
    if ((Options & hoFloatOnDblClick) && FText->ReadOnly() && HelpMemoHost.SetPanelMode)
      HelpMemoHost.SetPanelMode(2);
  };
  if (HelpMemoHost.TextPopup) FText->SetPopupMenu(HelpMemoHost.TextPopup());
}

THlpHeader_Memo::~THlpHeader_Memo() = default;

// A width of 0 also hides the strip, and with it the history arrows and the size buttons.
void THlpHeader_Memo::SetStripWidth(int32_t Width) {
  FStrip->SetWidth(Width);
  FStrip->SetVisible(Width > 0);
}

// Places the buttons from the right edge inwards; an empty rectangle means that the button is not
// shown. With a width of 200 and all buttons present, Search takes 184 to 200, Float 168 to 184,
// Next 152 to 168 and Previous 136 to 152. Painting and hit testing both ask here, so they cannot
// disagree.
RECT THlpHeader_Memo::TitleButtonRect(THelpButton B) {
  const int32_t W = FTitle->ClientWidth();
  RECT R{};
  if (!(Options & hoTitleButtons)) return R;
  int32_t Right = W;
  const RECT Search{Right - 16, 1, Right, 17};
  Right -= 16;
  RECT Float{};
  // Without the Float button its place is not kept free: Next and Previous move 16 pixels to the
  // right.
  if (!(Options & hoFloating) && !(Options & hoNoFloatButton)) {
    Float = {Right - 16, 1, Right, 17};
    Right -= 16;
  }
  RECT Pair{};
  // One link is enough to reserve both places, so Previous keeps its position on chapters that
  // have no next one.
  if (!NextLink.empty() || !PreviousLink.empty()) Pair = {Right - 32, 1, Right, 17};
  switch (B) {
  case THelpButton::Search: return Search;
  case THelpButton::Float: return Float;
  case THelpButton::Next:
    if (!NextLink.empty()) return {Pair.left + 16, Pair.top, Pair.right, Pair.bottom};
    return R;
  case THelpButton::Previous:
    if (!PreviousLink.empty()) return {Pair.left, Pair.top, Pair.left + 16, Pair.bottom};
    return R;
  case THelpButton::Page:
    if (!Roads.empty()) return {0, 1, 16, 17};
    return R;
  default: return R;
  }
}

THelpButton THlpHeader_Memo::TitleButtonAt(int32_t X, int32_t Y) {
  const POINT P{X, Y};
  // PtInRect leaves out the right and bottom edges, so on the border of two neighbours the point
  // belongs to just one of them.
  for (THelpButton B : {THelpButton::Search, THelpButton::Float, THelpButton::Next,
                        THelpButton::Previous, THelpButton::Page}) {
    const RECT R = TitleButtonRect(B);
    if (R.right > R.left && PtInRect(&R, P)) return B;
  }
  return THelpButton::None;
}

// The arrows are placed from the top and the size buttons from the bottom. In a strip 100 high,
// Min takes 74 to 87 and Max 87 to 100. An empty rectangle again means not shown.
RECT THlpHeader_Memo::StripButtonRect(THelpButton B) {
  const int32_t W = FStrip->Width(), H = FStrip->ClientHeight();
  RECT R{};
  const bool Back = FHistory->CanBack, Fwd = FHistory->CanForward;
  switch (B) {
  case THelpButton::Forward:
    if (Fwd) return {0, 0, W, 13};
    return R;
  case THelpButton::Back:
    // Back sits below Forward, and moves up to the top place when there is nothing to go forward
    // to.
    if (Back) return Fwd ? RECT{0, 13, W, 26} : RECT{0, 0, W, 13};
    return R;
  case THelpButton::Min:
    if (Options & hoSizeButtons) return {0, H - 26, W, H - 13};
    return R;
  case THelpButton::Max:
    if (Options & hoSizeButtons) return {0, H - 13, W, H};
    return R;
  default: return R;
  }
}

// In a strip lower than 52 pixels that shows all four buttons, the arrows and the size buttons
// overlap; the first match in this list gets the click, so the arrows win.
THelpButton THlpHeader_Memo::StripButtonAt(int32_t X, int32_t Y) {
  const POINT P{X, Y};
  for (THelpButton B :
       {THelpButton::Forward, THelpButton::Back, THelpButton::Min, THelpButton::Max}) {
    const RECT R = StripButtonRect(B);
    if (R.right > R.left && PtInRect(&R, P)) return B;
  }
  return THelpButton::None;
}

void THlpHeader_Memo::PaintTitle(TObject*) {
  TCanvas& C = FTitle->Canvas();
  const RECT All = FTitle->ClientRect();
  C.Brush.Color = HelpColour;
  C.FillRect(All);
  RECT TextR = All;
  TextR.left += 4;
  TextR.right -= 4;
  if (Options & hoTitleButtons) {
    for (THelpButton B : {THelpButton::Search, THelpButton::Float, THelpButton::Next,
                          THelpButton::Previous, THelpButton::Page}) {
      const RECT R = TitleButtonRect(B);
      if (R.right <= R.left) continue;
      DrawGlyph(C, R, B);
      // Page stands at the left edge and pushes the text's start; the others stand at the right
      // and cut its end. At a width of 200 with all buttons shown the title runs from 20 to 132.
      if (B == THelpButton::Page)
        TextR.left = std::max<int32_t>(TextR.left, R.right + 4);
      else
        TextR.right = std::min<int32_t>(TextR.right, R.left - 4);
    }
  }
  C.Font.SetColor(clBlack);
  // DrawGlyph may have left the brush in the glyph's colour, which would become the background of
  // the text.
  C.Brush.Color = HelpColour;
  if (TextR.right > TextR.left) C.TextRect(TextR, TextR.left, 2, Str(Title));
}

void THlpHeader_Memo::PaintStrip(TObject*) {
  TCanvas& C = FStrip->Canvas();
  C.Brush.Color = HelpColour;
  C.FillRect(FStrip->ClientRect());
  for (THelpButton B :
       {THelpButton::Forward, THelpButton::Back, THelpButton::Min, THelpButton::Max}) {
    const RECT R = StripButtonRect(B);
    if (R.right > R.left) DrawGlyph(C, R, B);
  }
}

// Carries out a button of either panel. The mouse handlers hold the memo with TGridControlHold
// around this call, and the code relies on that: it still uses members after a jump that may have
// replaced the grid.
void THlpHeader_Memo::PressButton(THelpButton B) {
  switch (B) {
  case THelpButton::Search:
    if (HelpMemoHost.OpenNavigator) {
      HelpMemoHost.OpenNavigator(CurrentKey);
      HelpMemoHost.OpenNavigator(".");
    }
    break;
  case THelpButton::Page:
    // RoadJumps is raised for the length of the jump, and FollowRoads raises it once more inside.
    // The test before the decrement keeps it from falling below zero if it was reset meanwhile.
    ++FHistory->RoadJumps;
    FollowLink(Roads);
    if (FHistory->RoadJumps > 0) --FHistory->RoadJumps;
    break;
  case THelpButton::Float:
    if (HelpMemoHost.SetPanelMode) HelpMemoHost.SetPanelMode(2);
    break;
  case THelpButton::Next:
    if (!NextLink.empty()) FollowLink(NextLink);
    break;
  case THelpButton::Previous:
    if (!PreviousLink.empty()) FollowLink(PreviousLink);
    break;
  case THelpButton::Forward: MoveHistory(+1); break;
  case THelpButton::Back: MoveHistory(-1); break;
  case THelpButton::Min:
  case THelpButton::Max:
    // The layout may rebuild the grid that holds this memo: it is asked
    // for later, never while this handler runs on the memo's own strip.
    if (HelpMemoHost.SetPanelHeights) HelpMemoHost.SetPanelHeights(B == THelpButton::Max, this);
    if (HelpMemoHost.RebuildGridOf) HelpMemoHost.RebuildGridOf(this);
    break;
  case THelpButton::None: break;
  }
}

void THlpHeader_Memo::RefreshContent() {
  LoadChapter();
}

// Shows the chapter of CurrentKey and leaves the history alone; callers record the step
// themselves. The text comes from the key named in the alternative field if there is one, else
// from the key itself, and if that is empty from AlternativeName. Without a store all parts are
// empty and the memo goes blank.
void THlpHeader_Memo::LoadChapter() {
  if (FollowBuilderStore) FStore = HelpMemoHost.BuilderStore;
  std::string K = CurrentKey;
  RequestedKey = K;
  THelpStore* St = FStore;
  ChapterName = St ? St->Read(HelpNameKey(K)) : std::string();
  Title = St ? St->Read(HelpTitleKey(K)) : std::string();
  const THelpFields F = St ? SplitHelpFields(St->Read(HelpFieldsKey(K))) : THelpFields{};
  ImageName = F[hfImage];
  Roads = F[hfRoads];
  NextLink = F[hfNext];
  PreviousLink = F[hfPrevious];
  const int32_t Nav = CurrentNavId();
  // A road list that already holds the page on screen is dropped, which hides the Page button: it
  // would lead nowhere new.
  if (Nav > 0 && HelpRoadsHold(Roads, Nav)) Roads.clear();
  if (ChapterName.empty()) ChapterName = Title;
  AlternativeInUse = false;
  // Only the local key changes, so the title, CurrentKey and the history still belong to the topic
  // that was asked for.
  if (!F[hfAlternative].empty()) K = F[hfAlternative];
  std::string Rtf = St && !K.empty() ? St->Read(K) : std::string();
  FImage->SetImageName(ImageName);
  FImage->SetVisible(!ImageName.empty());
  FTitle->SetVisible(!Title.empty());
  if (Rtf.empty() && !AlternativeName.empty() && St) {
    // StoreChapter reads this flag to ask under which name an edited text is to be stored.
    AlternativeInUse = true;
    Rtf = St->Read(AlternativeName);
  }
  // Pictures are put in before the scan, so RtfPreScan judges the very text that SetRtf receives.
  Rtf = ExpandPictureMarkers(Rtf, HelpMemoHost.Picture);
  // Stored chapters are outside text: an object or a damaged text is shown
  // as its plain words.
  if (Rtf.empty()) {
    FText->SetCaption(Str());
  } else if (RtfPreScan(Str(std::string_view(Rtf))) == TRtfScanResult::Ok) {
    FText->SetRtf(Str(std::string_view(Rtf)));
  } else {
    Str Plain;
    RefusedRtfToPlainText(Str(std::string_view(Rtf)), Plain);
    FText->SetCaption(Plain);
  }
  // The control stops at the first line, so a large negative count means the top of the text.
  if (FText->HandleAllocated()) SendMessageA(FText->Handle(), EM_LINESCROLL, 0, -10000);
  // The fields just read decide which title buttons exist, so the title has to be drawn again.
  FTitle->Invalidate();
  FStrip->Invalidate();
}

// The caption of a memo is its topic key, not its text. An empty key or the one already shown is
// ignored, so it causes no reload and no history entry.
void THlpHeader_Memo::SetCaption(const Str& Key) {
  const std::string K(Key.View());
  if (K.empty() || K == CurrentKey) return;
  ShowTopic(K);
}

bool THlpHeader_Memo::FollowsSharedHistory() const {
  return HelpMemoHost.SharedHistory && FHistory == HelpMemoHost.SharedHistory;
}

// Gives a memo in a grid cell its first topic. With the shared history, the history's current
// entry goes before the cell's own topic, so a rebuilt grid goes on showing what the user had
// open. If the entry names topic A and the cell brings B, the memo shows A.
void THlpHeader_Memo::TakeCellTopic(const Str& Key) {
  std::string K(Key.View());
  // A memo with a history of its own starts it with the cell's topic.
  if (!FollowsSharedHistory()) {
    SetCaption(Key);
    return;
  }
  // The shared history is the user's: a cell's topic never enters it.
  if (FHistory->LockCount <= 0) {
    // A locked history is not asked, and the cell's topic is taken as it comes.
    const THelpHistory& H = *FHistory;
    std::string Name;
    int32_t Number = 0;
    // Index may point at nothing, as in an empty history; Name then stays empty and the cell's
    // topic is used if the memo shows nothing yet.
    if (H.Index >= 0 && H.Index < static_cast<int32_t>(H.Entries.size()))
      SplitHelpHistoryEntry(H.Entries[static_cast<size_t>(H.Index)], Name, Number);
    // A page entry names no topic: the memo keeps what it shows.
    if (!Name.empty())
      K = Name;
    else if (!CurrentKey.empty())
      return;
  }
  if (K.empty() || K == CurrentKey) return;
  // ShowTopic would push the key, so the key is set and loaded directly.
  CurrentKey = K;
  LoadChapter();
}

// The history view is refreshed only if Push reports true, but the strip is redrawn either way,
// since its arrows depend on CanBack and CanForward.
void THlpHeader_Memo::PushHistory(const std::string& Key) {
  if (FHistory->Push(Key)) {
    if (HelpMemoHost.RefreshHistoryView) HelpMemoHost.RefreshHistoryView();
  }
  FStrip->Invalidate();
}

void THlpHeader_Memo::ShowTopic(const std::string& Key) {
  if (Key.empty()) return;
  // A floating memo records nothing: its history steps are handed to the page's memo in
  // MoveHistory.
  if (!(Options & (hoNoHistory | hoFloating))) PushHistory(Key);
  CurrentKey = Key;
  LoadChapter();
  if (Options & hoMirror) {
    THlpHeader_Memo* Float = HelpMemoHost.FloatingMemo ? HelpMemoHost.FloatingMemo() : nullptr;
    if (Float && Float != this) {
      // The floating memo is loaded directly and not through ShowTopic, so the copy cannot push or
      // mirror the topic a second time.
      Float->CurrentKey = Key;
      Float->LoadChapter();
    }
  }
}

// Takes one step and acts on the entry found there, which may carry a topic name, a page number or
// both. A number other than the current page's leads to that page; otherwise a name other than the
// current key is loaded here.
void THlpHeader_Memo::MoveHistory(int32_t Delta) {
  if (Options & hoFloating) {
    THlpHeader_Memo* Page = HelpMemoHost.PageMemo ? HelpMemoHost.PageMemo() : nullptr;
    if (Page && Page != this) Page->MoveHistory(Delta);
    return;
  }
  // Remembered before the move so that the end of the method can tell whether an arrow appeared or
  // vanished.
  const bool Back = FHistory->CanBack, Fwd = FHistory->CanForward;
  const std::string Entry = FHistory->Move(Delta);
  std::string Name;
  int32_t Number = 0;
  SplitHelpHistoryEntry(Entry, Name, Number);
  if (!Name.empty() || Number > 0) {
    if (Number > 0 && Number != CurrentNavId()) {
      // PageJumps is above zero just while the host changes the page, which marks the change as a
      // history step.
      ++FHistory->PageJumps;
      if (HelpMemoHost.NavigateToId) HelpMemoHost.NavigateToId(Number);
      if (FHistory->PageJumps > 0) --FHistory->PageJumps;
    } else if (!Name.empty() && Name != CurrentKey) {
      CurrentKey = Name;
      LoadChapter();
      if (Options & hoMirror) {
        THlpHeader_Memo* Float = HelpMemoHost.FloatingMemo ? HelpMemoHost.FloatingMemo() : nullptr;
        if (Float && Float != this) {
          Float->CurrentKey = Name;
          Float->LoadChapter();
        }
      }
    }
  }
  if (Back != FHistory->CanBack || Fwd != FHistory->CanForward) {
    FStrip->Invalidate();
    if (HelpMemoHost.RefreshHistoryView) HelpMemoHost.RefreshHistoryView();
  }
}

// Tries the roads in order and stops at the first page that is reached. With roads to 12 and 15
// while page 15 is shown, 12 is tried first; if the host refuses it, 15 counts as reached without
// a jump.
void THlpHeader_Memo::FollowRoads(const THelpLinkTarget& T) {
  for (const auto& [Id, Group] : T.Roads) {
    bool Reached = Id == CurrentNavId();
    if (!Reached && HelpMemoHost.NavigateToId) {
      ++FHistory->RoadJumps;
      Reached = HelpMemoHost.NavigateToId(Id);
      if (FHistory->RoadJumps > 0) --FHistory->RoadJumps;
    }
    if (!Reached) continue;
    // The group is selected after the page is reached, because it belongs to that page's grid.
    if (!Group.empty() && HelpMemoHost.SelectGridGroup) HelpMemoHost.SelectGridGroup(Group);
    return;
  }
}

void THlpHeader_Memo::FollowLink(const std::string& Target) {
  // A floating memo passes the link to the page's memo, and follows it itself only if there is no
  // other memo to take it.
  if (Options & hoFloating) {
    THlpHeader_Memo* Page = HelpMemoHost.PageMemo ? HelpMemoHost.PageMemo() : nullptr;
    if (Page && Page != this) {
      Page->FollowLink(Target);
      return;
    }
  }
  // The target is parsed before anything acts on it: PressButton passes NextLink, PreviousLink or
  // Roads by reference, and LoadChapter overwrites these.
  const THelpLinkTarget T = ParseHelpLinkTarget(Target);
  switch (T.What) {
  case THelpLinkTarget::None: return;
  case THelpLinkTarget::Back: MoveHistory(-1); return;
  case THelpLinkTarget::Next: MoveHistory(+1); return;
  case THelpLinkTarget::TreeStep:
    if (HelpMemoHost.StepTree) HelpMemoHost.StepTree(this, T.Step);
    return;
  case THelpLinkTarget::TreeTopic:
    if (TreeSlot && HelpMemoHost.SelectTreeTopic)
      HelpMemoHost.SelectTreeTopic(this, T.Tab, T.Topic);
    return;
  case THelpLinkTarget::Chapter:
    if ((Options & hoSecondWindow) && HelpMemoHost.ShowInSecondWindow)
      HelpMemoHost.ShowInSecondWindow(T.Key);
    else
      ShowTopic(T.Key);
    return;
  case THelpLinkTarget::Road: FollowRoads(T); return;
  }
}

std::string THlpHeader_Memo::LinkAtChar(int32_t Char) {
  if (Char < 0 || !FText->HandleAllocated()) return {};
  const HWND H = FText->Handle();
  // Asks for the exact count in characters; the faster estimate could be too large and let a
  // position past the text through.
  GETTEXTLENGTHEX L{GTL_NUMCHARS | GTL_PRECISE, CP_ACP};
  const int32_t Len = static_cast<int32_t>(SendMessageA(H, EM_GETTEXTLENGTHEX, WPARAM(&L), 0));
  if (Char >= Len) return {};
  // A link is read forward from the character: a bounded window of text.
  const int32_t End = std::min(Len, Char + 1024);
  // One byte more than the range, for the zero the control adds. At character 100 of 5000 the
  // range ends at 1124 and the buffer has 1025 bytes.
  std::string Buf(static_cast<size_t>(End - Char) + 1, '\0');
  TEXTRANGEA R{{Char, End}, Buf.data()};
  const LRESULT Got = SendMessageA(H, EM_GETTEXTRANGE, 0, LPARAM(&R));
  // Cut to what was really copied, so the closing zero and unused bytes are not scanned.
  Buf.resize(static_cast<size_t>(std::max<LRESULT>(0, Got)));
  const THelpLinkSpan S = ScanHelpLink(Buf, 0);
  if (!S.Found()) return {};
  return Buf.substr(static_cast<size_t>(S.Position), static_cast<size_t>(S.Length));
}

void THlpHeader_Memo::TextMouseMove(TObject*, TShiftState, int32_t X, int32_t Y) {
  if (!FText->HandleAllocated()) return;
  // A rich edit takes a pointer to the point here and returns the character's index, unlike a
  // plain edit control, which packs both coordinates into the parameter.
  POINTL P{X, Y};
  const int32_t Char =
      static_cast<int32_t>(SendMessageA(FText->Handle(), EM_CHARFROMPOS, 0, LPARAM(&P)));
  LinkUnderMouse = LinkAtChar(Char);
  FText->Cursor = LinkUnderMouse.empty() ? crDefault : crHandPoint;
  // Sets the hand at once; the Cursor property alone would wait for the next WM_SETCURSOR.
  if (!LinkUnderMouse.empty()) SetCursor(CursorHandle(crHandPoint));
}

void THlpHeader_Memo::TextMouseDown(TObject* S, TMouseButton B, TShiftState Sh, int32_t X,
                                    int32_t Y) {
  if (B != mbLeft) return;
  // A link may show another page whose grid lets this cell go: it is freed
  // after the click, never under it.
  TGridControlHold Hold(this);
  // The link is looked up again at the click's own position, as the text may have changed since
  // the last mouse move.
  TextMouseMove(S, Sh, X, Y);
  if (!LinkUnderMouse.empty()) {
    // A copy, because a mouse move handled during the jump would overwrite LinkUnderMouse while
    // FollowLink still refers to it.
    const std::string Target = LinkUnderMouse;
    FollowLink(Target);
  }
}

// In read-only text the plain arrow keys scroll by one line and do not move the caret. Setting Key
// to 0 marks the key as used; with Shift, Ctrl or Alt it goes through unchanged.
void THlpHeader_Memo::TextKeyDown(TObject*, WORD& Key, TShiftState Shift) {
  if ((Key != VK_UP && Key != VK_DOWN) || !FText->ReadOnly() ||
      (Shift & (ssShift | ssCtrl | ssAlt)))
    return;
  if (FText->HandleAllocated())
    SendMessageA(FText->Handle(), EM_LINESCROLL, 0, Key == VK_UP ? -1 : 1);
  Key = 0;
}

// Returns whether the memo is being edited after the switch. Without permission to author it
// returns false and changes nothing.
bool THlpHeader_Memo::ToggleEditMode() {
  if (!HelpMemoHost.Authoring || !HelpMemoHost.Authoring()) return false;
  if (FText->ReadOnly()) {
    FText->SetReadOnly(false);
    if (Options & hoFloating) FText->SetFocus();
    return true;
  }
  // A chapter the project's help cannot take stays in the editor.
  if (!StoreChapter()) return true;
  if (FText->HandleAllocated()) {
    SendMessageA(FText->Handle(), EM_SETSEL, 0, 0);
    HideCaret(FText->Handle());
  }
  FText->SetReadOnly(true);
  return false;
}

// Returns false only when the project's help would grow too large, which keeps the editor open.
// True therefore does not prove a write: it is also the answer when there is no store, no key or
// no complete text.
bool THlpHeader_Memo::StoreChapter() {
  if (!FStore) return true;
  const std::string Raw(FText->Rtf().View());
  // An edit that cannot write a picture out stops its RTF there: a text
  // cut short is never stored over the whole chapter.
  const size_t End = Raw.find_last_not_of(std::string_view(" \r\n\t\0", 5));
  // An RTF document is one group in braces, so a complete one ends with a closing brace once
  // trailing blanks and zeros are skipped.
  if (End == std::string::npos || Raw[End] != '}') return true;
  const std::string Rtf = CollapsePressTheSentence(Raw);
  std::string Key = CurrentKey;
  if (AlternativeInUse &&
      MessageBoxA(Handle(), "Do you want to store the text into the alternative name?",
                  "Alternative name", MB_YESNO | MB_ICONQUESTION) == IDYES)
    Key = AlternativeName;
  if (Key.empty()) return true;
  // A store with a file of its own is not measured against the project file's limit.
  if (!FStore->FileName.empty()) {
    FStore->Write(Key, Rtf);
    return true;
  }
  // The store without a file is the project's help, saved in the project
  // file: it never grows past what a project file holds.
  const bool Had = FStore->Has(Key);
  // The limit applies to the whole store as saved, so the chapter is written first, then measured,
  // and put back from this copy if it is too much.
  const std::string Old = FStore->Read(Key);
  FStore->Write(Key, Rtf);
  const Str Entry("PRJHELP");
  const int64_t Size = FStore->SavedSize();
  if (Size <= EntryLimit(Entry)) return true;
  // A key that did not exist before is deleted and not written back empty, so Has answers as it
  // did before the attempt.
  if (Had)
    FStore->Write(Key, Old);
  else
    FStore->Delete(Key);
  MsgWarning(Str("Project help"),
             Str("The chapter was not stored: ") + EntryLimitMessage(Entry, Size) + ".");
  return false;
}

// Adds or removes the bar at the lower edge by which the memo's height is dragged. Asking for the
// state it already has changes no control, but the chapter is still reloaded.
void THlpHeader_Memo::SetSizeGrip(bool On) {
  if (On && !FGrip) {
    FGrip = new TPanel(this);
    FGrip->ShowCaption = false;
    FGrip->SetBevelOuter(bvNone);
    FGrip->SetParent(this);
    FGrip->SetAlign(alBottom);
    FGrip->SetHeight(2);
    FGrip->SetColor(HelpColour);
    FGrip->Cursor = crVSplit;
    FGrip->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int32_t X, int32_t Y) {
      GripMouseDown(S, B, Sh, X, Y);
    };
    FGrip->OnMouseMove = [this](TObject* S, TShiftState Sh, int32_t X, int32_t Y) {
      GripMouseMove(S, Sh, X, Y);
    };
    FGrip->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int32_t X, int32_t Y) {
      GripMouseUp(S, B, Sh, X, Y);
    };
    // The option follows the existence of FGrip, so both are changed together here and below.
    Options |= hoSizeGrip;
  } else if (!On && FGrip) {
    delete FGrip;
    FGrip = nullptr;
    Options &= ~hoSizeGrip;
  }
  LoadChapter();
}

namespace {
// The inverted line that follows the grip over the parent window.
void InvertLine(TWinControl* Parent, int32_t Y) {
  if (!Parent || !Parent->HandleAllocated()) return;
  HDC DC = GetDC(Parent->Handle());
  const RECT R{0, Y, Parent->ClientWidth(), Y + 1};
  // Inverting the same row twice restores it. Each line drawn during a drag must therefore be
  // inverted once more at the same Y: the move handler does so before drawing the next one, the
  // release handler at the end.
  InvertRect(DC, &R);
  ReleaseDC(Parent->Handle(), DC);
}
} // namespace

void THlpHeader_Memo::GripMouseDown(TObject*, TMouseButton B, TShiftState, int32_t, int32_t Y) {
  if (B != mbLeft) return;
  FGripDragging = true;
  FGripStartY = FGripLastY = Y;
  // The grip is just 2 pixels high; without the capture the mouse would leave it at once and the
  // moves would stop arriving.
  SetCapture(FGrip->Handle());
  // Y counts from the grip's top, the line is drawn in the parent. With the memo at 50, the grip
  // at 98 and Y 5, the line stands at 153.
  InvertLine(Parent(), Top() + FGrip->Top() + Y);
}

void THlpHeader_Memo::GripMouseMove(TObject*, TShiftState, int32_t, int32_t Y) {
  if (!FGripDragging) return;
  InvertLine(Parent(), Top() + FGrip->Top() + FGripLastY);
  // Changes between erasing and drawing, as the old value is needed to find the line that is to be
  // removed.
  FGripLastY = Y;
  InvertLine(Parent(), Top() + FGrip->Top() + FGripLastY);
}

void THlpHeader_Memo::GripMouseUp(TObject*, TMouseButton, TShiftState, int32_t, int32_t Y) {
  if (!FGripDragging) return;
  // Cleared before the capture is released and the height changes, so that mouse messages caused
  // by these no longer count as a drag.
  FGripDragging = false;
  ReleaseCapture();
  // Erased before the resize: a new height moves the grip, and the line would then be inverted at
  // the wrong row.
  InvertLine(Parent(), Top() + FGrip->Top() + FGripLastY);
  // The height changes only now, by the distance dragged. A memo 100 high, pressed at 1 and
  // released at 41, becomes 140; dragging upwards stops at MinGripHeight.
  SetHeight(std::max(MinGripHeight, Height() + (Y - FGripStartY)));
}

// This and the following variants differ from the base memo by the options they change after its
// constructor has run and, in some, by a hidden strip or a missing store.
THlpHeader_Memo_NoMinMax::THlpHeader_Memo_NoMinMax(TComponent* AOwner) : THlpHeader_Memo(AOwner) {
  Options &= ~hoSizeButtons;
}

THlpHeader_Memo_NoLeftPadding::THlpHeader_Memo_NoLeftPadding(TComponent* AOwner)
    : THlpHeader_Memo(AOwner) {
  Options &= ~hoSizeButtons;
  SetStripWidth(0);
}

THlpHeader_Memo_NoLeftPadding_NoIcons::THlpHeader_Memo_NoLeftPadding_NoIcons(TComponent* AOwner)
    : THlpHeader_Memo(AOwner) {
  Options &= ~(hoSizeButtons | hoTitleButtons);
  SetStripWidth(0);
}

THlpHeader_Memo_ImportedNames::THlpHeader_Memo_ImportedNames(TComponent* AOwner)
    : THlpHeader_Memo_NoMinMax(AOwner) {
  // With this option ShowTopic pushes nothing, so the topics shown here leave no trace in the
  // history.
  Options |= hoNoHistory;
  SetStripWidth(0);
}

THlpHeader_Memo_Project::THlpHeader_Memo_Project(TComponent* AOwner)
    : THlpHeader_Memo_NoLeftPadding(AOwner) {
  Options |= hoNoHistory;
  // Drops the store the base constructor took from the host. As long as it stays null, LoadChapter
  // blanks the memo and StoreChapter writes nothing.
  FStore = nullptr;
}

// ---- TPanelSub ----

TPanelSub::TPanelSub(TComponent* AOwner) : TPanel(AOwner) {
  ShowCaption = false;
  SetBevelOuter(bvNone);
}

void TPanelSub::WndProc(TMessage& M) {
  if (M.Msg == WM_NCHITTEST) {
    TPanel::WndProc(M);
    // WM_SETCURSOR carries no position, but the hit test that comes before it does. The point is
    // kept here in client coordinates for the cursor callback.
    LastHit = ScreenToClient(POINT{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)});
    return;
  }
  if (M.Msg == WM_SETCURSOR && reinterpret_cast<HWND>(M.WParam) == WindowHandle() &&
      LOWORD(M.LParam) == HTCLIENT && OnCursor) {
    // A copy: the callback may replace the handler.
    TCursorCallback C = OnCursor;
    if (C(CursorOwner, this, LastHit.x, LastHit.y)) {
      // A result of 1 tells Windows that the cursor is set, so nothing else replaces it.
      M.Result = 1;
      return;
    }
  }
  TPanel::WndProc(M);
}

// ---- picture cells ----

namespace {

void FillPlain(HDC DC, const RECT& R, COLORREF C) {
  HBRUSH B = CreateSolidBrush(C);
  FillRect(DC, &R, B);
  DeleteObject(B);
}

void FramePlain(HDC DC, const RECT& R, COLORREF C) {
  HBRUSH B = CreateSolidBrush(C);
  FrameRect(DC, &R, B);
  DeleteObject(B);
}

// The frame's colour stretched into Dest, its transparent pixels (mask
// bits set) left as they were.
void StretchFrame(HDC DC, const RECT& Dest, const TBmpFrame& F) {
  const int32_t W = F.Colour.Info.bmWidth, H = F.Colour.Info.bmHeight;
  const int32_t DW = Dest.right - Dest.left, DH = Dest.bottom - Dest.top;
  // This mode drops surplus rows and columns. The other modes would combine neighbouring pixels
  // and spoil the colours or the mask.
  const int OldMode = SetStretchBltMode(DC, COLORONCOLOR);
  if (!F.Mask.DC) {
    StretchBlt(DC, Dest.left, Dest.top, DW, DH, F.Colour.DC, 0, 0, W, H, SRCCOPY);
  } else {
    // Colour with its transparent pixels black, so OR puts it over the
    // hole the mask cut.
    HDC Mem = CreateCompatibleDC(DC);
    HBITMAP Bmp = CreateCompatibleBitmap(DC, W, H);
    HGDIOBJ Old = SelectObject(Mem, Bmp);
    BitBlt(Mem, 0, 0, W, H, F.Colour.DC, 0, 0, SRCCOPY);
    BitBlt(Mem, 0, 0, W, H, F.Mask.DC, 0, 0, 0x00220326); // dest AND NOT mask
    // Where the mask is white, AND keeps the background and OR adds black, so nothing changes.
    // Where it is black, AND clears the pixel and OR puts the frame's colour there.
    StretchBlt(DC, Dest.left, Dest.top, DW, DH, F.Mask.DC, 0, 0, W, H, SRCAND);
    StretchBlt(DC, Dest.left, Dest.top, DW, DH, Mem, 0, 0, W, H, SRCPAINT);
    // A bitmap that is still selected into a DC cannot be deleted, so the old one goes back first.
    SelectObject(Mem, Old);
    DeleteObject(Bmp);
    DeleteDC(Mem);
  }
  SetStretchBltMode(DC, OldMode);
}

} // namespace

TGrid_Icon::TGrid_Icon(TComponent* AOwner) : TPaintBox(AOwner) {
  SetBounds(0, 0, ScaleByScreenFactor(100), ScaleByScreenFactor(32));
  SetVisible(false);
}

TGrid_Icon::~TGrid_Icon() {
  if (FIcon) DestroyIcon(FIcon);
}

// Takes over the icon handle: it is destroyed on the next change or with the control, so the
// caller must not destroy it. The same handle again is ignored, as it would otherwise be destroyed
// and then kept.
void TGrid_Icon::SetIcon(HICON Icon) {
  if (Icon == FIcon) return;
  if (FIcon) DestroyIcon(FIcon);
  FIcon = Icon;
  Invalidate();
}

void TGrid_Icon::PaintTo(HDC DC, const RECT& R) {
  // Centres a 32 pixel icon: in a cell 100 wide and 32 high it starts at X 34, Y 0.
  const int32_t X = (R.left + R.right - 32) / 2, Y = (R.top + R.bottom - 32) / 2;
  if (FIcon) DrawIconEx(DC, X, Y, FIcon, 32, 32, 0, nullptr, DI_NORMAL);
  if (Framed) FramePlain(DC, RECT{X - 1, Y - 1, X + 33, Y + 33}, 0x808080);
}

void TGrid_Icon::Paint() {
  PaintTo(Canvas().Handle, ClientRect());
}

TGrid_IconPreview::TGrid_IconPreview(TComponent* AOwner) : TPanel(AOwner) {
  ShowCaption = false;
  SetBevelOuter(bvNone);
  SetBounds(0, 0, ScaleByScreenFactor(100), ScaleByScreenFactor(32));
  SetVisible(false);
}

TGrid_IconPreview::~TGrid_IconPreview() {
  if (FFrame) {
    // FreeBmpFrame releases what the frame holds and delete the structure itself; both are needed.
    FreeBmpFrame(*FFrame);
    delete FFrame;
  }
}

// Replaces the picture and returns whether there is one now. The old frame is freed before the new
// bytes are looked at, so a failed load leaves the cell empty.
bool TGrid_IconPreview::SetImage(const void* Data, int32_t Size) {
  if (FFrame) {
    FreeBmpFrame(*FFrame);
    delete FFrame;
    FFrame = nullptr;
  }
  // The bytes come from a project file: a bare icon image (as the icon
  // table keeps it), an icon file or a bitmap file; anything else, or
  // bytes that claim more than they hold, shows nothing.
  if (Data && Size >= 8) {
    // Too little memory, here or in the loaders, ends as a cell without a picture and not as an
    // exception.
    auto* F = new (std::nothrow) TBmpFrame();
    bool Ok = false;
    if (F) {
      try {
        // The formats are tried in turn and the first success ends the search.
        Ok = LoadImageFileFrame(Data, Size, ldBareDib, 0, BmpPresets[4], *F) ||
             LoadImageFileFrame(Data, Size, 0, 0, BmpPresets[4], *F) ||
             LoadFrameFromDIB(Data, Size, 0, 0, clNone, nullptr, *F, BmpPresets[4]) > 0;
        // A loader may succeed without having drawn the frame yet; PaintTo needs its colour DC, so
        // it is rendered now and a failure counts as a failed load.
        if (Ok && !F->Colour.DC) Ok = RenderFrameOnDemand(*F) && F->Colour.DC;
      } catch (const std::bad_alloc&) {
        Ok = false;
      }
      if (Ok && (F->Colour.Info.bmWidth <= 0 || F->Colour.Info.bmHeight <= 0)) Ok = false;
      if (Ok) {
        // The frame passes to FFrame only when it is usable; otherwise it is freed here.
        FFrame = F;
      } else {
        FreeBmpFrame(*F);
        delete F;
      }
    }
  }
  Invalidate();
  return FFrame != nullptr;
}

void TGrid_IconPreview::PaintTo(HDC DC, const RECT& R) {
  FillPlain(DC, R, static_cast<COLORREF>(ColorToRGB(Color())));
  if (!FFrame) {
    // The empty place of a picture: a grey square of the small size.
    const int32_t S = std::min<int32_t>(32, std::min(R.right - R.left, R.bottom - R.top) - 2);
    // S is at most 32 and at least 2 less than the cell's shorter side. A cell of 100 by 20 gets a
    // square of 18 at Y 1, one of 2 pixels or less gets none.
    if (S > 0) {
      const int32_t X = R.left + 1, Y = (R.top + R.bottom - S) / 2;
      FramePlain(DC, RECT{X, Y, X + S, Y + S}, 0xC0C0C0);
    }
    return;
  }
  const int32_t W = FFrame->Colour.Info.bmWidth, H = FFrame->Colour.Info.bmHeight;
  // Width alone decides: up to 32 pixels the picture is drawn in its own size at the top left, a
  // wider one is stretched over the cell without keeping its proportions.
  if (W <= 32) {
    const int32_t X = R.left + 1, Y = R.top + 1;
    RECT Clip = R;
    DrawFrameMaskedAt(*FFrame, DC, &Clip, X, Y);
    FramePlain(DC, RECT{X - 1, Y - 1, X + W + 1, Y + H + 1}, 0x808080);
  } else {
    StretchFrame(DC, RECT{R.left + 1, R.top + 1, R.right - 1, R.bottom - 1}, *FFrame);
    FramePlain(DC, R, 0x000080);
  }
}

void TGrid_IconPreview::Paint() {
  PaintTo(Canvas().Handle, ClientRect());
}

bool SetIconPreviewImage(TGrid_IconPreview* Cell, const void* Data, int32_t Size) {
  return Cell && Cell->SetImage(Data, Size);
}

// Answers the question that GetPageHelpHeader sends to the page's child windows. While the message
// number is 0 the test is skipped, as WM_NULL has that number too and would be answered by
// mistake.
void THlpHeader_Memo::WndProc(TMessage& Message) {
  // A page's help header tells it is one.
  if (FindHeaderHelpMessage && Message.Msg == FindHeaderHelpMessage) {
    Message.Result = 1;
    return;
  }
  THlpHeader_Panel::WndProc(Message);
}

// An index outside the pages gives null, so GetCurrentPageObject can pass on a notebook's page
// index even when no page is chosen.
TControl* GetNotebookPageObject(TNotebook* Notebook, int32_t Index) {
  if (!Notebook || Index < 0 || Index >= Notebook->PageCount()) return nullptr;
  return Notebook->Page(Index);
}

TControl* GetCurrentPageObject(TNotebook* Notebook) {
  return Notebook ? GetNotebookPageObject(Notebook, Notebook->PageIndex()) : nullptr;
}

// Finds the help memo of the current page in two passes. The first asks the page's child windows
// by message and checks the control behind one that answers; the second looks through the controls
// for a memo without a window, which no message could reach.
THlpHeader_Memo* GetPageHelpHeader(TNotebook* Notebook) {
  auto* Page = dynamic_cast<TWinControl*>(GetCurrentPageObject(Notebook));
  if (!Page || !FindHeaderHelpMessage) return nullptr;
  if (Page->HandleAllocated())
    for (HWND C = GetWindow(Page->Handle(), GW_CHILD); C; C = GetWindow(C, GW_HWNDNEXT))
      if (SendMessageA(C, FindHeaderHelpMessage, 0, 0))
        if (auto* M = dynamic_cast<THlpHeader_Memo*>(FindControl(C))) return M;
  // A header that has no window (hidden since the page's windows were
  // made, as in the floating help mode) is the page's header all the same.
  for (int32_t I = 0; I < Page->ControlCount(); ++I)
    if (auto* M = dynamic_cast<THlpHeader_Memo*>(Page->Controls(I)); M && !M->HandleAllocated())
      return M;
  return nullptr;
}

TControl* CreateHelpGridCell(TComponent* Owner) {
  auto* M = new THlpHeader_Memo(Owner);
  // The cell then reads the host's store at each load, so it follows a change of store without
  // being built again.
  M->FollowBuilderStore = true;
  M->SetHeight(THlpHeader_Memo::MinGripHeight);
  return M;
}

// Hands the grid engine a factory for each of the two cell kinds; the owner passed to it becomes
// the owner of the new control.
void RegisterHelpGridCells() {
  RegisterGridControlClass(TGridControlKind::THlpHeader_Memo, &CreateHelpGridCell);
  RegisterGridControlClass(TGridControlKind::TGrid_IconPreview, [](TComponent* Owner) -> TControl* {
    return new TGrid_IconPreview(Owner);
  });
}
