// On the builder as it starts: the item pages' tool bars, the filters they
// switch and show, the files lists' commands on bars, popups and the Files
// menu, the execution-times tree and its popup, the folder pages of the
// links and registry keys, and the main tool bar's list buttons.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields.h"
#include "project/items/UZUD_181_GridFields_order.h"
#include "project/items/UZUD_181_GridFields_schema.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/main/items/UZUD_181_FileItems.h"
#include "ui/main/items/UZUD_181_FolderTree.h"
#include "ui/main/items/UZUD_181_ItemChanges.h"
#include "ui/main/items/UZUD_181_ItemBars.h"
#include "ui/main/items/UZUD_181_ItemDrags.h"
#include "ui/main/items/UZUD_181_ItemImport.h"
#include "ui/main/items/UZUD_181_ItemLists.h"
#include "ui/main/items/UZUD_181_NewItems.h"
#include "ui/main/navigation/UZUD_181_ItemTrees.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/project/UZUD_181_PageChange.h"
#include "ui/main/project/UZUD_181_ProjectReports.h"
#include "ui/controls/UZUD_181_WaitBox.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

const auto P = Delimited;
const auto Shown = ShownDelimited;
// The test folder as the Windows file API names it (a drive and a root).
std::string FullDir() {
  const std::string D = std::string(ZUD_BINARY_DIR) + "\\ui\\main\\item_bars_test";
  char Full[MAX_PATH] = {};
  const DWORD N = GetFullPathNameA(D.c_str(), MAX_PATH, Full, nullptr);
  return N > 0 && N < MAX_PATH ? std::string(Full) : D;
}
const std::string Dir = FullDir();

void WriteText(const std::string& Path, const std::string& Text) {
  std::ofstream(Path, std::ios::binary) << Text;
}

class ItemBarsTest : public ::testing::Test {
public:
  ItemBarsTest() : Dog(120000) {}

protected:
  void SetUp() override {
    InitTests();
    CreateDirectoryA(Dir.c_str(), nullptr);
    for (const char* Name : {"one.txt", "two.txt", "three.txt"})
      WriteText(Dir + "\\" + Name, Name);
    // What the author answers in the path mode and group questions.
    F = OpenMainForm([] {
      FileItemsHost.AskPathModeDialog = [](int32_t& Mode) {
        Mode = 0;
        return true;
      };
      FileItemsHost.AskGroups = [](Str&, const Str&) { return 3; }; // Ignore
    });
    F->SetBounds(0, 0, 1100, 760);
    Pump();
  }
  void TearDown() override { CloseMainForm(F); }
  template <class T> T* Named(const std::string& Name) {
    return dynamic_cast<T*>(F->FindComponent(Str(Name.c_str())));
  }
  TToolButton* Button(const std::string& Name) {
    TToolButton* B = Named<TToolButton>(Name);
    EXPECT_TRUE(B) << Name;
    return B;
  }
  // Files in the files list: Name in Folder.
  void AddFile(const char* Name, const char* Folder) {
    const int32_t R = Info_Files.Stream->AddRecord(nullptr);
    Info_Files.Stream->SetStringByName("@FLD@FileIn", R, Str((Dir + "\\" + Name).c_str()));
    Info_Files.Stream->SetStringByName("@FLD@FileOut", R, Str(Name));
    Info_Files.Stream->SetStringByName("@FLD@FileDir", R, P(Folder));
  }
  TTreeNTNode* FolderNode(TTreeNT* Tree, TMainStream_Info& Folders, const char* Key) {
    for (TTreeNTNode* N = Tree->Items()->GetFirstNode(); N; N = N->GetNext()) {
      const int32_t Row = F->FolderNodeRow(Tree, N);
      if (Folders.Stream->IsValidRow(Row) && Shown(FolderRowKey(Folders, Row)) == Key) return N;
    }
    return nullptr;
  }
  std::vector<std::string> ListedNames() {
    std::vector<std::string> Names;
    for (int32_t R : ListedDataRows(Info_Files))
      Names.emplace_back(Info_Files.Stream->GetStringByName(Str("@FLD@FileOut"), R).View());
    return Names;
  }
  TWatchdog Dog;
  TFormMain* F = nullptr;
};

// The files list filtered to the folder chosen in its tree by the folder
// filter button; "Clear" then takes only the listed files.
TEST_F(ItemBarsTest, TheFolderFilterButtonListsTheSelectedFolder) {
  BeginTableUpdate(Info_FilesFolders);
  for (const char* V : {"<@PF>\\App", "<@PF>\\Other"})
    Info_FilesFolders.Stream->SetStringByName("Value", Info_FilesFolders.Stream->AddRecord(nullptr),
                                              P(V));
  EndTableUpdate(Info_FilesFolders);
  BeginTableUpdate(Info_Files);
  AddFile("one.txt", "<@PF>\\App");
  AddFile("two.txt", "<@PF>\\Other");
  AddFile("three.txt", "<@PF>\\App");
  EndTableUpdate(Info_Files);
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;Files;Files")));
  F->RefreshFilesFolderTrees();
  Pump();
  TTreeNT* Tree = F->TreeFilesFoldersGridFiles;
  TToolButton* Filter = Button("TB_FoldersFilter_Files");
  ASSERT_TRUE(Tree && Filter && Filter->Showing());
  TTreeNTNode* App = FolderNode(Tree, Info_FilesFolders, "<@PF>\\App");
  ASSERT_TRUE(App);
  Tree->SetSelected(App);
  Pump();
  EXPECT_EQ(ListedNames().size(), 3u) << "a chosen folder alone filters nothing";
  {
    TScriptService S;
    S.ExpectPopupChoice("List records belonging to the selected folder");
    Filter->Click();
  }
  Pump();
  EXPECT_TRUE(Filter->Down());
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"one.txt", "three.txt"}));
  EXPECT_EQ(F->Grid_Files->RowCount(), 3);
  // The caption over the trees: the group filter, then the folder listed.
  auto* Label = Named<TLabel>("Lbl_GroupsFilter_Files");
  ASSERT_TRUE(Label);
  const auto Caption = [&] { return std::string(Label->Caption().View()); };
  EXPECT_EQ(Caption(), " Groups: ALL\x02" + std::string(P("<@PF>\\App").View()));
  Screenshot(F, "files_folder_filter");
  // Another folder chosen: the list and the caption follow it.
  Tree->SetSelected(FolderNode(Tree, Info_FilesFolders, "<@PF>\\Other"));
  Pump();
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"two.txt"}));
  EXPECT_EQ(Caption(), " Groups: ALL\x02" + std::string(P("<@PF>\\Other").View()));
  // A group filter chosen keeps the folder in the caption.
  {
    TScriptService S;
    S.ExpectPopupChoice("List records not assigned to any groups");
    Button("TB_GroupsFilter_Files_Select")->Click();
  }
  EXPECT_EQ(Caption(), " Groups: NOT ASSIGNED\x02" + std::string(P("<@PF>\\Other").View()));
  Button("TB_GroupsFilter_Files_All")->Click();
  Tree->SetSelected(App);
  Pump();
  {
    TScriptService S;
    S.ExpectMessageDialog("Warning", [](const Str& Text, const std::vector<Str>&) {
      EXPECT_NE(std::string(Text.View()).find("all the listed items"), std::string::npos);
      return 1;
    });
    Named<TMenuItem>("MIFilesClearall")->Click();
  }
  EXPECT_EQ(Info_Files.Stream->RowCount(), 1);
  {
    TScriptService S;
    S.ExpectPopupChoice("List all records");
    Filter->Click();
  }
  EXPECT_FALSE(Filter->Down());
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"two.txt"}));
}

// Each list's folder filter button shows the filter its drop-down set:
// pressed with the folder picture while one folder is listed, up with the
// other picture for all records.
TEST_F(ItemBarsTest, EachFolderFilterButtonShowsTheFilterItsEntriesSet) {
  const struct {
    const char* Page;
    const char* Button;
    int32_t Kind;
  } Lists[] = {{"Items to install;Files;Files", "TB_FoldersFilter_Files", ilFiles},
               {"Items to install;Files;Temporary files", "TB_FoldersFilter_TempFiles",
                ilTempFiles},
               {"Items to install;System changes;Links", "TB_FoldersFilter_Links", ilLinks}};
  for (const auto& L : Lists) {
    SCOPED_TRACE(L.Button);
    ASSERT_TRUE(F->NavigateToPath(Str(L.Page)));
    Pump();
    TToolButton* B = Button(L.Button);
    ASSERT_TRUE(B && B->Showing());
    {
      TScriptService S;
      S.ExpectPopupChoice("List records belonging to the selected folder");
      B->Click();
    }
    EXPECT_TRUE(F->FolderFilterOn(L.Kind));
    EXPECT_TRUE(B->Down());
    EXPECT_EQ(B->ImageIndex, 1);
    {
      TScriptService S;
      S.ExpectPopupChoice("List all records");
      B->Click();
    }
    EXPECT_FALSE(F->FolderFilterOn(L.Kind));
    EXPECT_FALSE(B->Down());
    EXPECT_EQ(B->ImageIndex, 0);
  }
}

// The groups tree's bar: the filter's drop-down and "All", with what the
// filter lists written under them; the ways to the editing pages and back.
TEST_F(ItemBarsTest, GroupFilterButtonsShowWhatTheyListAndTheEditPagesAreReached) {
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;Files;Files")));
  Pump();
  auto* Label = Named<TLabel>("Lbl_GroupsFilter_Files");
  ASSERT_TRUE(Label);
  // The caption's first part (the folder the list stands on follows it).
  const auto Groups = [Label] {
    const std::string C(Label->Caption().View());
    return C.substr(0, C.find('\x02'));
  };
  EXPECT_EQ(Groups(), " Groups: ALL");
  {
    TScriptService S;
    S.ExpectPopup([&](TPopupMenu& M) {
      EXPECT_EQ(M.PopupComponent(), Button("TB_GroupsFilter_Files_Select"));
      TMenuItem* I = M.Items()->Find(Str("List records not assigned to any groups"));
      return I ? static_cast<int32_t>(I->Command()) : 0;
    });
    Button("TB_GroupsFilter_Files_Select")->Click();
  }
  EXPECT_EQ(Groups(), " Groups: NOT ASSIGNED");
  EXPECT_TRUE(Info_Files.Views[0].Filter.GroupFilterOn);
  Button("TB_GroupsFilter_Files_All")->Click();
  EXPECT_EQ(Groups(), " Groups: ALL");
  EXPECT_FALSE(Info_Files.Views[0].Filter.GroupFilterOn);
  // Every list's groups tree has its bar.
  for (const char* S : {"TempFiles", "Links", "Regs", "Execs", "Inis", "SpecialSysChgs"}) {
    EXPECT_TRUE(Named<TToolButton>(std::string("TB_GroupsFilter_") + S + "_Select")) << S;
    EXPECT_TRUE(Named<TToolButton>(std::string("TB_Groups_") + S + "_GoToEdit")) << S;
  }

  const Str Files = F->GetNodePath(F->TreeMainMenu->Selected());
  Button("TB_Groups_Files_GoToEdit")->Click();
  EXPECT_NE(std::string(F->GetNodePath(F->TreeMainMenu->Selected()).View())
                .find("Setup types and groups"),
            std::string::npos);
  Button("TB_Group_GoFromEdit")->Click();
  EXPECT_EQ(F->GetNodePath(F->TreeMainMenu->Selected()), Files);
  Button("TB_Folders_Files_GoToEdit")->Click();
  EXPECT_TRUE(F->NBPages->ActivePage() == Str("Folders_Files"));
  Button("TB_Folders_Files_GoFromEdit")->Click();
  EXPECT_EQ(F->GetNodePath(F->TreeMainMenu->Selected()), Files);
}

// The files page's tool bar adds, inserts at the current row, rereads and
// changes the sources' form; the shortcut buttons open their drop-downs.
TEST_F(ItemBarsTest, TheFilesToolBarRunsTheFilesCommands) {
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;Files;Files")));
  Pump();
  for (const char* Name : {"TBFilesRefreshList", "TBFilesMakeRelative", "TBFilesProperties"})
    EXPECT_FALSE(Button(Name)->Enabled()) << Name << " with no file listed";
  {
    TScriptService S;
    S.ExpectOpen([](TOpenDialog& D) {
      D.Files.Clear();
      for (const char* N : {"one.txt", "two.txt"}) D.Files.Add(Str((Dir + "\\" + N).c_str()));
      return true;
    });
    Button("TBFilesAddfiles")->Click();
  }
  ASSERT_EQ(Info_Files.Stream->RowCount(), 2);
  for (const char* Name : {"TBFilesRefreshList", "TBFilesMakeRelative", "TBFilesProperties"})
    EXPECT_TRUE(Button(Name)->Enabled()) << Name;
  // "Insert" puts the file before the grid's current row.
  F->Grid_Files->SetRow(2);
  {
    TScriptService S;
    S.ExpectOpen([](TOpenDialog& D) {
      D.Files.Clear();
      D.Files.Add(Str((Dir + "\\three.txt").c_str()));
      return true;
    });
    Button("TBDialogImport")->Click();
  }
  ASSERT_EQ(Info_Files.Stream->RowCount(), 3);
  EXPECT_EQ(std::string(Info_Files.Stream->GetStringByName(Str("@FLD@FileOut"), 1).View()),
            "three.txt");
  // The reread takes the size the file has now.
  WriteText(Dir + "\\one.txt", "one, longer now");
  {
    TPressProgressOk Ok;
    Button("TBFilesRefreshList")->Click();
    Pump();
  }
  EXPECT_EQ(Info_Files.Stream->GetIntegerByName(Str("@FLD@FileSize"), 0), 15);
  // The sources' forms, the shortcut buttons: each drops down its menu.
  for (const auto& [Name, Entry] :
       {std::pair<const char*, const char*>{"TBFilesMakeRelative",
                                            "Make all file sources as relative to Search Paths"},
        {"TB_ShortcutCreate", "Create linked execution"},
        {"TB_ShortcutCreate", "Create shortcut"},
        {"TB_ShortcutGoTo", "Go to linked execution"},
        {"TB_ShortcutGoTo", "Go to shortcut"}}) {
    TScriptService S;
    bool Seen = false;
    S.ExpectPopup([&, E = Entry](TPopupMenu& M) {
      Seen = M.Items()->Find(Str(E)) != nullptr;
      return 0;
    });
    Button(Name)->Click();
    EXPECT_TRUE(Seen) << Name;
  }
  Screenshot(F, "files_toolbar");
}

// With the author's auto-store preferences on, a library added through
// "Add files" is registered from what it is: a DLL as shared, one that
// registers itself as an in-process server; other files and the
// preferences off leave the plain install mode.
TEST_F(ItemBarsTest, AddedLibrariesTakeTheAutoStoreModes) {
  // A library that exports DllRegisterServer: one of the system's own.
  char Sys[MAX_PATH] = {};
  ASSERT_GT(GetSystemDirectoryA(Sys, MAX_PATH), 0u);
  ASSERT_TRUE(CopyFileA((std::string(Sys) + "\\oleaut32.dll").c_str(),
                        (Dir + "\\server.dll").c_str(), FALSE));
  WriteText(Dir + "\\plain.dll", "not an image");
  const bool WasShared = GetAutoStoreSharedDLLSetting(),
             WasServer = GetAutoStoreInProcServSetting();
  struct TRestore {
    bool Shared, Server;
    ~TRestore() {
      SetAutoStoreSharedDLLSetting(Shared);
      SetAutoStoreInProcServSetting(Server);
    }
  } Restore{WasShared, WasServer};
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;Files;Files")));
  Pump();
  auto AddAll = [&] {
    TScriptService S;
    S.ExpectOpen([](TOpenDialog& D) {
      D.Files.Clear();
      for (const char* N : {"server.dll", "plain.dll", "one.txt"})
        D.Files.Add(Str((Dir + "\\" + N).c_str()));
      return true;
    });
    Button("TBFilesAddfiles")->Click();
  };
  auto ModeOf = [&](const char* Name) {
    for (int32_t R = 0; R < Info_Files.Stream->RowCount(); ++R)
      if (Info_Files.Stream->GetStringByName(Str("@FLD@FileOut"), R) == Str(Name))
        return Info_Files.Stream->GetIntegerByName(Str("@FLD@IMINT"), R);
    return -1;
  };
  const struct {
    bool Shared, Server;
    int32_t ServerDll, PlainDll;
  } Cases[] = {{false, false, 3, 3},
               {true, false, 3 | 0x2000, 3 | 0x2000},
               {false, true, 3 | 0x4000, 3},
               {true, true, 3 | 0x6000, 3 | 0x2000}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Shared) + "," + std::to_string(C.Server));
    SetAutoStoreSharedDLLSetting(C.Shared);
    SetAutoStoreInProcServSetting(C.Server);
    Info_Files.Stream->Clear();
    AddAll();
    ASSERT_EQ(Info_Files.Stream->RowCount(), 3);
    // The files go to the folder the list's tree opens on.
    for (int32_t R = 0; R < 3; ++R)
      EXPECT_EQ(Shown(Info_Files.Stream->GetStringByName(Str("@FLD@FileDir"), R)), "<@T>");
    EXPECT_EQ(ModeOf("server.dll"), C.ServerDll);
    EXPECT_EQ(ModeOf("plain.dll"), C.PlainDll);
    EXPECT_EQ(ModeOf("one.txt"), 3);
  }
}

// The author presses "Done" in the scan window once the scan has ended;
// the first finished window is kept as a screenshot.
class TPressScanDone {
public:
  explicit TPressScanDone(const char* Shot)
      : FScript({[this, Shot] {
          TForm_WaitProcess* W = WaitBoxCurrent();
          if (W && W->Visible() && W->Btn_Done && W->Btn_Done->Visible() &&
              W->Btn_Done->Enabled()) {
            if (Pressed == 0 && Shot) Screenshot(W, Shot);
            W->Btn_Done->Click();
            ++Pressed;
          }
          return false;
        }}) {}
  int32_t Pressed = 0;

private:
  VclTest::TIdleScript FScript;
};

// "Insert files" and "Load files from folder" on the Files menu and both
// lists' popups; "Imported names" on both popups. "Load files from
// folder", from the menus and the files page's button, brings a folder's
// files and those of its subfolders, and ends when the author closes the
// finished scan window.
TEST_F(ItemBarsTest, TheMenusAndPopupsInsertAndLoadFiles) {
  auto* Files = Named<TMenuItem>("MM_Files");
  ASSERT_TRUE(Files);
  for (const char* Caption : {"Insert files", "Load files from folder"}) {
    EXPECT_TRUE(MenuItemOf(Files, Caption)) << Caption;
    EXPECT_TRUE(MenuItemOf(Named<TMenuItem>("MM_FilesTemp"), Caption)) << Caption;
    EXPECT_TRUE(F->PU_Files->Items()->Find(Str(Caption))) << Caption;
    EXPECT_TRUE(F->PU_FilesTemp->Items()->Find(Str(Caption))) << Caption;
  }
  // A folder of two files with a subfolder of one and a deeper one of one.
  const std::string Load = Dir + "\\load";
  for (const char* Sub : {"", "\\sub", "\\sub\\deeper"})
    CreateDirectoryA((Load + Sub).c_str(), nullptr);
  for (const char* Name : {"a.txt", "b.txt", "sub\\c.txt", "sub\\deeper\\d.txt"})
    WriteText(Load + "\\" + Name, Name);
  WriteText(Load + "\\skipped.bin", "not asked for");
  // The folder as the author picks it in the import dialog, subfolders
  // included.
  ItemImportHost.AskImportFolders = [&](Str& Folders, Str& Masks, int32_t& Options, const Str&) {
    Folders = Str(Load.c_str());
    Masks = Str("*.txt");
    Options = 0x100;
    return true;
  };
  ItemImportHost.AskGroups = [](Str&) { return 3; };
  {
    TPressScanDone Done("load_files_done");
    MenuItemOf(Named<TMenuItem>("MM_FilesTemp"), "Load files from folder")->Click();
    EXPECT_EQ(Done.Pressed, 1);
  }
  EXPECT_EQ(Info_TempFiles.Stream->RowCount(), 4);
  EXPECT_FALSE(WaitBoxCurrent()) << "the scan window closed";
  // Each file goes to the folder its list's tree opens on, the
  // subfolders' files below it.
  const auto Folders = [](TMainStream_Info& List) {
    std::vector<std::string> R;
    for (int32_t Row = 0; Row < List.Stream->RowCount(); ++Row)
      R.push_back(Shown(List.Stream->GetStringByName(Str("@FLD@FullOutPath"), Row)));
    std::sort(R.begin(), R.end());
    return R;
  };
  EXPECT_EQ(Folders(Info_TempFiles),
            (std::vector<std::string>{"<@TEMP_PRG>\\a.txt", "<@TEMP_PRG>\\b.txt",
                                      "<@TEMP_PRG>\\sub\\c.txt",
                                      "<@TEMP_PRG>\\sub\\deeper\\d.txt"}));
  // The application folder has no local image yet: the author is offered
  // the loaded folder as its image, and takes it.
  {
    TScriptService S;
    S.ExpectMessageDialog("@T local image path", [&](const Str& Text, const std::vector<Str>&) {
      EXPECT_NE(std::string(Text.View()).find(Load), std::string::npos) << Text.c_str();
      return int32_t(mrYes);
    });
    TPressScanDone Done(nullptr);
    F->PU_Files->Items()->Find(Str("Load files from folder"))->Click();
    EXPECT_EQ(Done.Pressed, 1);
  }
  Str Local;
  GetLocalSourceFolder(Local);
  EXPECT_EQ(std::string(Local.View()), Load);
  EXPECT_EQ(Folders(Info_Files),
            (std::vector<std::string>{"<@T>\\a.txt", "<@T>\\b.txt", "<@T>\\sub\\c.txt",
                                      "<@T>\\sub\\deeper\\d.txt"}));
  std::vector<std::string> Loaded = ListedNames();
  std::sort(Loaded.begin(), Loaded.end());
  EXPECT_EQ(Loaded, (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "d.txt"}));
  // The files page's own button, once more: the same four again into the
  // same folder the tree shows, each a duplicate the author adds anew.
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;Files;Files")));
  Pump();
  {
    TScriptService S;
    S.ExpectMessageDialog("The file is already listed",
                          [](const Str&, const std::vector<Str>&) { return 18; }); // New all
    TPressScanDone Done(nullptr);
    Button("TBFilesImportFromFolder")->Click();
    EXPECT_EQ(Done.Pressed, 1);
  }
  EXPECT_EQ(Info_Files.Stream->RowCount(), 8);
  EXPECT_FALSE(WaitBoxCurrent());

  // A row whose file imports modules shows them.
  Info_TempFiles.Stream->SetStringByName("@FLD@FileImpNames", 0, Str("KERNEL32.dll\x02USER32.dll"));
  SelectTableRows(Info_TempFiles, 0, 0, 0);
  {
    TScriptService S;
    S.ExpectPopup([](TPopupMenu&) { return 0; });
    F->PU_FilesTemp->Popup(0, 0);
  }
  TMenuItem* Names = Named<TMenuItem>("MIFilesTempImportednames");
  ASSERT_TRUE(Names);
  EXPECT_TRUE(Names->Enabled());
  Str Shown;
  ProjectReportsHost.ShowImportedNames = [&](const Str& Lines, const Str&) { Shown = Lines; };
  Names->Click();
  EXPECT_NE(std::string(Shown.View()).find("USER32.dll"), std::string::npos);
  ASSERT_TRUE(F->PU_Files->Items()->Find(Str("Imported names")));
}

// The execution-times tree follows a linked execution and its file's new
// path; its popup deletes what a before/after time lists, and expands and
// collapses the tree.
TEST_F(ItemBarsTest, TheExecutionTimesTreeFollowsAndItsPopupActs) {
  AddFile("one.txt", "<@PF>");
  SelectTableRows(Info_Files, 0, 0, 0);
  ItemChangeHost.AskNewExecution = [](const Str&) { return true; };
  ASSERT_GE(CreateLinkedExecution(), 0);
  const int32_t Id = Info_Executions.Stream->GetIntegerByName(Str("@FLD@FileExecId"), 0);
  ASSERT_NE(Id, 0);
  TMFldStream* Times = GetTreeTable(TTreeRef(48));
  ASSERT_TRUE(Times);
  int32_t Row = FindExecutionTimeRow(*Times, 32, Id);
  ASSERT_GE(Row, 0) << "the tree was rebuilt with the new execution";
  // The file's new output name reaches the node's text.
  Info_Files.Stream->SetStringByName("@FLD@FileOut", 0, Str("renamed.txt"));
  Times = GetTreeTable(TTreeRef(48));
  Row = FindExecutionTimeRow(*Times, 32, Id);
  ASSERT_GE(Row, 0);
  TTreeNTNode* Node = NodeOfRow(Times, Row);
  ASSERT_TRUE(Node);
  EXPECT_NE(std::string(Node->Text().View()).find("renamed.txt"), std::string::npos)
      << Node->Text().c_str();

  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;Executions;Executions")));
  TTreeNT* Tree = F->TreeTimesFoldersGridExecs;
  Tree->SetSelected(Node->Parent() ? Node->Parent() : Node);
  Pump();
  EXPECT_EQ(ItemListsHost.ExecutionTimeFilter(), 32);
  auto* PU = Named<TPopupMenu>("PUExecTimes");
  ASSERT_TRUE(PU);
  TMenuItem* Delete = Named<TMenuItem>("MIExecTimes_Delete");
  ASSERT_TRUE(Delete);
  F->SelectAllItems(ilExecutions);
  UpdateViewFromGrid(Info_Executions, 0);
  // At the installer's start no item is installed yet: nothing to delete.
  const int32_t Start = FindExecutionTimeRow(*GetTreeTable(TTreeRef(48)), 1, 0);
  ASSERT_GE(Start, 0);
  Tree->SetSelected(NodeOfRow(GetTreeTable(TTreeRef(48)), Start));
  Pump();
  {
    TScriptService S;
    S.ExpectPopup([](TPopupMenu&) { return 0; });
    PU->Popup(0, 0);
  }
  EXPECT_FALSE(Delete->Enabled());
  Tree->SetSelected(Node->Parent() ? Node->Parent() : Node);
  Pump();
  UpdateViewFromGrid(Info_Executions, 0);
  {
    TScriptService S;
    S.ExpectPopup([](TPopupMenu&) { return 0; });
    PU->Popup(0, 0);
  }
  EXPECT_TRUE(Delete->Enabled());
  Named<TMenuItem>("MIExecTimes_CollapseAll")->Click();
  EXPECT_FALSE(Tree->Items()->GetFirstNode()->Expanded());
  Named<TMenuItem>("MIExecTimes_ExpandAll")->Click();
  EXPECT_TRUE(Tree->Items()->GetFirstNode()->Expanded());
  // "Create execution" on a time node starts at that node's time, with the
  // list's filter off and on; on a linked file's node it is bound to that
  // file without asking for one.
  int32_t Time = 0, FolderAsked = 0;
  bool Accept = false; // the author's answer in the new-item dialog
  ItemChangeHost.AskNewExecution = nullptr;
  NewItemsHost.AskNewItem = [&](int32_t, const Str&, uint32_t) {
    Time = EditTable.Stream->GetIntegerByName(Str("@FLD@ExecTimeI"), 0);
    return Accept;
  };
  NewItemsHost.AskFolder = [&](Str& Path, TMainStream_Info*, TMainStream_Info*, const Str&,
                               const Str&, const Str&) {
    ++FolderAsked;
    Path = Info_Files.Stream->GetStringByName(Str("@FLD@FullOutPath"), 0);
    return true;
  };
  // The node of a time (and file), found again after each rebuild.
  auto NodeAt = [&](int32_t At, int32_t File) {
    TMFldStream* T = GetTreeTable(TTreeRef(48));
    return T ? NodeOfRow(T, FindExecutionTimeRow(*T, At, File)) : nullptr;
  };
  auto CreateOn = [&](int32_t At, int32_t File, bool Answer) {
    Time = 0;
    FolderAsked = 0;
    Accept = Answer;
    TTreeNTNode* On = NodeAt(At, File);
    ASSERT_TRUE(On) << At;
    Tree->SetSelected(On);
    Pump();
    Named<TMenuItem>("MIExecTimes_Createexecution")->Click();
  };
  CreateOn(0x10, 0, false);
  EXPECT_EQ(Time, 0x10);
  EXPECT_EQ(Info_Executions.Stream->RowCount(), 1) << "the dialog was cancelled";
  CreateOn(32, Id, true);
  EXPECT_EQ(Time, 32);
  EXPECT_EQ(FolderAsked, 0) << "the node names the file";
  CreateOn(32, 0, true);
  EXPECT_EQ(Time, 32);
  EXPECT_EQ(FolderAsked, 1) << "a linked time asks for the file";
  ASSERT_EQ(Info_Executions.Stream->RowCount(), 3);
  for (int32_t R = 0; R < 3; ++R) {
    EXPECT_EQ(Info_Executions.Stream->GetIntegerByName(Str("@FLD@ExecTimeI"), R), 32);
    EXPECT_EQ(Info_Executions.Stream->GetIntegerByName(Str("@FLD@FileExecId"), R), Id);
  }

  // The filter button lists the executions of the chosen time.
  Tree->SetSelected(NodeAt(32, 0));
  Pump();
  {
    TScriptService S;
    S.ExpectPopupChoice("List records belonging to the selected execution time");
    Button("TB_FoldersFilter_Execs")->Click();
  }
  EXPECT_TRUE(Button("TB_FoldersFilter_Execs")->Down());
  EXPECT_EQ(ListedDataRows(Info_Executions).size(), 3u);
  CreateOn(0x10, 0, false);
  EXPECT_EQ(Time, 0x10);
  const struct {
    int32_t Time, Id;
    size_t Listed;
  } Nodes[] = {{32, Id, 3}, {255, 0, 3}, {1, 0, 0}, {0xFF00, 0, 0}};
  for (const auto& N : Nodes) {
    TTreeNTNode* On = NodeAt(N.Time, N.Id);
    ASSERT_TRUE(On) << N.Time;
    Tree->SetSelected(On);
    Pump();
    EXPECT_EQ(ListedDataRows(Info_Executions).size(), N.Listed) << N.Time;
  }
  Screenshot(F, "executions_time_filter");
  Tree->SetSelected(NodeAt(32, 0));
  Pump();
  {
    TScriptService S;
    S.ExpectMessageDialog("Warning", [](const Str&, const std::vector<Str>&) { return 1; });
    Delete->Click();
  }
  EXPECT_EQ(Info_Executions.Stream->RowCount(), 0);
  EXPECT_EQ(Info_Files.Stream->GetIntegerByName(Str("@FLD@FileExecId"), 0), 0);
  EXPECT_LT(FindExecutionTimeRow(*GetTreeTable(TTreeRef(48)), 32, Id), 0);
}

// The links' and registry keys' folder pages show the predefined folders
// of a new project, and their buttons add, edit and remove below them.
TEST_F(ItemBarsTest, TheLinksAndKeysFolderPagesShowTheirRootsAndTheirButtonsWork) {
  const struct {
    const char* Path;
    const char* Page;
    int32_t Tree;
    TMainStream_Info* Folders;
    const char* Suffix;
    const char* Remove; // the removal question's title
  } Pages[] = {
      {"Items to install;Folders;Links", "Folders_Links", 1, &Info_LinksFolders, "Links",
       "Confirm folder deletion."},
      {"Items to install;Folders;Registry", "Folders_Regs", 2, &Info_RegsFolders, "Regs",
       "Confirm key deletion."},
  };
  for (const auto& Pg : Pages) {
    SCOPED_TRACE(Pg.Page);
    ASSERT_TRUE(F->NavigateToPath(Str(Pg.Path)));
    Pump();
    EXPECT_TRUE(F->NBPages->ActivePage() == Str(Pg.Page));
    TTreeNT* Tree = F->FolderEditPageTrees[Pg.Tree];
    ASSERT_TRUE(Tree && Tree->Showing());
    const int32_t Roots = Pg.Folders->Stream->RowCount();
    ASSERT_GT(Roots, 0) << "a new project's predefined folders";
    TTreeNTNode* Root = Tree->Items()->GetFirstNode();
    ASSERT_TRUE(Root);
    Tree->SetSelected(Root);
    Pump();
    const Str RootKey = FolderRowKey(*Pg.Folders, F->FolderNodeRow(Tree, Root));
    Screenshot(F, (std::string("folder_page_") + Pg.Suffix).c_str());
    // Add under the selected root.
    {
      TIdleScript Script({[&] {
        TFormNewEditItem* D = ItemDialogAt(0);
        if (!D) return false;
        D->SetValue3(Str("Tools"));
        D->UpdateOk();
        D->BtnOk->Click();
        return true;
      }});
      Button(std::string("TB_Folders_") + Pg.Suffix + "_Add")->Click();
    }
    const Str Added = RootKey + "\\Tools";
    const int32_t Row = FindFolderRowByPath(*Pg.Folders, Added);
    ASSERT_GE(Row, 0) << Shown(Added);
    EXPECT_EQ(Pg.Folders->Stream->RowCount(), Roots + 1);
    // Edit: a new name for it.
    F->RefreshProjectTrees();
    Pump();
    TTreeNTNode* Node = FolderNode(Tree, *Pg.Folders, Shown(Added).c_str());
    ASSERT_TRUE(Node);
    Tree->SetSelected(Node);
    {
      TIdleScript Script({[&] {
        TFormNewEditItem* D = ItemDialogAt(0);
        if (!D) return false;
        D->SetValue3(Str("Utils"));
        D->UpdateOk();
        D->BtnOk->Click();
        return true;
      }});
      Button(std::string("TB_Folders_") + Pg.Suffix + "_Edit")->Click();
    }
    const Str Edited = RootKey + "\\Utils";
    EXPECT_GE(FindFolderRowByPath(*Pg.Folders, Edited), 0) << Shown(Edited);
    // Remove it again after the question.
    F->RefreshProjectTrees();
    Pump();
    Node = FolderNode(Tree, *Pg.Folders, Shown(Edited).c_str());
    ASSERT_TRUE(Node);
    Tree->SetSelected(Node);
    {
      TScriptService S;
      S.ExpectMessageDialog(Pg.Remove, [](const Str&, const std::vector<Str>&) { return IDYES; });
      Button(std::string("TB_Folders_") + Pg.Suffix + "_Remove")->Click();
    }
    EXPECT_EQ(Pg.Folders->Stream->RowCount(), Roots);
    // A predefined root stays: no question, nothing removed.
    F->RefreshProjectTrees();
    Pump();
    Root = Tree->Items()->GetFirstNode();
    ASSERT_TRUE(Root);
    Tree->SetSelected(Root);
    {
      TScriptService None;
      Button(std::string("TB_Folders_") + Pg.Suffix + "_Remove")->Click();
    }
    EXPECT_EQ(Pg.Folders->Stream->RowCount(), Roots);
  }
}

// The main tool bar's list buttons go to their lists and are off while a
// project is read.
TEST_F(ItemBarsTest, TheListButtonsGoToTheListsAndRestWhileAProjectIsRead) {
  const struct {
    const char* Button;
    const char* Page;
  } Lists[] = {{"TBGridFiles", "Items_FILES"},    {"TBGridFilesTemp", "Items_FILESTEMP"},
               {"TBGridLinks", "Items_LINKS"},    {"TBGridRegs", "Items_REG"},
               {"TBGridInis", "Items_INI"},       {"TBGridExecs", "Items_EXEC"}};
  for (const auto& L : Lists) {
    SCOPED_TRACE(L.Button);
    TToolButton* B = Button(L.Button);
    ASSERT_TRUE(B && B->Showing());
    B->Click();
    EXPECT_TRUE(F->NBPages->ActivePage() == Str(L.Page)) << F->NBPages->ActivePage().c_str();
  }
  ASSERT_TRUE(ImportExportHost.EnableItemToolButtons);
  ImportExportHost.EnableItemToolButtons(false);
  for (const auto& L : Lists) EXPECT_FALSE(Button(L.Button)->Enabled()) << L.Button;
  ImportExportHost.EnableItemToolButtons(true);
  for (const auto& L : Lists) EXPECT_TRUE(Button(L.Button)->Enabled()) << L.Button;

  // Messages about the files list go over it while it shows, else over
  // the pages' grid.
  Button("TBGridFiles")->Click();
  Pump();
  EXPECT_EQ(GetMessageOwnerWindow(*F, F->Grid_Files), F->Grid_Files->Handle());
  Button("TBGridLinks")->Click();
  Pump();
  EXPECT_EQ(GetMessageOwnerWindow(*F, F->Grid_Files), F->Grid_Pages->Handle());
  // A new colour of the items grids repaints the lists' status panels.
  Button("TBGridFiles")->Click();
  Pump();
  ValidateRect(F->Pnl_SB_Files->Handle(), nullptr);
  ASSERT_TRUE(PreferencesHost.ReapplyDisplayPreference);
  PreferencesHost.ReapplyDisplayPreference(dpItemsGridBG);
  RECT Dirty{};
  EXPECT_TRUE(GetUpdateRect(F->Pnl_SB_Files->Handle(), &Dirty, FALSE));
}

// The window a click at a screen point reaches: from the form down
// through the shown child windows, the uppermost at each level; with
// CWP_SKIPDISABLED in Skip, the one the system gives a click there (a
// disabled window passes it on).
HWND WindowAt(TFormMain* F, POINT At, UINT Skip = 0) {
  HWND W = F->Handle();
  for (;;) {
    POINT Local = At;
    ScreenToClient(W, &Local);
    HWND Child = ChildWindowFromPointEx(W, Local, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT | Skip);
    if (!Child || Child == W) return W;
    W = Child;
  }
}

POINT CentreOf(TControl* C) {
  const RECT R = ScreenRectOf(C);
  return POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
}

// Each button of the main tool bar and of the lists' bar beside it gets the
// clicks made where it is seen, and the lists' bar lies within the window:
// a click on the greyed Save does not open a list.
TEST_F(ItemBarsTest, EachToolBarButtonGetsTheClicksWhereItIsSeen) {
  auto* Lists = Named<TToolBar>("ToolBar_Lists");
  ASSERT_TRUE(Lists && Lists->Showing());
  std::vector<TControl*> Seen;
  for (TToolBar* Bar : {F->ToolBarMain, Lists})
    for (int32_t I = 0; I < Bar->ButtonCount(); ++I)
      if (Bar->Buttons(I)->Showing()) Seen.push_back(Bar->Buttons(I));
  ASSERT_GE(Seen.size(), 12u);
  ASSERT_TRUE(F->PnlCBTestLng && F->PnlCBTestLng->Showing());
  Seen.push_back(F->PnlCBTestLng);
  RECT Client;
  GetClientRect(F->Handle(), &Client);
  MapWindowPoints(F->Handle(), nullptr, reinterpret_cast<POINT*>(&Client), 2);
  for (TControl* C : Seen) {
    SCOPED_TRACE(C->Name.c_str());
    const HWND At = WindowAt(F, CentreOf(C));
    TControl* Reached = ControlReachedAt(At, CentreOf(C));
    EXPECT_TRUE(Reached == C || (!C->Windowless() && IsChild(C->Handle(), At)))
        << "reached instead: " << (Reached ? Reached->Name.c_str() : "?");
    EXPECT_LE(ScreenRectOf(C).right, Client.right) << "within the window";
  }
  // Save is greyed without changes: a click on it changes no page.
  ASSERT_TRUE(F->TBSave && F->TBSave->Showing());
  EXPECT_FALSE(F->TBSave->Enabled());
  const Str Before = F->NBPages->ActivePage();
  const POINT Save = CentreOf(F->TBSave);
  const HWND At = WindowAt(F, Save, CWP_SKIPDISABLED);
  POINT Local = Save;
  ScreenToClient(At, &Local);
  for (UINT Msg : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP})
    PostMessageA(At, Msg, Msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, Point(Local.x, Local.y));
  Pump();
  EXPECT_TRUE(F->NBPages->ActivePage() == Before) << F->NBPages->ActivePage().c_str();
  // The lists' buttons are reached where they stand.
  POINT Temp = CentreOf(Button("TBGridFilesTemp"));
  const HWND TempAt = WindowAt(F, Temp);
  ScreenToClient(TempAt, &Temp);
  for (UINT Msg : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP})
    PostMessageA(TempAt, Msg, Msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, Point(Temp.x, Temp.y));
  Pump();
  EXPECT_TRUE(F->NBPages->ActivePage() == Str("Items_FILESTEMP"))
      << F->NBPages->ActivePage().c_str();
  EXPECT_TRUE(Screenshot(F, "main_toolbar_list_buttons"));
}

// Near-black pixels of a control as the screen shows it.
int32_t DarkPixelsOf(TControl* C) {
  RedrawWindow(C->Windowless() ? C->Parent()->Handle() : C->Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  Pump();
  const RECT R = ScreenRectOf(C);
  const int32_t W = R.right - R.left, H = R.bottom - R.top;
  TBitmap B(W, H);
  HDC Screen = GetDC(nullptr);
  BitBlt(B.DC(), 0, 0, W, H, Screen, R.left, R.top, SRCCOPY);
  ReleaseDC(nullptr, Screen);
  int32_t Dark = 0;
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) {
      const COLORREF P = GetPixel(B.DC(), X, Y);
      if (GetRValue(P) < 64 && GetGValue(P) < 64 && GetBValue(P) < 64) ++Dark;
    }
  return Dark;
}

// A greyed tool button with a caption shows its caption greyed; an enabled
// one beside it in black.
TEST_F(ItemBarsTest, DisabledCaptionedButtonsLookDisabled) {
  const struct {
    const char* Path;
    const char* Enabled;
    const char* Disabled;
    const char* Screen;
  } Cases[] = {
      {"Items to install;System changes;Links", "TBLinksAdd", "TB_LinkedGoTo",
       "items_links_disabled_buttons"},
      {"Items to install;System changes;Links", "TBLinksAdd", "TB_RelatedLinks", nullptr},
      {"Global;Variables;General use", "TBUserVarAdd", "TBUserVarRemove",
       "variables_disabled_remove"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Disabled);
    ASSERT_TRUE(F->NavigateToPath(Str(C.Path)));
    Pump();
    TToolButton* On = Button(C.Enabled);
    TToolButton* Off = Button(C.Disabled);
    ASSERT_TRUE(On && Off && On->Showing() && Off->Showing());
    ASSERT_TRUE(On->Enabled());
    ASSERT_FALSE(Off->Enabled()) << "an empty list has nothing to act on";
    EXPECT_GT(DarkPixelsOf(On), 20) << "the enabled caption in black";
    EXPECT_EQ(DarkPixelsOf(Off), 0) << "the disabled caption greyed";
    if (C.Screen) {
      EXPECT_TRUE(Screenshot(F, C.Screen));
    }
  }
}

// A list shown in install order is sorted again when a folder's install
// order changes; the folder tree marks the folders that hold files as
// files are moved, added and removed.
TEST_F(ItemBarsTest, InstallOrderChangesResortAndFolderMarksFollow) {
  BeginTableUpdate(Info_FilesFolders);
  for (const char* V : {"<@PF>\\A", "<@PF>\\B"})
    Info_FilesFolders.Stream->SetStringByName("Value", Info_FilesFolders.Stream->AddRecord(nullptr),
                                              P(V));
  EndTableUpdate(Info_FilesFolders);
  BeginTableUpdate(Info_Files);
  AddFile("one.txt", "<@PF>\\A");
  AddFile("two.txt", "<@PF>\\B");
  EndTableUpdate(Info_Files);
  ASSERT_TRUE(Info_Files.OwnerCallback);
  TMFldStream& S = *Info_Files.Stream;
  S.SetSortField(S.FieldIndexByName(Str("@FLD@InstIx")));
  // B first in the install order.
  const int32_t B = FindFolderRowByPath(Info_FilesFolders, P("<@PF>\\B"));
  const int32_t A = FindFolderRowByPath(Info_FilesFolders, P("<@PF>\\A"));
  Info_FilesFolders.Stream->SetIntegerByName(Str("@FLD@InstIx"), A, 2);
  FolderInstallIndexChanged(Info_FilesFolders, A);
  Info_FilesFolders.Stream->SetIntegerByName(Str("@FLD@InstIx"), B, 1);
  FolderInstallIndexChanged(Info_FilesFolders, B);
  EXPECT_EQ(std::string(S.GetStringByName(Str("@FLD@FileOut"), 0).View()), "two.txt");

  // one.txt moved to B: A is no longer marked in the files' tree.
  F->RefreshFilesFolderTrees();
  Pump();
  auto MarkOf = [&](const char* Key) {
    // The files' tree as it is now: the marks it shows (its nodes' counters).
    TMFldStream* Tree = GetTreeTable(TTreeRef(32));
    if (!Tree) return -2;
    TMFldStream& Rows = *Tree;
    for (int32_t R = 0; R < Rows.RowCount(); ++R)
      if (Shown(Rows.GetString(tcFolderZUD, R)) == Key) return Rows.GetInteger(tcCounterOld, R);
    return -1;
  };
  EXPECT_EQ(MarkOf("<@PF>\\A"), 1);
  for (int32_t R = 0; R < S.RowCount(); ++R)
    if (S.GetStringByName(Str("@FLD@FileOut"), R) == Str("one.txt"))
      S.SetStringByName("@FLD@FileDir", R, P("<@PF>\\B"));
  EXPECT_EQ(MarkOf("<@PF>\\A"), 0);
  EXPECT_EQ(MarkOf("<@PF>\\B"), 1);
  // A file added to A marks it again; both of B's removed unmark B.
  BeginTableUpdate(Info_Files);
  AddFile("three.txt", "<@PF>\\A");
  EndTableUpdate(Info_Files);
  EXPECT_EQ(MarkOf("<@PF>\\A"), 1);
  BeginTableUpdate(Info_Files);
  for (int32_t R = S.RowCount() - 1; R >= 0; --R)
    if (Shown(S.GetStringByName(Str("@FLD@FileDir"), R)) == "<@PF>\\B") S.DeleteRow(R);
  EndTableUpdate(Info_Files);
  EXPECT_EQ(MarkOf("<@PF>\\B"), 0);
  EXPECT_EQ(MarkOf("<@PF>\\A"), 1);
}

// The builder as it starts names its default language on every language
// tab: the pages' tabs, the items' properties panels and the test-language
// box, and so does a new project made after a language was added.
TEST_F(ItemBarsTest, LanguageTabsNameTheDefaultLanguage) {
  // Every tab that stands for the default language, shown or not.
  auto DefaultTabs = [&] {
    std::vector<std::string> Found;
    std::vector<TWinControl*> Todo{F};
    while (!Todo.empty()) {
      TWinControl* C = Todo.back();
      Todo.pop_back();
      if (auto* T = dynamic_cast<TTabControl*>(C))
        for (int32_t I = 0; I < T->Tabs().Count(); ++I)
          if (std::string(T->Tabs()[I].View()).rfind("Default", 0) == 0)
            Found.emplace_back(T->Tabs()[I].View());
      for (int32_t I = 0; I < C->ControlCount(); ++I)
        if (auto* W = dynamic_cast<TWinControl*>(C->Controls(I))) Todo.push_back(W);
    }
    return Found;
  };
  AddFile("one.txt", "<@PF>");
  for (const char* Page :
       {"Items to install;Files;Files", "Items to install;System changes;Registry entries"}) {
    ASSERT_TRUE(F->NavigateToPath(Str(Page)));
    Pump();
  }
  SelectTableRows(Info_Files, 0, 0, 0);
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;Files;Files")));
  Pump();
  auto Check = [&](const char* When) {
    SCOPED_TRACE(When);
    const std::vector<std::string> Tabs = DefaultTabs();
    EXPECT_GE(Tabs.size(), 3u) << "the two page tabs and a panel's";
    for (const std::string& T : Tabs) EXPECT_EQ(T, "Default (English)");
    ASSERT_TRUE(F->CBTestLng);
    ASSERT_GT(F->CBTestLng->Items().Count(), 1);
    const std::string First(F->CBTestLng->Items()[1].View());
    EXPECT_EQ(First.substr(0, First.find('\x02')), "Default (English)");
  };
  Check("at start");
  Screenshot(F, "language_tab_files_panel");
  F->ResetProject();
  Pump();
  Check("a new project");
}

// The links, registry, executions and INI pages show their item buttons in
// one row beside "Order", captioned and side by side, as the files pages do.
TEST_F(ItemBarsTest, EachItemPageHasOneCommandRow) {
  const struct {
    const char* Path;
    const char* Order;
    std::vector<const char*> Buttons;
    const char* Old; // the bar the buttons left
  } Pages[] = {
      {"Items to install;System changes;Links",
       "TBLinks_InstOrder",
       {"TBLinksAdd", "TB_LinkedGoTo", "TB_RelatedLinks"},
       "ToolBar_Links"},
      {"Items to install;System changes;Registry entries",
       "TBRegInstOrder",
       {"TBRegNewValue"},
       "ToolBar_Regs"},
      {"Items to install;Executions;Executions",
       "TBExecInstOrder",
       {"TBExecNewValue", "TB_ExecLinkedGoTo", "TB_ExecRelatedLinks"},
       "ToolBar_Execs"},
      {"Items to install;System changes;Ini files entries",
       "TBInisInstOrder",
       {"TBInisAdd"},
       "ToolBar_Inis"},
  };
  for (const auto& P : Pages) {
    SCOPED_TRACE(P.Path);
    ASSERT_TRUE(F->NavigateToPath(Str(P.Path)));
    Pump();
    TToolButton* Order = Button(P.Order);
    ASSERT_TRUE(Order && Order->Showing());
    TWinControl* Row = Order->Parent();
    int32_t Right = Order->Left() + Order->Width();
    for (const char* Name : P.Buttons) {
      TToolButton* B = Button(Name);
      ASSERT_TRUE(B);
      EXPECT_TRUE(B->Showing()) << Name;
      EXPECT_EQ(B->Parent(), Row) << Name << " stands in the Order row";
      EXPECT_FALSE(B->Caption().Empty()) << Name;
      EXPECT_GE(B->Left(), Right) << Name << " does not cover the button before it";
      Right = B->Left() + B->Width();
    }
    EXPECT_LE(Right, Row->Width());
    auto* Old = Named<TToolBar>(P.Old);
    EXPECT_TRUE(!Old || !Old->Showing()) << P.Old << " is no second row";
  }
  Screenshot(F, "items_inis_command_row");
}

} // namespace
