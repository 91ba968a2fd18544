// The main form's component table, its start-up order, the command line,
// and the real builder's single-instance handshake judged in the registry.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/main/form/UZUD_181_Entry.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

void ClearBuilderKey() {
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\KERO\\ZUD");
}

TEST(MainTable, NamesUniqueParentsFirstFieldsBound) {
  InitTests();
  std::set<std::string> Seen;
  for (const TMainComponentRow& R : MainComponentTable()) {
    SCOPED_TRACE(R.Name);
    EXPECT_TRUE(Seen.insert(R.Name).second) << "unique name";
    if (R.Parent[0]) {
      EXPECT_TRUE(Seen.count(R.Parent)) << "parent before child";
    }
    EXPECT_NE(R.Bind, nullptr);
  }
  auto* F = new TFormMain(Application);
  for (const TMainComponentRow& R : MainComponentTable()) {
    SCOPED_TRACE(R.Name);
    TComponent* C = F->FindComponent(R.Name);
    ASSERT_NE(C, nullptr);
    EXPECT_EQ(C->Name, Str(R.Name));
  }
  const std::vector<void*> Fields = {
      F->MainMenu1,        F->Exit1,        F->Run1,        F->MAbout,
      F->ToolBarMain,      F->PnlCBTestLng, F->PnlLeft,     F->OutlookMenu,
      F->PnlTitleTreeView, F->PnlLeftHelp,  F->PnlMDITitle, F->ToolBar_Navigation,
      F->PnlNBPages,       F->NBPages,      F->TBSave,      F->Save1};
  for (size_t I = 0; I < Fields.size(); ++I) EXPECT_NE(Fields[I], nullptr) << I;
  // One empty page per page title, the outlook bar from its table.
  EXPECT_EQ(F->NBPages->PageCount(), static_cast<int32_t>(MainNotebookPageNames().size()));
  EXPECT_EQ(F->NBPages->ActivePage(), "Basics");
  EXPECT_TRUE(F->NBPages->PageOption());
  EXPECT_EQ(F->OutlookMenu->HeaderButtonCount(), 4);
  EXPECT_EQ(F->OutlookMenu->ItemPanelCount(), 16);
  EXPECT_EQ(F->Width(), 1024);
  EXPECT_EQ(F->Height(), 720);
  FreeComponent(F);
}

TEST(MainTable, EveryPictureNameIsInBothBuilders) {
  std::vector<std::string> Names = {"UPDOWN"};
  for (const TOutlookTableTab& T : MainOutlookTable())
    for (const TOutlookTableItem& I : T.Items) Names.push_back(I.Picture);
  const std::string W64 = ZUD_BUILDER;
  const std::string Bin = W64.substr(0, W64.find_last_of("/\\"));
  const std::string W32 = Bin + "/../../win32/bin/Zud_181.exe";
  for (const std::string& Exe : {W64, W32}) {
    SCOPED_TRACE(Exe);
    HMODULE M = LoadLibraryExA(Exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(M, nullptr) << "both presets are built before the tests";
    for (const std::string& N : Names)
      EXPECT_NE(FindResourceA(M, N.c_str(), MAKEINTRESOURCEA(2)), nullptr) << N;
    FreeLibrary(M);
  }
}

TEST(MainCommandLine, EverythingAfterTheProgramIsOneProject) {
  const struct {
    const char* Line;
    const char* Want;
  } Cases[] = {
      {"\"C:\\Prog\\Zud_181.exe\" \"C:\\My Projects\\a b.zud\"", "C:\\My Projects\\a b.zud"},
      {"Zud_181.exe   rel\\x.zud  ", "rel\\x.zud"},
      {"Zud_181.exe C:\\two words.zud", "C:\\two words.zud"},
      {"Zud_181.exe /b C:\\p.zud", "/b C:\\p.zud"}, // no switches: all is the path
      {"\"Zud_181.exe\"", ""},
      {"Zud_181.exe \"\"", ""},
      {"", ""},
  };
  for (const auto& C : Cases) EXPECT_EQ(CommandLineProject(C.Line), Str(C.Want)) << C.Line;
  char Cwd[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, Cwd);
  EXPECT_EQ(AbsoluteProjectPath("rel\\x.zud"), Str((std::string(Cwd) + "\\rel\\x.zud").c_str()));
  EXPECT_EQ(AbsoluteProjectPath(""), "");
}

class MainStartupTest : public ::testing::Test {
public:
  MainStartupTest() : Dog(60000) {}

protected:
  void SetUp() override {
    InitTests();
    ClearBuilderKey();
    ResetMainWindowHost();
    InitUZUD_181_WndPosition();
    OtherInstanceRunning = 1; // nothing stored by the test's forms
  }
  void TearDown() override {
    ResetMainWindowHost();
    ResetImportExportHost();
    DoneUZUD_181_WndPosition();
    OtherInstanceRunning = 0;
    ClearBuilderKey();
  }
  TWatchdog Dog;
};

TEST_F(MainStartupTest, OrderOfTheDeclaredCallsAndTheStateAfterwards) {
  auto* F = new TFormMain(Application);
  std::vector<std::string> Log;
  MainWindowHost.BindLists = [&] { Log.push_back(F->StartupDone ? "lists late" : "lists"); };
  MainWindowHost.SetNewProjectDefaults = [&] {
    Log.push_back(F->StartupDone ? "defaults late" : "defaults");
  };
  MainWindowHost.CloseSplash = [&] { Log.push_back(F->StartupDone ? "splash" : "splash early"); };
  // A missing project: reported by the reader while the form is shown.
  ImportExportHost.MsgError = [&](const Str&, const Str&) {
    Log.push_back(IsWindowVisible(F->WindowHandle()) ? "project read, shown"
                                                     : "project read, hidden");
  };
  F->MainWindowStartup(Str("Z:\\no\\such\\project.zud"));
  EXPECT_EQ(Log, (std::vector<std::string>{"lists", "defaults", "project read, shown", "splash"}));
  EXPECT_TRUE(F->StartupDone);
  EXPECT_TRUE(F->LayoutReady);
  EXPECT_FALSE(F->Save1->Enabled()) << "not modified after start-up";
  EXPECT_FALSE(F->TBSave->Enabled());
  EXPECT_EQ(F->ProjectPath, "") << "a project that is not there stays unopened";
  EXPECT_EQ(F->Height(), 720) << "a first start shows the designed size";
  EXPECT_TRUE(Screenshot(F, "zud_main"));
  // Shutdown runs once; the lists are not reached again.
  int32_t Shutdowns = 0;
  MainWindowHost.ShutdownLists = [&] { ++Shutdowns; };
  F->MainWindowShutdown();
  FreeComponent(F);
  EXPECT_EQ(Shutdowns, 1);
}

TEST(MainCommandLine, ProjectExtension) {
  const struct {
    const char* In;
    const char* Want;
  } Cases[] = {{"a.txt", "a.zud"}, {"a", "a.zud"},
               {"A.ZUD", "A.ZUD"}, {"C:\\x.y\\a", "C:\\x.y\\a.zud"},
               {"b.Zud", "b.Zud"}, {"", ""}};
  for (const auto& C : Cases) {
    Str P(C.In);
    EnsureProjectExtension(P);
    EXPECT_EQ(P, Str(C.Want)) << C.In;
  }
}

TEST_F(MainStartupTest, CloseAsksAboutChangesAndAFailedSaveKeepsTheWindow) {
  InitUZUD_181_Const();
  CreateProjectItemTables(nullptr);
  const std::string Dir = std::string(ZUD_BINARY_DIR) + "\\ui\\main\\close_test";
  CreateDirectoryA(Dir.c_str(), nullptr);
  const std::string Good = Dir + "\\closed.zud";
  DeleteFileA(Good.c_str());
  std::vector<std::string> Errors;
  ImportExportHost.MsgError = [&](const Str& T, const Str& M) {
    Errors.push_back(std::string(T.View()) + ": " + std::string(M.View()));
  };
  auto* F = new TFormMain(Application);
  F->MainWindowStartup(Str());
  EXPECT_EQ(F->Caption(), "Pakrana ");
  F->SetProjectPath(Str("Z:\\no\\such\\folder\\bad.zud"));
  EXPECT_EQ(F->Caption(), "Pakrana  - bad.zud");
  PrjInfoText = Str("[DEFAULT]\r\nTitle=Closed\r\n");
  MarkProjectModified();
  ASSERT_TRUE(F->ProjectModified);
  EXPECT_TRUE(F->Save1->Enabled());
  EXPECT_TRUE(F->TBSave->Enabled());
  struct TCase {
    const char* Name;
    int32_t Answer;
    bool GoodPath;
    bool Closed;
  };
  const TCase Cases[] = {
      {"cancel keeps the window and the changes", 2, false, false},
      {"yes whose save fails keeps the window", 6, false, false},
      {"yes saves and closes", 6, true, true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    if (C.GoodPath) F->SetProjectPath(Str(Good.c_str()));
    TScriptService Service;
    Service.ExpectMessageDialog("Confirm", [&](const Str& Text, const std::vector<Str>& B) {
      EXPECT_EQ(std::string(Text.View()), std::string("Save changes to project ") +
                                              (C.GoodPath ? "closed.zud" : "bad.zud") + "  ?");
      EXPECT_EQ(B.size(), 3u);
      return C.Answer;
    });
    F->Close();
    Pump();
    EXPECT_EQ(Service.Calls, 1);
    EXPECT_EQ(IsWindowVisible(F->WindowHandle()) == FALSE, C.Closed);
    EXPECT_EQ(F->ProjectModified, !C.Closed);
  }
  EXPECT_EQ(Errors.size(), 1u) << "the failed save was reported";
  // What was saved reads back.
  PrjInfoText = Str();
  LoadProject(Str(Good.c_str()));
  EXPECT_EQ(ReadIniKey(PrjInfoText, Str("DEFAULT"), Str("Title")), Str("Closed"));
  FreeComponent(F);
  FreeProjectItemTables();
  DoneUZUD_181_Const();
}

TEST_F(MainStartupTest, WorkFoldersAreTheBuildersOwnAndGoOnlyWhenEmpty) {
  const std::string Base = std::string(ZUD_BINARY_DIR) + "\\ui\\main\\work_test";
  CreateDirectoryA(Base.c_str(), nullptr);
  for (const char* D : {"\\ZUD_100", "\\ZUD_101", "\\ZUD_102"})
    RemoveDirectoryA((Base + D).c_str());
  CreateDirectoryA((Base + "\\ZUD_100").c_str(), nullptr); // taken by another
  EXPECT_EQ(MakeExclusiveFolder(Str(Base.c_str()), 100), Str((Base + "\\ZUD_101").c_str()));
  EXPECT_EQ(MakeExclusiveFolder(Str(Base.c_str()), 100), Str((Base + "\\ZUD_102").c_str()));
  EXPECT_EQ(MakeExclusiveFolder(Str((Base + "\\missing\\deeper").c_str()), 1), "");

  // Two forms at once: folders of their own; an empty pair is removed, one
  // holding a file stays.
  auto* A = new TFormMain(Application);
  auto* B = new TFormMain(Application);
  ASSERT_FALSE(A->WorkFolder.Empty());
  EXPECT_NE(A->WorkFolder, B->WorkFolder);
  EXPECT_NE(GetFileAttributesA(A->TestFolder.c_str()), INVALID_FILE_ATTRIBUTES);
  const std::string Kept = std::string(B->TestFolder.View()) + "\\setup.exe";
  const std::string WA(A->WorkFolder.View()), WB(B->WorkFolder.View());
  HANDLE H = CreateFileA(Kept.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(H, INVALID_HANDLE_VALUE);
  CloseHandle(H);
  FreeComponent(A);
  FreeComponent(B);
  EXPECT_EQ(GetFileAttributesA(WA.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesA(Kept.c_str()), INVALID_FILE_ATTRIBUTES);
  DeleteFileA(Kept.c_str());
  RemoveDirectoryA((WB + "\\Test").c_str());
  RemoveDirectoryA(WB.c_str());
}

// ---- The real builder ----

struct TBuilder {
  PROCESS_INFORMATION Pi{};
  HWND Window = nullptr;
};

struct TFind {
  DWORD Pid;
  HWND Found;
};

BOOL CALLBACK FindBuilderWindow(HWND H, LPARAM L) {
  auto* F = reinterpret_cast<TFind*>(L);
  DWORD P = 0;
  GetWindowThreadProcessId(H, &P);
  // Asking a window of our own hung thread for its text would hang.
  if (P != F->Pid) return TRUE;
  char Text[64] = {};
  GetWindowTextA(H, Text, sizeof Text);
  if (IsWindowVisible(H) && std::string(Text).rfind("Pakrana", 0) == 0) {
    F->Found = H;
    return FALSE;
  }
  return TRUE;
}

HWND MainWindowOf(DWORD Pid) {
  TFind Find{Pid, nullptr};
  EnumWindows(FindBuilderWindow, reinterpret_cast<LPARAM>(&Find));
  return Find.Found;
}

bool StartBuilder(TBuilder& B) {
  std::string Cmd = std::string("\"") + ZUD_BUILDER + "\"";
  STARTUPINFOA Si{};
  Si.cb = sizeof Si;
  if (!CreateProcessA(nullptr, Cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Si,
                      &B.Pi))
    return false;
  for (int I = 0; I < 300 && !B.Window; ++I) {
    B.Window = MainWindowOf(B.Pi.dwProcessId);
    if (!B.Window) PumpFor(100); // our own windows keep answering
  }
  // Its start-up is over once it answers.
  DWORD_PTR R = 0;
  return B.Window && SendMessageTimeoutA(B.Window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 20000, &R);
}

bool CloseBuilder(TBuilder& B) {
  PostMessageA(B.Window, WM_CLOSE, 0, 0);
  bool Ended = false;
  for (int I = 0; I < 300 && !Ended; ++I) {
    Ended = WaitForSingleObject(B.Pi.hProcess, 0) == WAIT_OBJECT_0;
    if (!Ended) PumpFor(100);
  }
  if (!Ended) TerminateProcess(B.Pi.hProcess, 1);
  CloseHandle(B.Pi.hProcess);
  CloseHandle(B.Pi.hThread);
  return Ended;
}

HWND StoredHandle() {
  return ReadMainHandle();
}

TEST_F(MainStartupTest, HandshakeOfTheRealBuilder) {
  // First start without the key: it registers itself.
  TBuilder First;
  ASSERT_TRUE(StartBuilder(First));
  EXPECT_EQ(StoredHandle(), First.Window);
  // A second one leaves the entry and the placements alone.
  TBuilder Second;
  ASSERT_TRUE(StartBuilder(Second));
  EXPECT_EQ(StoredHandle(), First.Window);
  ASSERT_TRUE(CloseBuilder(Second));
  EXPECT_EQ(StoredHandle(), First.Window);
  HKEY K = nullptr;
  EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, RegKeyZUDWindows, 0, KEY_READ | KEY_WOW64_32KEY, &K),
            ERROR_SUCCESS)
      << "the second builder stored no placement";
  // The first one withdraws its entry and stores its placement.
  ASSERT_TRUE(CloseBuilder(First));
  EXPECT_EQ(StoredHandle(), nullptr);
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, RegKeyZUDWindows, 0, KEY_READ | KEY_WOW64_32KEY, &K),
            ERROR_SUCCESS);
  RegCloseKey(K);

  // A window of another program under the stored handle: not a builder.
  auto* Other = new TForm(Application);
  Other->Show();
  Pump();
  RegisterMainHandle(Other->Handle());
  TBuilder Third;
  ASSERT_TRUE(StartBuilder(Third));
  EXPECT_EQ(StoredHandle(), Third.Window) << "a stale entry is overwritten";
  // The entry replaced behind its back: the builder leaves it at exit.
  RegisterMainHandle(Other->Handle());
  ASSERT_TRUE(CloseBuilder(Third));
  EXPECT_EQ(StoredHandle(), Other->Handle());
  FreeComponent(Other);
}

TEST_F(MainStartupTest, AHungBuilderCountsAsRunning) {
  // A window whose thread never answers.
  HANDLE Ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE Release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HWND Hung = nullptr;
  std::thread T([&] {
    Hung = CreateWindowExA(0, "STATIC", "hung", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                           nullptr);
    SetEvent(Ready);
    WaitForSingleObject(Release, 60000); // no messages pumped meanwhile
    DestroyWindow(Hung);
  });
  WaitForSingleObject(Ready, 10000);
  ASSERT_NE(Hung, nullptr);
  RegisterMainHandle(Hung);
  TBuilder B;
  const bool Started = StartBuilder(B);
  EXPECT_TRUE(Started) << "the second builder starts after the time limit";
  EXPECT_EQ(StoredHandle(), Hung) << "it counted the hung one as running";
  if (Started) {
    EXPECT_TRUE(CloseBuilder(B));
  }
  EXPECT_EQ(StoredHandle(), Hung);
  SetEvent(Release);
  T.join();
  CloseHandle(Ready);
  CloseHandle(Release);
}

} // namespace
