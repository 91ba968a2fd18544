// The names of the Windows character sets.
#include "fonts/FontUtEx.h"
#include "text/Strut.h"

// Charset is compared at full width, so 256 gives an empty name, not "ANSI".
void CharsetName(int32_t Charset, Str& Name) {
  for (const TCharsetNameEntry& e : CharsetNameEntries) {
    if (e.Value == Charset) {
      Name = Str(e.Name);
      return;
    }
  }
  Name = Str();
}

uint8_t CharsetByName(const Str& Name) {
  for (const TCharsetNameEntry& e : CharsetNameEntries)
    if (SameStr(Name, Str(e.Name))) return e.Value;
  // "ANSI" also gives 0, so the result alone does not show an unknown name.
  return 0;
}
