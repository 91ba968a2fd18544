// The builder's controls on a shown form; painters checked on memory
// bitmaps they drew into.
#include <gtest/gtest.h>

#include <functional>

#include "project/grids/UZUD_181_Grids_GlobalTestUtil.h"
#include "ui/controls/UZUD_181_ControlServicesTestSupport.h"
#include "ui/controls/UZUD_181_ComboPlain.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_GridDecor.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// The fixture gives a test one shown form of 500 x 360 with a flat panel filling it. The tests
// create their controls with that panel as owner, so what a test does not free itself goes with
// the form in TearDown.
class ControlsTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    // The control services are shared state outside the fixture. They are reset here and again in
    // TearDown, so a test neither inherits nor leaves behind a changed service.
    ControlServicesTest::ResetWithStandIns();
    Form = new TForm(Application);
    Form->SetBounds(50, 50, 500, 360);
    Panel = new TPanel(Form);
    Panel->SetParent(Form);
    Panel->SetAlign(alClient);
    SetFlatPanel(Panel);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    FreeComponent(Form);
    Pump();
    ControlServicesTest::ResetWithStandIns();
  }
  // The control's painting into a fresh bitmap of its size, pre-filled.
  std::unique_ptr<TBitmap> Painted(TControl* C, COLORREF Fill = 0xFF00FF) {
    // The bitmap has exactly the control's size, so pixel coordinates in the tests are the
    // control's own client coordinates. Pixels the control does not paint keep the fill colour,
    // which lets a test tell unpainted from painted.
    auto B = std::make_unique<TBitmap>(C->Width(), C->Height());
    RECT R{0, 0, C->Width(), C->Height()};
    HBRUSH Br = CreateSolidBrush(Fill);
    FillRect(B->DC(), &R, Br);
    DeleteObject(Br);
    // WM_PRINTCLIENT asks the window procedure to draw the client area into the device context
    // passed in wParam. The result therefore does not depend on the form being uncovered on the
    // screen.
    SendMessageA(C->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(B->DC()), PRF_CLIENT);
    return B;
  }
  // Right and bottom of Area are exclusive, so RECT{0, 0, 10, 35} covers 10 x 35 = 350 pixels.
  // Colours are COLORREF values with red in the low byte: 0x000080 is a dark red and 0x800000 a
  // dark blue.
  static int32_t CountColour(TBitmap& B, COLORREF C, RECT Area) {
    int32_t N = 0;
    for (int32_t Y = Area.top; Y < Area.bottom; ++Y)
      for (int32_t X = Area.left; X < Area.right; ++X)
        if (GetPixel(B.DC(), X, Y) == C) ++N;
    return N;
  }
  TWatchdog Dog;
  TForm* Form = nullptr;
  TPanel* Panel = nullptr;
};

} // namespace

// ---- Standard look, tool bar, tab control ----

TEST_F(ControlsTest, FlatLookAndToolBarSizes) {
  TEdit* E = CreateFlatEdit(Panel);
  EXPECT_EQ(E->Width(), 129);
  EXPECT_EQ(E->Height(), 14);
  EXPECT_EQ(E->Font().Name(), "Tahoma");
  EXPECT_EQ(E->Font().Height(), -11);
  EXPECT_FALSE(GetWindowLongA(E->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) << "borderless";
  TMemo* M = CreateFlatMemoVScroll(Panel);
  EXPECT_EQ(M->Height(), 42);
  EXPECT_TRUE(GetWindowLongA(M->Handle(), GWL_STYLE) & WS_VSCROLL);
  TPanel* Swatch = CreateSwatchPanel(Panel);
  EXPECT_EQ(Swatch->Color(), clGray);

  auto* Bar = new TToolBar_Bar(Panel);
  Bar->SetParent(Panel);
  int32_t Clicks = 0;
  TToolButton_Bar* A = Bar->AddButton(0, "First", [&](TObject*) { ++Clicks; });
  TToolButton_Bar* Sep = Bar->AddSeparator();
  TToolButton_Bar* C = Bar->AddCheckButton(1, "Check", nullptr);
  EXPECT_EQ(A->Width(), 23);
  EXPECT_EQ(A->Height(), 22);
  EXPECT_EQ(Sep->Width(), 4);
  // The bar places its buttons without gaps: 23 pixels for the first button put the separator at
  // 23, and its 4 pixels put the check button at 27.
  EXPECT_EQ(Sep->Left(), 23);
  EXPECT_EQ(C->Left(), 27);
  EXPECT_EQ(C->Style(), tbsCheck);
  EXPECT_TRUE(A->ShowHint);
  EXPECT_EQ(A->Hint, "First");
  Click(A, 5, 5);
  EXPECT_EQ(Clicks, 1);
  // Hiding a button moves the others up.
  A->SetVisible(false);
  EXPECT_EQ(Sep->Left(), 0);
  // The hidden button no longer counts, so the width drops from 23 + 4 + 23 = 50 to 27.
  EXPECT_EQ(Bar->ButtonsWidth(), 4 + 23);
}

// While VisibilityLock is set, hiding and showing the tab control must leave VisibleChanges alone.
// After it is released a single hide has to add exactly one.
TEST_F(ControlsTest, PropTabControlVisibilityLock) {
  auto* T = new TPropTabControl(Panel);
  ASSERT_EQ(T->Parent(), Panel);
  ASSERT_NE(T->ClientPanel, nullptr);
  EXPECT_EQ(T->ClientPanel->Parent(), T);
  EXPECT_TRUE(T->OwnerDraw());
  // The counter is compared with this starting value instead of zero, so changes counted during
  // construction do not disturb the test.
  const int32_t Before = T->VisibleChanges;
  T->VisibilityLock = 1;
  T->SetVisible(false);
  T->SetVisible(true);
  EXPECT_EQ(T->VisibleChanges, Before);
  T->VisibilityLock = 0;
  T->SetVisible(false);
  EXPECT_EQ(T->VisibleChanges, Before + 1);
  int32_t Changes = 0;
  T->OnChange = [&](TObject*) { ++Changes; };
  T->DoChange();
  EXPECT_EQ(Changes, 1);
}

// ---- Splitters ----

TEST_F(ControlsTest, VerticalSplitterFactoriesKeepTheAlignOrder) {
  // The tree panel takes 120 pixels at the left and the second panel fills the rest. A splitter
  // that lands anywhere but between them in the align order would fail the positions below: 120
  // for the splitter and 120 + 3 = 123 for the rest.
  auto* Tree = new TPanel(Panel);
  Tree->SetAlign(alLeft);
  Tree->SetWidth(120);
  Tree->SetParent(Panel);
  auto* Rest = new TPanel(Panel);
  Rest->SetAlign(alClient);
  Rest->SetParent(Panel);
  TSplitter_GlobalMain* S = CreateMainSplitter(Panel, Tree);
  EXPECT_EQ(S->Left(), 120);
  EXPECT_EQ(S->Width(), 3);
  EXPECT_FALSE(S->Beveled);
  EXPECT_EQ(S->Cursor, crSizeWE);
  EXPECT_EQ(Rest->Left(), 123);
  EXPECT_EQ(S->FindControl(), Tree);
  // The drag goes from x = 1 to x = 31, which is 30 pixels to the right, so the tree grows from
  // 120 to 150 and the splitter follows its edge.
  Drag(S, 1, 40, 31, 40);
  EXPECT_EQ(Tree->Width(), 150);
  EXPECT_EQ(S->Left(), 150);
  TSplitter_FolderTree* F =
      CreateFolderTreeSplitter(Panel, Rest, Tree, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(F->Width(), 4);
}

TEST_F(ControlsTest, SplitterFactoriesPlaceEachKind) {
  auto* Left = new TPanel(Panel);
  Left->SetAlign(alLeft);
  Left->SetWidth(100);
  Left->SetParent(Panel);
  auto* Above = new TPanel(Panel);
  Above->SetAlign(alTop);
  Above->SetHeight(40);
  Above->SetParent(Panel);
  struct TCase {
    const char* Name;
    // The factories are kept as functions and called inside the loop, so a splitter is created
    // only when its own case runs and the cases do not influence each other's layout.
    std::function<TSplitter*()> Make;
    TAlign Align;
    int32_t Size;
    TCursor Cursor;
  };
  const TCase Cases[] = {
      {"dialogs tree", [&] { return CreateDialogsTreeSplitter(Panel, Left); }, alLeft, 3, crSizeWE},
      {"main left", [&] { return CreateMainLeftSplitter(Panel, Left); }, alLeft, 3, crSizeWE},
      {"folder tree",
       [&] {
         return CreateFolderTreeSplitter(Panel, Left, Left, nullptr, nullptr, nullptr, nullptr);
       },
       alLeft, 4, crSizeWE},
      {"global hor", [&] { return CreateGlobalHorSplitter(Panel, Above); }, alTop, 5, crSizeNS},
      {"help procedures", [&] { return CreateHelpProceduresSplitter(Panel, Above); }, alTop, 5,
       crSizeNS},
      {"props top", [&] { return CreatePropsTopSplitter(Panel, Above, nullptr, nullptr); }, alTop,
       3, crSizeNS},
  };
  // Owner, parent, visibility and the missing bevel are expected alike from the factories in the
  // table; alignment, thickness and cursor come from the case. Thickness means width for alLeft
  // and height for alTop.
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TSplitter* S = C.Make();
    EXPECT_EQ(S->Owner(), Panel);
    EXPECT_EQ(S->Parent(), Panel);
    EXPECT_TRUE(S->Visible());
    EXPECT_EQ(S->Align(), C.Align);
    EXPECT_FALSE(S->Beveled);
    EXPECT_EQ(S->Cursor, C.Cursor);
    if (C.Align == alLeft) {
      EXPECT_EQ(S->Width(), C.Size);
      EXPECT_EQ(S->Left(), 100) << "right beside the control in the align order";
      EXPECT_EQ(S->FindControl(), Left);
    } else {
      EXPECT_EQ(S->Height(), C.Size);
      EXPECT_EQ(S->Top(), 40) << "right below the control above";
    }
    // The splitter is freed before the next case, so the next factory again finds just the two
    // panels at 100 and 40.
    FreeComponent(S);
  }
}

// The same splitter is painted with and without a control in its Tag. The tag control decides
// whether black lines are drawn at all and how far down the silver left line starts.
TEST_F(ControlsTest, GlobalMainSplitterLines) {
  struct TCase {
    const char* Name;
    bool WithTag;
  };
  for (const TCase& C : {TCase{"no tag control", false}, TCase{"tag control", true}}) {
    SCOPED_TRACE(C.Name);
    auto* Mark = new TPanel(Panel);
    Mark->SetBounds(0, 10, 50, 30);
    Mark->SetParent(Panel);
    auto* S = new TSplitter_GlobalMain(Panel);
    S->SetAlign(alNone);
    S->SetBounds(200, 0, 6, 100);
    S->SetParent(Panel);
    S->SetColor(clWhite);
    S->SetFlatFill(true);
    S->SetLeftLine(true);
    // The Tag carries the address of a control as an integer. Its bounds are read when the
    // splitter paints, so Mark has to live until Painted has returned and is freed after the
    // splitter.
    if (C.WithTag) S->Tag = reinterpret_cast<intptr_t>(Mark);
    auto B = Painted(S);
    const int32_t Black = CountColour(*B, 0, RECT{0, 0, 6, 100});
    if (!C.WithTag) {
      EXPECT_EQ(Black, 0);
      EXPECT_EQ(B->Canvas().Pixel(2, 0), 0xC0C0C0u) << "the left line starts at the top";
    } else {
      // Mark ends at 10 + 30 = 40, and the black drawing begins 5 pixels above that. At x = 4 it
      // is found one row lower, at 36, and the silver left line shows only further down.
      EXPECT_EQ(B->Canvas().Pixel(0, 35), 0u); // y = 10 + 30 - 5
      EXPECT_EQ(B->Canvas().Pixel(4, 36), 0u);
      EXPECT_EQ(B->Canvas().Pixel(2, 20), 0xFFFFFFu) << "no left line above y";
      EXPECT_EQ(B->Canvas().Pixel(2, 60), 0xC0C0C0u);
    }
    FreeComponent(S);
    FreeComponent(Mark);
  }
}

TEST_F(ControlsTest, PropsSplitterFoldBox) {
  auto* Above = new TPanel(Panel);
  Above->SetAlign(alClient);
  Above->SetParent(Panel);
  auto* Attached = new TPanel(Panel);
  Attached->SetAlign(alBottom);
  Attached->SetHeight(80);
  Attached->SetParent(Panel);
  // Without an attached control the fold box does nothing.
  TSplitter_PropsHor* None = CreatePropsSplitter(Panel, Above, nullptr, false);
  EXPECT_EQ(None->Height(), 18);
  EXPECT_EQ(None->GripSize, 6);
  // The toggle box is given in the splitter's own client coordinates, so it can be used directly
  // for clicks and for reading pixels of the painted bitmap.
  RECT Box = None->GetToggleBox();
  EXPECT_EQ(Box.right - Box.left, 11);
  Click(None, Box.left + 5, Box.top + 5);
  EXPECT_FALSE(None->IsCollapsed());
  FreeComponent(None);
  // With one: a click in the box folds it, another unfolds it, no drag.
  TSplitter_PropsHor* S = CreatePropsSplitter(Panel, Above, Attached, true);
  EXPECT_EQ(S->Top() + S->Height(), Attached->Top()) << "right above the attached control";
  Box = S->GetToggleBox();
  // Expanded: the unfold glyph (offset 39 of the strip) and a maroon caption.
  S->SetCaption("Properties");
  auto Open = Painted(S);
  EXPECT_EQ(Open->Canvas().Pixel(Box.left + 1, Box.top + 1), 0x800000u);
  EXPECT_GT(CountColour(*Open, 0x000080, RECT{0, 0, S->Width(), S->Height()}), 0);
  Click(S, Box.left + 5, Box.top + 5);
  EXPECT_TRUE(S->IsCollapsed());
  // Collapsed: the fold glyph (offset 0) and a black caption.
  const RECT Folded = S->GetToggleBox();
  auto Shut = Painted(S);
  EXPECT_EQ(Shut->Canvas().Pixel(Folded.left + 1, Folded.top + 1), 0x808080u);
  EXPECT_EQ(CountColour(*Shut, 0x000080, RECT{0, 0, S->Width(), S->Height()}), 0);
  EXPECT_FALSE(Attached->Visible());
  // A folded attached control is hidden and takes no space, so the splitter moves down to the
  // panel's bottom edge.
  EXPECT_EQ(S->Top() + S->Height(), Panel->ClientHeight());
  Box = S->GetToggleBox();
  Click(S, Box.left + 5, Box.top + 5);
  EXPECT_FALSE(S->IsCollapsed());
  // Unfolding must bring back the height from before the fold, not some default height.
  EXPECT_EQ(Attached->Height(), 80);
  // A drag on the grip band resizes the attached control.
  Drag(S, 50, 2, 50, -18);
  // The mouse moves from y = 2 to y = -18, 20 pixels up. The attached control lies below the
  // splitter and grows by that amount, from 80 to 100.
  EXPECT_EQ(Attached->Height(), 100);
  // A press below the grip band starts no drag.
  const RECT Grip = S->GripRect();
  EXPECT_EQ(Grip.bottom - Grip.top, 6);
  // This is the same 20 pixel movement as above and differs just in where it starts, so an
  // unchanged height of 100 shows that the grip band decides.
  Drag(S, 50, Grip.bottom + 2, 50, Grip.bottom - 18);
  EXPECT_EQ(Attached->Height(), 100);
  // The panel's resize keeps bottom panels below height - 80.
  Panel->SetHeight(150);
  // With a panel height of 150 the limit is 150 - 80 = 70, so the attached control has to give up
  // at least 30 of its 100 pixels.
  EXPECT_LE(Attached->Height(), 70);
}

TEST_F(ControlsTest, PropsTopSplitterSavesThePanelsResizeHandler) {
  int32_t Calls = 0;
  // The handler must be in place before the factory runs, because the factory keeps the one it
  // finds in SavedOnResize and puts its own in the panel.
  Panel->OnResize = [&](TObject*) { ++Calls; };
  auto* Above = new TPanel(Panel);
  Above->SetAlign(alTop);
  Above->SetHeight(30);
  Above->SetParent(Panel);
  TSplitter_PropsHor_Top* S = CreatePropsTopSplitter(Panel, Above, nullptr, nullptr);
  EXPECT_EQ(S->Top(), 30);
  EXPECT_EQ(S->Height(), 3);
  EXPECT_TRUE(S->TopStyle);
  ASSERT_TRUE(Panel->SavedOnResize);
  // Widening the form by 20 pixels resizes the client-aligned panel once, which is why exactly one
  // call is expected.
  Form->SetBounds(Form->Left(), Form->Top(), Form->Width() + 20, Form->Height());
  Pump();
  EXPECT_EQ(Calls, 1) << "the saved handler still runs";
}

// ---- Plain combo box ----

TEST_F(ControlsTest, ComboStyleTableAndEditableFlag) {
  // The mask 0x33 keeps the combo type bits and the two owner-draw bits of the window style. An
  // editable owner-drawn combo uses the drop-down type 2 in place of the list type 3, so 0x13
  // becomes 0x12 and 0x23 becomes 0x22.
  struct TCase {
    TComboBoxStyle Style;
    bool Editable;
    DWORD Bits;
  };
  const TCase Cases[] = {
      {csDropDown, false, 0x02},          {csDropDownList, false, 0x03},
      {csOwnerDrawFixed, false, 0x13},    {csOwnerDrawFixed, true, 0x12},
      {csOwnerDrawVariable, false, 0x23}, {csOwnerDrawVariable, true, 0x22},
  };
  for (const TCase& C : Cases) {
    auto* Combo = new TComboBox_Plain(Panel);
    Combo->SetStyle(C.Style);
    // The field is set before the combo gets its parent, so the window is created with the right
    // style at once. On a combo that already has a window SetEditable is used, which recreates it,
    // as tested below.
    Combo->EditableOwnerDraw = C.Editable;
    Combo->SetParent(Panel);
    EXPECT_EQ(GetWindowLongA(Combo->Handle(), GWL_STYLE) & 0x33, static_cast<LONG>(C.Bits))
        << "style " << int(C.Style) << " editable " << C.Editable;
    FreeComponent(Combo);
  }
  TComboBox_Plain* G = CreateGridCombo100(Panel);
  EXPECT_EQ(G->Left(), -1002);
  EXPECT_EQ(G->Width(), 102);
  EXPECT_EQ(G->ItemHeight(), 14);
  const int32_t Made = G->HandleCreations();
  G->SetEditable(false);
  EXPECT_EQ(G->HandleCreations(), Made) << "the same value recreates nothing";
  G->SetEditable(true);
  EXPECT_EQ(G->HandleCreations(), Made + 1);
  // Placed by the grid: the window is clipped 2 pixels inside its border.
  G->SetBounds(10, 10, 120, G->Height());
  Pump();
  // GetWindowRgn copies into a region that must already exist, hence the empty one made here. It
  // returns ERROR for a window without a region, and the caller keeps ownership of the region and
  // deletes it.
  HRGN Region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(G->Handle(), Region), ERROR);
  RECT Box;
  GetRgnBox(Region, &Box);
  DeleteObject(Region);
  EXPECT_EQ(Box.left, 2);
  EXPECT_EQ(Box.top, 2);
  // The right edge is 120 - 2 = 118, matching the 2 pixels left out at the left and top.
  EXPECT_EQ(Box.right, 118);
}

TEST_F(ControlsTest, ComboItemPainting) {
  TComboBox_Plain* C = CreateGridCombo(Panel, 200);
  SetupTwoColumnCombo(C, 200);
  C->Items().Add("Whole text");
  // The character 2 separates the fields of an item. The escape ends before the h because h is no
  // hex digit; a field beginning with a digit or a letter from a to f would be swallowed by the
  // escape and needs a split literal.
  C->Items().Add("Left\x02hidden");
  C->Items().Add("Left\x02hidden\x02Right");
  const RECT Item{0, 0, 200, 16};
  // Draw points the combo's canvas at a bitmap for one item and clears the handle before
  // returning, so the canvas does not keep the device context of a bitmap that is later destroyed.
  auto Draw = [&](int32_t Index, int32_t Divider) {
    auto B = std::make_unique<TBitmap>(200, 16);
    C->DividerPosition = Divider;
    C->Canvas().Handle = B->DC();
    SelectObject(B->DC(), C->Font().Handle());
    C->DrawTwoColumnItem(Index, Item, 0);
    C->Canvas().Handle = nullptr;
    return B;
  };
  // Ink counts the pixels in a range of columns that are neither white nor silver, so background
  // and silver lines do not pass for text.
  auto Ink = [](TBitmap& B, int32_t From, int32_t To) {
    int32_t N = 0;
    for (int32_t Y = 0; Y < 16; ++Y)
      for (int32_t X = From; X < To; ++X) {
        const COLORREF P = B.Canvas().Pixel(X, Y);
        if (P != 0xFFFFFF && P != 0xC0C0C0) ++N;
      }
    return N;
  };
  // The default divider keeps the second column out of sight.
  EXPECT_EQ(Ink(*Draw(2, ScaleByScreenFactor(10000)), 60, 200), 0);
  // The count starts at 84, a few pixels right of the divider at 80, so text of the first column
  // that ends at the divider is not taken for the second.
  EXPECT_GT(Ink(*Draw(2, 80), 84, 200), 0);
  EXPECT_EQ(Ink(*Draw(1, 80), 84, 200), 0) << "two fields: the second column stays empty";
  EXPECT_GT(Ink(*Draw(0, 80), 0, 80), 0) << "no separator: all in the first column";
  // The edit field of a plain item is never filled.
  auto B = std::make_unique<TBitmap>(200, 16);
  HBRUSH Magenta = CreateSolidBrush(0xFF00FF);
  FillRect(B->DC(), &Item, Magenta);
  DeleteObject(Magenta);
  C->Canvas().Handle = B->DC();
  // The flag is set by hand to stand for the drawing of the edit field. The magenta pixel at the
  // far right corner must survive even though the item is drawn as selected.
  C->DrawingEditField = 1;
  C->DrawPlainItem(0, Item, ODS_SELECTED);
  C->DrawingEditField = 0;
  C->Canvas().Handle = nullptr;
  EXPECT_EQ(B->Canvas().Pixel(199, 0), 0xFF00FFu);
}

// ---- Grid decorations ----

TEST_F(ControlsTest, ArrowLinePainting) {
  auto* L = new TGrid_ArrowLine(Panel);
  L->SetParent(Panel);
  L->SetBounds(0, 0, 10, 80);
  L->SetVisible(true);
  auto Disabled = Painted(L, 0xFFFFFF);
  EXPECT_GT(CountColour(*Disabled, 0xC0C0C0, RECT{0, 0, 10, 80}), 40);
  EXPECT_EQ(CountColour(*Disabled, 0x000080, RECT{0, 0, 10, 80}), 0);
  L->SetEnabled(true);
  auto Enabled = Painted(L, 0xFFFFFF);
  EXPECT_GT(CountColour(*Enabled, 0x000080, RECT{0, 0, 10, 80}), 40);
  // Shorter than the start offset plus 5: nothing.
  L->SetHeight(35);
  auto Short = Painted(L, 0xFFFFFF);
  // The bitmap holds 10 x 35 = 350 pixels, and all of them must still be the white fill.
  EXPECT_EQ(CountColour(*Short, 0xFFFFFF, RECT{0, 0, 10, 35}), 350);
  // The same start offset repaints nothing.
  L->Update();
  Pump();
  // The Update and Pump before this line settle paints left over from the height change, so a
  // later difference could come only from SetVStart.
  const int32_t Paints = L->Paints;
  L->SetVStart(30);
  Pump();
  EXPECT_EQ(L->Paints, Paints);
}

TEST_F(ControlsTest, EdgesEditorTogglesAndReports) {
  auto* E = new TGrid_Borders(Panel);
  TCellKeyBinding Binding;
  Binding.OnStore = TGridStoreRoutine::StoreBorders;
  // The Tag carries the address of the binding. Through it the control finds the store routine to
  // call, and it keeps the chosen edges as bits in Scratch.
  E->Tag = reinterpret_cast<intptr_t>(&Binding);
  E->SetParent(Panel);
  E->SetBounds(10, 10, 34, 34);
  E->SetVisible(true);
  int32_t Reports = 0;
  RegisterGridStoreRoutine(TGridStoreRoutine::StoreBorders,
                           [&](void* C, TCellKeyBinding& B, int32_t) {
                             EXPECT_EQ(C, E);
                             EXPECT_EQ(&B, &Binding);
                             ++Reports;
                           });
  Click(E, 4, 17); // the left edge
  EXPECT_EQ(Binding.Scratch, 1);
  Click(E, 17, 29); // the bottom edge
  // The edges are separate bits, 1 for the left and 8 for the bottom. Both set give 9, and the
  // second click on the left clears just its own bit and leaves 8.
  EXPECT_EQ(Binding.Scratch, 1 | 8);
  Click(E, 4, 17);
  EXPECT_EQ(Binding.Scratch, 8) << "a second click on the left edge restores it";
  Click(E, 17, 17); // the middle: no edge
  EXPECT_EQ(Binding.Scratch, 8);
  // Of the four clicks the one in the middle changes nothing and is not reported, which leaves
  // three reports.
  EXPECT_EQ(Reports, 3);
  // The registered routine refers to local variables of this test, so it has to be removed before
  // they go out of scope.
  ClearGridRoutines();
  auto B = Painted(E, 0xFFFFFF);
  EXPECT_EQ(B->Canvas().Pixel(17, 28), 0x000080u) << "a set edge is drawn maroon";
  EXPECT_NE(B->Canvas().Pixel(5, 17), 0x000080u);
}

TEST_F(ControlsTest, SwitchButtonGlyphFollowsDown) {
  auto* S = new TSwitchSpeedButton_Expand(Panel);
  auto* Other = new TSwitchSpeedButton_Extract(Panel);
  // Speed buttons with the same group index release one another when pressed. Different indexes
  // let the two switches be down independently.
  EXPECT_NE(S->GroupIndex, Other->GroupIndex) << "a group of its own";
  EXPECT_EQ(S->Hint, "Expand/compress line");
  S->SetParent(Panel);
  S->SetBounds(10, 10, 15, 15);
  S->SetVisible(true);
  auto Up = Painted(S);
  // The glyph's centre is green while the button is up and red, 0x0000C0, once it is down.
  EXPECT_EQ(Up->Canvas().Pixel(7, 7), 0x00C000u);
  Click(S, 7, 7);
  EXPECT_TRUE(S->Down());
  auto Down = Painted(S);
  EXPECT_EQ(Down->Canvas().Pixel(7, 7), 0x0000C0u);
  Click(S, 7, 7);
  EXPECT_FALSE(S->Down()) << "all up is allowed";
  EXPECT_FALSE(S->PressedFlag);
}

TEST_F(ControlsTest, PlainPanelsDefaults) {
  auto* P = new TGrid_PlainPanel(Panel);
  EXPECT_EQ(P->Width(), 100);
  EXPECT_EQ(P->Height(), 16);
  EXPECT_FALSE(P->Visible());
  // A new plain panel is hidden and parked at -1000, so it does not appear over its parent before
  // someone places it.
  EXPECT_EQ(P->Left(), -1000);
  EXPECT_FALSE(P->ShowCaption);
  auto* Sep = new TGrid_PlainPanel_Separator(Panel);
  EXPECT_EQ(Sep->Height(), 4);
  EXPECT_EQ(Sep->BorderStyle(), bsSingle);
  auto* Tab = new TGrid_PlainPanel_TabPaint_ExVersionsColor(Panel);
  EXPECT_EQ(Tab->Height(), 19);
  EXPECT_EQ(Tab->BandKind, 33);
  auto* Silver = new TGrid_PlainPanel_BottomBorderSilver(Panel);
  Silver->SetParent(Panel);
  Silver->SetBounds(0, 0, 40, 10);
  Silver->SetVisible(true);
  auto B = Painted(Silver);
  // The panel is 10 pixels high, so y = 9 is its last row and carries the silver border; a row in
  // the middle keeps the white background.
  EXPECT_EQ(B->Canvas().Pixel(5, 9), 0xC0C0C0u);
  EXPECT_EQ(B->Canvas().Pixel(5, 5), 0xFFFFFFu);
  auto* Types = new TGrid_PlainPanel_GroupTypesColor(Panel);
  EXPECT_EQ(Types->BorderStyle(), bsNone) << "unlike the bordered panel it derives from";
  EXPECT_EQ(ColorToRGB(Types->Color()), 0xFFF8F0u);
  EXPECT_EQ(Types->Font().Name(), "Tahoma");
  // The panel is created in place without a variable; Panel owns it and frees it later.
  EXPECT_EQ(ColorToRGB((new TGrid_PlainPanel_GenericFields(Panel))->Color()), 0xDEFFFFu);
  // The information text: a black line on top of a pale yellow field.
  auto* Info = new TGrid_InfoText(Panel);
  Info->SetParent(Panel);
  Info->SetBounds(0, 0, 60, 20);
  Info->SetVisible(true);
  auto I = Painted(Info);
  EXPECT_EQ(I->Canvas().Pixel(30, 0), 0x000000u);
  EXPECT_EQ(I->Canvas().Pixel(58, 18), 0xDEFFFFu);
}
