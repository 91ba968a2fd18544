// The file rows' display icons and the main window's panel hooks, on the
// real main form: the icon chosen per kind of row, kept unless forced, the
// image lists behind the stored ids; the item pages' folder-tree splitters
// and the gallery notes height kept in the panel sizes.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "project/items/UZUD_181_GridFields_tables.h"
#include "tables/MemObj.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_FileIcons.h"
#include "ui/main/items/UZUD_181_ItemLists.h"
#include "ui/main/navigation/UZUD_181_FolderTrees.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/main/project/MainFormTestUtil.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;
using namespace MainFormTest;

namespace {

// Gives an absolute path where it can. GetFullPathNameA returns 0 on failure and the needed size
// when the buffer is too small, so a result of MAX_PATH or more means Full holds no usable path
// and the unresolved text is returned.
std::string TestDir() {
  const std::string Dir = std::string(ZUD_BINARY_DIR) + "\\ui\\main\\fileicons_test";
  char Full[MAX_PATH] = {};
  const DWORD N = GetFullPathNameA(Dir.c_str(), MAX_PATH, Full, nullptr);
  return N > 0 && N < MAX_PATH ? std::string(Full) : Dir;
}

// Each test gets a fresh main form and a small real file on disk. The file is written before the
// form opens, and the item lists' hooks are reset again after the form is closed, so one test's
// hooks don't reach the next.
class FileIconsTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    // The result is ignored because the folder is left over from earlier runs. Only the last level
    // is created, so the parent folder has to exist.
    CreateDirectoryA(TestDir().c_str(), nullptr);
    Real = TestDir() + "\\real.txt";
    if (FILE* Fh = std::fopen(Real.c_str(), "wb")) {
      std::fputs("text", Fh);
      std::fclose(Fh);
    }
    F = OpenMainForm([] { ResetItemListsHost(); });
  }
  void TearDown() override {
    CloseMainForm(F);
    ResetItemListsHost();
  }
  TMFldStream& Files() { return *Info_Files.Stream; }
  // Adds a row to the real files table and returns its index. Only state, source and output name
  // are set, which is what the icon cases vary.
  int32_t AddRow(int32_t State, const std::string& In, const std::string& Out) {
    const int32_t Row = Files().AddRecord(nullptr);
    Files().SetIntegerByName("@FLD@State", Row, State);
    Files().SetStringByName("@FLD@FileIn", Row, Str(In.c_str()));
    Files().SetStringByName("@FLD@FileOut", Row, Str(Out.c_str()));
    return Row;
  }
  // Reads a run-time cell through a zeroed, pointer-wide buffer, the same width SetRunTime writes,
  // then narrows it to the 32-bit id or index.
  int32_t RunTime(const char* Name, int32_t Row) {
    intptr_t V = 0;
    Files().GetCellByName(Str(Name), Row, &V, ftRunTime);
    return int32_t(V);
  }
  void SetRunTime(const char* Name, int32_t Row, int32_t Value) {
    const intptr_t V = Value;
    Files().SetCellByName(Str(Name), Row, &V, ftRunTime);
  }

  TWatchdog Dog{60000};
  TFormMain* F = nullptr;
  std::string Real;
};

// Rows are checked in three steps: a forced pass over the whole table, an unforced ask that must
// keep a planted icon, and a forced pass over that one row. The image lists behind the stored ids
// come last.
TEST_F(FileIconsTest, EachKindOfRowGetsItsIconAndKeepsItUnlessForced) {
  SHFILEINFOA Info{};
  // Without a flag to go by attributes alone, the shell needs the file to exist. A zero result
  // here also catches a failed write in SetUp, before Info.iIcon serves as the expected index.
  ASSERT_NE(
      SHGetFileInfoA(Real.c_str(), 0, &Info, sizeof Info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON),
      0u);
  struct TCase {
    int32_t State;
    std::string In, Out;
    int32_t List, Index; // Index -2: the shell's index of the real file
  };
  // State 5 is 1 and 4 together, so it shows which of the two wins. The missing file keeps its own
  // name, so it isn't taken as renamed, and with no file to ask the shell about it ends with list
  // 0 and index 0.
  const TCase Cases[] = {
      {1, "<%Source%>", "data.bin", fiListOwn, fiIconDynamic},
      {4, "C:\\nowhere\\old.dll", "old.dll", fiListOwn, fiIconUninstall},
      {5, "C:\\nowhere\\both.dll", "other.dll", fiListOwn, fiIconDynamic}, // dynamic first
      {0, Real, "renamed.txt", fiListOwn, fiIconAttention},
      {0, Real, "REAL.TXT", fiListShell, -2}, // names compare without case
      {0, TestDir() + "\\missing.txt", "missing.txt", fiListNone, 0},
  };
  // Added in order to a table expected to be empty, so that a case's position is also its row
  // number in the checks below.
  for (const TCase& C : Cases) AddRow(C.State, C.In, C.Out);
  const int32_t Folder = AddRow(2, "", "folder");
  // 99 is no valid list id, so any write to the folder row would show.
  SetRunTime("@FLD@DspIconList", Folder, 99);

  // Through the hook the file panel calls (forced), the whole range.
  ASSERT_TRUE(ControlServices.UpdateFileItemIcon);
  // The negative first row must be taken as row 0, and -1 as the last row to the end.
  ControlServices.UpdateFileItemIcon(-5, -1, &Files());
  for (int32_t Row = 0; Row < int32_t(std::size(Cases)); ++Row) {
    const TCase& C = Cases[Row];
    EXPECT_EQ(RunTime("@FLD@DspIconList", Row), C.List) << Row;
    EXPECT_EQ(RunTime("@FLD@DspIconIx", Row), C.Index == -2 ? Info.iIcon : C.Index) << Row;
  }
  EXPECT_EQ(RunTime("@FLD@DspIconList", Folder), 99) << "folder rows are left alone";

  // The painter's ask keeps what a row has; the forced pass renews it.
  SetRunTime("@FLD@DspIconList", 3, fiListOwn);
  // A deliberately wrong picture: the renamed file of row 3 should have the attention icon (2), so
  // finding 1 afterwards proves the row was kept and finding 2 proves it was recomputed.
  SetRunTime("@FLD@DspIconIx", 3, fiIconUninstall);
  ASSERT_TRUE(ItemListsHost.UpdateFileItemIcon);
  ItemListsHost.UpdateFileItemIcon(&Info_Files, 3);
  EXPECT_EQ(RunTime("@FLD@DspIconIx", 3), fiIconUninstall);
  ControlServices.UpdateFileItemIcon(3, 3, &Files());
  EXPECT_EQ(RunTime("@FLD@DspIconIx", 3), fiIconAttention);

  // The stored ids name real image lists of 16 x 16 pictures.
  ASSERT_TRUE(ItemListsHost.ImageListOfId);
  EXPECT_EQ(ItemListsHost.ImageListOfId(fiListNone), nullptr);
  EXPECT_EQ(ItemListsHost.ImageListOfId(7), nullptr);
  auto* Own = static_cast<HIMAGELIST>(ItemListsHost.ImageListOfId(fiListOwn));
  ASSERT_NE(Own, nullptr);
  // One picture for each of the indexes 0 to 2.
  EXPECT_EQ(ImageList_GetImageCount(Own), 3);
  int W = 0, H = 0;
  ImageList_GetIconSize(Own, &W, &H);
  EXPECT_EQ(W, 16);
  EXPECT_EQ(H, 16);
  auto* Shell = static_cast<HIMAGELIST>(ItemListsHost.ImageListOfId(fiListShell));
  ASSERT_NE(Shell, nullptr);
  // The index stored for the real file must lie inside the list that its id names, or the row
  // could not be drawn.
  EXPECT_GT(ImageList_GetImageCount(Shell), Info.iIcon);
}

TEST_F(FileIconsTest, ItemPagesHaveFolderTreeSplittersAndTheGalleryNotesHeightIsKept) {
  struct TCase {
    int32_t Page;
    const char* Trees;
    const char* Tree;
    const char* Properties;
  };
  // Page 105 has no folder tree to link, so its splitter's Tree must stay null.
  const TCase Cases[] = {
      {100, "Pnl_TreesFiles", "TreeFilesFoldersGridFiles", "Pnl_Properties_File"},
      {104, "Pnl_TreesExecs", "TreeTimesFoldersGridExecs", "Pnl_Properties_Execution"},
      {105, "Pnl_TreesInis", nullptr, "Pnl_Properties_IniEntry"},
      {501, "Pnl_TreesSpecialSystemChangesFolders", "TreeFoldersGridSpecialSystemChanges",
       "Pnl_Properties_SpecialSystemChanges"},
  };
  for (const TCase& C : Cases) {
    TSplitter_FolderTree* S = F->FolderTreeSplitterOfPage(C.Page);
    ASSERT_NE(S, nullptr) << C.Page;
    auto* Trees = dynamic_cast<TControl*>(F->FindComponent(Str(C.Trees)));
    ASSERT_NE(Trees, nullptr);
    // An aligned splitter resizes a sibling, so it has to share the parent of the trees panel.
    EXPECT_EQ(S->Parent(), Trees->Parent()) << C.Page;
    EXPECT_EQ(S->Align(), alLeft);
    EXPECT_EQ(S->Width(), 4);
    EXPECT_EQ(S->Tree.Get(), C.Tree ? F->FindComponent(Str(C.Tree)) : nullptr) << C.Page;
    EXPECT_EQ(S->ControlB.Get(), F->FindComponent(Str(C.Properties))) << C.Page;
  }
  EXPECT_EQ(F->FolderTreeSplitterOfPage(205), nullptr);
  ASSERT_TRUE(ControlServices.RealignFolderSplitter);
  ControlServices.RealignFolderSplitter(100); // a shown page's joint repaints
  ControlServices.RealignFolderSplitter(205); // no splitter: nothing

  // The notes height goes to its own panel-size slot and comes back.
  const int32_t Before = GetPanelSizeSetting(43, 0);
  ASSERT_TRUE(ControlServices.StoreGalleryInfoPanelHeight &&
              ControlServices.GalleryInfoPanelHeight);
  ControlServices.StoreGalleryInfoPanelHeight(77);
  EXPECT_EQ(GetPanelSizeSetting(43, 0), 77);
  EXPECT_EQ(ControlServices.GalleryInfoPanelHeight(), 77);
  ControlServices.StoreGalleryInfoPanelHeight(0); // nothing to keep
  EXPECT_EQ(ControlServices.GalleryInfoPanelHeight(), 77);
  SetPanelSizeSetting(43, Before);
}

TEST_F(FileIconsTest, APanelsRelativeRootFoldersShowItsCaptionAfterTheRebuild) {
  TMFldStream& Folders = *Info_LinksFolders.Stream;
  // Leftover folders would upset the exact counts below.
  if (Folders.RowCount() > 0) Folders.DeleteRows(0, Folders.RowCount());
  for (const char* V : {"<@PF>", "<@PF>\\...", "<@PF>\\..", "<@PF>\\App"})
    AddTableRow(Info_LinksFolders, {{"Value", V}});
  // Owned by the form, which frees it on closing.
  auto* Tree = new TTreeNT(F);
  Tree->SetParent(F);
  int Binding = 0; // the panel's slot: only its address matters
  ASSERT_TRUE(ControlServices.RebuildFoldersTree && ControlServices.CaptionRelativeRootFolders);
  // Each rebuild brings the tree's own texts back; the caption follows it.
  for (int32_t Pass = 0; Pass < 2; ++Pass) {
    ControlServices.RebuildFoldersTree(Tree, &Info_LinksFolders, &Binding, false, Str("PUTreeView"),
                                       Str());
    ControlServices.CaptionRelativeRootFolders(Tree, Str("Linked program folder"));
    int32_t Roots = 0, Uppers = 0;
    for (TTreeNTNode* N = Tree->Items()->GetFirstNode(); N; N = N->GetNext()) {
      const TNodeRow NR = NodeRow(N);
      ASSERT_NE(NR.Table, nullptr);
      const int32_t Type = NR.Table->GetInteger(tcType, NR.Row);
      const std::string Right(NR.Table->GetString(tcTitleR, NR.Row).View());
      // All bits of the root mask must be set. Testing for any bit would also accept a type that
      // shares just some of them, which is why this comes before the looser upper-folder test.
      if ((Type & ftRelativeRoot) == ftRelativeRoot) {
        ++Roots;
        EXPECT_EQ(Right, "Linked program folder");
      } else if (Type & ftRelativeUpper) {
        ++Uppers;
        EXPECT_EQ(Right, "Relative upper folder");
      } else {
        EXPECT_EQ(Right, "");
      }
    }
    // Without the counts, a tree missing these nodes would pass the loop unnoticed.
    EXPECT_EQ(Roots, 1) << Pass;
    EXPECT_EQ(Uppers, 1) << Pass;
  }
}

} // namespace
