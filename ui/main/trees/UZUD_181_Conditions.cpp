/*
 * Turns condition texts and comma lists into tree tables and writes such tables back as text. One
 * scan step finds the next operator outside parentheses and quotes; the analysis strings these
 * steps together over the top level of a text and notes where parentheses go and where the
 * operands lie. NormalizeInternal applies that to one level, and ConditionTextToTable repeats it
 * with a work stack, a group's row first and then its operands. Going back, ComputeTreeLinks
 * supplies the child lists that the two writers walk. While a text is analysed its quotes are the
 * bytes 1 and 2; captions carry guillemets.
 */
#include "UZUD_181_Conditions.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Control bytes stand in for the guillemets while a text is analysed, because Scan passes over
// bytes from 128 up without acting on them.
constexpr char QuoteOpen = '\x01', QuoteClose = '\x02';
constexpr char GuillemetOpen = '\xAB', GuillemetClose = '\xBB';

inline bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
inline bool IsAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
inline char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

// kw must be given in lower case, as only the text is folded. A letter or digit on either side
// rejects the match: "android" fails on the "r" after "and", "band" on the "b" before it. Other
// characters, an underscore too, end a word.
bool KeywordAt(std::string_view t, size_t i, std::string_view kw) {
  if (i + kw.size() > t.size()) return false;
  for (size_t k = 0; k < kw.size(); ++k)
    if (Lower(t[i + k]) != kw[k]) return false;
  if (i > 0 && IsAlnum(t[i - 1])) return false;
  size_t after = i + kw.size();
  return after >= t.size() || !IsAlnum(t[after]);
}

// Stops at the first operator outside parentheses and quotes and leaves its kind, place and length
// in s, with the extent of the operand before it. Without an operator OpKind stays 0. Parentheses
// and quotes share the depth counter d, so an operator inside either is passed over.
void Scan(std::string_view t, int32_t start, TConditionScan& s) {
  s = TConditionScan();
  s.Start = start;
  const int32_t n = int32_t(t.size());
  int32_t d = 0;
  auto operand = [&](int32_t i) {
    s.Flags |= 1;
    s.TrailBlank = -1;
    s.OperandEnd = i;
    if (s.OperandStart < 0) s.OperandStart = i;
  };
  for (int32_t i = start < 0 ? 0 : start; i < n; ++i) {
    char c = t[size_t(i)];
    if (c == '(') {
      if (d == 0) {
        if (s.ParenStart < 0) s.ParenStart = i;
        operand(i);
      }
      ++d;
      continue;
    }
    if (c == ')') {
      if (d > 0) {
        if (--d == 0) {
          s.ParenEnd = i;
          s.OperandEnd = i;
          s.TrailBlank = -1;
        }
      } else { // a stray ")" is text
        if (s.ParenStart < 0) s.ParenStart = i;
        operand(i);
      }
      continue;
    }
    if (c == QuoteOpen) {
      if (d == 0) operand(i);
      ++d;
      continue;
    }
    if (c == QuoteClose) {
      // The closing quote ends the quoted operand, so it stays in it.
      if (d > 0 && --d == 0) {
        s.OperandEnd = i;
        s.TrailBlank = -1;
      }
      continue;
    }
    if (d > 0) continue;
    if (c == ' ' || c == '\r' || c == '\n') {
      if (s.Flags & 1) {
        if (s.TrailBlank < 0) s.TrailBlank = i;
      } else if (s.LeadBlank < 0) {
        s.LeadBlank = i;
      }
      continue;
    }
    if (uint8_t(c) >= 128 || uint8_t(c) < 32) continue;
    int32_t kind = 0, len = 0;
    switch (Lower(c)) {
    case 'a': kind = KeywordAt(t, size_t(i), "and") ? ckAnd : 0, len = 3; break;
    case 'n': kind = KeywordAt(t, size_t(i), "not") ? ckNot : 0, len = 3; break;
    case 'o': kind = KeywordAt(t, size_t(i), "or") ? ckOr : 0, len = 2; break;
    case 'x': kind = KeywordAt(t, size_t(i), "xor") ? ckXor : 0, len = 3; break;
    default: break;
    }
    if (kind) {
      s.OpKind = kind;
      s.OpLen = len;
      s.OpPos = i;
      break;
    }
    operand(i);
  }
  // An unclosed parenthesis or quote takes the rest of the text.
  if (d > 0 && s.OpKind == 0 && (s.Flags & 1)) s.OperandEnd = n - 1;
  // -1 tells Analyse that the operand begins or ends with a parenthesis of its own; for "(a)" both
  // ends become -1, and a NOT before it needs no further pair around it.
  if (s.OperandStart >= 0 && s.OperandStart == s.ParenStart) s.OperandStart = -1;
  if (s.OperandEnd >= 0 && s.OperandEnd == s.ParenEnd) s.OperandEnd = -1;
}

// The operand a scan found before its operator: [Start, End], or none.
bool OperandSpan(const TConditionScan& s, int32_t& Start, int32_t& End) {
  if (!(s.Flags & 1)) return false;
  Start = s.OperandStart >= 0 ? s.OperandStart : s.ParenStart;
  End = s.OperandEnd >= 0 ? s.OperandEnd : s.ParenEnd;
  return Start >= 0 && End >= Start;
}

std::string_view Trimmed(std::string_view t) {
  size_t l = 0, r = t.size();
  while (l < r && IsBlank(t[l])) ++l;
  while (r > l && IsBlank(t[r - 1])) --r;
  return t.substr(l, r - l);
}

// Parentheses enclosing the whole text, peeled in one pass: the pairs are
// matched once, so deep nesting costs no more than its length.
std::string_view StripParens(std::string_view t) {
  // The result is a view into the caller's text, so that text must outlive it.
  t = Trimmed(t);
  if (t.size() < 2 || t.front() != '(') return t;
  std::vector<int32_t> match(t.size(), -1), open;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '(') {
      open.push_back(int32_t(i));
    } else if (t[i] == ')' && !open.empty()) {
      match[size_t(open.back())] = int32_t(i);
      open.pop_back();
    }
  }
  size_t l = 0, r = t.size() - 1; // inclusive
  for (;;) {
    while (l < r && IsBlank(t[l])) ++l;
    while (r > l && IsBlank(t[r])) --r;
    // The pair goes when the first character's partner is the last character. "(a)(b)" keeps its
    // parentheses because the first one closes at 2, not at 5. For "()" l passes r, which gives
    // the empty view.
    if (l < r && t[l] == '(' && match[l] == int32_t(r)) {
      ++l;
      --r;
      if (l > r) return std::string_view();
      continue;
    }
    break;
  }
  if (l > r || IsBlank(t[l])) return std::string_view();
  return t.substr(l, r - l + 1);
}

struct TInsert {
  int32_t Pos;
  char Ch;
  int32_t Depth; // 0: grouping; NOT wraps count up from 1 inwards
};

// What normalising a text needs: the kind of the top operator, the
// parentheses to insert, and the ranges of the operands of the top level.
struct TAnalysis {
  int32_t Kind = 0;
  std::vector<TInsert> Inserts;
  std::vector<std::pair<int32_t, int32_t>> Parts; // [from, to) in the text
};

// One pass of scans over the top level. NOT takes the operand that follows
// it (or the NOT that follows it, in a chain); a NOT with nothing to negate
// stays text. Operators of another kind than the run before them close a
// group opened at the first operand.
void Analyse(std::string_view t, TAnalysis& A) {
  // What lies between two operators. Units counts its NOT groups and Plain records text outside
  // them; together they tell "NOT a", a negation, from "a NOT b", which remains one operand.
  struct TItem {
    int32_t Start = -1, End = -1;
    int32_t Units = 0;
    bool StartsWithNot = false, Plain = false;
  };
  struct TOp {
    int32_t Kind, Pos, Len, CloseAt;
  };
  std::vector<TItem> items(1);
  std::vector<TOp> ops;
  std::vector<int32_t> nots; // a chain of NOTs waiting for their operand
  int32_t pos = 0;
  const int32_t n = int32_t(t.size());
  TConditionScan s;
  auto extend = [](TItem& it, int32_t from, int32_t to) {
    if (it.Start < 0) it.Start = from;
    it.End = to;
  };
  for (;;) {
    Scan(t, pos, s);
    TItem& it = items.back();
    int32_t os, oe;
    if (OperandSpan(s, os, oe)) {
      if (!nots.empty()) {
        const int32_t k = int32_t(nots.size());
        if (s.OperandStart >= 0 || s.OperandEnd >= 0) {
          A.Inserts.push_back({os, '(', k + 1});
          A.Inserts.push_back({oe + 1, ')', k + 1});
        }
        // A waiting NOT opens at its own place and closes behind the operand. For "NOT NOT a" the
        // openings go to 0, 4 and 8 and three closings to 9; stripped of the outer pair this is
        // "NOT (NOT (a))".
        for (int32_t j = k; j-- > 0;) {
          A.Inserts.push_back({nots[size_t(j)], '(', j + 1});
          A.Inserts.push_back({oe + 1, ')', j + 1});
        }
        if (it.Start < 0) it.StartsWithNot = true;
        extend(it, nots.front(), oe);
        ++it.Units;
        nots.clear();
      } else {
        extend(it, os, oe);
        it.Plain = true;
      }
    }
    if (s.OpKind == ckNot) {
      nots.push_back(s.OpPos);
      pos = s.OpPos + s.OpLen;
      continue;
    }
    if (!nots.empty()) { // nothing to negate: the NOTs are text
      extend(it, nots.front(), nots.back() + 2);
      it.Plain = true;
      nots.clear();
    }
    if (s.OpKind == 0) break;
    ops.push_back({s.OpKind, s.OpPos, s.OpLen, s.TrailBlank >= 0 ? s.TrailBlank : s.OpPos});
    items.emplace_back();
    pos = s.OpPos + s.OpLen;
  }

  if (ops.empty()) {
    const TItem& it = items[0];
    // The item is a negation when one NOT group makes it up. The part handed on starts 3
    // characters after its start, so "NOT NOT a" yields "NOT a" and loses one NOT per level.
    if (it.StartsWithNot && it.Units == 1 && !it.Plain) {
      A.Kind = ckNot;
      // The operand: everything after the first NOT.
      int32_t from = it.Start + 3;
      A.Parts.push_back({from, n});
    }
    return;
  }
  const int32_t p0 = items[0].Start >= 0 ? items[0].Start : 0;
  size_t runStart = 0;
  // A change of kind closes a group over everything so far. "a OR b XOR c AND d" changes twice,
  // gets two openings at 0 and becomes "((a OR b) XOR c) AND d".
  for (size_t i = 1; i < ops.size(); ++i) {
    if (ops[i].Kind != ops[i - 1].Kind) {
      A.Inserts.push_back({p0, '(', 0});
      A.Inserts.push_back({ops[i].CloseAt, ')', 0});
      runStart = i;
    }
  }
  A.Kind = ops.back().Kind;
  // The first part is the text before the last run, whatever it contains; each operator of the run
  // then adds the operand after it. "a OR b AND c" gives "a OR b" and "c".
  A.Parts.push_back({0, ops[runStart].Pos});
  for (size_t i = runStart; i < ops.size(); ++i)
    A.Parts.push_back({ops[i].Pos + ops[i].Len, i + 1 < ops.size() ? ops[i + 1].Pos : n});
}

std::string ApplyInserts(std::string_view t, std::vector<TInsert>& ins) {
  // At one place: closing before opening; outer groups open first and
  // close last.
  std::stable_sort(ins.begin(), ins.end(), [](const TInsert& a, const TInsert& b) {
    if (a.Pos != b.Pos) return a.Pos < b.Pos;
    if (a.Ch != b.Ch) return a.Ch == ')';
    return a.Ch == '(' ? a.Depth < b.Depth : a.Depth > b.Depth;
  });
  std::string out;
  out.reserve(t.size() + ins.size());
  size_t k = 0;
  for (int32_t i = 0; i <= int32_t(t.size()); ++i) {
    while (k < ins.size() && ins[k].Pos <= i) out.push_back(ins[k++].Ch);
    if (i < int32_t(t.size())) out.push_back(t[size_t(i)]);
  }
  while (k < ins.size()) out.push_back(ins[k++].Ch);
  return out;
}

// Normalises a text held with quote bytes; Parts receives the operands of
// its top level (taken from the text before normalising, each to be
// normalised in turn).
int32_t NormalizeInternal(std::string& Text, std::vector<std::string>* Parts) {
  // Enclosing parentheses must go first, or Scan would take "(a OR b)" for one operand and find no
  // operator. Working on a copy leaves Text free to be replaced at the end.
  std::string t(StripParens(Text));
  TAnalysis A;
  Analyse(t, A);
  if (Parts)
    for (auto [from, to] : A.Parts)
      Parts->emplace_back(StripParens(std::string_view(t).substr(size_t(from), size_t(to - from))));
  // A text that is one NOT group comes back as "(NOT (a))"; stripping turns it into "NOT (a)". The
  // temporary string lives until the copy has been made.
  Text = std::string(StripParens(ApplyInserts(t, A.Inserts)));
  return A.Kind;
}

std::string ToInternal(std::string_view t) {
  std::string s(t);
  for (char& c : s) {
    if (c == GuillemetOpen)
      c = QuoteOpen;
    else if (c == GuillemetClose)
      c = QuoteClose;
  }
  return s;
}

// Display form: guillemets back, line breaks and tabs as blanks.
Str ToDisplay(std::string_view t) {
  std::string s;
  s.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
    if (c == QuoteOpen)
      c = GuillemetOpen;
    else if (c == QuoteClose)
      c = GuillemetClose;
    else if (c == '\r' || c == '\n' || c == '\t')
      c = ' ';
    s.push_back(c);
  }
  return Str(std::string_view(s));
}

std::unique_ptr<TMFldStream> NewConditionTable(const TMFldStream* Current) {
  return Current ? CloneFldStreamSchema(*Current) : CreateTreeDefinitionTable();
}

// Rows are matched by FGL, which AddConditionRow sets to the record number. A state therefore
// follows the position in the table, not the text of the condition.
void CarryStates(const TMFldStream* Current, TMFldStream& New) {
  // New rows come expanded: a row the user collapsed (mode 0) must be
  // carried over too, or it would open again with every rebuild.
  if (Current) MergeNodeStates(*Current, New, tcFGL, -1, -1, true);
}

} // namespace

void StripOuterParens(Str& Text) {
  std::string_view v = StripParens(Text.View());
  if (v.size() != size_t(Text.Length())) Text = Str(v);
}

// Regroups the top level alone; what stands inside parentheses stays as written until
// ConditionTextToTable takes that part in its turn.
int32_t NormalizeCondition(Str& Text) {
  std::string t(Text.View());
  int32_t kind = NormalizeInternal(t, nullptr);
  Text = Str(std::string_view(t));
  return kind;
}

void GetConditionKindName(int32_t Kind, Str& Name) {
  // The order follows the ck constants, and the writers below compare captions with "NOT" and
  // "OFF", so a changed name must be changed there too.
  static const char* const names[] = {"", "NOT", "AND", "OR", "XOR", "ON", "OFF"};
  Name = Str(Kind >= 1 && Kind <= 6 ? names[Kind] : "");
}

int32_t AddConditionRow(TMFldStream& Table, int32_t Row, int32_t ParentId, const Str& PopUp,
                        const Str& GroupText, const Str& OperandText, int32_t Kind) {
  if (Row < 0) Row = AppendTreeRow(Table);
  if (!Table.IsValidRow(Row)) return 0;
  int32_t rec = Table.RecordOfRow(Row);
  Table.SetInteger(tcFGL, Row, rec);
  // The kind sits in the high word: AND, kind 2, gives 0x20010. The unsigned product keeps a large
  // Kind from overflowing.
  Table.SetInteger(tcType, Row, int32_t(uint32_t(Kind) * 0x10000u + 0x10u));
  Str name;
  GetConditionKindName(Kind, name);
  Table.SetString(tcTreeS, Row, Kind ? name : ToDisplay(OperandText.View()));
  Table.SetString(tcExtra, Row, Kind ? ToDisplay(GroupText.View()) : Str());
  // An id the row already has is kept, so its children still find it. Record 0 gets id 1 because a
  // NodeRef of 0 means no parent.
  if (Table.GetInteger(tcNodeId, Row) == 0) Table.SetInteger(tcNodeId, Row, rec + 1);
  Table.SetInteger(tcNodeRef, Row, ParentId);
  Table.SetString(tcPopUp, Row, PopUp);
  Table.SetInteger(tcNodeMode, Row, nmExpanded);
  return Table.GetInteger(tcNodeId, Row);
}

std::unique_ptr<TMFldStream> ConditionTextToTable(const TMFldStream* Current, const Str& Text,
                                                  const Str& PopUp) {
  auto table = NewConditionTable(Current);
  // Groups wait on a stack instead of the call stack; the parts of a group
  // go on in reverse so that rows come out in the order of the text.
  struct TWork {
    std::string Text;
    int32_t Parent, Depth;
  };
  std::vector<TWork> work;
  work.push_back({ToInternal(Text.View()), 0, 1});
  std::vector<std::string> parts;
  while (!work.empty()) {
    TWork w = std::move(work.back());
    work.pop_back();
    if (w.Text.empty()) continue;
    // The row made here lies at depth 257 at most, because nothing is pushed for it. The loop ends
    // without this limit as well, since each part lacks at least the operator it was split at.
    if (w.Depth > MaxConditionNesting) {
      AddConditionRow(*table, -1, w.Parent, PopUp, Str(), Str(std::string_view(w.Text)), ckOperand);
      continue;
    }
    parts.clear();
    int32_t kind = NormalizeInternal(w.Text, &parts);
    Str norm{std::string_view(w.Text)};
    if (kind == ckOperand) {
      AddConditionRow(*table, -1, w.Parent, PopUp, Str(), norm, ckOperand);
      continue;
    }
    // For "a OR b AND c" the rows come out as AND, OR, a, b, c with ids 1 to 5; the id returned
    // here becomes the parent of the parts.
    int32_t id = AddConditionRow(*table, -1, w.Parent, PopUp, norm, Str(), kind);
    for (size_t i = parts.size(); i-- > 0;)
      if (!parts[i].empty()) work.push_back({std::move(parts[i]), id, w.Depth + 1});
  }
  CarryStates(Current, *table);
  return table;
}

std::unique_ptr<TMFldStream> ConditionListToTable(const TMFldStream* Current, const Str& Text,
                                                  const TConditionConvert& Convert,
                                                  const Str& PopUp) {
  auto table = NewConditionTable(Current);
  std::string t = ToInternal(Text.View());
  // Both heads are made even for an empty list and come first, as ConditionTableToList expects two
  // top rows.
  int32_t on = AddConditionRow(*table, -1, 0, PopUp, Str(), Str(), ckOn);
  int32_t off = AddConditionRow(*table, -1, 0, PopUp, Str(), Str(), ckOff);
  std::string_view v(t);
  for (size_t pos = 0; pos <= v.size();) {
    size_t e = v.find(',', pos);
    if (e == std::string_view::npos) e = v.size();
    std::string_view item = v.substr(pos, e - pos);
    pos = e + 1;
    if (item.empty()) continue;
    bool excluded = item.front() == '*';
    if (excluded) item.remove_prefix(1);
    Str text = ToDisplay(item);
    if (Convert) text = Convert(text);
    AddConditionRow(*table, -1, excluded ? off : on, PopUp, Str(), text, ckOperand);
  }
  CarryStates(Current, *table);
  return table;
}

void ConditionTableToText(const TMFldStream& Table, bool Indent, Str& Text) {
  // The frames keep pointers into L, so it must live as long as the loop.
  TTreeLinks L = ComputeTreeLinks(Table, false);
  std::string out;
  struct TFrame {
    const std::vector<int32_t>* List;
    size_t Next;
    Str Op;
    int32_t Depth;
  };
  std::vector<TFrame> frames;
  frames.push_back({&L.Top, 0, Str(), 0});
  while (!frames.empty()) {
    TFrame& f = frames.back();
    if (f.Next >= f.List->size()) {
      frames.pop_back();
      if (!frames.empty()) out.push_back(')');
      continue;
    }
    const int32_t row = (*f.List)[f.Next];
    const size_t i = f.Next++;
    const int32_t depth = f.Depth;
    // An operator goes between two operands, but NOT goes before its first one. The frame of the
    // top rows has no operator, so several top rows are written side by side.
    if (!f.Op.Empty() && (i > 0 || f.Op == "NOT")) {
      out.push_back(' ');
      out.append(f.Op.View());
      out.push_back(' ');
      if (!(f.Op == "NOT")) out.append("\r\n");
    }
    Str caption = Table.GetString(tcTreeS, row);
    if (!L.Children[size_t(row)].empty()) {
      out.push_back('(');
      frames.push_back({&L.Children[size_t(row)], 0, caption, depth + 1}); // f is stale now
    } else {
      // Top rows have depth 0 and the operands of the top group depth 1, so in "(a OR b) AND c"
      // only b is indented, by one blank.
      if (Indent && i > 0 && depth > 1) out.append(size_t(depth - 1), ' ');
      out.push_back('(');
      out.append(caption.View());
      out.push_back(')');
    }
  }
  Text = Str(StripParens(out));
}

void ConditionTableToList(const TMFldStream& Table, const TConditionConvert& Convert, Str& Text) {
  Text = Str();
  TTreeLinks L = ComputeTreeLinks(Table, false);
  if (L.Top.size() < 2) return;
  int32_t on = L.Top[0], off = L.Top[1];
  if (Table.GetString(tcTreeS, on) == "OFF") std::swap(on, off);
  std::string out;
  auto add = [&](int32_t row, bool excluded) {
    Str c = Table.GetString(tcTreeS, row);
    if (Convert) c = Convert(c);
    if (!out.empty()) out.push_back(',');
    if (excluded) out.push_back('*');
    out.append(c.View());
  };
  // Included items come first whatever their order in the rows: "*b,a" is written back as "a,*b".
  for (int32_t r : L.Children[size_t(on)]) add(r, false);
  for (int32_t r : L.Children[size_t(off)]) add(r, true);
  Text = Str(std::string_view(out));
}
