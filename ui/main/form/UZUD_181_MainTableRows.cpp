/*
 * Supplies the table rows from which the main form's components are made, and adds a second block
 * of rows for the build, test, report and programmer mode commands. Each row is plain data plus a
 * small binder function that stores the finished component in its TFormMain field, so a new
 * command needs a row here, a field and, unless it has none, a handler in the form. MainTableRows
 * picks the table in force and hands it over as it is; WithProjectRoadRows is the step that joins
 * a base table with the rows of ProjectRoadRows.
 */
#include "ui/main/form/UZUD_181_MainTableRows.h"

#include "ui/main/form/UZUD_181_FormMain.h"

// Not owned here: whoever sets the pointer keeps the vector alive for as long as the rows are
// used, and sets it back to null afterwards to return to the form's own table.
const std::vector<TMainComponentRow>* MainTableRowsOverride = nullptr;

// The pointer is looked at on each call, so a change takes effect with the next call, while
// references handed out earlier still refer to the former table.
const std::vector<TMainComponentRow>& MainTableRows() {
  return MainTableRowsOverride ? *MainTableRowsOverride : MainComponentTable();
}

namespace {

// Makes the binder of a row. The static_cast is not checked at run time, so Type has to match the
// kind named in the same row: a mkToolButton row bound as TMenuItem would compile if the field had
// that type, and fail only when used. Inside the lambda F is the form passed in, which hides the
// alias F of ProjectRoadRows.
#define BIND(Field, Type) [](TFormMain& F, TComponent* C) { F.Field = static_cast<Type*>(C); }
// Name serves twice, as the component's name in text and as the field it is stored in, so both
// stay equal and a misspelt field does not compile. ITEM(MIPRGMODE, "Tools1", ...) gives the name
// "MIPRGMODE" and a binder that sets F.MIPRGMODE. The four zeros are the bounds, and the picture
// at the row's end is left to its default. BUTTON fills the same columns, but puts its hint where
// ITEM has the caption.
#define ITEM(Name, Parent, Caption, Handler, Visible, Enabled)                                     \
  {                                                                                                \
#Name, mkMenuItem, Parent, alNone, 0, 0, 0, 0, Caption, Handler, Visible, Enabled,             \
        BIND(Name, TMenuItem)                                                                      \
  }
// A tool button: its bar, hint, handler, design state and picture.
#define BUTTON(Name, Bar, Hint, Handler, Enabled, Image)                                           \
  {                                                                                                \
#Name, mkToolButton, Bar, alNone, 0, 0, 23, 22, Hint, Handler, true, Enabled,                  \
        BIND(Name, TToolButton), Image                                                             \
  }

} // namespace

// Parents are given by name. Those made in this list stand before their children, as
// Pnl_GridEmbeddedFonts before TBarEmbeddedFonts and that before its two buttons; keep this order
// when adding rows. The other parents, such as "MIBuild" or "ToolBarMain", have no row here and
// must come from the table these rows are appended to.
const std::vector<TMainComponentRow>& ProjectRoadRows() {
  using F = TFormMain;
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid.
  static const std::vector<TMainComponentRow> Rows = {
      // The build commands of the Run menu.
      ITEM(MIBuildsetupfile, "MIBuild", "&Build output", &F::TBbuildClick, true, true),
      ITEM(MI_BuildOutputSingle, "MIBuild", "Build single", &F::MI_BuildOutputSingleClick, true,
           true),
      ITEM(MI_BuildOutputSplitted, "MIBuild", "Build splitted", &F::MI_BuildOutputSplittedClick,
           true, true),
      ITEM(MI_BuildOutputCDImage, "MIBuild", "Build CD image", &F::MI_BuildOutputCDImageClick, true,
           true),
      ITEM(MI_BuildOutputExtension, "MIBuild", "Build remote parts",
           &F::MI_BuildOutputExtensionClick, true, true),
      // The tests wait for the test run: disabled until it exists.
      ITEM(MITestlayout, "MITest", "Layout &test", &F::TBTestClick, true, false),
      ITEM(Layouttestwithfiles1, "MITest", "Layout test with files",
           &F::TBTestCompleteSkipInstallClick, true, false),
      ITEM(MITestinstallation, "MITest", "&Installation test", &F::TBTestCompleteClick, true,
           false),
      // Reports and the info window.
      ITEM(MIImportedModules, "Tools1", "Imported modules", &F::MIImportedModulesClick, true, true),
      ITEM(MIInProcserversList, "Tools1", "In-Proc servers", &F::MIInProcserversListClick, true,
           false),
      ITEM(MISharedDLLsList, "Tools1", "Shared DLLs", &F::MISharedDLLsListClick, true, false),
      ITEM(MIAddDebug, "Tools1", "Enable info window", &F::MIAddDebugClick, true, true),
      ITEM(Variabledelimiters1, "Tools1", "Variable delimiters...", &F::Variabledelimiters1Click,
           true, true),
      // Programmer mode: shown with its flag only.
      ITEM(MIPRGMODE, "Tools1", "Programmer mode", nullptr, false, true),
      ITEM(MIPRGMODE_LayoutTestCompileonly, "MIPRGMODE", "Layout Test (Compile only)",
           &F::MIPRGMODE_LayoutTestCompileonlyClick, false, false),
      ITEM(MIPRGMODE_InstallationTestCompileonly, "MIPRGMODE", "Installation Test (Compile only)",
           &F::MIPRGMODE_InstallationTestCompileonlyClick, false, false),
      ITEM(MIPRGMODE_LayoutTestViewInfoOnly, "MIPRGMODE", "Layout Test (View Info Only)",
           &F::MIPRGMODE_LayoutTestViewInfoOnlyClick, false, false),
      ITEM(MIPRGMODE_InstallationTestViewInfoOnly, "MIPRGMODE",
           "Installation Test (View Info Only)", &F::MIPRGMODE_InstallationTestViewInfoOnlyClick,
           false, false),
      ITEM(MIPRGMODE_CreateExeAddTestfile, "MIPRGMODE", "Create Exe Add Test file",
           &F::MIPRGMODE_CreateExeAddTestfileClick, false, true),
      ITEM(MIPRGMODE_Checkprojectmessages, "MIPRGMODE", "Check project messages",
           &F::MIPRGMODE_CheckprojectmessagesClick, false, true),
      ITEM(MIPRGMODE_ViewProjectInfo, "MIPRGMODE", "View Project Info",
           &F::MIPRGMODE_ViewProjectInfoClick, false, true),
      ITEM(MIPRGMODE_ViewProjectInfoexpanded, "MIPRGMODE", "View Project Info expanded",
           &F::MIPRGMODE_ViewProjectInfoexpandedClick, false, true),
      ITEM(MIPRGMODE_CopyInfo, "MIPRGMODE", "CopyInfo", &F::MIPRGMODE_CopyInfoClick, false, true),
      ITEM(MIPRGMODE_HlpHistoryMemo, "MIPRGMODE", "Help History Visible",
           &F::MIPRGMODE_HlpHistoryMemoClick, false, true),
      ITEM(MIPRGMODE_Buildsourcepack, "MIPRGMODE", "Build source pack",
           &F::MIPRGMODE_BuildsourcepackClick, false, true),
      // The main tool bar's project, exchange and test commands (arranged
      // in their order at start-up); the tests wait for the test run.
      BUTTON(ToolButton1, "ToolBarMain", "New project", &F::NewPrjClick, true, 0),
      BUTTON(TBExportText, "ToolBarMain", "Export text", &F::Saveprojecttext1Click, true, 17),
      BUTTON(TBImportText, "ToolBarMain", "Import text", &F::Importprojecttext1Click, true, 18),
      BUTTON(TB_ImportExportGroups, "ToolBarMain", "Import/export groups structure",
             &F::TB_ImportExportGroupsClick, true, 19),
      BUTTON(TBTest, "ToolBarMain", "Layout test (F7)", &F::TBTestClick, false, 6),
      BUTTON(TBTestCompleteSkipInstall, "ToolBarMain", "Layout test with local files (Ctrl+F7)",
             &F::TBTestCompleteSkipInstallClick, false, 20),
      BUTTON(TBTestComplete, "ToolBarMain", "Installation tests (F9)", &F::TBTestCompleteClick,
             false, 21),
      BUTTON(TBTestUninstaller, "ToolBarMain", "Uninstaller layout test",
             &F::TBTestUninstallerClick, false, 22),
      BUTTON(TBAddDebug, "ToolBarMain", "Enable info window", &F::TBAddDebugClick, true, 62),
      // The embedded fonts list's panel, placed into the installer pages'
      // grid by its owner.
      {"Pnl_GridEmbeddedFonts", mkPanel, "WizardPages", alNone, 0, 0, 400, 160, "", nullptr, false,
       true, BIND(Pnl_GridEmbeddedFonts, TPanel)},
      {"TBarEmbeddedFonts", mkToolBar, "Pnl_GridEmbeddedFonts", alTop, 0, 0, 400, 24, "", nullptr,
       true, true, BIND(TBarEmbeddedFonts, TToolBar)},
      BUTTON(TB_AddEmbeddedFont, "TBarEmbeddedFonts", "Add font file", &F::TB_AddEmbeddedFontClick,
             true, 23),
      BUTTON(TB_RemoveEmbeddedFont, "TBarEmbeddedFonts", "Remove font file",
             &F::TB_RemoveEmbeddedFontClick, false, 24),
  };
  return Rows;
}

// Works on a copy, so Base stays unchanged and the caller owns the result. The base rows keep
// their indexes and the added ones follow: after a base of 100 rows the first added row has index
// 100. Names are not compared, so a base that already holds these rows would get them twice.
std::vector<TMainComponentRow> WithProjectRoadRows(const std::vector<TMainComponentRow>& Base) {
  std::vector<TMainComponentRow> All = Base;
  const std::vector<TMainComponentRow>& More = ProjectRoadRows();
  All.insert(All.end(), More.begin(), More.end());
  return All;
}
