// Tree controls bound to tree definition tables: building a control's nodes
// from a table, nodes to rows and back, the rows' state bits kept in step
// with expanding, collapsing and check clicks, the popup menu per node, and
// the tree events every navigation tree of the builder shares.
//
// A row names its node and control by their 32-bit ids (NodeHandle,
// TreeObject), never by address: NodeOfRow resolves them and is the
// liveness test, so a row of a rebuilt or freed tree gives no node.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "ui/main/trees/UZUD_181_TreeTables.h"
#include "ui/vcl/ExtCtrls.h"
#include "ui/vcl/TreeNT.h"

struct TTreeBinding;

// A page procedure: called with the row's ProcParam when its page shows.
using TPageProcedure = std::function<void(int32_t Param, TTreeBinding& Binding)>;
using TTreeNodeHandler = std::function<void(TTreeNT* Tree, TTreeNTNode* Node)>;
// False cancels a check-box toggle.
using TTreeClickFilter = std::function<bool(TTreeNTNode* Node, TMFldStream* Table, int32_t Row)>;

// What a bound tree control carries. Whoever owns the control owns the
// binding and keeps it at least as long as the binding is registered.
struct TTreeBinding {
  TTreeBinding() = default;
  ~TTreeBinding();
  TTreeBinding(const TTreeBinding&) = delete;
  TTreeBinding& operator=(const TTreeBinding&) = delete;

  TMFldStream* Table = nullptr;
  int32_t CurrentRow = -1; // row whose page was shown last
  TNotebook* Notebook = nullptr;
  std::vector<TPageProcedure> PageProcedures; // by Proc number; empty: none
  TWeak<TControl> ColourControl;
  Str* TitleLeft = nullptr;
  Str* TitleRight = nullptr;
  int32_t* Band = nullptr;
  int32_t* SecondBand = nullptr;
  int32_t* LeftColour = nullptr;
  int32_t* RightColour = nullptr;
  std::function<void(int32_t Row)> OnPageShown;
  // Folder trees: the item table whose folders they show and its marks
  // (filled by the folder trees' owner).
  void* FolderItems = nullptr;
  void* FolderMarks = nullptr;
  TTreeNodeHandler OnBeforeChange;
  TTreeNodeHandler OnChange;
  TTreeClickFilter ClickFilter;

  // ---- Node id to row, built once per build of the tree ----
  int32_t RowOfHandle(int32_t Handle);

private:
  friend void BindTree(TTreeNT* Tree, TTreeBinding* Binding);
  friend void BuildTreeNodes(TTreeNT* Tree, TMFldStream* Table, bool UseRecordParents);
  // (node id, first row) sorted by id: a build makes the nodes in order of
  // rising ids, so the pairs come sorted and cost no allocation each.
  void IndexRows(std::vector<std::pair<int32_t, int32_t>> Pairs);
  uint32_t FTreeId = 0;
  std::vector<std::pair<int32_t, int32_t>> FIndex;
  const TMFldStream* FIndexed = nullptr;
  int32_t FIndexedRows = -1;
};

// Registers Binding for Tree (null: unbinds). A control without a binding
// is left alone by every operation here.
void BindTree(TTreeNT* Tree, TTreeBinding* Binding);
TTreeBinding* TreeBinding(const TTreeNT* Tree);

// Builds Tree's nodes from Table when TreeRef holds a table, the tree is
// bound, and Force is set or the binding shows another table.
void RefreshTreeFromSlot(TTreeNT* Tree, const TTreeRef& TreeRef, bool Force,
                         bool UseRecordParents = false);
// Replaces every node of Tree by the rows of Table; selects the current
// row's node (or the first), which shows its page through the change event.
void BuildTreeNodes(TTreeNT* Tree, TMFldStream* Table, bool UseRecordParents = false);
void SetBindingTable(TTreeNT* Tree, TMFldStream* Table);
// Replaces the table TreeRef holds by one read from Lines
// ("NodeId;NodeRef;NodeMode;caption;title", CR LF after each), the first
// row whose FolderZUD is CurrentKey current, and rebuilds Tree from it.
// Old node states are not carried over.
void BuildTreeFromLines(TTreeNT* Tree, const TTreeRef& TreeRef, const Str& Lines,
                        const Str& CurrentKey);
TMFldStream* TableOfTree(const TTreeNT* Tree);

// A node is live when it and its tree exist, it is not being deleted and
// the tree's nodes are not inside a bulk update.
bool IsNodeLive(const TTreeNTNode* Node);
struct TNodeRow {
  TMFldStream* Table = nullptr;
  int32_t Row = -1;
};
// The first row of the node's table whose NodeHandle is the node's id;
// (none, -1) for a node that is not live or has no row.
TNodeRow NodeRow(const TTreeNTNode* Node);
// The node of a row, or null when its control or node is gone.
TTreeNTNode* NodeOfRow(const TMFldStream* Table, int32_t Row);
TTreeNTNode* FindNodeByFolderKey(const Str& Key, const TTreeRef& TreeRef);
Str NodeString(const TTreeNTNode* Node, int32_t Column);
int32_t NodeInteger(const TTreeNTNode* Node, int32_t Column);

void SetTreeChangeCallback(TTreeNT* Tree, TTreeNodeHandler Handler);
void SetTreeClickCallback(TTreeNT* Tree, TTreeClickFilter Filter);
void FireTreeChange(TTreeNT* Tree);

int32_t FindCurrentRow(const TMFldStream* Table);
void MarkCurrentNode(const TTreeNTNode* Node);
void MarkCurrentByCaption(TMFldStream* Table, const Str& Caption);
void SetExpandedMark(const TTreeNTNode* Node, bool Expanded);

// A row without the follower bit: On clears its unchecked bit, else sets
// it; its node repaints, and so does the next row's when that row follows.
void ToggleCheck(TMFldStream* Table, int32_t Row, bool On);
void ToggleNodeCheck(const TTreeNTNode* Node);
void SetChecksByKey(TMFldStream* Table, int32_t Column, const Str& Key, bool On);
void RepaintNode(const TTreeNTNode* Node);

// The popup of the selected node's row becomes the tree's popup menu;
// with Fire its popup event runs too.
void SetTreePopupForNode(TTreeNTNode* Node, bool Fire);
// The row of the tree's selected node (-1 without selection or row).
int32_t SelectedRowByCaption(const TTreeNT* Tree);
Str SelectedPopupName(const TTreeNT* Tree);
Str SelectedMainMenuName(const TTreeNT* Tree);

// ---- The events every navigation tree shares ----
void NavTreeChanged(TTreeNT* Tree, TTreeNTNode* Node);
void NavTreeExpanded(TTreeNTNode* Node);
void NavTreeCollapsed(TTreeNTNode* Node);
void NavTreeMouseDown(TTreeNT* Tree, TMouseButton Button, int32_t X, int32_t Y);
// True: the tree handles the click itself. A press within the first 12
// pixels of a check node's text toggles its check (click filter asked).
bool NavTreeMouseClick(TTreeNT* Tree, TTreeNTNode* Node, int32_t X);
// Space on the selected node acts as a click on its check box.
void NavTreeKeyDown(TTreeNT* Tree, WORD& Key, TShiftState Shift);
// The check-box click of a node: asks the filter; false when nothing was
// toggled because the node has no check box or the filter refused.
bool ClickNodeCheck(TTreeNT* Tree, TTreeNTNode* Node);
