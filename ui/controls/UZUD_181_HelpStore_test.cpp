/*
 * Checks the help store and the text functions around it against small stores and strings built by
 * hand. U32 and Block spell out the stored byte form on their own, so the expected bytes do not
 * depend on the Save they are compared with. Sample gives the searches and lists one common store,
 * while the other tests build what they need themselves. Most tests run a table of cases through
 * one function and print the case's input or label when it fails.
 */
#include "ui/controls/UZUD_181_HelpStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives V as four bytes, lowest first, by shifting out eight bits at a time: 0x0102 becomes 02 01
// 00 00. The store's length words and its closing zero word have this form.
std::string U32(uint32_t V) {
  std::string S(4, '\0');
  for (int I = 0; I < 4; ++I) S[static_cast<size_t>(I)] = static_cast<char>((V >> (8 * I)) & 0xFF);
  return S;
}
// One block of the chain: name length, name, data length, data. Block("A", "aa") takes 4 + 1 + 4 +
// 2 = 11 bytes, and no terminator is added, so a case can leave it out or put something else
// there.
std::string Block(const std::string& Name, const std::string& Data) {
  return U32(static_cast<uint32_t>(Name.size())) + Name + U32(static_cast<uint32_t>(Data.size())) +
         Data;
}
// The section byte as a string of its own. Written straight into a literal, "\xA7C_Intro" would
// take the C as another hex digit of the escape; joining with + avoids that. The expected strings
// below are split after "\x02" and "\x0F" for the same reason.
const std::string S1 = "\xA7";

// A store with two named chapters, one unnamed, tabs and a tree.
THelpStore Sample() {
  THelpStore St;
  St.Write("C_Intro", "{\\rtf1 Welcome to the Builder}");
  St.Write("C_Intro" + S1, "Introduction");
  St.Write(S1 + "C_Intro", "Welcome to the Builder");
  St.Write("C_Files", "{\\rtf1 Files and folders}");
  St.Write("C_Files" + S1, "Files");
  St.Write(S1 + "C_Files", "Files and FOLDERS of the builder");
  // This chapter gets a text and a search text but no name block, so the tests can tell named
  // chapters from unnamed ones.
  St.Write("C_Hidden", "{\\rtf1 folders without name}");
  St.Write(S1 + "C_Hidden", "folders without name");
  // One tab without a mask and two with different bits, so that a mask can pick one of them and
  // leave the other.
  St.Write("#HELPTABS", "General;Dialogs*2;Project*1");
  St.Write("#HELPTREE_General", "1;0;0;Intro;C_Intro");
  return St;
}

// The saved form is compared byte for byte and then loaded into a second store, so writer and
// reader are checked against the layout as well as against each other.
TEST(HelpStore, SaveIsTheBlockChainAndLoadsBack) {
  THelpStore St;
  St.Write("K", "rtf");
  St.Write("K" + S1, "Name");
  EXPECT_EQ(St.Save(), Block("K", "rtf") + Block("K" + S1, "Name") + U32(0));
  THelpStore Back;
  ASSERT_EQ(Back.Load(St.Save()), THelpStoreResult::Ok);
  EXPECT_EQ(Back.Read("k"), "rtf"); // names compare case-blind
  EXPECT_EQ(Back.Read("K" + S1), "Name");
  EXPECT_EQ(Back.Read("missing"), "");
  Back.Write("k", "new"); // replaces in place, keeps the stored name
  EXPECT_EQ(Back.Blocks().size(), 2u);
  EXPECT_EQ(Back.Blocks()[0].Name, "K");
  EXPECT_TRUE(Back.Delete("K"));
  EXPECT_FALSE(Back.Has("K"));
  EXPECT_EQ(THelpStore().Save(), U32(0));
  // An empty buffer is accepted and replaces what the store held: the block left after the Delete
  // is gone as well.
  EXPECT_EQ(Back.Load(""), THelpStoreResult::Ok);
  EXPECT_TRUE(Back.Empty());
}

// Each damaged chain must give its own fault and leave the block written before the load in place,
// which shows that a load only takes over blocks once the whole chain has been read.
TEST(HelpStore, DamagedStoresAreRefusedWholeAndLeaveTheStoreAsItWas) {
  const std::string Good = Block("A", "aa") + Block("B", "bb") + U32(0);
  struct Case {
    const char* What;
    std::string Bytes;
    THelpStoreResult Want;
  };
  // Block A fills bytes 0 to 10 of Good: name length up to 3, name at 4, data length from 5 to 8,
  // data at 9 and 10. The cuts at 5, 7 and 10 bytes thus end before the data length, inside it,
  // and after the first of the two data bytes.
  const Case Cases[] = {
      {"no terminator", Block("A", "aa"), THelpStoreResult::NoTerminator},
      {"truncated terminator", Block("A", "aa") + std::string(2, '\0'),
       THelpStoreResult::NoTerminator},
      {"bytes behind it", Good + "x", THelpStoreResult::Trailing},
      {"second chain behind it", Good + Good, THelpStoreResult::Trailing},
      {"forged data length", U32(1) + "A" + U32(0xFFFFFFF0u) + "aa" + U32(0),
       THelpStoreResult::BadLength},
      {"forged name length", U32(0x7FFFFFFF) + "A", THelpStoreResult::BadLength},
      {"name longer than the limit", Block(std::string(5000, 'n'), "") + U32(0),
       THelpStoreResult::BadLength},
      {"cut inside a name", Good.substr(0, 5), THelpStoreResult::BadLength},
      {"cut inside a data length", Good.substr(0, 7), THelpStoreResult::BadLength},
      {"cut inside data", Good.substr(0, 10), THelpStoreResult::BadLength},
  };
  for (const Case& C : Cases) {
    THelpStore St;
    St.Write("Keep", "me");
    EXPECT_EQ(St.Load(C.Bytes), C.Want) << C.What;
    EXPECT_EQ(St.Read("Keep"), "me") << C.What;
    EXPECT_EQ(St.Blocks().size(), 1u) << C.What;
  }
  THelpStoreLimits L;
  L.MaxBlocks = 1;
  THelpStore St;
  // Good holds two blocks, one more than this limit.
  EXPECT_EQ(St.Load(Good, L), THelpStoreResult::TooMany);
  L = {};
  L.MaxSize = 8;
  // Good is 11 + 11 + 4 = 26 bytes long, well over the 8 allowed here. L was reset before, so the
  // block limit plays no part in this result.
  EXPECT_EQ(St.Load(Good, L), THelpStoreResult::TooLarge);
}

// The order of the five fields is part of the stored form, so each one is checked through its enum
// name and the join must give the same text back.
TEST(HelpStore, FieldsSplitAtTheSeparatorAndJoinBack) {
  const THelpFields F = SplitHelpFields("img\x02"
                                        "12;40\x02"
                                        "ALT\x02"
                                        "C_Next\x02"
                                        "C_Prev");
  EXPECT_EQ(F[hfImage], "img");
  EXPECT_EQ(F[hfRoads], "12;40");
  EXPECT_EQ(F[hfAlternative], "ALT");
  EXPECT_EQ(F[hfNext], "C_Next");
  EXPECT_EQ(F[hfPrevious], "C_Prev");
  EXPECT_EQ(JoinHelpFields(F), "img\x02"
                               "12;40\x02"
                               "ALT\x02"
                               "C_Next\x02"
                               "C_Prev");
  // Text with fewer separators fills the fields from the front and leaves the rest empty.
  const THelpFields Short = SplitHelpFields("only");
  EXPECT_EQ(Short[0], "only");
  EXPECT_EQ(Short[4], "");
  // Empty fields keep their places: five fields always need four separators, even when there is
  // nothing between them.
  EXPECT_EQ(JoinHelpFields(THelpFields{}), "\x02\x02\x02\x02");
}

// A tab without a mask shows for every value. One with a mask shows when it shares a bit with the
// value asked for, or when that value is 0: for 4, neither 2 nor 1 has a common bit, so only
// General is left.
TEST(HelpStore, TabsFollowTheirMasks) {
  const std::string List = "General;Dialogs*2;Project*1";
  struct Case {
    uint32_t Mask;
    std::vector<std::string> Want;
  };
  const Case Cases[] = {
      {1, {"General", "Project"}},
      {2, {"General", "Dialogs"}},
      {0, {"General", "Dialogs", "Project"}},
      {4, {"General"}},
  };
  for (const Case& C : Cases) EXPECT_EQ(ParseHelpTabs(List, C.Mask), C.Want) << C.Mask;
  // A mask that is no number counts as 0 (shown everywhere).
  EXPECT_EQ(ParseHelpTabs("A*x;B*2", 1), (std::vector<std::string>{"A"}));
  EXPECT_EQ(ParseHelpTabs("", 1).size(), 0u);
  EXPECT_EQ(HelpTabName("Dialogs*2"), "Dialogs");
}

TEST(HelpStore, WordSearch) {
  const THelpStore St = Sample();
  struct Case {
    const char* Words;
    bool Authoring;
    std::string Want;
  };
  // The expected result lines: name, separator, an empty field, separator, key. A search has to
  // give them in the order of the store's blocks.
  const std::string Files = "Files\x02\x02"
                            "C_Files";
  const std::string Intro = "Introduction\x02\x02"
                            "C_Intro";
  const Case Cases[] = {
      // every word, any order, two blanks between them, any letter case
      {"folders  files", false, Files},
      {"BUILDER", false, Intro + "\r\n" + Files},
      {"welcome folders", false, ""},
      // unnamed chapters only while authoring
      {"without", false, ""},
      {"without", true,
       "Unknown C_Hidden\x02\x02"
       "C_Hidden"},
      // a dot searches the chapter texts (RTF) themselves
      {".rtf1 files", false, Files},
      {".General", false, ""}, // tab lists are no chapters
      {"", false, ""},
  };
  for (const Case& C : Cases) {
    std::string Results;
    SearchHelpWords(St, C.Words, C.Authoring, Results);
    EXPECT_EQ(Results, C.Want) << C.Words;
  }
  std::string Results = "old";
  // Results already holds text here, so the first new line needs a line break in front of it. An
  // empty Results, as in the cases above, gets none.
  SearchHelpWords(St, "Files", false, Results);
  EXPECT_EQ(Results, "old\r\n" + Files); // appended
  EXPECT_EQ(HelpResultKey(Files), "C_Files");
  EXPECT_EQ(HelpResultName(Files), "Files");
}

// C_Hidden has no name block and is left out. Unlike the search, this list has no switch that
// would show it.
TEST(HelpStore, ChapterListHoldsNamedChaptersOnly) {
  std::string List;
  ListHelpChapters(Sample(), List);
  EXPECT_EQ(List, "Introduction\x02\x02"
                  "C_Intro\r\nFiles\x02\x02"
                  "C_Files");
}

// Lists and results take each chapter's name as a lookup by name gives it:
// letter case ignored, the first of two equal names, never the title.
TEST(HelpStore, ListsTakeTheNameALookupGives) {
  THelpStore St;
  St.Write("C_Case", "{\\rtf1 cased}");
  St.Write(S1 + "C_Case", "cased");
  // Pushed past Write on purpose: Write compares names case-blind, so it would replace the first
  // of these blocks with the second instead of keeping both.
  St.Blocks().push_back({"c_CASE" + S1, "Cased"});
  St.Blocks().push_back({"C_CASE" + S1, "Second"});
  St.Write("C_Titled", "{\\rtf1 titled}");
  St.Write(S1 + "C_Titled", "titled");
  St.Write("C_Titled" + S1 + S1, "Only a title");
  ASSERT_EQ(St.Read("C_Case" + S1), "Cased");
  std::string List, Found;
  ListHelpChapters(St, List);
  EXPECT_EQ(List, "Cased\x02\x02"
                  "C_Case");
  SearchHelpWords(St, "cased", false, Found);
  // Search and list must name the chapter alike, so the search result is held against the list's
  // own text.
  EXPECT_EQ(Found, List);
  Found.clear();
  // The title block does not stand in for a missing name: the chapter still counts as unnamed and
  // shows up only because authoring is on.
  SearchHelpWords(St, "titled", true, Found);
  EXPECT_EQ(Found, "Unknown C_Titled\x02\x02"
                   "C_Titled");
}

TEST(HelpStore, SearchTextsAreRebuiltInFrontOfTheirChapters) {
  THelpStore St;
  St.Write(S1 + "Old", "stale");
  St.Write("A", "{\\rtf1 alpha}");
  St.Write("A" + S1, "Name A");
  St.Write("#HELPTABS", "General");
  // The converter only puts a prefix before its input, so the expected data shows that the chapter
  // text itself was passed to it. The name block and the tab list get no search text, which keeps
  // the count at four after the stale one is dropped.
  RebuildSearchTexts(St, [](const std::string& R) { return "plain:" + R; });
  ASSERT_EQ(St.Blocks().size(), 4u);
  EXPECT_EQ(St.Blocks()[0].Name, S1 + "A");
  EXPECT_EQ(St.Blocks()[0].Data, "plain:{\\rtf1 alpha}");
  EXPECT_EQ(St.Blocks()[1].Name, "A");
  EXPECT_EQ(St.Blocks()[2].Name, "A" + S1);
  EXPECT_EQ(St.Blocks()[3].Name, "#HELPTABS");
  EXPECT_FALSE(St.Has(S1 + "Old"));
}

TEST(HelpStore, PictureMarkers) {
  int Loads = 0;
  // Knows one picture and counts its calls, so that the last check can see whether a repeated name
  // is loaded again.
  const auto Pic = [&](const std::string& N) {
    ++Loads;
    return N == "HLPIMG_BTNEXT" ? std::string("[P]") : std::string();
  };
  struct Case {
    const char* In;
    const char* Want;
  };
  // Besides the plain case these cover markers that are not replaced: one never closed, one with a
  // blank in the name and one with no name at all. In the last case the inner "#." opens the
  // marker and the outer one stays as text.
  const Case Cases[] = {
      {"a #.HLPIMG_BTNEXT.# b #.HLPIMG_BTNEXT.# c", "a [P] b [P] c"},
      {"missing #.NOPE.# here", "missing  here"}, // a missing picture shows nothing
      {"open #. never closed", "open #. never closed"},
      {"#.a b.# x #.HLPIMG_BTNEXT.#", "#.a b.# x [P]"},
      {"#..#", "#..#"},
      {"#.#.HLPIMG_BTNEXT.#", "#.[P]"},
  };
  for (const Case& C : Cases) EXPECT_EQ(ExpandPictureMarkers(C.In, Pic), C.Want) << C.In;
  Loads = 0;
  ExpandPictureMarkers("#.HLPIMG_BTNEXT.##.HLPIMG_BTNEXT.#", Pic);
  EXPECT_EQ(Loads, 1); // one load per name
}

TEST(HelpStore, BitmapPictureForm) {
  // 2 x 3 pixels at 96 dots per inch: 30 x 45 twips.
  std::string Dib(40, '\0');
  // Only the low bytes of the header size (offset 0), width (4) and height (8) are set, as these
  // fields are little-endian. At 1440 twips per inch and 96 dots per inch a pixel is 15 twips,
  // which gives 2 x 15 = 30 and 3 x 15 = 45.
  Dib[0] = 40;
  Dib[4] = 2;
  Dib[8] = 3;
  Dib += "\xAB\x01";
  // "BM" and twelve filler bytes make up the 14-byte file header, which must not appear in the
  // hex. Of the 40 DIB header bytes, 12 are written out in Want and the other 28 give the 56
  // zeros.
  const std::string File = "BM" + std::string(12, 'x') + Dib;
  const std::string Want = "{\\pict\\dibitmap\\picwgoal30\\pichgoal45 28000000"
                           "02000000"
                           "03000000" +
                           std::string(56, '0') + "AB01 } ";
  EXPECT_EQ(BitmapFileToRtfPicture(File, 96), Want);
  EXPECT_EQ(DibToRtfPicture(Dib, 96), Want);
  EXPECT_EQ(BitmapFileToRtfPicture("XX" + File.substr(2), 96), "");
  // Thirty bytes hold the file header but only 16 bytes of the DIB header, so this is refused
  // although it starts with "BM".
  EXPECT_EQ(BitmapFileToRtfPicture(File.substr(0, 30), 96), "");
}

// The sentence is only folded back when pictures stand between its start and its end. In the
// fourth case the first "- Press the" has none directly behind it, so the fold begins at the
// second one.
TEST(HelpStore, OnlyTheExpandedPressSentenceTurnsBackIntoMarkers) {
  const std::string Marked = HelpPressTheMarkers;
  struct Case {
    std::string In, Want;
  };
  const Case Cases[] = {
      {"x - Press the {\\pict 00} or  {\\pict 11} button to set detailed properties. y",
       "x " + Marked + " y"},
      {"- press THE {\\pict 00} button TO SET detailed properties.", Marked},
      // an unrelated start, a later paragraph with the end: kept
      {"- Press the key.\\par Later: to set detailed properties.",
       "- Press the key.\\par Later: to set detailed properties."},
      {"- Press the key. then - Press the {\\pict 0} to set detailed properties.",
       "- Press the key. then " + Marked},
      {"- Press the Enter key to set detailed properties.",
       "- Press the Enter key to set detailed properties."},
  };
  for (const Case& C : Cases) EXPECT_EQ(CollapsePressTheSentence(C.In), C.Want) << C.In;
}

TEST(HelpStore, LinkScanner) {
  // "see the files" links to C_Files; hidden parts are in the text.
  const std::string T = "Now see \xA7 the \xA7 files \xA7"
                        "C_Files and more.\tx";
  struct Case {
    int32_t Pos;
    bool Found;
  };
  // find is case-sensitive, so "files" is the visible word and not the "Files" inside the target
  // C_Files.
  const size_t See = T.find("see"), Files = T.find("files"), Now = 0, More = T.find("more");
  const Case Cases[] = {
      {static_cast<int32_t>(See), true},       {static_cast<int32_t>(See + 2), true},
      {static_cast<int32_t>(Files), true},     {static_cast<int32_t>(Now), false},
      {static_cast<int32_t>(More), false},     {-1, false},
      {static_cast<int32_t>(T.size()), false}, {static_cast<int32_t>(T.find('\t')), false},
  };
  for (const Case& C : Cases) {
    const THelpLinkSpan S = ScanHelpLink(T, C.Pos);
    EXPECT_EQ(S.Found(), C.Found) << C.Pos;
    if (S.Found()) {
      EXPECT_EQ(T.substr(static_cast<size_t>(S.Position), static_cast<size_t>(S.Length)),
                "C_Files");
    }
  }
  // Targets end at the break characters; a line break ends the scan.
  const std::string Q = "go \xA7*Tab*topic(x)";
  const THelpLinkSpan S = ScanHelpLink(Q, 0);
  ASSERT_TRUE(S.Found());
  EXPECT_EQ(Q.substr(static_cast<size_t>(S.Position), static_cast<size_t>(S.Length)), "*Tab*topic");
  EXPECT_FALSE(ScanHelpLink("go\r\n\xA7x", 0).Found());
  EXPECT_FALSE(ScanHelpLink("go  \xA7x", 0).Found()); // two blanks
}

// Keywords compare without regard to case. A leading "*" means a step when a number follows, and a
// topic otherwise, with the tab name in front when there is a second "*".
TEST(HelpStore, LinkTargets) {
  const THelpLinkTarget Back = ParseHelpLinkTarget("BACK");
  EXPECT_EQ(Back.What, THelpLinkTarget::Back);
  EXPECT_EQ(ParseHelpLinkTarget("next").What, THelpLinkTarget::Next);
  const THelpLinkTarget Step = ParseHelpLinkTarget("*-2");
  EXPECT_EQ(Step.What, THelpLinkTarget::TreeStep);
  EXPECT_EQ(Step.Step, -2);
  const THelpLinkTarget Topic = ParseHelpLinkTarget("*Tab*C_X");
  EXPECT_EQ(Topic.What, THelpLinkTarget::TreeTopic);
  EXPECT_EQ(Topic.Tab, "Tab");
  EXPECT_EQ(Topic.Topic, "C_X");
  const THelpLinkTarget Only = ParseHelpLinkTarget("*C_Y");
  EXPECT_EQ(Only.Tab, "");
  EXPECT_EQ(Only.Topic, "C_Y");
  const THelpLinkTarget Chapter = ParseHelpLinkTarget("C_Files");
  EXPECT_EQ(Chapter.What, THelpLinkTarget::Chapter);
  EXPECT_EQ(Chapter.Key, "C_Files");
  // Two of the five entries survive: 0 is no navigation id, x is no number and 99999999999 does
  // not fit 32 bits. The double underscore in the group name comes back as a blank.
  const THelpLinkTarget Road = ParseHelpLinkTarget("12*Main__options;0;x;40;99999999999");
  ASSERT_EQ(Road.What, THelpLinkTarget::Road);
  ASSERT_EQ(Road.Roads.size(), 2u);
  EXPECT_EQ(Road.Roads[0], (std::pair<int32_t, std::string>{12, "Main options"}));
  EXPECT_EQ(Road.Roads[1], (std::pair<int32_t, std::string>{40, ""}));
  // With no usable id left the text is not a road but is taken as a chapter key.
  EXPECT_EQ(ParseHelpLinkTarget("0").What, THelpLinkTarget::Chapter);
  EXPECT_EQ(ParseHelpLinkTarget("").What, THelpLinkTarget::None);
  EXPECT_TRUE(HelpRoadsHold("3;12;40", 12));
  // Ids are compared whole, so 120 does not count as 12.
  EXPECT_FALSE(HelpRoadsHold("3;120", 12));
}

// Walks one history through pushes, moves and a push from the middle. A key is stored with the
// separator behind it and a navigation id with the separator in front, which is how an entry tells
// the two apart.
TEST(HelpStore, History) {
  THelpHistory H;
  EXPECT_EQ(H.Move(-1), "");
  EXPECT_TRUE(H.Push("C_A"));
  EXPECT_FALSE(H.Push("C_A")); // same as the current entry
  EXPECT_TRUE(H.Push("12"));   // a page
  EXPECT_FALSE(H.Push("12"));
  EXPECT_TRUE(H.Push("C_B"));
  EXPECT_EQ(H.Text(), "C_A\x0F\x02\x0F"
                      "12\x02"
                      "C_B\x0F");
  EXPECT_TRUE(H.CanBack);
  EXPECT_FALSE(H.CanForward);
  EXPECT_EQ(H.Move(-1), "\x0F"
                        "12");
  EXPECT_EQ(H.Move(-5), "C_A\x0F"); // clamped at the first entry
  EXPECT_EQ(H.Index, 0);
  EXPECT_FALSE(H.CanBack);
  EXPECT_TRUE(H.CanForward);
  EXPECT_FALSE(H.CanMove(-1));
  EXPECT_TRUE(H.CanMove(2));
  // The index stands at 0 here, so the page and C_B behind it are dropped and C_C becomes entry 1,
  // the number ViewText prints first.
  EXPECT_TRUE(H.Push("C_C")); // drops what followed the current entry
  EXPECT_EQ(H.Text(), "C_A\x0F\x02"
                      "C_C\x0F");
  EXPECT_EQ(H.ViewText(), "1\r\nC_A - \r\nC_C - ");
  std::string Name;
  int32_t Number = -1;
  SplitHelpHistoryEntry("\x0F"
                        "40",
                        Name, Number);
  EXPECT_EQ(Name, "");
  EXPECT_EQ(Number, 40);
}

} // namespace
