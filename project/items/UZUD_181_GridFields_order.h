#pragma once
// Install order, setup-group and folder install indexes, duplicate-output
// blocks, folder-tree marks and the setup groups and types of older
// projects.
#include <cstdint>
#include <functional>

#include "project/items/UZUD_181_GridFields_defs.h"

// The explicit order of an install-order cell: its first word (W0, the
// user's order number or an execution's time code, flags in bits 28-31);
// 0 without a cell. SetInstallOrder writes it.
int32_t GetInstallOrder(const void* Cell);
void SetInstallOrder(void* Cell, int32_t Value);
// Any of the four words.
int32_t GetInstallOrderWord(const void* Cell, int32_t Word);
void SetInstallOrderWord(void* Cell, int32_t Word, int32_t Value);

// ---- Duplicate-output blocks ----
// A run of consecutive rows (visible order) with the same non-zero id in
// slot 0; for the file lists the rows that produce one output path.
struct TBlockInfo {
  int32_t Id = 0;
  int32_t DataRow = -1, FirstDataRow = -1, LastDataRow = -1;
  int32_t ViewRow = -1, FirstViewRow = -1, LastViewRow = -1;
  int32_t GridRow = -1, FirstGridRow = -1, LastGridRow = -1;
  int32_t Position = -1; // GridRow - FirstGridRow; -1 outside the block
  int32_t RowCount = 0;
  // The block's cells in the column, in grid cells (column, first and
  // last grid row): the grid turns them into pixels.
  int32_t Col = -1;
};
bool GetInstallBlock(const TGridPort* Grid, int32_t Col, int32_t GridRow, int32_t View,
                     TBlockInfo& Info);
// Gathers each block's rows behind its first row (the block of the last
// dragged row follows that row); a block left with one row loses its id.
// True when any row changed place.
bool RegroupDuplicateBlocks(TMainStream_Info& Table, int32_t Slot);

// ---- Group and folder install indexes ----
// The six lists whose rows carry an install order.
extern TMainStream_Info* const InstallOrderTables[6];
// W1 := the smallest install index >= 1 of the groups the row belongs to
// (0 when none); the column is repainted when it changed.
bool RecomputeGroupInstallIndex(TMainStream_Info& Table, int32_t Row);
// The lists' handler: only for a changed group column (index below the
// group count).
bool GroupMembershipChanged(TMainStream_Info& Table, int32_t Row, int32_t Field);
// A group's install index changed: the rows of the six lists in it follow.
// Field is the changed field of the groups table (-1: the install index).
void ApplyGroupInstallIndex(int32_t GroupRow, int32_t Field = -1);
// W2 := Index for every row whose FolderField equals FolderKey (either
// case), without notifications; returns the rows changed.
int32_t SetFolderInstallIndex(TMainStream_Info& Table, const Str& FolderField, const Str& FolderKey,
                              int32_t Index);
// A folder row's install index changed: its items follow.
int32_t FolderInstallIndexChanged(TMainStream_Info& FolderTable, int32_t Row);
// Gives the "@FLD@Zones" range set of every files-folder row room for the
// rows of Info_Files. The folder definition has no such field: the call
// then does nothing.
void ReserveFolderZones();
// W2 of the row := the install index of its folder (by the variable name
// in the delimiters in field 0, else by the path in field 1).
bool LookupFolderInstallIndex(TMainStream_Info& Table, TMainStream_Info& FolderTable,
                              const Str& FolderField, int32_t Row);
// Sorted at once when the table sorts by the install order, else marked for
// a sort on demand.
void ResortTable(TMainStream_Info& Table);
extern int32_t LastResortTime; // ms of the last sort

// ---- File rows ----
// @FLD@FullOutPath := @FLD@FileDir joined with @FLD@FileOut; before that
// @FLD@FullOutPathOld := the old path when Flags bit 2, or bit 0 and the
// old path is empty, or bit 1 and it is not.
void UpdateFullOutPath(TMFldStream& RecordTable, int32_t Row, uint32_t Flags);
// @FLD@FileAttr (0 without table). The name is also a Windows macro.
#ifdef GetFileAttributes
#undef GetFileAttributes
#endif
int32_t GetFileAttributes(const TMFldStream* Table, int32_t Row);
inline int32_t GetFileAttr(const TMFldStream* Table, int32_t Row) {
  return GetFileAttributes(Table, Row);
}

#ifdef _WIN32
struct _SYSTEMTIME;
// Time := @FLD@FileITime; Text := @FLD@FileITimeS while the time is empty,
// else the time as text; both empty for Row < 0.
void GetInstalledTimeText(const TMFldStream* Table, int32_t Row, _SYSTEMTIME& Time, Str& Text);
#endif

// ---- Folder-tree marks ----
// A folder tree beside an item table (its FolderTree points at this): the
// tree's row table with its columns 10 (value), 19 (node), 26 (mark), 27
// (shown mark), 29 (child count), 30 (child rows, a buffer of 32-bit row
// numbers) and 32 (text key), and what the tree does for the marks.
struct TFolderTreeBinding {
  TMFldStream* Rows = nullptr;
  std::function<void(int32_t Row)> RepaintNode;
  // The tree row of an integer folder value of an item and its execution
  // id; -1 when none.
  std::function<int32_t(int32_t Value, int32_t ExecId)> FindNodeByValue;
  // When set, the tree's row table as it is now (a rebuilt tree gets a new
  // one); replaces Rows before each use.
  std::function<TMFldStream*()> CurrentRows;
};
enum : int32_t {
  tcValue = 10,
  tcNode = 19,
  tcMark = 26,
  tcShownMark = 27,
  tcChildCount = 29,
  tcChildren = 30,
  tcTextKey = 32
};
extern int32_t FolderTreeLockCount; // marks wait while above 0
void RefreshFolderTreeMarks(TMainStream_Info& Table, int32_t View);
void RefreshAllFolderTreeMarks(TMainStream_Info& FolderTable, int32_t View);
int32_t CountTreeMarks(const TMFldStream& TreeTable, int32_t Row, bool Recursive);

// ---- Setup groups and types ----
bool IsGroupName(const Str& Name);
void CollectGroupNames(Str& List);
// "Name=-1" or "Name=0" per group, ";"-separated.
void CollectGroupFixFlags(Str& List);
// The group and type tables of an older project: rows from a line list
// (name, empty, description) and their data moved out of FILES_GROUPS.
void ConvertGroupsFromText(TMainStream_Info& Groups, const Str& Lines);
void ConvertTypesFromText(TMainStream_Info& Types, const Str& Lines);
