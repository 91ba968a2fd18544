// Navigation trees computed from project data besides the folder trees:
// execution times with the executions linked to them, the special system
// changes, and the setup types with their groups. Each builder makes a new table, carries
// the node states over from the old one and rebuilds its tree with force.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/main/trees/UZUD_181_TreeTables.h"

struct TMainStream_Info;
class TTreeNT;
class TTreeNTNode;

// Row types of these trees.
enum : int32_t {
  ttExecution = 0x20,
  ttSpecialChange = 0x40,
};

// ---- Execution times ----
// The built-in times with, under each, one row per execution of Execs run
// at that time (a row per execution id and time, found through an index).
std::unique_ptr<TMFldStream> MakeExecutionTimesTable(const TMainStream_Info& Execs,
                                                     const Str& PopupName);
void BuildExecutionTimesTree(TTreeNT* Tree, const TTreeRef& TreeRef, const Str& PopupName);
// Every row of the execution gets Text (the short caption cut to 40).
void SetExecutionLinkText(TMFldStream& Table, int32_t ExecutionId, const Str& Text);
// The first row with the mask and (for item times 0x6060 with an id) the
// execution id; -1 when none.
int32_t FindExecutionTimeRow(const TMFldStream& Table, int32_t TimeMask, int32_t ExecutionId);
bool SelectExecutionTimeNode(int32_t TimeMask, int32_t ExecutionId, const TTreeRef& TreeRef);

// ---- Special system changes ----
std::unique_ptr<TMFldStream> MakeSpecialChangesTable(const Str& PopupName);
void BuildSpecialChangesTree(TTreeNT* Tree, const TTreeRef& TreeRef, const Str& PopupName);

// ---- Setup types and groups ----
// Most rows a types-and-groups tree gets: groups that list each other in
// long shared chains would otherwise repeat without end in practice.
inline constexpr int32_t TypesGroupsRowCap = 20000;
// The caption of the one row that says the cap was reached.
extern const char* const TypesGroupsCapText;
// Builds the rows; Groups' "BGroups" of fixed and unplaced groups are
// cleared (no notifications). Capped: true when rows were left out.
// Popup: the rows' popup menu.
std::unique_ptr<TMFldStream> MakeTypesGroupsTable(TMFldStream* Types, TMFldStream* Groups,
                                                  bool* Capped,
                                                  const Str& Popup = Str("PUTreeTypesGroups"));
void BuildTypesGroupsTree(TTreeNT* Tree, const TTreeRef& TreeRef, TMFldStream* Types,
                          TMFldStream* Groups, const Str& Popup = Str("PUTreeTypesGroups"));
void BuildTypesGroupsTree(TTreeNT* Tree, const TTreeRef& TreeRef, TMainStream_Info& Types,
                          TMainStream_Info& Groups, const Str& Popup = Str("PUTreeTypesGroups"));

struct TTypeGroupNodeInfo {
  TTreeNTNode* Node = nullptr;
  TMFldStream* Table = nullptr;
  int32_t Row = -1;
  int32_t FGL = 0;
  int32_t ItemRow = -1;
  int32_t Marks = 0;
  int32_t Type = 0;
  int32_t Icon = 0;
  int32_t NodeRef = 0;
  // 1 type, 2 group under "Fixed", 4 group there for want of types, 8
  // unchained group, 16 none of these; 0x20 valid item row, 0x40 the
  // first group, 0x80 a group whose mode has bit 1.
  int32_t Kind = 0;
  // The table the item row belongs to (types or groups), null without one.
  TMainStream_Info* ItemTable = nullptr;
};
bool GetTypeGroupNodeInfo(TTreeNTNode* Node, TTypeGroupNodeInfo& Info, bool UseParent);
// Root: the top-level ancestor's name; Names ";"-separated, each once.
void CollectGroupNames(TTreeNTNode* Node, int32_t Flags, Str& Root, Str& Names);
// The same for the first node named GroupName in the types-and-groups tree
// (slot 37; while it has no control, the files' group tree, slot 38);
// false when there is none.
bool CollectGroupNamesByName(const Str& GroupName, int32_t Flags, Str& Root, Str& Names);
