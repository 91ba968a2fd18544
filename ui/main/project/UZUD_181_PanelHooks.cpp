// The services the properties panels, item lists and galleries call back
// into the main window for: the file rows' display icons, the item pages'
// folder-tree splitters, the folder panels' language-tab callback and the
// height of the gallery notes panel.
#include <algorithm>
#include <tuple>

#include "project/items/UZUD_181_GridFields_tables.h"
#include "tables/MemObj.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_FontField.h"
#include "ui/controls/UZUD_181_KeyObjs.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_FileIcons.h"
#include "ui/main/items/UZUD_181_ItemLists.h"
#include "ui/main/navigation/UZUD_181_FolderTrees.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"

namespace {

struct TFolderSplitterRow {
  int32_t Page;
  const char* TreesPanel;
  const char* FolderTree; // null: the page has no folder tree
  const char* Grid;
  const char* Properties;
};

const TFolderSplitterRow FolderSplitterRows[] = {
    {100, "Pnl_TreesFiles", "TreeFilesFoldersGridFiles", "Grid_Files", "Pnl_Properties_File"},
    {101, "Pnl_TreesTempFiles", "TreeFilesFoldersGridTempFiles", "Grid_TempFiles",
     "Pnl_Properties_TempFiles"},
    {102, "Pnl_TreesLinks", "TreeLinksFoldersGridLinks", "Grid_Links", "Pnl_Properties_Link"},
    {103, "Pnl_TreesRegs", "TreeRegsFoldersGridRegs", "Grid_Regs", "Pnl_Properties_Regs"},
    {104, "Pnl_TreesExecs", "TreeTimesFoldersGridExecs", "Grid_Executions",
     "Pnl_Properties_Execution"},
    {105, "Pnl_TreesInis", nullptr, "Grid_IniEntries", "Pnl_Properties_IniEntry"},
    {501, "Pnl_TreesSpecialSystemChangesFolders", "TreeFoldersGridSpecialSystemChanges",
     "Grid_SpecialSystemChanges", "Pnl_Properties_SpecialSystemChanges"},
};
static_assert(sizeof FolderSplitterRows / sizeof FolderSplitterRows[0] == 7);

// Slot of the gallery notes panel in the panel-size preference.
constexpr int32_t GalleryNotesSlot = 43;

// Font fields anywhere inside a control re-caption for the shown language.
void RecaptionFontFields(TControl* Control) {
  if (auto* Font = dynamic_cast<TGrid_FontCtrl*>(Control)) {
    UpdateFontCaption(Font);
    return;
  }
  if (auto* W = dynamic_cast<TWinControl*>(Control))
    for (int32_t I = 0; I < W->ControlCount(); ++I) RecaptionFontFields(W->Controls(I));
}

} // namespace

TSplitter_FolderTree* TFormMain::FolderTreeSplitterOfPage(int32_t PageNumber) {
  for (size_t I = 0; I < 7; ++I)
    if (FolderSplitterRows[I].Page == PageNumber) return FolderTreeSplitters[I].Get();
  return nullptr;
}

void TFormMain::BindPanelHooks() {
  // The folder-tree splitters: one per item page, right of its trees panel.
  for (size_t I = 0; I < 7; ++I) {
    const TFolderSplitterRow& R = FolderSplitterRows[I];
    auto* Trees = dynamic_cast<TControl*>(FindComponent(Str(R.TreesPanel)));
    TWinControl* Page = Trees ? Trees->Parent() : nullptr;
    if (!Page || FolderTreeSplitters[I].Get()) continue;
    auto Find = [this](const char* Name) {
      return Name ? dynamic_cast<TControl*>(FindComponent(Str(Name))) : nullptr;
    };
    FolderTreeSplitters[I] = CreateFolderTreeSplitter(Page, Trees, Find(R.FolderTree), Find(R.Grid),
                                                      Find(R.Properties), nullptr, nullptr);
  }

  TControlServices& S = ControlServices;
  const auto Old = std::make_tuple(S.UpdateFileItemIcon, S.RealignFolderSplitter,
                                   S.FolderLanguageTabCallback, S.GalleryInfoPanelHeight,
                                   S.StoreGalleryInfoPanelHeight, S.CaptionRelativeRootFolders);
  const auto OldLists =
      std::make_tuple(ItemListsHost.UpdateFileItemIcon, ItemListsHost.ImageListOfId);

  // A changed source or output name recomputes the row's icon at once.
  S.UpdateFileItemIcon = [](int32_t First, int32_t Last, TMFldStream* Stream) {
    if (Stream) UpdateFileItemIcons(*Stream, First, Last, false, true);
  };
  // Painting asks only for rows that have none yet.
  ItemListsHost.UpdateFileItemIcon = [](TMainStream_Info* Table, int32_t Row) {
    if (Table && Table->Stream) UpdateFileItemIcons(*Table->Stream, Row, Row, false, false);
  };
  ItemListsHost.ImageListOfId = [](int32_t Id) { return FileIconImageList(Id); };

  TWeak<TFormMain> Self(this);
  S.RealignFolderSplitter = [Self](int32_t PageNumber) {
    if (TFormMain* F = Self.Get())
      if (TSplitter_FolderTree* Sp = F->FolderTreeSplitterOfPage(PageNumber)) Sp->Realign();
  };
  S.FolderLanguageTabCallback = [](TObject* Panel) {
    RecaptionFontFields(dynamic_cast<TControl*>(Panel));
    return true;
  };
  // Bit 31 marks a hidden panel; the notes panel is never hidden, so only
  // the height counts.
  S.GalleryInfoPanelHeight = [] {
    return std::max<int32_t>(GetPanelSizeSetting(GalleryNotesSlot, 0) & 0x7FFFFFFF, 0);
  };
  S.StoreGalleryInfoPanelHeight = [](int32_t Height) {
    if (Height > 0) SetPanelSizeSetting(GalleryNotesSlot, Height);
  };

  // The rebuilt rows keep the tree's own texts; a panel names the
  // relative root folder after its kind.
  S.CaptionRelativeRootFolders = [](TControl* Control, const Str& Caption) {
    auto* Tree = dynamic_cast<TTreeNT*>(Control);
    if (!Tree) return;
    for (TTreeNTNode* N = Tree->Items()->GetFirstNode(); N; N = N->GetNext()) {
      const TNodeRow NR = NodeRow(N);
      if (NR.Table && NR.Row >= 0 &&
          (NR.Table->GetInteger(tcType, NR.Row) & ftRelativeRoot) == ftRelativeRoot)
        NR.Table->SetString(tcTitleR, NR.Row, Caption);
    }
    Tree->Invalidate();
  };

  FRestore.push_back([Old, OldLists] {
    TControlServices& R = ControlServices;
    std::tie(R.UpdateFileItemIcon, R.RealignFolderSplitter, R.FolderLanguageTabCallback,
             R.GalleryInfoPanelHeight, R.StoreGalleryInfoPanelHeight,
             R.CaptionRelativeRootFolders) = Old;
    std::tie(ItemListsHost.UpdateFileItemIcon, ItemListsHost.ImageListOfId) = OldLists;
  });
}
