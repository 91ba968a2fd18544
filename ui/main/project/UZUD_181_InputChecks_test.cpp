// The input checks and shared helpers of the main window: what passes,
// what warns (and with which text), the search-path resolution of item
// sources and the folder-variables context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "tables/MemObj.h"
#include "ui/main/project/UZUD_181_InputChecks.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

// Serves the tests that need no project tables. Its Run helper makes warnings testable by catching
// them before a dialog can wait for a user.
class InputChecksTest : public ::testing::Test {
protected:
  void SetUp() override { InitTests(); }
  // A check and the warnings it gave.
  struct TOutcome {
    bool Passed;
    std::vector<std::string> Texts;
  };
  // Installs a recorder as the application's UI service, calls Check once and returns its verdict
  // with the messages in the order they came.
  template <class F> TOutcome Run(F Check) {
    TOutcome O{};
    // Bound to O.Texts, so the recorder writes straight into the outcome that is returned.
    std::vector<std::string>& Seen = O.Texts;
    struct TRecorder : TUiService {
      std::vector<std::string>* Seen;
      bool AnswerMessageDialog(const Str& Caption, const Str& Text, const std::vector<Str>&,
                               int32_t& Result) override {
        // EXPECT and not ASSERT: a failing ASSERT does a plain return, which does not compile in a
        // function returning bool.
        EXPECT_EQ(std::string(Caption.View()), "Error!");
        Seen->emplace_back(Text.View());
        Result = 1;
        return true;
      }
    } Recorder;
    // The member starts without a value, so it must be set before the service is installed.
    Recorder.Seen = &Seen;
    Application->SetUiService(&Recorder);
    O.Passed = Check();
    // The recorder is local to Run; left installed, it would leave the application with a pointer
    // to a dead object.
    Application->SetUiService(nullptr);
    return O;
  }
};

TEST_F(InputChecksTest, EachCheckPassesOrWarnsWithItsOwnText) {
  // The delimiters are globals that survive a test, so each test that depends on them sets its
  // own.
  VarOpenDelimiter = Str("\xAB");
  VarCloseDelimiter = Str("\xBB");
  const Str L("path");
  const std::string Empty = "The path is empty!";
  const std::string Control =
      "The path contains|nthe invalid characters #0-#31|nor variable delimiters!";
  const std::string Invalid = "The path is not valid!";
  const struct {
    const char* Name;
    std::function<bool()> Check;
    bool Passes;
    // The exact list of messages: empty means that none may appear, and a single entry also proves
    // that no second warning followed the first.
    std::vector<std::string> Texts;
  } Cases[] = {
      {"blanks and tabs are empty",
       [&] { return CheckNotEmpty(Str(" \t \t"), L); },
       false,
       {Empty}},
      {"one character is enough", [&] { return CheckNotEmpty(Str(" x "), L); }, true, {}},
      {"a byte above 127 counts", [&] { return CheckNotEmpty(Str("\xE9"), L); }, true, {}},
      {"the default delimiters",
       [&] { return CheckNoControlChars(Str("\xABx\xBB"), L); },
       false,
       {Control}},
      {"a closing delimiter alone",
       [&] { return CheckNoControlChars(Str("x\xBB"), L); },
       false,
       {Control}},
      {"a tab", [&] { return CheckNoControlChars(Str("a\tb"), L); }, false, {Control}},
      {"plain text", [&] { return CheckNoControlChars(Str("a b.c"), L); }, true, {}},
      {"an empty path warns only that it is empty",
       [&] { return CheckPathField(Str(), L, 0); },
       false,
       {Empty}},
      {"an invalid character",
       [&] { return CheckPathField(Str("a\\b<c"), L, 0); },
       false,
       {Invalid}},
      {"'..' inside is cleaned away first",
       [&] { return CheckPathField(Str("a\\..\\b"), L, 0); },
       true,
       {}},
      {"a relative path", [&] { return CheckPathField(Str("sub\\file.txt"), L, 0); }, true, {}},
      {"a relative path is not absolute",
       [&] { return CheckAbsolutePathField(Str("sub\\file.txt"), L, 0); },
       false,
       {Invalid}},
      {"a drive path is absolute",
       [&] { return CheckAbsolutePathField(Str("C:\\sub\\file.txt"), L, 0); },
       true,
       {}},
      {"a share is absolute",
       [&] { return CheckAbsolutePathField(Str("\\\\server\\share\\f"), L, 0); },
       true,
       {}},
      {"an optional path may be empty",
       [&] { return CheckOptionalPathField(Str(), L, 0); },
       true,
       {}},
      {"an optional path is still checked",
       [&] { return CheckOptionalPathField(Str("a<b"), L, 0); },
       false,
       {Invalid}},
  };
  for (const auto& C : Cases) {
    // Names the case in a failure message, since all cases share the same expectations.
    SCOPED_TRACE(C.Name);
    const TOutcome O = Run(C.Check);
    EXPECT_EQ(O.Passed, C.Passes);
    // The dialog shows "|n" as line breaks.
    std::vector<std::string> Want;
    // Taken by value because the marks are replaced in it.
    for (std::string T : C.Texts) {
      // The search restarts at the front after each replacement and still ends, as "\r\n" contains
      // no "|n". The control character text has two marks, so two replacements are made and the
      // third search finds nothing.
      for (size_t P; (P = T.find("|n")) != std::string::npos;) T.replace(P, 2, "\r\n");
      Want.push_back(T);
    }
    EXPECT_EQ(O.Texts, Want);
  }
}

TEST_F(InputChecksTest, PredicatesAndItems) {
  // Delimiters of two characters show that they are matched whole: "a<<b" holds one, while the
  // single "<" and ">" in "a<b>c" do not count.
  VarOpenDelimiter = Str("<<");
  VarCloseDelimiter = Str(">>");
  EXPECT_FALSE(HasNoVariableDelimiters(Str("a<<b")));
  EXPECT_TRUE(HasNoVariableDelimiters(Str("a<b>c"))) << "the project's delimiters, not others";
  VarOpenDelimiter = Str("\xAB");
  VarCloseDelimiter = Str("\xBB");
  Str Out;
  FormatWithText(Str("The %s is empty!"), Str("name"), Out);
  EXPECT_EQ(Out, "The name is empty!");
  // Covers three rules at once: "%%" shrinks to "%", the first "%s" takes "x" and the second stays
  // in the text.
  FormatWithText(Str("100%% of %s, not %s"), Str("x"), Out);
  EXPECT_EQ(Out, "100% of x, not %s") << "one text argument";
}

TEST_F(InputChecksTest, VariablesInPathsStandForSampleValues) {
  VarOpenDelimiter = Str("\xAB");
  VarCloseDelimiter = Str("\xBB");
  // A folder stands for "C:\X", any other predefined variable for "X".
  EXPECT_TRUE(IsAbsoluteItemPath(Str("\xAB@PF\xBB\\bin\\a.exe"), 0));
  // Expands to "X\a.exe", which is relative; the next line shows that the same text is still a
  // valid path.
  EXPECT_FALSE(IsAbsoluteItemPath(Str("\xAB@PRODUCT\xBB\\a.exe"), 0));
  EXPECT_TRUE(IsValidItemPath(Str("\xAB@PRODUCT\xBB\\a.exe"), 0));
  // Expands to "C:\X\a:b". The colon of the drive is accepted but the one in the last part is not,
  // so a variable in a path does not switch off the test of the rest.
  EXPECT_FALSE(IsValidItemPath(Str("\xAB@PF\xBB\\a:b"), 0));
  // The check keeps none of the sample values it made.
  EXPECT_TRUE(SampleVariablesText.Empty());
}

// Gives each test fresh project tables and a real folder on disk with the subfolders "one" and
// "two". The files in it stay after a run, so tests must not assume that a file is absent unless
// they delete it or never create it.
class SharedHelpersTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    // The constants are set up before the tables, and TearDown releases the two in the opposite
    // order.
    InitUZUD_181_Const();
    CreateProjectItemTables(nullptr);
    // A drive path: the helpers take only those for absolute.
    Dir = std::string("Z:") + ZUD_BINARY_DIR + "\\ui\\main\\helpers_test";
    // The build folder may be spelled with forward slashes, whereas the expected paths are
    // compared as text with backslashes.
    for (char& C : Dir)
      if (C == '/') C = '\\';
    // The empty suffix makes Dir itself first, because CreateDirectoryA creates one level only.
    // The result is ignored: the folders may exist from an earlier run.
    for (const char* D : {"", "\\one", "\\two"}) CreateDirectoryA((Dir + D).c_str(), nullptr);
  }
  void TearDown() override {
    // Cleared before the tables are freed, so that it cannot go on pointing at a freed stream.
    ItemSearchPaths = nullptr;
    FreeProjectItemTables();
    DoneUZUD_181_Const();
  }
  // Creates an empty file, which is enough because the lookups ask where a file is and not what it
  // holds.
  void Write(const std::string& Path) {
    HANDLE H = CreateFileA(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failing ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(H, INVALID_HANDLE_VALUE);
    CloseHandle(H);
  }
  // Adds one record, fills the named fields and returns the position of the row, which callers use
  // as a row index.
  int32_t AddRow(TMainStream_Info& T, std::initializer_list<std::pair<const char*, Str>> Cells) {
    TMFldStream& S = *T.Stream;
    const int32_t Rec = S.AddRecord(nullptr);
    for (const auto& [Field, Value] : Cells) {
      const int32_t F = S.FieldIndexByName(Str(Field));
      // A misspelled field name fails the test here, and the condition below keeps the index -1
      // away from SetString.
      EXPECT_GE(F, 0) << Field;
      // The position is asked for again at each write, so the right row is met even if setting a
      // value moves it.
      if (F >= 0) S.SetString(F, S.PositionOfRecord(Rec), Value);
    }
    return S.PositionOfRecord(Rec);
  }
  std::string Dir;
};

TEST_F(SharedHelpersTest, ItemSourcesResolveThroughTheSearchPaths) {
  Write(Dir + "\\two\\only.txt");
  Write(Dir + "\\one\\both.txt");
  Write(Dir + "\\two\\both.txt");
  Write(Dir + "\\abs.txt");
  // The order of these two rows is the search order: "both.txt" exists in both folders and must be
  // found in "one".
  AddRow(Info_Paths, {{"Value", Str((Dir + "\\one").c_str())}});
  AddRow(Info_Paths, {{"Value", Str((Dir + "\\two").c_str())}});
  // The project's list, for the call only.
  ASSERT_EQ(ItemSearchPaths, nullptr);
  Str Out;
  const struct {
    std::string Source, Want;
  } Cases[] = {
      {Dir + "\\abs.txt", Dir + "\\abs.txt"}, // absolute and there: as it is
      {"only.txt", Dir + "\\two\\only.txt"},  // the search path that holds it
      {"both.txt", Dir + "\\one\\both.txt"},  // the first one that holds it
      {"missing.txt", ""},                    // nowhere: empty
      {Dir + "\\gone.txt", ""},               // absolute and missing: empty
  };
  for (const auto& C : Cases) {
    // Out keeps the previous result between cases, so "missing.txt", coming after a hit, also
    // shows that a failed search empties it.
    ResolveProjectItemPath(Str(C.Source.c_str()), Out);
    EXPECT_EQ(std::string(Out.View()), C.Want) << C.Source;
  }
  EXPECT_EQ(ItemSearchPaths, nullptr);
  // Neither "sub" nor "x.txt" is created: the expected result is just the part of the path that
  // follows the search path "two".
  FindProjectFileInSearchPaths(Str((Dir + "\\two\\sub\\x.txt").c_str()), Out);
  EXPECT_EQ(Out, "sub\\x.txt");
  // One selected row resolves its source; two select nothing.
  const int32_t Row = AddRow(Info_Files, {{"@FLD@FileIn", Str("only.txt")}});
  AddRow(Info_Files, {{"@FLD@FileIn", Str("both.txt")}});
  TViewRowList& Sel = Info_Files.Views[0].SelDataRows;
  Sel.RowCount = 1;
  Sel.First = Sel.Last = Row;
  GetSingleSelectedSource(Info_Files, Out);
  EXPECT_EQ(std::string(Out.View()), Dir + "\\two\\only.txt");
  // First still names a good row, so the empty result below can only come from the count.
  Sel.RowCount = 2;
  Sel.Last = Row + 1;
  GetSingleSelectedSource(Info_Files, Out);
  EXPECT_EQ(Out, "");
}

TEST_F(SharedHelpersTest, FolderVariablesContextAndTheInitTexts) {
  AddRow(Info_FilesFolders, {{"Name", Str("MYDIR")}, {"Value", Str("C:\\My")}});
  BuildFolderVariablesSection();
  const Str& T = FolderVariablesContextText;
  const Str Section("FOLDERVARIABLES");
  // The row added to the files' folder table must reach the context; the fixed keys are checked
  // separately below.
  EXPECT_NE(T.View().find("MYDIR"), std::string_view::npos) << T.c_str();
  EXPECT_EQ(ReadIniKeyRaw(T, Section, Str("@HKCU")), Str("\x08"));
  for (const char* K : {"@T", "@HKCUSW", "@DESKTOP", "@QUICKLAUNCH", "@SENDTO", "@SMFAVORITES",
                        "@SMSTARTUP", "@SMPROGRAMS", "@SMFOLDER", "@STARTMENU"})
    EXPECT_EQ(ReadIniKeyRaw(T, Section, Str(K)), Str("\x07")) << K;

  // The four Init texts: read whole, a missing one empty.
  const std::string Init = Dir + "\\Init";
  CreateDirectoryA(Init.c_str(), nullptr);
  // A file left by an earlier run would spoil the missing-file case.
  DeleteFileA((Init + "\\FOLDERS_PM.ifn").c_str());
  HANDLE H = CreateFileA((Init + "\\GENERAL_CM.ifn").c_str(), GENERIC_WRITE, 0, nullptr,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD Done = 0;
  // Seven bytes: five for "@CM=1" and two for the line end, without the terminating zero.
  WriteFile(H, "@CM=1\r\n", 7, &Done, nullptr);
  // Must come before the load: the file was opened with share mode 0, so the loader could not open
  // it while this handle exists.
  CloseHandle(H);
  // Old content that has to vanish, although there is no file to replace it.
  FOLDERS_PM = Str("stale");
  LoadFolderVariableDefinitions(Str(Init.c_str()));
  EXPECT_EQ(GENERAL_CM, "@CM=1\r\n");
  EXPECT_EQ(FOLDERS_PM, "");
  Str Text;
  // The mixed case differs from the stored name on purpose.
  EXPECT_TRUE(FolderVariableDefinition(Str("general_cm.IFN"), Text));
  EXPECT_EQ(Text, "@CM=1\r\n");
  EXPECT_FALSE(FolderVariableDefinition(Str("InstPlane.ifn"), Text));
}

// The main form follows the button's down state and shows without one.
TEST_F(InputChecksTest, TheMainFormFollowsItsButton) {
  // Put back at the end, since the application object is shared with the other tests.
  TForm* const Saved = Application->MainForm;
  auto* Main = new TForm(Application);
  Application->MainForm = Main;
  auto* Button = new TToolButton(Main);
  Main->Show();
  Button->SetDown(false);
  ShowMainFormByButton(Button);
  EXPECT_FALSE(Main->Visible());
  Button->SetDown(true);
  ShowMainFormByButton(Button);
  EXPECT_TRUE(Main->Visible());
  // Hidden again, so the last check can pass only if the call without a button shows the form.
  Main->Hide();
  ShowMainFormByButton(nullptr);
  EXPECT_TRUE(Main->Visible());
  Application->MainForm = Saved;
  // Freed only after MainForm points elsewhere. The button has the form as its owner and, by the
  // VCL's rule, goes with it.
  FreeComponent(Main);
}

// The panels' fields by their labels: a source only needs a text, an output
// name is a valid path, the other texts refuse control characters and the
// variable delimiters.
TEST_F(InputChecksTest, PanelFieldsAreCheckedByTheirLabel) {
  VarOpenDelimiter = Str("\xAB");
  VarCloseDelimiter = Str("\xBB");
  // The alias and tag labels are not among those CheckPanelInput names, so they exercise its
  // general rule. When adding a case, mind that a hex escape swallows the hex digits after it:
  // "\xBB" followed directly by "b" would be read as one longer escape.
  const struct {
    const char* Label;
    const char* Text;
    bool Passes;
    // Null means that no message may appear. The texts are written as the dialog shows them, with
    // "\r\n" already in place of "|n".
    const char* Warning;
  } Cases[] = {
      {"file source", "", false, "The file source is empty!"},
      {"file source", "\xABSRC\xBB\\a.exe", true, nullptr},
      {"output name", "", false, "The output name is empty!"},
      {"output name", "a<b.exe", false, "The output name is not valid!"},
      {"output name", "sub\\b.exe", true, nullptr},
      {"alias property", "ok alias", true, nullptr},
      {"alias property", "a\tb", false,
       "The alias property contains\r\nthe invalid characters #0-#31\r\nor variable delimiters!"},
      {"file tag property", "\xABX\xBB", false,
       "The file tag property contains\r\nthe invalid characters #0-#31\r\nor variable "
       "delimiters!"},
      {"link caption", "My program", true, nullptr},
      {"link caption", "a<b", false, "The link caption is not valid!"},
      {"link caption", "", true, nullptr}, // a language's own caption may stay empty
      {"linked file path", "", false, "The linked file path is empty!"},
      {"linked file path", "sub\\app.exe", false, "The linked file path is not valid!"},
      {"linked file path", "C:\\App\\app.exe", true, nullptr},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.Label) + ": " + C.Text);
    const TOutcome O = Run([&] { return CheckPanelInput(Str(C.Text), Str(C.Label)); });
    EXPECT_EQ(O.Passed, C.Passes);
    // Compares the whole list, so an extra warning fails the case just as a missing one does.
    EXPECT_EQ(O.Texts,
              C.Warning ? std::vector<std::string>{C.Warning} : std::vector<std::string>{});
  }
}
