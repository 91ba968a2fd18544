// The session layer's file helpers on Windows, over the system's ANSI calls:
// paths stay in the system code page as every Str path does, and a program
// that only reads cabinets (the setup stub) links no C++ locale or stream
// library for them.
#include <windows.h>

#include <atomic>
#include <cstdio>

#include "cabinet/CabUtPrivate.h"
#include "sys/FilesUt.h"
#include "sys/SysUt.h"

namespace cabut {

void MakeParentFolders(const char* Name) {
  // Relative names are taken from the current folder, as the system opens them.
  char full[MAX_PATH * 2];
  const DWORD n = GetFullPathNameA(Name, DWORD(sizeof(full)), full, nullptr);
  if (n == 0 || n >= sizeof(full)) return;
  Str folder;
  GetFolderPart(Str(full), folder);
  if (!folder.Empty() && GetFileAttr(folder) == INVALID_FILE_ATTRIBUTES) ForceFoldersSimple(folder);
}

bool NewTempName(const Str& Folder, const char* Prefix, Str& Path) {
  static std::atomic<uint32_t> counter{0};
  Str dir = Folder;
  if (dir.Empty()) GetTempFolder(dir);
  if (dir.Empty()) return false;
  for (int32_t attempt = 0; attempt < 100; ++attempt) {
    // The unique part mixes the process, the clock and a per-process count,
    // so two processes starting together still pick apart.
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const uint32_t n = counter++;
    uint32_t h = GetCurrentProcessId() * 0x9E3779B1u ^ uint32_t(now.QuadPart) ^ n * 0x85EBCA6Bu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    char name[64];
    std::snprintf(name, sizeof(name), "%s%04X%06X.tmp", Prefix, unsigned(n & 0xFFFF),
                  unsigned(h & 0xFFFFFF));
    Str p = JoinPath(dir, Str(name));
    if (GetFileAttr(p) == INVALID_FILE_ATTRIBUTES) {
      Path = p;
      return true;
    }
  }
  return false;
}

void DeleteFileAnyway(const Str& Name) {
  DeleteFileForced(Name);
}

bool ReplaceFileWith(const Str& Temp, const Str& Dest) {
  // The system routine clears a read-only destination and removes Temp
  // when the move fails.
  return ::ReplaceFileWith(Temp, Dest);
}

int64_t FileSizeOf(const Str& Name) {
  uint64_t size = 0;
  GetFileSize64(Name, size);
  return int64_t(size);
}

bool FileStamp(const char* Name, uint16_t& Date, uint16_t& Time, uint16_t& Attributes) {
  WIN32_FILE_ATTRIBUTE_DATA d;
  FILETIME local;
  if (!GetFileAttributesExA(Name, GetFileExInfoStandard, &d) ||
      !FileTimeToLocalFileTime(&d.ftLastWriteTime, &local))
    return false;
  // A time DOS cannot hold (before 1980) is 1980-01-01, the first DOS date.
  WORD date, time;
  if (!FileTimeToDosDateTime(&local, &date, &time)) {
    date = (1 << 5) | 1;
    time = 0;
  }
  Date = date;
  Time = time;
  Attributes = 0x20; // archive
  if (d.dwFileAttributes & FILE_ATTRIBUTE_READONLY) Attributes |= 0x01;
  return true;
}

} // namespace cabut
