// On the real main form: the folder trees (made intermediate folders,
// filters, states kept across rebuilds, pending rebuilds, the panels'
// services), the execution-time, special-changes, line-list and
// language-map trees, and the setup types and groups tree with its caps.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_PanelTrees.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_FolderTree.h"
#include "ui/main/navigation/UZUD_181_FolderTrees.h"
#include "ui/main/navigation/UZUD_181_ItemTrees.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/main/project/UZUD_181_PageSwitches.h"
#include "ui/vcl/ImgList.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

// Test texts write the delimiters as "<" and ">" (MainFormTestUtil.h).
const auto P = Delimited;
const auto Shown = ShownDelimited;
const auto AddRow = AddTableRow;

// Empties the table behind T. DeleteRows is called only when there is something to delete, so an
// empty table is left alone.
void ClearRows(TMainStream_Info& T) {
  if (T.Stream->RowCount() > 0) T.Stream->DeleteRows(0, T.Stream->RowCount());
}

// The first row of T whose column holds Text (delimiters as "<" ">").
int32_t RowOf(const TMFldStream& T, int32_t Column, const char* Text) {
  for (int32_t R = 0; R < T.RowCount(); ++R)
    if (Shown(T.GetString(Column, R)) == Text) return R;
  return -1;
}

// The rows' TitleL (or TreeS) path to the top through NodeRefRealIx.
std::string RowChain(const TMFldStream& T, int32_t R, int32_t Column) {
  std::string S;
  // Each ancestor's text goes in front of the path gathered so far, and a negative parent row ends
  // the walk. Guard stops it after 100 steps, so rows that refer to each other in a ring give a
  // failed comparison and not a hanging test.
  for (int32_t Guard = 0; R >= 0 && Guard < 100; ++Guard) {
    S = Shown(T.GetString(Column, R)) + (S.empty() ? "" : "/" + S);
    R = T.GetInteger(tcNodeRefRealIx, R);
  }
  return S;
}

// Opens a main form for each test and empties the eight project tables the trees are built from.
// Rows added by a test therefore count from 0, and many expectations below name them by that
// number.
class NavTreesTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    // The form is opened before the tables are emptied, so rows that the start puts into them are
    // removed as well.
    F = OpenMainForm();
    for (TMainStream_Info* T :
         {&Info_FilesFolders, &Info_TempFilesFolders, &Info_LinksFolders, &Info_RegsFolders,
          &Info_Executions, &Info_Types, &Info_Groups, &Info_Files})
      ClearRows(*T);
  }
  void TearDown() override { CloseMainForm(F); }
  TFormMain* F = nullptr;
};

// ---- Folder trees ----

TEST_F(NavTreesTest, FolderRowsLinkAndFillTheMissingFolders) {
  // D:\A\B is left out on purpose although two of its subfolders are listed. The parent of
  // <@T>\..\.. is left out too, to show that relative paths are treated differently.
  for (const char* V : {"<@PF>", "<@COMMON_DESKTOP>", "D:\\A", "D:\\A\\B\\C", "D:\\A\\B\\D",
                        "<@PF>\\..", "<@COMMON_DESKTOP>\\Tools", "<@T>", "<@T>\\..\\.."})
    AddRow(Info_FilesFolders, {{"Value", V}});
  // A folder with a name can be referred to as <App>. The next row does so, and its path then
  // resolves to <@PF>\App\Sub.
  AddRow(Info_FilesFolders, {{"Name", "App"}, {"Value", "<@PF>\\App"}, {"Desc", "Program"}});
  AddRow(Info_FilesFolders, {{"Value", "<App>\\Sub"}});
  // Eleven rows have been added by now, so the folder made by the build is expected at row 11,
  // after the project's own rows.
  const int32_t Before = Info_FilesFolders.Stream->RowCount();
  auto T = MakeFolderTreeTable(Info_FilesFolders, nullptr, ffAll, Str(), Str("PUFolders"));
  // Exactly one folder was missing: D:\A\B, shared by C and D (a missing
  // relative folder is not made: its row hangs under the folder above).
  ASSERT_EQ(Info_FilesFolders.Stream->RowCount(), Before + 1);
  EXPECT_EQ(Shown(Info_FilesFolders.Stream->GetStringByName(Str("Value"), Before)), "D:\\A\\B");
  const struct {
    const char* Extra;
    const char* Chain; // Extra of the row and its ancestors
    int32_t TypeBits;
    const char* TitleR;
  } Cases[] = {
      {"D:\\A", "D:\\A", ftFolder, ""},
      {"D:\\A\\B", "D:\\A/D:\\A\\B", ftFolder, ""},
      {"D:\\A\\B\\C", "D:\\A/D:\\A\\B/D:\\A\\B\\C", ftFolder, ""},
      {"D:\\A\\B\\D", "D:\\A/D:\\A\\B/D:\\A\\B\\D", ftFolder, ""},
      {"<@PF>\\..", "<@PF>/<@PF>\\..", ftFolder | ftRelativeUpper, "Relative upper folder"},
      {"<@PF>\\App", "<@PF>/<@PF>\\App", ftFolder | ftNamed, "Program"},
      {"<@PF>\\App\\Sub", "<@PF>/<@PF>\\App/<@PF>\\App\\Sub", ftFolder, ""},
      {"<@COMMON_DESKTOP>\\Tools", "<@COMMON_DESKTOP>/<@COMMON_DESKTOP>\\Tools", ftFolder, ""},
      {"<@T>\\..\\..", "<@T>/<@T>\\..\\..", ftFolder | ftRelativeUpper, "Relative upper folder"},
  };
  // The cases find their rows by the resolved path in tcExtra, not by position, so they do not
  // depend on the order in which the tree table is built.
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Extra);
    const int32_t R = RowOf(*T, tcExtra, C.Extra);
    ASSERT_GE(R, 0);
    EXPECT_EQ(RowChain(*T, R, tcExtra), C.Chain);
    EXPECT_EQ(T->GetInteger(tcType, R), C.TypeBits);
    EXPECT_EQ(Shown(T->GetString(tcTitleR, R)), C.TitleR);
    EXPECT_EQ(Shown(T->GetString(tcPopUp, R)), "PUFolders");
    // The row stands for its folder row, whose path resolves to Extra.
    const int32_t FolderRow = T->GetInteger(tcFGL, R);
    EXPECT_EQ(Shown(ExpandFolderPath(Info_FilesFolders, Info_FilesFolders.Stream->GetStringByName(
                                                            Str("Value"), FolderRow))),
              C.Extra);
  }
  // The named folder is keyed by its reference; the others by their path.
  EXPECT_EQ(Shown(T->GetString(tcFolderZUD, RowOf(*T, tcExtra, "<@PF>\\App"))), "<App>");
  // A folder below a named one keeps the reference in its key: <App>\Sub here, while tcExtra of
  // the same row holds the resolved <@PF>\App\Sub.
  EXPECT_EQ(Shown(T->GetString(tcFolderZUD, RowOf(*T, tcExtra, "<@PF>\\App\\Sub"))), "<App>\\Sub");
  // A second build finds nothing more to add.
  MakeFolderTreeTable(Info_FilesFolders, nullptr, ffAll, Str(), Str());
  // The folder made by the first build is now an ordinary row of the project's table. Building
  // again must find it there, otherwise each rebuild would make the table longer.
  EXPECT_EQ(Info_FilesFolders.Stream->RowCount(), Before + 1);
}

TEST_F(NavTreesTest, FiltersAndExcludedBase) {
  for (const char* V :
       {"<@PF>", "<@PF>\\App", "<@COMMON_DESKTOP>", "<@COMMON_DESKTOP>\\Tools", "<@SM>"})
    AddRow(Info_LinksFolders, {{"Value", V}});
  // Each case lists the expected rows in record order. Excluding a base drops its subfolders with
  // it: without <@PF>, the row <@PF>\App goes too and three of the five rows are left.
  const struct {
    int32_t Filter;
    const char* Excluded;
    const char* Rows;
  } Cases[] = {
      {ffAll, "", "<@PF>;<@PF>\\App;<@COMMON_DESKTOP>;<@COMMON_DESKTOP>\\Tools;<@SM>;"},
      {ffPrivate, "", "<@PF>;<@PF>\\App;<@SM>;"},
      {ffCommon, "", "<@COMMON_DESKTOP>;<@COMMON_DESKTOP>\\Tools;"},
      {ffAll, "<@PF>", "<@COMMON_DESKTOP>;<@COMMON_DESKTOP>\\Tools;<@SM>;"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Filter) + " " + C.Excluded);
    // The excluded base is written with "<" and ">" in the cases, so P turns it into the delimited
    // form before the call.
    auto T = MakeFolderTreeTable(Info_LinksFolders, nullptr, C.Filter, P(C.Excluded), Str());
    std::string Rows;
    for (int32_t R = 0; R < T->RowCount(); ++R) Rows += Shown(T->GetString(tcExtra, R)) + ";";
    EXPECT_EQ(Rows, C.Rows);
  }
}

TEST_F(NavTreesTest, RowsNameTheirImageListsByComponentId) {
  AddRow(Info_FilesFolders, {{"Value", "<@T>"}});
  AddRow(Info_FilesFolders, {{"Value", "C:\\Data"}});
  auto T = MakeFolderTreeTable(Info_FilesFolders, nullptr, ffAll, Str(), Str());
  // Row 0 is then the folder variable and row 1 the real path, which the checks below rely on.
  ASSERT_EQ(T->RowCount(), 2);
  // The folder variable's own icon in IL_FolderIcons; a real path the
  // shell's icon in the system list. Both lists found again by their id.
  auto* Folder = dynamic_cast<TImageList*>(FindComponentById(uint32_t(T->GetInteger(tcBGR, 0))));
  // tcBGR holds the component id of an image list as an integer, and tcBGL the index of the image
  // in that list. The id has to lead back to a live TImageList, so the cast result is checked
  // before the name is read.
  ASSERT_NE(Folder, nullptr);
  EXPECT_EQ(Folder->Name, Str("IL_FolderIcons"));
  EXPECT_GT(T->GetInteger(tcBGL, 0), 0);
  auto* System = dynamic_cast<TImageList*>(FindComponentById(uint32_t(T->GetInteger(tcBGR, 1))));
  ASSERT_NE(System, nullptr);
  EXPECT_EQ(System->Name, Str("IL_SystemIcons"));
  // The caption reserves room for the icon after the texts.
  EXPECT_EQ(T->GetInteger(tcBGL, 0), 1);
  // The blanks after the text are part of the stored caption, so a comparison with tcTreeS has to
  // include them. tcExtra holds the path without them.
  EXPECT_EQ(Shown(T->GetString(tcTreeS, 0)), "<@T>          ");
}

// The folder lists hold the shell's folder icon in every image, each drawn
// as the first (the first made from the icon, the others copied from it).
TEST_F(NavTreesTest, FolderListsHoldTheFolderIconInEveryImage) {
  // The counts are fixed expectations: 20 images in the folder list and 14 in the groups list.
  for (const auto& [Name, Count] : {std::pair<const char*, int32_t>{"IL_FolderIcons", 20},
                                    {"IL_GroupsIcons", 14}}) {
    SCOPED_TRACE(Name);
    auto* L = dynamic_cast<TImageList*>(F->FindComponent(Str(Name)));
    ASSERT_NE(L, nullptr);
    ASSERT_EQ(L->Count(), Count);
    // Draws one image on a white 16 by 16 bitmap and returns its 256 pixels row by row. Comparing
    // what is drawn, and not the stored bits, also covers transparency, since uncovered pixels
    // stay white.
    auto Pixels = [L](int32_t Index) {
      TBitmap B(16, 16);
      RECT R{0, 0, 16, 16};
      FillRect(B.DC(), &R, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      L->Draw(B.DC(), 0, 0, Index);
      std::vector<COLORREF> P;
      for (int32_t Y = 0; Y < 16; ++Y)
        for (int32_t X = 0; X < 16; ++X) P.push_back(GetPixel(B.DC(), X, Y));
      return P;
    };
    const std::vector<COLORREF> First = Pixels(0);
    // Two blank images would be equal as well, so the first must show more than 20 pixels that are
    // not white before the others are compared with it.
    EXPECT_GT(std::count_if(First.begin(), First.end(), [](COLORREF C) { return C != 0xFFFFFF; }),
              20)
        << "the icon is drawn";
    // Samples the second, the middle and the last image: 1, 10 and 19 of the 20 folder images, 1,
    // 7 and 13 of the 14 group images.
    for (int32_t I : {1, Count / 2, Count - 1}) EXPECT_EQ(Pixels(I), First) << "image " << I;
  }
}

// The start-up leaves the folder lists' icons to the first wait for the
// user: then they come without any tree drawing them.
TEST_F(NavTreesTest, FolderListsTakeTheirIconsWhenTheProgramFirstWaits) {
  // The form from SetUp is closed first, and F is then set to the new one, so that TearDown closes
  // the form started here.
  CloseMainForm(F);
  // Started as OpenMainForm starts it, looked at before any message is
  // pumped.
  TBuilderStart Start;
  Start.DataFolder = Str(ZUD_BINARY_DIR "/bin");
  F = StartBuilder(Start);
  ASSERT_NE(F, nullptr);
  std::vector<TImageList*> Lists;
  for (const char* Name : {"IL_FolderIcons", "IL_GroupsIcons", "IL_SystemIcons"}) {
    auto* L = dynamic_cast<TImageList*>(F->FindComponent(Str(Name)));
    ASSERT_NE(L, nullptr) << Name;
    // An OnFill that is still set means the list has not been filled yet. This must be looked at
    // before Pump, which gives the program its first chance to wait for the user.
    EXPECT_TRUE(static_cast<bool>(L->OnFill)) << Name << ": filled by the start-up";
    Lists.push_back(L);
  }
  VclTest::Pump();
  for (TImageList* L : Lists) {
    EXPECT_FALSE(static_cast<bool>(L->OnFill)) << L->Name.c_str() << ": not filled when idle";
    // A cleared OnFill alone would not prove that images arrived, so Windows is asked for the
    // number of images behind the list's handle.
    EXPECT_GT(ImageList_GetImageCount(L->Handle()), 0) << L->Name.c_str();
  }
}

TEST_F(NavTreesTest, RebuildsKeepExpandedNodesAndFollowFolderEdits) {
  // The rows are 0 for <@PF>, 1 for A, 2 for A\B and 3 for C. The edits below change rows 1 and 2
  // by these numbers.
  for (const char* V : {"<@PF>", "<@PF>\\A", "<@PF>\\A\\B", "<@PF>\\C"})
    AddRow(Info_FilesFolders, {{"Value", V}});
  F->RefreshFilesFolderTrees();
  TTreeNT* Tree = F->TreeFilesFoldersGridFiles;
  ASSERT_NE(Tree, nullptr);
  EXPECT_EQ(Tree->Items()->Count(), 4);
  TMFldStream* T = GetTreeTable(TTreeRef(32));
  TTreeNTNode* A = NodeOfRow(T, RowOf(*T, tcExtra, "<@PF>\\A"));
  ASSERT_NE(A, nullptr);
  // Sets both the open state of the node and its expanded mark, so the rebuild below starts from a
  // node where the two agree.
  A->Expand(false);
  SetExpandedMark(A, true);
  // A path renamed with the number of folders unchanged: matched by row.
  Info_FilesFolders.Stream->SetStringByName(Str("Value"), 1, P("<@PF>\\Renamed"));
  // The subfolder's path is changed along with its parent's. With row 2 left at <@PF>\A\B its
  // parent A would be missing, and the build would make that folder again and change the number of
  // rows.
  Info_FilesFolders.Stream->SetStringByName(Str("Value"), 2, P("<@PF>\\Renamed\\B"));
  F->RefreshFilesFolderTrees();
  // The table and the node are looked up again after the refresh and not carried over from before
  // it. Any test that rebuilds a tree should do the same.
  T = GetTreeTable(TTreeRef(32));
  TTreeNTNode* Renamed = NodeOfRow(T, RowOf(*T, tcExtra, "<@PF>\\Renamed"));
  ASSERT_NE(Renamed, nullptr);
  EXPECT_TRUE(Renamed->Expanded());
  // The one child is B, which has followed its parent to the new path.
  EXPECT_EQ(Renamed->Count(), 1);
  // The tree's node stands for its folder row (the folder commands ask).
  EXPECT_EQ(F->FolderNodeRow(Tree, Renamed), 1);
  // A folder added by the folder commands shows at once.
  ASSERT_TRUE(F->AddFolderPathTo(Info_FilesFolders, Str(), P("<@PF>\\C\\New")));
  T = GetTreeTable(TTreeRef(32));
  TTreeNTNode* New = NodeOfRow(T, RowOf(*T, tcExtra, "<@PF>\\C\\New"));
  ASSERT_NE(New, nullptr);
  EXPECT_EQ(Shown(NodeString(New->Parent(), tcExtra)), "<@PF>\\C");
}

TEST_F(NavTreesTest, PendingRebuildsWaitForTheirPage) {
  // Rows added straight to the table do not touch the tree. Only a refresh, or a pending count
  // that is worked off, makes them appear.
  AddRow(Info_TempFilesFolders, {{"Value", "<@PF>"}});
  F->RefreshTempFilesFolderTrees();
  EXPECT_EQ(F->PendingTempFilesTree, 0);
  EXPECT_EQ(F->TreeFilesFoldersGridTempFiles->Items()->Count(), 1);
  AddRow(Info_TempFilesFolders, {{"Value", "<@PF>\\Later"}});
  // Nothing pending: nothing rebuilt.
  F->RebuildPendingTempFilesTree();
  EXPECT_EQ(F->TreeFilesFoldersGridTempFiles->Items()->Count(), 1);
  // A raised count is shown when the page changes.
  F->PendingTempFilesTree = 2;
  ASSERT_TRUE(PageChangeHost.UpdatePendingFolderTrees);
  // Goes through the hook that the page change uses, not through the form's own method, so the
  // test also shows that the form has connected it.
  PageChangeHost.UpdatePendingFolderTrees();
  EXPECT_EQ(F->PendingTempFilesTree, 0);
  EXPECT_EQ(F->TreeFilesFoldersGridTempFiles->Items()->Count(), 2);
}

TEST_F(NavTreesTest, PanelsGetTheProjectFolders) {
  for (const char* V : {"<@PF>", "<@PF>\\App", "<@COMMON_DESKTOP>"})
    AddRow(Info_LinksFolders, {{"Value", V}});
  // The named folder is the fourth row. It is selected below by its reference <Tools>, the others
  // by their path.
  AddRow(Info_LinksFolders, {{"Name", "Tools"}, {"Value", "<@PF>\\Tools"}});
  // The tree is created with the form as its owner, in the usual VCL manner, so the test does not
  // delete it.
  auto* Tree = new TTreeNT(F);
  Tree->SetParent(F);
  int BindingObject = 0; // the panel's slot, only its address matters
  ASSERT_TRUE(ControlServices.RebuildFoldersTree);
  const struct {
    bool Mode;
    int32_t Nodes;
  } Modes[] = {{false, 4}, {true, 3}};
  for (const auto& M : Modes) {
    // Both calls pass the same tree and the same binding address, so the second rebuild replaces
    // the first one's nodes: the four folders show as 4 nodes and then as 3.
    ControlServices.RebuildFoldersTree(Tree, &Info_LinksFolders, &BindingObject, M.Mode,
                                       Str("PUTreeView"), Str());
    EXPECT_EQ(Tree->Items()->Count(), M.Nodes) << M.Mode;
  }
  const struct {
    const char* Key;
    bool Selects;
  } Keys[] = {{"<Tools>", true}, {"<Tools>", false}, {"<@PF>\\App", true}, {"<None>", false}};
  // The result says whether the selection changed, not whether the folder exists. Selecting
  // <Tools> a second time therefore gives false, just as the unknown <None> does.
  for (const auto& K : Keys) {
    SCOPED_TRACE(K.Key);
    EXPECT_EQ(ControlServices.SelectFolderNodeByKey(P(K.Key), &BindingObject), K.Selects);
  }
  Str Key;
  // The last key tried was <None>, which was not found. The selection must still be the one made
  // before it.
  ControlServices.GetSelectedFolderKey(Tree, Key);
  EXPECT_EQ(Shown(Key), "<@PF>\\App");
  // An unknown binding selects nothing.
  int Other = 0;
  // The tree is found by the binding address given when it was built. Another address finds no
  // tree, even though <Tools> is a folder of the project.
  EXPECT_FALSE(ControlServices.SelectFolderNodeByKey(P("<Tools>"), &Other));
}

// The folders cell of the item dialogs and panels, as they use it.
TEST_F(NavTreesTest, TheFoldersCellShowsTheProjectFolders) {
  for (const char* V : {"<@PF>", "<@PF>\\App"}) AddRow(Info_FilesFolders, {{"Value", V}});
  AddRow(Info_FilesFolders, {{"Name", "Tools"}, {"Value", "<@PF>\\Tools"}});
  // The file row is there from the start but plays no part until the last step, where the file
  // table is passed to SetSource.
  AddRow(Info_Files, {{"@FLD@FileDir", "<@PF>\\App"},
                      {"@FLD@FileOut", "a.exe"},
                      {"@FLD@FullOutPath", "<@PF>\\App\\a.exe"}});
  auto* Cell = new TGrid_FoldersTree(F);
  Cell->SetParent(F);
  // The first argument is the folder to select once the tree is filled, and Value gives back the
  // same key while that node is selected.
  Cell->SetSource(P("<Tools>"), Str("PUTreeView"), &Info_FilesFolders, nullptr, Str());
  EXPECT_EQ(Cell->Tree->Items()->Count(), 3);
  EXPECT_EQ(Shown(Cell->Value()), "<Tools>");
  // Rebuilt (a folder added meanwhile), the chosen folder stays chosen.
  AddRow(Info_FilesFolders, {{"Value", "<@PF>\\New"}});
  // The key is taken before the rebuild and used afterwards to choose the folder again. A caller
  // that rebuilds the cell can keep the user's choice in the same way.
  const Str Key = Cell->Value();
  Cell->Rebuild(true);
  ASSERT_TRUE(ControlServices.SelectFolderNodeByKey);
  // The result is not checked, because it only tells whether the selection changed. The value read
  // below shows which folder is chosen.
  ControlServices.SelectFolderNodeByKey(Key, &Cell->Binding);
  EXPECT_EQ(Cell->Tree->Items()->Count(), 4);
  EXPECT_EQ(Shown(Cell->Value()), "<Tools>");
  // With a file table: the folders with the table's files under them.
  Cell->SetSource(P("<@PF>\\App"), Str(), &Info_FilesFolders, &Info_Files, Str("Files"));
  // Four folders and one file make 5 nodes.
  EXPECT_EQ(Cell->Tree->Items()->Count(), 5);
  EXPECT_EQ(Shown(Cell->Value()), "<@PF>\\App");
  ASSERT_NE(Cell->Tree->Selected(), nullptr);
  // The file must hang below the selected folder, so its node is reached as the first child and
  // not by searching the whole tree.
  ASSERT_NE(Cell->Tree->Selected()->GetFirstChild(), nullptr);
  EXPECT_EQ(Cell->Tree->Selected()->GetFirstChild()->Text(), Str("a.exe"));
}

TEST_F(NavTreesTest, FolderItemTreeCountsItemsUnderTheirFolders) {
  for (const char* V : {"<@PF>", "<@PF>\\App", "<@PF>\\Empty"})
    AddRow(Info_FilesFolders, {{"Value", V}});
  AddRow(Info_Files, {{"@FLD@FileDir", "<@PF>\\App"},
                      {"@FLD@FileOut", "b.dll"},
                      {"@FLD@FullOutPath", "<@PF>\\App\\b.dll"}});
  AddRow(Info_Files, {{"@FLD@FileDir", "<@PF>"},
                      {"@FLD@FileOut", "App\\a.exe"},
                      {"@FLD@FullOutPath", "<@PF>\\App\\a.exe"}});
  AddRow(Info_Files, {{"@FLD@FileDir", "<@PF>"},
                      {"@FLD@FileOut", "top.txt"},
                      {"@FLD@FullOutPath", "<@PF>\\top.txt"}});
  // The folder of this file is in no row of the folders table, and none of the three counts below
  // may include it.
  AddRow(Info_Files, {{"@FLD@FileDir", "<@Elsewhere>"}, {"@FLD@FileOut", "x.txt"}});
  auto T = MakeFolderItemTreeTable(Info_Files, Info_FilesFolders, nullptr, Str());
  const struct {
    const char* Folder;
    int32_t Count;
    const char* Leaves; // in output path order
  } Cases[] = {
      {"<@PF>", 1, "top.txt;"}, {"<@PF>\\App", 2, "a.exe;b.dll;"}, {"<@PF>\\Empty", 0, ""}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Folder);
    const int32_t R = RowOf(*T, tcExtra, C.Folder);
    ASSERT_GE(R, 0);
    EXPECT_EQ(T->GetInteger(tcCounter, R), C.Count);
    std::string Leaves;
    // A leaf belongs to the folder row that its tcNodeRefRealIx names. Subfolder rows refer to
    // their parent in the same column, so the type has to be checked as well.
    for (int32_t L = 0; L < T->RowCount(); ++L)
      if (T->GetInteger(tcType, L) == ftItemLeaf && T->GetInteger(tcNodeRefRealIx, L) == R)
        Leaves += Shown(T->GetString(tcTreeS, L)) + ";";
    EXPECT_EQ(Leaves, C.Leaves);
  }
}

TEST_F(NavTreesTest, ExampleProjectsJoinTheGallery) {
  const std::string Init = std::string(ZUD_BINARY_DIR) + "/ui/main/navtrees_init";
  // CreateDirectoryA makes only the last part of a path, so parents come before their subfolders,
  // with the empty text standing for Init itself. Folders left from an earlier run make the call
  // fail, which does no harm here.
  for (const char* D : {"", "/Examples", "/Examples/Alpha", "/Examples/Beta", "/Examples/Hidden"})
    CreateDirectoryA((Init + D).c_str(), nullptr);
  const std::string FileNotFolder = Init + "/Examples/note.txt";
  // The handle is closed at once, since an empty file is enough. It lies among the example folders
  // to show that plain files do not become projects.
  CloseHandle(
      CreateFileA(FileNotFolder.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  auto G = CreateTreeDefinitionTable();
  ParseTreeDefinition(*G, BuiltinTreeText(8));
  const int32_t Before = G->RowCount();
  const int32_t Examples = RowOf(*G, tcTreeS, "Examples");
  ASSERT_GE(Examples, 0);
  // Hidden is passed as the exclusion. Of the four entries in the folder only Alpha and Beta are
  // to be added, which gives Before + 2 rows.
  AddExampleProjects(*G, Str(Init), Str("Examples\\Hidden"));
  ASSERT_EQ(G->RowCount(), Before + 2);
  const char* Names[] = {"Alpha", "Beta"};
  for (int32_t I = 0; I < 2; ++I) {
    const int32_t R = Before + I;
    EXPECT_EQ(Shown(G->GetString(tcTreeS, R)), Names[I]);
    EXPECT_EQ(Shown(G->GetString(tcExtra, R)), std::string("Examples\\") + Names[I]);
    // In a definition table the parent is named by its node id and not by its row number, so the
    // id of the "Examples" row is compared.
    EXPECT_EQ(G->GetInteger(tcNodeRef, R), G->GetInteger(tcNodeId, Examples));
    EXPECT_GE(G->GetInteger(tcNodeId, R), 100);
    EXPECT_EQ(Shown(G->GetString(tcTitleR, R)), std::string("- ") + Names[I]);
    EXPECT_EQ(Shown(G->GetString(tcProc, R)), "11");
    EXPECT_EQ(G->GetInteger(tcProcParam, R), 29);
  }
  // The two new rows need ids of their own, because child rows find their parent by id.
  EXPECT_NE(G->GetInteger(tcNodeId, Before), G->GetInteger(tcNodeId, Before + 1));
  // Without an "Examples" row nothing is added.
  auto Empty = CreateTreeDefinitionTable();
  AddExampleProjects(*Empty, Str(Init), Str());
  EXPECT_EQ(Empty->RowCount(), 0);
}

// ---- Execution times and special changes ----

int32_t AddExecution(int32_t Id, int32_t Time, const char* Text) {
  TMFldStream& E = *Info_Executions.Stream;
  const int32_t R = E.AddRecord(nullptr);
  E.SetIntegerByName(Str("@FLD@FileExecId"), R, Id);
  E.SetIntegerByName(Str("@FLD@ExecTimeI"), R, Time);
  E.SetStringByName(Str("@FLD@LinkLinked"), R, Str(Text));
  return R;
}

TEST_F(NavTreesTest, ExecutionsHangUnderTheirTimes) {
  AddExecution(7, 0x20, "setup.exe /a"); // before item installation
  AddExecution(8, 0x20, "setup.exe /a"); // same file, same time: its own node
  // This repeats row 0 in id, time and text, so the time must keep two children. Row 2 still takes
  // up a number, which is why execution 9 is expected at row 3.
  AddExecution(7, 0x20, "setup.exe /a"); // the same execution twice: once
  AddExecution(9, 0x4, "readme.txt");    // after install
  AddExecution(0, 0x4, "not an execution");
  AddExecution(10, 0x12345, "no such time");
  const std::string Long(50, 'x');
  AddExecution(11, 0x200, Long.c_str());
  F->RefreshExecutionTimesTree();
  TMFldStream* T = GetTreeTable(TTreeRef(48));
  ASSERT_NE(T, nullptr);
  const int32_t Before = RowOf(*T, tcTreeS, "Before item installation");
  ASSERT_GE(Before, 0);
  // This node pointer is used again near the end to expand the time. That works because the tree
  // is not rebuilt in between.
  TTreeNTNode* Time = NodeOfRow(T, Before);
  ASSERT_NE(Time, nullptr);
  EXPECT_EQ(Time->Count(), 2);
  const struct {
    int32_t Mask, Id;
    int32_t Row; // execution row, -1: no node
  } Cases[] = {{0x20, 7, 0}, {0x20, 8, 1}, {0x4, 9, 3}, {0x4, 0, -1}, {0x12345, 10, -1}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Id);
    int32_t Found = -1;
    // In an execution's row tcFGR holds the execution id, tcBGL the mask of its time and tcFGL its
    // row in the executions table. For execution 8 under 0x20 that is row 1.
    for (int32_t R = 0; R < T->RowCount(); ++R)
      if (T->GetInteger(tcFGR, R) == C.Id && T->GetInteger(tcBGL, R) == C.Mask && C.Id)
        Found = T->GetInteger(tcFGL, R);
    EXPECT_EQ(Found, C.Row);
  }
  // Every row a time node; the popup the caller names.
  auto Made = MakeExecutionTimesTable(Info_Executions, Str("PUExecTimes"));
  // The table made directly has to match the one behind the tree row for row, so the two row
  // counts are compared.
  EXPECT_EQ(Made->RowCount(), T->RowCount());
  for (int32_t R = 0; R < Made->RowCount(); ++R) {
    EXPECT_EQ(Made->GetInteger(tcType, R), ttExecution);
    EXPECT_EQ(Shown(Made->GetString(tcPopUp, R)), "PUExecTimes");
  }
  int32_t LongRow = -1;
  for (int32_t R = 0; R < T->RowCount(); ++R)
    if (T->GetInteger(tcFGR, R) == 11) LongRow = R;
  ASSERT_GE(LongRow, 0);
  // The full caption of 50 characters stays in tcTreeS, and only the alternative text in
  // tcTreeSAlt is cut, to 40.
  EXPECT_EQ(T->GetString(tcTreeS, LongRow).Length(), 50);
  EXPECT_EQ(T->GetString(tcTreeSAlt, LongRow).Length(), 40);
  // The item times find by id; the others by the mask alone (the time row).
  EXPECT_EQ(T->GetInteger(tcFGR, FindExecutionTimeRow(*T, 0x20, 8)), 8);
  // For 0x4 the id is ignored: the result is the time row "After install", not the row of
  // execution 9 below it. With 0x20 an unknown id gives -1 and does not fall back to the time row.
  EXPECT_EQ(FindExecutionTimeRow(*T, 0x4, 9), RowOf(*T, tcTreeS, "After install"));
  EXPECT_EQ(FindExecutionTimeRow(*T, 0x20, 99), -1);
  // Renaming one execution's text renames only its nodes.
  SetExecutionLinkText(*T, 8, Str("other.exe"));
  EXPECT_EQ(Shown(T->GetString(tcTreeS, FindExecutionTimeRow(*T, 0x20, 8))), "other.exe");
  EXPECT_EQ(Shown(T->GetString(tcTreeS, FindExecutionTimeRow(*T, 0x20, 7))), "setup.exe /a");
  EXPECT_EQ(NodeOfRow(T, FindExecutionTimeRow(*T, 0x20, 8))->Text(), Str("other.exe"));
  // Selection, and the expanded time kept across a rebuild.
  EXPECT_TRUE(SelectExecutionTimeNode(0x20, 7, TTreeRef(48)));
  EXPECT_FALSE(SelectExecutionTimeNode(0x20, 7, TTreeRef(48)));
  Time->Expand(false);
  SetExpandedMark(Time, true);
  F->RefreshExecutionTimesTree();
  // The refresh has rebuilt the tree, so the table and the node are fetched again and Time is not
  // used any more.
  T = GetTreeTable(TTreeRef(48));
  EXPECT_TRUE(NodeOfRow(T, RowOf(*T, tcTreeS, "Before item installation"))->Expanded());
}

TEST_F(NavTreesTest, SpecialChangesCarryTheirKinds) {
  F->RefreshSpecialChangesTree();
  TMFldStream* T = GetTreeTable(TTreeRef(51));
  ASSERT_NE(T, nullptr);
  const struct {
    const char* Kind;
    int32_t FGL;
  } Cases[] = {{"Environment variables", 1}, {"File types", 2}};
  // The kind's name appears twice in each row, as the title and in tcFolderZUD, and tcFGL numbers
  // the kinds from 1.
  for (const auto& C : Cases) {
    const int32_t R = RowOf(*T, tcTitleL, C.Kind);
    ASSERT_GE(R, 0) << C.Kind;
    EXPECT_EQ(T->GetInteger(tcFGL, R), C.FGL);
    EXPECT_EQ(T->GetInteger(tcType, R), ttSpecialChange);
    EXPECT_EQ(Shown(T->GetString(tcFolderZUD, R)), C.Kind);
  }
  EXPECT_EQ(F->TreeFoldersGridSpecialSystemChanges->Items()->Count(), 2);
}

// ---- Setup types and groups ----

void AddGroup(const char* Name, const char* Lists, bool Fix = false) {
  TMFldStream& G = *Info_Groups.Stream;
  const int32_t R = G.AddRecord(nullptr);
  G.SetStringByName(Str("Name"), R, Str(Name));
  G.SetStringByName(Str("Desc"), R, Str(std::string(Name) + " files"));
  G.SetStringByName(Str("BGroups"), R, Str(Lists));
  G.SetBooleanByName(Str("Fix"), R, Fix);
}

void AddType(const char* Name, const char* Lists) {
  TMFldStream& T = *Info_Types.Stream;
  const int32_t R = T.AddRecord(nullptr);
  T.SetStringByName(Str("Name"), R, Str(Name));
  T.SetStringByName(Str("BGroups"), R, Str(Lists));
}

// "parent/child(icon)" for every row, in record order.
std::string GroupShape(const TMFldStream& T) {
  std::string S;
  for (int32_t R = 0; R < T.RowCount(); ++R)
    S += RowChain(T, R, tcTitleL) + "(" + std::to_string(T.GetInteger(tcBGL, R)) + ");";
  return S;
}

TEST_F(NavTreesTest, TypesAndGroupsTree) {
  // The shapes show rows made level by level: types first, then their groups, then the groups
  // nested in those. The first group, Base, goes under Fixed in every case, even when no type
  // lists it.
  const struct {
    const char* What;
    std::vector<std::pair<const char*, const char*>> Types, Groups;
    const char* Fixed; // a fixed group's name
    const char* Shape;
  } Cases[] = {
      {"types list groups; marks count; the rest unchained",
       {{"Full", "Core;?Docs;??Extras"}, {"Minimal", "Core"}},
       {{"Base", ""}, {"Core", "Libs"}, {"Docs", ""}, {"Extras", ""}, {"Libs", ""}, {"Spare", ""}},
       nullptr,
       "Fixed(1);Fixed/Base(9);Full(0);Minimal(0);Full/Core(3);Full/Docs(4);Full/Extras(5);"
       "Minimal/Core(3);Full/Core/Libs(3);Minimal/Core/Libs(3);Unchained(2);Unchained/Spare(8);"},
      {"a group listing itself does not nest in itself",
       {{"Full", "Loop"}},
       {{"Base", ""}, {"Loop", "Loop;Other"}, {"Other", "Loop"}},
       nullptr,
       "Fixed(1);Fixed/Base(9);Full(0);Full/Loop(3);Full/Loop/Other(3);"},
      {"without types the unlisted groups go under Fixed",
       {},
       {{"Base", "Child"}, {"Child", ""}, {"Alone", ""}},
       nullptr,
       "Fixed(1);Fixed/Base(9);Fixed/Base/Child(3);Fixed/Alone(10);"},
      {"a fixed group goes under Fixed",
       {{"Full", ""}},
       {{"Base", ""}, {"Pinned", "Base"}},
       "Pinned",
       "Fixed(1);Fixed/Base(9);Full(0);Fixed/Pinned(9);"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    // Both tables are emptied for each case, or the types and groups of the case before would show
    // up in the new shape.
    ClearRows(Info_Types);
    ClearRows(Info_Groups);
    for (const auto& [N, L] : C.Types) AddType(N, L);
    // Fixed is null in three of the cases, so it is tested before being compared as a string.
    for (const auto& [N, L] : C.Groups) AddGroup(N, L, C.Fixed && std::string(N) == C.Fixed);
    // Starts as true so that the check below passes only if the call itself writes false.
    bool Capped = true;
    // The builder may also write to the groups table: Pinned is fixed and lists Base, and its list
    // is emptied during the build. The check after the loop reads this from row 1 of the last
    // case.
    auto T = MakeTypesGroupsTable(Info_Types.Stream.get(), Info_Groups.Stream.get(), &Capped);
    EXPECT_FALSE(Capped);
    EXPECT_EQ(GroupShape(*T), C.Shape);
  }
  // The fixed group lost its list, written without notifications.
  EXPECT_EQ(Info_Groups.Stream->GetStringByName(Str("BGroups"), 1), Str());
}

TEST_F(NavTreesTest, SharedGroupChainsStopAtTheCap) {
  // 40 groups each listing the next two: every path repeats, 2^39 rows
  // without a cap.
  AddGroup("Base", "");
  for (int32_t I = 0; I < 40; ++I) {
    // The last groups list G40 and G41, for which there is no row, so the chains also end at names
    // that cannot be found.
    const std::string Lists = "G" + std::to_string(I + 1) + ";G" + std::to_string(I + 2);
    AddGroup(("G" + std::to_string(I)).c_str(), Lists.c_str());
  }
  AddType("Full", "G0");
  bool Capped = false;
  const DWORD Start = GetTickCount();
  auto T = MakeTypesGroupsTable(Info_Types.Stream.get(), Info_Groups.Stream.get(), &Capped);
  // The subtraction is unsigned, so it stays right if the tick counter wraps during the build. The
  // bound of 20 seconds is wide and only tells a capped build from a runaway one.
  EXPECT_LT(GetTickCount() - Start, 20000u);
  EXPECT_TRUE(Capped);
  // The one row allowed above the cap is the note that tells the user the tree was cut.
  EXPECT_LE(T->RowCount(), TypesGroupsRowCap + 1);
  int32_t Notes = 0;
  for (int32_t R = 0; R < T->RowCount(); ++R)
    Notes += T->GetString(tcTreeS, R) == Str(TypesGroupsCapText);
  EXPECT_EQ(Notes, 1);
  // The tree itself shows it, with the note last.
  F->RefreshTypesGroupsTrees();
  // Inside this test Shown is the tree's table and hides the text helper of the same name, so the
  // captions below are compared without it.
  TMFldStream* Shown = GetTreeTable(TTreeRef(38));
  ASSERT_NE(Shown, nullptr);
  EXPECT_EQ(Shown->GetString(tcTreeS, Shown->RowCount() - 1), Str(TypesGroupsCapText));
  // Every row has its node, the note included, so the user can see that the tree is incomplete.
  EXPECT_EQ(F->Tree_GroupsFiles->Items()->Count(), Shown->RowCount());
}

TEST_F(NavTreesTest, GroupNodeInfoAndNames) {
  AddGroup("Base", "");
  AddGroup("Core", "Libs;??Docs");
  AddGroup("Libs", "");
  AddGroup("Docs", "");
  // Row 2 is Libs. Its mode is what the 0x80 in the expected kind of Full/Core/Libs comes from; no
  // other case has that bit.
  Info_Groups.Stream->SetIntegerByName(Str("@FLD@Mode"), 2, 1);
  AddType("Full", "Core");
  F->RefreshTypesGroupsTrees();
  TMFldStream* T = GetTreeTable(TTreeRef(38));
  ASSERT_NE(T, nullptr);
  // Finds a node by its chain of titles, because the same group can appear in several places. The
  // result may be null and is asserted in the cases that follow.
  auto NodeNamed = [&](const char* Chain) -> TTreeNTNode* {
    for (int32_t R = 0; R < T->RowCount(); ++R)
      if (RowChain(*T, R, tcTitleL) == Chain) return NodeOfRow(T, R);
    return nullptr;
  };
  const struct {
    const char* Chain;
    bool Valid;
    int32_t ItemRow, Kind, Marks;
  } Cases[] = {
      {"Fixed", false, -1, 16, 0},
      {"Fixed/Base", true, 0, 2 | 0x20 | 0x40, 0},
      {"Full", true, 0, 1 | 0x20, 0},
      {"Full/Core", true, 1, 16 | 0x20, 0},
      {"Full/Core/Libs", true, 2, 16 | 0x20 | 0x80, 0},
      {"Full/Core/Docs", true, 3, 16 | 0x20, 2},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Chain);
    TTreeNTNode* N = NodeNamed(C.Chain);
    ASSERT_NE(N, nullptr);
    TTypeGroupNodeInfo Info;
    // The heading Fixed stands for no type or group, so the call gives false. Info is filled all
    // the same, with item row -1, and is checked for that case too.
    EXPECT_EQ(GetTypeGroupNodeInfo(N, Info, false), C.Valid);
    EXPECT_EQ(Info.ItemRow, C.ItemRow);
    EXPECT_EQ(Info.Kind, C.Kind);
    EXPECT_EQ(Info.Marks, C.Marks);
  }
  // Every row names the groups' image list by its component id.
  for (int32_t R = 0; R < T->RowCount(); ++R) {
    auto* L = dynamic_cast<TImageList*>(FindComponentById(uint32_t(T->GetInteger(tcBGR, R))));
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->Name, Str("IL_GroupsIcons"));
  }
  TTypeGroupNodeInfo Parent;
  // With the last argument true the information is that of the parent node. Full/Core thus answers
  // for the type Full, whose kind has bit 1 set.
  EXPECT_TRUE(GetTypeGroupNodeInfo(NodeNamed("Full/Core"), Parent, true));
  EXPECT_EQ(Parent.Kind & 1, 1);
  const struct {
    const char* Chain;
    int32_t Flags;
    const char *Root, *Names;
  } Names[] = {
      {"Full/Core", 0, "Full", ""},
      {"Full/Core", 1, "Full", "Core;Libs;Docs"},
      {"Full/Core", 2, "Full", "Core"},
      {"Full/Core/Docs", 4, "Full", ""},
      {"Full/Core", 4, "Full", "Core;Libs"}, // a "??" group (icon 5) left out
      {"Full/Core/Libs", 8, "Full", "Core;Libs;Docs"},
      {"Full", 2, "Full", "Core;Libs;Docs"},
  };
  for (const auto& C : Names) {
    SCOPED_TRACE(std::string(C.Chain) + " " + std::to_string(C.Flags));
    Str Root, List;
    CollectGroupNames(NodeNamed(C.Chain), C.Flags, Root, List);
    EXPECT_EQ(Shown(Root), C.Root);
    EXPECT_EQ(Shown(List), C.Names);
  }
  // By name: the first node of that group in the tree.
  Str Root, List;
  // The name is matched without regard to case, so "core" finds Core, and the flags then work as
  // they do for a node.
  EXPECT_TRUE(CollectGroupNamesByName(Str("core"), 1, Root, List));
  EXPECT_EQ(Shown(Root) + "|" + Shown(List), "Full|Core;Libs;Docs");
  EXPECT_FALSE(CollectGroupNamesByName(Str("Nothing"), 1, Root, List));
}

} // namespace
