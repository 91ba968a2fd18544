// The builder's main form: its frame built from one component table (menus,
// the main tool bar, the left panel with the outlook bar, the procedures
// panel, the page title with its navigation bar and the page notebook),
// the command-line project, the start-up sequence and an orderly shutdown.
// What later areas add (trees, lists, handlers) comes as rows and calls,
// not layout code.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui/controls/Outlook.h"
#include "project/utils/UZUD_181_Utils_fonts.h"
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Dialogs.h"
#include "ui/vcl/Grids.h"
#include "ui/vcl/ImgList.h"
#include "ui/vcl/Menus.h"
#include "ui/vcl/TreeNT.h"
#include "ui/main/items/UZUD_181_ItemDrags.h"

class TFormMain;
class TMenuItem;
class TMMemStream;
class TMFldStream;
struct TInObj;
struct TGrid_Info;
class TMainNavigation;
struct TTreeBinding;
struct TObjsRows;
class TChangesDone;
class THlpHeader_Memo;
struct TMainStream_Info;
struct TMainStream_Info;
struct TScanDirSubRec;
struct TTypesGroupsPageNode;

// The classes a row of the component table makes.
enum TMainComponentKind : uint8_t {
  mkMenu,     // the main menu (one row)
  mkMenuItem, // an item; its parent is the menu or another item
  mkPanel,
  mkToolBar,
  mkToolButton,
  mkSplitter,
  mkOutlook,
  mkNotebook,
  mkMainSplitter, // the splitter right of the left panel (TMainSplitter)
  mkTreeSplitter, // the splitter under the outlook bar (TSplitter_GlobalHor)
  mkTree,         // a navigation tree (TTreeNT)
  mkDrawGrid,     // a settings grid (TDrawGrid)
  mkPopupMenu,    // a popup menu of the form; its items name it as parent
};

// One row: name, class, parent (empty: the form), align, unscaled bounds,
// caption or hint, handler, design state (visible, enabled), and the field
// of TFormMain it fills.
struct TMainComponentRow {
  const char* Name;
  TMainComponentKind Kind;
  const char* Parent;
  TAlign Align;
  int32_t Left, Top, Width, Height;
  const char* Caption;
  void (TFormMain::*Handler)(TObject* Sender);
  bool Visible;
  bool Enabled;
  void (*Bind)(TFormMain& Form, TComponent* Component);
  // A tool button's picture in the menu image lists; -1 for none.
  int32_t ImageIndex = -1;
};

// A row's binder that keeps its menu item in a member of the form.
template <TMenuItem* TFormMain::*Field> void BindMenuField(TFormMain& F, TComponent* C) {
  F.*Field = static_cast<TMenuItem*>(C);
}

const std::vector<TMainComponentRow>& MainComponentTable();
// The notebook's pages, one per page title of the navigation trees.
const std::vector<const char*>& MainNotebookPageNames();

// Calls into later areas, declared here with plain defaults; the start-up
// and shutdown call them in their order. The test records the order.
struct TMainWindowHost {
  std::function<void()> SetNewProjectDefaults;
  std::function<void()> LoadTreeDefinitions;
  std::function<void()> ShowIntroduction; // the introduction help
  std::function<void()> CloseSplash;      // the splash told to close
};
extern TMainWindowHost MainWindowHost;
void ResetMainWindowHost();

// Messages the builder posts to its main window to defer work to the next
// turn of the message loop (WParam 0). Any program can post them, so
// LParam is never taken for a pointer: 2983 names an entry of the form's
// own deferred-free queue, 2984 the 32-bit component id of a grid.
constexpr UINT MsgDeferredFree = 2983;
constexpr UINT MsgDeferredGroupToggle = 2984;

// The main splitter: it tells when a drag begins and when it ends, and a
// drag ends by the button's release, by Esc (the old size restored) or by
// the capture taken away; each drag's end is told exactly once.
class TMainSplitter : public TSplitter_GlobalMain {
public:
  explicit TMainSplitter(TComponent* AOwner) : TSplitter_GlobalMain(AOwner) {}
  TNotifyEvent OnBeginMove;
  TNotifyEvent OnEndMove;
  bool Moving() const { return FMoving; }

protected:
  void WndProc(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;

private:
  void EndMove();
  bool FMoving = false;
  bool FInButtonUp = false;
  POINT FDown{}, FLast{};
  HWND FOldFocus = nullptr;
};

class TFormMain : public TForm {
public:
  explicit TFormMain(TComponent* AOwner);
  ~TFormMain() override;

  // ---- Fields the table fills ----
  TMainMenu* MainMenu1 = nullptr;
  TMenuItem *File1 = nullptr, *Open1 = nullptr, *Save1 = nullptr, *SaveAs1 = nullptr,
            *Exit1 = nullptr, *View1 = nullptr, *MIPrev = nullptr, *MINext = nullptr,
            *Run1 = nullptr, *MIBuild = nullptr, *MITest = nullptr, *Tools1 = nullptr,
            *MIPreferences = nullptr, *Help1 = nullptr, *MIHelpContents = nullptr,
            *KEROhome1 = nullptr, *Onlinedocuments1 = nullptr, *MAbout = nullptr;
  TToolBar* ToolBarMain = nullptr;
  TToolButton *TBOpen = nullptr, *TBSave = nullptr, *TBBuild = nullptr;
  TPanel* PnlCBTestLng = nullptr;
  TPanel* PnlLeft = nullptr;
  TOutlook* OutlookMenu = nullptr;
  TSplitter* SplitterTree = nullptr;
  TPanel* PnlTitleTreeView = nullptr;
  TPanel* PnlTreeArea = nullptr;
  TMainSplitter* MainSplit = nullptr;
  TPanel* PnlLeftHelp = nullptr;
  TPanel* PnlPages = nullptr;
  TPanel* PnlMDITitle = nullptr;
  TToolBar* ToolBar_Navigation = nullptr;
  TPanel* PnlNBPages = nullptr;
  TNotebook* NBPages = nullptr;
  // The 32/64-bit package bars of the item pages, shown with IDEPlus64.
  TToolBar *ToolBar_32_64_Execs = nullptr, *ToolBar_32_64_Files = nullptr,
           *ToolBar_32_64_Inis = nullptr, *ToolBar_32_64_Links = nullptr,
           *ToolBar_32_64_Regs = nullptr, *ToolBar_32_64_SpecialSysChgs = nullptr,
           *ToolBar_32_64_TempFiles = nullptr;

  // ---- Objects of the form the controls use (published to ControlServices) ----
  TColorDialog* ColorDialog = nullptr;
  TFontDialog* FontDialog = nullptr;
  TOpenDialog* OpenFilesDlg = nullptr;
  TSaveDialog* SaveFileDialog = nullptr;
  TImageList *MenuBarEnabledImageList1 = nullptr, *MenuBarDisabled1 = nullptr;
  TImageList *EditorBarEnabledList = nullptr, *EditorBarDisabledList = nullptr;

  // ---- State ----
  Str ProjectPath;     // the open project's file; empty for a new one
  Str ProjectFileName; // its name alone
  // The run's own folders: temporary folder + "ZUD_" + tick count, made by
  // this builder alone, and its "Test" subfolder; removed at the end when
  // empty.
  Str WorkFolder;
  Str TestFolder;
  bool StartupDone = false;
  bool LayoutReady = false;
  bool ShutdownDone = false;
  bool StartupRan = false; // MainWindowStartup was entered

  // ---- Handlers of the table ----
  void Exit1Click(TObject* Sender);
  void Open1Click(TObject* Sender);
  void Save1Click(TObject* Sender);
  // Asks about unsaved changes, then for a project file, which it opens;
  // its folder becomes the last project folder.
  void OpenProjectCommand();
  void SaveAs1Click(TObject* Sender);
  void MAboutClick(TObject* Sender);
  void KEROhome1Click(TObject* Sender);
  void Onlinedocuments1Click(TObject* Sender);

  // ---- Web links ----
  // Opens an "http://" or "https://" address with the program associated
  // with ".htm" files, the address its one quoted argument (an empty
  // address starts the program alone); false for any other address or when
  // no program is found or started, with the reason in Why. The empty
  // "__.htm" it asks the shell about is made in the work folder and
  // removed again.
  bool OpenWebAddress(const Str& Address, Str* Why = nullptr);
  // The Help menu's web links: what stops one is told.
  void OpenHelpWebLink(const Str& Address);
  // Seams: the program the shell associates with a file, and its start
  // without waiting (tests replace both; no real browser is started).
  std::function<Str(const Str& File)> AssociatedProgram;
  std::function<bool(const Str& Program, const Str& Params)> StartProgram;

  // ---- Deferred work (messages 2983 and 2984) ----
  // Hides nothing, frees Object on a later turn of the message loop
  // (once, and only if it still lives then).
  void DeferFree(TComponent* Object);
  // The grid engine's hidden controls freed on a later turn.
  void DeferGridFrees();
  // Asks for the row group over row 0 of Grid to be toggled on a later turn.
  void DeferGroupToggle(TDrawGrid* Grid);
  // What 2984 does with a live grid (a seam; the default toggles the row
  // group that covers row 0).
  std::function<void(TDrawGrid* Grid)> ToggleGridGroup;
  int32_t DeferredFreeCount() const { return static_cast<int32_t>(FDeferred.size()); }

  // ---- Splitters ----
  void MainSplitBeginMove(TObject* Sender);
  void MainSplitEndMove(TObject* Sender);
  void MainSplitMoved(TObject* Sender);
  void TreeSplitMoved(TObject* Sender);
  // With Full false only the cover panel is made or freed.
  void MainSplitBeginMovePrc(bool Full);
  void MainSplitEndMovePrc(bool Full);
  // Stands over the pages while the main splitter is dragged.
  TWeak<TPanel> CoverPanel;

  // ---- Tab strips ----
  // The builder's tab look: height 23, white, the selected-tab font, the
  // tab painter and the right click that opens "PUEditLng".
  void InitStandardTabControl(TTabControl* Tab);
  void TabMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);

  // The seven 32/64-bit bars shown only with IDEPlus64 on.
  void ApplyIDEPlus64(bool On);

  // ---- Navigation: the trees, their pages and the history (navigation/) ----
  // The main tree beside the outlook bar, the help procedure trees, and the
  // folder and group trees of the group-filtered item pages.
  TTreeNT *TreeMainMenu = nullptr, *TreeHelpProc = nullptr, *Tree_HelpProc_Project = nullptr;
  TTreeNT *TreeFilesFoldersGridFiles = nullptr, *TreeFilesFoldersGridTempFiles = nullptr,
          *TreeLinksFoldersGridLinks = nullptr, *TreeRegsFoldersGridRegs = nullptr,
          *TreeTimesFoldersGridExecs = nullptr, *TreeFoldersGridSpecialSystemChanges = nullptr;
  TTreeNT *Tree_GroupsFiles = nullptr, *Tree_GroupsTempFiles = nullptr, *Tree_GroupsLinks = nullptr,
          *Tree_GroupsRegs = nullptr, *Tree_GroupsInis = nullptr, *Tree_GroupsExecs = nullptr,
          *Tree_GroupsSpecialSystemChanges = nullptr;
  TToolButton *TBPage_Prev = nullptr, *TBPage_Next = nullptr, *TBPageThis = nullptr;
  TMenuItem *PageP1 = nullptr, *PageN1 = nullptr, *PageT1 = nullptr;
  // The trees' bindings, the page titles and the tree title's icon.
  TMainNavigation* Navigation = nullptr;
  // Every tree gets its look, handlers and binding; the main tree shows
  // tree table 0 and the page of "Basics".
  void SetupNavigation();
  void InitStandardTree(TTreeNT* Tree);
  void InitGroupTreeColours(TTreeNT* Tree);
  void InitMainMenuTree(TTreeNT* Tree);
  void FolderNodeHint(TTreeNT* Tree, TTreeNTNode* Node, Str& Hint);
  void TreeViewChanged(TObject* Sender, TTreeNTNode* Node);
  void TreeViewExpanded(TObject* Sender, TTreeNTNode* Node);
  void TreeViewCollapsed(TObject* Sender, TTreeNTNode* Node);
  void TreeViewMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                         int32_t Y);
  bool TreeViewMouseClick(TTreeNT* Tree, TTreeNTNode* Node, int32_t X, int32_t Y);
  void TreeViewKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void TreeMainMenu_Change(TTreeNT* Tree, TTreeNTNode* Node, Str* SectionOut);
  void TreeMainMenu_Change_Global(TTreeNT* Tree, TTreeNTNode* Node);
  void OutlookMenuItemClick(TObject* Sender, const Str& Item);
  // The path of a node: "Global", the tree name and the captions from the
  // top down, joined by ";".
  Str GetNodePath(const TTreeNTNode* Node);
  Str CurrentNodePath();
  int32_t CurrentNodeNavigationId();
  bool NavigateToPath(const Str& Path);
  bool NavigateToNavigationId(int32_t Id);
  void ShowPageForNode(TTreeNT* Tree, const Str& Caption, int32_t Row, Str* SectionOut);
  void GoBackPage();
  void GoForwardPage();
  void ReplayCurrentPage();
  void PagePrevClick(TObject* Sender);
  void PageNextClick(TObject* Sender);
  void PageThisClick(TObject* Sender);
  // A row group of Grid opened (Expanded) or closed on the current page.
  void RecordGridStep(TDrawGrid* Grid, bool Expanded);
  // A grid of the current page shows one group alone (or all again): a
  // step of the page history, undone by Back.
  void RecordGroupNavigation(TDrawGrid* Grid, bool SingleGroupOn);
  void UpdatePageButtons();
  void SetPageHelpContext(int32_t Number);

  // ---- Project commands ----
  bool ProjectModified = false;
  // True when the caller may go on: nothing to save, saved, or discarded.
  // Cancel, and a Yes whose save failed or was cancelled, give false.
  bool AskSaveChanges();
  // Saves to the project's file (asks for one when it has none); true
  // when the file was written.
  bool SaveCurrentProject();
  bool SaveProjectAs();
  void SetProjectPath(const Str& Path);
  // "Pakrana " and, for a named project, " - " and its file name.
  void UpdateCaption();
  // Save1 and TBSave follow the project's modified mark.
  void EnableSaveCommands(bool Modified);
  // Reads the project at Path (messages through the project model).
  void OpenProject(const Str& Path);

  // The rest of the start-up, once every form exists: preferences, the
  // lists, the defaults, the placement, shown, then the command-line
  // project, then the splash told.
  void MainWindowStartup(const Str& CommandLineProject);
  // Stores the placements (first instance only), frees the lists. Runs
  // once; nothing reaches the lists after it.
  void MainWindowShutdown();

  // ---- The project road: commands, pages' settings, build (project/) ----
  // Build and test commands (project/UZUD_181_BuildCommands.cpp).
  TMenuItem *MIBuildsetupfile = nullptr, *MI_BuildOutputSingle = nullptr,
            *MI_BuildOutputSplitted = nullptr, *MI_BuildOutputCDImage = nullptr,
            *MI_BuildOutputExtension = nullptr, *MITestlayout = nullptr,
            *Layouttestwithfiles1 = nullptr, *MITestinstallation = nullptr, *MIPRGMODE = nullptr,
            *MIPRGMODE_LayoutTestCompileonly = nullptr,
            *MIPRGMODE_InstallationTestCompileonly = nullptr,
            *MIPRGMODE_LayoutTestViewInfoOnly = nullptr,
            *MIPRGMODE_InstallationTestViewInfoOnly = nullptr,
            *MIPRGMODE_CreateExeAddTestfile = nullptr, *MIPRGMODE_Checkprojectmessages = nullptr;
  void TBbuildClick(TObject* Sender);
  void TBTestClick(TObject* Sender);
  void TBTestCompleteSkipInstallClick(TObject* Sender);
  void TBTestCompleteClick(TObject* Sender);
  void TBTestUninstallerClick(TObject* Sender);
  void MIPRGMODE_LayoutTestCompileonlyClick(TObject* Sender);
  void MIPRGMODE_InstallationTestCompileonlyClick(TObject* Sender);
  void MIPRGMODE_LayoutTestViewInfoOnlyClick(TObject* Sender);
  void MIPRGMODE_InstallationTestViewInfoOnlyClick(TObject* Sender);
  void MIPRGMODE_CreateExeAddTestfileClick(TObject* Sender);
  void MIPRGMODE_CheckprojectmessagesClick(TObject* Sender);
  void MI_BuildOutputSingleClick(TObject* Sender);
  void MI_BuildOutputSplittedClick(TObject* Sender);
  void MI_BuildOutputCDImageClick(TObject* Sender);
  void MI_BuildOutputExtensionClick(TObject* Sender);
  void Grid_AdditionalCabsDblClick(TObject* Sender);
  // The four build-output items' tags: 1 when their output path is set.
  void UpdateBuildOutputTags();
  // Programmer-mode items follow bit 0x4000 of the programmer flags.
  void ApplyProgrammerMode(int32_t Flags);
  // Reports, programmer commands, the info window
  // (project/UZUD_181_ProjectReports.cpp).
  TMenuItem *MIImportedModules = nullptr, *MIInProcserversList = nullptr,
            *MISharedDLLsList = nullptr, *MIAddDebug = nullptr,
            *MIPRGMODE_ViewProjectInfo = nullptr, *MIPRGMODE_ViewProjectInfoexpanded = nullptr,
            *MIPRGMODE_CopyInfo = nullptr, *MIPRGMODE_HlpHistoryMemo = nullptr,
            *MIPRGMODE_Buildsourcepack = nullptr;
  TToolButton* TBAddDebug = nullptr;
  void MIImportedModulesClick(TObject* Sender);
  void MiFilesImportednamesClick(TObject* Sender);
  void MIFilesTempImportednamesClick(TObject* Sender);
  void MIInProcserversListClick(TObject* Sender);
  void MISharedDLLsListClick(TObject* Sender);
  void MIPRGMODE_ViewProjectInfoClick(TObject* Sender);
  void MIPRGMODE_ViewProjectInfoexpandedClick(TObject* Sender);
  void MIPRGMODE_CopyInfoClick(TObject* Sender);
  void MIPRGMODE_HlpHistoryMemoClick(TObject* Sender);
  void MIPRGMODE_BuildsourcepackClick(TObject* Sender);
  void MIAddDebugClick(TObject* Sender);
  void TBAddDebugClick(TObject* Sender);
  // The flag, MIAddDebug's check and TBAddDebug's down state together.
  void EnableInfoWindow(bool On);
  bool InfoWindowEnabled = false;
  bool HelpHistoryVisible = false;
  // The build commands' services and their part of start-up.
  void BindBuildCommands();
  void BuildCommandsStartup();
  // The test-language combo on the tool bar (owner-drawn language entries;
  // the languages commands fill it).
  TComboBox* CBTestLng = nullptr;
  void CreateTestLanguageCombo();
  void CBTestLngDrawItem(int32_t Index, const RECT& Rect, bool Selected);

  // New, open, reopen, exchange (project/UZUD_181_ProjectRoad.cpp).
  TMenuItem *NewPrj = nullptr, *MIReopenProject = nullptr, *MReopen = nullptr;
  TMenuItem* MReopenItems[8] = {}; // MReopen1 .. MReopen8
  TMenuItem *N_Road1 = nullptr, *N_Road2 = nullptr, *N_Road3 = nullptr;
  TMenuItem *Exporttext1 = nullptr, *Importtext1 = nullptr, *ExportTheme1 = nullptr,
            *Importtheme1 = nullptr, *MI_Groups_Import = nullptr, *MI_Groups_Export = nullptr,
            *MI_Groups_Predefined = nullptr, *MI_Groups_Import_TypicalFullCustom = nullptr,
            *MI_Groups_Import_MinimalFullCustom = nullptr;
  Str ProjectFolder; // the folder of ProjectPath
  // A project was read from a file (cleared by New).
  bool ProjectOpen = false;
  // The 32/64-bit listing of the item lists (1, 2 or 3), stored with the
  // project.
  int32_t ListBitness = 1;
  // The path each reopen item opens (its caption is only for show).
  Str ReopenPaths[8];
  // Nesting of project reads, writes and imports under way.
  int32_t RoadBusy = 0;
  // A close asked for while busy, run when the work ends.
  bool CloseWanted = false;
  // Set by the reader once the project it read is applied.
  bool LoadApplied = false;
  // Ignores changes before the start-up's end and while a project is read.
  void SetModified(bool Value);
  bool ProjectBusy() const;
  void CloseQuery(bool& CanClose);
  void RunPendingClose();
  // The project at Path, after the question about unsaved changes; true
  // when it was read. LoadProjectFile asks nothing.
  bool OpenProjectFile(const Str& Path);
  bool LoadProjectFile(const Str& Path);
  // The stores back to a new project's state; New asks first.
  void ResetProject();
  bool NewProjectCommand();
  void AfterProjectPathSet();
  // Every view refreshed after the stores were filled (by a read or New).
  void AfterProjectLoaded();
  void RefreshPagesAndTexts();
  // The project's introduction (a switched-off one only when forced).
  bool ShowProjectIntro(bool Force);
  // Reopen list and menu.
  void AddToReopenList(const Str& Path);
  void UpdateReopenMenu();
  void InitReopenMenu();
  // The project files' calls into this form, in place while it runs.
  void BindProjectRoad();
  void UnbindProjectRoad();
  std::shared_ptr<struct TImportExportHost> RoadSavedHost;
  // Every open cell edit of the form's grids stored into the project.
  void StorePendingCellEdits();
  // The listener of the three selection lists: a row ticked in column 0
  // becomes the only ticked row.
  void SelectionListChanged(TMMemStream* Sender, uint32_t Flags, int32_t Field, int32_t Row,
                            intptr_t Extra);
  bool SelectionListBusy = false;
  // The updating versions', support libraries' and option lists' listeners
  // (project/UZUD_181_PageSwitches.cpp).
  void VersionsListChanged(TMMemStream* Sender, uint32_t Flags, int32_t Field, int32_t Row,
                           intptr_t Extra);
  void SupportLibrariesChanged(TMMemStream* Sender, uint32_t Flags, int32_t Field, int32_t Row,
                               intptr_t Extra);
  void OptionListChanged(TMMemStream* Sender, uint32_t Flags, int32_t Field, int32_t Row,
                         intptr_t Extra);
  void SetSettingsListListeners(bool On);
  // ---- Item lists (ui/main/items/): one section per unit below ----
  // Adding, import, refresh and check commands run one at a time and hold
  // this for their whole run (TItemRunScope); closing meanwhile waits for
  // the end, as for a project read.
  int32_t ItemRunDepth = 0;
  bool ItemCommandRunning() const { return ItemRunDepth > 0; }
  // When an item command runs: its warning, and true (the caller then does
  // nothing). Table-changing commands, sorts, row drags, drops and New/Open
  // ask this first.
  bool RefuseDuringItemCommand();
  // ---- Image edit item (ui/main/languages/UZUD_181_ImagesPage) ----
  // "Edit image" outside the images popup: runs the images page's edit
  // command on its current row; enabled with it.
  TMenuItem* Editimage1 = nullptr;
  void BtnImageClick(TObject* Sender);
  // ---- Panel hooks (ui/main/project/UZUD_181_PanelHooks) ----
  // Binds the services the panels and lists call back into: the file
  // rows' display icons, the folder-tree splitters of the item pages (made
  // here), the folder panels' language-tab callback, the relative root
  // folders' caption and the gallery notes height.
  void BindPanelHooks();
  // The folder-tree splitter of an item page (100..105, 501); null: none.
  TSplitter_FolderTree* FolderTreeSplitterOfPage(int32_t PageNumber);
  TWeak<TSplitter_FolderTree> FolderTreeSplitters[7];
  // ---- New items and linked items (ui/main/items/UZUD_181_NewItems) ----
  // Start-up: the lists' add and insert commands, the go-to choice.
  void BindNewItems();
  // A new item of list Kind appended, or inserted at the grid's row.
  void NewItemCommand(int32_t Kind, bool Insert);
  void MILinksAddLinkClick(TObject* Sender);
  void MILinksInsertlinkClick(TObject* Sender);
  void MILinksLinktouninstallerClick(TObject* Sender);
  void MIRegAddRegistryValueClick(TObject* Sender);
  void MIRegInsertregistryvalueClick(TObject* Sender);
  void MIExecAddprogramexecutionClick(TObject* Sender);
  void MIExecInsertprogramexecutionClick(TObject* Sender);
  void MIExecUninstallerexecutionClick(TObject* Sender);
  void MIInisAddEntryClick(TObject* Sender);
  void MIInisInsertEntryClick(TObject* Sender);
  void MIFilesCreateshortcutClick(TObject* Sender);
  void MIFilesViewshortcutClick(TObject* Sender);
  // ---- Help authoring (ui/main/preferences/UZUD_181_HelpAuthoringCommands) ----
  TPopupMenu *PU_ShowHideHlpPanels = nullptr, *PU_ShowHideHlpPanels_Image = nullptr;
  TMenuItem *MI_HlpHeader_Next = nullptr, *MI_HlpHeader_Prev = nullptr,
            *MI_HlpHeader_Editmode = nullptr, *MIIntroductionDialog = nullptr;
  // Authoring items shown only in help-authoring mode; history items
  // enabled as the memo's history allows.
  void PU_ShowHideHlpPanelsPopup(TObject* Sender);
  void MI_HlpHeader_NextClick(TObject* Sender);
  void MI_HlpHeader_PrevClick(TObject* Sender);
  void MI_HlpHeader_EditmodeClick(TObject* Sender);
  void MI_HlpHeader_SelectAllClick(TObject* Sender);
  // Style, character and paragraph items: the item chosen says which.
  void MI_HlpHeader_FormatClick(TObject* Sender);
  void MI_HlpHeader_SaveTextNotCompressedClick(TObject* Sender);
  void MI_HlpHeader_SaveTextClick(TObject* Sender);
  void MI_HlpHeader_ReverttocompressedClick(TObject* Sender);
  void MI_HlpSaveImagesClick(TObject* Sender);
  void MI_HlpHeader_CreatechapternameClick(TObject* Sender);
  // Link, Remove and Insert items: the item chosen says which.
  void MI_HlpHeader_LinkClick(TObject* Sender);
  void MI_HlpHeader_CopyClick(TObject* Sender);
  void MI_HlpHeader_RenameClick(TObject* Sender);
  void MI_HlpHeader_RemoveClick(TObject* Sender);
  void MI_HlpHeader_InsertClick(TObject* Sender);
  void MI_HlpHeader_ViewAsTextClick(TObject* Sender);
  void MI_HlpHeader_TabsTreesClick(TObject* Sender);
  void MI_HlpHeader_CreateProjectTabClick(TObject* Sender);
  void MI_HlpHeader_GetProjecthelpfromClick(TObject* Sender);
  void MIIntroductionDialogClick(TObject* Sender);
  // The help memo the popup was opened on (null: none).
  THlpHeader_Memo* PopupHelpMemo();
  void BindHelpAuthoring();
  void UnbindHelpAuthoring();
  // ---- Project images page (ui/main/languages/UZUD_181_ImagesPage) ----
  TPanel* PnlGridImages = nullptr;
  TToolBar* TBarImages = nullptr;
  TToolButton *TBImages_Add = nullptr, *TBImages_Edit = nullptr, *TBImages_Remove = nullptr,
              *TBImages_Help = nullptr;
  TDrawGrid* Grid_Images = nullptr;
  TPopupMenu* PUImages = nullptr;
  TMenuItem *MIImagesAdd = nullptr, *MIImagesEdit = nullptr, *MIImagesRemove = nullptr;
  void BindProjectImages();
  // The data row of the images list the grid shows as current; -1: none.
  int32_t CurrentImageRow() const;
  void UpdateImageCommands();
  void MIImagesAddClick(TObject* Sender);
  void MIImagesEditClick(TObject* Sender);
  void MIImagesRemoveClick(TObject* Sender);
  void TBImages_HelpClick(TObject* Sender);
  void Grid_ImagesDblClick(TObject* Sender);
  // ---- Item-bar pictures (ui/res, published to the controls' tool bars) ----
  TImageList *ItemBarEnabledList = nullptr, *ItemBarDisabledList = nullptr;
  // ---- Additional cabinets and folder pages (ui/main/items/UZUD_181_AdditionalCabs,
  // UZUD_181_FolderPages) ----
  TPanel *Pnl_GridAdditionalCabs = nullptr, *PnlTBAdditionalCabs = nullptr;
  TToolBar* TBarAdditionalCabs = nullptr;
  TToolButton *TB_AddAdditionalCab = nullptr, *TB_EditAdditionalCab = nullptr,
              *TB_RemoveAdditionalCab = nullptr;
  TDrawGrid* Grid_AdditionalCabs = nullptr;
  TPopupMenu* PU_AdditionalCabs = nullptr;
  TMenuItem *MI_AddAdditionalCab = nullptr, *MI_EditAdditionalCab = nullptr,
            *MI_RemoveAdditionalCab = nullptr;
  void TB_AddAdditionalCabClick(TObject* Sender);
  void TB_EditAdditionalCabClick(TObject* Sender);
  void TB_RemoveAdditionalCabClick(TObject* Sender);
  // The row changed: the command states, then the cabinet's panel.
  void Grid_AdditionalCabsClick();
  void UpdateAdditionalCabCommands();
  void BindAdditionalCabs();
  // The list's panel into the cabinets page of Grid (other pages: nothing).
  void PlaceAdditionalCabsPanel(TDrawGrid* Grid);
  // The page's cell panel that holds the list, kept while the list is in it.
  std::shared_ptr<class TGridControlHold> AdditionalCabsHostHold;
  // The folder pages' buttons act on their page's tree.
  void TB_FileFolders_AddClick(TObject* Sender);
  void TB_FileFolders_EditClick(TObject* Sender);
  void TB_FileFolders_RemoveClick(TObject* Sender);
  void TreeFoldersFiles_MainDblClick(TObject* Sender);
  void TB_FoldersCommon_LinksMainClick(TObject* Sender);
  void BindFolderEditPages();
  // ---- Preferences and introduction (ui/main/preferences/UZUD_181_PrefsCommands) ----
  TMenuItem* MIEnvironmentcharset = nullptr;
  void Preferences1Click(TObject* Sender);
  void MIEnvironmentcharsetClick(TObject* Sender);
  // The character set dialog with the stored pair; on OK the choice is
  // stored and the environment fonts re-applied. True on OK.
  bool EnvironmentCharsetCommand();
  // The preferences window's and the intro editor's calls into the form.
  void BindPreferencesWindow();
  // Gives back what the binding replaced: nothing calls into a freed form.
  void UnbindPreferencesWindow();
  // ---- Help commands (ui/main/help/UZUD_181_HelpCommands) ----
  TMenuItem *Introduction2 = nullptr, *MIHelp_PageHelp = nullptr, *MIHelp_headers_None = nullptr,
            *MIHelp_headers_Page = nullptr, *MIHelp_headers_Float = nullptr,
            *Searchpaths1 = nullptr;
  // The help tab controls of the builder's and the project's help trees
  // (null until the help pane makes them).
  TTabControl *BuilderHelpTabs = nullptr, *ProjectHelpTabs = nullptr;
  // The mode the toolbar toggle returns to.
  int32_t RememberedHelpMode = 0;
  void MHelpContentsClick(TObject* Sender);
  void Introduction2Click(TObject* Sender);
  // The search-paths dialog over the project's search-path list.
  void Searchpaths1Click(TObject* Sender);
  void MI_ShowhelppanelsClick(TObject* Sender);
  void MI_HidehelppanelsClick(TObject* Sender);
  void MIHelp_FloatheadersClick(TObject* Sender);
  void TBHelpHeaderClick(TObject* Sender);
  void BuilderHelpTabChange(TObject* Sender);
  void ProjectHelpTabChange(TObject* Sender);
  // The form's help event (F1, WM_HELP): passed to the help system and
  // always handled, so the system's default never goes on to the owner.
  bool FormHelp(int32_t Context);
  // The help-header aliases, the procedures panel's toggles and the main
  // tool bar's help buttons.
  TMenuItem *MIHelp_headers = nullptr, *MIHelp_Noheaders = nullptr,
            *MIHelp_Floatheaders = nullptr, *HelpHeader1 = nullptr, *NoHelpHeaders1 = nullptr,
            *FloatingHelpHeader1 = nullptr, *MIHelp_ProceduresPanel = nullptr, *ProcHelp1 = nullptr,
            *MainMenu2 = nullptr, *Expandall1 = nullptr, *Collapseall1 = nullptr;
  TToolButton *TBHelpHeader = nullptr, *TB_ShowHelpProcedures = nullptr;
  // The popup of the main and help trees.
  TPopupMenu* PUTreeMain = nullptr;
  void MIHelp_ProceduresPanelClick(TObject* Sender);
  void ProcHelp1Click(TObject* Sender);
  void TB_ShowHelpProceduresClick(TObject* Sender);
  void MainMenu2Click(TObject* Sender);
  void Expandall1Click(TObject* Sender);
  void Collapseall1Click(TObject* Sender);
  // Go-to commands: each shows its list's page.
  void TBGridFilesClick(TObject* Sender);
  void TBGridFilesTempClick(TObject* Sender);
  void TBGridLinksClick(TObject* Sender);
  void TBGridRegsClick(TObject* Sender);
  void TBGridExecsClick(TObject* Sender);
  void TBGridInisClick(TObject* Sender);
  void MI_GOTOSpecialsystemchangesClick(TObject* Sender);
  void MI_GOTOVar_GEneralClick(TObject* Sender);
  void MI_GOTOVar_Conditional_MultipleClick(TObject* Sender);
  void MI_GOTOVar_Conditional_SingleClick(TObject* Sender);
  void MI_GOTOVar_ExpressionClick(TObject* Sender);
  void MI_GOTOVar_ReadingfilesClick(TObject* Sender);
  void MI_GOTOVar_ReadingIniFilesClick(TObject* Sender);
  void MI_GOTOVar_ReadingRegistryClick(TObject* Sender);
  void MI_GOTOVar_ReadingURLClick(TObject* Sender);
  void MI_GOTOVar_readingCABClick(TObject* Sender);
  void MI_GOTOVar_ReadingFileresourceClick(TObject* Sender);
  // Key preview: the wait box's buttons, the settings grids' row groups.
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  // The left panels keep their sizes (after start-up).
  void PnlLeftResize(TObject* Sender);
  void PnlLeftHelpResize(TObject* Sender);
  void PnlOutlookMenuResize(TObject* Sender);
  // The check marks of the help modes and the procedures panel's toggles.
  void ShowHelpModeChecks(int32_t Mode);
  void ShowProceduresPanelToggles(bool On);
  void BindHelpCommands();
  // Every stored panel size back (start-up).
  void RestorePanelSizes();
  // ---- Display preferences (ui/main/preferences/UZUD_181_DisplayPrefs) ----
  // The splitter beside the procedures panel, while that is shown.
  TSplitter* SplitterLeftHelp = nullptr;
  void ShowProceduresPanel(bool On);
  // What a changed display setting (TDisplayPreference) changes on the form.
  void ReapplyDisplayPreference(int32_t Which);
  void BindDisplayPreferences();
  // ---- Languages and the uninstaller layout test (ui/main/languages/UZUD_181_Languages) ----
  TMenuItem *MI_Languages = nullptr, *MI_Setdefaultlanguage = nullptr, *MISetTestlanguage = nullptr,
            *MILngSet = nullptr, *MILngRemove = nullptr, *MILngMakeDef = nullptr;
  // True while the uninstaller of the layout test runs.
  bool UninstallerTestRunning = false;
  void BindLanguages();
  void Editsetuplanguages1Click(TObject* Sender);
  void MI_SetdefaultlanguageClick(TObject* Sender);
  void PUEditLngPopup(TObject* Sender);
  void MILngRemoveClick(TObject* Sender);
  void MILngMakeDefClick(TObject* Sender);
  void ApplyLanguageListChanges(TMFldStream& NewList);
  void SetProjectLanguages(const TMFldStream& List);
  void RemoveLanguage(const Str& Code);
  void AskMakeDefaultLanguage(const Str& Code);
  bool MakeLanguageDefault(const Str& Code);
  void UpdateTestLanguageCombo();
  void CBTestLngChange(TObject* Sender);
  void UpdateTestLanguageCaption();
  void RunUninstallerTest();
  void EnableUninstallerTestButton(bool On);
  // ---- Variables: name lists, delimiters, references (ui/main/variables/) ----
  // Row of Name among every variable of the project, -1 when absent; the
  // name lists are rebuilt only after a change.
  int32_t FindVariable(const Str& Name);
  // The Variable delimiters command (menu and preferences).
  void Variabledelimiters1Click(TObject* Sender);
  TMenuItem* Variabledelimiters1 = nullptr;
  // The nine variable pages: grid, tool bar and popup of each kind, in the
  // pool's order (general, conditional, expression, file, INI, registry,
  // resource, URL, cabinet).
  TDrawGrid* VariableGrids[9] = {};
  TToolButton* VariableRemoveButtons[9] = {};
  TMenuItem* VariableRemoveItems[9] = {};
  void BindVariableLists();
  // Remove controls enabled when the kind's grid has rows.
  void UpdateVariableRemoveControls(int32_t Kind);
  // The popup of a conditional variable's value list: its commands act on
  // the list it was opened on, held weakly.
  TPopupMenu* PUItemVar = nullptr;
  void PUItemVarPopup(TObject* Sender);
  // ---- Drags, filters and go-to pages (ui/main/items/UZUD_181_ItemDrags) ----
  // Start-up: the grids as drag sources, the trees' drop handlers, the
  // filter and folder-mode menus, the go-to buttons.
  void BindItemDragDrop();
  void Grid_FilesStartDrag(TObject* Sender, TDragObject& Drag);
  void Grid_FilesDragOver(TObject* Sender, TObject* Source, int32_t X, int32_t Y, bool& Accept);
  // Drops on the folder trees (rows of the tree's own list, or a folder of
  // the same tree) and on the execution-time tree.
  void FolderTreeDragDrop(TTreeNT* Tree, TObject* Source, int32_t X, int32_t Y);
  void DropItemsOnExecutionTime(TTreeNT* Tree, TObject* Source, int32_t X, int32_t Y);
  // The distinct execution times of the dragged executions (taken when the
  // drag starts).
  std::vector<int32_t> DraggedExecTimes;
  void Grid_FilesDblClick(TObject* Sender);
  // The same for a double click at (X, Y) of G.
  void Grid_FilesDblClickAt(TDrawGrid* G, int32_t X, int32_t Y);
  // Folder filters: Kind as TItemListKind (files, temporary files, links,
  // registry, executions, special system changes).
  void SetFolderFilterOn(int32_t Kind, bool On);
  bool FolderFilterOn(int32_t Kind) const;
  // Group filters (gf* lists): the popup's entry chosen, and the groups
  // tree's node changed.
  TGroupFilterState GroupFilters[gfListCount];
  void ChooseGroupFilter(int32_t List, int32_t Entry);
  void ApplyGroupFilter(int32_t List);
  void TB_GroupsFilter_Files_AllClick(TObject* Sender);
  // Link folder modes (1 single-user, 2 common, 0 both) of the links page
  // and of the links folder page.
  int32_t LinkFolderMode = 1, LinksMainFolderMode = 1;
  void ChooseLinkFolderMode(bool MainPage, int32_t Entry);
  void ResetLinkFolderModes();
  void EnableLinkFolderModeButtons();
  void ApplyLinkFolderMode(int32_t V);
  void ApplyLinksMainFolderMode(int32_t V);
  // The editing pages and back (ge* pages).
  Str GoFromEditPaths[6];
  bool GoToEditPage(int32_t Page);
  bool GoFromEditPage(int32_t Page);
  // ---- Navigation trees from project data (ui/main/navigation/UZUD_181_NavTrees,
  // UZUD_181_FolderTrees, UZUD_181_ItemTrees) ----
  // Changes the files and temporary-files trees do not show yet (the
  // list's tree, the folder page's tree); the rebuilds set them to 0.
  int32_t PendingFilesTree = 0, PendingTempFilesTree = 0, PendingFilesMainTree = 0,
          PendingTempFilesMainTree = 0;
  // The folder filter a tree shows (0 all, 1 outside the common folders, 2
  // only common folders). Null: 0; the filter commands bind it.
  std::function<int32_t(TTreeNT* Tree)> FolderTreeFilterOf;
  // The image lists, the panels' folder trees and the page trees' bindings.
  std::shared_ptr<struct TNavTreesState> NavTrees;
  // Binds the trees' builders into the form, the panels and the folder
  // edits (start-up).
  void BindNavigationTrees();
  // Every tree built from project data (after a project was read or made).
  void RefreshProjectTrees();
  void RefreshFilesFolderTrees();
  void RefreshTempFilesFolderTrees();
  void RefreshLinksFolderTrees();
  void RefreshRegsFolderTrees();
  void RebuildPendingFilesTree();
  void RebuildPendingTempFilesTree();
  void RebuildPendingFilesMainTree();
  void RebuildPendingTempFilesMainTree();
  // One folder tree slot (30, 31, 32, 35, 44..47) from its folder table.
  void RebuildFolderSlot(int32_t Slot);
  void RefreshExecutionTimesTree();
  void RefreshSpecialChangesTree();
  void RefreshTypesGroupsTrees();
  // The group tree of one slot (37, 38..43, 50); null when not made.
  TTreeNT* TypesGroupsTreeOfSlot(int32_t Slot);
  // ---- Setup types and groups (ui/main/pages/UZUD_181_TypesGroupsPage) ----
  TPanel *Pnl_TypesGroupsTree = nullptr, *Pnl_TypesGroupsProps = nullptr,
         *Pnl_TypesGroupsHeader = nullptr;
  TToolBar* ToolBar_Types_Groups = nullptr;
  TToolButton *TB_NewType = nullptr, *TB_NewGroup = nullptr, *TB_TypesGroups_Edit = nullptr,
              *TB_TypesGroups_Delete = nullptr, *TB_Group_MoveUp = nullptr,
              *TB_Group_MoveDown = nullptr, *TB_Group_MarksDivider = nullptr,
              *TB_Group_MakeUnsel = nullptr, *TB_Group_MakeSelSel = nullptr,
              *TB_Group_MakeSelUnsel = nullptr, *ToolButton62 = nullptr, *TBHelpGroups = nullptr;
  TTreeNT* Tree_Types_Groups = nullptr;
  TDrawGrid *Grid_Types = nullptr, *Grid_Groups = nullptr;
  TPopupMenu* PUTreeTypesGroups = nullptr;
  TMenuItem *MI_Groups_AddType = nullptr, *MI_Groups_AddGroup = nullptr, *MI_Groups_Edit = nullptr,
            *MI_Groups_Remove = nullptr, *MI_Groups_SepFixed = nullptr,
            *MI_Groups_MarkFIXED = nullptr, *MI_Groups_UnmarkFIXED = nullptr,
            *MI_Groups_SwitchFIXED = nullptr, *MI_Groups_Hideingrid = nullptr,
            *MI_Groups_Showingrid = nullptr, *MI_Groups_SepMarks = nullptr,
            *MI_Groups_Unsel = nullptr, *MI_Groups_SelSel = nullptr, *MI_Groups_SelUnsel = nullptr,
            *MI_Groups_SepAppend = nullptr, *MI_Groups_Append = nullptr,
            *MI_Groups_SepOrder = nullptr, *MI_Groups_InstallationOrder = nullptr,
            *MI_Groups_Expandall = nullptr, *MI_Groups_Collapseall = nullptr;
  TMenuItem *MI_3264_List32 = nullptr, *MI_3264_List64 = nullptr, *MI_3264_List3264 = nullptr;
  TPopupMenu* PU_32_64_DropDown = nullptr;
  TToolButton* TB_3264[7] = {};
  // 1 the base group, 2 a type-kind node, 0 otherwise.
  int32_t TypesGroupsPageKind = 0;
  int32_t TypesGroupsGridClickDepth = 0;
  TTreeNT* TypesGroupsPopupTree = nullptr;
  // The groups the selected type or group installs and the choices it
  // offers, as the installer evaluates them (";" lists).
  Str AsInstallingGroups, AsInstallingChoices;
  void EvaluateAsInstalling(const Str& Name);
  // The seven current-group panels over the item lists: the selected
  // group's path, and the list's package bar kept at the right.
  void MakeCurrentGroupPanels();
  void CurrentGroupPanelResize(TPanel* Panel, TObject* Sender);
  void PnlFiles_CurrentGroupResize(TObject* Sender);
  void BindTypesGroupsPage();
  void UnbindTypesGroupsPage();
  // The page's own tree of types and groups (the tree builder's when bound).
  void RefreshTypesGroupsTree();
  bool TypesGroupsNodeInfo(TTreeNTNode* Node, TTypesGroupsPageNode& Info);
  bool SelectedTypesGroupsInfo(TTypesGroupsPageNode& Info, bool Popup);
  // The node of a table row selected again after a change rebuilt the tree.
  void ReselectTypeGroupNode(TMainStream_Info* Table, int32_t Row, const Str& OwnerName);
  void Tree_Types_Groups_Change(TTreeNT* Tree, TTreeNTNode* Node);
  void PUTreeTypesGroupsPopup(TObject* Sender);
  void TBAddTypeClick(TObject* Sender);
  void TBAddGroupClick(TObject* Sender);
  void MI_Groups_AddGroupClick(TObject* Sender);
  void TB_TypesGroups_EditClick(TObject* Sender);
  void MI_Groups_EditClick(TObject* Sender);
  void TB_TypesGroups_DeleteClick(TObject* Sender);
  void MI_Groups_RemoveClick(TObject* Sender);
  void TB_Group_MoveUpClick(TObject* Sender);
  void TB_Group_MoveDownClick(TObject* Sender);
  void MI_Groups_MarkFIXEDClick(TObject* Sender);
  void MI_Groups_UnmarkFIXEDClick(TObject* Sender);
  void MI_Groups_SwitchFIXEDClick(TObject* Sender);
  void TB_Group_MakeUnselClick(TObject* Sender);
  void TB_Group_MakeSelSelClick(TObject* Sender);
  void TB_Group_MakeSelUnselClick(TObject* Sender);
  void MI_Groups_UnselClick(TObject* Sender);
  void MI_Groups_SelSelClick(TObject* Sender);
  void MI_Groups_SelUnselClick(TObject* Sender);
  void MI_Groups_AppendClick(TObject* Sender);
  void MI_Groups_InstallationOrderClick(TObject* Sender);
  void MI_Groups_HideingridClick(TObject* Sender);
  void MI_Groups_ShowingridClick(TObject* Sender);
  void MI_Groups_ExpandallClick(TObject* Sender);
  void MI_Groups_CollapseallClick(TObject* Sender);
  void TBHelpTypeClick(TObject* Sender);
  void TBHelpGroupsClick(TObject* Sender);
  void Tree_Types_GroupsDblClick(TObject* Sender);
  void Tree_GroupsFilesDblClick(TObject* Sender);
  void Tree_Types_GroupsKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void Tree_Types_GroupsDragOver(TTreeNT* Sender, TObject* Source, int32_t X, int32_t Y,
                                 bool& Accept);
  void Tree_GroupsFilesDragOver(TTreeNT* Sender, TObject* Source, int32_t X, int32_t Y,
                                bool& Accept);
  void Grid_TypesClick(TObject* Sender);
  void Grid_GroupsClick(TObject* Sender);
  void MI_3264_List32Click(TObject* Sender);
  void MI_3264_List64Click(TObject* Sender);
  void MI_3264_List3264Click(TObject* Sender);
  // ---- Item imports (ui/main/items/UZUD_181_ItemImports) ----
  // The import menu: registry values from the registry, a text or a REG
  // file, INI entries from a file.
  TMenuItem *MM_ItemImports = nullptr, *TB_ImportRegsFromKeys = nullptr,
            *MITBRegImportfromRYTtext = nullptr, *MITBRegImportfromREGfile = nullptr,
            *TBImportIniEntries = nullptr, *TBLinks_ImportFromFolder = nullptr;
  void TBLinks_ImportFromFolderClick(TObject* Sender);
  void TB_ImportRegsFromKeysClick(TObject* Sender);
  void MIRegRYTtextClick(TObject* Sender);
  void MIRegREGfileClick(TObject* Sender);
  void TBImportIniEntriesClick(TObject* Sender);
  // ---- Folder trees and folder references (ui/main/items/UZUD_181_FolderTree,
  // UZUD_181_FolderRefs) ----
  // The folder context: 1 files, 2 links, 3 registry keys, 4 temporary
  // files, 5 execution times, 7 system changes; 100, 101, 102, 104 the
  // folder edit pages of the same tables. Set by the pages and trees.
  int32_t FileFolderTreeKind = 0;
  // Every folder reference changed by one folder edit, applied to the
  // items afterwards (ApplyFolderRenames).
  std::shared_ptr<TChangesDone> FolderRenameLog;
  // The folder trees' rebuild held while positive.
  int32_t FolderTreesHeld = 0;
  // The trees of the four folder edit pages (files, links, registry keys,
  // temporary files), set by those pages; and the folder row a tree node
  // stands for (null: the node's Data less 1).
  TTreeNT* FolderEditPageTrees[4] = {};
  std::function<int32_t(TTreeNT* Tree, TTreeNTNode* Node)> FolderNodeRowOf;
  // The trees rebuilt after a folder edit (null: nothing; the trees'
  // builder binds it).
  std::function<void(TMainStream_Info& Folders)> RebuildFoldersTree;
  TMainStream_Info* GetFolderContextTable();
  TTreeNT* GetFolderContextTree();
  // The folder row a tree node stands for (-1: none), the node's folder
  // key and whether it is a relative folder ("..": 1, "...": 2).
  int32_t FolderNodeRow(TTreeNT* Tree, TTreeNTNode* Node);
  int32_t SelectedFolderRow();
  // A new entry (no description) in the context's table, or in Table;
  // no warnings.
  bool AddFolderPath(const Str& Name, const Str& Path);
  bool AddFolderPathTo(TMainStream_Info& Table, const Str& Name, const Str& Path);
  // True when the table changed or nothing needed changing; a refused
  // edit says why (with Warn) and gives false.
  bool EditFolderEntry(TMainStream_Info& Table, int32_t Row, const Str& OldName, bool New,
                       bool Warn, const Str& NewDesc, const Str& NewPath, const Str& NewName,
                       const Str& OldDesc, const Str& OldPath);
  // Renames a folder and rewrites every path below it; without new name
  // and path removes it and everything below. True when a row changed.
  bool RenameFolderPaths(TMainStream_Info& Table, const Str& OldName, const Str& OldPath,
                         const Str& NewName, const Str& NewPath);
  void RemoveFolderEntry(TMainStream_Info& Table, int32_t Row);
  // Flags 2 new, 1 edit, 9 edit a relative folder, 4 move, 10 new
  // relative folder.
  void EditFolderCommand(int32_t Flags, int32_t Row, const Str& RelativeName, int32_t ParentRow);
  // The folder popup and the tools that share its commands.
  TPopupMenu* PUFolders = nullptr;
  TMenuItem *MIFoldersNewItem = nullptr, *MIFoldersEdititem = nullptr, *MIFoldersMove = nullptr,
            *MIFoldersRemove = nullptr, *MIFolders_Relative_Separator = nullptr,
            *MIFolders_AddUpper = nullptr, *MIFolders_AddRoot = nullptr,
            *Installationorder1 = nullptr, *MIFolder_ExpandAll = nullptr,
            *MIFolder_CollapseAll = nullptr;
  void PUFoldersPopup(TObject* Sender);
  void MIFoldersNewItemClick(TObject* Sender);
  void MIFoldersEdititemClick(TObject* Sender);
  void MIFoldersMoveClick(TObject* Sender);
  void MIFolders_AddUpperClick(TObject* Sender);
  void MIFolders_AddRootClick(TObject* Sender);
  void MIFoldersRemoveClick(TObject* Sender);
  void Installationorder1Click(TObject* Sender);
  void MIFolder_ExpandAllClick(TObject* Sender);
  void MIFolder_CollapseAllClick(TObject* Sender);
  void TreeFilesFoldersGridFilesDblClick(TObject* Sender);
  // The folder trees' selection: the list follows the node.
  void Tree_FileFolders_GridFilesChange(TTreeNT* Tree, TTreeNTNode* Node);
  void Tree_ExecTimesChange(TTreeNT* Tree, TTreeNTNode* Node);
  void Tree_SpecialSystemChangesChange(TTreeNT* Tree, TTreeNTNode* Node);
  void Tree_FolderEditPageChange(TTreeNT* Tree, TTreeNTNode* Node);
  // Start-up: the reference records, the describers, the popup on the
  // folder trees and their handlers.
  void BindFolderTrees();
  // The rename log applied to the items.
  void ApplyFolderRenames();
  bool AddRegistryKeyFolder(const Str& Path);
  // ---- File items and refresh (ui/main/items/UZUD_181_FileItems) ----
  // The Files menu: add, insert, the two special entries and the reread of
  // both file lists.
  TMenuItem *MM_Files = nullptr, *MM_FilesAddfiles = nullptr, *MM_FilesVariablesource = nullptr,
            *MM_FilesUninstallref = nullptr, *MM_FilesRefreshlist = nullptr,
            *MM_FilesTemp = nullptr, *MM_FilesTempAddfiles = nullptr,
            *MM_FilesTempVariablesource = nullptr, *MM_FilesTempUninstallref = nullptr,
            *MM_FilesTempRefreshlist = nullptr;
  void MIFilesAddfilesClick(TObject* Sender);
  void MIFilesInsertfilesClick(TObject* Sender);
  void Insertfiles1Click(TObject* Sender);
  void MIFilesTempAddfilesClick(TObject* Sender);
  void MIFilesTempInsertfilesClick(TObject* Sender);
  void MIFilesUninstallationreferenceClick(TObject* Sender);
  void MIFilesTempUninstallationreferenceClick(TObject* Sender);
  void MIFilesVariablesourcefileClick(TObject* Sender);
  void TBNewVariableSourceClick(TObject* Sender);
  void MIFilesTempVariablesourcefileClick(TObject* Sender);
  void TBNewVariableSource_TempFilesClick(TObject* Sender);
  void MIFilesRefreshlistClick(TObject* Sender);
  void MIFilesTempRefreshlistClick(TObject* Sender);
  // The font list's and the project reader's calls into these commands,
  // in place while the form runs.
  void BindFileItems();
  void UnbindFileItems();
  // ---- Item change handling (ui/main/items/UZUD_181_ItemChanges) ----
  // The seven lists' change handlers installed and the linked-item
  // commands put into their menus (again after each read or New: the
  // lists' menus may be made late).
  void BindItemChanges();
  void MIFilesCreateLinkedExecutionClick(TObject* Sender);
  void MIFilesGoToLinkedExecutionClick(TObject* Sender);
  void MILinksGotolinkedfileClick(TObject* Sender);
  void TB_ExecLinkedGoToClick(TObject* Sender);
  void TB_RelatedLinksClick(TObject* Sender);
  void TB_ExecRelatedLinksClick(TObject* Sender);
  // After a linked execution was made: its go-to commands are on.
  void EnableLinkedExecutionGoTo();
  // ---- Import from folders and shell drops (ui/main/items/UZUD_181_ItemImport.cpp) ----
  // "Load files from folder" into List (files or temporary files).
  void LoadFilesFromFolders(TMainStream_Info& List);
  void MIFilesSelectedfolderClick(TObject* Sender);
  void MIFilesTempSelectedfolderClick(TObject* Sender);
  // Scans one source folder into the list; false when cancelled.
  bool ImportFromFolder(TMainStream_Info& List, TScanDirSubRec& Scan, const Str& Source);
  // The files and folders of a shell drop into List at InsertPos (-1:
  // appended).
  void ImportDroppedFiles(TMainStream_Info& List, int32_t InsertPos, TDropFiles& Drop);
  // Offers Source as the local image of @T when Target lies under @T and
  // none is stored yet.
  void OfferLocalImagePath(const Str& TargetFolder, const Str& Source);
  // The two file grids accept shell drops (made here when no list made them).
  void BindFileDrops();
  // ---- Item lists: grids, commands, popups, status (ui/main/items/UZUD_181_ItemLists) ----
  // The six item grids (TItemGrid), their status panels and popups, in
  // list order: files, temporary files, links, registry, INI, executions.
  TDrawGrid *Grid_Files = nullptr, *Grid_TempFiles = nullptr, *Grid_Links = nullptr,
            *Grid_Regs = nullptr, *Grid_IniEntries = nullptr, *Grid_Executions = nullptr;
  TPanel *Pnl_SB_Files = nullptr, *Pnl_SB_TempFiles = nullptr, *Pnl_SB_Links = nullptr,
         *Pnl_SB_Regs = nullptr, *Pnl_SB_Inis = nullptr, *Pnl_SB_Execs = nullptr;
  TPopupMenu *PU_Files = nullptr, *PU_FilesTemp = nullptr, *PULinksGrid = nullptr,
             *PURegsGrid = nullptr, *PUInisGrid = nullptr, *PUExecsGrid = nullptr;
  // The control a list popup was last opened on (the item-creation commands).
  TWeak<TComponent> ItemPopupSource;
  // The grids made, bound to their tables, given the callbacks, handlers,
  // popups and status panels; run once at start-up.
  void BindItemLists();
  void Grid_FilesDrawCell(TObject* Sender, int32_t ACol, int32_t ARow, const RECT& Rect,
                          TGridDrawState State);
  void Grid_FilesMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                           int32_t Y);
  void Grid_FilesMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                         int32_t Y);
  void Grid_FilesMouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y);
  // The list commands on list Kind (TItemListKind 0..5).
  void RemoveSelectedItems(int32_t Kind);
  void ClearListedItems(int32_t Kind);
  void SelectAllItems(int32_t Kind);
  void AssignSelectionToPackage(int32_t Kind, int32_t Bits);
  void ShowShellMenuOfSelected(int32_t Kind);
  void ToggleInstallOrderColumn(int32_t Kind, bool Show);
  void RefreshItemListView(int32_t Kind);
  // The popups' enabling (OnPopup).
  void PU_FilesPopup(TObject* Sender);
  void PU_FilesTempPopup(TObject* Sender);
  void PULinksGridPopup(TObject* Sender);
  void PURegsGridPopup(TObject* Sender);
  void PUInisGridPopup(TObject* Sender);
  void PUExecsGridPopup(TObject* Sender);
  // The execution-times tree's popup (its tree and menu come with the
  // trees): "Delete" on for a selection under a before/after time.
  void PUExecTimesPopup(TObject* Sender);
  void MIExecTimes_DeleteClick(TObject* Sender);
  // Command enabling by the list's has-rows / has-records state.
  void EnableItemListCommands(int32_t Kind, bool HasRows);
  void EnableItemListRecordCommands(int32_t Kind, bool HasRecords);
  void UpdateFileLinkCommands();
  // Status panel texts: 1 and 3, and 2.
  void UpdateItemStatusCounts(int32_t Kind);
  void UpdateItemStatusListed(int32_t Kind);
  // Text 1, 2 or 3 of list Kind's status panel.
  Str ItemStatusText(int32_t Kind, int32_t Which) const;
  // The row-changed callback of list Kind.
  void ItemListRowChanged(int32_t Kind);
  std::shared_ptr<struct TItemListsState> ItemListsState;
  // Exchange commands.
  void ExportTextCommand();
  void ImportTextCommand();
  void ImportTextFile(const Str& Name);
  void ImportGroupsCommand();
  // The galleries' imports of a file from another folder.
  void ImportTextFromFile();
  void ImportThemeFromFile();
  void ImportGroupsFromFile();
  void ImportPredefinedGroups(const char* File);
  void EnableGalleryExports();
  void NewPrjClick(TObject* Sender);
  void MIReopenProjectClick(TObject* Sender);
  void MReopen1Click(TObject* Sender);
  void Saveprojecttext1Click(TObject* Sender);
  void Importprojecttext1Click(TObject* Sender);
  void Exporttheme1Click(TObject* Sender);
  void Importtheme1Click(TObject* Sender);
  void MI_Groups_ImportClick(TObject* Sender);
  void MI_Groups_ExportClick(TObject* Sender);
  void MI_Groups_Import_TypicalFullCustomClick(TObject* Sender);
  void MI_Groups_Import_MinimalFullCustomClick(TObject* Sender);

  // Page change, item selection and fonts
  // (project/UZUD_181_PageChange.cpp, UZUD_181_PanelSizes.cpp,
  // UZUD_181_EmbeddedFonts.cpp).
  // An item grid's current row or selection changed: the table's view 0
  // follows the grid, then the list refreshes what shows its selection.
  void ItemGridSelectionChanged(TDrawGrid* Grid, const RECT& Rect);
  // Every item list's table forwards its selection to the list's refresh;
  // the item grids get the selection handler when they are made.
  void BindItemSelection();
  // The resize handler of a panel of the item pages, by its name (false:
  // no size is kept for it); panels made later call it themselves.
  bool BindItemPanelSize(TControl* Panel);
  // The embedded fonts list on the installer pages' grid.
  TPanel* Pnl_GridEmbeddedFonts = nullptr;
  TToolBar* TBarEmbeddedFonts = nullptr;
  TToolButton *TB_AddEmbeddedFont = nullptr, *TB_RemoveEmbeddedFont = nullptr;
  TPopupMenu* PUEmbeddedFonts = nullptr;
  TMenuItem *MI_Addfontfile = nullptr, *MI_Removefontfile = nullptr;
  void TB_AddEmbeddedFontClick(TObject* Sender);
  void MI_AddfontfileClick(TObject* Sender);
  void TB_RemoveEmbeddedFontClick(TObject* Sender);
  void MI_RemovefontfileClick(TObject* Sender);
  // The add command is on only when the file records can be made; remove
  // only with a font in the list.
  void UpdateEmbeddedFontCommands();
  // The help procedure trees: the chosen topic shown, and remembered for
  // the help tab above its memo.
  void TreeProcHelp_Change(TTreeNT* Tree, TTreeNTNode* Node);
  void Tree_HelpProc_Project_Change(TTreeNT* Tree, TTreeNTNode* Node);
  void BindEmbeddedFonts();
  // The main tool bar's buttons in their order, the test language's panel
  // after them.
  TToolButton *ToolButton1 = nullptr, *TBExportText = nullptr, *TBImportText = nullptr,
              *TB_ImportExportGroups = nullptr, *TBTest = nullptr,
              *TBTestCompleteSkipInstall = nullptr, *TBTestComplete = nullptr,
              *TBTestUninstaller = nullptr;
  TPopupMenu* PU_Groups_ImportExport = nullptr;
  void TB_ImportExportGroupsClick(TObject* Sender);
  void ArrangeMainToolBar();
  // The test buttons follow their menu commands.
  void SyncTestButtons();

  // Installer page switches and the settings grids
  // (project/UZUD_181_PageSwitches.cpp).
  // Whether a click on a page node's check box toggles it; the page follows.
  bool MainTreeClickFilter(TTreeNTNode* Node, TMFldStream* Table, int32_t Row);
  // The page switch text stored, the checks and the pages view following.
  void SetInstallerPagesText(const Str& Text);
  // The installer form tree's checks from the installer pages table.
  void SyncPageChecks();
  void BindPageSwitches();
  void UnbindPageSwitches();
  TDrawGrid *Grid_Basics = nullptr, *Grid_BasicsLng = nullptr, *Grid_Pages = nullptr;
  void Grid_PagesDrawCell(TObject* Sender, int32_t ACol, int32_t ARow, const RECT& Rect,
                          TGridDrawState State);
  void Grid_PagesTopLeftChanged(TObject* Sender);
  void Grid_PagesSelectCell(TObject* Sender, int32_t ACol, int32_t ARow, bool& CanSelect);
  // A panel put into the grid row whose cells Cells are, hidden or shown.
  void PlaceGridRowPanel(TDrawGrid* Grid, TWinControl* Panel, TInObj* Cells, bool Hidden);
  // Run once at start-up: the settings grids get their rows.
  void BuildBasicsGrids();
  // The built grids show the project's values anew.
  void RefreshBasicsGrids();
  bool BasicsGridsBuilt = false;
  std::shared_ptr<TGrid_Info> GridInfos[3];
  // The properties panels' services and their start-up
  // (project/UZUD_181_PanelHosts.cpp).
  void PublishPanelServices();
  void CreatePropertiesPanels();
  // Item page panel sizes (project/UZUD_181_PanelSizes.cpp).
  void BindPanelSizes();
  void ItemPanelResized(TControl* Panel, int32_t Slot, bool IsWidth, int32_t Lock);
  // Stores a panel's size under the slot of its name (false: none).
  bool StoreItemPanelSize(TControl* Panel);
  // Installed by a properties splitter on its panel; Previous is the
  // panel's handler before it.
  void PropertiesPanelResize(TWinControl* Panel, const TNotifyEvent& Previous);
  bool LockItemPanels = false;
  // Drops on the folder trees (all accepted) and the execution-time trees;
  // the notebook's page change.
  void BindItemDrops();
  void NBPagesPageChanged(TObject* Sender);
  void TreeFilesFoldersGridFilesDragOver(TTreeNT* Sender, TObject* Source, int32_t X, int32_t Y,
                                         bool& Accept);
  void TreeTimesFoldersGridExecsDragOver(TTreeNT* Sender, TObject* Source, int32_t X, int32_t Y,
                                         bool& Accept);
  bool PanelLockBusy = false;
  // The search paths page: its grid, buttons and popup.
  TPanel* Pnl_InputPaths = nullptr;
  TDrawGrid* Grid_Paths = nullptr;
  TToolBar* TBarInputPaths = nullptr;
  TToolButton *TBInputPaths_Add = nullptr, *TBInputPaths_Edit = nullptr,
              *TBInputPaths_Remove = nullptr, *TBPathsUp = nullptr, *TBPathsDown = nullptr;
  TPopupMenu* PUInputPathsPopup = nullptr;
  TMenuItem *MIInputPaths_Add = nullptr, *MIInputPaths_Edit = nullptr,
            *MIInputPaths_Remove = nullptr, *MIInputPaths_Moveup = nullptr,
            *MIInputPaths_Movedown = nullptr;
  void BtnInputPaths_AddClick(TObject* Sender);
  void BtnInputPaths_RemoveClick(TObject* Sender);
  void BtnInputPaths_EditClick(TObject* Sender);
  void BtnPathsUpClick(TObject* Sender);
  void BtnPathsDownClick(TObject* Sender);
  void Grid_PathsSelectCell(TObject* Sender, int32_t ACol, int32_t ARow, bool& CanSelect);
  // The buttons and menu items for search path Row (-1: none) selected.
  void UpdatePathButtons(int32_t Row);
  // -1 when there is no search path, else the grid's current data row.
  int32_t GetCurrentSearchPathRow();
  // The test runs reach this window: its handle for their end message,
  // its test folder, its build commands (project/UZUD_181_TestCommands.cpp).
  // Undone at shutdown.
  void BindTestRuns();
  void UnbindTestRuns();

  // ---- Installer form pages (project/UZUD_181_InstallerPages.cpp) ----
  // The language tabs over the pages grid and the basics-language grid,
  // and the status panels under them that show a font cell's font.
  TTabControl *TABWizardPages = nullptr, *TabBasicsLng = nullptr;
  TPanel *Pnl_SB_Pages = nullptr, *Pnl_SB_BasicsLng = nullptr;
  // When set, every page procedure shows this row table instead of its
  // own (the help links run a procedure again for the table they name).
  const TObjsRows* GridRowsOverride = nullptr;
  // While positive the page procedures only record what they would show.
  int32_t GridsLock = 0;
  // The last index shown per kind (TPageGridKind), -1 for none; and the
  // row table each kind would show (kept also while locked).
  int32_t CurrentGridIndex[6] = {-1, -1, -1, -1, -1, -1};
  const TObjsRows* RequestedGridRows[6] = {};
  // The page kind procedure 7 remembered (the folder commands' table).
  int32_t CurrentFolderPageKind = 0;
  // Raised around each refresh of the settings grids: a refresh caused
  // by a refresh does not run again inside it.
  int32_t PagesRefreshCount = 0;
  bool LanguageTabEcho = false;
  // The font a status panel shows (its tag's record).
  TFontNameCharsetInfo PagesIndicatorFont, BasicsLngIndicatorFont;
  // Procedure N of the navigation's table with the node's parameter.
  void RunPageProcedure(int32_t Proc, int32_t Param, TTreeBinding* Binding);
  // The row table of Kind at Index shown in its grid.
  void ShowPageGridTable(int32_t Kind, int32_t Index);
  void BindInstallerPages();
  void UnbindInstallerPages();
  // Every pending cell edit of the pages grid stored.
  void RefreshPagesGrid();
  void RefreshLanguageTabs(int32_t Flags);
  void RefreshBasicsGrid();
  void RefreshAllPageGrids();
  void FillLanguageTabs();
  void UpdateUninstallPageChecks();
  void BuildInstallerPagesList();
  void ShowFontIndicator(TControl* FontControl);
  void RunGridRowCallbackWithTabs(TControl* Cell,
                                  const std::function<void(TControl*, int32_t)>& Op);
  void ToggleGridRowGroup(TControl* RowButton);
  void TABWizardPagesChanging(TObject* Sender, bool& AllowChange);
  // The tab handlers of every kind of the pages grid and of the basics
  // language grid.
  void TABWizardPagesChange(TObject* Sender);
  void TabBasicsLngChange(TObject* Sender);
  // The text edit of the first row of the basics grid's table that has
  // one (null: none).
  TCustomEdit* BasicsRowEdit();
  // "Set languages".
  void BtnLngSetClick(TObject* Sender);
  // The main form's panels put into the rows of the settings grids' tables
  // that hold them, once such a table is shown.
  void PlaceNamedGridPanels(TDrawGrid* Grid);

  // ---- The frame around the pages (UZUD_181_MainFrame.cpp) ----
  // The "Procedures" title over the procedures panel: its search square
  // opens the help navigator, its close square hides the panel.
  TPanel* PnlProceduresTitle = nullptr;
  void ProceduresTitleMouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y);
  void ProceduresTitleMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift,
                                int32_t X, int32_t Y);
  // The history's buttons on the main tool bar.
  TToolButton *TBPagePrev = nullptr, *TBPageNext = nullptr;
  // "Add languages" of the Run menu (the "Set languages" command).
  TMenuItem* MI_Addlanguages = nullptr;
  // The remote extensions' list, in its row of the basics grid.
  TPanel* Pnl_ExtensionCab = nullptr;
  TDrawGrid* Grid_ExtensionCabs = nullptr;
  void BindExtensionCabs();
  // The eleven shared fonts (UZUD_181_MainFrame.h) and the pictures the
  // form keeps.
  TFont* SharedFonts[11] = {};
  std::shared_ptr<struct TMainFramePictures> FramePictures;
  void CreateFramePictures();
  void LoadThemeImages();
  // The frame's parts made at start-up: the pages' splitters, the
  // procedures title, the history's buttons and the item lists' row
  // cursor.
  void BindMainFrame();
  // The environment font and character set on the grids, trees and
  // panels; the language tabs' fonts.
  void ApplyEnvironmentFont();
  void ApplyLanguageTabFonts();
  // The frame's window messages; true when answered.
  bool FrameMessage(TMessage& Message);
  // The page procedure held back while a settings grid was busy, run once
  // it is done.
  void SchedulePageProcedure();
  void RunPendingPageProcedure();

  // The id of "RYT_GETMAINHANDLE", answered with the form's own handle.
  static UINT GetMainHandleMessage;

protected:
  void WndProc(TMessage& Message) override;

private:
  void BuildFromTable();
  void CreateSharedObjects();
  void PublishControlServices();
  void WithdrawControlServices();
  void RunDeferred(LPARAM Key);
  struct TDeferred {
    LPARAM Key;
    TWeak<TComponent> Object;
    bool Grid; // the grid engine's queue instead of one object
  };
  std::vector<std::unique_ptr<TFont>> FFonts;
  std::vector<std::function<void()>> FRestore; // the services record as it was
  TFont *TabSelectedFont = nullptr, *TabNotSelectedFont = nullptr, *TextFont = nullptr,
        *SmallFont = nullptr, *WaitFont = nullptr, *GroupCaptionFont = nullptr,
        *RowCaptionFont = nullptr;
  TMemBitmap FButtonBitmaps[4] = {};
  TBmpFrame FGalleryIcons{};
  TMemBitmap FRulerGlyphs{}; // the rich-text rulers' markers
  std::vector<TDeferred> FDeferred;
  LPARAM FNextDeferKey = 1;
};

// The text after the program path of a command line: blanks around it and
// its quotes removed. Empty when there is none.
Str CommandLineProject(const char* CommandLine);
// A new folder Parent + "ZUD_" + N made by this call alone: N starts at
// Start and goes up while the name is taken. Empty when none can be made.
Str MakeExclusiveFolder(const Str& Parent, uint32_t Start);

// A project path with the extension ".zud" (one in capitals kept); empty
// stays empty.
void EnsureProjectExtension(Str& Path);
// Path made absolute against the current folder (empty stays empty).
Str AbsoluteProjectPath(const Str& Path);
