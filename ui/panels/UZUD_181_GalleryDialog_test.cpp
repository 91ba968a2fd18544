// The gallery import dialogs: the folder tree points the plain gallery
// list at its folder, and the entry chosen in the list is the dialog's
// answer. Modal dialogs are driven from idle steps.
#include <gtest/gtest.h>

#include <string>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Const.h"
#include "sys/FilesUt_testutil.h"
#include "ui/controls/UZUD_181_Galleries.h"
#include "ui/controls/UZUD_181_GridTestUtil.h"
#include "ui/panels/ItemDialogTestUtil.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/panels/UZUD_181_ItemDialogs.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

class GalleryDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    GridTest::RegisterGrids();
    InitUZUD_181_Const();
    CreateProjectItemTables(nullptr);
    InitItemDialogTables();
    char Cwd[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, Cwd);
    // The process id keeps parallel runs apart. The folder is removed first because
    // CreateDirectoryA fails on one left behind under the same name.
    Dir = std::string(Cwd) + "\\gallery_dialog_" + std::to_string(GetCurrentProcessId());
    RemoveTree(Dir);
    ASSERT_TRUE(CreateDirectoryA(Dir.c_str(), nullptr));
    for (const char* N : {"\\alpha.rvq", "\\beta.rvq"}) {
      // ThemeNotes is shared state, set before each write and emptied after the loop so that the
      // last file's name does not reach the dialog under test.
      ThemeNotes = Str(N);
      ASSERT_TRUE(WriteProjectContainer(Str((Dir + N).c_str()), wmTheme, nullptr, Str(), nullptr));
    }
    ThemeNotes = Str();
  }
  void TearDown() override {
    // The dialogs go before the item tables and constants they were built on.
    DialogTest::CloseItemDialogs();
    RemoveTree(Dir);
    FreeProjectItemTables();
    DoneUZUD_181_Const();
  }
  // Limits the wait if an idle step never closes the modal dialog.
  TWatchdog Dog{20000};
  std::string Dir;
};

} // namespace

TEST_F(GalleryDialogTest, ThemeImportListsTheFolderAndAnswersTheChosenEntry) {
  for (const bool DoubleClick : {false, true}) {
    SCOPED_TRACE(DoubleClick);
    // Starts on the other file, so the final alpha answer proves that the choice replaced it.
    Str Entry((Dir + "\\beta.rvq").c_str());
    // Must be set up before AskImportTheme, which does not return until the dialog closes.
    TIdleScript Script({[&] {
      TFormNewEditItem* D = ItemDialogAt(0);
      auto* L = dynamic_cast<TGrid_ThumbnailsList_Themes_NoGallery*>(D->GetCellControl(1024));
      EXPECT_NE(L, nullptr);
      if (!L) {
        // Cancel ends the modal loop even on failure; an ASSERT cannot be used in a lambda that
        // returns a value.
        D->BtnCancel->Click();
        return true;
      }
      // The plain form: no tool bar, names with their extension.
      EXPECT_EQ(L->BarPanel, nullptr);
      EXPECT_EQ(std::string(L->Folder.View()), Dir);
      EXPECT_EQ(L->Entries.size(), 2u);
      L->List->SetItemIndex(0);
      if (DoubleClick) {
        L->List->OnDblClick(L->List);
      } else {
        // Without the double-click handler, the test has to report the new selection itself before
        // Ok.
        L->SelectionChanged();
        D->BtnOk->Click();
      }
      return true;
    }});
    EXPECT_TRUE(AskImportTheme(Entry));
    EXPECT_EQ(std::string(Entry.View()), Dir + "\\alpha.rvq");
  }
}
