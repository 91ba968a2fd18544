/*
 * Checks the expression evaluator, the value parsers and formatters, and the small text routines
 * against literal expectations. Expressions mostly go through one helper that evaluates a copy in
 * place and hands back both results, the integer and the rewritten text, because an operation that
 * was not carried out shows in either. The callback cases call the evaluator directly, since they
 * need the edited string and the log the callback wrote. The tests share nothing but a constant
 * table of names, so they can run in any order.
 */
#include "text/Strut.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TEval {
  int32_t value;
  std::string text;
};

// The evaluator edits its argument, so the text is read from t after the call. The unusual default
// -999 makes a default result stand out from a computed one.
TEval Eval(const char* expr, int32_t def = -999, uint32_t flags = 0, const char* name = nullptr,
           TExprCallback cb = nullptr, void* user = nullptr, const void* table = nullptr) {
  Str t(expr);
  int32_t v = EvaluateExpression(t, 0, def, flags, Str(name), cb, user, table);
  return {v, std::string(t.View())};
}

// Names that stand for numbers once the table is passed in: TEN * WIN64 becomes 10 * 64 = 640.
constexpr TStrTableEntry ConstEntries[] = {{"WIN64", 64}, {"TEN", 10}};
constexpr auto Consts = MakeStrTable<StrTableBytes(ConstEntries)>(ConstEntries);

} // namespace

TEST(Expression, OperatorsPrecedenceAndResults) {
  struct Case {
    const char* expr;
    int32_t value;
    const char* text; // null: not checked
  } cases[] = {
      {"1+2*3", 7, "7"},
      {"(1+2)*3", 9, "9"},
      {"7 mod 4 = 3", -1, "TRUE"},
      {"2 > 1 and 3 > 2", 0, "FALSE"}, // 'and' binds before the comparisons
      {"(2 > 1) and (3 > 2)", -1, "TRUE"},
      {"not FALSE", -1, "TRUE"},
      {"not 0", -1, "-1"},
      {"not not 1", 1, "1"},
      {"10 / 4", 2, "2.5"},
      {"5 / 2", 2, "2.5"}, // halves go to the even neighbour
      {"7 / 2", 4, "3.5"},
      {"1-2-3", -4, "-4"},
      {"2-3*4", -10, "-10"},
      {"5 - -3", 8, "8"},
      {"-3 * 2", -6, "-6"},
      {"3*-2", -6, "-6"},
      {"$10 + 1", 17, "17"},
      {"1 shl 4 or 1", 17, "17"},
      {"-1 shr 28", 15, "15"},
      {"6 xor 3", 5, "5"},
      {"TRUE and 0", 0, "FALSE"},
      {"((1+1)*(2+2))", 8, "8"},
      {"2.5 * 2 >= 5", -1, "TRUE"},
      {"1 <> 1", 0, "FALSE"},
      {"TEN * WIN64", 640, "640"},
  };
  // The integer is rounded with ties to even, so 2.5 gives 2 and 3.5 gives 4, while the text keeps
  // the fraction. -1 shr 28 works on the unsigned bits: 0xFFFFFFFF moved right by 28 leaves 15. In
  // the 'and' case without brackets, 1 and 3 is 1, then 2 > 1 is TRUE (-1), and -1 > 2 is FALSE.
  for (const Case& c : cases) {
    TEval e = Eval(c.expr, -999, 0, nullptr, nullptr, nullptr, Consts.Data);
    EXPECT_EQ(e.value, c.value) << c.expr << " -> " << e.text;
    if (c.text) {
      EXPECT_EQ(e.text, c.text) << c.expr;
    }
  }
}

TEST(Expression, TextComparisons) {
  struct Case {
    const char* expr;
    int32_t value;
  } cases[] = {
      {"abc '= ABC", -1},          {"abc ''= ABC", 0}, {"Setup.exe '=* *.EXE", -1},
      {"Setup.exe ''=* *.EXE", 0}, {"abc '< abd", -1}, {"b '>= a", -1},
      {"a b c '<> a b c", 0},      {"x-1 '= x-1", -1}, {"'= ", -1},
  };
  // One quote in front of the operator ignores case, two compare exactly, and a '*' behind it
  // makes the right side a mask. Two empty operands are equal.
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expr).value, c.value) << c.expr;
  EXPECT_EQ(HasStringComparison(Str("a '= b")), 1);
  EXPECT_EQ(HasStringComparison(Str("a = b")), 0);
}

TEST(Expression, UndefinedOperationsStayUnevaluated) {
  struct Case {
    const char* expr;
    const char* text;
  } cases[] = {
      {"1/0", "1/0"},
      {"7 mod 0", "7 mod 0"},
      {"1 shl 32", "1 shl 32"},
      {"1 shr -1", "1 shr -1"},
      {"hello", "hello"},
      {"1e308 * 1e308", "1e308 * 1e308"},
      {"2147483647 + 1", "2147483648"},
  };
  // An operation without a result leaves its text as written and yields the default. The last case
  // does compute, but 2147483648 exceeds the 32-bit range, so the text changes while the integer
  // stays the default.
  for (const Case& c : cases) {
    TEval e = Eval(c.expr, -999);
    EXPECT_EQ(e.value, -999) << c.expr;
    EXPECT_EQ(e.text, c.text) << c.expr;
  }
  // A tiny result in exponent form is parked, so its '-' is not read as an
  // operator later.
  TEval e = Eval("1 / 100000000 - 1");
  EXPECT_EQ(e.text, "-0.99999999");
}

TEST(Expression, NameInsertionAndCallback) {
  // The name goes in front of the text, so this compares 5 with 5.
  EXPECT_EQ(Eval("= 5", 0, 0, "5").value, -1);
  EXPECT_EQ(Eval("'= abc", 0, 0, "ABC").value, -1); // left operand of a text comparison
  EXPECT_EQ(Eval("'= abc", 0, 0x10, "ABC").text, "TRUE");
  // The callback sees each bracketed part, innermost first, and the whole
  // text last; it can replace a part (here: a function of its argument).
  struct TLog {
    std::string calls;
  } log;
  auto cb = [](const Str& text, Str& part, const TExprMatch& m, uint32_t, int32_t, TStrArray&,
               void* u) -> uint32_t {
    auto* l = static_cast<TLog*>(u);
    l->calls += std::to_string(m.Position) + ":" + std::string(part.View()) + ";";
    // Position is the index of the opening bracket, so the character before it ends a function
    // name. Testing for > 0 keeps Position - 1 inside the text.
    if (m.Position > 0 && text[m.Position - 1] == 'n') { // len(...): its length
      part = Str(std::to_string(part.Length()).c_str());
      return 2;
    }
    return m.Position < 0 ? 0 : 1;
  };
  Str t("2 * len(abcd) + (1+1)");
  EvaluateExpression(t, 0, 0, 0, Str(), cb, &log, nullptr);
  // Positions refer to the text as edited so far: once len(abcd) has shrunk to len4, the second
  // bracket stands at 11 instead of 16.
  EXPECT_EQ(log.calls, "7:abcd;11:1+1;-1:2 * len4 + 2;");
  EXPECT_EQ(t, "2 * len4 + 2"); // 'len4' is no number: '*' stays
  // Bit 4 of the last call skips the operators.
  auto stop = [](const Str&, Str&, const TExprMatch&, uint32_t, int32_t, TStrArray&,
                 void*) -> uint32_t { return 4; };
  Str s("1+2");
  EXPECT_EQ(EvaluateExpression(s, 0, 77, 0, Str(), stop, nullptr, nullptr), 77);
  EXPECT_EQ(s, "1+2");
  // 0x02: brackets only; 0x08: no bracket walk.
  EXPECT_EQ(Eval("(1+2)", 0, 0x02).text, "1+2");
  EXPECT_EQ(Eval("(1+2)*2", 0, 0x08).text, "(3)*2"); // ')' ends no operand
  EXPECT_EQ(Eval("(1+2)*2", 0, 0).text, "6");
  // Value tokens stand for parked texts and are put back at the end.
  TStrArray values;
  Str token;
  AddValueToken(Str("a+b"), values, token);
  EXPECT_EQ(token.Length(), 4);
  // A token opens with character 1, followed by the value's number, low byte first. Numbering
  // starts at 1, not 0.
  EXPECT_EQ(token[0], 1);
  EXPECT_EQ(token[1] | token[2] << 8, 1);
}

TEST(TextValues, ParsingAndFormatting) {
  struct Case {
    const char* text;
    uint32_t flags;
    int32_t value;
    int32_t status;
  } cases[] = {
      {" TRUE ", 4, -1, 1}, {"false", 4, 0, 1}, {"TRUE", 1, 1, 1}, {"TRUE", 3, -1, 1},
      {"--5", 0, 5, 1},     {"-+5", 0, -5, 1},  {"5x", 0, 9, 0},   {"$1F", 0, 31, 1},
      {"", 0, 9, 0},        {"TRUEX", 4, 9, 0}, {"TEN", 4, 10, 1}, {"12 34", 0, 9, 0},
  };
  // Status 0 goes with the default 9. Each minus sign flips the result, so --5 is 5 and -+5 is -5.
  // TRUE reads as 1 under flag 1 but as -1 under flags 3.
  for (const Case& c : cases) {
    int32_t st;
    EXPECT_EQ(TextToValue(Str(c.text), 9, c.flags, Consts.Data, 0, st), c.value) << c.text;
    EXPECT_EQ(st, c.status) << c.text;
  }
  Str s;
  BoolToText(5, 1, s);
  EXPECT_EQ(s, "TRUE");
  BoolToText(-5, 0, s);
  EXPECT_EQ(s, "-5");
  struct F {
    double v;
    const char* text;
  } floats[] = {{2.5, "2.5"},   {1e20, "1E20"}, {0.00001, "1E-5"}, {1.0 / 3, "0.333333333333333"},
                {-0.5, "-0.5"}, {100, "100"}};
  for (const F& f : floats) {
    // Fifteen significant digits are kept, as 1/3 shows, and exponents carry no plus sign or
    // padding.
    FloatToStrDot(s, f.v);
    EXPECT_EQ(s, f.text);
  }
  double d;
  EXPECT_TRUE(StrToFloatDot(Str("  -2.25e1 "), d, 0));
  EXPECT_EQ(d, -22.5);
  // A comma is no decimal separator; on failure d receives the third argument.
  EXPECT_FALSE(StrToFloatDot(Str("1,5"), d, 7));
  EXPECT_EQ(d, 7);
  EXPECT_FALSE(StrToFloatDot(Str("inf"), d, 7));
  struct B {
    uint64_t size;
    const char* text;
  } sizes[] = {{1023, "1023"},          {1536, "1.50 Kb"}, {1048576, "1 Mb"},
               {1288490189, "1.20 Gb"}, {0, "0"},          {5ull << 40, "5120 Gb"}};
  // Units step by 1024, and two decimals appear only for a fraction: 1536 / 1024 is 1.50 Kb. Gb is
  // the last unit, so 5 * 2^40 bytes stay 5120 Gb.
  for (const B& b : sizes) {
    FormatByteSize(s, b.size);
    EXPECT_EQ(s, b.text);
  }
}

TEST(TextHelpers, SmallRoutines) {
  Str s;
  StripAccelChars(Str("Save &As && Exit"), s);
  EXPECT_EQ(s, "Save As & Exit");
  Str r("aXbxc");
  ReplaceAllText(r, Str("x"), Str("--"), 0);
  EXPECT_EQ(r, "a--b--c");
  Str r2("aXbxc");
  // With 1 as the last argument case counts, so the X stays.
  ReplaceAllText(r2, Str("x"), Str(""), 1);
  EXPECT_EQ(r2, "aXbc");
  Str r3("aa");
  // Inserted text is not searched again; otherwise each new 'a' would match once more.
  ReplaceAllText(r3, Str("a"), Str("ab"), 0);
  EXPECT_EQ(r3, "abab");
  // The edit works in the string's own block: a shared holder keeps its
  // text, and the pattern or replacement may be the target itself.
  Str r4("abcabc"), shared(r4);
  ReplaceAllText(r4, Str("bc"), r4, 0);
  EXPECT_EQ(r4, "aabcabcaabcabc");
  EXPECT_EQ(shared, "abcabc");
  ReplaceAllText(shared, shared, Str("z"), 0);
  EXPECT_EQ(shared, "z");
  Str r5("xx");
  TStrEditInfo info;
  InitStrEditInfo(info, r5, 3);
  // The edit was opened for 3 characters, so a size of 4 throws and 3 is accepted.
  EXPECT_THROW(SetBufSize(info.Buffer, 4), EmmOutOfSpace);
  SetBufSize(info.Buffer, 3);
  info.Buffer.Data[2] = 'y';
  FinishStrEdit(info, r5);
  EXPECT_EQ(r5, "xxy");
  const char* t = "  \t x  ";
  EXPECT_EQ(SkipWhiteSpace(t, 7, 1), t + 4);
  EXPECT_EQ(SkipWhiteSpace(t + 6, 7, -1), t + 4);
  EXPECT_EQ(SkipWhiteSpace(t, 3, 1), nullptr);
  TWordInfo w;
  // Position 8 is the 'g' of "big", which covers 6 to 8.
  ASSERT_TRUE(FindWordInText(Str("hello big world"), 8, 4, w));
  EXPECT_EQ(w.Start, 6);
  EXPECT_EQ(w.Length, 3);
  // The low byte comes first and the zero byte ends the text: 0x41, 0x42, 0x43.
  StrFromPackedChars(0x00434241, s);
  EXPECT_EQ(s, "ABC");
  TStrArray a;
  EXPECT_EQ(AddStrToStrArray(a, Str("x")), 0);
  EXPECT_EQ(AddStrToStrArray(a, Str("y")), 1);
  // -1 asks for the last item; an index past the end empties s.
  GetStrArrayItem(a, -1, s);
  EXPECT_EQ(s, "y");
  GetStrArrayItem(a, 5, s);
  EXPECT_TRUE(s.Empty());
  EXPECT_EQ(StrArrayCount(a), 2);
  ClearStrArray(a);
  EXPECT_EQ(StrArrayCount(a), 0);
}
