#pragma once
// Field maps and item texts: moving rows between record tables, line lists
// and the item texts (values joined by the byte 0x02) that list controls
// carry; and the kinds of the main item tables with what belongs to each.
#include <cstdint>
#include <functional>

#include "project/items/UZUD_181_GridFields.h"

// One entry of a field map: a source and a target field (a null target
// means the source's name), with their indexes once resolved. "#IX#"
// stands for the row number; an empty name gives an empty value.
struct TMapFld {
  const char* Source = "";
  int32_t SourceIndex = -1;
  const char* Target = nullptr;
  int32_t TargetIndex = -1;
};
constexpr int32_t MapRowNumber = 0x8000000;

// The maps of the unit; Count arguments are the index of the last entry.
extern const TMapFld MapNameValue[2];
extern const TMapFld MapNameValueDesc[3];
extern const TMapFld MapNameDesc[3];
extern const TMapFld MapNameMode[3];
extern const TMapFld MapDescCode[2];
extern const TMapFld MapDescEmptyCode[3];

// Resolves a map against a table (both sides): a copy with the indexes.
void ResolveFieldMap(const TMFldStream& Table, const TMapFld* Map, int32_t Count,
                     TMapFld* Resolved);

// ---- Rows and item texts ----
void RowToItemText(const TMFldStream& Table, const TMapFld* Map, int32_t Count, Str& Text,
                   int32_t Row);
// String fields take the item, integer fields its number (0 when none).
void ItemTextToRow(TMFldStream& Table, const TMapFld* Map, int32_t Count, const Str& Text,
                   int32_t Row);
void RowToNameValue(const TMFldStream& Table, int32_t Row, Str& Text);
void LangRowToText(const TMFldStream& Table, int32_t Row, Str& Text);
int32_t AppendRowFromText(TMFldStream& Table, const TMapFld* Map, int32_t Count, const Str& Text);
int32_t InsertRowFromText(TMFldStream& Table, const TMapFld* Map, int32_t Count, const Str& Text,
                          int32_t At);
int32_t AppendRowWithText(TMFldStream& Table, const Str& Text);
int32_t InsertRowWithText(TMFldStream& Table, int32_t At, const Str& Text);
// Flags of the value and row copies: skip when the first value is empty,
// skip when a row already holds it in the first mapped field.
enum : uint32_t { mfSkipEmpty = 0x100, mfSkipPresent = 0x200 };
// A row of string values in map order; -1 when skipped.
int32_t AppendRowFromValues(TMFldStream& Table, const TMapFld* Map, int32_t Count, uint32_t Flags,
                            const Str* Values);
int32_t AppendNameValueDesc(TMFldStream& Table, const Str* Values, int32_t Count);
void CopyMappedRows(const TMFldStream& Source, TMFldStream& Target, const TMapFld* Map,
                    uint32_t Flags, int32_t Count);
void CopyNameValueDesc(const TMFldStream& Source, TMFldStream& Target);

// The name under which the other layers call it.
inline void AppendTableRows(const TMFldStream& Source, TMFldStream& Target) {
  CopyNameValueDesc(Source, Target);
}

// ---- Line lists (CR LF texts) ----
using TLineRowProc =
    std::function<void(TMFldStream& Table, const Str& Lines, int32_t Line, int32_t Row)>;
// Empties the table (listeners silent) and appends a row parsed from every
// line from FirstLine on.
void FillTableFromLines(TMFldStream& Table, const Str& Lines, const TMapFld* Map, int32_t Count,
                        const TLineRowProc& RowCallback, int32_t FirstLine);
void FillTableFromLinesNVD(TMFldStream& Table, const Str& Lines);
void FillTableFromLinesNM(TMFldStream& Table, const Str& Lines);
using TRowFilter = std::function<bool(const TMFldStream& Table, int32_t Row)>;
// One item text per row (from First, every Step rows) that Filter accepts.
// Flags bit 0 builds in a scratch list, and then with bit 1 appends to
// Strings instead of replacing it.
void FillStringsFromTable(const TMFldStream& Table, Str& Strings, const TMapFld* Map,
                          uint32_t Flags, const TRowFilter& Filter, int32_t Count,
                          int32_t First = 0, int32_t Step = 1);
int32_t FindLine(const Str& Text, const Str& Lines);
bool RemoveLine(const Str& Text, Str& Lines);
// Inserts NewLine at line At (-1: the end) unless a line equals Text.
bool AddLineIfMissing(const Str& Text, const Str& NewLine, int32_t At, Str& Lines);
bool HasFieldName(const Str& Name, const TMFldStream& Table); // exact name

// ---- Fields ----
// The low byte of @FLD@State := Flags; the new value (0 without the field).
int32_t SetRowStateFlags(TMFldStream& Table, int32_t Row, int32_t Flags);
int32_t FindRowByValue(const TMFldStream& Table, int32_t Field, const Str& Text);
int32_t FindRowByFieldName(const TMFldStream& Table, const Str& FieldName, const Str& Text);
void LookupField(const TMFldStream& Table, const Str& KeyField, const Str& ValueField, Str& Text,
                 const Str& Key);

// ---- Project languages (Info_ProjectLangs) ----
// A row of the project languages has this Code (either case).
bool IsProjectLanguage(const Str& Code);
// The Code of row Row of the project languages; empty outside the rows.
void GetLanguageCodeAt(int32_t Row, Str& Code);

// ---- Kinds of the main item tables ----
// 1 files, 2 temporary files, 3 shortcuts, 4 registry values, 5 executions,
// 6 INI entries, 0 any other table.
int32_t GetItemTableKind(const TMainStream_Info* Table);
TMainStream_Info* GetFolderTableOf(const TMainStream_Info* Table);
void GetItemTablePath(const TMainStream_Info* Table, Str& Path);
int32_t GetItemTableNavNumber(const TMainStream_Info* Table);
// The kind's three pairs (cleared first; none for kinds 0 and 6); the
// number of pairs.
int32_t GetItemTableFieldMap(const TMainStream_Info* Table, TMapFld Map[3]);
// 0x8000 (paths are registry paths) for the registry values and folders.
uint32_t IsSpecialFileTable(const TMainStream_Info* Table);
TMainStream_Info* GetEditSourceTable(TMainStream_Info* Table);

// ---- Groups, pages, images ----
extern int32_t GroupCount; // records of Info_Groups after UpdateGroupCount
void UpdateGroupCount();
// Widths and flags of the group columns of the item lists (by the visible
// groups); the width chosen.
int32_t LayoutGroupColumns();
void SetPageOnOff(const Str& Page, bool On);
extern bool FolderPageOn; // PAGE_FLDR is in the page list
// The description of a picture (the image helpers give it; headless: empty).
extern std::function<void(const TRowObject& Image, int32_t MaskColour, int32_t Kind, Str& Text)>
    DescribeRowImage;
void RefreshImageInfo(TMainStream_Info& Table, int32_t Row);
