/*
 * Checks the indexed document against the plain string routines, which serve as the reference.
 * Random texts are built from a table of awkward lines, and the same operations run on a string
 * and on the document, so that any difference in text, values or key order fails the test. Two
 * further tests use fixed texts to pin how sections with the same name are resolved, for small and
 * larger section counts.
 */
#include "project/utils/UZUD_181_Utils_infotexts_doc.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "project/utils/UZUD_181_Utils_texts.h"
#include "text/TextTestUtil.h"

namespace {

// Lines of every kind the string routines tell apart: headers (findable,
// unclosed, indented), keys in either case with and without language,
// continuation lines, blank lines, lines without "=", stray quotes.
const char* const kLines[] = {
    "[A]",    "[a]", "[B]",   "  [B] x", "[C",    "[]",        "K=1",   " k=2",
    "K^IT=x", "L=",  "M=m=3", "\"c",     "  \"d", "",          "  ",    "\t",
    "junk",   "=x",  "\x04",  "N=v ",    "[D]",   "L^IT=lang", "\"[E]", "K=\"q",
};
// "New" and "new" occur in no line above, so the first non-empty write to either has to create the
// section and the other spelling must then find it.
const char* const kSections[] = {"", "A", "a", "B", "C", "D", "E", "New", "new"};
// The last three are names the index refuses (leading quote, "=" inside, leading blank), so they
// force the route through the string routines and a fresh parse.
const char* const kKeys[] = {"K", "k", "K^IT", "L", "L^IT", "M", "N", "Z", "\"Q", "A=B", " K"};
// The empty value removes a key. "a\r\nb" takes different routes: written plainly, its second line
// is no continuation line and the fast write is given up; encoded, that line gets a quote and
// stays with the key.
const char* const kValues[] = {"",           "v",     "w x",      "a\r\nb",  "a\r\n\"b",
                               "a\r\n  \"b", "a\r\n", "a\r\n[F]", "y\r\nK=2"};

Str RandomText(std::mt19937& rng) {
  std::string t;
  int n = static_cast<int>(rng() % 9);
  for (int i = 0; i < n; ++i) {
    if (i) t += "\r\n";
    t += kLines[rng() % (sizeof kLines / sizeof *kLines)];
  }
  // A closing CR LF adds an empty last line, while the lone LF below splits nothing: "K=1" becomes
  // one line with the value "1\n".
  if (rng() % 3 == 0) t += "\r\n";
  if (rng() % 5 == 0) t += "\n";
  return Str(std::string_view(t));
}

} // namespace

// The index gives the text, byte for byte, and the values that the string
// routines give, after any series of writes on any layout.
TEST(InfoTextDoc, WritesMatchTheStringRoutines) {
  // The fixed seed repeats the same texts and writes on each run, so a failure can be reproduced.
  std::mt19937 rng(20240617);
  for (int round = 0; round < 1200; ++round) {
    Str text = RandomText(rng);
    TInfoTextDoc doc(text);
    ASSERT_EQ(S(doc.Text()), S(text));
    std::string trail = "text: " + S(text);
    // The writes accumulate on one document, so a link or index entry left wrong by one write can
    // surface in a later one.
    for (int op = 0; op < 6; ++op) {
      Str sec = kSections[rng() % (sizeof kSections / sizeof *kSections)];
      Str key = kKeys[rng() % (sizeof kKeys / sizeof *kKeys)];
      Str val = kValues[rng() % (sizeof kValues / sizeof *kValues)];
      bool enc = rng() % 2;
      trail += "\nwrite [" + S(sec) + "] " + S(key) + " = " + S(val) + (enc ? " (encoded)" : "");
      if (enc)
        WriteIniKeyEncoded(text, sec, key, val);
      else
        WriteIniKey(text, sec, key, val);
      doc.Write(sec, key, val, enc);
      ASSERT_EQ(S(doc.Text()), S(text)) << trail;
      const Str other = kSections[rng() % (sizeof kSections / sizeof *kSections)];
      // The second section shows whether a write disturbed keys outside its own.
      for (const Str& s : {sec, other})
        for (const char* k : kKeys) {
          ASSERT_EQ(S(doc.Read(s, k)), S(ReadIniKey(text, s, k)))
              << trail << "\nread " << S(s) << k;
          ASSERT_EQ(S(doc.ReadRaw(s, k)), S(ReadIniKeyRaw(text, s, k))) << trail;
        }
    }
  }
}

TEST(InfoTextDoc, ListsKeysAsTheEntryWalkReportsThem) {
  std::mt19937 rng(7);
  for (int round = 0; round < 500; ++round) {
    Str text = RandomText(rng);
    std::vector<std::string> want;
    ForEachIniEntry(
        text, &PrjIniSyntax,
        [](const Str& Section, const Str& Key, void* User) {
          // Unsectioned keys appear as "|K"; comparing whole lists also checks order and
          // duplicates.
          static_cast<std::vector<std::string>*>(User)->push_back(S(Section) + "|" + S(Key));
          return true;
        },
        &want, 0x2);
    TInfoTextDoc doc(text);
    std::vector<TInfoTextDoc::TKeyRef> keys;
    doc.ListKeys(keys);
    std::vector<std::string> got;
    for (auto& k : keys) got.push_back(S(k.Section) + "|" + S(k.Key));
    ASSERT_EQ(got, want) << S(text);
  }
}

TEST(InfoTextDoc, SectionKeysComeFromTheFirstSectionOfThatName) {
  // [a] repeats [A] in another case, so its M must not be listed.
  TInfoTextDoc doc("[A]\r\nK=1\r\nL^IT=2\r\n\"more\r\n[B]\r\nX=1\r\n[a]\r\nM=3");
  std::vector<Str> keys;
  doc.ListSectionKeys("a", keys);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(S(keys[0]), "K");
  EXPECT_EQ(S(keys[1]), "L^IT");
  EXPECT_EQ(S(doc.Read("A", "L^IT")), "2\r\nmore");
  EXPECT_EQ(S(doc.ReadRaw("A", "L^IT")), "2\r\n\"more");
  EXPECT_FALSE(doc.HasSection("Z"));
  EXPECT_FALSE(doc.Modified());
}

// Few sections are searched in place, many through the index: the same
// answers either way (the first section of a name, letters in either case).
TEST(InfoTextDoc, SectionSearchAgreesForFewAndManySections) {
  // With the unsectioned part counted, 0 gives 4 sections, within the in-place limit of 8; 12
  // gives 16 and uses the index.
  for (int32_t Extra : {0, 12}) {
    SCOPED_TRACE(Extra);
    std::string t = "[Sec_A]\r\nK=1\r\n";
    for (int32_t I = 0; I < Extra; ++I) t += "[P" + std::to_string(I) + "]\r\nX=1\r\n";
    t += "[sec_a]\r\nM=3\r\n[LONG_SECTION_NAME_OF_MANY_LETTERS]\r\nY=2";
    TInfoTextDoc doc{Str(t)};
    std::vector<Str> keys;
    doc.ListSectionKeys("SEC_a", keys);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(S(keys[0]), "K");
    EXPECT_TRUE(doc.HasSection("long_section_name_of_many_letters"));
    EXPECT_EQ(S(doc.Read("Long_Section_Name_Of_Many_Letters", "Y")), "2");
    // A shorter and a longer name must both miss, so a matching prefix is not enough.
    EXPECT_FALSE(doc.HasSection("Sec_"));
    EXPECT_FALSE(doc.HasSection("Sec_AB"));
  }
}
