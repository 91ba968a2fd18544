// The runtime stand-ins' portable part: finding a program's own block list
// behind its image, reading the stub's blocks, the command-line switches,
// and the check of a package against its setup script. Everything read here
// comes from outside (a package may be damaged or hostile): every length
// and offset is checked against the bytes given before it is followed.
// Switches, report lines and exit codes are written down in README.md.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "cabinet/CabUt.h"
#include "text/strings.h"

// Exit codes of both stand-ins.
constexpr int32_t RuntimeExitOk = 0;
constexpr int32_t RuntimeExitMismatch = 1;
constexpr int32_t RuntimeExitUnreadable = 2;

// Names of the stub's blocks, in the order the build appends them.
inline constexpr const char* StubBlockNames[] = {"TL", "TX", "BC", "SZ", "MD", "TM", "EXE", "DATA"};

// ---- A program's own block list ----

// The first byte behind a PE image: the end of its last section's raw data
// or of its symbol table, whichever lies further; -1 when the headers
// cannot be read or point outside the bytes.
int64_t ImageOverlayStart(const void* Data, uint32_t Size);
// The block list behind the tail marker that begins exactly at the overlay
// (its offset from Data), or -1. Only that place counts: markers further on
// lie inside payloads, markers further back inside the image itself.
int32_t OwnBlockListOffset(const void* Data, uint32_t Size);
// A stream without program image (the "MEM" entry of a remote package): the
// list behind a marker at its very start, else the list at offset 0.
int32_t PlainStreamListOffset(const void* Data, uint32_t Size);

struct TBlockEntry {
  Str Name;
  int32_t DataOffset; // from the list's start
  int32_t DataLength;
};
// Every block of a list in order; false when the chain leaves the bytes or
// is not closed by its zero word (the blocks before the damage are given).
bool ListBlocks(const uint8_t* List, int32_t Size, std::vector<TBlockEntry>& Blocks);

// ---- The stub's blocks ----

struct TStubBlocks {
  std::vector<TBlockEntry> Blocks;
  bool Intact = false;
  Str TL, TX, BC; // without their terminating zero
  bool HasTexts[3] = {false, false, false};
  int64_t SZ = -1, MD = -1, TM = -1; // -1: absent or not 4 bytes
  const uint8_t* Exe = nullptr;
  int32_t ExeSize = 0;
  const uint8_t* Data = nullptr; // the "DATA" cabinet, null when absent
  int32_t DataSize = 0;
};
// True when the list is intact and holds "EXE".
bool ReadStubBlocks(const uint8_t* List, int32_t Size, TStubBlocks& Stub);

// ---- Command line ----

struct TSwitch {
  Str Name;  // without the "/", as written
  Str Value; // behind "=", quotes removed
};
// Splits parameters at blanks outside double quotes; quotes are dropped.
// "/NAME=value" and "/NAME" become switches, other words are kept with an
// empty name.
void ParseSwitches(const Str& Parameters, std::vector<TSwitch>& Switches);
// The value of the first switch of that name (either case); false when absent.
bool FindSwitch(const std::vector<TSwitch>& Switches, const char* Name, Str& Value);

// ---- Report text ----

// Control bytes and "|" written as "|#" + decimal code, so one value stays
// on one line.
void ReportText(const Str& Text, Str& Out);
void AppendReportLine(Str& Report, const Str& Line);

// ---- Package check (the main setup program) ----

// A path that must stay inside the package folder: Reference (with any
// "\" or "/" separators) resolved below Folder with Separator. "." and ".."
// elements are resolved; a path that climbs out, is rooted (drive, UNC,
// leading separator) or names an element no file may have is refused.
bool ResolveInsideFolder(const Str& Folder, const Str& Reference, char Separator, Str& Path);

struct TLocation {
  int32_t Kind = 0; // 0: empty location (a block of the stream)
  Str First;        // pack name or path
  Str Reference;    // cabinet path for kind 1
  bool Valid = true;
};
// Fields behind byte 0x03: the kind as "$" + 8 hex digits, then the values.
void ParseLocation(const Str& Text, TLocation& Location);

struct TScriptRecord {
  Str Section;
  Str PackId, Size, Name;
};
// Every record with a "Pack id" of the content sections ([FILES],
// [FILES_TEMP], [EMBEDDED_FONTS], [SUPPORTDLL] and every section whose name
// starts with "EXECUTE"), in script order.
void ReadContentRecords(const Str& Script, std::vector<TScriptRecord>& Records);

// ---- What a cabinet's own tables prove ----

// A cabinet read in parts: Read gives Count bytes at Offset, false when they
// are not all there.
struct TCabSource {
  int64_t Size = 0;
  std::function<bool(int64_t Offset, void* Buffer, int32_t Count)> Read;
};
TCabSource MemoryCabSource(const uint8_t* Data, int64_t Size);

struct TCabRecord {
  Str Name;
  uint32_t Size = 0, Offset = 0;
  uint16_t Folder = 0;
  // It begins where the records of its folder before it end: the first at
  // the folder's start, every one behind the one before (continued records
  // of an earlier cabinet are not counted).
  bool InPlace = false;
};

struct TCabFolder {
  uint32_t DataOffset = 0;
  uint16_t Blocks = 0;
};

struct TCabTables {
  uint16_t SetId = 0, Index = 0;
  int32_t DataHeaderSize = 8;
  Str NextName; // the next cabinet's file name, empty when there is none
  std::vector<TCabFolder> Folders;
  std::vector<TCabRecord> Records; // in the cabinet's order
};

// Header, folder entries and file records; false when the source is no
// cabinet or its tables leave its bytes.
bool ReadCabinetTables(const TCabSource& Source, TCabTables& Tables);
// The uncompressed bytes of a folder's data blocks in this cabinet; -1 when
// its blocks leave the cabinet or, with BadChecksum, when a block fails the
// checksum it carries (*BadChecksum is then set).
int64_t CabinetFolderBytes(const TCabSource& Source, const TCabTables& Tables, uint16_t Folder,
                           bool* BadChecksum = nullptr);

// A cabinet of a set as the check walks it.
struct TCabPart {
  TCabSource Source;
  TCabTables Tables;
};
// The cabinet after Current (by its next name); false when there is none or
// it cannot be read.
using TNextCabPart = std::function<bool(const TCabPart& Current, TCabPart& Next)>;

enum class TEntryPlace {
  Sound,
  Missing,       // no record of that name begins in the cabinet
  Misplaced,     // not where its folder's records before it end, or past the folder's data
  SetIncomplete, // it needs data of a next cabinet that cannot be read
  Damaged        // its folder's blocks leave their cabinet, or fail their checksums
};
// The record the reader extracts for Name (the first of that name that
// begins in First) against what the cabinet proves: it is in place, names
// a folder, and ends within the folder's data, which go on in the next
// cabinets (Next) when it is the last folder and has records continued.
// With BadChecksum, the blocks of the folder's parts that hold the record
// are also checked against their checksums (a failure sets *BadChecksum and
// gives Damaged).
TEntryPlace PlaceOfEntry(const TCabPart& First, const Str& Name, const TNextCabPart& Next,
                         bool* BadChecksum = nullptr);

// What the check needs of the system.
struct TCheckIo {
  // The whole file; false when it is missing or cannot be read.
  std::function<bool(const Str& Path, Str& Bytes)> ReadFile;
  // A cabinet file to read in parts (it may be too large to read whole);
  // false when it is missing or cannot be opened. The source keeps the file
  // open while a copy of it lives. Without it, cabinets are read whole
  // through ReadFile.
  std::function<bool(const Str& Path, TCabSource& Source)> OpenFile;
  char Separator = '\\';
};

struct TCheckInput {
  // The stream: a list of blocks (compressed contents, or plain ones in a
  // remote stream), with its script "[SETUPINFO]".
  const uint8_t* List = nullptr;
  int32_t ListSize = 0;
  bool PlainStream = false;
  // The body of a remote package (plain blocks), optional.
  const uint8_t* BodyList = nullptr;
  int32_t BodyListSize = 0;
  // The package's "DATA" cabinet, optional; its folder for cabinets and
  // copied files.
  const uint8_t* Data = nullptr;
  int32_t DataSize = 0;
  Str PackageFolder;
  // As received on the command line.
  bool HasState = false, HasLng = false;
  Str State, Lng;
};

// Checks every content record against the package and appends the report
// lines; returns the exit code.
int32_t CheckPackage(const TCheckInput& Input, const TCheckIo& Io, Str& Report);
