// The list view on a shown form: columns and their alignment in the window,
// texts the window asks for, header clicks, sorting with the selection
// following its items, multi-selection by clicks and the change events,
// read-only labels, and a shared small-image list that outlives the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/vcl/Forms.h"
#include "ui/vcl/ListView.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// Checks a TListView both through its objects and through messages to its window, so that a
// difference between the two shows up. The fixture fills a report-style list with three columns
// and four items, whose Data holds the order they were added in. OnChange logs that Data into
// Changes, and OnCompare supplies the order when a test calls CustomSort. Tests click items or the
// header, or call the list directly, and then compare captions, selection and window state.
class VclListViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    Form = new TForm(Application);
    Form->SetBounds(40, 40, 520, 360);
    List = new TListView(Form);
    List->SetParent(Form);
    List->SetBounds(8, 8, 480, 300);
    List->SetViewStyle(vsReport);
    List->SetMultiSelect(true);
    List->SetHideSelection(false);
    List->SetReadOnly(true);
    List->AddColumn(Str("Name"), 120);
    List->AddColumn(Str("Size"), 80, taRightJustify);
    List->AddColumn(Str("Kind"), 100, taCenter);
    const char* Names[] = {"delta", "alpha", "charlie", "bravo"};
    const char* Sizes[] = {"40", "100", "3", "25"};
    for (int32_t I = 0; I < 4; ++I) {
      TListItem* It = List->Add();
      It->Caption = Str(Names[I]);
      It->SubItems = {Str(Sizes[I]), Str("File")};
      It->Data = I;
    }
    // Data stays with its item when sorting moves it, so the log names items by their first
    // position; -1 stands for a change without an item.
    List->OnChange = [this](TObject*, TListItem* Item, TItemChange) {
      Changes.push_back(Item ? static_cast<int32_t>(Item->Data) : -1);
    };
    // Column 1 compares as numbers, so 40 comes before 100, which a text compare would reverse.
    // Other columns compare captions. Sorting by column 1 needs a numeric first sub-item in the
    // items, since std::stoi throws on other text.
    List->OnCompare = [](TObject*, TListItem* A, TListItem* B, intptr_t Column, int32_t& R) {
      if (Column == 1)
        R = std::stoi(A->SubItems[0].c_str()) - std::stoi(B->SubItems[0].c_str());
      else
        R = std::string(A->Caption.c_str()).compare(B->Caption.c_str());
    };
    Form->Show();
    Pump();
  }
  void TearDown() override {
    // The OnChange handler captures this fixture, so the form must go while Changes still exists.
    FreeComponent(Form);
    Pump();
  }
  // Asks the window rather than the TListItem. The zeroed buffer makes a missing text come back
  // empty, and texts over 63 characters are cut.
  std::string WindowText(int32_t Item, int32_t Sub) {
    char Buf[64] = {};
    LVITEMA It{};
    It.iSubItem = Sub;
    It.pszText = Buf;
    It.cchTextMax = sizeof Buf;
    SendMessageA(List->Handle(), LVM_GETITEMTEXTA, static_cast<WPARAM>(Item),
                 reinterpret_cast<LPARAM>(&It));
    return Buf;
  }
  std::vector<std::string> Captions() {
    std::vector<std::string> R;
    for (int32_t I = 0; I < List->Count(); ++I) R.push_back(List->Item(I)->Caption.c_str());
    return R;
  }
  // Aims just inside the left edge at half the row's height; the item has to be in view for the
  // click to hit it.
  void ClickItem(int32_t Index, WPARAM Keys = 0) {
    const RECT R = List->ItemRect(Index);
    Click(List, R.left + 4, (R.top + R.bottom) / 2, Keys);
    Pump();
  }
  TForm* Form = nullptr;
  TListView* List = nullptr;
  std::vector<int32_t> Changes;
};

TEST_F(VclListViewTest, ColumnsAndTextsReachTheWindow) {
  HWND H = List->Handle();
  ASSERT_NE(H, nullptr);
  // These styles mirror SetUp: selection shown without focus, several items selectable, labels not
  // editable.
  EXPECT_TRUE(GetWindowLongA(H, GWL_STYLE) & LVS_SHOWSELALWAYS);
  EXPECT_FALSE(GetWindowLongA(H, GWL_STYLE) & LVS_SINGLESEL);
  EXPECT_FALSE(GetWindowLongA(H, GWL_STYLE) & LVS_EDITLABELS);
  // In the order of the AddColumn calls in SetUp; the mask below drops format bits that are not
  // about alignment.
  const int Formats[] = {LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_CENTER};
  for (int32_t C = 0; C < 3; ++C) {
    LVCOLUMNA Col{};
    Col.mask = LVCF_FMT | LVCF_WIDTH;
    ASSERT_TRUE(
        SendMessageA(H, LVM_GETCOLUMNA, static_cast<WPARAM>(C), reinterpret_cast<LPARAM>(&Col)));
    EXPECT_EQ(Col.fmt & LVCFMT_JUSTIFYMASK, Formats[C]) << C;
    EXPECT_EQ(Col.cx, List->Column(C).Width);
  }
  EXPECT_EQ(SendMessageA(H, LVM_GETITEMCOUNT, 0, 0), 4);
  EXPECT_EQ(WindowText(0, 0), "delta");
  EXPECT_EQ(WindowText(1, 1), "100");
  EXPECT_EQ(WindowText(2, 2), "File");
  EXPECT_EQ(WindowText(3, 5), ""); // no such sub-item

  // Re-captioned columns keep their texts through a remade window.
  List->SetColumn(1, Str("Bytes"), 60, taRightJustify);
  List->RecreateWnd();
  // The old handle died with the old window, so it has to be fetched again.
  H = List->Handle();
  char Buf[32] = {};
  LVCOLUMNA Col{};
  Col.mask = LVCF_TEXT | LVCF_WIDTH;
  Col.pszText = Buf;
  Col.cchTextMax = sizeof Buf;
  SendMessageA(H, LVM_GETCOLUMNA, 1, reinterpret_cast<LPARAM>(&Col));
  EXPECT_STREQ(Buf, "Bytes");
  EXPECT_EQ(Col.cx, 60);
  EXPECT_EQ(WindowText(0, 0), "delta");
}

TEST_F(VclListViewTest, HeaderClickAndSortKeepTheSelectionOnItsItems) {
  std::vector<int32_t> Clicked;
  List->OnColumnClick = [&](TObject*, int32_t Column) {
    Clicked.push_back(Column);
    List->CustomSort(Column);
  };
  ClickItem(0); // "delta"
  ASSERT_EQ(List->SelCount(), 1);
  HWND Header = reinterpret_cast<HWND>(SendMessageA(List->Handle(), LVM_GETHEADER, 0, 0));
  ASSERT_NE(Header, nullptr);
  // The second column's header lies right of the first (120 pixels).
  PostMessageA(Header, WM_LBUTTONDOWN, MK_LBUTTON, Point(150, 5));
  PostMessageA(Header, WM_LBUTTONUP, 0, Point(150, 5));
  Pump();
  ASSERT_EQ(Clicked, std::vector<int32_t>{1});
  // By size the order is 3, 25, 40, 100, which takes "delta" from index 0 to 2.
  EXPECT_EQ(Captions(), (std::vector<std::string>{"charlie", "bravo", "delta", "alpha"}));
  EXPECT_EQ(List->Selected()->Caption, Str("delta"));
  EXPECT_EQ(List->Selected()->Index(), 2);
  // The window keeps its own selection state per index, so it is checked apart from the objects:
  // index 2 must have gained it and index 0 lost it.
  const UINT State =
      static_cast<UINT>(SendMessageA(List->Handle(), LVM_GETITEMSTATE, 2, LVIS_SELECTED));
  EXPECT_TRUE(State & LVIS_SELECTED);
  EXPECT_FALSE(SendMessageA(List->Handle(), LVM_GETITEMSTATE, 0, LVIS_SELECTED) & LVIS_SELECTED);
  EXPECT_EQ(WindowText(0, 0), "charlie");
}

TEST_F(VclListViewTest, ClicksSelectAndReportEachChange) {
  ClickItem(1);
  ClickItem(3, MK_CONTROL);
  EXPECT_EQ(List->SelCount(), 2);
  EXPECT_TRUE(List->Item(1)->Selected());
  EXPECT_TRUE(List->Item(3)->Selected());
  // Searched for rather than counted, as one click may report more than one change.
  EXPECT_NE(std::find(Changes.begin(), Changes.end(), 3), Changes.end());
  Changes.clear();
  List->ClearSelection();
  Pump();
  EXPECT_EQ(List->SelCount(), 0);
  // One change for each of the two items that lost their selection; the log was emptied just
  // before so that the clicks do not count.
  EXPECT_EQ(Changes.size(), 2u);
  List->Item(2)->SetSelected(true);
  EXPECT_EQ(List->Selected(), List->Item(2));
  // A shift click selects the range from the anchor.
  ClickItem(0);
  // The plain click on 0 drops the selection set from code and becomes the anchor, so the range is
  // items 0 to 2.
  ClickItem(2, MK_SHIFT);
  EXPECT_EQ(List->SelCount(), 3);
  EXPECT_FALSE(List->Item(3)->Selected());
  List->Clear();
  EXPECT_EQ(List->SelCount(), 0);
  EXPECT_EQ(List->Selected(), nullptr);
  // After Clear an index out of range gives null instead of failing.
  EXPECT_EQ(List->Item(0), nullptr);
}

TEST_F(VclListViewTest, ManyItemsAddedInAnUpdate) {
  List->BeginUpdate();
  for (int32_t I = 0; I < 2000; ++I) List->Add()->Caption = Str(std::to_string(I).c_str());
  List->EndUpdate();
  // The four items from SetUp come first, so the 2000 new ones take indexes 4 to 2003 and the last
  // is captioned 1999.
  EXPECT_EQ(SendMessageA(List->Handle(), LVM_GETITEMCOUNT, 0, 0), 2004);
  EXPECT_EQ(WindowText(2003, 0), "1999");
}

TEST_F(VclListViewTest, SharedSmallImagesOutliveTheList) {
  HIMAGELIST Images = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1);
  ASSERT_NE(Images, nullptr);
  List->SetSmallImages(Images);
  List->Item(0)->ImageIndex = 0;
  EXPECT_EQ(
      reinterpret_cast<HIMAGELIST>(SendMessageA(List->Handle(), LVM_GETIMAGELIST, LVSIL_SMALL, 0)),
      Images);
  // Without this style a list view destroys its image lists along with its window, and the size
  // query below would use a dead handle.
  EXPECT_TRUE(GetWindowLongA(List->Handle(), GWL_STYLE) & LVS_SHAREIMAGELISTS);
  // Freed ahead of the form, so List must not be used from here on; TearDown touches only Form.
  FreeComponent(List);
  Pump();
  int W = 0, H = 0;
  EXPECT_TRUE(ImageList_GetIconSize(Images, &W, &H)); // still alive
  EXPECT_EQ(W, 16);
  // The test created the image list, so it also has to destroy it.
  ImageList_Destroy(Images);
}

} // namespace
