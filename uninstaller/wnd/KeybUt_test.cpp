/*
 * Exercises the pressed set, the key tables and the mnemonic lists without a window or a real
 * keyboard: messages are plain numbers and a fake layout answers the key scan. Expected tables are
 * built by TableOf, which itself goes through KeyTableUpdate, so they depend on its append path.
 * Tables and key lists are compared as whole vectors, which makes order, counts and the terminator
 * part of each check.
 */
#include <gtest/gtest.h>

#include "uninstaller/wnd/KeybUt.h"

namespace {

constexpr uint32_t Up = 0x80000000u;  // LParam bit 31: key released
constexpr uint32_t Alt = 0x20000000u; // LParam bit 29: Alt held

// A US-like layout: letters and digits by themselves, "&" on Shift+7.
int16_t FakeVkKeyScan(char Ch) {
  // Capitals are not handled and would give -1, so "&Next" passes only because MnemonicKeys lowers
  // the letter first.
  if (Ch >= 'a' && Ch <= 'z') return static_cast<int16_t>(Ch - 'a' + 'A');
  if (Ch >= '0' && Ch <= '9') return static_cast<int16_t>(Ch);
  if (Ch == '&') return static_cast<int16_t>(kmShift | '7');
  return -1;
}

TEST(KeybUt, PressedSetFollowsKeyMessages) {
  struct Step {
    uint32_t Key, LParam;
  };
  struct Case {
    const char* Name;
    std::vector<Step> Steps;
    std::vector<uint32_t> Expected;
    // Last and with a default, so that a row can leave it out; the full-set row sets 2.
    uint32_t Capacity = 256;
  } cases[] = {
      {"Ctrl, A, Ctrl up leaves A", {{vkControl, 0}, {'A', 0}, {vkControl, Up}}, {'A'}},
      {"Alt bit adds the Alt key", {{'N', Alt}}, {'N', vkMenu}},
      {"Alt bit clear removes it", {{vkMenu, Alt}, {'N', Alt}, {'N', Up}}, {}},
      {"a repeated press is kept once", {{'A', 0}, {'A', 0}}, {'A'}},
      {"releasing keeps the order", {{'A', 0}, {'B', 0}, {'C', 0}, {'B', Up}}, {'A', 'C'}},
      {"a full set ignores more keys", {{'A', 0}, {'B', 0}, {'C', 0}}, {'A', 'B'}, 2},
      {"only the low 16 bits count", {{0x10041, 0}}, {'A'}},
  };
  for (const Case& c : cases) {
    TKeySet set;
    KeySetCreate(set, c.Capacity);
    // In the "Alt bit clear" row, releasing N without bit 29 drops both N and vkMenu, leaving the
    // set empty.
    for (const Step& s : c.Steps) KeySetUpdate(set, s.Key, s.LParam);
    EXPECT_EQ(set.Keys, c.Expected) << c.Name;
  }
}

// The last two words of each entry are its pair and the rest are keys: {vkMenu, 'A', 2, 20} is
// stored as {2, vkMenu, 'A', 2, 20}. Entries need at least two words, and their pairs must differ,
// or a later one would replace an earlier one instead of being appended.
TKeyTable TableOf(std::initializer_list<std::vector<intptr_t>> Entries) {
  TKeyTable t;
  KeyTableInit(t);
  for (const auto& e : Entries) {
    const intptr_t pair[2] = {e[e.size() - 2], e[e.size() - 1]};
    std::vector<uint32_t> keys;
    keys.push_back(static_cast<uint32_t>(e.size() - 2));
    // Written as i + 2 < size so that the unsigned arithmetic can't wrap below zero.
    for (size_t i = 0; i + 2 < e.size(); ++i) keys.push_back(static_cast<uint32_t>(e[i]));
    KeyTableUpdate(t, pair, keys.data());
  }
  return t;
}

TEST(KeybUt, MatchTakesExactKeySetsInTableOrder) {
  // Entries: keys..., data 0, data 1.
  TKeyTable t = TableOf({{'A', 1, 10}, {vkMenu, 'A', 2, 20}, {'A', 3, 30}, {vkTab, 9, 0}});
  TKeySet set;
  KeySetCreate(set, 256);
  EXPECT_EQ(KeyTableMatch(set, t, nullptr), nullptr) << "empty set";

  KeySetUpdate(set, 'A', 0);
  const intptr_t* m = KeyTableMatch(set, t, nullptr);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m[0], 1);
  // A separate copy of the pair works, since the search resumes by value and not by address.
  const intptr_t after[2] = {1, 10};
  m = KeyTableMatch(set, t, after);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m[0], 3) << "Alt+A has two keys and is passed over";
  const intptr_t last[2] = {3, 30};
  // Only the Tab entry lies behind {3, 30}, and its key is not held.
  EXPECT_EQ(KeyTableMatch(set, t, last), nullptr);

  // A is already held, so only vkMenu is added; the set is now A, vkMenu while the entry lists
  // vkMenu first.
  KeySetUpdate(set, 'A', Alt);
  m = KeyTableMatch(set, t, nullptr);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m[0], 2) << "the keys match in any order";

  // A disabled entry is skipped.
  TKeyTable d = TableOf({{'B', 5, 50}});
  // Word 0 is the first entry's count word, so it now holds both the count 1 and the disabled bit.
  d[0] |= KeyEntryDisabled;
  TKeySet b;
  KeySetCreate(b, 256);
  KeySetUpdate(b, 'B', 0);
  EXPECT_EQ(KeyTableMatch(b, d, nullptr), nullptr);
}

TEST(KeybUt, UpdateReplacesRemovesAndAppends) {
  TKeyTable t = TableOf({{'A', 1, 10}, {'B', 2, 20}, {'C', 1, 30}});
  // Replacing with more keys keeps the entry's place.
  const intptr_t two[2] = {2, 20};
  const uint32_t ctrlB[3] = {2, vkControl, 'B'};
  // The entry grows from 4 words to 5, so the one behind it has to shift and still be readable.
  KeyTableUpdate(t, two, ctrlB);
  EXPECT_EQ(t, TableOf({{'A', 1, 10}, {vkControl, 'B', 2, 20}, {'C', 1, 30}}));
  // A wildcard word selects every entry of type 1.
  const intptr_t anyOne[2] = {1, KeyDataAny};
  // Both {1, 10} and {1, 30} go, one on each side of the entry that stays.
  KeyTableUpdate(t, anyOne, nullptr);
  EXPECT_EQ(t, TableOf({{vkControl, 'B', 2, 20}}));
  // Removing what is not there changes nothing; a new pair is appended.
  const intptr_t missing[2] = {7, 70};
  KeyTableUpdate(t, missing, nullptr);
  EXPECT_EQ(t, TableOf({{vkControl, 'B', 2, 20}}));
  const uint32_t d[2] = {1, 'D'};
  KeyTableUpdate(t, missing, d);
  EXPECT_EQ(t, TableOf({{vkControl, 'B', 2, 20}, {'D', 7, 70}}));
  EXPECT_EQ(t.back(), 0) << "the table stays closed";
}

TEST(KeybUt, ManyMnemonicsAllMatch) {
  // Far more entries than the old fixed block of 256 words held.
  TKeyTable t;
  KeyTableInit(t);
  for (int i = 0; i < 300; ++i) {
    // The first data word is the same throughout; the second keeps the pairs distinct, so each
    // call appends. At 5 words an entry the table ends at 300 * 5 + 1 = 1501 words.
    const intptr_t pair[2] = {static_cast<intptr_t>(0x80000000u), 1000 + i};
    const uint32_t keys[3] = {2, vkMenu, static_cast<uint32_t>(0x100 + i)};
    KeyTableUpdate(t, pair, keys);
  }
  for (int i = 0; i < 300; ++i) {
    TKeySet set;
    KeySetCreate(set, 256);
    // A single message presses the key and, through the Alt bit, vkMenu, which makes up the
    // entry's two keys.
    KeySetUpdate(set, static_cast<uint32_t>(0x100 + i), Alt);
    const intptr_t* m = KeyTableMatch(set, t, nullptr);
    ASSERT_NE(m, nullptr) << i;
    EXPECT_EQ(m[1], 1000 + i);
  }
}

TEST(KeybUt, MnemonicKeysOfCaptions) {
  struct Case {
    const char* Caption;
    uint32_t Modifiers;
    bool Has;
    TKeyList Keys;
  } cases[] = {
      {"&Next", kmAlt, true, {2, vkMenu, 'N'}},
      {"&Next", 0, true, {1, 'N'}},
      {"Ca&ncel", 0, true, {1, 'N'}},
      {"Save &&", kmAlt, true, {3, vkShift, vkMenu, '7'}},
      {"&1", kmCtrl, true, {2, vkControl, '1'}},
      {"Close", kmAlt, false, {}},
      {"Trailing&", kmAlt, false, {}},
      {"&~", 0, false, {}},
  };
  for (const Case& c : cases) {
    TKeyList keys;
    EXPECT_EQ(MnemonicKeys(c.Caption, c.Modifiers, FakeVkKeyScan, keys), c.Has) << c.Caption;
    // Checked for the failing rows too: the list must come back empty whether the "&" is absent,
    // ends the caption or precedes a character the layout can't type.
    EXPECT_EQ(keys, c.Keys) << c.Caption;
  }
}

} // namespace
