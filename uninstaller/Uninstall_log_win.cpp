// Start-up reading: the shell folders that protect, the log with its
// backup copy, the list file; and the writers of both files.
#include <shlobj.h>

#include "sys/FilesUt.h"
#include "sys/RegUt.h"
#include "sys/ShellUt.h"
#include "sys/SysUt.h"
#include "uninstaller/Uninstall.h"

TUninstaller Un;

namespace {

const char* const ShellFoldersKey =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char* const CommonShellFoldersKey =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char* const CurrentVersionKey =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion";

// A shell folder: the registry value, else the shell's own answer.
Str ShellFolder(const char* Key, const char* Value, int32_t Csidl) {
  Str path;
  RegReadString(nullptr, Key, Value, path, 0, 0);
  if (path.Empty() && Csidl >= 0) GetSpecialFolder(nullptr, Csidl, path);
  return path;
}

// The gate compares folders in their canonical form; a folder that has
// none is still protected by its spelling.
Str GateForm(const Str& Path) {
  Str clean;
  if (!CanonicalPath(Un.PathGate, Path, clean)) CheckPathSyntax(Path, clean);
  return clean;
}

void AddFolder(std::vector<Str>& List, const Str& Path) {
  Str clean = GateForm(Path);
  if (clean.Empty()) return;
  for (const Str& s : List)
    if (SameGatePath(Un.PathGate, s, clean)) return;
  List.push_back(clean);
}

bool HasControlChars(const Str& S) {
  for (char c : S.View())
    if (static_cast<unsigned char>(c) < 32) return true;
  return false;
}

} // namespace

void ReadShellFolders() {
  TPathGate& g = Un.PathGate;
  g.ProtectedFolders.clear();
  g.TargetFolders.clear();
  g.ExpandShortNames = ExpandLongPathNames;
  g.IsReparsePoint = IsReparsePointLong;
  ReadCaseFold(g.CaseFold);
  std::vector<Str>& sys = g.ProtectedFolders;
  AddFolder(sys, Un.WindowsFolder);
  AddFolder(sys, Un.SystemFolder);
  char wow[MAX_PATH] = {};
  if (GetSystemWow64DirectoryA(wow, MAX_PATH)) AddFolder(sys, wow);
  for (const char* v : {"CommonFilesDir", "ProgramFilesDir", "MediaPath", "CommonFilesDir (x86)",
                        "ProgramFilesDir (x86)", "CommonW6432Dir", "ProgramW6432Dir"}) {
    Str p;
    RegReadString(nullptr, CurrentVersionKey, v, p, 0, 0);
    AddFolder(sys, p);
  }
  AddFolder(sys, Un.StartMenuFolder);
  struct {
    const char* Key;
    const char* Value;
    int32_t Csidl;
  } shell[] = {
      {ShellFoldersKey, "Programs", CSIDL_PROGRAMS},
      {ShellFoldersKey, "Startup", CSIDL_STARTUP},
      {ShellFoldersKey, "Favorites", CSIDL_FAVORITES},
      {ShellFoldersKey, "Desktop", CSIDL_DESKTOPDIRECTORY},
      {ShellFoldersKey, "SendTo", CSIDL_SENDTO},
      {ShellFoldersKey, "Personal", CSIDL_PERSONAL},
      {ShellFoldersKey, "Fonts", CSIDL_FONTS},
      {ShellFoldersKey, "AppData", CSIDL_APPDATA},
      {CommonShellFoldersKey, "Common Desktop", CSIDL_COMMON_DESKTOPDIRECTORY},
      {CommonShellFoldersKey, "Common Start Menu", CSIDL_COMMON_STARTMENU},
      {CommonShellFoldersKey, "Common Programs", CSIDL_COMMON_PROGRAMS},
      {CommonShellFoldersKey, "Common Startup", CSIDL_COMMON_STARTUP},
      {CommonShellFoldersKey, "Common Documents", CSIDL_COMMON_DOCUMENTS},
      {CommonShellFoldersKey, "Common AppData", CSIDL_COMMON_APPDATA},
  };
  for (auto& s : shell) AddFolder(sys, ShellFolder(s.Key, s.Value, s.Csidl));
  Str fonts;
  CombinePath(Un.WindowsFolder, "Fonts", 0, fonts);
  AddFolder(sys, fonts);
  // The other file-system view's System folder: SysWOW64 for a 64-bit
  // process, "Sysnative" (the 64-bit System folder, unredirected) for a
  // 32-bit one on a 64-bit system.
  g.OwnView = 0;
  g.SystemFolder = g.OtherViewSystem = Str();
  Str other;
  if (sizeof(void*) == 8) {
    if (wow[0]) other = wow;
    g.OwnView = 2;
  } else if (IsWow64()) {
    CombinePath(Un.WindowsFolder, "Sysnative", 0, other);
    g.OwnView = 1;
  }
  g.SystemFolder = GateForm(Un.SystemFolder);
  g.OtherViewSystem = GateForm(other);
  if (g.SystemFolder.Empty() || g.OtherViewSystem.Empty()) g.OwnView = 0;
  // The other view's folder is as protected as the System folder: the
  // parent walks of legacy logs stop below it.
  if (g.OwnView != 0) AddFolder(sys, g.OtherViewSystem);
  // Setups install below every one of them.
  g.TargetFolders = sys;
  // The list file and the backup copies belong to every product's runs.
  g.ListFile = GateForm(Un.ListPath);
  g.BackupFolder = GateForm(Un.WindowsFolder);
  SetGateRoots(g, Un.Header.Path, Un.Header.Start);
  Un.KeyGate.UninstallKey = Un.Header.UninstallKey;
  Un.KeyGate.UserName = Un.Sw.Name;
}

// ---- The list file ----

TListFileLock::TListFileLock() {
  Mutex_ = CreateMutexA(nullptr, FALSE, "Global\\zud_un10.vxunres");
  if (!Mutex_) Mutex_ = CreateMutexA(nullptr, FALSE, "zud_un10.vxunres");
  // A holder that died leaves the mutex abandoned: ours then, and the file
  // it may have been writing is whole anyway (written beside, renamed).
  if (Mutex_) WaitForSingleObject(Mutex_, 30000);
}

TListFileLock::~TListFileLock() {
  if (Mutex_) {
    ReleaseMutex(Mutex_);
    CloseHandle(Mutex_);
  }
}

void ReloadListFile() {
  Un.ListText = Str();
  if (!Un.ListPath.Empty()) ReadFileToStr(Un.ListPath, fmReadShared, Un.ListText);
}

bool WriteListFile() {
  if (Un.ListPath.Empty()) return false;
  return WriteFileReplacing(Un.ListPath, Un.ListText);
}

// ---- The log ----

void ReadUninstallLog() {
  Un.LogText = Str();
  Un.BackupPath = Str();
  Un.LogFromBackup = false;
  // A path with control bytes can be no file and no list-file key.
  if (HasControlChars(Un.LogPath)) Un.LogPath = Str();
  if (!Un.LogPath.Empty()) ReadFileToStr(Un.LogPath, fmReadShared, Un.LogText);
  Un.LogTextAsRead = Un.LogText;
  {
    TListFileLock lock;
    ReloadListFile();
  }
  // The backup entry is read here and written only when a run copies the
  // log; a value that is not one of our names is neither read nor deleted.
  Str backup;
  GetBackupEntry(Un.ListText, Un.LogPath, backup);
  // A copy another log's entry names is that log's, never this one's.
  if (IsBackupPathValid(backup, Un.WindowsFolder) &&
      !BackupClaimedByOther(Un.ListText, Un.LogPath, backup))
    Un.BackupPath = backup;
  if (Un.LogText.Empty() && !Un.BackupPath.Empty()) {
    ReadFileToStr(Un.BackupPath, fmReadShared, Un.LogText);
    Un.LogFromBackup = !Un.LogText.Empty();
  }
  NormalizeLogText(Un.LogText);
  ReadLogHeader(Un.LogText, Un.StartMenuFolder, Un.Header);

  auto list = [](int32_t Section, const Str& Key, TItemList& Items) {
    Str v;
    GetLogValue(Un.LogText, LogSectionName(Section), Key, v);
    SplitItemList(v, Items);
  };
  const Str* kinds[4] = {&LogKeyFiles(), &LogKeyLinks(), &LogKeyRegistry(), &LogKeyIniEntries()};
  TItemList items;
  for (int k = 0; k < 4; ++k) {
    list(lsUninstall, *kinds[k], Un.All[k]);
    list(lsRegSharedMixed, *kinds[k], items);
    Un.Shared[k].Assign(items, static_cast<TLogListKind>(k));
  }
  list(lsRegSharedDll, LogKeyFiles(), items);
  Un.SharedDll.Assign(items, lkFiles);
  list(lsRegServer, LogKeyFiles(), items);
  Un.Servers.Assign(items, lkFiles);
  for (int k = 0; k < 3; ++k) list(lsFolders, *kinds[k], Un.Folders[k]);
  GetLogValue(Un.LogText, LogSectionName(lsUninstallExec), LogKeyExecBefore(), Un.ExecBefore);
  GetLogValue(Un.LogText, LogSectionName(lsUninstallExec), LogKeyExecAfter(), Un.ExecAfter);

  if (!Un.Has(umNoWindow)) {
    GetLogValue(Un.LogText, LogSecUninstallCmd(), "CustomGroups", Un.CustomGroups);
    GroupChoiceList(Un.CustomGroups, Un.Sw.Groups, Un.Header.Groups, Un.GroupChoice);
    if (Un.GroupChoice.Empty()) {
      if (!Un.CustomGroups.Empty())
        Un.Sw.Groups = Str(); // nothing to choose: everything installed goes
      else
        Un.ItemChoice = GetLogInt(Un.LogText, LogSecUninstallCmd(), "CustomUninstall", 0) != 0;
    }
  }
  LoadUninstallTexts(Un.LogText, Un.Texts);
}

void WriteLogFile() {
  if (Un.LogPath.Empty()) return;
  // Nothing changed and the file holds it: nothing to write.
  if (!Un.LogFromBackup && Un.LogText == Un.LogTextAsRead) return;
  if (WriteFileReplacing(Un.LogPath, Un.LogText)) {
    Un.LogTextAsRead = Un.LogText;
    Un.LogFromBackup = false;
  }
}

void DropBackupCopy() {
  if (Un.LogPath.Empty()) return;
  // The copy is the only whole log while the log is not written back;
  // after a complete removal nothing of the log is needed.
  if (!Un.Complete && (Un.LogFromBackup || !(Un.LogText == Un.LogTextAsRead))) return;
  TListFileLock lock;
  ReloadListFile();
  Str backup;
  GetBackupEntry(Un.ListText, Un.LogPath, backup);
  if (!IsBackupPathValid(backup, Un.WindowsFolder)) return;
  // Only the entry goes when the copy is another log's.
  if (!BackupClaimedByOther(Un.ListText, Un.LogPath, backup)) DeleteFileForced(backup);
  SetBackupEntry(Un.ListText, Un.LogPath, Str());
  WriteListFile();
  Un.BackupPath = Str();
}
