// Removal of single items: files with their shared counters, servers and
// companions, links, registry values, INI entries, the execution lists and
// the release of the current user. Every path and key passes its gate
// before any file or registry call; a refused item stays in the log and
// counts as an error, without a question.
#include <shlobj.h>

#include <string>
#include <unordered_set>

#include "sys/FilesUt.h"
#include "sys/RegUt.h"
#include "sys/SysUt.h"
#include "uninstaller/Uninstall.h"

namespace {

const char* const SharedDllsKey =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
const char* const SharedMixedKey =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedMixed";

constexpr uint32_t rsKeptShared = 0x0001;
constexpr uint32_t rsKeptMixed = 0x0002;
constexpr uint32_t rsScheduled = 0x0100;
constexpr uint32_t rsFailed = 0x4000;
constexpr uint32_t rsStillThere = 0x8000;

const TLogListKind Kinds[4] = {lkFiles, lkLinks, lkRegistry, lkIniEntries};

// The name a shared counter of the item has: its path as the log names it,
// marks dropped (not moved to the other view's folder).
Str SharedCounterName(const Str& Name) {
  Str named;
  CheckPathSyntax(Name, named);
  return named;
}

void KeepItem(TItemList* Remaining, const Str& Record) {
  ++Un.Errors;
  if (Remaining) Remaining->push_back(Record);
}

void Step() {
  Un.UI().StepProgress(1, Un.StepHoldMs);
}

// A file the system cannot be seen not to have counts as still there.
bool Exists(const Str& Clean) {
  return PathStillThere(Clean);
}

// The shared-mixed rule: true when the item is kept.
bool SharedMixedKeeps(int32_t Kind, const Str& Record, const Str& CounterName,
                      const LogItem& Item) {
  if (!Un.Shared[Kind].TakeOut(Record)) return false;
  int32_t r = DecideCounterRemoval(SharedMixedKey, CounterName, static_cast<uint32_t>(Item.View));
  return r == 2 && (Item.InstMode & imKeepSharedMixed);
}

// The folders (or keys) one walk over a list queues. A folder walked
// before had its parents walked then: the walk from it ends there.
struct TParentQueue {
  TItemAppender List;
  std::unordered_set<std::string> Walked;
  bool FirstWalk(const Str& Record, TLogListKind Kind) {
    return Walked.insert(std::string(LogItemKey(Record, Kind).View())).second;
  }
};

// With a legacy log a removed file's folders are queued for removal, the
// deepest first, up to the nearest folder that is protected or a root.
void QueueFolders(const Str& Clean, TParentQueue& Folders) {
  Str folder;
  GetFolderPart(Clean, folder);
  for (;;) {
    DropTrailingSeparator(folder, 0);
    Str checked;
    if (!Folders.FirstWalk("Name=" + folder, lkFolders)) return;
    if (folder.Length() <= 3 || IsProtectedFolder(Un.PathGate, folder) ||
        SameGatePath(Un.PathGate, folder, Un.PathGate.Path) ||
        SameGatePath(Un.PathGate, folder, Un.PathGate.Start) ||
        CheckItemPath(Un.PathGate, folder, checked) != gvAllowed)
      return;
    Folders.List.Add("Name=" + checked);
    Str parent;
    GetFolderPart(folder, parent);
    if (parent.Length() >= folder.Length()) return;
    folder = parent;
  }
}

void QueueKeys(const Str& CleanKey, TParentQueue& Keys) {
  Str key = CleanKey;
  for (;;) {
    Str checked;
    if (!Keys.FirstWalk("Name=" + key, lkKeys)) return;
    if (IsProtectedKey(key) || CheckKeyForRemoval(Un.KeyGate, key, false, checked) != gvAllowed)
      return;
    Keys.List.Add("Name=" + checked);
    int32_t sep = FindChar(key, key.Length() - 1, -1, '\\', 1);
    if (sep <= 0) return;
    key = Str(key.c_str(), sep);
  }
}

// The error question: Skip goes on, Cancel stops the run.
bool AskSkip(TUninstallTextId Id, const Str& File, const Str& Registry) {
  Str text = Un.Texts[Id];
  ExpandItemFields(text, File, Registry);
  if (ShowUninstallBox(bkErrorQuestion, text) == BoxResultSkip) return true;
  Un.Cancelled = true;
  return false;
}

// Deletes the file, unregistering a server first, and its companion files;
// true when the file is still there.
bool DeleteFileWithCompanions(const Str& Record, const Str& Clean, const LogItem& Item) {
  Str ext;
  GetFileExt(Clean, ext);
  bool server = Un.Servers.TakeOut(Record);
  if (!server && Un.Header.LegacyLog) server = SameStr(ext, "ocx") || SameStr(ext, "dll");
  if (server) RegisterServerFile(Clean, false);
  // The delete's own answer decides; only a failed delete asks the folder
  // (Wine answers a question about a name no longer there by reading the
  // whole folder: a question per file would make the run quadratic).
  const bool deleted = DeleteFileLong(Clean);
  (void)Item;
  // Companions: each line of SUBEXTS whose first item is the extension.
  TItemList lines;
  SplitItemList(Un.Texts[utSubExts], lines);
  Str base = Clean, cut;
  CutFileExt(base, cut);
  for (const Str& line : lines) {
    TTknInfo semi{";"};
    int32_t n = GetTokenCount(line, 0, semi);
    if (n == 0 || ext.Empty()) continue;
    Str list = line, first;
    GetTokenItem(list, first, 0, 0, semi);
    if (!SameStr(first, ext)) continue;
    for (int32_t i = 1; i < n; ++i) {
      Str companionExt, companion, clean;
      list = line;
      GetTokenItem(list, companionExt, i, 0, semi);
      if (companionExt.Empty()) continue;
      companion = base + "." + companionExt;
      if (CheckItemPath(Un.PathGate, companion, clean) == gvAllowed) DeleteFileLong(clean);
    }
  }
  return !deleted && Exists(Clean);
}

} // namespace

// ---- Files ----

static void RemoveFileItem(const Str& Record, const TItemExecLists& Exec, TParentQueue& Folders) {
  Step();
  TItemList* remaining = &Un.Remaining[0];
  if (Un.Cancelled) return KeepItem(remaining, Record);
  LogItem it;
  ParseLogItem(Record, it);
  if (it.Name.Empty()) return;
  Str clean;
  if (CheckItemPath(Un.PathGate, it.Name, clean) != gvAllowed) return KeepItem(remaining, Record);
  Str fileName;
  GetFileNamePart(clean, fileName);
  uint32_t result = 0;
  uint32_t view = static_cast<uint32_t>(it.View);
  const Str counterName = SharedCounterName(it.Name);
  if (Un.SharedDll.TakeOut(Record) || Un.Header.LegacyLog) {
    int32_t r = DecideCounterRemoval(SharedDllsKey, counterName, view);
    if (r == 2)
      result |= rsKeptShared;
    else if (r == 0 && !(it.InstMode & imSharedNoAsk) && Un.Interactive) {
      Str text = Un.Texts[utDlgDllRemove];
      ExpandItemFields(text, fileName, Str());
      if (!AskYesNo(text)) result |= rsKeptShared;
    }
  }
  if (SharedMixedKeeps(0, Record, counterName, it)) result |= rsKeptMixed;
  RunExecList(Exec.Before, 4, result);
  bool kept = result & (rsKeptShared | rsKeptMixed);
  if (!kept) {
    if (DeleteFileWithCompanions(Record, clean, it)) result |= rsStillThere;
    if (Un.Header.LegacyLog) QueueFolders(clean, Folders);
  }
  if (result & rsStillThere) {
    if (it.InstMode & imScheduleInUse) {
      result |= rsScheduled;
      ScheduleDeleteOnReboot(clean);
    } else {
      result |= rsFailed;
      if (!AskSkip(utDlgErrRemove, fileName, Str())) KeepItem(remaining, Record);
    }
  }
  if (!(result & rsFailed)) RunExecList(Exec.After, 8, result);
}

void RemoveFiles() {
  TItemList list = Un.Selected[0];
  // The items' execution lists, all found in one walk over the log.
  std::vector<Str> names(list.size());
  for (size_t i = 0; i < list.size(); ++i) GetItemField(list[i], "Name", names[i]);
  std::vector<TItemExecLists> exec;
  FindItemExecLists(Un.LogText, names, exec);
  TParentQueue folders{TItemAppender(Un.SelectedFolders[0], lkFolders), {}};
  for (size_t i = 0; i < list.size(); ++i) RemoveFileItem(list[i], exec[i], folders);
}

// The shared files the installation counted that no item removed: their
// counters are lowered and they go when no longer used.
void RemoveSharedDllFiles() {
  TItemList list = Un.SharedDll.Items();
  for (const Str& record : list) {
    LogItem it;
    ParseLogItem(record, it);
    Str clean;
    if (it.Name.Empty() || CheckItemPath(Un.PathGate, it.Name, clean) != gvAllowed) {
      ++Un.Errors;
      continue;
    }
    Un.SharedDll.TakeOut(record);
    if (DecideCounterRemoval(SharedDllsKey, SharedCounterName(it.Name),
                             static_cast<uint32_t>(it.View)) == 2)
      continue;
    if (Exists(clean) && DeleteFileWithCompanions(record, clean, it)) ++Un.Errors;
  }
}

// ---- Links ----

void RemoveLinks() {
  TItemList list = Un.Selected[1];
  TParentQueue folders{TItemAppender(Un.SelectedFolders[1], lkFolders), {}};
  for (const Str& record : list) {
    Step();
    if (Un.Cancelled) {
      KeepItem(&Un.Remaining[1], record);
      continue;
    }
    LogItem it;
    ParseLogItem(record, it);
    if (it.Name.Empty()) continue;
    Str clean;
    if (CheckItemPath(Un.PathGate, it.Name, clean) != gvAllowed) {
      KeepItem(&Un.Remaining[1], record);
      continue;
    }
    if (SharedMixedKeeps(1, record, SharedCounterName(it.Name), it)) continue;
    DeleteFileLong(clean);
    if (Un.Header.LegacyLog) QueueFolders(clean, folders);
  }
}

// ---- Registry values ----

void RemoveRegistryItems(const TItemList& List, bool Releasing, bool LastUser, int32_t Kind) {
  TItemList* remaining = Kind == 2 ? &Un.Remaining[2] : nullptr;
  TItemList list = List;
  TParentQueue keys{TItemAppender(Un.SelectedFolders[2], lkKeys), {}};
  for (const Str& record : list) {
    Step();
    if (Un.Cancelled) {
      KeepItem(remaining, record);
      continue;
    }
    LogItem it;
    ParseLogItem(record, it);
    if (it.Key.Empty()) continue;
    Str path = it.Key + "\\" + it.Name;
    if ((it.InstMode & imPerUserReg) && !(it.InstMode & imEveryUserReg) && !LastUser) continue;
    Str key;
    if (CheckValueKey(Un.KeyGate, it.Key, key) != gvAllowed) {
      KeepItem(remaining, record);
      continue;
    }
    if (SharedMixedKeeps(2, record, key + "\\" + it.Name, it)) continue;
    uint32_t view = static_cast<uint32_t>(it.View);
    int32_t op = RwopKind(it.Rwop);
    if (op != rwopNone) {
      Str value, now;
      bool read = RegReadString(nullptr, key, it.Name, value, 0, view);
      // Nothing to take out of a value that is not there.
      if (!read && op == rwopRemove) continue;
      ApplyRwop(value, op, it.Rwv, now);
      if (!RegWriteString(nullptr, key, it.Name, now, RegFlagCreate, view)) {
        if (!AskSkip(utDlgErrRemoveReg, Str(), path)) KeepItem(remaining, record);
      }
      continue;
    }
    RegRemoveValue(nullptr, key, it.Name, view);
    if (RegValueExists(key, it.Name, view)) {
      if (!AskSkip(utDlgErrRemoveReg, Str(), path)) KeepItem(remaining, record);
      continue;
    }
    if (Un.Header.LegacyLog || Releasing) QueueKeys(key, keys);
  }
}

// ---- INI entries ----

void RemoveIniEntries() {
  TItemList list = Un.Selected[3];
  for (const Str& record : list) {
    Step();
    TItemList* remaining = &Un.Remaining[3];
    if (Un.Cancelled) {
      KeepItem(remaining, record);
      continue;
    }
    LogItem it;
    ParseLogItem(record, it);
    Str clean;
    if (it.Name.Empty() || CheckItemPath(Un.PathGate, it.Name, clean) != gvAllowed) {
      KeepItem(remaining, record);
      continue;
    }
    if (SharedMixedKeeps(3, record, it.Name + "|" + it.Sec + "|" + it.Key, it)) continue;
    Str text;
    ReadFileToStr(clean, fmReadShared, text);
    if (text.Empty()) continue; // nothing there to remove
    // A UTF-16 file would be damaged by byte-wise edits: it is left alone.
    if (IsUnicodeStr(text)) {
      KeepItem(remaining, record);
      continue;
    }
    if (ApplyIniItem(text, it) && !WriteFileReplacing(clean, text)) KeepItem(remaining, record);
  }
}

// ---- Executions ----

static int32_t RunItemProgram(const LogItem& It) {
  if (SameStr(It.Name, "REBOOT")) {
    ++Un.RebootCommands;
    return 0;
  }
  if (SameStr(It.Name, "ASSCHANGED")) {
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    return 0;
  }
  HANDLE process = ShellStartProcess(It.Name, It.Args, It.WorkDir);
  if (!(It.InstMode & imExecWait)) {
    if (process) CloseHandle(process);
    return 0;
  }
  if (!process) return 1; // not started: counts as above zero
  Un.UI().SetBottomPanelEnabled(false);
  if (Un.Ui) {
    while (MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT) ==
           WAIT_OBJECT_0 + 1)
      Un.UI().ProcessMessages();
  } else {
    WaitForSingleObject(process, INFINITE);
  }
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  Un.UI().SetBottomPanelEnabled(true);
  return static_cast<int32_t>(code);
}

void RunExecList(const Str& List, int32_t Kind, uint32_t ParentResult) {
  TItemList items;
  SplitItemList(List, items);
  if (items.empty()) return;
  Un.UI().SetExecRunning(true);
  UINT oldMode = 0;
  if (Kind == 1) oldMode = SetErrorMode(SEM_NOOPENFILEERRORBOX | SEM_FAILCRITICALERRORS);
  bool parentKept = ParentResult & (rsKeptShared | rsKeptMixed);
  bool parentWaits = ParentResult & rsScheduled;
  for (const Str& record : items) {
    LogItem it;
    ParseLogItem(record, it);
    if (it.Name.Empty()) continue;
    if (Kind == 1 && Un.Cancelled) break;
    if (Kind == 1 || Kind == 2) {
      Str meet;
      IntersectGroupLists(it.Groups, Un.Sw.Groups, meet);
      if (!Un.Sw.Groups.Empty() && !it.Groups.Empty() && meet.Empty()) continue;
    }
    if ((Kind == 4 || Kind == 8) && parentKept && !(it.ExecMode & emRunWhenKept)) continue;
    if (Kind == 8 && parentWaits) {
      if (!(it.ExecMode & emRunAfterNow)) continue;
      AddResumeEntry(it.Name, it.Args);
      continue;
    }
    int32_t r = RunItemProgram(it);
    if (Kind == 1) {
      if (r > 0 && (it.ExecMode & emBeforeCancels)) Un.Cancelled = true;
      if (r < 0) break;
    }
  }
  if (Kind == 1) SetErrorMode(oldMode);
  Un.UI().SetExecRunning(false);
  Un.UI().BringToFront();
}

// ---- The current user's registration ----

bool ReleaseUserEntry() {
  const Str& key = Un.UninstallKeyPath;
  if (key.Empty()) return false;
  int32_t stored = 0;
  if (!RegReadInteger(nullptr, key, "UserCount", stored, 0, 0)) stored = 0;
  uint32_t c = static_cast<uint32_t>(stored);
  bool last;
  if (!(Un.Header.InstallWord & 1)) {
    int32_t low = static_cast<int32_t>(c & 0xFFFFFF) - 1;
    last = low <= 0 && !(c & 0x80000000u);
    c = (c & 0xFF000000u) | static_cast<uint32_t>(low < 0 ? 0 : low);
  } else {
    c &= 0x7FFFFFFFu;
    last = (c & 0xFFFFFF) == 0;
  }
  if (last) {
    RegRemoveValue(nullptr, key, "UserCount", 0);
    RegRemoveValue(nullptr, key, "Users", 0);
    return true;
  }
  RegWriteInteger(nullptr, key, "UserCount", static_cast<int32_t>(c), 0, 0);
  Str users, me;
  RegReadString(nullptr, key, "Users", users, 0, 0);
  GetLoginUserName(me);
  TItemList list, kept;
  SplitItemList(users, list);
  for (const Str& u : list)
    if (!SameStr(u, me)) kept.push_back(u);
  JoinItemList(kept, users);
  RegWriteString(nullptr, key, "Users", users, 0, 0);
  return false;
}

void ReleaseUser() {
  bool last = ReleaseUserEntry();
  Str reg;
  GetLogValue(Un.LogText, LogSectionName(lsUninstallReg), LogKeyRegistry(), reg);
  TItemList list;
  SplitItemList(reg, list);
  RemoveRegistryItems(list, true, last, -1);
}
