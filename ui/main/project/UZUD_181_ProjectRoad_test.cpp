// The project road on the real main form: the unsaved-changes question
// across New, Open, Reopen and closing, saves that must not lose or replace
// anything unasked, damaged files, the reopen list in the registry, the
// character-set check, and commands while a project is busy.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "buildengine/UZUD_181_Build.h"
#include "project/files/ImportExportTestUtil.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_languages.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/RegUt.h"
#include "ui/controls/UZUD_181_BindHosts.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/controls/UZUD_181_Galleries.h"
#include "ui/controls/UZUD_181_ListBoxes.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_Startup.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/controls/UZUD_181_HelpStore.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/main/project/UZUD_181_ProjectServices.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

// Folder for the files these tests write, inside the build tree. Fixed names in it are reused from
// test to test and from run to run, so a test that depends on a file being absent or old deletes
// or rewrites it first.
const std::string Dir = std::string(ZUD_BINARY_DIR) + "\\ui\\main\\road_test";

// Reads in binary mode so that line ends and zero bytes arrive unchanged. A file that cannot be
// opened gives an empty string, not an error.
std::string FileBytes(const std::string& Path) {
  std::ifstream F(Path, std::ios::binary);
  std::stringstream S;
  S << F.rdbuf();
  return S.str();
}

// The attributes are set back to normal first, because a file left read-only by an earlier run
// could not be opened for writing. The stream then truncates, so the file holds exactly Bytes.
void PutFile(const std::string& Path, const std::string& Bytes) {
  SetFileAttributesA(Path.c_str(), FILE_ATTRIBUTE_NORMAL);
  std::ofstream(Path, std::ios::binary) << Bytes;
}

// Passes a plain C pointer, so the text ends at the first zero byte. That suits the paths and the
// lists joined by byte 0x02 used here, but not raw file contents.
Str S(const std::string& V) {
  return Str(V.c_str());
}

// Looks at the project text in memory, not at a file. A check of Title() after an open therefore
// proves a read only when PrjInfoText held something else before.
std::string Title() {
  return std::string(ReadIniKey(PrjInfoText, Str("DEFAULT"), Str("Title")).View());
}

// A project file whose DEFAULT Title is T (written before any form binds
// the model's calls).
void MakeProject(const std::string& Path, const char* T) {
  // Replaces the text in memory and leaves it there after the save, so callers that go on to test
  // a read clear or replace PrjInfoText. While a form is bound, the save also makes Path the
  // form's project. A failed assertion here ends only this helper, not the calling test.
  PrjInfoText = S(std::string("[DEFAULT]\r\nTitle=") + T + "\r\n");
  ASSERT_TRUE(SaveProject(S(Path), 0));
}

// Gives each test an emptied registry key, fresh item tables and one valid project file, Stored.
// The form itself is made later by StartForm, so a test can still prepare files and tables before
// the builder starts.
class ProjectRoadTest : public ::testing::Test {
public:
  ProjectRoadTest() : Dog(120000) {}

protected:
  void SetUp() override {
    InitTests();
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KERO\\ZUD");
    ResetMainWindowHost();
    ResetProjectRoadHost();
    InitUZUD_181_WndPosition();
    OtherInstanceRunning = 1;
    InitUZUD_181_Const();
    CreateProjectItemTables(nullptr);
    ProgramDataFolder = Str(ZUD_BINARY_DIR "/bin");
    MainWindowHost.SetNewProjectDefaults = [] { SetNewProjectDefaults(); };
    CreateDirectoryA(Dir.c_str(), nullptr);
    Stored = Dir + "\\stored.zud";
    // Stored is written before any form exists, so this save names no form's project. The text is
    // emptied right after it, so a later Title() of "Stored" can only come from reading the file.
    MakeProject(Stored, "Stored");
    PrjInfoText = Str();
    ImportExportHost.MsgError = [this](const Str& T, const Str& M) {
      Errors.push_back(std::string(T.View()) + ": " + std::string(M.View()));
    };
  }
  // Takes things down in the reverse of their dependence: the form goes first, while the tables
  // and hosts it works with still exist, then the builder, the tables and the host bindings.
  // ProjectLoading is cleared too, because a test that ends early could leave it set, and a set
  // flag keeps later edits from marking a project modified.
  void TearDown() override {
    if (F) FreeComponent(F);
    F = nullptr;
    StopBuilder();
    ProjectLoading = false;
    FreeProjectItemTables();
    DoneUZUD_181_Const();
    ResetImportExportHost();
    ResetMainWindowHost();
    ResetProjectRoadHost();
    ProgramDataFolder = Str();
    DoneUZUD_181_WndPosition();
    OtherInstanceRunning = 0;
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KERO\\ZUD");
  }
  // The builder as the program starts it; the error boxes of the reader
  // are recorded.
  TFormMain* StartForm(const std::string& Project = {}) {
    // The preferences are written before StartBuilder so that the start already finds them.
    WritePrefBool(Str("Info"), Str("ShowIntro"), false);
    WritePrefBool(Str("Info"), Str("AutoCloseOpenPrjWnd"), true);
    WritePrefBool(Str("Info"), Str("AutoCloseSavePrjWnd"), true);
    TBuilderStart Start;
    Start.Project = S(Project);
    Start.DataFolder = Str(ZUD_BINARY_DIR "/bin");
    // SetUp's recorder is installed again from within the start, so that reader errors keep
    // landing in Errors once the builder has made its own bindings. The lambda holds the fixture's
    // pointer; TearDown resets the host before the fixture goes.
    Start.Answers = [this] {
      ImportExportHost.MsgError = [this](const Str& T, const Str& M) {
        Errors.push_back(std::string(T.View()) + ": " + std::string(M.View()));
      };
    };
    F = StartBuilder(Start);
    return F;
  }
  // Makes an unsaved change in two steps: new text in memory, then the modified mark through the
  // shared service. It needs a started form and no load under way, since a load suppresses the
  // mark.
  void Edit(const char* T) {
    PrjInfoText = S(std::string("[DEFAULT]\r\nTitle=") + T + "\r\n");
    MarkProjectModified();
    ASSERT_TRUE(F->ProjectModified);
  }
  TWatchdog Dog;
  // Null while no form exists. A test that frees the form itself sets this to null or calls
  // StartForm again; otherwise TearDown would free the same form twice.
  TFormMain* F = nullptr;
  std::string Stored;
  // Reader and writer errors in the form "title: message", for example "Error!: " followed by the
  // text. Tests check the count as well, so a second report of the same failure is noticed.
  std::vector<std::string> Errors;
};

// Runs all 20 pairs of four commands and five answers. Only "no" and "yes, saved" let the command
// go on; the other three must leave the text, path, mark and window as they were. For example,
// Open with "yes, the save fails" must show no open dialog, keep the title "Edited" and record one
// error.
TEST_F(ProjectRoadTest, SaveQuestionAcrossNewOpenReopenAndClose) {
  enum TAnswer { aCancel, aNo, aYesSaved, aYesFails, aYesSaveAsCancelled };
  const char* AnswerNames[] = {"cancel", "no", "yes, saved", "yes, the save fails",
                               "yes, Save as cancelled"};
  enum TCommand { cNew, cOpen, cReopen, cClose };
  const char* CommandNames[] = {"New", "Open", "Reopen", "close"};
  const std::string Saved = Dir + "\\saved.zud", Named = Dir + "\\named.zud";
  const std::string Bad = "Z:\\no\\such\\folder\\bad.zud";
  for (int Cmd = cNew; Cmd <= cClose; ++Cmd)
    for (int Ans = aCancel; Ans <= aYesSaveAsCancelled; ++Ans) {
      SCOPED_TRACE(std::string(CommandNames[Cmd]) + " / " + AnswerNames[Ans]);
      // A file left by the previous command's "yes, saved" case would otherwise satisfy the
      // read-back check below, even if this case wrote nothing.
      DeleteFileA(Saved.c_str());
      Errors.clear();
      // One builder for the cases while its window stays: each case starts
      // from a new project.
      if (!F) {
        // Reached three times in the whole run: at the very first case, and after each of the two
        // closes that went through, since those free the form and set F to null.
        StartForm();
      } else {
        // The mark is cleared through the service and in the form's own field, so that
        // NewProjectCommand does not put its save question here, where no script is ready to
        // answer it.
        MarkProjectUnmodified();
        F->ProjectModified = false;
        ASSERT_TRUE(F->NewProjectCommand());
      }
      // Writing the list changes the stored value; UpdateReopenMenu then brings the menu into line
      // with it. After both, item 0 stands for Stored, which the Reopen cases click.
      WriteReopenList({S(Stored)});
      F->UpdateReopenMenu();
      // The path decides how the "yes" answer ends: Saved can be written, Bad lies in a folder
      // that does not exist, and an empty path forces the Save as dialog, which is then cancelled.
      // Named serves "cancel" and "no", which write nothing.
      const std::string Path = Ans == aYesSaved             ? Saved
                               : Ans == aYesFails           ? Bad
                               : Ans == aYesSaveAsCancelled ? ""
                                                            : Named;
      F->SetProjectPath(S(Path));
      Edit("Edited");
      // For the empty path find_last_of gives npos, and npos + 1 wraps to 0, so Name becomes the
      // empty string instead of substr throwing.
      const std::string Name = Path.substr(Path.find_last_of('\\') + 1);
      const bool GoesOn = Ans == aNo || Ans == aYesSaved;
      {
        TScriptService Service;
        // The question names the file without its folder, for example "Save changes to project
        // saved.zud  ?" with two blanks before the mark, or calls the project untitled when it has
        // no path.
        Service.ExpectMessageDialog("Confirm", [&](const Str& Text, const std::vector<Str>& B) {
          EXPECT_EQ(std::string(Text.View()),
                    Path.empty() ? std::string("Save changes to untitled project ?")
                                 : "Save changes to project " + Name + "  ?");
          EXPECT_EQ(B.size(), 3u);
          return int32_t(Ans == aCancel ? mrCancel : Ans == aNo ? mrNo : mrYes);
        });
        if (Ans == aYesSaveAsCancelled) Service.ExpectSave([](TOpenDialog&) { return false; });
        // The open dialog is expected only where the question lets the command go on. For the
        // stopped cases none is scripted, because the command has to end before it asks for a
        // file.
        if (Cmd == cOpen && GoesOn)
          Service.ExpectOpen([&](TOpenDialog& D) {
            D.FileName = S(Stored);
            D.Files.Clear();
            D.Files.Add(D.FileName);
            return true;
          });
        switch (Cmd) {
        case cNew: F->NewPrj->Click(); break;
        case cOpen: F->Open1->Click(); break;
        case cReopen: F->MReopenItems[0]->Click(); break;
        case cClose: F->Close(); break;
        }
        Pump();
      }
      if (GoesOn) {
        if (Cmd != cClose) {
          EXPECT_FALSE(F->ProjectModified);
        }
        switch (Cmd) {
        case cNew:
          EXPECT_EQ(F->ProjectPath, "");
          EXPECT_EQ(ReadIniKey(PrjInfoText, Str("GLOBAL"), Str("Title")), "Setup");
          break;
        case cOpen:
        case cReopen:
          EXPECT_EQ(F->ProjectPath, S(Stored));
          EXPECT_EQ(Title(), "Stored");
          break;
        case cClose: EXPECT_FALSE(IsWindowVisible(F->WindowHandle())); break;
        }
      } else {
        // The command stopped and the changes stayed.
        EXPECT_TRUE(F->ProjectModified);
        EXPECT_TRUE(F->Save1->Enabled());
        EXPECT_EQ(Title(), "Edited");
        EXPECT_EQ(F->ProjectPath, S(Path));
        if (Cmd == cClose) {
          EXPECT_TRUE(IsWindowVisible(F->WindowHandle()));
        }
      }
      // A failed save reports itself once. A cancelled Save as is the user's own choice and must
      // report nothing, so it falls into the other branch.
      if (Ans == aYesFails) {
        ASSERT_EQ(Errors.size(), 1u);
        EXPECT_EQ(Errors[0].rfind("Error!", 0), 0u) << Errors[0];
      } else {
        // Errors[0] is evaluated only when the check fails, that is when the list has an entry; on
        // success the empty vector is not touched.
        EXPECT_TRUE(Errors.empty()) << Errors[0];
      }
      if (Ans == aYesSaved) {
        // Loading the saved file replaces the text in memory, so the text the command left is put
        // aside and restored. The load goes straight to the model, not through a form command, so
        // it also works after a close.
        const Str Keep = PrjInfoText;
        LoadProject(S(Saved));
        EXPECT_EQ(Title(), "Edited") << "what the question saved reads back";
        PrjInfoText = Keep;
      }
      // A close hides the window but leaves the object, so it is freed here. The null pointer
      // makes the next case start a new builder.
      if (Cmd == cClose && GoesOn) {
        FreeComponent(F);
        F = nullptr;
      }
    }
}

// Builds the form directly instead of using StartForm, so that the state between the constructor
// and MainWindowStartup can be examined. It checks that the menu item and the tool button follow
// the modified mark together.
TEST_F(ProjectRoadTest, CaptionsAndTheModifiedMark) {
  F = new TFormMain(Application);
  // Before the start-up's end nothing marks the project modified.
  F->SetModified(true);
  EXPECT_FALSE(F->ProjectModified);
  F->MainWindowStartup(Str());
  EXPECT_FALSE(F->Save1->Enabled());
  ProjectLoading = true;
  MarkProjectModified();
  EXPECT_FALSE(F->ProjectModified) << "a load marks nothing";
  EXPECT_FALSE(F->TBSave->Enabled());
  ProjectLoading = false;
  MarkProjectModified();
  EXPECT_TRUE(F->ProjectModified);
  EXPECT_TRUE(F->Save1->Enabled());
  EXPECT_TRUE(F->TBSave->Enabled());
  MarkProjectUnmodified();
  EXPECT_FALSE(F->TBSave->Enabled());

  // The fixed part of the caption ends in a blank and each addition begins with one, hence the two
  // blanks before "- x.zud" and before "[Add-on]".
  EXPECT_EQ(F->Caption(), "Pakrana ");
  F->SetProjectPath(S(Dir + "\\x.zud"));
  EXPECT_EQ(F->Caption(), "Pakrana  - x.zud");
  EXPECT_EQ(F->ProjectFolder, S(Dir));
  EXPECT_EQ(GetProjectVariable(Str("VAR_PRJPATH")), S(Dir));
  // An add-on: its updating version's mode has bit 0x10.
  TMFldStream* V = Info_ExVersions.Stream.get();
  ASSERT_NE(V, nullptr);
  const int32_t Row = V->AddRecord(nullptr);
  ASSERT_TRUE(V->SetIntegerByName(Str("ModeI"), Row, 0x10));
  // The new version row alone is not expected to change the caption. SetProjectPath builds it
  // anew, so it is called again, first without and then with a path, before the add-on mark is
  // looked for.
  F->SetProjectPath(Str());
  EXPECT_EQ(F->Caption(), "Pakrana  [Add-on]");
  F->SetProjectPath(S(Dir + "\\x.zud"));
  EXPECT_EQ(F->Caption(), "Pakrana  - x.zud [Add-on]");
}

// Changes one thing in each store that New has to reset (texts, settings, files, groups, path),
// then compares with the defaults. Answering No shows that the edits are dropped, not carried into
// the new project.
TEST_F(ProjectRoadTest, NewAfterEditingGivesTheDefaultProjectAgain) {
  StartForm();
  // Kept before the edits, so the list of pages after New is compared with what this start really
  // produced instead of a list written into the test.
  const Str Pages = ReadInfoGlobalText(Str("Pages"));
  ASSERT_FALSE(Pages.Empty()) << "the start-up's defaults come from Init\\Default.ifn";
  F->SetProjectPath(S(Stored));
  WriteInfoTextNeutral(Str("GLOBAL"), Str("Title"), Str("Mine"));
  WriteInfoTextNeutral(Str("GLOBAL"), Str("Pages"), Str("PAGE_INTR"));
  WriteProjectSetting(Str("TestLanguage"), Str("de"));
  Info_Files.Stream->AddRecord(nullptr);
  // AppendRecord gives the index of the row it added, which is used at once as the row to name.
  // New must remove this second group and leave row 0, "BASE", marked as fixed.
  Info_Groups.Stream->SetStringByName(Str("Name"), Info_Groups.Stream->AppendRecord(nullptr),
                                      Str("Mine"));
  MarkProjectModified();
  TScriptService Service;
  Service.ExpectMessageDialog("Confirm",
                              [](const Str&, const std::vector<Str>&) { return int32_t(mrNo); });
  ASSERT_TRUE(F->NewProjectCommand());
  EXPECT_EQ(ReadInfoGlobalText(Str("Title")), "Setup");
  EXPECT_EQ(ReadInfoGlobalText(Str("Pages")), Pages);
  EXPECT_EQ(GetProjectSetting(Str("TestLanguage")), "__");
  EXPECT_EQ(GetProjectSetting(Str("DefaultLanguage")), "English");
  EXPECT_EQ(Info_Files.Stream->RowCount(), 0);
  ASSERT_EQ(Info_Groups.Stream->RowCount(), 1) << "the base group alone";
  EXPECT_EQ(Info_Groups.Stream->GetStringByName(Str("Name"), 0), "BASE");
  EXPECT_TRUE(Info_Groups.Stream->GetBooleanByName(Str("Fix"), 0));
  EXPECT_EQ(F->ProjectPath, "");
  EXPECT_EQ(F->Caption(), "Pakrana ");
  EXPECT_FALSE(F->ProjectModified);
  EXPECT_FALSE(F->Save1->Enabled());
  EXPECT_FALSE(GetProjectSetting(Str("PrjTick")).Empty());
}

TEST_F(ProjectRoadTest, CharsetOfAProjectRead) {
  StartForm();
  struct TCase {
    const char* Name;
    const char* ProjectSet;
    const char* ProjectFont;
    const char* Box; // the box expected, "" none
    int32_t Answer;  // mrYes / mrNo for the question
    int32_t WantSet; // the preference afterwards
    const char* WantFont;
  };
  // Each row starts from character set 1 and font "Tahoma". "tahoma" counts as the same font, so
  // case does not matter. With "238" and "Arial", No leaves 1 and "Tahoma"; with "1" and "Arial",
  // Yes changes just the font. Without a set the font is not compared either, so "Arial" brings no
  // question.
  const TCase Cases[] = {
      {"no set: a warning, no question", "", "Arial", "Warning", mrOk, 1, "Tahoma"},
      {"same set and font: nothing asked", "1", "tahoma", "", 0, 1, "Tahoma"},
      {"other set, No: preferences kept", "238", "Arial", "Warning", mrNo, 1, "Tahoma"},
      {"other font, Yes: preferences follow", "1", "Arial", "Warning", mrYes, 1, "Arial"},
      {"other set, Yes", "238", "Tahoma", "Warning", mrYes, 238, "Tahoma"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Set back for every case, since a Yes changes the preferences: without this the last case
    // would start from the font "Arial" that the case before it accepted.
    SetEnvironmentCharset(1);
    SetEnvironmentFont(Str("Tahoma"));
    WriteProjectSetting(Str("EnvironmentChSet"), Str(C.ProjectSet));
    WriteProjectSetting(Str("EnvironmentFont"), Str(C.ProjectFont));
    std::string Seen;
    {
      TScriptService Service;
      if (C.Box[0])
        Service.ExpectMessageDialog(C.Box, [&](const Str& Text, const std::vector<Str>&) {
          Seen = std::string(Text.View());
          return C.Answer;
        });
      ImportExportHost.ApplyProjectCharset(); // what the reader calls
    }
    // The warning and the question share the box title "Warning", so the text decides which of the
    // two appeared.
    if (C.ProjectSet[0] == 0) {
      EXPECT_NE(Seen.find("has no character set defined"), std::string::npos) << Seen;
    } else if (C.Box[0]) {
      EXPECT_NE(Seen.find("Do you want to change"), std::string::npos) << Seen;
    }
    EXPECT_EQ(GetEnvironmentCharset(), C.WantSet);
    Str Font;
    GetEnvironmentFont(Font);
    EXPECT_EQ(Font, C.WantFont);
  }
}

// Saves the same introduction text twice with the introduction switched off. Plain Save keeps it
// in the file; Save as leaves it out of the new file but not out of the text in memory, so the
// user loses nothing in the open project.
TEST_F(ProjectRoadTest, IntroTextLeavesOnlyTheFileSavedUnderANewName) {
  StartForm();
  // Reads the global text back from the file on disk, since the text in memory would not show what
  // was left out. The file's state entry is read first because ReadGlobalEntry takes it as an
  // argument. The buffer is set up and cleared here.
  auto SavedGlobal = [](const std::string& Path) {
    TMemBufInfo B{};
    InitByteBuf(B);
    EXPECT_TRUE(ReadWholeFileBuf(S(Path), B));
    Str G;
    ReadGlobalEntry(B.Data, B.Size, ReadFileStateEntry(B.Data, B.Size), G);
    ClearBuf(B);
    return std::string(G.View());
  };
  const std::string Plain = Dir + "\\plain.zud", Renamed = Dir + "\\renamed.zud";
  DeleteFileA(Renamed.c_str());
  WritePrefBool(Str("Info"), Str("IntroEnabled"), false);
  F->SetProjectPath(S(Plain));
  PrjGlobalText = Str("[TEXT_INTRO]\r\nText=Hello\r\n");
  MarkProjectModified();
  ASSERT_TRUE(F->SaveCurrentProject());
  EXPECT_NE(SavedGlobal(Plain).find("TEXT_INTRO"), std::string::npos) << "plain Save keeps it";
  MarkProjectModified();
  {
    TScriptService Service;
    Service.ExpectSave([&](TOpenDialog& D) {
      D.FileName = S(Renamed);
      return true;
    });
    ASSERT_TRUE(F->SaveProjectAs());
  }
  EXPECT_EQ(SavedGlobal(Renamed).find("TEXT_INTRO"), std::string::npos);
  EXPECT_NE(std::string(PrjGlobalText.View()).find("TEXT_INTRO"), std::string::npos)
      << "the project itself keeps its introduction";
  EXPECT_EQ(F->ProjectPath, S(Renamed));
}

// Saving under "a.txt" or "old.ryt" turns the name into one ending in ".zud". The user did not
// type that name, so an existing file of that name may be replaced only after a question. No must
// keep the old bytes, path and mark; Yes moves the project to the new path.
TEST_F(ProjectRoadTest, AChangedNameDoesNotReplaceAnExistingFileUnasked) {
  StartForm();
  struct TCase {
    const char* From;
    const char* To;
    int32_t Answer;
  };
  const TCase Cases[] = {{"a.txt", "a.zud", mrNo},
                         {"a.txt", "a.zud", mrYes},
                         {"old.ryt", "old.zud", mrNo},
                         {"old.ryt", "old.zud", mrYes}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.From) + (C.Answer == mrYes ? " yes" : " no"));
    const std::string From = Dir + "\\" + C.From, To = Dir + "\\" + C.To;
    // Written anew for every case, because the Yes case replaces it. The second pair uses its own
    // target file.
    PutFile(To, "OLD");
    F->SetProjectPath(S(From));
    Edit("Changed");
    int32_t Asked = 0;
    {
      TScriptService Service;
      Service.ExpectMessageDialog("Confirm Save As", [&](const Str& Text, const std::vector<Str>&) {
        ++Asked;
        EXPECT_NE(std::string(Text.View()).find(C.To), std::string::npos);
        return C.Answer;
      });
      EXPECT_EQ(F->SaveCurrentProject(), C.Answer == mrYes);
    }
    EXPECT_EQ(Asked, 1);
    if (C.Answer == mrYes) {
      // The comparison is made inside EXPECT_FALSE so that a failure prints a plain false instead
      // of the bytes of a whole project file.
      EXPECT_FALSE(FileBytes(To) == "OLD");
      EXPECT_EQ(F->ProjectPath, S(To));
      EXPECT_FALSE(F->ProjectModified);
    } else {
      EXPECT_TRUE(FileBytes(To) == "OLD");
      EXPECT_EQ(F->ProjectPath, S(From));
      EXPECT_TRUE(F->ProjectModified);
    }
  }
}

// Makes Save as fail in two ways, by a target locked by another handle and by a folder of the
// target's name. Either way there is one error, the path and caption stay those of the project
// before, and the failed name does not enter the reopen list.
TEST_F(ProjectRoadTest, AFailedSaveKeepsTheFileThePathAndTheMark) {
  StartForm();
  const std::string Other = Dir + "\\other.zud";
  const std::string Saved = Dir + "\\saved_elsewhere.zud";
  DeleteFileA(Saved.c_str());
  for (const bool Folder : {false, true}) {
    SCOPED_TRACE(Folder ? "a folder of that name" : "held open without sharing");
    const std::string Target = Dir + (Folder ? "\\folder.zud" : "\\locked.zud");
    if (Folder) {
      // Both calls are made because an earlier run may have left either a folder or a file of this
      // name; the one that does not fit simply fails.
      RemoveDirectoryA(Target.c_str());
      DeleteFileA(Target.c_str());
      ASSERT_TRUE(CreateDirectoryA(Target.c_str(), nullptr));
    } else {
      PutFile(Target, "OLD");
    }
    F->SetProjectPath(S(Saved));
    // The list holds one unrelated path. If a failed save remembered its target, the list would
    // have two entries afterwards, or another first one.
    WriteReopenList({S(Other)});
    F->UpdateReopenMenu();
    Edit("Changed");
    HANDLE H = INVALID_HANDLE_VALUE;
    // A share mode of 0 refuses every other open of the file until the handle is closed, so the
    // save cannot replace or rewrite it.
    if (!Folder)
      H = CreateFileA(Target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    Errors.clear();
    {
      TScriptService Service;
      Service.ExpectSave([&](TOpenDialog& D) {
        D.FileName = S(Target);
        return true;
      });
      EXPECT_FALSE(F->SaveProjectAs());
    }
    // Closed before the bytes are read back: while this handle is open, the test's own read would
    // be refused as well and return an empty string.
    if (H != INVALID_HANDLE_VALUE) CloseHandle(H);
    if (!Folder) {
      EXPECT_TRUE(FileBytes(Target) == "OLD") << "the old bytes stay";
    }
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].rfind("Error!", 0), 0u);
    EXPECT_TRUE(F->ProjectModified);
    EXPECT_TRUE(F->Save1->Enabled());
    EXPECT_EQ(F->ProjectPath, S(Saved));
    EXPECT_EQ(F->Caption(), "Pakrana  - saved_elsewhere.zud");
    const std::vector<Str> List = ReadReopenList();
    ASSERT_EQ(List.size(), 1u);
    EXPECT_EQ(List[0], S(Other));
  }
  // A read-only file is the user's own to replace: it is saved.
  const std::string ReadOnly = Dir + "\\readonly.zud";
  PutFile(ReadOnly, "OLD");
  SetFileAttributesA(ReadOnly.c_str(), FILE_ATTRIBUTE_READONLY);
  F->SetProjectPath(S(ReadOnly));
  EXPECT_TRUE(F->SaveCurrentProject());
  EXPECT_FALSE(F->ProjectModified);
  // Set back to normal so that later runs can write or delete the file without tripping over the
  // attribute.
  SetFileAttributesA(ReadOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_FALSE(FileBytes(ReadOnly) == "OLD");
}

// Opens bad files through a reopen item and through OpenProject while "Current" is loaded, and
// requires that nothing moves: text, path, caption, mark, order of the reopen list and the page
// shown. A good file at the end shows that the counters do count.
TEST_F(ProjectRoadTest, ADamagedOrMissingFileChangesNothing) {
  int32_t FirstPages = 0, Bitness = -1;
  StartForm();
  // The start-up's own routines, counted on their way.
  ProjectRoadHost.ShowFirstPage = [&, Real = ProjectRoadHost.ShowFirstPage] {
    ++FirstPages;
    if (Real) Real();
  };
  ProjectRoadHost.SetListBitnessMode = [&, Real = ProjectRoadHost.SetListBitnessMode](int32_t M) {
    Bitness = M;
    if (Real) Real(M);
  };
  const std::string Damaged = Dir + "\\damaged.zud", Missing = Dir + "\\missing.zud";
  std::string Bytes = FileBytes(Stored);
  // Cutting the file in half keeps its beginning and loses the rest, so the reader meets something
  // that starts like a project file but is not whole.
  Bytes.resize(Bytes.size() / 2);
  PutFile(Damaged, Bytes);
  DeleteFileA(Missing.c_str());
  const std::string Current = Dir + "\\current.zud";
  MakeProject(Current, "Current"); // the form names it: it is the project
  EXPECT_EQ(F->ProjectPath, S(Current));
  EXPECT_EQ(FirstPages, 0);
  struct TCase {
    const char* Name;
    std::string Path;
    bool Reopen;
    const char* Message;
  };
  const TCase Cases[] = {
      {"damaged through a reopen item", Damaged, true, MsgNotValidProject},
      {"missing through a reopen item", Missing, true, MsgProjectNotFound},
      {"damaged from the command line", Damaged, false, MsgNotValidProject},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The bad path is put first and the current one second. An open that failed late and still
    // remembered a path would change this order or the count.
    WriteReopenList({S(C.Path), S(Current)});
    F->UpdateReopenMenu();
    Errors.clear();
    if (C.Reopen)
      F->MReopenItems[0]->Click();
    else
      F->OpenProject(S(C.Path));
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0], std::string("Error!: ") + C.Message);
    EXPECT_EQ(F->ProjectPath, S(Current));
    EXPECT_EQ(F->Caption(), "Pakrana  - current.zud");
    EXPECT_EQ(Title(), "Current");
    EXPECT_FALSE(F->ProjectModified);
    EXPECT_EQ(ReadReopenList().size(), 2u);
    EXPECT_EQ(ReadReopenList()[0], S(C.Path)) << "the reopen list is not reordered";
    EXPECT_EQ(FirstPages, 0);
  }
  // A good file: the reader's last calls into the main window run.
  ImportExportHost.ListBitnessSetting = [] { return 3; }; // what the writer stores
  MakeProject(Dir + "\\bits.zud", "Bits");
  F->OpenProject(S(Dir + "\\bits.zud"));
  EXPECT_EQ(Title(), "Bits");
  EXPECT_EQ(FirstPages, 1);
  EXPECT_EQ(Bitness, 3);
  EXPECT_TRUE(F->ProjectOpen);
  EXPECT_EQ(GetProjectVariable(Str("VAR_PRGPATH")), ZUD_BINARY_DIR "/bin");
  EXPECT_EQ(GetProjectVariable(Str("VAR_PRJPATH")), S(Dir));
}

// Follows the reopen list from empty through adding, trimming and reordering to damaged registry
// data, and compares the stored value, the menu items and the dialog at each stage, since all
// three show the same list.
TEST_F(ProjectRoadTest, ReopenListAndMenu) {
  StartForm();
  SCOPED_TRACE("an empty value: both entries disabled, no item shown");
  EXPECT_FALSE(F->MReopen->Enabled());
  EXPECT_FALSE(F->MIReopenProject->Enabled());
  for (TMenuItem* M : F->MReopenItems) EXPECT_FALSE(M->Visible());

  WritePrefInt(Str("Files"), Str("ReopenNum"), 16);
  // Adding p0 to p19 with a limit of 16 leaves p19 down to p4, the newest first. The menu shows
  // the first eight of them, so item 0 is p19 and item 7 is p12.
  for (int I = 0; I < 20; ++I) F->AddToReopenList(S(Dir + "\\p" + std::to_string(I) + ".zud"));
  std::vector<Str> L = ReadReopenList();
  ASSERT_EQ(L.size(), 16u) << "never more than ReopenNum";
  EXPECT_EQ(L[0], S(Dir + "\\p19.zud"));
  EXPECT_TRUE(F->MReopen->Enabled());
  for (int I = 0; I < 8; ++I) EXPECT_TRUE(F->MReopenItems[I]->Visible()) << I;
  EXPECT_EQ(F->MReopenItems[0]->Caption(), S("&0: " + Dir + "\\p19.zud"));
  EXPECT_EQ(F->MReopenItems[7]->Caption(), S("&7: " + Dir + "\\p12.zud"));
  // Opened again: moved to the front, not added twice (any case).
  F->AddToReopenList(S(Dir + "\\P15.zud"));
  L = ReadReopenList();
  EXPECT_EQ(L.size(), 16u);
  EXPECT_EQ(L[0], S(Dir + "\\P15.zud"));
  // Counts entries by their last seven characters without regard to case, the length of "p15.zud".
  // One match means that the old "p15.zud" gave way to "P15.zud", which keeps the spelling it was
  // added with.
  EXPECT_EQ(std::count_if(L.begin(), L.end(),
                          [](const Str& P) {
                            std::string V(P.View());
                            return V.size() >= 7 &&
                                   _stricmp(V.c_str() + V.size() - 7, "p15.zud") == 0;
                          }),
            1);

  // "&" shows doubled; the item opens the path itself.
  const std::string Amp = Dir + "\\A&B.zud";
  MakeProject(Amp, "Ampersand");
  // Emptied so that the title "Ampersand" below has to come from the file. The item's caption has
  // "&&", so an open that took its path from the caption would look for a file that does not
  // exist.
  PrjInfoText = Str();
  F->AddToReopenList(S(Amp));
  EXPECT_EQ(F->MReopenItems[0]->Caption(), S("&0: " + Dir + "\\A&&B.zud"));
  F->MReopenItems[0]->Click();
  EXPECT_EQ(Title(), "Ampersand");
  EXPECT_EQ(F->ProjectPath, S(Amp));

  // "Reopen..." lists the remembered projects; a double click opens one.
  auto ReopenChoosing = [&](int32_t Index, const char* Shown) {
    // The script is set up before the click because the click does not return while the dialog is
    // open. Its step is tried again as long as it returns false, that is until the dialog exists,
    // and ends with the first true.
    TIdleScript Script({[&] {
      TFormNewEditItem* D = ItemDialogAt(0);
      if (!D) return false;
      auto* List = dynamic_cast<TListBox*>(D->GetCellControl(512));
      EXPECT_NE(List, nullptr);
      if (!List) return true;
      EXPECT_EQ(List->Items()[Index], S(Shown));
      List->SetItemIndex(Index);
      List->OnDblClick(List);
      return true;
    }});
    EXPECT_TRUE(F->MIReopenProject->Enabled());
    F->MIReopenProject->Click();
    Pump();
  };
  F->AddToReopenList(S(Stored));
  ReopenChoosing(0, Stored.c_str());
  EXPECT_EQ(F->ProjectPath, S(Stored));
  EXPECT_EQ(Title(), "Stored");

  // Entries that are empty, hold control bytes or pass the path limit.
  const std::string Raw = "C:\\good1.zud\x02\x02"
                          "C:\\bad\x01.zud\x02" +
                          std::string(300, 'x') +
                          "\x02"
                          "C:\\good2.zud";
  // Written straight into the registry, past WriteReopenList, to stand for a value that was
  // damaged or made by something else.
  ASSERT_TRUE(RegWriteString(HKEY_CURRENT_USER, Str("Software\\KERO\\ZUD"), Str("Reopen"), S(Raw),
                             RegFlagCreate | RegTypeSz, 1));
  L = ReadReopenList();
  ASSERT_EQ(L.size(), 2u);
  EXPECT_EQ(L[0], "C:\\good1.zud");
  EXPECT_EQ(L[1], "C:\\good2.zud");
  F->UpdateReopenMenu();
  EXPECT_TRUE(F->MReopenItems[1]->Visible());
  EXPECT_FALSE(F->MReopenItems[2]->Visible());
  // The dialog shows what the value holds; an entry the list leaves out
  // is not opened.
  ReopenChoosing(1, "C:\\bad\x01.zud");
  // Index 1 in the dialog was the path with the control byte, so the dialog leaves out the empty
  // entry but still lists the bad one. Choosing it must keep the open project.
  EXPECT_EQ(F->ProjectPath, S(Stored));

  // Wine's reg.exe reads what the builder stored.
  F->AddToReopenList(S(Stored));
  // The third member makes the pipe handles inheritable, which the child needs for its output. The
  // reading end is taken out of inheritance again, since it is of use to this process alone.
  SECURITY_ATTRIBUTES Sa{sizeof Sa, nullptr, TRUE};
  HANDLE Read = nullptr, Write = nullptr;
  ASSERT_TRUE(CreatePipe(&Read, &Write, &Sa, 0));
  SetHandleInformation(Read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA Si{};
  Si.cb = sizeof Si;
  Si.dwFlags = STARTF_USESTDHANDLES;
  Si.hStdOutput = Write;
  Si.hStdError = Write;
  PROCESS_INFORMATION Pi{};
  // Kept in a std::string because CreateProcessA takes the command line as a writable buffer, not
  // as a constant.
  std::string Cmd = "reg.exe query \"HKCU\\Software\\KERO\\ZUD\" /v Reopen";
  ASSERT_TRUE(CreateProcessA(nullptr, Cmd.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                             nullptr, &Si, &Pi));
  // The parent's copy of the writing end must be closed before the read loop. Otherwise the pipe
  // keeps a writer after the child has ended, and ReadFile waits forever instead of reporting the
  // end.
  CloseHandle(Write);
  std::string Out;
  char Buf[4096];
  DWORD N = 0;
  while (ReadFile(Read, Buf, sizeof Buf, &N, nullptr) && N) Out.append(Buf, N);
  WaitForSingleObject(Pi.hProcess, 20000);
  CloseHandle(Pi.hProcess);
  CloseHandle(Pi.hThread);
  CloseHandle(Read);
  EXPECT_NE(Out.find("REG_SZ"), std::string::npos) << Out;
  // Adding Stored rewrote the value from the usable entries: Stored, then good1, then good2. The
  // control-byte path and the overlong one between them are gone, so good1 follows Stored directly
  // after one separator.
  EXPECT_NE(Out.find(Stored + "\x02"
                              "C:\\good1.zud"),
            std::string::npos)
      << Out;
}

// Checks the two states in which project commands are held back, a build and a load. New and Open
// are dropped at once, while a close is remembered and carried out later.
TEST_F(ProjectRoadTest, WhileBusyCommandsWaitAndACloseComesAfter) {
  bool Building = false;
  StartForm();
  // Whether a build runs is the test's to say, after the start.
  ProjectRoadHost.BuildRunning = [&] { return Building; };
  F->SetProjectPath(S(Stored));
  SCOPED_TRACE("a build runs");
  Building = true;
  F->NewPrj->Click();
  EXPECT_EQ(F->ProjectPath, S(Stored)) << "New did nothing";
  EXPECT_FALSE(F->OpenProjectFile(S(Stored)));
  F->Close();
  Pump();
  EXPECT_TRUE(IsWindowVisible(F->WindowHandle())) << "the close waits";
  Building = false;
  // Ending the build does not close the window by itself; the waiting close is carried out by this
  // call, which the test makes in place of the build's end.
  F->RunPendingClose();
  Pump();
  EXPECT_FALSE(IsWindowVisible(F->WindowHandle())) << "and comes once the build ended";
  FreeComponent(F);

  SCOPED_TRACE("a load runs");
  StartForm();
  bool Nested = false;
  // The reader calls this hook while it loads, which is where a user's clicks would be handled.
  // Nested lets the body run once, since the reader may call again and Pump may lead back here.
  ImportExportHost.ProcessMessages = [&] {
    // Messages processed inside the read: the user closes and asks for New.
    if (Nested) return;
    Nested = true;
    PostMessageA(F->WindowHandle(), WM_CLOSE, 0, 0);
    Pump();
    F->NewPrj->Click();
    EXPECT_TRUE(IsWindowVisible(F->WindowHandle()));
  };
  EXPECT_TRUE(F->OpenProjectFile(S(Stored)));
  EXPECT_EQ(F->ProjectPath, S(Stored)) << "New did not run inside the read";
  EXPECT_EQ(Title(), "Stored");
  // OpenProjectFile has returned, so the load is over. The close held back during the read needs
  // another turn of the message queue before the window is hidden.
  Pump();
  EXPECT_FALSE(IsWindowVisible(F->WindowHandle())) << "the close came after the read";
}

TEST_F(ProjectRoadTest, TextExportWritesOnlyWhenANameWasChosen) {
  StartForm();
  // The user keeps every language the selection dialog offers.
  ImportExportHost.SelectLanguages = [](const Str&, const Str&, const Str& Items, Str& Selected) {
    Selected = Items;
    return true;
  };
  const std::string Out = Dir + "\\texts.rtq";
  DeleteFileA(Out.c_str());
  WriteInfoTextNeutral(Str("DEFAULT"), Str("Title"), Str("Exported"));
  // Kept to show that a cancelled save dialog changes neither the disk nor the remembered folder.
  const Str Folder = ControlServices.LastTextFolder;
  {
    TScriptService Service;
    Service.ExpectSave([](TOpenDialog&) { return false; });
    F->Exporttext1->Click();
  }
  EXPECT_EQ(GetFileAttributesA(Out.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(ControlServices.LastTextFolder, Folder);
  {
    TScriptService Service;
    Service.ExpectSave([&](TOpenDialog& D) {
      D.FileName = S(Out);
      return true;
    });
    F->Exporttext1->Click();
  }
  EXPECT_NE(FileBytes(Out).find("Exported"), std::string::npos);
  // The folder is remembered as the folder part of the name, its separator kept.
  std::string Remembered = ControlServices.LastTextFolder.c_str();
  // Dir has no closing separator, so the one that the remembered folder keeps is removed before
  // the two are compared.
  if (!Remembered.empty() && Remembered.back() == '\\') Remembered.pop_back();
  EXPECT_EQ(Remembered, Dir);
}

} // namespace

namespace {

// Adds a simple store of group memberships to the base fixture, so the tests judge which rows the
// group check asks about and what it assigns, independently of how the builder keeps memberships
// in its tables.
class GroupCheckTest : public ProjectRoadTest {
protected:
  void SetUp() override {
    ProjectRoadTest::SetUp();
    ResetGroupCheckHost();
  }
  // The builder's start binds the membership routines: the fakes come after.
  TFormMain* StartForm() {
    ProjectRoadTest::StartForm();
    // Membership kept beside the tables: the check's own logic is judged.
    ProjectHost.GetItemGroups = [this](TMFldStream* S, int32_t Row, Str& G) {
      G = Groups[std::make_pair(S, Row)];
    };
    ProjectHost.SetItemGroups = [this](TMFldStream* S, int32_t Row, const Str& G) {
      Groups[std::make_pair(S, Row)] = G;
    };
    return F;
  }
  // The fakes hold this fixture's pointer and its map, so their hosts are reset before the base
  // class takes down the form and the tables.
  void TearDown() override {
    ResetGroupCheckHost();
    ResetProjectHost();
    ProjectRoadTest::TearDown();
  }
  // Links carry a caption and the id of the file they are bound to, the other tables used here a
  // registry key. Bound therefore has an effect for links only; 0 leaves a link unbound.
  int32_t AddRow(TMainStream_Info& T, const char* Name, int32_t Imint, int32_t Bound = 0) {
    TMFldStream* S = T.Stream.get();
    const int32_t Row = S->AddRecord(nullptr);
    S->SetIntegerByName(Str("@FLD@IMINT"), Row, Imint);
    if (&T == &Info_Links) {
      S->SetStringByName(Str("@FLD@Caption"), Row, Str(Name));
      S->SetIntegerByName(Str("@FLD@FileLinkId"), Row, Bound);
    } else {
      S->SetStringByName(Str("@FLD@RegKey"), Row, Str(Name));
    }
    return Row;
  }
  Str GroupsOf(TMFldStream* S, int32_t Row) { return Groups[std::make_pair(S, Row)]; }
  std::map<std::pair<TMFldStream*, int32_t>, Str> Groups;
};

// Of the four links, "first" and "second" need a group; "bound" has file id 7 and the last one the
// bits 0x4, so both are passed over. Assign all on "first" opens one groups dialog and gives
// "Main" to "second" as well. The registry row is then asked about separately and skipped.
TEST_F(GroupCheckTest, ItemsWithoutAGroupAreAskedListByList) {
  StartForm();
  const int32_t Bound = AddRow(Info_Links, "bound", 0x1, 7);
  const int32_t L1 = AddRow(Info_Links, "first", 0x1);
  const int32_t L2 = AddRow(Info_Links, "second", 0x100);
  const int32_t Quiet = AddRow(Info_Links, "no install mode", 0x4);
  const int32_t R1 = AddRow(Info_Regs, "HKLM\\Soft", 0x2);
  int32_t Dialogs = 0;
  GroupCheckHost.AskGroups = [&](Str& G) {
    ++Dialogs;
    G = Str("Main");
    return true;
  };
  std::vector<std::string> Asked;
  {
    TScriptService Service;
    // The bound link and the one without an install mode are not asked
    // about; "Assign all" in the links does not reach the registry list.
    Service.ExpectMessageDialog("Group error", [&](const Str& Text, const std::vector<Str>& B) {
      Asked.push_back(std::string(Text.View()));
      EXPECT_EQ(B.size(), 5u);
      return int32_t(18);
    });
    Service.ExpectMessageDialog("Group error", [&](const Str& Text, const std::vector<Str>&) {
      Asked.push_back(std::string(Text.View()));
      return int32_t(19); // Skip
    });
    // True lets the build go on: a skipped item stays without a group but does not stop it.
    EXPECT_TRUE(BuildHost.AssignMissingGroups(1));
  }
  ASSERT_EQ(Asked.size(), 2u);
  EXPECT_NE(Asked[0].find("\"first\""), std::string::npos) << Asked[0];
  EXPECT_NE(Asked[0].find("shortcut"), std::string::npos);
  EXPECT_NE(Asked[1].find("HKLM"), std::string::npos) << Asked[1];
  EXPECT_EQ(Dialogs, 1);
  TMFldStream* Links = Info_Links.Stream.get();
  EXPECT_EQ(GroupsOf(Links, L1), "Main");
  EXPECT_EQ(GroupsOf(Links, L2), "Main") << "assigned without asking";
  EXPECT_EQ(GroupsOf(Links, Bound), "");
  EXPECT_EQ(GroupsOf(Links, Quiet), "");
  EXPECT_EQ(GroupsOf(Info_Regs.Stream.get(), R1), "") << "skipped";

  SCOPED_TRACE("Cancel stops the build; no group chosen gives the warning");
  // Clearing the memberships makes the links lack a group again. With no way to choose one, answer
  // 17 leads to the warning, then the same question comes back, and 21 ends the check with false.
  Groups.clear();
  GroupCheckHost.AskGroups = nullptr;
  {
    TScriptService Service;
    Service.ExpectMessageDialog("Group error",
                                [](const Str&, const std::vector<Str>&) { return int32_t(17); });
    Service.ExpectMessageDialog("Warning", [](const Str& Text, const std::vector<Str>&) {
      EXPECT_NE(std::string(Text.View()).find("You have not selected any group"),
                std::string::npos);
      return int32_t(mrOk);
    });
    Service.ExpectMessageDialog("Group error",
                                [](const Str&, const std::vector<Str>&) { return int32_t(21); });
    EXPECT_FALSE(BuildHost.AssignMissingGroups(1));
  }
}

// Uses the build's hooks as the build would: a yes-or-no box whose No gives false, and the
// uninstall setting, which is read from the project at each call and marks the project modified
// when it is switched on.
TEST_F(GroupCheckTest, BuildQuestionsAndTheInfoLibrary) {
  StartForm();
  {
    TScriptService Service;
    Service.ExpectMessageDialog("Warning", [](const Str& Text, const std::vector<Str>& B) {
      EXPECT_EQ(Text, "Overwrite?");
      EXPECT_EQ(B.size(), 2u);
      return int32_t(mrNo);
    });
    EXPECT_FALSE(BuildHost.Ask(bqOverwriteOutput, Str("Warning"), Str("Overwrite?")));
  }
  EXPECT_TRUE(BuildHost.GetUninstallSupport()) << "on in a new project";
  WriteProjectSetting(Str("UninstallSupport"), Str("0"));
  EXPECT_FALSE(BuildHost.GetUninstallSupport());
  BuildHost.SetUninstallSupport();
  EXPECT_TRUE(BuildHost.GetUninstallSupport());
  EXPECT_TRUE(F->ProjectModified) << "a changed setting is a change";
  FreeComponent(F);
  F = nullptr;
  // Tests whether the hook is still bound and does not call it. After the form is freed the
  // function object has to be empty, as its target would lead into the form.
  EXPECT_FALSE(static_cast<bool>(BuildHost.GetUninstallSupport))
      << "the form's binding goes with it";
}

} // namespace

namespace {

// Ticks behave like radio buttons: setting row 3 must clear the others within one merged change.
// With several separate changes the selection page would be drawn anew for each cleared row.
TEST_F(ProjectRoadTest, ATickedSelectionIsTheOnlyOneInOneBulkUpdate) {
  int32_t Refreshed = 0, Deliveries = 0;
  StartForm();
  // The form's refresh of the selection page, counted on its way.
  ASSERT_TRUE(ProjectRoadHost.RefreshSelectionPage);
  // The wrapper calls Real without testing it, which is why the hook is asserted to be set just
  // before. The index 2 belongs to the second selection list, the table used below.
  ProjectRoadHost.RefreshSelectionPage =
      [&, Real = ProjectRoadHost.RefreshSelectionPage](int32_t Index) {
        EXPECT_EQ(Index, 2);
        ++Refreshed;
        Real(Index);
      };
  TMFldStream* S = Info_Sel2.Stream.get();
  ASSERT_NE(S, nullptr);
  for (int I = 0; I < 4; ++I) S->AddRecord(nullptr);
  S->SetBoolean(0, 0, true);
  S->SetBoolean(0, 2, true);
  // A listener behind the form's sees the bulk change once, merged.
  struct TCounter {
    int32_t* Count;
    void Changed(TMMemStream*, uint32_t Flags, int32_t, int32_t, intptr_t) {
      if (Flags & scMerged) ++*Count;
    }
  } Counter{&Deliveries};
  S->AddListener(StreamMethod<&TCounter::Changed>(&Counter));
  // The ticks set while preparing the rows have refreshed the page already, so counting starts
  // again here.
  Refreshed = 0;
  S->SetBoolean(0, 3, true); // the change notifies the listeners itself
  for (int32_t R = 0; R < 4; ++R) EXPECT_EQ(S->GetBoolean(0, R), R == 3) << R;
  EXPECT_EQ(Refreshed, 1);
  EXPECT_EQ(Deliveries, 1);
  // A change of another column leaves the ticks alone.
  S->SetString(1, 1, Str("Other"));
  for (int32_t R = 0; R < 4; ++R) EXPECT_EQ(S->GetBoolean(0, R), R == 3) << R;
  EXPECT_EQ(Refreshed, 1);
  // The listener points at the local Counter, while the table outlives this function. The last
  // slot is emptied before Counter goes, so that no later change calls into a dead object.
  S->SetListener(S->ListenerCount() - 1, TStreamMethod{});
}

} // namespace

namespace {

// Gives the names in row order, each followed by ";", so one comparison covers content, order and
// count. An empty table gives an empty string.
std::string NamesOf(TMainStream_Info& Table) {
  TMFldStream& T = *Table.Stream;
  std::string Out;
  for (int32_t R = 0; R < T.RowCount(); ++R)
    Out += std::string(T.GetStringByName(Str("Name"), R).View()) + ";";
  return Out;
}

// Imports the two structures one after the other into a project that has its own group "Mine". The
// first adds three types and three groups behind the existing ones; the second shares "Full" and
// "Custom" and all its groups, so only "Minimal" is new.
TEST_F(ProjectRoadTest, PredefinedSetupTypesShipAndAreAppended) {
  StartForm();
  TMFldStream& G = *Info_Groups.Stream;
  G.Clear();
  G.SetStringByName(Str("Name"), G.AppendRecord(nullptr), Str("BASE"));
  G.SetStringByName(Str("Name"), G.AppendRecord(nullptr), Str("Mine"));
  Info_Types.Stream->Clear();
  F->MI_Groups_Import_TypicalFullCustom->Click();
  EXPECT_EQ(NamesOf(Info_Types), "Typical;Full;Custom;");
  EXPECT_EQ(NamesOf(Info_Groups), "BASE;Mine;Program;Documentation;Extras;");
  EXPECT_EQ(Info_Types.Stream->GetStringByName(Str("BGroups"), 2),
            "Program;Documentation?;Extras??");
  EXPECT_TRUE(F->ProjectModified);
  // The other structure adds only what is new.
  F->MI_Groups_Import_MinimalFullCustom->Click();
  EXPECT_EQ(NamesOf(Info_Types), "Typical;Full;Custom;Minimal;");
  EXPECT_EQ(NamesOf(Info_Groups), "BASE;Mine;Program;Documentation;Extras;");
}

} // namespace

namespace {

// The galleries' commands (open, the three imports, the groups page, the
// current project's path for their save dialogs) reach the main window.
TEST_F(ProjectRoadTest, GalleryCommandsReachTheMainWindow) {
  LoadTreeDefinitions(); // the groups page is a node of the main tree
  StartForm();
  ASSERT_TRUE(ControlServices.CurrentProjectPath && ControlServices.OpenProjectFromPath);
  EXPECT_EQ(ControlServices.CurrentProjectPath(), Str());
  ControlServices.OpenProjectFromPath(S(Stored));
  EXPECT_EQ(F->ProjectPath, S(Stored));
  EXPECT_EQ(Title(), "Stored");
  EXPECT_EQ(ControlServices.CurrentProjectPath(), S(Stored));
  // Opening asks in the open dialog, the imports in the gallery dialog of
  // their kind.
  struct {
    // Points at the hook itself instead of copying it, so a row of the table runs whatever is
    // bound when it is called, and an unset hook is caught by the assertion in the loop.
    std::function<void()>* Command;
    const char* Title;
    bool Gallery;
  } const Cases[] = {{&ControlServices.OpenProjectCommand, "Open project", false},
                     {&ControlServices.ImportTextCommand, "Importing text", true},
                     {&ControlServices.ImportGroupsCommand, "Importing groups structure", true},
                     {&ControlServices.ImportThemeCommand, "Importing file", true}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Title);
    ASSERT_TRUE(*C.Command);
    std::string Asked;
    {
      TScriptService Service;
      if (!C.Gallery)
        Service.ExpectOpen([&](TOpenDialog& D) {
          Asked = std::string(D.Title.View());
          return false;
        });
      // Started for the open command too, where no item dialog comes up; the script then stays
      // unfinished, which the check after the command requires. For the imports it waits until the
      // dialog is visible, notes its caption and cancels.
      TIdleScript Script({[&] {
        TFormNewEditItem* D = ItemDialogAt(0);
        if (!D || !D->Visible()) return false;
        Asked = std::string(D->Caption().View());
        D->BtnCancel->Click();
        return true;
      }});
      (*C.Command)();
      EXPECT_EQ(Script.Finished(), C.Gallery);
    }
    EXPECT_EQ(Asked, C.Title);
  }
  EXPECT_EQ(F->ProjectPath, S(Stored)) << "cancelled: nothing else opened";
  ASSERT_TRUE(ControlServices.GoToGroupsEditPage);
  ControlServices.GoToGroupsEditPage();
  const std::string Page(F->CurrentNodePath().View());
  EXPECT_NE(Page.find(";Components;Setup types and groups"), std::string::npos) << Page;
  // The form shows nodes of the tree, so it is freed before the tree definitions. The null pointer
  // keeps TearDown from freeing it again.
  FreeComponent(F);
  F = nullptr;
  FreeTreeDefinitions();
}

// Appending a groups file takes only the names the types and groups page
// takes: a name with ";", "=" or "?", one that begins like a tagged key or
// one already used stays out, without a box for each.
TEST_F(ProjectRoadTest, AppendingAGroupsFileTakesOnlyTheNamesThePageTakes) {
  auto SetNames = [](TMainStream_Info& T, std::vector<const char*> Names) {
    TMFldStream& R = *T.Stream;
    R.Clear();
    for (const char* N : Names) R.SetStringByName(Str("Name"), R.AppendRecord(nullptr), Str(N));
  };
  auto Names = [](TMainStream_Info& T) {
    std::string Out;
    for (int32_t R = 0; R < T.Stream->RowCount(); ++R)
      Out += std::string(T.Stream->GetStringByName(Str("Name"), R).View()) + ";";
    return Out;
  };
  // A groups file made elsewhere, good names beside refused ones.
  const std::string Path = Dir + "\\names.rgq";
  // The names are put into the tables before the form starts and saved as a groups file, past any
  // check the page makes. "CPTN\x14" is split from "Docs" because the "D" would otherwise be read
  // as part of the hex escape.
  SetNames(Info_Groups, {"BASE", "Extras", "Bad;Group",
                         "CPTN\x14"
                         "Docs",
                         "Why?"});
  SetNames(Info_Types, {"Full", "Odd=Type",
                        "LIST\x14"
                        "Full",
                        "Mine", "Fix"});
  ASSERT_TRUE(SaveProject(S(Path), wmGroups));
  StartForm();
  ASSERT_TRUE(ControlServices.ImportGroupsCommand);
  // The project already has the type "Mine", while the start has left only "BASE" among the
  // groups. Appending must therefore drop "Mine" and "BASE" from the file as already used, along
  // with the malformed names, leaving "Full" and "Extras" as new.
  SetNames(Info_Types, {"Mine"});
  ASSERT_EQ(Names(Info_Groups), "BASE;");
  {
    // The gallery dialog starts in the folder the groups came from last;
    // a double click on the file's entry chooses it.
    ControlServices.LastGroupsFolder = Str(Dir.c_str());
    TScriptService Service;
    TIdleScript Script({[&] {
      TFormNewEditItem* D = ItemDialogAt(0);
      if (!D || !D->Visible()) return false;
      auto* L = dynamic_cast<TGrid_ThumbnailsList*>(D->GetCellControl(1024));
      int32_t At = -1;
      std::string Listed;
      for (size_t I = 0; L && I < L->Entries.size(); ++I) {
        const std::string Full(L->Entries[I].FullName.View());
        Listed += Full + ";";
        if (Full.size() >= 9 && _stricmp(Full.c_str() + Full.size() - 9, "names.rgq") == 0)
          At = static_cast<int32_t>(I);
      }
      EXPECT_GE(At, 0) << Listed << (L ? std::string(L->Folder.View()) : std::string("no list"));
      // If the file is not in the list, the dialog is cancelled so that the command returns and
      // the test fails with the list shown, instead of hanging in a modal dialog.
      if (At < 0) {
        D->BtnCancel->Click();
        return true;
      }
      L->List->SetItemIndex(At);
      L->List->OnDblClick(L->List);
      return true;
    }});
    Service.ExpectMessageDialog("Importing groups", [](const Str&, const std::vector<Str>& B) {
      EXPECT_EQ(B.size(), 3u);
      return int32_t(29); // Append
    });
    ControlServices.ImportGroupsCommand();
    EXPECT_TRUE(Script.Finished());
  }
  EXPECT_EQ(Names(Info_Types), "Mine;Full;");
  EXPECT_EQ(Names(Info_Groups), "BASE;Extras;");
}

// The build's group check asks through the groups dialog; closing it
// chooses none.
TEST_F(ProjectRoadTest, GroupCheckAsksThroughTheGroupsDialog) {
  StartForm();
  ASSERT_TRUE(GroupCheckHost.AskGroups);
  std::string Message;
  TIdleScript Script({[&] {
    // Waits until exactly one item dialog is open. The close is posted, not sent, so the script's
    // step returns before the dialog handles it.
    if (ItemDialogCount() != 1) return false;
    Message = std::string(ItemDialogAt(0)->MessageText.View());
    PostMessageA(ItemDialogAt(0)->Handle(), WM_CLOSE, 0, 0);
    return true;
  }});
  Str Groups("old");
  EXPECT_FALSE(GroupCheckHost.AskGroups(Groups));
  EXPECT_EQ(Message, "Select the group(s) to assign to.");
}

// The file panel's new source: the row's size and attributes are read from
// that file, its installation time stays the user's; a row outside the
// table is left alone.
TEST_F(ProjectRoadTest, FilePanelRefreshReadsTheNewSourcesFacts) {
  StartForm();
  ASSERT_TRUE(ControlServices.RefreshFileFacts);
  const std::string Path = Dir + "\\facts.txt";
  PutFile(Path, std::string(1234, 'x'));
  SetFileAttributesA(Path.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
  TMFldStream& T = *Info_Files.Stream;
  // The row is set up with an installation time before the refresh. Size 1234 must then appear
  // both as a number and as text, and "R" among the attributes, while the time keeps its text.
  const int32_t R = T.AppendRecord(nullptr);
  // The installation time is the user's choice: the new source keeps it.
  T.SetStringByName(Str("@FLD@FileITimeS"), R, Str("#Installation time"));
  ControlServices.RefreshFileFacts(&T, S(Path), R);
  // R + 5 lies beyond the last row. The call must leave the table unchanged, so the checks below
  // still find the first call's values.
  ControlServices.RefreshFileFacts(&T, S(Path), R + 5);
  EXPECT_EQ(T.GetIntegerByName(Str("@FLD@FileSize"), R), 1234);
  EXPECT_EQ(std::string(T.GetStringByName(Str("@FLD@FileSizeS"), R).View()), "1234");
  const std::string Attr(T.GetStringByName(Str("@FLD@FileAttrS"), R).View());
  EXPECT_NE(Attr.find('R'), std::string::npos) << Attr;
  EXPECT_EQ(std::string(T.GetStringByName(Str("@FLD@FileITimeS"), R).View()), "#Installation time");
  SetFileAttributesA(Path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// "Import from system" of the Text and Groups galleries starts in the
// gallery's own folder while no folder is remembered; a text chosen
// elsewhere is imported, and its folder starts the next import.
TEST_F(ProjectRoadTest, GalleryImportsStartInTheGalleryUntilAFolderIsRemembered) {
  LoadTreeDefinitions(); // the galleries are nodes of the main tree
  StartForm();
  AnswerTextImportQuestions();
  // Mixed separators on purpose: the data folder is given to the builder as ".../bin", and the
  // folders are compared character by character apart from case.
  const std::string Gallery = std::string(ZUD_BINARY_DIR) + "/bin\\Gallery";
  CreateDirectoryA(Gallery.c_str(), nullptr);
  for (const char* Sub : {"\\Text", "\\Groups"}) CreateDirectoryA((Gallery + Sub).c_str(), nullptr);
  ControlServices.LastTextFolder = Str();
  ControlServices.LastGroupsFolder = Str();
  // The gallery page's "Import from system" button.
  auto ImportButton = [&](const char* Page) -> TToolButton_Bar* {
    EXPECT_TRUE(
        F->NavigateToPath(Str((std::string("Infos - Repository;Gallery;") + Page).c_str())));
    Pump();
    // The page's grid can hold several lists, so the visible one is taken. Without one the result
    // is null, and the callers assert before they click.
    for (int32_t I = 0; I < F->Grid_Basics->ControlCount(); ++I)
      if (auto* L = dynamic_cast<TGrid_ThumbnailsList*>(F->Grid_Basics->Controls(I));
          L && L->Visible())
        return L->BtnImport;
    return nullptr;
  };
  // The folder the gallery dialog starts in; the dialog is cancelled.
  auto StartFolder = [&](TToolButton_Bar* Button) {
    // Starts with a telling text, so a button that opens no dialog fails the comparison with that
    // text instead of an empty one.
    std::string Started = "(no dialog)";
    TIdleScript Script({[&] {
      TFormNewEditItem* D = ItemDialogAt(0);
      if (!D || !D->Visible()) return false;
      auto* L = dynamic_cast<TGrid_ThumbnailsList*>(D->GetCellControl(1024));
      Started = L ? std::string(L->Folder.View()) : std::string("(no list)");
      D->BtnCancel->Click();
      return true;
    }});
    Button->Click();
    Pump();
    return Started;
  };
  // Folders as the list shows them, without a closing separator.
  auto Same = [](std::string A, const std::string& B) {
    while (!A.empty() && A.back() == '\\') A.pop_back();
    return _stricmp(A.c_str(), B.c_str()) == 0;
  };
  TToolButton_Bar* Groups = ImportButton("Groups");
  ASSERT_NE(Groups, nullptr);
  const std::string GroupsStart = StartFolder(Groups);
  EXPECT_TRUE(Same(GroupsStart, Gallery + "\\Groups")) << GroupsStart;
  TToolButton_Bar* Texts = ImportButton("Text");
  ASSERT_NE(Texts, nullptr);
  const std::string TextStart = StartFolder(Texts);
  EXPECT_TRUE(Same(TextStart, Gallery + "\\Text")) << TextStart;
  EXPECT_EQ(ControlServices.LastTextFolder, "") << "a cancelled dialog remembers nothing";
  // A text exported elsewhere, in a folder remembered from before: the
  // dialog starts there and the file chosen in it is imported.
  const std::string Elsewhere = Dir + "\\elsewhere";
  CreateDirectoryA(Elsewhere.c_str(), nullptr);
  // Its title in the project's default language.
  Str Code;
  GetDefaultLanguageName(Code);
  ASSERT_FALSE(Code.Empty());
  // The title key carries the project's default language code after "^", so the import has to
  // match it to the language in use. The [GLOBAL] section with the tag line makes the file look
  // like an exported text.
  PutFile(Elsewhere + "\\t.rtq", "[GLOBAL]\r\nPrjTag=ZUD01Prj\r\n[DEFAULT]\r\nTitle^" +
                                     std::string(Code.View()) + "=Imported\r\n");
  {
    // A double click on the file's entry chooses it.
    ControlServices.LastTextFolder = Str(Elsewhere.c_str());
    TIdleScript Script({[&] {
      TFormNewEditItem* D = ItemDialogAt(0);
      if (!D || !D->Visible()) return false;
      auto* L = dynamic_cast<TGrid_ThumbnailsList*>(D->GetCellControl(1024));
      int32_t At = -1;
      for (size_t I = 0; L && I < L->Entries.size(); ++I) {
        const std::string Full(L->Entries[I].FullName.View());
        if (Full.size() >= 5 && _stricmp(Full.c_str() + Full.size() - 5, "t.rtq") == 0)
          At = static_cast<int32_t>(I);
      }
      EXPECT_GE(At, 0);
      if (At < 0) {
        D->BtnCancel->Click();
        return true;
      }
      L->List->SetItemIndex(At);
      L->List->OnDblClick(L->List);
      return true;
    }});
    Texts->Click();
    Pump();
    EXPECT_TRUE(Script.Finished());
  }
  EXPECT_NE(std::string(PrjInfoText.View()).find("Imported"), std::string::npos)
      << "the text was imported";
  EXPECT_TRUE(Same(StartFolder(Texts), Elsewhere));
  FreeComponent(F);
  F = nullptr;
  FreeTreeDefinitions();
  // RemoveDirectoryA takes away empty folders only, so a gallery that has files of its own stays
  // as it is.
  for (const char* Sub : {"\\Text", "\\Groups"}) RemoveDirectoryA((Gallery + Sub).c_str());
  RemoveDirectoryA(Gallery.c_str());
}

// The PRJHELP bytes of a project file ("-" when it has none).
std::string SavedProjectHelp(const std::string& Path) {
  const std::string File = FileBytes(Path);
  TMemBufInfo Help;
  InitByteBuf(Help);
  bool Found = false;
  std::string Out = "-";
  if (GetContainerEntry(File.data(), int32_t(File.size()), Str("PRJHELP"), true, Help, &Found))
    Out.assign(reinterpret_cast<const char*>(Help.Data), size_t(Help.Size));
  ClearBuf(Help);
  return Out;
}

// A project's help, whatever the builder makes of it, goes back into the
// file byte for byte when the project is saved under another name without
// an edit: a help of one tab, one tree node and one chapter, read at the
// start-up, and 16 MiB and one byte that are no help the builder reads,
// opened with File > Open.
TEST_F(ProjectRoadTest, AnUneditedSaveAsKeepsTheProjectHelpByteForByte) {
  THelpStore Store;
  Store.Write(HelpTabsKey, "Mine");
  Store.Write(HelpTreeKey("Mine"), "1;0;1;Setup;P_Setup\r\n");
  Store.Write("P_Setup", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 How this project "
                         "installs, step by step.\\par}");
  Store.Write(HelpTitleKey("P_Setup"), "Project setup");
  // One byte more than 16 * 1024 * 1024. The pattern repeats every 13 bytes, which divides no
  // power of two, so a block lost, repeated or shifted changes the contents: byte 65536 is 'j'
  // (65536 % 13 = 3), not the 'p' of a fresh start.
  std::string Unread(16777217, '\0');
  for (size_t I = 0; I < Unread.size(); ++I) Unread[I] = "project help "[I % 13];
  struct TCase {
    const char* What;
    std::string Help, Path, Copy;
  } Cases[] = {
      {"a help of one chapter", Store.Save(), Dir + "\\help_one.zud", Dir + "\\help_one_as.zud"},
      {"a help the builder cannot read", Unread, Dir + "\\help_big.zud",
       Dir + "\\help_big_as.zud"}};
  for (TCase& C : Cases) {
    SetBufSize(ProjectHelpBuffer, int32_t(C.Help.size()));
    memcpy(ProjectHelpBuffer.Data, C.Help.data(), C.Help.size());
    PrjInfoText = S("[DEFAULT]\r\nTitle=Help\r\n");
    ASSERT_TRUE(SaveProject(S(C.Path), 0));
    // Checked before any form is involved, so a later difference is known to come from the way
    // through the builder and not from writing these files.
    ASSERT_TRUE(SavedProjectHelp(C.Path) == C.Help) << C.What << ": the model writes it whole";
    DeleteFileA(C.Copy.c_str());
  }
  // The help and the text are emptied so that what is saved later must have been read from the
  // project files. The first file is opened by the start itself, the second one through the menu.
  SetBufSize(ProjectHelpBuffer, 0);
  PrjInfoText = Str();
  StartForm(Cases[0].Path);
  ASSERT_NE(F, nullptr);
  for (TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    if (&C != &Cases[0]) {
      TScriptService Service;
      Service.ExpectOpen([&](TOpenDialog& D) {
        D.FileName = S(C.Path);
        D.Files.Clear();
        D.Files.Add(D.FileName);
        return true;
      });
      F->Open1->Click();
      Pump();
    }
    EXPECT_EQ(std::string(F->ProjectPath.View()), C.Path);
    // Opening must not count as an edit, not even for a help that the builder cannot read; a mark
    // here would mean that the help was changed or rewritten on the way in.
    EXPECT_FALSE(F->ProjectModified);
    {
      TScriptService Service;
      Service.ExpectSave([&](TOpenDialog& D) {
        D.FileName = S(C.Copy);
        return true;
      });
      F->SaveAs1->Click();
      Pump();
    }
    const std::string Saved = SavedProjectHelp(C.Copy);
    EXPECT_EQ(Saved.size(), C.Help.size());
    EXPECT_TRUE(Saved == C.Help) << "the saved PRJHELP differs";
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    DeleteFileA(C.Copy.c_str());
    DeleteFileA(C.Path.c_str());
  }
}

// A new project saved as it was made and the builder started again on the
// saved file: every installer text is as it was, the ready page's summary
// too (the default texts also carry a "SUMMARY" text, which a reload must
// not move over the page's).
TEST_F(ProjectRoadTest, ANewProjectReadBackHasTheTextsItWasSavedWith) {
  const std::string Path = Dir + "\\new_saved.zud";
  DeleteFileA(Path.c_str());
  StartForm();
  ASSERT_NE(F, nullptr);
  // The summary is taken from the fresh project and must begin with "Setup type: ". Otherwise the
  // comparison after the reload could succeed with an empty or replaced text on both sides.
  const std::string Memo(ReadIniKey(PrjInfoText, Str("PAGE_INST"), Str("TextMemo")).View());
  ASSERT_EQ(Memo.rfind("Setup type: ", 0), 0u) << Memo;
  {
    TScriptService Service;
    Service.ExpectSave([&](TOpenDialog& D) {
      D.FileName = S(Path);
      return true;
    });
    F->SaveAs1->Click();
    Pump();
  }
  ASSERT_EQ(std::string(F->ProjectPath.View()), Path);
  // Taken after the save, so it includes anything the save itself puts into the texts. The form
  // and the builder then go completely, and the second start has the file as its only source.
  const std::string Saved(PrjInfoText.View());
  FreeComponent(F);
  F = nullptr;
  StopBuilder();
  StartForm(Path);
  ASSERT_NE(F, nullptr);
  ASSERT_EQ(std::string(F->ProjectPath.View()), Path);
  EXPECT_EQ(std::string(ReadIniKey(PrjInfoText, Str("PAGE_INST"), Str("TextMemo")).View()), Memo);
  EXPECT_TRUE(std::string(PrjInfoText.View()) == Saved) << "the texts differ after the reload";
  EXPECT_FALSE(F->ProjectModified);
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  DeleteFileA(Path.c_str());
}

} // namespace

namespace {

// "C:\b.zud" gives "C:\" with its separator, because "C:" alone would mean the current folder of
// that drive. A bare file name and an empty path both give an empty folder.
TEST(ProjectRoadHelpers, FolderOfAProjectPath) {
  const struct {
    const char* Path;
    const char* Folder;
  } Cases[] = {{"C:\\a\\b.zud", "C:\\a"}, {"C:\\b.zud", "C:\\"}, {"b.zud", ""}, {"", ""}};
  for (const auto& C : Cases) EXPECT_EQ(FolderOfPath(Str(C.Path)), C.Folder) << C.Path;
}

} // namespace

namespace {

TEST_F(ProjectRoadTest, TheModelReadsTheBuildersPreferencesAndFolders) {
  StartForm();
  // The preference is switched both ways with the form running, which shows that the hook reads it
  // at each call instead of keeping the value from the start.
  WritePrefBool(Str("Files"), Str("AutoRefresh"), false);
  EXPECT_FALSE(ImportExportHost.AutoRefresh());
  WritePrefBool(Str("Files"), Str("AutoRefresh"), true);
  EXPECT_TRUE(ImportExportHost.AutoRefresh());
  SetEnvironmentCharset(238);
  EXPECT_EQ(ImportExportHost.EnvironmentChSet(), 238);
  SetEnvironmentCharset(1);
  // A project whose local image of the output folder is missing here: the
  // reader asks (the folder is really looked for).
  const std::string Local = Dir + "\\no_such_folder";
  RemoveDirectoryA(Local.c_str());
  const std::string Path = Dir + "\\local.zud";
  // Set before MakeProject, so that the path of the missing folder is stored in the project file
  // and meets the reader again on loading.
  WriteProjectSetting(Str("@T_LocalSource"), S(Local));
  MakeProject(Path, "Local");
  int32_t Asked = 0;
  {
    TScriptService Service;
    Service.ExpectMessageDialog("Warning", [&](const Str& Text, const std::vector<Str>&) {
      ++Asked;
      EXPECT_NE(std::string(Text.View()).find("no_such_folder"), std::string::npos);
      return int32_t(mrNo);
    });
    // Sends the reader's question to the real message box, where the script can answer it.
    // Answering No still lets the load succeed; once the folder exists, the second load has to go
    // through without asking.
    ImportExportHost.MsgAskYesNo = [](const Str& T, const Str& M) { return MsgAskYesNo(T, M); };
    EXPECT_TRUE(F->LoadProjectFile(S(Path)));
  }
  EXPECT_EQ(Asked, 1);
  CreateDirectoryA(Local.c_str(), nullptr);
  EXPECT_TRUE(F->LoadProjectFile(S(Path))) << "an existing folder: no question";
  RemoveDirectoryA(Local.c_str());
}

// ---- What a project file holds ----

class ProjectLimitsTest : public ::testing::Test {
protected:
  TWatchdog Dog{120000};
  TFormMain* F = nullptr;
  void SetUp() override {
    InitTests();
    // The model's messages reach the builder's boxes, as the program binds
    // them before its forms.
    F = MainFormTest::OpenMainForm([] { BindProjectHosts(); });
    CreateDirectoryA(Dir.c_str(), nullptr);
  }
  void TearDown() override {
    // The notes are global and may be megabytes long by now, so they are emptied before the form
    // closes and the next test starts.
    ProjectNotes = Str();
    MainFormTest::CloseMainForm(F);
    ResetImportExportHost();
    ResetProjectHost();
  }
};

TEST_F(ProjectLimitsTest, ASaveOverALimitIsRefusedWithItsReasonAndTheFileStays) {
  // Saved as a user saves, read back as a user opens it.
  const std::string Path = Dir + "\\limits.zud";
  DeleteFileA(Path.c_str());
  ProjectNotes = Str("short notes");
  MarkProjectModified();
  {
    TScriptService Service;
    Service.ExpectSave([&](TOpenDialog& D) {
      D.FileName = S(Path);
      return true;
    });
    F->SaveAs1->Click();
  }
  ASSERT_FALSE(F->ProjectModified);
  const std::string Before = FileBytes(Path);
  ASSERT_FALSE(Before.empty());

  // One byte more notes than a project file holds: Save says which text
  // and why, the file keeps its bytes, the project stays modified.
  ProjectNotes = Str(std::string(size_t(NotesLimit) + 1, 'n'));
  MarkProjectModified();
  {
    TScriptService Service;
    Service.ExpectMessageDialog("Error!", [&](const Str& Text, const std::vector<Str>&) {
      const std::string T(Text.View());
      EXPECT_NE(T.find(Path), std::string::npos) << T;
      EXPECT_NE(T.find("could not be written: the project notes would take 4,194,305 bytes, "
                       "more than the 4,194,304 bytes a project file holds"),
                std::string::npos)
          << T;
      return int32_t(mrOk);
    });
    F->Save1->Click();
  }
  EXPECT_TRUE(FileBytes(Path) == Before) << "the old file stays";
  EXPECT_TRUE(F->ProjectModified);
  EXPECT_TRUE(F->Save1->Enabled());

  // At the limit it is saved and read back whole.
  ProjectNotes = Str(std::string(size_t(NotesLimit), 'n'));
  MarkProjectModified();
  {
    TScriptService Service; // no question, no error
    F->Save1->Click();
  }
  EXPECT_FALSE(F->ProjectModified);
  // Emptied so that the full length found after the load comes from the file and not from the text
  // still in memory.
  ProjectNotes = Str();
  EXPECT_TRUE(F->LoadProjectFile(S(Path)));
  EXPECT_EQ(ProjectNotes.Length(), NotesLimit);
}

// The project notes as a user edits them on their page, within a lowered
// limit (the system's edit control lays megabytes out slowly): a notes
// file larger than a project file holds is not imported and the user is
// told why, one at the limit is taken whole, and a key typed beyond it is
// not taken and told.
TEST_F(ProjectLimitsTest, TheNotesPageTakesWhatAProjectFileHolds) {
  const int32_t Saved = ProjectInflateLimit;
  // Lowered before the page is opened, because the edit control must show the limit as its
  // MaxLength, 1000. The guard object puts the old value back on every way out, an early return by
  // a failed assertion included.
  ProjectInflateLimit = 1000;
  struct TRestore {
    int32_t Limit;
    ~TRestore() { ProjectInflateLimit = Limit; }
  } Restore{Saved};
  ASSERT_TRUE(F->NavigateToPath(Str("Global;Current project;Project")));
  Pump();
  // Searches the controls depth first and takes the first visible notes editor. It is a
  // std::function because a lambda cannot name itself. A child that is no window control casts to
  // null, which ends that branch.
  std::function<TGrid_NotesEdit*(TWinControl*)> FindNotes = [&](TWinControl* W) {
    for (int32_t I = 0; W && I < W->ControlCount(); ++I) {
      TControl* C = W->Controls(I);
      if (auto* N = dynamic_cast<TGrid_NotesEdit*>(C); N && N->Visible()) return N;
      if (TGrid_NotesEdit* N = FindNotes(dynamic_cast<TWinControl*>(C))) return N;
    }
    // The cast gives this return the same type as the others; with a bare nullptr the lambda's
    // return type could not be deduced.
    return static_cast<TGrid_NotesEdit*>(nullptr);
  };
  TGrid_NotesEdit* N = FindNotes(F->Grid_Basics);
  ASSERT_TRUE(N);
  EXPECT_EQ(N->Memo->MaxLength(), 1000);
  const std::string Big = Dir + "\\notes_big.txt", Fits = Dir + "\\notes_fits.txt";
  std::string Lines;
  while (Lines.size() < 1000) Lines += "notes line\r\n";
  // The loop stops at 84 lines of 12 bytes, 1008 in all, and the cut brings that to 1000: 83 whole
  // lines and "note". The end does not split a line break, so the text can come back unchanged.
  // Big has one byte more, 1001.
  Lines.resize(1000);
  std::ofstream(Big, std::ios::binary) << Lines << "x";
  std::ofstream(Fits, std::ios::binary) << Lines;
  auto Import = [&](const std::string& File) {
    TScriptService Service;
    Service.ExpectOpen([&](TOpenDialog& D) {
      D.FileName = S(File);
      D.Files.Clear();
      D.Files.Add(D.FileName);
      return true;
    });
    // Only the larger file brings a message. For Fits none is scripted, since a file exactly at
    // the limit is to be taken without one.
    if (File == Big)
      Service.ExpectMessageDialog("Import notes", [&](const Str& Text, const std::vector<Str>&) {
        EXPECT_EQ(std::string(Text.View()),
                  "The file was not imported: its notes would take 1001 bytes, more than the "
                  "1000 bytes a project file holds:\r\n" +
                      File);
        return int32_t(mrOk);
      });
    Click(N->LoadButton, 5, 5);
    Pump();
  };
  Import(Big);
  EXPECT_TRUE(ProjectNotes.Empty());
  EXPECT_FALSE(F->ProjectModified);
  Import(Fits);
  EXPECT_EQ(std::string(ProjectNotes.View()), Lines);
  EXPECT_TRUE(F->ProjectModified);
  Screenshot(F, "notes_at_limit");
  {
    TScriptService Service;
    Service.ExpectMessageDialog("Notes", [](const Str& Text, const std::vector<Str>&) {
      EXPECT_EQ(std::string(Text.View()),
                "The notes take at most 1000 bytes (what a project file holds): the rest was "
                "not taken.");
      return int32_t(mrOk);
    });
    // Sent straight to the edit control, so it is handled before the call returns and needs no
    // keyboard focus. The notes are full at 1000 bytes, so this character must bring the message
    // and leave the text as it was.
    SendMessageA(N->Memo->Handle(), WM_CHAR, 'x', 0);
    Pump();
  }
  EXPECT_EQ(std::string(ProjectNotes.View()), Lines);
  DeleteFileA(Big.c_str());
  DeleteFileA(Fits.c_str());
}

} // namespace
