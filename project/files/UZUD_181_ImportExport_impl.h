#pragma once
// Shared inside the project-file units only.
#include <cstdint>
#include <cstdio>

#include "project/files/UZUD_181_ImportExport.h"
#include "text/Memory.h"
#include "text/strings.h"

// A byte buffer released with its scope.
struct TTempBuf {
  TMemBufInfo B;
  TTempBuf() { InitByteBuf(B); }
  ~TTempBuf() { ClearBuf(B); }
  TTempBuf(const TTempBuf&) = delete;
  TTempBuf& operator=(const TTempBuf&) = delete;
};

inline void IntToStr(int32_t Value, Str& Text) {
  char b[16];
  std::snprintf(b, sizeof b, "%d", int(Value));
  Text = Str(b);
}
inline Str IntText(int32_t Value) {
  Str t;
  IntToStr(Value, t);
  return t;
}

// Decimal text (optional sign, digits only) or Default.
int32_t ParseDecimal(const Str& Text, int32_t Default);

// Loads the saved tables of one entry, one after the other, into Streams
// (and in item-table layout their column lists into Lists, three per
// table, or skips them where Lists gives none). A table with no bytes left is emptied. False
// for damaged data.
bool LoadEntryTables(const uint8_t* Data, int32_t Size, TMFldStream* const* Streams,
                     TMLineStream* const* Lists, int32_t Count, bool ItemLayout);
// The same into scratch tables: whether the entry would load.
bool CheckEntryTables(const uint8_t* Data, int32_t Size, int32_t Count, bool ItemLayout);

// The project's looks as a visual-properties file holds them.
void BuildThemeLooks(const Str& Source, Str& Looks);
// The texts that go with the looks (titles and texts of BACKCLOTH, DEFAULT
// and the pages, neutral), for the question of the theme export.
void ExtractLookTexts(const Str& Source, Str& Texts);
// Every key of Source written into Target (verbatim).
void MergeIniTexts(const Str& Source, Str& Target);
// The reserved word of the entry STATIC.
extern uint32_t ProjectStaticWord;
// EnvironmentChSet, EnvironmentFont and 32_64_List into the settings.
void WriteProjectIdentitySettings();
// A loaded table brought to its definition and, for item tables, to the
// groups of Info_Groups (WithLists: its column lists too).
struct TMainStream_Info;
void BringTableToDefinition(TMainStream_Info& Table, bool WithLists);
// The texts that row Row of Table keeps in the installer texts Source (the
// project's or a file's) written into the text fields of record Record of
// Target, their ids cleared: the record then carries its texts itself.
void EmbedLinkedTexts(const Str& Source, TMainStream_Info& Table, int32_t Row,
                      TMFldStream& Target, int32_t Record);
// The file name of Path without its folder and extension.
Str FileTitle(const Str& Path);
