// The help author's store operations on a small store of named blocks.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "ui/main/preferences/UZUD_181_HelpAuthoring.h"

namespace {

// The cast to unsigned char is needed because "§" is the byte A7, which is negative where char is
// signed, and std::tolower is undefined for negative values other than EOF.
std::string Lower(std::string S) {
  for (char& C : S) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return S;
}

// Names compare case-blind, as in the chapter store.
struct TFakeStore {
  // The lower-case key gives the case-blind lookup, while the name kept in the value lets a test
  // check which spelling was written last.
  std::map<std::string, std::pair<std::string, std::string>> Blocks; // lower -> (name, data)
  // The three calls hold this object's address, so the fake must outlive the returned store and
  // must not be moved.
  THelpBlockStore Access() {
    THelpBlockStore S;
    S.Read = [this](const Str& N, Str& D) {
      auto It = Blocks.find(Lower(std::string(N.View())));
      // A missing block leaves D as it was, and the result alone tells it from an empty block.
      if (It == Blocks.end()) return false;
      D = Str(It->second.second);
      return true;
    };
    S.Write = [this](const Str& N, const Str& D) {
      // Replaces the spelling together with the data, so writing "c_MOVED" over "C_Moved" changes
      // the stored name under the same key.
      Blocks[Lower(std::string(N.View()))] = {std::string(N.View()), std::string(D.View())};
    };
    S.Delete = [this](const Str& N) { Blocks.erase(Lower(std::string(N.View()))); };
    return S;
  }
  // Gives each block its own name as data ("data of C_Old§§"), so that after a copy the data still
  // tell which block they came from.
  void PutChapter(const std::string& K) {
    for (const Str& N : HelpChapterBlockNames(Str(K)))
      Blocks[Lower(std::string(N.View()))] = {std::string(N.View()),
                                              "data of " + std::string(N.View())};
  }
  bool Has(const std::string& N) const { return Blocks.count(Lower(N)) != 0; }
};

// The steps build on each other: C_Old is copied to C_Copy, that is renamed to C_Moved and then to
// c_MOVED. C_Old and C_Other stay in place for the refusals at the end.
TEST(HelpAuthoringTest, CopyAndRenameMoveAllFiveBlocks) {
  TFakeStore F;
  F.PutChapter("C_Old");
  F.PutChapter("C_Other");
  THelpBlockStore S = F.Access();
  Str Error;
  ASSERT_TRUE(CopyHelpChapterBlocks(S, Str("C_Old"), Str("C_Copy"), false, Error));
  for (const Str& N : HelpChapterBlockNames(Str("C_Copy")))
    EXPECT_TRUE(F.Has(std::string(N.View())));
  EXPECT_TRUE(F.Has("C_Old")) << "a copy keeps the old chapter";
  // The data still name C_Old: blocks are copied as they are, and suffix §§ goes to suffix §§.
  EXPECT_EQ(F.Blocks[Lower("C_Copy\xA7\xA7")].second, "data of C_Old\xA7\xA7");
  ASSERT_TRUE(CopyHelpChapterBlocks(S, Str("C_Copy"), Str("C_Moved"), true, Error));
  for (const Str& N : HelpChapterBlockNames(Str("C_Copy")))
    EXPECT_FALSE(F.Has(std::string(N.View())));
  // A rename in letter case only keeps the chapter, under its new spelling.
  ASSERT_TRUE(CopyHelpChapterBlocks(S, Str("C_Moved"), Str("c_MOVED"), true, Error));
  // Old and new names share their keys here, so deleting the old names after writing the new ones
  // would lose the chapter. Both the presence and the new spelling are checked.
  for (const Str& N : HelpChapterBlockNames(Str("c_MOVED"))) {
    ASSERT_TRUE(F.Has(std::string(N.View())));
    EXPECT_EQ(F.Blocks[Lower(std::string(N.View()))].first, std::string(N.View()));
  }
  // The last four cases pair exact and other letter case: C_Other is taken by another chapter, and
  // C_Old is the source itself. The source's own name is refused here because RemoveOld is false,
  // which makes it a copy.
  const struct {
    const char* New;
    bool RemoveOld;
  } Refused[] = {{"", true},         {"Bad\xA7name", true}, {"C_Other", true},
                 {"c_other", false}, {"C_Old", false},      {"c_old", false}};
  for (const auto& R : Refused) {
    SCOPED_TRACE(R.New);
    // A full copy of names and data, so even a partial write before the refusal would show.
    const auto Before = F.Blocks;
    EXPECT_FALSE(CopyHelpChapterBlocks(S, Str("C_Old"), Str(R.New), R.RemoveOld, Error));
    EXPECT_FALSE(Error.Empty());
    EXPECT_EQ(F.Blocks, Before) << "a refused name changes nothing";
  }
}

TEST(HelpAuthoringTest, LinkTextHidesJointsAndTheEnd) {
  // The outer blanks are trimmed. In the result "§" stands at 4 and its blank at 5; the end starts
  // with the blank at 11 and runs through "§K1 " to 15, which gives the ranges (4, 2) and (11, 5).
  const THelpLinkText L = BuildHelpLinkText(Str("  two words "), Str("K1"));
  EXPECT_EQ(std::string(L.Text.View()), "two \xA7 words \xA7K1 ");
  ASSERT_EQ(L.Hidden.size(), 2u);
  EXPECT_EQ(L.Hidden[0], std::make_pair(4, 2)) << "the joint's \xA7 and blank";
  EXPECT_EQ(L.Hidden[1], std::make_pair(11, 5)) << "the whole end";
  // Shown text: the hidden ranges taken out leave the words.
  auto Shown = [](const THelpLinkText& T) {
    std::string S(T.Text.View()), Out;
    std::vector<bool> Hide(S.size());
    for (auto [Start, Len] : T.Hidden)
      for (int32_t I = Start; I < Start + Len; ++I) Hide[static_cast<size_t>(I)] = true;
    for (size_t I = 0; I < S.size(); ++I)
      if (!Hide[I]) Out += S[I];
    return Out;
  };
  EXPECT_EQ(Shown(L), "two words");
  const THelpLinkText D = BuildHelpLinkText(Str("file.txt (x)"), Str("K"));
  // Each punctuation mark becomes a word of its own with joints around it, so the shown text gains
  // blanks that the selection did not have.
  EXPECT_EQ(std::string(D.Text.View()), "file \xA7 . \xA7 txt \xA7 ( \xA7 x \xA7 ) \xA7K ");
  EXPECT_EQ(Shown(D), "file . txt ( x )");
}

TEST(HelpAuthoringTest, TabsRefuseSeparatorsAndMoveTheirTrees) {
  TFakeStore F;
  THelpBlockStore S = F.Access();
  S.Write(Str("#HELPTREE_Main"), Str("1;0;0;Top;C_Introduction"));
  S.Write(Str("#HELPTREE_Pages"), Str("1;0;0;P;C_P"));
  // Splitting drops the empty entry but keeps the second Main, hence three entries; the repeat
  // goes only when joining.
  std::vector<Str> Tabs = SplitHelpTabs(Str("Main;Pages*4;;Main"));
  ASSERT_EQ(Tabs.size(), 3u);
  EXPECT_EQ(std::string(JoinHelpTabs(Tabs).View()), "Main;Pages*4") << "a repeated entry once";
  EXPECT_FALSE(HelpTabNameAccepted(Str("a;b")));
  EXPECT_FALSE(HelpTabNameAccepted(Str("")));
  EXPECT_FALSE(RenameHelpTab(S, Tabs, 0, Str("x;y")));
  EXPECT_TRUE(F.Has("#HELPTREE_Main"));
  // The mask "*2" stays in the entry but not in the block name, so the tree moves to
  // #HELPTREE_Start.
  ASSERT_TRUE(RenameHelpTab(S, Tabs, 0, Str("Start*2")));
  EXPECT_FALSE(F.Has("#HELPTREE_Main"));
  EXPECT_EQ(F.Blocks[Lower("#HELPTREE_Start")].second, "1;0;0;Top;C_Introduction");
  // Removing a line with a mask removes the tree of the name alone.
  RemoveHelpTab(S, Tabs, 1);
  EXPECT_FALSE(F.Has("#HELPTREE_Pages"));
  EXPECT_TRUE(F.Has("#HELPTREE_Start"));
  // The last Main was a repeat of entry 0 until that was renamed; now it is unique and survives
  // the join.
  EXPECT_EQ(std::string(JoinHelpTabs(Tabs).View()), "Start*2;Main");
}

TEST(HelpAuthoringTest, PlaceholderAndRoadList) {
  EXPECT_EQ(std::string(ChooseHelpPlaceholder(Str("{\\rtf1 text}")).View()), "aaaazzzz");
  // The text holds both "aaaazzzz" and "aaaazzzz0", so the first free candidate is the one ending
  // in 1.
  const Str P = ChooseHelpPlaceholder(Str("{\\rtf1 aaaazzzz aaaazzzz0}"));
  EXPECT_EQ(std::string(P.View()), "aaaazzzz1");
  const std::string L(HelpRoadReferenceList().View());
  // Starts at 1 because the last line has no line break after it: 133 breaks make 134 lines.
  size_t Lines = 1;
  for (size_t I = L.find("\r\n"); I != std::string::npos; I = L.find("\r\n", I + 2)) ++Lines;
  EXPECT_EQ(Lines, 134u);
  // rfind with position 0 can match only at the start, so this tests how the list begins.
  EXPECT_EQ(L.rfind("ROADTO_FILES 1\r\nROADTO_FILESTEMP 2\r\n", 0), 0u);
  EXPECT_NE(L.find("\r\nROADTO_UNDLG_Reboot 215"), std::string::npos);
}

} // namespace
