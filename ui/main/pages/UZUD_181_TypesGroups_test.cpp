// Setup types and groups on the real main form: the name rules, renames
// that keep memberships and texts, refused names and cancelled dialogs that
// change nothing, deletions, FIXED marks, cycle-safe walks over group lists
// from project files, the group columns of the seven item tables and the
// package listing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Utils_changes.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/pages/UZUD_181_TypesGroups.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/variables/UZUD_181_VarTables.h"
#include "ui/controls/UZUD_181_Utils_grid.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

Str S(const char* T) {
  return Str(T);
}

class TypesGroupsTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    F = OpenMainForm();
    ResetTypesGroupsHost();
    // The item dialog answers from the script: the next name, description
    // and extra size, or a cancel.
    TypesGroupsHost.AskItem = [this](uint32_t Code, Str& Name, Str& Desc, Str& Extra) {
      Codes.push_back(Code);
      if (Answers.empty()) {
        ADD_FAILURE() << "unexpected item dialog";
        return false;
      }
      const TAnswer A = Answers.front();
      Answers.erase(Answers.begin());
      if (A.Cancel) return false;
      Name = S(A.Name);
      Desc = S(A.Desc);
      Extra = Str();
      return true;
    };
    InitBaseGroup();
    PrjInfoText = Str();
  }
  void TearDown() override {
    EXPECT_TRUE(Answers.empty());
    ResetTypesGroupsHost();
    CloseMainForm(F);
  }
  struct TAnswer {
    const char* Name;
    const char* Desc = "";
    bool Cancel = false;
  };
  int32_t AddGroup(const char* Name, const char* List = "") {
    TMFldStream& G = *Info_Groups.Stream;
    const int32_t R = G.AppendRecord(nullptr);
    G.SetStringByName(S("Name"), R, S(Name));
    G.SetStringByName(S("BGroups"), R, S(List));
    return R;
  }
  int32_t AddType(const char* Name, const char* List) {
    TMFldStream& T = *Info_Types.Stream;
    const int32_t R = T.AppendRecord(nullptr);
    T.SetStringByName(S("Name"), R, S(Name));
    T.SetStringByName(S("BGroups"), R, S(List));
    return R;
  }
  TTypesGroupsPageNode GroupNode(int32_t Row, int32_t Mark = -1, TMainStream_Info* Owner = nullptr,
                               int32_t OwnerRow = -1) {
    TTypesGroupsPageNode I;
    I.Table = &Info_Groups;
    I.Row = Row;
    I.Kind = Owner ? tgnInList : tgnUnlisted;
    I.Mark = Mark;
    I.OwnerTable = Owner;
    I.OwnerRow = OwnerRow;
    I.IsBase = Row == 0;
    I.Name = Info_Groups.Stream->GetStringByName(S("Name"), Row);
    return I;
  }
  TTypesGroupsPageNode TypeNode(int32_t Row) {
    TTypesGroupsPageNode I;
    I.Table = &Info_Types;
    I.Row = Row;
    I.Kind = tgnTypeOrFolder;
    I.Name = Info_Types.Stream->GetStringByName(S("Name"), Row);
    return I;
  }
  static std::string Names(TMainStream_Info& T) {
    std::string Out;
    int32_t First = -1;
    const int32_t N = GroupColumnCount(*T.Stream, &First);
    for (int32_t I = First; I >= 0 && I < First + N; ++I) {
      if (!Out.empty()) Out += ',';
      Out += T.Stream->FieldName(I).View();
    }
    return Out;
  }
  static std::string List(TMainStream_Info& T, int32_t Row) {
    return std::string(T.Stream->GetStringByName(S("BGroups"), Row).View());
  }
  static std::string Name(TMainStream_Info& T, int32_t Row) {
    return std::string(T.Stream->GetStringByName(S("Name"), Row).View());
  }
  // The membership column of Group in the files table, row by row.
  static std::string Members(const char* Group) {
    std::string Out;
    const int32_t Fi = Info_Files.Stream->FieldIndexByName(S(Group));
    if (Fi < 0) return "none";
    for (int32_t R = 0; R < Info_Files.Stream->RowCount(); ++R)
      Out += Info_Files.Stream->GetBoolean(Fi, R) ? '1' : '0';
    return Out;
  }
  TFormMain* F = nullptr;
  std::vector<TAnswer> Answers;
  std::vector<uint32_t> Codes;
};

// The dialog titled Caption whose text (line breaks written "|n") holds
// Part, answered with Result.
void ExpectWarning(TScriptService& Service, const char* Caption, const char* Part,
                   int32_t Result = IDOK) {
  std::string P = Part;
  Service.ExpectMessageDialog(Caption, [P, Result](const Str& Text, const std::vector<Str>&) {
    std::string T;
    for (char C : Text.View())
      if (C == '\n')
        T += "|n";
      else if (C != '\r')
        T += C;
    EXPECT_NE(T.find(P), std::string::npos) << T;
    return Result;
  });
}

TEST_F(TypesGroupsTest, NameRules) {
  AddGroup("Docs");
  AddType("Typical", "");
  struct TCase {
    bool Group;
    std::string Name;
    const char* Warning; // null: accepted
  };
  const TCase Cases[] = {
      {false, "fix", "is reserved"},
      {false, "FIX", "is reserved"},
      {false, "a;b", "type name|ncontains invalid"},
      {false, "a=b", "type name|ncontains invalid"},
      {false, "cptn\x14x", "type name|ncontains invalid"},
      // Byte 0x14 separates tag and name in the text keys: never in a name.
      {false, "EXSZ\x14x", "type name|ncontains invalid"},
      {false, "typical", "type name is already present"},
      {false, "DOCS", "used by a 'group'"},
      {false, "Full", nullptr},
      {true, "CPTN\x14more", "group name|ncontains invalid"},
      {true, "Exsz\x14", "group name|ncontains invalid"},
      {true, "x?", "group name|ncontains invalid"},
      {true, "tab\there", "group name|ncontains invalid"},
      {true, "", "group name|ncontains invalid"},
      {true, "docs", "group name is already present"},
      {true, "Typical", "used by a 'type'"},
      // An item table's own field: the memberships would land there.
      {true, "@FLD@FileIn", "group name is already present"},
      {true, "Name", "group name is already present"},
      {true, "Fix", nullptr},
      {true, "Tools", nullptr},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TScriptService Service;
    if (C.Warning) ExpectWarning(Service, "Warning", C.Warning);
    const Str N(std::string_view(C.Name));
    EXPECT_EQ(C.Group ? ValidateGroupName(N, -1, true) : ValidateSetupTypeName(N, -1, true),
              C.Warning == nullptr);
  }
  // The own row is no clash; quiet without messages.
  EXPECT_TRUE(ValidateGroupName(S("DOCS"), 1, true));
  EXPECT_FALSE(ValidateGroupName(S("docs"), -1, false));
}

TEST_F(TypesGroupsTest, RenamedGroupKeepsMembersListsAndTexts) {
  const int32_t A = AddGroup("A");
  AddGroup("B", "A??;BASE");
  const int32_t T = AddType("Typical", "BASE;A?");
  SyncGroupColumns();
  for (int32_t R = 0; R < 4; ++R) {
    const int32_t Row = Info_Files.Stream->AppendRecord(nullptr);
    Info_Files.Stream->SetBooleanByName(S("A"), Row, R % 2 == 0);
  }
  WriteInfoText(S("FILES_GROUPS"), MakeCaptionKey(S("A")), S("DE"), S("Gruppe A"));
  WriteInfoTextNeutral(S("FILES_GROUPS"), MakeDescKey(S("A")), S("about A"));
  ASSERT_EQ(Members("A"), "1010");

  Answers.push_back({"C", "new desc"});
  EXPECT_TRUE(EditTypeOrGroup(GroupNode(A)));
  EXPECT_EQ(Codes.back(), 0x01040300u);
  EXPECT_EQ(Name(Info_Groups, A), "C");
  EXPECT_EQ(List(Info_Types, T), "BASE;C?");
  EXPECT_EQ(List(Info_Groups, 2), "C??;BASE");
  EXPECT_EQ(Members("C"), "1010");
  EXPECT_EQ(Members("A"), "none");
  for (TMainStream_Info* Tb : GroupColumnTables) EXPECT_EQ(Names(*Tb), "BASE,C,B");
  EXPECT_EQ(ReadInfoText(S("FILES_GROUPS"), MakeCaptionKey(S("C")), S("DE")).View(), "Gruppe A");
  EXPECT_EQ(ReadInfoTextNeutral(S("FILES_GROUPS"), MakeDescKey(S("C"))).View(), "about A");
  EXPECT_TRUE(ReadInfoText(S("FILES_GROUPS"), MakeCaptionKey(S("A")), S("DE")).Empty());
  EXPECT_EQ(GroupRenameLog().Count(), 0);
}

TEST_F(TypesGroupsTest, CaseOnlyRenameKeepsTextsInEveryLanguage) {
  const int32_t A = AddGroup("Docs");
  const int32_t T = AddType("Typical", "Docs?");
  SyncGroupColumns();
  const int32_t Row = Info_Files.Stream->AppendRecord(nullptr);
  Info_Files.Stream->SetBooleanByName(S("Docs"), Row, true);
  const char* Langs[] = {"", "DE", "FR", "1031"};
  for (const char* L : Langs)
    for (const char* Tag : {"CPTN", "DESC", "LIST", "COND"})
      WriteInfoText(S("FILES_GROUPS"), MakeTaggedKey(Tag, S("Docs")), S(L),
                    S((std::string(Tag) + "-" + L).c_str()));
  Answers.push_back({"DOCS"});
  EditTypeOrGroup(GroupNode(A));
  for (const char* L : Langs)
    for (const char* Tag : {"CPTN", "DESC", "LIST", "COND"}) {
      SCOPED_TRACE(std::string(Tag) + "/" + L);
      EXPECT_EQ(
          std::string(ReadInfoText(S("FILES_GROUPS"), MakeTaggedKey(Tag, S("Docs")), S(L)).View()),
          std::string(Tag) + "-" + L);
    }
  EXPECT_EQ(List(Info_Types, T), "Docs?");
  EXPECT_EQ(Members("Docs"), "1");
  EXPECT_EQ(GroupRenameLog().Count(), 0);
  // A type's case-only rename keeps its texts too.
  WriteInfoText(S("FILES_GROUPS"), MakeCaptionKey(S("Typical")), S("DE"), S("Typisch"));
  Answers.push_back({"TYPICAL"});
  EditTypeOrGroup(TypeNode(T));
  EXPECT_EQ(ReadInfoText(S("FILES_GROUPS"), MakeCaptionKey(S("typical")), S("DE")).View(),
            "Typisch");
}

TEST_F(TypesGroupsTest, RefusedNameOrCancelChangesNothing) {
  const int32_t A = AddGroup("A");
  AddGroup("B");
  const int32_t T = AddType("Typical", "A?");
  SyncGroupColumns();
  WriteInfoTextNeutral(S("FILES_GROUPS"), MakeCaptionKey(S("A")), S("cap"));
  const std::string Texts(PrjInfoText.View());
  struct TCase {
    const char* What;
    TAnswer Answer;
    const char* Warning;
    bool Edit;
  };
  const TCase Cases[] = {
      {"rename onto another group", {"b"}, "already present", true},
      {"rename onto a field", {"@FLD@FileIn"}, "already present", true},
      {"rename with a mark", {"A?"}, "invalid characters", true},
      {"cancelled rename", {"Z", "", true}, nullptr, true},
      {"new group with a taken name", {"a"}, "already present", false},
      {"new group cancelled", {"Z", "", true}, nullptr, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    TScriptService Service;
    if (C.Warning) ExpectWarning(Service, "Warning", C.Warning);
    Answers.push_back(C.Answer);
    int32_t NewRow = 0;
    EXPECT_FALSE(C.Edit ? EditTypeOrGroup(GroupNode(A)) : AddGroupAt(TypeNode(T), NewRow));
    EXPECT_EQ(Info_Groups.Stream->RowCount(), 3);
    EXPECT_EQ(Name(Info_Groups, A), "A");
    EXPECT_EQ(List(Info_Types, T), "A?");
    EXPECT_EQ(Names(Info_Files), "BASE,A,B");
    EXPECT_EQ(std::string(PrjInfoText.View()), Texts);
    EXPECT_EQ(GroupRenameLog().Count(), 0);
  }
}

TEST_F(TypesGroupsTest, AddAndDeleteGroupsKeepColumnsInStep) {
  const int32_t T = AddType("Typical", "");
  SyncGroupColumns();
  // Added at a type: listed there, a column in every item table.
  Answers.push_back({"Docs", "Documents"});
  int32_t Row = -1;
  ASSERT_TRUE(AddGroupAt(TypeNode(T), Row));
  EXPECT_EQ(Codes.back(), 0x01040200u);
  EXPECT_EQ(List(Info_Types, T), "Docs");
  // Added at the "Fixed" folder: FIXED.
  TTypesGroupsPageNode Fixed;
  Fixed.Kind = tgnTypeOrFolder;
  Fixed.FixedFolder = true;
  Answers.push_back({"Runtime"});
  ASSERT_TRUE(AddGroupAt(Fixed, Row));
  EXPECT_TRUE(Info_Groups.Stream->GetBooleanByName(S("Fix"), Row));
  Answers.push_back({"Extra"});
  ASSERT_TRUE(AddGroupAt(TypeNode(T), Row));
  EXPECT_EQ(ReadInfoTextNeutral(S("FILES_GROUPS"), MakeCaptionKey(S("Extra"))).View(), "Extra");
  for (TMainStream_Info* Tb : GroupColumnTables) EXPECT_EQ(Names(*Tb), "BASE,Docs,Runtime,Extra");

  // Deleting the second of three removes its column from all seven.
  const int32_t File = Info_Files.Stream->AppendRecord(nullptr);
  Info_Files.Stream->SetBooleanByName(S("Extra"), File, true);
  TScriptService Service;
  ExpectWarning(Service, "Warning", "This will remove the selected group.", IDYES);
  EXPECT_EQ(DeleteTypeOrGroup(GroupNode(1)), 1);
  for (TMainStream_Info* Tb : GroupColumnTables) EXPECT_EQ(Names(*Tb), "BASE,Runtime,Extra");
  EXPECT_EQ(List(Info_Types, T), "Extra");
  EXPECT_EQ(Members("Extra"), "1");
}

TEST_F(TypesGroupsTest, OccurrencesFixedMarksAndMoves) {
  const int32_t D = AddGroup("Docs");
  AddGroup("Sub", "Docs??");
  const int32_t T1 = AddType("Typical", "Docs?;BASE");
  const int32_t T2 = AddType("Full", "BASE;Docs");
  SyncGroupColumns();
  {
    // "&Delete" removes this occurrence only.
    TScriptService Service;
    Service.ExpectMessageDialog("Group deleting", [](const Str&, const std::vector<Str>& B) {
      EXPECT_EQ(B.size(), 3u);
      return 11;
    });
    EXPECT_EQ(DeleteTypeOrGroup(GroupNode(D, 1, &Info_Types, T1)), 2);
  }
  EXPECT_EQ(List(Info_Types, T1), "BASE");
  EXPECT_EQ(List(Info_Types, T2), "BASE;Docs");
  // Marks and moves keep the other entries in order.
  EXPECT_TRUE(SetGroupSelectableMark(GroupNode(D, 0, &Info_Types, T2), 2));
  EXPECT_EQ(List(Info_Types, T2), "BASE;Docs??");
  EXPECT_TRUE(MoveTypeOrGroup(GroupNode(D, 2, &Info_Types, T2), -1));
  EXPECT_EQ(List(Info_Types, T2), "Docs??;BASE");
  EXPECT_FALSE(MoveTypeOrGroup(GroupNode(D, 2, &Info_Types, T2), -1));
  EXPECT_TRUE(MoveTypeOrGroup(TypeNode(T1), +1));
  EXPECT_EQ(Name(Info_Types, 0), "Full");
  {
    // FIXED takes the group out of every list, whatever its mark.
    TScriptService Service;
    ExpectWarning(Service, "Fixed groups", "as FIXED");
    EXPECT_TRUE(MarkGroupFixed(GroupNode(D, 2, &Info_Types, 0), true));
  }
  EXPECT_EQ(List(Info_Types, 0), "BASE");
  EXPECT_EQ(List(Info_Groups, 2), "");
  EXPECT_TRUE(Info_Groups.Stream->GetBooleanByName(S("Fix"), D));
  // Dropping the FIXED group on a type asks, clears FIXED, lists it.
  {
    TScriptService Service;
    ExpectWarning(Service, "Fixed groups", "append the FIXED group");
    EXPECT_TRUE(DropGroupOnNode(GroupNode(D), TypeNode(1)));
  }
  EXPECT_FALSE(Info_Groups.Stream->GetBooleanByName(S("Fix"), D));
  EXPECT_EQ(List(Info_Types, 1), "BASE;Docs");
}

// Group lists come from project files: loops and long shared chains.
TEST_F(TypesGroupsTest, ContainmentWalksAreCycleSafe) {
  // 40 groups, each listing the next two; the last lists the first.
  for (int32_t I = 0; I < 40; ++I) {
    const std::string L = "G" + std::to_string((I + 1) % 40) + "?;G" + std::to_string((I + 2) % 40);
    AddGroup(("G" + std::to_string(I)).c_str(), L.c_str());
  }
  AddGroup("Free");
  const int32_t T = AddType("Typical", "G0");
  const auto Start = std::chrono::steady_clock::now();
  EXPECT_EQ(ContainedGroupRows(1).size(), 40u);
  // Every G contains every other: only "Free" may be appended anywhere.
  EXPECT_EQ(std::string(AppendCandidates(GroupNode(5, 0, &Info_Groups, 4)).View()), "Free");
  EXPECT_EQ(std::string(AppendCandidates(TypeNode(T)).View()), "G1;G2;G3;G4;G5;G6;G7;G8;G9;G10;"
                                                               "G11;G12;G13;G14;G15;G16;G17;G18;"
                                                               "G19;G20;G21;G22;G23;G24;G25;G26;"
                                                               "G27;G28;G29;G30;G31;G32;G33;G34;"
                                                               "G35;G36;G37;G38;G39;Free");
  {
    TScriptService Service;
    ExpectWarning(Service, "Error!", "A group can't contain itself.");
    EXPECT_FALSE(DropGroupOnNode(GroupNode(1, 0, &Info_Types, T), GroupNode(30)));
  }
  {
    // "Free" onto G3: fine, with its old mark.
    EXPECT_TRUE(DropGroupOnNode(GroupNode(41, 2, &Info_Types, T), GroupNode(4)));
    EXPECT_EQ(List(Info_Groups, 4), "G4?;G5;Free??");
  }
  {
    // Dropping G3 onto "Free" now closes a circle through G3's contents.
    TScriptService Service;
    ExpectWarning(Service, "Error!", "A group can't contain itself.");
    EXPECT_FALSE(DropGroupOnNode(GroupNode(4), GroupNode(41)));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(5));
}

TEST_F(TypesGroupsTest, RenameLogPairsMoveColumnsEvenWhenSwapped) {
  AddGroup("A");
  AddGroup("B");
  SyncGroupColumns();
  const int32_t R = Info_Files.Stream->AppendRecord(nullptr);
  Info_Files.Stream->SetBooleanByName(S("A"), R, true);
  BeginTableUpdate(Info_Groups);
  Info_Groups.Stream->SetStringByName(S("Name"), 1, S("B"));
  Info_Groups.Stream->SetStringByName(S("Name"), 2, S("A"));
  EndTableUpdate(Info_Groups);
  EXPECT_TRUE(SyncGroupColumns({{S("A"), S("B")}, {S("B"), S("A")}}));
  EXPECT_EQ(Names(Info_Files), "BASE,B,A");
  EXPECT_EQ(Members("B"), "1");
  EXPECT_EQ(Members("A"), "0");
  // A name changed in place (the groups grid's cell, no log entry) keeps
  // the column too: same row, old name gone.
  Info_Groups.Stream->SetStringByName(S("Name"), 1, S("C"));
  SyncGroupColumns();
  EXPECT_EQ(Names(Info_Regs), "BASE,C,A");
  EXPECT_EQ(Members("C"), "1");
  // A group removed and another added in one go: nothing to carry over.
  BeginTableUpdate(Info_Groups);
  Info_Groups.Stream->DeleteRow(1);
  Info_Groups.Stream->SetStringByName(S("Name"), Info_Groups.Stream->AppendRecord(nullptr), S("D"));
  EndTableUpdate(Info_Groups);
  SyncGroupColumns();
  EXPECT_EQ(Names(Info_Links), "BASE,A,D");
  EXPECT_EQ(Members("D"), "0");
}

// The caption the definition gives a column (the group name for a further
// group column).
std::string DefinedCaption(const TMainStream_Info& T, const Str& Name) {
  const ColumnDefinitionTable& D = *T.Definition;
  for (int32_t I = 0; I < D.ColumnLineCount && I < D.FieldCount; ++I)
    if (SameName(Str(D.Fields[I].Name), Name))
      return D.List3 ? D.List3[I] : "";
  return std::string(Name.View());
}

// Every item list, column by column as its header row and its cells draw
// them: the header shows the caption of the field whose values stand under
// it, and every shown line of the list has its grid column.
void ExpectCaptionsOverTheirValues(const char* When) {
  for (TMainStream_Info* T : GroupColumnTables) {
    const auto* Grid = dynamic_cast<TComponent*>(T->Grid);
    SCOPED_TRACE(std::string(When) + ", " + (Grid ? std::string(Grid->Name.View()) : "no grid"));
    ASSERT_NE(T->Grid, nullptr);
    const int32_t Lines = T->ColumnOrder->LineCount();
    EXPECT_EQ(T->Grid->ColCount(), T->FirstDataCol + Lines);
    int32_t Shown = 0;
    for (int32_t C = T->FirstDataCol; C < T->Grid->ColCount(); ++C) {
      Str Name;
      T->ColumnOrder->GetLine(C - T->FirstDataCol, Name);
      const int32_t Field = T->Stream->FieldIndexByName(Name);
      ASSERT_GE(Field, 0) << Name.c_str();
      Str Caption;
      if (T->Captions->IsValidRow(Field)) T->Captions->GetLine(Field, Caption);
      EXPECT_EQ(std::string(Caption.View()), DefinedCaption(*T, Name))
          << "column " << C << " shows the values of " << Name.c_str();
      if (T->Grid->ColWidth(C) > 0 && GroupColumnCount(*T->Stream) <= Field) ++Shown;
    }
    EXPECT_GT(Shown, 0) << "more than the group columns";
  }
}

// Projects with 0, 1 and 3 setup groups read into the builder: every item
// list's captions stand over their values, whether the file's column lists
// hold lines for the group columns (the builder's own files) or only the
// fields (a writer that keeps the tables alone).
TEST_F(TypesGroupsTest, ReadProjectsShowEveryCaptionOverItsValues) {
  WritePrefBool(S("Files"), S("AutoRefresh"), false);
  const std::string Path = std::string(ZUD_BINARY_DIR) + "/ui/main/groups_captions.zud";
  for (const int32_t Groups : {0, 1, 3})
    for (const bool OwnLines : {true, false}) {
      const std::string Case =
          std::to_string(Groups) + " groups, " + (OwnLines ? "with" : "without") + " lines";
      SCOPED_TRACE(Case);
      F->ResetProject();
      // A row in each list, so that the values are there to stand under.
      for (TMainStream_Info* T : GroupColumnTables) T->Stream->AppendRecord(nullptr);
      if (!OwnLines) UnbindTypesGroupsTrackers();
      if (Groups == 0) Info_Groups.Stream->Clear();
      for (int32_t G = 1; G < Groups; ++G)
        AddGroup(G == 1 ? "Docs" : "Tools");
      if (OwnLines) SyncGroupColumns();
      ASSERT_TRUE(SaveProject(S(Path.c_str()), 0));
      if (!OwnLines) BindTypesGroupsTrackers();
      F->ResetProject();
      ASSERT_TRUE(F->LoadProjectFile(S(Path.c_str())));
      Pump();
      EXPECT_EQ(Info_Groups.Stream->RowCount(), Groups);
      ExpectCaptionsOverTheirValues(Case.c_str());
    }
  DeleteFileA(Path.c_str());
}

TEST_F(TypesGroupsTest, PackageListing) {
  struct TCase {
    int32_t Mode;
    const char* Hint;
    int32_t Image;
  };
  const TCase Cases[] = {
      {1, "32bit listing", 53}, {2, "64bit listing", 54}, {3, "32bit + 64bit listing", 55}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Mode);
    SetBitnessListing(C.Mode);
    EXPECT_EQ(PackageListingMode, C.Mode);
    EXPECT_EQ(std::string(PackageButtonLook(C.Mode).Hint.View()), C.Hint);
    EXPECT_EQ(PackageButtonLook(C.Mode).ImageIndex, C.Image);
  }
  ApplyPackageBitness(2);
  EXPECT_EQ(PackageListingMode, 2);
  ApplyPackageBitness(3);
  EXPECT_EQ(PackageListingMode, 2);
  SetBitnessListing(1);
}

// The page in the builder: its tree, header, buttons, popup and grids, a
// command run from its tool bar, and the package items.
TEST(TypesGroupsPage, TreeSelectionPopupAndCommands) {
  InitTests();
  TFormMain* F = OpenMainForm();
  ASSERT_TRUE(F->Tree_Types_Groups && F->Grid_Groups && F->Grid_Types && F->PUTreeTypesGroups);
  EXPECT_TRUE(F->NavigateToNavigationId(7));
  EXPECT_EQ(F->NBPages->ActivePage().View(), "Types_Groups");
  // A project with a type holding two groups, one FIXED group and one in
  // no list.
  InitBaseGroup();
  TMFldStream& G = *Info_Groups.Stream;
  for (const char* N : {"Docs", "Tools", "Runtime", "Spare"})
    G.SetStringByName(S("Name"), G.AppendRecord(nullptr), S(N));
  G.SetStringByName(S("Desc"), 1, S("Documentation"));
  G.SetBooleanByName(S("Fix"), 3, true);
  G.SetStringByName(S("BGroups"), 1, S("Tools??"));
  const int32_t T = Info_Types.Stream->AppendRecord(nullptr);
  Info_Types.Stream->SetStringByName(S("Name"), T, S("Typical"));
  Info_Types.Stream->SetStringByName(S("BGroups"), T, S("Docs?;Tools"));
  Info_Groups.Stream->Notify(8);
  Info_Types.Stream->Notify(8);
  Pump();
  std::vector<std::string> Shown;
  for (TTreeNTNode* N = F->Tree_Types_Groups->Items()->GetFirstNode(); N; N = N->GetNext()) {
    std::string Line(size_t(N->Level()) * 2, ' ');
    Shown.push_back(Line + std::string(N->Text().View()));
  }
  const std::vector<std::string> Want = {
      "Always installed groups", "  BASE", "  Runtime", "Typical", "  Docs", "    Tools", "  Tools",
      "Never installed groups",  "  Spare"};
  EXPECT_EQ(Shown, Want);
  for (TMainStream_Info* Tb : GroupColumnTables) {
    int32_t First = -1;
    EXPECT_EQ(GroupColumnCount(*Tb->Stream, &First), 5);
  }
  auto Select = [&](const char* Text, int32_t Nth = 0) {
    for (TTreeNTNode* N = F->Tree_Types_Groups->Items()->GetFirstNode(); N; N = N->GetNext())
      if (N->Text().View() == Text && Nth-- == 0) {
        F->Tree_Types_Groups->SetSelected(N);
        Pump();
        return N;
      }
    ADD_FAILURE() << "no node " << Text;
    return static_cast<TTreeNTNode*>(nullptr);
  };
  // The "Fixed" folder: not editable.
  Select("Always installed groups");
  EXPECT_EQ(F->Pnl_TypesGroupsHeader->Caption().View(),
            "'Always installed groups' setup type properties NOT editable");
  EXPECT_FALSE(F->TB_TypesGroups_Edit->Enabled());
  EXPECT_FALSE(F->TB_TypesGroups_Delete->Enabled());
  // The base group: row 0 of the groups grid, the base-group kind.
  Select("BASE");
  EXPECT_EQ(F->TypesGroupsPageKind, 1);
  EXPECT_TRUE(F->Grid_Groups->Visible());
  EXPECT_EQ(F->Grid_Groups->Row() - Info_Groups.HeaderRows, 0);
  EXPECT_FALSE(F->TB_TypesGroups_Edit->Enabled());
  // "Tools" inside "Docs": its mark pressed, the popup's items for it.
  Select("Tools");
  EXPECT_EQ(F->Pnl_TypesGroupsHeader->Caption().View(), "'Tools' group properties");
  EXPECT_EQ(F->Grid_Groups->Row() - Info_Groups.HeaderRows, 2);
  EXPECT_TRUE(F->TB_Group_MakeSelUnsel->Visible());
  EXPECT_TRUE(F->TB_Group_MakeSelUnsel->Down());
  EXPECT_FALSE(F->TB_Group_MakeUnsel->Down());
  F->PUTreeTypesGroupsPopup(nullptr);
  EXPECT_TRUE(F->MI_Groups_SelUnsel->Visible() && F->MI_Groups_SelUnsel->Checked());
  EXPECT_TRUE(F->MI_Groups_MarkFIXED->Visible());
  EXPECT_FALSE(F->MI_Groups_UnmarkFIXED->Visible());
  EXPECT_TRUE(F->MI_Groups_Append->Visible());
  EXPECT_TRUE(F->MI_Groups_Hideingrid->Visible());
  EXPECT_FALSE(F->MI_Groups_Showingrid->Visible());
  // The type: move buttons by row, the popup without installation order.
  Select("Typical");
  EXPECT_EQ(F->TypesGroupsPageKind, 2);
  EXPECT_FALSE(F->TB_Group_MoveUp->Enabled());
  EXPECT_FALSE(F->TB_Group_MakeUnsel->Visible());
  F->PUTreeTypesGroupsPopup(nullptr);
  EXPECT_FALSE(F->MI_Groups_InstallationOrder->Visible());
  EXPECT_TRUE(F->MI_Groups_Append->Visible());
  // "Docs" under the type: the mark button makes it unselectable.
  Select("Docs");
  F->TB_Group_MakeUnsel->Click();
  Pump();
  EXPECT_EQ(Info_Types.Stream->GetStringByName(S("BGroups"), T).View(), "Docs;Tools");
  ASSERT_TRUE(F->Tree_Types_Groups->Selected());
  EXPECT_EQ(F->Tree_Types_Groups->Selected()->Text().View(), "Docs");
  // A group added from the tool bar at the type joins its list and every
  // item table; the tree shows it there.
  Select("Typical");
  TypesGroupsHost.AskItem = [](uint32_t, Str& Name, Str& Desc, Str&) {
    Name = S("Extras");
    Desc = S("Additional files");
    return true;
  };
  F->TB_NewGroup->Click();
  Pump();
  EXPECT_EQ(Info_Types.Stream->GetStringByName(S("BGroups"), T).View(), "Docs;Tools;Extras");
  EXPECT_GE(Info_Files.Stream->FieldIndexByName(S("Extras")), 0);
  ASSERT_TRUE(F->Tree_Types_Groups->Selected());
  EXPECT_EQ(F->Tree_Types_Groups->Selected()->Text().View(), "Extras");
  // The package items set the seven buttons' hint.
  F->MI_3264_List64->Click();
  for (TToolButton* B : F->TB_3264) {
    ASSERT_TRUE(B);
    EXPECT_EQ(B->Hint.View(), "64bit listing");
  }
  F->MI_3264_List32->Click();
  // The types' and groups' lists have rows as high as their texts need,
  // and the one on show holds its names whole.
  for (TDrawGrid* G : {F->Grid_Types, F->Grid_Groups}) {
    ASSERT_NE(G, nullptr);
    EXPECT_GE(G->DefaultRowHeight(), ItemGridRowHeight(*GetDrawGridTable(G)));
  }
  ASSERT_TRUE(IsWindowVisible(F->Grid_Groups->Handle()));
  const TRowsInk Ink = RowsInkOf(F->Grid_Groups, {{"BASE", "Base group"}, {"Docs", "Documentation"}});
  EXPECT_GE(Ink.Judged, 1);
  EXPECT_EQ(Ink.Cut, 0) << "rows whose text is cut";
  Select("Docs");
  EXPECT_TRUE(Screenshot(F, "types_groups"));
  CloseMainForm(F);
}

} // namespace
