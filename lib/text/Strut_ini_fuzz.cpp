// INI locator and writer on outside texts under every syntax record; a
// clean key written into any text reads back.
#include <cstdint>

#include "text/Strut.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first two bytes choose the syntax and the flags, so the text itself may be empty.
  if (size < 2 || size > 64 * 1024) return 0;
  static const TIniSyntax* const syntaxes[] = {
      &IniSyntaxDefault,      &IniSyntaxBackslash, &IniSyntaxQuoted,
      &IniSyntaxQuotedJoined, &IniSyntaxPacked04,  &IniSyntaxPackedColon05,
      &IniSyntaxQuotedRaw,    &IniSyntaxNoKeys,    &IniSyntaxPlain};
  const TIniSyntax* syn = syntaxes[data[0] % 9];
  uint32_t flags = data[1];
  Str text(data + 2, static_cast<int32_t>(size - 2));
  // Names taken from the text itself, so that they are found.
  Str section(data + 2, static_cast<int32_t>((size - 2) % 5));
  size_t half = (size - 2) / 2, klen = (size - 2) % 3;
  // The key is taken from the middle and cut to what is left: two text bytes give half 1 and klen
  // 2, so one byte is used.
  Str key(data + 2 + half, static_cast<int32_t>(klen < size - 2 - half ? klen : size - 2 - half));
  TIniLocation loc;
  for (int32_t index : {0, 1, -1}) {
    LocateIniEntry(text, section, key, syn, flags & 0x40, index, loc);
    // An entry that was not found leaves -1 in both fields and passes.
    if (loc.ValueStart > text.Length() || loc.ValueStart + loc.ValueLength > text.Length())
      __builtin_trap();
    Str v;
    GetIniValue(text, section, key, syn, flags & 0x60, index, v);
    GetIniValue(text, Str(), Str(), syn, flags & 0x20, index, v);
  }
  ForEachIniEntry(
      text, syn, [](const Str&, const Str&, void*) { return true; }, nullptr, 0x3);
  Str t2 = text;
  // The shift lifts the top three bits of the byte to 0x2000, 0x4000 and 0x8000, the flags that
  // shape a written value.
  SetIniValue(t2, section, key, Str("x\r\ny"), syn, (flags << 8) & 0xE000, 0);
  Str t3 = text;
  SetIniValue(t3, section, Str(), Str("a=1"), syn, (flags << 8) & 0x8000, 0);
  RenameIniSection(t3, section, Str("N"), syn, 0, 0);

  // Without key lookup a read finds nothing, so the check below cannot hold.
  if (syn->Options & isNoKeyLookup) return 0;
  Str t4 = text;
  SetIniValue(t4, Str("S"), Str("K"), Str("V1"), syn, 0, 0);
  Str back;
  GetIniValue(t4, Str("S"), Str("K"), syn, 0, 0, back);
  // Holds whether K was added, or replaced an existing line together with its continuation lines.
  if (!(back == "V1")) __builtin_trap();
  return 0;
}
