// Condition texts as trees: logical conditions (operands joined by NOT, AND,
// OR and XOR, with parentheses and «» quoting) and include/exclude lists
// ("a,*b") converted to tree definition tables and back.
//
// The texts come from project files: every routine here ends on any text,
// takes no recursion depth from it, and inserts parentheses only in pairs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "UZUD_181_TreeTables.h"

// Kinds of condition nodes (the high word of Type).
enum : int32_t {
  ckOperand = 0,
  ckNot = 1,
  ckAnd = 2,
  ckOr = 3,
  ckXor = 4,
  ckOn = 5,  // list form: head of the included items
  ckOff = 6, // list form: head of the excluded items
};

// Groups nested deeper than this stay one operand with their text as it is.
inline constexpr int32_t MaxConditionNesting = 256;

// The result of scanning for the next operator; positions count from 0,
// -1 = none.
struct TConditionScan {
  int32_t Flags = 0; // bit 1: an operand character was seen
  int32_t Start = -1;
  int32_t OpKind = 0;
  int32_t OpLen = 0;
  int32_t OpPos = -1;
  int32_t LeadBlank = -1;
  int32_t OperandStart = -1; // -1 when it is the parenthesis in ParenStart
  int32_t ParenStart = -1;
  int32_t ParenEnd = -1;
  int32_t TrailBlank = -1;
  int32_t OperandEnd = -1; // -1 when it is the parenthesis in ParenEnd
};

// Removes blanks and parentheses that enclose the whole text.
void StripOuterParens(Str& Text);
// Groups the text so that each level holds operators of one kind: every NOT
// with its operand is enclosed, operators of different kinds are grouped
// from left to right with equal rank. Returns the kind of the top operator
// (0: one operand).
int32_t NormalizeCondition(Str& Text);

void GetConditionKindName(int32_t Kind, Str& Name);

// Fills the columns of a condition row (Row -1: a new row) and returns its
// NodeId.
int32_t AddConditionRow(TMFldStream& Table, int32_t Row, int32_t ParentId, const Str& PopUp,
                        const Str& GroupText, const Str& OperandText, int32_t Kind);

// Expression text -> a new table with the schema of Current (a fresh tree
// table without one), node states carried over from Current by FGL.
std::unique_ptr<TMFldStream> ConditionTextToTable(const TMFldStream* Current, const Str& Text,
                                                  const Str& PopUp);
// List text -> table; Convert (may be empty) maps each item.
using TConditionConvert = std::function<Str(const Str&)>;
std::unique_ptr<TMFldStream> ConditionListToTable(const TMFldStream* Current, const Str& Text,
                                                  const TConditionConvert& Convert,
                                                  const Str& PopUp);
// Table -> expression text; with Indent, operands after the first are
// indented by their depth.
void ConditionTableToText(const TMFldStream& Table, bool Indent, Str& Text);
// Table -> list text; Convert (may be empty) maps each caption.
void ConditionTableToList(const TMFldStream& Table, const TConditionConvert& Convert, Str& Text);
