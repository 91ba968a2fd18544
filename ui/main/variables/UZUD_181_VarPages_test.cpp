// The variable pages on the real main form: grids and commands of the nine
// kinds driven through their tool buttons and popup items, dialogs by
// script, and the screenshot of a variables page.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "project/items/UZUD_181_GridFields_schema.h"
#include "sys/RegUt.h"
#include "sys/SysUtCore.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/project/UZUD_181_InputChecks.h"
#include "ui/main/variables/UZUD_181_VarCommands.h"
#include "ui/main/variables/UZUD_181_VarNames.h"
#include "ui/main/variables/UZUD_181_VarRewrite.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_All.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

// Fixture that opens the main form for a test and replaces the dialogs of both hosts with lambdas,
// so nothing waits for a user. The lambdas count their questions in Asked and the add dialog's
// result comes from Confirm, so a test steers the commands by setting these two fields and then
// clicking.
class VarPagesTest : public ::testing::Test {
public:
  VarPagesTest() : Dog(120000) {}

protected:
  void SetUp() override {
    InitTests();
    F = OpenMainForm();
    // The resets come before the assignments below: ResetVariablesHost replaces the whole host
    // object, so a lambda set earlier would be lost.
    ResetVariableCommandsHost();
    ResetVariablesHost();
    // Plays the add dialog: it fills record 0 of the edit table, so kind 3 gets the name Var3, and
    // the returned Confirm acts as OK or Cancel.
    VariableCommandsHost.ShowDialog = [this](int32_t Kind, const Str&, uint32_t) {
      EditTable.Stream->SetStringByName(Str("Name"), 0,
                                        Str(("Var" + std::to_string(Kind)).c_str()));
      EditTable.Stream->SetStringByName(Str("Desc"), 0, Str("made by the test"));
      return Confirm;
    };
    VariableCommandsHost.AskYesNo = [this](const Str&, const Str&) {
      ++Asked;
      return true;
    };
    // Answers No, so OfferReferenceRemoval counts its question here and returns without touching
    // the project texts.
    VariablesHost.AskYesNo = [this](const Str&, const Str&) {
      ++Asked;
      return false;
    };
  }
  void TearDown() override {
    // The lambdas hold the fixture's this pointer, so the hosts are reset before the fixture
    // object goes away.
    ResetVariableCommandsHost();
    ResetVariablesHost();
    CloseMainForm(F);
  }
  // The dynamic_cast turns a component of another class into null, so one check of the result
  // covers both the name and the type.
  template <class T> T* Find(const char* Name) {
    return dynamic_cast<T*>(F->FindComponent(Str(Name)));
  }
  TWatchdog Dog;
  TFormMain* F = nullptr;
  bool Confirm = true;
  int32_t Asked = 0;
};

TEST_F(VarPagesTest, NineKindsThroughTheirButtonsAndPopups) {
  for (int32_t K = 0; K < VariableKindCount; ++K) {
    const TVariableKindDef& D = VariableKinds[K];
    SCOPED_TRACE(D.Page);
    auto* Grid = Find<TDrawGrid>(D.Grid);
    auto* Add = Find<TToolButton>(D.AddButton);
    auto* Remove = Find<TToolButton>(D.RemoveButton);
    auto* RemoveItem = Find<TMenuItem>(D.RemoveItem);
    ASSERT_TRUE(Grid && Add && Remove && RemoveItem);
    TMainStream_Info& T = VariableTable(K);
    EXPECT_FALSE(Remove->Enabled());
    EXPECT_FALSE(RemoveItem->Enabled());
    // The popup's remove reached by its shortcut on an empty list.
    RemoveItem->Click();
    // A click that gets past the empty list would raise this count, since both hosts increment
    // Asked.
    EXPECT_EQ(Asked, 0);
    // A declined dialog must leave the table without a record; the same click with Confirm set
    // then adds one.
    Confirm = false;
    Add->Click();
    EXPECT_EQ(T.Stream->RecordCount(), 0);
    Confirm = true;
    Add->Click();
    Pump();
    // An assertion that stops the test, because the next check reads record 0.
    ASSERT_EQ(T.Stream->RecordCount(), 1);
    EXPECT_EQ(std::string(T.Stream->GetStringByName(Str("Name"), 0).View()),
              "Var" + std::to_string(K));
    EXPECT_TRUE(Remove->Enabled());
    EXPECT_TRUE(RemoveItem->Enabled());
    // The record holds Var3 for kind 3 but is looked up as VAR3, so this also checks that the
    // lookup ignores case. A negative result means not found.
    EXPECT_GE(F->FindVariable(Str(("VAR" + std::to_string(K)).c_str())), 0);
    Asked = 0;
    Remove->Click();
    Pump();
    EXPECT_EQ(T.Stream->RecordCount(), 0);
    // Asked sums the questions of both hosts: kind 0 expects one, the other kinds expect a second.
    EXPECT_EQ(Asked, K == 0 ? 1 : 2);
    EXPECT_FALSE(Remove->Enabled());
    EXPECT_LT(F->FindVariable(Str(("Var" + std::to_string(K)).c_str())), 0);
    Asked = 0;
  }
}

TEST_F(VarPagesTest, ScreenshotOfAVariablesPage) {
  for (int i = 0; i < 4; ++i) Find<TToolButton>("TBUserVarURLAdd")->Click();
  TMainStream_Info& T = VariableTable(7);
  ASSERT_EQ(T.Stream->RecordCount(), 4);
  // The scripted dialog gives the same name on each click, so the rows get names of their own
  // here, Download0 to Download3.
  for (int32_t r = 0; r < 4; ++r) {
    T.Stream->SetStringByName(Str("Name"), r, Str(("Download" + std::to_string(r)).c_str()));
    T.Stream->SetStringByName(
        Str("@FLD@URL"), r, Str(("http://example.com/file" + std::to_string(r) + ".zip").c_str()));
  }
  RefreshItemTable(T);
  F->MI_GOTOVar_ReadingURLClick(nullptr);
  Pump();
  EXPECT_TRUE(Screenshot(F, "variables_page"));
  // The image sources follow the URL variables.
  EXPECT_NE(std::string(ControlServices.ImageSourceList.View()).find("URL = Download3"),
            std::string::npos);
}

// A conditional variable of one common condition: the group's caption
// "Condition" and the row's "Common" stand on lines of their own.
TEST_F(VarPagesTest, SingleConditionCaptionsStandApart) {
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Variables;Conditional;Single condition")));
  Pump();
  Find<TToolButton>("TBUserVarCondAdd")->Click();
  Pump();
  TMainStream_Info& T = VariableTable(1);
  ASSERT_EQ(T.Stream->RecordCount(), 1);
  T.Stream->SetIntegerByName(Str("@FLD@CondType"), 0, 1);
  // The cell was written straight into the stream, so the table is refreshed before its row is
  // selected and shown.
  RefreshItemTable(T);
  SelectTableRow(T, 0);
  ShowVariablePanel(301);
  Pump();
  TPropertiesPanel* P = PanelForPage(301);
  ASSERT_TRUE(P && P->ValueGrid && P->ValueGrid->Showing());
  TDrawGrid* G = P->ValueGrid;
  TGrid_Info* Info = GridInfoOf(G);
  ASSERT_TRUE(Info);
  // Stays -1 when no row has the caption, which the assertion after the loop catches. The loop is
  // bounded by GridMaxGridRows as well as by the row count because it indexes RowInfo.
  int32_t Row = -1;
  for (int32_t R = 0; R < G->RowCount() && R < GridMaxGridRows && Row < 0; ++R)
    if (Info->RowInfo[R].Cols[0].Text == Str("Condition")) Row = R;
  ASSERT_GE(Row, 0);
  const RECT A = G->CellRect(0, Row), B = G->CellRect(1, Row);
  TBitmap Bmp(G->Width(), G->Height());
  // WM_PRINTCLIENT makes the grid paint its client area into the bitmap, so the pixels read below
  // do not depend on what covers the window on screen.
  SendMessageA(G->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(Bmp.DC()), PRF_CLIENT);
  // Lines of pixels in the caption columns with dark ink, and the runs
  // they form.
  int32_t Runs = 0;
  bool Inked = false;
  for (int32_t Y = A.top; Y < A.bottom; ++Y) {
    bool Line = false;
    for (int32_t X = A.left; X < B.right - 1 && !Line; ++X) {
      const COLORREF C = GetPixel(Bmp.DC(), X, Y);
      Line = GetRValue(C) < 100 && GetGValue(C) < 100 && GetBValue(C) < 100;
    }
    // A run starts where an inked line follows a blank one: blank, ink, ink, blank, ink gives 2.
    // Captions drawn over each other would merge into one run.
    if (Line && !Inked) ++Runs;
    Inked = Line;
  }
  EXPECT_GE(Runs, 2) << "one line of text per caption";
  EXPECT_TRUE(Screenshot(F, "variables_single_condition_captions"));
}

TEST_F(VarPagesTest, DelimiterMenuCommandRewritesProjectAndEnvironment) {
  auto* Item = Find<TMenuItem>("Variabledelimiters1");
  ASSERT_TRUE(Item);
  const int32_t R = Info_Files.Stream->AddRecord(nullptr);
  Info_Files.Stream->SetStringByName(Str("@FLD@FileDir"), R, Str("\xAB@T\xBB\\bin"));
  FOLDERS_PU = Str("Menu\x02\xAB@PF\xBB\r\n");
  int32_t Questions = 0;
  // Hides the fixture's Confirm; the question lambda below captures this local one by reference.
  bool Confirm = false;
  VariablesHost.AskDelimiters = [](Str& Open, Str& Close) {
    Open = Str("<%");
    Close = Str("%>");
    return true;
  };
  VariablesHost.AskYesNo = [&](const Str&, const Str&) {
    ++Questions;
    return Confirm;
  };
  Item->Click(); // answered No: nothing changes
  EXPECT_EQ(Questions, 1);
  EXPECT_EQ(std::string(VarOpenDelimiter.View()), "\xAB");
  Confirm = true;
  Item->Click();
  EXPECT_EQ(std::string(Info_Files.Stream->GetStringByName(Str("@FLD@FileDir"), R).View()),
            "<%@T%>\\bin");
  EXPECT_EQ(std::string(FOLDERS_PU.View()), "Menu\x02<%@PF%>\r\n");
  Str Stored;
  // VarC was stored by the default WritePref, which the fixture leaves in place, so the value is
  // read back from the registry itself.
  RegReadString(HKEY_CURRENT_USER, Str("Software\\KERO\\ZUD\\Info"), Str("VarC"), Stored, 0,
                RegView32);
  EXPECT_EQ(std::string(Stored.View()), "%>");
  // Back to the defaults for the tests that follow.
  EXPECT_TRUE(SetVariableDelimiters(Str("\xAB"), Str("\xBB"), true, true));
  FOLDERS_PU = Str();
}

TEST_F(VarPagesTest, ValuePopupFollowsItsListAndForgetsItWhenItDies) {
  ASSERT_TRUE(F->PUItemVar);
  auto* L = new TListBox(F);
  L->SetParent(F);
  int32_t Changes = 0;
  L->OnClick = [&](TObject*) { ++Changes; };
  L->Items().Add(Str("1\x02\x02IS the value of the variable"));
  L->SetItemIndex(0);
  F->PUItemVar->SetPopupComponent(L);
  // The popup handler is called directly with L as its popup component, so the menu takes up the
  // list without being shown.
  F->PUItemVarPopup(F->PUItemVar);
  auto* Switch = Find<TMenuItem>("MIVarSwitch");
  ASSERT_TRUE(Switch && Switch->Enabled());
  Switch->Click();
  // Only the words after the two \x02 marks change, and the list's OnClick fires once to report
  // it.
  EXPECT_EQ(std::string(L->Items().Get(0).View()), "1\x02\x02IS NOT the value of the variable");
  EXPECT_EQ(Changes, 1);
  // The menu item outlives the list it worked on, which is the case the last click tries.
  FreeComponent(L);
  Pump();
  Switch->Click(); // its list is gone: nothing happens
  EXPECT_EQ(ValueListTarget(), nullptr);
  EXPECT_EQ(Changes, 1);
}

} // namespace
