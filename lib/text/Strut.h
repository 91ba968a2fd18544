// Text machinery on reference-counted strings: name/id tables, the text
// comparison front end, token lists, INI-like texts, the expression
// evaluator and a few further text helpers. Positions are 0-based; results
// go into string variables passed by reference.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstddef>
#include <string_view>
#include <vector>

#include "text/Memory.h"
#include "text/strings.h"

// ======================================================================
// String tables (name -> id)
// ======================================================================

// Default layout: entries {length byte, characters, int32 id (little-endian)}
// back to back, closed by a zero length byte. Build one as constant data:
//   constexpr TStrTableEntry E[] = {{"FALSE", 0}, {"TRUE", -1}};
//   constexpr auto T = MakeStrTable<StrTableBytes(E)>(E);   // T.Data
struct TStrTableEntry {
  const char* Name;
  int32_t Id;
};
template <size_t N> struct TStrTable { uint8_t Data[N]; };
template <size_t K> consteval size_t StrTableBytes(const TStrTableEntry (&E)[K]) {
  size_t n = 1;
  for (const auto& e : E) {
    size_t l = 0;
    while (e.Name[l]) ++l;
    n += l + 5;
  }
  return n;
}
template <size_t N, size_t K> consteval TStrTable<N> MakeStrTable(const TStrTableEntry (&E)[K]) {
  TStrTable<N> t{};
  size_t p = 0;
  for (const auto& e : E) {
    size_t l = 0;
    while (e.Name[l]) ++l;
    t.Data[p++] = static_cast<uint8_t>(l);
    for (size_t i = 0; i < l; ++i) t.Data[p++] = static_cast<uint8_t>(e.Name[i]);
    uint32_t v = static_cast<uint32_t>(e.Id);
    for (int i = 0; i < 4; ++i) t.Data[p++] = static_cast<uint8_t>(v >> (8 * i));
  }
  t.Data[p] = 0;
  return t;
}

// Layout of option 0x40: a string and an id; closed by an empty string.
struct TStrRefEntry {
  Str Name;
  int32_t Id;
};
// Layout of option 0x20: the address of a string variable and an id; closed
// by a null address.
struct TStrVarEntry {
  const Str* Name;
  int32_t Id;
};

// The boolean words: "FALSE" = 0, "TRUE" = -1.
extern const uint8_t* const BoolStrTable;

intptr_t FindInStrTable(const char* Text, const void* Table, int32_t TextLength,
                        int32_t MaxEntryLength, intptr_t Default, uint32_t Flags);
int32_t LookupStrId(const Str& Name, const void* Table, int32_t Default, uint32_t Flags);
int32_t LookupStrIdPrefix(const Str& Name, const void* Table, int32_t Default, uint32_t Flags);
int32_t GetTableStrById(int32_t Id, Str& Name, const void* Table, uint32_t Flags);
void GetIdName(int32_t Id, const void* Table, Str& Name);

// ======================================================================
// Text comparison
// ======================================================================

// Outcomes are the memory unit's TCompareResult: Relation 1 equal, 2 the
// first sorts before, 3 after, 0 nothing compared, with the stop positions.

// Compare flags: 0x01 case-sensitive, 0x04 two empty texts are equal,
// 0x08 ignore white space at both ends, 0x10 prefix, 0x30 suffix, 0x20 alone
// counts Start1 from the end.
using TCompareBufsFunc = bool (*)(const void* Buf1, const void* Buf2, int32_t Len1, int32_t Len2,
                                  int32_t Start1, uint32_t Flags, const void* CompareInfo,
                                  TCompareResult& Outcome);

bool CompareBufsEx(const void* Buf1, const void* Buf2, int32_t Len1, int32_t Len2, int32_t Start1,
                   uint32_t Flags, const void* CompareInfo, TCompareResult& Outcome);
bool CompareStrEx(const Str& S1, const Str& S2, int32_t Start, uint32_t Flags,
                  TCompareResult& Outcome);
bool CompareBufs(const void* Buf1, const void* Buf2, int32_t Len1, int32_t Len2, uint32_t Flags);
bool SameStrEx(const Str& S1, const Str& S2, uint32_t Flags);
bool SameStr(const Str& S1, const Str& S2);
bool SameZStrEx(const char* Text1, const char* Text2, uint32_t Flags);
// Whether A and B hold the same bytes, ASCII letters in either case: names
// of components, menu keys, chapters and paths compared as Windows does.
inline bool SameTextAscii(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I)
    if (std::tolower(static_cast<unsigned char>(A[I])) !=
        std::tolower(static_cast<unsigned char>(B[I])))
      return false;
  return true;
}
// Calls Each(Line) for every line of Text: a line ends at CR LF, the last
// one at the end of the text (a final CR LF opens no empty line after it).
// Lines are views into Text; an empty line is passed like any other.
template <typename F> void ForEachCrLfLine(std::string_view Text, F&& Each) {
  size_t Start = 0;
  while (Start < Text.size()) {
    size_t End = Text.find("\r\n", Start);
    if (End == std::string_view::npos) End = Text.size();
    Each(Text.substr(Start, End - Start));
    Start = End + 2;
  }
}
bool StartsWithStr(const Str& S, const Str& Prefix);
bool StartsWithStrTrim(const Str& S, const Str& Prefix);
bool EndsWithStr(const Str& S, const Str& Suffix);

// ======================================================================
// Token lists
// ======================================================================

struct TTknInfo {
  Str Delimiter;
  uint32_t Flags = 0;
  TCompareBufsFunc Compare = nullptr; // null: CompareBufsEx
  uint32_t CompareFlags = 0;
  const void* SearchInfo = nullptr;
};

// Token list option bits (the high 16 bits of a call's flags are compare
// flags).
constexpr uint32_t tkDelete = 0x0001;
constexpr uint32_t tkMergeDelims = 0x0002;
constexpr uint32_t tkClamp = 0x0004;
constexpr uint32_t tkFromEnd = 0x0008;
constexpr uint32_t tkAppend = 0x0010;
constexpr uint32_t tkMoveExisting = 0x0020;
constexpr uint32_t tkEmptyItems = 0x0040;
constexpr uint32_t tkRemove = 0x0080;
constexpr uint32_t tkDescending = 0x0100;
constexpr uint32_t tkNoSearch = 0x0200;
constexpr uint32_t tkDelimIgnoreCase = 0x0400;
constexpr uint32_t tkAlwaysDelim = 0x0800;
constexpr uint32_t tkNoCopy = 0x1000;
constexpr uint32_t tkDeferred = 0x2000;
constexpr uint32_t tkSubtractEmpty = 0x4000;

// Item positions of a list kept between calls: (start, length) pairs; a
// negative length marks an item already matched or due for deletion (the
// length is then ~length). Bit 0 of State marks the cache stale.
struct TTokenPosCache {
  std::vector<int32_t> Items;
  uint32_t State = 0;
};

struct TTokenItemPos {
  int32_t Index;
  int32_t Start; // -1 when out of range
  int32_t Length;
  int32_t CutStart; // the item with one adjacent delimiter
  int32_t CutLength;
  int32_t Count;
};

using TTokenItemCallback = bool (*)(const Str& Item, int32_t Index, void* User);

int32_t GetTokenCount(const Str& List, uint32_t Flags, const TTknInfo& Info);
int32_t GetTokenItem(Str& List, Str& Item, int32_t Index, uint32_t Flags, const TTknInfo& Info,
                     TTokenPosCache* Cache = nullptr);
void GetTokenItemPos(const Str& List, int32_t Index, uint32_t Flags, const TTknInfo& Info,
                     TTokenItemPos& Pos);
void GetTokenItemRange(Str& List, int32_t First, int32_t Count, uint32_t Flags,
                       const TTknInfo& Info, Str& Text);
void SetTokenItem(Str& List, int32_t Index, const Str& Item, const TTknInfo& Info);
bool AddTokenItem(Str& List, const Str& Item, uint32_t Flags, const TTknInfo& Info,
                  TTokenPosCache* Cache = nullptr);
int32_t FindTokenItem(const Str& List, const Str& Item, uint32_t Flags, const TTknInfo& Info,
                      TTokenPosCache* Cache = nullptr);
int32_t FindTokenItemEx(const Str& List, const Str& Item, uint32_t Flags, const TTknInfo& Info,
                        TTokenPosCache* Cache, TTokenItemPos& Pos);
bool ChangeTokenItem(Str& List, const Str& OldItem, const Str& NewItem, uint32_t Flags,
                     const TTknInfo& Info);
void IncludeTokenItem(Str& List, const Str& Item, uint32_t Flags, bool Include,
                      const TTknInfo& Info);
void ForEachTokenItem(const Str& List, uint32_t Flags, TTokenItemCallback Callback, void* User,
                      const TTknInfo& Info);
void MergeTokenLists(const Str& List1, const Str& List2, const TTknInfo& Info1,
                     const TTknInfo& Info2, TTokenItemCallback Callback, void* User, Str& Result);
void SubtractTokenList(const Str& List1, const Str& List2, const TTknInfo& Info1,
                       const TTknInfo& Info2, TTokenItemCallback Callback, void* User, Str& Result);
void SubtractTokenListSimple(const Str& List1, const Str& List2, const TTknInfo& Info, Str& Result);
void IntersectTokenLists(const Str& List1, const Str& List2, const TTknInfo& Info1,
                         const TTknInfo& Info2, TTokenItemCallback Callback, void* User,
                         Str& Result);
void SortTokenItems(Str& List, uint32_t Flags, const TTknInfo& Info);
void MoveTokenItem(Str& List, int32_t IndexA, int32_t IndexB, uint32_t Flags, const TTknInfo& Info);

// Element parser for parameter lists: Delimiters holds the delimiter in its
// low byte and an optional second character in its high byte; Quote, Open
// and Close are characters or 0. Result bits: 1 open quote, 2 content, 4
// quoted, 8 doubled quotes, 0x10 inside brackets.
uint32_t NextListElement(const Str& Text, uint32_t Delimiters, int32_t& Position, uint8_t Quote,
                         uint8_t Open, uint8_t Close, Str& Element);

// ======================================================================
// INI-like texts
// ======================================================================

struct TIniSyntax {
  uint8_t SectionOpen;
  uint8_t SectionClose;
  uint8_t Separator;
  uint8_t Continuation; // 0: none
  char Joiner[4];       // zero-terminated unless 4 characters long
  uint16_t LineBreak;   // first character low, second (or 0) high
  uint32_t Options;
};

constexpr uint32_t isMultiLine = 0x001;
constexpr uint32_t isKeepLineBreaks = 0x002;
constexpr uint32_t isStripContinuation = 0x004;
constexpr uint32_t isSpacedSections = 0x008;
constexpr uint32_t isCaseSensitive = 0x010;
constexpr uint32_t isNoKeyLookup = 0x100;

// The syntax records of the library (a null syntax is the first).
extern const TIniSyntax IniSyntaxDefault;       // [ ] = +, CR LF
extern const TIniSyntax IniSyntaxBackslash;     // values continue on lines starting with '\'
extern const TIniSyntax IniSyntaxQuoted;        // continuation '"', 0x0B
extern const TIniSyntax IniSyntaxQuotedJoined;  // continuation '"', joiner 0x02, 0x05
extern const TIniSyntax IniSyntaxPacked04;      // lines separated by 0x04
extern const TIniSyntax IniSyntaxPackedColon05; // key:value, lines separated by 0x05
extern const TIniSyntax IniSyntaxQuotedRaw;     // as Quoted, but values read verbatim
extern const TIniSyntax IniSyntaxNoKeys;        // 0x108: every write adds a line
extern const TIniSyntax IniSyntaxPlain;         // no continuation, 0x008

struct TIniLocation {
  int32_t ValueStart;
  int32_t ValueLength;
  int32_t KeyLineStart;
  int32_t KeyLineLength;
  int32_t KeyPos;
  int32_t KeyLength; // with the separator
  int32_t HeaderPos;
  int32_t HeaderLength;
  int32_t BodyStart;
  int32_t SectionStart; // header line included
  int32_t BodyLength;
  int32_t SectionLength; // header line included
  int32_t InsertPos;     // for a new key, or a new section when absent
  int32_t FoundIndex;
};

// Flags of the readers and writers.
constexpr uint32_t ifWholeEntry = 0x20; // GetIniValue: whole section or key line
constexpr uint32_t ifBackwards = 0x40;  // search the key from the end of the section
constexpr uint32_t ifValueOnNewLine = 0x2000;
constexpr uint32_t ifMultiLineValue = 0x4000;
constexpr uint32_t ifAppend = 0x8000;

// Section / Key: a null (empty) Section selects the unsectioned part; a null
// Key only the section. Index: 0 first occurrence, n the (n+1)-th, < 0 last.
bool LocateIniEntry(const Str& Text, const Str& Section, const Str& Key, const TIniSyntax* Syntax,
                    uint32_t Flags, int32_t Index, TIniLocation& Loc);
void GetIniValue(const Str& Text, const Str& Section, const Str& Key, const TIniSyntax* Syntax,
                 uint32_t Flags, int32_t Index, Str& Value);
int32_t GetIniInt(const Str& Text, const Str& Section, const Str& Key, int32_t Default,
                  const TIniSyntax* Syntax, uint32_t Flags, int32_t Index);
// Value null (empty) deletes the key line, or without a key the section.
void SetIniValue(Str& Text, const Str& Section, const Str& Key, const Str& Value,
                 const TIniSyntax* Syntax, uint32_t Flags, int32_t Index);
void SetIniInt(Str& Text, const Str& Section, const Str& Key, int32_t Number,
               const TIniSyntax* Syntax, uint32_t Flags, int32_t Index);
using TIniEntryCallback = bool (*)(const Str& SectionName, const Str& KeyName, void* User);
void ForEachIniEntry(const Str& Text, const TIniSyntax* Syntax, TIniEntryCallback Callback,
                     void* User, uint32_t Flags);
bool RenameIniSection(Str& Text, const Str& OldName, const Str& NewName, const TIniSyntax* Syntax,
                      int32_t OldIndex, int32_t NewIndex);
void InsertIniLine(Str& Text, const Str& Line, int32_t Position, uint16_t LineBreak);

// ======================================================================
// Expressions and further helpers
// ======================================================================

// Value list of the evaluator: values parked as 4-byte tokens.
using TStrArray = std::vector<Str>;

// Callback(Text, Part, Match, Flags, Mode, ValueList, User) -> bits: 1
// evaluate Part, 1 or 2 write it back, 4 stop. Match is the position and
// length of the bracketed part, -1 for the final call with the whole text.
struct TExprMatch {
  int32_t Position;
  int32_t Length;
};
using TExprCallback = uint32_t (*)(const Str& Text, Str& Part, const TExprMatch& Match,
                                   uint32_t Flags, int32_t Mode, TStrArray& ValueList, void* User);

constexpr uint32_t efSkipBracketsOnTextCompare = 0x01;
constexpr uint32_t efNoOperators = 0x02;
constexpr uint32_t efMoveOn = 0x04;
constexpr uint32_t efNoBrackets = 0x08;
constexpr uint32_t efInsertName = 0x10;
constexpr uint32_t efTableRefs = 0x20;
constexpr uint32_t efTableVars = 0x40;

int32_t EvaluateExpression(Str& Text, int32_t Position, int32_t Default, uint32_t Flags,
                           const Str& Name, TExprCallback Callback, void* User,
                           const void* ValueTable);
void AddValueToken(const Str& Value, TStrArray& ValueList, Str& Token);
int32_t HasStringComparison(const Str& Text);
// Status 0: the text is no value, and the result is Default.
int32_t TextToValue(const Str& Text, int32_t Default, uint32_t Flags, const void* Table,
                    uint32_t TableFlags, int32_t& Status);
void BoolToText(int32_t Value, uint32_t Flags, Str& Text);
bool StrToFloatDot(const Str& Text, double& Value, double Default);
void FloatToStrDot(Str& Text, double Value);
// Decimal separator of FormatByteSize; the start-up code sets the user's.
extern char FormatDecimalSeparator;
void FormatByteSize(Str& Text, uint64_t Size);
void StripAccelChars(const Str& Caption, Str& Text);
void ReplaceAllText(Str& Text, const Str& Old, const Str& New, uint32_t Flags);

// Edit state of the memory unit's bulk replace engine over a string
// variable: Buffer views the string's characters, and growing it grows the
// string (never beyond Limit). FinishStrEdit gives the string its final
// length. The variable must outlive the edit.
struct TStrEditInfo {
  TMemBufInfo Buffer;     // Data, Size (length) and Capacity over the text
  int32_t Limit = 0;      // largest length the edit may reach
  int32_t WorkLength = 0; // length while the edit runs
  int32_t Step = 1;
  int32_t Position = 0;
  Str* Target = nullptr;
};
void InitStrEditInfo(TStrEditInfo& Info, Str& Text, int32_t Limit);
void FinishStrEdit(TStrEditInfo& Info, Str& Text);
const char* SkipWhiteSpace(const char* Address, int32_t Count, int32_t Step);
void StrFromPackedChars(uint32_t Packed, Str& Text);
// The memory unit's word scanner over the whole of Text.
bool FindWordInText(const Str& Text, int32_t Position, uint32_t Mode, TWordInfo& Word);

// String arrays: slots of strings that the array owns.
int32_t AddStrToStrArray(TStrArray& Array, const Str& Text);
void GetStrArrayItem(const TStrArray& Array, int32_t Index, Str& Text);
int32_t StrArrayCount(const TStrArray& Array);
void ClearStrArray(TStrArray& Array);
