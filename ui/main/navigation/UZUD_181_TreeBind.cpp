#include "ui/main/navigation/UZUD_181_TreeBind.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "ui/controls/UZUD_181_ControlServices.h"
#include "ui/controls/UZUD_181_Utils_lists.h"
#include "ui/vcl/Menus.h"

namespace {

// Bindings by the tree's component id: a freed tree's id is never found
// again, so a binding cannot reach a later tree at the same address.
std::unordered_map<uint32_t, TTreeBinding*>& Bindings() {
  static std::unordered_map<uint32_t, TTreeBinding*> Map;
  return Map;
}

bool RowInRange(const TMFldStream* Table, int32_t Row) {
  return Table && Row >= 0 && Row < Table->RowCount();
}

int32_t ModeOf(const TMFldStream* Table, int32_t Row) {
  return RowInRange(Table, Row) ? Table->GetInteger(tcNodeMode, Row) : 0;
}

} // namespace

TTreeBinding::~TTreeBinding() {
  if (!FTreeId) return;
  auto It = Bindings().find(FTreeId);
  if (It != Bindings().end() && It->second == this) Bindings().erase(It);
}

void TTreeBinding::IndexRows(std::vector<std::pair<int32_t, int32_t>> Pairs) {
  // Stable: of rows sharing a handle the first one stays first.
  if (!std::is_sorted(Pairs.begin(), Pairs.end(),
                      [](const auto& A, const auto& B) { return A.first < B.first; }))
    std::stable_sort(Pairs.begin(), Pairs.end(),
                     [](const auto& A, const auto& B) { return A.first < B.first; });
  FIndex = std::move(Pairs);
  FIndexed = Table;
  FIndexedRows = Table ? Table->RowCount() : -1;
}

int32_t TTreeBinding::RowOfHandle(int32_t Handle) {
  if (!Table || !Handle) return -1;
  auto Lookup = [&] {
    auto It = std::lower_bound(FIndex.begin(), FIndex.end(), Handle,
                               [](const auto& P, int32_t H) { return P.first < H; });
    if (It == FIndex.end() || It->first != Handle) return -1;
    const int32_t R = It->second;
    return RowInRange(Table, R) && Table->GetInteger(tcNodeHandle, R) == Handle ? R : -1;
  };
  if (FIndexed == Table && FIndexedRows == Table->RowCount()) {
    const int32_t R = Lookup();
    if (R >= 0) return R;
  }
  // Another table, or rows that moved since the build: index it once more.
  std::vector<std::pair<int32_t, int32_t>> Pairs;
  for (int32_t R = 0, N = Table->RowCount(); R < N; ++R)
    if (const int32_t H = Table->GetInteger(tcNodeHandle, R)) Pairs.emplace_back(H, R);
  IndexRows(std::move(Pairs));
  return Lookup();
}

void BindTree(TTreeNT* Tree, TTreeBinding* Binding) {
  if (!Tree) return;
  const uint32_t Id = Tree->Id();
  auto It = Bindings().find(Id);
  if (It != Bindings().end()) {
    It->second->FTreeId = 0;
    Bindings().erase(It);
  }
  if (!Binding) return;
  if (Binding->FTreeId) Bindings().erase(Binding->FTreeId);
  Binding->FTreeId = Id;
  Bindings()[Id] = Binding;
}

TTreeBinding* TreeBinding(const TTreeNT* Tree) {
  if (!Tree) return nullptr;
  auto It = Bindings().find(Tree->Id());
  return It == Bindings().end() ? nullptr : It->second;
}

void RefreshTreeFromSlot(TTreeNT* Tree, const TTreeRef& TreeRef, bool Force,
                         bool UseRecordParents) {
  TMFldStream* T = GetTreeTable(TreeRef);
  TTreeBinding* B = TreeBinding(Tree);
  if (!T || !B) return;
  if (!Force && B->Table == T) return;
  B->Table = T;
  BuildTreeNodes(Tree, T, UseRecordParents);
}

void BuildTreeNodes(TTreeNT* Tree, TMFldStream* Table, bool UseRecordParents) {
  if (!Tree) return;
  TTreeBinding* B = TreeBinding(Tree);
  if (B) B->Table = Table;
  TTreeNTNodes* Items = Tree->Items();
  Items->BeginUpdate();
  // Nodes still used by a running event of the tree stay allocated (marked
  // deleting) until that event returns.
  Items->Clear();
  std::vector<TTreeNTNode*> Nodes;
  std::vector<std::pair<int32_t, int32_t>> Index;
  if (Table) {
    // Parents before children, without recursion; a cycle ends at the top.
    const TTreeLinks L = BuildTreeLinks(*Table, UseRecordParents);
    Nodes.assign(size_t(Table->RowCount()), nullptr);
    Index.reserve(size_t(Table->RowCount()));
    const auto TreeId = static_cast<int32_t>(Tree->Id());
    for (const int32_t R : L.Order) {
      const int32_t P = L.Parent[size_t(R)];
      TTreeNTNode* N =
          Items->AddChild(P >= 0 ? Nodes[size_t(P)] : nullptr, Table->GetString(tcTreeS, R));
      N->Data = static_cast<intptr_t>(N->Id());
      Nodes[size_t(R)] = N;
      Table->SetInteger(tcNodeHandle, R, static_cast<int32_t>(N->Id()));
      Index.emplace_back(static_cast<int32_t>(N->Id()), R);
      Table->SetInteger(tcTreeObject, R, TreeId);
    }
    for (int32_t R = 0, N = Table->RowCount(); R < N; ++R)
      if ((Table->GetInteger(tcNodeMode, R) & nmExpanded) && Nodes[size_t(R)]->Count() > 0)
        Nodes[size_t(R)]->Expand(false);
  }
  Items->EndUpdate();
  if (B && Table) {
    B->IndexRows(std::move(Index));
  }
  if (Nodes.empty()) return;
  const int32_t Current = FindCurrentRow(Table);
  TTreeNTNode* Select = Current >= 0 ? Nodes[size_t(Current)] : Items->GetFirstNode();
  if (Select) Tree->SetSelected(Select);
}

void BuildTreeFromLines(TTreeNT* Tree, const TTreeRef& TreeRef, const Str& Lines,
                        const Str& CurrentKey) {
  TMFldStream* Old = GetTreeTable(TreeRef);
  std::unique_ptr<TMFldStream> Schema = Old ? nullptr : CreateTreeDefinitionTable();
  TMFldStream* New = TreeTableFromLines(Old ? *Old : *Schema, Lines, CurrentKey).release();
  SetTreeTable(TreeRef, New);
  SetBindingTable(Tree, New);
  BuildTreeNodes(Tree, New);
  // Only now no node of the tree refers to the old rows.
  delete Old;
}

void SetBindingTable(TTreeNT* Tree, TMFldStream* Table) {
  if (TTreeBinding* B = TreeBinding(Tree)) B->Table = Table;
}

TMFldStream* TableOfTree(const TTreeNT* Tree) {
  const TTreeBinding* B = TreeBinding(Tree);
  return B ? B->Table : nullptr;
}

bool IsNodeLive(const TTreeNTNode* Node) {
  return Node && Node->Tree() && !Node->Deleting() && Node->Id() != 0 &&
         !Node->Tree()->Items()->Updating();
}

TNodeRow NodeRow(const TTreeNTNode* Node) {
  if (!IsNodeLive(Node)) return {};
  TTreeBinding* B = TreeBinding(Node->Tree());
  if (!B || !B->Table) return {};
  const int32_t R = B->RowOfHandle(static_cast<int32_t>(Node->Data));
  if (R < 0) return {};
  return {B->Table, R};
}

TTreeNTNode* NodeOfRow(const TMFldStream* Table, int32_t Row) {
  if (!RowInRange(Table, Row)) return nullptr;
  const int32_t TreeId = Table->GetInteger(tcTreeObject, Row);
  const int32_t Handle = Table->GetInteger(tcNodeHandle, Row);
  if (!TreeId || !Handle) return nullptr;
  auto* Tree = dynamic_cast<TTreeNT*>(FindComponentById(static_cast<uint32_t>(TreeId)));
  if (!Tree) return nullptr;
  TTreeNTNode* N = Tree->FindNodeById(static_cast<uint32_t>(Handle));
  if (!N || N->Deleting() || N->Data != static_cast<intptr_t>(Handle)) return nullptr;
  return N;
}

TTreeNTNode* FindNodeByFolderKey(const Str& Key, const TTreeRef& TreeRef) {
  const TMFldStream* T = GetTreeTable(TreeRef);
  if (!T) return nullptr;
  for (int32_t R = 0, N = T->RowCount(); R < N; ++R)
    if (SameTreeText(T->GetString(tcFolderZUD, R), Key)) return NodeOfRow(T, R);
  return nullptr;
}

Str NodeString(const TTreeNTNode* Node, int32_t Column) {
  const TNodeRow NR = NodeRow(Node);
  return NR.Row >= 0 ? NR.Table->GetString(Column, NR.Row) : Str();
}

int32_t NodeInteger(const TTreeNTNode* Node, int32_t Column) {
  const TNodeRow NR = NodeRow(Node);
  return NR.Row >= 0 ? NR.Table->GetInteger(Column, NR.Row) : -1;
}

void SetTreeChangeCallback(TTreeNT* Tree, TTreeNodeHandler Handler) {
  if (TTreeBinding* B = TreeBinding(Tree)) B->OnChange = std::move(Handler);
}

void SetTreeClickCallback(TTreeNT* Tree, TTreeClickFilter Filter) {
  if (TTreeBinding* B = TreeBinding(Tree)) B->ClickFilter = std::move(Filter);
}

void FireTreeChange(TTreeNT* Tree) {
  TTreeBinding* B = TreeBinding(Tree);
  if (!B || !B->OnChange) return;
  TTreeNodeHandler H = B->OnChange;
  H(Tree, Tree->Selected());
}

int32_t FindCurrentRow(const TMFldStream* Table) {
  if (!Table) return -1;
  for (int32_t R = 0, N = Table->RowCount(); R < N; ++R)
    if (Table->GetInteger(tcNodeMode, R) & nmCurrent) return R;
  return -1;
}

void MarkCurrentNode(const TTreeNTNode* Node) {
  const TNodeRow NR = NodeRow(Node);
  if (NR.Row < 0) return;
  const int32_t Mode = NR.Table->GetInteger(tcNodeMode, NR.Row);
  if (Mode & nmCurrent) return;
  const int32_t Old = FindCurrentRow(NR.Table);
  if (Old >= 0) NR.Table->SetInteger(tcNodeMode, Old, ModeOf(NR.Table, Old) & ~nmCurrent);
  NR.Table->SetInteger(tcNodeMode, NR.Row, Mode | nmCurrent);
}

void MarkCurrentByCaption(TMFldStream* Table, const Str& Caption) {
  if (!Table) return;
  for (int32_t R = 0, N = Table->RowCount(); R < N; ++R)
    if (SameTreeText(Table->GetString(tcTreeS, R), Caption)) {
      Table->SetInteger(tcNodeMode, R, Table->GetInteger(tcNodeMode, R) | nmCurrent);
      return;
    }
}

void SetExpandedMark(const TTreeNTNode* Node, bool Expanded) {
  const TNodeRow NR = NodeRow(Node);
  if (NR.Row < 0) return;
  const int32_t Mode = NR.Table->GetInteger(tcNodeMode, NR.Row);
  NR.Table->SetInteger(tcNodeMode, NR.Row, Expanded ? Mode | nmExpanded : Mode & ~nmExpanded);
}

void RepaintNode(const TTreeNTNode* Node) {
  if (!Node || Node->Deleting() || !Node->Tree()) return;
  // A node inside a collapsed branch shows as its nearest shown ancestor.
  const TTreeNTNode* N = Node;
  while (N && !N->IsVisible()) N = N->Parent();
  if (N) Node->Tree()->InvalidateNode(N);
}

void ToggleCheck(TMFldStream* Table, int32_t Row, bool On) {
  if (!RowInRange(Table, Row)) return;
  const int32_t Mode = Table->GetInteger(tcNodeMode, Row);
  if (Mode & nmFollower) return;
  Table->SetInteger(tcNodeMode, Row, On ? Mode & ~nmUnchecked : Mode | nmUnchecked);
  RepaintNode(NodeOfRow(Table, Row));
  if (RowInRange(Table, Row + 1) && (Table->GetInteger(tcNodeMode, Row + 1) & nmFollower))
    RepaintNode(NodeOfRow(Table, Row + 1));
}

void ToggleNodeCheck(const TTreeNTNode* Node) {
  const TNodeRow NR = NodeRow(Node);
  if (NR.Row < 0) return;
  ToggleCheck(NR.Table, NR.Row, (NR.Table->GetInteger(tcNodeMode, NR.Row) & nmUnchecked) != 0);
}

void SetChecksByKey(TMFldStream* Table, int32_t Column, const Str& Key, bool On) {
  if (!Table) return;
  for (int32_t R = 0, N = Table->RowCount(); R < N; ++R)
    if (Table->GetString(Column, R) == Key) ToggleCheck(Table, R, On);
}

int32_t SelectedRowByCaption(const TTreeNT* Tree) {
  if (!Tree || !Tree->Selected()) return -1;
  // The selected node's own row: captions that two rows share no longer
  // give the first one's popup and menu item.
  return NodeRow(Tree->Selected()).Row;
}

Str SelectedPopupName(const TTreeNT* Tree) {
  const int32_t R = SelectedRowByCaption(Tree);
  return R >= 0 ? TableOfTree(Tree)->GetString(tcPopUp, R) : Str();
}

Str SelectedMainMenuName(const TTreeNT* Tree) {
  const int32_t R = SelectedRowByCaption(Tree);
  return R >= 0 ? TableOfTree(Tree)->GetString(tcMainMenu, R) : Str();
}

void SetTreePopupForNode(TTreeNTNode* Node, bool Fire) {
  if (!Node || !Node->Tree() || !TreeBinding(Node->Tree())) return;
  TTreeNT* Tree = Node->Tree();
  const Str Name = SelectedPopupName(Tree);
  if (Name.Empty()) return;
  TPopupMenu* Menu = FindPopupMenu(Name);
  if (!Menu) return;
  Tree->SetPopupMenu(Menu);
  Menu->SetPopupComponent(Tree);
  ControlServices.PopupControl = Tree;
  if (Fire && Menu->OnPopup) {
    TNotifyEvent H = Menu->OnPopup;
    H(Menu);
  }
}

// ---- Events ----

void NavTreeChanged(TTreeNT* Tree, TTreeNTNode* Node) {
  if (!Tree || !Node || Node->Deleting() || Tree->Items()->Updating()) return;
  TTreeBinding* B = TreeBinding(Tree);
  if (!B) return;
  TWeak<TControl> Self(Tree);
  if (B->OnBeforeChange) {
    TTreeNodeHandler H = B->OnBeforeChange;
    H(Tree, Node);
    if (!Self || Node->Deleting() || !(B = TreeBinding(Tree))) return;
  }
  if (!Node->Selected()) return;
  SetTreePopupForNode(Node, false);
  MarkCurrentNode(Node);
  if (B->OnChange) {
    TTreeNodeHandler H = B->OnChange;
    H(Tree, Node);
  }
}

void NavTreeExpanded(TTreeNTNode* Node) {
  SetExpandedMark(Node, true);
}

void NavTreeCollapsed(TTreeNTNode* Node) {
  SetExpandedMark(Node, false);
}

void NavTreeMouseDown(TTreeNT* Tree, TMouseButton Button, int32_t X, int32_t Y) {
  if (!Tree || Button != mbRight || !TreeBinding(Tree)) return;
  if (TTreeNTNode* N = Tree->GetNodeAt(X, Y)) SetTreePopupForNode(N, false);
}

bool ClickNodeCheck(TTreeNT* Tree, TTreeNTNode* Node) {
  TTreeBinding* B = TreeBinding(Tree);
  const TNodeRow NR = NodeRow(Node);
  if (!B || NR.Row < 0) return false;
  const int32_t Mode = NR.Table->GetInteger(tcNodeMode, NR.Row);
  if (!(Mode & (nmCheck | nmFixedCheck))) return false;
  if (B->ClickFilter) {
    TTreeClickFilter F = B->ClickFilter;
    if (!F(Node, NR.Table, NR.Row)) return false;
  }
  // A fixed check node stays on.
  if (!(Mode & nmFixedCheck)) ToggleNodeCheck(Node);
  return true;
}

bool NavTreeMouseClick(TTreeNT* Tree, TTreeNTNode* Node, int32_t X) {
  if (!Tree || !Node || !TreeBinding(Tree)) return true;
  const TNodeRow NR = NodeRow(Node);
  if (NR.Row < 0 || !(NR.Table->GetInteger(tcNodeMode, NR.Row) & (nmCheck | nmFixedCheck)))
    return true;
  const RECT R = Node->DisplayRect(true);
  if (!(R.left < X && X <= R.left + 12)) return true;
  return !ClickNodeCheck(Tree, Node);
}

void NavTreeKeyDown(TTreeNT* Tree, WORD& Key, TShiftState Shift) {
  if (!Tree || Key != VK_SPACE || (Shift & (ssCtrl | ssAlt))) return;
  TTreeNTNode* N = Tree->Selected();
  const TNodeRow NR = NodeRow(N);
  if (NR.Row < 0 || !(NR.Table->GetInteger(tcNodeMode, NR.Row) & (nmCheck | nmFixedCheck))) return;
  // Exactly what a click on the check box does, filter included.
  ClickNodeCheck(Tree, N);
  Key = 0;
}
