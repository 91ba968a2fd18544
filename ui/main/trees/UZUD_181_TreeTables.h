// Navigation tree tables: the record table every navigation tree is drawn
// from, the compact definition texts the built-in trees are written in, the
// 52 tree slots, tree names, navigation ids and paths, and the operations
// that replace a slot's table while keeping the states of its nodes.
//
// Portable: the tree controls bind to these tables from the window layer;
// nothing here knows a window. What the window layer must supply (a
// preference, the build menu items, the main tree's rebuild) comes through
// TreeTablesHost.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "tables/MemObj.h"
#include "text/strings.h"

// ---- Columns of a tree definition table, in order ----
enum : int32_t {
  tcTreeS = 0,
  tcTreeSAlt,
  tcType,
  tcPageNumber,
  tcTitle,
  tcTitleL,
  tcTitleR,
  tcExtra,
  tcPopUp,
  tcHelp,
  tcBGL,
  tcBGR,
  tcFGL,
  tcFGR,
  tcProc,
  tcProcParam,
  tcSection,
  tcNodeId,
  tcNodeRef,
  tcNodeHandle, // id of the node made for the row (32-bit, never an address)
  tcNodeMode,
  tcChkGetProc,
  tcChkGetProcParam,
  tcChkSetProc,
  tcChkSetProcParam,
  tcMainMenu,
  tcCounter,
  tcCounterOld,
  tcTreeObject, // id of the tree control holding the node (32-bit)
  tcChildsCount,
  tcChildsAy,
  tcNodeRefRealIx,
  tcFolderZUD,
  tcFolderPrior,
  tcFolderSame,
  TreeColumnCount
};
// Columns a definition text can fill (the rest are set at run time).
inline constexpr int32_t TreeTextColumnCount = tcMainMenu + 1;

// ---- NodeMode bits ----
enum : int32_t {
  nmExpanded = 1,
  nmCurrent = 2,
  nmCheck = 4,
  nmUnchecked = 8,
  nmFollower = 0x10,
  nmFixedCheck = 0x20,
};

inline constexpr int32_t TreeSlotCount = 52;
inline constexpr char TreeRecordSep = '\x02';

// Column name and field type (ftString, ftInteger or ftBuffer) of a column.
const char* TreeColumnName(int32_t Column);
int32_t TreeColumnType(int32_t Column);

std::unique_ptr<TMFldStream> CreateTreeDefinitionTable();

// A number as the definition texts write it: decimal with an optional "-",
// or hexadecimal after "$", leading blanks allowed; anything else, or a value
// that does not fit 32 bits, reads as 0.
int32_t ReadTreeNumber(const char* Text, int32_t Length);

// Appends an empty row (its row number, -1 when none), keeping the cost of
// many appends linear.
int32_t AppendTreeRow(TMFldStream& Table);

// Empties Table and fills it from a definition text. Raises nothing.
void ParseTreeDefinition(TMFldStream& Table, const Str& Text);

// ---- Tree references: a slot 0..51 or a table variable held elsewhere ----
struct TTreeRef {
  int32_t Slot = -1;
  TMFldStream** Var = nullptr;
  TTreeRef(int32_t ASlot) : Slot(ASlot) {}
  TTreeRef(TMFldStream*& AVar) : Var(&AVar) {}
};

// The table held there, or none. SetTreeTable does not free the table it
// replaces: the caller takes what it needs from it and frees it.
TMFldStream* GetTreeTable(const TTreeRef& Ref);
void SetTreeTable(const TTreeRef& Ref, TMFldStream* Table);

// The slots own their tables between these two.
void LoadTreeDefinitions();
void FreeTreeDefinitions();

// The navigation history (paths and the grid shown), beside the slots.
TMFldStream* NavigationHistory();
extern int32_t NavigationHistoryPosition;

// ---- Names, ids and paths ----
int32_t TreeNameToSlot(const Str& Name, int32_t Default);
Str SlotToTreeName(int32_t Slot);
int32_t NavigationIdOfPath(const Str& Path);
Str PathOfNavigationId(int32_t Id);
// The (id, path) pairs in order of id.
struct TNavigationIdEntry {
  int32_t Id;
  const char* Path;
};
const std::vector<TNavigationIdEntry>& NavigationIdTable();

// Paths compare without regard to letter case (ASCII).
bool SameTreeText(const Str& A, const Str& B);

// Finds the row a navigation path names: group, tree name, then the node
// captions from the top down. Empty elements are skipped; "#" (a grid
// step) is remembered in GridStep until another element follows. A path
// without node elements names row 0. False when the tree name or a caption
// matches nothing.
bool FindRowByPath(const Str& Path, int32_t& Slot, int32_t& Row, bool& GridStep);

// ---- Replacing tables ----
// Carries NodeMode values from Old to New (columns -1: none). Indexed: one
// pass over each table.
void MergeNodeStates(const TMFldStream& Old, TMFldStream& New, int32_t Key, int32_t Second,
                     int32_t Alt, bool IncludeUnmarked);
// Replaces a slot's table by one parsed from Text, keeping node states.
void ReloadTreeFromText(int32_t Slot, const Str& Text);

// The texts of the two trees that follow the extensions mode.
void ExtensionsModeTexts(int32_t Flags, bool Plus64, Str& DialogsText, Str& OutputText);
// Reloads the trees that follow the project's extensions mode and shows or
// hides the build menu items.
void ApplyExtensionsMode(int32_t Flags);
void RefreshExtensionsModeTrees();

// A table read from lines "NodeId;NodeRef;NodeMode;caption;title" (CR LF
// ends a line), with the columns of Schema; the first row whose FolderZUD
// is CurrentKey becomes current.
std::unique_ptr<TMFldStream> TreeTableFromLines(const TMFldStream& Schema, const Str& Lines,
                                                const Str& CurrentKey);

// ---- The table side of building a tree ----
// Parent row of every row (-1: top level) and an order in which every
// parent comes before its children: parents by NodeRef (the first row with
// that NodeId) or, with UseRecordParents, by NodeRefRealIx. No recursion: a
// chain of any depth costs no stack; in a cycle the row whose creation
// started the walk is put at top level. ChildsCount and ChildsAy of the
// table are filled as the children are made.
struct TTreeLinks {
  std::vector<int32_t> Parent;
  std::vector<int32_t> Order;
  std::vector<std::vector<int32_t>> Children; // rows, in the order they were made
  std::vector<int32_t> Top;                   // top-level rows, likewise
};
TTreeLinks ComputeTreeLinks(const TMFldStream& Table, bool UseRecordParents);
// ComputeTreeLinks, and NodeHandle cleared, ChildsCount and ChildsAy
// (record numbers) written into the table.
TTreeLinks BuildTreeLinks(TMFldStream& Table, bool UseRecordParents);
// A 32-bit key -> the first row given for it, in two flat arrays (open
// addressing): one allocation for the whole index, where a node-based map
// allocates per entry, which dominates a build of 100,000 rows.
class TIdRowMap {
public:
  // Empties the map and makes room for Count keys.
  void Reset(size_t Count);
  // Keeps the row already there (the first one given for the key).
  void AddFirst(int32_t Key, int32_t Row);
  int32_t Find(int32_t Key) const; // -1: none
  bool Empty() const { return FUsed == 0; }

private:
  size_t Slot(int32_t Key) const { return (uint32_t(Key) * 0x9E3779B1u) >> FShift; }
  std::vector<int32_t> FKeys, FRows; // FRows -1: free slot
  uint32_t FShift = 32;
  size_t FUsed = 0;
};
// Node id -> the first row whose NodeHandle holds it, built once after a
// tree build so that finding a node's row costs no scan of the table.
class TNodeRowIndex {
public:
  void Build(const TMFldStream& Table);
  int32_t Row(int32_t NodeHandle) const; // -1: none (0 is never a node)
private:
  TIdRowMap FRows;
};

// ---- Built-in texts ----
// The definition text of a slot (empty when the slot has none); slot 11
// still holds its markers.
Str BuiltinTreeText(int32_t Slot);
// The replacement texts of the extensions mode and the base records of the
// execution-time and special-change trees.
enum TBuiltinExtra : int32_t {
  btOutputFullRemote,
  btOutputLoaderRemote,
  btOutputRemote,
  btDialogExtensions, // inserted at "###DLGEXTS"
  btDialog64,         // inserted at "###DLG64"
  btExecutionTime,
  btSpecialChanges,
};
Str BuiltinExtraText(TBuiltinExtra Which);

// ---- What the window layer supplies (plain defaults) ----
struct TTreeTablesHost {
  std::function<bool()> IDEPlus64;                // the preference; default off
  std::function<int32_t()> ProjectExtensionsMode; // the open project's mode; default 0
  std::function<void(const char* MenuItem, bool Visible)> SetMenuItemVisible;
  std::function<void(int32_t Slot)> TreeReloaded; // the main tree rebuilds when it shows Slot
};
extern TTreeTablesHost TreeTablesHost;
void ResetTreeTablesHost();
