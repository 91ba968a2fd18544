/*
 * Paints one row of a navigation tree into a shared off-screen bitmap and copies the finished row
 * to the target in one step. DrawNavigationNode finds the node's table row through NodeRow, and
 * the row's type and mode bits choose its glyphs, texts and colours. A running cursor places these
 * from left to right, so the order of the steps decides the layout. Fonts, pen and bitmap are kept
 * in unguarded function statics, so drawing must stay on one thread.
 */
#include "ui/main/navigation/UZUD_181_NavDraw.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_fonts.h"
#include "sys/FilesUt.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"

TNavDrawServices NavDrawServices;

namespace {

// The tree font in its four looks, made once per font and kept.
HFONT TreeFontVariant(TTreeNT* Tree, bool Bold, bool Italic) {
  static LOGFONTA Base{};
  static HFONT Fonts[4] = {};
  const LOGFONTA& L = Tree->Font().LogFont();
  // The cache holds one base font for all trees, so trees with different fonts make it start
  // afresh each time drawing moves between them. The old fonts can be deleted here because the
  // painter deselects a font as soon as its text is drawn.
  if (std::memcmp(&L, &Base, sizeof L) != 0) {
    for (HFONT& F : Fonts)
      if (F) {
        DeleteObject(F);
        F = nullptr;
      }
    Base = L;
  }
  HFONT& F = Fonts[(Bold ? 1 : 0) | (Italic ? 2 : 0)];
  if (!F) {
    LOGFONTA V = Base;
    // Weight and slant come from the arguments alone: a tree font that is itself bold still gives
    // normal rows FW_NORMAL.
    V.lfWeight = Bold ? FW_BOLD : FW_NORMAL;
    V.lfItalic = Italic ? 1 : 0;
    F = CreateFontIndirectA(&V);
  }
  return F;
}

// Dotted lines of one pixel on, one off, continuous from row to row: the
// line starts on a pixel of even parity in the tree's coordinates.
HPEN DotPen() {
  static HPEN Pen = [] {
    LOGBRUSH B{BS_SOLID, NavTextGrey, 0};
    return ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &B, 0, nullptr);
  }();
  return Pen;
}

void DotLineV(HDC DC, int32_t X, int32_t Y0, int32_t Y1, int32_t Phase) {
  const int32_t Start = Y0 + ((Y0 + Phase) & 1);
  if (Start >= Y1) return;
  HGDIOBJ Old = SelectObject(DC, DotPen());
  MoveToEx(DC, X, Start, nullptr);
  LineTo(DC, X, Y1);
  SelectObject(DC, Old);
}

void DotLineH(HDC DC, int32_t X0, int32_t X1, int32_t Y) {
  const int32_t Start = X0 + (X0 & 1);
  if (Start >= X1) return;
  HGDIOBJ Old = SelectObject(DC, DotPen());
  MoveToEx(DC, Start, Y, nullptr);
  LineTo(DC, X1, Y);
  SelectObject(DC, Old);
}

// One off-screen bitmap for every row, of the screen's format, grown when
// a row is larger.
HDC RowBitmap(int32_t W, int32_t H) {
  static HDC DC = nullptr;
  static HBITMAP Bmp = nullptr;
  static int32_t BW = 0, BH = 0;
  // A reused bitmap still holds the previous row, so the caller must fill its whole area first.
  // Width and height grow separately: 300 x 16 followed by 200 x 20 gives 300 x 20.
  if (DC && W <= BW && H <= BH) return DC;
  HDC Screen = GetDC(nullptr);
  if (!DC) DC = CreateCompatibleDC(Screen);
  BW = std::max(W, BW);
  BH = std::max(H, BH);
  HBITMAP New = CreateCompatibleBitmap(Screen, BW, BH);
  ReleaseDC(nullptr, Screen);
  // The new bitmap is selected before the old one is deleted, since GDI does not delete a bitmap
  // that is still selected into a DC.
  SelectObject(DC, New);
  if (Bmp) DeleteObject(Bmp);
  Bmp = New;
  return DC;
}

void FillColour(HDC DC, const RECT& R, COLORREF C) {
  HBRUSH B = CreateSolidBrush(C);
  FillRect(DC, &R, B);
  DeleteObject(B);
}

// LineTo leaves out the end point, so callers pass one pixel beyond the last one they want
// painted.
void DrawLine(HDC DC, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, COLORREF C) {
  HPEN P = CreatePen(PS_SOLID, 1, C);
  HGDIOBJ Old = SelectObject(DC, P);
  MoveToEx(DC, X0, Y0, nullptr);
  LineTo(DC, X1, Y1);
  SelectObject(DC, Old);
  DeleteObject(P);
}

// The check glyph: a 11 x 11 box, ticked or empty. A normal check node has
// a white box, a fixed one a light grey box, a follower a grey frame.
void DrawCheck(HDC DC, int32_t X, int32_t Mid, int32_t Mode, bool Ticked) {
  const RECT Box{X + 1, Mid - 5, X + 12, Mid + 6};
  const bool Fixed = (Mode & nmFixedCheck) != 0;
  const bool Follower = !Fixed && (Mode & nmFollower) != 0;
  FillColour(DC, Box, Fixed ? RGB(0xE0, 0xE0, 0xE0) : RGB(0xFF, 0xFF, 0xFF));
  HBRUSH Frame = CreateSolidBrush(Follower ? NavTextGrey : RGB(0x40, 0x40, 0x40));
  FrameRect(DC, &Box, Frame);
  DeleteObject(Frame);
  if (!Ticked) return;
  const COLORREF Tick = Follower ? NavTextGrey : (Fixed ? RGB(0x60, 0x60, 0x60) : NavTextBlack);
  // The second pass repeats both strokes one pixel lower, which makes the tick two pixels thick.
  for (int32_t D = 0; D < 2; ++D) {
    DrawLine(DC, X + 3, Mid - 1 + D, X + 5, Mid + 1 + D, Tick);
    DrawLine(DC, X + 5, Mid + 1 + D, X + 10, Mid - 4 + D, Tick);
  }
}

void DrawExpandGlyph(HDC DC, int32_t X, int32_t Mid, bool Expanded) {
  const RECT B{X - 4, Mid - 4, X + 5, Mid + 5};
  FillColour(DC, B, RGB(0xFF, 0xFF, 0xFF));
  HBRUSH Frame = CreateSolidBrush(NavTextGrey);
  FrameRect(DC, &B, Frame);
  DeleteObject(Frame);
  DrawLine(DC, X - 2, Mid, X + 3, Mid, NavTextBlack);
  if (!Expanded) DrawLine(DC, X, Mid - 2, X, Mid + 3, NavTextBlack);
}

// Item counter of a node: its row's, plus its descendants' while it is
// collapsed (their items are not shown under it).
int32_t NodeCounter(const TTreeNTNode* Node, const TNodeRow& NR) {
  // Needs a node that has a table row. With 2 items of its own and children holding 3 and 1, a
  // collapsed node gives 6 and an expanded one 2. The whole subtree is walked on each paint of a
  // collapsed node, whether or not its inner nodes are expanded.
  int32_t Sum = NR.Table->GetInteger(tcCounter, NR.Row);
  if (Node->Expanded()) return Sum;
  std::vector<const TTreeNTNode*> Stack;
  for (const TTreeNTNode* C = Node->GetFirstChild(); C; C = C->GetNextSibling()) Stack.push_back(C);
  while (!Stack.empty()) {
    const TTreeNTNode* N = Stack.back();
    Stack.pop_back();
    const TNodeRow R = NodeRow(N);
    if (R.Row >= 0) Sum += R.Table->GetInteger(tcCounter, R.Row);
    for (const TTreeNTNode* C = N->GetFirstChild(); C; C = C->GetNextSibling()) Stack.push_back(C);
  }
  return Sum;
}

TImageList* ImageListById(int32_t Id) {
  if (Id <= 0) return nullptr;
  return dynamic_cast<TImageList*>(FindComponentById(static_cast<uint32_t>(Id)));
}

} // namespace

// Rect is in target coordinates while drawing uses row coordinates, hence the subtractions of
// Rect.left and Rect.top. Log is appended to and never cleared here, so pass a fresh one for each
// row.
void DrawNavigationNode(TTreeNT* Tree, TTreeNTNode* Node, HDC TargetDC, bool& Handled,
                        uint32_t State, const RECT& Rect, TNavDrawLog* Log) {
  // Set before the early returns, so it is true even when nothing is drawn.
  Handled = true;
  if (!Tree || !Node || !TargetDC) return;
  const int32_t W = Rect.right - Rect.left, H = Rect.bottom - Rect.top;
  if (W <= 0 || H <= 0) return;
  HDC DC = RowBitmap(W, H);
  FillColour(DC, RECT{0, 0, W, H}, ColorToRGB(Tree->Color()));

  const TTreeOptions Opt = Tree->Options();
  const int32_t Root = (Opt & toShowRoot) ? 1 : 0;
  const int32_t Indent = Tree->Indent();
  const int32_t Level = Node->Level();
  const int32_t Mid = H / 2;
  // Middle of a level's indent column. With Indent 18, a shown root and Rect.left 0, level 0 gives
  // 9 and level 2 gives 45. Without a shown root, level 0 would fall at -9, which is why lines and
  // glyphs test Level > 0 or Root.
  auto CenterX = [&](int32_t L) { return (L + Root) * Indent - Indent / 2 - Rect.left; };
  auto Logged = [&](RECT R) {
    OffsetRect(&R, Rect.left, Rect.top);
    return R;
  };

  // 1. Connector lines.
  if (Opt & toShowLines) {
    int32_t L = Level - 1;
    // An ancestor's line passes through this row only if that ancestor has a later sibling further
    // down to connect to.
    for (const TTreeNTNode* A = Node->Parent(); A; A = A->Parent(), --L)
      if (A->GetNextSibling() && (L > 0 || Root)) DotLineV(DC, CenterX(L), 0, H, Rect.top);
    if (Level > 0 || Root) {
      const int32_t X = CenterX(Level);
      const bool First = !Node->Parent() && Node->Index() == 0;
      // The first top-level node has nothing above it, so its line starts at the middle; a last
      // sibling's line ends there and forms the corner.
      DotLineV(DC, X, First ? Mid : 0, Node->GetNextSibling() ? H : Mid + 1, Rect.top);
      DotLineH(DC, X, X + Indent / 2 + 1, Mid);
    }
  }
  // 2. The expand glyph.
  if ((Opt & toShowButtons) && Node->HasChildren() && (Level > 0 || Root)) {
    // Drawn after the lines so that the glyph's white box covers their crossing.
    const int32_t X = CenterX(Level);
    DrawExpandGlyph(DC, X, Mid, Node->Expanded());
    if (Log)
      Log->Glyphs.push_back(
          {Node->Expanded() ? '-' : '+', Logged({X - 4, Mid - 4, X + 5, Mid + 5})});
  }

  // 3. What the row says.
  int32_t Cursor = Tree->TextLeft(Node) - Rect.left;
  Str Main, Second, Third;
  bool Bold = false, Italic = false, SecondLit = false;
  COLORREF MainColour = NavTextBlack, SecondColour = NavTextBlack;
  int32_t Counter = 0, Type = 0;
  const TNodeRow NR = NodeRow(Node);
  auto Icon = [&](TImageList* List, int32_t Index, int32_t Width, char Kind) {
    // Without a usable picture the place is still logged and the cursor still moves, so the texts
    // keep their position.
    if (List && Index >= 0 && Index < List->Count())
      List->Draw(DC, Cursor + 1, Mid - List->Height() / 2, Index);
    if (Log) Log->Glyphs.push_back({Kind, Logged({Cursor, 0, Cursor + Width, H})});
    Cursor += Width;
  };
  if (NR.Row < 0) {
    Main = Node->Text();
  } else {
    const TMFldStream& T = *NR.Table;
    const int32_t R = NR.Row;
    Type = T.GetInteger(tcType, R);
    const int32_t Mode = T.GetInteger(tcNodeMode, R);
    auto AltOrCaption = [&] {
      const Str A = T.GetString(tcTreeSAlt, R);
      return A.Empty() ? T.GetString(tcTreeS, R) : A;
    };
    // Rows with 0x60 show a caption only; those with just 0x1, 0x2 or 0x4 show an icon and up to
    // three texts. Only 0x61 rows count items. A plain 0x4 row gets two icons, 18 + 9 = 27 pixels,
    // before its first text.
    if (Type & 0x67) {
      if (Type & 0x61) Counter = NodeCounter(Node, NR);
      if (Type & 0x60) {
        Main = AltOrCaption();
      } else {
        Icon(ImageListById(T.GetInteger(tcBGR, R)), T.GetInteger(tcBGL, R), 18, 'i');
        CopyDecodedName(T.GetString(tcTitle, R), Main);
        Second = T.GetString(tcTitleL, R);
        Third = T.GetString(tcTitleR, R);
        if (Type & 0x4) {
          const int32_t G = T.GetInteger(tcFGL, R);
          const bool On =
              G >= 0 && NavDrawServices.GroupModeOn && NavDrawServices.GroupModeOn(G & 0xFFFF);
          Icon(ImageListById(T.GetInteger(tcBGR, R)), On ? 13 : 12, 9, 'g');
        }
      }
      if (Counter > 0) Bold = true;
    } else {
      if (Mode & (nmCheck | nmFollower | nmFixedCheck)) {
        const bool Ticked = !(Mode & nmUnchecked);
        DrawCheck(DC, Cursor, Mid, Mode, Ticked);
        if (Log) Log->Glyphs.push_back({'c', Logged({Cursor, 0, Cursor + 14, H}), Ticked});
        Cursor += 14;
      }
      if (Type & 0x100)
        Icon(NavDrawServices.BuildIcons ? NavDrawServices.BuildIcons() : nullptr,
             static_cast<int32_t>(static_cast<uint32_t>(Type) >> 16), 18, 'i');
      // A follower looks at the table row directly above it, not at its parent node; row 0 has
      // none above.
      const bool AboveUnchecked = R > 0 && (T.GetInteger(tcNodeMode, R - 1) & nmUnchecked) != 0;
      if (Mode & nmFixedCheck)
        MainColour = NavTextMaroon;
      else if ((Mode & nmUnchecked) || ((Mode & nmFollower) && AboveUnchecked))
        MainColour = NavTextGrey;
      Main = AltOrCaption();
    }
    if ((Type & 0x10) && Node->HasChildren()) {
      if (Node->Expanded()) {
        Bold = true;
      } else {
        Italic = true;
        MainColour = NavTextMaroon;
        // The mark becomes part of Main, so the step below clears or moves it together with the
        // text.
        Main = Main + " [...]";
      }
    }
    if ((Type & 0x1) && (Type & 0x60000)) {
      Str Plain;
      StripVariableDelimiters(Main, Plain);
      Main = Plain;
      // Clearing must come before the swap. With both bits set, texts A and B in Main and Third
      // end as B and empty; the other order would lose B.
      if (Type & 0x40000) Main = Str();
      if (Type & 0x20000) std::swap(Main, Third);
    }
    // In a 0x100 row these high bits belong to the icon index. That does no harm, because Second
    // is drawn only for Type & 0x7, which the icon branch excludes.
    if ((Type & 0x10000) && !(Type & 0x20000)) SecondColour = NavTextMaroon;
    // This bit can leave Main empty, and an empty text draws no highlight, so Second carries it.
    SecondLit = (Type & 0x40000) != 0;
  }

  // 4. The texts, each 3 pixels after what came before.
  const COLORREF Lit = (State & tdsDropTarget)                       ? NavHighlightDrop
                       : ((State & tdsSelected) || Node->Selected()) ? NavHighlightSelected
                                                                     : CLR_INVALID;
  SetBkMode(DC, TRANSPARENT);
  RECT Drawn{0, 0, 0, 0};
  auto Text = [&](const Str& S, COLORREF Colour, COLORREF Back, bool B, bool I) {
    if (S.Empty()) return;
    HGDIOBJ OldFont = SelectObject(DC, TreeFontVariant(Tree, B, I));
    SIZE Ext{0, 0};
    GetTextExtentPoint32A(DC, S.c_str(), S.Length(), &Ext);
    // The box has one pixel of margin on each side of the text. From cursor 40, a text 50 wide
    // fills 43 to 95, and the next box starts at 99.
    RECT R{Cursor + 3, 1, Cursor + 3 + Ext.cx + 2, H - 1};
    if (Back != CLR_INVALID) FillColour(DC, R, Back);
    SetTextColor(DC, Colour);
    RECT TR = R;
    TR.left += 1;
    DrawTextA(DC, S.c_str(), S.Length(), &TR, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(DC, OldFont);
    if (Drawn.right == 0) Drawn = R;
    Drawn.right = R.right;
    Cursor = R.right + 1;
    if (Log) Log->Texts.push_back({S, Logged(R), Colour, Back, B, I});
  };
  Text(Main, MainColour, Lit, Bold, Italic);
  if (Type & 0x7) {
    Text(Second, SecondColour, SecondLit ? Lit : CLR_INVALID, false, false);
    Text(Third, NavTextGrey, CLR_INVALID, false, false);
  }
  // Comes before the counter is drawn, so the focus frame encloses the texts but not the number.
  if ((State & tdsFocused) && Drawn.right > Drawn.left) DrawFocusRect(DC, &Drawn);
  if (Counter > 0) {
    char Buf[24];
    wsprintfA(Buf, "(%d)", Counter);
    Text(Str(Buf), NavTextGrey, CLR_INVALID, false, false);
  }
  if (Log) Log->Counter = Counter;

  BitBlt(TargetDC, Rect.left, Rect.top, W, H, DC, 0, 0, SRCCOPY);
}

// The cached font looks need no reset here: the next paint compares the tree's font with the
// cached base and remakes them if it differs. An empty name keeps the present typeface.
void ApplyTreeFontCharset(TTreeNT* Tree, const TFontNameCharsetInfo& Info) {
  if (!Tree) return;
  Tree->Font().SetCharset(static_cast<uint8_t>(Info.Charset & 0xFF));
  if (!Info.Name.Empty()) Tree->Font().SetName(Info.Name);
  Tree->Invalidate();
}
