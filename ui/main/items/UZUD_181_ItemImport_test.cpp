// Shell drops on the files grid of the real main form, in-process under
// Wine and Xvfb: the drop posted as the shell posts it, the options and
// questions answered by script, checked on the list's rows and its folder
// table.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/utils/UZUD_181_Utils_maps.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_WaitBox.h"
#include "project/files/UZUD_181_ImportExport.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "ui/main/items/UZUD_181_FolderRefs.h"
#include "ui/main/items/UZUD_181_FolderTree.h"
#include "ui/main/items/UZUD_181_ItemImport.h"
#include "ui/main/pages/UZUD_181_TypesGroups.h"
#include "project/utils/UZUD_181_Utils_changes.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/project/UZUD_181_InputChecks.h"

namespace {

using namespace VclTest;
using namespace MainFormTest;

std::wstring Wide(const std::string& S) {
  return std::wstring(S.begin(), S.end());
}

void WriteText(const std::string& Path, const std::string& Content) {
  HANDLE H = CreateFileA(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(H, INVALID_HANDLE_VALUE) << Path;
  DWORD W = 0;
  ::WriteFile(H, Content.data(), static_cast<DWORD>(Content.size()), &W, nullptr);
  CloseHandle(H);
}

// Removes a folder tree (links are removed, not followed).
void RemoveTree(const std::wstring& Dir) {
  WIN32_FIND_DATAW D;
  HANDLE F = FindFirstFileW((Dir + L"\\*").c_str(), &D);
  if (F != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring N = D.cFileName;
      if (N == L"." || N == L"..") continue;
      const std::wstring P = Dir + L"\\" + N;
      SetFileAttributesW(P.c_str(), FILE_ATTRIBUTE_NORMAL);
      if ((D.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
          !(D.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        RemoveTree(P);
      else if (!DeleteFileW(P.c_str()))
        RemoveDirectoryW(P.c_str());
    } while (FindNextFileW(F, &D));
    FindClose(F);
  }
  SetFileAttributesW(Dir.c_str(), FILE_ATTRIBUTE_NORMAL);
  RemoveDirectoryW(Dir.c_str());
}

// Every cell of a table as text, row by row.
std::vector<std::string> Cells(const TMFldStream& T) {
  std::vector<std::string> R;
  for (int32_t Row = 0; Row < T.RowCount(); ++Row) {
    std::string Line;
    for (int32_t F = 0; F < T.FieldCount(); ++F)
      Line += std::string(T.GetString(F, Row).View()) + "|";
    R.push_back(Line);
  }
  return R;
}

class ItemImportTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    char Full[MAX_PATH];
    GetFullPathNameA((std::string(ZUD_BINARY_DIR) + "\\ui\\main\\drop_test").c_str(), MAX_PATH,
                     Full, nullptr);
    Root = Full;
    RemoveTree(Wide(Root));
    CreateDirectoryA(Root.c_str(), nullptr);
    // A\a1.txt a2.exe a3.dll A\sub\s1.txt A\empty\  B\b1.txt  Hid\h1.txt  f.txt
    for (const char* D : {"A", "A\\sub", "A\\empty", "B", "Hid"})
      CreateDirectoryA((Root + "\\" + D).c_str(), nullptr);
    for (const char* N : {"A\\a1.txt", "A\\a2.exe", "A\\a3.dll", "A\\sub\\s1.txt", "B\\b1.txt",
                          "Hid\\h1.txt", "f.txt"})
      WriteText(Root + "\\" + N, std::string("content of ") + N);
    SetFileAttributesA((Root + "\\Hid").c_str(), FILE_ATTRIBUTE_HIDDEN);
    ResetItemImportHost();
    F = OpenMainForm();
    // The files list's own grid, as the builder makes it.
    Grid = F->Grid_Files;
    ASSERT_NE(Grid, nullptr);
    F->TBGridFilesClick(nullptr);
    Pump();
    // A check the page started has ended: a drop meanwhile is refused.
    WaitFor([] { return !WaitBoxCurrent(); }, 15000);
    SetListFolderFilter(Info_Files, 0, Str("\xAB@T\xBB"), 0, 0);
    // The folder the drops land in is one of the list's folders, as the
    // tree's selected folder always is.
    {
      TMFldStream& Folders = *Info_FilesFolders.Stream;
      Folders.SetStringByName(Str("Value"), Folders.AddRecord(nullptr),
                              ListCurrentFolder(Info_Files, 0));
    }
    // The local image of @T is known: no offer to store one.
    SetLocalSourceFolder(Str(Root.c_str()));
    F->SetModified(false);
    // The finished wait box closes by itself (else it waits for Close).
    ControlServices.GetAutoCloseScanProgressSetting = [] { return true; };
    Pump();
  }
  void TearDown() override {
    CloseMainForm(F);
    ResetItemImportHost();
    SetListFolderFilter(Info_Files, 0, Str(), 0, 0);
    RemoveTree(Wide(Root));
  }
  // The drop options the dialog gives: Keep decides which of the bits the
  // import proposes stay, Add adds more.
  void Answer(int32_t Keep, int32_t Add, const char* Masks = "") {
    std::string M = Masks;
    ItemImportHost.AskDropOptions = [this, Keep, Add, M](Str& Mask, int32_t& Options) {
      Proposed = Options;
      Options = (Options & Keep) | Add;
      Mask = Str(M.c_str());
      return true;
    };
    ItemImportHost.ConfirmTargetPackage = [] { return true; };
    ItemImportHost.AskGroups = [](Str&) { return 0; };
  }
  void Drop(const std::vector<std::string>& Names) {
    std::vector<std::wstring> W;
    for (const std::string& N : Names) W.push_back(Wide(N.find(':') == 1 ? N : Root + "\\" + N));
    Handle = PostDropFiles(Grid, W);
    Pump();
  }
  std::vector<std::string> Outs(int32_t From = 0) {
    std::vector<std::string> R;
    for (int32_t I = From; I < Info_Files.Stream->RowCount(); ++I)
      R.emplace_back(Info_Files.Stream->GetStringByName(Str("@FLD@FileOut"), I).View());
    std::sort(R.begin(), R.end());
    return R;
  }
  bool HasFolder(const std::string& Path) {
    const TMFldStream& T = *Info_FilesFolders.Stream;
    for (int32_t I = 0; I < T.RowCount(); ++I)
      if (_stricmp(T.GetStringByName(Str("Value"), I).c_str(), Path.c_str()) == 0) return true;
    return false;
  }
  std::string Root;
  TFormMain* F = nullptr;
  TDrawGrid* Grid = nullptr;
  HGLOBAL Handle = nullptr;
  int32_t Proposed = -1;
  TWatchdog Dog{30000};
};

using Names = std::vector<std::string>;

TEST_F(ItemImportTest, DropOptionsDecideWhatComesIn) {
  const std::string T = "\xAB@T\xBB";
  struct Case {
    const char* Name;
    Names Dropped;
    int32_t Keep, Add;
    const char* Masks;
    int32_t Proposed;
    Names Expected;
    Names Folders, NoFolders;
  } const Cases[] = {
      {"one folder, 0x100 off: its own files",
       {"A"},
       0,
       0,
       "",
       0x100,
       {"a1.txt", "a2.exe", "a3.dll"},
       {},
       {T + "\\sub"}},
      {"two folders and a file, 0x100 off: only the file",
       {"A", "B", "f.txt"},
       0,
       0,
       "",
       0x100,
       {"f.txt"},
       {},
       {}},
      {"files only: no folder option proposed",
       {"f.txt", "B\\b1.txt"},
       0,
       0,
       "",
       0,
       {"b1.txt", "f.txt"},
       {},
       {}},
      {"hidden folder without 0x800: skipped", {"Hid"}, 0x100, 0, "", 0x100, {}, {}, {}},
      {"hidden folder with 0x800", {"Hid"}, 0x100, 0x800, "", 0x100, {"h1.txt"}, {}, {}},
      {"mask *.* is every file",
       {"A"},
       0x100,
       0,
       "*.*",
       0x100,
       {"a1.txt", "a2.exe", "a3.dll", "s1.txt"},
       {T + "\\sub"},
       {T + "\\empty"}},
      {"masks *.exe;*.dll",
       {"A"},
       0x100,
       0,
       "*.exe;*.dll",
       0x100,
       {"a2.exe", "a3.dll"},
       {},
       {T + "\\sub"}},
      {"0x400: a subfolder named after the folder",
       {"A"},
       0x100,
       0x400,
       "",
       0x100,
       {"a1.txt", "a2.exe", "a3.dll", "s1.txt"},
       {T + "\\A", T + "\\A\\sub"},
       {T + "\\A\\empty"}},
      {"folder option 1 keeps empty subfolders",
       {"A"},
       0x100,
       0x200,
       "",
       0x100,
       {"a1.txt", "a2.exe", "a3.dll", "s1.txt"},
       {T + "\\sub", T + "\\empty"},
       {}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TTableSnapshot Before;
    SnapshotTable(Info_Files, Before);
    const int32_t From = Info_Files.Stream->RowCount();
    Answer(C.Keep, C.Add, C.Masks);
    Drop(C.Dropped);
    EXPECT_EQ(Proposed, C.Proposed);
    EXPECT_EQ(Outs(From), C.Expected);
    for (const std::string& D : C.Folders) EXPECT_TRUE(HasFolder(D)) << D;
    for (const std::string& D : C.NoFolders) EXPECT_FALSE(HasFolder(D)) << D;
    EXPECT_TRUE(DropReleased(Handle));
    EXPECT_FALSE(F->ItemCommandRunning());
    EXPECT_EQ(WaitBoxCurrent(), nullptr);
    // Each case starts from the same list and folder table.
    RestoreTableSnapshot(Info_Files, Before, 21);
  }
  // The rows carry what the build needs of them.
  Answer(0, 0);
  Drop({"f.txt"});
  const int32_t R = Info_Files.Stream->RowCount() - 1;
  const TMFldStream& S = *Info_Files.Stream;
  EXPECT_EQ(S.GetStringByName(Str("@FLD@FileIn"), R).View(), Root + "\\f.txt");
  EXPECT_EQ(S.GetStringByName(Str("@FLD@FileDir"), R).View(), T);
  EXPECT_EQ(S.GetStringByName(Str("@FLD@FullOutPath"), R).View(), T + "\\f.txt");
  EXPECT_EQ(S.GetIntegerByName(Str("@FLD@FileSize"), R), 16);
  EXPECT_EQ(S.GetIntegerByName(Str("@FLD@IMINT"), R), 3);
  EXPECT_EQ(Grid->Row(), R + 1) << "the last new row is selected";
}

TEST_F(ItemImportTest, OutsideEntriesAreSkippedAndNamedInOneWarning) {
  // Inside a dropped folder: a name outside the code page and a link back
  // to its parent (when the system can make one).
  const std::wstring Foreign = Wide(Root) + L"\\A\\\x4E2D\x6587.txt";
  HANDLE H = CreateFileW(Foreign.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(H, INVALID_HANDLE_VALUE);
  CloseHandle(H);
  const bool Linked =
      CreateSymbolicLinkW((Wide(Root) + L"\\A\\sub\\loop").c_str(), (Wide(Root) + L"\\A").c_str(),
                          SYMBOLIC_LINK_FLAG_DIRECTORY) != 0;
  // Under Wine the link may show as a plain entry; then no folder loop
  // comes from it.
  bool LinkIsFolder = false;
  if (Linked) {
    WIN32_FIND_DATAA D{};
    HANDLE L = FindFirstFileA((Root + "\\A\\sub\\loop").c_str(), &D);
    LinkIsFolder = L != INVALID_HANDLE_VALUE &&
                   (D.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
    if (L != INVALID_HANDLE_VALUE) FindClose(L);
  }
  Answer(0x100, 0);
  std::string Warning;
  {
    TScriptService Service;
    Service.ExpectMessageDialog("Warning", [&](const Str& Text, const std::vector<Str>&) {
      Warning = Text.c_str();
      return 1;
    });
    Drop({"A", "f.txt", Root + "\\gone.txt", "C:\\" + std::string(300, 'x') + ".txt"});
    // The name no ANSI code page holds comes as the shell gives it: wide.
    EXPECT_TRUE(DropReleased(Handle));
  }
  EXPECT_EQ(Outs(), (Names{"a1.txt", "a2.exe", "a3.dll", "f.txt", "s1.txt"}))
      << "nothing else is lost, nothing comes twice";
  for (const char* Named :
       {"gone.txt (not found)", "(path too long)", ".txt (name outside the code page)"})
    EXPECT_NE(Warning.find(Named), std::string::npos) << Named << " in " << Warning;
  if (LinkIsFolder) {
    EXPECT_NE(Warning.find("loop"), std::string::npos) << Warning;
  }

  // A dropped name outside the code page is named too.
  const int32_t From = Info_Files.Stream->RowCount();
  {
    TScriptService Service;
    Service.ExpectMessageDialog("Warning", [&](const Str& Text, const std::vector<Str>&) {
      Warning = Text.c_str();
      return 1;
    });
    Handle = PostDropFiles(Grid, {Foreign, Wide(Root + "\\B\\b1.txt")});
    Pump();
  }
  EXPECT_EQ(Outs(From), Names{"b1.txt"});
  EXPECT_NE(Warning.find("name outside the code page"), std::string::npos) << Warning;
  EXPECT_TRUE(DropReleased(Handle));
}

// The message dialogs show themselves; the other dialogs stay scripted.
class TShownBoxes : public TScriptService {
public:
  bool AnswerMessageDialog(const Str&, const Str&, const std::vector<Str>&, int32_t&) override {
    return false;
  }
};

// A dropped path of 314 characters is named in the warning, which stands
// whole on the screen with the path wrapped in it.
TEST_F(ItemImportTest, ALongDroppedPathIsNamedInABoxOnTheScreen) {
  Answer(0x100, 0);
  std::string Long = "C:";
  while (Long.size() < 310) Long += "\\a_rather_long_folder_name";
  Long = Long.substr(0, 310) + ".txt";
  ASSERT_EQ(Long.size(), 314u);
  RECT Work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0);
  bool Seen = false;
  TShownBoxes Service;
  TIdleScript Script({[&] {
    TForm* D = Screen->ActiveForm();
    if (!D || D == F || !IsWindowVisible(D->Handle())) return false;
    EXPECT_EQ(std::string(D->Caption().View()), "Warning");
    RECT R;
    GetWindowRect(D->Handle(), &R);
    EXPECT_GE(R.left, Work.left);
    EXPECT_LE(R.right, Work.right);
    EXPECT_GE(R.top, Work.top);
    EXPECT_LE(R.bottom, Work.bottom);
    Screenshot(D, "drop_long_path_warning");
    Seen = true;
    Key(VK_RETURN);
    return true;
  }});
  Drop({"f.txt", Long});
  PumpFor(200);
  EXPECT_TRUE(Seen) << "the warning names the skipped path";
  EXPECT_EQ(Outs(), Names{"f.txt"});
  EXPECT_TRUE(DropReleased(Handle));
}

// "Load files from folder": each source folder once, in turn, with the
// masks and folder options of the dialog; the @T local image offered for
// each folder in turn until one is stored.
TEST_F(ItemImportTest, LoadFromSeveralFoldersOffersTheLocalImageForEachInTurn) {
  SetLocalSourceFolder(Str());
  Answer(0, 0);
  std::string Start, Message;
  ItemImportHost.AskImportFolders = [&](Str& Folders, Str& Masks, int32_t& Options,
                                        const Str& Text) {
    Start = Folders.c_str();
    Message = Text.c_str();
    Folders = Str((Root + "\\A\x02" + Root + "\\B\x02" + Root + "\\a").c_str());
    Masks = "*.txt";
    Options = 0x100; // subfolders
    return true;
  };
  std::vector<std::string> Offered;
  {
    TScriptService Service;
    for (int32_t Answer : {int32_t(mrNo), int32_t(mrYes)})
      Service.ExpectMessageDialog("@T local image path",
                                  [&, Answer](const Str& Text, const std::vector<Str>&) {
                                    Offered.emplace_back(Text.c_str());
                                    return Answer;
                                  });
    F->MIFilesSelectedfolderClick(nullptr);
  }
  EXPECT_EQ(Start, "c:\\") << "no local image yet";
  EXPECT_EQ(Message, "You are adding files to the folder:|n\xAB@T\xBB|nSelect the folder(s) from "
                     "where you want to import the files.");
  EXPECT_EQ(Outs(), (Names{"a1.txt", "b1.txt", "s1.txt"})) << "A once, B, *.txt, subfolders";
  ASSERT_EQ(Offered.size(), 2u);
  EXPECT_NE(Offered[0].find(Root + "\\A\r\n"), std::string::npos) << Offered[0];
  EXPECT_NE(Offered[1].find(Root + "\\B\r\n"), std::string::npos) << Offered[1];
  Str Local;
  GetLocalSourceFolder(Local);
  EXPECT_EQ(std::string(Local.View()), Root + "\\B");
  EXPECT_TRUE(HasFolder("\xAB@T\xBB\\sub"));
  // The next time the dialog starts in that local image.
  ItemImportHost.AskImportFolders = [&](Str& Folders, Str&, int32_t&, const Str&) {
    Start = Folders.c_str();
    return false;
  };
  F->MIFilesSelectedfolderClick(nullptr);
  EXPECT_EQ(Start, Root + "\\B");
}

// The builder's start-up: both file grids accept shell drops, and a drop
// lands in its own list.
TEST_F(ItemImportTest, TheBuildersFileGridsAcceptDropsIntoTheirOwnList) {
  CloseMainForm(F);
  F = OpenMainForm();
  ControlServices.GetAutoCloseScanProgressSetting = [] { return true; };
  auto* Files = dynamic_cast<TDrawGrid*>(F->FindComponent(Str("Grid_Files")));
  auto* Temp = dynamic_cast<TDrawGrid*>(F->FindComponent(Str("Grid_TempFiles")));
  ASSERT_NE(Files, nullptr);
  ASSERT_NE(Temp, nullptr);
  F->TBGridFilesTempClick(nullptr);
  Pump();
  EXPECT_TRUE(GetWindowLongA(Temp->Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  EXPECT_TRUE(Files->AcceptFiles());
  Answer(0, 0);
  const int32_t FilesBefore = Info_Files.Stream->RowCount();
  Handle = PostDropFiles(Temp, {Wide(Root + "\\f.txt")});
  Pump();
  EXPECT_TRUE(DropReleased(Handle));
  ASSERT_EQ(Info_TempFiles.Stream->RowCount(), 1);
  EXPECT_EQ(Info_TempFiles.Stream->GetStringByName(Str("@FLD@FileOut"), 0), "f.txt");
  EXPECT_EQ(Info_Files.Stream->RowCount(), FilesBefore);
}

// A folder reached again under another name (as through a link to one of
// its parents) is entered once and named.
TEST_F(ItemImportTest, AFolderMetAgainIsNotEnteredTwice) {
  TScanDirSubRec S;
  S.List = &Info_Files;
  S.Status = 0;
  const Str A((Root + "\\A").c_str());
  EXPECT_EQ(ShowScannedFolder(A, FILE_ATTRIBUTE_DIRECTORY, &S, 1), 1);
  EXPECT_EQ(ShowScannedFolder(Str((Root + "\\A\\sub").c_str()), FILE_ATTRIBUTE_DIRECTORY, &S, 2),
            1);
  const Str Again((Root + "\\A\\sub\\..").c_str());
  EXPECT_LT(ShowScannedFolder(Again, FILE_ATTRIBUTE_DIRECTORY, &S, 3), 0);
  ASSERT_EQ(S.Skipped.size(), 1u);
  EXPECT_NE(std::string(S.Skipped[0].View()).find("(folder met again)"), std::string::npos);
  // And as a folder entry it creates no output folder.
  S.FolderOptions = 3;
  S.SourceRoot = A;
  S.TargetFolder = "\xAB@T\xBB";
  ImportScannedEntry(Again, FILE_ATTRIBUTE_DIRECTORY, &S, 3);
  EXPECT_FALSE(HasFolder("\xAB@T\xBB\\sub\\.."));
  EXPECT_TRUE(S.LastCreated.Empty());
}

TEST_F(ItemImportTest, CancelMidDropLeavesListAndFolderTableAsBefore) {
  Answer(0x100, 0);
  Drop({"B"});
  ASSERT_EQ(Outs(), Names{"b1.txt"});
  const std::vector<std::string> Rows = Cells(*Info_Files.Stream);
  const std::vector<std::string> Folders = Cells(*Info_FilesFolders.Stream);
  // Cancel pressed in the wait box while the second folder is scanned.
  int32_t Calls = 0;
  ItemImportHost.AddFileRecord = [&](TMainStream_Info& L, int32_t& P, uint32_t Fl, int32_t& St,
                                     const TImportFileInfo& Fi) {
    const int32_t R = AddImportedFileRecord(L, P, Fl, St, Fi);
    if (++Calls == 4) {
      EXPECT_NE(WaitBoxCurrent(), nullptr);
      Screenshot(F, "waitbox_drop");
      WaitBoxCancel();
    }
    return R;
  };
  Answer(0x100, 0x200);
  {
    TScriptService Service; // no warning after a cancel
    Drop({"A", "B"});
  }
  EXPECT_EQ(Calls, 4) << "the scan stopped at the next entry";
  EXPECT_EQ(Cells(*Info_Files.Stream), Rows);
  EXPECT_EQ(Cells(*Info_FilesFolders.Stream), Folders);
  EXPECT_TRUE(DropReleased(Handle));
  EXPECT_EQ(WaitBoxCurrent(), nullptr);
  EXPECT_FALSE(F->ItemCommandRunning());
}

TEST_F(ItemImportTest, DropDuringAScanIsRefusedAndACloseWaits) {
  HGLOBAL Second = nullptr;
  bool Visible = false;
  int32_t Calls = 0;
  ItemImportHost.AddFileRecord = [&](TMainStream_Info&, int32_t&, uint32_t, int32_t&,
                                     const TImportFileInfo&) {
    if (++Calls == 1) {
      // The user drops again and closes the window while the scan runs.
      Second = PostDropFiles(Grid, {Wide(Root + "\\f.txt")});
      PostMessageA(F->WindowHandle(), WM_CLOSE, 0, 0);
      Pump();
      Visible = IsWindowVisible(F->WindowHandle()) != 0;
    }
    return -1;
  };
  Answer(0x100, 0);
  {
    TScriptService Service;
    Service.ExpectMessageDialog("Warning", [](const Str& Text, const std::vector<Str>&) {
      EXPECT_EQ(std::string(Text.View()),
                "This task cannot start while\r\na scanning operation is on");
      return 1;
    });
    // The close, once the scan ended, asks about the changed project.
    Service.ExpectMessageDialog("Confirm",
                                [](const Str&, const std::vector<Str>&) { return int32_t(mrNo); });
    Drop({"A"});
  }
  EXPECT_GE(Calls, 3);
  EXPECT_TRUE(Visible) << "the close waited for the scan";
  ASSERT_NE(Second, nullptr);
  EXPECT_TRUE(DropReleased(Second)) << "the refused drop's handle is released";
  EXPECT_TRUE(DropReleased(Handle));
  Pump();
  EXPECT_FALSE(IsWindowVisible(F->WindowHandle())) << "the close came after the scan";
}

} // namespace

namespace {

// The outside judges' half inside Wine: a project filled by one drop of a
// folder, with its files assigned to a group, saved from the File menu.
// ui/main/items/e2e/run_drop_e2e.sh then has it read by the outside reader
// of project files, built headless and checked by the runtime stand-in.
TEST_F(ItemImportTest, ProjectFilledByADropIsSavedFromTheMenu) {
  const std::string Dir = Root + "_e2e";
  RemoveTree(Wide(Dir));
  CreateDirectoryA(Dir.c_str(), nullptr);
  CreateDirectoryA((Dir + "\\src").c_str(), nullptr);
  CreateDirectoryA((Dir + "\\src\\docs").c_str(), nullptr);
  WriteText(Dir + "\\src\\readme.txt", "The dropped product's readme.\r\n");
  WriteText(Dir + "\\src\\tool.bin", std::string("\x01\x02\x03\x00\xFF binary", 12));
  WriteText(Dir + "\\src\\docs\\manual.txt", std::string(5000, 'm'));
  Answer(0x100, 0);
  ItemImportHost.AskGroups = [](Str& Groups) {
    Groups = "BASE";
    return 1;
  };
  {
    TScriptService Service;
    Handle = PostDropFiles(Grid, {Wide(Dir + "\\src")});
    Pump();
  }
  ASSERT_EQ(Outs(), (Names{"manual.txt", "readme.txt", "tool.bin"}));
  EXPECT_TRUE(HasFolder("\xAB@T\xBB\\docs"));
  const std::string Saved = Dir + "\\dropped.zud";
  {
    TScriptService Service;
    Service.ExpectSave([&](TOpenDialog& D) {
      D.FileName = Str(Saved.c_str());
      return true;
    });
    F->SaveAs1->Click();
    Pump();
  }
  EXPECT_NE(GetFileAttributesA(Saved.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(F->ProjectModified);
}

} // namespace

namespace {

// A project with setup groups (one renamed after its members were ticked)
// and a shortcut bound to a file, saved for the outside judge
// (items/e2e/run_groups_e2e.sh): built headless and checked by the runtime
// stand-in, whose size rows must carry the group words ticked here.
TEST_F(ItemImportTest, ProjectWithGroupsAndABoundShortcutIsSaved) {
  const std::string Dir = Root + "_groups_e2e";
  RemoveTree(Wide(Dir));
  CreateDirectoryA(Dir.c_str(), nullptr);
  CreateDirectoryA((Dir + "\\src").c_str(), nullptr);
  // Sizes differ: the judge tells the files apart by them.
  WriteText(Dir + "\\src\\guide.txt", std::string(1111, 'g'));
  WriteText(Dir + "\\src\\tool.bin", std::string("\x01\x02\x00\xFF", 4) + std::string(2218, 't'));
  WriteText(Dir + "\\src\\extra.txt", std::string(3333, 'x'));
  Answer(0x100, 0);
  ItemImportHost.AskGroups = [](Str& Groups) {
    Groups = "BASE";
    return 1;
  };
  {
    TScriptService Service;
    Handle = PostDropFiles(Grid, {Wide(Dir + "\\src")});
    Pump();
  }
  ASSERT_EQ(Outs(), (Names{"extra.txt", "guide.txt", "tool.bin"}));
  TMFldStream& Files = *Info_Files.Stream;
  auto RowOf = [&](const char* Name) {
    for (int32_t R = 0; R < Files.RowCount(); ++R)
      if (Files.GetStringByName(Str("@FLD@FileOut"), R) == Str(Name)) return R;
    return -1;
  };
  // Two groups beside BASE (a new project's first group); "Docs" becomes
  // "Manuals" once it has members.
  InitBaseGroup();
  for (const char* G : {"Docs", "Tools"})
    Info_Groups.Stream->SetStringByName(Str("Name"), Info_Groups.Stream->AppendRecord(nullptr),
                                        Str(G));
  SyncGroupColumns();
  const struct {
    const char* File;
    bool Base, Docs, Tools;
  } Members[] = {{"guide.txt", true, true, false},
                 {"tool.bin", false, false, true},
                 {"extra.txt", true, true, true}};
  for (const auto& M : Members) {
    const int32_t R = RowOf(M.File);
    ASSERT_GE(R, 0) << M.File;
    Files.SetBooleanByName(Str("BASE"), R, M.Base);
    Files.SetBooleanByName(Str("Docs"), R, M.Docs);
    Files.SetBooleanByName(Str("Tools"), R, M.Tools);
  }
  for (const auto& M : Members)
    ASSERT_EQ(Files.GetBooleanByName(Str("Docs"), RowOf(M.File)), M.Docs) << M.File;
  ResetTypesGroupsHost();
  TypesGroupsHost.AskItem = [](uint32_t, Str& Name, Str&, Str&) {
    Name = Str("Manuals");
    return true;
  };
  TTypesGroupsPageNode Docs;
  Docs.Table = &Info_Groups;
  for (int32_t R = 0; R < Info_Groups.Stream->RowCount(); ++R)
    if (Info_Groups.Stream->GetStringByName(Str("Name"), R) == Str("Docs")) Docs.Row = R;
  ASSERT_GE(Docs.Row, 0);
  Docs.Kind = tgnUnlisted;
  Docs.Name = Str("Docs");
  ASSERT_TRUE(EditTypeOrGroup(Docs));
  ResetTypesGroupsHost();
  // The renamed group keeps its members and leaves no column behind.
  for (const auto& M : Members)
    EXPECT_EQ(Files.GetBooleanByName(Str("Manuals"), RowOf(M.File)), M.Docs) << M.File;
  EXPECT_LT(Files.FieldIndexByName(Str("Docs")), 0);
  // A shortcut bound to the tool: it shares the file's link id and output.
  const int32_t Tool = RowOf("tool.bin");
  const int32_t Id = EnsureRowId(Info_Files, 1, Tool);
  ASSERT_GT(Id, 0);
  TMFldStream& Links = *Info_Links.Stream;
  const int32_t L = Links.AppendRecord(nullptr);
  Links.SetStringByName(Str("@FLD@FileDir"), L, Str("\xAB@SM\xBB"));
  Links.SetStringByName(Str("@FLD@FileOut"), L, Str("Tool"));
  Links.SetStringByName(Str("@FLD@LinkLinked"), L,
                        Files.GetStringByName(Str("@FLD@FullOutPath"), Tool));
  SetRowId(Info_Links, 1, L, Id);
  const std::string Saved = Dir + "\\groups.zud";
  ASSERT_TRUE(SaveProject(Str(Saved.c_str()), 0));
  EXPECT_NE(GetFileAttributesA(Saved.c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace

namespace {
// A path of the build machine as Wine sees it.
std::string WinPathOf(const char* Path) {
  std::string P = Path[0] == '/' ? std::string("Z:") + Path : std::string(Path);
  for (char& C : P)
    if (C == '/') C = '\\';
  return P;
}
} // namespace

// The sample project as a user opens it: files dropped on the Files list
// go to the folder its tree shows as the current one, and to the folder a
// click in the tree chooses.
TEST_F(ItemImportTest, FilesDroppedOnAnOpenedProjectGoToTheFolderOfItsTree) {
  const std::string Project = Root + "\\Sample.zud";
  STARTUPINFOA Si{};
  Si.cb = sizeof Si;
  PROCESS_INFORMATION Pi{};
  std::string Cmd = "\"" + WinPathOf(ZUD_SAMPLE_WRITER) + "\" \"" + Project + "\"";
  ASSERT_TRUE(
      CreateProcessA(nullptr, Cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Si, &Pi));
  WaitForSingleObject(Pi.hProcess, 60000);
  CloseHandle(Pi.hThread);
  CloseHandle(Pi.hProcess);
  // Nothing of the fixture's own folder choice stays.
  SetListFolderFilter(Info_Files, 0, Str(), 0, 0);
  F->OpenProject(Str(Project.c_str()));
  ASSERT_EQ(F->ProjectPath, Str(Project.c_str()));
  F->TBGridFilesClick(nullptr);
  Pump();
  // The user drops once the open's file check has taken its box away: a
  // drop meanwhile is refused (a slow machine keeps the box longer).
  EXPECT_TRUE(WaitFor([] { return !WaitBoxCurrent(); }, 15000));
  TTreeNT* Tree = F->TreeFilesFoldersGridFiles;
  ASSERT_NE(Tree, nullptr);
  ASSERT_NE(Tree->Selected(), nullptr);
  Answer(0, 0);
  const auto DirOfLastDrop = [&](const char* Name) {
    const int32_t Before = Info_Files.Stream->RowCount();
    Drop({Name});
    // The drop's scan may still run on a busy machine.
    WaitFor([&] { return Info_Files.Stream->RowCount() > Before; });
    EXPECT_EQ(Info_Files.Stream->RowCount(), Before + 1);
    return std::string(Info_Files.Stream->GetStringByName(Str("@FLD@FileDir"), Before).View());
  };
  // The tree opens on the installation folder.
  EXPECT_EQ(DirOfLastDrop("f.txt"), "\xAB@T\xBB");
  // Another folder clicked in the tree.
  TTreeNTNode* Other = nullptr;
  std::string OtherKey;
  for (TTreeNTNode* N = Tree->Items()->GetFirstNode(); N && !Other; N = N->GetNext()) {
    const int32_t Row = F->FolderNodeRow(Tree, N);
    const std::string Key(FolderRowKey(Info_FilesFolders, Row).View());
    if (N != Tree->Selected() && !Key.empty() && N->IsVisible()) Other = N, OtherKey = Key;
  }
  ASSERT_NE(Other, nullptr);
  Click(Tree, Other->DisplayRect(true).left + 4, Other->DisplayRect(true).top + 4);
  Pump();
  ASSERT_EQ(Tree->Selected(), Other);
  EXPECT_EQ(DirOfLastDrop("B\\b1.txt"), OtherKey);
}
