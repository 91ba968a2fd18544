// The tree: our own window of nodes, painted by its owner or by itself.
// Every node keeps the number of rows its children show in sums (TRowSums),
// so that painting a page, hit tests, scrolling, expanding and collapsing
// cost a logarithm per level and the rows in view, whatever the tree's size.
//
// Nodes belong to the tree. A deleted node gets OnDeletion, leaves the tree
// and its id at once, and its memory goes only when no event of the tree is
// running any more: a handler that rebuilds the tree inside its own event
// still holds valid (deleted, Deleting()) nodes until it returns. The tree's
// own end reports every node left, while the tree is still whole; should it
// end inside one of its events, its nodes outlive it until that event ends.
//
// Horizontal positions the tree hands out (TextLeft, DisplayRect, the row
// rectangle of the owner-draw event, mouse X) are client pixels: they move
// left as the rows scroll to the right (LeftPos).
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "ui/vcl/Controls.h"
#include "ui/vcl/ImgList.h"
#include "ui/vcl/TreeRows.h"

class TTreeNT;
class TTreeNTNode;

using TTreeOptions = uint32_t;
constexpr TTreeOptions toAutoExpand =
                           0x1,     // a node selected by the user expands, the one left collapses
    toAutoScroll = 0x2,             // the selected node is scrolled into view
    toEvenHeight = 0x4,             // odd item heights are rounded up
    toMultiSelect = 0x8,            // Ctrl and Shift select several nodes
    toPreventShiftSelection = 0x10, // with toMultiSelect: Shift selects no range
    toPreventEmptySelection = 0x20, // the user cannot leave no node selected
    toReadOnly = 0x40, // no label editing: this tree has none, its texts change by code only
    toRightClickSelect = 0x80, // a right click selects the node first
    toShowButtons = 0x100, toShowLines = 0x200, toShowRoot = 0x400;

// Bits of the state the owner-draw event gets.
constexpr uint32_t tdsSelected = 0x2, tdsDropTarget = 0x8, tdsExpanded = 0x20, tdsFocused = 0x80;

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNTNode* Node)>;
using TTVChangingEvent = std::function<void(TObject* Sender, TTreeNTNode* Node, bool& AllowChange)>;
using TTVExpandingEvent =
    std::function<void(TObject* Sender, TTreeNTNode* Node, bool& AllowExpansion)>;
// A left press on a node (not on its expand button): false when the handler
// acted itself and the tree should not select.
using TTVMouseClickEvent =
    std::function<bool(TTreeNT* Tree, TTreeNTNode* Node, int32_t X, int32_t Y)>;
// Rect: the whole row. Handled: the handler drew the row.
using TTVOwnerDrawEvent = std::function<void(TTreeNT* Tree, TTreeNTNode* Node, HDC DC,
                                             bool& Handled, uint32_t State, const RECT& Rect)>;
// The part of the client area below the last row.
using TTVBackgroundEvent = std::function<void(TTreeNT* Tree, HDC DC, const RECT& Rect)>;
using TTVHintEvent = std::function<void(TTreeNT* Tree, TTreeNTNode* Node, Str& Hint)>;
using TTVCompare = std::function<int(TTreeNTNode* A, TTreeNTNode* B)>;
using TTVDragOverEvent =
    std::function<void(TTreeNT* Tree, TObject* Source, int32_t X, int32_t Y, bool& Accept)>;
using TTVDragDropEvent = std::function<void(TTreeNT* Tree, TObject* Source, int32_t X, int32_t Y)>;

// The children of a node and the shown rows of each child's subtree; only
// nodes that have (or had) children carry one, so a leaf stays small.
struct TTreeNTKids {
  std::vector<TTreeNTNode*> Nodes;
  TRowSums Sums;
};

// One cache line a node: a large tree is built and walked with as little
// memory traffic as the nodes allow.
class alignas(64) TTreeNTNode {
public:
  TTreeNT* Tree() const { return FTree; }
  uint32_t Id() const { return FId; } // 0 once deleted
  bool Deleting() const { return FDeleting; }

  const Str& Text() const { return FText; }
  void SetText(const Str& Value);
  intptr_t Data = 0;
  int32_t ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int32_t Value);
  int32_t SelectedIndex() const { return FSelectedIndex; }
  void SetSelectedIndex(int32_t Value);
  int32_t StateIndex() const { return FStateIndex; }
  void SetStateIndex(int32_t Value);

  TTreeNTNode* Parent() const { return FParent; } // null at top level
  int32_t Count() const { return static_cast<int32_t>(Kids().size()); }
  TTreeNTNode* Item(int32_t Index) const;
  int32_t Index() const { return FIndex; } // among its siblings
  int32_t Level() const;
  TTreeNTNode* GetFirstChild() const { return Kids().empty() ? nullptr : Kids().front(); }
  TTreeNTNode* GetLastChild() const { return Kids().empty() ? nullptr : Kids().back(); }
  TTreeNTNode* GetNextSibling() const;
  TTreeNTNode* GetPrevSibling() const;
  // Depth-first order over every node, shown or not.
  TTreeNTNode* GetNext() const;
  bool HasAsParent(const TTreeNTNode* Ancestor) const;
  // True with children, or when marked so before they are made on expanding.
  bool HasChildren() const { return !Kids().empty() || FHasChildren; }
  void SetHasChildren(bool Value);

  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool Value);
  void Expand(bool Recurse);
  void Collapse(bool Recurse);
  // Every ancestor expanded, then scrolled into view.
  void MakeVisible();
  // Shown: every ancestor is expanded.
  bool IsVisible() const;

  bool Selected() const { return FSelPos >= 0; }
  bool Focused() const;
  bool DropTarget() const;
  // The row it is shown in (0 is the first), -1 when an ancestor is collapsed.
  int32_t AbsoluteRow() const;
  // The rectangle of the node's row, or of its text alone; empty when it
  // is not in view.
  RECT DisplayRect(bool TextOnly) const;

  void Delete();
  void DeleteChildren();
  void AlphaSort(bool Recurse = false);
  void CustomSort(const TTVCompare& Compare, bool Recurse = false);

private:
  // Expand or collapse, of the whole subtree when Recurse.
  void ExpandOrCollapse(bool Open, bool Recurse);
  friend class TTreeNT;
  friend class TTreeNTNodes;
  friend struct std::default_delete<TTreeNTNode[]>; // the tree's node blocks
  TTreeNTNode() = default;
  ~TTreeNTNode() = default;
  int32_t Span() const {
    return 1 + (FExpanded && FList ? static_cast<int32_t>(FList->Sums.Total()) : 0);
  }
  static const std::vector<TTreeNTNode*>& NoKids();
  static const TRowSums& NoSums();
  const std::vector<TTreeNTNode*>& Kids() const { return FList ? FList->Nodes : NoKids(); }
  const TRowSums& Sums() const { return FList ? FList->Sums : NoSums(); }
  TTreeNTKids& List() {
    if (!FList) FList = std::make_unique<TTreeNTKids>();
    return *FList;
  }

  TTreeNT* FTree = nullptr;
  TTreeNTNode* FParent = nullptr;
  std::unique_ptr<TTreeNTKids> FList; // made with the first child
  Str FText;
  int32_t FImageIndex = -1, FSelectedIndex = -1, FStateIndex = -1;
  int32_t FIndex = 0;
  uint32_t FId = 0;
  // Flags and the selection place share one word (same-sized fields, so
  // that every bit-field layout packs them).
  int32_t FSelPos : 27 = -1; // place in the tree's selection list
  uint32_t FExpanded : 1 = 0;
  uint32_t FHasChildren : 1 = 0;
  uint32_t FDeleting : 1 = 0;
  uint32_t FReported : 1 = 0; // OnDeletion has run for it
  uint32_t FDetached : 1 = 0; // taken out of the tree with its subtree
};
static_assert(sizeof(void*) != 8 || sizeof(TTreeNTNode) == 64, "a node is one cache line");

// The tree's node list: adding, clearing and the bulk update.
class TTreeNTNodes {
public:
  TTreeNT* Owner() const { return FOwner; }
  int32_t Count() const { return FCount; } // every node
  TTreeNTNode* GetFirstNode() const;
  // Sibling: a node whose siblings the new one joins at the end (null:
  // top level).
  TTreeNTNode* Add(TTreeNTNode* Sibling, const Str& S);
  TTreeNTNode* AddObject(TTreeNTNode* Sibling, const Str& S, intptr_t Data);
  TTreeNTNode* AddFirst(TTreeNTNode* Sibling, const Str& S);
  TTreeNTNode* AddChild(TTreeNTNode* Parent, const Str& S);
  TTreeNTNode* AddChildObject(TTreeNTNode* Parent, const Str& S, intptr_t Data);
  TTreeNTNode* AddChildFirst(TTreeNTNode* Parent, const Str& S);
  // Before Sibling, among its siblings.
  TTreeNTNode* Insert(TTreeNTNode* Sibling, const Str& S);
  void Delete(TTreeNTNode* Node);
  void Clear();
  // Painting and scroll bars wait for the last EndUpdate; handlers read
  // Updating() to skip work meanwhile.
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return FUpdateCount > 0; }
  int32_t UpdateCount() const { return FUpdateCount; }

private:
  friend class TTreeNT;
  explicit TTreeNTNodes(TTreeNT* Owner) : FOwner(Owner) {}
  TTreeNT* FOwner;
  int32_t FCount = 0;
  int32_t FUpdateCount = 0;
};

class TTreeNT : public TWinControl {
public:
  explicit TTreeNT(TComponent* AOwner);
  ~TTreeNT() override;

  TTreeNTNodes* Items() { return &FItems; }
  // The node of this tree with that id, null when it is gone or elsewhere.
  TTreeNTNode* FindNodeById(uint32_t Id) const;

  TTreeOptions Options() const { return FOptions; }
  void SetOptions(TTreeOptions Value);
  int32_t ItemHeight() const; // in effect (toEvenHeight rounds up)
  void SetItemHeight(int32_t Value);
  int32_t Indent() const { return FIndent; }
  void SetIndent(int32_t Value);
  TImageList* Images() const { return FImages.Get(); }
  void SetImages(TImageList* Value);
  TImageList* StateImages() const { return FStateImages.Get(); }
  void SetStateImages(TImageList* Value);
  TColor InnerColor() const { return FInnerColor; } // behind the rows
  void SetInnerColor(TColor Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);

  // ---- Selection ----
  // The focused node (in a single-select tree the selected one).
  TTreeNTNode* Selected() const { return FSelected; }
  // Selects Node alone and focuses it (OnChanging may refuse).
  void SetSelected(TTreeNTNode* Node);
  int32_t SelectionCount() const { return static_cast<int32_t>(FSelection.size()); }
  TTreeNTNode* Selection(int32_t Index) const { return FSelection[static_cast<size_t>(Index)]; }
  // Adds or removes one node of a multi-selection (no events).
  void SelectNode(TTreeNTNode* Node, bool Select);
  void ClearSelection();

  // ---- Geometry ----
  int32_t ShownRows() const { return static_cast<int32_t>(FRoots.Total()); }
  // Horizontal scrolling: the pixels the rows are scrolled to the left, and
  // the width of the widest row painted since the tree was last cleared
  // (what the horizontal scroll bar spans). Ctrl+Left and Ctrl+Right scroll.
  int32_t LeftPos() const { return FLeftPos; }
  void SetLeftPos(int32_t Value);
  int32_t RowsWidth() const { return FRowsWidth; }
  int32_t TopRow() const { return FTopRow; }
  void SetTopRow(int32_t Value);
  TTreeNTNode* TopItem() const { return NodeAtRow(FTopRow); }
  int32_t VisibleRowCount(); // rows wholly in the client area
  TTreeNTNode* NodeAtRow(int32_t Row) const;
  TTreeNTNode* GetNodeAt(int32_t X, int32_t Y) const;
  // Where a node's text starts: indent, button and images before it.
  int32_t TextLeft(const TTreeNTNode* Node) const;
  // The expand button of a node under the point.
  bool OnButton(const TTreeNTNode* Node, int32_t X) const;
  void FullExpand();
  void FullCollapse();
  void AlphaSort() { SortLevel(nullptr, nullptr, false); }
  void CustomSort(const TTVCompare& Compare) { SortLevel(nullptr, Compare, false); }
  void PaintTo(HDC DC, const RECT& Clip);
  int32_t LastPaintedRows() const { return FLastPaintedRows; }
  void InvalidateNode(const TTreeNTNode* Node);

  // ---- Drop target ----
  // The drag source calls these while it drags over the tree: the node
  // under the point is highlighted (owner-draw state tdsDropTarget), and a
  // point in the top or bottom row band scrolls by one row.
  void DragOver(TObject* Source, int32_t X, int32_t Y, bool& Accept);
  void DragDrop(TObject* Source, int32_t X, int32_t Y);
  void DragLeave();
  TTreeNTNode* DropTarget() const { return FDropTarget; }
  // As a drop target of the library's drags (the calls above).
  void DragOverTarget(TObject* Source, int32_t X, int32_t Y, bool& Accept) override {
    DragOver(Source, X, Y, Accept);
  }
  void DragDropTarget(TObject* Source, int32_t X, int32_t Y) override { DragDrop(Source, X, Y); }
  void DragLeaveTarget() override { DragLeave(); }
  // As a drag source (DragMode dmAutomatic): the node pressed, until the
  // drag ends.
  TTreeNTNode* DragNode() const { return FDragNode; }
  void DragFinished(bool Dropped) override;
  void SetDropTarget(TTreeNTNode* Node);

  // Per-node hints (OnHint), else the control's Hint.
  Str GetHintAt(int32_t X, int32_t Y) override;

  TTVChangingEvent OnChanging;
  TTVChangedEvent OnChange;
  TTVExpandingEvent OnExpanding; // children may be made here
  TTVChangedEvent OnExpanded;
  TTVChangedEvent OnCollapsed;
  TTVChangedEvent OnDeletion;
  TTVMouseClickEvent OnMouseClick;
  TTVOwnerDrawEvent OnOwnerDraw;
  TTVBackgroundEvent OnDrawBackground;
  TTVHintEvent OnHint;
  TTVDragOverEvent OnDragOver;
  TTVDragDropEvent OnDragDrop;

  // Bytes the nodes take beyond their texts (for the size figures).
  size_t NodeMemoryBytes() const;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;
  void Paint() override;
  bool EraseBackground(HDC DC) override {
    (void)DC;
    return true;
  }
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void Resize() override;
  void FontChanged() override;
  bool ClicksOnMouseUp() const override { return true; }
  void BeforeDestruction() override;
  virtual void DrawNode(HDC DC, TTreeNTNode* Node, const RECT& Rect, uint32_t State);

private:
  friend class TTreeNTNode;
  friend class TTreeNTNodes;
  friend struct TTreeEventScope;
  TTreeNTNode* NewNode(TTreeNTNode* Parent, int32_t Index, const Str& S);
  TTreeNTNode* AllocNode();
  void ReleaseNode(TTreeNTNode* Node);
  // Inserts the slot Index into Parent's children (null: top level).
  void Link(TTreeNTNode* Parent, int32_t Index, TTreeNTNode* Node);
  void Unlink(TTreeNTNode* Node);
  std::vector<TTreeNTNode*>& KidsOf(TTreeNTNode* Parent) {
    return Parent ? Parent->List().Nodes : FTop;
  }
  TRowSums& SumsOf(TTreeNTNode* Parent) { return Parent ? Parent->List().Sums : FRoots; }
  void Reindex(TTreeNTNode* Parent, int32_t From);
  // The shown rows of Parent's children changed by Delta (null: top level).
  void ChildrenChanged(TTreeNTNode* Parent, int32_t Delta);
  // The shown rows of Node's subtree changed by Delta.
  void SpanChanged(TTreeNTNode* Node, int32_t Delta);
  void DeleteNode(TTreeNTNode* Node);
  void FireDeletion(TTreeNTNode* Node);
  void FreeLater(TTreeNTNode* Node);
  void FreePending();
  bool DoExpand(TTreeNTNode* Node);
  bool DoCollapse(TTreeNTNode* Node);
  void SortLevel(TTreeNTNode* Parent, const TTVCompare& Compare, bool Recurse);
  // Changes the focused node (events, unless Silent) and the selection
  // (Mode); false when OnChanging refused or the tree changed under it.
  enum TSelMode : uint8_t { smAlone, smToggle, smRange, smKeep };
  bool MoveFocus(TTreeNTNode* Node, TSelMode Mode, bool ByUser);
  void SelectRange(TTreeNTNode* From, TTreeNTNode* To);
  void SelectedGone(TTreeNTNode* Node);
  TTreeNTNode* NextShown(const TTreeNTNode* Node) const;
  TTreeNTNode* PrevShown(const TTreeNTNode* Node) const;
  TTreeNTNode* LastShown() const;
  void ScrollIntoView(const TTreeNTNode* Node);
  int32_t MaxTopRow();
  void ClampTop();
  int32_t MaxLeftPos();
  // Widens RowsWidth to the rows now in view.
  void MeasureRowsInView(HDC DC);
  void ScrollHorizontally(int32_t Code);
  void ApplyScrollBar();
  void RowsChanged();
  void InvalidateAll();
  void DrawDefault(HDC DC, TTreeNTNode* Node, const RECT& Rect, uint32_t State);
  int32_t ImagesWidth() const;

  std::vector<std::unique_ptr<TTreeNTNode[]>> FBlocks;
  TTreeNTNode* FFreeNodes = nullptr;
  TTreeNTNodes FItems{this};
  std::vector<TTreeNTNode*> FTop; // top-level nodes
  TRowSums FRoots;                // shown rows of each top-level subtree
  std::vector<TTreeNTNode*> FSelection;
  std::vector<TTreeNTNode*> FPending; // deleted, freed once no event runs
  TTreeNTNode* FSelected = nullptr;
  TTreeNTNode* FAnchor = nullptr;
  TTreeNTNode* FDropTarget = nullptr;
  TTreeNTNode* FDragNode = nullptr;
  TTreeOptions FOptions = toShowButtons | toShowLines | toShowRoot | toAutoScroll;
  int32_t FItemHeight = 16;
  int32_t FIndent = 19;
  int32_t FTopRow = 0;
  int32_t FLeftPos = 0;
  int32_t FRowsWidth = 0;
  int32_t FLastPaintedRows = 0;
  int32_t FEventDepth = 0;
  TWeak<TImageList> FImages, FStateImages;
  TColor FInnerColor = clWindow;
  TBorderStyle FBorderStyle = bsSingle;
  bool FScrollDirty = true;
  bool FAllInvalid = false; // the whole client area waits for a paint
  struct TBarState {
    int32_t Max = -1, Page = -1, Pos = -1;
  } FLastV, FLastH;
};
