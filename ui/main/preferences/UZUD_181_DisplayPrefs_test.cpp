// The display settings on the builder started as the program starts it:
// chosen in the preferences window, they change the item lists and the
// bars at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/preferences/UZUD_181_PrefsWindow.h"
#include "ui/main/project/MainFormTestUtil.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

class DisplayPrefsTest : public ::testing::Test {
public:
  DisplayPrefsTest() : Dog(120000) {}

protected:
  void SetUp() override {
    InitTests();
    F = OpenMainForm();
  }
  void TearDown() override { CloseMainForm(F); }
  // The width the grid of T gives the column of Field; 0 when it has none.
  static int32_t ColumnWidth(TMainStream_Info& T, const char* Field) {
    auto* G = dynamic_cast<TDrawGrid*>(T.Grid);
    if (!G || !T.ColumnOrder) return 0;
    for (int32_t C = 0; C < T.ColumnOrder->RowCount(); ++C) {
      Str Line;
      T.ColumnOrder->GetLine(C, Line);
      if (Line == Field) return G->ColWidths(C + T.FirstDataCol);
    }
    return 0;
  }
  // The preferences window opened from the Tools menu; Act runs on it.
  void InPreferences(const std::function<void(TFormPreferences*)>& Act) {
    bool Seen = false;
    TIdleScript Script({[&] {
      TFormPreferences* P = FormPreferences.Get();
      if (!P || !P->Visible()) return false;
      Seen = true;
      Act(P);
      Key(VK_RETURN, 0, P->TreePreferences);
      return true;
    }});
    F->MIPreferences->Click();
    EXPECT_TRUE(Seen);
  }
  TWatchdog Dog;
  TFormMain* F = nullptr;
};

TEST_F(DisplayPrefsTest, GridsColumnsAndColoursFollowThePreferencesAtOnce) {
  // The defaults: condition columns shown, no grid lines, selected rows
  // black on yellow, the bars in their colour.
  TMainStream_Info* const Lists[] = {&Info_Files,      &Info_TempFiles,  &Info_Links,
                                     &Info_Regs,       &Info_Executions, &Info_IniEntries,
                                     &Info_SpecialSystemChanges};
  for (TMainStream_Info* T : Lists) EXPECT_EQ(T->CellFrameEdges & 3, 0u);
  EXPECT_GT(ColumnWidth(Info_Files, "@FLD@OS"), 0);
  EXPECT_EQ(ControlServices.GridSelectionColor, TColor(0xFFFF));
  EXPECT_EQ(ControlServices.GridSelectionTextColor, TColor(0));
  EXPECT_EQ(ControlServices.BarColor, TColor(0xB4B4A7));
  InPreferences([](TFormPreferences* P) {
    P->ShowPreferencePage(1);
    for (const char* Row : {"Hide cond. cols", "Horizontal lines", "Vertical lines"})
      if (auto* C = dynamic_cast<TCheckBox*>(P->RowEditor(Row)))
        Click(C, 5, 5);
      else
        ADD_FAILURE() << Row;
  });
  for (TMainStream_Info* T : Lists) {
    EXPECT_EQ(T->CellFrameEdges & 3, 3u);
    for (const char* Field : {"@FLD@OS", "@FLD@Lng", "@FLD@Condition"})
      if (ColumnWidth(*T, Field) > 0) ADD_FAILURE() << Field << " shown";
  }
  EXPECT_EQ(ColumnWidth(Info_Files, "@FLD@OS"), -1);
  // Written by any writer, the colours reach the painters.
  WritePrefInt(Str("Grids"), Str("SelRowBG"), 0x00FF00);
  WritePrefInt(Str("Grids"), Str("SelRowFG"), 0xFFFFFF);
  WritePrefInt(Str("Info"), Str("ItemsGridBG"), 0x804000);
  EXPECT_EQ(ControlServices.GridSelectionColor, TColor(0x00FF00));
  EXPECT_EQ(ControlServices.GridSelectionTextColor, TColor(0xFFFFFF));
  EXPECT_EQ(ControlServices.BarColor, TColor(0x804000));
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;Files;Files")));
  Pump();
  Screenshot(F, "display_preferences_applied");
  // Shown again, the columns take their widths back.
  InPreferences([](TFormPreferences* P) {
    P->ShowPreferencePage(1);
    if (auto* C = dynamic_cast<TCheckBox*>(P->RowEditor("Hide cond. cols"))) Click(C, 5, 5);
  });
  EXPECT_GT(ColumnWidth(Info_Files, "@FLD@OS"), 0);
}

} // namespace
