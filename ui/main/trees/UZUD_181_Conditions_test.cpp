/*
 * Checks the conversion of condition texts and lists in both directions, largely as tables of
 * input and expected result. Trees are compared through Shape, which flattens a table into a line
 * such as "AND(OR(a,b),c)", so a wrong parent or order shows in one string. The tests with long
 * texts measure depth and parenthesis balance in place of exact results. The remaining ones look
 * at row columns, at carried states and at lists.
 */
#include "UZUD_181_Conditions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The tree of a table as "KIND(child,child)" with operands by caption.
std::string Shape(const TMFldStream& T) {
  // UseRecordParents is false, so the parents come from NodeId and NodeRef as AddConditionRow
  // wrote them.
  TTreeLinks L = ComputeTreeLinks(T, false);
  std::string out;
  // Test trees are small: plain recursion is fine here.
  std::function<void(int32_t)> node = [&](int32_t r) {
    out += T.GetString(tcTreeS, r).View();
    const auto& c = L.Children[size_t(r)];
    if (c.empty()) return;
    out += '(';
    for (size_t i = 0; i < c.size(); ++i) {
      if (i) out += ',';
      node(c[i]);
    }
    out += ')';
  };
  for (size_t i = 0; i < L.Top.size(); ++i) {
    if (i) out += ' ';
    node(L.Top[i]);
  }
  return out;
}

std::string TreeOf(const std::string& Text) {
  return Shape(*ConditionTextToTable(nullptr, Str(std::string_view(Text)), Str()));
}

// The result is 0 for ")(" as well; equal values before and after show that parentheses were added
// in pairs, not that they match.
int Balance(std::string_view s) {
  return int(std::count(s.begin(), s.end(), '(')) - int(std::count(s.begin(), s.end(), ')'));
}

} // namespace

// The cases cover equal rank from left to right, words that merely contain an operator, operators
// in quotes and a line break inside an operand, which shows as one blank.
TEST(ConditionText, TreesOfTexts) {
  const struct {
    const char* Text;
    const char* Tree;
  } cases[] = {
      {"a and b AND c", "AND(a,b,c)"},
      {"a OR b AND c", "AND(OR(a,b),c)"},
      {"a AND b OR c", "OR(AND(a,b),c)"},
      {"NOT a AND b", "AND(NOT(a),b)"},
      {"((a))", "a"},
      {"\xABx and y\xBB OR z", "OR(\xABx and y\xBB,z)"},
      {"android OR band", "OR(android,band)"},
      {"a OR b OR c XOR d AND e", "AND(XOR(OR(a,b,c),d),e)"},
      {"NOT (a OR b)", "NOT(OR(a,b))"},
      {"NOT NOT a", "NOT(NOT(a))"},
      {"(a OR b) AND NOT c", "AND(OR(a,b),NOT(c))"},
      {"a\r\nb OR\tc", "OR(a b,c)"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TreeOf(c.Text), c.Tree) << c.Text;
}

TEST(ConditionText, RowColumns) {
  auto t = ConditionTextToTable(nullptr, Str("a AND \xABq\xBB"), Str("PuCond"));
  ASSERT_EQ(t->RowCount(), 3);
  // AND is kind 2 and sits in the high word; a plain operand has kind 0, which leaves 0x10.
  EXPECT_EQ(t->GetInteger(tcType, 0), 2 * 0x10000 + 0x10);
  EXPECT_EQ(t->GetString(tcExtra, 0), "a AND \xABq\xBB");
  EXPECT_EQ(t->GetInteger(tcType, 1), 0x10);
  EXPECT_EQ(t->GetString(tcExtra, 1), "");
  for (int32_t r = 0; r < 3; ++r) {
    EXPECT_EQ(t->GetInteger(tcFGL, r), r);
    EXPECT_EQ(t->GetInteger(tcNodeId, r), r + 1);
    EXPECT_EQ(t->GetInteger(tcNodeRef, r), r ? 1 : 0);
    EXPECT_EQ(t->GetString(tcPopUp, r), "PuCond");
    EXPECT_EQ(t->GetInteger(tcNodeMode, r), nmExpanded);
  }
  // A new table carries the current mark of the old one by FGL.
  t->SetInteger(tcNodeMode, 2, nmExpanded | nmCurrent);
  // The marked row was the quoted operand and row 2 is now b: the mark goes by record number, not
  // by text.
  auto t2 = ConditionTextToTable(t.get(), Str("a OR b"), Str());
  EXPECT_EQ(t2->GetInteger(tcNodeMode, 2), nmExpanded | nmCurrent);
  EXPECT_EQ(t2->GetInteger(tcNodeMode, 1), nmExpanded);
}

// Out is the text after grouping and Kind its top operator. Unmatched parentheses and quotes stay
// in it: "a) OR b AND c" has balance -1 before and after, since the group adds one of each.
TEST(ConditionText, Normalize) {
  const struct {
    const char* In;
    const char* Out;
    int32_t Kind;
  } cases[] = {
      {"a OR b AND c", "(a OR b) AND c", ckAnd},
      {"NOT a AND b", "(NOT (a)) AND b", ckAnd},
      {"NOT a", "NOT (a)", ckNot},
      {"NOT (a)", "NOT (a)", ckNot},
      {"NOT NOT a", "NOT (NOT (a))", ckNot},
      {"a AND NOT b OR c", "(a AND (NOT (b))) OR c", ckOr},
      {" ( (a) ) ", "a", 0},
      {"a", "a", 0},
      // Texts that end without a real operator or operand.
      {"NOT", "NOT", 0},
      {"a NOT", "a NOT", 0},
      {"NOT NOT", "NOT NOT", 0},
      {"a NOT b", "a (NOT (b))", 0},
      {"NOT AND b", "NOT AND b", ckAnd},
      {"AND", "AND", ckAnd},
      {"a AND", "a AND", ckAnd},
      {"(((", "(((", 0},
      {")))", ")))", 0},
      {"a) OR (b", "a) OR (b", ckOr},
      {"a) OR b AND c", "(a) OR b) AND c", ckAnd},
      {"(a OR b", "(a OR b", 0},
      {"\x01\x01x", "\x01\x01x", 0},
      {"\x02\x02 OR x", "\x02\x02 OR x", ckOr},
      {"NOT \x01x AND y", "NOT (\x01x AND y)", ckNot},
  };
  for (const auto& c : cases) {
    Str t(c.In);
    EXPECT_EQ(NormalizeCondition(t), c.Kind) << c.In;
    EXPECT_EQ(std::string(t.View()), c.Out) << c.In;
    EXPECT_EQ(Balance(t.View()), Balance(c.In)) << c.In;
  }
}

TEST(ConditionText, HostileTextsEnd) {
  // Every text ends, trees stay shallow and parentheses come in pairs.
  std::string deepParens(100000, '('), mixed, nots;
  for (int i = 0; i < 2000; ++i) mixed += i % 2 ? " OR x AND (" : "NOT \x01y";
  // A chain of 1000 NOTs loses one per level, so the row at depth 257 still holds 744 of them as
  // text.
  for (int i = 0; i < 1000; ++i) nots += "NOT ";
  nots += "a";
  for (const std::string& s :
       {deepParens, mixed, nots, std::string(50000, ')'), std::string(50000, '\x02')}) {
    Str t{std::string_view(s)};
    NormalizeCondition(t);
    EXPECT_EQ(Balance(t.View()), Balance(s));
    auto table = ConditionTextToTable(nullptr, Str(std::string_view(s)), Str());
    TTreeLinks L = ComputeTreeLinks(*table, false);
    for (int32_t r = 0; r < table->RowCount(); ++r) {
      int32_t depth = 0;
      for (int32_t p = r; p >= 0; p = L.Parent[size_t(p)]) ++depth;
      // The row itself counts as 1, and a group past the limit still gets a row, hence the + 1.
      EXPECT_LE(depth, MaxConditionNesting + 1);
    }
  }
}

TEST(ConditionText, NestingBeyondTheLimitStaysOneOperand) {
  // a1 AND (a2 OR (a3 AND (...))) 300 levels deep.
  std::string text, tail;
  // Group i begins with "a" and its number and sits at depth i, so group 257 is the first one over
  // the limit.
  for (int i = 1; i <= 300; ++i) {
    text += "a" + std::to_string(i) + (i % 2 ? " AND (" : " OR (");
    tail += ")";
  }
  text += "z" + tail;
  auto t = ConditionTextToTable(nullptr, Str(std::string_view(text)), Str());
  TTreeLinks L = ComputeTreeLinks(*t, false);
  auto depthOf = [&](int32_t r) {
    int32_t depth = 0;
    for (int32_t p = r; p >= 0; p = L.Parent[size_t(p)]) ++depth;
    return depth;
  };
  int32_t maxDepth = 0, kept = -1;
  for (int32_t r = 0; r < t->RowCount(); ++r) {
    maxDepth = std::max(maxDepth, depthOf(r));
    if (t->GetString(tcTreeS, r).View().substr(0, 5) == "a257 ") kept = r;
  }
  EXPECT_EQ(maxDepth, MaxConditionNesting + 1);
  // The group at level 257 is one operand, its text as written.
  ASSERT_GE(kept, 0);
  EXPECT_EQ(depthOf(kept), MaxConditionNesting + 1);
  // 256 of the 300 closing parentheses belong to the groups around this one and are cut off; 44
  // remain in the caption.
  size_t from = text.find("a257 ");
  EXPECT_EQ(std::string(t->GetString(tcTreeS, kept).View()),
            text.substr(from, text.size() - from - 256));
  EXPECT_EQ(t->GetInteger(tcType, kept), 0x10);
}

// The written text may differ from the input, so the shapes are compared; writing the second tree
// must then give the same text again.
TEST(ConditionText, RoundTrips) {
  for (const char* text :
       {"a and b AND c", "a OR b AND c", "NOT a AND b", "NOT NOT a", "\xABx and y\xBB OR z",
        "(a OR b) XOR (c AND NOT (d OR e))", "NOT (a AND b)", "android OR band", "single"}) {
    auto t1 = ConditionTextToTable(nullptr, Str(text), Str());
    Str back;
    ConditionTableToText(*t1, false, back);
    auto t2 = ConditionTextToTable(nullptr, back, Str());
    EXPECT_EQ(Shape(*t2), Shape(*t1)) << text << " -> " << back.c_str();
    Str again;
    ConditionTableToText(*t2, false, again);
    EXPECT_EQ(again, back) << text;
  }
  Str s;
  ConditionTableToText(*ConditionTextToTable(nullptr, Str("a AND b"), Str()), false, s);
  EXPECT_EQ(s, "(a) AND \r\n(b)");
  ConditionTableToText(*ConditionTextToTable(nullptr, Str("NOT a"), Str()), false, s);
  EXPECT_EQ(s, "NOT (a)");
  // Indented: operands after the first one by their depth.
  ConditionTableToText(*ConditionTextToTable(nullptr, Str("a OR b AND c"), Str()), true, s);
  // b lies at depth 2 and gets one blank; c lies at depth 1 and gets none.
  EXPECT_EQ(s, "((a) OR \r\n (b)) AND \r\n(c)");
}

TEST(ConditionList, ListsAndBack) {
  auto t = ConditionListToTable(nullptr, Str("a,*b,,c"), nullptr, Str());
  EXPECT_EQ(Shape(*t), "ON(a,c) OFF(b)");
  Str s;
  ConditionTableToList(*t, nullptr, s);
  // The included items are written first, so the order of the input is not kept, and the empty
  // item has left no row.
  EXPECT_EQ(s, "a,c,*b");
  auto upper = [](const Str& x) {
    std::string u(x.View());
    for (char& c : u) c = char(toupper(uint8_t(c)));
    return Str(std::string_view(u));
  };
  // upper runs on the way in and again on the way out; the item reaches it without its star.
  t = ConditionListToTable(nullptr, Str("*x,\xABv\xBB"), upper, Str());
  EXPECT_EQ(Shape(*t), "ON(\xABV\xBB) OFF(X)");
  ConditionTableToList(*t, upper, s);
  EXPECT_EQ(s, "\xABV\xBB,*X");
  // The OFF head first is taken as it is; one head alone writes nothing.
  auto swapped = CreateTreeDefinitionTable();
  int32_t off = AddConditionRow(*swapped, -1, 0, Str(), Str(), Str(), ckOff);
  int32_t on = AddConditionRow(*swapped, -1, 0, Str(), Str(), Str(), ckOn);
  AddConditionRow(*swapped, -1, off, Str(), Str(), Str("q"), ckOperand);
  AddConditionRow(*swapped, -1, on, Str(), Str(), Str("p"), ckOperand);
  // The heads are told apart by the caption "OFF" in the first one.
  ConditionTableToList(*swapped, nullptr, s);
  EXPECT_EQ(s, "p,*q");
  auto lone = CreateTreeDefinitionTable();
  AddConditionRow(*lone, -1, 0, Str(), Str(), Str(), ckOn);
  ConditionTableToList(*lone, nullptr, s);
  EXPECT_EQ(s, "");
  Str name;
  GetConditionKindName(6, name);
  EXPECT_EQ(name, "OFF");
  GetConditionKindName(9, name);
  EXPECT_EQ(name, "");
}
