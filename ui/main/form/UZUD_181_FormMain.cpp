/*
 * Builds the main window from a table of rows, lends its dialogs, images and fonts to the rest of
 * the program through ControlServices, and handles project opening and saving, splitter drags and
 * work put off by posted messages. The constructor makes the shared objects, then the controls,
 * then publishes them. MainWindowStartup later binds the other modules, shows the window and opens
 * the command-line project. The destructor runs MainWindowShutdown and then puts the borrowed
 * service fields back. ProjectPath and ProjectModified carry the project's state between the
 * commands, while StartupRan, StartupDone and ShutdownDone decide what the shut-down has to undo.
 */
#include "ui/main/form/UZUD_181_FormMain.h"
#include "ui/main/help/UZUD_181_HelpCommands.h"
#include "ui/main/help/UZUD_181_HelpPanels.h"
#include "ui/main/help/UZUD_181_HelpStores.h"
#include "ui/main/project/UZUD_181_TestRuns.h"
#include "ui/main/form/UZUD_181_FormLast.h"
#include "ui/main/form/UZUD_181_Splash.h"
#include "ui/main/form/UZUD_181_MainFrame.h"
#include "ui/main/form/UZUD_181_MainTableRows.h"
#include "ui/main/languages/UZUD_181_IconPreviews.h"
#include "ui/main/navigation/UZUD_181_FolderTrees.h"
#include "ui/main/languages/UZUD_181_LanguageRows.h"
#include "ui/main/preferences/UZUD_181_HelpAuthoringCommands.h"
#include "ui/main/languages/UZUD_181_ImagesPage.h"

#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "project/files/UZUD_181_ImportExport.h"
#include "project/items/UZUD_181_GridFields_access.h"
#include "project/items/UZUD_181_GridFields_defs.h"
#include "project/variables/UZUD_181_InstallerEngine.h"
#include "gfx/Dcout.h"
#include "project/utils/ProjectHost.h"
#include "fonts/Wndut.h"
#include "sys/RegUt.h"
#include "sys/SysUt.h"
#include "ui/controls/UZUD_181_GridEngine.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/panels/UZUD_181_TabPaint.h"
#include "ui/controls/UZUD_181_DialogMessage.h"
#include "ui/main/form/UZUD_181_WndPosition.h"
#include "ui/main/preferences/UZUD_181_Preferences.h"
#include "ui/main/project/UZUD_181_PageSwitches.h"
#include "ui/main/project/UZUD_181_PanelHosts.h"
#include "ui/main/project/UZUD_181_ProjectRoad.h"
#include "ui/main/items/UZUD_181_AdditionalCabs.h"
#include "ui/main/items/UZUD_181_FolderPages.h"
#include "ui/main/items/UZUD_181_FolderRefs.h"
#include "project/utils/UZUD_181_Utils_changes.h"
#include "ui/main/items/UZUD_181_FileItems.h"
#include "ui/main/pages/UZUD_181_TypesGroups.h"
#include "ui/main/items/UZUD_181_ItemImports.h"
#include "ui/main/items/UZUD_181_NewItems.h"
#include "ui/main/project/UZUD_181_SearchPathCommands.h"
#include "ui/main/project/UZUD_181_TextPopups.h"
#include "ui/main/project/UZUD_181_UserLists.h"
#include "ui/main/project/UZUD_181_ModelHosts.h"
#include "ui/main/project/UZUD_181_ControlBindings.h"
#include "ui/main/languages/UZUD_181_UpdatingVersions.h"
#include "ui/main/variables/UZUD_181_VarNames.h"
#include "ui/main/variables/UZUD_181_VarRewrite.h"

// Start-up tests the hooks SetNewProjectDefaults, CloseSplash and ShowIntroduction before it calls
// them, so one left empty simply skips its step.
TMainWindowHost MainWindowHost;
// Zero means no message number has been set. WndProc tests for that first, because message 0 is
// WM_NULL, and a plain comparison would answer every WM_NULL with the window handle.
UINT TFormMain::GetMainHandleMessage = 0;

void ResetMainWindowHost() {
  MainWindowHost = TMainWindowHost();
}

namespace {

// Designed size of the form (unscaled).
constexpr int32_t DesignWidth = 1024, DesignHeight = 720;

// The cast is not checked at run time, so Type has to be the class that BuildFromTable creates for
// the row's Kind, or a base of it: TMenuItem for mkMenuItem, TTreeNT for mkTree.
#define BIND(Field, Type) [](TFormMain& F, TComponent* C) { F.Field = static_cast<Type*>(C); }
// A row whose component no field of the form names.
#define NOBIND [](TFormMain&, TComponent*) {}

} // namespace

// BuildFromTable adds the notebook's pages in this order and enters each title in the same map as
// the component names. Rows use a title as their parent, as "Items_EXEC" is used, so renaming a
// page means changing those rows too, and a title must not equal a component's name.
const std::vector<const char*>& MainNotebookPageNames() {
  static const std::vector<const char*> Names = {"Basics",
                                                 "Basics Lng",
                                                 "VARS_General",
                                                 "VARS_Expression",
                                                 "Blank",
                                                 "VARS_Conditional",
                                                 "VARS_Files",
                                                 "VARS_IniEntries",
                                                 "VARS_Registry",
                                                 "VARS_URL",
                                                 "VARS_CABVAR",
                                                 "VARS_Resources",
                                                 "WizardPages",
                                                 "Unpack form",
                                                 "Types_Groups",
                                                 "Folders_Files",
                                                 "Folders_FilesTemp",
                                                 "Folders_Links",
                                                 "Folders_Regs",
                                                 "Items_FILES",
                                                 "Items_FILESTEMP",
                                                 "Items_LINKS",
                                                 "Items_REG",
                                                 "Items_INI",
                                                 "SpecialSystemChanges",
                                                 "Items_EXEC",
                                                 "HLPPRC_CREATEBASICINST",
                                                 "HLPPRC_SETNAME",
                                                 "HLPPRC_LOADITEMS",
                                                 "HLPPRC_SETVISPROPS",
                                                 "HLPPRC_CREATEBASICINST_DONE",
                                                 "HLPPRC_BASICOPTS",
                                                 "HLPPRC_UPDATERULES",
                                                 "HLPPRC_VISPROPS"};
  return Names;
}

// BuildFromTable looks a parent up among the components it has already made, so a row has to stand
// after its parent, and a row placed on a page has to stand after NBPages. The two flags after the
// handler are visible and enabled, in that order: "Save1" with true, false is shown but greyed.
// The last number, given for tool buttons, is the image index.
const std::vector<TMainComponentRow>& MainComponentTable() {
  using F = TFormMain;
  // Bounds are the designed ones in the parent's coordinates, and they add up: the tool bar's 26
  // and the 694 below it make DesignHeight 720, PnlPages at 254 with width 770 reaches DesignWidth
  // 1024, and the title's 28 with the notebook's 666 fill the 694 of PnlPages.
  static const std::vector<TMainComponentRow> Table = {
      {"MainMenu1", mkMenu, "", alNone, 0, 0, 0, 0, "", nullptr, true, true,
       BIND(MainMenu1, TMainMenu)},
      {"File1", mkMenuItem, "MainMenu1", alNone, 0, 0, 0, 0, "&File", nullptr, true, true,
       BIND(File1, TMenuItem)},
      {"Open1", mkMenuItem, "File1", alNone, 0, 0, 0, 0, "&Open project...", &F::Open1Click, true,
       true, BIND(Open1, TMenuItem)},
      {"Save1", mkMenuItem, "File1", alNone, 0, 0, 0, 0, "&Save project", &F::Save1Click, true,
       false, BIND(Save1, TMenuItem)},
      {"SaveAs1", mkMenuItem, "File1", alNone, 0, 0, 0, 0, "Save project &as...", &F::SaveAs1Click,
       true, true, BIND(SaveAs1, TMenuItem)},
      {"Exit1", mkMenuItem, "File1", alNone, 0, 0, 0, 0, "E&xit", &F::Exit1Click, true, true,
       BIND(Exit1, TMenuItem)},
      {"View1", mkMenuItem, "MainMenu1", alNone, 0, 0, 0, 0, "&View", nullptr, true, true,
       BIND(View1, TMenuItem)},
      {"MIPrev", mkMenuItem, "View1", alNone, 0, 0, 0, 0, "&Previous page", nullptr, true, true,
       BIND(MIPrev, TMenuItem)},
      {"MINext", mkMenuItem, "View1", alNone, 0, 0, 0, 0, "&Next page", nullptr, true, true,
       BIND(MINext, TMenuItem)},
      {"Run1", mkMenuItem, "MainMenu1", alNone, 0, 0, 0, 0, "&Run", nullptr, true, true,
       BIND(Run1, TMenuItem)},
      {"MIBuild", mkMenuItem, "Run1", alNone, 0, 0, 0, 0, "&Build", nullptr, true, true,
       BIND(MIBuild, TMenuItem)},
      {"MITest", mkMenuItem, "Run1", alNone, 0, 0, 0, 0, "&Test", nullptr, true, true,
       BIND(MITest, TMenuItem)},
      {"Tools1", mkMenuItem, "MainMenu1", alNone, 0, 0, 0, 0, "&Tools", nullptr, true, true,
       BIND(Tools1, TMenuItem)},
      {"MIPreferences", mkMenuItem, "Tools1", alNone, 0, 0, 0, 0, "&Preferences...", nullptr, true,
       true, BIND(MIPreferences, TMenuItem)},
      {"MIEnvironmentcharset", mkMenuItem, "Tools1", alNone, 0, 0, 0, 0, "Environment &charset...",
       &F::MIEnvironmentcharsetClick, true, true, BIND(MIEnvironmentcharset, TMenuItem)},
      {"Help1", mkMenuItem, "MainMenu1", alNone, 0, 0, 0, 0, "&Help", nullptr, true, true,
       BIND(Help1, TMenuItem)},
      {"MIHelpContents", mkMenuItem, "Help1", alNone, 0, 0, 0, 0, "&Contents", nullptr, true, true,
       BIND(MIHelpContents, TMenuItem)},
      {"Introduction2", mkMenuItem, "Help1", alNone, 0, 0, 0, 0, "Introduction",
       &F::Introduction2Click, true, true, BIND(Introduction2, TMenuItem)},
      {"MIHelp_PageHelp", mkMenuItem, "Help1", alNone, 0, 0, 0, 0, "Page help", nullptr, true, true,
       BIND(MIHelp_PageHelp, TMenuItem)},
      {"MIHelp_headers_None", mkMenuItem, "MIHelp_PageHelp", alNone, 0, 0, 0, 0, "None",
       &F::MI_HidehelppanelsClick, true, true, BIND(MIHelp_headers_None, TMenuItem)},
      {"MIHelp_headers_Page", mkMenuItem, "MIHelp_PageHelp", alNone, 0, 0, 0, 0, "Page",
       &F::MI_ShowhelppanelsClick, true, true, BIND(MIHelp_headers_Page, TMenuItem)},
      {"MIHelp_headers_Float", mkMenuItem, "MIHelp_PageHelp", alNone, 0, 0, 0, 0, "Floating",
       &F::MIHelp_FloatheadersClick, true, true, BIND(MIHelp_headers_Float, TMenuItem)},
      {"Searchpaths1", mkMenuItem, "Help1", alNone, 0, 0, 0, 0, "Search paths",
       &F::Searchpaths1Click, true, true, BIND(Searchpaths1, TMenuItem)},
      {"KEROhome1", mkMenuItem, "Help1", alNone, 0, 0, 0, 0, "KERO home", &F::KEROhome1Click, true,
       true, BIND(KEROhome1, TMenuItem)},
      {"Onlinedocuments1", mkMenuItem, "Help1", alNone, 0, 0, 0, 0, "On-line documents",
       &F::Onlinedocuments1Click, true, true, BIND(Onlinedocuments1, TMenuItem)},
      {"MAbout", mkMenuItem, "Help1", alNone, 0, 0, 0, 0, "&About...", &F::MAboutClick, true, true,
       BIND(MAbout, TMenuItem)},
      {"ToolBarMain", mkToolBar, "", alTop, 0, 0, DesignWidth, 26, "", nullptr, true, true,
       BIND(ToolBarMain, TToolBar)},
      {"TBOpen", mkToolButton, "ToolBarMain", alNone, 0, 0, 23, 22, "Open a project",
       &F::Open1Click, true, true, BIND(TBOpen, TToolButton), 1},
      {"TBSave", mkToolButton, "ToolBarMain", alNone, 23, 0, 23, 22, "Save the project",
       &F::Save1Click, true, false, BIND(TBSave, TToolButton), 2},
      {"TBBuild", mkToolButton, "ToolBarMain", alNone, 46, 0, 23, 22, "Build", nullptr, true, true,
       BIND(TBBuild, TToolButton), 10},
      {"PnlCBTestLng", mkPanel, "ToolBarMain", alNone, 80, 1, 160, 22, "", nullptr, true, true,
       BIND(PnlCBTestLng, TPanel)},
      {"PnlLeft", mkPanel, "", alLeft, 0, 26, 250, 694, "", nullptr, true, true,
       BIND(PnlLeft, TPanel)},
      {"OutlookMenu", mkOutlook, "PnlLeft", alTop, 0, 0, 250, 300, "", nullptr, true, true,
       BIND(OutlookMenu, TOutlook)},
      {"SplitterTree", mkTreeSplitter, "PnlLeft", alTop, 0, 300, 250, 5, "", nullptr, true, true,
       BIND(SplitterTree, TSplitter)},
      {"PnlTitleTreeView", mkPanel, "PnlLeft", alTop, 0, 304, 250, 24, "", nullptr, true, true,
       BIND(PnlTitleTreeView, TPanel)},
      {"PnlTreeArea", mkPanel, "PnlLeft", alClient, 0, 328, 250, 366, "", nullptr, true, true,
       BIND(PnlTreeArea, TPanel)},
      {"MainSplit", mkMainSplitter, "", alLeft, 250, 26, 3, 694, "", nullptr, true, true,
       BIND(MainSplit, TMainSplitter)},
      {"PnlLeftHelp", mkPanel, "", alLeft, 254, 26, 180, 694, "", nullptr, false, true,
       BIND(PnlLeftHelp, TPanel)},
      // The pages' side: the page title over the notebook.
      {"PnlPages", mkPanel, "", alClient, 254, 26, 770, 694, "", nullptr, true, true,
       BIND(PnlPages, TPanel)},
      {"PnlMDITitle", mkPanel, "PnlPages", alTop, 0, 0, 770, 28, "", nullptr, true, true,
       BIND(PnlMDITitle, TPanel)},
      {"ToolBar_Navigation", mkToolBar, "PnlMDITitle", alRight, 690, 2, 80, 24, "", nullptr, true,
       true, BIND(ToolBar_Navigation, TToolBar)},
      {"PnlNBPages", mkPanel, "PnlPages", alClient, 0, 28, 770, 666, "", nullptr, true, true,
       BIND(PnlNBPages, TPanel)},
      {"NBPages", mkNotebook, "PnlNBPages", alClient, 0, 0, 770, 666, "", nullptr, true, true,
       BIND(NBPages, TNotebook)},
      // The item pages' 32/64-bit package bars: hidden until IDEPlus64.
      {"ToolBar_32_64_Execs", mkToolBar, "Items_EXEC", alTop, 0, 0, 770, 26, "", nullptr, false,
       true, BIND(ToolBar_32_64_Execs, TToolBar)},
      {"ToolBar_32_64_Files", mkToolBar, "Items_FILES", alTop, 0, 0, 770, 26, "", nullptr, false,
       true, BIND(ToolBar_32_64_Files, TToolBar)},
      {"ToolBar_32_64_Inis", mkToolBar, "Items_INI", alTop, 0, 0, 770, 26, "", nullptr, false, true,
       BIND(ToolBar_32_64_Inis, TToolBar)},
      {"ToolBar_32_64_Links", mkToolBar, "Items_LINKS", alTop, 0, 0, 770, 26, "", nullptr, false,
       true, BIND(ToolBar_32_64_Links, TToolBar)},
      {"ToolBar_32_64_Regs", mkToolBar, "Items_REG", alTop, 0, 0, 770, 26, "", nullptr, false, true,
       BIND(ToolBar_32_64_Regs, TToolBar)},
      {"ToolBar_32_64_SpecialSysChgs", mkToolBar, "SpecialSystemChanges", alTop, 0, 0, 770, 26, "",
       nullptr, false, true, BIND(ToolBar_32_64_SpecialSysChgs, TToolBar)},
      {"ToolBar_32_64_TempFiles", mkToolBar, "Items_FILESTEMP", alTop, 0, 0, 770, 26, "", nullptr,
       false, true, BIND(ToolBar_32_64_TempFiles, TToolBar)},
      // Navigation: the main tree, the history's buttons and menu items, the
      // help procedure trees and the folder and group trees of the item pages.
      {"TreeMainMenu", mkTree, "PnlTreeArea", alClient, 0, 0, 250, 366, "", nullptr, true, true,
       BIND(TreeMainMenu, TTreeNT)},
      {"TBPage_Prev", mkToolButton, "ToolBar_Navigation", alNone, 0, 0, 23, 22, "Previous page",
       &F::PagePrevClick, true, false, BIND(TBPage_Prev, TToolButton), 4},
      {"TBPage_Next", mkToolButton, "ToolBar_Navigation", alNone, 23, 0, 23, 22, "Next page",
       &F::PageNextClick, true, false, BIND(TBPage_Next, TToolButton), 5},
      {"TBPageThis", mkToolButton, "ToolBar_Navigation", alNone, 46, 0, 23, 22,
       "Reset to this page (Ctrl+T)", &F::PageThisClick, true, true, BIND(TBPageThis, TToolButton),
       11},
      {"PageP1", mkMenuItem, "View1", alNone, 0, 0, 0, 0, "Pre&vious", &F::PagePrevClick, true,
       false, BIND(PageP1, TMenuItem)},
      {"PageN1", mkMenuItem, "View1", alNone, 0, 0, 0, 0, "Ne&xt", &F::PageNextClick, true, false,
       BIND(PageN1, TMenuItem)},
      {"PageT1", mkMenuItem, "View1", alNone, 0, 0, 0, 0, "Reset to &this page", &F::PageThisClick,
       true, true, BIND(PageT1, TMenuItem)},
      {"TreeHelpProc", mkTree, "PnlLeftHelp", alClient, 0, 0, 180, 694, "", nullptr, true, true,
       BIND(TreeHelpProc, TTreeNT)},
      {"Tree_HelpProc_Project", mkTree, "PnlLeftHelp", alClient, 0, 0, 180, 694, "", nullptr, false,
       true, BIND(Tree_HelpProc_Project, TTreeNT)},
      {"Pnl_CaptionTrees_Files", mkPanel, "Items_FILES", alLeft, 0, 26, 18, 640, "", nullptr, true,
       true, NOBIND},
      {"Pnl_TreesFiles", mkPanel, "Items_FILES", alLeft, 18, 26, 200, 640, "", nullptr, true, true,
       NOBIND},
      {"Pnl_TreeGroupsFiles", mkPanel, "Pnl_TreesFiles", alTop, 0, 0, 200, 160, "", nullptr, true,
       true, NOBIND},
      {"Tree_GroupsFiles", mkTree, "Pnl_TreeGroupsFiles", alClient, 0, 0, 200, 160, "", nullptr,
       true, true, BIND(Tree_GroupsFiles, TTreeNT)},
      {"TreeFilesFoldersGridFiles", mkTree, "Pnl_TreesFiles", alClient, 0, 160, 200, 480, "",
       nullptr, true, true, BIND(TreeFilesFoldersGridFiles, TTreeNT)},
      {"Pnl_TreesTempFiles", mkPanel, "Items_FILESTEMP", alLeft, 0, 26, 200, 640, "", nullptr, true,
       true, NOBIND},
      {"Pnl_TreeGroupsTempFiles", mkPanel, "Pnl_TreesTempFiles", alTop, 0, 0, 200, 160, "", nullptr,
       true, true, NOBIND},
      {"Tree_GroupsTempFiles", mkTree, "Pnl_TreeGroupsTempFiles", alClient, 0, 0, 200, 160, "",
       nullptr, true, true, BIND(Tree_GroupsTempFiles, TTreeNT)},
      {"TreeFilesFoldersGridTempFiles", mkTree, "Pnl_TreesTempFiles", alClient, 0, 160, 200, 480,
       "", nullptr, true, true, BIND(TreeFilesFoldersGridTempFiles, TTreeNT)},
      {"Pnl_TreesLinks", mkPanel, "Items_LINKS", alLeft, 0, 26, 200, 640, "", nullptr, true, true,
       NOBIND},
      {"Pnl_TreeGroupsLinks", mkPanel, "Pnl_TreesLinks", alTop, 0, 0, 200, 160, "", nullptr, true,
       true, NOBIND},
      {"Tree_GroupsLinks", mkTree, "Pnl_TreeGroupsLinks", alClient, 0, 0, 200, 160, "", nullptr,
       true, true, BIND(Tree_GroupsLinks, TTreeNT)},
      {"TreeLinksFoldersGridLinks", mkTree, "Pnl_TreesLinks", alClient, 0, 160, 200, 480, "",
       nullptr, true, true, BIND(TreeLinksFoldersGridLinks, TTreeNT)},
      {"Pnl_TreesRegs", mkPanel, "Items_REG", alLeft, 0, 26, 200, 640, "", nullptr, true, true,
       NOBIND},
      {"Pnl_TreeGroupsRegs", mkPanel, "Pnl_TreesRegs", alTop, 0, 0, 200, 160, "", nullptr, true,
       true, NOBIND},
      {"Tree_GroupsRegs", mkTree, "Pnl_TreeGroupsRegs", alClient, 0, 0, 200, 160, "", nullptr, true,
       true, BIND(Tree_GroupsRegs, TTreeNT)},
      {"TreeRegsFoldersGridRegs", mkTree, "Pnl_TreesRegs", alClient, 0, 160, 200, 480, "", nullptr,
       true, true, BIND(TreeRegsFoldersGridRegs, TTreeNT)},
      {"Pnl_TreesInis", mkPanel, "Items_INI", alLeft, 0, 26, 200, 640, "", nullptr, true, true,
       NOBIND},
      {"Tree_GroupsInis", mkTree, "Pnl_TreesInis", alClient, 0, 0, 200, 640, "", nullptr, true,
       true, BIND(Tree_GroupsInis, TTreeNT)},
      {"Pnl_TreesExecs", mkPanel, "Items_EXEC", alLeft, 0, 26, 200, 640, "", nullptr, true, true,
       NOBIND},
      {"Pnl_TreeGroupsExecs", mkPanel, "Pnl_TreesExecs", alTop, 0, 0, 200, 160, "", nullptr, true,
       true, NOBIND},
      {"Tree_GroupsExecs", mkTree, "Pnl_TreeGroupsExecs", alClient, 0, 0, 200, 160, "", nullptr,
       true, true, BIND(Tree_GroupsExecs, TTreeNT)},
      {"TreeTimesFoldersGridExecs", mkTree, "Pnl_TreesExecs", alClient, 0, 160, 200, 480, "",
       nullptr, true, true, BIND(TreeTimesFoldersGridExecs, TTreeNT)},
      {"Pnl_TreesSpecialSystemChangesFolders", mkPanel, "SpecialSystemChanges", alLeft, 0, 26, 200,
       640, "", nullptr, true, true, NOBIND},
      {"Pnl_TreeGroupsSpecialSystemChanges", mkPanel, "Pnl_TreesSpecialSystemChangesFolders", alTop,
       0, 0, 200, 160, "", nullptr, true, true, NOBIND},
      {"Tree_GroupsSpecialSystemChanges", mkTree, "Pnl_TreeGroupsSpecialSystemChanges", alClient, 0,
       0, 200, 160, "", nullptr, true, true, BIND(Tree_GroupsSpecialSystemChanges, TTreeNT)},
      {"TreeFoldersGridSpecialSystemChanges", mkTree, "Pnl_TreesSpecialSystemChangesFolders",
       alClient, 0, 160, 200, 480, "", nullptr, true, true,
       BIND(TreeFoldersGridSpecialSystemChanges, TTreeNT)},
  };
  // The project road's menu items join the File and Run menus.
  static const std::vector<TMainComponentRow> Full = [] {
    // The other modules' rows go into a copy, once, on the first call. The order of these calls
    // counts wherever one module's row names a parent that another module's row makes, since
    // parents have to come first.
    std::vector<TMainComponentRow> Rows = WithProjectRoadRows(Table);
    AddProjectRoadRows(Rows);
    AddPageSwitchRows(Rows);
    AddPanelHostRows(Rows);
    AddFileItemRows(Rows);
    AddTypesGroupsRows(Rows);
    AddItemImportRows(Rows);
    AddAdditionalCabRows(Rows);
    AddFolderPageRows(Rows);
    AddLanguageRows(Rows);
    AddNewItemRows(Rows);
    AddHelpAuthoringRows(Rows);
    AddProjectImageRows(Rows);
    AddHelpCommandRows(Rows);
    AddCabinetPanelHostRows(Rows);
    AddMainFrameRows(Rows);
    return Rows;
  }();
  return Full;
}

#undef BIND
#undef NOBIND

// The order of the steps matters. CreateSharedObjects comes before BuildFromTable because the tool
// bars take their image lists while they are built. PublishControlServices comes after both, since
// it hands out pointers that have to exist by then. DoCreate is last, when the form is complete.
TFormMain::TFormMain(TComponent* AOwner) : TForm(AOwner) {
  // The shell's file dialogs and the shell-folder resolver use COM.
  CoInitialize(nullptr);
  Name = "FormMain";
  UpdateCaption();
  SetBounds(0, 0, DesignWidth, DesignHeight);
  CreateSharedObjects();
  // The lambda captures nothing, so it stays callable without this form. The leading colons pick
  // the free function; inside a member the bare name would mean TFormMain::FindVariable.
  ControlServices.FindVariable = [](const Str& Name) { return ::FindVariable(Name); };
  BuildFromTable();
  SetupNavigation();
  char Temp[MAX_PATH + 1] = {};
  // GetTempPathA returns 0 on failure and the needed size when the buffer is too small, so only a
  // value between the two is a usable path. Otherwise WorkFolder stays empty, and OpenWebAddress
  // then refuses because it has nowhere to put its probe file.
  const DWORD N = GetTempPathA(MAX_PATH, Temp);
  if (N > 0 && N < MAX_PATH) {
    // The tick count only chooses where the numbering starts, so that runs begun at different
    // times seldom try the same names. MakeExclusiveFolder itself settles any clash.
    WorkFolder = MakeExclusiveFolder(Str(Temp), GetTickCount());
    if (!WorkFolder.Empty()) {
      TestFolder = WorkFolder + "\\Test";
      // An existing folder is accepted here, unlike for WorkFolder, because it lies inside the
      // folder this form has just made for itself. Any other failure empties TestFolder, and the
      // destructor then leaves it alone.
      if (!CreateDirectoryA(TestFolder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        TestFolder = Str();
    }
  }
  // Folder variables («CSIDL_...») ask the shell for their paths.
  LoadShellFolderResolver();
  // FindExecutableA reports success by a value above 32; lower values are error codes. They become
  // an empty string, which OpenWebAddress takes as no program being registered.
  AssociatedProgram = [](const Str& File) {
    char Program[MAX_PATH + 1] = {};
    const auto R = reinterpret_cast<intptr_t>(FindExecutableA(File.c_str(), nullptr, Program));
    return R > 32 ? Str(Program) : Str();
  };
  // Any result other than ExecNotStarted counts as started, so true does not say that the program
  // went on to open its argument.
  StartProgram = [](const Str& Program, const Str& Params) {
    return ShellOpen(Program, Params, Str()) != ExecNotStarted;
  };
  ToggleGridGroup = [](TDrawGrid* Grid) { ToggleGroupAtRow(Grid, 0); };
  // The property grids' tab strips draw with the builder's tab painter.
  InstallTabPainter();
  PublishControlServices();
  BindBuildCommands();
  DoCreate();
}

// The shut-down comes first, while the form's components are still there to be read and unbound.
// The services are withdrawn next, so that ControlServices holds none of the pointers published
// here when the components go. TestFolder is removed before WorkFolder, because a folder that
// still contains another cannot be removed.
TFormMain::~TFormMain() {
  MainWindowShutdown();
  WithdrawControlServices();
  // Only empty folders go: what a build left there stays for the user.
  if (!TestFolder.Empty()) RemoveDirectoryA(TestFolder.c_str());
  if (!WorkFolder.Empty()) RemoveDirectoryA(WorkFolder.c_str());
  FreeShellFolderResolver();
  CoUninitialize();
}

// Tries numbered names until one can be created. With Parent "C:\T" and Start 500 it tries
// "C:\T\ZUD_500", and if that is taken "C:\T\ZUD_501", for at most 10000 numbers. The result is
// empty when all are taken or the creation fails for another reason. An empty Parent gives a name
// relative to the current directory.
Str MakeExclusiveFolder(const Str& Parent, uint32_t Start) {
  std::string Base(Parent.View());
  if (!Base.empty() && Base.back() != '\\' && Base.back() != '/') Base += '\\';
  for (uint32_t I = 0; I < 10000; ++I) {
    const std::string Path = Base + "ZUD_" + std::to_string(Start + I);
    // Made, not found: a folder someone else made is never shared.
    if (CreateDirectoryA(Path.c_str(), nullptr)) return Str(Path);
    // Only a name already in use is worth another number. A missing parent or a refused access
    // would fail the same way each time, so the search stops at once.
    if (GetLastError() != ERROR_ALREADY_EXISTS) return Str();
  }
  return Str();
}

// Each row is created by its kind, placed if it is a control, written to the form's field by its
// binder and entered in Made under its name. The handlers after the loop use those fields, so they
// can be set only once all rows are through.
void TFormMain::BuildFromTable() {
  std::map<std::string, TComponent*> Made;
  for (const TMainComponentRow& R : MainTableRows()) {
    // An empty parent name stands for the form itself. For any other name at() throws
    // std::out_of_range if no earlier row made it, so a misplaced row stops the build at once.
    TComponent* Parent = R.Parent[0] ? Made.at(R.Parent) : this;
    TComponent* C = nullptr;
    TControl* Ctl = nullptr;
    switch (R.Kind) {
    case mkMenu: {
      auto* M = new TMainMenu(this);
      C = M;
      break;
    }
    case mkPopupMenu: C = new TPopupMenu(this); break;
    case mkMenuItem: {
      auto* I = new TMenuItem(this);
      I->SetCaption(R.Caption);
      I->SetVisible(R.Visible);
      I->SetEnabled(R.Enabled);
      // The handler's member pointer is copied into the closure, so the event does not depend on
      // the row R. A row without a handler leaves OnClick as it is.
      if (R.Handler) I->OnClick = [this, H = R.Handler](TObject* S) { (this->*H)(S); };
      // An item of a popup menu of the form.
      if (auto* PP = dynamic_cast<TPopupMenu*>(Parent)) {
        PP->Items()->Add(I);
        C = I;
        break;
      }
      // Main menus and popup menus hold their entries in a root item, while a menu item takes them
      // directly. Whatever is neither kind of menu is cast to TMenuItem unchecked, so a menu item
      // row may only have a menu or another menu item as its parent.
      if (auto* PM = dynamic_cast<TMainMenu*>(Parent))
        PM->Items()->Add(I);
      else
        static_cast<TMenuItem*>(Parent)->Add(I);
      C = I;
      break;
    }
    case mkPanel: {
      auto* P = new TPanel(this);
      P->SetCaption(R.Caption);
      P->SetBevelOuter(bvNone);
      Ctl = P;
      break;
    }
    case mkToolBar: {
      auto* B = new TToolBar(this);
      B->Images = MenuBarEnabledImageList1;
      B->DisabledImages = MenuBarDisabled1;
      B->Flat = true;
      B->ButtonWidth = 23;
      B->ButtonHeight = 22;
      Ctl = B;
      break;
    }
    case mkToolButton: {
      auto* B = new TToolButton(this);
      B->Hint = R.Caption;
      B->ShowHint = true;
      B->ImageIndex = R.ImageIndex;
      if (R.Handler) B->OnClick = [this, H = R.Handler](TObject* S) { (this->*H)(S); };
      Ctl = B;
      break;
    }
    case mkSplitter: Ctl = new TSplitter(this); break;
    case mkOutlook: Ctl = new TOutlook(this); break;
    case mkNotebook: Ctl = new TNotebook(this); break;
    case mkMainSplitter: Ctl = new TMainSplitter(this); break;
    // This splitter needs the outlook bar when it is created, so the "OutlookMenu" row has to
    // stand before it. Were it missing, Made would quietly yield null here instead of throwing as
    // at() does.
    case mkTreeSplitter:
      Ctl = CreateGlobalHorSplitter(static_cast<TWinControl*>(Parent),
                                    dynamic_cast<TControl*>(Made["OutlookMenu"]));
      Ctl->SetColor(clWhite);
      break;
    case mkTree: Ctl = new TTreeNT(this); break;
    case mkDrawGrid: Ctl = new TDrawGrid(this); break;
    }
    // Menus and menu items leave Ctl null and skip this block. SetParent comes last, so a control
    // enters its parent with its bounds, alignment, visibility and enabled state already set.
    if (Ctl) {
      Ctl->SetBounds(R.Left, R.Top, R.Width, R.Height);
      Ctl->SetAlign(R.Align);
      Ctl->SetVisible(R.Visible);
      Ctl->SetEnabled(R.Enabled);
      Ctl->SetParent(static_cast<TWinControl*>(Parent));
      C = Ctl;
    }
    C->Name = R.Name;
    // For NOBIND rows this stores nothing. Such a component is then reached by its name, or
    // through Made while the build lasts.
    R.Bind(*this, C);
    Made[R.Name] = C;
    if (auto* NB = dynamic_cast<TNotebook*>(C)) {
      // One empty page per page title; rows may name a page as parent.
      NB->SetPageOption(true);
      for (const char* P : MainNotebookPageNames()) {
        // The page just added is the last one, so PageCount() - 1 finds it whatever pages the
        // notebook held before.
        NB->Pages().Add(P);
        Made[P] = NB->Page(NB->PageCount() - 1);
      }
    }
  }
  SetMenu(MainMenu1);
  OnCloseQuery = [this](TObject*, bool& CanClose) { CloseQuery(CanClose); };
  // The bar of the main window's look, its table of items.
  OutlookMenu->BackgroundPainter = [](HDC DC, const RECT& R, HWND) {
    // The mask keeps the 24 colour bits of the setting and clears the top byte, which is no part
    // of a plain RGB colour.
    FillRectColor(DC, R, static_cast<uint32_t>(GetShortcutBarBGSetting()) & 0xFFFFFF);
  };
  OutlookMenu->BandPainter = [](HDC DC, const RECT& R, HWND) { FillRectColor(DC, R, 0x808080); };
  OutlookMenu->SetStyle(7);
  OutlookMenu->SetHeaderWidth(0);
  LoadMainOutlookBar(*OutlookMenu);
  // The title over the tree shows the bar's selected item and is empty while nothing is selected.
  // This sets only the first text; the OnItemClick handler below keeps it up to date.
  PnlTitleTreeView->SetCaption(OutlookMenu->SelectedItem() ? OutlookMenu->SelectedItem()->Caption()
                                                           : Str());
  PnlMDITitle->SetCaption("Basics");
  OutlookMenu->OnItemClick = [this](TObject*, const Str& Text) {
    PnlTitleTreeView->SetCaption(Text);
  };
  MainSplit->OnBeginMove = [this](TObject* S) { MainSplitBeginMove(S); };
  MainSplit->OnEndMove = [this](TObject* S) { MainSplitEndMove(S); };
  MainSplit->OnMoved = [this](TObject* S) { MainSplitMoved(S); };
  // The main and tree splitters refer to each other: the main splitter
  // draws its mark where the tree splitter is.
  MainSplit->Tag = reinterpret_cast<intptr_t>(SplitterTree);
  SplitterTree->Tag = reinterpret_cast<intptr_t>(MainSplit);
  // Moving the tree splitter changes no size of the main splitter, yet its mark and the
  // backgrounds drawn relative to it have to be painted again, which TreeSplitMoved sees to.
  SplitterTree->OnMoved = [this](TObject* S) { TreeSplitMoved(S); };
}

// Three kinds of ownership meet here. Dialogs and image lists are components owned by the form and
// go with it. Fonts belong to FFonts, and the font fields only point at them. The pictures are
// plain structs that WithdrawControlServices has to free.
void TFormMain::CreateSharedObjects() {
  ColorDialog = new TColorDialog(this);
  ColorDialog->Name = "ColorDialog";
  // The one font dialog of the font fields, the rich-text fields and the
  // notes: it keeps its place and choices from use to use.
  FontDialog = new TFontDialog(this);
  FontDialog->Name = "FontDialog";
  OpenFilesDlg = new TOpenDialog(this);
  OpenFilesDlg->Name = "OpenFilesDlg";
  SaveFileDialog = new TSaveDialog(this);
  SaveFileDialog->Name = "SaveFileDialog";
  TImageList** Lists[] = {&MenuBarEnabledImageList1, &MenuBarDisabled1, &EditorBarEnabledList,
                          &EditorBarDisabledList};
  const char* ListNames[] = {"MenuBarEnabledImageList1", "MenuBarDisabled1", "EditorBarEnabledList",
                             "EditorBarDisabledList"};
  // Lists and ListNames run in step, so an entry added to one needs its partner at the same place
  // in the other, and the count 4 changed with them.
  for (size_t I = 0; I < 4; ++I) {
    *Lists[I] = new TImageList(this);
    (*Lists[I])->Name = ListNames[I];
  }
  // The menu and tool bar glyphs, 16 x 16 side by side on magenta.
  // The grid fields' tool bar glyphs, the same way.
  const std::pair<TImageList*, const char*> Strips[] = {
      {MenuBarEnabledImageList1, "MENUIMAGES"},
      {MenuBarDisabled1, "MENUIMAGES_DISABLED"},
      {EditorBarEnabledList, "EDITORBARIMAGES"},
      {EditorBarDisabledList, "EDITORBARIMAGES_DISABLED"}};
  // The item bars' glyphs (the tool bars of the editor trees, lists and
  // panels), the same way.
  ItemBarEnabledList = new TImageList(this);
  ItemBarEnabledList->Name = "ItemBarEnabledList";
  ItemBarDisabledList = new TImageList(this);
  ItemBarDisabledList->Name = "ItemBarDisabledList";
  const std::pair<TImageList*, const char*> ItemStrips[] = {
      {ItemBarEnabledList, "ITEMBARIMAGES"}, {ItemBarDisabledList, "ITEMBARIMAGES_DISABLED"}};
  // A strip whose resource is missing is skipped, but its list exists all the same, so the
  // pointers published later are valid and the list is merely empty. 0xFF00FF is magenta, the
  // colour that becomes transparent. The bitmap was loaded here and is deleted here.
  for (const auto& [List, Resource] : ItemStrips) {
    auto* Strip = static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), Resource, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!Strip) continue;
    List->AddMasked(Strip, 0xFF00FF);
    DeleteObject(Strip);
  }
  for (const auto& [List, Resource] : Strips) {
    auto* Strip = static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), Resource, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!Strip) continue;
    List->AddMasked(Strip, 0xFF00FF);
    DeleteObject(Strip);
  }
  // The raw pointer returned stays good while FFonts grows: the vector may move its unique_ptrs,
  // but the fonts they point to stay where they are.
  auto MakeFont = [this](const char* Face, int32_t Height, TFontStyles Style) {
    auto F = std::make_unique<TFont>();
    F->SetName(Face);
    F->SetHeight(Height);
    F->SetStyle(Style);
    FFonts.push_back(std::move(F));
    return FFonts.back().get();
  };
  // The two "Tahoma" 8-point fonts, then the eleven described ones.
  GroupCaptionFont = MakeFont("Tahoma", -11, 0);
  // At 96 dots per inch 8 points are 8 * 96 / 72 = 10.67 pixels, rounded to 11, which agrees with
  // the height of -11 given above.
  GroupCaptionFont->SetSize(8);
  RowCaptionFont = MakeFont("Tahoma", -11, 0);
  RowCaptionFont->SetSize(8);
  const bool Palette = DisplayHasPalette();
  // The position in SharedFonts is the font's meaning, since the assignments below pick their
  // fonts by index. Whether the display has a palette is asked once, so all the descriptions are
  // chosen alike.
  for (int32_t I = 0; I < SharedFontCount; ++I) {
    auto F = std::make_unique<TFont>();
    F->AssignLogFont(SharedFontLog(I, Palette));
    FFonts.push_back(std::move(F));
    SharedFonts[I] = FFonts.back().get();
  }
  // These fields are second names for entries of SharedFonts and own nothing. The highest index
  // used is 8, so SharedFontCount must stay above that.
  TextFont = SharedFonts[0];
  TabSelectedFont = SharedFonts[2];
  TabNotSelectedFont = SharedFonts[4];
  SmallFont = SharedFonts[5];
  WaitFont = SharedFonts[8];
  // Pictures of the program's resources; one that is missing stays empty
  // and is not published.
  HINSTANCE Self = GetModuleHandleA(nullptr);
  // The order yellow, red, blue, green has to match the Faces array in PublishControlServices,
  // which pairs pictures and service fields by index. Resource type 2 is RT_BITMAP. Asking
  // FindResourceA first leaves the DC of a missing picture unset, and that is the sign tested on
  // publishing.
  const char* Buttons[] = {"BTN_7521_YELLOW", "BTN_7521_RED", "BTN_7521_BLU", "BTN_7521_GREEN"};
  for (size_t I = 0; I < 4; ++I)
    if (FindResourceA(Self, Buttons[I], MAKEINTRESOURCEA(2)))
      LoadResourceBitmap(Self, Buttons[I], FButtonBitmaps[I]);
  if (FindResourceA(Self, "GALLERYICONS", MAKEINTRESOURCEA(2)))
    LoadResourceFrame(Self, "GALLERYICONS", MakePixelRef(0, 0), FGalleryIcons);
  if (FindResourceA(Self, "RULERGLYPHS", MAKEINTRESOURCEA(2)))
    LoadResourceBitmap(Self, "RULERGLYPHS", FRulerGlyphs);
  CreateFramePictures();
}

// Places the form's objects in the global service record and pushes onto FRestore, for each
// change, a function that undoes it. WithdrawControlServices runs those functions. Fonts, lists
// and pictures have to be made before this runs, because the pointers are copied as they stand.
void TFormMain::PublishControlServices() {
  TControlServices& S = ControlServices;
  // Each field keeps what it held before: that comes back when the form
  // goes, unless someone else has replaced the form's value meanwhile.
  auto Put = [this](auto& Field, auto Value) {
    using T = std::remove_reference_t<decltype(Field)>;
    // Old is a copy, while Field is captured by reference; it names a member of the global record,
    // not of this form. New is converted to the field's own type, so the later comparison is
    // between equal types. A field that someone has changed in the meantime fails the comparison
    // and keeps its newer value.
    const T Old = Field;
    Field = Value;
    FRestore.push_back([&Field, Old, New = T(Value)] {
      if (Field == New) Field = Old;
    });
  };
  Put(S.ColorDialog, ColorDialog);
  Put(S.FontDialog, FontDialog);
  Put(S.OpenFilesDlg, OpenFilesDlg);
  Put(S.SaveFileDialog, SaveFileDialog);
  Put(S.MenuBarEnabledImageList1, MenuBarEnabledImageList1);
  Put(S.MenuBarDisabled1, MenuBarDisabled1);
  Put(S.EditorBarEnabledList, EditorBarEnabledList);
  Put(S.EditorBarDisabledList, EditorBarDisabledList);
  Put(S.ItemBarEnabledList, ItemBarEnabledList);
  Put(S.ItemBarDisabledList, ItemBarDisabledList);
  Put(S.MenuImages, MenuBarEnabledImageList1);
  Put(S.MenuImagesDisabled, MenuBarDisabled1);
  Put(S.LblFontTabSelected, TabSelectedFont);
  Put(S.LblFontTabNotSelected, TabNotSelectedFont);
  Put(S.StandardTextFont, TextFont);
  Put(S.SmallTextFont, SmallFont);
  Put(S.WaitBoxFont, WaitFont);
  Put(S.GridGroupCaptionFont, GroupCaptionFont);
  Put(S.GridRowCaptionFont, RowCaptionFont);
  // Each entry is the address of a service field, in the same order as the resource names in
  // CreateSharedObjects. A picture that was not loaded has no DC and is not put, so its field
  // keeps whatever it held before.
  const TMemBitmap** Faces[] = {&S.ButtonBitmapYellow, &S.ButtonBitmapRed, &S.ButtonBitmapBlue,
                                &S.ButtonBitmapGreen};
  for (size_t I = 0; I < 4; ++I)
    if (FButtonBitmaps[I].DC) Put(*Faces[I], static_cast<const TMemBitmap*>(&FButtonBitmaps[I]));
  if (FGalleryIcons.Colour.DC) Put(S.GalleryIcons, static_cast<const TBmpFrame*>(&FGalleryIcons));
  if (FRulerGlyphs.DC) Put(S.RulerGlyphStrip, static_cast<const TMemBitmap*>(&FRulerGlyphs));
  // The last-used folders are kept as preferences.
  const auto OldFolders =
      std::make_tuple(S.SaveOpenSaveFolder, S.SaveImpImagesFolder, S.SaveImpThemesFolder,
                      S.SaveImpGroupsFolder, S.SaveImpExpTextFolder, S.SaveImpTextMemoFolder);
  // These hooks do not go through Put, which compares a field with the value it set: function
  // objects cannot be compared with one another. The previous hooks are therefore kept in a tuple
  // and put back without a test.
  S.SaveOpenSaveFolder = [](const Str& F) { StoreFolderSetting(Str("OpenSave"), F); };
  S.SaveImpImagesFolder = [](const Str& F) { SaveImpImagesFolder(F); };
  S.SaveImpThemesFolder = [](const Str& F) { StoreFolderSetting(Str("ImpThemes"), F); };
  S.SaveImpGroupsFolder = [](const Str& F) { StoreFolderSetting(Str("ImpGroups"), F); };
  S.SaveImpExpTextFolder = [](const Str& F) { SaveImpExpTextFolder(F); };
  S.SaveImpTextMemoFolder = [](const Str& F) { SaveImpTextMemoFolder(F); };
  FRestore.push_back([OldFolders] {
    TControlServices& R = ControlServices;
    // The fields here must be in the same order as in the make_tuple above. All six have the same
    // kind of value, so a swap would compile and silently exchange two folders' hooks.
    std::tie(R.SaveOpenSaveFolder, R.SaveImpImagesFolder, R.SaveImpThemesFolder,
             R.SaveImpGroupsFolder, R.SaveImpExpTextFolder, R.SaveImpTextMemoFolder) = OldFolders;
  });
  // A finished scan's wait box closes by itself when the preference says so.
  const auto OldAutoClose = S.GetAutoCloseScanProgressSetting;
  S.GetAutoCloseScanProgressSetting = [] { return ::GetAutoCloseScanProgressSetting(); };
  FRestore.push_back(
      [OldAutoClose] { ControlServices.GetAutoCloseScanProgressSetting = OldAutoClose; });
  // The handlers point into this form: they go with it.
  const auto OldFree = S.FreeAfterEvent;
  const auto OldTab = S.TabMouseUp;
  // A grid asks for its controls to be freed while one of their events is still running.
  // DeferGridFrees only posts a message, so the freeing happens after that event has returned.
  S.FreeAfterEvent = [this] { DeferGridFrees(); };
  S.TabMouseUp = [this](TObject* Sender, TMouseButton B, TShiftState Sh, int32_t X, int32_t Y) {
    TabMouseUp(Sender, B, Sh, X, Y);
  };
  FRestore.push_back([OldFree, OldTab] {
    ControlServices.FreeAfterEvent = OldFree;
    ControlServices.TabMouseUp = OldTab;
  });
  PublishPanelServices();
  BindPanelHooks();
}

// The restore functions run from the last to the first, so a field that was set twice ends with
// the value it had before the first change.
void TFormMain::WithdrawControlServices() {
  // Nothing of this form is reached through the record once it is gone.
  for (auto It = FRestore.rbegin(); It != FRestore.rend(); ++It) (*It)();
  FRestore.clear();
  // The pictures are freed only after the fields that pointed at them have been put back, so no
  // published pointer of this form outlives its picture.
  for (TMemBitmap& B : FButtonBitmaps) FreeMemBitmap(B);
  FreeBmpFrame(FGalleryIcons);
  FreeMemBitmap(FRulerGlyphs);
}

// The form's own posted messages are handled first and go no further. FrameMessage may then take a
// message for itself, and only what is left reaches TForm.
void TFormMain::WndProc(TMessage& M) {
  if (M.Msg == MsgTestFinished) {
    M.Result = 0;
    TestFinishedOnUiThread();
    return;
  }
  if (M.Msg == MsgDeferredFree) {
    M.Result = 0;
    RunDeferred(M.LParam);
    return;
  }
  if (M.Msg == MsgDeferredGroupToggle) {
    M.Result = 0;
    // Only a 32-bit id of a grid still alive; anything else is ignored.
    const LPARAM L = M.LParam;
    // The cast back and forth shows whether the value fits in 32 bits. In a 64-bit program
    // 0x100000005 would be cut down to id 5 and could name some other grid; here it differs from
    // its shortened form and is ignored.
    if (L == 0 || L != static_cast<LPARAM>(static_cast<uint32_t>(L))) return;
    auto* G = dynamic_cast<TDrawGrid*>(FindComponentById(static_cast<uint32_t>(L)));
    if (G && ToggleGridGroup) ToggleGridGroup(G);
    return;
  }
  if (FrameMessage(M)) return;
  TForm::WndProc(M);
  // This comes after the inherited handling, so the window handle replaces whatever result that
  // left.
  if (GetMainHandleMessage && M.Msg == GetMainHandleMessage)
    M.Result = reinterpret_cast<LRESULT>(WindowHandle());
}

// ---- Deferred work ----

void TFormMain::DeferFree(TComponent* Object) {
  // Freeing waits for a posted message, so a control can ask for its own removal from inside an
  // event handler that is still on the stack. A null object needs no message and is ignored.
  if (!Object) return;
  const LPARAM Key = FNextDeferKey++;
  // The entry is stored before the message goes out, so its key can be found when the message
  // arrives. If the object has gone by then, RunDeferred gets null for it and only drops the
  // entry.
  FDeferred.push_back({Key, Object, false});
  PostMessageA(Handle(), MsgDeferredFree, 0, Key);
}

void TFormMain::DeferGridFrees() {
  // Uses the same message and key sequence as DeferFree. The true flag marks an entry without an
  // object of its own, for which RunDeferred frees the grids' waiting controls instead.
  const LPARAM Key = FNextDeferKey++;
  FDeferred.push_back({Key, nullptr, true});
  PostMessageA(Handle(), MsgDeferredFree, 0, Key);
}

// The message carries the grid's id and not its address. A grid freed before the message arrives
// is then simply not found, where an address would point to freed memory.
void TFormMain::DeferGroupToggle(TDrawGrid* Grid) {
  if (Grid) PostMessageA(Handle(), MsgDeferredGroupToggle, 0, static_cast<LPARAM>(Grid->Id()));
}

void TFormMain::RunDeferred(LPARAM Key) {
  // A key this form did not hand out, or one already used, does nothing.
  for (size_t I = 0; I < FDeferred.size(); ++I) {
    if (FDeferred[I].Key != Key) continue;
    // The entry is copied and erased before anything is freed. Freeing a component can run code
    // that defers more work and so changes FDeferred, after which an index or reference into it
    // would no longer hold.
    const TDeferred D = FDeferred[I];
    FDeferred.erase(FDeferred.begin() + static_cast<std::ptrdiff_t>(I));
    if (D.Grid)
      FreeDeferredGridControls();
    else if (TComponent* C = D.Object.Get())
      FreeComponent(C);
    return;
  }
}

// ---- Splitters ----

void TMainSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TSplitter_GlobalMain::MouseDown(Button, Shift, X, Y);
  // The inherited method has to have begun a drag for the left button. FMoving keeps a second
  // press from starting another one, so OnBeginMove is called once for each drag and pairs with
  // one OnEndMove.
  if (Button != mbLeft || !Dragging() || FMoving) return;
  FMoving = true;
  // Kept in the parent's coordinates: the splitter itself moves.
  FDown = FLast = POINT{X + Left(), Y + Top()};
  // Esc reaches the splitter while the drag lasts.
  FOldFocus = GetFocus();
  ::SetFocus(Handle());
  // The handler is called through a copy. Should it replace OnBeginMove or free the splitter, the
  // function being run is still intact.
  if (OnBeginMove) {
    TNotifyEvent H = OnBeginMove;
    H(this);
  }
}

void TMainSplitter::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  // Recorded before the inherited method can move the splitter. With the splitter at 250 and X at
  // 3 this gives 253; once the splitter has followed to 253 the same point arrives as X = 0 and
  // still gives 253.
  if (FMoving) FLast = POINT{X + Left(), Y + Top()};
  TSplitter_GlobalMain::MouseMove(Shift, X, Y);
}

// The one way out of a drag, whether the button went up, the mouse was lost to another window or
// Esc was pressed. Several of these can happen for the same drag, so FMoving is cleared first and
// any later or nested call returns at once.
void TMainSplitter::EndMove() {
  if (!FMoving) return;
  FMoving = false;
  // After a lost capture or Esc the inherited class may still be dragging. A release is then
  // played to it at FLast, turned back from the parent's to the splitter's coordinates, so it
  // finishes by its usual path.
  if (Dragging()) MouseUp(mbLeft, 0, FLast.x - Left(), FLast.y - Top());
  // Focus goes back only while the splitter still has it and the old window still exists. If focus
  // has moved elsewhere during the drag, it is left there.
  if (FOldFocus && IsWindow(FOldFocus) && GetFocus() == WindowHandle()) ::SetFocus(FOldFocus);
  FOldFocus = nullptr;
  if (OnEndMove) {
    TNotifyEvent H = OnEndMove;
    H(this);
  }
}

void TMainSplitter::WndProc(TMessage& M) {
  // Handling a message may free the splitter itself. The weak reference turns null in that case
  // and is checked before a member is touched again.
  TWeak<TControl> Self(this);
  switch (M.Msg) {
  case WM_LBUTTONUP:
    // If the inherited handling releases the mouse, Windows sends WM_CAPTURECHANGED from inside
    // that call. The flag stops that message from ending the drag halfway, and EndMove follows
    // once the release has been handled in full.
    FInButtonUp = true;
    TSplitter_GlobalMain::WndProc(M);
    if (!Self) return;
    FInButtonUp = false;
    EndMove();
    return;
  case WM_CAPTURECHANGED:
    TSplitter_GlobalMain::WndProc(M);
    // Another window took the mouse: the drag ends where it was last seen.
    if (Self && !FInButtonUp) EndMove();
    return;
  case WM_KEYDOWN:
    if (FMoving && M.WParam == VK_ESCAPE) {
      FLast = FDown; // back to the size before the drag
      // Releasing the mouse sends WM_CAPTURECHANGED at once, and its branch above already ends the
      // drag at the restored position. The EndMove after it serves the case where the splitter did
      // not hold the mouse; otherwise FMoving makes it do nothing.
      if (GetCapture() == WindowHandle()) ReleaseCapture();
      if (Self) EndMove();
      M.Result = 0;
      return;
    }
    break;
  default: break;
  }
  TSplitter_GlobalMain::WndProc(M);
}

void TFormMain::MainSplitBeginMove(TObject*) {
  MainSplitBeginMovePrc(true);
}

void TFormMain::MainSplitEndMove(TObject*) {
  MainSplitEndMovePrc(true);
}

void TFormMain::MainSplitMoved(TObject*) {
  if (HandleAllocated()) DrawMenuBar(WindowHandle());
}

void TFormMain::TreeSplitMoved(TObject*) {
  // The main background's gradient ends at the tree splitter: what shows
  // it follows.
  if (MainSplit) MainSplit->Invalidate();
  for (TControl* C : {static_cast<TControl*>(PnlLeftHelp), static_cast<TControl*>(PnlMDITitle),
                      static_cast<TControl*>(ToolBarMain)})
    if (C && C->Visible()) C->Invalidate();
  Invalidate();
}

// Every call needs a later MainSplitEndMovePrc with the same Full. Without it the page title would
// stay switched off for drawing and the cover would stay over the form.
void TFormMain::MainSplitBeginMovePrc(bool Full) {
  if (Full && PnlMDITitle && PnlMDITitle->HandleAllocated()) {
    // The page title is not redrawn while the pages' width changes.
    HWND T = PnlMDITitle->WindowHandle();
    SendMessageA(T, WM_SETREDRAW, FALSE, 0);
    // WM_SETREDRAW acts on the one window that receives it, so the title's child windows need the
    // message as well.
    BroadcastToChildren(T, nullptr, WM_SETREDRAW, FALSE, 0, 0x4000);
  }
  // A cover already in place is kept, so two begins in a row never stack two panels.
  if (CoverPanel) return;
  // A plain panel with nothing to paint stands over the form below the
  // main tool bar, so nothing beneath repaints during the drag.
  auto* P = new TPanel(this);
  P->SetBevelOuter(bvNone);
  P->ShowCaption = false;
  P->OnPaint = [](TObject*) {};
  const RECT C = ClientRect();
  const int32_t Top = ToolBarMain && ToolBarMain->Visible() ? ToolBarMain->Height() : 0;
  // With the tool bar 26 high and a client area of 1024 by 720 the cover starts at 26 and is 694
  // high. The lower bound of 0 covers a window that is shorter than its tool bar.
  P->SetBounds(0, Top, C.right, std::max<int32_t>(0, C.bottom - Top));
  P->SetParent(this);
  P->BringToFront();
  CoverPanel = P;
}

void TFormMain::MainSplitEndMovePrc(bool Full) {
  // CoverPanel is emptied before the panel is freed, so code that runs while it goes does not find
  // a half-destroyed cover. An end without a begin finds no panel and frees nothing.
  if (TPanel* P = CoverPanel.Get()) {
    CoverPanel = nullptr;
    FreeComponent(P);
  }
  if (Full && PnlMDITitle && PnlMDITitle->HandleAllocated()) {
    HWND T = PnlMDITitle->WindowHandle();
    SendMessageA(T, WM_SETREDRAW, TRUE, 0);
    BroadcastToChildren(T, nullptr, WM_SETREDRAW, TRUE, 0, 0x4000);
    RECT R = PnlMDITitle->ClientRect();
    // Only the part from the navigation bar to the right edge is redrawn, for instance 690 to 770
    // at the designed width. With the bar hidden the rectangle stays the whole title.
    if (ToolBar_Navigation && ToolBar_Navigation->Visible()) R.left = ToolBar_Navigation->Left();
    RedrawWindow(T, &R, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
}

// ---- Tab strips ----

void TFormMain::InitStandardTabControl(TTabControl* Tab) {
  if (!Tab) return;
  Tab->SetTabHeight(23);
  Tab->SetColor(clWhite);
  if (TabSelectedFont) Tab->Font().Assign(*TabSelectedFont);
  // The handler keeps a pointer to this form, so a tab control prepared here must not receive
  // mouse events after the form has gone.
  Tab->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int32_t X, int32_t Y) {
    TabMouseUp(S, B, Sh, X, Y);
  };
}

// With the height of 23 set by InitStandardTabControl, a click at Y = 22 is still on the tabs and
// one at 23 is on the page. A sender that is not a tab control, or a menu that is not found, ends
// the call without effect.
void TFormMain::TabMouseUp(TObject* Sender, TMouseButton Button, TShiftState, int32_t, int32_t Y) {
  auto* Tab = dynamic_cast<TTabControl*>(Sender);
  // Only a right click on the tabs themselves, not on the page below them.
  if (!Tab || Button != mbRight || Y >= Tab->TabHeight()) return;
  TPopupMenu* Menu = FindPopupMenu(Str("PUEditLng"));
  if (!Menu) return;
  // The target is set both on the menu and in ControlServices.PopupControl before the menu opens,
  // because its items run during Popup and have to know what they act on. The position is asked
  // from the system, since Popup needs screen coordinates and the event's are relative to the
  // control.
  Menu->SetPopupComponent(Tab);
  ControlServices.PopupControl = Tab;
  POINT P{};
  GetCursorPos(&P);
  Menu->Popup(P.x, P.y);
}

// ---- 32/64-bit bars ----

void TFormMain::ApplyIDEPlus64(bool On) {
  for (TToolBar* B :
       {ToolBar_32_64_Execs, ToolBar_32_64_Files, ToolBar_32_64_Inis, ToolBar_32_64_Links,
        ToolBar_32_64_Regs, ToolBar_32_64_SpecialSysChgs, ToolBar_32_64_TempFiles})
    if (B) B->SetVisible(On);
}

// ---- Web links ----

bool TFormMain::OpenWebAddress(const Str& Address, Str* Why) {
  // Every refusal below goes through here, so a false result always comes with its reason for a
  // caller that passed Why. A null Why just drops the text.
  auto Fail = [Why](const Str& Reason) {
    if (Why) *Why = Reason;
    return false;
  };
  const std::string_view A = Address.View();
  auto Starts = [&](std::string_view P) {
    if (A.size() <= P.size()) return false;
    for (size_t I = 0; I < P.size(); ++I)
      if ((A[I] | 0x20) != P[I]) return false;
    return true;
  };
  const Str Refused = Str("The address '") + QuoteMessageArg(Address) + "' is not a web address.";
  // An empty address passes on purpose: the program found below is then started without any
  // argument.
  if (!A.empty() && !Starts("http://") && !Starts("https://")) return Fail(Refused);
  // One quoted argument: nothing in it may close the quotes, escape the
  // closing one or start another line.
  for (const unsigned char C : A)
    if (C < 0x20 || C == 0x7F || C == '"' || C == '\\') return Fail(Refused);
  const Str NoProgram("No program is registered to open web pages (.htm files).");
  if (WorkFolder.Empty() || !AssociatedProgram || !StartProgram) return Fail(NoProgram);
  // FindExecutableA wants a file that exists, so an empty page is created in the form's own folder
  // for the question. It is closed before the lookup and deleted right after it, whatever the
  // answer was.
  const Str Probe = WorkFolder + "\\__.htm";
  HANDLE H = CreateFileA(Probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (H == INVALID_HANDLE_VALUE) return Fail(NoProgram);
  CloseHandle(H);
  const Str Program = AssociatedProgram(Probe);
  DeleteFileA(Probe.c_str());
  if (Program.Empty()) return Fail(NoProgram);
  if (StartProgram(Program, A.empty() ? Str() : Str("\"") + Address + "\"")) return true;
  return Fail(Str("The program '") + QuoteMessageArg(Program) + "' could not be started.");
}

void TFormMain::OpenHelpWebLink(const Str& Address) {
  Str Why;
  if (!OpenWebAddress(Address, &Why) && !Why.Empty()) MsgWarning(Str("Warning"), Why);
}

void TFormMain::KEROhome1Click(TObject*) {
  Str A;
  GetWebKeroSetting(A);
  OpenHelpWebLink(A);
}

void TFormMain::Onlinedocuments1Click(TObject*) {
  Str A;
  GetWebZUDDocsSetting(A);
  OpenHelpWebLink(A);
}

void TFormMain::MAboutClick(TObject*) {
  ShowAboutBox(this);
}

void TFormMain::Exit1Click(TObject*) {
  Close();
}

void TFormMain::Open1Click(TObject*) {
  OpenProjectCommand();
}

void TFormMain::SaveAs1Click(TObject*) {
  SaveProjectAs();
}

// Nothing of the current project changes until OpenProject at the end. A busy project, a refused
// or failed save, a cancelled dialog or an empty name each end the command before that.
void TFormMain::OpenProjectCommand() {
  if (ProjectBusy() || !AskSaveChanges()) return;
  if (!OpenProjectDialog()) return;
  TOpenDialog* D = MainOpenFilesDlg();
  if (!D) return;
  // The dialog may return a list of files or just a name. The first of the list is preferred, and
  // any further files are not opened.
  const Str Name = D->Files.Count() > 0 ? D->Files[0] : D->FileName;
  if (Name.Empty()) return;
  const std::string_view V = Name.View();
  // "C:\Work\a.zud" gives the folder "C:\Work"; a name without a slash gives an empty one. The
  // folder is remembered before the project is read, so it is kept even when the reading fails.
  const size_t Slash = V.find_last_of("\\/");
  const Str Folder = Slash == std::string_view::npos ? Str() : Str(V.substr(0, Slash));
  ControlServices.LastProjectFolder = Folder;
  if (ControlServices.SaveOpenSaveFolder) ControlServices.SaveOpenSaveFolder(Folder);
  OpenProject(Name);
}

void TFormMain::Save1Click(TObject*) {
  SaveCurrentProject();
}

// True means the caller may go on and drop the current project. Yes depends on the save having
// worked, No goes on without saving, and any other answer, such as cancelling the question, gives
// false.
bool TFormMain::AskSaveChanges() {
  if (!ProjectModified) return true;
  const Str What =
      ProjectFileName.Empty() ? Str("untitled project") : Str("project ") + ProjectFileName + " ";
  const int32_t Answer = MsgAskYesNoCancel("Confirm", Str("Save changes to ") + What + " ?");
  if (Answer == mrYes) return SaveCurrentProject(); // a failed save keeps the window
  return Answer == mrNo;
}

bool TFormMain::SaveCurrentProject() {
  if (ProjectBusy()) return false;
  KeepIntroTextOnSave = 1;
  // A project that has never been saved has no path and goes to the dialog. SaveProjectAs then
  // sets KeepIntroTextOnSave again, from the setting, so the 1 assigned above counts only for a
  // project with a path.
  if (ProjectPath.Empty()) return SaveProjectAs();
  // A project read from another extension is saved as ".zud": an existing
  // file of that name is replaced only when the user says so. The path
  // changes only once the file is written.
  Str Target = ProjectPath;
  EnsureProjectExtension(Target);
  if (!ConfirmReplaceChangedName(ProjectPath, Target)) return false;
  // RoadBusy is raised just for the write itself. RunPendingClose is called only when the count is
  // down again, and it is called whether or not the save succeeded.
  ++RoadBusy;
  const bool Saved = SaveProject(Target, 0);
  --RoadBusy;
  // The path differs only when the extension was changed, as from "a.txt" to "a.zud". In the usual
  // case the name and caption are already right and stay untouched.
  if (Saved && !(ProjectPath == Target)) SetProjectPath(Target);
  RunPendingClose();
  return Saved;
}

// The proposed name is the current path with the project extension; with no path yet it stays
// empty. Path and caption change only after a successful write, so a failed save leaves the
// project under its old name.
bool TFormMain::SaveProjectAs() {
  if (ProjectBusy()) return false;
  KeepIntroTextOnSave = GetIntroEnabledSetting() ? 1 : 0;
  Str Proposed = ProjectPath;
  EnsureProjectExtension(Proposed);
  Str Name;
  AskProjectSaveName(Proposed, Name);
  if (Name.Empty()) return false;
  // Chosen keeps the name exactly as the dialog gave it. If the extension then turns "a.txt" into
  // "a.zud", the two names differ and ConfirmReplaceChangedName can ask about a file that was
  // never chosen in the dialog.
  const Str Chosen = Name;
  EnsureProjectExtension(Name);
  if (!ConfirmReplaceChangedName(Chosen, Name)) return false;
  ++RoadBusy;
  const bool Saved = SaveProject(Name, 0);
  --RoadBusy;
  if (Saved) SetProjectPath(Name);
  RunPendingClose();
  return Saved;
}

void TFormMain::SetProjectPath(const Str& Path) {
  ProjectPath = Path;
  const std::string_view V = Path.View();
  // Either kind of slash ends the folder part: "C:\Work\setup.zud" gives "setup.zud", and a path
  // without one is taken whole. The caption is updated last because it shows this name.
  const size_t Slash = V.find_last_of("\\/");
  ProjectFileName = Str(Slash == std::string_view::npos ? V : V.substr(Slash + 1));
  AfterProjectPathSet();
  UpdateCaption();
}

void TFormMain::UpdateCaption() {
  SetCaption(Str("Pakrana ") + (ProjectFileName.Empty() ? Str() : Str(" - ") + ProjectFileName) +
             (ProjectIsAddOn() ? Str(" [Add-on]") : Str()));
}

void TFormMain::EnableSaveCommands(bool Modified) {
  if (Save1) Save1->SetEnabled(Modified);
  if (TBSave) TBSave->SetEnabled(Modified);
}

void TFormMain::OpenProject(const Str& Path) {
  // The reader names the project only once it is read: a missing or
  // damaged file leaves path, caption and reopen list as they were.
  LoadProjectFile(Path);
}

void TFormMain::MainWindowStartup(const Str& CommandLineProject) {
  // Set before the first binding, so that a start-up which throws halfway is still undone by
  // MainWindowShutdown. StartupDone, set much further down, says that the steps up to there were
  // completed.
  StartupRan = true;
  Application->ProcessMessages();
  // The project's modified mark drives the save commands from here on.
  BindProjectRoad();
  // The form's part of reading an older project.
  BindModelHostsToForm(*this);
  BindTestRuns();
  BindFileItems();
  BindSearchPathCommands(*this);
  BindTextPopups(*this);
  BindUserListPanels(*this);
  BindUpdatingPage(*this);
  BindSpecialChangesPage(*this);
  BindLanguages();
  BindProjectImages();
  BindProjectIconPreviews();
  // 1. The seven 32/64-bit bars follow IDEPlus64.
  ApplyIDEPlus64(GetIDEPlus64Setting());
  // 2. The last-used folders of the file dialogs.
  const struct {
    const char* Name;
    Str* Folder;
  } Folders[] = {{"OpenSave", &ControlServices.LastProjectFolder},
                 {"ImpFiles", &ControlServices.LastAddFilesFolder},
                 {"ImpExpText", &ControlServices.LastTextFolder},
                 {"ImpTextMemo", &ControlServices.LastTextImportFolder},
                 {"ImpThemes", &ControlServices.LastThemeFolder},
                 {"ImpGroups", &ControlServices.LastGroupsFolder},
                 {"ImpImages", &ControlServices.LastImageFolder}};
  // These names are the keys under which the folders are stored; "OpenSave", "ImpThemes" and
  // "ImpGroups" are the ones the save hooks in PublishControlServices write. Changing one on one
  // side only would lose the remembered folder.
  for (const auto& F : Folders) GetSavedFolderSetting(Str(F.Name), *F.Folder);
  // The lists before any default is set.
  AddSourceFormItems(*this);
  // The nine variable pages and the variable name lists.
  BindVariableLists();
  // The folder references, the folder popup and the folder trees' handlers.
  BindFolderTrees();
  BindFileDrops();
  // The trees built from the project's folders, executions and groups.
  BindNavigationTrees();
  BindPreferencesWindow();
  FillStartupPreferenceCaches();
  // The help chapters before the pages that show them.
  LoadHelpStores(ControlServices.ProgramFolder);
  BindHelpStores();
  TakeProjectHelp();
  BindHelpPanels(this);
  // 12. The theme images.
  LoadThemeImages();
  // 7. The pages' properties panels, once the lists they show are bound.
  CreatePropertiesPanels();
  // The setup types and groups page, its trackers and the listing hooks.
  BindTypesGroupsPage();
  // The additional cabinets list and its commands.
  BindAdditionalCabs();
  // The grids' cells and fields and the properties panels reach the form.
  BindControlServicesToForm(*this);
  // The folder pages' trees and tool bars.
  BindFolderEditPages();
  // Drags onto the trees, the lists' filters and the go-to pages.
  BindItemDragDrop();
  // The help commands' keys and buttons; the display settings re-applied
  // as they change.
  BindHelpCommands();
  BindDisplayPreferences();
  // The pages' splitters, the procedures title, the history buttons.
  BindMainFrame();
  ApplyChangedPreferences();
  UpdateCaption();
  // Runs after the bindings above, so the defaults reach lists and pages that are already
  // connected. If the hook throws, the rest of the start-up is skipped and StartupDone stays
  // false.
  if (MainWindowHost.SetNewProjectDefaults) MainWindowHost.SetNewProjectDefaults();
  RefreshProjectTrees();
  BuildCommandsStartup();
  // The new project's languages reach the tabs and the test-language box.
  if (Info_ProjectLangs.Stream) SetProjectLanguages(*Info_ProjectLangs.Stream);
  // The steps above may have marked the new project as changed while filling it. Clearing the mark
  // keeps an untouched project from offering Save or asking to be saved when another one is
  // opened.
  ProjectModified = false;
  StartupDone = true;
  EnableSaveCommands(false);
  InitReopenMenu();
  EnableGalleryExports();
  // 20. The placement: as designed on a first start.
  MinimalMainHeight = WindowHeightForClient(this, 28);
  RestoreMainFormPosition(this);
  // The panels' sizes follow the window's own placement, because aligned panels are laid out
  // within the size the window has at that time.
  RestorePanelSizes();
  ShowProceduresPanel(GetShowPrcPanelsSetting());
  LayoutReady = true;
  // 22. Shown before the project is read.
  Show();
  Application->ProcessMessages();
  Repaint();
  // 23. The introduction dialog: hidden unless it was left open.
  if (TFormIntro* Intro = FormIntro.Get()) RestoreFormPlacement(Intro, false);
  // 24. The environment character set and font.
  if (ProjectRoadHost.ApplyEnvironmentFont) ProjectRoadHost.ApplyEnvironmentFont();
  // 26. Every list's view afresh.
  RefreshAllItemViews();
  // 27. The command-line project.
  OpenProject(CommandLineProject);
  // 28.
  if (MainWindowHost.CloseSplash) MainWindowHost.CloseSplash();
  if (GetShowIntroSetting() && MainWindowHost.ShowIntroduction) MainWindowHost.ShowIntroduction();
  // The folder trees' icons, once the window waits for the user.
  FillFolderTreeIconsWhenIdle();
}

// Called from the destructor. ShutdownDone is set before the work begins, so a second call, even
// one made from within these steps, does nothing.
void TFormMain::MainWindowShutdown() {
  // Once, and only for a start-up that ran: nothing was bound before it.
  if (ShutdownDone || !StartupRan) return;
  ShutdownDone = true;
  UnbindTestRuns();
  UnbindPreferencesWindow();
  // Placements are stored only after a completed start-up. One that failed earlier never restored
  // the saved layout, and storing then would overwrite it with the designed sizes.
  if (StartupDone) StoreWindowPlacements(this, FormIntro.Get());
  UnbindHelpPanels();
  // Nothing of the lists, nor this form, is reached after this.
  ProjectHost.SetModified = nullptr;
  UnbindFileItems();
  UnbindTypesGroupsPage();
  UnbindProjectRoad();
  UnbindModelHostsFromForm();
  ResetPreferencesHost();
  FolderRefsHost.RowsDeleted = nullptr;
  FolderRefsHost.RowChanged = nullptr;
}

// Skips the program's path, drops all quotes from the rest and trims blanks at both ends. From
// "C:\P\b.exe" "D:\My Docs\a.zud", both quoted, comes D:\My Docs\a.zud. Blanks inside are kept, so
// a path with blanks works unquoted too. A null command line counts as an empty one.
Str CommandLineProject(const char* CommandLine) {
  std::string_view V = CommandLine ? CommandLine : "";
  size_t I = 0;
  while (I < V.size() && (V[I] == ' ' || V[I] == '\t')) ++I;
  // The program path: quoted, or up to the first blank.
  if (I < V.size() && V[I] == '"') {
    // A program path whose closing quote is missing takes up the whole line, and the result is
    // then empty.
    const size_t End = V.find('"', I + 1);
    I = End == std::string_view::npos ? V.size() : End + 1;
  } else {
    while (I < V.size() && V[I] != ' ' && V[I] != '\t') ++I;
  }
  std::string Rest;
  // What follows the program is treated as one path and not split into arguments, so a.zud b.zud
  // stays a single name with a blank in it.
  for (size_t K = I; K < V.size(); ++K)
    if (V[K] != '"') Rest += V[K];
  const size_t B = Rest.find_first_not_of(" \t");
  if (B == std::string::npos) return Str();
  const size_t E = Rest.find_last_not_of(" \t");
  return Str(Rest.substr(B, E - B + 1));
}

// Replaces the last extension or adds one: "a.txt" becomes "a.zud" and "a." becomes "a.zud", while
// "a.ZUD" stays as it is. A dot counts only after the last slash, so "C:\v1.2\setup" becomes
// "C:\v1.2\setup.zud". An empty path stays empty, which callers use for a project without a name.
void EnsureProjectExtension(Str& Path) {
  if (Path.Empty()) return;
  const std::string V(Path.View());
  const size_t Slash = V.find_last_of("\\/");
  const size_t Dot = V.find_last_of('.');
  const bool HasExt = Dot != std::string::npos && (Slash == std::string::npos || Dot > Slash);
  const std::string Base = HasExt ? V.substr(0, Dot) : V;
  const std::string Ext = HasExt ? V.substr(Dot + 1) : std::string();
  if (Ext.size() == 3 && (Ext[0] | 0x20) == 'z' && (Ext[1] | 0x20) == 'u' && (Ext[2] | 0x20) == 'd')
    return;
  Path = Str(Base + ".zud");
}

Str AbsoluteProjectPath(const Str& Path) {
  if (Path.Empty()) return Path;
  char Buf[MAX_PATH * 2];
  // On success GetFullPathNameA returns the length without the final zero, which is below the
  // buffer size; if the buffer is too small it returns the larger size needed, and on failure 0.
  // In both latter cases the path is handed back as given. Relative paths are resolved against the
  // current directory.
  const DWORD N = GetFullPathNameA(Path.c_str(), sizeof Buf, Buf, nullptr);
  return N > 0 && N < sizeof Buf ? Str(Buf, static_cast<int32_t>(N)) : Path;
}

int32_t TFormMain::FindVariable(const Str& Name) {
  // The leading colons reach the free function; without them the method would call itself without
  // end.
  return ::FindVariable(Name);
}

void TFormMain::Variabledelimiters1Click(TObject*) {
  VariableDelimitersCommand();
}
