/*
 * Builds the command bars, popup entries and caption labels of the item pages in code and connects
 * them to the main form and the host callbacks. MakeItemPageBars creates the controls, mostly from
 * the kPages table; BindItemPageBars then fills in callbacks, tree marks, command states and
 * captions, and expects the labels to exist because RefreshFilterCaptions skips those it cannot
 * find. Controls are found again by component name, which is the state the steps share, so a name
 * that already exists is reused or skipped. Callbacks stored in host structures hold the form
 * weakly, while handlers of the form's own controls hold it by reference.
 */
#include "ui/main/items/UZUD_181_ItemBars.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "project/files/UZUD_181_ImportExport_host.h"
#include "project/items/UZUD_181_GridFields_order.h"
#include "project/items/UZUD_181_GridFields_tables.h"
#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/items/UZUD_181_FileItems.h"
#include "ui/main/items/UZUD_181_FolderRefs.h"
#include "ui/main/items/UZUD_181_ItemChanges.h"
#include "ui/main/items/UZUD_181_ItemDrags.h"
#include "ui/main/items/UZUD_181_ItemImports.h"
#include "ui/main/items/UZUD_181_ItemLists.h"
#include "ui/main/items/UZUD_181_NewItems.h"
#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/navigation/UZUD_181_ItemTrees.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_PageChange.h"
#include "ui/main/project/UZUD_181_ProjectServices.h"
#include "ui/main/project/UZUD_181_SearchPathCommands.h"
#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/panels/UZUD_181_PanelFactory.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/StdCtrls.h"
#include "ui/vcl/TreeNT.h"

// Takes no form. The filter lambda reads Info_Executions when it is called, so callers get the
// folder value of that moment and not the one at binding time.
void BindItemListServices() {
  BindFileItemsServices();
  BindItemChangeServices();
  BindItemImportsServices();
  BindNewItemsServices();
  BindSearchPathServices();
  BindGroupCheckServices();
  ItemDragsHost.OpenDocument = OpenDocumentWithShell;
  // The time the execution-times tree stands on (stored with the list's
  // folder filter whether or not that filter is on).
  ItemListsHost.ExecutionTimeFilter = [] { return Info_Executions.Views[0].Filter.FolderValue; };
}

namespace {

// Gives null both when no component has the name and when one has it but is of another type.
// Callers here treat both cases as missing.
template <class T> T* Named(TFormMain& F, const std::string& Name) {
  return dynamic_cast<T*>(F.FindComponent(Str(Name)));
}

// A bar that already has this name is returned as it stands, and Parent and Top are then ignored.
// A new one is owned by the form, while Parent only decides where it is shown.
TToolBar* MakeBar(TFormMain& F, TWinControl* Parent, const std::string& Name, int32_t Top) {
  if (auto* Old = Named<TToolBar>(F, Name)) return Old;
  auto* Bar = new TToolBar(&F);
  Bar->Name = Str(Name);
  Bar->Flat = true;
  Bar->ShowCaptions = true;
  Bar->ButtonHeight = 22;
  // The bounds are set before the alignment and the parent, because Top decides the order among
  // the controls aligned to the top of the panel.
  Bar->SetBounds(0, Top, Parent->Width(), 24);
  Bar->SetAlign(alTop);
  Bar->SetParent(Parent);
  return Bar;
}

// A captioned button at the bar's end; Width from the caption.
TToolButton* AddButton(TFormMain& F, TToolBar* Bar, const std::string& Name, const char* Caption,
                       const char* Hint, TNotifyEvent Run, TToolButtonStyle Style = tbsButton) {
  // An existing button keeps its caption, hint and handler, and Run is dropped. AddItem differs
  // here: it gives an existing menu entry the new handler.
  if (auto* Old = Named<TToolButton>(F, Name)) return Old;
  auto* B = new TToolButton(&F);
  B->Name = Str(Name);
  B->SetStyle(Style);
  B->SetCaption(Str(Caption));
  B->Hint = Str(Hint);
  B->ShowHint = true;
  // An estimate of 6 pixels for each byte of the caption plus 12 for the margins, not a measured
  // width: "Add" gives 30, "Properties" gives 72.
  const int32_t Width = 12 + 6 * static_cast<int32_t>(std::string(Caption).size());
  // ButtonsWidth is read before the button joins the bar, so it still gives the end of the buttons
  // already there.
  B->SetBounds(Bar->ButtonsWidth(), 0, Width, 22);
  B->SetParent(Bar);
  B->OnClick = std::move(Run);
  return B;
}

// The popup of that name below the button, as the button's drop-down.
void DropDown(TFormMain& F, TObject* Sender, const std::string& PopupName) {
  // The popup is looked up at each click, so it may be created after the button. If the sender is
  // no tool button or the popup does not exist, the click does nothing.
  auto* B = dynamic_cast<TToolButton*>(Sender);
  auto* Menu = Named<TPopupMenu>(F, PopupName);
  if (!B || !Menu) return;
  // The button's lower left corner in screen coordinates, which is what Popup takes.
  const POINT P = B->ClientToScreen({0, B->Height()});
  // Set before the menu opens, so that handlers run while it is open can already see which button
  // it belongs to.
  Menu->SetPopupComponent(B);
  Menu->Popup(P.x, P.y);
}

// An entry that exists keeps its caption and place and only gets Run as its handler. Passing a
// null Run for such an entry therefore clears the handler it had.
TMenuItem* AddItem(TFormMain& F, TPopupMenu* Menu, const std::string& Name, const char* Caption,
                   TNotifyEvent Run, int32_t At = -1) {
  if (auto* Old = Named<TMenuItem>(F, Name)) {
    Old->OnClick = std::move(Run);
    return Old;
  }
  TMenuItem* I = NewItem(&F, Str(Caption), 0, std::move(Run), Str(Name));
  // Positions from 0 up to and including the count are inserted; the default -1 and anything past
  // the end are appended. With 3 entries, 3 inserts behind the last one and 4 is appended.
  if (At >= 0 && At <= Menu->Items()->Count())
    Menu->Items()->Insert(At, I);
  else
    Menu->Items()->Add(I);
  return I;
}

// The caption label over a list's trees holds two parts split by the byte
// 2: what the group filter lists, and the folder the list stands on (its
// folder tree's node, written by the folder filter). The folder follows the
// first part, in maroon, shortened in its middle when room is short.
class TFilterCaptionLabel : public TLabel {
public:
  using TLabel::TLabel;

protected:
  // Draws the whole label itself, so the separator byte does not reach the screen.
  void Paint() override {
    const std::string_view Text = Caption().View();
    const size_t Split = Text.find('\x02');
    // Without a separator Split is npos, and substr(0, npos) takes the whole caption: First is
    // then everything and Folder stays empty.
    const std::string First(Text.substr(0, Split));
    const std::string Folder(Split == std::string_view::npos ? std::string_view()
                                                             : Text.substr(Split + 1));
    RECT R = ClientRect();
    HDC DC = Canvas().Handle;
    SetBkMode(DC, TRANSPARENT);
    SelectObject(DC, Font().Handle());
    SetTextColor(DC, ColorToRGB(Enabled() ? Font().Color() : clGrayText));
    const UINT Flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    // DT_CALCRECT draws nothing and shrinks the rectangle to the text's extent. It works on a
    // copy, so that R still spans the whole label for the real drawing and only M tells where the
    // first part ends.
    RECT M = R;
    DrawTextA(DC, First.c_str(), static_cast<int>(First.size()), &M, Flags | DT_CALCRECT);
    DrawTextA(DC, First.c_str(), static_cast<int>(First.size()), &R, Flags);
    if (Folder.empty()) return;
    // The folder starts 8 pixels after the first part: if that ends at 60, the folder starts at
    // 68. A label no wider than 68 then shows the first part alone.
    R.left = M.right + 8;
    if (R.left >= R.right) return;
    SetTextColor(DC, Enabled() ? RGB(128, 0, 0) : ColorToRGB(clGrayText));
    DrawTextA(DC, Folder.c_str(), static_cast<int>(Folder.size()), &R,
              Flags | DT_PATH_ELLIPSIS);
  }
};

// One item page's trees: their bars' names and what they act on.
struct TPageTrees {
  int32_t Kind;            // the list (TItemListKind)
  int32_t GroupList;       // its group filter (gf*)
  // It also ends the names of the folder bar, the caption label and the expand and collapse
  // buttons. RefreshFilterCaptions, FilterCaptionLabel and RepaintAfterColourChange rebuild such
  // names from it, so a change here has to fit all of them.
  const char* Suffix;      // of the group filter names
  const char* GroupsPanel; // holds the groups tree
  const char* TreesPanel;  // holds the folder tree (null: none)
  // A pointer to member, so that the constant table needs no form; ExpandTree tests whether it is
  // null.
  TTreeNT* TFormMain::*FolderTree;
  int32_t TreeKind;        // FileFolderTreeKind of the folder tree
  // Kept apart from Suffix because the two can differ: the temporary files use "TempFiles" for
  // their bars and "FilesTemp" for the folder popup.
  const char* FilterSuffix; // of PUFolders_ / TB_Folders_..._GoToEdit
  const char* FilterButton; // the folder filter's button
  const char* Single;      // the folder filter's two entries
  const char* All;
  const char* SingleCaption;
  int32_t EditPage;        // the folder editing page (-1: none)
};

// The rows must live as long as the program, since the expand and collapse buttons keep pointers
// to them. A row without TreesPanel, as the INI entries have, may leave the fields behind it null,
// because MakeTreeBars returns before it reads them.
const TPageTrees kPages[] = {
    {ilFiles, gfFiles, "Files", "Pnl_TreeGroupsFiles", "Pnl_TreesFiles",
     &TFormMain::TreeFilesFoldersGridFiles, 1, "Files", "TB_FoldersFilter_Files", "PUFolders_Files_ListSingle",
     "PUFolders_Files_ListAll", "List records belonging to the selected folder",
     gePageFileFolders},
    {ilTempFiles, gfTempFiles, "TempFiles", "Pnl_TreeGroupsTempFiles", "Pnl_TreesTempFiles",
     &TFormMain::TreeFilesFoldersGridTempFiles, 4, "FilesTemp", "TB_FoldersFilter_TempFiles", "PUFolders_FilesTemp_ListSingle",
     "PUFolders_FilesTemp_ListAll", "List records belonging to the selected folder",
     gePageTempFolders},
    {ilLinks, gfLinks, "Links", "Pnl_TreeGroupsLinks", "Pnl_TreesLinks",
     &TFormMain::TreeLinksFoldersGridLinks, 2, "Links", "TB_FoldersFilter_Links", "PUFolders_Links_ListSingle",
     "PUFolders_Links_ListAll", "List records belonging to the selected folder",
     gePageLinkFolders},
    {ilRegs, gfRegs, "Regs", "Pnl_TreeGroupsRegs", "Pnl_TreesRegs",
     &TFormMain::TreeRegsFoldersGridRegs, 3, "Regs", "TB_FoldersFilter_Regs", "PUFolders_Regs_ListSingle",
     "PUFolders_Regs_ListAll", "List records belonging to the selected key", gePageRegKeys},
    {ilExecutions, gfExecs, "Execs", "Pnl_TreeGroupsExecs", "Pnl_TreesExecs",
     &TFormMain::TreeTimesFoldersGridExecs, 5, "Execs", "TB_FoldersFilter_Execs", "PUFoldersExecsListSingle",
     "PUFoldersExecsListAll", "List records belonging to the selected execution time", -1},
    {ilIniEntries, gfInis, "Inis", "Pnl_TreesInis", nullptr, nullptr, 0, nullptr, nullptr, nullptr,
     nullptr, nullptr, -1},
    {ilSpecialSystemChanges, gfSpecialSystemChanges, "SpecialSysChgs",
     "Pnl_TreeGroupsSpecialSystemChanges", "Pnl_TreesSpecialSystemChangesFolders",
     &TFormMain::TreeFoldersGridSpecialSystemChanges, 7, "SpecialSystemChanges",
     "TB_FoldersFilter_SpecialSystemChanges",
     "PUFoldersSpecialSystemChangesListSingle", "PUFoldersSpecialSystemChangesListAll",
     "List records belonging to the selected folder", -1},
};

// The expand and collapse of a page's tree act on that tree.
void ExpandTree(TFormMain& F, const TPageTrees& P, bool Expand) {
  // The form's handlers get a null sender, so the tree kind has to be set before the call to say
  // which tree is meant. It is not put back here afterwards.
  if (!P.FolderTree) return;
  F.FileFolderTreeKind = P.TreeKind;
  if (Expand)
    F.MIFolder_ExpandAllClick(nullptr);
  else
    F.MIFolder_CollapseAllClick(nullptr);
}

// The groups part and the folder part stand on their own: a missing groups panel skips only the
// first, and a missing folder panel ends the function with the first part done.
void MakeTreeBars(TFormMain& F, const TPageTrees& P) {
  const std::string S = P.Suffix;
  // The groups tree: its filter, what the filter shows, and the way to the
  // groups editing page.
  if (auto* Panel = Named<TWinControl>(F, P.GroupsPanel)) {
    TToolBar* Bar = MakeBar(F, Panel, "TBar_Groups_" + S, 0);
    // Copied into a local so that the handler holds the number itself and not the reference P.
    const int32_t List = P.GroupList;
    AddButton(F, Bar, "TB_GroupsFilter_" + S + "_All", "All", "List all records",
              [&F, List](TObject*) { F.ChooseGroupFilter(List, 0); });
    const std::string Popup = "PUGroups_" + S;
    AddButton(F, Bar, "TB_GroupsFilter_" + S + "_Select", "Filter", "Select groups list filter",
              [&F, Popup](TObject* Sender) { DropDown(F, Sender, Popup); });
    AddButton(F, Bar, "TB_Groups_" + S + "_GoToEdit", "Edit", "Go to edit page",
              [&F](TObject*) { F.GoToEditPage(gePageGroups); });
    // The label is created without text; RefreshFilterCaptions writes it later. A label the form
    // already has under this name is kept, with its own way of painting.
    if (!Named<TLabel>(F, "Lbl_GroupsFilter_" + S)) {
      auto* L = new TFilterCaptionLabel(&F);
      L->Name = Str("Lbl_GroupsFilter_" + S);
      // Top 24 puts the label directly under the groups bar, which takes the rows 0 to 23.
      L->SetBounds(0, 24, Panel->Width(), 16);
      L->SetAlign(alTop);
      L->Layout = tlCenter;
      L->SetParent(Panel);
    }
  }
  // This return also guards the lines below: a page without a folder tree has a null FilterSuffix,
  // and building a std::string from a null pointer is undefined.
  if (!P.TreesPanel) return;
  auto* Panel = Named<TWinControl>(F, P.TreesPanel);
  if (!Panel) return;
  // Below the groups tree's panel (the alignment keeps the order of the
  // tops).
  TToolBar* Bar = MakeBar(F, Panel, "TBar_Folders_" + S, 161);
  const std::string FS = P.FilterSuffix;
  const std::string Popup = "PUFolders_" + FS;
  // The folder filter's two entries in their own drop-down (the filter
  // commands give them their handlers).
  auto* Menu = Named<TPopupMenu>(F, Popup);
  // The entries are added only together with a new menu. Run on an existing one, the null handlers
  // would clear whatever the filter commands had set in the meantime.
  if (!Menu) {
    Menu = new TPopupMenu(&F);
    Menu->Name = Str(Popup);
    AddItem(F, Menu, P.Single, P.SingleCaption, nullptr);
    AddItem(F, Menu, P.All, "List all records", nullptr);
  }
  AddButton(
      F, Bar, P.FilterButton, "Filter",
      P.Kind == ilExecutions ? "List records of the selected execution time or all"
                             : "List records of the selected folder or all",
      [&F, Popup](TObject* Sender) { DropDown(F, Sender, Popup); }, tbsCheck);
  // Executions and special system changes have a folder tree but no page to edit its folders, so
  // they carry -1 and get no such button.
  if (P.EditPage >= 0) {
    const int32_t Page = P.EditPage;
    AddButton(F, Bar, "TB_Folders_" + FS + "_GoToEdit", "Edit", "Go to edit page",
              [&F, Page](TObject*) { F.GoToEditPage(Page); });
  }
  if (P.Kind == ilLinks)
    AddButton(F, Bar, "TB_FoldersCommon_Links", "Users", "Single User / Common folders",
              [&F](TObject* Sender) { DropDown(F, Sender, "PU_CommonView_Links"); });
  // The handlers keep this address after the function returns, so P must be an element of kPages
  // and not a temporary.
  const TPageTrees* Page = &P;
  AddButton(F, Bar, "TB_Expand_" + S, "+", "Expand all",
            [&F, Page](TObject*) { ExpandTree(F, *Page, true); });
  AddButton(F, Bar, "TB_Collapse_" + S, "-", "Collapse all",
            [&F, Page](TObject*) { ExpandTree(F, *Page, false); });
}

// The three forms of the file sources as a drop-down of their own.
void MakeSourceFormsMenu(TFormMain& F, TMainStream_Info& List, const std::string& Name) {
  // The menu's existence decides for its entries too: when it is there, nothing is added or bound
  // again.
  if (Named<TPopupMenu>(F, Name)) return;
  auto* Menu = new TPopupMenu(&F);
  Menu->Name = Str(Name);
  const struct {
    const char* Caption;
    TSourceForm Form;
  } Forms[] = {{"Make all file sources as absolute", sfAbsolute},
               {"Make all file sources as relative to Project Path", sfProjectRelative},
               {"Make all file sources as relative to Search Paths", sfSearchRelative}};
  // The handlers keep the list's address and work on its contents at the time of the click, so
  // List has to outlive the menu; the callers pass the global lists.
  TMainStream_Info* T = &List;
  int32_t I = 0;
  for (const auto& E : Forms) {
    const TSourceForm Form = E.Form;
    // Entries are named after the menu and a running number: "PUFilesSourceForms_0" is the
    // absolute form, "_1" the project path and "_2" the search paths.
    AddItem(F, Menu, Name + "_" + std::to_string(I++), E.Caption, [&F, T, Form](TObject*) {
      // Asked at click time and before anything is changed, so a refused click leaves all sources
      // as they were.
      if (F.RefuseDuringItemCommand()) return;
      MakeAllFileSources(*T, Form);
    });
  }
}

// Adds to bars and popups that the form already has; a missing one is skipped without affecting
// the others. Since AddButton places each new button at the bar's end, the order of the calls is
// the order from left to right.
void MakeFileBars(TFormMain& F) {
  using FM = TFormMain;
  // Turns a form method into an event handler. H is copied into the inner lambda because Cmd
  // itself is gone once this function returns; the form is held by reference, so the handlers may
  // only sit on controls that go with it.
  auto Cmd = [&F](void (FM::*H)(TObject*)) {
    return TNotifyEvent([&F, H](TObject* S) { (F.*H)(S); });
  };
  if (auto* Bar = Named<TToolBar>(F, "TBar_Grid_Files")) {
    AddButton(F, Bar, "TBFilesAddfiles", "Add", "Add files", Cmd(&FM::MIFilesAddfilesClick));
    AddButton(F, Bar, "TBDialogImport", "Insert", "Insert files from dialog (Ins)",
              Cmd(&FM::MIFilesInsertfilesClick));
    AddButton(F, Bar, "TBFilesImportFromFolder", "Load", "Load files from folder",
              Cmd(&FM::MIFilesSelectedfolderClick));
    AddButton(F, Bar, "TBNewVariableSource", "Var. source", "Insert variable source file",
              Cmd(&FM::TBNewVariableSourceClick));
    AddButton(F, Bar, "TBFilesRefreshList", "Refresh", "Reread files properties from system (F5)",
              Cmd(&FM::MIFilesRefreshlistClick));
    MakeSourceFormsMenu(F, Info_Files, "PUFilesSourceForms");
    AddButton(F, Bar, "TBFilesMakeRelative", "Sources", "Make all file sources as ...",
              [&F](TObject* S) { DropDown(F, S, "PUFilesSourceForms"); });
    AddButton(F, Bar, "TBFilesProperties", "Properties", "Properties of the selected files",
              [&F](TObject*) {
                // The refusal is tested first, then the stream, so the dialog opens only for a
                // list that has one.
                if (F.RefuseDuringItemCommand() || !Info_Files.Stream) return;
                ShowFileProperties(nullptr, &Info_Files, 0, Str("Files properties"), 0,
                                   TPropertySet{0, 1, 2, 3, 4, 5, 6, 7, 9, 14, 15, 25, 26, 61, 64});
              });
    AddButton(F, Bar, "TB_ShortcutCreate", "Create", "Create shortcut or linked execution",
              [&F](TObject* S) { DropDown(F, S, "PU_FileCreateLinked"); });
    AddButton(F, Bar, "TB_ShortcutGoTo", "Go to", "Go to shortcut or linked execution",
              [&F](TObject* S) { DropDown(F, S, "PU_FileGoToLinked"); });
    // Comes after the last AddButton, so the buttons already on the bar and the new ones are laid
    // out together.
    Bar->RepositionButtons();
  }
  // The temporary files get the shorter set: no properties, create or go-to buttons are added
  // here.
  if (auto* Bar = Named<TToolBar>(F, "TBar_Grid_TempFiles")) {
    AddButton(F, Bar, "TBFilesTempAddfiles", "Add", "Add files",
              Cmd(&FM::MIFilesTempAddfilesClick));
    AddButton(F, Bar, "TBFilesTempInsertfiles", "Insert", "Insert files from dialog",
              Cmd(&FM::MIFilesTempInsertfilesClick));
    AddButton(F, Bar, "TBFilesTempImportFromFolder", "Load", "Load files from folder",
              Cmd(&FM::MIFilesTempSelectedfolderClick));
    AddButton(F, Bar, "TBNewVariableSource_TempFiles", "Var. source",
              "Insert variable source file", Cmd(&FM::TBNewVariableSource_TempFilesClick));
    AddButton(F, Bar, "TBFilesTempRefreshList", "Refresh", "Reread files properties from system",
              Cmd(&FM::MIFilesTempRefreshlistClick));
    MakeSourceFormsMenu(F, Info_TempFiles, "PUFilesTempSourceForms");
    AddButton(F, Bar, "TBFilesTempMakeRelative", "Sources", "Make all file sources as ...",
              [&F](TObject* S) { DropDown(F, S, "PUFilesTempSourceForms"); });
    Bar->RepositionButtons();
  }
  // The lists' popups: adding, inserting and loading, the special entries,
  // the reread and the imported names.
  struct TEntry {
    const char* Name;
    const char* Caption;
    // A pointer to member, which Cmd binds to the form when the entry is added.
    void (FM::*Handler)(TObject*);
    // With 0 no shortcut is set, so an entry that already exists keeps the one it has.
    TShortCut Key;
  };
  // The order matters: the index in this array is passed on as the position in the menu.
  const TEntry FilesEntries[] = {
      {"MIFilesAddfiles", "Add files", &FM::MIFilesAddfilesClick, 0},
      {"MIFilesInsertfiles", "Insert files", &FM::MIFilesInsertfilesClick, VK_INSERT},
      {"MIFilesSelectedfolder", "Load files from folder", &FM::MIFilesSelectedfolderClick, 0},
      {"MIFilesVariablesourcefile", "Insert variable source file",
       &FM::MIFilesVariablesourcefileClick, 0},
      {"MIFilesUninstallationreference", "Additional uninstall reference",
       &FM::MIFilesUninstallationreferenceClick, 0},
      {"MIFilesRefreshlist", "Reread files properties from system", &FM::MIFilesRefreshlistClick,
       VK_F5},
  };
  const TEntry TempEntries[] = {
      {"MIFilesTempAddfiles", "Add files", &FM::MIFilesTempAddfilesClick, 0},
      {"MIFilesTempInsertfiles", "Insert files", &FM::MIFilesTempInsertfilesClick, VK_INSERT},
      {"MIFilesTempSelectedfolder", "Load files from folder",
       &FM::MIFilesTempSelectedfolderClick, 0},
      {"MIFilesTempVariablesourcefile", "Insert variable source file",
       &FM::MIFilesTempVariablesourcefileClick, 0},
      {"MIFilesTempUninstallationreference", "Additional uninstall reference",
       &FM::MIFilesTempUninstallationreferenceClick, 0},
      {"MIFilesTempRefreshList", "Reread files properties from system",
       &FM::MIFilesTempRefreshlistClick, VK_F5},
  };
  // The two tables differ in length and are passed as pointers, which lose the array size, so the
  // count travels with them.
  const struct {
    TPopupMenu* Menu;
    const TEntry* Entries;
    size_t Count;
  } Menus[] = {{F.PU_Files, FilesEntries, std::size(FilesEntries)},
               {F.PU_FilesTemp, TempEntries, std::size(TempEntries)}};
  for (const auto& M : Menus) {
    if (!M.Menu) continue;
    for (size_t I = 0; I < M.Count; ++I) {
      const TEntry& E = M.Entries[I];
      // New entries take the positions 0, 1, 2 and so on, and push what the popup held before
      // below them. An entry the popup already has stays where it is and only gets the handler.
      TMenuItem* Item = AddItem(F, M.Menu, E.Name, E.Caption, Cmd(E.Handler),
                                static_cast<int32_t>(I));
      if (E.Key) Item->SetShortCut(E.Key);
    }
    // The separator is added only if something follows these entries. A popup that had 2 others
    // now holds 8 with the 6 new ones, so it goes to position 6 and the others move to 7 and 8; a
    // popup of exactly 6 gets none.
    if (M.Menu->Items()->Count() > static_cast<int32_t>(M.Count) &&
        !Named<TMenuItem>(F, std::string(M.Menu->Name.c_str()) + "_AddSeparator"))
      AddItem(F, M.Menu, std::string(M.Menu->Name.c_str()) + "_AddSeparator", "-", nullptr,
              static_cast<int32_t>(M.Count));
  }
  // Appended at the end, since no position is given.
  if (F.PU_Files)
    AddItem(F, F.PU_Files, "MiFilesImportednames", "Imported names",
            Cmd(&FM::MiFilesImportednamesClick));
  // For the temporary files the entry is bound if the form has it, but not created here.
  if (auto* Item = Named<TMenuItem>(F, "MIFilesTempImportednames"))
    Item->OnClick = Cmd(&FM::MIFilesTempImportednamesClick);
}

// The six lists' buttons of the main tool bar (go to the list).
const struct {
  // The component name under which MakeListButtons creates the button and EnableItemListButtons
  // finds it again.
  const char* Name;
  const char* Caption;
  const char* Hint;
  // The page's place in the navigation tree, its levels separated by semicolons, as NavigateToPath
  // takes it.
  const char* Path;
} kListButtons[] = {
    {"TBGridFiles", "Files", "Files (Ctrl+Shift+F)", "Items to install;Files;Files"},
    {"TBGridFilesTemp", "Temp", "Temporary files (Ctrl+Shift+T)",
     "Items to install;Files;Temporary files"},
    {"TBGridLinks", "Links", "Links (Ctrl+Shift+L)", "Items to install;System changes;Links"},
    {"TBGridRegs", "Registry", "Registry (Ctrl+Shift+R)",
     "Items to install;System changes;Registry entries"},
    {"TBGridInis", "Ini", "Ini files", "Items to install;System changes;Ini files entries"},
    {"TBGridExecs", "Execs", "Executions (Ctrl+Shift+E)", "Items to install;Executions;Executions"},
};

// The bar's existence stands for all its buttons: once it is there, the function returns without
// looking at them singly.
void MakeListButtons(TFormMain& F) {
  if (!F.ToolBarMain || Named<TToolBar>(F, "ToolBar_Lists")) return;
  auto* Bar = new TToolBar(&F);
  Bar->Name = "ToolBar_Lists";
  Bar->Flat = true;
  Bar->ShowCaptions = true;
  // No alignment, because ArrangeMainToolBar is to move the bar; an aligned control would have its
  // position set by its parent.
  Bar->SetAlign(alNone);
  Bar->SetBounds(0, 1, 330, 24);
  Bar->SetParent(F.ToolBarMain);
  for (const auto& B : kListButtons) {
    const std::string Path = B.Path;
    AddButton(F, Bar, B.Name, B.Caption, B.Hint,
              [&F, Path](TObject*) { F.NavigateToPath(Str(Path)); });
  }
  Bar->RepositionButtons();
  // Its place is after the main bar's buttons and test language.
  F.ArrangeMainToolBar();
}

// The item lists' re-sort: a list shown in install order is sorted again
// when its rows' install indexes change.
void InstallResortCallbacks() {
  // The lambda captures nothing and sorts the table it is handed, so the same one serves each of
  // these lists. The registry list is not among them.
  for (TMainStream_Info* T :
       {&Info_Files, &Info_TempFiles, &Info_Links, &Info_Executions, &Info_IniEntries})
    T->OwnerCallback = [](TMainStream_Info* Table) {
      if (Table) ResortTable(*Table);
    };
}

// The ways back from the groups and images editing pages, at the end of
// their pages' bars (the go-to commands enable them).
void MakeReturnButtons(TFormMain& F) {
  const struct {
    const char* Bar;
    const char* Name;
    int32_t Page;
  } Returns[] = {{"ToolBar_Types_Groups", "TB_Group_GoFromEdit", gePageGroups},
                 {"TBarImages", "TB_Images_GoFromEdit", gePageImages}};
  for (const auto& R : Returns) {
    auto* Bar = Named<TToolBar>(F, R.Bar);
    // A missing bar and a button made earlier are both passed over; the second check keeps a
    // repeated run from adding a second button.
    if (!Bar || Named<TToolButton>(F, R.Name)) continue;
    auto* B = new TToolButton(&F);
    B->Name = Str(R.Name);
    B->Hint = "Return to items page";
    B->ShowHint = true;
    B->ImageIndex = 42; // the folder pages' "Back"
    B->SetBounds(Bar->ButtonsWidth(), 0, 23, 22);
    B->SetParent(Bar);
    // Copied because the handler runs long after the loop variable R is gone.
    const int32_t Page = R.Page;
    B->OnClick = [&F, Page](TObject*) { F.GoFromEditPage(Page); };
    // Starts disabled, as there is no page to return to until a go-to command has been used.
    B->SetEnabled(false);
  }
}

} // namespace

// The links, registry, executions and INI pages: their item buttons join
// the grid's bar beside "Order", captioned as the files pages' are, so that
// each item page has one command row.
void JoinItemButtons(TFormMain& F) {
  // Source and target of each page. A pair is handled only if both bars exist; otherwise its
  // buttons stay where they are.
  const struct {
    const char* From;
    const char* To;
  } Bars[] = {{"ToolBar_Links", "TBar_Grid_Links"},
              {"ToolBar_Regs", "TBar_Grid_Regs"},
              {"ToolBar_Execs", "TBar_Grid_Executions"},
              {"ToolBar_Inis", "TBar_Grid_IniEntries"}};
  // Buttons not named here are moved as well and keep the caption they have.
  const struct {
    const char* Button;
    const char* Caption;
  } Captions[] = {{"TBLinksAdd", "Add"},
                  {"TB_LinkedGoTo", "Linked file"},
                  {"TB_RelatedLinks", "Related"},
                  {"TBRegNewValue", "Add"},
                  {"TBExecNewValue", "Add"},
                  {"TB_ExecLinkedGoTo", "Linked file"},
                  {"TB_ExecRelatedLinks", "Related"},
                  {"TBInisAdd", "Add"}};
  for (const auto& B : Bars) {
    auto* From = Named<TToolBar>(F, B.From);
    auto* To = Named<TToolBar>(F, B.To);
    if (!From || !To) continue;
    // Collected first, because SetParent takes the button out of From while the loop would still
    // count through it. Moving number 0 makes the old number 1 the new 0, and the loop, going on
    // to 1, would skip it.
    std::vector<TToolButton*> Moving;
    for (int32_t I = 0; I < From->ControlCount(); ++I)
      if (auto* Button = dynamic_cast<TToolButton*>(From->Controls(I))) Moving.push_back(Button);
    for (TToolButton* Button : Moving) {
      for (const auto& C : Captions)
        if (Button->Name == Str(C.Button)) Button->SetCaption(Str(C.Caption));
      // The same estimate as in AddButton, but with a floor of 48: "Add" comes to 30 and is
      // widened to 48, "Linked file" comes to 78 and keeps that.
      const int32_t Width = 12 + 6 * static_cast<int32_t>(Button->Caption().Length());
      Button->SetBounds(To->ButtonsWidth(), 0, std::max(Width, 48), 22);
      Button->SetParent(To);
    }
    To->RepositionButtons();
    // The emptied bar is hidden and not deleted, so lookups by its name still work and a second
    // run finds no button to move.
    From->SetVisible(false);
  }
}

// May run again on the same form, since each step finds its controls by name and skips or reuses
// them. The caption labels are still empty afterwards; BindItemPageBars gives them their text.
void MakeItemPageBars(TFormMain& F) {
  for (const TPageTrees& P : kPages) MakeTreeBars(F, P);
  JoinItemButtons(F);
  MakeFileBars(F);
  MakeListButtons(F);
  MakeReturnButtons(F);
}

void BindFolderTreeMarks(TFormMain& F) {
  struct TMarks {
    TMainStream_Info* List;
    // The number under which GetTreeTable finds the row table behind the tree; it is not the
    // FileFolderTreeKind used in kPages.
    int32_t Slot;
    TTreeNT* TFormMain::*Tree;
  };
  static const TMarks kMarks[] = {{&Info_Files, 32, &TFormMain::TreeFilesFoldersGridFiles},
                                  {&Info_TempFiles, 35, &TFormMain::TreeFilesFoldersGridTempFiles},
                                  {&Info_Links, 30, &TFormMain::TreeLinksFoldersGridLinks},
                                  {&Info_Regs, 31, &TFormMain::TreeRegsFoldersGridRegs},
                                  {&Info_Executions, 48, &TFormMain::TreeTimesFoldersGridExecs}};
  // One binding per list for the run; it looks up the tree's current table
  // and form each time, so a rebuilt tree or a new form is followed.
  static TFolderTreeBinding Bindings[std::size(kMarks)];
  // Weak because the bindings last for the whole run and can outlive a form: after it is gone, Get
  // gives null and RepaintNode does nothing.
  static TWeak<TFormMain> Form;
  Form = TWeak<TFormMain>(&F);
  for (size_t I = 0; I < std::size(kMarks); ++I) {
    const TMarks M = kMarks[I];
    TFolderTreeBinding& B = Bindings[I];
    B.CurrentRows = [M] { return GetTreeTable(TTreeRef(M.Slot)); };
    // The node number is ignored and the whole tree is invalidated.
    B.RepaintNode = [M](int32_t) {
      TFormMain* Main = Form.Get();
      if (TTreeNT* Tree = Main ? Main->*M.Tree : nullptr) Tree->Invalidate();
    };
    // Only the nodes of this tree are found by an execution time and an execution's id, so the
    // other lists leave this callback unset. It gives -1 as long as the tree has no table.
    if (M.List == &Info_Executions)
      B.FindNodeByValue = [M](int32_t Time, int32_t ExecId) {
        const TMFldStream* T = GetTreeTable(TTreeRef(M.Slot));
        return T ? FindExecutionTimeRow(*T, Time, ExecId) : -1;
      };
    // The list keeps the address of the binding, which is why Bindings is static: a local array
    // would leave it dangling on return.
    M.List->FolderTree = &B;
  }
}

// Run after MakeItemPageBars. Handlers put into the host structures capture Self, since those
// structures do not go with the form; the popup's handlers capture F directly.
void BindItemPageBars(TFormMain& F) {
  TWeak<TFormMain> Self(&F);
  BindFolderTreeMarks(F);
  // The folder trees' marks and the folder filters compare the lists'
  // folder columns from the start, before any node is chosen.
  for (TMainStream_Info* T : {&Info_Files, &Info_TempFiles, &Info_Links, &Info_Regs,
                              &Info_Executions, &Info_SpecialSystemChanges})
    if (T->Views[0].Filter.FolderField.Empty()) PrepareListFolderFilter(*T);
  // The execution-times tree follows the executions: rebuilt when they
  // come or go, its node texts when a bound file's path changes.
  ItemChangeHost.RefreshExecutionTimesTree = [Self] {
    if (TFormMain* M = Self.Get()) M->RefreshExecutionTimesTree();
  };
  // Copies the callback set just above, so this line has to stay behind it. A later change to one
  // of the two does not reach the other.
  ItemDragsHost.RebuildExecutionTimesTree = ItemChangeHost.RefreshExecutionTimesTree;
  // Needs no form, only the table of the execution-times tree, slot 48 as in BindFolderTreeMarks.
  // While that table does not exist, the change is passed over.
  ItemChangeHost.ExecutionPathChanged = [](int32_t Id, const Str& Path) {
    if (TMFldStream* T = GetTreeTable(TTreeRef(48))) SetExecutionLinkText(*T, Id, Path);
  };
  ItemDragsHost.RefreshFilterCaptions = [Self] {
    if (TFormMain* M = Self.Get()) RefreshFilterCaptions(*M);
  };
  ImportExportHost.EnableItemToolButtons = [Self](bool On) {
    if (TFormMain* M = Self.Get()) EnableItemListButtons(*M, On);
  };
  // The grids' go-to buttons (images, groups) come back the same way.
  ControlServices.NavigateFromEdit = [Self](const Str&, const Str& Return) {
    TFormMain* M = Self.Get();
    if (!M) return;
    if (Return == Str("TB_Images_GoFromEdit"))
      M->GoToEditPage(gePageImages);
    else if (Return == Str("TB_Group_GoFromEdit"))
      M->GoToEditPage(gePageGroups);
  };
  InstallResortCallbacks();
  // The display colours repaint what they paint.
  auto Previous = PreferencesHost.ReapplyDisplayPreference;
  // Replaces the callback but keeps the former one by value and calls it first, for each
  // preference. The repaint here follows only for the four colours tested below.
  PreferencesHost.ReapplyDisplayPreference = [Self, Previous](TDisplayPreference Which) {
    if (Previous) Previous(Which);
    if (Which == dpSelRowFG || Which == dpSelRowBG || Which == dpShortcutBarBG ||
        Which == dpItemsGridBG)
      if (TFormMain* M = Self.Get()) RepaintAfterColourChange(*M);
  };

  // The execution-times tree's popup: delete what the time lists, expand
  // and collapse.
  if (auto* PU = Named<TPopupMenu>(F, "PUExecTimes")) {
    AddItem(F, PU, "MIExecTimes_Delete", "Delete",
            [&F](TObject* S) { F.MIExecTimes_DeleteClick(S); });
    AddItem(F, PU, "MIExecTimes_ExpandAll", "Expand all", [&F](TObject*) {
      // The same kind as the executions row of kPages, so the popup and the "+" and "-" buttons
      // act on one tree.
      F.FileFolderTreeKind = 5;
      F.MIFolder_ExpandAllClick(nullptr);
    });
    AddItem(F, PU, "MIExecTimes_CollapseAll", "Collapse all", [&F](TObject*) {
      F.FileFolderTreeKind = 5;
      F.MIFolder_CollapseAllClick(nullptr);
    });
    // The popup may already have a handler; it is kept and run before the form's own preparation
    // of the menu.
    TNotifyEvent Before = PU->OnPopup;
    PU->OnPopup = [&F, Before](TObject* S) {
      if (Before) Before(S);
      F.PUExecTimesPopup(S);
    };
  }
  // The bars' commands follow the lists as they are now.
  for (int32_t K : {ilFiles, ilTempFiles}) {
    TMainStream_Info* T = ItemListTable(K);
    if (!T || !T->Stream) continue;
    // The two groups of commands follow different counts, the first the rows and the second the
    // records, and each is off when its own count is 0.
    F.EnableItemListCommands(K, T->Stream->RowCount() > 0);
    F.EnableItemListRecordCommands(K, T->Stream->RecordCount() > 0);
  }
  F.UpdateFileLinkCommands();
  // Gives the labels their first text, as MakeTreeBars creates them without one.
  RefreshFilterCaptions(F);
}

// Writes the two-part caption that TFilterCaptionLabel splits again, so the separator byte has to
// be the same in both places.
void RefreshFilterCaptions(TFormMain& F) {
  for (const TPageTrees& P : kPages) {
    auto* L = Named<TLabel>(F, std::string("Lbl_GroupsFilter_") + P.Suffix);
    // The range is tested before GroupList is used as an index into GroupFilters; a page that
    // fails here is skipped and the rest still follow.
    if (!L || P.GroupList < 0 || P.GroupList >= gfListCount) continue;
    const TGroupFilterState& G = F.GroupFilters[P.GroupList];
    // The folder part: the folder the list stands on (also one chosen
    // before the label was made), else what the folder filter wrote.
    const TMainStream_Info* T = ItemListTable(P.Kind);
    const Str Folder = T ? ListCurrentFolder(*T, 0) : Str();
    // A view does not own its characters, so the old text has to be used up before SetCaption
    // replaces it.
    const std::string_view Old = L->Caption().View();
    const size_t Split = Old.find('\x02');
    // With the display "Core" and the folder "<OLDDIR>" the result is " Groups: Core", byte 2,
    // "<OLDDIR>". If the list names no folder, the old caption is copied from the separator
    // onwards, so that byte comes along and is not added again.
    Str Text = Str(" Groups: ") + G.Display;
    if (!Folder.Empty())
      Text = Text + "\x02" + Folder;
    else if (Split != std::string_view::npos)
      Text = Text + Str(Old.substr(Split));
    // An unchanged text is not set again, which spares the label a needless repaint.
    if (!(L->Caption() == Text)) L->SetCaption(Text);
  }
}

// Compares addresses, so Table must be one of the lists' own tables. The result is null for a null
// table, for a list that is not in kPages and for a label that has not been made.
TLabel* FilterCaptionLabel(TFormMain& F, const TMainStream_Info* Table) {
  for (const TPageTrees& P : kPages)
    if (Table && ItemListTable(P.Kind) == Table)
      return Named<TLabel>(F, std::string("Lbl_GroupsFilter_") + P.Suffix);
  return nullptr;
}

// Switches the six go-to-list buttons together; ImportExportHost reaches it through the callback
// set in BindItemPageBars. Buttons that do not exist are skipped.
void EnableItemListButtons(TFormMain& F, bool On) {
  for (const auto& B : kListButtons)
    if (auto* Button = Named<TToolButton>(F, B.Name)) Button->SetEnabled(On);
}

// Picks a window that can own a message: the control's own if it is showing and the main window is
// not minimized, else the page grid's, else the form's. The minimized state is asked of Windows
// separately, as Showing describes the control and its parents.
HWND GetMessageOwnerWindow(TFormMain& F, TWinControl* Control) {
  if (Control && Control->Showing() && !IsIconic(F.Handle())) return Control->Handle();
  return F.Grid_Pages ? F.Grid_Pages->Handle() : F.Handle();
}

// Invalidates the bars and labels by name, then the fixed panels and tabs, and finally the whole
// window. Names without a control, such as the INI page's folder bar, are skipped.
void RepaintAfterColourChange(TFormMain& F) {
  for (const TPageTrees& P : kPages) {
    for (const std::string& Name : {std::string("TBar_Groups_") + P.Suffix,
                                    std::string("TBar_Folders_") + P.Suffix,
                                    std::string("Lbl_GroupsFilter_") + P.Suffix})
      if (auto* C = Named<TControl>(F, Name)) C->Invalidate();
  }
  for (TPanel* P : {F.Pnl_SB_Files, F.Pnl_SB_TempFiles, F.Pnl_SB_Links, F.Pnl_SB_Regs,
                    F.Pnl_SB_Execs, F.Pnl_SB_Inis, F.Pnl_SB_Pages, F.Pnl_SB_BasicsLng})
    if (P) P->Invalidate();
  // The casts give both elements one type; without them the compiler could not deduce the type of
  // the braced list.
  for (TControl* C : {static_cast<TControl*>(F.TABWizardPages),
                      static_cast<TControl*>(F.TabBasicsLng)})
    if (C) C->Invalidate();
  // Nothing is redrawn while the form has no window yet. The flags only mark the form and all its
  // child windows as needing paint, and the painting follows with the next paint messages.
  if (HWND W = F.WindowHandle())
    RedrawWindow(W, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
