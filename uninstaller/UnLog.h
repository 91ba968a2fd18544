// The installation log and the machine-wide list file: their text format,
// log items and the list arithmetic of a run. Portable: everything here
// works on texts; reading and writing the files is the Windows side's.
//
// The byte layout is described in uninstaller/LOG_FORMAT.md.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "text/Strut.h"
#include "text/strings.h"

// ---- Sections ----

// The state sections by index.
enum : int32_t {
  lsAdded = 0,
  lsUpdated = 1,
  lsSkipped = 2,
  lsCorrupted = 3,
  lsOld = 4,
  lsUninstall = 5,
  lsUninstallReg = 6,
  lsFolders = 7,
  lsPendingReboot = 8,
  lsRegSharedDll = 9,
  lsRegSharedMixed = 10,
  lsRegServer = 11,
  lsRegServerUpdate = 12,
  lsRegSharedDllAdj = 13,
  lsUninstallExec = 14,
  lsDiscarded = 15,
  lsDiscardedFolders = 16,
  lsVariables = 17,
  lsBackup = 18,
  LogStateCount = 19,
};

// The section name of a state index; empty outside 0..18.
Str LogSectionName(int32_t Index);

// Further sections and the list keys.
ZSTR_CONST(LogSecUninstallCmd, "UNINSTALLCMD")
ZSTR_CONST(LogSecGroupsCaption, "GROUPSCPTN")
ZSTR_CONST(LogSecExecPrefix, "EXECUTE_U_")
ZSTR_CONST(LogSecVersions, "Versions")
ZSTR_CONST(LogSecAliases, "ALIASES")
ZSTR_CONST(LogKeyFiles, "Files")
ZSTR_CONST(LogKeyLinks, "Links")
ZSTR_CONST(LogKeyRegistry, "Registry")
ZSTR_CONST(LogKeyIniEntries, "IniEntries")
ZSTR_CONST(LogKeyExecBefore, "ExecBefore")
ZSTR_CONST(LogKeyExecAfter, "ExecAfter")

// The list file's name in the Windows folder.
ZSTR_CONST(ListFileName, "vxunres.rwq")

// ---- Syntax records ----

// Log and list file: CR LF lines, "[Section]", Key=Value; a value that
// spans lines continues on lines that begin with '"'.
extern const TIniSyntax LogTextSyntax;
// One log item: Key=Value pairs separated by the byte 0x04.
extern const TIniSyntax LogItemSyntax;
// INI files of the product: plain values, CR LF lines.
extern const TIniSyntax IniFileSyntax;
// WININIT.INI: every write adds a line, also for a key already there.
extern const TIniSyntax WininitSyntax;

// A value of the log or list text: outer double quotes of a one-line value
// removed, continuation lines joined by CR LF. Section empty: the header.
void GetLogValue(const Str& Text, const Str& Section, const Str& Key, Str& Value);
int32_t GetLogInt(const Str& Text, const Str& Section, const Str& Key, int32_t Default);
// Writes, adds or (empty Value) deletes the key; quotes a one-line value
// that would not read back as it is, writes line breaks as continuations.
void SetLogValue(Str& Text, const Str& Section, const Str& Key, const Str& Value);

// ---- Items ----

enum TLogListKind : int32_t {
  lkFiles = 0,
  lkLinks = 1,
  lkRegistry = 2,
  lkIniEntries = 3,
  lkFolders = 4, // folders and keys: by Name, or the whole item without one
  lkExec = 5,    // never compared; listed for completeness
  lkKeys = 6,    // registry folder lists: as lkFolders, but a key in the
                 // 32-bit and the 64-bit view are two keys
};

// The fields of one item; Record is the item's text as the log holds it.
struct LogItem {
  Str Record;
  Str Name;
  Str Key;
  Str Sec;
  Str Groups;
  uint32_t InstMode = 3;
  int32_t View = 0; // "3264": registry view of the item's registry calls
  Str Args;
  Str WorkDir;
  int32_t ExecMode = 0;
  Str Rwop;
  Str Rwv;
};

// Item InstMode bits that act in the uninstaller.
constexpr uint32_t imScheduleInUse = 0x40;
constexpr uint32_t imPerUserReg = 0x10000;
constexpr uint32_t imEveryUserReg = 0x20000;
constexpr uint32_t imIniEveryOccurrence = 0x40000;
constexpr uint32_t imSharedNoAsk = 0x1000000;
constexpr uint32_t imExecWait = 0x2000000;
constexpr uint32_t imKeepSharedMixed = 0x80000000u;
// ExecMode bits.
constexpr int32_t emRunWhenKept = 1;
constexpr int32_t emRunAfterNow = 2;
constexpr int32_t emBeforeCancels = 8;

void ParseLogItem(const Str& Record, LogItem& Item);
// One field of a record (first occurrence, key in either case, outer quotes
// removed); empty when absent.
void GetItemField(const Str& Record, const Str& Key, Str& Value);
// Sets (or, empty, deletes) one field of a record.
void SetItemField(Str& Record, const Str& Key, const Str& Value);
// Integer text of an item: decimal with sign, or "$" / "0x" hexadecimal, 32
// bits; Default otherwise.
uint32_t ParseItemInt(const Str& Text, uint32_t Default);

// File-system view marks: 0x1E "32" or 0x1E "64" inside a path. Result is
// the path without them; View (when given) gets 1 for "32", 2 for "64", or
// is left alone.
void StripBitnessMarks(const Str& Path, Str& Result, int32_t* View = nullptr);

// The text two items of a list kind share exactly when CompareLogItems says
// they are equal: paths folded (marks dropped, letters and separators folded,
// one trailing separator ignored), texts folded by letter case.
Str LogItemKey(const Str& Record, TLogListKind Kind);
bool CompareLogItems(const Str& A, const Str& B, TLogListKind Kind);

// ---- Lists ----

// A CR LF list: n separators hold n + 1 items, the empty text none.
using TItemList = std::vector<Str>;
void SplitItemList(const Str& Text, TItemList& Items);
void JoinItemList(const TItemList& Items, Str& Text);

// Called once per item of All; false stops the walk (Remaining then holds
// what was walked so far) and the function returns false.
using TItemStep = bool (*)(void* User);
bool SubtractItemLists(const TItemList& All, const TItemList& Selected, TLogListKind Kind,
                       TItemList& Remaining, TItemStep Step = nullptr, void* User = nullptr);
int32_t FindListItem(const TItemList& List, const Str& Record, TLogListKind Kind);
// Appends the item unless an equal one is there.
void AddListItem(TItemList& List, const Str& Record, TLogListKind Kind);
void RemoveDuplicateItems(TItemList& List, TLogListKind Kind);

// A list from which a run takes items out one by one (the shared lists):
// each take finds its item through a compact table of key hashes instead of
// walking the list.
class TItemPool {
public:
  void Assign(const TItemList& Items, TLogListKind Kind);
  // Takes the first item equal to Record out; true when there was one.
  bool TakeOut(const Str& Record);
  // What is left, in the list's order.
  TItemList Items() const;
  bool Empty() const { return Left_ == 0; }

private:
  struct TSlot {
    uint64_t Hash = 0;
    int32_t Head = -1;  // the first item with a key of this hash; -1: free
    int32_t First = -1; // the first of them still there
  };
  TLogListKind Kind_ = lkFiles;
  TItemList Items_;
  std::vector<bool> Taken_;
  std::vector<int32_t> Next_; // the next item with a key of the same hash
  std::vector<TSlot> Slots_;
  size_t Left_ = 0;
};

// Appends items to List unless an equal one is there, each by one look-up
// instead of a walk over the list. List must not change otherwise while
// the appender lives.
class TItemAppender {
public:
  TItemAppender(TItemList& List, TLogListKind Kind);
  bool Has(const Str& Record) const;
  // True when the item was appended.
  bool Add(const Str& Record);

private:
  TItemList& List_;
  TLogListKind Kind_;
  std::unordered_set<std::string> Keys_;
};

// ---- Execution lists of file items ----

// The lists of the section "EXECUTE_U_" followed by a file item's Name.
struct TItemExecLists {
  Str Before;
  Str After;
};
// For each of Names, ExecBefore and ExecAfter of its section exactly as
// GetLogValue reads them, all found in one walk over the log text (a
// look-up per item would walk the whole text once per item).
void FindItemExecLists(const Str& LogText, const std::vector<Str>& Names,
                       std::vector<TItemExecLists>& Lists);

// "ALIASES" loses every line whose item record is one of Removed (the
// Files, Links, Registry and IniEntries items a run removed), in one walk.
void DropRemovedAliases(Str& LogText, const TItemList (&Removed)[4]);

// ---- Groups ----

// ";" lists compared by name in either letter case.
// The names of a ";" group list, as they stand; empty ones skipped.
std::vector<std::string_view> SplitGroups(std::string_view List);
bool GroupListHas(const Str& List, const Str& Group);
void AddGroupToList(Str& List, const Str& Group);
// The groups of List that also are in Other, in List's order.
void IntersectGroupLists(const Str& List, const Str& Other, Str& Result);

// The group split of a run. Items of Selected whose groups all lie in
// Filter stay selected; an item without groups or with a group outside
// Filter leaves Selected. With SelectedAll each leaving item's "Groups"
// becomes its groups outside Filter, and All is replaced by the items with
// those groups. The groups of the leaving items (after that rewrite) are
// added to StayingGroups.
void SplitByGroups(TItemList& Selected, TItemList& All, const Str& Filter, bool SelectedAll,
                   Str& StayingGroups);

// ---- Value operations ----

enum : int32_t { rwopNone = 0, rwopAdd = 1, rwopRemove = 2 };
// "[;]+" adds, "[;]-" removes; any other text is no operation.
int32_t RwopKind(const Str& Op);
// Adds the ";" items of Operand missing from Value at its end, or removes
// every item of Value that Operand names; the others keep their order.
void ApplyRwop(const Str& Value, int32_t Op, const Str& Operand, Str& Result);

// An INI entry item applied to the file's text: the first occurrence of Key
// in Sec (every one with imIniEveryOccurrence) gets the RWOP result, else
// RWV (empty deletes the key); with neither, a section left without entries
// goes too. True when the text changed.
bool ApplyIniItem(Str& Text, const LogItem& Item);

// ---- Header ----

struct TLogHeader {
  Str Path;
  Str Start; // made absolute below the Start Menu folder when relative
  int32_t Signature = 0;
  int32_t Major = 0;
  int32_t Minor = 0;
  int32_t Build = 0;
  uint32_t InstallWord = 0;
  Str Groups;
  Str UninstallKey;
  bool LegacyLog = true;
};

// Older logs named the registry list "Registers", and before version 2
// separated item fields by 0xF7 0xF7: both are brought to today's form.
void NormalizeLogText(Str& Text);
void ReadLogHeader(const Str& Text, const Str& StartMenuFolder, TLogHeader& Header);

// The groups the user may choose from: CustomGroups, or the /G= list when
// given, within the installed groups.
void GroupChoiceList(const Str& CustomGroups, const Str& SwitchGroups, const Str& Installed,
                     Str& Choice);

// ---- List file ----

// The backup path stored for a log path; empty when none.
void GetBackupEntry(const Str& ListText, const Str& LogPath, Str& BackupPath);
void SetBackupEntry(Str& ListText, const Str& LogPath, const Str& BackupPath);
// True when an entry of "BACKUP" for a log other than LogPath names a copy
// of the same file name as BackupPath: that copy is the other log's, and
// this log's run neither reads, replaces nor deletes it.
bool BackupClaimedByOther(const Str& ListText, const Str& LogPath, const Str& BackupPath);
// The name of a backup copy or other unique file: the four bytes of Tick,
// lowest first, as eight hexadecimal digits, a dot and Ext.
void TickFileName(uint32_t Tick, const Str& Ext, Str& Name);
// True for "<8 hex digits>.rwq" directly in WindowsFolder.
bool IsBackupPathValid(const Str& Path, const Str& WindowsFolder);

// ---- Texts ----

// A text of "UNINSTALLCMD" with its "|" escapes decoded; empty when absent.
void GetUninstallText(const Str& LogText, const Str& Key, Str& Text);
