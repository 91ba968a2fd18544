// The list, combo, tab, popup and edit helpers on shown controls; their
// edge cases as tables.
#include <gtest/gtest.h>

#include <tuple>

#include <functional>
#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/ProjectHost.h"
#include "ui/controls/UZUD_181_ControlServicesTestSupport.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/controls/UZUD_181_ProjectTestUtil.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// Copies by view, so the 0x02 separators inside item texts arrive unchanged and a failed
// comparison prints as an ordinary string.
std::string S(const Str& V) {
  return std::string(V.View());
}

// Takes a snapshot of the whole list, so that one comparison covers the count, the order and the
// texts.
std::vector<std::string> ItemsOf(TStrings& L) {
  std::vector<std::string> V;
  for (int32_t I = 0; I < L.Count(); ++I) V.push_back(S(L.Get(I)));
  return V;
}

// Gives every test a shown form with a multi-select list box and a drop-down combo box. The tests
// put handlers and control pointers into the global ControlServices and partly leave them there,
// which is why the services and the project host are reset both before and after a test.
class ListsTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    ControlServicesTest::ResetWithStandIns();
    ResetProjectHost();
    Form = new TForm(Application);
    Form->SetBounds(40, 40, 500, 400);
    List = new TListBox(Form);
    List->SetParent(Form);
    List->SetBounds(10, 10, 200, 200);
    // Multi-select matters twice: items can be selected independently of the caret, and
    // SetListItemFlagAuto touches one item instead of all of them.
    List->SetMultiSelect(true);
    Combo = new TComboBox(Form);
    Combo->SetParent(Form);
    Combo->SetBounds(220, 10, 150, 20);
    Combo->SetStyle(csDropDownList);
    // The form is shown and its messages handled before a test starts, because the focus checks
    // need visible windows.
    Form->Show();
    Pump();
  }
  void TearDown() override {
    // The form owns the controls created with it as owner, so freeing it also frees what a test
    // added and did not free itself.
    FreeComponent(Form);
    Pump();
    ResetProjectHost();
    ControlServicesTest::ResetWithStandIns();
  }
  // One flag per item in list order; comparing the whole vector also catches an item selected by
  // mistake.
  std::vector<bool> Selection() {
    std::vector<bool> V;
    for (int32_t I = 0; I < List->Items().Count(); ++I) V.push_back(List->Selected(I));
    return V;
  }
  TWatchdog Dog;
  TForm* Form = nullptr;
  TListBox* List = nullptr;
  TComboBox* Combo = nullptr;
};

} // namespace

// ---- Tabs and the wait cursor ----

TEST_F(ListsTest, PropTabsFollowTheFixedOrder) {
  // The cases below share this one control: each starts from the tabs the case before it left, so
  // their order matters.
  auto* Tab = new TTabControl(Form);
  Tab->SetParent(Form);
  Tab->SetBounds(10, 220, 400, 60);
  const Str All("Notes\r\nStructure\r\nImages\r\nHelp");
  Tab->Tabs().SetText(Str("Notes\r\nImages\r\nHelp"));
  // Images is current at index 1. Once Structure is inserted before it, it sits at index 2 and
  // must still be current, so the selection has to follow the name and not the index.
  Tab->SetTabIndex(1);
  struct {
    const char* Name;
    bool Show;
    const char* Tabs;
    // Empty means that the current tab is not checked, as in the cases after Images, the current
    // one, has been removed.
    const char* Current;
  } const Cases[] = {
      {"Structure", true, "Notes\r\nStructure\r\nImages\r\nHelp\r\n", "Images"},
      {"structure", true, "Notes\r\nStructure\r\nImages\r\nHelp\r\n", "Images"},
      {"Images", false, "Notes\r\nStructure\r\nHelp\r\n", ""},
      {"Unknown", true, "Notes\r\nStructure\r\nHelp\r\n", ""},
      {"Notes", false, "Structure\r\nHelp\r\n", ""},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    UpdatePropTabs(Tab, Str(C.Name), All, C.Show);
    // Text() ends every line with CR LF, the last one too, hence the trailing line break in the
    // expected texts although All has none.
    EXPECT_EQ(S(Tab->Tabs().Text()), C.Tabs);
    Str Current;
    GetPropTabText(Tab, Current);
    if (*C.Current) {
      EXPECT_EQ(S(Current), C.Current);
    }
  }
  // Structure and Help are left, so "HELP" is found at index 1 in spite of its capitals.
  EXPECT_EQ(PropTabCount(Tab), 2);
  EXPECT_EQ(IndexOfPropTab(Tab, Str("HELP")), 1);
  EXPECT_FALSE(HasPropTab(Tab, Str("Notes")));
  SelectPropTab(Tab, Str("Help"));
  EXPECT_EQ(Tab->TabIndex(), 1);
  // An unknown name must leave the current tab alone, here index 1 from the call before.
  SelectPropTab(Tab, Str("Missing"));
  EXPECT_EQ(Tab->TabIndex(), 1);
  EXPECT_EQ(PropTabCount(nullptr), 0);
}

TEST_F(ListsTest, WaitCursorNests) {
  // A cursor that is neither the default nor the hour-glass, so that restoring the previous cursor
  // can be told from merely setting the default.
  Screen->SetCursor(crHandPoint);
  EndWaitCursor(); // without Begin: nothing
  EXPECT_EQ(Screen->Cursor(), crHandPoint);
  BeginWaitCursor();
  BeginWaitCursor();
  EXPECT_EQ(Screen->Cursor(), crHourGlass);
  EndWaitCursor();
  EXPECT_EQ(Screen->Cursor(), crHourGlass) << "one still open";
  EXPECT_EQ(WaitCursorDepth(), 1);
  EndWaitCursor();
  EXPECT_EQ(Screen->Cursor(), crHandPoint);
  // One End too many: the depth must stay at 0. If it fell to -1, the next Begin would no longer
  // count as the outermost one.
  EndWaitCursor();
  EXPECT_EQ(WaitCursorDepth(), 0);
  // Screen is shared by all tests, and TearDown does not set the cursor back.
  Screen->SetCursor(crDefault);
}

// ---- List boxes and combo boxes ----

TEST_F(ListsTest, ListBoxFillDeleteAndRead) {
  // In ";x ;;y?  ;z" the two empty items are dropped, "x " loses its blank, and "y?  " loses its
  // blanks and the mark and comes in unselected. Without WithSelection "b?" keeps its mark and
  // nothing is selected.
  struct {
    const char* List;
    bool WithSelection;
    std::vector<std::string> Items;
    std::vector<bool> Selected;
  } const Cases[] = {
      {"a;b?", true, {"a", "b"}, {true, false}},
      {";x ;;y?  ;z", true, {"x", "y", "z"}, {true, false, true}},
      {"a;b?", false, {"a", "b?"}, {false, false}},
      {"", true, {}, {}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.List);
    FillListBoxFromList(List, Str(C.List), C.WithSelection);
    EXPECT_EQ(ItemsOf(List->Items()), C.Items);
    EXPECT_EQ(Selection(), C.Selected);
  }
  // Deleting: the last of three leaves the new last selected and focused.
  FillListBoxFromList(List, Str("a;b;c"), false);
  // Of a, b, c the item at index 2 goes. Nothing moves up to index 2, so the new last item, index
  // 1, takes over the focus and the selection.
  DeleteListBoxItem(List, 2);
  EXPECT_EQ(ItemsOf(List->Items()), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(List->ItemIndex(), 1);
  // Checked besides ItemIndex because in a multi-select list the caret and the selection are
  // separate states.
  EXPECT_TRUE(List->Selected(1));
  EXPECT_TRUE(List->Focused());
  // Past the end, negative and no box at all: each call must leave the two items as they are.
  DeleteListBoxItem(List, 5);
  DeleteListBoxItem(List, -1);
  DeleteListBoxItem(nullptr, 0);
  EXPECT_EQ(List->Items().Count(), 2);
  List->SetItemIndex(0);
  DeleteSelectedListBoxItem(List);
  EXPECT_EQ(ItemsOf(List->Items()), (std::vector<std::string>{"b"}));

  // Captions (item 0) and values (item 1) of the selection, and the items
  // without a mark.
  List->Items().Clear();
  // Items are caption, 0x02, value. One and Three share the value v1 so that the removal of
  // repeats shows.
  for (const char* T : {"One\x02v1", "Two\x02v2", "Three\x02v1", "Four\x02v4"})
    List->Items().Add(Str(T));
  List->SetSelected(0, true);
  List->SetSelected(2, true);
  SetListItemFlag(List, 3, 1);
  Str Sel, Unmarked, Captions;
  // Items 0 and 2 are selected and give v1 twice, which folds to "v1". Items 0, 1 and 2 have no
  // mark and give v1, v2, v1, which folds to "v1,v2"; the marked item 3 is left out.
  GetListBoxSelection(List, Sel, Unmarked);
  EXPECT_EQ(S(Sel), "v1");
  EXPECT_EQ(S(Unmarked), "v1,v2");
  GetListBoxSelectedCaptions(List, Captions);
  EXPECT_EQ(S(Captions), "One;Three");
  Str Text;
  // Index 4 is the first one past the four items.
  GetStringsItem(&List->Items(), 4, Text);
  EXPECT_TRUE(Text.Empty());
  GetStringsItem(&List->Items(), -1, Text);
  EXPECT_TRUE(Text.Empty());
  GetStringsItem(&List->Items(), 1, Text);
  EXPECT_EQ(S(Text), "Two\x02v2");
}

TEST_F(ListsTest, SelectionsByListsAndItemMarks) {
  // The literals are split after \x02 because a hex escape takes in every hex digit that follows:
  // "\x02a" would be the single character 0x2A, a "*". The second item has an empty first part,
  // which is where the two selecting functions differ.
  for (const char* T : {"Alpha\x02"
                        "a",
                        "\x02"
                        "beta",
                        "Gamma\x02"
                        "c"})
    List->Items().Add(Str(T));
  struct {
    bool FirstItem; // SelectMatchingItems, else SelectItemsInList
    const char* List;
    std::vector<bool> Selected;
  } const Cases[] = {
      {true, "ALPHA,Gamma", {true, false, true}},
      {true, "beta", {false, false, false}}, // only the first item counts
      {false, "beta,Gamma", {false, true, true}},
      {false, "", {false, false, false}},
  };
  // The selection is replaced and not added to: every case must show exactly its own items, and
  // the empty list at the end clears those of the case before.
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.List);
    if (C.FirstItem)
      SelectMatchingItems(List, Str(C.List));
    else
      SelectItemsInList(List, Str(C.List));
    EXPECT_EQ(Selection(), C.Selected);
  }
  // Marks: the item in a multi-select list, every item in another.
  SetListItemFlagOn(List, 1);
  EXPECT_FALSE(IsListItemUnflagged(List, 1));
  EXPECT_TRUE(IsListItemUnflagged(List, 0));
  EXPECT_TRUE(IsListItemUnflagged(List, 7)) << "outside the items";
  // In a multi-select list ItemIndex is the caret, and RefreshListCaret takes the mark off the
  // item there.
  List->SetItemIndex(1);
  RefreshListCaret(List);
  EXPECT_TRUE(IsListItemUnflagged(List, 1));
  // From here on the same calls reach the whole list: marking through item 0 marks all three, and
  // clearing through item 2 clears all three.
  List->SetMultiSelect(false);
  SetListItemFlagOn(List, 0);
  for (int32_t I = 0; I < 3; ++I) EXPECT_FALSE(IsListItemUnflagged(List, I)) << I;
  ClearListItemFlag(List, 2);
  for (int32_t I = 0; I < 3; ++I) EXPECT_TRUE(IsListItemUnflagged(List, I)) << I;
  SetListItemFlag(List, -1, 1);
  // With no item selected GetListBoxItemText falls back to item 0, so a caller cannot tell this
  // from a selected first item.
  List->SetItemIndex(-1);
  Str T;
  GetListBoxItemText(List, T);
  EXPECT_EQ(S(T), "Alpha\x02"
                  "a")
      << "item 0 when none is selected";
  List->SetItemIndex(2);
  GetListBoxItemFirst(List, T);
  EXPECT_EQ(S(T), "Gamma");
  GetListBoxText(List, T);
  EXPECT_EQ(S(T), "Gamma\x02"
                  "c");
}

TEST_F(ListsTest, CombosAndChoices) {
  // The lookup is exact: "green" does not find "Green" and gives its default 0. "Blue" with
  // default -1 leaves nothing selected, and "Red" is found at 1, so its default 2 goes unused.
  for (const char* T : {"None", "Red", "Green"}) Combo->Items().Add(Str(T));
  struct {
    const char* Text;
    int32_t Default;
    int32_t Index;
  } const Cases[] = {{"Green", 0, 2}, {"green", 0, 0}, {"Blue", -1, -1}, {"Red", 2, 1}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Text);
    EXPECT_EQ(SelectComboText(Combo, Str(C.Text), C.Default), C.Index);
    EXPECT_EQ(Combo->ItemIndex(), C.Index);
  }
  // The last case left item 1 selected, so arriving at 0 shows that the fallback really moved the
  // selection.
  SelectComboItem(Combo, Str("Missing"));
  EXPECT_EQ(Combo->ItemIndex(), 0);
  Str T;
  GetComboText(Combo, T);
  EXPECT_EQ(S(T), "None");
  Combo->SetItemIndex(-1);
  GetComboText(Combo, T);
  EXPECT_TRUE(T.Empty());

  // A choice from a Desc/Code table: "None" first, "__" the first row.
  auto Langs = std::make_unique<TMFldStream>();
  // The order fixes the field numbers used below: Desc is 0 and Code is 1.
  Langs->AddField(Str("Desc"), ftString);
  Langs->AddField(Str("Code"), ftString);
  for (auto [D, C] : {std::pair{"English", "en"}, {"Italiano", "it"}}) {
    const int32_t R = Langs->AppendRecord(nullptr);
    Langs->SetString(0, R, Str(D));
    Langs->SetString(1, R, Str(C));
  }
  // "None" takes index 0, so table row R becomes item R + 1: "it" is row 1 and item 2. Item 1
  // reads back as "__" and not as its code "en". An unknown key such as "xx" ends on None and
  // therefore reads back as "".
  struct {
    const char* Key;
    int32_t Index;
    const char* Back;
  } const Choices[] = {{"", 0, ""}, {"__", 1, "__"}, {"it", 2, "it"}, {"xx", 0, ""}};
  // The casts give both controls the common base type that the braced list needs; the same cases
  // then run on the combo box and on the list box.
  for (TWinControl* C : {static_cast<TWinControl*>(Combo), static_cast<TWinControl*>(List)})
    for (const auto& K : Choices) {
      SCOPED_TRACE(K.Key);
      FillChoiceFromTable(C, *Langs, Str(K.Key));
      TStrings& Items = C == Combo ? Combo->Items() : List->Items();
      EXPECT_EQ(ItemsOf(Items), (std::vector<std::string>{"None",
                                                          "English\x02\x02"
                                                          "en",
                                                          "Italiano\x02\x02it"}));
      EXPECT_EQ(C == Combo ? Combo->ItemIndex() : List->ItemIndex(), K.Index);
      Str Key;
      GetChoiceKey(C, Key);
      EXPECT_EQ(S(Key), K.Back);
    }
  // The list keeps its selected item by text when it is filled again.
  List->SetItemIndex(2);
  FillListBoxFromTable(*Langs, List, MapDescEmptyCode, 0, nullptr, 2);
  EXPECT_EQ(List->ItemIndex(), 1);
  // Flags 3 sets bits 0 and 1: the two rows are added to the two items already there, which makes
  // 4.
  FillListBoxFromTable(*Langs, List, MapDescEmptyCode, 3, nullptr, 2);
  EXPECT_EQ(List->Items().Count(), 4) << "bits 0 and 1 append";
}

// ---- Control texts, edits and popups ----

// The name-value-description fills and the column fill, from one table:
// the groups' list leaves out "BASE" and has the folder variables made
// first; a line list's caption is its first 0x02 item.
TEST_F(ListsTest, TableFillsOfNamesAndColumns) {
  auto Groups = std::make_unique<TMFldStream>();
  for (const char* F : {"Name", "Value", "Desc"}) Groups->AddField(Str(F), ftString);
  // An integer field beside the texts, for the column fill further down; the
  // name-value-description fill does not use it.
  Groups->AddField(Str("Size"), ftInteger);
  for (auto [N, V, Sz] : {std::tuple{"BASE", "b", 1}, {"Docs", "d", 2}, {"Help", "h", 3}}) {
    const int32_t R = Groups->AppendRecord(nullptr);
    Groups->SetString(0, R, Str(N));
    Groups->SetString(1, R, Str(V));
    Groups->SetString(2, R, Str("x"));
    Groups->SetInteger(3, R, Sz);
  }
  // The plain fill keeps the "BASE" row; only FillGroupListBox below leaves it out.
  FillListBoxNVD(*Groups, List);
  EXPECT_EQ(ItemsOf(List->Items()), (std::vector<std::string>{"BASE\x02"
                                                              "b\x02"
                                                              "x",
                                                              "Docs\x02"
                                                              "d\x02"
                                                              "x",
                                                              "Help\x02"
                                                              "h\x02"
                                                              "x"}));
  int32_t Built = 0;
  // The handler refers to the local counter, so it is taken out again right after the call and
  // cannot outlive it.
  ControlServices.BuildFolderVariablesSection = [&Built] { ++Built; };
  FillGroupListBox(*Groups, List);
  ControlServices.BuildFolderVariablesSection = nullptr;
  EXPECT_EQ(Built, 1);
  EXPECT_EQ(ItemsOf(List->Items()), (std::vector<std::string>{"Docs\x02"
                                                              "d\x02"
                                                              "x",
                                                              "Help\x02"
                                                              "h\x02"
                                                              "x"}));
  // Field 3 is Size: its integers become texts, and with flags 0 they replace the previous items.
  // The "BASE" row counts here, giving three.
  FillStringsFromColumn(*Groups, List->Items(), 3, 0);
  EXPECT_EQ(ItemsOf(List->Items()), (std::vector<std::string>{"1", "2", "3"}));
  FillStringsFromColumn(*Groups, List->Items(), 9, 0);
  EXPECT_EQ(List->Items().Count(), 0) << "no such field: an empty list";
  TMLineStream Lines;
  Lines.AddLine(Str("Caption\x02value"));
  Str C;
  GetLineCaption(Lines, 0, C);
  EXPECT_EQ(S(C), "Caption");
  GetLineCaption(Lines, 1, C);
  EXPECT_TRUE(C.Empty());
}

TEST_F(ListsTest, ControlTexts) {
  auto* Edit = new TEdit(Form);
  Edit->SetParent(Form);
  auto* Memo = new TMemo(Form);
  Memo->SetParent(Form);
  auto* Panel = new TPanel(Form);
  Panel->SetParent(Form);
  auto* Label = new TLabel(Form);
  Label->SetParent(Form);
  // A check box has a caption but is not among the supported controls, so the caption must survive
  // SetControlText and GetControlText must give an empty text.
  auto* Check = new TCheckBox(Form);
  Check->SetParent(Form);
  Check->SetCaption(Str("Caption"));
  struct {
    TControl* C;
    bool HasText;
  } const Cases[] = {{Edit, true},  {Memo, true},   {Panel, true},
                     {Label, true}, {Check, false}, {List, false}};
  for (const auto& C : Cases) {
    // The text must come back character for character, the "&" included, although captions
    // commonly use it to mark a shortcut letter.
    SetControlText(C.C, Str("a&b|nc"));
    Str T;
    GetControlText(C.C, T);
    EXPECT_EQ(S(T), C.HasText ? "a&b|nc" : "") << C.C->Name.c_str();
  }
  EXPECT_EQ(S(Check->Caption()), "Caption") << "ignored";
  TStringList L;
  L.Add(Str("one"));
  // The added text is split at its CR LF, so it becomes two items behind "one" and not a single
  // one.
  AppendToStrings(L, Str("two\r\nthree"));
  EXPECT_EQ(ItemsOf(L), (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(ListsTest, EditCommandsFindTheLiveEdit) {
  auto* Edit = new TEdit(Form);
  Edit->SetParent(Form);
  Edit->SetBounds(220, 60, 150, 20);
  auto* Other = new TEdit(Form);
  Other->SetParent(Form);
  Other->SetBounds(220, 90, 150, 20);
  Edit->SetCaption(Str("hello world"));
  Other->SetCaption(Str("focused"));
  // The focus is on Other while Edit is the remembered control, so the checks can tell which of
  // the two was chosen.
  Other->SetFocus();
  Pump();
  // The remembered control wins while it lives and is an edit.
  ControlServices.PopupControl = Edit;
  EXPECT_EQ(GetFocusedEdit(), Edit);
  // Neither command names a control; both look up the edit themselves, and the emptied Edit shows
  // that they did not go to the focused one.
  EditSelectAll();
  EditDelete();
  EXPECT_TRUE(Edit->Caption().Empty());
  // A remembered control that is no edit, or is gone: the focused one.
  ControlServices.PopupControl = List;
  EXPECT_EQ(GetFocusedEdit(), Other);
  ControlServices.PopupControl = Edit;
  // PopupControl still refers to this edit. The reference is weak, so after the edit is freed it
  // reads as none and the lookup goes on to the focus.
  FreeComponent(Edit);
  Pump();
  EXPECT_EQ(GetFocusedEdit(), Other) << "a freed edit is seen as gone";
  EditSelectAll();
  EditCopy();
  // Start 7, length 0: the caret goes behind "focused" and the selection from EditSelectAll is
  // dropped. Otherwise the paste would replace the text instead of doubling it.
  Other->SetSel(7, 0);
  EditPaste();
  EXPECT_EQ(S(Other->Caption()), "focusedfocused");
  EditSelectAll();
  EditCut();
  EXPECT_TRUE(Other->Caption().Empty());
  // A composite editor answers with its inner edit.
  ControlServices.InnerEdit = [Other, F = Form](TControl* C) -> TWinControl* {
    // The form plays the composite editor; for other controls the answer is none, meaning that
    // they have no inner edit.
    return C == F ? Other : nullptr;
  };
  ControlServices.PopupControl = Form;
  EXPECT_EQ(GetFocusedEdit(), Other);
  // The focus must leave Other as well; otherwise the lookup would still find it after
  // PopupControl is cleared.
  List->SetFocus();
  ControlServices.PopupControl = nullptr;
  EXPECT_EQ(GetFocusedEdit(), nullptr);
  EditCut(); // nothing to act on
}

TEST_F(ListsTest, PopupTargetsAndButtonMenus) {
  auto* Menu = new TPopupMenu(Form);
  Menu->Name = Str("PU_Test");
  std::vector<std::string> Ran;
  // The item's handler records its run in Ran, which shows whether the command was carried out
  // without a menu.
  TMenuItem* Only = NewItem(Menu, Str("Only"), 0, [&](TObject*) { Ran.push_back("only"); });
  Menu->Items()->Add(Only);
  auto* Button = new TButton(Form);
  Button->SetParent(Form);
  Button->SetBounds(220, 150, 60, 22);
  auto* Edit = new TEdit(Form);
  Edit->SetParent(Form);
  // One item and RunSingle: it runs, no menu shows.
  {
    TScriptService Service;
    PopupButtonMenu(Button, Edit, Menu, true);
    EXPECT_EQ(Service.Calls, 0);
  }
  EXPECT_EQ(Ran, std::vector<std::string>{"only"});
  // The target and the popup control are set even though no menu opened, because the item's
  // handler depends on them in the same way.
  EXPECT_EQ(GetPopupTarget(Only), Edit);
  EXPECT_EQ(GetPopupEdit(Only), Edit);
  EXPECT_EQ(ControlServices.PopupControl.Get(), Edit);
  // Without RunSingle the menu opens at the button's corner.
  {
    TScriptService Service;
    // The expectation has to be in place before PopupButtonMenu, since the menu opens within that
    // call.
    Service.ExpectPopup([&](TPopupMenu& M) {
      EXPECT_EQ(&M, Menu);
      return 0;
    });
    PopupButtonMenu(Button, nullptr, Menu, false);
  }
  EXPECT_EQ(GetPopupTarget(Only), Button) << "the button when no target is named";
  // Appending to the target's text.
  Menu->SetPopupComponent(Edit);
  // A separator is put only behind a text that is not blank: "  " becomes "  x" with its blanks
  // kept, while "a" becomes "a OR x" or "a,x". Kind 0 replaces the text altogether.
  struct {
    const char* Before;
    int Kind; // 0 text :=, 1 " OR ", 2 ","
    const char* After;
  } const Cases[] = {
      {"", 1, "x"}, {"  ", 2, "  x"}, {"a", 1, "a OR x"}, {"a", 2, "a,x"}, {"a", 0, "x"}};
  for (const auto& C : Cases) {
    Edit->SetCaption(Str(C.Before));
    if (C.Kind == 0)
      SetPopupTargetText(Only, Str("x"));
    else if (C.Kind == 1)
      AppendOrToPopupTarget(Only, Str("x"));
    else
      AppendCommaToPopupTarget(Only, Str("x"));
    EXPECT_EQ(S(Edit->Caption()), C.After) << C.Before << C.Kind;
  }
  // A freed target is no target.
  FreeComponent(Edit);
  Pump();
  EXPECT_EQ(GetPopupTarget(Only), nullptr);
  EXPECT_EQ(GetPopupEdit(Only), nullptr);
  // Without a live target the call has nothing to append to and must simply return.
  AppendCommaToPopupTarget(Only, Str("x"));
  // Menus by name: of the popup-menu form first, then of the main form.
  EXPECT_EQ(FindPopupMenu(Str("PU_Test")), nullptr) << "the test form is neither";
  // The menu was created with Form as its owner, so the name is found once Form is the popup-menu
  // form.
  ControlServices.PopupMenuForm = Form;
  EXPECT_EQ(FindPopupMenu(Str("PU_Test")), Menu);
  EXPECT_EQ(FindPopupMenu(Str("Nothing")), nullptr);
  // A component of this name now exists on the form, but it is a button, so the lookup must still
  // give none.
  Button->Name = Str("NotAMenu");
  EXPECT_EQ(FindPopupMenu(Str("NotAMenu")), nullptr);
  auto* Item2 = NewItem(Menu, Str("Second"), 0, nullptr);
  Menu->Items()->Add(Item2);
  // Sub lies two levels down, under Item2 and not directly in the menu, so finding the menu takes
  // more than one step up.
  TMenuItem* Sub = NewItem(Menu, Str("Sub"), 0, nullptr);
  Item2->Add(Sub);
  EXPECT_EQ(GetPopupMenuOf(Sub), Menu) << "walks up the parents";
}

TEST_F(ListsTest, LanguagesOfTabsAndWidestTexts) {
  // The language table exists only between this call and FreeProjectItemTables; the reference P
  // below must not be used after that.
  CreateProjectItemTables(nullptr);
  ProjectTest::AddProjectLanguages({std::pair{"English", "en"}, {"Deutsch", "de"}});
  TMFldStream& P = *Info_ProjectLangs.Stream;
  auto* Tab = new TTabControl(Form);
  Tab->SetParent(Form);
  Tab->Tabs().SetText(Str("English\r\nDeutsch"));
  Str Code;
  Tab->SetTabIndex(1);
  GetTabLanguage(Tab, Code);
  EXPECT_EQ(S(Code), "de");
  Tab->SetTabIndex(-1);
  // Code still holds "de", so the empty result shows that the call clears it when no tab is
  // current.
  GetTabLanguage(Tab, Code);
  EXPECT_TRUE(Code.Empty());
  GetTabLanguage(List, Code);
  EXPECT_TRUE(Code.Empty()) << "not a tab control";
  // The widest text of a field, in the DC's font.
  HDC DC = GetDC(nullptr);
  SIZE Wide{};
  // Both descriptions, "English" and "Deutsch", have seven letters, so the maximum depends on
  // pixel widths and not on length. It is measured in the same DC that is passed to the function.
  GetTextExtentPoint32A(DC, "Deutsch", 7, &Wide);
  EXPECT_EQ(MaxFieldTextWidth(P, DC, Str("Desc")), Wide.cx);
  EXPECT_EQ(MaxFieldTextWidth(P, DC, Str("Missing")), 0);
  ReleaseDC(nullptr, DC);
  FreeProjectItemTables();
}

TEST_F(ListsTest, CheckGlyphsLoadOnce) {
  // G refers to the shared structure itself, so it can still be read after FreeCheckGlyphs and
  // then shows the cleared handles.
  const TCheckGlyphs& G = CheckGlyphs();
  // The two check strips must be at least 0x60 + 24 = 120 pixels wide, ten cells of 12; the link
  // strip needs two cells, 24 pixels.
  for (const TBmpFrame* F : {&G.Check, &G.CheckAy, &G.Linked}) {
    ASSERT_NE(F->Colour.DC, nullptr);
    // Room for the grey glyphs the grids use (0x60 + 12); the link glyphs
    // are an open and a closed one.
    EXPECT_GE(F->Colour.Info.bmWidth, F == &G.Linked ? 24 : 0x60 + 24);
    EXPECT_EQ(F->Colour.Info.bmHeight, 12);
    // Transparent as the strip's first pixel is.
    ASSERT_NE(F->Mask.DC, nullptr);
    EXPECT_NE(GetPixel(F->Mask.DC, 0, 0), 0u);
  }
  // Unchecked and checked cells differ; the grey ones are grey.
  EXPECT_NE(GetPixel(G.Check.Colour.DC, 0x18 + 6, 6),
            GetPixel(G.Check.Colour.DC, 0x18 + 12 + 6, 6));
  // x = 0x60 + 1 = 97 lies in the cell that starts at 96. The grey has equal red, green and blue
  // parts, so the byte order of the colour value makes no difference.
  EXPECT_EQ(GetPixel(G.Check.Colour.DC, 0x60 + 1, 6), 0x808080u);
  FreeCheckGlyphs();
  EXPECT_EQ(G.Check.Colour.DC, nullptr);
  // Asking again through CheckGlyphs is what loads the strips anew; reading G alone would not.
  EXPECT_NE(CheckGlyphs().Check.Colour.DC, nullptr) << "loaded again on use";
}
