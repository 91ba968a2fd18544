// The picker's constant tables (built-in entries, tree texts).
#pragma once

#include <cstddef>

#include "ui/panels/UZUD_181_Picker.h"

struct TPickerEntry {
  const char* Name;
  const char* Description;
};
struct TPickerEntries {
  const TPickerEntry* Items;
  size_t Count;
  const TPickerEntry* begin() const { return Items; }
  const TPickerEntry* end() const { return Items + Count; }
};
// The built-in entries of one source bit (system, installer state,
// progress, old installation, groups, CSIDL); empty for other bits. The
// old-installation list ends with the six old-group entries.
TPickerEntries BuiltinEntries(uint32_t Source);
inline constexpr size_t OldGroupEntryCount = 6;

// The tree definition text of a mode (0..3).
const Str& PickerTreeText(int32_t Mode);
