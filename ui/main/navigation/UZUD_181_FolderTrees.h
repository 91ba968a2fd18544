// The trees built from the project's folder tables: one node per folder
// (missing intermediate folders made and added to the project), nodes kept
// expanded and selected across rebuilds, rebuilds of hidden trees delayed
// until their page shows, a folder tree with the items of a table as
// leaves, and the gallery's example project folders.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "ui/main/trees/UZUD_181_TreeTables.h"

struct TMainStream_Info;
class TTreeNT;
class TTreeNTNode;

// Row types of the folder trees.
enum : int32_t {
  ftFolder = 0x1,
  ftNamed = 0x10000,
  ftNoPathText = 0x20000,
  ftRelativeUpper = 0x40000,
  ftRelativeRoot = 0xC0000,
  ftItemLeaf = 0x8,
};

// Folder filters: all folders, only those outside the common folders, only
// the common folders.
enum : int32_t { ffAll = 0, ffPrivate = 1, ffCommon = 2 };

// The image lists the rows name by their 32-bit component ids (BGR); 0
// where a list is missing (no icon drawn).
struct TFolderTreeIcons {
  int32_t FolderIcons = 0; // IL_FolderIcons
  int32_t GroupsIcons = 0; // IL_GroupsIcons
  int32_t SystemIcons = 0; // the shell's small icons
};
extern TFolderTreeIcons FolderTreeIcons;

// The lists above take their icons from the shell once the program waits
// for the user (a timer of its message loop), so that neither the start-up
// nor the first tree shown waits for the shell's first look-up.
void FillFolderTreeIconsWhenIdle();

// The new definition table of a folder tree (rows in the folder table's
// order, then the intermediate folders it lacked, which are also appended
// to the folder table without notifications). Schema gives the columns
// (null: the standard ones). ExcludedBase: rows within it are left out.
std::unique_ptr<TMFldStream> MakeFolderTreeTable(TMainStream_Info& Folders,
                                                 const TMFldStream* Schema, int32_t Filter,
                                                 const Str& ExcludedBase, const Str& PopupName);
// Rebuilds Tree from Folders: the new table replaces the one TreeRef holds,
// node states carried over by folder path (or by folder row), and the
// tree is rebuilt with force.
void RebuildFoldersTree(TTreeNT* Tree, TMainStream_Info& Folders, const TTreeRef& TreeRef,
                        int32_t Filter, const Str& ExcludedBase, const Str& PopupName);
// A folder tree with the items of ItemTable as leaves under their target
// folders ("@FLD@FileDir" with "@FLD@FileOut"), each folder counting them.
void BuildFolderItemTree(TTreeNT* Tree, TMainStream_Info& ItemTable, TMainStream_Info& Folders,
                         const Str& PopupName, const TTreeRef& TreeRef);
// The rows BuildFolderItemTree binds (for tests and the panels).
std::unique_ptr<TMFldStream> MakeFolderItemTreeTable(TMainStream_Info& ItemTable,
                                                     TMainStream_Info& Folders,
                                                     const TMFldStream* Schema,
                                                     const Str& PopupName);
// The example project folders under the gallery's "Examples" row: the
// folders of InitFolder\Examples, less those within the NoListExamples
// preference's folders (";"-separated, relative to InitFolder).
void AddExampleProjects(TMFldStream& GalleryTable, const Str& InitFolder,
                        const Str& NoListExamples);

// ---- Node helpers ----
// FolderZUD of the selected node; empty without tree or selection.
Str GetSelectedFolderKey(const TTreeNT* Tree);
// Selects the node whose FolderZUD is Key (the multi-selection cleared
// first); false when absent or already selected.
bool SelectFolderNodeByKey(const Str& Key, const TTreeRef& TreeRef);
