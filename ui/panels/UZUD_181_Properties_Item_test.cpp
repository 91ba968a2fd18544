// The common item panel over the files list: a small file-like kind with
// the existence and extra option lists and the groups page, shown embedded
// for several selected rows; options and groups are clicked with posted
// mouse messages, the checks read the table's cells. Also the file-time
// list in the dynamic mode and the exported helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "sys/FilesUt.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_HeaderLists.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/panels/ItemPanelTestUtil.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_Item.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace PanelTest;

namespace {

class ItemPanelTest : public FileKindTest {};

} // namespace

// Two rows in different groups: a group they differ in shows mixed and
// keeps each row's membership; a checked new group reaches both rows;
// clicking a mixed group settles it for both.
TEST_F(ItemPanelTest, GroupsOnSeveralRowsKeepEachRowsOthers) {
  const int32_t A = AddRow("a.dll", 3, "BASE;Docs");
  const int32_t B = AddRow("b.dll", 3, "BASE;Tools");
  const int32_t C = AddRow("c.dll", 3, "Docs");
  Show(A, B);
  ShowPage("Groups");
  TListBox* L = Panel->GroupsList->ListBox;
  const int32_t Base = GroupIndex("BASE"), Docs = GroupIndex("Docs"), Tools = GroupIndex("Tools"),
                Extra = GroupIndex("Extra");
  ASSERT_GE(std::min({Base, Docs, Tools, Extra}), 0);
  EXPECT_TRUE(L->Selected(Base));
  EXPECT_FALSE(Mixed(L, Base));
  EXPECT_TRUE(L->Selected(Docs)) << "the current row's groups are checked";
  EXPECT_TRUE(Mixed(L, Docs));
  EXPECT_TRUE(Mixed(L, Tools));
  EXPECT_FALSE(Mixed(L, Extra));

  ClickItem(L, Extra);
  EXPECT_TRUE(L->Selected(Extra));
  EXPECT_TRUE(Panel->Changed.Contains(14));
  ASSERT_TRUE(Panel->Apply());
  EXPECT_EQ(Groups(A), "BASE;Docs;Extra");
  EXPECT_EQ(Groups(B), "BASE;Tools;Extra");
  EXPECT_EQ(Groups(C), "Docs") << "a row outside the selection";

  // Reloaded: Tools is still mixed; a click settles it for both rows.
  Show(A, B);
  ShowPage("Groups");
  ASSERT_TRUE(Mixed(L, Tools));
  ClickItem(L, Tools);
  EXPECT_FALSE(Mixed(L, Tools));
  ASSERT_TRUE(Panel->Apply());
  EXPECT_EQ(Groups(A), "BASE;Docs;Tools;Extra");
  EXPECT_EQ(Groups(B), "BASE;Tools;Extra");

  // A membership changed elsewhere: only a selected row reloads the list.
  Show(A, B);
  ASSERT_TRUE(Mixed(L, Docs));
  SetGroupColumns(T->Stream.get(), C, Str("BASE"));
  Panel->RefreshGroupsIfSelected(C);
  EXPECT_TRUE(Mixed(L, Docs)) << "a row outside the selection";
  SetGroupColumns(T->Stream.get(), B, Str("BASE;Docs;Tools;Extra"));
  Panel->RefreshGroupsIfSelected(B);
  EXPECT_FALSE(Mixed(L, Docs));
}

// Install modes on two rows: differing bits show mixed and are kept by a
// store of other changes; a clicked option settles its bits in both rows.
TEST_F(ItemPanelTest, InstallModeBitsMixedUntilClicked) {
  struct TCase {
    const char* Name;
    int32_t ModeA, ModeB;
    int32_t List, Item;           // the option clicked
    int32_t WantA, WantB;         // the words afterwards
    bool ExistenceMixed, NuMixed; // marks after the load
  };
  const TCase Cases[] = {
      // "Nu" differs: clicking "Ns" stores Ns in both and keeps each one's Nu.
      {"other change keeps Nu", 3 | imNu, 3, olExtra, 2, 3 | imNu | imNs, 3 | imNs, false, true},
      // Clicking Nu (set in the current row, so clicking clears it) settles it.
      {"clicked Nu settles", 3 | imNu, 3, olExtra, 1, 3, 3, false, true},
      // Existence modes differ: "NE" sets bits 0-1 to 2, the other bits stay.
      {"existence NE", 1 | imNu, 3 | imRq, olExistence, 2, 2 | imNu, 2 | imRq, true, true},
  };
  for (const TCase& Cs : Cases) {
    SCOPED_TRACE(Cs.Name);
    T->Stream->Clear();
    const int32_t A = AddRow("a.txt", Cs.ModeA, "BASE");
    const int32_t B = AddRow("b.txt", Cs.ModeB, "BASE");
    Show(A, B);
    ShowPage("Install mode");
    TListBox* Ex = Panel->OptionLists[olExistence];
    TListBox* Extra = Panel->OptionLists[olExtra];
    EXPECT_EQ(Mixed(Ex, 0), Cs.ExistenceMixed);
    EXPECT_EQ(Mixed(Extra, 1), Cs.NuMixed);
    EXPECT_EQ(Extra->Selected(1), (Cs.ModeA & imNu) != 0) << "the current row's letters";
    ClickItem(Panel->OptionLists[Cs.List], Cs.Item);
    ASSERT_TRUE(Panel->Apply());
    EXPECT_EQ(Mode(A), Cs.WantA);
    EXPECT_EQ(Mode(B), Cs.WantB);
    Str L;
    FormatInstModeLetters(Cs.WantB, L);
    EXPECT_EQ(T->Stream->GetStringByName(Str("@FLD@InstMode"), B), L) << "letters follow";
  }
}

// "Register as IN-PROC server": a real server is stored; a text file named
// ".dll" refuses: nothing of the install mode is stored, the warning lists
// the file, the groups changed with it are still stored.
TEST_F(ItemPanelTest, InProcServerRegistrationChecksExports) {
  const std::string Dir = std::string(ZUD_BINARY_DIR) + "/ui/panels/item_panel_test";
  CreateDirectoryA(Dir.c_str(), nullptr);
  const std::string Fake = Dir + "/.dll";
  ASSERT_EQ(WriteStrToFile(Str(Fake.c_str()), "MZ DllRegisterServer text", fmReadWriteCreate), 0);
  const std::string Server = std::string(ZUD_BINARY_DIR) + "/lib/sys/dumput_x86_64.dll";
  ASSERT_NE(GetFileAttributesA(Server.c_str()), INVALID_FILE_ATTRIBUTES)
      << "the foundation's test library is built with the panels' tests";
  struct TCase {
    const char* Name;
    std::string Source;
    bool Refused;
  };
  const TCase Cases[] = {{"exporting library", Server, false}, {"text file", Fake, true}};
  for (const TCase& Cs : Cases) {
    SCOPED_TRACE(Cs.Name);
    T->Stream->Clear();
    const int32_t A = AddRow(Server.c_str(), 3, "BASE");
    const int32_t B = AddRow(Cs.Source.c_str(), 3, "BASE");
    Show(A, B);
    const bool Loaded = GetModuleHandleA("dumput_x86_64.dll") != nullptr;
    ShowPage("Install mode");
    ClickItem(Panel->OptionLists[olExtra], 0); // "Register as IN-PROC server"
    ShowPage("Groups");
    ClickItem(Panel->GroupsList->ListBox, GroupIndex("Docs"));
    TScriptService Service;
    std::string Warning;
    if (Cs.Refused)
      Service.ExpectMessageDialog("Error!", [&](const Str& Text, const std::vector<Str>&) {
        Warning = S(Text);
        return 1;
      });
    EXPECT_EQ(Panel->Apply(), !Cs.Refused);
    EXPECT_EQ(GetModuleHandleA("dumput_x86_64.dll") != nullptr, Loaded) << "nothing loaded";
    EXPECT_EQ(Groups(A), "BASE;Docs") << "the other change is stored";
    EXPECT_EQ(Groups(B), "BASE;Docs");
    if (Cs.Refused) {
      EXPECT_EQ(Mode(A), 3) << "nothing of the install mode is stored";
      EXPECT_EQ(Mode(B), 3);
      EXPECT_TRUE(Panel->ErrorWord & 2);
      EXPECT_TRUE(Panel->Changed.Contains(0)) << "the install mode stays pending";
      EXPECT_NE(Warning.find(Fake), std::string::npos) << Warning;
      EXPECT_EQ(Warning.find(Server), std::string::npos) << "a server is not listed";
    } else {
      EXPECT_EQ(Mode(A), 3 | imRs);
      EXPECT_EQ(Mode(B), 3 | imRs);
      EXPECT_EQ(Panel->ErrorWord, 0);
    }
  }
}

// The three conditions load into their trees (here the plain edits that
// stand in for them); only the tree the user changed is stored, into both
// rows, the others keep each row's text.
TEST_F(ItemPanelTest, ConditionsStoreOnlyTheChangedTree) {
  const int32_t A = AddRow("a.txt", 3, "BASE");
  const int32_t B = AddRow("b.txt", 3, "BASE");
  const char* Columns[] = {"@FLD@OS", "@FLD@Lng", "@FLD@Condition"};
  const char* Texts[2][3] = {{"WIN10", "en", "x"}, {"WIN7", "de", "y"}};
  for (int32_t R : {A, B})
    for (int32_t C = 0; C < 3; ++C)
      T->Stream->SetStringByName(Str(Columns[C]), R, Str(Texts[R][C]));
  Show(A, B);
  ShowPage("Conditions");
  auto* Os = dynamic_cast<TEdit*>(Panel->ConditionTrees[0]);
  ASSERT_TRUE(Os);
  EXPECT_EQ(S(Os->Text()), "WIN10");
  EXPECT_EQ(Os->Font().Color(), static_cast<TColor>(0x808080)) << "the rows differ";
  EXPECT_EQ(S(Panel->ConditionTrees[1]->Caption()), "en");
  EXPECT_TRUE(Panel->Changed.IsEmpty()) << "loading marks nothing";
  Os->SetFocus();
  Os->SelectAll();
  Type("WINXP");
  EXPECT_EQ(Os->Font().Color(), static_cast<TColor>(0)) << "the first change clears the mark";
  EXPECT_EQ(Panel->Changed, (TPropertySet{2}));
  ASSERT_TRUE(Panel->Apply());
  for (int32_t R : {A, B}) {
    EXPECT_EQ(S(T->Stream->GetStringByName(Str("@FLD@OS"), R)), "WINXP");
    EXPECT_EQ(S(T->Stream->GetStringByName(Str("@FLD@Lng"), R)), Texts[R][1]);
    EXPECT_EQ(S(T->Stream->GetStringByName(Str("@FLD@Condition"), R)), Texts[R][2]);
  }
}

// Rows in different cabinets mark every cabinet mixed; a picked cabinet
// goes into both rows.
TEST_F(ItemPanelTest, CabinetMixedUntilPicked) {
  TMFldStream& Cabs = *Info_AdditionalCabs.Stream;
  for (auto [Name, Id] : {std::pair{"Disk1.cab", 11}, {"Disk2.cab", 22}}) {
    const int32_t R = Cabs.AppendRecord(nullptr);
    Cabs.SetStringByName(Str("@FLD@FileOut"), R, Str(Name));
    Cabs.SetIntegerByName(Str("@FLD@CabinetId"), R, Id);
  }
  const int32_t A = AddRow("a.txt", 3, "BASE");
  const int32_t B = AddRow("b.txt", 3, "BASE");
  T->Stream->SetIntegerByName(Str("@FLD@CabinetId"), A, 11);
  Show(A, B);
  ShowPage("Cabinet");
  TGrid_HeaderList_Cabinets* L = Panel->CabinetsList;
  ASSERT_EQ(L->ListBox->Items().Count(), 3) << "the main cabinet and the two";
  EXPECT_EQ(L->SelectedCabinetId(), 11);
  for (int32_t I = 0; I < 3; ++I) EXPECT_TRUE(Mixed(L->ListBox, I)) << I;
  EXPECT_FALSE(Panel->Changed.Contains(64)) << "the load's selection marks nothing";
  ClickItem(L->ListBox, 2);
  EXPECT_FALSE(Mixed(L->ListBox, 0));
  EXPECT_TRUE(Panel->Changed.Contains(64));
  ASSERT_TRUE(Panel->Apply());
  EXPECT_EQ(T->Stream->GetIntegerByName(Str("@FLD@CabinetId"), A), 22);
  EXPECT_EQ(T->Stream->GetIntegerByName(Str("@FLD@CabinetId"), B), 22);
}

// In a panel showing special rows, "Original" can be chosen neither by a
// click nor by the space key; without the flag both work.
TEST_F(ItemPanelTest, FileTimeListKeepsOriginalInDynamicMode) {
  AddRow("a.txt", 3, "BASE");
  Show(0, 0);
  auto* L = new TListBoxInt(Panel);
  L->SetParent(Panel->MainPagePanel);
  L->SetBounds(4, 4, 200, 60);
  for (const char* I : {"Original", "Installation time", "Picked"}) L->Items().Add(I);
  // Several at once, so that a click and the space key each toggle one.
  L->SetMultiSelect(true);
  L->SetExtendedSelect(false);
  L->BringToFront();
  Panel->Notebook->SetActivePage(Str("Main"));
  Pump();
  for (const bool Dynamic : {true, false}) {
    SCOPED_TRACE(Dynamic ? "dynamic rows" : "plain");
    Panel->ShowFlags = Dynamic ? sfSpecialFile : 0;
    L->ClearSelection();
    ClickItem(L, 0);
    EXPECT_EQ(L->Selected(0), !Dynamic) << "click";
    ClickItem(L, 2);
    EXPECT_TRUE(L->Selected(2)) << "other items stay clickable";
    L->ClearSelection();
    L->SetItemIndex(0);
    L->SetFocus();
    Key(VK_SPACE);
    EXPECT_EQ(L->Selected(0), !Dynamic) << "space";
    Key(VK_DOWN);
    EXPECT_EQ(L->ItemIndex(), 1) << "keys other than space are handled";
  }
  // Outside a panel the list takes no clicks.
  auto* Loose = new TListBoxInt(Form);
  Loose->SetParent(Form);
  Loose->SetBounds(0, 300, 100, 40);
  Loose->Items().Add("Original");
  Loose->Items().Add("Other");
  Pump();
  ClickItem(Loose, 1);
  EXPECT_EQ(Loose->ItemIndex(), -1);
}

TEST(ItemGroups, MaskAndNormalMode) {
  // 70 membership columns: 0, 33 and 69 set; 69 is beyond the mask.
  TMFldStream St;
  St.AddField(Str("BASE"), ftBoolean);
  for (int32_t I = 1; I < 70; ++I) St.AddField(Str(("G" + std::to_string(I)).c_str()), ftBoolean);
  St.AddField(Str("@FLD@FileIn"), ftString);
  const int32_t R = St.AppendRecord(nullptr);
  for (int32_t I : {0, 33, 69}) St.SetBoolean(I, R, true);
  uint32_t Lo = 1, Hi = 1;
  GetItemGroupMask(&St, R, Lo, Hi);
  EXPECT_EQ(Lo, 1u);
  EXPECT_EQ(Hi, 2u);
  struct TCase {
    uint32_t Mode;
    bool Normal;
  } const Cases[] = {{0, true}, {3, false}, {0x100, false}, {0x200, false}, {0x4000, true}};
  for (const TCase& C : Cases) EXPECT_EQ(IsNormalInstallMode(C.Mode), C.Normal) << C.Mode;
  // Registry value types: keywords in either case, the first keyword stored.
  EXPECT_EQ(RegValueTypeId(Str("textexpn")), 4);
  EXPECT_EQ(RegValueTypeId(Str("B")), 2);
  EXPECT_EQ(RegValueTypeId(Str("BOOL")), -1);
  EXPECT_EQ(RegValueTypeKeyword(RegValueTypeId(Str("I"))), Str("INTEGER"));
  EXPECT_EQ(RegValueTypeText(3), Str("Text including environment strings"));
}
