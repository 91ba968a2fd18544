// The cabinet engine: the writer (Fci...) and the reader (Fdi...) as plain
// routines on opaque handles. The engine does no file or memory management
// of its own: every allocation and every file operation goes through the
// routines its caller hands over at creation, so the same engine runs on
// disk files, on memory images and in tests. A failure is reported by a
// null or 0 result together with the caller's error record.
#pragma once

#include <cstdint>

// A file handle of the caller's routines; -1 is the failure value. Wide
// enough for an address, since routine sets may hand out pointers.
using TCabHandle = intptr_t;
constexpr TCabHandle CabInvalidHandle = -1;

// Filled by the engine on failure.
struct TCabError {
  int32_t Code; // the engine's error code (writer: FciErr..., reader: FdiErr...)
  int32_t Type; // the system error number a routine reported, or 0
  int32_t Flag; // 1 after a failure
};

// Open flags the engine passes to its open routines.
constexpr int32_t CabOpenWriteOnly = 0x0001;
constexpr int32_t CabOpenReadWrite = 0x0002;
constexpr int32_t CabOpenCreate = 0x0100;
constexpr int32_t CabOpenTruncate = 0x0200;
constexpr int32_t CabOpenExclusive = 0x0400;
constexpr int32_t CabOpenBinary = 0x8000;
constexpr int32_t CabOpenPermission = 0x180; // read and write permission

// The parameters of one cabinet of a set. The layout is fixed: the writer
// copies the record whole.
struct TCabParams {
  uint32_t SizeLimit;       // bytes one cabinet may take; 0 means 0x7FFFFFF
  uint32_t FolderThreshold; // compressed bytes after which a folder is closed
  uint32_t HeaderReserve;   // bytes reserved in each cabinet header
  uint32_t FolderReserve;   // bytes reserved in each folder entry
  uint32_t DataReserve;     // bytes reserved in each data-block header
  int32_t CabinetIndex;     // 0-based number of the cabinet within its set
  int32_t DiskIndex;        // number of the disk that holds the cabinet
  int32_t Flag;             // stored, never read
  uint16_t SetId;           // written into every header of the set
  char DiskName[256];       // zero-terminated disk label
  char CabinetName[256];    // zero-terminated file name of the cabinet
  char CabinetFolder[256];  // zero-terminated folder, ending in a separator
};

constexpr uint32_t CabDefaultSizeLimit = 0x7FFFFFF;

// ============================================================================
// Writer
// ============================================================================

enum : int32_t {
  FciErrNone = 0,
  FciErrOpenSource = 1, // a source file cannot be opened
  FciErrReadSource = 2, // a source file cannot be read
  FciErrAllocFail = 3,  // memory cannot be allocated
  FciErrTempFile =
      4, // a temporary file cannot be made, written, read, positioned, closed or deleted
  FciErrBadCompression = 5, // the compression type is not 0, 1, 3 or 15
  FciErrCabFile = 6,        // the cabinet file cannot be created, written, positioned or closed
  FciErrUserAbort = 7,      // a status, next-cabinet or file-placed routine returned -1
  FciErrCompressor = 8,     // the compressor cannot be created or fails on a block
  FciErrFormatLimit = 9,    // sizes of 2 GB or more, more than 65535 blocks, files or folders
                            // in a cabinet, or a size limit too small for a cabinet's fixed parts
};

using TFciAlloc = void* (*)(uint32_t Size);
using TFciFree = void (*)(void* Block);
using TFciOpen = TCabHandle (*)(const char* Name, int32_t Flags, int32_t Permission, int32_t* Error,
                                void* Context);
using TFciRead = int32_t (*)(TCabHandle Handle, void* Buffer, int32_t Count, int32_t* Error,
                             void* Context);
using TFciWrite = int32_t (*)(TCabHandle Handle, const void* Buffer, int32_t Count, int32_t* Error,
                              void* Context);
using TFciClose = int32_t (*)(TCabHandle Handle, int32_t* Error, void* Context);
using TFciSeek = int32_t (*)(TCabHandle Handle, int32_t Distance, int32_t Origin, int32_t* Error,
                             void* Context);
using TFciDelete = int32_t (*)(const char* Name, int32_t* Error, void* Context);
using TFciTempName = bool (*)(char* Buffer, int32_t BufferLength, void* Context);
// The next cabinet's parameters, whose CabinetIndex the writer has raised;
// -1 stops the writer.
using TFciNextCabinet = int32_t (*)(TCabParams* Next, uint32_t EstimatedSize, void* Context);
// Kind 0: a data block was made (compressed, uncompressed); kind 1: folder
// or cabinet progress (handled, total); kind 2: a cabinet is complete
// (estimate, real size), the result is what to charge to the disk. -1 stops.
using TFciStatus = int32_t (*)(uint32_t Kind, uint32_t Value1, uint32_t Value2, void* Context);
using TFciOpenInfo = TCabHandle (*)(const char* Name, uint16_t* Date, uint16_t* Time,
                                    uint16_t* Attributes, int32_t* Error, void* Context);
using TFciFilePlaced = int32_t (*)(TCabParams* Params, const char* Name, int32_t Size,
                                   bool Continued, void* Context);

constexpr uint32_t FciStatusFile = 0;
constexpr uint32_t FciStatusFolder = 1;
constexpr uint32_t FciStatusCabinet = 2;

struct TFciWriter;
using TFciHandle = TFciWriter*;

TFciHandle FciCreate(TCabError* Error, TFciFilePlaced FilePlaced, TFciAlloc Alloc, TFciFree Free,
                     TFciOpen Open, TFciRead Read, TFciWrite Write, TFciClose Close, TFciSeek Seek,
                     TFciDelete Delete, TFciTempName TempName, const TCabParams* Params,
                     void* Context);
int32_t FciAddFile(TFciHandle Handle, const char* Source, const char* EntryName, bool Execute,
                   TFciNextCabinet NextCabinet, TFciStatus Status, TFciOpenInfo OpenInfo,
                   uint16_t CompressionType);
int32_t FciFlushCabinet(TFciHandle Handle, bool AskForNext, TFciNextCabinet NextCabinet,
                        TFciStatus Status);
int32_t FciFlushFolder(TFciHandle Handle, TFciNextCabinet NextCabinet, TFciStatus Status);
int32_t FciDestroy(TFciHandle Handle);

// ============================================================================
// Reader
// ============================================================================

enum : int32_t {
  FdiErrNone = 0,
  FdiErrCabinetNotFound = 1, // the cabinet cannot be opened
  FdiErrNotACabinet = 2,     // no signature, a short header, unreadable reserve fields
  FdiErrUnknownVersion = 3,  // the format version is not 1.3 (the version is the error type)
  FdiErrCorruptCabinet = 4,  // a bad offset, count, size, name or checksum; a short read
  FdiErrAllocFail = 5,       // memory cannot be allocated
  FdiErrBadCompression = 6,  // the compression type is unknown or has no codec here
  FdiErrMdiFail = 7,         // the decompressor fails or a block has the wrong size
  FdiErrTargetFile = 8,      // writing fails, or the caller refused the completed file
  FdiErrReserveMismatch = 9, // a later cabinet has other folder or data reserve sizes
  FdiErrWrongCabinet = 10,   // the next cabinet has another set id or number
  FdiErrUserAbort = 11,      // the caller stopped the reader
};

using TFdiAlloc = void* (*)(uint32_t Size);
using TFdiFree = void (*)(void* Block);
using TFdiOpen = TCabHandle (*)(const char* Name, int32_t Flags, int32_t Permission);
using TFdiRead = int32_t (*)(TCabHandle Handle, void* Buffer, int32_t Count);
using TFdiWrite = int32_t (*)(TCabHandle Handle, const void* Buffer, int32_t Count);
using TFdiClose = int32_t (*)(TCabHandle Handle);
using TFdiSeek = int32_t (*)(TCabHandle Handle, int32_t Distance, int32_t Origin);

// What the reader tells its caller's notification routine.
struct TFdiNotification {
  int32_t cb;       // a size, a position or a flag, by kind
  const char* psz1; // texts, by kind
  const char* psz2;
  char* psz3;    // kind 4: the cabinet folder, a 256-byte text the routine may change
  void* pv;      // the caller's context
  TCabHandle hf; // kind 3: the output handle
  uint16_t date;
  uint16_t time;
  uint16_t attribs;
  uint16_t setID;
  uint16_t iCabinet;
  uint16_t iFolder; // kind 5: the count of file entries left
  int32_t fdie;     // kind 4: the error of the last attempt
};

enum : int32_t {
  FdiNotifyCabinetInfo = 0, // a cabinet was opened
  FdiNotifyPartialFile = 1, // a file that began in a cabinet before the first one
  FdiNotifyCopyFile = 2,    // copy this file? the result is the output handle, 0 skips
  FdiNotifyCloseFile = 3,   // the file is complete; non-zero accepts
  FdiNotifyNextCabinet = 4, // the next cabinet is needed
  FdiNotifyEnumerate = 5,   // the file walk; the routine may change position and count
};

// The result: kind 2 the output handle (0 skip, -1 stop); else -1 stops.
using TFdiNotify = TCabHandle (*)(int32_t Kind, TFdiNotification* Notification);

struct TFdiCabinetInfo {
  uint32_t CabinetSize;
  uint16_t FolderCount;
  uint16_t FileCount;
  uint16_t SetId;
  uint16_t CabinetIndex;
  uint32_t HasReserve;
  uint32_t HasPrevious;
  uint32_t HasNext;
};

struct TFdiReader;
using TFdiHandle = TFdiReader*;

TFdiHandle FdiCreate(TFdiAlloc Alloc, TFdiFree Free, TFdiOpen Open, TFdiRead Read, TFdiWrite Write,
                     TFdiClose Close, TFdiSeek Seek, int32_t ProcessorKind, TCabError* Error);
bool FdiIsCabinet(TFdiHandle Handle, TCabHandle File, TFdiCabinetInfo* Info);
bool FdiCopy(TFdiHandle Handle, const char* CabinetName, const char* CabinetFolder, int32_t Flags,
             TFdiNotify Notify, void* Decrypt, void* Context);
int32_t FdiDestroy(TFdiHandle Handle);
