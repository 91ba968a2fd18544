// The updating versions' actions and the package kind they give, the fix of
// rows a chosen kind does not allow, and the support libraries' checks, on
// the project's real tables with scripted dialogs.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_enums.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "tables/MemObj.h"
#include "ui/main/languages/UZUD_181_UpdatingVersions.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/vcl/VclTest.h"

namespace {

std::string S(const Str& T) {
  return std::string(T.View());
}

// One answer of the product dialog: empty Action means Cancel.
struct TProduct {
  std::string Name, Action;
};

class UpdatingVersionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    VclTest::InitTests();
    InitUZUD_181_Const();
    CreateProjectItemTables(nullptr);
    ResetUpdatingHost();
    GetPackageKind(); // the empty tables: a stand-alone package
    UpdatingHost.AskProduct = [this](Str& Name, Str& Action, int32_t Parameter, const Str& Message,
                                     bool Edit) {
      Asked.push_back({S(Name), S(Action)});
      Parameters.push_back(Parameter);
      Messages.push_back(S(Message));
      Edits.push_back(Edit);
      EXPECT_FALSE(Products.empty()) << "unexpected product dialog";
      if (Products.empty()) return false;
      const TProduct P = Products.front();
      Products.erase(Products.begin());
      if (P.Action.empty()) return false;
      Name = Str(P.Name);
      Action = Str(P.Action);
      return true;
    };
    UpdatingHost.AskFixAction = [this](const Str& Product, const Str& Action, const Str& Kind) {
      FixQuestions.push_back(S(Product) + "|" + S(Action) + "|" + S(Kind));
      EXPECT_FALSE(FixAnswers.empty()) << "unexpected question about " << S(Product);
      if (FixAnswers.empty()) return 21;
      const int32_t A = FixAnswers.front();
      FixAnswers.erase(FixAnswers.begin());
      return A;
    };
    UpdatingHost.Warning = [this](const Str&, const Str& T) { Warnings.push_back(S(T)); };
    UpdatingHost.Error = [this](const Str&, const Str& T) { Errors.push_back(S(T)); };
    UpdatingHost.AskYesNo = [this](const Str&, const Str& T) {
      Questions.push_back(S(T));
      return Yes;
    };
    UpdatingHost.ShowPackageKind = [this] { ++KindShown; };
  }
  void TearDown() override {
    EXPECT_TRUE(Products.empty()) << "dialog answers left";
    EXPECT_TRUE(FixAnswers.empty()) << "fix answers left";
    ResetUpdatingHost();
    FreeProjectItemTables();
    DoneUZUD_181_Const();
  }

  TMFldStream& V() { return *Info_ExVersions.Stream; }
  int32_t AddVersion(const char* Name, const char* Action) {
    const int32_t R = V().AppendRecord(nullptr);
    V().SetStringByName(Str("Name"), R, Str(Name));
    V().SetStringByName(Str("Mode"), R, Str(Action));
    V().SetIntegerByName(Str("ModeI"), R, UpdateModeFromText(Str(Action)));
    return R;
  }
  // "Name=Action(value)" per row, joined by ";".
  std::string Rows() {
    std::string Out;
    for (int32_t R = 0; R < V().RowCount(); ++R)
      Out += S(V().GetStringByName(Str("Name"), R)) + "=" + S(V().GetStringByName(Str("Mode"), R)) +
             "(" + std::to_string(V().GetIntegerByName(Str("ModeI"), R)) + ");";
    return Out;
  }

  std::vector<TProduct> Products, Asked;
  std::vector<int32_t> Parameters, FixAnswers;
  std::vector<std::string> Messages, FixQuestions, Warnings, Errors, Questions;
  std::vector<bool> Edits;
  bool Yes = true;
  int32_t KindShown = 0;
};

const char* const kAddOnRefused = "The 'Add-on' option can't be specified";
const char* const kOverwriteRefused = "An 'Overwrite' or 'Overwrite and replace links'";

TEST_F(UpdatingVersionsTest, AddOnAndUpdatingActionsExcludeEachOther) {
  struct {
    std::vector<const char*> Present;
    const char* Action;
    int32_t ExceptRow;
    bool Allowed;
    const char* Warning;
  } const Cases[] = {
      {{"Overwrite"}, "Add-on", -1, false, kAddOnRefused},
      {{"Uninstall and reinstall"}, "Add-on", -1, false, kAddOnRefused},
      {{"Add-on"}, "Overwrite", -1, false, kOverwriteRefused},
      {{"Add-on"}, "Remove old links and overwrite", -1, false, kOverwriteRefused},
      // Only "Add-on" itself excludes the updating actions.
      {{"Overwrite"}, "Add-on with old components removal", -1, true, nullptr},
      {{"Add-on"}, "Notify", -1, true, nullptr},
      {{"Notify", "Abort"}, "Overwrite", -1, true, nullptr},
      // The row being edited does not count against itself.
      {{"Overwrite"}, "Add-on", 0, true, nullptr},
      {{"Notify", "Overwrite"}, "Add-on", 0, false, kAddOnRefused},
      // A text that is no action is never stored.
      {{}, "Overwrite all", -1, false, nullptr},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.Action) + " except " + std::to_string(C.ExceptRow));
    V().DeleteRows(0, V().RowCount());
    Warnings.clear();
    for (const char* A : C.Present) AddVersion("P", A);
    EXPECT_EQ(CheckUpdateActionAllowed(Str(C.Action), C.ExceptRow), C.Allowed);
    if (C.Warning) {
      ASSERT_EQ(Warnings.size(), 1u);
      EXPECT_EQ(Warnings[0].rfind(C.Warning, 0), 0u) << Warnings[0];
    } else {
      EXPECT_TRUE(Warnings.empty());
    }
  }
}

TEST_F(UpdatingVersionsTest, TheActionsGiveThePackageKind) {
  struct {
    std::vector<const char*> Actions;
    int32_t Kind;
    bool AddOn;
  } const Cases[] = {
      {{}, pkStandAlone, false},
      {{"Notify", "Abort", "Notify (Exit)"}, pkStandAlone, false},
      {{"Notify", "Overwrite"}, pkUpdating, false},
      {{"Uninstall and reinstall"}, pkUpdating, false},
      {{"Add-on with old components removal"}, pkAddOn, false},
      {{"Abort", "Add-on"}, pkAddOn, true},
      // Updating wins over add-on in a list that holds both.
      {{"Add-on with old components removal", "Overwrite"}, pkUpdating, false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Kind);
    V().DeleteRows(0, V().RowCount());
    for (const char* A : C.Actions) AddVersion("P", A);
    EXPECT_EQ(GetPackageKind(), C.Kind);
    EXPECT_EQ(CurrentPackageKind(), C.Kind);
    EXPECT_EQ(ProjectIsAddOn(), C.AddOn);
  }
  // An action text no one knows (a damaged file) adds nothing to the union.
  V().DeleteRows(0, V().RowCount());
  AddVersion("Odd", "Something");
  AddVersion("P", "Notify");
  EXPECT_EQ(GetUpdateActionsUnion(-1), 0x101);
  EXPECT_EQ(GetPackageKind(), pkStandAlone);
  EXPECT_FALSE(ProjectIsAddOn()) << "an unknown action is no add-on";
}

TEST_F(UpdatingVersionsTest, TheUpdatingRowsFollowTheActions) {
  struct {
    int32_t Union;
    bool Removable, Constrained;
  } const Cases[] = {{0x0, false, false}, {0x101, false, false}, {0x2, false, true},
                     {0x4, false, true},  {0x10, false, true},   {0x20, true, true},
                     {0x40, true, true},  {0x1, false, false}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Union);
    const TUpdatingRowsShown R = UpdatingRowsFor(C.Union);
    EXPECT_EQ(R.Removable, C.Removable);
    EXPECT_EQ(R.Constrained, C.Constrained);
  }
}

TEST_F(UpdatingVersionsTest, AStandAloneChoiceAsksOnlyAboutTheConflictingRows) {
  AddVersion("Viewer", "Notify");
  AddVersion("Editor", "Overwrite");
  AddVersion("Tools", "Add-on with old components removal");
  EXPECT_EQ(ScanVersionsForKind(pkStandAlone, false), svConflict | svRequired);
  EXPECT_EQ(ScanVersionsForKind(pkUpdating, false), svConflict | svRequired);
  // Delete the first conflicting row, then the second.
  FixAnswers = {11, 11};
  SetPackageKind(pkStandAlone);
  EXPECT_EQ(FixQuestions, (std::vector<std::string>{"Editor|Overwrite|Stand-alone package",
                                                    "Tools|Add-on with old components "
                                                    "removal|Stand-alone package"}));
  EXPECT_EQ(Rows(), "Viewer=Notify(257);");
  EXPECT_EQ(CurrentPackageKind(), pkStandAlone);
  EXPECT_GE(KindShown, 1);
}

TEST_F(UpdatingVersionsTest, AnEditThatStillConflictsIsAskedAgain) {
  AddVersion("Editor", "Overwrite");
  AddVersion("Viewer", "Notify");
  // Edit, the dialog cancelled; Edit, still an updating action; Edit to an
  // add-on action.
  FixAnswers = {24, 24, 24};
  Products = {{"", ""}, {"Editor", "Uninstall and reinstall"}, {"Editor 2", "Add-on"}};
  const int32_t R = ScanVersionsForKind(pkAddOn, true);
  EXPECT_EQ(FixQuestions.size(), 3u);
  EXPECT_EQ(R & svCancelled, 0);
  EXPECT_NE(R & svRequired, 0);
  // Each edit starts from the row's values and offers the kind's actions.
  ASSERT_EQ(Asked.size(), 3u);
  EXPECT_EQ(Asked[0].Action, "Overwrite");
  EXPECT_EQ(Parameters[0], pkAddOn);
  EXPECT_TRUE(Edits[0]);
  EXPECT_EQ(Rows(), "Editor 2=Add-on(16);Viewer=Notify(257);");
  EXPECT_EQ(ScanVersionsForKind(pkAddOn, false), svRequired);
}

TEST_F(UpdatingVersionsTest, ACancelledFixLeavesTheTableExactlyAsItWas) {
  AddVersion("A", "Overwrite");
  AddVersion("B", "Notify");
  AddVersion("C", "Remove old links and overwrite");
  AddVersion("D", "Uninstall and reinstall");
  // A message text of a row that an answer would delete.
  SetRowLinkedText(Info_ExVersions, 2, 0, Str("Message of A"), Str());
  V().SetStringByName(Str("BGroups"), 2, Str("G1;G2"));
  GetPackageKind();
  ASSERT_EQ(CurrentPackageKind(), pkUpdating);
  const std::string Before = Rows();
  const Str TextsBefore = PrjGlobalText;
  // Delete A, edit C to an add-on action, then Cancel on D.
  FixAnswers = {11, 24, 21};
  Products = {{"C2", "Add-on"}};
  SetPackageKind(pkAddOn);
  EXPECT_EQ(FixQuestions.size(), 3u);
  EXPECT_EQ(Rows(), Before);
  EXPECT_EQ(S(V().GetStringByName(Str("BGroups"), 2)), "G1;G2");
  EXPECT_EQ(S(PrjGlobalText), S(TextsBefore));
  Str Message;
  GetRowLinkedText(Info_ExVersions, 2, 0, Message, Str());
  EXPECT_EQ(S(Message), "Message of A");
  // The field shows the kind the rows still give.
  EXPECT_EQ(CurrentPackageKind(), pkUpdating);
  EXPECT_GE(KindShown, 1);
}

TEST_F(UpdatingVersionsTest, AChosenKindAsksForAProductItRequires) {
  // Cancelled: the kind stays what the (empty) list gives.
  Products = {{"", ""}};
  SetPackageKind(pkUpdating);
  EXPECT_EQ(CurrentPackageKind(), pkStandAlone);
  EXPECT_EQ(V().RowCount(), 0);
  ASSERT_EQ(Parameters.size(), 1u);
  EXPECT_EQ(Parameters[0], pkUpdating | 0x8000);
  EXPECT_NE(Messages[0].find("'Updating package' required"), std::string::npos);
  EXPECT_FALSE(Edits[0]);
  // Given: the row is added and the kind taken.
  Products = {{"Suite", "Overwrite"}};
  SetPackageKind(pkUpdating);
  EXPECT_EQ(CurrentPackageKind(), pkUpdating);
  EXPECT_EQ(Rows(), "Suite=Overwrite(4);");
  // An add-on: the updating row is fixed first, then a product is asked.
  FixAnswers = {11};
  Products = {{"Base", "Add-on"}};
  SetPackageKind(pkAddOn);
  EXPECT_EQ(Parameters.back(), pkAddOn | 0x8000);
  EXPECT_NE(Messages.back().find("'Add-on package' required"), std::string::npos);
  EXPECT_EQ(Rows(), "Base=Add-on(16);");
  EXPECT_EQ(CurrentPackageKind(), pkAddOn);
  EXPECT_TRUE(ProjectIsAddOn());
}

TEST_F(UpdatingVersionsTest, TheCommandsKeepTheActionsConsistent) {
  AddVersion("Suite", "Overwrite");
  // A refused action: the dialog ended with OK, no row added.
  Products = {{"Base", "Add-on"}};
  EXPECT_TRUE(AddUpdatingVersion(pkUpdating, Str()));
  EXPECT_EQ(Warnings.size(), 1u);
  EXPECT_EQ(Rows(), "Suite=Overwrite(4);");
  // Edit to an add-on action is allowed for the only row.
  Products = {{"Base", "Add-on"}};
  EXPECT_TRUE(EditUpdatingVersion(0));
  EXPECT_EQ(Rows(), "Base=Add-on(16);");
  Products = {{"Suite", "Notify"}};
  EXPECT_TRUE(AddUpdatingVersion(pkStandAlone, Str()));
  EXPECT_EQ(MoveUpdatingVersion(1, -1), 0);
  EXPECT_EQ(MoveUpdatingVersion(0, -1), -1);
  EXPECT_EQ(Rows(), "Suite=Notify(257);Base=Add-on(16);");
  // Remove asks; No keeps the row.
  Yes = false;
  EXPECT_FALSE(RemoveUpdatingVersion(0));
  Yes = true;
  EXPECT_TRUE(RemoveUpdatingVersion(0));
  EXPECT_EQ(Rows(), "Base=Add-on(16);");
  ASSERT_EQ(Questions.size(), 2u);
  EXPECT_EQ(Questions[0], "This will remove the selected item.|nDo you want to continue with it ?");
  // Without a current row nothing asks and nothing changes.
  EXPECT_FALSE(EditUpdatingVersion(-1));
  EXPECT_FALSE(RemoveUpdatingVersion(-1));
  EXPECT_EQ(MoveUpdatingVersion(-1, 1), -1);
  EXPECT_EQ(Questions.size(), 2u);
}

TEST_F(UpdatingVersionsTest, TheKindFallsBackWhenTheLastRowItRequiresGoes) {
  AddVersion("Viewer", "Notify");
  AddVersion("Suite", "Overwrite");
  AddVersion("Tools", "Uninstall and reinstall");
  ASSERT_EQ(GetPackageKind(), pkUpdating);
  // Another updating row still backs the kind.
  EXPECT_TRUE(RemoveUpdatingVersion(1));
  EXPECT_EQ(CurrentPackageKind(), pkUpdating);
  EXPECT_EQ(KindShown, 0);
  // Its last updating action edited away: the field follows the rows.
  Products = {{"Tools", "Notify (Exit)"}};
  EXPECT_TRUE(EditUpdatingVersion(1));
  EXPECT_EQ(CurrentPackageKind(), pkStandAlone);
  EXPECT_EQ(KindShown, 1);
  // The same for a removal.
  Products = {{"Base", "Add-on"}};
  SetPackageKind(pkAddOn);
  ASSERT_EQ(CurrentPackageKind(), pkAddOn);
  EXPECT_TRUE(RemoveUpdatingVersion(2));
  EXPECT_EQ(CurrentPackageKind(), pkStandAlone);
}

TEST_F(UpdatingVersionsTest, ALibraryIsListedOnce) {
  SetProjectFolderVariable(Str("VAR_PRJPATH"), Str("C:\\Proj"));
  Str Reference;
  WrapInVariableDelimiters(Str("VAR_PRJPATH"), Reference);
  std::vector<std::string> Paths;
  UpdatingHost.AskLibraryPath = [&](Str& Path, bool) {
    EXPECT_FALSE(Paths.empty());
    if (Paths.empty()) return false;
    Path = Str(Paths.front());
    Paths.erase(Paths.begin());
    return true;
  };
  TMFldStream& L = *Info_SupportDLL.Stream;
  Paths = {S(Reference) + "\\check.dll"};
  EXPECT_TRUE(AddSupportLibrary());
  Paths = {"c:/proj/CHECK.DLL", "C:\\Proj\\other.dll"};
  // The same file written otherwise is refused; another is appended.
  EXPECT_FALSE(AddSupportLibrary());
  EXPECT_EQ(Errors, std::vector<std::string>{"The specified DLL is already listed."});
  EXPECT_TRUE(AddSupportLibrary());
  ASSERT_EQ(L.RowCount(), 2);
  EXPECT_EQ(S(L.GetStringByName(Str("Desc"), 1)), "");
  // An edit may keep its own path, not take another row's.
  Paths = {"C:\\Proj\\other.dll", "C:\\Proj\\check.dll"};
  EXPECT_TRUE(EditSupportLibrary(1));
  EXPECT_FALSE(EditSupportLibrary(1));
  EXPECT_EQ(Errors.size(), 2u);
  EXPECT_EQ(S(L.GetStringByName(Str("Name"), 1)), "C:\\Proj\\other.dll");
  EXPECT_EQ(MoveSupportLibrary(1, -1), 0);
  EXPECT_EQ(S(L.GetStringByName(Str("Name"), 0)), "C:\\Proj\\other.dll");
  Yes = false;
  EXPECT_FALSE(RemoveSupportLibrary(0));
  Yes = true;
  EXPECT_TRUE(RemoveSupportLibrary(0));
  EXPECT_EQ(L.RowCount(), 1);
  EXPECT_EQ(Questions.back(),
            "The command will remove the current DLL.|nDo you want to continue ?");
  EXPECT_FALSE(EditSupportLibrary(-1));
  EXPECT_FALSE(RemoveSupportLibrary(5));
  SetProjectFolderVariable(Str("VAR_PRJPATH"), Str());
}

TEST_F(UpdatingVersionsTest, SpecialChangeNamesFollowTheirType) {
  EXPECT_EQ(S(SpecialChangeDisplayName(1, Str("PATH"))), "'PATH' environment variable");
  EXPECT_EQ(S(SpecialChangeDisplayName(2, Str(".abc"))), "File type associations for '.abc'");
  for (int32_t T : {1, 2}) EXPECT_EQ(SpecialChangeTypeOf(SpecialChangeTypeText(T)), T);
  EXPECT_EQ(SpecialChangeTypeOf(Str("Other")), 2);
}

} // namespace
