// The files list on a shown item grid: header sorts, check cells, row
// drags by real mouse input (SendInput), Esc and a lost capture, the drop
// line, selections through a filter and a sort; the cell painter on a
// memory bitmap; the tag helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "ui/controls/UZUD_181_ControlServicesTestSupport.h"
#include "ui/controls/UZUD_181_BindHosts.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

std::string S(const Str& V) {
  return std::string(V.View());
}

// Real mouse input at a point of the grid's client area.
void Mouse(TControl* C, DWORD Flags, int32_t X, int32_t Y) {
  POINT P = C->ClientToScreen({X, Y});
  INPUT In{};
  In.type = INPUT_MOUSE;
  In.mi.dx = MulDiv(P.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  In.mi.dy = MulDiv(P.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  In.mi.dwFlags = Flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &In, sizeof In);
  Pump();
}

constexpr int32_t kRows = 10000;

// Info_Files with 10,000 rows on a grid that fills a shown form: one
// header row, one fixed column, every row in one of ten folders.
class ItemGridTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    ControlServicesTest::ResetWithStandIns();
    ResetProjectHost();
    InitUZUD_181_Const();
    Form = new TForm(Application);
    Form->SetBounds(20, 20, 1000, 700);
    Grid = new TItemGrid(Form);
    Grid->SetParent(Form);
    Grid->SetAlign(alClient);
    Grid->SetDefaultRowHeight(16);
    CreateProjectItemTables([this](const char* Name) -> TGridPort* {
      return std::string(Name) == "Grid_Files" ? Grid : nullptr;
    });
    T = &Info_Files;
    Grid->BindTable(T);
    T->HeaderRows = 1;
    T->FirstDataCol = 1;
    T->DataCols = T->Definition->ColumnLineCount;
    T->HeaderSortEnabled = true;
    T->CellFrameEdges = 3;
    SetGridColumnCount(*Grid, 0);
    SetupGridColumns(*T);
    // The owner's sizes: a narrow handle column, a header for rotated captions.
    Grid->SetColWidth(0, 14);
    Grid->SetRowHeight(0, 60);
    SetGridRowOptions(Grid);
    Grid->Options |= goRowMoving;
    // The owner's list handler, as the main window's lists have it: views
    // follow the changes, and rows that moved are selected again.
    AddTableListener(*T, TStreamMethod{ListHandler, this});
    Grid->OnSelectionChange = [this](TObject*) { UpdateGridView(*Grid); };
    TMFldStream& Tb = *T->Stream;
    BeginTableUpdate(*T);
    for (int32_t I = 0; I < kRows; ++I) {
      const int32_t R = Tb.AppendRecord(nullptr);
      char Buf[32];
      std::snprintf(Buf, sizeof Buf, "file%05d.txt", I);
      Tb.SetString(F("@FLD@FileOut"), R, Str(Buf));
      std::snprintf(Buf, sizeof Buf, "dir%d", I % 10);
      Tb.SetString(F("@FLD@FileDir"), R, Str(Buf));
      // Sizes whose texts sort otherwise than their numbers.
      const int32_t Size = (I * 7919) % 100000;
      Tb.SetInteger(F("@FLD@FileSize"), R, Size);
      Tb.SetString(F("@FLD@FileSizeS"), R, Str(std::to_string(Size)));
      Tb.SetBoolean(F("BASE"), R, I % 2 == 0);
    }
    EndTableUpdate(*T);
    Form->Show();
    SetForegroundWindow(Form->Handle());
    Pump();
  }
  void TearDown() override {
    FreeComponent(Form);
    Pump();
    FreeProjectItemTables();
    DoneUZUD_181_Const();
    ResetProjectHost();
    ControlServicesTest::ResetWithStandIns();
  }
  static void ListHandler(void* Self, TMMemStream*, uint32_t Flags, int32_t, int32_t, intptr_t) {
    auto* X = static_cast<ItemGridTest*>(Self);
    RebuildViewIfNeeded(*X->T, 0, Flags);
    if (Flags & 0x1C4) X->T->Views[0].ReselectPending = true;
  }
  int32_t F(const char* Name) { return T->Stream->FieldIndexByName(Str(Name)); }
  std::string Out(int32_t DataRow) { return S(T->Stream->GetString(F("@FLD@FileOut"), DataRow)); }
  // The grid column showing a field.
  int32_t ColOf(const char* Name) { return FindFieldColumn(*T, Str(Name)); }
  POINT CellCentre(int32_t Col, int32_t Row) {
    const RECT R = Grid->CellRect(Col, Row);
    return {(R.left + R.right) / 2, (R.top + R.bottom) / 2};
  }
  void ClickCell(int32_t Col, int32_t Row, WPARAM Keys = 0) {
    const POINT P = CellCentre(Col, Row);
    Click(Grid, P.x, P.y, Keys);
  }
  // A drag by the fixed column from grid row From to grid row To; Before
  // runs while the button is still held.
  void DragRow(int32_t From, int32_t To, const std::function<void()>& Before = nullptr) {
    const POINT A = CellCentre(0, From), B = CellCentre(0, To);
    Mouse(Grid, 0, A.x, A.y);
    Mouse(Grid, MOUSEEVENTF_LEFTDOWN, A.x, A.y);
    Mouse(Grid, 0, B.x, (A.y + B.y) / 2);
    Mouse(Grid, 0, B.x, B.y);
    if (Before) Before();
    Mouse(Grid, MOUSEEVENTF_LEFTUP, B.x, B.y);
  }
  std::vector<std::string> Outs() {
    std::vector<std::string> V;
    for (int32_t R = 0; R < T->Stream->RowCount(); ++R) V.push_back(Out(R));
    return V;
  }
  TWatchdog Dog{20000};
  TForm* Form = nullptr;
  TItemGrid* Grid = nullptr;
  TMainStream_Info* T = nullptr;
};

} // namespace

TEST_F(ItemGridTest, TheGridIsTheTablesPort) {
  EXPECT_EQ(Grid->RowCount(), kRows + 1);
  EXPECT_EQ(GetDrawGridTable(Grid), T);
  EXPECT_EQ(T->Grid, static_cast<TGridPort*>(Grid));
  EXPECT_EQ(GetGridTable(T->Grid), T);
  EXPECT_EQ(Grid->ColWidths(ColOf("@FLD@FileOut")), 250) << "widths from the attributes";
  // A Tag that is no item table is no table.
  auto* Plain = new TDrawGrid(Form);
  Plain->Tag = reinterpret_cast<intptr_t>(&Plain);
  EXPECT_EQ(GetDrawGridTable(Plain), nullptr);
  Plain->Tag = reinterpret_cast<intptr_t>(T);
  EXPECT_EQ(GetDrawGridTable(Plain), T);
  EXPECT_TRUE(Screenshot(Form, "ui2_item_grid"));
}

TEST_F(ItemGridTest, HeaderClickSortsBySortKeys) {
  const int32_t Col = ColOf("@FLD@FileSizeS");
  const int32_t Size = F("@FLD@FileSize");
  const POINT H = CellCentre(Col, 0);
  PostMouse(Grid, WM_LBUTTONDOWN, H.x, H.y, MK_LBUTTON);
  Pump();
  EXPECT_EQ(T->PressedHeaderCol, Col - T->FirstDataCol);
  PostMouse(Grid, WM_LBUTTONUP, H.x, H.y);
  Pump();
  EXPECT_EQ(T->PressedHeaderCol, -1);
  const TMFldStream& Tb = *T->Stream;
  for (int32_t R = 1; R < Tb.RowCount(); ++R)
    ASSERT_LE(Tb.GetInteger(Size, R - 1), Tb.GetInteger(Size, R)) << "by the number, row " << R;
  // Again: the other way round.
  Click(Grid, H.x, H.y);
  for (int32_t R = 1; R < Tb.RowCount(); ++R)
    ASSERT_GE(Tb.GetInteger(Size, R - 1), Tb.GetInteger(Size, R));
  // Without sorting allowed, a header click changes nothing.
  T->HeaderSortEnabled = false;
  const std::vector<std::string> Before = Outs();
  ClickCell(ColOf("@FLD@FileOut"), 0);
  EXPECT_EQ(Outs(), Before);
}

TEST_F(ItemGridTest, ChecksToggleOnlyBooleanCells) {
  const int32_t Base = F("BASE");
  EXPECT_TRUE(T->Stream->GetBoolean(Base, 2));
  ClickCell(ColOf("BASE"), 3); // data row 2
  EXPECT_FALSE(T->Stream->GetBoolean(Base, 2));
  ClickCell(ColOf("BASE"), 3);
  EXPECT_TRUE(T->Stream->GetBoolean(Base, 2));
  // A string cell and the install-order cell stay as they are.
  const std::vector<std::string> Before = Outs();
  ClickCell(ColOf("@FLD@FileOut"), 4);
  ClickCell(ColOf("@FLD@InstIx"), 4);
  EXPECT_EQ(Outs(), Before);
  EXPECT_TRUE(T->Stream->GetBoolean(Base, 2));
  EXPECT_FALSE(T->Stream->GetBoolean(Base, 3));
  // The header of a check column sorts instead.
  T->HeaderSortEnabled = false;
  ClickCell(ColOf("BASE"), 0);
  EXPECT_TRUE(T->Stream->GetBoolean(Base, 0));
}

TEST_F(ItemGridTest, DraggedRowMovesAndLeavesItsDuplicateBlock) {
  // Rows 3 and 4 produce one output: a block of slot 0.
  const int32_t Id = F("@FLD@FileFileId");
  T->Stream->SetInteger(Id, 3, 7);
  T->Stream->SetInteger(Id, 4, 7);
  const std::string Moved = Out(3);
  DragRow(4, 12); // data row 3 under data row 11
  EXPECT_FALSE(T->Dragging);
  EXPECT_EQ(Out(11), Moved);
  EXPECT_EQ(T->MovedBlockId, 7);
  EXPECT_EQ(T->MovedRow, 11);
  // The block follows the dragged row.
  ASSERT_TRUE(RegroupDuplicateBlocks(*T, 0));
  const int32_t At = T->Stream->FindInteger(Id, 7);
  EXPECT_EQ(T->Stream->GetInteger(Id, At + 1), 7);
  EXPECT_EQ(T->MovedBlockId, -1);
  // Within its block a row moves without a block id.
  T->Stream->SetInteger(Id, 20, 9);
  T->Stream->SetInteger(Id, 21, 9);
  DragRow(21, 22);
  EXPECT_EQ(T->MovedBlockId, -1);
}

TEST_F(ItemGridTest, EscLostCaptureAndChangedRowsMoveNothing) {
  const std::vector<std::string> Before = Outs();
  DragRow(5, 15, [&] {
    EXPECT_TRUE(T->Dragging);
    EXPECT_EQ(DropLineRow(Grid), 15);
    Key(VK_ESCAPE, 0, Grid);
    EXPECT_FALSE(T->Dragging);
    EXPECT_EQ(DropLineRow(Grid), -1) << "the line is gone";
  });
  EXPECT_EQ(Outs(), Before);
  DragRow(5, 15, [&] {
    // Another window takes the mouse.
    SetCapture(Form->Handle());
    Pump();
    EXPECT_FALSE(T->Dragging);
    ReleaseCapture();
  });
  EXPECT_EQ(Outs(), Before);
  DragRow(5, 15, [&] {
    // A row goes while the button is held: the rows are not what they were.
    T->Stream->DeleteRow(kRows - 1);
    Pump();
  });
  std::vector<std::string> Less = Before;
  Less.pop_back();
  EXPECT_EQ(Outs(), Less);
  EXPECT_FALSE(T->Dragging);
}

TEST_F(ItemGridTest, RepaintsKeepTheDropLine) {
  auto Paint = [&] {
    auto B = std::make_unique<TBitmap>(Grid->ClientWidth(), Grid->ClientHeight());
    SendMessageA(Grid->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(B->DC()), PRF_CLIENT);
    return B;
  };
  auto Plain = Paint();
  RECT Line{};
  std::unique_ptr<TBitmap> Dragging;
  DragRow(6, 9, [&] {
    Line = DropLineRect(Grid);
    Dragging = Paint();
    // Moving on: the line follows the mouse.
    const POINT P = CellCentre(0, 11);
    Mouse(Grid, 0, P.x, P.y);
    EXPECT_EQ(DropLineRow(Grid), 11);
    Key(VK_ESCAPE, 0, Grid);
  });
  ASSERT_GT(Line.right, Line.left);
  const int32_t X = Line.left + 5;
  EXPECT_NE(Dragging->Canvas().Pixel(X, Line.top), Plain->Canvas().Pixel(X, Line.top))
      << "on the line";
  EXPECT_EQ(Dragging->Canvas().Pixel(X, Line.top + 3), Plain->Canvas().Pixel(X, Line.top + 3))
      << "beside it";
  auto After = Paint();
  EXPECT_EQ(After->Canvas().Pixel(X, Line.top), Plain->Canvas().Pixel(X, Line.top)) << "erased";
}

TEST_F(ItemGridTest, SelectionsReachTheViewUnderAFilterAndSurviveASort) {
  TFilterInfo& Fl = T->Views[0].Filter;
  Fl.FolderField = Str("@FLD@FileDir");
  Fl.FolderText = Str("dir3");
  SetViewListFilter(*T, 0, true);
  RebuildViewFilter(*T, 0);
  T->Stream->Notify(0x10000);
  Pump();
  ASSERT_EQ(Grid->RowCount(), kRows / 10 + 1);
  const int32_t Col = ColOf("@FLD@FileOut");
  ClickCell(Col, 2);
  ClickCell(Col, 5, MK_SHIFT);
  ClickCell(Col, 8, MK_CONTROL);
  const TMainStream_Info_Selection& V = T->Views[0];
  // View rows 1..4 and 7: data rows 13, 23, 33, 43 and 73.
  std::set<std::string> Chosen;
  for (int32_t Vr : {1, 2, 3, 4, 7}) {
    const int32_t D = ViewRowToDataRow(*T, 0, Vr);
    EXPECT_EQ(D, 3 + 10 * Vr);
    EXPECT_TRUE(IsRowSelected(V.SelDataRows, D)) << D;
    Chosen.insert(Out(D));
  }
  EXPECT_EQ(V.SelDataRows.RowCount, 5);
  EXPECT_EQ(V.SelRecords.RowCount, 5);
  // A sort by size: the same files stay selected, wherever they are now.
  const POINT H = CellCentre(ColOf("@FLD@FileSizeS"), 0);
  Click(Grid, H.x, H.y);
  std::set<std::string> After;
  const TRangeSet Rows = Grid->SelectedRows();
  for (int32_t I = 0; I < RangeSetCount(Rows); ++I)
    for (int32_t R = GetRangeItem(Rows, I)->First; R <= GetRangeItem(Rows, I)->Last; ++R)
      After.insert(Out(ViewRowToDataRow(*T, 0, R - 1)));
  EXPECT_EQ(After, Chosen);
  for (int32_t D = 0; D < T->Stream->RowCount(); ++D)
    if (IsDataRowVisible(*T, 0, D)) {
      ASSERT_EQ(S(T->Stream->GetString(F("@FLD@FileDir"), D)), "dir3");
    }
}

TEST_F(ItemGridTest, ErrorLoadingColumnInTheBox) {
  BindProjectHosts();
  TScriptService Service;
  std::string Said;
  Service.ExpectMessageDialog("Error", [&](const Str& Text, const std::vector<Str>& Buttons) {
    Said = S(Text);
    EXPECT_EQ(Buttons.size(), 1u);
    return mrOk;
  });
  // The fourth display line names no field.
  T->ColumnOrder->DeleteRow(3);
  T->ColumnOrder->InsertLine(3, Str());
  SetupGridColumns(*T);
  EXPECT_EQ(Said, "Error loading column n.4");
}

TEST_F(ItemGridTest, CellPainterOnAMemoryBitmap) {
  const int32_t Base = ColOf("BASE"), OutCol = ColOf("@FLD@FileOut");
  const RECT Cell{0, 0, 40, 16};
  auto Draw = [&](int32_t Col, int32_t Row, TGridDrawState State) {
    auto B = std::make_unique<TBitmap>(60, 30);
    RECT All{0, 0, 60, 30};
    FillRectColor(B->DC(), All, 0xFF00FF);
    DrawTableCellTo(B->DC(), Grid, Col, Row, Cell, State);
    return B;
  };
  auto Count = [](TBitmap& B, COLORREF C) {
    int32_t N = 0;
    for (int32_t Y = 0; Y < 16; ++Y)
      for (int32_t X = 0; X < 40; ++X) N += GetPixel(B.DC(), X, Y) == C;
    return N;
  };
  // A check cell: the glyph of its value in the middle, from the strip,
  // with the cell's background where the glyph is transparent.
  const TBmpFrame& G = CheckGlyphs().Check;
  ASSERT_NE(G.Mask.DC, nullptr) << "the glyphs have a transparent colour";
  for (bool On : {true, false}) {
    auto B = Draw(Base, On ? 1 : 2, 0);
    const COLORREF Back = GetPixel(B->DC(), 5, 8);
    const int32_t GX = 0x18 + (On ? 12 : 0);
    int32_t Same = 0, Clear = 0;
    for (int32_t Y = 0; Y < 12; ++Y)
      for (int32_t X = 0; X < 12; ++X) {
        const COLORREF P = GetPixel(B->DC(), 14 + X, 2 + Y);
        if (GetPixel(G.Mask.DC, GX + X, Y) != 0) {
          ++Clear;
          Same += P == Back;
        } else {
          Same += P == GetPixel(G.Colour.DC, GX + X, Y);
        }
      }
    EXPECT_EQ(Same, 144) << On;
    EXPECT_GT(Clear, 0) << On;
  }
  // The frames lie on the grid lines right of and below the cell: silver
  // for data cells, a black bottom for this header; the header colour
  // loses its highlight bit 28.
  {
    auto D = Draw(OutCol, 3, 0);
    EXPECT_EQ(D->Canvas().Pixel(40, 5), 0xC0C0C0u);
    EXPECT_EQ(D->Canvas().Pixel(5, 16), 0xC0C0C0u);
    EXPECT_EQ(D->Canvas().Pixel(41, 5), 0xFF00FFu) << "nothing beyond";
    auto H = Draw(Base, 0, 0);
    EXPECT_EQ(H->Canvas().Pixel(5, 16), 0x000000u);
    EXPECT_GT(Count(*H, 0xDFFFFF), 200);
  }
  ControlServices.GridSelectionColor = 0x00C0FF;
  EXPECT_GT(Count(*Draw(OutCol, 3, gdSelected), 0x00C0FF), 300);
  EXPECT_EQ(Count(*Draw(OutCol, 3, 0), 0x00C0FF), 0);
  // The owner's colour callback.
  T->OnColour = [](TMainStream_Info*, const ColumnAttributes&, const Str&, uint32_t&,
                   uint32_t& Back, int32_t D, int32_t, int32_t, int32_t) {
    if (D == 4) Back = 0x123456;
  };
  EXPECT_GT(Count(*Draw(OutCol, 5, 0), 0x123456), 300);
  T->OnColour = nullptr;
  // A duplicate block: its later rows are written dark red.
  const int32_t Id = F("@FLD@FileFileId");
  T->Stream->SetInteger(Id, 7, 3);
  T->Stream->SetInteger(Id, 8, 3);
  EXPECT_EQ(Count(*Draw(OutCol, 8, 0), 0x000080), 0) << "the block's first row";
  EXPECT_GT(Count(*Draw(OutCol, 9, 0), 0x000080), 0) << "its second row";
  // A hidden column is not drawn at all; without a table nothing is.
  ShowTableColumn(*T, Str("@FLD@FileOut"), false);
  EXPECT_EQ(Count(*Draw(OutCol, 3, 0), 0xFF00FF), 40 * 16);
  Grid->Tag = 0;
  EXPECT_EQ(Count(*Draw(Base, 3, 0), 0xFF00FF), 40 * 16);
  Grid->Tag = reinterpret_cast<intptr_t>(T);
}

TEST_F(ItemGridTest, TagsArePointerSizedAndTheMouseIsFound) {
  const intptr_t Big =
      static_cast<intptr_t>(sizeof(intptr_t) == 8 ? 0x7FEDCBA987654321LL : 0x76543210);
  SetControlTag(Grid, Big);
  EXPECT_EQ(GetControlTag(Grid), Big);
  EXPECT_EQ(GetControlTag(nullptr), 0);
  SetControlTag(nullptr, 5); // nothing to do, nothing happens
  intptr_t Target = 0;
  StoreInt(&Target, Big);
  EXPECT_EQ(Target, Big);
  StoreInt(static_cast<intptr_t*>(nullptr), 1);
  Grid->BindTable(T);
  const POINT Data = CellCentre(ColOf("@FLD@FileOut"), 3),
              Head = CellCentre(ColOf("@FLD@FileOut"), 0);
  Hover(Grid, Data.x, Data.y);
  EXPECT_TRUE(IsMouseOnDataCell(Grid));
  Hover(Grid, Head.x, Head.y);
  EXPECT_FALSE(IsMouseOnDataCell(Grid));
  const POINT Fixed = CellCentre(0, 3);
  Hover(Grid, Fixed.x, Fixed.y);
  EXPECT_FALSE(IsMouseOnDataCell(Grid));
}
