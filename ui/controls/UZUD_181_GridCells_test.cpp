// The basic cell editors: image strips of the combos, the image-source
// combo and its routines, the image buttons, the "..." buttons, tool bars
// and caption panels, on a shown grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <typeinfo>
#include <vector>

#include "gfx/DcBmpUt_bitmap.h"
#include "gfx/Dcout.h"
#include "gfx/GraphUt.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_GridTestUtil.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// Each test gets a new form holding one property grid. Info is handed to the grid by address, and
// tests later read Info.Model back from it, so it must live until TearDown has freed the grid.
class GridCellsTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    GridTest::RegisterGrids();
    Form = new TForm(Application);
    Form->SetBounds(40, 40, 560, 520);
    Grid = GridTest::CreatePropertyGrid(Form, &Info, 0, 0, 540, 480);
    Form->Show();
    Pump();
  }
  // The grid and form go first, and the shared grid state is reset afterwards, so no control from
  // this test is alive when that state changes.
  void TearDown() override {
    GridTest::FreeGridForm(Grid, Form);
    GridTest::ResetGridWorld();
  }
  TForm* Form = nullptr;
  TDrawGrid* Grid = nullptr;
  TGrid_Info Info;
};

// A 24-bit memory bitmap filled white.
struct TCanvasBmp {
  TMemBitmap B{};
  TCanvasBmp(int32_t W, int32_t H) {
    CreateScreenBitmap(W, H, B);
    FillRectColor(B.DC, RECT{0, 0, W, H}, 0xFFFFFF);
  }
  ~TCanvasBmp() { FreeMemBitmap(B); }
};

// Loads a picture by name from the running executable itself, so the resource must be linked into
// the test program. The tests recognise a failed load by a null DC.
struct TResBmp {
  TMemBitmap B{};
  explicit TResBmp(const char* Name) { LoadResourceBitmap(GetModuleHandleA(nullptr), Name, B); }
  ~TResBmp() { FreeMemBitmap(B); }
};

// Every pixel of cell Cell (W x H) of the strip that is not its
// transparent colour shows at (X, Y) of the drawing; transparent pixels
// leave the white background.
int32_t CellMismatches(const TMemBitmap& Strip, int32_t Cell, int32_t W, int32_t H,
                       const TMemBitmap& Drawn, int32_t X, int32_t Y) {
  // The top left pixel of cell 0 gives the transparent colour for the whole strip, whichever cell
  // is compared. Cell 2 of a strip with 14-pixel cells is read from columns 28 to 41.
  const COLORREF Key = GetPixel(Strip.DC, 0, 0);
  int32_t Bad = 0;
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      const COLORREF S = GetPixel(Strip.DC, Cell * W + x, y);
      const COLORREF D = GetPixel(Drawn.DC, X + x, Y + y);
      // GetPixel returns CLR_INVALID outside a bitmap. Counting that as a mismatch keeps a cell
      // beyond the end of the strip from matching by accident.
      if (S == CLR_INVALID || D != (S == Key ? 0xFFFFFF : S)) ++Bad;
    }
  return Bad;
}
void ExpectCellDrawn(const TMemBitmap& Strip, int32_t Cell, int32_t W, int32_t H,
                     const TMemBitmap& Drawn, int32_t X, int32_t Y) {
  EXPECT_EQ(CellMismatches(Strip, Cell, W, H, Drawn, X, Y), 0) << "cell " << Cell;
  // The cells differ: a drawing of another cell would not pass.
  const int32_t Other = Cell == 0 ? 1 : 0;
  // More than half of the pixels must differ, which for a 14 by 14 cell means at least 99 of 196.
  // Two cells that look nearly alike would fail here even if the drawing is right.
  EXPECT_GT(CellMismatches(Strip, Other, W, H, Drawn, X, Y), W * H / 2) << "cell " << Other;
}

} // namespace

// ---- Pictures ----

TEST_F(GridCellsTest, EveryPictureTheCellsLoadIsLinkedIn) {
  std::vector<const char*> Names = GridCellPictureNames();
  // The grid's own pictures (splitters, arrows, rulers, switch buttons).
  for (const char* N :
       {"BMPSPLITTERH", "BMPSPLITTERRICHEDIT", "BMPNAVRICHEDIT", "ARROWLINE_TB", "ARROWLINE_LR",
        "BMP_RULERS", "BMPSPLITTER", "BTNSWITCHEXTRACT", "BTNSWITCHEXPAND"})
    Names.push_back(N);
  // The check is an EXPECT, so one run reports all the missing names rather than stopping at the
  // first.
  for (const char* N : Names) {
    TResBmp R(N);
    EXPECT_NE(R.B.DC, nullptr) << N;
  }
  TResBmp Grip("BMPSPLITTERH");
  EXPECT_EQ(Grip.B.Info.bmHeight, 9);
  // The height is fixed, but the width only has to be a multiple of 13: 26 or 39 would pass and 40
  // would not.
  EXPECT_EQ(Grip.B.Info.bmWidth % 13, 0);
}

// A button given a picture from the program's resources keeps a copy of
// the same size and pixels (the copy once came out empty).
TEST_F(GridCellsTest, ButtonGlyphCopiesAResourcePicture) {
  TResBmp Src("BMPMORE");
  ASSERT_NE(Src.B.DC, nullptr);
  auto* Btn = new TBitBtn(Form);
  Btn->SetGlyph(&Src.B);
  const TMemBitmap& G = Btn->Glyph();
  // This has to stop the test. An empty copy has no pixels to loop over, so the comparison below
  // would end with Differ at 0.
  ASSERT_NE(G.DC, nullptr);
  EXPECT_EQ(G.Info.bmWidth, Src.B.Info.bmWidth);
  EXPECT_EQ(G.Info.bmHeight, Src.B.Info.bmHeight);
  int32_t Differ = 0;
  for (int32_t y = 0; y < G.Info.bmHeight; ++y)
    for (int32_t x = 0; x < G.Info.bmWidth; ++x)
      if (GetPixel(G.DC, x, y) != GetPixel(Src.B.DC, x, y)) ++Differ;
  EXPECT_EQ(Differ, 0);
}

TEST_F(GridCellsTest, EveryStripHasACellForEachItem) {
  using K = TGridControlKind;
  const struct {
    K Kind;
    bool Strip;
    int32_t Size;
  } Cases[] = {
      {K::TGrid_ComboBox_Plain_Edges, true, 14},
      {K::TGrid_ComboBox_Plain_EdgesMode, true, 14},
      {K::TGrid_ComboBox_Plain_WndAlign, true, 14},
      {K::TGrid_ComboBox_Plain_WndPosition, true, 14},
      {K::TGrid_ComboBox_Plain_WndPosition_Reduced, true, 14},
      {K::TGrid_ComboBox_Plain_VertAlign_Btns, true, 14},
      {K::TGrid_ComboBox_Plain_TextJust, true, 14},
      {K::TGrid_ComboBox_Plain_TextJust_Reduced, true, 14},
      {K::TGrid_ComboBox_Plain_ImageRelativePos, true, 14},
      {K::TGrid_ComboBox_Plain_TextPos_Full, true, 14},
      {K::TGrid_ComboBox_Plain_PackageScope, true, 32},
      {K::TGrid_ComboBox_Plain_PackageType, true, 32},
      {K::TGrid_ComboBox_Plain_TextRotation, false, 0},
      {K::TGrid_ComboBox_Plain_AgreementMode, false, 0},
      {K::TGrid_ComboBox_Plain_3264Mode, false, 0},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(GridControlKindName(C.Kind));
    // The cast also checks the factory: a kind that creates something other than a plain combo
    // descendant gives null and ends the test.
    auto* Combo = dynamic_cast<TGrid_ComboBox_Plain*>(CreateGridControl(C.Kind, Grid));
    ASSERT_NE(Combo, nullptr);
    EXPECT_EQ(Combo->HasImageStrip(), C.Strip);
    if (C.Strip) {
      EXPECT_EQ(Combo->ImageWidth, C.Size);
      EXPECT_EQ(Combo->ImageHeight, C.Size);
    }
    // A negative image index means the item has no picture. Comparing the sign with C.Strip covers
    // both directions: strip combos need a cell for each item, and the others must not claim one.
    for (int32_t i = 0; i < Combo->Items().Count(); ++i)
      EXPECT_EQ(Combo->ImageIndexOf(i) >= 0, C.Strip) << i;
    FreeComponent(Combo);
  }
  // This combo has its own factory function and no entry in the table of kinds, so it is checked
  // separately.
  TControl* BG = CreateBGDirectionCombo(Grid);
  auto* BGC = dynamic_cast<TGrid_ComboBox_Plain*>(BG);
  ASSERT_NE(BGC, nullptr);
  // Text() ends each item with CR LF, the last one included, so two items give two line ends.
  EXPECT_EQ(BGC->Items().Text(), Str("Horizontal\r\nVertical\r\n"));
  EXPECT_FALSE(BGC->HasImageStrip());
  FreeComponent(BG);
}

// The item index and the strip cell often differ, so the table lists both. In the window align
// combo, item 0 "Left" is drawn from cell 2, while item 1 "Top" takes cell 0.
TEST_F(GridCellsTest, MappedCombosDrawTheirItemsCell) {
  using K = TGridControlKind;
  const struct {
    K Kind;
    const char* Strip;
    int32_t Item, Cell;
  } Cases[] = {
      {K::TGrid_ComboBox_Plain_WndAlign, "CBLIST_TXTPOS25", 0, 2}, // "Left"
      {K::TGrid_ComboBox_Plain_WndAlign, "CBLIST_TXTPOS25", 1, 0}, // "Top"
      {K::TGrid_ComboBox_Plain_WndAlign, "CBLIST_TXTPOS25", 2, 3}, // "Right"
      {K::TGrid_ComboBox_Plain_WndAlign, "CBLIST_TXTPOS25", 3, 1}, // "Bottom"
      {K::TGrid_ComboBox_Plain_TextJust_Reduced, "CBLIST_TEXTALIGN9", 0, 4},
      {K::TGrid_ComboBox_Plain_TextJust_Reduced, "CBLIST_TEXTALIGN9", 1, 3},
      {K::TGrid_ComboBox_Plain_TextJust_Reduced, "CBLIST_TEXTALIGN9", 2, 5},
      {K::TGrid_ComboBox_Plain_TextPos_Full, "CBLIST_TXTPOS25", 7, 7},
      {K::TGrid_ComboBox_Plain_PackageType, "CBLIST_PCKGTYPE", 2, 2},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(GridControlKindName(C.Kind)) + " item " + std::to_string(C.Item));
    auto* Combo = static_cast<TGrid_ComboBox_Plain*>(CreateGridControl(C.Kind, Grid));
    const int32_t S = Combo->ImageWidth;
    // With 14-pixel cells the canvas is 54 by 18. The cell is expected at x 1, y 2, which leaves
    // two free rows above and below it.
    TCanvasBmp Canvas(S + 40, S + 4);
    RECT R{0, 0, S + 40, S + 4};
    // R is changed by the call: its left edge moves past the picture, to 1 + 14 + ImageGap for a
    // 14-pixel cell, which is where the text would begin.
    Combo->DrawItemImage(Canvas.B.DC, C.Item, R);
    EXPECT_EQ(R.left, 1 + S + Combo->ImageGap) << "the text starts after the image";
    TResBmp Strip(C.Strip);
    ExpectCellDrawn(Strip.B, C.Cell, S, S, Canvas.B, 1, 2);
    FreeComponent(Combo);
  }
}

// ---- The image-source combo ----

namespace {

// Returns the wrapped text as a value, so that the tables below can build their expected strings
// in place.
Str Wrapped(const Str& S) {
  Str W;
  WrapInVariableDelimiters(S, W);
  return W;
}
// Builds the form in which None and project images are stored: the ".EI." prefix followed by a
// "Name" key. Files, URLs and the other prefixed sources are stored as their bare text, without
// this step.
Str EmbeddedName(const Str& Name) {
  Str Keys;
  WriteColonKey(Keys, Str("Name"), Name);
  return Str(".EI.") + Keys;
}
// One item per line, ending in two \x02 characters. A prefix such as "FILE = " decides the kind
// and is not part of the item's text, so "FILE = MyFile" reads as "MyFile". When editing, keep hex
// digits from directly following \x02 in the same literal, because the compiler would read them as
// part of the escape.
const char* const SourceLines = "Default\x02\x02\r\nNone\x02\x02\r\nLogo\x02\x02\r\n"
                                "FILE = MyFile\x02\x02\r\nURL = Web\x02\x02\r\n"
                                "RESOURCE = Res\x02\x02\r\nCONDVAR = Cond\x02\x02\r\n"
                                "CABFILE = Cab\x02\x02";

} // namespace

TEST_F(GridCellsTest, ImageSourceComboKindsSelectionAndReadBack) {
  auto* C = new TGrid_ComboBox_Plain_ImageSource(Grid);
  // The result depends on the list being filled. Here nothing can be selected and the answer is
  // -1, while with the full list below both an empty and an unknown value give 0, the Default
  // item.
  EXPECT_EQ(C->IndexOfValue(Str()), -1) << "an empty list selects nothing";
  C->SetSourceItems(Str(SourceLines));
  ASSERT_EQ(C->Items().Count(), 8);

  const struct {
    int32_t Index;
    const char* Text;
    uint32_t Kind;
    Str Stored; // what the item reads back as
  } Items[] = {
      {0, "Default", iskDefault, Str()},
      {1, "None", 0x1, Wrapped(EmbeddedName(Str("\x01NULL")))},
      {2, "Logo", iskProjectImage, Wrapped(EmbeddedName(Str("Logo")))},
      {3, "MyFile", iskFile, Wrapped(Str("MyFile"))},
      {4, "Web", iskUrl, Wrapped(Str("Web"))},
      {5, "Res", iskResource, Wrapped(Str("Res"))},
      {6, "Cond", iskCondVar, Wrapped(Str("Cond"))},
      {7, "Cab", iskCabFile, Wrapped(Str("Cab"))},
  };
  // Each item is checked in three steps: its text and kind, the value it reads back as when
  // selected, and whether that value finds the same item again. Item 3 gives "MyFile" with
  // iskFile, reads back as the wrapped "MyFile", and must return to index 3.
  for (const auto& I : Items) {
    SCOPED_TRACE(I.Text);
    Str T;
    uint32_t K = 0;
    C->ItemTextAndKind(I.Index, T, K);
    EXPECT_EQ(T, Str(I.Text));
    EXPECT_EQ(K, I.Kind);
    C->SetItemIndex(I.Index);
    const Str V = C->SelectedValue();
    EXPECT_EQ(V, I.Stored);
    // Round trip: the stored value selects the same item again.
    C->SetItemIndex(-1);
    // The selection was cleared just before, so a SelectValue that does nothing leaves -1 and
    // fails.
    C->SelectValue(V);
    EXPECT_EQ(C->ItemIndex(), I.Index);
    EXPECT_EQ(C->SelectedValue(), I.Stored) << "byte-exact";
  }

  // Lookup is more tolerant than storage. Values match with or without the variable delimiters,
  // and the None marker matches even without its ".EI." prefix. A value that matches no item falls
  // back to index 0.
  const struct {
    Str Value;
    int32_t Index;
  } Values[] = {
      {Str(), 0},
      {Str("\x01NULL"), 1},
      {Wrapped(EmbeddedName(Str("logo"))), 2}, // letters in either case
      {Str("MyFile"), 3},
      {Wrapped(Str("cab")), 7},
      {Wrapped(Str("Unknown")), 0},
  };
  for (const auto& V : Values) {
    EXPECT_EQ(C->IndexOfValue(V.Value), V.Index) << V.Value.c_str();
  }
  FreeComponent(C);
}

TEST_F(GridCellsTest, ImageSourceRoutinesLoadTheListAndStoreTheSubKey) {
  ControlServices.ImageSourceList = Str("None\x02\x02\r\nLogo\x02\x02\r\nFILE = MyFile\x02\x02");
  Str Section("PAGE_INTR"), Key("Img"), Sub("IMGNAME");
  TCellKeyBinding B{};
  // The binding holds the addresses of the three local strings, so they must outlive each load and
  // store call that uses it.
  B.SectionRef = &Section;
  B.KeyRef = &Key;
  B.SubKeyRef = &Sub;
  auto* C = new TGrid_ComboBox_Plain_ImageSource(Grid);
  SetInfoVisualSubKey(Section, Key, Sub, Wrapped(Str("MyFile")));

  ASSERT_TRUE(RunGridLoadRoutine(TGridLoadRoutine::LoadImageSource, C, B));
  EXPECT_EQ(C->Items().Count(), 3);
  // The list is None, Logo, MyFile, so the value stored above selects index 2.
  EXPECT_EQ(C->ItemIndex(), 2);
  // This variant puts a Default line in front of the same list. That moves MyFile from index 2 to
  // 3, and None to 1 for the store step below.
  ASSERT_TRUE(RunGridLoadRoutine(TGridLoadRoutine::LoadImageSourceWithDefault, C, B));
  ASSERT_EQ(C->Items().Count(), 4);
  EXPECT_EQ(C->Items()[0], Str("Default\x02\x02"));
  EXPECT_EQ(C->ItemIndex(), 3);

  C->SetItemIndex(1); // None
  ASSERT_TRUE(RunGridStoreRoutine(TGridStoreRoutine::StoreImageSource, C, B, 0));
  EXPECT_EQ(GetInfoVisualSubKey(Section, Key, Sub), Wrapped(EmbeddedName(Str("\x01NULL"))));
  // Default is stored as an empty string. Storing None first means there is a value to overwrite,
  // so a store routine that does nothing for Default would be caught.
  C->SetItemIndex(0); // Default
  ASSERT_TRUE(RunGridStoreRoutine(TGridStoreRoutine::StoreImageSource, C, B, 0));
  EXPECT_EQ(GetInfoVisualSubKey(Section, Key, Sub), Str());
  FreeComponent(C);
}

// ---- Image buttons ----

namespace {

// Makes DrawButton callable from the test, which can then draw into its own bitmap with a
// hand-filled DRAWITEMSTRUCT instead of going through a paint message.
struct TDrawableBtn : TGrid_BtnSetV {
  using TGrid_BtnSetV::DrawButton;
  using TGrid_BtnSetV::TGrid_BtnSetV;
};

} // namespace

TEST_F(GridCellsTest, ImageButtonDrawsItsEnabledOrDisabledFrameCentred) {
  auto* B = new TDrawableBtn(Grid);
  const TMemBitmap& G = B->Image();
  ASSERT_NE(G.DC, nullptr);
  // The picture holds two frames side by side, enabled on the left and disabled on the right, so
  // one frame is half the bitmap's width.
  const int32_t W = G.Info.bmWidth / 2, H = G.Info.bmHeight;
  for (bool On : {true, false}) {
    SCOPED_TRACE(On ? "enabled" : "disabled");
    B->SetEnabled(On);
    TCanvasBmp Canvas(16, 16);
    FillRectColor(Canvas.B.DC, RECT{0, 0, 16, 16}, 0xFFFFFF);
    DRAWITEMSTRUCT D{};
    D.hDC = Canvas.B.DC;
    D.rcItem = RECT{0, 0, 16, 16};
    B->DrawButton(D);
    // The face behind the transparent pixels: compare on the face colour.
    const COLORREF Face = ResolveSysColor(clBtnFace);
    const COLORREF Key = GetPixel(G.DC, 0, 0);
    // The frame is expected in the middle of the 16 by 16 button. A 10 by 10 frame, for instance,
    // would start at (3, 3).
    const int32_t X0 = (16 - W) / 2, Y0 = (16 - H) / 2;
    int32_t Bad = 0, Ink = 0;
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        const COLORREF S = GetPixel(G.DC, (On ? 0 : W) + x, y);
        // Ink counts the pixels that are not transparent. Without it, a frame that is wholly
        // transparent would match the plain button face and pass unnoticed.
        if (S != Key) ++Ink;
        if (GetPixel(Canvas.B.DC, X0 + x, Y0 + y) != (S == Key ? Face : S)) ++Bad;
      }
    EXPECT_EQ(Bad, 0);
    EXPECT_GT(Ink, 4) << "the frame shows a mark";
  }
  FreeComponent(B);
}

TEST_F(GridCellsTest, ButtonKindsHintsImagesSizesAndClicks) {
  Str Page, Back;
  // Records where a click leads instead of navigating: the page path and the name of the button
  // that leads back.
  ControlServices.NavigateFromEdit = [&](const Str& P, const Str& R) {
    Page = P;
    Back = R;
  };
  const struct {
    // Lambdas without captures convert to plain function pointers, which lets one table hold a
    // constructor call for each class.
    TControl* (*Make)(TComponent*);
    const char* Hint;
    const char* Image;
    int32_t Size;
    const char* GoesTo;
    const char* ReturnButton;
  } Cases[] = {
      {[](TComponent* O) -> TControl* { return new TGrid_BtnSet(O); }, "Set", "BTNSET2", 16, "",
       ""},
      {[](TComponent* O) -> TControl* { return new TGrid_BtnSetV(O); }, "Set", "BTNSET", 16, "",
       ""},
      {[](TComponent* O) -> TControl* { return new TGrid_BtnSetVGo(O); }, "Set", "BTNSETGO", 16, "",
       ""},
      {[](TComponent* O) -> TControl* { return new TGrid_BitBtn_GoToImages(O); }, "Set", "BTNSETGO",
       16, "Global;Images;Images", "TB_Images_GoFromEdit"},
      {[](TComponent* O) -> TControl* { return new TGrid_BitBtn_GoToTypesGroups(O); }, "Set",
       "BTNSETGO", 16, "Items to install;Components;Setup types and groups", "TB_Group_GoFromEdit"},
      {[](TComponent* O) -> TControl* { return new TGrid_BitBtn_Preferences(O); },
       "Set in preferences", "BMPBTNPREFERENCES", 14, "", ""},
      {[](TComponent* O) -> TControl* { return new TGrid_BitBtn_Clear(O); }, "Clear field",
       "BTNCLEAR_S", 14, "", ""},
      {[](TComponent* O) -> TControl* { return new TGrid_BitBtn_More(O); }, "More", "BMPMORE", 14,
       "", ""},
      {[](TComponent* O) -> TControl* { return new TGrid_BitBtn_WindowSize(O); }, "Window sizing",
       "BTNWSIZE", 14, "", ""},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Image);
    auto* B = dynamic_cast<TGrid_BitBtn*>(C.Make(Grid));
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->Hint, Str(C.Hint));
    EXPECT_TRUE(B->ShowHint);
    EXPECT_EQ(B->ImageName, Str(C.Image));
    EXPECT_NE(B->Image().DC, nullptr);
    EXPECT_EQ(B->Width(), C.Size);
    EXPECT_EQ(B->Height(), C.Size);
    // A new button already has the grid as its parent but stays hidden. The screenshot test
    // further down expects such buttons to be visible once they are placed in a row.
    EXPECT_FALSE(B->Visible());
    EXPECT_EQ(B->Parent(), Grid);
    // Cleared before each click, so a button that should not navigate is compared with empty
    // strings and not with the target of the previous case.
    Page = Back = Str();
    B->Click();
    EXPECT_EQ(Page, Str(C.GoesTo));
    EXPECT_EQ(Back, Str(C.ReturnButton));
    FreeComponent(B);
  }
  auto* P = new TGrid_BitBtn_Preferences(Grid);
  P->SetEnabled(false);
  EXPECT_TRUE(P->Enabled()) << "always enabled";
  FreeComponent(P);
}

// ---- "..." buttons ----

namespace {

// The model links its groups, rows and cells by raw pointers and the grid goes on using them after
// the builder returns, so they have static storage. There is one copy, so the rows must be
// released before the model is built again.
TInObj MPCells[2];
TObjsRow MPRow;
TObjsRowGroup MPGroup;
TObjsRows MPModel;

// One row: the "..." cell (placed by the test) and an edit after it, or
// nothing after it.
TObjsRows* MakeMoreModel(bool NextEdit) {
  // Assigning a default cell also drops the control pointer left by the previous case.
  MPCells[0] = TInObj{};
  MPCells[0].Width = 14;
  MPCells[1] = TInObj{};
  MPCells[1].ControlClass = NextEdit ? TGridControlKind::TGrid_Edit : TGridControlKind::None;
  MPRow = TObjsRow{};
  MPRow.Caption = "Source";
  MPRow.Height = 18;
  MPRow.CellCount = 2;
  MPRow.Cells = MPCells;
  MPGroup = TObjsRowGroup{};
  MPGroup.Caption = "More";
  MPGroup.RowCount = 1;
  MPGroup.Rows = &MPRow;
  MPModel = TObjsRows{};
  MPModel.GroupCount = 1;
  MPModel.Groups[0] = &MPGroup;
  MPModel.ColWidths[0] = 60;
  MPModel.ColWidths[1] = 100;
  MPModel.ColWidths[2] = -1;
  return &MPModel;
}

} // namespace

TEST_F(GridCellsTest, MoreButtonOpensOrRunsItsMenuForTheNextCell) {
  // The first item runs at once only if the button is direct, the menu has exactly one item and
  // the next cell holds a control. Two items, or a button that is not direct, open the menu
  // instead. An empty menu or a missing next control does nothing.
  const struct {
    const char* Name;
    bool NextEdit;
    bool Direct;
    int32_t Items;
    bool Popup; // the menu appears
    bool Runs;  // the first item runs without it
  } Cases[] = {
      {"one item, direct", true, true, 1, false, true},
      {"no next control", false, true, 1, false, false},
      {"two items, direct", true, true, 2, true, false},
      {"one item, not direct", true, false, 1, true, false},
      {"empty menu, direct", true, true, 0, false, false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    AttachGridRows(Grid, MakeMoreModel(C.NextEdit), false);
    auto* Menu = new TPopupMenu(Form);
    int32_t Runs = 0;
    for (int32_t i = 0; i < C.Items; ++i)
      Menu->Items()->Add(
          NewItem(Menu, Str(i ? "Second" : "First"), 0, [&Runs](TObject*) { ++Runs; }));
    auto* P = new TGrid_BitBtn_Panel_More_PopUp(Grid, C.Direct, Menu, "Set source");
    TInObj* Cells = Info.Model->Groups[0]->Rows[0].Cells;
    // The model gives cell 0 no control class, so the grid creates nothing there. The test enters
    // its own button and then places it.
    Cells[0].Control = P;
    PlaceRowControl(Grid, P, Cells, 0);
    TControl* Next = LiveGridControl(Cells[1].Control);
    EXPECT_EQ(Next != nullptr, C.NextEdit);
    {
      // The popup is only announced to the script service in the cases that expect one. The inner
      // block ends the service's life before the controls are freed.
      TScriptService Script;
      TControl* Target = nullptr;
      if (C.Popup) {
        // PopupComponent is read while the menu is open. The callback returns 0 and Runs must
        // still be 0 afterwards, so no item is run in these cases.
        Script.ExpectPopup([&Target](TPopupMenu& M) {
          Target = dynamic_cast<TControl*>(M.PopupComponent());
          return 0;
        });
      }
      P->Button->Click();
      Pump();
      if (C.Popup) {
        EXPECT_EQ(Target, Next) << "the menu works on the next cell";
      }
    }
    EXPECT_EQ(Runs, C.Runs ? 1 : 0);
    if (C.Runs) {
      // The direct path must set the popup component too, so that an item's handler can find its
      // target in the same way as when the menu was opened.
      EXPECT_EQ(Menu->PopupComponent(), Next);
    }
    // The cell must forget the button before it is freed, or ReleaseGridRows would meet a pointer
    // to a dead control.
    Cells[0].Control = nullptr;
    FreeComponent(P);
    ReleaseGridRows(Grid);
    FreeComponent(Menu);
  }
}

TEST_F(GridCellsTest, MoreKindsTakeTheirMenusByName) {
  // The buttons look up their menus by component name on this form while they are being
  // constructed, so the form and the named menus have to exist first.
  ControlServices.PopupMenuForm = Form;
  auto* Source = new TPopupMenu(Form);
  Source->Name = "PU_Props_TSource";
  auto* Boolean = new TPopupMenu(Form);
  Boolean->Name = "PU_F_Boolean";
  auto* Memo = new TPopupMenu(Form);
  Memo->Name = "PUMemo";

  auto* T = new TGrid_Btn_MP_TSource(Grid);
  EXPECT_EQ(T->Menu.Get(), Source);
  EXPECT_TRUE(T->DirectIfSingle);
  EXPECT_EQ(T->Button->Hint, Str("Set @T folder source"));
  // The caption names another menu; an unknown name keeps the one it has.
  SetControlCaption(T, Str("PU_F_Boolean"));
  EXPECT_EQ(T->Menu.Get(), Boolean);
  SetControlCaption(T, Str("NoSuchMenu"));
  EXPECT_EQ(T->Menu.Get(), Boolean);

  auto* D = new TGrid_Btn_MP_Exec_Description(Grid);
  EXPECT_EQ(D->Menu.Get(), Memo);
  EXPECT_FALSE(D->DirectIfSingle);
  auto* X = new TGrid_Btn_MP_F_X_Mode(Grid);
  EXPECT_EQ(X->Menu.Get(), nullptr) << "taken from its cell at the click";
  EXPECT_EQ(X->Button->Hint, Str("Append options"));
  for (TControl* C :
       {static_cast<TControl*>(T), static_cast<TControl*>(D), static_cast<TControl*>(X)}) {
    EXPECT_EQ(C->Width(), 14);
    EXPECT_EQ(C->Height(), 14);
    FreeComponent(C);
  }
}

// The colour set on the outer control must reach its spin edit and both of the other children. Two
// different colours are tried in turn, so children that simply keep a fixed colour fail.
TEST_F(GridCellsTest, InstallOrderPassesItsFontColourOn) {
  auto* I = new TGrid_ItemInstOrder(Grid);
  for (TColor C : {static_cast<TColor>(InheritedColour), clBlack}) {
    I->Font().SetColor(C);
    EXPECT_EQ(I->Spin->Font().Color(), C);
    EXPECT_EQ(I->Absolute->Font().Color(), C);
    EXPECT_EQ(I->Reverse->Font().Color(), C);
  }
  FreeComponent(I);
}

// ---- Tool bars and caption panels ----

TEST_F(GridCellsTest, BuildToolBarRaisesItsBuildEvent) {
  auto* T = new TGrid_ToolBar_Build(Grid);
  EXPECT_EQ(T->Parent(), Grid);
  ASSERT_NE(T->BuildButton, nullptr);
  EXPECT_EQ(T->Bar->ButtonCount(), 1);
  EXPECT_EQ(T->BuildButton->Hint, Str("Build"));
  EXPECT_EQ(T->BuildButton->ImageIndex, 10);
  int32_t Builds = 0;
  // The event must name the tool bar cell as its sender, although the click comes from the button
  // inside it.
  T->OnBuild = [&](TObject* S) {
    EXPECT_EQ(S, T);
    ++Builds;
  };
  T->BuildButton->Click();
  EXPECT_EQ(Builds, 1);
  FreeComponent(T);
}

TEST_F(GridCellsTest, LeftCaptionTakesTheSizeOfItsCaptionAtOnce) {
  for (bool White : {false, true}) {
    SCOPED_TRACE(White ? "white" : "plain");
    TGrid_LeftCaption* L = White ? new TGrid_LeftCaption_White(Grid) : new TGrid_LeftCaption(Grid);
    L->SetParent(Grid);
    // The width is read straight after SetCaption, with no Pump between, so the control has to
    // measure its text inside the call.
    L->SetCaption(Str("Ab"));
    const int32_t Short = L->Width();
    EXPECT_GT(Short, 8);
    EXPECT_GT(L->Height(), 4);
    L->SetCaption(Str("A much longer caption than before"));
    // The second caption has 33 characters against 2. Asking for just over three times the width
    // leaves room for fixed margins and narrow letters.
    EXPECT_GT(L->Width(), Short * 3) << "no message loop needed";
    FreeComponent(L);
  }
}

TEST_F(GridCellsTest, LabelsPaintTheirLinesAndBackgrounds) {
  const struct {
    TControl* (*Make)(TComponent*);
    const char* Name;
    // COLORREF values are written blue, green, red: 0xDEFFFF is a light yellow with full red and
    // green, and 0xC0C0C0 is grey.
    COLORREF Fill, RightEdge;
  } Cases[] = {
      {[](TComponent* O) -> TControl* { return new TGrid_Label(O); }, "label", 0xDEFFFF, 0xC0C0C0},
      {[](TComponent* O) -> TControl* { return new TGrid_Label_Line(O); }, "line", 0xDEFFFF,
       0xC0C0C0},
      {[](TComponent* O) -> TControl* { return new TGrid_Label_RightWhiteLabel(O); }, "white",
       0xFFFFFF, 0xFFFFFF},
      {[](TComponent* O) -> TControl* { return new TGrid_Label_TextColorInst(O); }, "inst",
       0xDFF2B0, 0xC0C0C0},
      {[](TComponent* O) -> TControl* { return new TGrid_Text(O); }, "text", 0xFFFFFF, 0xFFFFFF},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto* P = static_cast<TWinControl*>(C.Make(Form));
    P->SetParent(Form);
    P->SetBounds(10, 10, 60, 16);
    P->Show();
    Pump();
    TCanvasBmp Canvas(60, 16);
    // WM_PRINTCLIENT makes the label paint into the test's bitmap, so the result does not depend
    // on what covers the window on the screen.
    SendMessageA(P->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(Canvas.B.DC), PRF_CLIENT);
    // Column 59 is the last one of the 60-pixel label. It shows the grey separator line, or just
    // white for the kinds that have none.
    EXPECT_EQ(GetPixel(Canvas.B.DC, 59, 8), C.RightEdge);
    EXPECT_EQ(GetPixel(Canvas.B.DC, 1, 1), C.Fill);
    FreeComponent(P);
  }
}

// ---- A grid of the new editors (screenshot) ----

namespace {

TInObj ShotCells[9][3];
TObjsRow ShotRows[9];
TObjsRowGroup ShotGroup;
TObjsRows ShotModel;

TObjsRows* MakeShotModel() {
  using K = TGridControlKind;
  // Cells of kind None with a width are left for the test to fill by hand. Widths left out of a
  // row are zero, which marks the cell as unused.
  const struct {
    const char* Caption;
    int32_t Height;
    K Kinds[3];
    int32_t Widths[3];
  } Rows[9] = {
      {"Edges", 18, {K::TGrid_ComboBox_Plain_Edges}, {120}},
      {"Window align", 18, {K::TGrid_ComboBox_Plain_WndAlign, K::TGrid_BitBtn_Clear}, {120, 14}},
      {"Text position",
       18,
       {K::TGrid_ComboBox_Plain_TextPos_Full, K::TGrid_BitBtn_More, K::TGrid_BitBtn_WindowSize},
       {120, 14, 14}},
      {"Package", 36, {K::TGrid_ComboBox_Plain_PackageScope}, {260}},
      {"Image", 40, {K::None, K::None}, {16, 200}},
      {"Source", 18, {K::None, K::TGrid_Edit}, {14, 200}},
      {"Set", 18, {K::TGrid_BtnSetV, K::TGrid_Label_Line}, {16, 120}},
      {"Caption", 18, {K::None, K::None}, {90, 120}},
      {"Build", 24, {K::None}, {30}},
  };
  for (int32_t r = 0; r < 9; ++r) {
    int32_t n = 0, Left = 2;
    for (int32_t c = 0; c < 3; ++c) {
      ShotCells[r][c] = TInObj{};
      // Skipped cells keep their default state and do not raise n, so CellCount ends at the last
      // used cell. The first cell is kept whatever its width.
      if (c > 0 && Rows[r].Widths[c] == 0) continue;
      ShotCells[r][c].ControlClass = Rows[r].Kinds[c];
      ShotCells[r][c].Width = Rows[r].Widths[c];
      ShotCells[r][c].Left = Left;
      ShotCells[r][c].Top = 1;
      // Cells follow one another with a gap of 4. In the "Text position" row they start at 2, 126
      // and 144: 2 + 120 + 4, then 126 + 14 + 4.
      Left += Rows[r].Widths[c] + 4;
      n = c + 1;
    }
    ShotRows[r] = TObjsRow{};
    ShotRows[r].Caption = Rows[r].Caption;
    ShotRows[r].Height = Rows[r].Height;
    ShotRows[r].Color = 0xDEFFFF;
    ShotRows[r].BottomLineColor = 0xC0C0C0;
    ShotRows[r].CellCount = n;
    ShotRows[r].Cells = ShotCells[r];
  }
  ShotGroup = TObjsRowGroup{};
  ShotGroup.Caption = "Basic editors";
  ShotGroup.Color = 0xDEFFFF;
  ShotGroup.RowCount = 9;
  ShotGroup.Rows = ShotRows;
  ShotModel = TObjsRows{};
  ShotModel.GroupCount = 1;
  ShotModel.Groups[0] = &ShotGroup;
  ShotModel.ColWidths[0] = 80;
  ShotModel.ColWidths[1] = 100;
  ShotModel.ColWidths[2] = -1;
  return &ShotModel;
}

} // namespace

TEST_F(GridCellsTest, GridOfTheNewEditorsScreenshot) {
  BindDrawingServices(); // the image sources' kind glyphs
  ControlServices.ImageSourceList = Str("None\x02\x02\r\nLogo\x02\x02\r\nFILE = MyFile\x02\x02");
  // The shorter grid leaves room on the form for the header bar, which is added below it at y 340.
  Grid->SetHeight(330);
  AttachGridRows(Grid, MakeShotModel(), false);
  TObjsRow* R = Info.Model->Groups[0]->Rows;
  // Collects the controls the test creates itself. They are freed at the end of the test, apart
  // from those the grid made from the cells' control classes.
  std::vector<TControl*> Own;
  auto Place = [&](int32_t Row, int32_t Cell, TControl* C) {
    Own.push_back(C);
    PlaceRowControl(Grid, C, R[Row].Cells, Cell);
  };
  Place(4, 0, new TGrid_BitBtn_GoToImages(Grid));
  auto* Img = new TGrid_ComboBox_Plain_ImageSource(Grid);
  Img->SetSourceItems(ControlServices.ImageSourceList);
  Img->SetItemIndex(2);
  Place(4, 1, Img);
  Place(5, 0, new TGrid_Btn_MP_File_SourceFile(Grid));
  auto* LC = new TGrid_LeftCaption_White(Grid);
  LC->SetCaption(Str("Left caption"));
  Place(7, 0, LC);
  auto* Tx = new TGrid_Text_Italic(Grid);
  Tx->SetCaption(Str("Italic text"));
  Tx->SetWidth(120);
  Place(7, 1, Tx);
  auto* Tb = new TGrid_ToolBar_Build(Grid);
  Tb->SetBounds(0, 0, 30, 22);
  Place(8, 0, Tb);
  // Pairs of row and item index for the combos the grid created: row 2, for example, shows item 7
  // of the text position list.
  const int32_t Picks[4][2] = {{0, 2}, {1, 0}, {2, 7}, {3, 1}};
  for (const auto& P : Picks)
    if (auto* C = dynamic_cast<TComboBox*>(LiveGridControl(R[P[0]].Cells[0].Control)))
      C->SetItemIndex(P[1]);
  if (auto* L = dynamic_cast<TControl*>(LiveGridControl(R[6].Cells[1].Control)))
    L->SetCaption(Str("Label with a line"));
  RebuildGridRows(Grid, Info.Model, true);
  auto* Bar = new TBarPanel(Form);
  Bar->SetParent(Form);
  Bar->SetBounds(0, 340, 540, 40);
  Bar->SetCaption(Str("Header bar"));
  Bar->Show();
  Pump();
  for (TControl* C : Own) EXPECT_TRUE(C->Visible()) << typeid(*C).name();
  EXPECT_TRUE(Screenshot(Form, "grid_cells"));
  // Cells of kind None hold exactly the controls in Own. Their pointers are cleared before those
  // controls are freed, so the grid's teardown does not touch them, while the controls the grid
  // made stay in their cells.
  for (int32_t r = 0; r < 9; ++r)
    for (int32_t c = 0; c < R[r].CellCount; ++c)
      if (R[r].Cells[c].ControlClass == TGridControlKind::None) R[r].Cells[c].Control = nullptr;
  for (TControl* C : Own) FreeComponent(C);
}

// Closed, a picture combo is one line high (the image-source combo too,
// though its list items are 36 high) and its item is drawn whole inside
// the part its clipped frame leaves visible: the text's ink touches
// neither the top nor the bottom edge of that part.
TEST_F(GridCellsTest, ClosedPictureCombosDrawTheirItemInsideTheField) {
  BindDrawingServices();
  auto* Strip = new TGrid_ComboBox_Plain(Grid);
  Strip->SetItemList("None\nSunken\nBump");
  Strip->SetImageStrip("CBLIST_EDGES", 14, 14);
  auto* Img = new TGrid_ComboBox_Plain_ImageSource(Grid);
  Img->SetSourceItems(Str("None\x02\x02\r\nFILE = Bypass\x02\x02"));
  // Both items measured, "Bump" and "Bypass", have a capital and a descender, so their ink covers
  // nearly the full height of the font and a cut at either edge would show.
  const struct {
    TGrid_ComboBox_Plain* C;
    int32_t Item;
  } Cases[] = {{Strip, 2}, {Img, 1}};
  for (const auto& K : Cases) {
    SCOPED_TRACE(typeid(*K.C).name());
    K.C->SetBounds(10, 10, 150, K.C->Height());
    K.C->SetItemIndex(K.Item);
    K.C->Show();
    Pump();
    HWND H = K.C->Handle();
    EXPECT_EQ(SendMessageA(H, CB_GETITEMHEIGHT, 0, 0), K.C->ItemHeight()); // the list's own height
    RECT Client;
    GetClientRect(H, &Client);
    EXPECT_LE(Client.bottom, 22); // one grid line, whatever the list's items
    RECT Visible = Client;
    InflateRect(&Visible, -2, -2); // the frame the grid combos clip away
    RECT Seen{};
    bool Got = false;
    // The combo's own handler is kept and still does the drawing. The wrapper only notes the
    // rectangle it is given, and it is removed again before the locals it refers to go out of
    // scope.
    const TDrawItemEvent Paint = K.C->OnDrawItem;
    K.C->OnDrawItem = [&](TWinControl* W, int32_t I, const RECT& R, UINT S) {
      // ODS_COMBOBOXEDIT marks the drawing of the closed field. Items drawn for the drop-down list
      // have their own height and must not overwrite Seen.
      if (S & ODS_COMBOBOXEDIT) {
        Seen = R;
        Got = true;
      }
      Paint(W, I, R, S);
    };
    // RDW_UPDATENOW paints before the call returns, while the wrapper is still installed.
    RedrawWindow(H, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Pump();
    K.C->OnDrawItem = Paint;
    ASSERT_TRUE(Got);
    RECT Inside;
    // The intersection equals Seen only if Seen lies wholly within Visible, so one comparison
    // checks all four edges.
    IntersectRect(&Inside, &Seen, &Visible);
    EXPECT_TRUE(EqualRect(&Inside, &Seen)) << Seen.top << ".." << Seen.bottom;
    HDC DC = GetDC(H);
    TEXTMETRICA TM{};
    // Text metrics describe the font selected into the DC, so the combo's font is selected for the
    // measurement and the old one put back before the DC is released.
    HGDIOBJ Old = SelectObject(DC, K.C->Font().Handle());
    GetTextMetricsA(DC, &TM);
    SelectObject(DC, Old);
    EXPECT_GE(Seen.bottom - Seen.top, TM.tmHeight);
    TCanvasBmp Shot(Client.right, Client.bottom);
    // The field is copied from the window's DC in one go, and the pixel scan below then works on
    // the bitmap, after the DC has been released.
    BitBlt(Shot.B.DC, 0, 0, Client.right, Client.bottom, DC, 0, 0, SRCCOPY);
    ReleaseDC(H, DC);
    // Dark ink right of the picture: the item's text.
    int32_t Top = INT32_MAX, Bottom = -1;
    for (int32_t y = Visible.top; y < Visible.bottom; ++y)
      for (int32_t x = Seen.left + 20; x < Seen.left + 100; ++x) {
        const COLORREF P = GetPixel(Shot.B.DC, x, y);
        // The three channels add up to 765 for white and 0 for black. A limit of 200 counts only
        // dark pixels, so light backgrounds and pale edge smoothing are left out.
        if (GetRValue(P) + GetGValue(P) + GetBValue(P) < 200) {
          Top = std::min(Top, y);
          Bottom = std::max(Bottom, y);
        }
      }
    ASSERT_GE(Bottom, 0) << "no text drawn";
    // The outermost visible rows must stay free of ink. In a client area 22 high, Visible covers
    // rows 2 to 19, so the text has to lie within rows 3 to 18.
    EXPECT_GT(Top, Visible.top);
    EXPECT_LT(Bottom, Visible.bottom - 1);
    // Height less internal leading is the font's nominal size, and 2 rows are allowed for letters
    // that do not fill it. With a height of 13 and a leading of 2, at least 9 rows of ink are
    // needed.
    EXPECT_GE(Bottom - Top + 1,
              TM.tmHeight - TM.tmInternalLeading - 2); // capital to descender, uncut
    // Both combos are given the same place on the grid, so this one is hidden before the next is
    // shown and copied from the screen.
    K.C->Hide();
  }
  FreeComponent(Img);
  FreeComponent(Strip);
}
