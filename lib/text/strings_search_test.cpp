/*
 * Checks string search and replacement in two ways: fixed tables and single calls with known
 * results, then random input compared with a slow, plain model. Options are written as raw bits:
 * 0x1 walks backwards, 0x2 accepts either case, 0x4 negates and 0x8 keeps a match inside the
 * window. A search answers -1 for no hit, while ReplaceAllStr answers -1 when it has finished, so
 * the replacement tests must also compare the text itself. The model functions near the end serve
 * only the last test, which runs the search and then, for forward options, the replacement on the
 * same input.
 */
#include "text/strings.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "text/CharTbls.h"

using namespace std::literals;

// GoogleTest finds this overload by argument type and uses it to show a Str in a failed assertion.
static void PrintTo(const Str& s, std::ostream* os) {
  *os << '"' << s.View() << '"';
}

// By default only the start of a match must lie in the window: "World" at 6 is found with count 7,
// but 0x8 rejects it because it ends at 11. Backwards, 0x8 makes the start position the last
// usable byte, so "lo" at 3 fits from start 4 but not from 3. Option 0x4 negates the first
// character only: "el" then gives 2, where "ll" is a non-e followed by l.
TEST(StrSearch, FindSubStrWindowsAndOptions) {
  struct {
    int32_t Start, Count;
    const char* Sub;
    uint32_t Options;
    int32_t Expect;
  } cases[] = {
      {0, -1, "world", 0, -1},  {0, -1, "world", 0x2, 6}, {5, -1, "o", 0, 7},
      {0, -1, "o", 0x21, 7},    {0, 7, "World", 0, 6},    {0, 7, "World", 0x8, -1},
      {0, 11, "World", 0x8, 6}, {4, -1, "lo", 0x1, 3},    {4, -1, "lo", 0x9, 3},
      {3, -1, "lo", 0x9, -1},   {0, -1, "el", 0x4, 2},    {0, -1, "Hello World!", 0, -1},
      {11, 1, "d", 0, -3},      {-1, -1, "o", 0x1, 7},    {-1, -1, "o", 0x10000, 7},
      {0, -1, "", 0, -2},       {10, -1, "d", 0x8, 10},   {0, -1, "HELLO", 0x2, 0},
  };
  for (auto& c : cases)
    EXPECT_EQ(FindSubStr("Hello World", c.Start, c.Count, c.Sub, c.Options), c.Expect)
        << c.Sub << " " << c.Start << "," << c.Count << " " << c.Options;
  // Empty text is tested before the window is worked out, so this is -2, not the -3 of a bad
  // start.
  EXPECT_EQ(FindSubStr("", 0, -1, "a", 0), -2);
}

TEST(StrSearch, FindCharFamilies) {
  EXPECT_EQ(FindChar("abcABCabc  xyz", 0, -1, 'b', 0x2), 1);
  // Position 4 holds "B"; with both case forms wanted, the scan tests eight positions at a time.
  EXPECT_EQ(FindChar("abcABCabc  xyz", 2, -1, 'b', 0x2), 4);
  EXPECT_EQ(FindChar("abcABCabc  xyz", 0, -1, 'b', 0x4), 0);
  // Together with 0x4, option 0x20000 also rejects codes up to 32, so the space, the tab and the
  // "a" are passed over.
  EXPECT_EQ(FindChar(" \tab", 0, -1, 'a', 0x20004), 3);
  EXPECT_EQ(FindChar("abcabc", -1, -1, 'a', 0x1), 3);
  EXPECT_EQ(FindChar("abcabc", 1, 2, 'a', 0), -1);
  EXPECT_EQ(FindChar("1-1", 1, -1, '1', 0x2), 2); // a digit has no case
  EXPECT_EQ(FindChar("", 0, -1, 'a', 0), -2);
  EXPECT_EQ(FindChar("abc", 3, -1, 'a', 0), -3);

  // For a set, 0x20000 adds the blanks as members: the space at 2 is a hit here, and in the next
  // line the negation excludes it.
  EXPECT_EQ(FindCharOf("ab cd", 0, -1, "x", 0x20000), 2);
  EXPECT_EQ(FindCharOf("ab cd", 0, -1, "x", 0x20004), 0);
  EXPECT_EQ(FindCharOf("ab1cd2EF3 xyz", -1, -1, "xyz", 0x10004), 9);
  EXPECT_EQ(FindCharOf("ab1cd2EF3 xyz", 0, -1, "fe", 0x2), 6);
  EXPECT_EQ(FindCharOf("ab1cd2EF3 xyz", 0, -1, "fe", 0), -1);
  EXPECT_EQ(FindCharOf("abc", 0, -1, "", 0), -2);

  // The bounds arrive in descending order and are swapped, so this looks for a digit.
  EXPECT_EQ(FindCharInRange("ab1cd2EF3 xyz", 0, -1, 0x39, 0x30, 0), 2);
  EXPECT_EQ(FindCharInRange(" 1", 0, -1, 0x00, 0x39, 0), 0);
  // Unlike in a set, 0x20000 makes a range reject blanks even without 0x4, so the space no longer
  // matches although 32 lies in the range.
  EXPECT_EQ(FindCharInRange(" 1", 0, -1, 0x00, 0x39, 0x20000), 1);
  EXPECT_EQ(FindCharInRange("ab1cd2EF3 xyz", 0, -1, 'a', 'z', 0x4), 2);
  EXPECT_EQ(FindCharInRange("ab1cd2EF3 xyz", 0, -1, 'e', 'f', 0x2), 6);
  EXPECT_EQ(FindCharInRange("ab1cd2EF3 xyz", 0, -1, 'a', 'z', 0x20004), 2);
  // All characters but the space lie between "0" and "z", and the space is a blank, so nothing is
  // left to find.
  EXPECT_EQ(FindCharInRange("ab1 xyz", 0, -1, '0', 'z', 0x20004), -1);
  // The Windows-1252 letters fold only with the second table.
  EXPECT_EQ(FindChar("x\xC9", 0, -1, '\xE9', 0x2), -1);
  EXPECT_EQ(FindChar("x\xC9", 0, -1, '\xE9', 0x80002), 1);
}

TEST(StrSearch, FindCharOfShort) {
  ShortStr s, set, empty;
  SetShortStr(s, "ab1cd2EF3 xyz");
  SetShortStr(set, "xyz");
  EXPECT_EQ(FindCharOfShort(s, 0, -1, set, 0), 10);
  EXPECT_EQ(FindCharOfShort(s, -1, -1, set, 0x10004), 9);
  EXPECT_EQ(FindCharOfShort(s, 0, -1, empty, 0), -2);
  // Empty text gives -3 here, where FindCharOf gives -2; only an empty set gives -2, and it is
  // tested first.
  EXPECT_EQ(FindCharOfShort(empty, 0, -1, set, 0), -3);
  EXPECT_EQ(FindCharOfShort(s, 13, -1, set, 0), -3);
}

// The filter is a plain function pointer, so the lambda captures nothing and reaches its state
// through the data argument. It copies each record and the context, because both live in the
// search's own stack frames.
TEST(StrSearch, FindSubStrExOffersEachOccurrenceToTheFilter) {
  struct Seen {
    std::vector<TMatchRecord> Matches;
    TScanContext Ctx{};
    // The number of the call on which the filter says yes; earlier occurrences are refused and the
    // search goes on.
    int32_t AcceptAt;
  } seen{{}, {}, 2};
  auto filter = [](const TMatchRecord& m, const TScanContext& c, void* d) {
    auto* s = static_cast<Seen*>(d);
    s->Matches.push_back(m);
    s->Ctx = c;
    return static_cast<int32_t>(s->Matches.size()) == s->AcceptAt;
  };
  // A named Str keeps the buffer alive, so the addresses in the records can be compared after the
  // search.
  Str text = "a.b.c.d";
  EXPECT_EQ(FindSubStrEx(text, 1, 5, ".", 0x10000, filter, &seen), 3);
  ASSERT_EQ(seen.Matches.size(), 2u);
  EXPECT_EQ(seen.Matches[0].Position, 1);
  EXPECT_EQ(seen.Matches[1].Address, text.Ptr() + 3);
  // Used counts from the window's start up to and including the match position: 3 - 1 + 1 = 3,
  // which leaves 2 of the 5.
  EXPECT_EQ(seen.Matches[1].Used, 3);
  EXPECT_EQ(seen.Matches[1].Left, 2);
  EXPECT_EQ(seen.Ctx.Text, text.Ptr());
  EXPECT_EQ(seen.Ctx.WindowStart, text.Ptr() + 1);
  EXPECT_EQ(seen.Ctx.Options, 0u); // 0x10000 is not passed on

  // With three dots in the text the count never reaches 99, so every occurrence is offered and
  // refused, from the end down.
  seen = {{}, {}, 99};
  EXPECT_EQ(FindSubStrEx(text, -1, -1, ".", 0x1, filter, &seen), -1);
  ASSERT_EQ(seen.Matches.size(), 3u);
  EXPECT_EQ(seen.Matches[0].Position, 5);
  // The walk starts at 6, so the dot at 5 is the second character used.
  EXPECT_EQ(seen.Matches[0].Used, 2);
  EXPECT_EQ(seen.Ctx.Options, 0x1u);
  EXPECT_EQ(FindSubStrEx(text, 0, -1, ".", 0, nullptr, nullptr), 1);
}

// Without 0x8000 a closing delimiter pairs with the latest opening one it does not overlap. In
// "a%%%c" the "%" at 2 lies inside the "%%" at 1; the one at 3 overlaps the "%%" at 2 but clears
// the one at 1, giving section 1, length 3, empty content. With 0x8000 each counted delimiter
// takes its bytes: in "a(((b)))" the "((" at 1 hides the one at 2, and the "))" at 5 closes it,
// leaving "(b" as content. An unclosed nested section reports its start alone.
TEST(StrSearch, FindEnclosed) {
  struct {
    const char *S, *Open, *Close;
    int32_t Start, Count;
    uint32_t Options;
    int32_t Result;
    TEnclosedSection Sec;
  } cases[] = {
      {"a((b))c", "((", "))", 0, 6, 0x8, 4, {1, 5, 3, 1}},
      {"a((b))c", "((", "))", 0, 5, 0, 4, {1, 5, 3, 1}},
      {"a((b))c", "((", "))", 0, 5, 0x8, -1, {-1, -1, -1, -1}},
      {"ab<<c<<d>>e>>f", "<<", ">>", 0, -1, 0, 8, {5, 5, 7, 1}},
      {"ab<<c<<d>>e>>f", "<<", ">>", 0, -1, 0x8000, 11, {2, 11, 4, 7}},
      {"ab<<cd", "<<", ">>", 0, -1, 0x8000, -1, {2, -1, -1, -1}},
      {"ab<<cd", "<<", ">>", 0, -1, 0, -1, {-1, -1, -1, -1}},
      {")(a)", "(", ")", 0, -1, 0, 3, {1, 3, 2, 1}},
      {"x%A%y%B%z", "%", "%", 0, -1, 0, 3, {1, 3, 2, 1}},
      {"a(b)c(d)e", "(", ")", 0, 3, 0, -1, {-1, -1, -1, -1}},
      {"a(b)c(d)e", "(", ")", 0, 4, 0, 3, {1, 3, 2, 1}},
      {"a(b)c(d)e", "(", ")", 8, -1, 0x1, 5, {5, 3, 6, 1}},
      {"(a(b)c)", "(", ")", -1, -1, 0x8001, 0, {0, 7, 1, 5}},
      {"x%A%y%B%z", "%", "%", -1, -1, 0x1, 5, {5, 3, 6, 1}},
      {"a<B>", "<b", ">", 0, -1, 0x2, 3, {1, 3, 3, 0}},
      {"", "(", ")", 0, -1, 0, -2, {-1, -1, -1, -1}},
      {"a", "", ")", 0, -1, 0, -2, {-1, -1, -1, -1}},
      {"a()", "(", ")", 3, -1, 0, -3, {-1, -1, -1, -1}},
      // A closing delimiter that is also the tail of the opening one is
      // never taken inside it, in either direction or mode.
      {"a%%b%c", "%%", "%", 0, -1, 0, 4, {1, 4, 3, 1}},
      {"a%%%c", "%%", "%", 0, -1, 0, 3, {1, 3, 3, 0}},
      {"a%%c", "%%", "%", 0, -1, 0, -1, {-1, -1, -1, -1}},
      {"a%%b%c", "%%", "%", -1, -1, 0x1, 1, {1, 4, 3, 1}},
      {"a%%c", "%", "%%", -1, -1, 0x1, -1, {-1, -1, -1, -1}},
      {"a(((b))", "((", "))", 0, -1, 0, 5, {2, 5, 4, 1}},
      {"a%%b%%%c", "%%", "%", 0, -1, 0x8000, 4, {1, 4, 3, 1}},
      {"a((b))", "((", "))", 0, -1, 0x8000, 4, {1, 5, 3, 1}},
      {"a(((b)))", "((", "))", 0, -1, 0x8000, 5, {1, 6, 3, 2}},
  };
  for (auto& c : cases) {
    // The sevens show that the section is reset on every path, including the early -2 and -3
    // returns.
    TEnclosedSection sec{7, 7, 7, 7};
    EXPECT_EQ(FindEnclosed(c.S, c.Start, c.Count, c.Open, c.Close, c.Options, sec), c.Result)
        << c.S << " " << c.Start << "," << c.Count << " " << c.Options;
    EXPECT_EQ(sec.SectionStart, c.Sec.SectionStart) << c.S << " " << c.Options;
    EXPECT_EQ(sec.SectionLength, c.Sec.SectionLength) << c.S << " " << c.Options;
    EXPECT_EQ(sec.ContentStart, c.Sec.ContentStart) << c.S << " " << c.Options;
    EXPECT_EQ(sec.ContentLength, c.Sec.ContentLength) << c.S << " " << c.Options;
  }
}

TEST(StrSearch, MatchesMask) {
  struct {
    const char *S, *Mask;
    uint32_t Options;
    int32_t Expect;
  } cases[] = {
      {"hello.txt", "*.txt", 0, 1},
      {"hello.txt", "*.TXT", 0, 0},
      {"hello.txt", "*.TXT", 0x2, 1},
      {"hello.txt", "h?llo.*", 0, 1},
      {"hello.txt", "hello", 0, 0},
      {"abc", "*?", 0, 1},
      {"abc", "????", 0, 0},
      {"abc", "***", 0, 1},
      {"aXbXc", "*X*c", 0, 1},
      {"abcabd", "*abd", 0, 1},
      {"ab", "a*b*", 0, 1},
      {"ab", "a*c", 0, 0},
      {"", "*", 0, -2},
      {"abc", "", 0, -2},
  };
  for (auto& c : cases)
    EXPECT_EQ(MatchesMask(c.S, 0, -1, c.Mask, c.Options), c.Expect) << c.S << " " << c.Mask;
  // Only the window has to match.
  EXPECT_EQ(MatchesMask("xx.txt.bak", 0, 6, "*.txt", 0), 1);
  // Backwards from 7 with count 3 the window covers 5 to 7, yet the mask is still read left to
  // right, against "t.b".
  EXPECT_EQ(MatchesMask("xx.txt.bak", 7, 3, "t.b", 0x1), 1);
}

// Forwards, inserted text is not searched again: "aaaa" with "aa" to "b" gives "bb". Backwards the
// walk goes on one position lower and may match inserted text: "aa" to "a" turns "aaaa" into
// "aaa", "aa" and finally "a".
TEST(StrSearch, ReplaceAllStr) {
  struct {
    const char* S;
    int32_t Start, Count;
    const char *Old, *New;
    uint32_t Options;
    int32_t Result;
    const char* Expect;
  } cases[] = {
      {"aaaa", 0, -1, "aa", "b", 0, -1, "bb"},
      {"aaaa", 0, -1, "a", "aa", 0, -1, "aaaaaaaa"},
      {"a-b-c", 0, -1, "-", "", 0, -1, "abc"},
      {"a-b-c", 0, 2, "-", "+", 0, -1, "a+b-c"},
      {"a-b-c", 0, 3, "b-", "XY", 0, -1, "a-XYc"},
      {"a-b-c", 0, 3, "b-", "XY", 0x8, -1, "a-b-c"},
      {"aBcAbC", 0, -1, "bc", "_", 0x2, -1, "a_A_"},
      {"a-b-c", -1, -1, "-", "+", 0x1, -1, "a+b+c"},
      {"aaaa", -1, -1, "aa", "a", 0x1, -1, "a"},
      {"a.b.c", 2, -1, ".", "::", 0x1, -1, "a::b.c"},
      {"", 0, -1, "a", "b", 0, -1, ""},
      {"abc", 0, -1, "", "b", 0, -2, "abc"},
      {"abc", 3, -1, "a", "b", 0, -3, "abc"},
  };
  for (auto& c : cases) {
    Str s = c.S;
    EXPECT_EQ(ReplaceAllStr(s, c.Start, c.Count, c.Old, c.New, c.Options), c.Result)
        << c.S << " " << c.Old << " " << c.Options;
    EXPECT_EQ(s, c.Expect) << c.S << " " << c.Old << "->" << c.New << " " << c.Options;
  }
  Str s = "abcabc";
  ReplaceStr(s, "B", "x", 0x2);
  EXPECT_EQ(s, "axcaxc");
  // The pattern or the replacement may be the string itself.
  s = "ab";
  // Old and New are copied before the string changes, so "b" is replaced by the former "ab".
  ReplaceStr(s, "b", s, 0);
  EXPECT_EQ(s, "aab");
  s = "ab";
  ReplaceStr(s, s, "z", 0);
  EXPECT_EQ(s, "z");
}

TEST(StrSearch, ReplaceCharsOfAndCharRange) {
  Str s = "a-b+c";
  EXPECT_EQ(ReplaceCharsOf(s, 0, -1, "-+", "<>", 0), -1);
  EXPECT_EQ(s, "a<>b<>c");
  s = "a-b+c";
  ReplaceCharsOf(s, 0, -1, "-+", "_", 0x4);
  EXPECT_EQ(s, "_-_+_");
  s = "a-b+c";
  // The window ends before the "+" at 3, so only the "-" is removed.
  ReplaceCharsOf(s, 0, 3, "-+", "", 0);
  EXPECT_EQ(s, "ab+c");
  s = "--";
  // Removing every character takes the separate exit for a result of length zero.
  ReplaceCharsOf(s, 0, -1, "-", "", 0);
  EXPECT_TRUE(s.Empty());
  s = "aBc";
  ReplaceCharsOf(s, 0, -1, "b", "*", 0x2);
  EXPECT_EQ(s, "a*c");
  Str e;
  // Empty text is tested before the set and counts as finished here, while ReplaceCharRange
  // answers -2 for it.
  EXPECT_EQ(ReplaceCharsOf(e, 0, -1, "x", "y", 0), -1);
  s = "abc";
  EXPECT_EQ(ReplaceCharsOf(s, 0, -1, "", "y", 0), -2);

  // With 0x12 each hit keeps its own case, whichever case Old and New are given in: "a" becomes
  // "x" and "A" becomes "X". A digit has no case forms, so both become "1".
  struct {
    char Old, New;
    uint32_t Options;
    const char* Expect;
  } ranges[] = {{'a', 'x', 0, "xAbB"},    {'a', 'x', 0x2, "xxbB"}, {'a', 'X', 0x12, "xXbB"},
                {'A', 'x', 0x12, "xXbB"}, {'a', 'X', 0x2, "XXbB"}, {'a', '1', 0x12, "11bB"}};
  for (auto& c : ranges) {
    s = "aAbB";
    EXPECT_EQ(ReplaceCharRange(s, 0, -1, c.Old, c.New, c.Options), -1);
    EXPECT_EQ(s, c.Expect) << c.Old << c.New << " " << c.Options;
  }
  s = "a1a1";
  ReplaceChar(s, '1', '2');
  EXPECT_EQ(s, "a2a2");
  EXPECT_EQ(ReplaceCharRange(e, 0, -1, 'a', 'b', 0), -2);
}

TEST(StrSearch, ReplaceDelimPairs) {
  Str s = "a<b<c>d>e";
  // The inner pair at 3 and 5 goes first, since the first ">" takes the latest "<"; zeros then
  // hide it in the working copy, and the outer pair is found next.
  EXPECT_EQ(ReplaceDelimPairs(s, "<", ">", "{", "}"), 2);
  EXPECT_EQ(s, "a{b{c}d}e");
  s = "x%a%y%b%";
  EXPECT_EQ(ReplaceDelimPairs(s, "%", "%", "<<", ">>"), 2);
  EXPECT_EQ(s, "x<<a>>y<<b>>");
  // New delimiters that contain the old ones are not found again.
  s = "[a][b]";
  EXPECT_EQ(ReplaceDelimPairs(s, "[", "]", "[[", "]]"), 2);
  EXPECT_EQ(s, "[[a]][[b]]");
  s = "(a)";
  EXPECT_EQ(ReplaceDelimPairs(s, "(", ")", "", ""), 1);
  EXPECT_EQ(s, "a");
  // Delimiters made of zero bytes would be found again in the zero-filled
  // copy; the replacement still ends.
  Str z("\0a\0"sv);
  ReplaceDelimPairs(z, Str("\0"sv), Str("\0"sv), "<<", ">>");
  // Only the first two bytes are checked: the loop stops after as many pairs as the text had
  // bytes, here three, and later rounds put more delimiters behind the leading "<<".
  EXPECT_EQ(z.View().substr(0, 2), "<<"sv);
}

// The fast paths (byte scan for the first character, the one-pass build of
// the replacement) against a plain reading of the search rules.
namespace {

// The caller must ensure that sub is not empty and fits at i, as nothing is checked here. Option 4
// inverts the test of the first character alone.
bool ModelMatchAt(std::string_view s, size_t i, std::string_view sub, uint32_t o) {
  const int8_t* t = (o & 0x80000) ? CaseTableLatin1 : CaseTable;
  auto other = [&](char c) { return static_cast<char>(OtherCase(t, static_cast<uint8_t>(c))); };
  bool first = s[i] == sub[0] || ((o & 2) && s[i] == other(sub[0]));
  if ((o & 4) ? first : !first) return false;
  for (size_t k = 1; k < sub.size(); ++k)
    if (s[i + k] != sub[k] && !((o & 2) && other(s[i + k]) == sub[k])) return false;
  return true;
}

int32_t ModelFind(std::string_view s, int32_t start, int32_t count, std::string_view sub,
                  uint32_t o) {
  int32_t n = static_cast<int32_t>(s.size()), m = static_cast<int32_t>(sub.size());
  bool back = o & 1;
  // Characters that can be visited from start in the walking direction, start included; a negative
  // or larger count is cut to this.
  int32_t avail = back ? start + 1 : n - start;
  if (count < 0 || count > avail) count = avail;
  for (int32_t k = 0; k < count; ++k) {
    int32_t i = back ? start - k : start + k;
    int32_t end = (o & 8) ? (back ? start + 1 : start + count) : n;
    // The length test must come first, because it keeps ModelMatchAt from reading past the text.
    if (i + m <= end && ModelMatchAt(s, static_cast<size_t>(i), sub, o)) return i;
  }
  return -1;
}

} // namespace

TEST(StrSearch, SearchAndReplaceAgreeWithAPlainModel) {
  // A fixed seed makes a failing case repeatable.
  std::mt19937 rng(12345);
  // Two letters in both cases and one caseless character keep matches frequent; the modulus 5
  // leaves out the terminating zero.
  const char alphabet[] = "aAbB-";
  auto text = [&](int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += alphabet[rng() % 5];
    return r;
  };
  const uint32_t opts[] = {0, 1, 2, 3, 4, 8, 9, 10, 11, 6};
  for (int iter = 0; iter < 3000; ++iter) {
    // Neither string is ever empty and start stays below n, since the model has no counterpart for
    // the -2 and -3 answers.
    std::string s = text(1 + rng() % 40), sub = text(1 + rng() % 3);
    int32_t n = static_cast<int32_t>(s.size());
    int32_t start = static_cast<int32_t>(rng() % n);
    // Ranges from -1, meaning the rest, to n. A count of 0 leaves nothing to visit, so the search
    // must answer -1 as the model does.
    int32_t count = static_cast<int32_t>(rng() % (n + 2)) - 1;
    uint32_t o = opts[rng() % std::size(opts)];
    ASSERT_EQ(FindSubStr(Str(s), start, count, Str(sub), o), ModelFind(s, start, count, sub, o))
        << s << " " << sub << " " << start << "," << count << " " << o;
    // The replacement model below only walks forwards.
    if (o & 1) continue;
    // Forward replacement as the rules state it: in place, the window's end
    // moving with the text, the walk going on behind the inserted text.
    std::string rep = text(rng() % 3), model = s;
    int32_t end = count < 0 || count > n - start ? n : start + count;
    for (int32_t i = start; i < end;) {
      int32_t lim = (o & 8) ? end : static_cast<int32_t>(model.size());
      if (i + static_cast<int32_t>(sub.size()) <= lim &&
          ModelMatchAt(model, static_cast<size_t>(i), sub, o)) {
        model.replace(static_cast<size_t>(i), sub.size(), rep);
        i += static_cast<int32_t>(rep.size());
        // For "aaaa" with "aa" to "b", the first hit gives "baa", i = 1 and end = 3; the second
        // gives "bb" with i = end = 2, which stops the loop.
        end += static_cast<int32_t>(rep.size()) - static_cast<int32_t>(sub.size());
      } else {
        ++i;
      }
    }
    Str got(s);
    ReplaceAllStr(got, start, count, Str(sub), Str(rep), o);
    ASSERT_EQ(got.View(), std::string_view(model))
        << s << " " << sub << "->" << rep << " " << start << "," << count << " " << o;
  }
}
