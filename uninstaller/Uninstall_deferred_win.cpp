// Deferred removal: files in use handed to the system for the next start,
// the RunOnce entry that resumes, folders and keys that wait in the list
// file, and the restart.
#include "sys/FilesUt.h"
#include "sys/RegUt.h"
#include "sys/SysUt.h"
#include "uninstaller/Uninstall.h"

namespace {

const char* const RunOnceKey =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

Str EntryName(const Str& Record) {
  Str name;
  GetItemField(Record, "Name", name);
  return name.Empty() ? Record : name;
}

// The key's unnamed value goes first, but only when it is all the key
// holds: a key with other values or subkeys keeps it.
void DeleteKeyIfEmpty(const Str& Clean, uint32_t View) {
  TKeyStats s;
  if (!RegKeyStats(Clean, View, s)) return;
  if (s.SubKeys == 0 && s.Values == 1) {
    HKEY root = nullptr;
    Str sub = Clean;
    uint32_t code = RegSplitRoot(0, sub);
    root = reinterpret_cast<HKEY>(static_cast<uintptr_t>(code));
    HKEY key;
    REGSAM bits = View == 1 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
    if (sizeof(void*) == 4 && !IsWow64()) bits = 0;
    if (RegOpenKeyExA(root, sub.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE | bits, &key) ==
        ERROR_SUCCESS) {
      if (RegQueryValueExA(key, "", nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
        RegDeleteValueA(key, "");
      RegCloseKey(key);
    }
  }
  RegDeleteKeyIfEmpty(Clean, View);
}

} // namespace

void ScheduleDeleteOnReboot(const Str& Path) {
  Str shortPath;
  GetShortPath(Path, shortPath);
  if (shortPath.Empty()) shortPath = Path;
  // A path beyond MAX_PATH has no short form the ANSI call takes.
  if (!MoveFileExA(shortPath.c_str(), nullptr,
                   MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING) &&
      !ScheduleDeleteLong(Path)) {
    Str wininit, text;
    CombinePath(Un.WindowsFolder, "WININIT.INI", 0, wininit);
    ReadFileToStr(wininit, fmReadShared, text);
    if (!IsUnicodeStr(text)) {
      SetIniValue(text, "rename", "NUL", shortPath, &WininitSyntax, 0, 0);
      WriteFileReplacing(wininit, text);
    }
  }
  if (!Un.ResumeEntryWritten) {
    Un.ResumeEntryWritten = true;
    AddResumeEntry(Un.ProgramPath, "/C=RES");
  }
  ++Un.Scheduled;
}

void AddResumeEntry(const Str& Program, const Str& Args) {
  Str line;
  QuoteCommand(Program, Args, line);
  for (int32_t n = 0; n < 10000; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "RYT_UNRS_#%d", n);
    if (RegValueExists(RunOnceKey, name, 0)) continue;
    RegWriteString(nullptr, RunOnceKey, name, line, RegFlagCreate, 0);
    return;
  }
}

void MergePendingFromListFile() {
  ReloadListFile();
  Str v;
  TItemList items;
  GetLogValue(Un.ListText, LogSectionName(lsFolders), LogKeyFiles(), v);
  SplitItemList(v, items);
  TItemAppender folders(Un.PendingFolders, lkFolders);
  for (const Str& i : items)
    if (!i.Empty()) folders.Add(i);
  GetLogValue(Un.ListText, LogSectionName(lsFolders), LogKeyRegistry(), v);
  SplitItemList(v, items);
  TItemAppender keys(Un.PendingKeys, lkKeys);
  for (const Str& i : items)
    if (!i.Empty()) keys.Add(i);
}

void StorePendingInListFile() {
  TItemList folders, keys;
  TItemAppender addFolder(folders, lkFolders), addKey(keys, lkKeys);
  for (const Str& p : Un.PendingFolders) addFolder.Add(EntryName(p));
  for (const Str& p : Un.PendingKeys) addKey.Add(EntryName(p));
  Str v;
  JoinItemList(folders, v);
  SetLogValue(Un.ListText, LogSectionName(lsFolders), LogKeyFiles(), v);
  JoinItemList(keys, v);
  SetLogValue(Un.ListText, LogSectionName(lsFolders), LogKeyRegistry(), v);
  WriteListFile();
}

void RemoveFolders() {
  // The list file is read, worked and written under one lock: another
  // product's run in between would otherwise lose its entries.
  TListFileLock lock;
  MergePendingFromListFile();
  struct TEntry {
    Str Record;
    bool Pending;
    int32_t List; // the log's folder list it came from, -1 for pending
  };
  std::vector<TEntry> folders, keys;
  auto addAll = [](std::vector<TEntry>& To, const TItemList& From, bool Pending, int32_t List,
                   TLogListKind Kind) {
    TItemList unique = From;
    RemoveDuplicateItems(unique, Kind);
    for (const Str& r : unique) To.push_back({r, Pending, List});
  };
  addAll(folders, Un.SelectedFolders[0], false, 0, lkFolders);
  if (!Un.Cancelled) addAll(folders, Un.PendingFolders, true, -1, lkFolders);
  addAll(folders, Un.SelectedFolders[1], false, 1, lkFolders);
  addAll(keys, Un.SelectedFolders[2], false, 2, lkKeys);
  if (!Un.Cancelled) addAll(keys, Un.PendingKeys, true, -1, lkKeys);
  if (!Un.Cancelled) {
    Un.PendingFolders.clear();
    Un.PendingKeys.clear();
  }
  TItemAppender pendingFolders(Un.PendingFolders, lkFolders);
  TItemAppender pendingKeys(Un.PendingKeys, lkKeys);
  auto keepInLog = [](const TEntry& E) {
    ++Un.Errors;
    if (E.List >= 0) Un.RemainingFolders[E.List].push_back(E.Record);
  };
  for (const TEntry& e : folders) {
    Str name = EntryName(e.Record), clean;
    TGateVerdict v = e.Pending ? CheckPendingFolder(Un.PathGate, name, clean)
                               : CheckItemPath(Un.PathGate, name, clean);
    if (v != gvAllowed) {
      // Protected folders and foreign paths are taken out; a pending folder
      // that cannot be told now (its drive not ready, say) waits on.
      if (!e.Pending) keepInLog(e);
      if (e.Pending && v == gvNoCanonical) pendingFolders.Add("Name=" + name);
      continue;
    }
    if (Un.Cancelled) {
      keepInLog(e);
      continue;
    }
    RemoveFolderLong(clean);
    if (FolderStillThere(clean)) pendingFolders.Add("Name=" + name);
  }
  for (const TEntry& e : keys) {
    Str name = EntryName(e.Record), clean;
    if (CheckKeyForRemoval(Un.KeyGate, name, e.Pending, clean) != gvAllowed) {
      if (!e.Pending) keepInLog(e);
      continue;
    }
    if (Un.Cancelled) {
      keepInLog(e);
      continue;
    }
    int32_t view = 0;
    Str unused;
    StripBitnessMarks(name, unused, &view);
    DeleteKeyIfEmpty(clean, static_cast<uint32_t>(view));
    if (RegKeyExists(clean, static_cast<uint32_t>(view))) pendingKeys.Add("Name=" + name);
  }
  StorePendingInListFile();
}

void AddPendingFromSwitch() {
  Str entry = Un.Sw.Name, clean;
  bool key = Un.Has(umAddPendingKey);
  // The entry must be one a later run can act on; a line break would make
  // it several.
  TGateVerdict v = key ? CheckKeySyntax(entry, clean) : CheckPathSyntax(entry, clean);
  if (entry.Empty() || v != gvAllowed) return;
  TListFileLock lock;
  (key ? Un.PendingKeys : Un.PendingFolders).push_back("Name=" + entry);
  MergePendingFromListFile();
  StorePendingInListFile();
}

bool RestartWindows(bool EnablePrivilege, bool Force) {
  if (EnablePrivilege) {
    HANDLE token;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
      TOKEN_PRIVILEGES tp{};
      if (LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &tp.Privileges[0].Luid)) {
        tp.PrivilegeCount = 1;
        tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        using TAdjust =
            BOOL(WINAPI*)(HANDLE, BOOL, PTOKEN_PRIVILEGES, DWORD, PTOKEN_PRIVILEGES, PDWORD);
        auto adjust = reinterpret_cast<TAdjust>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleA("advapi32.dll"), "AdjustTokenPrivileges")));
        if (adjust) adjust(token, FALSE, &tp, 0, nullptr, nullptr);
      }
      CloseHandle(token);
    }
  }
  return ExitWindowsEx(EWX_REBOOT | (Force ? EWX_FORCE : 0), 0) != 0;
}

bool AskRebootAndRestart() {
  if (!AskYesNo(Un.Texts[utDlgReboot])) return false;
  RestartWindows(IsWindowsNT(), false);
  return true;
}
