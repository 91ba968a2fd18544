// Numbers with units: a value shown in the unit of its measure that suits
// its size ("1.5 kb", "5 mm").
#pragma once

#include <cstdint>

#include "text/strings.h"

// Unit names from the smallest to the largest, separated by ';', each unit
// with one or more names separated by ','; the first is shown. Factor i is
// the ratio between unit i and its neighbour nearer the base unit; the base
// unit has 1; a 0 ends the list.
struct TConvItems {
  Str Names;
  int32_t Factors[7];
};

struct TConvRec {
  Str Key;
  TConvItems Items;
};

struct TConvTable {
  int32_t Count;
  const TConvRec* Recs;
};

// The twelve measures of the library ("b", "g", "m", "l", "c", "O", "A",
// "F", "W", "H", "V", "K").
const TConvTable& DefaultConvTable();

// The measure whose key equals Key (case-sensitive), its base unit (factor
// 1) and its last unit; false (Rec null, indexes -1) when absent.
struct TConvFound {
  const TConvRec* Rec;
  int32_t BaseIndex;
  int32_t LastIndex;
};
bool FindConvRec(const Str& Key, const TConvTable* Table, TConvFound& Result);

void ConvUnitName(const Str& Names, int32_t Index, Str& Text);

// Value (in the base unit) as text with Digits significant digits and the
// name of the unit that suits it; with Fraction a value between 0 and 1 is
// shown as "1/" and its reciprocal. Table null: the default table.
void FormatWithUnit(const Str& Key, int32_t Digits, bool Fraction, Str& Text,
                    const TConvTable* Table, double Value);
