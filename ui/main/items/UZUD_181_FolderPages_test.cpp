// On the real main form: the folder editing pages' trees and tool buttons
// act on the page's own tree, whatever tree the folder popup opened on last.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "ui/controls/UZUD_181_GridCells.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_FolderTree.h"
#include "ui/main/navigation/UZUD_181_NavDraw.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/panels/UZUD_181_Properties_Folder.h"
#include "ui/panels/UZUD_181_Properties_Item.h"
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

// Paints Tree as the screen shows it and draws Node's row with the
// navigation trees' painter (its texts into Log): the number of pixels of
// the row where the two differ.
int32_t RowPixelsUnlikeThePainter(TTreeNT* Tree, TTreeNTNode* Node, TNavDrawLog& Log) {
  const RECT C = Tree->ClientRect();
  const RECT R = Node->DisplayRect(false);
  if (R.bottom <= R.top) return -1;
  TBitmap Shown(C.right, C.bottom), Drawn(C.right, C.bottom);
  Tree->PaintTo(Shown.DC(), C);
  uint32_t State = 0;
  if (Node->Selected()) State |= tdsSelected;
  if (Node->Expanded()) State |= tdsExpanded;
  if (Node == Tree->Selected() && Tree->Focused()) State |= tdsFocused;
  const RECT Row{-Tree->LeftPos(), R.top,
                 std::max<int32_t>(C.right, Tree->RowsWidth() - Tree->LeftPos()), R.bottom};
  bool Handled = false;
  DrawNavigationNode(Tree, Node, Drawn.DC(), Handled, State, Row, &Log);
  int32_t Unlike = 0;
  for (int32_t Y = R.top; Y < R.bottom; ++Y)
    for (int32_t X = 0; X < std::min<int32_t>(C.right, 500); ++X)
      Unlike += GetPixel(Shown.DC(), X, Y) != GetPixel(Drawn.DC(), X, Y);
  return Unlike;
}

bool DrewText(const TNavDrawLog& Log, const Str& Text, COLORREF Colour) {
  for (const TNavDrawnText& T : Log.Texts)
    if (T.Text == Text && T.Colour == Colour) return true;
  return false;
}

// Each folder page, opened from the navigation tree, draws its folders as
// the lists' trees do (a predefined folder by its caption, a named folder
// with its name in maroon, no raw row texts); a folder the user clicks
// shows in the page's folder properties with its own values. The builder
// then closes cleanly (the fixture's tear-down).
TEST_F(FolderPagesTest, EachPageDrawsItsFoldersAndShowsTheClickedOne) {
  // The predefined folders of a new project, and one named folder each.
  F->ResetProject();
  Pump();
  const int32_t Tools = AddRow(Info_FilesFolders, {{"Name", "Tools"}, {"Value", "<@PF>\\Tools"}});
  const int32_t Scratch =
      AddRow(Info_TempFilesFolders, {{"Name", "Scratch"}, {"Value", "<@TEMP>\\Scratch"}});
  const int32_t Menu =
      AddRow(Info_LinksFolders, {{"Name", "Menu"}, {"Value", "<@SMPROGRAMS>\\Menu"}});
  const int32_t Vendor =
      AddRow(Info_RegsFolders, {{"Name", "Vendor_Key"}, {"Value", "<@HKLMSW>\\Vendor"}});
  for (auto [T, Row] : {std::pair{&Info_FilesFolders, Tools},
                        {&Info_TempFilesFolders, Scratch},
                        {&Info_LinksFolders, Menu},
                        {&Info_RegsFolders, Vendor}}) {
    ASSERT_GE(Row, 0);
    T->Stream->SetIntegerByName(Str("@FLD@InstIx"), Row, 7);
    T->Stream->SetStringByName(Str("@FLD@AltValue"), Row, Str("D:\\Alt"));
  }
  F->RefreshProjectTrees();
  Pump();
  const struct {
    const char* Path;
    int32_t Index, Slot, Page;
    TMainStream_Info* Folders;
    const char* Root;    // a predefined folder
    const char* Caption; // its caption, drawn first
    const char* Named;   // the named folder
    int32_t Row;
    bool AltPath; // the page offers the alternative path
    const char* Screen;
  } Pages[] = {
      {"Items to install;Folders;Files", 0, 44, 205, &Info_FilesFolders, "<@T>",
       "Application target", "<Tools>", Tools, true, "folder_page_files"},
      {"Items to install;Folders;Temporary files", 3, 45, 208, &Info_TempFilesFolders,
       "<@TEMP_PRG>", "Private temp", "<Scratch>", Scratch, true, "folder_page_temp_files"},
      {"Items to install;Folders;Links", 1, 46, 206, &Info_LinksFolders, "<@SMFOLDER>",
       "User selected start menu folder", "<Menu>", Menu, false, "folder_page_links"},
      {"Items to install;Folders;Registry", 2, 47, 207, &Info_RegsFolders, "<@HKCU>",
       "HKEY_CURRENT_USER", "<Vendor_Key>", Vendor, false, "folder_page_registry"},
  };
  for (const auto& Pg : Pages) {
    SCOPED_TRACE(Pg.Path);
    ASSERT_TRUE(F->NavigateToPath(Str(Pg.Path)));
    Pump();
    TTreeNT* Tree = F->FolderEditPageTrees[Pg.Index];
    ASSERT_TRUE(Tree && Tree->Showing());
    Tree->FullExpand();
    Pump();
    TTreeNTNode* Root = FindNodeByFolderKey(P(Pg.Root), TTreeRef(Pg.Slot));
    TTreeNTNode* Named = FindNodeByFolderKey(P(Pg.Named), TTreeRef(Pg.Slot));
    ASSERT_TRUE(Root && Named);
    for (TTreeNTNode* N : {Root, Named}) {
      TNavDrawLog Log;
      EXPECT_EQ(RowPixelsUnlikeThePainter(Tree, N, Log), 0)
          << Shown(N->Text()) << ": the row is not drawn as the folder trees draw it";
      for (const TNavDrawnText& T : Log.Texts)
        EXPECT_EQ(T.Text.View().find('\xA7'), std::string_view::npos) << Shown(T.Text);
      if (N == Root) {
        ASSERT_FALSE(Log.Texts.empty());
        EXPECT_EQ(Log.Texts[0].Text, Pg.Caption);
      } else {
        EXPECT_TRUE(DrewText(Log, P(Pg.Named), NavTextMaroon)) << "the folder's name in maroon";
      }
    }
    // The user clicks the named folder's text.
    const RECT R = Named->DisplayRect(true);
    ASSERT_LT(R.left, R.right);
    Click(Tree, R.left + 20, (R.top + R.bottom) / 2);
    EXPECT_EQ(Tree->Selected(), Named);
    auto* Panel = dynamic_cast<TPropertiesPanel_FOLDER*>(PanelForPage(Pg.Page));
    ASSERT_TRUE(Panel);
    EXPECT_TRUE(Panel->Showing()) << "the folder properties under the tree";
    EXPECT_EQ(Panel->Table, Pg.Folders);
    EXPECT_EQ(Panel->CurrentRow, Pg.Row);
    ASSERT_TRUE(Panel->PositiveSpin);
    EXPECT_EQ(Panel->PositiveSpin->Value(), 7) << "the folder's installation order";
    EXPECT_EQ(Panel->AltPathEdit->Showing(), Pg.AltPath);
    if (Pg.AltPath) {
      EXPECT_EQ(Panel->AltPathEdit->Text(), "D:\\Alt");
    }
    EXPECT_TRUE(Screenshot(F, Pg.Screen));
  }
}

// A folder edit rebuilds both trees of its table, the page's too: on the
// files list a double click on the folder chosen there still edits that
// folder, not the one the hidden page's tree selected.
TEST_F(FolderPagesTest, AHiddenPageTreeRebuiltLeavesTheListsFolderCommands) {
  ASSERT_TRUE(F->NavigateToPath(Str("Items to install;Files;Files")));
  Pump();
  TTreeNT* List = F->TreeFilesFoldersGridFiles;
  TTreeNTNode* Old = FindNodeByFolderKey(P("<@PF>\\Old"), TTreeRef(32));
  ASSERT_TRUE(List && List->Showing() && Old);
  List->FullExpand();
  List->SetTopRow(0);
  Pump();
  const RECT R = Old->DisplayRect(true);
  ASSERT_LT(R.left, R.right);
  Click(List, R.left + 8, (R.top + R.bottom) / 2);
  ASSERT_EQ(List->Selected(), Old);
  F->RefreshFilesFolderTrees();
  Pump();
  TTreeNTNode* Chosen = List->Selected();
  ASSERT_TRUE(Chosen);
  EXPECT_EQ(F->FolderNodeRow(List, Chosen),
            FindFolderRowByPath(Info_FilesFolders, P("<@PF>\\Old")));
  Str Prompt;
  TIdleScript Script({[&] {
    TFormNewEditItem* D = ItemDialogAt(0);
    if (!D) return false;
    Prompt = D->MessageText;
    D->BtnCancel->Click();
    return true;
  }});
  const RECT C = Chosen->DisplayRect(true);
  ASSERT_LT(C.left, C.right);
  DoubleClick(List, C.left + 8, (C.top + C.bottom) / 2);
  EXPECT_NE(Shown(Prompt).find("<@PF>\\Old"), std::string::npos) << Shown(Prompt);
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
