// The variable panels and the two download panels over the project's own
// tables, embedded in a host panel and floating over the shared edit table.
// The checks read the tables' cells after Apply.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "buildengine/UZUD_181_Build.h"
#include "buildengine/UZUD_181_BuildOutputs.h"
#include "buildengine/UZUD_181_BuildSystem.h"
#include "buildengine/testsupport/BuildFixtures.h"
#include "buildengine/testsupport/BuildHeadless.h"
#include "cabinet/CabUt.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_ControlServicesTestSupport.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_PathFields.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/panels/PanelFixture.h"
#include "ui/panels/PanelTestUtil.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_Vars.h"
#include "ui/panels/UZUD_181_PropertiesForm.h"
#include "ui/vcl/ImgList.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/TreeNT.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace PanelTest;

namespace {

// A list text from "|" between items and ">" between condition and value.
std::string L(const char* Readable) {
  // Works in place, one character for one, so the length stays. "a>1|b>2" becomes a, value
  // separator, 1, item separator, b, value separator, 2. A "|" or ">" meant literally cannot be
  // written through this helper.
  std::string T = Readable;
  for (char& C : T) {
    if (C == '|') C = CondItemSeparator;
    if (C == '>') C = CondValueSeparator;
  }
  return T;
}

// A test starts with a shown form, a host panel, freshly made item tables and two project
// languages. It then adds rows with AddVar, puts a panel over them with Show, types into the
// panel's editors and reads the result back from the table with Cell.
class VarsPanelTest : public PanelFormTest {
protected:
  void SetUp() override {
    OpenForm(620, 520);
    Host = AddHostPanel(Form, 0, 0, 600, 500);
    // The callback returns no grid for any name, so the tables exist without a grid on screen.
    CreateProjectItemTables([](const char*) -> TGridPort* { return nullptr; });
    // The languages go in before a panel is made, because Show loads the language tabs right after
    // creating one. The order counts too: tab 0 is EN and tab 1 is DE in the language test.
    AddProjectLanguages({std::pair{"English", "EN"}, {"Deutsch", "DE"}});
    // Apply runs when the test says so.
    ControlServices.PrefAlwaysUseApply = [] { return true; };
    ShowForm();
  }

  // The variable tables stand in page order, so page 305 is table 5. There is no range check: Page
  // must lie in 300 to 308, and the two cabinet tables are reached through their own globals
  // instead.
  TMainStream_Info& Vars(int32_t Page) { return UserVariablesPool.Tables[Page - 300]; }
  // Returns the new row's index, which the tests pass both to Show as the selected row and to Cell
  // for reading back.
  int32_t AddVar(int32_t Page, const char* Name) {
    TMFldStream& T = *Vars(Page).Stream;
    const int32_t R = T.AppendRecord(nullptr);
    T.SetStringByName(Str("Name"), R, Str(Name));
    return R;
  }
  std::string Cell(TMainStream_Info& T, const char* Column, int32_t Row) {
    return S(T.Stream->GetStringByName(Str(Column), Row));
  }
  // The page's panel embedded in the host, for rows From..To.
  template <class T>
  T* Show(int32_t Page, TMainStream_Info& Table, int32_t From, int32_t To,
          const TPropertySet& Set) {
    // The lookup adds a null entry for a page not seen before, and the panel made then is kept. A
    // second Show of the page gets the same object, so a test can check what the panel carries
    // over from one showing to the next.
    if (!Panels[Page]) {
      Panels[Page] = CreatePanelFor(PanelKindClassFor(Page), Host);
      Panels[Page]->ReloadLanguageTabs();
    }
    // The rows are selected first because ShowPanelFor is handed the table but no row numbers.
    SelectTableRows(Table, From, To, 0);
    // The panels made so far share the one host, so those of other pages are hidden before this
    // one shows.
    for (auto& [K, P] : Panels)
      if (P) P->SetVisible(K == Page);
    ShowPanelFor(nullptr, Panels[Page], &Table, 0, Str(), 0, Set);
    Pump();
    // Gives null when the page's panel is not of the class asked for, which is why callers check
    // the pointer before they use it.
    return dynamic_cast<T*>(Panels[Page]);
  }
  // The two cabinet pages lie outside the variable pages and get their factories here. Other pages
  // go to VariablePanelClass.
  static TPropertiesPanelClass PanelKindClassFor(int32_t Page) {
    if (Page == PageExtensionCab) return CreatePanelOf<TPropertiesPanel_Extension>;
    if (Page == PageAdditionalCab) return CreatePanelOf<TPropertiesPanel_AdditionalCAB>;
    return VariablePanelClass(Page);
  }

  TPanel* Host = nullptr;
  // Plain pointers by page number. The panels are created on Host, and this class does not delete
  // them.
  std::map<int32_t, TPropertiesPanel*> Panels;
};

// The properties the conditional panel is shown with. 37 is the one the tests expect to be marked
// when the item list changes.
const TPropertySet CondSet{7, 16, 22, 23, 31, 37};

// ---- The conditional list ----

// Each command on a list of one and of three items, with the list as a
// common condition's fragments (type 1) and as conditions (type 2): the
// stored list, the tab shown after it, and nothing at all where the command
// cannot run (the ends, a single item).
TEST_F(VarsPanelTest, ConditionalCommandsOnOneAndThreeItems) {
  // Tabs count from 0. Where Want equals List the command must do nothing. Removing tab 1 of three
  // leaves tab 1 on the item that moved up, "c>3", while removing the last, tab 2, falls back to
  // tab 1.
  struct TCase {
    const char* List;
    int32_t Tab;
    const char* Command;
    // True just for the removals from three items. Removing a single item has to end before the
    // question, so that case scripts no answer.
    bool Asks; // the removal question
    const char* Want;
    int32_t WantTab;
  } const Cases[] = {
      {"a>1", 0, "AddCondition", false, "a>1|", 1},
      {"a>1", 0, "InsertCondition", false, "|a>1", 0},
      {"a>1", 0, "RemoveCondition", false, "a>1", 0},
      {"a>1", 0, "MoveUp", false, "a>1", 0},
      {"a>1", 0, "MoveDown", false, "a>1", 0},
      {"a>1|b>2|c>3", 1, "AddCondition", false, "a>1|b>2|c>3|", 3},
      {"a>1|b>2|c>3", 1, "InsertCondition", false, "a>1||b>2|c>3", 1},
      {"a>1|b>2|c>3", 1, "RemoveCondition", true, "a>1|c>3", 1},
      {"a>1|b>2|c>3", 2, "RemoveCondition", true, "a>1|b>2", 1},
      {"a>1|b>2|c>3", 1, "MoveUp", false, "b>2|a>1|c>3", 0},
      {"a>1|b>2|c>3", 1, "MoveDown", false, "a>1|c>3|b>2", 2},
      {"a>1|b>2|c>3", 0, "MoveUp", false, "a>1|b>2|c>3", 0},
      {"a>1|b>2|c>3", 2, "MoveDown", false, "a>1|b>2|c>3", 2},
  };
  RegisterVarsPanelKinds();
  TMainStream_Info& T = Vars(301);
  // One row and one panel serve 26 rounds, 13 cases for two types. The row's cells are therefore
  // written anew in each round before the panel is shown again.
  const int32_t R = AddVar(301, "COND");
  for (int32_t Type : {1, 2})
    for (const TCase& C : Cases) {
      SCOPED_TRACE(std::string("type ") + std::to_string(Type) + " " + C.Command + " on " + C.List +
                   " at " + std::to_string(C.Tab));
      T.Stream->SetIntegerByName(Str("@FLD@CondType"), R, Type);
      T.Stream->SetStringByName(Str("@FLD@List"), R, Str(L(C.List).c_str()));
      // Neither type's commands may touch this cell. It is read back at the end of the round even
      // for type 2, whose conditions are in the list itself.
      T.Stream->SetStringByName(Str("@FLD@Condition"), R, Str("COMMON"));
      auto* P = Show<TPropertiesPanel_VAR_CONDITIONAL>(301, T, R, R, CondSet);
      ASSERT_TRUE(P);
      // The tab is set from code and ShowSelectedItem is then called by hand, so the editors hold
      // the case's item before the command runs.
      P->ItemTabs->SetTabIndex(C.Tab);
      P->ShowSelectedItem();
      {
        // The scripted answer lives for this block alone, around the command that may ask.
        TScriptService Script;
        if (C.Asks)
          Script.ExpectMessageDialog("Conditional variable",
                                     [](const Str&, const std::vector<Str>&) {
                                       return 6; // Yes
                                     });
        // The tab bar's menu reaches the panel through the services record.
        ASSERT_TRUE(ControlServices.ConditionalPanelCommand);
        ControlServices.ConditionalPanelCommand(P, C.Command);
      }
      // The left side is a std::string, so this compares the texts and not the pointers.
      // "AddCondition" on "a>1" wants "a>1|" and counts as a change, while "MoveUp" wants "a>1"
      // and must leave property 37 unmarked.
      const bool Moved = std::string(C.Want) != C.List;
      EXPECT_EQ(P->Changed.Contains(37), Moved);
      EXPECT_EQ(P->ItemTabs->TabIndex(), C.WantTab);
      // A trailing empty item counts. "a>1|" has to give two tabs, as the wanted tab for that case
      // is 1.
      EXPECT_EQ(P->ItemTabs->Tabs().Count(),
                int32_t(SplitConditionList(Str(L(C.Want).c_str())).size()));
      if (Moved) {
        // The last caption must equal the tab count. After the middle one of three tabs is
        // removed, the captions must end in 2 and not in the old 3.
        EXPECT_EQ(P->ItemTabs->Tabs()[P->ItemTabs->Tabs().Count() - 1].View(),
                  std::to_string(P->ItemTabs->Tabs().Count()))
            << "tabs numbered again";
        // Apply is run just for a real change. For the other cases the cell still holds what the
        // round wrote, so the same comparison below fits both.
        EXPECT_TRUE(P->Apply());
      }
      EXPECT_EQ(Cell(T, "@FLD@List", R), L(C.Want));
      EXPECT_EQ(Cell(T, "@FLD@Condition", R), "COMMON");
      const int32_t N = P->ItemTabs->Tabs().Count(), I = P->ItemTabs->TabIndex();
      // The buttons follow the count N and the tab I. With one item the three are off; with three
      // items at tab 1 they are on; at tab 2 of three, moving down is off.
      EXPECT_EQ(P->RemoveButton->Enabled(), N > 1);
      EXPECT_EQ(P->UpButton->Enabled(), I > 0);
      EXPECT_EQ(P->DownButton->Enabled(), I < N - 1);
    }
}

// The tool bar takes the main window's item-bar pictures that exist when
// the panel shows, whenever the one panel was made: made without them it
// says what the buttons do in letters, and it never keeps lists that are
// gone.
TEST_F(VarsPanelTest, ConditionalToolBarTakesTheItemBarPictures) {
  RegisterVarsPanelKinds();
  TMainStream_Info& T = Vars(301);
  const int32_t R = AddVar(301, "COND");
  T.Stream->SetIntegerByName(Str("@FLD@CondType"), R, 2);
  // Both lists stay alive through the test, so the last case checks that the panel lets go of
  // lists the services no longer offer, not merely of freed ones.
  auto* Enabled = new TImageList(Form);
  auto* Disabled = new TImageList(Form);
  // The order matters: no pictures, pictures, none again. Show returns the same panel for the
  // three rounds, so the bar has to change over in both directions.
  struct TCase {
    TImageList *On, *Off;
    const char* Add; // the add button's caption
  } const Cases[] = {{nullptr, nullptr, "+"}, {Enabled, Disabled, ""}, {nullptr, nullptr, "+"}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Add);
    // Set before Show, since the panel is expected to pick the lists up while it is being shown.
    ControlServices.ItemBarEnabledList = C.On;
    ControlServices.ItemBarDisabledList = C.Off;
    auto* P = Show<TPropertiesPanel_VAR_CONDITIONAL>(301, T, R, R, CondSet);
    ASSERT_TRUE(P);
    TToolBar_Bar* Bar = P->ToolBar->ToolBar;
    EXPECT_EQ(Bar->Images, C.On);
    EXPECT_EQ(Bar->DisabledImages, C.Off);
    // Captions and pictures replace each other: without an enabled list the bar shows letters,
    // with one the add button's caption is empty.
    EXPECT_EQ(Bar->ShowCaptions, C.On == nullptr);
    EXPECT_EQ(S(P->AddButton->Caption()), C.Add);
    // The picture numbers stay the same whether or not there is a list to take them from.
    EXPECT_EQ(P->UpButton->ImageIndex, 3);
    EXPECT_EQ(P->DownButton->ImageIndex, 4);
  }
}

// The editors show the selected item (the condition in the tree for
// type 2, the fragment memo for type 1); an edit rebuilds that item only.
// A delimiter typed into a value is refused and the item keeps its text.
TEST_F(VarsPanelTest, ConditionalEditsAndRefusedDelimiters) {
  RegisterVarsPanelKinds();
  TMainStream_Info& T = Vars(301);
  const int32_t R = AddVar(301, "COND");
  T.Stream->SetIntegerByName(Str("@FLD@CondType"), R, 2);
  T.Stream->SetStringByName(Str("@FLD@List"), R, Str(L("a>1|b>2").c_str()));
  auto* P = Show<TPropertiesPanel_VAR_CONDITIONAL>(301, T, R, R, CondSet);
  ASSERT_TRUE(P);
  P->ItemTabs->SetTabIndex(1);
  P->ShowSelectedItem();
  EXPECT_EQ(S(P->ItemValueMemo->Text()), "2");
  EXPECT_EQ(S(P->ConditionTree->Caption()), "b");
  // Setting the text from code has to run the memo's change handling, as property 37 is expected
  // to be marked without a call to MarkChanged.
  P->ItemValueMemo->SetText(Str("two"));
  EXPECT_TRUE(P->Changed.Contains(37));
  // The hex escapes end before "y", which is no hex digit, so the texts are x, one control
  // character, y. Each one raises the error dialog once, and the script answers it.
  for (const char* Bad : {"x\x0Ey", "x\x0Fy"}) {
    TScriptService Script;
    Script.ExpectMessageDialog("Error!", [](const Str&, const std::vector<Str>&) { return 1; });
    P->ItemValueMemo->SetText(Str(Bad));
    EXPECT_EQ(S(P->ItemValueMemo->Text()), "two") << "the item keeps its text";
  }
  // Stores the last text that was accepted. The refused ones must leave no trace in the list.
  EXPECT_TRUE(P->Apply());
  EXPECT_EQ(Cell(T, "@FLD@List", R), L("a>1|b>two"));
  // Cancel takes the row's list again.
  P->RunCommand("AddCondition");
  ASSERT_EQ(P->Items.size(), 3u);
  P->CancelClick(P->BtnCancel);
  EXPECT_EQ(S(JoinConditionList(P->Items)), L("a>1|b>two"));
  EXPECT_EQ(P->ItemTabs->Tabs().Count(), 2);

  // Type 1: the tree edits the common condition, the memo the fragment.
  T.Stream->SetIntegerByName(Str("@FLD@CondType"), R, 1);
  T.Stream->SetStringByName(Str("@FLD@Condition"), R, Str("OLD"));
  // The cells were changed behind the panel, so it has to be shown again to take over type 1 and
  // the new condition.
  P = Show<TPropertiesPanel_VAR_CONDITIONAL>(301, T, R, R, CondSet);
  EXPECT_EQ(S(P->ConditionTree->Caption()), "OLD");
  EXPECT_EQ(S(P->AddButton->Hint), "Add fragment");
  P->ConditionTree->SetCaption(Str("NEW"));
  // The expected list has the fragment in item 0, so the first tab has to be the selected one by
  // now, although the edits above were made on tab 1. The item's value, 1, must survive the change
  // of its fragment.
  P->FragmentMemo->SetText(Str("f"));
  EXPECT_TRUE(P->Apply());
  EXPECT_EQ(Cell(T, "@FLD@Condition", R), "NEW");
  EXPECT_EQ(Cell(T, "@FLD@List", R), L("f>1|b>two"));
}

// The tab bar's menu: items follow the shown item, and a disabled item
// does nothing when reached by its short cut (Del on a single item).
TEST_F(VarsPanelTest, ConditionsTabsMenu) {
  auto* Menu = new TPopupMenu(Form);
  Menu->Name = Str("PUConditionsTabs");
  // The order here gives the menu index used further down: 0 add, 1 insert, 2 remove, 3 move up, 4
  // move down.
  struct {
    const char* Name;
    const char* Command;
    const char* Key;
  } const Items[] = {{"MICondTabs_Addcondition", "AddCondition", ""},
                     {"MICondTabs_Insertcondition", "InsertCondition", "Ins"},
                     {"MICondTabs_Removecondition", "RemoveCondition", "Del"},
                     {"MICondTabs_MoveUp", "MoveUp", ""},
                     {"MICondTabs_MoveDown", "MoveDown", ""}};
  for (const auto& It : Items) {
    auto* I = new TMenuItem(Menu);
    I->Name = Str(It.Name);
    I->SetCaption(Str(It.Name));
    if (*It.Key) I->SetShortCut(TextToShortCut(Str(It.Key)));
    // Copied into a string that the handler captures by value, so the handler does not depend on
    // the loop variable or the local table.
    const std::string Cmd = It.Command;
    I->OnClick = [Cmd](TObject* Sender) {
      // The handler finds its panel through the menu: from the item to its popup menu, and from
      // there to the component the menu was opened on. One menu can thus serve whichever panel
      // opened it.
      auto* Item = static_cast<TMenuItem*>(Sender);
      auto* M = static_cast<TPopupMenu*>(Item->GetParentMenu());
      ControlServices.ConditionalPanelCommand(M->PopupComponent(), Cmd.c_str());
    };
    Menu->Items()->Add(I);
  }
  // Set before the panel is made. The panel asks for its menu by name, and other names get none.
  ControlServices.PanelPopupMenu = [Menu](const char* Name) -> TPopupMenu* {
    return std::string(Name) == "PUConditionsTabs" ? Menu : nullptr;
  };
  RegisterVarsPanelKinds();
  TMainStream_Info& T = Vars(301);
  const int32_t R = AddVar(301, "COND");
  T.Stream->SetIntegerByName(Str("@FLD@CondType"), R, 2);
  T.Stream->SetStringByName(Str("@FLD@List"), R, Str(L("a>1").c_str()));
  auto* P = Show<TPropertiesPanel_VAR_CONDITIONAL>(301, T, R, R, CondSet);
  ASSERT_EQ(P->ItemTabs->PopupMenu(), Menu);
  // No mouse click opens the menu here, so the component is set by hand. The handlers pass it on
  // as the panel to command.
  Menu->SetPopupComponent(P);
  auto Item = [&](int32_t I) { return Menu->Items()->Items(I); };
  // With a single item there is nothing to remove and nowhere to move, so the three are off.
  EXPECT_FALSE(Item(2)->Enabled());
  EXPECT_FALSE(Item(3)->Enabled());
  EXPECT_FALSE(Item(4)->Enabled());
  // No question comes: the disabled removal is not run.
  EXPECT_FALSE(Menu->IsShortCut(TextToShortCut(Str("Del"))));
  EXPECT_EQ(P->Items.size(), 1u);
  // Insert puts an empty item before "a>1" and shows it. That makes two items at tab 0: removing
  // and moving down become possible, moving up does not.
  EXPECT_TRUE(Menu->IsShortCut(TextToShortCut(Str("Ins"))));
  EXPECT_EQ(P->Items.size(), 2u);
  EXPECT_TRUE(Item(2)->Enabled());
  EXPECT_TRUE(Item(4)->Enabled()) << "the inserted empty item is shown first";
  EXPECT_FALSE(Item(3)->Enabled());
  {
    TScriptService Script;
    Script.ExpectMessageDialog("Conditional variable",
                               [](const Str&, const std::vector<Str>&) { return 7; }); // No
    // The short cut counts as handled even though the answer is No, because the enabled item did
    // run. The answer then stops the removal.
    EXPECT_TRUE(Menu->IsShortCut(TextToShortCut(Str("Del"))));
  }
  EXPECT_EQ(P->Items.size(), 2u) << "answered No";
  P->ItemTabs->SetTabIndex(1);
  P->ShowSelectedItem();
  EXPECT_TRUE(Screenshot(Form, "panel_variable_conditional"));
}

// ---- Names ----

// A name differing only in case is taken without asking the variable
// lookup; a name another variable has, and an empty one, are refused with
// the name kept and the property still changed; two rows hide the name.
TEST_F(VarsPanelTest, VariableNameChecks) {
  RegisterVarsPanelKinds();
  TMainStream_Info& T = Vars(300);
  const int32_t R0 = AddVar(300, "ALPHA");
  const int32_t R1 = AddVar(300, "BETA");
  // A name in another page's table, to check that uniqueness spans the kinds of variable and not
  // just the panel's own table.
  AddVar(303, "FILEVAR");
  int32_t Lookups = 0;
  // Compares with regard to case and returns the row in whichever table has the name, or -1.
  // FILEVAR gives row 0, the same number as the edited row in its own table, so a matching row
  // number must not be taken to mean the same variable.
  ControlServices.FindVariable = [&](const Str& Name) {
    ++Lookups;
    for (int32_t P = 300; P <= 308; ++P)
      for (int32_t R = 0; R < Vars(P).Stream->RowCount(); ++R)
        if (S(Vars(P).Stream->GetStringByName(Str("Name"), R)) == S(Name)) return R;
    return -1;
  };
  // The cases build on one another in the same row. "alpha" is stored first and has to survive the
  // three refusals until GAMMA replaces it. An empty name is refused before the lookup, hence its
  // count of 0.
  struct TCase {
    const char* Name;
    const char* Warning; // null: accepted
    int32_t Lookups;
  } const Cases[] = {
      {"alpha", nullptr, 0},
      {"BETA", "The specified variable name is already present|nin the variable list !", 1},
      {"FILEVAR", "The specified variable name is already present|nin the variable list !", 1},
      {"", "The variable name can't be null !", 0},
      {"GAMMA", nullptr, 1},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Showing the row again puts the stored name back into the editor after a refused case.
    auto* P = Show<TPropertiesPanel_VAR_GENERAL>(300, T, R0, R0, {7, 16, 22, 23});
    ASSERT_TRUE(P);
    const std::string Before = Cell(T, "Name", R0);
    // Reset after Show, so that the count covers the typing and Apply alone.
    Lookups = 0;
    TScriptService Script;
    std::string Said;
    if (C.Warning)
      Script.ExpectMessageDialog("Warning", [&](const Str& Text, const std::vector<Str>&) {
        Said = S(Text);
        return 1;
      });
    P->NameEdit->SetText(Str(C.Name));
    // Marks the name as edited whatever the text is, so that Apply has to check it.
    P->MarkChanged(7);
    EXPECT_EQ(P->Apply(), C.Warning == nullptr);
    EXPECT_EQ(Lookups, C.Lookups);
    if (C.Warning) {
      // Character 4 tells the two warnings apart: "The specified" has an "s" there, "The variable"
      // a "v". Just a part of the message is compared, which keeps the "|n" in the table's text
      // out of it.
      EXPECT_NE(Said.find(C.Warning[4] == 's' ? "already present" : "can't be null"),
                std::string::npos);
      EXPECT_EQ(Cell(T, "Name", R0), Before);
      EXPECT_TRUE(P->Changed.Contains(7)) << "the refusal keeps the change";
    } else {
      // The name is stored as typed, so "alpha" replaces "ALPHA" although the two count as the
      // same name.
      EXPECT_EQ(Cell(T, "Name", R0), C.Name);
    }
  }
  auto* P = Show<TPropertiesPanel_VAR_GENERAL>(300, T, R0, R1, {7, 16, 22, 23});
  // Names must differ between rows, so one editor cannot serve two of them. The property is
  // dropped although the set passed in contains it.
  EXPECT_FALSE(P->Applicable.Contains(7));
  EXPECT_FALSE(P->NameEdit->Visible());
  // A property that rows may share is written to both selected rows, while their names stay as
  // they were.
  P->DestinationEdit->SetText(Str("DEST"));
  EXPECT_TRUE(P->Apply());
  EXPECT_EQ(Cell(T, "Name", R0), "GAMMA");
  EXPECT_EQ(Cell(T, "Name", R1), "BETA");
  EXPECT_EQ(Cell(T, "Dst", R0), "DEST");
  EXPECT_EQ(Cell(T, "Dst", R1), "DEST");
}

// ---- Language tabs ----

// Switching the language tab keeps what was typed in the language left;
// Apply writes both languages and nothing into the untouched ones.
TEST_F(VarsPanelTest, LanguageTabsKeepEdits) {
  RegisterVarsPanelKinds();
  TMainStream_Info& T = Vars(300);
  const int32_t R = AddVar(300, "V");
  // The two languages get different texts at the start, so that reading the wrong one would show.
  SetRowLinkedText(T, 3, R, Str("en0"), Str("EN"));
  SetRowLinkedText(T, 3, R, Str("de0"), Str("DE"));
  auto* P = Show<TPropertiesPanel_VAR_GENERAL>(300, T, R, R, {7, 16, 22, 23});
  ASSERT_EQ(P->LanguageTabs->Tabs().Count(), 2);
  // Setting the index from code is followed by a direct call of the change handler, and Pump then
  // lets waiting messages run before the memo is read.
  auto Switch = [&](int32_t I) {
    P->LanguageTabs->SetTabIndex(I);
    P->LanguageTabChange(P->LanguageTabs);
    Pump();
  };
  Switch(0);
  EXPECT_EQ(S(P->ValueMemo->Text()), "en0");
  // Still unsaved when the tab changes. The panel has to hold "en1" aside while the memo shows the
  // German text, and bring it back on return.
  P->ValueMemo->SetText(Str("en1"));
  Switch(1);
  EXPECT_EQ(S(P->ValueMemo->Text()), "de0");
  P->ValueMemo->SetText(Str("de1"));
  Switch(0);
  EXPECT_EQ(S(P->ValueMemo->Text()), "en1") << "the edit of the language left is kept";
  EXPECT_TRUE(P->Apply());
  Str Text;
  GetRowLinkedText(T, 3, R, Text, Str("EN"));
  EXPECT_EQ(S(Text), "en1");
  GetRowLinkedText(T, 3, R, Text, Str("DE"));
  EXPECT_EQ(S(Text), "de1");
  // While the project's default language changes, the texts moved under
  // the memo: a tab switch takes them from the project again.
  SetRowLinkedText(T, 3, R, Str("de2"), Str("DE"));
  Switch(1);
  EXPECT_EQ(S(P->ValueMemo->Text()), "de1") << "otherwise the memo keeps its own";
  // A count above 0 says that a change of default language is under way. The texts are fetched on
  // a tab switch, so the test has to leave the DE tab and come back before "de2" can show.
  ControlServices.DefaultLanguageChangeCount = 1;
  Switch(0);
  Switch(1);
  EXPECT_EQ(S(P->ValueMemo->Text()), "de2");
  // ControlServices is shared, so the count is put back to 0.
  ControlServices.DefaultLanguageChangeCount = 0;
}

// ---- Resource converters ----

TEST_F(VarsPanelTest, ResourceNamesStoreTheirNumbers) {
  RegisterVarsPanelKinds();
  TMainStream_Info& T = Vars(306);
  const int32_t R = AddVar(306, "RES");
  auto* P = Show<TPropertiesPanel_VAR_RESOURCE>(306, T, R, R,
                                                {7, 22, 23, 31, 45, 46, 47, 48, 49, 50, 51});
  ASSERT_TRUE(P);
  EXPECT_EQ(P->TypeCombo->Items().Count(), 20);
  EXPECT_EQ(P->LangCombo->Items().Count(), 44);
  EXPECT_EQ(P->SubLangCombo->Items().Count(), 78);
  // Pairs a combo box and the name to pick with the property number that has to be marked for it.
  struct {
    TGrid_ComboBox_Plain* Combo;
    const char* Name;
    int32_t N;
  } const Picks[] = {{P->TypeCombo, "BITMAP", 47},
                     {P->LangCombo, "ICELANDI", 50},
                     {P->SubLangCombo, "ENGLISH_UK", 51}};
  for (const auto& K : Picks) {
    // Picks by name, so the test does not depend on the order of the items. A missing name would
    // give index -1 and no selection.
    K.Combo->SetItemIndex(K.Combo->Items().IndexOf(Str(K.Name)));
    P->MarkChanged(K.N);
  }
  P->NameIdSpin->SetValue(101);
  P->MarkChanged(49);
  EXPECT_TRUE(P->Apply());
  // The numbers are those Windows gives these names: RT_BITMAP is 2, LANG_ICELANDIC 0x0F and
  // SUBLANG_ENGLISH_UK 0x02. For the type and the language, the name shown in the list is stored
  // beside its number.
  EXPECT_EQ(T.Stream->GetIntegerByName(Str("@FLD@ResTypeI"), R), 2);
  EXPECT_EQ(Cell(T, "@FLD@ResTypeIS", R), "BITMAP");
  EXPECT_EQ(T.Stream->GetIntegerByName(Str("@FLD@ResLang"), R), 0x0F);
  EXPECT_EQ(Cell(T, "@FLD@ResLangS", R), "ICELANDI");
  EXPECT_EQ(T.Stream->GetIntegerByName(Str("@FLD@ResLangSub"), R), 0x02);
  EXPECT_EQ(T.Stream->GetIntegerByName(Str("@FLD@ResNameI"), R), 101);
  // The numeric id is kept twice, as the integer 101 and as the text "101".
  EXPECT_EQ(Cell(T, "@FLD@ResNameIS", R), "101");
}

// ---- Remote downloads ----

// The first remote extension has the required version and the "Bad
// version" dialog; the second has neither. Their URL and password are
// stored as typed.
TEST_F(VarsPanelTest, RemoteExtensionRecordZeroAndOne) {
  RegisterVarsPanelKinds();
  // The extension cabinets have a global table of their own, outside the pool that Vars reads.
  TMainStream_Info& T = Info_ExtensionCabs;
  ASSERT_TRUE(T.Stream);
  T.Stream->AppendRecord(nullptr);
  T.Stream->AppendRecord(nullptr);
  // The same set goes to both rows and contains 55 and 63. That these are missing for row 1 must
  // therefore be the panel's own doing. 7 is not in the set at all.
  const TPropertySet Set{33, 34, 35, 55, 57, 58, 59, 60, 61, 62, 63};
  struct {
    int32_t Row;
    bool First;
  } const Cases[] = {{0, true}, {1, false}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Row);
    auto* P = Show<TPropertiesPanel_Extension>(PageExtensionCab, T, C.Row, C.Row, Set);
    ASSERT_TRUE(P);
    std::vector<std::string> Nodes;
    // Walks the top-level nodes in order, so the comparison covers the sequence of the dialogs as
    // well as their names.
    for (TTreeNTNode* N = P->DialogsTree->Items()->GetFirstNode(); N; N = N->GetNextSibling())
      Nodes.push_back(S(N->Text()));
    std::vector<std::string> Want{"Introduction", "Progress", "Download failed"};
    if (C.First) Want.push_back("Bad version");
    EXPECT_EQ(Nodes, Want);
    EXPECT_EQ(P->Applicable.Contains(55), C.First);
    EXPECT_EQ(P->Applicable.Contains(63), C.First);
    EXPECT_FALSE(P->Applicable.Contains(7));
    EXPECT_EQ(P->VersionEdit->Visible(), C.First);
    EXPECT_LT(P->ConditionsTabs->Tabs().IndexOf(Str("OS version")), 0);
    P->UrlEdit->SetText(Str(("http://h/" + std::to_string(C.Row)).c_str()));
    P->PasswordEdit->SetText(Str("s3cret"));
    // Typed for row 0 alone, as the editor is hidden for row 1. The version cell of row 1 must
    // still be empty after Apply.
    if (C.First) P->VersionEdit->SetText(Str("2.1"));
    EXPECT_TRUE(P->Apply());
    EXPECT_EQ(Cell(T, "@FLD@URL", C.Row), "http://h/" + std::to_string(C.Row));
    EXPECT_EQ(Cell(T, "@FLD@Password", C.Row), "s3cret");
    EXPECT_EQ(Cell(T, "@FLD@Version", C.Row), C.First ? "2.1" : "");
    // The hint can be read on screen, so it must not contain the password.
    EXPECT_EQ(S(P->PasswordEdit->Hint).find("s3cret"), std::string::npos);
    if (!C.First) continue;
    // The invalid-version dialog is the installer's: its editors write
    // there at once, without Apply.
    for (TTreeNTNode* N = P->DialogsTree->Items()->GetFirstNode(); N; N = N->GetNextSibling())
      if (S(N->Text()) == "Bad version") P->DialogsTree->SetSelected(N);
    Pump();
    // Node numbers count from 1, which makes "Bad version", the last of four, number 4.
    ASSERT_EQ(P->SelectedNodeNumber(), 4);
    EXPECT_TRUE(P->BadVersionMemo->Visible());
    P->BadVersionMemo->SetText(Str("Too old"));
    // Clearing the check box stores WNDMODE as 1. The read below uses 0 as its default, so a key
    // that was not written could not pass.
    P->BadVersionCheck->SetChecked(false);
    EXPECT_EQ(S(ReadIniLangKey(PrjInfoText, Str("DLG_EXTINVALIDVER"), Str("Text"),
                               P->TabLanguage(P->DialogsTabs))),
              "Too old");
    EXPECT_EQ(ReadIniTopKeyInt(ReadIniKey(PrjInfoText, Str("DLG_EXTINVALIDVER"), Str("Form")),
                               Str("WNDMODE"), 0),
              1);
    // Apply has already stored the cabinet's own edits, and the two dialog edits went straight to
    // the installer's text, so nothing is left waiting.
    EXPECT_FALSE(P->HasPendingChanges());
  }
}

// The URL kinds share the chosen dialog node; choosing "Progress" shows
// its rows, whose texts go into the row's dialog texts.
TEST_F(VarsPanelTest, UrlDialogTreeIsSharedAndStores) {
  RegisterVarsPanelKinds();
  TMainStream_Info& T = Vars(307);
  const int32_t R0 = AddVar(307, "U0");
  const int32_t R1 = AddVar(307, "U1");
  T.Stream->SetStringByName(Str("@FLD@URL"), R0, Str("http://a"));
  T.Stream->SetStringByName(Str("@FLD@URL"), R1, Str("http://b"));
  const TPropertySet Set{7, 10, 22, 23, 31, 33, 34, 35, 57, 58, 59, 60, 61, 62};
  // Both rows are shown at once. Their URLs differ, which the editor signals by its grey font.
  auto* P = Show<TPropertiesPanel_VAR_URL>(307, T, R0, R1, Set);
  ASSERT_TRUE(P);
  EXPECT_EQ(P->UrlEdit->Font().Color(), TColor(0x808080)) << "the rows differ";
  TTreeNTNode* Progress = nullptr;
  for (TTreeNTNode* N = P->DialogsTree->Items()->GetFirstNode(); N; N = N->GetNextSibling())
    if (S(N->Text()) == "Progress") Progress = N;
  ASSERT_TRUE(Progress);
  P->DialogsTree->SetSelected(Progress);
  Pump();
  EXPECT_EQ(S(UrlSelectedNodeCaption), "Progress");
  EXPECT_EQ(P->SelectedNodeNumber(), 2);
  // The tree is drawn from its definition table: each node is its row, and
  // the current mark follows the chosen node.
  {
    const TMFldStream& Tab = *P->DialogsTreeTable;
    int32_t Nodes = 0;
    for (TTreeNTNode* N = P->DialogsTree->Items()->GetFirstNode(); N; N = N->GetNextSibling()) {
      // A node's Data is its row number in the definition table. The caption, the node's id and
      // the current mark are checked through that link in both directions.
      const int32_t R = int32_t(N->Data);
      ASSERT_LT(R, Tab.RowCount());
      EXPECT_EQ(S(Tab.GetString(tcTreeS, R)), S(N->Text()));
      EXPECT_EQ(uint32_t(Tab.GetInteger(tcNodeHandle, R)), N->Id());
      // The mark is one bit of the mode value, so it is masked out. It must be set on "Progress"
      // and on no other node.
      EXPECT_EQ((Tab.GetInteger(tcNodeMode, R) & nmCurrent) != 0, N == Progress) << S(N->Text());
      ++Nodes;
    }
    // As many nodes as rows: the table has no row that is left undrawn.
    EXPECT_EQ(Nodes, Tab.RowCount());
    EXPECT_EQ(Tab.GetInteger(tcPageNumber, int32_t(Progress->Data)), 2);
  }
  EXPECT_TRUE(P->ConnectMemo->Visible());
  // An edit made with two rows selected goes into the dialog texts of both.
  P->ConnectMemo->SetText(Str("Connecting"));
  EXPECT_TRUE(P->Apply());
  for (int32_t R : {R0, R1}) {
    const Str Strings = T.Stream->GetStringByName(Str(DialogStringsColumn), R);
    EXPECT_NE(S(Strings).find("Connecting"), std::string::npos) << R;
  }
  // The URL was not edited, so Apply must not spread one row's address to the other.
  EXPECT_EQ(Cell(T, "@FLD@URL", R1), "http://b") << "unchanged values stay each row's own";
  P = Show<TPropertiesPanel_VAR_URL>(307, T, R0, R1, Set);
  EXPECT_EQ(P->SelectedNodeNumber(), 2) << "the node stays chosen";
  EXPECT_TRUE(Screenshot(Form, "panel_variable_url_mixed"));
  // The additional cabinets have the same caption shared.
  TMainStream_Info& Cabs = Info_AdditionalCabs;
  Cabs.Stream->AppendRecord(nullptr);
  // A different panel class, in which no node has been chosen yet. It still opens on node 2,
  // because the chosen caption is kept in the shared UrlSelectedNodeCaption and not in a panel.
  auto* Ap = Show<TPropertiesPanel_AdditionalCAB>(PageAdditionalCab, Cabs, 0, 0,
                                                  {33, 34, 35, 57, 58, 59, 60, 61, 62});
  ASSERT_TRUE(Ap);
  EXPECT_EQ(Ap->SelectedNodeNumber(), 2);
}

// ---- Start-up and the modal form ----

// The start-up embeds both download kinds in their host panels; every
// page of the variables gets its kind when the page first shows.
TEST_F(VarsPanelTest, StartupMakesEveryKind) {
  std::map<std::string, TPanel*> Hosts;
  // Set before CreateStartupPanels, which asks for the host panels by name. A host is made hidden
  // on the first request and handed out again for the same name.
  ControlServices.MainFormPanel = [&](const char* Name) -> TWinControl* {
    // A reference into the map, so the assignment below also stores the new host.
    TPanel*& H = Hosts[Name];
    if (!H) {
      H = AddHostPanel(Form, 0, 0, 600, 500);
      H->SetVisible(false);
    }
    return H;
  };
  CreateStartupPanels();
  EXPECT_EQ(PanelForPage(300), nullptr) << "made with its page";
  // Asking for a page's panel is what creates it; just before, page 300 still had none. The casts
  // below then check that each page got its own class.
  for (int32_t Page = 300; Page <= 308; ++Page) GetPropertiesPanelForPage(Page);
  EXPECT_TRUE(dynamic_cast<TPropertiesPanel_VAR_GENERAL*>(PanelForPage(300)));
  EXPECT_TRUE(dynamic_cast<TPropertiesPanel_VAR_CONDITIONAL*>(PanelForPage(301)));
  EXPECT_TRUE(dynamic_cast<TPropertiesPanel_VAR_EXPRESSION*>(PanelForPage(302)));
  EXPECT_TRUE(dynamic_cast<TPropertiesPanel_VAR_FILE*>(PanelForPage(303)));
  EXPECT_TRUE(dynamic_cast<TPropertiesPanel_VAR_INIENTRY*>(PanelForPage(304)));
  EXPECT_TRUE(dynamic_cast<TPropertiesPanel_VAR_REGISTRY*>(PanelForPage(305)));
  EXPECT_TRUE(dynamic_cast<TPropertiesPanel_VAR_RESOURCE*>(PanelForPage(306)));
  EXPECT_TRUE(dynamic_cast<TPropertiesPanel_VAR_URL*>(PanelForPage(307)));
  EXPECT_TRUE(dynamic_cast<TPropertiesPanel_VAR_CABVAR*>(PanelForPage(308)));
  EXPECT_TRUE(dynamic_cast<TPropertiesPanel_Extension*>(PanelForPage(PageExtensionCab)));
  EXPECT_TRUE(dynamic_cast<TPropertiesPanel_AdditionalCAB*>(PanelForPage(PageAdditionalCab)));
  // Each shows its own table's row.
  for (int32_t Page = 300; Page <= 308; ++Page) {
    SCOPED_TRACE(Page);
    // The name carries the page number, such as "V305", so a panel that showed another page's
    // table would be noticed.
    AddVar(Page, ("V" + std::to_string(Page)).c_str());
    SelectTableRows(Vars(Page), 0, 0, 0);
    ShowVariablePanel(Page);
    Pump();
    auto* P = static_cast<TPropertiesPanel_VARIABLEITEM*>(PanelForPage(Page));
    EXPECT_EQ(S(P->NameEdit->Text()), "V" + std::to_string(Page));
    EXPECT_EQ(S(P->CurrentName), "V" + std::to_string(Page));
  }
}

// Floating over the shared edit table: Ok validates and stores into the
// edit record; a refused name keeps the form; Cancel stores nothing.
TEST_F(VarsPanelTest, ModalFormOkStoresCancelDoesNot) {
  RegisterVarsPanelKinds();
  // Lives in the real table, not in the edit table, so the name check has to look beyond the
  // record being edited.
  AddVar(305, "TAKEN");
  for (bool Ok : {true, false}) {
    SCOPED_TRACE(Ok ? "Ok" : "Cancel");
    BeginEditTable(Vars(305));
    const int32_t R = EditTable.Stream->AppendRecord(nullptr);
    // Starts as the opposite of what is expected, so the check fails unless the dialog's result
    // really arrives.
    bool Result = !Ok;
    {
      TScriptService Script;
      if (Ok)
        Script.ExpectMessageDialog("Warning",
                                   [](const Str&, const std::vector<Str>&) { return 1; });
      // Must be set up before the dialog opens, because ShowVariableDialog does not return until
      // the form is closed. The step returns false, and so is tried again, until the floating form
      // is visible.
      TIdleScript Idle({[&] {
        TProperties_All* Fm = CurrentFloatingForm();
        if (!Fm || !Fm->Visible()) return false;
        auto* P = static_cast<TPropertiesPanel_VAR_REGISTRY*>(Fm->Panel.Get());
        EXPECT_EQ(S(Fm->Caption()), "New registry variable");
        P->NameEdit->SetText(Str("TAKEN"));
        P->GenericEditB->SetText(Str("HKLM\\Software\\X"));
        // Index 1 is stored as "INTEGER". Property 19 is then marked by hand, as the choice was
        // made from code.
        P->ValueTypeCombo->SetItemIndex(1);
        P->MarkChanged(19);
        if (Ok) {
          EXPECT_TRUE(Screenshot(Fm, "panel_variable_registry_floating"));
          // The first Ok meets the name in use, raises the warning and leaves the form open. With
          // a free name the second Ok closes it, which ends the modal call.
          P->OkClick(P->BtnOk);
          EXPECT_TRUE(Fm->Visible()) << "a taken name keeps the form";
          P->NameEdit->SetText(Str("REGVAR"));
          P->OkClick(P->BtnOk);
        } else {
          // The same values have been typed by now, so the empty cells afterwards show that Cancel
          // dropped them.
          P->CancelClick(P->BtnCancel);
        }
        return true;
      }});
      Result = ShowVariableDialog(305, Str("New registry variable"), 0);
      EXPECT_TRUE(Idle.Finished());
    }
    EXPECT_EQ(Result, Ok);
    EXPECT_EQ(S(EditTable.Stream->GetStringByName(Str("Name"), R)), Ok ? "REGVAR" : "");
    EXPECT_EQ(S(EditTable.Stream->GetStringByName(Str("@FLD@RegKey"), R)),
              Ok ? "HKLM\\Software\\X" : "");
    EXPECT_EQ(S(EditTable.Stream->GetStringByName(Str("@FLD@RegValType"), R)), Ok ? "INTEGER" : "");
    EndEditTable(false);
  }
}

// ---- Through a build ----

// The set each variable page shows its panel with.
TPropertySet PageSet(int32_t Page) {
  // Pages 300 and 302 take the default. The sets decide which properties a panel offers, so a case
  // needs the numbers of the editors that the test types into.
  switch (Page) {
  case 301: return {7, 16, 22, 23, 31, 37};
  case 303: return {7, 10, 22, 23, 31, 45, 61};
  case 304: return {7, 10, 17, 18, 22, 23, 31, 32, 45, 61};
  case 305: return {7, 17, 19, 21, 22, 23, 31};
  case 306: return {7, 22, 23, 31, 45, 46, 47, 48, 49, 50, 51};
  case 307: return {7, 10, 22, 23, 31, 33, 34, 35, 57, 58, 59, 60, 61, 62};
  case 308: return {7, 9, 10, 22, 23, 31, 45, 61};
  default: return {7, 16, 22, 23};
  }
}

// Selects by the item's text. It does not mark the property as changed, so callers do that with
// MarkChanged afterwards.
void Pick(TComboBox* Combo, const char* Item) {
  Combo->SetItemIndex(Combo->Items().IndexOf(Str(Item)));
}

// Every variable kind gets a new row edited only through its panel; the
// project is then built headless. The script must define each variable
// with the values typed; the outside judge (judge_vars.py) reads the built
// output's script on its own and runs the package through the runtime
// stand-in. ZUD_VARS_JUDGE_DIR names the folder (default: vars_judge
// beside the test program).
TEST(VarsPanelBuild, EditedVariablesReachTheSetupScript) {
  namespace fs = std::filesystem;
  // A plain test without the fixture class, so it does its own set-up here and its own clean-up at
  // the end.
  InitTests();
  OpenPanelServices();
  // An empty variable counts as not set and gives the default folder.
  const char* Env = std::getenv("ZUD_VARS_JUDGE_DIR");
  const fs::path Dir = Env && *Env ? fs::path(Env) : fs::path("vars_judge");
  // The folder is deleted with everything in it, so ZUD_VARS_JUDGE_DIR must name one that is meant
  // for this test alone. A fresh start keeps results of an earlier run from being judged.
  fs::remove_all(Dir);
  fs::create_directories(Dir / "work");
  // The panels' language tabs read the project's language table.
  CreateProjectItemTables([](const char*) -> TGridPort* { return nullptr; });
  THeadlessBuild Host;
  Host.StandardAnswers();
  BindCabinetEngine();
  bool Built = false;
  {
    // Provides the project to be built. The scope ends after the build and the writing of its
    // result files, as both use the fixture's folder or tables.
    TBuildFixture F(Str((Dir / "fixture").string().c_str()));
    F.MakeRich();
    F.BindLanguages();
    // Captions and codes are matched by index. The rows must be in the table before Edit runs,
    // because it loads the language tabs of each panel it makes.
    for (size_t I = 0; I < F.Languages.size(); ++I) {
      TMFldStream& Lg = *Info_ProjectLangs.Stream;
      const int32_t R = Lg.AppendRecord(nullptr);
      Lg.SetStringByName(Str("Desc"), R, F.LanguageCaptions[I]);
      Lg.SetStringByName(Str("Code"), R, F.Languages[I]);
    }
    ControlServices.PrefAlwaysUseApply = [] { return true; };
    auto* Form = new TForm(Application);
    Form->SetBounds(20, 20, 620, 520);
    TPanel* HostPanel = AddHostPanel(Form, 0, 0, 600, 500);
    Form->Show();
    Pump();
    // A new row of the page's table, named and typed into through the panel.
    auto Edit = [&](int32_t Page, const char* Name,
                    const std::function<void(TPropertiesPanel*)>& Type) {
      SCOPED_TRACE(Name);
      TMainStream_Info& T = F.Variables.Tables[Page - 300];
      const int32_t R = T.Stream->AppendRecord(nullptr);
      TPropertiesPanel* P = CreatePanelFor(VariablePanelClass(Page), HostPanel);
      P->ReloadLanguageTabs();
      SelectTableRows(T, R, R, 0);
      ShowPanelFor(nullptr, P, &T, 0, Str(), 0, PageSet(Page));
      Pump();
      auto* V = dynamic_cast<TPropertiesPanel_VARIABLEITEM*>(P);
      // A failed assertion leaves this lambda and not the test, so the remaining kinds are still
      // edited.
      ASSERT_TRUE(V);
      V->NameEdit->SetText(Str(Name));
      V->DestinationEdit->SetText(Str((std::string(Name) + "_DST").c_str()));
      Type(P);
      EXPECT_TRUE(P->Apply());
      EXPECT_EQ(S(T.Stream->GetStringByName(Str("Name"), R)), Name);
      // The panel stays on the host until the form is freed, so it is hidden to make room for the
      // next.
      P->SetVisible(false);
    };
    Edit(300, "JV_GEN", [](TPropertiesPanel* P) {
      static_cast<TPropertiesPanel_VAR_GENERAL*>(P)->ValueMemo->SetText(Str("JGENVALUE"));
    });
    Edit(301, "JV_COND", [](TPropertiesPanel* P) {
      auto* C = static_cast<TPropertiesPanel_VAR_CONDITIONAL*>(P);
      // A new row opens with one empty item, which these two lines fill. "AddCondition" appends a
      // second and selects it, so the same two editors then write JC2 and JV2 there without
      // changing the first.
      C->ConditionTree->SetCaption(Str("JC1"));
      C->ItemValueMemo->SetText(Str("JV1"));
      C->RunCommand("AddCondition");
      C->ConditionTree->SetCaption(Str("JC2"));
      C->ItemValueMemo->SetText(Str("JV2"));
    });
    Edit(302, "JV_EXPR", [](TPropertiesPanel* P) {
      static_cast<TPropertiesPanel_VAR_EXPRESSION*>(P)->ValueMemo->SetText(Str("JEXPRTEXT"));
    });
    Edit(303, "JV_FILE", [](TPropertiesPanel* P) {
      static_cast<TPropertiesPanel_VAR_FILE*>(P)->FileNameEdit->SetText(Str("C:\\jfile.txt"));
    });
    Edit(304, "JV_INI", [&](TPropertiesPanel* P) {
      auto* I = static_cast<TPropertiesPanel_VAR_INIENTRY*>(P);
      EXPECT_TRUE(I->FileMoreButton->Visible());
      EXPECT_TRUE(Screenshot(Form, "panel_variable_ini"));
      I->FileNameEdit->SetText(Str("C:\\jini.ini"));
      I->SectionEdit->SetText(Str("JSEC"));
      I->GenericEditA->SetText(Str("JKEY"));
      I->GenericSpin->SetValue(3);
      I->MarkChanged(18);
    });
    Edit(305, "JV_REG", [](TPropertiesPanel* P) {
      auto* G = static_cast<TPropertiesPanel_VAR_REGISTRY*>(P);
      G->GenericEditB->SetText(Str("HKLM\\Software\\JREG"));
      G->GenericEditA->SetText(Str("JREGVAL"));
      Pick(G->ValueTypeCombo, "Integer");
      G->MarkChanged(19);
    });
    Edit(306, "JV_RES", [](TPropertiesPanel* P) {
      auto* X = static_cast<TPropertiesPanel_VAR_RESOURCE*>(P);
      X->FileNameEdit->SetText(Str("C:\\jres.dll"));
      X->ResNameEdit->SetText(Str("JRESNAME"));
      Pick(X->TypeCombo, "BITMAP");
      Pick(X->LangCombo, "ICELANDI");
      Pick(X->SubLangCombo, "ENGLISH_UK");
      X->NameIdSpin->SetValue(77);
      // Three combo boxes and the spin box were set from code, so their properties are marked here
      // for Apply to store.
      for (int32_t N : {47, 49, 50, 51}) X->MarkChanged(N);
    });
    Edit(307, "JV_URL", [](TPropertiesPanel* P) {
      auto* U = static_cast<TPropertiesPanel_VAR_URL*>(P);
      U->UrlEdit->SetText(Str("http://j.example/value.txt"));
      U->UserEdit->SetText(Str("juser"));
      U->PasswordEdit->SetText(Str("jpass"));
    });
    Edit(308, "JV_CAB", [](TPropertiesPanel* P) {
      auto* C = static_cast<TPropertiesPanel_VAR_CABVAR*>(P);
      C->SourceEdit->SetText(Str("JCABSOURCE"));
      C->FileNameEdit->SetText(Str("jincab.txt"));
    });
    // The factory is reset while the form and its panels still exist, and the form goes next. The
    // build that follows has the table rows to work from and no open panel.
    ResetPanelFactory();
    FreeComponent(Form);
    Pump();

    BuildWorkFolder = Str((Dir / "work").string().c_str());
    const std::string Icon = TBuildFixture::IconData();
    // Holds Icon by reference, so the string has to outlive the call of BuildOutput.
    BuildHost.GetProjectIconData = [&Icon](Str& Data) { Data = Str(Icon); };
    TFileBuildSystem System(Str(ZUD_BINARY_DIR "/bin"), F.InitFolder);
    // A pointer to a local object. It is set back to null after the build, before System goes out
    // of scope.
    BuildSystem = &System;
    Built = BuildOutput(Str((Dir / "setup.exe").string().c_str()), Str(), 0x1);
    BuildSystem = nullptr;
    BuildWorkFolder = Str();
    // The results are written before the first check on the build, so the script, the log and the
    // messages are there to read when the build fails.
    std::ofstream(Dir / "script.txt", std::ios::binary) << SetupScript.View();
    std::ofstream(Dir / "build.log", std::ios::binary) << ProgressLogText.View();
    std::ofstream Msgs(Dir / "messages.txt", std::ios::binary);
    for (const std::string& M : Host.Messages) Msgs << M << "\r\n";
    // Messages the host did not expect are marked with a prefix in the file and also fail the test
    // below.
    for (const std::string& M : Host.Unlisted) Msgs << "UNLISTED|" << M << "\r\n";
  }
  EXPECT_TRUE(Built);
  EXPECT_TRUE(Host.Unlisted.empty());
  // The definitions themselves leave the script for the output's variables
  // block (judge_vars.py reads them there); the per-language texts stay.
  const std::string Script = S(SetupScript);
  for (const char* Text : {"JGENVALUE", "JEXPRTEXT"})
    EXPECT_NE(Script.find(Text), std::string::npos) << Text;
  EXPECT_TRUE(fs::exists(Dir / "setup.exe"));
  FreeProjectItemTables();
  DoneUZUD_181_Const();
  ControlServicesTest::ResetWithStandIns();
}

} // namespace
