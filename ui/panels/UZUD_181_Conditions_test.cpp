// The file panel's Conditions page with the condition trees: they show the
// row's three condition texts, a change made in the free condition tree
// (through its popup menu's operation) marks the property and Apply
// stores the tree's text in the row, the other two untouched.
#include <gtest/gtest.h>

#include <string>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Const.h"
#include "ui/controls/UZUD_181_ConditionTree.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Utils_draw.h"
#include "ui/panels/PanelFixture.h"
#include "ui/panels/PanelTestUtil.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_File.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace PanelTest;

namespace {

// Gives a condition the spelling it has after a parse into a table and back to text, so an
// expectation does not depend on the spacing or brackets the formatter chooses.
std::string Norm(const char* Text) {
  auto T = ConditionTextToTable(nullptr, Str(Text), Str());
  Str Out;
  ConditionTableToText(*T, false, Out);
  return S(Out);
}

class ConditionsPageTest : public PanelFormTest {
protected:
  void SetUp() override {
    OpenForm(900, 520);
    Grid = AddItemGrid(Form, 0, 0, 440, 500);
    Host = AddHostPanel(Form, 450, 0, 440, 500);
    CreateTablesWithFilesGrid(Grid);
    T = BindFilesTable(Grid);
    // Only the file properties panel gets a home here; a lookup under another name answers null.
    // The lambda captures the fixture, so it must not be called once the test object is gone.
    ControlServices.MainFormPanel = [this](const char* Name) -> TWinControl* {
      return std::string(Name) == "Pnl_Properties_File" ? Host : nullptr;
    };
    RegisterFilePanelKinds();
    RegisterConditionTreeClasses();
    BindDrawingServices();
    ShowForm();
  }
  // Appends one row and returns its index, which the selection and the later cell checks use. Out
  // goes into both the output and the input file name.
  int32_t AddRow(const char* Out, const char* Condition, const char* Lng, const char* Os) {
    TMFldStream& Tb = *T->Stream;
    const int32_t R = Tb.AppendRecord(nullptr);
    Tb.SetStringByName(Str("@FLD@FileOut"), R, Str(Out));
    Tb.SetStringByName(Str("@FLD@FileIn"), R, Str(Out));
    Tb.SetStringByName(Str("@FLD@Condition"), R, Str(Condition));
    Tb.SetStringByName(Str("@FLD@Lng"), R, Str(Lng));
    Tb.SetStringByName(Str("@FLD@OS"), R, Str(Os));
    return R;
  }
  std::string Cell(const char* Name, int32_t Row) {
    return S(T->Stream->GetStringByName(Str(Name), Row));
  }

  TItemGrid* Grid = nullptr;
  TPanel* Host = nullptr;
  TMainStream_Info* T = nullptr;
};

TEST_F(ConditionsPageTest, FreeConditionIsStoredOnApply) {
  // The second row stays out of the selection and shows at the end that Apply writes to selected
  // rows only. It is read back as Row + 1, so the two appends must stay adjacent.
  const int32_t Row = AddRow("a.exe", "a AND b", "en,*de", ">=95");
  AddRow("b.exe", "z", "", "");
  auto* P = dynamic_cast<TPropertiesPanel_FILE*>(CreatePanelForPage(100));
  ASSERT_TRUE(P);
  SelectTableRows(*T, Row, Row, 0);
  // Property 3 in this set is the one the tree edit below is expected to mark.
  ShowFileProperties(P, T, 0, Str(), 0, TPropertySet{0, 1, 2, 3, 14});
  Pump();
  for (int32_t I = 0; I < P->PageTabs->Tabs().Count(); ++I)
    if (S(P->PageTabs->Tabs()[I]) == "Conditions") {
      // The page change is called by hand after the index is set, so the test does not rely on
      // SetTabIndex reporting it.
      P->PageTabs->SetTabIndex(I);
      P->PageTabChange(P->PageTabs);
    }
  Pump();

  // The order in the array matters: the OS tree is 0, the language tree 1, the free tree 2.
  auto* Os = dynamic_cast<TGrid_ConditionTree_OsVersion*>(P->ConditionTrees[0]);
  auto* Lng = dynamic_cast<TGrid_ConditionTree_Languages*>(P->ConditionTrees[1]);
  auto* Free = dynamic_cast<TGrid_ConditionTree_Other*>(P->ConditionTrees[2]);
  ASSERT_TRUE(Os && Lng && Free) << "the trees stand in the pages";
  EXPECT_EQ(S(Free->GetConditionText()), Norm("a AND b"));
  EXPECT_EQ(S(Lng->GetConditionText()), "en,*de");
  EXPECT_EQ(S(Os->GetConditionText()), ">=95");
  EXPECT_TRUE(P->Changed.IsEmpty()) << "loading marks nothing";

  // The popup menu's "Add condition" on the AND node.
  Free->Tree->SetSelected(Free->Tree->Items()->GetFirstNode());
  // Takes the place of the edit dialog: it supplies the text "c" and returns true as if accepted,
  // so no modal window opens.
  ControlServices.AskConditionEdit = [](Str& Text, const Str&) {
    Text = Str("c");
    return true;
  };
  ASSERT_TRUE(ControlServices.TreeMenuOperation);
  ControlServices.TreeMenuOperation(Free->Tree, "AddExpression", nullptr);
  // The comparison is with the exact set, so a mark on the language or OS property would fail as
  // well.
  EXPECT_EQ(P->Changed, (TPropertySet{3}));
  EXPECT_EQ(Cell("@FLD@Condition", Row), "a AND b") << "nothing stored before Apply";

  ASSERT_TRUE(P->Apply());
  // The new condition must join the selected AND node as a third operand, beside a and b.
  EXPECT_EQ(Cell("@FLD@Condition", Row), Norm("a AND b AND c"));
  EXPECT_EQ(Cell("@FLD@Lng", Row), "en,*de");
  EXPECT_EQ(Cell("@FLD@OS", Row), ">=95");
  EXPECT_EQ(Cell("@FLD@Condition", Row + 1), "z") << "not selected";
}

} // namespace
