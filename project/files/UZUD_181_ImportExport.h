#pragma once
// Project files and exchange files: the project file (.zud), the visual
// properties (.rvq) and groups structure (.rgq) files that share its
// writer, the exported text (.rtq), the payloads of the builder's data file
// and the small file helpers of the program's own folders.
//
// Parsing and building work on byte buffers and are portable; opening,
// writing, renaming and deleting files live in the Windows half
// (UZUD_181_ImportExport_win.cpp). Everything read from a file is outside
// input: every length is checked against the bytes there and every entry
// is held to its limit (EntryLimit), inflated or not.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "project/utils/UZUD_181_Utils_strings.h"
#include "text/Memory.h"
#include "text/strings.h"

class TMMemStream;
class TMFldStream;
class TMLineStream;
struct TMainStream_Info;
struct TUserVariablesPool;

// ======================================================================
// Program folders and data payloads
// ======================================================================

// The folder the builder reads its own files from (the data file
// ZUD_Data.ifd, Init, the galleries). The main window sets it at start-up;
// OpenProgramTail sets it to the program's folder when it is still empty.
extern Str ProgramDataFolder;

// The block Name of a data file's bytes, inflated, as a text (empty and
// false when the list, the block or its stream is bad).
bool ReadDataPayloadFrom(const void* Data, int32_t Size, const Str& Name, Str& Text);

#ifdef _WIN32
// The block Name of ZUD_Data.ifd in ProgramDataFolder, inflated; empty (and
// false) when the file or the block is missing or damaged.
bool ReadDataPayload(const Str& Name, Str& Text);
// Writes the payload Name into a new file "~..." of the system temporary
// folder and gives its name. False (Path empty, nothing left behind) when
// the payload is missing or the file cannot be written.
bool ExtractDataPayload(const Str& Name, Str& Path);
// Deletes a file, read-only or not (a temporary file of ExtractDataPayload).
bool DeleteTempFile(const Str& Path);
#endif

// ======================================================================
// Version values and the first entries of a container
// ======================================================================

inline constexpr char ProjectFileTag[] = "ZUD01Prj";
inline constexpr int32_t ProjectFileTagNum = 260; // 1.4
inline constexpr int32_t ThemeFileNum = 257;      // 1.1
inline constexpr int32_t GroupsFileNum = 257;     // 1.1

// Tag kinds.
constexpr int32_t tkVX10 = 1, tkVX10C = 2, tkVX10D = 4, tkVX11 = 8, tkVX20 = 16, tkZUD01 = 32;

struct TZUDProjectInfo {
  Str Tag;
  int32_t TagKind = 0;
  int32_t TagNum = 0;
  int32_t TagMajor = 0, TagMinor = 0, TagHigh = 0;
  int32_t ThemeNum = 0;
  int32_t ThemeMajor = 0, ThemeMinor = 0, ThemeHigh = 0;
};

// The kind of a tag text (letters in either case), 0 for any other text.
int32_t ProjectTagKind(const Str& Tag);
// TAG, TAGNUM and THEMENUM of a container filling Data.
void ReadProjectFileTag(const void* Data, int32_t Size, TZUDProjectInfo& Info);
// FILESTATE as a number, 0 when absent or no number; bit 0: the entries
// that follow the compression state are compressed.
int32_t ReadFileStateEntry(const void* Data, int32_t Size);
// INFO and GLOBAL as text, inflated when bit 0 of State is set. False (and
// an empty text) when the entry is missing or does not inflate.
bool ReadInfoEntry(const void* Data, int32_t Size, int32_t State, Str& Text);
bool ReadGlobalEntry(const void* Data, int32_t Size, int32_t State, Str& Text);
// True when A is greater than the file's major version, or otherwise when
// B is greater than its minor version (lexicographic only while the majors
// are equal); Above likewise with "less".
bool ProjectVersionBelow(const TZUDProjectInfo& Info, int32_t A, int32_t B);
bool ProjectVersionAbove(const TZUDProjectInfo& Info, int32_t A, int32_t B);

// ======================================================================
// What one entry holds at most
// ======================================================================

// The most one entry of a project or exchange file holds, inflated or
// plain: the reader refuses an entry that holds more, and the writer
// writes none that would, so every file the writer makes is read back.
// The texts that are no tables have limits far above what any project
// holds, told to the user where such a text comes in; the tables are held
// to them and, while they inflate, to the sizes their headers declare.
// The limits are fixed: a stream that would pass one is refused before it
// is inflated, however small it is packed.
struct TEntryLimit {
  const char* Entry; // the entry's name; null: the row of the other tables
  int32_t Limit;     // bytes
  const char* What;  // what it holds, as the user is told ("the project help")
};
constexpr int32_t NotesLimit = 4 << 20;        // NOTES, THEMENOTES, GROUPSNOTES
constexpr int32_t ThumbnailLimit = 4 << 20;    // THUMBNAIL and its siblings
constexpr int32_t ProjectHelpLimit = 64 << 20; // PRJHELP
constexpr int32_t TablesLimit = 256 << 20;     // INFO, IMG and the tables
extern const TEntryLimit EntryLimits[];
extern const int32_t EntryLimitCount;
// The row of the entry Name (names compare exactly).
const TEntryLimit& EntryLimitRow(const Str& Name);
// Its limit, within ProjectInflateLimit.
int32_t EntryLimit(const Str& Name);
// What the user is told of an entry of Size bytes over its limit.
Str EntryLimitMessage(const Str& Name, int64_t Size);
// A byte count as the messages give it ("64 MB", "70.1 MB", "512 KB").
Str ByteCountText(int64_t Bytes);
// "70 MB, more than the 64 MB"; sizes that read alike when rounded are
// given to the byte ("4,194,305 bytes, more than the 4,194,304 bytes").
Str OverLimitText(int64_t Size, int64_t Limit);

// Upper bound of every entry's limit (tests and fuzzers lower it).
extern int32_t ProjectInflateLimit;

// The entry Name of a container (names compare exactly), inflated when
// Inflate is set, within its EntryLimit. Found: the entry exists; the
// result is false when it is missing, holds more than its limit or does
// not inflate. An entry of no bytes is empty, compressed or not.
bool GetContainerEntry(const void* Data, int32_t Size, const Str& Name, bool Inflate,
                       TMemBufInfo& Out, bool* Found = nullptr);
bool GetContainerEntryText(const void* Data, int32_t Size, const Str& Name, bool Inflate, Str& Text,
                           bool* Found = nullptr);
// An entry of Tables saved tables (item-table layout: each with its column
// lists), inflated no further than their headers declare.
bool GetContainerTables(const void* Data, int32_t Size, const Str& Name, bool Inflate,
                        int32_t Tables, bool ItemLayout, TMemBufInfo& Out, bool* Found = nullptr);
// Inflates a whole zlib stream under ProjectInflateLimit alone (the
// builder's own blocks); false (Out empty) when bad.
bool InflateCapped(const void* Data, int32_t Size, TMemBufInfo& Out);
// Inflates one compressed entry within Limit; with Tables > 0 it holds
// that many saved tables, as GetContainerTables reads them.
bool InflateEntry(const void* Data, int32_t Size, int32_t Limit, TMemBufInfo& Out,
                  int32_t Tables = 0, bool ItemLayout = false);

// ======================================================================
// Writing containers
// ======================================================================

// Flags of PutContainerTables.
constexpr uint32_t pcStream = 0x1;         // field streams only
constexpr uint32_t pcItemTables = 0x2;     // field stream and three column lists each
constexpr uint32_t pcRaw = 0x4;            // a byte buffer forms the entry
constexpr uint32_t pcCompress = 0x8000000; // compress the entry

// Entries of this size or more report their compression to the progress
// window.
constexpr int32_t CompressGaugeThreshold = 512000;

// An entry the writer refused: it would hold more than its EntryLimit.
struct TEntryRefusal {
  Str Entry;
  int64_t Size = 0;
};

// The writers of entries. Each refuses an entry over its EntryLimit: it
// adds nothing, gives false and, when asked, says which entry and its size.
// Saves up to four tables into one entry. With one table given, a table
// without records writes no entry; with several, every one is saved.
bool PutContainerTables(TMemBufInfo& Container, TMainStream_Info* T1, TMainStream_Info* T2,
                        uint32_t Flags, const Str& EntryName, TMainStream_Info* T3 = nullptr,
                        TMainStream_Info* T4 = nullptr, TEntryRefusal* Refusal = nullptr);
bool PutContainerTable(TMemBufInfo& Container, TMainStream_Info* Table, const Str& EntryName,
                       uint32_t Flags, TEntryRefusal* Refusal = nullptr);
// Plain record tables in stream layout.
bool PutContainerStreams(TMemBufInfo& Container, const std::vector<const TMMemStream*>& Tables,
                         uint32_t Flags, const Str& EntryName, TEntryRefusal* Refusal = nullptr);
// The bytes of Buffer as an entry (nothing for an empty buffer).
bool PutContainerBuffer(TMemBufInfo& Container, const void* Data, int32_t Size, uint32_t Flags,
                        const Str& EntryName, TEntryRefusal* Refusal = nullptr);
bool PutContainerText(TMemBufInfo& Container, const Str& Text, bool Compress, const Str& EntryName,
                      TEntryRefusal* Refusal = nullptr);
// The nine USERVARS* entries in file order, stream layout.
bool PutUserVariablePools(TMemBufInfo& Container, TUserVariablesPool& Pool, uint32_t Flags,
                          TEntryRefusal* Refusal = nullptr);
// FILESTATE as decimal text.
void WriteFileStateEntry(TMemBufInfo& Container, int32_t Compressed);

// The entry names of the nine user-variable tables in file order and the
// pool index each stores.
constexpr int32_t UserVarEntryCount = 9;
extern const char* const UserVarEntryNames[UserVarEntryCount];
extern const int32_t UserVarEntryPool[UserVarEntryCount];

// Adds to Names (a 0x07-separated list) every user variable that the texts
// of Text use, directly or through other variables of Pool.
void CollectUsedVariables(const Str& Text, Str& Names, TUserVariablesPool& Pool);

// Mode bits of WriteProjectContainer.
constexpr uint32_t wmTheme = 0x1;
constexpr uint32_t wmGroups = 0x2;
constexpr uint32_t wmText = 0x4;
constexpr uint32_t wmOwnNotes = 0x80000000u;

// What one write produces. Notes and Thumbnail replace the project's when
// Mode has wmOwnNotes (a null Thumbnail keeps the project's).
struct TContainerWrite {
  uint32_t Mode = 0;
  Str Notes;
  const TMemBufInfo* Thumbnail = nullptr;
};

// The main window's keep-introduction flag: while 0, GLOBAL is written
// without its section TEXT_INTRO.
extern uint8_t KeepIntroTextOnSave;

// Builds the container of a project (Mode 0), visual-properties (wmTheme)
// or groups-structure (wmGroups) file into Out. The project's identity
// settings are written first for a full project. Questions go through the
// host. Compression errors pass to the caller. False (Out empty, Refused
// the message for the user) when an entry would hold more than its
// EntryLimit.
bool BuildProjectContainer(const TContainerWrite& Write, TMemBufInfo& Out, Str* Refused = nullptr);

// ======================================================================
// Reading containers
// ======================================================================


// The message of a file that cannot be loaded.
inline constexpr char MsgNotValidProject[] = "This is not a valid project file!";
inline constexpr char MsgProjectNotFound[] = "The specified project has not been found!";

// Results of LoadProjectData.
enum TLoadResult : int32_t {
  lrLoaded = 0,
  lrInvalid = 1,   // refused: the project is unchanged
  lrThemeFile = 2, // a visual-properties file: the import question was asked
};

// Makes the container Data (the bytes of the file Path) the current
// project; the whole file is checked before anything of the project
// changes. Messages go through the host.
TLoadResult LoadProjectData(const void* Data, int32_t Size, const Str& Path);
// Set while a project is being read: edits then mark nothing modified.
extern bool ProjectLoading;
// Cleared while a project file is read, set again when the read ends in
// any way: the windows that follow the project may wait for it.
extern bool InterfaceReady;

// ======================================================================
// Visual-properties and groups-structure exchange
// ======================================================================

// Exchange-file kinds by extension.
constexpr uint32_t xkText = 0x10000200, xkProject = 0x80000111, xkTheme = 0x40000003,
                   xkGroups = 0x20000100;
uint32_t GetExchangeFileKind(const Str& Path);

// Imports the looks of a visual-properties file (or of a project file) in
// Data into the project. False (and the warning) when Data holds no file
// of this builder's format; the project is then unchanged.
bool ImportThemeFileData(const void* Data, int32_t Size);
// Imports types and groups: Mode -2 asks first, -1 asks only how, 28
// replaces, 29 appends, 21 does nothing. A file of another format, or a
// damaged one, gives the warning and changes nothing.
bool ImportGroupsFileData(const void* Data, int32_t Size, int32_t Mode);
// The galleries' questions: true for Yes.
bool AskImportTheme(const Str& Path);
bool AskRemoveTheme(const Str& Path);

// ======================================================================
// Exported text files
// ======================================================================

// One language of a text: its name (the default label for the neutral
// texts) and its code (empty for the neutral texts).
struct TTextLanguage {
  Str Name, Code;
};
// A language list as the language dialogs take it: CR LF lines of the name,
// byte 0x02 and the code.
void LanguageItemsToText(const std::vector<TTextLanguage>& Items, Str& List);
void LanguageItemsFromText(const Str& List, std::vector<TTextLanguage>& Items);

// The languages of Text (its GLOBAL section left out), each once in the
// order first met: the neutral keys (and the code "__") as DefaultLabel
// with an empty code, other codes by their catalogue name. With Flags bit 0
// the name is the code itself. Codes the catalogue lacks are left out of
// List and given in Missing.
void GetTextLanguages(const Str& Text, const Str& DefaultLabel, uint32_t Flags,
                      std::vector<TTextLanguage>& List, std::vector<Str>* Missing = nullptr);
void GetTextLanguages(const Str& Text, const Str& DefaultLabel, uint32_t Flags, Str& List);
// The name the main window and the galleries call it by.
inline void ListTextLanguages(const Str& Text, const Str& DefaultLabel, uint32_t Flags, Str& List) {
  GetTextLanguages(Text, DefaultLabel, Flags, List);
}
// The name of the first item without a code; false when there is none.
bool FindNeutralLanguageItem(const std::vector<TTextLanguage>& List, Str& Name);
void FindNeutralLanguageItem(const Str& List, Str& Name);
// RenameProductVariables (UZUD_181_ImportExport_convert.h) renames the
// product variables of a sibling product's text.

// The exported text of the languages the user chooses; false when there is
// none to export or the user cancels.
bool ExportProjectText(Str& Text);
// Merges an exported text into the project: Mode chooses the text groups
// (every caller passes 0xFF0000); questions through the host when
// Interactive. False when nothing was imported (the project unchanged).
bool ImportProjectText(Str Text, uint32_t Mode, bool Interactive);
// The gallery's question before a text file is imported: true for Yes.
bool AskImportTextFile(const Str& Path);
// The languages of the last interactive import (fields Item and Code),
// from which the main window refreshes its language tabs.
TMFldStream& TextLangsTable();

// The thumbnail as an exported text holds it: the bytes as a zlib stream in
// upper-case hexadecimal digits, CR LF after the first 80 - (KeyLength + 2)
// digits and then after every 80.
void EncodeThumbnailHex(const void* Data, int32_t Size, int32_t KeyLength, Str& Hex);
// The inverse (anything but digits skipped); false and an empty thumbnail
// for bad digits or a bad stream.
bool DecodeThumbnailHex(const Str& Hex, TMemBufInfo& Thumbnail);
// INFOS NotesKey and ThumbnailKey (the latter only with a thumbnail).
void WriteTextNotes(Str& Text, const Str& NotesKey, const Str& ThumbnailKey, const Str& Notes,
                    const TMemBufInfo* Thumbnail);
void ReadTextNotes(const Str& Text, const Str& NotesKey, const Str& ThumbnailKey, Str& Notes,
                   TMemBufInfo& Thumbnail);
inline void WriteTextThumbnailInfo(Str& Text, const Str& NotesKey, const Str& ThumbnailKey,
                                   const TMemBufInfo* Thumbnail, const Str& Notes) {
  WriteTextNotes(Text, NotesKey, ThumbnailKey, Notes, Thumbnail);
}

// ======================================================================
// The program's own file and folders
// ======================================================================

// The block Name of the list behind the tail marker of Data, inflated
// within the cap; false (Block empty) when missing or damaged.
bool ReadTailBlockFrom(const void* Data, int32_t Size, const Str& Name, TMemBufInfo& Block);
// The modules a program image imports, upper case, each once, separated
// by byte 0x02; empty for bytes that are no image.
void GetImportedModuleNamesFrom(const void* Data, int32_t Size, Str& Names);
// Every key of every section of Text with a value: the value (and PadBytes
// zero bytes) as the block of the key's name in Container.
void KeysToFrags(const Str& Text, int32_t PadBytes, TMemBufInfo& Container);
// Info_ExtensionCabs holds its two fixed rows again ("Extension Header",
// "Extension Body", each with its download dialog's form switched off);
// the extension panel is shown.
void ResetExtensionRows();

// ======================================================================
// Notes
// ======================================================================

// NOTES of a container, inflated when its FILESTATE says so.
void ReadContainerNotes(const void* Data, int32_t Size, Str& Notes);

#ifdef _WIN32
// ======================================================================
// Files
// ======================================================================

// Writes the file kind of Mode to Path: a temporary file beside Path is
// written and renamed over it, so a failed save keeps the old file. A full
// project is marked unmodified only when the file was written; a failure is
// reported ("Error!" box and an "Error: " progress line) and gives false.
bool WriteProjectContainer(const Str& Path, uint32_t Mode, const Str* Text, const Str& Notes,
                           const TMemBufInfo* Thumbnail);
bool SaveProject(const Str& Path, uint32_t Mode);
// The exchange files on disk: an unreadable file ends silently.
bool ImportThemeFile(const Str& Path);
bool ImportGroupsFile(const Str& Path, int32_t Mode);
// The question, then ImportThemeFile.
bool ConfirmImportTheme(const Str& Path);
// The question, then the file is deleted (read-only or not).
bool RemoveThemeFile(const Str& Path);
// Asks for a new name (the host's name dialog) and renames the file; false
// when cancelled or when the file cannot be renamed.
bool RenameThemeFile(const Str& Path);
// Asks, reads the text file at Path and imports it with every text group,
// interactively.
bool ConfirmImportTextFile(const Str& Path);
inline bool ConfirmImportText(const Str& Path) {
  return ConfirmImportTextFile(Path);
}
// The exported text file: Text when given, else one made by
// ExportProjectText; Path asked for when empty. Written like the others.
bool WriteExportedTextFile(const Str& Path, const Str* Text, const Str& Notes,
                           const TMemBufInfo* Thumbnail);
// The builder's own program file, mapped read-only once per run: its block
// list behind the tail marker (none when it has no marker). The first call
// also records the program's folder as ProgramDataFolder when that is
// still empty.
void OpenProgramTail();
// The block Name of that list, inflated; true when found.
bool ReadProgramTailBlock(const Str& Name, TMemBufInfo& Block);
// The modules the program file at Path imports (GetImportedModuleNamesFrom);
// empty when it cannot be mapped.
void GetImportedModuleNames(const Str& Path, Str& Names);
// The name the main window calls the program-folder reader by
// (UZUD_181_Utils_strings.h): a file of the program data folder, where the
// folder Init and the galleries lie.
inline void ReadInitFile(const Str& Name, Str& Text) {
  ReadProgramFile(Name, Text);
}
// Reads the project file at Path (messages through the host).
void LoadProject(const Str& Path);
// NOTES of the project file at Path; empty when it cannot be read.
void ReadFileNotes(const Str& Path, Str& Notes);
inline void ReadProjectNotes(const Str& Path, Str& Notes) {
  ReadFileNotes(Path, Notes);
}
// Writes Data to Path through a temporary file beside it; false (the old
// file untouched, Error the system's message) when it cannot.
bool WriteFileReplacing(const Str& Path, const void* Data, int32_t Size, Str& Error);
// The whole file; false when it cannot be read.
bool ReadWholeFileBuf(const Str& Path, TMemBufInfo& Buf);
#endif
