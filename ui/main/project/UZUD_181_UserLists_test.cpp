// The user lists, the search paths and the output path on the real main
// form: rows and installer texts change together, refusals change
// nothing, and a command without a current row does nothing.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "tables/MemObj.h"
#include "ui/main/variables/UZUD_181_VarTables.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/project/PageGroupTestUtil.h"
#include "ui/main/project/UZUD_181_SearchPathCommands.h"
#include "ui/main/project/UZUD_181_UserLists.h"
#include "project/grids/UZUD_181_Grids_Global.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_PathFields.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/Grids.h"
#include "ui/vcl/TreeNT.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

std::string S(const Str& T) {
  return std::string(T.View());
}

// Scripted answers of the dialogs: each call takes the next one.
struct TScript {
  std::vector<std::vector<Str>> Fields; // empty vector: Cancel
  std::vector<bool> YesNo;
  std::vector<std::string> Warnings;
  std::vector<uint32_t> Codes;
};

class UserListsTest : public ::testing::Test {
public:
  UserListsTest() : Dog(120000) {}

protected:
  void SetUp() override {
    InitTests();
    F = OpenMainForm();
    UserListsHost.AskFields = [this](uint32_t Code, std::vector<Str>& V) {
      Sc.Codes.push_back(Code);
      EXPECT_FALSE(Sc.Fields.empty()) << "unexpected dialog " << Code;
      if (Sc.Fields.empty()) return false;
      std::vector<Str> A = Sc.Fields.front();
      Sc.Fields.erase(Sc.Fields.begin());
      if (A.empty()) return false;
      A.resize(4);
      V = A;
      return true;
    };
    UserListsHost.AskYesNo = [this](const Str&, const Str&) {
      EXPECT_FALSE(Sc.YesNo.empty());
      if (Sc.YesNo.empty()) return false;
      const bool B = Sc.YesNo.front();
      Sc.YesNo.erase(Sc.YesNo.begin());
      return B;
    };
    UserListsHost.Warn = [this](const Str&, const Str& T) { Sc.Warnings.push_back(S(T)); };
    UserListsHost.FindVariable = [this](const Str& N) {
      for (size_t I = 0; I < Vars.size(); ++I)
        if (_stricmp(Vars[I].c_str(), N.c_str()) == 0) return static_cast<int32_t>(I);
      // The user fields are variables too.
      TMFldStream* T = Info_UserFlds.Stream.get();
      for (int32_t R = 0; R < T->RowCount(); ++R)
        if (_stricmp(S(T->GetStringByName(Str("Name"), R)).c_str(), N.c_str()) == 0)
          return 1000 + R;
      return -1;
    };
  }
  void TearDown() override {
    ResetUserListsHost();
    ResetSearchPathHost();
    CloseMainForm(F);
  }
  static Str Text(TUserListKind K, const char* Tag, const Str& Name) {
    return ReadInfoTextNeutral(UserListSection(K), MakeTaggedKey(Tag, Name));
  }
  static TMFldStream& T(TUserListKind K) { return *UserListTable(K).Stream; }

  TWatchdog Dog;
  TFormMain* F = nullptr;
  TScript Sc;
  std::vector<std::string> Vars{"VAR_PRJPATH", "Title", "MyGeneral"};
};

// A user field's name must be new among all variables; a rename to the
// same name in other letters is its own; the caption and initial value
// move with a rename and go with a removal, in every language.
TEST_F(UserListsTest, UserFieldsKeepTheirTextsInStep) {
  const TUserListKind K = ulUserFields;
  Sc.Fields = {{Str("title"), Str("taken")}, {Str("UF1"), Str("first")}};
  EXPECT_EQ(AddUserListEntry(K), -1);
  EXPECT_EQ(T(K).RowCount(), 0);
  ASSERT_EQ(Sc.Warnings.size(), 1u);
  EXPECT_EQ(Sc.Warnings[0],
            "The specified variable name is already present|nin the variable list !");
  EXPECT_EQ(AddUserListEntry(K), 0);
  EXPECT_EQ(Sc.Codes, (std::vector<uint32_t>{0x01010400, 0x01010400}));
  EXPECT_EQ(S(Text(K, "CPTN", Str("UF1"))), "UF1");
  SetInfoText(Str("USER_FIELDS"), MakeInitKey(Str("UF1")), Str("de"), Str("Anfang"));
  SetInfoTextNeutral(Str("USER_FIELDS"), MakeInitKey(Str("UF1")), Str("start"));

  // Its own name in other letters is no clash.
  Sc.Fields = {{Str("uf1"), Str("renamed")}};
  ASSERT_TRUE(EditUserListEntry(K, 0));
  EXPECT_EQ(Sc.Codes.back(), 0x01010500u);
  EXPECT_EQ(S(T(K).GetStringByName(Str("Name"), 0)), "uf1");
  Sc.Fields = {{Str("Field1"), Str("renamed")}};
  ASSERT_TRUE(EditUserListEntry(K, 0));
  EXPECT_EQ(S(Text(K, "CPTN", Str("Field1"))), "UF1");
  EXPECT_EQ(S(Text(K, "INIT", Str("Field1"))), "start");
  EXPECT_EQ(S(ReadInfoText(Str("USER_FIELDS"), MakeInitKey(Str("Field1")), Str("de"))), "Anfang");
  EXPECT_TRUE(Text(K, "INIT", Str("UF1")).Empty());
  EXPECT_TRUE(Text(K, "CPTN", Str("UF1")).Empty());

  // Renaming onto another variable is refused and changes nothing.
  Sc.Fields = {{Str("MyGeneral"), Str("x")}};
  EXPECT_FALSE(EditUserListEntry(K, 0));
  EXPECT_EQ(S(T(K).GetStringByName(Str("Name"), 0)), "Field1");

  Sc.YesNo = {false, true};
  EXPECT_FALSE(RemoveUserListEntry(K, 0));
  EXPECT_EQ(T(K).RowCount(), 1);
  EXPECT_TRUE(RemoveUserListEntry(K, 0));
  EXPECT_EQ(T(K).RowCount(), 0);
  EXPECT_TRUE(Text(K, "CPTN", Str("Field1")).Empty());
  EXPECT_TRUE(ReadInfoText(Str("USER_FIELDS"), MakeInitKey(Str("Field1")), Str("de")).Empty());
}

// Options: unique per list (not across lists); a rename takes the image
// with the caption, so a later option of the old name starts bare.
TEST_F(UserListsTest, OptionRenameTakesItsImage) {
  Sc.Fields = {{Str("Opt"), Str("on"), Str("d"), Str("off")},
               {Str("OPT"), Str("x"), Str("y"), Str("z")},
               {Str("Opt"), Str("on2"), Str("d2"), Str("off2")}};
  EXPECT_EQ(AddUserListEntry(ulOpt1), 0);
  EXPECT_EQ(AddUserListEntry(ulOpt1), -1);
  EXPECT_EQ(Sc.Warnings, std::vector<std::string>{"The specified item is already present!"});
  EXPECT_EQ(AddUserListEntry(ulOpt2), 0);
  EXPECT_EQ(S(T(ulOpt1).GetStringByName(Str("VarOff"), 0)), "off");
  EXPECT_EQ(S(Text(ulOpt1, "CPTN", Str("Opt"))), "Opt");

  SetInfoTextNeutral(Str("PAGE_OPT1"), MakeVisualImageKey(Str("Opt")), Str("IMG=pic"));
  SetInfoText(Str("PAGE_OPT1"), MakeVisualImageKey(Str("Opt")), Str("fr"), Str("IMG=fr"));
  Sc.Fields = {{Str("Renamed"), Str("on"), Str("d"), Str("off")},
               {Str("Opt"), Str("a"), Str("b"), Str("c")}};
  ASSERT_TRUE(EditUserListEntry(ulOpt1, 0));
  EXPECT_EQ(Sc.Codes.back(), 0x06060B04u);
  EXPECT_EQ(S(Text(ulOpt1, "VPS_IMG", Str("Renamed"))), "IMG=pic");
  EXPECT_EQ(S(ReadInfoText(Str("PAGE_OPT1"), MakeVisualImageKey(Str("Renamed")), Str("fr"))),
            "IMG=fr");
  EXPECT_EQ(S(Text(ulOpt1, "CPTN", Str("Renamed"))), "Opt");
  EXPECT_EQ(AddUserListEntry(ulOpt1), 1);
  EXPECT_TRUE(Text(ulOpt1, "VPS_IMG", Str("Opt")).Empty());
  EXPECT_TRUE(ReadInfoText(Str("PAGE_OPT1"), MakeVisualImageKey(Str("Opt")), Str("fr")).Empty());

  // Removal takes caption and image.
  Sc.YesNo = {true};
  EXPECT_TRUE(RemoveUserListEntry(ulOpt1, 0));
  EXPECT_TRUE(Text(ulOpt1, "VPS_IMG", Str("Renamed")).Empty());
  EXPECT_TRUE(Text(ulOpt1, "CPTN", Str("Renamed")).Empty());
}

// Selection items are numbered past the largest number; the first one of
// an empty list is selected; editing never renames.
TEST_F(UserListsTest, SelectionItemsNumberPastTheLargest) {
  const TUserListKind K = ulSel2;
  Sc.Fields = {{Str("v0"), Str("d0")}, {Str("v1"), Str("d1")}, {Str("v2"), Str("d2")}};
  for (int I = 0; I < 3; ++I) EXPECT_EQ(AddUserListEntry(K), I);
  EXPECT_EQ(Sc.Codes, (std::vector<uint32_t>{0x0802, 0x0802, 0x0802}));
  EXPECT_EQ(S(T(K).GetStringByName(Str("Name"), 0)), "Item_0");
  EXPECT_TRUE(T(K).GetBooleanByName(Str("Selected"), 0));
  EXPECT_FALSE(T(K).GetBooleanByName(Str("Selected"), 1));
  EXPECT_EQ(S(Text(K, "CPTN", Str("Item_2"))), "Item_2");
  EXPECT_EQ(S(T(K).GetStringByName(Str("VarOn"), 2)), "v2");

  auto Name = [&](int32_t R) { return S(T(K).GetStringByName(Str("Name"), R)); };
  Sc.YesNo = {true, true};
  // Removing the last number gives it out again...
  ASSERT_TRUE(RemoveUserListEntry(K, 2));
  Sc.Fields = {{Str("v"), Str("d")}, {Str("w"), Str("e")}};
  ASSERT_EQ(AddUserListEntry(K), 2);
  EXPECT_EQ(Name(2), "Item_2");
  // ... removing another does not.
  ASSERT_TRUE(RemoveUserListEntry(K, 0));
  ASSERT_EQ(AddUserListEntry(K), 2);
  EXPECT_EQ(Name(2), "Item_3");
  EXPECT_FALSE(T(K).GetBooleanByName(Str("Selected"), 2));

  Sc.Fields = {{Str("new on"), Str("new desc"), Str("ignored")}};
  ASSERT_TRUE(EditUserListEntry(K, 0));
  EXPECT_EQ(Sc.Codes.back(), 0x0902u);
  EXPECT_EQ(Name(0), "Item_1");
  EXPECT_EQ(S(T(K).GetStringByName(Str("VarOn"), 0)), "new on");
}

// Every list: without a current row edit, remove and move do nothing and
// ask nothing; the first row cannot move up, the last not down.
TEST_F(UserListsTest, CommandsWithoutACurrentRowDoNothing) {
  for (int32_t I = 0; I < ulCount; ++I) {
    const auto K = static_cast<TUserListKind>(I);
    SCOPED_TRACE(I);
    EXPECT_FALSE(EditUserListEntry(K, -1));
    EXPECT_FALSE(RemoveUserListEntry(K, -1));
    EXPECT_FALSE(MoveUserListEntry(K, -1, 1));
    const TUserListState None = UserListCommandState(K, -1);
    EXPECT_FALSE(None.Edit || None.Remove || None.Up || None.Down);
    Sc.Fields = {{Str("A") + Str(std::to_string(I).c_str()), Str("1"), Str("2"), Str("3")},
                 {Str("B") + Str(std::to_string(I).c_str()), Str("1"), Str("2"), Str("3")}};
    ASSERT_EQ(AddUserListEntry(K), 0);
    ASSERT_EQ(AddUserListEntry(K), 1);
    EXPECT_FALSE(EditUserListEntry(K, 2));
    EXPECT_FALSE(MoveUserListEntry(K, 0, -1));
    EXPECT_FALSE(MoveUserListEntry(K, 1, +1));
    const TUserListState First = UserListCommandState(K, 0), Last = UserListCommandState(K, 1);
    EXPECT_TRUE(First.Edit && First.Remove && First.Down && !First.Up);
    EXPECT_TRUE(Last.Up && !Last.Down);
    const Str Second = T(K).GetStringByName(Str("Name"), 1);
    EXPECT_TRUE(MoveUserListEntry(K, 1, -1));
    EXPECT_EQ(T(K).GetStringByName(Str("Name"), 0), Second);
  }
  EXPECT_TRUE(Sc.Warnings.empty());
}

// The small-item dialog's edit bound to Slot (dsValue1 ...), null when the
// dialog has none.
TCustomEdit* SlotEdit(TFormNewEditItem* D, int32_t Slot) {
  for (int32_t I = 0; I < D->GridNewEditItem->ControlCount(); ++I) {
    auto* E = dynamic_cast<TCustomEdit*>(D->GridNewEditItem->Controls(I));
    TCellKeyBinding* B = E ? ControlKeyBinding(E) : nullptr;
    if (B && static_cast<int32_t>(B->Options & 0xFF) == Slot) return E;
  }
  return nullptr;
}

// The lists' Add and Edit buttons open the small-item dialog: each value
// shows in its own field and what the user types there is stored in its
// column (a description landed in a field no dialog shows, and an option's
// description and off value changed places).
TEST_F(UserListsTest, TheItemDialogsShowAndReturnEachValueInItsField) {
  ResetUserListsHost(); // the real dialogs
  const struct {
    TUserListKind Kind;
    const char *Add, *Edit;
    std::vector<std::pair<int32_t, const char*>> Typed;      // slot, text
    std::vector<std::pair<const char*, const char*>> Stored; // column, text
  } Cases[] = {
      {ulOpt1,
       "TBAdd_Opt1",
       "TBEdit_Opt1",
       {{dsValue1, "Opt"}, {dsValue2, "on"}, {dsValue3, "off"}, {dsValue4, "an option"}},
       {{"Name", "Opt"}, {"VarOn", "on"}, {"VarOff", "off"}, {"Desc", "an option"}}},
      {ulSel1,
       "TBAdd_Sel1",
       "TBEdit_Sel1",
       {{dsValue2, "value"}, {dsValue4, "an item"}},
       {{"VarOn", "value"}, {"Desc", "an item"}}},
      {ulUserFields,
       "TBAdd_UserFields",
       "TB_EditUserFields",
       {{dsValue1, "FIELD_A"}, {dsValue4, "a field"}},
       {{"Name", "FIELD_A"}, {"Desc", "a field"}}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Add);
    // Add: the user types each value in its field.
    TIdleScript Add({[&] {
      TFormNewEditItem* D = ItemDialogAt(0);
      if (!D || !D->Visible()) return false;
      for (const auto& [Slot, Text] : C.Typed) {
        TCustomEdit* E = SlotEdit(D, Slot);
        EXPECT_NE(E, nullptr) << Slot;
        if (E) SendMessageA(E->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Text));
      }
      D->UpdateOk();
      D->BtnOk->Click();
      return true;
    }});
    auto* AddButton = dynamic_cast<TToolButton*>(F->FindComponent(Str(C.Add)));
    ASSERT_NE(AddButton, nullptr);
    AddButton->Click();
    Pump();
    EXPECT_TRUE(Add.Finished());
    ASSERT_EQ(T(C.Kind).RowCount(), 1);
    for (const auto& [Column, Text] : C.Stored)
      EXPECT_EQ(S(T(C.Kind).GetStringByName(Str(Column), 0)), Text) << Column;
    // Edit: the dialog shows each stored value in its field.
    std::vector<std::string> Shown;
    TIdleScript Edit({[&] {
      TFormNewEditItem* D = ItemDialogAt(0);
      if (!D || !D->Visible()) return false;
      for (const auto& [Slot, Text] : C.Typed) {
        TCustomEdit* E = SlotEdit(D, Slot);
        Shown.push_back(E ? S(E->Text()) : std::string("(none)"));
      }
      D->BtnCancel->Click();
      return true;
    }});
    auto* EditButton = dynamic_cast<TToolButton*>(F->FindComponent(Str(C.Edit)));
    ASSERT_NE(EditButton, nullptr);
    EditButton->Click();
    Pump();
    EXPECT_TRUE(Edit.Finished());
    std::vector<std::string> Typed;
    for (const auto& [Slot, Text] : C.Typed) Typed.push_back(Text);
    EXPECT_EQ(Shown, Typed);
  }
}

// ---- Search paths ----

class SearchPathsTest : public UserListsTest {
protected:
  void SetUp() override {
    UserListsTest::SetUp();
    SearchPathHost.AskPath = [this](Str& P, Str& D, bool) {
      EXPECT_FALSE(Paths.empty());
      if (Paths.empty()) return false;
      auto A = Paths.front();
      Paths.erase(Paths.begin());
      if (A.first == "<cancel>") return false;
      P = Str(A.first.c_str());
      D = Str(A.second.c_str());
      return true;
    };
    SearchPathHost.Error = [this](const Str& C, const Str& T) {
      Errors.push_back(S(C) + " " + S(T));
    };
    SearchPathHost.AskYesNo = [this](const Str&, const Str&) { return Yes; };
    SetProjectFolderVariable(Str("VAR_PRJPATH"), Str("C:\\Proj"));
    SetProjectFolderVariable(Str("VAR_PRGPATH"), Str("C:\\Program Files\\App"));
  }
  std::vector<std::string> Values() {
    std::vector<std::string> V;
    TMFldStream& P = *Info_Paths.Stream;
    for (int32_t R = 0; R < P.RowCount(); ++R) V.push_back(S(P.GetStringByName(Str("Value"), R)));
    return V;
  }
  std::vector<std::pair<std::string, std::string>> Paths;
  std::vector<std::string> Errors;
  bool Yes = true;
};

// Through the page's buttons: a path listed in other letters, without its
// separator or through a variable is refused; moves stop at the ends and
// the grid's row follows; remove asks.
TEST_F(SearchPathsTest, PageCommandsRefuseDuplicatesAndFollowTheRow) {
  Str Prj;
  WrapInVariableDelimiters(Str("VAR_PRJPATH"), Prj);
  Paths = {{"C:\\Proj\\src", "sources"},
           {"c:\\proj\\SRC\\", "dup"},
           {S(Prj) + "\\src", "dup by variable"},
           {"   ", "empty"},
           {"D:\\lib", "libs"},
           {"<cancel>", ""}};
  for (int I = 0; I < 6; ++I) F->BtnInputPaths_AddClick(nullptr);
  EXPECT_EQ(Values(), (std::vector<std::string>{"C:\\Proj\\src\\", "D:\\lib\\"}));
  EXPECT_EQ(S(Info_Paths.Stream->GetStringByName(Str("Desc"), 1)), "libs");
  EXPECT_EQ(Errors, (std::vector<std::string>{"Error! The specified path is already present!",
                                              "Error! The specified path is already present!",
                                              "Error! The specified path is invalid!"}));
  ASSERT_EQ(F->GetCurrentSearchPathRow(), 1);
  F->BtnPathsDownClick(nullptr);
  EXPECT_EQ(Values()[1], "D:\\lib\\");
  F->BtnPathsUpClick(nullptr);
  EXPECT_EQ(Values()[0], "D:\\lib\\");
  EXPECT_EQ(F->GetCurrentSearchPathRow(), 0);
  F->BtnPathsUpClick(nullptr);
  EXPECT_EQ(Values()[0], "D:\\lib\\");

  // Edit: onto the other row's path is refused; its own path in other
  // letters is fine.
  Errors.clear();
  Paths = {{"c:\\proj\\src", "x"}, {"d:\\LIB", "renamed"}};
  F->BtnInputPaths_EditClick(nullptr);
  F->BtnInputPaths_EditClick(nullptr);
  EXPECT_EQ(Errors, std::vector<std::string>{"Error! The specified path is already present!"});
  EXPECT_EQ(Values(), (std::vector<std::string>{"d:\\LIB\\", "C:\\Proj\\src\\"}));

  Yes = false;
  F->BtnInputPaths_RemoveClick(nullptr);
  EXPECT_EQ(Values().size(), 2u);
  Yes = true;
  F->BtnInputPaths_RemoveClick(nullptr);
  EXPECT_EQ(Values(), std::vector<std::string>{"C:\\Proj\\src\\"});

  // Without a current row nothing is asked and nothing changes.
  Yes = true;
  EXPECT_FALSE(EditSearchPathCommand(-1));
  EXPECT_FALSE(RemoveSearchPathCommand(-1));
  EXPECT_EQ(MoveSearchPathCommand(-1, 1), -1);
  EXPECT_EQ(Values().size(), 1u);
}

// "Add" and "Edit" of the search paths ask in the path dialog: the path
// and the description the user types are stored (the description was
// lost), and Edit shows both again.
TEST_F(SearchPathsTest, ThePathDialogKeepsPathAndDescription) {
  SearchPathHost.AskPath = nullptr; // the real dialog
  auto Path = [](TFormNewEditItem* D) {
    for (int32_t I = 0; I < D->GridNewEditItem->ControlCount(); ++I)
      if (auto* P = dynamic_cast<TGrid_EditPathProjectRelative*>(D->GridNewEditItem->Controls(I)))
        return P;
    return static_cast<TGrid_EditPathProjectRelative*>(nullptr);
  };
  TIdleScript Add({[&] {
    TFormNewEditItem* D = ItemDialogAt(0);
    if (!D || !D->Visible()) return false;
    TGrid_EditPathProjectRelative* P = Path(D);
    TCustomEdit* Desc = SlotEdit(D, dsValue4);
    EXPECT_TRUE(P && Desc);
    if (P) SendMessageA(P->Edit->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("D:\\lib"));
    if (Desc) SendMessageA(Desc->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("libraries"));
    D->UpdateOk();
    D->BtnOk->Click();
    return true;
  }});
  F->BtnInputPaths_AddClick(nullptr);
  Pump();
  EXPECT_TRUE(Add.Finished());
  ASSERT_EQ(Values(), std::vector<std::string>{"D:\\lib\\"});
  EXPECT_EQ(S(Info_Paths.Stream->GetStringByName(Str("Desc"), 0)), "libraries");
  std::string ShownPath, ShownDesc;
  TIdleScript Edit({[&] {
    TFormNewEditItem* D = ItemDialogAt(0);
    if (!D || !D->Visible()) return false;
    if (TGrid_EditPathProjectRelative* P = Path(D)) ShownPath = S(P->GetPath());
    if (TCustomEdit* Desc = SlotEdit(D, dsValue4)) ShownDesc = S(Desc->Text());
    D->BtnCancel->Click();
    return true;
  }});
  F->BtnInputPaths_EditClick(nullptr);
  Pump();
  EXPECT_TRUE(Edit.Finished());
  EXPECT_EQ(ShownPath.rfind("D:\\lib", 0), 0u) << ShownPath;
  EXPECT_EQ(ShownDesc, "libraries");
}

// The output path is made relative only on a folder boundary; absolute
// gives the first path back; the extension is completed.
TEST_F(SearchPathsTest, OutputPathFormsCompareOnFolderBoundaries) {
  Str Prj, Prg;
  WrapInVariableDelimiters(Str("VAR_PRJPATH"), Prj);
  WrapInVariableDelimiters(Str("VAR_PRGPATH"), Prg);
  struct {
    const char* Out;
    const char* Var;
    bool Can;
    std::string After;
  } const Cases[] = {
      {"C:\\Proj\\out\\setup.exe", "VAR_PRJPATH", true, S(Prj) + "\\out\\setup.exe"},
      {"c:\\PROJ\\setup.exe", "VAR_PRJPATH", true, S(Prj) + "\\setup.exe"},
      {"C:\\Project2\\a.exe", "VAR_PRJPATH", false, "C:\\Project2\\a.exe"},
      {"C:\\Proj.exe", "VAR_PRJPATH", false, "C:\\Proj.exe"},
      {"C:\\Program Files\\App\\x.exe", "VAR_PRGPATH", true, S(Prg) + "\\x.exe"},
      {"C:\\Program Files\\Apple\\x.exe", "VAR_PRGPATH", false, "C:\\Program Files\\Apple\\x.exe"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Out);
    SetFileOut(Str(C.Out));
    EXPECT_EQ(CanMakeFileOutRelative(C.Var), C.Can);
    EXPECT_FALSE(CanMakeFileOutAbsolute());
    MakeFileOutRelative(C.Var);
    Str Out;
    GetFileOut(Out);
    EXPECT_EQ(S(Out), C.After);
    EXPECT_EQ(CanMakeFileOutAbsolute(), C.Can);
    if (!C.Can) continue;
    MakeFileOutAbsolute();
    GetFileOut(Out);
    EXPECT_EQ(_stricmp(S(Out).c_str(), C.Out), 0) << S(Out);
  }
  const struct {
    const char* In;
    const char* Out;
  } Ext[] = {{"", ""}, {"setup", "setup.exe"}, {"SETUP.EXE", "SETUP.EXE"}, {"a.zip", "a.zip.exe"}};
  for (const auto& E : Ext) {
    Str T(E.In);
    CompleteOutFileName(T);
    EXPECT_EQ(S(T), E.Out);
  }
}

// The output file field made in the main window: its own popup works on the
// stored output path (enabled by where that path lies), and leaving the
// field completes a name without extension.
TEST_F(SearchPathsTest, OutputFileFieldPopupAndCompletionOnLeaving) {
  auto* Field = new TGrid_EditPathProjectRelative_BuildSingle(F);
  ASSERT_TRUE(Field->Edit);
  TPopupMenu* Pu = Field->Edit->PopupMenu();
  ASSERT_TRUE(Pu);
  EXPECT_EQ(S(Pu->Name), "PopUpOutFile_Single");
  auto Item = [Pu](const char* Name) {
    for (int32_t I = 0; I < Pu->Items()->Count(); ++I)
      if (S(Pu->Items()->Items(I)->Name) == Name) return Pu->Items()->Items(I);
    ADD_FAILURE() << Name;
    return static_cast<TMenuItem*>(nullptr);
  };
  auto Open = [&] {
    Pu->SetPopupComponent(Field->Edit);
    Pu->OnPopup(Pu);
  };
  Str Prj, Prg;
  WrapInVariableDelimiters(Str("VAR_PRJPATH"), Prj);
  WrapInVariableDelimiters(Str("VAR_PRGPATH"), Prg);
  const struct {
    const char* Text; // typed into the field, not stored yet
    const char* Command;
    bool Prj, Prg, Abs;
    std::string After;
  } Cases[] = {
      {"C:\\Proj\\out\\setup.exe", "ProjectPath_Makeprojectrelative", true, false, false,
       S(Prj) + "\\out\\setup.exe"},
      {"C:\\Program Files\\App\\x.exe", "ProjectPath_Makeprogramrelative", false, true, false,
       S(Prg) + "\\x.exe"},
      {"C:\\Project2\\a.exe", "ProjectPath_Makeprojectrelative", false, false, false,
       "C:\\Project2\\a.exe"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Text);
    SetFileOut(Str("C:\\elsewhere.exe"));
    Field->SetPath(Str(C.Text));
    Open();
    EXPECT_TRUE(Item("Browse1")->Enabled());
    EXPECT_EQ(Item("ProjectPath_Makeprojectrelative")->Enabled(), C.Prj);
    EXPECT_EQ(Item("ProjectPath_Makeprogramrelative")->Enabled(), C.Prg);
    EXPECT_EQ(Item("ProjectPath_MakeAbsolute")->Enabled(), C.Abs);
    Item(C.Command)->Click();
    Str Out;
    GetFileOut(Out);
    EXPECT_EQ(S(Out), C.After);
    EXPECT_EQ(S(Field->GetPath()), C.After);
    if (!C.Prj && !C.Prg) continue;
    // And absolute again: the path typed at first.
    Open();
    EXPECT_TRUE(Item("ProjectPath_MakeAbsolute")->Enabled());
    EXPECT_FALSE(Item("ProjectPath_Makeprojectrelative")->Enabled());
    Item("ProjectPath_MakeAbsolute")->Click();
    EXPECT_EQ(_stricmp(S(Field->GetPath()).c_str(), C.Text), 0) << S(Field->GetPath());
  }

  // Leaving the field (the focus moves on) completes the name.
  Field->SetBounds(10, 10, 300, 60);
  Field->Show();
  const struct {
    const char* Typed;
    const char* Left;
  } Exits[] = {{"C:\\Out\\setup", "C:\\Out\\setup.exe"},
               {"C:\\Out\\SETUP.EXE", "C:\\Out\\SETUP.EXE"},
               {"", ""}};
  for (const auto& E : Exits) {
    SCOPED_TRACE(E.Typed);
    Field->SetPath(Str(E.Typed));
    Field->Edit->SetFocus();
    Pump();
    ::SetFocus(F->Handle());
    Pump();
    EXPECT_EQ(S(Field->GetPath()), E.Left);
  }
}

// Converting every source of a long list tells the list's listeners once;
// folders and file references keep their text; a project-relative source
// outside the project folder stays absolute.
TEST_F(SearchPathsTest, AllSourcesConvertWithOneNotification) {
  // Real files: only a source that resolves is converted.
  char Full[MAX_PATH];
  GetFullPathNameA((std::string(ZUD_BINARY_DIR) + "\\ui\\main\\srcforms_test").c_str(), MAX_PATH,
                   Full, nullptr);
  const std::string Dir = Full, Proj = Dir + "\\Proj", Other = Dir + "\\Project2";
  for (const std::string& D : {Dir, Proj, Proj + "\\sub", Other})
    CreateDirectoryA(D.c_str(), nullptr);
  SetProjectFolderVariable(Str("VAR_PRJPATH"), Str(Proj.c_str()));
  TMFldStream& T = *Info_Files.Stream;
  const int32_t N = 300;
  std::vector<std::string> Sources;
  for (int32_t I = 0; I < N; ++I) {
    const int32_t R = T.AddRecord(nullptr);
    const std::string P =
        (I % 3 == 2 ? Other + "\\f" : Proj + "\\sub\\f") + std::to_string(I) + ".txt";
    HANDLE H = CreateFileA(P.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(H, INVALID_HANDLE_VALUE) << P;
    CloseHandle(H);
    Sources.push_back(P);
    T.SetStringByName(Str("@FLD@FileIn"), R, Str(P.c_str()));
    if (I == 1) T.SetIntegerByName(Str("@FLD@State"), R, 2);
  }
  struct TCounter {
    int32_t Calls = 0;
    void Changed(TMMemStream*, uint32_t, int32_t, int32_t, intptr_t) { ++Calls; }
  } Counter;
  Info_Files.Stream->AddListener(StreamMethod<&TCounter::Changed>(&Counter));
  int32_t Reloads = 0;
  SearchPathHost.ReloadListPanel = [&](TMainStream_Info& L) {
    EXPECT_EQ(&L, &Info_Files);
    ++Reloads;
  };
  // Through the files popup's entry, as the user reaches it.
  ASSERT_NE(F->PU_Files, nullptr);
  auto* Entry = dynamic_cast<TMenuItem*>(F->FindComponent(Str("MIMakeRelativeFiles_Project")));
  ASSERT_NE(Entry, nullptr);
  EXPECT_EQ(S(Entry->Caption()), "Make all file sources as relative to Project Path");
  EXPECT_NE(F->FindComponent(Str("MIMakeRelativeFileTemp_SearchPaths")), nullptr);
  Entry->OnClick(Entry);
  EXPECT_EQ(Counter.Calls, 1);
  EXPECT_EQ(Reloads, 1);
  Str Prj;
  WrapInVariableDelimiters(Str("VAR_PRJPATH"), Prj);
  EXPECT_EQ(S(T.GetStringByName(Str("@FLD@FileIn"), 0)), S(Prj) + "\\sub\\f0.txt");
  EXPECT_EQ(S(T.GetStringByName(Str("@FLD@FileIn"), 1)), Sources[1]);
  EXPECT_EQ(S(T.GetStringByName(Str("@FLD@FileIn"), 2)), Sources[2]);
  Counter.Calls = 0;
  MakeAllFileSources(Info_Files, sfAbsolute);
  EXPECT_EQ(Counter.Calls, 1);
  for (int32_t R = 0; R < N; ++R)
    EXPECT_EQ(_stricmp(S(T.GetStringByName(Str("@FLD@FileIn"), R)).c_str(), Sources[R].c_str()), 0)
        << R;
  Info_Files.Stream->SetListener(Info_Files.Stream->ListenerCount() - 1, TStreamMethod{});
}

} // namespace

namespace {

// The lists on the main form: the pages grid's copy of a list's table
// holds the list's panel; the buttons run the commands on the grid's
// current row and follow the rows; without a current row edit and remove
// ask nothing.
TEST_F(UserListsTest, FormListsRunOnTheCurrentRow) {
  ASSERT_TRUE(ControlServices.GridModelFor);
  const struct {
    TUserListKind K;
    const TObjsRows* Rows;
    const char* Panel;
    const char* Add;
    const char* Edit;
    const char* Remove;
    const char* Up;
    const char* Down;
  } Cases[] = {
      {ulUserFields, &UserInputFieldsGrid, "Pnl_UserFlds", "TBAdd_UserFields", "TB_EditUserFields",
       "TB_RemoveUserField", "TB_UpUserField", "TB_DownUserField"},
      {ulOpt3, &Option3Grid, "Pnl_Opt3", "TBAdd_Opt3", "TBEdit_Opt3", "TBRemove_Opt3", "TBUp_Opt3",
       "TBDown_Opt3"},
      {ulSel1, &Selection1Grid, "Pnl_Sel1", "TBAdd_Sel1", "TBEdit_Sel1", "TBRemove_Sel1",
       "TBUp_Sel1", "TBDown_Sel1"},
  };
  auto Button = [&](const char* N) { return dynamic_cast<TToolButton*>(F->FindComponent(Str(N))); };
  auto Press = [&](const char* N) {
    TToolButton* B = Button(N);
    ASSERT_NE(B, nullptr) << N;
    if (B->OnClick) B->OnClick(B);
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Panel);
    TObjsRows* M = ControlServices.GridModelFor(C.Rows);
    ASSERT_NE(M, nullptr);
    EXPECT_EQ(ControlServices.GridModelFor(C.Rows), M);
    auto* Panel = dynamic_cast<TWinControl*>(F->FindComponent(Str(C.Panel)));
    ASSERT_NE(Panel, nullptr);
    bool Placed = false;
    for (int32_t G = 0; G < M->GroupCount; ++G)
      for (int32_t R = 0; M->Groups[G] && R < M->Groups[G]->RowCount; ++R)
        for (int32_t X = 0; X < M->Groups[G]->Rows[R].CellCount; ++X)
          Placed |= M->Groups[G]->Rows[R].Cells[X].Control == Panel;
    EXPECT_TRUE(Placed);
    TDrawGrid* Grid = UserListGrid(C.K);
    ASSERT_NE(Grid, nullptr);
    EXPECT_EQ(Grid->Parent(), Panel);

    // Empty: only Add; edit and remove by any route ask nothing.
    EXPECT_TRUE(Button(C.Add)->Enabled());
    EXPECT_FALSE(Button(C.Edit)->Enabled());
    EXPECT_FALSE(Button(C.Remove)->Enabled());
    const size_t Codes = Sc.Codes.size();
    RunUserListCommand(C.K, 1);
    RunUserListCommand(C.K, 2);
    EXPECT_EQ(Sc.Codes.size(), Codes);

    Sc.Fields = {{Str("First"), Str("1"), Str("2"), Str("3")},
                 {Str("Second"), Str("1"), Str("2"), Str("3")}};
    Press(C.Add);
    Press(C.Add);
    ASSERT_EQ(T(C.K).RowCount(), 2);
    EXPECT_EQ(CurrentUserListRow(C.K), 1);
    EXPECT_TRUE(Button(C.Edit)->Enabled());
    EXPECT_TRUE(Button(C.Up)->Enabled());
    EXPECT_FALSE(Button(C.Down)->Enabled());
    const Str Second = T(C.K).GetStringByName(Str("Name"), 1);
    Press(C.Up);
    EXPECT_EQ(CurrentUserListRow(C.K), 0);
    EXPECT_EQ(T(C.K).GetStringByName(Str("Name"), 0), Second);
    EXPECT_FALSE(Button(C.Up)->Enabled());
    // Down moves it back, the grid's current row with it.
    Press(C.Down);
    EXPECT_EQ(CurrentUserListRow(C.K), 1);
    EXPECT_EQ(T(C.K).GetStringByName(Str("Name"), 1), Second);
    Press(C.Up);
    EXPECT_EQ(CurrentUserListRow(C.K), 0);
    Sc.YesNo = {true};
    Press(C.Remove);
    EXPECT_EQ(T(C.K).RowCount(), 1);
  }
}

} // namespace

namespace {

// Shows the installer page at Path and gives the pages grid's first group
// that Wanted accepts (null when the page does not show or has none).
template <typename P> TObjsRowGroup* ShowPageGroup(TFormMain* F, const char* Path, P&& Wanted) {
  if (!F->NavigateToPath(Str(Path))) return nullptr;
  Pump();
  TGrid_Info* Info = GridInfoOf(F->Grid_Pages);
  for (int32_t G = 0; Info && Info->Model && G < Info->Model->GroupCount; ++G)
    if (Info->Model->Groups[G] && Wanted(*Info->Model->Groups[G])) return Info->Model->Groups[G];
  return nullptr;
}

// A list on an installer page stands whole in the grid, under its caption
// band, with its tool bar showing and the current item's label under it;
// its rows show Texts (those of each data row) whole.
void ExpectListStandsWhole(TFormMain* F, TObjsRows* M, const char* PanelName,
                           std::initializer_list<const char*> Buttons,
                           const std::vector<std::vector<const char*>>& Texts = {}) {
  TDrawGrid* G = F->Grid_Pages;
  auto* Panel = dynamic_cast<TWinControl*>(F->FindComponent(Str(PanelName)));
  ASSERT_NE(Panel, nullptr);
  EXPECT_EQ(Panel->Parent(), G);
  EXPECT_TRUE(Panel->Visible());
  const TObjsRow* Row = nullptr;
  for (int32_t Gr = 0; Gr < M->GroupCount; ++Gr)
    for (int32_t R = 0; M->Groups[Gr] && R < M->Groups[Gr]->RowCount; ++R)
      for (int32_t X = 0; X < M->Groups[Gr]->Rows[R].CellCount; ++X)
        if (M->Groups[Gr]->Rows[R].Cells[X].Control == Panel) Row = &M->Groups[Gr]->Rows[R];
  ASSERT_NE(Row, nullptr);
  TControl *Band = nullptr, *Label = nullptr;
  for (int32_t X = 0; X < Row->CellCount; ++X) {
    if (Row->Cells[X].ControlClass == TGridControlKind::TGrid_PlainPanel_TabPaint_GroupTypesColor)
      Band = LiveGridControl(Row->Cells[X].Control);
    if (Row->Cells[X].ControlClass == TGridControlKind::TGrid_Label)
      Label = LiveGridControl(Row->Cells[X].Control);
  }
  ASSERT_NE(Band, nullptr);
  ASSERT_NE(Label, nullptr);
  const RECT P = Panel->BoundsRect();
  EXPECT_GE(P.left, G->ColWidths(0) + G->ColWidths(1) + G->ColWidths(2));
  EXPECT_GE(P.top, 0);
  EXPECT_LE(P.right, G->ClientWidth());
  EXPECT_LE(P.bottom, G->ClientHeight());
  EXPECT_GE(P.right - P.left, 200);
  EXPECT_GE(P.bottom - P.top, 50);
  EXPECT_LE(Band->BoundsRect().bottom, P.top);
  EXPECT_EQ(Band->Left(), P.left);
  EXPECT_LE(Band->BoundsRect().right, G->ClientWidth());
  const RECT L = Label->BoundsRect();
  EXPECT_TRUE(Label->Visible());
  EXPECT_GE(L.top, P.bottom);
  EXPECT_GE(L.left, P.left);
  EXPECT_GE(L.right - L.left, 100);
  EXPECT_LE(L.right, G->ClientWidth());
  EXPECT_LE(L.bottom, G->ClientHeight());
  // The list's rows are as high as its font and insets need.
  TDrawGrid* List = nullptr;
  for (int32_t I = 0; I < Panel->ControlCount() && !List; ++I)
    List = dynamic_cast<TDrawGrid*>(Panel->Controls(I));
  ASSERT_NE(List, nullptr);
  ASSERT_NE(GetDrawGridTable(List), nullptr);
  EXPECT_GE(List->DefaultRowHeight(), ItemGridRowHeight(*GetDrawGridTable(List)));
  const TRowsInk Ink = RowsInkOf(List, Texts);
  EXPECT_GE(Ink.Judged, Texts.empty() ? 0 : 1);
  EXPECT_EQ(Ink.Cut, 0) << "rows whose text is cut";
  const POINT PTL = Panel->ClientToScreen({0, 0});
  const POINT PBR = Panel->ClientToScreen({Panel->Width(), Panel->Height()});
  for (const char* N : Buttons) {
    SCOPED_TRACE(N);
    auto* B = dynamic_cast<TToolButton*>(F->FindComponent(Str(N)));
    ASSERT_NE(B, nullptr);
    ASSERT_NE(B->Parent(), nullptr);
    EXPECT_TRUE(B->Visible());
    EXPECT_GT(B->Width(), 0);
    const POINT TL = B->ClientToScreen({0, 0});
    const POINT BR = B->ClientToScreen({B->Width(), B->Height()});
    EXPECT_GE(TL.x, PTL.x);
    EXPECT_GE(TL.y, PTL.y);
    EXPECT_LE(BR.x, PBR.x);
    EXPECT_LE(BR.y, PBR.y);
  }
}

// The installer page that shows the user fields names the current field
// in its "Input fields" group, and follows every change of the list at once.
TEST_F(UserListsTest, InputFieldsPageFollowsTheList) {
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Installer form;Pages;XX4. Input fields")));
  Pump();
  // The page's "Input fields" group opens the fields' own table in place.
  TGrid_Info* Info = GridInfoOf(F->Grid_Pages);
  ASSERT_TRUE(Info && Info->Model);
  TSpeedButton* Open = nullptr;
  for (int32_t G = 0; G < Info->Model->GroupCount; ++G)
    if (Info->Model->Groups[G] && Info->Model->Groups[G]->Linked == &UserInputFieldsGrid)
      Open = dynamic_cast<TSpeedButton*>(LiveGridControl(Info->Model->Groups[G]->SwitchButton));
  ASSERT_NE(Open, nullptr);
  Open->Click();
  Pump();
  TObjsRows* M = ControlServices.GridModelFor(&UserInputFieldsGrid);
  EXPECT_EQ(Info->Model, M);
  ASSERT_NE(M, nullptr);
  TControl *Label = nullptr, *Caption = nullptr;
  for (int32_t G = 0; G < M->GroupCount; ++G)
    for (int32_t R = 0; M->Groups[G] && R < M->Groups[G]->RowCount; ++R)
      for (int32_t X = 0; X < M->Groups[G]->Rows[R].CellCount; ++X) {
        const TInObj& C = M->Groups[G]->Rows[R].Cells[X];
        if (C.Binding && C.Binding->OnLoad == TGridLoadRoutine::LoadUserFieldsSelCaption)
          Label = LiveGridControl(C.Control);
        if (C.Binding && C.Binding->OnLoad == TGridLoadRoutine::LoadUserFieldCaption)
          Caption = LiveGridControl(C.Control);
      }
  ASSERT_NE(Label, nullptr);
  ASSERT_NE(Caption, nullptr);
  EXPECT_TRUE(Label->Visible());
  EXPECT_EQ(S(CellText(Label)), "no user fields defined");

  auto Press = [&](const char* N) {
    auto* B = dynamic_cast<TToolButton*>(F->FindComponent(Str(N)));
    ASSERT_NE(B, nullptr) << N;
    ASSERT_TRUE(B->OnClick);
    B->OnClick(B);
  };
  Sc.Fields = {{Str("Name1"), Str("first")}, {Str("Name2"), Str("second")}};
  Press("TBAdd_UserFields");
  EXPECT_EQ(S(CellText(Label)), "Name1");
  Press("TBAdd_UserFields");
  EXPECT_EQ(S(CellText(Label)), "Name2");
  // The current field's caption text, written with its name.
  EXPECT_EQ(S(CellText(Caption)), "Name2");
  Pump();
  ExpectListStandsWhole(F, M, "Pnl_UserFlds",
                        {"TBAdd_UserFields", "TB_EditUserFields", "TB_RemoveUserField",
                         "TB_UpUserField", "TB_DownUserField"},
                        {{"Name1", "first"}, {"Name2", "second"}});
  Screenshot(F, "userlists_input_fields_page");
  Sc.Fields = {{Str("Renamed"), Str("second")}};
  Press("TB_EditUserFields");
  EXPECT_EQ(S(CellText(Label)), "Renamed");
  Sc.YesNo = {true, true};
  Press("TB_RemoveUserField");
  EXPECT_EQ(S(CellText(Label)), "Name1");
  EXPECT_EQ(S(CellText(Caption)), "Name1");
  Press("TB_RemoveUserField");
  EXPECT_EQ(S(CellText(Label)), "no user fields defined");
}

// The other lists built the same way stand whole on their pages too.
TEST_F(UserListsTest, ListPagesShowTheirListWhole) {
  const struct {
    const char* Path;
    TObjsRows* Rows;
    const char* Panel;
    const char* Add;
  } Cases[] = {
      {"Global;Installer form;Pages;XX1. Introduction", &IntroInputFieldsGrid, "Pnl_UserFldsIntro",
       "TBAdd_UserFieldsIntro"},
      {"Global;Installer form;Pages;XX7. Generic selection", &Selection1Grid, "Pnl_Sel1",
       "TBAdd_Sel1"},
      {"Global;Installer form;Pages;XX8. Generic options", &Option1Grid, "Pnl_Opt1", "TBAdd_Opt1"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Path);
    TObjsRowGroup* Group =
        ShowPageGroup(F, C.Path, [&](const TObjsRowGroup& G) { return G.Linked == C.Rows; });
    ASSERT_NE(Group, nullptr);
    auto* Open = dynamic_cast<TSpeedButton*>(LiveGridControl(Group->SwitchButton));
    ASSERT_NE(Open, nullptr);
    Open->Click();
    Pump();
    TObjsRows* M = ControlServices.GridModelFor(C.Rows);
    ASSERT_NE(M, nullptr);
    EXPECT_EQ(GridInfoOf(F->Grid_Pages)->Model, M);
    ExpectListStandsWhole(F, M, C.Panel, {C.Add});
  }
  Screenshot(F, "userlists_options_page");
}

// A double click edits the option under the mouse; on the list's header
// it asks nothing.
TEST_F(UserListsTest, ADoubleClickOnAnOptionEditsIt) {
  ASSERT_TRUE(OpenLinkedPageGroup(F, "Global;Installer form;Pages;XX8. Generic options",
                                  &Option1Grid));
  Sc.Fields = {{Str("First"), Str("1"), Str("2"), Str("3")}};
  ASSERT_EQ(AddUserListEntry(ulOpt1), 0);
  TDrawGrid* G = UserListGrid(ulOpt1);
  ASSERT_NE(G, nullptr);
  ASSERT_TRUE(G->OnDblClick);
  Pump();
  auto DoubleClickAt = [&](int32_t Col, int32_t Row) {
    const RECT R = G->CellRect(Col, Row);
    POINT P{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
    ClientToScreen(G->Handle(), &P);
    SetCursorPos(P.x, P.y);
    G->OnDblClick(G);
    Pump();
  };
  const size_t Asked = Sc.Codes.size();
  const int32_t Col = G->FixedCols();
  ASSERT_GT(G->FixedRows(), 0);
  DoubleClickAt(Col, 0);
  EXPECT_EQ(Sc.Codes.size(), Asked) << "the header edits nothing";
  Sc.Fields = {{Str("Renamed"), Str("1"), Str("2"), Str("3")}};
  DoubleClickAt(Col, G->FixedRows());
  EXPECT_EQ(Sc.Codes.size(), Asked + 1);
  EXPECT_EQ(S(T(ulOpt1).GetStringByName(Str("Name"), 0)), "Renamed");
}

// The setup types' and groups' rows of installer pages 5 and 6, opened by
// their group's button, show the current type's or group's name on its
// caption band inside the grid.
TEST_F(UserListsTest, SetupTypesAndGroupsRowsStandInsideTheGrid) {
  const struct {
    const char* Path;
    const char* Group;
    const char* Screen;
  } Cases[] = {
      {"Forms;Installer form;Pages;XX5. Setup types", "Setup types", "page_setup_types_row"},
      {"Forms;Installer form;Pages;XX6. Components selection", "Setup groups",
       "page_setup_groups_row"}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Path);
    TObjsRowGroup* Group = ShowPageGroup(
        F, C.Path, [&](const TObjsRowGroup& G) { return G.Caption.View() == C.Group; });
    ASSERT_NE(Group, nullptr);
    auto* Open = dynamic_cast<TSpeedButton*>(LiveGridControl(Group->ExpandButton));
    ASSERT_NE(Open, nullptr);
    if (!Open->Down()) Click(Open);
    Pump();
    ASSERT_TRUE(Group->Rows && Group->RowCount > 0);
    const TObjsRow& Row = Group->Rows[0];
    int32_t Seen = 0;
    for (int32_t X = 0; X < Row.CellCount; ++X) {
      TControl* Ctl = LiveGridControl(Row.Cells[X].Control);
      if (!Ctl || (Row.Cells[X].ControlClass != TGridControlKind::TGrid_Label &&
                   Row.Cells[X].ControlClass !=
                       TGridControlKind::TGrid_PlainPanel_TabPaint_GroupTypesColor))
        continue;
      ++Seen;
      const RECT R = Ctl->BoundsRect();
      EXPECT_TRUE(Ctl->Visible());
      EXPECT_GE(R.left, F->Grid_Pages->ColWidths(0) + F->Grid_Pages->ColWidths(1));
      EXPECT_LE(R.right, F->Grid_Pages->ClientWidth());
      EXPECT_GE(R.right - R.left, 100);
    }
    EXPECT_EQ(Seen, 2) << "the band and the current name's label";
    Screenshot(F, C.Screen);
  }
}

} // namespace
