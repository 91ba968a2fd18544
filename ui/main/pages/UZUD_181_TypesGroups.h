// Setup types and groups: the name rules, the commands of the types and
// groups page on the two tables, the group lists ("name", "name?",
// "name??"), the rename log applied to every list and to the group columns
// of the seven item tables, and the 32/64-bit listing of the item lists.
// The page itself (tree, tool bar, popup, grids) is in
// UZUD_181_TypesGroupsPage.cpp; the tree is read through TTypesGroupsPageNode.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "text/strings.h"

struct TMainStream_Info;
class TChangesDone;
class TTreeNTNode;
struct TMainComponentRow;

// The page's rows in the main form's component table.
void AddTypesGroupsRows(std::vector<TMainComponentRow>& Rows);

// ---- Group lists ----
// One entry of a ";" list: the group's name and its selectable mark (0 no
// mark, 1 "?", 2 "??").
struct TGroupEntry {
  Str Name;
  int32_t Mark = 0;
};
std::vector<TGroupEntry> ParseGroupList(const Str& List);
Str JoinGroupList(const std::vector<TGroupEntry>& Entries);
// Index of Name (marks and letter case aside); -1 when absent.
int32_t FindGroupEntry(const std::vector<TGroupEntry>& Entries, const Str& Name);
bool SameGroupName(const Str& A, const Str& B);

// ---- Node information ----
enum TTypeGroupNodeKind : int32_t {
  tgnTypeOrFolder = 1, // a setup type, "Fixed" or "Unchained"
  tgnFixed = 2,        // a FIXED group (under "Fixed")
  tgnUnlisted = 3,     // a group in no list ("Unchained", or the top without types)
  tgnInList = 4,       // a group inside a type or a group
};
struct TTypesGroupsPageNode {
  TTreeNTNode* Node = nullptr;
  TMainStream_Info* Table = nullptr; // Info_Types, Info_Groups; null for the folders
  int32_t Row = -1;
  int32_t Kind = 0;
  int32_t Mark = -1; // -1 at the top level, else 0, 1, 2
  TTreeNTNode* OwnerNode = nullptr;
  TMainStream_Info* OwnerTable = nullptr;
  int32_t OwnerRow = -1;
  bool FixedFolder = false; // the "Fixed" folder node itself
  bool IsBase = false;
  bool Hidden = false;
  Str Name;
  bool HasRow() const { return Table && Row >= 0; }
  bool IsGroup() const;
  bool Editable() const { return HasRow() && !IsBase; }
};

// ---- Names ----
// Each true when the name may be used; Own is the row being edited (-1 for
// a new one). Messages (warning boxes) only when Show.
bool ValidateSetupTypeName(const Str& Name, int32_t Own, bool Show);
bool ValidateGroupName(const Str& Name, int32_t Own, bool Show);

// ---- The rename log of groups ----
enum : int32_t { chGroup = 7 };
TChangesDone& GroupRenameLog();

// ---- Commands (messages and dialogs through TypesGroupsHost) ----
// The item dialog of the page: Code, then Name, Desc and (groups) the
// extra size in and out; false when cancelled.
struct TTypesGroupsHost {
  std::function<bool(uint32_t Code, Str& Name, Str& Desc, Str& ExtraSize)> AskItem;
  // The groups to append (";" list) out of Offer; false when cancelled.
  std::function<bool(const Str& Offer, Str& Chosen)> AskAppend;
  std::function<bool(int32_t& Order)> AskOrder;
  // The group trees rebuilt and the page's tree shown again (the tree
  // builder's; unset: the page's own simple tree).
  std::function<void()> RefreshTypesGroupsTrees;
  // The node information of a node of another tree than the page's own
  // (the item pages' groups trees).
  std::function<bool(TTreeNTNode* Node, TTypesGroupsPageNode& Info)> GetTypeGroupNodeInfo;
  // Every item properties panel's groups list reloaded.
  std::function<void()> ReloadGroupsLists;
  // The project marked modified (unset: nothing).
  std::function<void()> Modified;
};
extern TTypesGroupsHost TypesGroupsHost;
void ResetTypesGroupsHost();

// Each returns the row that should be selected afterwards (-1: none) in
// the table it names through Table (null when nothing changed).
bool AddSetupType(int32_t& NewRow);
bool AddGroupAt(const TTypesGroupsPageNode& Info, int32_t& NewRow);
bool EditTypeOrGroup(const TTypesGroupsPageNode& Info);
// Result: 0 nothing, 1 everything deleted, 2 one occurrence removed.
int32_t DeleteTypeOrGroup(const TTypesGroupsPageNode& Info);
bool MoveTypeOrGroup(const TTypesGroupsPageNode& Info, int32_t Delta);
bool MarkGroupFixed(const TTypesGroupsPageNode& Info, bool Ask);
bool UnmarkGroupFixed(const TTypesGroupsPageNode& Info);
bool SetGroupSelectableMark(const TTypesGroupsPageNode& Info, int32_t Mark);
bool DropGroupOnNode(const TTypesGroupsPageNode& Dragged, const TTypesGroupsPageNode& Target);
bool SetGroupHiddenInGrid(const TTypesGroupsPageNode& Info, bool Hide);
bool SetGroupInstallOrder(const TTypesGroupsPageNode& Info);
// The groups that may be appended to the node's list (";" list, table
// order); empty when none.
Str AppendCandidates(const TTypesGroupsPageNode& Info);
bool AppendGroups(const TTypesGroupsPageNode& Info);
// Every group Group contains, at any depth (each visited once), with
// Group itself; by row of Info_Groups.
std::vector<int32_t> ContainedGroupRows(int32_t Group);

// ---- Renames and group columns ----
// Every list entry From (any mark, any case) becomes To with its mark; an
// empty To deletes it. Rows stored only when their list changed; returns
// the rows changed.
int32_t RenameInGroupLists(TMainStream_Info& Table, const Str& From, const Str& To);
void ApplyGroupRenames(TChangesDone& Log);
// Renamed pairs first (the column keeps its memberships), then the
// columns of groups that are gone deleted and missing ones inserted at the
// group's index, in all seven item tables. Returns whether anything changed.
bool SyncGroupColumns(const std::vector<std::pair<Str, Str>>& Renames = {});
void StoreItemGridColumnWidths();
// The item grids show every shown column (the group columns included),
// sized and with their header rows, after the groups changed.
void LayoutItemGridGroupColumns();
// After a project, theme or groups structure was read: the columns and
// their lines follow the groups read, then the grids are laid out.
void SyncGroupColumnsAfterRead();
// The seven item tables with group columns.
extern TMainStream_Info* const GroupColumnTables[7];

// ---- Change trackers ----
struct TTypesGroupsFlags {
  bool GroupsChanged = false;
  bool TypesChanged = false;
  int32_t GroupsType8Changes = 0;
};
extern TTypesGroupsFlags TypesGroupsFlags;
void BindTypesGroupsTrackers();
void UnbindTypesGroupsTrackers();
void TypesGroupsChanged();

// ---- Package listing ----
// The mode stored for the item lists (1, 2, 3).
extern int32_t PackageListingMode;
void SetBitnessListing(int32_t Mode);
void ApplyPackageBitness(int32_t Mode);
// The seven package buttons' look, set by SetBitnessListing (the page
// binds the real buttons).
struct TPackageButtonLook {
  Str Hint;
  int32_t ImageIndex = 53;
};
TPackageButtonLook PackageButtonLook(int32_t Mode);
extern std::function<void(const TPackageButtonLook& Look, bool Enabled, bool SetEnabled)>
    OnPackageButtons;
