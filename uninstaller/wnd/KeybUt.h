// Keyboard state of the window framework: the set of keys now held down and
// key tables, lists of key combinations each carrying two data words, that
// the pressed set is matched against; and the key list of a caption's
// mnemonic. Portable: nothing here asks the system anything (the caller
// hands in its VkKeyScan).
#pragma once

#include <cstdint>
#include <vector>

// Virtual keys the tables use.
constexpr uint32_t vkTab = 0x09;
constexpr uint32_t vkReturn = 0x0D;
constexpr uint32_t vkShift = 0x10;
constexpr uint32_t vkControl = 0x11;
constexpr uint32_t vkMenu = 0x12;
constexpr uint32_t vkEscape = 0x1B;
constexpr uint32_t vkLeft = 0x25;
constexpr uint32_t vkUp = 0x26;
constexpr uint32_t vkRight = 0x27;
constexpr uint32_t vkDown = 0x28;

// ---- Pressed-key set ----

// The keys now held down, without duplicates, in the order pressed.
struct TKeySet {
  uint32_t Capacity = 0;
  std::vector<uint32_t> Keys;
};

void KeySetCreate(TKeySet& Set, uint32_t Capacity);
void KeySetFree(TKeySet& Set);
void KeySetClear(TKeySet& Set);
bool KeySetHas(const TKeySet& Set, uint32_t Key);
// One key message: LParam bit 31 clear adds the key (while there is room),
// set removes it; unless the key is vkMenu itself, vkMenu then follows bit
// 29 (Alt held).
void KeySetUpdate(TKeySet& Set, uint32_t Key, uint32_t LParam);

// ---- Key tables ----

// A sequence of entries {n (bit 31: disabled), keys[n], data 0, data 1}
// closed by a 0 word. Data words can hold a window handle, so every word is
// pointer-sized. The table grows as entries are added.
using TKeyTable = std::vector<intptr_t>;
constexpr intptr_t KeyEntryDisabled = 0x80000000;
// A data word of the selecting pair that matches any value.
constexpr intptr_t KeyDataAny = -2;

// A key list: {n, keys[n]}.
using TKeyList = std::vector<uint32_t>;
extern const uint32_t KeysTab[2], KeysEscape[2], KeysEnter[2], KeysLeft[2], KeysRight[2],
    KeysUp[2], KeysDown[2];

// An empty table (just its terminator).
void KeyTableInit(TKeyTable& Table);
// The data pair of the first enabled entry whose keys are exactly the
// pressed ones; with After, of the first such entry behind the one whose
// pair equals After. Null when none. The address is valid until the table
// changes.
const intptr_t* KeyTableMatch(const TKeySet& Set, const TKeyTable& Table, const intptr_t* After);
// Entries are selected by their data pair (KeyDataAny matches any word).
// Keys null: every selected entry is removed. Keys given: the first
// selected entry gets these keys, or, with none selected, a new entry is
// appended.
void KeyTableUpdate(TKeyTable& Table, const intptr_t Pair[2], const uint32_t* Keys);

// ---- Mnemonics ----

// Modifier bits of a key-scan answer and of MnemonicKeys.
constexpr uint32_t kmShift = 0x100;
constexpr uint32_t kmCtrl = 0x200;
constexpr uint32_t kmAlt = 0x400;

// Virtual key in the low byte, modifiers (kmShift...) in the high byte;
// -1 when no key types the character.
using TVkKeyScan = int16_t (*)(char Ch);

// The keys of the caption's mnemonic (the character after the first "&";
// "A" to "Z" taken lower-case): vkShift, vkControl, vkMenu as the key-scan
// answer and Modifiers ask, then the key. False when the caption has none.
bool MnemonicKeys(const char* Caption, uint32_t Modifiers, TVkKeyScan VkKeyScan, TKeyList& Keys);
