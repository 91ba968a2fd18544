// The row routines of the groups list and the notes editor, run through
// grids built from the builder's own page definitions: a load shows the
// project's value and stores nothing, one change stores once.
#include <gtest/gtest.h>

#include <string>

#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_GridTestUtil.h"
#include "ui/controls/UZUD_181_HeaderLists.h"
#include "ui/controls/UZUD_181_ListBoxes.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

class ListRoutinesTest : public GridTest::TFieldFormTest {
protected:
  void SetUp() override {
    OpenForm(620, 460);
    // The builder's routines, not the fixture's counting store.
    GridTest::RegisterGrids();
    Marks = 0;
    ProjectHost.SetModified = [](bool M) {
      if (M) ++Marks;
    };
    Grid = GridTest::CreatePropertyGrid(Form, &Info, 0, 0, 600, 440);
    Pump();
  }
  void TearDown() override {
    ReleaseGridRows(Grid);
    FreeDeferredGridControls();
    PrjInfoText = Str();
    ProjectNotes = Str();
    TFieldFormTest::TearDown();
  }
  template <class T> T* FindControl() {
    TObjsRows* M = Info.Model;
    for (int32_t g = 0; M && g < M->GroupCount; ++g)
      for (int32_t r = 0; M->Groups[g] && r < M->Groups[g]->RowCount; ++r) {
        TObjsRow& Row = M->Groups[g]->Rows[r];
        for (int32_t c = 0; c < Row.CellCount; ++c)
          if (auto* C = dynamic_cast<T*>(LiveGridControl(Row.Cells[c].Control))) return C;
      }
    return nullptr;
  }
  static void AddGroup(const char* Name) {
    TMFldStream& T = *Info_Groups.Stream;
    const int32_t R = T.AppendRecord(nullptr);
    T.SetStringByName(Str("Name"), R, Str(Name));
  }
  static inline int32_t Marks = 0;
  TGrid_Info Info;
  TDrawGrid* Grid = nullptr;
};

TEST_F(ListRoutinesTest, UninstallGroupsRowLoadsTheCheckedGroupsAndStoresAClickOnce) {
  for (const char* N : {"Docs", "Extra", "Tools"}) AddGroup(N);
  WriteInfoTextNeutral(Str(secUNINSTALLCMD), Str(keyCustomGroups), Str("Tools;Docs"));
  Marks = 0; // the new groups marked the project
  AttachGridRows(Grid, BasicsGridRows[8], false);
  RefreshGridRows(Grid);
  Pump();
  auto* L = FindControl<TGrid_GroupsList_UninstallCustomGroups>();
  ASSERT_NE(L, nullptr);
  ASSERT_EQ(L->ListBox->Items().Count(), 3);
  EXPECT_TRUE(L->ListBox->Selected(0));
  EXPECT_FALSE(L->ListBox->Selected(1));
  EXPECT_TRUE(L->ListBox->Selected(2));
  EXPECT_EQ(Marks, 0) << "a load stores nothing";

  L->ListBox->Show();
  const RECT R = L->ListBox->ItemRect(1);
  Click(L->ListBox, R.left + 30, (R.top + R.bottom) / 2);
  Pump();
  EXPECT_EQ(Marks, 1);
  EXPECT_STREQ(ReadInfoTextNeutral(Str(secUNINSTALLCMD), Str(keyCustomGroups)).c_str(),
               "Docs;Extra;Tools");

  // A refill from a changed groups table stores once and keeps the
  // checks of the groups still there.
  Info_Groups.Stream->DeleteRow(1); // "Extra"
  AddGroup("Fonts");
  Marks = 0;
  L->ReloadGroups();
  EXPECT_EQ(Marks, 1);
  EXPECT_STREQ(ReadInfoTextNeutral(Str(secUNINSTALLCMD), Str(keyCustomGroups)).c_str(),
               "Docs;Tools");
  ASSERT_EQ(L->ListBox->Items().Count(), 3);
  EXPECT_FALSE(L->ListBox->Selected(2)) << "a new group comes unchecked";
}

TEST_F(ListRoutinesTest, NotesRowLoadsTheNotesVariableAndStoresATypedKeyOnce) {
  ProjectNotes = Str("first line");
  AttachGridRows(Grid, BasicsGridRows[1], false);
  RefreshGridRows(Grid);
  Pump();
  auto* N = FindControl<TGrid_NotesEdit>();
  ASSERT_NE(N, nullptr);
  EXPECT_STREQ(N->GetNotes().c_str(), "first line");
  EXPECT_TRUE(N->SaveButton->Enabled());
  EXPECT_EQ(Marks, 0) << "a load stores nothing";

  N->Memo->SetFocus();
  Key(VK_END, 0, N->Memo);
  Type("!", N->Memo);
  Pump();
  EXPECT_EQ(Marks, 1);
  EXPECT_STREQ(ProjectNotes.c_str(), "first line!");

  // Another project's notes replace the shown ones on the next refresh.
  ProjectNotes = Str();
  RefreshGridRows(Grid);
  EXPECT_STREQ(N->GetNotes().c_str(), "");
  EXPECT_FALSE(N->SaveButton->Enabled());
  EXPECT_EQ(Marks, 1);
}

} // namespace
