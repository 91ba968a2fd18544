// The expression evaluator: it rewrites the one text in place, operator by
// operator, writing each result as text where the operation stood, and
// reads the final text as an integer. No expression tree is built.
//
// Operations whose result is undefined (division or mod by zero, shifts of
// 32 or more, results that are no finite number) are left in the text
// unevaluated, like operands that cannot be read.
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "text/Strut_impl.h"

using namespace strut;

namespace {

// Turns an expression such as "2*(3+4)" into an integer, and holds small string helpers for
// conversion, lists and in-place edits. EvaluateExpression first reduces bracketed parts through
// BracketWalk, then runs EvalOperators over what remains; both end in Pass, which cuts operands
// out of the text, has Compute work on them and splices the result back. TEvalContext is shared by
// all these steps. Its Values list holds texts parked behind four-byte tokens, so tokens must be
// expanded before the final text is read as a number.
enum TOpKind : uint8_t {
  opNot,
  opDiv,
  opMul,
  opMod,
  opShl,
  opShr,
  opAnd,
  opOr,
  opXor,
  opAdd,
  opSub,
  opGe,
  opLe,
  opNe,
  opGt,
  opLt,
  opEq,
  opMatch
};

// Class is a single bit that names the pass handling the operator; lower values run first, so it
// serves as precedence. In the table below a longer spelling must stand before its own prefix:
// with ">" ahead of ">=", the text "a>=b" would match ">" and leave "=" at the front of the right
// operand.
struct TOperator {
  const char* Name;
  uint8_t Len;
  uint8_t Class;
  TOpKind Kind;
  bool CaseSensitive; // text comparisons written with two apostrophes
};

// Tried in this order at every position.
constexpr TOperator Operators[] = {
    {"not", 3, 2, opNot, false}, {"/", 1, 4, opDiv, false},     {"*", 1, 4, opMul, false},
    {"mod", 3, 4, opMod, false}, {"shl", 3, 4, opShl, false},   {"shr", 3, 4, opShr, false},
    {"and", 3, 4, opAnd, false}, {"or", 2, 8, opOr, false},     {"xor", 3, 8, opXor, false},
    {"+", 1, 8, opAdd, false},   {"-", 1, 8, opSub, false},     {">=", 2, 16, opGe, false},
    {"<=", 2, 16, opLe, false},  {"<>", 2, 16, opNe, false},    {">", 1, 16, opGt, false},
    {"<", 1, 16, opLt, false},   {"=", 1, 16, opEq, false},     {"''>=", 4, 1, opGe, true},
    {"''<=", 4, 1, opLe, true},  {"''<>", 4, 1, opNe, true},    {"''>", 3, 1, opGt, true},
    {"''<", 3, 1, opLt, true},   {"''=*", 4, 1, opMatch, true}, {"''=", 3, 1, opEq, true},
    {"'>=", 3, 1, opGe, false},  {"'<=", 3, 1, opLe, false},    {"'<>", 3, 1, opNe, false},
    {"'>", 2, 1, opGt, false},   {"'<", 2, 1, opLt, false},     {"'=*", 3, 1, opMatch, false},
    {"'=", 2, 1, opEq, false},
};

// Decides how far an operand reaches to either side of an operator. Signs are absent on purpose,
// since "+" and "-" may also be operators; Pass decides separately when one belongs to a number.
bool IsOperandChar(uint8_t c) {
  return c == '$' || c == '.' || (c >= '0' && c <= '9') || c == '@' || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z') || c == '\\' || c == '_';
}

// Quick filter ahead of the table search. A new operator needs its first character here, in both
// cases for a letter, or MatchOperator will not find it.
bool CanBeginOp(uint8_t c) {
  switch (c) {
  case '\'':
  case '*':
  case '+':
  case '-':
  case '/':
  case '<':
  case '=':
  case '>':
  case 'A':
  case 'M':
  case 'N':
  case 'O':
  case 'S':
  case 'X':
  case 'a':
  case 'm':
  case 'n':
  case 'o':
  case 's':
  case 'x': return true;
  default: return false;
  }
}

// The operator at t[i] (i < hi), or null.
const TOperator* MatchOperator(const uint8_t* t, int32_t i, int32_t hi) {
  if (t[i] >= 0x80 || !CanBeginOp(t[i])) return nullptr;
  for (const TOperator& op : Operators) {
    // The whole name must fit before hi, so the comparison below cannot read past the end.
    if (i + op.Len > hi) continue;
    bool ok = true;
    for (int k = 0; k < op.Len && ok; ++k)
      ok = LowerAscii(t[i + k]) == static_cast<uint8_t>(op.Name[k]);
    if (ok) return &op;
  }
  return nullptr;
}

// State shared by one evaluation. Values is only appended to while operators run, which keeps the
// indexes in tokens already written valid.
struct TEvalContext {
  TExprCallback Callback = nullptr;
  void* User = nullptr;
  const void* Table = nullptr;
  uint32_t TableFlags = 0;
  TStrArray Values;
  Str Name; // left operand of an operator at the very start, when not inserted
  int32_t Operations = 0;
};

// A value token: 0x01, index + 1 (16-bit little-endian), 0x01, naming a
// slot that exists.
int32_t TokenAt(const uint8_t* t, int32_t i, int32_t hi, const TStrArray& values) {
  if (i + 4 > hi || t[i] != 1 || t[i + 3] != 1) return -1;
  // The stored number is one above the index: bytes 1, 2, 0, 1 name index 1. A stored 0 gives -1
  // and is refused, as is a number beyond the list, so such bytes count as ordinary text.
  int32_t idx = (t[i + 1] | t[i + 2] << 8) - 1;
  return idx >= 0 && idx < static_cast<int32_t>(values.size()) ? idx : -1;
}

// The operand text with its tokens replaced by their values.
Str Expand(const uint8_t* t, int32_t from, int32_t to, const TStrArray& values) {
  Str out;
  // Start of the plain text not yet copied. It is flushed when a token is met and once more at the
  // end; inserted values are not searched for further tokens.
  int32_t run = from;
  for (int32_t i = from; i < to;) {
    int32_t idx = TokenAt(t, i, to, values);
    if (idx < 0) {
      ++i;
      continue;
    }
    out += Str(t + run, i - run);
    out += values[idx];
    i += 4;
    run = i;
  }
  out += Str(t + run, to - run);
  return out;
}

Str Trimmed(const Str& s) {
  int32_t a = 0, b = s.Length();
  while (a < b && IsWhite(s[a])) ++a;
  while (b > a && IsWhite(s[b - 1])) --b;
  return Str(s.c_str() + a, b - a);
}

// An integer fills both Int and Real, so it suits bitwise and arithmetic operators alike. A
// fraction fills only Real, which is why ReadOperand refuses it for operators that work on Int.
struct TOperand {
  bool IsInt = false;
  bool IsBool = false;
  int32_t Int = 0;
  long double Real = 0;
};

// Reads an operand: the boolean words first, then the caller's table,
// then an integer; a number that is no integer only when Real is allowed.
bool ReadOperand(const Str& text, TEvalContext& ctx, bool allowReal, TOperand& v) {
  int32_t status = 0;
  Str s = Trimmed(text);
  if (s.Empty()) return false;
  // Zero is a valid value, so success is judged by status and not by the returned number.
  int32_t x = TextToValue(s, 0, 4, ctx.Table, ctx.TableFlags, status);
  if (status) {
    v.IsInt = true;
    v.Int = x;
    v.Real = x;
    v.IsBool = SameStr(s, Str("TRUE")) || SameStr(s, Str("FALSE"));
    return true;
  }
  if (!allowReal) return false;
  double d;
  if (!StrToFloatDot(s, d, 0)) return false;
  v.Real = d;
  return true;
}

// Narrowing to double and printing 15 significant digits hides binary noise: 0.1+0.2 comes out as
// "0.3".
Str FormatReal(long double r) {
  Str s;
  FloatToStrDot(s, static_cast<double>(r));
  return s;
}

// Evaluates one operation; false leaves it in the text.
bool Compute(const TOperator& op, const Str& left, const Str& right, TEvalContext& ctx, Str& out) {
  // Text comparisons use the trimmed operands as they are, without reading them as numbers.
  // Relation is 1 for equal, 2 for less and 3 for greater; for a match the right operand is the
  // mask.
  if (op.Class == 1) {
    Str a = Trimmed(left), b = Trimmed(right);
    bool r;
    if (op.Kind == opMatch) {
      r = MatchesMaskText(a, b, !op.CaseSensitive);
    } else {
      TCompareResult o;
      CompareStrEx(a, b, 0, 4 | (op.CaseSensitive ? 1 : 0), o);
      switch (op.Kind) {
      case opGe: r = o.Relation == 1 || o.Relation == 3; break;
      case opLe: r = o.Relation == 1 || o.Relation == 2; break;
      case opNe: r = o.Relation != 1; break;
      case opGt: r = o.Relation == 3; break;
      case opLt: r = o.Relation == 2; break;
      default: r = o.Relation == 1; break;
      }
    }
    out = Str(r ? "TRUE" : "FALSE");
    return true;
  }
  bool intOnly = op.Kind == opNot || op.Kind == opShl || op.Kind == opShr || op.Kind == opAnd ||
                 op.Kind == opOr || op.Kind == opXor;
  TOperand a, b;
  // "not" has no left operand, so a keeps its defaults and cannot make the result a boolean word
  // through IsBool.
  if (op.Kind != opNot && !ReadOperand(left, ctx, !intOnly, a)) return false;
  if (!ReadOperand(right, ctx, !intOnly, b)) return false;
  if (intOnly) {
    // Unsigned operands make the right shift fill with zeros: -1 shr 28 gives 15. The result is
    // turned back to signed when written, so 1 shl 31 appears as -2147483648.
    uint32_t x = static_cast<uint32_t>(a.Int), y = static_cast<uint32_t>(b.Int);
    uint32_t r;
    switch (op.Kind) {
    case opNot: r = ~y; break;
    case opShl:
    case opShr:
      if (b.Int < 0 || b.Int >= 32) return false;
      r = op.Kind == opShl ? x << y : x >> y;
      break;
    case opAnd: r = x & y; break;
    case opOr: r = x | y; break;
    default: r = x ^ y; break;
    }
    // Logic on TRUE or FALSE answers with a word, any nonzero result being TRUE. Shifts answer
    // with a number even when an operand was a word.
    bool boolWord = op.Kind != opShl && op.Kind != opShr && (a.IsBool || b.IsBool);
    if (boolWord)
      out = Str(r ? "TRUE" : "FALSE");
    else
      BoolToText(static_cast<int32_t>(r), 0, out);
    return true;
  }
  long double x = a.Real, y = b.Real, r;
  switch (op.Kind) {
  case opDiv:
    if (y == 0) return false;
    r = x / y;
    break;
  case opMod:
    if (y == 0) return false;
    // The remainder takes the sign of the left operand and may be a fraction: -7 mod 3 is -1, and
    // 5.5 mod 2 is 1.5.
    r = std::fmod(x, y);
    break;
  case opMul: r = x * y; break;
  case opAdd: r = x + y; break;
  case opSub: r = x - y; break;
  default: {
    bool c;
    switch (op.Kind) {
    case opGe: c = x >= y; break;
    case opLe: c = x <= y; break;
    case opNe: c = x != y; break;
    case opGt: c = x > y; break;
    case opLt: c = x < y; break;
    default: c = x == y; break;
    }
    out = Str(c ? "TRUE" : "FALSE");
    return true;
  }
  }
  // Checked after narrowing to double, because a long double may hold a value that becomes
  // infinite there. Exceeding 32 bits is no failure here: 2147483647+1 yields "2147483648".
  if (!std::isfinite(static_cast<double>(r))) return false;
  out = FormatReal(r);
  return true;
}

// One pass over S for the operators of one class; true when it changed S.
bool Pass(Str& S, uint8_t Class, TEvalContext& ctx) {
  bool changed = false;
  int32_t i = 0;
  while (i < S.Length()) {
    // Fetched anew in each round, since a splice changes the text and may move its storage.
    const uint8_t* t = reinterpret_cast<const uint8_t*>(S.c_str());
    int32_t hi = S.Length();
    // Tokens are skipped whole because their number bytes can look like operators: index 42 is
    // stored as 43, the code of "+".
    if (TokenAt(t, i, hi, ctx.Values) >= 0) {
      i += 4;
      continue;
    }
    const TOperator* op = MatchOperator(t, i, hi);
    if (!op) {
      ++i;
      continue;
    }
    // Skipping the full length keeps the tail from being read as another operator, such as the "*"
    // in "''=*" during the multiplication pass.
    if (op->Class != Class) {
      i += op->Len;
      continue;
    }
    int32_t opEnd = i + op->Len;
    int32_t ls = i, re;
    Str left, right;
    bool useName = false;
    // A text comparison takes everything before and after it as operands, blanks and other
    // operators included, so its result replaces the entire text.
    if (op->Class == 1) {
      ls = 0;
      re = hi;
      left = Expand(t, 0, i, ctx.Values);
      if (!ctx.Name.Empty() && Trimmed(left).Empty()) {
        left = ctx.Name;
        useName = true;
      }
      right = Expand(t, opEnd, hi, ctx.Values);
    } else {
      if (op->Kind != opNot) {
        // Finds the left operand by walking back over blanks, then over one token or a run of
        // operand characters. In "10-2*3" the "-" stays outside the operand "2", because an
        // operand character precedes it; in "-2*3" it is taken along.
        int32_t j = i;
        while (j > 0 && IsWhite(t[j - 1])) --j;
        int32_t end = j;
        if (j >= 4 && TokenAt(t, j - 4, hi, ctx.Values) >= 0) {
          j -= 4;
        } else {
          while (j > 0 && IsOperandChar(t[j - 1])) --j;
          if (j > 0 && j < end && (t[j - 1] == '+' || t[j - 1] == '-')) {
            // A sign belongs to the number behind the text's start, an
            // operator or an opening bracket.
            int32_t m = j - 1;
            while (m > 0 && IsWhite(t[m - 1])) --m;
            if (m == 0 || !(IsOperandChar(t[m - 1]) || t[m - 1] == 1 || t[m - 1] == ')')) --j;
          }
        }
        // Nothing stands to the left. At the text's start the held-back name can fill the gap;
        // otherwise this is no binary operation, as with the "-" of "-3+2", and the scan goes on.
        if (j == end) {
          if (j == 0 && !ctx.Name.Empty()) {
            left = ctx.Name;
            useName = true;
          } else {
            i = opEnd;
            continue;
          }
        } else {
          left = Expand(t, j, end, ctx.Values);
        }
        ls = useName ? i : j;
      }
      int32_t j = opEnd;
      while (j < hi && IsWhite(t[j])) ++j;
      int32_t rs = j;
      if (TokenAt(t, j, hi, ctx.Values) >= 0) {
        j += 4;
      } else {
        while (j < hi && (t[j] == '+' || t[j] == '-')) ++j;
        int32_t digits = j;
        while (j < hi && IsOperandChar(t[j])) ++j;
        if (j == digits) {
          i = opEnd;
          continue;
        }
      }
      re = j;
      right = Expand(t, rs, re, ctx.Values);
    }
    Str result;
    if (!Compute(*op, left, right, ctx, result)) {
      i = opEnd;
      continue;
    }
    // A result that a later pass could read as operators (an exponent
    // form) is parked in the value list.
    for (int32_t k = 1; k < result.Length(); ++k)
      if (!IsOperandChar(result[k])) {
        Str token;
        AddValueToken(result, ctx.Values, token);
        result = token;
        break;
      }
    // The name is given up only once an operation has used it; after a failed one it remains
    // available to a later operator.
    if (useName) ClearStr(ctx.Name);
    Splice(S, ls, re - ls, result.c_str(), result.Length());
    i = ls + result.Length();
    changed = true;
    ++ctx.Operations;
  }
  return changed;
}

// Runs the classes by precedence over the same text: "1+2*3=7" becomes "1+6=7", then "7=7", then
// "TRUE". For "not not 1" the first run yields "not -2" and the second "1".
void EvalOperators(Str& S, TEvalContext& ctx) {
  static constexpr uint8_t classes[] = {1, 2, 4, 8, 16};
  for (uint8_t c : classes) {
    // 'not not 1': the pass of "not" runs again while it changes the text;
    // each run removes an operator, so the text bounds the repeats.
    int32_t guard = S.Length() + 1;
    while (Pass(S, c, ctx) && c == 2 && --guard > 0) {
    }
  }
}

Str ReplaceTokens(const Str& S, const TStrArray& values) {
  return Expand(reinterpret_cast<const uint8_t*>(S.c_str()), 0, S.Length(), values);
}

// Returns the stop bit of the last callback.
bool BracketWalk(Str& Text, int32_t Position, uint32_t Flags, TEvalContext& ctx) {
  bool moveOn = Flags & efMoveOn;
  int32_t from = Position < 0 ? 0 : Position;
  if (!(Flags & efNoBrackets)) {
    int32_t scan = from;
    for (;;) {
      const char* t = Text.c_str();
      int32_t len = Text.Length();
      if (scan >= len) break;
      const void* cp = std::memchr(t + scan, ')', static_cast<size_t>(len - scan));
      int32_t close = cp ? static_cast<int32_t>(static_cast<const char*>(cp) - t) : -1;
      int32_t open = -1;
      int32_t limit = close >= 0 ? close : len;
      for (int32_t k = limit - 1; k >= scan; --k)
        if (t[k] == '(') {
          open = k;
          break;
        }
      if (close < 0) {
        // Only with 0x04 an unclosed bracket takes the rest of the text.
        if (!moveOn || open < 0) break;
        close = len;
      }
      if (open < 0) {
        scan = close + 1; // a stray ')'
        continue;
      }
      int32_t partEnd = close < len ? close + 1 : len;
      Str part(t + open + 1, close - open - 1);
      // Bit 1 evaluates the part and writes it back, bit 2 writes it back, and bit 4 ends the walk
      // after any write. Without a callback each part is evaluated and written.
      uint32_t r = 3;
      if (ctx.Callback)
        r = ctx.Callback(Text, part, {open, partEnd - open}, Flags, 0, ctx.Values, ctx.User);
      if ((r & 1) && !(Flags & efNoOperators)) EvalOperators(part, ctx);
      bool written = r & 3;
      if (written) Splice(Text, open, partEnd - open, part.c_str(), part.Length());
      if (r & 4) return true;
      // With efMoveOn the walk ends after the first part that was given for evaluation.
      if (moveOn && (r & 1)) break;
      // Restart from the start after a write; a part left in place is
      // passed over, so the walk always ends.
      scan = (moveOn || !written) ? (written ? open + part.Length() : partEnd) : from;
    }
  }
  if (!ctx.Callback) return false;
  // The callback finally gets the whole text, marked by the position {-1, -1}. It works on a copy,
  // which replaces Text only when bit 1 or 2 is returned.
  Str whole = Text;
  uint32_t r = ctx.Callback(Text, whole, {-1, -1}, Flags, 1, ctx.Values, ctx.User);
  if ((r & 1) && !(Flags & efNoOperators)) EvalOperators(whole, ctx);
  if (r & 3) Text = whole;
  return (r & 4) != 0;
}

// A table entry whose name starts the text as a whole word.
bool TableWord(const char* s, int32_t len, const void* table, uint32_t tableFlags, int32_t& id,
               int32_t& nameLen) {
  if (!table) return false;
  Str z(s, len); // zero-terminated copy: the lookup reads up to the terminator
  intptr_t e = FindInStrTable(z.c_str(), table, -1, 0, 0, 1 | 2 | 8 | (tableFlags & 0x60));
  if (!e) return false;
  // The table flags decide how the entry at the returned address is laid out; 0x40 takes
  // precedence over 0x20.
  if (tableFlags & 0x40) {
    auto* r = reinterpret_cast<const TStrRefEntry*>(e);
    id = r->Id;
    nameLen = r->Name.Length();
  } else if (tableFlags & 0x20) {
    auto* r = reinterpret_cast<const TStrVarEntry*>(e);
    id = r->Id;
    nameLen = r->Name->Length();
  } else {
    // Packed entry: a length byte, the name, then a 32-bit id with its lowest byte first. For a
    // three-letter name the id lies at offsets 4 to 7. Reading it by bytes avoids any need for
    // alignment.
    auto* p = reinterpret_cast<const uint8_t*>(e);
    nameLen = p[0];
    const uint8_t* q = p + 1 + nameLen;
    id = static_cast<int32_t>(uint32_t(q[0]) | uint32_t(q[1]) << 8 | uint32_t(q[2]) << 16 |
                              uint32_t(q[3]) << 24);
  }
  return true;
}

// Validates a decimal fraction with '.' (optional sign and exponent,
// blanks around) and converts it independently of the locale.
bool ParseDecimal(const char* p, int32_t len, double& v) {
  int32_t a = 0, b = len;
  while (a < b && IsWhite(static_cast<uint8_t>(p[a]))) ++a;
  while (b > a && IsWhite(static_cast<uint8_t>(p[b - 1]))) --b;
  int32_t i = a;
  if (i < b && (p[i] == '+' || p[i] == '-')) ++i;
  // Counts digits on both sides of the point, so ".5" and "5." pass while "." alone fails.
  // Requiring a digit also keeps out words such as "inf" and "nan", which from_chars would accept.
  int32_t digits = 0;
  while (i < b && p[i] >= '0' && p[i] <= '9') ++i, ++digits;
  if (i < b && p[i] == '.') {
    ++i;
    while (i < b && p[i] >= '0' && p[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < b && (p[i] == 'e' || p[i] == 'E')) {
    ++i;
    if (i < b && (p[i] == '+' || p[i] == '-')) ++i;
    int32_t ed = 0;
    while (i < b && p[i] >= '0' && p[i] <= '9') ++i, ++ed;
    if (ed == 0) return false;
  }
  if (i != b) return false;
  const char* s = p + a;
  // from_chars accepts a leading "-" but not a leading "+".
  if (*s == '+') ++s;
  auto res = std::from_chars(s, p + b, v);
  return res.ec == std::errc() && res.ptr == p + b && std::isfinite(v);
}

} // namespace

// Used when byte sizes are formatted; numbers in expressions are read with "." whatever is set
// here.
char FormatDecimalSeparator = '.';

bool strut::MatchesMaskText(const Str& S, const Str& Mask, bool IgnoreCase) {
  return MatchesMask(S, 0, -1, Mask, IgnoreCase ? 2 : 0) == 1;
}

void AddValueToken(const Str& Value, TStrArray& ValueList, Str& Token) {
  // Slot numbers run from 1 to 65535 to fit the token's two bytes.
  if (ValueList.size() >= 0xFFFF) {
    Token = Value; // no slot number left: the value stands as it is
    return;
  }
  ValueList.push_back(Value);
  uint32_t n = static_cast<uint32_t>(ValueList.size());
  char t[4] = {1, static_cast<char>(n & 0xFF), static_cast<char>(n >> 8), 1};
  // The length is passed explicitly because a token may contain a zero byte: the third value gives
  // 1, 3, 0, 1.
  Token = Str(t, 4);
}

// Steps over each other operator as a whole, as Pass does, and stops at the first text comparison.
int32_t HasStringComparison(const Str& Text) {
  const uint8_t* t = reinterpret_cast<const uint8_t*>(Text.c_str());
  int32_t hi = Text.Length();
  for (int32_t i = 0; i < hi;) {
    const TOperator* op = MatchOperator(t, i, hi);
    if (!op) {
      ++i;
      continue;
    }
    if (op->Class == 1) return 1;
    i += op->Len;
  }
  return 0;
}

// The text must be one value and nothing else apart from blanks around it; otherwise Default is
// returned and Status stays 0. A table word followed by more text fails too and is not tried again
// as a number.
int32_t TextToValue(const Str& Text, int32_t Default, uint32_t Flags, const void* Table,
                    uint32_t TableFlags, int32_t& Status) {
  Status = 0;
  const char* p = Text.c_str();
  int32_t len = Text.Length();
  int32_t i = 0;
  while (i < len && IsWhite(static_cast<uint8_t>(p[i]))) ++i;
  if (i >= len) return Default;
  int32_t id = 0, nameLen = 0;
  bool viaTable = false;
  // Flag 1 alone consults just the boolean words, flag 4 the boolean words and then Table, and
  // neither flag Table alone.
  bool boolFirst = Flags & (1 | 4);
  if (boolFirst)
    viaTable = TableWord(p + i, len - i, BoolStrTable, 0, id, nameLen);
  else
    viaTable = TableWord(p + i, len - i, Table, TableFlags, id, nameLen);
  if (!viaTable && boolFirst && (Flags & 4) && Table)
    viaTable = TableWord(p + i, len - i, Table, TableFlags, id, nameLen);
  int32_t value, end;
  if (viaTable) {
    value = id;
    // Flag 1 without 2 reduces the id to its lowest bit, so -1 becomes 1.
    if ((Flags & 1) && !(Flags & 2)) value &= 1;
    end = i + nameLen;
  } else {
    // A run of signs counts as one: "--" is "+".
    bool neg = false;
    while (i < len && (p[i] == '+' || p[i] == '-')) {
      if (p[i] == '-') neg = !neg;
      ++i;
    }
    end = i;
    while (end < len && !IsWhite(static_cast<uint8_t>(p[end]))) ++end;
    if (end == i) return Default;
    Str num = neg ? Str("-") + Str(p + i, end - i) : Str(p + i, end - i);
    if (num.Length() > 1 && num[0] == '-' && num[1] == '$') {
      // A sign before a hexadecimal number: negate its value.
      if (!ParseInt(num.c_str() + 1, num.Length() - 1, value)) return Default;
      // Negating as unsigned avoids signed overflow, which the value -2147483648 would otherwise
      // cause.
      value = static_cast<int32_t>(0u - static_cast<uint32_t>(value));
    } else if (!ParseInt(num.c_str(), num.Length(), value)) {
      return Default;
    }
  }
  while (end < len && IsWhite(static_cast<uint8_t>(p[end]))) ++end;
  if (end != len) return Default;
  Status = 1;
  return value;
}

void BoolToText(int32_t Value, uint32_t Flags, Str& Text) {
  if (Flags & 1) {
    Text = Str(Value ? "TRUE" : "FALSE");
    return;
  }
  char buf[16];
  int n = std::snprintf(buf, sizeof buf, "%d", Value);
  Text = Str(buf, n);
}

// Value is set on both paths, so a partial conversion does not reach the caller.
bool StrToFloatDot(const Str& Text, double& Value, double Default) {
  if (!Text.Empty() && ParseDecimal(Text.c_str(), Text.Length(), Value)) return true;
  Value = Default;
  return false;
}

void FloatToStrDot(Str& Text, double Value) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.15G", Value);
  // C writes "1E+20" and "1E-05"; the system's general format "1E20" and
  // "1E-5".
  char out[48];
  int o = 0;
  for (int i = 0; buf[i]; ++i) {
    out[o++] = buf[i];
    if (buf[i] == 'E') {
      ++i;
      // A minus is kept, a plus dropped, and leading zeros go as long as another digit follows.
      if (buf[i] == '-') out[o++] = '-';
      if (buf[i] == '+' || buf[i] == '-') ++i;
      while (buf[i] == '0' && buf[i + 1]) ++i;
      // Steps back one, since the loop's own increment would otherwise skip the first exponent
      // digit.
      --i;
    }
  }
  Text = Str(out, o);
}

void FormatByteSize(Str& Text, uint64_t Size) {
  long double x = static_cast<long double>(Size);
  int count = 0;
  // Gb is the largest unit: dividing further would show terabytes as "Gb".
  while (x >= 1024 && count < 3) {
    x /= 1024;
    ++count;
  }
  uint64_t whole = static_cast<uint64_t>(x);
  // Cut off, not rounded, so it stays within 0 to 99 and cannot carry into the whole part. 1536
  // gives "1.50 Kb"; 1029 has a fraction below one hundredth and gives "1 Kb".
  int frac = static_cast<int>((x - static_cast<long double>(whole)) * 100);
  char buf[48];
  int n = std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(whole));
  if (frac != 0)
    n += std::snprintf(buf + n, sizeof buf - n, "%c%02d", FormatDecimalSeparator, frac);
  static const char* const units[] = {"", " Kb", " Mb", " Gb"};
  std::snprintf(buf + n, sizeof buf - n, "%s", units[count > 3 ? 3 : count]);
  Text = Str(buf);
}

// A doubled "&" yields one and a single "&" vanishes, even at the end: "&Save && Exit" becomes
// "Save & Exit". The result is built apart, so Caption and Text may be the same string.
void StripAccelChars(const Str& Caption, Str& Text) {
  Str out;
  const char* p = Caption.c_str();
  int32_t n = Caption.Length();
  for (int32_t i = 0; i < n; ++i) {
    if (p[i] == '&') {
      if (i + 1 < n && p[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += p[i];
  }
  Text = out;
}

namespace {
// Growing the engine's buffer grows the string behind it; the string's
// block is the buffer's storage, so no copy is made.
void StrEditResize(TMemBufInfo& Buffer, int32_t NewCapacity, uint32_t) {
  auto& info = reinterpret_cast<TStrEditInfo&>(Buffer); // Buffer is the first member
  if (NewCapacity > info.Limit) EmmRaiseOutOfSpace(SmmOutOfSpace, NewCapacity, info.Limit);
  // Bytes up to Size are content; those beyond are zeroed after growing.
  int32_t keep = Buffer.Size;
  SetStrLength(*info.Target, NewCapacity);
  if (NewCapacity > keep && NewCapacity > 0)
    std::memset(info.Target->Unique() + keep, 0, size_t(NewCapacity - keep));
  // The string's block may have moved, so the old data pointer must not be used any longer.
  Buffer.Data = reinterpret_cast<uint8_t*>(info.Target->Unique());
}
} // namespace

// Opens Text for in-place editing. Info keeps a pointer to Text, which must therefore stay alive
// and at the same address until FinishStrEdit. Unique gives the string a block of its own before
// it is written to.
void InitStrEditInfo(TStrEditInfo& Info, Str& Text, int32_t Limit) {
  static_assert(std::is_standard_layout_v<TStrEditInfo>);
  Info = TStrEditInfo();
  int32_t len = Text.Length();
  Info.Buffer.Data = reinterpret_cast<uint8_t*>(Text.Unique());
  Info.Buffer.Size = len;
  Info.Buffer.Capacity = len;
  Info.Buffer.Count = len;
  Info.Buffer.ItemSize = 1;
  Info.Buffer.OnResize = StrEditResize;
  // A limit below the present length is raised to it, so the existing text fits.
  Info.Limit = Limit < len ? len : Limit;
  Info.WorkLength = len;
  Info.Target = &Text;
}

// Ends the edit and needs the string Info was opened on. Growth makes the string as long as the
// buffer's capacity, so it has to be cut back to the bytes in use.
void FinishStrEdit(TStrEditInfo& Info, Str& Text) {
  SetStrLength(Text, Info.Buffer.Size);
  Info.Buffer.Data = reinterpret_cast<uint8_t*>(const_cast<char*>(Text.Ptr()));
  Info.Buffer.Capacity = Info.Buffer.Size;
  Info.WorkLength = Info.Buffer.Size;
}

void ReplaceAllText(Str& Text, const Str& Old, const Str& New, uint32_t Flags) {
  if (Text.Empty() || Old.Empty()) return;
  Str keepNew(New); // New may be Text itself, whose block the edit changes
  // Copying a Str can share its block, so equal pointers call for a real copy by address and
  // length. The same holds for Old below.
  if (keepNew.Ptr() == Text.Ptr()) keepNew = Str(New.Ptr(), New.Length());
  Str keepOld(Old.Ptr() == Text.Ptr() ? Str(Old.Ptr(), Old.Length()) : Old);
  TStrEditInfo info;
  InitStrEditInfo(info, Text, INT32_MAX - 64);
  ReplaceAllMatches(nullptr, nullptr, nullptr, Flags, keepNew.Length(), keepOld.Length(), -1, 0,
                    keepNew.Ptr(), keepOld.Ptr(), info.Buffer);
  FinishStrEdit(info, Text);
}

// With Step -1 the search runs backwards from Address. Null is returned when all Count characters
// are blank, when Count is not positive, or for any other step.
const char* SkipWhiteSpace(const char* Address, int32_t Count, int32_t Step) {
  if (!Address || (Step != 1 && Step != -1)) return nullptr;
  for (int32_t i = 0; i < Count; ++i, Address += Step)
    if (!IsWhite(static_cast<uint8_t>(*Address))) return Address;
  return nullptr;
}

// The lowest byte is the first character and a zero byte ends the text: 0x00434241 gives "ABC",
// and 0 gives an empty string.
void StrFromPackedChars(uint32_t Packed, Str& Text) {
  char c[4];
  int n = 0;
  while (n < 4 && ((Packed >> (8 * n)) & 0xFF)) {
    c[n] = static_cast<char>(Packed >> (8 * n));
    ++n;
  }
  Text = Str(c, n);
}

bool FindWordInText(const Str& Text, int32_t Position, uint32_t Mode, TWordInfo& Word) {
  return FindWordAt(Text.c_str(), Text.Length(), Position, Mode, Word);
}

int32_t AddStrToStrArray(TStrArray& Array, const Str& Text) {
  Array.push_back(Text);
  return static_cast<int32_t>(Array.size()) - 1;
}

void GetStrArrayItem(const TStrArray& Array, int32_t Index, Str& Text) {
  int32_t n = static_cast<int32_t>(Array.size());
  // A negative index means the last item. In an empty array it remains -1, so the text is cleared.
  if (Index < 0) Index = n - 1;
  if (Index < 0 || Index >= n)
    ClearStr(Text);
  else
    Text = Array[static_cast<size_t>(Index)];
}

int32_t StrArrayCount(const TStrArray& Array) {
  return static_cast<int32_t>(Array.size());
}

void ClearStrArray(TStrArray& Array) {
  Array.clear();
}

// Text is left holding the reduced expression, even when Default is returned. "7/2" leaves "3.5"
// in Text and returns 4.
int32_t EvaluateExpression(Str& Text, int32_t Position, int32_t Default, uint32_t Flags,
                           const Str& Name, TExprCallback Callback, void* User,
                           const void* ValueTable) {
  TEvalContext ctx;
  ctx.Callback = Callback;
  ctx.User = User;
  ctx.Table = ValueTable;
  ctx.TableFlags = Flags & (efTableRefs | efTableVars);
  Str name = Name;
  bool textCompare = false;
  if (!(name.Empty() && (!(Flags & efSkipBracketsOnTextCompare) || (Flags & efInsertName))))
    textCompare = HasStringComparison(Text) != 0;
  // Name normally becomes part of the text: "5" before "+3" gives "5+3". For a text comparison
  // without efInsertName it stays outside, where its letters are not searched for operators, and
  // serves as the missing left operand.
  if (!name.Empty() && ((Flags & efInsertName) || !textCompare)) {
    int32_t at = Position < 0 ? 0 : (Position > Text.Length() ? Text.Length() : Position);
    Splice(Text, at, 0, name.c_str(), name.Length());
    ClearStr(name);
  }
  bool stop = false;
  // In a text comparison brackets may belong to the compared text, so the flag leaves them
  // untouched.
  if (!((Flags & efSkipBracketsOnTextCompare) && textCompare))
    stop = BracketWalk(Text, Position, Flags, ctx);
  // Set only after the brackets are done; otherwise a bracketed part starting with an operator
  // could use up the name.
  ctx.Name = name;
  if (!stop && !(Flags & efNoOperators)) EvalOperators(Text, ctx);
  Text = ReplaceTokens(Text, ctx.Values);
  int32_t status;
  int32_t v = TextToValue(Text, Default, 4, ValueTable, ctx.TableFlags, status);
  if (status) return v;
  double d;
  if (!StrToFloatDot(Text, d, 0)) return Default;
  double r = std::nearbyint(d); // halves to the even neighbour
  // Written as a negated range test so that NaN would fail as well. A result such as 2147483648
  // gives Default.
  if (!(r >= INT32_MIN && r <= INT32_MAX)) return Default;
  return static_cast<int32_t>(r);
}
