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
#include <vector>

#include "ui/controls/Outlook.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Menus.h"

class TFormMain;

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
};

const std::vector<TMainComponentRow>& MainComponentTable();
// The notebook's pages, one per page title of the navigation trees.
const std::vector<const char*>& MainNotebookPageNames();

// Calls into later areas, declared here with plain defaults; the start-up
// and shutdown call them in their order. The test records the order.
struct TMainWindowHost {
  std::function<void()> BindLists; // every project list to its grid
  std::function<void()> SetNewProjectDefaults;
  std::function<void()> LoadTreeDefinitions;
  std::function<void()> ShowIntroduction; // the introduction help
  std::function<void()> CloseSplash;      // the splash told to close
  std::function<void()> ShutdownLists;    // the lists freed at shutdown
};
extern TMainWindowHost MainWindowHost;
void ResetMainWindowHost();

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
            *MIWebHome = nullptr, *MAbout = nullptr;
  TToolBar* ToolBarMain = nullptr;
  TToolButton *TBOpen = nullptr, *TBSave = nullptr, *TBBuild = nullptr;
  TPanel* PnlCBTestLng = nullptr;
  TPanel* PnlLeft = nullptr;
  TOutlook* OutlookMenu = nullptr;
  TSplitter* SplitterTree = nullptr;
  TPanel* PnlTitleTreeView = nullptr;
  TPanel* PnlTreeArea = nullptr;
  TSplitter* MainSplit = nullptr;
  TPanel* PnlLeftHelp = nullptr;
  TPanel* PnlMDITitle = nullptr;
  TToolBar* ToolBar_Navigation = nullptr;
  TPanel* PnlNBPages = nullptr;
  TNotebook* NBPages = nullptr;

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

  // ---- Handlers of the table ----
  void Exit1Click(TObject* Sender);
  void Open1Click(TObject* Sender);
  void Save1Click(TObject* Sender);
  void MAboutClick(TObject* Sender);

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

  // The id of "RYT_GETMAINHANDLE", answered with the form's own handle.
  static UINT GetMainHandleMessage;

protected:
  void WndProc(TMessage& Message) override;

private:
  void BuildFromTable();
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
