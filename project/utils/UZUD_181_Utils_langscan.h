#pragma once
// The two language walks of an item row's strings (removing a language,
// making another language the default) as one scan over the text's lines.
//
// The walks of UZUD_181_Utils_infotexts visit about 190 known keys of a
// text through an indexed document; a row's strings hold a handful of
// keys, so nearly all of that work finds nothing. Here the lines are read
// once, only the keys the walk would touch are looked at, and the steps
// of the document walk (its order, where a written key goes, how a removed
// key leaves the text, continuation lines re-encoded) are played on them:
// the result is the same text byte for byte.
//
// A text whose layout the scan does not model (font looks, the item-table
// sections, repeated sections or keys, lines that are neither a section,
// a key, a continuation nor blank) is left to the document walk: the
// result is then lsNotHandled and Out is untouched.
#include <string>
#include <string_view>

#include "text/strings.h"

enum TLangScanResult { lsUnchanged, lsChanged, lsNotHandled };

// RemoveLanguageTexts(Text, Code) on an item row's strings.
TLangScanResult ScanRemoveLanguage(std::string_view Text, const Str& Code, std::string& Out);
// SwapMainLanguage(Text, OldCode, NewCode) on an item row's strings (the
// rows whose texts live in the project text are not refreshed here).
TLangScanResult ScanSwapMainLanguage(std::string_view Text, const Str& OldCode, const Str& NewCode,
                                     std::string& Out);
