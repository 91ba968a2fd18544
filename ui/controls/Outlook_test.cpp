// The outlook bar: its stored form read back, the captions' lines, the
// layout of the main window's style, scrolling, keys, clicks and a damaged
// stream, on a shown form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/controls/UZUD_181_ControlServicesTestSupport.h"
#include "ui/controls/Outlook.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// Gives the tests a std::string, which they can search, cut and compare, and which gtest prints
// when a check fails.
std::string S(const Str& Text) {
  return std::string(Text.View());
}

// Writes named string values the way the class library streams them.
class TLines : public TPersistent {
public:
  // Pairs of property name and value, written in the order they stand here.
  std::vector<std::pair<std::string, std::string>> Values;
  // Only a writer is given, so this object can make a stream but not read one back. The writer
  // refers to the element in Values, so the list must stay unchanged until the stream is written.
  void DefineProperties(TFiler& F) override {
    for (auto& V : Values)
      F.DefineProperty(
          Str(V.first.c_str()), nullptr, [&V](TWriter& W) { W.WriteString(Str(V.second.c_str())); },
          true);
  }
};

// Gives each test a fresh form, already shown, with a filled bar on it, so tabs, selection and
// scrolling start from the same state.
class OutlookTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    // Must come before NewBar, since filling the bar fetches its pictures by name through the
    // controls' picture loader.
    ControlServicesTest::ResetWithStandIns();
    Form = new TForm(Application);
    Form->SetBounds(30, 30, 400, 400);
    // The scrolling test depends on this height. Headers and band take 118 of the 268 pixels, and
    // the 150 left hold two whole rows of 64.
    Form->SetClientSize(400, 268);
    Bar = NewBar(Form);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    // The form owns Bar and whatever else a test created with Form as owner, so none of them is
    // deleted separately. The pump afterwards handles messages still waiting.
    FreeComponent(Form);
    Pump();
  }
  // The main window's way: style 7, headers 120 wide, the table's items.
  static TOutlook* NewBar(TWinControl* Parent) {
    // Parent is the owner as well as the window parent, so the caller must not delete the bar.
    auto* B = new TOutlook(Parent);
    B->SetParent(Parent);
    B->SetStyle(7);
    B->SetHeaderWidth(120);
    B->SetWidth(130);
    LoadMainOutlookBar(*B);
    return B;
  }
  // Captions of the active tab's items, in panel order. Panels of the other tabs exist too but are
  // not in the scroll box, so the parent tells them apart. Items scrolled out of view are still
  // included.
  std::vector<std::string> Shown() const {
    std::vector<std::string> R;
    for (int32_t I = 0; I < Bar->ItemPanelCount(); ++I)
      if (Bar->ItemPanel(I)->Parent() == Bar->ScrollBox())
        R.push_back(S(Bar->ItemPanel(I)->ItemLabel->Caption()));
    return R;
  }
  TForm* Form = nullptr;
  TOutlook* Bar = nullptr;
  TWatchdog Dog;
};

TEST_F(OutlookTest, StoredFormReadsBackCaptionsPicturesAndActiveTab) {
  EXPECT_TRUE(Screenshot(Form, "outlook_bar"));
  // Differs from tab 1, which LoadMainOutlookBar makes active, so finding 3 in the other bar shows
  // that the value came from the stream.
  Bar->SetActiveTab(3);
  const Str Data = Bar->SaveToStream();
  // The stored values in their order, the images as a common-controls list.
  const std::string D = S(Data);
  const size_t At = D.find("ActiveTab"), H = D.find("Items.Headers"), C = D.find("Items.Contents"),
               I = D.find("Items.Images");
  // Only the last name needs its own check. A name that is not found gives npos, the largest
  // size_t, so if one of the other three were missing the order test below would fail, but a
  // missing last name would pass it.
  ASSERT_NE(I, std::string::npos);
  EXPECT_TRUE(At < H && H < C && C < I);
  EXPECT_NE(D.find("&Global\r\n&Items to install\r\n&Forms\r\nInfos - &Repository\r\n"),
            std::string::npos);
  // Tabs are numbered from 0 in the stored lines, though the items' methods count them from 1.
  EXPECT_NE(D.find("0\r\nMain\r\nOutput files\r\n"), std::string::npos);
  // Skips the 12 characters of "Items.Images", then one type byte and four bytes of length.
  EXPECT_EQ(D.substr(I + 12 + 5, 2), "IL") << "type byte and length, then the list";

  auto* Other = new TOutlook(Form);
  Other->SetParent(Form);
  Other->SetStyle(7);
  ASSERT_TRUE(Other->LoadFromStream(Data));
  EXPECT_EQ(Other->ActiveTab(), 3);
  TOutlookItems& A = Bar->Items();
  TOutlookItems& B = Other->Items();
  ASSERT_EQ(B.Count(0), 4);
  for (int32_t T = 1; T <= 4; ++T) {
    EXPECT_EQ(B.HeaderCaption(T), A.HeaderCaption(T));
    ASSERT_EQ(B.Count(T), A.Count(T));
    for (int32_t K = 1; K <= A.Count(T); ++K) {
      SCOPED_TRACE(S(A.ItemCaption(T, K)));
      EXPECT_EQ(B.ItemCaption(T, K), A.ItemCaption(T, K));
      TPicture* PA = A.ItemPicture(T, K);
      TPicture* PB = B.ItemPicture(T, K);
      ASSERT_TRUE(PA && PB);
      // Checked before the pixels are read, so that 16, 16 is known to be inside the picture
      // across its width.
      ASSERT_EQ(PB->Width(), 32);
      EXPECT_EQ(GetPixel(PB->Bitmap().DC(), 16, 16), GetPixel(PA->Bitmap().DC(), 16, 16));
      // Equal pixels alone would also pass for two blank pictures, so the middle must be neither
      // white nor the magenta of the mask.
      EXPECT_NE(GetPixel(PA->Bitmap().DC(), 16, 16), RGB(255, 255, 255)) << "a picture, not blank";
      EXPECT_NE(GetPixel(PA->Bitmap().DC(), 16, 16), RGB(255, 0, 255));
      EXPECT_TRUE(PB->Transparent());
      EXPECT_EQ(GetPixel(PB->Bitmap().DC(), 0, 0), RGB(255, 0, 255)) << "the mask kept";
    }
  }
  // Out of range: empty captions and no picture.
  EXPECT_EQ(B.Count(5), 0);
  EXPECT_EQ(B.HeaderCaption(0), "");
  // Tab 2 has five items, so 6 is the first number past its end.
  EXPECT_EQ(B.ItemCaption(2, 6), "");
  EXPECT_EQ(B.ItemPicture(9, 1), nullptr);
  // Panels are numbered across all tabs, so panel 0 belongs to tab 1. It is selected even though
  // tab 3 is the active one.
  EXPECT_EQ(Other->SelectedItem(), Other->ItemPanel(0)->ItemLabel) << "the first item selected";
}

TEST_F(OutlookTest, ContentsLinesGoToTheirTabs) {
  struct TCase {
    const char* Name;
    const char* Headers;
    const char* Contents;
    std::vector<std::vector<std::string>> Want;
  };
  // A line starts a tab only if it is the next number due. In the second case 0 opens tab 1 and 1
  // is due next, so 5 is kept as a caption, and the following 1 opens tab 2.
  const TCase Cases[] = {
      {"numbers start tabs", "X\r\nY\r\n", "0\r\nA\r\n1\r\nB\r\nC\r\n", {{"A"}, {"B", "C"}}},
      {"a number out of turn is a caption", "X\r\nY\r\n", "0\r\n5\r\n1\r\nB\r\n", {{"5"}, {"B"}}},
      {"a caption 1 in tab 1 starts tab 2", "X\r\nY\r\n", "0\r\nA\r\n1\r\n", {{"A"}, {}}},
      {"lines before the first number dropped", "X\r\n", "A\r\n0\r\nB\r\n", {{"B"}}},
      {"tabs past the headers dropped", "X\r\n", "0\r\nA\r\n1\r\nB\r\n", {{"A"}}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TLines L;
    // The names lack the "Items." prefix because the items are read directly here, not as a
    // property of a bar.
    L.Values = {{"Headers", Case.Headers}, {"Contents", Case.Contents}};
    // Items can be filled and read without a bar.
    TOutlookItems Items(nullptr);
    ReadPersistentProperties(Items, WriteComponentProperties(L));
    // The number of tabs comes from the header lines, however many numbers the contents hold.
    ASSERT_EQ(Items.Count(0), static_cast<int32_t>(Case.Want.size()));
    for (size_t T = 0; T < Case.Want.size(); ++T) {
      std::vector<std::string> Got;
      for (int32_t K = 1; K <= Items.Count(static_cast<int32_t>(T + 1)); ++K)
        Got.push_back(S(Items.ItemCaption(static_cast<int32_t>(T + 1), K)));
      EXPECT_EQ(Got, Case.Want[T]) << "tab " << T + 1;
    }
  }
}

TEST_F(OutlookTest, DamagedStreamIsReportedAndChangesNothing) {
  const Str Good = Bar->SaveToStream();
  const std::string G = S(Good);
  const size_t I = G.find("Items.Images");
  ASSERT_NE(I, std::string::npos);
  std::string BadImages = G;
  // Only the first byte of the list changes and the stored length stays right, so reading gets
  // past the earlier properties and fails in the list itself.
  BadImages[I + 12 + 5] = 'X'; // no image list any more
  // A null Message accepts whatever text is reported.
  struct TCase {
    const char* Name;
    std::string Data;
    const char* Message;
  };
  // The last stream is built with an explicit length of 8 to keep its final zero byte, which a
  // plain C string would lose.
  const TCase Cases[] = {
      {"image list", BadImages, "Failed to read ImageList data from stream"},
      {"cut short", G.substr(0, G.size() / 2), "Stream read error"},
      {"unknown property",
       std::string("\x04"
                   "Nope\x02\x01\0",
                   8),
       nullptr},
  };
  // The streams were saved with tab 1 active, and ActiveTab is stored first. A load that applied
  // values before it failed would therefore leave tab 1 here instead of 2.
  Bar->SetActiveTab(2);
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Made anew for each case, so Calls counts the messages of that case alone.
    TScriptService Service;
    Service.ExpectMessageDialog("Error!", [&](const Str& Text, const std::vector<Str>&) {
      if (Case.Message) {
        EXPECT_EQ(S(Text), Case.Message);
      }
      return 1;
    });
    TCntLabel* Selected = Bar->SelectedItem();
    EXPECT_FALSE(Bar->LoadFromStream(Str(Case.Data)));
    EXPECT_EQ(Service.Calls, 1);
    EXPECT_EQ(Bar->ActiveTab(), 2);
    EXPECT_EQ(Bar->Items().Count(0), 4);
    EXPECT_EQ(Bar->ItemPanelCount(), 16);
    // Compares the label object, not its caption, so a rebuild that selected an equal item would
    // be noticed.
    EXPECT_EQ(Bar->SelectedItem(), Selected);
  }
}

TEST_F(OutlookTest, MainStyleLayoutAndScrollingByRows) {
  // Four headers at the top, 22 high each, the band under them.
  for (int32_t I = 0; I < 4; ++I) {
    EXPECT_EQ(Bar->HeaderButton(I)->Top(), 22 * I) << I;
    EXPECT_EQ(Bar->HeaderButton(I)->Height(), 22);
    EXPECT_EQ(Bar->HeaderButton(I)->Width(), 120);
  }
  // Four headers of 22 pixels end at 88, and the band's 30 pixels put the items at 118.
  EXPECT_EQ(Bar->BandPanel()->Top(), 88);
  EXPECT_EQ(Bar->BandPanel()->Height(), 30);
  EXPECT_EQ(Bar->MainPanel()->Top(), 118);
  EXPECT_EQ(Bar->HeaderButton(0)->Active, 1);
  EXPECT_EQ(Bar->HeaderButton(3)->Last, 1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Main", "Output files", "Variables", "Images"}));

  Bar->SetActiveTab(9); // past the headers: nothing changes
  EXPECT_EQ(Bar->ActiveTab(), 1);

  // The second tab by a click on its header: 5 items, 2 wholly visible.
  std::vector<std::string> Tabs;
  Bar->OnTabChange = [&](TObject*, const Str& T) { Tabs.push_back(S(T)); };
  Click(Bar->HeaderButton(1), 10, 10);
  // The event passes the caption with its ampersand still in it.
  EXPECT_EQ(Tabs, std::vector<std::string>{"&Items to install"});
  ASSERT_EQ(Bar->ActiveTab(), 2);
  EXPECT_EQ(Bar->ItemsInTab(), 5);
  ASSERT_EQ(Bar->VisibleItems(), 2);
  // Down from rows 1 to 3, up from row 2.
  struct TRow {
    int32_t Row;
    bool Up, Down;
  };
  // With five items and two wholly visible, the last row is 5 - 2 + 1 = 4. Each pass checks a row
  // and then clicks down, so the fourth click falls on a button that is already hidden.
  for (const TRow& R :
       {TRow{1, false, true}, TRow{2, true, true}, TRow{3, true, true}, TRow{4, true, false}}) {
    SCOPED_TRACE(R.Row);
    EXPECT_EQ(Bar->ScrollRow(), R.Row);
    // Row 3, for example, has two rows above it and an offset of -128.
    EXPECT_EQ(Bar->ScrollOffset(), -64 * (R.Row - 1));
    EXPECT_EQ(Bar->UpButton()->Visible(), R.Up);
    EXPECT_EQ(Bar->DownButton()->Visible(), R.Down);
    // Only the visible buttons cover the items.
    const int32_t Parts = 1 + R.Up + R.Down;
    EXPECT_EQ(static_cast<int32_t>(Bar->RightStrip()->RegionRects().size()), Parts);
    Click(Bar->DownButton(), 5, 5);
  }
  EXPECT_EQ(Bar->ScrollRow(), 4) << "the hidden down button scrolls no further";
  Click(Bar->UpButton(), 5, 5);
  EXPECT_EQ(Bar->ScrollRow(), 3);
  // The panels moved with the rows.
  EXPECT_EQ(Bar->ItemPanel(4 + 4)->Top(), 64 * 4 - 64 * 2);

  // Into view: an item 100 pixels below the area scrolls two rows.
  Bar->SetActiveTab(2);
  // Choosing the tab that is already active still scrolls it back to the first row.
  ASSERT_EQ(Bar->ScrollRow(), 1);
  // The four panels of tab 1 come first, so index 7 is the fourth item of tab 2.
  TIcon_Panel* Fourth = Bar->ItemPanel(4 + 3);
  ASSERT_EQ(Fourth->Parent(), Bar->ScrollBox());
  const int32_t Below = Fourth->Top() + Fourth->Height() - Bar->ScrollBox()->ClientRect().bottom;
  Bar->ScrollIntoView(Fourth->ItemLabel);
  // Scrolling goes by whole rows, so the distance is rounded up: 100 pixels give (100 + 63) / 64 =
  // 2 rows, ending at row 3.
  EXPECT_EQ(Bar->ScrollRow(), 1 + (Below + 63) / 64);
  const int32_t Row = Bar->ScrollRow();
  Bar->ScrollIntoView(Fourth->ItemLabel); // now inside: nothing
  EXPECT_EQ(Bar->ScrollRow(), Row);

  // After items with fewer headers, an active tab beyond them is none.
  TOutlookItems Few(nullptr);
  Few.AddHeader("Only");
  Few.AddItem(1, "One", nullptr);
  Bar->SetItems(Few);
  // Tab 2 was active and only one header is left, so the active tab becomes 0 rather than moving
  // to the nearest header.
  EXPECT_EQ(Bar->ActiveTab(), 0);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(OutlookTest, ScrollStateIsPerBar) {
  auto* Second = NewBar(Form);
  // Clear of the first bar, which is 130 wide, so that each click lands on the bar it is meant
  // for.
  Second->SetLeft(200);
  Pump();
  Bar->SetActiveTab(2);
  Second->SetActiveTab(2);
  Pump();
  Click(Bar->DownButton(), 5, 5);
  EXPECT_EQ(Bar->ScrollRow(), 2);
  // The first bar's click must not move the second, though both show the same tab.
  EXPECT_EQ(Second->ScrollRow(), 1);
  EXPECT_FALSE(Second->UpButton()->Visible());
  Click(Second->DownButton(), 5, 5);
  Click(Second->DownButton(), 5, 5);
  EXPECT_EQ(Bar->ScrollRow(), 2);
  EXPECT_EQ(Second->ScrollRow(), 3);
}

TEST_F(OutlookTest, KeysMoveThroughTheTabAndChoose) {
  std::vector<std::string> Chosen;
  Bar->OnItemClick = [&](TObject*, const Str& T) { Chosen.push_back(S(T)); };
  Bar->SetFocus();
  Pump();
  ASSERT_TRUE(Bar->BarFocused());
  EXPECT_EQ(Bar->KeyboardItem(), nullptr);
  Key(VK_DOWN); // from the selected first item
  ASSERT_NE(Bar->KeyboardItem(), nullptr);
  EXPECT_EQ(S(Bar->KeyboardItem()->Caption()), "Output files");
  EXPECT_EQ(Bar->KeyboardItem()->Picture->KeyFocus, 1);
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  Key(VK_RIGHT); // past the tab's last item: stays
  EXPECT_EQ(S(Bar->KeyboardItem()->Caption()), "Images");
  Key(VK_UP);
  // Kept before Enter is pressed, because the choice clears the keyboard item and the picture
  // could not be reached through it afterwards.
  TFlatImage* Pic = Bar->KeyboardItem()->Picture;
  Key(VK_RETURN);
  EXPECT_EQ(Chosen, std::vector<std::string>{"Variables"});
  EXPECT_EQ(S(Bar->SelectedItem()->Caption()), "Variables");
  EXPECT_EQ(Bar->KeyboardItem(), nullptr) << "a click clears the keyboard item";
  EXPECT_EQ(Pic->KeyFocus, 0);
  // With no keyboard item, the move starts from the selected "Variables" and goes back one to
  // "Output files".
  Key(VK_LEFT);
  Key(VK_SPACE);
  EXPECT_EQ(Chosen, (std::vector<std::string>{"Variables", "Output files"}));
  // Leaving the bar drops the keyboard item.
  Key(VK_DOWN);
  ASSERT_NE(Bar->KeyboardItem(), nullptr);
  auto* Edit = new TEdit(Form);
  Edit->SetParent(Form);
  Edit->SetBounds(250, 10, 100, 21);
  Edit->SetFocus();
  Pump();
  EXPECT_FALSE(Bar->BarFocused());
  EXPECT_EQ(Bar->KeyboardItem(), nullptr);
}

TEST_F(OutlookTest, ClicksAndARebuildInsideItsOwnClick) {
  std::vector<std::string> Chosen;
  Bar->OnItemClick = [&](TObject*, const Str& T) { Chosen.push_back(S(T)); };
  // Valid only until the bar is rebuilt further down, which replaces the panels.
  TIcon_Panel* P = Bar->ItemPanel(2);
  // A label click outside its caption's hot area selects without choosing.
  Click(P->ItemLabel, 1, 22);
  EXPECT_EQ(Bar->SelectedItem(), P->ItemLabel);
  EXPECT_TRUE(Chosen.empty());
  // A click on the picture always chooses.
  Click(P->Picture, 19, 19);
  EXPECT_EQ(Chosen, std::vector<std::string>{"Variables"});
  // Selecting by caption, ampersands and case aside.
  Bar->SelectHeaderByCaption("forms");
  EXPECT_EQ(Bar->ActiveTab(), 3);
  // Selecting by caption also fires OnItemClick, with the caption as stored and not as typed here.
  Bar->SelectItemByCaption("UNINSTALLER FORM");
  EXPECT_EQ(Chosen.back(), "Uninstaller form");

  // The owner rebuilds the bar from its own item click: the picture and
  // panel whose handlers run stay alive until they have returned.
  int32_t Rebuilds = 0;
  Bar->OnItemClick = [&](TObject* Sender, const Str&) {
    ++Rebuilds;
    // Selects the first item again without firing OnItemClick, otherwise this handler would call
    // itself and Rebuilds would pass 1.
    LoadMainOutlookBar(*Bar);
    // The sender is still whole here.
    EXPECT_EQ(S(static_cast<TFlatImage*>(Sender)->StrValue), "Main");
  };
  // Tab 3 is still active from above, and panel 0 can be clicked only while its own tab is shown.
  Bar->SetActiveTab(1);
  // A weak reference turns null when the picture is freed, so it can be tested after the rebuild
  // where a plain pointer would dangle.
  TWeak<TFlatImage> Old(Bar->ItemPanel(0)->Picture);
  Click(Bar->ItemPanel(0)->Picture, 19, 19);
  Pump();
  EXPECT_EQ(Rebuilds, 1);
  EXPECT_FALSE(Old) << "the old parts are freed once the click is over";
  // The old panels must have left the list, or it would hold 32.
  EXPECT_EQ(Bar->ItemPanelCount(), 16);
  // The new bar works.
  Bar->OnItemClick = [&](TObject*, const Str& T) { Chosen.push_back(S(T)); };
  Click(Bar->ItemPanel(1)->Picture, 19, 19);
  EXPECT_EQ(Chosen.back(), "Output files");
}

} // namespace
