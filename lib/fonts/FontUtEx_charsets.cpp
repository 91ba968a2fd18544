// The names of the Windows character sets.
#include "fonts/FontUtEx.h"
#include "text/Strut.h"

namespace {

struct CharsetEntry {
  const char* Name;
  uint8_t Value;
};

constexpr CharsetEntry Charsets[] = {
    {"ANSI", 0},      {"DEFAULT", 1},      {"SYMBOL", 2},        {"MAC", 77},     {"SHIFTJIS", 128},
    {"HANGEUL", 129}, {"GB2312", 134},     {"CHINESEBIG5", 136}, {"JOHAB", 130},  {"GREEK", 161},
    {"TURKISH", 162}, {"VIETNAMESE", 163}, {"HEBREW", 177},      {"ARABIC", 178}, {"BALTIC", 186},
    {"RUSSIAN", 204}, {"THAI", 222},       {"EASTEUROPE", 238},  {"OEM", 255},
};

} // namespace

void CharsetName(int32_t Charset, Str& Name) {
  for (const CharsetEntry& e : Charsets) {
    if (e.Value == Charset) {
      Name = Str(e.Name);
      return;
    }
  }
  Name = Str();
}

uint8_t CharsetByName(const Str& Name) {
  for (const CharsetEntry& e : Charsets)
    if (SameStr(Name, Str(e.Name))) return e.Value;
  return 0;
}
