// Executable image reader: PE and NE images held in memory as plain file
// bytes (usually a read-only file mapping). Headers, the resource tree,
// string tables, imported module names and exported names.
//
// Nothing is loaded as a module: relative virtual addresses are turned into
// file positions through the section table, and every offset, count and
// length read from the image is checked against the bytes given, so a
// damaged image ends a walk early instead of faulting. The routines that
// map a file first are Windows code (DumpUt_file.cpp).
#pragma once

#include <cstdint>

#include "text/Memory.h"
#include "text/strings.h"

constexpr int32_t ImagePE = 0;
constexpr int32_t ImageNE = 1;

// Results of OpenImageHeaders.
constexpr int32_t ImageOk = 0;
constexpr int32_t ImageNoData = 1;
constexpr int32_t ImageNoMZ = 2;
constexpr int32_t ImageBadHeader = 4;

struct TImageHeaders {
  const uint8_t* Base = nullptr;
  uint32_t Size = 0;               // bytes readable at Base
  int32_t Kind = -1;               // ImagePE or ImageNE
  const uint8_t* Header = nullptr; // the PE or NE header
  const uint8_t* Behind = nullptr; // PE: header + 248 (null when outside); NE: resource table
  int32_t NumberOfSections = 0;    // sections whose headers lie inside the image
  const uint8_t* FileHeader = nullptr;
  const uint8_t* OptionalHeader = nullptr;
  const uint8_t* ResourceSection = nullptr; // the section header ".rsrc"
  const uint8_t* ResourceDir = nullptr;     // the root of the resource tree
  const uint8_t* SectionTable = nullptr;
  uint32_t ResourceDirSize = 0;     // bytes of the image from ResourceDir on
  mutable int32_t LastSection = -1; // RvaToPointer tries the last hit first
};

struct TResourceId {
  Str Name; // empty for a numeric id
  int32_t Id = 0;
};

// The resource being visited.
struct TResourceInfo {
  TResourceId Type;
  TResourceId Name;
  int32_t Count = 0;   // resources of the wanted type seen so far
  uint16_t LangId = 0; // primary language in the low 10 bits; 0 for NE
  uint32_t DataSize = 0;
  uint32_t DataPos = 0;          // from the base; 0 without data
  const uint8_t* Data = nullptr; // null unless all DataSize bytes lie inside the image
};

// Type: a name or a non-zero id, both empty for any type. Name: a name, a
// positive id, 0 for any, or -n for the resource at position n (from 0)
// among those of the wanted type. Languages: 0 for any.
struct TResourceToFind {
  TResourceId Type;
  TResourceId Name;
  int32_t Lang = 0;
  int32_t SubLang = 0;
  uint8_t Found = 0;
};

// Returns true to go on.
using TResourceProc = bool (*)(const TImageHeaders& Headers, TResourceInfo& Info, void* User);
using TImageNameProc = bool (*)(const Str& Name, void* User, int32_t Index, int32_t Count);

int32_t OpenImageHeaders(const void* Base, uint32_t Size, TImageHeaders& Headers);
// The bytes at a relative virtual address, or null when no section holds it
// inside the image.
const uint8_t* RvaToPointer(const TImageHeaders& Headers, uint32_t Rva);
// True when the optional header's magic is 0x20B.
bool IsPE64Image(const TImageHeaders& Headers);
// Where a PE image's own bytes end in its file: past the raw data of its
// sections and its symbol table with the table's strings. What lies behind
// was appended to the file. 0 for anything else, and when a section or the
// symbol table would reach past the bytes given.
uint32_t ImageDataEnd(const TImageHeaders& Headers);

// Image checksum of a written executable: the standard CRC-32 of the whole
// file with the optional header counted as zeros over its declared size
// (224 bytes for PE32, 240 for PE32+), so that the CheckSum field inside it
// is left out of its own sum. False for anything but a PE image whose
// optional header reaches its CheckSum field inside the bytes.
bool ComputeImageChecksum(const void* Base, uint32_t Size, uint32_t& Sum);
// The CheckSum field as stored; false as above.
bool ReadImageChecksum(const void* Base, uint32_t Size, uint32_t& Stored);
// Computes the checksum of the bytes and stores it in their CheckSum field.
bool StoreImageChecksum(void* Base, uint32_t Size);

// True when the headers could be read.
bool EnumResources(const void* Base, uint32_t Size, TResourceProc Proc, void* User);
// The header result; Find.Found tells whether Info now describes the resource.
int32_t FindPEResource(const void* Base, uint32_t Size, TResourceToFind& Find, TResourceInfo& Info);
// Imported module names (count -1 for PE; NE names get ".DLL").
bool EnumImports(const void* Base, uint32_t Size, TImageNameProc Proc, void* User);
// Exported names, read through the export name table (NE: non-resident,
// then resident names).
bool EnumExports(const void* Base, uint32_t Size, TImageNameProc Proc, void* User);

// Finds the resource and appends its bytes to Buf; true when bytes were added.
bool ReadImageResource(const void* Base, uint32_t Size, TResourceToFind& Find, TMemBufInfo& Buf);
// For type 6 (string table) with a non-negative Id and no resource name, the
// block Id / 16 + 1 is read and cut to string Id mod 16.
bool ReadImageResourceBytes(const void* Base, uint32_t Size, const Str& TypeName,
                            const Str& ResName, int32_t TypeId, int32_t Id, int32_t Lang,
                            int32_t SubLang, TMemBufInfo& Buf);
// TypeId with bit 31: for type 6 the UTF-16 text is converted to the ANSI
// code page; otherwise the bytes as they are. Empty when nothing was read.
void ReadImageResourceText(const void* Base, uint32_t Size, const Str& TypeName, const Str& ResName,
                           uint32_t TypeId, int32_t Id, int32_t Lang, int32_t SubLang, Str& Text);
// Cuts a string-table block (16 entries of a 16-bit count and that many
// UTF-16 units) down to the units of entry Index; unchanged when the block
// holds no such entry.
void StringTableEntry(TMemBufInfo& Buf, int32_t Index);

#ifdef _WIN32
// The same over a file mapped read-only for the call.
bool ReadResourceFromFile(const Str& FileName, TResourceToFind& Find, TMemBufInfo& Buf);
bool ReadResourceBytes(const Str& FileName, const Str& TypeName, const Str& ResName, int32_t TypeId,
                       int32_t Id, int32_t Lang, int32_t SubLang, TMemBufInfo& Buf);
void ReadPEResourceText(const Str& FileName, const Str& TypeName, const Str& ResName,
                        uint32_t TypeId, int32_t Id, int32_t Lang, int32_t SubLang, Str& Text);
// Flags: desired width in bits 0-7, height in bits 8-15, LoadImage flags in
// bits 16-23, bit 24 a cursor instead of an icon. A new library heap block
// (MemFree) holding the image's bytes.
bool ExtractIconResource(const void* Base, uint32_t FileSize, int32_t Index, uint32_t Flags,
                         int32_t& Size, void*& Data);
bool ExtractIconFromFile(const Str& FileName, int32_t Index, uint32_t Flags, int32_t& Size,
                         void*& Data);
// 32 by 32 pixels, default colours.
void ExtractIconBytes(const Str& FileName, int32_t Index, Str& Text);
bool IsPE64File(const Str& FileName);
#endif
