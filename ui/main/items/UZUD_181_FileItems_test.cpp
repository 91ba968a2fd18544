// On the real main form: files added from the open dialog with the
// duplicate question, the path mode and its search paths, the special
// entries, the undo of a cancelled or failed command, the one-at-a-time
// rule; the reread of the lists, the repair questions and the check after
// a project is read. Dialogs are answered by script.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "buildengine/UZUD_181_Compress.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_notify.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/items/UZUD_181_GridFields_views.h"
#include "sys/FilesUt.h"
#include "tables/MemObj.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_WaitBox.h"
#include "ui/main/items/UZUD_181_FolderRefs.h"
#include "ui/main/items/UZUD_181_FileItems.h"
#include "ui/main/items/UZUD_181_ItemChanges.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/project/UZUD_181_PageChange.h"
#include "ui/main/project/UZUD_181_EmbeddedFonts.h"
#include "ui/main/project/UZUD_181_InputChecks.h"
#include "ui/panels/UZUD_181_Properties_File.h"
#include "ui/panels/UZUD_181_PropertiesForm.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

// The test folder as the Windows file API names it (a drive and a root).
std::string FullTestDir() {
  const std::string Dir = std::string(ZUD_BINARY_DIR) + "\\ui\\main\\fileitems_test";
  char Full[MAX_PATH] = {};
  const DWORD N = GetFullPathNameA(Dir.c_str(), MAX_PATH, Full, nullptr);
  return N > 0 && N < MAX_PATH ? std::string(Full) : Dir;
}
const std::string TestDir = FullTestDir();

std::string PathIn(const std::string& Sub, const std::string& Name) {
  return TestDir + "\\" + Sub + (Name.empty() ? "" : "\\" + Name);
}

void WriteFile(const std::string& Path, const std::string& Bytes) {
  if (FILE* F = std::fopen(Path.c_str(), "wb")) {
    std::fwrite(Bytes.data(), 1, Bytes.size(), F);
    std::fclose(F);
  }
}

class FileItemsTest : public ::testing::Test {
public:
  FileItemsTest() : Dog(120000) {}

protected:
  void SetUp() override {
    InitTests();
    CreateDirectoryA(TestDir.c_str(), nullptr);
    for (const char* Sub : {"a", "b", "c"}) CreateDirectoryA(PathIn(Sub, "").c_str(), nullptr);
    for (const char* Sub : {"a", "b", "c"})
      for (const char* Name : {"one.txt", "two.txt", "three.txt"})
        WriteFile(PathIn(Sub, Name), std::string(Sub) + Name);
    F = OpenMainForm([] { ResetFileItemsHost(); });
    Grid = new TItemGrid(F);
    Grid->SetParent(F);
    Grid->SetBounds(300, 100, 400, 300);
    BindItemGrid(Grid, Info_Files);
    ControlServices.CurrentPackageChoice = 1;
    FileItemsHost.AskTargetPackage = [] { return true; };
    FileItemsHost.AskGroups = [](Str&, const Str&) { return 3; }; // Ignore
    FileItemsHost.AskPathModeDialog = [this](int32_t& Mode) {
      Mode = PathMode;
      return true;
    };
    SetListFolderFilter(Info_Files, 0, Str("«@PF»"), 0, 0);
  }
  void TearDown() override {
    CloseMainForm(F);
    ResetFileItemsHost();
    SetListFolderFilter(Info_Files, 0, Str(), 0, 0);
    SourceBaseFolder = Str();
    FilePathMode = 0;
  }
  TMFldStream& Files() { return *Info_Files.Stream; }
  int32_t Rows() { return Files().RowCount(); }
  Str Field(const char* Name, int32_t Row) { return Files().GetStringByName(Str(Name), Row); }
  int32_t IntField(const char* Name, int32_t Row) {
    return Files().GetIntegerByName(Str(Name), Row);
  }
  // One "Add files" with these files chosen in the open dialog.
  void ExpectFiles(TScriptService& S, std::vector<std::string> Paths) {
    S.ExpectOpen([Paths](TOpenDialog& D) {
      EXPECT_EQ(std::string(D.Title.View()), "Add files to the list");
      D.Files.Clear();
      for (const std::string& P : Paths) D.Files.Add(Str(P.c_str()));
      return true;
    });
  }
  void ExpectDuplicate(TScriptService& S, int32_t Answer) {
    S.ExpectMessageDialog(
        "The file is already listed", [Answer](const Str& Text, const std::vector<Str>&) {
          EXPECT_NE(std::string(Text.View()).find("You are adding an output file called:"),
                    std::string::npos);
          return Answer;
        });
  }
  void AddFiles(std::vector<std::string> Paths, std::vector<int32_t> Answers = {}) {
    TScriptService S;
    ExpectFiles(S, Paths);
    for (int32_t A : Answers) ExpectDuplicate(S, A);
    F->MIFilesAddfilesClick(nullptr);
  }
  std::vector<std::string> Sources() {
    std::vector<std::string> R;
    for (int32_t I = 0; I < Rows(); ++I) R.emplace_back(Field("@FLD@FileIn", I).View());
    return R;
  }
  int32_t SearchPathCount() { return Info_Paths.Stream ? Info_Paths.Stream->RowCount() : 0; }

  TWatchdog Dog;
  TFormMain* F = nullptr;
  TItemGrid* Grid = nullptr;
  int32_t PathMode = 0;
};

TEST_F(FileItemsTest, AddedFilesGetTheirPropertiesAndTheTargetFolder) {
  // The groups question's Ok assigns the chosen groups.
  FileItemsHost.AskGroups = [](Str& Groups, const Str& Message) {
    EXPECT_NE(std::string(Message.View()).find("select the group(s)"), std::string::npos);
    Groups = Str("BASE");
    return 1;
  };
  AddFiles({PathIn("a", "one.txt"), PathIn("a", "two.txt")});
  EXPECT_TRUE(Files().GetBooleanByName(Str("BASE"), 0));
  EXPECT_TRUE(Files().GetBooleanByName(Str("BASE"), 1));
  ASSERT_EQ(Rows(), 2);
  EXPECT_EQ(Field("@FLD@FileIn", 0), PathIn("a", "one.txt").c_str());
  EXPECT_EQ(Field("@FLD@FileOut", 0), "one.txt");
  EXPECT_EQ(Field("@FLD@FileDir", 0), "«@PF»");
  EXPECT_EQ(Field("@FLD@FullOutPath", 1), "«@PF»\\two.txt");
  EXPECT_EQ(IntField("@FLD@FileSize", 0), 8); // "aone.txt"
  EXPECT_EQ(Field("@FLD@FileSizeS", 0), "8");
  EXPECT_EQ(Field("@FLD@FileITimeS", 0), "#Original file time");
  EXPECT_EQ(IntField("@FLD@IMINT", 0), 3);
  EXPECT_EQ(IntField("@FLD@State", 0) & 0xFF, 0);
  EXPECT_EQ(IntField("@FLD@3264", 0), 1);
  EXPECT_FALSE(Field("@FLD@FileTimeS", 0).Empty());
  EXPECT_FALSE(F->ItemCommandRunning());
  // The folder of the first file is the next start folder, also stored.
  std::string Last(ControlServices.LastAddFilesFolder.View());
  EXPECT_EQ(Last.substr(0, PathIn("a", "").size()), PathIn("a", "")) << Last;
}

TEST_F(FileItemsTest, DuplicatesAskAndEachAnswerDoesWhatItSays) {
  AddFiles({PathIn("a", "one.txt"), PathIn("a", "two.txt")});
  // New: a second row right after the listed one.
  AddFiles({PathIn("b", "one.txt")}, {dupNew});
  ASSERT_EQ(Rows(), 3);
  EXPECT_EQ(Sources()[1], PathIn("b", "one.txt"));
  // Skip and Esc leave the listed row exactly as it was.
  Files().SetIntegerByName(Str("@FLD@FileSize"), 2, 999);
  AddFiles({PathIn("c", "two.txt")}, {dupSkip});
  AddFiles({PathIn("c", "two.txt")}, {0});
  ASSERT_EQ(Rows(), 3);
  EXPECT_EQ(Sources()[2], PathIn("a", "two.txt"));
  EXPECT_EQ(IntField("@FLD@FileSize", 2), 999);
  // New all and Skip all ask once per command.
  AddFiles({PathIn("c", "one.txt"), PathIn("c", "two.txt"), PathIn("c", "three.txt")}, {dupNewAll});
  EXPECT_EQ(Rows(), 6);
  AddFiles({PathIn("b", "two.txt"), PathIn("b", "one.txt"), PathIn("b", "three.txt")},
           {dupSkipAll});
  EXPECT_EQ(Rows(), 6);
  // Cancel undoes every file of the command, also those added before it.
  const std::vector<std::string> Before = Sources();
  AddFiles({PathIn("a", "three.txt"), PathIn("b", "two.txt")}, {dupCancel});
  EXPECT_EQ(Sources(), Before);
}

TEST_F(FileItemsTest, ARowOfTheOtherPackageIsNoDuplicate) {
  AddFiles({PathIn("a", "one.txt")});
  Files().SetIntegerByName(Str("@FLD@3264"), 0, 2);
  AddFiles({PathIn("b", "one.txt")}); // no question
  ASSERT_EQ(Rows(), 2);
  EXPECT_EQ(Sources()[1], PathIn("b", "one.txt")) << "inserted after the listed row";
  EXPECT_EQ(IntField("@FLD@3264", 1), 1);
  // For the 64-bit package it is one again.
  ControlServices.CurrentPackageChoice = 2;
  AddFiles({PathIn("c", "one.txt")}, {dupSkip});
  EXPECT_EQ(Rows(), 2);
}

TEST_F(FileItemsTest, RelativeSourcesAddASearchPathThatACancelTakesBack) {
  PathMode = 1;
  const int32_t Paths = SearchPathCount();
  AddFiles({PathIn("a", "one.txt")});
  ASSERT_EQ(SearchPathCount(), Paths + 1);
  EXPECT_EQ(Field("@FLD@FileIn", 0), "one.txt");
  EXPECT_EQ(SourceBaseFolder, (PathIn("a", "") + "\\").c_str());
  // Below a listed search path: no new one, the source relative to it.
  CreateDirectoryA(PathIn("a", "sub").c_str(), nullptr);
  WriteFile(PathIn("a", "sub\\four.txt"), "four");
  AddFiles({PathIn("a", "sub\\four.txt")});
  EXPECT_EQ(SearchPathCount(), Paths + 1);
  EXPECT_EQ(Field("@FLD@FileIn", 1), "sub\\four.txt");
  // Cancelled in the duplicate question, or in the groups question: the
  // new folder is no search path afterwards.
  AddFiles({PathIn("b", "two.txt"), PathIn("b", "one.txt")}, {dupCancel});
  EXPECT_EQ(SearchPathCount(), Paths + 1);
  EXPECT_EQ(Rows(), 2);
  FileItemsHost.AskGroups = [](Str&, const Str&) { return 2; };
  AddFiles({PathIn("c", "two.txt")});
  EXPECT_EQ(SearchPathCount(), Paths + 1);
  EXPECT_EQ(Rows(), 2);
}

TEST_F(FileItemsTest, AFileThatCannotBeReadUndoesTheCommandWithAMessage) {
  AddFiles({PathIn("a", "one.txt")});
  TScriptService S;
  ExpectFiles(S, {PathIn("a", "two.txt"), PathIn("a", "gone.txt")});
  S.ExpectMessageDialog("Error!", [](const Str& Text, const std::vector<Str>&) {
    EXPECT_NE(std::string(Text.View()).find("gone.txt"), std::string::npos);
    return 0;
  });
  F->MIFilesAddfilesClick(nullptr);
  EXPECT_EQ(Sources(), std::vector<std::string>{PathIn("a", "one.txt")});
  EXPECT_EQ(EditTable.Stream, nullptr);
  EXPECT_FALSE(F->ItemCommandRunning());
}

TEST_F(FileItemsTest, InsertGoesToTheDataRowOfTheGridRowUnderAFilter) {
  AddFiles({PathIn("a", "one.txt"), PathIn("a", "two.txt"), PathIn("a", "three.txt")});
  // A filter that lists data rows 0 and 2 only.
  TFilterInfo& Filter = Info_Files.Views[0].Filter;
  Filter.FolderFilterOn = true;
  Filter.MapsBuilt = true;
  Filter.ViewToData = {0, 2};
  Filter.DataToView = {0, -1, 1};
  Filter.FilteredCount = 2;
  ASSERT_TRUE(IsViewFilterActive(Info_Files, 0));
  Grid->SetCurrentCell(Grid->Col(), 1 + Info_Files.HeaderRows); // listed row 1: data row 2
  {
    TScriptService S;
    ExpectFiles(S, {PathIn("b", "four.txt")});
    WriteFile(PathIn("b", "four.txt"), "4");
    F->MIFilesInsertfilesClick(nullptr);
  }
  Filter = TFilterInfo{};
  ASSERT_EQ(Rows(), 4);
  EXPECT_EQ(Sources()[2], PathIn("b", "four.txt"));
}

TEST_F(FileItemsTest, TheSpecialEntriesTakeTheTextTypedInTheirDialog) {
  std::vector<std::string> Titles;
  FileItemsHost.EditSpecialEntry = [&](TMainStream_Info& List, const Str& Title) {
    Titles.emplace_back(Title.View());
    EXPECT_EQ(EditTable.EditSource, &List);
    TMFldStream& E = *EditTable.Stream;
    EXPECT_EQ(E.RowCount(), 1);
    E.SetStringByName(Str("@FLD@FileIn"), 0, Str("«VAR_SRC»\\data.bin"));
    E.SetStringByName(Str("@FLD@FileOut"), 0, Str(Titles.size() == 1 ? "data.bin" : "var.bin"));
    E.SetStringByName(Str("@FLD@FileTimeS"), 0, Str("typed time"));
    return true;
  };
  F->MIFilesUninstallationreferenceClick(nullptr);
  F->MIFilesVariablesourcefileClick(nullptr);
  ASSERT_EQ(Titles.size(), 2u);
  EXPECT_EQ(Titles[0], "Insert additional uninstall reference");
  EXPECT_EQ(Titles[1], "Insert variable source file");
  ASSERT_EQ(Rows(), 2);
  // The variable source file went to the current row, before the other.
  const int32_t V = 0, U = 1;
  EXPECT_EQ(Field("@FLD@FileOut", V), "var.bin");
  // The uninstall reference: state 4, install mode 515.
  EXPECT_EQ(Field("@FLD@FileIn", U), "«VAR_SRC»\\data.bin");
  EXPECT_EQ(IntField("@FLD@State", U) & 0xFF, 4);
  EXPECT_EQ(IntField("@FLD@IMINT", U), 0x203);
  EXPECT_EQ(Field("@FLD@FileITimeS", U), "#Installation time");
  EXPECT_EQ(Field("@FLD@FullOutPath", U), "«@PF»\\data.bin");
  // The variable source file: state 1, the dialog's time fields kept.
  EXPECT_EQ(Field("@FLD@FileTimeS", V), "typed time");
  EXPECT_EQ(IntField("@FLD@State", V) & 0xFF, 1);
  EXPECT_EQ(IntField("@FLD@IMINT", V), 3);
  EXPECT_EQ(EditTable.Stream, nullptr) << "the edit table is ended";
  // A cancelled dialog adds nothing.
  FileItemsHost.EditSpecialEntry = [](TMainStream_Info&, const Str&) { return false; };
  F->MIFilesVariablesourcefileClick(nullptr);
  EXPECT_EQ(Rows(), 2);
}

TEST_F(FileItemsTest, TheVariableSourceFileIsTypedInTheFilePropertiesDialog) {
  std::string Caption;
  TIdleScript Idle({[&] {
    TProperties_All* Form = CurrentFloatingForm();
    if (!Form || !Form->Visible()) return false;
    Caption = std::string(Form->Caption().View());
    auto* P = dynamic_cast<TPropertiesPanel_FILE*>(Form->Panel.Get());
    EXPECT_NE(P, nullptr);
    if (!P) return true;
    SendMessageA(P->SourceEdit->Handle(), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>("\xABVAR_DIR\xBB\\conf.ini"));
    SendMessageA(P->OutputNameEdit->Handle(), EM_SETSEL, 0, -1);
    PostMessageA(P->OutputNameEdit->Handle(), WM_CLEAR, 0, 0);
    Type("conf.ini", P->OutputNameEdit);
    P->OutputNameEdit->SetFocus();
    Key(VK_RETURN, 0, P->OutputNameEdit);
    return true;
  }});
  F->MIFilesVariablesourcefileClick(nullptr);
  EXPECT_TRUE(Idle.Finished());
  EXPECT_EQ(Caption, "Insert variable source file");
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Field("@FLD@FileOut", 0), "conf.ini");
  EXPECT_EQ(Field("@FLD@FullOutPath", 0), "«@PF»\\conf.ini");
  EXPECT_EQ(IntField("@FLD@State", 0) & 0xFF, 1);
}

TEST_F(FileItemsTest, FontRecordsGetTheFontsNamesAndCharacterSetsOnce) {
  char Font[MAX_PATH] = {};
  GetFullPathNameA("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", MAX_PATH, Font, nullptr);
  ASSERT_NE(GetFileAttributesA(Font), INVALID_FILE_ATTRIBUTES) << Font;
  // The font list's add command reaches the file records' routine.
  ASSERT_TRUE(static_cast<bool>(EmbeddedFontsHost.AddFileRecord));
  TMainStream_Info& Fonts = Info_EmbeddedFonts;
  int32_t Row = -1;
  EXPECT_EQ(EmbeddedFontsHost.AddFileRecord(Fonts, Str(Font), Row), 0);
  ASSERT_EQ(Row, 0);
  TMFldStream& T = *Fonts.Stream;
  EXPECT_EQ(T.GetStringByName(Str("@FLD@FileIn"), 0), Font);
  EXPECT_EQ(T.GetStringByName(Str("@FLD@FntName"), 0), "DejaVu Sans");
  const std::string Sets(T.GetStringByName(Str("@FLD@FntCharset"), 0).View());
  EXPECT_NE(Sets.find("Ansi"), std::string::npos) << Sets;
  std::vector<std::string> Seen;
  for (size_t At = 0; At <= Sets.size();) {
    const size_t End = std::min(Sets.find(';', At), Sets.size());
    const std::string One = Sets.substr(At, End - At);
    EXPECT_EQ(std::count(Seen.begin(), Seen.end(), One), 0) << Sets;
    Seen.push_back(One);
    At = End + 1;
  }
  // A file that is no font keeps only its source.
  EXPECT_EQ(EmbeddedFontsHost.AddFileRecord(Fonts, Str(PathIn("a", "one.txt").c_str()), Row), 0);
  ASSERT_EQ(Row, 1);
  EXPECT_EQ(T.GetStringByName(Str("@FLD@FileIn"), 1), PathIn("a", "one.txt").c_str());
  EXPECT_TRUE(T.GetStringByName(Str("@FLD@FntName"), 1).Empty());
}

TEST_F(FileItemsTest, OneItemCommandAtATime) {
  TScriptService S;
  bool Inside = false;
  S.ExpectOpen([&](TOpenDialog& D) {
    Inside = F->ItemCommandRunning();
    // A second command meanwhile is refused with the warning.
    F->MIFilesRefreshlistClick(nullptr);
    D.Files.Clear();
    D.Files.Add(Str(PathIn("a", "one.txt").c_str()));
    return true;
  });
  S.ExpectMessageDialog("Warning", [](const Str& Text, const std::vector<Str>&) {
    EXPECT_EQ(std::string(Text.View()),
              "This task cannot start while\r\na scanning operation is on");
    return 0;
  });
  F->MIFilesAddfilesClick(nullptr);
  EXPECT_TRUE(Inside);
  EXPECT_EQ(Rows(), 1);
  EXPECT_FALSE(F->ItemCommandRunning());
}

TEST_F(FileItemsTest, NoAddingWhileAScanShowsItsWaitBox) {
  int32_t Status = 0;
  {
    TWaitBoxScope Box(Status);
    WaitBoxStartOverMain(F->Handle(), Box, true);
    ASSERT_NE(WaitBoxCurrent(), nullptr);
    TScriptService S; // the warning, and no open dialog
    S.ExpectMessageDialog("Warning", [](const Str&, const std::vector<Str>&) { return 0; });
    F->MIFilesAddfilesClick(nullptr);
    WaitBoxClose();
  }
  EXPECT_EQ(Rows(), 0);
  EXPECT_FALSE(F->ItemCommandRunning());
}

// Count files added one by one through AddFileRecord, as the commands add:
// inside the list's bulk update.
void AddEach(int32_t Count, const std::string& Tag) {
  BeginTableUpdate(Info_Files);
  for (int32_t I = 0; I < Count; ++I) {
    TSetRowInfo Info;
    Info.Source = Str(PathIn("a", "one.txt").c_str());
    Info.OutName = Str((Tag + std::to_string(I)).c_str());
    Info.OutFolder = Str("«@PF»");
    int32_t Pos = -1, Status = 0;
    EXPECT_GE(AddFileRecord(Info_Files, Pos, 0, Status, Info), 0);
  }
  EndTableUpdate(Info_Files);
}

// The work per added file does not grow with the list: the output-path
// index is kept through the inserts, not rebuilt whole at each file.
// Judged by the index's rebuilds, whatever the machine's speed (the Add
// files timing in bench/wine times it).
TEST_F(FileItemsTest, FindRowByKeyTextFollowsTheTableAtScale) {
  TMFldStream& T = Files();
  const int32_t N = 100000;
  // The long list as a read project fills it: one bulk update, one
  // allocation.
  T.SetGrowBytes(N * T.Records().ItemSize);
  BeginTableUpdate(Info_Files);
  for (int32_t I = 0; I < N; ++I) {
    const int32_t R = T.AddRecord(nullptr);
    T.SetStringByName(
        Str("@FLD@FullOutPath"), R,
        Str(("«@PF»\\dir" + std::to_string(I % 100) + "\\f" + std::to_string(I)).c_str()));
  }
  EndTableUpdate(Info_Files);
  T.SetGrowBytes(0);
  FindRowByKeyText(Info_Files, Str("index built"), -1);
  const int32_t Before = PathIndexRebuilds(ilFiles);
  // Appended, then inserted before other rows (as a drop on a row does).
  AddEach(100, "l");
  int32_t Pos = 5, Status = 0;
  BeginTableUpdate(Info_Files);
  for (int32_t I = 0; I < 100; ++I) {
    TSetRowInfo Info;
    Info.Source = Str(PathIn("a", "one.txt").c_str());
    Info.OutName = Str(("m" + std::to_string(I)).c_str());
    Info.OutFolder = Str("«@PF»");
    ASSERT_GE(AddFileRecord(Info_Files, Pos, 0, Status, Info), 0);
  }
  EndTableUpdate(Info_Files);
  EXPECT_LE(PathIndexRebuilds(ilFiles) - Before, 2);
  // The rows inserted before others are found where they stand.
  EXPECT_EQ(FindRowByKeyText(Info_Files, Str("«@PF»\\m0"), -1), 5);
  EXPECT_EQ(FindRowByKeyText(Info_Files, Str("«@PF»\\m99"), -1), 104);
  EXPECT_EQ(FindRowByKeyText(Info_Files, Str("«@PF»\\l99"), -1), N + 199);
  while (T.RowCount() > N + 100) T.DeleteRow(T.RowCount() - 1);
  while (T.RowCount() > N) T.DeleteRow(5);
  // Letter case, '/' and a trailing separator name the same place.
  EXPECT_EQ(FindRowByKeyText(Info_Files, Str("«@pf»/DIR7\\F99907\\"), -1), 99907);
  EXPECT_EQ(FindRowByKeyText(Info_Files, Str("«@PF»\\dir7\\f99907"), 99907), -1);
  EXPECT_EQ(FindRowByKeyText(Info_Files, Str("«@PF»\\dir7\\nothing"), -1), -1);
  // Changes of the table reach the index: a move, an edit, a deletion.
  T.MoveRow(99907, 0);
  EXPECT_EQ(FindRowByKeyText(Info_Files, Str("«@PF»\\dir7\\f99907"), -1), 0);
  T.SetStringByName(Str("@FLD@FullOutPath"), 0, Str("«@PF»\\renamed"));
  EXPECT_EQ(FindRowByKeyText(Info_Files, Str("«@PF»\\dir7\\f99907"), -1), -1);
  EXPECT_EQ(FindRowByKeyText(Info_Files, Str("«@PF»\\renamed"), -1), 0);
  T.DeleteRow(0);
  EXPECT_EQ(FindRowByKeyText(Info_Files, Str("«@PF»\\renamed"), -1), -1);
  EXPECT_EQ(FindRowByKeyText(Info_Files, Str("«@PF»\\dir5\\f5"), -1), 5);
}

// A file's facts as the list keeps them: its size, its time exactly and as
// text (date and time as the file's own date has them), its attributes.
TEST_F(FileItemsTest, AnAddedFileCarriesItsFacts) {
  const std::string Path = PathIn("b", "two.txt");
  AddFiles({Path});
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(IntField("@FLD@FileSize", 0), int32_t(std::string("btwo.txt").size()));
  EXPECT_EQ(Field("@FLD@FileSizeS", 0), Str("8"));
  SYSTEMTIME Exact{};
  ASSERT_TRUE(GetFileSysTime(Str(Path.c_str()), Exact, 1));
  SYSTEMTIME Cell{};
  ASSERT_TRUE(Files().GetCellByName(Str("@FLD@FileTime"), 0, &Cell, -1));
  EXPECT_EQ(std::memcmp(&Cell, &Exact, sizeof Exact), 0);
  Str Date, Clock;
  GetFileTimeText(Str(Path.c_str()), 4, Date);
  GetFileTimeText(Str(Path.c_str()), 2, Clock);
  EXPECT_EQ(Field("@FLD@FileTimeS", 0), Date + " " + Clock);
  EXPECT_FALSE(Field("@FLD@FileAttrS", 0).Empty());
}

// ---- Imported names of hostile images ----

// A small PE32 image: one section at RVA 0x1000 (file 0x200) holding an
// import table of Descriptors entries all naming "K.DLL", closed by an
// empty one, or (not Closed) filling the section to its end.
std::string MakeImage(int32_t Descriptors, bool Closed, uint32_t FileSize) {
  std::string B(0x400, '\0');
  auto Put32 = [&](size_t At, uint32_t V) { std::memcpy(&B[At], &V, 4); };
  auto Put16 = [&](size_t At, uint16_t V) { std::memcpy(&B[At], &V, 2); };
  B[0] = 'M';
  B[1] = 'Z';
  Put32(0x3C, 0x80);
  std::memcpy(&B[0x80], "PE\0\0", 4);
  Put16(0x84, 0x14C);  // machine
  Put16(0x86, 1);      // sections
  Put16(0x94, 0xE0);   // optional header size
  Put16(0x96, 0x0102); // characteristics
  const size_t Opt = 0x98;
  Put16(Opt, 0x10B);
  Put32(Opt + 32, 0x1000); // section alignment
  Put32(Opt + 36, 0x200);  // file alignment
  Put32(Opt + 56, 0x2000); // image size
  Put32(Opt + 60, 0x200);  // headers size
  Put32(Opt + 92, 16);     // directories
  Put32(Opt + 96 + 8, 0x1010);
  Put32(Opt + 96 + 12, 0x100);
  const size_t Sec = Opt + 0xE0;
  std::memcpy(&B[Sec], ".idata\0\0", 8);
  Put32(Sec + 8, 0x200);   // virtual size
  Put32(Sec + 12, 0x1000); // RVA
  Put32(Sec + 16, 0x200);  // raw size
  Put32(Sec + 20, 0x200);  // raw offset
  // The name at RVA 0x1000, the descriptors from RVA 0x1010 on.
  std::memcpy(&B[0x200], "K.DLL", 6);
  const int32_t Fit = (0x400 - 0x210) / 20;
  const int32_t Count = Closed ? Descriptors : Fit;
  for (int32_t I = 0; I < Count && I < Fit; ++I) Put32(0x210 + I * 20 + 12, 0x1000);
  B.resize(FileSize);
  return B;
}

TEST(FileItemsImages, HostileImagesGiveNoImportedNames) {
  CreateDirectoryA(TestDir.c_str(), nullptr);
  struct {
    const char* Name;
    int32_t Descriptors;
    bool Closed;
    uint32_t Size;
    const char* Names;
  } const Cases[] = {
      {"sound.dll", 2, true, 0x400, "K.DLL"},
      {"endless.dll", 0, false, 0x400, ""},  // descriptors up to the section's end
      {"truncated.dll", 2, true, 0x210, ""}, // the table cut by the file's end
      {"headers.dll", 2, true, 0x90, ""},    // not even the headers
  };
  for (const auto& C : Cases) {
    const std::string Path = TestDir + "\\" + C.Name;
    WriteFile(Path, MakeImage(C.Descriptors, C.Closed, C.Size));
    Str Names;
    ReadImportedNames(Str(Path.c_str()), Names);
    EXPECT_EQ(std::string(Names.View()), C.Names) << C.Name;
  }
}

// ---- Refresh ----

TEST_F(FileItemsTest, RefreshRereadsEveryPresentFileWithoutAQuestion) {
  AddFiles({PathIn("a", "one.txt"), PathIn("a", "two.txt")});
  // A special entry with a source that exists nowhere is not looked at.
  const int32_t R = Files().AddRecord(nullptr);
  Files().SetStringByName(Str("@FLD@FileIn"), R, Str("«NOWHERE»\\x"));
  Files().SetIntegerByName(Str("@FLD@State"), R, 4);
  WriteFile(PathIn("a", "one.txt"), "changed content");
  WriteFile(PathIn("a", "two.txt"), "x");
  int32_t Status = 0;
  EXPECT_EQ(FindOutdatedFileRow(*F, Info_Files, Status, nullptr, Str("Checking")), 0);
  {
    TScriptService S; // no question
    F->MIFilesRefreshlistClick(nullptr);
  }
  EXPECT_EQ(IntField("@FLD@FileSize", 0), 15);
  EXPECT_EQ(IntField("@FLD@FileSize", 1), 1);
  EXPECT_EQ(Rows(), 3);
  EXPECT_EQ(FindOutdatedFileRow(*F, Info_Files, Status, nullptr, Str("Checking")), -1);
  EXPECT_EQ(CurrentProgressWindow(), nullptr) << "its own progress window is closed";
  EXPECT_TRUE(F->Enabled());
}

TEST_F(FileItemsTest, AMissingSourceIsRemovedKeptFoundOrEndsTheRefresh) {
  for (const char* N : {"m1.txt", "m2.txt", "m3.txt", "m4.txt"}) WriteFile(PathIn("c", N), N);
  AddFiles(
      {PathIn("c", "m1.txt"), PathIn("c", "m2.txt"), PathIn("c", "m3.txt"), PathIn("c", "m4.txt")});
  for (const char* N : {"m1.txt", "m2.txt", "m3.txt", "m4.txt"})
    DeleteFileA(PathIn("c", N).c_str());
  TScriptService S;
  auto Missing = [&](int32_t Answer) {
    S.ExpectMessageDialog(
        "Invalid file reference", [Answer](const Str& Text, const std::vector<Str>& Buttons) {
          EXPECT_NE(std::string(Text.View()).find("The absolute path:"), std::string::npos);
          EXPECT_EQ(Buttons.size(), 4u);
          return Answer;
        });
  };
  Missing(11); // m1: removed
  Missing(13); // m2: kept
  Missing(16); // m3: Find, the dialog cancelled
  S.ExpectOpen([](TOpenDialog& D) {
    EXPECT_EQ(std::string(D.Title.View()), "Find: m3.txt");
    return false;
  });
  S.ExpectMessageDialog("Warning", [](const Str& Text, const std::vector<Str>&) {
    EXPECT_NE(std::string(Text.View()).find("\"m3.txt\" has again not reference!"),
              std::string::npos);
    return IDNO; // kept
  });
  Missing(15); // m4: Cancel ends the refresh
  F->MIFilesRefreshlistClick(nullptr);
  std::vector<std::string> Left = Sources();
  EXPECT_EQ(Left, (std::vector<std::string>{PathIn("c", "m2.txt"), PathIn("c", "m3.txt"),
                                            PathIn("c", "m4.txt")}));
}

TEST_F(FileItemsTest, FindRelinksTheRowToTheChosenFile) {
  WriteFile(PathIn("c", "lost.txt"), "lost");
  AddFiles({PathIn("c", "lost.txt")});
  DeleteFileA(PathIn("c", "lost.txt").c_str());
  TScriptService S;
  S.ExpectMessageDialog("Invalid file reference",
                        [](const Str&, const std::vector<Str>&) { return 16; });
  S.ExpectOpen([](TOpenDialog& D) {
    D.FileName = Str(PathIn("b", "three.txt").c_str());
    D.Files.Clear();
    D.Files.Add(D.FileName);
    return true;
  });
  F->MIFilesRefreshlistClick(nullptr);
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Field("@FLD@FileIn", 0), PathIn("b", "three.txt").c_str());
  EXPECT_EQ(Field("@FLD@FileOut", 0), "lost.txt") << "the output stays";
  EXPECT_EQ(IntField("@FLD@FileSize", 0), 10); // "bthree.txt"
}

TEST_F(FileItemsTest, ClosingTheWindowDuringARefreshCancelsItAndClosesAfter) {
  for (const char* N : {"x1.txt", "x2.txt", "x3.txt"}) WriteFile(PathIn("c", N), N);
  AddFiles({PathIn("c", "x1.txt"), PathIn("c", "x2.txt"), PathIn("c", "x3.txt")});
  for (const char* N : {"x1.txt", "x2.txt", "x3.txt"}) DeleteFileA(PathIn("c", N).c_str());
  TScriptService S;
  bool CanClose = true;
  S.ExpectMessageDialog("Invalid file reference", [&](const Str&, const std::vector<Str>&) {
    F->CloseQuery(CanClose);
    return 13; // keep; no further row is asked about
  });
  F->MIFilesRefreshlistClick(nullptr);
  EXPECT_FALSE(CanClose) << "the close waits for the command";
  EXPECT_EQ(Rows(), 3);
  EXPECT_FALSE(F->CloseWanted);
  MSG M;
  EXPECT_TRUE(PeekMessageA(&M, F->Handle(), WM_CLOSE, WM_CLOSE, PM_REMOVE))
      << "the close comes once the command ended";
}

TEST_F(FileItemsTest, TheFilesMenuAddsAndRereadsFiles) {
  TMenuItem* Add = MenuItemOf(F->MainMenu1->Items(), "Add files");
  TMenuItem* Reread = MenuItemOf(F->MainMenu1->Items(), "Reread files properties from system");
  ASSERT_NE(Add, nullptr);
  ASSERT_NE(Reread, nullptr);
  {
    TScriptService S;
    ExpectFiles(S, {PathIn("b", "one.txt")});
    Add->Click();
  }
  ASSERT_EQ(Rows(), 1);
  WriteFile(PathIn("b", "one.txt"), "longer than before");
  {
    TScriptService S;
    Reread->Click();
  }
  EXPECT_EQ(IntField("@FLD@FileSize", 0), 18);
  WriteFile(PathIn("b", "one.txt"), "bone.txt");
}

TEST_F(FileItemsTest, TheMissingSourceIsExplainedForEachKindOfPath) {
  EXPECT_EQ(DescribeMissingSource(Str("C:\\x\\a.txt")),
            "The absolute path:|nC:\\x\\a.txt|nreferences a file that is not in that location.|n");
  EXPECT_EQ(DescribeMissingSource(Str("sub\\a.txt")),
            "The relative path: \"sub\\a.txt\"|ncorresponds to the absolute path:|nsub\\a.txt|n"
            "that doesn|#39t reference a valid file.|n");
  for (const char* P : {"C:\\p0\\", "C:\\p1\\", "C:\\p2\\"}) AddSearchPath(Str(P));
  std::string Three(DescribeMissingSource(Str("a.txt")).View());
  EXPECT_NE(Three.find("|n|n0) C:\\p0\\a.txt\r\n1) C:\\p1\\a.txt\r\n2) C:\\p2\\a.txt|n|n"),
            std::string::npos)
      << Three;
  for (const char* P : {"C:\\p3\\", "C:\\p4\\", "C:\\p5\\", "C:\\p6\\", "C:\\p7\\"})
    AddSearchPath(Str(P));
  std::string Eight(DescribeMissingSource(Str("a.txt")).View());
  EXPECT_NE(Eight.find("5) C:\\p5\\a.txt\r\n...|n"), std::string::npos) << Eight;
  EXPECT_EQ(Eight.find("6) "), std::string::npos);
  // Search paths: listed ones refused, the containing one found.
  EXPECT_EQ(AddSearchPath(Str("c:\\P1")), -1);
  EXPECT_EQ(AddSearchPath(Str("  ")), -2);
  EXPECT_EQ(FindSearchPathContaining(Str("C:\\p2\\deep\\x")), "C:\\p2\\");
  EXPECT_EQ(FindSearchPathContaining(Str("D:\\other")), "D:\\other");
}

TEST_F(FileItemsTest, TheCheckAfterLoadingAsksOnlyWhenAListIsOutdated) {
  AddFiles({PathIn("a", "one.txt")});
  {
    TScriptService S; // all current: no question
    CheckAndRefreshFileLists(*F, false, false);
  }
  // With refresh-all the question comes even when nothing changed.
  {
    TScriptService S;
    S.ExpectMessageDialog("Warning", [](const Str& Text, const std::vector<Str>&) {
      EXPECT_NE(std::string(Text.View()).find("needs to be updated"), std::string::npos);
      return 0; // No
    });
    CheckAndRefreshFileLists(*F, true, false);
  }
  // The project reader reaches the check through its host.
  EXPECT_TRUE(static_cast<bool>(EmbeddedFontsHost.AddFileRecord));
}

TEST_F(FileItemsTest, AnOutdatedFilesListRefreshesTheTemporaryFilesWhole) {
  AddFiles({PathIn("a", "one.txt")});
  {
    TScriptService S;
    ExpectFiles(S, {PathIn("b", "one.txt"), PathIn("b", "two.txt")});
    F->MIFilesTempAddfilesClick(nullptr);
  }
  TMFldStream& Temp = *Info_TempFiles.Stream;
  ASSERT_EQ(Temp.RowCount(), 2);
  WriteFile(PathIn("a", "one.txt"), "files changed");
  WriteFile(PathIn("b", "two.txt"), "temporary changed");
  ControlServices.GetAutoCloseScanProgressSetting = [] { return true; };
  {
    TScriptService S;
    S.ExpectMessageDialog("Warning", [](const Str&, const std::vector<Str>&) { return IDYES; });
    CheckAndRefreshFileLists(*F, false, false);
  }
  ControlServices.GetAutoCloseScanProgressSetting = nullptr;
  EXPECT_EQ(IntField("@FLD@FileSize", 0), 13);
  EXPECT_EQ(Temp.GetIntegerByName(Str("@FLD@FileSize"), 1), 17) << "not checked: refreshed whole";
  EXPECT_EQ(WaitBoxCurrent(), nullptr);
  EXPECT_FALSE(F->ItemCommandRunning());
}

TEST_F(FileItemsTest, TheCheckShowsTheWaitBoxFromOneHundredRows) {
  for (int32_t Count : {99, 100}) {
    Info_Files.Stream->Clear();
    BeginTableUpdate(Info_Files);
    for (int32_t I = 0; I < Count; ++I) {
      const int32_t R = Files().AddRecord(nullptr);
      Files().SetIntegerByName(Str("@FLD@State"), R, 4); // nothing to read
    }
    EndTableUpdate(Info_Files);
    bool Seen = false;
    TIdleScript Script({[&] {
      if (!WaitBoxCurrent()) return false;
      Seen = true;
      WaitBoxClose();
      return true;
    }});
    ControlServices.GetAutoCloseScanProgressSetting = [] { return false; };
    int32_t Status = 0;
    // The box stays until Done: idle steps run while it waits.
    FindOutdatedFileRow(*F, Info_Files, Status, nullptr, Str("Checking refresh required"));
    EXPECT_EQ(Seen, Count >= 100) << Count;
    ControlServices.GetAutoCloseScanProgressSetting = nullptr;
  }
}

} // namespace
