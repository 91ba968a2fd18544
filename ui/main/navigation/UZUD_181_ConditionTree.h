// Condition values shown as trees: expression and list texts turned into a
// bound tree control and back, and the lookups the condition editor uses
// on the tree's nodes.
#pragma once

#include "ui/main/navigation/UZUD_181_TreeBind.h"
#include "ui/main/trees/UZUD_181_Conditions.h"

// Text -> a new table in TableVar (node states carried over from the old
// one, which is freed), shown in Tree (bound to it) and rebuilt.
void ConditionTextToTree(TTreeNT* Tree, const TTreeRef& TableVar, const Str& Text,
                         const Str& PopUp);
void ConditionListToTree(TTreeNT* Tree, const TTreeRef& TableVar, const Str& Text,
                         const TConditionConvert& Convert, const Str& PopUp);
// The tree's table back to text.
void ConditionTreeToText(const TTreeNT* Tree, bool Indent, Str& Text);
void ConditionTreeToList(const TTreeNT* Tree, const TConditionConvert& Convert, Str& Text);

// The kind of a node (the high word of its row's Type; 0 without row).
int32_t GetNodeTypeHighWord(const TTreeNTNode* Node);
// The node when it is a NOT node, else its parent when that is one.
TTreeNTNode* GetNotNode(TTreeNTNode* Node);
// The node when it has the kind, else its last child of that kind.
TTreeNTNode* FindConditionNodeOfKind(TTreeNTNode* Node, int32_t Kind);
TTreeNTNode* FindAndNode(TTreeNTNode* Node);
TTreeNTNode* FindOrNode(TTreeNTNode* Node);
