// Files, paths, mapped files, the file pack and folder search.
//
// The path syntax, quoting, attribute letters and the file-pack record
// format are plain text and byte work and build everywhere; the routines
// that touch the file system are Windows code (FilesUt_io.cpp,
// FilesUt_volume.cpp, FilesUt_map.cpp). Every one of those switches the
// calling thread's WOW64 file-system redirection off for its system calls.
#pragma once

#include <cstdint>

#include "text/strings.h"

#ifdef _WIN32
#include <windows.h>
#endif

// ============================================================================
// Paths (portable)
// ============================================================================

// Option bits of the path routines; routines pass on the bits they do not use.
constexpr uint32_t PathNoTrailingSep = 0x002; // a root keeps its own separator
constexpr uint32_t PathTrailingSep = 0x004;
constexpr uint32_t PathNoLeadingSep = 0x008; // '\x' becomes 'x'
constexpr uint32_t PathLeadingSep = 0x010;   // a relative result gets a leading '\'
constexpr uint32_t PathFolderOnly = 0x020;   // the last element dropped
constexpr uint32_t PathNoValidate = 0x080;   // the text taken unchanged
constexpr uint32_t PathDriveIsRoot = 0x100;  // 'C:' counts as 'C:\'
constexpr uint32_t PathKeyTable = 0x8000;    // '\' only, no roots, any character

// The whole path, as a Level of ParsePathLevels.
constexpr int32_t PathWhole = INT32_MAX;

// Result of ParsePathLevels.
struct TUpperFolderRec {
  int32_t Count = 0;  // elements behind the root
  int32_t Level = -1; // the level selected, -1 when it does not exist
  Str Head;           // root and elements 1..Level
  Str Root;           // 'C:', '\\server\share' (0x100: with a separator); empty when relative
};

// Level PathWhole: the whole path; a negative Level counts from the end
// (-1: all but the last element). An invalid path (an empty element, '.' or
// '..' before the last element, a leading blank, an invalid character)
// gives the empty record unless PathNoValidate.
void ParsePathLevels(const Str& Path, int32_t Level, uint32_t Options, TUpperFolderRec& Rec);
void NormalizePath(const Str& Path, uint32_t Options, Str& Result);
// Root and the first Count elements.
void GetPathHead(const Str& Path, int32_t Count, uint32_t Options, Str& Result);
// Element Level (0 = first behind the root, -1 = last), with its separator
// when it is a folder; empty beyond the last element.
void GetPathLevel(const Str& Path, int32_t Level, uint32_t Options, Str& Result);
void GetPathRoot(const Str& Path, uint32_t Options, Str& Root);
void GetPathRootDir(const Str& Path, Str& Root);

// Folder and Name joined with exactly one separator. A Name with a root
// gives an empty result; a Name that is not a valid relative path (also one
// holding '.' or '..') is left out, giving Folder.
void CombinePath(const Str& Folder, const Str& Name, uint32_t Options, Str& Result);
// The part of Path below Base; empty unless Path lies below Base.
void CutBasePath(const Str& Path, const Str& Base, uint32_t Options, Str& Result);
// -1, 0, 1 element by element, letters in either case, '\' equal to '/',
// a trailing separator ignored.
int32_t ComparePaths(const Str& A, const Str& B, uint32_t Options);
// Bits: 1 B is a leading part of A at an element boundary, 2 A equals B
// (equal paths give both). Option 2 demands equality.
constexpr uint32_t PathPrefixBelow = 1;
constexpr uint32_t PathPrefixEqual = 2;
uint32_t ComparePathPrefix(const Str& A, const Str& B, uint32_t Options);
bool SamePath(const Str& A, const Str& B, uint32_t Options);
// Bits: 1 Path ends with Tail at an element boundary, 2 they are equal.
uint32_t PathEndsWith(const Str& Path, const Str& Tail, uint32_t Options);

void GetFileNamePart(const Str& Path, Str& Name);
void GetFolderPart(const Str& Path, Str& Folder);
void GetFileExt(const Str& Path, Str& Ext);
void CutFileExt(Str& Path, Str& Ext);
void SplitFolderMask(const Str& Path, Str& Folder, Str& Mask, uint32_t Options);

bool IsAbsolutePath(const Str& Path, uint32_t Options);
bool HasPathRoot(const Str& Path, uint32_t Options);
// The names other units call these by.
inline bool HasPathNamePart(const Str& Path, uint32_t Options) {
  return HasPathRoot(Path, Options);
}
inline void GetPathLevels(const Str& Path, int32_t Level, uint32_t Options, Str& Result) {
  GetPathLevel(Path, Level, Options, Result);
}
bool ContainsAbsolutePath(const Str& Text, uint32_t Options);
bool IsPathSeparator(char C, uint32_t Options);
bool EndsWithSeparator(const Str& Path, uint32_t Options);
void RemoveTrailingSeparator(Str& Path, uint32_t Options);
void AddTrailingSeparator(Str& Path, uint32_t Options);
void DropTrailingSeparator(Str& Path, uint32_t Options);
// Option 1 also refuses separators, 4 the blank, 8 ',' and ';'.
bool IsValidPathChar(const Str& Path, int32_t Position, uint32_t Options);
void CleanPath(Str& Path);
// 1 '.', 2 '..', 3 '...', else 0 (leading blanks skipped).
int32_t GetDotFolderKind(const Str& Name);
bool IsDotsEntry(const Str& Name);
// Characters 26..31 stand for '<' '>' '|' '"' ':' '/' in stored names.
void CopyDecodedName(const Str& Name, Str& Result);
void DecodeNameChars(char* Text);

// A name that may be created below a folder without leaving it: relative,
// no empty, '.' or '..' element, no invalid or wildcard character (so no
// stream colon), no reserved device name (CON, NUL, COM1, ... also with an
// extension) and no element ending in a dot or blank, which Windows would
// strip. The file pack checks every stored name with it.
bool IsSafeRelativeName(const Str& Name);

// ---- Quoting and attribute letters ----

void UnquotePath(const Str& Text, Str& Result);
// Option 1: always quote; 2: never.
void QuotePath(const Str& Text, uint32_t Options, Str& Result);
void QuoteCommand(const Str& Path, const Str& Parameters, Str& Result);
// The first element of a command line (a quoted part, or up to the first
// blank) and the rest behind the blanks that follow it.
void SplitCommandLine(const Str& Line, Str& Program, Str& Parameters);
// 'A' archive, 'R' read-only, 'H' hidden, 'S' system, in that order.
void FileAttrLetters(uint32_t Attributes, Str& Text);

// ============================================================================
// File pack records (portable)
// ============================================================================
//
// A pack is a file of records without header or terminator; integers are
// unsigned 32-bit little-endian:
//   record length L = 12 + N + C + 12, content length C, name length N
//   (with its zero), the name, the content, last-write time (8), attributes (4).

constexpr int32_t FileStampSize = 12;

struct TPackRecord {
  Str Name;
  const uint8_t* Content; // inside the pack bytes
  uint32_t ContentSize;
  uint64_t LastWrite; // as GetFileTimeByName gives it with options 0
  uint32_t Attributes;
  uint8_t Stamp[FileStampSize];
};

// Called for each record; false stops the walk.
using TPackRecordProc = bool (*)(const TPackRecord& Record, void* User);

// Walks the records in order while each lies wholly inside the bytes and is
// consistent (L = 12 + N + C + 12, N >= 1); the first damaged record ends
// the walk. Returns the number of records delivered.
int32_t WalkPackRecords(const void* Data, uint32_t Size, TPackRecordProc Proc, void* User);
// The bytes of one record. False (Record empty) when the name is empty or
// the record would not fit in 32 bits.
bool MakePackRecord(const Str& Name, const void* Content, uint32_t ContentSize,
                    const uint8_t (&Stamp)[FileStampSize], Str& Record);

// ============================================================================
// File system (Windows)
// ============================================================================

#ifdef _WIN32

struct TMemBufInfo;

// ---- Opening, reading and writing ----

// Mode word of OpenFileByMode, from bit 0: read, write, share read, share
// write, open-or-create, create new (fails when it exists), attributes
// archive, hidden, read-only, system, then the open flags delete-on-close,
// sequential, random, no buffering, overlapped, write-through; bits 16..31
// are further attribute bits 0..15.
constexpr uint32_t fmRead = 0x01;
constexpr uint32_t fmWrite = 0x02;
constexpr uint32_t fmShareRead = 0x04;
constexpr uint32_t fmShareWrite = 0x08;
constexpr uint32_t fmOpenAlways = 0x10;
constexpr uint32_t fmCreateNew = 0x20;
constexpr uint32_t fmReadShared = 5;       // read, share read
constexpr uint32_t fmWriteShared = 10;     // write, share write
constexpr uint32_t fmReadWrite = 15;       // read and write, share both
constexpr uint32_t fmReadWriteCreate = 31; // as 15, created when missing

// Seek flags: bit 0 from the start, bit 1 from the end, neither from the
// current position (no seek for a distance of 0).
constexpr uint32_t SeekFromStart = 1;
constexpr uint32_t SeekFromEnd = 2;

HANDLE OpenFileByMode(const Str& Name, uint32_t Mode);
// The system error of the last failed open, read or write (0 after a
// successful OpenFileByMode).
uint32_t GetLastFileError();

int32_t ReadFileAt(HANDLE Handle, int64_t Position, int32_t BufferOffset, int32_t Count,
                   uint32_t SeekFlags, void* Buffer);
int32_t WriteFileAt(HANDLE Handle, int64_t Position, int32_t BufferOffset, int32_t Count,
                    uint32_t SeekFlags, const void* Buffer);
// Count < 0: to the end of the file. Text gets the length Count and the
// bytes read from its start (zeros behind a short read); the result is the
// number of bytes read, -1 (Text empty) when the seek failed. Fewer bytes
// than Count set the last file error (ERROR_HANDLE_EOF at the end of the file).
int32_t ReadFileRange(HANDLE Handle, int64_t Start, int32_t Count, uint32_t SeekFlags, Str& Text);
// The whole file; empty when it cannot be opened or read.
void ReadFileToStr(const Str& Name, uint32_t Mode, Str& Text);
// A new zero-filled library heap block (MemFree) holding the whole file;
// Size is the number of bytes read. Data null and Size 0 when the file
// cannot be opened (an empty file also gives null data, but true).
bool ReadWholeFile(const Str& Name, void*& Data, int32_t& Size, uint32_t Mode);
// The same into a byte buffer, which takes the block over.
bool ReadFileToBuf(const Str& Name, TMemBufInfo& Buf, uint32_t Mode);
// Opens with Mode, writes Count bytes of Data + DataOffset at the start and
// cuts the file behind them. 0 on success, -1 when the file cannot be
// opened, else the system error.
int32_t WriteFileData(const Str& Name, const void* Data, int32_t DataOffset, int32_t Count,
                      uint32_t Mode);
int32_t WriteStrToFile(const Str& Name, const Str& Text, uint32_t Mode);
int32_t WriteBufToFile(const Str& Name, const TMemBufInfo& Buf, uint32_t Mode);

// ---- Deleting, copying, attributes ----

// False for an empty name, a missing file or a folder; clears the
// attributes and deletes, putting them back when the delete fails.
bool DeleteFileForced(const Str& Name);
// Copies Source to a temporary file beside Dest, then puts it in Dest's
// place (whatever Dest's attributes): when anything fails Dest is left as it
// was.
bool CopyFileOver(const Str& Source, const Str& Dest);
// CopyFileOver, then Dest gets Source's last-write time.
bool CopyFileKeepTime(const Str& Source, const Str& Dest);
// Moves the finished file Temp into Dest's place, replacing Dest whatever its
// attributes; on failure Dest keeps its attributes and Temp is deleted.
bool ReplaceFileWith(const Str& Temp, const Str& Dest);
// A new empty file with a unique name in Folder ('.' when empty), prefix '~'.
bool MakeTempFileBeside(const Str& Path, Str& Temp);

uint32_t GetFileAttr(const Str& Name); // INVALID_FILE_ATTRIBUTES when missing
bool SetFileAttr(const Str& Name, uint32_t Attributes);

// ---- File times and sizes ----

// Creation, last access, last write.
struct TFileTimes {
  FILETIME Creation;
  FILETIME LastAccess;
  FILETIME LastWrite;
};

// The three times as local times of the file's own date. Option 1: without
// the daylight-saving rules of that date; bit 31: no daylight difference.
bool GetFileTimes(const Str& Name, TFileTimes& Times, uint32_t Options);
// GetFileTimes in its two halves, for many files read at once: the times
// as the file system keeps them (UTC), and those times made local for a
// file of a volume of Kind (GetFileSystemKind), so that one reading serves
// several options and the volume is asked once.
bool ReadFileTimesUtc(const Str& Name, TFileTimes& Times);
void LocalFileTimes(int32_t Kind, TFileTimes& Times, uint32_t Options);
bool GetFileTimeByName(const Str& Name, FILETIME& Time, uint32_t Options);
bool GetFileSysTime(const Str& Name, SYSTEMTIME& Time, uint32_t Options);
// Option 4: the date only; 2: the time only.
void GetFileTimeText(const Str& Name, uint32_t Options, Str& Text);
// Sets all three times of the file to Time (a local time as GetFileTimes gives it).
bool SetFileTimeByName(const Str& Name, const FILETIME& Time, uint32_t Options);
bool TextToFileTime(const Str& Text, FILETIME& Time);
void GetFileSize64(const Str& Name, uint64_t& Size);
uint32_t GetFileSize32(const Str& Name);
// The 12-byte stamp of Name (last-write time, attributes).
bool GetFileStamp(const Str& Name, uint8_t (&Stamp)[FileStampSize]);
// Grows a library heap block by the 12 bytes of Name's stamp.
bool AppendFileStamp(void*& Data, int32_t& Size, const Str& Name);
// Sets the time, then the attributes of Name from a stamp.
bool RestoreFileStamp(const Str& Name, const uint8_t* Stamp);

// ---- Folders and names ----

using TFolderProc = bool (*)(const Str& Folder, void* User);
bool CreateFolder(const Str& Path);
bool ForceFolders(const Str& Path, TFolderProc BeforeCreate, TFolderProc AfterCreate,
                  TFolderProc Existed, void* User);
bool ForceFoldersSimple(const Str& Path);
// First-file look-up (wildcards in the last element match any entry); an
// entry without attributes counts as 0x8000.
bool PathExistsWithAttr(const Str& Path, uint32_t AttrMask);
void GetTrueName(const Str& Path, Str& Name);
void GetTruePath(const Str& Path, Str& Result);
void GetShortPathOf(const Str& Path, Str& Short);
void GetCommandLineParts(Str& Program, Str& Parameters);
// The same split of this process's command line, by the name the
// uninstaller and the viewer use.
inline void SplitCommandLine(Str& Program, Str& Parameters) { GetCommandLineParts(Program, Parameters); }

// ---- Volumes and version information ----

struct TVolumeInfo {
  Str VolumeName;
  Str FileSystemName;
  uint32_t SerialNumber;
  uint32_t MaxElementLength;
  uint32_t FileSystemFlags;
};

// File-system kinds; 4, 8 and 0x10 keep file times in UTC.
constexpr int32_t fsNTFS = 4;
constexpr int32_t fsFAT32 = 2;
constexpr int32_t fsFAT = 1;
constexpr int32_t fsHPFS = 8;
constexpr int32_t fsOWFS = 0x10;

bool GetVolumeInfo(const Str& Path, TVolumeInfo& Info);
int32_t GetFileSystemKind(const Str& Path);
bool GetDiskSpace(const Str& Path, uint64_t& Total, uint64_t& Free);
void GetShellDisplayName(const Str& Path, Str& Name);

struct TFileVersionRec {
  uint32_t Flags;       // 1 exists, 2 version data read, 4 times read, 0x10 attributes read
  uint32_t VersionSize; // bytes of VersionData
  void* VersionData;    // library heap block; the caller frees it (FreeFileVersionRec)
  TFileTimes Times;     // GetFileTimes with option 1
  uint32_t Attributes;
  uint32_t Translation; // language and code page of the first translation
  VS_FIXEDFILEINFO Fixed;
};

bool ReadFileVersionRec(const Str& Name, TFileVersionRec& Rec);
void FreeFileVersionRec(TFileVersionRec& Rec);
void GetFileVersionText(const Str& Name, Str& Text);
bool HasVersionInfo(const Str& Name);
// Copies the value of SubBlock ("\" the fixed information,
// "\VarFileInfo\Translation" the translations) into Dest, at most DestSize bytes.
bool QueryVersionValue(const void* Block, const char* SubBlock, void* Dest, uint32_t DestSize);

// ---- Mapped files ----

struct TMappedFileInfo {
  HANDLE File = INVALID_HANDLE_VALUE;
  HANDLE Mapping = nullptr;
  uint32_t FileSize = 0;  // read when the file was opened here
  uint32_t ExtraSize = 0; // the file grows by this much when the view is written
  uint32_t Mode = 0;      // OpenFileByMode; fmWrite selects a writable mapping
  Str FileName;
  Str MappingName; // empty for an unnamed mapping
  void* View = nullptr;
  uint32_t ViewSize = 0;
  uint32_t MappedSize = 0;
  uint32_t ImageFields[3] = {}; // kept for the executable-image reader
};

void InitMappedFileInfo(TMappedFileInfo& Info, const Str& FileName, const Str& MappingName,
                        uint32_t Mode, uint32_t Extra);
// Maps file size + extra size bytes; files of 4 GB or more are refused.
bool MapFile(TMappedFileInfo& Info);
void UnmapFile(TMappedFileInfo& Info);
bool MapFileByName(const Str& Name, TMappedFileInfo& Info, uint32_t Mode);
bool MapFileForRead(const Str& Name, TMappedFileInfo& Info);
bool MapFileForReadWrite(const Str& Name, TMappedFileInfo& Info);
// Unmaps when the scope ends.
class TMappedFileScope {
public:
  explicit TMappedFileScope(TMappedFileInfo& Info) : Info_(Info) {}
  ~TMappedFileScope() { UnmapFile(Info_); }
  TMappedFileScope(const TMappedFileScope&) = delete;
  TMappedFileScope& operator=(const TMappedFileScope&) = delete;

private:
  TMappedFileInfo& Info_;
};
bool AppendToFileMapped(const Str& Name, const void* Data, int32_t Count);

// ---- The file pack ----

// Appends a record for Source, stored under StoredName (Source as written
// when StoredName is empty). Nothing happens when a name is empty or Source
// cannot be read.
bool AddFileToPack(const Str& Source, const Str& Pack, uint32_t Mode,
                   const Str& StoredName = Str());
using TPackFilter = bool (*)(const Str& Name, void* User);
// Restores every record that Filter accepts (all when null) below Folder,
// in order: the content goes to a temporary file beside its target, which
// then replaces the target, and time and attributes follow. Names that are
// not safe relative names are refused. Returns the number of files restored.
int32_t ExtractPack(const Str& Pack, const Str& Folder, TPackFilter Filter, void* User);

// True when the executable exports "DllRegisterServer".
bool HasDllRegisterServer(const Str& Name);

// ---- Folder search ----

// Flags: the low 24 bits are an attribute mask (an entry without attributes
// counts as 0x8000); 0x80000000 descend into subfolders, 0x40000000 also
// into system folders, 0x20000000 at once when listed (else after the
// folder's entries).
constexpr uint32_t ScanSubfolders = 0x80000000u;
constexpr uint32_t ScanSystemFolders = 0x40000000u;
constexpr uint32_t ScanDescendAtOnce = 0x20000000u;

// Result 0 stops the search, a negative one the listing of the current
// folder, a positive one goes on.
using TScanProc = int32_t (*)(const Str& FullPath, uint32_t Attributes, void* User, int32_t Level);
// Depth 0 or negative: no limit; n allows n - 1 levels below the start.
// False when OnMatch is null or the search was stopped.
bool ScanFiles(const Str& Mask, uint32_t Flags, int32_t Depth, TScanProc OnMatch, TScanProc OnEntry,
               TScanProc OnFolder, void* User);

#endif // _WIN32
