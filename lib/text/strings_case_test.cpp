/*
 * Checks trimming, deletion by character class, letter case, escape expansion and path shortening
 * through the public functions alone. Most tests walk a table of inputs, option bits and expected
 * texts, and build a fresh Str for each row because the functions edit their argument in place.
 * Single checks after the tables cover error codes, windows and chained calls, where the order of
 * statements matters. Options are written as raw numbers, so the tables also pin the numeric
 * values of the flags.
 */
#include "text/strings.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace std::literals;

// GoogleTest picks this up to print a Str operand, so a failed comparison shows the text in
// quotes.
static void PrintTo(const Str& s, std::ostream* os) {
  *os << '"' << s.View() << '"';
}

TEST(StrTrim, SpacesBlanksAndChars) {
  Str s = " \t ab \t ";
  TrimSpaces(s);
  EXPECT_EQ(s, "\t ab \t"); // tabs are not spaces
  s = " \t ab \t ";
  TrimBlanks(s);
  EXPECT_EQ(s, "ab");
  // The character 0x01 counts as a blank, so it stays after the left trim and goes with the right
  // one.
  s = " \r\n ab\x01 ";
  TrimLeftBlanks(s);
  EXPECT_EQ(s, "ab\x01 ");
  TrimRightBlanks(s);
  EXPECT_EQ(s, "ab");
  s = "xxabxx";
  TrimChar(s, 'x');
  EXPECT_EQ(s, "ab");
  s = "xxabxx";
  TrimLeftChar(s, 'x');
  EXPECT_EQ(s, "abxx");
  // Works on what the left trim above left behind, "abxx".
  TrimRightChar(s, 'x');
  EXPECT_EQ(s, "ab");
  s = "  a  ";
  TrimLeftSpaces(s);
  EXPECT_EQ(s, "a  ");
  s = "  a  ";
  TrimRightSpaces(s);
  EXPECT_EQ(s, "  a");
  // Text made up of the trimmed character alone: the left pass removes everything and the right
  // pass has to cope with an empty text.
  s = "    ";
  TrimSpaces(s);
  EXPECT_TRUE(s.Empty());
  Str e;
  EXPECT_EQ(TrimSpaces(e), 0);
  Str src = "  keep  ";
  TrimSpacesTo(src, s);
  EXPECT_EQ(s, "keep");
  // The source must come through unchanged although its text was assigned to s before trimming.
  EXPECT_EQ(src, "  keep  ");
  Str plain = "plain";
  const char* p = plain.Ptr();
  TrimBlanks(plain); // nothing to trim: the text is not touched
  EXPECT_EQ(plain.Ptr(), p);
}

TEST(StrTrim, RunDeletion) {
  struct {
    const char* S;
    int32_t Start;
    // A string for easy printing; DeleteCharRun gets only its first character.
    const char* Arg;
    uint32_t Options;
    // The row that starts at 6 in a six-character text expects -3, since a start just behind the
    // last character is already outside.
    int32_t Result;
    const char* Expect;
  } chars[] = {
      {"xxaxbx", 0, "a", 0x4, 0, "axbx"},       {"xxaxbx", 0, "q", 0x4, 0, ""},
      {"xxaxbx", -1, "b", 0x20005, 0, "xxaxb"}, {"\t x\tab", 0, "x", 0x20000, 0, "ab"},
      {"aAab", 0, "A", 0x20002, 0, "b"},        {"aAab", 0, "A", 0, 0, "aAab"},
      {"xxaxbx", 1, "x", 0, 0, "xaxbx"},        {"xxaxbx", 6, "x", 0, -3, "xxaxbx"},
      {"a b;c", 0, ";", 0x20004, 0, ";c"},      {"11a", 0, "1", 0x2, 0, "a"},
  };
  // Bits used: 0x1 backwards, 0x2 either case, 0x4 negated, 0x20000 blanks pass too. Row 0x20005
  // walks back from the end over everything but 'b', so only the last 'x' goes.
  for (auto& c : chars) {
    Str s = c.S;
    EXPECT_EQ(DeleteCharRun(s, c.Start, c.Arg[0], c.Options), c.Result) << c.S << " " << c.Options;
    EXPECT_EQ(s, c.Expect) << c.S << " " << c.Arg << " " << c.Options;
  }
  struct {
    const char* S;
    const char* Set;
    uint32_t Options;
    const char* Expect;
  } sets[] = {
      {" \t,;ab", ",;", 0x20000, "ab"}, {"a,b;c", ",;", 0, "a,b;c"},   {"a,b;c", ",;", 0x4, ",b;c"},
      {"AbC:x", "abc", 0x2, ":x"},      {"ab ,c", ",", 0x20004, ",c"},
  };
  // In "ab ,c" with 0x20004 the space belongs to the run although the test is negated, so deletion
  // reaches the comma.
  for (auto& c : sets) {
    Str s = c.S;
    EXPECT_EQ(DeleteCharsOf(s, 0, c.Set, c.Options), 0);
    EXPECT_EQ(s, c.Expect) << c.S << " " << c.Set << " " << c.Options;
  }
  Str s = "abc";
  // An empty set is an error and must leave the text alone.
  EXPECT_EQ(DeleteCharsOf(s, 0, "", 0), -2);
  EXPECT_EQ(s, "abc");
  s = "a,b";
  // Backwards from the end, 'b' and ',' both belong to the set and 'a' stops the run.
  DeleteCharsOf(s, -1, ",b", 0x1);
  EXPECT_EQ(s, "a");
}

TEST(StrTrim, DeleteThroughChar) {
  struct {
    const char* S;
    int32_t Start;
    uint32_t Options;
    const char* Expect;
  } cases[] = {{"ab;cd;ef", 0, 0, "cd;ef"}, {"ab;cd;ef", -1, 0x1, "ab;cd"}, {"abc", 0, 0, ""},
               {"ab;", 0, 0, ""},           {"ab;cd", 3, 0, "ab;"},         {";", 0, 0, ""}};
  // Without a ';' in the window everything in it goes: "abc" becomes empty, and "ab;cd" from 3
  // loses "cd" but keeps the ';' in front of the start.
  for (auto& c : cases) {
    Str s = c.S;
    EXPECT_EQ(DeleteThroughChar(s, c.Start, ';', c.Options), 0);
    EXPECT_EQ(s, c.Expect) << c.S << " " << c.Start;
  }
}

TEST(StrTrim, DeleteEveryOccurrence) {
  struct {
    const char* S;
    // A Count of -1 reaches to the end of the text; the row with 0x21 and a count of 1 touches
    // only the last character.
    int32_t Start, Count;
    const char* Arg;
    uint32_t Options;
    const char* Expect;
  } chars[] = {
      {"a!!b!!", 0, -1, "!", 0, "ab"},           {"a  b!!", 0, 1, "!", 0x21, "a  b!"},
      {"a\tb c", 0, -1, "x", 0x20000, "abc"},    {"a!b!", 0, -1, "!", 0x4, "!!"},
      {"a!\tb !", 0, -1, "!", 0x20004, "!\t !"}, {"aAbB", 0, -1, "a", 0x2, "bB"},
      {"a!!b!!", 2, 2, "!", 0, "a!b!!"},
  };
  // With 0x4 alone the blanks would go too; 0x20004 keeps them, as "a!\tb !" shows by turning into
  // "!\t !".
  for (auto& c : chars) {
    Str s = c.S;
    EXPECT_EQ(DeleteChar(s, c.Start, c.Count, c.Arg[0], c.Options), 0);
    EXPECT_EQ(s, c.Expect) << c.S << " " << c.Options;
  }
  struct {
    const char* S;
    const char* Set;
    uint32_t Options;
    const char* Expect;
  } sets[] = {{"a, b,c ,d", "\\,", 0x20000, "abcd"},
              {"a;;b;c", ";", 0x4, ";;;"},
              {"a;B;c", "b", 0x2, "a;;c"},
              {"a; b", ";", 0x20004, "; "}};
  for (auto& c : sets) {
    Str s = c.S;
    EXPECT_EQ(DeleteSetChars(s, 0, -1, c.Set, c.Options), 0);
    EXPECT_EQ(s, c.Expect) << c.S << " " << c.Options;
  }
  Str s = "!!";
  // Deleting every character has to leave a valid empty text.
  DeleteChar(s, 0, -1, '!', 0);
  EXPECT_TRUE(s.Empty());
  EXPECT_EQ(DeleteSetChars(s, 0, -1, "", 0), -2);
  s = "abc";
  EXPECT_EQ(DeleteChar(s, 3, -1, 'a', 0), -3);
}

TEST(StrCase, ChangeCaseModes) {
  // Holds each trigger of sentence case: mixed case, a period, a comma, '!', '?' and a double
  // period that must not start a sentence.
  const char* text = "hello wORLD. this is, a TEST! yes? x..y, z";
  struct {
    uint32_t Mode;
    const char* Expect;
  } cases[] = {
      {0x100, "HELLO WORLD. THIS IS, A TEST! YES? X..Y, Z"},
      {0x200, "hello world. this is, a test! yes? x..y, z"},
      {0x400, "HELLO World. THIS IS, A test! YES? X..Y, Z"},
      {0x1000, "Hello world. This is, a test! Yes? X..y, z"},
      {0x2000, "Hello World. This Is, A Test! Yes? X..Y, Z"},
      {0x4000, "Hello World. This Is, a test! yes? x..y, z"},
      {0x10, "Hello world. this is, a test! yes? x..y, z"},
      {0x8000, "Hello world. this is, a test! yes? x..y, z"},
      {0x300, "HELLO WORLD. THIS IS, A TEST! YES? X..Y, Z"},
      {0x600, "hello world. this is, a test! yes? x..y, z"},
  };
  // Under 0x4000 the words after "is," stay lower although '!' and '?' follow, because the comma's
  // effect lasts to the end. Rows 0x300 and 0x600 fix which bit wins when two are set.
  for (auto& c : cases) {
    Str s = text;
    EXPECT_EQ(ChangeCase(s, 0, -1, c.Mode), 0);
    EXPECT_EQ(s, c.Expect) << std::hex << c.Mode;
  }
  Str s = "abcdef";
  // The next call goes on with this result, so the order of the two matters.
  ChangeCase(s, 1, 2, 0x100);
  EXPECT_EQ(s, "aBCdef");
  ChangeCase(s, 0, 2, 0x121); // the last two, counted from the end
  EXPECT_EQ(s, "aBCdEF");
  EXPECT_EQ(ChangeCase(s, 6, 1, 0x100), -3);
  // The Windows-1252 letters change only with the second table; 0xFF has
  // 0xDF as its other form, 0xDF none.
  s = "\xE9\xC9\xFF\xDF\xF7";
  ChangeCase(s, 0, -1, 0x100);
  EXPECT_EQ(s, "\xE9\xC9\xFF\xDF\xF7");
  ChangeCase(s, 0, -1, 0x80100);
  EXPECT_EQ(s, "\xC9\xC9\xDF\xDF\xF7");
  // Lowering does not undo raising: 0xFF became 0xDF above, and 0xDF has no other form to return
  // to.
  ChangeCase(s, 0, -1, 0x80200);
  EXPECT_EQ(s, "\xE9\xE9\xDF\xDF\xF7");
}

TEST(StrEscapes, ExpandEscapes) {
  // One text for all modes. "|x41f" reads three hex digits, 0x41F, and keeps the byte 0x1F;
  // "|#65e" stops at 'e' because '#' takes decimal digits only.
  const char* text = "a|nb|rc|td|#65e|x41f|#9g|||h|qz|";
  struct {
    uint32_t Mode;
    std::string_view Expect;
  } cases[] = {
      {0, "a\nb\rc\tdAe\x1F\tg||h|qz|"sv},
      {0x100, "a\r\nb\rc\tdAe\x1F\tg||h|qz|"sv},
      {0x200, "a\\line b\\line c\\tab d\\'41e\\'1F\\'09g||h|qz|"sv},
      {0x300, "a\\par b\\line c\\tab d\\'41e\\'1F\\'09g||h|qz|"sv},
      {0x400, "a|nb|rc|td|#65e|x41f|#9g||h|qz|"sv},
      {0x800, "a|nb|rc|td|#65e|x41f|#9g||h|qz|"sv},
  };
  for (auto& c : cases) {
    Str s = text;
    EXPECT_EQ(ExpandEscapes(s, 0, -1, '|', c.Mode), 0);
    EXPECT_EQ(s.View(), c.Expect) << std::hex << c.Mode;
  }
  struct {
    const char* S;
    char Esc;
    uint32_t Mode;
    // A string_view with its own length, since one expected text contains a zero byte that would
    // cut a plain C string short.
    std::string_view Expect;
  } more[] = {
      {"|#-5x", '|', 0, "-5x"sv},
      {"|||n", '|', 0, "|\n"sv},
      {"|#1234", '|', 0, "\xD2"sv},
      {"|x100000000", '|', 0,
       "\x00"
       "0"sv},
      {"|a|b|f|v|'|?|\"", '|', 0, "\a\b\f\v'?\""sv},
      {"say \\\"hi\\\" \\\\ \\n", '\\', 0x400, "say \"hi\" \\ \\n"sv},
      {"\\\"\\\\", '\\', 0x800, "\\\"\\"sv},
      {"|X7e|", '|', 0, "~|"sv},
      {"|#", '|', 0, ""sv},     // no digits: Esc and "#" go
      {"ab|", '|', 0, "ab|"sv}, // Esc as the last character stays
  };
  // In "|x100000000" the ninth digit would pass the 32-bit limit, so the number ends before it:
  // the low byte is 0 and the last '0' stays as text.
  for (auto& c : more) {
    Str s = c.S;
    ExpandEscapes(s, 0, -1, c.Esc, c.Mode);
    EXPECT_EQ(s.View(), c.Expect) << c.S;
  }
  // Only escapes that start inside the window are expanded.
  Str s = "|n|n|n";
  // The window covers the middle "|n" alone; the pairs on both sides must be copied as they are.
  ExpandEscapes(s, 2, 2, '|', 0);
  EXPECT_EQ(s.View(), "|n\n|n"sv);
}

TEST(StrPaths, CutStrToLength) {
  // 49 characters long, so a limit of 49 needs no cut and returns -1, while 48 forces the first
  // one.
  const char* path = "C:\\Program Files\\Some Vendor\\Product\\bin\\tool.exe";
  struct {
    const char* Path;
    int32_t Max;
    uint32_t Options;
    int32_t Result;
    const char* Expect;
  } cases[] = {
      {path, 48, 0, 1, "C:\\...\\Some Vendor\\Product\\bin\\tool.exe"},
      {path, 38, 0, 2, "C:\\...\\Product\\bin\\tool.exe"},
      {path, 18, 0, 4, "C:\\...\\tool.exe"},
      {path, 5, 0, 4, "C:\\...\\tool.exe"},
      {path, 48, 1, 2, "C:\\Program Files\\Some Vendor\\...\\tool.exe"},
      {path, 49, 0, -1, path},
      {"C:/a/b/c.txt", 5, 0, 2, "C:/.../c.txt"},
      {"abcdef", 3, 0, 0, "abcdef"},
      {"a\\b\\c", 3, 0, 1, "a\\...\\c"},
      {"a\\b/c", 3, 1, 1, "a\\.../c"},
      {"a/b\\c/d", 3, 1, 2, "a/...\\d"},
      {"x\\\\\\y", 4, 0, 2, "x\\...\\y"},
      {"\\\\server\\share\\dir\\f", 12, 0, 3, "\\...\\dir\\f"},
  };
  // Names between adjacent separators may be empty and still count, hence the 2 for the path with
  // three backslashes in a row. In "a/b\\c/d" cut from the back, the separator after the dots is
  // the one that followed "b".
  for (auto& c : cases) {
    Str s = c.Path;
    EXPECT_EQ(CutStrToLength(s, c.Max, c.Options), c.Result) << c.Path << " " << c.Max;
    EXPECT_EQ(s, c.Expect) << c.Path << " " << c.Max;
  }
}
