#pragma once
// The setup script's building blocks: records and lists of the item
// sections, the location texts of the files map, the sizes tables, and the
// group membership of item rows.
//
// A record is one field a line, Key="value", lines joined by CR LF; a field
// whose value is empty is left out. Values never hold a raw line break: CR
// LF becomes byte 0x1A, any other CR or LF byte 0x10, so that no value can
// split its record. Records are joined into a list by CR LF and a double
// quote; a list is stored as [SECTION] List= with continuation lines, and an
// empty list leaves the section header alone.
#include <cstdint>

#include "text/Memory.h"
#include "text/strings.h"

class TMFldStream;

// ---- Group membership of item rows ----

// The names of the set membership columns, in column order, ";"-separated.
void GetItemGroups(const TMFldStream& Stream, int32_t Row, Str& Groups);
// Bit i of the 64-bit mask (Low for 0..31, High for 32..63) is set when
// membership column i is; columns from 64 on are not represented.
void GetItemGroupMask(const TMFldStream& Stream, int32_t Row, uint32_t& Low, uint32_t& High);

// ---- Records and lists ----

// Any CR, LF or CR LF of Text made a byte (0x1A for CR LF and a lone CR,
// 0x10 for a lone LF).
void EncodeRawLineBreaks(const Str& Text, Str& Result);

class TRecordText {
public:
  // Key="value", unless Value is empty; line breaks encoded.
  void Field(const char* Key, const Str& Value);
  void FieldInt(const char* Key, int32_t Value);  // decimal
  void FieldHex(const char* Key, uint32_t Value); // "$" + 8 hex digits
  // A value that is already a one-line field text (the caller encoded it).
  void FieldRaw(const char* Key, const Str& Value);
  // Writes the field again: its line keeps its place and takes the new
  // value (an empty value removes it); a new field goes to the end.
  void SetField(const char* Key, const Str& Value);
  void SetFieldHex(const char* Key, uint32_t Value);
  bool Empty() const { return Text_.Empty(); }
  const Str& Text() const { return Text_; }
  void Clear() { Text_ = Str(); }

private:
  Str Text_;
};

// List + CR LF + '"' + Record (Record alone for an empty list).
void AppendRecord(Str& List, const Str& Record);
// [Section] List=List with continuation lines; an empty list creates only
// the header (and removes a List key the section had).
void WriteScriptList(Str& Script, const Str& Section, const Str& List);
Str ReadScriptList(const Str& Script, const Str& Section);
// Appends one record to the list already in the script, joined as in
// AppendRecord.
void AppendRecordToScriptList(Str& Script, const Str& Section, const Str& Record);

// ---- Files map ----

enum : uint32_t {
  lkCabinet = 1,     // a cabinet beside the setup or on a disk
  lkMainCabinet = 2, // the main cabinet embedded in the output
  lkPlainFile = 3,   // a source file of a test build, a copy on the CD
  lkNullItem = 4,    // nothing to install
  lkRemote = 7,      // a cabinet at a URL
};
// 0x03, "$" + eight hex digits of Kind, 0x03, First [0x03 Reference [0x03
// Extra]].
void MakeLocationText(uint32_t Kind, const Str& First, const Str& Reference, const Str& Extra,
                      Str& Text);

// ---- Sizes tables ("#FILESZS#", "#FILETMPSZS#") ----

// 16 bytes a row: group words 1 and 2, 0, size; little-endian.
class TSizesTable {
public:
  void Reset(int32_t Rows);
  void SetGroups(int32_t Row, uint32_t Low, uint32_t High);
  void SetSize(int32_t Row, uint32_t Size);
  const Str& Bytes() const { return Bytes_; }

private:
  void Put(int32_t Row, int32_t Word, uint32_t Value);
  Str Bytes_;
};
