// The faces that a font file holds, with their logical fonts and metrics,
// and the names of the Windows character sets.
#pragma once

#include <cstdint>

#include "text/strings.h"

// ---- Character-set names (portable) ----

// The named character sets with their Windows numbers, as constant data so
// that the numbers can be checked against the system's own at compile time.
struct TCharsetNameEntry {
  const char* Name;
  uint8_t Value;
};
inline constexpr TCharsetNameEntry CharsetNameEntries[] = {
    {"ANSI", 0},      {"DEFAULT", 1},      {"SYMBOL", 2},        {"MAC", 77},     {"SHIFTJIS", 128},
    {"HANGEUL", 129}, {"GB2312", 134},     {"CHINESEBIG5", 136}, {"JOHAB", 130},  {"GREEK", 161},
    {"TURKISH", 162}, {"VIETNAMESE", 163}, {"HEBREW", 177},      {"ARABIC", 178}, {"BALTIC", 186},
    {"RUSSIAN", 204}, {"THAI", 222},       {"EASTEUROPE", 238},  {"OEM", 255},
};

// The name of a character set ("ANSI", "DEFAULT", "RUSSIAN" ...); empty
// when the number has none.
void CharsetName(int32_t Charset, Str& Name);
// The number of a name, either letter case; 0 when unknown.
uint8_t CharsetByName(const Str& Name);

#ifdef _WIN32
#include <windows.h>

#include <vector>

// One face of a font file as the system enumerates it.
struct TFontFileFace {
  uint32_t Type = 0;       // font type bits (1 raster, 2 device, 4 TrueType)
  ENUMLOGFONTEXA LogFont;  // name fields zero behind their terminators
  NEWTEXTMETRICEXA Metric; // TrueType: all of it; others: the TEXTMETRIC part
  Str OutlineTextMetric;   // the face's OUTLINETEXTMETRICA; empty when it has none
};

struct TFontFileInfo {
  Str FaceName;
  Str Description;
  std::vector<TFontFileFace> Faces;
};

// Lists the faces of a font file. The file is added as a private font of
// this process only for the time of the call, and the system's own fonts
// are never removed: the faces are those that adding it brings; when the
// system has them already (the file is installed), those of its installed
// faces that the file itself names. True when the file could be added.
bool ReadFontFileFaces(const Str& FontFile, TFontFileInfo& Info);
void FreeFontFileInfo(TFontFileInfo& Info);
int32_t FontFileFaceCount(const TFontFileInfo& Info);
// Null for an index out of range.
const ENUMLOGFONTEXA* FontFileFaceLogFont(const TFontFileInfo& Info, int32_t Index);
// Null for an index out of range or a face without outline metrics.
const OUTLINETEXTMETRICA* FontFileFaceOutline(const TFontFileInfo& Info, int32_t Index);
// Which: 0 family name, 1 face name, 2 style name, 3 full name. Empty when
// the face has no such text.
void FontFileFaceText(const TFontFileInfo& Info, int32_t Which, int32_t Index, Str& Text);
void FontFileFaceFullName(const TFontFileInfo& Info, int32_t Index, Str& Text);
#endif
