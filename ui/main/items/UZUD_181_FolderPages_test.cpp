// On the real main form: the folder editing pages' trees and tool buttons
// act on the page's own tree, whatever tree the folder popup opened on last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_FolderTree.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

const auto P = Delimited;
const auto Shown = ShownDelimited;
const auto AddRow = AddTableRow;
const std::string Dir = std::string(ZUD_BINARY_DIR) + "\\ui\\main\\folder_pages_test";

class FolderPagesTest : public ::testing::Test {
public:
  FolderPagesTest() : Dog(120000) {}

protected:
  void SetUp() override {
    InitTests();
    F = OpenMainForm();
    // Only the test's own folders: a new project's predefined ones go.
    for (TMainStream_Info* T :
         {&Info_FilesFolders, &Info_TempFilesFolders, &Info_LinksFolders, &Info_RegsFolders})
      T->Stream->Clear();
    for (const char* V : {"<@PF>", "<@CF>"}) AddRow(Info_FilesFolders, {{"Value", V}});
    AddRow(Info_FilesFolders, {{"Value", "<@PF>\\Old"}});
    AddRow(Info_RegsFolders, {{"Value", "<@HKLMSW>"}});
    AddRow(Info_RegsFolders, {{"Value", "<@HKLMSW>\\Vendor"}});
    AddRow(Info_Regs, {{"@FLD@RegKey", "<@HKLMSW>\\Vendor"}});
    F->RefreshProjectTrees();
    Pump();
  }
  void TearDown() override { CloseMainForm(F); }
  TToolButton* Button(const char* Name) {
    return dynamic_cast<TToolButton*>(F->FindComponent(Str(Name)));
  }
  // The folder popup last opened on a list's tree: its context must not
  // leak into the pages' commands.
  void PopupOnTheFilesList() {
    F->PUFolders->SetPopupComponent(F->TreeFilesFoldersGridFiles);
    F->PUFoldersPopup(F->PUFolders);
    ASSERT_EQ(F->FileFolderTreeKind, 1);
  }
  TWatchdog Dog;
  TFormMain* F = nullptr;
};

TEST_F(FolderPagesTest, EachPageHasItsTreeAndButtons) {
  const struct {
    const char* Tree;
    int32_t Index;
    const char* Add;
    const char* Hint;
  } Pages[] = {{"TreeFoldersFiles_Main", 0, "TB_Folders_Files_Add", "Add new folder"},
               {"TreeFoldersLinks_Main", 1, "TB_Folders_Links_Add", "Add new folder"},
               {"TreeFoldersRegs_Main", 2, "TB_Folders_Regs_Add", "Add new key"},
               {"TreeFoldersFilesTemp_Main", 3, "TB_Folders_FilesTemp_Add", "Add new folder"}};
  for (const auto& Pg : Pages) {
    SCOPED_TRACE(Pg.Tree);
    TTreeNT* T = F->FolderEditPageTrees[Pg.Index];
    ASSERT_TRUE(T);
    EXPECT_EQ(T->Name, Pg.Tree);
    EXPECT_EQ(T->PopupMenu(), F->PUFolders);
    ASSERT_TRUE(Button(Pg.Add));
    EXPECT_EQ(Button(Pg.Add)->Hint, Pg.Hint);
  }
  // The pages' trees show the project's folders.
  EXPECT_TRUE(FindNodeByFolderKey(P("<@HKLMSW>\\Vendor"), TTreeRef(47)));
  EXPECT_TRUE(FindNodeByFolderKey(P("<@PF>\\Old"), TTreeRef(44)));
}

// Remove on the keys page: nothing for a predefined key; the selected key
// with its values after "Yes".
TEST_F(FolderPagesTest, RemoveActsOnThePagesSelectedKey) {
  TTreeNT* Keys = F->FolderEditPageTrees[2];
  ASSERT_TRUE(Keys);
  PopupOnTheFilesList();
  Keys->SetSelected(FindNodeByFolderKey(P("<@HKLMSW>"), TTreeRef(47)));
  {
    TScriptService None;
    Button("TB_Folders_Regs_Remove")->Click();
  }
  EXPECT_EQ(Info_RegsFolders.Stream->RowCount(), 2);
  PopupOnTheFilesList();
  Keys->SetSelected(FindNodeByFolderKey(P("<@HKLMSW>\\Vendor"), TTreeRef(47)));
  TScriptService Service;
  Service.ExpectMessageDialog("Confirm key deletion.",
                              [&](const Str& Text, const std::vector<Str>&) {
                                EXPECT_NE(Shown(Text).find("<@HKLMSW>\\Vendor"), std::string::npos);
                                return IDYES;
                              });
  Button("TB_Folders_Regs_Remove")->Click();
  EXPECT_EQ(Info_RegsFolders.Stream->RowCount(), 1);
  EXPECT_EQ(Info_Regs.Stream->RowCount(), 0);
  EXPECT_EQ(Info_FilesFolders.Stream->RowCount(), 3);
}

// Add on the files page: the folder dialog under the page's selected
// folder.
TEST_F(FolderPagesTest, AddAsksUnderThePagesSelectedFolder) {
  TTreeNT* Files = F->FolderEditPageTrees[0];
  ASSERT_TRUE(Files);
  Files->SetSelected(FindNodeByFolderKey(P("<@PF>\\Old"), TTreeRef(44)));
  F->PUFolders->SetPopupComponent(F->TreeRegsFoldersGridRegs);
  F->PUFoldersPopup(F->PUFolders);
  TIdleScript Script({[&] {
    TFormNewEditItem* D = ItemDialogAt(0);
    if (!D) return false;
    D->SetValue3(Str("Tools"));
    D->UpdateOk();
    D->BtnOk->Click();
    return true;
  }});
  Button("TB_Folders_Files_Add")->Click();
  EXPECT_GE(FindFolderRowByPath(Info_FilesFolders, P("<@PF>\\Old\\Tools")), 0);
  EXPECT_EQ(Info_RegsFolders.Stream->RowCount(), 2);
}

// A new project puts both link folder modes back to single-user folders; a
// project read shows the modes it stores.
TEST_F(FolderPagesTest, LinkFolderModesFollowNewProjectAndTheProjectRead) {
  auto Item = [&](const char* Name) {
    return dynamic_cast<TMenuItem*>(F->FindComponent(Str(Name)));
  };
  // The links page's button stands in here; the folder page's is its own.
  TToolButton* Links = Button("TB_FoldersCommon_Links");
  if (!Links) {
    Links = new TToolButton(F);
    Links->Name = "TB_FoldersCommon_Links";
  }
  TToolButton* Main = Button("TB_FoldersCommon_LinksMain");
  ASSERT_TRUE(Links && Main && Item("PUFoldersLinks_Common"));
  Item("PUFoldersLinks_Common")->Click();
  Item("PUFoldersLinksMain_Commonfolders")->Click();
  ASSERT_EQ(Links->ImageIndex, 9);
  ASSERT_EQ(Main->ImageIndex, 56);
  CreateDirectoryA(Dir.c_str(), nullptr);
  const std::string Path = Dir + "\\modes.zud";
  ASSERT_TRUE(SaveProject(Str(Path.c_str()), 0));
  F->ResetProject();
  EXPECT_EQ(Links->ImageIndex, 8);
  EXPECT_EQ(Main->ImageIndex, 55);
  EXPECT_TRUE(Item("PUFoldersLinks_Currentuser")->Checked());
  EXPECT_FALSE(Item("PUFoldersLinks_Common")->Checked());
  EXPECT_TRUE(Item("PUFoldersLinksMain_SingleUserfolders")->Checked());
  EXPECT_FALSE(Item("PUFoldersLinksMain_Commonfolders")->Checked());
  EXPECT_EQ(F->FolderTreeFilterOf(F->TreeLinksFoldersGridLinks), 1);
  ASSERT_TRUE(F->LoadProjectFile(Str(Path.c_str())));
  EXPECT_TRUE(Item("PUFoldersLinksMain_Commonfolders")->Checked());
  EXPECT_EQ(Main->ImageIndex, 56);
  EXPECT_TRUE(Item("PUFoldersLinks_Common")->Checked());
  EXPECT_EQ(Links->ImageIndex, 9);
  EXPECT_EQ(F->FolderTreeFilterOf(F->TreeLinksFoldersGridLinks), 2);
  DeleteFileA(Path.c_str());
}

} // namespace
