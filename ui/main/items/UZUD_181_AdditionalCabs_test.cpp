// On the real main form: the additional cabinets list's commands, from its
// tool buttons, popup and grid, the list placed into its settings page, and
// the cabinets listed in the build settings of a package with an extension.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_AdditionalCabs.h"
#include "ui/controls/UZUD_181_GridDecor.h"
#include "ui/controls/UZUD_181_HeaderLists.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/project/UZUD_181_InstallerPages.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

std::string Cell(const char* Field, int32_t Row) {
  return std::string(Info_AdditionalCabs.Stream->GetStringByName(Str(Field), Row).View());
}
int32_t CabId(int32_t Row) {
  return Info_AdditionalCabs.Stream->GetIntegerByName(Str("@FLD@CabinetId"), Row);
}

class AdditionalCabsTest : public ::testing::Test {
public:
  AdditionalCabsTest() : Dog(120000) {}

protected:
  void SetUp() override {
    InitTests();
    F = OpenMainForm([] { ResetAdditionalCabsHost(); });
    F->SetBounds(0, 0, 1000, 700);
    Pump();
    // The dialogs answer from the script; the panels' refreshes are counted.
    AdditionalCabsHost.AskCabinet = [this](Str& Name, Str& Url, const Str& Title) {
      Titles.push_back(Title.c_str());
      Shown.push_back({Name.c_str(), Url.c_str()});
      if (Answers.empty()) return false;
      const auto A = Answers.front();
      Answers.erase(Answers.begin());
      if (!A.Ok) return false;
      Name = A.Name;
      Url = A.Url;
      return true;
    };
    AdditionalCabsHost.AskYesNo = [this](const Str& C, const Str& T) {
      Questions.push_back(std::string(C.c_str()) + "/" + T.c_str());
      return Yes;
    };
    AdditionalCabsHost.RefreshCabinetLists = [this] { ++Refreshes; };
    AdditionalCabsHost.ShowCabinetPanel = [this] { ++PanelShows; };
  }
  void TearDown() override {
    CloseMainForm(F);
    ResetAdditionalCabsHost();
  }
  struct TAnswer {
    bool Ok;
    const char* Name;
    const char* Url;
  };
  int32_t Count() const { return Info_AdditionalCabs.Stream->RecordCount(); }
  bool EditOn() const { return F->TB_EditAdditionalCab->Enabled(); }
  bool RemoveOn() const { return F->TB_RemoveAdditionalCab->Enabled(); }

  VclTest::TWatchdog Dog;
  TFormMain* F = nullptr;
  std::vector<TAnswer> Answers;
  std::vector<std::string> Titles, Questions;
  std::vector<std::pair<std::string, std::string>> Shown;
  bool Yes = true;
  int32_t Refreshes = 0, PanelShows = 0;
};

// Added from the tool button: named, addressed, with an id of its own, its
// download introduction off; the edit and remove commands come on with it.
TEST_F(AdditionalCabsTest, AddedCabinetsGetTheirFieldsAnIdAndTheDownloadIntroductionOff) {
  ASSERT_TRUE(F->TB_AddAdditionalCab && F->TB_EditAdditionalCab && F->TB_RemoveAdditionalCab);
  EXPECT_FALSE(EditOn());
  EXPECT_FALSE(RemoveOn());
  EXPECT_FALSE(F->MI_EditAdditionalCab->Enabled());
  Answers = {{true, "Extra.cab", "http://example.test/extra.cab"},
             {true, "More.cab", "http://example.test/more.cab"}};
  F->TB_AddAdditionalCab->Click();
  F->MI_AddAdditionalCab->Click();
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(Titles, (std::vector<std::string>{"Enter the new additional cabinet names",
                                              "Enter the new additional cabinet names"}));
  EXPECT_EQ(Cell("@FLD@FileOut", 0), "Extra.cab");
  EXPECT_EQ(Cell("@FLD@URL", 1), "http://example.test/more.cab");
  // Files refer to their cabinet by this id: unique and not 0.
  EXPECT_NE(CabId(0), 0);
  EXPECT_NE(CabId(1), 0);
  EXPECT_NE(CabId(0), CabId(1));
  for (int32_t R = 0; R < 2; ++R) {
    const Str Form =
        ReadVisualKey(Info_AdditionalCabs.Stream->GetStringByName(Str("@FLD@Strings"), R),
                      Str("DLG_DOWNLOADINTRO"), Str("Form"), Str());
    EXPECT_EQ(ReadIniTopKeyInt(Form, Str("WNDMODE"), 0) & 1, 1) << R;
  }
  EXPECT_EQ(Refreshes, 2);
  EXPECT_TRUE(EditOn());
  EXPECT_TRUE(RemoveOn());
  EXPECT_TRUE(F->MI_RemoveAdditionalCab->Enabled());
  // The new cabinet is the current row.
  EXPECT_EQ(CurrentAdditionalCabinet(), 1);
}

// Cancel in the add dialog leaves the list and its id counter as they were:
// the next cabinet gets the id the cancelled one would have had.
TEST_F(AdditionalCabsTest, CancelledAddLeavesTheListAndItsIdsUnchanged) {
  Answers = {{true, "One.cab", "u1"}};
  EXPECT_EQ(AddAdditionalCabinet(), 0);
  const int32_t NextBefore = Info_AdditionalCabs.IdSlots[7].NextId;
  Answers = {{false, "", ""}};
  F->TB_AddAdditionalCab->Click();
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(Info_AdditionalCabs.IdSlots[7].NextId, NextBefore);
  EXPECT_EQ(Refreshes, 1);
  Answers = {{true, "Two.cab", "u2"}};
  EXPECT_EQ(AddAdditionalCabinet(), 1);
  EXPECT_EQ(CabId(1), CabId(0) + 1);
}

// Edit and remove ask nothing and change nothing without a current row.
TEST_F(AdditionalCabsTest, EditAndRemoveDoNothingWithoutACurrentRow) {
  // An empty list: the commands themselves (also by a shortcut that
  // reaches them while disabled) and the routines with any row.
  F->TB_EditAdditionalCabClick(nullptr);
  F->TB_RemoveAdditionalCabClick(nullptr);
  Answers = {{true, "A.cab", "a"}};
  AddAdditionalCabinet();
  Answers = {{true, "Changed.cab", "changed"}};
  for (int32_t Row : {-1, -5, 1, 99}) {
    EXPECT_FALSE(EditAdditionalCabinet(Row)) << Row;
    EXPECT_FALSE(RemoveAdditionalCabinet(Row)) << Row;
  }
  EXPECT_EQ(Titles.size(), 1u);
  EXPECT_TRUE(Questions.empty());
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(Cell("@FLD@FileOut", 0), "A.cab");
}

// Edit shows the row's name and address and stores what comes back; the
// removal asks first and deletes only on Yes.
TEST_F(AdditionalCabsTest, EditStoresNameAndAddressRemoveAsksFirst) {
  Answers = {{true, "A.cab", "a"}, {true, "B.cab", "b"}};
  AddAdditionalCabinet();
  AddAdditionalCabinet();
  SelectTableRow(Info_AdditionalCabs, 0);
  Pump();
  const int32_t Shows = PanelShows;
  Answers = {{true, "Renamed.cab", "http://new"}};
  Shown.clear();
  Titles.clear();
  F->TB_EditAdditionalCab->Click();
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0], (std::pair<std::string, std::string>{"A.cab", "a"}));
  EXPECT_EQ(Titles[0], "Enter the additional cabinet names");
  EXPECT_EQ(Cell("@FLD@FileOut", 0), "Renamed.cab");
  EXPECT_EQ(Cell("@FLD@URL", 0), "http://new");
  EXPECT_GT(PanelShows, Shows);
  // Cancel keeps both.
  Answers = {{false, "", ""}};
  F->MI_EditAdditionalCab->Click();
  EXPECT_EQ(Cell("@FLD@FileOut", 0), "Renamed.cab");
  // No keeps the row, Yes removes the current one.
  Yes = false;
  F->TB_RemoveAdditionalCab->Click();
  EXPECT_EQ(Count(), 2);
  Yes = true;
  F->MI_RemoveAdditionalCab->Click();
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(Cell("@FLD@FileOut", 0), "B.cab");
  EXPECT_EQ(Questions.back(), "Warning/The current cabinet definition will be removed.|nDo you "
                              "want to continue with it ?");
  F->TB_RemoveAdditionalCab->Click();
  EXPECT_EQ(Count(), 0);
  EXPECT_FALSE(EditOn());
  EXPECT_FALSE(RemoveOn());
}

// Removing a cabinet frees what named it: the groups, files and temporary
// files of that cabinet name none any more, those of the other cabinet
// keep theirs, and the removed cabinet's default text leaves the project
// texts.
TEST_F(AdditionalCabsTest, RemovedCabinetLeavesNoFileOrGroupInIt) {
  Answers = {{true, "A.cab", "a"}, {true, "B.cab", "b"}};
  AddAdditionalCabinet();
  AddAdditionalCabinet();
  const int32_t A = CabId(0), B = CabId(1);
  const Str Cab("@FLD@CabinetId");
  auto Bind = [&](TMainStream_Info& T, int32_t Id) {
    T.Stream->SetIntegerByName(Cab, T.Stream->AppendRecord(nullptr), Id);
  };
  auto Named = [&](TMainStream_Info& T, int32_t Id) {
    int32_t N = 0;
    for (int32_t R = 0; R < T.Stream->RowCount(); ++R)
      N += T.Stream->GetIntegerByName(Cab, R) == Id;
    return N;
  };
  Bind(Info_Files, A);
  Bind(Info_Files, B);
  Bind(Info_Files, A);
  Bind(Info_TempFiles, A);
  ASSERT_GE(Info_Groups.Stream->RowCount(), 1); // the base group
  Info_Groups.Stream->SetIntegerByName(Cab, 0, A);
  // The cabinet's default text lives in the project texts (slot 6).
  SetRowLinkedText(Info_AdditionalCabs, 6, 0, Str("default"), Str());
  Str Key, Section;
  GetRowTextKey(Info_AdditionalCabs, 6, 0, Key);
  GetSlotSection(Info_AdditionalCabs, 6, Section);
  ASSERT_FALSE(Key.Empty());
  EXPECT_EQ(std::string(ReadIniKey(PrjInfoText, Section, Key).View()), "default");

  // No keeps everything.
  SelectTableRow(Info_AdditionalCabs, 0);
  Pump();
  Yes = false;
  F->TB_RemoveAdditionalCab->Click();
  EXPECT_EQ(Named(Info_Files, A), 2);
  Yes = true;
  F->TB_RemoveAdditionalCab->Click();
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(CabId(0), B);
  EXPECT_EQ(Named(Info_Files, A), 0);
  EXPECT_EQ(Named(Info_TempFiles, A), 0);
  EXPECT_EQ(Named(Info_Groups, A), 0);
  EXPECT_EQ(Named(Info_Files, B), 1);
  EXPECT_EQ(Info_Files.Stream->RowCount(), 3); // unbound, not deleted
  EXPECT_TRUE(ReadIniKey(PrjInfoText, Section, Key).Empty());
  EXPECT_FALSE(HasMarkedIds(Info_AdditionalCabs, 7));
  // The next removal starts from no marks: the other cabinet's files go
  // free with it alone.
  F->TB_RemoveAdditionalCab->Click();
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(Named(Info_Files, B), 0);
}

// In the builder: the list fills the cabinets settings page, its popup holds
// the three commands and a double click edits the current cabinet.
TEST_F(AdditionalCabsTest, ListShowsOnItsPageWithPopupAndDoubleClick) {
  ASSERT_TRUE(
      F->NavigateToPath(Str("Global;Output files;Package type [Full];Additional cabinets")));
  Pump();
  ASSERT_TRUE(F->Grid_AdditionalCabs);
  // In the page's cabinets row, filling it.
  TWinControl* Host = F->Pnl_GridAdditionalCabs->Parent();
  ASSERT_TRUE(Host);
  EXPECT_EQ(Host->Parent(), F->Grid_Basics);
  EXPECT_TRUE(dynamic_cast<TGrid_PlainPanel_Yellow*>(Host));
  EXPECT_EQ(F->Pnl_GridAdditionalCabs->Width(), Host->ClientWidth());
  EXPECT_GT(F->Grid_AdditionalCabs->Height(), 40);
  EXPECT_TRUE(F->Grid_AdditionalCabs->Visible());
  EXPECT_TRUE(IsWindowVisible(F->Grid_AdditionalCabs->Handle()));
  ASSERT_TRUE(F->PU_AdditionalCabs);
  EXPECT_EQ(F->Grid_AdditionalCabs->PopupMenu(), F->PU_AdditionalCabs);
  std::vector<std::string> Captions;
  for (int32_t I = 0; I < F->PU_AdditionalCabs->Items()->Count(); ++I)
    Captions.push_back(F->PU_AdditionalCabs->Items()->Items(I)->Caption().c_str());
  EXPECT_EQ(Captions,
            (std::vector<std::string>{"Add cabinet", "Edit cabinet name", "Remove cabinet"}));
  // Nothing to edit: the double click asks nothing.
  F->Grid_AdditionalCabsDblClick(F->Grid_AdditionalCabs);
  EXPECT_TRUE(Titles.empty());
  Answers = {{true, "A.cab", "a"}, {true, "Edited.cab", "e"}};
  AddAdditionalCabinet();
  F->Grid_AdditionalCabsDblClick(F->Grid_AdditionalCabs);
  EXPECT_EQ(Cell("@FLD@FileOut", 0), "Edited.cab");
  // Another page hides the list with its row.
  // Another page hides the list with its row; the list lives on and comes
  // back with its page, more than once.
  TWeak<TDrawGrid> Grid(F->Grid_AdditionalCabs);
  for (int32_t Round = 0; Round < 2; ++Round) {
    F->ShowPageGridTable(pgBasics, 6);
    Pump();
    ASSERT_TRUE(Grid.Get()) << Round;
    EXPECT_FALSE(IsWindowVisible(F->Grid_AdditionalCabs->Handle())) << Round;
    F->ShowPageGridTable(pgBasics, 22);
    Pump();
    EXPECT_TRUE(IsWindowVisible(F->Grid_AdditionalCabs->Handle())) << Round;
  }
  Answers = {{true, "After.cab", "x"}};
  F->TB_EditAdditionalCab->Click();
  EXPECT_EQ(Cell("@FLD@FileOut", 0), "After.cab");
}


// The build of a package with an extension asks its settings first: the
// dialog lists the project's additional cabinets (without "Main cabinet")
// for the user to edit.
TEST_F(AdditionalCabsTest, TheBuildSettingsOfAnExtensionListTheCabinets) {
  Answers = {{true, "Extra.cab", "http://example.test/extra.cab"},
             {true, "More.cab", "http://example.test/more.cab"}};
  F->TB_AddAdditionalCab->Click();
  F->TB_AddAdditionalCab->Click();
  ASSERT_EQ(Count(), 2);
  SetExtensionsMode(0x11);
  ASSERT_NE(F->TBBuild, nullptr);
  std::vector<std::string> Listed;
  bool EditOffered = false;
  TIdleScript Script({[&] {
    TFormNewEditItem* D = ItemDialogAt(0);
    if (!D || !D->Visible()) return false;
    for (int32_t I = 0; I < D->GridNewEditItem->ControlCount(); ++I)
      if (auto* L = dynamic_cast<TGrid_HeaderList_Cabinets_BuildList*>(
              D->GridNewEditItem->Controls(I))) {
        TStrings& Items = L->ListBox->Items();
        for (int32_t K = 0; K < Items.Count(); ++K)
          Listed.push_back(std::string(FieldView(Items[K].View(), 0, '\x02')));
        L->SelectCabinetById(CabId(1));
        EditOffered = L->EditButton->Enabled() && L->EditButton->Visible();
      }
    Screenshot(D, "build_settings_cabinets");
    D->BtnCancel->Click();
    return true;
  }});
  F->TBBuild->Click();
  Pump();
  EXPECT_TRUE(Script.Finished());
  EXPECT_EQ(Listed, (std::vector<std::string>{"Extra.cab", "More.cab"}));
  EXPECT_TRUE(EditOffered);
}

} // namespace
