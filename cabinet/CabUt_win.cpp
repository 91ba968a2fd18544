// The disk routine sets over Win32 files.
#include <windows.h>

#include "cabinet/CabUtPrivate.h"

namespace {

HANDLE H(TCabHandle Handle) {
  return reinterpret_cast<HANDLE>(Handle);
}

// The engine's open flags on CreateFileA: write access with 0x001, 0x002 or
// 0x100; 0x400 shares nothing and, with 0x100, creates a new file only;
// 0x100 creates a missing file; 0x200 empties an existing one.
TCabHandle OpenWin(const char* Name, int32_t Flags, int32_t* Error) {
  // Any of the three write flags asks for both access rights, so a handle opened with
  // CabOpenWriteOnly can be read as well.
  const bool write = Flags & (CabOpenWriteOnly | CabOpenReadWrite | CabOpenCreate);
  const DWORD access = write ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  // Sharing reads and writes lets another handle stay open on the same file. With a share mode of
  // 0, a second open fails until this handle is closed.
  const DWORD share = (Flags & CabOpenExclusive) ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE;
  DWORD disposition = OPEN_EXISTING;
  if (Flags & CabOpenCreate) {
    // CreateFileA makes no folders, so the path has to exist before the call below.
    cabut::MakeParentFolders(Name);
    // Exclusive is tested before truncate, so with both flags an existing file makes the open fail
    // instead of being emptied. The writer's MakeTemp depends on that: its flags lead to
    // CREATE_NEW, and a name already in use sends it on to another temporary name.
    if (Flags & CabOpenExclusive)
      disposition = CREATE_NEW;
    else if (Flags & CabOpenTruncate)
      disposition = CREATE_ALWAYS;
    else
      disposition = OPEN_ALWAYS;
  } else if (Flags & CabOpenTruncate) {
    // Win32 accepts TRUNCATE_EXISTING only together with GENERIC_WRITE, so a caller has to combine
    // the truncate flag with a write flag.
    disposition = TRUNCATE_EXISTING;
  }
  HANDLE h = CreateFileA(Name, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    // Error may be null: the reader routines below have no error argument and pass nullptr.
    if (Error) *Error = int32_t(GetLastError());
    return CabInvalidHandle;
  }
  return reinterpret_cast<TCabHandle>(h);
}

// Returns the number of bytes read, which is 0 at the end of the file and can be less than Count,
// or -1 after a failure. The writer's ReadUpTo loops until it has enough or gets 0.
int32_t ReadWin(TCabHandle Handle, void* Buffer, int32_t Count, int32_t* Error) {
  DWORD n = 0;
  if (Count < 0 || !ReadFile(H(Handle), Buffer, DWORD(Count), &n, nullptr)) {
    if (Error) *Error = int32_t(GetLastError());
    return -1;
  }
  return int32_t(n);
}

// Returns the bytes written or -1. The writer compares the result with Count, so a short write
// counts as a failure there.
int32_t WriteWin(TCabHandle Handle, const void* Buffer, int32_t Count, int32_t* Error) {
  DWORD n = 0;
  if (Count < 0 || !WriteFile(H(Handle), Buffer, DWORD(Count), &n, nullptr)) {
    if (Error) *Error = int32_t(GetLastError());
    return -1;
  }
  return int32_t(n);
}

int32_t SeekWin(TCabHandle Handle, int32_t Distance, int32_t Origin, int32_t* Error) {
  // 0 seeks from the start and 2 from the end; every other origin is taken as the current
  // position.
  DWORD method = Origin == 0 ? FILE_BEGIN : Origin == 2 ? FILE_END : FILE_CURRENT;
  LARGE_INTEGER d, pos;
  // The assignment widens with the sign, so a negative Distance moves backwards: -4 stays -4 in 64
  // bits.
  d.QuadPart = Distance;
  // The position is returned as int32_t with -1 for failure, so 2147483647 is the highest one that
  // can be reported; one byte more would turn negative in the cast.
  if (!SetFilePointerEx(H(Handle), d, &pos, method) || pos.QuadPart > 0x7FFFFFFF) {
    if (Error) *Error = int32_t(GetLastError());
    return -1;
  }
  return int32_t(pos.QuadPart);
}

int32_t CloseWin(TCabHandle Handle, int32_t* Error) {
  if (CloseHandle(H(Handle))) return 0;
  if (Error) *Error = int32_t(GetLastError());
  return -1;
}

// ---- Writer set ----

TCabHandle WOpen(const char* Name, int32_t Flags, int32_t, int32_t* Error, void*) {
  return OpenWin(Name, Flags, Error);
}
int32_t WRead(TCabHandle Handle, void* Buffer, int32_t Count, int32_t* Error, void*) {
  return ReadWin(Handle, Buffer, Count, Error);
}
int32_t WWrite(TCabHandle Handle, const void* Buffer, int32_t Count, int32_t* Error, void*) {
  return WriteWin(Handle, Buffer, Count, Error);
}
int32_t WClose(TCabHandle Handle, int32_t* Error, void*) {
  return CloseWin(Handle, Error);
}
int32_t WSeek(TCabHandle Handle, int32_t Distance, int32_t Origin, int32_t* Error, void*) {
  return SeekWin(Handle, Distance, Origin, Error);
}
// Returns 0 whatever the two calls do, so deleting a name that does not exist counts as success
// for the writer's RemoveTemp.
int32_t WDelete(const char* Name, int32_t*, void*) {
  // Forced: a read-only file loses the attribute first.
  SetFileAttributesA(Name, FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(Name);
  return 0;
}

TCabHandle WOpenInfo(const char* Name, uint16_t* Date, uint16_t* Time, uint16_t* Attributes,
                     int32_t* Error, void*) {
  // This handle is also the one the file's bytes are read from: FciAddFile reads through it and
  // closes it, so it stays open on return.
  HANDLE h = CreateFileA(Name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    if (Error) *Error = int32_t(GetLastError());
    return CabInvalidHandle;
  }
  FILETIME write, local;
  // A DOS date holds the day in bits 0-4, the month in bits 5-8 and the years since 1980 above
  // them. The start value 33 is therefore 1 January 1980, a valid date for a file whose time
  // cannot be read.
  WORD date = (1 << 5) | 1, time = 0;
  // DOS times are local while NTFS keeps UTC, so the conversion to local time comes first.
  if (GetFileTime(h, nullptr, nullptr, &write) && FileTimeToLocalFileTime(&write, &local))
    FileTimeToDosDateTime(&local, &date, &time);
  *Date = date;
  *Time = time;
  // Only read-only, hidden, system and archive go into a cabinet: 0x80
  // (FILE_ATTRIBUTE_NORMAL) would mark the name as UTF-8 there, and higher
  // bits mean nothing to a cabinet.
  DWORD attr = GetFileAttributesA(Name);
  *Attributes = attr == INVALID_FILE_ATTRIBUTES
                    ? 0
                    : uint16_t(attr & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                       FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE));
  return reinterpret_cast<TCabHandle>(h);
}

// ---- Reader set ----

TCabHandle ROpen(const char* Name, int32_t, int32_t) {
  // The caller's flags are ignored: 0 gives a shared, read-only open of an existing file, so
  // reading a cabinet cannot create or empty one.
  return OpenWin(Name, 0, nullptr);
}
int32_t RRead(TCabHandle Handle, void* Buffer, int32_t Count) {
  return ReadWin(Handle, Buffer, Count, nullptr);
}
int32_t RSeek(TCabHandle Handle, int32_t Distance, int32_t Origin) {
  return SeekWin(Handle, Distance, Origin, nullptr);
}
int32_t RClose(TCabHandle Handle) {
  return CloseWin(Handle, nullptr);
}

// The entries are matched by position. Close stands before read and write here, unlike in
// FciCreate's parameter list, so the order must be taken from TCabWriterRoutines.
const TCabWriterRoutines Win32WriterSet = {&cabut::EngineAlloc,
                                           &cabut::EngineFree,
                                           &WOpen,
                                           &WClose,
                                           &WRead,
                                           &WWrite,
                                           &WSeek,
                                           &WDelete,
                                           &CabinetTempFileName,
                                           &CabinetGetNextCabinet,
                                           nullptr,
                                           &CabinetStatus,
                                           &WOpenInfo,
                                           &CabinetNoOp};

// Only the source side is Win32 code from here; opening, writing, keeping and closing the
// extracted files goes to the cabut routines.
const TCabReaderRoutines Win32ReaderSet = {&cabut::PrepareDiskSource,
                                           &cabut::EngineAlloc,
                                           &cabut::EngineFree,
                                           &ROpen,
                                           &RClose,
                                           &RRead,
                                           &RSeek,
                                           &cabut::OpenOutput,
                                           &cabut::CloseOutput,
                                           &cabut::KeepOutput,
                                           &cabut::WriteOutput,
                                           nullptr};

} // namespace

// The reference is to a constant with static storage, so callers may keep it and must not free it.
const TCabWriterRoutines& CabinetDiskWriterRoutines() {
  return Win32WriterSet;
}
const TCabReaderRoutines& CabinetDiskReaderRoutines() {
  return Win32ReaderSet;
}
