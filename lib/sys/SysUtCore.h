// System services: the part that needs no operating system (version values,
// CRC-32, lenient integer text, registry key options, the descendant walk of
// the program launcher). Built and tested on every preset; SysUt.h adds the
// Windows services on top.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/strings.h"

// ---- Four-part versions ----

// Stored least significant field first; 0xFFFF in any field is a wildcard
// that comparisons skip.
struct TVersionQuad {
  uint16_t Revision;
  uint16_t Build;
  uint16_t Minor;
  uint16_t Major;
};

// Operator codes: 0 A >= B, 1 A = B, 2 A <= B (lexicographic), 3 A > B and
// 4 A < B (component-wise).
struct TVersionCompare {
  TVersionQuad A;
  TVersionQuad B;
  int32_t Operator;
};

bool CompareVersions(const TVersionCompare& Request);
// "major.minor.build.revision", or "major.minor.revision" when build is 0.
void VersionToText(const TVersionQuad& Version, Str& Result);
// A file version pair as VS_FIXEDFILEINFO holds it: most significant double
// word first.
TVersionQuad VersionFromPair(uint32_t VersionMS, uint32_t VersionLS);
void FileVersionToText(uint32_t VersionMS, uint32_t VersionLS, Str& Result);

// ---- CRC-32 ----

// The standard CRC-32 over Length bytes; bytes whose address lies in
// [SkipStart, SkipStart + SkipLength) count as zero bytes, so a checksum
// stored inside the data can be left out of its own sum. Absent data or
// length 0 gives 0.
uint32_t Crc32Skip(const void* Data, int32_t Length, const void* SkipStart, int32_t SkipLength);

// ---- Integer text ----

// Text to a 32-bit integer: optional leading blanks, a sign, decimal digits
// or "$"/"0x" hexadecimal; anything else (or an overflow) gives Default.
int32_t StrToIntDefEx(const Str& Text, int32_t Default);

// ---- Registry key options ----

// Option words of a key path, each introduced by the character 30.
constexpr char KeyOptionSeparator = 30;
constexpr uint32_t RegView32 = 1;
constexpr uint32_t RegView64 = 2;
constexpr uint32_t RegViewNT = 16;

// "64" 2, "32" 1, "NT" 16 (either case), any other word 0.
uint32_t RegViewWordFlag(std::string_view Word);
// Splits KeyPath at its first character 30: KeyPath keeps the part before,
// Options receives the rest, and the flags of every option word are ORed
// into View.
void SplitKeyOptions(Str& KeyPath, Str& Options, uint32_t& View);

// ---- Descendant walk of the launcher ----

struct TProcessEntry {
  uint32_t ProcessId;
  uint32_t ParentId; // 0 for processes that ran before the launch
};

// Entries are the processes that appeared since the launch, with their
// parents (and recorded processes that have ended since, with parent 0).
// Follows the chain of children from SelfId and returns the newest
// descendant, or -1 when there is none. StartedId (0 when unknown) is the
// program that was started; when it is unknown a one-entry list gives its
// process. When it is known its children
// are followed too, so that a program that has already ended still leads to
// the program it started. Process ids are reused, so recorded parents may
// form a cycle: each entry is taken at most once, which ends every walk.
int64_t WalkDescendants(const TProcessEntry* Entries, int32_t Count, uint32_t SelfId,
                        uint32_t StartedId);
