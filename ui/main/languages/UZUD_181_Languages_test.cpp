// The languages of the main window under Wine: catalogue rules, the
// language list commands with scripted dialogs, the default-language swap
// and the uninstaller layout test with the real uninstaller.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Utils_languages.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "sys/FilesUt.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "tables/MemObj.h"
#include "ui/main/languages/UZUD_181_LanguageRows.h"
#include "ui/main/languages/UZUD_181_Languages.h"
#include "ui/main/project/MainFormTestUtil.h"

namespace {

TEST(LanguageCatalogue, BadRowsAreSkippedAndCounted) {
  struct {
    const char* Text;
    int32_t Rows, Skipped;
  } Cases[] = {
      {"English\x02"
       "EN\r\nDeutsch\x02"
       "DE\r\n",
       2, 0},
      {"English\x02"
       "EN\r\nEnglisch\x02"
       "en\r\n",
       1, 1},                    // repeated code
      {"English\x02\r\n", 0, 1}, // empty code
      {"A\x02"
       "A^B\r\nB\x02"
       "B=C\r\nC\x02[C]\r\nD\x02\tD\r\n",
       0, 4}, // key-breaking
      {"\x02"
       "XX\r\nFrench\x02"
       "FR",
       1, 0}, // no name: not a row
  };
  for (const auto& C : Cases) {
    int32_t Skipped = -1;
    auto Rows = ParseLanguageLines(Str(C.Text), Skipped);
    EXPECT_EQ(static_cast<int32_t>(Rows.size()), C.Rows) << C.Text;
    EXPECT_EQ(Skipped, C.Skipped) << C.Text;
  }
}

TEST(LanguageCatalogue, DataFileHasEnoughUsableLanguages) {
  Str Text;
  ReadFileToStr(Str(ZUD_SOURCE_DIR "/data/Init/Languages.ifn"), fmRead | fmShareRead, Text);
  int32_t Skipped = -1;
  auto Rows = ParseLanguageLines(Text, Skipped);
  EXPECT_GE(Rows.size(), 110u);
  EXPECT_EQ(Skipped, 0);
  EXPECT_NE(Text.View().find("\r\n"), std::string_view::npos);
}

TEST(UninstallerText, EncodingIsOneLine) {
  EXPECT_EQ(EncodeUninstallText(Str("a\r\nb\nc|d\te")), "a|nb|nc|#124d|#9e");
}

class LanguagesForm : public ::testing::Test {
protected:
  VclTest::TWatchdog Dog{30000};
  TFormMain* F = nullptr;
  void SetUp() override {
    VclTest::InitTests();
    F = MainFormTest::OpenMainForm();
    SetProjectSetting(Str("DefaultLanguage"), Str("English"));
    SetProjectSetting(Str("TestLanguage"), Str());
    F->SetProjectLanguages(*Info_ProjectLangs.Stream);
  }
  void TearDown() override {
    ResetLanguagesHostDefaults();
    MainFormTest::CloseMainForm(F);
  }
  // The project's languages as "Desc/Code" lines.
  std::string Langs() {
    std::string S;
    TMFldStream& L = *Info_ProjectLangs.Stream;
    for (int32_t R = 0; R < L.RowCount(); ++R)
      S += std::string(L.GetStringByName(Str("Desc"), R).View()) + "/" +
           std::string(L.GetStringByName(Str("Code"), R).View()) + ";";
    return S;
  }
  // The languages dialog answered with these codes chosen.
  void Choose(std::vector<const char*> Codes) {
    LanguagesHost.ChooseLanguages = [Codes](TMFldStream& Edit, const Str&) {
      InitLanguageListFields(Edit);
      for (const char* C : Codes) {
        const int32_t N = Edit.AppendRecord(nullptr);
        Str Name;
        GetLanguageNameByCode(Str(C), Name);
        Edit.SetStringByName(Str("Desc"), N, Name);
        Edit.SetStringByName(Str("Code"), N, Str(C));
      }
      return true;
    };
  }
};

TEST_F(LanguagesForm, AddRemoveAndMakeDefault) {
  // Three languages added (the default kept as row 0).
  Choose({"EN", "DE", "FR", "IT"});
  F->Editsetuplanguages1Click(nullptr);
  EXPECT_EQ(Langs(), "Default (English)/;French/FR;German/DE;Italian/IT;");
  EXPECT_EQ(F->TabBasicsLng->Tabs().Count(), 4);

  // Texts in two languages, in the store and in a row.
  WriteIniKey(PrjInfoText, Str("UNINSTALLCMD"), Str("Title"), Str("Removal"));
  WriteIniLangKey(PrjInfoText, Str("UNINSTALLCMD"), Str("Title"), Str("Entfernen"), Str("DE"));
  WriteIniLangKey(PrjInfoText, Str("UNINSTALLCMD"), Str("Title"), Str("Rimozione"), Str("IT"));

  {
    // The default unchecked: warned and kept. Italian dropped: Cancel keeps it.
    VclTest::TScriptService S;
    S.ExpectMessageDialog("Warning", [](const Str& T, const std::vector<Str>&) {
      EXPECT_NE(T.View().find("current default"), std::string_view::npos);
      return 1;
    });
    S.ExpectMessageDialog("Warning", [](const Str&, const std::vector<Str>&) { return 2; });
    Choose({"DE", "FR"});
    F->Editsetuplanguages1Click(nullptr);
  }
  EXPECT_EQ(Langs(), "Default (English)/;French/FR;German/DE;Italian/IT;");
  EXPECT_EQ(ReadIniLangKey(PrjInfoText, Str("UNINSTALLCMD"), Str("Title"), Str("IT")), "Rimozione");
  {
    // Ok removes it with its texts.
    VclTest::TScriptService S;
    S.ExpectMessageDialog("Warning", [](const Str&, const std::vector<Str>&) { return 1; });
    Choose({"EN", "DE", "FR"});
    F->Editsetuplanguages1Click(nullptr);
  }
  EXPECT_EQ(Langs(), "Default (English)/;French/FR;German/DE;");
  EXPECT_TRUE(ReadIniLangKey(PrjInfoText, Str("UNINSTALLCMD"), Str("Title"), Str("IT")).Empty());

  // General variables: one with a German variant, one without.
  TMFldStream& V = *UserVariablesPool.Tables[0].Stream;
  for (const char* N : {"GREET", "GREET^DE", "PLAIN"}) {
    const int32_t R = V.AppendRecord(nullptr);
    V.SetStringByName(Str("Name"), R, Str(N));
  }
  ASSERT_TRUE(F->MakeLanguageDefault(Str("DE")));
  EXPECT_EQ(GetProjectSetting(Str("DefaultLanguage")), "German");
  EXPECT_EQ(Langs(), "Default (German)/;English/EN;French/FR;");
  EXPECT_EQ(ReadIniKey(PrjInfoText, Str("UNINSTALLCMD"), Str("Title")), "Entfernen");
  EXPECT_EQ(ReadIniLangKey(PrjInfoText, Str("UNINSTALLCMD"), Str("Title"), Str("EN")), "Removal");
  std::set<std::string> Names;
  for (int32_t R = 0; R < V.RowCount(); ++R)
    Names.insert(std::string(V.GetStringByName(Str("Name"), R).View()));
  EXPECT_EQ(Names, (std::set<std::string>{"GREET", "GREET^EN", "PLAIN"}));

  // Saved for the outside judge (tests/judge_languages.py, run by ctest).
  const Str Saved(ZUD_BINARY_DIR "/ui/main/languages_judge.zud");
  DeleteFileA(Saved.c_str());
  EXPECT_TRUE(SaveProject(Saved, 0));
}

TEST_F(LanguagesForm, RefusedDefaultChangeChangesNothing) {
  Choose({"EN", "DE"});
  F->Editsetuplanguages1Click(nullptr);
  TMFldStream& V = *UserVariablesPool.Tables[0].Stream;
  // "X^DE" would become "X", which is taken by another spelling already.
  for (const char* N : {"X", "X^DE", "x^en"}) {
    const int32_t R = V.AppendRecord(nullptr);
    V.SetStringByName(Str("Name"), R, Str(N));
  }
  WriteIniKey(PrjInfoText, Str("UNINSTALLCMD"), Str("Title"), Str("Removal"));
  const Str Before = PrjInfoText;
  VclTest::TScriptService S;
  S.ExpectMessageDialog("Default language", [](const Str& T, const std::vector<Str>&) {
    EXPECT_NE(T.View().find("nothing was changed"), std::string_view::npos);
    return 1;
  });
  EXPECT_FALSE(F->MakeLanguageDefault(Str("DE")));
  EXPECT_EQ(PrjInfoText, Before);
  EXPECT_EQ(GetProjectSetting(Str("DefaultLanguage")), "English");
  EXPECT_EQ(V.GetStringByName(Str("Name"), 0), "X");
}

TEST_F(LanguagesForm, TestLanguageCaption) {
  EXPECT_EQ(F->MISetTestlanguage->Caption(), "Set test language [None]");
  Choose({"EN", "DE"});
  F->Editsetuplanguages1Click(nullptr);
  F->CBTestLng->SetItemIndex(2);
  F->CBTestLngChange(nullptr);
  EXPECT_EQ(GetProjectSetting(Str("TestLanguage")), "DE");
  EXPECT_EQ(F->MISetTestlanguage->Caption(), "Set test language [German]");
  F->CBTestLng->SetItemIndex(1);
  F->CBTestLngChange(nullptr);
  EXPECT_EQ(F->MISetTestlanguage->Caption(), "Set test language [Default (English)]");
  VclTest::Screenshot(F, "language_tabs");
}

// The real uninstaller on the test log: its title is the project's Title
// in the test language, the button is off while it runs, nothing remains.
// Window searches of the layout test (callbacks of the system's calling
// convention, which the 32-bit build needs).
struct TProcessWindowFind {
  DWORD Pid;
  HWND W;
};
BOOL CALLBACK FindProcessWindow(HWND H, LPARAM L) {
  auto* Fp = reinterpret_cast<TProcessWindowFind*>(L);
  DWORD Pid = 0;
  GetWindowThreadProcessId(H, &Pid);
  if (Pid == Fp->Pid && IsWindowVisible(H)) {
    Fp->W = H;
    return FALSE;
  }
  return TRUE;
}
struct TYesFind {
  DWORD Pid;
  HWND Main, Yes;
};
BOOL CALLBACK FindJaButton(HWND C, LPARAM L) {
  char T[64] = {};
  GetWindowTextA(C, T, sizeof T);
  if (std::string(T) == "&Ja") {
    reinterpret_cast<TYesFind*>(L)->Yes = C;
    return FALSE;
  }
  return TRUE;
}
BOOL CALLBACK FindYesBox(HWND H, LPARAM L) {
  auto* Fp = reinterpret_cast<TYesFind*>(L);
  DWORD Pid = 0;
  GetWindowThreadProcessId(H, &Pid);
  if (Pid != Fp->Pid || H == Fp->Main || !IsWindowVisible(H)) return TRUE;
  EnumChildWindows(H, FindJaButton, L);
  return Fp->Yes ? FALSE : TRUE;
}

TEST_F(LanguagesForm, UninstallerLayoutTestRunsTheRealUninstaller) {
  Choose({"EN", "DE"});
  F->Editsetuplanguages1Click(nullptr);
  WriteIniKey(PrjInfoText, Str("UNINSTALLCMD"), Str("Title"), Str("Removal"));
  WriteIniLangKey(PrjInfoText, Str("UNINSTALLCMD"), Str("Title"), Str("Entfernen"), Str("DE"));
  WriteIniLangKey(PrjInfoText, Str("UNINSTALLCMD"), Str("UNBTNYES"), Str("&Ja"), Str("DE"));
  SetProjectSetting(Str("TestLanguage"), Str("DE"));
  std::string Title, LogSeen, ProgramSeen;
  bool ButtonOff = false, EndedByClose = false;
  LanguagesHost.RunAndWait = [&](const Str& Program, const Str& Params) {
    ProgramSeen = std::string(Program.View());
    std::string P(Params.View());
    LogSeen = P.substr(P.find("/N=\"") + 4);
    LogSeen.pop_back();
    STARTUPINFOA Si{};
    Si.cb = sizeof(Si);
    PROCESS_INFORMATION Pi{};
    std::string Cmd = "\"" + ProgramSeen + "\" " + P;
    if (!CreateProcessA(nullptr, Cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Si,
                        &Pi))
      return false;
    // A copy of the log while it is in use, for the outside judge
    // (tests/judge_uninstaller_log.py, run by ctest).
    CopyFileA(LogSeen.c_str(), ZUD_BINARY_DIR "/ui/main/uninstaller_test_log.rwq", FALSE);
    HWND W = nullptr;
    VclTest::WaitFor(
        [&] {
          TProcessWindowFind Fd{Pi.dwProcessId, nullptr};
          EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&Fd));
          W = Fd.W;
          return W != nullptr;
        },
        10000);
    if (W) {
      char Buf[256] = {};
      GetWindowTextA(W, Buf, sizeof Buf);
      Title = Buf;
      ButtonOff = !F->TBTestUninstaller->Enabled();
      // The uninstaller's window as the author sees it.
      VclTest::PumpFor(300);
      RECT R;
      GetWindowRect(W, &R);
      TBitmap B(R.right - R.left, R.bottom - R.top);
      HDC Screen = GetDC(nullptr);
      BitBlt(B.DC(), 0, 0, B.Width(), B.Height(), Screen, R.left, R.top, SRCCOPY);
      ReleaseDC(nullptr, Screen);
      CreateDirectoryA(VclTest::ScreenFolder().c_str(), nullptr);
      EXPECT_TRUE(
          B.SaveToFile(Str((VclTest::ScreenFolder() + "/uninstaller_test_window.bmp").c_str())));
      PostMessageA(W, WM_CLOSE, 0, 0);
      // The close asks first (DLGCANCEL): answered with the project's Yes.
      VclTest::WaitFor(
          [&] {
            TYesFind Fd{Pi.dwProcessId, W, nullptr};
            EnumWindows(FindYesBox, reinterpret_cast<LPARAM>(&Fd));
            if (Fd.Yes) PostMessageA(Fd.Yes, BM_CLICK, 0, 0);
            return Fd.Yes != nullptr;
          },
          5000);
    }
    VclTest::WaitFor([&] { return WaitForSingleObject(Pi.hProcess, 0) == WAIT_OBJECT_0; }, 10000);
    EndedByClose = WaitForSingleObject(Pi.hProcess, 0) == WAIT_OBJECT_0;
    if (!EndedByClose) TerminateProcess(Pi.hProcess, 1);
    CloseHandle(Pi.hThread);
    CloseHandle(Pi.hProcess);
    return true;
  };
  F->RunUninstallerTest();
  EXPECT_EQ(Title, "Entfernen");
  EXPECT_TRUE(ButtonOff);
  EXPECT_TRUE(EndedByClose);
  EXPECT_TRUE(F->TBTestUninstaller->Enabled());
  EXPECT_NE(LogSeen.find("~UNTEST.RWQ"), std::string::npos);
  EXPECT_EQ(GetFileAttributesA(LogSeen.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesA(ProgramSeen.c_str()), INVALID_FILE_ATTRIBUTES);
}

// What the author of a new project sees when pressing the uninstaller
// layout test: the real uninstaller, started by the builder itself, shows
// the project's default texts (title, page text, labelled choices); a
// close asks the project's question. Watched from timer ticks, which the
// builder's wait dispatches.
struct TUninstallerWatch {
  DWORD Pid = 0;
  HWND Main = nullptr;
  std::string Title, Texts, Question;
  bool ButtonOff = false, Busy = false, Closed = false, Answered = false;
  TFormMain* F = nullptr;
};
TUninstallerWatch* Watch = nullptr;

BOOL CALLBACK FindOtherProcessWindow(HWND H, LPARAM L) {
  auto* W = reinterpret_cast<TUninstallerWatch*>(L);
  DWORD Pid = 0;
  GetWindowThreadProcessId(H, &Pid);
  if (Pid == GetCurrentProcessId() || !IsWindowVisible(H)) return TRUE;
  char Path[MAX_PATH] = {};
  DWORD N = MAX_PATH;
  HANDLE P = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, Pid);
  if (!P) return TRUE;
  const bool Ok = QueryFullProcessImageNameA(P, 0, Path, &N);
  CloseHandle(P);
  // The builder runs the uninstaller from a "~" temporary file.
  if (Ok && std::string(Path).find("\\~") != std::string::npos) {
    W->Pid = Pid;
    W->Main = H;
    return FALSE;
  }
  return TRUE;
}
BOOL CALLBACK CollectTexts(HWND C, LPARAM L) {
  char T[512] = {};
  GetWindowTextA(C, T, sizeof T);
  if (IsWindowVisible(C) && T[0]) *reinterpret_cast<std::string*>(L) += std::string(T) + "\n";
  return TRUE;
}
struct TButtonFind {
  const char* Caption;
  HWND Button;
};
BOOL CALLBACK FindButton(HWND C, LPARAM L) {
  auto* B = reinterpret_cast<TButtonFind*>(L);
  char T[128] = {};
  GetWindowTextA(C, T, sizeof T);
  if (std::string(T) == B->Caption) {
    B->Button = C;
    return FALSE;
  }
  return TRUE;
}
// The question box: the process's visible window other than its main one.
struct TQuestionFind {
  DWORD Pid;
  HWND Main, Box;
};
BOOL CALLBACK FindQuestion(HWND H, LPARAM L) {
  auto* Q = reinterpret_cast<TQuestionFind*>(L);
  DWORD Pid = 0;
  GetWindowThreadProcessId(H, &Pid);
  if (Pid == Q->Pid && H != Q->Main && IsWindowVisible(H)) {
    Q->Box = H;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK WatchTick(HWND, UINT, UINT_PTR, DWORD) {
  TUninstallerWatch* W = Watch;
  if (!W || W->Busy || W->Answered) return;
  W->Busy = true;
  if (!W->Main) {
    EnumWindows(FindOtherProcessWindow, reinterpret_cast<LPARAM>(W));
    if (W->Main) {
      char Buf[256] = {};
      GetWindowTextA(W->Main, Buf, sizeof Buf);
      W->Title = Buf;
      W->ButtonOff = !W->F->TBTestUninstaller->Enabled();
    }
  } else if (!W->Closed) {
    // Painted by now (one tick later): its texts and its picture.
    EnumChildWindows(W->Main, CollectTexts, reinterpret_cast<LPARAM>(&W->Texts));
    RECT R;
    GetWindowRect(W->Main, &R);
    TBitmap B(R.right - R.left, R.bottom - R.top);
    HDC Screen = GetDC(nullptr);
    BitBlt(B.DC(), 0, 0, B.Width(), B.Height(), Screen, R.left, R.top, SRCCOPY);
    ReleaseDC(nullptr, Screen);
    CreateDirectoryA(VclTest::ScreenFolder().c_str(), nullptr);
    B.SaveToFile(Str((VclTest::ScreenFolder() + "/uninstaller_test_new_project.bmp").c_str()));
    // The author closes it as a user would.
    PostMessageA(W->Main, WM_CLOSE, 0, 0);
    W->Closed = true;
  } else {
    TQuestionFind Q{W->Pid, W->Main, nullptr};
    EnumWindows(FindQuestion, reinterpret_cast<LPARAM>(&Q));
    if (Q.Box) {
      std::string T;
      EnumChildWindows(Q.Box, CollectTexts, reinterpret_cast<LPARAM>(&T));
      char Caption[256] = {};
      GetWindowTextA(Q.Box, Caption, sizeof Caption);
      W->Question = std::string(Caption) + "|" + T;
      // Its text is painted, not a window's: the picture shows it.
      RECT R;
      GetWindowRect(Q.Box, &R);
      TBitmap B(R.right - R.left, R.bottom - R.top);
      HDC Screen = GetDC(nullptr);
      BitBlt(B.DC(), 0, 0, B.Width(), B.Height(), Screen, R.left, R.top, SRCCOPY);
      ReleaseDC(nullptr, Screen);
      B.SaveToFile(Str((VclTest::ScreenFolder() + "/uninstaller_test_close_question.bmp").c_str()));
      TButtonFind Yes{"&Yes", nullptr};
      EnumChildWindows(Q.Box, FindButton, reinterpret_cast<LPARAM>(&Yes));
      if (Yes.Button) PostMessageA(Yes.Button, BM_CLICK, 0, 0);
      W->Answered = true;
    }
  }
  W->Busy = false;
}

TEST_F(LanguagesForm, NewProjectUninstallerTestShowsTheProjectTexts) {
  TUninstallerWatch W;
  W.F = F;
  Watch = &W;
  const UINT_PTR Timer = SetTimer(nullptr, 0, 200, WatchTick);
  F->TBTestUninstaller->Click();
  KillTimer(nullptr, Timer);
  Watch = nullptr;
  const Str Expected = ReadInfoTextNeutral(Str("UNINSTALLCMD"), Str("Title"));
  EXPECT_FALSE(Expected.Empty());
  EXPECT_EQ(W.Title, std::string(Expected.View()));
  EXPECT_TRUE(W.ButtonOff);
  EXPECT_NE(W.Texts.find("&Automatic"), std::string::npos) << W.Texts;
  // The close asks under the project's title with the project's buttons.
  EXPECT_EQ(W.Question, std::string(Expected.View()) + "|&Yes\n&No\n");
  EXPECT_TRUE(F->TBTestUninstaller->Enabled());
}

TEST_F(LanguagesForm, FailedStartSaysErrorAndLeavesNothing) {
  std::string LogSeen;
  LanguagesHost.RunAndWait = [&](const Str&, const Str& Params) {
    std::string P(Params.View());
    LogSeen = P.substr(P.find("/N=\"") + 4);
    LogSeen.pop_back();
    return false;
  };
  VclTest::TScriptService S;
  S.ExpectMessageDialog("Error!", [](const Str&, const std::vector<Str>&) { return 1; });
  F->RunUninstallerTest();
  ASSERT_FALSE(LogSeen.empty());
  EXPECT_EQ(GetFileAttributesA(LogSeen.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(F->TBTestUninstaller->Enabled());
}

// A close of the main window during the wait waits for the clean-up and
// comes after it; the log was in the work folder until then.
TEST_F(LanguagesForm, CloseDuringTheWaitComesAfterTheCleanUp) {
  std::string LogSeen;
  bool StillOpen = false, LogThere = false;
  LanguagesHost.RunAndWait = [&](const Str&, const Str& Params) {
    std::string P(Params.View());
    LogSeen = P.substr(P.find("/N=\"") + 4);
    LogSeen.pop_back();
    PostMessageA(F->WindowHandle(), WM_CLOSE, 0, 0);
    VclTest::PumpFor(100);
    StillOpen = IsWindowVisible(F->WindowHandle());
    LogThere = GetFileAttributesA(LogSeen.c_str()) != INVALID_FILE_ATTRIBUTES;
    return true;
  };
  VclTest::TScriptService S;
  // The close, once it comes, asks about the unsaved project: "No".
  S.ExpectMessageDialog("Confirm", [](const Str&, const std::vector<Str>&) { return 7; });
  F->RunUninstallerTest();
  EXPECT_TRUE(StillOpen);
  EXPECT_TRUE(LogThere);
  EXPECT_EQ(LogSeen.rfind(std::string(F->WorkFolder.View()), 0), 0u) << LogSeen;
  EXPECT_EQ(GetFileAttributesA(LogSeen.c_str()), INVALID_FILE_ATTRIBUTES);
  VclTest::WaitFor([&] { return !IsWindowVisible(F->WindowHandle()); }, 2000);
  EXPECT_FALSE(IsWindowVisible(F->WindowHandle())) << "the close came after the wait";
}

// A stored list is outside input: bad and repeated codes go with one
// message, a language the catalogue lacks keeps its name and its texts.
TEST_F(LanguagesForm, StoredListIsCheckedAndUnknownLanguagesKept) {
  TMFldStream& L = *Info_ProjectLangs.Stream;
  for (auto [D, C] : {std::pair{"German", "DE"},
                      {"Deutsch", "de"},
                      {"Broken", "A^B"},
                      {"Bracket", "[X]"},
                      {"Klingon", "TLH"}}) {
    const int32_t R = L.AppendRecord(nullptr);
    L.SetStringByName(Str("Desc"), R, Str(D));
    L.SetStringByName(Str("Code"), R, Str(C));
  }
  WriteIniLangKey(PrjInfoText, Str("UNINSTALLCMD"), Str("Title"), Str("tlhIngan"), Str("TLH"));
  VclTest::TScriptService S;
  S.ExpectMessageDialog("Warning", [](const Str& T, const std::vector<Str>&) {
    EXPECT_EQ(T.View().substr(0, 2), "3 ") << T.c_str();
    return 1;
  });
  F->SetProjectLanguages(L);
  EXPECT_EQ(Langs(), "Default (English)/;German/DE;Klingon/TLH;");
  EXPECT_EQ(ReadIniLangKey(PrjInfoText, Str("UNINSTALLCMD"), Str("Title"), Str("TLH")), "tlhIngan");
  EXPECT_EQ(F->TabBasicsLng->Tabs().Count(), 3);
}

// A default language without a name (its tab reads "Default ()"), as the
// sample project has it: adding German removes nothing, so nothing is
// asked, and the default stays the first language. A named default that
// is unchecked is named in the warning, whose lines break where the text
// says "|n".
TEST_F(LanguagesForm, ADefaultWithoutANameStaysWhenALanguageIsAdded) {
  SetProjectSetting(Str("DefaultLanguage"), Str());
  F->SetProjectLanguages(*Info_ProjectLangs.Stream);
  ASSERT_EQ(Langs(), "Default ()/;English/EN;");
  {
    VclTest::TScriptService S; // no message at all
    Choose({"EN", "DE"});
    F->Editsetuplanguages1Click(nullptr);
  }
  EXPECT_EQ(Langs(), "Default ()/;English/EN;German/DE;");
  EXPECT_EQ(F->TabBasicsLng->Tabs().Count(), 3);

  SetProjectSetting(Str("DefaultLanguage"), Str("English"));
  F->SetProjectLanguages(*Info_ProjectLangs.Stream);
  {
    VclTest::TScriptService S;
    S.ExpectMessageDialog("Warning", [](const Str& T, const std::vector<Str>&) {
      EXPECT_EQ(std::string(T.View()),
                "The language \"English\" is the current default\r\nlanguage so you can't "
                "remove it now.\r\nYou should set another language as default\r\nbefore "
                "removing it from the project.");
      return 1;
    });
    Choose({"DE"});
    F->Editsetuplanguages1Click(nullptr);
  }
  EXPECT_EQ(Langs(), "Default (English)/;German/DE;");
}

// The current default's code unknown (its name is not in the catalogue):
// its texts would have no key to go to, so nothing moves.
TEST_F(LanguagesForm, UnknownCurrentDefaultRefusesTheChange) {
  Choose({"EN", "DE"});
  F->Editsetuplanguages1Click(nullptr);
  SetProjectSetting(Str("DefaultLanguage"), Str("Atlantean"));
  WriteIniKey(PrjInfoText, Str("UNINSTALLCMD"), Str("Title"), Str("Removal"));
  const Str Before = PrjInfoText;
  VclTest::TScriptService S;
  S.ExpectMessageDialog("Default language", [](const Str& T, const std::vector<Str>&) {
    EXPECT_NE(T.View().find("Atlantean"), std::string_view::npos);
    return 1;
  });
  EXPECT_FALSE(F->MakeLanguageDefault(Str("DE")));
  EXPECT_EQ(PrjInfoText, Before);
  EXPECT_EQ(GetProjectSetting(Str("DefaultLanguage")), "Atlantean");
}

// Both walks of the rows' strings leave the same project: the installer
// texts, the strings of file and registry rows (layouts the scan takes and
// layouts it leaves to the document walk), the registry values whose texts
// live in the project text, the general variables' names.
TEST_F(LanguagesForm, LineScanLeavesTheProjectAsTheDocumentWalkDoes) {
  Choose({"EN", "DE", "FR", "IT"});
  F->Editsetuplanguages1Click(nullptr);
  const char* const Cells[] = {
      "[DEFAULT]\r\nTitle=Component\r\nTitle^DE=Komponente\r\nTitle^IT=Componente\r\n",
      "[DLG_URLERROR]\r\nText=one\r\n\"two\r\nText^DE=eins\r\n  \"zwei\r\nTitle^IT=x",
      "[DLG_EXIT]\r\nTitle^it=Uscita\r\n\r\n[DIALOGS]\r\nDlgBtnNo=No\r\nDlgBtnNo^EN=Nope",
      "[PAGE_PRGR]\r\nTitle=P\r\nTextLink=L\r\nTextLink^DE=V\r\nBar^IT=B",
      "[DEFAULT]\r\nTitle=x\r\nVPS_Title=FNT=Arial\x04"
      "FNTSZ=9\r\nVPS_Title^DE=FNT=Tahoma",
      "[DEFAULT]\r\nTitle=x\r\n[default]\r\nTitle^DE=y\r\nTitle^IT=z",
      "[PAGE_SEL1]\r\nTitle=s\r\nTitle^DE=t",
      "[DEFAULT]\r\nOther=1\r\n",
      "[DEFAULT]\r\n\"stray\r\nTitle^IT=x",
  };
  const int32_t N = 40;
  TMFldStream& Files = *Info_Files.Stream;
  TMFldStream& Regs = *Info_Regs.Stream;
  const int32_t FS = Files.FieldIndexByName(Str("@FLD@Strings"));
  const int32_t RS = Regs.FieldIndexByName(Str("@FLD@Strings"));
  const int32_t RV = Regs.FieldIndexByName(Str("@FLD@RegValData"));
  ASSERT_TRUE(FS >= 0 && RS >= 0 && RV >= 0);
  for (int32_t I = 0; I < N; ++I) {
    const Str Cell(Cells[I % (sizeof Cells / sizeof Cells[0])]);
    Files.SetString(FS, Files.AppendRecord(nullptr), Cell);
    const int32_t R = Regs.AppendRecord(nullptr);
    Regs.SetString(RS, R, Cell);
    SetRowId(Info_Regs, 3, R, I + 1);
    Str Key;
    GetRowTextKey(Info_Regs, 3, R, Key);
    WriteIniKey(PrjInfoText, Str("REGISTRY"), Key, Str("value ") + Str(std::to_string(I).c_str()));
    WriteIniLangKey(PrjInfoText, Str("REGISTRY"), Key, Str("Wert"), Str("DE"));
  }
  WriteIniKey(PrjInfoText, Str("DEFAULT"), Str("Title"), Str("Setup"));
  WriteIniLangKey(PrjInfoText, Str("DEFAULT"), Str("Title"), Str("Installation"), Str("DE"));
  WriteIniLangKey(PrjInfoText, Str("DEFAULT"), Str("Title"), Str("Installazione"), Str("IT"));
  TMFldStream& V = *UserVariablesPool.Tables[0].Stream;
  for (const char* Name : {"GREET", "GREET^DE", "PLAIN"})
    V.SetStringByName(Str("Name"), V.AppendRecord(nullptr), Str(Name));

  auto Snapshot = [&] {
    std::string All(PrjInfoText.View());
    for (int32_t R = 0; R < N; ++R) {
      All += "\x01";
      All += Files.GetString(FS, R).View();
      All += "\x01";
      All += Regs.GetString(RS, R).View();
      All += "\x01";
      All += Regs.GetString(RV, R).View();
    }
    for (int32_t R = 0; R < V.RowCount(); ++R) {
      All += "\x01";
      All += V.GetStringByName(Str("Name"), R).View();
    }
    return All + "\x01" + std::string(GetProjectSetting(Str("DefaultLanguage")).View());
  };
  const Str Texts = PrjInfoText;
  std::vector<Str> FileCells, RegCells, RegValues, Names;
  for (int32_t R = 0; R < N; ++R) {
    FileCells.push_back(Files.GetString(FS, R));
    RegCells.push_back(Regs.GetString(RS, R));
    RegValues.push_back(Regs.GetString(RV, R));
  }
  for (int32_t R = 0; R < V.RowCount(); ++R) Names.push_back(V.GetStringByName(Str("Name"), R));
  const std::string Before = Snapshot();

  std::string After[2];
  for (TLanguageWalk Walk : {lwPerText, lwScan}) {
    PrjInfoText = Texts;
    for (int32_t R = 0; R < N; ++R) {
      Files.SetString(FS, R, FileCells[R]);
      Regs.SetString(RS, R, RegCells[R]);
      Regs.SetString(RV, R, RegValues[R]);
    }
    for (int32_t R = 0; R < V.RowCount(); ++R) V.SetStringByName(Str("Name"), R, Names[R]);
    SetProjectSetting(Str("DefaultLanguage"), Str("English"));
    ASSERT_EQ(Snapshot(), Before);
    RemoveLanguageTextsEverywhere(Str("IT"), Walk);
    Str Error;
    EXPECT_TRUE(MakeLanguageDefaultTexts(Str("DE"), Error, Walk)) << Error.c_str();
    After[Walk] = Snapshot();
  }
  EXPECT_NE(After[lwScan], Before);
  EXPECT_EQ(After[lwScan], After[lwPerText]);
  EXPECT_EQ(ReadIniKey(PrjInfoText, Str("DEFAULT"), Str("Title")), "Installation");
  EXPECT_EQ(Files.GetString(FS, 0), "[DEFAULT]\r\nTitle^EN=Component\r\nTitle=Komponente\r\n");
}

// The language tabs' popup: removal and default only off the first tab;
// removal from a tab asks first, Cancel keeps the language.
TEST_F(LanguagesForm, TabPopupWorksOnTheSelectedLanguage) {
  // The builder's start-up put the items into the popup form's menu.
  TPopupMenu* Menu = FindPopupMenu(Str("PUEditLng"));
  ASSERT_NE(Menu, nullptr);
  ASSERT_TRUE(F->MILngRemove && F->MILngMakeDef && F->MILngSet);
  EXPECT_EQ(F->MILngSet->Parent(), Menu->Items());
  Choose({"EN", "DE", "FR"});
  F->Editsetuplanguages1Click(nullptr);
  ControlServices.PopupControl = F->TabBasicsLng;
  F->TabBasicsLng->SetTabIndex(0);
  F->PUEditLngPopup(nullptr);
  EXPECT_TRUE(F->MILngRemove->Visible());
  EXPECT_FALSE(F->MILngRemove->Enabled());
  EXPECT_FALSE(F->MILngMakeDef->Enabled());
  F->MILngRemoveClick(nullptr); // nothing on the default's tab
  EXPECT_EQ(Langs(), "Default (English)/;French/FR;German/DE;");
  F->TabBasicsLng->SetTabIndex(2);
  F->PUEditLngPopup(nullptr);
  EXPECT_TRUE(F->MILngRemove->Enabled());
  EXPECT_TRUE(F->MILngMakeDef->Enabled());
  VclTest::TScriptService S;
  S.ExpectMessageDialog("Warning", [](const Str& T, const std::vector<Str>&) {
    EXPECT_NE(T.View().find("German"), std::string_view::npos);
    return 2;
  });
  F->MILngRemoveClick(nullptr);
  EXPECT_EQ(Langs(), "Default (English)/;French/FR;German/DE;");
  S.ExpectMessageDialog("Warning", [](const Str&, const std::vector<Str>&) { return 1; });
  F->MILngRemoveClick(nullptr);
  EXPECT_EQ(Langs(), "Default (English)/;French/FR;");
  EXPECT_EQ(F->TabBasicsLng->Tabs().Count(), 2);
}

} // namespace
