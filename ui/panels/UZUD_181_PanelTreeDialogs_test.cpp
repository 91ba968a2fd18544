// The item dialogs that hold a folders tree show the real tree, fill it
// from their folder table and take the chosen folder; the sub-extension
// tree asks its names through the item dialog and finds its acting node
// again after the dialog's modal loop rebuilt the tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/utils/UZUD_181_Const.h"
#include "project/utils/UZUD_181_Utils_texts.h"
#include "ui/controls/UZUD_181_ControlServicesTestSupport.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_GridTestUtil.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/controls/UZUD_181_PanelTrees.h"
#include "ui/panels/ItemDialogTestUtil.h"
#include "ui/panels/UZUD_181_ItemDialog.h"
#include "ui/panels/UZUD_181_ItemDialogs.h"
#include "ui/panels/UZUD_181_PanelTreeDialogs.h"
#include "ui/vcl/VclTest.h"

using namespace VclTest;

namespace {

std::string S(const Str& V) {
  return std::string(V.View());
}

class PanelTreeDialogsTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitTests();
    GridTest::RegisterGrids();
    RegisterPanelTreeDialogClasses();
    InitUZUD_181_Const();
    InitItemDialogTables();
    PrjGlobalText = Str();
    // The main window's folder trees, as far as these dialogs use them:
    // the store's folders as top nodes whose captions are their keys.
    ControlServices.RebuildFoldersTree = [this](TControl* T, TMainStream_Info* Store, void*, bool,
                                                const Str&, const Str&) {
      Stores.push_back(Store);
      auto* Tree = dynamic_cast<TTreeNT*>(T);
      Tree->Items()->Clear();
      for (const char* F : {"C:\\Apps", "C:\\Apps\\Tools", "C:\\Data"})
        Tree->Items()->Add(nullptr, Str(F));
    };
    ControlServices.SelectFolderNodeByKey = [](const Str& Key, void* B) {
      TTreeNT* Tree = static_cast<TPanelTreeSlot*>(B)->Tree;
      for (TTreeNTNode* N = Tree->Items()->GetFirstNode(); N; N = N->GetNextSibling())
        if (N->Text() == Key) {
          Tree->SetSelected(N);
          return true;
        }
      return false;
    };
    ControlServices.GetSelectedFolderKey = [](TControl* T, Str& Key) {
      auto* Tree = dynamic_cast<TTreeNT*>(T);
      Key = Tree && Tree->Selected() ? Tree->Selected()->Text() : Str();
    };
  }
  void TearDown() override {
    DialogTest::CloseItemDialogs();
    ControlServicesTest::ResetWithStandIns();
    PrjGlobalText = Str();
  }
  static TTreeNTNode* Node(TTreeNT* T, const char* Caption) {
    for (TTreeNTNode* N = T->Items()->GetFirstNode(); N; N = N->GetNextSibling())
      if (S(N->Text()) == Caption) return N;
    return nullptr;
  }
  std::vector<TMainStream_Info*> Stores;
  TWatchdog Dog{30000};
};

TEST_F(PanelTreeDialogsTest, FolderDialogsShowTheFoldersTreeAndTakeTheChosenFolder) {
  const struct {
    const char* Label;
    int32_t Cell;
    const char* Shot; // screenshot name (null: none)
  } Cases[] = {{"folder path", 102, "folders_tree_cell"}, {"move folder", 4, nullptr}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Label);
    Stores.clear();
    bool Checked = false;
    TIdleScript Script({[&] {
      TFormNewEditItem* D = ItemDialogAt(0);
      if (!D || !D->Visible()) return false;
      auto* P = dynamic_cast<TGrid_FoldersTree*>(D->GetCellControl(C.Cell));
      EXPECT_NE(P, nullptr) << "a stand-in, not the folders tree";
      if (!P) {
        D->BtnCancel->Click();
        return true;
      }
      EXPECT_EQ(P->ItemStore, &Info_FilesFolders);
      EXPECT_EQ(Stores, std::vector<TMainStream_Info*>{&Info_FilesFolders});
      // The preset folder is selected; the main window finds the tree of
      // the folder-selection dialog.
      EXPECT_EQ(S(P->Value()), "C:\\Apps");
      if (C.Cell == 102) {
        EXPECT_EQ(QueryDialogFolderTree(), P->Tree);
        EXPECT_EQ(QueryDialogFolderTable(), &Info_FilesFolders);
      }
      P->Tree->SetSelected(Node(P->Tree, "C:\\Data"));
      if (C.Shot) {
        D->Repaint();
        Pump();
        EXPECT_TRUE(Screenshot(D, C.Shot));
      }
      Checked = true;
      D->BtnOk->Click();
      return true;
    }});
    if (C.Cell == 102) {
      Str Path("C:\\Apps");
      EXPECT_TRUE(AskFolderPath(Path, nullptr, &Info_FilesFolders, Str("Project"),
                                Str("Choose the folder"), Str()));
      EXPECT_EQ(S(Path), "C:\\Data");
    } else {
      Str Var, Path("C:\\Apps\\Logs"), Desc;
      EXPECT_TRUE(AskFolderProperties(Var, Path, Desc, true, &Info_FilesFolders, Str(), Str(), 4));
      EXPECT_EQ(S(Path), "C:\\Data\\Logs");
    }
    EXPECT_TRUE(Checked);
  }
}

// The rename dialog's modal loop reloads the tree (the settings changed
// meanwhile): the rename still reaches the extension it was asked for.
TEST_F(PanelTreeDialogsTest, RenameAsksThroughTheItemDialogAndKeepsItsExtension) {
  TForm* Form = new TForm(Application);
  Form->SetBounds(30, 30, 320, 260);
  Form->Show();
  const Str Section("UNINSTALLCMD"), Key("SUBEXTS");
  TCellKeyBinding B;
  B.OnLoad = TGridLoadRoutine::LoadSubExtensions;
  B.OnStore = TGridStoreRoutine::StoreSubExtensions;
  B.SectionRef = &Section;
  B.KeyRef = &Key;
  auto* P = new TGrid_SubExtensionsTree(Form);
  P->SetParent(Form);
  P->SetBounds(5, 5, 300, 220);
  P->Show();
  P->Tag = reinterpret_cast<intptr_t>(&B);
  WriteIniKeyEncoded(PrjGlobalText, Section, Key, Str("hlp;gid\r\ndoc;bak"));
  FieldRefresh(P);
  TIdleScript Script({[&] {
    TFormNewEditItem* D = ItemDialogAt(0);
    if (!D || !D->Visible()) return false;
    EXPECT_EQ(S(D->GetValue1()), "bak");
    WriteIniKeyEncoded(PrjGlobalText, Section, Key, Str("new\r\ndoc;bak\r\nhlp;gid"));
    FieldRefresh(P);
    D->Value1 = Str("old");
    D->UpdateOk();
    D->BtnOk->Click();
    return true;
  }});
  TTreeNTNode* Bak = nullptr;
  for (TTreeNTNode* N = P->Tree->Items()->GetFirstNode(); N; N = N->GetNext())
    if (S(N->Text()) == "bak") Bak = N;
  ASSERT_NE(Bak, nullptr);
  ControlServices.TreeMenuOperation(P->Tree, "EditExtension", Bak);
  EXPECT_TRUE(Script.Finished());
  EXPECT_EQ(S(ReadIniKey(PrjGlobalText, Section, Key)), "new\r\ndoc;old\r\nhlp;gid");
  FreeComponent(Form);
  Pump();
}

} // namespace
