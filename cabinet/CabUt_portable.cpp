// The routine sets over C files (<cstdio>): the disk sets wherever there is
// no Win32, and a portable set on every platform.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "cabinet/CabUtPrivate.h"

namespace {

// Handles of this set are FILE pointers cast by OpenC and WOpenInfo, so a handle made by another
// set must not reach these functions.
FILE* F(TCabHandle H) {
  return reinterpret_cast<FILE*>(H);
}

// Maps the open flags to fopen modes. Create makes the parent folders first; with none of the
// three write flags the file opens for reading only. A failure returns CabInvalidHandle and puts
// errno in Error, which may be null.
TCabHandle OpenC(const char* Name, int32_t Flags, int32_t* Error) {
  FILE* f = nullptr;
  const bool write = Flags & (CabOpenWriteOnly | CabOpenReadWrite | CabOpenCreate);
  if (Flags & CabOpenCreate) {
    cabut::MakeParentFolders(Name);
    std::error_code ec;
    if (Flags & CabOpenExclusive) {
      // A new file only: never one that exists already.
      if (!std::filesystem::exists(Name, ec))
        f = std::fopen(Name, "w+b");
      else
        errno = EEXIST;
    } else if (Flags & CabOpenTruncate) {
      f = std::fopen(Name, "w+b");
    } else {
      // Create without truncation has to keep what an existing file holds, so "r+b" is tried first
      // and "w+b", which empties the file, only when that fails.
      f = std::fopen(Name, "r+b");
      if (!f) f = std::fopen(Name, "w+b");
    }
  } else if (write) {
    f = std::fopen(Name, (Flags & CabOpenTruncate) ? "w+b" : "r+b");
  } else {
    f = std::fopen(Name, "rb");
  }
  if (!f) {
    // The exclusive branch sets errno by hand because it refuses an existing file without calling
    // fopen.
    if (Error) *Error = errno;
    return CabInvalidHandle;
  }
  return reinterpret_cast<TCabHandle>(f);
}

int32_t ReadC(TCabHandle H, void* Buffer, int32_t Count) {
  if (Count < 0) return -1;
  size_t n = std::fread(Buffer, 1, size_t(Count), F(H));
  // A short count is no error, and 0 for a positive Count is the end of the file. The answer is -1
  // only when nothing was read and the stream's error flag is set.
  return n == 0 && std::ferror(F(H)) ? -1 : int32_t(n);
}

int32_t WriteC(TCabHandle H, const void* Buffer, int32_t Count) {
  if (Count < 0) return -1;
  return int32_t(std::fwrite(Buffer, 1, size_t(Count), F(H)));
}

int32_t SeekC(TCabHandle H, int32_t Distance, int32_t Origin) {
  int whence = Origin == 0 ? SEEK_SET : Origin == 2 ? SEEK_END : SEEK_CUR;
  if (std::fseek(F(H), Distance, whence) != 0) return -1;
  long pos = std::ftell(F(H));
  // A position above INT32_MAX does not fit the result and is answered with -1, although the
  // stream has already moved.
  return pos < 0 || pos > INT32_MAX ? -1 : int32_t(pos);
}

int32_t CloseC(TCabHandle H) {
  // fclose writes out what is still buffered, so a failed write may show up only here.
  return std::fclose(F(H)) == 0 ? 0 : -1;
}

// ---- Writer set ----

TCabHandle WOpen(const char* Name, int32_t Flags, int32_t, int32_t* Error, void*) {
  return OpenC(Name, Flags, Error);
}
int32_t WRead(TCabHandle H, void* Buffer, int32_t Count, int32_t* Error, void*) {
  int32_t n = ReadC(H, Buffer, Count);
  if (n < 0 && Error) *Error = errno;
  return n;
}
int32_t WWrite(TCabHandle H, const void* Buffer, int32_t Count, int32_t* Error, void*) {
  int32_t n = WriteC(H, Buffer, Count);
  // Comparing with Count also catches a short write, for which WriteC returns the smaller count
  // and not -1.
  if (n != Count && Error) *Error = errno;
  return n;
}
int32_t WClose(TCabHandle H, int32_t* Error, void*) {
  int32_t r = CloseC(H);
  if (r && Error) *Error = errno;
  return r;
}
int32_t WSeek(TCabHandle H, int32_t Distance, int32_t Origin, int32_t* Error, void*) {
  int32_t r = SeekC(H, Distance, Origin);
  if (r < 0 && Error) *Error = errno;
  return r;
}
int32_t WDelete(const char* Name, int32_t*, void*) {
  cabut::DeleteFileAnyway(Str(Name));
  return 0;
}
TCabHandle WOpenInfo(const char* Name, uint16_t* Date, uint16_t* Time, uint16_t* Attributes,
                     int32_t* Error, void*) {
  FILE* f = std::fopen(Name, "rb");
  if (!f) {
    if (Error) *Error = errno;
    return CabInvalidHandle;
  }
  // Without a stamp the file still opens, dated 1980-01-01 at midnight with the archive bit: (1 <<
  // 5) | 1 is month 1 and day 1 with the year bits at 0.
  if (!cabut::FileStamp(Name, *Date, *Time, *Attributes)) {
    *Date = (1 << 5) | 1;
    *Time = 0;
    *Attributes = 0x20;
  }
  return reinterpret_cast<TCabHandle>(f);
}

// ---- Reader set ----

TCabHandle ROpen(const char* Name, int32_t, int32_t) {
  // The caller's flags are ignored: 0 takes the "rb" branch of OpenC, so a cabinet being read is
  // never opened for writing.
  return OpenC(Name, 0, nullptr);
}

// The entries are matched by position, so their order must follow the fields of
// TCabWriterRoutines.
const TCabWriterRoutines PortableWriterSet = {&cabut::EngineAlloc,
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

// Two kinds of handle meet here: ROpen, CloseC, ReadC and SeekC work on FILE pointers, while the
// handle from OpenOutput is the session itself and belongs to WriteOutput.
const TCabReaderRoutines PortableReaderSet = {&cabut::PrepareDiskSource,
                                              &cabut::EngineAlloc,
                                              &cabut::EngineFree,
                                              &ROpen,
                                              &CloseC,
                                              &ReadC,
                                              &SeekC,
                                              &cabut::OpenOutput,
                                              &cabut::CloseOutput,
                                              &cabut::KeepOutput,
                                              &cabut::WriteOutput,
                                              nullptr};

} // namespace

const TCabWriterRoutines& CabinetPortableWriterRoutines() {
  return PortableWriterSet;
}
const TCabReaderRoutines& CabinetPortableReaderRoutines() {
  return PortableReaderSet;
}

#ifndef _WIN32
// This is the same object as the portable set, so a change to the table reaches both.
const TCabWriterRoutines& CabinetDiskWriterRoutines() {
  return PortableWriterSet;
}
const TCabReaderRoutines& CabinetDiskReaderRoutines() {
  return PortableReaderSet;
}
#endif
