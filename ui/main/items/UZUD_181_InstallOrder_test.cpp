// Install order in the builder started as the program starts it: a group's
// changed install order reaches the rows in it and the built setup script,
// a row moved to another folder takes that folder's index, and a row drag
// in the file list leaves the rows of one output path together.
// The build engine names a member DeleteFile: its headers come before
// <windows.h> turns that name into DeleteFileA.
#include "buildengine/UZUD_181_Build.h"
#include "buildengine/UZUD_181_Script.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_ItemChanges.h"
#include "ui/main/pages/UZUD_181_TypesGroups.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

std::string S(const Str& V) {
  return std::string(V.View());
}

// A folder of the build tree, as a Windows path.
std::string TestDir(const char* Name) {
  return MainFormTest::TestSubfolder("install_order_test", Name);
}

void WriteText(const std::string& Path, const char* Text) {
  HANDLE H = CreateFileA(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(H, INVALID_HANDLE_VALUE) << Path;
  DWORD W = 0;
  WriteFile(H, Text, DWORD(strlen(Text)), &W, nullptr);
  CloseHandle(H);
}

int32_t Word(TMainStream_Info& T, int32_t Row, int32_t W) {
  return GetInstallOrderWord(T.Stream->CellAddressByName(Str("@FLD@InstIx"), Row), W);
}

class InstallOrderTest : public ::testing::Test {
public:
  InstallOrderTest() : Dog(180000) {}

protected:
  void SetUp() override {
    InitTests();
    F = OpenMainForm();
    ASSERT_NE(F, nullptr);
    F->SetBounds(0, 0, 1000, 700);
    Pump();
  }
  void TearDown() override { CloseMainForm(F); }

  // A group row with its install index; the item lists get its column.
  int32_t AddGroup(const char* Name, int32_t Index) {
    TMFldStream& G = *Info_Groups.Stream;
    const int32_t R = G.AppendRecord(nullptr);
    G.SetStringByName(Str("Name"), R, Str(Name));
    G.SetIntegerByName(Str("@FLD@InstIx"), R, Index);
    return R;
  }
  // The node of the types and groups tree showing Name.
  TTreeNTNode* GroupNode(const char* Name) {
    for (TTreeNTNode* N = F->Tree_Types_Groups->Items()->GetFirstNode(); N; N = N->GetNext())
      if (S(N->Text()).substr(0, S(N->Text()).find("  ")) == Name) return N;
    return nullptr;
  }
  // Build > Single file into Dir, the build's questions answered as a user
  // who wants the package; the setup script the build wrote.
  Str BuildSingleFromMenu(const std::string& Dir) {
    const std::string Out = Dir + "\\setup.exe";
    DeleteFileA(Out.c_str());
    SetFileOut(Str(Out.c_str()));
    F->UpdateBuildOutputTags();
    std::vector<std::string> Said;
    BuildHost.Ask = [&](TBuildQuestion Q, const Str& Title, const Str& Text) {
      Said.push_back(S(Title) + "|" + S(Text));
      return Q != bqMissingDefaultTexts;
    };
    BuildHost.Message = [&](const Str& Title, const Str& Text) {
      Said.push_back(S(Title) + "|" + S(Text));
    };
    EXPECT_TRUE(F->MI_BuildOutputSingle->Enabled());
    SetupScript = Str();
    {
      TPressProgressOk Ok;
      F->MI_BuildOutputSingle->Click();
      Pump();
    }
    std::string Log;
    for (const std::string& M : Said) Log += M + "\n";
    EXPECT_NE(GetFileAttributesA(Out.c_str()), INVALID_FILE_ATTRIBUTES) << "no package:\n" << Log;
    BuildHost.Ask = nullptr;
    BuildHost.Message = nullptr;
    return SetupScript;
  }

  TWatchdog Dog;
  TFormMain* F = nullptr;
};

// Two files in two groups, installed in the groups' order; the user gives
// the first group a later install order on the types and groups page: the
// rows follow at once and the built script installs the files the other
// way round.
TEST_F(InstallOrderTest, AGroupsNewInstallOrderReachesItsRowsAndTheBuiltScript) {
  const std::string Dir = TestDir("groups");
  AddGroup("Core", 2);
  AddGroup("Docs", 3);
  SyncGroupColumns();
  F->RefreshTypesGroupsTree();
  Pump();
  const char* Names[] = {"first.txt", "second.txt"};
  const char* Groups[] = {"Core", "Docs"};
  for (int32_t I = 0; I < 2; ++I) {
    const std::string Src = Dir + "\\" + Names[I];
    WriteText(Src, Names[I]);
    const int32_t R = AddTableRow(Info_Files, {{"@FLD@FileIn", Src.c_str()},
                                               {"@FLD@FileOut", Names[I]},
                                               {"@FLD@FileDir", "<@APPFOLDER>"},
                                               {"@FLD@IMINT", "3"},
                                               {"BASE", "1"}});
    Info_Files.Stream->SetBooleanByName(Str(Groups[I]), R, true);
  }
  ASSERT_EQ(Word(Info_Files, 0, 1), 2);
  ASSERT_EQ(Word(Info_Files, 1, 1), 3);

  // Installation order of the group Core: 5.
  TypesGroupsHost.AskOrder = [](int32_t& Order) {
    Order = 5;
    return true;
  };
  TTreeNTNode* Core = GroupNode("Core");
  ASSERT_NE(Core, nullptr);
  F->Tree_Types_Groups->SetSelected(Core);
  Pump();
  F->MI_Groups_InstallationOrderClick(F->MI_Groups_InstallationOrder);
  Pump();
  ASSERT_EQ(Info_Groups.Stream->GetIntegerByName(Str("@FLD@InstIx"), 1), 5);
  EXPECT_EQ(Word(Info_Files, 0, 1), 5);
  EXPECT_EQ(Word(Info_Files, 1, 1), 3) << "a row of another group keeps its index";

  SetInfoTextNeutral(Str("GLOBAL"), Str("Product"), Str("Order"));
  const std::string Files = S(ReadScriptList(BuildSingleFromMenu(Dir), Str("FILES")));
  const size_t First = Files.find("first.txt"), Second = Files.find("second.txt");
  ASSERT_NE(First, std::string::npos) << Files;
  ASSERT_NE(Second, std::string::npos) << Files;
  EXPECT_LT(Second, First) << Files;
}

// A row moved to another folder takes the install index of its new folder
// (an unknown folder has none); the files and the registry values alike.
TEST_F(InstallOrderTest, ARowMovedToAnotherFolderTakesThatFoldersIndex) {
  const struct {
    TMainStream_Info* Items;
    TMainStream_Info* Folders;
    const char* Field;
  } Cases[] = {{&Info_Files, &Info_FilesFolders, "@FLD@FileDir"},
               {&Info_Regs, &Info_RegsFolders, "@FLD@RegKey"}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Field);
    TMFldStream& Folders = *C.Folders->Stream;
    const int32_t Base = Folders.RowCount();
    for (const auto& [Name, Index] : {std::pair{"OLDDIR", 4}, std::pair{"NEWDIR", 7}}) {
      const int32_t R = Folders.AppendRecord(nullptr);
      Folders.SetStringByName(Str("Name"), R, Str(Name));
      Str Value;
      WrapInVariableDelimiters(Str(Name), Value);
      Folders.SetStringByName(Str("Value"), R, Value);
      Folders.SetIntegerByName(Str("@FLD@InstIx"), R, Index);
    }
    ASSERT_EQ(Folders.RowCount(), Base + 2);
    const int32_t Row = AddTableRow(*C.Items, {{C.Field, "<OLDDIR>"}});
    EXPECT_EQ(Word(*C.Items, Row, 2), 4);
    // The rows dropped on another folder of the tree.
    SelectTableRows(*C.Items, Row, Row, 0);
    MoveSelectedToFolder(*C.Items, Delimited("<NEWDIR>"));
    Pump();
    ASSERT_EQ(ShownDelimited(C.Items->Stream->GetStringByName(Str(C.Field), Row)), "<NEWDIR>");
    EXPECT_EQ(Word(*C.Items, Row, 2), 7);
    C.Items->Stream->SetStringByName(Str(C.Field), Row, Delimited("<NOSUCHDIR>"));
    EXPECT_EQ(Word(*C.Items, Row, 2), 0);
  }
}

// Rows dragged in the file list: the rows of one output path stand together
// again, after the row left behind or, when the dragged row leaves its
// block, behind the dragged row.
TEST_F(InstallOrderTest, ADraggedFileRowLeavesTheRowsOfOneOutputPathTogether) {
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;Files;Files")));
  Pump();
  const struct {
    std::vector<std::pair<const char*, const char*>> Rows; // source, output
    int32_t From, To;
    std::vector<std::string> After;
  } Cases[] = {
      // A dropped after X: its partner C is no longer beside it.
      {{{"A", "a"}, {"C", "a"}, {"X", "x"}}, 0, 2, {"C", "A", "X"}},
      // A dragged out of its block, after Y: the block follows A.
      {{{"A", "a"}, {"C", "a"}, {"X", "x"}, {"Y", "y"}}, 0, 3, {"X", "Y", "A", "C"}},
  };
  for (const auto& C : Cases) {
    EmptyItemTable(Info_Files);
    for (const auto& [In, Out] : C.Rows)
      AddTableRow(Info_Files,
                  {{"@FLD@FileIn", In}, {"@FLD@FileOut", Out}, {"@FLD@FileDir", "<@APPFOLDER>"}});
    Pump();
    ASSERT_NE(GetRowId(Info_Files, 0, 0), 0) << "one output path, one id";
    ASSERT_EQ(GetRowId(Info_Files, 0, 0), GetRowId(Info_Files, 0, 1));
    const RECT A = F->Grid_Files->CellRect(0, C.From + 1), B = F->Grid_Files->CellRect(0, C.To + 1);
    F->Grid_FilesMouseDown(F->Grid_Files, mbLeft, 0, 5, (A.top + A.bottom) / 2);
    F->Grid_FilesMouseMove(F->Grid_Files, 0, 5, (B.top + B.bottom) / 2);
    F->Grid_FilesMouseUp(F->Grid_Files, mbLeft, 0, 5, (B.top + B.bottom) / 2);
    Pump();
    std::vector<std::string> Got;
    for (int32_t R = 0; R < Info_Files.Stream->RowCount(); ++R)
      Got.push_back(S(Info_Files.Stream->GetStringByName(Str("@FLD@FileIn"), R)));
    EXPECT_EQ(Got, C.After);
  }
}

} // namespace
