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
#include "ui/controls/UZUD_181_Controls.h"
#include "ui/vcl/ComCtrls.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/Forms.h"
#include "ui/vcl/Dialogs.h"
#include "ui/vcl/Grids.h"
#include "ui/vcl/ImgList.h"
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
  mkMainSplitter, // the splitter right of the left panel (TMainSplitter)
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
  // with ".htm" files, the address its one quoted argument; false for any
  // other address or when no program is found. The empty "__.htm" it asks
  // the shell about is made in the work folder and removed again.
  bool OpenWebAddress(const Str& Address);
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

  // Test runs (project/UZUD_181_TestCommands.cpp): layout test (F7),
  // installation test (F9), layout test with local files (Ctrl+F7) and the
  // programmer-mode compile-only and view-info-only tests.
  void TBTestClick(TObject* Sender);
  void TBTestCompleteClick(TObject* Sender);
  void TBTestCompleteSkipInstallClick(TObject* Sender);
  void MIPRGMODE_LayoutTestCompileonlyClick(TObject* Sender);
  void MIPRGMODE_InstallationTestCompileonlyClick(TObject* Sender);
  void MIPRGMODE_LayoutTestViewInfoOnlyClick(TObject* Sender);
  void MIPRGMODE_InstallationTestViewInfoOnlyClick(TObject* Sender);
  // The test runs reach this window: its handle for their end message,
  // its test folder, its build commands. Undone at shutdown.
  void BindTestRuns();
  void UnbindTestRuns();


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
