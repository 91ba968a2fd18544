// File records of the files and temporary files lists: adding files from
// the open dialog with the duplicate question, the record fill from a
// source file's properties, the two special entries (additional uninstall
// reference, variable source file), the path mode and source base folder
// of an import, the search paths it adds, the embedded fonts' record fill;
// and the reread of the lists' file properties with the repair of missing
// sources and the check after a project is read.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "text/strings.h"

class TFormMain;
class TMFldStream;
struct TMainStream_Info;
struct TMainComponentRow;

// What the commands hand to AddFileRecord for one file (never stored).
struct TSetRowInfo {
  Str Source;                    // source path (special entries: the text typed)
  Str OutName;                   // output name; empty: the source's name
  Str FullOutPath;               // computed by AddFileRecord
  Str OutFolder;                 // output folder
  Str Groups;                    // ";"-separated group list
  TMFldStream* Fields = nullptr; // the records that supplied the values
};

// Fill flags of AddFileRecord / FillFileRecord.
constexpr uint32_t frfSourceOnly = 0x100;     // only source and properties
constexpr uint32_t frfGroups = 0x200;         // the group list is applied
constexpr uint32_t frfVariableSource = 0x400; // state 1, the text as source
constexpr uint32_t frfUninstallRef = 0x800;   // state 4, the text as source

// Answers of the duplicate question (and the status AddFileRecord keeps
// between the files of one command); 21 also means cancelled.
constexpr int32_t dupSkip = 30, dupSkipAll = 31, dupNew = 17, dupNewAll = 18, dupCancel = 21;

// The questions the commands ask, as seams (unset: the builder's dialogs).
struct TFileItemsHost {
  // The target-package question when both packages are built; false on
  // Cancel. The answer is ControlServices.CurrentPackageChoice.
  std::function<bool()> AskTargetPackage;
  // The groups question: 1 assign Groups, 2 stop, other: no assignment.
  std::function<int32_t(Str& Groups, const Str& Message)> AskGroups;
  // The path mode dialog (or the preference); false on Cancel.
  std::function<bool(int32_t& Mode)> AskPathModeDialog;
  // The list's properties dialog over the one record of the shared edit
  // table, titled Title; true on OK. Unset: no dialog, nothing is added.
  std::function<bool(TMainStream_Info& List, const Str& Title)> EditSpecialEntry;
};
extern TFileItemsHost FileItemsHost;
void ResetFileItemsHost();
// The builder's questions and dialogs bound (start-up).
void BindFileItemsServices();

// ---- State of the import in progress ----
// Bit 0: sources relative to the source base folder.
extern int32_t FilePathMode;
extern Str SourceBaseFolder;
// The source of the last file whose properties could not be read by
// AddFileRecord (the command then ends with status 21 and undoes itself).
extern Str LastUnreadableSource;

// ---- Adding ----
// Adds one file to List (or, for a duplicate output path, asks; see the
// answers above). InsertPos: -1 appends, else the data row to insert at,
// advanced past the new row. Status carries the answers between the files
// of one command. Returns the new row or -1 (skipped, cancelled, failed).
int32_t AddFileRecord(TMainStream_Info& List, int32_t& InsertPos, uint32_t Flags, int32_t& Status,
                      TSetRowInfo& Info);
// The record-fill of the file lists; false when the source could not be read.
bool FillFileRecord(TMFldStream& Table, const TSetRowInfo& Info, uint32_t Flags, int32_t Row);
// The record-fill of the embedded fonts list.
bool FillFontRecord(TMFldStream& Table, const TSetRowInfo& Info, uint32_t Flags, int32_t Row);
// Size, time, imported names and flags of Path into Row (with WithAttributes
// also the attributes and "#Original file time"); false when Path is no
// readable file.
bool ReadFileProperties(TMFldStream& Table, const Str& Path, bool WithAttributes, int32_t Row);
// The modules a program file imports, separated by byte 0x02; empty for
// anything that is no sound image (also a truncated or endless import table).
void ReadImportedNames(const Str& Path, Str& Names);

// The first row but Excluded whose full output path names the location
// Text names; -1 when none. Looked up in an index of the list's paths.
int32_t FindRowByKeyText(TMainStream_Info& List, const Str& Text, int32_t Excluded);

// False, after its warning, while a folder scan's wait box is open.
bool CheckNoScanRunning();
// The path mode for files of Folder; false when cancelled. On success the
// source base folder follows (SetSourceBaseFolder).
bool AskPathMode(const Str& Folder);
void SetSourceBaseFolder(const Str& Folder);

// ---- Search paths ----
// The expanded search path that holds Path; Path itself when none does.
Str FindSearchPathContaining(const Str& Path);
// -1 already listed, -2 empty, else the new row (Value ends in a separator).
int32_t AddSearchPath(const Str& Path);
// The search paths added by SetSourceBaseFolder since Mark (a count of
// AddedSearchPathCount) are removed again; a cancelled command calls it.
int32_t AddedSearchPathCount();
void RemoveSearchPathsAddedSince(int32_t Mark);

// ---- The commands (Form: its busy state; Grid row: less the header) ----
void InsertFilesFromDialog(TFormMain& Form, TMainStream_Info& List, int32_t GridRow);
void InsertUninstallReference(TFormMain& Form, TMainStream_Info& List);
void InsertVariableSourceFile(TFormMain& Form, TMainStream_Info& List, int32_t GridRow);

// ---- Refresh and checks ----
// Counters of a refresh or check inside the progress window: the gauge
// runs from Offset over Total more rows; Position receives where it is.
// With UseGauge 0 a check shows the wait box instead.
struct TRefreshCounters {
  int32_t Offset = 0;
  int32_t Total = 0;
  int32_t UseGauge = 0;
  int32_t Position = 0;
};
// Rereads the properties of every row from FirstRow on; asks about each
// source that no longer resolves. False when cancelled.
bool RefreshFileList(TFormMain& Form, TMainStream_Info& List, int32_t FirstRow,
                     TRefreshCounters* Counters, const Str& Title);
// The first row whose source is gone or changed (size, time); -1 when none
// or when Status became 21.
int32_t FindOutdatedFileRow(TFormMain& Form, TMainStream_Info& List, int32_t& Status,
                            TRefreshCounters* Counters, const Str& Message);
// After a project is read: check both lists (or, with RefreshAll, take
// them as outdated) and offer the refresh; Progress: inside the progress
// window.
void CheckAndRefreshFileLists(TFormMain& Form, bool RefreshAll, bool Progress);
// Path as the row's new source: an existing file whose path mode is chosen.
bool RelinkFileSource(TMainStream_Info& List, const Str& Path, int32_t Row);
// Why the stored source S does not resolve, as the question shows it.
Str DescribeMissingSource(const Str& Source);

// The items of the Files menu (the lists' add, special-entry and refresh
// commands) joined to the main form's component table.
void AddFileItemRows(std::vector<TMainComponentRow>& Rows);
