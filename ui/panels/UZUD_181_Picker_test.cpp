// The variables and functions picker under Wine: its list sources, the
// calls it builds (read back by the expression engine), nested pickers,
// the operator tree, the wrappers and the list's column scrolling.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "project/variables/UZUD_181_InstallerEngine.h"
#include "ui/controls/UZUD_181_ControlServicesTestSupport.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/vcl/Menus.h"
#include "ui/panels/UZUD_181_Picker.h"
#include "ui/panels/UZUD_181_Picker_tables.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

std::string S(const Str& X) {
  return std::string(X.View());
}

std::string Name(const Str& Line) {
  const std::string L = S(Line);
  return L.substr(0, L.find('\x02'));
}

class PickerTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    ControlServicesTest::ResetWithStandIns();
    // Each source gives "<bit>_A" and "<bit>_B"; general use and options
    // also give a name of another table, which must be listed once.
    ControlServices.PickerSourceLines = [this](uint32_t Bit, std::vector<Str>& Lines) {
      Asked.push_back(Bit);
      char B[32];
      for (const char* Suffix : {"_A", "_B"}) {
        std::snprintf(B, sizeof B, "V%X%s", Bit, Suffix);
        Lines.push_back(Str(std::string(B) + "\x02\x02" + "from " + B));
      }
      if (Bit == psGeneralVars || Bit == psOptions) Lines.push_back(Str("SHARED\x02\x02shared"));
      Lines.push_back(Str("\x02\x02nameless"));
    };
    ControlServices.FirstSelectionPageVarName = [] { return Str("PAGESEL"); };
  }
  void TearDown() override {
    Pump();
    ControlServicesTest::ResetWithStandIns();
  }
  std::vector<std::string> Listed(TFormTreeDialog* F) {
    std::vector<std::string> R;
    for (int32_t I = 0; I < F->LBVariables->Items().Count(); ++I)
      R.push_back(Name(F->LBVariables->Items()[I]));
    return R;
  }
  std::vector<uint32_t> Asked;
  TWatchdog Dog;
};

} // namespace

TEST_F(PickerTest, FillCategoryListsItsSourcesOnceOptionsFirst) {
  std::unique_ptr<TFormTreeDialog> F(CreateVariablesDialog(0));
  struct TCase {
    int32_t Number;
    std::vector<uint32_t> Sources;     // asked of the project, in order
    std::vector<std::string> MustHave; // built-in names
    std::vector<std::string> MustNotHave;
  };
  const TCase Cases[] = {
      {1,
       {psFilesFolders, psTempFolders, psLinksFolders, psRegistryKeys},
       {"CSIDL_FONTS"},
       {"@TIME"}},
      {8,
       {psFileVars, psIniVars, psRegistryVars, psUrlVars, psFileResourceVars, psCabinetVars},
       {},
       {"CSIDL_FONTS"}},
      {14, {psOptions, psUserFields}, {"PAGESEL"}, {}},
      {18, {}, {"@TIME", "@INSTGROUPS", "@INSTPERCENT", "@OLDGRPVER(group)"}, {"@GROUPON(group)"}},
      // Groups alone: the group-related entries of the other lists join.
      {26,
       {},
       {"@GROUPON(group)", "@INSTGROUPS", "@GROUPS", "@GRPVER_CMP(group,mode)",
        "@OLDGRPVER(group)"},
       {"@OLDTGT", "@PRODUCT"}},
      {17, {psProject}, {}, {"@TIME"}},
      {22, {}, {}, {}}, // no such category: an empty list
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Number);
    Asked.clear();
    F->FillCategory(C.Number);
    EXPECT_EQ(Asked, C.Sources);
    const std::vector<std::string> L = Listed(F.get());
    const std::set<std::string> Set(L.begin(), L.end());
    EXPECT_EQ(Set.size(), L.size()) << "a name listed twice";
    EXPECT_EQ(Set.count(""), 0u);
    for (const std::string& N : C.MustHave) EXPECT_EQ(Set.count(N), 1u) << N;
    for (const std::string& N : C.MustNotHave) EXPECT_EQ(Set.count(N), 0u) << N;
    EXPECT_EQ(F->BtnOk->Enabled(), !L.empty());
    EXPECT_EQ(F->LBVariables->ItemIndex(), L.empty() ? -1 : 0);
  }
  // Options: the selection page's variable name comes before the options'
  // own; everything at once lists each name once, whichever table has it.
  Asked.clear();
  F->FillCategory(16);
  ASSERT_EQ(Asked, std::vector<uint32_t>{psOptions});
  F->FillCategory(0);
  const std::vector<std::string> All = Listed(F.get());
  EXPECT_EQ(std::count(All.begin(), All.end(), "SHARED"), 1);
  EXPECT_EQ(std::count(All.begin(), All.end(), "@OLDGRPVER(group)"), 1);
  EXPECT_EQ(std::count(All.begin(), All.end(), "@GROUPS"), 1);
  const size_t Builtins = 16 + 28 + 7 + 17 + 4 + 36;
  EXPECT_EQ(All.size(), Builtins + 16 * 2 + 2 /* SHARED, PAGESEL */);
  EXPECT_TRUE(
      std::is_sorted(All.begin(), All.end(), [](const std::string& A, const std::string& B) {
        return _stricmp(A.c_str(), B.c_str()) < 0;
      }));
}

TEST_F(PickerTest, OptionsCategoryShowsTheSelectionPageNameFirst) {
  // The list is sorted; what "first" means is that PAGESEL is the one kept
  // when the options list repeats it.
  ControlServices.PickerSourceLines = [](uint32_t, std::vector<Str>& Lines) {
    Lines.push_back(Str("PAGESEL\x02\x02an option of the same name"));
  };
  std::unique_ptr<TFormTreeDialog> F(CreateVariablesDialog(0));
  F->FillCategory(16);
  ASSERT_EQ(F->LBVariables->Items().Count(), 1);
  EXPECT_EQ(S(F->LBVariables->Items()[0]), "PAGESEL\x02\x02Options list");
}

TEST_F(PickerTest, BuiltCallsAreReadBackByTheEngineArgumentForArgument) {
  // The call text itself for the plain cases.
  struct TText {
    std::vector<const char*> Args;
    uint32_t Flags;
    const char* Want;
  };
  const TText Texts[] = {
      {{"a", "", "x,y"}, 0, "F(a,,\"x,y\")"},
      {{"a", "", "", ""}, 0, "F(a)"},
      {{"", "", ""}, 0, "F()"},
      {{"", "b"}, 0, "F(,b)"},
      {{"say \"hi\", ok"}, 0, "F(\"say \"\"hi\"\", ok\")"},
      {{"a"}, 1, "\xAB.().F(a)\xBB"},
  };
  for (const TText& T : Texts) {
    Str Args[7];
    for (size_t I = 0; I < T.Args.size(); ++I) Args[I] = Str(T.Args[I]);
    Str R;
    BuildCallText(Str("F"), Args, 7, T.Flags, R);
    EXPECT_EQ(S(R), T.Want);
  }
  // Every call, whatever its arguments hold, splits back into them.
  const std::pair<const char*, const char*> Pairs[] = {
      {"ab", "cd"}, {"x,y", "z"},    {"say \"hi", "there"}, {":-(", "x"},     {"a)b", "c"},
      {"f(x", "y"}, {"q\"a,b", ")"}, {"sum(1,2)", "!"},     {"(ok)", "fine"}, {"", "second"},
  };
  for (const auto& P : Pairs) {
    SCOPED_TRACE(std::string(P.first) + " | " + P.second);
    Str Args[7] = {Str(P.first), Str(P.second)};
    Str Call, R;
    BuildCallText(Str("Append"), Args, 7, 0, Call);
    EvaluateExpressionText(Call, Str(), 0, nullptr, nullptr, R);
    EXPECT_EQ(S(R), std::string(P.first) + P.second) << S(Call);
    // The same call inside a larger expression ends where it should.
    Str Len;
    Str Args1[7] = {Str(P.first)};
    BuildCallText(Str("Length"), Args1, 7, 0, Call);
    EvaluateExpressionText(Str(S(Call) + "+1"), Str(), 0, nullptr, nullptr, Len);
    EXPECT_EQ(S(Len), std::to_string(std::strlen(P.first) + 1)) << S(Call);
  }
}

TEST_F(PickerTest, FunctionTablesNameTheirChaptersAndBindTheirArguments) {
  // The form's menus by name, two items each (so none runs directly).
  std::vector<std::unique_ptr<TPopupMenu>> Menus;
  ControlServices.PanelPopupMenu = [&](const char* Name) -> TPopupMenu* {
    for (auto& M : Menus)
      if (S(M->Name) == Name) return M.get();
    Menus.push_back(std::make_unique<TPopupMenu>(nullptr));
    TPopupMenu* M = Menus.back().get();
    M->Name = Str(Name);
    for (const char* C : {"One", "Two"}) {
      auto* Item = new TMenuItem(M);
      Item->SetCaption(Str(C));
      M->Items()->Add(Item);
    }
    return M;
  };
  std::unique_ptr<TFormTreeDialog> F(CreateVariablesDialog(1));
  F->Show();
  Pump();
  ASSERT_TRUE(F->SelectNode(Str("FragSet")));
  EXPECT_EQ(S(F->Caption()), "Functions - FragSet");
  const TPickerFunction* Fn = PickerFunction(F->ShownTable());
  ASSERT_NE(Fn, nullptr);
  EXPECT_STREQ(Fn->Help, "FUNCTION_FragSet");
  ASSERT_NE(F->ArgumentEdit(4), nullptr);
  EXPECT_EQ(F->ArgumentEdit(5), nullptr);
  // The arguments are rows of the property grid: each group captioned by
  // its argument, a "..." button before the edit it acts on.
  TGrid_Info* Info = GridInfoOf(F->GridMain);
  ASSERT_TRUE(Info && Info->Model);
  ASSERT_EQ(Info->Model->GroupCount, 5);
  const struct {
    const char* Caption;
    bool Button;
  } Rows[] = {
      {"Text", true}, {"Frag", true}, {"Separator", false}, {"Mode", true}, {"Set/Reset", true}};
  for (int32_t I = 0; I < 5; ++I) {
    SCOPED_TRACE(Rows[I].Caption);
    EXPECT_EQ(S(Info->Model->Groups[I]->Caption), Rows[I].Caption);
    EXPECT_EQ(FindOwnerGrid(F->ArgumentEdit(I)), F->GridMain);
    EXPECT_TRUE(F->ArgumentEdit(I)->Visible());
    EXPECT_EQ(F->ArgumentButton(I) != nullptr, Rows[I].Button);
    if (Rows[I].Button) {
      EXPECT_EQ(GetNeighbourCellControl(F->ArgumentButton(I), 1), F->ArgumentEdit(I));
    }
  }
  EXPECT_TRUE(Screenshot(F.get(), "picker_function_rows"));
  // The option button opens its menu for its edit.
  {
    auto* B = dynamic_cast<TGrid_BitBtn_Panel_More_PopUp*>(F->ArgumentButton(3));
    ASSERT_TRUE(B && B->Menu.Get());
    TPopupMenu* Shown = nullptr;
    TScriptService Script;
    Script.ExpectPopup([&](TPopupMenu& M) {
      Shown = &M;
      return 0;
    });
    B->Button->Click();
    Pump();
    ASSERT_TRUE(Shown);
    EXPECT_EQ(S(Shown->Name), "PU_F_FragSet_Mode");
    EXPECT_EQ(Shown->PopupComponent(), F->ArgumentEdit(3));
  }
  F->ArgumentEdit(0)->SetCaption("a;b");
  F->ArgumentEdit(2)->SetCaption(";");
  EXPECT_EQ(S(F->Argument[0]), "a;b");
  EXPECT_EQ(S(F->Argument[2]), ";");
  // Another function empties the slots.
  ASSERT_TRUE(F->SelectNode(Str("CurrVersion")));
  EXPECT_TRUE(F->Argument[0].Empty());
  EXPECT_STREQ(PickerFunction(F->ShownTable())->Help, "FUNCTION_LogVersion");
  // Every function of the tree has its table, every table its chapter.
  for (int32_t N = 0; N <= 72; ++N)
    if (const TPickerFunction* P = PickerFunction(N)) {
      EXPECT_EQ(P->Number, N);
      if (N > 0) {
        EXPECT_TRUE(P->Help && *P->Help) << N;
      }
    }
  int32_t Functions = 0;
  for (TTreeNTNode* Node = F->TreeMain->Items()->GetFirstNode(); Node; Node = Node->GetNext())
    if (Node->Parent()) {
      ++Functions;
      ASSERT_TRUE(F->SelectNode(Node->Text()));
      const TPickerFunction* P = PickerFunction(F->ShownTable());
      ASSERT_NE(P, nullptr) << S(Node->Text());
      EXPECT_EQ(S(Node->Text()), P->Name);
    }
  EXPECT_EQ(Functions, 60);
}

TEST_F(PickerTest, FunctionPickedWithArgumentsIsInsertedOverTheSelection) {
  auto* Host = new TForm(Application);
  Host->SetBounds(60, 60, 300, 100);
  auto* Edit = new TEdit(Host);
  Edit->SetParent(Host);
  Edit->SetBounds(8, 8, 260, 21);
  Edit->SetCaption("pre[SEL]post");
  Host->Show();
  Pump();
  Edit->SetSel(3, 5);
  TIdleScript Script({[&] {
    TFormTreeDialog* P = CurrentPicker();
    if (!P || !P->Visible()) return false;
    P->SelectNode(Str("Append"));
    P->ArgumentEdit(0)->SetCaption("x,y");
    P->ArgumentEdit(1)->SetCaption("z");
    Click(P->BtnOk, 10, 10);
    return true;
  }});
  PickFunctionIntoEdit(Edit, 0);
  EXPECT_TRUE(Script.Finished());
  EXPECT_EQ(S(Edit->Caption()), "preAppend(\"x,y\",z)post");
  EXPECT_EQ(PickerOpenCount(), 0);
  delete Host;
}

TEST_F(PickerTest, VariablePickedIntoAnEditOrAStringOrCancelled) {
  auto* Host = new TForm(Application);
  auto* Edit = new TEdit(Host);
  Edit->SetParent(Host);
  Edit->SetCaption("ab");
  Host->Show();
  Pump();
  Edit->SetSel(1, 0);
  {
    TIdleScript Script({[&] {
      TFormTreeDialog* P = CurrentPicker();
      if (!P || !P->Visible()) return false;
      P->SelectNode(Str("System related"));
      P->LBVariables->SetItemIndex(
          P->LBVariables->Items().IndexOf(Str("@TIME\x02\x02Time the installer was started")));
      P->LBVariables->SetFocus();
      Key(VK_RETURN, 0, P->LBVariables); // Enter in the list clicks Ok
      return true;
    }});
    PickVariableIntoEdit(Edit, 0);
    EXPECT_TRUE(Script.Finished());
  }
  Str Ref;
  WrapInVariableDelimiters(Str("@TIME"), Ref);
  EXPECT_EQ(S(Edit->Caption()), "a" + S(Ref) + "b");
  {
    // Flags 0x8000: the bare name; Esc gives nothing.
    TIdleScript Script({[&] {
                          TFormTreeDialog* P = CurrentPicker();
                          if (!P || !P->Visible()) return false;
                          P->SelectNode(Str("Installation progress"));
                          Click(P->BtnOk, 10, 10);
                          return true;
                        },
                        [&] {
                          TFormTreeDialog* P = CurrentPicker();
                          if (!P || !P->Visible()) return false;
                          Key(VK_ESCAPE, 0, P->LBVariables);
                          return true;
                        }});
    Str T("old");
    EXPECT_TRUE(PickVariableIntoString(T, 0x8002));
    EXPECT_EQ(S(T), "@DOWNLOADAMOUNT");
    T = Str("old");
    EXPECT_FALSE(PickVariableIntoString(T, 0));
    EXPECT_TRUE(T.Empty());
  }
  {
    // Through the control services: 0x8002 replaces the whole text with
    // the bare name (the variable-name edit of the item dialog).
    InstallPickerServices();
    TIdleScript Script({[&] {
      TFormTreeDialog* P = CurrentPicker();
      if (!P || !P->Visible()) return false;
      P->SelectNode(Str("Installation progress"));
      Click(P->BtnOk, 10, 10);
      return true;
    }});
    ControlServices.PickVariableIntoEdit(Edit, 0x8002);
    EXPECT_TRUE(Script.Finished());
    EXPECT_EQ(S(Edit->Caption()), "@DOWNLOADAMOUNT");
  }
  delete Host;
}

TEST_F(PickerTest, ATargetGoneWhileThePickerWasOpenIsLeftAlone) {
  auto* Host = new TForm(Application);
  auto* Edit = new TEdit(Host);
  Edit->SetParent(Host);
  Host->Show();
  Pump();
  TIdleScript Script({[&] {
    TFormTreeDialog* P = CurrentPicker();
    if (!P || !P->Visible()) return false;
    delete Host; // a handler of the program closed the target's form
    P->SelectNode(Str("System related"));
    Click(P->BtnOk, 10, 10);
    return true;
  }});
  PickVariableIntoEdit(Edit, 0); // must not write into the freed edit
  EXPECT_TRUE(Script.Finished());
  EXPECT_EQ(PickerOpenCount(), 0);
  // Nothing to do without a target.
  PickVariableIntoEdit(nullptr, 0);
  PickOperatorIntoEdit(nullptr, 0);
  EXPECT_EQ(PickerOpenCount(), 0);
}

TEST_F(PickerTest, NestedPickersOpenOffsetAndRestoreTheFirst) {
  auto* First = CreateVariablesDialog(0);
  First->Show();
  Pump();
  const RECT R1 = CurrentPickerRect();
  EXPECT_EQ(CurrentPicker(), First);
  auto* Second = CreateVariablesDialog(1);
  Second->Show();
  Pump();
  RECT R2;
  GetWindowRect(Second->Handle(), &R2);
  EXPECT_EQ(R2.left, R1.left + 8);
  EXPECT_EQ(R2.top, R1.top + 8);
  EXPECT_EQ(PickerOpenCount(), 2);
  EXPECT_EQ(CurrentPicker(), Second);
  // Closing the second makes the first current again.
  Second->Close();
  Pump();
  EXPECT_EQ(CurrentPicker(), First);
  EXPECT_EQ(PickerOpenCount(), 1);
  delete Second; // closed already: counted once
  EXPECT_EQ(PickerOpenCount(), 1);
  // A picker freed without closing (an exception unwinding, program end)
  // also hands back the current picker and its count.
  auto* Third = CreateVariablesDialog(0);
  EXPECT_EQ(PickerOpenCount(), 2);
  delete Third;
  EXPECT_EQ(CurrentPicker(), First);
  EXPECT_EQ(PickerOpenCount(), 1);
  try {
    std::unique_ptr<TFormTreeDialog> Fourth(CreateVariablesDialog(2));
    throw std::runtime_error("inside");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(CurrentPicker(), First);
  // A failure while a picker is being made leaves the count as it was.
  ControlServices.SetPickerHelpContext = [](int32_t) { throw std::runtime_error("help"); };
  EXPECT_THROW(CreateVariablesDialog(0), std::runtime_error);
  ControlServices.SetPickerHelpContext = nullptr;
  EXPECT_EQ(PickerOpenCount(), 1);
  EXPECT_EQ(CurrentPicker(), First);
  First->Close();
  delete First;
  EXPECT_EQ(PickerOpenCount(), 0);
  EXPECT_EQ(CurrentPicker(), nullptr);
  // The next one opens centred again, not beside a dead picker.
  std::unique_ptr<TFormTreeDialog> Fresh(CreateVariablesDialog(0));
  EXPECT_EQ(Fresh->Position, poScreenCenter);
}

TEST_F(PickerTest, OperatorTreeAloneAndAGroupInsertsNothing) {
  auto* Host = new TForm(Application);
  auto* Edit = new TEdit(Host);
  Edit->SetParent(Host);
  Edit->SetCaption("a");
  Host->Show();
  Pump();
  Edit->SetSel(1, 0);
  std::string Caption;
  bool GridShown = true;
  auto Pick = [&](const char* Node) {
    TIdleScript Script({[&] {
      TFormTreeDialog* P = CurrentPicker();
      if (!P || !P->Visible()) return false;
      GridShown = P->PnlGridMain->Visible();
      P->SelectNode(Str(Node));
      Caption = S(P->Caption());
      Click(P->BtnOk, 10, 10);
      return true;
    }});
    PickOperatorIntoEdit(Edit, 0);
    EXPECT_TRUE(Script.Finished());
  };
  Pick("''=* (pattern match with wildcard characters * and ?)");
  EXPECT_FALSE(GridShown);
  EXPECT_EQ(S(Edit->Caption()), "a ''=* ");
  Pick("Arithmetic comparisons");
  EXPECT_EQ(Caption, "Operators - Arithmetic comparisons");
  EXPECT_EQ(S(Edit->Caption()), "a ''=* ");
  Pick("not");
  EXPECT_EQ(S(Edit->Caption()), "a ''=*  not ");
  delete Host;
}

TEST_F(PickerTest, ColumnScrollRangesFollowTheWidestTexts) {
  ControlServices.PickerSourceLines = [](uint32_t Bit, std::vector<Str>& Lines) {
    if (Bit == psGeneralVars)
      Lines.push_back(Str(std::string(60, 'W') + "\x02\x02" + std::string(120, 'D')));
    if (Bit == psConditionalVars) Lines.push_back(Str("X\x02\x02y"));
  };
  std::unique_ptr<TFormTreeDialog> F(CreateVariablesDialog(0));
  F->Show();
  Pump();
  F->SelectNode(Str("General use"));
  Pump();
  const int32_t W1 = F->HC_List->Sections()[0]->Width();
  const int32_t W2 = F->HC_List->Sections()[1]->Width();
  EXPECT_EQ(F->ColumnRange(1), F->ColumnWidth(1) - W1 + 10);
  EXPECT_EQ(F->ColumnRange(2), F->ColumnWidth(2) - W2 + 10); // one item: no vertical bar
  EXPECT_TRUE(F->SB_List_1->Visible());
  EXPECT_TRUE(F->SB_List_2->Visible());
  EXPECT_EQ(F->SB_List_1->Max(), F->ColumnRange(1));
  // The bars sit under their columns, the list above them.
  EXPECT_EQ(F->SB_List_1->Left(), 0);
  EXPECT_EQ(F->SB_List_2->Left(), W1);
  EXPECT_EQ(F->LBVariables->Top() + F->LBVariables->Height(), F->SB_List_1->Top());
  // A scroll moves the column's text and repaints.
  F->SB_List_1->LargeChange = 20;
  PostMessageA(F->PnlVariablesList->Handle(), WM_HSCROLL, SB_PAGEDOWN,
               reinterpret_cast<LPARAM>(F->SB_List_1->Handle()));
  PostMessageA(F->PnlVariablesList->Handle(), WM_HSCROLL, SB_PAGEDOWN,
               reinterpret_cast<LPARAM>(F->SB_List_1->Handle()));
  Pump();
  EXPECT_EQ(F->ColumnPosition(1), 40);
  const int64_t Painted = F->PaintedItems;
  PostMessageA(F->PnlVariablesList->Handle(), WM_HSCROLL, SB_LINEDOWN,
               reinterpret_cast<LPARAM>(F->SB_List_1->Handle()));
  Pump();
  EXPECT_EQ(F->ColumnPosition(1), 41);
  EXPECT_GT(F->PaintedItems, Painted);
  Screenshot(F.get(), "picker_scrolled");
  // Short texts: no range, no bar, the list takes the whole height.
  F->SelectNode(Str("Conditional"));
  Pump();
  EXPECT_EQ(F->ColumnRange(1), 0);
  EXPECT_FALSE(F->SB_List_1->Visible());
  EXPECT_EQ(F->ColumnPosition(1), 0);
  EXPECT_EQ(F->LBVariables->Top() + F->LBVariables->Height(),
            F->PnlVariablesList->ClientRect().bottom);
}

TEST_F(PickerTest, Screenshot) {
  std::unique_ptr<TFormTreeDialog> F(CreateVariablesDialog(0));
  F->Show();
  Pump();
  F->SelectNode(Str("Predefined"));
  Pump();
  EXPECT_TRUE(Screenshot(F.get(), "picker"));
}
