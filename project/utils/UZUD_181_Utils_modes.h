#pragma once
// Install-mode letters of the item tables and the condition line that joins
// an item's own condition, its languages and its Windows versions.
#include <cstdint>

#include "text/strings.h"

// Install-mode bits; the two low bits tell whether the item is installed
// when the target exists ("E"), does not exist ("NE"), or never ("NN").
enum : int32_t {
  imExist = 0x1,
  imNotExist = 0x2,
  imSo = 0x4,
  imFo = 0x8,
  imFw = 0x10,
  imFl = 0x20,
  imFu = 0x40,
  imSl = 0x80,
  imCn = 0x100,
  imRq = 0x800,
  imRd = 0x2000,
  imRs = 0x4000,
  imNu = 0x8000,
  imFd = 0x1000000,
  imNs = 0x4000000,
  imRp = INT32_MIN, // bit 31
};

// A ","-list of letters (case-sensitive) to bits. With Flag, any of "NRM",
// "NE", "E", "NN" gives both low bits (a mask of them).
int32_t ParseInstModeLetters(const Str& Text, bool Flag);
void FormatInstModeLetters(int32_t Bits, Str& Text);
// "Ecr" 0x1, "Ear" 0x2, "Eec" 0x8.
int32_t ParseExecModeFlags(const Str& Text);
void FormatExecModeFlags(int32_t Bits, Str& Text);
// "FI" in the list: 1.
int32_t ParseFIFlag(const Str& Text);
void FormatFIFlag(int32_t Flag, Str& Text);
// "E" 1, "NE" 2, anything else 3.
int32_t ParseExistMode(const Str& Text);
bool HasAllBits(int32_t Flags, int32_t Mask);

// "[IMAGE_" + Number + "]"; 0xFFFF is "DEFAULT".
void MakeImageSectionName(int32_t Number, Str& Text);
// 1 for a ".dll" or ".ocx" file, else 0.
int32_t IsLibraryFileExt(const Str& Path);
// The text between the first "(" and its ")", nested pairs counted;
// empty when there are none.
void GetParenthesized(const Str& Text, Str& Inner);
bool SameName(const Str& A, const Str& B);     // letters in either case
bool SameNameCase(const Str& A, const Str& B); // exact
// Removes a leading "*" and says whether there was one.
bool StripExclusionMark(Str& Item);
// Items of a ","-list into ";"-lists of the included and the excluded ones
// (those written with a leading "*", which goes); each item once.
void SplitIncludeExcludeList(const Str& List, Str& Included, Str& Excluded);
// Head: the text before the first ":"; the rest as SplitIncludeExcludeList.
void SplitHeadedList(const Str& Text, Str& Head, Str& Included, Str& Excluded);

// The condition lines of an item joined into one line.
void JoinConditionLines(const Str& OwnCondition, Str& Result);
// The one-line condition of an item: its language part, OS part and own
// condition, each in parentheses once there are two or more.
void ComposeItemCondition(const Str& OwnCondition, const Str& OSList, const Str& LanguageList,
                          Str& Result);
