/*
 * Converts condition values between text and a bound tree control. On the way in, a new table is
 * made from the text and the table already in the slot, and one helper swaps it in and rebuilds
 * the nodes. On the way back, the table bound to the tree is read, not the nodes. The lookups
 * compare the kind kept in the high word of a row's type.
 */
#include "ui/main/navigation/UZUD_181_ConditionTree.h"

namespace {

// The new table takes the old one's place and the tree shows it; the old
// one goes only once no node refers to it any more.
void ShowConditionTable(TTreeNT* Tree, const TTreeRef& TableVar, std::unique_ptr<TMFldStream> New) {
  TMFldStream* Old = GetTreeTable(TableVar);
  // The slot takes over ownership here; the old pointer was read first because the next call
  // overwrites it.
  TMFldStream* T = New.release();
  SetTreeTable(TableVar, T);
  SetBindingTable(Tree, T);
  BuildTreeNodes(Tree, T);
  delete Old;
}

} // namespace

void ConditionTextToTree(TTreeNT* Tree, const TTreeRef& TableVar, const Str& Text,
                         const Str& PopUp) {
  ShowConditionTable(Tree, TableVar, ConditionTextToTable(GetTreeTable(TableVar), Text, PopUp));
}

void ConditionListToTree(TTreeNT* Tree, const TTreeRef& TableVar, const Str& Text,
                         const TConditionConvert& Convert, const Str& PopUp) {
  ShowConditionTable(Tree, TableVar,
                     ConditionListToTable(GetTreeTable(TableVar), Text, Convert, PopUp));
}

void ConditionTreeToText(const TTreeNT* Tree, bool Indent, Str& Text) {
  // Cleared first, so a tree without a table gives an empty text and not the caller's former
  // value.
  Text = Str();
  if (const TMFldStream* T = TableOfTree(Tree)) ConditionTableToText(*T, Indent, Text);
}

void ConditionTreeToList(const TTreeNT* Tree, const TConditionConvert& Convert, Str& Text) {
  Text = Str();
  if (const TMFldStream* T = TableOfTree(Tree)) ConditionTableToList(*T, Convert, Text);
}

int32_t GetNodeTypeHighWord(const TTreeNTNode* Node) {
  const TNodeRow NR = NodeRow(Node);
  if (NR.Row < 0) return 0;
  // Shifted as unsigned, so a set top bit is not smeared into the kind.
  return static_cast<int32_t>(static_cast<uint32_t>(NR.Table->GetInteger(tcType, NR.Row)) >> 16);
}

TTreeNTNode* GetNotNode(TTreeNTNode* Node) {
  if (!Node) return nullptr;
  if (GetNodeTypeHighWord(Node) == ckNot) return Node;
  TTreeNTNode* P = Node->Parent();
  // Looks one level up only: in NOT(OR(a,b)) the node a gives null.
  return P && GetNodeTypeHighWord(P) == ckNot ? P : nullptr;
}

TTreeNTNode* FindConditionNodeOfKind(TTreeNTNode* Node, int32_t Kind) {
  if (!Node) return nullptr;
  if (GetNodeTypeHighWord(Node) == Kind) return Node;
  for (TTreeNTNode* C = Node->GetLastChild(); C; C = C->GetPrevSibling())
    if (GetNodeTypeHighWord(C) == Kind) return C;
  return nullptr;
}

TTreeNTNode* FindAndNode(TTreeNTNode* Node) {
  return FindConditionNodeOfKind(Node, ckAnd);
}

TTreeNTNode* FindOrNode(TTreeNTNode* Node) {
  return FindConditionNodeOfKind(Node, ckOr);
}
