/*
 * Checks the INI routines by comparing whole texts, so a lost or doubled line break fails as
 * surely as a wrong value. Two helpers carry most cases: one reads a value, the other writes into
 * a fresh copy and returns the edited text. Later tests run the same operations under the syntaxes
 * with spaced sections, continuation lines and one-byte breaks, then write and read back in the
 * syntaxes that can find keys. Enumeration, renaming and raw line insertion come last, with no
 * state carried from test to test.
 */
#include "text/Strut.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A null section reads the lines in front of the first header, and a null key reads the whole
// section.
std::string Get(const Str& text, const char* sec, const char* key, const TIniSyntax* syn = nullptr,
                uint32_t flags = 0, int32_t index = 0) {
  Str v;
  GetIniValue(text, Str(sec), Str(key), syn, flags, index, v);
  return std::string(v.View());
}

Str Set(const char* text, const char* sec, const char* key, const char* value,
        const TIniSyntax* syn = nullptr, uint32_t flags = 0, int32_t index = 0) {
  Str t(text);
  SetIniValue(t, Str(sec), Str(key), Str(value), syn, flags, index);
  return t;
}

} // namespace

TEST(IniText, ReadBySectionKeyAndOccurrence) {
  // In section A only "  k=1" and "K=4" count as k: "x k=2" starts with another name and "k =3"
  // has a blank before the separator. Index 1 and index -1 therefore both give 4, and index 2
  // gives nothing.
  Str t("top=0\r\n[A]\r\n  k=1\r\nx k=2\r\nk =3\r\nK=4\r\n[B]\r\nk=5\r\n");
  struct Case {
    const char *sec, *key;
    uint32_t flags;
    int32_t index;
    const char* want;
  } cases[] = {
      {"A", "k", 0, 0, "1"},
      {"a", "K", 0, 0, "1"},
      {"A", "k", 0, 1, "4"},
      {"A", "k", 0, -1, "4"},
      {"A", "k", 0, 2, ""},
      {"A", "k", 0x40, 0, "4"},
      {"B", "k", 0, 0, "5"},
      {nullptr, "top", 0, 0, "0"},
      {nullptr, "k", 0, 0, ""},
      {"C", "k", 0, 0, ""},
      {"A", "k", 0x20, 0, "  k=1"},
      {nullptr, nullptr, 0, 0, "top=0\r\n"},
      {"B", nullptr, 0, 0, "k=5\r\n"},
      {"B", nullptr, 0x20, 0, "[B]\r\nk=5\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Get(t, c.sec, c.key, nullptr, c.flags, c.index), c.want)
        << (c.sec ? c.sec : "-") << "/" << (c.key ? c.key : "-") << " " << c.flags << " "
        << c.index;
  TIniSyntax exact = IniSyntaxDefault;
  exact.Options |= isCaseSensitive;
  // With case counting, "K" skips k=1 and finds 4 at index 0.
  EXPECT_EQ(Get(t, "A", "K", &exact), "4");
  EXPECT_EQ(Get(t, "a", "k", &exact), "");
  EXPECT_EQ(GetIniInt(t, Str("B"), Str("k"), -1, nullptr, 0, 0), 5);
  EXPECT_EQ(GetIniInt(t, Str("A"), Str("none"), -1, nullptr, 0, 0), -1);
  TIniLocation loc;
  ASSERT_TRUE(LocateIniEntry(t, Str("B"), Str("k"), nullptr, 0, 0, loc));
  // The lines before "[B]" take 7 + 5 + 7 + 7 + 6 + 5 = 37 characters. Its key line begins at 42,
  // and "k=" puts the value at 44; KeyLength includes the separator.
  EXPECT_EQ(loc.HeaderPos, 37);
  EXPECT_EQ(loc.HeaderLength, 3);
  EXPECT_EQ(loc.ValueStart, 44);
  EXPECT_EQ(loc.KeyLength, 2);
}

TEST(IniText, WritesReplaceAddAndDelete) {
  // Lines are joined with CR LF in the expectations.
  struct Case {
    const char *text, *sec, *key, *value;
    uint32_t flags;
    const char* want;
  } cases[] = {
      {"", "A", "k", "v", 0, "[A]\r\nk=v"},
      {"[A]\r\nk=1\r\nj=2\r\n", "A", "k", "9", 0, "[A]\r\nk=9\r\nj=2\r\n"},
      {"[A]\r\nk=1\r\n\r\n[B]\r\n", "A", "n", "2", 0, "[A]\r\nk=1\r\nn=2\r\n\r\n[B]\r\n"},
      {"[A]\r\n[B]", "A", "n", "2", 0, "[A]\r\nn=2\r\n[B]"},
      {"[A]\r\nk=1\r\nj=2", "A", "j", nullptr, 0, "[A]\r\nk=1\r\n"},
      {"[A]\r\nk=1\r\nj=2", "A", "k", nullptr, 0, "[A]\r\nj=2"},
      {"[A]\r\nk=1", "Z", "k", nullptr, 0, "[A]\r\nk=1"},
      {"[A]\r\nk=1", nullptr, "t", "0", 0, "t=0\r\n[A]\r\nk=1"},
      {"[A]\r\nk=1\r\n[B]\r\nx=1\r\n", "A", nullptr, nullptr, 0, "[B]\r\nx=1\r\n"},
      {"[A]\r\nk=1\r\n[B]\r\nx=1", "A", nullptr, "n=1\r\nm=2", 0,
       "[A]\r\nn=1\r\nm=2\r\n[B]\r\nx=1"},
      {"[A]\r\nk=1\r\n[B]\r\nx=1", "A", nullptr, "z=3", 0x8000, "[A]\r\nk=1\r\nz=3\r\n[B]\r\nx=1"},
  };
  // A null value deletes. Removing the last line, j=2, leaves the break in front of it, which
  // belongs to k=1. New keys go above the empty line before [B], and a key without a section goes
  // in front of the first header.
  for (const Case& c : cases)
    EXPECT_EQ(Set(c.text, c.sec, c.key, c.value, nullptr, c.flags), c.want)
        << c.text << " | " << (c.sec ? c.sec : "-") << "/" << (c.key ? c.key : "-");
  // Occurrence index picks the line written.
  EXPECT_EQ(Set("[A]\r\nk=1\r\nk=2", "A", "k", "x", nullptr, 0, 1), "[A]\r\nk=1\r\nk=x");
  Str n("[S]\r\n");
  // The new line goes in at the end of the header, 3, and uses the break already standing there,
  // so the text still ends with one break.
  SetIniInt(n, Str("S"), Str("n"), -42, nullptr, 0, 0);
  EXPECT_EQ(n, "[S]\r\nn=-42\r\n");
}

TEST(IniText, SpacedSectionsOfThePlainSyntax) {
  EXPECT_EQ(Set("[A]\r\nk=v", "B", nullptr, "l1\r\nl2", &IniSyntaxPlain),
            "[A]\r\nk=v\r\n\r\n[B]\r\nl1\r\nl2");
  // The old section reaches up to "[B]", its empty line included, so that line is cut and then
  // written again.
  EXPECT_EQ(Set("[A]\r\nk=v\r\n\r\n[B]\r\nq=1", "A", nullptr, "k=w", &IniSyntaxPlain),
            "[A]\r\nk=w\r\n\r\n[B]\r\nq=1");
  EXPECT_EQ(Set("", "A", "k", "v", &IniSyntaxPlain), "[A]\r\nk=v");
}

TEST(IniText, ContinuationLinesOfTheQuotedSyntaxes) {
  const TIniSyntax* q = &IniSyntaxQuoted;
  Str t("[A]\r\nKey=first\r\n\"second\r\n  \"third\r\nNext=1\r\n");
  // The blanks in front of the third line's quote are dropped along with the quote; the line
  // breaks stay.
  EXPECT_EQ(Get(t, "A", "Key", q), "first\r\nsecond\r\nthird");
  EXPECT_EQ(Get(t, "A", "Next", q), "1");
  EXPECT_EQ(Get(t, "A", "Key", &IniSyntaxQuotedRaw), "first\r\n\"second\r\n  \"third");
  EXPECT_EQ(Get(t, "A", "Key", &IniSyntaxQuotedJoined), "first\x02second\x02third");
  EXPECT_EQ(Get(t, "A", "Key"), "first"); // no continuation in the default syntax
  // A line starting with the continuation character is never a key line.
  EXPECT_EQ(Get(Str("[A]\r\n\"k=1\r\nk=2"), "A", "k", q), "2");
  // Option 0x004 drops the continuation characters opening the value.
  EXPECT_EQ(Get(Str("[A]\r\nk=\"\"v\r\n\"w"), "A", "k", &IniSyntaxQuotedJoined), "v\x02w");
  // This syntax keeps no breaks and has no joiner, so the pieces meet directly.
  EXPECT_EQ(Get(Str("[A]\r\nk=a\r\n\\b"), "A", "k", &IniSyntaxBackslash), "ab");

  // Found by fuzzing: a replaced key line keeps the empty line behind it, so
  // a stray continuation line further down does not join the new value.
  Str z = Set("[S]\r\nk=1\r\n\"c\r\n\r\n \"z", "S", "K", "V1", q);
  EXPECT_EQ(z, "[S]\r\nK=V1\r\n\r\n \"z");
  EXPECT_EQ(Get(z, "S", "K", q), "V1");
  // Replacing a multi-line value removes its continuation lines too.
  EXPECT_EQ(Set(t.c_str(), "A", "Key", "one", q), "[A]\r\nKey=one\r\nNext=1\r\n");
  // 0x4000: line breaks in the value become continuation lines.
  Str w = Set("[A]\r\nNext=1", "A", "Key", "l1\r\n\"l2\r\nl3", q, 0x4000);
  // The second line already began with a quote and now has two; reading takes off one.
  EXPECT_EQ(w, "[A]\r\nNext=1\r\nKey=l1\r\n\"\"l2\r\n\"l3");
  EXPECT_EQ(Get(w, "A", "Key", q), "l1\r\n\"l2\r\nl3");
  // 0x2000: the value begins on a continuation line.
  EXPECT_EQ(Set("[A]", "A", "K", "v", q, 0x2000), "[A]\r\nK=\r\n\"v");
  // 0x8000 with a key: one more continuation line.
  Str a = Set("[A]\r\nK=v\r\nN=1", "A", "K", "w", q, 0x8000);
  EXPECT_EQ(a, "[A]\r\nK=v\r\n\"w\r\nN=1");
  EXPECT_EQ(Get(a, "A", "K", q), "v\r\nw");
  // Without continuation support 0x2000, 0x4000 and 0x8000 do nothing special.
  EXPECT_EQ(Set("[A]\r\nK=v", "A", "K", "w", &IniSyntaxPlain, 0xE000), "[A]\r\nK=w");
}

TEST(IniText, PackedForms) {
  // No section is named, so the whole text is searched as one body, with byte 4 between the
  // entries.
  Str p("FNT=Arial\x04"
        "FNTSZ=10\x04"
        "POS=3");
  EXPECT_EQ(Get(p, nullptr, "FNTSZ", &IniSyntaxPacked04), "10");
  EXPECT_EQ(Set(p.c_str(), nullptr, "FNTSZ", "12", &IniSyntaxPacked04), "FNT=Arial\x04"
                                                                        "FNTSZ=12\x04"
                                                                        "POS=3");
  EXPECT_EQ(Set(p.c_str(), nullptr, "NEW", "1", &IniSyntaxPacked04), "FNT=Arial\x04"
                                                                     "FNTSZ=10\x04"
                                                                     "POS=3\x04"
                                                                     "NEW=1");
  // The entry goes together with the byte 4 behind it, so the text does not start with an empty
  // line.
  EXPECT_EQ(Set(p.c_str(), nullptr, "FNT", nullptr, &IniSyntaxPacked04), "FNTSZ=10\x04"
                                                                         "POS=3");
  Str c("a:1\x05"
        "Path:C:\\x\x05"
        "b:2");
  // Only the separator directly behind the name counts; the colon inside the value is kept.
  EXPECT_EQ(Get(c, nullptr, "path", &IniSyntaxPackedColon05), "C:\\x");
  // An empty text gets no break in front or behind.
  EXPECT_EQ(Set("", nullptr, "k", "v", &IniSyntaxPackedColon05), "k:v");
  // Under 0x100 keys are never found: every write adds a line.
  Str n = Set("[W]\r\nk=1", "W", "k", "2", &IniSyntaxNoKeys);
  EXPECT_EQ(n, "[W]\r\nk=1\r\nk=2");
  EXPECT_EQ(Get(n, "W", "k", &IniSyntaxNoKeys), "");
}

TEST(IniText, RoundTripInEverySyntax) {
  // IniSyntaxNoKeys is left out because its keys cannot be read back.
  const TIniSyntax* all[] = {&IniSyntaxDefault,      &IniSyntaxBackslash, &IniSyntaxQuoted,
                             &IniSyntaxQuotedJoined, &IniSyntaxPacked04,  &IniSyntaxPackedColon05,
                             &IniSyntaxQuotedRaw,    &IniSyntaxPlain};
  for (const TIniSyntax* s : all) {
    Str t;
    // The first pass adds the keys and the second replaces them, so every value must end in "#1".
    for (int pass = 0; pass < 2; ++pass)
      for (const char* sec : {"One", "Two"})
        for (const char* key : {"a", "bb", "c"}) {
          std::string v = std::string(sec) + "." + key + "#" + std::to_string(pass);
          SetIniValue(t, Str(sec), Str(key), Str(v.c_str()), s, 0, 0);
        }
    for (const char* sec : {"One", "Two"})
      for (const char* key : {"a", "bb", "c"})
        EXPECT_EQ(Get(t, sec, key, s), std::string(sec) + "." + key + "#1")
            << int(s->Separator) << " " << s->Options << " " << t.c_str();
    // An empty value deletes bb; its neighbour c must survive.
    SetIniValue(t, Str("One"), Str("bb"), Str(), s, 0, 0);
    EXPECT_EQ(Get(t, "One", "bb", s), "");
    EXPECT_EQ(Get(t, "One", "c", s), "One.c#1");
  }
  // Multi-line values survive a round trip in the project syntax.
  Str t;
  // The value has an empty line, a line starting with a quote, and a break at its end. Each break
  // gets a quote behind it, so even the empty last line is stored, as a lone quote, and L goes
  // below it.
  SetIniValue(t, Str("S"), Str("K"), Str("x\r\n\r\n\"y\"\r\n"), &IniSyntaxQuoted, 0x4000, 0);
  SetIniValue(t, Str("S"), Str("L"), Str("after"), &IniSyntaxQuoted, 0, 0);
  EXPECT_EQ(Get(t, "S", "K", &IniSyntaxQuoted), "x\r\n\r\n\"y\"\r\n");
  EXPECT_EQ(Get(t, "S", "L", &IniSyntaxQuoted), "after");
}

TEST(IniText, EnumerationRenameAndLineInsertion) {
  // The line starting with a quote continues k, so its "cont" is not reported as a key.
  Str t("u=0\r\n[A]\r\nk=1\r\n\"cont=x\r\nj=2\r\n[B]\r\nm=3\r\n");
  std::string seen;
  auto cb = [](const Str& s, const Str& k, void* u) {
    *static_cast<std::string*>(u) += std::string(s.View()) + ":" + std::string(k.View()) + " ";
    return true;
  };
  ForEachIniEntry(t, &IniSyntaxQuoted, cb, &seen, 0x3);
  EXPECT_EQ(seen, ":u A: A:k A:j B: B:m ");
  seen.clear();
  // 0x102 leaves out the headers and u, which stands before the first one.
  ForEachIniEntry(t, &IniSyntaxQuoted, cb, &seen, 0x102);
  EXPECT_EQ(seen, "A:k A:j B:m ");
  ForEachIniEntry(t, &IniSyntaxQuoted, nullptr, nullptr, 0x3);

  EXPECT_TRUE(RenameIniSection(t, Str("a"), Str("Renamed"), nullptr, 0, 0));
  EXPECT_EQ(Get(t, "Renamed", "j"), "2");
  // "b" is taken by [B], since case is ignored. The next call fails likewise, as "RENAMED" finds
  // the section itself.
  EXPECT_FALSE(RenameIniSection(t, Str("Renamed"), Str("b"), nullptr, 0, 0));
  EXPECT_FALSE(RenameIniSection(t, Str("Renamed"), Str("RENAMED"), nullptr, 0, 0));
  EXPECT_FALSE(RenameIniSection(t, Str("none"), Str("X"), nullptr, 0, 0));

  struct Case {
    const char* text;
    int32_t pos;
    const char* want;
  } cases[] = {
      {"a\r\nb", 3, "a\r\nL\r\nb"}, {"a\r\nb", 1, "a\r\nL\r\nb"}, {"ab", 1, "a\r\nL\r\nb"},
      {"a", -1, "a\r\nL"},          {"a\r\n", 99, "a\r\nL"},      {"", 0, "L"},
  };
  // Position 3 is the start of "b" and 1 the end of "a", and both give the same text. -1 and 99
  // append, adding a break only if the text does not end with one.
  for (const Case& c : cases) {
    Str s(c.text);
    InsertIniLine(s, Str("L"), c.pos, 0x0A0D);
    EXPECT_EQ(s, c.want) << c.text << " @" << c.pos;
  }
}
