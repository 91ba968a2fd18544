// Registry access: the part that needs no operating system (root and type
// names, key paths with a root name, typed values as text). RegUt.h builds
// the registry transfers on it.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/strings.h"

// Value types as the registry numbers them.
constexpr uint32_t RegTypeSz = 1;
constexpr uint32_t RegTypeExpandSz = 2;
constexpr uint32_t RegTypeBinary = 3;
constexpr uint32_t RegTypeDword = 4;
constexpr uint32_t RegTypeMultiSz = 7;

// Flags word of the value operations: the low 28 bits carry the type.
constexpr uint32_t RegFlagCreate = 0x80000000u;   // create the key and an absent value
constexpr uint32_t RegFlagNoExpand = 0x40000000u; // keep %NAME% of REG_EXPAND_SZ as stored
constexpr uint32_t RegTypeMask = 0x0FFFFFFFu;

// Root keys by their 32-bit codes (0x80000000 HKEY_CLASSES_ROOT ...
// 0x80000006 HKEY_DYN_DATA); 0 for any other name (either case).
uint32_t RegRootCodeByName(std::string_view Name);
// The root's name, empty for other codes.
std::string_view RegRootCodeName(uint32_t Code);

// "TEXTEXPN" 0x40000002, "TEXTEXP" 2, "TEXTAY" 7, "TEXT"/"T" 1,
// "BINARY"/"B" 3, "INTEGER"/"I"/"BOOL" 4 (either case); others 0.
uint32_t RegTypeByName(const Str& Name);
// The first of those names that carries Type; empty for others.
void RegTypeName(uint32_t Type, Str& Result);

// Text types are compatible with one another; other types only with
// themselves.
bool RegTypesCompatible(uint32_t A, uint32_t B);

// When RootCode is 0 and KeyPath begins with a root name followed by "\" or
// "/" (or is a root name alone), returns that root and leaves the rest in
// KeyPath; else returns RootCode and leaves KeyPath alone.
uint32_t RegSplitRoot(uint32_t RootCode, Str& KeyPath);

// A value's text as the data to store under Type: text types the text and a
// terminating zero (an empty text: size 0 with one zero byte behind it);
// binary the hexadecimal digit pairs (other characters skipped); integer
// the decimal value (0 when the text is none), 4 bytes. Data holds the
// bytes, Size how many of them to write.
void RegTextToData(uint32_t Type, const Str& Text, Str& Data, uint32_t& Size);

// Stored bytes as text: text types without their final terminator (a last
// byte that is not zero is kept), binary as two uppercase hexadecimal digits
// per byte, integer as the signed decimal value of its first (up to) four
// bytes. Returns false for other types (the text is then left alone).
// REG_EXPAND_SZ is not expanded here.
bool RegDataToText(uint32_t Type, const void* Data, uint32_t Size, Str& Text);
