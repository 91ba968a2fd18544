#include "ui/controls/UZUD_181_Utils_grid.h"

#include <algorithm>
#include <chrono>
#include <commctrl.h>

#include "fonts/DCTxtOut.h"
#include "gfx/DcBmpUt_bitmap.h"
#include "project/items/UZUD_181_GridFields_impl.h"
#include "sys/FilesUt.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Utils_lists.h"

// ---- Fonts ----

namespace {

std::unique_ptr<TTxt_Font> FontHeader, FontHeaderVertical, FontSmallVertical, FontText, FontItalic;

std::unique_ptr<TTxt_Font> NewGridFont(int32_t Points, uint32_t Direction, uint32_t Style) {
  auto F = TTxt_Font::CreateDefault();
  F->SetName(Str("Tahoma"));
  F->SetSize(Points);
  if (Direction) F->SetTextDirection(Direction);
  if (Style) F->SetStyle(Style);
  return F;
}

} // namespace

TTxt_Font* GridFontHeader = nullptr;
TTxt_Font* GridFontHeaderVertical = nullptr;
TTxt_Font* GridFontSmallVertical = nullptr;
TTxt_Font* GridFontText = nullptr;
TTxt_Font* GridFontItalic = nullptr;

void InitGridFonts() {
  if (GridFontHeader) return;
  FontHeader = NewGridFont(8, 0, 0);
  FontHeaderVertical = NewGridFont(8, 2, 0);
  FontSmallVertical = NewGridFont(7, 2, 0);
  FontText = NewGridFont(8, 0, 0);
  FontItalic = NewGridFont(8, 0, 2);
  GridFontHeader = FontHeader.get();
  GridFontHeaderVertical = FontHeaderVertical.get();
  GridFontSmallVertical = FontSmallVertical.get();
  GridFontText = FontText.get();
  GridFontItalic = FontItalic.get();
}

void DoneGridFonts() {
  GridFontHeader = GridFontHeaderVertical = GridFontSmallVertical = GridFontText = GridFontItalic =
      nullptr;
  FontHeader.reset();
  FontHeaderVertical.reset();
  FontSmallVertical.reset();
  FontText.reset();
  FontItalic.reset();
}

// ---- Frames ----

namespace {
constexpr TFrame3DLayer kFixed[] = {{1, 0x000000, 0x000000, 0x4B00}};
constexpr TFrame3DLayer kFixedLast[] = {{1, 0x000000, 0x000000, 0x4300}};
constexpr TFrame3DLayer kHeaderA[] = {{1, 0x808080, 0x808080, 0x4B00},
                                      {1, 0x000000, 0x000000, 0x4700}};
constexpr TFrame3DLayer kHeaderB[] = {{1, 0x808080, 0x808080, 0x4F00},
                                      {1, 0x000000, 0x000000, 0x4700}};
constexpr TFrame3DLayer kHeaderC[] = {{1, 0x000000, 0x000000, 0x4300},
                                      {1, 0xFFFFFF, 0x808080, 0x4400}};
constexpr TFrame3DLayer kPressed[] = {{1, 0x808080, 0x000000, 0x4000},
                                      {1, 0xC0C0C0, 0x000000, 0x4C00}};
} // namespace

const TFrame3DLayers GridFrameFixed{1, kFixed};
const TFrame3DLayers GridFrameFixedLastRow{1, kFixedLast};
const TFrame3DLayers GridFrameHeaderA[2] = {{2, kHeaderA}, {2, kPressed}};
const TFrame3DLayers GridFrameHeaderB[2] = {{2, kHeaderB}, {2, kPressed}};
const TFrame3DLayers GridFrameHeaderC[2] = {{2, kHeaderC}, {2, kPressed}};

const TFrame3DLayers* HeaderFrameOf(uint32_t Flags) {
  const bool B26 = Flags & (1u << 26), B27 = Flags & (1u << 27), B23 = Flags & (1u << 23);
  if ((B26 && B23) || (B27 && !B26)) return GridFrameHeaderA;
  if (B26) return GridFrameHeaderB;
  return GridFrameHeaderC;
}

// ---- Binding ----

namespace {

// The drag that runs (one mouse, one drag): what the dragged row showed
// when it started, so that a table changed meanwhile moves nothing.
struct TDragCheck {
  const TMainStream_Info* Table = nullptr;
  int32_t Record = -1;
  int32_t Rows = -1;
} DragCheck;

int32_t ClampedTo(int32_t To, int32_t RowCount) {
  return To < 0 || To >= RowCount ? RowCount - 1 : To;
}

void InvalidateRect(TDrawGrid* Grid, const RECT& R) {
  if (Grid->WindowHandle() && R.right > R.left && R.bottom > R.top)
    ::InvalidateRect(Grid->WindowHandle(), &R, FALSE);
}

} // namespace

TMainStream_Info* GetDrawGridTable(TDrawGrid* Grid) {
  if (!Grid || !Grid->Tag) return nullptr;
  auto* T = reinterpret_cast<TMainStream_Info*>(Grid->Tag);
  // A Tag that names no live item table is no table (never dereferenced).
  for (TMainStream_Info* Known : CreatedItemTables())
    if (Known == T) return T->Stream ? T : nullptr;
  return nullptr;
}

TItemGrid::TItemGrid(TComponent* AOwner) : TDrawGrid(AOwner) {
  // The cells' frames are the lines.
  Options &= ~(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine);
  OnDrawCell = [this](TObject*, int32_t C, int32_t R, const RECT& Rect, TGridDrawState S) {
    DrawTableCell(this, C, R, Rect, S);
  };
  OnMouseDown = [this](TObject*, TMouseButton B, TShiftState S, int32_t X, int32_t Y) {
    TableGridMouseDown(this, B, S, X, Y);
  };
  OnMouseMove = [this](TObject*, TShiftState S, int32_t X, int32_t Y) {
    TableGridMouseMove(this, S, X, Y);
  };
  OnMouseUp = [this](TObject*, TMouseButton B, TShiftState S, int32_t X, int32_t Y) {
    TableGridMouseUp(this, B, S, X, Y);
  };
}

TItemGrid::~TItemGrid() {
  BindTable(nullptr);
}

void TItemGrid::BindTable(TMainStream_Info* ATable) {
  TGridPort* Port = this;
  if (TMainStream_Info* Old = Table) {
    if (Old->Dragging) CancelTableGridDrag(this);
    if (Old->Grid == Port) Old->Grid = nullptr;
    if (Old->Stream && Old->Stream->BoundGrid == Port) Old->Stream->BoundGrid = nullptr;
  }
  Table = ATable;
  Tag = reinterpret_cast<intptr_t>(ATable);
  if (!ATable) return;
  ATable->Grid = Port;
  if (ATable->Stream) ATable->Stream->BoundGrid = Port;
}

void TItemGrid::InvalidateCol(int32_t ACol) {
  HWND H = WindowHandle();
  if (!H || ACol < 0 || ACol >= ColCount()) return;
  RECT R = CellRect(ACol, 0);
  if (R.right <= R.left) R = CellRect(ACol, TopRow());
  if (R.right <= R.left) return;
  const RECT C = ClientRect();
  RECT Col{R.left, 0, R.right + GridLineWidth(), C.bottom};
  ::InvalidateRect(H, &Col, FALSE);
}

void TItemGrid::InvalidateRows(int32_t From, int32_t To) {
  if (!WindowHandle() || RowCount() == 0) return;
  To = ClampedTo(To, RowCount());
  From = std::max(From, 0);
  // Only the rows in view: the cost stays that of a page.
  for (int32_t R = From; R <= To && R < FixedRows(); ++R) InvalidateRow(R);
  const int32_t Last = std::min(To, TopRow() + VisibleRowCount() + 1);
  for (int32_t R = std::max(From, TopRow()); R <= Last; ++R) InvalidateRow(R);
}

void TItemGrid::WndProc(TMessage& M) {
  TMainStream_Info* T = GetDrawGridTable(this);
  const bool Drag = T && T->Dragging;
  switch (M.Msg) {
  case WM_GETDLGCODE:
    // While a row is dragged, Esc is the grid's: it ends the drag.
    if (Drag) {
      M.Result = DLGC_WANTALLKEYS | DLGC_WANTARROWS;
      return;
    }
    break;
  case CM_WANTSPECIALKEY:
    if (Drag && M.WParam == VK_ESCAPE) {
      M.Result = 1;
      return;
    }
    break;
  case WM_KEYDOWN:
    if (Drag && M.WParam == VK_ESCAPE) {
      CancelTableGridDrag(this);
      M.Result = 0;
      return;
    }
    break;
  case WM_CANCELMODE:
    if (Drag) CancelTableGridDrag(this);
    break;
  case WM_CAPTURECHANGED:
    // The release of the button hands the capture back on its own way to
    // the drop; any other loss ends the drag.
    if (Drag && !FEndingPress && reinterpret_cast<HWND>(M.LParam) != WindowHandle())
      CancelTableGridDrag(this);
    break;
  case WM_LBUTTONUP: {
    FEndingPress = true;
    TWeak<TItemGrid> Self(this);
    TDrawGrid::WndProc(M);
    if (Self) FEndingPress = false;
    return;
  }
  default: break;
  }
  TDrawGrid::WndProc(M);
}

void TItemGrid::DrawCell(HDC DC, int32_t ACol, int32_t ARow, const RECT& Rect,
                         TGridDrawState State) {
  // The grid clipped the cell to its rectangle; the frame goes one pixel
  // further, onto the line.
  SelectClipRgn(DC, nullptr);
  IntersectClipRect(DC, Rect.left, Rect.top, Rect.right + GridLineWidth(),
                    Rect.bottom + GridLineWidth());
  TDrawGrid::DrawCell(DC, ACol, ARow, Rect, State);
}

void TItemGrid::Paint() {
  TDrawGrid::Paint();
  PaintDropLine(this, Canvas().Handle);
}

// ---- Tags and small helpers ----

intptr_t GetControlTag(const TComponent* Component) {
  return Component ? Component->Tag : 0;
}

void SetControlTag(TComponent* Component, intptr_t Value) {
  if (Component) Component->Tag = Value;
}

void StoreInt(intptr_t* Target, intptr_t Value) {
  if (Target) *Target = Value;
}

#if INTPTR_MAX != INT32_MAX
void StoreInt(int32_t* Target, int32_t Value) {
  if (Target) *Target = Value;
}
#endif

bool IsMouseOnDataCell(TDrawGrid* Grid) {
  if (!Grid || !Grid->WindowHandle()) return false;
  POINT P;
  if (!GetCursorPos(&P)) return false;
  P = Grid->ScreenToClient(P);
  int32_t C, R;
  Grid->MouseToCell(P.x, P.y, C, R);
  return C >= Grid->FixedCols() && R >= Grid->FixedRows();
}

void SetGridRowOptions(TDrawGrid* Grid) {
  if (Grid) Grid->Options |= goMultiRowSelect | goExtendedRowSelect;
}

void SetGridOwnerHandler(TDrawGrid* Grid) {
  if (!Grid) return;
  if (ControlServices.InstallGridOwnerHandler) ControlServices.InstallGridOwnerHandler(Grid);
  SetGridRowOptions(Grid);
}

// ---- Cell painting ----

namespace {

// The cell's column: its field, name and attributes (the defaults for a
// fixed column or a column without field).
struct TCellColumn {
  Str Name;
  int32_t Field = -1;
  ColumnAttributes A = ColumnAttributesDefault;
};

void ColumnOfCell(const TMainStream_Info& T, int32_t C, TCellColumn& Out) {
  Out = TCellColumn();
  if (C < 0 || !T.ColumnOrder || !T.ColumnOrder->IsValidRow(C)) return;
  T.ColumnOrder->GetLine(C, Out.Name);
  Out.Field = gridfields::FieldIndex(T, Out.Name);
  Out.A = FieldAttributes(T, Out.Field);
}

// One off-screen bitmap for every cell, grown to the largest cell seen.
TMemBitmap Offscreen{};
int32_t OffW = 0, OffH = 0;

HDC OffscreenDC(int32_t W, int32_t H) {
  if (!Offscreen.DC || W > OffW || H > OffH) {
    FreeMemBitmap(Offscreen);
    OffW = std::max(W, OffW);
    OffH = std::max(H, OffH);
    CreateScreenBitmap(OffW, OffH, Offscreen);
  }
  return Offscreen.DC;
}

uint32_t Rgb(TColor C) {
  return ColorToRGB(C);
}

Str CellText(const TMFldStream& S, int32_t F, int32_t Row, uint32_t Flags) {
  if (F < 0 || !S.IsValidRow(Row)) return Str();
  Str Text;
  switch (S.FieldType(F)) {
  case ftString: Text = S.GetString(F, Row); break;
  case ftBuffer:
    if (Flags & cafBufferText) {
      if (const TMemBufInfo* B = S.BufferCell(F, Row); B && B->Data && B->Size > 0) {
        const char* P = reinterpret_cast<const char*>(B->Data);
        Text = Str(P, static_cast<int32_t>(std::find(P, P + B->Size, '\0') - P));
      }
    }
    break;
  default: break;
  }
  if ((Flags & cafDecodeNames) && !Text.Empty()) {
    Str Decoded;
    CopyDecodedName(Text, Decoded);
    Text = Decoded;
  }
  return Text;
}

bool InHighlightList(const Str& List, const Str& Text) {
  std::string_view V = List.View();
  while (true) {
    const size_t P = V.find(';');
    if (gridfields::SameName(Str(V.substr(0, P)), Text)) return true;
    if (P == std::string_view::npos) return false;
    V.remove_prefix(P + 1);
  }
}

// A data row after the first row of its duplicate block (slot 0).
bool LaterRowOfBlock(const TMainStream_Info& T, int32_t D) {
  if (D <= 0) return false;
  const int32_t Id = GetRowId(T, 0, D);
  return Id != 0 && GetRowId(T, 0, D - 1) == Id;
}

} // namespace

void DrawTableCell(TDrawGrid* Grid, int32_t Col, int32_t Row, const RECT& Rect,
                   TGridDrawState State) {
  if (Grid) DrawTableCellTo(Grid->Canvas().Handle, Grid, Col, Row, Rect, State);
}

void DrawTableCellTo(HDC DC, TDrawGrid* Grid, int32_t Col, int32_t Row, const RECT& Rect,
                     TGridDrawState State) {
  TMainStream_Info* T = GetDrawGridTable(Grid);
  if (!T || !DC) return;
  const TMFldStream& S = *T->Stream;
  const int32_t C = Col - T->FirstDataCol;
  const int32_t R = Row - T->HeaderRows;
  const bool Header = R < 0;
  int32_t D = R;
  if (!Header) {
    if (TableHasRows(*T)) {
      D = ViewRowToDataRow(*T, 0, R);
      if (D < 0 || !S.IsValidRow(D)) D = -2; // beyond the view: an empty row
    } else {
      D = -2;
    }
    if (D < 0) State &= ~gdSelected;
  }
  TCellColumn Column;
  ColumnOfCell(*T, C, Column);
  const ColumnAttributes& A = Column.A;
  if (A.ColumnFlags & cafHidden) return;
  const bool FixedCol = C < 0 || Col < Grid->FixedCols();
  const bool Fixed = FixedCol || Header;

  uint32_t Background, TextFlags;
  if (C < 0) {
    Background = T->FixedColColour ? T->FixedColColour : 0xC0C0C0;
    TextFlags = A.HeaderTextFlags;
  } else if (Header) {
    Background = A.HeaderColour;
    TextFlags = A.HeaderTextFlags;
  } else {
    Background = A.DataColour;
    TextFlags = A.DataTextFlags;
  }
  uint32_t TextColour = 0;
  if (T->OnColour)
    T->OnColour(T, A, Column.Name, TextColour, Background, D, Column.Field, Row, Col);
  const bool ListHighlight = Background & 0x10000000;
  Background &= ~0x10000000u;

  if (!GridFontHeader) InitGridFonts();
  TTxt_Font* Font = !Fixed                      ? GridFontText
                    : (TextFlags & 0x80000000u) ? GridFontHeaderVertical
                                                : GridFontHeader;

  const int32_t W = Rect.right - Rect.left, H = Rect.bottom - Rect.top;
  if (W <= 0 || H <= 0) return;
  HDC M = OffscreenDC(W + 2, H + 2);
  if (!M) return;
  const int Saved = SaveDC(M);
  // The bitmap stands one pixel up and left of the cell; drawing goes in
  // the grid's coordinates.
  SetWindowOrgEx(M, Rect.left - 1, Rect.top - 1, nullptr);
  RECT Box{Rect.left, Rect.top, Rect.right + 1, Rect.bottom + 1};
  const bool LastRow = Grid->RowCount() == Row + 1;
  if (FixedCol) {
    Frame3DLayers(M, Box, LastRow ? GridFrameFixedLastRow : GridFrameFixed);
  } else if (Header) {
    const TFrame3DLayers* L = HeaderFrameOf(A.ColumnFlags);
    Frame3DLayers(M, Box, L[T->PressedHeaderCol == C && C >= 0 ? 1 : 0]);
  } else {
    bool LastCol = true;
    for (int32_t K = Col + 1; K < Grid->ColCount() && LastCol; ++K)
      LastCol = Grid->ColWidths(K) <= 1;
    const bool Right = (T->CellFrameEdges & 1) || LastCol;
    const bool Bottom = (T->CellFrameEdges & 2) || LastRow;
    const TFrame3DLayer Layer{1, 0xC0C0C0, 0xC0C0C0,
                              0x4000u | 0x100 | 0x200 | (Right ? 0 : 0x400) | (Bottom ? 0 : 0x800)};
    Frame3DLayers(M, Box, TFrame3DLayers{1, &Layer});
  }
  const bool Selected = (State & gdSelected) && !Fixed;
  FillRectColor(M, Box, Selected ? Rgb(ControlServices.GridSelectionColor) : Background);

  uint32_t PaintResult = 0;
  if (T->OnPaint) PaintResult = T->OnPaint(T, A, Column.Name, M, D, Column.Field, Row, Col);

  RECT TextBox = Box;
  if (T->OnIcon && D >= 0) {
    void* List = nullptr;
    int32_t Index = -1;
    if (T->OnIcon(T, D, Column.Field, List, Index) && List && List != reinterpret_cast<void*>(-1)) {
      auto* IL = static_cast<HIMAGELIST>(List);
      int IW = 0, IH = 0;
      ImageList_GetIconSize(IL, &IW, &IH);
      ImageList_Draw(IL, Index, M, Box.left + 1, Box.top + (Box.bottom - Box.top - IH) / 2,
                     ILD_TRANSPARENT);
      TextBox.left += IW + 2;
    }
  }

  if (TextFlags & 0x40000000u) {
    if (D >= 0 && Column.Field >= 0 && !(PaintResult & 2)) {
      const TBmpFrame& G = CheckGlyphs().Check;
      const int32_t X =
          (TextColour == 0x808080 ? 0x60 : 0x18) + (S.GetBoolean(Column.Field, D) ? 12 : 0);
      // Through the glyphs' mask: the cell's background shows around the box.
      if (G.Colour.DC)
        BlitMemBitmap(M, G, X, 0, Box.left + (Box.right - Box.left - 12) / 2,
                      Box.top + (Box.bottom - Box.top - 12) / 2, 12, 12);
    }
  } else if (!(PaintResult & 2) && Column.Field >= 0) {
    Str Text;
    int32_t VInset, HInset;
    if (Header) {
      if (T->Captions && T->Captions->IsValidRow(Column.Field))
        T->Captions->GetLine(Column.Field, Text);
      VInset = A.HeaderVInset;
      HInset = A.HeaderHInset;
    } else {
      if (D >= 0) {
        Text = CellText(S, Column.Field, D, A.ColumnFlags);
        if ((A.ColumnFlags & cafDuplicates) && LaterRowOfBlock(*T, D)) TextColour = 128;
      }
      VInset = A.DataVInset;
      HInset = A.DataHInset;
    }
    if (Selected) TextColour = Rgb(ControlServices.GridSelectionTextColor);
    if (const auto* HL = static_cast<const TGridHighlight*>(T->Highlight);
        HL && ListHighlight && HL->On)
      TextColour = InHighlightList(HL->List, Text) ? 128 : 0xA4A0A0;
    if (!Text.Empty()) {
      RECT TR{TextBox.left + HInset, TextBox.top + VInset, TextBox.right - HInset,
              TextBox.bottom - VInset};
      if (TR.right > TR.left && TR.bottom > TR.top) {
        HGDIOBJ OldFont = SelectObject(M, Font->Handle);
        SetBkMode(M, TRANSPARENT);
        SetTextColor(M, TextColour);
        DrawTextInRect(M, (TextFlags & 0x3FFFFFFF & ~dtPrefix) | 0x1000 | 0x1C, nullptr, TR, 0, 0,
                       Text);
        SelectObject(M, OldFont);
      }
    }
  }
  RestoreDC(M, Saved);
  BitBlt(DC, Rect.left, Rect.top, W + 1, H + 1, M, 1, 1, SRCCOPY);
}

// ---- Mouse ----

namespace {

int32_t DataRowOf(const TMainStream_Info& T, int32_t GridRow) {
  const int32_t R = GridRow - T.HeaderRows;
  if (R < 0) return -1;
  const int32_t D = ViewRowToDataRow(T, 0, R);
  return T.Stream->IsValidRow(D) ? D : -1;
}

void InvalidateDropLine(TDrawGrid* Grid) {
  RECT R = DropLineRect(Grid);
  InflateRect(&R, 0, 1);
  InvalidateRect(Grid, R);
}

void EndDrag(TMainStream_Info& T, TDrawGrid* Grid) {
  InvalidateDropLine(Grid);
  T.Dragging = false;
  DragCheck = TDragCheck();
}

// Sorts the record table (and its partner) by the sort key of a field.
void SortByField(TMainStream_Info& T, int32_t Field) {
  Str Key;
  if (T.SortKeys && T.SortKeys->IsValidRow(Field)) T.SortKeys->GetLine(Field, Key);
  if (Key.Empty()) Key = T.Stream->FieldName(Field);
  const auto Start = std::chrono::steady_clock::now();
  if (TMFldStream* P = T.PartnerStream) {
    const int32_t PF = P->FieldIndexByName(Key);
    if (PF >= 0) {
      P->SetSortField(PF);
      P->Sort();
    }
  }
  const int32_t SF = T.Stream->FieldIndexByName(Key);
  if (SF >= 0) {
    T.Stream->SetSortField(SF);
    T.Stream->Sort();
  }
  LastResortTime = static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - Start)
                                            .count());
}

} // namespace

void TableGridMouseDown(TDrawGrid* Grid, TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
  TMainStream_Info* T = GetDrawGridTable(Grid);
  if (!T) return;
  int32_t Col, Row;
  Grid->MouseToCell(X, Y, Col, Row);
  if (Col < 0 || Row < 0) return;
  const int32_t C = Col - T->FirstDataCol;
  const bool Header = Row < T->HeaderRows;
  const bool EmptyRow = !Header && !TableHasRows(*T);
  const int32_t D = Header ? -1 : DataRowOf(*T, Row);
  TCellColumn Column;
  ColumnOfCell(*T, C, Column);

  if (Header && !EmptyRow && T->HeaderSortEnabled && Button != mbRight && C >= 0) {
    T->PressedHeaderCol = C;
    if (T->Grid) T->Grid->InvalidateCell(Col, Row);
    if (Column.Field >= 0) SortByField(*T, Column.Field);
    InvalidateDataRows(*T);
    return;
  }
  if (T->OnCellClick && !T->OnCellClick(T, Column.Name, C, D)) return;
  if (D >= 0 && C >= 0 && Column.Field >= 0 && T->Stream->FieldType(Column.Field) == ftBoolean) {
    TMFldStream& S = *T->Stream;
    S.SetBoolean(Column.Field, D, !S.GetBoolean(Column.Field, D));
    if (T->InvalidateWholeColumn)
      InvalidateTableColumn(*T, Col);
    else
      InvalidateTableCell(*T, Col, Row);
    return;
  }
  if (Button == mbLeft && D >= 0 && Col < Grid->FixedCols() && (Grid->Options & goRowMoving)) {
    T->Dragging = true;
    T->DragFromRow = T->DragToRow = Row;
    DragCheck = {T, T->Stream->RecordOfRow(D), T->Stream->RowCount()};
    InvalidateDropLine(Grid);
  }
}

void TableGridMouseMove(TDrawGrid* Grid, TShiftState, int32_t X, int32_t Y) {
  TMainStream_Info* T = GetDrawGridTable(Grid);
  if (!T || !T->Dragging) return;
  int32_t Col, Row;
  Grid->MouseToCell(X, Y, Col, Row);
  if (Row < T->HeaderRows || DataRowOf(*T, Row) < 0 || Row == T->DragToRow) return;
  InvalidateDropLine(Grid);
  T->DragToRow = Row;
  InvalidateDropLine(Grid);
}

void TableGridMouseUp(TDrawGrid* Grid, TMouseButton Button, TShiftState, int32_t, int32_t) {
  TMainStream_Info* T = GetDrawGridTable(Grid);
  if (!T) return;
  if (T->Dragging) {
    if (Button != mbLeft) return;
    const TDragCheck Check = DragCheck;
    EndDrag(*T, Grid);
    TMFldStream& S = *T->Stream;
    const int32_t From = DataRowOf(*T, T->DragFromRow), To = DataRowOf(*T, T->DragToRow);
    // Rows added, deleted or reordered since the press: the row under the
    // press may show another record now, so nothing moves.
    if (Check.Table != T || Check.Rows != S.RowCount() || From < 0 || To < 0 ||
        S.RecordOfRow(From) != Check.Record)
      return;
    T->MovedRow = T->MovedBlockId = -1;
    TBlockInfo Block;
    if (T->Grid && GetInstallBlock(T->Grid, Grid->Col(), T->DragFromRow, 0, Block) &&
        (To < Block.FirstDataRow - 1 || To > Block.LastDataRow + 1)) {
      T->MovedRow = To;
      T->MovedBlockId = Block.Id;
    }
    if (From != To) {
      // The partner's rows go along, found through @FLD@LinkedIx.
      if (TMFldStream* P = T->PartnerStream) {
        const int32_t LF = S.FieldIndexByName(Str("@FLD@LinkedIx"));
        if (LF >= 0) P->MoveRow(S.GetInteger(LF, From), S.GetInteger(LF, To));
      }
      S.MoveRow(From, To);
    }
    InvalidateTableRows(*T, std::min(T->DragFromRow, T->DragToRow),
                        std::max(T->DragFromRow, T->DragToRow));
    return;
  }
  if (T->PressedHeaderCol >= 0) {
    const int32_t Col = T->PressedHeaderCol + T->FirstDataCol;
    T->PressedHeaderCol = -1;
    for (int32_t R = 0; R < T->HeaderRows; ++R) InvalidateTableCell(*T, Col, R);
  }
}

void CancelTableGridDrag(TDrawGrid* Grid) {
  TMainStream_Info* T = GetDrawGridTable(Grid);
  if (T && T->Dragging) EndDrag(*T, Grid);
}

int32_t DropLineRow(TDrawGrid* Grid) {
  TMainStream_Info* T = GetDrawGridTable(Grid);
  return T && T->Dragging ? T->DragToRow : -1;
}

RECT DropLineRect(TDrawGrid* Grid) {
  RECT Line{0, 0, 0, 0};
  const int32_t Row = DropLineRow(Grid);
  if (Row < 0) return Line;
  int32_t Bottom = -1, Right = 0;
  for (int32_t C = 0; C < Grid->ColCount(); ++C) {
    const RECT R = Grid->CellRect(C, Row);
    if (R.right <= R.left) continue;
    Bottom = R.bottom;
    Right = std::max<int32_t>(Right, R.right + Grid->GridLineWidth());
  }
  if (Bottom < 0) return Line;
  Right = std::min<int32_t>(Right, Grid->ClientRect().right);
  return RECT{0, Bottom, Right, Bottom + 1};
}

void PaintDropLine(TDrawGrid* Grid, HDC DC) {
  const RECT R = DropLineRect(Grid);
  if (DC && R.right > R.left) PatBlt(DC, R.left, R.top, R.right - R.left, 1, DSTINVERT);
}
