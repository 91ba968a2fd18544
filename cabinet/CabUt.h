// The face of the cabinet library: writing sessions (a set of cabinets with
// a size limit per cabinet, named by the naming flags), extraction of one
// named entry from a cabinet file or a cabinet image in memory, one-entry
// cabinets, and the first-disk placeholder. The engine (CabEngine.h) does the
// work through the routine sets given here: the disk set (Win32 files on
// Windows, C files elsewhere), a portable C-file set on every platform, and a
// memory set for reading cabinet images.
#pragma once

#include <cstdint>

#include "cabinet/CabEngine.h"
#include "text/Memory.h"
#include "text/strings.h"

// ---- The engine's entry points, bound once at start-up ----

using TFciCreateProc = decltype(&FciCreate);
using TFciAddFileProc = decltype(&FciAddFile);
using TFciFlushCabinetProc = decltype(&FciFlushCabinet);
using TFciFlushFolderProc = decltype(&FciFlushFolder);
using TFciDestroyProc = decltype(&FciDestroy);
using TFdiCreateProc = decltype(&FdiCreate);
using TFdiIsCabinetProc = decltype(&FdiIsCabinet);
using TFdiCopyProc = decltype(&FdiCopy);
using TFdiDestroyProc = decltype(&FdiDestroy);

struct TCabEngineEntries {
  TFciCreateProc FciCreate;
  TFciAddFileProc FciAddFile;
  TFciFlushCabinetProc FciFlushCabinet;
  TFciFlushFolderProc FciFlushFolder;
  TFciDestroyProc FciDestroy;
  TFdiCreateProc FdiCreate;
  TFdiIsCabinetProc FdiIsCabinet;
  TFdiCopyProc FdiCopy;
  TFdiDestroyProc FdiDestroy;
};
extern TCabEngineEntries CabEngine;
// Binds every entry point.
void BindCabinetEngine();
// Binds the reader's entry points alone, for programs that only read
// cabinets (the writer's stay null and its sessions fail to open).
void BindCabinetReader();

// ---- Extracted bytes ----

// What an extraction hands its caller: the entry's bytes in a heap view that
// the caller releases with CabUnmapFile. The view holds exactly the bytes the
// cabinet produced; it never grows beyond them, whatever size a cabinet
// claims.
struct TCabMappedFile {
  uint8_t* View = nullptr;
  int32_t ViewSize = 0;
  int32_t Capacity = 0;
  int32_t DeclaredSize = 0; // the entry's size as its cabinet states it
  Str FileName;             // the destination file, empty for memory alone
};
void CabUnmapFile(TCabMappedFile& Mapping);

// ---- Sessions ----

struct TFCISession;
struct TFDISession;

// Progress after every block; -1 stops the writer.
using TCabProgressCallback = int32_t (*)(TFCISession& Session, uint32_t TotalCompressed,
                                         uint32_t TotalUncompressed, int32_t CurrentSourceSize,
                                         intptr_t UserData);
// A cabinet file is complete; CabinetSize (preset to its real size) is what
// the writer deducts from the room left on the disk.
using TCabDoneCallback = void (*)(TFCISession& Session, int32_t& CabinetSize, intptr_t UserData);
// The names of a cabinet were formed: once at opening, once per further cabinet.
using TCabNamingCallback = void (*)(TFCISession& Session, const Str& CabinetName,
                                    const Str& CabinetFolder, const Str& DiskText);
// Asked only after the reader failed to open a next cabinet on its own; 0
// lets it try again, any other value gives up.
using TCabNextCabinetCallback = int32_t (*)(TFDISession& Session, const char* CabinetFolder,
                                            const char* NextCabinet, const char* NextDisk,
                                            intptr_t UserData);

struct TCabWriterRoutines {
  TFciAlloc Alloc;
  TFciFree Free;
  TFciOpen Open;
  TFciClose Close;
  TFciRead Read;
  TFciWrite Write;
  TFciSeek Seek;
  TFciDelete Delete;
  TFciTempName TempName;
  TFciNextCabinet NextCabinet;
  TCabNamingCallback Naming;
  TFciStatus Status;
  TFciOpenInfo OpenInfo;
  TFciFilePlaced FilePlaced;
};

struct TCabReaderRoutines {
  void (*Prepare)(TFDISession& Session);
  TFdiAlloc Alloc;
  TFdiFree Free;
  TFdiOpen Open;
  TFdiClose Close;
  TFdiRead Read;
  TFdiSeek Seek;
  TCabHandle (*OpenOutput)(TFDISession& Session);
  int32_t (*CloseOutput)(TFDISession& Session);
  int32_t (*KeepOutput)(TFDISession& Session);
  TFdiWrite WriteOutput;
  TCabNextCabinetCallback NextCabinet;
};

// Names of a session; one record serves both kinds.
struct TFXISession_CabinetInfo {
  const void* Source = nullptr; // reading: cabinet file name (zero-terminated) or memory descriptor
  const char* NamePtr = nullptr; // reading: the cabinet name handed to the reader
  const char* PathPtr = nullptr; // reading: the cabinet folder handed to the reader
  Str Text[4];    // writing: base name, extension, folder, info text; reading: name, -, folder, -
  Str OutputPath; // writing: the path as the caller gave it
  Str CurrentCabinet; // writing: full path of the cabinet being filled
  Str NextCabinet;    // writing: full path of the cabinet that follows it
};

// One writing session; the caller owns the record and must not move it while
// it is open (the engine calls back with its address).
struct TFCISession {
  TFciHandle Handle = nullptr;
  TCabError Error{};
  TCabParams Params{};
  TCabWriterRoutines Routines{};
  TCabProgressCallback OnProgress = nullptr;
  TCabDoneCallback OnCabinetDone = nullptr;
  int32_t FolderOptions[2] = {0, 0}; // options for creating folders, always 0
  TFXISession_CabinetInfo Info;
  uint16_t Opened = 0;
  uint32_t TotalCompressed = 0;
  uint32_t TotalUncompressed = 0;
  int32_t CurrentSourceSize = 0;
  intptr_t UserData = 0;
  uint32_t NamingFlags = 0;
};

// What the caller receives about an extracted entry.
struct TFDISession_FileInfo {
  Str Name;                   // as stored in the cabinet
  uint64_t LastWriteTime = 0; // FILETIME units from the entry's DOS date and time (local time)
  uint32_t Attributes = 0;    // the entry's attribute word
};

struct TFDISession_Required {
  Str Name;   // the wanted entry
  Str Second; // stays empty
};

// One reading session: a local record of CabinetExtract.
struct TFDISession {
  TFdiHandle Handle = nullptr;
  TCabError Error{};
  uint32_t Flags = 0; // bit 0: the wanted entry has been written
  TCabReaderRoutines Routines{};
  TFXISession_CabinetInfo Info;
  TFDISession_FileInfo FileInfo;
  TFDISession_Required Required;
  uint32_t MemoryCabinet = 0; // registration of a memory image while it is read
  bool Completed = false;     // the wanted entry was written out whole
  int32_t EntrySize = 0;      // the size the cabinet states for the entry
  int32_t WritePosition = 0;
  TCabMappedFile* Output = nullptr;
  Str DestFile;
  intptr_t UserData = 0;
};

// Naming flags (0: the default 0x810B0002).
constexpr uint32_t CabNameDigitsMask = 0xF;
constexpr uint32_t CabNameNumberToBase = 0x10000;
constexpr uint32_t CabNameUnderscoreBase = 0x20000;
constexpr uint32_t CabNameFirstPlain = 0x80000;
constexpr uint32_t CabNameNumberToFolder = 0x100000;
constexpr uint32_t CabNameUnderscoreFolder = 0x200000;
constexpr uint32_t CabNameFirstFolderPlain = 0x8000000;
constexpr uint32_t CabNameLetter = 0x10000000;
constexpr uint32_t CabNameFromOne = 0x20000000;
constexpr uint32_t CabNameDotNumber = 0x40000000;
constexpr uint32_t CabNameDotExtension = 0x80000000;
constexpr uint32_t CabNameDefault = 0x810B0002;

// Compression values of CabinetAddFile.
constexpr int32_t CabCompressNone = 0;
constexpr int32_t CabCompressMsZip = 1;
constexpr int32_t CabCompressLzx = 3;

// ---- Writing ----

// -1 when the writer was created, 0 otherwise; Path then holds the full path
// of the first cabinet of the set.
int32_t CabinetOpenSession(TFCISession& Session, Str& Path, const Str& InfoText, int32_t SizeLimit,
                           int32_t FolderThreshold, uint32_t NamingFlags, uint16_t SetId,
                           intptr_t UserData, TCabProgressCallback OnProgress,
                           TCabDoneCallback OnCabinetDone, TCabNamingCallback OnNaming,
                           const TCabWriterRoutines& Routines);
int32_t CabinetOpenSessionEx(TFCISession& Session, Str& Path, const Str& InfoText,
                             int32_t SizeLimit, int32_t FolderThreshold, uint32_t NamingFlags,
                             uint16_t SetId, intptr_t UserData, TCabProgressCallback OnProgress,
                             TCabDoneCallback OnCabinetDone, TCabNamingCallback OnNaming);
int32_t CabinetOpenOutput(TFCISession& Session, Str& Path, int32_t SizeLimit,
                          TCabProgressCallback OnProgress, TCabNamingCallback OnNaming,
                          intptr_t UserData);
// 1 success, 0 failure (the error record tells why).
int32_t CabinetAddFile(TFCISession& Session, const Str& SourceFile, const Str& EntryName,
                       int32_t Execute, int32_t Compression, int32_t WindowBits);
int32_t CabinetAddMemory(TFCISession& Session, const TMemBufInfo& Buffer, const Str& EntryName,
                         int32_t Execute, int32_t Compression, int32_t WindowBits);
int32_t CabinetFlushSession(TFCISession& Session);
// -1 when the writer was destroyed (the record is cleared), 0 otherwise.
int32_t CabinetCloseSession(TFCISession& Session);
void CabinetCurrentName(const TFCISession& Session, Str& Name);
void CabinetCurrentFileName(const TFCISession& Session, Str& Name);
bool CabinetAtOutputPath(const TFCISession& Session);
// An entry "~" of Size zero bytes, stored, so that the first cabinet keeps room.
void CabinetReservePlaceholder(TFCISession& Session, int32_t Size);
// Takes the placeholder out of a written cabinet file; a file that cannot
// be read, or is not such a cabinet, stays as it is.
void CabinetRemovePlaceholder(const Str& FileName);
void CabinetStripFirstFile(TMemBufInfo& Image);
// A new one-entry cabinet (LZX, window 21) at Path. The file is written
// beside and put in place only when complete; false when nothing was written.
bool CabinetCompressString(Str& Path, const Str& EntryName, const TMemBufInfo& Buffer);

// ---- Reading ----

// Cabinet: a zero-terminated file name, or a TMemBufInfo descriptor of an
// image in memory (the memory set). True when the entry was found and
// written out whole; with a Mapping the caller receives the bytes and
// releases them (CabUnmapFile). A DestFile is replaced by the entry's bytes.
bool CabinetExtract(const void* Cabinet, const Str& EntryName, const Str& DestFile,
                    TFDISession_FileInfo& Info, TCabMappedFile* Mapping,
                    const TCabReaderRoutines& Routines, TCabNextCabinetCallback NextCabinet,
                    intptr_t UserData);
bool CabinetExtractFile(const Str& CabinetFile, const Str& EntryName, const Str& DestFile,
                        TFDISession_FileInfo& Info, TCabMappedFile* Mapping,
                        TCabNextCabinetCallback NextCabinet, intptr_t UserData);
bool CabinetExtractFromMemory(const TMemBufInfo* Descriptor, const Str& EntryName,
                              const Str& DestFile, TFDISession_FileInfo& Info,
                              TCabMappedFile* Mapping, TCabNextCabinetCallback NextCabinet,
                              intptr_t UserData);
bool CabinetExtractToString(const Str& CabinetFile, const Str& EntryName, TMemBufInfo& Buffer);

// ---- Routines of the sets ----

const TCabWriterRoutines& CabinetDiskWriterRoutines();
const TCabReaderRoutines& CabinetDiskReaderRoutines();
const TCabReaderRoutines& CabinetMemoryReaderRoutines();
// C-file sets, on every platform (the disk sets elsewhere than Windows).
const TCabWriterRoutines& CabinetPortableWriterRoutines();
const TCabReaderRoutines& CabinetPortableReaderRoutines();

bool CabinetTempFileName(char* Buffer, int32_t Length, void* Context);
int32_t CabinetGetNextCabinet(TCabParams* Params, uint32_t PreviousSize, void* Context);
int32_t CabinetStatus(uint32_t Kind, uint32_t Value1, uint32_t Value2, void* Context);
int32_t CabinetNoOp(TCabParams* Params, const char* Name, int32_t Size, bool Continued,
                    void* Context);

// ---- Naming ----

void CabinetFormatNames(TFCISession& Session, TCabParams& Params);
void CabinetFullName(const TCabParams& Params, Str& Path);
void CabinetNameWithSuffix(const Str& Text, uint32_t FlagPair, const Str& Number, Str& Result);
void CabinetDiskLetter(int32_t Index, Str& Text);

// ---- Cabinet images ----

int32_t CabinetFolderEntrySize(const TMemBufInfo& Image);
int32_t CabinetDataEntrySize(const TMemBufInfo& Image);
int32_t CabinetFileEntrySize(const uint8_t* Entry);
bool CabinetFolderIndexKind(uint16_t FolderIndex, uint16_t FolderCount);

// FILETIME units (100 ns since 1601) of a DOS date and time, taken as they
// stand (no time-zone conversion).
uint64_t CabDosDateTimeToFileTime(uint16_t Date, uint16_t Time);
