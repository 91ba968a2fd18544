/*
 * Keeps the held keys in a small vector and matches them against tables stored as one flat run of
 * words. Key messages enter through KeySetUpdate; KeyTableUpdate edits a table, and KeyTableMatch
 * compares the set with the entries and answers with a pointer to two data words inside the table.
 * An entry of n keys takes n + 3 words, so both walk a table by working out each length from the
 * entry's first word. MnemonicKeys builds a list in the counted form KeyTableUpdate takes.
 */
#include "uninstaller/wnd/KeybUt.h"

#include <algorithm>
#include <cstring>

const uint32_t KeysTab[2] = {1, vkTab};
const uint32_t KeysEscape[2] = {1, vkEscape};
const uint32_t KeysEnter[2] = {1, vkReturn};
const uint32_t KeysLeft[2] = {1, vkLeft};
const uint32_t KeysRight[2] = {1, vkRight};
const uint32_t KeysUp[2] = {1, vkUp};
const uint32_t KeysDown[2] = {1, vkDown};

void KeySetCreate(TKeySet& Set, uint32_t Capacity) {
  // The limit is enforced by KeySetAdd, not by the vector; a set still at its default of 0 takes
  // no keys.
  Set.Capacity = Capacity;
  Set.Keys.clear();
  Set.Keys.reserve(Capacity);
}

void KeySetFree(TKeySet& Set) {
  Set.Capacity = 0;
  Set.Keys = std::vector<uint32_t>();
}

void KeySetClear(TKeySet& Set) {
  Set.Keys.clear();
}

bool KeySetHas(const TKeySet& Set, uint32_t Key) {
  return std::find(Set.Keys.begin(), Set.Keys.end(), Key & 0xFFFF) != Set.Keys.end();
}

namespace {

void KeySetAdd(TKeySet& Set, uint32_t Key) {
  if (Set.Keys.size() < Set.Capacity && !KeySetHas(Set, Key)) Set.Keys.push_back(Key);
}

void KeySetRemove(TKeySet& Set, uint32_t Key) {
  auto it = std::find(Set.Keys.begin(), Set.Keys.end(), Key);
  // Erasing, rather than swapping with the last key, keeps the press order.
  if (it != Set.Keys.end()) Set.Keys.erase(it);
}

// Words an entry takes, from its first word; 0 for the terminator.
size_t EntryWords(intptr_t First) {
  if (First == 0) return 0;
  // The mask drops the disabled bit, so a disabled entry is stepped over at its true length; a
  // first word of 2 gives 5 words.
  return static_cast<size_t>(First & 0x7FFFFFFF) + 3;
}

bool PairSelected(const intptr_t* Data, const intptr_t Pair[2]) {
  return (Pair[0] == KeyDataAny || Pair[0] == Data[0]) &&
         (Pair[1] == KeyDataAny || Pair[1] == Data[1]);
}

// The terminator's index; a table without one is closed here.
size_t TableEnd(TKeyTable& Table) {
  size_t i = 0;
  while (i < Table.size() && Table[i] != 0) {
    size_t n = EntryWords(Table[i]);
    // An entry that passes the end, or reaches it with no word left for a terminator, is cut off
    // whole: {1, 'A', 5, 50} becomes {0}.
    if (i + n >= Table.size()) {
      Table.resize(i);
      break;
    }
    i += n;
  }
  if (i >= Table.size()) Table.push_back(0);
  return i;
}

} // namespace

void KeySetUpdate(TKeySet& Set, uint32_t Key, uint32_t LParam) {
  Key &= 0xFFFF;
  if (LParam & 0x80000000u)
    KeySetRemove(Set, Key);
  else
    KeySetAdd(Set, Key);
  // Because Alt is taken from every other key's message, a missed Alt message is made good by the
  // next key.
  if (Key != vkMenu) {
    if (LParam & 0x20000000u)
      KeySetAdd(Set, vkMenu);
    else
      KeySetRemove(Set, vkMenu);
  }
}

void KeyTableInit(TKeyTable& Table) {
  Table.assign(1, 0);
}

const intptr_t* KeyTableMatch(const TKeySet& Set, const TKeyTable& Table, const intptr_t* After) {
  if (Set.Keys.empty() || Table.empty()) return nullptr;
  bool passed = After == nullptr;
  const size_t count = Set.Keys.size();
  for (size_t i = 0; i < Table.size() && Table[i] != 0;) {
    const size_t words = EntryWords(Table[i]);
    if (i + words > Table.size()) break;
    const size_t n = words - 3;
    const intptr_t* data = &Table[i + 1 + n];
    // The set has no duplicates, so equal counts plus every pressed key found means the same keys,
    // in whatever order.
    if (!(Table[i] & KeyEntryDisabled) && n == count) {
      bool all = true;
      for (uint32_t key : Set.Keys)
        if (std::find(&Table[i + 1], data, static_cast<intptr_t>(key)) == data) {
          all = false;
          break;
        }
      if (all) {
        if (passed) return data;
        // After is compared by value and only with entries whose keys match; if none carries that
        // pair, the result is null.
        if (data[0] == After[0] && data[1] == After[1]) passed = true;
      }
    }
    i += words;
  }
  return nullptr;
}

void KeyTableUpdate(TKeyTable& Table, const intptr_t Pair[2], const uint32_t* Keys) {
  size_t end = TableEnd(Table);
  if (!Keys) {
    for (size_t i = 0; i < end;) {
      const size_t words = EntryWords(Table[i]);
      if (PairSelected(&Table[i + words - 2], Pair)) {
        // The next entry slides to i, so i stays and only end moves. Pair must not point into this
        // table, as erasing shifts its words.
        Table.erase(Table.begin() + i, Table.begin() + i + words);
        end -= words;
      } else {
        i += words;
      }
    }
    return;
  }
  std::vector<intptr_t> entry;
  // Keys[0] must not be 0, since that word would read as the terminator.
  entry.push_back(static_cast<intptr_t>(Keys[0]));
  for (uint32_t k = 0; k < Keys[0]; ++k) entry.push_back(static_cast<intptr_t>(Keys[1 + k]));
  entry.push_back(Pair[0]);
  entry.push_back(Pair[1]);
  for (size_t i = 0; i < end;) {
    const size_t words = EntryWords(Table[i]);
    if (PairSelected(&Table[i + words - 2], Pair)) {
      // The stored pair stays what it was where the argument held a wildcard.
      entry[entry.size() - 2] = Table[i + words - 2];
      entry[entry.size() - 1] = Table[i + words - 1];
      if (Pair[0] != KeyDataAny) entry[entry.size() - 2] = Pair[0];
      if (Pair[1] != KeyDataAny) entry[entry.size() - 1] = Pair[1];
      Table.erase(Table.begin() + i, Table.begin() + i + words);
      // The first word is the new count, so a disabled entry comes back enabled.
      Table.insert(Table.begin() + i, entry.begin(), entry.end());
      return;
    }
    i += words;
  }
  Table.insert(Table.begin() + end, entry.begin(), entry.end());
}

bool MnemonicKeys(const char* Caption, uint32_t Modifiers, TVkKeyScan VkKeyScan, TKeyList& Keys) {
  Keys.clear();
  if (!Caption || !VkKeyScan) return false;
  const char* amp = std::strchr(Caption, '&');
  if (!amp || amp[1] == 0) return false;
  char ch = amp[1];
  // A key scan of a capital normally asks for Shift, which "&Next" would then need.
  if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  const int16_t scan = VkKeyScan(ch);
  if (scan == -1) return false;
  // A scan of 0x137 with kmAlt gives 0x500, so Shift and Alt precede key 0x37.
  const uint32_t mods = (static_cast<uint32_t>(static_cast<uint16_t>(scan)) & 0x700) | Modifiers;
  Keys.push_back(0);
  if (mods & kmShift) Keys.push_back(vkShift);
  if (mods & kmCtrl) Keys.push_back(vkControl);
  if (mods & kmAlt) Keys.push_back(vkMenu);
  Keys.push_back(static_cast<uint32_t>(scan) & 0xFF);
  Keys[0] = static_cast<uint32_t>(Keys.size() - 1);
  return true;
}
