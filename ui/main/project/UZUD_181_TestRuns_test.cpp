// Test runs from the main window: the runtime stand-in is the test
// installer and its report the judge of how it was started.
#include <gtest/gtest.h>

#include "text/TestFolders.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "buildengine/UZUD_181_BuildSystem.h"
#include "buildengine/testsupport/BuildFixtures.h"
#include "buildengine/testsupport/BuildHeadless.h"
#include "buildengine/ui/UZUD_181_CompressWnd.h"
#include "buildengine/ui/UZUD_181_ProjectInfo.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_languages.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/project/UZUD_181_TestRuns.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
namespace fs = std::filesystem;

namespace {

// Reads the file byte for byte. A file that can't be opened gives an empty string and no failure
// here, so a missing report shows up later, when a case searches it for "STATE" or "LNG".
std::string ReadText(const fs::path& P) {
  std::ifstream In(P, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

class TestRunTest : public ::testing::Test {
public:
  TestRunTest() : Dog(60000) {}

protected:
  void SetUp() override {
    InitTests();
    Service = std::make_unique<TScriptService>();
    Folder = fs::absolute(fs::path(ZUD_BINARY_DIR) / "ui" / "main" / "testruns" /
                          ShortTestFolderName());
    // A report.txt or built file left by an earlier run would otherwise be taken for this case's
    // result.
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    Host = std::make_unique<THeadlessBuild>();
    Host->StandardAnswers();
    F = std::make_unique<TBuildFixture>(Str(Folder.string().c_str()));
    // The real data file: the test installer is the runtime stand-in.
    fs::copy_file(fs::path(ZUD_BUILDER).parent_path() / "ZUD_Data.ifd", Folder / "ZUD_Data.ifd",
                  fs::copy_options::overwrite_existing);
    Sys = std::make_unique<TFileBuildSystem>(F->Folder, F->InitFolder);
    // The global only borrows the object that Sys owns, so TearDown has to clear it before the
    // fixture goes.
    BuildSystem = Sys.get();
    F->AddRow(F->Groups, {{"Name", "BASE"}, {"Fix", "1"}});
    Str Src = F->WriteSource("a.txt", "alpha");
    F->AddRow(F->Files, {{"BASE", "1"},
                         {"@FLD@FileIn", std::string(Src.View())},
                         {"@FLD@FileOut", "a.txt"},
                         {"@FLD@FileDir", "«@APPFOLDER»"},
                         {"@FLD@IMINT", "3"}});
    // The start-up binds the build to the project and to the builder's
    // message boxes; a box nobody answers would hold the build (and the
    // test installer) until the watchdog ends the case. The questions and
    // messages go back to the headless answers, which record them.
    const TBuildHost Headless = BuildHost;
    // The copy of BuildHost has to be taken before this call: afterwards its members would already
    // be the ones that open message boxes.
    Main = MainFormTest::OpenMainForm();
    ASSERT_NE(Main, nullptr);
    BuildHost.Ask = Headless.Ask;
    BuildHost.Message = Headless.Message;
    BuildHost.AskProductName = Headless.AskProductName;
    Main->Show();
    Pump();
    // Set after the form is open, because BindTestRuns resets the whole host and would put the
    // message boxes back. Launch keeps its default here, so a case that doesn't replace it starts
    // a real process.
    TestRunHost.Warning = [this](const Str& T, const Str& X) {
      Said.push_back("W:" + std::string(T.View()) + "|" + std::string(X.View()));
    };
    TestRunHost.Error = [this](const Str& T, const Str& X) {
      Said.push_back("E:" + std::string(T.View()) + "|" + std::string(X.View()));
    };
    BindProgressWindow(Main);
    // Counts the progress windows, so a case can tell a build that showed one from a build that
    // didn't. The lambda holds this fixture, which is why TearDown clears the factory.
    ProgressViewFactory = [this] {
      ++WindowsOpened;
      return MakeProgressWindowView();
    };
    Report = Folder / "report.txt";
    SetEnvironmentVariableA("ZUD_RUNTIME_REPORT", Report.string().c_str());
    // A catalogue that already exists is used as it is. OwnCatalogue records that this one was
    // made here, so TearDown frees nothing it did not create.
    if (!Info_LangCatalogue.Stream) {
      CreateItemTable(Info_LangCatalogue, ColumnDef_Langs, nullptr, citNoModifiedMark);
      OwnCatalogue = true;
      const int32_t Row = Info_LangCatalogue.Stream->AddRecord(nullptr);
      Info_LangCatalogue.Stream->SetString(0, Row, Str("English"));
      Info_LangCatalogue.Stream->SetString(1, Row, Str("ENU"));
    }
    SetProjectSetting(Str("DefaultLanguage"), Str("English"));
    // PAGE_FLDR is listed so that BuildAndTest gives no target folder warning, which would upset
    // the cases that count the entries in Said.
    SetGlobalKey(Str(secGLOBAL), Str("Pages"), Str("PAGE_INTR;PAGE_FLDR;PAGE_INST"));
  }
  void TearDown() override {
    // The running flag outlives the fixture: a run left over would make the next case's build
    // refuse with a warning. The wait comes first, while the main window that receives the end
    // message still exists.
    EXPECT_TRUE(WaitFor([] { return !TestRunning(); }, 20000)) << "the test installer ended";
    // The streamed text is evaluated only when the expectation fails, so Unlisted[0] is read only
    // if there is an entry.
    EXPECT_TRUE(Host->Unlisted.empty()) << "a question without an answer: " << Host->Unlisted[0];
    SetEnvironmentVariableA("ZUD_RUNTIME_REPORT", nullptr);
    CloseProgressWindow(true);
    ProgressViewFactory = nullptr;
    ProgressMainWindow = nullptr;
    MainFormTest::CloseMainForm(Main);
    Pump();
    BuildSystem = nullptr;
    Host.reset();
    if (OwnCatalogue) FreeItemTable(Info_LangCatalogue);
    Service.reset();
  }
  // The same path RunInstallTest builds. It is read through Main, so it can be used only while the
  // form exists.
  fs::path Test() { return fs::path(Main->TestFolder.c_str()) / "INSTTEST.EXE"; }
  // Controls and menu items have separate Enabled members, hence the two casts. BindTestRuns
  // silently skips a name it can't find, so a missing one is reported here instead of passing for
  // a disabled command.
  bool Enabled(const char* Name) {
    TComponent* C = Main->FindComponent(Str(Name));
    if (auto* Control = dynamic_cast<TControl*>(C)) return Control->Enabled();
    if (auto* Item = dynamic_cast<TMenuItem*>(C)) return Item->Enabled();
    ADD_FAILURE() << "no " << Name;
    return false;
  }
  // Waits for the run to end; the stand-in's report.
  std::string Finish() {
    EXPECT_TRUE(WaitFor([] { return !TestRunning(); }, 20000));
    return ReadText(Report);
  }

  // Declared first and therefore destroyed last, so it also covers the destruction of the other
  // members.
  TWatchdog Dog;
  // A message box the case does not expect fails it at once, with its text,
  // instead of holding the build until the watchdog.
  std::unique_ptr<TScriptService> Service;
  fs::path Folder, Report;
  std::unique_ptr<THeadlessBuild> Host;
  std::unique_ptr<TBuildFixture> F;
  std::unique_ptr<TFileBuildSystem> Sys;
  TFormMain* Main = nullptr;
  std::vector<std::string> Said;
  int WindowsOpened = 0;
  bool OwnCatalogue = false;
};

} // namespace

TEST(TestRunRules, FlagsAndTheLanguageOnTheCommandLine) {
  EXPECT_EQ(TestBuildFlags(tkLayout, false, 0), 0x8C000u);
  EXPECT_EQ(TestBuildFlags(tkInstallation, false, 0), 0xA0001u);
  EXPECT_EQ(TestBuildFlags(tkInstallation, true, 0), 0xAC001u);
  // A nonzero Extra wins over the kind: a layout test gets 0xA0001 here instead of 0x8C000.
  EXPECT_EQ(TestBuildFlags(tkLayout, false, 1), 0xA0001u);
  const struct {
    const char* Value;
    bool Valid;
  } Cases[] = {{"ENU", true},   {"", true},          {"EN U", false},
               {"a\"b", false}, {"/STATE=0", false}, {"x\ty", false}};
  for (const auto& C : Cases) EXPECT_EQ(ValidTestLanguage(Str(C.Value)), C.Valid) << C.Value;
}

TEST_F(TestRunTest, LayoutTestStartsTheStandInWithState1AndHoldsTheCommandsUntilItEnds) {
  SetProjectSetting(Str("TestLanguage"), Str("__"));
  Str Code;
  GetDefaultLanguageCode(Code);
  ASSERT_FALSE(Code.Empty());
  Main->TBTestClick(nullptr);
  EXPECT_EQ(WindowsOpened, 0);
  ASSERT_TRUE(TestRunning());
  EXPECT_FALSE(Enabled("TBBuild"));
  EXPECT_FALSE(Enabled("MITest"));
  // Every build and test refuses meanwhile: the running file stays.
  Main->TBTestCompleteClick(nullptr);
  // Calling the handlers directly bypasses the disabled buttons and reaches the check in
  // BuildAndTest. That check precedes the one for Run, so compile-only is refused too and Said
  // gets two entries.
  Main->MIPRGMODE_LayoutTestCompileonlyClick(nullptr);
  ASSERT_EQ(Said.size(), 2u) << Said[0] << "\n" << Said.back();
  EXPECT_EQ(Said[0].rfind("W:Warning|A test installer is still running.", 0), 0u);
  const std::string Got = Finish();
  EXPECT_NE(Got.find("STATE 1"), std::string::npos) << Got;
  EXPECT_NE(Got.find("LNG " + std::string(Code.View())), std::string::npos) << Got;
  EXPECT_FALSE(fs::exists(Test()));
  EXPECT_TRUE(Enabled("TBBuild"));
  EXPECT_TRUE(Enabled("MITest"));
}

TEST_F(TestRunTest, InstallationTestShowsAndClosesTheWindowAndStartsState0) {
  SetProjectSetting(Str("TestLanguage"), Str("DEU"));
  Main->TBTestCompleteClick(nullptr);
  EXPECT_EQ(WindowsOpened, 1);
  EXPECT_FALSE(CurrentProgressWindow());
  // 0xA0001 masked with 0xC001 leaves 0x0001; the local files word 0xAC001 would leave 0xC001, and
  // the layout word 0x8C000 would leave 0xC000.
  EXPECT_EQ(BuildFlags & 0xC001u, 0x0001u);
  const std::string Got = Finish();
  EXPECT_NE(Got.find("STATE 0"), std::string::npos) << Got;
  // The code is passed on as written: TestLanguageValue replaces only "__", and ValidTestLanguage
  // looks at characters, not at the catalogue.
  EXPECT_NE(Got.find("LNG DEU"), std::string::npos) << Got;
  EXPECT_TRUE(Said.empty()) << Said.front();
}

TEST_F(TestRunTest, LocalFilesBuildWithoutTheProductQuestionAndStartState1) {
  Main->TBTestCompleteSkipInstallClick(nullptr);
  // Remote extensions off and no product-name question: 0x4000 and 0x8000.
  EXPECT_EQ(BuildFlags & 0xC001u, 0xC001u);
  const std::string Got = Finish();
  EXPECT_NE(Got.find("STATE 1"), std::string::npos) << Got;
}

TEST_F(TestRunTest, CompileOnlyAndViewInfoStartNothing) {
  int Launched = 0;
  TestRunHost.Launch = [&](const Str&, const Str&, TExecCallback) {
    ++Launched;
    // A nonzero result counts as started, so a wrong launch would also leave TestRunning true.
    return 1u;
  };
  Main->MIPRGMODE_LayoutTestCompileonlyClick(nullptr);
  EXPECT_TRUE(fs::exists(Test()));
  EXPECT_FALSE(FormProjectInfo);
  Main->MIPRGMODE_LayoutTestViewInfoOnlyClick(nullptr);
  ASSERT_TRUE(FormProjectInfo);
  TFormProjectInfo* Info = FormProjectInfo;
  EXPECT_EQ(Info->InfoMemo->Caption(), SetupScript);
  EXPECT_FALSE(SetupScript.Empty());
  // A copy, because the next build replaces SetupScript. The second command must reuse the open
  // window and show a different script.
  const Str First = SetupScript;
  Main->MIPRGMODE_InstallationTestViewInfoOnlyClick(nullptr);
  EXPECT_EQ(FormProjectInfo, Info);
  EXPECT_EQ(Info->InfoMemo->Caption(), SetupScript);
  EXPECT_FALSE(First == SetupScript);
  EXPECT_EQ(Launched, 0);
  EXPECT_FALSE(TestRunning());
  EXPECT_TRUE(Enabled("TBBuild"));
  fs::remove(Test());
}

TEST_F(TestRunTest, AFailedLauncherGivesTheCommandsBackAndSaysSo) {
  TestRunHost.Launch = [](const Str&, const Str&, TExecCallback) { return 0u; };
  Main->TBTestClick(nullptr);
  // BuildAndTest disables the commands and sets the flag before it launches; a result of 0 has to
  // undo both.
  EXPECT_FALSE(TestRunning());
  EXPECT_TRUE(Enabled("TBBuild"));
  ASSERT_EQ(Said.size(), 1u);
  EXPECT_EQ(Said[0], "E:Error!|The test installer could not be started.");
  fs::remove(Test());
}

TEST_F(TestRunTest, ABadTestLanguageStartsNothingAndSaysWhy) {
  for (const char* Bad : {"EN U", "x\"y", "/STATE=0"}) {
    Said.clear();
    SetProjectSetting(Str("TestLanguage"), Str(Bad));
    Main->TBTestClick(nullptr);
    EXPECT_FALSE(TestRunning()) << Bad;
    // The language is checked before the build, so not even the file is made.
    EXPECT_FALSE(fs::exists(Test())) << Bad;
    ASSERT_EQ(Said.size(), 1u) << Bad;
    EXPECT_NE(Said[0].find("contains a blank, a quote or"), std::string::npos) << Said[0];
  }
}

TEST_F(TestRunTest, TargetFolderPageWarning) {
  TestRunHost.Launch = [](const Str&, const Str&, TExecCallback) { return 0u; };
  // Forces the page check whatever the project holds. The lower-case page_fldr in the second list
  // must still count as listed, so only the first list warns.
  BuildHost.HasItemsToInstall = [] { return true; };
  for (const char* Pages : {"PAGE_INTR;PAGE_INST", "PAGE_INTR;page_fldr;PAGE_INST"}) {
    Said.clear();
    SetGlobalKey(Str(secGLOBAL), Str("Pages"), Str(Pages));
    Main->MIPRGMODE_LayoutTestCompileonlyClick(nullptr);
    const bool Warned =
        Said.size() == 1 && Said[0].rfind("W:Warning|The 'target folder' page", 0) == 0;
    EXPECT_EQ(Warned, std::string(Pages).find("fldr") == std::string::npos) << Pages;
  }
  fs::remove(Test());
}

TEST_F(TestRunTest, ARunEndingAfterShutdownTouchesNothing) {
  TExecCallback Callback = nullptr;
  TestRunHost.Launch = [&](const Str&, const Str&, TExecCallback C) {
    // Keeps the callback without running it, so the run stays open until the case ends it by hand
    // after the shutdown.
    Callback = C;
    return 1u;
  };
  Main->TBTestClick(nullptr);
  ASSERT_TRUE(TestRunning());
  Main->MainWindowShutdown();
  EXPECT_EQ(TestFinishedWindow.load(), nullptr);
  ASSERT_TRUE(Callback);
  // The launcher's thread ends the run: no message to a window gone.
  std::thread([&] { Callback(0); }).join();
  EXPECT_FALSE(TestRunning());
  // The replaced launcher deletes nothing, so the built file is removed here.
  fs::remove(Test());
}
