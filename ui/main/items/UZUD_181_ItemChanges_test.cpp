// On the real main form: the lists' change handlers as the form installs
// them (at start-up and after New), the shortcuts and executions bound to
// files, output renames, the regrouping of shared outputs and the commands
// on selected rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/items/UZUD_181_GridFields.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "ui/main/items/UZUD_181_ItemChanges.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_PageChange.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/panels/UZUD_181_PropertiesForm.h"
#include "ui/panels/UZUD_181_Properties_Strings.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/TreeNT.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

std::string S(const Str& V) {
  return std::string(V.View());
}

class ItemChangesTest : public ::testing::Test {
public:
  ItemChangesTest() : Dog(120000) {}

protected:
  void SetUp() override {
    InitTests();
    F = OpenMainForm([] { ResetItemChangeHost(); });
    ItemChangeHost.AskDeleteShortcut = [this](const Str& Caption) {
      Asked.push_back(S(Caption));
      return NextAnswer();
    };
    ItemChangeHost.AskDeleteExecutions = [this](const Str& Text) {
      Asked.push_back(S(Text));
      return NextAnswer();
    };
  }
  void TearDown() override {
    CloseMainForm(F);
    ResetItemChangeHost();
  }
  int32_t NextAnswer() {
    if (Answers.empty()) {
      ADD_FAILURE() << "question not expected";
      return 0;
    }
    const int32_t A = Answers.front();
    Answers.erase(Answers.begin());
    return A;
  }

  static int32_t AddFile(const char* Dir, const char* Out) {
    TMFldStream& T = *Info_Files.Stream;
    const int32_t R = T.AddRecord(nullptr);
    T.SetStringByName(Str("@FLD@FileDir"), R, Str(Dir));
    T.SetStringByName(Str("@FLD@FileOut"), R, Str(Out));
    return R;
  }
  // A shortcut or execution bound to file row File (0: unbound).
  static int32_t AddLink(const char* Caption, int32_t File) {
    TMFldStream& T = *Info_Links.Stream;
    const int32_t R = T.AddRecord(nullptr);
    T.SetStringByName(Str("@FLD@Caption"), R, Str(Caption));
    if (File >= 0) T.SetIntegerByName(Str("@FLD@FileLinkId"), R, EnsureRowId(Info_Files, 1, File));
    return R;
  }
  static int32_t AddExec(const char* Path, int32_t File) {
    TMFldStream& T = *Info_Executions.Stream;
    const int32_t R = T.AddRecord(nullptr);
    T.SetStringByName(Str("@FLD@ExecPath"), R, Str(Path));
    if (File >= 0) T.SetIntegerByName(Str("@FLD@FileExecId"), R, EnsureRowId(Info_Files, 4, File));
    return R;
  }
  static std::vector<std::string> Column(TMainStream_Info& T, const char* Field) {
    std::vector<std::string> V;
    for (int32_t R = 0; R < T.Stream->RowCount(); ++R)
      V.push_back(S(T.Stream->GetStringByName(Str(Field), R)));
    return V;
  }
  static int32_t Int(TMainStream_Info& T, const char* Field, int32_t Row) {
    return T.Stream->GetIntegerByName(Str(Field), Row);
  }

  TWatchdog Dog;
  TFormMain* F = nullptr;
  std::vector<int32_t> Answers;
  std::vector<std::string> Asked;
};

// Deleting a file asks about each bound shortcut once: Yes/All delete,
// No/None/Esc unbind; after All or None nothing more is asked.
TEST_F(ItemChangesTest, BoundShortcutsAreAskedAboutOnce) {
  struct TCase {
    const char* Name;
    std::vector<int32_t> Answers;
    size_t Questions;
    std::vector<std::string> Left; // shortcuts left, in order
    std::vector<int32_t> Bound;    // their binding set (1) or not (0)
  };
  const TCase Cases[] = {
      {"yes, yes", {11, 11}, 2, {"free"}, {0}},
      {"no, yes", {13, 11}, 2, {"A", "free"}, {0, 0}},
      {"all", {12}, 1, {"free"}, {0}},
      {"none", {14}, 1, {"A", "B", "free"}, {0, 0, 0}},
      {"esc, esc: nothing deleted", {0, 0}, 2, {"A", "B", "free"}, {0, 0, 0}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // New empties the lists without a question (Answers is empty here).
    F->ResetProject();
    const int32_t File = AddFile("C:\\App", "a.exe");
    AddFile("C:\\App", "other.exe");
    AddLink("A", File);
    AddLink("B", File);
    AddLink("free", -1);
    Answers = C.Answers;
    Asked.clear();
    ASSERT_TRUE(Info_Files.Stream->DeleteRow(File));
    EXPECT_EQ(Asked.size(), C.Questions);
    if (!Asked.empty()) {
      EXPECT_EQ(Asked[0], "A");
    }
    EXPECT_EQ(Column(Info_Links, "@FLD@Caption"), C.Left);
    std::vector<int32_t> Bound;
    for (int32_t R = 0; R < Info_Links.Stream->RowCount(); ++R)
      Bound.push_back(Int(Info_Links, "@FLD@FileLinkId", R) != 0);
    EXPECT_EQ(Bound, C.Bound);
    EXPECT_TRUE(Answers.empty());
  }
}

// A bulk removal of several files asks once per bound shortcut after the
// bulk change, not per file while rows go; the real question names the
// shortcut.
TEST_F(ItemChangesTest, BulkRemovalAsksAfterTheChangeThroughTheRealQuestion) {
  ItemChangeHost.AskDeleteShortcut = nullptr;
  const int32_t A = AddFile("C:\\App", "a.exe");
  const int32_t B = AddFile("C:\\App", "b.exe");
  AddFile("C:\\App", "c.exe");
  AddLink("Link to a", A);
  AddLink("Link to b", B);
  std::vector<std::string> Texts;
  {
    TScriptService Service;
    Service.ExpectMessageDialog("Confirm shortcut deleting",
                                [&](const Str& Text, const std::vector<Str>& Buttons) {
                                  Texts.push_back(S(Text));
                                  EXPECT_EQ(Buttons.size(), 4u);
                                  // While asked, the files are already gone.
                                  EXPECT_EQ(Info_Files.Stream->RowCount(), 1);
                                  return 11;
                                });
    Service.ExpectMessageDialog("Confirm shortcut deleting",
                                [&](const Str& Text, const std::vector<Str>&) {
                                  Texts.push_back(S(Text));
                                  return 13;
                                });
    BeginTableUpdate(Info_Files);
    Info_Files.Stream->DeleteRowList({A, B});
    EXPECT_TRUE(Texts.empty()) << "asked during the bulk change";
    EndTableUpdate(Info_Files);
  }
  ASSERT_EQ(Texts.size(), 2u);
  EXPECT_NE(Texts[0].find("\"Link to a\""), std::string::npos) << Texts[0];
  EXPECT_NE(Texts[1].find("\"Link to b\""), std::string::npos) << Texts[1];
  EXPECT_EQ(Column(Info_Links, "@FLD@Caption"), std::vector<std::string>{"Link to b"});
  EXPECT_EQ(Int(Info_Links, "@FLD@FileLinkId", 0), 0);
}

// Executions bound to a deleted file: one Ok removes them all; Esc keeps
// them, unbound.
TEST_F(ItemChangesTest, BoundExecutionsGoAfterOneOk) {
  struct TCase {
    const char* Name;
    int32_t Answer;
    int32_t Left;
  };
  for (const TCase& C : {TCase{"ok", 12, 1}, TCase{"esc", 0, 3}}) {
    SCOPED_TRACE(C.Name);
    F->ResetProject();
    const int32_t File = AddFile("C:\\App", "a.exe");
    AddExec("first", File);
    AddExec("second", File);
    AddExec("free", -1);
    Answers = {C.Answer};
    Asked.clear();
    ASSERT_TRUE(Info_Files.Stream->DeleteRow(File));
    EXPECT_EQ(Asked, std::vector<std::string>{"first"});
    EXPECT_EQ(Info_Executions.Stream->RowCount(), C.Left);
    for (int32_t R = 0; R < Info_Executions.Stream->RowCount(); ++R)
      EXPECT_EQ(Int(Info_Executions, "@FLD@FileExecId", R), 0);
  }
}

// A deletion another listener refuses keeps the file and its bound items:
// nothing is asked.
TEST_F(ItemChangesTest, RefusedDeletionKeepsTheBindings) {
  const int32_t File = AddFile("C:\\App", "a.exe");
  AddLink("kept", File);
  AddExec("kept", File);
  const TStreamHandlerProc Refuse = [](void*, TMMemStream*, uint32_t Flags, int32_t, int32_t,
                                       intptr_t Extra) {
    if ((Flags & scDeleteQuery) && Extra != -1) *reinterpret_cast<bool*>(Extra) = false;
  };
  AddTableListener(Info_Files, TStreamMethod{Refuse, nullptr});
  EXPECT_FALSE(Info_Files.Stream->DeleteRow(File));
  EXPECT_TRUE(Asked.empty());
  EXPECT_EQ(Info_Files.Stream->RowCount(), 1);
  EXPECT_NE(Int(Info_Links, "@FLD@FileLinkId", 0), 0);
  EXPECT_NE(Int(Info_Executions, "@FLD@FileExecId", 0), 0);
}

// Removing the last shortcut or execution of a file unbinds the file;
// removing one of two keeps the binding.
TEST_F(ItemChangesTest, RemovingTheLastBoundItemUnbindsTheFile) {
  struct TCase {
    const char* List;
    TMainStream_Info* Table;
    const char* FileField;
  };
  for (const TCase& C : {TCase{"links", &Info_Links, "@FLD@FileLinkId"},
                         TCase{"executions", &Info_Executions, "@FLD@FileExecId"}}) {
    SCOPED_TRACE(C.List);
    F->ResetProject();
    const int32_t File = AddFile("C:\\App", "a.exe");
    for (int I = 0; I < 2; ++I) (C.Table == &Info_Links ? AddLink("L", File) : AddExec("E", File));
    const int32_t Id = Int(Info_Files, C.FileField, File);
    ASSERT_NE(Id, 0);
    ASSERT_TRUE(C.Table->Stream->DeleteRow(0));
    EXPECT_EQ(Int(Info_Files, C.FileField, File), Id);
    ASSERT_TRUE(C.Table->Stream->DeleteRow(0));
    EXPECT_EQ(Int(Info_Files, C.FileField, File), 0);
  }
  EXPECT_TRUE(Asked.empty());
}

// Renaming a file's output rewrites its bound items and every listed field
// naming the old output path, in whole-path or in-text mode.
TEST_F(ItemChangesTest, OutputRenameRewritesTheListedFields) {
  const char* Old = "C:\\App\\a.exe";
  const int32_t File = AddFile("C:\\App", "a.exe");
  ASSERT_EQ(S(Info_Files.Stream->GetStringByName(Str("@FLD@FullOutPath"), File)), Old);
  const int32_t Other = AddFile("C:\\Tools", "t.exe");
  Info_Files.Stream->SetStringByName(Str("@FLD@Strings"), Other, Str(Old));
  const int32_t Longer = AddFile("C:\\Tools", "u.exe");
  Info_Files.Stream->SetStringByName(Str("@FLD@Strings"), Longer, Str("C:\\App\\a.exe2"));
  const int32_t L = AddLink("Link", File);
  Info_Links.Stream->SetStringByName(Str("@FLD@ExecArgs"), L, Str("/run C:\\App\\a.exe /q"));
  Info_Links.Stream->SetStringByName(Str("@FLD@Icon"), L, Str(Old));
  const int32_t Free = AddLink("Free", -1);
  Info_Links.Stream->SetStringByName(Str("@FLD@LinkLinked"), Free, Str(Old));
  TMFldStream& R = *Info_Regs.Stream;
  R.SetStringByName(Str("@FLD@RegValData"), R.AddRecord(nullptr), Str("C:\\App\\a.exe %1"));
  TMFldStream& I = *Info_IniEntries.Stream;
  I.SetStringByName(Str("@FLD@INIValData"), I.AddRecord(nullptr), Str("Path=C:\\App\\a.exe"));
  const int32_t E = AddExec(Old, -1);
  Info_Executions.Stream->SetStringByName(Str("@FLD@ExecArgs"), E, Str("C:\\App\\a.exe,x"));
  TMFldStream& Y = *Info_SpecialSystemChanges.Stream;
  Y.SetStringByName(Str("@FLD@SysChgS2"), Y.AddRecord(nullptr), Str("x;C:\\App\\a.exe;y"));

  Info_Files.Stream->SetStringByName(Str("@FLD@FileOut"), File, Str("b.exe"));

  const std::string New = "C:\\App\\b.exe";
  EXPECT_EQ(S(Info_Files.Stream->GetStringByName(Str("@FLD@FullOutPath"), File)), New);
  EXPECT_EQ(S(Info_Files.Stream->GetStringByName(Str("@FLD@FullOutPathOld"), File)), "");
  EXPECT_EQ(S(Info_Files.Stream->GetStringByName(Str("@FLD@Strings"), Other)), New);
  EXPECT_EQ(S(Info_Links.Stream->GetStringByName(Str("@FLD@LinkLinked"), L)), New);
  EXPECT_EQ(S(Info_Links.Stream->GetStringByName(Str("@FLD@ExecArgs"), L)),
            "/run C:\\App\\b.exe /q");
  EXPECT_EQ(S(Info_Links.Stream->GetStringByName(Str("@FLD@Icon"), L)), New);
  EXPECT_EQ(S(Info_Links.Stream->GetStringByName(Str("@FLD@LinkLinked"), Free)), New);
  EXPECT_EQ(S(R.GetStringByName(Str("@FLD@RegValData"), 0)), "C:\\App\\b.exe %1");
  EXPECT_EQ(S(I.GetStringByName(Str("@FLD@INIValData"), 0)), "Path=C:\\App\\b.exe");
  EXPECT_EQ(S(Info_Executions.Stream->GetStringByName(Str("@FLD@ExecPath"), E)), New);
  EXPECT_EQ(S(Info_Executions.Stream->GetStringByName(Str("@FLD@ExecArgs"), E)),
            "C:\\App\\b.exe,x");
  EXPECT_EQ(S(Y.GetStringByName(Str("@FLD@SysChgS2"), 0)), "x;C:\\App\\b.exe;y");
  EXPECT_EQ(S(Info_Files.Stream->GetStringByName(Str("@FLD@Strings"), Longer)), "C:\\App\\a.exe2");

  // Folder and name changed in one bulk: the path before it is replaced.
  BeginTableUpdate(Info_Files);
  Info_Files.Stream->SetStringByName(Str("@FLD@FileDir"), File, Str("D:\\X"));
  Info_Files.Stream->SetStringByName(Str("@FLD@FileOut"), File, Str("c.exe"));
  EndTableUpdate(Info_Files);
  EXPECT_EQ(S(Info_Executions.Stream->GetStringByName(Str("@FLD@ExecPath"), E)), "D:\\X\\c.exe");
  EXPECT_EQ(S(Info_Links.Stream->GetStringByName(Str("@FLD@LinkLinked"), L)), "D:\\X\\c.exe");
  EXPECT_EQ(S(Info_Links.Stream->GetStringByName(Str("@FLD@Icon"), L)), "D:\\X\\c.exe");
}

// Many renames in one bulk (a folder renamed): every reference follows
// its own file.
TEST_F(ItemChangesTest, ABulkOfRenamesRewritesEachReference) {
  constexpr int32_t N = 3000;
  BeginTableUpdate(Info_Files);
  for (int32_t I = 0; I < N; ++I) AddFile("C:\\Old", ("f" + std::to_string(I) + ".dat").c_str());
  EndTableUpdate(Info_Files);
  BeginTableUpdate(Info_Executions);
  for (int32_t I = 0; I < N; ++I) {
    const int32_t R = AddExec("x", -1);
    Info_Executions.Stream->SetStringByName(
        Str("@FLD@ExecArgs"), R, Str(("/i C:\\Old\\f" + std::to_string(I) + ".dat /q").c_str()));
  }
  EndTableUpdate(Info_Executions);
  const DWORD T0 = GetTickCount();
  BeginTableUpdate(Info_Files);
  for (int32_t I = 0; I < N; ++I)
    Info_Files.Stream->SetStringByName(Str("@FLD@FileDir"), I, Str("C:\\New"));
  EndTableUpdate(Info_Files);
  printf("3000 renames rewritten in %lu ms\n", static_cast<unsigned long>(GetTickCount() - T0));
  for (int32_t I = 0; I < N; I += 499)
    EXPECT_EQ(S(Info_Executions.Stream->GetStringByName(Str("@FLD@ExecArgs"), I)),
              "/i C:\\New\\f" + std::to_string(I) + ".dat /q");
  int32_t Left = 0;
  for (int32_t I = 0; I < N; ++I)
    Left += S(Info_Executions.Stream->GetStringByName(Str("@FLD@ExecArgs"), I)).find("Old") !=
            std::string::npos;
  EXPECT_EQ(Left, 0);
}

// Filling a new file row (folder and name set one by one, in either
// order) renames nothing: references to its folder or name alone stay.
TEST_F(ItemChangesTest, FillingANewRowRewritesNoReference) {
  for (const bool DirFirst : {true, false}) {
    SCOPED_TRACE(DirFirst ? "folder first" : "name first");
    F->ResetProject();
    const int32_t X = AddExec("C:\\App", -1);
    Info_Executions.Stream->SetStringByName(Str("@FLD@ExecArgs"), X, Str("a.exe;C:\\App"));
    TMFldStream& T = *Info_Files.Stream;
    const int32_t R = T.AddRecord(nullptr);
    for (int32_t Step = 0; Step < 2; ++Step) {
      if ((Step == 0) == DirFirst)
        T.SetStringByName(Str("@FLD@FileDir"), R, Str("C:\\App"));
      else
        T.SetStringByName(Str("@FLD@FileOut"), R, Str("a.exe"));
    }
    EXPECT_EQ(S(T.GetStringByName(Str("@FLD@FullOutPath"), R)), "C:\\App\\a.exe");
    EXPECT_EQ(S(Info_Executions.Stream->GetStringByName(Str("@FLD@ExecPath"), X)), "C:\\App");
    EXPECT_EQ(S(Info_Executions.Stream->GetStringByName(Str("@FLD@ExecArgs"), X)), "a.exe;C:\\App");
  }
}

// A bound shortcut's group cells and package follow its file; an unbound
// one keeps its own.
TEST_F(ItemChangesTest, BoundShortcutGroupCellFollowsTheFile) {
  int32_t First = -1;
  ASSERT_GT(GroupColumnCount(*Info_Files.Stream, &First), 0);
  ASSERT_GT(GroupColumnCount(*Info_Links.Stream), 0);
  const int32_t File = AddFile("C:\\App", "a.exe");
  Info_Files.Stream->SetBoolean(First, File, true);
  const int32_t Bound = AddLink("bound", File);
  const int32_t Free = AddLink("free", -1);
  int32_t LFirst = -1;
  GroupColumnCount(*Info_Links.Stream, &LFirst);
  Info_Links.Stream->SetBoolean(LFirst, Free, true);
  Info_Links.Stream->SetBoolean(LFirst, Bound, true);

  Info_Files.Stream->SetBoolean(First, File, false);
  EXPECT_FALSE(Info_Links.Stream->GetBoolean(LFirst, Bound));
  EXPECT_TRUE(Info_Links.Stream->GetBoolean(LFirst, Free));
  Info_Files.Stream->SetBoolean(First, File, true);
  EXPECT_TRUE(Info_Links.Stream->GetBoolean(LFirst, Bound));

  Info_Files.Stream->SetIntegerByName(Str("@FLD@3264"), File, 2);
  EXPECT_EQ(Int(Info_Links, "@FLD@3264", Bound), 2);
  EXPECT_EQ(Int(Info_Links, "@FLD@3264", Free), 0);
}

// Files producing one output share an id of slot 0; a file moved away
// leaves the group. A bulk of renames in a large list builds the path
// index at most once.
TEST_F(ItemChangesTest, SharedOutputsRegroupThroughThePathIndex) {
  const int32_t A = AddFile("C:\\App", "a.exe");
  const int32_t B = AddFile("c:\\app", "A.EXE");
  const int32_t C = AddFile("C:\\App", "c.exe");
  const int32_t IdA = Int(Info_Files, "@FLD@FileFileId", A);
  EXPECT_NE(IdA, 0);
  EXPECT_EQ(Int(Info_Files, "@FLD@FileFileId", B), IdA);
  EXPECT_EQ(Int(Info_Files, "@FLD@FileFileId", C), 0);
  Info_Files.Stream->SetStringByName(Str("@FLD@FileDir"), B, Str("C:\\Other"));
  EXPECT_NE(Int(Info_Files, "@FLD@FileFileId", B), IdA);
  Info_Files.Stream->SetStringByName(Str("@FLD@FileOut"), C, Str("a.exe"));
  EXPECT_EQ(Int(Info_Files, "@FLD@FileFileId", C), IdA);
  // After a deletion the index is stale; the next lookup still finds A.
  ASSERT_TRUE(Info_Files.Stream->DeleteRow(B));
  const int32_t D = AddFile("C:\\App", "a.exe");
  EXPECT_EQ(Int(Info_Files, "@FLD@FileFileId", D), IdA);

  F->ResetProject();
  BeginTableUpdate(Info_Files);
  for (int32_t I = 0; I < 5000; ++I) AddFile("C:\\Big", ("f" + std::to_string(I)).c_str());
  EndTableUpdate(Info_Files);
  const int32_t Before = PathIndexRebuilds(ilFiles);
  BeginTableUpdate(Info_Files);
  for (int32_t I = 0; I < 5000; I += 2)
    Info_Files.Stream->SetStringByName(Str("@FLD@FileOut"), I,
                                       Str(("f" + std::to_string(I + 1)).c_str()));
  EndTableUpdate(Info_Files);
  EXPECT_LE(PathIndexRebuilds(ilFiles) - Before, 1);
  EXPECT_NE(Int(Info_Files, "@FLD@FileFileId", 0), 0);
  EXPECT_EQ(Int(Info_Files, "@FLD@FileFileId", 0), Int(Info_Files, "@FLD@FileFileId", 1));
  EXPECT_NE(Int(Info_Files, "@FLD@FileFileId", 2), Int(Info_Files, "@FLD@FileFileId", 0));

  // Many files producing one output (each file's folder set before its
  // name): joining or leaving the crowd looks at a few of its files, not
  // at all of them.
  const int32_t First = Info_Files.Stream->RowCount();
  BeginTableUpdate(Info_Files);
  for (int32_t I = 0; I < 3000; ++I) AddFile("C:\\Crowd", "same.exe");
  EndTableUpdate(Info_Files);
  const int32_t Crowd = Int(Info_Files, "@FLD@FileFileId", First);
  EXPECT_NE(Crowd, 0);
  EXPECT_EQ(Int(Info_Files, "@FLD@FileFileId", First + 2999), Crowd);
  const int64_t Visits = PathIndexVisits(ilFiles);
  const int32_t E = AddFile("C:\\Crowd", "same.exe");
  EXPECT_EQ(Int(Info_Files, "@FLD@FileFileId", E), Crowd);
  Info_Files.Stream->SetStringByName(Str("@FLD@FileOut"), First + 1500, Str("alone.exe"));
  EXPECT_EQ(Int(Info_Files, "@FLD@FileFileId", First + 1500), 0);
  Info_Files.Stream->SetStringByName(Str("@FLD@FileOut"), First + 1500, Str("same.exe"));
  EXPECT_EQ(Int(Info_Files, "@FLD@FileFileId", First + 1500), Crowd);
  EXPECT_LT(PathIndexVisits(ilFiles) - Visits, 100);
}

// Selected rows move to a folder; their output paths follow.
TEST_F(ItemChangesTest, MoveSelectedToFolderMovesOnlyTheSelection) {
  for (const char* N : {"a.exe", "b.exe", "c.exe", "d.exe"}) AddFile("C:\\App", N);
  SelectTableRows(Info_Files, 1, 2, 0);
  MoveSelectedToFolder(Info_Files, Str("C:\\New"));
  EXPECT_EQ(Column(Info_Files, "@FLD@FileDir"),
            (std::vector<std::string>{"C:\\App", "C:\\New", "C:\\New", "C:\\App"}));
  EXPECT_EQ(S(Info_Files.Stream->GetStringByName(Str("@FLD@FullOutPath"), 2)), "C:\\New\\c.exe");
  // The registry list moves by its key.
  TMFldStream& R = *Info_Regs.Stream;
  for (const char* K : {"HKLM\\A", "HKLM\\B"})
    R.SetStringByName(Str("@FLD@RegKey"), R.AddRecord(nullptr), Str(K));
  SelectTableRows(Info_Regs, 1, 1, 0);
  MoveSelectedToFolder(Info_Regs, Str("HKCU\\C"));
  EXPECT_EQ(Column(Info_Regs, "@FLD@RegKey"), (std::vector<std::string>{"HKLM\\A", "HKCU\\C"}));
}

// The lists' "Move to folder": the list's properties panel floats with only
// the destination tree, captioned "Select destination folder"; Ok moves the
// selected rows to the folder picked there, Cancel moves nothing.
TEST_F(ItemChangesTest, MoveToFolderAsksInTheFloatingDestinationPanel) {
  for (const char* N : {"a.exe", "b.exe", "c.exe"}) AddFile("", N);
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;Files;Files")));
  Pump();
  auto* Move = dynamic_cast<TMenuItem*>(F->FindComponent(Str("MIFilesMove")));
  ASSERT_NE(Move, nullptr);
  EXPECT_EQ(S(Move->Caption()), "Move to folder");
  for (const bool Ok : {false, true}) {
    SCOPED_TRACE(Ok ? "Ok" : "Cancel");
    SelectTableRows(Info_Files, 1, 2, 0);
    std::string Caption, Picked;
    TIdleScript Script({[&] {
      TProperties_All* Form = CurrentFloatingForm();
      if (!Form || !Form->Visible()) return false;
      Caption = S(Form->Caption());
      auto* P = dynamic_cast<TPropertiesPanel_ITEM_ITEM*>(Form->Panel.Get());
      TTreeNT* Tree = P ? P->DestinationTree : nullptr;
      // The last folder the tree offers.
      TTreeNTNode* Last = nullptr;
      for (TTreeNTNode* N = Tree ? Tree->Items()->GetFirstNode() : nullptr; N; N = N->GetNext()) {
        Tree->SetSelected(N);
        if (!P->SelectedDestination().Empty()) Last = N;
      }
      if (Last) {
        Tree->SetSelected(Last);
        Picked = S(P->SelectedDestination());
      }
      (Ok ? Form->BtnOk.Get() : Form->BtnCancel.Get())->Click();
      return true;
    }});
    Move->Click();
    Pump();
    EXPECT_TRUE(Script.Finished());
    EXPECT_EQ(Caption, "Select destination folder");
    ASSERT_FALSE(Picked.empty());
    const std::string Moved = Ok ? Picked : "";
    EXPECT_EQ(Column(Info_Files, "@FLD@FileDir"), (std::vector<std::string>{"", Moved, Moved}));
  }
}

// Execution times: the time bit, its text and W0 of the install-order cell
// (the other words kept); selected executions only.
TEST_F(ItemChangesTest, ExecutionTimesGoIntoTheFirstOrderWord) {
  for (int32_t Time : {32, 64, 0x2000, 0x4000}) {
    SCOPED_TRACE(Time);
    F->ResetProject();
    for (int I = 0; I < 3; ++I) AddExec("x", -1);
    TMFldStream& T = *Info_Executions.Stream;
    const int32_t Ix = T.FieldIndexByName(Str("@FLD@InstIx"));
    ASSERT_GE(Ix, 0);
    for (int32_t R = 0; R < 3; ++R) {
      SetInstallOrderWord(T.CellAddress(Ix, R), 0, 7);
      SetInstallOrderWord(T.CellAddress(Ix, R), 1, 11);
      SetInstallOrderWord(T.CellAddress(Ix, R), 3, 13);
    }
    SelectTableRows(Info_Executions, 1, 2, 0);
    SetSelectedExecTimes(Info_Executions, Time);
    for (int32_t R = 0; R < 3; ++R) {
      const bool Sel = R >= 1;
      EXPECT_EQ(Int(Info_Executions, "@FLD@ExecTimeI", R), Sel ? Time : 0);
      EXPECT_EQ(S(T.GetStringByName(Str("@FLD@ExecTimeS"), R)), Sel ? S(ExecTimeToText(Time)) : "");
      EXPECT_EQ(GetInstallOrder(T.CellAddress(Ix, R)), Sel ? Time : 7);
      EXPECT_EQ(GetInstallOrderWord(T.CellAddress(Ix, R), 1), 11);
      EXPECT_EQ(GetInstallOrderWord(T.CellAddress(Ix, R), 3), 13);
    }
  }
}

TEST_F(ItemChangesTest, SelectionHasUnboundLinkAndOtherRowRules) {
  const int32_t File = AddFile("C:\\App", "a.exe");
  AddLink("bound", File);
  AddLink("free", -1);
  AddLink("bound too", File);
  struct TCase {
    int32_t From, To;
    bool Want;
  };
  for (const TCase& C :
       {TCase{0, 0, false}, TCase{1, 1, true}, TCase{0, 2, true}, TCase{2, 2, false}}) {
    SelectTableRows(Info_Links, C.From, C.To, 0);
    EXPECT_EQ(SelectionHasUnboundLink(Info_Links), C.Want) << C.From << ".." << C.To;
  }
  // "Selected" holds only for the installer form's end page.
  TMFldStream& E = *Info_Executions.Stream;
  const int32_t X = AddExec("x", -1);
  E.SetIntegerByName(Str("@FLD@ExecTimeI"), X, 32);
  E.SetBooleanByName(Str("@FLD@ExecSelected"), X, true);
  EXPECT_FALSE(E.GetBooleanByName(Str("@FLD@ExecSelected"), X));
  E.SetIntegerByName(Str("@FLD@ExecTimeI"), X, 0x10);
  E.SetBooleanByName(Str("@FLD@ExecSelected"), X, true);
  EXPECT_TRUE(E.GetBooleanByName(Str("@FLD@ExecSelected"), X));
  // A special change's display name follows its first value.
  TMFldStream& Y = *Info_SpecialSystemChanges.Stream;
  struct TName {
    int32_t Type;
    const char* Want;
  };
  for (const TName& N : {TName{1, "'PATH' environment variable"},
                         TName{2, "File type associations for 'PATH'"}, TName{0, ""}}) {
    const int32_t R = Y.AddRecord(nullptr);
    Y.SetIntegerByName(Str("@FLD@TypeI"), R, N.Type);
    Y.SetStringByName(Str("@FLD@SysChgS1"), R, Str("PATH"));
    EXPECT_EQ(S(Y.GetStringByName(Str("@FLD@DisplayName"), R)), N.Want);
  }
}

// A project read empties and refills the lists without a question and
// without losing a shortcut's caption text; the handlers then follow the
// read project's bindings.
TEST_F(ItemChangesTest, AProjectReadKeepsTextsAndBindings) {
  const std::string Dir = std::string(ZUD_BINARY_DIR) + "\\ui\\main\\item_changes_test";
  CreateDirectoryA(Dir.c_str(), nullptr);
  const std::string Path = Dir + "\\bound.zud";
  const int32_t File = AddFile("C:\\App", "a.exe");
  const int32_t L = AddLink("", File);
  SetRowLinkedText(Info_Links, 2, L, Str("Start the app"), Str());
  ASSERT_TRUE(SaveProject(Str(Path.c_str()), 0));
  // Another project open: its bound shortcut must not be asked about.
  // The rows carry no file times: the check after loading would offer a
  // refresh, which is not this test's matter.
  WritePrefBool(Str("Files"), Str("AutoRefresh"), false);
  F->ResetProject();
  AddLink("other", AddFile("C:\\Other", "o.exe"));
  ASSERT_TRUE(F->LoadProjectFile(Str(Path.c_str())));
  EXPECT_TRUE(Asked.empty());
  ASSERT_EQ(Info_Links.Stream->RowCount(), 1);
  Str Caption;
  GetRowLinkedText(Info_Links, 2, 0, Caption, Str());
  EXPECT_EQ(S(Caption), "Start the app");
  Info_Files.Stream->SetStringByName(Str("@FLD@FileOut"), 0, Str("b.exe"));
  EXPECT_EQ(S(Info_Links.Stream->GetStringByName(Str("@FLD@LinkLinked"), 0)), "C:\\App\\b.exe");
  Answers = {11};
  ASSERT_TRUE(Info_Files.Stream->DeleteRow(0));
  EXPECT_EQ(Asked, std::vector<std::string>{"Start the app"});
  EXPECT_EQ(Info_Links.Stream->RowCount(), 0);
  EXPECT_EQ(S(PrjInfoText).find("Start the app"), std::string::npos) << "caption text left behind";
  DeleteFileA(Path.c_str());
  RemoveDirectoryA(Dir.c_str());
}

// The lists' own per-row and status handlers and menu items made before
// the change handling binds: all keep working, the items get its handlers.
int32_t ViewCalls = 0, StatusCalls = 0;
TEST_F(ItemChangesTest, JoinsTheListsOwnHandlersAndMenuItems) {
  ViewCalls = StatusCalls = 0;
  const TStreamHandlerProc View = [](void*, TMMemStream*, uint32_t, int32_t, int32_t, intptr_t) {
    ++ViewCalls;
  };
  const TStreamHandlerProc Status = [](void*, TMMemStream*, uint32_t, int32_t, int32_t, intptr_t) {
    ++StatusCalls;
  };
  SetListener0(Info_Files, TStreamMethod{View, nullptr});
  AddTableListener(Info_Files, TStreamMethod{Status, nullptr});
  // As the lists make them before this unit binds at start-up.
  for (const char* Name :
       {"MIFilesCreateLinkedExecution", "MIFilesGoToLinkedExecution", "PU_Files"})
    while (TComponent* C = F->FindComponent(Str(Name))) FreeComponent(C);
  auto* PU = new TPopupMenu(F);
  PU->Name = "PU_Files";
  auto* Create =
      NewItem(F, Str("Create linked execution"), 0, nullptr, Str("MIFilesLinkedexecutions"));
  auto* GoTo =
      NewItem(F, Str("Go to linked execution"), 0, nullptr, Str("MIFilesGoToLinkedExecution"));
  PU->Items()->Add(Create);
  PU->Items()->Add(GoTo);
  F->BindItemChanges();
  F->BindItemChanges(); // again after a read: nothing doubles

  const int32_t File = AddFile("C:\\App", "a.exe");
  AddLink("bound", File);
  EXPECT_GT(ViewCalls, 0);
  EXPECT_GT(StatusCalls, 0);
  Info_Files.Stream->SetStringByName(Str("@FLD@FileOut"), File, Str("b.exe"));
  EXPECT_EQ(S(Info_Links.Stream->GetStringByName(Str("@FLD@LinkLinked"), 0)), "C:\\App\\b.exe");
  int32_t Mine = 0;
  for (int32_t I = 0; I < Info_Files.Stream->ListenerCount(); ++I)
    Mine +=
        Info_Files.Stream->Listener(I)->Method.Code == Info_Files.Stream->Listener(0)->Method.Code;
  EXPECT_EQ(Mine, 1);

  EXPECT_FALSE(F->FindComponent(Str("MIFilesCreateLinkedExecution")));
  ASSERT_TRUE(Create->OnClick && GoTo->OnClick);
  SelectTableRows(Info_Files, File, File, 0);
  ItemChangeHost.AskNewExecution = [](const Str&) { return true; };
  Create->Click();
  EXPECT_EQ(Info_Executions.Stream->RowCount(), 1);
  EXPECT_NE(Int(Info_Files, "@FLD@FileExecId", File), 0);
}

// Each list's table is the one its kind names, and a row added to it
// reaches that list's status panel and its remove command.
TEST_F(ItemChangesTest, EachListFollowsItsOwnTable) {
  struct TCase {
    TMainStream_Info* Table;
    int32_t Kind;
    const char* Remove; // the list's "Remove selected"
  };
  for (const TCase& C : {TCase{&Info_Files, ilFiles, "MIFilesRemove"},
                         TCase{&Info_TempFiles, ilTempFiles, "MIFilesTempRemovefiles"},
                         TCase{&Info_Links, ilLinks, "MILinksRemoveselected"},
                         TCase{&Info_Regs, ilRegs, "MIRegRemoveselected"},
                         TCase{&Info_IniEntries, ilIniEntries, "MIInisRemoveSelected"},
                         TCase{&Info_Executions, ilExecutions, "MIExecRemoveselected"},
                         TCase{&Info_SpecialSystemChanges, ilSpecialSystemChanges, nullptr}}) {
    SCOPED_TRACE(C.Kind);
    EXPECT_EQ(ChangeListTable(C.Kind), C.Table);
    const int32_t Before = C.Table->Stream->RowCount();
    C.Table->Stream->AddRecord(nullptr);
    if (!C.Remove) continue;
    EXPECT_EQ(std::string(F->ItemStatusText(C.Kind, 1).View()).rfind(
                  "Total: " + std::to_string(Before + 1), 0),
              0u)
        << F->ItemStatusText(C.Kind, 1).c_str();
    auto* Remove = dynamic_cast<TMenuItem*>(F->FindComponent(Str(C.Remove)));
    ASSERT_TRUE(Remove);
    EXPECT_TRUE(Remove->Enabled());
  }
  EXPECT_EQ(ChangeListTable(ilUserVariables), nullptr);
}

// The menu commands as the form binds them: "Create linked execution"
// makes an execution bound to the current file (also after New); Cancel
// makes nothing; the go-to commands reach the bound rows.
TEST_F(ItemChangesTest, LinkedExecutionCommandsFromTheMenus) {
  ASSERT_TRUE(F->NewProjectCommand());
  // The files popup's own item when the list made one, else the one made
  // for the command.
  auto* Create = dynamic_cast<TMenuItem*>(F->FindComponent(Str("MIFilesLinkedexecutions")));
  if (!Create)
    Create = dynamic_cast<TMenuItem*>(F->FindComponent(Str("MIFilesCreateLinkedExecution")));
  auto* GoTo = dynamic_cast<TMenuItem*>(F->FindComponent(Str("MIFilesGoToLinkedExecution")));
  auto* Back = dynamic_cast<TMenuItem*>(F->FindComponent(Str("MIExecsGotolinkedfile")));
  ASSERT_TRUE(Create && GoTo && Back);
  EXPECT_TRUE(dynamic_cast<TMenuItem*>(F->FindComponent(Str("MILinksGotolinkedfile"))));
  EXPECT_TRUE(
      dynamic_cast<TMenuItem*>(F->FindComponent(Str("MI_FileCreateLinked_linkedexecution"))));

  AddFile("C:\\App", "a.exe");
  const int32_t File = AddFile("C:\\App", "b.exe");
  Info_Files.Stream->SetIntegerByName(Str("@FLD@3264"), File, 3);
  AddExec("free", -1);
  SelectTableRows(Info_Files, File, File, 0);
  RestoreGridSelection(Info_Files, 0); // the list's grid shows it

  ItemChangeHost.AskNewExecution = [](const Str& Caption) {
    EXPECT_EQ(S(Caption), "Create linked command");
    EXPECT_EQ(S(EditTable.Stream->GetStringByName(Str("@FLD@LinkLinked"), 0)), "C:\\App\\b.exe");
    EXPECT_EQ(EditTable.Stream->GetIntegerByName(Str("@FLD@ExecTimeI"), 0), 32);
    return false;
  };
  Create->Click();
  EXPECT_EQ(Info_Executions.Stream->RowCount(), 1);
  EXPECT_EQ(Int(Info_Files, "@FLD@FileExecId", File), 0);

  // The new execution takes the file's setup groups; the dialog's row
  // stands in the base group.
  int32_t First = -1, XFirst = -1;
  ASSERT_GT(GroupColumnCount(*Info_Files.Stream, &First), 0);
  ASSERT_GT(GroupColumnCount(*Info_Executions.Stream, &XFirst), 0);
  Info_Files.Stream->SetBoolean(First, File, false);
  ItemChangeHost.AskNewExecution = [XFirst](const Str&) {
    EditTable.Stream->SetStringByName(Str("@FLD@ExecArgs"), 0, Str("/setup"));
    EditTable.Stream->SetBoolean(XFirst, 0, true);
    return true;
  };
  std::vector<std::pair<int32_t, int32_t>> Went;
  ItemChangeHost.GoToBoundRows = [&](int32_t Kind, int32_t Slot, int32_t Id, int32_t) {
    Went.emplace_back(Kind, Slot);
    EXPECT_NE(Id, 0);
  };
  Create->Click();
  ASSERT_EQ(Info_Executions.Stream->RowCount(), 2);
  const int32_t Id = Int(Info_Files, "@FLD@FileExecId", File);
  EXPECT_NE(Id, 0);
  EXPECT_EQ(Int(Info_Executions, "@FLD@FileExecId", 1), Id);
  EXPECT_EQ(Int(Info_Executions, "@FLD@3264", 1), 3);
  EXPECT_EQ(S(Info_Executions.Stream->GetStringByName(Str("@FLD@ExecArgs"), 1)), "/setup");
  EXPECT_FALSE(Info_Executions.Stream->GetBoolean(XFirst, 1));
  EXPECT_EQ(S(Info_Executions.Stream->GetStringByName(Str("@FLD@LinkLinked"), 1)),
            "C:\\App\\b.exe");
  ASSERT_EQ(Went.size(), 1u);
  EXPECT_EQ(Went[0], std::make_pair(int32_t(ilExecutions), 4));

  // The default go-to selects the bound row.
  ItemChangeHost.GoToBoundRows = nullptr;
  SelectTableRows(Info_Files, File, File, 0);
  RestoreGridSelection(Info_Files, 0); // the list's grid shows it
  GoTo->Click();
  EXPECT_EQ(Info_Executions.Views[0].DataRow, 1);
  SelectTableRows(Info_Files, 0, 0, 0);
  RestoreGridSelection(Info_Files, 0); // the list's grid shows it
  Back->Click();
  EXPECT_EQ(Info_Files.Views[0].DataRow, File);

  // The binding follows a rename made after New.
  Info_Files.Stream->SetStringByName(Str("@FLD@FileOut"), File, Str("c.exe"));
  EXPECT_EQ(S(Info_Executions.Stream->GetStringByName(Str("@FLD@LinkLinked"), 1)),
            "C:\\App\\c.exe");
}

} // namespace

// A project whose files list is outdated: the check after reading asks
// once; after either answer the builder is idle again and saves.
TEST_F(ItemChangesTest, TheCheckAfterReadingLeavesTheBuilderIdle) {
  const std::string Dir = std::string(ZUD_BINARY_DIR) + "\\ui\\main\\item_check_test";
  CreateDirectoryA(Dir.c_str(), nullptr);
  const std::string Path = Dir + "\\outdated.zud";
  AddFile("C:\\App", "a.exe");
  ASSERT_TRUE(SaveProject(Str(Path.c_str()), 0));
  WritePrefBool(Str("Files"), Str("AutoRefresh"), true);
  {
    TScriptService Script;
    Script.ExpectMessageDialog("Warning", [](const Str&, const std::vector<Str>&) { return mrNo; });
    ASSERT_TRUE(F->LoadProjectFile(Str(Path.c_str())));
  }
  WritePrefBool(Str("Files"), Str("AutoRefresh"), false);
  EXPECT_FALSE(F->ProjectBusy());
  EXPECT_EQ(F->ItemRunDepth, 0);
  EXPECT_EQ(F->RoadBusy, 0);
  DeleteFileA(Path.c_str());
  RemoveDirectoryA(Dir.c_str());
}

// New on a large project: the lists and grids hear of each emptied table
// once, not once per row (a per-row redraw took minutes for 8,000 files).
TEST_F(ItemChangesTest, NewEmptiesALargeListInOneNotification) {
  struct TCount {
    int32_t Calls = 0;
    uint32_t Flags = 0;
  } Heard;
  TMFldStream& T = *Info_Files.Stream;
  const int32_t Empty = F->Grid_Files->RowCount(); // a header and a blank row
  BeginTableUpdate(Info_Files);
  for (int32_t I = 0; I < 8000; ++I) AddFile("C:\\Big", ("f" + std::to_string(I)).c_str());
  EndTableUpdate(Info_Files);
  ASSERT_EQ(F->Grid_Files->RowCount(), 1 + 8000);
  // Heard last, where the grid handler hears.
  AddTableListener(Info_Files, TStreamMethod{[](void* O, TMMemStream*, uint32_t Flags, int32_t,
                                                int32_t, intptr_t) {
                                               auto& C = *static_cast<TCount*>(O);
                                               ++C.Calls;
                                               C.Flags |= Flags;
                                             },
                                             &Heard});
  const int32_t Last = T.ListenerCount() - 1;
  F->ResetProject();
  T.SetListener(Last, TStreamMethod{});
  EXPECT_EQ(T.RowCount(), 0);
  EXPECT_LE(Heard.Calls, 3);
  EXPECT_TRUE(Heard.Flags & scDeleted);
  EXPECT_EQ(F->Grid_Files->RowCount(), Empty);
}
