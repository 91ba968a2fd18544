// Where the item lists refer to folders: the reference records of each
// folder table and the pass that carries folder renames and removals to the
// items, the folder filter of a list view, the registry root variables, the
// texts that name an item in messages and the install-mode fill of older
// projects.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "text/strings.h"

struct TMainStream_Info;
struct TLinkedItemsInfo;
class TChangesDone;
class TControl;

// ---- Folder tables ----
// The four folder tables in log order; a log entry's type is 1 + the index
// (0: no table).
TMainStream_Info* FolderTableOfType(int32_t Type);
int32_t FolderTypeOfTable(const TMainStream_Info* Table);

// The reference records as the builder sets them up at start: three per
// folder table (files, temporary files and links for the file and
// temporary-file folders; the same lists' FileDir for the shortcut folders;
// the registry values' RegKey for the registry keys). Setters store the new
// folder into one row.
void SetupFolderReferences();
// Folder rename or removal (New empty) applied to the rows of one record;
// Mode bit 0 keeps the rows of a removed folder. Rows to delete are
// collected and removed in one compaction. Returns the rows changed or
// deleted.
int32_t ApplyFolderReference(TLinkedItemsInfo& Record, const Str& Old, const Str& New,
                             uint32_t Mode);
// Every entry of Log with a folder table applied to the items (each entry's
// texts: name, byte 2, path; the side used is «name», else the path), the
// folder-tree marks of the tables met refreshed once each, the log cleared.
// Returns the number of entries applied.
int32_t ApplyFolderRenameLog(TChangesDone& Log);
// What the pass calls besides the tables (defaults: the panels' stale
// refresh, the tree marks; tests count them).
struct TFolderRefsHost {
  std::function<void(TMainStream_Info& Table, int32_t Row)> RowChanged; // a setter changed Row
  std::function<void()> ReloadStalePanels;
  std::function<void(TMainStream_Info& FolderTable)> RefreshTreeMarks;
  // Set when a pass deleted rows (the form's start-up flag).
  std::function<void()> RowsDeleted;
};
extern TFolderRefsHost FolderRefsHost;
void ResetFolderRefsHost();

// Removes Rows (any order, duplicates allowed) from Table with one
// compaction, inside one table update.
int32_t DeleteItemRows(TMainStream_Info& Table, std::vector<int32_t>& Rows);

// ---- Folder filter of a list view ----
// Stores Name as the view's current folder; when the filter compares by
// numbers (FolderSearchFlags & 3) and the numbers changed, or by name and
// the name differs (either case): stores them, rewrites Label's caption
// (its text before the first byte 2, the byte 2, Name) and notifies the
// list with 0x10000. True when the filter changed.
bool SetListFolderFilter(TMainStream_Info& Table, int32_t View, const Str& Name, int32_t Number1,
                         int32_t Number2, TControl* Label = nullptr);
// The folder SetListFolderFilter stored last for the view (empty: none).
Str ListCurrentFolder(const TMainStream_Info& Table, int32_t View);
// Gives view 0 of an item list the column its folder filter compares, once:
// the folder (files, temporary files, links), the key (registry), the time
// by its bits (executions, the file of a linked node when FileId > 0) or
// the kind (special system changes).
void PrepareListFolderFilter(TMainStream_Info& Table, int32_t FileId = 0);

// ---- Registry roots ----
// The nine registry root variables into section FOLDERVARIABLES of Text.
void WriteRegistryRootVariables(Str& Text);

// ---- Item descriptions ----
using TItemDescriber =
    std::function<void(TMainStream_Info& Table, int32_t Row, Str& Kind, Str& Path)>;
// A list's own describer (null: the plain one).
void SetItemDescriber(TMainStream_Info& Table, TItemDescriber Describer);
// Kind and path naming Row of Table in messages.
void DescribeItemRow(TMainStream_Info& Table, int32_t Row, Str& Kind, Str& Path);
// The describer of the file and temporary-file lists.
void DescribeFileRow(TMainStream_Info& Table, int32_t Row, Str& Kind, Str& Path);
void SetupItemDescribers();

// ---- Older projects ----
// IMINT of every row from its InstMode letters (letters written back in
// normal form); no letters: a normal item (3); an additional uninstall
// reference (State bit 4) keeps its mark 0x200. Nothing without the fields.
void FillInstallModeFromLetters(TMainStream_Info& Table);
// The seven item lists fill IMINT this way when a project without the
// column is read.
void WatchInstallModeColumn();
