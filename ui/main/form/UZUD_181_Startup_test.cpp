// The builder's one start-up, seen through what a user does with the
// builder it makes: what a registration binds survives the rest of the
// start-up, and the project model and the build engine reach the builder's
// own answers (the open project's languages, the default texts, the
// builder's folders and preferences).
#include "buildengine/UZUD_181_Build.h"
#include "buildengine/UZUD_181_BuildPrivate.h"
#include "buildengine/UZUD_181_Script.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "project/files/ImportExportTestUtil.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/grids/UZUD_181_Grids_Global.h"
#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/ProjectHost.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_infotexts.h"
#include "project/utils/UZUD_181_Utils_languages.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/WebUt.h"
#include "text/Strut.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_RichEditField.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_Startup.h"
#include "ui/main/languages/UZUD_181_Languages.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_BuildCommands.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/project/UZUD_181_TestRuns.h"
#include "ui/main/project/UZUD_181_ModelHosts.h"
#include "ui/main/variables/UZUD_181_VarNames.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

std::string S(const Str& V) {
  return std::string(V.View());
}

// A folder of the build tree, as a Windows path.
std::string TestDir(const char* Name) {
  return MainFormTest::TestSubfolder("startup_test", Name);
}

class StartupTest : public ::testing::Test {
public:
  StartupTest() : Dog(120000) {}

protected:
  void SetUp() override {
    InitTests();
    // A message box the case does not expect fails it, with its text.
    Service = std::make_unique<TScriptService>();
    F = MainFormTest::OpenMainForm();
    ASSERT_NE(F, nullptr);
  }
  void TearDown() override {
    MainFormTest::CloseMainForm(F);
    Service.reset();
  }

  // The build's questions as the user answers them (yes to each, but no
  // to discarding texts), its messages kept.
  void AnswerTheBuild() {
    BuildHost.Ask = [this](TBuildQuestion Q, const Str& Title, const Str& Text) {
      Said.push_back(S(Title) + "|" + S(Text));
      return Q != bqMissingDefaultTexts;
    };
    BuildHost.Message = [this](const Str& Title, const Str& Text) {
      Said.push_back(S(Title) + "|" + S(Text));
    };
    BuildHost.AskProductName = [](Str& Name) {
      Name = Str("Startup");
      return true;
    };
  }
  // The single file's path into Dir, as the Output files page stores it:
  // the menu item follows it.
  std::string SetSingleFileOut(const std::string& Dir) {
    const std::string Out = Dir + "\\setup.exe";
    SetFileOut(Str(Out.c_str()));
    F->UpdateBuildOutputTags();
    return Out;
  }
  // Build > Single file into Dir (Path: the path is set first); the setup
  // script the build wrote.
  Str BuildSingleFromMenu(const std::string& Dir, bool Path = true) {
    const std::string Out = Dir + "\\setup.exe";
    DeleteFileA(Out.c_str());
    if (Path) SetSingleFileOut(Dir);
    EXPECT_TRUE(F->MI_BuildOutputSingle->Enabled());
    AnswerTheBuild();
    SetupScript = Str();
    MainFormTest::TPressProgressOk Ok;
    F->MI_BuildOutputSingle->Click();
    Pump();
    std::string Log;
    for (const std::string& M : Said) Log += M + "\n";
    EXPECT_NE(GetFileAttributesA(Out.c_str()), INVALID_FILE_ATTRIBUTES) << "no package:\n" << Log;
    return SetupScript;
  }

  TWatchdog Dog;
  std::unique_ptr<TScriptService> Service;
  TFormMain* F = nullptr;
  std::vector<std::string> Said;
};

// The registrations write into the controls' services: the edit inside a
// rich-text field is what the edit menus act on, after the whole start-up.
TEST_F(StartupTest, WhatTheRegistrationsBindSurvivesTheStartUp) {
  TControl* C = CreateGridControl(TGridControlKind::TGrid_RichEdit, F);
  auto* Field = dynamic_cast<TGrid_RichEdit*>(C);
  ASSERT_NE(Field, nullptr) << "the rich-text field class is registered";
  ASSERT_TRUE(ControlServices.InnerEdit) << "reset after its registration";
  EXPECT_EQ(ControlServices.InnerEdit(Field), Field->RichEdit);
  FreeComponent(C);
  // Every cell class of the settings grids is the builder's own, none a
  // stand-in.
  std::string StandIns;
  for (int32_t K = 1; K < int32_t(TGridControlKind::Count); ++K) {
    TControl* Cell = CreateGridControl(TGridControlKind(K), F);
    if (!Cell || IsGridStandIn(Cell))
      StandIns += std::string(GridControlKindName(TGridControlKind(K))) + " ";
    if (Cell) FreeComponent(Cell);
  }
  EXPECT_EQ(StandIns, "");
}

// A project with two languages, saved and read again by the builder and
// built from its Build menu: the installer offers both languages, each
// with its caption.
TEST_F(StartupTest, TwoLanguagesGiveTheInstallerItsLanguageDialog) {
  const std::string Dir = TestDir("languages");
  ASSERT_NE(Info_ProjectLangs.Stream, nullptr);
  ASSERT_EQ(Info_ProjectLangs.Stream->RowCount(), 1) << "a new project has its default language";
  // The default language's row names no code: the installer knows it by
  // the project's default language.
  EXPECT_TRUE(Info_ProjectLangs.Stream->GetStringByName(Str("Code"), 0).Empty());
  Str Default;
  GetDefaultLanguageName(Default);
  ASSERT_FALSE(Default.Empty());
  // Run > Set languages; the user adds German in the list.
  LanguagesHost.ChooseLanguages = [](TMFldStream& Edit, const Str&) {
    const int32_t R = Edit.AppendRecord(nullptr);
    Edit.SetString(Edit.FieldIndexByName(Str("Desc")), R, Str("German"));
    Edit.SetString(Edit.FieldIndexByName(Str("Code")), R, Str("DE"));
    return true;
  };
  F->MI_Languages->Click();
  ASSERT_EQ(Info_ProjectLangs.Stream->RowCount(), 2);
  // Saved and read again, as a user would come back to it.
  const std::string Project = Dir + "\\two.zud";
  DeleteFileA(Project.c_str());
  ASSERT_TRUE(SaveProject(Str(Project.c_str()), 0));
  F->OpenProject(Str(Project.c_str()));
  ASSERT_EQ(Info_ProjectLangs.Stream->RowCount(), 2);

  std::string Codes;
  for (const Str& C : BuildHost.ProjectLanguages()) Codes += S(C) + ";";
  EXPECT_EQ(Codes, ";DE;");
  const Str Script = BuildSingleFromMenu(Dir);
  const std::string List = S(ReadScriptList(Script, Str("DLG_TXTLNG")));
  EXPECT_NE(List.find("Name=\"" + S(Default) + "\""), std::string::npos) << List;
  EXPECT_NE(List.find("Name=\"DE\""), std::string::npos) << List;
  const Str Form = ReadVisualKey(Script, Str("DLG_TXTLNG"), Str("Form"), Str());
  EXPECT_EQ(ReadIniTopKeyInt(Form, Str(vskWNDMODE), 0) & 1, 0) << "the dialog is on";
  EXPECT_EQ(S(ReadIniKey(Script, Str("DLG_TXTLNG"), MakeCaptionKey(Str("DE")))), "German");
  EXPECT_EQ(ReadIniKey(Script, Str("DLG_TXTLNG"), MakeCaptionKey(Default)),
            GetProjectSetting(Str("DefaultLanguage")));
}

// A default language the project gives no name (the sample project's) is
// built as the installer's first language, beside the one the user adds.
TEST_F(StartupTest, AnUnnamedDefaultLanguageStaysInTheInstallersList) {
  SetProjectSetting(Str("DefaultLanguage"), Str());
  LanguagesHost.ChooseLanguages = [](TMFldStream& Edit, const Str&) {
    const int32_t R = Edit.AppendRecord(nullptr);
    Edit.SetString(Edit.FieldIndexByName(Str("Desc")), R, Str("German"));
    Edit.SetString(Edit.FieldIndexByName(Str("Code")), R, Str("DE"));
    return true;
  };
  F->MI_Languages->Click();
  ASSERT_GE(Info_ProjectLangs.Stream->RowCount(), 2);
  ASSERT_TRUE(GetProjectSetting(Str("DefaultLanguage")).Empty());
  const Str Script = BuildSingleFromMenu(TestDir("unnamed"));
  const std::string List = S(ReadScriptList(Script, Str("DLG_TXTLNG")));
  EXPECT_EQ(List.rfind("Name=\"\"\r\n", 0), 0u) << List;
  EXPECT_NE(List.find("\"Name=\"DE\""), std::string::npos) << List;
  EXPECT_FALSE(ReadIniKey(Script, Str("DLG_TXTLNG"), MakeCaptionKey(Str())).Empty());
}

// A project whose dialog texts were removed gets them from the builder's
// default project text when it is built, as the build says it does.
TEST_F(StartupTest, MissingDialogTextsAreFilledFromTheDefaultText) {
  Str Default;
  ASSERT_TRUE(ProjectHost.LoadDefaultProjectText);
  ProjectHost.LoadDefaultProjectText(Default);
  const std::string Expected = S(ReadIniKey(Default, Str("DLG_EXIT"), Str("Text")));
  ASSERT_FALSE(Expected.empty()) << "Init\\Default.ifn holds the exit dialog's text";
  // The user's project lost its exit dialog's texts.
  WriteIniKey(PrjInfoText, Str("DLG_EXIT"), Str("Title"), Str());
  WriteIniKey(PrjInfoText, Str("DLG_EXIT"), Str("Text"), Str());
  ASSERT_TRUE(ReadIniKey(PrjInfoText, Str("DLG_EXIT"), Str("Text")).Empty());
  const Str Script = BuildSingleFromMenu(TestDir("texts"));
  EXPECT_EQ(S(ReadIniKey(Script, Str("DLG_EXIT"), Str("Text"))), Expected);
  EXPECT_TRUE(ReadIniKey(PrjInfoText, Str("DLG_EXIT"), Str("Text")).Empty())
      << "the build's texts were not kept";
  // Programmer mode's "Check project messages" completes the project.
  ASSERT_NE(F->MIPRGMODE_Checkprojectmessages, nullptr);
  F->MIPRGMODE_Checkprojectmessages->Click();
  EXPECT_EQ(S(ReadIniKey(PrjInfoText, Str("DLG_EXIT"), Str("Text"))), Expected);
  EXPECT_TRUE(F->ProjectModified);
}

// Every file the builder reads merges its folder tables with the standard
// folders: a missing one comes back, one the builder does not know goes.
TEST_F(StartupTest, StandardFoldersFollowTheBuildersListOnOpen) {
  const std::string Dir = TestDir("folders");
  TMFldStream& Links = *Info_LinksFolders.Stream;
  const int32_t Name = Links.FieldIndexByName(Str("Name"));
  auto Has = [&](const char* N) {
    for (int32_t R = 0; R < Links.RowCount(); ++R)
      if (Links.GetString(Name, R) == Str(N)) return true;
    return false;
  };
  ASSERT_TRUE(Has("@SENDTO"));
  ASSERT_NE(DefaultFolderList(2).Stream, nullptr);
  EXPECT_EQ(DefaultFolderList(2).Stream->RowCount(), 14);
  for (int32_t R = 0; R < Links.RowCount(); ++R)
    if (Links.GetString(Name, R) == Str("@SENDTO")) {
      Links.SetString(Name, R, Str("@RETIRED"));
      break;
    }
  const std::string Project = Dir + "\\folders.zud";
  DeleteFileA(Project.c_str());
  ASSERT_TRUE(SaveProject(Str(Project.c_str()), 0));
  F->OpenProject(Str(Project.c_str()));
  std::string Names;
  for (int32_t R = 0; R < Links.RowCount(); ++R) Names += S(Links.GetString(Name, R)) + ";";
  EXPECT_TRUE(Has("@SENDTO")) << Names;
  EXPECT_FALSE(Has("@RETIRED"));
}

// A project read tells the main window what it finds: the links' folder
// mode on its popup, a language's character set from an imported text, a
// local source folder that is gone (the user picks another), and an empty
// language catalogue is filled from the builder's list.
TEST_F(StartupTest, AProjectReadReachesTheMainWindow) {
  const std::string Dir = TestDir("read");
  SetProjectSettingInt(Str("FLDCMMODE_Links"), 2);
  SetProjectSetting(Str("@T_LocalSource"), Str((Dir + "\\gone").c_str()));
  const std::string Project = Dir + "\\read.zud";
  DeleteFileA(Project.c_str());
  ASSERT_TRUE(SaveProject(Str(Project.c_str()), 0));
  Info_LangCatalogue.Stream->Clear();
  ASSERT_EQ(F->LinkFolderMode, 1);
  // The missing folder: Yes, and the user picks the test's folder.
  Service->ExpectMessageDialog("Warning", [](const Str& Text, const std::vector<Str>&) {
    EXPECT_NE(S(Text).find("gone"), std::string::npos);
    return 6; // Yes
  });
  Service->ExpectFolder([&](Str& Folder) {
    Folder = Str(Dir.c_str());
    return true;
  });
  F->OpenProject(Str(Project.c_str()));
  EXPECT_EQ(F->ProjectPath, Str(Project.c_str()));
  EXPECT_EQ(F->LinkFolderMode, 2) << "the links' common folders";
  auto* Common = dynamic_cast<TMenuItem*>(F->FindComponent(Str("PUFoldersLinks_Common")));
  ASSERT_NE(Common, nullptr);
  EXPECT_TRUE(Common->Checked());
  EXPECT_EQ(S(GetProjectSetting(Str("@T_LocalSource"))), Dir);
  EXPECT_GT(Info_LangCatalogue.Stream->RowCount(), 50) << "the builder's language list";
  // A text whose texts of the project's default language carry their
  // character set (Greek here).
  Service.reset();
  Service = std::make_unique<TScriptService>();
  AnswerTextImportQuestions();
  Str Code;
  GetDefaultLanguageName(Code);
  ASSERT_FALSE(Code.Empty());
  const std::string C = S(Code);
  ASSERT_TRUE(ImportProjectText(Str(("[GLOBAL]\r\nPrjTag=ZUD01Prj\r\nTxtChSet^" + C +
                                     "=161\r\n[DEFAULT]\r\nTitle^" + C + "=Kalimera\r\n")
                                        .c_str()),
                                itgAll, true));
  TMFldStream& L = *Info_ProjectLangs.Stream;
  ASSERT_GE(L.RowCount(), 1);
  EXPECT_EQ(L.GetIntegerByName(Str("@FLD@LNGCharsetNum"), 0), 161) << "the default language's row";
  EXPECT_EQ(S(L.GetStringByName(Str("@FLD@LNGCharset"), 0)), "GREEK");
}

// A build writes its own bookkeeping into the item tables: an unchanged
// project stays unmodified, its Save command off.
TEST_F(StartupTest, ABuildLeavesAnUnchangedProjectUnmodified) {
  const std::string Dir = TestDir("unmodified");
  const std::string Src = Dir + "\\a.txt";
  HANDLE H = CreateFileA(Src.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(H, INVALID_HANDLE_VALUE);
  DWORD W = 0;
  WriteFile(H, "alpha", 5, &W, nullptr);
  CloseHandle(H);
  MainFormTest::AddTableRow(Info_Files, {{"@FLD@FileIn", Src.c_str()},
                                         {"@FLD@FileOut", "a.txt"},
                                         {"@FLD@FileDir", "<@APPFOLDER>"},
                                         {"@FLD@IMINT", "3"},
                                         {"BASE", "1"}});
  // The product is named and the package has its path: the build has
  // nothing to ask.
  SetInfoTextNeutral(Str("GLOBAL"), Str("Product"), Str("Unmodified"));
  SetSingleFileOut(Dir);
  const std::string Project = Dir + "\\unmodified.zud";
  DeleteFileA(Project.c_str());
  ASSERT_TRUE(SaveProject(Str(Project.c_str()), 0));
  // The user keeps the file list as it is after a read.
  WritePrefBool(Str("Files"), Str("AutoRefresh"), false);
  F->OpenProject(Str(Project.c_str()));
  ASSERT_FALSE(F->ProjectModified);
  BuildSingleFromMenu(Dir, false);
  for (const std::string& M : Said) ADD_FAILURE() << "nothing asked: " << M;
  EXPECT_FALSE(F->ProjectModified);
  EXPECT_FALSE(F->Save1->Enabled());
}

// The exe-add test file goes where the builder's preference says; without
// the preference the command builds nothing.
TEST_F(StartupTest, ExeAddTestFileGoesToThePreferencesPath) {
  const std::string Dir = TestDir("exeadd");
  const std::string Out = Dir + "\\exeadd.exe";
  DeleteFileA(Out.c_str());
  WritePrefString(Str(), Str("ExeAddPath"), Str(Out.c_str()));
  AnswerTheBuild();
  ASSERT_TRUE(BuildHost.ExeAddPath);
  EXPECT_EQ(S(BuildHost.ExeAddPath()), Out);
  MainFormTest::TPressProgressOk Ok;
  EXPECT_TRUE(BuildExeAddTestFile());
  EXPECT_NE(GetFileAttributesA(Out.c_str()), INVALID_FILE_ATTRIBUTES);
}

// The build's address check is the program's: an address the Internet
// functions split is valid, one without a host is not.
TEST_F(StartupTest, TheBuildChecksAddressesWithTheProgramsUrlCheck) {
  ASSERT_TRUE(BuildHost.IsValidUrl);
  // An address without a scheme the Internet functions take as http; the
  // engine's own check (a scheme, "://" and a host) would refuse it.
  EXPECT_TRUE(IsValidBuildUrl(Str("www.example.com/pkg/body.bin")));
  for (const char* A : {"http://example.com/pkg/body.bin", "ftp://example.com/a", "", "http://"})
    EXPECT_EQ(IsValidBuildUrl(Str(A)), IsValidUrl(Str(A))) << A;
}

// Run > Test layout and Run > Test installation build the test installer
// and start it (the runtime stand-in writes what it was started with);
// the file goes when it ends.
TEST_F(StartupTest, TheTestCommandsBuildAndStartTheTestInstaller) {
  const std::string Dir = TestDir("tests");
  const std::string Report = Dir + "\\report.txt";
  SetEnvironmentVariableA("ZUD_RUNTIME_REPORT", Report.c_str());
  SetInfoTextNeutral(Str("GLOBAL"), Str("Product"), Str("Tests"));
  // The texts the build completes are not kept (Discard): the project
  // stays as it was.
  WriteIniKey(PrjInfoText, Str("DLG_EXIT"), Str("Text"), Str());
  F->SetModified(false);
  ASSERT_FALSE(F->ProjectModified);
  const struct {
    TMenuItem* Item;
    const char* State;
  } Cases[] = {{F->MITestlayout, "STATE 1"}, {F->MITestinstallation, "STATE 0"}};
  for (const auto& C : Cases) {
    ASSERT_NE(C.Item, nullptr);
    SCOPED_TRACE(S(C.Item->Caption()));
    DeleteFileA(Report.c_str());
    AnswerTheBuild();
    ASSERT_TRUE(C.Item->Enabled());
    C.Item->Click();
    EXPECT_TRUE(WaitFor([] { return !TestRunning(); }, 30000)) << "the test installer ended";
    Pump();
    std::string Got;
    if (FILE* R = std::fopen(Report.c_str(), "rb")) {
      char B[4096];
      size_t N = 0;
      while ((N = std::fread(B, 1, sizeof B, R)) > 0) Got.append(B, N);
      std::fclose(R);
    }
    std::string Log;
    for (const std::string& M : Said) Log += M + "\n";
    EXPECT_NE(Got.find(C.State), std::string::npos) << "report: " << Got << "\nsaid: " << Log;
    EXPECT_EQ(GetFileAttributesA((S(F->TestFolder) + "\\INSTTEST.EXE").c_str()),
              INVALID_FILE_ATTRIBUTES)
        << "the test installer is removed when it ends";
    EXPECT_FALSE(F->ProjectModified) << "a test run changes nothing of the project";
  }
  SetEnvironmentVariableA("ZUD_RUNTIME_REPORT", nullptr);
}

// The user presses Cancel in a build's progress window while it builds
// (the build's own message pumping delivers the timer), then Ok.
bool CancelPressed = false;
std::string CancelSeen;
const char* CancelAt = "";
void CALLBACK PressCancelThenOk(HWND, UINT, UINT_PTR, DWORD) {
  TFormInOutProgressWnd* W = ProgressWindowForm();
  CancelSeen += W ? std::string(W->Btn_Main->Caption().View()) + "/" +
                        std::to_string(ProgressLogText.Length()) + " "
                  : "-";
  if (!W || !W->Visible()) return;
  if (!CancelPressed && W->Btn_Main->Caption() == "Cancel" &&
      ProgressLogText.View().find(CancelAt) != std::string_view::npos) {
    W->Btn_Main->Click();
    CancelPressed = true;
  } else if (W->Btn_Main->Caption() == "Ok" && W->Btn_Main->Enabled()) {
    W->Btn_Main->Click();
  }
}

// The files a build makes in the temporary folder (the cabinet writer's
// "~*.tmp") go when the build is cancelled from its progress window.
TEST_F(StartupTest, ACancelledBuildLeavesNoTemporaryFiles) {
  const std::string Dir = TestDir("cancel");
  char Temp[MAX_PATH];
  GetTempPathA(MAX_PATH, Temp);
  auto TempFiles = [&] {
    std::vector<std::string> Names;
    WIN32_FIND_DATAA D;
    HANDLE H = FindFirstFileA((std::string(Temp) + "~*.tmp").c_str(), &D);
    if (H == INVALID_HANDLE_VALUE) return Names;
    do Names.push_back(D.cFileName);
    while (FindNextFileA(H, &D));
    FindClose(H);
    return Names;
  };
  const std::vector<std::string> Before = TempFiles();
  // Enough to compress that the cancel comes while the cabinet is written.
  std::string Data(1 << 20, '\0');
  uint32_t Seed = 12345;
  for (char& C : Data) C = char((Seed = Seed * 1103515245u + 12345u) >> 24);
  for (int I = 0; I < 40; ++I) {
    const std::string Src = Dir + "\\f" + std::to_string(I) + ".bin";
    HANDLE H = CreateFileA(Src.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(H, INVALID_HANDLE_VALUE);
    DWORD W = 0;
    WriteFile(H, Data.data(), DWORD(Data.size()), &W, nullptr);
    CloseHandle(H);
    const std::string Out = "f" + std::to_string(I) + ".bin";
    MainFormTest::AddTableRow(Info_Files, {{"@FLD@FileIn", Src.c_str()},
                                           {"@FLD@FileOut", Out.c_str()},
                                           {"@FLD@FileDir", "<@APPFOLDER>"},
                                           {"@FLD@IMINT", "3"},
                                           {"BASE", "1"}});
  }
  SetInfoTextNeutral(Str("GLOBAL"), Str("Product"), Str("Cancel"));
  // The user presses Cancel while the cabinet is being written (the
  // build's own message pumping delivers the timer), then Ok.
  // Single file, split package and CD image, each cancelled at a step
  // of its own.
  const std::string Split = Dir + "\\split", Cd = Dir + "\\cd";
  CreateDirectoryA(Split.c_str(), nullptr);
  CreateDirectoryA(Cd.c_str(), nullptr);
  SetFileOut(Str((Dir + "\\setup.exe").c_str()));
  SetFileOutSplit(Str((Split + "\\setup.exe").c_str()));
  SetFileOutSplitSize(1457664);
  SetFileOutCD(Str((Cd + "\\setup.exe").c_str()));
  F->UpdateBuildOutputTags();
  const struct {
    TMenuItem* Item;
    const char* At;
    std::string Out;
  } Cases[] = {{F->MI_BuildOutputSingle, "Preparing final pass", Dir + "\\setup.exe"},
               {F->MI_BuildOutputSingle, "Adding to cabinet", Dir + "\\setup.exe"},
               {F->MI_BuildOutputSplitted, "Adding to cabinet", Split + "\\setup.exe"},
               {F->MI_BuildOutputCDImage, "Preparing final pass", Cd + "\\setup.exe"}};
  std::string Left;
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(S(C.Item->Caption())) + " at " + C.At);
    DeleteFileA(C.Out.c_str());
    CancelPressed = false;
    CancelSeen.clear();
    CancelAt = C.At;
    AnswerTheBuild();
    const UINT_PTR Timer = SetTimer(nullptr, 0, 10, PressCancelThenOk);
    C.Item->Click();
    Pump();
    KillTimer(nullptr, Timer);
    ASSERT_TRUE(CancelPressed) << CancelSeen.substr(0, 2000);
    EXPECT_NE(ProgressLogText.View().find("Building cancelled!"), std::string_view::npos);
    EXPECT_EQ(GetFileAttributesA(C.Out.c_str()), INVALID_FILE_ATTRIBUTES) << "no package";
    for (const std::string& N : TempFiles())
      if (std::find(Before.begin(), Before.end(), N) == Before.end()) Left += N + " ";
  }
  EXPECT_EQ(Left, "") << "left in " << Temp;
}

} // namespace
