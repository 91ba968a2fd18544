#pragma once
// Text helpers of the builder: registry-export text, screen scaling,
// variable delimiters and references, token items, path-aware replacement,
// the encodings of multi-line values, hexadecimal formats, version numbers
// and the texts of reference cells.
#include <cstdint>

#include "text/strings.h"

class TMFldStream;

// ---- Variable delimiters ----

// The delimiters of variable references in the current project ("«" and
// "»" unless the project names others).
extern Str VarOpenDelimiter;
extern Str VarCloseDelimiter;

// Opening delimiter + Name + closing delimiter.
void WrapInVariableDelimiters(const Str& Name, Str& Ref);
// Text without its enclosing delimiters when it begins with the opening and
// ends with the closing one; otherwise a copy of Text.
void StripVariableDelimiters(const Str& Text, Str& Result);
bool StripVariableDelimitersInPlace(Str& Text);
// Either delimiter occurs in Text.
bool HasVariableDelimiter(const Str& Text);
// Value, or "«" / "»" when Value is empty.
void DefaultOpenDelimiter(const Str& Value, Str& Result);
void DefaultCloseDelimiter(const Str& Value, Str& Result);
// Both equal the current delimiters byte for byte.
bool IsCurrentDelimiterPair(const Str& Open, const Str& Close);

// What the variable-delimiter dialog says of a new pair.
enum TDelimiterCheck : int32_t {
  dcRefused = 0,   // Message tells why; the dialog stays open
  dcAccepted = 1,  // a new pair
  dcUnchanged = 2, // the pair in use: nothing to change
};
// Checks a pair typed into the dialog against the current delimiters and the
// rules for delimiters; Message receives the text of the error box ("|n"
// line breaks), empty unless refused.
TDelimiterCheck CheckVariableDelimiters(const Str& Open, const Str& Close, Str& Message);

// "^" + A + "^" + B, and the same wrapped in the delimiters.
void MakeCaretKey(const Str& A, const Str& B, Str& S);
void MakeCaretReference(const Str& A, const Str& B, Str& Ref);
// The delimiters stripped, then items 1, 2 and 3 of the "^" list.
void SplitCaretReference(const Str& Ref, Str& A, Str& B, Str& C);
// "@@@ADDCAB" + N.
void MakeAddCabName(int32_t N, Str& Name);

// Modifiers in front of a reference's name.
void AddModifiers(Str& Ref, const Str& Modifiers);
void AddModifierPrefix(Str& Ref, const Str& Target, bool Assign);
bool StartsWithDot(const Str& S);
// Removes the leading modifiers (".EF.", ".#h0." ...) of a reference's inner
// text and returns their flags; unknown modifiers add nothing but go too.
int32_t TakeModifierPrefix(Str& Ref);
// Removes Prefix from the front of S (letters in either case).
void RemovePrefix(Str& S, const Str& Prefix);

// Every pair OldOpen ... OldClose of Text becomes a pair NewOpen ...
// NewClose; Other, when given, gets the same edits where it holds the same
// bytes at the same places (a text of the same layout). Returns the pairs.
int32_t ReplaceDelimiterPairs(Str& Text, const Str& OldOpen, const Str& OldClose,
                              const Str& NewOpen, const Str& NewClose, Str* Other = nullptr);
// Pairs « ... » become pairs of the current delimiters (when those differ).
void ApplyCurrentDelimiters(Str& Text);

// Byte 0x1E and "64" (Flags bit 1), then 0x1E and "32" (bit 0), put at the
// end of the inner text of every reference of Text.
void Add3264Tokens(Str& Text, uint32_t Flags);
// The same tokens for a registry key: appends 0x1E "32" (bit 0), then
// 0x1E "64" (bit 1).
void Add3264KeyTokens(Str& S, uint32_t Flags);

// ---- Plain text helpers ----

void SubStr(const Str& S, int32_t Start, int32_t Count, Str& Result);

// Token items.
void TakeItem02(Str& List, Str& Item); // item 0 of a 0x02 list, removed
void GetItem02(const Str& List, int32_t N, Str& Item);
void GetFirstListItem(Str& List, Str& Item); // item 0 of a ";" list, removed
void GetCaretItem(const Str& Text, int32_t N, Str& Item);
void GetLineItem(const Str& Text, int32_t N, Str& Item);
void AddCommaItem(Str& List, const Str& Item); // unless present
void JoinWith02(const Str& A, const Str& B, const Str& C, Str& S);
void AddLine02(Str& Text, const Str& A, const Str& B, const Str& C);
// Item 0 of a 0x02 list, or item 1 when item 0 is empty.
void TakeItem02NonEmpty(const Str& List, Str& Item);
// Item 0 wrapped in the delimiters, or item 1 as it is when item 0 is empty.
void TakeWrappedItem(const Str& List, Str& Item);
// The field's value of every row joined by ";"; empty without the field.
void JoinFieldValues(const TMFldStream& Table, const Str& Field, Str& List);

// ---- Path-aware replacement ----

// Replaces Old by New in Text where Old ends at a path boundary (the next
// character is no path character). Options bit 0: separators count as path
// characters; bit 1: only blanks, commas and semicolons end a path. True
// when Old occurs at all.
bool ReplaceInText(Str& Text, const Str& New, const Str& Old, uint32_t Options);
// ReplaceInText of field 0 by field 2 for every row of Table, from the last
// to the first; Options bit 31: stop once Text holds no absolute path.
void ReplaceByStream(Str& Text, const TMFldStream& Table, uint32_t Options);
void ReplaceByStreamWholeWords(Str& Text, const TMFldStream& Table, uint32_t Options);

// ---- Registry-export text ----

// Removes the enclosing quotes and the backslash escapes of \\ and \".
void UnquoteRegString(Str& S);
// Type "T" (string), "I" ("$" + digits) or "B" (hex digits); empty for
// other data forms. Data becomes the value in that form.
void ParseRegValue(Str& Data, Str& Type);
// One entry line per value of every key of a registry export:
// "Key=" k 0x04 "Name=" n 0x04 "Type=" t 0x04 "Data=" d 0x04 CR LF.
void RegFileToEntries(const Str& Text, Str& Entries);

// ---- The builder's own files ----

// Name joined to the program data folder (ProgramDataFolder, set by the
// main window): Init\Default.ifn, Init\Languages.ifn ... Empty for a Name
// with a root of its own.
void GetProgramFilePath(const Str& Name, Str& Path);
#ifdef _WIN32
// The whole file; empty when it cannot be opened.
void ReadTextFile(const Str& Path, Str& Text);
// A file below the program data folder.
void ReadProgramFile(const Str& Name, Str& Text);
#endif

// ---- Screen scaling ----

// Vertical dialog base unit of the screen; 16 is the neutral value.
extern int32_t ScreenFactor;
int32_t ScaleByScreenFactor(int32_t X);
int32_t UnscaleByScreenFactor(int32_t X);
#ifdef _WIN32
// Takes the factor from the dialog base units (after InitFontUt).
void InitScreenFactor();
#endif

// ---- Multi-line values ----

// Every CR LF becomes CR LF followed by a double quote.
void QuoteLineBreaks(const Str& Text, Str& Result);
// CR LF becomes byte 0x1A, then LF byte 0x10 (Ex: then 0x04 becomes 0x1C).
void EncodeLineBreaks(const Str& Text, Str& Result);
void EncodeLineBreaksEx(const Str& Text, Str& Result);
// Bytes 0x1A become CR LF, bytes 0x10 LF.
void DecodeLineBreaks(Str& S);

// ---- Numbers ----

// "$" + at least Digits upper-case hexadecimal digits.
void HexDollar(int32_t Value, int32_t Digits, Str& Text);
void HexDollar8(int32_t Value, Str& Text);
// "$" + six digits; empty for no colour (0x1FFFFFFF).
void ColorToHex(int32_t Colour, Str& Text);
// Prefix + eight lower-case hexadecimal digits.
void FormatHex8(int32_t Value, const Str& Prefix, Str& Text);
// "&&" becomes "&", a single "&" goes.
void StripAccelerators(Str& Text);
// Empties "*", "*.*" and "**".
void ClearIfReservedName(Str& Name);

// Background fill of an installer page: two colours, or three with the
// middle colour C3 at POS percent, in direction DIR.
constexpr int32_t clNoColour = 0x1FFFFFFF;
struct TGradientSpec {
  int32_t C1 = clNoColour;
  int32_t C2 = clNoColour;
  uint8_t ThreeColour = 0; // C3 set or POS not 50
  int32_t Pos = 50;
  int32_t C3 = clNoColour;
  int32_t Dir = 1;
};
// Reads the colon-keyed values C1, C2 (default C1), C3, POS, DIR of Text
// into Spec; true when any value differs from what Spec held.
bool ParseGradientSpec(const Str& Text, TGradientSpec& Spec);
// Nothing when C1 is no colour; else C1, C2, then C3 and POS for the
// three-colour form, then DIR.
void FormatGradientSpec(const TGradientSpec& Spec, Str& Text);

// The parts of a version number (byte 1 major, byte 0 minor, bits 16-31
// high), as a project file's tag and theme numbers hold them.
struct TZUDVersion {
  int32_t Major = 0;
  int32_t Minor = 0;
  int32_t High = 0;
};
void SplitVersionNumber(int32_t Value, TZUDVersion& Parts);
// Major above the stored major, or otherwise Minor above the stored minor
// (lexicographic only while the majors are equal).
bool IsVersionAbove(int32_t Major, int32_t Minor, const TZUDVersion& Info);
// Major below the stored major, or otherwise Minor below the stored minor.
bool IsVersionBelow(int32_t Major, int32_t Minor, const TZUDVersion& Info);

// Empty for Number 0, else "[" Prefix Number "]".
void FormatBracketNumber(const Str& Prefix, int32_t Number, Str& Text);
// Text of an item-reference cell: after a first 32-bit word, the numbers G,
// F and I.
void ReferenceCellText(const void* Cell, Str& Text);

// Comparison routines of path cells (keys are addresses of Str values):
// path order element by element; PathsDiffer is 0 for equal paths.
int32_t ComparePathCells(const void* A, const void* B, int32_t SizeA, uint32_t Flags,
                         int32_t SizeB);
int32_t PathsDiffer(const void* A, const void* B, int32_t SizeA, uint32_t Flags, int32_t SizeB);
