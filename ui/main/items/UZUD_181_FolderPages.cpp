// The four folder editing pages (files, temporary files, links, registry
#include "ui/main/items/UZUD_181_FolderPages.h"

// keys): each page's tree of the project's folders and its tool bar, whose
// buttons run the folder popup's commands on that page's tree.
#include <windows.h>

#include <cstring>
#include <vector>

#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_FolderTree.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/vcl/TreeNT.h"

namespace {

using F = TFormMain;

struct TFolderPage {
  const char* Page;   // the notebook page
  const char* Suffix; // of the page's control names
  const char* Tree;
  int32_t Kind;      // the folder context of the page's tree
  int32_t TreeIndex; // in FolderEditPageTrees
  bool Keys;         // registry keys rather than folders
};
const TFolderPage FolderPages[] = {
    {"Folders_Files", "Files", "TreeFoldersFiles_Main", 100, 0, false},
    {"Folders_FilesTemp", "FilesTemp", "TreeFoldersFilesTemp_Main", 104, 3, false},
    {"Folders_Links", "Links", "TreeFoldersLinks_Main", 101, 1, false},
    {"Folders_Regs", "Regs", "TreeFoldersRegs_Main", 102, 2, true},
};

using TBindFn = void (*)(TFormMain&, TComponent*);

template <int32_t Index> void BindPageTree(TFormMain& Fm, TComponent* C) {
  Fm.FolderEditPageTrees[Index] = static_cast<TTreeNT*>(C);
}
void NoBind(TFormMain&, TComponent*) {}
// A page's buttons carry the folder context of the page's tree.
template <int32_t Kind> void TagKind(TFormMain&, TComponent* C) {
  C->Tag = Kind;
}
TBindFn KindTag(int32_t Kind) {
  switch (Kind) {
  case 100: return TagKind<100>;
  case 101: return TagKind<101>;
  case 102: return TagKind<102>;
  default: return TagKind<104>;
  }
}

// Names of the rows live as long as the table: kept here.
std::vector<std::string>& RowNames() {
  static std::vector<std::string> Names;
  return Names;
}
const char* Keep(const std::string& S) {
  RowNames().push_back(S);
  return RowNames().back().c_str();
}

} // namespace

void AddFolderPageRows(std::vector<TMainComponentRow>& Rows) {
  for (const TMainComponentRow& R : Rows)
    if (std::strcmp(R.Name, "Pnl_Folders_Files_TB") == 0) return;
  RowNames().reserve(64);
  using TBind = void (*)(TFormMain&, TComponent*);
  const TBind Binds[4] = {BindPageTree<0>, BindPageTree<1>, BindPageTree<2>, BindPageTree<3>};
  // Each page's four pictures follow the cabinets' in the menu images.
  int32_t Pictures = 39;
  for (const TFolderPage& P : FolderPages) {
    const std::string S = P.Suffix;
    const char* Panel = Keep("Pnl_Folders_" + S + "_TB");
    const char* Bar = Keep("TB_Folders_" + S);
    Rows.push_back(
        {Panel, mkPanel, P.Page, alTop, 0, 22, 770, 27, "", nullptr, true, true, NoBind});
    Rows.push_back({Bar, mkToolBar, Panel, alLeft, 0, 2, 120, 22, "", nullptr, true, true, NoBind});
    struct {
      std::string Name;
      const char* Hint;
      void (TFormMain::*Handler)(TObject*);
      int32_t Image;
    } const Buttons[] = {
        {"TB_Folders_" + S + "_Add", P.Keys ? "Add new key" : "Add new folder",
         &F::TB_FileFolders_AddClick, Pictures},
        {"TB_Folders_" + S + "_Edit", P.Keys ? "Edit key" : "Edit folder",
         &F::TB_FileFolders_EditClick, Pictures + 1},
        {"TB_Folders_" + S + "_Remove", P.Keys ? "Remove key" : "Remove folder",
         &F::TB_FileFolders_RemoveClick, Pictures + 2},
        // Back to the list the page was opened from (bound with the go-to
        // commands).
        {"TB_Folders_" + S + "_GoFromEdit", "Back", nullptr, Pictures + 3},
    };
    int32_t Left = 0;
    for (const auto& B : Buttons) {
      Rows.push_back({Keep(B.Name), mkToolButton, Bar, alNone, Left, 0, 23, 22, B.Hint, B.Handler,
                      true, true, KindTag(P.Kind), B.Image});
      Left += 23;
    }
    // The links' folders page chooses which start menu and desktop
    // folders its tree shows.
    if (std::strcmp(P.Suffix, "Links") == 0)
      Rows.push_back({"TB_FoldersCommon_LinksMain", mkToolButton, Bar, alNone, Left, 0, 23, 22,
                      "Single User / Common folders", &F::TB_FoldersCommon_LinksMainClick, true,
                      true, NoBind, 55});
    Pictures += 4;
    Rows.push_back({P.Tree, mkTree, P.Page, alClient, 0, 49, 770, 375, "", nullptr, true, true,
                    Binds[P.TreeIndex]});
  }
}

namespace {

// The folder context of the page whose button was clicked; 0: none.
int32_t PageKindOf(TObject* Sender) {
  auto* C = dynamic_cast<TComponent*>(Sender);
  return C && C->Tag >= 100 && C->Tag <= 104 ? static_cast<int32_t>(C->Tag) : 0;
}

} // namespace

void TFormMain::BindFolderEditPages() {
  for (const TFolderPage& P : FolderPages) {
    TTreeNT* T = FolderEditPageTrees[P.TreeIndex];
    if (!T) continue;
    T->SetPopupMenu(PUFolders);
    T->OnDblClick = [this](TObject* S) { TreeFoldersFiles_MainDblClick(S); };
    SetTreeChangeCallback(
        T, [this](TTreeNT* Tree, TTreeNTNode* Node) { Tree_FolderEditPageChange(Tree, Node); });
  }
}

void TFormMain::TB_FileFolders_AddClick(TObject* Sender) {
  if (const int32_t Kind = PageKindOf(Sender)) FileFolderTreeKind = Kind;
  MIFoldersNewItemClick(Sender);
}

void TFormMain::TB_FileFolders_EditClick(TObject* Sender) {
  if (const int32_t Kind = PageKindOf(Sender)) FileFolderTreeKind = Kind;
  MIFoldersEdititemClick(Sender);
}

void TFormMain::TB_FileFolders_RemoveClick(TObject* Sender) {
  if (const int32_t Kind = PageKindOf(Sender)) FileFolderTreeKind = Kind;
  MIFoldersRemoveClick(Sender);
}

void TFormMain::TreeFoldersFiles_MainDblClick(TObject* Sender) {
  for (const TFolderPage& P : FolderPages)
    if (Sender && Sender == FolderEditPageTrees[P.TreeIndex]) FileFolderTreeKind = P.Kind;
  MIFoldersEdititemClick(Sender);
}

void TFormMain::TB_FoldersCommon_LinksMainClick(TObject*) {
  // The modes' popup under the pointer, as a drop-down of the button.
  auto* Menu = dynamic_cast<TPopupMenu*>(FindComponent(Str("PU_CommonView_LinksMain")));
  if (!Menu) return;
  POINT At{};
  GetCursorPos(&At);
  Menu->Popup(At.x, At.y);
}
