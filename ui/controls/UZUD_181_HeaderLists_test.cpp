// Header lists on a shown form: the cabinet lists and their tool bar, the
// group lists, the package types, the linked-items choice, the column
// divider and the draw record the header and the list share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridTestUtil.h"
#include "ui/controls/UZUD_181_HeaderLists.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// The lists read global project tables, and the tests check exact item counts, so they rely on
// those tables being empty when a test starts. Rows therefore go in through the Add helpers before
// Make builds a list.
class HeaderListsTest : public GridTest::TFieldFormTest {
protected:
  void SetUp() override { OpenForm(640, 420); }
  // Pumps messages after Show so that the list has its size and its items when the caller gets it;
  // the tests read both right away. Bounds are set before Show, so the first layout already uses
  // the wanted width.
  template <class T> T* Make(int32_t X, int32_t Y, int32_t W, int32_t H) {
    auto* L = new T(Form);
    L->SetBounds(X, Y, W, H);
    L->Show();
    Pump();
    return L;
  }
  // Appends straight to the shared table without telling a list that is already shown. Call it
  // before Make, or reload the list afterwards.
  static void AddCabinet(const char* Name, int32_t Id, const char* Url) {
    TMFldStream& T = *Info_AdditionalCabs.Stream;
    const int32_t R = T.AppendRecord(nullptr);
    T.SetStringByName(Str("@FLD@FileOut"), R, Str(Name));
    T.SetIntegerByName(Str("@FLD@CabinetId"), R, Id);
    T.SetStringByName(Str("@FLD@URL"), R, Str(Url));
  }
  // The groups table has no "Value" column: the items' field 1 stays empty.
  static void AddGroup(const char* Name, const char* Desc) {
    TMFldStream& T = *Info_Groups.Stream;
    const int32_t R = T.AppendRecord(nullptr);
    T.SetStringByName(Str("Name"), R, Str(Name));
    T.SetStringByName(Str("Desc"), R, Str(Desc));
  }
  // Clicks item Index of a header list's list box as a user does.
  static void ClickItem(TGrid_HeaderList* L, int32_t Index) {
    // The point comes from the item's own rectangle, 30 pixels in from the left and at mid-height,
    // so it lands in the row whatever the row height is. The pump lets the click handlers finish
    // before the caller checks anything.
    const RECT R = L->ListBox->ItemRect(Index);
    Click(L->ListBox, R.left + 30, (R.top + R.bottom) / 2);
    Pump();
  }
};

// An item holds fields parted by \x02, and \x03 hides the rest of its own field only:
// "Name\x03hidden" shows "Name", while the fields behind it are still read. Field 1, the "7" here,
// is not shown. When field 0 is empty, field 1 takes its place and the second part stays empty,
// even though a third field exists.
TEST_F(HeaderListsTest, ItemPartsShowFieldsZeroAndTwoCutAtHiddenSuffix) {
  // The literals are split after each \x02 because a hex escape takes every hex digit that
  // follows: "\x027" would be one character, and the "De" of "Desc" would be swallowed as well.
  struct {
    const char* Text;
    const char* First;
    const char* Second;
  } Cases[] = {
      {"Name\x02"
       "7\x02"
       "Desc",
       "Name", "Desc"},
      {"Name\x03hidden\x02"
       "7\x02"
       "Desc\x03more",
       "Name", "Desc"},
      {"Name\x02"
       "7",
       "Name", ""}, // fewer than three fields
      {"Plain", "Plain", ""},
      {"\x02"
       "Second\x02"
       "Third",
       "Second", ""}, // empty first field
      {"", "", ""},
  };
  for (const auto& C : Cases) {
    Str A, B;
    HeaderListItemParts(Str(C.Text), A, B);
    EXPECT_EQ(std::string(A.c_str()), C.First) << C.Text;
    EXPECT_EQ(std::string(B.c_str()), C.Second) << C.Text;
  }
}

// Item 0 is the fixed "Main cabinet", which has no row in the table, so a cabinet index is the
// item index less one. Clicking item 2 gives index 1 and id 22; clicking item 0 gives -1, and with
// it both buttons go grey.
TEST_F(HeaderListsTest, CabinetListMainCabinetDisablesEditAndRemove) {
  AddCabinet("Disk1.cab", 11, "http://a/1");
  AddCabinet("Disk2.cab", 22, "");
  std::vector<int32_t> Edited, Removed;
  // Both handlers only record the index they are given and leave the table alone, so the selection
  // still stands at cabinet 1 when the remove button is clicked after the edit button.
  ControlServices.EditProjectCabinet = [&](int32_t I) { Edited.push_back(I); };
  ControlServices.RemoveProjectCabinet = [&](int32_t I) {
    Removed.push_back(I);
    return true;
  };
  auto* L = Make<TGrid_HeaderList_Cabinets>(10, 10, 300, 150);
  ASSERT_EQ(L->ListBox->Items().Count(), 3);
  EXPECT_STREQ(L->ListBox->Items()[0].c_str(), "Main cabinet");
  EXPECT_FALSE(L->ListBox->MultiSelect());

  ClickItem(L, 2);
  EXPECT_EQ(L->SelectedCabinetIndex(), 1);
  EXPECT_EQ(L->SelectedCabinetId(), 22);
  EXPECT_TRUE(L->EditButton->Enabled());
  EXPECT_TRUE(L->RemoveButton->Enabled());
  Click(L->EditButton, 5, 5);
  Pump();
  Click(L->RemoveButton, 5, 5);
  Pump();
  EXPECT_EQ(Edited, std::vector<int32_t>{1});
  EXPECT_EQ(Removed, std::vector<int32_t>{1});

  ClickItem(L, 0);
  EXPECT_EQ(L->SelectedCabinetIndex(), -1);
  EXPECT_FALSE(L->EditButton->Enabled());
  EXPECT_FALSE(L->RemoveButton->Enabled());
  Click(L->EditButton, 5, 5);
  Pump();
  EXPECT_EQ(Edited.size(), 1u); // a disabled button calls nothing
}

// The two lists differ by one position: item 1 of the full list is the cabinet with id 5, but in
// the build list that is item 0. An id of 0 stands for the main cabinet as well as for an index
// below or beyond the items.
TEST_F(HeaderListsTest, CabinetIdsNeverReadPastTheItems) {
  AddCabinet("A.cab", 5, "");
  AddCabinet("B.cab", 9, "");
  auto* L = Make<TGrid_HeaderList_Cabinets>(10, 10, 300, 150);
  auto* B = Make<TGrid_HeaderList_Cabinets_BuildList>(320, 10, 300, 150);
  struct {
    TGrid_HeaderList_Cabinets* List;
    int32_t Index, Id;
  } Ids[] = {{L, -1, 0},   {L, 0, 0}, {L, 1, 5}, {L, 2, 9}, {L, 3, 0},
             {L, 1000, 0}, {B, 0, 5}, {B, 1, 9}, {B, 2, 0}, {B, -5, 0}};
  for (const auto& C : Ids) EXPECT_EQ(C.List->CabinetIdAt(C.Index), C.Id) << C.Index;

  // Selecting by id: the item with it, else the first item.
  struct {
    TGrid_HeaderList_Cabinets* List;
    int32_t Id, Item;
  } Picks[] = {{L, 9, 2}, {L, 5, 1}, {L, 77, 0}, {B, 9, 1}, {B, 77, 0}};
  // The picks run on the same two lists one after the other, so id 77 meets a list that has
  // another item selected. This shows that an unknown id moves the selection back to item 0
  // instead of leaving the old one.
  for (const auto& C : Picks) {
    C.List->SelectCabinetById(C.Id);
    EXPECT_EQ(C.List->ListBox->ItemIndex(), C.Item) << C.Id;
  }
  // No click is involved here, so the buttons must follow a selection made by code too.
  L->SelectCabinetById(77);
  EXPECT_FALSE(L->EditButton->Enabled()); // "Main cabinet" again

  // An empty build list selects nothing and reads nothing.
  Info_AdditionalCabs.Stream->Clear();
  // The table was emptied behind the list's back; the reload brings the items in line with it
  // before the selection is tried.
  B->ReloadCabinets();
  B->SelectCabinetById(5);
  EXPECT_EQ(B->ListBox->ItemIndex(), -1);
  EXPECT_EQ(B->SelectedCabinetId(), 0);
}

// With no "Main cabinet" in front, item index and cabinet index are the same here. Item 0 gives
// index 0 and enables the edit button, where the full list would give -1 and disable it.
TEST_F(HeaderListsTest, BuildListListsOnlyRealCabinets) {
  AddCabinet("A.cab", 5, "u");
  auto* B = Make<TGrid_HeaderList_Cabinets_BuildList>(10, 10, 300, 150);
  ASSERT_EQ(B->ListBox->Items().Count(), 1);
  // The item carries file name, id and URL in this order. The id sits in field 1, the one the two
  // visible columns skip, so it travels with the item unseen.
  EXPECT_EQ(B->ListBox->Items()[0], Str("A.cab\x02"
                                        "5\x02u"));
  EXPECT_FALSE(B->AddButton->Visible());
  EXPECT_FALSE(B->RemoveButton->Visible());
  EXPECT_TRUE(B->EditButton->Visible());
  EXPECT_EQ(B->ToolBar->Width(), 22); // fitted to the one visible button
  ClickItem(B, 0);
  EXPECT_EQ(B->SelectedCabinetIndex(), 0);
  EXPECT_TRUE(B->EditButton->Enabled());
  EXPECT_EQ(B->Draw.GlyphFlags, 0u);
  EXPECT_EQ(B->Draw.TextIndent, 2);
}

TEST_F(HeaderListsTest, ColumnDividerFollowsTheHeader) {
  // Built by hand instead of through Make, because the divider has to be read before the first
  // resize sets it.
  auto* L = new TGrid_GroupsList(Form);
  EXPECT_EQ(L->Draw.ColumnDivider, 0); // not resized yet
  L->SetBounds(10, 10, 400, 150);
  L->Show();
  Pump();
  EXPECT_EQ(L->Draw.ColumnDivider, 113);
  EXPECT_EQ(L->Header->Sections()[1]->Width(), L->Header->Width() - 113);
  L->Header->Sections()[0]->SetWidth(150);
  // The new section width was set by code, so the test makes the call that carries it over to the
  // divider and gives the second section the rest of the header.
  L->HeaderResized();
  EXPECT_EQ(L->Draw.ColumnDivider, 150);
  EXPECT_EQ(L->Header->Sections()[1]->Width(), L->Header->Width() - 150);
  // Both controls reach the list's own record.
  EXPECT_EQ(L->Header->Tag, reinterpret_cast<intptr_t>(&L->Draw));
  EXPECT_EQ(L->ListBox->Tag, reinterpret_cast<intptr_t>(&L->Draw));
  for (int32_t I = 0; I < L->Header->Sections().Count(); ++I) {
    EXPECT_EQ(L->Header->Sections()[I]->Alignment(), taCenter);
    EXPECT_FALSE(L->Header->Sections()[I]->AllowClick);
  }
}

// The header and the list box hold the plain address of the draw record in their Tag, and the
// record is a member of the list. If either control lived on after the list was freed, its next
// paint would read freed memory. The weak pointers turn false once their control is gone.
TEST_F(HeaderListsTest, DrawRecordDiesWithItsControls) {
  auto* L = Make<TGrid_GroupsList>(10, 10, 300, 120);
  TWeak<THeaderControl> Header(L->Header);
  TWeak<TListBox> List(L->ListBox);
  FreeComponent(L);
  Pump();
  // Nothing that points at the record outlives it.
  EXPECT_FALSE(Header);
  EXPECT_FALSE(List);
  // A list without a record draws nothing and reads nothing.
  auto* Plain = new TListBox(Form);
  // This list box gets no record address in its Tag. Asking for the handle makes its window exist,
  // so only the missing record is left to stop the drawing.
  Plain->SetParent(Form);
  Plain->Items().Add(Str("x"));
  Plain->Handle();
  // There is nothing to compare after these two calls: the test passes if both return without
  // touching a record, a canvas or the null list.
  DrawTaggedListItem(Plain, 0, RECT{0, 0, 50, 14}, 0);
  DrawTaggedListItem(nullptr, 0, RECT{0, 0, 50, 14}, 0);
}

TEST_F(HeaderListsTest, GroupsCheckedByFirstFieldAndListedBack) {
  AddGroup("BASE", "Always");
  AddGroup("Docs", "Documentation");
  AddGroup("Tools", "");
  auto* L = Make<TGrid_GroupsList_Current>(10, 10, 300, 120);
  ASSERT_EQ(L->ListBox->Items().Count(), 3);
  EXPECT_STREQ(L->ListBox->Items()[1].c_str(), "Docs\x02\x02"
                                               "Documentation");
  // An item whose first field is empty is known by its second.
  L->ListBox->Items().Insert(2, Str("\x02"
                                    "Extra\x02"
                                    "No name"));
  EXPECT_TRUE(L->ListBox->MultiSelect());

  // Names are matched without regard to case, so "tools" selects "Tools". "Nothing" fits no item
  // and is passed over.
  L->SetCheckedGroups(Str("tools;Extra;Nothing"));
  EXPECT_FALSE(L->ListBox->Selected(0));
  EXPECT_FALSE(L->ListBox->Selected(1));
  EXPECT_TRUE(L->ListBox->Selected(2)); // by its second field
  EXPECT_TRUE(L->ListBox->Selected(3));
  // The list is built from first fields only. The selected "Extra" item has an empty one, so it
  // adds an empty name, and the ";" in front of "Tools" is the divider behind it.
  EXPECT_STREQ(L->GetCheckedGroups().c_str(), ";Tools");
  L->SetCheckedGroups(Str(""));
  EXPECT_STREQ(L->GetCheckedGroups().c_str(), "");
  L->SetCheckedGroups(Str("BASE;Docs"));
  EXPECT_STREQ(L->GetCheckedGroups().c_str(), "BASE;Docs");

  // A click toggles one group, leaving the others.
  ClickItem(L, 3);
  // "Tools" is item 3, not 2, since the extra item was inserted before it.
  EXPECT_STREQ(L->GetCheckedGroups().c_str(), "BASE;Docs;Tools");
  ClickItem(L, 0);
  EXPECT_STREQ(L->GetCheckedGroups().c_str(), "Docs;Tools");
}

// With marks, a leading "?" means listed but not selected, trailing blanks are cut and empty
// entries drop out: "A;?B ;C  ;;" gives A, B and C with B unselected. Without marks the text is
// taken as it stands, "?" and blank included, and nothing is selected. Each case must replace the
// items of the one before, as they share one list.
TEST_F(HeaderListsTest, GroupsTextWithAndWithoutMarks) {
  auto* L = Make<TGrid_GroupsList>(10, 10, 300, 120);
  struct {
    const char* List;
    bool Marks;
    std::vector<std::string> Items;
    std::vector<bool> Selected;
  } Cases[] = {
      {"A;?B ;C  ;;", true, {"A", "B", "C"}, {true, false, true}},
      {"A;?B ;C", false, {"A", "?B ", "C"}, {false, false, false}},
      {"", true, {}, {}},
      {";?;", true, {}, {}}, // "?" alone leaves no name
  };
  for (const auto& C : Cases) {
    L->SetGroupsText(Str(C.List), C.Marks);
    ASSERT_EQ(L->ListBox->Items().Count(), static_cast<int32_t>(C.Items.size())) << C.List;
    for (size_t I = 0; I < C.Items.size(); ++I) {
      EXPECT_EQ(std::string(L->ListBox->Items()[static_cast<int32_t>(I)].c_str()), C.Items[I]);
      EXPECT_EQ(L->ListBox->Selected(static_cast<int32_t>(I)), C.Selected[I]) << C.List << I;
    }
  }
}

// Both spellings of the base group are left out, so only one of the three rows becomes an item.
TEST_F(HeaderListsTest, UninstallGroupsNeverShowBaseAndReportChanges) {
  AddGroup("base", "Always");
  AddGroup("Docs", "Documentation");
  AddGroup("BASE", "Again");
  auto* L = Make<TGrid_GroupsList_UninstallCustomGroups>(10, 10, 300, 120);
  ASSERT_EQ(L->ListBox->Items().Count(), 1);
  EXPECT_STREQ(L->ListBox->Items()[0].c_str(), "Docs\x02\x02"
                                               "Documentation");
  EXPECT_EQ(L->Header->Sections()[0]->Width(), 200);
  // Tag links the list to the fixture's binding, and Stores counts what is reported through it. It
  // is set after Make, so filling the list at creation is not counted; the click and the later
  // reload count once each.
  L->Tag = reinterpret_cast<intptr_t>(&Binding);
  ClickItem(L, 0);
  EXPECT_EQ(Stores, 1);
  EXPECT_STREQ(L->GetCheckedGroups().c_str(), "Docs");
  L->ReloadGroups();
  EXPECT_EQ(Stores, 2);
  EXPECT_EQ(L->ListBox->Items().Count(), 1);
}

// The value is a bit sum: 1 selects the first type, 2 the second, 3 both. Zero is read as the
// first type and comes back as 1. Higher bits are ignored but still make the value non-zero, so 4
// selects nothing and gives 0, while 6 (4 + 2) selects the second and gives 2.
TEST_F(HeaderListsTest, PackageTypes) {
  auto* L = Make<TGrid_3264List>(10, 10, 300, 60);
  ASSERT_EQ(L->ListBox->Items().Count(), 2);
  EXPECT_EQ(L->Header->Height(), 1);
  struct {
    int32_t Value;
    bool First, Second;
    int32_t Back;
  } Cases[] = {{0, true, false, 1}, {1, true, false, 1},  {2, false, true, 2},
               {3, true, true, 3},  {4, false, false, 0}, {6, false, true, 2}};
  for (const auto& C : Cases) {
    L->SetPackageTypes(C.Value);
    EXPECT_EQ(L->ListBox->Selected(0), C.First) << C.Value;
    EXPECT_EQ(L->ListBox->Selected(1), C.Second) << C.Value;
    EXPECT_EQ(L->GetPackageTypes(), C.Back) << C.Value;
  }
}

TEST_F(HeaderListsTest, LinkedItemsChoice) {
  auto* L = Make<TGrid_HCFilesList>(10, 10, 400, 120);
  // The binding has to be in place before SetItems, because filling the list already reports a
  // change: it selects item 0 without a click.
  L->Tag = reinterpret_cast<intptr_t>(&Binding);
  EXPECT_EQ(L->Header->Sections().Count(), 3);
  L->SetColumnCaptions(Str("Command"), Str("Linked"));
  EXPECT_STREQ(L->Header->Sections()[0]->Text().c_str(), "Command");
  EXPECT_STREQ(L->Header->Sections()[1]->Text().c_str(), "Linked");
  EXPECT_STREQ(L->GetSelectedItem().c_str(), "");
  TStringList S;
  S.Add(Str("C:\\A\x02"
            "1\x02"
            "a.exe"));
  S.Add(Str("C:\\B\x02"
            "2\x02"
            "b.exe"));
  L->SetItems(S);
  EXPECT_EQ(Stores, 1);
  EXPECT_EQ(L->ListBox->ItemIndex(), 0);
  ClickItem(L, 1);
  EXPECT_EQ(Stores, 2);
  // The selected item comes back whole, with its separators and the middle field, not as the text
  // shown in the columns.
  EXPECT_EQ(L->GetSelectedItem(), Str("C:\\B\x02"
                                      "2\x02"
                                      "b.exe"));
}

TEST_F(HeaderListsTest, Screenshot) {
  // The only test here that binds the drawing services. The rows are added before the six lists
  // are made, so they are in place for the picture without a reload.
  BindDrawingServices();
  AddCabinet("Disk1.cab", 11, "http://example.com/disk1.cab");
  AddCabinet("A very long cabinet file name.cab", 12, "");
  AddGroup("BASE", "Always installed");
  AddGroup("Docs", "Documentation");
  AddGroup("Tools", "Command line tools");
  auto* C = Make<TGrid_HeaderList_Cabinets>(10, 10, 300, 110);
  auto* B = Make<TGrid_HeaderList_Cabinets_BuildList>(320, 10, 300, 110);
  auto* G = Make<TGrid_GroupsList_Current>(10, 130, 300, 110);
  auto* U = Make<TGrid_GroupsList_UninstallCustomGroups>(320, 130, 300, 110);
  auto* P = Make<TGrid_3264List>(10, 250, 300, 40);
  auto* H = Make<TGrid_HCFilesList>(320, 250, 300, 110);
  C->SelectCabinetById(11);
  B->SelectCabinetById(12);
  G->SetCheckedGroups(Str("BASE;Tools"));
  U->SetCheckedGroups(Str("Docs"));
  P->SetPackageTypes(3);
  TStringList S;
  S.Add(Str("C:\\Program\x02"
            "1\x02"
            "setup.exe"));
  S.Add(Str("C:\\Program\x02"
            "2\x02"
            "readme.txt"));
  H->SetColumnCaptions(Str("Command"), Str("Linked"));
  H->SetItems(S);
  EXPECT_TRUE(Screenshot(Form, "controls_header_lists"));
}

} // namespace
