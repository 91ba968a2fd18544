// On the real main form: folder edits carried to subfolders and items,
// the refused edits and why, the folder popup, the trees' list filter, the
// reference pass, item descriptions, registry roots and the install-mode
// fill of older projects.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "project/files/UZUD_181_ImportExport_impl.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/utils/UZUD_181_Utils_changes.h"
#include "project/utils/UZUD_181_Utils_modes.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_FolderRefs.h"
#include "ui/main/items/UZUD_181_FolderTree.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

// Test texts write the delimiters as "<" and ">" (MainFormTestUtil.h).
const auto P = Delimited;
// Turns stored text back into the "<" and ">" form, so an expected string reads like the one that
// P took in.
const auto Shown = ShownDelimited;
const auto AddRow = AddTableRow;
// Joins one field of the rows in row order, with ";" after each value. A table without rows gives
// "", so a comparison checks the row count and order as well as the texts.
const auto Column = DelimitedColumn;

// Opens a real main form and fills the global tables with a small known project. The tests address
// folders by row number, so the order of the AddRow calls in SetUp is part of their expectations:
// 0 is <@PF>, 1 <@CF>, 2 App, 3 <App>\Sub, 4 <@PF>\Old and 5 <@PF>\Old\Deep.
class FoldersTest : public ::testing::Test {
public:
  FoldersTest() : Dog(120000) {}

protected:
  // Also called by hand from a test that needs the starting project again for each of its cases,
  // so it must work any number of times within one fixture object.
  void SetUp() override {
    InitTests();
    F = OpenMainForm();
    // Only the test's own folders: a new project's predefined ones go.
    for (TMainStream_Info* T :
         {&Info_FilesFolders, &Info_TempFilesFolders, &Info_LinksFolders, &Info_RegsFolders})
      T->Stream->Clear();
    // Two predefined folders, a named one with a subfolder through its
    // reference, and a plain one with a subfolder written out.
    for (const char* V : {"<@PF>", "<@CF>"}) AddRow(Info_FilesFolders, {{"Value", V}});
    // Row 2 has both a name and a path, so items can call it <App> while its real place is
    // <@PF>\App.
    AddRow(Info_FilesFolders, {{"Name", "App"}, {"Value", "<@PF>\\App"}});
    AddRow(Info_FilesFolders, {{"Value", "<App>\\Sub"}});
    // Row 4 has no name. Its subfolder and items spell out its path, so renaming it means
    // rewriting those texts, whereas moving App leaves the texts that say <App> as they are.
    AddRow(Info_FilesFolders, {{"Value", "<@PF>\\Old"}});
    AddRow(Info_FilesFolders, {{"Value", "<@PF>\\Old\\Deep"}});
    // Row 0 is the one file given a full output path, which the rename test below expects to
    // follow the folder.
    AddRow(Info_Files, {{"@FLD@FileDir", "<@PF>\\Old"},
                        {"@FLD@FileOut", "a.exe"},
                        {"@FLD@FullOutPath", "<@PF>\\Old\\a.exe"}});
    AddRow(Info_Files, {{"@FLD@FileDir", "<@PF>\\Old\\Deep"}, {"@FLD@FileOut", "b.dll"}});
    AddRow(Info_Files, {{"@FLD@FileDir", "<App>\\Sub"}, {"@FLD@FileOut", "c.dll"}});
    // <@PF>\Older begins with the same characters as <@PF>\Old but is another folder. It catches a
    // replacement that compares text without stopping at a level boundary.
    AddRow(Info_Files, {{"@FLD@FileDir", "<@PF>\\Older"}, {"@FLD@FileOut", "d.dll"}});
    // The folder path stands in the middle of the arguments here, so an edit has to find it inside
    // a longer text and not just at the start of a field.
    AddRow(Info_TempFiles, {{"@FLD@FileDir", "<@PF>\\Old"}, {"@FLD@ExecArgs", "/r <@PF>\\Old\\x"}});
    // The link lives in <@SM> but names the files folder in its working directory and icon, and
    // the look-alike in its arguments. The first two must follow a rename and the last must not.
    AddRow(Info_Links, {{"@FLD@FileDir", "<@SM>"},
                        {"@FLD@WrkDir", "<@PF>\\Old"},
                        {"@FLD@Icon", "<@PF>\\Old\\a.exe"},
                        {"@FLD@ExecArgs", "/d <@PF>\\Older"}});
  }
  // The reference host and the row-count override are globals, not members of the form. Closing
  // the form would not reset them, and a hook set by one test would reach the next.
  void TearDown() override {
    CloseMainForm(F);
    ResetFolderRefsHost();
    PredefinedFolderRowsOf = nullptr;
  }
  // A member and not a local of SetUp, so one watchdog spans the whole test, including the
  // repeated openings of the form.
  TWatchdog Dog;
  TFormMain* F = nullptr;
};

// ---- Renames, moves and removals ----

TEST_F(FoldersTest, EditsReachSubfoldersAndItems) {
  // One edit and the full columns expected after it. Untouched values are written out too, so a
  // change that reaches too far fails as surely as one that is missed.
  struct TCase {
    const char* What;
    int32_t Row;                   // the folder row edited
    // For a removal both are empty. An empty name with a path is an unnamed folder, as in the
    // first case, where row 4 becomes <@PF>\New and row 5 follows as <@PF>\New\Deep.
    const char *NewName, *NewPath; // both empty: removed
    // An empty TempArgs means that the temporary file's row itself is gone: it sat in <@PF>\Old
    // and is deleted with that folder. The link columns keep their values in the same case.
    const char *Folders, *FileDirs, *TempArgs, *LinkWork, *LinkIcon;
  } const Cases[] = {
      {"plain folder renamed", 4, "", "<@PF>\\New",
       "<@PF>;<@CF>;<@PF>\\App;<App>\\Sub;<@PF>\\New;<@PF>\\New\\Deep;",
       "<@PF>\\New;<@PF>\\New\\Deep;<App>\\Sub;<@PF>\\Older;", "/r <@PF>\\New\\x;", "<@PF>\\New;",
       "<@PF>\\New\\a.exe;"},
      {"variable renamed", 2, "Main", "<@PF>\\App",
       "<@PF>;<@CF>;<@PF>\\App;<Main>\\Sub;<@PF>\\Old;<@PF>\\Old\\Deep;",
       "<@PF>\\Old;<@PF>\\Old\\Deep;<Main>\\Sub;<@PF>\\Older;", "/r <@PF>\\Old\\x;", "<@PF>\\Old;",
       "<@PF>\\Old\\a.exe;"},
      {"named folder moved", 2, "App", "<@CF>\\App",
       "<@PF>;<@CF>;<@CF>\\App;<App>\\Sub;<@PF>\\Old;<@PF>\\Old\\Deep;",
       "<@PF>\\Old;<@PF>\\Old\\Deep;<App>\\Sub;<@PF>\\Older;", "/r <@PF>\\Old\\x;", "<@PF>\\Old;",
       "<@PF>\\Old\\a.exe;"},
      {"name introduced", 4, "Legacy", "<@PF>\\Old",
       "<@PF>;<@CF>;<@PF>\\App;<App>\\Sub;<@PF>\\Old;<Legacy>\\Deep;",
       "<Legacy>;<Legacy>\\Deep;<App>\\Sub;<@PF>\\Older;", "/r <Legacy>\\x;", "<Legacy>;",
       "<Legacy>\\a.exe;"},
      {"plain folder removed", 4, "", "", "<@PF>;<@CF>;<@PF>\\App;<App>\\Sub;",
       "<App>\\Sub;<@PF>\\Older;", "", "<@PF>\\Old;", "<@PF>\\Old\\a.exe;"},
      {"named folder removed", 2, "", "", "<@PF>;<@CF>;<@PF>\\Old;<@PF>\\Old\\Deep;",
       "<@PF>\\Old;<@PF>\\Old\\Deep;<@PF>\\Older;", "/r <@PF>\\Old\\x;", "<@PF>\\Old;",
       "<@PF>\\Old\\a.exe;"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    // The framework has already run SetUp once, so closing comes first. Each case then starts from
    // the original six folders, and the framework's own TearDown closes the last form.
    TearDown();
    SetUp();
    TMainStream_Info& T = Info_FilesFolders;
    // The old name and path are read before the edit because the edit overwrites them in the row,
    // and it needs them to recognise the references to replace.
    const Str Name = T.Stream->GetStringByName(Str("Name"), C.Row);
    const Str Path = T.Stream->GetStringByName(Str("Value"), C.Row);
    // The fourth argument tells an existing entry (false) from a new one (true). The new path and
    // name come after the description, and the old path comes last.
    EXPECT_TRUE(F->EditFolderEntry(T, C.Row, Name, false, true, Str(), P(C.NewPath), P(C.NewName),
                                   Str(), Path));
    // With the name introduced, row 4 keeps its own value <@PF>\Old, since a folder can't be
    // written through itself, while row 5 becomes <Legacy>\Deep.
    EXPECT_EQ(Column(T, "Value"), C.Folders);
    EXPECT_EQ(Column(Info_Files, "@FLD@FileDir"), C.FileDirs);
    EXPECT_EQ(Column(Info_TempFiles, "@FLD@ExecArgs"), C.TempArgs);
    // Links are never deleted with a folder; a look-alike folder stays.
    EXPECT_EQ(Column(Info_Links, "@FLD@WrkDir"), C.LinkWork);
    EXPECT_EQ(Column(Info_Links, "@FLD@Icon"), C.LinkIcon);
    EXPECT_EQ(Column(Info_Links, "@FLD@ExecArgs"), "/d <@PF>\\Older;");
    // The edit must have applied and emptied its rename log. An entry left behind would be
    // replayed on the items by a later pass.
    EXPECT_EQ(F->FolderRenameLog->Count(), 0);
  }
}

TEST_F(FoldersTest, ARenamedFoldersFilesTakeTheNewOutputPath) {
  TMainStream_Info& T = Info_FilesFolders;
  // A failed edit ends the test here, since the checks below would only repeat that failure.
  ASSERT_TRUE(F->EditFolderEntry(T, 4, Str(), false, true, Str(), P("<@PF>\\New"), Str(), Str(),
                                 P("<@PF>\\Old")));
  EXPECT_EQ(Shown(Info_Files.Stream->GetStringByName(Str("@FLD@FullOutPath"), 0)),
            "<@PF>\\New\\a.exe");
  // The list's change handler carried the old output path to the fields
  // that name it and let it go.
  EXPECT_EQ(Shown(Info_Files.Stream->GetStringByName(Str("@FLD@FullOutPathOld"), 0)), "");
  // The edited description stays with the row; an edit that changes
  // nothing else stores only it.
  ASSERT_TRUE(F->EditFolderEntry(T, 4, Str(), false, true, Str("Docs"), P("<@PF>\\New"), Str(),
                                 Str(), P("<@PF>\\New")));
  // Old and new path are equal in the second edit, so this also shows that an edit without a path
  // change is accepted and not refused as "already present".
  EXPECT_EQ(T.Stream->GetStringByName(Str("Desc"), 4), "Docs");
  EXPECT_EQ(Shown(T.Stream->GetStringByName(Str("Value"), 4)), "<@PF>\\New");
}

// All cases share one opened project, unlike the accepted edits above. That works because a
// refused edit has to leave the tables as they were, which is compared after each case.
TEST_F(FoldersTest, RefusedEditsSayWhyAndChangeNothing) {
  struct TCase {
    const char* What;
    // The row also decides which old name and path are handed in: a new entry has neither, so both
    // are passed empty.
    int32_t Row; // -1: a new entry
    const char *NewName, *NewPath, *Warning;
  } const Cases[] = {
      {"unknown first level", -1, "", "<@XX>\\Tools",
       "The specified path does not begin with a known folder."},
      {"plain path outside every folder", -1, "", "C:\\Tools",
       "The specified path does not begin with a known folder."},
      {"path missing", -1, "Tools", "", "The path is missing!"},
      {"root folder three levels deep", -1, "", "<@PF>\\App\\...",
       "The specified folder can't be moved there."},
      {"upper folder under a plain level", -1, "", "<@PF>\\App\\..",
       "The specified folder can't be moved there."},
      {"folder moved into its own subfolder", 4, "", "<@PF>\\Old\\Deep\\Old",
       "The specified folder can't be moved there."},
      {"own reference in the path", 2, "App", "<App>\\Inner",
       "The specified path contains a bad variable reference."},
      {"path present", -1, "", "<@PF>\\Old\\Deep", "The specified path is already present!"},
      {"path present through a reference", -1, "", "<@PF>\\App\\Sub",
       "The specified path is already present!"},
      {"name present", -1, "App", "<@PF>\\Tools",
       "The specified variable name is already present!"},
  };
  // Folder paths and file folders in one text, so a refusal that came after part of the work was
  // already done shows up in either table.
  const std::string Before =
      Column(Info_FilesFolders, "Value") + Column(Info_Files, "@FLD@FileDir");
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    TScriptService Service;
    // The script answers the warning in place of a user and compares its whole text, because
    // several of the refusals differ in nothing but the reason given.
    Service.ExpectMessageDialog("Warning", [&](const Str& Text, const std::vector<Str>&) {
      EXPECT_EQ(Text.View(), C.Warning);
      return IDOK;
    });
    TMainStream_Info& T = Info_FilesFolders;
    const bool New = C.Row < 0;
    const Str Name = New ? Str() : T.Stream->GetStringByName(Str("Name"), C.Row);
    const Str Path = New ? Str() : T.Stream->GetStringByName(Str("Value"), C.Row);
    // For "path present through a reference", <@PF>\App\Sub matches no stored value literally. Row
    // 3 holds <App>\Sub, and with App replaced by <@PF>\App the two are the same folder.
    EXPECT_FALSE(F->EditFolderEntry(T, C.Row, Name, New, true, Str(), P(C.NewPath), P(C.NewName),
                                    Str(), Path));
    EXPECT_EQ(Column(Info_FilesFolders, "Value") + Column(Info_Files, "@FLD@FileDir"), Before);
  }
  // Without warnings (the imports) nothing is asked, and still nothing added.
  TScriptService Quiet;
  EXPECT_FALSE(F->AddFolderPathTo(Info_FilesFolders, Str(), P("<@XX>\\Tools")));
  EXPECT_EQ(Column(Info_FilesFolders, "Value") + Column(Info_Files, "@FLD@FileDir"), Before);
}

// Relative levels are accepted directly below a predefined folder, and ".." again below "..". The
// refused-edits test holds the opposite cases, where they follow a plain level such as App.
TEST_F(FoldersTest, NewFoldersGoUnderKnownFoldersOnly) {
  const struct {
    const char* Path;
    bool Added;
  } Cases[] = {{"<@PF>\\Tools", true}, {"<App>\\Plugins", true}, {"<@CF>\\..", true},
               {"<@CF>\\...", true},   {"<@PF>\\..\\..", true},  {"<Nowhere>\\X", false}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Path);
    // The count before the addition is also the index the new row gets, as rows are appended. The
    // lookup below relies on this.
    const int32_t Rows = Info_FilesFolders.Stream->RowCount();
    EXPECT_EQ(F->AddFolderPathTo(Info_FilesFolders, Str(), P(C.Path)), C.Added);
    EXPECT_EQ(Info_FilesFolders.Stream->RowCount(), Rows + (C.Added ? 1 : 0));
    if (C.Added) {
      // Looking the path up again proves that it was stored in a form the search recognises, not
      // merely that some row was added.
      EXPECT_EQ(FindFolderRowByPath(Info_FilesFolders, P(C.Path)), Rows);
    }
  }
  // The context table decides where AddFolderPath goes; none: nowhere.
  F->FileFolderTreeKind = 0;
  EXPECT_FALSE(F->AddFolderPath(Str(), P("<@PF>\\Other")));
  // Kind 4 selects the temporary files' folders. The table was emptied in SetUp, so it first needs
  // a predefined folder for the new path to begin with.
  F->FileFolderTreeKind = 4;
  AddRow(Info_TempFilesFolders, {{"Value", "<@T>"}});
  EXPECT_TRUE(F->AddFolderPath(Str(), P("<@T>\\Work")));
  EXPECT_EQ(Column(Info_TempFilesFolders, "Value"), "<@T>;<@T>\\Work;");
}

// Runs the same folder routines on the registry and shortcut tables, whose items name their folder
// in other fields or tables than the files do.
TEST_F(FoldersTest, RegistryKeysAndShortcutFoldersTakeTheirItems) {
  AddRow(Info_RegsFolders, {{"Value", "<@HKLMSW>"}});
  AddRow(Info_RegsFolders, {{"Value", "<@HKLMSW>\\Vendor"}});
  for (const char* K : {"<@HKLMSW>\\Vendor", "<@HKLMSW>\\Other", "<@HKLMSW>\\Vendor"})
    AddRow(Info_Regs, {{"@FLD@RegKey", K}});
  // Adds a third folder row below Vendor, so the removal that follows has a subfolder to take
  // along.
  EXPECT_TRUE(F->AddRegistryKeyFolder(P("<@HKLMSW>\\Vendor\\App")));
  // Called directly, without the confirmation that the menu command asks for. Removing row 1 takes
  // Vendor, its subfolder App and the two values under Vendor.
  F->RemoveFolderEntry(Info_RegsFolders, 1);
  EXPECT_EQ(Column(Info_RegsFolders, "Value"), "<@HKLMSW>;");
  // The remaining value's key has no folder row of its own. Having no folder is no reason for an
  // item to be deleted.
  EXPECT_EQ(Column(Info_Regs, "@FLD@RegKey"), "<@HKLMSW>\\Other;");

  AddRow(Info_LinksFolders, {{"Value", "<@SM>"}});
  AddRow(Info_LinksFolders, {{"Value", "<@SM>\\Tools"}});
  AddRow(Info_Links, {{"@FLD@FileDir", "<@SM>\\Tools"}});
  ASSERT_TRUE(F->EditFolderEntry(Info_LinksFolders, 1, Str(), false, true, Str(), P("<@SM>\\Kit"),
                                 Str(), Str(), P("<@SM>\\Tools")));
  // The first entry is the fixture's link in <@SM>, the parent of the renamed folder, which must
  // stay as it is.
  EXPECT_EQ(Column(Info_Links, "@FLD@FileDir"), "<@SM>;<@SM>\\Kit;");
}

// Removing a folder of 100,000 files compacts the list once.
TEST_F(FoldersTest, RemovingAFolderWithManyFilesIsOnePass) {
  TMainStream_Info& T = Info_Files;
  // Looked up once, since the loop below uses it 110,000 times.
  const int32_t Dir = T.Stream->FieldIndexByName(Str("@FLD@FileDir"));
  const Str Old = P("<@PF>\\Old"), Other = P("<@PF>\\Other");
  // 100,000 files in the folder among 10,000 elsewhere.
  const int32_t N = 110000, InFolder = 100000;
  // Filled as a read project fills it: one bulk update, one allocation.
  T.Stream->SetGrowBytes(N * T.Stream->Records().ItemSize);
  // Must be switched off again before the removal is timed, so that the measured run works on a
  // table in its normal state.
  T.Stream->SetUpdating(true);
  for (int32_t I = 0; I < N; ++I) {
    const int32_t R = T.Stream->AddRecord(nullptr);
    // I % 11 is 0 for 10,000 of the 110,000 indexes (0, 11, 22 and so on), and those rows go to
    // Other. The remaining 100,000 go to Old.
    T.Stream->SetString(Dir, R, I % 11 ? Old : Other);
  }
  T.Stream->SetUpdating(false);
  T.Stream->SetGrowBytes(0);
  const int32_t Rows = T.Stream->RowCount();
  // A steady clock, so a change of the system time during the run can't distort the figure.
  const auto Start = std::chrono::steady_clock::now();
  F->RemoveFolderEntry(Info_FilesFolders, 4);
  const double Seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
  std::printf("[ figure ] folder removal with %d of %d file rows: %.3f s\n", InFolder + 2, Rows,
              Seconds);
  // The two extra rows are the fixture's a.exe in <@PF>\Old and b.dll in its subfolder Deep.
  EXPECT_EQ(T.Stream->RowCount(), Rows - InFolder - 2);
  // A generous bound: it is meant to catch a cost that grows with the square of the row count, not
  // small differences between machines.
  EXPECT_LT(Seconds, 3.0);
  // A sample is enough because the row count was already compared exactly. The step of 97 spreads
  // it over the whole table.
  for (int32_t R = 0; R < T.Stream->RowCount(); R += 97)
    EXPECT_NE(T.Stream->GetString(Dir, R), Old);
}

// ---- The popup and the trees ----

TEST_F(FoldersTest, ThePopupFollowsTheTreeAndTheSelectedFolder) {
  AddRow(Info_RegsFolders, {{"Value", "<@HKLMSW>"}});
  AddRow(Info_RegsFolders, {{"Value", "<@HKLMSW>\\Vendor"}});
  AddRow(Info_Regs, {{"@FLD@RegKey", "<@HKLMSW>\\Vendor"}});
  TTreeNT* Tree = F->TreeRegsFoldersGridRegs;
  ASSERT_TRUE(Tree && F->PUFolders);
  EXPECT_EQ(Tree->PopupMenu(), F->PUFolders);
  // The number attached to a folder node is its row plus one: the root is row 0 and gets 1, Vendor
  // is row 1 and gets 2. The files trees below follow the same rule, with 3 for App in row 2.
  TTreeNTNode* Root = Tree->Items()->AddObject(nullptr, P("<@HKLMSW>"), 1);
  TTreeNTNode* Key = Tree->Items()->AddChildObject(Root, Str("Vendor"), 2);
  // No real right-click happens here, so the tree the menu belongs to is set by hand before the
  // popup handler is called.
  F->PUFolders->SetPopupComponent(Tree);
  const struct {
    TTreeNTNode* Node;
    bool Own;
  } Cases[] = {{Root, false}, {Key, true}};
  for (const auto& C : Cases) {
    Tree->SetSelected(C.Node);
    F->PUFoldersPopup(F->PUFolders);
    EXPECT_EQ(F->FileFolderTreeKind, 3);
    EXPECT_EQ(F->MIFoldersNewItem->Caption(), "Add new key");
    EXPECT_EQ(F->MIFoldersRemove->Caption(), "Remove key");
    // Editing, moving and removing go together: all three are off for the predefined root and on
    // for the key below it.
    EXPECT_EQ(F->MIFoldersEdititem->Enabled(), C.Own);
    EXPECT_EQ(F->MIFoldersMove->Enabled(), C.Own);
    EXPECT_EQ(F->MIFoldersRemove->Enabled(), C.Own);
    EXPECT_FALSE(F->MIFolders_AddUpper->Visible());
  }
  // A predefined key is not removed, whatever is clicked.
  Tree->SetSelected(Root);
  {
    // No dialog is announced to this service, as the command has to return before it asks
    // anything.
    TScriptService None;
    F->MIFoldersRemoveClick(nullptr);
  }
  // The key with its values after "Yes"; "No" keeps both.
  Tree->SetSelected(Key);
  // "No" has to come first: it leaves the key in place for the second round, while "Yes" removes
  // it together with its value.
  for (int32_t Answer : {IDNO, IDYES}) {
    TScriptService Service;
    Service.ExpectMessageDialog(
        "Confirm key deletion.", [&](const Str& Text, const std::vector<Str>&) {
          EXPECT_NE(Shown(Text).find("<@HKLMSW>\\Vendor"), std::string::npos);
          return Answer;
        });
    F->MIFoldersRemoveClick(nullptr);
    EXPECT_EQ(Info_RegsFolders.Stream->RowCount(), Answer == IDYES ? 1 : 2);
    EXPECT_EQ(Info_Regs.Stream->RowCount(), Answer == IDYES ? 0 : 1);
  }

  // The files tree: relative folders offered where they may go.
  TTreeNT* Files = F->TreeFilesFoldersGridFiles;
  TTreeNTNode* PF = Files->Items()->AddObject(nullptr, P("<@PF>"), 1);
  TTreeNTNode* App = Files->Items()->AddChildObject(PF, Str("App"), 3);
  F->PUFolders->SetPopupComponent(Files);
  Files->SetSelected(PF);
  F->PUFoldersPopup(F->PUFolders);
  EXPECT_EQ(F->MIFoldersNewItem->Caption(), "Add new folder");
  EXPECT_TRUE(F->MIFolders_AddUpper->Visible());
  EXPECT_TRUE(F->MIFolders_AddUpper->Enabled());
  EXPECT_TRUE(F->MIFolders_AddRoot->Enabled());
  ASSERT_TRUE(F->AddFolderPathTo(Info_FilesFolders, Str(), P("<@PF>\\..")));
  // The addition rebuilt the tree from the folders: its nodes are found
  // again by their keys.
  Files->SetSelected(FindNodeByFolderKey(P("<@PF>"), TTreeRef(32)));
  // The enabled states are worked out when the menu opens, so the handler has to run again after
  // the table or the selection has changed.
  F->PUFoldersPopup(F->PUFolders);
  EXPECT_FALSE(F->MIFolders_AddUpper->Enabled()); // it has one now
  EXPECT_TRUE(F->MIFolders_AddRoot->Enabled());
  App = FindNodeByFolderKey(P("<App>"), TTreeRef(32));
  ASSERT_NE(App, nullptr);
  Files->SetSelected(App);
  F->PUFoldersPopup(F->PUFolders);
  // App is a plain level below <@PF>, where the edit routine refuses ".." and "...", so the menu
  // doesn't offer them.
  EXPECT_FALSE(F->MIFolders_AddUpper->Enabled());
  EXPECT_FALSE(F->MIFolders_AddRoot->Enabled());
}

// "Add new folder": the folder dialog under the selected folder; a name
// another variable has is refused before anything is added.
TEST_F(FoldersTest, TheNewFolderCommandAsksUnderTheSelectedFolder) {
  TTreeNT* Files = F->TreeFilesFoldersGridFiles;
  TTreeNTNode* PF = Files->Items()->AddObject(nullptr, P("<@PF>"), 1);
  F->PUFolders->SetPopupComponent(Files);
  Files->SetSelected(PF);
  F->PUFoldersPopup(F->PUFolders);
  const struct {
    const char* Var;
    // "app" is refused although the table has "App": variable names are compared without regard to
    // case.
    bool Added;
  } Cases[] = {{"app", false}, {"Tools", true}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Var);
    const int32_t Rows = Info_FilesFolders.Stream->RowCount();
    // The click below doesn't return while the dialog is open, so the answers are given from idle
    // time. Returning false means that the dialog isn't there yet.
    TIdleScript Script({[&] {
      TFormNewEditItem* D = ItemDialogAt(0);
      if (!D) return false;
      // Value3 is the folder's own level, which is put below the selected <@PF>, and Value2 is the
      // variable name.
      D->SetValue3(Str("Tools"));
      D->SetValue2(Str(C.Var));
      D->UpdateOk();
      D->BtnOk->Click();
      return true;
    }});
    TScriptService Service;
    if (!C.Added)
      Service.ExpectMessageDialog("Warning", [](const Str& Text, const std::vector<Str>&) {
        EXPECT_NE(Text.View().find("The specified variable name is already present"),
                  std::string::npos);
        return IDOK;
      });
    F->MIFoldersNewItem->OnClick(F->MIFoldersNewItem);
    EXPECT_EQ(Info_FilesFolders.Stream->RowCount(), Rows + (C.Added ? 1 : 0));
  }
  // Searched by reference, so the row is found through its Name. The check of its Value then shows
  // that the path was built under the selected folder.
  const int32_t Row = FindFolderRowByPath(Info_FilesFolders, P("<Tools>"));
  ASSERT_GE(Row, 0);
  EXPECT_EQ(Shown(Info_FilesFolders.Stream->GetStringByName(Str("Value"), Row)), "<@PF>\\Tools");
}

TEST_F(FoldersTest, SelectingAFolderNodeFiltersItsList) {
  TTreeNT* Files = F->TreeFilesFoldersGridFiles;
  TTreeNTNode* Old = Files->Items()->AddObject(nullptr, P("<@PF>\\Old"), 5);
  // The attached 3 leads to row 2, which has a name, so the filter becomes <App>, the way items
  // write that folder, and not <@PF>\App.
  TTreeNTNode* App = Files->Items()->AddObject(nullptr, Str("App"), 3);
  F->Tree_FileFolders_GridFilesChange(Files, Old);
  EXPECT_EQ(F->FileFolderTreeKind, 1);
  EXPECT_EQ(Shown(Info_Files.Views[0].Filter.FolderText), "<@PF>\\Old");
  F->Tree_FileFolders_GridFilesChange(Files, App);
  EXPECT_EQ(Shown(ListCurrentFolder(Info_Files, 0)), "<App>");
  EXPECT_EQ(Info_Files.Views[0].Filter.FolderField, "@FLD@FileDir");
}

// An execution time shows the "selected" column only for the end page's
// times and "wait" only for a time with a bit outside 0x6060 (a time
// before an item's installation waits for nothing).
TEST_F(FoldersTest, AnExecutionTimeShowsItsColumns) {
  TMainStream_Info& T = Info_Executions;
  // Looks the column up anew on each call and reads its current flags, so it can be used before
  // and after a change of selection.
  auto Hidden = [&](const char* Field) {
    return (FieldAttributes(T, T.Stream->FieldIndexByName(Str(Field))).ColumnFlags & cafHidden) !=
           0;
  };
  TTreeNT* Tree = F->TreeTimesFoldersGridExecs;
  // 0x6060 consists of 0x4000, 0x2000, 0x40 and 0x20. So 0x20 and 0x4000 have no bit outside it
  // and hide "wait", while 0x10 and 0x1 lie outside and show it.
  const struct {
    intptr_t Time;
    bool SelectedShown, WaitShown;
  } Cases[] = {
      {0x20, false, false}, {0x4000, false, false}, {0x10, true, true}, {0x1, false, true}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Time);
    // Here the attached number is the time itself, not a row plus one as in the folder trees.
    TTreeNTNode* Node = Tree->Items()->AddObject(nullptr, Str("Time"), C.Time);
    F->Tree_ExecTimesChange(Tree, Node);
    EXPECT_EQ(F->FileFolderTreeKind, 5);
    EXPECT_EQ(Hidden("@FLD@ExecSelected"), !C.SelectedShown);
    EXPECT_EQ(Hidden("@FLD@ExecWait"), !C.WaitShown);
  }
  // Execution times have a tree kind but no folder table behind it, so callers must be ready for
  // null.
  EXPECT_EQ(F->GetFolderContextTable(), nullptr);
}

// ---- The reference pass and the list filter ----

TEST_F(FoldersTest, ARenameLogRefreshesEachTablesMarksOnce) {
  std::vector<TMainStream_Info*> Refreshed;
  // Replaces the real refresh by a recorder. It holds a reference to the local vector, so it must
  // not be called once this test has ended.
  FolderRefsHost.RefreshTreeMarks = [&](TMainStream_Info& T) { Refreshed.push_back(&T); };
  TChangesDone Log;
  for (int32_t I = 0; I < 20; ++I) {
    // The types alternate 1, 3, 4, 1 and so on, giving 7, 7 and 6 entries. Refreshing whenever the
    // type changes would give 20 calls instead of three.
    const int32_t Type = I % 3 == 0 ? 1 : I % 3 == 1 ? 3 : 4;
    Log.BeginChange(Type, 0, Str("\x02") + P("<@PF>\\F") + std::to_string(I).c_str());
    Log.SetNewName(Str("\x02") + P("<@PF>\\G") + std::to_string(I).c_str());
  }
  // The result counts the log entries handled, not the tables touched.
  EXPECT_EQ(ApplyFolderRenameLog(Log), 20);
  EXPECT_EQ(Refreshed, (std::vector<TMainStream_Info*>{&Info_FilesFolders, &Info_LinksFolders,
                                                       &Info_RegsFolders}));
  EXPECT_EQ(Log.Count(), 0);
}

TEST_F(FoldersTest, TheListFolderFilterChangesOnlyWhenItDiffers) {
  TMainStream_Info& T = Info_Files;
  auto* Label = new TLabel(F);
  // The character \x02 separates the fixed part of the caption from the folder. Setting the filter
  // replaces what follows it and keeps "Files".
  Label->SetCaption(Str("Files\x02Old"));
  EXPECT_TRUE(SetListFolderFilter(T, 0, P("<@PF>\\Old"), 0, 0, Label));
  EXPECT_EQ(Shown(Label->Caption()), "Files\x02<@PF>\\Old");
  // Paths that differ in case alone count as the same folder, so no change is reported, yet the
  // new spelling is stored. The 7 and 8 don't matter either while the view filters by text.
  EXPECT_FALSE(SetListFolderFilter(T, 0, P("<@pf>\\OLD"), 7, 8, Label));
  EXPECT_EQ(Shown(ListCurrentFolder(T, 0)), "<@pf>\\OLD");
  // By numbers: the numbers decide.
  T.Views[1].Filter.FolderSearchFlags = 1;
  EXPECT_TRUE(SetListFolderFilter(T, 1, Str("Before"), 0x40, 0));
  // With the search flag set the text is ignored: "Other" differs from "Before", but 0x40 and 0
  // are unchanged.
  EXPECT_FALSE(SetListFolderFilter(T, 1, Str("Other"), 0x40, 0));
  EXPECT_TRUE(SetListFolderFilter(T, 1, Str("Other"), 0x40, 3));
  EXPECT_EQ(T.Views[1].Filter.SecondValue, 3);
}

TEST_F(FoldersTest, ItemsAreDescribedByKind) {
  TMainStream_Info& T = Info_Files;
  const struct {
    int32_t State;
    const char *Kind, *Path;
  } Cases[] = {{0, "file", "C:\\src\\a.exe"},
               {2, "empty folder", "<@PF>\\Empty"},
               {4, "file reference", "<@PF>\\Empty\\old.dat"}};
  for (const auto& C : Cases) {
    // The three rows have identical fields, so the state alone decides: 0 shows the source file, 2
    // the target folder, and 4 the target folder with the output name.
    const int32_t R = AddRow(T, {{"@FLD@FileIn", "C:\\src\\a.exe"},
                                 {"@FLD@FileDir", "<@PF>\\Empty"},
                                 {"@FLD@FileOut", "old.dat"}});
    T.Stream->SetIntegerByName(Str("@FLD@State"), R, C.State);
    Str Kind, Path;
    DescribeItemRow(T, R, Kind, Path);
    EXPECT_EQ(Kind, C.Kind);
    EXPECT_EQ(Shown(Path), C.Path);
  }
  // A list without its own describer: its noun and main text.
  Info_Regs.ItemNoun = Str("registry value");
  // The row below leaves this field empty, so the description has to fall back to the second name
  // field, the key.
  Info_Regs.NameField = Str("@FLD@RegValName");
  Info_Regs.SecondNameField = Str("@FLD@RegKey");
  const int32_t R = AddRow(Info_Regs, {{"@FLD@RegKey", "<@HKCU>\\K"}});
  Str Kind, Path;
  DescribeItemRow(Info_Regs, R, Kind, Path);
  EXPECT_EQ(Kind, "registry value");
  EXPECT_EQ(Shown(Path), "<@HKCU>\\K");
}

TEST_F(FoldersTest, RegistryRootsAreFolderVariables) {
  // Starts empty and receives INI text, which is read back through the ordinary key reader, so the
  // check doesn't depend on the order or spacing of the lines.
  Str Text;
  WriteRegistryRootVariables(Text);
  const struct {
    const char *Name, *Value;
  } Cases[] = {{"@HKCU", "HKEY_CURRENT_USER"},
               {"@HKLMSW", "HKEY_LOCAL_MACHINE\\Software"},
               {"@HKAPP_PATHS",
                "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths"},
               {"@HKDD", "HKEY_DYN_DATA"}};
  for (const auto& C : Cases)
    EXPECT_EQ(ReadIniKey(Text, Str("FOLDERVARIABLES"), Str(C.Name)), C.Value) << C.Name;
}

TEST_F(FoldersTest, OlderProjectsGetTheirInstallModeFromItsLetters) {
  TMainStream_Info& T = Info_Files;
  Str Letters;
  // The letters are produced from the bits 0x1 and 0x8, so the test needs no knowledge of the
  // alphabet and expects 0x9 back.
  FormatInstModeLetters(0x1 | 0x8, Letters);
  const struct {
    Str Text;
    // Without letters a default applies that depends on the state: 3 for an ordinary file, and 3
    // with 0x200 added for state 4, the file reference.
    int32_t State, Mode;
  } Cases[] = {{Letters, 0, 0x9}, {Str(), 0, 3}, {Str(), 4, 0x203}};
  // The fixture's own files come first, so the new rows are addressed from this offset.
  const int32_t First = T.Stream->RowCount();
  for (const auto& C : Cases) {
    const int32_t R = T.Stream->AddRecord(nullptr);
    T.Stream->SetStringByName(Str("@FLD@InstMode"), R, C.Text);
    T.Stream->SetIntegerByName(Str("@FLD@State"), R, C.State);
  }
  // The file had no such column: the reader brings the table to its
  // definition, which adds it.
  ASSERT_TRUE(T.Stream->DeleteField(T.Stream->FieldIndexByName(Str("@FLD@IMINT"))));
  // Has to run after the letters and states are written, because the missing number column is
  // filled from them at the moment it is added.
  BringTableToDefinition(T, true);
  ASSERT_GE(T.Stream->FieldIndexByName(Str("@FLD@IMINT")), 0);
  for (int32_t I = 0; I < 3; ++I) {
    EXPECT_EQ(T.Stream->GetIntegerByName(Str("@FLD@IMINT"), First + I), Cases[I].Mode);
    // The letters are written back from the number as well, so a row that had none now carries the
    // letters of its default mode.
    Str Normal;
    FormatInstModeLetters(Cases[I].Mode, Normal);
    EXPECT_EQ(T.Stream->GetStringByName(Str("@FLD@InstMode"), First + I), Normal);
  }
}

} // namespace
