/*
 * Checks the mode letters, the small name helpers and the condition builder against fixed expected
 * texts and bits. The larger tests run tables of cases through one loop and print the failing
 * case's input, so a new case is one more row. Results come back as Str and pass through S before
 * they are compared with ordinary strings.
 */
#include "project/utils/UZUD_181_Utils_modes.h"

#include <gtest/gtest.h>

#include <string>
#include "text/TextTestUtil.h"

namespace {
} // namespace

TEST(InstallModes, LettersBothWays) {
  // Texts must stand in the order the formatter writes: 0x805 is 0x800, 0x4 and 0x1, yet gives
  // "E,Rq,So", because the existence letter comes first and the rest follow the table.
  const struct {
    int32_t Bits;
    const char* Letters;
  } cases[] = {
      {3, ""},
      {0, "NN"},
      {0x805, "E,Rq,So"},
      {static_cast<int32_t>(0x80000001u), "E,Rp"},
      {2 | 0x4000 | 0x4000000, "NE,Rs,Ns"},
      {3 | 0x8 | 0x10 | 0x20 | 0x80 | 0x100 | 0x40 | 0x8000 | 0x2000 | 0x1000000,
       "Fo,Fw,Fl,Sl,Cn,Fu,Nu,Rd,Fd"},
  };
  for (const auto& c : cases) {
    Str t;
    FormatInstModeLetters(c.Bits, t);
    EXPECT_EQ(S(t), c.Letters) << std::hex << c.Bits;
    // Parsing without Flag is the exact inverse for these rows, including 3, which is written as
    // an empty text.
    EXPECT_EQ(ParseInstModeLetters(t, false), c.Bits) << c.Letters;
  }
}

TEST(InstallModes, ParseLetters) {
  // Without an existence letter the low bits differ by Flag: "So" without it gives 3 plus 4, or
  // 0x7, while "Fo" with it gives just 0x8.
  const struct {
    const char* Letters;
    bool Flag;
    int32_t Bits;
  } cases[] = {
      {"So", false, 0x7},  // no existence letter: both low bits
      {"e", false, 0x3},   // letters are case-sensitive
      {"E,NE", false, 0},  // the two cancel out
      {"NE", false, 2},
      {"NN,Rp", false, static_cast<int32_t>(0x80000000u)},
      {"E", true, 3},      // as a mask any existence letter gives both bits
      {"NRM,Fo", true, 0xB},
      {"Fo", true, 0x8},
      {"So,,Fo", false, 0xF},
      {"", false, 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseInstModeLetters(Str(c.Letters), c.Flag), c.Bits) << c.Letters << c.Flag;
}

TEST(InstallModes, SmallFlagsAndNames) {
  Str t;
  FormatExecModeFlags(0xB, t);
  EXPECT_EQ(S(t), "Ecr,Ear,Eec");
  // Eec gives 8 and Ecr gives 1, while the lower-case ecr matches nothing, hence 0x9.
  EXPECT_EQ(ParseExecModeFlags(Str("Eec,Ecr,ecr")), 0x9);
  FormatFIFlag(3, t);
  EXPECT_EQ(S(t), "FI");
  // Only bit 0 counts, so 2 gives an empty text although it is not zero.
  FormatFIFlag(2, t);
  EXPECT_EQ(S(t), "");
  EXPECT_EQ(ParseFIFlag(Str("So,FI")), 1);
  EXPECT_EQ(ParseFIFlag(Str("FIX")), 0);
  for (auto [text, mode] : {std::pair{"E", 1}, {"NE", 2}, {"e", 3}, {"NN", 3}, {"", 3}})
    EXPECT_EQ(ParseExistMode(Str(text)), mode) << text;
  EXPECT_TRUE(HasAllBits(0x7, 0x5));
  // 0x3 and 0x5 share bit 0x1, which is not the whole mask.
  EXPECT_FALSE(HasAllBits(0x3, 0x5));

  MakeImageSectionName(0xFFFF, t);
  EXPECT_EQ(S(t), "[IMAGE_DEFAULT]");
  MakeImageSectionName(3, t);
  EXPECT_EQ(S(t), "[IMAGE_3]");
  for (auto [path, lib] : {std::pair{"C:\\a\\x.Dll", 1}, {"b.OCX", 1}, {"c.dll.txt", 0}, {"dll", 0}})
    EXPECT_EQ(IsLibraryFileExt(Str(path)), lib) << path;
  GetParenthesized(Str("Files (12) of (3)"), t);
  EXPECT_EQ(S(t), "12");
  GetParenthesized(Str("none ()"), t);
  EXPECT_EQ(S(t), "");
  // A name that holds parentheses itself stays whole; an unclosed pair
  // gives nothing.
  GetParenthesized(Str("Default (Chinese (Simplified))"), t);
  EXPECT_EQ(S(t), "Chinese (Simplified)");
  GetParenthesized(Str("Default (Chinese (Simplified)"), t);
  EXPECT_EQ(S(t), "");
  EXPECT_TRUE(SameName(Str("Abc"), Str("aBC")));
  EXPECT_FALSE(SameNameCase(Str("Abc"), Str("aBC")));
}

TEST(ItemConditions, SplitLists) {
  Str inc, exc, head;
  // The second en and the second *de add nothing, and both the lone "*" and the empty item are
  // dropped.
  SplitIncludeExcludeList(Str("en,*de,fr,en,*de,*,,it"), inc, exc);
  EXPECT_EQ(S(inc), "en;fr;it");
  EXPECT_EQ(S(exc), "de");
  SplitHeadedList(Str("OS:>=XP,*VISTA"), head, inc, exc);
  EXPECT_EQ(S(head) + "|" + S(inc) + "|" + S(exc), "OS|>=XP|VISTA");
  SplitHeadedList(Str(), head, inc, exc);
  EXPECT_EQ(S(head) + "|" + S(inc) + "|" + S(exc), "||");
  Str item("*x");
  EXPECT_TRUE(StripExclusionMark(item));
  // The first call has already taken the mark off, so the second finds none.
  EXPECT_FALSE(StripExclusionMark(item));
  EXPECT_EQ(S(item), "x");
}

TEST(ItemConditions, ComposeItemCondition) {
  // The variable name stands between the bytes 0xAB and 0xBB; "@" is no hex digit, so it ends the
  // first escape.
  const std::string V = "\xAB@@ILC\xBB";
  // A lone part keeps just the parentheses of its own terms, as "en" shows, while a second part
  // adds an outer pair to both. With "*en,*fr" there is no included term, so the text starts with
  // the first exclusion. Blank lines in an own condition vanish, so A and B end up one blank
  // apart.
  const struct {
    const char* Own;
    const char* OS;
    const char* Languages;
    std::string Result;
  } cases[] = {
      {"", "", "", ""},
      {"X", ">=XP", "", "((#CHKOS($00010502))) AND (X)"},
      {"", "", "en", "(" + V + "'=en)"},
      {"", "", "en,fr,*de", "((" + V + "'=en) OR (" + V + "'=fr)) AND (" + V + "'<>de)"},
      {"", "", "*en,*fr", "(" + V + "'<>en) AND (" + V + "'<>fr)"},
      {"A;\r\n  B  ", "", "", "A;B"},
      {"A\r\n\r\nB\r\n", "", "", "A B"},
      {"", ">=XP,*NOSUCH", "", "(#CHKOS($00010502)) AND (NOT (#CHKOS($00000000)))"},
      {"C", "*>=XP", "en", "((" + V + "'=en)) AND ((NOT (#CHKOS($00010502)))) AND (C)"},
  };
  for (const auto& c : cases) {
    Str r;
    ComposeItemCondition(Str(c.Own), Str(c.OS), Str(c.Languages), r);
    EXPECT_EQ(S(r), c.Result) << c.Own << "|" << c.OS << "|" << c.Languages;
  }
}
