// The uninstaller's run on the system (Windows): start-up, reading the log
// and the list file, the run, removal of single items, deferred removal and
// restart. All state of one process lives in the one TUninstaller object
// `Un`; the window (when there is one) reaches the run through
// TUninstallUi.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "uninstaller/UnGates.h"
#include "uninstaller/UnLog.h"
#include "uninstaller/UnSwitches.h"
#include "uninstaller/UnTexts.h"

// ---- What the run needs of the window ----

// The wizard window supplies these; without a window the defaults apply
// (nothing is shown, nothing stops the run).
class TUninstallUi {
public:
  virtual ~TUninstallUi() = default;
  virtual HWND OwnerWindow() { return nullptr; }
  virtual void SetStatusText(const Str& /*Text*/, int32_t /*HoldMs*/) {}
  virtual void SetProgressRange(int32_t /*Range*/) {}
  virtual void StepProgress(int32_t /*Count*/, int32_t /*HoldMs*/) {}
  virtual void ShowFinalStatus() {}
  // The run starts removing (Exit relabelled) and ends (Exit back).
  virtual void RunStarting() {}
  virtual void DisableExit() {}
  virtual void RunEnded() {}
  // A close request while the lists are prepared.
  virtual bool StopRequested() { return false; }
  // Execution lists refuse the close and disable the bottom panel.
  virtual void SetExecRunning(bool /*Running*/) {}
  virtual void SetBottomPanelEnabled(bool /*Enabled*/) {}
  virtual void RefillList() {}
  virtual void ProcessMessages() {}
  // After an execution list.
  virtual void BringToFront() {}
};

// ---- Message boxes ----

enum TBoxKind : int32_t {
  bkInformation,   // UNBTNOK, IDI_ASTERISK
  bkError,         // UNBTNOK, IDI_HAND
  bkQuestion,      // UNBTNYES (6, focused), UNBTNNO (7)
  bkErrorQuestion, // UNBTNSKIP (70), UNBTNDLGCANC (2, focused)
};
constexpr int32_t BoxResultSkip = 70;

// Shows a box with the caption Title, owner the main window; the text is
// shown with its "|" escapes decoded. Returns the pressed button's result.
int32_t ShowUninstallBox(TBoxKind Kind, const Str& Text);
// Tests replace the box by a function of their own.
extern std::function<int32_t(TBoxKind Kind, const Str& Caption, const Str& Text)> BoxHook;
// The question boxes.
bool AskYesNo(const Str& Text);

// ---- Library routines of the uninstaller ----

// Key paths name their root first ("HKEY_LOCAL_MACHINE\..."); View 0 the
// default, 1 the 32-bit, 2 the 64-bit registry.
bool RegKeyOpenable(const Str& Key, REGSAM Access, uint32_t View);
bool RegKeyExists(const Str& Key, uint32_t View);
bool RegValueExists(const Str& Key, const Str& Name, uint32_t View);
struct TKeyStats {
  uint32_t SubKeys;
  uint32_t Values;
};
bool RegKeyStats(const Str& Key, uint32_t View, TKeyStats& Stats);
bool RegKeyIsEmpty(const Str& Key, uint32_t View);
bool RegDeleteKeyIfEmpty(const Str& Key, uint32_t View);
// Reads the DWORD (0 when missing), adds Delta, raises it to Floor, writes
// it back; true when written and above zero.
bool AdjustRegInteger(const Str& Key, const Str& Name, uint32_t View, uint32_t WriteFlags,
                      int32_t Floor, int32_t Delta);
// 1: no counter; 2: counter lowered and still used; 0: it reached zero and
// was deleted.
int32_t DecideCounterRemoval(const Str& Key, const Str& Name, uint32_t View);
// Folder + the tick as eight hex digits (lowest byte first) + "." + Ext, a
// new tick while such a file exists.
void MakeUniqueFileName(const Str& Folder, const Str& Ext, Str& Path);
// Registers or unregisters an in-process server; true when its entry point
// was found and returned 0. Only absolute paths are loaded.
bool RegisterServerFile(const Str& File, bool Register);
// Writes a whole file beside itself and renames it over the old one.
bool WriteFileReplacing(const Str& Path, const Str& Text);

// ---- Files on canonical paths of any length ----

// The "\\?\" form of a canonical path in UTF-16; false when the code page
// cannot convert it or it is too long even for that form.
bool WideLongPath(const Str& Clean, std::wstring& Wide);
// The gate's ExpandShortNames: the short names of the existing part of the
// path expanded (GetLongPathNameW); false when the part that exists cannot
// be read or its long form cannot be spelt in the code page.
bool ExpandLongPathNames(const Str& Clean, Str& Long);
// The path is a reparse point (junction or link); also a file whose handle
// lands elsewhere than its name in its folder, on its volume or another (a
// link that Wine shows as a plain file), a name its folder lists that
// cannot be examined (a link to nothing, which Wine hides) and a path that
// cannot be examined.
bool IsReparsePointLong(const Str& Clean);
// A file or folder is there, or its folder lists that name; true also when
// that cannot be told.
bool PathStillThere(const Str& Clean);
bool FolderStillThere(const Str& Clean);
// The file deleted, its attributes cleared first (put back on failure);
// the empty folder removed; true when the system said it did. Neither
// touches a link (reparse point).
bool DeleteFileLong(const Str& Clean);
bool RemoveFolderLong(const Str& Clean);
// MoveFileExW with MOVEFILE_DELAY_UNTIL_REBOOT on the long form.
bool ScheduleDeleteLong(const Str& Clean);
// Lower case of the bytes of the system's code page (single-byte pages).
void ReadCaseFold(TCaseFold& Fold);

// ---- The state of one process ----

struct TUninstaller {
  // Command line.
  Str ProgramPath;
  TUninstallSwitches Sw;
  uint32_t UninstallMode = umDefault;
  bool NotOwner = false;
  bool LogLoaded = false;
  bool Interactive = false;
  Str LogPath;
  Str ListPath;
  Str WindowsFolder;
  Str SystemFolder;
  Str StartMenuFolder;
  Str UninstallKeyPath; // HKLM\...\Uninstall\<UninstallKey>; empty without one

  // The log.
  Str LogText;
  Str LogTextAsRead; // what the file held: nothing to write when unchanged
  Str ListText;
  Str BackupPath; // a valid backup name, or empty
  bool LogFromBackup = false;
  TLogHeader Header;
  TUninstallTexts Texts;
  Str CustomGroups;
  Str GroupChoice;         // groups the user may choose from
  bool ItemChoice = false; // single items may be chosen
  // Lists of the log: Files, Links, Registry, IniEntries.
  TItemList All[4];
  TItemPool Shared[4];  // REG_SHAREDMIXED
  TItemPool SharedDll;  // REG_SHAREDDLL Files
  TItemPool Servers;    // REG_SERVER Files
  TItemList Folders[3]; // FOLDERS Files, Links, Registry
  Str ExecBefore, ExecAfter;

  // The safety gates and the protected lists.
  TPathGate PathGate;
  TKeyGate KeyGate;

  // The run.
  TItemList Selected[4];
  TItemList Remaining[4];
  TItemList SelectedFolders[3];
  TItemList RemainingFolders[3];
  TItemList PendingFolders;
  TItemList PendingKeys;
  bool UserChoseItems = false; // the wizard filled Selected itself
  TItemList ChosenItems[4];
  bool CustomChosen = false; // the wizard's custom button at the start
  Str CheckedGroups;         // and the groups checked then
  int32_t Errors = 0;
  int32_t Scheduled = 0;
  int32_t RebootCommands = 0;
  bool Cancelled = false;
  bool Stopped = false;
  bool NothingLeft = false;
  bool Complete = false;
  bool Finished = false;
  bool ResumeEntryWritten = false;
  int32_t StepHoldMs = 0;

  TUninstallUi* Ui = nullptr;
  TUninstallUi NoUi;
  TUninstallUi& UI() { return Ui ? *Ui : NoUi; }
  bool Has(uint32_t Bits) const { return (UninstallMode & Bits) != 0; }
};

extern TUninstaller Un;

// ---- Start-up and program flow ----

// Reads the command line (Parameters: everything behind the program path),
// the log and the list file, and decides what to do.
void StartUninstaller(const Str& ProgramPath, const Str& Parameters);
// Runs the one action the mode asks for; returns the process exit code.
int32_t UninstallerMain();
void ShowLogMissingMessage();
// The registry values under the product's uninstall key and the user key.
void ReadUninstallLog();
void ReadShellFolders();

// ---- Log and list file ----

void WriteLogFile();
bool WriteListFile();
void DropBackupCopy();
// The list file is shared by every product: changes run under this lock,
// each re-reading the file first.
class TListFileLock {
public:
  TListFileLock();
  ~TListFileLock();
  TListFileLock(const TListFileLock&) = delete;
  TListFileLock& operator=(const TListFileLock&) = delete;

private:
  HANDLE Mutex_;
};
void ReloadListFile();

// ---- The run ----

void SelectAllItems();
void RunUninstall();

// ---- Single items ----

void RemoveFiles();
void RemoveLinks();
void RemoveRegistryItems(const TItemList& List, bool Releasing, bool LastUser, int32_t Kind);
void RemoveIniEntries();
// Kind 1 global before, 2 global after, 4 an item's before, 8 an item's after.
void RunExecList(const Str& List, int32_t Kind, uint32_t ParentResult);
bool ReleaseUserEntry();
void ReleaseUser();

// ---- Deferred removal and restart ----

void ScheduleDeleteOnReboot(const Str& Path);
void AddResumeEntry(const Str& Program, const Str& Args);
void RemoveFolders();
void MergePendingFromListFile();
void StorePendingInListFile();
void AddPendingFromSwitch(); // modes ARF and ARR
bool AskRebootAndRestart();
bool RestartWindows(bool EnablePrivilege, bool Force);
