// The uninstallation run: selection, group split, the lists prepared with
// progress, the removal of the four kinds, the finish and the write-back.
#include <shlobj.h>

#include "sys/FilesUt.h"
#include "uninstaller/Uninstall.h"

// A run divides the items read from the log into Selected and Remaining, removes the selected ones
// and writes what remains back. The state lives in Un, so the steps depend on their order:
// selection, group split, subtraction, backup copy, removal, finish. Log changes are made in
// memory first and saved by WriteLogFile. DropBackupCopy comes after it, because it keeps the copy
// while the text is unsaved, unless the removal was complete.
void RemoveSharedDllFiles(); // Uninstall_items_win.cpp

namespace {

const TLogListKind Kinds[4] = {lkFiles, lkLinks, lkRegistry, lkIniEntries};
// K runs from 0 to 3 in the order of Kinds; the three folder lists share the first three keys.
const Str* ListKey(int32_t K) {
  static const Str* keys[4] = {&LogKeyFiles(), &LogKeyLinks(), &LogKeyRegistry(),
                               &LogKeyIniEntries()};
  return keys[K];
}

void SetList(int32_t Section, int32_t K, const TItemList& Items) {
  Str v;
  JoinItemList(Items, v);
  SetLogValue(Un.LogText, LogSectionName(Section), *ListKey(K), v);
}

bool InitStep(void*) {
  Un.UI().StepProgress(1, 0);
  if (Un.UI().StopRequested()) Un.Stopped = true;
  return !Un.Stopped;
}

// The copy of the log that a run which stops halfway leaves for the next.
void MakeBackupCopy() {
  if (Un.LogPath.Empty()) return;
  // The lock is held from the reload to the write, so an entry another run adds to the list file
  // meanwhile is not overwritten with old text.
  TListFileLock lock;
  ReloadListFile();
  Str backup;
  GetBackupEntry(Un.ListText, Un.LogPath, backup);
  if (IsBackupPathValid(backup, Un.WindowsFolder) &&
      !BackupClaimedByOther(Un.ListText, Un.LogPath, backup)) {
    DeleteFileForced(backup);
  } else {
    // A name no other log's entry gives its copy.
    for (int tries = 0;; ++tries) {
      // At most 101 names are tried (0 to 100), with a 16 ms pause between them; after that the
      // run goes on without a new copy.
      MakeUniqueFileName(Un.WindowsFolder, "rwq", backup);
      if (!BackupClaimedByOther(Un.ListText, Un.LogPath, backup)) break;
      if (tries == 100) return;
      Sleep(16);
    }
  }
  // The entry is set only after the copy succeeded, so a failed copy is never recorded as a new
  // backup.
  if (!CopyFileOver(Un.LogPath, backup)) return;
  SetBackupEntry(Un.ListText, Un.LogPath, backup);
  WriteListFile();
  Un.BackupPath = backup;
}

// With nothing selected this writes empty lists, which is how a clearing run wipes the record.
// ReadDiscardedRecord is its counterpart.
void WriteDiscardedRecord() {
  for (int k = 0; k < 4; ++k) SetList(lsDiscarded, k, Un.Selected[k]);
  for (int k = 0; k < 3; ++k) {
    Str v;
    JoinItemList(Un.SelectedFolders[k], v);
    SetLogValue(Un.LogText, LogSectionName(lsDiscardedFolders), *ListKey(k), v);
  }
}

void ReadDiscardedRecord() {
  for (int k = 0; k < 4; ++k) {
    Str v;
    GetLogValue(Un.LogText, LogSectionName(lsDiscarded), *ListKey(k), v);
    SplitItemList(v, Un.Selected[k]);
  }
  for (int k = 0; k < 3; ++k) {
    Str v;
    GetLogValue(Un.LogText, LogSectionName(lsDiscardedFolders), *ListKey(k), v);
    SplitItemList(v, Un.SelectedFolders[k]);
  }
}

} // namespace

void SelectAllItems() {
  for (int k = 0; k < 4; ++k) Un.Selected[k] = Un.All[k];
  for (int k = 0; k < 3; ++k) Un.SelectedFolders[k] = Un.Folders[k];
}

void RunUninstall() {
  TUninstallUi& ui = Un.UI();
  // 1. A fresh run.
  Un.Errors = Un.Scheduled = Un.RebootCommands = 0;
  Un.Cancelled = Un.Stopped = Un.Finished = false;
  Un.ResumeEntryWritten = false;
  for (auto& l : Un.Selected) l.clear();
  for (auto& l : Un.SelectedFolders) l.clear();
  // Taken before the group split overwrites the header, so that a stopped or cancelled run can put
  // the old list back.
  const Str installedGroups = Un.Header.Groups;
  bool selectedAll = false;
  // 2, 3. What this run takes.
  if (Un.Has(umRecordDiscarded) && !Un.Sw.Groups.Empty()) {
    SelectAllItems();
    selectedAll = true;
  }
  if (Un.Has(umRemoveItems)) {
    if (Un.Has(umDiscardedOnly)) {
      ReadDiscardedRecord();
    } else if (Un.UserChoseItems) {
      for (int k = 0; k < 4; ++k) Un.Selected[k] = Un.ChosenItems[k];
    } else if (!Un.GroupChoice.Empty() && Un.CustomChosen && Un.CheckedGroups.Empty()) {
      // Custom removal with no group checked removes nothing (an empty
      // group filter would select everything).
      Un.Sw.Groups = Str();
    } else {
      if (!Un.GroupChoice.Empty()) {
        // Checked groups win in a custom removal. An interactive run without custom choice removes
        // everything, so the filter is emptied; a silent run keeps the groups from its switches.
        if (Un.CustomChosen)
          Un.Sw.Groups = Un.CheckedGroups;
        else if (Un.Interactive)
          Un.Sw.Groups = Str();
      }
      SelectAllItems();
      selectedAll = true;
    }
  }
  // 4.
  ui.RunStarting();
  ui.SetStatusText(Un.Texts[utPrgInit], Un.Sw.StatusHoldMs);
  // 5. The group split.
  Str staying;
  if (!Un.Sw.Groups.Empty() && !Un.Has(umClearDiscarded) && !Un.Has(umReleaseUser)) {
    for (int k = 0; k < 4; ++k)
      SplitByGroups(Un.Selected[k], Un.All[k], Un.Sw.Groups, selectedAll, staying);
    for (int k = 0; k < 3; ++k)
      SplitByGroups(Un.SelectedFolders[k], Un.Folders[k], Un.Sw.Groups, selectedAll, staying);
    // A run that removes nothing (the test mode) leaves the log alone.
    if (!Un.Has(umRecordDiscarded) && Un.Has(umRemoveItems)) {
      Un.Header.Groups = staying;
      SetLogValue(Un.LogText, Str(), "Groups", staying);
    }
  }
  // 6. Recording or clearing the discarded items ends here.
  if (Un.Has(umRecordDiscarded) || Un.Has(umClearDiscarded)) {
    WriteDiscardedRecord();
    WriteLogFile();
    DropBackupCopy();
    ui.RunEnded();
    Un.Finished = true;
    return;
  }
  // 7. The count and the pace of the progress bar.
  int32_t total = 0;
  for (auto& l : Un.Selected) total += static_cast<int32_t>(l.size());
  // The pause per item shrinks as the list grows, keeping the total near one second at most: 40
  // items get 16 ms, 100 get 10, 2000 get 0. The test also avoids dividing by zero.
  Un.StepHoldMs = total > 0 ? std::min(16, 1024 / total) : 0;
  ui.SetProgressRange(total);
  // 8. What stays: every item not selected.
  for (int k = 0; k < 4 && !Un.Stopped; ++k)
    SubtractItemLists(Un.All[k], Un.Selected[k], Kinds[k], Un.Remaining[k], InitStep, nullptr);
  if (!Un.Stopped)
    for (int k = 0; k < 3; ++k)
      SubtractItemLists(Un.Folders[k], Un.SelectedFolders[k], k == 2 ? lkKeys : lkFolders,
                        Un.RemainingFolders[k]);
  // 9.
  ui.DisableExit();
  bool removing = Un.Has(umRemoveItems) || Un.Has(umReleaseUser);
  // 10. The removal.
  if (!Un.Stopped && (total > 0 || !removing)) {
    if (Un.Has(umRemoveItems)) RunExecList(Un.ExecBefore, 1, 0);
    // InitStep has already moved the bar during the subtraction, so it starts again for the
    // removal.
    ui.SetProgressRange(total);
    // The copy must exist before the first pass removes anything. When the log itself came from
    // the backup, making a new copy would first delete that only whole log.
    if (removing && !Un.LogFromBackup) MakeBackupCopy();
    ui.SetStatusText(Un.Texts[utPrgFiles], Un.Sw.StatusHoldMs);
    RemoveFiles();
    ui.SetStatusText(Un.Texts[utPrgLinks], Un.Sw.StatusHoldMs);
    RemoveLinks();
    ui.SetStatusText(Un.Texts[utPrgRegistry], Un.Sw.StatusHoldMs);
    RemoveRegistryItems(Un.Selected[2], false, false, 2);
    ui.SetStatusText(Un.Texts[utPrgIniEntries], Un.Sw.StatusHoldMs);
    RemoveIniEntries();
  }
  // 11.
  Un.NothingLeft = true;
  for (auto& l : Un.Remaining) Un.NothingLeft = Un.NothingLeft && l.empty();
  // Only the four item lists decide this; folders still left do not make a removal incomplete.
  Un.Complete = Un.Has(umRemoveItems) && Un.NothingLeft && !Un.Stopped;
  // 12. The finish.
  if (removing && !Un.Stopped) {
    if (Un.Complete) {
      RemoveSharedDllFiles();
      ReleaseUser();
      // For legacy logs the program and start menu folders join the lists here, before
      // RemoveFolders works on them.
      if (Un.Header.LegacyLog) {
        if (!Un.PathGate.Path.Empty())
          AddListItem(Un.SelectedFolders[0], "Name=" + Un.PathGate.Path, lkFolders);
        if (!Un.PathGate.Start.Empty())
          AddListItem(Un.SelectedFolders[1], "Name=" + Un.PathGate.Start, lkFolders);
      }
      RemoveFolders();
      RunExecList(Un.ExecAfter, 2, 0);
    } else {
      if (Un.Cancelled) {
        Un.Header.Groups = installedGroups;
        SetLogValue(Un.LogText, Str(), "Groups", installedGroups);
      } else if (!staying.Empty()) {
        // Groups that left lose their version value: with "A;B;C" installed and A and C staying,
        // only B's is emptied. The semicolons become line breaks for SplitItemList.
        TItemList installed;
        Str list = installedGroups;
        ReplaceAllText(list, ";", "\r\n", 1);
        SplitItemList(list, installed);
        for (const Str& g : installed)
          if (!GroupListHas(staying, g)) SetLogValue(Un.LogText, LogSecVersions(), g, Str());
      }
      if (Un.Has(umReleaseUser)) {
        ReleaseUser();
        // The keys the release emptied, the product's uninstall key, then
        // what stays pending for a later run.
        if (!Un.UninstallKeyPath.Empty())
          AddListItem(Un.SelectedFolders[2], "Name=" + Un.UninstallKeyPath, lkKeys);
        // The two folder lists are set aside so that this RemoveFolders call sees only the keys,
        // then put back.
        TItemList keepFolders[2] = {Un.SelectedFolders[0], Un.SelectedFolders[1]};
        Un.SelectedFolders[0].clear();
        Un.SelectedFolders[1].clear();
        RemoveFolders();
        Un.SelectedFolders[0] = keepFolders[0];
        Un.SelectedFolders[1] = keepFolders[1];
      }
      for (int k = 0; k < 4; ++k) {
        SetList(lsUninstall, k, Un.Remaining[k]);
        SetList(lsRegSharedMixed, k, Un.Shared[k].Items());
      }
      Str v;
      JoinItemList(Un.SharedDll.Items(), v);
      SetLogValue(Un.LogText, LogSectionName(lsRegSharedDll), LogKeyFiles(), v);
      JoinItemList(Un.Servers.Items(), v);
      SetLogValue(Un.LogText, LogSectionName(lsRegServer), LogKeyFiles(), v);
      if (!Un.Has(umReleaseUser)) {
        RemoveFolders();
        // A cancelled run keeps the discarded record, so a later run can still read it.
        if (Un.Has(umDiscardedOnly) && !Un.Cancelled) {
          SetLogValue(Un.LogText, LogSectionName(lsDiscarded), Str(), Str());
          SetLogValue(Un.LogText, LogSectionName(lsDiscardedFolders), Str(), Str());
        }
      }
      // Selected items that are also in Remaining were not removed: with A, B, C selected and C
      // remaining, only A and B count as removed for the aliases.
      TItemList removed[4];
      for (int k = 0; k < 4; ++k)
        SubtractItemLists(Un.Selected[k], Un.Remaining[k], Kinds[k], removed[k]);
      for (int k = 0; k < 4; ++k) Un.Selected[k] = removed[k];
      DropRemovedAliases(Un.LogText, removed);
      for (int k = 0; k < 3; ++k) {
        JoinItemList(Un.RemainingFolders[k], v);
        SetLogValue(Un.LogText, LogSectionName(lsFolders), *ListKey(k), v);
      }
      WriteLogFile();
      DropBackupCopy();
    }
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
  } else {
    if (Un.Stopped) {
      // A run stopped before it removed anything leaves the log as it was.
      Un.Header.Groups = installedGroups;
      SetLogValue(Un.LogText, Str(), "Groups", installedGroups);
    }
    WriteLogFile();
    DropBackupCopy();
  }
  // 13.
  ui.RunEnded();
  // 14.
  if (Un.Stopped) return;
  if (Un.Cancelled) {
    // What remains becomes the new full list, so the refilled window and a further run start from
    // what is still installed.
    for (int k = 0; k < 4; ++k) Un.All[k] = Un.Remaining[k];
    for (int k = 0; k < 3; ++k) Un.Folders[k] = Un.RemainingFolders[k];
    ui.RefillList();
    return;
  }
  // The complete branch wrote no log and has not dropped the copy yet; Complete lets it go here.
  DropBackupCopy();
  ui.ShowFinalStatus();
  Un.Finished = true;
  if (Un.Scheduled > 0 || Un.RebootCommands > 0) AskRebootAndRestart();
}
