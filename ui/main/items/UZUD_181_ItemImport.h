// Files in bulk into the files list and the temporary files list: "Load
// files from folder" scans source folders with masks and options, and
// files and folders dropped from the shell on either grid come in the same
// way. Each scan adds the matching files and creates the output folders
// they need, under the wait box, whose Cancel undoes the whole command.
// Dropped and typed paths are outside input: an entry the file API cannot
// reach as named (a name outside the ANSI code page, a path too long), a
// vanished entry, a reparse point or a folder met again (a link to one of
// its parents) is left out, and one warning at the end names them.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "text/strings.h"

struct TMainStream_Info;
class TFormMain;

// One file handed to the add routine.
struct TImportFileInfo {
  Str Source;
  Str OutName; // empty: the source's name with extension
  Str OutFolder;
  Str Groups;
};

// The state of one import command, carried to the scan callbacks.
struct TScanDirSubRec {
  TFormMain* Form = nullptr;
  TMainStream_Info* List = nullptr;
  int32_t InsertPos = -1; // -1 appends; advances past each new row
  int32_t Status = 0;     // 21: cancelled (the wait box's Cancel writes it)
  // Bit 0 subfolders and folder entries, 1 an output folder for every
  // scanned folder, 2 a subfolder named after the source, 3 system
  // folders entered, 4 hidden and system files included.
  uint32_t FolderOptions = 0;
  uint32_t FillFlags = 0;   // 0x200: assign Groups
  uint32_t ExcludeAttr = 6; // hidden and system files
  Str SourceRoot, TargetFolder, Groups;
  std::vector<Str> Masks; // empty: every file
  int32_t Added = 0, Examined = 0;
  int32_t LastRow = -1; // the row the last file went to
  // Outside entries left out, each "path (why)", for the closing warning.
  std::vector<Str> Skipped;
  std::set<std::string> SkippedKeys;
  // Folders entered during the current scan (volume, file index).
  std::set<std::pair<uint32_t, uint64_t>> Visited;
  Str LastCreated; // the output folder added last (saves repeated adds)
  uint32_t LastPaint = 0;
};

// What the import needs of the other areas of the item lists and of the
// dialogs. Reset gives working defaults: a plain record fill (source,
// output name and folder, size, time, attributes, install mode 3, package,
// groups) without duplicate questions, folders appended to the list's
// folder table, and the real dialogs.
struct TItemImportHost {
  // Adds one file; returns its row, -1 when none; Status 21 = cancelled.
  std::function<int32_t(TMainStream_Info& List, int32_t& InsertPos, uint32_t FillFlags,
                        int32_t& Status, const TImportFileInfo& File)>
      AddFileRecord;
  // The path mode of the running command (bits 0-1 of the option word).
  std::function<void(int32_t Mode)> SetPathMode;
  // The base folder relative sources are cut to (empty: none).
  std::function<void(const Str& Folder)> SetSourceBaseFolder;
  // Adds an output folder (and the levels above it) to the list's folder
  // table; true when it is there afterwards.
  std::function<bool(TMainStream_Info& List, const Str& Path)> AddFolderPath;
  // False, with the warning, while a folder scan runs.
  std::function<bool()> CheckNoScanRunning;
  // Dialogs: the import-from-folder dialog (Folders in: the start folder;
  // out: 0x02-separated), the drop options, the target package, groups
  // (1 assign, 2 cancel, other ignore).
  std::function<bool(Str& Folders, Str& Masks, int32_t& Options, const Str& Message)>
      AskImportFolders;
  std::function<bool(Str& Masks, int32_t& Options)> AskDropOptions;
  std::function<bool()> ConfirmTargetPackage;
  std::function<int32_t(Str& Groups)> AskGroups;
};
extern TItemImportHost ItemImportHost;
void ResetItemImportHost();

// The defaults, for callers that wrap them: one imported file through the
// file lists' own AddFileRecord; the folder levels of Path as plain rows
// (the main form binds its folder routine in their place).
int32_t AddImportedFileRecord(TMainStream_Info& List, int32_t& InsertPos, uint32_t FillFlags,
                              int32_t& Status, const TImportFileInfo& File);
bool DefaultAddFolderPath(TMainStream_Info& List, const Str& Path);

// ";"-separated masks as the import uses them: "*", "*.*" and "**" (and an
// empty text) stand for every file and give the empty list.
std::vector<Str> ParseImportMasks(const Str& Masks);
bool MatchesImportMasks(const std::vector<Str>& Masks, const Str& FileName);

// Scan callbacks (the user value is the TScanDirSubRec).
int32_t ImportScannedEntry(const Str& FullPath, uint32_t Attributes, void* User, int32_t Level);
int32_t CountScannedFile(const Str& FullPath, uint32_t Attributes, void* User, int32_t Level);
int32_t ShowScannedFolder(const Str& FullPath, uint32_t Attributes, void* User, int32_t Level);
