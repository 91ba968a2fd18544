// Bulk imports of the links, registry and INI lists: registry values from
// the live registry, from a registry text file or a REG file, INI entries
// from an INI file, and shortcuts from folders. Every import rewrites
// absolute paths and registry keys into the project's variables, runs as
// one item command under the wait box and is undone when cancelled or when
// it fails.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "text/strings.h"

class TFormMain;
class TMFldStream;
struct TMainStream_Info;
struct TMainComponentRow;

// Option bits of the key and folder dialogs.
constexpr int32_t PM_NOKEYFOLDERS = 0x2;          // imported values add no registry keys
constexpr int32_t PM_CREATEALLFOLDERS = 0x200;    // every visited key becomes a registry key
constexpr int32_t PM_JUSTLINKEDTOLISTED = 0x2000; // only shortcuts to listed files

// The import status word: 21 cancelled (wait box); 11..15 the duplicate
// question's last answer.
constexpr int32_t impCancelled = 21;
constexpr int32_t impYes = 11, impAll = 12, impNo = 13, impNone = 14, impStop = 15;

// The questions the imports ask, as seams (unset: the builder's dialogs).
struct TItemImportsHost {
  std::function<bool()> AskTargetPackage;
  // 1 assign Groups, 2 stop, other: no assignment.
  std::function<int32_t(Str& Groups, const Str& Message)> AskGroups;
  std::function<bool(Str& Keys, int32_t& Flags)> AskRegistryKeys;
  std::function<bool(Str& Folders, int32_t& Flags)> AskLinkFolders;
  // The duplicate question (11..15).
  std::function<int32_t(const Str& Key, const Str& Name)> AskOverwrite;
};
extern TItemImportsHost ItemImportsHost;
void ResetItemImportsHost();
// The builder's questions and dialogs bound (start-up).
void BindItemImportsServices();

// ---- Registry keys ----
struct TRegKeyPrefix {
  std::string Folded; // the expanded prefix, lower case, no blanks
  Str Replacement;    // «Name», or the row's Value when it has no name
};
// The variable definitions of the registry roots and the named registry
// keys, and the expanded prefix of every row of the registry keys table.
struct TRegKeyContext {
  Str Definitions;
  std::vector<TRegKeyPrefix> Prefixes;
};
void BuildRegistryKeyContext(TRegKeyContext& Context);
// Key as the project writes it: the longest known prefix that ends at a
// level boundary replaced by its variable. Empty when the key's root is no
// registry root.
Str MapRegistryKeyToVariable(const Str& Key, const TRegKeyContext& Context);

// The listed registry values by key and name, letter case aside (as the
// registry compares them); rows appended by the import are added.
class TRegistryValueIndex {
public:
  void Build(const TMFldStream& Table);
  int32_t Find(const Str& Key, const Str& Name) const;
  void Add(const Str& Key, const Str& Name, int32_t Row);

private:
  static std::string Fold(const Str& Key, const Str& Name);
  std::unordered_map<std::string, int32_t> FRows;
};
int32_t FindRegistryValueRow(const TRegistryValueIndex& Index, const Str& Key, const Str& Name);

// ---- Path maps ----
// Three columns Path, Ix, PathOut, ordered by path (letter case aside).
std::unique_ptr<TMFldStream> NewPathMap();
void AddPathMapRow(TMFldStream& Map, const Str& Path, int32_t Ix, const Str& PathOut);
void SortPathMap(TMFldStream& Map);
// One row per listed file whose source resolves: source path, file row,
// the file's full output path.
std::unique_ptr<TMFldStream> BuildFileSourcePathMap();
// One row per folder of the files' folders: the expanded path (long and
// short form) and the folder's reference «Name».
std::unique_ptr<TMFldStream> BuildFolderVariableMap();
// The rows of Map whose path equals Path (letter case aside), in order.
std::vector<int32_t> FindPathMapRows(const TMFldStream& Map, const Str& Path);
// The local source root for a file with Source installed to Target: the
// source folder less the trailing folders it shares with the target
// folder; empty unless Target begins with the application folder variable.
Str FindLocalSourceRoot(const Str& Source, const Str& Target);

// ---- One import's state ----
struct TRegImportState {
  TFormMain* Form = nullptr;
  TMainStream_Info* List = nullptr;
  int32_t Options = 0;
  bool AssignGroups = false;
  Str Groups;
  int32_t Package = 1;
  int32_t Status = 0;   // 21 cancelled
  int32_t Answer = 0;   // the duplicate question's sticky answer (12, 14)
  bool Stopped = false; // "&Cancel" in the duplicate question
  TRegKeyContext Keys;
  std::unique_ptr<TMFldStream> FolderMap;
  TRegistryValueIndex Index;
  std::unordered_set<std::string> KeysAdded;
  int32_t Imported = 0;
  int32_t SkippedType = 0; // a type the project cannot hold
  int32_t SkippedText = 0; // a name or data lost in the code page or holding a field byte
  int32_t LastRow = -1;
  Str LastKey, LastMapped;                      // the last key rewritten
  int32_t Fields[6] = {-1, -1, -1, -1, -1, -1}; // of the list, found once
};
void PrepareRegistryImport(TRegImportState& State);
// The record text (one "Key=" .. 0x04 "Name=" .. 0x04 "Type=" .. 0x04
// "Data=" .. 0x04 record a line) into the registry list.
void ImportRegistryValueRecords(TRegImportState& State, const Str& Records, const Str& FileName);
// One value; AddKey: its key joins the registry keys. False when the
// import stops.
bool ImportRegistryValue(TRegImportState& State, const Str& Key, const Str& Name, const Str& Type,
                         const Str& Data, bool AddKey);
// The one message about skipped values (none when nothing was skipped).
void ReportSkippedValues(const TRegImportState& State);

// The registry export text as the ANSI code page: UTF-16 (with its byte
// order mark or by its look) converted; characters the code page lacks and
// the field byte 4 become byte 1, so that their records are recognised and
// skipped. Unsupported typed values (hex(n):) are counted into Skipped.
Str RegFileTextToAnsi(const Str& Bytes, int32_t& Skipped);

// The whole file; false when it cannot be read.
bool ReadImportFile(const Str& Path, Str& Bytes);

// ---- The commands ----
void ImportRegistryValuesFromRegistry(TFormMain& Form);
void ImportRegistryValuesFromText(TFormMain& Form);
void ImportRegistryValuesFromRegFile(TFormMain& Form);
// The file's entries into the INI list (the command asks for the file).
void ImportIniEntriesFromText(TFormMain& Form, const Str& FileName);
void ImportIniEntriesFromFile(TFormMain& Form);
// The import of a chosen file, as the open dialog would give it.
void ImportRegistryFile(TFormMain& Form, const Str& FileName, bool RegFile);
void ImportShortcutsFromFolders(TFormMain& Form);

// The import items of the main menu.
void AddItemImportRows(std::vector<TMainComponentRow>& Rows);
