/*
 * Implements a tree control that keeps its own nodes, works out which rows are shown, and paints
 * and scrolls them itself. Each level of nodes has a list plus running sums of the rows its nodes
 * occupy, so a row number turns into a node, and back, with one lookup per level. Structural
 * changes go through Link, Unlink and SpanChanged, which correct those sums up the expanded
 * ancestors and end in RowsChanged; painting later measures, updates the scroll bars and draws the
 * rows in view. Event handlers may delete nodes or the tree itself, so code that calls them holds
 * a TTreeEventScope and afterwards checks Scope.Self and FDeleting before touching anything.
 * Deleted nodes wait in FPending until the outermost scope of their tree ends.
 */
#include "ui/vcl/TreeNT.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

// Node ids of every tree: integer table columns hold them, and a failed
// lookup tells that the node is gone. Ids are not reused while the counter
// has not wrapped. The table is indexed by an id's low bits, and an id is
// only handed out when its slot is free (the counter skips taken slots), so
// every live node sits in its own slot: adding, finding and removing cost
// one slot, and a tree's nodes, made one after another, fill neighbouring
// slots. A slot holds the node alone; its id is in the node.
class TNodeIds {
public:
  // Growing before the search keeps a slot free, so the search ends. An empty table grows at the
  // first node (2 > 0) to 1024 slots; the 513th live node makes 1026 > 1024 and doubles it. Id 0
  // is skipped because it stands for no node.
  uint32_t Add(TTreeNTNode* Node) {
    if ((FCount + 1) * 2 > FSlots.size()) Grow();
    // At most half the slots are taken, so a free one comes soon; a run of
    // taken slots is skipped once, as the counter then moves past it.
    while (FNext == 0 || FSlots[Home(FNext)]) ++FNext;
    FSlots[Home(FNext)] = Node;
    ++FCount;
    return FNext++;
  }
  // Ids that share their low bits share a slot, so the full id must match too: with 1024 slots,
  // ids 5 and 1029 both lead to slot 5, and only the one held by the node there is found.
  TTreeNTNode* Find(uint32_t Id) const {
    if (FSlots.empty() || Id == 0) return nullptr;
    TTreeNTNode* N = FSlots[Home(Id)];
    return N && N->Id() == Id ? N : nullptr;
  }
  // Removing an id of 0, or one whose slot now holds another node, changes nothing, so nodes
  // already taken out can be passed again.
  void Remove(uint32_t Id) {
    if (FSlots.empty() || Id == 0) return;
    TTreeNTNode*& N = FSlots[Home(Id)];
    if (N && N->Id() == Id) {
      N = nullptr;
      --FCount;
    }
  }
  size_t Bytes() const { return FSlots.capacity() * sizeof(TTreeNTNode*); }
  size_t Count() const { return FCount; }

private:
  size_t Home(uint32_t Id) const { return Id & FMask; }
  void Grow() {
    // Live ids differ in their low bits, so they differ in more bits too:
    // the doubled table places them without a clash.
    std::vector<TTreeNTNode*> Old;
    Old.swap(FSlots);
    FSlots.assign(std::max<size_t>(Old.size() * 2, 1024), nullptr);
    // The size is 1024 doubled some number of times, a power of two, so size minus one masks the
    // low bits: 1024 gives 0x3FF. Home needs the new mask before the old nodes are placed.
    FMask = FSlots.size() - 1;
    for (TTreeNTNode* N : Old)
      if (N) FSlots[Home(N->Id())] = N;
  }
  std::vector<TTreeNTNode*> FSlots;
  size_t FMask = 0;
  size_t FCount = 0;
  uint32_t FNext = 1;
};

TNodeIds& Ids() {
  static TNodeIds I;
  return I;
}

// Events of every tree now running (one interface thread), and the node
// blocks of trees that ended inside one of their own events: those go once
// no tree event is left on the stack, as a handler may still use the nodes.
int32_t RunningTreeEvents = 0;
std::vector<std::unique_ptr<TTreeNTNode[]>>& OrphanBlocks() {
  static std::vector<std::unique_ptr<TTreeNTNode[]>> B;
  return B;
}

// The nodes of a subtree, parents before children, without recursion (a
// chain of any depth is walked on the heap).
std::vector<TTreeNTNode*> Subtree(TTreeNTNode* Root) {
  // Out grows while it is walked, so the loop uses an index and rereads the size. Read backwards,
  // the result gives children before parents, the order deletions are reported in.
  std::vector<TTreeNTNode*> Out{Root};
  for (size_t I = 0; I < Out.size(); ++I)
    for (int32_t K = 0, N = Out[I]->Count(); K < N; ++K) Out.push_back(Out[I]->Item(K));
  return Out;
}

} // namespace

// Held while the tree runs an event or handles input: nodes deleted
// meanwhile stay in memory (marked Deleting) until the outermost one ends.
struct TTreeEventScope {
  // Self is weak: after a handler has run, the caller asks it whether the tree still exists.
  // Without that test a member access could reach a destroyed tree.
  explicit TTreeEventScope(TTreeNT* Tree) : Self(Tree) {
    ++Tree->FEventDepth;
    ++RunningTreeEvents;
  }
  // A tree that ended meanwhile has no depth to lower, but the global count still drops, so
  // orphaned blocks go with the last scope of whichever tree that is.
  ~TTreeEventScope() {
    if (TTreeNT* T = Self.Get())
      if (--T->FEventDepth == 0) T->FreePending();
    if (--RunningTreeEvents == 0 && !OrphanBlocks().empty()) OrphanBlocks().clear();
  }
  TWeak<TTreeNT> Self;
};

// ---- Nodes ----

const std::vector<TTreeNTNode*>& TTreeNTNode::NoKids() {
  static const std::vector<TTreeNTNode*> None;
  return None;
}

const TRowSums& TTreeNTNode::NoSums() {
  static const TRowSums None;
  return None;
}

// Only the node's row is repainted. If the new text is wider, MeasureRowsInView notices at the
// next paint that shows the row. On a node already cut off from its tree, this just stores the
// text.
void TTreeNTNode::SetText(const Str& Value) {
  FText = Value;
  if (FTree) FTree->InvalidateNode(this);
}

void TTreeNTNode::SetImageIndex(int32_t Value) {
  FImageIndex = Value;
  if (FTree) FTree->InvalidateNode(this);
}

void TTreeNTNode::SetSelectedIndex(int32_t Value) {
  FSelectedIndex = Value;
  if (FTree) FTree->InvalidateNode(this);
}

void TTreeNTNode::SetStateIndex(int32_t Value) {
  FStateIndex = Value;
  if (FTree) FTree->InvalidateNode(this);
}

// An index out of range gives null. The range test comes first because a node without children may
// have no FList.
TTreeNTNode* TTreeNTNode::Item(int32_t Index) const {
  return Index >= 0 && Index < Count() ? FList->Nodes[static_cast<size_t>(Index)] : nullptr;
}

int32_t TTreeNTNode::Level() const {
  int32_t L = 0;
  for (const TTreeNTNode* P = FParent; P; P = P->FParent) ++L;
  return L;
}

// A node being deleted reports no siblings: Clear empties the top list while handlers still hold
// the nodes, so FIndex may no longer fit its level.
TTreeNTNode* TTreeNTNode::GetNextSibling() const {
  if (!FTree || FDeleting) return nullptr;
  const std::vector<TTreeNTNode*>& K = FParent ? FParent->Kids() : FTree->FTop;
  return FIndex + 1 < static_cast<int32_t>(K.size()) ? K[static_cast<size_t>(FIndex + 1)] : nullptr;
}

TTreeNTNode* TTreeNTNode::GetPrevSibling() const {
  if (!FTree || FDeleting || FIndex == 0) return nullptr;
  const std::vector<TTreeNTNode*>& K = FParent ? FParent->Kids() : FTree->FTop;
  return K[static_cast<size_t>(FIndex - 1)];
}

// Walks the tree depth first, collapsed branches included: first child, else the next sibling of
// this node or of its nearest ancestor that has one. NextShown is the variant that keeps to shown
// rows.
TTreeNTNode* TTreeNTNode::GetNext() const {
  if (!Kids().empty()) return Kids().front();
  for (const TTreeNTNode* N = this; N; N = N->FParent)
    if (TTreeNTNode* S = N->GetNextSibling()) return S;
  return nullptr;
}

// A node does not count as its own ancestor; callers that mean the whole subtree compare the node
// itself as well.
bool TTreeNTNode::HasAsParent(const TTreeNTNode* Ancestor) const {
  if (!Ancestor) return false;
  for (const TTreeNTNode* P = FParent; P; P = P->FParent)
    if (P == Ancestor) return true;
  return false;
}

// Lets a node claim children before it has them. DoExpand then runs OnExpanding to have them made,
// and clears the claim if none appear.
void TTreeNTNode::SetHasChildren(bool Value) {
  FHasChildren = Value;
  if (FTree) FTree->InvalidateNode(this);
}

void TTreeNTNode::SetExpanded(bool Value) {
  if (!FTree || FDeleting) return;
  if (Value)
    FTree->DoExpand(this);
  else
    FTree->DoCollapse(this);
}

void TTreeNTNode::Expand(bool Recurse) {
  ExpandOrCollapse(true, Recurse);
}

void TTreeNTNode::Collapse(bool Recurse) {
  ExpandOrCollapse(false, Recurse);
}

// The scope keeps the stacked nodes in memory when a handler deletes them, so FDeleting can still
// be read after they have left the tree.
void TTreeNTNode::ExpandOrCollapse(bool Open, bool Recurse) {
  if (!FTree || FDeleting) return;
  TTreeEventScope Scope(FTree);
  auto Apply = [&](TTreeNTNode* N) { Open ? FTree->DoExpand(N) : FTree->DoCollapse(N); };
  if (!Recurse) {
    Apply(this);
    return;
  }
  // Children made by OnExpanding are visited in turn; no recursion.
  std::vector<TTreeNTNode*> Stack{this};
  while (!Stack.empty()) {
    TTreeNTNode* N = Stack.back();
    Stack.pop_back();
    // Once the tree is gone the loop only empties the stack. Reading N stays valid, as the
    // destructor hands the node blocks to OrphanBlocks while a scope is open.
    if (N->FDeleting || !Scope.Self) continue;
    Apply(N);
    for (TTreeNTNode* K : N->Kids()) Stack.push_back(K);
  }
}

// The ancestors are gathered first and opened from the top down. Each expansion may run handlers,
// and deleting an ancestor marks this node too, hence the test per step. If a handler refuses an
// expansion, the node stays hidden and ScrollIntoView does nothing.
void TTreeNTNode::MakeVisible() {
  if (!FTree || FDeleting) return;
  TTreeEventScope Scope(FTree);
  std::vector<TTreeNTNode*> Chain;
  for (TTreeNTNode* P = FParent; P; P = P->FParent) Chain.push_back(P);
  for (auto It = Chain.rbegin(); It != Chain.rend(); ++It) {
    if (!Scope.Self || FDeleting) return;
    if (!(*It)->FExpanded) FTree->DoExpand(*It);
  }
  if (Scope.Self && !FDeleting) FTree->ScrollIntoView(this);
}

bool TTreeNTNode::IsVisible() const {
  if (!FTree || FDeleting) return false;
  for (const TTreeNTNode* P = FParent; P; P = P->FParent)
    if (!P->FExpanded) return false;
  return true;
}

bool TTreeNTNode::Focused() const {
  return FTree && FTree->FSelected == this;
}

bool TTreeNTNode::DropTarget() const {
  return FTree && FTree->FDropTarget == this;
}

// Adds, per level, the rows of the siblings before the node, plus one for each ancestor's own row.
// With top nodes A (expanded, children a1 and a2) and B, a2 gets 1 + 1 + 0 = 2 and B gets 3. A
// hidden node gives -1.
int32_t TTreeNTNode::AbsoluteRow() const {
  if (!IsVisible()) return -1;
  int64_t Row = 0;
  for (const TTreeNTNode* N = this; N; N = N->FParent) {
    Row += (N->FParent ? N->FParent->Sums() : FTree->FRoots).Prefix(N->FIndex);
    if (N->FParent) ++Row;
  }
  return static_cast<int32_t>(Row);
}

// A hidden node has row -1, which is below any FTopRow, so it gets the empty rectangle like a row
// scrolled out. With FTopRow 10 and height 16, row 12 spans 32 to 48. A row cut by the lower edge
// still counts as displayed.
RECT TTreeNTNode::DisplayRect(bool TextOnly) const {
  RECT R{0, 0, 0, 0};
  if (!FTree) return R;
  const int32_t Row = AbsoluteRow();
  const int32_t H = FTree->ItemHeight();
  const RECT C = FTree->ClientRect();
  if (Row < FTree->FTopRow || (Row - FTree->FTopRow) * H >= C.bottom) return R;
  R = {0, (Row - FTree->FTopRow) * H, C.right, (Row - FTree->FTopRow + 1) * H};
  if (TextOnly) {
    // The text box must equal the one DrawDefault fills: the same left edge, and the text width
    // plus 4. It is measured with the tree's font, as a fresh window DC has another one selected.
    R.left = FTree->TextLeft(this);
    HDC DC = GetDC(FTree->WindowHandle());
    HGDIOBJ Old = SelectObject(DC, FTree->Font().Handle());
    SIZE S{0, 0};
    GetTextExtentPoint32A(DC, FText.c_str(), FText.Length(), &S);
    SelectObject(DC, Old);
    ReleaseDC(FTree->WindowHandle(), DC);
    R.right = R.left + S.cx + 4;
  }
  return R;
}

void TTreeNTNode::Delete() {
  if (FTree) FTree->DeleteNode(this);
}

void TTreeNTNode::DeleteChildren() {
  if (!FTree || FDeleting) return;
  TTreeEventScope Scope(FTree);
  // From the last: each removal then costs a constant in the sums.
  while (!Kids().empty() && Scope.Self && !FDeleting) FTree->DeleteNode(Kids().back());
}

// The empty compare function makes SortLevel order by text with lstrcmpiA, which ignores case.
void TTreeNTNode::AlphaSort(bool Recurse) {
  if (FTree) FTree->SortLevel(this, nullptr, Recurse);
}

void TTreeNTNode::CustomSort(const TTVCompare& Compare, bool Recurse) {
  if (FTree) FTree->SortLevel(this, Compare, Recurse);
}

// ---- Node list ----

TTreeNTNode* TTreeNTNodes::GetFirstNode() const {
  return FOwner->FTop.empty() ? nullptr : FOwner->FTop.front();
}

// Sibling only names the level: the node goes last there, not next to Sibling, and null means the
// top level. The result is null when NewNode refuses the parent.
TTreeNTNode* TTreeNTNodes::Add(TTreeNTNode* Sibling, const Str& S) {
  TTreeNTNode* P = Sibling ? Sibling->FParent : nullptr;
  return FOwner->NewNode(P, static_cast<int32_t>(FOwner->KidsOf(P).size()), S);
}

TTreeNTNode* TTreeNTNodes::AddObject(TTreeNTNode* Sibling, const Str& S, intptr_t Data) {
  TTreeNTNode* N = Add(Sibling, S);
  N->Data = Data;
  return N;
}

// A node put in front makes Link renumber the whole level, so filling a long level this way costs
// far more than appending.
TTreeNTNode* TTreeNTNodes::AddFirst(TTreeNTNode* Sibling, const Str& S) {
  return FOwner->NewNode(Sibling ? Sibling->FParent : nullptr, 0, S);
}

TTreeNTNode* TTreeNTNodes::AddChild(TTreeNTNode* Parent, const Str& S) {
  return FOwner->NewNode(Parent, static_cast<int32_t>(FOwner->KidsOf(Parent).size()), S);
}

TTreeNTNode* TTreeNTNodes::AddChildObject(TTreeNTNode* Parent, const Str& S, intptr_t Data) {
  TTreeNTNode* N = AddChild(Parent, S);
  N->Data = Data;
  return N;
}

TTreeNTNode* TTreeNTNodes::AddChildFirst(TTreeNTNode* Parent, const Str& S) {
  return FOwner->NewNode(Parent, 0, S);
}

// The new node takes Sibling's index and Sibling moves one down; without a sibling it is appended
// to the top level.
TTreeNTNode* TTreeNTNodes::Insert(TTreeNTNode* Sibling, const Str& S) {
  if (!Sibling) return Add(nullptr, S);
  return FOwner->NewNode(Sibling->FParent, Sibling->FIndex, S);
}

void TTreeNTNodes::Delete(TTreeNTNode* Node) {
  if (Node) FOwner->DeleteNode(Node);
}

// Takes all nodes out first and reports them afterwards, so handlers see an empty tree and look up
// none of the old ids. The scope keeps the nodes in memory until the outermost event of this tree
// ends.
void TTreeNTNodes::Clear() {
  TTreeNT* T = FOwner;
  if (T->FTop.empty()) return;
  TTreeEventScope Scope(T);
  // The selection goes without events: nothing is left to select.
  T->ClearSelection();
  T->FSelected = T->FAnchor = T->FDropTarget = T->FDragNode = nullptr;
  // The nodes go straight into the pending list, parents before children;
  // that list keeps its room from one clear to the next, so clearing a
  // large tree allocates nothing (fresh memory is slow to come by under
  // Wine). Indexes, not iterators: handlers may add to the list.
  std::vector<TTreeNTNode*>& P = T->FPending;
  // The list may already hold nodes of a deletion further down the stack. Start and End mark this
  // clear's own share, and only that share is reported here.
  const size_t Start = P.size();
  // Reserving once for all nodes keeps the list from moving repeatedly while it grows.
  P.reserve(Start + static_cast<size_t>(FCount));
  P.insert(P.end(), T->FTop.begin(), T->FTop.end());
  for (size_t I = Start; I < P.size(); ++I) {
    const std::vector<TTreeNTNode*>& K = P[I]->Kids();
    P.insert(P.end(), K.begin(), K.end());
  }
  const size_t End = P.size();
  for (size_t I = Start; I < End; ++I) {
    TTreeNTNode* N = P[I];
    N->FDeleting = true;
    Ids().Remove(N->FId);
    N->FId = 0;
  }
  T->FTop.clear();
  T->FRoots.Clear();
  FCount = 0;
  T->FTopRow = 0;
  T->FLeftPos = 0;
  T->FRowsWidth = 0;
  T->RowsChanged();
  // Children before parents, as deleting a node one by one reports them.
  for (size_t I = End; I-- > Start && Scope.Self;) T->FireDeletion(T->FPending[I]);
  if (!Scope.Self) return;
  // FTree stays set while the events run, so handlers can still use the nodes. Null then tells a
  // DeleteNode waiting further down the stack that this clear has already dealt with its nodes.
  for (size_t I = Start; I < End; ++I) T->FPending[I]->FTree = nullptr;
}

void TTreeNTNodes::BeginUpdate() {
  ++FUpdateCount;
}

// Only the call that ends the outermost update acts: it clamps the top row and repaints once for
// all changes made meanwhile. A call without a matching BeginUpdate is ignored.
void TTreeNTNodes::EndUpdate() {
  if (FUpdateCount == 0 || --FUpdateCount > 0) return;
  FOwner->RowsChanged();
}

// ---- Tree ----

TTreeNT::TTreeNT(TComponent* AOwner) : TWinControl(AOwner) {
  TabStop = true;
  SetColor(clWindow);
  SetBounds(0, 0, 160, 200);
}

// The limit of 8 rounds ends the loop even if a handler adds nodes on each deletion; the
// destructor clears once more if some remain.
void TTreeNT::BeforeDestruction() {
  // Every node is reported while the tree is whole (children first, as a
  // clear does); a handler that adds nodes meanwhile gets those reported too.
  for (int32_t Round = 0; Round < 8 && !FTop.empty(); ++Round) FItems.Clear();
  TWinControl::BeforeDestruction();
}

TTreeNT::~TTreeNT() {
  if (!FTop.empty()) FItems.Clear(); // deleted without FreeComponent
  // Nodes that a handler added during the last clear still have ids. The id table outlives the
  // tree, so an entry left behind would point into released memory.
  for (TTreeNTNode* Top : FTop)
    for (TTreeNTNode* N : Subtree(Top)) Ids().Remove(N->FId);
  // The nodes live in the tree's blocks, which go with it, unless the tree
  // ends inside one of its events: the handlers may still hold nodes.
  if (FEventDepth > 0)
    for (auto& B : FBlocks) OrphanBlocks().push_back(std::move(B));
}

void TTreeNT::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  P.Style |= WS_VSCROLL | WS_HSCROLL;
  if (FBorderStyle != bsNone) P.ExStyle |= WS_EX_CLIENTEDGE;
}

// The remembered ranges belong to the old window; forgetting them makes ApplyScrollBar send them
// to the new one. FAllInvalid must drop as well, or InvalidateAll would stay silent for a window
// that has not been asked to repaint.
void TTreeNT::CreateWnd() {
  TWinControl::CreateWnd();
  FAllInvalid = false;
  FLastV = {};
  FLastH = {};
  ApplyScrollBar();
}

// The id table is shared by all trees, so an id of another tree's node is found there but answered
// with null here.
TTreeNTNode* TTreeNT::FindNodeById(uint32_t Id) const {
  TTreeNTNode* N = Ids().Find(Id);
  return N && N->FTree == this ? N : nullptr;
}

// When multiple selection is switched off, a selection of several nodes shrinks to the focused
// one, without events. RowsChanged follows because toEvenHeight may change the row height and with
// it the page.
void TTreeNT::SetOptions(TTreeOptions Value) {
  FOptions = Value;
  if (!(FOptions & toMultiSelect) && FSelection.size() > 1) {
    ClearSelection();
    if (FSelected) SelectNode(FSelected, true);
  }
  RowsChanged();
}

// Never less than 1, as rows are computed by dividing by it. With toEvenHeight odd heights round
// up: 17 becomes 18, 16 stays.
int32_t TTreeNT::ItemHeight() const {
  const int32_t H = std::max(FItemHeight, 1);
  return (FOptions & toEvenHeight) ? (H + 1) & ~1 : H;
}

void TTreeNT::SetItemHeight(int32_t Value) {
  FItemHeight = std::max(Value, 1);
  RowsChanged();
}

// Text positions depend on the indent. The width has to restart from 0 because MeasureRowsInView
// only ever widens it; the image list setters and FontChanged reset it for the same reason.
void TTreeNT::SetIndent(int32_t Value) {
  FIndent = std::max(Value, 0);
  FRowsWidth = 0; // measured again at the next paint
  FScrollDirty = true;
  InvalidateAll();
}

void TTreeNT::SetImages(TImageList* Value) {
  FImages = Value;
  FRowsWidth = 0;
  FScrollDirty = true;
  InvalidateAll();
}

void TTreeNT::SetStateImages(TImageList* Value) {
  FStateImages = Value;
  FRowsWidth = 0;
  FScrollDirty = true;
  InvalidateAll();
}

void TTreeNT::SetInnerColor(TColor Value) {
  FInnerColor = Value;
  InvalidateAll();
}

// The border is a window style set in CreateParams, so an existing window must be made again to
// show it.
void TTreeNT::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  if (HandleAllocated()) RecreateWnd();
}

// Counts the linked nodes with their child lists and sums, not the free nodes in the blocks nor
// the characters of the texts. The id table is shared out by node count: a tree with 300 of 1200
// live nodes bears a quarter of it.
size_t TTreeNT::NodeMemoryBytes() const {
  size_t B = 0;
  for (TTreeNTNode* Top : FTop)
    for (TTreeNTNode* N : Subtree(const_cast<TTreeNTNode*>(Top)))
      B += sizeof(TTreeNTNode) +
           (N->FList ? sizeof(TTreeNTKids) + N->FList->Nodes.capacity() * sizeof(void*) +
                           N->FList->Sums.MemoryBytes()
                     : 0);
  // This tree's share of the id table that every tree uses.
  if (Ids().Count() > 0) B += Ids().Bytes() * static_cast<size_t>(FItems.FCount) / Ids().Count();
  return B;
}

// ---- Structure ----

TTreeNTNode* TTreeNT::NewNode(TTreeNTNode* Parent, int32_t Index, const Str& S) {
  // A parent being deleted is refused: DeleteNode has already listed its subtree, so a child added
  // now would be neither reported nor freed with it.
  if (Parent && (Parent->FDeleting || Parent->FTree != this)) return nullptr;
  TTreeNTNode* N = AllocNode();
  N->FTree = this;
  N->FText = S;
  // The id must be stored before another node is added, since growing the id table places its
  // nodes by their own ids.
  N->FId = Ids().Add(N);
  Link(Parent, Index, N);
  ++FItems.FCount;
  return N;
}

void TTreeNT::ChildrenChanged(TTreeNTNode* Parent, int32_t Delta) {
  // Up while the changed rows are part of the parent's own span.
  for (TTreeNTNode* N = Parent; N; N = N->FParent) {
    // Below a collapsed node nothing shown has changed, so the climb stops without a repaint. The
    // sums under it are up to date already, and a later expansion can use their total as it is.
    if (!N->FExpanded) return;
    SumsOf(N->FParent).Add(N->FIndex, Delta);
  }
  RowsChanged();
}

// The index is clamped, so too large a value appends. Appending adds one entry to the sums, while
// inserting elsewhere rebuilds the level's sums through Reindex.
void TTreeNT::Link(TTreeNTNode* Parent, int32_t Index, TTreeNTNode* Node) {
  std::vector<TTreeNTNode*>& K = KidsOf(Parent);
  Index = std::clamp<int32_t>(Index, 0, static_cast<int32_t>(K.size()));
  Node->FParent = Parent;
  const bool AtEnd = Index == static_cast<int32_t>(K.size());
  K.insert(K.begin() + Index, Node);
  if (AtEnd) {
    Node->FIndex = Index;
    SumsOf(Parent).Append(Node->Span());
  } else {
    Reindex(Parent, Index);
  }
  // ChildrenChanged does not repaint for a collapsed parent, so the parent's row is invalidated
  // here.
  if (Parent && K.size() == 1) InvalidateNode(Parent); // its button appears
  ChildrenChanged(Parent, Node->Span());
}

// From only limits which indexes are rewritten; the nodes before it must already be numbered
// correctly. The sums are rebuilt from the spans of the whole level either way.
void TTreeNT::Reindex(TTreeNTNode* Parent, int32_t From) {
  std::vector<TTreeNTNode*>& K = KidsOf(Parent);
  std::vector<int32_t> Spans(K.size());
  for (size_t I = 0; I < K.size(); ++I) {
    if (static_cast<int32_t>(I) >= From) K[I]->FIndex = static_cast<int32_t>(I);
    Spans[I] = K[I]->Span();
  }
  SumsOf(Parent).Assign(Spans);
}

// Takes the node out of its level but leaves its own children, FParent and FIndex as they are. The
// level's own sums are corrected here, and ChildrenChanged then lowers the entries above it by the
// whole span.
void TTreeNT::Unlink(TTreeNTNode* Node) {
  TTreeNTNode* P = Node->FParent;
  std::vector<TTreeNTNode*>& K = KidsOf(P);
  const int32_t Span = Node->Span();
  if (Node->FIndex == static_cast<int32_t>(K.size()) - 1) {
    K.pop_back();
    SumsOf(P).RemoveLast();
  } else {
    K.erase(K.begin() + Node->FIndex);
    Reindex(P, Node->FIndex);
  }
  if (P && K.empty()) InvalidateNode(P); // its button goes
  ChildrenChanged(P, -Span);
}

// The node's entry in its own level is corrected here, as ChildrenChanged starts one level higher.
// Expanding a node with 3 rows beneath adds 3 here, then 3 to each ancestor's entry up to the
// first collapsed one.
void TTreeNT::SpanChanged(TTreeNTNode* Node, int32_t Delta) {
  SumsOf(Node->FParent).Add(Node->FIndex, Delta);
  ChildrenChanged(Node->FParent, Delta);
}

void TTreeNT::FireDeletion(TTreeNTNode* Node) {
  // Once per node, also when a handler deletes an ancestor or clears the
  // tree while the deletion of this node is being reported.
  if (Node->FReported) return;
  // Set before the handler runs, so a nested deletion reached from it does not report the node
  // again.
  Node->FReported = true;
  if (!OnDeletion) return;
  TTreeEventScope Scope(this);
  // The event is copied before the call, as with the other events here: a handler that replaces it
  // or ends the tree does not destroy the function while it runs.
  TTVChangedEvent H = OnDeletion;
  H(this, Node);
}

// With FTree null, the node's setters no longer reach the tree. The memory stays until the
// outermost scope calls FreePending, so a handler's pointer can still be read.
void TTreeNT::FreeLater(TTreeNTNode* Node) {
  Node->FTree = nullptr;
  FPending.push_back(Node);
}

void TTreeNT::FreePending() {
  // From the last: the free list then hands the nodes out again in the
  // order they were listed, which the next build walks through memory.
  // Releasing runs no event, and the list keeps its room.
  for (size_t I = FPending.size(); I-- > 0;) ReleaseNode(FPending[I]);
  FPending.clear();
}

// Nodes come from blocks of the tree, a free list through their parent
// field: building a large tree costs no allocation per node.
TTreeNTNode* TTreeNT::AllocNode() {
  if (!FFreeNodes) {
    constexpr size_t Block = 512;
    FBlocks.emplace_back(new TTreeNTNode[Block]);
    TTreeNTNode* B = FBlocks.back().get();
    // Filled from the back, so the list hands out B[0] first and nodes made one after another lie
    // in rising addresses.
    for (size_t I = Block; I-- > 0;) {
      B[I].FParent = FFreeNodes;
      FFreeNodes = &B[I];
    }
  }
  TTreeNTNode* N = FFreeNodes;
  FFreeNodes = N->FParent;
  // The field served as the free list link; left set, it would make the new node look like a child
  // of a free one.
  N->FParent = nullptr;
  return N;
}

void TTreeNT::ReleaseNode(TTreeNTNode* N) {
  // Destroying and rebuilding in place releases the text and resets the deletion marks, while the
  // array element stays a constructed object, as the block's delete[] requires.
  N->~TTreeNTNode();
  new (N) TTreeNTNode;
  N->FParent = FFreeNodes;
  FFreeNodes = N;
}

// Works in a fixed order: mark the subtree, move the focus, empty the selection of it, drop the
// ids, report, and only then unlink. Handlers thus find the nodes still in place but marked, and
// deleting one of them again returns at once.
void TTreeNT::DeleteNode(TTreeNTNode* Node) {
  if (!Node || Node->FDeleting || Node->FTree != this) return;
  TTreeEventScope Scope(this);
  // A neighbour takes over the focus before the nodes go, as the system
  // tree does: the next sibling, the one before, else the parent.
  TTreeNTNode* Next = Node->GetNextSibling();
  if (!Next) Next = Node->GetPrevSibling();
  if (!Next) Next = Node->FParent;
  const std::vector<TTreeNTNode*> Gone = Subtree(Node);
  for (TTreeNTNode* N : Gone) N->FDeleting = true;
  if (FSelected && (FSelected == Node || FSelected->HasAsParent(Node))) {
    // Cleared before MoveFocus, so the node going away is not treated as the old focus there. If
    // OnChanging refuses the neighbour, the tree is left without a focused node.
    FSelected = nullptr;
    // Outside an update the move runs OnChanging and OnChange; within one the neighbour is focused
    // and selected silently.
    if (Next && !FItems.Updating()) {
      MoveFocus(Next, smAlone, false);
      if (!Scope.Self) return;
    } else if (Next) {
      FSelected = Next;
      ClearSelection();
      SelectNode(Next, true);
    }
  }
  if (FAnchor && FAnchor->FDeleting) FAnchor = FSelected;
  if (FDropTarget && FDropTarget->FDeleting) FDropTarget = nullptr;
  if (FDragNode && FDragNode->FDeleting) FDragNode = nullptr;
  // SelectNode fills the freed place with the last entry, so the same index must be looked at
  // again; stepping on would miss that node.
  for (size_t I = 0; I < FSelection.size();) {
    if (FSelection[I]->FDeleting)
      SelectNode(FSelection[I], false);
    else
      ++I;
  }
  // All ids go before the first handler runs, so a lookup from a handler finds no part of the
  // subtree.
  for (auto It = Gone.rbegin(); It != Gone.rend(); ++It) {
    Ids().Remove((*It)->FId);
    (*It)->FId = 0;
  }
  for (auto It = Gone.rbegin(); It != Gone.rend() && Scope.Self; ++It) FireDeletion(*It);
  if (!Scope.Self) return;
  // A handler may have taken an ancestor out or cleared the tree: then
  // that deletion has unlinked and will free these nodes.
  for (const TTreeNTNode* P = Node; P; P = P->FParent)
    if (P->FDetached || P->FTree != this) return;
  Unlink(Node);
  Node->FDetached = true;
  // The whole subtree leaves the count. Gone is still complete, since NewNode adds nothing below a
  // node being deleted.
  FItems.FCount -= static_cast<int32_t>(Gone.size());
  for (TTreeNTNode* N : Gone) FreeLater(N);
}

// A null Parent sorts the top level. The sorts are stable, so nodes that compare equal keep their
// order. Levels wait on a heap stack, so depth does not use up the call stack.
void TTreeNT::SortLevel(TTreeNTNode* Parent, const TTVCompare& Compare, bool Recurse) {
  std::vector<TTreeNTNode*> Stack{Parent};
  while (!Stack.empty()) {
    TTreeNTNode* P = Stack.back();
    Stack.pop_back();
    std::vector<TTreeNTNode*>& K = KidsOf(P);
    if (Compare)
      std::stable_sort(K.begin(), K.end(),
                       [&](TTreeNTNode* A, TTreeNTNode* B) { return Compare(A, B) < 0; });
    else
      std::stable_sort(K.begin(), K.end(), [](TTreeNTNode* A, TTreeNTNode* B) {
        return lstrcmpiA(A->FText.c_str(), B->FText.c_str()) < 0;
      });
    // Indexes and sums still describe the old order; AbsoluteRow and the sibling functions would
    // go wrong without this. The number of rows is unchanged, so nothing above the level needs
    // correcting.
    Reindex(P, 0);
    if (Recurse)
      for (TTreeNTNode* N : K) Stack.push_back(N);
  }
  InvalidateAll();
}

// Returns whether the node is expanded afterwards. OnExpanding may refuse, or make the children on
// demand.
bool TTreeNT::DoExpand(TTreeNTNode* Node) {
  if (Node->FExpanded || Node->FDeleting || !Node->HasChildren()) return Node->FExpanded;
  TTreeEventScope Scope(this);
  bool Allow = true;
  if (OnExpanding) {
    TTVExpandingEvent H = OnExpanding;
    H(this, Node, Allow);
    if (!Scope.Self || Node->FDeleting) return false;
  }
  // The handler may have expanded the node itself; going on would add its rows to the sums twice.
  if (!Allow || Node->FExpanded) return Node->FExpanded;
  if (Node->Kids().empty()) {
    // Nothing was made on demand: the button goes.
    Node->FHasChildren = false;
    InvalidateNode(Node);
    return false;
  }
  Node->FExpanded = true;
  // The total covers the rows of children that were left expanded: spans of 1, 1 and 3 bring 5
  // rows back.
  SpanChanged(Node, static_cast<int32_t>(Node->Sums().Total()));
  if (OnExpanded) {
    TTVChangedEvent H = OnExpanded;
    H(this, Node);
  }
  return true;
}

// Returns true when it collapsed the node and the node still exists. The children keep their own
// expanded state, so opening the node again shows the branch as it was.
bool TTreeNT::DoCollapse(TTreeNTNode* Node) {
  if (!Node->FExpanded || Node->FDeleting) return false;
  TTreeEventScope Scope(this);
  Node->FExpanded = false;
  SpanChanged(Node, -static_cast<int32_t>(Node->Sums().Total()));
  // Hidden nodes leave the selection; a hidden focus moves to the node.
  for (size_t I = 0; I < FSelection.size();) {
    if (FSelection[I]->HasAsParent(Node))
      SelectNode(FSelection[I], false);
    else
      ++I;
  }
  if (FSelected && FSelected->HasAsParent(Node)) {
    MoveFocus(Node, smAlone, false);
    if (!Scope.Self || Node->FDeleting) return false;
  }
  if (OnCollapsed) {
    TTVChangedEvent H = OnCollapsed;
    H(this, Node);
  }
  return true;
}

void TTreeNT::FullExpand() {
  TTreeEventScope Scope(this);
  // Works on a copy, as handlers may add or delete top nodes; the scope keeps deleted ones
  // readable for the FDeleting test.
  const std::vector<TTreeNTNode*> Tops = FTop;
  for (TTreeNTNode* N : Tops)
    if (Scope.Self && !N->FDeleting) N->Expand(true);
}

void TTreeNT::FullCollapse() {
  TTreeEventScope Scope(this);
  const std::vector<TTreeNTNode*> Tops = FTop;
  for (TTreeNTNode* N : Tops)
    if (Scope.Self && !N->FDeleting) N->Collapse(true);
}

// ---- Selection ----

void TTreeNT::SelectNode(TTreeNTNode* Node, bool Select) {
  // A request that changes nothing returns here, which also makes sure that the removal below has
  // an entry to take out.
  if (!Node || Node->Selected() == Select) return;
  if (Select) {
    if (Node->FDeleting) return;
    Node->FSelPos = static_cast<int32_t>(FSelection.size());
    FSelection.push_back(Node);
  } else {
    // Removal takes constant time by moving the last node into the gap, so FSelection is not in
    // selection order. From [A, B, C], removing A leaves [C, B]. The -1 is written last, since
    // Last may be Node itself.
    TTreeNTNode* Last = FSelection.back();
    FSelection[static_cast<size_t>(Node->FSelPos)] = Last;
    Last->FSelPos = Node->FSelPos;
    FSelection.pop_back();
    Node->FSelPos = -1;
  }
  InvalidateNode(Node);
}

void TTreeNT::ClearSelection() {
  for (TTreeNTNode* N : FSelection) {
    N->FSelPos = -1;
    InvalidateNode(N);
  }
  FSelection.clear();
}

// Null clears focus and selection without events. A node goes through MoveFocus, so OnChanging can
// refuse it; a node of another tree or one being deleted is ignored.
void TTreeNT::SetSelected(TTreeNTNode* Node) {
  if (Node && (Node->FTree != this || Node->FDeleting)) return;
  if (!Node) {
    if (!FSelected && FSelection.empty()) return;
    InvalidateNode(FSelected);
    FSelected = nullptr;
    ClearSelection();
    return;
  }
  MoveFocus(Node, smAlone, false);
}

// The common path for focus and selection changes by mouse, keys and code. Returns false when
// OnChanging refused, or when the node or the tree went away in a handler, so callers still have
// to check their scope.
bool TTreeNT::MoveFocus(TTreeNTNode* Node, TSelMode Mode, bool ByUser) {
  if (!Node || Node->FDeleting) return false;
  TTreeEventScope Scope(this);
  const bool NewFocus = Node != FSelected;
  if (NewFocus && OnChanging) {
    bool Allow = true;
    TTVChangingEvent H = OnChanging;
    H(this, Node, Allow);
    if (!Scope.Self || Node->FDeleting || !Allow) return false;
  }
  // Read after OnChanging, as that handler may itself have moved the focus.
  TTreeNTNode* Old = FSelected;
  bool Changed = NewFocus;
  InvalidateNode(Old);
  FSelected = Node;
  InvalidateNode(Node);
  const bool Multi = (FOptions & toMultiSelect) != 0;
  // Without toMultiSelect each mode acts as smAlone.
  switch (Multi ? Mode : smAlone) {
  case smAlone:
    if (!(FSelection.size() == 1 && FSelection[0] == Node)) {
      ClearSelection();
      SelectNode(Node, true);
      Changed = true;
    }
    FAnchor = Node;
    break;
  case smToggle:
    // The last selected node stays when the selection may not be empty.
    if (!(Node->Selected() && FSelection.size() == 1 && (FOptions & toPreventEmptySelection))) {
      SelectNode(Node, !Node->Selected());
      Changed = true;
    }
    FAnchor = Node;
    break;
  case smRange:
    // The anchor stays where it is, so repeated Shift moves extend or shrink the range from the
    // same end. Without a usable anchor the range is the node alone.
    SelectRange(FAnchor && !FAnchor->FDeleting ? FAnchor : Node, Node);
    Changed = true;
    break;
  case smKeep: break;
  }
  // The branch just left closes, unless it contains the new node, which collapsing would hide.
  // Each of the two steps may run handlers, hence the checks.
  if (ByUser && (FOptions & toAutoExpand) && NewFocus) {
    if (Old && !Old->FDeleting && !Node->HasAsParent(Old)) DoCollapse(Old);
    if (!Scope.Self || Node->FDeleting) return false;
    DoExpand(Node);
    if (!Scope.Self || Node->FDeleting) return false;
  }
  if (ByUser || (FOptions & toAutoScroll)) ScrollIntoView(Node);
  if (Changed && OnChange) {
    TTVChangedEvent H = OnChange;
    H(this, Node);
  }
  return true;
}

void TTreeNT::SelectRange(TTreeNTNode* From, TTreeNTNode* To) {
  ClearSelection();
  // A hidden From has row -1, and the range shrinks to To alone. A range given upwards is turned
  // round: from row 7 to row 3, the nodes of rows 3 to 7 are selected.
  int32_t A = From->AbsoluteRow(), B = To->AbsoluteRow();
  if (A < 0) From = To, A = B;
  if (A > B) std::swap(From, To);
  for (TTreeNTNode* N = From; N; N = NextShown(N)) {
    SelectNode(N, true);
    if (N == To) break;
  }
}

// ---- Rows ----

TTreeNTNode* TTreeNT::NodeAtRow(int32_t Row) const {
  if (Row < 0 || Row >= FRoots.Total()) return nullptr;
  const TTreeNTNode* P = nullptr;
  int64_t R = Row;
  // Each round picks the node whose span holds row R and subtracts the rows before it; 0 left
  // means the node itself, else one is taken off for its own row and the search goes on among its
  // children. With top spans 3 and 1, row 2 becomes 1 below the first node, and row 3 is the
  // second node.
  for (;;) {
    const TRowSums& S = P ? P->Sums() : FRoots;
    const std::vector<TTreeNTNode*>& K = P ? P->Kids() : FTop;
    const int32_t I = S.Find(R);
    if (I < 0 || I >= static_cast<int32_t>(K.size())) return nullptr;
    TTreeNTNode* N = K[static_cast<size_t>(I)];
    R -= S.Prefix(I);
    if (R == 0) return N;
    --R;
    P = N;
  }
}

// Steps one row down without counting rows, which suits walks over neighbouring rows. It gives
// null after the last row.
TTreeNTNode* TTreeNT::NextShown(const TTreeNTNode* Node) const {
  if (Node->FExpanded && !Node->Kids().empty()) return Node->Kids().front();
  for (const TTreeNTNode* N = Node; N; N = N->FParent)
    if (TTreeNTNode* S = N->GetNextSibling()) return S;
  return nullptr;
}

// The row above is the deepest last shown node under the previous sibling, or the parent when
// there is no such sibling.
TTreeNTNode* TTreeNT::PrevShown(const TTreeNTNode* Node) const {
  TTreeNTNode* S = Node->GetPrevSibling();
  if (!S) return Node->FParent;
  while (S->FExpanded && !S->Kids().empty()) S = S->Kids().back();
  return S;
}

TTreeNTNode* TTreeNT::LastShown() const {
  if (FTop.empty()) return nullptr;
  TTreeNTNode* S = FTop.back();
  while (S->FExpanded && !S->Kids().empty()) S = S->Kids().back();
  return S;
}

// Counts whole rows: a client height of 100 with rows of 16 gives 6, leaving out the one cut off.
int32_t TTreeNT::VisibleRowCount() {
  return std::max<int32_t>(ClientRect().bottom / ItemHeight(), 0);
}

// With 20 shown rows and 6 in view the top row goes up to 14; a tree that fits gives 0.
int32_t TTreeNT::MaxTopRow() {
  return std::max<int32_t>(ShownRows() - std::max(VisibleRowCount(), 1), 0);
}

// Clamps here, so callers may pass FTopRow - 1 or ShownRows() without checking the ends.
void TTreeNT::SetTopRow(int32_t Value) {
  Value = std::clamp(Value, 0, MaxTopRow());
  if (Value == FTopRow) return;
  FTopRow = Value;
  FScrollDirty = true;
  InvalidateAll();
}

// Does not repaint; the callers invalidate afterwards.
void TTreeNT::ClampTop() {
  const int32_t Top = std::clamp(FTopRow, 0, MaxTopRow());
  if (Top != FTopRow) FTopRow = Top;
}

// Scrolls as little as needed: with the top at 0 and 6 whole rows, row 9 moves the top to 4 and
// becomes the last whole row. Hidden nodes are left alone.
void TTreeNT::ScrollIntoView(const TTreeNTNode* Node) {
  const int32_t Row = Node->AbsoluteRow();
  if (Row < 0) return;
  const int32_t Page = std::max(VisibleRowCount(), 1);
  if (Row < FTopRow)
    SetTopRow(Row);
  else if (Row >= FTopRow + Page)
    SetTopRow(Row - Page + 1);
}

// During an update just the scroll bars are marked as outdated; EndUpdate calls this again to
// clamp and repaint.
void TTreeNT::RowsChanged() {
  FScrollDirty = true;
  if (FItems.Updating()) return;
  ClampTop();
  InvalidateAll();
}

void TTreeNT::FontChanged() {
  TWinControl::FontChanged();
  FRowsWidth = 0; // measured again at the next paint
  FScrollDirty = true;
  InvalidateAll();
}

void TTreeNT::Resize() {
  TWinControl::Resize();
  ClampTop();
  FScrollDirty = true;
  InvalidateAll();
}

int32_t TTreeNT::MaxLeftPos() {
  return std::max<int32_t>(FRowsWidth - ClientRect().right, 0);
}

void TTreeNT::SetLeftPos(int32_t Value) {
  Value = std::clamp(Value, 0, MaxLeftPos());
  if (Value == FLeftPos) return;
  FLeftPos = Value;
  FScrollDirty = true;
  InvalidateAll();
}

// Measures just the rows in view, so a large tree costs no more than a small one, and the
// horizontal range follows the widest row painted since the last reset. TextLeft is relative to
// the scrolled view; adding FLeftPos gives the full width.
void TTreeNT::MeasureRowsInView(HDC DC) {
  const int32_t Bottom = ClientRect().bottom, H = ItemHeight();
  HGDIOBJ Old = SelectObject(DC, Font().Handle());
  int32_t Widest = FRowsWidth;
  int32_t Y = 0;
  for (TTreeNTNode* N = NodeAtRow(FTopRow); N && Y < Bottom; N = NextShown(N), Y += H) {
    SIZE S{0, 0};
    GetTextExtentPoint32A(DC, N->FText.c_str(), N->FText.Length(), &S);
    // The text box as DrawDefault makes it, and a pixel of room.
    Widest = std::max<int32_t>(Widest, TextLeft(N) + FLeftPos + S.cx + 4 + 1);
  }
  SelectObject(DC, Old);
  if (Widest != FRowsWidth) {
    FRowsWidth = Widest;
    FScrollDirty = true;
  }
}

void TTreeNT::ScrollHorizontally(int32_t Code) {
  const int32_t Line = std::max(FIndent, 8), Page = std::max<int32_t>(ClientRect().right, 1);
  switch (Code) {
  case SB_LINELEFT: SetLeftPos(FLeftPos - Line); break;
  case SB_LINERIGHT: SetLeftPos(FLeftPos + Line); break;
  case SB_PAGELEFT: SetLeftPos(FLeftPos - Page); break;
  case SB_PAGERIGHT: SetLeftPos(FLeftPos + Page); break;
  case SB_LEFT: SetLeftPos(0); break;
  case SB_RIGHT: SetLeftPos(MaxLeftPos()); break;
  case SB_THUMBTRACK:
  case SB_THUMBPOSITION: {
    SCROLLINFO S{};
    S.cbSize = sizeof S;
    // The position is read from the scroll bar because the message itself carries only 16 bits of
    // it.
    S.fMask = SIF_TRACKPOS;
    GetScrollInfo(WindowHandle(), SB_HORZ, &S);
    SetLeftPos(S.nTrackPos);
    break;
  }
  default: break;
  }
}

void TTreeNT::ApplyScrollBar() {
  // Cleared first, so a resize caused by a bar appearing or going can mark the bars as outdated
  // again.
  FScrollDirty = false;
  HWND H = WindowHandle();
  if (!H) return;
  // Horizontal first: its bar takes rows from the vertical page.
  FLeftPos = std::clamp(FLeftPos, 0, MaxLeftPos());
  const int32_t Width = std::max<int32_t>(ClientRect().right, 1);
  // Windows lets the position reach nMax - nPage + 1. For rows 500 wide in a client width of 300
  // that is 499 - 300 + 1 = 200, just what MaxLeftPos gives. A range of 0 with a page of 1 hides
  // the bar.
  const int32_t HMax = FRowsWidth > Width ? FRowsWidth - 1 : 0;
  const int32_t HPage = FRowsWidth > Width ? Width : 1;
  if (HMax != FLastH.Max || HPage != FLastH.Page || FLeftPos != FLastH.Pos) {
    FLastH.Max = HMax;
    FLastH.Page = HPage;
    FLastH.Pos = FLeftPos;
    SCROLLINFO S{};
    S.cbSize = sizeof S;
    S.fMask = SIF_ALL;
    S.nMax = HMax;
    S.nPage = static_cast<UINT>(HPage);
    S.nPos = FLeftPos;
    SetScrollInfo(H, SB_HORZ, &S, TRUE);
  }
  const int32_t Max = MaxTopRow();
  const int32_t Page = std::max(VisibleRowCount(), 1);
  // The same sum for rows: 20 rows with 6 in view give a maximum of 14 + 6 - 1 = 19, and the last
  // position is 19 - 6 + 1 = 14.
  const int32_t SMax = Max > 0 ? Max + Page - 1 : 0, SPage = Max > 0 ? Page : 1;
  if (SMax == FLastV.Max && SPage == FLastV.Page && FTopRow == FLastV.Pos) return;
  FLastV.Max = SMax;
  FLastV.Page = SPage;
  FLastV.Pos = FTopRow;
  SCROLLINFO S{};
  S.cbSize = sizeof S;
  S.fMask = SIF_ALL;
  S.nMax = SMax;
  S.nPage = static_cast<UINT>(SPage);
  S.nPos = FTopRow;
  SetScrollInfo(H, SB_VERT, &S, TRUE);
}

void TTreeNT::InvalidateAll() {
  // A burst of changes (a held key, a loop of selections) asks the window
  // system once: until the next paint the whole client area is due anyway.
  if (FAllInvalid || !WindowHandle()) return;
  FAllInvalid = true;
  Invalidate();
}

void TTreeNT::InvalidateNode(const TTreeNTNode* Node) {
  HWND H = WindowHandle();
  // Nothing is asked for when the whole area is already due, or during an update, which ends in a
  // full repaint.
  if (!H || !Node || FItems.Updating() || FAllInvalid) return;
  const int32_t Row = Node->AbsoluteRow();
  if (Row < FTopRow) return;
  const int32_t Y = (Row - FTopRow) * ItemHeight();
  RECT C;
  GetClientRect(H, &C);
  if (Y >= C.bottom) return;
  RECT R{0, Y, C.right, Y + ItemHeight()};
  InvalidateRect(H, &R, FALSE);
}

// ---- Geometry ----

int32_t TTreeNT::ImagesWidth() const {
  int32_t W = 0;
  if (TImageList* S = FStateImages.Get()) W += S->Width();
  if (TImageList* I = FImages.Get()) W += I->Width() + 2;
  return W;
}

// Must agree with where DrawDefault puts the text. At level 2 with toShowRoot, an indent of 19 and
// no images, unscrolled, it is 3 * 19 + 1 = 58.
int32_t TTreeNT::TextLeft(const TTreeNTNode* Node) const {
  const int32_t Steps = Node->Level() + ((FOptions & toShowRoot) ? 1 : 0);
  return Steps * FIndent + ImagesWidth() + 1 - FLeftPos;
}

// The whole indent step left of the node's content reacts, not only the small box. With toShowRoot
// and an indent of 19, a level 1 node reacts from 19 to 37. Without toShowRoot, top nodes have no
// button.
bool TTreeNT::OnButton(const TTreeNTNode* Node, int32_t X) const {
  if (!Node || !Node->HasChildren() || !(FOptions & toShowButtons)) return false;
  const int32_t Level = Node->Level();
  if (Level == 0 && !(FOptions & toShowRoot)) return false;
  const int32_t Right = (Level + ((FOptions & toShowRoot) ? 1 : 0)) * FIndent - FLeftPos;
  return X >= Right - FIndent && X < Right;
}

TTreeNTNode* TTreeNT::GetNodeAt(int32_t X, int32_t Y) const {
  (void)X;
  // Division rounds toward zero, so a point slightly above the client area would otherwise hit the
  // top row: -5 / 16 is 0.
  if (Y < 0) return nullptr;
  return NodeAtRow(FTopRow + Y / ItemHeight());
}

// ---- Painting ----

void TTreeNT::PaintTo(HDC DC, const RECT& Clip) {
  // Handlers may end the tree while it is drawn. Until the end the canvas points at DC, so what
  // they draw through it lands in the same place.
  TTreeEventScope Scope(this);
  const RECT C = ClientRect();
  const int32_t H = ItemHeight();
  TCanvas& Cv = Canvas();
  HDC SavedCanvasDC = Cv.Handle;
  Cv.Handle = DC;
  HGDIOBJ OldFont = SelectObject(DC, Font().Handle());
  int32_t Painted = 0, Y = 0;
  const bool HasFocus = Focused();
  const int32_t Right = std::max<int32_t>(C.right, FRowsWidth - FLeftPos);
  for (TTreeNTNode* N = NodeAtRow(FTopRow); N && Y < C.bottom; N = NextShown(N), Y += H) {
    // The row starts at -FLeftPos, so drawing code places things from Rect.left and needs no
    // scroll offset of its own.
    const RECT Row{-FLeftPos, Y, Right, Y + H};
    if (Row.bottom <= Clip.top || Row.top >= Clip.bottom) continue;
    uint32_t State = 0;
    if (N->Selected()) State |= tdsSelected;
    if (N == FDropTarget) State |= tdsDropTarget;
    if (N->FExpanded) State |= tdsExpanded;
    if (N == FSelected && HasFocus) State |= tdsFocused;
    ++Painted;
    // Saving and restoring around each row keeps a handler's fonts, colours and clipping from
    // reaching the next row.
    const int Saved = SaveDC(DC);
    IntersectClipRect(DC, Row.left, Row.top, Row.right, Row.bottom);
    DrawNode(DC, N, Row, State);
    RestoreDC(DC, Saved);
    if (!Scope.Self) return;
  }
  if (Y < C.bottom) {
    const RECT Rest{0, Y, C.right, C.bottom};
    if (OnDrawBackground) {
      TTVBackgroundEvent E = OnDrawBackground;
      E(this, DC, Rest);
    } else {
      HBRUSH B = CreateSolidBrush(ColorToRGB(Color()));
      FillRect(DC, &Rest, B);
      DeleteObject(B);
    }
  }
  SelectObject(DC, OldFont);
  Cv.Handle = SavedCanvasDC;
  FLastPaintedRows = Painted;
}

void TTreeNT::Paint() {
  // Reset before drawing, so a change made by a handler during the paint can ask for another one.
  // Measuring comes before the scroll bars because it may widen the horizontal range.
  FAllInvalid = false;
  MeasureRowsInView(Canvas().Handle);
  if (FScrollDirty) ApplyScrollBar();
  RECT Clip;
  if (GetClipBox(Canvas().Handle, &Clip) == ERROR) Clip = ClientRect();
  PaintTo(Canvas().Handle, Clip);
}

void TTreeNT::DrawNode(HDC DC, TTreeNTNode* Node, const RECT& Rect, uint32_t State) {
  if (OnOwnerDraw) {
    bool Handled = false;
    TTVOwnerDrawEvent E = OnOwnerDraw;
    E(this, Node, DC, Handled, State, Rect);
    // A handler that leaves Handled false gets the default drawing on top, which begins by filling
    // the whole row.
    if (Handled) return;
  }
  DrawDefault(DC, Node, Rect, State);
}

void TTreeNT::DrawDefault(HDC DC, TTreeNTNode* Node, const RECT& Rect, uint32_t State) {
  HBRUSH Back = CreateSolidBrush(ColorToRGB(FInnerColor));
  FillRect(DC, &Rect, Back);
  DeleteObject(Back);
  const int32_t Root = (FOptions & toShowRoot) ? 1 : 0;
  const int32_t Level = Node->Level();
  const int32_t Mid = (Rect.top + Rect.bottom) / 2;
  // The middle of the indent step left of the content: with toShowRoot, an indent of 19 and
  // Rect.left 0, level 1 gives 38 - 9 = 29.
  auto CenterX = [&](int32_t L) { return Rect.left + (L + Root) * FIndent - FIndent / 2; };
  if (FOptions & toShowLines) {
    HPEN Pen = CreatePen(PS_DOT, 1, RGB(0x80, 0x80, 0x80));
    HGDIOBJ Old = SelectObject(DC, Pen);
    // Ancestors that have siblings below carry their line through the row.
    int32_t L = Level - 1;
    for (TTreeNTNode* A = Node->FParent; A; A = A->FParent, --L)
      if (A->GetNextSibling() && (L > 0 || Root)) {
        MoveToEx(DC, CenterX(L), Rect.top, nullptr);
        LineTo(DC, CenterX(L), Rect.bottom);
      }
    if (Level > 0 || Root) {
      const int32_t X = CenterX(Level);
      // The very first node has nothing above it, so its line starts in the middle. A last sibling
      // ends there, at Mid + 1 because LineTo leaves out the end point.
      const bool First = !Node->FParent && Node->FIndex == 0;
      MoveToEx(DC, X, First ? Mid : Rect.top, nullptr);
      LineTo(DC, X, Node->GetNextSibling() ? Rect.bottom : Mid + 1);
      MoveToEx(DC, X, Mid, nullptr);
      LineTo(DC, X + FIndent / 2, Mid);
    }
    SelectObject(DC, Old);
    DeleteObject(Pen);
  }
  if ((FOptions & toShowButtons) && Node->HasChildren() && (Level > 0 || Root)) {
    const int32_t X = CenterX(Level);
    // A box of 9 by 9 pixels around the line's centre, filled so that the dotted lines do not show
    // through. The upright stroke below turns minus into plus for a collapsed node.
    RECT B{X - 4, Mid - 4, X + 5, Mid + 5};
    FillRect(DC, &B, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FrameRect(DC, &B, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    MoveToEx(DC, X - 2, Mid, nullptr);
    LineTo(DC, X + 3, Mid);
    if (!Node->FExpanded) {
      MoveToEx(DC, X, Mid - 2, nullptr);
      LineTo(DC, X, Mid + 3);
    }
  }
  int32_t X = Rect.left + (Level + Root) * FIndent;
  if (TImageList* S = FStateImages.Get()) {
    if (Node->FStateIndex >= 0)
      S->Draw(DC, X, Rect.top + (Rect.bottom - Rect.top - S->Height()) / 2, Node->FStateIndex);
    // The width is taken even when the node has no state image, so texts of one level stay aligned
    // and ImagesWidth holds for each node.
    X += S->Width();
  }
  if (TImageList* I = FImages.Get()) {
    // A selected node without a selected image of its own keeps the normal one.
    const int32_t Index = (State & tdsSelected) && Node->FSelectedIndex >= 0 ? Node->FSelectedIndex
                                                                             : Node->FImageIndex;
    if (Index >= 0)
      I->Draw(DC, X + 1, Rect.top + (Rect.bottom - Rect.top - I->Height()) / 2, Index);
    X += I->Width() + 2;
  }
  SIZE S{0, 0};
  GetTextExtentPoint32A(DC, Node->FText.c_str(), Node->FText.Length(), &S);
  RECT T{X + 1, Rect.top, X + 1 + S.cx + 4, Rect.bottom};
  const bool Lit = (State & (tdsSelected | tdsDropTarget)) != 0;
  if (Lit) {
    HBRUSH B = CreateSolidBrush(ColorToRGB(clHighlight));
    FillRect(DC, &T, B);
    DeleteObject(B);
  }
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, ColorToRGB(Lit ? clHighlightText : Font().Color()));
  // DT_NOPREFIX shows an ampersand in the text as it is.
  DrawTextA(DC, Node->FText.c_str(), Node->FText.Length(), &T,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (State & tdsFocused) DrawFocusRect(DC, &T);
}

// ---- Input ----

void TTreeNT::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TTreeEventScope Scope(this);
  TTreeNTNode* Node = GetNodeAt(X, Y);
  const bool Multi = (FOptions & toMultiSelect) != 0;
  if (Button == mbLeft && Node) {
    // A double click or a press on the button only opens or closes the node; it does not go
    // through the selection code below.
    if ((Shift & ssDouble) || OnButton(Node, X)) {
      if (Node->FExpanded)
        DoCollapse(Node);
      else
        DoExpand(Node);
      if (!Scope.Self) return;
    } else {
      bool Default = true;
      if (OnMouseClick) {
        TTVMouseClickEvent E = OnMouseClick;
        // A handler that returns false keeps the click from changing focus and selection, yet a
        // drag can still start below.
        Default = E(this, Node, X, Y);
        if (!Scope.Self) return;
      }
      if (Default && !Node->FDeleting) {
        TSelMode Mode = smAlone;
        if (Multi && (Shift & ssCtrl))
          Mode = smToggle;
        else if (Multi && (Shift & ssShift) && !(FOptions & toPreventShiftSelection))
          Mode = smRange;
        MoveFocus(Node, Mode, true);
        if (!Scope.Self) return;
      }
      // A press on a node may become a drag of that node (the click
      // handler may have rebuilt the tree: the node under the point then).
      if (DragMode == dmAutomatic) {
        TTreeNTNode* Pressed = Node->FDeleting ? GetNodeAt(X, Y) : Node;
        if (Pressed && !Pressed->FDeleting) {
          FDragNode = Pressed;
          BeginDrag(false);
        }
      }
    }
  } else if (Button == mbLeft && Multi && !(Shift & ssCtrl) &&
             !(FOptions & toPreventEmptySelection)) {
    // A press beside every node empties a multi-selection.
    ClearSelection();
  } else if (Button == mbRight && Node && (FOptions & toRightClickSelect)) {
    // A right click inside a multi-selection keeps it for the popup.
    MoveFocus(Node, Multi && Node->Selected() ? smKeep : smAlone, true);
    if (!Scope.Self) return;
  }
  // The inherited handling comes last, so it sees the new focus. The returns above are needed
  // because it must not run on a tree that a handler has ended.
  TWinControl::MouseDown(Button, Shift, X, Y);
}

void TTreeNT::KeyDown(WORD& Key, TShiftState Shift) {
  TTreeEventScope Scope(this);
  TWinControl::KeyDown(Key, Shift);
  // The inherited call comes first, so a handler can consume the key by setting it to 0, or end
  // the tree.
  if (Key == 0 || !Scope.Self) return;
  if ((Key == VK_LEFT || Key == VK_RIGHT) && (Shift & ssCtrl)) {
    // Ctrl with a side arrow scrolls the rows, as the system tree does.
    ScrollHorizontally(Key == VK_LEFT ? SB_LINELEFT : SB_LINERIGHT);
    Key = 0;
    return;
  }
  TTreeNTNode* N = FSelected;
  const bool Multi = (FOptions & toMultiSelect) != 0;
  // With no focused node, the movement keys focus the topmost row in view instead of moving.
  if (!N) {
    switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
      if (TTreeNTNode* F = NodeAtRow(FTopRow)) MoveFocus(F, smAlone, true);
      Key = 0;
      break;
    default: break;
    }
    return;
  }
  // One row less than fits, so a row of the old page stays in sight after paging.
  const int32_t Page = std::max(VisibleRowCount() - 1, 1);
  TTreeNTNode* Target = nullptr;
  switch (Key) {
  case VK_UP: Target = PrevShown(N); break;
  case VK_DOWN: Target = NextShown(N); break;
  case VK_HOME: Target = NodeAtRow(0); break;
  case VK_END: Target = LastShown(); break;
  case VK_PRIOR: Target = NodeAtRow(std::max(N->AbsoluteRow() - Page, 0)); break;
  case VK_NEXT: Target = NodeAtRow(std::min(N->AbsoluteRow() + Page, ShownRows() - 1)); break;
  case VK_LEFT:
    if (N->FExpanded)
      DoCollapse(N);
    else
      Target = N->FParent;
    break;
  case VK_RIGHT:
    if (!N->FExpanded && N->HasChildren())
      DoExpand(N);
    else if (N->FExpanded)
      Target = N->GetFirstChild();
    break;
  case VK_ADD: DoExpand(N); break;
  case VK_SUBTRACT: DoCollapse(N); break;
  case VK_MULTIPLY: N->Expand(true); break;
  case VK_SPACE:
    if (Multi && (Shift & ssCtrl)) MoveFocus(N, smToggle, true);
    break;
  // Unknown keys leave before Key is cleared, so they do not count as handled.
  default: return;
  }
  Key = 0;
  // Target is null at the ends of the tree and for keys that only opened, closed or toggled a
  // node.
  if (!Scope.Self || !Target || Target->FDeleting) return;
  TSelMode Mode = smAlone;
  // Shift extends from the anchor. Ctrl moves just the focus and keeps the selection, so Ctrl with
  // Space can then toggle the node reached.
  if (Multi && (Shift & ssShift) && !(FOptions & toPreventShiftSelection))
    Mode = smRange;
  else if (Multi && (Shift & ssCtrl))
    Mode = smKeep;
  MoveFocus(Target, Mode, true);
}

// ---- Drop target ----

void TTreeNT::SetDropTarget(TTreeNTNode* Node) {
  if (Node == FDropTarget) return;
  InvalidateNode(FDropTarget);
  FDropTarget = Node && !Node->FDeleting ? Node : nullptr;
  InvalidateNode(FDropTarget);
}

void TTreeNT::DragOver(TObject* Source, int32_t X, int32_t Y, bool& Accept) {
  TTreeEventScope Scope(this);
  // Near the top or bottom edge the next hidden row scrolls in.
  const int32_t H = ItemHeight();
  if (Y < H / 2 + 1)
    SetTopRow(FTopRow - 1);
  else if (Y >= ClientRect().bottom - H / 2 - 1)
    SetTopRow(FTopRow + 1);
  // Without a handler nothing is accepted; with one, Accept starts as true and the handler may
  // refuse. The target is looked up after the scrolling and the handler, so it is the node now
  // under the point.
  Accept = static_cast<bool>(OnDragOver);
  if (OnDragOver) {
    TTVDragOverEvent E = OnDragOver;
    E(this, Source, X, Y, Accept);
    if (!Scope.Self) return;
  }
  SetDropTarget(Accept ? GetNodeAt(X, Y) : nullptr);
}

void TTreeNT::DragDrop(TObject* Source, int32_t X, int32_t Y) {
  TTreeEventScope Scope(this);
  // The mark goes before the handler runs, so the handler must find the target from X and Y rather
  // than from the drop target.
  SetDropTarget(nullptr);
  if (OnDragDrop) {
    TTVDragDropEvent E = OnDragDrop;
    E(this, Source, X, Y);
  }
}

void TTreeNT::DragFinished(bool) {
  FDragNode = nullptr;
}

void TTreeNT::DragLeave() {
  SetDropTarget(nullptr);
}

Str TTreeNT::GetHintAt(int32_t X, int32_t Y) {
  TTreeNTNode* N = GetNodeAt(X, Y);
  if (N && OnHint) {
    TTreeEventScope Scope(this);
    Str H;
    TTVHintEvent E = OnHint;
    E(this, N, H);
    return H;
  }
  return Hint;
}

void TTreeNT::WndProc(TMessage& M) {
  switch (M.Msg) {
  // Asks the dialog handling to deliver arrow keys here instead of moving the focus to another
  // control.
  case WM_GETDLGCODE: M.Result = DLGC_WANTARROWS; return;
  case WM_SETFOCUS:
  // The focused node is drawn with a focus rectangle only while the tree has the focus, so its row
  // is repainted on both changes.
  case WM_KILLFOCUS: InvalidateNode(FSelected); break;
  case WM_VSCROLL: {
    SCROLLINFO S{};
    S.cbSize = sizeof S;
    // As for the horizontal bar, the full thumb position comes from the scroll bar, not from the
    // 16 bits in the message.
    S.fMask = SIF_TRACKPOS;
    GetScrollInfo(WindowHandle(), SB_VERT, &S);
    const int32_t Page = std::max(VisibleRowCount(), 1);
    int32_t New = FTopRow;
    switch (LOWORD(M.WParam)) {
    case SB_LINEUP: New = FTopRow - 1; break;
    case SB_LINEDOWN: New = FTopRow + 1; break;
    case SB_PAGEUP: New = FTopRow - Page; break;
    case SB_PAGEDOWN: New = FTopRow + Page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: New = S.nTrackPos; break;
    case SB_TOP: New = 0; break;
    case SB_BOTTOM: New = ShownRows(); break;
    default: break;
    }
    SetTopRow(New);
    M.Result = 0;
    return;
  }
  case WM_HSCROLL:
    ScrollHorizontally(LOWORD(M.WParam));
    M.Result = 0;
    return;
  case WM_MOUSEHWHEEL: {
    const int32_t Delta = static_cast<int16_t>(HIWORD(M.WParam));
    // Multiplying before dividing lets small wheel steps count: a delta of 30 with an indent of 19
    // moves 30 * 19 / 120 = 4 pixels.
    SetLeftPos(FLeftPos + Delta * std::max(FIndent, 8) / WHEEL_DELTA);
    return;
  }
  case WM_MOUSEWHEEL: {
    // The cast through int16_t keeps the sign of the delta. A delta of 120 moves three rows up,
    // -240 six rows down, within the range SetTopRow allows.
    const int32_t Delta = static_cast<int16_t>(HIWORD(M.WParam));
    SetTopRow(FTopRow - Delta / WHEEL_DELTA * 3);
    return;
  }
  default: break;
  }
  TWinControl::WndProc(M);
}
