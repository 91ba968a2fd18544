/*
 * Builds the pieces of the setup script as text and bytes. Fields are gathered into a record by
 * TRecordText, records are joined by AppendRecord, and WriteScriptList stores the joined list
 * under its section; appending later reads that list back, extends it and writes it whole. Since
 * line breaks separate fields as well as records, values must be encoded before they enter a
 * record. Location texts and sizes tables are separate formats that share none of this.
 */
#include "buildengine/UZUD_181_Script.h"

#include <cstdio>

#include "project/items/UZUD_181_GridFields_tables.h"
#include "project/utils/UZUD_181_Utils_strings.h"
#include "tables/MemObj.h"
#include "text/Strut.h"

// ---- Group membership ----

void GetItemGroups(const TMFldStream& Stream, int32_t Row, Str& Groups) {
  GetGroupColumns(const_cast<TMFldStream*>(&Stream), Row, Groups);
}

void GetItemGroupMask(const TMFldStream& Stream, int32_t Row, uint32_t& Low, uint32_t& High) {
  // Cleared before the row is checked, so an invalid row belongs to no group instead of keeping
  // the caller's old bits.
  Low = High = 0;
  if (!Stream.IsValidRow(Row)) return;
  int32_t first = -1;
  int32_t n = GroupColumnCount(Stream, &first);
  for (int32_t i = 0; i < n && i < 64; ++i) {
    // The membership columns must stand side by side from first on. Column 5 sets Low to 0x20,
    // column 33 sets High to 0x2.
    if (!Stream.GetBoolean(first + i, Row)) continue;
    if (i < 32)
      Low |= 1u << i;
    else
      High |= 1u << (i - 32);
  }
}

// ---- Records and lists ----

void EncodeRawLineBreaks(const Str& Text, Str& Result) {
  std::string_view v = Text.View();
  if (v.find_first_of("\r\n") == std::string_view::npos) {
    Result = Text;
    return;
  }
  std::string out;
  out.reserve(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    char c = v[i];
    if (c == '\r') {
      out += '\x1A';
      // Steps over the LF of a pair, so "a\r\nb" becomes three bytes; the result never outgrows
      // the reserved size.
      if (i + 1 < v.size() && v[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += '\x10';
    } else {
      out += c;
    }
  }
  Result = Str(out);
}

void TRecordText::FieldRaw(const char* Key, const Str& Value) {
  if (Value.Empty()) return;
  // The break goes before every field but the first, so a record never ends with one.
  if (!Text_.Empty()) Text_ += "\r\n";
  Text_ += Key;
  Text_ += "=\"";
  Text_ += Value;
  Text_ += '"';
}

void TRecordText::Field(const char* Key, const Str& Value) {
  Str v;
  EncodeRawLineBreaks(Value, v);
  FieldRaw(Key, v);
}

void TRecordText::FieldInt(const char* Key, int32_t Value) {
  char b[16];
  std::snprintf(b, sizeof b, "%d", Value);
  FieldRaw(Key, Str(b));
}

void TRecordText::FieldHex(const char* Key, uint32_t Value) {
  Str t;
  HexDollar8(static_cast<int32_t>(Value), t);
  FieldRaw(Key, t);
}

void TRecordText::SetField(const char* Key, const Str& Value) {
  // The prefix includes the equals sign and quote, so looking for Name does not hit a line that
  // starts with NameEx.
  std::string t(Text_.View()), prefix = std::string(Key) + "=\"";
  size_t at = 0;
  while (at < t.size()) {
    size_t end = t.find("\r\n", at);
    if (end == std::string::npos) end = t.size();
    if (t.compare(at, prefix.size(), prefix) == 0) {
      Str v;
      EncodeRawLineBreaks(Value, v);
      std::string line = Value.Empty() ? std::string() : prefix + std::string(v.View()) + "\"";
      if (line.empty()) {
        // The line goes with one of its line breaks.
        size_t from = at, to = end;
        if (to < t.size()) to += 2;
        else if (from >= 2) from -= 2;
        t.erase(from, to - from);
      } else {
        t.replace(at, end - at, line);
      }
      Text_ = Str(t);
      return;
    }
    // Behind the last line this passes the end of the text and ends the loop.
    at = end + 2;
  }
  Field(Key, Value);
}

void TRecordText::SetFieldHex(const char* Key, uint32_t Value) {
  Str t;
  HexDollar8(static_cast<int32_t>(Value), t);
  SetField(Key, t);
}

void AppendRecord(Str& List, const Str& Record) {
  if (List.Empty()) {
    List = Record;
    return;
  }
  List += "\r\n\"";
  List += Record;
}

void WriteScriptList(Str& Script, const Str& Section, const Str& List) {
  SetIniValue(Script, Section, Str("List"), List, &IniSyntaxQuoted, ifMultiLineValue, 0);
  // The call above still runs for an empty list, to remove an old List key; what follows only adds
  // a missing header.
  if (!List.Empty()) return;
  TIniLocation loc;
  LocateIniEntry(Script, Section, Str(), &IniSyntaxQuoted, 0, 0, loc);
  if (loc.HeaderPos >= 0) return;
  Str block;
  if (loc.InsertPos > 0) block = "\r\n";
  block += "[";
  block += Section;
  block += "]";
  InsertIniLine(Script, block, loc.InsertPos, IniSyntaxQuoted.LineBreak);
}

Str ReadScriptList(const Str& Script, const Str& Section) {
  Str list;
  GetIniValue(Script, Section, Str("List"), &IniSyntaxQuoted, 0, 0, list);
  return list;
}

void AppendRecordToScriptList(Str& Script, const Str& Section, const Str& Record) {
  // Joined like every other record: a record added behind a bare line
  // break would be read as more lines of the record before it.
  Str list = ReadScriptList(Script, Section);
  AppendRecord(list, Record);
  WriteScriptList(Script, Section, list);
}

// ---- Files map ----

void MakeLocationText(uint32_t Kind, const Str& First, const Str& Reference, const Str& Extra,
                      Str& Text) {
  Str kind;
  HexDollar8(static_cast<int32_t>(Kind), kind);
  Text = Str("\x03") + kind + "\x03" + First;
  if (Reference.Empty() && Extra.Empty()) return;
  Text += '\x03';
  // Written even when empty if Extra follows, so that Extra keeps its position.
  Text += Reference;
  if (Extra.Empty()) return;
  Text += '\x03';
  Text += Extra;
}

// ---- Sizes tables ----

void TSizesTable::Reset(int32_t Rows) {
  // Zeroing matters: word 2 is never written afterwards and must read as 0.
  SetStrZeroed(Rows > 0 ? Rows * 16 : 0, Bytes_);
}

void TSizesTable::Put(int32_t Row, int32_t Word, uint32_t Value) {
  // Rows outside the table are ignored. Word is not checked; the callers here pass 0, 1 and 3.
  if (Row < 0 || (Row + 1) * 16 > Bytes_.Length()) return;
  char* p = Bytes_.Unique() + Row * 16 + Word * 4;
  // Shifting fixes the byte order whatever the machine: 0x12345678 is stored as 78 56 34 12.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>(Value >> (8 * i));
}

void TSizesTable::SetGroups(int32_t Row, uint32_t Low, uint32_t High) {
  Put(Row, 0, Low);
  Put(Row, 1, High);
}

void TSizesTable::SetSize(int32_t Row, uint32_t Size) {
  Put(Row, 3, Size);
}
