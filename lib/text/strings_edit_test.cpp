/*
 * Checks the editing routines against literal results, mostly by running tables of windows over
 * short texts. Two rules recur: an operation that takes over a whole text shares its block instead
 * of copying it, and an edit leaves other holders of the same text alone. The last two tests press
 * these rules hardest, with a text used as its own source and with constant text.
 */
#include "text/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace std::literals;

// Readable failure messages.
static void PrintTo(const Str& s, std::ostream* os) {
  *os << '"' << s.View() << '"';
}

// A constant text, reached by calling ConstHello(); its reference count reads -1 and must still do
// so after edits through copies.
ZSTR_CONST(ConstHello, "hello")

namespace {

// One row of a window table. Options holds raw engine bits: 0x1 scans towards 0, 0x20 counts the
// start from the end, and 0x10000 turns the direction round when the start lies outside and the
// other two do not place it.
struct Case {
  const char* S;
  int32_t Start, Count;
  uint32_t Options;
  int32_t Result;
  const char* Expect;
};

} // namespace

TEST(StrEdit, InsertPlacesAPositionOutsideAtTheEnd) {
  struct {
    int32_t Pos;
    const char* Expect;
  } cases[] = {{0, "XYhello"}, {2, "heXYllo"},   {4, "hellXYo"}, {5, "helloXY"},
               {6, "helloXY"}, {100, "helloXY"}, {-1, "helloXY"}};
  for (auto& c : cases) {
    Str s = "hello";
    EXPECT_EQ(InsertStr(s, "XY", c.Pos), 0);
    EXPECT_EQ(s, c.Expect) << c.Pos;
  }
  Str s = "hello";
  EXPECT_EQ(InsertStr(s, Str(), 1), -2);
  EXPECT_EQ(s, "hello");
  // Appending to a text longer than a short string goes to its real end.
  Str longS(std::string(300, 'a'));
  AppendStr(longS, "XY");
  EXPECT_EQ(StrLength(longS), 302);
  EXPECT_EQ(longS.View().substr(300), "XY"sv);
  // Into an empty target: the source itself, shared.
  Str src = "abc", empty;
  InsertStr(empty, src, 7);
  EXPECT_EQ(empty.Ptr(), src.Ptr());
}

TEST(StrEdit, InsertSubStrAndBuf) {
  Str s = "hello";
  EXPECT_EQ(InsertSubStr(s, "XYZ", 2, 1, 1), 0);
  EXPECT_EQ(s, "heYllo");
  s = "hello";
  // A source start outside the source is an error, unlike a target position outside the target,
  // and s stays as it was.
  EXPECT_EQ(InsertSubStr(s, "XYZ", 2, 5, 1), -3);
  EXPECT_EQ(s, "hello");
  EXPECT_EQ(InsertSubStr(s, "XYZ", 0, 1, -1), 0);
  EXPECT_EQ(s, "YZhello");
  s = "hello";
  InsertBuf(s, 1, 3, s.Ptr() + 2); // a buffer inside the target
  EXPECT_EQ(s, "hlloello");
  EXPECT_EQ(InsertBuf(s, 0, 0, "x"), -2);
}

TEST(StrEdit, DeleteStrRangeWindows) {
  // On "hello", start 1 and count 2 remove positions 0-1 with 0x1, 3-4 with 0x20, and 2-3 with
  // 0x21. Start 7 with 0x20 is placed on 0, so removing one character leaves "ello".
  const Case cases[] = {
      {"hello", 1, 2, 0, 0, "hlo"},
      {"hello", 1, -1, 0, 0, "h"},
      {"hello", 4, 3, 0, 0, "hell"},
      {"hello", 1, 2, 0x1, 0, "llo"},
      {"hello", 1, 2, 0x20, 0, "hel"},
      {"hello", 1, 2, 0x21, 0, "heo"},
      {"hello", 5, 1, 0, -3, "hello"},
      {"hello", -1, 2, 0, -3, "hello"},
      {"hello", -1, 2, 0x1, 0, "hel"},
      {"hello", -1, 2, 0x10000, 0, "hel"},
      {"hello", 7, 1, 0x20, 0, "ello"},
      {"hello", 0, 2, 0x21, 0, "hel"},
      {"hello", 2, -1, 0x1, 0, "lo"},
      {"hello", 0, 5, 0, 0, ""},
      {"", 3, 1, 0, 0, ""},
  };
  for (auto& c : cases) {
    Str s = c.S;
    EXPECT_EQ(DeleteStrRange(s, c.Start, c.Count, c.Options), c.Result)
        << c.S << " " << c.Start << "," << c.Count << " " << c.Options;
    // Compared after a -3 as well, which shows that a refused window changes nothing.
    EXPECT_EQ(s, c.Expect) << c.Start << "," << c.Count << " " << c.Options;
  }
  Str all = "hello";
  DeleteStrRange(all, 0, -1, 0);
  EXPECT_TRUE(all.Empty()); // a length of 0 is null, never a block
}

// A position outside the target is no error here: there is nothing to replace, so the source is
// appended. Count 0 inserts, and an empty source only deletes.
TEST(StrEdit, ReplaceStrRange) {
  struct {
    const char* Src;
    int32_t Pos, Count;
    const char* Expect;
  } cases[] = {{"XY", 1, 2, "hXYlo"},   {"XY", 1, 0, "hXYello"},  {"XY", 1, -1, "hXY"},
               {"XY", 5, 2, "helloXY"}, {"XY", -1, 2, "helloXY"}, {"", 1, 2, "hlo"}};
  for (auto& c : cases) {
    Str s = "hello";
    EXPECT_EQ(ReplaceStrRange(s, c.Src, c.Pos, c.Count), 0);
    EXPECT_EQ(s, c.Expect) << c.Src << " " << c.Pos << "," << c.Count;
  }
  // A bad source window still deletes the target's window.
  Str s = "hello";
  EXPECT_EQ(ReplaceStrRangeSub(s, "XYZ", 1, 2, 3, 1), -3);
  EXPECT_EQ(s, "hlo");
  s = "hello";
  EXPECT_EQ(ReplaceStrRangeSub(s, "XYZ", 1, 2, 1, 1), 0);
  EXPECT_EQ(s, "hYlo");
}

TEST(StrEdit, SetStrRangeSharesOnAWholeReplacement) {
  Str src = "XY";
  Str s = "hello";
  SetStrRange(s, src, 0, 5);
  EXPECT_EQ(s.Ptr(), src.Ptr());
  s = "hello";
  SetStrRange(s, src, 0, 4);
  EXPECT_EQ(s, "XYo");
  s = "hello";
  SetStrRange(s, src, 1, 5);
  EXPECT_EQ(s, "hXY");
}

TEST(StrEdit, CopySubStrWindows) {
  // The copy keeps text order even when the scan runs backward: start 9 with 0x10001 begins at 4,
  // covers 4 and 3, and gives "lo".
  const Case cases[] = {
      {"hello", 1, 3, 0, 0, "ell"},       {"hello", 1, 3, 0x1, 0, "he"},
      {"hello", 1, 3, 0x20, 0, "lo"},     {"hello", 1, 3, 0x21, 0, "ell"},
      {"hello", 3, 10, 0, 0, "lo"},       {"hello", -1, 2, 0, -3, ""},
      {"hello", -1, 2, 0x20, 0, "he"},    {"hello", 9, 2, 0x10001, 0, "lo"},
      {"hello", 9, 3, 0x10000, 0, "llo"}, {"", 1, 2, 0, 0, ""},
  };
  for (auto& c : cases) {
    // The old content shows that Dest is emptied also when the call fails or the source is empty.
    Str d = "previous";
    EXPECT_EQ(CopySubStr(c.S, c.Start, c.Count, c.Options, d), c.Result);
    EXPECT_EQ(d, c.Expect) << c.Start << "," << c.Count << " " << c.Options;
  }
  // The whole text is shared, not copied; Dest may be the source.
  Str s = "hello";
  Str d;
  CopySubStr(s, 0, -1, 0, d);
  EXPECT_EQ(d.Ptr(), s.Ptr());
  CopySubStr(s, 1, 2, 0, s);
  EXPECT_EQ(s, "el");
}

TEST(StrEdit, StrCharAt) {
  EXPECT_EQ(StrCharAt("abc", 0, 0x20), 'c');
  // Position 5 is outside: 0x20 places it on the first character, and 0x1 below on the last.
  EXPECT_EQ(StrCharAt("abc", 5, 0x20), 'a');
  EXPECT_EQ(StrCharAt("abc", 5, 0x1), 'c');
  EXPECT_EQ(StrCharAt("abc", 3, 0), -3);
  EXPECT_EQ(StrCharAt("", 3, 0), 0);
  EXPECT_EQ(StrCharAt("a\xE9", 1, 0), 0xE9); // codes above 127 are not negative
}

TEST(StrEdit, ExchangeStrRanges) {
  // Start 8 is outside an 8-character text and gives an empty window at the end, so {0, 2, 8, 1}
  // simply moves "ab" there. Equal starts leave the text unchanged.
  struct {
    int32_t S1, C1, S2, C2;
    const char* Expect;
  } cases[] = {{0, 2, 5, 3, "fghcdeab"}, {5, 3, 0, 2, "fghcdeab"}, {0, 2, 8, 1, "cdefghab"},
               {0, 4, 2, 1, "cabdefgh"}, {1, 2, 2, 3, "acdebfgh"}, {3, 2, 3, 4, "abcdefgh"},
               {0, 1, 7, 1, "hbcdefga"}, {2, -1, 0, 1, "cdefghba"}};
  for (auto& c : cases) {
    Str s = "abcdefgh";
    Str other = s; // a second holder must keep the old text
    ExchangeStrRanges(s, c.S1, c.C1, c.S2, c.C2);
    EXPECT_EQ(s, c.Expect) << c.S1 << "," << c.C1 << " " << c.S2 << "," << c.C2;
    EXPECT_EQ(other, "abcdefgh");
  }
}

TEST(StrEdit, FillStrChar) {
  Str s = "abc";
  FillStrChar('z', 4, s);
  EXPECT_EQ(s, "zzzz");
  FillStrChar('z', 0, s);
  EXPECT_TRUE(s.Empty());
  FillStrChar('z', -2, s);
  EXPECT_TRUE(s.Empty());
}

TEST(StrEdit, TheSourceMayBeTheTarget) {
  Str s = "abc";
  AppendStr(s, s);
  EXPECT_EQ(s, "abcabc");
  s = "abcd";
  InsertStr(s, s, 2);
  EXPECT_EQ(s, "ababcdcd");
  s = "abcd";
  InsertSubStr(s, s, 0, 2, -1);
  EXPECT_EQ(s, "cdabcd");
  s = "abcd";
  // Positions 1 and 2 give way to the whole old text: "a" + "abcd" + "d".
  ReplaceStrRange(s, s, 1, 2);
  EXPECT_EQ(s, "aabcdd");
  s = "abcd";
  ReplaceStrRangeSub(s, s, 0, 3, 2, 2); // the source window is read from the old text
  EXPECT_EQ(s, "cdd");
  s = "abcd";
  SetStrRange(s, s, 1, 1);
  EXPECT_EQ(s, "aabcdcd");
  // Growing appends from the own text across many block classes.
  s = "x";
  // Each append doubles the text, so 16 of them give 2 to the power 16 characters.
  for (int i = 0; i < 16; ++i) AppendStr(s, s);
  EXPECT_EQ(StrLength(s), 65536);
  EXPECT_EQ(s.View().find_first_not_of('x'), std::string_view::npos);
}

TEST(StrEdit, EditingNeverChangesASharedOrConstantText) {
  // Runs one edit on a constant text and on a shared one: neither original may change, and both
  // edited copies must end up equal, so the kind of ownership does not influence the result.
  auto check = [](const char* what, auto edit) {
    Str c = ConstHello();
    Str shared = "hello";
    Str holder = shared;
    edit(c);
    edit(shared);
    EXPECT_EQ(ConstHello(), "hello") << what;
    EXPECT_EQ(ConstHello().RefCount(), -1) << what;
    EXPECT_EQ(holder, "hello") << what;
    EXPECT_EQ(c, shared) << what;
  };
  check("insert", [](Str& s) { InsertStr(s, "XY", 1); });
  check("append", [](Str& s) { AppendStr(s, "XY"); });
  check("delete", [](Str& s) { DeleteStrRange(s, 1, 2, 0); });
  check("replace", [](Str& s) { ReplaceStrRange(s, "Q", 0, 1); });
  check("exchange", [](Str& s) { ExchangeStrRanges(s, 0, 1, 4, 1); });
  check("fill", [](Str& s) { FillStrChar('a', 3, s); });
  check("length", [](Str& s) { SetStrLength(s, 9); });
  check("replaceall", [](Str& s) { ReplaceStr(s, "l", "LL", 0); });
  check("samelength", [](Str& s) { ReplaceStr(s, "l", "L", 0); });
  check("charrange", [](Str& s) { ReplaceChar(s, 'l', 'L'); });
  check("case", [](Str& s) { ChangeCase(s, 0, -1, 0x100); });
  check("trim", [](Str& s) { TrimChar(s, 'h'); });
  check("deletechar", [](Str& s) { DeleteChar(s, 0, -1, 'l', 0); });
  // The appended "|n" gives ExpandEscapes something to change.
  check("escapes", [](Str& s) {
    AppendStr(s, "|n");
    ExpandEscapes(s, 0, -1, '|', 0);
  });
}
